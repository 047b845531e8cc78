/*
 * Gives frame windows a shared docking site and builds the single-document frame on it. The
 * frame's message handlers mostly forward to two members: m_Impl for caption, menus, ribbon and
 * commands, and m_dockManager for the docked bars and the area they leave free. Layout runs in
 * that order too: bars first, then the client pane is fitted into what remains. The open popup
 * menu is tracked in the global g_activePopupMenu, which the menu hooks set and clear and the idle
 * update walks. Entering preview records the showing frame, and closing the recorder then ends the
 * preview instead of the frame.
 */
#include "ui/docking/ZUDPFrameWnd.h"

#include "framework/win/FrameworkSeams.h"
#include "framework/win/PreviewView.h"
#include "framework/win/CommandIds.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPDropDownToolbarButton.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPPrintPreviewView.h"
#include "ui/foundation/ZUDPKeyboardManager.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/ribbon/ZUDPRibbonBar.h"

#include <vector>

IMPLEMENT_DYNCREATE(CZUDPFrameWnd, CFrameWnd)

namespace {

// A frame that is not in the list is left alone, so the destructor can call this whether or not
// the frame was removed earlier.
void RemoveFrame(CObject* pFrame)
{
    POSITION pos = g_frameList.Find(pFrame);
    if (pos != nullptr)
        g_frameList.RemoveAt(pos);
}

} // namespace

BOOL CZUDPFrameDockSite::PreparePopupMenu(CZUDPPopupMenu* pMenu)
{
    g_activePopupMenu = pMenu;
    return TRUE;
}

BOOL CZUDPFrameDockSite::OnFillCustomizeMenu(CZUDPPopupMenu* pMenu, UINT uiToolbarResId)
{
    CZUDPFrameImpl::AddResourceButtons(pMenu, uiToolbarResId);
    return TRUE;
}

// The global is cleared only while it still names this menu; if another menu has become active in
// the meantime, its entry survives the late close.
void CZUDPFrameDockSite::OnClosePopupMenu(CZUDPPopupMenu* pMenu)
{
    if (g_activePopupMenu == pMenu)
        g_activePopupMenu = nullptr;
}

// Tries each frame class in turn through its runtime class and returns that object's own dock
// manager. Null comes back for a null window and for a window of no listed class, so callers must
// test the result.
CZUDPDockManager* DockManagerOfFrame(CWnd* pFrame)
{
    if (pFrame == nullptr)
        return nullptr;
    if (CZUDPFrameWnd* pSdi = DYNAMIC_DOWNCAST(CZUDPFrameWnd, pFrame))
        return pSdi->GetDockManager();
    if (CZUDPMDIFrameWnd* pMdi = DYNAMIC_DOWNCAST(CZUDPMDIFrameWnd, pFrame))
        return pMdi->GetDockManager();
    if (CZUDPOleIPFrameWnd* pInPlace = DYNAMIC_DOWNCAST(CZUDPOleIPFrameWnd, pFrame))
        return pInPlace->GetDockManager();   // the document in-place frame among them
    if (CZUDPMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, pFrame))
        return pChild->GetDockManager();
    if (CZUDPOleCntrFrameWnd* pContainer = DYNAMIC_DOWNCAST(CZUDPOleCntrFrameWnd, pFrame))
        return pContainer->GetDockManager();
    return nullptr;
}

// An MDI child counts only when the caller asks for it with bMDIChild; otherwise it falls through
// to null. An OLE container frame gets null as well, although DockManagerOfFrame accepts it.
CZUDPFrameDockSite* ButtonTooltipSiteOf(CWnd* pFrame, BOOL bMDIChild)
{
    if (pFrame == nullptr)
        return nullptr;
    if (CZUDPMDIFrameWnd* pMdi = DYNAMIC_DOWNCAST(CZUDPMDIFrameWnd, pFrame))
        return pMdi;
    if (CZUDPFrameWnd* pSdi = DYNAMIC_DOWNCAST(CZUDPFrameWnd, pFrame))
        return pSdi;
    if (bMDIChild) {
        if (CZUDPMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, pFrame))
            return pChild;
    }
    if (CZUDPOleIPFrameWnd* pInPlace = DYNAMIC_DOWNCAST(CZUDPOleIPFrameWnd, pFrame))
        return pInPlace;
    return nullptr;
}

