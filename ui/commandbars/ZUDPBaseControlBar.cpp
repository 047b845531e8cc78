/*
 * Carries the shared base of the panes that live in dock bars, tab windows and floating frames:
 * visibility, saved state, moving, creation and message routing. It refuses docking and floating
 * itself, and finds its surroundings through the window tree (floating frame, tab window) or
 * through m_pDockSite, whose dock manager does the frame-level work. CreateBar has to run first,
 * because it sets the styles and the dock site the other methods read. Loaded visibility goes into
 * m_bSavedVisibility and is only applied elsewhere; IsBarVisible reports it while a layout is
 * being restored. Input and control notifications are offered to the pane, its owner and the
 * frames above in a fixed order.
 */
#include "ui/commandbars/ZUDPBaseControlBar.h"

#include "framework/Archive.h"
#include "framework/win/DC.h"
#include "framework/win/Dialog.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPFrameLookup.h"
#include "ui/docking/ZUDPAppBarWnd.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockBarRow.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPGlobalUtils.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPTabWnd.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPRegistry.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <windowsx.h>

IMPLEMENT_DYNAMIC(CZUDPBaseControlBar, CZUDPWnd)

BOOL g_barsHostedInDialog = FALSE;

BEGIN_MESSAGE_MAP(CZUDPBaseControlBar, CZUDPWnd)
    ON_WM_PAINT()
    ON_WM_PRINTCLIENT()
    ON_WM_SIZE()
    ON_WM_SETTINGCHANGE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CZUDPBaseControlBar::OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_HELPHITTEST, &CZUDPBaseControlBar::OnHelpHitTest)
    ON_MESSAGE(WM_INITDIALOG, &CZUDPBaseControlBar::OnInitDialog)
    ON_MESSAGE(WM_SETICON, &CZUDPBaseControlBar::OnSetIcon)
END_MESSAGE_MAP()

namespace {

// These two names are part of where pane states are stored, so changing either makes states saved
// earlier unreachable.
const char kPaneStateSection[] = "ZUDPBaseControlBars";
const char kPaneStateKey[] = "ZUDPBaseControlBar";

// The outermost frame window of a window, or null.
CFrameWnd* TopLevelFrameOf(HWND hWnd)
{
    // Each step starts from the frame just found, so the last non-null one is the outermost. The
    // loop ends only if ParentFrameOf looks strictly above the window it is given.
    CFrameWnd* pTop = nullptr;
    for (CFrameWnd* pFrame = ParentFrameOf(hWnd); pFrame != nullptr; pFrame = ParentFrameOf(pFrame->m_hWnd))
        pTop = pFrame;
    return pTop;
}

} // namespace

// ---------------------------------------------------------------------------
// What the pane is and where it may go

BOOL CZUDPBaseControlBar::IsHorizontal() const { return (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0; }

// A pane without a floating frame above it counts as docked, and so does one whose floating frame
// answers HasHostedBar() with anything but 1.
BOOL CZUDPBaseControlBar::IsDocked() const
{
    CZUDPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    return pMiniFrame == nullptr || pMiniFrame->HasHostedBar() != 1;
}

// Only the direct parent is examined, and only if it has a permanent C++ object;
// GetContainerTabWnd also looks through a wrapper window.
BOOL CZUDPBaseControlBar::IsTabbed() const
{
    HWND hWndParent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    CWnd* pParent = CWnd::FromHandlePermanent(hWndParent);
    return pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CZUDPBaseTabWnd));
}

// A pane that is not tabbed: its WS_VISIBLE style (its saved visibility
// while a loaded layout is re-applied).  A tabbed pane: its tab window is
// visible and holds a visible tab for it.
BOOL CZUDPBaseControlBar::IsBarVisible() const
{
    // The saved value comes from LoadBarState, Serialize or CopyBaseState. A SaveBarState made
    // during a restore therefore writes that value for an untabbed pane, not the passing window
    // style.
    if (!IsTabbed()) {
        if (g_restoringDockLayout)
            return m_bSavedVisibility;
        return m_hWnd != nullptr && (GetStyle() & WS_VISIBLE) != 0;
    }
    // hWndTab receives the window that stands in the tab window, which may be a wrapper and not
    // this pane, so the tab must be looked up by it.
    HWND hWndTab = nullptr;
    CZUDPBaseTabWnd* pTabWnd = GetContainerTabWnd(hWndTab);
    if (pTabWnd == nullptr || !(pTabWnd->GetStyle() & WS_VISIBLE))
        return FALSE;
    // The index is checked at both ends before use, as a window without a tab gives a negative
    // one.
    const int iTab = pTabWnd->FindTabByWindow(hWndTab);
    return iTab >= 0 && iTab < pTabWnd->GetTabCount() && pTabWnd->IsTabVisible(iTab);
}

// The base accepts no pane, whatever the argument.
BOOL CZUDPBaseControlBar::CanAcceptBar(const CZUDPBaseControlBar* pBar) const
{
    (void)pBar;
    return FALSE;
}

// The base can be docked nowhere; the dock bar passed in is not looked at.
BOOL CZUDPBaseControlBar::CanDockAt(CZUDPBaseControlBar* pDockBar) const
{
    (void)pDockBar;
    return FALSE;
}

