// The popups of a library frame's toolbar whose commands the program sends
// to its view (a menu button's command target), driven through the
// application's loop with its idle passes while each popup is open: a menu
// button's menu, a split menu button's menu, a submenu of it, the palettes
// of two colour menu buttons (one whose command the view runs, one only
// the frame runs) and the window of a drop-down button whose offered
// toolbar the view owns.  A chosen command is posted to the view, so the
// items follow the view's handlers: its update handlers enable and
// disable, and what the view does not take (the frame's own commands,
// also one the frame's update handler enables, and a command no handler
// takes) reads disabled after idle passes while the frame enables menu
// items automatically; a click on such an item runs nothing and leaves
// the popup open, as on an item its handler greyed; a click on an enabled
// item runs the view's handler once and closes the popup.  With the
// frame's automatic enabling off nothing is greyed for want of a handler.
// The same holds for a window of the program's that takes the commands and
// hands them on to the view from an override of OnCmdMsg (the command
// routing, which finds the view's handlers); one that passes them on from
// an override of OnCommand alone shows no handler, and every item reads
// disabled.
//
// Each popup is a row of one table, whose steps run in the application's
// loop (tests/common/ScriptedLoopWin.h), each once an idle pass has run
// since the one before; the steps post what a person's mouse and keyboard
// produce, the cursor where the mouse is.
#include "framework/ScopedValue.h"
#include "framework/win/DocTemplate.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/ui/commandbars/ToolBarTestSupport.h"
#include "ui/commandbars/ZUDPColorBar.h"
#include "ui/commandbars/ZUDPDropDownToolbarButton.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolBarColorButton.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/controls/ZUDPColorMenuButton.h"
#include "ui/docking/ZUDPFrameWnd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr UINT ID_VIEW_ENABLED = 0x8C01;   // the view's update handler enables it, its command handler runs it
constexpr UINT ID_VIEW_DISABLED = 0x8C02;  // the view's update handler disables it (it has a command handler)
constexpr UINT ID_VIEW_COMMAND = 0x8C03;   // the view's command handler alone
constexpr UINT ID_FRAME_COMMAND = 0x8C04;  // the frame's: a command handler and an update handler enabling it
constexpr UINT ID_TARGET_NO_HANDLER = 0x8C05;  // nobody's
constexpr UINT ID_TARGET_VIEW_DEEP = 0x8C06;  // in the submenu: the view's command handler
constexpr UINT ID_TARGET_FRAME_DEEP = 0x8C07;  // in the submenu: the frame's command handler
constexpr UINT ID_VIEW_COLOR = 0x8C08;     // a colour command the view runs
constexpr UINT ID_FRAME_COLOR = 0x8C09;    // a colour command only the frame runs
constexpr UINT ID_TARGET_SPLIT = 0x8C0A;  // the split button's own command, the frame's
constexpr UINT kTargetToolBarId = AFX_IDW_TOOLBAR + 42;
constexpr UINT kOfferedToolBarId = AFX_IDW_TOOLBAR + 43;

