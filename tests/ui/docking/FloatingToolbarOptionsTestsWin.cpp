// What a bar offers while it floats, used with the system's own mouse in
// the program's own loop, in a single-document and in an MDI program: the
// menus it opens belong to the program's frame, whose handlers they follow
// and whose commands they run, not to the floating frame the bar lives in,
// which handles no command.
//
// The user drags the toolbar off by its gripper; the floating frame's
// "Toolbar Options" caption button (which the system finds by asking the
// frame where the press lies) drops the options menu: "Add or Remove
// Buttons" and the toolbar's entry list the toolbar's buttons, each checked
// while it shows; a click on a row hides its button on the floating bar and
// a second shows it again; "Customize..." reaches the program's frame,
// whose handler runs once, and the menu closes.  All of it twice, then the
// toolbar docked again by a double click on the caption, whose chevron
// still does the same; and a program started again with the toolbar saved
// floating offers the same menu.  The menus of the floating toolbar's
// buttons (a submenu among them) and its colour palette follow the frame's
// handlers and run its commands once; a menu torn off the floating toolbar
// becomes a bar whose buttons and submenu do the same.  A right click on
// the floating caption of the toolbar, of a docking pane and of a dialog
// bar asks the program's frame for the bars menu, whose "Customize..." runs
// once; the floating dialog bar's button runs its command once.
#include "framework/Seam.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/docking.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/SystemMouseWin.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/common/ui/WorkspaceApp.h"
#include "tests/ui/docking/RestartProgramWin.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/commandbars/ZUDPCustomizeButton.h"
#include "ui/commandbars/ZUDPCustomizeMenuButton.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolBarColorButton.h"
#include "ui/controls/ZUDPColorMenuButton.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPMessages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <type_traits>
#include <vector>

using trovtest::CScriptedApp;
using trovtest::CWorkspaceApp;
using trovtest::WindowRectOf;
using Steps = std::vector<CScriptedApp::NamedStep>;

namespace {

const UINT kToolsBarId = 0xE800 + 45;
const UINT kCustomizeCommand = 0x8E31;
// The commands of the toolbar's first two buttons (trovtest::CRestartFrameOf's
// numbering).
const UINT kZoomCommand = 0x8000 + (kToolsBarId & 0xFF) * 16;
const UINT kRefreshCommand = kZoomCommand + 1;
// The Insert button's menu: the frame's command, nobody's, and a submenu
// with another of the frame's; the colour button's command, the frame's.
const UINT kFrameCommand = 0x8E32;
const UINT kNobodysCommand = 0x8E33;
const UINT kDeepCommand = 0x8E34;
const UINT kColourCommand = 0x8E35;
// The bar the Insert menu becomes when the user tears it off.
const UINT kTornOffBarId = 0xE800 + 46;
// A docking pane and a dialog bar with a button of the frame's command.
const UINT kNotesPaneId = 0x7311;
const UINT kSettingsBarId = 0x7312;
// The places of the Insert and colour buttons on the toolbar.
const int kInsertButton = 2;
const int kColourButton = 3;

// What the program's frame did: the commands it ran, the update handler of
// "Customize..." asked, and the bars menu asked for.
struct ProgramRecord {
    std::vector<UINT> ran;
    int customizeUpdates = 0;
    int barsMenuAsks = 0;
};

// The program's frame's handlers: the toolbar's commands, "Customize..."
// with an update handler that enables it, and its answer to a bars menu
// asked for (shown).
#define PROGRAM_FRAME_HANDLERS                                                                                      \
public:                                                                                                             \
    ProgramRecord record;                                                                                           \
    std::unique_ptr<CZUDPDialogBar> settings;                                                                       \
    std::unique_ptr<CWnd> apply;                                                                                    \
                                                                                                                    \
protected:                                                                                                          \
    void OnButton() {}                                                                                              \
    void OnFrameCommand() { record.ran.push_back(kFrameCommand); }                                                  \
    void OnDeep() { record.ran.push_back(kDeepCommand); }                                                           \
    void OnColour() { record.ran.push_back(kColourCommand); }                                                       \
    void OnCustomize() { record.ran.push_back(kCustomizeCommand); }                                                 \
    void OnUpdateEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }                                                  \
    void OnUpdateCustomize(CCmdUI* pCmdUI)                                                                          \
    {                                                                                                               \
        ++record.customizeUpdates;                                                                                  \
        pCmdUI->Enable(TRUE);                                                                                       \
    }                                                                                                               \
    LRESULT OnToolbarMenu(WPARAM, LPARAM)                                                                           \
    {                                                                                                               \
        ++record.barsMenuAsks;                                                                                      \
        return TRUE;                                                                                                \
    }                                                                                                               \
    DECLARE_MESSAGE_MAP()
#define PROGRAM_FRAME_MESSAGES(Class)                                                                               \
    ON_COMMAND(kZoomCommand, &Class::OnButton)                                                                      \
    ON_COMMAND(kRefreshCommand, &Class::OnButton)                                                                   \
    ON_COMMAND(kFrameCommand, &Class::OnFrameCommand)                                                               \
    ON_COMMAND(kDeepCommand, &Class::OnDeep)                                                                        \
    ON_COMMAND(kColourCommand, &Class::OnColour)                                                                    \
    ON_COMMAND(kCustomizeCommand, &Class::OnCustomize)                                                              \
    ON_UPDATE_COMMAND_UI(kFrameCommand, &Class::OnUpdateEnabled)                                                    \
    ON_UPDATE_COMMAND_UI(kCustomizeCommand, &Class::OnUpdateCustomize)                                              \
    ON_REGISTERED_MESSAGE(ZUDTOOLBAR_POPUPMENU, &Class::OnToolbarMenu)

