// What the library frames' message handlers share: each frame keeps its
// message map and overrides, and their bodies call these.
#include "ui/docking/ZUDPFrameImpl.h"

#include "framework/win/FrameWnd.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/docking.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPEscapeEndsTracking.h"
#include "ui/docking/ZUDPSlider.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPUserToolsManager.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonEdit.h"

namespace {

// The commands that show or hide the frame's toolbar, status bar and rebar.
BOOL IsBarVisibilityCommand(UINT nID) { return nID == 0xE800 || nID == 0xE801 || nID == 0xE804; }

CPoint MessagePoint(const MSG* pMsg) { return CPoint(short(LOWORD(pMsg->lParam)), short(HIWORD(pMsg->lParam))); }

} // namespace

BOOL CZUDPFrameImpl::PreTranslateSysKey(MSG* pMsg)
{
    // The ribbon's Alt and F10 come before the menu bar's.
    if (pMsg->message == WM_SYSKEYDOWN) {
        CZUDPRibbonBar* pRibbon = GetVisibleRibbonBar();
        if (pRibbon != nullptr && pRibbon->HandleSysKeyDown(m_pFrame, pMsg->wParam, pMsg->lParam))
            return TRUE;
    }
    // The keyboard cues show from the first system key on.
    if (!g_uiEnvironment.m_keyboardCuesSetting && !g_uiEnvironment.m_keyboardCuesNow) {
        g_uiEnvironment.m_keyboardCuesNow = TRUE;
        CZUDPToolBar::RedrawMnemonicButtons();
    }
    // A context-menu request carries a window, not a key.
    if (pMsg->message == WM_CONTEXTMENU)
        return FALSE;
    if (IsLiveWindow(g_activePopupMenu) && pMsg->wParam == VK_MENU) {
        CloseOpenPopupMenus();
        m_bAltClosedPopups = TRUE;
        return TRUE;
    }
    return ProcessKeyboard(int(pMsg->wParam));
}

BOOL CZUDPFrameImpl::PreTranslateFrameMessage(MSG* pMsg, BOOL bInPlaceFrame, BOOL& bTranslateAccelerators)
{
    bTranslateAccelerators = TRUE;
    switch (pMsg->message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
        return ProcessMouseClick(pMsg->message, MessagePoint(pMsg), pMsg->hwnd);
    case WM_KEYDOWN:
        if (bInPlaceFrame)
            return !IsPlainF1(pMsg) && ProcessKeyboard(int(pMsg->wParam));
        if (!IsPlainF1(pMsg) && ProcessKeyboard(int(pMsg->wParam), &bTranslateAccelerators))
            return TRUE;
        if (pMsg->wParam == VK_ESCAPE) {
            if (m_FullScreen.IsActive()) {
                m_FullScreen.LeaveFullScreen(m_pFrame);
                return TRUE;
            }
            return CarryEscapeToMouseHolder(pMsg->lParam);
        }
        return FALSE;
    case WM_SYSKEYDOWN:
    case WM_CONTEXTMENU: {
        if (bInPlaceFrame)
            return FALSE;
        const BOOL bSysKey = pMsg->message == WM_SYSKEYDOWN;
        if (bSysKey && pMsg->wParam == VK_MENU && (HIWORD(pMsg->lParam) & KF_REPEAT) == 0)
            m_bAltChordTaken = FALSE;
        const BOOL bTaken = PreTranslateSysKey(pMsg);
        // A key pressed with Alt held that the bars took (a title's
        // letter, a key tip) never reaches the window's default handling,
        // which would take the Alt release after it for a lone Alt's.
        if (bTaken && bSysKey && pMsg->wParam != VK_MENU && (HIWORD(pMsg->lParam) & KF_ALTDOWN) != 0)
            m_bAltChordTaken = TRUE;
        return bTaken;
    }
    case WM_KEYUP:
        // Alt let go after a chord whose key the bars took comes as a
        // plain key-up: it is theirs, and left to the window's default
        // handling it would give the window's own system menu the keys,
        // away from the menu the chord opened.
        if (!bInPlaceFrame && pMsg->wParam == VK_MENU && m_bAltChordTaken) {
            m_bAltChordTaken = FALSE;
            return TRUE;
        }
        return FALSE;
    case WM_SYSKEYUP:
        if (!bInPlaceFrame && pMsg->wParam == VK_MENU && m_bAltChordTaken) {
            m_bAltChordTaken = FALSE;
            return TRUE;
        }
        return !bInPlaceFrame && ProcessSysKeyUp(pMsg->wParam, pMsg->lParam);
    case WM_MOUSEMOVE: {
        // The window holding the capture asked for every move (a popup's
        // tear-off drag, the month list a popup's calendar opened): it is
        // no other window to keep from hot-tracking.
        if (pMsg->hwnd != nullptr && pMsg->hwnd == ::GetCapture())
            return FALSE;
        CPoint pt = MessagePoint(pMsg);
        if (::IsWindow(pMsg->hwnd))
            ::ClientToScreen(pMsg->hwnd, &pt);
        return ProcessMouseMove(pt);
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        if (!bInPlaceFrame)
            return FALSE;
        [[fallthrough]];
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
        // A press on another window ends the typing in a ribbon edit box,
        // whose pre-translation never sees that press; the press goes on.
        if (pMsg->message == WM_LBUTTONDOWN) {
            if (CZUDPRibbonEditCtrl* pBox = CZUDPRibbonEditCtrl::FromFocus())
                pBox->OnPressElsewhere(pMsg->hwnd);
        }
        CPoint pt = MessagePoint(pMsg);
        const BOOL bWindow = ::IsWindow(pMsg->hwnd);
        if (bWindow)
            ::ClientToScreen(pMsg->hwnd, &pt);
        // A click that destroyed its own window is over.
        return ProcessMouseClick(pMsg->message, pt, pMsg->hwnd) || (bWindow && !::IsWindow(pMsg->hwnd));
    }
    case WM_MOUSEWHEEL:
        return !bInPlaceFrame && ProcessMouseWheel(pMsg->wParam, pMsg->lParam);
    default:
        return FALSE;
    }
}

