// A random user of the ribbon: sequences of a person's actions that no
// fixed test plays, planned from a seed on what the program shows as the
// sequence goes on (RibbonUserActions.h), played with the system's own
// mouse and keys in the program's loop (RibbonUserProgram.h), each action
// followed by the checks of what a person sees it do (the menu shows its
// items on the screen, the command ran once or, greyed, not at all, the
// state changed as the action says, the key tips at the level the keys
// say) and by a check of the process's heaps.  An action the user cannot
// do when it comes is left out and counted; a sequence that leaves out
// more than a third of its actions fails.
//
// Then what the user arranged is recorded, the user closes the program
// (WM_CLOSE to its frame), starts it again in the same registry key and the
// record is taken again, twice: the records agree (rectangles within 2
// pixels) and the second and third close save the same bytes.
//
// A failing seed is shrunk to its shortest failing sequence and kept as a
// named row of RibbonRandomUserTest.NamedSequences.  The environment:
// TROV_ROUND_TRIP_SEEDS="first:count" plays a range of seeds instead of the
// fixed list (scripts/round-trip ribbon), naming each with its sequence;
// TROV_ROUND_TRIP_SHRINK shrinks each failing seed and prints the row to
// keep; TROV_ROUND_TRIP_TIMES prints each action's time.
#include "tests/common/MessagePumpWin.h"
#include "tests/common/RegistryValuesWin.h"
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

// One sequence played in a first start, then the program closed and
// started twice.
class CRoundTrip {
public:
    // `next` gives the next action on what the user sees, or nothing when
    // the sequence is over.
    using NextAction = std::function<bool(const Seen&, const std::vector<Action>&, Action&)>;

    explicit CRoundTrip(const CString& company) : m_company(company) {}

    Outcome Play(const NextAction& next)
    {
        Outcome outcome;
        SeenRecord records[3];
        std::vector<trovtest::RegistryValue> saved[3];
        {
            trovtest::InitFrameworkForTests();
            CRibbonUserApp app(m_company);
            for (int run = 0; run < 3; ++run) {
                if (!Run(app, run == 0 ? next : NextAction(), outcome, records[run]))
                    break;
                trovtest::CollectRegistryValues(HKEY_CURRENT_USER,
                                                std::string("Software\\") + (LPCTSTR)m_company, saved[run]);
                if (!outcome.failure.empty())
                    break;
            }
        }
        ::RegDeleteTreeA(HKEY_CURRENT_USER, CString("Software\\") + m_company);
        if (!outcome.failure.empty())
            return outcome;
        const size_t nPlanned = outcome.played.size() + outcome.skipped.size();
        if (nPlanned > 0 && outcome.skipped.size() * 3 > nPlanned)
            outcome.failure += "\n  the user could not do " + std::to_string(outcome.skipped.size()) + " of the " +
                               std::to_string(nPlanned) + " actions: " + Words(outcome.skipped);
        for (int run = 1; run < 3; ++run)
            for (const std::string& line : trovtest::RecordDifferences(records[0], records[run], 2))
                outcome.failure += std::string("\n  ") + kRunNames[run] + ", of what the close left: " + line;
        const std::string saves = trovtest::SavesDifference(saved[1], saved[2]);
        if (!saves.empty())
            outcome.failure += "\n  the second and the third close saved " + saves;
        return outcome;
    }

private:
    // One start of the program: the actions `next` gives played (each
    // planned on what the user sees then), what shows recorded, and the
    // user closes it.  False when the program could not be made or did not
    // close.
    bool Run(CRibbonUserApp& app, const NextAction& next, Outcome& outcome, SeenRecord& record)
    {
        CRibbonUserFrame* pFrame = StartRibbonUserProgram(app);
        if (pFrame == nullptr) {
            outcome.failure += "\n  the program's main frame was not made";
            return false;
        }
        const HWND hFrame = pFrame->GetSafeHwnd();
        {
            CPlayer player(app, *pFrame);
            if (next) {
                Action action{Act::kTab};
                const bool bTimes = std::getenv("TROV_ROUND_TRIP_TIMES") != nullptr;
                int nAttempts = 0;
                while (outcome.failure.empty() && nAttempts++ < 40 &&
                       next(Observe(*pFrame), outcome.played, action)) {
                    const std::vector<CScriptedApp::NamedStep>& rows = player.Rows(action);
                    if (rows.empty()) {
                        outcome.skipped.push_back(action);
                        continue;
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
                        outcome.failure += "\n  step " + std::to_string(outcome.played.size()) + " (" +
                                           Words(action) + "): " + joined;
                    }
                }
            }
            player.LetGo();
        }
        std::vector<CScriptedApp::NamedStep> close;
        close.push_back({"what the user sees", [&record, pFrame] { record = RecordOf(*pFrame); }});
        close.push_back({"the user closes the program", [hFrame] { ::PostMessageA(hFrame, WM_CLOSE, 0, 0); }});
        const std::vector<std::string> failures = app.RunTable(pFrame, close);
        app.pFrame = nullptr;
        if (!failures.empty())
            outcome.failure += "\n  the close: " + CScriptedApp::Joined(failures);
        const bool bClosed = !::IsWindow(hFrame);
        if (!bClosed) {
            outcome.failure += "\n  the program's frame did not close";
            ::DestroyWindow(hFrame);
        }
        trovtest::PumpPending();
        return bClosed;
    }