// Only the MDI and single-document frames yield an implementation object here. For other windows
// the result is null, which RegisterBar takes to mean that there is no ribbon to remember.
CZUDPFrameImpl* FrameImplOf(CWnd* pFrame)
{
    if (pFrame == nullptr)
        return nullptr;
    if (CZUDPMDIFrameWnd* pMdi = DYNAMIC_DOWNCAST(CZUDPMDIFrameWnd, pFrame))
        return &pMdi->GetFrameImpl();
    if (CZUDPFrameWnd* pSdi = DYNAMIC_DOWNCAST(CZUDPFrameWnd, pFrame))
        return &pSdi->GetFrameImpl();
    return nullptr;
}

// Destroys the frame's direct children except hWndStays, sliders last. The handles are collected
// before anything is destroyed, because destroying a window during the GW_HWNDNEXT walk would
// break the chain.
void CZUDPFrameDockSite::DestroyChildWindows(HWND hFrame, HWND hWndStays)
{
    CArray<HWND, HWND> windows;
    for (int nPass = 0; nPass < 2; ++nPass) {
        for (HWND hChild = ::GetWindow(hFrame, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
            if (hChild == hWndStays)
                continue;
            CWnd* pChild = CWnd::FromHandlePermanent(hChild);
            const BOOL bSlider = pChild != nullptr && pChild->IsKindOf(RUNTIME_CLASS(CZUDPSlider));
            // Pass 0 takes the ordinary children and pass 1 the sliders: children A, slider S, B
            // end up in the list as A, B, S. A window without a permanent CWnd counts as ordinary.
            if (bSlider == (nPass == 1))
                windows.Add(hChild);
        }
    }
    for (int i = 0; i < windows.GetSize(); ++i) {
        const HWND hChild = windows[i];
        // Destroying an earlier entry may have destroyed this window too or moved it to another
        // parent, so both are checked again just before the call.
        if (::IsWindow(hChild) && ::GetParent(hChild) == hFrame)
            ::DestroyWindow(hChild);
    }
}

// Windows destroys a menu that is still attached to a window together with that window, so the
// default menu is destroyed here only when it is not the one attached. Both stored copies of the
// handle are dropped either way, so neither can be used afterwards.
void CZUDPFrameDockSite::ReleaseDefaultMenu(CFrameWnd* pFrame, CZUDPFrameImpl& impl)
{
    const HMENU hMenu = pFrame->m_hMenuDefault;
    const HWND hWnd = pFrame->GetSafeHwnd();
    const BOOL bShown = IsLiveWindow(hWnd) && ::GetMenu(hWnd) == hMenu;
    if (hMenu != nullptr && !bShown && ::IsMenu(hMenu))
        ::DestroyMenu(hMenu);
    pFrame->m_hMenuDefault = nullptr;
    if (impl.m_hDefaultMenu == hMenu)
        impl.m_hDefaultMenu = nullptr;
}

void CZUDPFrameDockSite::DestroyFrameContents(CFrameWnd* pFrame, HWND hWndStays)
{
    if (pFrame->m_hAccelTable != nullptr) {
        ::DestroyAcceleratorTable(pFrame->m_hAccelTable);
        pFrame->m_hAccelTable = nullptr;
        // The handle may come back for another table: the keyboard
        // manager's copy of this one must not answer for it.
        CZUDPKeyboardManager::FreeAcceleratorCaches();
    }
    // Layout is switched off before the children go, so that the dock manager does not rearrange
    // bars while they are being destroyed one after another.
    m_dockManager.EnableLayout(FALSE);
    DestroyChildWindows(pFrame->GetSafeHwnd(), hWndStays);
}

// Compares sizes only, so a pure move gives FALSE: a window spanning 100 to 500 and a proposal of
// 150 to 550 are both 400 wide. A null rectangle or a missing window also gives FALSE.
BOOL CZUDPFrameDockSite::ProposesNewSize(CWnd* pWnd, LPCRECT lpRect)
{
    if (lpRect == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return FALSE;
    CRect rectWindow;
    pWnd->GetWindowRect(&rectWindow);
    return rectWindow.Width() != lpRect->right - lpRect->left || rectWindow.Height() != lpRect->bottom - lpRect->top;
}

LRESULT CZUDPFrameDockSite::SendIdleUpdateToMiniFrames(WPARAM wParam, LPARAM lParam)
{
    m_dockManager.SendMessageToMiniFrames(WM_IDLEUPDATECMDUI, wParam, lParam);
    // The open popup menus are top-level windows of their own that the
    // thread's idle step passes by: the frame they belong to updates them
    // (their items' states; a ribbon popup opened from a key tip enters its
    // key-tip level there).  Collected first, by handle: an update may
    // close popups.
    const HWND hFrame = m_pSiteFrame != nullptr ? m_pSiteFrame->GetSafeHwnd() : nullptr;
    // GetParent returns the owner for an owned top-level window, so child frames and owned frames
    // both stop here; only a frame with neither updates the popups.
    if (hFrame == nullptr || ::GetParent(hFrame) != nullptr)
        return 0;
    std::vector<HWND> popups;
    // The walk goes from the active popup up through its parent menus; the limit of 64 ends it
    // even if the parent chain were to loop.
    for (CZUDPPopupMenu* pPopup = g_activePopupMenu; IsLiveWindow(pPopup) && popups.size() < 64;
         pPopup = pPopup->FindParentMenu()) {
        // GA_ROOTOWNER follows parents and owners to the end, which leaves out popups that belong
        // to another frame.
        if (::GetAncestor(pPopup->m_hWnd, GA_ROOTOWNER) == hFrame)
            popups.push_back(pPopup->m_hWnd);
    }
    for (HWND hPopup : popups) {
        // The handle is looked up anew for each popup, since updating an earlier one may have
        // destroyed it.
        CWnd* pPopup = ::IsWindow(hPopup) ? CWnd::FromHandlePermanent(hPopup) : nullptr;
        if (pPopup != nullptr && ::IsWindowVisible(hPopup))
            pPopup->SendMessageToDescendants(WM_IDLEUPDATECMDUI, wParam, lParam, TRUE, TRUE);
    }
    // So are the open drop-down windows of its toolbars' buttons.
    CZUDPDropDownFrame::SendIdleUpdateOfFrame(hFrame, wParam, lParam);
    return 0;
}

// The docked bars are laid out first because the free rectangle is read from the dock manager
// afterwards. RepositionBars then starts from that rectangle, and the first pane gets what is left
// after the border is taken off. The border is copied because the call wants a non-const
// rectangle.
void CZUDPFrameDockSite::LayoutFrame(CFrameWnd* pFrame, const CRect& rectBorder)
{
    m_dockManager.LayoutDockedBars(nullptr);
    CRect rectClient = m_dockManager.GetClientAreaRect();
    CRect rectBorders = rectBorder;
    pFrame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &rectBorders, &rectClient);
}

// Does nothing unless the dock manager is in a valid preview and the active view is this library's
// preview view with a live window, so it can be called after an ordinary layout.
void CZUDPFrameDockSite::FitPreviewViewToDockArea(CFrameWnd* pFrame)
{
    if (!m_dockManager.IsPrintPreviewValid() || pFrame == nullptr)
        return;
    CView* pView = pFrame->GetActiveView();
    if (pView == nullptr || !pView->IsKindOf(RUNTIME_CLASS(CZUDPPrintPreviewView)) ||
        !IsLiveWindow(pView))
        return;
    const CRect rect = m_dockManager.GetClientAreaRect();
    pView->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CZUDPFrameDockSite::SetPreviewModeOfSite(CFrameWnd* pFrame, BOOL bPreview, CPrintPreviewState* pState)
{
    m_dockManager.SetPrintPreviewMode(bPreview, pState);
    // Taken after the dock manager has seen the state and put back after the base call, so the
    // base's record of visible bars is discarded while changes made by the dock manager are kept.
    const DWORD dwStates = pState != nullptr ? pState->dwStates : 0;
    // The qualified name calls the base directly; a plain call would go to the frame's own
    // override.
    pFrame->CFrameWnd::OnSetPreviewMode(bPreview, pState);
    if (pState != nullptr)
        pState->dwStates = dwStates;
    pFrame->RecalcLayout(TRUE);
}

// ---------------------------------------------------------------------------
// The single-document frame

namespace {

// The print preview's close command.
constexpr UINT kFramePreviewClose = 0xE300;

} // namespace

BEGIN_MESSAGE_MAP(CZUDPFrameWnd, CFrameWnd)
    ZUDP_FRAME_WINDOW_MESSAGES()
    ON_WM_SIZING()
    ON_REGISTERED_MESSAGE(ZUDM_POSTSETPREVIEWFRAME, &CZUDPFrameWnd::OnPostSetPreviewFrame)
END_MESSAGE_MAP()

BOOL CZUDPFrameDockSite::RegisterBar(CZUDPBaseControlBar* pBar, BOOL bTail)
{
    const BOOL bRegistered = m_dockManager.RegisterBar(pBar, bTail);
    // The bar is offered to the ribbon slots whatever the registration returned, and bars that are
    // neither ribbon nor ribbon status bar are ignored there.
    if (CZUDPFrameImpl* pImpl = FrameImplOf(m_pSiteFrame))
        pImpl->RememberRibbonBar(pBar);
    return bRegistered;
}

CZUDPFrameWnd::CZUDPFrameWnd() : CZUDPFrameDockSite(this) { m_Impl.m_pDockManager = GetDockManager(); }

void CZUDPFrameWnd::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    if (!m_Impl.RestartContextHelp(dwData, m_bContextHelp))
        CWnd::WinHelp(dwData, nCmd);
}

CZUDPFrameWnd::~CZUDPFrameWnd() { RemoveFrame(this); }

BOOL CZUDPFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    // The tests stop at the first handler that takes the command, so the dock manager's bars menu
    // sees only what the implementation and the base, with its own routing, left unhandled.
    if (m_Impl.OnFullScreenCommand(nID, nCode, pExtra, pHandlerInfo) ||
        m_Impl.OnBarVisibilityCommand(nID, nCode, pExtra, pHandlerInfo) ||
        CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_dockManager.OnBarsMenuCommand(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CZUDPFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, void* pContext)
{
    // The base call creates the window, so PreCreateWindow and OnCreate run between the two
    // implementation hooks. The second hook is skipped when loading fails.
    m_Impl.OnBeforeLoadFrame();
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    m_Impl.OnAfterLoadFrame();
    return TRUE;
}

BOOL CZUDPFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    m_Impl.m_pDockManager = GetDockManager();
    // The placement is written into cs before the window exists, so the frame is created in its
    // restored position instead of being moved there later.
    m_Impl.RestoreWindowPlacement(cs);
    return CFrameWnd::PreCreateWindow(cs);
}

int CZUDPFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 from WM_CREATE makes window creation fail, so the implementation is not told of
    // a frame that will not exist.
    if (Default() == -1)
        return -1;
    m_Impl.OnFrameCreated(lpCreateStruct);
    return 0;
}

