// A random user of the bars: a sequence of the user's own actions, planned
// from a seed as it is played, each when the program lets the user do it,
// played in the program's own loop with the system's own mouse and keys
// (on a desktop of the test's own), each action's effect checked as the
// user sees it; then what the user arranged (toolbars floated, docked or
// hidden, buttons hidden, menus torn off, the Outlook bar's and the task
// pane's pages) is recorded, the program is closed as a user closes it and
// started again in the same registry key, and that is done once more.
// The three records must agree and every close must save the same bytes
// (the first close's too: a value the first restart loses shows there).
// A seed whose number's second bit is set plays each start in a process of
// its own (tests/common/RoundTripStartWin.h), as a program starts.
//
// A fixed list of seeds runs here; scripts/round-trip plays a longer range
// (TROV_ROUND_TRIP_SEEDS).  A failing seed is printed with its sequence;
// with TROV_ROUND_TRIP_SHRINK set it is also shrunk to the shortest
// sequence that still fails the same way, which becomes a named row of the
// table below.
#include "tests/common/EntryShare.h"
#include "tests/common/RoundTripStartWin.h"
#include "tests/common/SeededSequence.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ui/MenuBoundWin.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/ui/commandbars/bars/BarsRoundTripResources.h"
#include "tests/ui/commandbars/bars/BarsRoundTripProgram.h"
#include "tests/ui/commandbars/bars/BarsRoundTripUser.h"
#include "tests/ui/foundation/RegistryTestKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bars_round_trip {

