// The popup menus of a library frame follow the update handlers of the
// frame their commands go to, at every idle pass of the application's
// loop while they are open: the menu bar's menus (opened by a click, and
// by Alt and the access key), a cascaded submenu, the menus of a
// toolbar's menu button, split menu button and colour menu button (none
// given a command target by the program), and the context menus the
// workspace shows for the frame and for a window inside it (that window's
// own handlers alone decide there, and what it takes nowhere reads
// disabled: a click would run nothing).  The frame's handlers disable one
// command, check a
// second and enable a third; a command with only a command handler is
// enabled, one without any handler is disabled while the frame's
// automatic menu enabling is on and enabled while it is off.  The states
// are read as the items hold them and, for the menu bar's menu, as a
// screen reader reads them.  A handler that turns its command back on
// enables it at the next pass; a click on an enabled item runs its
// command once, closes the menu and counts the use; a colour cell sets
// the button's colour, runs its command once and closes the colour popup.
// The same script runs in an SDI frame and in an MDI frame.
//
// Everything runs inside the application's loop (tests/common/
// ScriptedLoopWin.h): each step runs once an idle pass has run since the
// last one, and the steps post the messages a person's mouse and keyboard
// produce, the cursor where the mouse is.
#include "framework/ScopedValue.h"
#include "framework/win/FrameworkSeams.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "tests/common/ui/DockBars.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/ui/commandbars/ToolBarTestSupport.h"
#include "ui/commandbars/CmdUsageCount.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolBarColorButton.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/controls/ZUDPColorMenuButton.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/foundation/ZUDPContextMenuManager.h"
#include "ui/foundation/ZUDPWorkspace.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT ID_ON = 0x8B01;            // its handler enables it
constexpr UINT ID_OFF = 0x8B02;           // its handler enables it only while the frame allows it
constexpr UINT ID_CHECKED = 0x8B03;       // its handler checks it
constexpr UINT ID_COMMAND_ONLY = 0x8B04;  // a command handler, no update handler
constexpr UINT ID_NO_HANDLER = 0x8B05;    // no handler of any kind
constexpr UINT ID_DEEP = 0x8B06;          // in the submenu: a command handler only
constexpr UINT ID_DEEP_OFF = 0x8B07;      // in the submenu: its handler disables it
constexpr UINT ID_COLOR = 0x8B08;         // the colour button's command: a command handler only
constexpr UINT ID_SPLIT = 0x8B09;         // the split button's own command
constexpr UINT kContextMenuId = 0x8B20;   // the context menu's key with the context-menu manager
constexpr UINT kMenuBarId = AFX_IDW_TOOLBAR + 40;
constexpr UINT kToolBarId = AFX_IDW_TOOLBAR + 41;

