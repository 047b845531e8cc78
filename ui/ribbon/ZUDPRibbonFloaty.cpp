#include "ui/ribbon/ZUDPRibbonFloaty.h"

#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "ui/foundation/ZUDPContextMenuManager.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CZUDPRibbonFloaty, CZUDPRibbonPanelMenu)

BEGIN_MESSAGE_MAP(CZUDPRibbonFloaty, CZUDPRibbonPanelMenu)
    ON_WM_TIMER()
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

// The larger of the horizontal and vertical distances from the point to
// the rectangle (0 along an axis where the point lies between the edges).
int FloatyDistance(const CRect& rect, CPoint pt)
{
    int dx = 0;
    if (pt.x < rect.left)
        dx = rect.left - pt.x;
    else if (pt.x > rect.right)
        dx = pt.x - rect.right;
    int dy = 0;
    if (pt.y < rect.top)
        dy = rect.top - pt.y;
    else if (pt.y > rect.bottom)
        dy = pt.y - rect.bottom;
    return std::max(dx, dy);
}

} // namespace

CZUDPRibbonFloaty::CZUDPRibbonFloaty()
{
    // One floaty at a time: the one on screen goes.  A floaty that refuses
    // to close is forgotten all the same; it clears the pointer only while
    // the pointer still designates it.
    if (CZUDPPopupMenu* pOld = g_activeFloaty) {
        if (IsLiveWindow(pOld))
            pOld->SendMessage(WM_CLOSE);
        g_activeFloaty = nullptr;
    }
    m_wndPanelBar.SetFloatyMode(TRUE);
    // The floaty appears at once: it fades through its layered opacity,
    // which an opening animation would fight.
    m_nAnimation = kNoAnimation;
    m_bAnimationDone = TRUE;
}

CZUDPRibbonFloaty::~CZUDPRibbonFloaty()
{
    if (g_activeFloaty == this)
        g_activeFloaty = nullptr;
    if (m_bContextMenuMode && g_contextMenuManager != nullptr)
        g_contextMenuManager->SetFloatyWithMenu(FALSE);
}

BOOL CZUDPRibbonFloaty::Show(CZUDPRibbonBar* pRibbonBar, const CZUDPRibbonElementArray& elements, CWnd* pWndOwner,
                             CPoint ptScreen, BOOL bWithContextMenu)
{
    m_wndPanelBar.InitFromElements(pRibbonBar, elements, TRUE);
    m_bContextMenuMode = bWithContextMenu;
    if (bWithContextMenu && g_contextMenuManager != nullptr)
        g_contextMenuManager->SetFloatyWithMenu(TRUE);
    return CreatePopup(pWndOwner, ptScreen.x, ptScreen.y, nullptr, FALSE, TRUE);
}

int CZUDPRibbonFloaty::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CZUDPPopupMenu::OnCreate(lpCreateStruct) == -1)
        return -1;
    g_activeFloaty = this;
    if (!m_bContextMenuMode) {
        // A layered window shows nothing until its opacity is set: the
        // floaty starts opaque and the first tick takes it to the band of
        // the cursor's distance.
        ModifyStyleEx(0, WS_EX_LAYERED);
        m_nAlpha = 255;
        ApplyTransparency();
        StartFadeTimer();
    }
    return 0;
}

void CZUDPRibbonFloaty::StartFadeTimer()
{
    g_frameworkSeams.setTimer(m_hWnd, kFadeTimer, kFadePeriod, nullptr);
    m_nTimersSet |= 1u << kFadeTimer;
}

void CZUDPRibbonFloaty::ExitContextMenuMode()
{
    if (!m_bContextMenuMode)
        return;
    m_bContextMenuMode = FALSE;
    if (m_hWnd == nullptr)
        return;
    StartFadeTimer();
    ModifyStyleEx(0, WS_EX_LAYERED);
    UpdateTransparency();
    // The window has just become layered: its opacity is set whether or
    // not it changed, or it would not show at all.
    ApplyTransparency();
}

void CZUDPRibbonFloaty::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kFadeTimer) {
        CZUDPPopupMenu::OnTimer(nIDEvent);
        return;
    }
    if (m_bContextMenuMode) {
        g_frameworkSeams.killTimer(m_hWnd, kFadeTimer);
        return;
    }
    CZUDPRibbonPanel* pPanel = m_wndPanelBar.m_pPanel;
    if (pPanel != nullptr && pPanel->GetDroppedDown() != nullptr) {
        m_bKeepOpaque = TRUE;
        return;
    }
    if (UpdateTransparency())
        ApplyTransparency();
}

int CZUDPRibbonFloaty::AlphaForDistance(int nDistance, BOOL bEntered)
{
    // Bands of 11 pixels before the cursor was inside, of 22 after; the
    // last band reaches the close distance.
    const int nBand = bEntered ? 22 : 11;
    const int nClose = bEntered ? kCloseDistanceAfter : kCloseDistanceBefore;
    if (nDistance > nClose)
        return -1;
    if (nDistance < nBand)
        return 200;
    if (nDistance < 2 * nBand)
        return 100;
    if (nDistance < 3 * nBand)
        return 50;
    return 0;
}

BOOL CZUDPRibbonFloaty::UpdateTransparency()
{
    if (m_hWnd == nullptr)
        return FALSE;
    CRect rectWindow;
    GetWindowRect(rectWindow);
    const CPoint ptCursor = CursorPos();
    const BOOL bInside = rectWindow.PtInRect(ptCursor);

    int nAlpha = 255;
    CZUDPRibbonPanel* pPanel = m_wndPanelBar.m_pPanel;
    const BOOL bElementActive = pPanel != nullptr && (pPanel->GetDroppedDown() != nullptr ||
                                                      pPanel->GetHighlighted() != nullptr ||
                                                      pPanel->GetPressed() != nullptr);
    if (bElementActive) {
        if (m_bKeepOpaque && bInside)
            m_bKeepOpaque = FALSE;
    } else if (bInside) {
        m_bEntered = TRUE;
        m_bKeepOpaque = FALSE;
    } else if (!m_bKeepOpaque) {
        nAlpha = AlphaForDistance(FloatyDistance(rectWindow, ptCursor), m_bEntered);
        if (nAlpha < 0) {
            PostMessage(WM_CLOSE);
            return FALSE;
        }
    }
    if (BYTE(nAlpha) == m_nAlpha)
        return FALSE;
    m_nAlpha = BYTE(nAlpha);
    return TRUE;
}

void CZUDPRibbonFloaty::ApplyTransparency()
{
    if (m_hWnd == nullptr)
        return;
    g_uiEnvironment.SetLayeredAttributes(m_hWnd, 0, m_nAlpha, LWA_ALPHA);
    SetShadowAlpha(m_nAlpha);
}
