// The library as an application uses it: an MDI frame with a menu bar,
// toolbars, a calendar bar, docking panes (tabbed and auto-hidden), MDI
// tabs and a planner child, driven by the mouse input a person's action
// produces (hit tests first, then the messages the system sends for the
// answered code, routed through the capture).  What it protects: bars
// and panes come back after the frame was made very small, a toolbar
// moves by its gripper, a floating toolbar docks at an edge where panes
// auto-hide, a pane floated by its caption follows the mouse, a saved
// layout comes back exactly, a tab floated by command leaves its tabbed
// pane, and long use does not pile up windows.
#include "framework/Seam.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ui/DamagedState.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "tests/common/ui/RectText.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/docking/ZUDPAutoHideBars.h"
#include "ui/docking/ZUDPBaseTabWnd.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockBarRow.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPMainClientAreaWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"
#include "ui/docking/ZUDPSmartDockingManager.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/planner/ZUDPCalendarBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using trovtest::ApplicationFrame;
using trovtest::RectText;
using trovtest::UserInput;

CRect AppWindowRect(HWND hWnd)
{
    CRect rect;
    ::GetWindowRect(hWnd, &rect);
    return rect;
}

// Every dock bar of the frame (auto-hide strips' dock bars too).
std::vector<CZUDPDockBar*> AppDockBars(CZUDPDockManager& dock)
{
    std::vector<CZUDPDockBar*> out;
    for (POSITION pos = dock.GetBarList().GetHeadPosition(); pos != nullptr;)
        if (auto* pDockBar = DYNAMIC_DOWNCAST(CZUDPDockBar, dock.GetBarList().GetNext(pos)))
            out.push_back(pDockBar);
    return out;
}

int AppVisibleRowsThickness(CZUDPDockBar* pDockBar)
{
    int n = 0;
    for (POSITION pos = pDockBar->GetRows().GetHeadPosition(); pos != nullptr;) {
        auto* pRow = static_cast<CZUDPDockBarRow*>(pDockBar->GetRows().GetNext(pos));
        if (pRow->IsVisible())
            n += pRow->GetHeight();
    }
    return n;
}

