// The desktop application bar against a fake shell that keeps one
// auto-hide bar per edge and records every request: docking, auto-hide,
// dragging, the full-screen z-order, the saved state with damaged values,
// a docked bar that keeps to its edge when the program moves it or the
// system announces a new work area, and the user's own mouse dragging the
// bar by its caption from edge to edge.
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/SystemBroadcastsWin.h"
#include "tests/common/SystemMouseWin.h"
#include "tests/common/ui/RecordingVisualManager.h"
#include "tests/common/ui/RectText.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/docking/NonClientGeometry.h"
#include "ui/docking/ZUDPAppBarWnd.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The shell: answers every request, reserves nothing beyond what it is
// told, and keeps the auto-hide bar of each edge.
struct FakeShell {
    struct Call {
        DWORD message;
        DWORD cbSize;
        HWND hWnd;
        UINT edge;
        CRect rect;
    };
    std::vector<Call> calls;
    std::map<UINT, HWND> autoHideBars;
    // Pixels along the top edge that another bar holds: a rectangle asked
    // for at the top starts below them.
    int topTaken = 0;
    // What the shell answers for its state (ABS_ALWAYSONTOP, ABS_AUTOHIDE).
    UINT_PTR state = 0;

    UINT_PTR Handle(DWORD message, APPBARDATA* p)
    {
        calls.push_back({message, p->cbSize, p->hWnd, p->uEdge, CRect(p->rc)});
        switch (message) {
        case ABM_QUERYPOS:
        case ABM_SETPOS:
            if (p->uEdge == ABE_TOP && p->rc.top < topTaken)
                p->rc.top = topTaken;
            return 1;
        case ABM_GETAUTOHIDEBAR: {
            auto found = autoHideBars.find(p->uEdge);
            return found != autoHideBars.end() ? reinterpret_cast<UINT_PTR>(found->second) : 0;
        }
        case ABM_SETAUTOHIDEBAR: {
            HWND& holder = autoHideBars[p->uEdge];
            if (p->lParam) {
                if (holder != nullptr && holder != p->hWnd)
                    return 0;
                holder = p->hWnd;
            } else if (holder == p->hWnd) {
                holder = nullptr;
            }
            return 1;
        }
        case ABM_GETSTATE:
            return state;
        default:
            return 1;
        }
    }
    std::vector<Call> Of(DWORD message, HWND hWnd) const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.message == message && c.hWnd == hWnd)
                out.push_back(c);
        return out;
    }
};

class CTestAppBar : public CZUDPAppBarWnd {
public:
    using CZUDPAppBarWnd::SlideIn;
    using CZUDPAppBarWnd::SlideOut;
    BOOL Make(CRect rect = CRect(200, 200, 360, 320))
    {
        return CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), "bar", WS_POPUP | WS_VISIBLE, rect.left, rect.top,
                        rect.Width(), rect.Height(), nullptr, nullptr);
    }
    // A mouse message at a screen point.
    void Mouse(UINT message, CPoint ptScreen)
    {
        CPoint pt = ptScreen;
        ScreenToClient(&pt);
        SendMessage(message, 0, MAKELPARAM(pt.x, pt.y));
    }
    CRect Window() const
    {
        CRect rect;
        GetWindowRect(&rect);
        return rect;
    }
    // The screen the bar docks on, when set (a monitor whose size changes).
    CRect m_rectScreen;
    void GetScreenRect(CRect& rect) const override
    {
        if (m_rectScreen.IsRectEmpty())
            CZUDPAppBarWnd::GetScreenRect(rect);
        else
            rect = m_rectScreen;
    }
};

CRect Screen() { return CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)); }

} // namespace

using trovtest::RectText;

class AppBarTest : public trovtest::RegistryTestKey {
protected:
    void SetUp() override
    {
        trovtest::RegistryTestKey::SetUp();
        trovtest::InitFrameworkForTests();
    }

    FakeShell m_shell;
    SHORT m_ctrl = 0;
    ScopedSeam<UINT_PTR(DWORD, APPBARDATA*)> m_shellSeam{
        g_foundationSeams.appBarMessage, [this](DWORD message, APPBARDATA* p) { return m_shell.Handle(message, p); }};
    ScopedSeam<SHORT(int)> m_keys{g_frameworkSeams.keyState,
                                  [this](int nKey) { return nKey == VK_CONTROL ? m_ctrl : SHORT(0); }};
    ScopedSeam<UINT_PTR(HWND, UINT_PTR, UINT, TIMERPROC)> m_timers{
        g_frameworkSeams.setTimer, [](HWND, UINT_PTR id, UINT, TIMERPROC) { return id; }};
};

