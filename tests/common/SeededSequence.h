#pragma once
// Seeded sequences of a user's actions, for the round-trip tests that play
// what no fixed test thought of: a fixed pseudo-random generator (the same
// seed plays the same sequence with every compiler and library), the seeds
// a run plays (a fixed list, or a range named by TROV_ROUND_TRIP_SEEDS for a
// longer run by scripts/round-trip), the line that names a failing seed,
// the shrinking of a failing sequence to one no step of which can go, and
// the record of what the user sees that a round trip compares.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace trovtest {

// splitmix64: small, fast, and defined bit for bit.
class CSeededRandom {
public:
    explicit CSeededRandom(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number in [0, n), n > 0.
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    // A number in [low, high].
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <class T>
    const T& Pick(const std::vector<T>& from) { return from[static_cast<size_t>(Below(static_cast<int>(from.size())))]; }

private:
    std::uint64_t m_state;
};

// An action of a seeded user: its kind, and the positions it names (what
// each names is the kind's: a toolbar, its button, how a menu closes...);
// a position beyond what the program has counts on from the start.
template <class Act>
struct SeededAction {
    Act act{};
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
};

// A row of a planner's table of kinds: the kind, its name in the user's
// words, and how often the planner picks it, of the kinds it may pick.
template <class Act>
struct ActionKind {
    Act act;
    const char* name;
    int weight;
};

// The kinds of the table, in its order.
template <class Act, std::size_t N>
std::vector<Act> KindsIn(const ActionKind<Act> (&table)[N])
{
    std::vector<Act> kinds;
    for (const ActionKind<Act>& kind : table)
        kinds.push_back(kind.act);
    return kinds;
}

// The kind's name in the table; "?" for a kind it lacks.
template <class Act, std::size_t N>
const char* KindNameIn(const ActionKind<Act> (&table)[N], Act act)
{
    for (const ActionKind<Act>& kind : table)
        if (kind.act == act)
            return kind.name;
    return "?";
}

// The position n (0 the first) in words: "1st", "2nd", "3rd", "4th",
// "11th", "21st".
inline std::string Ordinal(int n)
{
    const int k = n + 1;
    const char* suffix = (k % 100 >= 11 && k % 100 <= 13) ? "th"
                         : k % 10 == 1                     ? "st"
                         : k % 10 == 2                     ? "nd"
                         : k % 10 == 3                     ? "rd"
                                                           : "th";
    return std::to_string(k) + suffix;
}

// A sequence in words, its actions numbered: "1. <words>; 2. <words>".
template <class Step, class Words>
std::string NumberedWords(const std::vector<Step>& steps, Words words)
{
    std::string text;
    for (std::size_t i = 0; i < steps.size(); ++i)
        text += (i == 0 ? "" : "; ") + std::to_string(i + 1) + ". " + words(steps[i]);
    return text;
}

// The kind of the next action, favouring the second use: in `percent` of
// the picks one of the possible kinds the sequence has already done (so
// that a thing opened, dragged or edited once is done again in the same
// run), else any of the possible kinds; `possible` is not empty.
template <class Kind>
Kind PickKindFavouringRepeats(CSeededRandom& random, const std::vector<Kind>& possible, const std::vector<Kind>& done,
                              int percent)
{
    std::vector<Kind> again;
    for (const Kind& kind : possible)
        for (const Kind& before : done)
            if (kind == before) {
                again.push_back(kind);
                break;
            }
    if (!again.empty() && random.Chance(percent))
        return random.Pick(again);
    return random.Pick(possible);
}

// The kinds of `kinds` that no sequence of the list does twice: what a
// list of seeds leaves without its second use in one run.
template <class Kind>
std::vector<Kind> KindsNeverDoneTwice(const std::vector<std::vector<Kind>>& sequences, const std::vector<Kind>& kinds)
{
    std::vector<Kind> never;
    for (const Kind& kind : kinds) {
        bool twice = false;
        for (const std::vector<Kind>& sequence : sequences) {
            int n = 0;
            for (const Kind& done : sequence)
                n += done == kind ? 1 : 0;
            twice = twice || n >= 2;
        }
        if (!twice)
            never.push_back(kind);
    }
    return never;
}

// The seeds a run plays: TROV_ROUND_TRIP_SEEDS="first:count" (or "seed"),
// set by scripts/round-trip for a longer run, else the fixed list the
// test gives, which .ci/run plays.
inline std::vector<std::uint64_t> RoundTripSeeds(const std::vector<std::uint64_t>& fixed)
{
    const char* text = std::getenv("TROV_ROUND_TRIP_SEEDS");
    if (text == nullptr || *text == '\0')
        return fixed;
    char* end = nullptr;
    const unsigned long long first = std::strtoull(text, &end, 10);
    unsigned long long count = 1;
    if (end != nullptr && *end == ':')
        count = std::strtoull(end + 1, &end, 10);
    std::vector<std::uint64_t> seeds;
    for (unsigned long long i = 0; i < count; ++i)
        seeds.push_back(first + i);
    return seeds;
}

// How a round trip plays a sequence: with posted input or the system's own
// (SendInput, on the run's own desktop), its starts in the test's process
// or each start in a process of its own (tests/common/RoundTripStartWin.h).
struct RoundTripWay {
    bool bSystemInput = false;
    bool bNewProcesses = false;
};

inline std::string WayWords(const RoundTripWay& way)
{
    return std::string(way.bSystemInput ? "the system's input" : "posted input") +
           (way.bNewProcesses ? ", each start a new process" : ", the starts in one process");
}

// The way as a row of a table of named sequences names it after its
// actions ("" for the default, posted input in one process).
inline std::string WayCode(const RoundTripWay& way)
{
    if (!way.bSystemInput && !way.bNewProcesses)
        return "";
    return std::string(", Way{") + (way.bSystemInput ? "true" : "false") + ", " +
           (way.bNewProcesses ? "true" : "false") + "}";
}

// The way given, unless the run asks for another: TROV_ROUND_TRIP_INPUT
// (system, posted) and TROV_ROUND_TRIP_PROCESSES (new, same) choose one
// way for every seed or named row of a run.
inline RoundTripWay WayAsAsked(RoundTripWay way)
{
    if (const char* input = std::getenv("TROV_ROUND_TRIP_INPUT"); input != nullptr && *input != '\0')
        way.bSystemInput = std::string(input) == "system";
    if (const char* processes = std::getenv("TROV_ROUND_TRIP_PROCESSES"); processes != nullptr && *processes != '\0')
        way.bNewProcesses = std::string(processes) == "new";
    return way;
}

// The way a seed is played: by the system's input when its number is odd,
// each start a new process when the number's second bit is set (so any
// four seeds in a row play all four ways), unless the run asks for one.
inline RoundTripWay WayOfSeed(std::uint64_t seed)
{
    return WayAsAsked(RoundTripWay{seed % 2 == 1, (seed / 2) % 2 == 1});
}

// The line scripts/round-trip collects: one per failing seed, on the
// standard output, whatever gtest prints around it.
inline void ReportFailingSeed(const char* suite, std::uint64_t seed, const std::string& sequence)
{
    std::printf("round-trip failing seed: %s %llu: %s\n", suite, static_cast<unsigned long long>(seed),
                sequence.c_str());
    std::fflush(stdout);
}

// The shortest failing sequence that dropping steps finds: each step is
// dropped in turn while what is left still fails, again until no single
// step can go (fails(steps) plays the steps afresh and answers whether
// they still fail).
template <class Step>
std::vector<Step> ShrinkFailingSequence(std::vector<Step> steps,
                                        const std::function<bool(const std::vector<Step>&)>& fails)
{
    bool dropped = true;
    while (dropped && steps.size() > 1) {
        dropped = false;
        for (size_t i = 0; i < steps.size();) {
            std::vector<Step> shorter = steps;
            shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(i));
            if (!shorter.empty() && fails(shorter)) {
                steps = std::move(shorter);
                dropped = true;
            } else {
                ++i;
            }
        }
    }
    return steps;
}

