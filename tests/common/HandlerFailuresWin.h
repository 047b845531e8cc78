#pragma once
// Exceptions that a framework window's handler, or a C callback the
// framework guards, let escape: the framework's window procedure (or the
// guard around a handler the system calls itself, such as a dialog's
// initialisation) catches them, counts them and goes on with the safe
// answer (framework/win/Wnd.h), so nothing else would fail.  The test
// programs, the gallery and the program smoke test fail each unit of work
// during which one happened, naming the message its handler was on; a test
// that makes a handler throw on purpose says so with an
// ExpectHandlerFailures scope around it.
#include <string>

namespace trovtest {

// While it lives, the handler failures that happen are the test's own: it
// excuses every one, so a test ends it right after the failure it means
// (a block around the call and the check of Count()), and a later failure
// of the test is still seen.
class ExpectHandlerFailures {
public:
    ExpectHandlerFailures();
    ~ExpectHandlerFailures();
    ExpectHandlerFailures(const ExpectHandlerFailures&) = delete;
    ExpectHandlerFailures& operator=(const ExpectHandlerFailures&) = delete;

    // How many happened since the scope began.
    long Count() const;

private:
    long m_start;
};

// Watches one unit of work (a test, a picture): Begin at its start, then
// Unexpected at its end says which failures no scope expected (empty when
// there were none).
class HandlerFailureWatch {
public:
    void Begin();
    std::string Unexpected();

private:
    long m_start = 0;
    long m_expectedAtStart = 0;
};

// A window message as a reader knows it: "WM_PAINT (0x000F)", a registered
// message by its name, "WM_APP+2 (0x8002)".
std::string MessageName(unsigned message);

} // namespace trovtest
