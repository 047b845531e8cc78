// The Outlook bar and the task pane of the bars' program used with the
// system's own mouse and then with the keys, in the program's own loop,
// each round at a person's pace of 250 ms and of 700 ms between keys:
// whatever the mouse did (a page button clicked, the chevron's menu opened
// and closed by Escape, by a click elsewhere or by a choice; the task
// pane's pages menu, Back and Forward), the keys typed next do what they
// say: an open menu takes the arrows and Enter, the menu bar's Alt and a
// title's letter and the frame's accelerator run their command once,
// nothing is left open, no bar keeps the keys, the keys are in the window
// they go to next (the page the Outlook bar showed last, else the document
// window), and a letter typed next reaches that window.  The system's own
// input goes to the desktop of the thread that sends it: the suite runs on
// a desktop of its own.
#include "res/ui/ribbon.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/SystemInputScriptWin.h"
#include "tests/common/ui/MenuBoundWin.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/ui/commandbars/bars/BarsRoundTripProgram.h"
#include "tests/ui/commandbars/bars/BarsRoundTripResources.h"
#include "tests/ui/commandbars/bars/BarsRoundTripUser.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/ribbon/ZUDPOutlookWnd.h"
#include "ui/ribbon/ZUDPTasksPaneToolBar.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bars_round_trip {

namespace {

// A key as typed: its name, its virtual key, the modifier held (0: none).
struct TypedKey {
    const char* name;
    UINT vk;
    UINT modifier = 0;
};
const TypedKey kAlt{"Alt", VK_MENU}, kDown{"Down", VK_DOWN}, kUp{"Up", VK_UP}, kEnter{"Enter", VK_RETURN},
    kEscape{"Escape", VK_ESCAPE}, kCtrlN{"Ctrl+N", 'N', VK_CONTROL};

// A round: what the mouse did, then the keys, what they run and where the
// keys are afterwards.
struct Round {
    std::string mouse;                  // what the mouse did
    std::function<void()> useMouse;     // its rows
    std::vector<TypedKey> keys;
    std::vector<UINT> commands;         // what the keys run
    std::function<HWND()> focus;        // where the keys are afterwards
    std::function<void()> checkAfter;   // the rows that check what else the keys did; may be empty
};

class NavigationPanesKeysAfterMouseLoopTest : public trovtest::RegistryTestKey {
protected:
    void SetUp() override
    {
        RegistryTestKey::SetUp();
        trovtest::InitFrameworkForTests();
        m_library = std::make_unique<LibraryAtStart>();
        m_program = std::make_unique<ProgramStart>(CompanyKey());
        std::string whyNot;
        ASSERT_TRUE(m_program->Start(whyNot)) << whyNot;
    }
    void TearDown() override
    {
        m_program.reset();
        m_library.reset();
        RegistryTestKey::TearDown();
    }
    // Rows that check the task pane shows the page.
    std::function<void()> ExpectTaskPage(trovtest::CSystemInputScript& script, int iPage)
    {
        return [this, &script, iPage] {
            trovtest::CScriptedApp& app = m_program->app;
            CZUDPTasksPane& pane = m_program->frame.Tasks();
            script.Expect("the page shown", [&app, &pane, iPage] {
                app.Check(pane.GetActivePage() == iPage, "the pane shows the page " +
                                                             std::to_string(pane.GetActivePage()) + ", not " +
                                                             kTaskPages[iPage]);
            });
        };
    }
    // The cursor onto the place, and a click.
    static void Click(trovtest::CSystemInputScript& script, const std::string& what, std::function<CPoint()> where)
    {
        script.MoveOnto(what, std::move(where));
        script.Click(what);
    }

