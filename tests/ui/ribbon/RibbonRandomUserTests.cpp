// A random user of the ribbon: sequences of a person's actions that no
// fixed test plays, planned from a seed on what the program shows as the
// sequence goes on (RibbonUserActions.h), played with the system's own
// mouse and keys in the program's loop (RibbonUserProgram.h), each action
// followed by the checks of what a person sees it do (the menu shows its
// items on the screen, the command ran once or, greyed, not at all, the
// state changed as the action says, the key tips at the level the keys
// say, what a press on a popup's edge lay on, the state the program's own
// event leaves) and by a check of the process's heaps.  An action the user
// cannot do when it comes is left out and counted; a sequence that leaves
// out more than a third of its actions fails.
//
// Then what the user arranged is recorded, the user closes the program
// (WM_CLOSE to its frame), starts it again in the same registry key and the
// record is taken again, twice: the records agree (rectangles within 2
// pixels), and each close saves the bytes the close before it saved (the
// first close's too: a value the first start loses shows in no record when
// the program never shows it).  The starts run in the test's process, or,
// for the seeds whose number's second bit is set and the rows that say so,
// each in a process of its own (tests/common/RoundTripStartWin.h).
//
// A failing seed is shrunk to its shortest failing sequence and kept as a
// named row of RibbonRandomUserTest.NamedSequences.  The environment:
// TROV_ROUND_TRIP_SEEDS="first:count" plays a range of seeds instead of the
// fixed list (scripts/round-trip ribbon), naming each with its sequence;
// TROV_ROUND_TRIP_SHRINK shrinks each failing seed and prints the row to
// keep; TROV_ROUND_TRIP_TIMES prints each action's time;
// TROV_ROUND_TRIP_PROCESSES (new, same) plays every seed one way;
// TROV_ROUND_TRIP_ROW plays the named rows whose name holds its text.
#include "tests/common/EntryShare.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/RegistryValuesWin.h"
#include "tests/common/RoundTripStartWin.h"
#include "tests/common/SeededSequence.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "tests/ui/ribbon/RibbonShownElements.h"
#include "tests/ui/ribbon/RibbonUserActions.h"
#include "ui/ribbon/ZUDPRibbonColorButton.h"
#include "ui/ribbon/ZUDPRibbonEdit.h"
#include "ui/ribbon/ZUDPRibbonGallery.h"
#include "ui/ribbon/ZUDPRibbonKeyTip.h"
#include "ui/ribbon/ZUDPRibbonUndoButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace ribbon_user {

