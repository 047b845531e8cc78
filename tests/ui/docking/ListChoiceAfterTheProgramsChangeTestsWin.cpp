// Lists that name what the program may change while they are open, opened
// by the system's own mouse, while the program changes what they list on a
// timer of its own: the list of tabs of a tab window and of an MDI tab
// group, an MDI program's Window menu and a document tab's menu (a
// document closed), a toolbar's options list (a button taken off) and an
// Outlook bar's options dialog (a page removed).  What the user then clicks in the list is what it acts on,
// wherever the change moved it; what went meanwhile leaves all else as it
// was.  The system's input goes to the desktop of the thread that sends
// it: the suite runs on a desktop of its own.
#include "framework/win/WindowHelpers.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/SystemInputScriptWin.h"
#include "tests/common/ui/DockBars.h"
#include "tests/common/ui/DocumentMenu.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/common/ui/PopupMenuItems.h"
#include "tests/common/ui/TabPageClose.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPCustomizeButton.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/docking/ZUDPAutoHideBars.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPMainClientAreaWnd.h"
#include "ui/docking/ZUDPTabWnd.h"
#include "ui/foundation/ZUDPContextMenuManager.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/ribbon/ZUDPOutlookBar.h"
#include "ui/ribbon/ZUDPOutlookOptionsDlg.h"
#include "ui/ribbon/ZUDPOutlookWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The program's timer that closes a page or a document.
constexpr UINT_PTR kCloseTimer = 0x7A11;

// The program's own timer on its frame: what it does runs once, from the
// loop that dispatches its WM_TIMER (a menu's, while one is open).
std::function<void()> g_listTimerAction;
void CALLBACK RunListTimer(HWND hWnd, UINT, UINT_PTR idEvent, DWORD)
{
    ::KillTimer(hWnd, idEvent);
    std::function<void()> action;
    action.swap(g_listTimerAction);
    if (action)
        action();
}

// The labels sort as the tabs stand, so that the list shows them in the
// row's order.
const char* const kLabels[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel"};

// What the program closes while the list is open, and what the user
// clicks in it then.
struct ChoiceRow {
    const char* closed;
    const char* chosen;
};
// Each kind twice: a page listed before the chosen one closed (the chosen
// one moves a place to the front), and the chosen one itself closed.
const ChoiceRow kChoiceRows[] = {
    {"Bravo", "Delta"},
    {"Foxtrot", "Foxtrot"},
    {"Charlie", "Echo"},
    {"Golf", "Golf"},
};

// The program's close timer has fired on the window: it stops, and the
// window is closed as the program closes it (its own WM_CLOSE).
bool ClosedOnTheTimer(CWnd& wnd, UINT message, WPARAM wParam)
{
    if (message != WM_TIMER || wParam != kCloseTimer)
        return false;
    wnd.KillTimer(kCloseTimer);
    wnd.SendMessage(WM_CLOSE);
    return true;
}

// A page of a tab window: on the program's timer it closes; closed, it
// leaves its tab window.
class CTimedPage : public CWnd {
public:
    BOOL Make(CWnd* pParent, UINT nID)
    {
        return CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, 10, 10), pParent, nID);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (ClosedOnTheTimer(*this, message, wParam))
            return 0;
        if (message == WM_CLOSE) {
            trovtest::TakeTabOutOfItsTabWindow(*this);
            ShowWindow(SW_HIDE);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A document of the MDI program: on the program's timer it closes as the
// program closes it (its own WM_CLOSE).
class CTimedChild : public CZUDPMDIChildWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (ClosedOnTheTimer(*this, message, wParam))
            return 0;
        return CZUDPMDIChildWnd::WindowProc(message, wParam, lParam);
    }
};

// The screen middle of the open list's item with the text; (-1, -1) when
// no list is open or it has no such item.
CPoint ListItemCentre(const std::string& text) { return trovtest::PopupItemCentre(g_activePopupMenu, text); }

// The rows of the script for one choice, twice each kind: the list opened
// by a click on its button, the program's timer closing a page while it is
// open, the page clicked in it; then what shows.  The tab window is found
// anew at each row (a group may go when its last document closes).
void AddChoiceRounds(trovtest::CSystemInputScript& script, std::function<CZUDPTabWnd*()> tabs,
                     std::function<HWND(const char*)> windowOf)
{
    trovtest::CScriptedApp& app = script.App();
    auto label = [](CZUDPTabWnd* pTabs, HWND hWnd) {
        const int iTab = pTabs != nullptr && hWnd != nullptr ? pTabs->FindTabByWindow(hWnd) : -1;
        CString text;
        if (iTab >= 0)
            pTabs->GetTabLabelText(iTab, text);
        if (iTab >= 0)
            return "\"" + std::string((LPCTSTR)text) + "\"";
        return std::string(hWnd != nullptr ? "a page closed meanwhile" : "no page");
    };
    auto activeBefore = std::make_shared<HWND>(nullptr);
    for (const ChoiceRow& row : kChoiceRows) {
        const bool bChosenCloses = std::string(row.closed) == row.chosen;
        script.Prefix(std::string(row.closed) + " closed by the program while the list is open, " + row.chosen +
                      " clicked in it: ");
        script.Row("the page shown noted", [tabs, activeBefore] {
            CZUDPTabWnd* pTabs = tabs();
            CWnd* pActive = pTabs != nullptr ? pTabs->GetActiveTabWindow() : nullptr;
            *activeBefore = pActive != nullptr ? pActive->GetSafeHwnd() : nullptr;
        });
        script.ClickOn("the tab list button", [tabs] {
            CZUDPTabWnd* pTabs = tabs();
            if (pTabs == nullptr)
                return CPoint(-1, -1);
            CZUDTabButton& button = pTabs->GetScrollRightButton();
            if (!IsLiveWindow(&button) || !button.IsWindowVisible() || !button.IsWindowEnabled())
                return CPoint(-1, -1);
            CRect rect;
            button.GetWindowRect(&rect);
            return rect.CenterPoint();
        });
        script.Expect("the list open, listing both", [&app, row] {
            app.Check(IsLiveWindow(g_activePopupMenu), "no tab list opened");
            app.Check(ListItemCentre(row.closed).x >= 0, std::string("the list does not show ") + row.closed);
            app.Check(ListItemCentre(row.chosen).x >= 0, std::string("the list does not show ") + row.chosen);
        });
        script.Row(std::string("the program's timer closes ") + row.closed, [&app, tabs, windowOf, row] {
            const HWND hClosed = windowOf(row.closed);
            app.Check(hClosed != nullptr && ::SetTimer(hClosed, kCloseTimer, 10, nullptr) != 0,
                      std::string("no timer on ") + row.closed);
            app.NextWhen(std::string(row.closed) + "'s tab gone", [tabs, hClosed] {
                CZUDPTabWnd* pTabs = tabs();
                return pTabs == nullptr || pTabs->FindTabByWindow(hClosed) < 0;
            });
        });
        script.Expect("the list still open", [&app] {
            app.Check(IsLiveWindow(g_activePopupMenu), "the list closed with the page");
        });
        script.ClickOn(std::string("the list's ") + row.chosen, [row] { return ListItemCentre(row.chosen); });
        script.Expect("the list closed", [&app] {
            app.Check(!IsLiveWindow(g_activePopupMenu), "the list is still open");
        });
        script.Expect(bChosenCloses ? "the page shown before still shown" : std::string("the page shown: ") + row.chosen,
                      [&app, tabs, windowOf, row, bChosenCloses, activeBefore, label] {
                          CZUDPTabWnd* pTabs = tabs();
                          CWnd* pActive = pTabs != nullptr ? pTabs->GetActiveTabWindow() : nullptr;
                          const HWND hActive = pActive != nullptr ? pActive->GetSafeHwnd() : nullptr;
                          const HWND hExpected = bChosenCloses ? *activeBefore : windowOf(row.chosen);
                          app.Check(hActive == hExpected && hActive != nullptr,
                                    "the list showed " + label(pTabs, hActive) + ", not " + label(pTabs, hExpected));
                      });
    }
}

} // namespace

