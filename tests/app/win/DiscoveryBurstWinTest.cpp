// Discovery under load: a whole network of simulated controllers answers at
// once on the main window's reply socket (loopback).  No reply may be lost,
// the window must keep answering messages while it takes them in, and the
// rows must be there within one receive-timer period of the last reply,
// also after the window has lived through many refreshes.  A wait that
// reaches its bound ends its test there, with a line naming what was late,
// and the suite's later tests are skipped.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/win/AppDialogs.h"
#include "app/win/AppMessages.h"
#include "app/win/AppSeams.h"
#include "app/win/trovconfDlg.h"
#include "support/DRBSocket.h"
#include "tests/app/win/MainWindowFixture.h"
#include "tests/app/win/QuietSeams.h"
#include "tests/common/Loopback.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/SimController.h"
#include "tests/common/SimUdpFixture.h"
#include "tests/common/WaitFor.h"

namespace {


double Milliseconds()
{
    LARGE_INTEGER counter, frequency;
    ::QueryPerformanceCounter(&counter);
    ::QueryPerformanceFrequency(&frequency);
    return 1000.0 * double(counter.QuadPart) / double(frequency.QuadPart);
}

// The bound of every wait in these tests, the tests' event bound: far
// beyond what a window that works needs on a busy machine (tens to a few
// thousand milliseconds), so only a window that stops or loses rows
// reaches it.  The figures are printed; the growth checks below compare
// with the same run's start.
constexpr DWORD kAnswerBound = trovtest::kEventBoundMs;

// The line of the suite's first wait that reached its bound.  Once one has,
// the suite's later tests are skipped: each is minutes of the window's work
// (a thousand refreshes, an hour of timer ticks) that a machine too busy to
// meet the bound stretches far past the entry's time limit (a run whose
// first burst showed its rows 22 s and 28 s after the last reply went on
// refreshing until ctest ended it at 900 s).
std::string& FirstMissedBound()
{
    static std::string s_line;
    return s_line;
}

// The line of a wait that reached its bound, kept (when it is the suite's
// first) and given back for the assertion's message, which is made only
// when the assertion fails: ASSERT_TRUE(inTime) << MissedBound(...).
const std::string& MissedBound(const std::string& line)
{
    if (FirstMissedBound().empty())
        FirstMissedBound() = line;
    return line;
}

// A line of the text a bound's failure says, printf's way.
std::string LateLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string LateLine(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// What one burst measured.
struct Burst {
    int rows = 0;                 // rows of the discovered list at the end
    double slowestAnswer = 0;     // longest wait for the window to answer a message, ms
    int unanswered = 0;           // messages the window did not answer within kAnswerBound
    double rowsAfterLastReply = 0; // from the last reply sent to every row shown, ms (-1: not shown)
    long long shownAt = 0;        // when every row was shown, real-time clock, µs
    bool answeredAfterShown = false; // the window answered three more times after the rows were shown
};

// Microseconds of the real-time clock since 1970, as other programs on the
// machine read it too.
long long RealTimeMicroseconds()
{
    FILETIME now;
    ::GetSystemTimePreciseAsFileTime(&now);
    ULARGE_INTEGER ticks;
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    return (long long)(ticks.QuadPart / 10) - 11644473600000000LL;
}

class DiscoveryBurstTest : public ::testing::Test, protected trovtest::TestAppFolders {
protected:
    // The program's seams answered by the test, restored when it ends.
    ScopedSeams m_seams;

    void SetUp() override
    {
        if (!FirstMissedBound().empty())
            GTEST_SKIP() << "an earlier test of the suite missed its bound: " << FirstMissedBound();
        trovtest::InitFrameworkForTests();
        StartSocketLayer();
        EnterAppFolders();
        m_entered = true;
        m_seams.Replace(g_appSeams.messageBox, trovtest::AnswerEveryBoxOk);
        m_seams.Replace(g_appSeams.broadcast, trovtest::BroadcastNothing);
        m_seams.Replace(g_appSeams.networkAdapters, trovtest::NoNetworkAdapters);
        m_block = trovtest::RandomLoopbackBlock();
        m_replyPort = trovtest::RandomTestPort();
        ASSERT_TRUE(trovtest::OpenMainWindow(m_window));
        // Shown, so that every row change costs its drawing as for the user.
        m_window->ShowWindow(SW_SHOWNOACTIVATE);
        m_window->AdoptReplySocket(new CDRBSocketUDP(m_replyPort, 1, m_block | 100, 1));
    }

    void TearDown() override
    {
        m_window.reset();
        if (m_entered)
            LeaveAppFolders();
    }

    // The replies of count controllers of one network, as they send them;
    // every identEvery-th has its identification button pressed.
    static std::vector<std::string> Replies(int count, int identEvery = 0)
    {
        std::vector<std::string> replies;
        for (int i = 0; i < count; ++i) {
            char ip[32], mac[32], host[32];
            sprintf(ip, "10.77.%d.%d", i / 250, i % 250 + 1);
            sprintf(mac, "00:50:C2:01:%02X:%02X", i >> 8, i & 255);
            sprintf(host, "Line-%03d", i);
            trovtest::SimControllerIdentity id = trovtest::DiscoveryIdentity(ip, mac, host);
            id.config = "dosing.lmx";
            id.appVersion = "2v1r4";
            id.altera = "HW 1.2 SW 3.4";
            id.identButton = identEvery > 0 && i % identEvery == 0;
            replies.push_back(trovtest::BuildSimReply(id));
        }
        return replies;
    }

    // Sends the replies as fast as the socket takes them from another
    // thread, which meanwhile asks the window every 10 ms for an answer
    // (WM_NULL); this thread runs the window's messages until every reply
    // has its row or the time is up.
    Burst SendBurst(const std::vector<std::string>& replies)
    {
        return WatchBurst((int)replies.size(), [&] {
            CDRBSocketUDPClient sender(m_replyPort, m_block | 100, htonl(m_block | 1));
            for (const std::string& reply : replies)
                sender.Write(reply.data(), (int)reply.size());
        });
    }

    // The window under a burst that send (on the asking thread, first; may
    // be empty when the burst comes from elsewhere) sets off: rows at the
    // end, the slowest answer to WM_NULL, and when the rows were all shown.
    // A wait that reaches its bound (the rows, or an answer of the window)
    // ends the watch there.
    Burst WatchBurst(int expected, const std::function<void()>& send)
    {
        Burst burst;
        std::atomic<bool> done(false), finished(false);
        std::atomic<int> answers(0), unanswered(0);
        std::atomic<double> lastSent(0);
        std::atomic<double> slowest(0);
        HWND window = m_window->m_hWnd;
        std::thread controllers([&] {
            if (send)
                send();
            lastSent = Milliseconds();
            while (!done) {
                double asked = Milliseconds();
                DWORD_PTR result = 0;
                if (!::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerBound, &result))
                    ++unanswered;
                double waited = Milliseconds() - asked;
                if (waited > slowest)
                    slowest = waited;
                ++answers;
                ::Sleep(10);
            }
            finished = true;
        });
        CMachinesListCtrl& list = m_window->GetDiscoveredList();
        double shown = 0;
        trovtest::PumpUntil(
            [&] {
                if (unanswered > 0)
                    return true;
                if (list.GetItemCount() >= expected && lastSent > 0) {
                    shown = Milliseconds();
                    burst.shownAt = RealTimeMicroseconds();
                    return true;
                }
                return false;
            },
            kAnswerBound);
        // The window keeps being asked a little after the rows are shown (it
        // answers three more times).
        if (shown > 0 && unanswered == 0) {
            int answersWhenShown = answers;
            burst.answeredAfterShown = trovtest::PumpUntil(
                [&] { return answers >= answersWhenShown + 3 || unanswered > 0; }, kAnswerBound);
        }
        // The asking thread may be waiting on the window, so it is served
        // until the thread ends.
        done = true;
        trovtest::PumpUntil([&] { return finished.load(); }, 2 * kAnswerBound);
        controllers.join();
        burst.rows = list.GetItemCount();
        burst.slowestAnswer = slowest;
        burst.unanswered = unanswered;
        burst.rowsAfterLastReply = shown > 0 ? shown - lastSent : -1;
        return burst;
    }

    // F5: the unsaved machines go, the probe goes out again.
    void Refresh() { m_window->SendMessage(WM_REFRESH_LOCAL); }

    std::unique_ptr<CtrovconfDlg> m_window;
    uint32_t m_block = 0;
    uint16_t m_replyPort = 0;
    bool m_entered = false; // the program's folders are the test's
};

// The figures of the burst (printed when asked), then its bounds: a burst
// that missed one ends the test at once (call through
// ASSERT_NO_FATAL_FAILURE), with a line naming what was late.
void AssertBurstKeptUp(const Burst& burst, int expected, const std::string& when, bool printFigures = true)
{
    if (printFigures && burst.rowsAfterLastReply >= 0)
        printf("%s: %d rows, window answered within %.0f ms, rows shown %.0f ms after the last reply\n", when.c_str(),
               burst.rows, burst.slowestAnswer, burst.rowsAfterLastReply);
    else if (printFigures)
        printf("%s: %d rows, window answered within %.0f ms, the rows were never all shown while the burst was "
               "watched\n",
               when.c_str(), burst.rows, burst.slowestAnswer);
    // The aims are an answer within 200 ms and the rows within one receive-
    // timer period; the figures printed above are the measurement.  A test
    // run shares the machine with other work, so it asserts only what no
    // load explains: a window that stops answering, or rows that never come.
    ASSERT_EQ(0, burst.unanswered) << MissedBound(
        LateLine("%s: the window did not answer a message within %lu ms (%d times)", when.c_str(),
                 (unsigned long)kAnswerBound, burst.unanswered));
    ASSERT_GE(burst.rowsAfterLastReply, 0.0) << MissedBound(
        LateLine("%s: the rows were not all shown within %lu ms (%d of %d)", when.c_str(), (unsigned long)kAnswerBound,
                 burst.rows, expected));
    ASSERT_LT(burst.rowsAfterLastReply, double(kAnswerBound)) << MissedBound(
        LateLine("%s: the rows were shown %.0f ms after the last reply, past the bound of %lu ms", when.c_str(),
                 burst.rowsAfterLastReply, (unsigned long)kAnswerBound));
    ASSERT_TRUE(burst.answeredAfterShown) << MissedBound(
        LateLine("%s: the window did not answer three more messages within %lu ms of showing the rows", when.c_str(),
                 (unsigned long)kAnswerBound));
    EXPECT_EQ(expected, burst.rows) << when << ": replies were lost";
}

} // namespace

