// The library's OLE frames: the in-place frames of a server item and of a
// document server, and the library's object for the container's frame.
#include "ui/docking/ZUDPFrameWnd.h"

#include "framework/win/CommandIds.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPMessages.h"

IMPLEMENT_DYNCREATE(CZUDPOleIPFrameWnd, COleIPFrameWnd)
IMPLEMENT_DYNCREATE(CZUDPOleDocIPFrameWnd, CZUDPOleIPFrameWnd)
IMPLEMENT_DYNCREATE(CZUDPOleCntrFrameWnd, COleCntrFrameWnd)

namespace {

void CloseOpenPopup()
{
    if (IsLiveWindow(g_activePopupMenu))
        g_activePopupMenu->SendMessage(WM_CLOSE);
}

} // namespace

// ---------------------------------------------------------------------------
// In-place frames

BEGIN_MESSAGE_MAP(CZUDPOleIPFrameWnd, COleIPFrameWnd)
    ON_WM_ACTIVATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CZUDPOleIPFrameWnd::OnIdleUpdateCmdUI)
    ZUDP_FRAME_TOOLBAR_MESSAGES()
END_MESSAGE_MAP()

CZUDPOleIPFrameWnd::CZUDPOleIPFrameWnd() : CZUDPFrameDockSite(this) { m_Impl.m_pDockManager = GetDockManager(); }

void CZUDPOleIPFrameWnd::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    if (!m_Impl.RestartContextHelp(dwData, m_bContextHelp))
        CWnd::WinHelp(dwData, nCmd);
}

CZUDPOleIPFrameWnd::~CZUDPOleIPFrameWnd()
{
    if (g_activeInPlaceFrame == this)
        g_activeInPlaceFrame = nullptr;
}

BOOL CZUDPOleIPFrameWnd::OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd* pWndDoc)
{
    (void)pWndDoc;
    if (pWndFrame == nullptr)
        return FALSE;
    if (pWndFrame->IsKindOf(RUNTIME_CLASS(CZUDPOleCntrFrameWnd)))
        return TRUE;
    // The container's frame window changes objects: the framework's one
    // lets go of the handle and the library's takes it.
    auto* pContainer = new CZUDPOleCntrFrameWnd(this);
    const HWND hWnd = pWndFrame->Detach();
    if (m_pMainFrame == pWndFrame)
        m_pMainFrame = nullptr;
    delete pWndFrame;
    if (hWnd != nullptr)
        pContainer->Attach(hWnd);
    m_pMainFrame = pContainer;
    return TRUE;
}

void CZUDPOleIPFrameWnd::RecalcLayout(BOOL bNotify)
{
    COleIPFrameWnd::RecalcLayout(bNotify);
    if (m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    if (LaysOutDockedBars())
        m_dockManager.LayoutDockedBars(nullptr);
    m_dockManager.RecalcAllBarLayouts(nullptr);
    FitPreviewViewToDockArea(this);
    m_bInRecalcLayout = FALSE;
}

BOOL CZUDPOleIPFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    BOOL bResult = FALSE;
    if (m_Impl.PreFrameCommand(wParam, bResult))
        return bResult;
    return COleIPFrameWnd::OnCommand(wParam, lParam);
}

BOOL CZUDPOleIPFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // No Escape, system-key or wheel handling of its own: the container's
    // frame has those.
    BOOL bTranslateAccelerators = TRUE;
    return m_Impl.PreTranslateFrameMessage(pMsg, TRUE, bTranslateAccelerators) ||
           COleIPFrameWnd::PreTranslateMessage(pMsg);
}

