// Floating groups for the gallery: two panes side by side in one floating
// frame (each with its caption, a slider between them), and a group whose
// tabbed pane took a third pane as a tab.
#include "tests/shot/GalleryDockFrame.h"
#include "tests/shot/GallerySheets.h"

#include "framework/Seam.h"
#include "framework/win/FrameworkSeams.h"
#include "ui/docking/ZUDPBaseTabWnd.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"

#include <memory>
#include <vector>

// Builds three floating groups from small panes, docks panes or whole groups into one another, and
// hands the resulting windows to the photographer. Each drop follows one pattern: float the panes,
// read the target's rectangle, put a faked cursor inside it, then call the docking method. The
// frame and the faked cursor are shared by all three scenes. A failed setup step returns at once,
// while a TRUE result from a docking call only clears ok, so that the picture is still taken.
bool ShootFloatingGroupSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    CZUDPFrameWnd frame;
    if (!MakeGalleryDockFrame(frame, "Floating groups", CRect(40, 40, 560, 360)))
        return false;
    CPoint ptCursor(0, 0);
    // The lambda holds ptCursor by reference, so each later assignment moves the cursor that the
    // docking code reads through this seam. The real mouse is not involved.
    ScopedSeam<BOOL(POINT*)> cursor(g_frameworkSeams.cursorPos, [&](POINT* p) {
        *p = ptCursor;
        return TRUE;
    });
    bool ok = true;

    // Two panes in one group, side by side.
    CZUDPDockingControlBar machines, log;
    CWnd machinesList, logList;
    if (!MakeGalleryGroupPane(machines, machinesList, frame, 901, "Machines") || !MakeGalleryGroupPane(log, logList, frame, 902, "Log"))
        return false;
    machines.FloatBar(CRect(600, 60, 980, 300), ZUDP_DM_MENU, TRUE);
    log.FloatBar(CRect(600, 420, 760, 560), ZUDP_DM_MENU, TRUE);
    // The group frame exists only once the pane floats, so it is fetched after FloatBar. The
    // downcast gives null if the parent is another kind of frame.
    auto* pGroup = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, machines.GetParentMiniFrame(TRUE));
    if (pGroup == nullptr)
        return false;
    CRect rect;
    machines.GetWindowRect(&rect);
    // Three pixels inside the right edge, halfway down: with a right edge at 970, x is 967. This
    // point puts Log beside Machines.
    ptCursor = CPoint(rect.right - 3, rect.CenterPoint().y);
    if (pGroup->DockPaneAtCursor(&log))
        ok = false;
    pump(200);
    photograph("floating-group", pGroup->m_hWnd);

    // A group whose tabbed pane holds two panes takes a third as a tab.
    CZUDPTabbedControlBar tabbed;
    // CBRS_FLOAT_MULTI lets the pane float in a frame that can hold several panes, which the
    // downcast further down relies on.
    if (!tabbed.CreateBar("", &frame, CRect(0, 0, 260, 220), TRUE, 910,
                          WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT | CBRS_FLOAT_MULTI, 0x20, 0x0F))
        return false;
    tabbed.SetDockableSides(CBRS_ALIGN_ANY);
    CZUDPDockingControlBar alarms, settings, events;
    CWnd alarmsList, settingsList, eventsList;
    if (!MakeGalleryGroupPane(alarms, alarmsList, frame, 911, "Alarms") ||
        !MakeGalleryGroupPane(settings, settingsList, frame, 912, "Settings") ||
        !MakeGalleryGroupPane(events, eventsList, frame, 913, "Events"))
        return false;
    tabbed.AddPaneAsTab(&alarms, TRUE, TRUE);
    tabbed.AddPaneAsTab(&settings, TRUE, FALSE);
    tabbed.FloatBar(CRect(600, 330, 900, 600), ZUDP_DM_MENU, TRUE);
    events.FloatBar(CRect(100, 420, 300, 560), ZUDP_DM_MENU, TRUE);
    auto* pTabbedGroup = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, tabbed.GetParentMiniFrame(TRUE));
    auto* pEventsGroup = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, events.GetParentMiniFrame(TRUE));
    if (pTabbedGroup == nullptr || pEventsGroup == nullptr)
        return false;
    CRect rectTop, rectBottom;
    tabbed.GetTabStripRects(rectTop, rectBottom);
    // The tabs may lie above or below the pages, so the strip that is not empty gives the drop
    // point. A drop on the tabs makes Events a tab instead of splitting the group.
    ptCursor = (rectTop.IsRectEmpty() ? rectBottom : rectTop).CenterPoint();
    if (pTabbedGroup->DockOtherFrame(pEventsGroup, ZUDP_DOCK_BY_DRAG_END))
        ok = false;
    // Tab indexes start at 0, so 2 is the third tab, the one just added.
    if (tabbed.GetTabWnd() != nullptr)
        tabbed.GetTabWnd()->ActivateTab(2);
    pump(200);
    photograph("floating-group-tabs", pTabbedGroup->m_hWnd);

    // A group of three panes (one beside two, one above the other) docked
    // whole at the frame's left edge: both splits stay as they were.
    CZUDPDockingControlBar devices, output, status;
    CWnd devicesList, outputList, statusList;
    if (!MakeGalleryGroupPane(devices, devicesList, frame, 921, "Devices") ||
        !MakeGalleryGroupPane(output, outputList, frame, 922, "Output") ||
        !MakeGalleryGroupPane(status, statusList, frame, 923, "Status"))
        return false;
    devices.FloatBar(CRect(600, 60, 900, 300), ZUDP_DM_MENU, TRUE);
    output.FloatBar(CRect(100, 420, 250, 560), ZUDP_DM_MENU, TRUE);
    status.FloatBar(CRect(300, 420, 450, 560), ZUDP_DM_MENU, TRUE);
    auto* pEdgeGroup = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, devices.GetParentMiniFrame(TRUE));
    if (pEdgeGroup == nullptr)
        return false;
    devices.GetWindowRect(&rect);
    ptCursor = CPoint(rect.right - 3, rect.CenterPoint().y);
    if (pEdgeGroup->DockPaneAtCursor(&output))
        ok = false;
    // Output has moved into the group, so its rectangle is read afresh. The bottom edge is used
    // this time, which puts Status below Output and leaves Devices alone beside both.
    output.GetWindowRect(&rect);
    ptCursor = CPoint(rect.CenterPoint().x, rect.bottom - 3);
    if (pEdgeGroup->DockPaneAtCursor(&status))
        ok = false;
    frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    CRect rectSite;
    frame.GetClientRect(&rectSite);
    frame.ClientToScreen(&rectSite);
    // The drop point is in screen coordinates, hence the conversion above: a client area starting
    // at x 48 gives 51.
    ptCursor = CPoint(rectSite.left + 3, rectSite.CenterPoint().y);
    if (pEdgeGroup->DockToTarget(1, nullptr, ZUDP_DOCK_BY_DRAG_END))
        ok = false;
    frame.RecalcLayout();
    pump(200);
    photograph("floating-group-docked-at-edge", frame.m_hWnd);

    frame.DestroyWindow();
    pump(100);
    return ok;
}