int AppSliderWindows(HWND hFrame)
{
    int n = 0;
    for (HWND h = ::GetWindow(hFrame, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        n += DYNAMIC_DOWNCAST(CZUDPSlider, CWnd::FromHandlePermanent(h)) != nullptr;
    return n;
}

class ApplicationFrameTest : public trovtest::RegistryTestKey {
protected:
    void SetUp() override
    {
        trovtest::RegistryTestKey::SetUp();
        app.reset(new ApplicationFrame(CompanyKey()));
        ASSERT_TRUE(app->Make(CRect(0, 0, 800, 600)));
    }
    void TearDown() override
    {
        app.reset();
        trovtest::RegistryTestKey::TearDown();
    }
    void Resize(int cx, int cy)
    {
        app->Frame().SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        trovtest::PumpPending();
    }
    // A point in the middle of the frame's client area (over the MDI area).
    CPoint MiddleOfFrame()
    {
        CRect rect = AppWindowRect(app->Frame().m_hWnd);
        return rect.CenterPoint();
    }

    std::unique_ptr<ApplicationFrame> app;
    ScopedSeam<BOOL(HWND)> lockSeam{g_dockingSeams.lockWindowUpdate, [](HWND) { return TRUE; }};
    ScopedSeam<void(const RECT*, SIZE, const RECT*, SIZE)> dragSeam{g_dockingSeams.drawDragRect,
                                                                    [](const RECT*, SIZE, const RECT*, SIZE) {}};
};

// ---------------------------------------------------------------------------
// A very small frame and back

// Made 100 x 80 and then 800 x 600, the frame gets its bars back: every
// dock bar is as thick as its visible rows, the menu bar and toolbars show
// with their height, and every docked pane has at least its minimum size.
TEST_F(ApplicationFrameTest, BarsAndPanesComeBackAfterAVerySmallFrame)
{
    std::map<HWND, CSize> before;
    for (CZUDPToolBar* pBar : app->ToolBars())
        before[pBar->m_hWnd] = AppWindowRect(pBar->m_hWnd).Size();
    before[app->MenuBar().m_hWnd] = AppWindowRect(app->MenuBar().m_hWnd).Size();
    for (CSize size : {CSize(100, 80), CSize(140, 100), CSize(800, 600)})
        Resize(size.cx, size.cy);

    for (CZUDPDockBar* pDockBar : AppDockBars(app->Dock())) {
        if (pDockBar->IsKindOf(RUNTIME_CLASS(CZUDPAutoHideDockBar)) || !pDockBar->IsWindowVisible())
            continue;
        const CRect rect = AppWindowRect(pDockBar->m_hWnd);
        EXPECT_EQ(AppVisibleRowsThickness(pDockBar), pDockBar->IsHorizontal() ? rect.Height() : rect.Width())
            << "dock bar " << pDockBar->GetDockBarID() << " at " << RectText(rect);
    }
    for (const auto& entry : before) {
        const CSize now = AppWindowRect(entry.first).Size();
        char name[64] = {};
        ::GetWindowTextA(entry.first, name, sizeof(name));
        // One line again (the menu bar wraps at the small size).
        EXPECT_EQ(entry.second.cy, now.cy) << "height of " << name;
        EXPECT_TRUE(::IsWindowVisible(entry.first));
    }
    for (CZUDPDockingControlBar* pPane : {&app->Machines(), &app->Properties(), &app->Output()}) {
        CString title;
        pPane->GetWindowText(title);
        CSize sizeMin;
        pPane->GetMinSize(sizeMin);
        const CRect rect = AppWindowRect(pPane->m_hWnd);
        EXPECT_GE(rect.Width(), std::max<int>(sizeMin.cx, 20)) << title.GetString() << " " << RectText(rect);
        EXPECT_GE(rect.Height(), std::max<int>(sizeMin.cy, 20)) << title.GetString() << " " << RectText(rect);
    }
}

// A menu bar that wraps to more lines while the frame grows makes its row
// thicker, and the rows after it move down: at every width on the way
// down and on the way back up, the toolbar row starts at the menu bar's
// bottom, and the next row at the toolbar row's bottom.
TEST_F(ApplicationFrameTest, ARowThatWrapsThickerMovesTheRowsAfterIt)
{
    // A menu with more titles: one line at 800, two at 328, more below.
    HMENU hMenu = ::CreateMenu();
    for (const char* title : {"&File", "&Edit", "&View", "&Machines", "&Tools", "&Window", "&Help"}) {
        HMENU hPopup = ::CreatePopupMenu();
        ::AppendMenuA(hPopup, MF_STRING, 0xE100, "&New");
        ::AppendMenuA(hMenu, MF_POPUP, UINT_PTR(hPopup), title);
    }
    app->MenuBar().CreateFromMenu(hMenu, FALSE, TRUE);
    ::DestroyMenu(hMenu);
    app->Frame().RecalcLayout();
    trovtest::PumpPending();
    struct Step {
        const char* way;
        CSize size;
    } steps[] = {{"down", CSize(328, 237)}, {"down", CSize(232, 237)}, {"down", CSize(100, 80)},
                 {"up", CSize(232, 237)},   {"up", CSize(328, 237)},   {"up", CSize(420, 300)},
                 {"up", CSize(800, 600)}};
    for (const Step& step : steps) {
        Resize(step.size.cx, step.size.cy);
        SCOPED_TRACE(std::string(step.way) + " at " + std::to_string(step.size.cx) + " x " +
                     std::to_string(step.size.cy));
        const CRect rectMenu = AppWindowRect(app->MenuBar().m_hWnd);
        const CRect rectStandard = AppWindowRect(app->Standard().m_hWnd);
        const CRect rectView = AppWindowRect(app->View().m_hWnd);
        EXPECT_EQ(rectMenu.bottom, rectStandard.top)
            << "Standard " << RectText(rectStandard) << ", menu bar " << RectText(rectMenu);
        EXPECT_GE(rectView.top, rectStandard.bottom)
            << "View " << RectText(rectView) << ", Standard " << RectText(rectStandard);
    }
}

namespace {

// What a window repainted (the update regions its WM_PAINT messages found)
// while the watch lasts, and what is still to be repainted.
class RepaintWatch {
public:
    explicit RepaintWatch(const std::vector<HWND>& windows)
    {
        for (HWND h : windows)
            m_painted[h] = ::CreateRectRgn(0, 0, 0, 0);
        s_pActive = this;
        m_hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, &RepaintWatch::Hook, nullptr, ::GetCurrentThreadId());
    }
    ~RepaintWatch()
    {
        if (m_hHook != nullptr)
            ::UnhookWindowsHookEx(m_hHook);
        s_pActive = nullptr;
        for (auto& entry : m_painted)
            ::DeleteObject(entry.second);
    }
    RepaintWatch(const RepaintWatch&) = delete;
    RepaintWatch& operator=(const RepaintWatch&) = delete;
    // The part of the window's client area neither repainted nor waiting
    // to be; its bounding box.
    CRect LeftStale(HWND h) const
    {
        CRect rectClient;
        ::GetClientRect(h, &rectClient);
        HRGN hLeft = ::CreateRectRgnIndirect(&rectClient);
        HRGN hUpdate = ::CreateRectRgn(0, 0, 0, 0);
        ::GetUpdateRgn(h, hUpdate, FALSE);
        ::CombineRgn(hLeft, hLeft, hUpdate, RGN_DIFF);
        auto it = m_painted.find(h);
        if (it != m_painted.end())
            ::CombineRgn(hLeft, hLeft, it->second, RGN_DIFF);
        CRect rect;
        if (::GetRgnBox(hLeft, &rect) == NULLREGION)
            rect.SetRectEmpty();
        ::DeleteObject(hLeft);
        ::DeleteObject(hUpdate);
        return rect;
    }

private:
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        auto* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (nCode == HC_ACTION && s_pActive != nullptr && pMsg->message == WM_PAINT) {
            auto it = s_pActive->m_painted.find(pMsg->hwnd);
            if (it != s_pActive->m_painted.end()) {
                HRGN hUpdate = ::CreateRectRgn(0, 0, 0, 0);
                ::GetUpdateRgn(pMsg->hwnd, hUpdate, FALSE);
                ::CombineRgn(it->second, it->second, hUpdate, RGN_OR);
                ::DeleteObject(hUpdate);
            }
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    static RepaintWatch* s_pActive;
    std::map<HWND, HRGN> m_painted;
    HHOOK m_hHook = nullptr;
};
RepaintWatch* RepaintWatch::s_pActive = nullptr;

} // namespace

// On the way back from a very small frame, every bar that the layout
// moved or resized (the menu bar and toolbars grow back along their rows,
// the dock bars and panes take their places again) is repainted whole:
// once the layout ran, each part of its client area was repainted or waits
// to be.
TEST_F(ApplicationFrameTest, BarsTheLayoutMovesBackFromASmallFrameAreRepaintedWhole)
{
    auto paintAll = [this] {
        trovtest::PumpPending();
        app->Frame().RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        trovtest::PumpPending();
    };
    std::vector<HWND> bars = {app->MenuBar().m_hWnd, app->Calendar().m_hWnd};
    for (CZUDPToolBar* pBar : app->ToolBars())
        bars.push_back(pBar->m_hWnd);
    for (CZUDPDockingControlBar* pPane : app->Panes())
        bars.push_back(pPane->m_hWnd);
    for (CZUDPDockBar* pDockBar : AppDockBars(app->Dock()))
        bars.push_back(pDockBar->m_hWnd);
    paintAll();
    for (CSize size : {CSize(100, 80), CSize(232, 200)}) {
        Resize(size.cx, size.cy);
        paintAll();
    }
    std::map<HWND, CRect> small;
    for (HWND h : bars)
        small[h] = AppWindowRect(h);
    RepaintWatch watch(bars);
    app->Frame().SetWindowPos(nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    // The layout and what it posts run; no painting yet.
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE))
        ::DispatchMessageA(&msg);
    int nChanged = 0;
    for (HWND h : bars) {
        if (!::IsWindowVisible(h) || AppWindowRect(h) == small[h])
            continue;
        ++nChanged;
        char name[64] = {};
        ::GetWindowTextA(h, name, sizeof(name));
        const CRect rectStale = watch.LeftStale(h);
        EXPECT_TRUE(rectStale.IsRectEmpty()) << "\"" << name << "\" at " << RectText(AppWindowRect(h)) << " (was "
                                             << RectText(small[h]) << ") keeps " << RectText(rectStale)
                                             << " of its client area as it was";
    }
    EXPECT_GT(nChanged, 5);
}

// The auto-hide strips lie where their dock bar's layout puts them
// whatever sizes the frame had before: on the way down to a very small
// frame and back up, each strip is at each size where it was at that size
// before, and back at the first size where it started.  (A strip squeezed
// at a small size used to keep the place it was squeezed to.)  One pane
// is auto-hidden by the program, one by the user's click on its pin.
TEST_F(ApplicationFrameTest, AutoHideStripsKeepTheirPlaceAfterAVerySmallFrame)
{
    CZUDPDockingControlBar& output = app->Output();
    CZUDPCaptionButton* pPin = output.FindCaptionButton(ZUDP_PANE_HIT_PIN);
    ASSERT_NE(nullptr, pPin);
    ASSERT_FALSE(pPin->m_bHidden);
    const CPoint ptPin = AppWindowRect(output.m_hWnd).TopLeft() + pPin->GetRect().CenterPoint();
    {
        UserInput input;
        input.MoveTo(ptPin);
        input.Press(ptPin);
        input.Release(ptPin);
    }
    ASSERT_TRUE(trovtest::PumpUntil([&] { return output.IsAutoHideMode() && !output.IsWindowVisible(); }))
        << "the pin sends the pane away";

    CZUDPDockingControlBar* autoHidden[] = {&app->Tasks(), &output};
    auto strips = [&] {
        std::string text;
        for (CZUDPDockingControlBar* pPane : autoHidden) {
            CZUDPAutoHideToolBar* pStrip = pPane->GetAutoHideStrip();
            CRect rect;
            if (pStrip != nullptr) {
                rect = AppWindowRect(pStrip->m_hWnd);
                app->Frame().ScreenToClient(&rect);
            }
            CString title;
            pPane->GetWindowText(title);
            text += std::string(title.GetString()) + " " + (pStrip != nullptr ? RectText(rect) : "none") + "; ";
        }
        return text;
    };
    const std::string before = strips();
    // Twenty sizes: down past 136 x 99 to 100 x 80 and back up.
    const CSize down[] = {{700, 520}, {600, 450}, {500, 380}, {400, 300}, {300, 230},
                          {220, 170}, {180, 130}, {160, 115}, {136, 99},  {100, 80}};
    std::map<std::pair<int, int>, std::string> atSize;
    for (CSize size : down) {
        Resize(size.cx, size.cy);
        atSize[std::make_pair(size.cx, size.cy)] = strips();
    }
    for (int i = int(std::size(down)) - 2; i >= 0; --i) {
        const CSize size = down[i];
        Resize(size.cx, size.cy);
        EXPECT_EQ(atSize[std::make_pair(size.cx, size.cy)], strips()) << "back up at " << size.cx << " x " << size.cy;
    }
    Resize(800, 600);
    EXPECT_EQ(before, strips()) << "back at 800 x 600";
}

namespace {

// The docked panes' layout: every default slider not in auto-hide mode
// and every pane of its tree (a tabbed pane and each of its tabs), each
// with its rectangle in the frame's client area and whether it shows.
std::map<std::string, std::string> AppDockedPaneLayout(CZUDPMDIFrameWnd& frame)
{
    std::map<std::string, std::string> layout;
    auto note = [&](CWnd* pWnd, const std::string& what) {
        CRect rect = AppWindowRect(pWnd->m_hWnd);
        frame.ScreenToClient(&rect);
        layout[what] = RectText(rect) + (pWnd->IsWindowVisible() ? " shown" : " hidden");
    };
    auto title = [](CWnd* pWnd) {
        CString text;
        pWnd->GetWindowText(text);
        return std::string(text.GetString());
    };
    for (HWND h = ::GetWindow(frame.m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        auto* pSlider = DYNAMIC_DOWNCAST(CZUDPSlider, CWnd::FromHandlePermanent(h));
        if (pSlider == nullptr || !pSlider->IsDefault() || pSlider->IsAutoHideMode() ||
            pSlider->GetManager() == nullptr)
            continue;
        std::string group;
        const CObList& panes = pSlider->GetManager()->GetPanes();
        for (POSITION pos = panes.GetHeadPosition(); pos != nullptr;) {
            auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, panes.GetNext(pos));
            if (pPane == nullptr)
                continue;
            std::string name = title(pPane);
            if (auto* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pPane)) {
                name = "tabbed pane of";
                for (int i = 0; i < pTabbed->GetTabCount(); ++i)
                    if (CWnd* pTab = pTabbed->GetTabPane(i)) {
                        name += " " + title(pTab);
                        note(pTab, title(pTab));
                    }
            }
            note(pPane, name);
            group += " " + name;
        }
        note(pSlider, "slider of" + group);
    }
    return layout;
}

std::string AppLayoutText(const std::map<std::string, std::string>& layout)
{
    std::string text;
    for (const auto& entry : layout)
        text += "\n  " + entry.first + " " + entry.second;
    return text;
}

} // namespace

