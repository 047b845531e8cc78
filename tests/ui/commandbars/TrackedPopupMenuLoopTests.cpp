// The menus the library tracks modally for a window (the context-menu
// manager's track) are its own popup menus, driven through the
// application's loop with the input a person's mouse and keyboard post:
// a menu button with its system-popup switch on (the system's menu) and
// off (the library's popup), the pane menu of a docked pane's caption, the
// tab list of a tab window, and a window inside a library frame that shows
// a menu for itself both ways (show and track).  There the frame's own
// commands (also in a submenu) read disabled after idle passes and a click
// on them runs and answers nothing, while the window's own commands run or
// are answered; with the frame's automatic enabling off they stay enabled.
// A tracked menu ends with Escape, a press outside it (which goes on to
// the window it landed on), WM_CANCELMODE to its owner, the owner's frame
// losing the activation and the owner's window going (the track then
// answers 0 and touches nothing of it); each time its windows are gone.
// A quit posted while it is open ends it and stays for the loop around,
// with the messages before it handled.
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/MenuGlobals.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPControlBar.h"
#include "ui/controls/ZUDPMenuButton.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPTabWnd.h"
#include "ui/foundation/ZUDPContextMenuManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT ID_VIEW_OWN = 0x8C01;     // the window's own command
constexpr UINT ID_FRAME_ONLY = 0x8C02;   // the frame's command
constexpr UINT ID_VIEW_DEEP = 0x8C03;    // in the submenu: the window's
constexpr UINT ID_FRAME_DEEP = 0x8C04;   // in the submenu: the frame's
constexpr UINT ID_BUTTON_ONE = 0x8C11;   // the menu button's menu
constexpr UINT ID_BUTTON_TWO = 0x8C12;
constexpr UINT kMenuButtonId = 0x7C01;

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
    void OnOwn() { m_ran.push_back(ID_VIEW_OWN); }
    void OnDeep() { m_ran.push_back(ID_VIEW_DEEP); }
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTrackView, CWnd)
    ON_WM_CONTEXTMENU()
    ON_COMMAND(ID_VIEW_OWN, &ThisClass::OnOwn)
    ON_COMMAND(ID_VIEW_DEEP, &ThisClass::OnDeep)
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
    std::vector<UINT> m_ran;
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

    // Two moves to a client point of a window (a menu ignores its first),
    // then the left button pressed and let go there.
    void PostClickAt(HWND hWnd, CPoint ptClient)
    {
        CPoint ptScreen = ptClient;
        ::ClientToScreen(hWnd, &ptScreen);
        m_ptCursor = ptScreen;
        ::PostMessageA(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(ptClient.x - 1, ptClient.y));
        ::PostMessageA(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(ptClient.x, ptClient.y));
        trovtest::PostClickAt(hWnd, ptClient);
    }
    // The right button pressed and let go at a client point; the system
    // asks for the context menu from the release.
    void PostRightClickAt(HWND hWnd, CPoint ptClient)
    {
        CPoint ptScreen = ptClient;
        ::ClientToScreen(hWnd, &ptScreen);
        m_ptCursor = ptScreen;
        const LPARAM at = MAKELPARAM(ptClient.x, ptClient.y);
        ::PostMessageA(hWnd, WM_MOUSEMOVE, 0, at);
        ::PostMessageA(hWnd, WM_RBUTTONDOWN, MK_RBUTTON, at);
        ::PostMessageA(hWnd, WM_RBUTTONUP, 0, at);
    }
    // A key pressed and let go in the frame.
    void PostKey(UINT nKey) { trovtest::PostKeyPress(m_hWnd, nKey); }

protected:
    void OnFrameOnly() { m_ran.push_back(ID_FRAME_ONLY); }
    void OnFrameDeep() { m_ran.push_back(ID_FRAME_DEEP); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTrackFrame, CZUDPFrameWnd)
    ON_COMMAND(ID_FRAME_ONLY, &ThisClass::OnFrameOnly)
    ON_COMMAND(ID_FRAME_DEEP, &ThisClass::OnFrameDeep)
END_MESSAGE_MAP()

// The window's menu: its own command, the frame's, and a submenu of one
// each.
HMENU MakeViewMenu()
{
    HMENU hMore = ::CreatePopupMenu();
    ::AppendMenuA(hMore, MF_STRING, ID_VIEW_DEEP, "&Deep");
    ::AppendMenuA(hMore, MF_STRING, ID_FRAME_DEEP, "&Frame deep");
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, ID_VIEW_OWN, "&Own");
    ::AppendMenuA(hMenu, MF_STRING, ID_FRAME_ONLY, "&Frame only");
    ::AppendMenuA(hMenu, MF_POPUP, UINT_PTR(hMore), "&More");
    return hMenu;
}

// What a script of the frame reads and does: the open menus and their
// items, clicks on them, the findings of the step that runs.
struct TrackScript {
    CTrackFrame& f;
    trovtest::CScriptedApp& app;
    std::string what;   // the step that runs
    int nSystemMenus = 0;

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
        // The same menu tracked for the window.
        {"the window's menu tracked for it",
         [](TrackScript& s) {
             s.ExpectMenu(s.Outermost(), true, {{ID_VIEW_OWN, false}, {ID_FRAME_ONLY, true}});
             s.ClickItem(s.Outermost(), ID_FRAME_ONLY);
         }},
        {"Frame only clicked in the tracked menu",
         [](TrackScript& s) {
             s.ExpectStillOpen();
             s.f.PostKey('M');
         }},
        {"the tracked menu's submenu opened by its access key",
         [](TrackScript& s) {
             CZUDPPopupMenu* pMore = s.Innermost();
             s.Check(pMore != s.Outermost(), "no submenu opened");
             s.ExpectMenu(pMore, true, {{ID_VIEW_DEEP, false}, {ID_FRAME_DEEP, true}});
             s.ClickItem(pMore, ID_FRAME_DEEP);
         }},
        {"Frame deep clicked in the tracked submenu",
         [](TrackScript& s) {
             s.ExpectStillOpen();
             s.ClickItem(s.Innermost(), ID_VIEW_DEEP);
         }},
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
        {"the track answered 0 after its owner went", [](TrackScript& s) { s.ExpectEnded({}, {}); }},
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
    HMENU hButtonMenu = ::CreatePopupMenu();
    ::AppendMenuA(hButtonMenu, MF_STRING, ID_BUTTON_ONE, "&One");
    ::AppendMenuA(hButtonMenu, MF_STRING, ID_BUTTON_TWO, "&Two");
    std::vector<UINT> answeredAfterGone;

    auto* pFrame = new CTrackFrame;
    ASSERT_TRUE(pFrame->Build(hViewMenu, hButtonMenu));
    pFrame->View()->m_pAnsweredAfterGone = &answeredAfterGone;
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

    pFrame->DestroyWindow();
    delete pFrame;
    trovtest::PumpPending();
    ::DestroyMenu(hViewMenu);
    ::DestroyMenu(hButtonMenu);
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
    EXPECT_EQ(0u, manager.TrackMenuForCommand(hMenu, 60, 60, &owner));
    EXPECT_EQ(1, owner.m_nPosted) << "the message posted before the quit was not handled";
    EXPECT_EQ(0, CountPopupMenuWindows()) << "the menu's window is left";
    MSG msg = {};
    EXPECT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit was taken";
    EXPECT_EQ(WPARAM(23), msg.wParam);
    owner.DestroyWindow();
    ::DestroyMenu(hMenu);
}

} // namespace