    CString m_company;
};

// The actions of a list, each when the user can do it.
Outcome RoundTripOfActions(const CString& company, const std::vector<Action>& actions)
{
    size_t i = 0;
    return CRoundTrip(company).Play([&actions, &i](const Seen&, const std::vector<Action>&, Action& a) {
        if (i >= actions.size())
            return false;
        a = actions[i++];
        return true;
    });
}

// The seed's sequence, planned as it is played.
Outcome RoundTripOfSeed(const CString& company, std::uint64_t seed)
{
    CPlanner planner(seed);
    return CRoundTrip(company).Play([&planner](const Seen& seen, const std::vector<Action>& done, Action& a) {
        if (int(done.size()) >= planner.Length())
            return false;
        a = planner.Next(seen, done);
        return true;
    });
}

class RibbonRandomUserTest : public trovtest::RegistryTestKey {
protected:
    CString CaseKey() { return CompanyKey() + "\\" + std::to_string(++m_nCase).c_str(); }

    // The shortest sequence that still fails with the first finding of a
    // failing one (TROV_ROUND_TRIP_SHRINK set), printed with its row.
    void ShrinkAndShow(const std::string& what, const CString& caseKey, const Outcome& outcome)
    {
        const std::string finding = trovtest::FirstFinding(outcome.failure, std::string(LPCTSTR(caseKey)));
        const std::vector<Action> shortest = trovtest::ShrinkFailingSequence<Action>(
            outcome.played, [this, &finding](const std::vector<Action>& actions) {
                const CString key = CaseKey();
                return trovtest::HasFinding(RoundTripOfActions(key, actions).failure, finding,
                                            std::string(LPCTSTR(key)));
            });
        const Outcome shrunk = RoundTripOfActions(CaseKey(), shortest);
        std::printf("round-trip shrunk %s: %s\n  row: %s%s\n", what.c_str(), Words(shortest).c_str(),
                    Code(shortest).c_str(), shrunk.failure.c_str());
        std::fflush(stdout);
    }

    int m_nCase = 0;
    trovtest::MenuGlobalsScope m_menus;
};

// The seeds .ci/run plays: those of seeds 1 to 300 that do between them
// every use twice in one run that a seed does, fewest first (16 seeds,
// about a minute on a busy machine).  The uses no seed of 1 to 300 does
// twice are done twice by the named rows of kRowsDoingTwice.
const std::vector<std::uint64_t> kFixedSeeds = {199, 194, 116, 13, 77, 79, 210, 5, 31, 64, 234, 21, 149, 152, 55, 148};

// A sequence a seed found failing, shrunk to the actions it cannot do
// without, or a row that does what no seed of the fixed list does twice;
// the row's name says what the user did.
struct NamedSequence {
    const char* what;
    std::vector<Action> actions;
};

const int kCustomize = 28;         // the quick-access toolbar's customize button
const int kMinimizeItem = 12;      // its menu's Minimize the Ribbon
const int kApplicationMenu = int(Place::kApplicationMenu);
const int kPanel = int(Place::kPanel);
const int kCollapsed = int(Place::kCollapsedPanel);
const int kTabRow = int(Place::kTabRow);
const int kMinimized = int(Place::kMinimized);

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
        // Uses no seed of the fixed list does twice (kRowsDoingTwice).
        {"the window made narrow, wide, narrow and wide again",
         {{Act::kResize, 0, 0, 0, 0}, {Act::kResize, 0, 0, 1, 0}, {Act::kResize, 0, 0, 0, 0},
          {Act::kResize, 0, 0, 1, 0}}},
        {"the ribbon minimized and restored from the quick-access toolbar's customize menu, twice",
         {{Act::kDropDown, kCustomize, kTabRow, 0, kMinimizeItem}, {Act::kDropDown, kCustomize, kTabRow, 0, kMinimizeItem},
          {Act::kDropDown, kCustomize, kTabRow, 0, kMinimizeItem}, {Act::kDropDown, kCustomize, kTabRow, 0, kMinimizeItem}}},
        {"the minimized ribbon's category popups closed by Escape, twice, then by a click elsewhere, twice",
         {{Act::kMinimize}, {Act::kMinimizedTab, 0, 0, 0, 0}, {Act::kMinimizedTab, 1, 0, 0, 0},
          {Act::kMinimizedTab, 2, 0, 1, 0}, {Act::kMinimizedTab, 0, 0, 1, 0}, {Act::kMinimize}}},
        {"the window made narrow, then Replace and Select Picture run by their key tips in the collapsed Editing "
         "panel's popup",
         {{Act::kResize, 0, 0, 0, 0}, {Act::kKeyTips, 15, kCollapsed, 0, 0}, {Act::kKeyTips, 17, kCollapsed, 0, 1}}},
    };
    return rows;
}

