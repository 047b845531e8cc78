/*
 * Applies one command update to a ribbon element: a setter compares the wanted state with the
 * element's own, and on a difference stores it, calls the element's handler and repaints. With no
 * element set, nothing on the ribbon changes.
 */
#include "ui/ribbon/ZUDPRibbonCmdUI.h"

#include "framework/win/WindowHelpers.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"

namespace {

// The element's rectangle in the window the update runs for, or where the
// element itself draws.
void RedrawUpdated(CZUDPBaseRibbonElement* pElement, CWnd* pWnd)
{
    // Nothing to repaint; the new state stays stored in the element.
    if (pElement->m_rect.IsRectEmpty())
        return;
    if (IsLiveWindow(pWnd))
        pWnd->RedrawWindow(pElement->m_rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    else
        pElement->Redraw();
}

}  // namespace

void CZUDPRibbonCmdUI::Enable(BOOL bOn)
{
    // Set before the null test, so the update counts as having decided the enabled state even
    // without an element.
    m_bEnableChanged = TRUE;
    CZUDPBaseRibbonElement* pElement = m_pUpdated;
    if (pElement == nullptr)
        return;
    const BOOL bDisabled = !bOn;
    if (pElement->m_bIsDisabled == bDisabled)
        return;
    pElement->m_bIsDisabled = bDisabled;
    pElement->OnEnable(bOn);
    RedrawUpdated(pElement, m_pOther);
}

void CZUDPRibbonCmdUI::SetCheck(int nCheck)
{
    CZUDPBaseRibbonElement* pElement = m_pUpdated;
    if (pElement == nullptr)
        return;
    // Any nonzero value, 2 for indeterminate included, becomes plain checked.
    const BOOL bChecked = nCheck != 0;
    if (pElement->m_bIsChecked == bChecked)
        return;
    pElement->m_bIsChecked = bChecked;
    pElement->OnCheck(bChecked);
    RedrawUpdated(pElement, m_pOther);
}

void CZUDPRibbonCmdUI::SetRadio(BOOL bOn)
{
    if (m_pUpdated == nullptr)
        return;
    // Stored even when the check state is unchanged, in which case SetCheck returns without a
    // redraw.
    m_pUpdated->m_bIsRadio = bOn;
    SetCheck(bOn != 0);
}

void CZUDPRibbonCmdUI::SetText(LPCTSTR lpszText)
{
    CZUDPBaseRibbonElement* pElement = m_pUpdated;
    if (pElement == nullptr)
        return;
    const CString strText = lpszText != nullptr ? lpszText : "";
    if (pElement->m_strText == strText)
        return;
    pElement->SetText(strText);
    RedrawUpdated(pElement, m_pOther);
}