namespace {

using trovtest::CScriptedApp;
using trovtest::SeenField;
using trovtest::SeenRecord;

std::string RectText(const CRect& rect)
{
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " + std::to_string(rect.right) +
           ", " + std::to_string(rect.bottom) + ")";
}
void AddRect(SeenRecord& record, const std::string& owner, const std::string& name, const CRect& rect)
{
    SeenField field{owner, name, RectText(rect), true, rect.left, rect.top, rect.right, rect.bottom};
    record.push_back(field);
}
void AddText(SeenRecord& record, const std::string& owner, const std::string& name, const std::string& text)
{
    record.push_back({owner, name, text});
}
std::string NameOf(const CString& text)
{
    const int nBreak = text.Find('\n');
    return (LPCTSTR)(nBreak >= 0 ? text.Left(nBreak) : text);
}
std::string ColourText(COLORREF colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%06lX", static_cast<unsigned long>(colour & 0xFFFFFF));
    return text;
}

// What the user sees of what persists: the window, the ribbon (minimized,
// the tabs, the active category), the quick-access toolbar's copies with
// their keys and places, the active category's panels and elements with
// their states, and what the elements show of the document.
SeenRecord RecordOf(CRibbonUserFrame& frame)
{
    SeenRecord record;
    CRect rect;
    frame.GetWindowRect(&rect);
    AddRect(record, "the window", "rectangle", rect);
    CZUDPRibbonBar& ribbon = frame.Ribbon();
    ribbon.GetWindowRect(&rect);
    frame.ScreenToClient(&rect);
    AddRect(record, "the ribbon", "rectangle", rect);
    AddText(record, "the ribbon", "minimized", ribbon.IsMinimizedMode() ? "yes" : "no");
    std::string tabs;
    for (int i = 0; i < ribbon.GetCategoryCount(); ++i)
        if (ribbon.IsCategoryVisible(i))
            tabs += (tabs.empty() ? "" : ", ") + NameOf(ribbon.GetCategory(i)->GetName());
    AddText(record, "the ribbon", "tabs", tabs);
    CZUDPRibbonCategory* pActive = ribbon.GetActiveCategory();
    AddText(record, "the ribbon", "active category", pActive != nullptr ? NameOf(pActive->GetName()) : "none");
    CZUDPRibbonQuickAccessToolBar& toolbar = ribbon.GetQuickAccessToolbar();
    std::string copies;
    for (int i = 0; i < toolbar.GetCopyCount(); ++i) {
        CZUDPBaseRibbonElement* pCopy = toolbar.GetElement(i);
        const int nIndex = frame.CustomizableIndexOf(pCopy);
        const std::string name = nIndex >= 0 ? CustomizableElements()[size_t(nIndex)].name : "?";
        copies += (copies.empty() ? "" : ", ") + name + " (" + (LPCTSTR)pCopy->GetKeys() + ")";
        AddRect(record, "quick-access copy " + std::to_string(i + 1), "rectangle", pCopy->GetRect());
    }
    AddText(record, "the quick-access toolbar", "copies", copies);
    if (CZUDPBaseRibbonElement* pCustomize = toolbar.GetCustomizeButton())
        AddRect(record, "the quick-access toolbar", "customize button", pCustomize->GetRect());
    for (int i = 0; pActive != nullptr && i < pActive->GetPanelCount(); ++i) {
        CZUDPRibbonPanel* pPanel = pActive->GetPanel(i);
        const std::string owner = "panel " + NameOf(pPanel->m_strName);
        AddText(record, owner, "collapsed", pPanel->IsCollapsed() ? "yes" : "no");
        AddRect(record, owner, "rectangle", pPanel->GetRect());
        for (int e = 0; e < pPanel->GetElementCount(); ++e) {
            CZUDPBaseRibbonElement* pElement = pPanel->GetElement(e);
            const std::string element = "element " + NameOf(pElement->GetText());
            AddRect(record, element, "rectangle", pElement->GetRect());
            AddText(record, element, "state",
                    std::string(pElement->IsChecked() ? "checked" : "unchecked") +
                        (pElement->IsDisabled() ? ", greyed" : ""));
        }
    }
    // What the elements show of the document.
    AddText(record, "Font Colour", "colour", ColourText(frame.Colour()->GetColor()));
    AddText(record, "Styles", "selected", std::to_string(frame.Styles()->GetSelectedItem()));
    AddText(record, "Find", "text", (LPCTSTR)frame.Find()->GetEditText());
    AddText(record, "Undo", "actions", std::to_string(frame.Undo()->GetActionCount()));
    return record;
}

struct Outcome {
    std::vector<Action> played;        // the actions done
    std::vector<Action> skipped;       // those the user could not do when they came
    std::vector<std::string> uses;     // what the actions done used
    std::string failure;               // empty when every check held and it came back exactly
};

const char* const kRunNames[] = {"as the close left it", "at the next start", "at the start after"};
const char* const kCloseNames[] = {"the first", "the second", "the third"};

// The way a seed is played: each start in a process of its own when its
// number's second bit is set (TROV_ROUND_TRIP_PROCESSES chooses for a whole
// run); the input is always the system's.
bool NewProcessesForSeed(std::uint64_t seed) { return trovtest::WayOfSeed(seed).bNewProcesses; }

// What a start is asked to play: the first start the seed's sequence
// (planned as it is played) or the actions of a list, the later ones
// nothing; and what it did.
using StartRequest = trovtest::SeededStartRequest<Act>;
struct StartResult {
    Outcome outcome;
    SeenRecord record;
    bool bClosed = false;
    // A start in a process of its own hands back what it played so far
    // before each action: one that crashes has played these, and was
    // playing the last.
    std::vector<Action> playing;
};

// A start's request and result as lines of a file, for a start in a new
// process (tests/common/RoundTripStartWin.h).
std::string ActionFields(const Action& a) { return trovtest::SeededActionText(a); }
bool ReadAction(const std::string& text, Action& a)
{
    return trovtest::ReadSeededAction(text, a, Act::kEvent);
}
std::string RequestText(const StartRequest& r) { return trovtest::SeededStartRequestText(r); }
bool ReadRequest(const std::string& text, StartRequest& r) { return trovtest::ReadSeededStartRequest(text, r, Act::kEvent); }
std::string ResultText(const StartResult& r)
{
    std::string text = std::string("closed ") + (r.bClosed ? "yes" : "no") + "\n";
    for (const Action& a : r.playing)
        text += "playing " + ActionFields(a) + "\n";
    for (const Action& a : r.outcome.played)
        text += "played " + ActionFields(a) + "\n";
    for (const Action& a : r.outcome.skipped)
        text += "skipped " + ActionFields(a) + "\n";
    for (const std::string& use : r.outcome.uses)
        text += "use " + trovtest::EscapedField(use) + "\n";
    if (!r.outcome.failure.empty())
        text += "failure " + trovtest::EscapedField(r.outcome.failure) + "\n";
    for (const SeenField& f : r.record)
        text += "field " + trovtest::SeenFieldText(f) + "\n";
    return text + "end\n";
}
bool ReadResult(const std::string& text, StartResult& r)
{
    bool bEnd = false;
    for (const auto& [tag, value] : trovtest::TaggedLines(text)) {
        Action a;
        if (tag == "closed")
            r.bClosed = value == "yes";
        else if (tag == "playing" && ReadAction(value, a))
            r.playing.push_back(a);
        else if (tag == "played" && ReadAction(value, a))
            r.outcome.played.push_back(a);
        else if (tag == "skipped" && ReadAction(value, a))
            r.outcome.skipped.push_back(a);
        else if (tag == "use")
            r.outcome.uses.push_back(trovtest::UnescapedField(value));
        else if (tag == "failure")
            r.outcome.failure += trovtest::UnescapedField(value);
        else if (tag == "field") {
            SeenField f;
            if (!trovtest::ReadSeenField(value, f))
                return false;
            r.record.push_back(f);
        } else if (tag == "end")
            bEnd = true;
        else
            return false;
    }
    return bEnd;
}

// The one test a start in a process of its own runs.
const char kStartInItsOwnProcess[] = "RibbonRandomUserStart.DISABLED_OneStartOfTheProgram";

// One start of the program: the first plays the seed's sequence or the
// list's actions (each planned or taken on what the user sees then), what
// shows is recorded, and the user closes it.  With bNoteProgress each
// action says that the start goes on (a start in a process of its own).
StartResult PlayStart(CRibbonUserApp& app, const StartRequest& request, bool bNoteProgress)
{
    StartResult result;
    Outcome& outcome = result.outcome;
    CRibbonUserFrame* pFrame = StartRibbonUserProgram(app);
    if (pFrame == nullptr) {
        outcome.failure += std::string("\n  ") + kRunNames[request.run] + ": the program's main frame was not made";
        return result;
    }
    const HWND hFrame = pFrame->GetSafeHwnd();
    {
        CPlayer player(app, *pFrame);
        if (request.run == 0) {
            std::unique_ptr<CPlanner> pPlanner(request.bSeed ? new CPlanner(request.seed) : nullptr);
            size_t nNext = 0;
            const bool bTimes = std::getenv("TROV_ROUND_TRIP_TIMES") != nullptr;
            int nAttempts = 0;
            while (outcome.failure.empty() && nAttempts++ < 40) {
                Action action{Act::kTab};
                if (pPlanner != nullptr) {
                    if (int(outcome.played.size()) >= pPlanner->Length())
                        break;
                    action = pPlanner->Next(Observe(*pFrame), outcome.played);
                } else {
                    if (nNext >= request.actions.size())
                        break;
                    action = request.actions[nNext++];
                }
                const std::vector<CScriptedApp::NamedStep>& rows = player.Rows(action);
                if (rows.empty()) {
                    outcome.skipped.push_back(action);
                    continue;
                }
                if (bNoteProgress) {
                    trovtest::NoteStartProgress(Words(action));
                    StartResult sofar;
                    sofar.outcome = outcome;
                    sofar.playing = outcome.played;
                    sofar.playing.push_back(action);
                    trovtest::WriteStartResult(ResultText(sofar));
                }
                const DWORD dwStart = ::GetTickCount();
                const std::vector<std::string> failures = app.RunTable(pFrame, rows);
                if (bTimes) {
                    std::printf("  %lu ms: %s\n", ::GetTickCount() - dwStart, Words(action).c_str());
                    std::fflush(stdout);
                }
                outcome.played.push_back(action);
                for (const std::string& use : UsesOf(action))
                    outcome.uses.push_back(use);
                if (!failures.empty()) {
                    std::string joined = CScriptedApp::Joined(failures);
                    while (!joined.empty() && joined.back() == '\n')
                        joined.pop_back();
                    outcome.failure += "\n  step " + std::to_string(outcome.played.size()) + " (" + Words(action) +
                                       "): " + joined;
                }
            }
        }
        player.LetGo();
    }
    if (bNoteProgress)
        trovtest::NoteStartProgress("what shows recorded, the program closed");
    std::vector<CScriptedApp::NamedStep> close;
    close.push_back({"what the user sees", [&result, pFrame] { result.record = RecordOf(*pFrame); }});
    close.push_back({"the user closes the program", [hFrame] { ::PostMessageA(hFrame, WM_CLOSE, 0, 0); }});
    const std::vector<std::string> failures = app.RunTable(pFrame, close);
    app.pFrame = nullptr;
    if (!failures.empty())
        outcome.failure += std::string("\n  ") + kRunNames[request.run] + ", the close: " + CScriptedApp::Joined(failures);
    result.bClosed = !::IsWindow(hFrame);
    if (!result.bClosed) {
        outcome.failure += std::string("\n  ") + kRunNames[request.run] + ": the program's frame did not close";
        ::DestroyWindow(hFrame);
    }
    trovtest::PumpPending();
    return result;
}

// The values a close saved below the company key, each named by its key
// below it: the case's own key differs from case to case, and a finding
// that named it would never be found again by the shrinker.
std::vector<trovtest::RegistryValue> SavedBelow(const CString& company)
{
    const std::string path = std::string("Software\\") + (LPCTSTR)company;
    std::vector<trovtest::RegistryValue> values;
    trovtest::CollectRegistryValues(HKEY_CURRENT_USER, path, values);
    for (trovtest::RegistryValue& value : values)
        value.key = value.key.size() > path.size() ? value.key.substr(path.size() + 1) : std::string();
    return values;
}

// One sequence played in a first start, then the program closed and
// started twice, each start in the test's process or in a process of its
// own; the three records agree, and so do the three closes' saved bytes.
Outcome PlayRoundTrip(const CString& company, StartRequest request, bool bNewProcesses)
{
    Outcome outcome;
    SeenRecord records[3];
    std::vector<trovtest::RegistryValue> saved[3];
    request.company = company;
    {
        std::unique_ptr<CRibbonUserApp> pApp;
        if (!bNewProcesses) {
            trovtest::InitFrameworkForTests();
            pApp.reset(new CRibbonUserApp(company));
        }
        for (int run = 0; run < 3; ++run) {
            request.run = run;
            StartResult result;
            if (!bNewProcesses) {
                result = PlayStart(*pApp, request, false);
            } else {
                const trovtest::ChildStart child = trovtest::RunStartInNewProcess(kStartInItsOwnProcess, RequestText(request));
                if (!child.ended) {
                    // What it had played, and the action it was playing.
                    StartResult sofar;
                    ReadResult(child.result, sofar);
                    result.outcome.played = sofar.playing;
                    result.outcome.failure = std::string("\n  the start ") + kRunNames[run] + ": " + child.finding;
                } else if (!ReadResult(child.result, result))
                    result.outcome.failure =
                        std::string("\n  the start ") + kRunNames[run] + " in a new process handed back what cannot be read";
            }
            if (run == 0) {
                outcome.played = result.outcome.played;
                outcome.skipped = result.outcome.skipped;
                outcome.uses = result.outcome.uses;
            }
            outcome.failure += result.outcome.failure;
            records[run] = result.record;
            saved[run] = SavedBelow(company);
            if (!outcome.failure.empty() || (!bNewProcesses && !result.bClosed))
                break;
        }
    }
    ::RegDeleteTreeA(HKEY_CURRENT_USER, CString("Software\\") + company);
    if (!outcome.failure.empty())
        return outcome;
    const size_t nPlanned = outcome.played.size() + outcome.skipped.size();
    if (nPlanned > 0 && outcome.skipped.size() * 3 > nPlanned)
        outcome.failure += "\n  the user could not do " + std::to_string(outcome.skipped.size()) + " of the " +
                           std::to_string(nPlanned) + " actions: " + Words(outcome.skipped);
    for (int run = 1; run < 3; ++run)
        for (const std::string& line : trovtest::RecordDifferences(records[0], records[run], 2))
            outcome.failure += std::string("\n  ") + kRunNames[run] + ", of what the close left: " + line;
    // The first close's bytes too: a value that the first start loses
    // shows in no record when the program never shows it.
    for (int run = 1; run < 3; ++run) {
        const std::string saves = trovtest::SavesDifference(saved[run - 1], saved[run]);
        if (!saves.empty())
            outcome.failure += std::string("\n  ") + kCloseNames[run - 1] + " and " + kCloseNames[run] +
                               " close saved " + saves;
    }
    return outcome;
}

// The actions of a list, each when the user can do it.
Outcome RoundTripOfActions(const CString& company, const std::vector<Action>& actions, bool bNewProcesses)
{
    StartRequest request;
    request.actions = actions;
    return PlayRoundTrip(company, request, bNewProcesses);
}

// The seed's sequence, planned as it is played.
Outcome RoundTripOfSeed(const CString& company, std::uint64_t seed, bool bNewProcesses)
{
    StartRequest request;
    request.bSeed = true;
    request.seed = seed;
    return PlayRoundTrip(company, request, bNewProcesses);
}

class RibbonRandomUserTest : public trovtest::RegistryTestKey {
protected:
    CString CaseKey() { return CompanyKey() + "\\" + std::to_string(++m_nCase).c_str(); }