// The menu of the menu buttons: the view's commands, the frame's, one of
// nobody's, and a submenu of one of each.
HMENU MakeItemsMenu()
{
    HMENU hMore = ::CreatePopupMenu();
    ::AppendMenuA(hMore, MF_STRING, ID_TARGET_VIEW_DEEP, "View's &deep");
    ::AppendMenuA(hMore, MF_STRING, ID_TARGET_FRAME_DEEP, "Frame's d&eep");
    HMENU hItems = ::CreatePopupMenu();
    ::AppendMenuA(hItems, MF_STRING, ID_VIEW_ENABLED, "View &enables");
    ::AppendMenuA(hItems, MF_STRING, ID_VIEW_DISABLED, "View &disables");
    ::AppendMenuA(hItems, MF_STRING, ID_VIEW_COMMAND, "View &runs");
    ::AppendMenuA(hItems, MF_STRING, ID_FRAME_COMMAND, "&Frame's");
    ::AppendMenuA(hItems, MF_STRING, ID_TARGET_NO_HANDLER, "&Nobody's");
    ::AppendMenuA(hItems, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(hItems, MF_POPUP, UINT_PTR(hMore), "&More");
    return hItems;
}

// The program's view: the menu buttons' commands go to it.
class CTargetView : public CView {
public:
    std::vector<UINT> m_commands;

protected:
    void OnEnabled() { m_commands.push_back(ID_VIEW_ENABLED); }
    void OnDisabled() { m_commands.push_back(ID_VIEW_DISABLED); }
    void OnCommand() { m_commands.push_back(ID_VIEW_COMMAND); }
    void OnDeep() { m_commands.push_back(ID_TARGET_VIEW_DEEP); }
    void OnColor() { m_commands.push_back(ID_VIEW_COLOR); }
    void OnUpdateEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTargetView, CView)
    ON_COMMAND(ID_VIEW_ENABLED, &CTargetView::OnEnabled)
    ON_COMMAND(ID_VIEW_DISABLED, &CTargetView::OnDisabled)
    ON_COMMAND(ID_VIEW_COMMAND, &CTargetView::OnCommand)
    ON_COMMAND(ID_TARGET_VIEW_DEEP, &CTargetView::OnDeep)
    ON_COMMAND(ID_VIEW_COLOR, &CTargetView::OnColor)
    ON_UPDATE_COMMAND_UI(ID_VIEW_ENABLED, &CTargetView::OnUpdateEnabled)
    ON_UPDATE_COMMAND_UI(ID_VIEW_DISABLED, &CTargetView::OnUpdateDisabled)
END_MESSAGE_MAP()

// A window of the program's that a menu button's commands go to and that
// hands them on to the view: through the command routing (an OnCmdMsg
// override, which the popup's items follow: the view's handlers enable,
// disable and run them), or from an OnCommand override alone, which the
// routing never asks: no handler shows, and every item reads disabled.
class CCommandsToTheView : public CWnd {
public:
    enum class Way { OnCmdMsgOverride, OnCommandOverride };
    CCommandsToTheView(CTargetView& view, Way way) : m_view(view), m_way(way) {}

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override
    {
        if (m_way == Way::OnCmdMsgOverride && m_view.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (m_way == Way::OnCommandOverride && lParam == 0) {
            m_view.SendMessage(WM_COMMAND, wParam, 0);
            return TRUE;
        }
        return CWnd::OnCommand(wParam, lParam);
    }

private:
    CTargetView& m_view;
    Way m_way;
};

// The program's frame with its view: a toolbar whose menu buttons send
// their menus' commands to the view (two of them through a window that
// hands them on), a drop-down button offering a toolbar the view owns, and
// the frame's own commands' handlers.
class CTargetFrame : public CZUDPFrameWnd {
public:
    CZUDPToolBar m_wndToolBar;
    CZUDPDropDownToolBar m_wndOffered;
    CTargetView m_wndView;
    CCommandsToTheView m_wndHandsOnInOnCmdMsg{m_wndView, CCommandsToTheView::Way::OnCmdMsgOverride};
    CCommandsToTheView m_wndHandsOnInOnCommand{m_wndView, CCommandsToTheView::Way::OnCommandOverride};
    std::vector<UINT> m_commands;

    // The cursor the library reads: where the script's mouse is.
    CPoint m_ptCursor = CPoint(-1000, -1000);
    ScopedSeam<BOOL(POINT*)> m_cursorSeam{g_frameworkSeams.cursorPos, [this](POINT* p) {
                                              *p = m_ptCursor;
                                              return TRUE;
                                          }};

    enum ButtonIndex { kTools, kSplit, kViewColor, kFrameColor, kShapes, kHandedOnInOnCmdMsg, kHandedOnInOnCommand };

    bool Build()
    {
        if (!m_wndView.Create(AfxRegisterWndClass(0), "View", WS_CHILD | WS_VISIBLE, CRect(20, 120, 420, 320), this,
                              AFX_IDW_PANE_FIRST))
            return false;
        // The frame's own routing reaches the view first, as a program's
        // frame does with its active view: the toolbar's buttons of the
        // view's commands are enabled.
        SetActiveView(&m_wndView, FALSE);
        // The offered toolbar: hidden, owned by the view.
        if (!m_wndOffered.CreateBar(this, WS_CHILD | CBRS_ALIGN_TOP, kOfferedToolBarId))
            return false;
        m_wndOffered.SetOwner(&m_wndView);
        for (UINT nID : {ID_VIEW_COMMAND, ID_FRAME_COMMAND, ID_VIEW_DISABLED, ID_TARGET_NO_HANDLER})
            m_wndOffered.InsertButton(new CZUDPToolbarButton(nID, -1, "Offered"));

        if (!m_wndToolBar.CreateBar(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, kTargetToolBarId))
            return false;
        HMENU hItems = MakeItemsMenu();
        auto* pTools = new CZUDPToolbarMenuButton(0, hItems, -1, "&Tools");
        auto* pSplit = new CZUDPToolbarMenuButton(ID_TARGET_SPLIT, hItems, -1, "&Split");
        ::DestroyMenu(hItems);
        auto* pViewColor = new CZUDPColorMenuButton(ID_VIEW_COLOR, "&View colour");
        auto* pFrameColor = new CZUDPColorMenuButton(ID_FRAME_COLOR, "F&rame colour");
        for (CZUDPToolbarMenuButton* pButton : {pTools, pSplit, static_cast<CZUDPToolbarMenuButton*>(pViewColor),
                                                static_cast<CZUDPToolbarMenuButton*>(pFrameColor)}) {
            pButton->showText = TRUE;
            // The program's choice: the menu's commands go to its view.
            pButton->commandTarget = &m_wndView;
            if (m_wndToolBar.InsertButton(pButton) < 0) {
                delete pButton;
                return false;
            }
        }
        auto* pShapes = new CZUDPDropDownToolbarButton("Shapes", &m_wndOffered);
        if (m_wndToolBar.InsertButton(pShapes) < 0) {
            delete pShapes;
            return false;
        }
        // Two more menu buttons of the same menu, whose commands go to a
        // window of the program's that hands them on to the view.
        HMENU hHandedOn = MakeItemsMenu();
        for (CCommandsToTheView* pTarget : {&m_wndHandsOnInOnCmdMsg, &m_wndHandsOnInOnCommand}) {
            if (!pTarget->Create(AfxRegisterWndClass(0), "Hands on", WS_CHILD, CRect(0, 0, 1, 1), this, 0))
                break;
            auto* pButton = new CZUDPToolbarMenuButton(0, hHandedOn, -1,
                                                       pTarget == &m_wndHandsOnInOnCmdMsg ? "&OnCmdMsg" : "On&Command");
            pButton->showText = TRUE;
            pButton->commandTarget = pTarget;
            if (m_wndToolBar.InsertButton(pButton) < 0) {
                delete pButton;
                break;
            }
        }
        ::DestroyMenu(hHandedOn);
        if (MenuButton(kHandedOnInOnCommand) == nullptr)
            return false;
        m_wndToolBar.RecalcLayoutNow();
        RegisterBar(&m_wndToolBar);
        RecalcLayout();
        return true;
    }

    CZUDPToolbarMenuButton* MenuButton(ButtonIndex i)
    {
        return DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, m_wndToolBar.GetButtonAt(i));
    }
    CZUDPDropDownToolbarButton* Shapes()
    {
        return DYNAMIC_DOWNCAST(CZUDPDropDownToolbarButton, m_wndToolBar.GetButtonAt(kShapes));
    }

    // The mouse moved to a client point of a window, pressed and let go.
    void PostClickAt(HWND hWnd, CPoint ptClient) { trovtest::PostClickWithCursorAt(hWnd, ptClient, m_ptCursor); }
    // The cursor the library reads brought to a client point (for input
    // the system's cursor takes there too).
    void MoveCursorTo(HWND hWnd, CPoint ptClient)
    {
        m_ptCursor = ptClient;
        ::ClientToScreen(hWnd, &m_ptCursor);
    }

    void OnFrameCommand() { m_commands.push_back(ID_FRAME_COMMAND); }
    void OnFrameDeep() { m_commands.push_back(ID_TARGET_FRAME_DEEP); }
    void OnFrameColor() { m_commands.push_back(ID_FRAME_COLOR); }
    void OnSplit() { m_commands.push_back(ID_TARGET_SPLIT); }
    void OnUpdateFrameCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTargetFrame, CZUDPFrameWnd)
    ON_COMMAND(ID_FRAME_COMMAND, &CTargetFrame::OnFrameCommand)
    ON_COMMAND(ID_TARGET_FRAME_DEEP, &CTargetFrame::OnFrameDeep)
    ON_COMMAND(ID_FRAME_COLOR, &CTargetFrame::OnFrameColor)
    ON_COMMAND(ID_TARGET_SPLIT, &CTargetFrame::OnSplit)
    ON_UPDATE_COMMAND_UI(ID_FRAME_COMMAND, &CTargetFrame::OnUpdateFrameCommand)
END_MESSAGE_MAP()

// The open popup of a menu button (null when closed).
CZUDPToolBar* OpenMenuOf(CZUDPToolbarMenuButton* pButton)
{
    return pButton != nullptr && pButton->IsDroppedDown() ? pButton->openPopup->GetMenuBar() : nullptr;
}

// The item of a command in a bar (null when it shows none).
CZUDPToolbarButton* ItemOf(CZUDPToolBar* pBar, UINT nID)
{
    return pBar != nullptr ? pBar->GetButtonAt(pBar->FindCommandIndex(nID)) : nullptr;
}

// A palette's first colour cell, whatever command is asked (every cell of
// the palette stands for its one command).
CZUDPToolbarButton* FirstColourCell(CZUDPToolBar* pBar, UINT)
{
    for (int i = 0; pBar != nullptr && i < pBar->GetCount(); ++i) {
        auto* pCell = DYNAMIC_DOWNCAST(CZUDPToolBarColorButton, pBar->GetButtonAt(i));
        if (pCell != nullptr && pCell->IsColorCell() && !pCell->isPreview && !pCell->Rect().IsRectEmpty())
            return pCell;
    }
    return nullptr;
}

std::string Hex(UINT nID)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", nID);
    return text;
}