// What the user sees, recorded as fields: whose (a pane, a toolbar), what
// (its state, its rectangle, its tabs), the words, and a rectangle when
// the field is one, compared within a tolerance.
struct SeenField {
    std::string owner;
    std::string name;
    std::string text;
    bool bRect = false;
    long left = 0, top = 0, right = 0, bottom = 0;
};
using SeenRecord = std::vector<SeenField>;

// Where two records differ, one line each: "pane Float, rectangle:
// (20, 0, 280, 344) then (20, 0, 280, 461)"; empty when they agree (the
// rectangles within the tolerance, the rest exactly).
inline std::vector<std::string> RecordDifferences(const SeenRecord& first, const SeenRecord& second, long nTolerance)
{
    std::vector<std::string> lines;
    std::vector<const SeenField*> later;
    for (const SeenField& field : second)
        later.push_back(&field);
    auto distance = [](long a, long b) { return a > b ? a - b : b - a; };
    for (const SeenField& field : first) {
        const std::string key = field.owner + ", " + field.name;
        const SeenField* pOther = nullptr;
        for (const SeenField*& pLater : later)
            if (pLater != nullptr && pLater->owner == field.owner && pLater->name == field.name) {
                pOther = pLater;
                pLater = nullptr;
                break;
            }
        if (pOther == nullptr) {
            lines.push_back(key + ": " + field.text + " then nothing");
            continue;
        }
        bool bSame = field.text == pOther->text;
        if (field.bRect && pOther->bRect)
            bSame = distance(field.left, pOther->left) <= nTolerance && distance(field.top, pOther->top) <= nTolerance &&
                    distance(field.right, pOther->right) <= nTolerance &&
                    distance(field.bottom, pOther->bottom) <= nTolerance;
        if (!bSame)
            lines.push_back(key + ": " + field.text + " then " + pOther->text);
    }
    for (const SeenField* pRest : later)
        if (pRest != nullptr)
            lines.push_back(pRest->owner + ", " + pRest->name + ": nothing then " + pRest->text);
    return lines;
}

