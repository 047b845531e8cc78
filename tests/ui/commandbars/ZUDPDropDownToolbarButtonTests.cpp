// The drop-down toolbar button: a short click sends the current command,
// the hold timer (an id of its own) opens the window, a choice there
// becomes the button's command and image, the offered toolbar is never
// used after it is gone, and the window stays inside the work area.
#include "framework/Seam.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/HandlerFailure.h"
#include "tests/common/HandlerFailuresWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/ui/commandbars/ToolBarTestSupport.h"
#include "ui/commandbars/ZUDPDropDownToolbarButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace toolbartest;

// Drives a toolbar and its drop-down button with sent mouse messages and checks which commands
// reach the host, whether the window opens and which timers are set or killed. Recorders replace
// the timer calls, so a hold is Press followed by FireTimer, with no waiting. A press sets the
// timer; a release before the tick sends the current command, while a tick opens a window whose
// bar shows the offered toolbar's own buttons. The last two tests do without the fixture: one
// counts frame layouts, the other checks placement arithmetic.
const UINT kFirst = 0x7401;
const UINT kSecond = 0x7402;

class DropDownButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        // No system timer is created, so a tick comes only when a test calls FireTimer with the
        // window and procedure kept here.
        m_seams.Replace(g_frameworkSeams.setTimer, [this](HWND hWnd, UINT_PTR id, UINT, TIMERPROC proc) -> UINT_PTR {
            m_timers.push_back(id);
            m_timerWnd = hWnd;
            m_proc = proc;
            return id;
        });
        // A kill is noted, but m_proc and m_timerWnd stay set, so a tick arriving after the kill
        // can still be played.
        m_seams.Replace(g_frameworkSeams.killTimer, [this](HWND, UINT_PTR id) -> BOOL {
            m_killed.push_back(id);
            return TRUE;
        });
        ASSERT_TRUE(m_host.Make(CRect(0, 0, 400, 200)));
        ASSERT_TRUE(MakeToolbar(m_bar, m_host, CSize(300, 30)));
        // The offered toolbar: a button, a separator, a second button.
        m_source.reset(new CZUDPDropDownToolBar);
        ASSERT_TRUE(MakeToolbar(*m_source, m_host, CSize(100, 30)));
        m_source->ShowWindow(SW_HIDE);
        m_source->SetOwner(&m_host);
        m_source->InsertButton(NewButton(kFirst, 0));
        m_source->InsertButton(NewButton(0, -1, nullptr, TBBS_SEPARATOR));
        // The tests rely on these indexes: 0 the first button, 1 the separator, 2 the second
        // button. Image 1 given here is what GetCurrentImage must report once kSecond is chosen.
        m_source->InsertButton(NewButton(kSecond, 1));
        m_button = new CZUDPDropDownToolbarButton("Shapes", m_source.get());
        // The bar owns the button from here on and deletes it in RemoveButton; m_button is a plain
        // pointer that a test must clear after removing it.
        m_bar.InsertButton(m_button);
        // Gives the button the rectangle that Centre reads, so Press and Release depend on this
        // call.
        m_bar.PositionButtons();
    }
    void TearDown() override
    {
        m_bar.DestroyWindow();
        // A test may have destroyed and reset the source toolbar already.
        if (m_source)
            m_source->DestroyWindow();
        m_host.DestroyWindow();
    }
    CPoint Centre() const { return m_button->Rect().CenterPoint(); }
    void Press() { m_bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(Centre())); }
    void Release() { m_bar.SendMessage(WM_LBUTTONUP, 0, PointParam(Centre())); }
    void FireTimer()
    {
        ASSERT_NE(nullptr, m_proc);
        // The procedure is called directly, so the tick is fully handled when this returns, and an
        // exception it let out would reach the test.
        m_proc(m_timerWnd, WM_TIMER, CZUDPDropDownToolbarButton::kHoldTimerId, 0);
    }

    ToolbarStateGuard m_guard;
    // Members are destroyed in reverse order: the source toolbar, the bar and the host go first,
    // while the recorders and the vectors they write to still exist.
    ScopedSeams m_seams;
    std::vector<UINT_PTR> m_timers, m_killed;
    HWND m_timerWnd = nullptr;
    TIMERPROC m_proc = nullptr;
    CHostWnd m_host;
    CZUDPToolBar m_bar;
    std::unique_ptr<CZUDPDropDownToolBar> m_source;
    CZUDPDropDownToolbarButton* m_button = nullptr;
};

