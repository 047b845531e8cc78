// The quick-access toolbar: copies, their key numbering, and what happens
// to them when the element they copy goes.
#include "tests/ui/ribbon/RibbonTestFixture.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonQuickAccess.h"

#include <functional>
#include <memory>

using namespace ribbontest;

namespace {

// A button that counts how often it (or its copy, made from its class)
// draws with an icon handle that no longer names an icon.
class CIconCheckingButton : public CZUDPRibbonButton {
    // The runtime class can create an object by itself, which is why a quick-access copy is also
    // of this class and draws through the check below.
    DECLARE_DYNCREATE(CIconCheckingButton)
public:
    void OnDraw(CDC* pDC) override
    {
        ++s_draws;
        // A handle is tested just before drawing, so what counts is whether the icon is alive at
        // the moment of the paint. An element without an icon is counted as a draw only.
        if (HICON hIcon = GetIcon(FALSE)) {
            ICONINFO info = {};
            // GetIconInfo fails for a handle that no longer names an icon. When it succeeds it
            // hands over two new bitmaps, which the caller must delete or each draw would leak
            // them.
            if (::GetIconInfo(hIcon, &info)) {
                ::DeleteObject(info.hbmColor);
                ::DeleteObject(info.hbmMask);
            } else {
                ++s_deadIconDraws;
            }
        }
        CZUDPRibbonButton::OnDraw(pDC);
    }
    // Static, because the source and its copy are different objects and the test must see the
    // draws of both, even after they are deleted.
    static int s_draws;
    static int s_deadIconDraws;
};
IMPLEMENT_DYNCREATE(CIconCheckingButton, CZUDPRibbonButton)
int CIconCheckingButton::s_draws = 0;
int CIconCheckingButton::s_deadIconDraws = 0;

class QuickAccessTest : public RibbonTest {
protected:
    void SetUp() override
    {
        RibbonTest::SetUp();
        // Copies take their parent window from the toolbar, so it has to be set before the first
        // one is added.
        m_ribbon.GetQuickAccessToolbar().SetParentWnd(&m_ribbon);
    }
    CZUDPRibbonQuickAccessToolBar& Toolbar() { return m_ribbon.GetQuickAccessToolbar(); }

