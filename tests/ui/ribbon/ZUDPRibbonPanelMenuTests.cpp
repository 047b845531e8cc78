// Ribbon content in a popup: the panel menu and its bar.  Sizes in each
// mode, an item's text beside a large image, the first moves after
// opening, the hover timers of sub-popups, an element click closing the
// popup chain, the context menu's gates, tooltips, wheel scrolling, and
// elements or popups that go while the bar still has timers or handlers
// running.
#include "tests/ui/ribbon/RibbonButtonTestSupport.h"
#include "tests/ui/ribbon/RibbonPanelTestSupport.h"
#include "tests/ui/ribbon/RibbonTestFixture.h"

#include "framework/ScopedValue.h"
#include "framework/Seam.h"
#include "framework/win/FrameworkSeams.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

using ribbontest::CPanelTestButton;
using ribbontest::RibbonTest;

namespace {

// A ribbon that records the context menus its popups ask for.
class CContextRibbon : public CZUDPRibbonBar {
public:
    BOOL ShowElementContextMenu(CWnd* pWnd, CPoint ptScreen, CZUDPBaseRibbonElement* pHit) override
    {
        asked.push_back({pWnd, ptScreen, pHit});
        return TRUE;
    }
    struct Ask {
        CWnd* wnd;
        CPoint point;
        CZUDPBaseRibbonElement* hit;
    };
    std::vector<Ask> asked;
};

class PanelMenuTest : public RibbonTest {
protected:
    void SetUp() override
    {
        RibbonTest::SetUp();
        g_menuShowDelay = 400;
    }

    // A popup whose panel holds the buttons (the bar as their menu bar).
    CZUDPRibbonPanelMenu* MakeMenu(const std::vector<CPanelTestButton*>& buttons, BOOL bMenuMode,
                                   CZUDPRibbonPanelMenu* pMenu = new CZUDPRibbonPanelMenu)
    {
        CZUDPRibbonPanelMenuBar& bar = pMenu->m_wndPanelBar;
        bar.m_pRibbonBar = &m_ribbon;
        bar.SetMenuMode(bMenuMode);
        for (CPanelTestButton* pButton : buttons) {
            pButton->SetParentMenuBar(&bar);
            bar.m_pPanel->Add(pButton);
        }
        return pMenu;
    }
    // Shows the popup at the point; false when it did not open (the popup
    // is deleted then).
    bool Show(CZUDPRibbonPanelMenu* pMenu, CPoint pt = CPoint(200, 200))
    {
        m_cursor = pt;
        if (!pMenu->CreatePopup(&m_frame, pt.x, pt.y, nullptr, FALSE, TRUE))
            return false;
        const HWND hMenu = pMenu->m_hWnd;
        m_opened.push_back(hMenu);
        Pump();
        // A popup closes, and deletes itself, when the program loses the
        // activation (another program's window took it) during the pump:
        // it counts as not shown, and the test stops before using it.
        return ::IsWindow(hMenu) != FALSE;
    }
    // Moves the cursor to an element's centre and tells the bar, after the
    // first-move rule has been passed.
    void Hover(CZUDPRibbonPanelMenuBar& bar, CZUDPBaseRibbonElement* pElement)
    {
        CPoint pt = pElement->GetRect().CenterPoint();
        CPoint ptScreen = pt;
        bar.ClientToScreen(&ptScreen);
        m_cursor = ptScreen;
        bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    }

