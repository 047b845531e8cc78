/*
 * Switches a frame window between its normal layout and one in which its client area fills the
 * monitor. Entry records what leaving will need, the saved layout and the window rectangle, before
 * it adds the toolbar, hides the menu bar or resizes. m_bFullScreen goes up just before the
 * growing resize and down before the shrinking one, because FillMinMaxInfo reads it to decide
 * whether to impose the full-screen size. Leaving removes the toolbar first, then restores the
 * rectangle and the saved layout, and lays the frame out at the end.
 */
#include "ui/docking/ZUDPFullScreenImpl.h"

#include "framework/win/FrameWnd.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/docking.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPFrameImpl.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPMainClientAreaWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPWorkspace.h"

namespace {

// The rectangle of the monitor that holds most of the window, the primary
// screen when the monitors cannot be asked.
CRect MonitorRectOf(HWND hWnd)
{
    MONITORINFO mi = {};
    // GetMonitorInfo fails unless cbSize holds the structure's size.
    mi.cbSize = sizeof(mi);
    HMONITOR hMonitor = ::MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST);
    if (hMonitor != nullptr && ::GetMonitorInfoA(hMonitor, &mi))
        return CRect(mi.rcMonitor);
    return CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

// Frees the bar object together with its window; null is accepted. A floating bar sits in a mini
// frame, which has to go as well.
void DestroyFullScreenBar(CZUDPToolBar* pBar)
{
    if (pBar == nullptr)
        return;
    if (IsLiveWindow(pBar)) {
        CZUDPMiniFrameWnd* pMiniFrame = pBar->IsFloating() ? pBar->GetParentMiniFrame(TRUE) : nullptr;
        if (IsLiveWindow(pMiniFrame))
            pMiniFrame->DestroyWindow();   // takes the bar with it
        // Tested again, because destroying the mini frame may already have destroyed the bar's
        // window.
        if (IsLiveWindow(pBar))
            pBar->DestroyWindow();
    }
    delete pBar;
}

} // namespace

// Matters for a frame that goes away while still in the mode; after LeaveFullScreen the pointer is
// null and nothing is left to free.
CZUDPFullScreenImpl::~CZUDPFullScreenImpl()
{
    DestroyFullScreenBar(m_pwndFullScreenBar);
    m_pwndFullScreenBar = nullptr;
}

BOOL CZUDPFullScreenImpl::EnterFullScreen(CFrameWnd* pFrame, UINT uiToolbarId)
{
    if (m_bFullScreen || !IsLiveWindow(pFrame))
        return FALSE;
    // The layout before the mode goes under a section of its own, and the
    // workspace keeps its own section.
    if (CZUDPWorkspace* pWorkspace = GetWorkspaceInstance()) {
        const CString strSection = pWorkspace->GetRegistryBase();
        // Derived from the current base, so a base of "App" gives "App-FullScreen".
        // LeaveFullScreen loads from this name and skips the load when it is empty, as it is when
        // no workspace existed on entry.
        m_strRegSection = strSection + "-FullScreen";
        pWorkspace->SaveState(m_strRegSection, m_pImpl);
        pWorkspace->SetRegistryBase(strSection);
    }
    pFrame->GetWindowRect(&m_rectFramePrev);

    // The client area covers the monitor: the frame's borders, caption and
    // menu lie outside it.
    CRect rectWindow, rectClient;
    pFrame->GetWindowRect(&rectWindow);
    pFrame->GetClientRect(&rectClient);
    pFrame->ClientToScreen(&rectClient);
    const CRect rectMonitor = MonitorRectOf(pFrame->m_hWnd);
    // Each side moves out by the thickness of the frame on that side. With a window of
    // (100,100)-(900,700), its client area at (108,150)-(892,692) and a monitor of
    // (0,0)-(1920,1080), the result is (-8,-50)-(1928,1088).
    m_rectFullScreenWindow = CRect(rectMonitor.left - (rectClient.left - rectWindow.left),
                                   rectMonitor.top - (rectClient.top - rectWindow.top),
                                   rectMonitor.right + (rectWindow.right - rectClient.right),
                                   rectMonitor.bottom + (rectWindow.bottom - rectClient.bottom));

    // Set whether or not a toolbar is made, since LeaveFullScreen takes any value but -1 as proof
    // that the mode was set up.
    m_uiFullScreenID = uiToolbarId;
    if (m_bShowToolbar) {
        CZUDPToolBar* pBar = new CZUDPToolBar;
        // Visible before it docks: its dock bar makes room only for the
        // bars that show.
        if (pBar->CreatePane(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY,
                             CRect(0, 0, 10, 10), pFrame, uiToolbarId, ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK)) {
            CString strTitle, strClose;
            strTitle.LoadString(IDS_ZUDP_FULL_SCREEN);
            strClose.LoadString(IDS_ZUDP_CLOSE_FULL_SCREEN);
            pBar->SetWindowText(strTitle);
            CZUDPToolbarButton button(ID_ZUDP_CLOSE_FULL_SCREEN, -1, strClose);
            button.showText = TRUE;
            pBar->InsertButtonCopy(button);
            pBar->SetDockableSides(CBRS_ALIGN_ANY);
            pBar->RecalcLayoutNow();
            if (CZUDPDockManager* pManager = DockManagerOfFrame(pFrame))
                pManager->DockBarAtSite(pBar);
            m_pwndFullScreenBar = pBar;
        } else {
            // A toolbar that cannot be created does not stop the mode: m_pwndFullScreenBar stays
            // null and entry goes on.
            delete pBar;
        }
    }
    if (CZUDPMenuBar* pMenuBar = m_pImpl != nullptr ? m_pImpl->GetMenuBar() : nullptr;
        !m_bShowMenu && IsLiveWindow(pMenuBar))
        pMenuBar->ShowBar(FALSE, FALSE, FALSE);

    // Raised before the resize: the target is larger than the monitor, and FillMinMaxInfo allows
    // that size only while the flag is set.
    m_bFullScreen = TRUE;
    pFrame->SetWindowPos(nullptr, m_rectFullScreenWindow.left, m_rectFullScreenWindow.top,
                         m_rectFullScreenWindow.Width(), m_rectFullScreenWindow.Height(), SWP_NOZORDER);
    pFrame->RecalcLayout(TRUE);
    return TRUE;
}