// A tab window that fills a frame, its scroll-right button listing the
// tabs.
TEST(ListChoiceMouseTest, APageChosenAfterTheProgramClosedAnotherShowsInATabWindow)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    CZUDPContextMenuManager contextMenus;
    trovtest::CScriptedApp app("Tab list chosen after the program closed a page");
    CZUDPFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "Tab list", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(60, 60, 460, 360)));
    CZUDPTabWnd tabs;
    ASSERT_TRUE(tabs.CreateWithStyle(CZUDPTabWnd::TabStyle3DScrolled, CRect(0, 0, 100, 100), &frame,
                                     AFX_IDW_PANE_FIRST, TabLocationTop));
    std::vector<std::unique_ptr<CTimedPage>> pages;
    for (const char* pszLabel : kLabels) {
        auto page = std::make_unique<CTimedPage>();
        ASSERT_TRUE(page->Make(&tabs, UINT(400 + pages.size())));
        ASSERT_GE(tabs.AppendTab(page.get(), pszLabel, -1, FALSE), 0);
        pages.push_back(std::move(page));
    }
    tabs.EnableTabListMenu(TRUE);
    frame.RecalcLayout();
    frame.ShowWindow(SW_SHOW);
    frame.UpdateWindow();
    ::SetForegroundWindow(frame.m_hWnd);
    trovtest::PumpPending();

    trovtest::CSystemInputScript script(app);
    AddChoiceRounds(
        script, [&tabs]() -> CZUDPTabWnd* { return IsLiveWindow(&tabs) ? &tabs : nullptr; },
        [&pages](const char* pszLabel) -> HWND {
            for (size_t i = 0; i < pages.size(); ++i)
                if (std::string(kLabels[i]) == pszLabel)
                    return pages[i]->GetSafeHwnd();
            return nullptr;
        });
    trovtest::RunScriptThenClose(app, script, frame);
}

// An MDI program whose documents show in tab groups, each group's
// scroll-right button listing its tabs; the documents close as the program
// closes them (their own WM_CLOSE), and the client area takes their tabs
// away.
TEST(ListChoiceMouseTest, ADocumentChosenAfterTheProgramClosedAnotherIsActiveInAnMDITabGroup)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    CZUDPContextMenuManager contextMenus;
    trovtest::CScriptedApp app("Tab group's list chosen after the program closed a document");
    CZUDPMDIFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "Tab groups", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(40, 40, 480, 380)));
    CZUDPMDITabOptions options;
    options.m_bTabList = TRUE;
    frame.EnableMDITabGroups(TRUE, options);
    frame.ShowWindow(SW_SHOW);
    frame.UpdateWindow();
    ::SetForegroundWindow(frame.m_hWnd);
    std::vector<std::unique_ptr<CTimedChild>> children;
    const DWORD dwStyle = (WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW) & ~WS_SYSMENU;
    for (const char* pszLabel : kLabels) {
        children.push_back(std::make_unique<CTimedChild>());
        ASSERT_TRUE(children.back()->Create(nullptr, pszLabel, dwStyle, CFrameWnd::rectDefault, &frame));
        trovtest::PumpPending();
    }
    // The first document active, as after the program opened them.
    frame.MDIActivate(children.front().get());
    trovtest::PumpPending();
    CZUDPMainClientAreaWnd& area = frame.GetClientArea();
    ASSERT_EQ(1, int(area.GetTabGroups().GetCount()));

    trovtest::CSystemInputScript script(app);
    const HWND hFrame = frame.GetSafeHwnd();
    auto group = [&area, hFrame]() -> CZUDPTabWnd* {
        if (!::IsWindow(hFrame) || area.GetTabGroups().IsEmpty())
            return nullptr;
        return static_cast<CZUDPTabWnd*>(area.GetTabGroups().GetHead());
    };
    AddChoiceRounds(script, group, [&children](const char* pszLabel) -> HWND {
        for (size_t i = 0; i < children.size(); ++i)
            if (std::string(kLabels[i]) == pszLabel)
                return ::IsWindow(children[i]->GetSafeHwnd()) ? children[i]->GetSafeHwnd() : nullptr;
        return nullptr;
    });
    script.Expect("the document shown is the active one", [&app, &frame, group] {
        CZUDPTabWnd* pGroup = group();
        CWnd* pActive = pGroup != nullptr ? pGroup->GetActiveTabWindow() : nullptr;
        app.Check(pActive != nullptr && pActive->GetSafeHwnd() == frame.MDIGetActiveHwnd(),
                  "the group's active tab is not the MDI client's active document");
    });
    trovtest::RunScriptThenClose(app, script, frame);
}

namespace {

// The toolbar's buttons: text buttons of the program's commands.
const UINT kButtonCommands[] = {0x8D01, 0x8D02, 0x8D03, 0x8D04, 0x8D05, 0x8D06, 0x8D07, 0x8D08};
const char* const kButtonTexts[] = {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight"};

// The open submenu of a menu's item (-1: the last item); null when the
// menu or the submenu is not open.
CZUDPPopupMenu* SubmenuOf(CZUDPPopupMenu* pMenu, int iItem)
{
    if (pMenu == nullptr || !IsLiveWindowOf(pMenu->GetSafeHwnd(), pMenu))
        return nullptr;
    if (iItem < 0)
        iItem = pMenu->CountItems() - 1;
    auto* pItem = iItem >= 0 && iItem < pMenu->CountItems()
                      ? DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, pMenu->ItemAt(iItem))
                      : nullptr;
    CZUDPPopupMenu* pSub = pItem != nullptr ? pItem->openPopup : nullptr;
    return pSub != nullptr && IsLiveWindowOf(pSub->GetSafeHwnd(), pSub) ? pSub : nullptr;
}

// The screen middle of a menu's item (-1: the last); (-1, -1) when the
// menu is not open.
CPoint ItemCentre(CZUDPPopupMenu* pMenu, int iItem)
{
    if (pMenu == nullptr || !IsLiveWindowOf(pMenu->GetSafeHwnd(), pMenu))
        return CPoint(-1, -1);
    if (iItem < 0)
        iItem = pMenu->CountItems() - 1;
    if (iItem < 0 || iItem >= pMenu->CountItems())
        return CPoint(-1, -1);
    CRect rect = pMenu->ItemAt(iItem)->rect;
    pMenu->GetMenuBar()->ClientToScreen(&rect);
    return rect.CenterPoint();
}

// A frame with a toolbar, "Standard", along its top: the buttons the test
// puts on it, then its options button; shown in front.
struct COptionsToolbarFrame {
    CZUDPFrameWnd frame;
    CZUDPToolBar bar;
    CCustomizeButton* pOverflow = nullptr;

    void Make(int nWidth, UINT nBarId, const std::function<void(CZUDPToolBar&)>& addButtons)
    {
        ASSERT_TRUE(frame.Create(nullptr, "Options list", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                 CRect(60, 60, 60 + nWidth, 360)));
        ASSERT_TRUE(bar.CreateBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, nBarId));
        bar.SetWindowText("Standard");
        addButtons(bar);
        bar.SetOverflowButton(TRUE, 0x8400, "Customize...", TRUE);
        frame.RegisterBar(&bar);
        frame.RecalcLayout();
        frame.ShowWindow(SW_SHOW);
        frame.UpdateWindow();
        ::SetForegroundWindow(frame.m_hWnd);
        trovtest::PumpPending();
        pOverflow = bar.GetOverflowButton();
        ASSERT_NE(nullptr, pOverflow);
    }
};

// The open menu of a toolbar's options button; null when it is not open.
CZUDPPopupMenu* OptionsMenuOf(CCustomizeButton* pOverflow)
{
    CZUDPPopupMenu* pMenu = pOverflow != nullptr ? pOverflow->openPopup : nullptr;
    return pMenu != nullptr && IsLiveWindowOf(pMenu->GetSafeHwnd(), pMenu) ? pMenu : nullptr;
}

// The open list of the options menu's "Add or Remove Buttons" entry for
// the toolbar: a row per button; null when it is not open.
CZUDPPopupMenu* OptionRowsOf(CCustomizeButton* pOverflow)
{
    return SubmenuOf(SubmenuOf(OptionsMenuOf(pOverflow), -1), 0);
}