    std::map<UINT_PTR, UINT> m_timers;  // armed timers of the bars: id -> period
    ScopedSeam<UINT_PTR(HWND, UINT_PTR, UINT, TIMERPROC)> m_setTimer{
        g_frameworkSeams.setTimer, [this](HWND, UINT_PTR id, UINT period, TIMERPROC) {
            m_timers[id] = period;
            return id;
        }};
    ScopedSeam<BOOL(HWND, UINT_PTR)> m_killTimer{g_frameworkSeams.killTimer, [this](HWND, UINT_PTR id) {
                                                     m_timers.erase(id);
                                                     return TRUE;
                                                 }};
};

TEST(DisableMenuAnimation, SwitchesAnimationOffForItsScopeAndPutsTheResolvedValueBack)
{
    ScopedValue<int> animation(g_menuAnimation);
    ScopedValue<BOOL> systemAnimation(g_uiEnvironment.m_menuAnimation);
    ScopedValue<BOOL> systemFade(g_uiEnvironment.m_menuFade);
    struct Case {
        int before;
        BOOL systemAnimation;
        BOOL systemFade;
        int after;
    } cases[] = {
        {0, TRUE, TRUE, 0},
        {CZUDPPopupMenu::kSlide, FALSE, FALSE, CZUDPPopupMenu::kSlide},
        {CZUDPPopupMenu::kSystemAnimation, TRUE, TRUE, CZUDPPopupMenu::kFade},
        {CZUDPPopupMenu::kSystemAnimation, TRUE, FALSE, CZUDPPopupMenu::kSlide},
        {CZUDPPopupMenu::kSystemAnimation, FALSE, TRUE, CZUDPPopupMenu::kNoAnimation},
    };
    for (const Case& c : cases) {
        g_menuAnimation = c.before;
        g_uiEnvironment.m_menuAnimation = c.systemAnimation;
        g_uiEnvironment.m_menuFade = c.systemFade;
        {
            CZUDPDisableMenuAnimation noAnimation;
            EXPECT_EQ(0, g_menuAnimation) << c.before;
        }
        EXPECT_EQ(c.after, g_menuAnimation) << c.before << " " << c.systemAnimation << c.systemFade;
    }
}

TEST_F(PanelMenuTest, ThePopupReportsItsBarAndFrameQueries)
{
    CZUDPRibbonPanelMenu menu;
    EXPECT_EQ(&menu.m_wndPanelBar, menu.GetMenuBar());
    EXPECT_TRUE(menu.m_wndPanelBar.IsRibbonPanelBar());
    ASSERT_NE(nullptr, menu.m_wndPanelBar.m_pPanel);
    EXPECT_EQ(&menu.m_wndPanelBar, menu.m_wndPanelBar.m_pPanel->GetParentMenuBar());

    // A press outside goes on to the window under it only from a floaty
    // that is not in single-row mode.
    struct Case {
        BOOL floaty;
        BOOL singleRow;
        BOOL passes;
    } cases[] = {{FALSE, FALSE, FALSE}, {FALSE, TRUE, FALSE}, {TRUE, FALSE, TRUE}, {TRUE, TRUE, FALSE}};
    for (const Case& c : cases) {
        menu.m_wndPanelBar.SetFloatyMode(c.floaty);
        menu.m_wndPanelBar.SetSingleRowMode(c.singleRow);
        EXPECT_EQ(c.passes, menu.PassesOutsideClick()) << c.floaty << c.singleRow;
    }

    // Closed with a child once a command ran in it.
    EXPECT_FALSE(menu.IsClosedWithChild());
    menu.SetCloseWithChild();
    EXPECT_TRUE(menu.IsClosedWithChild());
}

TEST_F(PanelMenuTest, ElementCopiesPointToTheirSourcesAndAreFoundByThem)
{
    CPanelTestButton first(501, "Cut");
    CPanelTestButton second(502, "Copy");
    CZUDPRibbonElementArray list;
    list.Add(&first);
    list.Add(&second);
    CZUDPRibbonPanelMenuBar bar(&m_ribbon, list, TRUE);
    ASSERT_EQ(2, bar.m_pPanel->GetElementCount());
    for (int i = 0; i < 2; ++i) {
        CZUDPBaseRibbonElement* pCopy = bar.m_pPanel->GetElement(i);
        EXPECT_NE(list[i], pCopy);
        EXPECT_EQ(list[i], pCopy->GetSourceElement());
        EXPECT_EQ(&bar, pCopy->GetParentMenuBar());
        EXPECT_TRUE(pCopy->IsCompactMode());
        EXPECT_EQ(pCopy, bar.FindCopyOf(list[i]));
    }
    EXPECT_EQ(nullptr, bar.FindCopyOf(nullptr));
    CPanelTestButton other(503, "Paste");
    EXPECT_EQ(nullptr, bar.FindCopyOf(&other));
    EXPECT_EQ(2, bar.m_pPanel->m_nXMargin);
    EXPECT_TRUE(bar.m_pPanel->m_bToolbarMode);
    EXPECT_EQ(&m_ribbon, bar.GetRibbonBar());

    // Filled again: the old copies go, the new ones stand alone.
    list.RemoveAt(0);
    bar.InitFromElements(&m_ribbon, list, FALSE);
    ASSERT_EQ(1, bar.m_pPanel->GetElementCount());
    EXPECT_EQ(&second, bar.m_pPanel->GetElement(0)->GetSourceElement());
    EXPECT_EQ(nullptr, bar.FindCopyOf(&first));
}

TEST_F(PanelMenuTest, TheSizeFollowsTheModeAndTheOwnersMinimum)
{
    // A category is shown at the size the owner gives.
    {
        CZUDPRibbonPanelMenuBar bar(&m_category, CSize(321, 97));
        EXPECT_EQ(CSize(321, 97), bar.CalcSize(FALSE));
        ASSERT_NE(nullptr, bar.m_pCategory);
        EXPECT_NE(&m_category, bar.m_pCategory);
        EXPECT_EQ(&m_ribbon, bar.GetRibbonBar());
    }
    // A copied panel that never measured its steps: a token size.
    {
        CZUDPRibbonPanel source("Empty");
        CZUDPRibbonPanelMenuBar bar(&source);
        EXPECT_EQ(CSize(10, 10), bar.CalcSize(FALSE));
        EXPECT_EQ(&source, bar.m_pSourcePanel);
    }

    // Menu mode: the panel's own size, widened (never narrowed) by the
    // owner's minimum, and a lower height makes the popup scroll.
    struct Case {
        const char* what;
        CSize minimum;
        int widthDelta;   // over the natural width
        int height;       // -1: the natural height
    } cases[] = {
        {"natural", CSize(0, 0), 0, -1},
        {"wider", CSize(400, 0), -1, -1},
        {"narrower", CSize(5, 0), 0, -1},
        {"lower", CSize(0, 30), 0, 30},
    };
    CSize natural;
    for (const Case& c : cases) {
        CZUDPRibbonPanelMenuBar bar;
        bar.m_pRibbonBar = &m_ribbon;
        bar.SetMenuMode(TRUE);
        for (UINT id = 601; id < 605; ++id) {
            auto* pButton = new CPanelTestButton(id, "Item");
            pButton->SetParentMenuBar(&bar);
            bar.m_pPanel->Add(pButton);
        }
        bar.SetMinSize(c.minimum.cx, c.minimum.cy);
        const CSize size = bar.CalcSize(FALSE);
        if (c.minimum == CSize(0, 0)) {
            natural = size;
            EXPECT_EQ(bar.m_pPanel->GetRect().Size(), size);
            EXPECT_GT(size.cy, 30) << "four items stand higher than the lower case";
            continue;
        }
        EXPECT_EQ(c.widthDelta < 0 ? c.minimum.cx : natural.cx, size.cx) << c.what;
        EXPECT_EQ(c.height < 0 ? natural.cy : c.height, size.cy) << c.what;
    }

    // Toolbar mode with element copies: the bounding box of the copies
    // and the margins.
    CPanelTestButton a(701, "A");
    CPanelTestButton b(702, "B");
    CZUDPRibbonElementArray list;
    list.Add(&a);
    list.Add(&b);
    CZUDPRibbonPanelMenuBar toolbar(&m_ribbon, list, TRUE);
    const CSize size = toolbar.CalcSize(FALSE);
    CRect box;
    for (int i = 0; i < 2; ++i) {
        const CRect& r = toolbar.m_pPanel->GetElement(i)->GetRect();
        ASSERT_FALSE(r.IsRectEmpty());
        box.UnionRect(box.IsRectEmpty() ? r : box, r);
    }
    EXPECT_EQ(CSize(box.Width() + 4, box.Height() + 4), size);
}

// A list of buttons shown as a menu with an image column: an item shows
// its large image when it has one, wider than the column; its text starts
// right of that image, at least as far after it as an item's text after a
// small image in the column.
TEST_F(PanelMenuTest, AMenuItemsTextStartsRightOfItsImageAlsoWhenTheImageIsLarge)
{
    // Text is dark; the images (green squares on the strip's transparent
    // border) and the menu's backgrounds are light.
    auto isText = [](COLORREF c) { return GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128; };
    struct Case {
        const char* what;
        int nLargeSide;  // 0: no large images
    };
    const Case cases[] = {{"small images", 0}, {"large images of 28 pixels", 28}};
    int nSmallImageGap = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CZUDPRibbonCategory category;
        category.SetParentRibbonBar(&m_ribbon);
        ribbontest::FillStrip(category.GetImages(FALSE), 16, 3);
        if (c.nLargeSide > 0)
            ribbontest::FillStrip(category.GetImages(TRUE), c.nLargeSide, 3);
        std::vector<std::unique_ptr<CZUDPRibbonButton>> sources;
        CZUDPRibbonElementArray list;
        for (int i = 0; i < 3; ++i) {
            sources.push_back(std::make_unique<CZUDPRibbonButton>(1300 + UINT(i), "Connect", i, i));
            sources.back()->SetParentCategory(&category);
            list.Add(sources.back().get());
        }
        auto* pMenu = new CZUDPRibbonPanelMenu(&m_ribbon, list, FALSE);
        pMenu->m_wndPanelBar.SetMenuMode(TRUE);
        pMenu->m_wndPanelBar.SetMenuImageBar(TRUE);
        ASSERT_TRUE(Show(pMenu));
        const HWND hMenu = pMenu->m_hWnd;
        CZUDPRibbonPanelMenuBar& bar = pMenu->m_wndPanelBar;
        CRect rectClient;
        bar.GetClientRect(&rectClient);
        ribbontest::Surface surface(rectClient.Width(), rectClient.Height());
        bar.SendMessage(WM_PRINTCLIENT, WPARAM(surface.Dc().GetSafeHdc()), PRF_CLIENT);

        ASSERT_EQ(3, bar.m_pPanel->GetElementCount());
        for (int i = 0; i < 3; ++i) {
            const CRect rect = bar.m_pPanel->GetElement(i)->GetRect();
            ASSERT_FALSE(rect.IsRectEmpty());
            int nImageLeft = -1;
            int nImageRight = -1;  // the last column of the image
            int nTextLeft = -1;    // the first column of the text
            for (int x = rect.left; x < rect.right; ++x) {
                for (int y = rect.top; y < rect.bottom; ++y) {
                    const COLORREF colour = surface.Pixel(x, y);
                    if (colour == ribbontest::StripColor(i)) {
                        nImageLeft = nImageLeft < 0 ? x : nImageLeft;
                        nImageRight = x;
                    }
                    if (nTextLeft < 0 && isText(colour))
                        nTextLeft = x;
                }
            }
            ASSERT_GE(nImageRight, rect.left) << i << ": the image is drawn";
            ASSERT_GE(nTextLeft, rect.left) << i << ": the text is drawn";
            // The strip's images fill all but a 2-pixel border.
            EXPECT_EQ((c.nLargeSide > 0 ? c.nLargeSide : 16) - 4, nImageRight - nImageLeft + 1) << i;
            EXPECT_GT(nTextLeft, nImageRight + 2) << i << ": the text starts right of the image";
            if (c.nLargeSide == 0)
                nSmallImageGap = i == 0 ? nTextLeft - nImageRight : nSmallImageGap;
            else
                EXPECT_GE(nTextLeft - nImageRight, nSmallImageGap) << i;
        }
        ::DestroyWindow(hMenu);
    }
}

