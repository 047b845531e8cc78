// A toolbar button dragged in customization mode with the system's own
// mouse and keys (SendInput) and carried by the system's own drag loop
// (the OLE loop the framework's seam runs by default), in the
// customization round trip's program: the customization sheet is opened
// from Help > Customize..., a toolbar's only button is carried over File,
// whose menu opens over the toolbar, and let go.  What the user did is
// looked at in the same start and after a restart (the program closed as a
// user closes it and started again in the same registry key).
//
// Let go inside the menu, over the button's own place or away from it, the
// button moves into the menu: the menu holds it and the toolbar no longer
// shows it.  It stays on its toolbar after a plain click, when it is
// carried off and let go on its own place with no menu over it, and when
// Escape ends the drag; held with Ctrl, it is copied.  Runs on a desktop of
// its own (OWN_RUN): the system's input goes to the desktop of the thread
// that sends it.
#include "framework/win/FrameworkSeams.h"
#include "framework/win/Ole.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/SystemKeyboardWin.h"
#include "tests/common/SystemMouseWin.h"
#include "tests/common/TempDir.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/ui/commandbars/MenuBarTestResources.h"
#include "tests/ui/commandbars/customize/CustomizeInTheLoop.h"
#include "tests/ui/commandbars/customize/CustomizeRoundTripProgram.h"
#include "tests/ui/commandbars/customize/CustomizeRoundTripResources.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarDropSource.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using trovtest::CScriptedApp;
using customize_round_trip::ProgramStart;

// How the user carries the button and lets it go.
enum class Carry {
    OverItsPlaceInTheMenu,  // over File (its menu opens over the toolbar), let go over the button's place
    AwayInTheMenu,          // over File, let go on the menu's last item, below the toolbar
    PlainClick,             // pressed and let go without a move
    BackOntoItsPlace,       // carried below the toolbar and back, let go on its place with no menu open
    EscapeOverItsPlace,     // over File and over the button's place, then Escape, then let go
    CopyOverItsPlace,       // as the first, Ctrl held from the press to the release
};

struct Row {
    const char* what;
    Carry carry;
    bool leavesTheToolbar;  // the toolbar no longer shows the button
    bool inTheMenu;         // File's menu holds the button's command
};

const Row kRows[] = {
    {"carried over File and let go in its menu over the button's own place: it moves",
     Carry::OverItsPlaceInTheMenu, true, true},
    {"carried over File and let go in its menu away from the button's place: it moves", Carry::AwayInTheMenu,
     true, true},
    {"a plain click: it stays", Carry::PlainClick, false, false},
    {"carried off and let go on its own place with no menu over it: it stays", Carry::BackOntoItsPlace, false,
     false},
    {"carried over File and over its own place in the menu, then Escape: it stays", Carry::EscapeOverItsPlace,
     false, false},
    {"carried over File with Ctrl held and let go in its menu over its own place: it is copied",
     Carry::CopyOverItsPlace, false, true},
};

CPoint ScreenCentreOf(const CWnd& wnd, const CRect& rectClient)
{
    CPoint pt = rectClient.CenterPoint();
    wnd.ClientToScreen(&pt);
    return pt;
}

CZUDPToolbarMenuButton* FileTitle(ProgramStart& program)
{
    return DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, program.frame.MenuBar().GetButtonAt(0));
}

// The items' bar of File's open menu, or null.
CZUDPPopupMenuBar* OpenFileMenuItems(ProgramStart& program)
{
    CZUDPToolbarMenuButton* pFile = FileTitle(program);
    CZUDPPopupMenu* pPopup = pFile != nullptr ? pFile->openPopup : nullptr;
    if (pPopup == nullptr || !::IsWindow(pPopup->GetSafeHwnd()) || !::IsWindowVisible(pPopup->GetSafeHwnd()))
        return nullptr;
    return pPopup->GetMenuBar();
}