TEST_F(DropDownButtonTest, AShortClickSendsTheCurrentCommand)
{
    EXPECT_EQ(kFirst, m_button->commandId) << "the first offered command";
    Press();
    ASSERT_EQ(1u, m_timers.size());
    EXPECT_NE(UINT_PTR(1), m_timers[0]) << "timer 1 of a bar belongs to its menus";
    EXPECT_EQ(m_bar.GetSafeHwnd(), m_timerWnd);
    Release();
    EXPECT_FALSE(m_button->IsHoldTimerRunning());
    // Nothing is pumped before this check, so the command must reach the host before the release
    // returns. A choice in the opened window is given a pump instead.
    EXPECT_EQ(std::vector<UINT>{kFirst}, m_host.Commands());
    EXPECT_FALSE(m_button->IsDropped());
}

TEST_F(DropDownButtonTest, HoldingOpensTheWindowAndAChoiceBecomesTheCommand)
{
    Press();
    FireTimer();
    ASSERT_TRUE(m_button->IsDropped());
    EXPECT_FALSE(m_button->IsHoldTimerRunning());
    CZUDPDropDownToolBar& bar = m_button->openFrame->GetDropDownBar();
    EXPECT_EQ(bar.GetSafeHwnd(), ::GetCapture()) << "the window's bar follows the mouse";
    ASSERT_EQ(3, bar.GetCount());
    EXPECT_EQ(m_source.get(), m_source->GetButtonAt(2)->parentWnd) << "the offered buttons keep their bar";
    EXPECT_TRUE(m_host.Commands().empty()) << "holding sends nothing";

    // The second offered button, after the separator.
    const CPoint pt = bar.GetButtonAt(2)->Rect().CenterPoint();
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(pt));
    // This release closes the window, so bar is not used after it; the checks go through m_button
    // and the host.
    bar.SendMessage(WM_LBUTTONUP, 0, PointParam(pt));
    EXPECT_FALSE(m_button->IsDropped());
    EXPECT_EQ(kSecond, m_button->commandId);
    EXPECT_EQ(1, m_button->GetCurrentImage());
    trovtest::PumpUntil([this] { return !m_host.Commands().empty(); });
    EXPECT_EQ(std::vector<UINT>{kSecond}, m_host.Commands());
}

// The window opens while the button is held: the button under the mouse
// shows pressed, and releasing there chooses it; a release outside the
// window closes it and sends nothing.
TEST_F(DropDownButtonTest, TheHeldMouseTracksTheWindowsButtonsAndAReleaseChooses)
{
    // The choosing pass runs first, so in the second pass the current command is already kSecond
    // and a stray send would show up in the emptied host record.
    for (bool bReleaseOutside : {false, true}) {
        SCOPED_TRACE(bReleaseOutside ? "release outside" : "release on the second button");
        m_host.received.clear();
        Press();
        FireTimer();
        ASSERT_TRUE(m_button->IsDropped());
        CZUDPDropDownToolBar& bar = m_button->openFrame->GetDropDownBar();
        auto pressed = [&bar](int i) { return (bar.GetButtonAt(i)->style & TBBS_PRESSED) != 0; };
        struct Step {
            int over;   // the button moved over, -1 for the separator
            // Expected GetTrackedButton result: the separator at index 1 gives -1, not 1. The
            // steps go 2, 0, separator, 2, so tracking must also recover from no button, and the
            // last step leaves the second button pressed for the release.
            int tracked;
        } steps[] = {{2, 2}, {0, 0}, {-1, -1}, {2, 2}};
        for (const Step& step : steps) {
            const CPoint pt = bar.GetButtonAt(step.over < 0 ? 1 : step.over)->Rect().CenterPoint();
            bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, PointParam(pt));
            EXPECT_EQ(step.tracked, bar.GetTrackedButton()) << step.over;
            for (int i : {0, 2})
                EXPECT_EQ(i == step.tracked, pressed(i)) << "over " << step.over << ", button " << i;
        }
        const std::vector<UINT> prompts = m_host.Prompts();
        for (UINT uiPrompt : {kSecond, kFirst, UINT(0xE001)})
            EXPECT_NE(prompts.end(), std::find(prompts.begin(), prompts.end(), uiPrompt)) << "the prompt follows the mouse";
        CRect rectClient;
        bar.GetClientRect(&rectClient);
        // The outside point lies 20 pixels past both edges of the bar's client area. It is still
        // sent to that bar, because the bar holds the capture while the window is open.
        const CPoint ptRelease =
            bReleaseOutside ? CPoint(rectClient.right + 20, rectClient.bottom + 20) : bar.GetButtonAt(2)->Rect().CenterPoint();
        bar.SendMessage(WM_LBUTTONUP, 0, PointParam(ptRelease));
        EXPECT_FALSE(m_button->IsDropped());
        // The window is closed by now, so the style is read through the source toolbar, which
        // holds the same button object.
        EXPECT_FALSE(m_source->GetButtonAt(2)->style & TBBS_PRESSED) << "the shared button loses its pressed look";
        // Released outside, a settle: no command must come.
        trovtest::PumpUntil([this] { return !m_host.Commands().empty(); }, bReleaseOutside ? 100 : trovtest::kEventBoundMs);
        if (bReleaseOutside) {
            EXPECT_TRUE(m_host.Commands().empty());
        } else {
            EXPECT_EQ(std::vector<UINT>{kSecond}, m_host.Commands());
            EXPECT_EQ(kSecond, m_button->commandId);
        }
        // The press went to m_bar but the release went to the window's bar. m_bar gets its own
        // release here so that the next pass starts with a fresh press; the line after it drops
        // whatever this one sends.
        m_bar.SendMessage(WM_LBUTTONUP, 0, PointParam(Centre()));
        m_host.received.clear();
        m_timers.clear();
    }
}