// A pane that is not tabbed may float when its capability bit says so; a
// tabbed one when its tab may be detached.
BOOL CZUDPBaseControlBar::CanFloat() const
{
    // This bit comes from the dwControlBarStyle given to CreateBar, or from another pane through
    // CopyBaseState.
    const BOOL bStyleAllows = (m_dwControlBarStyle & ZUDP_CBRS_FLOAT) != 0;
    if (!IsTabbed())
        return bStyleAllows;
    HWND hWndTab = nullptr;
    CZUDPBaseTabWnd* pTabWnd = GetContainerTabWnd(hWndTab);
    // Without a tab window or a tab the index is -1, and the answer falls back to the pane's own
    // capability bit.
    const int iTab = pTabWnd != nullptr ? pTabWnd->FindTabByWindow(hWndTab) : -1;
    return iTab >= 0 ? pTabWnd->IsTabDetachable(iTab) : bStyleAllows;
}

// ---------------------------------------------------------------------------
// Links and capabilities

CWnd* CZUDPBaseControlBar::GetDockSiteFrame() const
{
    // This getter has a side effect: a pane without a dock site whose parent is a dialog or an app
    // bar window sets g_barsHostedInDialog. InsertBarBesideInSite and HitTestSiteDockEdge count on
    // it, calling this method first and returning the flag afterwards.
    if (m_pDockSite == nullptr && m_hWnd != nullptr) {
        CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
        if (pParent != nullptr && (pParent->IsKindOf(RUNTIME_CLASS(CDialog)) || pParent->IsKindOf(RUNTIME_CLASS(CZUDPAppBarWnd))))
            g_barsHostedInDialog = TRUE;
    }
    return m_pDockSite;
}

DWORD CZUDPBaseControlBar::GetDockingMode() const
{
    // Zero means the pane has no mode of its own, so the global mode applies and later changes to
    // it take effect here too.
    return m_dwDockingMode != 0 ? m_dwDockingMode : CZUDPDockManager::GetGlobalDockMode();
}

HICON CZUDPBaseControlBar::GetBarIcon(BOOL bBigIcon)
{
    if (m_hWnd == nullptr)
        return nullptr;
    // The window is asked each time and no copy is kept, so the result follows WM_SETICON. It may
    // be null even when the window exists.
    return (HICON)SendMessage(WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL);
}

void CZUDPBaseControlBar::SetDockedSide(DWORD dwAlignment)
{
    // Only the alignment bits change, on both sides of the OR. A style of 0x50002000 (top) given
    // CBRS_ALIGN_LEFT (0x1000) becomes 0x50001000, and stray bits in dwAlignment are dropped.
    m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | (dwAlignment & CBRS_ALIGN_ANY);
}

// ---------------------------------------------------------------------------
// Docking and floating: control bars do them

BOOL CZUDPBaseControlBar::HandleMouseDrag(CZUDPBaseControlBar* pTarget, LPCRECT lpRect, int nDockMethod)
{
    (void)pTarget;
    (void)lpRect;
    (void)nDockMethod;
    return FALSE;
}

// FALSE tells the caller that the pane was not floated; nothing has changed, whatever was asked.
BOOL CZUDPBaseControlBar::FloatBar(CRect rect, int nDockMethod, BOOL bShow)
{
    (void)rect;
    (void)nDockMethod;
    (void)bShow;
    return FALSE;
}

// As with FloatBar, the base leaves the pane where it is and reports FALSE.
BOOL CZUDPBaseControlBar::DockBar(DWORD dwAlignment, LPCRECT lpRect, int nDockMethod, CZUDPBaseControlBar* pTarget,
                                  int nIndex, BOOL bRecalcLayout)
{
    (void)dwAlignment;
    (void)lpRect;
    (void)nDockMethod;
    (void)pTarget;
    (void)nIndex;
    (void)bRecalcLayout;
    return FALSE;
}

// A zero size means the base has no fixed extent of its own to ask for.
CSize CZUDPBaseControlBar::CalcFixedSize(int nLength, DWORD dwMode)
{
    (void)nLength;
    (void)dwMode;
    return CSize(0, 0);
}

// Callers have to expect null, since the base makes no frame.
CZUDPMiniFrameWnd* CZUDPBaseControlBar::CreateFloatingFrame(CRect rect)
{
    (void)rect;
    return nullptr;
}

void CZUDPBaseControlBar::LeaveDockBar(CWnd* pNewParent, BOOL bFlag)
{
    (void)pNewParent;
    (void)bFlag;
}

void CZUDPBaseControlBar::RefreshDockBarLink(CWnd* pOldParent) { (void)pOldParent; }

