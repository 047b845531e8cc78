// The library's scroll bar while the visual manager draws scroll bars:
// geometry and hit tests, the thumb drag, auto-repeat driven by timer
// messages, what reaches the platform control, and owner drawing.
#include "ui/controls/ZUDPScrollBar.h"
#include "ui/controls/ZUDPDialog.h"
#include "tests/common/DialogTemplateWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/ui/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

using controltest::CControlHost;
using controltest::Notice;
using controltest::ControlRecordingScope;
using controltest::SendMouse;
using controltest::TimerRecorder;

namespace {

// The bar's size across its direction, in pixels. Hit tests and drags aim at its middle line, 17 /
// 2 = 8, and the owner-draw rectangles expect it as their full height.
const int kThickness = 17;

// Each test builds its bar through Make, feeds it mouse and timer messages, and then reads two
// records: the notices the host window received and the calls the recording visual manager got.
// Positions along the bar are written relative to m_arrow, so the expectations hold for whatever
// arrow size the system reports. With a track of 100 pixels, a range of 0-99 and a page of 10, one
// pixel of thumb travel is one position, and most tests rely on that.
class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(m_host.CreateHost(600, 400));
        m_arrow = CZUDPScrollBar::ArrowSize(TRUE);
    }
    // The bar goes first, while its parent window still exists. The temporary MFC window objects
    // are deleted by hand because no idle pass of an application does it between tests.
    void TearDown() override
    {
        m_bar.reset();
        m_host.DestroyWindow();
        AfxDeleteTempMaps();
    }

    // A bar of the length along its direction, with range, page and
    // position.
    CZUDPScrollBar& Make(int length, int nMin, int nMax, UINT nPage, int nPos, BOOL bVert = FALSE)
    {
        // Assigning a new bar destroys the one before it, so a reference returned by an earlier
        // Make must not be used after the next call. The host and its recorded notices live on,
        // which is why tests that make several bars clear the notices themselves.
        m_bar = std::make_unique<CZUDPScrollBar>();
        const CRect rect = bVert ? CRect(10, 10, 10 + kThickness, 10 + length) : CRect(10, 10, 10 + length, 10 + kThickness);
        // The control id 1 comes back in the owner-draw notifications, where
        // OwnerDrawModeAsksTheOwnerForEachPart checks it.
        EXPECT_TRUE(m_bar->Create(WS_CHILD | WS_VISIBLE | (bVert ? SBS_VERT : SBS_HORZ), rect, &m_host, 1));
        SCROLLINFO info = {sizeof(info), SIF_ALL, nMin, nMax, nPage, nPos, 0};
        m_bar->SetScrollInfo(&info, FALSE);
        return *m_bar;
    }

    CRect Client() const
    {
        CRect rect;
        m_bar->GetClientRect(rect);
        return rect;
    }
    // The point is given as along and across, so that one table of cases serves both directions,
    // and it is turned into screen coordinates because that is what HitTest takes.
    int HitAt(int along, int across = kThickness / 2)
    {
        CPoint point = m_bar->IsHorizontal() ? CPoint(along, across) : CPoint(across, along);
        m_bar->ClientToScreen(&point);
        return m_bar->HitTest(point);
    }
    // Takes horizontal and vertical notices alike; a test that cares about the direction checks
    // the message field of the result. The result is a copy, in order of arrival, so back() is the
    // latest notice.
    std::vector<Notice> Codes(UINT code) const
    {
        std::vector<Notice> found;
        for (const Notice& n : m_host.notices)
            if ((n.message == WM_HSCROLL || n.message == WM_VSCROLL) && n.code == code)
                found.push_back(n);
        return found;
    }
    // Asks for the drag position alone. During a drag this can differ from the position set with
    // SetScrollPos.
    int TrackPos()
    {
        SCROLLINFO info = {sizeof(info), SIF_TRACKPOS};
        m_bar->GetScrollInfo(&info, SIF_TRACKPOS);
        return info.nTrackPos;
    }

    // Declared before the host and the bar, so it is set up before them and outlives them:
    // anything they draw, even while being destroyed, still finds the recording manager.
    ControlRecordingScope m_manager;
    CControlHost m_host;
    std::unique_ptr<CZUDPScrollBar> m_bar;
    int m_arrow = 0;
};