TEST_F(PanelMenuTest, MovesOfLessThanTenPixelsAfterOpeningHighlightNothing)
{
    struct Case {
        CSize move;
        bool highlights;
    } cases[] = {{CSize(0, 0), false}, {CSize(9, 9), false}, {CSize(-9, 5), false}, {CSize(10, 0), true},
                 {CSize(0, -10), true}};
    for (const Case& c : cases) {
        auto* pButton = new CPanelTestButton(801, "Item");
        CZUDPRibbonPanelMenu* pMenu = MakeMenu({pButton}, TRUE);
        // The popup opens with the cursor over its item.
        ASSERT_TRUE(Show(pMenu, CPoint(200, 200)));
        CZUDPRibbonPanelMenuBar& bar = pMenu->m_wndPanelBar;
        CPoint ptOpen = pButton->GetRect().CenterPoint();
        bar.ClientToScreen(&ptOpen);
        bar.m_ptOpenCursor = ptOpen;
        // The client point stays over the item; only the cursor moved.
        m_cursor = ptOpen + c.move;
        const CPoint pt = pButton->GetRect().CenterPoint();
        bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
        EXPECT_EQ(c.highlights, pButton->IsHighlighted() != FALSE) << c.move.cx << "," << c.move.cy;
        EXPECT_EQ(c.highlights, bar.GetOpenCursor() == CPoint(-1, -1)) << c.move.cx << "," << c.move.cy;
        pMenu->DestroyWindow();
    }
}

// A popup that records what its panel reports of its hot state.
class CHotRecordingPanelMenu : public CZUDPRibbonPanelMenu {
public:
    void OnPanelHotChanged(BOOL bHot) override { hotChanges.push_back(bHot != FALSE); }
    std::vector<bool> hotChanges;
};

// A toolbar-mode panel (the floaty, element lists) tells its popup when the
// mouse comes onto it and leaves it, once per change; a menu does not.
TEST_F(PanelMenuTest, AToolbarPanelReportsItsHotChangesToItsPopup)
{
    for (const BOOL bToolbar : {TRUE, FALSE}) {
        SCOPED_TRACE(bToolbar ? "toolbar mode" : "menu mode");
        auto* pButton = new CPanelTestButton(811, "Item");
        auto* pMenu = static_cast<CHotRecordingPanelMenu*>(MakeMenu({pButton}, !bToolbar, new CHotRecordingPanelMenu));
        pMenu->m_wndPanelBar.m_pPanel->SetToolbarMode(bToolbar);
        ASSERT_TRUE(Show(pMenu, CPoint(200, 200)));
        CZUDPRibbonPanelMenuBar& bar = pMenu->m_wndPanelBar;
        bar.m_ptOpenCursor = CPoint(-1, -1);
        Hover(bar, pButton);
        Hover(bar, pButton);
        m_cursor = CPoint(0, 0);
        bar.SendMessage(WM_MOUSELEAVE);
        const std::vector<bool> expected = bToolbar ? std::vector<bool>{true, false} : std::vector<bool>();
        EXPECT_EQ(expected, pMenu->hotChanges);
        pMenu->DestroyWindow();
    }
}

