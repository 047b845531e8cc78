// What the user arranged with the customization sheet comes back exactly:
// a sequence of the user's own actions, planned from a seed, is played in
// the program's own loop with the user's mouse and keys; then what the
// program shows is recorded, the program is closed as a user closes it
// and started again in the same registry key, and that is done once more.
// The three records must agree line for line, and the state each close
// saved (the values below the key and the user-image file) must be the
// same bytes: the first close's as the second's (a value lost at the first
// restart shows nowhere else), the second's as the third's.
//
// A fixed list of seeds runs here; scripts/round-trip plays a longer range
// (TROV_ROUND_TRIP_SEEDS).  A failing seed is printed with its sequence;
// with TROV_ROUND_TRIP_SHRINK set it is also shrunk to the shortest
// sequence that still fails, which becomes a named row of the table below.
#include "tests/common/RoundTripStartWin.h"
#include "tests/common/SeededSequence.h"
#include "tests/common/TempDir.h"
#include "tests/common/UserHandWin.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/ui/commandbars/MenuBarTestResources.h"
#include "tests/ui/commandbars/customize/CustomizeRoundTripActions.h"
#include "tests/ui/commandbars/customize/CustomizeRoundTripProgram.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "framework/win/Ole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// The seeds .ci/run plays: the fewest, for their actions, that do every
// action that opens, drags or edits twice in one of them (keys given and
// taken, and menus chosen, for the frame and for the document type each;
// a context menu's item dragged off, a button dragged into it and an item
// restyled), the first of them using commands and then resetting the usage
// data twice; and a few that mix the context menus' edits and resets, the
// commands used and the usage data reset with the other kinds, some
// closing the program with the sheet open.  About two minutes on a busy
// two-core machine.
const std::vector<std::uint64_t>& FixedSeeds()
{
    static const std::vector<std::uint64_t> seeds = {2536, 393,  3849, 386,  492,  1533, 705,  1333,
                                                     299,  878,  927,  1267, 1675, 1771, 1879, 2060,
                                                     3161, 232,  893,  91,   1233, 2989, 199};
    return seeds;
}

const char* const kRunNames[] = {"as the first run left it", "at the second start", "at the third start"};

// How a sequence is played (tests/common/SeededSequence.h).
using Way = trovtest::RoundTripWay;
using trovtest::WayCode;
using trovtest::WayOfSeed;
using trovtest::WayWords;

// What one start of the program is asked to do, and what it did: the
// registry key and the user-image file it starts with, its number (the
// first plays the actions), the hand; what showed as it closed, what the
// actions did in the program's words, how many the user could not do, and
// what went wrong.
struct StartRequest {
    CString company;
    std::string imagesPath;
    int run = 0;
    bool bSystemInput = false;
    std::vector<customize_round_trip::Action> actions;
    // A later start closes showing the menu the first close saved with:
    // the frame's (no document open) or the document type's (one open).
    bool bFramesMenuAtClose = false;
};
struct StartResult {
    customize_round_trip::Record record;
    std::vector<std::string> done;
    int nSkipped = 0;
    std::vector<std::string> findings;
    bool bFramesMenuAtClose = false;  // the menu bar showed the frame's menu as the close saved
};

