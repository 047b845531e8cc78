// The menus the library tracks modally for a window (the context-menu
// manager's track) are its own popup menus, driven through the
// application's loop with the input a person's mouse and keyboard post:
// a menu button with its system-popup switch on (the system's menu) and
// off (the library's popup, where an item the program greyed stays greyed
// and cannot be chosen), the pane menu of a docked pane's caption, the tab
// list of a tab window, and a window inside a library frame that shows a
// menu for itself both ways.  Shown, the frame's own commands (also in a
// submenu) read disabled after idle passes and a click on them runs
// nothing, while the window's own commands run; with the frame's automatic
// enabling off they stay enabled.  Tracked, the choice is answered to the
// window, which decides what runs: the frame's commands read enabled and
// are answered, an item the window's update handler disables reads
// disabled and is never answered; in a menu the frame tracks for itself,
// its automatic enabling on, an item no handler takes reads enabled and is
// answered, one its update handler disables is not.  A tracked menu ends
// with Escape, a press outside it (which goes on to the window it landed
// on), WM_CANCELMODE to its owner, the owner's frame losing the activation,
// other code closing or destroying its window, the owner's window going
// and the owner's frame closing (the track then answers 0 and touches
// nothing of them); each time its windows are gone.  Meanwhile the
// program's timers run, and a handler may track a menu of its own over it.
// A quit posted while it is open ends it and stays for the loop around,
// with the messages before it handled.
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/SystemMouseWin.h"
#include "tests/common/WaitFor.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "tests/common/ui/MenuBoundWin.h"
#include "tests/common/ui/MenuEntries.h"
#include "tests/common/ui/MenuGlobals.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPControlBar.h"
#include "ui/commandbars/ZUDPTrackedPopupMenu.h"
#include "ui/controls/ZUDPMenuButton.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPMainClientAreaWnd.h"
#include "ui/docking/ZUDPTabWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPContextMenuManager.h"
#include "ui/ribbon/ZUDPTasksPane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT ID_VIEW_OWN = 0x8C01;     // the window's own command
constexpr UINT ID_FRAME_ONLY = 0x8C02;   // the frame's command
constexpr UINT ID_VIEW_DEEP = 0x8C03;    // in the submenu: the window's
constexpr UINT ID_FRAME_DEEP = 0x8C04;   // in the submenu: the frame's
constexpr UINT ID_VIEW_LOCKED = 0x8C05;  // the window's, disabled by its update handler
constexpr UINT ID_FRAME_LOCKED = 0x8C06; // the frame's, disabled by its update handler
constexpr UINT ID_NESTED_ONE = 0x8C21;   // the menu a handler tracks while another is open
constexpr UINT ID_NESTED_TWO = 0x8C22;
constexpr UINT ID_BUTTON_ONE = 0x8C11;   // the menu button's menu
constexpr UINT ID_BUTTON_TWO = 0x8C12;
constexpr UINT kMenuButtonId = 0x7C01;
constexpr UINT_PTR kProgramTimer = 0x51;
// Posted to the window: its handler tracks the nested menu.
constexpr UINT WM_TRACK_NESTED = WM_APP + 0x31;

// Every popup menu window of the thread.
int CountPopupMenuWindows()
{
    int nCount = 0;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            if (DYNAMIC_DOWNCAST(CZUDPPopupMenu, CWnd::FromHandlePermanent(hWnd)) != nullptr)
                ++*reinterpret_cast<int*>(lParam);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&nCount));
    return nCount;
}

// The window inside the frame: it shows its menu for itself, through the
// context-menu manager's show-popup or track operation, and runs the
// command a track answers itself.  It holds the menu button and deletes
// itself with its window.
class CTrackView : public CWnd {
public:
    bool m_bTrack = false;
    HMENU m_hMenu = nullptr;
    std::vector<UINT> m_ran;        // its commands run
    std::vector<UINT> m_answered;   // what each track answered
    std::vector<UINT>* m_pAnsweredAfterGone = nullptr;   // a track that outlived the window
    std::vector<int> m_buttonChoices;   // the menu button's clicks, with its chosen command
    CZUDPMenuButton m_button;
    HMENU m_hNestedMenu = nullptr;
    std::vector<UINT> m_nestedAnswered;   // what each track from the handler answered

protected:
    void OnContextMenu(CWnd* pWnd, CPoint point)
    {
        (void)pWnd;
        if (!m_bTrack) {
            g_contextMenuManager->ShowPopupMenu(m_hMenu, point.x, point.y, this);
            return;
        }
        const HWND hWnd = m_hWnd;
        std::vector<UINT>* pAfterGone = m_pAnsweredAfterGone;
        const UINT nChosen = g_contextMenuManager->TrackMenuForCommand(m_hMenu, point.x, point.y, this);
        if (!::IsWindow(hWnd)) {
            if (pAfterGone != nullptr)
                pAfterGone->push_back(nChosen);
            return;
        }
        m_answered.push_back(nChosen);
        if (nChosen != 0)
            SendMessage(WM_COMMAND, nChosen);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (lParam != 0 && LOWORD(wParam) == kMenuButtonId) {
            m_buttonChoices.push_back(m_button.m_nChosenCommand);
            return TRUE;
        }
        return CWnd::OnCommand(wParam, lParam);
    }
    // A program's handler that tracks a menu of its own, whatever is open.
    LRESULT OnTrackNested(WPARAM, LPARAM)
    {
        const HWND hWnd = m_hWnd;
        CRect rect;
        GetWindowRect(&rect);
        const UINT nChosen = g_contextMenuManager->TrackMenuForCommand(m_hNestedMenu, rect.left + 20, rect.top + 20, this);
        if (::IsWindow(hWnd))
            m_nestedAnswered.push_back(nChosen);
        return 0;
    }
    void OnOwn() { m_ran.push_back(ID_VIEW_OWN); }
    void OnDeep() { m_ran.push_back(ID_VIEW_DEEP); }
    void OnLocked() { m_ran.push_back(ID_VIEW_LOCKED); }
    void OnUpdateLocked(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTrackView, CWnd)
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_TRACK_NESTED, &ThisClass::OnTrackNested)
    ON_COMMAND(ID_VIEW_OWN, &ThisClass::OnOwn)
    ON_COMMAND(ID_VIEW_DEEP, &ThisClass::OnDeep)
    ON_COMMAND(ID_VIEW_LOCKED, &ThisClass::OnLocked)
    ON_UPDATE_COMMAND_UI(ID_VIEW_LOCKED, &ThisClass::OnUpdateLocked)
END_MESSAGE_MAP()

// A window that counts the presses that reach it.
class CPressRecorder : public CWnd {
public:
    int m_nPresses = 0;

protected:
    void OnLButtonDown(UINT, CPoint) { ++m_nPresses; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPressRecorder, CWnd)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

// The program's frame: a docked pane with a caption, a tab window whose
// hidden tabs are listed by its scroll button, the window with its menu
// and menu button, a window that records presses, and the frame's own
// commands' handlers.
class CTrackFrame : public CZUDPFrameWnd {
public:
    CZUDPDockingControlBar m_pane;
    CZUDPTabWnd m_tabs;
    std::vector<std::unique_ptr<CWnd>> m_tabPanes;
    CPressRecorder m_recorder;
    HWND m_hWndView = nullptr;
    HMENU m_hFrameMenu = nullptr;   // the frame's own menu, tracked for it
    std::vector<UINT> m_ran;
    std::vector<UINT> m_answered;   // what each track of the frame's own menu answered
    int m_nTimerRuns = 0;   // the program's timer's handler ran
    CPoint m_ptCursor = CPoint(-1000, -1000);
    ScopedSeam<BOOL(POINT*)> m_cursorSeam{g_frameworkSeams.cursorPos, [this](POINT* p) {
                                              *p = m_ptCursor;
                                              return TRUE;
                                          }};

    // The window with the menu, found again by its window (it may go).
    CTrackView* View() const
    {
        return ::IsWindow(m_hWndView) ? dynamic_cast<CTrackView*>(CWnd::FromHandlePermanent(m_hWndView)) : nullptr;
    }

    bool Build(HMENU hViewMenu, HMENU hButtonMenu)
    {
        if (!Create(nullptr, "Tracked menus", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(60, 60, 760, 500)))
            return false;
        GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        if (!m_pane.CreateBar("Pane", this, CRect(0, 0, 160, 200), TRUE, 0x7B01,
                              WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F))
            return false;
        m_pane.SetDockableSides(CBRS_ALIGN_ANY);
        if (!m_pane.DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE))
            return false;
        RecalcLayout();

