/*
 * Plays one start of a round trip in a child process and holds the text formats both sides share.
 * The parent writes the request to a temporary file, names that file in an environment variable,
 * runs its own executable filtered to one test, then reads the file with ".result" added to its
 * name. The child finds both files through the same variable, so request and result meet without
 * any other channel. Escaping comes first in every record: tabs and newlines can separate fields
 * and lines only because no escaped field contains them.
 */
#include "tests/common/RoundTripStartWin.h"

#include "tests/common/HelperProgramWin.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace trovtest {

std::string EscapedField(const std::string& text)
{
    std::string field;
    for (char c : text) {
        switch (c) {
        case '\\':
            field += "\\\\";
            break;
        case '\t':
            field += "\\t";
            break;
        case '\n':
            field += "\\n";
            break;
        case '\r':
            field += "\\r";
            break;
        default:
            field += c;
        }
    }
    return field;
}

std::string UnescapedField(const std::string& field)
{
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        // A lone backslash at the very end has nothing to pair with and is kept as it stands.
        if (field[i] != '\\' || i + 1 == field.size()) {
            text += field[i];
            continue;
        }
        const char c = field[++i];
        // A character other than t, n or r stands for itself, which is how a doubled backslash
        // becomes one.
        text += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return text;
}

std::vector<std::pair<std::string, std::string>> TaggedLines(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        const size_t space = line.find(' ');
        // Only the first space splits, so "action 1 20 30 0 0" gives the tag "action" and the
        // value "1 20 30 0 0". A line without a space is all tag, with an empty value.
        if (!line.empty())
            lines.emplace_back(line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1));
        // After a last line without a newline this lies past the end of the text, which ends the
        // loop.
        at = end + 1;
    }
    return lines;
}

std::string SeenFieldText(const SeenField& f)
{
    return EscapedField(f.owner) + "\t" + EscapedField(f.name) + "\t" + EscapedField(f.text) + "\t" +
           (f.bRect ? "1" : "0") + " " + std::to_string(f.left) + " " + std::to_string(f.top) + " " +
           std::to_string(f.right) + " " + std::to_string(f.bottom);
}

bool ReadSeenField(const std::string& text, SeenField& f)
{
    // Each search starts behind the tab before it, and a missing tab passes npos on, so testing
    // the last one covers all three.
    const size_t a = text.find('\t'), b = a == std::string::npos ? a : text.find('\t', a + 1),
                 c = b == std::string::npos ? b : text.find('\t', b + 1);
    if (c == std::string::npos)
        return false;
    f.owner = UnescapedField(text.substr(0, a));
    f.name = UnescapedField(text.substr(a + 1, b - a - 1));
    f.text = UnescapedField(text.substr(b + 1, c - b - 1));
    int bRect = 0;
    // The names and text are already in f when this fails, so a caller must not use f after false.
    if (std::sscanf(text.c_str() + c + 1, "%d %ld %ld %ld %ld", &bRect, &f.left, &f.top, &f.right, &f.bottom) != 5)
        return false;
    f.bRect = bRect != 0;
    return true;
}

namespace {

std::string TextOf(const std::string& path)
{
    // A file that can't be opened gives the same empty text as an empty file; a caller that must
    // tell them apart has to look for the file itself.
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, got);
        std::fclose(file);
    }
    return text;
}

bool WriteText(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool bWritten = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The close comes first so that it happens even after a short write, and its result counts
    // because buffered bytes may reach the disk only then.
    return std::fclose(file) == 0 && bWritten;
}

std::string ResultPath(const std::string& requestPath) { return requestPath + ".result"; }

// The last lines of a text, for a finding that shows how a start ended.
std::string LastLines(const std::string& text, int nLines)
{
    // Steps back one newline per line wanted, past the trailing line ends. With "a\nb\nc\n" and 2
    // lines, at goes from 5 to 3 to 1, and the text from there yields b and c. Blank lines use up
    // the count but are not shown.
    size_t at = text.size();
    while (at > 0 && (text[at - 1] == '\n' || text[at - 1] == '\r'))
        --at;
    for (int n = 0; n < nLines && at > 0; ++n) {
        const size_t newline = text.rfind('\n', at - 1);
        at = newline == std::string::npos ? 0 : newline;
    }
    std::string lines;
    size_t from = at;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(from, end - from);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (!line.empty())
            lines += "\n      " + line;
        from = end + 1;
    }
    return lines;
}