// Two items with sub-popups in a menu-mode popup; the first has its
// sub-popup open.
class SubPopupTest : public PanelMenuTest {
protected:
    void SetUp() override
    {
        PanelMenuTest::SetUp();
        m_pFirst = new CPanelTestButton(901, "First");
        m_pSecond = new CPanelTestButton(902, "Second");
        // Plain drop-downs: the whole item is the menu area.
        for (CPanelTestButton* pButton : {m_pFirst, m_pSecond}) {
            pButton->m_bMenu = TRUE;
            pButton->SetDefaultCommand(FALSE);
        }
        m_pMenu = MakeMenu({m_pFirst, m_pSecond}, TRUE);
        ASSERT_TRUE(Show(m_pMenu, CPoint(150, 150)));
        m_pBar = &m_pMenu->m_wndPanelBar;
        m_pBar->m_ptOpenCursor = CPoint(-1, -1);
        Hover(*m_pBar, m_pFirst);
        ASSERT_TRUE(m_pFirst->IsHighlighted());
        m_pSub = OpenPlainPopup(CPoint(400, 150));
        ASSERT_NE(nullptr, m_pSub);
        m_hSub = m_pSub->m_hWnd;
        m_pFirst->SetDroppedDownMenu(m_pSub);
        m_timers.clear();
    }

    CPanelTestButton* m_pFirst = nullptr;
    CPanelTestButton* m_pSecond = nullptr;
    CZUDPRibbonPanelMenu* m_pMenu = nullptr;
    CZUDPRibbonPanelMenuBar* m_pBar = nullptr;
    CZUDPPopupMenu* m_pSub = nullptr;
    HWND m_hSub = nullptr;
};

TEST_F(SubPopupTest, HoveringAnotherItemOpensItsSubPopupAndClosesTheOldOneAfterTheDelay)
{
    Hover(*m_pBar, m_pSecond);
    EXPECT_EQ(m_pFirst, m_pBar->GetPendingClose());
    EXPECT_EQ(m_pSecond, m_pBar->GetPendingOpen());
    ASSERT_EQ(1u, m_timers.count(CZUDPRibbonPanelMenuBar::kCloseTimer));
    EXPECT_EQ(UINT(g_menuShowDelay - 1), m_timers[CZUDPRibbonPanelMenuBar::kCloseTimer]);
    ASSERT_EQ(1u, m_timers.count(CZUDPRibbonPanelMenuBar::kOpenTimer));
    EXPECT_EQ(UINT(g_menuShowDelay), m_timers[CZUDPRibbonPanelMenuBar::kOpenTimer]);
    EXPECT_TRUE(::IsWindow(m_hSub)) << "not before the delay";

    m_pBar->SendMessage(WM_TIMER, CZUDPRibbonPanelMenuBar::kCloseTimer);
    EXPECT_FALSE(::IsWindow(m_hSub));
    EXPECT_EQ(nullptr, m_pBar->GetPendingClose());

    m_pBar->SendMessage(WM_TIMER, CZUDPRibbonPanelMenuBar::kOpenTimer);
    EXPECT_EQ(1, m_pSecond->m_opened);
    EXPECT_EQ(nullptr, m_pBar->GetPendingOpen());
}

TEST_F(SubPopupTest, ComingBackToTheItemFirstKeepsItsSubPopup)
{
    Hover(*m_pBar, m_pSecond);
    ASSERT_EQ(m_pFirst, m_pBar->GetPendingClose());
    Hover(*m_pBar, m_pFirst);
    EXPECT_EQ(nullptr, m_pBar->GetPendingClose());
    EXPECT_EQ(0u, m_timers.count(CZUDPRibbonPanelMenuBar::kCloseTimer));
    // A close timer that still arrives finds nothing to close.
    m_pBar->SendMessage(WM_TIMER, CZUDPRibbonPanelMenuBar::kCloseTimer);
    EXPECT_TRUE(::IsWindow(m_hSub));
    EXPECT_TRUE(m_pFirst->IsHighlighted());
}

TEST_F(SubPopupTest, InCustomizationTheOldSubPopupClosesAtOnce)
{
    ScopedValue<BOOL> customizing(g_customizeMode, TRUE);
    Hover(*m_pBar, m_pSecond);
    EXPECT_FALSE(::IsWindow(m_hSub));
    EXPECT_EQ(nullptr, m_pBar->GetPendingClose());
    EXPECT_EQ(0u, m_timers.count(CZUDPRibbonPanelMenuBar::kCloseTimer));
}

TEST_F(PanelMenuTest, PendingAndRepeatingElementsThatGoAreNotTouchedByTheirTimers)
{
    // The panel is emptied while each timer is armed; the timer then
    // fires.  The heap checks see a freed element being read.
    for (UINT_PTR nTimer : {UINT_PTR(CZUDPRibbonPanelMenuBar::kOpenTimer),
                            UINT_PTR(CZUDPRibbonPanelMenuBar::kCloseTimer),
                            UINT_PTR(CZUDPRibbonPanelMenuBar::kAutoRepeatTimer)}) {
        auto* pButton = new CPanelTestButton(1001, "Going");
        pButton->m_bMenu = TRUE;
        CZUDPRibbonPanelMenu* pMenu = MakeMenu({pButton}, TRUE);
        ASSERT_TRUE(Show(pMenu));
        CZUDPRibbonPanelMenuBar& bar = pMenu->m_wndPanelBar;
        if (nTimer == CZUDPRibbonPanelMenuBar::kOpenTimer)
            bar.m_pPendingOpen = pButton;
        else if (nTimer == CZUDPRibbonPanelMenuBar::kCloseTimer)
            bar.m_pPendingClose = pButton;
        else {
            bar.m_pAutoRepeatElement = pButton;
            bar.m_rectAutoRepeat = pButton->GetRect();
            bar.m_bAutoRepeatActive = TRUE;
        }
        bar.m_pPanel->RemoveAll();
        ASSERT_FALSE(CPanelTestButton::IsLive(pButton));
        bar.SendMessage(WM_TIMER, nTimer);
        EXPECT_EQ(nullptr, bar.GetPendingOpen()) << nTimer;
        EXPECT_EQ(nullptr, bar.GetPendingClose()) << nTimer;
        EXPECT_EQ(nullptr, bar.GetAutoRepeatElement()) << nTimer;
        pMenu->DestroyWindow();
    }
}