    // The shortest sequence that still fails with the first finding of a
    // failing one (TROV_ROUND_TRIP_SHRINK set), printed with its row.
    void ShrinkAndShow(const std::string& what, const CString& caseKey, const Outcome& outcome, bool bNewProcesses)
    {
        const std::string finding = trovtest::FirstFinding(outcome.failure, std::string(LPCTSTR(caseKey)));
        const std::vector<Action> shortest = trovtest::ShrinkFailingSequence<Action>(
            outcome.played, [this, &finding, bNewProcesses](const std::vector<Action>& actions) {
                const CString key = CaseKey();
                return trovtest::HasFinding(RoundTripOfActions(key, actions, bNewProcesses).failure, finding,
                                            std::string(LPCTSTR(key)));
            });
        const Outcome shrunk = RoundTripOfActions(CaseKey(), shortest, bNewProcesses);
        std::printf("round-trip shrunk %s: %s\n  row: %s%s%s\n", what.c_str(), Words(shortest).c_str(),
                    Code(shortest).c_str(), bNewProcesses ? ", true (each start a new process)" : "",
                    shrunk.failure.c_str());
        std::fflush(stdout);
    }

    int m_nCase = 0;
    trovtest::MenuGlobalsScope m_menus;
};

// The seeds .ci/run plays: those of seeds 1 to 300 that do between them,
// with the named rows, every use twice in one run, chosen for the fewest
// actions (17 seeds, 139 actions; five of them play each start in a new
// process).  The uses no seed of 1 to 300 does twice are done twice by
// named rows.
const std::vector<std::uint64_t> kFixedSeeds = {77, 193, 253, 80, 106, 232, 159, 269, 109, 168, 119, 201, 132, 25, 297, 11, 151};

// A sequence a seed found failing, shrunk to the actions it cannot do
// without, or a row that does what no seed of the fixed list does twice;
// the row's name says what the user did.
struct NamedSequence {
    std::string what;
    std::vector<Action> actions;
    bool bNewProcesses = false;  // each start in a process of its own
};

const int kCustomize = 28;         // the quick-access toolbar's customize button
const int kMinimizeItem = 12;      // its menu's Minimize the Ribbon
const int kApplicationMenu = int(Place::kApplicationMenu);
const int kPanel = int(Place::kPanel);
const int kCollapsed = int(Place::kCollapsedPanel);
const int kTabRow = int(Place::kTabRow);
const int kMinimized = int(Place::kMinimized);

const int kSave = TargetIndex("Save");
const int kCopy = TargetIndex("Copy");
const int kPaste = TargetIndex("Paste");
const int kArrange = TargetIndex("Arrange");
const int kStyles = TargetIndex("Styles");
const int kSelectPicture = TargetIndex("Select Picture");
const int kCrop = TargetIndex("Crop");
const int kQuickAccess = int(Place::kQuickAccess);
const int kPrint = TargetIndex("Print");
const int kRuler = TargetIndex("Ruler");
const int kFontColour = TargetIndex("Font Colour");
const int kUndo = TargetIndex("Undo");
// One pixel outside a popup's right edge, near its top end, and at its
// middle.
const int kRightOutsideNearTop = int(Edge::kRight) + 4 * int(Depth::kOutside) + 16 * int(Along::kNearStart);
const int kRightOutsideAtMiddle = int(Edge::kRight) + 4 * int(Depth::kOutside) + 16 * int(Along::kMiddle);
// One pixel inside a popup's items at its right edge, at its middle.
const int kRightInsideAtMiddle = int(Edge::kRight) + 4 * int(Depth::kItems) + 16 * int(Along::kMiddle);
const int kFile = TargetIndex("File");
// One pixel above a popup's items, on its top border, near its left end.
const int kTopBorderNearLeft = int(Edge::kTop) + 4 * int(Depth::kBorder) + 16 * int(Along::kNearStart);
const int kArrangeItem = 8;        // the customize menu's Arrange
// The program's events' ways (EventWhile + kEventWhiles * EventThen).
const int kWhileDropDownThenKeys = int(EventWhile::kDropDown) + kEventWhiles * int(EventThen::kKeys);
const int kWhileDropDownThenMouse = int(EventWhile::kDropDown) + kEventWhiles * int(EventThen::kMouse);
const int kWhileHolderThenMouse = int(EventWhile::kHolder) + kEventWhiles * int(EventThen::kMouse);
const int kWhileTabsThenKeys = int(EventWhile::kKeyTipsAtTabs) + kEventWhiles * int(EventThen::kKeys);
const int kWhileElementThenKeys = int(EventWhile::kKeyTipsAtElement) + kEventWhiles * int(EventThen::kKeys);

// The keys into every drop-down the mouse reaches, in every place, each
// twice: opened by the mouse and by its key tips (the quick-access copies
// by Alt and their number), its first item chosen with the keys.
std::vector<NamedSequence> KeysIntoEveryDropDown()
{
    auto twice = [](std::vector<Action>& actions, const char* name, Place place) {
        const int t = TargetIndex(name);
        actions.push_back({Act::kDropDown, t, int(place), int(Close::kKeys), 0});
        if (std::string(name) == "Customize")
            actions.push_back({Act::kDropDown, t, int(place), int(Close::kKeys), 0});
        else
            actions.push_back({Act::kKeyTips, t, int(place), int(KeyWalk::kDropDownChoice), 0});
    };
    std::vector<NamedSequence> rows;
    {
        NamedSequence row{"the keys into every drop-down of Home's panels, opened by the mouse and by its key tips", {}};
        row.actions.push_back({Act::kClick, kCopy, kPanel, 0, 0});
        for (const char* name : {"Paste", "Font Colour", "Undo", "Styles", "Arrange"})
            twice(row.actions, name, Place::kPanel);
        rows.push_back(row);
    }
    {
        NamedSequence row{"the keys into Shapes' drop-down in its panel, opened by the mouse and by its key tips", {}};
        row.actions.push_back({Act::kTab, kInsertCategory});
        twice(row.actions, "Shapes", Place::kPanel);
        rows.push_back(row);
    }
    {
        NamedSequence row{"the keys into every drop-down of the collapsed panels' popups of a narrow window", {}};
        row.actions.push_back({Act::kResize, 0, 0, 0, 0});
        for (const char* name : {"Font Colour", "Undo", "Arrange"})
            twice(row.actions, name, Place::kCollapsedPanel);
        rows.push_back(row);
    }
    {
        NamedSequence row{"the keys into every drop-down of a minimized ribbon's category popups", {}};
        row.actions.push_back({Act::kMinimize});
        row.actions.push_back({Act::kClick, kCopy, kMinimized, 0, 0});
        for (const char* name : {"Paste", "Font Colour", "Undo", "Arrange", "Shapes"})
            twice(row.actions, name, Place::kMinimized);
        rows.push_back(row);
    }
    {
        NamedSequence row{"the keys into the drop-down of every quick-access copy that has one, reached by the mouse and "
                          "by Alt and its number",
                          {},
                          true};
        for (int nItem : {2, 4, 5, 6, 8, 9})  // Paste, Font Colour, Undo, Styles, Arrange, Shapes
            row.actions.push_back({Act::kDropDown, kCustomize, kTabRow, int(Close::kChoice), nItem});
        row.actions.push_back({Act::kClick, kCopy, kPanel, 0, 0});
        for (const char* name : {"Paste", "Font Colour", "Undo", "Styles", "Arrange", "Shapes"})
            twice(row.actions, name, Place::kQuickAccess);
        rows.push_back(row);
    }
    {
        NamedSequence row{"the keys into Print's drop-down in the application menu, the application menu and the "
                          "customize menu",
                          {}};
        twice(row.actions, "Print", Place::kApplicationMenu);
        twice(row.actions, "File", Place::kTabRow);
        twice(row.actions, "Customize", Place::kTabRow);
        rows.push_back(row);
    }
    return rows;
}

const std::vector<NamedSequence>& NamedRows()
{
    static const std::vector<NamedSequence> rows = {
        // Seed 46: the key-tip box took the press.
        {"Home's key tips shown, Copy clicked where its key-tip box lies over it", {{Act::kKeyTips, 7, kPanel, 3, 0}}},
        // Seed 28: the hidden category stayed the active one.
        {"the picture selected with Select Picture reached by Home's key tips and clicked, then Close Picture clicked "
         "in the picture's category",
         {{Act::kKeyTips, 17, kPanel, 3, 1}, {Act::kClick, 27, kPanel, 0, 0}}},
        // Seeds 8 and 15: Alt only moved the focus.
        {"typing in Find ended by a click elsewhere, then Cut run by its key tips",
         {{Act::kEdit, 14, kPanel, 1, 1}, {Act::kKeyTips, 6, kPanel, 0, 0}}},
        {"typing in Find ended by a click elsewhere, then Alt held until the key tips show, Home's key and Escape "
         "back",
         {{Act::kEdit, 14, kPanel, 1, 2}, {Act::kKeyTips, 0, 0, 1, 3}}},
        // Seeds 14, 17, 61, 86 and others: Alt closed only Print's menu, and
        // the application menu stayed open under the mouse that opened it.
        {"Print's menu opened with the mouse in the application menu, then Alt",
         {{Act::kDropDown, 4, kApplicationMenu, int(Close::kAlt), 0}}},
        // Seeds 69 and 70: the same in a minimized ribbon's category popup.
        {"the ribbon minimized, Shapes' gallery opened with the mouse in the Insert category's popup, then Alt",
         {{Act::kMinimize}, {Act::kDropDown, 19, kMinimized, int(Close::kAlt), 1}}},
        // Seed 123: the same in a collapsed panel's popup.
        {"the window made narrow, Arrange's items opened with the mouse in the collapsed Editing panel's popup, then "
         "Alt",
         {{Act::kResize, 0, 0, 0, 0}, {Act::kDropDown, 16, kCollapsed, int(Close::kAlt), 1}}},
        // The context category hidden while its popup of a minimized ribbon
        // is the one open.
        {"the ribbon minimized, the picture selected and closed from the minimized ribbon's popups",
         {{Act::kMinimize}, {Act::kClick, 17, kMinimized, 0, 0}, {Act::kClick, 27, kMinimized, 0, 0}, {Act::kMinimize}}},
        // Seeds 79 and 148: a menu opened with the mouse inside a popup left
        // the keyboard focus with no window once it closed.
        {"Print's menu opened with the mouse in the application menu, then Escape",
         {{Act::kDropDown, 4, kApplicationMenu, int(Close::kEscape), 1}}},
        {"the window made narrow, Arrange's items opened with the mouse in the collapsed Editing panel's popup, then "
         "Escape",
         {{Act::kResize, 0, 0, 0, 0}, {Act::kDropDown, 16, kCollapsed, int(Close::kEscape), 0}}},
        // Uses no seed of the fixed list does twice.
        {"the window made narrow, wide, narrow and wide again",
         {{Act::kResize, 0, 0, 0, 0}, {Act::kResize, 0, 0, 1, 0}, {Act::kResize, 0, 0, 0, 0},
          {Act::kResize, 0, 0, 1, 0}}},
        {"the ribbon minimized and restored from the quick-access toolbar's customize menu, twice",
         {{Act::kDropDown, kCustomize, kTabRow, 0, kMinimizeItem}, {Act::kDropDown, kCustomize, kTabRow, 0, kMinimizeItem},
          {Act::kDropDown, kCustomize, kTabRow, 0, kMinimizeItem}, {Act::kDropDown, kCustomize, kTabRow, 0, kMinimizeItem}}},
        {"the minimized ribbon's category popups closed by Escape, twice, by a click elsewhere, twice, and by their "
         "tab, twice",
         {{Act::kMinimize}, {Act::kMinimizedTab, 0, 0, 0, 0}, {Act::kMinimizedTab, 1, 0, 0, 0},
          {Act::kMinimizedTab, 2, 0, 1, 0}, {Act::kMinimizedTab, 0, 0, 1, 0}, {Act::kMinimizedTab, 1, 0, 2, 0},
          {Act::kMinimizedTab, 2, 0, 2, 0}, {Act::kMinimize}}},
        {"the Styles gallery's rows moved down twice and up twice",
         {{Act::kGalleryRows, 0, 0, 0, 0}, {Act::kGalleryRows, 0, 0, 0, 0}, {Act::kGalleryRows, 0, 0, 1, 0},
          {Act::kGalleryRows, 0, 0, 1, 0}}},
        {"the program empties the clipboard and replaces Paste's menu while a minimized ribbon's Home popup shows "
         "Paste, and while Paste's drop-down is open there, twice each",
         {{Act::kMinimize},
          {Act::kClick, kCopy, kMinimized, 0, 0},
          {Act::kEvent, kPaste, kMinimized, int(ProgramEvent::kClipboardEmptied), kWhileHolderThenMouse},
          {Act::kClick, kCopy, kMinimized, 0, 0},
          {Act::kEvent, kPaste, kMinimized, int(ProgramEvent::kClipboardEmptied), kWhileDropDownThenKeys},
          {Act::kClick, kCopy, kMinimized, 0, 0},
          {Act::kEvent, kPaste, kMinimized, int(ProgramEvent::kPasteMenuReplaced), kWhileHolderThenMouse},
          {Act::kEvent, kPaste, kMinimized, int(ProgramEvent::kPasteMenuReplaced), kWhileDropDownThenMouse},
          {Act::kMinimize}}},
        {"the window made narrow, then Replace and Select Picture run by their key tips in the collapsed Editing "
         "panel's popup",
         {{Act::kResize, 0, 0, 0, 0}, {Act::kKeyTips, 15, kCollapsed, 0, 0}, {Act::kKeyTips, 17, kCollapsed, 0, 1}}},
        // The program's own events while the user is in the middle of an
        // action.  Arrange's items replaced while its drop-down was open:
        // the drop-down closed, and Arrange stayed dropped down for good
        // (neither its key tip nor a click opened it again).
        {"Arrange's items replaced by the program while its drop-down is open, then Arrange's key tips open it",
         {{Act::kEvent, kArrange, kPanel, int(ProgramEvent::kArrangeItemsReplaced), kWhileDropDownThenKeys},
          {Act::kKeyTips, kArrange, kPanel, int(KeyWalk::kDropDownEscape), 0}}},
        // Seed 21693: typing in Find ended by a click elsewhere, then the
        // same event with Down and Enter: the next Alt showed no key tips.
        {"typing in Find ended by a click elsewhere, then Arrange's items replaced by the program while its drop-down "
         "is open, Down and Enter, then Alt",
         {{Act::kEdit, 14, kPanel, 1, 1},
          {Act::kEvent, kArrange, kPanel, int(ProgramEvent::kArrangeItemsReplaced), kWhileDropDownThenKeys}}},
        // A quick-access copy's items replaced by the program at its start:
        // the program crashed.
        {"Arrange added to the quick-access toolbar, whose copy the program gives Arrange's items at the next start",
         {{Act::kDropDown, kCustomize, kTabRow, int(Close::kChoice), kArrangeItem}},
         true},
        // A copy taken off by the program while the key tips showed at the
        // tabs: the key tips went, the ribbon kept the keys, and the next
        // Alt showed no key tips.
        {"Save's quick-access copy taken off by the program while the key tips show at the tabs, then Alt",
         {{Act::kEvent, kSave, kQuickAccess, int(ProgramEvent::kCopyRemoved), kWhileTabsThenKeys}}},
        // Picture Tools hidden by the program while its key tips showed: the
        // boxes stayed over what no longer showed.
        {"Picture Tools hidden by the program while its tab's key tip shows, and while its elements' key tips show",
         {{Act::kClick, kSelectPicture, kPanel, 0, 0},
          {Act::kEvent, kCrop, kPanel, int(ProgramEvent::kPictureDeselected), kWhileTabsThenKeys},
          {Act::kClick, kSelectPicture, kPanel, 0, 0},
          {Act::kEvent, kCrop, kPanel, int(ProgramEvent::kPictureDeselected), kWhileElementThenKeys}}},
        // A press on the top border of a drop-down, over the popup that
        // holds its element: the popup's bar took the press and closed the
        // drop-down, whose bar went on with the press, deleted (the program
        // crashed).
        {"a left press on the top border of Arrange's drop-down over the popup that holds it, in the collapsed "
         "Editing panel's popup and in a minimized ribbon's Home popup, and on Print's in the application menu, "
         "twice each",
         {{Act::kResize, 0, 0, 0, 0},
          {Act::kPress, kArrange, kCollapsed, kTopBorderNearLeft, int(PressWay::kDropDownLeft)},
          {Act::kPress, kArrange, kCollapsed, kTopBorderNearLeft, int(PressWay::kDropDownLeft)},
          {Act::kResize, 0, 0, 1, 0},
          {Act::kMinimize},
          {Act::kPress, kArrange, kMinimized, kTopBorderNearLeft, int(PressWay::kDropDownLeft)},
          {Act::kPress, kArrange, kMinimized, kTopBorderNearLeft, int(PressWay::kDropDownLeft)},
          {Act::kMinimize},
          {Act::kPress, kPrint, kApplicationMenu, kTopBorderNearLeft, int(PressWay::kDropDownLeft)},
          {Act::kPress, kPrint, kApplicationMenu, kTopBorderNearLeft, int(PressWay::kDropDownLeft)}}},
        // Faults of the test the seeds of 1 to 300 found.  Seed 7: a press
        // outside a drop-down that opened over the Styles gallery chose its
        // item, which the check took for nothing (a gallery's item runs its
        // gallery's command).
        {"Undo's list opened in its panel while the menus slide open, a press 1 px outside its right edge near its "
         "top while it opens",
         {{Act::kPressOpening, kUndo, kPanel, kRightOutsideNearTop, 1}}},
        // Seed 12: a press held on a palette that was still opening stays in
        // a loop of the program's own until the button comes up.
        {"Font Colour's palette opened in its panel while the menus slide open, a press 1 px inside its items at its "
         "right edge while it opens, twice",
         {{Act::kPressOpening, kFontColour, kPanel, kRightInsideAtMiddle, 1},
          {Act::kPressOpening, kFontColour, kPanel, kRightInsideAtMiddle, 1}}},
        // Seed 298: a press on a gallery drop-down's scroll bar stays in the
        // scroll bar's loop until the button comes up.
        {"Styles' drop-down opened in its panel, a left press on its scroll bar (1 px inside its items at its right "
         "edge)",
         {{Act::kPress, kStyles, kPanel, kRightInsideAtMiddle, int(PressWay::kDropDownLeft)}},
         true},
        // Seed 60: the application menu lays its items out in columns, where
        // Down goes down a column.
        {"the application menu opened by the mouse, Down four times and Enter",
         {{Act::kDropDown, kFile, kTabRow, int(Close::kKeys), 3}}},
        // Seeds 20419 and 20437: a minimized ribbon's category popup reaches
        // past the frame's edge (its shadow is part of its window): a press
        // one pixel outside it lands on no window of the program, which is
        // then no longer the active one, as after any press elsewhere on the
        // screen.
        {"the ribbon minimized, a left press 1 px outside the right edge of the View category's popup, past the "
         "frame, then the user comes back to the program",
         {{Act::kMinimize}, {Act::kPress, kRuler, kMinimized, kRightOutsideNearTop, int(PressWay::kHolderLeft)}},
         true},
        {"the ribbon minimized, Font Colour's drop-down opened in the Home category's popup, a right press 1 px "
         "outside the popup's right edge, past the frame, then the user comes back to the program",
         {{Act::kMinimize},
          {Act::kPress, kFontColour, kMinimized, kRightOutsideAtMiddle, int(PressWay::kHolderRight)}}},
        // Seed 20922: the undo list's item reached by the keys reads as its
        // list does (greyed with Undo), not as an item of its own.
        {"the window made narrow, nothing left to undo while Undo's list is open in the collapsed Font panel's "
         "popup, then Down and Enter choose nothing",
         {{Act::kResize, 0, 0, 0, 0},
          {Act::kEvent, kUndo, kCollapsed, int(ProgramEvent::kUndoEmptied), kWhileDropDownThenKeys}},
         true},
        // The keys into a gallery's drop-down in the ribbon reached no item.
        {"Styles' drop-down opened by its key tip in its panel, Enter chooses its first item",
         {{Act::kKeyTips, kStyles, kPanel, int(KeyWalk::kDropDownChoice), 0}}},
    };
    static const std::vector<NamedSequence> all = [] {
        std::vector<NamedSequence> more = rows;
        for (const NamedSequence& row : KeysIntoEveryDropDown())
            more.push_back(row);
        return more;
    }();
    return all;
}

// Whether a run plays the row: every row, or those whose name holds
// TROV_ROUND_TRIP_ROW.
bool PlaysRow(const std::string& what)
{
    const char* only = std::getenv("TROV_ROUND_TRIP_ROW");
    return only == nullptr || what.find(only) != std::string::npos;
}

} // namespace

} // namespace ribbon_user

