/*
 * Lays the status bar out again and queues a full repaint, but only while its window is live.
 */
#include "ui/ribbon/ZUDPRibbonStatusBar.h"

#include "framework/win/WindowHelpers.h"

IMPLEMENT_DYNCREATE(CZUDPRibbonStatusBar, CZUDPStatusBar)

void CZUDPRibbonStatusBar::RefreshPlacement()
{
    if (!IsLiveWindow(this))
        return;
    UpdateLayout();
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}