class COptionsFrame : public CZUDPFrameWnd {
    PROGRAM_FRAME_HANDLERS
};
BEGIN_MESSAGE_MAP(COptionsFrame, CZUDPFrameWnd)
    PROGRAM_FRAME_MESSAGES(COptionsFrame)
END_MESSAGE_MAP()

class COptionsMDIFrame : public CZUDPMDIFrameWnd {
    PROGRAM_FRAME_HANDLERS
};
BEGIN_MESSAGE_MAP(COptionsMDIFrame, CZUDPMDIFrameWnd)
    PROGRAM_FRAME_MESSAGES(COptionsMDIFrame)
END_MESSAGE_MAP()

#undef PROGRAM_FRAME_HANDLERS
#undef PROGRAM_FRAME_MESSAGES

// The program's start-up: its Tools toolbar (two buttons, Insert with its
// menu, a colour button, and an options button that offers "Add or Remove
// Buttons" and "Customize..."), docked at the top; the bars menu offers
// "Customize..." too.
template <class TFrame>
bool MakeTools(TFrame& frame)
{
    CZUDPToolBar* pTools = frame.MakeDockBars() ? frame.MakeToolBar(kToolsBarId, "Tools") : nullptr;
    if (pTools == nullptr)
        return false;
    HMENU hMore = ::CreatePopupMenu();
    ::AppendMenuA(hMore, MF_STRING, kDeepCommand, "&Deep");
    HMENU hInsert = ::CreatePopupMenu();
    ::AppendMenuA(hInsert, MF_STRING, kFrameCommand, "&Frame's");
    ::AppendMenuA(hInsert, MF_STRING, kNobodysCommand, "&Nobody's");
    ::AppendMenuA(hInsert, MF_POPUP, UINT_PTR(hMore), "&More");
    auto* pInsert = new CZUDPToolbarMenuButton(0, hInsert, -1, "Insert");
    ::DestroyMenu(hInsert);
    pInsert->SetTearOffId(kTornOffBarId);
    auto* pColour = new CZUDPColorMenuButton(kColourCommand, "Colour");
    for (CZUDPToolbarMenuButton* pButton : {pInsert, static_cast<CZUDPToolbarMenuButton*>(pColour)}) {
        pButton->showText = TRUE;
        if (pTools->InsertButton(pButton) < 0) {
            delete pButton;
            return false;
        }
    }
    pTools->SetOverflowButton(TRUE, kCustomizeCommand, "Customize...", TRUE);
    frame.DockBarAtSite(pTools, AFX_IDW_DOCKBAR_TOP, nullptr);
    CZUDPDockingControlBar* pNotes = frame.MakePane(kNotesPaneId, "Notes", CSize(180, 200));
    if (pNotes == nullptr || !pNotes->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE))
        return false;
    frame.settings = std::make_unique<CZUDPDialogBar>();
    frame.apply = std::make_unique<CWnd>();
    if (!frame.settings->CreateBar("Settings", &frame, CRect(0, 0, 180, 120), TRUE, kSettingsBarId,
                                   WS_CHILD | WS_VISIBLE | CBRS_RIGHT, 0x20, 0x0F) ||
        !frame.apply->CreateEx(0, "BUTTON", "Apply", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 40),
                               frame.settings.get(), kFrameCommand))
        return false;
    frame.settings->SetDockableSides(CBRS_ALIGN_ANY);
    if (!frame.settings->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE))
        return false;
    frame.GetDockManager()->EnableBarsMenu(TRUE, FALSE, kCustomizeCommand, "Customize...");
    return pTools->GetOverflowButton() != nullptr;
}

// An open popup menu by its window: null once the window is gone or is
// another's.
CZUDPPopupMenu* MenuOf(HWND hMenu)
{
    return ::IsWindow(hMenu) ? DYNAMIC_DOWNCAST(CZUDPPopupMenu, CWnd::FromHandlePermanent(hMenu)) : nullptr;
}

// An item of an open menu (of its own bar: a palette's cells are the
// colour bar's): -1 is the last item; FromCommand gives the index of the
// first item of a command.  Null when the menu or the item is not there.
CZUDPToolbarButton* ItemOf(HWND hMenu, int iItem)
{
    CZUDPPopupMenu* pMenu = MenuOf(hMenu);
    CZUDPPopupMenuBar* pBar = pMenu != nullptr ? pMenu->GetMenuBar() : nullptr;
    if (pBar == nullptr)
        return nullptr;
    if (iItem < 0)
        iItem = pBar->GetCount() - 1;
    return iItem >= 0 && iItem < pBar->GetCount() ? pBar->GetButtonAt(iItem) : nullptr;
}
int FromCommand(HWND hMenu, UINT nID)
{
    CZUDPPopupMenu* pMenu = MenuOf(hMenu);
    const int i = pMenu != nullptr ? pMenu->GetMenuBar()->FindCommandIndex(nID) : -1;
    return i >= 0 ? i : 1000;   // past the items: none
}

// The open submenu of an item of a menu.
HWND SubmenuOf(HWND hMenu, int iItem)
{
    auto* pItem = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, ItemOf(hMenu, iItem));
    return pItem != nullptr && IsLiveWindow(pItem->openPopup) ? pItem->openPopup->GetSafeHwnd() : nullptr;
}