TEST_F(DropDownButtonTest, TheTimerDiesWithTheButtonAndWithCancelMode)
{
    Press();
    ASSERT_TRUE(m_button->IsHoldTimerRunning());
    m_button->CancelMode();
    EXPECT_FALSE(m_button->IsHoldTimerRunning());
    // Comparing the whole vector demands exactly one kill, not just at least one.
    EXPECT_EQ(std::vector<UINT_PTR>{CZUDPDropDownToolbarButton::kHoldTimerId}, m_killed);

    m_killed.clear();
    // A release far outside the button ends the first press, so the next Press starts a new hold.
    m_bar.SendMessage(WM_LBUTTONUP, 0, PointParam(CPoint(-50, -50)));
    Press();
    ASSERT_TRUE(m_button->IsHoldTimerRunning());
    m_bar.RemoveButton(0);   // deletes the button while its timer runs
    m_button = nullptr;
    EXPECT_EQ(std::vector<UINT_PTR>{CZUDPDropDownToolbarButton::kHoldTimerId}, m_killed);
    // A late tick finds no button to call.
    FireTimer();
}

// The system drops what a timer procedure lets escape without a word: a
// failure while the held button opens its window stops in the procedure
// and counts as a failed handler, with what was thrown.
TEST_F(DropDownButtonTest, AFailureInsideTheHoldTimerStopsThereAndIsCounted)
{
    Press();
    ASSERT_TRUE(m_button->IsHoldTimerRunning());
    {
        // Covers the fixture's recorder for this block alone. The tick kills its timer, and the
        // throw from that call must leave the window unopened, as the last check of the test
        // shows.
        ScopedSeam<BOOL(HWND, UINT_PTR)> failingKill(g_frameworkSeams.killTimer,
                                                      [](HWND, UINT_PTR) -> BOOL { AfxThrowNotSupportedException(); });
        trovtest::ExpectHandlerFailures failures;
        // Since FireTimer calls the procedure itself, an exception that escaped would be caught
        // here instead of vanishing in the system's dispatch.
        EXPECT_NO_THROW(FireTimer());
        EXPECT_EQ(1, failures.Count());
    }
    const AFX_HANDLER_FAILURE failure = AfxGetLastWndProcException();
    EXPECT_TRUE(failure.bCallback);
    EXPECT_NE(nullptr, std::strstr(failure.szWhat, "CNotSupportedException")) << failure.szWhat;
    EXPECT_FALSE(m_button->IsDropped());
}

