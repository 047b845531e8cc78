// The gallery's menu bar: a library frame whose menu is a docked menu bar,
// with a menu open from it; the same menu after the application's idle
// update, its items as the frame's handlers say; and an MDI frame with a
// maximized child, whose icon and minimize, restore and close buttons
// stand on the menu bar.
#include "tests/shot/GallerySheets.h"

#include "framework/win/FrameWnd.h"
#include "framework/win/WinApp.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPFrameWnd.h"

#include <memory>

namespace {

// A frame's menu: File, Edit, View, Window popups and a command title.
HMENU MakeFrameMenu()
{
    HMENU hFile = ::CreatePopupMenu();
    ::AppendMenuA(hFile, MF_STRING, 41001, "&New\tCtrl+N");
    ::AppendMenuA(hFile, MF_STRING, 41002, "&Open...\tCtrl+O");
    ::AppendMenuA(hFile, MF_STRING | MF_GRAYED, 41003, "&Save\tCtrl+S");
    ::AppendMenuA(hFile, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(hFile, MF_STRING, 41004, "E&xit");
    HMENU hEdit = ::CreatePopupMenu();
    ::AppendMenuA(hEdit, MF_STRING, 41011, "Cu&t\tCtrl+X");
    ::AppendMenuA(hEdit, MF_STRING, 41012, "&Copy\tCtrl+C");
    HMENU hView = ::CreatePopupMenu();
    ::AppendMenuA(hView, MF_STRING | MF_CHECKED, 41021, "&Toolbar");
    HMENU hWindow = ::CreatePopupMenu();
    ::AppendMenuA(hWindow, MF_STRING, 0xE130, "&Cascade");
    HMENU hMenu = ::CreateMenu();
    ::AppendMenuA(hMenu, MF_POPUP, (UINT_PTR)hFile, "&File");
    ::AppendMenuA(hMenu, MF_POPUP, (UINT_PTR)hEdit, "&Edit");
    ::AppendMenuA(hMenu, MF_POPUP, (UINT_PTR)hView, "&View");
    ::AppendMenuA(hMenu, MF_POPUP, (UINT_PTR)hWindow, "&Window");
    ::AppendMenuA(hMenu, MF_STRING, 41031, "&Help");
    return hMenu;
}

// Dock bars at the four sides of a library frame.
template <class TFrame>
bool AddDockBars(TFrame& frame)
{
    const DWORD sides[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
    for (DWORD side : sides) {
        CZUDPDockBar* pDockBar = new CZUDPDockBar;  // deletes itself with its window
        if (!pDockBar->Create(side, CRect(), &frame, 0)) {
            delete pDockBar;
            return false;
        }
        frame.RegisterBar(pDockBar);
    }
    return true;
}

// The frame's menu goes to a menu bar docked at its top.
template <class TFrame>
bool AddMenuBar(TFrame& frame, CZUDPMenuBar& bar)
{
    if (!AddDockBars(frame))
        return false;
    ::SetMenu(frame.m_hWnd, MakeFrameMenu());
    if (!bar.CreateBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 70))
        return false;
    bar.SetDockableSides(CBRS_ALIGN_ANY);
    frame.DockBarAtSite(&bar, AFX_IDW_DOCKBAR_TOP);
    frame.RecalcLayout();
    return true;
}

// A frame whose update handlers enable New, check Open and disable Save;
// Exit has no handler at all.
class CUpdatedMenuFrame : public CZUDPFrameWnd {
public:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override
    {
        if (nID >= 41001 && nID <= 41003 && pExtra != nullptr) {
            if (nCode == int(CN_UPDATE_COMMAND_UI)) {
                auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
                pCmdUI->Enable(nID != 41003);
                pCmdUI->SetCheck(nID == 41002 ? 1 : 0);
            }
            return TRUE;
        }
        return CZUDPFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

} // namespace

bool ShootMenuBarSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    const int nSavedAnimation = g_menuAnimation;
    g_menuAnimation = 0;
    bool bAll = true;

    // A frame with its menu bar and the File menu open.
    {
        CZUDPFrameWnd frame;
        CZUDPMenuBar bar;
        HMENU hMenu = nullptr;
        if (frame.Create(nullptr, "Menu bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 520, 300)) &&
            AddMenuBar(frame, bar)) {
            hMenu = bar.GetDefaultMenu();
            pump(200);
            photograph("menubar-frame", frame.m_hWnd);
            bar.SendMessage(WM_SETFOCUS, 0, 0);
            if (bar.OpenMenuButton(bar.GetButtonAt(0)) && bar.FindOpenMenuButton() != nullptr) {
                CZUDPPopupMenu* pPopup = bar.FindOpenMenuButton()->openPopup;
                pump(200);
                photograph("menubar-frame-file-title-open", frame.m_hWnd);
                photograph("menubar-file-menu-open", pPopup->m_hWnd);
                bar.FindOpenMenuButton()->CancelMode();
            } else {
                photograph("menubar-file-menu-open", nullptr);
                bAll = false;
            }
        } else {
            bAll = false;
        }
        bar.DestroyWindow();
        frame.DestroyWindow();
        if (hMenu != nullptr)
            ::DestroyMenu(hMenu);
    }

    // The File menu open while the application's loop goes idle: New
    // enabled, Open checked, Save greyed by its handler, Exit greyed for
    // want of one.
    {
        CUpdatedMenuFrame frame;
        CZUDPMenuBar bar;
        HMENU hMenu = nullptr;
        bool bShown = false;
        if (frame.Create(nullptr, "Menu bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 520, 300)) &&
            AddMenuBar(frame, bar)) {
            hMenu = bar.GetDefaultMenu();
            pump(200);
            bar.SendMessage(WM_SETFOCUS, 0, 0);
            if (bar.OpenMenuButton(bar.GetButtonAt(0)) && bar.FindOpenMenuButton() != nullptr) {
                CZUDPPopupMenu* pPopup = bar.FindOpenMenuButton()->openPopup;
                std::unique_ptr<CWinApp> pOwnApp(AfxGetApp() == nullptr ? new CWinApp("Gallery") : nullptr);
                CWinApp* pApp = AfxGetApp();
                CWnd* pSavedMain = pApp->m_pMainWnd;
                pApp->m_pMainWnd = &frame;
                pApp->OnIdle(0);
                pApp->m_pMainWnd = pSavedMain;
                pump(200);
                CZUDPPopupMenuBar* pItems = pPopup->GetMenuBar();
                auto styleOf = [pItems](UINT nID) {
                    const int i = pItems->FindCommandIndex(nID);
                    return i >= 0 ? pItems->GetButtonAt(i)->style : UINT(-1);
                };
                bShown = (styleOf(41001) & (TBBS_DISABLED | TBBS_CHECKED)) == 0 &&
                         (styleOf(41002) & (TBBS_DISABLED | TBBS_CHECKED)) == TBBS_CHECKED &&
                         (styleOf(41003) & TBBS_DISABLED) != 0 && (styleOf(41004) & TBBS_DISABLED) != 0;
                photograph("menubar-file-menu-after-idle", pPopup->m_hWnd);
                bar.FindOpenMenuButton()->CancelMode();
            }
        }
        if (!bShown) {
            photograph("menubar-file-menu-after-idle", nullptr);
            bAll = false;
        }
        bar.DestroyWindow();
        frame.DestroyWindow();
        if (hMenu != nullptr)
            ::DestroyMenu(hMenu);
    }

    // An MDI frame with a maximized child: the child's icon, then the
    // titles, then minimize, restore and close.
    {
        CZUDPMDIFrameWnd frame;
        CZUDPMenuBar bar;
        CMDIChildWnd* pChild = new CMDIChildWnd;   // deletes itself with its window
        HMENU hMenu = nullptr;
        if (frame.Create(nullptr, "MDI frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 540, 320)) &&
            AddMenuBar(frame, bar) &&
            pChild->Create(AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1),
                                               ::LoadIconA(nullptr, IDI_APPLICATION)),
                           "Machines", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 10, 300, 160),
                           &frame)) {
            hMenu = bar.GetDefaultMenu();
            frame.MDIMaximize(pChild);
            frame.RecalcLayout();
            pump(200);
            photograph("menubar-mdi-maximized-child", frame.m_hWnd);
            if (!bar.AreMDIButtonsShown())
                bAll = false;
            // The close button greyed while the child greys Close.
            ::EnableMenuItem(::GetSystemMenu(pChild->m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
            frame.MDIRestore(pChild);
            frame.MDIMaximize(pChild);
            pump(200);
            photograph("menubar-mdi-close-disabled", frame.m_hWnd);
            pChild->DestroyWindow();
        } else {
            if (pChild->m_hWnd == nullptr)
                delete pChild;
            bAll = false;
        }
        bar.DestroyWindow();
        frame.DestroyWindow();
        if (hMenu != nullptr)
            ::DestroyMenu(hMenu);
    }
    g_menuAnimation = nSavedAnimation;
    return bAll;
}