// Shows (SW_SHOWNOACTIVATE) or hides the pane in whatever holds it: a
// floating frame (which closes itself when it shows nothing), a dock bar, a
// tabbed pane's or a plain tab window's tab, or its parent.
void CZUDPBaseControlBar::ShowBar(BOOL bShow, BOOL bDelay, BOOL bActivate)
{
    // The holders are tried in a fixed order: floating frame, dock bar, tab, plain parent. The
    // first that fits does the work, so a pane that is in a dock bar goes through that bar even if
    // it is also tabbed.
    if (m_hWnd == nullptr)
        return;
    const int nCmdShow = bShow ? SW_SHOWNOACTIVATE : SW_HIDE;
    CZUDPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    if (IsFloating() && !IsTabbed() && pMiniFrame != nullptr) {
        ShowWindow(nCmdShow);
        pMiniFrame->ShowWindow(nCmdShow);
        // Posted and not sent, so the frame examines itself after this call has returned and does
        // not close while the pane is still being handled.
        pMiniFrame->PostMessage(ZUDPMSG_CHECKEMPTYMINIFRAME, 0, 0);
    } else if (m_pParentDockBar != nullptr) {
        m_pParentDockBar->ShowControlBar(this, bShow, bDelay, bActivate);
    } else if (IsTabbed()) {
        HWND hWndTab = nullptr;
        CZUDPBaseTabWnd* pTabWnd = GetContainerTabWnd(hWndTab);
        if (CZUDPBaseTabbedBar* pTabbedBar = GetParentTabbedBar()) {
            // A tabbed pane hidden whole only gets this tab back.
            if (bShow && pTabWnd != nullptr &&
                pTabbedBar->StaysHiddenWhenTabShown(pTabWnd->FindTabByWindow(hWndTab))) {
                // The early return keeps the tabbed bar itself hidden and also skips the row
                // update at the end.
                pTabbedBar->ShowPaneTab(CWnd::FromHandle(hWndTab), TRUE, bDelay, bActivate);
                return;
            }
            pTabbedBar->ShowPaneTab(CWnd::FromHandle(hWndTab), bShow, bDelay, bActivate);
            // Hiding the last visible tab hides its container too. With two tabs, one already
            // hidden, hiding the other brings the count to 0 and the tabbed bar gets the same
            // request.
            if (pTabWnd != nullptr && pTabWnd->CountVisibleTabs() == 0)
                pTabbedBar->ShowBar(bShow, bDelay, bActivate);
        } else if (pTabWnd != nullptr) {
            // A plain tab window takes the opposite sense of bDelay, hence the negation.
            pTabWnd->ShowTabAt(pTabWnd->FindTabByWindow(hWndTab), bShow, !bDelay, bActivate);
        }
    } else {
        // With bDelay set, the caller has to have the layout recalculated once it has made its
        // changes.
        ShowWindow(nCmdShow);
        if (!bDelay)
            RecalcParentLayout();
    }
    // Runs after each branch above, so the row's positions match the new visibility even when the
    // layout was delayed.
    if (m_pDockBarRow != nullptr)
        m_pDockBarRow->SyncBarPositions(FALSE, nullptr);
}

// ---------------------------------------------------------------------------

CZUDPMiniFrameWnd* CZUDPBaseControlBar::GetParentMiniFrame(BOOL bNoAssert) const
{
    (void)bNoAssert;
    // The climb begins at the parent, so a pane is never its own floating frame. For a popup
    // window ::GetParent gives the owner, so the search can pass from a popup to the window that
    // owns it.
    for (HWND hWnd = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CZUDPMiniFrameWnd)))
            return static_cast<CZUDPMiniFrameWnd*>(pWnd);
    }
    return nullptr;
}

// Builds prefix, key name, index and id into one key. Index 5 with id 0x1F ends in "-5-1f", or in
// "-51f" in the joined form; an id of -1 leaves the id out and gives "-5".
CString CZUDPBaseControlBar::FormatStateKey(LPCTSTR lpszSection, LPCTSTR lpszKeyName, LPCTSTR lpszProfileName,
                                            int nIndex, UINT uiID, UINT uiControlId, BOOL bJoinedForm)
{
    // An empty path yields an empty key, which LoadBarState and SaveBarState both take as failure.
    const CString strPath = BuildRegistrySectionPath(lpszSection, lpszProfileName);
    if (strPath.IsEmpty())
        return CString();
    // An index of -1 stands for "use the control id", so a pane with control id 200 gets "-200".
    if (nIndex == -1)
        nIndex = int(uiControlId);
    CString strKey;
    // The joined form is ambiguous: index 1 with id 0x23 and index 12 with id 0x3 both end in
    // "-123". The separator before the id keeps such panes apart.
    if (uiID == (UINT)-1)
        strKey.Format("%s%s-%d", (LPCTSTR)strPath, lpszKeyName, nIndex);
    else if (bJoinedForm)
        strKey.Format("%s%s-%d%x", (LPCTSTR)strPath, lpszKeyName, nIndex, uiID);
    else
        strKey.Format("%s%s-%d-%x", (LPCTSTR)strPath, lpszKeyName, nIndex, uiID);
    return strKey;
}

// Not the opposite of IsBarVisible: a pane without a tab is not closed, and a hidden tab window
// does not make its tabs closed.
BOOL CZUDPBaseControlBar::IsClosedTab() const
{
    if (!IsTabbed())
        return FALSE;
    HWND hWndTab = nullptr;
    const CZUDPBaseTabWnd* pTabWnd = GetContainerTabWnd(hWndTab);
    if (pTabWnd == nullptr)
        return FALSE;
    const int iTab = pTabWnd->FindTabByWindow(hWndTab);
    return iTab >= 0 && !pTabWnd->IsTabVisible(iTab);
}

