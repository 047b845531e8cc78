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
#include "framework/ScopedValue.h"
#include "framework/Seam.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/docking.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/RegistryValuesWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/SystemKeyboardWin.h"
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
#include "ui/docking/ZUDPBaseTabWnd.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPMessages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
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
// Two more buttons of the toolbar: one of a command no handler takes, and
// one whose update handler disables it; both read greyed on the bar.
const UINT kUnhandledCommand = 0x8E36;
const UINT kDisabledCommand = 0x8E37;
// The bar the Insert menu becomes when the user tears it off.
const UINT kTornOffBarId = 0xE800 + 46;
// A docking pane and a dialog bar with a button of the frame's command.
const UINT kNotesPaneId = 0x7311;
const UINT kSettingsBarId = 0x7312;
// Three panes that float together (hidden until a test shows them):
// Output and Calls become the tabs of one tabbed pane, Watch lies beside.
const UINT kOutputPaneId = 0x7313;
const UINT kWatchPaneId = 0x7314;
const UINT kCallsPaneId = 0x7315;
// What the program's frame names as the first button's tooltip.
const char* const kProgramsTip = "Told by the program";
// The places of the Insert and colour buttons on the toolbar.
const int kInsertButton = 2;
const int kColourButton = 3;
const int kUnhandledButton = 4;
const int kDisabledButton = 5;

// What the program's frame did: the commands it ran, the update handler of
// "Customize..." asked, the bars menu asked for, the toolbar buttons'
// tooltips asked for, and the panes whose close buttons it was asked
// about (through its close message, and as the frame a floating frame
// floats for); and whether it refuses those closes.
struct ProgramRecord {
    std::vector<UINT> ran;
    int customizeUpdates = 0;
    int barsMenuAsks = 0;
    int tooltipAsks = 0;
    std::vector<UINT> closeAsks;
    int floatingFrameCloseAsks = 0;
    bool refuseCloses = false;
    std::vector<std::pair<WPARAM, LPARAM>> tabMoves;
};

// The control id of the window a close message names (the pane, or the
// window of a tabbed pane's active tab, by its object).
inline UINT IdOfWindow(LPARAM lParam)
{
    const CWnd* pWnd = reinterpret_cast<const CWnd*>(lParam);
    return pWnd != nullptr && ::IsWindow(pWnd->GetSafeHwnd()) ? UINT(::GetDlgCtrlID(pWnd->GetSafeHwnd())) : 0;
}

// The program's frame's handlers: the toolbar's commands, "Customize..."
// with an update handler that enables it, its answer to a bars menu asked
// for (shown), its answers to a pane's close button, and what it hears of
// a tab moved.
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
    void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }                                                \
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
    LRESULT OnMoveTab(WPARAM wFrom, LPARAM lTo)                                                                     \
    {                                                                                                               \
        record.tabMoves.emplace_back(wFrom, lTo);                                                                   \
        return 0;                                                                                                   \
    }                                                                                                               \
    LRESULT OnPressCloseButton(WPARAM, LPARAM lParam)                                                               \
    {                                                                                                               \
        record.closeAsks.push_back(IdOfWindow(lParam));                                                             \
        return record.refuseCloses ? 1 : 0;                                                                         \
    }                                                                                                               \
                                                                                                                    \
public:                                                                                                             \
    BOOL NameTheTip(CZUDPToolbarButton* pButton, CString& strText)                                                  \
    {                                                                                                               \
        ++record.tooltipAsks;                                                                                       \
        if (pButton == nullptr || pButton->commandId != kZoomCommand)                                               \
            return FALSE;                                                                                           \
        strText = kProgramsTip;                                                                                     \
        return TRUE;                                                                                                \
    }                                                                                                               \
    BOOL AnswerFloatingFrameClose()                                                                                 \
    {                                                                                                               \
        ++record.floatingFrameCloseAsks;                                                                            \
        return !record.refuseCloses;                                                                                \
    }                                                                                                               \
                                                                                                                    \
protected:                                                                                                          \
    DECLARE_MESSAGE_MAP()
#define PROGRAM_FRAME_MESSAGES(Class)                                                                               \
    ON_COMMAND(kZoomCommand, &Class::OnButton)                                                                      \
    ON_COMMAND(kRefreshCommand, &Class::OnButton)                                                                   \
    ON_COMMAND(kFrameCommand, &Class::OnFrameCommand)                                                               \
    ON_COMMAND(kDeepCommand, &Class::OnDeep)                                                                        \
    ON_COMMAND(kColourCommand, &Class::OnColour)                                                                    \
    ON_COMMAND(kCustomizeCommand, &Class::OnCustomize)                                                              \
    ON_COMMAND(kDisabledCommand, &Class::OnButton)                                                                  \
    ON_UPDATE_COMMAND_UI(kDisabledCommand, &Class::OnUpdateDisabled)                                                \
    ON_UPDATE_COMMAND_UI(kFrameCommand, &Class::OnUpdateEnabled)                                                    \
    ON_UPDATE_COMMAND_UI(kCustomizeCommand, &Class::OnUpdateCustomize)                                              \
    ON_REGISTERED_MESSAGE(ZUDTOOLBAR_POPUPMENU, &Class::OnToolbarMenu)                                              \
    ON_REGISTERED_MESSAGE(ZUDM_ON_PRESS_CLOSE_BUTTON, &Class::OnPressCloseButton)                                  \
    ON_REGISTERED_MESSAGE(ZUDM_ON_MOVE_TAB, &Class::OnMoveTab)