// The docked panes' layout at a size of the frame does not depend on the
// sizes the frame had before: dragged by its corner (or by one edge) down
// to its smallest size and back, the frame shows every docked pane and
// its slider at each size where they were at that size on the way down,
// and back at the start where they started, not squeezed to their
// captions.  The gallery's trip (one step down, one back) is one of the
// drags.
TEST_F(ApplicationFrameTest, DockedPanesTakeTheirSizesBackAfterAVerySmallFrame)
{
    // The smallest size the system lets a drag give the frame.
    MINMAXINFO mmi = {};
    mmi.ptMinTrackSize = CPoint(::GetSystemMetrics(SM_CXMINTRACK), ::GetSystemMetrics(SM_CYMINTRACK));
    mmi.ptMaxTrackSize = CPoint(::GetSystemMetrics(SM_CXMAXTRACK), ::GetSystemMetrics(SM_CYMAXTRACK));
    app->Frame().SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    const CSize sizeStart = AppWindowRect(app->Frame().m_hWnd).Size();
    const auto start = AppDockedPaneLayout(app->Frame());
    // Tasks, pinned away, keeps its group's slider, hidden, to come back to.
    ASSERT_EQ(9u, start.size()) << "Machines, Output, the tabbed pane with its two tabs, three sliders and the "
                                   "hidden slider of Tasks' group:"
                                << AppLayoutText(start);

    struct Drag {
        const char* how;
        UINT nEdge;
        CSize sizeSmallest;
        int nSteps;
    } drags[] = {
        {"the gallery's trip", WMSZ_BOTTOMRIGHT, CSize(140, 100), 1},
        {"by the corner", WMSZ_BOTTOMRIGHT, CSize(100, 80), 8},
        {"by the right edge", WMSZ_RIGHT, CSize(100, sizeStart.cy), 8},
        {"by the bottom edge", WMSZ_BOTTOM, CSize(sizeStart.cx, 80), 8},
        // Dragged by its top-left corner the frame moves as it shrinks:
        // its panes' places on the screen change at every step.
        {"by the top-left corner", WMSZ_TOPLEFT, CSize(100, 80), 8},
    };
    for (const Drag& drag : drags) {
        SCOPED_TRACE(drag.how);
        // The sizes the drag gives the frame: from the start to the
        // smallest size in even steps (held at the smallest the system
        // allows), and back the same way.
        auto sizeAtStep = [&](int i) {
            return CSize(sizeStart.cx + (drag.sizeSmallest.cx - sizeStart.cx) * i / drag.nSteps,
                         sizeStart.cy + (drag.sizeSmallest.cy - sizeStart.cy) * i / drag.nSteps);
        };
        std::vector<CSize> sizes;
        for (int i = 1; i <= drag.nSteps; ++i)
            sizes.push_back(sizeAtStep(i));
        for (int i = drag.nSteps - 1; i >= 0; --i)
            sizes.push_back(sizeAtStep(i));
        // The system's sizing loop: each move of the mouse is offered to
        // the frame (WM_SIZING) and the frame then takes the rectangle;
        // the end of the drag is told to it.
        app->Frame().SendMessage(WM_ENTERSIZEMOVE);
        std::map<std::pair<LONG, LONG>, std::map<std::string, std::string>> onTheWayDown;
        bool bSqueezed = false;
        for (size_t i = 0; i < sizes.size(); ++i) {
            // The edges the mouse holds move; the others stay.
            const CRect rectFrame = AppWindowRect(app->Frame().m_hWnd);
            const CSize size(std::max(sizes[i].cx, mmi.ptMinTrackSize.x), std::max(sizes[i].cy, mmi.ptMinTrackSize.y));
            CRect rect(rectFrame.TopLeft(), size);
            if (drag.nEdge == WMSZ_TOPLEFT)
                rect = CRect(rectFrame.BottomRight() - size, rectFrame.BottomRight());
            app->Frame().SendMessage(WM_SIZING, drag.nEdge, reinterpret_cast<LPARAM>(static_cast<RECT*>(&rect)));
            app->Frame().SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                      SWP_NOZORDER | SWP_NOACTIVATE);
            trovtest::PumpPending();
            const CSize sizeNow = AppWindowRect(app->Frame().m_hWnd).Size();
            const auto layout = AppDockedPaneLayout(app->Frame());
            bSqueezed = bSqueezed || layout != start;
            const auto key = std::make_pair(sizeNow.cx, sizeNow.cy);
            if (i < size_t(drag.nSteps)) {
                onTheWayDown.emplace(key, layout);
            } else if (onTheWayDown.count(key) != 0) {
                EXPECT_EQ(AppLayoutText(onTheWayDown[key]), AppLayoutText(layout))
                    << "back up at " << sizeNow.cx << " x " << sizeNow.cy;
            }
        }
        app->Frame().SendMessage(WM_EXITSIZEMOVE);
        trovtest::PumpPending();
        EXPECT_TRUE(bSqueezed) << "the smallest frame leaves the panes less room";
        EXPECT_EQ(AppLayoutText(start), AppLayoutText(AppDockedPaneLayout(app->Frame())))
            << "back at " << sizeStart.cx << " x " << sizeStart.cy;
    }
}