using ribbon_user::RibbonRandomUserTest;

// Every seed of the list plays its sequence, checking each action's
// effect, closes the program, starts it twice and compares; a failing seed
// is named with its sequence (and, with TROV_ROUND_TRIP_SHRINK set, shrunk
// to the row to keep).  Over the fixed list and the rows doing twice, every
// use of every kind of action is done twice in one run.
TEST_F(RibbonRandomUserTest, SeedsOfTheUsersActionsDoWhatTheySayAndComeBackOverTwoRestarts)
{
    using namespace ribbon_user;
    const std::vector<std::uint64_t> seeds = trovtest::RoundTripSeeds(kFixedSeeds);
    const bool bShrink = std::getenv("TROV_ROUND_TRIP_SHRINK") != nullptr;
    std::vector<std::vector<std::string>> sequences;
    for (size_t i = 0; i < seeds.size(); ++i) {
        const std::uint64_t seed = seeds[i];
        if (seeds == kFixedSeeds && !trovtest::InThisEntrysShare(i))
            continue;
        const bool bNewProcesses = NewProcessesForSeed(seed);
        // Named before it plays: a crash ends the program with the test's
        // name alone.
        std::printf("round-trip seed: RibbonRandomUserTest %llu%s\n", static_cast<unsigned long long>(seed),
                    bNewProcesses ? " (each start a new process)" : "");
        std::fflush(stdout);
        const CString caseKey = CaseKey();
        const Outcome outcome = RoundTripOfSeed(caseKey, seed, bNewProcesses);
        sequences.push_back(outcome.uses);
        if (seeds != kFixedSeeds) {
            std::string twice;
            for (const std::string& use : AllUses())
                if (std::count(outcome.uses.begin(), outcome.uses.end(), use) >= 2)
                    twice += (twice.empty() ? "" : "; ") + use;
            std::printf("round-trip seed %llu (%s, %zu skipped%s): %s\n  twice: %s\n",
                        static_cast<unsigned long long>(seed), outcome.failure.empty() ? "came back" : "failed",
                        outcome.skipped.size(), bNewProcesses ? ", each start a new process" : "",
                        Words(outcome.played).c_str(), twice.c_str());
            std::fflush(stdout);
        }
        if (outcome.failure.empty())
            continue;
        trovtest::ReportFailingSeed("RibbonRandomUserTest", seed,
                                    std::string(bNewProcesses ? "each start a new process: " : "") +
                                        Words(outcome.played));
        ADD_FAILURE() << "seed " << seed << (bNewProcesses ? " (each start a new process)" : "") << ": "
                      << Words(outcome.played) << outcome.failure;
        if (bShrink)
            ShrinkAndShow("seed " + std::to_string(seed), caseKey, outcome, bNewProcesses);
    }
    // The fixed list's seeds and the named rows (each plays every action
    // it names, which their test checks) together do every use twice in
    // one run.  Checked where the whole list plays.
    if (seeds == kFixedSeeds && trovtest::ThisEntrysShare().count == 1) {
        for (const NamedSequence& row : NamedRows()) {
            std::vector<std::string> uses;
            for (const Action& action : row.actions)
                for (const std::string& use : UsesOf(action))
                    uses.push_back(use);
            sequences.push_back(uses);
        }
        std::string names;
        for (const std::string& use : trovtest::KindsNeverDoneTwice(sequences, AllUses()))
            names += "\n  " + use;
        EXPECT_TRUE(names.empty()) << "no seed of the fixed list, nor a named row, does these twice in one run:"
                                   << names;
    }
}