// The frames' hooks for a toolbar button's tooltip and a floating frame's
// close go by other names in the single-document and the MDI frame.
class COptionsFrame : public CZUDPFrameWnd {
public:
    BOOL GetButtonTooltipText(CZUDPToolbarButton* pButton, CString& strText) override
    {
        return NameTheTip(pButton, strText);
    }
    BOOL CanCloseMiniFrame(CZUDPMiniFrameWnd*) override { return AnswerFloatingFrameClose(); }
    PROGRAM_FRAME_HANDLERS
};
BEGIN_MESSAGE_MAP(COptionsFrame, CZUDPFrameWnd)
    PROGRAM_FRAME_MESSAGES(COptionsFrame)
END_MESSAGE_MAP()

class COptionsMDIFrame : public CZUDPMDIFrameWnd {
public:
    BOOL GetToolbarButtonToolTipText(CZUDPToolbarButton* pButton, CString& strText) override
    {
        return NameTheTip(pButton, strText);
    }
    BOOL OnCloseMiniFrame(CZUDPMiniFrameWnd*) override { return AnswerFloatingFrameClose(); }
    PROGRAM_FRAME_HANDLERS
};
BEGIN_MESSAGE_MAP(COptionsMDIFrame, CZUDPMDIFrameWnd)
    PROGRAM_FRAME_MESSAGES(COptionsMDIFrame)
END_MESSAGE_MAP()

#undef PROGRAM_FRAME_HANDLERS
#undef PROGRAM_FRAME_MESSAGES

// The program's start-up: its Tools toolbar (two buttons, Insert with its
// menu, a colour button, a button of a command no handler takes, one whose
// update handler disables it, and an options button that offers "Add or
// Remove Buttons" and "Customize..."), docked at the top; the bars menu
// offers "Customize..." too.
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
    for (const auto& [nID, caption] : {std::pair<UINT, const char*>{kUnhandledCommand, "Unhandled"},
                                       std::pair<UINT, const char*>{kDisabledCommand, "Disabled"}}) {
        auto* pButton = new CZUDPToolbarButton(nID, -1, caption, FALSE, TRUE);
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
    for (const auto& [nID, title] : {std::pair<UINT, const char*>{kOutputPaneId, "Output"},
                                     std::pair<UINT, const char*>{kWatchPaneId, "Watch"},
                                     std::pair<UINT, const char*>{kCallsPaneId, "Calls"}}) {
        CZUDPDockingControlBar* pPane = frame.MakePane(nID, title, CSize(200, 150), 0x0F, CBRS_FLOAT_MULTI);
        if (pPane == nullptr || !pPane->DockToFrameSide(CBRS_ALIGN_BOTTOM, nullptr, FALSE))
            return false;
        pPane->ShowBar(FALSE, FALSE, FALSE);
    }
    frame.GetDockManager()->EnableBarsMenu(TRUE, FALSE, kCustomizeCommand, "Customize...");
    return pTools->GetOverflowButton() != nullptr;
}

