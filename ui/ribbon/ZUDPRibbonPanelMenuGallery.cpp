// The gallery half of the ribbon panel menu: the drop-down of a gallery
// button and its vertical scroll bar.
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"

#include <algorithm>

#include "framework/win/WindowHelpers.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonGallery.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

CZUDPRibbonPanelMenuBar::CZUDPRibbonPanelMenuBar(CZUDPRibbonPaletteButton* pGalleryButton)
{
    // The panel hosts the gallery; the bar holds copies of what the
    // gallery lists for its drop-down.
    m_pPanel = new CZUDPRibbonPanel(pGalleryButton);
    m_pPanel->SetParentMenuBar(this);
    if (pGalleryButton == nullptr)
        return;
    CZUDPRibbonElementArray items;
    pGalleryButton->GetMenuItems(items);
    InitFromElements(pGalleryButton->GetOwningRibbonBar(), items, FALSE);
}

CZUDPRibbonPanelMenu::CZUDPRibbonPanelMenu(CZUDPRibbonPaletteButton* pGalleryButton) : m_wndPanelBar(pGalleryButton)
{
    // The drop-down scrolls: its frame passes the wheel on to it, and its
    // wheel handler moves the gallery's scroll bar.  No scroll areas come
    // with it: a gallery panel never overflows as a menu, and its first
    // line stays 0.
    m_bScrollable = TRUE;
    m_bContentScrolls = TRUE;
    if (pGalleryButton == nullptr || !pGalleryButton->IsMenuResizeEnabled() || m_wndPanelBar.m_pPanel == nullptr)
        return;
    const CSize size = m_wndPanelBar.m_pPanel->CalcGalleryMenuSize();
    const int nBorder = 2 * BorderWidth();
    if (pGalleryButton->IsMenuResizeVertical())
        AllowHeightResize(size.cy + nBorder);
    else
        AllowResize(size.cx + nBorder, size.cy + nBorder);
}

void CZUDPRibbonPanelMenuBar::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CZUDPRibbonPaletteButton* pGallery = m_pPanel != nullptr ? m_pPanel->GetPaletteButton() : nullptr;
    if (pGallery == nullptr || pScrollBar == nullptr || pScrollBar->GetSafeHwnd() != m_wndGalleryScrollBar.GetSafeHwnd() ||
        !IsLiveWindow(&m_wndGalleryScrollBar)) {
        CZUDPPopupMenuBar::OnVScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (!::GetScrollInfo(m_wndGalleryScrollBar.GetSafeHwnd(), SB_CTL, &si))
        return;
    const int nPage = (int)si.nPage;
    // Nothing to scroll when the items fit the page.
    if (si.nMax - nPage < 2)
        return;
    const int nMaxPos = si.nMax - nPage;
    int nNewPos = si.nPos;
    switch (nSBCode) {
    case SB_LINEUP:
        nNewPos -= pGallery->GetScrollLineHeight();
        break;
    case SB_LINEDOWN:
        nNewPos += pGallery->GetScrollLineHeight();
        break;
    case SB_PAGEUP:
        nNewPos -= nPage;
        break;
    case SB_PAGEDOWN:
        nNewPos += nPage;
        break;
    case SB_TOP:
        nNewPos = 0;
        break;
    case SB_BOTTOM:
        nNewPos = nMaxPos;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The message carries 16 bits of the position; the scroll bar
        // tracks all 32 of it (a drop-down may be taller than 65,535
        // pixels).  The tracked position is taken when it is the one the
        // message names.
        nNewPos = (int)nPos;
        if (LOWORD(si.nTrackPos) == LOWORD(nPos))
            nNewPos = si.nTrackPos;
        break;
    default:
        return;
    }
    nNewPos = std::max(0, std::min(nNewPos, nMaxPos));
    if (nNewPos == si.nPos)
        return;
    m_pPanel->ScrollGallery(nNewPos, FALSE);
    ::SetScrollPos(m_wndGalleryScrollBar.GetSafeHwnd(), SB_CTL, nNewPos, TRUE);
    RedrawWindow();
}
