#pragma once
// A start of a round trip's program in a process of its own: the test
// program starts itself again with one test that plays that start (a
// disabled test of its own, run with --gtest_also_run_disabled_tests), the
// start's request in a file whose name TROV_ROUND_TRIP_START gives; the
// start plays, records and closes its program and hands back what it saw
// in a file beside the request.  So each start finds what a real start
// finds: no global, static or singleton of the starts before it, no class
// registered, no image cached.
//
// The start says what it goes on with, a line on its standard output per
// step (NoteStartProgress): the time it is given counts from the last
// such line, so a start that crashes or hangs fails within that bound and
// a long one that goes on is never cut.  Requests and results are lines of
// fields (EscapedField keeps a field on one line, without tabs).
#include "framework/String.h"
#include "tests/common/SeededSequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace trovtest {

// The variable that names the request's file in the run of a start.
constexpr const char* kRoundTripStartVariable = "TROV_ROUND_TRIP_START";

// How long a start may go without a line of progress before it is ended.
constexpr unsigned long kQuietStartBoundMs = 60000;

// A field on one line without tabs, and back.
std::string EscapedField(const std::string& text);
std::string UnescapedField(const std::string& field);
// The lines "<tag> <value>" of a request or a result, in order (empty
// lines left out).
std::vector<std::pair<std::string, std::string>> TaggedLines(const std::string& text);
// A field of what a start saw (SeenField) on one line, and back (false
// when the line is not one).
std::string SeenFieldText(const SeenField& field);
bool ReadSeenField(const std::string& text, SeenField& field);

struct ChildStart {
    bool ended = false;   // it ran to its end and handed back a result
    std::string result;   // what it handed back
    std::string finding;  // what went wrong: empty when it ended whole
};

// Runs the test program itself with the test named by `test` (a full
// "Suite.DISABLED_Name"), the request given; what it handed back, or what
// went wrong: it could not be started, it ended with a fault or a failed
// test, it went quiet for longer than the bound (then it is ended), it
// handed back nothing.
ChildStart RunStartInNewProcess(const std::string& test, const std::string& request,
                                unsigned long quietBoundMs = kQuietStartBoundMs);

// In the run of a start: its request (false when this run was given none).
bool ReadStartRequest(std::string& request);
// In the run of a start: its request read by read (a round trip's own
// reader of its request's lines); a fatal failure of the test when this
// run was given none or it cannot be read.
template <class TRequest, class TRead>
void ReadGivenStartRequest(TRequest& request, TRead read)
{
    std::string text;
    ASSERT_TRUE(ReadStartRequest(text)) << "this test plays a start that a round trip asks for ("
                                        << kRoundTripStartVariable << ")";
    ASSERT_TRUE(read(text, request)) << "the start's request cannot be read:\n" << text;
}

// A seeded user's action as a field of a request or a result (its kind's
// number, then its positions), and back: false when the text is not one or
// its kind lies past the last.
template <class Act>
std::string SeededActionText(const SeededAction<Act>& a)
{
    return std::to_string(int(a.act)) + " " + std::to_string(a.a) + " " + std::to_string(a.b) + " " +
           std::to_string(a.c) + " " + std::to_string(a.d);
}
template <class Act>
bool ReadSeededAction(const std::string& text, SeededAction<Act>& a, Act last)
{
    int act = 0;
    if (std::sscanf(text.c_str(), "%d %d %d %d %d", &act, &a.a, &a.b, &a.c, &a.d) != 5 || act < 0 || act > int(last))
        return false;
    a.act = Act(act);
    return true;
}

// What one start of a seeded user's round trip is asked to do: in which
// registry key, which of the three starts it is (the first plays the
// sequence: a seed's, planned as it is played, or the actions of a list,
// each when the user can do it).
template <class Act>
struct SeededStartRequest {
    CString company;
    int run = 0;
    bool bSeed = false;
    std::uint64_t seed = 0;
    std::vector<SeededAction<Act>> actions;
};

// The request as lines, and back: false when a line is not understood, the
// key is not named or the start is none of the three.
template <class Act>
std::string SeededStartRequestText(const SeededStartRequest<Act>& r)
{
    std::string text = "company " + EscapedField((LPCTSTR)r.company) + "\n";
    text += "run " + std::to_string(r.run) + "\n";
    if (r.bSeed)
        text += "seed " + std::to_string(r.seed) + "\n";
    for (const SeededAction<Act>& a : r.actions)
        text += "action " + SeededActionText(a) + "\n";
    return text;
}
template <class Act>
bool ReadSeededStartRequest(const std::string& text, SeededStartRequest<Act>& r, Act last)
{
    bool bCompany = false;
    for (const auto& [tag, value] : TaggedLines(text)) {
        SeededAction<Act> a;
        if (tag == "company") {
            r.company = UnescapedField(value).c_str();
            bCompany = true;
        } else if (tag == "run") {
            r.run = std::atoi(value.c_str());
        } else if (tag == "seed") {
            r.bSeed = true;
            r.seed = std::strtoull(value.c_str(), nullptr, 10);
        } else if (tag == "action" && ReadSeededAction(value, a, last)) {
            r.actions.push_back(a);
        } else {
            return false;
        }
    }
    return bCompany && r.run >= 0 && r.run < 3;
}

// In the run of a start: hands its result back.
bool WriteStartResult(const std::string& result);
// In the run of a start: a line that says it goes on (on the standard
// output, at once).
void NoteStartProgress(const std::string& what);

} // namespace trovtest