// A start's request and result as lines of a file, for a start in a new
// process.
std::string RequestText(const StartRequest& r)
{
    std::string text = "company " + trovtest::EscapedField((LPCTSTR)r.company) + "\n";
    text += "images " + trovtest::EscapedField(r.imagesPath) + "\n";
    text += "run " + std::to_string(r.run) + "\n";
    text += std::string("input ") + (r.bSystemInput ? "system" : "posted") + "\n";
    text += std::string("close-with ") + (r.bFramesMenuAtClose ? "frame" : "document") + "\n";
    for (const customize_round_trip::Action& a : r.actions)
        text += "action " + trovtest::SeededActionText(a) + "\n";
    return text;
}
std::string ResultText(const StartResult& r)
{
    std::string text = "skipped " + std::to_string(r.nSkipped) + "\n";
    text += std::string("closed-with ") + (r.bFramesMenuAtClose ? "frame" : "document") + "\n";
    for (const std::string& line : r.record)
        text += "record " + trovtest::EscapedField(line) + "\n";
    for (const std::string& line : r.done)
        text += "done " + trovtest::EscapedField(line) + "\n";
    for (const std::string& line : r.findings)
        text += "finding " + trovtest::EscapedField(line) + "\n";
    return text + "end\n";
}
// The lines "<tag> <value>" of a request or a result, each taken in turn;
// false when one is not understood.
template <class TTake>
bool ReadLines(const std::string& text, TTake take)
{
    for (const auto& [tag, value] : trovtest::TaggedLines(text))
        if (!take(tag, value))
            return false;
    return true;
}
bool ReadRequest(const std::string& text, StartRequest& r)
{
    return ReadLines(text, [&r](const std::string& tag, const std::string& value) {
        if (tag == "company")
            r.company = trovtest::UnescapedField(value).c_str();
        else if (tag == "images")
            r.imagesPath = trovtest::UnescapedField(value);
        else if (tag == "run")
            r.run = std::atoi(value.c_str());
        else if (tag == "input")
            r.bSystemInput = value == "system";
        else if (tag == "close-with")
            r.bFramesMenuAtClose = value == "frame";
        else if (tag == "action") {
            customize_round_trip::Action a{customize_round_trip::Act::OpenDocument};
            if (!trovtest::ReadSeededAction(value, a, customize_round_trip::Act::ResetContextMenu))
                return false;
            r.actions.push_back(a);
        } else
            return false;
        return true;
    });
}
bool ReadResult(const std::string& text, StartResult& r)
{
    bool bEnd = false;
    return ReadLines(text,
                     [&r, &bEnd](const std::string& tag, const std::string& value) {
                         if (tag == "skipped")
                             r.nSkipped = std::atoi(value.c_str());
                         else if (tag == "closed-with")
                             r.bFramesMenuAtClose = value == "frame";
                         else if (tag == "record")
                             r.record.push_back(trovtest::UnescapedField(value));
                         else if (tag == "done")
                             r.done.push_back(trovtest::UnescapedField(value));
                         else if (tag == "finding")
                             r.findings.push_back(trovtest::UnescapedField(value));
                         else if (tag == "end")
                             bEnd = true;
                         else
                             return false;
                         return true;
                     }) &&
           bEnd;
}

// The one test a start in a process of its own runs (the test program
// started again, tests/common/RoundTripStartWin.h).
const char kStartInItsOwnProcess[] = "CustomizeRoundTripStart.DISABLED_OneStartOfTheProgram";

