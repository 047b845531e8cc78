// The frame implementation's ribbon bar and ribbon status bar: which bars
// they are, and the frame events that reach the ribbon.
#include "ui/docking/ZUDPFrameImpl.h"

#include "framework/win/FrameWnd.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPBaseControlBar.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonStatusBar.h"

namespace {

// The window still designates the object it was remembered with.
BOOL StillDesignates(HWND hWnd, const CWnd* pWnd)
{
    return pWnd != nullptr && IsLiveWindowOf(hWnd, pWnd);
}

} // namespace

CZUDPRibbonBar* CZUDPFrameImpl::GetRibbonBar() const
{
    // The bar's window can go away while the pointer is still held, so this getter checks the
    // stored pair and clears both halves on a mismatch; later calls then return null at once.
    // Clearing from a const method means both fields are mutable.
    if (m_pRibbonBar != nullptr && !StillDesignates(m_hWndRibbonBar, m_pRibbonBar)) {
        m_pRibbonBar = nullptr;
        m_hWndRibbonBar = nullptr;
    }
    return m_pRibbonBar;
}

void CZUDPFrameImpl::SetRibbonBar(CZUDPRibbonBar* pBar)
{
    m_pRibbonBar = pBar;
    // The handle is read once, here, and the getter later checks the pointer against it, so set a
    // bar only after its window exists. Null clears both.
    m_hWndRibbonBar = pBar != nullptr ? pBar->GetSafeHwnd() : nullptr;
}

CZUDPBaseControlBar* CZUDPFrameImpl::GetRibbonStatusBar() const
{
    if (m_pRibbonStatusBar != nullptr && !StillDesignates(m_hWndRibbonStatusBar, m_pRibbonStatusBar)) {
        m_pRibbonStatusBar = nullptr;
        m_hWndRibbonStatusBar = nullptr;
    }
    return m_pRibbonStatusBar;
}

void CZUDPFrameImpl::SetRibbonStatusBar(CZUDPBaseControlBar* pBar)
{
    m_pRibbonStatusBar = pBar;
    m_hWndRibbonStatusBar = pBar != nullptr ? pBar->GetSafeHwnd() : nullptr;
}

void CZUDPFrameImpl::RememberRibbonBar(CZUDPBaseControlBar* pBar)
{
    if (!IsLiveWindow(pBar))
        return;
    if (auto* pRibbon = DYNAMIC_DOWNCAST(CZUDPRibbonBar, pBar)) {
        // A ribbon that is not the main one is ignored and does not reach the status bar test
        // either.
        if (pRibbon->IsMainRibbonBar())
            SetRibbonBar(pRibbon);
    } else if (pBar->IsKindOf(RUNTIME_CLASS(CZUDPRibbonStatusBar))) {
        SetRibbonStatusBar(pBar);
    }
}

CZUDPRibbonBar* CZUDPFrameImpl::GetVisibleRibbonBar() const
{
    CZUDPRibbonBar* pBar = GetRibbonBar();
    // IsWindowVisible also looks at the parents, so a shown ribbon in a hidden frame yields null.
    return pBar != nullptr && pBar->IsWindowVisible() ? pBar : nullptr;
}

void CZUDPFrameImpl::OnFrameWindowPosChanged(const WINDOWPOS* lpwndpos)
{
    // With SWP_NOSIZE the cx and cy fields carry no new size, and an iconic frame's size says
    // nothing about the room for the ribbon.
    if (lpwndpos == nullptr || (lpwndpos->flags & SWP_NOSIZE) != 0 || !IsLiveWindow(m_pFrame) ||
        m_pFrame->IsIconic())
        return;
    if (CZUDPRibbonBar* pBar = GetRibbonBar())
        pBar->UpdateVisibilityForFrameSize(lpwndpos->cx, lpwndpos->cy);
}
