#pragma once
// Starting a helper program that lies beside the test program (the message
// probe, the accessible-children probe, the discovery probe): its output
// comes back, and what its crash net caught (tests/common/HelperNetWin.h)
// fails the running test, naming the helper and the fault.
#include <windows.h>

#include <string>

namespace trovtest {

struct HelperRun {
    bool started = false;
    DWORD startError = 0;   // the system's error when it could not be started
    bool timedOut = false;  // it did not end within the time limit and was ended
    DWORD exitCode = ~DWORD(0);
    std::string output;   // its standard output
    std::string errors;   // its error output
};

// Runs the helper with the arguments given, its output and error output
// each into a file of its own.  While it runs, this thread's messages are
// dispatched when asked (a helper that asks this process's windows waits
// for their answers); after the time limit it is ended.  A fault its net
// reported ("test net:" lines), a heap report of Wine's, or an end by an
// exception adds a failure to the running test, and so does a helper that
// could not be started twice in a row.  With bQuietBound the time limit
// counts from the last time the helper's output grew, not from its start:
// a helper that plays a long script and says so as it goes (a line per
// step) is ended only when it has gone quiet for that long.
HelperRun RunHelperProgram(const char* program, const std::string& arguments, bool dispatchMessages,
                           DWORD timeoutMs = 30000, bool bQuietBound = false);

// The folder of the running test program, with its closing separator:
// where the helpers and the modules the tests load lie.
std::string HelperFolder();

// What a helper's run says of faults (empty when nothing): its net's lines,
// Wine's heap reports, the exception that ended it.
std::string HelperFaults(const HelperRun& run);

} // namespace trovtest