void CZUDPFrameWnd::OnDestroy()
{
    DestroyFrameContents(this);
    ReleaseDefaultMenu(this, m_Impl);
    CZUDPFrameImpl::RemoveFrameFromList(this);
    Default();
}

void CZUDPFrameWnd::OnClose()
{
    if (m_pPrintPreviewFrame != nullptr) {
        // The preview ends; the frame stays open.
        CZUDPFrameWnd* pPreview = m_pPrintPreviewFrame;
        // The pointer is cleared before the command is sent: SendMessage runs the whole preview
        // shutdown inside this call, and a close arriving meanwhile must take the normal path.
        m_pPrintPreviewFrame = nullptr;
        if (IsLiveWindow(pPreview))
            pPreview->SendMessage(WM_COMMAND, kFramePreviewClose);
        return;
    }
    // While a preview hides the bars the closing step is skipped; the window still closes through
    // Default.
    if (!m_Impl.AreBarsHiddenForPreview())
        m_Impl.OnCloseFrame();
    Default();
}

void CZUDPFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    m_bIsMinimized = nType == SIZE_MINIMIZED;
    if (m_Impl.IsCustomCaptionActive()) {
        CRect rectWindow;
        GetWindowRect(&rectWindow);
        m_Impl.UpdateWindowRegion(SWP_FRAMECHANGED, rectWindow.Width(), rectWindow.Height());
    }
    m_Impl.LayoutCaptionButtons();
    m_dockManager.ToggleMiniFrames(!m_bIsMinimized);
    // Covers minimizing, maximizing and the first size message after being maximized. Maximize
    // sets m_bWasMaximized; the restore that follows still enters here, gets a full RecalcLayout
    // and clears the flag; the next drag of an edge takes the short path below.
    if (nType == SIZE_MINIMIZED || nType == SIZE_MAXIMIZED || m_bWasMaximized) {
        CFrameWnd::OnSize(nType, cx, cy);
        if (nType == SIZE_MAXIMIZED || (nType == SIZE_RESTORED && m_bWasMaximized))
            RecalcLayout(TRUE);
        m_bWasMaximized = nType == SIZE_MAXIMIZED;
        return;
    }
    // A plain resize only lays the docked bars out again.
    Default();
    RecalcDockLayout();
}