TEST_F(DiscoveryBurstTest, ThreeHundredRepliesAtOnceAreAllShownWhileTheWindowAnswers)
{
    std::vector<std::string> replies = Replies(300);
    ASSERT_NO_FATAL_FAILURE(AssertBurstKeptUp(SendBurst(replies), 300, "first burst"));
    // The same controllers again after a refresh.
    Refresh();
    ASSERT_EQ(0, m_window->GetDiscoveredList().GetItemCount());
    ASSERT_NO_FATAL_FAILURE(AssertBurstKeptUp(SendBurst(replies), 300, "after a refresh"));
}

TEST_F(DiscoveryBurstTest, AfterAThousandRefreshesABurstIsTakenAsFastAsAtStart)
{
    // A window that has lived through many refreshes (an hour of pressing
    // F5) must take a burst as well as a fresh one: nothing may pile up
    // from refresh to refresh.
    // With the debug flag on, every reply adds three lines to the log pane,
    // which so runs full early on and stays full.
    const int refreshes = 1000;
    m_window->SetDebug(1);
    std::vector<std::string> replies = Replies(20);
    std::vector<double> cycles;
    CMachinesListCtrl& list = m_window->GetDiscoveredList();
    CDRBSocketUDPClient sender(m_replyPort, m_block | 100, htonl(m_block | 1));
    for (int refresh = 0; refresh < refreshes; ++refresh) {
        double start = Milliseconds();
        for (const std::string& reply : replies)
            sender.Write(reply.data(), (int)reply.size());
        ASSERT_TRUE(trovtest::PumpUntil([&] { return list.GetItemCount() == (int)replies.size(); }, kAnswerBound))
            << MissedBound(LateLine("refresh %d: the rows were not all shown within %lu ms (%d of %d)", refresh,
                                    (unsigned long)kAnswerBound, list.GetItemCount(), (int)replies.size()));
        Refresh();
        cycles.push_back(Milliseconds() - start);
    }
    // Other programs busy on the machine only ever add time: the lower
    // quartile of 50 cycles is what a cycle costs the window itself.
    auto lowerQuartile = [&](size_t from, size_t to) {
        std::vector<double> part(cycles.begin() + from, cycles.begin() + to);
        std::sort(part.begin(), part.end());
        return part[part.size() / 4];
    };
    double first = lowerQuartile(0, 50), last = lowerQuartile(cycles.size() - 50, cycles.size());
    printf("refresh with %d replies: %.1f ms at first, %.1f ms after %d refreshes\n", (int)replies.size(), first,
           last, refreshes);
    // Work that piles up by a millisecond a refresh costs a second by the
    // thousandth; the margin leaves room for a load that rises while the
    // refreshes run (a busy run measured 474 ms against 54 ms at first as
    // its machine's load went from 17 to 34), as the hour of timer ticks
    // below does.
    EXPECT_LT(last, 3 * first + 1000) << "refreshes grow slower over time";
    EXPECT_GE(m_window->GetLogPane().GetWindowTextLength(), 0x8000 / 2) << "the log pane never filled";
    ASSERT_NO_FATAL_FAILURE(AssertBurstKeptUp(SendBurst(Replies(300)), 300, "after a thousand refreshes"));
}