// ---------------------------------------------------------------------------
// The gripper

// The gripper lies outside the toolbar's client area.  A press there is a
// press on the bar (not "nowhere", and not the caption, for which the
// system would run its own move loop on a child window), and dragging by
// it takes the bar off its dock bar.
TEST_F(ApplicationFrameTest, AToolbarIsDraggedByItsGripper)
{
    CZUDPToolBar& bar = app->View();
    const CRect rectBar = AppWindowRect(bar.m_hWnd);
    CRect rectClient;
    bar.GetClientRect(&rectClient);
    bar.ClientToScreen(&rectClient);
    ASSERT_GT(rectClient.left, rectBar.left) << "the gripper is outside the client area";
    const CPoint ptGripper((rectBar.left + rectClient.left) / 2, rectBar.CenterPoint().y);

    UserInput input;
    HWND hHit = nullptr;
    const LRESULT nHit = input.HitTest(ptGripper, &hHit);
    EXPECT_EQ(bar.m_hWnd, hHit);
    EXPECT_EQ(HTCLIENT, nHit);

    input.Drag(ptGripper, MiddleOfFrame(), 10);
    EXPECT_EQ(bar.m_hWnd, input.PressedWindow());
    EXPECT_NE(nullptr, bar.GetParentMiniFrame(TRUE)) << "dragged out into the middle, the bar floats";
    EXPECT_EQ(nullptr, ::GetCapture());
}

// ---------------------------------------------------------------------------
// Docking a floating toolbar at an edge where panes auto-hide

TEST_F(ApplicationFrameTest, AFloatingToolbarDocksAtAnAutoHideEdge)
{
    CZUDPToolBar& bar = app->Edit();
    ASSERT_TRUE(bar.FloatBar(CRect(300, 250, 420, 280), ZUDP_DM_MENU, TRUE));
    ASSERT_NE(nullptr, bar.GetParentMiniFrame(TRUE));
    trovtest::PumpPending();
    // Near the frame's left client edge (where the left auto-hide strip
    // and the empty left dock bar lie) and near the bottom edge.
    CRect rectClient;
    app->Frame().GetClientRect(&rectClient);
    app->Frame().ClientToScreen(&rectClient);
    struct Case {
        const char* where;
        CPoint pt;
        UINT id;
    } cases[] = {
        {"left", CPoint(rectClient.left + 2, rectClient.CenterPoint().y), AFX_IDW_DOCKBAR_LEFT},
        {"bottom", CPoint(rectClient.CenterPoint().x, rectClient.bottom - 2), AFX_IDW_DOCKBAR_BOTTOM},
    };
    UserInput input;
    CZUDPMiniFrameWnd* pFrame = bar.GetParentMiniFrame(TRUE);
    const CRect rectFrame = AppWindowRect(pFrame->m_hWnd);
    for (const Case& c : cases) {
        // The floating frame is carried to the edge under the cursor, as
        // its move does.
        pFrame->SetWindowPos(nullptr, c.pt.x - rectFrame.Width() / 2, c.pt.y - rectFrame.Height() / 2, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        input.MoveTo(c.pt);
        CZUDPDockBar* pDockBar = nullptr;
        EXPECT_TRUE(bar.HitTestDockSite(10, pDockBar)) << c.where;
        ASSERT_NE(nullptr, pDockBar) << c.where;
        EXPECT_FALSE(pDockBar->IsKindOf(RUNTIME_CLASS(CZUDPAutoHideDockBar))) << c.where;
        EXPECT_EQ(c.id, pDockBar->GetDockBarID()) << c.where;
    }
}

// ---------------------------------------------------------------------------
// Floating a pane by its caption

// Pressed on its caption and dragged, a docked pane floats and its
// floating frame follows the moves the system routes through the capture.
TEST_F(ApplicationFrameTest, APaneFloatedByItsCaptionFollowsTheMouse)
{
    CZUDPDockingControlBar& pane = app->Machines();
    // On a display the windows shown and hidden while the frame was made
    // have left focus events queued; they are handled first, so that the
    // frame is the foreground window when the press comes.
    trovtest::PumpPending();
    ::SetForegroundWindow(app->Frame().m_hWnd);
    trovtest::PumpPending();
    ASSERT_EQ(app->Frame().m_hWnd, ::GetActiveWindow());
    pane.SetFocus();
    ASSERT_EQ(pane.m_hWnd, ::GetFocus());
    // At every step the focus is in the active window: a focus left in an
    // inactive window is what the system answers by taking the activation
    // (and with it the capture) away from the frame.
    auto focusInActiveWindow = [](const char* step) {
        const HWND hFocus = ::GetFocus();
        const HWND hActive = ::GetActiveWindow();
        EXPECT_NE(nullptr, hActive) << step;
        EXPECT_TRUE(hFocus == nullptr || ::GetAncestor(hFocus, GA_ROOT) == hActive)
            << step << ": focus in " << ::GetAncestor(hFocus, GA_ROOT) << ", active " << hActive;
    };
    const CRect rectPane = AppWindowRect(pane.m_hWnd);
    const CPoint ptCaption(rectPane.left + 40, rectPane.top + pane.GetCaptionHeight() / 2 + 1);
    UserInput input;
    input.Press(ptCaption);
    ASSERT_EQ(pane.m_hWnd, input.PressedWindow());
    focusInActiveWindow("pressed");
    CPoint pt = ptCaption;
    for (int i = 0; i < 6; ++i) {
        pt.Offset(30, 20);
        input.MoveTo(pt);
        focusInActiveWindow("moved");
        trovtest::PumpPending();
    }
    CZUDPMiniFrameWnd* pFrame = pane.GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, pFrame) << "the pane floats, released at " << pt.x << "," << pt.y << " docked at "
                               << pane.GetDockedSide() << " " << RectText(AppWindowRect(pane.m_hWnd));
    const HWND hFrame = pFrame->m_hWnd;
    EXPECT_EQ(hFrame, ::GetCapture()) << "the floating frame holds the capture for its move";
    const CRect rectFloat = AppWindowRect(hFrame);
    for (int i = 0; i < 4; ++i) {
        pt.Offset(25, 10);
        input.MoveTo(pt);
        focusInActiveWindow("moved floating");
        EXPECT_EQ(hFrame, ::GetCapture());
        trovtest::PumpPending();
    }
    const CRect rectMoved = AppWindowRect(hFrame);
    EXPECT_EQ(CSize(100, 40), rectMoved.TopLeft() - rectFloat.TopLeft())
        << "from " << RectText(rectFloat) << " to " << RectText(rectMoved);
    input.Release(pt);
    trovtest::PumpPending();
    EXPECT_EQ(nullptr, ::GetCapture());
}