// Docking registers with the shell in this build's structure size and
// reserves the side's docked size at that edge.
TEST_F(AppBarTest, DockingReservesTheEdge)
{
    CTestAppBar bar;
    ASSERT_TRUE(bar.Make());
    bar.SetNoSlideAnimation(TRUE);
    ASSERT_TRUE(bar.DockTo(CZUDPAppBarWnd::kSideTop));
    const auto news = m_shell.Of(ABM_NEW, bar.m_hWnd);
    ASSERT_EQ(1u, news.size());
    EXPECT_EQ(DWORD(sizeof(APPBARDATA)), news[0].cbSize);
    EXPECT_EQ(48u, sizeof(APPBARDATA)) << "x86-64";
    const auto sets = m_shell.Of(ABM_SETPOS, bar.m_hWnd);
    ASSERT_FALSE(sets.empty());
    const CRect screen = Screen();
    EXPECT_EQ(CRect(screen.left, screen.top, screen.right, screen.top + 60), sets.back().rect);
    EXPECT_EQ(UINT(ABE_TOP), sets.back().edge);
    EXPECT_EQ(sets.back().rect, bar.Window());
    EXPECT_FALSE(bar.IsFloating());

    // A side that may not be docked at is refused.
    bar.SetAllowedFlags(0x37 & ~CZUDPAppBarWnd::kAllowLeftRight);
    EXPECT_FALSE(bar.DockTo(CZUDPAppBarWnd::kSideLeft));
    EXPECT_FALSE(bar.DockTo(5));
    EXPECT_EQ(CZUDPAppBarWnd::kSideTop, bar.GetSide());
    bar.DestroyWindow();
    EXPECT_EQ(1u, m_shell.Of(ABM_REMOVE, bar.m_hWnd).size() + (bar.m_hWnd == nullptr));
}

// An auto-hide bar keeps a 2-pixel strip; a second auto-hide bar at the
// same edge cannot hide there and reserves its full size.
TEST_F(AppBarTest, SecondAutoHideBarAtAnEdgeGetsFullSize)
{
    const CRect screen = Screen();
    CTestAppBar first, second;
    ASSERT_TRUE(first.Make());
    ASSERT_TRUE(second.Make(CRect(400, 300, 500, 400)));
    first.SetNoSlideAnimation(TRUE);
    second.SetNoSlideAnimation(TRUE);
    first.SetAutoHide(TRUE);
    ASSERT_TRUE(first.DockTo(CZUDPAppBarWnd::kSideTop));
    EXPECT_TRUE(first.IsAutoHideRegistered());
    EXPECT_EQ(CRect(screen.left, screen.top, screen.right, screen.top + 2), first.Window());
    EXPECT_EQ(60, first.GetDockedSize(CZUDPAppBarWnd::kSideTop)) << "the strip is not the docked size";

    second.SetAutoHide(TRUE);
    ASSERT_TRUE(second.DockTo(CZUDPAppBarWnd::kSideTop));
    EXPECT_FALSE(second.IsAutoHideRegistered());
    const auto sets = m_shell.Of(ABM_SETPOS, second.m_hWnd);
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(60, sets.back().rect.Height());

    // Leaving auto-hide gives the edge back and the bar its docked size.
    first.SetAutoHide(FALSE);
    EXPECT_FALSE(first.IsAutoHideRegistered());
    EXPECT_EQ(nullptr, m_shell.autoHideBars[ABE_TOP]);
    EXPECT_EQ(60, first.Window().Height());
    first.DestroyWindow();
    second.DestroyWindow();
}