// One popup of the table.
struct PopupRow {
    std::string name;
    // Before the popup opens (the frame's automatic enabling switched).
    BOOL bAutoMenuEnable;
    // The input that opens the popup, a step each (a submenu's menu, then
    // the submenu).
    std::vector<std::function<void(CTargetFrame&)>> open;
    // The popup's bar, null while it is closed.
    std::function<CZUDPToolBar*(CTargetFrame&)> bar;
    // An item of the bar by its command.
    std::function<CZUDPToolbarButton*(CZUDPToolBar*, UINT)> item;
    // How items read after idle passes: command, disabled.
    std::vector<std::pair<UINT, bool>> states;
    // An item that reads disabled, clicked (0: none).
    UINT greyedClick;
    // An item that reads enabled, clicked, and what the view runs for it
    // (0: the popup is closed by Escape).
    UINT enabledClick;
    UINT ranInView;
    // A click on an item, as the mouse does it in this popup; the first
    // after the opening press may come while that press is still held.
    std::function<void(CTargetFrame&, CZUDPToolBar*, CZUDPToolbarButton*, bool bFirst)> click;
    // For a popup opened by a press posted where the mouse is: the mouse
    // comes onto the place in a step of its own first (a tip shown where
    // it rested, after a row before, goes as it comes).
    std::function<void(CTargetFrame&)> onto = nullptr;
};

