// A laid-out panel under the mouse and the keyboard: what a press marks
// pressed, the hot panel and element, handlers that rebuild the panel or
// close its popup, and the keys of a panel shown as a menu.
#include "tests/ui/ribbon/RibbonPanelTestSupport.h"
#include "tests/ui/ribbon/RibbonTestFixture.h"

#include "framework/win/FrameworkSeams.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include <gtest/gtest.h>

#include <cstring>

using ribbontest::CPanelPopup;
using ribbontest::CPanelTestButton;
using ribbontest::CRecordingPanel;
using ribbontest::PaintCounter;
using ribbontest::RibbonTest;

namespace {

class PanelInputTest : public RibbonTest {
protected:
    void SetUp() override
    {
        RibbonTest::SetUp();
        m_panel.SetParentCategory(&m_category);
        m_panel.m_rect = CRect(10, 10, 300, 110);
    }
    // A button placed by the test (the layout is not under test here).
    CPanelTestButton* Place(UINT nID, LPCTSTR lpszText, const CRect& rect)
    {
        auto* pButton = new CPanelTestButton(nID, lpszText);
        m_panel.Add(pButton);
        pButton->m_rect = rect;
        return pButton;
    }
    // Four menu items stacked in a menu-mode panel.
    void MakeMenu(const char* const* texts, int nCount)
    {
        m_panel.SetMenuMode();
        for (int i = 0; i < nCount; ++i)
            m_items.push_back(Place(100 + i, texts[i], CRect(10, 10 + 20 * i, 200, 30 + 20 * i)));
    }

    SHORT m_buttonState = 0;
    ScopedSeam<SHORT(int)> m_keys{g_frameworkSeams.asyncKeyState,
                                  [this](int vk) { return vk == VK_LBUTTON ? m_buttonState : SHORT(0); }};
    CRecordingPanel m_panel;
    std::vector<CPanelTestButton*> m_items;
};

TEST_F(PanelInputTest, PressingTheArrowOfASplitButtonDoesNotMarkItPressed)
{
    // A split button: a command and a menu, laid out large so that the
    // menu part is the lower part.
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, 9100, "Entry");
    auto* pSplit = new CZUDPRibbonButton(9200, "Paste");
    pSplit->SetMenu(hMenu, TRUE);
    m_panel.Add(pSplit);
    pSplit->m_rect = CRect(20, 20, 70, 100);
    pSplit->OnAfterChangeRect(nullptr);
    ASSERT_FALSE(pSplit->GetCommandRect().IsRectEmpty());
    ASSERT_FALSE(pSplit->m_rectMenu.IsRectEmpty());

