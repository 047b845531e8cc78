// The popups ribbon content opens: a collapsed panel at its button, a
// button's sub-items, a minimized ribbon's category; and what happens to
// them when the elements they show copies of go.
#include "tests/ui/ribbon/RibbonTestFixture.h"

#include "ui/foundation/ZUDPMessages.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"
#include "ui/ribbon/ZUDPRibbonQuickAccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using ribbontest::RibbonTest;

namespace {

// The visual right edge, on the screen, of a client rectangle of a window
// that may lay out right to left, and its bottom and top.
CRect ScreenRectOf(HWND hWnd, const CRect& rectClient)
{
    // In a right to left window client x 40 lies to the right of client x 100 on the screen, so
    // the mapped corners may come back with left and right exchanged.
    POINT pts[2] = {{rectClient.left, rectClient.top}, {rectClient.right, rectClient.bottom}};
    ::MapWindowPoints(hWnd, nullptr, pts, 2);
    // Taking the smaller and larger of each coordinate gives left <= right and top <= bottom
    // whichever order the mapping returns, so the tests can compare edges directly.
    return CRect(std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y), std::max(pts[0].x, pts[1].x),
                 std::max(pts[0].y, pts[1].y));
}

CRect WindowRectOf(CWnd* pWnd)
{
    CRect rect;
    ::GetWindowRect(pWnd->GetSafeHwnd(), &rect);
    return rect;
}

// Refuses menu layout for its drop-down, so the same sub-items that open as a menu from a plain
// button must open as buttons from this one.
class CNoMenuLayoutButton : public CZUDPRibbonButton {
public:
    using CZUDPRibbonButton::CZUDPRibbonButton;
    BOOL AllowsMenuLayout() const override { return FALSE; }
};

class PopupTest : public RibbonTest {
protected:
    // Runs after a failed ASSERT too, so a test that stops halfway still leaves no popup open over
    // a ribbon that is being destroyed.
    void TearDown() override
    {
        // Popups the tests opened close before the ribbon goes.
        for (HWND hWnd : m_popups) {
            // Many tests close their popup themselves or have it closed by removing its source, so
            // a recorded handle may already be dead.
            if (::IsWindow(hWnd))
                ::DestroyWindow(hWnd);
        }
        RibbonTest::TearDown();
    }
    // Records the popup for TearDown and returns it as a ribbon popup. The result is null both
    // when nothing opened and when the popup is of another class, so the caller's single null
    // check covers both.
    CZUDPRibbonPanelMenu* Track(CZUDPPopupMenu* pPopup)
    {
        // The window handle is kept instead of the pointer, because a handle can still be asked
        // about with IsWindow after the popup is gone.
        if (pPopup != nullptr)
            m_popups.push_back(pPopup->GetSafeHwnd());
        return DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenu, pPopup);
    }
    // A category of the bar with a panel of two buttons, laid out as if
    // collapsed: its default button shows at the given client rectangle.
    CZUDPRibbonPanel* AddCollapsedPanel(CZUDPRibbonBar& bar, const CRect& rectButton)
    {
        auto* pCategory = new CZUDPRibbonCategory(&bar, "Home", 0, 0);
        CZUDPRibbonPanel* pPanel = pCategory->AddPanel("Clipboard");
        pPanel->Add(new CZUDPRibbonButton(0x8101, "Paste"));
        pPanel->Add(new CZUDPRibbonButton(0x8102, "Cut"));
        bar.AddCategory(pCategory);
        // No layout runs here, so the rectangle is set by hand; the popup is expected to line up
        // with it.
        pPanel->GetDefaultButton().m_rect = rectButton;
        return pPanel;
    }
    // A button with a drop-down of a heading, separators and commands, on
    // a panel of a category of the bar, at a client rectangle.
    CZUDPRibbonButton* AddMenuButton(CZUDPRibbonButton* pButton, const CRect& rect)
    {
        auto* pCategory = new CZUDPRibbonCategory(&m_ribbon, "Insert", 0, 0);
        CZUDPRibbonPanel* pPanel = pCategory->AddPanel("Tables");
        // The order fixes the indices the tests use: 0 heading, 1 Table, 2 separator, 3 More, 4
        // separator. "Quick tables" belongs to More and is not counted among the five.
        pButton->AddSubItem(new CZUDPRibbonLabel("Recent"));
        pButton->AddSubItem(new CZUDPRibbonButton(0x8201, "&Table"));
        pButton->AddSubItem(new CZUDPRibbonSeparator(TRUE));
        auto* pMore = new CZUDPRibbonButton(0x8202, "&More");
        pMore->AddSubItem(new CZUDPRibbonButton(0x8203, "&Quick tables"));
        pButton->AddSubItem(pMore);
        pButton->AddSubItem(new CZUDPRibbonSeparator(TRUE));
        pPanel->Add(pButton);
        m_ribbon.AddCategory(pCategory);
        // The place is given by hand, as for the collapsed panel; a later layout of the bar may
        // replace it.
        pButton->m_rect = rect;
        return pButton;
    }

    std::vector<HWND> m_popups;
};