void CZUDPFrameWnd::OnGetMinMaxInfo(MINMAXINFO* lpMMI) { m_Impl.OnFrameGetMinMaxInfo(lpMMI); }

void CZUDPFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    (void)pWndOther;
    (void)bMinimized;
    Default();
    m_Impl.OnFrameActivated(nState);
}

void CZUDPFrameWnd::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    if (lpwndpos != nullptr && (lpwndpos->flags & SWP_FRAMECHANGED) != 0)
        m_Impl.UpdateWindowRegion(lpwndpos->flags, lpwndpos->cx, lpwndpos->cy);
    Default();
    // Default handling of WM_WINDOWPOSCHANGED is what sends WM_SIZE, so OnSize has already run by
    // the time the ribbon decides on its visibility for the new size.
    m_Impl.OnFrameWindowPosChanged(lpwndpos);
}

// Receives the message OnSetPreviewMode posts, with the preview flag in wParam. The ribbon is
// fetched again and its caption role tested again because either may have changed while the
// message was queued.
LRESULT CZUDPFrameWnd::OnPostSetPreviewFrame(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    if (CZUDPRibbonBar* pRibbon = GetRibbonBar()) {
        pRibbon->SetPrintPreviewMode(wParam != 0);
        if (pRibbon->IsReplaceFrameCaption())
            pRibbon->RefreshPlacement();
    }
    return 0;
}