    // Plays each round twice, at 250 ms and at 700 ms between keys, and
    // closes the program.
    void Play(trovtest::CSystemInputScript& script, const std::vector<Round>& rounds)
    {
        CBarsFrame& frame = m_program->frame;
        trovtest::CScriptedApp& app = m_program->app;
        for (DWORD dwPaceMs : {250u, 700u}) {
            for (const Round& round : rounds) {
                std::string keys;
                for (const TypedKey& key : round.keys)
                    keys += (keys.empty() ? "" : ", ") + std::string(key.name);
                script.Prefix(round.mouse + ", then " + keys + " " + std::to_string(dwPaceMs) + " ms apart: ");
                script.Row("the commands so far forgotten", [&frame] { frame.TakeCommands(); });
                round.useMouse();
                script.MoveTo("a place off the program", [] { return Away(); });
                for (const TypedKey& key : round.keys)
                    script.TypePaced(key.name, key.vk, dwPaceMs, key.modifier);
                const std::vector<UINT> commands = round.commands;
                script.Expect("the keys' command ran once", [&app, &frame, commands] {
                    const std::vector<UINT> ran = frame.TakeCommands();
                    app.Check(ran == commands, "the keys ran" + trovtest::ListedCommands(ran) + ", not" +
                                                   trovtest::ListedCommands(commands));
                });
                if (round.checkAfter)
                    round.checkAfter();
                script.Expect("nothing open", [&app] {
                    CZUDPPopupMenu* pPopup = InnermostPopup();
                    app.Check(pPopup == nullptr, "a menu is still open: " + (pPopup != nullptr
                                                                                 ? JoinedTexts(RowTexts(pPopup))
                                                                                 : std::string()));
                });
                script.Expect("no bar keeps the keys", [&app] {
                    const std::string bar = BarWithTheKeys();
                    app.Check(bar.empty(), bar + " kept the keys");
                });
                const std::function<HWND()> focus = round.focus;
                script.Expect("the keys where they go next", [&app, focus] {
                    const HWND hFocus = ::GetFocus();
                    app.Check(hFocus == focus(), "the keys are in " + WindowName(hFocus) + ", not in " +
                                                     WindowName(focus()));
                });
                script.Row("what was typed so far forgotten", [focus] {
                    if (auto* pWnd = DYNAMIC_DOWNCAST(CBarsTypedWnd, CWnd::FromHandlePermanent(focus())))
                        pWnd->TakeTyped();
                });
                script.TypePaced("X", 'X', dwPaceMs);
                script.Expect("the letter reached the window with the keys", [&app, &frame, focus] {
                    // A window that reads letters got it; one that reads
                    // none (a pane) kept the keys, and the letter did
                    // nothing else.
                    if (auto* pWnd = DYNAMIC_DOWNCAST(CBarsTypedWnd, CWnd::FromHandlePermanent(focus()))) {
                        const std::string typed = pWnd->TakeTyped();
                        app.Check(typed == "x", WindowName(focus()) + " got \"" + typed + "\", not \"x\"");
                    }
                    app.Check(::GetFocus() == focus(), "the letter moved the keys to " + WindowName(::GetFocus()));
                    app.Check(InnermostPopup() == nullptr, "the letter opened a menu");
                    const std::vector<UINT> ran = frame.TakeCommands();
                    app.Check(ran.empty(), "the letter ran" + trovtest::ListedCommands(ran));
                });
            }
        }
        script.Prefix("");
        script.Row("the program closed", [&frame] { ::PostMessageA(frame.GetSafeHwnd(), WM_CLOSE, 0, 0); });
        const std::vector<std::string> failures = app.RunTable(&frame, script.Table());
        script.ReleaseHeld();
        trovtest::EndEveryMenu();
        EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    }

    static std::string JoinedTexts(const std::vector<std::string>& texts)
    {
        std::string all;
        for (const std::string& text : texts)
            all += (all.empty() ? "" : ", ") + text;
        return "{" + all + "}";
    }
    // A window by its text and its kind (a page and the pane that wraps
    // it have one text).
    static std::string WindowName(HWND hWnd)
    {
        if (hWnd == nullptr)
            return "no window";
        char text[128] = "";
        ::GetWindowTextA(hWnd, text, sizeof text);
        const CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        std::string kind;
        if (pWnd != nullptr) {
            kind = pWnd->GetRuntimeClass()->m_lpszClassName;
        } else {
            char name[128] = "";
            ::GetClassNameA(hWnd, name, sizeof name);
            kind = name;
        }
        return "\"" + std::string(text) + "\" (" + kind + ")";
    }