TEST_F(PopupTest, ACollapsedPanelOpensAtItsButtonWithCopiesOfItsElements)
{
    // Each direction gets a bar of its own, because the mirroring is a style given when the window
    // is created.
    for (BOOL bRightToLeft : {FALSE, TRUE}) {
        SCOPED_TRACE(bRightToLeft ? "right to left" : "left to right");
        CZUDPRibbonBar bar;
        ASSERT_TRUE(bar.CreateEx(bRightToLeft ? WS_EX_LAYOUTRTL : 0, AfxRegisterWndClass(0), "ribbon",
                                 WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 140), &m_frame, 0));
        const CRect rectButton(40, 30, 100, 110);
        CZUDPRibbonPanel* pPanel = AddCollapsedPanel(bar, rectButton);

        // The panel has never been laid out or drawn at this point, so ShowPopup must manage with
        // nothing but the button's rectangle.
        CZUDPRibbonPanelMenu* pPopup = Track(pPanel->ShowPopup());
        ASSERT_NE(nullptr, pPopup);
        EXPECT_EQ(pPopup, pPanel->GetDefaultButton().GetDroppedDownMenu());
        EXPECT_EQ(&pPanel->GetDefaultButton(), pPopup->GetRibbonElement());
        // Only one popup may exist per button: the second call must hand back the first popup,
        // neither closing it nor opening another beside it.
        EXPECT_EQ(pPopup, pPanel->ShowPopup()) << "a second press keeps the open popup";

        const CRect rectScreen = ScreenRectOf(bar.m_hWnd, rectButton);
        const CRect rectPopup = WindowRectOf(pPopup);
        // The popup lines up with the edge where reading starts. Client x 40 is counted from the
        // bar's right edge in the mirrored case, so there the right edges must meet, and otherwise
        // the left ones.
        if (bRightToLeft) {
            EXPECT_EQ(rectScreen.right, rectPopup.right);
        } else {
            EXPECT_EQ(rectScreen.left, rectPopup.left);
        }
        EXPECT_EQ(rectScreen.bottom, rectPopup.top);

        CZUDPRibbonPanelMenuBar& menuBar = pPopup->GetPanelMenuBar();
        // The menu bar holds two panels: the source, which is the panel of the category, and its
        // own, whose elements are copies that point back one by one to the originals.
        EXPECT_EQ(pPanel, menuBar.m_pSourcePanel);
        ASSERT_NE(nullptr, menuBar.m_pPanel);
        ASSERT_EQ(2, menuBar.m_pPanel->GetElementCount());
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(pPanel->GetElement(i), menuBar.m_pPanel->GetElement(i)->GetSourceElement()) << i;
        EXPECT_GT(pPanel->GetSizeStepCount(), 0) << "steps are measured for a panel never laid out";

        // The popup goes before the bar, which is a local and ends with this pass of the loop.
        // TearDown later finds the popup's handle dead and skips it.
        pPopup->DestroyWindow();
        bar.DestroyWindow();
    }
}