        if (!m_tabs.CreateWithStyle(CZUDPTabWnd::TabStyle3DScrolled, CRect(260, 20, 420, 120), this, 0x7B02,
                                    TabLocationTop, FALSE))
            return false;
        for (const char* label : {"beta", "alpha", "gamma", "delta"}) {
            auto pPane = std::make_unique<CWnd>();
            if (!pPane->CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 10, 10), &m_tabs,
                                 UINT(0x7B10 + m_tabPanes.size())))
                return false;
            m_tabs.AppendTab(pPane.get(), label);
            m_tabPanes.push_back(std::move(pPane));
        }
        m_tabs.EnableTabListMenu(TRUE);

        auto* pView = new CTrackView;   // deletes itself with its window
        pView->m_hMenu = hViewMenu;
        if (!pView->Create(AfxRegisterWndClass(0), "View", WS_CHILD | WS_VISIBLE, CRect(260, 160, 560, 300), this,
                           0x7B03)) {
            delete pView;
            return false;
        }
        m_hWndView = pView->m_hWnd;
        if (!pView->m_button.Create("Tools", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 40), pView,
                                    kMenuButtonId))
            return false;
        pView->m_button.m_hMenu = hButtonMenu;
        return m_recorder.Create(AfxRegisterWndClass(0), "Recorder", WS_CHILD | WS_VISIBLE, CRect(260, 320, 560, 400),
                                 this, 0x7B04) != FALSE;
    }

    // The mouse moved to a client point of a window, pressed and let go.
    void PostClickAt(HWND hWnd, CPoint ptClient) { trovtest::PostClickWithCursorAt(hWnd, ptClient, m_ptCursor); }
    // The right button pressed and let go at a client point of a window.
    void PostRightClickAt(HWND hWnd, CPoint ptClient)
    {
        trovtest::PostRightClickWithCursorAt(hWnd, ptClient, m_ptCursor);
    }
    // A key pressed and let go in the frame.
    void PostKey(UINT nKey) { trovtest::PostKeyPress(m_hWnd, nKey); }

protected:
    // A context menu asked for where no child shows one (the recorder):
    // the frame tracks its own menu and keeps the answer.
    void OnContextMenu(CWnd* pWnd, CPoint point)
    {
        (void)pWnd;
        const HWND hWnd = m_hWnd;
        const UINT nChosen = g_contextMenuManager->TrackMenuForCommand(m_hFrameMenu, point.x, point.y, this);
        if (::IsWindow(hWnd))
            m_answered.push_back(nChosen);
    }
    void OnFrameOnly() { m_ran.push_back(ID_FRAME_ONLY); }
    void OnFrameDeep() { m_ran.push_back(ID_FRAME_DEEP); }
    void OnFrameLocked() { m_ran.push_back(ID_FRAME_LOCKED); }
    void OnUpdateFrameLocked(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent != kProgramTimer) {
            CZUDPFrameWnd::OnTimer(nIDEvent);
            return;
        }
        KillTimer(kProgramTimer);
        ++m_nTimerRuns;
    }
    // As a program's main frame, it deletes itself with its window.
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTrackFrame, CZUDPFrameWnd)
    ON_WM_TIMER()
    ON_WM_CONTEXTMENU()
    ON_COMMAND(ID_FRAME_ONLY, &ThisClass::OnFrameOnly)
    ON_COMMAND(ID_FRAME_DEEP, &ThisClass::OnFrameDeep)
    ON_COMMAND(ID_FRAME_LOCKED, &ThisClass::OnFrameLocked)
    ON_UPDATE_COMMAND_UI(ID_FRAME_LOCKED, &ThisClass::OnUpdateFrameLocked)
END_MESSAGE_MAP()

// The window's menu: its own command, the frame's, and a submenu of one
// each; and the window's command its update handler disables.
HMENU MakeViewMenu()
{
    HMENU hMore = trovtest::MakeMenu({{"&Deep", ID_VIEW_DEEP}, {"&Frame deep", ID_FRAME_DEEP}});
    return trovtest::MakeMenu(
        {{"&Own", ID_VIEW_OWN}, {"&Frame only", ID_FRAME_ONLY}, {"&More", 0, 0, hMore}, {"&Locked", ID_VIEW_LOCKED}});
}

// The frame's own menu: the window's command (no handler on the frame's
// route), the frame's, and the frame's that its update handler disables.
HMENU MakeFrameMenu()
{
    return trovtest::MakeMenu(
        {{"&Own", ID_VIEW_OWN}, {"&Frame only", ID_FRAME_ONLY}, {"Frame &locked", ID_FRAME_LOCKED}});
}

// The menu a handler tracks while another is open.
HMENU MakeNestedMenu()
{
    return trovtest::MakeMenu({{"&Nested one", ID_NESTED_ONE}, {"Nested &two", ID_NESTED_TWO}});
}

// What a script of the frame reads and does: the open menus and their
// items, clicks on them, the findings of the step that runs.
struct TrackScript {
    CTrackFrame& f;
    trovtest::CScriptedApp& app;
    std::string what;   // the step that runs
    int nSystemMenus = 0;
    HWND hWndOuter = nullptr;   // the window's tracked menu under a nested one

    void Check(bool bHolds, const std::string& finding) { app.Check(bHolds, what + ": " + finding); }

    // The outermost popup open now and the innermost (a submenu).
    static CZUDPPopupMenu* Outermost()
    {
        return IsLiveWindow(g_activePopupMenu) ? g_activePopupMenu->FindOutermostMenu() : nullptr;
    }
    static CZUDPPopupMenu* Innermost() { return IsLiveWindow(g_activePopupMenu) ? g_activePopupMenu : nullptr; }

    CZUDPToolbarButton* Item(CZUDPPopupMenu* pPopup, UINT nID)
    {
        CZUDPPopupMenuBar* pBar = pPopup != nullptr ? pPopup->GetMenuBar() : nullptr;
        CZUDPToolbarButton* pItem = pBar != nullptr ? pBar->GetButtonAt(pBar->FindCommandIndex(nID)) : nullptr;
        char id[16];
        std::snprintf(id, sizeof id, "0x%X", nID);
        Check(pItem != nullptr, std::string("the menu shows item ") + id);
        return pItem;
    }
    // The library's popup is open, tracked for its owner or not, and its
    // items read enabled or disabled as listed.
    void ExpectMenu(CZUDPPopupMenu* pPopup, bool bTracked, const std::vector<std::pair<UINT, bool>>& disabled)
    {
        Check(pPopup != nullptr, "the library's popup menu is open");
        if (pPopup == nullptr)
            return;
        Check((pPopup->FindOutermostMenu()->GetTrackedChoice() != nullptr) == bTracked,
              bTracked ? "the menu is not tracked for its owner" : "the menu is tracked");
        Check(pPopup->IsWindowVisible() != FALSE, "the menu is not shown");
        for (const auto& [nID, bDisabled] : disabled) {
            if (CZUDPToolbarButton* pItem = Item(pPopup, nID)) {
                char id[16];
                std::snprintf(id, sizeof id, "0x%X", nID);
                Check(((pItem->style & TBBS_DISABLED) != 0) == bDisabled,
                      std::string("item ") + id + (bDisabled ? " reads enabled" : " reads disabled"));
            }
        }
    }
    void ClickItem(CZUDPPopupMenu* pPopup, UINT nID)
    {
        if (CZUDPToolbarButton* pItem = Item(pPopup, nID))
            f.PostClickAt(pPopup->GetMenuBar()->m_hWnd, pItem->Rect().CenterPoint());
    }
    void ClickItemText(CZUDPPopupMenu* pPopup, const char* text)
    {
        CZUDPPopupMenuBar* pBar = pPopup != nullptr ? pPopup->GetMenuBar() : nullptr;
        for (int i = 0; pBar != nullptr && i < pBar->GetCount(); ++i) {
            if (pBar->GetButtonAt(i)->text == text) {
                f.PostClickAt(pBar->m_hWnd, pBar->GetButtonAt(i)->Rect().CenterPoint());
                return;
            }
        }
        Check(false, std::string("the menu shows ") + text);
    }
    void RightClickView()
    {
        if (CTrackView* pView = f.View())
            f.PostRightClickAt(pView->m_hWnd, CPoint(150, 100));
    }
    // The menu is gone with every window of it; the commands run and
    // answered since the last look are these.
    void ExpectEnded(const std::vector<UINT>& ran, const std::vector<UINT>& answered)
    {
        Check(CountPopupMenuWindows() == 0, "a popup menu window is left");
        Check(g_activePopupMenu == nullptr, "a popup menu still counts as open");
        CTrackView* pView = f.View();
        std::vector<UINT> viewRan, viewAnswered, frameRan;
        if (pView != nullptr) {
            viewRan.swap(pView->m_ran);
            viewAnswered.swap(pView->m_answered);
        }
        frameRan.swap(f.m_ran);
        Check(frameRan.empty(), "the frame ran" + trovtest::ListedCommands(frameRan));
        Check(viewRan == ran, "the window ran" + trovtest::ListedCommands(viewRan));
        Check(viewAnswered == answered, "the tracks answered" + trovtest::ListedCommands(viewAnswered));
    }
    // Nothing ran or was answered, and the menu is still open.
    void ExpectStillOpen()
    {
        Check(Outermost() != nullptr, "the menu closed");
        Check(f.m_ran.empty(), "the frame ran" + trovtest::ListedCommands(f.m_ran));
        if (CTrackView* pView = f.View()) {
            Check(pView->m_ran.empty(), "the window ran" + trovtest::ListedCommands(pView->m_ran));
            Check(pView->m_answered.empty(), "a track answered" + trovtest::ListedCommands(pView->m_answered));
        }
    }
};