// Alt leaves the menus: every popup of the open chain closes, the innermost
// first, as a press outside them closes them.  Closed alone, a popup keeps
// the one it was opened from open while the cursor rests on that one (the
// mouse opened it there): the release of Alt would then show the ribbon's
// key tips over an open application menu, whose letters the keys typed
// next could not reach.  Bounded: a popup that stays open ends the walk.
void CZUDPFrameImpl::CloseOpenPopupMenus()
{
    for (int i = 0; i < 64 && IsLiveWindow(g_activePopupMenu); ++i) {
        const HWND hPopup = g_activePopupMenu->GetSafeHwnd();
        g_activePopupMenu->SendMessage(WM_CLOSE);
        if (::IsWindow(hPopup))
            break;
    }
}

// The key goes to the window with the focus (a view, an edit, the frame,
// the pane the user last worked in), which is seldom the window that holds
// the mouse for a drag: the frame carries Escape to that window.  A key
// that ended a drag is done with; left to go on, it would also do the
// focused window's own Escape (an edit handing the focus back, a typed
// value thrown away).  One that only ended a hover (the mouse held with no
// button down) goes on, but for a slider's, which it has done with.  Which
// holders the key ends, and how, ZUDPEscapeEndsTracking.h says: the same
// question the windows that take Escape for themselves ask.
BOOL CZUDPFrameImpl::CarryEscapeToMouseHolder(LPARAM lParam)
{
    const HWND hWndHolder = ::GetCapture();
    CWnd* pHolder = CWnd::FromHandlePermanent(hWndHolder);
    if (pHolder == nullptr)
        return FALSE;
    const BOOL bDrag = IsMouseButtonDown();
    const BOOL bGuidesShown = m_pDockManager != nullptr && m_pDockManager->GuidesShown();
    const BOOL bMovedBack = EscapeMovesMouseHolderBack(pHolder, bGuidesShown);
    if (bMovedBack) {
        pHolder->SendMessage(WM_CHAR, VK_ESCAPE, lParam);
        // Whatever that did, the window lets go of the mouse.
        if (::GetCapture() != hWndHolder)
            return bDrag;
        pHolder = CWnd::FromHandlePermanent(hWndHolder);
        if (pHolder == nullptr)
            return bDrag;
    }
    if (EscapeStopsMouseHolder(pHolder)) {
        const BOOL bSlider = pHolder->IsKindOf(RUNTIME_CLASS(CZUDPSlider));
        pHolder->SendMessage(WM_CANCELMODE);
        return bSlider || bDrag;
    }
    return bMovedBack && bDrag;
}

BOOL CZUDPFrameImpl::PreFrameCommand(WPARAM wParam, BOOL& bResult)
{
    if (HIWORD(wParam) == 1) {
        const UINT nID = LOWORD(wParam);
        CZUDPToolBar::CountCommandUse(nID);
        bResult = TRUE;
        if (ProcessKeyboard(VK_ESCAPE))
            return TRUE;
        if (g_userToolsManager != nullptr && g_userToolsManager->RunTool(nID))
            return TRUE;
    }
    bResult = FALSE;
    return g_customizeMode;
}

BOOL CZUDPFrameImpl::OnBarVisibilityCommand(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    if (!IsBarVisibilityCommand(nID) || m_pDockManager == nullptr)
        return FALSE;
    CZUDPBaseControlBar* pBar = m_pDockManager->LocateBarById(nID, TRUE);
    if (pBar == nullptr)
        return FALSE;
    // Asked whether the command has a handler (the idle update enables
    // what has one): the bar's command has, and nothing runs.
    if (pHandlerInfo != nullptr)
        return nCode == int(CN_COMMAND);
    const BOOL bVisible = (pBar->GetStyle() & WS_VISIBLE) != 0;
    if (nCode == int(CN_COMMAND)) {
        pBar->ShowBar(!bVisible, FALSE, FALSE);
        return TRUE;
    }
    if (nCode == int(CN_UPDATE_COMMAND_UI) && pExtra != nullptr) {
        static_cast<CCmdUI*>(pExtra)->SetCheck(bVisible);
        return TRUE;
    }
    return FALSE;
}

