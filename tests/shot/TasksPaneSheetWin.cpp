// The gallery's task pane: a docked pane with a special group (with an
// icon), a collapsed group, a hot task, a disabled task, a hosted window
// (an edit box) and its scroll buttons, scrolled one row with the down
// button under the cursor; the same pane scrolling by its scroll bar; a
// pane of wrapped links and labels with task images; and a pane whose
// navigation toolbar's Back button lists the pages behind, its list open;
// and a pane's pages menu open from its caption after the program removed
// a page listed before the one the user then chooses, and the pane showing
// the chosen page.
#include "tests/shot/GalleryComposite.h"
#include "tests/shot/GalleryDockFrame.h"
#include "tests/shot/GallerySheets.h"

#include "res/ui/commandbars.h"
#include "tests/common/ui/PopupMenuItems.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "res/ui/ribbon.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/foundation/ZUDPContextMenuManager.h"
#include "ui/ribbon/ZUDPTasksPane.h"
#include "ui/ribbon/ZUDPTasksPaneToolBar.h"


namespace {

// A pane docked at the frame's left, filled with the machine manager's
// tasks; the edit box is the hosted window.
bool MakeGalleryTasksPane(CZUDPFrameWnd& frame, CZUDPTasksPane& pane, CEdit& edit, int nHeight)
{
    if (!pane.CreateBarEx(0, "Machine tasks", &frame, CRect(0, 0, 230, nHeight), TRUE, 313,
                          WS_CHILD | WS_VISIBLE | CBRS_LEFT | WS_CAPTION, 0x20,
                          ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK | ZUDP_CBRS_CLOSE))
        return false;
    pane.SetWindowPos(nullptr, 0, 0, 230, nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    pane.SetIconsList(IDB_ZUDP_IMAGE_EDITOR_TOOLS_HICOLOR, 16);
    const HICON hIcon = (HICON)::LoadImageA(nullptr, MAKEINTRESOURCEA(32516), IMAGE_ICON, 32, 32, LR_SHARED);
    const int nSpecial = pane.AddGroup(0, "Machines", FALSE, TRUE, hIcon);
    pane.AddTask(nSpecial, "Find machines", 0, 32801);
    pane.AddTask(nSpecial, "Install application", 1, 32802);
    pane.AddTask(nSpecial, "Fetch backup", 2, 32803);
    pane.AddTask(nSpecial, "Fetch event log", 3, 32804);
    pane.EnableTask(nSpecial, 3, FALSE);
    const int nCollapsed = pane.AddGroup("Firmware");
    pane.AddTask(nCollapsed, "Update firmware", 4, 32805);
    pane.AddTask(nCollapsed, "Update I/O firmware", 5, 32806);
    pane.CollapseGroup(nCollapsed, TRUE);
    const int nNetwork = pane.AddGroup("Network");
    pane.AddLabel(nNetwork, "Address of the machine:", -1, TRUE);
    if (!edit.Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, CRect(0, 0, 10, 10), &pane, 900))
        return false;
    edit.SetFont(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
    edit.SetWindowText("192.168.10.21");
    pane.AddWindow(nNetwork, edit.GetSafeHwnd(), 22);
    pane.AddSeparator(nNetwork);
    pane.AddTask(nNetwork, "Change addresses", 6, 32807);
    pane.AddTask(nNetwork, "Blink lights", 7, 32808);
    const int nMore = pane.AddGroup("Runtime");
    pane.AddTask(nMore, "Stop runtime", -1, 32809);
    pane.AddTask(nMore, "Restart runtime", -1, 32810);
    pane.AddTask(nMore, "Open web interface", -1, 32811);
    pane.EnableAnimation(FALSE);
    pane.RecalcLayout(TRUE);
    return true;
}

void Hover(CZUDPTasksPane& pane, CPoint pt) { pane.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y)); }

// A docked pane of four pages (Machines, Firmware, Network, Runtime), a
// task on each, their commands from the first given on; Machines shown.
bool MakeFourPageTasksPane(CZUDPFrameWnd& frame, CZUDPTasksPane& pane, UINT nId, UINT nFirstTaskCommand)
{
    if (pane.CreateBarEx(0, "Machine tasks", &frame, CRect(0, 0, 230, 330), TRUE, nId,
                         WS_CHILD | WS_VISIBLE | CBRS_LEFT | WS_CAPTION, 0x20,
                         ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK | ZUDP_CBRS_CLOSE) == FALSE)
        return false;
    pane.SetWindowPos(nullptr, 0, 0, 230, 330, SWP_NOZORDER | SWP_NOACTIVATE);
    pane.SetIconsList(IDB_ZUDP_IMAGE_EDITOR_TOOLS_HICOLOR, 16);
    const char* pages[] = {"Machines", "Firmware", "Network", "Runtime"};
    const char* tasks[] = {"Find machines", "Update firmware", "Change addresses", "Restart runtime"};
    pane.SetPageCaption(0, pages[0]);
    for (int i = 1; i < 4; ++i)
        pane.AddPage(pages[i]);
    for (int i = 0; i < 4; ++i)
        pane.AddTask(pane.AddGroup(i, pages[i], FALSE), tasks[i], i, nFirstTaskCommand + UINT(i));
    return true;
}