// The lines of a round trip's failure ("\n  " before each).
inline std::vector<std::string> FailureLines(const std::string& failure)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < failure.size()) {
        size_t end = failure.find('\n', at);
        if (end == std::string::npos)
            end = failure.size();
        std::string line = failure.substr(at, end - at);
        while (!line.empty() && line.front() == ' ')
            line.erase(line.begin());
        if (!line.empty())
            lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// A failure's lines name the registry key its case played in: the saved
// bytes that part name their value by its full path ("Software\TROVconf
// Tests\<test> (process 264)\17\restarted\...\RectRecentDocked"), and
// that key is the case's own (each sequence a shrink tries plays in a key
// numbered anew, below the test's key of its process).  The text with the
// case's key left out: two cases that part at the same value read the same.
inline std::string WithoutCaseKey(const std::string& text, const std::string& caseKey)
{
    if (caseKey.empty())
        return text;
    std::string rest;
    size_t at = 0;
    for (size_t found = text.find(caseKey); found != std::string::npos; found = text.find(caseKey, at)) {
        rest += text.substr(at, found - at) + "<the case's key>";
        at = found + caseKey.size();
    }
    return rest + text.substr(at);
}

// What a failure's line found, without the values and without the case's
// key: "the next start shows, of what the close left: pane Float,
// rectangle" of a difference, "the second and the third close saved other
// bytes: Software\<the case's key>\...\RectRecentDocked" of the saved
// bytes ("... saved other values" of their count: "...: 12 then 13
// values"), or the words of a check that failed during an action ("the
// bars menu does not list Hide") of a line that names the step ("step 3
// (...): ...", "after ..."): a shrunk sequence keeps that finding, not
// just any failure.
inline std::string FindingOfLine(const std::string& line, const std::string& caseKey)
{
    const std::string text = WithoutCaseKey(line, caseKey);
    const size_t colon = text.find(": ");
    if (colon == std::string::npos)
        return text;
    if (text.compare(0, 5, "step ") == 0 || text.compare(0, 6, "after ") == 0)
        return text.substr(text.rfind(": ") + 2);
    const size_t second = text.find(": ", colon + 2);
    if (second == std::string::npos && text.find(" then ", colon) != std::string::npos)
        return text.substr(0, colon);
    return text.substr(0, second);
}
// The finding of a failure's first line; caseKey is the registry key the
// case played in (the company key its program was given).
inline std::string FirstFinding(const std::string& failure, const std::string& caseKey)
{
    const std::vector<std::string> lines = FailureLines(failure);
    return lines.empty() ? std::string() : FindingOfLine(lines.front(), caseKey);
}
// Whether a failure of a case played in caseKey has the finding (of
// another case's failure, FirstFinding above): it fails the same way.
inline bool HasFinding(const std::string& failure, const std::string& finding, const std::string& caseKey)
{
    for (const std::string& line : FailureLines(failure))
        if (FindingOfLine(line, caseKey) == finding)
            return true;
    return false;
}

}  // namespace trovtest