struct LoopStep {
    const char* what;
    std::function<void(TrackScript&)> act;
};

// The steps, each run once an idle pass has run since the one before (also
// inside a tracked menu's loop, which runs the program's idle passes).
const std::vector<LoopStep>& TrackSteps()
{
    static const std::vector<LoopStep> steps = {
        {"a click on the menu button with the system popup on",
         [](TrackScript& s) {
             if (CTrackView* pView = s.f.View())
                 s.f.PostClickAt(pView->m_button.m_hWnd, CPoint(20, 15));
         }},
        {"the system's menu answered Two",
         [](TrackScript& s) {
             s.Check(s.nSystemMenus == 1, "the system's menu showed " + std::to_string(s.nSystemMenus) + " times");
             CTrackView* pView = s.f.View();
             s.Check(pView != nullptr && pView->m_buttonChoices == std::vector<int>{int(ID_BUTTON_TWO)},
                     "the window heard no click with Two");
             if (pView != nullptr) {
                 pView->m_buttonChoices.clear();
                 pView->m_button.m_bSystemPopup = FALSE;
                 s.f.PostClickAt(pView->m_button.m_hWnd, CPoint(20, 15));
             }
         }},
        {"with the switch off the click opened the library's popup",
         [](TrackScript& s) {
             s.ExpectMenu(s.Outermost(), true, {{ID_BUTTON_ONE, false}, {ID_BUTTON_TWO, false}});
             s.ClickItem(s.Outermost(), ID_BUTTON_TWO);
         }},
        {"Two clicked in the library's popup",
         [](TrackScript& s) {
             s.Check(s.nSystemMenus == 1, "the system's menu showed again");
             CTrackView* pView = s.f.View();
             s.Check(pView != nullptr && pView->m_buttonChoices == std::vector<int>{int(ID_BUTTON_TWO)},
                     "the window heard no click with Two");
             s.Check(pView != nullptr && !pView->m_button.IsMenuOpen(), "the button counts its menu open");
             s.ExpectEnded({}, {});
             // One greyed in the button's menu by the program.
             if (pView != nullptr) {
                 pView->m_buttonChoices.clear();
                 ::EnableMenuItem(pView->m_button.m_hMenu, ID_BUTTON_ONE, MF_BYCOMMAND | MF_GRAYED);
                 s.f.PostClickAt(pView->m_button.m_hWnd, CPoint(20, 15));
             }
         }},
        {"the button's menu with One greyed in it",
         [](TrackScript& s) {
             s.ExpectMenu(s.Outermost(), true, {{ID_BUTTON_ONE, true}, {ID_BUTTON_TWO, false}});
             s.ClickItem(s.Outermost(), ID_BUTTON_ONE);
         }},
        {"the greyed One clicked",
         [](TrackScript& s) {
             s.ExpectStillOpen();
             s.ExpectMenu(s.Outermost(), true, {{ID_BUTTON_ONE, true}});
             CTrackView* pView = s.f.View();
             s.Check(pView != nullptr && pView->m_buttonChoices.empty(), "the window heard a click of the button");
             s.f.PostKey(VK_ESCAPE);
         }},
        {"Escape closed the button's menu",
         [](TrackScript& s) {
             CTrackView* pView = s.f.View();
             s.Check(pView != nullptr && pView->m_buttonChoices.empty(), "the window heard a click of the button");
             s.ExpectEnded({}, {});
             if (pView != nullptr)
                 ::EnableMenuItem(pView->m_button.m_hMenu, ID_BUTTON_ONE, MF_BYCOMMAND | MF_ENABLED);
             // A right click on the docked pane's caption.
             CRect rectWindow;
             s.f.m_pane.GetWindowRect(&rectWindow);
             CPoint ptCaption(rectWindow.left + 20, rectWindow.top + 1 + s.f.m_pane.GetCaptionHeight() / 2);
             s.f.m_pane.ScreenToClient(&ptCaption);
             s.f.PostRightClickAt(s.f.m_pane.m_hWnd, ptCaption);
         }},
        {"the pane menu opened as the library's popup",
         [](TrackScript& s) {
             s.ExpectMenu(s.Outermost(), true, {{ZUDP_IDM_FLOATING, false}, {ZUDP_IDM_DOCKING, false}});
             s.ClickItem(s.Outermost(), ZUDP_IDM_FLOATING);
         }},
        {"Floating clicked in the pane menu",
         [](TrackScript& s) {
             s.Check(s.f.m_pane.IsFloating() != FALSE, "the pane does not float");
             s.ExpectEnded({}, {});
             CZUDTabButton& button = s.f.m_tabs.GetScrollRightButton();
             CRect rect;
             button.GetClientRect(&rect);
             s.f.PostClickAt(button.m_hWnd, rect.CenterPoint());
         }},
        {"the tab list opened as the library's popup",
         [](TrackScript& s) {
             s.ExpectMenu(s.Outermost(), true, {});
             s.ClickItemText(s.Outermost(), "delta");
         }},
        {"delta clicked in the tab list",
         [](TrackScript& s) {
             CString label;
             s.f.m_tabs.GetTabLabelText(s.f.m_tabs.GetActiveTabIndex(), label);
             s.Check(label == "delta", std::string("the active tab is ") + (LPCTSTR)label);
             s.ExpectEnded({}, {});
             s.RightClickView();
         }},
        // The window's menu, shown for it: the frame's commands read
        // disabled, a click on one runs nothing.
        {"the window's menu shown for it",
         [](TrackScript& s) {
             s.ExpectMenu(s.Outermost(), false, {{ID_VIEW_OWN, false}, {ID_FRAME_ONLY, true}});
             s.ClickItem(s.Outermost(), ID_FRAME_ONLY);
         }},
        {"Frame only clicked in the shown menu",
         [](TrackScript& s) {
             s.ExpectStillOpen();
             s.f.PostKey('M');
         }},
        {"the shown menu's submenu opened by its access key",
         [](TrackScript& s) {
             CZUDPPopupMenu* pMore = s.Innermost();
             s.Check(pMore != s.Outermost(), "no submenu opened");
             s.ExpectMenu(pMore, false, {{ID_VIEW_DEEP, false}, {ID_FRAME_DEEP, true}});
             s.ClickItem(pMore, ID_FRAME_DEEP);
         }},
        {"Frame deep clicked in the shown submenu",
         [](TrackScript& s) {
             s.ExpectStillOpen();
             s.ClickItem(s.Innermost(), ID_VIEW_DEEP);
         }},
        {"Deep clicked in the shown submenu",
         [](TrackScript& s) {
             s.ExpectEnded({ID_VIEW_DEEP}, {});
             if (CTrackView* pView = s.f.View())
                 pView->m_bTrack = true;
             s.RightClickView();
         }},
        // The same menu tracked for the window: the track answers what
        // was chosen and the window decides what runs, so the frame's
        // commands read enabled and are answered (the window runs nothing
        // for them); the item the window's update handler disables reads
        // disabled and a click on it answers nothing.
        {"the window's menu tracked for it",
         [](TrackScript& s) {
             s.ExpectMenu(s.Outermost(), true,
                          {{ID_VIEW_OWN, false}, {ID_FRAME_ONLY, false}, {ID_VIEW_LOCKED, true}});
             s.ClickItem(s.Outermost(), ID_VIEW_LOCKED);
         }},
        {"Locked clicked in the tracked menu",
         [](TrackScript& s) {
             s.ExpectStillOpen();
             s.ClickItem(s.Outermost(), ID_FRAME_ONLY);
         }},
        {"Frame only clicked in the tracked menu",
         [](TrackScript& s) {
             s.ExpectEnded({}, {ID_FRAME_ONLY});
             s.RightClickView();
         }},
        {"the tracked menu again", [](TrackScript& s) { s.f.PostKey('M'); }},
        {"the tracked menu's submenu opened by its access key",
         [](TrackScript& s) {
             CZUDPPopupMenu* pMore = s.Innermost();
             s.Check(pMore != s.Outermost(), "no submenu opened");
             s.ExpectMenu(pMore, true, {{ID_VIEW_DEEP, false}, {ID_FRAME_DEEP, false}});
             s.ClickItem(pMore, ID_FRAME_DEEP);
         }},
        {"Frame deep clicked in the tracked submenu",
         [](TrackScript& s) {
             s.ExpectEnded({}, {ID_FRAME_DEEP});
             s.RightClickView();
         }},
        {"the tracked menu for Deep", [](TrackScript& s) { s.f.PostKey('M'); }},
        {"its submenu for Deep", [](TrackScript& s) { s.ClickItem(s.Innermost(), ID_VIEW_DEEP); }},
        {"Deep clicked in the tracked submenu",
         [](TrackScript& s) {
             s.ExpectEnded({ID_VIEW_DEEP}, {ID_VIEW_DEEP});
             s.RightClickView();
         }},
        {"Own clicked in the tracked menu",
         [](TrackScript& s) {
             s.ClickItem(s.Outermost(), ID_VIEW_OWN);
         }},
        {"the track answered Own",
         [](TrackScript& s) {
             s.ExpectEnded({ID_VIEW_OWN}, {ID_VIEW_OWN});
             // Without the frame's automatic enabling nothing is greyed for
             // want of a handler.
             s.f.m_bAutoMenuEnable = FALSE;
             s.RightClickView();
         }},
        {"the tracked menu without automatic enabling",
         [](TrackScript& s) {
             s.ExpectMenu(s.Outermost(), true, {{ID_VIEW_OWN, false}, {ID_FRAME_ONLY, false}});
             s.f.PostKey(VK_ESCAPE);
         }},
        {"Escape ended the track",
         [](TrackScript& s) {
             s.f.m_bAutoMenuEnable = TRUE;
             s.ExpectEnded({}, {0});
             // A right click where no child shows a menu: the frame tracks
             // its own.
             s.f.PostRightClickAt(s.f.m_recorder.m_hWnd, CPoint(30, 30));
         }},
        // A menu the frame tracks for itself, its automatic enabling on:
        // an item with no handler on its route reads enabled and is
        // answered (the frame runs nothing), the item its update handler
        // disables reads disabled and a click on it answers nothing.
        {"the frame's own menu tracked for it",
         [](TrackScript& s) {
             s.Check(s.f.m_bAutoMenuEnable != FALSE, "the frame's automatic enabling is off");
             s.ExpectMenu(s.Outermost(), true,
                          {{ID_VIEW_OWN, false}, {ID_FRAME_ONLY, false}, {ID_FRAME_LOCKED, true}});
             s.ClickItem(s.Outermost(), ID_FRAME_LOCKED);
         }},
        {"Frame locked clicked in the frame's tracked menu",
         [](TrackScript& s) {
             s.ExpectStillOpen();
             s.Check(s.f.m_answered.empty(), "the frame's track answered" + trovtest::ListedCommands(s.f.m_answered));
             s.ExpectMenu(s.Outermost(), true, {{ID_VIEW_OWN, false}, {ID_FRAME_LOCKED, true}});
             s.ClickItem(s.Outermost(), ID_VIEW_OWN);
         }},
        {"Own clicked in the frame's tracked menu",
         [](TrackScript& s) {
             s.ExpectEnded({}, {});
             s.Check(s.f.m_answered == std::vector<UINT>{ID_VIEW_OWN},
                     "the frame's track answered" + trovtest::ListedCommands(s.f.m_answered));
             s.f.m_answered.clear();
             s.RightClickView();
         }},
        // The program's own work goes on while the menu is tracked: its
        // timer's handler runs, and a handler may track a menu of its own,
        // which ends (chosen, or cancelled by WM_CANCELMODE to its popup)
        // with the window's menu left open; WM_CANCELMODE to the window's
        // menu ends that one alone.
        {"the program's timer set while the menu is tracked",
         [](TrackScript& s) {
             s.Check(s.Outermost() != nullptr, "the menu did not open");
             s.f.m_nTimerRuns = 0;
             s.f.SetTimer(kProgramTimer, 20, nullptr);
             s.app.NextWhen("the program's timer", [&f = s.f] { return f.m_nTimerRuns > 0; });
         }},
        {"the program's timer ran",
         [](TrackScript& s) {
             s.ExpectStillOpen();
             s.hWndOuter = s.Outermost() != nullptr ? s.Outermost()->m_hWnd : nullptr;
             if (CTrackView* pView = s.f.View())
                 pView->PostMessage(WM_TRACK_NESTED);
         }},
        {"a handler's menu tracked over the window's",
         [](TrackScript& s) {
             CZUDPPopupMenu* pNested = s.Outermost();
             s.Check(pNested != nullptr && pNested->m_hWnd != s.hWndOuter, "the handler's menu did not open");
             s.Check(::IsWindowVisible(s.hWndOuter) != FALSE, "the window's menu closed");
             if (pNested != nullptr && pNested->m_hWnd != s.hWndOuter)
                 s.ClickItem(pNested, ID_NESTED_TWO);
         }},
        {"Nested two clicked in the handler's menu",
         [](TrackScript& s) {
             CTrackView* pView = s.f.View();
             s.Check(pView != nullptr && pView->m_nestedAnswered == std::vector<UINT>{ID_NESTED_TWO},
                     "the handler's track answered" +
                         trovtest::ListedCommands(pView != nullptr ? pView->m_nestedAnswered : std::vector<UINT>{}));
             s.Check(::IsWindowVisible(s.hWndOuter) != FALSE, "the window's menu closed");
             s.ExpectStillOpen();
             if (pView != nullptr)
                 pView->PostMessage(WM_TRACK_NESTED);
         }},
        {"the handler's menu again, cancelled by WM_CANCELMODE to its popup",
         [](TrackScript& s) {
             CZUDPPopupMenu* pNested = s.Outermost();
             s.Check(pNested != nullptr && pNested->m_hWnd != s.hWndOuter, "the handler's menu did not open");
             if (pNested != nullptr && pNested->m_hWnd != s.hWndOuter)
                 pNested->SendMessage(WM_CANCELMODE);
         }},
        {"the cancel ended the handler's track only",
         [](TrackScript& s) {
             CTrackView* pView = s.f.View();
             s.Check(pView != nullptr && pView->m_nestedAnswered == std::vector<UINT>{ID_NESTED_TWO, 0},
                     "the handler's tracks answered" +
                         trovtest::ListedCommands(pView != nullptr ? pView->m_nestedAnswered : std::vector<UINT>{}));
             s.Check(::IsWindowVisible(s.hWndOuter) != FALSE, "the window's menu closed");
             s.ExpectStillOpen();
             if (pView != nullptr)
                 pView->PostMessage(WM_TRACK_NESTED);
         }},
        {"the handler's menu again, the window's cancelled by WM_CANCELMODE to its popup",
         [](TrackScript& s) {
             CZUDPPopupMenu* pNested = s.Outermost();
             s.Check(pNested != nullptr && pNested->m_hWnd != s.hWndOuter, "the handler's menu did not open");
             ::SendMessageA(s.hWndOuter, WM_CANCELMODE, 0, 0);
         }},
        {"the cancel ended the window's track only",
         [](TrackScript& s) {
             s.Check(!::IsWindow(s.hWndOuter), "the window's menu is left");
             CZUDPPopupMenu* pNested = s.Outermost();
             s.Check(pNested != nullptr && pNested->m_hWnd != s.hWndOuter, "the handler's menu closed");
             s.f.PostKey(VK_ESCAPE);
         }},
        {"Escape ended the handler's track, then the window's",
         [](TrackScript& s) {
             CTrackView* pView = s.f.View();
             s.Check(pView != nullptr && pView->m_nestedAnswered == std::vector<UINT>{ID_NESTED_TWO, 0, 0},
                     "the handler's tracks answered" +
                         trovtest::ListedCommands(pView != nullptr ? pView->m_nestedAnswered : std::vector<UINT>{}));
             s.ExpectEnded({}, {0});
             s.RightClickView();
         }},
        // Other code closes the menu: the track answers 0.
        {"other code closes the open popup menu",
         [](TrackScript& s) {
             s.Check(s.Outermost() != nullptr, "the menu did not open");
             if (IsLiveWindow(g_activePopupMenu))
                 g_activePopupMenu->SendMessage(WM_CLOSE);
         }},
        {"the close ended the track",
         [](TrackScript& s) {
             s.ExpectEnded({}, {0});
             s.RightClickView();
         }},
        {"other code destroys the menu's window",
         [](TrackScript& s) {
             s.Check(s.Outermost() != nullptr, "the menu did not open");
             if (CZUDPPopupMenu* pMenu = s.Outermost())
                 pMenu->DestroyWindow();
         }},
        {"the window's end ended the track",
         [](TrackScript& s) {
             s.ExpectEnded({}, {0});
             s.RightClickView();
         }},
        {"a press outside the tracked menu",
         [](TrackScript& s) {
             s.Check(s.Outermost() != nullptr, "the menu did not open");
             s.f.m_recorder.m_nPresses = 0;
             s.f.PostClickAt(s.f.m_recorder.m_hWnd, CPoint(30, 30));
         }},
        {"the press ended the track and reached its window",
         [](TrackScript& s) {
             s.ExpectEnded({}, {0});
             s.Check(s.f.m_recorder.m_nPresses == 1,
                     "the window under the press saw " + std::to_string(s.f.m_recorder.m_nPresses) + " presses");
             s.RightClickView();
         }},
        {"WM_CANCELMODE to the owner",
         [](TrackScript& s) {
             s.Check(s.Outermost() != nullptr, "the menu did not open");
             if (CTrackView* pView = s.f.View())
                 pView->SendMessage(WM_CANCELMODE);
         }},
        {"the cancel ended the track",
         [](TrackScript& s) {
             s.ExpectEnded({}, {0});
             s.RightClickView();
         }},
        {"another window of the program takes the activation",
         [](TrackScript& s) {
             s.Check(s.Outermost() != nullptr, "the menu did not open");
             ::SetActiveWindow(s.f.m_hWnd);
             const HWND hOther = ::CreateWindowExA(0, "STATIC", "Other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                                   nullptr, nullptr, nullptr);
             ::SetActiveWindow(hOther);
             ::SetActiveWindow(s.f.m_hWnd);
             ::DestroyWindow(hOther);
         }},
        {"the deactivation ended the track",
         [](TrackScript& s) {
             s.ExpectEnded({}, {0});
             s.RightClickView();
         }},
        {"the owner's window goes while its menu is tracked",
         [](TrackScript& s) {
             s.Check(s.Outermost() != nullptr, "the menu did not open");
             if (CTrackView* pView = s.f.View())
                 pView->DestroyWindow();
         }},
        {"the track answered 0 after its owner went",
         [](TrackScript& s) {
             s.ExpectEnded({}, {});
             CZUDTabButton& button = s.f.m_tabs.GetScrollRightButton();
             CRect rect;
             button.GetClientRect(&rect);
             s.f.PostClickAt(button.m_hWnd, rect.CenterPoint());
         }},
        // The last step: the program's frame, which deletes itself, closes
        // while the tab list is tracked for its tab window (its member).
        // Nothing of either is read after (checked after the loop).
        {"the program's frame closes while the tab list is tracked",
         [](TrackScript& s) {
             s.Check(s.Outermost() != nullptr, "the tab list did not open");
             s.f.PostMessage(WM_CLOSE);
         }},
    };
    return steps;
}

TEST(TrackedPopupMenuLoopTest, TrackedMenusAreTheLibrarysPopupsInTheProgramsLoop)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    CZUDPContextMenuManager manager;
    trovtest::CScriptedApp app("Tracked menus");
    HMENU hViewMenu = MakeViewMenu();
    HMENU hButtonMenu = trovtest::MakeMenu({{"&One", ID_BUTTON_ONE}, {"&Two", ID_BUTTON_TWO}});
    HMENU hNestedMenu = MakeNestedMenu();
    HMENU hFrameMenu = MakeFrameMenu();
    std::vector<UINT> answeredAfterGone;

    // The frame faults when it is read after it deleted itself.
    CTrackFrame* pFrame = nullptr;
    {
        trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
        pFrame = new CTrackFrame;
    }
    if (!pFrame->Build(hViewMenu, hButtonMenu)) {
        ADD_FAILURE() << "the frame could not be made";
        if (pFrame->m_hWnd != nullptr)
            pFrame->DestroyWindow();   // deletes itself
        else
            delete pFrame;
        return;
    }
    const HWND hWndFrame = pFrame->m_hWnd;
    pFrame->m_hFrameMenu = hFrameMenu;
    pFrame->View()->m_pAnsweredAfterGone = &answeredAfterGone;
    pFrame->View()->m_hNestedMenu = hNestedMenu;
    pFrame->ShowWindow(SW_SHOW);
    pFrame->UpdateWindow();
    ::SetForegroundWindow(pFrame->m_hWnd);

    TrackScript script{*pFrame, app};
    // The system's menu answers Two at once (it would hold the loop).
    ScopedSeam<BOOL(HMENU, UINT, int, int, HWND, const RECT*)> systemMenu{
        g_frameworkSeams.trackPopupMenu, [&script](HMENU, UINT, int, int, HWND, const RECT*) {
            ++script.nSystemMenus;
            return BOOL(ID_BUTTON_TWO);
        }};
    std::vector<trovtest::CScriptedApp::Step> steps;
    for (const LoopStep& step : TrackSteps())
        steps.push_back([&script, &step] {
            script.what = step.what;
            step.act(script);
        });
    const std::vector<std::string> failures = app.RunScript(pFrame, steps);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    EXPECT_EQ(std::vector<UINT>{0}, answeredAfterGone) << "the track of a window that went answered otherwise";
    EXPECT_FALSE(::IsWindow(hWndFrame)) << "the frame did not close";
    EXPECT_EQ(0, CountPopupMenuWindows()) << "a popup menu window is left";
    EXPECT_EQ(nullptr, g_activePopupMenu) << "a popup menu still counts as open";

    if (::IsWindow(hWndFrame))
        ::DestroyWindow(hWndFrame);   // the frame deletes itself
    trovtest::PumpPending();
    ::DestroyMenu(hViewMenu);
    ::DestroyMenu(hButtonMenu);
    ::DestroyMenu(hNestedMenu);
    ::DestroyMenu(hFrameMenu);
}