// The middle of an item of an open menu on the screen; (-1, -1) when the
// menu or the item is not there.
CPoint ItemPoint(HWND hMenu, int iItem)
{
    CZUDPToolbarButton* pItem = ItemOf(hMenu, iItem);
    if (pItem == nullptr)
        return CPoint(-1, -1);
    CRect rect = pItem->rect;
    MenuOf(hMenu)->GetMenuBar()->ClientToScreen(&rect);
    return rect.CenterPoint();
}

// Whether an item of an open menu reads greyed (true when it is not there).
bool Greyed(HWND hMenu, int iItem)
{
    CZUDPToolbarButton* pItem = ItemOf(hMenu, iItem);
    return pItem == nullptr || (pItem->style & TBBS_DISABLED) != 0;
}

// A row of the toolbar's "Add or Remove Buttons" list: its command (0 for
// a separator), whether it is checked and whether it takes a click.
struct ListRow {
    UINT command = 0;
    bool checked = false;
    bool enabled = false;
    bool operator==(const ListRow& o) const
    {
        return command == o.command && checked == o.checked && enabled == o.enabled;
    }
};
std::string RowsText(const std::vector<ListRow>& rows)
{
    std::string text;
    for (const ListRow& row : rows) {
        char line[64];
        std::snprintf(line, sizeof line, " [%#x%s%s]", row.command, row.checked ? " checked" : "",
                      row.enabled ? "" : " greyed");
        text += line;
    }
    return text.empty() ? " none" : text;
}
std::vector<ListRow> ListedRows(HWND hList)
{
    std::vector<ListRow> rows;
    for (int i = 0; ItemOf(hList, i) != nullptr; ++i) {
        CZUDPToolbarButton* pItem = ItemOf(hList, i);
        auto* pRow = DYNAMIC_DOWNCAST(CZUDPCustomizeMenuButton, pItem);
        ListRow row;
        row.command = pItem->IsSeparator() ? 0 : pItem->commandId;
        row.checked = pRow != nullptr && pRow->checked;
        row.enabled = pItem->IsSeparator() || (pRow != nullptr ? pRow->enabled != FALSE
                                                                : (pItem->style & TBBS_DISABLED) == 0);
        rows.push_back(row);
    }
    return rows;
}
// The rows the list shows for the toolbar as it is: a row for each button
// (a button without a command of its own, the Insert menu, stands as
// -20), a separator and the reset row.
std::vector<ListRow> RowsOfTheToolbar(CZUDPToolBar& bar)
{
    std::vector<ListRow> rows;
    for (int i = 0; i < bar.GetCount(); ++i) {
        CZUDPToolbarButton* pButton = bar.GetButtonAt(i);
        if (pButton->IsSeparator() || pButton->IsKindOf(RUNTIME_CLASS(CCustomizeButton)))
            continue;
        const UINT nID = pButton->commandId == 0 || pButton->commandId == UINT(-1) ? UINT(-20) : pButton->commandId;
        rows.push_back({nID, pButton->visible != FALSE, true});
    }
    rows.push_back({0, false, true});
    rows.push_back({UINT(-20), false, true});
    return rows;
}

// The user's hand on the system's mouse, in the program's loop: each
// step's input is taken in by the program before the next step comes.
class CUser {
public:
    CUser(CScriptedApp& app, CWnd& frame, ProgramRecord& record, CZUDPToolBar& tools)
        : m_app(app), m_frame(frame), m_record(record), m_hTools(tools.GetSafeHwnd())
    {
    }

    // The toolbar dragged off the top by its gripper into the middle of
    // the frame, where it floats.
    void DragOff(Steps& steps)
    {
        Onto(steps, "the toolbar's gripper", [this] { return trovtest::GripperPoint(Tools()); });
        steps.push_back({"the gripper pressed", [=] { Press(); }});
        for (int i = 1; i <= 8; ++i) {
            steps.push_back({"the toolbar dragged into the middle of the frame", [=] {
                                 const CPoint ptFrom = m_ptTarget;
                                 const CPoint ptTo = WindowRectOf(m_frame).CenterPoint();
                                 MoveTo(CPoint(ptFrom.x + (ptTo.x - ptFrom.x) * i / 8,
                                               ptFrom.y + (ptTo.y - ptFrom.y) * i / 8));
                             }});
        }
        steps.push_back({"the gripper let go", [=] { Release([this] { return Floats(); }, "the toolbar floating"); }});
    }

    void CheckFloating(Steps& steps)
    {
        steps.push_back({"the toolbar floats", [=] { m_app.Check(Floats(), "the toolbar does not float"); }});
    }

    // A double click on the floating frame's caption, which docks the
    // toolbar again.
    void DockByDoubleClick(Steps& steps)
    {
        Onto(steps, "the floating caption", [this] { return trovtest::FloatingCaptionPoint(Tools()); });
        steps.push_back({"a double click on the caption", [=] {
                             m_mouse.Press(m_nButton);
                             m_mouse.Release(m_nButton);
                             m_mouse.Press(m_nButton);
                             m_mouse.Release(m_nButton);
                             m_app.NextWhen("the toolbar docked", [this] { return !Floats(); });
                         }});
    }