    trovtest::MenuGlobalsScope m_menus;
    std::unique_ptr<LibraryAtStart> m_library;
    std::unique_ptr<ProgramStart> m_program;
};

} // namespace

// The Outlook bar's page buttons and its chevron's menu.  A page clicked
// has the keys (the page the bar shows takes them); the chevron's menu
// takes the arrows and Enter; closed, it leaves the keys where they were,
// and a click elsewhere leaves them in the document window clicked.
TEST_F(NavigationPanesKeysAfterMouseLoopTest, TheKeysDoWhatTheySayAfterTheMouseUsedTheOutlookBar)
{
    CBarsFrame& frame = m_program->frame;
    trovtest::CScriptedApp& app = m_program->app;
    trovtest::CSystemInputScript script(app);
    CZUDPOutlookWnd* pOutlook = frame.Outlook().GetOutlookWnd();
    ASSERT_NE(nullptr, pOutlook);
    auto click = [&](const std::string& what, std::function<CPoint()> where) { Click(script, what, std::move(where)); };
    auto page = [&](int iPage) {
        click(std::string("the page ") + kOutlookPages[iPage],
              [&frame, iPage] { return OutlookPagePoint(frame.Outlook(), iPage); });
    };
    auto chevron = [&] {
        click("the chevron", [&frame] { return OutlookChevronPoint(frame.Outlook()); });
        script.Expect("the chevron's menu open", [&app] {
            app.Check(InnermostPopup() != nullptr, "the chevron opened no menu");
        });
    };
    auto pageWindow = [&frame](int iPage) -> std::function<HWND()> {
        return [&frame, iPage] { return frame.OutlookPage(iPage).GetSafeHwnd(); };
    };
    const std::function<HWND()> document = [&frame] { return frame.View().GetSafeHwnd(); };
    // How many page buttons the bar stacks.
    auto stacked = [pOutlook] {
        return pOutlook->GetShownButtonCount() < 0 ? pOutlook->GetTabCount() : pOutlook->GetShownButtonCount();
    };
    auto nStackedBefore = std::make_shared<int>(-1);
    auto rememberStacked = [&] { script.Row("the page buttons stacked", [=] { *nStackedBefore = stacked(); }); };
    auto expectStacked = [&](int nChange) {
        return [&, nChange] {
            script.Expect("the page buttons stacked", [&app, stacked, nStackedBefore, nChange] {
                app.Check(stacked() == *nStackedBefore + nChange,
                          "the bar stacks " + std::to_string(stacked()) + " page buttons, not " +
                              std::to_string(*nStackedBefore + nChange));
            });
        };
    };
    auto expectShows = [&](int iPage) {
        return [&, iPage] {
            script.Expect("the page shown", [&app, pOutlook, iPage] {
                app.Check(pOutlook->GetActiveTabIndex() == iPage,
                          "the bar shows the page " + std::to_string(pOutlook->GetActiveTabIndex()) + ", not " +
                              kOutlookPages[iPage]);
            });
        };
    };

    const std::vector<Round> rounds = {
        {"the page Calendar clicked", [&] { page(1); },
         {kAlt, {"F", 'F'}, {"O", 'O'}}, {ID_BARS_OPEN}, pageWindow(1), expectShows(1)},
        {"the page Mail clicked", [&] { page(0); }, {kCtrlN}, {ID_BARS_NEW}, pageWindow(0), expectShows(0)},
        {"the chevron's menu opened and closed by Escape",
         [&] {
             chevron();
             script.Type("Escape", VK_ESCAPE);
         },
         {kAlt, {"E", 'E'}, {"C", 'C'}}, {ID_BARS_COPY}, pageWindow(0), nullptr},
        {"the chevron's menu opened",
         [&] {
             rememberStacked();
             chevron();
         },
         {kUp, kUp, kEnter}, {}, pageWindow(0), expectStacked(-1)},
        {"the chevron's menu opened", [&] {
             rememberStacked();
             chevron();
         },
         {kDown, kEnter}, {}, pageWindow(0), expectStacked(+1)},
        {"the chevron's menu closed by a click in the document window",
         [&] {
             chevron();
             click("the document window", [&frame] { return SeenDocumentPoint(frame.View(), 0); });
         },
         {kAlt, {"F", 'F'}, {"S", 'S'}}, {ID_BARS_SAVE}, document, nullptr},
        {"the page Contacts clicked", [&] { page(2); }, {kEscape, kCtrlN}, {ID_BARS_NEW}, pageWindow(2),
         expectShows(2)},
        {"the chevron's menu opened, Escape",
         [&] {
             chevron();
             script.Type("Escape", VK_ESCAPE);
         },
         {kEscape, kAlt, {"V", 'V'}, {"G", 'G'}}, {ID_BARS_GRID}, pageWindow(2), nullptr},
        {"the page Mail clicked", [&] { page(0); }, {kAlt, {"T", 'T'}, {"S", 'S'}}, {ID_BARS_SPELLING},
         pageWindow(0), expectShows(0)},
    };
    Play(script, rounds);
}