namespace {

const char* const kRunNames[] = {"as the first run left it", "at the second start", "at the third start"};

using Way = trovtest::RoundTripWay;

// A sequence played and brought round.
struct Outcome {
    std::vector<Action> played;       // the actions done (those the user could not do left out)
    std::vector<std::string> placed;  // the element of each, and where it was as it began
    int nSkipped = 0;                 // the actions the user could not do when they came
    std::string failure;              // empty when everything came back exactly
};

// What one start of the program is asked to do.
using StartRequest = trovtest::SeededStartRequest<Act>;

// What one start did and showed.
struct StartResult {
    bool bClosed = false;              // the program was made, and closed as the user closes it
    std::vector<Action> played;        // the first start's actions done
    std::vector<std::string> placed;   // the element and place of each
    int nSkipped = 0;
    trovtest::SeenRecord record;       // what showed at the close
    std::string failure;               // lines, each after "\n  "
};

// A start's request and result as lines of a file, for a start in a new
// process (tests/common/RoundTripStartWin.h).
std::string ActionText(const Action& a) { return trovtest::SeededActionText(a); }
bool ReadAction(const std::string& text, Action& a)
{
    return trovtest::ReadSeededAction(text, a, AllKinds().back());
}

std::string RequestText(const StartRequest& r) { return trovtest::SeededStartRequestText(r); }
bool ReadRequest(const std::string& text, StartRequest& r)
{
    return trovtest::ReadSeededStartRequest(text, r, AllKinds().back());
}

std::string ResultText(const StartResult& r)
{
    std::string text = std::string("closed ") + (r.bClosed ? "1" : "0") + "\n";
    text += "skipped " + std::to_string(r.nSkipped) + "\n";
    for (size_t i = 0; i < r.played.size(); ++i)
        text += "played " + ActionText(r.played[i]) + "\t" +
                trovtest::EscapedField(i < r.placed.size() ? r.placed[i] : std::string()) + "\n";
    for (const trovtest::SeenField& f : r.record)
        text += "record " + trovtest::SeenFieldText(f) + "\n";
    return text + "failure " + trovtest::EscapedField(r.failure) + "\n";
}
bool ReadResult(const std::string& text, StartResult& r)
{
    bool bClosed = false, bFailure = false;
    for (const auto& [tag, value] : trovtest::TaggedLines(text)) {
        Action a;
        trovtest::SeenField f;
        const size_t tab = value.find('\t');
        if (tag == "closed") {
            r.bClosed = value == "1";
            bClosed = true;
        } else if (tag == "skipped") {
            r.nSkipped = std::atoi(value.c_str());
        } else if (tag == "played" && tab != std::string::npos && ReadAction(value.substr(0, tab), a)) {
            r.played.push_back(a);
            r.placed.push_back(trovtest::UnescapedField(value.substr(tab + 1)));
        } else if (tag == "record" && trovtest::ReadSeenField(value, f)) {
            r.record.push_back(f);
        } else if (tag == "failure") {
            r.failure = trovtest::UnescapedField(value);
            bFailure = true;
        } else {
            return false;
        }
    }
    return bClosed && bFailure;
}

// The one test a start in a process of its own runs (the test program
// started again, tests/common/RoundTripStartWin.h).
const char kStartInItsOwnProcess[] = "BarsRoundTripStart.DISABLED_OneStartOfTheProgram";

// One start of the program: made (it loads what the last close saved),
// the sequence played (the first start: each action planned on what the
// user sees then, or the next of the list), what shows recorded, and the
// user closes it.  An action's failing steps end the sequence.  The
// library's options are those a process starts with (`library`).  With
// bNoteProgress every step says that the start goes on (a start in a
// process of its own).
StartResult PlayStart(const StartRequest& request, LibraryAtStart& library, bool bNoteProgress)
{
    StartResult result;
    library.Apply();
    ProgramStart program(request.company);
    std::string whyNot;
    if (!program.Start(whyNot)) {
        result.failure = std::string("\n  the start ") + kRunNames[request.run] + " failed: " + whyNot;
        return result;
    }
    const HWND hFrame = program.frame.GetSafeHwnd();
    CBarsUser user(program.app, program.frame);
    auto noted = [bNoteProgress](std::vector<trovtest::CScriptedApp::NamedStep> steps, const std::string& which) {
        if (bNoteProgress)
            for (trovtest::CScriptedApp::NamedStep& step : steps)
                step.run = [run = step.run, what = which + ": " + step.what] {
                    trovtest::NoteStartProgress(what);
                    run();
                };
        return steps;
    };
    if (request.run == 0 && (request.bSeed || !request.actions.empty())) {
        std::unique_ptr<CBarsPlanner> pPlanner = request.bSeed ? std::make_unique<CBarsPlanner>(request.seed) : nullptr;
        const bool bTimes = std::getenv("TROV_ROUND_TRIP_TIMES") != nullptr;
        size_t nNext = 0;
        int nAsked = 0;
        for (;;) {
            Action action;
            if (pPlanner != nullptr) {
                if (nAsked >= pPlanner->Length())
                    break;
                action = pPlanner->Next(user, result.played);
            } else {
                if (nNext >= request.actions.size())
                    break;
                action = request.actions[nNext++];
            }
            ++nAsked;
            // Named before it plays: a step that never ends is named.
            if (bTimes) {
                std::printf("  action %d: %s\n", nAsked, Describe(action).c_str());
                std::fflush(stdout);
            }
            const DWORD dwStart = ::GetTickCount();
            const std::vector<std::string> failures =
                program.app.RunTable(&program.frame, noted(user.Steps(action), "action " + std::to_string(nAsked)));
            if (bTimes) {
                std::printf("  %lu ms%s\n", ::GetTickCount() - dwStart, user.Skipped() ? ", skipped" : "");
                std::fflush(stdout);
            }
            if (!failures.empty()) {
                std::string joined = trovtest::CScriptedApp::Joined(failures);
                while (!joined.empty() && joined.back() == '\n')
                    joined.pop_back();
                result.failure += "\n  step " + std::to_string(result.played.size() + 1) + " (" + Describe(action) +
                                  "): " + joined;
                result.played.push_back(action);
                result.placed.push_back(user.Placed());
                break;
            }
            if (user.Skipped()) {
                ++result.nSkipped;
            } else {
                result.played.push_back(action);
                result.placed.push_back(user.Placed());
            }
        }
        // A sequence the user could do less than two thirds of says little.
        if (result.failure.empty() && nAsked > 0 && result.nSkipped * 3 > nAsked)
            result.failure += "\n  the user could not do " + std::to_string(result.nSkipped) + " of " +
                              std::to_string(nAsked) + " actions when they came";
    }
    user.ReleaseHeld();
    std::vector<trovtest::CScriptedApp::NamedStep> close;
    close.push_back({"what the user sees", [&] { result.record = RecordOf(program.frame); }});
    close.push_back({"the user closes the program", [hFrame] { ::PostMessageA(hFrame, WM_CLOSE, 0, 0); }});
    const std::vector<std::string> failures = program.app.RunTable(&program.frame, noted(close, "the close"));
    if (!failures.empty())
        result.failure +=
            std::string("\n  the close ") + kRunNames[request.run] + ": " + trovtest::CScriptedApp::Joined(failures);
    result.bClosed = !::IsWindow(hFrame);
    if (!result.bClosed)
        result.failure += std::string("\n  the program's frame did not close ") + kRunNames[request.run];
    return result;
}

// The values the first close saves otherwise than every later close, for
// a reason that a first start legitimately has: none known; a value named
// here would be left out of the comparison with its reason beside it.
bool SavedOtherwiseByTheFirstClose(const trovtest::RegistryValue& value)
{
    (void)value;
    return false;
}

std::vector<trovtest::RegistryValue> ComparedSaves(std::vector<trovtest::RegistryValue> values)
{
    values.erase(std::remove_if(values.begin(), values.end(), SavedOtherwiseByTheFirstClose), values.end());
    return values;
}

// Plays the sequence in a first start of the program, then starts it twice
// more, recording and closing each time; each start in this process or in
// a process of its own.  The three records must agree, and every close
// must save the same bytes (the first close's too: a value the first
// restart loses shows there).
Outcome PlayRoundTrip(const CString& company, const Way& way, const StartRequest& sequence)
{
    Outcome outcome;
    ::RegDeleteTreeA(HKEY_CURRENT_USER, CString("Software\\") + company);
    std::unique_ptr<LibraryAtStart> pLibrary = way.bNewProcesses ? nullptr : std::make_unique<LibraryAtStart>();
    trovtest::SeenRecord records[3];
    std::vector<trovtest::RegistryValue> saved[3];
    for (int run = 0; run < 3 && outcome.failure.empty(); ++run) {
        StartRequest request = sequence;
        request.company = company;
        request.run = run;
        if (run > 0) {
            request.bSeed = false;
            request.actions.clear();
        }
        StartResult result;
        if (!way.bNewProcesses) {
            result = PlayStart(request, *pLibrary, false);
        } else {
            const trovtest::ChildStart child = trovtest::RunStartInNewProcess(kStartInItsOwnProcess, RequestText(request));
            if (!child.ended)
                result.failure = std::string("\n  the start ") + kRunNames[run] + ": " + child.finding;
            else if (!ReadResult(child.result, result))
                result.failure =
                    std::string("\n  the start ") + kRunNames[run] + " in a new process handed back what cannot be read";
        }
        if (run == 0) {
            outcome.played = result.played;
            outcome.placed = result.placed;
            outcome.nSkipped = result.nSkipped;
        }
        outcome.failure += result.failure;
        records[run] = result.record;
        saved[run] = ComparedSaves(SavedState(company));
        if (!result.bClosed)
            break;
    }
    if (outcome.failure.empty()) {
        auto note = [&outcome](const char* what, const std::vector<std::string>& lines) {
            for (const std::string& line : lines)
                outcome.failure += std::string("\n  ") + what + ": " + line;
        };
        note("the next start shows, of what the close left", trovtest::RecordDifferences(records[0], records[1], 2));
        note("the start after shows, of what the close left", trovtest::RecordDifferences(records[0], records[2], 2));
        const std::string first = trovtest::SavesDifference(saved[0], saved[1]);
        if (!first.empty())
            outcome.failure += "\n  the first and the second close saved " + first;
        const std::string saves = trovtest::SavesDifference(saved[1], saved[2]);
        if (!saves.empty())
            outcome.failure += "\n  the second and the third close saved " + saves;
    }
    ::RegDeleteTreeA(HKEY_CURRENT_USER, CString("Software\\") + company);
    return outcome;
}

// The actions of a list, each when the user can do it.
Outcome PlayActions(const CString& company, const std::vector<Action>& actions, const Way& way = Way{true, false})
{
    StartRequest sequence;
    sequence.actions = actions;
    return PlayRoundTrip(company, way, sequence);
}

// The way a seed plays: each start a new process when its number's second
// bit is set (TROV_ROUND_TRIP_PROCESSES chooses one way for a run).
Way WayOfSeed(std::uint64_t seed)
{
    Way way = trovtest::WayOfSeed(seed);
    way.bSystemInput = true;
    return way;
}

// The seed's sequence, planned as it is played, the way its number says
// (the random user's input is the system's own, whatever the number).
Outcome PlaySeed(const CString& company, std::uint64_t seed)
{
    StartRequest sequence;
    sequence.bSeed = true;
    sequence.seed = seed;
    return PlayRoundTrip(company, WayOfSeed(seed), sequence);
}

// The elements an outcome's actions used, each where it was (an action may
// name two, "; " between them).
std::vector<std::string> PlacedVariantsOf(const std::vector<std::string>& placed)
{
    std::vector<std::string> variants;
    for (const std::string& words : placed) {
        size_t at = 0;
        while (at <= words.size()) {
            const size_t end = std::min(words.find("; ", at), words.size());
            if (end > at)
                variants.push_back(words.substr(at, end - at));
            at = end + 2;
        }
    }
    return variants;
}

// The seeds .ci/run plays, chosen from a longer run for what they use
// twice: they and the named rows that say so use each element in each
// place twice in one run (the test checks it).
const std::vector<std::uint64_t> kFixedSeeds = {21013, 21032, 21045, 21068, 21118, 21131, 21134, 21360,
                                                21361, 21377, 21437, 21455, 21697, 22005, 22037};

// Sequences of the user's actions that failed, each shrunk to the shortest
// that still failed the same way, named for what the user did; and the
// actions whose second use needs the first to have left the program so
// (a toolbar floating to dock, a page to go back to), which a seed seldom
// does twice.
struct NamedRow {
    const char* name;
    std::vector<Action> actions;
    Way way = Way{true, false};   // each start a new process when the row says so
};

// What is open (Opened, in order) pressed on each way twice, at both ends
// of the edges (d: the spot and the button, then the item after: its 1st
// or Escape): one pixel in, one pixel out, on its frame off its items, a
// right press on an item, and for a submenu its row pressed before it
// opens.
std::vector<Action> PressesTwice(int nFirstOpened, int nLastOpened, const std::vector<int>& ways)
{
    struct Press {
        int edge;
        int way;
        int d;
    };
    static const Press kPresses[] = {{0, 0, 6}, {2, 0, 10}, {1, 1, 6}, {3, 1, 10}, {2, 2, 6},
                                     {0, 2, 10}, {3, 3, 6}, {1, 3, 10}, {0, 4, 6}, {2, 4, 10}};
    std::vector<Action> actions;
    for (int opened = nFirstOpened; opened <= nLastOpened; ++opened) {
        for (const Press& press : kPresses) {
            if (std::find(ways.begin(), ways.end(), press.way) == ways.end())
                continue;
            if (press.way == 4 && Opened(opened) != Opened::kShapesSubmenu && Opened(opened) != Opened::kButtonsList)
                continue;
            actions.push_back({Act::kEdgePress, opened, press.edge, press.way, press.d});
        }
    }
    return actions;
}

std::vector<Action> Joined(std::vector<Action> first, const std::vector<Action>& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

const std::vector<NamedRow>& NamedRows()
{
    using A = Act;
    static const std::vector<NamedRow> rows = {
        // Each popup pressed where a hand lands, each way twice in the run.
        {"the button menus, the palette, a title's menu and the context menu pressed one pixel in and out of their "
         "edges, on their frames off their items and by the right button on an item, each twice",
         PressesTwice(int(Opened::kInsertMenu), int(Opened::kContextMenu), {0, 1, 2, 3})},
        {"Insert's Shapes submenu, a chevron's Add or Remove Buttons list, the task pane's pages menu and the Outlook "
         "bar's chevron menu pressed the same ways, and a submenu's row before it opens, each twice",
         PressesTwice(int(Opened::kShapesSubmenu), int(Opened::kOutlookMenu), {0, 1, 2, 3, 4})},
        {"Standard floated, its frame pressed one pixel in and out of its edges and on its frame off its items, each "
         "twice",
         Joined({{A::kFloatToolbar, 0, 1, 0, 0}},
                PressesTwice(int(Opened::kFloatingFrame), int(Opened::kFloatingFrame), {0, 1, 2}))},
        // A toolbar brought to the frame's left edge floats on where the
        // Outlook bar is docked, also while the program has it hidden (the
        // user waited for a dock there: seed 22225).
        {"the program hides the Outlook bar while its chevron menu is open, then Standard floated and dragged by its "
         "caption to the left edge",
         {{A::kWhileOpen, 8, 3, 3, 3}, {A::kFloatToolbar, 3, 17, 5, 6}, {A::kDockToolbar, 0, 10, 4, 11}}},
        // A press just inside a floating toolbar's frame begins the
        // system's sizing loop, which runs no idle pass until the release
        // (seed 22107: the user waited for one before letting go).
        {"Format floated, its frame pressed one pixel inside its bottom edge, then inside its right edge",
         {{A::kFloatToolbar, 1, 0, 0, 0}, {A::kEdgePress, 9, 1, 0, 8}, {A::kEdgePress, 9, 3, 0, 8}}},
        {"Format floated, its options button twice, docked, floated again and its caption double-clicked",
         {{A::kFloatToolbar, 1, 0, 0, 0},
          {A::kFloatingOptions, 1, 0, 0, 0},
          {A::kFloatingOptions, 1, 1, 0, 0},
          {A::kDockToolbar, 1, 0, 0, 0},
          {A::kFloatToolbar, 1, 1, 0, 0},
          {A::kDockToolbar, 1, 0, 1, 0}}},
        {"Tools floated, two of its buttons and its options button twice, docked, floated again and its caption "
         "double-clicked",
         {{A::kFloatToolbar, 2, 0, 0, 0},
          {A::kClickButton, 2, 1, 0, 0},
          {A::kClickButton, 2, 2, 0, 0},
          {A::kFloatingOptions, 2, 0, 0, 0},
          {A::kFloatingOptions, 2, 1, 0, 0},
          {A::kDockToolbar, 2, 0, 0, 0},
          {A::kFloatToolbar, 2, 1, 0, 0},
          {A::kDockToolbar, 2, 0, 1, 0}}},
        {"Standard floated, two of its buttons and its options button twice, docked",
         {{A::kFloatToolbar, 0, 0, 0, 0},
          {A::kClickButton, 0, 1, 0, 0},
          {A::kClickButton, 0, 2, 0, 0},
          {A::kFloatingOptions, 0, 0, 0, 0},
          {A::kFloatingOptions, 0, 1, 0, 0},
          {A::kDockToolbar, 0, 0, 0, 0}}},
        // The program's events, each at least twice, while each kind of
        // thing the user opens is open twice (a pane it hides it shows
        // again before the user needs it).
        {"the program's own events while each menu, list, drag and the menu bar's keys are open, each twice",
         {{A::kFloatToolbar, 0, 1, 0, 0},  {A::kWhileOpen, 5, 4, 0, 0},  {A::kWhileOpen, 5, 6, 1, 3},
          {A::kWhileOpen, 7, 4, 2, 6},     {A::kWhileOpen, 7, 0, 0, 1},  {A::kWhileOpen, 8, 4, 1, 4},
          {A::kWhileOpen, 8, 1, 2, 7},     {A::kWhileOpen, 0, 2, 0, 2},  {A::kWhileOpen, 0, 3, 1, 5},
          {A::kWhileOpen, 1, 4, 2, 0},     {A::kWhileOpen, 1, 6, 0, 3},  {A::kWhileOpen, 2, 2, 1, 6},
          {A::kWhileOpen, 2, 3, 2, 1},     {A::kWhileOpen, 3, 4, 0, 4},  {A::kWhileOpen, 3, 6, 1, 7},
          {A::kWhileOpen, 4, 4, 2, 2},     {A::kWhileOpen, 4, 0, 0, 5},  {A::kWhileOpen, 6, 4, 1, 0},
          {A::kWhileOpen, 6, 1, 2, 3},     {A::kWhileOpen, 9, 2, 0, 6},  {A::kWhileOpen, 9, 3, 1, 1},
          {A::kWhileOpen, 10, 2, 2, 4},    {A::kWhileOpen, 10, 3, 0, 7}, {A::kWhileOpen, 11, 4, 1, 2},
          {A::kWhileOpen, 11, 6, 2, 5},    {A::kWhileOpen, 12, 5, 0, 0}, {A::kWhileOpen, 12, 5, 1, 3}}},
        {"the colour palette torn off and its bar used, twice",
         {{A::kTearOff, 1, 0, 0, 0}, {A::kTornOffUse, 1, 0, 0, 0}, {A::kTornOffUse, 1, 1, 0, 0}, {A::kTearOff, 1, 1, 0, 0}}},
        {"the Format menu torn off: its bar comes back in one row", {{A::kTearOff, 0, 3, 0, 0}}},
        {"a menu bar's menu the mouse opened, closed by Escape, keeps its title for the keys: Down opens it again",
         {{A::kMenuBarMouse, 1, 0, 0, 1}, {A::kMenuBarMouse, 1, 1, 0, 1}}},
        {"a chevron's list closed by Escape leaves its bar with the keys, then Alt and a title twice",
         {{A::kChevron, 2, 11, 9, 8}, {A::kMenuBarKeys, 1, 14, 1, 4}, {A::kMenuBarKeys, 1, 5, 1, 4}}},
        // A bar whose menu takes the keys from a control of a bar (Zoom,
        // Find) or from another bar has no window of its own to hand them
        // back to: Escape once more gives them to the document window.
        {"Zoom chosen, then Font Colour's palette closed by Escape",
         {{A::kComboChoice, 0, 4, 0, 7}, {A::kColourPalette, 1, 12, 1, 8}}},
        {"Zoom chosen, then Format's chevron closed by Escape",
         {{A::kComboChoice, 2, 7, 10, 4}, {A::kChevron, 4, 14, 3, 3}}},
        {"Find typed in, then a hidden button chosen from Tools's chevron",
         {{A::kEditTyped, 4, 4, 4, 11}, {A::kChevron, 5, 3, 4, 3}}},
        {"the Outlook bar's chevron closed by Escape, then a hidden button chosen from Tools's chevron",
         {{A::kOutlookChevron, 5, 10, 11, 11}, {A::kChevron, 5, 15, 0, 4}}},
        {"Find typed in, then Alt+V opens View, Escape twice",
         {{A::kEditTyped, 0, 17, 10, 10}, {A::kMenuBarKeys, 5, 17, 3, 6}}},
        {"the Format menu torn off and its bar used twice",
         {{A::kTearOff, 0, 3, 0, 0}, {A::kTornOffUse, 0, 0, 0, 0}, {A::kTornOffUse, 0, 1, 0, 0}}},
        {"a task pane's page, then Back and Forward, twice",
         {{A::kTaskPage, 0, 1, 0, 0},
          {A::kTaskBack, 0, 0, 0, 0},
          {A::kTaskForward, 0, 0, 0, 0},
          {A::kTaskBack, 0, 0, 0, 0},
          {A::kTaskForward, 0, 0, 0, 0}}},
        {"two task pages, then Back twice and Forward twice, each second click as quick as a double click",
         {{A::kTaskPage, 0, 1, 0, 0},
          {A::kTaskPage, 0, 2, 0, 0},
          {A::kTaskBack, 0, 0, 0, 0},
          {A::kTaskBack, 0, 0, 0, 0},
          {A::kTaskForward, 0, 0, 0, 0},
          {A::kTaskForward, 0, 0, 0, 0}}},
        {"a toolbar floated to a corner of the document window, then the document's context menu by the right "
         "button and a menu closed by a click elsewhere, where the floating bar does not lie",
         {{A::kFloatToolbar, 0, 5, 8, 10},
          {A::kContextMouse, 4, 6, 0, 1},
          {A::kFloatToolbar, 2, 2, 0, 0},
          {A::kMenuButton, 0, 0, 3, 0}}},
        {"Find typed in, then a chevron's Add or Remove Buttons list used and closed by Escape: the keys go back to Find",
         {{A::kEditTyped, 0, 5, 8, 5}, {A::kChevron, 0, 15, 5, 5}}},
        {"Tools floated, then dragged by its caption onto the bottom edge, where it docks",
         {{A::kFloatToolbar, 2, 1, 0, 0}, {A::kDockToolbar, 2, 1, 0, 0}}},
        {"the split button's own part, the colour palette and the combo box, each twice",
         {{A::kSplitMain, 0, 0, 0, 0},
          {A::kSplitMain, 0, 0, 0, 0},
          {A::kColourPalette, 0, 1, 0, 0},
          {A::kColourPalette, 0, 2, 0, 0},
          {A::kComboChoice, 0, 1, 0, 0},
          {A::kComboChoice, 0, 2, 0, 0}}},
        {"Standard floated and dragged back onto the top: it keeps its place in its row",
         {{A::kFloatToolbar, 0, 0, 0, 0}, {A::kDockToolbar, 0, 0, 0, 0}}},
        {"Standard floated and docked twice: dragged onto the top, then floated again and its caption "
         "double-clicked",
         {{A::kFloatToolbar, 0, 0, 0, 0},
          {A::kDockToolbar, 0, 0, 0, 0},
          {A::kFloatToolbar, 0, 1, 0, 0},
          {A::kDockToolbar, 0, 0, 1, 0}}},
        // The colour palette torn off: its bar, never docked, saves no
        // docked place at the first close, as at every close after it
        // (each start a new process, as the seed that found it played).
        {"the colour palette torn off to the upper left, each start a new process", {{A::kTearOff, 1, 17, 9, 1}},
         Way{true, true}},
        // The task pane's pages menu names a page by what survives the
        // program's removing a page while the menu is open: the page chosen
        // shows, one removed meanwhile shows none (by the mouse and the
        // keys, each in another start).
        {"the task pane's pages menu open, the program removes Search Results, Details chosen with the mouse",
         {{A::kWhileOpen, 7, 0, 0, 10}}},
        {"the task pane's pages menu open, the program removes Search Results, Search Results chosen with the keys",
         {{A::kWhileOpen, 7, 0, 1, 9}}},
        // Escape in a toolbar's combo box whose list is dropped closes the
        // list: the next click reaches the bar it lands on.
        {"Zoom's list dropped, the task pane hidden meanwhile, Escape, then Insert clicked, its menu closed by Escape",
         {{A::kWhileOpen, 9, 2, 2, 6}, {A::kMenuButton, 1, 0, 2, 0}}},
        // A combo box the program disabled while it had the keys (its list
        // dropped) leaves them to the frame.
        {"Zoom's list dropped, the program disables Zoom, an item chosen with the keys",
         {{A::kWhileOpen, 9, 4, 1, 3}}},
        // The Outlook bar the program hid stays hidden at the next start.
        {"Zoom's list dropped, the program hides the Outlook bar, Escape", {{A::kWhileOpen, 9, 3, 2, 0}}},
        // A submenu's edges, one pixel out over the menu it came from and
        // off its items on its frame, with its menu's toolbar docked and
        // at the screen's right edge (where it opens to the left); a press
        // on its row before it opens.
        {"Insert's Shapes submenu pressed one pixel out of its left edge, over Insert's menu, and on its frame, "
         "then Standard at the screen's right edge and the same on its right edge",
         {{A::kEdgePress, 5, 2, 1, 0},
          {A::kEdgePress, 5, 2, 2, 0},
          {A::kFloatToolbar, 0, 0, 0, 3},
          {A::kEdgePress, 5, 3, 1, 0},
          {A::kEdgePress, 5, 3, 2, 0},
          {A::kEdgePress, 5, 0, 4, 0}}},
        // A press one pixel out of a submenu's edge, on the border of the
        // menu it came from, closes the submenu alone: the menu stays the
        // frame's current popup and takes Escape (it took none, and stayed
        // open).
        {"Insert's Shapes submenu pressed one pixel out of its left edge near its lower end, then Escape",
         {{A::kEdgePress, 5, 14, 6, 10}}},
        // A docked toolbar the close left hidden keeps at the next start
        // the length the close left it with, cut at the frame's edge (the
        // start laid it out at its whole length, and its close saved that:
        // seed 83).
        {"the bars menu open, the program removes an Outlook page, Tools hidden with the keys",
         {{A::kWhileOpen, 12, 15, 9, 22}}},
        // The Outlook bar the program hid, showed and hid again comes back
        // at the next start with the share of its group the close left it
        // ("ClosedPercents" 50 then 100: seed 66) ...
        {"the program hides, shows and hides the Outlook bar while the palette is open",
         {{A::kWhileOpen, 2, 3, 10, 1}, {A::kWhileOpen, 2, 3, 10, 1}, {A::kWhileOpen, 2, 3, 10, 1}}},
        // ... and at the place the close left it, whatever the start made
        // meanwhile (a torn-off bar: seed 20004; the toolbars' row emptied:
        // seed 39).
        {"the program hides the Outlook bar while the context menu is open, then the colour palette torn off",
         {{A::kWhileOpen, 4, 17, 0, 7}, {A::kTearOff, 1, 16, 1, 6}}},
        {"the program hides the Outlook bar, then Tools and Standard floated to the screen's right edge",
         {{A::kBarsMenu, 4, 5, 4, 3},
          {A::kWhileOpen, 4, 3, 11, 31},
          {A::kFloatToolbar, 5, 15, 6, 7},
          {A::kFloatToolbar, 3, 13, 8, 11}}},
        // A toolbar docked at the end of the frame's right edge comes back
        // there, though the right's dock bar is shorter while the layout
        // loads: the top had a row more in the frame's layout before it (a
        // torn-off bar, docked for a moment as the program started: seed
        // 21621, 26 px higher and another docked place saved; the
        // toolbars' row of the top, which the close left empty).
        {"Tools floated, dragged by its caption onto the right edge, then the Format menu torn off",
         {{A::kFloatToolbar, 2, 13, 9, 2}, {A::kDockToolbar, 5, 3, 0, 8}, {A::kTearOff, 0, 16, 8, 1}}},
        {"Tools floated, dragged by its caption onto the right edge, then the colour palette torn off",
         {{A::kFloatToolbar, 2, 0, 0, 0}, {A::kDockToolbar, 2, 3, 0, 0}, {A::kTearOff, 1, 0, 0, 0}}},
        {"Standard, Format and Tools floated, the top's row of toolbars emptied, then Tools dragged by its caption "
         "onto the right edge",
         {{A::kFloatToolbar, 0, 0, 0, 0},
          {A::kFloatToolbar, 1, 1, 0, 0},
          {A::kFloatToolbar, 2, 2, 0, 0},
          {A::kDockToolbar, 2, 3, 0, 0}}},
    };
    return rows;
}

// The elements in their places that a named row uses twice in one run,
// each with its row: the fixed list need not use them twice too.  The
// named rows' test checks that the row is there and does so.
struct RowDoingTwice {
    const char* row;
    const char* variant;
};
const RowDoingTwice kRowsDoingTwice[] = {
    {"Standard floated and docked twice: dragged onto the top, then floated again and its caption double-clicked",
     "Standard docked again"},
    {"a task pane's page, then Back and Forward, twice", "the task pane's Back"},
    {"a task pane's page, then Back and Forward, twice", "the task pane's Forward"},
    {"two task pages, then Back twice and Forward twice, each second click as quick as a double click",
     "the task pane's pages menu"},
    {"the program hides, shows and hides the Outlook bar while the palette is open",
     "the program hides or shows the Outlook bar while the user is mid-action"},
    {"the program's own events while each menu, list, drag and the menu bar's keys are open, each twice",
     "Insert's menu open as the program's event came"},
    {"the program's own events while each menu, list, drag and the menu bar's keys are open, each twice",
     "Paste's menu open as the program's event came"},
    {"the program's own events while each menu, list, drag and the menu bar's keys are open, each twice",
     "Font Colour's palette open as the program's event came"},
    {"the program's own events while each menu, list, drag and the menu bar's keys are open, each twice",
     "a menu of the menu bar open as the program's event came"},
    {"the program's own events while each menu, list, drag and the menu bar's keys are open, each twice",
     "the context menu open as the program's event came"},
    {"the program's own events while each menu, list, drag and the menu bar's keys are open, each twice",
     "Insert's Shapes submenu open as the program's event came"},
    {"the program's own events while each menu, list, drag and the menu bar's keys are open, each twice",
     "a chevron's Add or Remove Buttons submenu open as the program's event came"},
    {"the program's own events while each menu, list, drag and the menu bar's keys are open, each twice",
     "the task pane's pages menu open as the program's event came"},
    {"the program's own events while each menu, list, drag and the menu bar's keys are open, each twice",
     "the Outlook bar's chevron menu open as the program's event came"},
    {"the program's own events while each menu, list, drag and the menu bar's keys are open, each twice",
     "Zoom's list open as the program's event came"},
    {"the program's own events while each menu, list, drag and the menu bar's keys are open, each twice",
     "the menu bar's keys open as the program's event came"},
    {"the program's own events while each menu, list, drag and the menu bar's keys are open, each twice",
     "a floating toolbar's drag open as the program's event came"},
    {"the program's own events while each menu, list, drag and the menu bar's keys are open, each twice",
     "the bars menu open as the program's event came"},
    {"the program's own events while each menu, list, drag and the menu bar's keys are open, each twice",
     "the program removes a page of the task pane while the user is mid-action"},
    {"the program's own events while each menu, list, drag and the menu bar's keys are open, each twice",
     "the program removes a page of the Outlook bar while the user is mid-action"},
    {"the program's own events while each menu, list, drag and the menu bar's keys are open, each twice",
     "the program hides or shows the task pane while the user is mid-action"},
    {"the program's own events while each menu, list, drag and the menu bar's keys are open, each twice",
     "the program disables or enables a command while the user is mid-action"},
    {"the program's own events while each menu, list, drag and the menu bar's keys are open, each twice",
     "the program gives Insert its other menu (or back) while the user is mid-action"},
    {"the program's own events while each menu, list, drag and the menu bar's keys are open, each twice",
     "the program closes its document and makes a new one while the user is mid-action"},
    {"the button menus, the palette, a title's menu and the context menu pressed one pixel in and out of "
     "their edges, on their frames off their items and by the right button on an item, each twice",
     "Insert's menu, pressed on its edge, one pixel in"},
    {"the button menus, the palette, a title's menu and the context menu pressed one pixel in and out of "
     "their edges, on their frames off their items and by the right button on an item, each twice",
     "Insert's menu, pressed on its edge, one pixel out"},
    {"the button menus, the palette, a title's menu and the context menu pressed one pixel in and out of "
     "their edges, on their frames off their items and by the right button on an item, each twice",
     "Insert's menu, pressed on its frame, off its items"},
    {"the button menus, the palette, a title's menu and the context menu pressed one pixel in and out of "
     "their edges, on their frames off their items and by the right button on an item, each twice",
     "Insert's menu, a right press on its item"},
    {"the button menus, the palette, a title's menu and the context menu pressed one pixel in and out of "
     "their edges, on their frames off their items and by the right button on an item, each twice",
     "Paste's menu, pressed on its edge, one pixel in"},
    {"the button menus, the palette, a title's menu and the context menu pressed one pixel in and out of "
     "their edges, on their frames off their items and by the right button on an item, each twice",
     "Paste's menu, pressed on its edge, one pixel out"},
    {"the button menus, the palette, a title's menu and the context menu pressed one pixel in and out of "
     "their edges, on their frames off their items and by the right button on an item, each twice",
     "Paste's menu, pressed on its frame, off its items"},
    {"the button menus, the palette, a title's menu and the context menu pressed one pixel in and out of "
     "their edges, on their frames off their items and by the right button on an item, each twice",
     "Paste's menu, a right press on its item"},
    {"the button menus, the palette, a title's menu and the context menu pressed one pixel in and out of "
     "their edges, on their frames off their items and by the right button on an item, each twice",
     "Font Colour's palette, pressed on its edge, one pixel in"},
    {"the button menus, the palette, a title's menu and the context menu pressed one pixel in and out of "
     "their edges, on their frames off their items and by the right button on an item, each twice",
     "Font Colour's palette, pressed on its edge, one pixel out"},
    {"the button menus, the palette, a title's menu and the context menu pressed one pixel in and out of "
     "their edges, on their frames off their items and by the right button on an item, each twice",
     "Font Colour's palette, pressed on its frame, off its items"},
    {"the button menus, the palette, a title's menu and the context menu pressed one pixel in and out of "
     "their edges, on their frames off their items and by the right button on an item, each twice",
     "Font Colour's palette, a right press on its item"},
    {"the button menus, the palette, a title's menu and the context menu pressed one pixel in and out of "
     "their edges, on their frames off their items and by the right button on an item, each twice",
     "a menu of the menu bar, pressed on its edge, one pixel in"},
    {"the button menus, the palette, a title's menu and the context menu pressed one pixel in and out of "
     "their edges, on their frames off their items and by the right button on an item, each twice",
     "a menu of the menu bar, pressed on its edge, one pixel out"},
    {"the button menus, the palette, a title's menu and the context menu pressed one pixel in and out of "
     "their edges, on their frames off their items and by the right button on an item, each twice",
     "a menu of the menu bar, pressed on its frame, off its items"},
    {"the button menus, the palette, a title's menu and the context menu pressed one pixel in and out of "
     "their edges, on their frames off their items and by the right button on an item, each twice",
     "a menu of the menu bar, a right press on its item"},
    {"the button menus, the palette, a title's menu and the context menu pressed one pixel in and out of "
     "their edges, on their frames off their items and by the right button on an item, each twice",
     "the context menu, pressed on its edge, one pixel in"},
    {"the button menus, the palette, a title's menu and the context menu pressed one pixel in and out of "
     "their edges, on their frames off their items and by the right button on an item, each twice",
     "the context menu, pressed on its edge, one pixel out"},
    {"the button menus, the palette, a title's menu and the context menu pressed one pixel in and out of "
     "their edges, on their frames off their items and by the right button on an item, each twice",
     "the context menu, pressed on its frame, off its items"},
    {"the button menus, the palette, a title's menu and the context menu pressed one pixel in and out of "
     "their edges, on their frames off their items and by the right button on an item, each twice",
     "the context menu, a right press on its item"},
    {"Insert's Shapes submenu, a chevron's Add or Remove Buttons list, the task pane's pages menu and the "
     "Outlook bar's chevron menu pressed the same ways, and a submenu's row before it opens, each twice",
     "Insert's Shapes submenu, pressed on its edge, one pixel in"},
    {"Insert's Shapes submenu, a chevron's Add or Remove Buttons list, the task pane's pages menu and the "
     "Outlook bar's chevron menu pressed the same ways, and a submenu's row before it opens, each twice",
     "Insert's Shapes submenu, pressed on its edge, one pixel out"},
    {"Insert's Shapes submenu, a chevron's Add or Remove Buttons list, the task pane's pages menu and the "
     "Outlook bar's chevron menu pressed the same ways, and a submenu's row before it opens, each twice",
     "Insert's Shapes submenu, pressed on its frame, off its items"},
    {"Insert's Shapes submenu, a chevron's Add or Remove Buttons list, the task pane's pages menu and the "
     "Outlook bar's chevron menu pressed the same ways, and a submenu's row before it opens, each twice",
     "Insert's Shapes submenu, a right press on its item"},
    {"Insert's Shapes submenu, a chevron's Add or Remove Buttons list, the task pane's pages menu and the "
     "Outlook bar's chevron menu pressed the same ways, and a submenu's row before it opens, each twice",
     "a chevron's Add or Remove Buttons submenu, pressed on its edge, one pixel in"},
    {"Insert's Shapes submenu, a chevron's Add or Remove Buttons list, the task pane's pages menu and the "
     "Outlook bar's chevron menu pressed the same ways, and a submenu's row before it opens, each twice",
     "a chevron's Add or Remove Buttons submenu, pressed on its edge, one pixel out"},
    {"Insert's Shapes submenu, a chevron's Add or Remove Buttons list, the task pane's pages menu and the "
     "Outlook bar's chevron menu pressed the same ways, and a submenu's row before it opens, each twice",
     "a chevron's Add or Remove Buttons submenu, pressed on its frame, off its items"},
    {"Insert's Shapes submenu, a chevron's Add or Remove Buttons list, the task pane's pages menu and the "
     "Outlook bar's chevron menu pressed the same ways, and a submenu's row before it opens, each twice",
     "a chevron's Add or Remove Buttons submenu, a right press on its item"},
    {"Insert's Shapes submenu, a chevron's Add or Remove Buttons list, the task pane's pages menu and the "
     "Outlook bar's chevron menu pressed the same ways, and a submenu's row before it opens, each twice",
     "the task pane's pages menu, pressed on its edge, one pixel in"},
    {"Insert's Shapes submenu, a chevron's Add or Remove Buttons list, the task pane's pages menu and the "
     "Outlook bar's chevron menu pressed the same ways, and a submenu's row before it opens, each twice",
     "the task pane's pages menu, pressed on its edge, one pixel out"},
    {"Insert's Shapes submenu, a chevron's Add or Remove Buttons list, the task pane's pages menu and the "
     "Outlook bar's chevron menu pressed the same ways, and a submenu's row before it opens, each twice",
     "the task pane's pages menu, pressed on its frame, off its items"},
    {"Insert's Shapes submenu, a chevron's Add or Remove Buttons list, the task pane's pages menu and the "
     "Outlook bar's chevron menu pressed the same ways, and a submenu's row before it opens, each twice",
     "the task pane's pages menu, a right press on its item"},
    {"Insert's Shapes submenu, a chevron's Add or Remove Buttons list, the task pane's pages menu and the "
     "Outlook bar's chevron menu pressed the same ways, and a submenu's row before it opens, each twice",
     "the Outlook bar's chevron menu, pressed on its edge, one pixel in"},
    {"Insert's Shapes submenu, a chevron's Add or Remove Buttons list, the task pane's pages menu and the "
     "Outlook bar's chevron menu pressed the same ways, and a submenu's row before it opens, each twice",
     "the Outlook bar's chevron menu, pressed on its edge, one pixel out"},
    {"Insert's Shapes submenu, a chevron's Add or Remove Buttons list, the task pane's pages menu and the "
     "Outlook bar's chevron menu pressed the same ways, and a submenu's row before it opens, each twice",
     "the Outlook bar's chevron menu, pressed on its frame, off its items"},
    {"Insert's Shapes submenu, a chevron's Add or Remove Buttons list, the task pane's pages menu and the "
     "Outlook bar's chevron menu pressed the same ways, and a submenu's row before it opens, each twice",
     "the Outlook bar's chevron menu, a right press on its item"},
    {"Insert's Shapes submenu, a chevron's Add or Remove Buttons list, the task pane's pages menu and the "
     "Outlook bar's chevron menu pressed the same ways, and a submenu's row before it opens, each twice",
     "Insert's Shapes submenu, its row pressed before the submenu opened"},
    {"Insert's Shapes submenu, a chevron's Add or Remove Buttons list, the task pane's pages menu and the "
     "Outlook bar's chevron menu pressed the same ways, and a submenu's row before it opens, each twice",
     "a chevron's Add or Remove Buttons submenu, its row pressed before the submenu opened"},
    {"Standard floated, its frame pressed one pixel in and out of its edges and on its frame off its items, "
     "each twice",
     "a floating toolbar's frame, pressed on its edge, one pixel out"},
    {"Standard floated, its frame pressed one pixel in and out of its edges and on its frame off its items, "
     "each twice",
     "a floating toolbar's frame, pressed on its edge, one pixel in"},
    {"Standard floated, its frame pressed one pixel in and out of its edges and on its frame off its items, "
     "each twice",
     "a floating toolbar's frame, pressed on its frame, off its items"},
    {"Format floated, its options button twice, docked, floated again and its caption double-clicked",
     "Format floated"},
    {"Format floated, its options button twice, docked, floated again and its caption double-clicked",
     "Format docked again"},
    {"Format floated, its options button twice, docked, floated again and its caption double-clicked",
     "Format's options button"},
    {"Tools floated, two of its buttons and its options button twice, docked, floated again and its "
     "caption double-clicked",
     "a plain button of Tools, floating"},
    {"Tools floated, two of its buttons and its options button twice, docked, floated again and its "
     "caption double-clicked",
     "Tools floated"},
    {"Tools floated, two of its buttons and its options button twice, docked, floated again and its "
     "caption double-clicked",
     "Tools docked again"},
    {"Tools floated, two of its buttons and its options button twice, docked, floated again and its "
     "caption double-clicked",
     "Tools's options button"},
    {"Standard floated, two of its buttons and its options button twice, docked",
     "a plain button of Standard, floating"},
    {"Standard floated, two of its buttons and its options button twice, docked",
     "Standard's options button"},
    {"the colour palette torn off and its bar used, twice",
     "torn off: the colour palette"},
    {"the colour palette torn off and its bar used, twice",
     "a torn-off bar used: the colour palette"},
    {"the Format menu torn off and its bar used twice",
     "a torn-off bar used: the Format menu"},
    {"Standard floated and docked twice: dragged onto the top, then floated again and its caption "
     "double-clicked",
     "Standard floated"},
};

} // namespace

class BarsRoundTripTest : public trovtest::RegistryTestKey {
protected:
    void SetUp() override
    {
        RegistryTestKey::SetUp();
        trovtest::InitFrameworkForTests();
    }
    CString CaseKey() { return CompanyKey() + "\\" + std::to_string(++m_nCase).c_str(); }