CString CZUDPBaseControlBar::PaneStateKey(LPCTSTR lpszProfileName, int nIndex, UINT uiID, BOOL bJoinedForm) const
{
    // Before the window exists the control id is taken as 0, so an index of -1 then gives a
    // different key than it does after creation, unless the id is 0.
    const UINT uiControlId = m_hWnd != nullptr ? (UINT)GetDlgCtrlID() : 0;
    return FormatStateKey(kPaneStateSection, kPaneStateKey, lpszProfileName, nIndex, uiID, uiControlId, bJoinedForm);
}

BOOL CZUDPBaseControlBar::LoadBarState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    // The separate form is tried first, so a state in that form takes precedence over one in the
    // joined form.
    const CString strKey = PaneStateKey(lpszProfileName, nIndex, uiID, FALSE);
    if (strKey.IsEmpty())
        return FALSE;
    CZUDPRegistryHolder holder;
    CZUDPRegistry& reg = holder.Create(FALSE, TRUE);
    // A state saved before index and id were kept apart is still read
    // while no state of the new form exists.
    if (!reg.Open(strKey) && (uiID == (UINT)-1 || !reg.Open(PaneStateKey(lpszProfileName, nIndex, uiID, TRUE))))
        return FALSE;
    // A key without this value leaves the saved visibility as it was, yet the pane still counts as
    // restored. Loading shows or hides nothing.
    DWORD dwVisible = 0;
    if (reg.Read("IsVisible", dwVisible))
        m_bSavedVisibility = dwVisible != 0;
    m_bRestoredFromRegistry = TRUE;
    return TRUE;
}

// Together with PutBackLoadedValues this lets a caller undo a LoadBarState. The two cover just the
// fields that method writes, so a further field loaded there has to be added to both. The docked
// side that Serialize reads is not included.
void CZUDPBaseControlBar::TakeLoadedValues(LoadedValues& values) const
{
    values.bRestoredFromRegistry = m_bRestoredFromRegistry;
    values.bSavedVisibility = m_bSavedVisibility;
}

void CZUDPBaseControlBar::PutBackLoadedValues(const LoadedValues& values)
{
    m_bRestoredFromRegistry = values.bRestoredFromRegistry;
    m_bSavedVisibility = values.bSavedVisibility;
}

BOOL CZUDPBaseControlBar::SaveBarState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    // Saving uses only the separate form, and from then on LoadBarState finds that key before it
    // looks for a joined one.
    const CString strKey = PaneStateKey(lpszProfileName, nIndex, uiID, FALSE);
    if (strKey.IsEmpty())
        return FALSE;
    CZUDPRegistryHolder holder;
    CZUDPRegistry& reg = holder.Create(FALSE, FALSE);
    if (!reg.CreateKey(strKey))
        return FALSE;
    // Writes the visibility as IsBarVisible sees it, so a tabbed pane whose tab is hidden is
    // stored as 0 even if its own window has WS_VISIBLE.
    return reg.Write("IsVisible", (DWORD)(IsBarVisible() ? 1 : 0));
}

// The current rectangle is compared in the parent's client coordinates, the
// coordinates the move uses (a bar in a dock bar away from the frame's
// origin would otherwise skip a needed move).
HDWP CZUDPBaseControlBar::MoveBar(CRect rect, BOOL bRepaint, HDWP hdwp)
{
    // An unneeded move returns the batch unchanged, so the caller can go on using it.
    if (m_hWnd == nullptr || IsWindowAt(m_hWnd, rect))
        return hdwp;
    // The caller must continue with the returned handle and drop the one it passed in. bRepaint
    // matters only for a move made at once.
    if (hdwp != nullptr)
        return SetWindowPosDeferred(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE, hdwp);
    MoveWindow(&rect, bRepaint);
    return nullptr;
}

HDWP CZUDPBaseControlBar::SetWindowPosDeferred(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags,
                                               HDWP hdwp)
{
    if (m_hWnd == nullptr)
        return hdwp;
    // No batch means an immediate move, and null is returned so that later moves in the same
    // sequence are immediate too.
    if (hdwp == nullptr) {
        SetWindowPos(pWndInsertAfter, x, y, cx, cy, nFlags);
        return nullptr;
    }
    // The system may move the batch to another handle, so only the returned one is valid from here
    // on.
    HDWP hNext = ::DeferWindowPos(hdwp, m_hWnd, nullptr, x, y, cx, cy, nFlags);
    if (hNext == nullptr) {
        // The system has freed the batch: the move is made at once, and
        // the caller goes on without a batch.
        SetWindowPos(pWndInsertAfter, x, y, cx, cy, nFlags);
        return nullptr;
    }
    return hNext;
}