// The commands File's menu holds: its open menu's items, or the title's.
std::vector<UINT> FileMenuCommands(ProgramStart& program)
{
    std::vector<UINT> commands;
    if (CZUDPPopupMenuBar* pItems = OpenFileMenuItems(program)) {
        for (int i = 0; i < pItems->GetCount(); ++i)
            commands.push_back(pItems->GetButtonAt(i)->commandId);
        return commands;
    }
    if (CZUDPToolbarMenuButton* pFile = FileTitle(program)) {
        for (POSITION pos = pFile->subItems.GetHeadPosition(); pos != nullptr;)
            commands.push_back(static_cast<CZUDPToolbarButton*>(pFile->subItems.GetNext(pos))->commandId);
    }
    return commands;
}

std::vector<UINT> CommandsOf(const CZUDPToolBar& bar)
{
    std::vector<UINT> commands;
    for (int i = 0; i < bar.GetCount(); ++i)
        commands.push_back(bar.GetButtonAt(i)->commandId);
    return commands;
}

bool Holds(const std::vector<UINT>& commands, UINT uiCommand)
{
    return std::find(commands.begin(), commands.end(), uiCommand) != commands.end();
}

class ButtonDragSystemLoopTest : public trovtest::RegistryTestKey {
protected:
    void SetUp() override
    {
        RegistryTestKey::SetUp();
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(AfxOleInit());
    }

    // The steps of the user with the system's mouse and keys: the sheet
    // opened from the Help menu, then the button carried as the row says.
    std::vector<CScriptedApp::NamedStep> UserSteps(ProgramStart& program, const Row& row, UINT& uiCommand)
    {
        std::vector<CScriptedApp::NamedStep> steps = SheetOpenedSteps(program);
        for (CScriptedApp::NamedStep& step : CarrySteps(program, row, uiCommand, 1))
            steps.push_back(std::move(step));
        return steps;
    }