// A slide lasts 200 ms by the clock, in as many steps as the clock gives
// (not a fixed handful), and ends at its target; a clock that does not
// move ends it after a generous number of steps instead of holding the
// bar for ever.
TEST_F(AppBarTest, ASlideStepsUntilTwoHundredMillisecondsHavePassed)
{
    BOOL bFullDrag = FALSE;
    ::SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &bFullDrag, 0);
    ::SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
    const CRect screen = Screen();
    struct Case {
        const char* name;
        DWORD step;
        int minCalls, maxCalls;
    } cases[] = {{"5 ms a step", 5, 41, 42}, {"a clock that stands still", 0, 1000, 5000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DWORD now = 1000;
        int nCalls = 0;
        ScopedSeam<DWORD()> clock(g_frameworkSeams.tickCount, [&] {
            ++nCalls;
            const DWORD t = now;
            now += c.step;
            return t;
        });
        CTestAppBar bar;
        ASSERT_TRUE(bar.Make());
        bar.SetNoSlideAnimation(TRUE);
        bar.SetAutoHide(TRUE);
        ASSERT_TRUE(bar.DockTo(CZUDPAppBarWnd::kSideTop));
        ASSERT_EQ(2, bar.Window().Height()) << "slid in";
        bar.SetNoSlideAnimation(FALSE);
        nCalls = 0;
        bar.SlideOut();
        EXPECT_GE(nCalls, c.minCalls);
        EXPECT_LE(nCalls, c.maxCalls);
        EXPECT_EQ(CRect(screen.left, screen.top, screen.right, screen.top + 60), bar.Window());
        nCalls = 0;
        bar.SlideIn();
        EXPECT_GE(nCalls, c.minCalls);
        EXPECT_EQ(2, bar.Window().Height());
        bar.DestroyWindow();
    }
    ::SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, bFullDrag, nullptr, 0);
}

// A drag near an edge docks there unless Ctrl is held; a release in the
// middle of the screen floats the bar.
TEST_F(AppBarTest, DraggingDocksAtEdgesAndFloatsElsewhere)
{
    const CRect screen = Screen();
    ScopedSeam<BOOL(POINT, RECT*)> work(g_foundationSeams.monitorWorkArea, [&](POINT, RECT* pRect) {
        *pRect = screen;
        return TRUE;
    });
    struct Case {
        const char* what;
        CPoint to;
        SHORT ctrl;
        int side;
    } cases[] = {
        {"near the top", CPoint(screen.CenterPoint().x, 3), 0, CZUDPAppBarWnd::kSideTop},
        {"near the left", CPoint(2, screen.CenterPoint().y), 0, CZUDPAppBarWnd::kSideLeft},
        {"Ctrl held near the top", CPoint(screen.CenterPoint().x, 3), SHORT(0x8000), CZUDPAppBarWnd::kFloating},
        {"mid-screen", screen.CenterPoint(), 0, CZUDPAppBarWnd::kFloating},
    };
    for (const Case& c : cases) {
        CTestAppBar bar;
        ASSERT_TRUE(bar.Make());
        bar.SetNoSlideAnimation(TRUE);
        m_ctrl = c.ctrl;
        const CPoint from = bar.Window().CenterPoint();
        bar.Mouse(WM_LBUTTONDOWN, from);
        bar.Mouse(WM_MOUSEMOVE, c.to);
        bar.Mouse(WM_LBUTTONUP, c.to);
        EXPECT_EQ(c.side, bar.GetSide()) << c.what;
        EXPECT_EQ(c.side != CZUDPAppBarWnd::kFloating, bar.IsRegistered() != FALSE) << c.what;
        if (c.side == CZUDPAppBarWnd::kFloating) {
            EXPECT_TRUE(bar.Window().PtInRect(c.to)) << c.what;
        }
        bar.DestroyWindow();
    }
}

// A full-screen application sends the bar to the bottom; when it closes,
// an always-on-top bar goes back above every window.
TEST_F(AppBarTest, FullScreenApplicationsPushTheBarDown)
{
    CTestAppBar bar;
    ASSERT_TRUE(bar.Make());
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "other", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr,
                               nullptr));
    bar.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    bar.SendMessage(ZUDM_APPBAR_CALLBACK, ABN_FULLSCREENAPP, TRUE);
    // The bar now lies below the other window.
    BOOL bBelow = FALSE;
    for (HWND h = other.m_hWnd; h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        bBelow = bBelow || h == bar.m_hWnd;
    EXPECT_TRUE(bBelow);
    bar.SetAlwaysOnTop(TRUE);
    bar.SendMessage(ZUDM_APPBAR_CALLBACK, ABN_FULLSCREENAPP, FALSE);
    EXPECT_TRUE(bar.GetExStyle() & WS_EX_TOPMOST);
    other.DestroyWindow();
    bar.DestroyWindow();
}