TEST_F(PanelMenuTest, AnElementClickPostsTheCommandAndClosesThePopupChain)
{
    // The parent popup holds the element that opened the child.
    auto* pOpener = new CPanelTestButton(1101, "More");
    pOpener->m_bMenu = TRUE;
    CZUDPRibbonPanelMenu* pParent = MakeMenu({pOpener}, TRUE);
    ASSERT_TRUE(Show(pParent, CPoint(100, 100)));
    const HWND hParent = pParent->m_hWnd;

    auto* pItem = new CPanelTestButton(1102, "Run");
    CZUDPRibbonPanelMenu* pChild = MakeMenu({pItem}, TRUE);
    ASSERT_TRUE(Show(pChild, CPoint(300, 100)));
    const HWND hChild = pChild->m_hWnd;
    pOpener->SetDroppedDownMenu(pChild);
    ASSERT_EQ(pParent, pChild->FindParentMenu());

    pItem->OnClick(pItem->GetRect().CenterPoint());
    EXPECT_FALSE(::IsWindow(hChild));
    EXPECT_FALSE(::IsWindow(hParent)) << "the parent closes with the child";
    Pump();
    ASSERT_EQ(1, m_frame.Count(WM_COMMAND));
    EXPECT_EQ(1102u, LOWORD(m_frame.Last(WM_COMMAND)->wParam));
}