BOOL CZUDPOleIPFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    if (m_Impl.OnFullScreenCommand(nID, nCode, pExtra, pHandlerInfo) ||
        m_Impl.OnBarVisibilityCommand(nID, nCode, pExtra, pHandlerInfo) ||
        COleIPFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_dockManager.OnBarsMenuCommand(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CZUDPOleIPFrameWnd::PreparePopupMenu(CZUDPPopupMenu* pMenu) { return m_Impl.PreparePopupMenu(pMenu); }

void CZUDPOleIPFrameWnd::OnClosePopupMenu(CZUDPPopupMenu* pMenu)
{
    if (g_activePopupMenu == pMenu)
        g_activePopupMenu = nullptr;
    m_dockManager.OnBarsMenuClosed();
}

void CZUDPOleIPFrameWnd::HandBackActiveInPlaceFrame()
{
    m_bInPlaceActive = FALSE;
    if (g_activeInPlaceFrame != this)
        return;
    // A frame deactivated while another was active is passed over, so
    // that frames deactivated in the order they were activated leave none.
    HWND hPrev = m_hwndPrevInPlaceFrame;
    CFrameWnd* pNext = nullptr;
    for (int nGuard = 0; hPrev != nullptr && nGuard < 64; ++nGuard) {
        CWnd* pWnd = ::IsWindow(hPrev) ? CWnd::FromHandlePermanent(hPrev) : nullptr;
        CZUDPOleIPFrameWnd* pInPlace = DYNAMIC_DOWNCAST(CZUDPOleIPFrameWnd, pWnd);
        if (pInPlace != nullptr && !pInPlace->m_bInPlaceActive) {
            hPrev = pInPlace->m_hwndPrevInPlaceFrame;
            continue;
        }
        pNext = DYNAMIC_DOWNCAST(CFrameWnd, pWnd);
        break;
    }
    g_activeInPlaceFrame = pNext;
}

void CZUDPOleIPFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    (void)pWndOther;
    (void)bMinimized;
    Default();
    if (nState == WA_INACTIVE) {
        if (DeactivatesAlways() || !g_customizeMode)
            m_Impl.OnDeactivateFrame();
        CloseOpenPopup();
        HandBackActiveInPlaceFrame();
        return;
    }
    if (nState == WA_CLICKACTIVE)
        UpdateWindow();
    if (g_activeInPlaceFrame != this) {
        m_hwndPrevInPlaceFrame = g_activeInPlaceFrame != nullptr ? g_activeInPlaceFrame->GetSafeHwnd() : nullptr;
        g_activeInPlaceFrame = this;
    }
    m_bInPlaceActive = TRUE;
}

void CZUDPOleIPFrameWnd::OnDestroy()
{
    CloseOpenPopup();
    HandBackActiveInPlaceFrame();
    m_Impl.OnDeactivateFrame();
    DestroyFrameContents(this);
    ReleaseDefaultMenu(this, m_Impl);
    Default();
}

void CZUDPOleIPFrameWnd::OnClose()
{
    m_Impl.OnCloseFrame();
    Default();
}

LRESULT CZUDPOleIPFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    // The idle pass reaches this frame as a descendant of the container's
    // window; its floating bars and those of the container's dock manager
    // are top-level windows that pass leaves out.
    SendIdleUpdateToMiniFrames(wParam, lParam);
    // A container's window of this thread hears the thread's idle pass
    // itself; one of another thread or program never does (and a message
    // sent there would reach that program's procedure, not the library's
    // object), so the in-place frame updates the container's bars for it.
    auto* pContainer = DYNAMIC_DOWNCAST(CZUDPOleCntrFrameWnd, m_pMainFrame);
    if (IsLiveWindow(pContainer) && ::GetWindowThreadProcessId(pContainer->m_hWnd, nullptr) != ::GetCurrentThreadId())
        pContainer->UpdateBarsAtIdle(wParam, lParam);
    return 0;
}

LRESULT CZUDPOleIPFrameWnd::OnToolbarCreateNew(WPARAM, LPARAM lParam)
{
    return m_Impl.OnToolbarCreateMessage(lParam);
}

LRESULT CZUDPOleIPFrameWnd::OnToolbarDelete(WPARAM, LPARAM lParam) { return m_Impl.OnToolbarDeleteMessage(lParam); }

LRESULT CZUDPOleIPFrameWnd::OnToolbarContextMenu(WPARAM, LPARAM) { return TRUE; }