    // The customization sheet opened from the Help menu with the system's
    // mouse.
    std::vector<CScriptedApp::NamedStep> SheetOpenedSteps(ProgramStart& program)
    {
        CScriptedApp& app = program.app;
        auto movesTaken = [] { return trovtest::InputTakenIn(QS_MOUSE); };
        // The screen centre of the menu title whose menu holds the command.
        auto titleHolding = [&program](UINT uiCommandOfItem) -> CPoint {
            CZUDPMenuBar& bar = program.frame.MenuBar();
            for (int i = 0; i < bar.GetCount(); ++i) {
                auto* pTitle = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, bar.GetButtonAt(i));
                for (POSITION pos = pTitle != nullptr ? pTitle->subItems.GetHeadPosition() : nullptr; pos != nullptr;)
                    if (static_cast<CZUDPToolbarButton*>(pTitle->subItems.GetNext(pos))->commandId == uiCommandOfItem)
                        return ScreenCentreOf(bar, pTitle->rect);
            }
            return CPoint(-1, -1);
        };
        std::vector<CScriptedApp::NamedStep> steps = {
            {"the cursor onto Help",
             [this, &app, titleHolding, movesTaken] {
                 app.Check(m_mouse.MoveTo(titleHolding(ID_ROUND_TRIP_CUSTOMIZE)) != FALSE,
                           "the cursor did not come onto Help");
                 app.NextWhen("the move taken in", movesTaken);
             }},
            {"Help clicked",
             [this, &app, &program] {
                 m_mouse.Press(VK_LBUTTON);
                 m_mouse.Release(VK_LBUTTON);
                 app.NextWhen("Help's menu", [&program] {
                     CZUDPMenuBar& bar = program.frame.MenuBar();
                     for (int i = 0; i < bar.GetCount(); ++i)
                         if (auto* pTitle = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, bar.GetButtonAt(i)))
                             if (pTitle->openPopup != nullptr && ::IsWindowVisible(pTitle->openPopup->GetSafeHwnd()))
                                 return true;
                     return false;
                 });
             }},
            // The open menu lets its first move pass: it hears each alone.
            {"the cursor near Customize...",
             [this, &app, &program, movesTaken] {
                 m_ptItem = CPoint(-1, -1);
                 CZUDPMenuBar& bar = program.frame.MenuBar();
                 CZUDPPopupMenuBar* pItems = nullptr;
                 for (int i = 0; i < bar.GetCount() && pItems == nullptr; ++i)
                     if (auto* pTitle = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, bar.GetButtonAt(i)))
                         if (pTitle->openPopup != nullptr)
                             pItems = pTitle->openPopup->GetMenuBar();
                 const int iItem = pItems != nullptr ? pItems->FindCommandIndex(ID_ROUND_TRIP_CUSTOMIZE) : -1;
                 app.Check(iItem >= 0, "the open menu does not offer Customize...");
                 if (iItem < 0)
                     return;
                 m_ptItem = ScreenCentreOf(*pItems, pItems->GetButtonAt(iItem)->rect);
                 m_mouse.MoveTo(CPoint(m_ptItem.x - 3, m_ptItem.y));
                 app.NextWhen("the move taken in", movesTaken);
             }},
            {"the cursor onto Customize...",
             [this, &app, movesTaken] {
                 m_mouse.MoveTo(m_ptItem);
                 app.NextWhen("the move taken in", movesTaken);
             }},
            {"the button down on Customize...",
             [this, &app] {
                 m_mouse.Press(VK_LBUTTON);
                 app.NextWhen("the press taken", [] { return trovtest::InputTakenIn(QS_MOUSEBUTTON); });
             }},
            {"the button up on Customize...",
             [this, &app, &program] {
                 m_mouse.Release(VK_LBUTTON);
                 app.NextWhen("the sheet open", [&program] { return program.frame.Sheet() != nullptr && g_customizeMode; });
             }},
        };
        return steps;
    }

    // The toolbar's first button, of the nButtons it shows, carried as the
    // row says.
    std::vector<CScriptedApp::NamedStep> CarrySteps(ProgramStart& program, const Row& row, UINT& uiCommand,
                                                    int nButtons)
    {
        CScriptedApp& app = program.app;
        auto movesTaken = [] { return trovtest::InputTakenIn(QS_MOUSE); };
        std::vector<CScriptedApp::NamedStep> steps = {
            {"the cursor onto the toolbar's first button",
             [this, &app, &program, &uiCommand, movesTaken, nButtons] {
                 CZUDPToolBar& standard = program.frame.Standard();
                 app.Check(standard.GetCount() == nButtons, "Standard shows " + std::to_string(standard.GetCount()) +
                                                                " buttons, not " + std::to_string(nButtons));
                 if (standard.GetCount() == 0)
                     return;
                 uiCommand = standard.GetButtonAt(0)->commandId;
                 const std::vector<UINT> file = FileMenuCommands(program);
                 m_nInFileBefore = long(std::count(file.begin(), file.end(), uiCommand));
                 m_ptOwnPlace = ScreenCentreOf(standard, standard.GetButtonAt(0)->rect);
                 app.Check(m_mouse.MoveTo(m_ptOwnPlace) != FALSE, "the cursor did not come onto the button");
                 app.NextWhen("the move taken in", movesTaken);
             }},
        };
        const Carry carry = row.carry;
        steps.push_back({"the button pressed", [this, &app, carry] {
                             g_toolbarDropSource.m_bDragBegan = FALSE;
                             if (carry == Carry::CopyOverItsPlace)
                                 m_keys.Press(VK_CONTROL);
                             m_mouse.Press(VK_LBUTTON);
                             if (carry == Carry::PlainClick) {
                                 m_mouse.Release(VK_LBUTTON);
                                 return;  // the next step comes after the loop's idle pass
                             }
                             app.NextWhen("the system's drag loop", trovtest::InTheSystemsDragLoop);
                         }});
        if (carry == Carry::PlainClick)
            return steps;
        auto overFile = [this, &app, &program] {
            CZUDPToolbarMenuButton* pFile = FileTitle(program);
            m_mouse.MoveTo(ScreenCentreOf(program.frame.MenuBar(), pFile->rect));
            app.NextWhen("File's menu opened by the drag", [&program] { return OpenFileMenuItems(program) != nullptr; });
        };
        // The place the drag comes to: File's menu takes it there.
        auto inTheMenuAt = [this, &app, &program](bool bOwnPlace) {
            CZUDPPopupMenuBar* pItems = OpenFileMenuItems(program);
            if (pItems == nullptr) {
                app.Check(false, "File's menu is not open");
                return;
            }
            CPoint pt = m_ptOwnPlace;
            if (!bOwnPlace)
                pt = ScreenCentreOf(*pItems, pItems->GetButtonAt(pItems->GetCount() - 1)->rect);
            const HWND hUnder = ::WindowFromPoint(pt);
            app.Check(hUnder == pItems->GetSafeHwnd() || ::IsChild(pItems->GetSafeHwnd(), hUnder) ||
                          hUnder == pItems->GetParent()->GetSafeHwnd(),
                      "File's menu does not lie over the point the button is carried to");
            CRect rectOwn = program.frame.Standard().GetButtonAt(0)->rect;
            program.frame.Standard().ClientToScreen(&rectOwn);
            app.Check(bOwnPlace == (rectOwn.PtInRect(pt) != FALSE),
                      bOwnPlace ? "the point is not on the button's own place" : "the point is on the button's own place");
            m_mouse.MoveTo(pt);
            // Found anew at each look, by its window: the menu may close
            // meanwhile, and its bar with it.
            const HWND hItems = pItems->GetSafeHwnd();
            app.NextWhen("the menu shows where the button would go", [&program, hItems] {
                CZUDPPopupMenuBar* pOpen = OpenFileMenuItems(program);
                return pOpen != nullptr && pOpen->GetSafeHwnd() == hItems && pOpen->GetInsertionIndex() >= 0;
            });
        };
        switch (carry) {
        case Carry::OverItsPlaceInTheMenu:
        case Carry::CopyOverItsPlace:
        case Carry::EscapeOverItsPlace:
            steps.push_back({"carried over File", overFile});
            steps.push_back({"carried into the menu over its own place", [inTheMenuAt] { inTheMenuAt(true); }});
            break;
        case Carry::AwayInTheMenu:
            steps.push_back({"carried over File", overFile});
            steps.push_back({"carried onto the menu's last item", [inTheMenuAt] { inTheMenuAt(false); }});
            break;
        case Carry::BackOntoItsPlace:
            steps.push_back({"carried below the toolbar", [this, &app, &program, movesTaken] {
                                 CRect rectBar;
                                 program.frame.Standard().GetWindowRect(&rectBar);
                                 m_mouse.MoveTo(CPoint(m_ptOwnPlace.x, rectBar.bottom + 40));
                                 app.NextWhen("the move taken in", movesTaken);
                             }});
            steps.push_back({"carried back onto its own place", [this, &app, &program] {
                                 app.Check(OpenFileMenuItems(program) == nullptr, "File's menu is open");
                                 m_mouse.MoveTo(m_ptOwnPlace);
                                 CZUDPToolBar* pStandard = &program.frame.Standard();
                                 app.NextWhen("the toolbar shows where the button would go",
                                              [pStandard] { return pStandard->GetInsertionIndex() >= 0; });
                             }});
            break;
        case Carry::PlainClick:
            break;
        }
        if (carry == Carry::EscapeOverItsPlace)
            steps.push_back({"Escape", [this, &app] {
                                 m_keys.Tap(VK_ESCAPE);
                                 app.NextWhen("the drag ended", [] { return !trovtest::InTheSystemsDragLoop(); });
                             }});
        // The next step comes after the loop's idle pass: the drag is over.
        steps.push_back({"let go", [this] { m_mouse.Release(VK_LBUTTON); }});
        steps.push_back({"Ctrl let go", [this] { m_keys.ReleaseHeld(); }});
        return steps;
    }

    // What the start shows: the toolbar, and File's menu with as many of
    // the button's command as before, or one more.
    static void Check(CScriptedApp& app, ProgramStart& program, const Row& row, UINT uiCommand, long nInFileBefore,
                      const char* when)
    {
        const std::vector<UINT> standard = CommandsOf(program.frame.Standard());
        app.Check(Holds(standard, uiCommand) != row.leavesTheToolbar,
                  std::string(when) + ": Standard " + (Holds(standard, uiCommand) ? "shows" : "does not show") +
                      " the button");
        const std::vector<UINT> file = FileMenuCommands(program);
        const long nInFile = long(std::count(file.begin(), file.end(), uiCommand));
        app.Check(nInFile == nInFileBefore + (row.inTheMenu ? 1 : 0),
                  std::string(when) + ": File's menu holds the button's command " + std::to_string(nInFile) +
                      " times, " + std::to_string(nInFileBefore) + " before the drag (" + std::to_string(file.size()) +
                      " items)");
    }

    // File's title clicked with the system's mouse (a press of its own, no
    // double click): its menu open afterwards, or closed.
    void AddFileClicked(std::vector<CScriptedApp::NamedStep>& steps, ProgramStart& program, bool bOpens)
    {
        CScriptedApp& app = program.app;
        steps.push_back({"the cursor onto File", [this, &app, &program] {
                             m_mouse.MoveTo(ScreenCentreOf(program.frame.MenuBar(), FileTitle(program)->rect));
                             app.NextWhen("the move taken in, far enough from the last press", [this] {
                                 return trovtest::InputTakenIn(QS_MOUSE) &&
                                        m_mouse.WaitBeforeAPressOfItsOwn(VK_LBUTTON) == 0;
                             });
                         }});
        steps.push_back({bOpens ? "File clicked to open its menu" : "File clicked to close its menu",
                         [this, &app, &program, bOpens] {
                             m_mouse.Press(VK_LBUTTON);
                             m_mouse.Release(VK_LBUTTON);
                             app.NextWhen(bOpens ? "File's menu open" : "File's menu closed", [&program, bOpens] {
                                 return trovtest::InputTakenIn(QS_MOUSEBUTTON) &&
                                        (OpenFileMenuItems(program) != nullptr) == bOpens;
                             });
                         }});
    }

    static void AddClose(std::vector<CScriptedApp::NamedStep>& steps, ProgramStart& program)
    {
        steps.push_back({"the program closed", [&program] {
                             program.NoteMenusHeld();
                             ::PostMessageA(program.frame.GetSafeHwnd(), WM_CLOSE, 0, 0);
                         }});
    }

    trovtest::CSystemMouse m_mouse;
    trovtest::CSystemKeyboard m_keys;
    CPoint m_ptOwnPlace;
    CPoint m_ptItem;
    long m_nInFileBefore = 0;
    trovtest::MenuGlobalsScope m_menus;
};

} // namespace