// The uses that a named row does twice in one run (the fixed list need
// not do them too): the Seeds test counts them with the fixed list's,
// the named rows' test checks that the row is there and does the use so.
struct RowDoingTwice {
    const char* row;
    const char* use;
};
const RowDoingTwice kRowsDoingTwice[] = {
    {"the window made narrow, wide, narrow and wide again", "the window made narrow"},
    {"the window made narrow, wide, narrow and wide again", "the window made wide"},
    {"the ribbon minimized and restored from the quick-access toolbar's customize menu, twice",
     "the ribbon minimized or restored from the customize menu"},
    {"the minimized ribbon's category popups closed by Escape, twice, then by a click elsewhere, twice",
     "a minimized ribbon's popup closed by Escape"},
    {"the minimized ribbon's category popups closed by Escape, twice, then by a click elsewhere, twice",
     "a minimized ribbon's popup closed by a click elsewhere"},
    {"the window made narrow, then Replace and Select Picture run by their key tips in the collapsed Editing "
     "panel's popup",
     "key tips: an element reached in its collapsed panel's popup"},
};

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
    for (std::uint64_t seed : seeds) {
        // Named before it plays: a crash ends the program with the test's
        // name alone.
        std::printf("round-trip seed: RibbonRandomUserTest %llu\n", static_cast<unsigned long long>(seed));
        std::fflush(stdout);
        const CString caseKey = CaseKey();
        const Outcome outcome = RoundTripOfSeed(caseKey, seed);
        sequences.push_back(outcome.uses);
        if (seeds != kFixedSeeds) {
            std::string twice;
            for (const std::string& use : AllUses())
                if (std::count(outcome.uses.begin(), outcome.uses.end(), use) >= 2)
                    twice += (twice.empty() ? "" : "; ") + use;
            std::printf("round-trip seed %llu (%s, %zu skipped): %s\n  twice: %s\n",
                        static_cast<unsigned long long>(seed), outcome.failure.empty() ? "came back" : "failed",
                        outcome.skipped.size(), Words(outcome.played).c_str(), twice.c_str());
            std::fflush(stdout);
        }
        if (outcome.failure.empty())
            continue;
        trovtest::ReportFailingSeed("RibbonRandomUserTest", seed, Words(outcome.played));
        ADD_FAILURE() << "seed " << seed << ": " << Words(outcome.played) << outcome.failure;
        if (bShrink)
            ShrinkAndShow("seed " + std::to_string(seed), caseKey, outcome);
    }
    if (seeds == kFixedSeeds) {
        for (const RowDoingTwice& row : kRowsDoingTwice)
            sequences.push_back({row.use, row.use});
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
TEST_F(RibbonRandomUserTest, NamedSequencesDoWhatTheySayAndComeBackOverTwoRestarts)
{
    using namespace ribbon_user;
    const bool bShrink = std::getenv("TROV_ROUND_TRIP_SHRINK") != nullptr;
    for (const NamedSequence& row : NamedRows()) {
        if (!PlaysRow(row.what))
            continue;
        const CString caseKey = CaseKey();
        const Outcome outcome = RoundTripOfActions(caseKey, row.actions);
        EXPECT_TRUE(outcome.failure.empty()) << row.what << ": " << Words(outcome.played) << outcome.failure;
        EXPECT_TRUE(outcome.skipped.empty()) << row.what << ": the user could not do " << Words(outcome.skipped);
        for (const RowDoingTwice& twice : kRowsDoingTwice) {
            if (std::string(twice.row) == row.what) {
                EXPECT_GE(std::count(outcome.uses.begin(), outcome.uses.end(), std::string(twice.use)), 2)
                    << row.what << " does not do twice: " << twice.use;
            }
        }
        if (bShrink && !outcome.failure.empty())
            ShrinkAndShow(std::string("row \"") + row.what + "\"", caseKey, outcome);
    }
    for (const RowDoingTwice& twice : kRowsDoingTwice)
        EXPECT_TRUE(std::any_of(NamedRows().begin(), NamedRows().end(),
                                [&twice](const NamedSequence& row) { return std::string(twice.row) == row.what; }))
            << "no named row \"" << twice.row << "\"";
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
        const Outcome outcome = RoundTripOfActions(CaseKey(), row.actions);
        EXPECT_TRUE(outcome.failure.empty()) << row.what << ": " << Words(outcome.played) << outcome.failure;
        EXPECT_TRUE(outcome.skipped.empty()) << row.what << ": the user could not do " << Words(outcome.skipped);
    }
}