    // A category of the bar with one panel holding a button with two
    // sub-items.
    struct Sources {
        // Plain pointers into what the ribbon holds. They are good only until the test removes the
        // category, the panel or the element in question.
        CZUDPRibbonCategory* pCategory = nullptr;
        CZUDPRibbonPanel* pPanel = nullptr;
        CZUDPRibbonButton* pButton = nullptr;
        CZUDPRibbonButton* pSubItem = nullptr;
        // A second button with no tie to the first except their panel; its copy shows whether a
        // removal takes too much.
        CZUDPRibbonButton* pOther = nullptr;
    };
    Sources MakeSources()
    {
        Sources s;
        s.pCategory = new CZUDPRibbonCategory(&m_ribbon, "Home", 0, 0);
        s.pPanel = s.pCategory->AddPanel("Clipboard");
        s.pButton = new CZUDPRibbonButton(0x8101, "Paste");
        s.pSubItem = new CZUDPRibbonButton(0x8102, "Paste special");
        // The sub-item hangs below the button and not directly on the panel, so it can be removed
        // while the button stays.
        s.pButton->AddSubItem(s.pSubItem);
        s.pButton->AddSubItem(new CZUDPRibbonButton(0x8103, "Paste link"));
        s.pPanel->Add(s.pButton);
        s.pOther = new CZUDPRibbonButton(0x8104, "Cut");
        s.pPanel->Add(s.pOther);
        m_ribbon.AddCategory(s.pCategory);
        return s;
    }
};

TEST_F(QuickAccessTest, ItemsAreNumberedUpToTheFortyFourthAndTheCustomizeButtonKeepsItsKeys)
{
    // The same source is copied 46 times; the toolbar does not turn duplicates away, which lets
    // one button fill all the places.
    CZUDPRibbonButton source(0x8101, "Save");
    auto* pCustomize = new CZUDPRibbonButton(0, "Customize");
    pCustomize->SetKeys("C", "");
    Toolbar().SetCustomizeButton(pCustomize);
    for (int i = 0; i < 46; ++i)
        ASSERT_NE(nullptr, Toolbar().AddQuickAccessCopy(&source));

    // Indices 0 to 8 get 1 to 9, indices 9 to 17 count down from 09 to 01, and indices 18 to 43
    // run from 0a to 0z. That makes 9 + 9 + 26 = 44 keys, so index 44 and later get an empty text.
    struct Case {
        int index;
        const char* keys;
    } cases[] = {{0, "1"},   {8, "9"},   {9, "09"},  {10, "08"}, {17, "01"},
                 {18, "0a"}, {19, "0b"}, {43, "0z"}, {44, ""},   {45, ""}};
    for (const Case& c : cases) {
        CZUDPBaseRibbonElement* pItem = Toolbar().GetElement(c.index);
        ASSERT_NE(nullptr, pItem) << c.index;
        EXPECT_STREQ(c.keys, pItem->GetKeys()) << c.index;
        EXPECT_STREQ("", pItem->GetMenuKeys()) << c.index;
    }
    // The customize button was set first but stays last, after the 46 copies at 0 to 45, and the
    // numbering passes it by.
    EXPECT_EQ(pCustomize, Toolbar().GetElement(46));
    EXPECT_STREQ("C", pCustomize->GetKeys());

    // Removing the first copy moves every number up by one place.
    ASSERT_TRUE(Toolbar().RemoveQuickAccessCopy(0));
    // The 45 copies left sit at 0 to 44, so the key belongs to the place and not to the copy:
    // index 43 still has 0z and index 44 still has none. The customize button has moved to 45.
    EXPECT_STREQ("9", Toolbar().GetElement(8)->GetKeys());
    EXPECT_STREQ("09", Toolbar().GetElement(9)->GetKeys());
    EXPECT_STREQ("0z", Toolbar().GetElement(43)->GetKeys());
    EXPECT_STREQ("", Toolbar().GetElement(44)->GetKeys());
    EXPECT_FALSE(Toolbar().RemoveQuickAccessCopy(45)) << "the customize button is not a copy";
    EXPECT_FALSE(Toolbar().RemoveQuickAccessCopy(-1));
}

TEST_F(QuickAccessTest, ACopyPointsAtTheTopSourceAndGoesBeforeTheCustomizeButton)
{
    CZUDPRibbonButton source(0x8101, "&Bold");
    // Stands for an element shown in a popup: itself a copy, with its source set to the real
    // button.
    CZUDPRibbonButton popupCopy;
    popupCopy.CopyFrom(source);
    popupCopy.SetSourceElement(&source);
    auto* pCustomize = new CZUDPRibbonButton(0, "Customize");
    Toolbar().SetCustomizeButton(pCustomize);

    CZUDPBaseRibbonElement* pFirst = Toolbar().AddQuickAccessCopy(&source);
    CZUDPBaseRibbonElement* pSecond = Toolbar().AddQuickAccessCopy(&popupCopy);
    ASSERT_NE(nullptr, pFirst);
    ASSERT_NE(nullptr, pSecond);
    EXPECT_TRUE(pFirst->IsKindOf(RUNTIME_CLASS(CZUDPRibbonButton)));
    EXPECT_EQ(&source, pFirst->GetSourceElement());
    EXPECT_EQ(&source, pSecond->GetSourceElement()) << "a copy of a copy points at the first source";
    EXPECT_TRUE(pSecond->IsQuickAccessMode());
    EXPECT_EQ(&m_ribbon, pSecond->GetParentWnd());
    EXPECT_EQ(&m_ribbon, pSecond->GetOwningRibbonBar());
    EXPECT_EQ(0x8101u, pSecond->GetID());
    // Two copies at 0 and 1, and the customize button pushed to 2 although it was there before
    // them.
    EXPECT_EQ(pCustomize, Toolbar().GetElement(2));
    EXPECT_EQ(2, Toolbar().GetCopyCount());

    // Null and the customize button itself are refused with a null result, and neither adds an
    // item.
    EXPECT_EQ(nullptr, Toolbar().AddQuickAccessCopy(nullptr));
    EXPECT_EQ(nullptr, Toolbar().AddQuickAccessCopy(pCustomize));
    // Asked through the element, the toolbar adds the copy.
    EXPECT_TRUE(source.AddToQuickAccessToolbar(&Toolbar()));
    EXPECT_EQ(3, Toolbar().GetCopyCount());
    // The new copy takes index 2, again ahead of the customize button, and so gets the third key.
    EXPECT_STREQ("3", Toolbar().GetElement(2)->GetKeys());
}

TEST_F(QuickAccessTest, WithoutACustomizeButtonEveryItemIsNumbered)
{
    // Here no item is exempt, so the last one must get its key like the others.
    CZUDPRibbonButton source(0x8101, "Save");
    Toolbar().AddQuickAccessCopy(&source);
    Toolbar().AddQuickAccessCopy(&source);
    EXPECT_STREQ("1", Toolbar().GetElement(0)->GetKeys());
    EXPECT_STREQ("2", Toolbar().GetElement(1)->GetKeys());
}

TEST_F(QuickAccessTest, ARemovedCopyIsNoLongerTheBarsPressedOrHighlightedElement)
{
    CZUDPRibbonButton source(0x8101, "Save");
    CZUDPBaseRibbonElement* pCopy = Toolbar().AddQuickAccessCopy(&source);
    // The bar holds both as plain pointers. Removing the copy has to clear them, or the next mouse
    // move or paint could use a deleted element.
    m_ribbon.SetPressedElement(pCopy);
    m_ribbon.SetHighlightedElement(pCopy);
    ASSERT_TRUE(Toolbar().RemoveQuickAccessCopy(0));
    EXPECT_EQ(nullptr, m_ribbon.GetPressedElement());
    EXPECT_EQ(nullptr, m_ribbon.GetHighlightedElement());
}

// Whatever goes, the copies of it go first, and the bar keeps no reference
// to them; the bar is then laid out and painted again (under the heap
// checks a copy left behind would read freed memory).
TEST_F(QuickAccessTest, DeletingASourceRemovesItsCopiesFirst)
{
    // Each case picks the element to copy and the removal that takes it away, from the whole
    // category down to a single button's sub-items. Cut is always copied as well.
    struct Case {
        const char* name;
        // Which element gets a copy.
        std::function<CZUDPBaseRibbonElement*(Sources&)> copied;
        // What goes.
        std::function<void(Sources&, CZUDPRibbonBar&)> remove;
        // Only the sub-item case leaves one, since Cut stays on the panel there; the other
        // removals take Cut along with the copied element.
        int copiesLeft;  // of the two copies (the copied element and Cut)
    } cases[] = {
        {"category", [](Sources& s) { return s.pButton; },
         [](Sources&, CZUDPRibbonBar& bar) { bar.RemoveCategory(bar.GetCategoryCount() - 1); }, 0},
        {"panel", [](Sources& s) { return s.pButton; }, [](Sources& s, CZUDPRibbonBar&) { s.pCategory->RemovePanel(0); },
         0},
        {"panel's elements", [](Sources& s) { return s.pButton; }, [](Sources& s, CZUDPRibbonBar&) { s.pPanel->RemoveAll(); },
         0},
        {"a button's sub-items", [](Sources& s) { return s.pSubItem; },
         [](Sources& s, CZUDPRibbonBar&) { s.pButton->RemoveAllSubItems(); }, 1},
        {"the collapsed panel's button", [](Sources& s) { return &s.pPanel->GetDefaultButton(); },
         [](Sources& s, CZUDPRibbonBar&) { s.pCategory->RemovePanel(0); }, 0},
    };
    for (const Case& c : cases) {
        // Built anew for each case, as the last removal deleted the former ones.
        Sources s = MakeSources();
        CZUDPBaseRibbonElement* pCopy = Toolbar().AddQuickAccessCopy(c.copied(s));
        Toolbar().AddQuickAccessCopy(s.pOther);
        ASSERT_NE(nullptr, pCopy) << c.name;
        ASSERT_EQ(2, Toolbar().GetCopyCount()) << c.name;
        // The same copy is made both highlighted and pressed, so that one removal must clear both
        // references.
        m_ribbon.SetHighlightedElement(pCopy);
        m_ribbon.SetPressedElement(pCopy);

        c.remove(s, m_ribbon);

        // When nothing is left the loop after this does not run, so the pointer to Cut is used
        // only where Cut still exists.
        EXPECT_EQ(c.copiesLeft, Toolbar().GetCopyCount()) << c.name;
        for (int i = 0; i < Toolbar().GetCopyCount(); ++i)
            EXPECT_EQ(s.pOther, Toolbar().GetElement(i)->GetSourceElement()) << c.name;
        EXPECT_EQ(nullptr, m_ribbon.GetHighlightedElement()) << c.name;
        EXPECT_EQ(nullptr, m_ribbon.GetPressedElement()) << c.name;
        m_ribbon.m_bLayoutNeeded = TRUE;
        // Lays out and paints before returning, while the test still knows which removal came
        // before.
        m_ribbon.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        // Whatever copies remain run their command through a live source.
        for (int i = 0; i < Toolbar().GetCopyCount(); ++i)
            Toolbar().GetElement(i)->NotifyCommand(TRUE);
        Pump();

        // Clears what the case left, which takes the last copy with it; the next case counts on
        // starting with none.
        while (m_ribbon.GetCategoryCount() > 0)
            m_ribbon.RemoveCategory(0);
        EXPECT_EQ(0, Toolbar().GetCopyCount()) << c.name;
    }
}

// A source that owns its icons takes its quick-access copies away before
// the icons go: the repaint that removing a copy brings (leaving key-tip
// mode repaints the bar at once) never draws a copy with dead icons.
TEST_F(QuickAccessTest, ASourceRemovesItsCopiesBeforeItDestroysItsIcons)
{
    Sources s = MakeSources();
    // Created without arguments, as the class declares no constructor that takes an ID and text;
    // these are set afterwards.
    auto* pSource = new CIconCheckingButton;
    pSource->SetID(0x8105);
    pSource->SetText("Format");
    // The system's icon is shared and must not be destroyed, so the button is given a copy that it
    // may destroy.
    const HICON hIcon = ::CopyIcon(::LoadIcon(nullptr, IDI_APPLICATION));
    ASSERT_NE(nullptr, hIcon);
    // One handle serves as both icons, and TRUE makes the button their owner.
    pSource->SetIcons(hIcon, hIcon, TRUE);
    s.pPanel->Add(pSource);
    ASSERT_NE(nullptr, Toolbar().AddQuickAccessCopy(pSource));
    m_ribbon.m_bLayoutNeeded = TRUE;
    // Both counters start from zero, so the draws counted next come from this one repaint.
    CIconCheckingButton::s_draws = CIconCheckingButton::s_deadIconDraws = 0;
    m_ribbon.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ASSERT_GT(CIconCheckingButton::s_draws, 0) << "the copy is on the bar";
    // Key-tip mode is entered on purpose: losing a copy ends it, and that is what repaints the bar
    // while the source is being destroyed.
    ASSERT_TRUE(m_ribbon.EnterKeyTipMode(nullptr, TRUE));

    CIconCheckingButton::s_draws = 0;
    // The source was added last, so it is the last entry of the panel's array.
    const INT_PTR nAt = s.pPanel->m_arElements.GetSize() - 1;
    ASSERT_EQ(pSource, s.pPanel->m_arElements[nAt]);
    // Taken out of the array first, or the panel would keep a pointer to the deleted button and
    // use it when the category goes.
    s.pPanel->m_arElements.RemoveAt(nAt);
    delete pSource;

    // Not reset since the first repaint, so it covers the draws before the deletion as well as
    // those during it.
    EXPECT_EQ(0, CIconCheckingButton::s_deadIconDraws);
    EXPECT_EQ(0, Toolbar().GetCopyCount());
    // Level -1 means that key-tip mode has ended.
    EXPECT_EQ(-1, m_ribbon.GetKeyTipLevel());
    while (m_ribbon.GetCategoryCount() > 0)
        m_ribbon.RemoveCategory(0);
}

TEST_F(QuickAccessTest, TheBarGoesWithCopiesOfItsTabRowAndCategories)
{
    // Under the heap checks: the bar deletes its rows while it is whole.
    auto pRibbon = std::make_unique<CZUDPRibbonBar>();
    // A bar of its own and not the fixture's, so that it can be deleted within the test.
    ASSERT_TRUE(pRibbon->CreateEx(0, AfxRegisterWndClass(0), "ribbon", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 120),
                                  &m_frame, 0));
    pRibbon->GetQuickAccessToolbar().SetParentWnd(pRibbon.get());
    auto* pCategory = new CZUDPRibbonCategory(pRibbon.get(), "Home", 0, 0);
    auto* pButton = new CZUDPRibbonButton(0x8101, "Paste");
    pCategory->AddPanel("Clipboard")->Add(pButton);
    pRibbon->AddCategory(pCategory);
    auto* pTabElement = new CZUDPRibbonButton(0x8105, "Help");
    // The tab row's elements belong to the bar and to no category, so their copies have a source
    // that goes by another way than the button on the panel.
    AddElementToRibbonGroup(&pRibbon->GetTabElements(), pTabElement);
    pTabElement->SetParentWnd(pRibbon.get());
    pRibbon->GetQuickAccessToolbar().SetCustomizeButton(new CZUDPRibbonButton(0, "Customize"));
    pRibbon->GetQuickAccessToolbar().AddQuickAccessCopy(pButton);
    pRibbon->GetQuickAccessToolbar().AddQuickAccessCopy(pTabElement);
    // The window goes first and the object after it, so the rows and the toolbar's copies are
    // deleted when there is no longer a window behind them.
    pRibbon->DestroyWindow();
    pRibbon.reset();
    // There is no value to compare: the test passes by getting here without a crash or a heap
    // error.
    SUCCEED();
}

}  // namespace
