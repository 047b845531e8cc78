// A random user of the bars: a sequence of the user's own actions, planned
// from a seed as it is played, each when the program lets the user do it,
// played in the program's own loop with the system's own mouse and keys
// (on a desktop of the test's own), each action's effect checked as the
// user sees it; then what the user arranged (toolbars floated or docked,
// buttons hidden, menus torn off, the Outlook bar's and the task pane's
// pages) is recorded, the program is closed as a user closes it and
// started again in the same registry key, and that is done once more.
// The three records must agree and the second and the third close must
// save the same bytes.
//
// A fixed list of seeds runs here; scripts/round-trip plays a longer range
// (TROV_ROUND_TRIP_SEEDS).  A failing seed is printed with its sequence;
// with TROV_ROUND_TRIP_SHRINK set it is also shrunk to the shortest
// sequence that still fails the same way, which becomes a named row of the
// table below.
#include "tests/common/EntryShare.h"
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

// A sequence played and brought round.
struct Outcome {
    std::vector<Action> played;   // the actions done (those the user could not do left out)
    int nSkipped = 0;             // the actions the user could not do when they came
    std::string failure;          // empty when everything came back exactly
};

// Gives the next action (from a planner, or a row of a table), or false
// when the sequence is over.
using NextAction = std::function<bool(CBarsUser&, const std::vector<Action>&, Action&)>;

// Plays the actions in a first run of the program, then records, closes
// and starts it twice more, recording and closing each time.
Outcome PlayRoundTrip(const CString& company, const NextAction& next)
{
    Outcome outcome;
    ::RegDeleteTreeA(HKEY_CURRENT_USER, CString("Software\\") + company);
    LibraryAtStart library;
    trovtest::SeenRecord records[3];
    std::vector<trovtest::RegistryValue> saved[3];
    for (int run = 0; run < 3 && outcome.failure.empty(); ++run) {
        library.Apply();
        {
            ProgramStart program(company);
            std::string whyNot;
            if (!program.Start(whyNot)) {
                outcome.failure = std::string("\n  the start ") + kRunNames[run] + " failed: " + whyNot;
                break;
            }
            const HWND hFrame = program.frame.GetSafeHwnd();
            CBarsUser user(program.app, program.frame);
            if (run == 0) {
                Action action;
                int nAsked = 0;
                const bool bTimes = std::getenv("TROV_ROUND_TRIP_TIMES") != nullptr;
                while (next(user, outcome.played, action)) {
                    ++nAsked;
                    // Named before it plays: a step that never ends is named.
                    if (bTimes) {
                        std::printf("  action %d: %s\n", nAsked, Describe(action).c_str());
                        std::fflush(stdout);
                    }
                    const DWORD dwStart = ::GetTickCount();
                    const std::vector<std::string> failures = program.app.RunTable(&program.frame, user.Steps(action));
                    if (bTimes) {
                        std::printf("  %lu ms%s\n", ::GetTickCount() - dwStart, user.Skipped() ? ", skipped" : "");
                        std::fflush(stdout);
                    }
                    if (!failures.empty()) {
                        std::string joined = trovtest::CScriptedApp::Joined(failures);
                        while (!joined.empty() && joined.back() == '\n')
                            joined.pop_back();
                        outcome.failure += "\n  step " + std::to_string(outcome.played.size() + 1) + " (" +
                                           Describe(action) + "): " + joined;
                        outcome.played.push_back(action);
                        break;
                    }
                    if (user.Skipped())
                        ++outcome.nSkipped;
                    else
                        outcome.played.push_back(action);
                }
                // A sequence the user could do less than two thirds of
                // says little.
                if (outcome.failure.empty() && nAsked > 0 && outcome.nSkipped * 3 > nAsked)
                    outcome.failure += "\n  the user could not do " + std::to_string(outcome.nSkipped) + " of " +
                                       std::to_string(nAsked) + " actions when they came";
            }
            user.ReleaseHeld();
            std::vector<trovtest::CScriptedApp::NamedStep> close;
            close.push_back({"what the user sees", [&] { records[run] = RecordOf(program.frame); }});
            close.push_back({"the user closes the program", [hFrame] { ::PostMessageA(hFrame, WM_CLOSE, 0, 0); }});
            const std::vector<std::string> failures = program.app.RunTable(&program.frame, close);
            if (!failures.empty())
                outcome.failure += std::string("\n  the close ") + kRunNames[run] + ": " +
                                   trovtest::CScriptedApp::Joined(failures);
            if (::IsWindow(hFrame)) {
                outcome.failure += std::string("\n  the program's frame did not close ") + kRunNames[run];
                break;
            }
        }
        saved[run] = SavedState(company);
    }
    if (outcome.failure.empty()) {
        auto note = [&outcome](const char* what, const std::vector<std::string>& lines) {
            for (const std::string& line : lines)
                outcome.failure += std::string("\n  ") + what + ": " + line;
        };
        note("the next start shows, of what the close left", trovtest::RecordDifferences(records[0], records[1], 2));
        note("the start after shows, of what the close left", trovtest::RecordDifferences(records[0], records[2], 2));
        const std::string saves = trovtest::SavesDifference(saved[1], saved[2]);
        if (!saves.empty())
            outcome.failure += "\n  the second and the third close saved " + saves;
    }
    ::RegDeleteTreeA(HKEY_CURRENT_USER, CString("Software\\") + company);
    return outcome;
}