// The lines of the start's error output that fail a run of a test
// program (tests/common/TestMain.cpp, scripts/wine-report-watch) and that
// the helpers' own watch does not read: an exception the system swallowed
// in a window callback, a crash nothing handled.
std::string FailingLines(const std::string& errors)
{
    std::string lines;
    size_t at = 0;
    while (at < errors.size()) {
        size_t end = errors.find('\n', at);
        if (end == std::string::npos)
            end = errors.size();
        const std::string line = errors.substr(at, end - at);
        if (line.find(":err:seh:") != std::string::npos || line.find("test program crashed") != std::string::npos)
            lines += "\n      " + line;
        at = end + 1;
    }
    return lines;
}

} // namespace

ChildStart RunStartInNewProcess(const std::string& test, const std::string& request, unsigned long quietBoundMs)
{
    ChildStart start;
    char folder[MAX_PATH] = {};
    char requestPath[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, folder);
    // With the number 0 the system picks an unused name and creates the file, so starts running
    // side by side don't share a request or the result name derived from it.
    if (::GetTempFileNameA(folder, "rts", 0, requestPath) == 0 || !WriteText(requestPath, request)) {
        start.finding = "the start's request could not be written";
        return start;
    }
    char self[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    // Without a separator find_last_of gives npos, and adding 1 wraps to 0, which keeps the whole
    // name.
    const std::string program = std::string(self).substr(std::string(self).find_last_of("\\/") + 1);
    ::SetEnvironmentVariableA(kRoundTripStartVariable, requestPath);
    const HelperRun run = RunHelperProgram(
        program.c_str(), "--gtest_brief=1 --gtest_also_run_disabled_tests --gtest_filter=" + test, true,
        quietBoundMs, true);
    ::SetEnvironmentVariableA(kRoundTripStartVariable, nullptr);
    const std::string resultPath = ResultPath(requestPath);
    // Asked before the file is deleted: a start that handed back an empty result is told from one
    // that wrote none, which the text alone can't show.
    const DWORD dwResult = ::GetFileAttributesA(resultPath.c_str());
    start.result = TextOf(resultPath);
    ::DeleteFileA(resultPath.c_str());
    ::DeleteFileA(requestPath);
    // The first cause that applies is named. The exit code isn't enough by itself, as a filter
    // that matches no test can also end with 0; hence the look for one passed test.
    std::string what;
    if (!run.started)
        what = "it could not be started (error " + std::to_string(run.startError) + ")";
    else if (run.timedOut)
        what = "it went on for " + std::to_string(quietBoundMs / 1000) + " s without a line of progress and was ended";
    else if (run.exitCode != 0 || run.output.find("[  PASSED  ] 1 test") == std::string::npos)
        what = "its run ended with exit code " + std::to_string(run.exitCode) + " and did not pass its one test";
    else if (dwResult == INVALID_FILE_ATTRIBUTES)
        what = "it handed back nothing";
    // Faults count even when the test passed and left a result, so they are joined to whatever
    // cause was found above.
    const std::string faults = HelperFaults(run) + FailingLines(run.errors);
    if (!faults.empty())
        what += std::string(what.empty() ? "" : "; ") + "its run " + faults;
    start.ended = what.empty();
    if (!start.ended)
        start.finding = "the start in a new process failed: " + what + "; its last lines:" +
                        LastLines(run.output, 12) + LastLines(run.errors, 8);
    return start;
}

bool ReadStartRequest(std::string& request)
{
    char path[MAX_PATH] = {};
    const DWORD n = ::GetEnvironmentVariableA(kRoundTripStartVariable, path, MAX_PATH);
    // A value that doesn't fit makes the call return the size it needs, so n at or above MAX_PATH
    // means path holds no usable name.
    if (n == 0 || n >= MAX_PATH)
        return false;
    // True says only that a request was named: an unreadable file arrives as empty text, left to
    // the reader of the request's lines to refuse.
    request = TextOf(path);
    return true;
}

bool WriteStartResult(const std::string& result)
{
    char path[MAX_PATH] = {};
    const DWORD n = ::GetEnvironmentVariableA(kRoundTripStartVariable, path, MAX_PATH);
    return n > 0 && n < MAX_PATH && WriteText(ResultPath(path), result);
}

void NoteStartProgress(const std::string& what)
{
    std::printf("round-trip start: %s\n", what.c_str());
    // Output to a pipe is buffered in blocks; unflushed, the line could reach the parent too late
    // to count as progress within the quiet bound.
    std::fflush(stdout);
}

} // namespace trovtest