// The task pane's navigation toolbar: its pages menu opened with the
// mouse takes the arrows and Enter, or is closed by Escape or by a second
// click on its button; Back and Forward clicked.  A click in the pane
// makes it the active pane, with the keys; no bar of it keeps them, and
// Escape there gives them to the document window.
TEST_F(NavigationPanesKeysAfterMouseLoopTest, TheKeysDoWhatTheySayAfterTheMouseUsedTheTaskPane)
{
    CBarsFrame& frame = m_program->frame;
    trovtest::CScriptedApp& app = m_program->app;
    trovtest::CSystemInputScript script(app);
    CZUDPTasksPane& pane = frame.Tasks();
    auto click = [&](const std::string& what, std::function<CPoint()> where) { Click(script, what, std::move(where)); };
    auto pagesMenu = [&] {
        click("the pages button", [&pane] { return TaskBarPoint(pane, TaskPagesButton(pane)); });
        script.Expect("the pages menu open", [&app] {
            app.Check(InnermostPopup() != nullptr, "the pages button opened no menu");
        });
    };
    auto history = [&](UINT nID, const char* name) {
        return [&, nID, name] { click(name, [&pane, nID] { return TaskBarPoint(pane, TaskBarButton(pane, nID)); }); };
    };
    const std::function<HWND()> thePane = [&pane] { return pane.GetSafeHwnd(); };
    // Escape in the pane gives the keys to the frame's document window.
    const std::function<HWND()> document = [&frame] { return frame.View().GetSafeHwnd(); };
    auto expectShows = [&](int iPage) { return ExpectTaskPage(script, iPage); };

    const std::vector<Round> rounds = {
        {"the pages menu opened", pagesMenu, {kDown, kDown, kDown, kEnter}, {}, thePane, expectShows(2)},
        {"the pages menu opened and closed by Escape",
         [&] {
             pagesMenu();
             script.Type("Escape", VK_ESCAPE);
         },
         {kAlt, {"F", 'F'}, {"O", 'O'}}, {ID_BARS_OPEN}, thePane, expectShows(2)},
        {"Back clicked", history(ID_ZUDP_TASKS_BACK, "Back"), {kAlt, {"E", 'E'}, {"C", 'C'}}, {ID_BARS_COPY}, thePane,
         expectShows(0)},
        {"Forward clicked", history(ID_ZUDP_TASKS_FORWARD, "Forward"), {kCtrlN}, {ID_BARS_NEW}, thePane,
         expectShows(2)},
        {"the pages menu closed by a second click on its button",
         [&] {
             pagesMenu();
             script.Pause();
             script.Click("the pages button again");
         },
         {kAlt, {"F", 'F'}, {"S", 'S'}}, {ID_BARS_SAVE}, thePane, expectShows(2)},
        {"the pages menu opened", pagesMenu, {kDown, kEnter}, {}, thePane, expectShows(0)},
        {"the pages menu opened, Escape",
         [&] {
             pagesMenu();
             script.Type("Escape", VK_ESCAPE);
         },
         {kEscape, kAlt, {"V", 'V'}, {"G", 'G'}}, {ID_BARS_GRID}, document, expectShows(0)},
    };
    Play(script, rounds);
}

