// The docking helpers every frame and pane shares: making a frame lay
// itself out again, whether a pane may share a floating frame, giving a
// list of bars another parent, a window's small icon, fitting a rectangle
// to the work area and the dock manager that serves a window.  On real
// windows.
#include "framework/ScopedValue.h"
#include "framework/win/FrameworkSeams.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPGlobalUtils.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"
#include "ui/foundation/ZUDPFoundationSeams.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class CUtilsPane : public CZUDPDockingControlBar {};

// A library frame that records the sizes it is given.
class CSizeRecordingFrame : public CZUDPFrameWnd {
public:
    std::vector<CSize> sizes;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_WINDOWPOSCHANGED) {
            const auto* pPos = reinterpret_cast<const WINDOWPOS*>(lParam);
            if (!(pPos->flags & SWP_NOSIZE))
                sizes.emplace_back(pPos->cx, pPos->cy);
        }
        return CZUDPFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// A frame with docking on every side and panes made by id.
struct UtilsSite {
    CSizeRecordingFrame frame;
    std::vector<std::unique_ptr<CUtilsPane>> panes;

    explicit UtilsSite(DWORD dwVisible = WS_VISIBLE)
    {
        EXPECT_TRUE(frame.CreateEx(0, nullptr, "utils", WS_POPUP | dwVisible, CRect(0, 0, 640, 480), nullptr, 0));
        Dock().EnableDocking(CBRS_ALIGN_ANY);
        frame.RecalcLayout();
    }
    ~UtilsSite()
    {
        for (auto& pane : panes)
            if (::IsWindow(pane->GetSafeHwnd()))
                pane->DestroyWindow();
        frame.DestroyWindow();
    }
    CZUDPDockManager& Dock() { return *frame.GetDockManager(); }
    CUtilsPane* Pane(UINT nID, DWORD dwMore = 0)
    {
        panes.push_back(std::make_unique<CUtilsPane>());
        CUtilsPane* pPane = panes.back().get();
        EXPECT_TRUE(pPane->CreateBar("Pane", &frame, CRect(0, 0, 150, 200), TRUE, nID,
                                     WS_CHILD | WS_VISIBLE | CBRS_LEFT | dwMore, 0x20, 0x0F));
        pPane->SetDockableSides(CBRS_ALIGN_ANY);
        return pPane;
    }
};

class DockingHelpersTest : public ::testing::Test {
protected:
    ScopedSeam<BOOL(HWND)> lockSeam{g_dockingSeams.lockWindowUpdate, [](HWND) { return TRUE; }};
    ScopedValue<BOOL> keepMinSize{g_keepPaneMinSize};
};

} // namespace

// The frame is grown by a pixel each way and put back, and stays shown,
// only when forced or when panes keep their minimum size, and a hidden
// frame only when asked.
TEST_F(DockingHelpersTest, ForceFrameRelayoutGrowsTheFrameByAPixelAndBack)
{
    struct Case {
        const char* what;
        bool visible;
        BOOL keepMinSize, force, evenIfHidden;
        bool relaidOut;
    } const cases[] = {
        {"neither forced nor keeping minimum sizes", true, FALSE, FALSE, FALSE, false},
        {"forced", true, FALSE, TRUE, FALSE, true},
        {"panes keep their minimum sizes", true, TRUE, FALSE, FALSE, true},
        {"hidden, forced", false, FALSE, TRUE, FALSE, false},
        {"hidden, forced, even if hidden", false, FALSE, TRUE, TRUE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UtilsSite site(c.visible ? WS_VISIBLE : 0);
        g_keepPaneMinSize = c.keepMinSize;
        site.frame.sizes.clear();
        g_globalUtils.ForceFrameRelayout(&site.Dock(), c.force, c.evenIfHidden);
        if (c.relaidOut)
            EXPECT_EQ((std::vector<CSize>{CSize(641, 481), CSize(640, 480)}), site.frame.sizes);
        else
            EXPECT_TRUE(site.frame.sizes.empty());
        CRect rect;
        site.frame.GetWindowRect(&rect);
        EXPECT_EQ(CRect(0, 0, 640, 480), rect);
        EXPECT_EQ(c.visible, (site.frame.GetStyle() & WS_VISIBLE) != 0) << "redrawing was left off";
    }
    g_globalUtils.ForceFrameRelayout(nullptr, TRUE, TRUE);   // no dock manager: nothing
}

// A pane (or the floating frame that hosts it) may share a floating frame
// when its style lets it float with others, or when it is a tab inside a
// group frame; anything else may not.
TEST_F(DockingHelpersTest, CanShareFloatingFrameFollowsTheStyleAndTheGroup)
{
    UtilsSite site;
    CUtilsPane* pMulti = site.Pane(301, CBRS_FLOAT_MULTI);
    CUtilsPane* pAlone = site.Pane(302);
    EXPECT_TRUE(g_globalUtils.CanShareFloatingFrame(pMulti));
    EXPECT_FALSE(g_globalUtils.CanShareFloatingFrame(pAlone));
    EXPECT_FALSE(g_globalUtils.CanShareFloatingFrame(&site.frame)) << "no bar";
    EXPECT_FALSE(g_globalUtils.CanShareFloatingFrame(nullptr));

    // Floating frames answer for the bar they host.
    pAlone->SetFloatingFrameClass(RUNTIME_CLASS(CZUDPMiniFrameWnd));
    ASSERT_TRUE(pAlone->FloatBar(CRect(300, 100, 450, 300), ZUDP_DM_MENU, TRUE));
    ASSERT_TRUE(pMulti->FloatBar(CRect(100, 100, 250, 300), ZUDP_DM_MENU, TRUE));
    CZUDPMiniFrameWnd* pGroup = pMulti->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, pGroup));
    EXPECT_TRUE(g_globalUtils.CanShareFloatingFrame(pGroup));
    EXPECT_FALSE(g_globalUtils.CanShareFloatingFrame(pAlone->GetParentMiniFrame(TRUE)));

    // A pane of a style of its own that became a tab in the group may.
    CUtilsPane* pTab = site.Pane(303);
    ASSERT_FALSE(g_globalUtils.CanShareFloatingFrame(pTab));
    ASSERT_TRUE(pTab->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
    ASSERT_EQ(pTab, pTab->DockIntoTabs(pMulti, ZUDP_DOCK_BY_DRAG_END, TRUE));
    ASSERT_TRUE(pTab->IsTabbed());
    ASSERT_NE(nullptr, DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, pTab->GetParentMiniFrame(TRUE)));
    EXPECT_TRUE(g_globalUtils.CanShareFloatingFrame(pTab));
}