// The actions of a list, each when the user can do it.
Outcome PlayActions(const CString& company, const std::vector<Action>& actions)
{
    size_t i = 0;
    return PlayRoundTrip(company, [&actions, &i](CBarsUser&, const std::vector<Action>&, Action& action) {
        if (i >= actions.size())
            return false;
        action = actions[i++];
        return true;
    });
}

// The seed's sequence, planned as it is played.
Outcome PlaySeed(const CString& company, std::uint64_t seed)
{
    auto planner = std::make_shared<CBarsPlanner>(seed);
    auto nAsked = std::make_shared<int>(0);
    return PlayRoundTrip(company, [planner, nAsked](CBarsUser& user, const std::vector<Action>& done, Action& action) {
        if (*nAsked >= planner->Length())
            return false;
        ++*nAsked;
        action = planner->Next(user, done);
        return true;
    });
}

// The kinds of the actions done, by name.
std::vector<std::string> KindsOf(const std::vector<Action>& actions)
{
    std::vector<std::string> kinds;
    for (const Action& action : actions)
        kinds.push_back(KindName(action.act));
    return kinds;
}

std::vector<std::string> AllKindNames()
{
    std::vector<std::string> names;
    for (Act act : AllKinds())
        names.push_back(KindName(act));
    return names;
}

// The seeds .ci/run plays: they and the named rows do every kind of action
// twice in one run but the docking of a floating toolbar (the test checks
// it).
const std::vector<std::uint64_t> kFixedSeeds = {5, 19, 25, 54, 65, 73};

// Sequences of the user's actions that failed, each shrunk to the shortest
// that still failed the same way, named for what the user did; and the
// actions whose second use needs the first to have left the program so
// (a toolbar floating to dock, a page to go back to), which a seed seldom
// does twice.
struct NamedRow {
    const char* name;
    std::vector<Action> actions;
};

const std::vector<NamedRow>& NamedRows()
{
    using A = Act;
    static const std::vector<NamedRow> rows = {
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
    };
    return rows;
}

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
    void ShrinkAndShow(const std::string& what, const CString& caseKey, const Outcome& outcome)
    {
        const std::string finding = trovtest::FirstFinding(outcome.failure, std::string(LPCTSTR(caseKey)));
        const std::vector<Action> shortest = trovtest::ShrinkFailingSequence<Action>(
            outcome.played, [this, &finding](const std::vector<Action>& actions) {
                const CString key = CaseKey();
                return trovtest::HasFinding(PlayActions(key, actions).failure, finding, std::string(LPCTSTR(key)));
            });
        const Outcome shrunk = PlayActions(CaseKey(), shortest);
        std::printf("round-trip shrunk %s: %s\n  row: %s%s\n", what.c_str(), Describe(shortest).c_str(),
                    RowOf(shortest).c_str(), shrunk.failure.c_str());
        std::fflush(stdout);
    }

    int m_nCase = 0;
    trovtest::MenuGlobalsScope m_menus;
};