// The state goes to the registry and back; damaged values are fitted or
// left out instead of reserving a whole screen edge.
TEST_F(AppBarTest, SavedStateRoundTripsAndDamagedValuesAreFitted)
{
    const CRect screen = Screen();
    ScopedSeam<BOOL(POINT, RECT*)> work(g_foundationSeams.monitorWorkArea, [&](POINT, RECT* pRect) {
        *pRect = screen;
        return TRUE;
    });
    const CString profile = CString("Software\\") + CompanyKey() + "\\";
    {
        CTestAppBar bar;
        bar.SetAutoHide(TRUE);
        bar.SetFloatRect(CRect(30, 40, 230, 140));
        ASSERT_TRUE(bar.SaveState(profile, 3));
    }
    {
        CTestAppBar bar;
        ASSERT_TRUE(bar.LoadState(profile, 3));
        EXPECT_TRUE(bar.IsAutoHide());
        EXPECT_EQ(CZUDPAppBarWnd::kSideTop, bar.GetSide());
        EXPECT_EQ(CRect(30, 40, 230, 140), bar.GetFloatRect());
        EXPECT_EQ(80, bar.GetDockedSize(CZUDPAppBarWnd::kSideLeft));
    }
    CTestAppBar fresh;
    EXPECT_FALSE(fresh.LoadState(profile, 4)) << "no key";

    // Damage every value.
    {
        CZUDPRegistryHolder holder;
        CZUDPRegistry& reg = holder.Create(FALSE, FALSE);
        ASSERT_TRUE(reg.CreateKey(profile + "ZUDPAppBar-3"));
        reg.Write("Side", 7);
        reg.Write("DimsDock0", 0);
        reg.Write("DimsDock1", 100000);
        reg.Write("DimsDock2", -40);
        reg.Write("RectFloat", CRect(screen.right + 500, -900, screen.right + 700, -800));
    }
    CTestAppBar bar;
    ASSERT_TRUE(bar.LoadState(profile, 3));
    EXPECT_EQ(CZUDPAppBarWnd::kSideTop, bar.GetSide()) << "side 7 is no side";
    EXPECT_EQ(2, bar.GetDockedSize(CZUDPAppBarWnd::kSideLeft));
    EXPECT_EQ(screen.Height() / 2, bar.GetDockedSize(CZUDPAppBarWnd::kSideTop));
    EXPECT_EQ(2, bar.GetDockedSize(CZUDPAppBarWnd::kSideRight));
    CRect inside;
    EXPECT_TRUE(inside.IntersectRect(&bar.GetFloatRect(), &screen) && inside == bar.GetFloatRect())
        << "the floating rectangle is moved onto the screen";
    EXPECT_EQ(CSize(200, 100), bar.GetFloatRect().Size());
}