TEST_F(PanelMenuTest, MouseHandlersStopWhenTheElementClosesThePopup)
{
    // Each handler reaches an element that destroys the popup; the heap
    // checks see anything touched afterwards.
    for (UINT message : {UINT(WM_LBUTTONDOWN), UINT(WM_LBUTTONUP), UINT(WM_LBUTTONDBLCLK)}) {
        auto* pButton = new CPanelTestButton(1201, "Close");
        CZUDPRibbonPanelMenu* pMenu = MakeMenu({pButton}, TRUE);
        ASSERT_TRUE(Show(pMenu));
        CZUDPRibbonPanelMenuBar& bar = pMenu->m_wndPanelBar;
        bar.m_ptOpenCursor = CPoint(-1, -1);
        Hover(bar, pButton);
        const HWND hMenu = pMenu->m_hWnd;
        pButton->m_onClick = [pMenu] { pMenu->DestroyWindow(); };
        const CPoint pt = pButton->GetRect().CenterPoint();
        if (message == WM_LBUTTONUP)
            bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        if (::IsWindow(hMenu)) {
            if (message == WM_LBUTTONDBLCLK)
                pMenu->DestroyWindow();   // the double click reaches a closing popup
            else
                bar.SendMessage(message, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        }
        if (::IsWindow(hMenu))
            pMenu->DestroyWindow();
        EXPECT_FALSE(::IsWindow(hMenu)) << message;
    }
}

TEST_F(PanelMenuTest, TheContextMenuIsAskedOnlyWhereItIsAllowed)
{
    CContextRibbon ribbon;
    ASSERT_TRUE(
        ribbon.CreateEx(0, AfxRegisterWndClass(0), "context ribbon", WS_CHILD, CRect(0, 0, 10, 10), &m_frame, 0));
    struct Case {
        const char* what;
        BOOL allow;
        BOOL floaty;
        BOOL singleRow;
        BOOL leftDown;
        bool asked;
    } cases[] = {
        {"plain", TRUE, FALSE, FALSE, FALSE, true},
        {"switched off", FALSE, FALSE, FALSE, FALSE, false},
        {"floaty", TRUE, TRUE, FALSE, FALSE, false},
        {"floaty in one row", TRUE, TRUE, TRUE, FALSE, true},
        {"left button held", TRUE, FALSE, FALSE, TRUE, false},
    };
    for (const Case& c : cases) {
        auto* pButton = new CPanelTestButton(1301, "Item");
        CZUDPRibbonPanelMenu* pMenu = MakeMenu({pButton}, TRUE);
        pMenu->m_wndPanelBar.m_pRibbonBar = &ribbon;
        ASSERT_TRUE(Show(pMenu));
        CZUDPRibbonPanelMenuBar& bar = pMenu->m_wndPanelBar;
        bar.SetAllowContextMenu(c.allow);
        bar.SetFloatyMode(c.floaty);
        bar.SetSingleRowMode(c.singleRow);
        ScopedSeam<SHORT(int)> keys(g_frameworkSeams.asyncKeyState,
                                    [&](int vk) { return SHORT(vk == VK_LBUTTON && c.leftDown ? 0x8000 : 0); });
        ribbon.asked.clear();
        CPoint pt = pButton->GetRect().CenterPoint();
        bar.ClientToScreen(&pt);
        bar.SendMessage(WM_CONTEXTMENU, WPARAM(bar.m_hWnd), MAKELPARAM(pt.x, pt.y));
        ASSERT_EQ(c.asked ? 1u : 0u, ribbon.asked.size()) << c.what;
        if (c.asked) {
            EXPECT_EQ(pButton, ribbon.asked[0].hit) << c.what;
            EXPECT_EQ(pt, ribbon.asked[0].point) << c.what;
        }
        pMenu->DestroyWindow();
    }

    // Shift+F10: at the focused element's top-left corner.
    auto* pButton = new CPanelTestButton(1302, "Focused");
    CZUDPRibbonPanelMenu* pMenu = MakeMenu({pButton}, TRUE);
    pMenu->m_wndPanelBar.m_pRibbonBar = &ribbon;
    ASSERT_TRUE(Show(pMenu));
    CZUDPRibbonPanelMenuBar& bar = pMenu->m_wndPanelBar;
    bar.m_pPanel->SetFocused(pButton);
    ScopedSeam<SHORT(int)> shift(g_frameworkSeams.keyState, [](int vk) { return SHORT(vk == VK_SHIFT ? 0x8000 : 0); });
    ribbon.asked.clear();
    EXPECT_TRUE(bar.HandleKey(VK_F10));
    ASSERT_EQ(1u, ribbon.asked.size());
    CPoint ptCorner = pButton->GetRect().TopLeft();
    bar.ClientToScreen(&ptCorner);
    EXPECT_EQ(ptCorner, ribbon.asked[0].point);
    EXPECT_EQ(pButton, ribbon.asked[0].hit);
    pMenu->DestroyWindow();
    ribbon.DestroyWindow();
}

TEST_F(PanelMenuTest, TooltipTextComesOnlyFromTheBarsOwnControl)
{
    auto* pButton = new CPanelTestButton(1401, "Bold");
    pButton->SetToolTipText("Make the text bold");
    CZUDPRibbonPanelMenu* pMenu = MakeMenu({pButton}, TRUE);
    ASSERT_TRUE(Show(pMenu));
    CZUDPRibbonPanelMenuBar& bar = pMenu->m_wndPanelBar;
    ASSERT_NE(nullptr, bar.GetToolTip());
    CPoint pt = pButton->GetRect().CenterPoint();
    bar.ClientToScreen(&pt);
    m_cursor = pt;

    struct Case {
        const char* what;
        HWND from;
        bool otherPopupActive;
        bool text;
    } cases[] = {
        {"own control", bar.GetToolTip()->m_hWnd, false, true},
        {"another window", m_frame.m_hWnd, false, false},
        {"another popup is active", bar.GetToolTip()->m_hWnd, true, false},
    };
    for (const Case& c : cases) {
        CZUDPPopupMenu other;
        ScopedValue<CZUDPPopupMenu*> activePopup(g_activePopupMenu);
        if (c.otherPopupActive)
            g_activePopupMenu = &other;
        NMTTDISPINFOA info = {};
        info.hdr.hwndFrom = c.from;
        info.hdr.idFrom = 1;
        info.hdr.code = TTN_GETDISPINFOA;
        bar.SendMessage(WM_NOTIFY, 1, LPARAM(&info));
        EXPECT_EQ(c.text, info.lpszText != nullptr && strcmp(info.lpszText, "Make the text bold") == 0) << c.what;
    }
    pMenu->DestroyWindow();
}

TEST_F(PanelMenuTest, TheWheelScrollsAMenuOneLineANotchWithinItsItems)
{
    std::vector<CPanelTestButton*> buttons;
    for (UINT id = 1501; id < 1511; ++id)
        buttons.push_back(new CPanelTestButton(id, "Line"));
    CZUDPRibbonPanelMenu* pMenu = MakeMenu(buttons, TRUE);
    pMenu->m_wndPanelBar.SetMinSize(0, 60);
    ASSERT_TRUE(Show(pMenu));
    CZUDPRibbonPanelMenuBar& bar = pMenu->m_wndPanelBar;
    ASSERT_TRUE(pMenu->CanScrollDown());
    EXPECT_FALSE(pMenu->CanScrollUp());

    struct Step {
        short delta;
        int row;
    } steps[] = {{WHEEL_DELTA, 0}, {-WHEEL_DELTA, 1}, {-2 * WHEEL_DELTA, 3}, {WHEEL_DELTA, 2}, {3 * WHEEL_DELTA, 0}};
    for (const Step& s : steps) {
        pMenu->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, s.delta), MAKELPARAM(200, 200));
        EXPECT_EQ(s.row, bar.GetFirstVisibleRow()) << s.delta;
    }
    pMenu->DestroyWindow();
}

TEST_F(PanelMenuTest, DestroyingThePopupLeavesKeyTipNavigationInsideIt)
{
    auto* pButton = new CPanelTestButton(1601, "Item");
    CZUDPRibbonPanelMenu* pMenu = MakeMenu({pButton}, TRUE);
    m_ribbon.m_nKeyTipLevel = 0;
    ASSERT_TRUE(Show(pMenu));
    EXPECT_TRUE(pMenu->m_wndPanelBar.IsKeyboardOpened());
    m_ribbon.m_nKeyTipLevel = 1;
    m_ribbon.m_pKeyTipSource = pMenu->m_wndPanelBar.m_pPanel;
    pMenu->DestroyWindow();
    EXPECT_EQ(-1, m_ribbon.GetKeyTipLevel());
    EXPECT_EQ(nullptr, m_ribbon.GetKeyTipSource());
}

}  // namespace