    // The options menu opened from the floating caption's button (or the
    // docked toolbar's chevron): "Add or Remove Buttons", the toolbar's
    // entry, the list checked against the toolbar's buttons, the second
    // button hidden and shown again from it, and "Customize...", which runs
    // the frame's handler once and closes the menu.
    void UseOptionsMenu(Steps& steps, bool bFloating)
    {
        Click(steps, bFloating ? "the floating caption's options button" : "the docked toolbar's chevron",
              [=] { return bFloating ? OptionsButtonPoint() : ChevronPoint(); },
              [this] { return FindOptionsMenu() != nullptr; }, "the options menu");
        OpenSubmenu(steps, "Add or Remove Buttons", [this] {
            m_hMenu = FindOptionsMenu();
            return std::make_pair(m_hMenu, -1);
        });
        OpenSubmenu(steps, "the toolbar's entry", [this] {
            m_hSubmenu = SubmenuOf(m_hMenu, -1);
            m_app.Check(ItemOf(m_hSubmenu, 1) != nullptr && ItemOf(m_hSubmenu, 2) == nullptr,
                        "Add or Remove Buttons does not hold the toolbar's entry and Customize...");
            return std::make_pair(m_hSubmenu, 0);
        });
        steps.push_back({"an idle pass with the list open", [] {}});
        steps.push_back({"the list shows the toolbar's buttons as they show", [=] {
                             m_hList = SubmenuOf(m_hSubmenu, 0);
                             const std::vector<ListRow> rows = ListedRows(m_hList);
                             const std::vector<ListRow> expected = RowsOfTheToolbar(Tools());
                             m_app.Check(rows == expected, "the toolbar's list shows" + RowsText(rows) + ", not" +
                                                               RowsText(expected));
                             CZUDPToolbarButton* pCustomize = ItemOf(m_hSubmenu, 1);
                             m_app.Check(pCustomize != nullptr && pCustomize->commandId == kCustomizeCommand &&
                                             !Greyed(m_hSubmenu, 1),
                                         "Customize... is not offered enabled");
                             m_app.Check(m_record.customizeUpdates > 0, "the frame's update handler was never asked");
                             m_nWidthShown = WindowRectOf(*Outer()).Width();
                         }});
        // The second button's row: a click hides the button, a second
        // shows it again; the list stays open.
        for (const bool bHide : {true, false}) {
            Click(steps, bHide ? "the second button's row" : "the row again", [this] { return ItemPoint(m_hList, 1); },
                  [this, bHide] { return (Tools().GetButtonAt(1)->visible == FALSE) == bHide; },
                  bHide ? "the button hidden" : "the button shown");
            steps.push_back({bHide ? "the bar lost the button, the list is open with the row unchecked"
                                   : "the bar shows the button again, the row checked",
                             [=] {
                                 const std::vector<ListRow> rows = ListedRows(m_hList);
                                 const std::vector<ListRow> expected = RowsOfTheToolbar(Tools());
                                 m_app.Check(MenuOf(m_hList) != nullptr, "the list closed");
                                 m_app.Check(rows == expected, "the list shows" + RowsText(rows) + ", not" +
                                                                   RowsText(expected));
                                 const int nWidth = WindowRectOf(*Outer()).Width();
                                 m_app.Check(bHide ? nWidth < m_nWidthShown : nWidth == m_nWidthShown,
                                             "the bar is " + std::to_string(nWidth) + " wide, with the button " +
                                                 std::to_string(m_nWidthShown));
                             }});
        }
        Choose(steps, "Customize...", [this] { return std::make_pair(m_hSubmenu, 1); }, kCustomizeCommand);
    }

    // The floating toolbar's Insert menu: after idle passes the frame's
    // command reads enabled and nobody's greyed; the frame's command
    // clicked runs once; the submenu's command clicked runs once; a colour
    // of the colour button's palette clicked runs its command once.  A
    // right click on the floating caption asks the frame for the bars menu,
    // whose "Customize..." runs once.
    void UseTheBarsPopups(Steps& steps)
    {
        Click(steps, "Insert", [this] { return ButtonPoint(kInsertButton, false); },
              [this] { return OpenMenuOfButton(kInsertButton) != nullptr; }, "the Insert menu");
        steps.push_back({"an idle pass with the menu open", [] {}});
        steps.push_back({"the menu follows the frame's handlers", [=] {
                             m_hMenu = OpenMenuOfButton(kInsertButton);
                             m_app.Check(!Greyed(m_hMenu, FromCommand(m_hMenu, kFrameCommand)),
                                         "the frame's command reads greyed");
                             m_app.Check(Greyed(m_hMenu, FromCommand(m_hMenu, kNobodysCommand)),
                                         "nobody's command reads enabled");
                         }});
        Choose(steps, "the frame's command",
               [this] { return std::make_pair(m_hMenu, FromCommand(m_hMenu, kFrameCommand)); }, kFrameCommand);
        Click(steps, "Insert again", [this] { return ButtonPoint(kInsertButton, false); },
              [this] { return OpenMenuOfButton(kInsertButton) != nullptr; }, "the Insert menu");
        OpenSubmenu(steps, "More", [this] {
            m_hMenu = OpenMenuOfButton(kInsertButton);
            return std::make_pair(m_hMenu, FromCommand(m_hMenu, UINT(-1)));
        });
        steps.push_back({"an idle pass with the submenu open", [] {}});
        steps.push_back({"the submenu follows the frame's handlers", [=] {
                             m_hSubmenu = SubmenuOf(m_hMenu, FromCommand(m_hMenu, UINT(-1)));
                             m_app.Check(!Greyed(m_hSubmenu, 0), "the submenu's command reads greyed");
                         }});
        Choose(steps, "the submenu's command", [this] { return std::make_pair(m_hSubmenu, 0); }, kDeepCommand);
        Click(steps, "the colour button's arrow", [this] { return ButtonPoint(kColourButton, true); },
              [this] { return OpenMenuOfButton(kColourButton) != nullptr; }, "the palette");
        steps.push_back({"an idle pass with the palette open", [] {}});
        Choose(steps, "a colour", [this] {
            m_hMenu = OpenMenuOfButton(kColourButton);
            return std::make_pair(m_hMenu, FirstColourCell(m_hMenu));
        }, kColourCommand);
        UseAFloatingCaption(steps, "the toolbar's floating caption",
                            [this] { return trovtest::FloatingCaptionPoint(Tools()); });
    }