TEST_F(PopupTest, APanelWhoseButtonHasNoWindowOpensNothing)
{
    // The panel belongs to no category or bar, so its default button has no window to place a
    // popup against; the call must return null instead of failing.
    CZUDPRibbonPanel panel("Loose");
    EXPECT_EQ(nullptr, panel.ShowPopup());
}

TEST_F(PopupTest, SubItemsDropDownAsAMenuOnlyWhenEveryItemIsAMenuItem)
{
    // Each case builds a button, lets AddMenuButton fill it with the same five sub-items and then
    // adjusts it. The adjustment has to come second because it reaches into the sub-items, which
    // do not exist when the button is made.
    struct Case {
        const char* name;
        std::function<CZUDPRibbonButton*()> make;
        std::function<void(CZUDPRibbonButton*)> adjust;
        BOOL menuMode;
    } cases[] = {
        {"menu items", [] { return new CZUDPRibbonButton(0x8200, "Table"); }, [](CZUDPRibbonButton*) {}, TRUE},
        {"an item laid out as a button", [] { return new CZUDPRibbonButton(0x8200, "Table"); },
         [](CZUDPRibbonButton* p) { p->GetSubItem(1)->SetMenuItemLayout(FALSE); }, FALSE},
        {"a button that keeps its items as buttons", [] { return new CNoMenuLayoutButton(0x8200, "Table"); },
         [](CZUDPRibbonButton*) {}, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CRect rect(60, 20, 120, 100);
        CZUDPRibbonButton* pButton = AddMenuButton(c.make(), rect);
        c.adjust(pButton);
        // The frame's count runs on from case to case, so the check is for one more than before,
        // not for a total of one.
        const int nNotified = m_frame.Count(ZUDM_ON_BEFORE_SHOW_RIBBON_ITEM_MENU);

        // Nothing is pumped before the checks: the frame must have been told and the popup must be
        // open when OpenMenu returns.
        pButton->OpenMenu();
        CZUDPRibbonPanelMenu* pPopup = Track(pButton->GetDroppedDownMenu());
        ASSERT_NE(nullptr, pPopup);
        EXPECT_EQ(nNotified + 1, m_frame.Count(ZUDM_ON_BEFORE_SHOW_RIBBON_ITEM_MENU));
        EXPECT_EQ(pButton, pPopup->GetRibbonElement());
        CZUDPRibbonPanelMenuBar& menuBar = pPopup->GetPanelMenuBar();
        // One item that is not laid out as a menu item is enough to turn menu mode off for the
        // whole drop-down; in the second case that is Table at index 1.
        EXPECT_EQ(c.menuMode, menuBar.IsMenuMode());
        // Five copies in either mode: the heading and both separators are copied along with the
        // two commands, in the same order, and More's own item is not lifted to this level.
        ASSERT_EQ(5, menuBar.m_pPanel->GetElementCount());
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(pButton->GetSubItem(i), menuBar.m_pPanel->GetElement(i)->GetSourceElement()) << i;
        // The copy keeps the class of its source, so a heading stays a label and does not become a
        // plain button.
        EXPECT_TRUE(menuBar.m_pPanel->GetElement(0)->IsKindOf(RUNTIME_CLASS(CZUDPRibbonLabel)));

        const CRect rectScreen = ScreenRectOf(m_ribbon.m_hWnd, rect);
        const CRect rectPopup = WindowRectOf(pPopup);
        EXPECT_EQ(rectScreen.left, rectPopup.left);
        EXPECT_EQ(rectScreen.bottom, rectPopup.top);

        pPopup->DestroyWindow();
        // Destroying the popup window directly must also clear the button's pointer to it, or the
        // button would go on believing it is dropped down.
        EXPECT_EQ(nullptr, pButton->GetDroppedDownMenu());
        // Takes away the category AddMenuButton just added at the end, so the next case starts
        // from the same ribbon. The button goes with it and is not used again.
        m_ribbon.RemoveCategory(m_ribbon.GetCategoryCount() - 1);
    }
}

TEST_F(PopupTest, AnItemOfAMenuOpensItsOwnItemsBesideItself)
{
    CZUDPRibbonButton* pButton = AddMenuButton(new CZUDPRibbonButton(0x8200, "Table"), CRect(60, 20, 120, 100));
    pButton->OpenMenu();
    CZUDPRibbonPanelMenu* pPopup = Track(pButton->GetDroppedDownMenu());
    ASSERT_NE(nullptr, pPopup);
    // Taken before the messages run, since the popup may close during them and its pointer could
    // then no longer be asked.
    const HWND hPopup = pPopup->m_hWnd;
    Pump();
    ASSERT_TRUE(::IsWindow(hPopup));   // closed if the program lost the activation
    CZUDPRibbonPanelMenuBar& menuBar = pPopup->GetPanelMenuBar();
    ASSERT_TRUE(menuBar.IsMenuMode());
    // Index 3 is More, the only sub-item with items of its own. The copy in the menu is what gets
    // opened, not the original on the panel.
    auto* pMoreCopy = DYNAMIC_DOWNCAST(CZUDPRibbonButton, menuBar.m_pPanel->GetElement(3));
    ASSERT_NE(nullptr, pMoreCopy);
    // The copy's rectangle comes from the menu's layout, and the expected place of the second
    // popup is worked out from it, so an empty one would make the later comparisons meaningless.
    ASSERT_FALSE(pMoreCopy->m_rect.IsRectEmpty());
    ASSERT_TRUE(pMoreCopy->IsInMenuMode());

    pMoreCopy->OpenMenu();
    CZUDPRibbonPanelMenu* pSubPopup = Track(pMoreCopy->GetDroppedDownMenu());
    ASSERT_NE(nullptr, pSubPopup);
    // The copy lies in the menu bar's window, so its rectangle is mapped from there and not from
    // the ribbon.
    const CRect rectScreen = ScreenRectOf(menuBar.m_hWnd, pMoreCopy->m_rect);
    const CRect rectSub = WindowRectOf(pSubPopup);
    // A menu item opens to its right with the tops level, unlike a button on the ribbon, whose
    // popup hangs below it.
    EXPECT_EQ(rectScreen.right, rectSub.left);
    EXPECT_EQ(rectScreen.top, rectSub.top);
    EXPECT_TRUE(::IsWindow(hPopup)) << "the parent menu stays open";
    ASSERT_EQ(1, pSubPopup->GetPanelMenuBar().m_pPanel->GetElementCount());
    EXPECT_EQ(pButton->GetSubItem(3), pMoreCopy->GetSourceElement());
}

// A source that goes closes the popups showing copies of it, whoever opened
// them; the quick-access copies go or let go of it.  Run under the heap
// checks, with the ribbon repainted afterwards.
TEST_F(PopupTest, APopupShowingCopiesOfASourceClosesBeforeTheSourceGoes)
{
    // Done before copies are added, so that they have the ribbon as the window their popups are
    // placed against.
    m_ribbon.GetQuickAccessToolbar().SetParentWnd(&m_ribbon);
    // The cases cross who opened the popup with what it shows. One copy is left only when the
    // sub-items go, because the button it copies stays; the other quick-access case loses its
    // source, and the remaining two never had a copy.
    struct Case {
        const char* name;
        BOOL fromQuickAccess;
        BOOL subItems;  // the button's drop-down, else the collapsed panel's popup
        std::function<void(CZUDPRibbonBar&, CZUDPRibbonButton*)> remove;
        int copiesLeft;
    } cases[] = {
        {"sub-items removed, popup of a quick-access copy", TRUE, TRUE,
         [](CZUDPRibbonBar&, CZUDPRibbonButton* p) { p->RemoveAllSubItems(); }, 1},
        {"category removed, popup of the button", FALSE, TRUE,
         [](CZUDPRibbonBar& bar, CZUDPRibbonButton*) { bar.RemoveCategory(bar.GetCategoryCount() - 1); }, 0},
        {"panel removed, popup of a quick-access copy", TRUE, FALSE,
         [](CZUDPRibbonBar& bar, CZUDPRibbonButton*) {
             // The category just added is the last one, and its single panel is at index 0.
             bar.GetCategory(bar.GetCategoryCount() - 1)->RemovePanel(0);
         },
         0},
        {"category removed, popup of the panel", FALSE, FALSE,
         [](CZUDPRibbonBar& bar, CZUDPRibbonButton*) { bar.RemoveCategory(bar.GetCategoryCount() - 1); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZUDPRibbonButton* pButton = AddMenuButton(new CZUDPRibbonButton(0x8200, "Table"), CRect(60, 20, 120, 100));
        CZUDPRibbonPanel* pPanel = pButton->GetParentPanel();
        ASSERT_NE(nullptr, pPanel);
        // Set beside the button's own rectangle (60 to 120) so that the collapsed panel's popup
        // has a place as well.
        pPanel->GetDefaultButton().m_rect = CRect(130, 20, 190, 100);
        CZUDPRibbonQuickAccessToolBar& toolbar = m_ribbon.GetQuickAccessToolbar();
        // The opener starts as the original element; for the quick-access cases it is then
        // replaced by its copy on the toolbar, which opens the popup in its place.
        CZUDPBaseRibbonElement* pOpener = c.subItems ? static_cast<CZUDPBaseRibbonElement*>(pButton)
                                                     : &pPanel->GetDefaultButton();
        if (c.fromQuickAccess) {
            pOpener = toolbar.AddQuickAccessCopy(pOpener);
            ASSERT_NE(nullptr, pOpener);
            pOpener->m_rect = CRect(2, 2, 24, 24);
        }
        pOpener->OpenMenu();
        CZUDPRibbonPanelMenu* pPopup = Track(pOpener->GetDroppedDownMenu());
        ASSERT_NE(nullptr, pPopup);
        // Kept as a handle because the popup is expected to be gone after the removal, when its
        // pointer must not be used.
        const HWND hPopup = pPopup->m_hWnd;
        Pump();

        c.remove(m_ribbon, pButton);

        // Checked without pumping: the popup has to close inside the removing call, before the
        // elements its copies point to are deleted.
        EXPECT_FALSE(::IsWindow(hPopup));
        EXPECT_EQ(c.copiesLeft, toolbar.GetCopyCount());
        // What stays of a copy points at nothing that went.
        for (int i = 0; i < toolbar.GetCopyCount(); ++i) {
            CZUDPRibbonElementArray inner;
            toolbar.GetElement(i)->CollectAll(inner);
            for (INT_PTR j = 0; j < inner.GetSize(); ++j) {
                // The toolbar's copy itself is left out, as it rightly still points at the living
                // button. Copies nested in it stood for the removed sub-items and must have no
                // source.
                if (inner[j] != toolbar.GetElement(i)) {
                    EXPECT_EQ(nullptr, inner[j]->GetSourceElement());
                }
            }
        }
        // The flag forces a new layout, and RDW_UPDATENOW paints within the call, so a leftover
        // pointer would be used here and not at some later time.
        m_ribbon.m_bLayoutNeeded = TRUE;
        m_ribbon.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Pump();
        // In the first case this removes the button as well, so the one copy that was left must
        // now go too. It also empties the ribbon for the next case.
        while (m_ribbon.GetCategoryCount() > 0)
            m_ribbon.RemoveCategory(0);
        EXPECT_EQ(0, toolbar.GetCopyCount());
    }
}


TEST_F(PopupTest, TheMainButtonOpensTheApplicationMenuBelowItselfAndASecondPressClosesIt)
{
    auto* pMainCategory = new CZUDPRibbonCategory(&m_ribbon, "File", 0, 0);
    CZUDPRibbonPanel* pPanel = pMainCategory->AddPanel("Recent");
    pPanel->Add(new CZUDPRibbonButton(0x8301, "Open"));
    pPanel->Add(new CZUDPRibbonButton(0x8302, "Save"));
    // The main category is handed over separately from the tabs; the application menu takes its
    // contents from it.
    m_ribbon.SetMainCategory(pMainCategory);
    // A local that the ribbon only points to, so it must be detached before the test ends.
    CZUDPRibbonButton mainButton(0, "");
    m_ribbon.SetMainButton(&mainButton);
    mainButton.SetParentWnd(&m_ribbon);
    auto* pCategory = new CZUDPRibbonCategory(&m_ribbon, "Home", 0, 0);
    pCategory->AddPanel("Clipboard")->Add(new CZUDPRibbonButton(0x8101, "Paste"));
    m_ribbon.AddCategory(pCategory);
    m_ribbon.SetActiveCategory(pCategory);
    // The layout gives the main button its rectangle, from which the point to click is taken.
    m_ribbon.LayoutBar();
    ASSERT_FALSE(mainButton.m_rect.IsRectEmpty());
    const CPoint ptButton = mainButton.m_rect.CenterPoint();

    // SendMessage returns once the press is handled, so the menu must open on the press and not
    // wait for the release.
    m_ribbon.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptButton.x, ptButton.y));
    CZUDPRibbonPanelMenu* pPopup = Track(mainButton.GetDroppedDownMenu());
    ASSERT_NE(nullptr, pPopup);
    EXPECT_TRUE(mainButton.IsDroppedDown());
    const CRect rectScreen = ScreenRectOf(m_ribbon.m_hWnd, mainButton.m_rect);
    const CRect rectPopup = WindowRectOf(pPopup);
    EXPECT_EQ(rectScreen.left, rectPopup.left);
    EXPECT_EQ(rectScreen.bottom, rectPopup.top);
    // The application menu shows a whole category, where the other popups show one panel; its
    // elements are again copies that point to the originals.
    CZUDPRibbonCategory* pShown = pPopup->GetPanelMenuBar().m_pCategory;
    ASSERT_NE(nullptr, pShown);
    ASSERT_EQ(1, pShown->GetPanelCount());
    ASSERT_EQ(2, pShown->GetPanel(0)->GetElementCount());
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(pPanel->GetElement(i), pShown->GetPanel(0)->GetElement(i)->GetSourceElement()) << i;
    m_ribbon.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptButton.x, ptButton.y));
    Pump();

    // The handle is read after the release and the pump, so the menu is expected to have stayed
    // open through both.
    const HWND hPopup = pPopup->m_hWnd;
    m_ribbon.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptButton.x, ptButton.y));
    m_ribbon.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptButton.x, ptButton.y));
    // The same press that opened the menu now closes it, and must not open it again at once.
    EXPECT_FALSE(::IsWindow(hPopup));
    EXPECT_FALSE(mainButton.IsDroppedDown());
    Pump();

    // Opened again and destroyed from outside: the button lets go too.
    m_ribbon.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptButton.x, ptButton.y));
    m_ribbon.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptButton.x, ptButton.y));
    CZUDPRibbonPanelMenu* pAgain = Track(mainButton.GetDroppedDownMenu());
    ASSERT_NE(nullptr, pAgain);
    // Closes the window without going through the button, so the button has to learn of it from
    // the popup.
    pAgain->DestroyWindow();
    EXPECT_FALSE(mainButton.IsDroppedDown());
    // The fixture's ribbon outlives this test body, so without this it would keep a pointer to a
    // dead local.
    m_ribbon.SetMainButton(nullptr);
}

}  // namespace