namespace {

struct FocusEvent {
    HWND hWnd;
    LONG child;
};
std::vector<FocusEvent>* g_focusEvents = nullptr;

TEST_F(PanelMenuTest, HoveringAnnouncesTheElementToAccessibilityAfterTheDelay)
{
    ScopedValue<BOOL> accessibility(g_uiEnvironment.m_accessibility, TRUE);
    std::vector<FocusEvent> events;
    ScopedValue<std::vector<FocusEvent>*> focusEvents(g_focusEvents, &events);
    ScopedValue<CZUDPUIEnvironment::NotifyWinEventFn> notifyWinEvent(g_uiEnvironment.m_notifyWinEvent,
                                                                     [](DWORD event, HWND hWnd, LONG, LONG child) {
                                                                         if (event == EVENT_OBJECT_FOCUS)
                                                                             g_focusEvents->push_back({hWnd, child});
                                                                     });

    auto* pFirst = new CPanelTestButton(1701, "First");
    auto* pSecond = new CPanelTestButton(1702, "Second");
    CZUDPRibbonPanelMenu* pMenu = MakeMenu({pFirst, pSecond}, TRUE);
    ASSERT_TRUE(Show(pMenu));
    CZUDPRibbonPanelMenuBar& bar = pMenu->m_wndPanelBar;
    bar.m_ptOpenCursor = CPoint(-1, -1);
    m_timers.clear();
    Hover(bar, pSecond);
    ASSERT_EQ(1u, m_timers.count(CZUDPRibbonPanelMenuBar::kAccessibilityTimer));
    EXPECT_EQ(500u, m_timers[CZUDPRibbonPanelMenuBar::kAccessibilityTimer]);

    // Still over the element when the timer fires: announced as child 2.
    events.clear();
    bar.SendMessage(WM_TIMER, CZUDPRibbonPanelMenuBar::kAccessibilityTimer);
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(bar.m_hWnd, events[0].hWnd);
    EXPECT_EQ(2, events[0].child);
    EXPECT_TRUE(bar.UpdateAccessibilityData(2));
    EXPECT_EQ(CString("Second"), bar.GetAccessibleInfo().m_strName);
    EXPECT_FALSE(bar.UpdateAccessibilityData(3));

    // Moved off the popup meanwhile: nothing.
    events.clear();
    m_cursor = CPoint(5, 5);
    bar.SendMessage(WM_TIMER, CZUDPRibbonPanelMenuBar::kAccessibilityTimer);
    EXPECT_TRUE(events.empty());

    pMenu->DestroyWindow();
}

}  // namespace

namespace {

// A menu of forty lines opened on a work area of 160 pixels: the popup is
// cut to the work area and scrolls.
class TallPanelMenuTest : public PanelMenuTest {
protected:
    CZUDPRibbonPanelMenu* OpenTallMenu()
    {
        std::vector<CPanelTestButton*> buttons;
        for (UINT id = 1901; id < 1941; ++id) {
            CString strText;
            strText.Format("Line %u", id - 1900);
            buttons.push_back(new CPanelTestButton(id, strText));
        }
        CZUDPRibbonPanelMenu* pMenu = MakeMenu(buttons, TRUE);
        if (!Show(pMenu, CPoint(100, 20)))
            return nullptr;
        return pMenu;
    }
    // The element lies wholly in the part of the bar that shows.
    static bool ShowsWhole(CZUDPRibbonPanelMenuBar& bar, CZUDPBaseRibbonElement* pElement)
    {
        CRect rectClient;
        bar.GetClientRect(&rectClient);
        const CRect& rect = pElement->GetRect();
        return rect.top >= rectClient.top && rect.bottom <= rectClient.bottom;
    }
    ScopedSeam<BOOL(POINT, RECT*)> m_work{g_foundationSeams.monitorWorkArea, [](POINT, RECT* pRect) {
                                              *pRect = CRect(0, 0, 800, 160);
                                              return TRUE;
                                          }};
};

// A menu its owner gives a height below its lines scrolls as one too tall
// for the screen does (the popup's placement used to drop the flag).
TEST_F(TallPanelMenuTest, AMenuGivenAHeightBelowItsLinesScrollsToo)
{
    ScopedSeam<BOOL(POINT, RECT*)> roomy{g_foundationSeams.monitorWorkArea, [](POINT, RECT* pRect) {
                                             *pRect = CRect(0, 0, 800, 2000);
                                             return TRUE;
                                         }};
    std::vector<CPanelTestButton*> buttons;
    for (UINT id = 1901; id < 1941; ++id) {
        CString strText;
        strText.Format("Line %u", id - 1900);
        buttons.push_back(new CPanelTestButton(id, strText));
    }
    CZUDPRibbonPanelMenu* pMenu = MakeMenu(buttons, TRUE);
    pMenu->m_wndPanelBar.SetMinSize(0, 120);
    ASSERT_TRUE(Show(pMenu, CPoint(100, 20)));
    const HWND hMenu = pMenu->m_hWnd;
    CZUDPRibbonPanelMenuBar& bar = pMenu->m_wndPanelBar;
    EXPECT_TRUE(pMenu->m_bScrollable);
    pMenu->SendMessage(WM_KEYDOWN, VK_END, 0);
    ASSERT_TRUE(::IsWindow(hMenu));
    CZUDPBaseRibbonElement* pSelected = bar.m_pPanel->GetHighlighted();
    ASSERT_EQ(bar.m_pPanel->GetElement(bar.m_pPanel->GetElementCount() - 1), pSelected);
    EXPECT_TRUE(ShowsWhole(bar, pSelected));
    EXPECT_GT(bar.GetFirstVisibleRow(), 0);
}

TEST_F(TallPanelMenuTest, KeysScrollAMenuTallerThanTheScreenUntilTheSelectedLineShows)
{
    CZUDPRibbonPanelMenu* pMenu = OpenTallMenu();
    ASSERT_NE(nullptr, pMenu);
    const HWND hMenu = pMenu->m_hWnd;
    CZUDPRibbonPanelMenuBar& bar = pMenu->m_wndPanelBar;
    CZUDPRibbonPanel& panel = *bar.m_pPanel;
    ASSERT_TRUE(pMenu->m_bScrollable);
    ASSERT_TRUE(pMenu->CanScrollDown());
    ASSERT_EQ(0, bar.GetFirstVisibleRow());
    const int nLast = panel.GetElementCount() - 1;

    struct Step {
        UINT key;
        int selected;     // index of the element selected after the key
        bool scrolled;    // the first line shown is no longer the first
    } steps[] = {
        {VK_END, nLast, true},
        {VK_UP, nLast - 1, true},
        {VK_HOME, 0, false},
        {VK_UP, nLast, true},     // wraps round to the end
        {VK_DOWN, 0, false},      // and back to the top
    };
    for (const Step& step : steps) {
        pMenu->SendMessage(WM_KEYDOWN, step.key, 0);
        ASSERT_TRUE(::IsWindow(hMenu));
        CZUDPBaseRibbonElement* pSelected = panel.GetHighlighted();
        ASSERT_EQ(panel.GetElement(step.selected), pSelected) << step.key;
        EXPECT_TRUE(ShowsWhole(bar, pSelected)) << step.key;
        EXPECT_EQ(step.scrolled, bar.GetFirstVisibleRow() > 0) << step.key;
    }

    // Down line after line past the visible part: each line shows when it
    // is selected, one line of scrolling at a time.
    for (int i = 1; i <= nLast; ++i) {
        const int nRowBefore = bar.GetFirstVisibleRow();
        pMenu->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        ASSERT_EQ(panel.GetElement(i), panel.GetHighlighted()) << i;
        EXPECT_TRUE(ShowsWhole(bar, panel.GetElement(i))) << i;
        EXPECT_LE(bar.GetFirstVisibleRow() - nRowBefore, 1) << i;
    }
    EXPECT_FALSE(pMenu->CanScrollDown());
    pMenu->DestroyWindow();
}

TEST_F(TallPanelMenuTest, ASelectedLineIsAnnouncedWithThePopupRecordFilledForIt)
{
    ScopedValue<BOOL> accessibility(g_uiEnvironment.m_accessibility, TRUE);
    CZUDPRibbonPanelMenu* pMenu = OpenTallMenu();
    ASSERT_NE(nullptr, pMenu);
    CZUDPRibbonPanelMenuBar& bar = pMenu->m_wndPanelBar;

    struct Announced {
        HWND hWnd;
        LONG child;
        CString name;
    };
    static std::vector<Announced>* s_announced = nullptr;
    static CZUDPRibbonPanelMenuBar* s_bar = nullptr;
    std::vector<Announced> announced;
    s_announced = &announced;
    s_bar = &bar;
    ScopedValue<CZUDPUIEnvironment::NotifyWinEventFn> notifyWinEvent(g_uiEnvironment.m_notifyWinEvent);
    // What a client reads from the popup when the event arrives.
    g_uiEnvironment.m_notifyWinEvent = [](DWORD event, HWND hWnd, LONG, LONG child) {
        if (event == EVENT_OBJECT_FOCUS)
            s_announced->push_back({hWnd, child, s_bar->GetAccessibleInfo().m_strName});
    };
    pMenu->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    pMenu->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    s_announced = nullptr;
    s_bar = nullptr;

    ASSERT_EQ(2u, announced.size());
    EXPECT_EQ(pMenu->m_hWnd, announced[0].hWnd);
    EXPECT_EQ(1, announced[0].child);
    EXPECT_EQ(CString("Line 1"), announced[0].name);
    EXPECT_EQ(2, announced[1].child);
    EXPECT_EQ(CString("Line 2"), announced[1].name);
    pMenu->DestroyWindow();
}

}  // namespace