// Sequences of the user's actions that failed, each shrunk to the
// shortest that still failed the same way, named for what the user did;
// and the rows that do twice what no seed of the fixed list does twice.
// Each row plays every action it names.
TEST_F(RibbonRandomUserTest, NamedSequencesDoWhatTheySayAndComeBackOverTwoRestarts)
{
    using namespace ribbon_user;
    const bool bShrink = std::getenv("TROV_ROUND_TRIP_SHRINK") != nullptr;
    for (size_t i = 0; i < NamedRows().size(); ++i) {
        const NamedSequence& row = NamedRows()[i];
        if (!PlaysRow(row.what) || !trovtest::InThisEntrysShare(i))
            continue;
        // Named before it plays: a crash ends the program with the test's
        // name alone.
        std::printf("round-trip row: %s%s\n", row.what.c_str(), row.bNewProcesses ? " (each start a new process)" : "");
        std::fflush(stdout);
        const CString caseKey = CaseKey();
        const Outcome outcome = RoundTripOfActions(caseKey, row.actions, row.bNewProcesses);
        EXPECT_TRUE(outcome.failure.empty()) << row.what << ": " << Words(outcome.played) << outcome.failure;
        EXPECT_TRUE(outcome.skipped.empty()) << row.what << ": the user could not do " << Words(outcome.skipped);
        if (bShrink && !outcome.failure.empty())
            ShrinkAndShow("row \"" + row.what + "\"", caseKey, outcome, row.bNewProcesses);
    }
}