// Copies settings, not placement: the parent dock bar and the row are left alone, so the receiving
// pane still has to be put somewhere. The dock site is copied as a pointer, and both panes then
// refer to the same frame.
void CZUDPBaseControlBar::CopyBaseState(const CZUDPBaseControlBar* pOther)
{
    if (pOther == nullptr)
        return;
    m_dwDockableSides = pOther->m_dwDockableSides;
    m_bSavedVisibility = pOther->m_bSavedVisibility;
    m_bRestoredFromRegistry = pOther->m_bRestoredFromRegistry;
    m_pDockSite = pOther->m_pDockSite;
    m_rectLayout = pOther->m_rectLayout;
    m_dwStyle = pOther->m_dwStyle;
    m_dwControlBarStyle = pOther->m_dwControlBarStyle;
    // The dialog flag is not passed on when the other pane reports the visual manager style.
    m_bInDialog = pOther->IsVisualManagerStyle() ? FALSE : pOther->m_bInDialog;
}

// Empty at this level; OnIdleUpdateCmdUI calls it with the frame that commands are to be checked
// against.
void CZUDPBaseControlBar::UpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    (void)pTarget;
    (void)bDisableIfNoHndler;
}

BOOL CZUDPBaseControlBar::ShowContextMenu(CWnd* pFrame, int x, int y)
{
    // The frame is asked first and a reply of 0 refuses the menu. A point of (-100, 20) travels as
    // 0x0014FF9C, so the low word has to be read as signed to give -100 again.
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr || m_hWnd == nullptr)
        return FALSE;
    // The point travels in the low and high words; the receiver reads it
    // with its sign (monitors left of or above the primary one).
    if (pFrame->SendMessage(ZUDTOOLBAR_POPUPMENU, (WPARAM)m_hWnd, MAKELPARAM(x, y)) == 0)
        return FALSE;
    // The result is TRUE once the frame has agreed, even if it has no dock manager to show a menu.
    if (CZUDPDockManager* pManager = g_globalUtils.DockManagerOfWindow(pFrame))
        pManager->ShowBarsContextMenu(CPoint(x, y));
    return TRUE;
}

// ---------------------------------------------------------------------------
// Creation

BOOL CZUDPBaseControlBar::PreCreateWindow(CREATESTRUCT& cs)
{
    // Works from the handle, so only a parent with a permanent C++ object can be recognised as a
    // dialog.
    CWnd* pParent = CWnd::FromHandlePermanent(cs.hwndParent);
    m_bInDialog = pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CDialog));
    return CZUDPWnd::PreCreateWindow(cs);
}