// A window that counts the messages the program posted it.
class CPostedCounter : public CWnd {
public:
    int m_nPosted = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP + 7) {
            ++m_nPosted;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(TrackedPopupMenuLoopTest, AQuitEndsTheTrackAndStaysForTheLoopAroundAfterTheMessagesBeforeIt)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    CZUDPContextMenuManager manager;
    CPostedCounter owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_POPUP | WS_VISIBLE, CRect(40, 40, 240, 140),
                               nullptr, 0));
    HMENU hMenu = MakeViewMenu();
    ::PostMessageA(owner.m_hWnd, WM_APP + 7, 0, 0);
    ::PostQuitMessage(23);
    {
        trovtest::CMenuBound bound;
        EXPECT_EQ(0u, manager.TrackMenuForCommand(hMenu, 60, 60, &owner));
        EXPECT_FALSE(bound.Reached()) << "the quit did not end the track: the test's bound ended the menu";
    }
    EXPECT_EQ(1, owner.m_nPosted) << "the message posted before the quit was not handled";
    EXPECT_EQ(0, CountPopupMenuWindows()) << "the menu's window is left";
    MSG msg = {};
    EXPECT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit was taken";
    EXPECT_EQ(WPARAM(23), msg.wParam);
    owner.DestroyWindow();
    ::DestroyMenu(hMenu);
}