BOOL CZUDPFrameWnd::OnDrawMenuImage(CDC* pDC, const CZUDPToolbarMenuButton* pMenuItem, const CRect& rect)
{
    CZUDPRibbonBar* pRibbon = GetRibbonBar();
    return pRibbon != nullptr && pRibbon->DrawMenuImageForCommand(pDC, pMenuItem, rect);
}

void CZUDPFrameWnd::OnNcPaint() { m_Impl.OnFrameNcPaint(); }

BOOL CZUDPFrameWnd::OnNcActivate(BOOL bActive) { return m_Impl.OnFrameNcActivate(bActive); }

void CZUDPFrameWnd::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    m_Impl.OnFrameNcCalcSize(bCalcValidRects, lpncsp);
}

LRESULT CZUDPFrameWnd::OnNcHitTest(CPoint point) { return m_Impl.OnFrameNcHitTest(point); }

void CZUDPFrameWnd::OnNcMouseMove(UINT nHitTest, CPoint point) { m_Impl.OnFrameNcMouseMove(nHitTest, point); }

void CZUDPFrameWnd::OnLButtonDown(UINT, CPoint) { m_Impl.OnFrameLButtonDown(); }

void CZUDPFrameWnd::OnLButtonUp(UINT, CPoint) { m_Impl.OnFrameLButtonUp(); }