// Creates the window in one of two ways, depending on whether m_lpszTemplateName is set
// beforehand. On failure it returns FALSE with the style fields already changed; since dwStyle is
// ORed in, bits from a failed attempt remain for the next one.
BOOL CZUDPBaseControlBar::CreateBar(DWORD dwStyleEx, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                                    const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwControlBarStyle,
                                    CCreateContext* pContext)
{
    // Set before the window exists, so that handlers running during creation can already read it.
    m_bInDialog = pParentWnd != nullptr && pParentWnd->IsKindOf(RUNTIME_CLASS(CDialog));
    // Only the visible bit is kept, as a record of what the caller asked for.
    m_dwKeptStyle = dwStyle & WS_VISIBLE;
    // The bar style takes the whole style word, window bits and CBRS_ bits
    // alike, as bars always have.
    m_dwStyle |= dwStyle;
    m_dwControlBarStyle = dwControlBarStyle;

    if (m_lpszTemplateName == nullptr) {
        if (!CreateEx(dwStyleEx, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
            return FALSE;
    } else {
        // CreateDlg is not given these values. They are filled in so that PreCreateWindow runs on
        // this path as well and can refuse; changes it makes to the structure have no effect on
        // the dialog.
        CREATESTRUCT cs = {};
        cs.lpszClass = lpszClassName;
        cs.lpszName = lpszWindowName;
        cs.style = dwStyle | WS_CHILD;
        cs.hMenu = (HMENU)(UINT_PTR)nID;
        cs.hInstance = AfxGetInstanceHandle();
        cs.hwndParent = AfxSafeHwnd(pParentWnd);
        if (!PreCreateWindow(cs))
            return FALSE;
        if (!CreateDlg(m_lpszTemplateName, pParentWnd))
            return FALSE;
        ::SetClassLongPtrA(m_hWnd, GCLP_HBRBACKGROUND, (LONG_PTR)::GetSysColorBrush(COLOR_BTNFACE));
        // The template call received no id, so it is set here; PaneStateKey and OnHelpHitTest read
        // it back.
        SetDlgCtrlID(int(nID));
        CRect rectWindow;
        GetWindowRect(&rectWindow);
        // The size comes from the template, not from the rect argument, which this path does not
        // use.
        m_sizeTemplate = rectWindow.Size();
    }

    // A frame parent is the dock site itself; otherwise the nearest enclosing frame is, and it may
    // be null. Handlers that run during creation still see the earlier value.
    if (pParentWnd != nullptr && pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        m_pDockSite = pParentWnd;
    else
        m_pDockSite = GetEnclosingFrame(pParentWnd);
    // Set once more because PreCreateWindow has written the flag in between.
    m_bInDialog = pParentWnd != nullptr && pParentWnd->IsKindOf(RUNTIME_CLASS(CDialog));
    return m_hWnd != nullptr;
}

// 0x7FFF (32767) asks for all the length there is in the stretched direction, while 0 leaves the
// other direction open. Without stretching, bHorz does not matter.
CSize CZUDPBaseControlBar::CalcStretchSize(BOOL bStretch, BOOL bHorz)
{
    if (!bStretch)
        return CSize(0, 0);
    return bHorz ? CSize(0x7FFF, 0) : CSize(0, 0x7FFF);
}

void CZUDPBaseControlBar::PaintBar(CDC* pDC)
{
    if (pDC == nullptr || m_hWnd == nullptr)
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    CRect rectClip;
    pDC->GetClipBox(&rectClip);
    // The clip box goes along with the client area so that the visual manager can tell which part
    // needs drawing.
    CZUDPVisualManager::GetActiveManager()->FillBarBackground(pDC, this, rectClient, rectClip);
}

void CZUDPBaseControlBar::RecalcParentLayout(BOOL bNotify)
{
    // A floating frame takes precedence and lays itself out; bNotify is not passed to it.
    if (CZUDPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE)) {
        pMiniFrame->OnHostedBarLayoutChanged();
        return;
    }
    CWnd* pSite = GetDockSiteFrame();
    // The cast relies on DockManagerOfFrame giving a manager only for frame windows. A site
    // without one, or no site at all, means no layout is done.
    if (DockManagerOfFrame(pSite) != nullptr)
        static_cast<CFrameWnd*>(pSite)->RecalcLayout(bNotify);
}

// ---------------------------------------------------------------------------
// Frame-level docking through the dock site's dock manager

CZUDPDockManager* CZUDPBaseControlBar::GetSiteDockManager() const { return DockManagerOfFrame(GetDockSiteFrame()); }

BOOL CZUDPBaseControlBar::RegisterBarWithSite(CZUDPBaseControlBar* pBar)
{
    // Without a dock manager nothing is registered and the answer is FALSE.
    CZUDPDockManager* pManager = GetSiteDockManager();
    return pManager != nullptr ? pManager->RegisterBar(pBar, TRUE) : FALSE;
}

CZUDPBaseControlBar* CZUDPBaseControlBar::FindBarAtPointInSite(CPoint pt, int nSensitivity, BOOL bExactBar,
                                                               CRuntimeClass* pRTCBarType) const
{
    CZUDPDockManager* pManager = GetSiteDockManager();
    return pManager != nullptr ? pManager->FindBarAtPoint(pt, nSensitivity, bExactBar, pRTCBarType) : nullptr;
}

void CZUDPBaseControlBar::DockToSite(BOOL bUseDockSite)
{
    // The remembered dock site and the frame that encloses the pane at this moment can differ, for
    // instance after the pane has been given another parent.
    CWnd* pFrame = bUseDockSite ? GetDockSiteFrame() : GetEnclosingFrame(this);
    if (CZUDPDockManager* pManager = DockManagerOfFrame(pFrame))
        pManager->DockBarAtSite(this, 0, nullptr);
}

BOOL CZUDPBaseControlBar::InsertBarBesideInSite(CZUDPBaseControlBar* pBar, CZUDPBaseControlBar* pTarget, BOOL bAfter)
{
    // A pane inside a multi-pane floating frame is arranged by that frame, and the dock site is
    // not consulted.
    if (CZUDPMultiMiniFrameWnd* pMultiFrame = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, GetParentMiniFrame(TRUE)))
        return pMultiFrame->InsertBarBeside(pBar, pTarget, bAfter);
    // The call must come before the flag is read, as it may be what sets it. TRUE here means only
    // that the panes live in a dialog; no pane has been inserted.
    if (GetDockSiteFrame() == nullptr)
        return g_barsHostedInDialog;
    CZUDPDockManager* pManager = GetSiteDockManager();
    return pManager != nullptr ? pManager->InsertBarBeside(pBar, pTarget, bAfter) : FALSE;
}

BOOL CZUDPBaseControlBar::HitTestSiteDockEdge(CPoint pt, int nSensitivity, DWORD& dwAlignment, BOOL& bOuter)
{
    // When this returns, dwAlignment and bOuter have not been written, so a TRUE from here does
    // not make them valid.
    if (GetDockSiteFrame() == nullptr)
        return g_barsHostedInDialog;
    CZUDPDockManager* pManager = GetSiteDockManager();
    return pManager != nullptr ? pManager->HitTestDockEdge(pt, nSensitivity, dwAlignment, bOuter) : FALSE;
}

void CZUDPBaseControlBar::UnregisterBarFromSite(CZUDPBaseControlBar* pBar, BOOL bDestroy, BOOL bAdjustLayout,
                                                BOOL bAutoHide, CZUDPBaseControlBar* pBarReplacement)
{
    // Without a manager the call does nothing, and bDestroy then destroys nothing.
    if (CZUDPDockManager* pManager = GetSiteDockManager())
        pManager->UnregisterBar(pBar, bDestroy, bAdjustLayout, bAutoHide, pBarReplacement);
}

// ---------------------------------------------------------------------------
// Tab windows

CZUDPBaseTabWnd* CZUDPBaseControlBar::GetContainerTabWnd(HWND& hWndTab) const
{
    // Set before any return, so the caller has the pane's own handle even when no tab window is
    // found.
    hWndTab = m_hWnd;
    if (m_hWnd == nullptr)
        return nullptr;
    CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CZUDPDockingCBWrapper))) {
        // The wrapper stands for the pane in the tab window.
        hWndTab = pParent->m_hWnd;
        pParent = CWnd::FromHandlePermanent(::GetParent(hWndTab));
    }
    if (pParent == nullptr)
        return nullptr;
    if (pParent->IsKindOf(RUNTIME_CLASS(CZUDPBaseTabWnd)))
        return static_cast<CZUDPBaseTabWnd*>(pParent);
    // The pane may be a direct child of the tabbed bar and not of its tab window; the bar then
    // supplies the tab window.
    if (pParent->IsKindOf(RUNTIME_CLASS(CZUDPBaseTabbedBar)))
        return static_cast<CZUDPBaseTabbedBar*>(pParent)->GetTabWnd();
    return nullptr;
}