TEST_F(DropDownButtonTest, AGoneSourceToolbarIsNeverUsed)
{
    m_source->DestroyWindow();
    // The button was constructed with this pointer, so it must notice that the toolbar is gone: no
    // source, no window to open.
    m_source.reset();
    EXPECT_EQ(nullptr, m_button->GetSourceToolbar());
    EXPECT_FALSE(m_button->DropDownToolbar());
    m_button->SetCurrentCommand(kSecond);
    // With the source alive, kSecond would bring image 1; without it there is no button to take an
    // image from, and 0 remains.
    EXPECT_EQ(0, m_button->GetCurrentImage());
}

// A layout of the drop-down window's bar never lays out the frame; a
// plain toolbar outside a dock bar does.
TEST(DropDownLayoutTest, TheDropDownBarLeavesTheFramesLayoutAlone)
{
    class CCountingFrame : public CFrameWnd {
    public:
        int layouts = 0;
        void RecalcLayout(BOOL bNotify = TRUE) override
        {
            // Counts the call, then lets the base class do the real layout.
            ++layouts;
            CFrameWnd::RecalcLayout(bNotify);
        }
    } frame;
    trovtest::InitFrameworkForTests();
    ASSERT_TRUE(frame.Create(nullptr, "drop-down layout", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    CZUDPDropDownToolBar dropDown;
    ASSERT_TRUE(dropDown.CreateBar(&frame));
    dropDown.InsertButton(NewButton(kFirst, 0));
    CZUDPToolBar plain;
    ASSERT_TRUE(plain.CreateBar(&frame));
    plain.InsertButton(NewButton(kSecond, 0));
    struct Row {
        CZUDPToolBar* bar;
        bool laysOutTheFrame;
    } rows[] = {{&dropDown, false}, {&plain, true}};
    for (const Row& row : rows) {
        // Creating the bars and the previous row may have caused layouts, so the count restarts
        // for each bar. The check asks for more than zero, not for an exact number.
        frame.layouts = 0;
        row.bar->ApplyLayoutSize();
        EXPECT_EQ(row.laysOutTheFrame, frame.layouts > 0) << (row.bar == &dropDown ? "drop-down" : "plain");
    }
    plain.DestroyWindow();
    dropDown.DestroyWindow();
    frame.DestroyWindow();
}

TEST(DropDownPlacementTest, TheWindowStaysInsideTheWorkArea)
{
    const CSize size(60, 80);
    // The numbers go straight to PlaceInWorkArea, so no window or monitor is needed. At the right
    // edge 780 + 60 = 840 passes 800, giving 800 - 60 - 1 = 739; beside a vertical bar the window
    // ends at barLeft instead, 750 - 60 = 690.
    struct Case {
        const char* what;
        CPoint position;
        CRect work;
        BOOL button, vertical;
        int barLeft, buttonHeight;
        // The left and top edges win when the window cannot fit. With work x from -1024 to -1000,
        // moving left would give -1000 - 60 - 1 = -1061, so -1024 is expected. With work y from 40
        // to 90, the top becomes 40 although 40 + 80 = 120 passes the bottom.
        CPoint expected;
    } cases[] = {
        {"room enough", {100, 100}, {0, 0, 800, 600}, TRUE, FALSE, 0, 22, {100, 100}},
        {"pushed left at the right edge", {780, 100}, {0, 0, 800, 600}, TRUE, FALSE, 0, 22, {800 - 60 - 1, 100}},
        {"left of a vertical bar", {780, 100}, {0, 0, 800, 600}, TRUE, TRUE, 750, 22, {750 - 60, 100}},
        {"above the button at the bottom", {100, 560}, {0, 0, 800, 600}, TRUE, FALSE, 0, 22, {100, 560 - 22 - 80 - 4}},
        {"up by its height without a button", {100, 560}, {0, 0, 800, 600}, FALSE, FALSE, 0, 0, {100, 480}},
        {"monitor at negative x, right edge", {-30, 100}, {-1024, 0, 0, 768}, TRUE, FALSE, 0, 22, {-61, 100}},
        {"monitor at negative x keeps its left", {-1020, 100}, {-1024, 0, -1000, 768}, TRUE, FALSE, 0, 22,
         {-1024, 100}},
        {"work area below the top", {100, 10}, {0, 40, 800, 90}, FALSE, FALSE, 0, 0, {100, 40}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CZUDPDropDownFrame::PlaceInWorkArea(c.position, size, c.work, c.button, c.vertical,
                                                                   c.barLeft, c.buttonHeight))
            << c.what;
}

} // namespace
