// The gallery's task pane: a docked pane with a special group (with an
// icon), a collapsed group, a hot task, a disabled task, a hosted window
// (an edit box) and its scroll buttons, scrolled one row with the down
// button under the cursor; the same pane scrolling by its scroll bar; a
// pane of wrapped links and labels with task images; and a pane whose
// navigation toolbar's Back button lists the pages behind, its list open.
#include "tests/shot/GalleryDockFrame.h"
#include "tests/shot/GallerySheets.h"

#include "res/ui/commandbars.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "res/ui/ribbon.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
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
        ok = pane.CreateBarEx(0, "Machine tasks", &frame, CRect(0, 0, 230, 330), TRUE, 315,
                              WS_CHILD | WS_VISIBLE | CBRS_LEFT | WS_CAPTION, 0x20,
                              ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK | ZUDP_CBRS_CLOSE) != FALSE;
        CZUDPTasksPaneHistoryButton* pBack = nullptr;
        if (ok) {
            pane.SetWindowPos(nullptr, 0, 0, 230, 330, SWP_NOZORDER | SWP_NOACTIVATE);
            pane.SetIconsList(IDB_ZUDP_IMAGE_EDITOR_TOOLS_HICOLOR, 16);
            const char* pages[] = {"Machines", "Firmware", "Network", "Runtime"};
            const char* tasks[] = {"Find machines", "Update firmware", "Change addresses", "Restart runtime"};
            pane.SetPageCaption(0, pages[0]);
            for (int i = 1; i < 4; ++i)
                pane.AddPage(pages[i]);
            for (int i = 0; i < 4; ++i)
                pane.AddTask(pane.AddGroup(i, pages[i], FALSE), tasks[i], i, 32820 + UINT(i));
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
    return ok;
}
