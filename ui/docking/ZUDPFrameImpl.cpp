/*
 * Sees a frame window through its life: placement before it is made, loading of state after it,
 * saving on close, and the toolbars that users create or tear off. The registry work goes through
 * the workspace and the layout through the dock manager, and most methods leave quietly when the
 * one they need is absent. Two lists own the user-defined and the torn-off toolbars, and loading,
 * creating, deleting and saving all work on them. On close the order matters: customization ends
 * and full screen is left before anything is saved.
 */
#include "ui/docking/ZUDPFrameImpl.h"

#include "framework/win/FrameWnd.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WinApp.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/docking.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/customize/ZUDPToolbarCustomize.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPRegistry.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPWorkspace.h"
#include "ui/ribbon/ZUDPRibbonBar.h"

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Each bar leaves the list before its window is destroyed, so code that runs during the
// destruction no longer finds it there. The object is deleted here afterwards, so a bar in these
// lists must not delete itself when its window goes.
void DestroyBars(CObList& list)
{
    while (!list.IsEmpty()) {
        CWnd* pBar = static_cast<CWnd*>(list.RemoveHead());
        if (pBar->m_hWnd != nullptr)
            pBar->DestroyWindow();
        delete pBar;
    }
}

// A toolbar that will not be kept: its window goes, then the object.
void DiscardBar(CZUDPToolBar* pBar)
{
    if (pBar->m_hWnd != nullptr)
        pBar->DestroyWindow();
    delete pBar;
}

// GA_ROOT climbs the parents but not the owners: a bar docked in the frame leads to the frame, one
// in a top-level window of its own leads to that window and does not count. A bar without a window
// never belongs, even to a frame that has none either.
BOOL BelongsToFrame(const CWnd* pBar, const CFrameWnd* pFrame)
{
    HWND hTop = pBar->m_hWnd != nullptr ? ::GetAncestor(pBar->m_hWnd, GA_ROOT) : nullptr;
    return hTop != nullptr && hTop == AfxSafeHwnd(pFrame);
}

// The work area of the monitor nearest a point, the primary one when the
// monitors cannot be asked.
CRect WorkAreaAt(CPoint pt)
{
    RECT rc = {};
    if (!g_foundationSeams.monitorWorkArea(pt, &rc))
        g_foundationSeams.primaryWorkArea(&rc);
    return CRect(rc);
}

// Makes a toolbar of the user-toolbar kind as a child of the frame.
CZUDPToolBar* MakeUserToolbar(CRuntimeClass* pClass, CFrameWnd* pFrame, UINT uiID)
{
    if (pClass == nullptr)
        pClass = RUNTIME_CLASS(CZUDPToolBar);
    CObject* pObject = pClass->CreateObject();
    CZUDPToolBar* pBar = DYNAMIC_DOWNCAST(CZUDPToolBar, pObject);
    // pObject is kept beside the cast pointer so that an object of an unsuitable class can still
    // be deleted; when CreateObject gave null, the delete does nothing.
    if (pBar == nullptr) {
        delete pObject;
        return nullptr;
    }
    if (!pBar->CreateBar(pFrame, kZudpUserToolbarStyle, uiID)) {
        delete pBar;
        return nullptr;
    }
    // The bar is in no list yet: the caller owns it and has to list or discard it.
    return pBar;
}

void StyleUserToolbar(CZUDPToolBar* pBar)
{
    pBar->ReplaceBarStyle(pBar->GetBarStyle() | kZudpUserToolbarExtraStyle);
    pBar->SetDockableSides(CBRS_ALIGN_ANY);
}

// Index 2 gives the base followed by "-2". The indices run from 0 without a gap, because loading
// takes the first missing key for the end of the list.
CString TearOffKey(const CString& base, int nIndex)
{
    CString key;
    key.Format("%s-%d", (LPCTSTR)base, nIndex);
    return key;
}

} // namespace

// ---------------------------------------------------------------------------
// Life and the frame list

CZUDPFrameImpl::~CZUDPFrameImpl()
{
    DestroyBars(m_listUserDefinedToolbars);
    DestroyBars(m_listTearOffToolbars);
    while (!m_lstCaptionButtons.IsEmpty())
        delete m_lstCaptionButtons.RemoveHead();
}

