// The gallery half of the ribbon panel menu: the drop-down of a gallery
// button and its vertical scroll bar.
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"

#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

// TODO(g70): the panel is created for the gallery button and filled with
// the elements it lists for its drop-down; the popup scrolls and may be
// resizable.
CZUDPRibbonPanelMenuBar::CZUDPRibbonPanelMenuBar(CZUDPRibbonPaletteButton* pGalleryButton)
{
    (void)pGalleryButton;
    CommonInit();
}

CZUDPRibbonPanelMenu::CZUDPRibbonPanelMenu(CZUDPRibbonPaletteButton* pGalleryButton) : m_wndPanelBar(pGalleryButton)
{
}

// TODO(g70): scrolling of the gallery scroll bar; other scroll bars go to
// the base bar.
void CZUDPRibbonPanelMenuBar::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CZUDPPopupMenuBar::OnVScroll(nSBCode, nPos, pScrollBar);
}