namespace {

TEST_F(PanelMenuTest, ACategoryPopupShowsACopyAndGivesTheTabBackWhenItGoes)
{
    auto* pCategory = new CZUDPRibbonCategory(&m_ribbon, "Home", 0, 0);
    CZUDPRibbonPanel* pPanel = pCategory->AddPanel("Clipboard");
    pPanel->Add(new CZUDPRibbonButton(1801, "Paste"));
    m_ribbon.AddCategory(pCategory);
    m_ribbon.SetActiveCategory(pCategory);
    // The tab shows its category dropped down while the popup is up.
    pCategory->GetTab().m_bIsDroppedDown = TRUE;

    auto* pMenu = new CZUDPRibbonPanelMenu(pCategory, CSize(300, 90));
    CZUDPRibbonPanelMenuBar& bar = pMenu->m_wndPanelBar;
    ASSERT_NE(nullptr, bar.m_pCategory);
    EXPECT_NE(pCategory, bar.m_pCategory);
    EXPECT_EQ(&bar, bar.m_pCategory->GetParentMenuBar());
    CZUDPRibbonPanel* pCopy = bar.m_pCategory->GetPanel(0);
    ASSERT_NE(nullptr, pCopy);
    ASSERT_EQ(1, pCopy->GetElementCount());
    EXPECT_EQ(&bar, pCopy->GetElement(0)->GetParentMenuBar());
    EXPECT_EQ(pPanel->GetElement(0), pCopy->GetElement(0)->GetSourceElement());
    EXPECT_EQ(pCopy, pCopy->GetElement(0)->GetParentPanel());

    ASSERT_TRUE(Show(pMenu));
    pMenu->DestroyWindow();
    EXPECT_FALSE(pCategory->GetTab().IsDroppedDown());
    // The source is untouched by the copy's going.
    EXPECT_EQ(1, pPanel->GetElementCount());
}

// The mouse moves, within an open split item of a popup, from its arrow to
// its command part: the item's popup is scheduled to close; back onto the
// arrow, the close is called off and the popup stays.
TEST_F(SubPopupTest, MovingOntoTheCommandPartOfTheOpenSplitItemSchedulesItsClose)
{
    m_pFirst->SetDefaultCommand(TRUE);
    ASSERT_TRUE(m_pFirst->HasMenu());
    const CRect rect = m_pFirst->GetRect();
    m_pFirst->m_rectMenu = CRect(rect.right - 20, rect.top, rect.right, rect.bottom);
    m_pFirst->m_rectCommand = CRect(rect.left, rect.top, rect.right - 20, rect.bottom);
    auto moveTo = [&](CPoint pt) {
        CPoint ptScreen = pt;
        m_pBar->ClientToScreen(&ptScreen);
        m_cursor = ptScreen;
        m_pBar->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
        Pump();
    };
    moveTo(CPoint(rect.right - 10, rect.CenterPoint().y));
    ASSERT_TRUE(m_pFirst->IsMenuAreaHighlighted());
    ASSERT_EQ(nullptr, m_pBar->GetPendingClose());
    moveTo(CPoint(rect.left + 10, rect.CenterPoint().y));
    ASSERT_TRUE(m_pFirst->IsCommandAreaHighlighted());
    EXPECT_EQ(m_pFirst, m_pBar->GetPendingClose());
    EXPECT_EQ(1u, m_timers.count(CZUDPRibbonPanelMenuBar::kCloseTimer));
    moveTo(CPoint(rect.right - 10, rect.CenterPoint().y));
    EXPECT_EQ(nullptr, m_pBar->GetPendingClose());
    EXPECT_TRUE(::IsWindow(m_hSub));
}

}  // namespace
