// A start of a round trip's program in a process of its own
// (tests/common/RoundTripStartWin.h): what the start hands back comes
// back; a start that fails its test, hands back nothing or goes quiet
// fails, saying so, within its bound; a start that goes on saying so is
// not cut.  Each case runs a probe below in a second run of this program.
#include "tests/common/RoundTripStartWin.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

const char kProbes[] = "RoundTripStartProbe.DISABLED_";

} // namespace

// The probes, run only by the test below.
TEST(RoundTripStartProbe, DISABLED_HandsBackItsRequest)
{
    std::string request;
    ASSERT_TRUE(trovtest::ReadStartRequest(request));
    trovtest::NoteStartProgress("the request read");
    ASSERT_TRUE(trovtest::WriteStartResult("handed back: " + request));
}

TEST(RoundTripStartProbe, DISABLED_FailsItsTest)
{
    trovtest::NoteStartProgress("about to fail");
    ADD_FAILURE() << "the start's own check failed";
    trovtest::WriteStartResult("a result all the same");
}

TEST(RoundTripStartProbe, DISABLED_HandsBackNothing) { trovtest::NoteStartProgress("nothing to hand back"); }

// Quiet well past the bound the test gives it (never past the tests'
// bound of a step, should the parent not end it).
TEST(RoundTripStartProbe, DISABLED_GoesQuiet)
{
    trovtest::NoteStartProgress("the last line");
    ::Sleep(20000);
    trovtest::WriteStartResult("too late");
}

// Longer than the bound the test gives it, but saying so more often.
TEST(RoundTripStartProbe, DISABLED_GoesOnSaying)
{
    for (int i = 0; i < 20; ++i) {
        trovtest::NoteStartProgress("still going, " + std::to_string(i));
        ::Sleep(500);
    }
    trovtest::WriteStartResult("went on");
}

TEST(RoundTripStartTest, AStartInItsOwnProcessHandsBackWhatItSawOrFailsSayingWhy)
{
    const struct {
        const char* probe;
        unsigned long quietBoundMs;
        bool ended;
        const char* result;   // what came back, when it ended
        const char* finding;  // part of the finding, when it did not
    } cases[] = {
        {"HandsBackItsRequest", trovtest::kQuietStartBoundMs, true, "handed back: the request\nof two lines\n", ""},
        {"FailsItsTest", trovtest::kQuietStartBoundMs, false, "", "did not pass its one test"},
        {"HandsBackNothing", trovtest::kQuietStartBoundMs, false, "", "it handed back nothing"},
        {"GoesQuiet", 3000, false, "", "it went on for 3 s without a line of progress and was ended"},
        {"GoesOnSaying", 8000, true, "went on", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.probe);
        const trovtest::ChildStart start = trovtest::RunStartInNewProcess(
            std::string(kProbes) + c.probe, "the request\nof two lines\n", c.quietBoundMs);
        EXPECT_EQ(c.ended, start.ended) << start.finding;
        if (c.ended)
            EXPECT_EQ(c.result, start.result);
        else
            EXPECT_NE(std::string::npos, start.finding.find(c.finding)) << start.finding;
    }
    // The failing start's finding shows its last lines.
    const trovtest::ChildStart failing =
        trovtest::RunStartInNewProcess(std::string(kProbes) + "FailsItsTest", "", trovtest::kQuietStartBoundMs);
    EXPECT_NE(std::string::npos, failing.finding.find("the start's own check failed")) << failing.finding;
}