    // The Insert menu torn off by its caption into a bar of its own, which
    // floats; the bar's buttons follow the frame's handlers after idle
    // passes, a click on the frame's command runs it once, and its submenu
    // button's menu runs the submenu's command once.
    void TearOffInsert(Steps& steps)
    {
        Click(steps, "Insert", [this] { return ButtonPoint(kInsertButton, false); },
              [this] { return OpenMenuOfButton(kInsertButton) != nullptr; }, "the Insert menu");
        Onto(steps, "the menu's tear-off caption", [this] {
            m_hMenu = OpenMenuOfButton(kInsertButton);
            CZUDPPopupMenu* pMenu = MenuOf(m_hMenu);
            if (pMenu == nullptr || pMenu->m_rectTearOffCaption.IsRectEmpty())
                return CPoint(-1, -1);
            CPoint pt = pMenu->m_rectTearOffCaption.CenterPoint();
            pMenu->ClientToScreen(&pt);
            return pt;
        });
        steps.push_back({"the caption pressed", [=] { Press(); }});
        for (int i = 1; i <= 6; ++i) {
            steps.push_back({"the menu dragged off", [=] { MoveTo(m_ptTarget + CSize(30 * i, 40 * i)); }});
        }
        steps.push_back({"let go", [=] {
                             Release([this] { return TornOff() != nullptr && ::GetCapture() == nullptr; },
                                     "the torn-off bar placed");
                         }});
        steps.push_back({"an idle pass with the torn-off bar", [] {}});
        steps.push_back({"the torn-off bar floats and follows the frame's handlers", [=] {
                             m_record.ran.clear();
                             CZUDPToolBar* pBar = TornOff();
                             m_app.Check(pBar != nullptr && pBar->GetParentMiniFrame(TRUE) != nullptr,
                                         "the torn-off bar does not float");
                             CZUDPToolbarButton* pFrames = pBar != nullptr ? pBar->GetButtonAt(0) : nullptr;
                             CZUDPToolbarButton* pNobodys = pBar != nullptr ? pBar->GetButtonAt(1) : nullptr;
                             m_app.Check(pFrames != nullptr && pFrames->commandId == kFrameCommand &&
                                             (pFrames->style & TBBS_DISABLED) == 0,
                                         "the frame's command is not offered enabled");
                             m_app.Check(pNobodys != nullptr && pNobodys->commandId == kNobodysCommand &&
                                             (pNobodys->style & TBBS_DISABLED) != 0,
                                         "nobody's command is offered enabled");
                         }});
        Click(steps, "the torn-off bar's command", [this] { return TornOffButtonPoint(0); },
              [this] { return !m_record.ran.empty(); }, "the command");
        steps.push_back({"the frame's command ran once", [=] {
                             m_app.Check(m_record.ran == std::vector<UINT>{kFrameCommand},
                                         "the frame ran " + std::to_string(m_record.ran.size()) + " commands");
                         }});
        Click(steps, "the torn-off bar's More", [this] { return TornOffButtonPoint(2); },
              [this] { return TornOffMenu() != nullptr; }, "the More menu");
        steps.push_back({"an idle pass with the More menu open", [] {}});
        Choose(steps, "More's command", [this] { return std::make_pair(TornOffMenu(), 0); }, kDeepCommand);
    }

    // A docking pane floated by a double click on its caption; a right
    // click on its floating caption asks the frame for the bars menu, whose
    // "Customize..." runs once.  For the dialog bar, a click on its button
    // of the frame's command runs it once.
    void FloatPane(Steps& steps, UINT nID)
    {
        Onto(steps, "the pane's caption", [=] { return trovtest::CaptionPoint(*Pane(nID)); });
        steps.push_back({"a double click on the pane's caption", [=] {
                             m_mouse.Press(m_nButton);
                             m_mouse.Release(m_nButton);
                             m_mouse.Press(m_nButton);
                             m_mouse.Release(m_nButton);
                             m_app.NextWhen("the pane floating",
                                            [=] { return Pane(nID)->GetParentMiniFrame(TRUE) != nullptr; });
                         }});
    }
    void UseAFloatingPanesCaption(Steps& steps, UINT nID)
    {
        UseAFloatingCaption(steps, "the pane's floating caption",
                            [=] { return trovtest::FloatingCaptionPoint(*Pane(nID)); });
    }
    // A right click on a floating caption asks the frame for the bars
    // menu, whose "Customize..." runs once.
    void UseAFloatingCaption(Steps& steps, const std::string& what, std::function<CPoint()> where)
    {
        Onto(steps, what, std::move(where));
        steps.push_back({Named(what + " right-clicked"), [=] {
                             m_nAsksBefore = m_record.barsMenuAsks;
                             m_mouse.Press(VK_RBUTTON);
                             m_mouse.Release(VK_RBUTTON);
                             m_app.NextWhen("the bars menu", [this] { return IsLiveWindow(g_activePopupMenu); });
                         }});
        steps.push_back({"the frame was asked for the bars menu", [=] {
                             const int nAsks = m_record.barsMenuAsks - m_nAsksBefore;
                             m_app.Check(nAsks == 1, "the frame was asked " + std::to_string(nAsks) + " times");
                             m_hMenu = IsLiveWindow(g_activePopupMenu) ? g_activePopupMenu->GetSafeHwnd() : nullptr;
                         }});
        Choose(steps, "the bars menu's Customize...",
               [this] { return std::make_pair(m_hMenu, FromCommand(m_hMenu, kCustomizeCommand)); }, kCustomizeCommand);
    }
    void ClickApply(Steps& steps)
    {
        Click(steps, "the dialog bar's button", [=] {
            m_record.ran.clear();
            CWnd* pApply = Pane(kSettingsBarId)->GetDlgItem(kFrameCommand);
            return pApply != nullptr ? WindowRectOf(*pApply).CenterPoint() : CPoint(-1, -1);
        }, [this] { return !m_record.ran.empty(); }, "the command");
        steps.push_back({"the dialog bar's command ran once", [=] {
                             m_app.Check(m_record.ran == std::vector<UINT>{kFrameCommand},
                                         "the frame ran " + std::to_string(m_record.ran.size()) + " commands");
                         }});
    }