// A click on a popup menu's item: the mouse comes to it, presses and lets go.
void ClickMenuItem(CTargetFrame& f, CZUDPToolBar* pBar, CZUDPToolbarButton* pItem, bool)
{
    f.PostClickAt(pBar->m_hWnd, pItem->Rect().CenterPoint());
}

// A click in the drop-down arrow of a toolbar's menu button.
void ClickArrowOf(CTargetFrame& f, CZUDPToolbarMenuButton* pButton)
{
    if (pButton != nullptr) {
        f.m_wndToolBar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        f.PostClickAt(f.m_wndToolBar.m_hWnd, pButton->arrowRect.CenterPoint());
    }
}

// In the drop-down window: the press that opened it is still held, so the
// first choice is a move there and the release; once released, a click.
void ClickOfferedButton(CTargetFrame& f, CZUDPToolBar* pBar, CZUDPToolbarButton* pItem, bool bFirst)
{
    const CPoint pt = pItem->Rect().CenterPoint();
    f.MoveCursorTo(pBar->m_hWnd, pt);
    if (bFirst) {
        trovtest::PostMouse(WM_MOUSEMOVE, MK_LBUTTON, pBar->m_hWnd, pt);
        trovtest::PostRelease(pBar->m_hWnd, pt);
    } else {
        trovtest::PostClickAt(pBar->m_hWnd, pt);
    }
}