// Escape for each tracked menu once it has been open for a while.
struct MenuCloser {
    DWORD dwCloseAfterMs = 0;   // 0: the menus stay open
    HWND hWndSeen = nullptr;
    DWORD dwSeenAt = 0;
    bool bClosed = false;
};
MenuCloser g_menuCloser;

void CALLBACK CloseMenusAfterAWhile(HWND, UINT, UINT_PTR, DWORD)
{
    MenuCloser& closer = g_menuCloser;
    const HWND hWndMenu = trovtest::TrackedMenuWindow();
    if (hWndMenu == nullptr || closer.dwCloseAfterMs == 0)
        return;
    if (hWndMenu != closer.hWndSeen) {
        closer = {closer.dwCloseAfterMs, hWndMenu, ::GetTickCount(), false};
        return;
    }
    if (!closer.bClosed && ::GetTickCount() - closer.dwSeenAt >= closer.dwCloseAfterMs) {
        closer.bClosed = true;
        ::PostMessageA(hWndMenu, WM_KEYDOWN, VK_ESCAPE, 1);
    }
}

// The menu bound is each menu's: menus tracked one right after another,
// each closed well within the bound, are not ended by it however long
// they take together; a menu that nothing closes ends at it, its windows
// gone.
TEST(TrackedPopupMenuLoopTest, TheMenuBoundHoldsForEachMenuTrackedOneAfterAnother)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    CZUDPContextMenuManager manager;
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_POPUP | WS_VISIBLE, CRect(40, 40, 240, 140),
                               nullptr, 0));
    HMENU hMenu = MakeViewMenu();
    constexpr DWORD kBoundMs = 1500;
    const struct {
        const char* name;
        int nMenus;
        DWORD dwCloseAfterMs;
        bool bReached;
    } cases[] = {
        {"three menus of three fifths of the bound each", 3, kBoundMs * 3 / 5, false},
        {"a menu that nothing closes", 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_menuCloser = {c.dwCloseAfterMs};
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, &CloseMenusAfterAWhile);
        {
            trovtest::CMenuBound bound(kBoundMs);
            // Nothing runs the thread's timers between the tracks.
            for (int i = 0; i < c.nMenus; ++i)
                EXPECT_EQ(0u, manager.TrackMenuForCommand(hMenu, 60, 60, &owner));
            EXPECT_EQ(c.bReached, bound.Reached())
                << (c.bReached ? "the bound did not end the menu that nothing closed"
                               : "the bound ended a menu closed within it: it counted the menus as one");
        }
        ::KillTimer(nullptr, timer);
        EXPECT_EQ(0, CountPopupMenuWindows()) << "a menu's window is left";
        trovtest::PumpPending();
    }
    owner.DestroyWindow();
    ::DestroyMenu(hMenu);
}

// The library's popup tracked for a window is open and shown whole.
bool TrackedMenuShown()
{
    CZUDPPopupMenu* pActive = g_activePopupMenu;
    return IsLiveWindow(pActive) && pActive->IsWindowVisible() && pActive->IsAnimationDone() &&
           pActive->FindOutermostMenu()->GetTrackedChoice() != nullptr;
}