void CZUDPFrameImpl::AddFrameToList(CFrameWnd* pFrame)
{
    if (pFrame == nullptr)
        return;
    // The same window may be known through another object, so handles are compared as well as
    // pointers. A frame without a window is compared by pointer alone, or two such frames would
    // match through their null handles.
    const HWND hWnd = pFrame->GetSafeHwnd();
    for (POSITION pos = g_frameList.GetHeadPosition(); pos != nullptr;) {
        CFrameWnd* pListed = static_cast<CFrameWnd*>(g_frameList.GetNext(pos));
        if (pListed == pFrame || (hWnd != nullptr && pListed->GetSafeHwnd() == hWnd))
            return;
    }
    g_frameList.AddTail(pFrame);
}

void CZUDPFrameImpl::RemoveFrameFromList(CFrameWnd* pFrame)
{
    if (pFrame == nullptr)
        return;
    const HWND hWnd = pFrame->GetSafeHwnd();
    for (POSITION pos = g_frameList.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on before the entry is removed, so the walk survives RemoveAt. It does
        // not stop at a match, so further entries for the same window go too.
        POSITION posCur = pos;
        CFrameWnd* pListed = static_cast<CFrameWnd*>(g_frameList.GetNext(pos));
        if (pListed == pFrame || (hWnd != nullptr && pListed->GetSafeHwnd() == hWnd))
            g_frameList.RemoveAt(posCur);
    }
}

BOOL CZUDPFrameImpl::IsUserToolbar(const CWnd* pBar) const
{
    // An end of the id range that is (UINT)-1 means no range was set, and then no bar is a user
    // toolbar. Both ends belong to the range: with 100 to 109, a bar with id 109 counts and one
    // with 110 does not.
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || m_uiUserToolbarFirst == (UINT)-1 ||
        m_uiUserToolbarLast == (UINT)-1)
        return FALSE;
    const UINT uiId = (UINT)pBar->GetDlgCtrlID();
    return uiId >= m_uiUserToolbarFirst && uiId <= m_uiUserToolbarLast;
}

// ---------------------------------------------------------------------------
// Placement

void CZUDPFrameImpl::RestoreWindowPlacement(CREATESTRUCT& cs)
{
    CZUDPWorkspace* pWorkspace = GetWorkspaceInstance();
    if (pWorkspace == nullptr || cs.hInstance == nullptr)
        return;
    // CREATESTRUCT holds a position and a size while CRect wants edges: x 10 with cx 300 becomes
    // left 10, right 310. Width() and Height() turn it back below.
    CRect rect(cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy);
    int nFlags = 0;
    int nShowCmd = SW_SHOWNORMAL;
    if (!pWorkspace->LoadWindowPlacement(rect, nFlags, nShowCmd))
        return;
    // Any stored command but maximized becomes normal, so a frame is not brought back minimized.
    nShowCmd = nShowCmd == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    if (CWinApp* pApp = AfxGetApp()) {
        // The application keeps a show command that asks for a minimized or
        // maximized window; any other takes the stored one.
        const int nAppShow = pApp->m_nCmdShow;
        // The values from SW_SHOWMINIMIZED (2) to SW_SHOWMINNOACTIVE (7) are the minimized and
        // maximized commands, except SW_SHOWNOACTIVATE (4) and SW_SHOW (5), which lie among them
        // and are named apart. So 3 is kept, while 1, 5 and 10 give way to the stored command.
        if (nAppShow < SW_SHOWMINIMIZED || nAppShow > SW_SHOWMINNOACTIVE || nAppShow == SW_SHOWNOACTIVATE ||
            nAppShow == SW_SHOW)
            pApp->m_nCmdShow = nShowCmd;
    }
    const CRect rectWork = WorkAreaAt(rect.TopLeft());
    if (nShowCmd == SW_SHOWMAXIMIZED) {
        cs.x = rectWork.left;
        cs.y = rectWork.top;
        cs.cx = rectWork.Width();
        cs.cy = rectWork.Height();
        // A frame the program will show maximized is made maximized: its
        // layout loads as it is made, and a layout laid out for the
        // client area of a window at the work area (its borders on the
        // screen) came back moved by them, and its shares rounded anew,
        // at every start.
        if (AfxGetApp() != nullptr && AfxGetApp()->m_nCmdShow == SW_SHOWMAXIMIZED)
            cs.style |= WS_MAXIMIZE;
        return;
    }
    // A stored rectangle that misses the work area altogether leaves cs untouched, so the frame
    // does not open out of sight. Otherwise the corner comes from the overlap but the size stays
    // whole: with a work area starting at 0,0, a frame stored at left -50 and 400 wide opens at
    // left 0, still 400 wide.
    CRect rectMeet;
    if (!rectMeet.IntersectRect(&rect, &rectWork))
        return;
    cs.x = rectMeet.left;
    cs.y = rectMeet.top;
    cs.cx = rect.Width();
    cs.cy = rect.Height();
}

