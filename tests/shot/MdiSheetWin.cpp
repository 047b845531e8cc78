// The gallery's MDI frame: documents as MDI tabs at the top, two vertical
// tab groups with the outline of a tab dragged from one into the other,
// and the tab context menu.  The drag outline is drawn on the desktop,
// which a window's picture does not show: here a frame-shaped window in
// the client area stands in for it.  Then a frame with a menu bar after
// a switch to another document type's menu, its Window menu open with the
// documents listed, and open again after the program renamed a document.
// Last a tab group's list of its documents, open after the program closed a
// document listed before the one the user then chooses in it, and the
// group after that choice: the chosen document active.
#include "tests/shot/GalleryComposite.h"
#include "tests/shot/GalleryDockFrame.h"
#include "tests/shot/GallerySheets.h"

#include "framework/Seam.h"
#include "framework/win/CommandIds.h"
#include "tests/common/ui/DocumentMenu.h"
#include "tests/common/ui/PopupMenuItems.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPTabWnd.h"
#include "ui/foundation/ZUDPContextMenuManager.h"
#include "ui/foundation/ZUDPMessages.h"

#include <memory>
#include <vector>

namespace {

const DWORD kTabbedChild = (WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW) & ~WS_SYSMENU;

// A document: a child frame holding a multi-line edit with some text.
CZUDPMDIChildWnd* AddDocument(CZUDPMDIFrameWnd& frame, std::vector<std::unique_ptr<CZUDPMDIChildWnd>>& children,
                              const char* title, const char* text)
{
    children.push_back(std::make_unique<CZUDPMDIChildWnd>());
    CZUDPMDIChildWnd* pChild = children.back().get();
    if (!pChild->Create(nullptr, title, kTabbedChild, CFrameWnd::rectDefault, &frame))
        return nullptr;
    HWND hEdit = ::CreateWindowExA(0, "EDIT", text, WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, 0, 0, 10, 10,
                                   pChild->m_hWnd, (HMENU)(UINT_PTR)0xE900, ::GetModuleHandleA(nullptr), nullptr);
    if (hEdit == nullptr)
        return nullptr;
    ::SendMessageA(hEdit, WM_SETFONT, (WPARAM)::GetStockObject(DEFAULT_GUI_FONT), FALSE);
    pChild->RecalcLayout();
    return pChild;
}

// The stand-in for the desktop outline: a window shaped as a 4-pixel frame
// filled with the drag pattern.
class COutlineWnd : public CWnd {
public:
    void ShowAt(CWnd* pParent, const CRect& rectScreen)
    {
        CRect rect = rectScreen;
        pParent->ScreenToClient(&rect);
        if (m_hWnd == nullptr &&
            !CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, rect, pParent, 0xFFF0))
            return;
        SetWindowPos(&CWnd::wndTop, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
        HRGN hOuter = ::CreateRectRgn(0, 0, rect.Width(), rect.Height());
        HRGN hInner = ::CreateRectRgn(4, 4, rect.Width() - 4, rect.Height() - 4);
        ::CombineRgn(hOuter, hOuter, hInner, RGN_DIFF);
        ::DeleteObject(hInner);
        ::SetWindowRgn(m_hWnd, hOuter, TRUE);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND) {
            static const WORD pattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
            HBITMAP hBits = ::CreateBitmap(8, 8, 1, 1, pattern);
            HBRUSH hBrush = ::CreatePatternBrush(hBits);
            RECT rect;
            ::GetClientRect(m_hWnd, &rect);
            ::FillRect((HDC)wParam, &rect, hBrush);
            ::DeleteObject(hBrush);
            ::DeleteObject(hBits);
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The Window menu of a frame's menu bar after the program switched to a
// document type's menu the system's way (the menu and its Window popup to
// the MDI client, then the client asked to refresh its window menu), and
// again after the program renamed a document.
bool ShootWindowMenusOfMenuBar(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    const int nSavedAnimation = g_menuAnimation;
    g_menuAnimation = 0;
    CZUDPMDIFrameWnd frame;
    CZUDPMenuBar bar;
    HMENU hWindow = nullptr, hDocWindow = nullptr;
    HMENU hMenu = trovtest::MakeDocumentMenu("&File", hWindow);
    HMENU hDocMenu = trovtest::MakeDocumentMenu("&Document", hDocWindow);
    bool ok = false;
    std::vector<std::unique_ptr<CZUDPMDIChildWnd>> children;
    if (frame.Create(nullptr, "MDI documents", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 620, 420)) &&
        bar.CreateBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1)) {
        frame.m_hMenuDefault = hMenu;
        bar.CreateFromMenu(hMenu, TRUE);
        frame.OnUpdateFrameMenu(hMenu);
        const DWORD classic = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW;
        children.push_back(std::make_unique<CZUDPMDIChildWnd>());
        children.back()->Create(nullptr, "Machines", classic, CFrameWnd::rectDefault, &frame);
        children.push_back(std::make_unique<CZUDPMDIChildWnd>());
        children.back()->Create(nullptr, "Event log", classic, CFrameWnd::rectDefault, &frame);
        frame.MDISetMenu(hDocMenu, hDocWindow);
        ::PostMessageA(frame.m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
        pump(200);
        bar.SetWindowPos(&CWnd::wndTop, 0, 0, 540, 24, SWP_NOACTIVATE);
        bar.RecalcLayoutNow();
        CZUDPToolbarMenuButton* pWindow = nullptr;
        for (int i = 0; i < bar.GetCount() && pWindow == nullptr; ++i) {
            auto* pButton = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, bar.GetButtonAt(i));
            if (pButton != nullptr && pButton->text == "&Window")
                pWindow = pButton;
        }
        // The Window menu opened from the bar: the documents as they are
        // named when it opens.
        auto shootWindowMenu = [&](const char* name, const char* lastRow) {
            bar.SendMessage(WM_SETFOCUS, 0, 0);
            if (pWindow == nullptr || !bar.OpenMenuButton(pWindow) || pWindow->openPopup == nullptr)
                return false;
            CZUDPPopupMenu* pPopup = pWindow->openPopup;
            pump(200);
            // New Window, Cascade, a separator and the two documents.
            const bool listed = pPopup->CountItems() == 5 && pPopup->ItemAt(4)->text == lastRow;
            photograph(name, pPopup->m_hWnd);
            pWindow->CancelMode();
            pump(100);
            return listed;
        };
        ok = shootWindowMenu("mdi-window-menu-after-menu-switch-popup", "&2 Event log");
        // The program renames a document; the menu opened again lists it
        // under its new name.
        children.back()->SetWindowText("Event log (today)");
        pump(100);
        ok = shootWindowMenu("mdi-window-menu-renamed-document-popup", "&2 Event log (today)") && ok;
    }
    if (bar.GetSafeHwnd() != nullptr)
        bar.DestroyWindow();
    if (frame.GetSafeHwnd() != nullptr)
        frame.DestroyWindow();
    ::DestroyMenu(hMenu);
    ::DestroyMenu(hDocMenu);
    g_menuAnimation = nSavedAnimation;
    return ok;
}

// A tab group listing its documents by its tab list button.  The list is
// opened by a click on that button; while it is open the program closes
// Drives (listed third) and the user clicks Firmware (listed fifth, a place
// nearer the front since): the picture of the list shows it over the frame
// whose group no longer shows Drives, and the frame after the click shows
// Firmware active.
bool ShootTabListChosenAfterAClose(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    CZUDPContextMenuManager contextMenus;
    CZUDPMDIFrameWnd frame;
    if (!frame.Create(nullptr, "MDI documents", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 620, 420)))
        return false;
    CZUDPMDITabOptions options;
    options.m_bTabList = TRUE;
    frame.EnableMDITabGroups(TRUE, options);
    std::vector<std::unique_ptr<CZUDPMDIChildWnd>> children;
    const char* const names[] = {"Backup", "Controllers", "Drives", "Event log", "Firmware", "Machines"};
    bool ok = true;
    for (const char* name : names)
        ok = AddDocument(frame, children, name, name) != nullptr && ok;
    auto windowOf = [&](const char* name) {
        for (size_t i = 0; i < children.size(); ++i)
            if (std::string(names[i]) == name)
                return children[i]->GetSafeHwnd();
        return HWND(nullptr);
    };
    const HWND hClosed = windowOf("Drives");
    const HWND hChosen = windowOf("Firmware");
    if (ok) {
        frame.MDIActivate(children.front().get());
        pump(200);
    }
    CZUDPMainClientAreaWnd& area = frame.GetClientArea();
    auto* pGroup = ok && area.GetTabGroups().GetCount() == 1 ? static_cast<CZUDPTabWnd*>(area.GetTabGroups().GetHead())
                                                             : nullptr;
    CWnd* pListButton = pGroup != nullptr ? &pGroup->GetScrollRightButton() : nullptr;
    if (pListButton == nullptr || !pListButton->IsWindowVisible()) {
        frame.DestroyWindow();
        return false;
    }
    CRect rectButton;
    pListButton->GetWindowRect(&rectButton);
    CPoint ptChosen(-1, -1);
    bool listed = false;
    ok = RunWhileMenuOpen(
        [&] {
            PostGalleryMouse(WM_LBUTTONDOWN, MK_LBUTTON, rectButton.CenterPoint());
            PostGalleryMouse(WM_LBUTTONUP, 0, rectButton.CenterPoint());
            pump(300);
        },
        {
            [&](CZUDPPopupMenu& list) {
                listed = trovtest::PopupItemCentre(&list, "Drives").x >= 0 &&
                         trovtest::PopupItemCentre(&list, "Firmware").x >= 0;
                ::SendMessageA(hClosed, WM_CLOSE, 0, 0);
            },
            [&](CZUDPPopupMenu& list) {
                listed = listed && !::IsWindow(hClosed) && pGroup->FindTabByWindow(hChosen) == 3;
                if (auto picture = ComposeGalleryWindows({frame.m_hWnd, list.m_hWnd})) {
                    photograph("mdi-tab-group-list-after-document-closed", picture->m_hWnd);
                    picture->DestroyWindow();
                }
                ptChosen = trovtest::PopupItemCentre(&list, "Firmware");
                PostGalleryMouse(WM_MOUSEMOVE, 0, ptChosen);
                PostGalleryMouse(WM_LBUTTONDOWN, MK_LBUTTON, ptChosen);
            },
            [&](CZUDPPopupMenu&) { PostGalleryMouse(WM_LBUTTONUP, 0, ptChosen); },
        }) &&
         listed;
    pump(200);
    ok = ok && g_activePopupMenu == nullptr && frame.MDIGetActiveHwnd() == hChosen &&
         pGroup->GetActiveTabWindow() != nullptr && pGroup->GetActiveTabWindow()->GetSafeHwnd() == hChosen;
    photograph("mdi-tab-group-list-chosen-after-document-closed", frame.m_hWnd);
    frame.DestroyWindow();
    return ok;
}

} // namespace

