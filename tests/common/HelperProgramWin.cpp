/*
 * Runs a helper program as a child process and gathers what it left behind. Its two outputs go
 * into temporary files, which are read and deleted once it has ended or been ended; files rather
 * than pipes mean that the helper never blocks on a reader. The waiting loop can serve this
 * thread's messages meanwhile. RunHelperProgram adds one retry of a failed start and turns the
 * findings of HelperFaults into test failures.
 */
#include "tests/common/HelperProgramWin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace trovtest {

std::string HelperFolder()
{
    char self[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string folder(self);
    // The separator stays: in "C:\t\a.exe" the last one is at 4, so erasing from 5 leaves "C:\t\".
    // Without one, npos + 1 wraps to 0 and the result is empty.
    folder.erase(folder.find_last_of("\\/") + 1);
    return folder;
}

namespace {

// A temporary file the helper inherits as one of its outputs.
HANDLE InheritedTempFile(std::string& path)
{
    char tempFolder[MAX_PATH] = {};
    char tempFile[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, tempFolder);
    ::GetTempFileNameA(tempFolder, "hlp", 0, tempFile);
    path = tempFile;
    // TRUE makes the handle inheritable, without which the child could not write through it.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    return ::CreateFileA(tempFile, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS, 0,
                         nullptr);
}

// Reads in binary, so carriage returns come back as the helper wrote them, and deletes the file.
// One that cannot be opened gives an empty text.
std::string TakeFile(const std::string& path)
{
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, got);
        std::fclose(file);
    }
    ::DeleteFileA(path.c_str());
    return text;
}

} // namespace

namespace {

// The size of the file an inherited handle writes to.
LONGLONG WrittenSize(HANDLE file)
{
    LARGE_INTEGER size = {};
    return ::GetFileSizeEx(file, &size) ? size.QuadPart : 0;
}

HelperRun RunHelperProgramOnce(const char* program, const std::string& arguments, bool dispatchMessages,
                               DWORD timeoutMs, bool bQuietBound)
{
    HelperRun run;
    std::string outputPath;
    std::string errorsPath;
    HANDLE output = InheritedTempFile(outputPath);
    HANDLE errors = InheritedTempFile(errorsPath);
    if (output != INVALID_HANDLE_VALUE && errors != INVALID_HANDLE_VALUE) {
        std::string command = "\"" + HelperFolder() + program + "\"";
        if (!arguments.empty())
            command += " " + arguments;
        // CreateProcessA takes a non-const command line, so the text is copied into a writable
        // buffer with its own terminator.
        std::vector<char> commandLine(command.begin(), command.end());
        commandLine.push_back('\0');
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = output;
        startup.hStdError = errors;
        PROCESS_INFORMATION process = {};
        run.started = ::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                       &startup, &process) != FALSE;
        if (!run.started)
            run.startError = ::GetLastError();
        if (run.started) {
            DWORD start = ::GetTickCount();
            LONGLONG written = 0;
            for (;;) {
                // Returns at the helper's end, at a new message when dispatching, or after 200 ms,
                // so that the file size and the clock are looked at even when nothing happens.
                const DWORD wait = dispatchMessages
                                       ? ::MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 200, QS_ALLINPUT)
                                       : ::WaitForSingleObject(process.hProcess, 200);
                // Growth restarts the clock: with a limit of 30000 ms, a helper that last wrote at
                // 25 s may stay quiet until about 55 s.
                if (bQuietBound && WrittenSize(output) != written) {
                    written = WrittenSize(output);
                    start = ::GetTickCount();
                }
                // Only the process handle gives WAIT_OBJECT_0; a waiting message gives the value
                // after it. The unsigned subtraction stays right when the tick count wraps.
                if (wait == WAIT_OBJECT_0 || ::GetTickCount() - start > timeoutMs)
                    break;
                MSG msg;
                while (dispatchMessages && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                    ::DispatchMessageA(&msg);
            }
            // Asked again without waiting, because the helper may have ended just as the time ran
            // out; only one that still runs counts as timed out.
            if (::WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) {
                run.timedOut = true;
                ::TerminateProcess(process.hProcess, 1);
            }
            ::WaitForSingleObject(process.hProcess, 5000);
            ::GetExitCodeProcess(process.hProcess, &run.exitCode);
            ::CloseHandle(process.hThread);
            ::CloseHandle(process.hProcess);
        }
    }
    // Both handles are closed before TakeFile, which could not delete a file held open here
    // without delete sharing.
    if (output != INVALID_HANDLE_VALUE)
        ::CloseHandle(output);
    if (errors != INVALID_HANDLE_VALUE)
        ::CloseHandle(errors);
    run.output = TakeFile(outputPath);
    run.errors = TakeFile(errorsPath);
    return run;
}

} // namespace

HelperRun RunHelperProgram(const char* program, const std::string& arguments, bool dispatchMessages, DWORD timeoutMs,
                           bool bQuietBound)
{
    // A helper that could not be started is most often a process that Wine
    // ended in its start (its process creation then fails with
    // ERROR_INTERNAL_ERROR), which a busy machine seldom sees and not twice
    // at once: it is started once more, and that start stands.
    HelperRun run = RunHelperProgramOnce(program, arguments, dispatchMessages, timeoutMs, bQuietBound);
    if (!run.started) {
        // Kept aside because the second run overwrites the whole result, and the failure message
        // names both errors.
        const DWORD firstError = run.startError;
        run = RunHelperProgramOnce(program, arguments, dispatchMessages, timeoutMs, bQuietBound);
        if (!run.started) {
            ADD_FAILURE() << "the helper program " << program << " could not be started (error " << run.startError
                          << "; a first start: error " << firstError << ")";
            return run;
        }
    }
    // A time-out alone adds no failure: the helper is ended with exit code 1, which HelperFaults
    // passes over, and the caller has timedOut to look at.
    const std::string faults = HelperFaults(run);
    if (!faults.empty())
        ADD_FAILURE() << "the helper program " << program << " " << faults;
    return run;
}

std::string HelperFaults(const HelperRun& run)
{
    std::string faults;
    std::size_t at = 0;
    while (at < run.errors.size()) {
        std::size_t end = run.errors.find('\n', at);
        // A last line without a newline still counts; at then passes the size and the loop ends.
        if (end == std::string::npos)
            end = run.errors.size();
        std::string line = run.errors.substr(at, end - at);
        at = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (line.compare(0, 10, "test net: ") == 0) {
            faults += "\n  " + line.substr(10);
        } else if (line.find(":heap:") != std::string::npos) {
            // Wine's heap report of the helper, with its channel renamed so
            // that the watcher of this program's own error output does not
            // take it for this program's.
            const std::size_t channel = line.find(":heap:");
            faults += "\n  Wine: " + line.replace(channel, 6, ":heap(helper):");
        }
    }
    // Exception codes of error severity start at 0xC0000000, so 0xC0000005 is reported while 86 is
    // not. All bits set is left out: exitCode holds it before any process has run, and an exit
    // code of -1 looks the same.
    if (run.exitCode >= 0xC0000000 && run.exitCode != ~DWORD(0)) {
        char code[64];
        std::snprintf(code, sizeof code, "\n  it ended with exception %08lX", run.exitCode);
        faults += code;
    }
    if (faults.empty())
        return faults;
    return "reported faults:" + faults;
}

} // namespace trovtest