// What shows is recorded (with the customization sheet open as the user
// sees it; else with no document open, then the document type's menu with
// one open), then the program is closed as a user closes it.  The first
// start says which menu the bar showed as its close saved; a later start
// closes showing the same (the bars' docked places a close saves follow
// the menu bar's height, which follows the menu it shows).
void AddRecordAndClose(trovtest::StepTable& table, customize_round_trip::ProgramStart& program,
                       const StartRequest& request, StartResult& result)
{
    customize_round_trip::Record& record = result.record;
    auto pWithSheet = std::make_shared<bool>(false);
    table.push_back({"what shows with the sheet open, or the documents closed", [&program, &record, pWithSheet] {
                         if (program.frame.Sheet() != nullptr) {
                             customize_round_trip::RecordWithTheSheetOpen(program, record);
                             *pWithSheet = true;
                             return;
                         }
                         for (customize_round_trip::CEventLogChild* pDocument : program.frame.Documents())
                             ::PostMessageA(pDocument->GetSafeHwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
                     }});
    table.push_back({"what shows with no document open", [&program, &record, pWithSheet] {
                         if (*pWithSheet)
                             return;
                         program.app.Check(program.frame.Documents().empty(), "the documents closed");
                         customize_round_trip::RecordWithoutDocuments(program, record);
                     }});
    table.push_back({"File > New", [&program, pWithSheet] {
                         if (!*pWithSheet)
                             ::PostMessageA(program.frame.GetSafeHwnd(), WM_COMMAND, ID_TEST_MENU_NEW, 0);
                     }});
    table.push_back({"the document type's menu", [&program, &record, pWithSheet] {
                         if (*pWithSheet)
                             return;
                         program.app.Check(program.frame.Documents().size() == 1, "a document opened");
                         customize_round_trip::RecordDocumentMenu(program, record);
                     }});
    table.push_back({"the frame's menu shown as the first close saved with it", [&program, &request, pWithSheet] {
                         if (request.run == 0 || *pWithSheet || !request.bFramesMenuAtClose)
                             return;
                         for (customize_round_trip::CEventLogChild* pDocument : program.frame.Documents())
                             ::PostMessageA(pDocument->GetSafeHwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
                     }});
    table.push_back({"the program closed", [&program] {
                         program.NoteMenusHeld();
                         ::PostMessageA(program.frame.GetSafeHwnd(), WM_CLOSE, 0, 0);
                     }});
}

// Which menu the bar showed as the close saved (a close with the sheet
// open ends it first, and the bar goes back to the menu the frame shows):
// a later start's close must save with the one the first close did.
void NoteTheMenuAtTheSave(const customize_round_trip::ProgramStart& program, const StartRequest& request,
                          StartResult& result)
{
    using MenuAtSave = customize_round_trip::CRoundTripApp::MenuAtSave;
    const MenuAtSave menu = program.app.MenuShownAtSave();
    if (menu == MenuAtSave::NotSaved) {
        result.findings.push_back("run " + std::to_string(request.run + 1) + ": the program's close saved nothing");
        return;
    }
    result.bFramesMenuAtClose = menu == MenuAtSave::Frames;
    if (request.run > 0 && result.bFramesMenuAtClose != request.bFramesMenuAtClose)
        result.findings.push_back("run " + std::to_string(request.run + 1) + ": the program's close saved with the " +
                                  (result.bFramesMenuAtClose ? "frame's" : "document type's") +
                                  " menu on the menu bar, the first close with the other");
}


// One start of the program in this process: made, the actions played
// (the first start), what shows recorded, closed.  The library's options
// are those a process starts with (`library`).  With the system's input
// the program's frame is the foreground window, as a program's is as it
// starts.  With bNoteProgress every step says that the start goes on (a
// start in a process of its own).
StartResult PlayStart(const StartRequest& request, customize_round_trip::LibraryAtProcessStart& library,
                      bool bNoteProgress)
{
    StartResult result;
    library.Apply();
    std::unique_ptr<trovtest::CSystemInputScope> pSystem;
    if (request.bSystemInput)
        pSystem = std::make_unique<trovtest::CSystemInputScope>();
    customize_round_trip::ProgramStart program(request.company, request.imagesPath);
    std::string whyNot;
    if (!program.Start(whyNot)) {
        result.findings.push_back(std::string("the start ") + kRunNames[request.run] + " failed: " + whyNot);
        return result;
    }
    if (request.bSystemInput)
        ::SetForegroundWindow(program.frame.GetSafeHwnd());
    customize_round_trip::ProgramUser user(program);
    trovtest::StepTable table;
    if (request.run == 0)
        for (const customize_round_trip::Action& action : request.actions)
            user.AddSteps(table, action);
    AddRecordAndClose(table, program, request, result);
    if (bNoteProgress)
        for (trovtest::CScriptedApp::NamedStep& step : table)
            step.run = [run = step.run, what = std::string(step.what)] {
                trovtest::NoteStartProgress(what);
                run();
            };
    for (const std::string& failure : program.app.RunTable(&program.frame, table))
        result.findings.push_back(std::string("run ") + std::to_string(request.run + 1) + ": " + failure);
    if (result.findings.empty())
        NoteTheMenuAtTheSave(program, request, result);
    if (request.run == 0) {
        result.done = user.Done();
        result.nSkipped = user.Skipped();
    }
    return result;
}

class CustomizeRoundTripTest : public trovtest::RegistryTestKey {
protected:
    using Action = customize_round_trip::Action;
    using CEventLogChild = customize_round_trip::CEventLogChild;
    using CScriptedApp = trovtest::CScriptedApp;
    using ProgramStart = customize_round_trip::ProgramStart;
    using ProgramUser = customize_round_trip::ProgramUser;
    using Record = customize_round_trip::Record;

    void SetUp() override
    {
        RegistryTestKey::SetUp();
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(AfxOleInit());
    }

    // Plays the actions in a first run of the program, then records,
    // closes and starts it twice more, each start played the way given;
    // what differs, or what went wrong on the way (empty: everything came
    // back exactly).  What the actions did, in the program's words, goes
    // to pDone, and how many the user could not do to pnSkipped; a
    // sequence whose user could not do more than a third of its actions
    // fails, saying so.
    std::vector<std::string> PlayRoundTrip(const std::vector<Action>& actions, const Way& way,
                                           std::vector<std::string>* pDone = nullptr, int* pnSkipped = nullptr)
    {
        std::vector<std::string> findings;
        ::RegDeleteTreeA(HKEY_CURRENT_USER, Path());
        trovtest::TempDir folder;
        const std::string imagesPath = folder.Write("user-images.bmp", customize_round_trip::ShippedUserImages());
        customize_round_trip::LibraryAtProcessStart library;
        Record records[3];
        customize_round_trip::SavedBytes saved[3];
        bool bFramesMenuAtClose = false;
        for (int run = 0; run < 3 && findings.empty(); ++run) {
            StartRequest request;
            request.company = CompanyKey();
            request.imagesPath = imagesPath;
            request.run = run;
            request.bSystemInput = way.bSystemInput;
            request.actions = actions;
            request.bFramesMenuAtClose = bFramesMenuAtClose;
            StartResult result;
            if (!way.bNewProcesses) {
                result = PlayStart(request, library, false);
            } else {
                const trovtest::ChildStart child = trovtest::RunStartInNewProcess(kStartInItsOwnProcess, RequestText(request));
                if (!child.ended)
                    result.findings.push_back(std::string("the start ") + kRunNames[run] + ": " + child.finding);
                else if (!ReadResult(child.result, result))
                    result.findings.push_back(std::string("the start ") + kRunNames[run] +
                                              " in a new process handed back what cannot be read");
            }
            records[run] = result.record;
            if (run == 0)
                bFramesMenuAtClose = result.bFramesMenuAtClose;

            findings.insert(findings.end(), result.findings.begin(), result.findings.end());
            if (run == 0) {
                if (pDone != nullptr)
                    *pDone = result.done;
                if (pnSkipped != nullptr)
                    *pnSkipped = result.nSkipped;
                if (result.nSkipped * 3 > int(actions.size()))
                    findings.push_back("the user could not do " + std::to_string(result.nSkipped) + " of the " +
                                       std::to_string(actions.size()) +
                                       " actions, more than a third (what it did says which: \"(skipped)\")");
            }
            saved[run] = customize_round_trip::SavedState(Path(), imagesPath);
        }
        if (findings.empty()) {
            for (int run = 1; run < 3; ++run) {
                const std::vector<std::string> lines =
                    customize_round_trip::Differences(records[run - 1], records[run], kRunNames[run - 1], kRunNames[run]);
                if (!lines.empty())
                    findings.push_back("what shows " + std::string(kRunNames[run - 1]) + " and " + kRunNames[run] +
                                       " differs:" + JoinedDone(lines));
            }
            for (const std::string& line : customize_round_trip::SavedDifferences(
                     saved[0], saved[1], "saved by the first close", "saved by the second close"))
                findings.push_back("the saved state differs: " + line);
            for (const std::string& line : customize_round_trip::SavedDifferences(
                     saved[1], saved[2], "saved by the second close", "saved by the third close"))
                findings.push_back("the saved state differs: " + line);
        }
        ::RegDeleteTreeA(HKEY_CURRENT_USER, Path());
        return findings;
    }

    // What the first finding is about, without the numbers that change
    // with the sequence (its steps, a count): what differs first between
    // the records, up to its first number or colon, or the finding.
    static std::string FailureKind(const std::vector<std::string>& findings)
    {
        if (findings.empty())
            return "";
        std::string text = findings[0];
        const size_t iOnly = text.find("only: ");
        if (text.compare(0, 10, "what shows") == 0 && iOnly != std::string::npos)
            text = "what shows: " + text.substr(iOnly + 6);
        else if (const size_t iStep = text.find("): "); iStep != std::string::npos)
            text = text.substr(iStep + 3);
        std::string kind;
        for (char c : text) {
            if (c == ':' && kind.compare(0, 10, "what shows") == 0 && kind.size() > 10)
                break;
            if ((c >= '0' && c <= '9') || c == '\n')
                break;
            kind += c;
        }
        return kind;
    }

    static std::string JoinedDone(const std::vector<std::string>& done)
    {
        std::string all;
        for (size_t i = 0; i < done.size(); ++i)
            all += "\n    " + done[i];
        return all;
    }

    trovtest::MenuGlobalsScope m_menus;
};

// The sequence as a row of the table of named sequences below, to paste.
std::string RowOf(const std::vector<customize_round_trip::Action>& actions)
{
    // The kinds' names in the code, in the order of the kinds.
    static const char* const kKindNames[] = {
        "OpenDocument",   "CloseDocument",   "OpenSheet",      "CloseSheet",       "DragBetweenToolbars",
        "DragOntoMenuBar", "DragOffMenuBar", "DragIntoMenu",   "DragOffToolbar",   "DragOutOfMenu",
        "DragFromCommands", "ButtonLook",    "ButtonAppearance", "DrawUserImage",  "NewToolbar",
        "RenameToolbar",  "DeleteToolbar",   "ShowHideToolbar", "ResetToolbar",    "ResetAllToolbars",
        "AssignKey",      "RemoveKey",       "ResetKeys",      "ChooseMenu",       "ResetMenu",
        "MenuAnimation",  "MenuShadows",     "ToggleOption",   "UseCommand",       "ResetUsageData",
        "EditContextMenu", "ResetContextMenu"};
    static_assert(sizeof kKindNames / sizeof kKindNames[0] == size_t(customize_round_trip::Act::ResetContextMenu) + 1,
                  "a name for every kind");
    std::string row = "{";
    for (const customize_round_trip::Action& action : actions) {
        row += std::string(row.size() > 1 ? ", " : "") + "{A::" + kKindNames[size_t(action.act)] + ", " +
               std::to_string(action.a) + ", " + std::to_string(action.b) + ", " + std::to_string(action.c) + ", " +
               std::to_string(action.d) + "}";
    }
    return row + "}";
}

} // namespace

// The fixed list of seeds, or the range scripts/round-trip names: every
// failing seed is printed with its sequence, and with
// TROV_ROUND_TRIP_SHRINK set, shrunk.
TEST_F(CustomizeRoundTripTest, SeedsOfTheUsersActionsComeBackExactlyOverTwoRestarts)
{
    const bool bShrink = std::getenv("TROV_ROUND_TRIP_SHRINK") != nullptr;
    for (std::uint64_t seed : trovtest::RoundTripSeeds(FixedSeeds())) {
        const std::vector<Action> actions = customize_round_trip::PlanActions(seed);
        const Way way = WayOfSeed(seed);
        // Named before it plays: a crash ends the program with the test's
        // name alone.
        std::printf("round-trip seed: CustomizeRoundTripTest %llu (%s)\n", static_cast<unsigned long long>(seed),
                    WayWords(way).c_str());
        std::fflush(stdout);
        std::vector<std::string> done;
        int nSkipped = 0;
        const std::vector<std::string> findings = PlayRoundTrip(actions, way, &done, &nSkipped);
        const std::string skips = nSkipped == 0 ? "" : " (" + std::to_string(nSkipped) + " of " +
                                                           std::to_string(actions.size()) + " skipped)";
        if (nSkipped > 0) {
            std::printf("round-trip seed %llu skipped %d of %zu actions\n", static_cast<unsigned long long>(seed),
                        nSkipped, actions.size());
            std::fflush(stdout);
        }
        if (findings.empty())
            continue;
        trovtest::ReportFailingSeed("CustomizeRoundTripTest", seed,
                                    WayWords(way) + ": " + customize_round_trip::Describe(actions) + skips);
        ADD_FAILURE() << "seed " << seed << ", " << WayWords(way) << ": " << customize_round_trip::Describe(actions)
                      << "\n  what it did" << skips << ":" << JoinedDone(done) << "\n"
                      << CScriptedApp::Joined(findings);
        if (!bShrink)
            continue;
        // Shorter sequences count while they fail the same way, played
        // the same way.
        const std::string kind = FailureKind(findings);
        const std::vector<Action> shortest = trovtest::ShrinkFailingSequence<Action>(
            actions, [this, &kind, &way](const std::vector<Action>& tried) {
                const std::vector<std::string> triedFindings = PlayRoundTrip(tried, way);
                return !triedFindings.empty() && FailureKind(triedFindings) == kind;
            });
        std::vector<std::string> shortestDone;
        const std::vector<std::string> shortestFindings = PlayRoundTrip(shortest, way, &shortestDone);
        std::printf("round-trip shrunk seed: CustomizeRoundTripTest %llu: %s: %s\n  row: %s%s\n  what it did:%s\n%s",
                    static_cast<unsigned long long>(seed), WayWords(way).c_str(),
                    customize_round_trip::Describe(shortest).c_str(), RowOf(shortest).c_str(), WayCode(way).c_str(),
                    JoinedDone(shortestDone).c_str(), CScriptedApp::Joined(shortestFindings).c_str());
        std::fflush(stdout);
    }
}

// Sequences of the user's actions that failed, each shrunk to the shortest
// that still failed the same way, named for what the user did.
TEST_F(CustomizeRoundTripTest, NamedSequencesComeBackExactlyOverTwoRestarts)
{
    using A = customize_round_trip::Act;
    const struct Row {
        const char* name;
        std::vector<Action> actions;
        Way way = {};  // posted input, the starts in one process, unless the row says otherwise
    } rows[] = {
        {"any sequence: a button of a command without an image is saved with the same bytes at every close",
         {{A::OpenDocument}}},
        {"the document type's menu chosen on the Menu page and reset there while the frame shows its own, then the "
         "program closed with the sheet open",
         {{A::OpenSheet}, {A::ChooseMenu, 1}, {A::ResetMenu}}},
        {"a menu animation chosen on the Menu page, then the program closed with the sheet open",
         {{A::OpenSheet}, {A::MenuAnimation, 3}}},
        {"Menu shadows switched off on the Menu page, then the program closed with the sheet open",
         {{A::OpenSheet}, {A::MenuShadows}}},
        {"an item of a context menu's preview dragged off it on the Menu page, then the program closed with the sheet "
         "open",
         {{A::OpenSheet}, {A::EditContextMenu, 0, 1, 0, 0}}},
        {"a command used from a toolbar, then the usage data reset on the Options page and the program closed with the "
         "sheet open",
         {{A::UseCommand, 1, 0, 0, 0}, {A::OpenSheet}, {A::ResetUsageData}}},
        {"a menu title of the menu bar clicked in customization mode to drag an item out of its menu",
         {{A::OpenSheet}, {A::DragOutOfMenu, 0, 4, 2, 1}}},
        {"a menu of the menu bar clicked open, an item dragged out of it, then the program closed with the menu and the "
         "sheet open",
         {{A::OpenSheet}, {A::DragOutOfMenu, 0, 0, 0, 1}}},
        {"with a document open, the frame's menu chosen on the Menu page, the document closed, then the sheet closed",
         {{A::OpenDocument}, {A::OpenSheet}, {A::ChooseMenu, 0}, {A::CloseDocument}, {A::CloseSheet}}},
        {"every button but a separator dragged from Standard to Edit, then a button dragged back onto Standard",
         {{A::OpenSheet},
          {A::DragBetweenToolbars, 0, 0, 0, 0},
          {A::DragBetweenToolbars, 0, 0, 0, 0},
          {A::DragBetweenToolbars, 0, 0, 0, 0},
          {A::DragBetweenToolbars, 1, 0, 0, 0}}},
        {"two buttons of Standard dragged into the same menu of the menu bar, one after the other",
         {{A::OpenSheet}, {A::DragIntoMenu, 0, 0, 1, 0}, {A::DragIntoMenu, 0, 0, 1, 0}}},
        {"with a document open, the document type's menu chosen on the Menu page, then the document closed",
         {{A::OpenDocument, 0, 0, 7, 0}, {A::ChooseMenu, 1, 5, 6, 5}, {A::CloseDocument, 0, 5, 0, 5}}},
        {"an item dragged off the Help menu, which stays open over the end of Standard, then a command of the "
         "Commands page dragged to Standard's end",
         {{A::DragOutOfMenu, 1, 2, 5, 4}, {A::DragFromCommands, 0, 0, 2, 4}}},
        {"Edit hidden, two toolbars made (the second floats over the first), then a command of the Commands page "
         "dragged to the first of them",
         {{A::ShowHideToolbar, 1, 1, 4, 3}, {A::NewToolbar, 3, 5, 1, 1}, {A::NewToolbar, 0, 3, 0, 5},
          {A::DragFromCommands, 1, 0, 3, 3}}},
        {"every toolbar hidden on the Toolbars page, then a button of a toolbar dragged off it",
         {{A::ShowHideToolbar, 0, 0, 6, 4},
          {A::ShowHideToolbar, 1, 3, 6, 5},
          {A::ShowHideToolbar, 0, 3, 1, 5},
          {A::ShowHideToolbar, 0, 3, 1, 2},
          {A::DragOffToolbar, 1, 3, 4, 0}}},
        {"two toolbars made, both named \"Favourites\" (the second floats over the first, which a button of Edit was "
         "dragged to), then a button of the first dragged to another toolbar: the user drags one of a toolbar in sight",
         {{A::NewToolbar, 2, 5, 4, 2}, {A::DragBetweenToolbars, 1, 1, 4, 5}, {A::NewToolbar, 2, 5, 6, 0},
          {A::DragBetweenToolbars, 2, 1, 0, 2}}},
        {"Start Group from the menu of Standard's third button, which takes away the separator before it, and the "
         "program closed with the sheet open: Standard is as short as its buttons at once, as the next start lays it out",
         {{A::ButtonLook, 0, 2, 3, 1}},
         Way{true, false}},
        {"a command of the Commands page dragged to Edit, then Reset All on the Toolbars page: Edit is as short as its "
         "buttons again at once, as the next start lays it out",
         {{A::DragFromCommands, 1, 3, 7, 4}, {A::ResetAllToolbars, 0, 0, 2, 3}},
         Way{false, true}},
        {"\"Large Icons\" clicked on the Options page, then a button of Standard dragged into the Edit menu, which "
         "opens over the button's own place, and let go there",
         {{A::ToggleOption, 2, 0, 1, 3}, {A::DragIntoMenu, 0, 1, 7, 1}}},
        {"Standard hidden, a toolbar made and a button of Edit dragged to it, then that button dragged from the "
         "floating toolbar into the File menu, whose separator is no command, and the menu staying open after the drop",
         {{A::ShowHideToolbar, 0, 0, 2, 4}, {A::NewToolbar, 2, 4, 6, 4}, {A::DragBetweenToolbars, 2, 2, 5, 0},
          {A::DragIntoMenu, 1, 2, 6, 1}}},
        {"a button of Standard dragged to Edit, Standard hidden on the Toolbars page, then Reset All: the hidden "
         "Standard takes back the length of its buttons at once, as the next start lays it out",
         {{A::DragBetweenToolbars, 0, 5, 6, 4}, {A::ShowHideToolbar, 0, 0, 2, 4}, {A::ResetAllToolbars, 1, 2, 6, 1}}},
        {"a button of Edit, which has an image, dragged onto the menu bar, then the document type's menu chosen on "
         "the Menu page and the program closed with the sheet open: the sheet ends first and the close saves with the "
         "frame's menu back on the bar, as tall as the image makes it, as a later close with no document open does",
         {{A::DragOntoMenuBar, 1, 5, 7, 1}, {A::ChooseMenu, 1, 0, 0, 0}},
         Way{true, true}},
    };
    for (const Row& row : rows) {
        if (const char* only = std::getenv("TROV_ROUND_TRIP_ROW"); only != nullptr && std::string(row.name).find(only) == std::string::npos)
            continue;
        SCOPED_TRACE(row.name);
        std::vector<std::string> done;
        const std::vector<std::string> findings = PlayRoundTrip(row.actions, row.way, &done);
        EXPECT_TRUE(findings.empty()) << row.name << " (" << WayWords(row.way) << ")\n  what it did:"
                                      << JoinedDone(done) << "\n" << CScriptedApp::Joined(findings);
    }
}

// The second use: every kind of action that opens, drags or edits
// something is done twice in one run by some seed of the fixed list, so
// that what works the first time is tried a second time; a key given or
// taken and a menu chosen, for the frame and for the document type each.
// (A check of the list, not of the program: a failure names a seed that
// would do it.)
TEST(CustomizeRoundTripPlanTest, TheFixedListDoesEveryActionThatOpensDragsOrEditsTwiceInOneRun)
{
    using customize_round_trip::Act;
    // What the user does, with whose keys or menu where the page offers
    // the frame's and the document type's, and how a context menu is
    // edited.
    auto useOf = [](const customize_round_trip::Action& action) {
        std::string use = customize_round_trip::KindName(action.act);
        if (action.act == Act::AssignKey || action.act == Act::RemoveKey || action.act == Act::ChooseMenu)
            use += action.a == 0 ? " for the frame" : " for the document type";
        if (action.act == Act::EditContextMenu)
            use += std::string(": ") + customize_round_trip::ContextEditWords(customize_round_trip::ContextEditOf(action.c));
        return use;
    };
    auto usesOf = [&useOf](std::uint64_t seed) {
        std::vector<std::string> uses;
        for (const customize_round_trip::Action& action : customize_round_trip::PlanActions(seed))
            uses.push_back(useOf(action));
        return uses;
    };
    std::vector<std::string> opensDragsOrEdits;
    for (Act act : customize_round_trip::AllKinds())
        if (customize_round_trip::OpensDragsOrEdits(act))
            for (int iWhose : {0, 1})
                for (int c = 0; c < customize_round_trip::kContextEdits; ++c) {
                    const std::string use = useOf({act, iWhose, 0, c, 0});
                    if (std::find(opensDragsOrEdits.begin(), opensDragsOrEdits.end(), use) == opensDragsOrEdits.end())
                        opensDragsOrEdits.push_back(use);
                }
    if (const char* dump = std::getenv("TROV_ROUND_TRIP_PLANS")) {
        for (std::uint64_t seed = 1; seed <= std::strtoull(dump, nullptr, 10); ++seed) {
            std::printf("plan %llu:", static_cast<unsigned long long>(seed));
            for (const std::string& use : usesOf(seed))
                std::printf(" %s;", use.c_str());
            std::printf("\n");
        }
        std::printf("kinds:");
        for (const std::string& use : opensDragsOrEdits)
            std::printf(" %s;", use.c_str());
        std::printf("\n");
    }
    std::vector<std::vector<std::string>> fixed;
    for (std::uint64_t seed : FixedSeeds())
        fixed.push_back(usesOf(seed));
    for (const std::string& use : trovtest::KindsNeverDoneTwice(fixed, opensDragsOrEdits)) {
        std::uint64_t suggested = 0;
        for (std::uint64_t seed = 1; seed < 10000 && suggested == 0; ++seed)
            if (trovtest::KindsNeverDoneTwice(std::vector<std::vector<std::string>>{usesOf(seed)}, {use}).empty())
                suggested = seed;
        ADD_FAILURE() << "no seed of the fixed list does \"" << use << "\" twice in one run; seed " << suggested
                      << " does";
    }
}

// A start of the program in a process of its own: the request given by
// the round trip that started this run (tests/common/RoundTripStartWin.h)
// played, what showed handed back.  Run only so.
TEST(CustomizeRoundTripStart, DISABLED_OneStartOfTheProgram)
{
    StartRequest request;
    ASSERT_NO_FATAL_FAILURE(trovtest::ReadGivenStartRequest(request, ReadRequest));
    trovtest::InitFrameworkForTests();
    ASSERT_TRUE(AfxOleInit());
    trovtest::MenuGlobalsScope menus;
    customize_round_trip::LibraryAtProcessStart library;
    const StartResult result = PlayStart(request, library, true);
    ASSERT_TRUE(trovtest::WriteStartResult(ResultText(result)));
}