    void LetGo() { m_mouse.ReleaseHeld(); }

private:
    using MenuItem = std::pair<HWND, int>;

    CZUDPToolBar& Tools() { return *static_cast<CZUDPToolBar*>(CWnd::FromHandlePermanent(m_hTools)); }
    bool Floats() { return Tools().GetParentMiniFrame(TRUE) != nullptr; }
    // The window the bar's width is seen by: its floating frame, else the bar.
    CWnd* Outer()
    {
        CZUDPMiniFrameWnd* pFrame = Tools().GetParentMiniFrame(TRUE);
        return pFrame != nullptr ? static_cast<CWnd*>(pFrame) : &Tools();
    }
    CPoint OptionsButtonPoint()
    {
        CZUDPMiniFrameWnd* pFrame = Tools().GetParentMiniFrame(TRUE);
        CZUDPCaptionButton* pButton = pFrame != nullptr ? pFrame->FindCaptionButton(ZUDP_HIT_OPTIONS) : nullptr;
        if (pButton == nullptr)
            return CPoint(-1, -1);
        return WindowRectOf(*pFrame).TopLeft() + pButton->GetRect().CenterPoint();
    }
    CPoint ChevronPoint()
    {
        CCustomizeButton* pChevron = Tools().GetOverflowButton();
        if (pChevron == nullptr || pChevron->rect.IsRectEmpty())
            return CPoint(-1, -1);
        CPoint pt = pChevron->rect.CenterPoint();
        Tools().ClientToScreen(&pt);
        return pt;
    }
    // A button of the toolbar (or its drop-down arrow) on the screen.
    CPoint ButtonPoint(int iButton, bool bArrow)
    {
        CZUDPToolbarButton* pButton = Tools().GetButtonAt(iButton);
        if (pButton == nullptr)
            return CPoint(-1, -1);
        auto* pMenuButton = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, pButton);
        CPoint pt = bArrow && pMenuButton != nullptr && !pMenuButton->arrowRect.IsRectEmpty()
                        ? pMenuButton->arrowRect.CenterPoint()
                        : pButton->Rect().CenterPoint();
        Tools().ClientToScreen(&pt);
        return pt;
    }
    HWND OpenMenuOfButton(int iButton)
    {
        auto* pButton = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, Tools().GetButtonAt(iButton));
        return pButton != nullptr && IsLiveWindow(pButton->openPopup) ? pButton->openPopup->GetSafeHwnd() : nullptr;
    }
    static int FirstColourCell(HWND hPalette)
    {
        CZUDPPopupMenu* pMenu = MenuOf(hPalette);
        CZUDPToolBar* pBar = pMenu != nullptr ? pMenu->GetMenuBar() : nullptr;
        for (int i = 0; pBar != nullptr && i < pBar->GetCount(); ++i) {
            auto* pCell = DYNAMIC_DOWNCAST(CZUDPToolBarColorButton, pBar->GetButtonAt(i));
            if (pCell != nullptr && pCell->IsColorCell() && !pCell->isPreview && !pCell->Rect().IsRectEmpty())
                return i;
        }
        return 1000;
    }
    CZUDPDockingControlBar* Pane(UINT nID)
    {
        // A floating pane's window is no descendant of the frame's.
        CWnd* pWnd = CZUDPMiniFrameWnd::FindFloatingBar(nID);
        if (pWnd == nullptr)
            pWnd = m_frame.GetDescendantWindow(int(nID));
        return DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pWnd);
    }
    static CZUDPToolBar* TornOff()
    {
        auto* pBar = DYNAMIC_DOWNCAST(CZUDPToolBar, CZUDPMiniFrameWnd::FindFloatingBar(kTornOffBarId));
        return IsLiveWindow(pBar) ? pBar : nullptr;
    }
    static CPoint TornOffButtonPoint(int iButton)
    {
        CZUDPToolBar* pBar = TornOff();
        CZUDPToolbarButton* pButton = pBar != nullptr ? pBar->GetButtonAt(iButton) : nullptr;
        if (pButton == nullptr)
            return CPoint(-1, -1);
        CPoint pt = pButton->Rect().CenterPoint();
        pBar->ClientToScreen(&pt);
        return pt;
    }
    static HWND TornOffMenu()
    {
        CZUDPToolBar* pBar = TornOff();
        auto* pButton = pBar != nullptr ? DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, pBar->GetButtonAt(2)) : nullptr;
        return pButton != nullptr && IsLiveWindow(pButton->openPopup) ? pButton->openPopup->GetSafeHwnd() : nullptr;
    }
    // The open toolbar-options menu (the outermost of the open chain).
    static HWND FindOptionsMenu()
    {
        if (!IsLiveWindow(g_activePopupMenu))
            return nullptr;
        CZUDPPopupMenu* pOptions = g_activePopupMenu->FindOutermostMenu();
        return pOptions != nullptr && pOptions->m_iCustomizeMenuKind == 1 ? pOptions->GetSafeHwnd() : nullptr;
    }

    // The cursor comes beside a place (a menu takes no notice of the
    // first move it sees), then onto it, each move in a step of its own:
    // moves sent together come as one.  `where` finds the place as the
    // first step runs; (-1, -1) when it is not there.
    void Onto(Steps& steps, const std::string& what, std::function<CPoint()> where)
    {
        steps.push_back({Named("the cursor beside " + what), [=] {
                             m_ptTarget = where();
                             m_app.Check(m_ptTarget.x >= 0, what + " is not there");
                             MoveTo(CPoint(m_ptTarget.x - 2, m_ptTarget.y));
                         }});
        steps.push_back({Named("the cursor onto " + what), [=] { MoveTo(m_ptTarget); }});
    }
    // A click at a place: onto it, pressed, let go; the next step once
    // `done` holds.
    void Click(Steps& steps, const std::string& what, std::function<CPoint()> where, std::function<bool()> done,
               const char* doneWhat)
    {
        Onto(steps, what, std::move(where));
        steps.push_back({Named(what + " pressed"), [=] { Press(); }});
        steps.push_back({Named(what + " let go"), [=] { Release(done, doneWhat); }});
    }
    // An item with a submenu pressed (its submenu opens) and let go.
    void OpenSubmenu(Steps& steps, const std::string& what, std::function<MenuItem()> which)
    {
        auto item = std::make_shared<MenuItem>();
        Onto(steps, what, [=] {
            *item = which();
            return ItemPoint(item->first, item->second);
        });
        steps.push_back({Named(what + " pressed"), [=] {
                             Press([=] { return SubmenuOf(item->first, item->second) != nullptr; }, "the submenu");
                         }});
        steps.push_back({Named(what + " let go"), [=] { Release(); }});
    }
    // An item clicked: the frame ran its command once, and every menu
    // closed.
    void Choose(Steps& steps, const std::string& what, std::function<MenuItem()> which, UINT nID)
    {
        auto item = std::make_shared<MenuItem>();
        Click(steps, what, [=] {
            *item = which();
            m_record.ran.clear();
            return ItemPoint(item->first, item->second);
        }, [=] { return MenuOf(item->first) == nullptr; }, "the menu closing");
        steps.push_back({Named(what + ": the frame's command ran once, the menus closed"), [=] {
                             m_app.Check(m_record.ran == std::vector<UINT>{nID},
                                         "the frame ran " + std::to_string(m_record.ran.size()) +
                                             " commands, not its command once");
                             m_app.Check(g_activePopupMenu == nullptr, "a menu stays open");
                         }});
    }
    // A step's name lives as long as the user.
    const char* Named(std::string name)
    {
        m_names.push_back(std::move(name));
        return m_names.back().c_str();
    }
    void MoveTo(CPoint pt)
    {
        if (pt.x < 0)
            return;
        m_app.Check(m_mouse.MoveTo(pt) != FALSE, "the cursor did not come to the point");
        m_app.NextWhen("the move taken in", [] { return HIWORD(::GetQueueStatus(QS_MOUSE)) == 0; });
    }
    void Press(std::function<bool()> done = nullptr, const char* what = "the press taken in")
    {
        m_app.Check(m_mouse.Press(m_nButton) != FALSE, "the press was not sent");
        Wait(std::move(done), what);
    }
    void Release(std::function<bool()> done = nullptr, const char* what = "the release taken in")
    {
        m_app.Check(m_mouse.Release(m_nButton) != FALSE, "the release was not sent");
        Wait(std::move(done), what);
    }
    void Wait(std::function<bool()> done, const char* what)
    {
        m_app.NextWhen(what, [done] { return HIWORD(::GetQueueStatus(QS_MOUSEBUTTON)) == 0 && (!done || done()); });
    }

    CScriptedApp& m_app;
    CWnd& m_frame;
    ProgramRecord& m_record;
    HWND m_hTools;
    trovtest::CSystemMouse m_mouse;
    const int m_nButton = PrimaryMouseButton();
    CPoint m_ptTarget;
    std::deque<std::string> m_names;
    HWND m_hMenu = nullptr;
    HWND m_hSubmenu = nullptr;
    HWND m_hList = nullptr;
    int m_nWidthShown = 0;
    int m_nAsksBefore = 0;
};

