// The library frames route to their ribbon: registering makes it the
// frame's ribbon (forgotten when its window goes), Alt and F10 reach it
// before the menu bar, Ctrl+F1 minimizes it unless an accelerator takes the
// key, deactivation lets go of its mouse state and key tips, a press
// outside an open popup is passed on or kept from a view as the popup
// says, and the frame's size hides and shows it.
#include "framework/Seam.h"
#include "framework/win/Accelerators.h"
#include "framework/win/DocTemplate.h"
#include "framework/win/FrameworkSeams.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/ui/ribbon/RibbonFrameTestSupport.h"
#include "ui/docking/ZUDPStatusBar.h"
#include "ui/ribbon/ZUDPRibbonStatusBar.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/foundation/ZUDPKeyboardManager.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ribbonframe;

namespace {

class CRoutingView : public CView {
public:
    void OnDraw(CDC*) override {}
};

// A popup that keeps a press that closed it from reaching a view.
class CKeepingPopup : public CZUDPPopupMenu {
public:
    BOOL PassesOutsideClick() const override { return FALSE; }
};

// An SDI frame with a menu bar, a view and a ribbon; key states through the
// seam (nothing down unless a test says so).
class RibbonFrameRoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(m_frame.CreateEx(0, AfxRegisterWndClass(0), "ribbon frame",
                                     WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 60, 60, 640, 480, nullptr, nullptr));
        HMENU hMenu = ::CreateMenu();
        ::AppendMenuA(hMenu, MF_STRING, 0x8201, "&File");
        ::SetMenu(m_frame.m_hWnd, hMenu);
        ASSERT_TRUE(m_menuBar.CreateBar(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1));
        ASSERT_TRUE(MakeRibbon(m_frame, m_ribbon));
        FillRibbon(m_ribbon);
        ASSERT_TRUE(m_view.Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 200, 600, 400), &m_frame,
                                  AFX_IDW_PANE_FIRST));
        m_frame.SetActiveWindow();
        m_frame.SetFocus();
        TakePostedRecalcs(m_ribbon.m_hWnd);
    }
    void TearDown() override
    {
        for (HWND hWnd : m_popups) {
            if (::IsWindow(hWnd))
                ::DestroyWindow(hWnd);
        }
        g_activePopupMenu = nullptr;
        if (::IsWindow(m_frame.m_hWnd))
            m_frame.DestroyWindow();
    }
    BOOL Key(UINT message, WPARAM vk, LPARAM lParam = 0)
    {
        MSG msg = {::GetFocus() != nullptr ? ::GetFocus() : m_frame.m_hWnd, message, vk, lParam, 0, {0, 0}};
        return m_frame.PreTranslateMessage(&msg);
    }
    SHORT Down(int vk) const { return m_down == vk || m_down2 == vk ? SHORT(0x8000) : SHORT(0); }

    CZUDPFrameWnd m_frame;
    CZUDPMenuBar m_menuBar;
    CZUDPRibbonBar m_ribbon;
    CRoutingView m_view;
    CZUDPKeyboardManager m_keyboard;
    std::vector<HWND> m_popups;
    int m_down = 0, m_down2 = 0;
    ScopedSeam<SHORT(int)> m_keys{g_frameworkSeams.keyState, [this](int vk) { return Down(vk); }};
    ScopedSeam<SHORT(int)> m_asyncKeys{g_frameworkSeams.asyncKeyState, [this](int vk) { return Down(vk); }};
};

// Registration in both frame kinds: the main ribbon becomes the frame's,
// a secondary one does not, and a destroyed ribbon is forgotten.
template <class TFrame>
void CheckRibbonRegistration(TFrame& frame)
{
    CZUDPRibbonBar main;
    CZUDPRibbonBar secondary;
    secondary.m_bMainRibbon = FALSE;
    EXPECT_EQ(nullptr, frame.GetRibbonBar());
    ASSERT_TRUE(MakeRibbon(frame, main));
    EXPECT_EQ(&main, frame.GetRibbonBar());
    EXPECT_EQ(&main, frame.GetFrameImpl().GetRibbonBar()) << "one place keeps it";
    ASSERT_TRUE(MakeRibbon(frame, secondary, 0xE807));
    EXPECT_EQ(&main, frame.GetRibbonBar()) << "a secondary ribbon is not the frame's";
    main.DestroyWindow();
    EXPECT_EQ(nullptr, frame.GetRibbonBar()) << "forgotten by its handle";
    secondary.DestroyWindow();

    // The ribbon status bar is remembered the same way; a plain status bar
    // is not one.
    CZUDPStatusBar plain;
    CZUDPRibbonStatusBar status;
    ASSERT_TRUE(plain.CreateEx(0, AfxRegisterWndClass(0), "status", WS_CHILD | WS_VISIBLE, CRect(0, 380, 500, 400),
                               &frame, 0xE801));
    frame.RegisterBar(&plain);
    EXPECT_EQ(nullptr, frame.GetFrameImpl().GetRibbonStatusBar());
    ASSERT_TRUE(status.CreateEx(0, AfxRegisterWndClass(0), "ribbon status", WS_CHILD | WS_VISIBLE,
                                CRect(0, 380, 500, 400), &frame, 0xE802));
    frame.RegisterBar(&status);
    EXPECT_EQ(&status, frame.GetFrameImpl().GetRibbonStatusBar());
    status.DestroyWindow();
    EXPECT_EQ(nullptr, frame.GetFrameImpl().GetRibbonStatusBar()) << "forgotten by its handle";
    plain.DestroyWindow();
}

} // namespace