BOOL CZUDPFrameImpl::OnFullScreenCommand(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    if (nID != ID_ZUDP_CLOSE_FULL_SCREEN || pHandlerInfo != nullptr)
        return FALSE;
    if (nCode == int(CN_UPDATE_COMMAND_UI)) {
        if (pExtra == nullptr)
            return FALSE;
        static_cast<CCmdUI*>(pExtra)->Enable(m_FullScreen.IsActive());
        return TRUE;
    }
    if (nCode != int(CN_COMMAND) || pExtra != nullptr)
        return FALSE;
    if (m_FullScreen.IsActive() && IsLiveWindow(m_pFrame))
        m_FullScreen.LeaveFullScreen(m_pFrame);
    return TRUE;
}

BOOL CZUDPFrameImpl::RestartContextHelp(DWORD_PTR dwData, BOOL& bInContextHelp)
{
    // A window that knows no topic lets the user pick again.
    if (dwData != 0 || !bInContextHelp)
        return FALSE;
    RunContextHelp(bInContextHelp);
    return TRUE;
}

void CZUDPFrameImpl::OnFrameCreated(const CREATESTRUCT* lpCreateStruct)
{
    m_bHadBorder = (lpCreateStruct->style & WS_BORDER) != 0;
    AddFrameToList(m_pFrame);
    OnVisualManagerChanged();
}

void CZUDPFrameImpl::OnFrameActivated(UINT nState)
{
    if (nState == WA_CLICKACTIVE)
        m_pFrame->UpdateWindow();
    else if (nState == WA_INACTIVE && !g_customizeMode)
        OnDeactivateFrame();
}

void CZUDPFrameImpl::OnFrameGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    if (m_FullScreen.IsActive()) {
        m_FullScreen.FillMinMaxInfo(lpMMI);
        return;
    }
    OnGetMinMaxInfo(lpMMI);
    m_pFrame->Default();
}

void CZUDPFrameImpl::OnFrameNcPaint()
{
    if (!OnNcPaint())
        m_pFrame->Default();
}

BOOL CZUDPFrameImpl::OnFrameNcActivate(BOOL bActive)
{
    return OnNcActivate(bActive) || m_pFrame->Default() != 0;
}

void CZUDPFrameImpl::OnFrameNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    // Windows computes the standard frame first (the caption it would draw
    // is gone with WS_BORDER), then the custom caption's room is kept.
    m_pFrame->Default();
    if (IsCustomCaptionActive())
        OnNcCalcSize(bCalcValidRects, lpncsp);
}

LRESULT CZUDPFrameImpl::OnFrameNcHitTest(CPoint ptScreen)
{
    const UINT nHit = OnNcHitTest(ptScreen);
    return nHit != 0 ? LRESULT(nHit) : m_pFrame->Default();
}

void CZUDPFrameImpl::OnFrameNcMouseMove(UINT nHitTest, CPoint ptScreen)
{
    const BOOL bCustom = IsCustomCaptionActive();
    if (bCustom)
        TrackCaptionButtonHover(ptScreen);
    // Windows would draw its own caption buttons over the manager's.
    if (nHitTest == HTCAPTION && bCustom && m_pFrame->IsZoomed())
        return;
    m_pFrame->Default();
}

void CZUDPFrameImpl::OnFrameLButtonDown()
{
    OnCaptionLButtonDown();
    m_pFrame->Default();
}

void CZUDPFrameImpl::OnFrameLButtonUp()
{
    OnCaptionLButtonUp();
    m_pFrame->Default();
}

void CZUDPFrameImpl::OnFrameMouseMove(CPoint ptClient)
{
    OnCaptionMouseMove(ptClient);
    m_pFrame->Default();
}

LRESULT CZUDPFrameImpl::OnFrameSetText()
{
    const LRESULT result = m_pFrame->Default();
    OnSetText();
    return result;
}

LRESULT CZUDPFrameImpl::OnToolbarCreateMessage(LPARAM lParam)
{
    return reinterpret_cast<LRESULT>(CreateUserToolbar(reinterpret_cast<LPCTSTR>(lParam)));
}

LRESULT CZUDPFrameImpl::OnToolbarDeleteMessage(LPARAM lParam)
{
    return DeleteUserToolbar(reinterpret_cast<CZUDPToolBar*>(lParam));
}

LRESULT CZUDPFrameImpl::OnToolbarCustomizeMessage(WPARAM wParam)
{
    OnCustomizeMode(BOOL(wParam));
    return 0;
}