// The items every menu of the script shows: five commands, a separator
// and a submenu of two.
HMENU MakeItemsMenu()
{
    HMENU hMore = ::CreatePopupMenu();
    ::AppendMenuA(hMore, MF_STRING, ID_DEEP, "&Deep");
    ::AppendMenuA(hMore, MF_STRING, ID_DEEP_OFF, "Deep o&ff");
    HMENU hItems = ::CreatePopupMenu();
    ::AppendMenuA(hItems, MF_STRING, ID_ON, "&On");
    ::AppendMenuA(hItems, MF_STRING, ID_OFF, "O&ff");
    ::AppendMenuA(hItems, MF_STRING, ID_CHECKED, "&Checked");
    ::AppendMenuA(hItems, MF_STRING, ID_COMMAND_ONLY, "Comm&and only");
    ::AppendMenuA(hItems, MF_STRING, ID_NO_HANDLER, "&No handler");
    ::AppendMenuA(hItems, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(hItems, MF_POPUP, UINT_PTR(hMore), "&More");
    return hItems;
}

// A menu bar's menu with the items under "&File".
HMENU MakeFrameMenu()
{
    HMENU hMenu = ::CreateMenu();
    ::AppendMenuA(hMenu, MF_POPUP, UINT_PTR(MakeItemsMenu()), "&File");
    return hMenu;
}

// A window of the program inside the frame that shows the same context
// menu for itself: its commands go to it, and only its own handlers (it
// runs On and disables Off) decide the items' states.
class CContextMenuView : public CWnd {
public:
    std::vector<UINT> m_commands;

protected:
    void OnContextMenu(CWnd* pWnd, CPoint point)
    {
        (void)pWnd;
        if (CZUDPWorkspace* pWorkspace = GetWorkspaceInstance())
            pWorkspace->ShowPopupMenu(kContextMenuId, point, this);
    }
    void OnOn() { m_commands.push_back(ID_ON); }
    void OnUpdateOff(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CContextMenuView, CWnd)
    ON_WM_CONTEXTMENU()
    ON_COMMAND(ID_ON, &ThisClass::OnOn)
    ON_UPDATE_COMMAND_UI(ID_OFF, &ThisClass::OnUpdateOff)
END_MESSAGE_MAP()

// The program's frame: a menu bar, a toolbar with a menu button, a split
// menu button and a colour menu button, a window of its own with a context
// menu, its commands' handlers in the message map as a program writes them
// (the map is the kind's own, below), the workspace's context menu on a
// right click, and the script's timer.
template <class TBase>
class CMenuScriptFrame : public TBase {
public:
    CZUDPMenuBar m_wndMenuBar;
    CZUDPToolBar m_wndToolBar;
    CContextMenuView m_wndView;
    HMENU m_hFrameMenu = nullptr;
    bool m_bOffAllowed = false;

    // The cursor the library reads: where the script's mouse is.
    CPoint m_ptCursor = CPoint(-1000, -1000);
    ScopedSeam<BOOL(POINT*)> m_cursorSeam{g_frameworkSeams.cursorPos, [this](POINT* p) {
                                              *p = m_ptCursor;
                                              return TRUE;
                                          }};

    ~CMenuScriptFrame() override
    {
        if (m_hFrameMenu != nullptr)
            ::DestroyMenu(m_hFrameMenu);
    }

    // The commands run since the last look.
    std::vector<UINT> TakeCommands()
    {
        std::vector<UINT> taken;
        taken.swap(m_commands);
        return taken;
    }

    // Dock bars, the menu bar over the frame's menu and the toolbar.
    bool Build()
    {
        if (!trovtest::AddDockBars(*this))
            return false;
        m_hFrameMenu = MakeFrameMenu();
        ::SetMenu(this->m_hWnd, m_hFrameMenu);
        if (!m_wndMenuBar.CreateBar(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, kMenuBarId))
            return false;
        m_wndMenuBar.SetDockableSides(CBRS_ALIGN_ANY);
        this->DockBarAtSite(&m_wndMenuBar, AFX_IDW_DOCKBAR_TOP, nullptr);

        if (!m_wndToolBar.CreatePane(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER, CRect(0, 0, 10, 10),
                                     this, kToolBarId, ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK))
            return false;
        m_wndToolBar.SetDockableSides(CBRS_ALIGN_ANY);
        HMENU hItems = MakeItemsMenu();
        auto* pTools = new CZUDPToolbarMenuButton(0, hItems, -1, "&Tools");
        auto* pSplit = new CZUDPToolbarMenuButton(ID_SPLIT, hItems, -1, "&Split");
        ::DestroyMenu(hItems);
        auto* pColor = new CZUDPColorMenuButton(ID_COLOR, "Co&lour");
        for (CZUDPToolbarButton* pButton : std::initializer_list<CZUDPToolbarButton*>{pTools, pSplit, pColor}) {
            pButton->showText = TRUE;
            if (m_wndToolBar.InsertButton(pButton) < 0) {
                delete pButton;
                return false;
            }
        }
        m_wndToolBar.RecalcLayoutNow();
        this->DockBarAtSite(&m_wndToolBar, AFX_IDW_DOCKBAR_TOP, nullptr);
        this->RecalcLayout();
        if (!m_wndView.Create(AfxRegisterWndClass(0), "View", WS_CHILD | WS_VISIBLE, CRect(20, 200, 220, 300), this,
                              0x7B00))
            return false;
        return true;
    }

    CZUDPToolbarMenuButton* ToolBarButton(int i) const
    {
        return DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, m_wndToolBar.GetButtonAt(i));
    }
    CZUDPColorMenuButton* ColorButton() const
    {
        return DYNAMIC_DOWNCAST(CZUDPColorMenuButton, m_wndToolBar.GetButtonAt(2));
    }

    // The mouse moved to a client point of a window, pressed and let go.
    void PostClickAt(HWND hWnd, CPoint ptClient) { trovtest::PostClickWithCursorAt(hWnd, ptClient, m_ptCursor); }
    // A click in the middle of a bar's button.
    void PostClickOn(CZUDPToolBar& bar, const CZUDPToolbarButton* pButton)
    {
        if (pButton != nullptr)
            PostClickAt(bar.m_hWnd, pButton->Rect().CenterPoint());
    }
    // The right button pressed and let go at a client point of a window.
    void PostRightClickAt(HWND hWnd, CPoint ptClient)
    {
        trovtest::PostRightClickWithCursorAt(hWnd, ptClient, m_ptCursor);
    }
    // Alt pressed and let go alone: the menu bar takes the focus.
    void PostLoneAlt()
    {
        HWND hFocus = ::GetFocus() != nullptr ? ::GetFocus() : this->m_hWnd;
        const LPARAM scan = LPARAM(::MapVirtualKeyA(VK_MENU, 0)) << 16;
        ::PostMessageA(hFocus, WM_SYSKEYDOWN, VK_MENU, 1 | scan | LPARAM(0x20000000));
        ::PostMessageA(hFocus, WM_SYSKEYUP, VK_MENU, 1 | scan | LPARAM(0xC0000000u));
    }
    // A key pressed and let go in the window that has the focus now.
    void PostKey(UINT nKey)
    {
        HWND hFocus = ::GetFocus() != nullptr ? ::GetFocus() : this->m_hWnd;
        trovtest::PostKeyPress(hFocus, nKey);
    }

    // The handlers, as a program writes them.
    void OnOn() { m_commands.push_back(ID_ON); }
    void OnOff() { m_commands.push_back(ID_OFF); }
    void OnChecked() { m_commands.push_back(ID_CHECKED); }
    void OnCommandOnly() { m_commands.push_back(ID_COMMAND_ONLY); }
    void OnDeep() { m_commands.push_back(ID_DEEP); }
    void OnDeepOff() { m_commands.push_back(ID_DEEP_OFF); }
    void OnColor() { m_commands.push_back(ID_COLOR); }
    void OnSplit() { m_commands.push_back(ID_SPLIT); }
    void OnUpdateOn(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    void OnUpdateOff(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bOffAllowed); }
    void OnUpdateChecked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    void OnUpdateDeepOff(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

    // The program's context menu, through its workspace.
    void OnContextMenu(CWnd* pWnd, CPoint point)
    {
        (void)pWnd;
        if (CZUDPWorkspace* pWorkspace = GetWorkspaceInstance())
            pWorkspace->ShowPopupMenu(kContextMenuId, point, this);
    }

private:
    std::vector<UINT> m_commands;
};

#define MENU_SCRIPT_FRAME_HANDLERS() \
    ON_WM_CONTEXTMENU() \
    ON_COMMAND(ID_ON, &ThisClass::OnOn) \
    ON_COMMAND(ID_OFF, &ThisClass::OnOff) \
    ON_COMMAND(ID_CHECKED, &ThisClass::OnChecked) \
    ON_COMMAND(ID_COMMAND_ONLY, &ThisClass::OnCommandOnly) \
    ON_COMMAND(ID_DEEP, &ThisClass::OnDeep) \
    ON_COMMAND(ID_DEEP_OFF, &ThisClass::OnDeepOff) \
    ON_COMMAND(ID_COLOR, &ThisClass::OnColor) \
    ON_COMMAND(ID_SPLIT, &ThisClass::OnSplit) \
    ON_UPDATE_COMMAND_UI(ID_ON, &ThisClass::OnUpdateOn) \
    ON_UPDATE_COMMAND_UI(ID_OFF, &ThisClass::OnUpdateOff) \
    ON_UPDATE_COMMAND_UI(ID_CHECKED, &ThisClass::OnUpdateChecked) \
    ON_UPDATE_COMMAND_UI(ID_DEEP_OFF, &ThisClass::OnUpdateDeepOff)

class CSdiMenuScriptFrame : public CMenuScriptFrame<CZUDPFrameWnd> {
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSdiMenuScriptFrame, CMenuScriptFrame<CZUDPFrameWnd>)
    MENU_SCRIPT_FRAME_HANDLERS()
END_MESSAGE_MAP()

class CMdiMenuScriptFrame : public CMenuScriptFrame<CZUDPMDIFrameWnd> {
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMdiMenuScriptFrame, CMenuScriptFrame<CZUDPMDIFrameWnd>)
    MENU_SCRIPT_FRAME_HANDLERS()
END_MESSAGE_MAP()

#undef MENU_SCRIPT_FRAME_HANDLERS

// An item's state as a popup's bar holds it.
struct ItemState {
    UINT id;
    bool disabled;
    bool checked;
};

// The open popup of a menu button (null when closed).
CZUDPPopupMenu* OpenPopupOf(const CZUDPToolbarMenuButton* pButton)
{
    // A popup clears its button's pointer as its window goes.
    return pButton != nullptr && pButton->IsDroppedDown() ? pButton->openPopup : nullptr;
}

// The script every frame runs.
template <class TFrame>
std::vector<trovtest::CScriptedApp::Step> WriteScript(TFrame& f, trovtest::CScriptedApp& app)
{
    // The items of the popup read as expected (present, disabled, checked).
    auto expectItems = [&f, &app](CZUDPPopupMenu* pPopup, const std::vector<ItemState>& items, const std::string& where) {
        app.Check(pPopup != nullptr, where + " is open");
        if (pPopup == nullptr)
            return;
        CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();
        for (const ItemState& item : items) {
            const int i = pBar->FindCommandIndex(item.id);
            char id[16];
            std::snprintf(id, sizeof id, "0x%X", item.id);
            app.Check(i >= 0, where + ": item " + id + " is shown");
            if (i < 0)
                continue;
            const UINT style = pBar->GetButtonAt(i)->style;
            app.Check(((style & TBBS_DISABLED) != 0) == item.disabled,
                    where + ": item " + id + (item.disabled ? " reads enabled" : " reads disabled"));
            app.Check(((style & TBBS_CHECKED) != 0) == item.checked,
                    where + ": item " + id + (item.checked ? " reads unchecked" : " reads checked"));
        }
    };
    // The five commands with the frame's automatic enabling on, Off as its
    // handler says now.
    auto expectCommands = [&f, &app, expectItems](CZUDPPopupMenu* pPopup, const std::string& where) {
        expectItems(pPopup,
                    {{ID_ON, false, false},
                     {ID_OFF, !f.m_bOffAllowed, false},
                     {ID_CHECKED, false, true},
                     {ID_COMMAND_ONLY, false, false},
                     {ID_NO_HANDLER, f.m_bAutoMenuEnable != FALSE, false}},
                    where);
    };
    // The commands since the step before are exactly these, each counted
    // once as used.
    auto usesBefore = std::make_shared<std::vector<UINT>>();
    auto takeUses = [usesBefore] {
        usesBefore->clear();
        for (UINT nID : {ID_ON, ID_COMMAND_ONLY, ID_DEEP, ID_COLOR})
            usesBefore->push_back(g_commandUsage.GetCount(nID));
    };
    auto expectRan = [&f, &app, usesBefore](const std::vector<UINT>& expected, const std::string& what) {
        const std::vector<UINT> ran = f.TakeCommands();
        app.Check(ran == expected, what + " (commands run:" + trovtest::ListedCommands(ran) + ")");
        const UINT ids[] = {ID_ON, ID_COMMAND_ONLY, ID_DEEP, ID_COLOR};
        for (size_t i = 0; i < usesBefore->size(); ++i) {
            UINT nExpected = (*usesBefore)[i];
            for (UINT nRan : expected)
                nExpected += nRan == ids[i] ? 1 : 0;
            app.Check(g_commandUsage.GetCount(ids[i]) == nExpected, what + ": the uses counted for " + trovtest::ListedCommands({ids[i]}) +
                                                                      " are " +
                                                                      std::to_string(g_commandUsage.GetCount(ids[i])));
        }
        // The frame forgets its current popup as that popup's window goes.
        app.Check(g_activePopupMenu == nullptr, what + ": a popup menu stayed open");
    };
    auto fileMenu = [&f, &app] { return OpenPopupOf(f.m_wndMenuBar.FindOpenMenuButton()); };
    // A screen reader in another process reads each item's state: the
    // unavailable (0x1) and checked (0x10) bits as the items hold them.
    auto expectScreenReaderStates = [&f, &app](CZUDPPopupMenu* pPopup, const std::string& where) {
        if (pPopup == nullptr)
            return;
        std::map<std::string, unsigned long> states;
        for (const std::string& line : trovtest::RunAccessibleProbe(pPopup->GetMenuBar()->m_hWnd, "states")) {
            const size_t name = line.find(" name="), state = line.rfind(" state=0x");
            if (line.compare(0, 3, "id=") == 0 && name != std::string::npos && state != std::string::npos && state > name)
                states[line.substr(name + 6, state - name - 6)] = std::stoul(line.substr(state + 9), nullptr, 16);
        }
        const struct {
            const char* name;
            unsigned long bits;
        } expected[] = {{"On", 0}, {"Off", STATE_SYSTEM_UNAVAILABLE}, {"Checked", STATE_SYSTEM_CHECKED},
                        {"Command only", 0}, {"No handler", STATE_SYSTEM_UNAVAILABLE}, {"More", 0}};
        for (const auto& item : expected) {
            const auto found = states.find(item.name);
            app.Check(found != states.end(), where + ": a screen reader finds " + item.name);
            char bits[16];
            std::snprintf(bits, sizeof bits, "0x%lX", found != states.end() ? found->second : 0ul);
            if (found != states.end())
                app.Check((found->second & (STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_CHECKED)) == item.bits,
                        where + ": a screen reader reads " + item.name + " with the state bits " + bits);
        }
    };
    auto itemOf = [](CZUDPPopupMenu* pPopup, UINT nID) -> CZUDPToolbarButton* {
        if (pPopup == nullptr)
            return nullptr;
        return pPopup->GetMenuBar()->GetButtonAt(pPopup->GetMenuBar()->FindCommandIndex(nID));
    };
    auto clickItem = [&f, &app, itemOf](CZUDPPopupMenu* pPopup, UINT nID) {
        CZUDPToolbarButton* pItem = itemOf(pPopup, nID);
        app.Check(pItem != nullptr, "the item to click is there");
        if (pItem != nullptr)
            f.PostClickOn(*pPopup->GetMenuBar(), pItem);
    };
    // A click in the drop-down arrow of a toolbar button.
    auto clickArrow = [&f, &app](CZUDPToolbarMenuButton* pButton) {
        app.Check(pButton != nullptr && !pButton->arrowRect.IsRectEmpty(), "the button shows its drop-down arrow");
        if (pButton != nullptr)
            f.PostClickAt(f.m_wndToolBar.m_hWnd, pButton->arrowRect.CenterPoint());
    };
    auto colorPopup = [&f, &app] { return static_cast<CColorPopup*>(OpenPopupOf(f.ColorButton())); };
    auto firstCell = [](CColorPopup* pPopup) -> CZUDPToolBarColorButton* {
        if (pPopup == nullptr)
            return nullptr;
        CZUDPColorBar& bar = pPopup->GetColorBar();
        for (int i = 0; i < bar.GetCount(); ++i) {
            auto* pCell = DYNAMIC_DOWNCAST(CZUDPToolBarColorButton, bar.GetButtonAt(i));
            if (pCell != nullptr && pCell->IsColorCell() && !pCell->isPreview && !pCell->Rect().IsRectEmpty())
                return pCell;
        }
        return nullptr;
    };
    auto chosenColor = std::make_shared<COLORREF>(COLORREF(-1));

    return {
        // The menu bar's File menu, opened by a click on its title.
        [&f, &app, takeUses] {
            app.Check(f.m_wndMenuBar.GetCount() > 0, "the menu bar shows the frame's menu");
            takeUses();
            f.PostClickOn(f.m_wndMenuBar, f.m_wndMenuBar.GetButtonAt(0));
        },
        // An idle pass has run with it open: every item reads what its
        // handler says.  Then Off's handler allows it.
        [&f, &app, fileMenu, expectCommands, expectItems, expectScreenReaderStates] {
            expectCommands(fileMenu(), "File opened by a click, after an idle pass");
            expectItems(fileMenu(), {{UINT(-1), false, false}}, "File's submenu item");
            expectScreenReaderStates(fileMenu(), "File opened by a click, after an idle pass");
            f.m_bOffAllowed = true;
        },
        [&f, &app, fileMenu, expectCommands, clickItem] {
            expectCommands(fileMenu(), "File, at the pass after Off's handler allowed it");
            clickItem(fileMenu(), ID_ON);
        },
        [&f, &app, expectRan, takeUses] {
            expectRan({ID_ON}, "a click on On in File runs it once and closes File");
            f.m_bOffAllowed = false;
            takeUses();
            f.PostLoneAlt();
        },
        // Alt, then F: the access key opens File.
        [&f, &app] {
            app.Check(::GetFocus() == f.m_wndMenuBar.m_hWnd, "Alt alone gave the menu bar the focus");
            f.PostKey('F');
        },
        [&f, &app, fileMenu, expectCommands] {
            expectCommands(fileMenu(), "File opened by Alt and F, after an idle pass");
            f.PostKey('M');
        },
        // M opens the cascaded submenu.
        [&f, &app, fileMenu, expectItems] {
            CZUDPToolbarMenuButton* pMore =
                fileMenu() != nullptr ? fileMenu()->GetMenuBar()->FindOpenMenuButton() : nullptr;
            expectItems(OpenPopupOf(pMore), {{ID_DEEP, false, false}, {ID_DEEP_OFF, true, false}},
                        "More opened by M, after an idle pass");
        },
        [&f, &app, fileMenu, clickItem] {
            CZUDPToolbarMenuButton* pMore =
                fileMenu() != nullptr ? fileMenu()->GetMenuBar()->FindOpenMenuButton() : nullptr;
            clickItem(OpenPopupOf(pMore), ID_DEEP);
        },
        [&f, &app, expectRan, takeUses] {
            expectRan({ID_DEEP}, "a click on Deep in the submenu runs it once and closes the menus");
            takeUses();
            f.PostClickOn(f.m_wndToolBar, f.ToolBarButton(0));
        },
        // The toolbar's menu button.
        [&f, &app, expectCommands] { expectCommands(OpenPopupOf(f.ToolBarButton(0)), "Tools, after an idle pass"); },
        [&f, &app, expectCommands, clickItem] {
            expectCommands(OpenPopupOf(f.ToolBarButton(0)), "Tools, after two idle passes");
            clickItem(OpenPopupOf(f.ToolBarButton(0)), ID_ON);
        },
        [&f, &app, expectRan, takeUses, clickArrow] {
            expectRan({ID_ON}, "a click on On in Tools runs it once and closes Tools");
            takeUses();
            clickArrow(f.ToolBarButton(1));
        },
        // The split menu button's arrow.
        [&f, &app, expectCommands, clickItem] {
            expectCommands(OpenPopupOf(f.ToolBarButton(1)), "Split's menu, after an idle pass");
            clickItem(OpenPopupOf(f.ToolBarButton(1)), ID_COMMAND_ONLY);
        },
        [&f, &app, expectRan, takeUses, clickArrow] {
            expectRan({ID_COMMAND_ONLY}, "a click on Command only in Split's menu runs it once and closes it");
            takeUses();
            clickArrow(f.ColorButton());
        },
        // The colour menu button's palette.
        [&f, &app, colorPopup, firstCell] {
            CColorPopup* pPopup = colorPopup();
            app.Check(pPopup != nullptr, "the colour palette is open");
            CZUDPToolBarColorButton* pCell = firstCell(pPopup);
            app.Check(pCell != nullptr, "the palette shows colour cells");
            if (pPopup != nullptr) {
                CZUDPColorBar& bar = pPopup->GetColorBar();
                for (int i = 0; i < bar.GetCount(); ++i)
                    app.Check((bar.GetButtonAt(i)->style & TBBS_DISABLED) == 0,
                            "after an idle pass, palette entry " + std::to_string(i) + " reads disabled");
            }
        },
        [&f, &app, colorPopup, firstCell, chosenColor] {
            CZUDPToolBarColorButton* pCell = firstCell(colorPopup());
            if (pCell != nullptr) {
                *chosenColor = pCell->color;
                f.PostClickOn(colorPopup()->GetColorBar(), pCell);
            }
        },
        [&f, &app, expectRan, takeUses, chosenColor] {
            expectRan({ID_COLOR}, "a click on a colour cell runs the colour command once and closes the palette");
            app.Check(f.ColorButton() != nullptr && f.ColorButton()->GetColor() == *chosenColor,
                    "the clicked cell's colour is the button's colour");
            takeUses();
            // A right click where the frame shows no bar.
            CRect rectClient;
            HWND hClient = f.m_hWnd;
            if (CMDIFrameWnd* pMdi = DYNAMIC_DOWNCAST(CMDIFrameWnd, &f))
                hClient = pMdi->m_hWndMDIClient;
            ::GetClientRect(hClient, &rectClient);
            f.PostRightClickAt(hClient, CPoint(rectClient.CenterPoint().x, rectClient.bottom - 20));
        },
        // The context menu the workspace shows for the frame.
        [&f, &app, expectCommands] { expectCommands(g_activePopupMenu, "the context menu, after an idle pass"); },
        [&f, &app, clickItem] { clickItem(g_activePopupMenu, ID_ON); },
        [&f, &app, expectRan, takeUses] {
            expectRan({ID_ON}, "a click on On in the context menu runs it once and closes it");
            takeUses();
            CRect rectView;
            f.m_wndView.GetClientRect(&rectView);
            f.PostRightClickAt(f.m_wndView.m_hWnd, rectView.CenterPoint());
        },
        // The context menu the window inside the frame shows for itself:
        // its commands go to the window, so the frame's commands read
        // disabled there.  (Checked is left out: the frame's menu update as
        // the menu opens checks it, and the window has no say about it.)
        [&f, &app, expectItems] {
            expectItems(g_activePopupMenu,
                        {{ID_ON, false, false},
                         {ID_OFF, true, false},
                         {ID_COMMAND_ONLY, true, false},
                         {ID_NO_HANDLER, true, false}},
                        "the window's context menu, after an idle pass");
        },
        [&f, &app, clickItem] { clickItem(g_activePopupMenu, ID_ON); },
        [&f, &app, usesBefore, takeUses] {
            app.Check(f.TakeCommands().empty(), "a click on On in the window's context menu ran a command in the frame");
            app.Check(g_commandUsage.GetCount(ID_ON) == usesBefore->front() + 1,
                    "a click on On in the window's context menu counts one use of On");
            app.Check(g_activePopupMenu == nullptr, "the window's context menu stayed open after the click");
            std::vector<UINT> ran;
            ran.swap(f.m_wndView.m_commands);
            app.Check(ran == std::vector<UINT>{ID_ON},
                    "a click on On in the window's context menu runs it once in the window (commands run:" +
                        trovtest::ListedCommands(ran) + ")");
            takeUses();
            // Without the frame's automatic enabling, an item without a
            // handler stays enabled.
            f.m_bAutoMenuEnable = FALSE;
            f.PostClickOn(f.m_wndMenuBar, f.m_wndMenuBar.GetButtonAt(0));
        },
        [&f, &app, fileMenu, expectCommands] {
            expectCommands(fileMenu(), "File without automatic enabling, after an idle pass");
            f.PostKey(VK_ESCAPE);
        },
        [&f, &app] {
            app.Check(g_activePopupMenu == nullptr, "Escape closed File");
            f.m_bAutoMenuEnable = TRUE;
        },
    };
}

// The application's scripted loop, with a workspace that keeps the
// context menu.
class CScriptApp : public trovtest::CScriptedApp, public CZUDPWorkspace {
public:
    CScriptApp() : CScriptedApp("Popup menu commands") {}
};

template <class TFrame>
std::vector<std::string> RunScriptInFrame()
{
    trovtest::InitFrameworkForTests();
    toolbartest::ToolbarStateGuard toolbars;   // puts the accessibility switch back too
    trovtest::MenuGlobalsScope menus;
    std::vector<std::string> failures;
    // The items' accessible objects reach the screen reader through COM.
    g_uiEnvironment.m_accessibility = TRUE;
    struct OleScope {
        bool bInitialized = SUCCEEDED(::OleInitialize(nullptr));
        ~OleScope()
        {
            if (bInitialized)
                ::OleUninitialize();
        }
    } ole;
    // The system's own modal menu would hold the loop (no idle pass, no
    // script step) until a person closes it: it is noted and closes at once.
    ScopedSeam<BOOL(HMENU, UINT, int, int, HWND, const RECT*)> systemMenu{
        g_frameworkSeams.trackPopupMenu, [&failures](HMENU, UINT, int, int, HWND, const RECT*) {
            failures.push_back("the system's modal popup menu was shown, not the library's popup menu");
            return BOOL(0);
        }};
    CScriptApp app;
    if (!app.CreateContextMenuManager())
        return {"the context-menu manager could not be made"};
    HMENU hContext = ::CreateMenu();
    ::AppendMenuA(hContext, MF_POPUP, UINT_PTR(MakeItemsMenu()), "Context");
    if (!g_contextMenuManager->AddMenu("Items", kContextMenuId, hContext)) {
        ::DestroyMenu(hContext);
        return {"the context menu could not be registered"};
    }

    TFrame* pFrame = new TFrame;
    if (!pFrame->Create(nullptr, "Popup menu commands", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                        CRect(60, 60, 700, 460)) ||
        !pFrame->Build()) {
        if (pFrame->m_hWnd != nullptr)
            pFrame->DestroyWindow();
        delete pFrame;
        return {"the frame could not be made"};
    }
    pFrame->ShowWindow(SW_SHOW);
    pFrame->UpdateWindow();
    ::SetForegroundWindow(pFrame->m_hWnd);
    pFrame->SetFocus();
    const std::vector<std::string> found = app.RunScript(pFrame, WriteScript(*pFrame, app));
    failures.insert(failures.end(), found.begin(), found.end());
    pFrame->DestroyWindow();
    delete pFrame;
    // What the closed frame posted goes with it.
    trovtest::PumpPending();
    return failures;
}

} // namespace

TEST(PopupMenuIdleUpdateTest, AnSdiFramesPopupMenusFollowItsHandlersAcrossIdlePasses)
{
    const std::vector<std::string> failures = RunScriptInFrame<CSdiMenuScriptFrame>();
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

TEST(PopupMenuIdleUpdateTest, AnMdiFramesPopupMenusFollowItsHandlersAcrossIdlePasses)
{
    const std::vector<std::string> failures = RunScriptInFrame<CMdiMenuScriptFrame>();
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}