// The rows of the script that open a toolbar's list of its buttons with
// the mouse: its options button, "Add or Remove Buttons", the toolbar's
// entry.
void AddOpenOptionRows(trovtest::CSystemInputScript& script, CZUDPToolBar& bar, CCustomizeButton* pOverflow)
{
    trovtest::CScriptedApp& app = script.App();
    script.ClickOn("the options button", [&bar, pOverflow] {
        CRect rect = pOverflow != nullptr ? pOverflow->rect : CRect();
        if (rect.IsRectEmpty() || !bar.IsWindowVisible())
            return CPoint(-1, -1);
        bar.ClientToScreen(&rect);
        return rect.CenterPoint();
    });
    script.ClickOn("Add or Remove Buttons", [pOverflow] { return ItemCentre(OptionsMenuOf(pOverflow), -1); });
    script.Row("its list open", [&app, pOverflow] {
        app.NextWhen("Add or Remove Buttons open",
                     [pOverflow] { return SubmenuOf(OptionsMenuOf(pOverflow), -1) != nullptr; });
    });
    script.ClickOn("the toolbar's entry",
                   [pOverflow] { return ItemCentre(SubmenuOf(OptionsMenuOf(pOverflow), -1), 0); });
    script.Row("the rows open", [&app, pOverflow] {
        app.NextWhen("the toolbar's rows", [pOverflow] { return OptionRowsOf(pOverflow) != nullptr; });
    });
}

// The rows that close the list and the menus under it with Escape.
void AddCloseOptionMenus(trovtest::CSystemInputScript& script, CCustomizeButton* pOverflow)
{
    trovtest::CScriptedApp& app = script.App();
    script.TypePaced({{"Escape", VK_ESCAPE}, {"Escape", VK_ESCAPE}, {"Escape", VK_ESCAPE}}, 100);
    script.Expect("the menus closed", [&app, pOverflow] {
        app.Check(OptionsMenuOf(pOverflow) == nullptr, "the options menu is still open");
    });
}

// The toolbar's buttons as it shows them, each named by name, a hidden one
// marked: "One, Two (hidden), Three".  With removed and turned named: as
// they should show once the button named removed is off the toolbar and
// the one named turned was hidden or shown again.
std::string ButtonsShown(CZUDPToolBar& bar, const std::function<std::string(const CZUDPToolbarButton&)>& name,
                         const std::string& removed = std::string(), const std::string& turned = std::string())
{
    std::string text;
    for (int i = 0; i < bar.GetCount(); ++i) {
        CZUDPToolbarButton* pButton = bar.GetButtonAt(i);
        if (pButton == nullptr || pButton == bar.GetOverflowButton() || pButton->IsSeparator())
            continue;
        const std::string label = name(*pButton);
        if (!removed.empty() && label == removed)
            continue;
        const bool bVisible = !turned.empty() && label == turned ? !pButton->visible : pButton->visible != FALSE;
        text += (text.empty() ? "" : ", ") + label + (bVisible ? "" : " (hidden)");
    }
    return text;
}

} // namespace

// A toolbar with its options button ("Add or Remove Buttons", the
// toolbar's entry, a row per button), opened with the system's own mouse;
// while the rows show, the program's timer takes a button off the toolbar;
// the user then clicks a row: the row's own button hides (or shows
// again), wherever the removal moved it, and no other; the row of the
// button taken off changes no button.  Each kind twice.
TEST(ListChoiceMouseTest, ARowOfAToolbarsOptionsListTogglesItsOwnButtonAfterTheProgramRemovedAnother)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    trovtest::CScriptedApp app("Options list chosen after the program removed a button");
    COptionsToolbarFrame made;
    ASSERT_NO_FATAL_FAILURE(made.Make(500, 0xE961, [](CZUDPToolBar& bar) {
        for (size_t i = 0; i < std::size(kButtonCommands); ++i)
            bar.InsertButton(new CZUDPToolbarButton(kButtonCommands[i], -1, kButtonTexts[i]));
    }));
    CZUDPFrameWnd& frame = made.frame;
    CZUDPToolBar& bar = made.bar;
    CCustomizeButton* pOverflow = made.pOverflow;

    struct Row {
        UINT removed;
        UINT clicked;
    };
    // A button before the clicked one's taken off (the clicked one moves a
    // place to the front), and the clicked one's own.
    const Row rows[] = {{0x8D02, 0x8D05}, {0x8D06, 0x8D06}, {0x8D01, 0x8D05}, {0x8D08, 0x8D08}};
    auto name = [](UINT uiCommand) {
        for (size_t i = 0; i < std::size(kButtonCommands); ++i)
            if (kButtonCommands[i] == uiCommand)
                return std::string(kButtonTexts[i]);
        return std::to_string(uiCommand);
    };
    // Each button named by its command (the commands are unique on this
    // toolbar).
    auto buttonName = [name](const CZUDPToolbarButton& button) { return name(button.commandId); };
    auto shown = [&bar, buttonName] { return ButtonsShown(bar, buttonName); };
    auto list = [pOverflow] { return OptionRowsOf(pOverflow); };
    trovtest::CSystemInputScript script(app);
    auto expectedAfter = std::make_shared<std::string>();
    for (const Row& row : rows) {
        const bool bOwnRemoved = row.removed == row.clicked;
        script.Prefix(name(row.removed) + " taken off by the program while the list is open, " + name(row.clicked) +
                      "'s row clicked: ");
        AddOpenOptionRows(script, bar, pOverflow);
        script.Row("the program's timer takes " + name(row.removed) + " off",
                   [&app, &bar, &frame, row, expectedAfter, name, buttonName] {
                       // What the click should leave: the removed button
                       // gone, the clicked one's visibility turned.
                       *expectedAfter = ButtonsShown(bar, buttonName, name(row.removed), name(row.clicked));
                       g_listTimerAction = [&bar, row] { bar.RemoveButton(bar.FindCommandIndex(row.removed)); };
                       app.Check(::SetTimer(frame.GetSafeHwnd(), 0x7A13, 10, &RunListTimer) != 0, "no timer");
                       app.NextWhen(name(row.removed) + " off the toolbar",
                                    [&bar, row] { return bar.FindCommandIndex(row.removed) < 0; });
                   });
        script.Expect("the rows still open", [&app, list] { app.Check(list() != nullptr, "the rows closed with the button"); });
        script.ClickOn(name(row.clicked) + "'s row", [list, row] {
            CZUDPPopupMenu* pList = list();
            for (int i = 0; pList != nullptr && i < pList->CountItems(); ++i)
                if (pList->ItemAt(i)->commandId == row.clicked)
                    return ItemCentre(pList, i);
            return CPoint(-1, -1);
        });
        script.Expect(bOwnRemoved ? "no button changed" : name(row.clicked) + " turned, no other",
                      [&app, shown, expectedAfter] {
                          app.Check(shown() == *expectedAfter, "the toolbar shows " + shown() + ", not " + *expectedAfter);
                      });
        AddCloseOptionMenus(script, pOverflow);
    }
    trovtest::RunScriptThenClose(app, script, frame);
}