// Sequences whose fault is found but mended elsewhere, not yet here, each
// played as a named row is; enable when the mend is here and move its rows
// to the table above.
TEST_F(RibbonRandomUserTest, DISABLED_KnownOpenFaults)
{
    using namespace ribbon_user;
    // None is open now: the test plays nothing and passes.
    const std::vector<NamedSequence> rows = {};
    for (const NamedSequence& row : rows) {
        if (!PlaysRow(row.what))
            continue;
        const Outcome outcome = RoundTripOfActions(CaseKey(), row.actions, row.bNewProcesses);
        EXPECT_TRUE(outcome.failure.empty()) << row.what << ": " << Words(outcome.played) << outcome.failure;
        EXPECT_TRUE(outcome.skipped.empty()) << row.what << ": the user could not do " << Words(outcome.skipped);
    }
}

// A start of the program in a process of its own: the request given by
// the round trip that started this run (tests/common/RoundTripStartWin.h)
// played, what showed handed back.  Run only so.
TEST(RibbonRandomUserStart, DISABLED_OneStartOfTheProgram)
{
    using namespace ribbon_user;
    StartRequest request;
    ASSERT_NO_FATAL_FAILURE(trovtest::ReadGivenStartRequest(request, ReadRequest));
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    CRibbonUserApp app(request.company);
    const StartResult result = PlayStart(app, request, true);
    ASSERT_TRUE(trovtest::WriteStartResult(ResultText(result)));
}