// A pane floated by its caption and let go is dragged again by the caption
// of its floating frame: the frame follows, the docking guides show, and a
// release on the centre guide over a docked pane makes it a tab of that
// pane.  (The press activates the floating frame; on a display the
// activation changes are answered by focus events that must not end the
// move.)
TEST_F(ApplicationFrameTest, AFloatedPaneIsDraggedAgainByItsFloatingFrameCaption)
{
    CZUDPDockingControlBar& pane = app->Machines();
    CZUDPDockingControlBar& target = app->Output();
    trovtest::PumpPending();
    ::SetForegroundWindow(app->Frame().m_hWnd);
    trovtest::PumpPending();
    ASSERT_EQ(app->Frame().m_hWnd, ::GetActiveWindow());
    const CRect rectPane = AppWindowRect(pane.m_hWnd);
    CPoint pt(rectPane.left + 40, rectPane.top + pane.GetCaptionHeight() / 2 + 1);
    UserInput input;
    input.Press(pt);
    for (int i = 0; i < 8; ++i) {
        pt.Offset(30, 15);
        input.MoveTo(pt);
        trovtest::PumpPending();
    }
    input.Release(pt);
    trovtest::PumpPending();
    CZUDPMiniFrameWnd* pFrame = pane.GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, pFrame) << "the pane floats, released at " << pt.x << "," << pt.y << " docked at "
                               << pane.GetDockedSide() << " " << RectText(AppWindowRect(pane.m_hWnd));
    const HWND hFrame = pFrame->m_hWnd;
    ASSERT_EQ(nullptr, ::GetCapture());
    // Let the display answer whatever the first drag changed.
    trovtest::PumpUntil([] { return false; }, 200);

    // The floating frame's caption, pressed and moved.
    CRect rectCaption;
    pFrame->GetCaptionRect(rectCaption);
    const CRect rectFloat = AppWindowRect(hFrame);
    pt = rectFloat.TopLeft() + rectCaption.CenterPoint() - CSize(20, 0);
    input.Press(pt);
    ASSERT_EQ(hFrame, input.PressedWindow());
    EXPECT_EQ(app->Frame().m_hWnd, ::GetActiveWindow()) << "the caption's press leaves the activation alone";
    trovtest::PumpUntil([] { return false; }, 200);
    EXPECT_EQ(hFrame, ::GetCapture()) << "the press starts the frame's move";
    for (int i = 0; i < 4; ++i) {
        pt.Offset(-10, 10);
        input.MoveTo(pt);
        trovtest::PumpUntil([] { return false; }, 50);
    }
    EXPECT_EQ(hFrame, ::GetCapture()) << "the move goes on";
    EXPECT_EQ(CSize(-40, 40), AppWindowRect(hFrame).TopLeft() - rectFloat.TopLeft()) << "the frame follows";
    EXPECT_NE(nullptr, ::GetActiveWindow()) << "a window of the program stays active";

    // Over the docked pane, the guides stand on it; the centre guide.
    input.MoveTo(AppWindowRect(target.m_hWnd).CenterPoint());
    trovtest::PumpUntil([] { return false; }, 50);
    CZUDPSmartDockingManager* pGuides = app->Dock().GetSmartDockingManager();
    ASSERT_NE(nullptr, pGuides);
    EXPECT_TRUE(pGuides->IsShown()) << "the guides show";
    ASSERT_TRUE(pGuides->IsCentralGroupVisible());
    auto* pCentre = static_cast<CZUDPSDCentralGroupMarker*>(pGuides->GetMarker(kGuideCentre));
    ASSERT_NE(nullptr, pCentre);
    const CSize sizeCentre = pCentre->GetSize();
    const CPoint ptCentre = pGuides->GetCentralGroup()->GetScreenPos() + pCentre->GetOffset() +
                            CPoint(sizeCentre.cx / 2, sizeCentre.cy / 2);
    input.MoveTo(ptCentre);
    trovtest::PumpUntil([] { return false; }, 50);
    EXPECT_EQ(kGuideCentre, pGuides->m_nMarker);
    input.Release(ptCentre);
    trovtest::PumpPending();
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(nullptr, pane.GetParentMiniFrame(TRUE));
    ASSERT_NE(nullptr, pane.GetParentTabbedBar()) << "dropped on the centre guide, the pane is a tab";
    EXPECT_EQ(target.GetParentTabbedBar(), pane.GetParentTabbedBar());
}

// ---------------------------------------------------------------------------
// Saved layouts

struct AppBarPlace {
    BOOL visible = FALSE;
    DWORD side = 0;
    BOOL floating = FALSE;
    CRect rect;
    bool operator==(const AppBarPlace& o) const
    {
        return visible == o.visible && side == o.side && floating == o.floating && rect == o.rect;
    }
};

std::string AppPlaceText(const AppBarPlace& p)
{
    return std::string(p.visible ? "visible" : "hidden") + " side " + std::to_string(p.side) +
           (p.floating ? " floating " : " docked ") + RectText(p.rect);
}