using CSingleDocumentProgram = trovtest::CRestartFrameOf<COptionsFrame>;
using CMDIProgram = trovtest::CRestartFrameOf<COptionsMDIFrame>;

class FloatingToolbarOptionsMouseTest : public trovtest::RegistryTestKey {
protected:
    using UserSteps = std::function<void(CUser&, Steps&)>;

    // One start of the program: its frame made from its resources, the
    // user's steps in its loop, and the user closes it.
    template <class TFrame>
    void RunProgram(CWorkspaceApp& app, const UserSteps& user)
    {
        auto* pFrame = new TFrame(&MakeTools<TFrame>);  // deletes itself with its window
        ASSERT_TRUE(pFrame->LoadFrame(IDS_ZUDP_FULL_SCREEN)) << "the program's main frame was not made";
        if constexpr (std::is_base_of_v<CZUDPMDIFrameWnd, TFrame>)
            pFrame->LoadMDIState(nullptr);
        pFrame->ShowWindow(SW_SHOWNORMAL);
        const HWND hFrame = pFrame->GetSafeHwnd();
        CZUDPToolBar* pTools = pFrame->ToolBar(kToolsBarId);
        ASSERT_NE(nullptr, pTools);
        CUser hand(app, *pFrame, pFrame->record, *pTools);
        Steps steps;
        user(hand, steps);
        steps.push_back(
            {"the user closes the program", [hFrame] { ::PostMessageA(hFrame, WM_SYSCOMMAND, SC_CLOSE, 0); }});
        const std::vector<std::string> failures = app.RunTable(pFrame, steps);
        EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
        hand.LetGo();
        trovtest::PumpPending();
        if (::IsWindow(hFrame))
            ::DestroyWindow(hFrame);
    }