// The task pane without its navigation toolbar: its caption's Back,
// Forward and pages menu used with the mouse.  A click on a caption button
// makes the pane the active one, with the keys; the pages menu takes the
// arrows and Enter; closed by a click in the document window, it leaves
// the keys there.
TEST_F(NavigationPanesKeysAfterMouseLoopTest, TheKeysDoWhatTheySayAfterTheMouseUsedTheTaskPanesCaption)
{
    CBarsFrame& frame = m_program->frame;
    trovtest::CScriptedApp& app = m_program->app;
    trovtest::CSystemInputScript script(app);
    CZUDPTasksPane& pane = frame.Tasks();
    pane.EnableNavigationToolbar(FALSE);
    pane.SendMessage(WM_NCPAINT);
    // The middle of a caption button on the screen; (-1, -1) when the
    // caption shows none.
    auto captionButton = [&pane](UINT nHit) -> std::function<CPoint()> {
        return [&pane, nHit] {
            CZUDPCaptionButton* pButton = pane.FindCaptionButton(nHit);
            if (pButton == nullptr || pButton->m_bHidden || !pButton->m_bEnabled)
                return CPoint(-1, -1);
            CRect rectWindow;
            pane.GetWindowRect(&rectWindow);
            CRect rect = pButton->GetRect();
            rect.OffsetRect(rectWindow.TopLeft());
            return rect.CenterPoint();
        };
    };
    auto pagesMenu = [&] {
        Click(script, "the pages button", captionButton(ZUDP_TASKSPANE_HIT_PAGES));
        script.Expect("the pages menu open", [&app] {
            app.Check(InnermostPopup() != nullptr, "the pages button opened no menu");
        });
    };
    const std::function<HWND()> thePane = [&pane] { return pane.GetSafeHwnd(); };
    const std::function<HWND()> document = [&frame] { return frame.View().GetSafeHwnd(); };
    auto expectShows = [&](int iPage) { return ExpectTaskPage(script, iPage); };

    const std::vector<Round> rounds = {
        {"the pages menu opened", pagesMenu, {kDown, kDown, kEnter}, {}, thePane, expectShows(1)},
        {"the pages menu opened and closed by Escape",
         [&] {
             pagesMenu();
             script.Type("Escape", VK_ESCAPE);
         },
         {kAlt, {"F", 'F'}, {"O", 'O'}}, {ID_BARS_OPEN}, thePane, expectShows(1)},
        {"Back clicked", [&] { Click(script, "Back", captionButton(ZUDP_TASKSPANE_HIT_BACK)); }, {kCtrlN},
         {ID_BARS_NEW}, thePane, expectShows(0)},
        {"Forward clicked", [&] { Click(script, "Forward", captionButton(ZUDP_TASKSPANE_HIT_FORWARD)); },
         {kAlt, {"E", 'E'}, {"C", 'C'}}, {ID_BARS_COPY}, thePane, expectShows(1)},
        {"the pages menu closed by a click in the document window",
         [&] {
             pagesMenu();
             Click(script, "the document window", [&frame] { return SeenDocumentPoint(frame.View(), 0); });
         },
         {kAlt, {"F", 'F'}, {"S", 'S'}}, {ID_BARS_SAVE}, document, expectShows(1)},
        {"the pages menu opened", pagesMenu, {kDown, kEnter}, {}, thePane, expectShows(0)},
    };
    Play(script, rounds);
}

} // namespace bars_round_trip