std::map<std::string, AppBarPlace> AppPlaces(ApplicationFrame& app)
{
    std::map<std::string, AppBarPlace> out;
    std::vector<CZUDPBaseControlBar*> bars = {&app.MenuBar()};
    for (CZUDPToolBar* pBar : app.ToolBars())
        bars.push_back(pBar);
    for (CZUDPDockingControlBar* pPane : app.Panes())
        bars.push_back(pPane);
    for (CZUDPBaseControlBar* pBar : bars) {
        CString title;
        pBar->GetWindowText(title);
        AppBarPlace place;
        place.visible = pBar->IsBarVisible();
        place.floating = pBar->GetParentMiniFrame(TRUE) != nullptr;
        place.side = place.floating ? 0 : pBar->GetDockedSide();
        place.rect = AppWindowRect(pBar->m_hWnd);
        out[title.GetString()] = place;
    }
    return out;
}

// Saved, destroyed, made again and loaded, the frame's bars and panes are
// where they were: visibility, side, floating state and rectangle.  The
// frame has a tabbed pane that is the root of its side (on the right; a
// tabbed pane the load makes has no recent side of its own) and a row of
// two toolbars; the second case also has a toolbar alone in its row away
// from the row's start.
TEST_F(ApplicationFrameTest, ASavedLayoutComesBackExactly)
{
    using Row = ApplicationFrame::ToolbarRow;
    struct Case {
        const char* what;
        Row row;
        bool bMoveView;
        bool bFloatEdit;
    } cases[] = {
        {"as made", Row::kInserted, false, false},
        {"a toolbar away from its row's start", Row::kInserted, true, false},
        {"a row docked at a recorded rectangle", Row::kAtRecordedRectangle, false, false},
        {"a row docked at a recorded rectangle, its second toolbar floated", Row::kAtRecordedRectangle, false, true},
        {"a row inserted, its second toolbar floated", Row::kInserted, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(app->Make(CRect(0, 0, 800, 600), c.row));
        ASSERT_EQ(AppWindowRect(app->Standard().m_hWnd).top, AppWindowRect(app->Edit().m_hWnd).top)
            << "two toolbars share a row";
        ASSERT_LT(AppWindowRect(app->Standard().m_hWnd).left, AppWindowRect(app->Edit().m_hWnd).left);
        if (c.bFloatEdit) {
            ASSERT_TRUE(app->Edit().FloatBar(CRect(300, 250, 420, 280), ZUDP_DM_MENU, TRUE));
            ASSERT_NE(nullptr, app->Edit().GetParentMiniFrame(TRUE));
        }
        if (c.bMoveView) {
            CZUDPToolBar& view = app->View();
            const CRect rectView = AppWindowRect(view.m_hWnd);
            CRect rectClient;
            view.GetClientRect(&rectClient);
            view.ClientToScreen(&rectClient);
            // Dragged along its row by the gripper.
            const CPoint ptGripper((rectView.left + rectClient.left) / 2, rectView.CenterPoint().y);
            UserInput input;
            input.Drag(ptGripper, ptGripper + CSize(150, 0), 10);
            trovtest::PumpPending();
            ASSERT_EQ(nullptr, view.GetParentMiniFrame(TRUE));
            ASSERT_EQ(rectView.top, AppWindowRect(view.m_hWnd).top);
            ASSERT_GE(AppWindowRect(view.m_hWnd).left, rectView.left + 100) << "the toolbar is away from the start";
        }
        trovtest::PumpPending();
        const std::map<std::string, AppBarPlace> before = AppPlaces(*app);
        ASSERT_TRUE(app->Properties().GetParentTabbedBar() != nullptr) << "the right side's root is a tabbed pane";
        ASSERT_TRUE(app->SaveState());
        app->Destroy();
        ASSERT_TRUE(app->Make(CRect(0, 0, 800, 600), c.row));
        ASSERT_TRUE(app->LoadState());
        const std::map<std::string, AppBarPlace> after = AppPlaces(*app);
        for (const auto& entry : before) {
            auto it = after.find(entry.first);
            ASSERT_NE(after.end(), it) << entry.first;
            EXPECT_EQ(entry.second, it->second) << entry.first << ": was " << AppPlaceText(entry.second) << ", now "
                                                << AppPlaceText(it->second);
        }
    }
}

namespace {

// The registry key (below HKEY_CURRENT_USER) holding a value of that name,
// searched below a key; empty when none does.
std::string AppFindValueKey(const std::string& key, const char* value)
{
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return std::string();
    std::string found;
    if (::RegQueryValueExA(hKey, value, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
        found = key;
    char name[256];
    for (DWORD i = 0; found.empty(); ++i) {
        DWORD cch = sizeof(name);
        if (::RegEnumKeyExA(hKey, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        found = AppFindValueKey(key + "\\" + name, value);
    }
    ::RegCloseKey(hKey);
    return found;
}

} // namespace

// A docking layout the frame refuses (damaged anywhere: a large number
// over each 32-bit value in turn) leaves the frame as it was: every pane
// where it was, with the rectangle it keeps of its docked place.
TEST_F(ApplicationFrameTest, ARefusedDockLayoutLeavesThePanesWhereTheyWere)
{
    ASSERT_TRUE(app->SaveState());
    ASSERT_TRUE(app->LoadState());
    const std::string key = AppFindValueKey("Software\\" + std::string(CompanyKey()), "DockingCBAndSliders");
    ASSERT_FALSE(key.empty());
    const std::string profile = key.substr(0, key.rfind("ZUDPDockManager-"));
    const UINT nIndex = UINT(std::atoi(key.c_str() + key.rfind('-') + 1));
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_ALL_ACCESS, &hKey));
    DWORD cb = 0;
    ::RegQueryValueExA(hKey, "DockingCBAndSliders", nullptr, nullptr, nullptr, &cb);
    std::vector<BYTE> good(cb);
    ::RegQueryValueExA(hKey, "DockingCBAndSliders", nullptr, nullptr, good.data(), &cb);
    auto places = [this] {
        std::vector<std::string> out;
        for (CZUDPDockingControlBar* pPane : app->Panes()) {
            CString title;
            pPane->GetWindowText(title);
            out.push_back(std::string(title) + " " + RectText(AppWindowRect(pPane->m_hWnd)) + " recent " +
                          RectText(pPane->GetRecentDockedRect()) + " in tree " +
                          RectText(pPane->GetRecentDockInfo().m_recentDockedInfo.m_rectDockedRect));
        }
        return out;
    };
    int nRefused = 0;
    for (size_t offset = 0; offset + 4 <= good.size(); offset += 4) {
        SCOPED_TRACE("0x80000000 at byte " + std::to_string(offset) + " of " + std::to_string(good.size()));
        const std::vector<std::string> before = places();
        const std::vector<BYTE> bytes = trovtest::WithInt32At(good, offset, int32_t(0x80000000u));
        ::RegSetValueExA(hKey, "DockingCBAndSliders", 0, REG_BINARY, bytes.data(), DWORD(bytes.size()));
        // A value read whole (the number landed where any number may
        // stand) is not applied: the frame stays as it is for the next.
        if (app->Dock().LoadState(profile.c_str(), nIndex))
            continue;
        ++nRefused;
        app->Dock().ApplyLoadedState();
        app->Frame().RecalcLayout();
        trovtest::PumpPending();
        EXPECT_EQ(before, places());
    }
    ::RegCloseKey(hKey);
    EXPECT_GT(nRefused, 10);
}

// ---------------------------------------------------------------------------
// Floating a tab by command

// A tab floated by FloatBar leaves its tabbed pane first: its floating
// frame shows the pane, and the tabbed pane keeps only its live tabs,
// however often it is done.
TEST_F(ApplicationFrameTest, FloatingATabByCommandTakesItOutOfItsTabbedPane)
{
    CZUDPDockingControlBar& events = app->Events();
    CZUDPBaseTabbedBar* pTabbed = app->Properties().GetParentTabbedBar();
    ASSERT_NE(nullptr, pTabbed);
    ASSERT_EQ(pTabbed, events.GetParentTabbedBar());
    const HWND hTabbed = pTabbed->m_hWnd;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(events.FloatBar(CRect(300, 200, 520, 400), ZUDP_DM_MENU, TRUE));
        trovtest::PumpPending();
        CZUDPMiniFrameWnd* pFrame = events.GetParentMiniFrame(TRUE);
        ASSERT_NE(nullptr, pFrame);
        EXPECT_EQ(pFrame->m_hWnd, ::GetParent(events.m_hWnd)) << "the pane itself is in the floating frame";
        EXPECT_EQ(nullptr, events.GetParentTabbedBar());
        EXPECT_TRUE(events.IsWindowVisible());
        ASSERT_TRUE(::IsWindow(hTabbed));
        EXPECT_EQ(1, pTabbed->GetTabWnd()->GetTabCount()) << "no dead tab stays behind";
        EXPECT_EQ(app->Properties().m_hWnd, pTabbed->GetTabWnd()->GetTabWindow(0)->GetSafeHwnd());
        // Back into the tabbed pane.
        ASSERT_EQ(&events, events.DockIntoTabs(&app->Properties(), ZUDP_DOCK_BY_TARGET, FALSE));
        trovtest::PumpPending();
        ASSERT_EQ(pTabbed, events.GetParentTabbedBar());
        EXPECT_EQ(2, pTabbed->GetTabWnd()->GetTabCount());
    }
}

// ---------------------------------------------------------------------------
// Repainting after auto-hide

// When the last auto-hidden pane of a side docks again, the bars that
// move into the freed strip are repainted there.
TEST_F(ApplicationFrameTest, BarsMovedIntoAFreedAutoHideStripAreRepainted)
{
    app->Frame().UpdateWindow();
    app->Frame().RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    trovtest::PumpPending();
    const CRect rectMachines = AppWindowRect(app->Machines().m_hWnd);
    ASSERT_EQ(nullptr, app->Tasks().SetAutoHideMode(FALSE, CBRS_ALIGN_LEFT, nullptr, FALSE));
    // The layout after the change runs; no painting yet.
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE))
        ::DispatchMessageA(&msg);
    app->Frame().RecalcLayout();
    const CRect rectNow = AppWindowRect(app->Machines().m_hWnd);
    ASSERT_NE(rectMachines, rectNow) << "the pane moved into the freed strip";
    CRect rectUpdate;
    ASSERT_TRUE(::GetUpdateRect(app->Machines().m_hWnd, &rectUpdate, FALSE)) << "the moved pane repaints";
    CRect rectClient;
    app->Machines().GetClientRect(&rectClient);
    EXPECT_EQ(rectClient, rectUpdate);
}

