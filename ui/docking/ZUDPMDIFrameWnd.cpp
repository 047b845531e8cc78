/*
 * Runs an MDI main frame, its document children and the off-screen proxy windows that stand for
 * those children on the taskbar. Window messages of frame and child go largely to m_Impl, which
 * looks after caption and menus, while m_dockManager lays out the docked bars and yields the
 * rectangle left for the MDI client. A child reports new text, icon, visibility and activation to
 * the client area, which keeps the tabs, and to its taskbar proxy. The frame's m_bClosing and
 * m_pPrintPreviewChild are shared with the children during teardown and print preview. Handles are
 * tested again after calls that can run other handlers, because those may destroy a window.
 */
#include "ui/docking/ZUDPMDIFrameWnd.h"

#include "framework/win/CommandIds.h"
#include "framework/win/DC.h"
#include "framework/win/DocTemplate.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/ScrollView.h"
#include "framework/win/WinApp.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/commandbars.h"
#include "ui/commandbars/ZUDPControlBar.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPGlobalUtils.h"
#include "ui/docking/ZUDPPrintPreviewView.h"
#include "ui/foundation/ZUDPContextMenuManager.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/foundation/ZUDPWorkspace.h"
#include "ui/ribbon/ZUDPRibbonBar.h"

#include <algorithm>

// Frame styles: the document's name joins the frame's title (first
// with FWS_PREFIXTITLE).
#ifndef FWS_ADDTOTITLE
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L
#endif
#ifndef WM_DWMSENDICONICTHUMBNAIL
#define WM_DWMSENDICONICTHUMBNAIL 0x0323
#endif
#ifndef WM_DWMSENDICONICLIVEPREVIEWBITMAP
#define WM_DWMSENDICONICLIVEPREVIEWBITMAP 0x0326
#endif

// The run-time class data made here is what DYNAMIC_DOWNCAST relies on when a window found by
// handle has to be recognised as one of these frames or children.
IMPLEMENT_DYNCREATE(CZUDPMDIFrameWnd, CMDIFrameWnd)
IMPLEMENT_DYNCREATE(CZUDPMDIChildWnd, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CZUDPMDITabProxyWnd, CWnd)

BOOL CZUDPMDIChildWnd::m_bEnableFloatingBarsInMDIChild = FALSE;
// Read in ActivateFrame: while TRUE, a child without WS_SYSMENU is shown maximized, unless the
// client area is in tab-groups mode.
BOOL CZUDPMDIChildWnd::m_bTabbedShowMaximized = TRUE;

namespace {

// The command of the tab context menu's one item.
constexpr UINT kTabbedDocumentCommand = 0xFF96;
// The print preview's close command.
constexpr UINT kMDIPreviewClose = 0xE300;
// The MDI view's id.
constexpr UINT kMDIViewId = 0xE900;
// A checked menu row (the toolbar button's checked state).
constexpr UINT kMenuRowChecked = 0x10000;
// Taskbar buttons: STPF_USEAPPTHUMBNAILWHENACTIVE | STPF_USEAPPPEEKWHENACTIVE.
constexpr DWORD kTaskbarTabProperties = 10;
// With this attribute and the next one set on a proxy, the desktop window manager asks the proxy
// for its pictures by message. It could not capture them, as the proxy sits off screen and shows
// nothing of the document.
constexpr DWORD kDwmHasIconicBitmap = 10;
constexpr DWORD kDwmForceIconicRepresentation = 7;

// Both destructors call this, so the list cannot keep a pointer to a deleted frame. A frame that
// is not on the list is simply passed over.
void ForgetFrame(CObject* pFrame)
{
    POSITION pos = g_frameList.Find(pFrame);
    if (pos != nullptr)
        g_frameList.RemoveAt(pos);
}

// The first descendant of a window with the given id.
HWND FindDescendant(HWND hParent, UINT nID)
{
    for (HWND hChild = ::GetWindow(hParent, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (UINT(::GetDlgCtrlID(hChild)) == nID)
            return hChild;
        // The search goes depth first: the whole subtree of one child is looked through before its
        // next sibling, so a nested match under an earlier child wins over a direct child further
        // on.
        if (HWND hFound = FindDescendant(hChild, nID))
            return hFound;
    }
    return nullptr;
}

} // namespace

// ===========================================================================
// The MDI frame

BEGIN_MESSAGE_MAP(CZUDPMDIFrameWnd, CMDIFrameWnd)
    ZUDP_FRAME_WINDOW_MESSAGES()
    ON_WM_CONTEXTMENU()
    ON_WM_NCDESTROY()
    ON_COMMAND(ID_WINDOW_NEW, &CZUDPMDIFrameWnd::OnWindowNew)
    ON_REGISTERED_MESSAGE(ZUDM_POSTSETPREVIEWFRAME, &CZUDPMDIFrameWnd::OnPostSetPreviewFrame)
    ON_REGISTERED_MESSAGE(ZUDM_ONCHANGE_ACTIVE_TAB, &CZUDPMDIFrameWnd::OnActiveTabChanged)
END_MESSAGE_MAP()

CZUDPMDIFrameWnd::CZUDPMDIFrameWnd() : CZUDPFrameDockSite(this)
{
    m_Impl.m_pDockManager = GetDockManager();
    // The frame is listed from construction, before it has a window, and leaves the list in the
    // destructor. Code that walks the list has to allow for a frame with no window handle.
    g_frameList.AddTail(this);
}

CZUDPMDIFrameWnd::~CZUDPMDIFrameWnd() { ForgetFrame(this); }

int CZUDPMDIFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base class creates its part first. OnFrameCreated therefore runs only for a frame whose
    // base creation succeeded, and -1 makes Windows give up the window.
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_Impl.OnFrameCreated(lpCreateStruct);
    return 0;
}

BOOL CZUDPMDIFrameWnd::CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu)
{
    if (!CMDIFrameWnd::CreateClient(lpCreateStruct, pWindowMenu))
        return FALSE;
    // Without m_bSubclassMDIClient the client area object keeps no window. The code below tests
    // GetSafeHwnd for that case, and AdjustClientArea then moves the plain MDI client itself. The
    // second test keeps a client that is already subclassed from being subclassed twice.
    if (m_bSubclassMDIClient && m_wndClientArea.GetSafeHwnd() == nullptr)
        m_wndClientArea.SubclassWindow(m_hWndMDIClient);
    return TRUE;
}

void CZUDPMDIFrameWnd::OnDestroy()
{
    // A frame going away is closing, however it was asked to: its children
    // neither re-dock their panes nor activate one another on the way.
    m_bClosing = TRUE;
    // The MDI client goes with the frame; its menu goes last (OnNcDestroy).
    DestroyFrameContents(this, m_hWndMDIClient);
    // Off the frame list before the base class handles the message, while the window handle is
    // still valid.
    CZUDPFrameImpl::RemoveFrameFromList(this);
    // The documents' windows end there, while the client's MDI data holds.
    CMDIFrameWnd::OnDestroy();
}

void CZUDPMDIFrameWnd::OnClose()
{
    // A close request has two meanings here. While a child previews it only ends that preview and
    // the frame lives on; otherwise the frame saves its state and closes.
    if (m_pPrintPreviewChild != nullptr) {
        // The child's preview ends; the frame stays open.
        CZUDPMDIChildWnd* pChild = m_pPrintPreviewChild;
        // Cleared before the message is sent, so that another close request arriving meanwhile is
        // taken as one for the frame and does not ask the child a second time.
        m_pPrintPreviewChild = nullptr;
        if (IsLiveWindow(pChild))
            pChild->SendMessage(WM_COMMAND, kMDIPreviewClose);
        return;
    }
    // A full-screen frame goes to the default handling without saving its bars, whose arrangement
    // is then that of full-screen mode. OnDestroy sets m_bClosing in that case.
    if (!IsFullScreen()) {
        m_bClosing = TRUE;
        // While the frame's own preview hides the bars their state is not
        // the user's: the state saved before stands.
        if (!m_Impl.AreBarsHiddenForPreview())
            m_Impl.OnCloseFrame();
    }
    Default();
}

void CZUDPMDIFrameWnd::RepositionChildren()
{
    // The order matters: the bars are laid out first, because AdjustClientArea reads the rectangle
    // that this layout leaves over.
    m_dockManager.LayoutDockedBars(nullptr);
    AdjustClientArea();
}

// Does the work of RepositionChildren with the caller's deferred-position handle, which may be
// null. With an OLE item active in place it also runs RecalcLayout, so that the item's hook learns
// of the new border space.
void CZUDPMDIFrameWnd::AdjustDockingLayout(HDWP hdwp)
{
    m_dockManager.LayoutDockedBars(hdwp);
    AdjustClientArea();
    if (m_dockManager.IsInPlaceActive())
        RecalcLayout(TRUE);
}

BOOL CZUDPMDIFrameWnd::ToggleInPlaceHiddenBars(CWnd* pShow)
{
    const BOOL bResult = m_dockManager.ToggleInPlaceHiddenBars(pShow);
    // The toggle changes which bars take up room, so the layout is done again before the result is
    // handed back.
    AdjustDockingLayout(nullptr);
    return bResult;
}

// --- replaced operations of the framework's frame ----------------------------

BOOL CZUDPMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, void* pContext)
{
    // Settings that must be known before the window exists are prepared here; the matching step
    // after loading runs only when the base class succeeded.
    m_Impl.OnBeforeLoadFrame();
    if (!CMDIFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    m_Impl.OnAfterLoadFrame();
    return TRUE;
}

BOOL CZUDPMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    // The first taker wins: full-screen mode, then bar visibility, then the usual route through
    // view, document and frame. The dock manager's bars menu comes last, so a program's own
    // handler for the same id goes before it.
    if (m_Impl.OnFullScreenCommand(nID, nCode, pExtra, pHandlerInfo) ||
        m_Impl.OnBarVisibilityCommand(nID, nCode, pExtra, pHandlerInfo) ||
        CMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_dockManager.OnBarsMenuCommand(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CZUDPMDIFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    m_Impl.m_pDockManager = GetDockManager();
    // The saved placement is written into cs before the base class sees it, so the window is
    // created at its old place and need not be moved afterwards.
    m_Impl.RestoreWindowPlacement(cs);
    return CMDIFrameWnd::PreCreateWindow(cs);
}

void CZUDPMDIFrameWnd::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    // When context help is not restarted, the call goes to CWnd's version directly, past the frame
    // base class.
    if (!m_Impl.RestartContextHelp(dwData, m_bContextHelp))
        CWnd::WinHelp(dwData, nCmd);
}

BOOL CZUDPMDIFrameWnd::NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder)
{
    // Command 0 answers with the rectangle the bars leave, 2 is the base class's business, and
    // anything else, 1 for example, is accepted with no action.
    switch (nBorderCmd) {
    case 0: {
        // The space to give: what the docked bars leave.
        CMDIFrameWnd::NegotiateBorderSpace(nBorderCmd, lpRectBorder);
        // The bars are laid out anew first, so the rectangle given is the current one; it replaces
        // whatever the base class wrote there.
        m_dockManager.LayoutDockedBars(nullptr);
        if (lpRectBorder != nullptr)
            *lpRectBorder = m_dockManager.GetClientAreaRect();
        return TRUE;
    }
    case 2:
        return CMDIFrameWnd::NegotiateBorderSpace(nBorderCmd, lpRectBorder);
    default:
        return TRUE;
    }
}

void CZUDPMDIFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    // The strip of MDI tabs is no bar of the dock manager: it hides here.
    if (m_wndClientArea.GetSafeHwnd() != nullptr && m_wndClientArea.IsMDITabsMode()) {
        m_wndClientArea.SetTabsShown(!bPreview);
        CZUDPTabWnd& tabs = m_wndClientArea.GetMDITabs();
        if (tabs.GetSafeHwnd() != nullptr)
            tabs.ShowWindow(bPreview ? SW_HIDE : SW_SHOWNOACTIVATE);
    }
    // The dock manager deals with its own bars before the base class gets its turn at the frame's
    // bars, and both are given the same pState.
    m_dockManager.SetPrintPreviewMode(bPreview, pState);
    // Taken after the dock manager's step and put back after the base class's step, so what the
    // base class writes into dwStates while it hides bars does not last.
    const DWORD dwStates = pState != nullptr ? pState->dwStates : 0;
    // The base hides every bar of the frame's bar ids, the ribbon among
    // them; the ribbon stays and shows its print-preview category instead.
    CZUDPRibbonBar* pShownRibbon = GetRibbonBar();
    // Only a ribbon that is visible now is remembered. One that was already hidden must not be
    // brought up by the preview.
    if (pShownRibbon != nullptr && (pShownRibbon->GetStyle() & WS_VISIBLE) == 0)
        pShownRibbon = nullptr;
    CMDIFrameWnd::OnSetPreviewMode(bPreview, pState);
    if (pState != nullptr)
        pState->dwStates = dwStates;
    // The base class may have hidden the ribbon by its bar id. It is shown again only if it still
    // exists and really was hidden, which avoids a needless repaint.
    if (IsLiveWindow(pShownRibbon) && (pShownRibbon->GetStyle() & WS_VISIBLE) == 0)
        pShownRibbon->ShowWindow(SW_SHOWNOACTIVATE);
    AdjustDockingLayout(nullptr);
    RecalcLayout(TRUE);
    CZUDPRibbonBar* pRibbon = GetRibbonBar();
    // Posted, not sent: the ribbon changes its category after this layout is finished. bPreview
    // travels as wParam and is read in OnPostSetPreviewFrame.
    if (pRibbon != nullptr && pRibbon->IsPrintPreviewEnabled())
        PostMessage(ZUDM_POSTSETPREVIEWFRAME, bPreview, 0);
}

LRESULT CZUDPMDIFrameWnd::OnPostSetPreviewFrame(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    // Looked up again, because the ribbon that was there when the message was posted may be gone
    // by now.
    if (CZUDPRibbonBar* pRibbon = GetRibbonBar()) {
        pRibbon->SetPrintPreviewMode(wParam != 0);
        if (pRibbon->IsReplaceFrameCaption())
            pRibbon->RefreshPlacement();
    }
    return 0;
}

BOOL CZUDPMDIFrameWnd::OnMoveMiniFrame(CZUDPMiniFrameWnd* pMiniFrame)
{
    return CZUDPFrameDockSite::NotifyMiniFrameMoving(pMiniFrame);
}

BOOL CZUDPMDIFrameWnd::OnCloseMiniFrame(CZUDPMiniFrameWnd* pMiniFrame)
{
    return CZUDPFrameDockSite::CanCloseMiniFrame(pMiniFrame);
}

BOOL CZUDPMDIFrameWnd::OnCloseDockingBar(CZUDPDockingControlBar* pPane)
{
    return CZUDPFrameDockSite::CanCloseDockingPane(pPane);
}

// PreparePopupMenu takes FALSE from here as a veto and does not let the popup show. This version
// passes the notice on and agrees.
BOOL CZUDPMDIFrameWnd::OnShowPopupMenu(CZUDPPopupMenu* pMenu)
{
    CZUDPFrameImpl::NotifyPopupMenuShowing(pMenu);
    return TRUE;
}

BOOL CZUDPMDIFrameWnd::FillCustomizeMenu(CZUDPPopupMenu* pMenu, UINT uiToolbarResId)
{
    return CZUDPFrameDockSite::OnFillCustomizeMenu(pMenu, uiToolbarResId);
}

BOOL CZUDPMDIFrameWnd::OnMenuButtonToolHitTest(CZUDPToolbarButton* pButton, TOOLINFOA* pTI)
{
    return CZUDPFrameDockSite::OnShowButtonTooltip(pButton, pTI);
}

BOOL CZUDPMDIFrameWnd::GetToolbarButtonToolTipText(CZUDPToolbarButton* pButton, CString& strText)
{
    return CZUDPFrameDockSite::GetButtonTooltipText(pButton, strText);
}

COleFrameHook* CZUDPMDIFrameWnd::GetInPlaceActiveItem() { return m_pNotifyHook; }

BOOL CZUDPMDIFrameWnd::OnDrawMenuImage(CDC* pDC, const CZUDPToolbarMenuButton* pMenuItem, const CRect& rect)
{
    CZUDPRibbonBar* pRibbon = GetRibbonBar();
    // FALSE, also the answer when there is no ribbon, tells the caller that nothing was drawn.
    return pRibbon != nullptr && pRibbon->DrawMenuImageForCommand(pDC, pMenuItem, rect);
}

LRESULT CZUDPMDIFrameWnd::OnSetText(WPARAM, LPARAM) { return m_Impl.OnFrameSetText(); }

LRESULT CZUDPMDIFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    return SendIdleUpdateToMiniFrames(wParam, lParam);
}

// Lays the frame out in one of three ways: around a print preview view, around an OLE item active
// in place, or by the base class. Afterwards it adapts the caption if the item's UI-active state
// changed since the last call. A minimized frame skips the layout but not the caption step.
void CZUDPMDIFrameWnd::RecalcLayout(BOOL bNotify)
{
    // Moving windows below can lead back into this method; the flag ends such a nested call at
    // once.
    if (m_bInRecalcLayout || m_hWnd == nullptr)
        return;
    const BOOL bWasUIActive = m_Impl.m_bInPlaceItemActive;
    const BOOL bUIActive = IsInPlaceItemUIActive();
    // The caption bits are recorded only on the step from inactive to active. Recording them again
    // later would store the full caption set below and lose the frame's own bits.
    if (bUIActive && !bWasUIActive)
        m_dwCaptionBeforeInPlace = GetStyle() & WS_CAPTION;
    m_Impl.m_bInPlaceItemActive = bUIActive;

    if (!IsIconic()) {
        CView* pView = GetActiveView();
        if (m_dockManager.IsPrintPreviewValid() && pView != nullptr &&
            pView->IsKindOf(RUNTIME_CLASS(CZUDPPrintPreviewView)) && IsLiveWindow(pView)) {
            m_bInRecalcLayout = TRUE;
            // The preview view is placed by hand: the bars are laid out first, then the view takes
            // the whole rectangle they leave, in place of the MDI client.
            m_dockManager.RecalcAllBarLayouts();
            const CRect rect = m_dockManager.GetClientAreaRect();
            pView->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            m_bInRecalcLayout = FALSE;
        } else if (bNotify && m_dockManager.IsInPlaceActive()) {
            m_bInRecalcLayout = TRUE;
            // The item's hook goes first, since it may change the border space; the MDI client
            // then takes what is left.
            m_pNotifyHook->OnRecalcLayout();
            AdjustClientArea();
            m_bInRecalcLayout = FALSE;
        } else {
            CMDIFrameWnd::RecalcLayout(bNotify);
        }
    }

    // Everything below is for a change of state only, so ordinary layouts end here.
    if (bUIActive == bWasUIActive)
        return;
    // While the item is UI-active Windows draws the caption: a frame whose
    // custom caption took part of it gets it whole, and its own bits back
    // afterwards.
    if (m_dwCaptionBeforeInPlace != WS_CAPTION) {
        // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. A frame that had only WS_BORDER,
        // 0x00800000 of 0x00C00000, gets both while the item is active; later both are cleared and
        // 0x00800000 is set again. The flag marks these style changes as the frame's own while
        // they run.
        m_Impl.m_bChangingStyle = TRUE;
        if (bUIActive)
            ModifyStyle(0, WS_CAPTION);
        else
            ModifyStyle(WS_CAPTION, m_dwCaptionBeforeInPlace);
        m_Impl.m_bChangingStyle = FALSE;
    }
    m_Impl.OnVisualManagerChanged();
    // Neither size nor place changes here; SWP_FRAMECHANGED makes Windows calculate the non-client
    // area again for the new style.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// --- size, activation and the custom caption ---------------------------------

void CZUDPMDIFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    // A closing frame gets only the base class's handling: no region, floating frames or caption
    // buttons are touched while it is taken down.
    if (m_bClosing) {
        CMDIFrameWnd::OnSize(nType, cx, cy);
        return;
    }
    m_bIsMinimized = nType == SIZE_MINIMIZED;
    if (m_Impl.IsCustomCaptionActive()) {
        CRect rectWindow;
        GetWindowRect(&rectWindow);
        // The window region has the size of the whole window, not of the client area that cx and
        // cy give, so the window rectangle is fetched.
        m_Impl.UpdateWindowRegion(SWP_FRAMECHANGED, rectWindow.Width(), rectWindow.Height());
    }
    m_dockManager.ToggleMiniFrames(!m_bIsMinimized);
    CMDIFrameWnd::OnSize(nType, cx, cy);
    // The extra layout runs on entering and on leaving the maximized state. Maximize sets
    // m_bWasMaximized; the next restore still finds it set, lays out and clears it; a plain resize
    // after that skips this step.
    if (nType == SIZE_MAXIMIZED || (nType == SIZE_RESTORED && m_bWasMaximized))
        RecalcLayout(TRUE);
    m_bWasMaximized = nType == SIZE_MAXIMIZED;
    m_Impl.LayoutCaptionButtons();
}

void CZUDPMDIFrameWnd::OnGetMinMaxInfo(MINMAXINFO* lpMMI) { m_Impl.OnFrameGetMinMaxInfo(lpMMI); }

void CZUDPMDIFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    (void)pWndOther;
    (void)bMinimized;
    // Windows and the base class handle the activation first, so m_Impl sees the state as it
    // stands afterwards.
    Default();
    m_Impl.OnFrameActivated(nState);
}

void CZUDPMDIFrameWnd::OnNcPaint() { m_Impl.OnFrameNcPaint(); }

BOOL CZUDPMDIFrameWnd::OnNcActivate(BOOL bActive) { return m_Impl.OnFrameNcActivate(bActive); }

void CZUDPMDIFrameWnd::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    m_Impl.OnFrameNcCalcSize(bCalcValidRects, lpncsp);
}

LRESULT CZUDPMDIFrameWnd::OnNcHitTest(CPoint point) { return m_Impl.OnFrameNcHitTest(point); }

void CZUDPMDIFrameWnd::OnNcMouseMove(UINT nHitTest, CPoint point) { m_Impl.OnFrameNcMouseMove(nHitTest, point); }

void CZUDPMDIFrameWnd::OnLButtonDown(UINT, CPoint) { m_Impl.OnFrameLButtonDown(); }

void CZUDPMDIFrameWnd::OnLButtonUp(UINT, CPoint) { m_Impl.OnFrameLButtonUp(); }

void CZUDPMDIFrameWnd::OnMouseMove(UINT, CPoint point) { m_Impl.OnFrameMouseMove(point); }

LRESULT CZUDPMDIFrameWnd::OnChangeVisualManager(WPARAM, LPARAM)
{
    m_Impl.OnVisualManagerChanged();
    return 0;
}