// A window that tracks its menu when the program asks it to (a posted
// message) and keeps what the track answered; its update handler
// disables Locked.
class CMenuOwner : public CWnd {
public:
    HMENU m_hMenu = nullptr;
    CPoint m_ptMenu;
    std::vector<UINT> m_answered;
    static constexpr UINT WM_TRACK = WM_APP + 0x32;

protected:
    LRESULT OnTrack(WPARAM, LPARAM)
    {
        const HWND hWnd = m_hWnd;
        const UINT nChosen = g_contextMenuManager->TrackMenuForCommand(m_hMenu, m_ptMenu.x, m_ptMenu.y, this);
        if (::IsWindow(hWnd))
            m_answered.push_back(nChosen);
        return 0;
    }
    void OnOwn() {}
    void OnLocked() {}
    void OnUpdateLocked(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMenuOwner, CWnd)
    ON_MESSAGE(CMenuOwner::WM_TRACK, &ThisClass::OnTrack)
    ON_COMMAND(ID_VIEW_OWN, &ThisClass::OnOwn)
    ON_COMMAND(ID_VIEW_LOCKED, &ThisClass::OnLocked)
    ON_UPDATE_COMMAND_UI(ID_VIEW_LOCKED, &ThisClass::OnUpdateLocked)
END_MESSAGE_MAP()

// An item of a tracked menu clicked with the system's own mouse, as by a
// person's hand: the system hit-tests the menu's item bar, asks it about
// the activation (the bar passes the question to its popup, which answers
// that it takes none) and queues the press and the release for the bar.
// The press reaches the item (it reads pressed) with the menu still open
// and the owner still active; the release chooses it, and the track
// answers it.  However the script stops, no button is left held and no
// release of it is left queued for the next test.
TEST(TrackedPopupMenuLoopTest, AnItemClickedWithTheSystemsMouseIsAnswered)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    CZUDPContextMenuManager manager;
    trovtest::CScriptedApp app("System mouse");
    CMenuOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_POPUP | WS_VISIBLE | WS_CAPTION,
                               CRect(100, 100, 500, 400), nullptr, 0));
    ::SetForegroundWindow(owner.m_hWnd);
    owner.m_hMenu = MakeViewMenu();
    owner.m_ptMenu = CPoint(140, 140);
    const int nButton = PrimaryMouseButton();
    trovtest::CSystemMouse mouse;
    CPoint ptItem(-1, -1);

    const std::vector<trovtest::CScriptedApp::NamedStep> table = {
        {"the program tracks the window's menu",
         [&] {
             app.Check(mouse.MoveTo(CPoint(60, 60)) != FALSE, "the cursor did not come to rest away from the menu");
             owner.PostMessage(CMenuOwner::WM_TRACK);
             app.NextWhen("the tracked menu", TrackedMenuShown);
         }},
        // Moves queued together come as one: the menu, which lets its
        // first move pass, hears each alone.
        {"the mouse comes near Own",
         [&] {
             CZUDPPopupMenuBar* pBar = g_activePopupMenu->GetMenuBar();
             CZUDPToolbarButton* pItem = pBar->GetButtonAt(pBar->FindCommandIndex(ID_VIEW_OWN));
             app.Check(pItem != nullptr, "the menu shows no Own");
             if (pItem == nullptr)
                 return;
             ptItem = pItem->Rect().CenterPoint();
             pBar->ClientToScreen(&ptItem);
             mouse.MoveTo(CPoint(ptItem.x - 3, ptItem.y));
         }},
        {"the mouse comes onto Own",
         [&] { app.Check(mouse.MoveTo(ptItem) != FALSE, "the cursor did not come onto Own"); }},
        {"the button goes down on Own",
         [&] {
             CZUDPPopupMenuBar* pBar = g_activePopupMenu->GetMenuBar();
             const CZUDPToolbarButton* pHot = pBar->GetHotButtonObject();
             app.Check(pHot != nullptr && pHot->commandId == ID_VIEW_OWN, "the mouse over Own does not light it");
             app.Check(mouse.Press(nButton) != FALSE, "the press was not sent");
             app.NextWhen("the press taken", [] { return trovtest::InputTakenIn(QS_MOUSEBUTTON); });
         }},
        {"the button comes up on Own",
         [&] {
             app.Check(TrackedMenuShown(), "the menu closed at the press");
             if (TrackedMenuShown()) {
                 CZUDPPopupMenuBar* pBar = g_activePopupMenu->GetMenuBar();
                 const CZUDPToolbarButton* pItem = pBar->GetButtonAt(pBar->FindCommandIndex(ID_VIEW_OWN));
                 app.Check(pItem != nullptr && (pItem->style & TBBS_PRESSED) != 0,
                           "the press did not reach Own (it does not read pressed)");
             }
             app.Check(::GetActiveWindow() == owner.m_hWnd, "the press took the activation from the owner");
             app.Check(mouse.Release(nButton) != FALSE, "the release was not sent");
             app.NextWhen("the track's answer", [&] { return !owner.m_answered.empty(); });
         }},
        {"the track answered Own",
         [&] {
             app.Check(owner.m_answered == std::vector<UINT>{ID_VIEW_OWN},
                       "the track answered" + trovtest::ListedCommands(owner.m_answered));
             app.Check(CountPopupMenuWindows() == 0, "a popup menu window is left");
         }},
    };
    const std::vector<std::string> failures = app.RunTable(&owner, table);
    // The script may have stopped with the button down: it is let go, and
    // the release is taken here, not by the next test.
    mouse.ReleaseHeld();
    trovtest::PumpPending();
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    EXPECT_EQ(0, (::GetAsyncKeyState(VK_LBUTTON) | ::GetAsyncKeyState(VK_RBUTTON)) & 0x8000) << "a button is left held";
    EXPECT_TRUE(trovtest::InputTakenIn(QS_MOUSEBUTTON)) << "a button's message is left queued";
    owner.DestroyWindow();
    trovtest::PumpPending();
    ::DestroyMenu(owner.m_hMenu);
}

// A thread whose idle passes the test watches.
class CIdleWatchApp : public CWinApp {
public:
    CIdleWatchApp() : CWinApp("Idle watch") {}
    std::function<void(LONG)> onIdle;
    BOOL OnIdle(LONG lCount) override
    {
        if (onIdle)
            onIdle(lCount);
        return CWinApp::OnIdle(lCount);
    }
};

// A submenu that a key opens (the key is the menu's, not the program's)
// follows its update handlers at the idle pass that comes after the key,
// as one the mouse opens: the loop goes idle after the keys it takes too.
TEST(TrackedPopupMenuLoopTest, ASubmenuOpenedByAKeyFollowsItsUpdateHandlersAtTheNextIdlePass)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    CZUDPContextMenuManager manager;
    CIdleWatchApp app;
    CMenuOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_POPUP | WS_VISIBLE, CRect(40, 40, 240, 140),
                               nullptr, 0));
    HMENU hMore = trovtest::MakeMenu({{"&Locked", ID_VIEW_LOCKED}});
    HMENU hMenu = trovtest::MakeMenu({{"&Own", ID_VIEW_OWN}, {"&More", 0, 0, hMore}});

    bool bKeyPosted = false;
    bool bSeen = false;
    bool bLockedDisabled = false;
    app.onIdle = [&](LONG lCount) {
        if (!IsLiveWindow(g_activePopupMenu) || bSeen)
            return;
        if (!bKeyPosted) {
            // The loop has gone idle with the menu open: the key comes now.
            if (lCount >= 1) {
                bKeyPosted = true;
                trovtest::PostKeyPress(owner.m_hWnd, 'M');
            }
            return;
        }
        CZUDPPopupMenu* pMore = g_activePopupMenu;
        if (lCount != 0 || pMore->FindParentMenu() == nullptr)
            return;
        bSeen = true;
        CZUDPPopupMenuBar* pBar = pMore->GetMenuBar();
        const CZUDPToolbarButton* pLocked = pBar->GetButtonAt(pBar->FindCommandIndex(ID_VIEW_LOCKED));
        bLockedDisabled = pLocked != nullptr && (pLocked->style & TBBS_DISABLED) != 0;
        owner.SendMessage(WM_CANCELMODE);
    };
    {
        trovtest::CMenuBound bound;
        EXPECT_EQ(0u, manager.TrackMenuForCommand(hMenu, 60, 60, &owner));
        EXPECT_FALSE(bound.Reached()) << "the menu stayed open until the test's bound ended it (the test ends it "
                                         "by WM_CANCELMODE to its owner once the submenu's idle pass came)";
    }
    EXPECT_TRUE(bKeyPosted) << "the loop did not go idle with the menu open";
    EXPECT_TRUE(bSeen) << "no idle pass came after the key that opened the submenu";
    EXPECT_TRUE(bLockedDisabled) << "Locked does not follow its update handler in the submenu";
    EXPECT_EQ(0, CountPopupMenuWindows()) << "a popup menu window is left";
    owner.DestroyWindow();
    trovtest::PumpPending();
    ::DestroyMenu(hMenu);
}

// A program's frame, which deletes itself with its window, with a task
// pane of three pages whose caption drops the pages menu; its timer docks
// the pane back where it floated from.
class CPagesFrame : public CZUDPFrameWnd {
public:
    CZUDPTasksPane m_tasks;
    static constexpr UINT_PTR kDockTimer = 0x52;