CZUDPBaseTabbedBar* CZUDPBaseControlBar::GetParentTabbedBar() const
{
    if (!IsTabbed())
        return nullptr;
    HWND hWndTab = nullptr;
    CZUDPBaseTabWnd* pTabWnd = GetContainerTabWnd(hWndTab);
    if (pTabWnd == nullptr || pTabWnd->m_hWnd == nullptr)
        return nullptr;
    // Null when the tab window stands in something other than a tabbed bar, which is how ShowBar
    // tells a plain tab window apart.
    return DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, CWnd::FromHandlePermanent(::GetParent(pTabWnd->m_hWnd)));
}

// ---------------------------------------------------------------------------
// Archive

void CZUDPBaseControlBar::Serialize(CArchive& ar)
{
    // The base part comes first in both directions, followed by side and visibility as 32-bit
    // values. Loading has to keep this order.
    CZUDPWnd::Serialize(ar);
    if (ar.IsStoring()) {
        ar << (DWORD)(m_dwStyle & CBRS_ALIGN_ANY);
        ar << (DWORD)(IsBarVisible() ? 1 : 0);
        return;
    }
    // Both values are read before either is used, so an archive that ends here leaves this class's
    // fields as they were.
    DWORD dwSide = 0;
    DWORD dwVisible = 0;
    ar >> dwSide;
    ar >> dwVisible;
    // The stored side replaces the docked side; a value that is neither
    // no side nor one side is not ours and leaves the side as it is.
    dwSide &= CBRS_ALIGN_ANY;
    // A combination such as left and top (0x3000) matches none of these and is ignored, while
    // 0x2000 docks at the top.
    if (dwSide == 0 || dwSide == CBRS_ALIGN_LEFT || dwSide == CBRS_ALIGN_TOP || dwSide == CBRS_ALIGN_RIGHT ||
        dwSide == CBRS_ALIGN_BOTTOM)
        SetDockedSide(dwSide);
    // Only remembered: the window is neither shown nor hidden by loading.
    m_bSavedVisibility = dwVisible != 0;
}

// ---------------------------------------------------------------------------
// Messages

BOOL CZUDPBaseControlBar::PreTranslateMessage(MSG* pMsg)
{
    // The base class has the first chance, then the owner chain, and the pane's dialog-style input
    // handling comes last. The first to translate the message ends the sequence.
    if (CZUDPWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // In help mode the frames are skipped, so their accelerators do not fire from this pane.
    CFrameWnd* pTopFrame = TopLevelFrameOf(m_hWnd);
    if (pTopFrame == nullptr || !pTopFrame->m_bHelpMode) {
        // The owner and the frames above it translate first (their
        // accelerators), before the dialog manager would eat the keys.
        HWND hWndOwner = m_hWndOwner != nullptr ? m_hWndOwner : ::GetParent(m_hWnd);
        while (IsLiveWindow(hWndOwner)) {
            CWnd* pOwner = CWnd::FromHandlePermanent(hWndOwner);
            if (pOwner != nullptr && pOwner->PreTranslateMessage(pMsg))
                return TRUE;
            // The owner may have been destroyed while translating, and climbing from a dead handle
            // would not find its frame.
            if (!::IsWindow(hWndOwner))
                break;
            CFrameWnd* pParentFrame = ParentFrameOf(hWndOwner);
            hWndOwner = pParentFrame != nullptr ? pParentFrame->m_hWnd : nullptr;
        }
    }
    return PreTranslateInput(pMsg);
}

// Commands, notifications and owner-drawn item messages of the pane's
// controls go to the owner when the pane does not handle them itself.
LRESULT CZUDPBaseControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only these messages are redirected; the rest take the usual path.
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        break;
    default:
        return CZUDPWnd::WindowProc(message, wParam, lParam);
    }
    // The pane's own message map is tried first, so a handler there keeps the message from the
    // owner.
    LRESULT lResult = 0;
    if (OnWndMsg(message, wParam, lParam, &lResult))
        return lResult;
    // A set owner takes the place of the parent, as in PreTranslateMessage and OnIdleUpdateCmdUI.
    HWND hWndOwner = m_hWndOwner != nullptr ? m_hWndOwner : ::GetParent(m_hWnd);
    if (hWndOwner == nullptr)
        return DefWindowProc(message, wParam, lParam);
    lResult = ::SendMessageA(hWndOwner, message, wParam, lParam);
    if (message == WM_NOTIFY && lParam != 0) {
        // A tooltip request the owner left without a text goes to the
        // pane's own procedure.
        const NMHDR* pHeader = reinterpret_cast<const NMHDR*>(lParam);
        BOOL bNoText = FALSE;
        // The ANSI and Unicode requests have different structures, so each code needs its own
        // cast.
        if (pHeader->code == TTN_GETDISPINFOA) {
            // With hinst set, lpszText names a string resource and counts as a text. The
            // IS_INTRESOURCE test has to precede the look at the first character, because such a
            // value is a number and not an address.
            const NMTTDISPINFOA* pInfo = reinterpret_cast<const NMTTDISPINFOA*>(lParam);
            bNoText = pInfo->hinst == nullptr &&
                      (pInfo->lpszText == nullptr || IS_INTRESOURCE(pInfo->lpszText) || pInfo->lpszText[0] == '\0');
        } else if (pHeader->code == TTN_GETDISPINFOW) {
            const NMTTDISPINFOW* pInfo = reinterpret_cast<const NMTTDISPINFOW*>(lParam);
            bNoText = pInfo->hinst == nullptr &&
                      (pInfo->lpszText == nullptr || IS_INTRESOURCE(pInfo->lpszText) || pInfo->lpszText[0] == L'\0');
        }
        if (bNoText)
            return DefWindowProc(message, wParam, lParam);
    }
    return lResult;
}