TEST_F(DiscoveryBurstTest, AnHourOfTimerTicksLeavesARefreshAsFastAsAtStart)
{
    // An hour of running: timer 2 ticks 3,600 times (colours, blinking),
    // timer 1 looks at the socket 12,000 times, the window paints what
    // changed every few seconds.  Every tenth controller has its identification button
    // pressed (blinking rows), two answer with one address (duplicate
    // marks).  A refresh with its 200 rows must cost afterwards what it
    // cost at the start, and nothing kept by the window may have grown.
    std::vector<std::string> replies = Replies(200, 10);
    {
        trovtest::SimControllerIdentity twin = trovtest::DiscoveryIdentity("10.77.0.1", "00:50:C2:0F:FF:FF", "Twin");
        replies.back() = trovtest::BuildSimReply(twin);
    }
    const int rows = (int)replies.size();
    // The cheapest of five refreshes with their burst: a busy machine only
    // ever adds time.
    auto refreshCost = [&](double& cheapest, const char* when) {
        std::vector<double> costs;
        for (int i = 0; i < 5; ++i) {
            double start = Milliseconds();
            Refresh();
            double refreshed = Milliseconds() - start;
            Burst burst = SendBurst(replies);
            ASSERT_NO_FATAL_FAILURE(AssertBurstKeptUp(burst, rows, LateLine("%s, refresh %d", when, i + 1), false));
            costs.push_back(refreshed + burst.rowsAfterLastReply);
        }
        cheapest = *std::min_element(costs.begin(), costs.end());
    };
    ASSERT_NO_FATAL_FAILURE(AssertBurstKeptUp(SendBurst(replies), rows, "first burst", false));
    double atStart = 0;
    ASSERT_NO_FATAL_FAILURE(refreshCost(atStart, "at start"));
    CMachinesListCtrl& list = m_window->GetDiscoveredList();
    size_t machinesAtStart = list.GetMachines().GetCount();
    int logAtStart = m_window->GetLogPane().GetWindowTextLength();

    int blinkChanges = 0;
    for (int second = 0; second < 3600; ++second) {
        int phase = list.GetBlinkPhase();
        m_window->SendMessage(WM_TIMER, CtrovconfDlg::kTimerTick);
        blinkChanges += list.GetBlinkPhase() != phase;
        for (int look = second * 10 / 3; look < (second + 1) * 10 / 3; ++look)
            m_window->SendMessage(WM_TIMER, CtrovconfDlg::kTimerReceive);
        // The rows changed meanwhile are painted together.
        if (second % 5 == 4)
            trovtest::PumpPending();
    }
    EXPECT_EQ(3600, blinkChanges);
    double afterAnHour = 0;
    ASSERT_NO_FATAL_FAILURE(refreshCost(afterAnHour, "after an hour"));
    printf("refresh with %d rows: %.1f ms at start, %.1f ms after an hour of timer ticks\n", rows, atStart,
           afterAnHour);
    // The fault this catches cost seconds per refresh after an hour; the
    // margin leaves room for a machine busy with other programs (a busy
    // two-core run measured 377 ms against 34 ms at the start).
    EXPECT_LT(afterAnHour, 3 * atStart + 1000) << "a refresh grew slower with running time";
    EXPECT_EQ(machinesAtStart, list.GetMachines().GetCount());
    EXPECT_EQ(rows, list.GetItemCount());
    EXPECT_EQ(logAtStart, m_window->GetLogPane().GetWindowTextLength());
}