// The same list over a toolbar that carries one command on two buttons
// side by side, and two menu buttons without a command side by side (rows
// of one command): while the rows show, the program's timer takes a
// button before the pair off the toolbar; the user then clicks the first
// of a pair's rows.  That row's own button turns, not its twin that moved
// into its place.  Each pair twice.
TEST(ListChoiceMouseTest, ARowOfAButtonWithATwinTogglesItsOwnButtonAfterTheProgramRemovedOneBefore)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    trovtest::CScriptedApp app("Options list of twin buttons chosen after the program removed a button");
    COptionsToolbarFrame made;
    ASSERT_NO_FATAL_FAILURE(made.Make(600, 0xE962, [](CZUDPToolBar& bar) {
        trovtest::PumpPending();
        // Buttons are named by their texts, which stay unique.
        const struct {
            UINT command;
            const char* text;
            bool menu;
        } buttons[] = {{0x8D01, "One", false},    {0x8D02, "Two", false},    {0x8D03, "Three", false},
                       {0x8D10, "Copy A", false}, {0x8D10, "Copy B", false}, {0, "Menu A", true},
                       {0, "Menu B", true},       {0x8D08, "Eight", false}};
        for (const auto& b : buttons) {
            if (b.menu)
                bar.InsertButton(new CZUDPToolbarMenuButton(b.command, nullptr, -1, b.text));
            else
                bar.InsertButton(new CZUDPToolbarButton(b.command, -1, b.text));
        }
    }));
    CZUDPFrameWnd& frame = made.frame;
    CZUDPToolBar& bar = made.bar;
    CCustomizeButton* pOverflow = made.pOverflow;

    auto indexOf = [&bar](const std::string& text) {
        for (int i = 0; i < bar.GetCount(); ++i)
            if (bar.GetButtonAt(i) != nullptr && text == (LPCTSTR)bar.GetButtonAt(i)->text)
                return i;
        return -1;
    };
    auto buttonText = [](const CZUDPToolbarButton& button) { return std::string((LPCTSTR)button.text); };
    auto shown = [&bar, buttonText] { return ButtonsShown(bar, buttonText); };
    auto list = [pOverflow] { return OptionRowsOf(pOverflow); };
    struct Row {
        const char* removed;
        const char* clicked;
    };
    const Row rows[] = {{"Two", "Copy A"}, {"Three", "Menu A"}, {"One", "Copy A"}, {"Copy B", "Menu A"}};
    trovtest::CSystemInputScript script(app);
    auto expectedAfter = std::make_shared<std::string>();
    for (const Row& row : rows) {
        const std::string removed = row.removed;
        const std::string clicked = row.clicked;
        script.Prefix(removed + " taken off by the program while the list is open, " + clicked + "'s row clicked: ");
        AddOpenOptionRows(script, bar, pOverflow);
        script.Row("the program's timer takes " + removed + " off",
                   [&app, &bar, &frame, removed, clicked, indexOf, expectedAfter, buttonText] {
                       *expectedAfter = ButtonsShown(bar, buttonText, removed, clicked);
                       g_listTimerAction = [&bar, removed, indexOf] { bar.RemoveButton(indexOf(removed)); };
                       app.Check(::SetTimer(frame.GetSafeHwnd(), 0x7A16, 10, &RunListTimer) != 0, "no timer");
                       app.NextWhen(removed + " off the toolbar", [removed, indexOf] { return indexOf(removed) < 0; });
                   });
        script.Expect("the rows still open", [&app, list] { app.Check(list() != nullptr, "the rows closed with the button"); });
        script.ClickOn(clicked + "'s row", [list, clicked] {
            CZUDPPopupMenu* pList = list();
            for (int i = 0; pList != nullptr && i < pList->CountItems(); ++i)
                if (clicked == (LPCTSTR)pList->ItemAt(i)->text)
                    return ItemCentre(pList, i);
            return CPoint(-1, -1);
        });
        script.Expect(clicked + " turned, no other", [&app, shown, expectedAfter] {
            app.Check(shown() == *expectedAfter, "the toolbar shows " + shown() + ", not " + *expectedAfter);
        });
        AddCloseOptionMenus(script, pOverflow);
    }
    trovtest::RunScriptThenClose(app, script, frame);
}

// An MDI program with its menu bar, whose Window menu (the library's
// popup) lists the documents: opened with the system's own mouse; while it
// is open the program's timer closes a document (its own WM_CLOSE); the
// user then clicks a document listed in it.  The document clicked is the
// active one, whatever the closing did to the others' places in the list;
// the document that closed meanwhile leaves the active one as it was.
// Each kind twice.
TEST(ListChoiceMouseTest, ADocumentChosenFromTheWindowMenuAfterTheProgramClosedAnotherIsActive)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    trovtest::CScriptedApp app("Window menu chosen after the program closed a document");
    CZUDPMDIFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "Window menu", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(40, 40, 560, 420)));
    HMENU hWindow = nullptr;
    HMENU hMenu = trovtest::MakeDocumentMenu("&File", hWindow);
    frame.m_hMenuDefault = hMenu;
    // The menu bar docked at the top, above the documents' area, as a
    // program docks it.
    ::SetMenu(frame.m_hWnd, hMenu);
    frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(trovtest::AddDockBars(frame));
    CZUDPMenuBar menuBar;
    ASSERT_TRUE(menuBar.CreateBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1));
    menuBar.CreateFromMenu(hMenu, TRUE);
    menuBar.SetDockableSides(CBRS_ALIGN_ANY);
    frame.DockBarAtSite(&menuBar, AFX_IDW_DOCKBAR_TOP, nullptr);
    frame.OnUpdateFrameMenu(hMenu);
    ASSERT_EQ(hWindow, frame.GetWindowMenu());
    std::vector<std::unique_ptr<CTimedChild>> children;
    for (const char* pszLabel : kLabels) {
        children.push_back(std::make_unique<CTimedChild>());
        ASSERT_TRUE(children.back()->Create(nullptr, pszLabel, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                            CFrameWnd::rectDefault, &frame));
    }
    frame.MDIActivate(children.front().get());
    frame.ShowWindow(SW_SHOW);
    frame.UpdateWindow();
    ::SetForegroundWindow(frame.m_hWnd);
    frame.RecalcLayout();
    trovtest::PumpPending();

    auto windowOf = [&children](const char* pszLabel) -> HWND {
        for (size_t i = 0; i < children.size(); ++i)
            if (std::string(kLabels[i]) == pszLabel)
                return ::IsWindow(children[i]->GetSafeHwnd()) ? children[i]->GetSafeHwnd() : nullptr;
        return nullptr;
    };
    auto titleOf = [](HWND hWnd) {
        char text[64] = "";
        if (hWnd == nullptr || !::IsWindow(hWnd))
            return std::string(hWnd == nullptr ? "no document" : "a document closed meanwhile");
        ::GetWindowTextA(hWnd, text, sizeof text);
        return "\"" + std::string(text) + "\"";
    };
    // The screen middle of the open Window menu's entry of the document.
    auto entryOf = [](const std::string& title) {
        CZUDPPopupMenu* pMenu = g_activePopupMenu;
        if (!IsLiveWindow(pMenu))
            return CPoint(-1, -1);
        for (int i = 0; i < pMenu->CountItems(); ++i) {
            const std::string text((LPCTSTR)pMenu->ItemAt(i)->text);
            if (pMenu->ItemAt(i)->commandId >= kFirstMDIChildCommand && text.size() > title.size() &&
                text.compare(text.size() - title.size(), title.size(), title) == 0)
                return ItemCentre(pMenu, i);
        }
        return CPoint(-1, -1);
    };
    trovtest::CSystemInputScript script(app);
    auto activeBefore = std::make_shared<HWND>(nullptr);
    for (const ChoiceRow& row : kChoiceRows) {
        const bool bChosenCloses = std::string(row.closed) == row.chosen;
        script.Prefix(std::string(row.closed) + " closed by the program while the Window menu is open, " + row.chosen +
                      " clicked in it: ");
        script.Row("the active document noted", [&frame, activeBefore] { *activeBefore = frame.MDIGetActiveHwnd(); });
        script.ClickOn("the Window menu's title", [&menuBar] {
            for (int i = 0; i < menuBar.GetCount(); ++i) {
                CZUDPToolbarButton* pButton = menuBar.GetButtonAt(i);
                if (pButton == nullptr || pButton->text != "&Window")
                    continue;
                CRect rect = pButton->Rect();
                menuBar.ClientToScreen(&rect);
                return rect.CenterPoint();
            }
            return CPoint(-1, -1);
        });
        script.Expect("the Window menu lists both", [&app, entryOf, row] {
            app.Check(entryOf(row.closed).x >= 0, std::string("the Window menu does not list ") + row.closed);
            app.Check(entryOf(row.chosen).x >= 0, std::string("the Window menu does not list ") + row.chosen);
        });
        script.Row(std::string("the program's timer closes ") + row.closed, [&app, windowOf, row] {
            const HWND hClosed = windowOf(row.closed);
            app.Check(hClosed != nullptr && ::SetTimer(hClosed, kCloseTimer, 10, nullptr) != 0,
                      std::string("no timer on ") + row.closed);
            app.NextWhen(std::string(row.closed) + " closed", [hClosed] { return !::IsWindow(hClosed); });
        });
        script.Expect("the Window menu still open", [&app] {
            app.Check(IsLiveWindow(g_activePopupMenu), "the Window menu closed with the document");
        });
        script.ClickOn(std::string("the Window menu's ") + row.chosen, [entryOf, row] { return entryOf(row.chosen); });
        script.Row("the menu's command taken", [&app] {
            app.NextWhen("the menu closed and its command taken", [] {
                MSG msg;
                return !IsLiveWindow(g_activePopupMenu) && !::PeekMessageA(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_NOREMOVE);
            });
        });
        script.Expect(bChosenCloses ? "the document active before still active" : std::string("the active document: ") + row.chosen,
                      [&app, &frame, windowOf, row, bChosenCloses, activeBefore, titleOf] {
                          const HWND hActive = frame.MDIGetActiveHwnd();
                          const HWND hExpected = bChosenCloses ? *activeBefore : windowOf(row.chosen);
                          app.Check(hActive == hExpected && hActive != nullptr,
                                    "the Window menu activated " + titleOf(hActive) + ", not " + titleOf(hExpected));
                      });
    }
    script.Row("the menu bar goes", [&menuBar, &frame] {
        menuBar.DestroyWindow();
        ::SetMenu(frame.m_hWnd, nullptr);
    });
    trovtest::RunScriptThenClose(app, script, frame);
}