    bool Build()
    {
        if (!Create(nullptr, "Pages", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(60, 60, 760, 560)))
            return false;
        GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        if (!m_tasks.CreateBarEx(0, "Tasks", this, CRect(0, 0, 240, 400), FALSE, 0x7200,
                                 WS_CHILD | WS_VISIBLE | CBRS_LEFT | WS_CAPTION, 0x20, 0x0F))
            return false;
        m_tasks.EnableAnimation(FALSE);
        m_tasks.EnableNavigationToolbar(FALSE);
        m_tasks.SetPageCaption(0, "Page 0");
        m_tasks.AddPage("Page 1");
        m_tasks.AddPage("Page 2");
        m_tasks.SetDockableSides(CBRS_ALIGN_ANY);
        if (!m_tasks.DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE))
            return false;
        RecalcLayout();
        ShowWindow(SW_SHOW);
        UpdateWindow();
        ::SetForegroundWindow(m_hWnd);
        return true;
    }

protected:
    void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent != kDockTimer) {
            CZUDPFrameWnd::OnTimer(nIDEvent);
            return;
        }
        KillTimer(kDockTimer);
        if (CZUDPMiniFrameWnd* pMiniFrame = m_tasks.GetParentMiniFrame(TRUE))
            pMiniFrame->DockToRecentPlace();
    }
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPagesFrame, CZUDPFrameWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

// The caption that holds a pane's pages menu (the floating frame's or the
// docked pane's own) goes while the menu is tracked: the program docks the
// floating pane from a timer (its floating frame deletes itself), or its
// frame closes (a posted WM_CLOSE) and takes the pane and its floating
// frame with it.  The release that dropped the menu is handled to its end
// without reading what went: the frame and the floating frame are in
// memory that faults when read after its delete.
TEST(TrackedPopupMenuLoopTest, ACaptionThatGoesWhileItsPagesMenuIsTrackedIsNotReadAfter)
{
    struct Row {
        const char* what;
        bool bFloating;
        bool bDockFromTimer;   // else the frame closes
    };
    const Row rows[] = {
        {"the program docks the floating pane from a timer", true, true},
        {"the program's frame closes under the floating pane", true, false},
        {"the program's frame closes under the docked pane", false, false},
    };
    trovtest::InitFrameworkForTests();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        trovtest::MenuGlobalsScope menus;
        CZUDPContextMenuManager manager;
        trovtest::CScriptedApp app("Pages menu");
        CPagesFrame* pFrame = nullptr;
        {
            trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
            pFrame = new CPagesFrame;
        }
        if (!pFrame->Build()) {
            ADD_FAILURE() << "the frame could not be made";
            if (pFrame->m_hWnd != nullptr)
                pFrame->DestroyWindow();   // deletes itself
            else
                delete pFrame;
            continue;
        }
        const HWND hWndFrame = pFrame->m_hWnd;
        CZUDPTasksPane& pane = pFrame->m_tasks;
        CWnd* pCaption = &pane;   // the window whose caption holds the pages button
        if (row.bFloating) {
            trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
            pane.FloatBar(CRect(300, 150, 520, 450), ZUDP_DM_MENU, TRUE);
            pCaption = pane.GetParentMiniFrame(TRUE);
        }
        if (pCaption == nullptr) {
            ADD_FAILURE() << "the pane does not float";
            ::DestroyWindow(hWndFrame);
            continue;
        }
        const HWND hWndCaption = pCaption->m_hWnd;
        trovtest::UserInput input(trovtest::UserInput::Delivery::Posted);

        std::vector<trovtest::CScriptedApp::NamedStep> table = {
            {"a click on the pages button in the caption",
             [&] {
                 pCaption->SendMessage(WM_NCPAINT);
                 CZUDPCaptionButton* pButton =
                     row.bFloating ? static_cast<CZUDPMiniFrameWnd*>(pCaption)->FindCaptionButton(ZUDP_TASKSPANE_HIT_PAGES)
                                   : pane.FindCaptionButton(ZUDP_TASKSPANE_HIT_PAGES);
                 app.Check(pButton != nullptr && !pButton->m_bHidden, "the caption shows no pages button");
                 if (pButton == nullptr)
                     return;
                 CRect rectWindow;
                 pCaption->GetWindowRect(&rectWindow);
                 CRect rect = pButton->GetRect();
                 rect.OffsetRect(rectWindow.TopLeft());
                 const CPoint pt = rect.CenterPoint();
                 input.MoveTo(CPoint(pt.x - 1, pt.y), 0);
                 input.MoveTo(pt, 0);
                 input.Press(pt);
                 // The menu is tracked in the release's handling.
                 ::PostMessageA(hWndCaption, WM_LBUTTONUP, 0, 0);
                 app.NextWhen("the pages menu", TrackedMenuShown);
             }},
            {"the pages menu is tracked",
             [&] {
                 if (row.bDockFromTimer) {
                     pFrame->SetTimer(CPagesFrame::kDockTimer, 10, nullptr);
                     app.NextWhen("the floating frame's end", [&] { return !::IsWindow(hWndCaption); });
                 } else {
                     ::PostMessageA(hWndFrame, WM_CLOSE, 0, 0);   // the last step
                 }
             }},
        };
        if (row.bDockFromTimer) {
            table.push_back({"the pane docked, the menu ended", [&] {
                                 app.Check(!pane.IsFloating(), "the pane floats");
                                 app.Check(CountPopupMenuWindows() == 0, "a popup menu window is left");
                                 app.Check(g_activePopupMenu == nullptr, "a popup menu still counts as open");
                             }});
        }
        const std::vector<std::string> failures = app.RunTable(pFrame, table);
        EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
        EXPECT_EQ(row.bDockFromTimer, ::IsWindow(hWndFrame) != FALSE) << "the frame closed, or did not";
        EXPECT_EQ(0, CountPopupMenuWindows()) << "a popup menu window is left";
        if (::IsWindow(hWndFrame))
            ::DestroyWindow(hWndFrame);   // the frame deletes itself
        trovtest::PumpPending();
    }
}

// A program's MDI frame, which deletes itself with its window, whose tab
// menu (asked for at the end of a tab's move) the program tracks itself.
class CTabMenuFrame : public CZUDPMDIFrameWnd {
public:
    BOOL ShowMDITabContextMenu(CPoint point, DWORD, BOOL) override
    {
        HMENU hMenu = ::CreatePopupMenu();
        ::AppendMenuA(hMenu, MF_STRING, ID_VIEW_OWN, "New &group");
        g_contextMenuManager->TrackMenuForCommand(hMenu, point.x, point.y, this);
        ::DestroyMenu(hMenu);
        return TRUE;
    }

protected:
    void PostNcDestroy() override { delete this; }
};

// A document's frame that deletes itself with its window.
class CSelfDeletingChild : public CZUDPMDIChildWnd {
protected:
    void PostNcDestroy() override { delete this; }
};

// The program's frame closes while the tab menu, tracked at the end of a
// tab's move out of a group's tabs, is open: the group the tab left (the
// frame's, gone with it) is not read after the menu.
TEST(TrackedPopupMenuLoopTest, AnMDIFrameThatClosesWhileTheTabMoveMenuIsTrackedIsNotReadAfter)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    CZUDPContextMenuManager manager;
    trovtest::CScriptedApp app("Tab move menu");
    CPoint ptCursor(-1000, -1000);
    ScopedSeam<BOOL(POINT*)> cursorSeam{g_frameworkSeams.cursorPos, [&ptCursor](POINT* p) {
                                            *p = ptCursor;
                                            return TRUE;
                                        }};
    // The frame and its groups fault when read after their delete.
    CTabMenuFrame* pFrame = nullptr;
    CZUDPTabWnd* pGroup = nullptr;
    {
        trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
        pFrame = new CTabMenuFrame;
        if (pFrame->Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW, CRect(40, 40, 680, 520))) {
            pFrame->ShowWindow(SW_SHOW);
            pFrame->EnableMDITabGroups(TRUE);
            for (const char* title : {"first", "second"}) {
                auto* pChild = new CSelfDeletingChild;
                if (!pChild->Create(nullptr, title, (WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW) & ~WS_SYSMENU,
                                    CFrameWnd::rectDefault, pFrame))
                    break;
            }
        }
    }
    // Drawn outside the scope: what the drawing keeps for the program's
    // run is no block of the frame's.
    trovtest::PumpPending();
    if (pFrame->m_hWnd != nullptr && pFrame->GetClientArea().GetTabGroups().GetCount() == 1)
        pGroup = static_cast<CZUDPTabWnd*>(pFrame->GetClientArea().GetTabGroups().GetHead());
    if (pGroup == nullptr || pGroup->GetTabCount() != 2) {
        ADD_FAILURE() << "the frame with one group of two tabs could not be made";
        if (pFrame->m_hWnd != nullptr)
            pFrame->DestroyWindow();   // deletes itself
        else
            delete pFrame;
        return;
    }
    const HWND hWndFrame = pFrame->m_hWnd;
    const HWND hWndGroup = pGroup->m_hWnd;
    ::SetForegroundWindow(hWndFrame);

    const std::vector<trovtest::CScriptedApp::NamedStep> table = {
        {"the active tab pressed",
         [&] {
             CRect rectTab;
             app.Check(pGroup->GetTabRectAt(pGroup->GetActiveTabIndex(), rectTab) != FALSE, "the group has no tab");
             const CPoint ptTab = rectTab.CenterPoint();
             ptCursor = ptTab;
             pGroup->ClientToScreen(&ptCursor);
             ::PostMessageA(hWndGroup, WM_MOUSEMOVE, 0, MAKELPARAM(ptTab.x, ptTab.y));
             ::PostMessageA(hWndGroup, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptTab.x, ptTab.y));
             app.NextWhen("the press taken", [&] { return ::GetCapture() == hWndGroup; });
         }},
        {"the tab moved and let go",
         [&] {
             CRect rectClient;
             pGroup->GetClientRect(&rectClient);
             const CPoint ptDrop(rectClient.Width() / 3, rectClient.Height() / 2);
             ptCursor = ptDrop;
             pGroup->ClientToScreen(&ptCursor);
             ::PostMessageA(hWndGroup, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptDrop.x, ptDrop.y));
             ::PostMessageA(hWndGroup, WM_LBUTTONUP, 0, MAKELPARAM(ptDrop.x, ptDrop.y));
             app.NextWhen("the tab menu", TrackedMenuShown);
         }},
        {"the tab menu is tracked: the program's frame closes",
         [&] { ::PostMessageA(hWndFrame, WM_CLOSE, 0, 0); }},
    };
    const std::vector<std::string> failures = app.RunTable(pFrame, table);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    EXPECT_FALSE(::IsWindow(hWndFrame)) << "the frame did not close";
    EXPECT_EQ(0, CountPopupMenuWindows()) << "a popup menu window is left";
    if (::IsWindow(hWndFrame))
        ::DestroyWindow(hWndFrame);   // the frame deletes itself
    trovtest::PumpPending();
}