// Bars given another parent wait just outside its client area, at minus
// their size, shown, until the next layout; sliders only change parent;
// with the visible-only flag hidden bars stay where they are.
TEST_F(DockingHelpersTest, ReparentBarsPutsBarsJustOutsideTheNewParent)
{
    for (const BOOL bVisibleOnly : {FALSE, TRUE}) {
        SCOPED_TRACE(bVisibleOnly ? "visible only" : "every bar");
        UtilsSite site;
        CUtilsPane* pShown = site.Pane(311);
        CUtilsPane* pHidden = site.Pane(312);
        ASSERT_TRUE(pShown->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
        CZUDPSlider* pSlider = pShown->GetDefaultSlider();
        ASSERT_NE(nullptr, pSlider);
        pHidden->ShowWindow(SW_HIDE);
        CRect rectShown, rectHidden, rectSlider;
        pShown->GetWindowRect(&rectShown);
        pHidden->GetWindowRect(&rectHidden);
        pSlider->GetWindowRect(&rectSlider);
        site.frame.ScreenToClient(&rectSlider);
        const bool bSliderVisible = (pSlider->GetStyle() & WS_VISIBLE) != 0;

        CZUDPFrameWnd other;
        ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_POPUP | WS_VISIBLE, CRect(200, 150, 700, 550), nullptr, 0));
        CObList bars;
        bars.AddTail(pShown);
        bars.AddTail(pHidden);
        bars.AddTail(pSlider);
        g_globalUtils.ReparentBars(bars, &other, bVisibleOnly);

        auto clientRect = [&](CWnd* pWnd) {
            CRect rect;
            pWnd->GetWindowRect(&rect);
            ::MapWindowPoints(nullptr, ::GetParent(pWnd->GetSafeHwnd()), reinterpret_cast<POINT*>(&rect), 2);
            return rect;
        };
        EXPECT_EQ(other.GetSafeHwnd(), ::GetParent(pShown->GetSafeHwnd()));
        EXPECT_EQ(CRect(CPoint(-rectShown.Width(), -rectShown.Height()), rectShown.Size()), clientRect(pShown));
        EXPECT_TRUE(pShown->GetStyle() & WS_VISIBLE);
        if (bVisibleOnly) {
            EXPECT_EQ(site.frame.GetSafeHwnd(), ::GetParent(pHidden->GetSafeHwnd()));
            EXPECT_FALSE(pHidden->GetStyle() & WS_VISIBLE);
        } else {
            EXPECT_EQ(other.GetSafeHwnd(), ::GetParent(pHidden->GetSafeHwnd()));
            EXPECT_EQ(CRect(CPoint(-rectHidden.Width(), -rectHidden.Height()), rectHidden.Size()), clientRect(pHidden));
            EXPECT_TRUE(pHidden->GetStyle() & WS_VISIBLE) << "a bar is shown again at its new parent";
        }
        EXPECT_EQ(other.GetSafeHwnd(), ::GetParent(pSlider->GetSafeHwnd()));
        EXPECT_EQ(rectSlider, clientRect(pSlider)) << "a slider was moved";
        EXPECT_EQ(bSliderVisible, (pSlider->GetStyle() & WS_VISIBLE) != 0) << "a slider was shown or hidden";

        // Back home before the windows go.
        for (CWnd* pWnd : {static_cast<CWnd*>(pShown), static_cast<CWnd*>(pHidden), static_cast<CWnd*>(pSlider)})
            pWnd->SetParent(&site.frame);
        other.DestroyWindow();
    }
    CObList none;
    g_globalUtils.ReparentBars(none, nullptr, FALSE);   // no parent: nothing
}