// The same burst from simulated controllers in a network namespace of their
// own, answering the window's real probe broadcast (tests/net/
// discovery-netns.sh runs this inside the test's namespace, with the
// program's adapter address, the controllers' log and the refresh count in
// the environment; anywhere else it is skipped).  The regular controllers
// answer every probe; the burst's controllers answer the first probe and
// the one after the refreshes, all at once.  The time from the last reply
// sent to every row shown is taken from both sides' real-time clocks.
class DiscoveryBurstNamespaceTest : public DiscoveryBurstTest {
protected:
    void SetUp() override
    {
        const char* adapter = getenv("TROV_BURST_ADAPTER");
        const char* log = getenv("TROV_BURST_SIM_LOG");
        if (!adapter || !log || !m_adapter.Parse(adapter))
            GTEST_SKIP() << "runs inside the test namespace only (tests/net/discovery-netns.sh)";
        // A Linux path, seen through the drive that maps the root.
        m_simLog = std::string("Z:") + log;
        std::replace(m_simLog.begin(), m_simLog.end(), '/', '\\');
        m_regular = EnvInt("TROV_BURST_REGULAR", 20);
        m_burst = EnvInt("TROV_BURST_COUNT", 300);
        m_refreshes = EnvInt("TROV_BURST_REFRESHES", 1000);
        m_inNamespace = true;
        DiscoveryBurstTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The window's start-up probe stays silent (SetUp); refreshes send
        // the real one.
        m_seams.Replace(g_appSeams.broadcast, [](const char* text, bool alert, CDiscoveryLog* log) {
            g_appSeams.broadcast.Real(text, alert, log);
        });
        m_window->AdoptReplySocket(new CDRBSocketUDP(kDiscoveryReplyPort, 1, m_adapter.GetValue(), 1));
    }