std::vector<PopupRow> PopupRows()
{
    // The menus' items: the view's handlers decide; what it does not take
    // reads disabled.
    const std::vector<std::pair<UINT, bool>> menuStates = {{ID_VIEW_ENABLED, false}, {ID_VIEW_DISABLED, true},
                                                           {ID_VIEW_COMMAND, false}, {ID_FRAME_COMMAND, true},
                                                           {ID_TARGET_NO_HANDLER, true}};
    auto toolsMenu = [](CTargetFrame& f) { return OpenMenuOf(f.MenuButton(CTargetFrame::kTools)); };
    auto moreMenu = [toolsMenu](CTargetFrame& f) {
        CZUDPToolBar* pTools = toolsMenu(f);
        return pTools != nullptr ? OpenMenuOf(pTools->FindOpenMenuButton()) : nullptr;
    };
    auto openMenuOf = [](CTargetFrame::ButtonIndex index) {
        return [index](CTargetFrame& f) {
            CZUDPToolbarMenuButton* pButton = f.MenuButton(index);
            if (pButton != nullptr)
                f.PostClickAt(f.m_wndToolBar.m_hWnd, pButton->Rect().CenterPoint());
        };
    };
    auto menuOf = [](CTargetFrame::ButtonIndex index) {
        return [index](CTargetFrame& f) { return OpenMenuOf(f.MenuButton(index)); };
    };
    auto openTools = openMenuOf(CTargetFrame::kTools);
    return {
        {"the menu button's menu", TRUE, {openTools}, toolsMenu, ItemOf, menuStates, ID_FRAME_COMMAND, ID_VIEW_ENABLED,
         ID_VIEW_ENABLED, ClickMenuItem},
        {"the menu button's menu, a command nobody takes clicked", TRUE, {openTools}, toolsMenu, ItemOf, menuStates,
         ID_TARGET_NO_HANDLER, ID_VIEW_COMMAND, ID_VIEW_COMMAND, ClickMenuItem},
        {"the split menu button's menu",
         TRUE,
         {[](CTargetFrame& f) { ClickArrowOf(f, f.MenuButton(CTargetFrame::kSplit)); }},
         [](CTargetFrame& f) { return OpenMenuOf(f.MenuButton(CTargetFrame::kSplit)); },
         ItemOf,
         menuStates,
         ID_FRAME_COMMAND,
         ID_VIEW_COMMAND,
         ID_VIEW_COMMAND,
         ClickMenuItem},
        {"the submenu of the menu button's menu",
         TRUE,
         {openTools,
          [toolsMenu](CTargetFrame& f) {
              CZUDPToolBar* pTools = toolsMenu(f);
              if (CZUDPToolbarButton* pMore = ItemOf(pTools, UINT(-1)))
                  f.PostClickAt(pTools->m_hWnd, pMore->Rect().CenterPoint());
          }},
         moreMenu,
         ItemOf,
         {{ID_TARGET_VIEW_DEEP, false}, {ID_TARGET_FRAME_DEEP, true}},
         ID_TARGET_FRAME_DEEP,
         ID_TARGET_VIEW_DEEP,
         ID_TARGET_VIEW_DEEP,
         ClickMenuItem},
        {"the palette of a colour the view runs",
         TRUE,
         {[](CTargetFrame& f) { ClickArrowOf(f, f.MenuButton(CTargetFrame::kViewColor)); }},
         [](CTargetFrame& f) { return OpenMenuOf(f.MenuButton(CTargetFrame::kViewColor)); },
         FirstColourCell,
         {{ID_VIEW_COLOR, false}},
         0,
         ID_VIEW_COLOR,
         ID_VIEW_COLOR,
         ClickMenuItem},
        {"the palette of a colour only the frame runs",
         TRUE,
         {[](CTargetFrame& f) { ClickArrowOf(f, f.MenuButton(CTargetFrame::kFrameColor)); }},
         [](CTargetFrame& f) { return OpenMenuOf(f.MenuButton(CTargetFrame::kFrameColor)); },
         FirstColourCell,
         {{ID_FRAME_COLOR, true}},
         ID_FRAME_COLOR,
         0,
         0,
         ClickMenuItem},
        {"the drop-down window of a toolbar the view owns",
         TRUE,
         {[](CTargetFrame& f) {
             // Held: the window opens after the hold's delay.
             if (CZUDPDropDownToolbarButton* pShapes = f.Shapes()) {
                 f.MoveCursorTo(f.m_wndToolBar.m_hWnd, pShapes->Rect().CenterPoint());
                 trovtest::PostPress(f.m_wndToolBar.m_hWnd, pShapes->Rect().CenterPoint());
             }
         }},
         [](CTargetFrame& f) -> CZUDPToolBar* {
             CZUDPDropDownToolbarButton* pShapes = f.Shapes();
             return pShapes != nullptr && pShapes->IsDropped() ? &pShapes->openFrame->GetDropDownBar() : nullptr;
         },
         ItemOf,
         {{ID_VIEW_COMMAND, false}, {ID_FRAME_COMMAND, true}, {ID_VIEW_DISABLED, true}, {ID_TARGET_NO_HANDLER, true}},
         ID_FRAME_COMMAND,
         ID_VIEW_COMMAND,
         ID_VIEW_COMMAND,
         ClickOfferedButton,
         [](CTargetFrame& f) {
             if (CZUDPDropDownToolbarButton* pShapes = f.Shapes()) {
                 f.MoveCursorTo(f.m_wndToolBar.m_hWnd, pShapes->Rect().CenterPoint());
                 trovtest::PostMouseMove(f.m_wndToolBar.m_hWnd, pShapes->Rect().CenterPoint());
             }
         }},
        {"the menu button's menu, its commands handed on to the view by its target's OnCmdMsg",
         TRUE,
         {openMenuOf(CTargetFrame::kHandedOnInOnCmdMsg)},
         menuOf(CTargetFrame::kHandedOnInOnCmdMsg),
         ItemOf,
         menuStates,
         ID_FRAME_COMMAND,
         ID_VIEW_ENABLED,
         ID_VIEW_ENABLED,
         ClickMenuItem},
        {"the menu button's menu, its commands passed on to the view only by its target's OnCommand",
         TRUE,
         {openMenuOf(CTargetFrame::kHandedOnInOnCommand)},
         menuOf(CTargetFrame::kHandedOnInOnCommand),
         ItemOf,
         {{ID_VIEW_ENABLED, true},
          {ID_VIEW_DISABLED, true},
          {ID_VIEW_COMMAND, true},
          {ID_FRAME_COMMAND, true},
          {ID_TARGET_NO_HANDLER, true}},
         ID_VIEW_ENABLED,
         0,
         0,
         ClickMenuItem},
        {"the menu button's menu with the frame's automatic enabling off",
         FALSE,
         {openTools},
         toolsMenu,
         ItemOf,
         {{ID_VIEW_ENABLED, false},
          {ID_VIEW_DISABLED, true},
          {ID_VIEW_COMMAND, false},
          {ID_FRAME_COMMAND, false},
          {ID_TARGET_NO_HANDLER, false}},
         ID_VIEW_DISABLED,
         ID_VIEW_COMMAND,
         ID_VIEW_COMMAND,
         ClickMenuItem},
    };
}