void CZUDPMDIFrameWnd::AdjustClientArea()
{
    if (m_hWndMDIClient == nullptr || !::IsWindow(m_hWndMDIClient))
        return;
    // Subtracting a rectangle takes its four members off the four sides, which keeps the border
    // space of an in-place item free. An area of (0, 50, 800, 600) with a border of (0, 20, 0, 0)
    // becomes (0, 70, 800, 600).
    CRect rect = m_dockManager.GetClientAreaRect() - &m_rectBorder;
    if (m_wndClientArea.GetSafeHwnd() != nullptr) {
        // A subclassed client area is handed the rectangle and sees to the rest itself; a plain
        // client window is moved directly below.
        m_wndClientArea.CalcWindowRect(&rect, 0);
        return;
    }
    ::SetWindowPos(m_hWndMDIClient, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void CZUDPMDIFrameWnd::EnableMDITabs(BOOL bEnable, const CZUDPMDITabOptions& options)
{
    m_wndClientArea.EnableMDITabs(bEnable, options);
}

void CZUDPMDIFrameWnd::EnableMDITabGroups(BOOL bEnable, const CZUDPMDITabOptions& options)
{
    m_wndClientArea.EnableMDITabGroups(bEnable, options);
}

int CZUDPMDIFrameWnd::CountTaskbarTabChildren() const
{
    if (m_hWndMDIClient == nullptr)
        return 0;
    int nCount = 0;
    for (HWND hChild = ::GetWindow(m_hWndMDIClient, GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        // FromHandlePermanent gives null for a window that has no lasting object, so foreign
        // windows in the client are not counted. UnregisterTaskbarTab uses the count to find out
        // whether the last button has gone.
        CZUDPMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, CWnd::FromHandlePermanent(hChild));
        if (pChild != nullptr && pChild->HasTaskbarTab())
            ++nCount;
    }
    return nCount;
}

// The caller owns the menu and has to destroy it, as ShowMDITabContextMenu does. Null means that
// Windows could not make one.
HMENU CZUDPMDIFrameWnd::CreateTabContextMenu()
{
    HMENU hMenu = ::CreatePopupMenu();
    if (hMenu == nullptr)
        return nullptr;
    CString strLabel;
    // A program whose resources lack the string still gets a readable menu item.
    if (!strLabel.LoadString(IDS_ZUDP_PANE_TABBED_DOCUMENT))
        strLabel = "&Tabbed Document";
    ::AppendMenuA(hMenu, MF_STRING | MF_CHECKED, kTabbedDocumentCommand, strLabel);
    return hMenu;
}

// FALSE means that no menu was shown. TRUE says only that one was shown, whether or not something
// was chosen from it.
BOOL CZUDPMDIFrameWnd::ShowMDITabContextMenu(CPoint point, DWORD dwAllowedItems, BOOL bReserved)
{
    (void)bReserved;
    if ((dwAllowedItems & CZUDPMainClientAreaWnd::GroupMenuTabbedDocument) == 0 || g_contextMenuManager == nullptr)
        return FALSE;
    HMENU hMenu = CreateTabContextMenu();
    if (hMenu == nullptr)
        return FALSE;
    // The menu is the active document's (its tab was clicked); the program
    // may close that document while the menu is open, and another becomes
    // active: the choice is for the document the menu was shown for, by
    // its window, and for none once that has gone.
    const HWND hWnd = m_hWnd;
    const HWND hChild = MDIGetActiveHwnd();
    const UINT uiChosen = g_contextMenuManager->TrackMenuForCommand(hMenu, point.x, point.y, this);
    ::DestroyMenu(hMenu);
    // The frame's own handle is tested first, because handlers may have destroyed the frame while
    // the menu was open, and m_hWndMDIClient may be read only if this object still lives. The
    // parent test rejects a handle that no longer belongs to a child of this client.
    if (IsLiveWindowOf(hWnd, this) && uiChosen == kTabbedDocumentCommand && IsLiveWindow(hChild) &&
        ::GetParent(hChild) == m_hWndMDIClient)
        ReleaseTabbedDocument(CWnd::FromHandlePermanent(hChild));
    return TRUE;
}

void CZUDPMDIFrameWnd::OnContextMenu(CWnd* pWnd, CPoint point)
{
    if (!m_wndClientArea.AreMDITabsShown()) {
        Default();
        return;
    }
    // No second menu opens over a popup that is already up, nor while the left button is held, as
    // during the dragging of a tab.
    if (IsLiveWindow(g_activePopupMenu) || IsKeyDownNow(VK_LBUTTON))
        return;
    CZUDPTabWnd* pStrip = nullptr;
    // A message from the client area itself says nothing about the strip that was hit, so the
    // window under the cursor is looked up. The other two branches know their strip from pWnd.
    if (pWnd != nullptr && pWnd->GetSafeHwnd() == m_wndClientArea.GetSafeHwnd()) {
        CWnd* pUnder = CWnd::FromHandlePermanent(::WindowFromPoint(point));
        if (!m_wndClientArea.IsTabGroup(pUnder)) {
            // Beside the tabs the menu of bars is offered instead, and only if the answer to the
            // message is not zero.
            if (SendMessage(ZUDTOOLBAR_POPUPMENU, WPARAM(m_hWnd), MAKELPARAM(point.x, point.y)) != 0)
                m_dockManager.ShowBarsContextMenu(point);
            return;
        }
        // The cast rests on IsTabGroup having just accepted this window; a null or foreign window
        // has left the method above.
        pStrip = static_cast<CZUDPTabWnd*>(pUnder);
    } else if (pWnd != nullptr && m_wndClientArea.IsTabGroup(pWnd)) {
        pStrip = static_cast<CZUDPTabWnd*>(pWnd);
    } else if (pWnd != nullptr && pWnd == &m_wndClientArea.GetMDITabs()) {
        pStrip = &m_wndClientArea.GetMDITabs();
    }
    if (pStrip == nullptr) {
        Default();
        return;
    }
    CPoint ptTab = point;
    pStrip->ScreenToClient(&ptTab);
    // The hit test works in the strip's own coordinates, while the message brings screen
    // coordinates. A negative result is a spot on the strip with no tab, where no menu is shown.
    const int iTab = pStrip->HitTestTab(ptTab);
    if (iTab < 0)
        return;
    // The tab under the cursor becomes the active document first.  The
    // strip tells its parent and this frame, whose handlers may close that
    // document (or the strip's group with it): the document is kept by its
    // handle and activated only while it is still there, and its menu shown
    // only then (and only while this frame is).
    const HWND hWnd = m_hWnd;
    const CWnd* pTabWnd = pStrip->GetTabWindow(iTab);
    const HWND hChild = pTabWnd != nullptr ? pTabWnd->GetSafeHwnd() : nullptr;
    pStrip->ActivateTab(iTab);
    if (!IsLiveWindowOf(hWnd, this))
        return;
    // A tab with no window behind it skips the activation and goes straight on to the menu.
    if (hChild != nullptr) {
        CWnd* pChild = CWnd::FromHandlePermanent(hChild);
        if (!IsLiveWindow(hChild) || pChild == nullptr)
            return;
        // ActivateTab may already have made this child active; a second activation would send its
        // messages again for nothing.
        if (MDIGetActiveHwnd() != hChild)
            MDIActivate(pChild);
        // MDIActivate also runs handlers, so frame and child are both tested once more before the
        // menu opens.
        if (!IsLiveWindowOf(hWnd, this) || !IsLiveWindow(hChild))
            return;
    }
    ShowMDITabContextMenu(point, DWORD(m_wndClientArea.GetTabGroupMenuFlags()), FALSE);
}

// Passes a tab change in the frame's strip on to the client area and returns its answer. The
// pointer in lParam is only compared and not followed, so a strip other than this one gets 0.
LRESULT CZUDPMDIFrameWnd::OnActiveTabChanged(WPARAM wParam, LPARAM lParam)
{
    // The strip of MDI tabs is the frame's child: its changes come here.
    if (lParam != 0 && reinterpret_cast<CZUDPTabWnd*>(lParam) == &m_wndClientArea.GetMDITabs() &&
        m_wndClientArea.GetSafeHwnd() != nullptr)
        return m_wndClientArea.SendMessage(ZUDM_ONCHANGE_ACTIVE_TAB, wParam, lParam);
    return 0;
}

void CZUDPMDIFrameWnd::OnWindowNew()
{
    BOOL bMaximized = FALSE;
    CMDIChildWnd* pActive = MDIGetActive(&bMaximized);
    if (pActive == nullptr)
        return;
    const HWND hOld = pActive->GetSafeHwnd();
    // A maximized child is restored before the new window is made, and the one active afterwards
    // is maximized in its stead.
    if (bMaximized)
        ::ShowWindow(hOld, SW_RESTORE);
    CMDIFrameWnd::OnWindowNew();
    // The old child may have been closed by a handler in the meantime, so its handle is tested
    // before it is redrawn.
    if (::IsWindow(hOld))
        ::RedrawWindow(hOld, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
    if (bMaximized) {
        // If the command made no new window, the active child is still the old one, and this step
        // puts it back to maximized.
        const HWND hNew = MDIGetActiveHwnd();
        if (hNew != nullptr)
            ::ShowWindow(hNew, SW_MAXIMIZE);
    }
}

// Remembers which window a chosen entry stood for, for use in OnCommand. It acts only for a popup
// that PreparePopupMenu filled with the window list.
void CZUDPMDIFrameWnd::NoteChosenWindowEntry(CZUDPPopupMenu* pMenu)
{
    // Both values are cleared first, so a popup closed without a choice cannot leave an older
    // choice behind.
    m_hChosenListedWindow = nullptr;
    m_uiChosenListedCommand = 0;
    const HWND hPopup = pMenu != nullptr ? pMenu->GetSafeHwnd() : nullptr;
    BOOL bListsWindows = FALSE;
    for (INT_PTR i = 0; i < m_arrWindowListPopups.GetSize() && !bListsWindows; ++i)
        bListsWindows = hPopup != nullptr && m_arrWindowListPopups[i] == hPopup;
    if (!bListsWindows || m_hWndMDIClient == nullptr)
        return;
    // A window entry chosen: the popup closes right after its command was
    // posted to this frame, which finds the entry's window by it.
    const CZUDPToolbarButton* pItem = pMenu->ItemAt(g_lastChosenMenuItem);
    // The peek leaves the message in the queue, where OnCommand will receive it. It only confirms
    // that the next command waiting for this frame is the one of this entry, with lParam 0 as menu
    // commands have it.
    MSG msg;
    if (pItem == nullptr || pItem->commandId < kFirstMDIChildCommand || pItem->userData == 0 ||
        !::PeekMessageA(&msg, m_hWnd, WM_COMMAND, WM_COMMAND, PM_NOREMOVE) || LOWORD(msg.wParam) != pItem->commandId ||
        msg.lParam != 0)
        return;
    // PreparePopupMenu stored the window handle in userData. An entry without a window has 0 there
    // and was left out above, so its command takes the usual way.
    m_hChosenListedWindow = HWND(pItem->userData);
    m_uiChosenListedCommand = pItem->commandId;
}

BOOL CZUDPMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Say A, B and C have the first three window ids and B is chosen, which posts the second id.
    // If A closes first, the ids move up and the second now means C. The remembered handle still
    // activates B.
    if (m_uiChosenListedCommand != 0 && LOWORD(wParam) == m_uiChosenListedCommand && lParam == 0) {
        // The window the entry was made for, wherever the list of windows
        // moved it (its command may name another window by now); one that
        // closed meanwhile activates none.
        const HWND hChild = m_hChosenListedWindow;
        // The choice serves one command only; both values are cleared before the activation can
        // run other handlers.
        m_hChosenListedWindow = nullptr;
        m_uiChosenListedCommand = 0;
        if (IsLiveWindow(hChild) && ::GetParent(hChild) == m_hWndMDIClient) {
            if (::IsIconic(hChild))
                ::ShowWindow(hChild, SW_RESTORE);
            ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, WPARAM(hChild), 0);
        }
        // TRUE even when the window has gone: passing the command on would activate whichever
        // child has that id now.
        return TRUE;
    }
    BOOL bResult = FALSE;
    // When m_Impl takes the command, bResult holds the answer to give; otherwise the base class
    // decides.
    if (m_Impl.PreFrameCommand(wParam, bResult))
        return bResult;
    return CMDIFrameWnd::OnCommand(wParam, lParam);
}

BOOL CZUDPMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    BOOL bTranslateAccelerators = TRUE;
    if (m_Impl.PreTranslateFrameMessage(pMsg, FALSE, bTranslateAccelerators))
        return TRUE;
    // With bTranslateAccelerators cleared the message is reported as not translated and goes on to
    // its window, without the base class trying the accelerators on it.
    return bTranslateAccelerators && CMDIFrameWnd::PreTranslateMessage(pMsg);
}