void CZUDPFrameWnd::OnMouseMove(UINT, CPoint point) { m_Impl.OnFrameMouseMove(point); }

LRESULT CZUDPFrameWnd::OnChangeVisualManager(WPARAM, LPARAM)
{
    m_Impl.OnVisualManagerChanged();
    return 0;
}

LRESULT CZUDPFrameWnd::OnSetText(WPARAM, LPARAM) { return m_Impl.OnFrameSetText(); }

LRESULT CZUDPFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    return SendIdleUpdateToMiniFrames(wParam, lParam);
}

LRESULT CZUDPFrameWnd::OnToolbarCreateNew(WPARAM, LPARAM lParam) { return m_Impl.OnToolbarCreateMessage(lParam); }

LRESULT CZUDPFrameWnd::OnToolbarDelete(WPARAM, LPARAM lParam) { return m_Impl.OnToolbarDeleteMessage(lParam); }

LRESULT CZUDPFrameWnd::OnToolbarContextMenu(WPARAM, LPARAM) { return TRUE; }

LRESULT CZUDPFrameWnd::OnToolbarCustomize(WPARAM wParam, LPARAM) { return m_Impl.OnToolbarCustomizeMessage(wParam); }

void CZUDPFrameWnd::OnActivateApp(BOOL bActive, DWORD dwThreadID)
{
    (void)dwThreadID;
    // Floating mini frames follow the application's activation here, just as they follow the
    // minimized state in OnSize.
    m_dockManager.ToggleMiniFrames(bActive);
    m_Impl.OnActivateApp(bActive);
}

void CZUDPFrameWnd::RecalcDockLayout(HDWP hdwp)
{
    m_dockManager.LayoutDockedBars(hdwp);
    // Must come after the bars are laid out, because it reads the area they leave free.
    FitClientToDockArea();
    // The notify hook is set while an OLE item is active in place; only then is the full,
    // notifying layout needed as well.
    if (m_pNotifyHook != nullptr)
        RecalcLayout(TRUE);
}

void CZUDPFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    // The top-level frame (or the active in-place frame) knows which frame
    // shows the preview, so that closing it ends the preview.
    CWnd* pRecorder = g_activeInPlaceFrame != nullptr ? static_cast<CWnd*>(g_activeInPlaceFrame) : GetTopLevelParent();
    // A top-level frame is its own top-level parent and so records itself. If the recorder is of
    // another class, nothing is recorded. OnClose reads this pointer.
    if (CZUDPFrameWnd* pFrame = DYNAMIC_DOWNCAST(CZUDPFrameWnd, pRecorder))
        pFrame->m_pPrintPreviewFrame = bPreview ? this : nullptr;
    m_dockManager.SetPrintPreviewMode(bPreview, pState);
    // The docked bars are the dock manager's to hide and show: the base
    // keeps no note of them.
    const DWORD dwStates = pState != nullptr ? pState->dwStates : 0;
    // The base hides every bar of the frame's bar ids, the ribbon among
    // them; the ribbon stays and shows its print-preview category instead.
    CZUDPRibbonBar* pShownRibbon = GetRibbonBar();
    // Tests the ribbon's own style bit, which does not depend on whether the frame is shown. A
    // ribbon that was already hidden is forgotten here, so it is not brought up below.
    if (pShownRibbon != nullptr && (pShownRibbon->GetStyle() & WS_VISIBLE) == 0)
        pShownRibbon = nullptr;
    CFrameWnd::OnSetPreviewMode(bPreview, pState);
    if (pState != nullptr)
        pState->dwStates = dwStates;
    // The pointer was held across the base call, so the window is checked again before use.
    if (IsLiveWindow(pShownRibbon) && (pShownRibbon->GetStyle() & WS_VISIBLE) == 0)
        pShownRibbon->ShowWindow(SW_SHOWNOACTIVATE);
    RecalcDockLayout(nullptr);
    RecalcLayout(TRUE);
    // A ribbon that draws the caption switches its category.
    CZUDPRibbonBar* pRibbon = GetRibbonBar();
    // Posted, not sent, so the ribbon switches only after this mode change and its layouts have
    // finished.
    if (pRibbon != nullptr && pRibbon->IsReplaceFrameCaption())
        PostMessage(ZUDM_POSTSETPREVIEWFRAME, bPreview, 0);
}