// An MDI program whose docking panes the user made tabbed documents: a
// right click with the system's own mouse on a document's tab gives its
// menu ("Tabbed Document"); while it is open the program closes that
// document (its own WM_CLOSE, which hands the pane back to the frame,
// hidden), and another document becomes active; the user then clicks
// "Tabbed Document": the document the menu was for is gone, and no other
// leaves the tabs.  Twice.
TEST(ListChoiceMouseTest, TheTabMenuOfADocumentTheProgramClosedMeanwhileReleasesNoOther)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    CZUDPContextMenuManager contextMenus;
    trovtest::CScriptedApp app("Tab menu chosen after the program closed its document");
    CZUDPMDIFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "Tab menu", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(40, 40, 600, 440)));
    frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    frame.m_bPanesAsTabbedDocuments = TRUE;
    frame.EnableMDITabs(TRUE);
    std::vector<std::unique_ptr<CZUDPDockingControlBar>> panes;
    for (int i = 0; i < 4; ++i) {
        panes.push_back(std::make_unique<CZUDPDockingControlBar>());
        ASSERT_TRUE(panes.back()->CreateBar(kLabels[i], &frame, CRect(0, 0, 180, 200), TRUE, UINT(4201 + i),
                                            WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F));
        panes.back()->SetDockableSides(CBRS_ALIGN_ANY);
        ASSERT_TRUE(panes.back()->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
        panes.back()->ToggleTabbedDocument(TRUE);
        trovtest::PumpPending();
        ASSERT_TRUE(panes.back()->IsTabbedDocument());
    }
    frame.RecalcLayout();
    frame.ShowWindow(SW_SHOW);
    frame.UpdateWindow();
    ::SetForegroundWindow(frame.m_hWnd);
    trovtest::PumpPending();

    CZUDPTabWnd& strip = frame.GetClientArea().GetMDITabs();
    auto hostOf = [&panes](int i) -> HWND {
        CWnd* pParent = panes[size_t(i)]->GetParent();
        return DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, pParent) != nullptr ? pParent->GetSafeHwnd() : nullptr;
    };
    auto documents = [&panes] {
        std::string text;
        for (const auto& pane : panes)
            if (pane->IsTabbedDocument())
                text += (text.empty() ? "" : ", ") + std::string((LPCTSTR)[&] {
                            CString name;
                            pane->GetWindowText(name);
                            return name;
                        }());
        return text;
    };
    trovtest::CSystemInputScript script(app);
    auto expected = std::make_shared<std::string>();
    for (int iClosed : {0, 2}) {
        const std::string name = kLabels[iClosed];
        script.Prefix(name + "'s tab menu, " + name + " closed by the program while it is open, Tabbed Document clicked: ");
        script.MoveOnto(name + "'s tab", [&strip, hostOf, iClosed] {
            CRect rect;
            const int iTab = strip.FindTabByWindow(hostOf(iClosed));
            if (iTab < 0 || !strip.GetTabRectAt(iTab, rect))
                return CPoint(-1, -1);
            strip.ClientToScreen(&rect);
            return rect.CenterPoint();
        });
        script.Click(name + "'s tab, by the right button", VK_RBUTTON);
        script.Expect("the tab's menu open", [&app] {
            app.Check(ListItemCentre("&Tabbed Document").x >= 0, "no tab menu with Tabbed Document opened");
        });
        script.Row("the program's timer closes " + name, [&app, &frame, hostOf, iClosed, documents, expected, name] {
            const HWND hHost = hostOf(iClosed);
            // What should stay: every other document.
            std::string rest = documents();
            const size_t nAt = rest.find(name);
            if (nAt != std::string::npos)
                rest.erase(nAt, name.size() + (nAt + name.size() < rest.size() ? 2 : 0));
            if (!rest.empty() && rest.size() >= 2 && rest.compare(rest.size() - 2, 2, ", ") == 0)
                rest.erase(rest.size() - 2);
            *expected = rest;
            g_listTimerAction = [hHost] { ::SendMessageA(hHost, WM_CLOSE, 0, 0); };
            app.Check(hHost != nullptr && ::SetTimer(frame.GetSafeHwnd(), 0x7A14, 10, &RunListTimer) != 0,
                      "no timer for " + name);
            app.NextWhen(name + " closed", [hHost] { return !::IsWindow(hHost); });
        });
        script.ClickOn("Tabbed Document", [] { return ListItemCentre("&Tabbed Document"); });
        script.Expect("the other documents still tabbed documents", [&app, documents, expected] {
            const std::string now = documents();
            app.Check(now == *expected, "the tabbed documents are " + (now.empty() ? std::string("none") : now) +
                                            ", not " + *expected);
        });
    }
    trovtest::RunScriptThenClose(app, script, frame);
}

namespace {

// The dialog of this thread whose control holds the id, or null.
HWND ShownDialogWith(UINT nControlId)
{
    struct Search {
        UINT nId;
        HWND hFound;
    } search = {nControlId, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* pSearch = reinterpret_cast<Search*>(lParam);
            if (::IsWindowVisible(hWnd) && ::GetDlgItem(hWnd, int(pSearch->nId)) != nullptr) {
                pSearch->hFound = hWnd;
                return FALSE;
            }
            return TRUE;
        },
        LPARAM(&search));
    return search.hFound;
}

// The screen point of the check box of the shown options dialog's item
// with the text; (-1, -1) when no dialog lists it.
CPoint OptionsCheckBox(const std::string& text)
{
    const HWND hDialog = ShownDialogWith(CZUDPOutlookOptionsDlg::kListId);
    const HWND hList = hDialog != nullptr ? ::GetDlgItem(hDialog, int(CZUDPOutlookOptionsDlg::kListId)) : nullptr;
    const int nCount = hList != nullptr ? int(::SendMessageA(hList, LB_GETCOUNT, 0, 0)) : 0;
    for (int i = 0; i < nCount; ++i) {
        char szText[64] = "";
        if (::SendMessageA(hList, LB_GETTEXTLEN, WPARAM(i), 0) >= LRESULT(sizeof szText))
            continue;
        ::SendMessageA(hList, LB_GETTEXT, WPARAM(i), LPARAM(szText));
        RECT rect = {};
        if (text != szText || ::SendMessageA(hList, LB_GETITEMRECT, WPARAM(i), LPARAM(&rect)) == LB_ERR)
            continue;
        // The check box stands at the item's left, as high as the item.
        POINT pt = {rect.left + (rect.bottom - rect.top) / 2, (rect.top + rect.bottom) / 2};
        ::ClientToScreen(hList, &pt);
        return CPoint(pt);
    }
    return CPoint(-1, -1);
}