// --- the window list in the library's popup menus ---------------------------

void CZUDPMDIFrameWnd::SetWindowsDialog(UINT uiCommand, LPCTSTR lpszLabel, BOOL bAlways)
{
    // Command 0 switches the extra entry off: PreparePopupMenu tests for it. A null label is
    // stored as an empty text.
    m_uiWindowsDialogCommand = uiCommand;
    m_strWindowsDialogLabel = lpszLabel != nullptr ? lpszLabel : "";
    m_bAlwaysShowWindowsDialog = bAlways;
}

HMENU CZUDPMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar)
{
    // The handle is kept because PreparePopupMenu copies the window list out of this menu. It can
    // be null, or refer to a menu destroyed since, which is why that method tests it each time.
    m_hWindowMenu = CMDIFrameWnd::GetWindowMenuPopup(hMenuBar);
    return m_hWindowMenu;
}

// Decides whether a popup may show and, if it is the Window popup, adds the open documents to it.
// FALSE stops the popup; TRUE lets it show, with or without a list.
BOOL CZUDPMDIFrameWnd::PreparePopupMenu(CZUDPPopupMenu* pMenu)
{
    if (!m_Impl.PreparePopupMenu(pMenu))
        return FALSE;
    if (pMenu != nullptr && !pMenu->IsWindowVisible() && !OnShowPopupMenu(pMenu))
        return FALSE;
    // While the bars are being customized the popup keeps its plain contents, so that the window
    // entries do not become part of it.
    if (pMenu == nullptr || g_customizeMode || m_hWindowMenu == nullptr || !::IsMenu(m_hWindowMenu))
        return TRUE;
    int iWindowCommand = -1;
    for (int i = 0; i < pMenu->CountItems(); ++i) {
        CZUDPToolbarButton* pItem = pMenu->ItemAt(i);
        // The Window popup is known by its commands, not by its position or label: one item in the
        // sixteen ids from ID_WINDOW_NEW on is enough.
        if (pItem != nullptr && pItem->commandId >= ID_WINDOW_NEW && pItem->commandId <= ID_WINDOW_NEW + 0xF) {
            iWindowCommand = i;
            break;
        }
    }
    if (iWindowCommand < 0)
        return TRUE;
    // Once per popup.
    const HWND hPopup = pMenu->GetSafeHwnd();
    // Counting down lets an element be removed without skipping the next one. Handles of destroyed
    // popups are dropped because Windows can give the same value to a new popup, which would then
    // look as if it had its list already.
    for (INT_PTR i = m_arrWindowListPopups.GetSize() - 1; i >= 0; --i) {
        if (!::IsWindow(m_arrWindowListPopups[i]))
            m_arrWindowListPopups.RemoveAt(i);
        else if (m_arrWindowListPopups[i] == hPopup)
            return TRUE;
    }
    if (hPopup != nullptr)
        m_arrWindowListPopups.Add(hPopup);

    // The MDI client keeps the window list in the Window popup: refreshed
    // first, it names every window by its text as it is now (a window the
    // program renamed since is listed under its new name), and the frame
    // finds its Window popup again in the menu the menu bar shows.
    ::SendMessageA(m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    // The refresh can replace or remove the remembered menu, so it is tested a second time.
    if (m_hWindowMenu == nullptr || !::IsMenu(m_hWindowMenu))
        return TRUE;
    BOOL bFirst = TRUE;
    BOOL bMoreWindows = FALSE;
    const int nItems = ::GetMenuItemCount(m_hWindowMenu);
    for (int i = 0; i < nItems; ++i) {
        const UINT uiID = ::GetMenuItemID(m_hWindowMenu, i);
        // GetMenuItemID gives -1 for an item that opens a submenu. Lower ids are the menu's
        // ordinary commands, which are not part of the window list.
        if (uiID == UINT(-1) || uiID < kFirstMDIChildCommand)
            continue;
        // The client's own item for further windows gives way to the program's dialog, added after
        // the loop. With no dialog command set it is copied like any other entry.
        if (uiID == kMoreWindowsCommand && m_uiWindowsDialogCommand != 0) {
            bMoreWindows = TRUE;
            continue;
        }
        char szText[1024] = {};
        ::GetMenuStringA(m_hWindowMenu, UINT(i), szText, int(sizeof(szText)) - 1, MF_BYPOSITION);
        // The separator waits for the first entry, so a menu without open documents does not end
        // in a bare line.
        if (bFirst) {
            pMenu->InsertSeparatorAt();
            bFirst = FALSE;
        }
        CZUDPToolbarMenuButton item(uiID, nullptr, -1, szText);
        if (::GetMenuState(m_hWindowMenu, UINT(i), MF_BYPOSITION) & MF_CHECKED)
            item.SetStyle(item.style | kMenuRowChecked);
        // The entry names its window, whose command id the MDI client
        // gives to another window when one before it closes.
        item.userData = ULONG_PTR(::GetDlgItem(m_hWndMDIClient, int(uiID)));
        pMenu->InsertItemCopy(item);
    }
    // The dialog entry comes after the windows, either because the client had more of them than it
    // lists or because the program asked for the entry at all times.
    if (m_uiWindowsDialogCommand != 0 && (bMoreWindows || m_bAlwaysShowWindowsDialog)) {
        CZUDPToolbarMenuButton item(m_uiWindowsDialogCommand, nullptr, -1, m_strWindowsDialogLabel);
        pMenu->InsertItemCopy(item);
    }
    return TRUE;
}

void CZUDPMDIFrameWnd::OnClosePopupMenu(CZUDPPopupMenu* pMenu)
{
    // This runs first, while the popup's window and items can still be read and its command still
    // waits in the queue.
    NoteChosenWindowEntry(pMenu);
    m_Impl.NotifyPopupMenuClosed(pMenu);
    // Another popup may have become the active one by now; it must not be forgotten because this
    // one closes.
    if (g_activePopupMenu == pMenu)
        g_activePopupMenu = nullptr;
    m_dockManager.OnBarsMenuClosed();
}

// --- the frame's other messages ---------------------------------------------

LRESULT CZUDPMDIFrameWnd::OnToolbarCreateNew(WPARAM, LPARAM lParam) { return m_Impl.OnToolbarCreateMessage(lParam); }

LRESULT CZUDPMDIFrameWnd::OnToolbarDelete(WPARAM, LPARAM lParam) { return m_Impl.OnToolbarDeleteMessage(lParam); }

LRESULT CZUDPMDIFrameWnd::OnToolbarContextMenu(WPARAM, LPARAM) { return TRUE; }

LRESULT CZUDPMDIFrameWnd::OnToolbarCustomize(WPARAM wParam, LPARAM)
{
    return m_Impl.OnToolbarCustomizeMessage(wParam);
}

void CZUDPMDIFrameWnd::OnActivateApp(BOOL bActive, DWORD dwThreadID)
{
    (void)dwThreadID;
    // Floating frames are on show only while the application is the active one.
    m_dockManager.ToggleMiniFrames(bActive);
    m_Impl.OnActivateApp(bActive);
}

void CZUDPMDIFrameWnd::OnNcDestroy()
{
    // The children (the menu bar among them) are gone by now; the window
    // still holds its menu if it shows one.
    ReleaseDefaultMenu(this, m_Impl);
    CMDIFrameWnd::OnNcDestroy();
}

// ===========================================================================
// The taskbar proxy

BEGIN_MESSAGE_MAP(CZUDPMDITabProxyWnd, CWnd)
    ON_MESSAGE(WM_DWMSENDICONICTHUMBNAIL, &CZUDPMDITabProxyWnd::OnSendIconicThumbnail)
    ON_MESSAGE(WM_DWMSENDICONICLIVEPREVIEWBITMAP, &CZUDPMDITabProxyWnd::OnSendIconicLivePreviewBitmap)
    ON_WM_ACTIVATE()
    ON_WM_MOUSEACTIVATE()
    ON_WM_SYSCOMMAND()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

LRESULT CZUDPMDITabProxyWnd::OnSendIconicThumbnail(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    CZUDPMDIChildWnd* pChild = m_pRelatedMDIChild;
    if (pChild == nullptr)
        return 0;
    // The message packs the largest allowed size with the width in the high word and the height in
    // the low word: 0x00C80078 asks for at most 200 by 120 pixels.
    const int nWidth = HIWORD(lParam);
    const int nHeight = LOWORD(lParam);
    // A bitmap supplied by the child goes before the rendered one. Either way it belongs to this
    // method from here on and is deleted once handed over, as the desktop window manager works
    // from its own copy.
    HBITMAP hBitmap = pChild->GetCustomThumbnail(nWidth, nHeight);
    if (hBitmap == nullptr)
        hBitmap = pChild->RenderPreviewBitmap(nWidth, nHeight);
    if (hBitmap == nullptr)
        return Default();
    g_dockingSeams.dwmSetIconicThumbnail(m_hWnd, hBitmap, 0);
    ::DeleteObject(hBitmap);
    return Default();
}

LRESULT CZUDPMDITabProxyWnd::OnSendIconicLivePreviewBitmap(WPARAM, LPARAM)
{
    CZUDPMDIChildWnd* pChild = m_pRelatedMDIChild;
    CZUDPMDIFrameWnd* pFrame = pChild != nullptr ? pChild->m_pMDIFrame : nullptr;
    if (pChild == nullptr || !IsLiveWindow(pFrame))
        return 0;
    // The child counts as active only if it is the frame's active document and the frame is not
    // minimized.
    const BOOL bActive = pFrame->MDIGetActiveHwnd() == pChild->GetSafeHwnd() && !pFrame->IsIconic();
    CPoint ptOffset(0, 0);
    HBITMAP hBitmap = pChild->GetCustomLivePreview(bActive, ptOffset);
    if (hBitmap == nullptr) {
        CWnd* pPreview = pChild->GetPreviewWindow();
        if (pPreview == nullptr)
            return 0;
        CRect rect;
        pPreview->GetWindowRect(&rect);
        // The preview is drawn over the frame, so its position is needed in the frame's client
        // coordinates. A view at screen (310, 220) in a frame whose client area starts at (300,
        // 100) gets the offset (10, 120).
        ptOffset = rect.TopLeft();
        pFrame->ScreenToClient(&ptOffset);
        // The window's own size is passed as the limit, so a window of at least 5 by 5 pixels is
        // rendered at its full size.
        hBitmap = pChild->RenderPreviewBitmap(rect.Width(), rect.Height());
    }
    if (hBitmap == nullptr)
        return 0;
    POINT pt = ptOffset;
    g_dockingSeams.dwmSetIconicLivePreviewBitmap(m_hWnd, hBitmap, &pt, 0);
    ::DeleteObject(hBitmap);
    return 0;
}

void CZUDPMDITabProxyWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    if (m_pRelatedMDIChild != nullptr)
        m_pRelatedMDIChild->OnProxyActivate(nState, pWndOther, bMinimized);
}

int CZUDPMDITabProxyWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    if (m_pRelatedMDIChild == nullptr)
        return 0;
    return m_pRelatedMDIChild->OnProxyMouseActivate(pDesktopWnd, nHitTest, message);
}

void CZUDPMDITabProxyWnd::OnSysCommand(UINT nID, LPARAM lParam)
{
    CZUDPMDIChildWnd* pChild = m_pRelatedMDIChild;
    if (pChild == nullptr)
        return;
    // Windows uses the low four bits of the command for itself, so they are masked off before the
    // comparison.
    if ((nID & 0xFFF0) == SC_CLOSE) {
        Default();   // ends in WM_CLOSE
        return;
    }
    // Minimizing from the taskbar button leaves the active document alone.
    if ((nID & 0xFFF0) != SC_MINIMIZE)
        pChild->ActivateFromTaskbar();
    // Minimize, maximize and restore are meant for the frame; the proxy has no visible window on
    // which they could act.
    if (IsLiveWindow(pChild->m_pMDIFrame))
        pChild->m_pMDIFrame->SendMessage(WM_SYSCOMMAND, nID, lParam);
}

void CZUDPMDITabProxyWnd::OnClose()
{
    // The default handling is left out, since it would destroy the proxy while the child still
    // lives. The child may refuse to close; if it does close, UnregisterTaskbarTab removes the
    // proxy.
    if (m_pRelatedMDIChild != nullptr)
        m_pRelatedMDIChild->CloseFromTaskbar();
}

// ===========================================================================
// The MDI child

BEGIN_MESSAGE_MAP(CZUDPMDIChildWnd, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_MDIACTIVATE, &CZUDPMDIChildWnd::OnMDIActivate)
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_STYLECHANGED()
    ON_WM_SHOWWINDOW()
    ON_MESSAGE(WM_SETTEXT, &CZUDPMDIChildWnd::OnSetText)
    ON_MESSAGE(WM_SETICON, &CZUDPMDIChildWnd::OnSetIcon)
    ON_WM_ERASEBKGND()
    ON_WM_GETMINMAXINFO()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCACTIVATE()
    ON_WM_NCHITTEST()
    ON_WM_NCMOUSEMOVE()
    ON_WM_NCRBUTTONUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_REGISTERED_MESSAGE(ZUDM_CHANGEVISUALMANAGER, &CZUDPMDIChildWnd::OnChangeVisualManager)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CZUDPMDIChildWnd::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CZUDPMDIChildWnd::CZUDPMDIChildWnd() : CZUDPFrameDockSite(this) {}

CZUDPMDIChildWnd::~CZUDPMDIChildWnd() { ForgetFrame(this); }

// Null when the frame has gone or its MDI client is not subclassed. Callers take that as having no
// tabs, so the result has to be tested each time.
CZUDPMainClientAreaWnd* CZUDPMDIChildWnd::GetClientArea() const
{
    if (!IsLiveWindow(m_pMDIFrame))
        return nullptr;
    CZUDPMainClientAreaWnd& area = m_pMDIFrame->GetClientArea();
    return area.GetSafeHwnd() != nullptr ? &area : nullptr;
}

BOOL CZUDPMDIChildWnd::IsInTabGroupsMode() const
{
    CZUDPMainClientAreaWnd* pArea = GetClientArea();
    return pArea != nullptr && pArea->IsTabGroupsMode();
}

CString CZUDPMDIChildWnd::GetFrameText() const
{
    CString strText;
    if (m_hWnd != nullptr)
        GetWindowText(strText);
    return strText;
}

HICON CZUDPMDIChildWnd::GetTabIcon()
{
    if (m_hWnd == nullptr)
        return nullptr;
    HICON hIcon = (HICON)::SendMessageA(m_hWnd, WM_GETICON, ICON_SMALL, 0);
    // A window without an icon of its own falls back on the small icon of its class, and the
    // result can still be null.
    if (hIcon == nullptr)
        hIcon = (HICON)::GetClassLongPtrA(m_hWnd, GCLP_HICONSM);
    return hIcon;
}

CString CZUDPMDIChildWnd::GetDocumentPathName()
{
    CDocument* pDoc = GetActiveDocument();
    return pDoc != nullptr ? pDoc->GetPathName() : CString();
}

int CZUDPMDIChildWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    CWnd* pClient = GetParent();
    // The parent is the MDI client and the frame is the client's parent. In a frame of another
    // class m_pMDIFrame stays null, which later methods have to allow for.
    m_pMDIFrame = pClient != nullptr ? DYNAMIC_DOWNCAST(CZUDPMDIFrameWnd, pClient->GetParent()) : nullptr;
    // The missing WS_SYSMENU bit is what marks a tabbed child; ActivateFrame, OnStyleChanged and
    // TaskbarTabsApply go by the same bit.
    if ((lpCreateStruct->style & WS_SYSMENU) == 0 && pClient != nullptr) {
        // A tabbed child covers the client area with its borders outside.
        const ScopedRedrawOff redrawOff(pClient);
        CRect rectWindow;
        GetWindowRect(&rectWindow);
        pClient->ScreenToClient(&rectWindow);
        // The place asked for is kept as the classic window's place, to which OnStyleChanged
        // returns the child when it stops being tabbed.
        m_rectNormal = rectWindow;
        if (!IsInTabGroupsMode()) {
            CRect rect;
            pClient->GetClientRect(&rect);
            ::AdjustWindowRectEx(&rect, GetStyle(), FALSE, GetExStyle());
            // The rectangle has been enlarged so that the child's client area, not its window,
            // covers the MDI client. With borders of 4 and a caption of 23, an area of 800 by 600
            // gives (-4, -27, 804, 604), and the client clips the rest.
            SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    if (Default() == -1)
        return -1;
    m_Impl.m_bHadBorder = (lpCreateStruct->style & WS_BORDER) != 0;
    // A document window opened while another one shows a print preview
    // ends that preview first.
    if (m_pMDIFrame != nullptr && m_pMDIFrame->m_pPrintPreviewChild != nullptr &&
        m_pMDIFrame->m_pPrintPreviewChild != this)
        m_pMDIFrame->SendMessage(WM_CLOSE);
    CZUDPFrameImpl::AddFrameToList(this);
    // A refusal is not an error of creation: the child then lives without a taskbar button.
    RegisterTaskbarTab(nullptr);
    // Posted so that the caption and region are worked out once creation has finished.
    PostMessage(ZUDM_CHANGEVISUALMANAGER);
    if (HasTaskbarTab())
        UpdateTaskbarThumbnail();
    return 0;
}

void CZUDPMDIChildWnd::OnDestroy()
{
    // Done first, while the proxy and the frame still have their windows. TRUE also lifts the
    // thumbnail clip if this was the last button.
    UnregisterTaskbarTab(TRUE);
    // A child going while it shows the preview is only forgotten: its
    // views go with it.
    if (m_pMDIFrame != nullptr && m_pMDIFrame->m_pPrintPreviewChild == this)
        m_pMDIFrame->m_pPrintPreviewChild = nullptr;
    // The hosted pane has to leave before the child windows are destroyed below, or it would be
    // destroyed with them.
    ReturnHostedPane();
    CZUDPFrameImpl::RemoveFrameFromList(this);
    // The child's floating frames and child windows, by handle: each
    // destroyed frame leaves the dock manager's list.
    CArray<HWND, HWND> floating;
    // The handles are copied first because destroying a floating frame changes the list, which
    // would upset a walk in progress.
    const CObList& miniFrames = m_dockManager.GetMiniFrames();
    for (POSITION pos = miniFrames.GetHeadPosition(); pos != nullptr;) {
        CWnd* pMiniFrame = static_cast<CWnd*>(miniFrames.GetNext(pos));
        if (pMiniFrame != nullptr && pMiniFrame->GetSafeHwnd() != nullptr)
            floating.Add(pMiniFrame->GetSafeHwnd());
    }
    // Each handle is tested again, as destroying one floating frame can take another with it.
    for (int i = 0; i < floating.GetSize(); ++i)
        if (::IsWindow(floating[i]))
            ::DestroyWindow(floating[i]);
    DestroyChildWindows(m_hWnd);
    // A child destroyed without the client's WM_MDIDESTROY leaves its tab.
    if (CZUDPMainClientAreaWnd* pArea = GetClientArea())
        pArea->ForgetChild(m_hWnd);
    m_pTabGroup = nullptr;
    CMDIChildWnd::OnDestroy();
}

// Both children concerned get this message: wParam is the one losing the activation and lParam the
// one gaining it, so comparing lParam with m_hWnd tells which side this child is on.
LRESULT CZUDPMDIChildWnd::OnMDIActivate(WPARAM wParam, LPARAM lParam)
{
    // Shared by all children: activation messages caused by the work below only update the
    // floating frames and m_bActive, and do not start another round.
    static BOOL s_bInActivation = FALSE;
    const HWND hActivated = (HWND)lParam;
    const HWND hDeactivated = (HWND)wParam;
    const BOOL bActivate = hActivated == m_hWnd;
    m_dockManager.ToggleMiniFrames(bActivate);
    m_bActive = bActivate;
    LRESULT result = 0;
    if (!s_bInActivation) {
        s_bInActivation = TRUE;
        result = CMDIChildWnd::OnMDIActivate(wParam, lParam);
        CZUDPMainClientAreaWnd* pArea = GetClientArea();
        if (bActivate && pArea != nullptr)
            pArea->ActivateMDIChild(hActivated);
        // An OLE item active in place in this child, or in the frame, keeps
        // its bars in the MDI frame's border: the frame lays itself out
        // again for them.
        if (bActivate && IsLiveWindow(m_pMDIFrame) &&
            (m_pNotifyHook != nullptr || m_pMDIFrame->GetDockManager()->IsInPlaceActive()))
            g_globalUtils.ForceFrameRelayout(m_pMDIFrame->GetDockManager(), TRUE);
        if (TaskbarTabsApply() && HasTaskbarTab()) {
            UpdateTaskbarThumbnail();
            CZUDPMDIChildWnd* pOther = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, CWnd::FromHandlePermanent(hDeactivated));
            // The other child's picture is out of date as well, since it was on show until now.
            if (pOther != nullptr && pOther != this)
                pOther->UpdateTaskbarThumbnail();
            SetTaskbarTabActive();
        }
        s_bInActivation = FALSE;
    }
    if (HasTaskbarTab() && (!bActivate || TaskbarTabsApply()))
        return result;
    // Without a usable taskbar tab an empty rectangle lifts the clip, so the taskbar shows the
    // whole frame. SetTaskbarThumbnailClip ignores the call unless this child is the active one.
    SetTaskbarThumbnailClip(CRect());
    return result;
}