LRESULT CZUDPOleIPFrameWnd::OnToolbarCustomize(WPARAM wParam, LPARAM)
{
    return m_Impl.OnToolbarCustomizeMessage(wParam);
}

// ---------------------------------------------------------------------------
// Container frame

BEGIN_MESSAGE_MAP(CZUDPOleCntrFrameWnd, COleCntrFrameWnd)
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CZUDPOleCntrFrameWnd::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CZUDPOleCntrFrameWnd::~CZUDPOleCntrFrameWnd() = default;

void CZUDPOleCntrFrameWnd::RecalcDockLayout(HDWP hdwp)
{
    (void)hdwp;
    ++m_nRenegotiations;
    if (m_pInPlaceFrame != nullptr)
        m_pInPlaceFrame->RenegotiateBorderSpace(this, nullptr, TRUE);
}

void CZUDPOleCntrFrameWnd::RecalcLayout(BOOL bNotify)
{
    RecalcDockLayout();
    m_dockManager.LayoutDockedBars(nullptr);
    m_dockManager.RecalcAllBarLayouts(nullptr);
    FitPreviewViewToDockArea(this);
    if (IsLiveWindow(m_pInPlaceFrame))
        m_pInPlaceFrame->RecalcLayout(bNotify);
}

void CZUDPOleCntrFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    (void)cx;
    (void)cy;
    Default();
    if (nType != SIZE_MINIMIZED)
        RecalcDockLayout();
}

void CZUDPOleCntrFrameWnd::OnSizing(UINT, LPRECT lpRect)
{
    Default();
    if (ProposesNewSize(this, lpRect))
        RecalcDockLayout();
}

LRESULT CZUDPOleCntrFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    UpdateBarsAtIdle(wParam, lParam);
    return 0;
}

void CZUDPOleCntrFrameWnd::UpdateBarsAtIdle(WPARAM wParam, LPARAM lParam)
{
    SendIdleUpdateToMiniFrames(wParam, lParam);
    // The server's docked bars update what they hold (their own controls).
    CArray<HWND, HWND> bars;
    for (POSITION pos = m_dockManager.GetBarList().GetHeadPosition(); pos != nullptr;) {
        CWnd* pBar = static_cast<CWnd*>(m_dockManager.GetBarList().GetNext(pos));
        if (pBar->GetSafeHwnd() != nullptr)
            bars.Add(pBar->m_hWnd);
    }
    for (int i = 0; i < bars.GetSize(); ++i) {
        if (CWnd* pBar = ::IsWindow(bars[i]) ? CWnd::FromHandlePermanent(bars[i]) : nullptr)
            pBar->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
}

void CZUDPOleCntrFrameWnd::OnDestroy()
{
    // The floating frames of the dock manager go (walked as handles: each
    // leaves the list as it goes), then the frame's own children.
    CArray<HWND, HWND> floating;
    for (POSITION pos = m_dockManager.GetMiniFrames().GetHeadPosition(); pos != nullptr;) {
        CWnd* pMiniFrame = static_cast<CWnd*>(m_dockManager.GetMiniFrames().GetNext(pos));
        if (pMiniFrame->GetSafeHwnd() != nullptr)
            floating.Add(pMiniFrame->m_hWnd);
    }
    for (int i = 0; i < floating.GetSize(); ++i) {
        if (::IsWindow(floating[i]))
            ::DestroyWindow(floating[i]);
    }
    DestroyChildWindows(m_hWnd);
    // Toolbars whose windows went leave the library-wide list.
    CObList& toolbars = CZUDPToolBar::GetToolbarList();
    for (POSITION pos = toolbars.GetHeadPosition(); pos != nullptr;) {
        POSITION posCur = pos;
        CWnd* pBar = static_cast<CWnd*>(toolbars.GetNext(pos));
        if (pBar->GetSafeHwnd() != nullptr && !IsMappedWindow(pBar))
            toolbars.RemoveAt(posCur);
    }
    Default();
}
