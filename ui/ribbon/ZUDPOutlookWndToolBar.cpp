#include "ui/ribbon/ZUDPOutlookWnd.h"

IMPLEMENT_SERIAL(CZUDPOutlookCustomizeButton, CCustomizeButton, 1)
IMPLEMENT_SERIAL(CZUDPOutlookBarToolBar, CZUDPToolBar, 1)

void CZUDPOutlookCustomizeButton::DrawButton(CDC* pDC, const CRect& rect, CZUDPToolBarImages* pImages, BOOL bHorz,
                                             BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder,
                                             BOOL bGrayDisabledButtons)
{
    CCustomizeButton::DrawButton(pDC, rect, pImages, bHorz, bCustomizeMode, bHighlight, bDrawBorder,
                                 bGrayDisabledButtons);
}

CZUDPPopupMenu* CZUDPOutlookCustomizeButton::CreatePopupMenuObject() { return CCustomizeButton::CreatePopupMenuObject(); }

void CZUDPOutlookBarToolBar::UpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CZUDPToolBar::UpdateCmdUI(pTarget, bDisableIfNoHndler);
}

BOOL CZUDPOutlookBarToolBar::GetCustomTooltipText(CZUDPToolbarButton* pButton, CString& strText)
{
    return CZUDPToolBar::GetCustomTooltipText(pButton, strText);
}

void CZUDPOutlookBarToolBar::PositionButtons() { CZUDPToolBar::PositionButtons(); }

BOOL CZUDPOutlookBarToolBar::HandleButtonClick(CZUDPToolbarButton* pButton)
{
    (void)pButton;
    return FALSE;
}

void CZUDPOutlookBarToolBar::ApplyCustomizeMode(BOOL bCustomize) { CZUDPToolBar::ApplyCustomizeMode(bCustomize); }

int CZUDPOutlookBarToolBar::TabOfButton(int iButton) const
{
    int iTab = -1;
    return m_TabButtons.Lookup(iButton, iTab) ? iTab : -1;
}

LRESULT CZUDPOutlookBarToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CZUDPToolBar::WindowProc(message, wParam, lParam);
}