// ---------------------------------------------------------------------------
// What piles up

// A split and join of MDI tab groups leaves no group window behind once
// the messages are handled.
TEST_F(ApplicationFrameTest, ClosedTabGroupsAreDestroyed)
{
    CZUDPMainClientAreaWnd& area = app->Frame().GetClientArea();
    const int nWindowsBefore = trovtest::CountProcessObjects().windows;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto* pSource = static_cast<CZUDPTabWnd*>(area.GetTabGroups().GetHead());
        CRect rect = AppWindowRect(pSource->m_hWnd);
        rect.left += rect.Width() / 2;
        CZUDPTabWnd* pNew = area.CreateNewTabGroup(pSource, rect, TRUE);
        ASSERT_NE(nullptr, pNew);
        ASSERT_TRUE(area.MoveTabToGroup(pSource, pNew, 0));
        ASSERT_EQ(2, area.GetTabGroups().GetCount());
        const HWND hNew = pNew->m_hWnd;
        ASSERT_TRUE(area.MoveTabToGroup(pNew, pSource, 0));
        ASSERT_EQ(1, area.GetTabGroups().GetCount());
        trovtest::PumpPending();
        EXPECT_FALSE(::IsWindow(hNew));
        EXPECT_EQ(0, area.GetRetiredGroups().GetCount());
    }
    EXPECT_EQ(nWindowsBefore, trovtest::CountProcessObjects().windows);
}