TEST(RibbonFrameRegistration, TheRegisteredMainRibbonIsTheFramesUntilItsWindowGoes)
{
    trovtest::InitFrameworkForTests();
    {
        CZUDPFrameWnd frame;
        ASSERT_TRUE(frame.Create(nullptr, "sdi", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 400)));
        CheckRibbonRegistration(frame);
        frame.DestroyWindow();
    }
    {
        CZUDPMDIFrameWnd frame;
        ASSERT_TRUE(frame.Create(nullptr, "mdi", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 400)));
        CheckRibbonRegistration(frame);
        frame.DestroyWindow();
    }
}

// Alt and F10 go to the ribbon before the menu bar: the focus toggles
// between frame and ribbon, never to the menu bar.
TEST_F(RibbonFrameRoutingTest, AltAndF10ReachTheRibbonBeforeTheMenuBar)
{
    const HWND hFrame = m_frame.m_hWnd;
    const HWND hRibbon = m_ribbon.m_hWnd;
    ASSERT_EQ(hFrame, ::GetFocus());
    struct Step {
        UINT message;
        WPARAM vk;
        HWND focusAfter;
    } steps[] = {
        {WM_SYSKEYDOWN, VK_MENU, hFrame}, {WM_SYSKEYUP, VK_MENU, hRibbon},
        {WM_SYSKEYDOWN, VK_MENU, hRibbon}, {WM_SYSKEYUP, VK_MENU, hFrame},
        {WM_SYSKEYDOWN, VK_F10, hRibbon}, {WM_SYSKEYDOWN, VK_F10, hFrame},
    };
    int i = 0;
    for (const Step& step : steps) {
        EXPECT_TRUE(Key(step.message, step.vk)) << "step " << i;
        EXPECT_EQ(step.focusAfter, ::GetFocus()) << "step " << i;
        EXPECT_NE(m_menuBar.m_hWnd, ::GetFocus()) << "step " << i;
        ++i;
    }
    // So does a ribbon hidden for a small frame (its window stays, without
    // height): the release must not take the focus into it.
    ASSERT_EQ(hFrame, ::GetFocus());
    m_ribbon.m_dwHideFlags = CZUDPRibbonBar::kHideAll;
    Key(WM_SYSKEYDOWN, VK_MENU);
    EXPECT_TRUE(Key(WM_SYSKEYUP, VK_MENU));
    EXPECT_EQ(m_menuBar.m_hWnd, ::GetFocus());
    m_ribbon.m_dwHideFlags = 0;
    m_frame.SetFocus();
    // A hidden ribbon leaves the keys to the menu bar.
    m_ribbon.ShowWindow(SW_HIDE);
    EXPECT_TRUE(Key(WM_SYSKEYUP, VK_MENU));
    EXPECT_EQ(m_menuBar.m_hWnd, ::GetFocus());
}

