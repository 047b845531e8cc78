// The frame implementation's side of the menu bar.
#include "ui/docking/ZUDPFrameImpl.h"

#include "framework/win/FrameWnd.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPMenuBar.h"

CZUDPMenuBar* CZUDPFrameImpl::GetMenuBar() const
{
    // The frame's bars go before the frame does (and before its MDI
    // children): a bar object may go with its window, and the frame still
    // asks for its menu bar after that.  Its handle tells, without the
    // object being read.
    if (m_pMenuBar != nullptr && !IsLiveWindowOf(m_hWndMenuBar, m_pMenuBar)) {
        m_pMenuBar = nullptr;
        m_hWndMenuBar = nullptr;
    }
    return m_pMenuBar;
}

void CZUDPFrameImpl::AttachMenuBar(CZUDPMenuBar* pMenuBar)
{
    m_pMenuBar = pMenuBar;
    m_hWndMenuBar = pMenuBar != nullptr ? pMenuBar->GetSafeHwnd() : nullptr;
    if (pMenuBar == nullptr || m_pFrame == nullptr)
        return;
    HWND hWndFrame = m_pFrame->GetSafeHwnd();
    m_hDefaultMenu = hWndFrame != nullptr ? ::GetMenu(hWndFrame) : nullptr;
    if (m_pFrame->m_hMenuDefault == nullptr)
        m_pFrame->m_hMenuDefault = m_hDefaultMenu;
    pMenuBar->CreateFromMenu(m_hDefaultMenu, TRUE, FALSE);
    if (hWndFrame != nullptr)
        ::SetMenu(hWndFrame, nullptr);
    pMenuBar->SetDefaultMenuId(m_pFrame->m_nIDResource);
}