void CZUDPMDIChildWnd::OnSize(UINT nType, int cx, int cy)
{
    if (m_bBeingDestroyed)
        return;
    UpdateTaskbarThumbnail();
    m_bIsMinimized = nType == SIZE_MINIMIZED;
    if (m_Impl.IsCustomCaptionActive()) {
        CRect rectWindow;
        GetWindowRect(&rectWindow);
        UpdateCaptionRegion(SWP_FRAMECHANGED, rectWindow.Width(), rectWindow.Height());
    }
    // Minimizing, maximizing and leaving the maximized state go to the default MDI child
    // procedure, which keeps track of them for the client. A plain resize goes to CFrameWnd, past
    // CMDIChildWnd's own handler.
    if (nType == SIZE_MINIMIZED || nType == SIZE_MAXIMIZED || m_bWasMaximized) {
        Default();
        if (nType == SIZE_MAXIMIZED || (nType == SIZE_RESTORED && m_bWasMaximized))
            RecalcLayout(TRUE);
        // Updated after the test above, so the restore that follows a maximize still finds the
        // flag set and lays the child out again.
        m_bWasMaximized = nType == SIZE_MAXIMIZED;
    } else {
        CFrameWnd::OnSize(nType, cx, cy);
    }
    if (ShowsOwnCaption())
        m_Impl.LayoutCaptionButtons();
}

void CZUDPMDIChildWnd::OnSizing(UINT, LPRECT lpRect)
{
    Default();
    if (ProposesNewSize(this, lpRect))
        RepositionChildren();
}

BOOL CZUDPMDIChildWnd::ShowsOwnCaption() const
{
    // Both bits of WS_CAPTION must be set: a window with only a border has one of them and would
    // pass a test for non-zero. A maximized or grouped child does not draw its own caption,
    // whatever its style says.
    return m_hWnd != nullptr && (GetStyle() & WS_CAPTION) == WS_CAPTION && !IsZoomed() && !IsInTabGroupsMode();
}

void CZUDPMDIChildWnd::UpdateCaptionRegion(UINT nFlags, int cx, int cy)
{
    if (!IsInTabGroupsMode()) {
        m_Impl.UpdateWindowRegion(nFlags, cx, cy);
        return;
    }
    // A shape cut for a classic window would clip a child in a tab group, so it is removed; the
    // flag saves doing that again on later calls.
    if (m_Impl.m_bHasRegion) {
        SetWindowRgn(nullptr, TRUE);
        m_Impl.m_bHasRegion = FALSE;
    }
}

void CZUDPMDIChildWnd::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    // In full-screen mode a maximized document window may be as large as
    // the frame's full-screen window (with MDI tabs the tabs lay it out).
    CZUDPMainClientAreaWnd* pArea = GetClientArea();
    const BOOL bTabs = pArea != nullptr && (pArea->IsMDITabsMode() || pArea->IsTabGroupsMode());
    if (m_pMDIFrame != nullptr && m_pMDIFrame->GetFrameImpl().m_FullScreen.IsActive() && !bTabs) {
        m_pMDIFrame->GetFrameImpl().m_FullScreen.FillMinMaxInfo(lpMMI);
        return;
    }
    Default();
}

void CZUDPMDIChildWnd::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    // Ordinary size changes are dealt with in OnSize; here the region follows only a change of the
    // frame itself.
    if (lpwndpos != nullptr && (lpwndpos->flags & SWP_FRAMECHANGED) != 0)
        UpdateCaptionRegion(lpwndpos->flags, lpwndpos->cx, lpwndpos->cy);
    CMDIChildWnd::OnWindowPosChanged(lpwndpos);
}

void CZUDPMDIChildWnd::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    (void)bCalcValidRects;
    // A child without a border has no caption of Windows: the manager's
    // caption takes room at the top.
    if (lpncsp != nullptr && !IsInTabGroupsMode() && !IsZoomed() && m_Impl.IsCustomCaptionActive() &&
        (GetStyle() & WS_BORDER) == 0)
        lpncsp->rgrc[0].top += ::GetSystemMetrics(SM_CYCAPTION);
    // The default calculation comes after the caption's height was taken off, so the borders are
    // worked out within the reduced rectangle.
    Default();
}

void CZUDPMDIChildWnd::OnNcPaint()
{
    // The manager's painting is tried only for a classic child that is not maximized. If it
    // declines, Windows paints the frame.
    if (IsInTabGroupsMode() || IsZoomed() || !m_Impl.OnNcPaint())
        Default();
}

BOOL CZUDPMDIChildWnd::OnNcActivate(BOOL bActive)
{
    // The manager's caption is painted first; the MDI activation itself
    // must still happen, without Windows painting its caption over it.
    const BOOL bPainted = ShowsOwnCaption() && m_Impl.OnNcActivate(bActive);
    BOOL bResult;
    if (bPainted) {
        {
            // Redrawing is on again when this scope ends, which has to come before RedrawWindow
            // below, or that call would paint nothing.
            const ScopedRedrawOff redrawOff(this);
            bResult = BOOL(Default());
        }
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    } else {
        bResult = BOOL(Default());
    }
    UpdateTaskbarThumbnail();
    return bResult;
}

LRESULT CZUDPMDIChildWnd::OnNcHitTest(CPoint point)
{
    // Only a caption the child shows has caption buttons and a caption
    // band: a tabbed or maximized child's top is its view.
    const UINT nHit = ShowsOwnCaption() ? m_Impl.OnNcHitTest(point) : 0;
    // Zero means that m_Impl claims no part of the frame at this point, so Windows decides.
    return nHit != 0 ? LRESULT(nHit) : Default();
}

void CZUDPMDIChildWnd::OnNcMouseMove(UINT nHitTest, CPoint point)
{
    (void)nHitTest;
    if (ShowsOwnCaption() && m_Impl.IsCustomCaptionActive())
        m_Impl.TrackCaptionButtonHover(point);
    Default();
}

void CZUDPMDIChildWnd::OnNcRButtonUp(UINT nHitTest, CPoint point)
{
    // The caption of a document window that shows a pane offers the
    // pane's docking menu.
    CZUDPControlBar* pPane = DYNAMIC_DOWNCAST(CZUDPControlBar, m_pTabbedPane);
    // The menu appears only over a caption that a classic child shows and only while the pane
    // still has its window; otherwise the click is handled as usual.
    if (nHitTest == HTCAPTION && !IsZoomed() && IsLiveWindow(pPane)) {
        pPane->ShowDockingMenu(point);
        return;
    }
    Default();
}

void CZUDPMDIChildWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
    m_Impl.OnCaptionLButtonDown();
    Default();
}

void CZUDPMDIChildWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
    m_Impl.OnCaptionLButtonUp();
    Default();
}

void CZUDPMDIChildWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    (void)nFlags;
    if (ShowsOwnCaption())
        m_Impl.OnCaptionMouseMove(point);
    Default();
}

LRESULT CZUDPMDIChildWnd::OnChangeVisualManager(WPARAM, LPARAM)
{
    // In a tab group the child has no frame of its own to draw.
    if (m_pMDIFrame == nullptr || IsInTabGroupsMode())
        return 0;
    m_Impl.OnVisualManagerChanged();
    // With desktop composition off the caption is painted right here and does not wait for a paint
    // message.
    if (ShowsOwnCaption() && m_Impl.IsCustomCaptionActive() && !g_uiEnvironment.IsDwmCompositionEnabled())
        m_Impl.OnNcPaint();
    return 0;
}

LRESULT CZUDPMDIChildWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    return SendIdleUpdateToMiniFrames(wParam, lParam);
}

BOOL CZUDPMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    // With a popup menu open the key is left alone here, so that it can reach the frame's
    // translation and be used by the menu.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_pMDIFrame != nullptr &&
        IsLiveWindow(g_activePopupMenu))
        return FALSE;
    // Escape while this child's tab is dragged goes on to the frame, which
    // ends the drag of whichever of its windows holds the mouse.
    // In a library MDI frame the frame translates this child's keys, after
    // its own say (a key for a toolbar's control, customization, a
    // minimized frame).
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_pMDIFrame != nullptr)
        return CWnd::PreTranslateMessage(pMsg);
    return CMDIChildWnd::PreTranslateMessage(pMsg);
}

void CZUDPMDIChildWnd::DockBarAtSite(CZUDPBaseControlBar* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    (void)lpRect;
    if (pBar == nullptr)
        return;
    // With the class-wide switch off, a bar docked in a child loses its floating flag for good,
    // before the test below asks CanFloat again.
    if (!m_bEnableFloatingBarsInMDIChild && pBar->CanFloat())
        pBar->SetControlBarStyle(pBar->GetControlBarStyle() & ~DWORD(ZUDP_CBRS_FLOAT));
    if (pBar->CanBeDocked() || pBar->CanFloat()) {
        // A bar may reset its style with its sides (a toolbar makes itself
        // floatable): the style decided above stands.
        const DWORD dwControlBarStyle = pBar->GetControlBarStyle();
        pBar->SetDockableSides(CBRS_ALIGN_ANY);
        pBar->SetControlBarStyle(dwControlBarStyle);
        // The wished rectangle is not used: the dock manager chooses the place at the given site.
        m_dockManager.DockBarAtSite(pBar, nDockBarID, nullptr);
        return;
    }
    // A bar that can neither dock nor float is only made known to the dock manager.
    m_dockManager.RegisterBar(pBar, TRUE);
}

void CZUDPMDIChildWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    // The frame that holds the child knows which child previews, so that
    // closing the frame ends the preview instead.
    CZUDPMDIFrameWnd* pFrame = m_pMDIFrame;
    // A child with no recorded frame falls back on the program's main window, provided that is a
    // frame of this class.
    if (pFrame == nullptr)
        pFrame = DYNAMIC_DOWNCAST(CZUDPMDIFrameWnd, AfxGetMainWnd());
    // CZUDPMDIFrameWnd::OnClose and this class's OnCreate read the pointer to find a running
    // preview, so leaving the preview has to reset it to null.
    if (pFrame != nullptr)
        pFrame->m_pPrintPreviewChild = bPreview ? this : nullptr;
    SetPreviewModeOfSite(this, bPreview, pState);
}

void CZUDPMDIChildWnd::OnShowWindow(BOOL bShow, UINT nStatus)
{
    Default();
    (void)nStatus;
    // A borderless classic child with the manager's caption gets its frame
    // calculated once it shows (its caption room comes from WM_NCCALCSIZE).
    if (bShow && !IsInTabGroupsMode() && !IsZoomed() && m_Impl.IsCustomCaptionActive() &&
        (GetStyle() & WS_BORDER) == 0 && GetActiveDocument() == nullptr) {
        CRect rectWindow;
        GetWindowRect(&rectWindow);
        const UINT nFlags = SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE;
        // Setting the size it already has would make Windows calculate nothing. One pixel more and
        // back, 400 to 401 to 400 for example, gives two real changes, each with its
        // WM_NCCALCSIZE.
        SetWindowPos(nullptr, 0, 0, rectWindow.Width() + 1, rectWindow.Height(), nFlags);
        SetWindowPos(nullptr, 0, 0, rectWindow.Width(), rectWindow.Height(), nFlags);
    }
    // The child is shown once this message is done: the client area takes
    // it up then.
    CZUDPMainClientAreaWnd* pArea = GetClientArea();
    if (bShow && pArea != nullptr)
        pArea->PostMessage(CZUDPMainClientAreaWnd::kUpdateTabsMessage);
}