    // The shortest sequence that still fails with the first finding of a
    // failing one, printed with its row.
    void ShrinkAndShow(const std::string& what, const CString& caseKey, const Outcome& outcome, const Way& way)
    {
        const std::string finding = trovtest::FirstFinding(outcome.failure, std::string(LPCTSTR(caseKey)));
        const std::vector<Action> shortest = trovtest::ShrinkFailingSequence<Action>(
            outcome.played, [this, &finding, &way](const std::vector<Action>& actions) {
                const CString key = CaseKey();
                return trovtest::HasFinding(PlayActions(key, actions, way).failure, finding, std::string(LPCTSTR(key)));
            });
        const Outcome shrunk = PlayActions(CaseKey(), shortest, way);
        std::printf("round-trip shrunk %s: %s\n  row: %s%s%s\n", what.c_str(), Describe(shortest).c_str(),
                    RowOf(shortest).c_str(), way.bNewProcesses ? ", kNewProcesses" : "", shrunk.failure.c_str());
        std::fflush(stdout);
    }

    int m_nCase = 0;
    trovtest::MenuGlobalsScope m_menus;
};

// Every seed of the list plays its sequence, closes the program, starts
// it twice and compares, each start a new process for the seeds whose
// number says so; a failing seed is named with its sequence (and, with
// TROV_ROUND_TRIP_SHRINK set, shrunk to the row to keep, played the same
// way).  The fixed list and the named rows that say so between them use
// each element in each place twice in one run (AllPlacedVariants).
TEST_F(BarsRoundTripTest, SeedsComeBackExactly)
{
    const std::vector<std::uint64_t> seeds = trovtest::RoundTripSeeds(kFixedSeeds);
    const bool bShrink = std::getenv("TROV_ROUND_TRIP_SHRINK") != nullptr;
    std::vector<std::vector<std::string>> sequences;
    for (std::uint64_t seed : seeds) {
        const Way way = WayOfSeed(seed);
        std::printf("round-trip seed: BarsRoundTripTest %llu (%s)\n", static_cast<unsigned long long>(seed),
                    trovtest::WayWords(way).c_str());
        std::fflush(stdout);
        const CString caseKey = CaseKey();
        const Outcome outcome = PlaySeed(caseKey, seed);
        sequences.push_back(PlacedVariantsOf(outcome.placed));
        // A longer run names every seed it plays and the elements it uses
        // twice in their places, for choosing the fixed list.
        if (seeds != kFixedSeeds) {
            std::string twice;
            for (const std::string& variant : AllPlacedVariants())
                if (std::count(sequences.back().begin(), sequences.back().end(), variant) >= 2)
                    twice += (twice.empty() ? "" : "; ") + variant;
            std::printf("round-trip seed %llu (%s, %d skipped): %s\n  twice: %s\n", static_cast<unsigned long long>(seed),
                        outcome.failure.empty() ? "came back" : "failed", outcome.nSkipped,
                        Describe(outcome.played).c_str(), twice.c_str());
            std::fflush(stdout);
        }
        if (outcome.failure.empty())
            continue;
        trovtest::ReportFailingSeed("BarsRoundTripTest", seed, trovtest::WayWords(way) + ": " + Describe(outcome.played));
        ADD_FAILURE() << "seed " << seed << ", " << trovtest::WayWords(way) << ": " << Describe(outcome.played)
                      << outcome.failure;
        if (bShrink)
            ShrinkAndShow("seed " + std::to_string(seed), caseKey, outcome, way);
    }
    if (seeds == kFixedSeeds) {
        // The named rows that use an element twice play in their own
        // entries; they check that they do.
        for (const RowDoingTwice& row : kRowsDoingTwice) {
            const bool bRowThere = std::any_of(NamedRows().begin(), NamedRows().end(),
                                               [&row](const NamedRow& named) { return row.row == std::string(named.name); });
            EXPECT_TRUE(bRowThere) << "no named row is called \"" << row.row << "\"";
            sequences.push_back({row.variant, row.variant});
        }
        std::string never;
        for (const std::string& variant : trovtest::KindsNeverDoneTwice(sequences, AllPlacedVariants()))
            never += "\n  " + variant;
        EXPECT_TRUE(never.empty())
            << "neither a seed of the fixed list nor a named row uses these twice in one run:" << never;
    }
}

} // namespace bars_round_trip