// The steps of one row: open the popup, read its items after idle passes,
// click a greyed one (nothing runs, the popup stays), click an enabled
// one (the view runs it once, the popup closes).
void AddRowSteps(const PopupRow& row, CTargetFrame& f, trovtest::CScriptedApp& app, trovtest::CStepTable& table)
{
    auto step = [&table, &row](const std::string& what, trovtest::CScriptedApp::Step run) {
        table(row.name + ": " + what, std::move(run));
    };
    auto expectStates = [&row, &f, &app](const std::string& when) {
        CZUDPToolBar* pBar = row.bar(f);
        app.Check(pBar != nullptr, "it closed, or never opened, " + when);
        for (const auto& state : row.states) {
            CZUDPToolbarButton* pItem = row.item(pBar, state.first);
            app.Check(pItem != nullptr || pBar == nullptr, "it does not show " + Hex(state.first) + " " + when);
            if (pItem != nullptr)
                app.Check(((pItem->style & TBBS_DISABLED) != 0) == state.second,
                          Hex(state.first) + (state.second ? " reads enabled " : " reads disabled ") + when);
        }
    };
    auto nothingRan = [&f, &app](const std::string& what) {
        app.Check(f.m_commands.empty() && f.m_wndView.m_commands.empty(),
                  what + " ran something (the frame:" + trovtest::ListedCommands(f.m_commands) +
                      ", the view:" + trovtest::ListedCommands(f.m_wndView.m_commands) + ")");
    };

    if (row.onto)
        step("the mouse onto what opens it", [&row, &f] { row.onto(f); });
    for (size_t i = 0; i < row.open.size(); ++i) {
        const bool bLast = i + 1 == row.open.size();
        step(bLast ? "opened" : "its menu opened", [&row, &f, &app, i, bLast] {
            f.m_bAutoMenuEnable = row.bAutoMenuEnable;
            f.m_commands.clear();
            f.m_wndView.m_commands.clear();
            row.open[i](f);
            if (!bLast)
                return;
            // The next step comes once an idle pass ran with the popup
            // open (a drop-down window opens after the hold's delay).
            auto passesOpen = std::make_shared<int>(-1);
            app.NextWhen("the popup open through an idle pass", [&row, &f, &app, passesOpen] {
                if (row.bar(f) == nullptr)
                    return false;
                if (*passesOpen < 0)
                    *passesOpen = app.IdlePasses();
                return app.IdlePasses() > *passesOpen;
            });
        });
    }
    step("after an idle pass", [expectStates] { expectStates("after an idle pass"); });
    step("after another idle pass, a greyed item clicked", [&row, &f, expectStates] {
        expectStates("after two idle passes");
        CZUDPToolBar* pBar = row.bar(f);
        if (CZUDPToolbarButton* pItem = row.greyedClick != 0 ? row.item(pBar, row.greyedClick) : nullptr)
            row.click(f, pBar, pItem, true);
    });
    step("the greyed item's click answered, an enabled item clicked", [&row, &f, &app, expectStates, nothingRan] {
        if (row.greyedClick != 0) {
            nothingRan("a click on the greyed " + Hex(row.greyedClick));
            expectStates("after the click on a greyed item");
        }
        CZUDPToolBar* pBar = row.bar(f);
        if (row.enabledClick == 0) {
            trovtest::PostKeyToFocus(VK_ESCAPE);
            return;
        }
        if (CZUDPToolbarButton* pItem = row.item(pBar, row.enabledClick))
            row.click(f, pBar, pItem, row.greyedClick == 0);
    });
    step("the enabled item's click answered", [&row, &f, &app] {
        const std::vector<UINT> expected = row.ranInView != 0 ? std::vector<UINT>{row.ranInView} : std::vector<UINT>{};
        app.Check(f.m_wndView.m_commands == expected,
                  "the view ran" + trovtest::ListedCommands(f.m_wndView.m_commands) + ", not" +
                      trovtest::ListedCommands(expected));
        app.Check(f.m_commands.empty(), "the frame ran" + trovtest::ListedCommands(f.m_commands));
        app.Check(row.bar(f) == nullptr, "it stayed open");
        app.Check(g_activePopupMenu == nullptr, "a popup menu stayed open");
        // What a failure left open goes, for the rows after.
        if (IsLiveWindow(g_activePopupMenu))
            g_activePopupMenu->SendMessage(WM_CLOSE);
        if (CZUDPDropDownToolbarButton* pShapes = f.Shapes(); pShapes != nullptr && pShapes->IsDropped())
            pShapes->openFrame->DestroyWindow();
        f.m_bAutoMenuEnable = TRUE;
    });
}

} // namespace