// A click in the options dialog.  Inside the dialog's modal loop no idle
// pass of the program's comes: each input there is waited for until it is
// taken in.
void AddClickInOptionsDialog(trovtest::CSystemInputScript& script, const std::string& what, std::function<CPoint()> where)
{
    using Wait = trovtest::CSystemInputScript::Wait;
    auto pt = std::make_shared<CPoint>(-1, -1);
    script.MoveTo("near " + what, [where, pt] {
        *pt = where();
        return pt->x < 0 ? *pt : CPoint(pt->x - 1, pt->y);
    }, Wait::kTaken);
    script.MoveTo(what, [pt] { return *pt; }, Wait::kTaken);
    script.Press(what, PrimaryMouseButton(), Wait::kTaken);
    script.Release(what, PrimaryMouseButton(), Wait::kTaken);
}

// The rows that open an Outlook bar's options dialog with the mouse: its
// chevron, then "Navigation Pane Options..." in the chevron's menu; the
// last row does what opened asks (the program armed as the dialog comes),
// then waits for the dialog.
void AddOpenOutlookOptions(trovtest::CSystemInputScript& script, std::function<CZUDPOutlookWnd*()> outlook,
                           std::function<void()> opened = nullptr)
{
    using Wait = trovtest::CSystemInputScript::Wait;
    trovtest::CScriptedApp& app = script.App();
    auto chevron = [outlook]() -> CCustomizeButton* {
        CZUDPOutlookWnd* pOutlook = outlook();
        return pOutlook != nullptr ? pOutlook->GetBottomToolBar().GetChevron() : nullptr;
    };
    script.ClickOn("the chevron", [outlook, chevron] {
        CCustomizeButton* pChevron = chevron();
        if (pChevron == nullptr || !outlook()->GetBottomToolBar().IsWindowVisible())
            return CPoint(-1, -1);
        CRect rect = pChevron->Rect();
        outlook()->GetBottomToolBar().ClientToScreen(&rect);
        return rect.CenterPoint();
    });
    script.MoveOnto("Navigation Pane Options...", [chevron] {
        CCustomizeButton* pChevron = chevron();
        CZUDPPopupMenu* pMenu = pChevron != nullptr ? pChevron->openPopup : nullptr;
        if (pMenu == nullptr || !IsLiveWindowOf(pMenu->GetSafeHwnd(), pMenu))
            return CPoint(-1, -1);
        for (int i = 0; i < pMenu->CountItems(); ++i)
            if (pMenu->ItemAt(i)->commandId == ZUDP_OUTLOOK_OPTIONS)
                return ItemCentre(pMenu, i);
        return CPoint(-1, -1);
    });
    script.Press("Navigation Pane Options...");
    script.Release("Navigation Pane Options...", PrimaryMouseButton(), Wait::kTaken);
    script.Row("the options dialog open", [&app, opened] {
        if (opened)
            opened();
        app.NextWhen("the options dialog", [] { return ShownDialogWith(CZUDPOutlookOptionsDlg::kListId) != nullptr; });
    });
}

// The rows that click the options dialog's OK and wait for it to close.
void AddOutlookOptionsOk(trovtest::CSystemInputScript& script)
{
    trovtest::CScriptedApp& app = script.App();
    AddClickInOptionsDialog(script, "OK", [] {
        const HWND hDialog = ShownDialogWith(CZUDPOutlookOptionsDlg::kListId);
        const HWND hOk = hDialog != nullptr ? ::GetDlgItem(hDialog, IDOK) : nullptr;
        RECT rect = {};
        if (hOk == nullptr || !::GetWindowRect(hOk, &rect))
            return CPoint(-1, -1);
        return CRect(rect).CenterPoint();
    });
    script.Row("the dialog closed", [&app] {
        app.NextWhen("the options dialog closed",
                     [] { return ShownDialogWith(CZUDPOutlookOptionsDlg::kListId) == nullptr; });
    });
}

} // namespace

// An Outlook bar's navigation pane, eight pages, its options dialog
// ("Navigation Pane Options..." from the chevron's menu) opened with the
// system's own mouse; while it is open the program's timer removes a page;
// the user then clears a page's check box and clicks OK.  The page cleared
// is the one hidden, wherever the removal moved it, and every other stays
// shown; clearing the page that went meanwhile hides none.  Each kind
// twice.
TEST(ListChoiceMouseTest, APageClearedInTheOutlookOptionsAfterTheProgramRemovedAnotherIsTheOneHidden)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    trovtest::CScriptedApp app("Outlook options chosen after the program removed a page");
    CZUDPFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "Outlook options", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(40, 40, 540, 600)));
    frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    CZUDPOutlookBar bar;
    bar.SetNavigationPaneMode(TRUE);
    ASSERT_TRUE(bar.CreateOutlookBar("Shortcuts", &frame, CRect(0, 0, 200, 500), 0xE971,
                                     WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0));
    CZUDPOutlookWnd& outlook = *bar.GetOutlookWnd();
    std::vector<std::unique_ptr<CWnd>> pages;
    for (int i = 0; i < 8; ++i) {
        const CString strLabel = ("Page " + std::to_string(i + 1)).c_str();
        pages.push_back(std::make_unique<CWnd>());
        ASSERT_TRUE(pages.back()->CreateEx(0, AfxRegisterWndClass(0), strLabel, WS_CHILD | WS_VISIBLE,
                                           CRect(0, 0, 10, 10), &bar, UINT(0xE980 + i)));
        ASSERT_GE(outlook.AppendTab(pages.back().get(), strLabel, -1, TRUE), 0);
    }
    bar.SetWindowPos(nullptr, 0, 0, 200, 500, SWP_NOZORDER | SWP_NOACTIVATE);
    frame.ShowWindow(SW_SHOW);
    frame.UpdateWindow();
    ::SetForegroundWindow(frame.m_hWnd);
    trovtest::PumpPending();

    auto pageHwnd = [&pages](const std::string& name) -> HWND {
        for (const auto& page : pages) {
            CString text;
            page->GetWindowText(text);
            if (name == (LPCTSTR)text)
                return page->GetSafeHwnd();
        }
        return nullptr;
    };
    // The pages as the bar has them, hidden ones marked.
    auto shown = [&outlook] {
        std::string text;
        for (int i = 0; i < outlook.GetTabCount(); ++i) {
            CString label;
            outlook.GetTabLabelText(i, label);
            text += (text.empty() ? "" : ", ") + std::string((LPCTSTR)label) + (outlook.IsTabVisible(i) ? "" : " (hidden)");
        }
        return text;
    };
    struct Row {
        const char* removed;
        const char* cleared;
    };
    const Row rows[] = {{"Page 2", "Page 4"}, {"Page 5", "Page 5"}, {"Page 3", "Page 7"}, {"Page 6", "Page 6"}};
    trovtest::CSystemInputScript script(app);
    auto expected = std::make_shared<std::string>();
    for (const Row& row : rows) {
        const std::string removed = row.removed;
        const std::string cleared = row.cleared;
        script.Prefix(removed + " removed by the program while the options are open, " + cleared + " cleared: ");
        AddOpenOutlookOptions(script, [&outlook]() -> CZUDPOutlookWnd* { return &outlook; });
        script.Row("the program's timer removes " + removed,
                   [&app, &frame, &outlook, pageHwnd, shown, expected, removed, cleared] {
                       const HWND hRemoved = pageHwnd(removed);
                       // What OK should leave: the removed page gone, the
                       // cleared one hidden (when it is still there).
                       std::string after;
                       for (int i = 0; i < outlook.GetTabCount(); ++i) {
                           CString label;
                           outlook.GetTabLabelText(i, label);
                           const std::string name((LPCTSTR)label);
                           if (name == removed)
                               continue;
                           const bool bHidden = name == cleared || !outlook.IsTabVisible(i);
                           after += (after.empty() ? "" : ", ") + name + (bHidden ? " (hidden)" : "");
                       }
                       *expected = after;
                       g_listTimerAction = [&outlook, hRemoved] { outlook.RemoveTabAt(outlook.FindTabByWindow(hRemoved)); };
                       app.Check(::SetTimer(frame.GetSafeHwnd(), 0x7A15, 10, &RunListTimer) != 0, "no timer");
                       app.NextWhen(removed + " removed",
                                    [&outlook, hRemoved] { return outlook.FindTabByWindow(hRemoved) < 0; });
                   });
        AddClickInOptionsDialog(script, cleared + "'s check box", [cleared] { return OptionsCheckBox(cleared); });
        AddOutlookOptionsOk(script);
        script.Expect("the pages as chosen", [&app, shown, expected] {
            app.Check(ShownDialogWith(CZUDPOutlookOptionsDlg::kListId) == nullptr, "the options dialog is still open");
            app.Check(shown() == *expected, "the bar shows " + shown() + ", not " + *expected);
        });
    }
    trovtest::RunScriptThenClose(app, script, frame);
}