bool ShootMdiSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    CZUDPMDIFrameWnd frame;
    if (!frame.Create(nullptr, "MDI documents", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 620, 420)))
        return false;
    bool ok = true;
    std::vector<std::unique_ptr<CZUDPMDIChildWnd>> children;
    frame.EnableMDITabs(TRUE);
    CZUDPMDIChildWnd* pMachines = AddDocument(frame, children, "Machines", "192.168.1.20  Press line 1\r\n192.168.1.21  Press line 2");
    CZUDPMDIChildWnd* pLog = AddDocument(frame, children, "Event log", "12:01  Runtime started\r\n12:04  Backup fetched");
    CZUDPMDIChildWnd* pSettings = AddDocument(frame, children, "settings.xml", "<settings adapter=\"1\"/>");
    if (pMachines == nullptr || pLog == nullptr || pSettings == nullptr) {
        frame.DestroyWindow();
        return false;
    }
    pump(200);
    frame.MDIActivate(pLog);
    pump(200);
    photograph("mdi-tabs-top", frame.m_hWnd);

    // Two vertical groups; a tab of the left one dragged over the right
    // one's tab strip.
    frame.EnableMDITabGroups(TRUE);
    pump(200);
    CZUDPMainClientAreaWnd& area = frame.GetClientArea();
    CZUDPTabWnd* pLeft = pSettings->GetTabGroup();
    CZUDPTabWnd* pRight = nullptr;
    if (pLeft != nullptr) {
        CRect rect;
        pLeft->GetWindowRect(&rect);
        rect.left += rect.Width() / 2;
        pRight = area.CreateNewTabGroup(pLeft, rect, TRUE);
        if (pRight != nullptr)
            area.MoveTabToGroup(pLeft, pRight, pLeft->FindTabByWindow(pSettings->m_hWnd));
    }
    frame.RecalcLayout();
    pump(200);
    if (pRight == nullptr || area.GetTabGroups().GetCount() != 2) {
        ok = false;
    } else {
        COutlineWnd outline;
        {
            ScopedSeam drag(g_dockingSeams.drawDragRect, [&](const RECT* pNew, SIZE, const RECT*, SIZE) {
                if (pNew != nullptr)
                    outline.ShowAt(&area, CRect(pNew));
            });
            CRect rectStrip;
            pRight->GetTabStripRect(rectStrip);
            CPoint pt(rectStrip.right - 20, rectStrip.CenterPoint().y);
            pRight->ClientToScreen(&pt);
            pLeft->ScreenToClient(&pt);
            pLeft->SetCapture();
            area.SendMessage(ZUDM_ON_TABGROUPMOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
            ::ReleaseCapture();
            pump(200);
            if (outline.GetSafeHwnd() == nullptr)
                ok = false;
            else
                photograph("mdi-tab-groups-drag-outline", frame.m_hWnd);
            area.SendMessage(ZUDM_ON_CANCELTABMOVE);
        }
        if (outline.GetSafeHwnd() != nullptr)
            outline.DestroyWindow();
    }

    // The tab context menu of a document that shows a pane.
    HMENU hMenu = CZUDPMDIFrameWnd::CreateTabContextMenu();
    auto* pPopup = new CZUDPPopupMenu;
    CRect rectTab;
    CPoint ptMenu(200, 200);
    if (pRight != nullptr && pRight->GetTabRectAt(0, rectTab)) {
        ptMenu = rectTab.CenterPoint();
        pRight->ClientToScreen(&ptMenu);
    }
    if (hMenu != nullptr && pPopup->CreatePopup(&frame, ptMenu.x, ptMenu.y, hMenu, FALSE, TRUE)) {
        pump(300);
        photograph("mdi-tab-context-menu", pPopup->m_hWnd);
        pPopup->SendMessage(WM_CLOSE);
        pump(100);
    } else {
        ok = false;
    }
    frame.DestroyWindow();
    if (!ShootWindowMenusOfMenuBar(photograph, pump))
        ok = false;
    if (!ShootTabListChosenAfterAClose(photograph, pump))
        ok = false;
    return ok;
}