// The same program with a toolbar that, floating, wraps its buttons at the
// width the user gave it (CBRS_SIZE_DYNAMIC, as a program's toolbars are
// commonly made), where the other never wraps.
template <class TFrame>
bool MakeWrappingTools(TFrame& frame)
{
    if (!MakeTools(frame))
        return false;
    CZUDPToolBar* pTools = frame.ToolBar(kToolsBarId);
    pTools->ReplaceBarStyle(pTools->GetBarStyle() | CBRS_SIZE_DYNAMIC);
    return true;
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
        // The bar neither highlights nor clicks an item that reads greyed,
        // whatever the row itself says.
        row.enabled = pItem->IsSeparator() ||
                      ((pItem->style & TBBS_DISABLED) == 0 && (pRow == nullptr || pRow->enabled != FALSE));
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
        // The panes that float together lie docked (hidden) as the program
        // starts: their windows, found again by their handles.
        for (const UINT nID : {kOutputPaneId, kWatchPaneId, kCallsPaneId}) {
            CWnd* pPane = frame.GetDescendantWindow(int(nID));
            m_panes[nID] = pPane != nullptr ? pPane->GetSafeHwnd() : nullptr;
        }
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
        OpenTheList(steps, bFloating);
        steps.push_back({"the list's width with every button shown",
                         [=] { m_nWidthShown = WindowRectOf(*Outer()).Width(); }});
        // The second button's row: a click hides the button, a second
        // shows it again; the list stays open.
        for (const bool bHide : {true, false}) {
            ClickRow(steps, bHide ? "the second button's row" : "the row again", 1, bHide);
            steps.push_back({bHide ? "the bar is narrower without the button" : "the bar is as wide as before",
                             [=] {
                                 const int nWidth = WindowRectOf(*Outer()).Width();
                                 m_app.Check(bHide ? nWidth < m_nWidthShown : nWidth == m_nWidthShown,
                                             "the bar is " + std::to_string(nWidth) + " wide, with the button " +
                                                 std::to_string(m_nWidthShown));
                             }});
        }
        Choose(steps, "Customize...", [this] { return std::make_pair(m_hSubmenu, 1); }, kCustomizeCommand);
    }

    // What the floating bar shows, by its floating frame's size.
    void NoteFloatingSize(Steps& steps, const char* what, CSize& size)
    {
        steps.push_back({Named(std::string("the floating bar's size ") + what), [=, &size] {
                             m_app.Check(Floats(), "the toolbar does not float");
                             size = WindowRectOf(*Outer()).Size();
                         }});
    }
    void CheckFloatingSize(Steps& steps, const std::string& what, const CSize& size)
    {
        steps.push_back({Named("the floating bar is as " + what), [=, &size] {
                             const CSize now = WindowRectOf(*Outer()).Size();
                             m_app.Check(Floats() && now == size, "the floating bar is " + SizeText(now) + ", not " +
                                                                      SizeText(size) + " as " + what);
                         }});
    }
    // The options list opened from the floating caption, the second
    // button's row clicked to show the hidden button (the bar is then as
    // wide and as high as it was with every button shown: one row) and to
    // hide it again (narrower, as high), twice; the menus closed by
    // Escape, the button left hidden.
    void ShowAndHideTheSecondButton(Steps& steps, const CSize& sizeAllShown)
    {
        OpenTheList(steps, true);
        for (int nTime = 0; nTime < 2; ++nTime) {
            for (const bool bHide : {false, true}) {
                ClickRow(steps, bHide ? "the second button's row to hide it" : "the second button's row to show it",
                         1, bHide);
                steps.push_back({bHide ? "the bar narrower without the button, as high"
                                       : "the bar as wide as with every button shown, in one row",
                                 [=, &sizeAllShown] {
                                     const CSize now = WindowRectOf(*Outer()).Size();
                                     m_app.Check(bHide ? now.cx < sizeAllShown.cx && now.cy == sizeAllShown.cy
                                                       : now == sizeAllShown,
                                                 std::string("with the button ") + (bHide ? "hidden" : "shown") +
                                                     " the floating bar is " + SizeText(now) +
                                                     ", with every button shown it was " + SizeText(sizeAllShown));
                                 }});
            }
        }
        CloseTheMenusByEscape(steps);
    }
    // The list opened from the floating caption, the second button's row
    // clicked to hide it, and the menus closed by Escape.
    void HideTheSecondButton(Steps& steps)
    {
        OpenTheList(steps, true);
        ClickRow(steps, "the second button's row to hide it", 1, true);
        CloseTheMenusByEscape(steps);
    }
    // Escape typed once for each open menu (the list, "Add or Remove
    // Buttons", the options menu): every menu closes, and no command runs
    // (a command run would count among the commands' uses the close
    // saves).
    void CloseTheMenusByEscape(Steps& steps)
    {
        for (int nMenu = 0; nMenu < 3; ++nMenu) {
            steps.push_back({"Escape typed", [=] {
                                 m_record.ran.clear();
                                 m_app.Check(m_keys.Tap(VK_ESCAPE) != FALSE, "Escape was not sent");
                                 m_app.NextWhen("the key taken in", [] { return trovtest::InputTakenIn(QS_KEY); });
                             }});
        }
        steps.push_back({"every menu closed, no command run", [=] {
                             m_app.Check(g_activePopupMenu == nullptr, "a menu stays open");
                             m_app.Check(m_record.ran.empty(),
                                         "the frame ran " + std::to_string(m_record.ran.size()) + " commands");
                         }});
    }

    // The rows of the buttons whose commands read greyed on the bar (one
    // no handler takes, one its update handler disables) hide them, or
    // show them again: each row is offered enabled, checked while its
    // button shows, whatever the command's state, and the bar still greys
    // the buttons.  "Customize..." closes the menu.
    void HideOrShowGreyedButtons(Steps& steps, bool bFloating, bool bHide)
    {
        OpenTheList(steps, bFloating);
        for (const int iButton : {kUnhandledButton, kDisabledButton}) {
            ClickRow(steps, iButton == kUnhandledButton ? "the row of the button nobody handles"
                                                        : "the row of the button its handler disables",
                     iButton, bHide);
        }
        steps.push_back({"the bar still greys the two buttons", [=] {
                             for (const int iButton : {kUnhandledButton, kDisabledButton})
                                 m_app.Check((Tools().GetButtonAt(iButton)->style & TBBS_DISABLED) != 0,
                                             "the bar offers button " + std::to_string(iButton) + " enabled");
                         }});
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


    // The mouse rests on the toolbar's first button, docked or floating: a
    // tooltip shows, with the text the program's frame gives (its hook
    // asked); then the mouse leaves onto the frame's caption and the
    // tooltip goes.
    void RestOnTheFirstButton(Steps& steps)
    {
        Onto(steps, "the toolbar's first button", [this] {
            m_nAsksBefore = m_record.tooltipAsks;
            return ButtonPoint(0, false);
        });
        steps.push_back({"the mouse rests on the button",
                         [=] { m_app.NextWhen("a tooltip shown", [this] { return !TipText().empty(); }); }});
        steps.push_back({"the tooltip shows the program's text", [=] {
                             m_app.Check(m_record.tooltipAsks > m_nAsksBefore,
                                         "the program's frame was not asked for the tooltip's text");
                             m_app.Check(TipText() == kProgramsTip, "the tooltip reads \"" + TipText() + "\"");
                         }});
        Onto(steps, "the frame's caption", [this] {
            const CRect rect = WindowRectOf(m_frame);
            return CPoint(rect.CenterPoint().x, rect.top + ::GetSystemMetrics(SM_CYCAPTION) / 2 + 2);
        });
        steps.push_back({"the tooltip goes", [=] {
                             m_app.NextWhen("the tooltip hidden", [this] { return TipText().empty(); });
                         }});
    }

    // Watch shown docked at the bottom of the frame.
    void ShowWatchDocked(Steps& steps)
    {
        steps.push_back({"Watch shown docked", [=] {
                             CZUDPDockingControlBar* pWatch = PaneOf(kWatchPaneId);
                             m_app.Check(pWatch != nullptr && pWatch->GetParentMiniFrame(TRUE) == nullptr,
                                         "Watch is not docked");
                             if (pWatch != nullptr)
                                 pWatch->ShowBar(TRUE, FALSE, TRUE);
                         }});
    }
    // Watch floated into a floating frame of its own.
    void FloatWatchAlone(Steps& steps)
    {
        steps.push_back({"Watch floated alone", [=] {
                             CZUDPDockingControlBar* pWatch = PaneOf(kWatchPaneId);
                             const CPoint pt = WindowRectOf(m_frame).CenterPoint();
                             m_app.Check(pWatch != nullptr && pWatch->FloatBar(CRect(pt, CSize(220, 160)),
                                                                               ZUDP_DM_MENU, TRUE),
                                         "Watch did not float");
                         }});
        steps.push_back({"Watch floats alone", [=] {
                             CZUDPMiniFrameWnd* pFloating = PaneOf(kWatchPaneId)->GetParentMiniFrame(TRUE);
                             m_app.Check(pFloating != nullptr && pFloating->GetVisibleBarCount() == 1,
                                         "Watch does not float alone");
                         }});
    }
    // Output floated into a floating frame, Calls docked into its tabs,
    // and Watch joined beside the tabbed pane: one floating frame that
    // holds a tabbed pane and a pane, each with a caption of its own.
    void FloatThePanesTogether(Steps& steps)
    {
        steps.push_back({"Output, Calls and Watch float together", [=] {
                             CZUDPDockingControlBar* pOutput = PaneOf(kOutputPaneId);
                             CZUDPDockingControlBar* pCalls = PaneOf(kCallsPaneId);
                             CZUDPDockingControlBar* pWatch = PaneOf(kWatchPaneId);
                             if (pOutput == nullptr || pCalls == nullptr || pWatch == nullptr) {
                                 m_app.Check(false, "the panes are not there");
                                 return;
                             }
                             const CPoint pt = WindowRectOf(m_frame).TopLeft() + CSize(300, 250);
                             pOutput->ShowBar(TRUE, FALSE, TRUE);
                             pCalls->ShowBar(TRUE, FALSE, TRUE);
                             m_app.Check(pOutput->FloatBar(CRect(pt, CSize(260, 200)), ZUDP_DM_MENU, TRUE) &&
                                             pCalls->DockIntoTabs(pOutput, ZUDP_DOCK_BY_DRAG_END, TRUE) != nullptr,
                                         "Output and Calls are no floating tabbed pane");
                             CZUDPMiniFrameWnd* pGroup = pOutput->GetParentMiniFrame(TRUE);
                             CZUDPBaseTabbedBar* pTabbed = pOutput->GetParentTabbedBar();
                             auto* pMulti = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, pGroup);
                             if (pMulti == nullptr || pTabbed == nullptr) {
                                 m_app.Check(false, "the tabbed pane does not float in a frame for several");
                                 return;
                             }
                             m_app.Check(pWatch->FloatBar(CRect(pt + CSize(0, 300), CSize(220, 160)), ZUDP_DM_MENU,
                                                          TRUE),
                                         "Watch did not float");
                             // Watch dropped just inside the tabbed pane's right edge.
                             const CRect rectTabbed = WindowRectOf(*pTabbed);
                             const CPoint ptDrop(rectTabbed.right - 3, rectTabbed.CenterPoint().y);
                             ScopedSeam<BOOL(POINT*)> cursor{g_frameworkSeams.cursorPos, [ptDrop](POINT* p) {
                                                                 *p = ptDrop;
                                                                 return TRUE;
                                                             }};
                             pMulti->DockPaneAtCursor(pWatch);
                         }});
        steps.push_back({"the floating frame holds the tabbed pane and Watch, each with its caption", [=] {
                             CZUDPBaseTabbedBar* pTabbed = TabbedPane();
                             CZUDPMiniFrameWnd* pGroup = pTabbed != nullptr ? pTabbed->GetParentMiniFrame(TRUE) : nullptr;
                             m_app.Check(pGroup != nullptr && pGroup == PaneOf(kWatchPaneId)->GetParentMiniFrame(TRUE) &&
                                             pGroup->GetVisibleBarCount() == 2,
                                         "Watch and the tabbed pane do not float in one frame");
                             m_app.Check(CloseButtonPoint(pTabbed).x >= 0 &&
                                             CloseButtonPoint(PaneOf(kWatchPaneId)).x >= 0,
                                         "the panes show no close buttons of their own");
                         }});
    }

    // Watch's close button clicked (its caption's, or, floating alone, its
    // floating frame's) while the program's frame refuses closes, or lets
    // them be.
    void CloseWatch(Steps& steps, bool bAlone, bool bRefuse)
    {
        ClickClose(steps, bAlone ? "the floating frame's close button" : "Watch's close button",
                   [this, bAlone] {
                       CZUDPDockingControlBar* pWatch = PaneOf(kWatchPaneId);
                       return bAlone ? FloatingCloseButtonPoint(pWatch) : CloseButtonPoint(pWatch);
                   },
                   [bAlone] { return bAlone ? 0u : kWatchPaneId; }, bRefuse,
                   [this] { return PaneOf(kWatchPaneId)->IsBarVisible() != FALSE; });
        if (!bRefuse) {
            steps.push_back({"Watch shown again", [=] { PaneOf(kWatchPaneId)->ShowBar(TRUE, FALSE, TRUE); }});
        }
    }
    // The floating tabbed pane's close button clicked: the program's frame
    // is asked about the active tab, which stays when refused and goes
    // when let be (and is shown again).
    void CloseTheActiveTab(Steps& steps, bool bRefuse)
    {
        auto closing = std::make_shared<UINT>(0);
        ClickClose(steps, "the tabbed pane's close button", [this] { return CloseButtonPoint(TabbedPane()); },
                   [this, closing] {
                       CZUDPBaseTabbedBar* pTabbed = TabbedPane();
                       CWnd* pActive = pTabbed != nullptr && pTabbed->GetTabWnd() != nullptr
                                           ? pTabbed->GetTabWnd()->GetActiveTabWindow()
                                           : nullptr;
                       *closing = pActive != nullptr ? UINT(pActive->GetDlgCtrlID()) : 0;
                       return *closing;
                   },
                   bRefuse, [this, closing] { return *closing != 0 && PaneOf(*closing)->IsBarVisible() != FALSE; });
        if (!bRefuse) {
            steps.push_back({"the tab shown again", [=] {
                                 if (*closing != 0)
                                     PaneOf(*closing)->ShowBar(TRUE, FALSE, TRUE);
                             }});
        }
    }

    // Output and Calls shown docked at the bottom, Calls docked into
    // Output's tabs.
    void DockTheTabsTogether(Steps& steps)
    {
        steps.push_back({"Output and Calls docked as tabs of one pane", [=] {
                             CZUDPDockingControlBar* pOutput = PaneOf(kOutputPaneId);
                             CZUDPDockingControlBar* pCalls = PaneOf(kCallsPaneId);
                             if (pOutput == nullptr || pCalls == nullptr) {
                                 m_app.Check(false, "the panes are not there");
                                 return;
                             }
                             pOutput->ShowBar(TRUE, FALSE, TRUE);
                             pCalls->ShowBar(TRUE, FALSE, TRUE);
                             m_app.Check(pCalls->DockIntoTabs(pOutput, ZUDP_DOCK_BY_DRAG_END, TRUE) != nullptr &&
                                             TabbedPane() != nullptr && TabbedPane()->GetParentMiniFrame(TRUE) == nullptr,
                                         "Output and Calls are no docked tabbed pane");
                         }});
    }
    // The tabbed pane floated into a floating frame of its own.
    void FloatTheTabbedPane(Steps& steps)
    {
        steps.push_back({"the tabbed pane floated", [=] {
                             const CPoint pt = WindowRectOf(m_frame).TopLeft() + CSize(300, 250);
                             m_app.Check(TabbedPane() != nullptr &&
                                             TabbedPane()->FloatBar(CRect(pt, CSize(260, 200)), ZUDP_DM_MENU, TRUE) &&
                                             TabbedPane()->GetParentMiniFrame(TRUE) != nullptr,
                                         "the tabbed pane does not float");
                         }});
    }

    // The active tab of the tabbed pane dragged onto the other along the
    // strip: the program's frame hears of the move once, docked as
    // floating.
    void MoveTheActiveTab(Steps& steps)
    {
        auto target = std::make_shared<int>(0);
        Onto(steps, "the active tab", [this, target] {
            m_record.tabMoves.clear();
            CZUDPBaseTabWnd* pTabs = TabbedPane() != nullptr ? TabbedPane()->GetTabWnd() : nullptr;
            if (pTabs == nullptr)
                return CPoint(-1, -1);
            *target = pTabs->GetActiveTabIndex() == 0 ? 1 : 0;
            return TabPoint(pTabs, pTabs->GetActiveTabIndex());
        });
        steps.push_back({"the tab pressed", [=] { Press(); }});
        for (int i = 1; i <= 6; ++i) {
            steps.push_back({"the tab dragged onto the other", [=] {
                                 CZUDPBaseTabWnd* pTabs = TabbedPane()->GetTabWnd();
                                 const CPoint ptTo = TabPoint(pTabs, *target);
                                 MoveTo(CPoint(m_ptTarget.x + (ptTo.x - m_ptTarget.x) * i / 6, m_ptTarget.y));
                             }});
        }
        steps.push_back({"the tab let go", [=] {
                             Release([this] { return !m_record.tabMoves.empty(); }, "the program's frame told");
                         }});
        steps.push_back({"the program's frame heard of the move once", [=] {
                             m_app.Check(m_record.tabMoves.size() == 1,
                                         "the frame heard of " + std::to_string(m_record.tabMoves.size()) + " moves");
                         }});
    }

    void LetGo() { m_mouse.ReleaseHeld(); }