namespace {

// A document that goes with its window, as a program's document frame
// does; made where a read of its memory after its free faults.
class CSelfEndingChild : public CZUDPMDIChildWnd {
protected:
    void PostNcDestroy() override { delete this; }
};

// An MDI frame whose program closes the documents it is armed with as
// their tabs become active.
class CClosingOnActiveFrame : public CZUDPMDIFrameWnd {
public:
    std::vector<HWND> m_closeOnActive;
    int m_nClosed = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == ZUDM_ONCHANGE_ACTIVE_TAB && lParam != 0) {
            auto* pTabs = reinterpret_cast<CZUDPBaseTabWnd*>(lParam);
            CWnd* pActive = IsLiveWindow(pTabs) ? pTabs->GetTabWindow(int(wParam)) : nullptr;
            const HWND hActive = pActive != nullptr ? pActive->GetSafeHwnd() : nullptr;
            auto it = std::find(m_closeOnActive.begin(), m_closeOnActive.end(), hActive);
            if (hActive != nullptr && it != m_closeOnActive.end()) {
                m_closeOnActive.erase(it);
                ++m_nClosed;
                ::SendMessageA(hActive, WM_CLOSE, 0, 0);
                return 0;
            }
        }
        return CZUDPMDIFrameWnd::WindowProc(message, wParam, lParam);
    }
};

} // namespace

// An MDI program whose documents show in a tab group; the program closes a
// document as its tab becomes active.  A right click on a document's tab:
// its press activates the tab, and the program closes that document; the
// tab after it moves under the cursor, and the context menu's own
// activation of that tab has the program close it too.  Both go, the menu
// shows for no document that went, and nothing of a closed document is
// touched afterwards (each is made where a read of its memory after its
// free faults).  Twice.
TEST(ListChoiceMouseTest, ARightClickOnATabWhoseDocumentsTheProgramClosesAsTheyBecomeActiveTouchesNoClosedOne)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    CZUDPContextMenuManager contextMenus;
    trovtest::CScriptedApp app("Right click on a tab whose documents close as they become active");
    CClosingOnActiveFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Closing documents", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                             CRect(40, 40, 640, 380)));
    CZUDPMDITabOptions options;
    frame.EnableMDITabGroups(TRUE, options);
    frame.ShowWindow(SW_SHOW);
    frame.UpdateWindow();
    ::SetForegroundWindow(frame.m_hWnd);
    // Labels of one width, so that the next tab moves under the cursor.
    const char* const labels[] = {"Doc 1", "Doc 2", "Doc 3", "Doc 4", "Doc 5", "Doc 6", "Doc 7", "Doc 8"};
    std::vector<HWND> documents;
    const DWORD dwStyle = (WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW) & ~WS_SYSMENU;
    for (const char* pszLabel : labels) {
        CSelfEndingChild* pChild = nullptr;
        {
            trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
            pChild = new CSelfEndingChild;
        }
        ASSERT_TRUE(pChild->Create(nullptr, pszLabel, dwStyle, CFrameWnd::rectDefault, &frame));
        documents.push_back(pChild->GetSafeHwnd());
        trovtest::PumpPending();
    }
    frame.MDIActivate(CWnd::FromHandlePermanent(documents.front()));
    trovtest::PumpPending();
    CZUDPMainClientAreaWnd& area = frame.GetClientArea();
    ASSERT_EQ(1, int(area.GetTabGroups().GetCount()));
    auto group = [&area]() -> CZUDPTabWnd* {
        return area.GetTabGroups().IsEmpty() ? nullptr : static_cast<CZUDPTabWnd*>(area.GetTabGroups().GetHead());
    };
    trovtest::CSystemInputScript script(app);
    // Doc 3 and Doc 4, then Doc 6 and Doc 7.
    for (size_t iFirst : {size_t(2), size_t(5)}) {
        const HWND hFirst = documents[iFirst];
        const HWND hNext = documents[iFirst + 1];
        const std::string first = labels[iFirst];
        const std::string next = labels[iFirst + 1];
        script.Prefix(first + "'s tab right-clicked, " + first + " and " + next +
                      " closed by the program as their tabs become active: ");
        script.Row("the program armed", [&frame, hFirst, hNext] {
            frame.m_closeOnActive = {hFirst, hNext};
            frame.m_nClosed = 0;
        });
        script.MoveOnto(first + "'s tab", [group, hFirst] {
            CZUDPTabWnd* pGroup = group();
            CRect rect;
            const int iTab = pGroup != nullptr ? pGroup->FindTabByWindow(hFirst) : -1;
            if (iTab < 0 || !pGroup->GetTabRectAt(iTab, rect))
                return CPoint(-1, -1);
            pGroup->ClientToScreen(&rect);
            return rect.CenterPoint();
        });
        script.Click(first + "'s tab, by the right button", VK_RBUTTON);
        script.Expect("both closed, the program goes on", [&app, &frame, hFirst, hNext, first, next] {
            app.Check(!::IsWindow(hFirst), first + " is still open");
            app.Check(!::IsWindow(hNext), next + " is still open");
            app.Check(frame.m_nClosed == 2, "the program closed " + std::to_string(frame.m_nClosed) + " documents");
            app.Check(IsLiveWindow(frame.GetSafeHwnd()), "the frame went");
        });
        script.TypePaced({{"Escape", VK_ESCAPE}}, 100);
        script.Expect("no menu open", [&app] { app.Check(!IsLiveWindow(g_activePopupMenu), "a menu is still open"); });
    }
    trovtest::RunScriptThenClose(app, script, frame);
    for (HWND hDocument : documents)
        if (::IsWindow(hDocument))
            ::DestroyWindow(hDocument);
}

namespace {

// What the program does, once armed, as its Outlook bar's shown page
// changes.
enum class BarReaction {
    kEndTheBar,          // ends the bar: its window and the object
    kAddAPageInFront,    // inserts a page before the others
};

// A frame whose program changes its Outlook bar as the bar's shown page
// changes (the bar made where a read of its memory after its free faults).
class CChangingBarFrame : public CZUDPFrameWnd {
public:
    explicit CChangingBarFrame(BarReaction reaction) : m_reaction(reaction) {}
    std::unique_ptr<CZUDPOutlookBar> m_bar;
    std::vector<std::unique_ptr<CWnd>> m_pages; // their windows go with the bar
    bool m_bArmed = false;

    void AddPage(const CString& strLabel, int nInsertAt)
    {
        CZUDPOutlookBar& bar = *m_bar;
        m_pages.push_back(std::make_unique<CWnd>());
        CWnd* pPage = m_pages.back().get();
        pPage->CreateEx(0, AfxRegisterWndClass(0), strLabel, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &bar,
                        UINT(0xE980 + m_pages.size()));
        if (nInsertAt < 0)
            bar.GetOutlookWnd()->AppendTab(pPage, strLabel, -1, TRUE);
        else
            bar.GetOutlookWnd()->InsertTabAt(pPage, strLabel, nInsertAt, -1, TRUE);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == ZUDM_ONCHANGE_ACTIVE_TAB && m_bArmed && m_bar) {
            m_bArmed = false;
            if (m_reaction == BarReaction::kEndTheBar) {
                m_bar->DestroyWindow();
                m_bar.reset();
                return 0;
            }
            AddPage("Added", 0);
        }
        return CZUDPFrameWnd::WindowProc(message, wParam, lParam);
    }

private:
    BarReaction m_reaction;
};