void CZUDPBaseControlBar::OnPaint()
{
    // Constructed even when nothing is drawn: it validates the update region, without which
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    if (GetStyle() & WS_VISIBLE)
        PaintBar(&dc);
}

void CZUDPBaseControlBar::OnPrintClient(CDC* pDC, UINT nFlags)
{
    // The background goes first, or it would cover what PaintBar draws.
    if (nFlags & PRF_ERASEBKGND)
        SendMessage(WM_ERASEBKGND, (WPARAM)pDC->GetSafeHdc());
    if (nFlags & PRF_CLIENT)
        PaintBar(pDC);
}

void CZUDPBaseControlBar::OnSize(UINT, int, int)
{
    // Default handling runs before the row is told, so the row reacts to a size the pane has
    // already taken in.
    Default();
    if (m_pDockBarRow != nullptr)
        m_pDockBarRow->OnBarSizeChanged(this);
}

void CZUDPBaseControlBar::OnSettingChange(UINT, LPCTSTR)
{
    Default();
    g_uiEnvironment.ReadSystemSettings();
}

LRESULT CZUDPBaseControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // A hidden pane, or one in a hidden dock bar, skips the update, which would otherwise cost
    // time on each idle pass.
    if (!(GetStyle() & WS_VISIBLE))
        return 0;
    if (m_pParentDockBar != nullptr && !(m_pParentDockBar->GetStyle() & WS_VISIBLE))
        return 0;
    HWND hWndOwner = m_hWndOwner != nullptr ? m_hWndOwner : ::GetParent(m_hWnd);
    // The owner is used only if it is a frame window; otherwise the enclosing frame takes its
    // place.
    CFrameWnd* pTarget = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hWndOwner));
    if (pTarget == nullptr)
        pTarget = GetEnclosingFrame(this);
    if (pTarget != nullptr)
        UpdateCmdUI(pTarget, (BOOL)wParam);
    return 0;
}

LRESULT CZUDPBaseControlBar::OnHelpHitTest(WPARAM, LPARAM lParam)
{
    // The signed macros keep points left of or above the origin negative.
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const INT_PTR nHit = OnToolHitTest(point, nullptr);
    // A tool under the point wins over the pane: hit 100 gives HID_BASE_COMMAND + 100, and with no
    // hit a pane with id 200 gives HID_BASE_CONTROL + 200. A result of 0 means there is no help
    // context.
    if (nHit != -1)
        return HID_BASE_COMMAND + nHit;
    const int nID = GetDlgCtrlID();
    return nID != 0 ? HID_BASE_CONTROL + nID : 0;
}

LRESULT CZUDPBaseControlBar::OnInitDialog(WPARAM, LPARAM)
{
    if (m_lpszTemplateName != nullptr) {
        // The template's initial control data is loaded before UpdateData moves member values into
        // the controls, so the members have the last word.
        if (!ExecuteDlgInit(m_lpszTemplateName))
            return FALSE;
        UpdateData(FALSE);
    }
    return Default();
}

LRESULT CZUDPBaseControlBar::OnSetIcon(WPARAM, LPARAM)
{
    // The default handling must store the new icon first, because the tab's icon is read back from
    // the window below.
    const LRESULT lResult = Default();
    if (IsTabbed()) {
        HWND hWndTab = nullptr;
        if (CZUDPBaseTabWnd* pTabWnd = GetContainerTabWnd(hWndTab)) {
            const int iTab = pTabWnd->FindTabByWindow(hWndTab);
            // The small icon is read whichever size was set, since that is the one the tab is
            // given.
            if (iTab >= 0)
                pTabWnd->SetTabIconHandle(iTab, (HICON)SendMessage(WM_GETICON, ICON_SMALL));
        }
    }
    return lResult;
}