TEST_F(ButtonDragSystemLoopTest, AToolbarsOnlyButtonLetGoInAMenuOverItsOwnPlaceMovesIntoTheMenu)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.what);
        ::RegDeleteTreeA(HKEY_CURRENT_USER, Path());
        trovtest::TempDir folder;
        const std::string imagesPath = folder.Write("user-images.bmp", customize_round_trip::ShippedUserImages());
        customize_round_trip::LibraryAtProcessStart library;
        UINT uiCommand = 0;
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run == 0 ? "the first start" : "the start after the close");
            library.Apply();
            ProgramStart program(CompanyKey(), imagesPath);
            std::string whyNot;
            ASSERT_TRUE(program.Start(whyNot)) << whyNot;
            std::vector<CScriptedApp::NamedStep> steps;
            if (run == 0) {
                // The program as the user left it before: Standard holds one
                // button, below File.
                CZUDPToolBar& standard = program.frame.Standard();
                while (standard.GetCount() > 1)
                    standard.RemoveButton(standard.GetCount() - 1);
                standard.RecalcLayoutNow();
                program.frame.RecalcLayout();
                steps = UserSteps(program, row, uiCommand);
            }
            steps.push_back({"what shows", [this, &program, &row, &uiCommand, run] {
                                 Check(program.app, program, row, uiCommand, m_nInFileBefore,
                                       run == 0 ? "as the drag left it" : "after the restart");
                             }});
            AddClose(steps, program);
            const std::vector<std::string> failures = program.app.RunTable(&program.frame, steps);
            m_mouse.ReleaseHeld();
            m_keys.ReleaseHeld();
            trovtest::PumpPending();
            EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
            if (!failures.empty())
                break;
        }
    }
    ::RegDeleteTreeA(HKEY_CURRENT_USER, Path());
}