void CZUDPFullScreenImpl::LeaveFullScreen(CFrameWnd* pFrame)
{
    if (m_uiFullScreenID == (UINT)-1)
        return;
    // Done before the frame is tested, so the bar is freed and the flag cleared even when the
    // frame's window is already gone.
    DestroyFullScreenBar(m_pwndFullScreenBar);
    m_pwndFullScreenBar = nullptr;
    m_bFullScreen = FALSE;
    if (!IsLiveWindow(pFrame))
        return;
    pFrame->SetWindowPos(nullptr, m_rectFramePrev.left, m_rectFramePrev.top, m_rectFramePrev.Width(),
                         m_rectFramePrev.Height(), SWP_NOZORDER);

    if (CZUDPWorkspace* pWorkspace = GetWorkspaceInstance(); pWorkspace != nullptr && !m_strRegSection.IsEmpty()) {
        // Holds back painting while bars move during the load. It ends with this block, so the
        // RedrawWindow below paints the finished layout once.
        ScopedRedrawOff redrawOff(pFrame);
        const CString strSection = pWorkspace->GetRegistryBase();
        // User toolbars are switched off for the load only, and the setting found here is put back
        // afterwards.
        const BOOL bUserToolbars = pWorkspace->IsUserToolbarsEnabled();
        pWorkspace->EnableUserToolbars(FALSE);
        pWorkspace->LoadState(m_strRegSection, m_pImpl);
        pWorkspace->EnableUserToolbars(bUserToolbars);
        pWorkspace->SetRegistryBase(strSection);
    }
    pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);

    // Same condition as on entry, so the menu bar is shown again only where the mode hid it.
    if (CZUDPMenuBar* pMenuBar = m_pImpl != nullptr ? m_pImpl->GetMenuBar() : nullptr;
        !m_bShowMenu && IsLiveWindow(pMenuBar)) {
        pMenuBar->ShowBar(TRUE, FALSE, FALSE);
        if (pMenuBar->IsFloating())
            pFrame->SetFocus();
    }
    pFrame->RecalcLayout(TRUE);
    // An MDI frame in tab-groups mode lays its groups out again, in the
    // client area as the restored layout left it.
    if (auto* pMDIFrame = DYNAMIC_DOWNCAST(CZUDPMDIFrameWnd, pFrame)) {
        CZUDPMainClientAreaWnd& area = pMDIFrame->GetClientArea();
        if (area.IsTabGroupsMode() && IsLiveWindow(&area) && !area.IsLayoutSuspended()) {
            // The groups are brought up to date first; the area's rectangle is then read and
            // turned into frame client coordinates for the layout.
            area.UpdateTabGroups(FALSE);
            CRect rectArea;
            area.GetWindowRect(&rectArea);
            pFrame->ScreenToClient(&rectArea);
            area.LayoutTabGroups(rectArea);
        }
    }
}

void CZUDPFullScreenImpl::FillMinMaxInfo(MINMAXINFO* lpMMI) const
{
    if (!m_bFullScreen || lpMMI == nullptr)
        return;
    // Only the maximum sizes are replaced; the maximized position and the minimum tracking size
    // keep the values they came with.
    lpMMI->ptMaxSize.x = lpMMI->ptMaxTrackSize.x = m_rectFullScreenWindow.Width();
    lpMMI->ptMaxSize.y = lpMMI->ptMaxTrackSize.y = m_rectFullScreenWindow.Height();
}