// The user makes the desktop's bars stay on top (the shell tells the bar of
// its new state), and the program saves the bar's state as it closes.  At
// the next start the bar loads it, once made or before it is made, and
// lies above the other windows, not only says so.
TEST_F(AppBarTest, AlwaysOnTopTheUserChoseComesBackAtTheNextStart)
{
    const CString profile = CString("Software\\") + CompanyKey() + "\\";
    auto onTop = [](const CTestAppBar& bar) { return (bar.GetExStyle() & WS_EX_TOPMOST) != 0; };
    {
        CTestAppBar bar;
        ASSERT_TRUE(bar.Make());
        m_shell.state = ABS_ALWAYSONTOP;
        trovtest::CScriptedApp app;
        const std::vector<std::string> failures = app.RunTable(
            &bar, {
                      {"the shell's new state",
                       [&] { ::PostMessageA(bar.m_hWnd, ZUDM_APPBAR_CALLBACK, ABN_STATECHANGE, 0); }},
                      {"the program closes",
                       [&] {
                           app.Check(onTop(bar), "the shell's state did not put the bar on top");
                           app.Check(bar.SaveState(profile, 5) != FALSE, "the state was not saved");
                       }},
                  });
        EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
        bar.DestroyWindow();
    }
    m_shell.state = 0;
    const struct {
        const char* what;
        bool loadFirst;
    } rows[] = {{"loaded into the bar made", false}, {"loaded before the bar is made", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CTestAppBar bar;
        if (row.loadFirst) {
            EXPECT_TRUE(bar.LoadState(profile, 5));
        }
        ASSERT_TRUE(bar.Make());
        if (!row.loadFirst) {
            EXPECT_TRUE(bar.LoadState(profile, 5));
        }
        trovtest::CScriptedApp app;
        const std::vector<std::string> failures = app.RunTable(
            &bar, {{"the next start", [&] {
                        app.Check(bar.IsAlwaysOnTop() != FALSE, "the state read says not on top");
                        app.Check(onTop(bar), "the bar is not above the other windows");
                    }}});
        EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
        bar.DestroyWindow();
    }
}

// The system announces a new work area to the top-level windows (the
// screen's size changed): a docked bar takes its side again on the screen
// as it is now, and an auto-hidden one its strip there, keeping the size
// it slides out to.
TEST_F(AppBarTest, ANewWorkAreaDocksTheBarAgain)
{
    const CRect screen = Screen();
    const CRect narrow(screen.left, screen.top, screen.left + 640, screen.bottom);
    struct Case {
        const char* what;
        BOOL bAutoHide;
        int nHeight;
    } cases[] = {{"docked at the top", FALSE, 60}, {"auto-hidden at the top", TRUE, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestAppBar bar;
        ASSERT_TRUE(bar.Make());
        bar.SetNoSlideAnimation(TRUE);
        bar.m_rectScreen = screen;
        bar.SetAutoHide(c.bAutoHide);
        ASSERT_TRUE(bar.DockTo(CZUDPAppBarWnd::kSideTop));
        ASSERT_EQ(RectText(CRect(screen.left, screen.top, screen.right, screen.top + c.nHeight)),
                  RectText(bar.Window()));

        bar.m_rectScreen = narrow;
        ASSERT_TRUE(trovtest::BroadcastSettingChange(SPI_SETWORKAREA));
        EXPECT_EQ(RectText(CRect(narrow.left, narrow.top, narrow.right, narrow.top + c.nHeight)),
                  RectText(bar.Window()));
        EXPECT_EQ(60, bar.GetDockedSize(CZUDPAppBarWnd::kSideTop));
        const auto sets = m_shell.Of(ABM_SETPOS, bar.m_hWnd);
        ASSERT_FALSE(sets.empty());
        EXPECT_EQ(640, sets.back().rect.Width()) << "the shell keeps the new place";
        bar.DestroyWindow();
    }

    // A bar the program has not placed yet is not docked by the news.
    CTestAppBar unplaced;
    ASSERT_TRUE(unplaced.Make());
    const CRect made = unplaced.Window();
    ASSERT_TRUE(trovtest::BroadcastSettingChange(SPI_SETWORKAREA));
    EXPECT_FALSE(unplaced.IsRegistered());
    EXPECT_EQ(RectText(made), RectText(unplaced.Window()));
    unplaced.DestroyWindow();
}

// The program moves or sizes a docked bar: the bar goes back to its edge,
// a new thickness becoming its docked size there, and the shell keeps the
// place; a bar in its place tells the shell nothing again.
TEST_F(AppBarTest, ADockedBarMovedOrSizedByTheProgramKeepsToItsEdge)
{
    const CRect screen = Screen();
    struct Case {
        const char* what;
        CRect to;
        int nSize;
        int nTopTaken;
    } cases[] = {
        {"moved down 100", CRect(screen.left, screen.top + 100, screen.right, screen.top + 160), 60, 0},
        {"made 90 high", CRect(screen.left, screen.top, screen.right, screen.top + 90), 90, 0},
        {"moved and made 90 high", CRect(screen.left + 50, screen.top + 100, screen.right - 50, screen.top + 190), 90,
         0},
        {"moved down 100, below another bar", CRect(screen.left, screen.top + 100, screen.right, screen.top + 160), 60,
         30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_shell.topTaken = c.nTopTaken;
        CTestAppBar bar;
        ASSERT_TRUE(bar.Make());
        bar.SetNoSlideAnimation(TRUE);
        ASSERT_TRUE(bar.DockTo(CZUDPAppBarWnd::kSideTop));
        const CRect docked(screen.left, screen.top + c.nTopTaken, screen.right, screen.top + c.nTopTaken + c.nSize);
        ASSERT_EQ(RectText(CRect(docked.left, docked.top, docked.right, docked.top + 60)), RectText(bar.Window()));

        bar.SetWindowPos(nullptr, c.to.left, c.to.top, c.to.Width(), c.to.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        trovtest::PumpPending();
        EXPECT_EQ(RectText(docked), RectText(bar.Window()));
        EXPECT_EQ(c.nSize, bar.GetDockedSize(CZUDPAppBarWnd::kSideTop));
        const auto sets = m_shell.Of(ABM_SETPOS, bar.m_hWnd);
        ASSERT_FALSE(sets.empty());
        EXPECT_EQ(RectText(docked), RectText(sets.back().rect)) << "the shell keeps the place";

        // The shell tells the bar that the bars moved; this one is where
        // it belongs.
        const size_t nSets = sets.size();
        ASSERT_TRUE(bar.PostMessage(ZUDM_APPBAR_CALLBACK, ABN_POSCHANGED, 0));
        trovtest::PumpPending();
        EXPECT_EQ(RectText(docked), RectText(bar.Window()));
        EXPECT_EQ(nSets, m_shell.Of(ABM_SETPOS, bar.m_hWnd).size()) << "a bar in its place";
        bar.DestroyWindow();
    }
}

// The program moves an auto-hidden bar's strip: the bar keeps the size it
// slides out to (the strip is no new docked size), and the mouse over the
// strip slides it out to its place at the edge.
TEST_F(AppBarTest, AnAutoHiddenBarMovedByTheProgramSlidesOutToItsPlace)
{
    const CRect screen = Screen();
    CTestAppBar bar;
    ASSERT_TRUE(bar.Make());
    bar.SetNoSlideAnimation(TRUE);
    bar.SetAutoHide(TRUE);
    ASSERT_TRUE(bar.DockTo(CZUDPAppBarWnd::kSideTop));
    ASSERT_EQ(RectText(CRect(screen.left, screen.top, screen.right, screen.top + 2)), RectText(bar.Window()));

    bar.SetWindowPos(nullptr, screen.left, screen.top + 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    trovtest::PumpPending();
    EXPECT_EQ(60, bar.GetDockedSize(CZUDPAppBarWnd::kSideTop));
    const CRect strip = bar.Window();
    ASSERT_TRUE(bar.PostMessage(WM_NCMOUSEMOVE, HTBOTTOM, MAKELPARAM(strip.CenterPoint().x, strip.top)));
    trovtest::PumpPending();
    EXPECT_EQ(RectText(CRect(screen.left, screen.top, screen.right, screen.top + 60)), RectText(bar.Window()));
    bar.DestroyWindow();
}

namespace {

// A control on the bar that counts the command-state updates it hears.
class CIdleUpdateCounter : public CWnd {
public:
    int m_nHeard = 0;

protected:
    LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM)
    {
        ++m_nHeard;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIdleUpdateCounter, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CIdleUpdateCounter::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

} // namespace

// A bar that is the program's main window: the controls on it update their
// command states once at each idle pass of the program's loop.
TEST_F(AppBarTest, TheControlsOnTheBarAreUpdatedAtEachIdlePass)
{
    trovtest::CScriptedApp app;
    CTestAppBar bar;
    ASSERT_TRUE(bar.Make());
    CIdleUpdateCounter control;
    ASSERT_TRUE(control.Create(AfxRegisterWndClass(0), "control", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &bar, 77));
    int nHeardBefore = 0;
    int nPassesBefore = 0;
    const std::vector<std::string> failures = app.RunScript(
        &bar, {
                  [&] {
                      nHeardBefore = control.m_nHeard;
                      nPassesBefore = app.IdlePasses();
                  },
                  [&] {},
                  [&] {
                      const int nPasses = app.IdlePasses() - nPassesBefore;
                      const int nHeard = control.m_nHeard - nHeardBefore;
                      app.Check(nPasses > 0 && nHeard == nPasses, "the control heard " + std::to_string(nHeard) +
                                                                      " updates in " + std::to_string(nPasses) +
                                                                      " idle passes");
                  },
              });
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    control.DestroyWindow();
    bar.DestroyWindow();
}

// The system has the bar's frame painted: the frame and the caption are
// drawn in memory and reach the window in one step, the client area left
// as it is.
TEST_F(AppBarTest, TheFrameIsDrawnInMemoryAndReachesTheWindowWhole)
{
    uitest::RecordingManagerScope manager;
    const COLORREF clrFrame = RGB(0x12, 0x9A, 0x34), clrCaption = RGB(0xB0, 0x21, 0x5C);
    manager->instead["DrawAppBarFrame"] = uitest::CRecordingVisualManager::FillWith(clrFrame);
    manager->instead["DrawAppBarCaption"] = uitest::CRecordingVisualManager::FillWith(clrCaption);
    CTestAppBar bar;
    ASSERT_TRUE(bar.Make());
    ASSERT_TRUE(bar.Float());
    trovtest::PumpPending();
    CDC dc;
    dc.Attach(::GetWindowDC(bar.m_hWnd));
    const CRect rectClient = GetClientRectInWindow(bar.m_hWnd);
    // What was on the screen before: the client area keeps it.
    const COLORREF clrBefore = RGB(0x40, 0x44, 0x48);
    dc.FillSolidRect(CRect(CPoint(0, 0), bar.Window().Size()), clrBefore);
    manager->Clear();

    bar.RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);

    CRect rectCaption;
    bar.GetCaptionRect(rectCaption);
    CRect borders;
    bar.GetSizingBorders(borders);
    ASSERT_GT(borders.left, 0);
    struct Case {
        const char* what;
        const char* operation;
        CPoint pt;  // window coordinates
        COLORREF clr;
    } cases[] = {
        {"the frame", "DrawAppBarFrame", CPoint(borders.left / 2, bar.Window().Height() / 2), clrFrame},
        {"the caption", "DrawAppBarCaption", rectCaption.CenterPoint(), clrCaption},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto drawn = manager->Of(c.operation);
        ASSERT_EQ(1u, drawn.size());
        EXPECT_EQ(DWORD(OBJ_MEMDC), drawn[0].surface) << "drawn straight into the window";
        EXPECT_EQ(c.clr, dc.GetPixel(c.pt)) << "at " << c.pt.x << ", " << c.pt.y;
    }
    EXPECT_EQ(clrBefore, dc.GetPixel(rectClient.CenterPoint())) << "the client area was painted over";
    ::ReleaseDC(bar.m_hWnd, dc.Detach());
    bar.DestroyWindow();
}

// ---------------------------------------------------------------------------
// The user's own mouse, as the system takes it in: the system asks the bar
// itself where a press lies, before the press reaches the thread's key
// state.

namespace {

// A bar that notes whether the system's own move loop ran on it (the loop
// moves the bar as a plain window, and it never docks).
class CWatchedAppBar : public CTestAppBar {
public:
    BOOL m_bSystemMoveLoop = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ENTERSIZEMOVE)
            m_bSystemMoveLoop = TRUE;
        return CTestAppBar::WindowProc(message, wParam, lParam);
    }
};

CPoint CaptionCentre(const CTestAppBar& bar)
{
    CRect rect;
    bar.GetCaptionRect(rect);
    rect.OffsetRect(bar.Window().TopLeft());
    return rect.CenterPoint();
}

} // namespace

// On a desktop of its own (the system's input goes to the windows of the
// desktop of the thread that sends it).
class AppBarMouseTest : public ::testing::Test {
protected:
    void SetUp() override { trovtest::InitFrameworkForTests(); }

    FakeShell m_shell;
    ScopedSeam<UINT_PTR(DWORD, APPBARDATA*)> m_shellSeam{
        g_foundationSeams.appBarMessage, [this](DWORD message, APPBARDATA* p) { return m_shell.Handle(message, p); }};
    ScopedSeam<BOOL(POINT, RECT*)> m_workArea{g_foundationSeams.monitorWorkArea, [](POINT, RECT* pRect) {
                                                  *pRect = Screen();
                                                  return TRUE;
                                              }};
};

// The user presses the primary button on the bar's caption and takes the
// mouse to an edge: the bar's own drag follows it, shows the bar at that
// edge and docks it there on the release, for a floating bar and for one
// docked at the opposite edge.
TEST_F(AppBarMouseTest, APressOnTheCaptionDragsTheBarToTheEdgeTheMouseGoesTo)
{
    const CRect screen = Screen();
    const CPoint middle = screen.CenterPoint();
    struct Case {
        const char* what;
        int nStartSide;
        CPoint to;
        int nSide;
        CRect docked;
    } cases[] = {
        {"a floating bar taken to the top", CZUDPAppBarWnd::kFloating, CPoint(middle.x, screen.top + 2),
         CZUDPAppBarWnd::kSideTop, CRect(screen.left, screen.top, screen.right, screen.top + 60)},
        {"a bar docked at the left taken to the right", CZUDPAppBarWnd::kSideLeft, CPoint(screen.right - 3, middle.y),
         CZUDPAppBarWnd::kSideRight, CRect(screen.right - 80, screen.top, screen.right, screen.bottom)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CWatchedAppBar bar;
        ASSERT_TRUE(bar.Make());
        bar.SetNoSlideAnimation(TRUE);
        ASSERT_TRUE(c.nStartSide == CZUDPAppBarWnd::kFloating ? bar.Float() : bar.DockTo(c.nStartSide));
        const HWND hBar = bar.m_hWnd;
        const CPoint caption = CaptionCentre(bar);
        trovtest::CSystemMouse mouse;
        trovtest::CScriptedApp app;
        const int nPrimary = PrimaryMouseButton();
        // A step that gives the system input names what the next step waits
        // for: inside the system's own move loop no idle pass comes, and
        // the release must still come.
        const std::vector<std::string> failures = app.RunTable(
            &bar,
            {
                {"the cursor comes to rest on the caption",
                 [&] { app.Check(mouse.MoveTo(caption) != FALSE, "the cursor is not on the caption"); }},
                {"the primary button goes down",
                 [&] {
                     app.Check(mouse.Press(nPrimary) != FALSE, "the press was not taken in");
                     app.NextWhen("a window taking the press", [] { return ::GetCapture() != nullptr; });
                 }},
                {"the mouse goes across the screen to the edge",
                 [&] {
                     mouse.MoveTo(middle);
                     app.Check(mouse.MoveTo(c.to) != FALSE, "the cursor is not at the edge");
                     app.NextWhen("the moves taken from the queue",
                                  [] { return trovtest::InputTakenIn(QS_MOUSE); });
                 }},
                {"the bar shows at the edge while the button is held",
                 [&] {
                     app.Check(::GetCapture() == hBar && !bar.m_bSystemMoveLoop,
                               "the bar's own drag does not hold the mouse (the system's move loop took the press: " +
                                   std::string(bar.m_bSystemMoveLoop ? "yes" : "no") + ")");
                     app.Check(bar.Window() == c.docked, "the bar is at " + RectText(bar.Window()));
                     app.NextWhen("nothing", [] { return true; });
                 }},
                {"the button comes up",
                 [&] {
                     mouse.Release(nPrimary);
                     app.NextWhen("the mouse let go", [] { return ::GetCapture() == nullptr; });
                 }},
                {"the bar is docked at the edge",
                 [&] {
                     app.Check(bar.GetSide() == c.nSide && bar.IsRegistered(),
                               "side " + std::to_string(bar.GetSide()) +
                                   (bar.IsRegistered() ? ", registered" : ", floating"));
                     app.Check(bar.Window() == c.docked, "the bar is at " + RectText(bar.Window()));
                     const auto sets = m_shell.Of(ABM_SETPOS, hBar);
                     app.Check(!sets.empty() && sets.back().rect == c.docked,
                               "the shell keeps " +
                                   (sets.empty() ? std::string("nothing") : RectText(sets.back().rect)));
                 }},
            });
        EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
        bar.DestroyWindow();
        trovtest::PumpPending();
    }
}

// While the system asks where a press lies, the button is down only in
// its asynchronous state, which names physical buttons: with the buttons
// swapped the primary button is the right one, and the caption is the
// bar's to drag while that one is held, but stays the caption while the
// left one (now the secondary button) is.  Wine delivers a swapped press
// as the physical button's message, so the bar is asked itself while the
// button is held down elsewhere.  The swap is the desktop's setting, which
// every program on it sees: the test says it through the seam.
TEST_F(AppBarMouseTest, TheCaptionIsTheBarsOwnWhileThePhysicalPrimaryButtonIsHeld)
{
    CTestAppBar bar;
    ASSERT_TRUE(bar.Make());
    ASSERT_TRUE(bar.Float());
    // The presses land on another window of the test, away from the bar.
    CWnd elsewhere;
    ASSERT_TRUE(elsewhere.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), "elsewhere", WS_POPUP | WS_VISIBLE, 500,
                                   400, 100, 100, nullptr, nullptr));
    const CPoint caption = CaptionCentre(bar);
    struct Case {
        const char* what;
        BOOL bSwapped;
        int nHeld;  // 0: none
        LRESULT nHit;
    } cases[] = {
        {"no button held", FALSE, 0, HTCAPTION},
        {"the left button held", FALSE, VK_LBUTTON, HTCLIENT},
        {"the right button held", FALSE, VK_RBUTTON, HTCAPTION},
        {"swapped, the right button held", TRUE, VK_RBUTTON, HTCLIENT},
        {"swapped, the left button held", TRUE, VK_LBUTTON, HTCAPTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            ScopedSeam<BOOL()> swapped(g_frameworkSeams.buttonsSwapped, [&c] { return c.bSwapped; });
            trovtest::CSystemMouse mouse;
            ASSERT_TRUE(mouse.MoveTo(CPoint(550, 450)));
            if (c.nHeld != 0) {
                ASSERT_TRUE(mouse.Press(c.nHeld));
            }
            EXPECT_EQ(c.nHit, bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)));
        }
        trovtest::PumpPending();
    }
    elsewhere.DestroyWindow();
    bar.DestroyWindow();
}