void CZUDPFrameImpl::OnCloseFrame()
{
    CZUDPWorkspace* pWorkspace = GetWorkspaceInstance();
    if (pWorkspace == nullptr)
        return;
    // The sheet's pages store some of their choices (and the menu bar goes
    // back to the menu the frame shows) only as the sheet closes, which
    // the frame's own end would bring after the save.
    EndCustomization();
    // Full screen is left before both saves, so that they see the frame as it is outside that
    // mode.
    if (m_FullScreen.IsActive() && IsLiveWindow(m_pFrame))
        m_FullScreen.LeaveFullScreen(m_pFrame);
    pWorkspace->SaveFrameStateOnClose(this);
    StoreWindowPlacement();
}

void CZUDPFrameImpl::EndCustomization()
{
    CZUDPToolbarCustomize* pSheet = g_customizeSheet;
    if (!IsLiveWindow(pSheet) || !IsLiveWindow(m_pFrame))
        return;
    const HWND hFrame = m_pFrame->m_hWnd;
    CFrameWnd* pSheetFrame = pSheet->GetParentFrame();
    const HWND hSheetFrame = pSheetFrame != nullptr ? pSheetFrame->GetSafeHwnd() : nullptr;
    // The customization sheet is one global, so with several frames it may serve another. It is
    // closed only when its parent frame is this one or a window inside it, such as an MDI child.
    if (hSheetFrame == nullptr || (hSheetFrame != hFrame && !::IsChild(hFrame, hSheetFrame)))
        return;
    pSheet->DestroyWindow();   // the sheet deletes itself
}

void CZUDPFrameImpl::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    if (lpMMI == nullptr || m_pFrame == nullptr || m_pFrame->GetSafeHwnd() == nullptr)
        return;
    const DWORD dwStyle = m_pFrame->GetStyle();
    // A frame with WS_BORDER keeps the maximized size the system proposes. Only a frame without
    // it, which would otherwise cover the taskbar when maximized, is fitted to the work area
    // below.
    if ((dwStyle & WS_CAPTION) != 0 && (dwStyle & WS_BORDER) != 0)
        return;
    CRect rectWindow;
    // While minimized, the window rectangle is where the system parks the icon and tells nothing
    // of the monitor the frame returns to, so the normal position is used to find it.
    if (m_pFrame->IsIconic()) {
        WINDOWPLACEMENT wp = {};
        wp.length = sizeof(wp);
        m_pFrame->GetWindowPlacement(&wp);
        rectWindow = wp.rcNormalPosition;
    } else {
        m_pFrame->GetWindowRect(&rectWindow);
    }
    const CPoint ptCentre = rectWindow.CenterPoint();
    CRect rectMonitor(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    HMONITOR hMonitor = ::MonitorFromPoint(ptCentre, MONITOR_DEFAULTTONEAREST);
    if (hMonitor != nullptr && ::GetMonitorInfoA(hMonitor, &mi))
        rectMonitor = mi.rcMonitor;
    CRect rectWork = WorkAreaAt(ptCentre);
    // A hidden taskbar must still be reachable along its edge.
    g_uiEnvironment.PullInAtAutoHideTaskbars(rectWork);
    // The maximized position counts from the monitor's corner, not the desktop's. On a monitor
    // that starts at 1920 with a 60-pixel taskbar at its left, the work area starts at 1980 and
    // the position is 60.
    lpMMI->ptMaxPosition.x = rectWork.left - rectMonitor.left;
    lpMMI->ptMaxPosition.y = rectWork.top - rectMonitor.top;
    lpMMI->ptMaxSize.x = rectWork.Width();
    lpMMI->ptMaxSize.y = rectWork.Height();
}