// Ctrl+F1 toggles the minimized state (flags 1 <-> 0, the small-frame bit
// forgotten) unless an accelerator of the frame takes the key, another
// modifier is down or no category is active.
TEST_F(RibbonFrameRoutingTest, CtrlF1TogglesTheMinimizedStateUnlessSomethingElseTakesIt)
{
    struct Case {
        const char* what;
        int down2;            // a second key held with Ctrl
        BOOL accelerator;
        BOOL activeCategory;
        DWORD flagsBefore;
        BOOL taken;
        DWORD flagsAfter;
    } cases[] = {
        {"minimizes", 0, FALSE, TRUE, 0, TRUE, 1},
        {"restores", 0, FALSE, TRUE, 1, TRUE, 0},
        {"too small and minimized becomes minimized", 0, FALSE, TRUE, 3, TRUE, 1},
        {"too small becomes minimized", 0, FALSE, TRUE, 2, TRUE, 1},
        {"accelerator", 0, TRUE, TRUE, 0, FALSE, 0},
        {"shift held", VK_SHIFT, FALSE, TRUE, 0, FALSE, 0},
        {"no active category", 0, FALSE, FALSE, 0, FALSE, 0},
    };
    CZUDPRibbonCategory* pActive = m_ribbon.GetActiveCategory();
    ASSERT_NE(nullptr, pActive);
    for (const Case& c : cases) {
        m_down = VK_CONTROL;
        m_down2 = c.down2;
        if (c.accelerator) {
            const ACCEL keys[] = {{FVIRTKEY | FCONTROL, VK_F1, 0x8301}};
            m_frame.m_hAccelTable = AfxCreateAcceleratorTable(keys, 1);
        }
        m_ribbon.m_pActiveCategory = c.activeCategory ? pActive : nullptr;
        m_ribbon.m_dwHideFlags = c.flagsBefore;
        EXPECT_EQ(c.taken, Key(WM_KEYDOWN, VK_F1)) << c.what;
        EXPECT_EQ(c.flagsAfter, m_ribbon.m_dwHideFlags) << c.what;
        if (c.accelerator) {
            ::DestroyAcceleratorTable(m_frame.m_hAccelTable);
            m_frame.m_hAccelTable = nullptr;
        }
    }
    m_ribbon.m_pActiveCategory = pActive;
    m_down = m_down2 = 0;
}

// The application's deactivation resets the pressed and highlighted
// elements; the frame's leaves key-tip mode without taking the focus back.
TEST_F(RibbonFrameRoutingTest, DeactivationLetsGoOfTheRibbonsMouseStateAndKeyTips)
{
    CZUDPBaseRibbonElement* pPressed = m_ribbon.FindByID(kFirstCommand + 1);
    CZUDPRibbonButton extra(0x8400, "Row");
    ASSERT_NE(nullptr, pPressed);
    pPressed->m_bIsPressed = pPressed->m_bIsHighlighted = TRUE;
    extra.m_bIsHighlighted = TRUE;
    m_ribbon.SetPressedElement(pPressed);
    m_ribbon.SetHighlightedElement(&extra);
    m_frame.SendMessage(WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_EQ(nullptr, m_ribbon.GetPressedElement());
    EXPECT_EQ(nullptr, m_ribbon.GetHighlightedElement());
    EXPECT_FALSE(pPressed->IsPressed() || pPressed->IsHighlighted());
    EXPECT_FALSE(extra.IsPressed() || extra.IsHighlighted());

    m_view.SetFocus();
    ASSERT_TRUE(m_ribbon.EnterKeyTipMode(nullptr));
    m_frame.SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(-1, m_ribbon.GetKeyTipLevel());
    EXPECT_EQ(m_view.m_hWnd, ::GetFocus()) << "the focus is not taken back";
}

// A press outside an open popup closes it; it goes on to the view unless
// the popup keeps it from views, and always goes on to a window that is no
// view.
TEST_F(RibbonFrameRoutingTest, APressOutsideAPopupGoesOnUnlessThePopupKeepsItFromAView)
{
    struct Case {
        const char* what;
        bool keeping;
        bool onView;
        BOOL taken;
    } cases[] = {
        {"base popup, view", false, true, FALSE},
        {"keeping popup, view", true, true, TRUE},
        {"keeping popup, ribbon", true, false, FALSE},
    };
    for (const Case& c : cases) {
        CZUDPPopupMenu* pPopup = c.keeping ? new CKeepingPopup : new CZUDPPopupMenu;
        HMENU hMenu = ::CreatePopupMenu();
        ::AppendMenuA(hMenu, MF_STRING, 0x8501, "Item");
        ASSERT_TRUE(pPopup->CreatePopup(&m_frame, 400, 80, hMenu, FALSE, TRUE)) << c.what;
        const HWND hPopup = pPopup->m_hWnd;
        m_popups.push_back(hPopup);
        ASSERT_EQ(pPopup, g_activePopupMenu) << c.what;
        CWnd& target = c.onView ? static_cast<CWnd&>(m_view) : static_cast<CWnd&>(m_ribbon);
        MSG msg = {target.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5), 0, {0, 0}};
        EXPECT_EQ(c.taken, m_frame.PreTranslateMessage(&msg)) << c.what;
        EXPECT_FALSE(::IsWindow(hPopup)) << c.what << ": closed";
        ::DestroyMenu(hMenu);
        g_activePopupMenu = nullptr;
    }
}

