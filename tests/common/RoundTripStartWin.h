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
#include "tests/common/SeededSequence.h"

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
// In the run of a start: hands its result back.
bool WriteStartResult(const std::string& result);
// In the run of a start: a line that says it goes on (on the standard
// output, at once).
void NoteStartProgress(const std::string& what);

} // namespace trovtest