void CZUDPFrameImpl::OnBeforeLoadFrame()
{
    if (CZUDPWorkspace* pWorkspace = GetWorkspaceInstance())
        CZUDPToolBar::LoadLargeIconsOption(pWorkspace->MakeSectionPath(""));
}

void CZUDPFrameImpl::OnAfterLoadFrame()
{
    if (CZUDPWorkspace* pWorkspace = GetWorkspaceInstance())
        pWorkspace->LoadState(nullptr, this);
    // The loaded state may have changed what the ribbon and its status bar
    // cover: the frame's border, or the ribbon's placement.
    if (GetRibbonStatusBar() != nullptr && IsLiveWindow(m_pFrame))
        m_pFrame->SetWindowPos(nullptr, 0, 0, 0, 0,
                               SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    else if (CZUDPRibbonBar* pRibbon = GetRibbonBar())
        pRibbon->RefreshPlacement();
    // The flag lives in the shared environment, so each frame that finishes loading overwrites
    // what an earlier one set.
    if (IsLiveWindow(m_pFrame))
        g_uiEnvironment.m_rightToLeftFrame = (m_pFrame->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
}

void CZUDPFrameImpl::OnFrameExitSizeMove()
{
    if (!IsLiveWindow(m_pFrame))
        return;
    m_pFrame->RecalcLayout(TRUE);
    if (m_pDockManager != nullptr)
        m_pDockManager->RefreshDockBars();
}

void CZUDPFrameImpl::OnDwmCompositionChanged()
{
    if (CZUDPRibbonBar* pRibbon = GetVisibleRibbonBar()) {
        if (pRibbon->IsReplaceFrameCaption())
            pRibbon->RefreshPlacement();
    }
    if (IsLiveWindow(m_pFrame))
        OnVisualManagerChanged();
}

void CZUDPFrameImpl::OnPowerBroadcast(WPARAM wParam)
{
    if (wParam == PBT_APMRESUMESUSPEND)
        g_uiEnvironment.ReloadAfterResume();
}

void CZUDPFrameImpl::StoreWindowPlacement()
{
    if (!IsLiveWindow(m_pFrame))
        return;
    CZUDPWorkspace* pWorkspace = GetWorkspaceInstance();
    if (pWorkspace == nullptr)
        return;
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    if (!m_pFrame->GetWindowPlacement(&wp))
        return;
    int nShowCmd = wp.showCmd == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    // The normal rectangle is kept in work-area coordinates.
    RECT rcWork = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    CRect rect(wp.rcNormalPosition);
    // Adding the primary work area's corner turns the rectangle into screen coordinates, which
    // RestoreWindowPlacement needs for the CREATESTRUCT. With a 40-pixel taskbar along the top, a
    // normal top of 100 is stored as 140; without this step the frame would creep up by 40 at each
    // start.
    rect.OffsetRect(rcWork.left, rcWork.top);
    pWorkspace->StoreWindowPlacement(rect, int(wp.flags), nShowCmd);
}

// ---------------------------------------------------------------------------
// Context help

void CZUDPFrameImpl::RunContextHelp(BOOL& bInContextHelp)
{
    if (m_pFrame == nullptr || m_pFrame->GetSafeHwnd() == nullptr)
        return;
    const HWND hWnd = m_pFrame->m_hWnd;
    bInContextHelp = TRUE;
    // Tracking must be on before OnContextHelp, which returns only once the mode has run. It is
    // not switched on again when the frame is already in help mode or refuses to enter it.
    if (!m_pFrame->m_bHelpMode && m_pFrame->CanEnterHelpMode())
        CZUDPToolBar::EnableHelpModeTracking(TRUE);
    m_pFrame->OnContextHelp();
    // A frame closed from inside the mode takes this object with it.
    if (!IsLiveWindowOf(hWnd, m_pFrame)) {
        CZUDPToolBar::EnableHelpModeTracking(FALSE);
        return;
    }
    if (!m_pFrame->m_bHelpMode)
        CZUDPToolBar::EnableHelpModeTracking(FALSE);
    bInContextHelp = FALSE;
}

// ---------------------------------------------------------------------------
// Docking layout

BOOL CZUDPFrameImpl::LoadDockState(LPCTSTR lpszProfileName)
{
    // FALSE does not have to mean a failed read: it is also the answer when m_bLoadDockState is
    // off or there is no dock manager.
    if (m_pDockManager == nullptr || !m_bLoadDockState || m_pFrame == nullptr)
        return FALSE;
    return m_pDockManager->LoadState(lpszProfileName, m_pFrame->m_nIDResource);
}

// The state passed in is not used. What is applied is what the dock manager itself read, so
// LoadDockState has to come first.
BOOL CZUDPFrameImpl::ApplyLoadedDockState(CDockState& state)
{
    (void)state;
    if (m_pDockManager == nullptr)
        return FALSE;
    m_pDockManager->ApplyLoadedState();
    return TRUE;
}

BOOL CZUDPFrameImpl::SaveDockState(LPCTSTR lpszProfileName)
{
    if (m_pDockManager == nullptr || m_pFrame == nullptr)
        return FALSE;
    return m_pDockManager->SaveState(lpszProfileName, m_pFrame->m_nIDResource);
}

BOOL CZUDPFrameImpl::CheckDockState(CDockState& state)
{
    (void)state;
    return TRUE;
}

// ---------------------------------------------------------------------------
// User-defined toolbars

void CZUDPFrameImpl::SaveToolbarsState(BOOL bFrameOnly)
{
    for (POSITION pos = m_listUserDefinedToolbars.GetHeadPosition(); pos != nullptr;) {
        CZUDPToolBar* pBar = static_cast<CZUDPToolBar*>(m_listUserDefinedToolbars.GetNext(pos));
        // With bFrameOnly, a toolbar floating in its own top-level window is passed over and its
        // saved state stays as it was.
        if (bFrameOnly && !BelongsToFrame(pBar, m_pFrame))
            continue;
        // LoadUserToolbars and DeleteUserToolbar pass the same three arguments. They have to stay
        // alike, or a deleted toolbar's state would remain and the toolbar would come back with
        // the next load.
        pBar->SaveBarState(m_strControlBarRegEntry, -1, (UINT)-1);
    }
}

void CZUDPFrameImpl::LoadUserToolbars()
{
    if (m_uiUserToolbarFirst == (UINT)-1 || m_uiUserToolbarLast == (UINT)-1 ||
        m_uiUserToolbarLast < m_uiUserToolbarFirst || m_pFrame == nullptr)
        return;
    for (UINT uiID = m_uiUserToolbarFirst; uiID <= m_uiUserToolbarLast && uiID != 0; ++uiID) {
        // A toolbar the frame already has for the id stays: a second load
        // would otherwise make it twice (the workspace has already loaded
        // the state of the bars the frame has).
        if (HasUserToolbar(uiID)) {
            if (uiID == m_uiUserToolbarLast)
                break;
            continue;
        }
        // The bar loads its own state and carries its id in its window, so it is made before it is
        // known whether anything was saved for that id. An id with nothing saved costs a toolbar
        // that is made and discarded at once.
        CZUDPToolBar* pBar = MakeUserToolbar(m_pCustomUserToolBarRTC, m_pFrame, uiID);
        if (pBar == nullptr)
            continue;
        if (!pBar->LoadBarState(m_strControlBarRegEntry, -1, (UINT)-1)) {
            DiscardBar(pBar);
            continue;
        }
        // Styling follows the load, so the extra style bits are present whatever style the loaded
        // state left.
        StyleUserToolbar(pBar);
        if (m_pDockManager != nullptr)
            m_pDockManager->DockBarAtSite(pBar);
        m_listUserDefinedToolbars.AddTail(pBar);
        if (uiID == m_uiUserToolbarLast)
            break;   // the last id may be the largest UINT
    }
}

BOOL CZUDPFrameImpl::HasUserToolbar(UINT uiID) const
{
    for (POSITION pos = m_listUserDefinedToolbars.GetHeadPosition(); pos != nullptr;) {
        const CWnd* pBar = static_cast<const CWnd*>(m_listUserDefinedToolbars.GetNext(pos));
        if (pBar->GetSafeHwnd() != nullptr && UINT(pBar->GetDlgCtrlID()) == uiID)
            return TRUE;
    }
    return FALSE;
}

UINT CZUDPFrameImpl::FindFreeUserToolbarId(UINT uiFirst, UINT uiLast, const CObList& list)
{
    if (uiFirst == (UINT)-1 || uiLast == (UINT)-1 || uiLast < uiFirst)
        return 0;
    // The range counts both ends: 100 to 109 holds ten ids, so ten listed toolbars fill it and the
    // search is spared. 0 stands for no free id.
    if (UINT(list.GetCount()) >= uiLast - uiFirst + 1)
        return 0;
    // The lowest free id wins, so one freed by a deleted toolbar is used again: with 100, 101 and
    // 103 taken, the answer is 102. The loop ends by the test on uiLast, before the counter could
    // pass it.
    for (UINT uiID = uiFirst;; ++uiID) {
        BOOL bTaken = FALSE;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr && !bTaken;) {
            const CWnd* pBar = static_cast<const CWnd*>(list.GetNext(pos));
            bTaken = pBar->GetSafeHwnd() != nullptr && UINT(pBar->GetDlgCtrlID()) == uiID;
        }
        if (!bTaken)
            return uiID;
        if (uiID == uiLast)
            return 0;
    }
}

CZUDPToolBar* CZUDPFrameImpl::CreateUserToolbar(LPCTSTR lpszName)
{
    if (m_pFrame == nullptr)
        return nullptr;
    const UINT uiID = FindFreeUserToolbarId(m_uiUserToolbarFirst, m_uiUserToolbarLast, m_listUserDefinedToolbars);
    if (uiID == 0) {
        CString strFormat, strMessage;
        strFormat.LoadString(IDS_ZUDP_USER_TOOLBARS_FULL);
        // The message names how many toolbars the range allows, and 0 when no valid range was set,
        // where the subtraction would give a meaningless count.
        const UINT nCount = (m_uiUserToolbarFirst == (UINT)-1 || m_uiUserToolbarLast == (UINT)-1 ||
                             m_uiUserToolbarLast < m_uiUserToolbarFirst)
                                ? 0
                                : m_uiUserToolbarLast - m_uiUserToolbarFirst + 1;
        strMessage.Format(strFormat, int(nCount));
        m_pFrame->MessageBox(strMessage, nullptr, MB_ICONINFORMATION);
        return nullptr;
    }
    CZUDPToolBar* pBar = MakeUserToolbar(m_pCustomUserToolBarRTC, m_pFrame, uiID);
    if (pBar == nullptr)
        return nullptr;
    pBar->SetWindowText(lpszName != nullptr ? lpszName : "");
    StyleUserToolbar(pBar);
    CRect rectBar;
    pBar->GetWindowRect(&rectBar);
    // This is the bar's top-left corner, not its centre: with a full-screen client area of 1920 by
    // 1000 the bar starts at 960,500.
    const CPoint ptAt(::GetSystemMetrics(SM_CXFULLSCREEN) / 2, ::GetSystemMetrics(SM_CYFULLSCREEN) / 2);
    pBar->FloatBar(CRect(ptAt, rectBar.Size()), ZUDP_DM_MENU, TRUE);
    pBar->SetMRUWidth(0x7FFF);
    m_pFrame->RecalcLayout(TRUE);
    // From here the list owns the toolbar and the destructor deletes it; the caller gets the
    // pointer for use only.
    m_listUserDefinedToolbars.AddTail(pBar);
    return pBar;
}

BOOL CZUDPFrameImpl::DeleteUserToolbar(CZUDPToolBar* pBar)
{
    // Only a toolbar in the user-defined list is deleted. For any other, such as a torn-off one,
    // the answer is FALSE and nothing is touched.
    POSITION pos = pBar != nullptr ? m_listUserDefinedToolbars.Find(pBar) : nullptr;
    if (pos == nullptr)
        return FALSE;
    m_listUserDefinedToolbars.RemoveAt(pos);
    // The bar removes its own saved state, so this has to happen while the object still exists.
    pBar->DeleteSavedState(m_strControlBarRegEntry, -1, (UINT)-1);
    // The bar is taken out of its dock bar or floating frame before it is deleted, so that its
    // host is not left with a pointer to a dead object.
    if (CZUDPDockBar* pDockBar = pBar->GetParentDockBar())
        pDockBar->RemoveControlBar(pBar, FALSE);
    else if (CZUDPMiniFrameWnd* pMiniFrame = pBar->GetParentMiniFrame())
        pMiniFrame->RemoveHostedBar(pBar, FALSE, FALSE);
    // After this the caller's pointer is dead too; a TRUE result means it must not be used again.
    DiscardBar(pBar);
    if (m_pFrame != nullptr && m_pFrame->GetSafeHwnd() != nullptr)
        m_pFrame->RecalcLayout(TRUE);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Torn-off toolbars

CString CZUDPFrameImpl::TearOffBasePath()
{
    CZUDPWorkspace* pWorkspace = GetWorkspaceInstance();
    CString path = pWorkspace != nullptr ? pWorkspace->MakeSectionPath(nullptr) : CString();
    return path + ZUDP_TEAROFF_SECTION;
}

CZUDPToolBar* CZUDPFrameImpl::FindTearOffBar(UINT uiID) const
{
    for (POSITION pos = m_listTearOffToolbars.GetHeadPosition(); pos != nullptr;) {
        CZUDPToolBar* pBar = static_cast<CZUDPToolBar*>(m_listTearOffToolbars.GetNext(pos));
        if (IsLiveWindow(pBar->m_hWnd) && (UINT)pBar->GetDlgCtrlID() == uiID)
            return pBar;
    }
    return nullptr;
}

void CZUDPFrameImpl::AddTearOffBar(CZUDPToolBar* pBar)
{
    // A bar listed twice would be deleted twice when the list is cleared, so a second add is
    // ignored.
    if (pBar != nullptr && m_listTearOffToolbars.Find(pBar) == nullptr)
        m_listTearOffToolbars.AddTail(pBar);
}

// Takes the bar off the list without destroying it, so the caller becomes responsible for the
// window and the object.
void CZUDPFrameImpl::RemoveTearOffBar(CZUDPToolBar* pBar)
{
    POSITION pos = pBar != nullptr ? m_listTearOffToolbars.Find(pBar) : nullptr;
    if (pos != nullptr)
        m_listTearOffToolbars.RemoveAt(pos);
}

namespace {

// The classes a menu, palette, calendar or calculator is torn off as; any
// other toolbar (a menu bar, a drop-down or tabbed toolbar) named by a
// saved entry is damage, not a tear-off.
BOOL IsTearOffBarClass(const CObject* pObject)
{
    // The exact class name is compared, not IsKindOf, because the unwanted toolbars may derive
    // from CZUDPToolBar as well. A new kind of tear-off bar has to be named here, or one saved
    // entry of it makes LoadTearOffBars reject the whole list.
    static const char* const kClasses[] = {"CZUDPToolBar", "CZUDPColorBar", "CZUDPCalendarBar", "CZUDPCalculator"};
    const char* name = pObject->GetRuntimeClass()->m_lpszClassName;
    for (const char* pszClass : kClasses)
        if (std::strcmp(name, pszClass) == 0)
            return TRUE;
    return FALSE;
}

// One saved entry between reading and creation. The unique_ptr deletes the bar if a later entry
// turns out damaged or its window cannot be made.
struct SavedTearOff {
    int nID = 0;
    CString strName;
    std::unique_ptr<CZUDPToolBar> pBar;
};

} // namespace

void CZUDPFrameImpl::LoadTearOffBars()
{
    // The whole saved list is read and checked first: an entry without
    // its id or name, or with a state that is no tear-off bar, leaves the
    // frame's bars as they are.
    std::vector<SavedTearOff> saved;
    const CString base = TearOffBasePath();
    if (m_pFrame != nullptr) {
        for (int i = 0;; ++i) {
            SavedTearOff entry;
            CObject* pObject = nullptr;
            CZUDPRegistryHolder holder;
            CZUDPRegistry& reg = holder.Create(FALSE, TRUE);
            if (!reg.Open(TearOffKey(base, i)))
                break;  // the end of the list
            const BOOL bRead = reg.Read("ID", entry.nID) && reg.Read("Name", entry.strName) &&
                               reg.Read("State", pObject, RUNTIME_CLASS(CZUDPToolBar)) && pObject != nullptr;
            // The object is owned before it is checked, so the return below also frees one that
            // was read but is of the wrong class.
            std::unique_ptr<CObject> object(pObject);
            if (!bRead || !IsTearOffBarClass(pObject) || DYNAMIC_DOWNCAST(CZUDPToolBar, pObject) == nullptr)
                return;
            entry.pBar.reset(static_cast<CZUDPToolBar*>(object.release()));
            saved.push_back(std::move(entry));
        }
    }

    // The old bars go before the new ones are made, so that two bars with the same id never stand
    // side by side in the list, where FindTearOffBar would return the first.
    while (!m_listTearOffToolbars.IsEmpty()) {
        CZUDPToolBar* pBar = static_cast<CZUDPToolBar*>(m_listTearOffToolbars.RemoveHead());
        if (pBar->m_hWnd != nullptr && pBar->GetParentDockBar() != nullptr)
            pBar->OnHideBar(TRUE);
        DiscardBar(pBar);
    }
    for (size_t i = 0; i < saved.size(); ++i) {
        CZUDPToolBar* pBar = saved[i].pBar.get();
        if (!pBar->CreateBar(m_pFrame, kZudpUserToolbarStyle, UINT(saved[i].nID)))
            continue;  // the unique_ptr deletes it
        // The window exists, so ownership passes from the entry to the list. Releasing any earlier
        // would leak the bar when CreateBar fails.
        saved[i].pBar.release();
        pBar->SetWindowText(saved[i].strName);
        StyleUserToolbar(pBar);
        m_listTearOffToolbars.AddTail(pBar);
        // The index is that of the saved entry, not of the place in the list. If entry 1 could not
        // be created, entry 2 becomes the second bar listed but must still read its state under 2.
        pBar->LoadBarState(base, int(i), (UINT)-1);
        if (m_pDockManager != nullptr)
            m_pDockManager->DockBarAtSite(pBar);
    }
}

void CZUDPFrameImpl::SaveTearOffBars(BOOL bFrameOnly)
{
    const CString base = TearOffBasePath();
    // The bars are written first, over the keys from 0 on; only then do
    // the keys beyond the last one written go.  A write that fails leaves
    // the earlier list readable instead of an emptied section.
    int nWritten = 0;
    for (POSITION pos = m_listTearOffToolbars.GetHeadPosition(); pos != nullptr;) {
        CZUDPToolBar* pBar = static_cast<CZUDPToolBar*>(m_listTearOffToolbars.GetNext(pos));
        // A hidden bar is not saved and so does not come back with the next load. The bar's own
        // style bit is tested, not IsWindowVisible, which would also say no when a parent window
        // is hidden.
        if (pBar->GetSafeHwnd() == nullptr || (pBar->GetStyle() & WS_VISIBLE) == 0)
            continue;
        if (bFrameOnly && !BelongsToFrame(pBar, m_pFrame))
            continue;
        CString strName;
        pBar->GetWindowText(strName);
        CZUDPRegistryHolder holder;
        CZUDPRegistry& reg = holder.Create(FALSE, FALSE);
        // The key is numbered by bars written, not by place in the list: of three bars with the
        // second hidden, the first and third get 0 and 1. That keeps the keys without a gap for
        // loading.
        if (!reg.CreateKey(TearOffKey(base, nWritten)))
            return;   // nothing beyond is removed
        if (!reg.Write("ID", int(pBar->GetDlgCtrlID())) || !reg.Write("Name", (LPCTSTR)strName) ||
            !reg.Write("State", static_cast<CObject*>(pBar)))
            return;
        pBar->SaveBarState(base, nWritten, (UINT)-1);
        ++nWritten;
    }
    CZUDPRegistryHolder holder;
    CZUDPRegistry& reg = holder.Create(FALSE, FALSE);
    // With five entries saved earlier and two written now, keys 2, 3 and 4 are deleted and the
    // failed delete of 5 ends the loop.
    for (int i = nWritten;; ++i) {
        if (!reg.DeleteKey(TearOffKey(base, i)))
            break;
    }
}