// The frame's new size shows or hides the ribbon: below 300 x 250 it
// hides, each change posts one re-layout, and no change posts none.
TEST_F(RibbonFrameRoutingTest, TheFramesSizeHidesAndShowsTheRibbon)
{
    struct Step {
        int cx, cy;
        bool hidden;
        int posts;
    } steps[] = {{299, 600, true, 1}, {300, 249, true, 0}, {300, 250, false, 1}, {640, 480, false, 0}};
    for (const Step& s : steps) {
        m_frame.SetWindowPos(nullptr, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(s.hidden, (m_ribbon.m_dwHideFlags & CZUDPRibbonBar::kHideAll) != 0) << s.cx << " x " << s.cy;
        EXPECT_EQ(s.posts, TakePostedRecalcs(m_ribbon.m_hWnd)) << s.cx << " x " << s.cy;
    }
    // A minimized frame keeps the ribbon as it is.
    m_frame.ShowWindow(SW_MINIMIZE);
    EXPECT_EQ(0u, m_ribbon.m_dwHideFlags & CZUDPRibbonBar::kHideAll);
    EXPECT_EQ(0, TakePostedRecalcs(m_ribbon.m_hWnd));
}

// The MDI frame routes the same messages to its ribbon: Alt toggles the
// focus, Ctrl+F1 minimizes, the frame's size hides the bar, the
// application's deactivation resets the pressed element and the frame's
// leaves key-tip mode.
TEST(RibbonMDIFrameRouting, TheMDIFrameRoutesKeysSizeAndDeactivationToItsRibbon)
{
    trovtest::InitFrameworkForTests();
    CZUDPMDIFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "mdi", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 680, 520)));
    CZUDPRibbonBar ribbon;
    ASSERT_TRUE(MakeRibbon(frame, ribbon));
    FillRibbon(ribbon);
    ASSERT_EQ(&ribbon, frame.GetRibbonBar());
    int down = 0;
    ScopedSeam<SHORT(int)> keys{g_frameworkSeams.keyState,
                                [&down](int vk) { return vk == down ? SHORT(0x8000) : SHORT(0); }};
    ScopedSeam<SHORT(int)> asyncKeys{g_frameworkSeams.asyncKeyState,
                                     [&down](int vk) { return vk == down ? SHORT(0x8000) : SHORT(0); }};
    auto key = [&frame](UINT message, WPARAM vk) {
        MSG msg = {::GetFocus() != nullptr ? ::GetFocus() : frame.m_hWnd, message, vk, 0, 0, {0, 0}};
        return frame.PreTranslateMessage(&msg);
    };
    frame.SetActiveWindow();
    frame.SetFocus();
    const HWND hBefore = ::GetFocus();
    ASSERT_NE(ribbon.m_hWnd, hBefore);

    EXPECT_TRUE(key(WM_SYSKEYDOWN, VK_MENU));
    EXPECT_TRUE(key(WM_SYSKEYUP, VK_MENU));
    EXPECT_EQ(ribbon.m_hWnd, ::GetFocus()) << "the first Alt gives the ribbon the focus";
    EXPECT_TRUE(key(WM_SYSKEYDOWN, VK_MENU));
    EXPECT_TRUE(key(WM_SYSKEYUP, VK_MENU));
    EXPECT_NE(ribbon.m_hWnd, ::GetFocus()) << "the second gives it back";

    down = VK_CONTROL;
    EXPECT_TRUE(key(WM_KEYDOWN, VK_F1));
    EXPECT_EQ(DWORD(CZUDPRibbonBar::kHideElements), ribbon.m_dwHideFlags);
    EXPECT_TRUE(key(WM_KEYDOWN, VK_F1));
    EXPECT_EQ(0u, ribbon.m_dwHideFlags);
    down = 0;

    TakePostedRecalcs(ribbon.m_hWnd);
    frame.SetWindowPos(nullptr, 0, 0, 299, 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(DWORD(CZUDPRibbonBar::kHideAll), ribbon.m_dwHideFlags);
    EXPECT_EQ(1, TakePostedRecalcs(ribbon.m_hWnd));
    frame.SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(0u, ribbon.m_dwHideFlags);
    EXPECT_EQ(1, TakePostedRecalcs(ribbon.m_hWnd));

    CZUDPBaseRibbonElement* pPressed = ribbon.FindByID(kFirstCommand + 1);
    ASSERT_NE(nullptr, pPressed);
    pPressed->m_bIsPressed = pPressed->m_bIsHighlighted = TRUE;
    ribbon.SetPressedElement(pPressed);
    frame.SendMessage(WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_EQ(nullptr, ribbon.GetPressedElement());
    EXPECT_FALSE(pPressed->IsPressed() || pPressed->IsHighlighted());

    ASSERT_TRUE(ribbon.EnterKeyTipMode(nullptr));
    frame.SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(-1, ribbon.GetKeyTipLevel());
    frame.DestroyWindow();
}

namespace {

// Counts how often the frame has it refresh its placement.
class CPlacementCountingRibbon : public CZUDPRibbonBar {
public:
    void RefreshPlacement() override
    {
        ++refreshes;
        CZUDPRibbonBar::RefreshPlacement();
    }
    int refreshes = 0;
};

// A frame that counts the recalculations of its border.
template <class TFrame>
class CCalcSizeCountingFrame : public TFrame {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NCCALCSIZE)
            ++calcSizes;
        return TFrame::WindowProc(message, wParam, lParam);
    }
    int calcSizes = 0;
};