// A docked pane of four pages whose caption's button lists them.  The
// menu is opened by a click on that button; while it is open the program
// removes Firmware (listed second) and the user clicks Network (listed
// third, a place nearer the front since): the picture of the menu shows it
// beside the pane, and the pane afterwards shows Network's tasks.
bool ShootPagesMenuChosenAfterARemoval(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    CZUDPContextMenuManager contextMenus;
    CZUDPFrameWnd frame;
    if (!MakeGalleryDockFrame(frame, "Task pane", CRect(40, 40, 400, 420)))
        return false;
    CZUDPTasksPane pane;
    bool ok = MakeFourPageTasksPane(frame, pane, 316, 32830);
    CPoint ptButton(-1, -1);
    if (ok) {
        pane.SetActivePage(0);
        pane.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        pump(100);
        CZUDPCaptionButton* pButton = pane.FindCaptionButton(ZUDP_TASKSPANE_HIT_PAGES);
        if (pButton != nullptr && !pButton->m_bHidden) {
            CRect rectWindow;
            pane.GetWindowRect(&rectWindow);
            ptButton = pButton->GetRect().CenterPoint() + rectWindow.TopLeft();
        }
        ok = ptButton.x >= 0;
    }
    bool listed = false;
    if (ok) {
        CPoint ptChosen(-1, -1);
        ok = RunWhileMenuOpen(
            [&] {
                // Over the button (the pane takes the mouse while a caption
                // button is hot), then its click.
                const LRESULT nHit = pane.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptButton.x, ptButton.y));
                pane.PostMessage(WM_NCMOUSEMOVE, WPARAM(nHit), MAKELPARAM(ptButton.x, ptButton.y));
                pump(50);
                PostGalleryMouse(WM_LBUTTONDOWN, MK_LBUTTON, ptButton);
                PostGalleryMouse(WM_LBUTTONUP, 0, ptButton);
                pump(300);
            },
            {
                [&](CZUDPPopupMenu& menu) {
                    listed = trovtest::PopupItemCentre(&menu, "Firmware").x >= 0 &&
                             trovtest::PopupItemCentre(&menu, "Network").x >= 0;
                    pane.RemovePage(1);
                },
                [&](CZUDPPopupMenu& menu) {
                    listed = listed && pane.GetPageCount() == 3;
                    if (auto picture = ComposeGalleryWindows({frame.m_hWnd, menu.m_hWnd})) {
                        photograph("task-pane-pages-menu-after-page-removed", picture->m_hWnd);
                        picture->DestroyWindow();
                    }
                    ptChosen = trovtest::PopupItemCentre(&menu, "Network");
                    PostGalleryMouse(WM_MOUSEMOVE, 0, ptChosen);
                    PostGalleryMouse(WM_LBUTTONDOWN, MK_LBUTTON, ptChosen);
                },
                [&](CZUDPPopupMenu&) { PostGalleryMouse(WM_LBUTTONUP, 0, ptChosen); },
            }) &&
             listed;
        pump(200);
        const CZUDPTasksPanePage* pShown = pane.GetActivePagePtr();
        ok = ok && g_activePopupMenu == nullptr && pShown != nullptr && pShown->m_strName == "Network";
        pane.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        pump(100);
        photograph("task-pane-page-chosen-after-page-removed", pane.m_hWnd);
    }
    pane.DestroyWindow();
    frame.DestroyWindow();
    return ok;
}

} // namespace