// A button let go in File's menu leaves the menu bar as the user expects
// it: a click on File opens its menu, with the button among its items,
// and a second click closes it; the next button carried the same way, the
// same again.
TEST_F(ButtonDragSystemLoopTest, AfterAButtonIsLetGoInFilesMenuAClickOnFileOpensItAndASecondClosesIt)
{
    const Row& away = *std::find_if(std::begin(kRows), std::end(kRows),
                                    [](const Row& row) { return row.carry == Carry::AwayInTheMenu; });
    ::RegDeleteTreeA(HKEY_CURRENT_USER, Path());
    {
        trovtest::TempDir folder;
        const std::string imagesPath = folder.Write("user-images.bmp", customize_round_trip::ShippedUserImages());
        customize_round_trip::LibraryAtProcessStart library;
        library.Apply();
        ProgramStart program(CompanyKey(), imagesPath);
        std::string whyNot;
        ASSERT_TRUE(program.Start(whyNot)) << whyNot;
        CZUDPToolBar& standard = program.frame.Standard();
        while (standard.GetCount() > 2)
            standard.RemoveButton(standard.GetCount() - 1);
        standard.RecalcLayoutNow();
        program.frame.RecalcLayout();
        ASSERT_EQ(2, standard.GetCount());
        const UINT carried[2] = {standard.GetButtonAt(0)->commandId, standard.GetButtonAt(1)->commandId};
        ASSERT_NE(carried[0], carried[1]);
        long nInFileBefore[2] = {};
        for (int i = 0; i < 2; ++i) {
            const std::vector<UINT> file = FileMenuCommands(program);
            nInFileBefore[i] = long(std::count(file.begin(), file.end(), carried[i]));
        }
        CScriptedApp& app = program.app;
        UINT uiCommand = 0;
        std::vector<CScriptedApp::NamedStep> steps = SheetOpenedSteps(program);
        for (int i = 0; i < 2; ++i) {
            for (CScriptedApp::NamedStep& step : CarrySteps(program, away, uiCommand, 2 - i))
                steps.push_back(std::move(step));
            // The menu that took the button closes with the drop.
            steps.push_back({"the drag over", [&app, &program] {
                                 app.NextWhen("the drag's end with File's menu closed", [&program] {
                                     return !trovtest::InTheSystemsDragLoop() && OpenFileMenuItems(program) == nullptr;
                                 });
                             }});
            AddFileClicked(steps, program, true);
            steps.push_back({"File's menu and the toolbar", [&app, &program, &carried, &nInFileBefore, i] {
                                 const std::vector<UINT> file = FileMenuCommands(program);
                                 const std::vector<UINT> standard = CommandsOf(program.frame.Standard());
                                 for (int j = 0; j <= i; ++j) {
                                     const std::string which = j == 0 ? "the first button" : "the second button";
                                     const long nInFile = long(std::count(file.begin(), file.end(), carried[j]));
                                     app.Check(nInFile == nInFileBefore[j] + 1,
                                               "File's menu holds " + which + "'s command " + std::to_string(nInFile) +
                                                   " times, " + std::to_string(nInFileBefore[j]) + " before");
                                     app.Check(!Holds(standard, carried[j]), "Standard still shows " + which);
                                 }
                             }});
            AddFileClicked(steps, program, false);
        }
        AddClose(steps, program);
        const std::vector<std::string> failures = program.app.RunTable(&program.frame, steps);
        m_mouse.ReleaseHeld();
        trovtest::PumpPending();
        EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
    }
    ::RegDeleteTreeA(HKEY_CURRENT_USER, Path());
}