    // The same user in the single-document program and in the MDI one,
    // each with a state of its own: one step list for each start.
    void RunInEachProgram(const std::vector<UserSteps>& starts)
    {
        trovtest::InitFrameworkForTests();
        {
            SCOPED_TRACE("the single-document program");
            CWorkspaceApp app(CompanyKey() + "\\single");
            for (const UserSteps& user : starts)
                RunProgram<CSingleDocumentProgram>(app, user);
        }
        {
            SCOPED_TRACE("the MDI program");
            CWorkspaceApp app(CompanyKey() + "\\MDI");
            for (const UserSteps& user : starts)
                RunProgram<CMDIProgram>(app, user);
        }
    }

    trovtest::MenuGlobalsScope m_menuGlobals;
    ScopedSeam<BOOL(HWND)> m_lockSeam{g_dockingSeams.lockWindowUpdate, [](HWND) { return TRUE; }};
    ScopedSeam<void(const RECT*, SIZE, const RECT*, SIZE)> m_dragSeam{g_dockingSeams.drawDragRect,
                                                                      [](const RECT*, SIZE, const RECT*, SIZE) {}};
};

} // namespace

// The toolbar floated by the user's drag; its options menu used twice from
// the floating caption; then docked again by a double click, its chevron's
// menu used the same way.
TEST_F(FloatingToolbarOptionsMouseTest, TheOptionsMenuOfAFloatedToolbarListsItsButtonsAndRunsCustomizeOnce)
{
    RunInEachProgram({[](CUser& user, Steps& steps) {
        user.DragOff(steps);
        user.UseOptionsMenu(steps, true);
        user.UseOptionsMenu(steps, true);
        user.DockByDoubleClick(steps);
        user.UseOptionsMenu(steps, false);
    }});
}

// The toolbar floated and the program closed: at the next start the
// toolbar floats in the frame the start made, whose options menu does the
// same, twice.
TEST_F(FloatingToolbarOptionsMouseTest, AfterARestartTheSavedFloatingToolbarsOptionsMenuWorksTheSame)
{
    RunInEachProgram({[](CUser& user, Steps& steps) { user.DragOff(steps); },
                      [](CUser& user, Steps& steps) {
                          user.CheckFloating(steps);
                          user.UseOptionsMenu(steps, true);
                          user.UseOptionsMenu(steps, true);
                      }});
}

// The floated toolbar's menus, submenu and palette, and the bars menu of
// its floating caption, each used twice.
TEST_F(FloatingToolbarOptionsMouseTest, ThePopupsOfAFloatedToolbarAndItsCaptionRunTheFramesCommandsOnce)
{
    RunInEachProgram({[](CUser& user, Steps& steps) {
        user.DragOff(steps);
        user.UseTheBarsPopups(steps);
        user.UseTheBarsPopups(steps);
    }});
}

// The floated toolbar's Insert menu torn off into a bar of its own (and
// torn off again, which brings the same bar): the bar's buttons and its
// submenu button's menu run the frame's commands.
TEST_F(FloatingToolbarOptionsMouseTest, ATornOffMenusBarRunsTheFramesCommands)
{
    RunInEachProgram({[](CUser& user, Steps& steps) {
        user.DragOff(steps);
        user.TearOffInsert(steps);
        user.TearOffInsert(steps);
    }});
}

// A docking pane and a dialog bar floated by double clicks on their
// captions: a right click on each floating caption asks the program's frame
// for the bars menu, whose "Customize..." runs once; the dialog bar's
// button runs its command once, floating as docked.
TEST_F(FloatingToolbarOptionsMouseTest, TheFloatingCaptionsOfAPaneAndADialogBarAskTheFrameForTheBarsMenu)
{
    RunInEachProgram({[](CUser& user, Steps& steps) {
        user.ClickApply(steps);
        user.FloatPane(steps, kNotesPaneId);
        user.UseAFloatingPanesCaption(steps, kNotesPaneId);
        user.UseAFloatingPanesCaption(steps, kNotesPaneId);
        user.FloatPane(steps, kSettingsBarId);
        user.ClickApply(steps);
        user.ClickApply(steps);
        user.UseAFloatingPanesCaption(steps, kSettingsBarId);
    }});
}