namespace bars_round_trip {

// The program's menu bar by the system's own keys: Alt held with a title's
// underlined letter opens the title's menu for the keys, and letting go of
// Alt leaves the keys with it (the window's own system menu does not take
// them): Down and Enter choose an item, Escape twice closes the menu and
// leaves the bar, and the document window has the keys again.  Each menu
// twice.
class BarsProgramKeysTest : public trovtest::RegistryTestKey {
protected:
    void SetUp() override
    {
        RegistryTestKey::SetUp();
        trovtest::InitFrameworkForTests();
    }
    trovtest::MenuGlobalsScope m_menus;
};

TEST_F(BarsProgramKeysTest, AltWithATitlesLetterOpensItsMenuAndTheKeysStayWithIt)
{
    LibraryAtStart library;
    ProgramStart program(CompanyKey());
    std::string whyNot;
    ASSERT_TRUE(program.Start(whyNot)) << whyNot;
    CBarsFrame& frame = program.frame;
    trovtest::CScriptedApp& app = program.app;
    trovtest::CSystemInputScript input(app);
    using Wait = trovtest::CSystemInputScript::Wait;
    auto openMenuItems = [] {
        std::string items;
        const std::vector<HWND> popups = trovtest::LibraryPopupMenusOfThread();
        auto* pPopup = popups.empty() ? nullptr
                                      : DYNAMIC_DOWNCAST(CZUDPPopupMenu, CWnd::FromHandlePermanent(popups.front()));
        for (int i = 0; pPopup != nullptr && pPopup->ItemAt(i) != nullptr; ++i) {
            CString text = pPopup->ItemAt(i)->text;
            text.Remove('&');
            if (text.Find('\t') >= 0)
                text = text.Left(text.Find('\t'));
            if (!text.IsEmpty())
                items += (items.empty() ? "" : ", ") + std::string(text);
        }
        return items;
    };
    // Whether a menu of the system tracks the keys (the window's own system
    // menu, which a lone Alt's release opens for the keys).
    auto systemMenuTracks = [] {
        GUITHREADINFO info = {sizeof(info)};
        return ::GetGUIThreadInfo(::GetCurrentThreadId(), &info) &&
               (info.flags & (GUI_INMENUMODE | GUI_SYSTEMMENUMODE)) != 0;
    };
    const struct {
        UINT letter;
        const char* menu;
        bool bChoose;  // Down, Enter: its second item; else Escape twice
        UINT command;
    } rows[] = {
        {'F', "New, Open..., Save", true, ID_BARS_OPEN},
        {'E', "Undo, Cut, Copy, Paste", false, 0},
    };
    for (int nRound = 1; nRound <= 2; ++nRound)
        for (const auto& row : rows) {
            input.Prefix("round " + std::to_string(nRound) + ", Alt+" + char(row.letter) + ": ");
            input.Row("the commands so far forgotten", [&frame] { frame.TakeCommands(); });
            // The rows after the chord come once the keys were taken in:
            // a menu of the system that took them would run a loop of its
            // own, without the program's idle passes.
            input.Chord(std::string("Alt+") + char(row.letter), VK_MENU, row.letter, Wait::kTaken);
            input.Row("the menu has the keys", [&app, &row, openMenuItems, systemMenuTracks] {
                app.Check(!systemMenuTracks(), "a menu of the system took the keys as Alt came up");
                app.Check(openMenuItems() == row.menu,
                          std::string("the open menu shows {") + openMenuItems() + "}, not {" + row.menu + "}");
                app.NextWhen("the keys taken in", [] { return trovtest::CSystemInputScript::KeysTaken(); });
            });
            if (row.bChoose) {
                input.Chord("Down", 0, VK_DOWN, Wait::kTaken);
                input.Chord("Enter", 0, VK_RETURN, Wait::kTaken);
            } else {
                input.Chord("Escape", 0, VK_ESCAPE, Wait::kTaken);
                input.Chord("Escape", 0, VK_ESCAPE, Wait::kTaken);
            }
            input.Row("closed, the command run", [&app, &frame, &row, openMenuItems, systemMenuTracks] {
                app.Check(!systemMenuTracks(), "a menu of the system has the keys");
                app.Check(openMenuItems().empty(), "a menu is still open: {" + openMenuItems() + "}");
                const std::vector<UINT> ran = frame.TakeCommands();
                const std::vector<UINT> wanted = row.command != 0 ? std::vector<UINT>{row.command} : std::vector<UINT>();
                app.Check(ran == wanted, "ran" + trovtest::ListedCommands(ran) + ", not" + trovtest::ListedCommands(wanted));
                app.NextWhen("the keys taken in", [] { return trovtest::CSystemInputScript::KeysTaken(); });
            });
            input.Expect("the document window has the keys", [&app, &frame] {
                app.Check(::GetFocus() == frame.View().GetSafeHwnd(), "the keys are not in the document window");
            });
        }
    input.Prefix("");
    input.Row("the program closed", [&frame] { ::PostMessageA(frame.GetSafeHwnd(), WM_CLOSE, 0, 0); });
    const std::vector<std::string> failures = app.RunTable(&frame, input.Table());
    input.ReleaseHeld();
    trovtest::EndEveryMenu();
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

// A bar's menu (a palette, the chevron's list, a title's menu) takes the
// keys from wherever they were.  Escape, once the menu has closed, ends
// the bar's keyboard mode: a box of another bar that had them (the Find
// box, for the menu bar) has them again; when they were in a control of
// the same bar (the Find box and Font Colour, Zoom and Format's chevron)
// the bar has no window to give them back to, and the document window has
// them: never the bar, never nobody.  Each row twice.
TEST_F(BarsProgramKeysTest, EscapeAfterABarsMenuGivesTheKeysBackOrToTheDocumentWindow)
{
    using A = Act;
    const struct {
        const char* name;
        std::vector<Action> actions;
        bool backToTheFirstAction;  // the keys go back where the first action left them, else to the document
    } rows[] = {
        {"Find typed in, Font Colour's palette closed by Escape",
         {{A::kEditTyped, 2, 0, 9, 6}, {A::kColourPalette, 1, 12, 7, 2}}, false},
        {"Zoom chosen, Format's chevron closed by Escape", {{A::kComboChoice, 2, 7, 10, 4}, {A::kChevron, 4, 14, 3, 3}},
         false},
        {"Find typed in, Alt+V opens View, Escape twice", {{A::kEditTyped, 4, 4, 4, 11}, {A::kMenuBarKeys, 0, 2, 1, 0}},
         true},
    };
    LibraryAtStart library;
    ProgramStart program(CompanyKey());
    std::string whyNot;
    ASSERT_TRUE(program.Start(whyNot)) << whyNot;
    CBarsFrame& frame = program.frame;
    trovtest::CScriptedApp& app = program.app;
    CBarsUser user(app, frame);
    std::vector<std::string> failures;
    for (int nRound = 1; nRound <= 2 && failures.empty(); ++nRound)
        for (const auto& row : rows) {
            const std::string prefix = "round " + std::to_string(nRound) + ", " + row.name + ": ";
            HWND hExpected = frame.View().GetSafeHwnd();
            for (const Action& action : row.actions) {
                for (const std::string& failure : app.RunTable(&frame, user.Steps(action)))
                    failures.push_back(prefix + Describe(action) + ": " + failure);
                if (user.Skipped())
                    failures.push_back(prefix + "the user could not do " + Describe(action));
                if (row.backToTheFirstAction && &action == &row.actions.front())
                    hExpected = ::GetFocus();
            }
            const HWND hFocus = ::GetFocus();
            if (hFocus != hExpected || hFocus == nullptr) {
                CString text;
                if (CWnd* pWnd = CWnd::FromHandlePermanent(hFocus))
                    pWnd->GetWindowText(text);
                failures.push_back(prefix + "the keys are not in " +
                                   (row.backToTheFirstAction ? "the box the keys were in" : "the document window") +
                                   " but in " +
                                   (hFocus == nullptr ? std::string("no window") : "\"" + std::string(text) + "\""));
            }
            if (!failures.empty())
                break;
        }
    user.ReleaseHeld();
    std::vector<trovtest::CScriptedApp::NamedStep> close;
    close.push_back({"the program closed", [&frame] { ::PostMessageA(frame.GetSafeHwnd(), WM_CLOSE, 0, 0); }});
    app.RunTable(&frame, close);
    trovtest::EndEveryMenu();
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

} // namespace bars_round_trip

namespace bars_round_trip {

// The named rows (above), each played (the way it says) and brought
// round; a row that uses an element twice for the fixed list does.
TEST_F(BarsRoundTripTest, NamedSequencesComeBackExactly)
{
    const std::vector<NamedRow>& rows = NamedRows();
    const char* only = std::getenv("TROV_ROUND_TRIP_ROW");
    for (size_t position = 0; position < rows.size(); ++position) {
        if (!trovtest::InThisEntrysShare(position))
            continue;
        const NamedRow& row = rows[position];
        if (only != nullptr && *only != '\0' && std::string(row.name).find(only) == std::string::npos)
            continue;
        SCOPED_TRACE(row.name);
        const Outcome outcome = PlayActions(CaseKey(), row.actions, row.way);
        EXPECT_TRUE(outcome.failure.empty()) << row.name << ": " << Describe(row.actions) << outcome.failure;
        EXPECT_EQ(0, outcome.nSkipped) << row.name << ": the user could not do every action of the row";
        const std::vector<std::string> variants = PlacedVariantsOf(outcome.placed);
        for (const RowDoingTwice& twice : kRowsDoingTwice) {
            if (std::string(twice.row) == row.name) {
                EXPECT_GE(std::count(variants.begin(), variants.end(), twice.variant), 2)
                    << row.name << ": the row does not use " << twice.variant << " twice";
            }
        }
    }
}

// A toolbar docked back by a double click on its caption where its row has
// no room for its place (a bar docked at the next side since) goes back
// to that place once the room comes back, as a bar that stayed docked
// does: Tools at the right edge's end, floated, Standard docked at the
// bottom (the right's dock bar shorter), Tools double-clicked back, then
// Standard floated again.  Tools shows where it was docked at first.
TEST_F(BarsRoundTripTest, AToolbarDockedBackByADoubleClickGoesBackToItsPlaceWhenItsRowHasRoomAgain)
{
    using A = Act;
    const std::vector<Action> dockedAtTheEnd = {{A::kFloatToolbar, 2, 0, 0, 0}, {A::kDockToolbar, 2, 3, 0, 0}};
    std::vector<Action> dockedBack = dockedAtTheEnd;
    for (const Action& action : std::vector<Action>{{A::kFloatToolbar, 2, 1, 0, 0},
                                                    {A::kFloatToolbar, 0, 2, 0, 0},
                                                    {A::kDockToolbar, 0, 1, 0, 0},
                                                    {A::kDockToolbar, 2, 0, 1, 0},
                                                    {A::kFloatToolbar, 0, 2, 0, 0}})
        dockedBack.push_back(action);
    LibraryAtStart library;
    trovtest::SeenRecord shown[2];
    const std::vector<Action>* sequences[] = {&dockedAtTheEnd, &dockedBack};
    int i = 0;
    for (const std::vector<Action>* pActions : sequences) {
        StartRequest request;
        request.company = CaseKey();
        request.actions = *pActions;
        const StartResult result = PlayStart(request, library, false);
        ASSERT_TRUE(result.failure.empty()) << Describe(*pActions) << result.failure;
        ASSERT_EQ(pActions->size(), result.played.size()) << Describe(*pActions) << ": the user could not do each";
        for (const trovtest::SeenField& field : result.record)
            if (field.owner == "toolbar Tools")
                shown[i].push_back(field);
        ::RegDeleteTreeA(HKEY_CURRENT_USER, CString("Software\\") + request.company);
        ++i;
    }
    ASSERT_FALSE(shown[0].empty()) << "nothing of Tools showed";
    const std::vector<std::string> lines = trovtest::RecordDifferences(shown[0], shown[1], 0);
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    EXPECT_TRUE(lines.empty()) << "Tools docked back by a double click, after Standard left the bottom, is not where "
                                  "it was docked (docked at first, then docked back):"
                               << text;
}

} // namespace bars_round_trip

namespace bars_round_trip {

// A start of the program in a process of its own: the request given by the
// round trip that started this run (tests/common/RoundTripStartWin.h)
// played, what showed handed back.  Run only so.
TEST(BarsRoundTripStart, DISABLED_OneStartOfTheProgram)
{
    StartRequest request;
    ASSERT_NO_FATAL_FAILURE(trovtest::ReadGivenStartRequest(request, ReadRequest));
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    LibraryAtStart library;
    const StartResult result = PlayStart(request, library, true);
    ASSERT_TRUE(trovtest::WriteStartResult(ResultText(result)));
}

} // namespace bars_round_trip