TEST(CommandTargetPopupLoopTest, APopupWhoseCommandsGoToTheViewGreysWhatTheViewDoesNotTake)
{
    trovtest::InitFrameworkForTests();
    toolbartest::ToolbarStateGuard toolbars;
    trovtest::MenuGlobalsScope menus;
    // The system's own modal menu would hold the loop: it is noted and
    // closes at once.
    std::vector<std::string> failures;
    ScopedSeam<BOOL(HMENU, UINT, int, int, HWND, const RECT*)> systemMenu{
        g_frameworkSeams.trackPopupMenu, [&failures](HMENU, UINT, int, int, HWND, const RECT*) {
            failures.push_back("the system's modal popup menu was shown, not the library's popup menu");
            return BOOL(0);
        }};
    trovtest::CScriptedApp app("Popups to the view");
    auto* pFrame = new CTargetFrame;
    if (!pFrame->Create(nullptr, "Popups to the view", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                        CRect(60, 60, 760, 460)) ||
        !pFrame->Build()) {
        if (pFrame->m_hWnd != nullptr)
            pFrame->DestroyWindow();
        delete pFrame;
        FAIL() << "the frame could not be made";
    }
    pFrame->ShowWindow(SW_SHOW);
    pFrame->UpdateWindow();
    ::SetForegroundWindow(pFrame->m_hWnd);
    pFrame->SetFocus();

    const std::vector<PopupRow> rows = PopupRows();
    trovtest::CStepTable table;
    for (const PopupRow& row : rows)
        AddRowSteps(row, *pFrame, app, table);
    const std::vector<std::string> found = app.RunTable(pFrame, table.Rows());
    failures.insert(failures.end(), found.begin(), found.end());
    pFrame->DestroyWindow();
    delete pFrame;
    trovtest::PumpPending();
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}
