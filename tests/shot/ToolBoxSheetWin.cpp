// The gallery's toolbox and floating task pane: a toolbox docked in a frame
// with a grid page (a tool selected) and a row page (a tool hot); a task
// pane of three pages floating in its own frame with Back and Forward
// enabled and the pages menu button in its caption, and that menu open; a
// docked task pane with its navigation toolbar.
#include "tests/shot/GalleryDockFrame.h"
#include "tests/shot/GallerySheets.h"

#include "res/ui/commandbars.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/ribbon/ZUDPTaskPaneMiniFrameWnd.h"
#include "ui/ribbon/ZUDPTasksPane.h"
#include "ui/ribbon/ZUDPToolBox.h"

namespace {

// Answers true when both pages could be looked up, whether or not the tool meant to look hot was
// there. The toolbox is made on the heap, so once it exists each way out has to delete it.
bool ShootToolBox(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    CZUDPFrameWnd frame;
    if (!MakeGalleryDockFrame(frame, "Toolbox", CRect(40, 40, 420, 520)))
        return false;
    CRect client;
    frame.GetClientRect(&client);
    auto* pToolBox = new CZUDPToolBoxEx;
    if (!pToolBox->CreateBarEx(0, "Toolbox", &frame, CRect(0, 0, 200, client.bottom), TRUE, 311,
                               WS_CHILD | WS_VISIBLE | CBRS_LEFT | WS_CAPTION, 0x20,
                               ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK | ZUDP_CBRS_CLOSE)) {
        delete pToolBox;
        return false;
    }
    // No docking call places the bar, so it is put at the left edge by hand, 200 wide and as high
    // as the frame's client area.
    pToolBox->SetWindowPos(nullptr, 0, 0, 200, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    CStringList drawing;
    for (LPCTSTR lpsz : {"Pencil", "Fill", "Pick colour", "Line", "Rectangle", "Ellipse", "Copy", "Paste", "Clear"})
        drawing.AddTail(lpsz);
    // Both pages load the same image resource, so these names are the first five of the list above
    // in the same order.
    CStringList shapes;
    for (LPCTSTR lpsz : {"Pencil", "Fill", "Pick colour", "Line", "Rectangle"})
        shapes.AddTail(lpsz);
    const int nGrid = pToolBox->AddToolsPage("Drawing", IDB_ZUDP_IMAGE_EDITOR_TOOLS_HICOLOR, 16, drawing,
                                             ZUDP_TOOLBOX_MODE_GRID);
    const int nRows = pToolBox->AddToolsPage("Shapes", IDB_ZUDP_IMAGE_EDITOR_TOOLS_HICOLOR, 16, shapes,
                                             ZUDP_TOOLBOX_MODE_ROWS);
    CZUDPToolBoxPage* pGrid = pToolBox->GetPage(nGrid);
    CZUDPToolBoxPage* pRows = pToolBox->GetPage(nRows);
    // Both pages must be there before either is touched; otherwise no picture is taken and the
    // sheet fails.
    bool ok = pGrid != nullptr && pRows != nullptr;
    if (ok) {
        // Counted from zero, 4 is Rectangle in the grid, and 1 below is Fill in the rows.
        pGrid->SetSelected(4);
        if (CZUDPToolBoxButton* pHot = pRows->GetButton(1)) {
            // No mouse is moved over the page: the flag is written directly. That alone paints
            // nothing, hence the Invalidate.
            pHot->m_bIsHighlighted = TRUE;
            pRows->Invalidate();
        }
        pump(200);
        // RDW_UPDATENOW has the painting done before the call returns, so the picture shows both
        // marks.
        pToolBox->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        photograph("toolbox-grid-and-rows", pToolBox->m_hWnd);
    }
    // Destroying the frame's window takes its child windows along, so the toolbox object has no
    // window left when it is deleted.
    frame.DestroyWindow();
    delete pToolBox;
    return ok;
}

bool ShootFloatingTasksPane(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    CZUDPFrameWnd frame;
    if (!MakeGalleryDockFrame(frame, "Task pane", CRect(40, 40, 500, 400)))
        return false;
    CZUDPTasksPane pane;
    if (!pane.CreateBarEx(0, "Tasks", &frame, CRect(0, 0, 220, 300), TRUE, 312,
                          WS_CHILD | WS_VISIBLE | CBRS_LEFT | WS_CAPTION, 0x20,
                          ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK | ZUDP_CBRS_CLOSE))
        return false;
    // Page 0 comes with the pane and only needs a caption; the two added after it are pages 1 and
    // 2, the numbers the groups below are given.
    pane.SetPageCaption(0, "Machines");
    pane.AddPage("Firmware");
    pane.AddPage("Network");
    const int nMachines = pane.AddGroup(0, "Machine tasks", FALSE, TRUE);
    pane.AddTask(nMachines, "Find machines", -1, 32801);
    pane.AddTask(nMachines, "Install application", -1, 32802);
    const int nFirmware = pane.AddGroup(1, "Firmware", FALSE);
    pane.AddTask(nFirmware, "Update firmware", -1, 32803);
    pane.AddTask(nFirmware, "Update I/O firmware", -1, 32804);
    const int nNetwork = pane.AddGroup(2, "Network", FALSE);
    pane.AddTask(nNetwork, "Change addresses", -1, 32805);
    pane.AddTask(nNetwork, "Blink lights", -1, 32806);
    // Visited Machines, Firmware, Network and back: both ways open.
    pane.SetActivePage(1);
    pane.SetActivePage(2);
    // Back from Network lands on Firmware, with Machines behind it and Network ahead. Without this
    // step there would be nothing to go forward to.
    pane.OnPressBackButton();
    // The floating rectangle is 220 by 300, the size the pane was created with, and starts 60 to
    // the right of the rectangle given to the frame.
    bool ok = pane.FloatBar(CRect(560, 120, 780, 420), ZUDP_DM_MENU, TRUE) != FALSE;
    // The cast answers null for a frame of another class as well as for none, so either one fails
    // the sheet before the caption is used.
    auto* pFrame = DYNAMIC_DOWNCAST(CZUDPTaskPaneMiniFrameWnd, pane.GetParentMiniFrame(TRUE));
    ok = ok && pFrame != nullptr;
    if (ok) {
        pump(200);
        if (CZUDPCaptionButton* pForward = pFrame->FindCaptionButton(ZUDP_TASKSPANE_HIT_FORWARD))
            pForward->m_bFocused = TRUE;
        // The caption lies outside the client area and setting the flag does not repaint it, so
        // the non-client paint is sent directly. It is sent again after the pump so that the
        // picture follows a fresh paint.
        pFrame->SendMessage(WM_NCPAINT);
        pump(100);
        pFrame->SendMessage(WM_NCPAINT);
        photograph("task-pane-floating-navigation", pFrame->m_hWnd);
        // The button is looked up anew because messages were pumped since the flag was set.
        if (CZUDPCaptionButton* pForward = pFrame->FindCaptionButton(ZUDP_TASKSPANE_HIT_FORWARD))
            pForward->m_bFocused = FALSE;
        const HWND hFrame = pFrame->m_hWnd;
        ok = PhotographMenuWhileOpen(photograph, "task-pane-floating-pages-menu", [&] {
            // The permanent map is searched by handle without touching the object, so a frame that
            // is gone by the time this runs is not called through a dangling pointer.
            if (CWnd::FromHandlePermanent(hFrame) == pFrame)
                pFrame->ShowCustomizeMenu(ZUDP_TASKSPANE_HIT_PAGES);
        });
    }
    pane.DestroyWindow();
    frame.DestroyWindow();
    return ok;
}

// A docked task pane with its navigation toolbar: history buttons, Home,
// the pages menu button with the active page's name.
bool ShootNavigationToolbar(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    CZUDPFrameWnd frame;
    if (!MakeGalleryDockFrame(frame, "Task pane toolbar", CRect(40, 40, 420, 420)))
        return false;
    CRect client;
    frame.GetClientRect(&client);
    CZUDPTasksPane pane;
    pane.EnableHistoryMenuButtons(TRUE);
    if (!pane.CreateBarEx(0, "Tasks", &frame, CRect(0, 0, 230, client.bottom), TRUE, 313,
                          WS_CHILD | WS_VISIBLE | CBRS_LEFT | WS_CAPTION, 0x20,
                          ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK | ZUDP_CBRS_CLOSE))
        return false;
    pane.SetWindowPos(nullptr, 0, 0, 230, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    pane.SetPageCaption(0, "Machines");
    pane.AddPage("Firmware");
    const int nMachines = pane.AddGroup(0, "Machine tasks", FALSE, TRUE);
    pane.AddTask(nMachines, "Find machines", -1, 32801);
    const int nFirmware = pane.AddGroup(1, "Firmware", FALSE);
    pane.AddTask(nFirmware, "Update firmware", -1, 32803);
    pane.AddTask(nFirmware, "Update I/O firmware", -1, 32804);
    pane.EnableNavigationToolbar(TRUE);
    // A single switch from Machines to Firmware leaves one page to go back to and none ahead, and
    // makes Firmware the active page.
    pane.SetActivePage(1);
    // The framework's message loop normally sends this when idle. It is sent by hand here so that
    // the buttons' enabled states follow the page switch before the picture.
    pane.GetNavigationToolbar()->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    pump(200);
    // A window counts as visible only when its parents are too, so a hidden pane or frame also
    // ends without a picture and with false.
    const bool ok = pane.GetNavigationToolbar()->IsWindowVisible() != FALSE;
    if (ok) {
        pane.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        photograph("task-pane-navigation-toolbar", pane.m_hWnd);
    }
    pane.DestroyWindow();
    frame.DestroyWindow();
    return ok;
}

} // namespace

bool ShootToolBoxSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    // Each result is kept before they are combined: calling the three inside one && expression
    // would skip the later sheets after the first failure.
    const bool bToolBox = ShootToolBox(photograph, pump);
    const bool bFloating = ShootFloatingTasksPane(photograph, pump);
    const bool bToolbar = ShootNavigationToolbar(photograph, pump);
    return bToolBox && bFloating && bToolbar;
}