// A pane floated and docked again (at its side, not its recent place)
// leaves no hidden slider behind.
TEST_F(ApplicationFrameTest, FloatingAndDockingAPaneLeavesNoSliderBehind)
{
    CZUDPDockingControlBar& pane = app->Output();
    const int nSliders = AppSliderWindows(app->Frame().m_hWnd);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(pane.FloatBar(CRect(300, 200, 600, 340), ZUDP_DM_MENU, TRUE));
        trovtest::PumpPending();
        ASSERT_NE(nullptr, pane.GetParentMiniFrame(TRUE));
        ASSERT_TRUE(pane.DockToFrameSide(round % 2 == 0 ? CBRS_ALIGN_TOP : CBRS_ALIGN_BOTTOM, nullptr, FALSE));
        trovtest::PumpPending();
        EXPECT_EQ(nSliders, AppSliderWindows(app->Frame().m_hWnd));
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Accessibility, seen from another process

namespace {

std::string AppLinesText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

} // namespace

// A screen reader in another process that walks a bar's children finds
// them: the count of elements the bar serves, each as a simple element
// (ids 1 to n, not the bar's own object again) named by its text.
TEST_F(ApplicationFrameTest, AScreenReaderFindsTheChildrenOfABar)
{
    // The accessible objects travel to the other process through COM.
    const bool bOle = SUCCEEDED(::OleInitialize(nullptr));
    const BOOL bSwitch = g_uiEnvironment.m_accessibility;
    g_uiEnvironment.m_accessibility = TRUE;
    struct Case {
        const char* what;
        CZUDPToolBar* pBar;
    } cases[] = {{"menu bar", &app->MenuBar()}, {"standard toolbar", &app->Standard()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> expected;
        const int n = c.pBar->GetCount();
        expected.push_back("count=" + std::to_string(n));
        expected.push_back("obtained=" + std::to_string(n) + " hr=00000000");
        for (int i = 0; i < n; ++i) {
            CZUDPToolbarButton* pButton = c.pBar->GetButtonAt(i);
            CString name = pButton->text;
            name.Remove('&');
            expected.push_back("id=" + std::to_string(i + 1) + " name=" + name.GetString());
        }
        ASSERT_GT(n, 2);
        EXPECT_EQ(AppLinesText(expected), AppLinesText(trovtest::RunAccessibleProbe(c.pBar->m_hWnd)));
    }
    g_uiEnvironment.m_accessibility = bSwitch;
    if (bOle)
        ::OleUninitialize();
}

// ---------------------------------------------------------------------------
// Fifty rounds of use

namespace {

// A key as the keyboard delivers it: to the focus window, through the
// message loop's pre-translation.
void AppPressKey(UINT vk)
{
    HWND hFocus = ::GetFocus();
    if (hFocus == nullptr)
        return;
    ::PostMessageA(hFocus, WM_KEYDOWN, vk, 1);
    ::PostMessageA(hFocus, WM_KEYUP, vk, 0xC0000001);
    trovtest::PumpPending();
}

// One round of what a person does with the frame; with bSaveAndLoad the
// round ends with the workspace saved and loaded again.
void AppOneRound(ApplicationFrame& app, UserInput& input, BOOL bSaveAndLoad)
{
    CZUDPMDIFrameWnd& frame = app.Frame();
    // A toolbar dragged off by its gripper and docked again.
    CZUDPToolBar& view = app.View();
    if (view.GetParentMiniFrame(TRUE) == nullptr) {
        const CRect rectBar = AppWindowRect(view.m_hWnd);
        CRect rectClient;
        view.GetClientRect(&rectClient);
        view.ClientToScreen(&rectClient);
        input.Drag(CPoint((rectBar.left + rectClient.left) / 2, rectBar.CenterPoint().y),
                   AppWindowRect(frame.m_hWnd).CenterPoint(), 10);
    }
    frame.DockBarAtSite(&view, AFX_IDW_DOCKBAR_TOP, nullptr);
    trovtest::PumpPending();
    // A pane floated by its caption and docked again at its side.
    CZUDPDockingControlBar& output = app.Output();
    const CRect rectOutput = AppWindowRect(output.m_hWnd);
    CPoint pt(rectOutput.left + 60, rectOutput.top + output.GetCaptionHeight() / 2 + 1);
    input.Press(pt);
    for (int i = 0; i < 5; ++i) {
        pt.Offset(10, -30);
        input.MoveTo(pt);
        trovtest::PumpPending();
    }
    input.Release(pt);
    trovtest::PumpPending();
    if (output.GetParentMiniFrame(TRUE) != nullptr)
        output.DockToFrameSide(CBRS_ALIGN_BOTTOM, nullptr, FALSE);
    trovtest::PumpPending();
    // A tab floated and tabbed again; the auto-hidden pane docked and
    // pinned away again.
    CZUDPDockingControlBar& events = app.Events();
    if (events.GetParentTabbedBar() != nullptr)
        events.FloatBar(CRect(300, 200, 520, 400), ZUDP_DM_MENU, TRUE);
    trovtest::PumpPending();
    events.DockIntoTabs(&app.Properties(), ZUDP_DOCK_BY_TARGET, FALSE);
    trovtest::PumpPending();
    CZUDPDockingControlBar& tasks = app.Tasks();
    if (tasks.IsAutoHideMode())
        tasks.SetAutoHideMode(FALSE, CBRS_ALIGN_LEFT, nullptr, FALSE);
    trovtest::PumpPending();
    tasks.SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE);
    trovtest::PumpPending();
    // An MDI tab group split off and joined again.
    CZUDPMainClientAreaWnd& area = frame.GetClientArea();
    if (!area.GetTabGroups().IsEmpty()) {
        auto* pSource = static_cast<CZUDPTabWnd*>(area.GetTabGroups().GetHead());
        CRect rect = AppWindowRect(pSource->m_hWnd);
        rect.left += rect.Width() / 2;
        if (CZUDPTabWnd* pNew = area.CreateNewTabGroup(pSource, rect, TRUE)) {
            if (area.MoveTabToGroup(pSource, pNew, 0))
                area.MoveTabToGroup(pNew, pSource, 0);
            else
                area.RemoveTabGroup(pNew);
        }
    }
    trovtest::PumpPending();
    // Every menu of the menu bar opened and closed by keyboard.
    CZUDPMenuBar& menuBar = app.MenuBar();
    menuBar.SetFocus();
    for (int i = 0; i < menuBar.GetCount(); ++i) {
        AppPressKey(VK_DOWN);
        AppPressKey(VK_ESCAPE);
        AppPressKey(VK_RIGHT);
    }
    AppPressKey(VK_ESCAPE);
    frame.SetFocus();
    trovtest::PumpPending();
    if (bSaveAndLoad) {
        app.SaveState();
        app.LoadState();
    }
    app.Idle();
}

struct AppRoundsCase {
    const char* what;
    BOOL bSaveAndLoad;
};

class ApplicationFrameRounds : public ApplicationFrameTest, public ::testing::WithParamInterface<AppRoundsCase> {};

} // namespace

// Fifty rounds of toolbar float and dock, pane float, tab and auto-hide,
// MDI group split and join and every menu by keyboard (and, in the second
// case, a save and a load of the workspace each round), each ended by the
// loop's idle step: the process's windows, its GDI and USER objects and
// its heap blocks end within a few of where they began (a record kept
// per round would add fifty or more blocks).
TEST_P(ApplicationFrameRounds, FiftyRoundsLeaveNothingBehind)
{
    UserInput input;
    AppOneRound(*app, input, GetParam().bSaveAndLoad);   // everything made once
    const trovtest::ProcessObjectCounts before = trovtest::CountProcessObjects();
    const long nBlocksBefore = trovtest::LiveHeapBlocks();
    for (int round = 0; round < 50; ++round)
        AppOneRound(*app, input, GetParam().bSaveAndLoad);
    const long nBlocksAfter = trovtest::LiveHeapBlocks();
    const trovtest::ProcessObjectCounts after = trovtest::CountProcessObjects();
    EXPECT_LE(nBlocksAfter - nBlocksBefore, 10) << nBlocksBefore << " -> " << nBlocksAfter;
    EXPECT_LE(std::abs(after.windows - before.windows), 3) << before.windows << " -> " << after.windows;
    EXPECT_LE(std::abs(int(after.gdi) - int(before.gdi)), 5) << before.gdi << " -> " << after.gdi;
    EXPECT_LE(std::abs(int(after.user) - int(before.user)), 5) << before.user << " -> " << after.user;
    EXPECT_EQ(nullptr, ::GetCapture());
}

INSTANTIATE_TEST_SUITE_P(ApplicationFrameUse, ApplicationFrameRounds,
                         ::testing::Values(AppRoundsCase{"plain", FALSE}, AppRoundsCase{"saveAndLoad", TRUE}),
                         [](const ::testing::TestParamInfo<AppRoundsCase>& info) { return info.param.what; });