// Customization begun with the pointer resting on the menu bar (Help
// clicked, Customize... chosen with its key): File clicked opens its menu,
// and the menu stays open as the pointer goes into it and rests there,
// while the bars watch for the pointer leaving them.  The menu bar still
// watched the pointer it had before the mode began, and its leave closed
// the menu that the click opened (or that a carried button opened: the
// drag above failed so when that leave came late).
TEST_F(ButtonDragSystemLoopTest, AMenuClickedOpenInCustomizationBegunWithThePointerOnTheMenuBarStaysOpenUnderThePointer)
{
    ::RegDeleteTreeA(HKEY_CURRENT_USER, Path());
    {
        trovtest::TempDir folder;
        const std::string imagesPath = folder.Write("user-images.bmp", customize_round_trip::ShippedUserImages());
        customize_round_trip::LibraryAtProcessStart library;
        library.Apply();
        ProgramStart program(CompanyKey(), imagesPath);
        std::string whyNot;
        ASSERT_TRUE(program.Start(whyNot)) << whyNot;
        CScriptedApp& app = program.app;
        // The cursor onto Help and Help clicked, as the sheet's steps begin.
        std::vector<CScriptedApp::NamedStep> steps = SheetOpenedSteps(program);
        steps.resize(2);
        steps.push_back({"Customize... chosen with its key, the pointer resting on Help", [this, &app, &program] {
                             m_keys.Tap('C');
                             app.NextWhen("the sheet open",
                                          [&program] { return program.frame.Sheet() != nullptr && g_customizeMode; });
                         }});
        AddFileClicked(steps, program, true);
        steps.push_back({"the pointer into File's menu, onto its last item", [this, &app, &program] {
                             CZUDPPopupMenuBar* pItems = OpenFileMenuItems(program);
                             app.Check(pItems != nullptr, "File's menu is not open");
                             if (pItems == nullptr)
                                 return;
                             m_mouse.MoveTo(ScreenCentreOf(*pItems, pItems->GetButtonAt(pItems->GetCount() - 1)->rect));
                             // Resting there for several looks of the bars'
                             // watch (one each 100 ms), then an idle pass.
                             const DWORD dwMoved = ::GetTickCount();
                             app.NextWhen("the move taken in, the pointer resting a while", [dwMoved] {
                                 return trovtest::InputTakenIn(QS_MOUSE) && ::GetTickCount() - dwMoved >= 500;
                             });
                         }});
        steps.push_back({"File's menu under the pointer", [&app, &program] {
                             CZUDPPopupMenuBar* pItems = OpenFileMenuItems(program);
                             app.Check(pItems != nullptr, "File's menu closed under the pointer");
                             POINT pt = {};
                             ::GetCursorPos(&pt);
                             app.Check(pItems == nullptr || ::WindowFromPoint(pt) == pItems->GetSafeHwnd(),
                                       "File's menu does not lie under the pointer");
                         }});
        AddClose(steps, program);
        const std::vector<std::string> failures = program.app.RunTable(&program.frame, steps);
        m_mouse.ReleaseHeld();
        m_keys.ReleaseHeld();
        trovtest::PumpPending();
        EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
    }
    ::RegDeleteTreeA(HKEY_CURRENT_USER, Path());
}