// Fits the first pane into the dock manager's free area less the border. With a free area of
// (0,100,800,600) and a border of 2 on each side the pane's rectangle is (2,102,798,598), before
// CalcWindowRect adds room for the pane's own edges. Placing it at the bottom of the z-order with
// sibling clipping keeps it from painting over the docked bars.
void CZUDPFrameWnd::FitClientToDockArea()
{
    CWnd* pView = GetDlgItem(AFX_IDW_PANE_FIRST);
    if (pView == nullptr || pView->GetSafeHwnd() == nullptr)
        return;
    CRect rect = m_dockManager.GetClientAreaRect() - &m_rectBorder;
    pView->CalcWindowRect(&rect, adjustBorder);
    pView->ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    pView->SetWindowPos(&CWnd::wndBottom, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
}

BOOL CZUDPFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    BOOL bResult = FALSE;
    if (m_Impl.PreFrameCommand(wParam, bResult))
        return bResult;
    return CFrameWnd::OnCommand(wParam, lParam);
}

// FALSE refuses the popup: either the implementation turns it down, or OnPopupMenuShowing does
// when the menu is about to appear for the first time.
BOOL CZUDPFrameWnd::PreparePopupMenu(CZUDPPopupMenu* pMenu)
{
    if (!m_Impl.PreparePopupMenu(pMenu))
        return FALSE;
    // A popup shown before (registering again when a submenu closed, or
    // expanded) is not announced again.
    if (pMenu == nullptr || pMenu->IsWindowVisible())
        return TRUE;
    return OnPopupMenuShowing(pMenu);
}

void CZUDPFrameWnd::OnClosePopupMenu(CZUDPPopupMenu* pMenu)
{
    // The implementation is notified while g_activePopupMenu still names the closing menu; the
    // global is cleared after that.
    m_Impl.NotifyPopupMenuClosed(pMenu);
    if (g_activePopupMenu == pMenu)
        g_activePopupMenu = nullptr;
    m_dockManager.OnBarsMenuClosed();
}

// TRUE means the message is used up. If the implementation only clears bTranslateAccelerators, the
// result is FALSE without asking the base, so the message is dispatched normally and its
// accelerators are not tried.
BOOL CZUDPFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    BOOL bTranslateAccelerators = TRUE;
    if (m_Impl.PreTranslateFrameMessage(pMsg, FALSE, bTranslateAccelerators))
        return TRUE;
    return bTranslateAccelerators && CFrameWnd::PreTranslateMessage(pMsg);
}

LRESULT CZUDPFrameWnd::OnExitSizeMove(WPARAM, LPARAM)
{
    m_Impl.OnFrameExitSizeMove();
    return 0;
}

LRESULT CZUDPFrameWnd::OnFrameMenuChar(WPARAM wParam, LPARAM lParam)
{
    // Default menu-character handling runs only for keys the implementation does not take.
    if (m_Impl.OnMenuCharMessage(wParam))
        return LRESULT(0xFFFF0002);
    return CFrameWnd::DefWindowProc(WM_MENUCHAR, wParam, lParam);
}

LRESULT CZUDPFrameWnd::OnDwmCompositionChanged(WPARAM, LPARAM)
{
    m_Impl.OnDwmCompositionChanged();
    return 0;
}

LRESULT CZUDPFrameWnd::OnPowerBroadcast(WPARAM wParam, LPARAM)
{
    // The default result is kept and returned, so the implementation is informed but cannot change
    // the answer.
    const LRESULT result = Default();
    m_Impl.OnPowerBroadcast(wParam);
    return result;
}

void CZUDPFrameWnd::OnSizing(UINT nSide, LPRECT lpRect)
{
    CFrameWnd::OnSizing(nSide, lpRect);
    // WM_SIZING arrives before the window takes the proposed rectangle; OnSize lays the frame out
    // again once the size has really changed.
    RecalcDockLayout();
}