void CZUDPMDIChildWnd::OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct)
{
    Default();
    if (nStyleType != GWL_STYLE || lpStyleStruct == nullptr)
        return;
    // The taskbar button follows the style: a child with a system menu is a classic window and has
    // none. RegisterTaskbarTab does nothing if the button is there already.
    if (TaskbarTabsApply())
        RegisterTaskbarTab(nullptr);
    else
        UnregisterTaskbarTab(TRUE);
    const DWORD dwOld = lpStyleStruct->styleOld;
    const DWORD dwNew = lpStyleStruct->styleNew;
    // Exclusive-or leaves only the bits that changed, so a style change that keeps WS_SYSMENU as
    // it was, such as maximizing, ends here.
    if (((dwOld ^ dwNew) & WS_SYSMENU) == 0)
        return;
    CWnd* pClient = GetParent();
    if (pClient == nullptr)
        return;
    if ((dwNew & WS_SYSMENU) == 0) {
        // Turning tabbed: remember where the classic window was.
        if ((dwOld & (WS_MAXIMIZE | WS_MINIMIZE)) == 0) {
            // A maximized or minimized window is not at its normal place, so the rectangle is
            // taken only when neither bit was set; the one remembered before stays valid.
            CRect rect;
            GetWindowRect(&rect);
            pClient->ScreenToClient(&rect);
            m_rectNormal = rect;
        }
        // Tabbed children cover the client completely, so its sunken edge goes. Turning classic
        // again brings it back further down.
        if (pClient->GetExStyle() & WS_EX_CLIENTEDGE)
            pClient->ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
        if (IsInTabGroupsMode())
            return;
        CRect rect;
        pClient->GetClientRect(&rect);
        if (!rect.IsRectNull()) {
            ::AdjustWindowRectEx(&rect, GetStyle(), FALSE, GetExStyle());
            SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return;
    }
    // Turning classic again: back to the remembered place.
    if (IsInTabGroupsMode())
        return;
    pClient->ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    if (!IsZoomed()) {
        // A manager that shapes frames shapes the classic window again.
        if (m_Impl.IsCustomCaptionActive()) {
            // The window is moved back only at the end, so the region is cut for the remembered
            // size. The present size serves when none is remembered.
            const CSize size = !m_rectNormal.IsRectEmpty() ? m_rectNormal.Size() : CSize(0, 0);
            CRect rectWindow;
            GetWindowRect(&rectWindow);
            m_Impl.m_bHasRegion = CZUDPVisualManager::GetActiveManager()->UpdateFrameWindowRegion(
                this, size.cx != 0 ? size.cx : rectWindow.Width(), size.cy != 0 ? size.cy : rectWindow.Height());
        } else {
            ::SetWindowRgn(m_hWnd, nullptr, TRUE);
            m_Impl.m_bHasRegion = FALSE;
        }
    }
    if (!m_rectNormal.IsRectEmpty())
        SetWindowPos(nullptr, m_rectNormal.left, m_rectNormal.top, m_rectNormal.Width(), m_rectNormal.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CZUDPMDIChildWnd::OnSetText(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    // The text is stored first, because the tabs and the caption updated below read it back from
    // the window.
    const LRESULT result = Default();
    if (CZUDPMainClientAreaWnd* pArea = GetClientArea())
        pArea->UpdateMDITabs(TRUE);
    if (ShowsOwnCaption())
        m_Impl.OnSetText();
    if (HasTaskbarTab()) {
        // A null lParam is a request to clear the text and gives an empty string.
        CString strText = lParam != 0 ? CString(reinterpret_cast<LPCSTR>(lParam)) : CString();
        // The button's title follows the frame's style. For document Report in a frame titled
        // Editor it is Report - Editor with FWS_PREFIXTITLE and Editor - Report without it;
        // without FWS_ADDTOTITLE it is just Report.
        if (m_pMDIFrame != nullptr && (m_pMDIFrame->GetStyle() & FWS_ADDTOTITLE) != 0) {
            CString strTitle;
            m_pMDIFrame->GetWindowText(strTitle);
            if (m_pMDIFrame->GetStyle() & FWS_PREFIXTITLE)
                strText = strText + " - " + strTitle;
            else
                strText = strTitle + " - " + strText;
        }
        m_wndTaskbarProxy.SetWindowText(strText);
    }
    return result;
}

LRESULT CZUDPMDIChildWnd::OnSetIcon(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    if (CZUDPMainClientAreaWnd* pArea = GetClientArea())
        pArea->UpdateMDITabs(FALSE);
    return result;
}

BOOL CZUDPMDIChildWnd::OnEraseBkgnd(CDC* pDC)
{
    (void)pDC;
    // TRUE reports the background as done. The view or pane covers this area, and erasing it first
    // would only make it flicker.
    return TRUE;
}

void CZUDPMDIChildWnd::ActivateFrame(int nCmdShow)
{
    if (m_bTabbedShowMaximized || GetClientArea() == nullptr) {
        // A tabbed child is shown maximized whatever was asked for, but tab groups place their
        // children themselves, so the next test puts that back to normal.
        if (m_hWnd != nullptr && (GetStyle() & WS_SYSMENU) == 0)
            nCmdShow = SW_SHOWMAXIMIZED;
        if (IsInTabGroupsMode())
            nCmdShow = SW_SHOWNORMAL;
        CMDIChildWnd::ActivateFrame(nCmdShow);
        return;
    }
    CWnd* pClient = GetParent();
    {
        // Here the activation happens with the client's redrawing off, and one full repaint
        // afterwards shows the result without the steps between.
        const ScopedRedrawOff redrawOff(pClient);
        CMDIChildWnd::ActivateFrame(nCmdShow);
    }
    pClient->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// --- the taskbar button -------------------------------------------------------

BOOL CZUDPMDIChildWnd::TaskbarTabsApply()
{
    // A button needs a live tabbed child that permits one and a system that has taskbar tabs.
    if (m_hWnd == nullptr || !CanShowOnTaskbarTabs() || !g_dockingSeams.taskbarTabsSupported() ||
        (GetStyle() & WS_SYSMENU) != 0)
        return FALSE;
    CZUDPWorkspace* pWorkspace = GetWorkspaceInstance();
    // A program without a workspace object counts as having taskbar interaction enabled.
    return pWorkspace == nullptr || pWorkspace->IsTaskbarInteractionEnabled();
}

// Makes the proxy, registers it with the taskbar, gives it its position and lets the desktop
// window manager ask for pictures. It may be called repeatedly: an existing button just returns
// TRUE. A null pInsertBefore means the place is found from the order of the tabs.
BOOL CZUDPMDIChildWnd::RegisterTaskbarTab(CZUDPMDIChildWnd* pInsertBefore)
{
    if (!TaskbarTabsApply())
        return FALSE;
    if (HasTaskbarTab())
        return TRUE;
    if (m_pMDIFrame == nullptr)
        return FALSE;
    // Set before the proxy's window exists, as its handlers find the document through this
    // pointer.
    m_wndTaskbarProxy.m_pRelatedMDIChild = this;
    CString strClass;
    // Registering a window class can throw. That costs the child its taskbar button but must not
    // end the creation of the document window.
    try {
        strClass = g_uiEnvironment.RegisterWindowClass("ZUDP_TASKBAR_TAB");
    } catch (...) {
        return FALSE;
    }
    CString strText;
    GetWindowText(strText);
    // The proxy is a real window of 10 by 10 pixels far off screen. It is there to own the taskbar
    // button and answer its messages, not to be seen.
    if (!m_wndTaskbarProxy.CreateEx(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, strClass, strText,
                                    WS_POPUP | WS_OVERLAPPEDWINDOW, CRect(-32000, -32000, -31990, -31990), nullptr, 0))
        return FALSE;
    const HWND hProxy = m_wndTaskbarProxy.GetSafeHwnd();
    // Any refused step means no taskbar button at all: a button that is
    // half made would answer nothing the taskbar asks.
    if (!g_dockingSeams.taskbarRegisterTab(hProxy, m_pMDIFrame->GetSafeHwnd())) {
        m_wndTaskbarProxy.DestroyWindow();
        return FALSE;
    }
    if (pInsertBefore == nullptr) {
        if (CZUDPMainClientAreaWnd* pArea = GetClientArea())
            pInsertBefore = pArea->GetNextTaskbarChild(this);
    }
    // If no child follows, or the one that follows has no proxy, the handle is null and the button
    // goes to the end.
    const HWND hBefore = pInsertBefore != nullptr ? pInsertBefore->m_wndTaskbarProxy.GetSafeHwnd() : nullptr;
    if (!g_dockingSeams.taskbarSetTabOrder(hProxy, hBefore)) {
        // The taskbar has to forget the window before it is destroyed, the reverse of the order in
        // which it was set up.
        g_dockingSeams.taskbarUnregisterTab(hProxy);
        m_wndTaskbarProxy.DestroyWindow();
        return FALSE;
    }
    const BOOL bTrue = TRUE;
    g_dockingSeams.dwmSetWindowAttribute(hProxy, kDwmHasIconicBitmap, &bTrue, sizeof(bTrue));
    g_dockingSeams.dwmSetWindowAttribute(hProxy, kDwmForceIconicRepresentation, &bTrue, sizeof(bTrue));
    g_dockingSeams.taskbarSetTabProperties(hProxy, kTaskbarTabProperties);
    // Set last, so a registration that was refused on the way leaves the child without a recorded
    // button.
    m_bTaskbarTabRegistered = TRUE;
    return TRUE;
}

void CZUDPMDIChildWnd::UnregisterTaskbarTab(BOOL bResetClip)
{
    if (HasTaskbarTab()) {
        g_dockingSeams.taskbarUnregisterTab(m_wndTaskbarProxy.GetSafeHwnd());
        m_wndTaskbarProxy.DestroyWindow();
    }
    // Cleared even when there was no button, so the method can be called at any stage of teardown.
    m_bTaskbarTabRegistered = FALSE;
    if (bResetClip && IsLiveWindow(m_pMDIFrame) &&
        m_pMDIFrame->CountTaskbarTabChildren() == 0 && g_dockingSeams.taskbarTabsSupported())
        g_dockingSeams.taskbarSetThumbnailClip(m_pMDIFrame->GetSafeHwnd(), nullptr);
}

void CZUDPMDIChildWnd::UpdateTaskbarThumbnail()
{
    if (!HasTaskbarTab() || !TaskbarTabsApply())
        return;
    // An empty rectangle stands for no clipping, so with m_bClipToChild off the thumbnail shows
    // the whole frame.
    SetTaskbarThumbnailClip(m_bClipToChild ? GetThumbnailClipRect() : CRect());
    // The pictures the desktop window manager holds are discarded; it asks the proxy for new ones
    // when it next needs them.
    g_dockingSeams.dwmInvalidateIconicBitmaps(m_wndTaskbarProxy.GetSafeHwnd());
}

void CZUDPMDIChildWnd::SetTaskbarTabOrder(CZUDPMDIChildWnd* pInsertBefore)
{
    if (!HasTaskbarTab())
        return;
    // A null child, or one without a proxy window, gives a null handle, which moves the button to
    // the end.
    const HWND hBefore = pInsertBefore != nullptr ? pInsertBefore->m_wndTaskbarProxy.GetSafeHwnd() : nullptr;
    g_dockingSeams.taskbarSetTabOrder(m_wndTaskbarProxy.GetSafeHwnd(), hBefore);
}

void CZUDPMDIChildWnd::SetTaskbarTabActive()
{
    if (HasTaskbarTab() && m_pMDIFrame != nullptr)
        g_dockingSeams.taskbarSetTabActive(m_wndTaskbarProxy.GetSafeHwnd(), m_pMDIFrame->GetSafeHwnd());
}

void CZUDPMDIChildWnd::SetTaskbarThumbnailClip(CRect rect)
{
    // The clip belongs to the frame's thumbnail, not to the child's, so only the active child may
    // set it.
    if (!IsLiveWindow(m_pMDIFrame) || !g_dockingSeams.taskbarTabsSupported() ||
        m_pMDIFrame->MDIGetActiveHwnd() != m_hWnd)
        return;
    if (rect.IsRectEmpty()) {
        g_dockingSeams.taskbarSetThumbnailClip(m_pMDIFrame->GetSafeHwnd(), nullptr);
        return;
    }
    // The taskbar wants the clip in the frame's client coordinates. With the client area at screen
    // (300, 100), a child at (310, 220, 710, 520) becomes (10, 120, 410, 420).
    m_pMDIFrame->ScreenToClient(&rect);
    RECT clip = rect;
    g_dockingSeams.taskbarSetThumbnailClip(m_pMDIFrame->GetSafeHwnd(), &clip);
}

void CZUDPMDIChildWnd::SetTaskbarTabIcon(HICON hIcon)
{
    if (HasTaskbarTab())
        m_wndTaskbarProxy.SendMessage(WM_SETICON, ICON_SMALL, LPARAM(hIcon));
}

// Gives screen coordinates, which SetTaskbarThumbnailClip converts. Without a window the result is
// empty, and that means no clip.
CRect CZUDPMDIChildWnd::GetThumbnailClipRect() const
{
    CRect rect;
    if (m_hWnd != nullptr)
        GetWindowRect(&rect);
    return rect;
}

void CZUDPMDIChildWnd::ActivateFromTaskbar()
{
    CZUDPMDIFrameWnd* pFrame = DYNAMIC_DOWNCAST(CZUDPMDIFrameWnd, GetTopLevelParent());
    if (pFrame == nullptr)
        return;
    // The child becomes the active document first, so the frame already shows it when it comes to
    // the front. The value -1 asks for the default way of showing, which ActivateFrame replaces
    // for a tabbed child.
    ActivateFrame(-1);
    ::SetForegroundWindow(pFrame->GetSafeHwnd());
    // A minimized frame has to be restored; showing it would leave it minimized.
    pFrame->ShowWindow(pFrame->IsIconic() ? SW_RESTORE : SW_SHOW);
    SetFocus();
}

void CZUDPMDIChildWnd::OnProxyActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    (void)pWndOther;
    (void)bMinimized;
    // Activation by a mouse click is left to OnProxyMouseActivate, so one click does not activate
    // the document twice.
    if (nState != WA_CLICKACTIVE)
        ActivateFromTaskbar();
}

int CZUDPMDIChildWnd::OnProxyMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    (void)pDesktopWnd;
    (void)nHitTest;
    if (message == WM_LBUTTONUP)
        ActivateFromTaskbar();
    return MA_ACTIVATE;
}

void CZUDPMDIChildWnd::CloseFromTaskbar()
{
    // A disabled frame has a modal dialog open. Closing a document beneath it is refused, and the
    // request is dropped.
    if (!IsLiveWindow(m_pMDIFrame) || !m_pMDIFrame->IsWindowEnabled())
        return;
    // The save prompt of a changed document shows over that document.
    CDocument* pDoc = GetActiveDocument();
    if (pDoc != nullptr && pDoc->IsModified())
        ActivateFromTaskbar();
    // Posted, so the proxy's own close message is finished before the child, and the proxy with
    // it, is destroyed.
    PostMessage(WM_CLOSE);
}

CWnd* CZUDPMDIChildWnd::GetPreviewWindow()
{
    if (m_hWnd == nullptr)
        return nullptr;
    // The view is found by its id at any depth, so splitters between it and the child do not
    // matter. Without one the first child window serves. The object returned may be a temporary
    // one and should not be kept.
    HWND hView = FindDescendant(m_hWnd, kMDIViewId);
    if (hView == nullptr)
        hView = ::GetWindow(m_hWnd, GW_CHILD);
    return hView != nullptr ? CWnd::FromHandle(hView) : nullptr;
}

// Draws the preview window at full size into one bitmap and shrinks or stretches that into a
// second, which fits the limits and keeps the proportions. The caller owns the returned bitmap and
// must delete it; null means that there was no window or no bitmap.
HBITMAP CZUDPMDIChildWnd::RenderPreviewBitmap(int nMaxWidth, int nMaxHeight)
{
    CWnd* pSource = GetPreviewWindow();
    if (pSource == nullptr)
        return nullptr;
    CRect rectSource;
    pSource->GetWindowRect(&rectSource);
    const CSize sizeSource(std::max<int>(rectSource.Width(), 5), std::max<int>(rectSource.Height(), 5));
    CSize sizeTarget(std::max(nMaxWidth, 5), std::max(nMaxHeight, 5));
    // The smaller ratio wins, so that both sides fit. A source of 1000 by 500 with a limit of 200
    // by 120 gives 0.2 and 0.24, thus 200 by 100.
    const double dScale = std::min(double(sizeTarget.cx) / sizeSource.cx, double(sizeTarget.cy) / sizeSource.cy);
    // A very wide or tall window still gives a bitmap of one pixel or more.
    sizeTarget.cx = std::max(1, int(sizeSource.cx * dScale));
    // A source of 2000 by 5 with a limit of 200 by 120 has the scale 0.1. Its height of 0.5 is cut
    // to 0 and then raised to 1, as a bitmap of height 0 could not be made.
    sizeTarget.cy = std::max(1, int(sizeSource.cy * dScale));

    LPVOID pTargetBits = nullptr;
    // DIB sections give direct access to the pixels, which the loops below need to set the alpha
    // bytes.
    HBITMAP hTarget = CZUDPDrawManager::Create32BitDibSection(sizeTarget, &pTargetBits);
    if (hTarget == nullptr)
        return nullptr;
    LPVOID pSourceBits = nullptr;
    HBITMAP hSource = CZUDPDrawManager::Create32BitDibSection(sizeSource, &pSourceBits);
    if (hSource == nullptr) {
        ::DeleteObject(hTarget);
        return nullptr;
    }
    HDC hdcTarget = ::CreateCompatibleDC(nullptr);
    HDC hdcSource = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOldTarget = ::SelectObject(hdcTarget, hTarget);
    HGDIOBJ hOldSource = ::SelectObject(hdcSource, hSource);
    const RECT rectFill = {0, 0, sizeSource.cx, sizeSource.cy};
    ::FillRect(hdcSource, &rectFill, HBRUSH(g_uiEnvironment.m_brushWindow.GetSafeHandle()));

    // The window may draw its own picture into the DC and answer with a non-zero value; all the
    // standard drawing is then skipped.
    if (pSource->SendMessage(ZUDM_ON_PREPARE_TASKBAR_PREVIEW, WPARAM(hdcSource)) == 0) {
        const LPARAM kPrintAll = PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN;
        CView* pView = DYNAMIC_DOWNCAST(CView, CWnd::FromHandlePermanent(pSource->GetSafeHwnd()));
        // A view with no child windows can be drawn by its own OnDraw. One with children, or a
        // window that is no view, is asked to print itself, which includes the children.
        if (pView == nullptr || ::GetWindow(pView->GetSafeHwnd(), GW_CHILD) != nullptr) {
            pSource->SendMessage(WM_PRINT, WPARAM(hdcSource), kPrintAll);
        } else {
            CDC dc;
            dc.Attach(hdcSource);
            if (pView->IsKindOf(RUNTIME_CLASS(CScrollView))) {
                // Scroll views draw their visible part from the origin.
                ::SetViewportOrgEx(hdcSource, 0, 0, nullptr);
                ::SetWindowOrgEx(hdcSource, 0, 0, nullptr);
                ::SetMapMode(hdcSource, MM_TEXT);
            }
            pView->OnPrepareDC(&dc, nullptr);
            pView->OnDraw(&dc);
            // Without this the CDC would delete the handle when it goes out of scope, and the DC
            // is still needed for the stretch below.
            dc.Detach();
        }
    }
    ::GdiFlush();
    // The preview is opaque.
    DWORD* pPixel = static_cast<DWORD*>(pSourceBits);
    // GDI drawing leaves the alpha byte at 0, which would count as transparent: 0x00336699 becomes
    // 0xFF336699. The flush above matters, since GDI may still hold back drawing when the bits are
    // read directly.
    for (LONG i = 0; i < LONG(sizeSource.cx) * sizeSource.cy; ++i)
        pPixel[i] |= 0xFF000000;
    // HALFTONE averages the pixels when the picture shrinks in both directions, and it needs the
    // brush origin set after it.
    if (sizeTarget.cx < sizeSource.cx && sizeTarget.cy < sizeSource.cy) {
        ::SetStretchBltMode(hdcTarget, HALFTONE);
        ::SetBrushOrgEx(hdcTarget, 0, 0, nullptr);
    }
    ::StretchBlt(hdcTarget, 0, 0, sizeTarget.cx, sizeTarget.cy, hdcSource, 0, 0, sizeSource.cx, sizeSource.cy, SRCCOPY);
    ::GdiFlush();
    // Stretching may drop the alpha bytes: the bitmap handed on is made
    // opaque too.
    DWORD* pTargetPixel = static_cast<DWORD*>(pTargetBits);
    for (LONG i = 0; i < LONG(sizeTarget.cx) * sizeTarget.cy; ++i)
        pTargetPixel[i] |= 0xFF000000;
    ::SelectObject(hdcSource, hOldSource);
    ::SelectObject(hdcTarget, hOldTarget);
    ::DeleteDC(hdcSource);
    ::DeleteDC(hdcTarget);
    ::DeleteObject(hSource);
    // Both bitmaps were taken out of their DCs before those were deleted, so the one returned is
    // free to be selected elsewhere or deleted.
    return hTarget;
}

LRESULT CZUDPMDIFrameWnd::OnExitSizeMove(WPARAM, LPARAM)
{
    m_Impl.OnFrameExitSizeMove();
    return 0;
}

LRESULT CZUDPMDIFrameWnd::OnFrameMenuChar(WPARAM wParam, LPARAM lParam)
{
    // A key that m_Impl does not claim goes to the default procedure with its arguments unchanged.
    if (m_Impl.OnMenuCharMessage(wParam))
        return LRESULT(0xFFFF0002);
    return CMDIFrameWnd::DefWindowProc(WM_MENUCHAR, wParam, lParam);
}

LRESULT CZUDPMDIFrameWnd::OnDwmCompositionChanged(WPARAM, LPARAM)
{
    m_Impl.OnDwmCompositionChanged();
    return 0;
}

LRESULT CZUDPMDIFrameWnd::OnPowerBroadcast(WPARAM wParam, LPARAM)
{
    // The default answer is the one returned to Windows; m_Impl is told of the event afterwards
    // and has no say in it.
    const LRESULT result = Default();
    m_Impl.OnPowerBroadcast(wParam);
    return result;
}