// The small icon of a window: its own small icon, else its big icon made
// small (a new icon), else its class icon.
TEST(GlobalUtilsTest, SmallWindowIcon)
{
    HICON hClassIcon = ::LoadIcon(nullptr, IDI_INFORMATION);
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr, hClassIcon), "", WS_POPUP,
                             CRect(0, 0, 10, 10), nullptr, 0));
    BOOL bNew = TRUE;
    // The class's small icon (the system makes one from the class icon),
    // else the class icon.
    HICON hClassSmall = (HICON)::GetClassLongPtrA(wnd.m_hWnd, GCLP_HICONSM);
    EXPECT_EQ(hClassSmall != nullptr ? hClassSmall : hClassIcon, g_globalUtils.GetSmallWindowIcon(&wnd, bNew));
    EXPECT_FALSE(bNew);

    HICON hBig = ::LoadIcon(nullptr, IDI_WARNING);
    wnd.SetIcon(hBig, TRUE);
    HICON hMade = g_globalUtils.GetSmallWindowIcon(&wnd, bNew);
    ASSERT_NE(nullptr, hMade);
    EXPECT_TRUE(bNew);
    ICONINFO info = {};
    ASSERT_TRUE(::GetIconInfo(hMade, &info));
    BITMAP bm = {};
    ::GetObject(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(bm), &bm);
    EXPECT_EQ(16, bm.bmWidth);
    if (info.hbmColor != nullptr)
        ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    ::DestroyIcon(hMade);

    HICON hSmall = ::LoadIcon(nullptr, IDI_ERROR);
    wnd.SetIcon(hSmall, FALSE);
    EXPECT_EQ(hSmall, g_globalUtils.GetSmallWindowIcon(&wnd, bNew));
    EXPECT_FALSE(bNew);
    wnd.DestroyWindow();

    EXPECT_EQ(nullptr, g_globalUtils.GetSmallWindowIcon(nullptr, bNew));
}

// Rectangles off the work area come back until the margin shows.
TEST(GlobalUtilsTest, FitRectToWorkArea)
{
    ScopedSeam<BOOL(POINT, RECT*)> workArea(g_foundationSeams.monitorWorkArea, [](POINT, RECT* pRect) {
        *pRect = CRect(0, 0, 800, 600);
        return TRUE;
    });
    struct Row {
        CRect rect;
        CRect fitted;
    } rows[] = {
        {CRect(100, 100, 200, 150), CRect(100, 100, 200, 150)},
        {CRect(-300, 100, -200, 150), CRect(-84, 100, 16, 150)},
        {CRect(900, 100, 1000, 150), CRect(784, 100, 884, 150)},
        {CRect(100, -90, 200, -40), CRect(100, -34, 200, 16)},
        {CRect(100, 700, 200, 750), CRect(100, 584, 200, 634)},
    };
    for (const Row& row : rows) {
        CRect rect = row.rect;
        g_globalUtils.FitRectToWorkArea(rect, CSize(16, 16));
        EXPECT_EQ(row.fitted, rect);
    }
}

// The dock manager that serves a window: its library frame's, a floating
// frame's (its own, or its owner frame's), none for other windows.
TEST(GlobalUtilsTest, DockManagerOfWindow)
{
    CZUDPFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(50, 50, 450, 350)));
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 10, 10), &frame, 1));
    EXPECT_EQ(frame.GetDockManager(), g_globalUtils.DockManagerOfWindow(&frame));
    EXPECT_EQ(frame.GetDockManager(), g_globalUtils.DockManagerOfWindow(&child));
    CZUDPMiniFrameWnd floating;
    ASSERT_TRUE(floating.CreateFrame(nullptr, WS_POPUP, CRect(0, 0, 100, 50), &frame));
    EXPECT_EQ(frame.GetDockManager(), g_globalUtils.DockManagerOfWindow(&floating)) << "its owner's";
    CZUDPDockManager other;
    floating.m_pDockManager = &other;
    EXPECT_EQ(&other, g_globalUtils.DockManagerOfWindow(&floating));
    CFrameWnd plain;
    ASSERT_TRUE(plain.Create(nullptr, "plain", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100)));
    EXPECT_EQ(nullptr, g_globalUtils.DockManagerOfWindow(&plain));
    EXPECT_EQ(nullptr, g_globalUtils.DockManagerOfWindow(nullptr));
    plain.DestroyWindow();
    floating.DestroyWindow();
    frame.DestroyWindow();
}