TEST_F(ScrollBarTest, GeometryAndHitTests)
{
    // The expected thumb follows from track x page / range for its length, and from the free track
    // for its start. With page 10 of 100 it is 10 pixels long and 90 stay free; the highest
    // position is 99 - 10 + 1 = 90, so position 45 starts 45 pixels into the track.
    const int a = m_arrow;
    // A bar a little shorter than two arrows; its middle pixel lies
    // between them.
    const int shortHalf = (a - 2) / 2;
    const int track = 100;
    const int length = 2 * a + track;
    // Nearly the whole int range (nMax - nMin + 1 is INT_MAX), a quarter
    // of it a page: the thumb is a quarter of the track.
    const int wideMin = -(1 << 30), wideMax = (1 << 30) - 2;
    // Parts in the hits are numbers: 0 is off the bar, 1 and 2 the first and second arrow, 3 the
    // thumb, 4 and 5 the track before and after the thumb, and 6 the track when there is no thumb.
    // Ends are exclusive: a thumb from a to a + 10 is hit at a + 9, while a + 10 already belongs
    // to the track after it.
    struct Case {
        const char* name;
        int length;
        int nMin, nMax;
        UINT nPage;
        int nPos;
        BOOL vert;
        int disabledArrows;
        int thumbStart, thumbEnd;                 // along the bar; -1: no thumb
        std::vector<std::pair<int, int>> hits;    // (coordinate along the bar, part)
    };
    // In the wide case the thumb is 100 / 4 = 25 pixels, leaving 75 free. Position 0 lies 2^30
    // above the minimum, two thirds of the way to the highest position 2^29 - 1, so the thumb
    // starts at 50. For the short bar, an arrow size of 17 would give shortHalf 7 and a length of
    // 15: pixels 0-6 and 8-14 are arrows, and pixel 7 is the bare track.
    const Case cases[] = {
        {"page 10 of 100 at the start", length, 0, 99, 10, 0, FALSE, 0, a, a + 10,
         {{0, 1}, {a - 1, 1}, {a, 3}, {a + 9, 3}, {a + 10, 5}, {length - a, 2}, {length - 1, 2}, {length, 0}}},
        {"in the middle", length, 0, 99, 10, 45, FALSE, 0, a + 45, a + 55, {{a + 44, 4}, {a + 45, 3}, {a + 55, 5}}},
        {"at the end", length, 0, 99, 10, 90, FALSE, 0, a + 90, a + 100, {{a + 89, 4}, {a + 99, 3}}},
        {"vertical", length, 0, 99, 10, 45, TRUE, 0, a + 45, a + 55, {{a + 50, 3}, {a + 60, 5}}},
        {"a thumb is at least 8 pixels", length, 0, 9999, 1, 0, FALSE, 0, a, a + 8, {{a + 7, 3}, {a + 8, 5}}},
        {"a range of two thousand million", length, wideMin, wideMax, 1u << 29, 0, FALSE, 0, a + 50, a + 75,
         {{a + 1, 4}, {a + 60, 3}, {a + 80, 5}}},
        {"page 0 shows no thumb", length, 0, 99, 0, 0, FALSE, 0, -1, -1, {{a + 1, 6}, {0, 1}}},
        {"an empty range shows no thumb", length, 5, 5, 1, 5, FALSE, 0, -1, -1, {{a + 1, 6}}},
        {"both arrows disabled show no thumb", length, 0, 99, 10, 0, FALSE, ESB_DISABLE_BOTH, -1, -1, {{a + 1, 6}}},
        {"a short bar has half arrows and no thumb", 2 * shortHalf + 1, 0, 99, 10, 0, FALSE, 0, -1, -1,
         {{0, 1}, {shortHalf - 1, 1}, {shortHalf, 6}, {shortHalf + 1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZUDPScrollBar& bar = Make(c.length, c.nMin, c.nMax, c.nPage, c.nPos, c.vert);
        if (c.disabledArrows != 0)
            bar.EnableScrollBar(c.disabledArrows);
        const CRect client = Client();
        // Where no thumb is expected, ThumbRect must return exactly the empty rectangle at 0,0,
        // not just any empty one.
        CRect expected(0, 0, 0, 0);
        if (c.thumbStart >= 0) {
            // Across its direction the thumb fills the whole client area; only the two ends along
            // the bar differ from it.
            expected = client;
            if (c.vert) {
                expected.top = c.thumbStart;
                expected.bottom = c.thumbEnd;
            } else {
                expected.left = c.thumbStart;
                expected.right = c.thumbEnd;
            }
        }
        EXPECT_EQ(expected, bar.ThumbRect(client, !c.vert));
        for (const auto& hit : c.hits) {
            EXPECT_EQ(hit.second, HitAt(hit.first)) << "at " << hit.first;
        }

        // What is drawn matches: the thumb only where there is one.
        m_manager->Clear();
        bar.RedrawWindow();
        const auto thumbs = m_manager->Of("DrawScrollBarThumb");
        // An assertion rather than an expectation, since the rectangle is read from the first
        // entry below.
        ASSERT_EQ(c.thumbStart >= 0 ? 1u : 0u, thumbs.size());
        if (!thumbs.empty()) {
            EXPECT_EQ(expected, thumbs[0].rect);
        }
        const auto buttons = m_manager->Of("DrawScrollBarButton");
        ASSERT_EQ(2u, buttons.size());
        // In a recorded button call, flag 0 tells whether the bar is horizontal and flag 3 whether
        // it is the first arrow. Flag 4, used in DisabledArrowsAreDrawnDisabled, tells whether the
        // arrow is disabled.
        EXPECT_EQ(!c.vert, buttons[0].flags[0]);
        EXPECT_EQ(TRUE, buttons[0].flags[3]) << "the first arrow";
        EXPECT_EQ(FALSE, buttons[1].flags[3]);
    }
}

TEST_F(ScrollBarTest, DraggingTheThumbReportsPositionsAndSnapsBackFarOffTheBar)
{
    const int a = m_arrow;
    CZUDPScrollBar& bar = Make(2 * a + 100, 0, 99, 10, 0);
    // The thumb is taken 5 pixels from its start, and that offset must be kept: moving the pointer
    // by 45 moves the thumb by 45, not by 50.
    const int grab = a + 5, across = kThickness / 2;
    SendMouse(bar, WM_MOUSEMOVE, grab, across);
    SendMouse(bar, WM_LBUTTONDOWN, grab, across, MK_LBUTTON);
    ASSERT_TRUE(bar.IsDraggingThumb());
    EXPECT_EQ(bar.m_hWnd, ::GetCapture());
    // The press itself already reports the unchanged position 0, so the counts below are compared
    // with the count before each move.
    ASSERT_EQ(1u, Codes(SB_THUMBTRACK).size());
    EXPECT_EQ(0u, Codes(SB_THUMBTRACK)[0].value);

    // The rows build on each other, since a notice is sent only when the position differs from the
    // last one. The row 45,-150 is far off as well, but the thumb is already back at 0, so nothing
    // is sent. In the row 500,0 the thumb stops after its 90 free pixels, which is position 90.
    const struct {
        int dx, dy;
        int position;     // the position the thumb stands for afterwards
        bool reported;    // a new SB_THUMBTRACK was sent
    } moves[] = {
        {45, 0, 45, true},
        {45, 3, 45, false},              // the same place: nothing new
        {45, 149, 45, false},            // still near enough
        {45, 150, 0, true},              // far off: back where it was grabbed
        {45, -150, 0, false},
        {500, 0, 90, true},              // held at the end of the track
        {-500, 10, 0, true},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(std::to_string(m.dx) + "," + std::to_string(m.dy));
        const size_t before = Codes(SB_THUMBTRACK).size();
        SendMouse(bar, WM_MOUSEMOVE, grab + m.dx, across + m.dy, MK_LBUTTON);
        EXPECT_EQ(m.position, TrackPos()) << "SIF_TRACKPOS answers the dragged position";
        ASSERT_EQ(before + (m.reported ? 1 : 0), Codes(SB_THUMBTRACK).size());
        if (m.reported) {
            EXPECT_EQ((UINT)m.position, Codes(SB_THUMBTRACK).back().value);
        }
    }

    // The parent moving the position meanwhile does not repaint the bar.
    SendMouse(bar, WM_MOUSEMOVE, grab + 45, across, MK_LBUTTON);
    m_manager->Clear();
    bar.SetScrollPos(70, TRUE);
    EXPECT_EQ(0, m_manager->Count("DrawScrollBarThumb"));
    // The drag keeps its own position, 45, although the scroll position is now 70.
    EXPECT_EQ(45, TrackPos());

    SendMouse(bar, WM_LBUTTONUP, grab + 45, across);
    EXPECT_FALSE(bar.IsDraggingThumb());
    EXPECT_NE(bar.m_hWnd, ::GetCapture());
    EXPECT_EQ(1u, Codes(SB_ENDSCROLL).size());
    // The end of a drag sends SB_ENDSCROLL but no SB_THUMBPOSITION, so a parent has to take the
    // final position from the last SB_THUMBTRACK.
    EXPECT_TRUE(Codes(SB_THUMBPOSITION).empty());

    // Not dragging, a new position shows at once.
    m_manager->Clear();
    bar.SetScrollPos(20, TRUE);
    EXPECT_EQ(1, m_manager->Count("DrawScrollBarThumb"));
}

TEST_F(ScrollBarTest, DraggingOverAWideRangeReachesItsEnds)
{
    // (highest - nMin) x offset needs more than 32 bits here.
    const int a = m_arrow;
    // The same range as the wide case of GeometryAndHitTests: a thumb of 25 pixels with 75 free.
    const int wideMin = -(1 << 30), wideMax = (1 << 30) - 2;
    const UINT page = 1u << 29;
    CZUDPScrollBar& bar = Make(2 * a + 100, wideMin, wideMax, page, wideMin);
    const int grab = a + 5;
    SendMouse(bar, WM_LBUTTONDOWN, grab, 5, MK_LBUTTON);
    SendMouse(bar, WM_MOUSEMOVE, grab + 500, 5, MK_LBUTTON);
    // The highest position is 2^30 - 2 - 2^29 + 1 = 536870911. It has to be reached exactly,
    // without a rounding loss at the end of the track.
    EXPECT_EQ(wideMax - (int)page + 1, TrackPos());
    SendMouse(bar, WM_MOUSEMOVE, grab + 25, 5, MK_LBUTTON);
    // 25 of the 75 free pixels are one third of the way from the lowest to the highest position.
    // The tolerance of 2 allows for rounding in the division.
    EXPECT_NEAR((double)wideMin + (double)(wideMax - (int)page + 1 - (double)wideMin) / 3, (double)TrackPos(), 2.0);
    SendMouse(bar, WM_MOUSEMOVE, grab - 500, 5, MK_LBUTTON);
    EXPECT_EQ(wideMin, TrackPos());
    SendMouse(bar, WM_LBUTTONUP, grab, 5);
}

TEST_F(ScrollBarTest, HoldingAnArrowStepsAtOnceAfterHalfASecondThenEvery50ms)
{
    const int a = m_arrow;
    CZUDPScrollBar& bar = Make(2 * a + 100, 0, 99, 10, 0);
    TimerRecorder timers;
    // The middle of the second arrow, counted back from the end of the bar.
    const int second = 2 * a + 100 - a / 2;
    SendMouse(bar, WM_MOUSEMOVE, second, 5);
    SendMouse(bar, WM_LBUTTONDOWN, second, 5, MK_LBUTTON);
    EXPECT_EQ(1u, Codes(SB_LINEDOWN).size()) << "one step at once";
    ASSERT_EQ(1u, timers.StartedWith(CZUDPScrollBar::kDelayTimer).size());
    EXPECT_EQ(500u, timers.StartedWith(CZUDPScrollBar::kDelayTimer)[0].elapse);
    EXPECT_TRUE(timers.StartedWith(CZUDPScrollBar::kRepeatTimer).empty());

    // Timer messages are sent by hand, so the test does not wait for real time. The delay tick
    // makes no step of its own; it only replaces the delay timer with the repeat timer, and the
    // count stays at 1 until the first repeat tick.
    bar.SendMessage(WM_TIMER, CZUDPScrollBar::kDelayTimer);
    EXPECT_EQ(1u, Codes(SB_LINEDOWN).size());
    EXPECT_FALSE(timers.Running(CZUDPScrollBar::kDelayTimer));
    ASSERT_EQ(1u, timers.StartedWith(CZUDPScrollBar::kRepeatTimer).size());
    EXPECT_EQ(50u, timers.StartedWith(CZUDPScrollBar::kRepeatTimer)[0].elapse);

    bar.SendMessage(WM_TIMER, CZUDPScrollBar::kRepeatTimer);
    bar.SendMessage(WM_TIMER, CZUDPScrollBar::kRepeatTimer);
    EXPECT_EQ(3u, Codes(SB_LINEDOWN).size());
    // Off the arrow the steps stop, the press goes on.
    SendMouse(bar, WM_MOUSEMOVE, a + 50, 5, MK_LBUTTON);
    bar.SendMessage(WM_TIMER, CZUDPScrollBar::kRepeatTimer);
    EXPECT_EQ(3u, Codes(SB_LINEDOWN).size());
    // The pointer now rests on the track after the thumb, but the press still belongs to the arrow
    // and must not turn into paging.
    EXPECT_TRUE(Codes(SB_PAGEDOWN).empty());
    SendMouse(bar, WM_MOUSEMOVE, second, 5, MK_LBUTTON);
    bar.SendMessage(WM_TIMER, CZUDPScrollBar::kRepeatTimer);
    EXPECT_EQ(4u, Codes(SB_LINEDOWN).size());

    SendMouse(bar, WM_LBUTTONUP, second, 5);
    EXPECT_FALSE(timers.Running(CZUDPScrollBar::kRepeatTimer));
    EXPECT_EQ(1u, Codes(SB_ENDSCROLL).size());
    // Killing a timer does not remove a WM_TIMER that is already in the queue, so a late tick
    // after the release must do nothing.
    bar.SendMessage(WM_TIMER, CZUDPScrollBar::kRepeatTimer);
    EXPECT_EQ(4u, Codes(SB_LINEDOWN).size());
}

TEST_F(ScrollBarTest, EachPartPressedSendsItsCodeEvenWithoutAMoveBefore)
{
    // The thumb can move away under a resting pointer; the press still
    // counts where it happens.
    const int a = m_arrow;
    // The thumb covers a to a + 10 here. Pixel 1 is in the first arrow, 2a + 99 is the last pixel
    // of the bar, and a + 80 is on the track after the thumb.
    const struct {
        int along;
        UINT code;
        UINT message;
    } cases[] = {{1, SB_LINEUP, WM_HSCROLL}, {2 * a + 99, SB_LINEDOWN, WM_HSCROLL}, {a + 80, SB_PAGEDOWN, WM_HSCROLL}};
    for (const auto& c : cases) {
        CZUDPScrollBar& bar = Make(2 * a + 100, 0, 99, 10, 0);
        m_host.notices.clear();
        // Makes the thumb the hot part first. A press that trusted the hot part instead of its own
        // point would start a drag and send none of the expected codes.
        SendMouse(bar, WM_MOUSEMOVE, a + 2, 5);   // over the thumb
        SendMouse(bar, WM_LBUTTONDOWN, c.along, 5, MK_LBUTTON);
        SendMouse(bar, WM_LBUTTONUP, c.along, 5);
        ASSERT_EQ(1u, Codes(c.code).size()) << c.along;
        EXPECT_EQ(c.message, Codes(c.code)[0].message);
        EXPECT_EQ(bar.m_hWnd, Codes(c.code)[0].from);
    }
    // At position 50 the thumb starts at a + 50, so a + 10 lies on the track before it and pages
    // up.
    CZUDPScrollBar& bar = Make(2 * a + 100, 0, 99, 10, 50, TRUE);
    m_host.notices.clear();
    SendMouse(bar, WM_LBUTTONDOWN, 5, a + 10, MK_LBUTTON);
    SendMouse(bar, WM_LBUTTONUP, 5, a + 10);
    ASSERT_EQ(1u, Codes(SB_PAGEUP).size());
    EXPECT_EQ((UINT)WM_VSCROLL, Codes(SB_PAGEUP)[0].message);
}

TEST_F(ScrollBarTest, DoubleClicksStepOnArrowsOnlyAndLeavingEndsTheHotPart)
{
    const int a = m_arrow;
    CZUDPScrollBar& bar = Make(2 * a + 100, 0, 99, 10, 0);
    bar.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(1, 5));
    bar.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(a + 50, 5));
    // Delivers whatever the double-clicks left in the queue, so that the counts below include
    // steps that were posted rather than sent.
    trovtest::PumpPending();
    EXPECT_EQ(1u, Codes(SB_LINEUP).size());
    EXPECT_TRUE(Codes(SB_PAGEDOWN).empty());

    // The move makes the thumb hot, so that the leave message has something to clear.
    SendMouse(bar, WM_MOUSEMOVE, a + 2, 5);
    EXPECT_EQ(CZUDPScrollBar::PartThumb, bar.GetHotPart());
    bar.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(CZUDPScrollBar::PartNone, bar.GetHotPart());
}

TEST_F(ScrollBarTest, TheCaptureGoesBackOnlyToAWindowThatStillExists)
{
    const int a = m_arrow;
    CZUDPScrollBar& bar = Make(2 * a + 100, 0, 99, 10, 0);
    for (bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "holder destroyed" : "holder alive");
        CWnd holder;
        ASSERT_TRUE(holder.CreateEx(0, AfxRegisterWndClass(0), "holder", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        holder.SetCapture();
        // A press on the track after the thumb: the bar takes the capture from the holder and has
        // to remember whom to give it back to.
        SendMouse(bar, WM_LBUTTONDOWN, a + 50, 5, MK_LBUTTON);
        EXPECT_EQ(bar.m_hWnd, ::GetCapture());
        // Kept apart because DestroyWindow clears m_hWnd, while the handle is still needed for the
        // comparison.
        const HWND hHolder = holder.m_hWnd;
        if (destroyed)
            holder.DestroyWindow();
        SendMouse(bar, WM_LBUTTONUP, a + 50, 5);
        EXPECT_EQ(destroyed ? nullptr : hHolder, ::GetCapture());
        ::ReleaseCapture();
        if (!destroyed)
            holder.DestroyWindow();
    }
}

TEST_F(ScrollBarTest, DisabledArrowsAreDrawnDisabled)
{
    const int a = m_arrow;
    CZUDPScrollBar& bar = Make(2 * a + 100, 0, 99, 10, 0);
    m_manager->Clear();
    // No explicit redraw follows: enabling or disabling an arrow has to repaint the bar by itself.
    bar.EnableScrollBar(ESB_DISABLE_LTUP);
    const auto buttons = m_manager->Of("DrawScrollBarButton");
    ASSERT_EQ(2u, buttons.size()) << "redrawn at once";
    EXPECT_EQ(TRUE, buttons[0].flags[4]);
    EXPECT_EQ(FALSE, buttons[1].flags[4]);
}

TEST_F(ScrollBarTest, OwnerDrawModeAsksTheOwnerForEachPart)
{
    const int a = m_arrow;
    CZUDPScrollBar& bar = Make(2 * a + 100, 0, 99, 10, 0);
    bar.SetDrawMode(CZUDPScrollBar::DrawByOwner);
    m_manager->Clear();
    bar.RedrawWindow();
    EXPECT_TRUE(m_manager->calls.empty());
    // Two arrows, the thumb and one piece of track. The thumb stands at the start, so there is no
    // track before it to ask for.
    ASSERT_EQ(4u, m_host.ownerDraws.size());
    // The order counts as well: both arrows come first, then the thumb, then the track. Together
    // the four rectangles cover the bar of 2a + 100 pixels without gap or overlap.
    const struct {
        int part;
        BOOL first;
        CRect rect;
    } expected[] = {
        {ScrollBarDrawInfo::ArrowButton, TRUE, CRect(0, 0, a, kThickness)},
        {ScrollBarDrawInfo::ArrowButton, FALSE, CRect(a + 100, 0, 2 * a + 100, kThickness)},
        {ScrollBarDrawInfo::Thumb, FALSE, CRect(a, 0, a + 10, kThickness)},
        {ScrollBarDrawInfo::Track, FALSE, CRect(a + 10, 0, a + 100, kThickness)},
    };
    for (size_t i = 0; i < 4; ++i) {
        const auto& [id, info] = m_host.ownerDraws[i];
        EXPECT_EQ(1, id);
        EXPECT_EQ(&bar, info.pScrollBar);
        EXPECT_NE(nullptr, info.pDC);
        EXPECT_EQ(expected[i].part, info.part) << i;
        EXPECT_EQ(expected[i].first, info.first) << i;
        EXPECT_EQ(expected[i].rect, CRect(info.rect)) << i;
        EXPECT_TRUE(info.horizontal);
    }
}

TEST_F(ScrollBarTest, APlatformBarIsLeftToThePlatform)
{
    const int a = m_arrow;
    CZUDPScrollBar& bar = Make(2 * a + 100, 0, 99, 10, 0);
    // The planner's bar: draw mode 0.
    bar.SetDrawMode(CZUDPScrollBar::DrawPlatform);
    EXPECT_FALSE(bar.IsCustom());
    m_manager->Clear();
    bar.RedrawWindow();
    bar.SetScrollPos(40, TRUE);
    EXPECT_TRUE(m_manager->calls.empty());
    // The position is still kept and answered while the platform does the drawing.
    EXPECT_EQ(40, bar.GetScrollPos());

    // A manager that does not draw scroll bars: the same.
    bar.SetDrawMode(CZUDPScrollBar::DrawByManager);
    EXPECT_TRUE(bar.IsCustom());
    // IsCustom must follow the current manager without another SetDrawMode call. The default
    // manager is shared beyond this test, so the recording one is put back at the end.
    CZUDPVisualManager::SetDefaultManager(nullptr);
    EXPECT_FALSE(bar.IsCustom());
    CZUDPVisualManager::SetDefaultManager(uitest::CRecordingVisualManager::Class());
}

// A dialog, the program's main window, in the library's look with a
// vertical scroll bar (range 0-99, page 10); it records the scroll codes
// the bar sends it.
class CScrollDialog : public CZUDPDialog {
public:
    static const WORD kBarId = 301;
    CScrollDialog() : m_template(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 120, 120, "Scroll")
    {
        // The control is asked for by the platform's class name, so it is a CZUDPScrollBar only if
        // the dialog takes it over, which the test asserts before it uses the bar.
        m_template.AddControl("ScrollBar", "", SBS_VERT, 10, 10, 10, 90, kBarId);
        SetVisualManagerLook(TRUE, FALSE, nullptr);
    }
    BOOL Make() { return CreateIndirect(m_template.Get()); }
    int Count(UINT code) const { return (int)std::count(m_codes.begin(), m_codes.end(), code); }
    CWnd* Bar() { return GetDlgItem(kBarId); }

    std::vector<UINT> m_codes;

protected:
    BOOL OnInitDialog() override
    {
        CZUDPDialog::OnInitDialog();
        SCROLLINFO info = {sizeof(info), SIF_ALL, 0, 99, 10, 0, 0};
        // Sent as a message because Bar() returns a plain CWnd; the window behind the handle
        // handles it, whichever class is attached.
        Bar()->SendMessage(SBM_SETSCROLLINFO, FALSE, (LPARAM)&info);
        return TRUE;
    }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // The code is noted before the base class sees the message, so it is counted whatever the
        // base does with it. The low word of wParam holds the scroll code.
        if (message == WM_VSCROLL)
            m_codes.push_back(LOWORD(wParam));
        return CZUDPDialog::OnWndMsg(message, wParam, lParam, pResult);
    }

private:
    trovtest::DialogTemplate m_template;
};

// The down arrow of a dialog's scroll bar held with the mouse, through the
// dialog's own loop with its idle passes and the bar's own timers: one
// step at once, then repeated steps while the button stays down, and none
// after it is let go.
TEST_F(ScrollBarTest, AnArrowHeldInADialogKeepsSteppingUntilLetGo)
{
    CScrollDialog dlg;
    ASSERT_TRUE(dlg.Make());
    // FromHandlePermanent finds only an object really attached to the handle and never makes a
    // temporary one, so a bar that was not taken over gives null here.
    ASSERT_NE(nullptr, DYNAMIC_DOWNCAST(CZUDPScrollBar, CWnd::FromHandlePermanent(dlg.Bar()->m_hWnd)))
        << "the dialog did not take the bar over";
    CRect client;
    dlg.Bar()->GetClientRect(&client);
    const CPoint downArrow(client.CenterPoint().x, client.bottom - m_arrow / 2);
    // Shared by the later script steps through their reference captures: the count taken after the
    // release is compared with the count a while later.
    int steps = 0;
    trovtest::CScriptedApp app;
    const std::vector<trovtest::CScriptedApp::Step> script = {
        [&] {
            trovtest::PostMouseMove(dlg.Bar()->m_hWnd, downArrow);
            trovtest::PostPress(dlg.Bar()->m_hWnd, downArrow);
            // The button stays down until this holds. One step comes at once and three from repeat
            // ticks, so it takes at least about 500 + 3 x 50 = 650 ms.
            app.NextWhen("four steps while held", [&dlg] { return dlg.Count(SB_LINEDOWN) >= 4; });
        },
        [&] {
            trovtest::PostRelease(dlg.Bar()->m_hWnd, downArrow);
            // The loss of the capture shows that the bar has handled the posted release. Only then
            // does the next step take the count, so a step made before the release is not mistaken
            // for a later one.
            app.NextWhen("the release", [] { return ::GetCapture() == nullptr; });
        },
        [&] { steps = dlg.Count(SB_LINEDOWN); },
        [&] {
            // A few idle passes and more than one repeat period later.
            const DWORD until = ::GetTickCount() + 200;
            // The signed difference stays right when the tick count wraps: with until at 0x10 and
            // the clock at 0xFFFFFFF0 it is -32, so the wait goes on, where a plain comparison
            // would end it at once. The deadline is captured by value because the condition runs
            // after this step has returned.
            app.NextWhen("a while", [until] { return (LONG)(::GetTickCount() - until) >= 0; });
        },
        [&] { app.Check(dlg.Count(SB_LINEDOWN) == steps, "the bar steps on after the release"); },
    };
    const std::vector<std::string> failures = app.RunScript(&dlg, script);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    dlg.DestroyWindow();
}

} // namespace