// Every seed of the list plays its sequence, closes the program, starts
// it twice and compares; a failing seed is named with its sequence (and,
// with TROV_ROUND_TRIP_SHRINK set, shrunk to the row to keep).
TEST_F(BarsRoundTripTest, SeedsComeBackExactly)
{
    const std::vector<std::uint64_t> seeds = trovtest::RoundTripSeeds(kFixedSeeds);
    const bool bShrink = std::getenv("TROV_ROUND_TRIP_SHRINK") != nullptr;
    std::vector<std::vector<std::string>> sequences;
    for (std::uint64_t seed : seeds) {
        std::printf("round-trip seed: BarsRoundTripTest %llu\n", static_cast<unsigned long long>(seed));
        std::fflush(stdout);
        const CString caseKey = CaseKey();
        const Outcome outcome = PlaySeed(caseKey, seed);
        sequences.push_back(KindsOf(outcome.played));
        // A longer run names every seed it plays and the kinds it does
        // twice, for choosing the fixed list.
        if (seeds != kFixedSeeds) {
            std::string twice;
            for (const std::string& kind : AllKindNames())
                if (std::count(sequences.back().begin(), sequences.back().end(), kind) >= 2)
                    twice += (twice.empty() ? "" : "; ") + kind;
            // And the ways (how a menu closed, which bar) done twice.
            std::vector<std::string> ways;
            for (const Action& action : outcome.played)
                ways.push_back(VariantOf(action));
            std::string waysTwice;
            for (const std::string& way : AllVariants())
                if (std::count(ways.begin(), ways.end(), way) >= 2)
                    waysTwice += (waysTwice.empty() ? "" : "; ") + way;
            std::printf("round-trip seed %llu (%s, %d skipped): %s\n  twice: %s\n  ways twice: %s\n",
                        static_cast<unsigned long long>(seed), outcome.failure.empty() ? "came back" : "failed",
                        outcome.nSkipped, Describe(outcome.played).c_str(), twice.c_str(), waysTwice.c_str());
            std::fflush(stdout);
        }
        if (outcome.failure.empty())
            continue;
        trovtest::ReportFailingSeed("BarsRoundTripTest", seed, Describe(outcome.played));
        ADD_FAILURE() << "seed " << seed << ": " << Describe(outcome.played) << outcome.failure;
        if (bShrink)
            ShrinkAndShow("seed " + std::to_string(seed), caseKey, outcome);
    }
    if (seeds == kFixedSeeds) {
        // The named rows play beside the seeds in the same entry.
        for (const NamedRow& row : NamedRows())
            sequences.push_back(KindsOf(row.actions));
        std::string never;
        for (const std::string& variant : trovtest::KindsNeverDoneTwice(sequences, AllKindNames()))
            never += "\n  " + variant;
        EXPECT_TRUE(never.empty())
            << "neither a seed of the fixed list nor a named row does these twice in one run:" << never;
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

// The named rows (above), each played and brought round.
TEST_F(BarsRoundTripTest, NamedSequencesComeBackExactly)
{
    const std::vector<NamedRow>& rows = NamedRows();
    for (size_t position = 0; position < rows.size(); ++position) {
        if (!trovtest::InThisEntrysShare(position))
            continue;
        const NamedRow& row = rows[position];
        SCOPED_TRACE(row.name);
        const Outcome outcome = PlayActions(CaseKey(), row.actions);
        EXPECT_TRUE(outcome.failure.empty()) << row.name << ": " << Describe(row.actions) << outcome.failure;
        EXPECT_EQ(0, outcome.nSkipped) << row.name << ": the user could not do every action of the row";
    }
}

} // namespace bars_round_trip