bool ShootTasksPaneSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    bool ok = true;
    {
        CZUDPFrameWnd frame;
        if (!MakeGalleryDockFrame(frame, "Task pane", CRect(40, 40, 480, 420)))
            return false;
        CZUDPTasksPane pane;
        CEdit edit;
        ok = MakeGalleryTasksPane(frame, pane, edit, 330);
        if (ok) {
            // Scrolled one row: both scroll buttons; the down one under the
            // cursor, then a task hot.
            pane.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
            ok = !pane.GetScrollUpRect().IsRectEmpty() && !pane.GetScrollDownRect().IsRectEmpty();
            pump(100);
            // The repeat timer would find the real cursor elsewhere and
            // put the button back: it is stopped at once.
            Hover(pane, pane.GetScrollDownRect().CenterPoint());
            pane.KillTimer(CZUDPTasksPane::kScrollTimer);
            ok = ok && pane.GetScrollButtonState() == 1;
            photograph("task-pane-scroll-buttons", pane.m_hWnd);
            pane.SendMessage(WM_CANCELMODE);
            Hover(pane, CPoint(1, 1));
            if (CZUDPTasksPaneTask* pTask = pane.GetTask(0, 1))
                Hover(pane, pTask->m_rect.CenterPoint());
            ok = ok && pane.GetHotTask() != nullptr;
            pane.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
            pump(100);
            photograph("task-pane-groups-hot-task", pane.m_hWnd);
            pane.SendMessage(WM_CANCELMODE);

            // The same pane scrolling by its scroll bar.
            pane.EnableScrollButtons(FALSE);
            pane.SendMessage(WM_VSCROLL, SB_TOP, 0);
            pump(100);
            photograph("task-pane-scroll-bar", pane.m_hWnd);
        }
        pane.DestroyWindow();
        frame.DestroyWindow();
    }
    if (ok) {
        // Wrapped links and labels in a narrow pane.
        CZUDPFrameWnd frame;
        if (!MakeGalleryDockFrame(frame, "Task pane", CRect(40, 40, 360, 420)))
            return false;
        CZUDPTasksPane pane;
        ok = pane.CreateBarEx(0, "Help", &frame, CRect(0, 0, 170, 330), TRUE, 314,
                              WS_CHILD | WS_VISIBLE | CBRS_LEFT | WS_CAPTION, 0x20,
                              ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK | ZUDP_CBRS_CLOSE) != FALSE;
        if (ok) {
            pane.SetWindowPos(nullptr, 0, 0, 170, 330, SWP_NOZORDER | SWP_NOACTIVATE);
            pane.SetIconsList(IDB_ZUDP_IMAGE_EDITOR_TOOLS_HICOLOR, 16);
            pane.EnableWrapping(TRUE, TRUE);
            const int g = pane.AddGroup("Getting started");
            pane.AddLabel(g, "Machines answer the broadcast of the network adapter chosen in the system menu.");
            pane.AddTask(g, "Choose the broadcast adapter", 0, 32812);
            pane.AddTask(g, "Add a saved machine by its address", 1, 32813);
            const int g2 = pane.AddGroup("");
            pane.AddTask(g2, "A group without a caption", 2, 32814);
            pane.RecalcLayout(TRUE);
            pump(100);
            photograph("task-pane-wrapped-texts", pane.m_hWnd);
        }
        pane.DestroyWindow();
        frame.DestroyWindow();
    }
    if (ok) {
        // The navigation toolbar with history lists: pages 1 to 3 of four
        // visited, Back shows its drop-down arrow (Forward, with no page
        // ahead, none); then Back's list open, the nearest page first.
        CZUDPFrameWnd frame;
        if (!MakeGalleryDockFrame(frame, "Task pane", CRect(40, 40, 400, 420)))
            return false;
        CZUDPTasksPane pane;
        pane.EnableHistoryMenuButtons(TRUE);
        ok = MakeFourPageTasksPane(frame, pane, 315, 32820);
        CZUDPTasksPaneHistoryButton* pBack = nullptr;
        if (ok) {
            pane.EnableNavigationToolbar(TRUE);
            for (int i = 1; i <= 3; ++i)
                pane.SetActivePage(i);
            CZUDPTasksPaneToolBar& bar = *pane.GetNavigationToolbar();
            for (int i = 0; i < bar.GetCount() && pBack == nullptr; ++i) {
                auto* pButton = DYNAMIC_DOWNCAST(CZUDPTasksPaneHistoryButton, bar.GetButtonAt(i));
                if (pButton != nullptr && pButton->commandId == ID_ZUDP_TASKS_BACK)
                    pBack = pButton;
            }
            ok = pBack != nullptr && pBack->showMenuArrow;
            pane.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
            pump(100);
        }
        if (ok) {
            photograph("task-pane-history-arrow", pane.m_hWnd);
            ok = pBack->OpenPopupMenu() && pBack->openPopup != nullptr;
            pump(150);
            if (ok)
                photograph("task-pane-history-list", pBack->openPopup->m_hWnd);
            if (pBack->openPopup != nullptr && ::IsWindow(pBack->openPopup->m_hWnd))
                pBack->openPopup->DestroyWindow();
            pump(50);
        }
        pane.DestroyWindow();
        frame.DestroyWindow();
    }
    if (ok)
        ok = ShootPagesMenuChosenAfterARemoval(photograph, pump);
    return ok;
}