    struct Case {
        const char* what;
        CPoint point;
        BOOL pressed;
    };
    const Case cases[] = {
        {"command part", pSplit->GetCommandRect().CenterPoint(), TRUE},
        {"arrow part", pSplit->m_rectMenu.CenterPoint(), FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_panel.OnMouseMove(TRUE, c.point);
        ASSERT_EQ(pSplit, m_panel.GetHighlighted());
        m_panel.OnMouseDown(c.point);
        EXPECT_EQ(c.pressed, pSplit->IsPressed());
        pSplit->ClosePopupMenu();
        pSplit->m_bIsPressed = FALSE;
        m_panel.OnMouseMove(FALSE, CPoint(-1, -1));
    }
    // A plain button (no menu) is pressed wherever it is hit.
    CPanelTestButton* pPlain = Place(9300, "Cut", CRect(80, 20, 140, 40));
    m_panel.OnMouseMove(TRUE, CPoint(90, 30));
    EXPECT_EQ(pPlain, m_panel.OnMouseDown(CPoint(90, 30)));
    EXPECT_TRUE(pPlain->IsPressed());
}

TEST_F(PanelInputTest, TheHotPanelRedrawsWhenItsHotStateChangesAndTracksItsElement)
{
    CPanelTestButton* pCut = Place(1, "Cut", CRect(20, 20, 80, 40));
    CPanelTestButton* pCopy = Place(2, "Copy", CRect(20, 40, 80, 60));
    PaintCounter paints(m_ribbon.GetSafeHwnd());

    m_panel.OnMouseMove(TRUE, CPoint(200, 90));  // over the panel, no element
    EXPECT_TRUE(m_panel.m_bIsHighlighted);
    EXPECT_EQ(nullptr, m_panel.GetHighlighted());
    EXPECT_GE(paints.paints, 1);

    const int nAfterEntering = paints.paints;
    m_panel.OnMouseMove(TRUE, CPoint(30, 30));
    EXPECT_EQ(pCut, m_panel.GetHighlighted());
    EXPECT_TRUE(pCut->IsHighlighted());
    m_panel.OnMouseMove(TRUE, CPoint(30, 50));
    EXPECT_EQ(pCopy, m_panel.GetHighlighted());
    EXPECT_FALSE(pCut->IsHighlighted());
    EXPECT_EQ((std::vector<BOOL>{TRUE, FALSE}), pCut->m_highlightNotes);
    // Moving between elements repaints the elements, not the whole panel
    // as a hot change would: the panel stays hot.
    EXPECT_TRUE(m_panel.m_bIsHighlighted);
    EXPECT_GE(paints.paints, nAfterEntering);

    const int nBeforeLeaving = paints.paints;
    m_panel.OnMouseMove(FALSE, CPoint(30, 50));
    EXPECT_FALSE(m_panel.m_bIsHighlighted);
    EXPECT_EQ(nullptr, m_panel.GetHighlighted());
    EXPECT_FALSE(pCopy->IsHighlighted());
    EXPECT_GT(paints.paints, nBeforeLeaving);

    // With the button held down from elsewhere, an element that was not
    // pressed does not become the highlighted one outside a menu.
    m_buttonState = SHORT(0x8000);
    m_panel.OnMouseMove(TRUE, CPoint(30, 30));
    EXPECT_EQ(nullptr, m_panel.GetHighlighted());
    m_panel.SetMenuMode();
    m_panel.OnMouseMove(TRUE, CPoint(30, 30));
    EXPECT_EQ(pCut, m_panel.GetHighlighted());
}

TEST_F(PanelInputTest, AClickHandlerThatEmptiesAndRefillsThePanelLeavesTheOldElementAlone)
{
    CPanelTestButton* pRebuild = Place(1, "Rebuild", CRect(20, 20, 80, 40));
    Place(2, "Other", CRect(20, 40, 80, 60));
    pRebuild->m_onClick = [this] {
        // What a command that rebuilds the ribbon does to the panel.  The
        // handler goes with its button: what it needs is copied first.
        auto* pTest = this;
        pTest->m_panel.RemoveAll();
        pTest->Place(3, "New", CRect(20, 20, 80, 40));
        pTest->Place(4, "Newer", CRect(20, 40, 80, 60));
    };
    m_panel.OnMouseMove(TRUE, CPoint(30, 30));
    ASSERT_EQ(pRebuild, m_panel.OnMouseDown(CPoint(30, 30)));
    ASSERT_TRUE(pRebuild->IsPressed());
    m_panel.m_redrawn.clear();

    m_panel.OnMouseUp(CPoint(30, 30));

    EXPECT_EQ(0, m_panel.m_redrawnDead);
    EXPECT_EQ(2, m_panel.GetElementCount());
    EXPECT_EQ(nullptr, m_panel.GetHighlighted());
    for (int i = 0; i < m_panel.GetElementCount(); ++i)
        EXPECT_FALSE(m_panel.GetElement(i)->IsPressed());
}

TEST_F(PanelInputTest, AHandlerThatDeletesItsPanelFromTheCategoryLeavesThePanelAlone)
{
    // The panel sits in the category (no popup, the ribbon window lives
    // on): the element's handler removes the whole panel, on the press and
    // on the click.  Nothing of the panel is read afterwards (the heap
    // checks see a read of the freed panel).
    class CDeletingButton : public CPanelTestButton {
    public:
        using CPanelTestButton::CPanelTestButton;
        void OnLButtonDown(CPoint point) override
        {
            CPanelTestButton::OnLButtonDown(point);
            if (m_bOnPress)
                DeletePanel();
        }
        void DeletePanel()
        {
            CZUDPRibbonCategory* pCategory = m_pCategory;  // goes with the button
            pCategory->RemovePanel(pCategory->GetPanelIndex(m_pPanel));
        }
        CZUDPRibbonCategory* m_pCategory = nullptr;
        CZUDPRibbonPanel* m_pPanel = nullptr;
        BOOL m_bOnPress = FALSE;
    };
    // Its memory is overwritten when it goes and given back only at the
    // end of the test, so that a read of it after the handler runs away
    // instead of passing by chance.
    static std::vector<void*> s_gone;
    class CPoisonedPanel : public CZUDPRibbonPanel {
    public:
        using CZUDPRibbonPanel::CZUDPRibbonPanel;
        static void* operator new(size_t nSize) { return ::operator new(nSize); }
        static void operator delete(void* p, size_t nSize)
        {
            std::memset(p, 0x11, nSize);
            s_gone.push_back(p);
        }
    };
    struct GiveBack {
        ~GiveBack()
        {
            for (void* p : s_gone)
                ::operator delete(p);
            s_gone.clear();
        }
    } giveBack;
    for (const BOOL bOnPress : {TRUE, FALSE}) {
        SCOPED_TRACE(bOnPress ? "deleted on the press" : "deleted on the click");
        CZUDPRibbonPanel* pPanel = new CPoisonedPanel("Going");
        m_category.AddPanel(pPanel);
        pPanel->m_rect = CRect(310, 10, 500, 110);
        auto* pButton = new CDeletingButton(6, "Remove");
        pPanel->Add(pButton);
        pButton->m_rect = CRect(320, 20, 380, 40);
        pButton->m_pCategory = &m_category;
        pButton->m_pPanel = pPanel;
        pButton->m_bOnPress = bOnPress;
        pButton->m_onClick = [pButton] { pButton->DeletePanel(); };

        m_category.OnMouseMove(CPoint(330, 30));
        ASSERT_EQ(pButton, pPanel->GetHighlighted());
        CZUDPBaseRibbonElement* pPressed = m_category.OnLButtonDown(CPoint(330, 30));
        if (bOnPress) {
            EXPECT_EQ(nullptr, pPressed);
        } else {
            EXPECT_EQ(pButton, pPressed);
            m_category.OnLButtonUp(CPoint(330, 30));
        }
        EXPECT_EQ(0, m_category.GetPanelCount());
    }
}

TEST_F(PanelInputTest, APressThatClosesThePanelsPopupAnswersNull)
{
    CPanelPopup* pPopup = OpenPanelPopup(TRUE);
    ASSERT_NE(nullptr, pPopup);
    m_panel.SetParentMenuBar(&pPopup->m_panelBar);
    m_panel.SetMenuMode();
    CPanelTestButton* pItem = Place(1, "Close all", CRect(0, 0, 100, 20));
    m_panel.OnMouseMove(TRUE, CPoint(10, 10));
    ASSERT_EQ(pItem, m_panel.GetHighlighted());

    class CClosingItem : public CPanelTestButton {
    public:
        using CPanelTestButton::CPanelTestButton;
        void OnLButtonDown(CPoint) override { ::DestroyWindow(m_hClose); }
        HWND m_hClose = nullptr;
    };
    auto* pClosing = new CClosingItem(2, "Close");
    m_panel.Add(pClosing);
    pClosing->m_rect = CRect(0, 20, 100, 40);
    pClosing->m_hClose = pPopup->GetSafeHwnd();
    m_panel.OnMouseMove(TRUE, CPoint(10, 30));
    ASSERT_EQ(pClosing, m_panel.GetHighlighted());
    EXPECT_EQ(nullptr, m_panel.OnMouseDown(CPoint(10, 30)));
    m_panel.SetParentMenuBar(nullptr);
}

TEST_F(PanelInputTest, MenuKeys)
{
    const char* const texts[] = {"&Cut", "C&opy", "&Paste", "Paste &Special"};
    struct Case {
        const char* what;
        int startAt;   // -1: nothing highlighted
        UINT key;
        BOOL used;
        int highlighted;  // -1: none
    };
    const Case cases[] = {
        {"Down from nothing selects the first", -1, VK_DOWN, TRUE, 0},
        {"Up from nothing selects the last", -1, VK_UP, TRUE, 3},
        {"Down moves on", 0, VK_DOWN, TRUE, 1},
        {"Up on the first wraps to the last", 0, VK_UP, TRUE, 3},
        {"Down on the last wraps to the first", 3, VK_DOWN, TRUE, 0},
        {"Home selects the first", 2, VK_HOME, TRUE, 0},
        {"End selects the last", 1, VK_END, TRUE, 3},
        {"Tab moves on", 1, VK_TAB, TRUE, 2},
        {"A key no element has", 1, 'Z', FALSE, 1},
    };
    MakeMenu(texts, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_panel.ClearHighlight();
        if (c.startAt >= 0)
            m_panel.SetFocused(m_items[c.startAt]);
        EXPECT_EQ(c.used, m_panel.HandleKey(c.key));
        EXPECT_EQ(c.highlighted >= 0 ? m_items[c.highlighted] : nullptr, m_panel.GetHighlighted());
        if (c.highlighted >= 0) {
            EXPECT_TRUE(m_items[c.highlighted]->IsFocused());
            EXPECT_TRUE(m_items[c.highlighted]->IsHighlighted());
        }
        for (int i = 0; i < 4; ++i) {
            if (i != c.highlighted) {
                EXPECT_FALSE(m_items[i]->IsFocused()) << i;
            }
        }
    }
    // Home and End belong to menus only.
    m_panel.SetMenuMode(FALSE);
    m_panel.SetFocused(m_items[2]);
    EXPECT_FALSE(m_panel.HandleKey(VK_HOME));
    EXPECT_EQ(m_items[2], m_panel.GetHighlighted());
}

TEST_F(PanelInputTest, AMnemonicRunsItsElementUnlessItIsDisabled)
{
    ScopedSeam<SHORT(int)> noKeys(g_frameworkSeams.asyncKeyState, [](int) { return SHORT(0); });
    const char* const texts[] = {"&Cut", "&Copy", "&Paste"};
    MakeMenu(texts, 3);
    m_items[0]->m_bIsDisabled = TRUE;

    // 'C' belongs first to the disabled Cut: nothing is selected, and the
    // enabled Copy with the same key is not taken instead.
    EXPECT_FALSE(m_panel.HandleKey('C'));
    EXPECT_EQ(nullptr, m_panel.GetHighlighted());
    EXPECT_EQ(0, m_items[0]->m_clicks + m_items[1]->m_clicks);
    EXPECT_EQ(0, m_frame.Count(WM_COMMAND));

    // 'P' selects and runs Paste: its command reaches the frame.
    EXPECT_TRUE(m_panel.HandleKey('P'));
    EXPECT_EQ(m_items[2], m_panel.GetHighlighted());
    EXPECT_EQ(1, m_items[2]->m_clicks);
    ASSERT_EQ(1, m_frame.Count(WM_COMMAND));
    EXPECT_EQ(102u, LOWORD(m_frame.Last(WM_COMMAND)->wParam));

    // Enter on a disabled element is taken and runs nothing.
    m_panel.SetFocused(m_items[0]);
    EXPECT_TRUE(m_panel.HandleKey(VK_RETURN));
    EXPECT_EQ(0, m_items[0]->m_clicks);
}

// Key codes are not characters: the number pad's keys and the function
// keys share their codes with the lower-case letters and must not act as
// the mnemonics of those letters; the pad's digits act as digits.
TEST_F(PanelInputTest, OnlyLetterAndDigitKeysActAsMnemonics)
{
    ScopedSeam<SHORT(int)> noKeys(g_frameworkSeams.asyncKeyState, [](int) { return SHORT(0); });
    const char* const texts[] = {"&Alpha", "&Paste", "&Move", "Item &1"};
    MakeMenu(texts, 4);
    struct Case {
        const char* what;
        UINT key;
        int runs;  // item run, -1 none
    };
    const Case cases[] = {
        {"the letter key runs its item", 'P', 1},
        {"number pad 1 is the digit 1, not A", VK_NUMPAD1, 3},
        {"F1 shares its code with p", VK_F1, -1},
        {"F2 shares its code with q: no item", VK_F2, -1},
        {"the pad's minus shares its code with m", VK_SUBTRACT, -1},
        {"the pad's times shares its code with j", VK_MULTIPLY, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_panel.ClearHighlight();
        for (CPanelTestButton* pItem : m_items)
            pItem->m_clicks = 0;
        EXPECT_EQ(c.runs >= 0, m_panel.HandleKey(c.key) != FALSE);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(i == c.runs ? 1 : 0, m_items[i]->m_clicks) << i;
        EXPECT_EQ(c.runs >= 0 ? m_items[c.runs] : nullptr, m_panel.GetHighlighted());
    }
}

TEST_F(PanelInputTest, EnterInKeyTipNavigationLeavesItAndRunsTheButton)
{
    CPanelTestButton* pGo = Place(40, "Go", CRect(20, 20, 80, 40));
    TakeActivation();
    ASSERT_TRUE(m_ribbon.EnterKeyTipMode(&m_panel));
    m_panel.SetFocused(pGo);
    EXPECT_TRUE(m_panel.HandleKey(VK_RETURN));
    EXPECT_EQ(-1, m_ribbon.GetKeyTipLevel());
    EXPECT_EQ(1, pGo->m_clicks);
    EXPECT_EQ(m_frame.GetSafeHwnd(), ::GetFocus());
    // Navigation inside another panel is left alone.
    CZUDPRibbonPanel other("Other");
    ASSERT_TRUE(m_ribbon.EnterKeyTipMode(&other));
    EXPECT_TRUE(m_panel.HandleKey(VK_SPACE));
    EXPECT_EQ(1, m_ribbon.GetKeyTipLevel());
    EXPECT_EQ(2, pGo->m_clicks);
    m_ribbon.LeaveKeyTipMode(FALSE);
}

TEST_F(PanelInputTest, RightOnASubMenuHolderAsksItToOpen)
{
    const char* const texts[] = {"&New", "&Recent", "&Close"};
    MakeMenu(texts, 3);
    m_items[1]->m_bMenu = TRUE;
    m_panel.SetFocused(m_items[1]);
    EXPECT_FALSE(m_panel.HandleKey(VK_RIGHT));
    EXPECT_EQ(1, m_items[1]->m_opened);
    EXPECT_EQ(m_items[1], m_panel.GetHighlighted());
    // An item without a menu: Right moves as the search finds (nothing to
    // the right in a one-column menu, so a menu wraps to its last item).
    m_panel.SetFocused(m_items[0]);
    EXPECT_TRUE(m_panel.HandleKey(VK_RIGHT));
    EXPECT_EQ(0, m_items[0]->m_opened);
    EXPECT_EQ(m_items[2], m_panel.GetHighlighted());
}

TEST_F(PanelInputTest, KeyActivationThatDeletesThePanelStillFocusesTheFrame)
{
    // The command of the element deletes the panel that shows it (as a
    // closing popup deletes its panel): the frame takes the focus after.
    auto* pPanel = new CZUDPRibbonPanel("Doomed");
    pPanel->SetParentCategory(&m_category);
    pPanel->m_rect = CRect(10, 10, 200, 100);
    auto* pButton = new CPanelTestButton(5, "&Go");
    pPanel->Add(pButton);
    pButton->m_rect = CRect(20, 20, 80, 40);
    pButton->m_onClick = [pPanel] {
        CZUDPRibbonPanel* pGoing = pPanel;  // the handler goes with its button
        delete pGoing;
    };
    m_ribbon.SetFocus();
    pPanel->SetFocused(pButton);
    EXPECT_TRUE(pPanel->HandleKey(VK_RETURN));
    EXPECT_EQ(m_frame.GetSafeHwnd(), ::GetFocus());
}

TEST_F(PanelInputTest, HitTestsAndSearches)
{
    CPanelTestButton* pCut = Place(7, "Cut", CRect(20, 20, 80, 40));
    CPanelTestButton* pHidden = Place(8, "Hidden", CRect());
    m_panel.m_rectCaption = CRect(10, 90, 300, 110);
    m_panel.GetLaunchButton().SetID(77);
    m_panel.GetLaunchButton().m_rect = CRect(280, 92, 296, 108);

    EXPECT_EQ(pCut, m_panel.HitTest(CPoint(30, 30)));
    EXPECT_EQ(&m_panel.GetLaunchButton(), m_panel.HitTest(CPoint(285, 100)));
    EXPECT_EQ(nullptr, m_panel.HitTest(CPoint(100, 95)));
    EXPECT_EQ(&m_panel.GetDefaultButton(), m_panel.HitTest(CPoint(100, 95), TRUE));
    EXPECT_EQ(nullptr, m_panel.HitTest(CPoint(150, 60), TRUE));

    EXPECT_EQ(pHidden, m_panel.FindByID(8));
    EXPECT_EQ(&m_panel.GetLaunchButton(), m_panel.FindByID(77));
    EXPECT_EQ(&m_panel.GetDefaultButton(), m_panel.FindByID(m_panel.GetDefaultButton().GetID()));
    EXPECT_TRUE(m_panel.Contains(pHidden));
    CPanelTestButton stranger(9, "Stranger");
    EXPECT_FALSE(m_panel.Contains(&stranger));

    CZUDPRibbonElementArray all, visible;
    m_panel.CollectAll(all);
    ASSERT_EQ(4, all.GetSize());  // both elements, the launch and default buttons
    EXPECT_EQ(&m_panel.GetDefaultButton(), all[3]);
    m_panel.CollectVisible(visible);
    ASSERT_EQ(2, visible.GetSize());
    EXPECT_EQ(pCut, visible[0]);
    EXPECT_EQ(&m_panel.GetLaunchButton(), visible[1]);

    // Focus moves from element to element; the old one loses hot and focus.
    m_panel.SetFocused(pCut);
    EXPECT_EQ(pCut, m_panel.GetFocused());
    m_panel.SetFocused(&m_panel.GetLaunchButton());
    EXPECT_FALSE(pCut->IsFocused());
    EXPECT_FALSE(pCut->IsHighlighted());
    EXPECT_EQ(&m_panel.GetLaunchButton(), m_panel.GetFocused());
    m_panel.SetFocused(nullptr);
    EXPECT_EQ(nullptr, m_panel.GetFocused());
    EXPECT_EQ(nullptr, m_panel.GetHighlighted());
}

} // namespace