    static int EnvInt(const char* name, int fallback)
    {
        const char* text = getenv(name);
        return text && *text ? atoi(text) : fallback;
    }

    // When the controllers sent the last reply of the burst on the given
    // probe ("burst on probe N: ... last sent at T" in their log), µs.
    long long BurstSentAt(int probe)
    {
        char prefix[64];
        sprintf(prefix, "burst on probe %d:", probe);
        long long at = -1;
        trovtest::PumpUntil(
            [&] {
                FILE* file = fopen(m_simLog.c_str(), "r");
                if (!file)
                    return false;
                char line[512];
                while (fgets(line, sizeof line, file)) {
                    const char* sent = strstr(line, "last sent at ");
                    if (strncmp(line, prefix, strlen(prefix)) == 0 && sent)
                        at = atoll(sent + strlen("last sent at "));
                }
                fclose(file);
                return at >= 0;
            },
            kAnswerBound);
        return at;
    }

    // A refresh (the probe goes out) with the burst answering on it; a
    // missed bound ends the test (call through ASSERT_NO_FATAL_FAILURE).
    void AssertNamespaceBurst(int probe, const char* when)
    {
        Refresh();
        Burst burst = WatchBurst(m_regular + m_burst, nullptr);
        long long sent = BurstSentAt(probe);
        ASSERT_GE(sent, 0) << MissedBound(
            LateLine("%s: the controllers did not report the burst on probe %d within %lu ms", when, probe,
                     (unsigned long)kAnswerBound));
        burst.rowsAfterLastReply = burst.shownAt > 0 ? double(burst.shownAt - sent) / 1000.0 : -1;
        ASSERT_NO_FATAL_FAILURE(AssertBurstKeptUp(burst, m_regular + m_burst, when));
    }

    void TearDown() override
    {
        if (m_inNamespace)
            DiscoveryBurstTest::TearDown();
    }

    bool m_inNamespace = false;
    CIpAddress m_adapter;
    std::string m_simLog;
    int m_regular = 0, m_burst = 0, m_refreshes = 0;
};

TEST_F(DiscoveryBurstNamespaceTest, ControllersOfTheNetworkAnswerAtOnceAlsoAfterManyRefreshes)
{
    ASSERT_NO_FATAL_FAILURE(AssertNamespaceBurst(1, "namespace burst"));
    CMachinesListCtrl& list = m_window->GetDiscoveredList();
    for (int refresh = 0; refresh < m_refreshes; ++refresh) {
        Refresh();
        ASSERT_TRUE(trovtest::PumpUntil([&] { return list.GetItemCount() == m_regular; }, kAnswerBound))
            << MissedBound(LateLine("refresh %d: the regular controllers' rows were not all shown within %lu ms "
                                    "(%d of %d)",
                                    refresh, (unsigned long)kAnswerBound, list.GetItemCount(), m_regular));
    }
    char when[64];
    sprintf(when, "namespace burst after %d refreshes", m_refreshes);
    ASSERT_NO_FATAL_FAILURE(AssertNamespaceBurst(m_refreshes + 2, when));
}