// The system's own menu tracked for a window (as the library shows it where
// no context-menu manager exists) with the keys a user types posted for its
// loop: each goes down and comes up with its scan code, so that a letter
// also types its character.
class SystemMenuTyping {
public:
    std::vector<UINT> keys;

private:
    ScopedSeam<BOOL(HMENU, UINT, int, int, HWND, const RECT*)> m_seam{
        g_frameworkSeams.trackPopupMenu, [this](HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, const RECT* pRect) {
            for (UINT nKey : keys) {
                trovtest::PostKeyDown(hWnd, nKey);
                trovtest::PostKeyUp(hWnd, nKey);
            }
            return g_frameworkSeams.trackPopupMenu.Real(hMenu, uFlags, x, y, hWnd, pRect);
        }};
};

// The system's own menu, driven by the keys a user types into it: the
// command chosen comes back, and the item chosen is noted by its place in
// its own menu, also among items that share one command, past a separator,
// beside a picture item, by its letter and in a submenu; Escape answers 0
// and notes nothing.
TEST(SystemPopupMenuTrackTest, TheItemChosenIsNotedByItsPlaceWhateverTheCommands)
{
    using trovtest::MakeMenu;
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menuGlobals;
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, 50, 50, 200, 100, nullptr,
                               nullptr));
    SystemMenuTyping typing;
    const HBITMAP hPicture = ::CreateBitmap(16, 16, 1, 1, nullptr);
    // A menu of its items, the second a picture item (the bitmap in place
    // of a text), all with one command.
    auto pictureMenu = [hPicture] {
        HMENU hMenu = MakeMenu({{"One", 500}, {"Three", 500}});
        ::InsertMenuA(hMenu, 1, MF_BYPOSITION | MF_BITMAP, 500, reinterpret_cast<LPCSTR>(hPicture));
        return hMenu;
    };
    const int kUntouched = -7;
    struct Row {
        const char* what;
        HMENU hMenu;
        std::vector<UINT> keys;
        UINT command;
        int item;
    } rows[] = {
        {"items that share a command", MakeMenu({{"One", 500}, {"Two", 500}, {"Three", 500}}),
         {VK_DOWN, VK_DOWN, VK_RETURN}, 500, 1},
        {"items of their own commands", MakeMenu({{"One", 601}, {"Two", 602}, {"Three", 603}}),
         {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 603, 2},
        {"past a separator", MakeMenu({{"One", 800}, {"", 0, MF_SEPARATOR}, {"Two", 800}}),
         {VK_DOWN, VK_DOWN, VK_RETURN}, 800, 2},
        {"beside a picture item", pictureMenu(), {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 500, 2},
        {"by its letter", MakeMenu({{"&One", 500}, {"&Two", 500}, {"T&hree", 500}}), {'H'}, 500, 2},
        {"a submenu's items that share a command",
         MakeMenu({{"Top", 700}, {"More", 0, 0, MakeMenu({{"A", 701}, {"B", 701}})}}),
         {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, 701, 1},
        {"Escape", MakeMenu({{"One", 900}, {"Two", 900}}), {VK_DOWN, VK_ESCAPE}, 0, kUntouched},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        typing.keys = row.keys;
        g_lastChosenMenuItem = kUntouched;
        EXPECT_EQ(row.command, TrackSystemPopupMenu(row.hMenu, TPM_NONOTIFY, 60, 60, owner.m_hWnd));
        EXPECT_EQ(row.item, g_lastChosenMenuItem);
        ::DestroyMenu(row.hMenu);
        trovtest::PumpPending();
    }
    owner.DestroyWindow();
    ::DeleteObject(hPicture);
}

constexpr UINT ID_SHARED = 0x8C31;   // every item's command in the owner's menus

// A window the system's menu is tracked for, noting what it hears of the
// menu: the commands the system tells it are selected (and whether the
// item selected reads checked then), and the commands its drawn items are
// measured and drawn for.  Its update handler checks the shared command.
class CSystemMenuOwner : public CWnd {
public:
    std::vector<UINT> selected;
    std::vector<bool> selectedChecked;
    std::vector<UINT> drawn;

protected:
    void OnMenuSelect(UINT nItem, UINT nFlags, HMENU hMenu)
    {
        if (hMenu == nullptr || (nFlags & (MF_POPUP | MF_SEPARATOR)) != 0 || nFlags == 0xFFFF)
            return;
        selected.push_back(nItem);
        const int nCount = ::GetMenuItemCount(hMenu);
        for (int i = 0; i < nCount; ++i) {
            const UINT uiState = ::GetMenuState(hMenu, UINT(i), MF_BYPOSITION);
            if ((uiState & MF_HILITE) != 0)
                selectedChecked.push_back((uiState & MF_CHECKED) != 0);
        }
    }
    void OnMeasureItem(int, LPMEASUREITEMSTRUCT pMeasure)
    {
        drawn.push_back(pMeasure->itemID);
        pMeasure->itemWidth = 60;
        pMeasure->itemHeight = 18;
    }
    void OnDrawItem(int, LPDRAWITEMSTRUCT pDraw) { drawn.push_back(pDraw->itemID); }
    void OnUpdateShared(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSystemMenuOwner, CWnd)
    ON_WM_MENUSELECT()
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
    ON_UPDATE_COMMAND_UI(ID_SHARED, &ThisClass::OnUpdateShared)
END_MESSAGE_MAP()

// What the window the system's menu is tracked for hears of it is the menu
// it gave, item by item, whether the items share a command or not: the
// commands selected, its update handler's marks on a track it is told of,
// and the commands of the items it draws.  The item chosen is still noted.
TEST(SystemPopupMenuTrackTest, TheOwnerHearsTheItemsByTheirOwnCommands)
{
    using trovtest::MakeMenu;
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menuGlobals;
    SystemMenuTyping typing;
    typing.keys = {VK_DOWN, VK_DOWN, VK_RETURN};
    struct Row {
        const char* what;
        HMENU hMenu;
        UINT flags;
        std::vector<bool> checked;   // as each item selected reads
        bool drawn;                  // the owner draws the items
    } rows[] = {
        {"a track the owner is told of", MakeMenu({{"One", ID_SHARED}, {"Two", ID_SHARED}, {"Three", ID_SHARED}}), 0,
         {true, true}, false},
        {"items the owner draws",
         MakeMenu({{nullptr, ID_SHARED, MF_OWNERDRAW}, {nullptr, ID_SHARED, MF_OWNERDRAW},
                   {nullptr, ID_SHARED, MF_OWNERDRAW}}),
         TPM_NONOTIFY, {false, false}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CSystemMenuOwner owner;
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, 50, 50, 200, 100,
                                   nullptr, nullptr));
        g_lastChosenMenuItem = -1;
        EXPECT_EQ(ID_SHARED, TrackSystemPopupMenu(row.hMenu, row.flags, 60, 60, owner.m_hWnd));
        EXPECT_EQ(1, g_lastChosenMenuItem);
        EXPECT_EQ(std::vector<UINT>({ID_SHARED, ID_SHARED}), owner.selected);
        EXPECT_EQ(row.checked, owner.selectedChecked);
        EXPECT_EQ(row.drawn, !owner.drawn.empty());
        EXPECT_TRUE(std::all_of(owner.drawn.begin(), owner.drawn.end(), [](UINT n) { return n == ID_SHARED; }))
            << "the items were drawn for" << trovtest::ListedCommands(owner.drawn);
        owner.DestroyWindow();
        ::DestroyMenu(row.hMenu);
        trovtest::PumpPending();
    }
}

} // namespace