// After the frame's load the ribbon refreshes its placement, unless a
// ribbon status bar has the frame recompute its border instead; a change
// of desktop composition refreshes a visible ribbon that draws the
// caption, and no other.
template <class TFrame>
void CheckRibbonPlacementRefreshes(TFrame& frame)
{
    CPlacementCountingRibbon ribbon;
    ASSERT_TRUE(MakeRibbon(frame, ribbon));
    ASSERT_EQ(&ribbon, frame.GetRibbonBar());

    struct Case {
        const char* what;
        BOOL drawsCaption;
        bool shown;
        int extra;  // refreshes beyond those of the frame's own layout
    } cases[] = {
        {"plain ribbon", FALSE, true, 0},
        {"caption-drawing ribbon", TRUE, true, 1},
        {"hidden caption-drawing ribbon", TRUE, false, 0},
    };
    // The frame's relayout after the change may refresh every docked bar:
    // a plain ribbon gives the baseline.
    ribbon.m_bReplaceFrameCaption = FALSE;
    ribbon.refreshes = 0;
    frame.SendMessage(WM_DWMCOMPOSITIONCHANGED);
    const int nBaseline = ribbon.refreshes;
    for (const Case& c : cases) {
        ribbon.m_bReplaceFrameCaption = c.drawsCaption;
        ribbon.ShowWindow(c.shown ? SW_SHOWNA : SW_HIDE);
        ribbon.refreshes = 0;
        frame.SendMessage(WM_DWMCOMPOSITIONCHANGED);
        EXPECT_EQ(nBaseline + c.extra, ribbon.refreshes) << c.what;
    }
    ribbon.m_bReplaceFrameCaption = FALSE;
    ribbon.ShowWindow(SW_SHOWNA);

    ribbon.refreshes = 0;
    frame.GetFrameImpl().OnAfterLoadFrame();
    EXPECT_EQ(1, ribbon.refreshes) << "after the load";
    ribbon.refreshes = 0;

    CZUDPRibbonStatusBar status;
    ASSERT_TRUE(status.CreateEx(0, AfxRegisterWndClass(0), "ribbon status", WS_CHILD | WS_VISIBLE,
                                CRect(0, 380, 500, 400), &frame, 0xE802));
    frame.RegisterBar(&status);
    frame.calcSizes = 0;
    ribbon.refreshes = 0;
    frame.GetFrameImpl().OnAfterLoadFrame();
    EXPECT_EQ(0, ribbon.refreshes) << "the status bar's frame change instead";
    EXPECT_GE(frame.calcSizes, 1) << "a ribbon status bar has the frame recompute its border";
    status.DestroyWindow();
    ribbon.DestroyWindow();
}

} // namespace

TEST(RibbonFramePlacement, LoadAndCompositionChangesRefreshTheRibbon)
{
    trovtest::InitFrameworkForTests();
    {
        CCalcSizeCountingFrame<CZUDPFrameWnd> frame;
        ASSERT_TRUE(frame.Create(nullptr, "sdi", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 400)));
        CheckRibbonPlacementRefreshes(frame);
        frame.DestroyWindow();
    }
    {
        CCalcSizeCountingFrame<CZUDPMDIFrameWnd> frame;
        ASSERT_TRUE(frame.Create(nullptr, "mdi", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 400)));
        CheckRibbonPlacementRefreshes(frame);
        frame.DestroyWindow();
    }
}