private:
    using MenuItem = std::pair<HWND, int>;

    static std::string SizeText(CSize size) { return std::to_string(size.cx) + " x " + std::to_string(size.cy); }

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
    CZUDPDockingControlBar* PaneOf(UINT nID)
    {
        const auto found = m_panes.find(nID);
        CWnd* pWnd = found != m_panes.end() ? CWnd::FromHandlePermanent(found->second) : nullptr;
        return DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pWnd);
    }
    CZUDPBaseTabbedBar* TabbedPane()
    {
        CZUDPDockingControlBar* pOutput = PaneOf(kOutputPaneId);
        return pOutput != nullptr ? pOutput->GetParentTabbedBar() : nullptr;
    }
    // The close button on a pane's own caption, or on the caption of the
    // floating frame it floats in; (-1, -1) when none shows.
    static CPoint CloseButtonPoint(CZUDPDockingControlBar* pPane)
    {
        CZUDPCaptionButton* pButton = pPane != nullptr ? pPane->FindCaptionButton(ZUDP_PANE_HIT_CLOSE) : nullptr;
        if (pButton == nullptr || pButton->m_bHidden || pButton->GetRect().IsRectEmpty() ||
            !pPane->IsWindowVisible())
            return CPoint(-1, -1);
        return WindowRectOf(*pPane).TopLeft() + pButton->GetRect().CenterPoint();
    }
    static CPoint FloatingCloseButtonPoint(CZUDPDockingControlBar* pPane)
    {
        CZUDPMiniFrameWnd* pFrame = pPane != nullptr ? pPane->GetParentMiniFrame(TRUE) : nullptr;
        CZUDPCaptionButton* pButton = pFrame != nullptr ? pFrame->FindCaptionButton(ZUDP_HIT_CLOSE) : nullptr;
        if (pButton == nullptr || pButton->m_bHidden)
            return CPoint(-1, -1);
        return WindowRectOf(*pFrame).TopLeft() + pButton->GetRect().CenterPoint();
    }
    static CPoint TabPoint(CZUDPBaseTabWnd* pTabs, int iTab)
    {
        CRect rect;
        if (pTabs == nullptr || !pTabs->GetTabRectAt(iTab, rect))
            return CPoint(-1, -1);
        pTabs->ClientToScreen(&rect);
        return rect.CenterPoint();
    }
    // The text of the toolbar's tooltip while it shows.
    std::string TipText()
    {
        CToolTipCtrl* pTip = Tools().GetToolTip();
        if (pTip == nullptr || !pTip->IsWindowVisible())
            return std::string();
        CString strText;
        pTip->GetWindowText(strText);
        return std::string(strText);
    }
    // A close button clicked while the program's frame refuses, or lets be:
    // the frame is asked once, through its close message about the window
    // `asked` names, or (0) as the frame a floating frame floats for; the
    // pane stays when refused (`shows` holds), and goes when let be.
    void ClickClose(Steps& steps, const std::string& what, std::function<CPoint()> where, std::function<UINT()> asked,
                    bool bRefuse, std::function<bool()> shows)
    {
        auto expected = std::make_shared<UINT>(0);
        // A press where the last click was, within the system's
        // double-click time, would be a double click.
        steps.push_back({Named("the double-click time after the last click passes " + what), [=] {
                             m_app.NextWhen("the double-click time passed", [this] {
                                 return ::GetTickCount() - m_dwLastRelease > ::GetDoubleClickTime();
                             });
                         }});
        Onto(steps, what, [=] {
            m_record.closeAsks.clear();
            m_nAsksBefore = m_record.floatingFrameCloseAsks;
            m_record.refuseCloses = bRefuse;
            *expected = asked();
            return where();
        });
        steps.push_back({Named(what + " pressed"), [=] { Press(); }});
        steps.push_back({Named(what + " let go"), [=] {
                             Release([this] {
                                 return !m_record.closeAsks.empty() ||
                                        m_record.floatingFrameCloseAsks != m_nAsksBefore;
                             }, "the program's frame asked");
                         }});
        steps.push_back({Named(what + (bRefuse ? ": the frame refused, it stays" : ": the frame let it close")), [=] {
                             const int nFloatingAsks = m_record.floatingFrameCloseAsks - m_nAsksBefore;
                             std::string asked;
                             for (const UINT nID : m_record.closeAsks)
                                 asked += " " + std::to_string(nID);
                             const std::string what = "the program's frame was asked about the windows" +
                                                      (asked.empty() ? std::string(" none") : asked) + " and " +
                                                      std::to_string(nFloatingAsks) + " floating frames, not " +
                                                      (*expected != 0 ? "the window " + std::to_string(*expected)
                                                                      : std::string("one floating frame"));
                             m_app.Check(*expected != 0 ? m_record.closeAsks == std::vector<UINT>{*expected} &&
                                                              nFloatingAsks == 0
                                                        : m_record.closeAsks.empty() && nFloatingAsks == 1,
                                         what);
                             m_app.Check(shows() == bRefuse, bRefuse ? "the refused close closed it"
                                                                     : "the close let be closed nothing");
                             m_record.refuseCloses = false;
                         }});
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
    // The options menu opened from the floating caption's button (or the
    // docked toolbar's chevron), "Add or Remove Buttons" and the toolbar's
    // entry: after an idle pass with it open, the list shows a row for each
    // of the toolbar's buttons, enabled and checked while the button shows;
    // "Customize..." follows the frame's update handler.
    void OpenTheList(Steps& steps, bool bFloating)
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
                         }});
    }
    // The row of a button of the open list clicked: the button hides (or
    // shows), the list stays open, and after an idle pass its rows show the
    // toolbar's buttons as they show now.
    void ClickRow(Steps& steps, const std::string& what, int iButton, bool bHide)
    {
        Onto(steps, what, [=] { return ItemPoint(m_hList, iButton); });
        steps.push_back({Named(what + " highlighted under the cursor"), [=] {
                             CZUDPPopupMenu* pList = MenuOf(m_hList);
                             m_app.Check(pList != nullptr && pList->GetMenuBar()->GetHotIndex() == iButton,
                                         "the row under the cursor is not highlighted");
                         }});
        steps.push_back({Named(what + " pressed"), [=] { Press(); }});
        steps.push_back({Named(what + " let go"), [=] {
                             Release([=] { return (Tools().GetButtonAt(iButton)->visible == FALSE) == bHide; },
                                     bHide ? "the button hidden" : "the button shown");
                         }});
        steps.push_back({"an idle pass after the click", [] {}});
        steps.push_back({Named(what + (bHide ? ": the button hidden, the row unchecked"
                                            : ": the button shown, the row checked")),
                         [=] {
                             const std::vector<ListRow> rows = ListedRows(m_hList);
                             const std::vector<ListRow> expected = RowsOfTheToolbar(Tools());
                             m_app.Check(MenuOf(m_hList) != nullptr, "the list closed");
                             m_app.Check(rows == expected, "the list shows" + RowsText(rows) + ", not" +
                                                               RowsText(expected));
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
        m_app.NextWhen("the move taken in", [] { return trovtest::InputTakenIn(QS_MOUSE); });
    }
    void Press(std::function<bool()> done = nullptr, const char* what = "the press taken in")
    {
        m_app.Check(m_mouse.Press(m_nButton) != FALSE, "the press was not sent");
        Wait(std::move(done), what);
    }
    void Release(std::function<bool()> done = nullptr, const char* what = "the release taken in")
    {
        m_app.Check(m_mouse.Release(m_nButton) != FALSE, "the release was not sent");
        m_dwLastRelease = ::GetTickCount();
        Wait(std::move(done), what);
    }
    void Wait(std::function<bool()> done, const char* what)
    {
        m_app.NextWhen(what, [done] { return trovtest::InputTakenIn(QS_MOUSEBUTTON) && (!done || done()); });
    }

    CScriptedApp& m_app;
    CWnd& m_frame;
    ProgramRecord& m_record;
    HWND m_hTools;
    trovtest::CSystemMouse m_mouse;
    trovtest::CSystemKeyboard m_keys;
    const int m_nButton = PrimaryMouseButton();
    CPoint m_ptTarget;
    std::deque<std::string> m_names;
    HWND m_hMenu = nullptr;
    HWND m_hSubmenu = nullptr;
    HWND m_hList = nullptr;
    int m_nWidthShown = 0;
    int m_nAsksBefore = 0;
    std::map<UINT, HWND> m_panes;
    DWORD m_dwLastRelease = 0;
};

using CSingleDocumentProgram = trovtest::CRestartFrameOf<COptionsFrame>;
using CMDIProgram = trovtest::CRestartFrameOf<COptionsMDIFrame>;

class FloatingToolbarOptionsMouseTest : public trovtest::RegistryTestKey {
protected:
    using UserSteps = std::function<void(CUser&, Steps&)>;

    // One start of the program: its frame made from its resources, the
    // user's steps in its loop, and the user closes it.
    template <class TFrame>
    void RunProgram(CWorkspaceApp& app, const UserSteps& user,
                    typename TFrame::StartUp startUp = &MakeTools<TFrame>)
    {
        auto* pFrame = new TFrame(std::move(startUp));  // deletes itself with its window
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

    // The starts of one program with the wrapping toolbar, in a state of
    // its own, the saved state read after each close: every close saves
    // the same bytes.
    template <class TProgram>
    void RunStartsSavingTheSame(const char* program, const std::vector<UserSteps>& starts)
    {
        SCOPED_TRACE(program);
        CWorkspaceApp app(CompanyKey() + "\\" + program);
        std::vector<std::vector<trovtest::RegistryValue>> saves;
        for (const UserSteps& user : starts) {
            RunProgram<TProgram>(app, user, &MakeWrappingTools<TProgram>);
            saves.emplace_back();
            trovtest::CollectRegistryValues(HKEY_CURRENT_USER, std::string(Path()) + "\\" + program, saves.back());
        }
        for (size_t i = 1; i < saves.size(); ++i) {
            const std::string difference = trovtest::SavesDifference(saves[i - 1], saves[i]);
            EXPECT_TRUE(difference.empty()) << "close " << i << " and close " << i + 1 << " saved " << difference;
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

// The rows of buttons whose commands read greyed (one no handler takes,
// one its update handler disables) are the bar's own customization: from
// the docked toolbar's chevron and then from the floated toolbar's caption,
// each twice, a click on each hides its button, and in the list opened
// again, where the rows read unchecked, a click shows it again.
TEST_F(FloatingToolbarOptionsMouseTest, TheListHidesAndShowsButtonsWhoseCommandsReadGreyed)
{
    RunInEachProgram({[](CUser& user, Steps& steps) {
        for (const bool bFloating : {false, true}) {
            if (bFloating)
                user.DragOff(steps);
            for (int nTime = 0; nTime < 2; ++nTime) {
                user.HideOrShowGreyedButtons(steps, bFloating, true);
                user.HideOrShowGreyedButtons(steps, bFloating, false);
            }
        }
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

// A floating toolbar whose button was hidden from its options list and the
// program closed: after each restart the bar shows as the close left it,
// and the button shown again from the list widens the bar as it did before
// the restart (it stays in one row), twice in each start; every close saves
// the same bytes.
TEST_F(FloatingToolbarOptionsMouseTest, AHiddenButtonShownAgainWidensTheFloatingToolbarAfterARestartAsBefore)
{
    trovtest::InitFrameworkForTests();
    CSize sizeAllShown, sizeAtClose;
    const UserSteps first = [&](CUser& user, Steps& steps) {
        user.DragOff(steps);
        user.NoteFloatingSize(steps, "with every button shown", sizeAllShown);
        user.HideTheSecondButton(steps);
        user.ShowAndHideTheSecondButton(steps, sizeAllShown);
        user.NoteFloatingSize(steps, "as the program closes", sizeAtClose);
    };
    const UserSteps again = [&](CUser& user, Steps& steps) {
        user.CheckFloatingSize(steps, "the last close left it", sizeAtClose);
        user.ShowAndHideTheSecondButton(steps, sizeAllShown);
    };
    RunStartsSavingTheSame<CSingleDocumentProgram>("single", {first, again, again});
    RunStartsSavingTheSame<CMDIProgram>("MDI", {first, again, again});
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

// The mouse resting on the toolbar's first button shows the tooltip text
// the program's frame gives, docked and floating, each twice.
TEST_F(FloatingToolbarOptionsMouseTest, AToolbarButtonsTooltipIsTheProgramsDockedAndFloating)
{
    ScopedValue<BOOL> tooltips(g_showTooltips, TRUE);
    RunInEachProgram({[](CUser& user, Steps& steps) {
        user.RestOnTheFirstButton(steps);
        user.RestOnTheFirstButton(steps);
        user.DragOff(steps);
        user.RestOnTheFirstButton(steps);
        user.RestOnTheFirstButton(steps);
    }});
}

// A pane's close button asks the program's frame, refused and let be, each
// twice: docked (its close message), floating alone (the floating frame's
// close button asks it as the frame the floating frame floats for), and
// in a floating frame that holds a tabbed pane beside it (its close
// message, for the pane and for the tabbed pane's active tab).
TEST_F(FloatingToolbarOptionsMouseTest, APanesCloseButtonAsksTheProgramsFrameDockedAndFloating)
{
    RunInEachProgram({[](CUser& user, Steps& steps) {
        user.ShowWatchDocked(steps);
        for (int nTime = 0; nTime < 2; ++nTime) {
            user.CloseWatch(steps, false, true);
            user.CloseWatch(steps, false, false);
        }
        user.FloatWatchAlone(steps);
        for (int nTime = 0; nTime < 2; ++nTime) {
            user.CloseWatch(steps, true, true);
            user.CloseWatch(steps, true, false);
        }
        user.FloatThePanesTogether(steps);
        for (int nTime = 0; nTime < 2; ++nTime) {
            user.CloseWatch(steps, false, true);
            user.CloseWatch(steps, false, false);
            user.CloseTheActiveTab(steps, true);
            user.CloseTheActiveTab(steps, false);
        }
    }});
}

// A tab dragged along the strip of a tabbed pane tells the program's frame
// of the move, docked and floating, each twice.
TEST_F(FloatingToolbarOptionsMouseTest, MovingATabTellsTheProgramsFrameDockedAndFloating)
{
    RunInEachProgram({[](CUser& user, Steps& steps) {
        user.DockTheTabsTogether(steps);
        user.MoveTheActiveTab(steps);
        user.MoveTheActiveTab(steps);
        user.FloatTheTabbedPane(steps);
        user.MoveTheActiveTab(steps);
        user.MoveTheActiveTab(steps);
    }});
}