// The pages of an Outlook bar in their order, a hidden one in brackets.
std::string PagesShown(CZUDPOutlookBar* pBar)
{
    std::string text;
    CZUDPOutlookWnd* pOutlook = pBar != nullptr ? pBar->GetOutlookWnd() : nullptr;
    for (int i = 0; pOutlook != nullptr && i < pOutlook->GetTabCount(); ++i) {
        CString strLabel;
        pOutlook->GetTabLabelText(i, strLabel);
        const std::string label = (LPCTSTR)strLabel;
        text += (text.empty() ? "" : ", ") + (pOutlook->IsTabVisible(i) ? label : "(" + label + ")");
    }
    return text;
}

// An Outlook bar's options dialog opened with the system's own mouse; the
// user clears the shown page's check box and another's, and clicks OK; as
// the shown page is hidden another is shown, and the program changes the
// bar as it hears so.  Twice.
void RunOutlookOptionsOkAsTheProgramChangesTheBar(BarReaction reaction)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    trovtest::CScriptedApp app("Outlook options whose bar the program changes");
    CChangingBarFrame frame(reaction);
    ASSERT_TRUE(frame.Create(nullptr, "Outlook options", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(40, 40, 540, 600)));
    frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    frame.ShowWindow(SW_SHOW);
    frame.UpdateWindow();
    ::SetForegroundWindow(frame.m_hWnd);
    HWND hBar = nullptr;
    auto outlook = [&frame]() -> CZUDPOutlookWnd* { return frame.m_bar ? frame.m_bar->GetOutlookWnd() : nullptr; };
    trovtest::CSystemInputScript script(app);
    for (int nRun = 1; nRun <= 2; ++nRun) {
        script.Prefix("run " + std::to_string(nRun) + ": ");
        script.Row("the bar with eight pages, Page 1 shown", [&app, &frame, &hBar] {
            if (frame.m_bar) {
                frame.m_bar->DestroyWindow();
                frame.m_bar.reset();
            }
            frame.m_pages.clear();
            {
                trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
                frame.m_bar.reset(new CZUDPOutlookBar);
            }
            CZUDPOutlookBar& bar = *frame.m_bar;
            bar.SetNavigationPaneMode(TRUE);
            app.Check(bar.CreateOutlookBar("Shortcuts", &frame, CRect(0, 0, 200, 500), 0xE971,
                                           WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0) != FALSE,
                      "the bar was not made");
            hBar = bar.GetSafeHwnd();
            for (int i = 0; i < 8; ++i)
                frame.AddPage(("Page " + std::to_string(i + 1)).c_str(), -1);
            bar.GetOutlookWnd()->ActivateTab(0);
            bar.SetWindowPos(nullptr, 0, 0, 200, 500, SWP_NOZORDER | SWP_NOACTIVATE);
            frame.RecalcLayout();
            frame.UpdateWindow();
        });
        AddOpenOutlookOptions(script, outlook, [&frame] { frame.m_bArmed = true; });
        AddClickInOptionsDialog(script, "Page 1's check box", [] { return OptionsCheckBox("Page 1"); });
        AddClickInOptionsDialog(script, "Page 5's check box", [] { return OptionsCheckBox("Page 5"); });
        AddOutlookOptionsOk(script);
        if (reaction == BarReaction::kEndTheBar)
            script.Expect("the bar gone, the program goes on", [&app, &frame, &hBar] {
                app.Check(!frame.m_bar && !::IsWindow(hBar), "the bar is still there");
                app.Check(IsLiveWindow(frame.GetSafeHwnd()), "the frame went");
                frame.m_bArmed = false;
            });
        else
            // The pages in the order the dialog listed them, the page the
            // program added meanwhile after them, shown.
            script.Expect("the pages as listed, the added page after them", [&app, &frame] {
                const std::string shown = PagesShown(frame.m_bar.get());
                app.Check(shown == "(Page 1), Page 2, Page 3, Page 4, (Page 5), Page 6, Page 7, Page 8, Added",
                          "the bar shows " + shown);
                frame.m_bArmed = false;
            });
    }
    trovtest::RunScriptThenClose(app, script, frame);
}

} // namespace

// The program ends the bar: the dialog closes, the program goes on, and
// nothing of the bar is touched after it went.
TEST(ListChoiceMouseTest, TheOutlookOptionsOfABarTheProgramEndsAsTheShownPageChangesTouchNothingOfIt)
{
    RunOutlookOptionsOkAsTheProgramChangesTheBar(BarReaction::kEndTheBar);
}

// The program puts a page in front of the others: the pages listed keep
// the dialog's order and checks, the added page comes after them.
TEST(ListChoiceMouseTest, TheOutlookOptionsOrderThePagesAsListedWhenTheProgramAddsAPageAsTheShownPageChanges)
{
    RunOutlookOptionsOkAsTheProgramChangesTheBar(BarReaction::kAddAPageInFront);
}

namespace {

// A pane whose program docks it back as it takes the focus, once armed.
class CDockedBackOnFocusPane : public CZUDPDockingControlBar {
public:
    bool m_bArmed = false;
    int m_nDockedBack = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT result = CZUDPDockingControlBar::WindowProc(message, wParam, lParam);
        if (message == WM_SETFOCUS && m_bArmed) {
            m_bArmed = false;
            ++m_nDockedBack;
            SetAutoHideMode(FALSE, CBRS_ALIGN_LEFT, nullptr, FALSE);
        }
        return result;
    }
};

} // namespace

// A pane pinned away to its strip; the user clicks its button on the strip,
// which gives the pane the focus, and the program docks the pane back as it
// takes it: the strip goes with its last button.  The program goes on, the
// pane is docked, and nothing of the strip is touched after it went.
// Twice.
TEST(ListChoiceMouseTest, AStripButtonWhosePaneTheProgramDocksBackAsItTakesTheFocusTouchesNothingOfTheStrip)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    trovtest::CScriptedApp app("Strip button whose pane the program docks back");
    CZUDPFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "Pinned pane", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(40, 40, 740, 540)));
    frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(frame.GetDockManager()->EnableAutoHidePanes(CBRS_ALIGN_ANY));
    CDockedBackOnFocusPane pane;
    ASSERT_TRUE(pane.CreateBar("Pane", &frame, CRect(0, 0, 240, 300), TRUE, 701, WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                               0x20, 0x0F));
    pane.SetDockableSides(CBRS_ALIGN_ANY);
    ASSERT_TRUE(pane.DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
    frame.RecalcLayout();
    frame.ShowWindow(SW_SHOW);
    frame.UpdateWindow();
    ::SetForegroundWindow(frame.m_hWnd);
    trovtest::PumpPending();
    trovtest::CSystemInputScript script(app);
    auto hStrip = std::make_shared<HWND>(nullptr);
    for (int nRun = 1; nRun <= 2; ++nRun) {
        script.Prefix("run " + std::to_string(nRun) + ": ");
        script.Row("the pane pinned away", [&app, &pane, &frame, hStrip] {
            CZUDPAutoHideToolBar* pStrip = pane.SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE);
            app.Check(pStrip != nullptr, "the pane has no strip");
            *hStrip = pStrip != nullptr ? pStrip->GetSafeHwnd() : nullptr;
            frame.RecalcLayout();
            frame.SetFocus();
            pane.m_nDockedBack = 0;
            pane.m_bArmed = true;
        });
        script.ClickOn("the pane's button on its strip", [hStrip] {
            RECT rect = {};
            if (*hStrip == nullptr || !::GetWindowRect(*hStrip, &rect))
                return CPoint(-1, -1);
            return CPoint(rect.left + 8, rect.top + 20);
        });
        script.Expect("the pane docked back, the strip gone", [&app, &pane, &frame, hStrip] {
            app.Check(pane.m_nDockedBack == 1, "the program docked the pane back " + std::to_string(pane.m_nDockedBack) +
                                                   " times");
            app.Check(!pane.IsAutoHideMode(), "the pane is still pinned away");
            app.Check(!::IsWindow(*hStrip), "the strip is still there");
            app.Check(IsLiveWindow(frame.GetSafeHwnd()), "the frame went");
            pane.m_bArmed = false;
        });
    }
    trovtest::RunScriptThenClose(app, script, frame);
}
