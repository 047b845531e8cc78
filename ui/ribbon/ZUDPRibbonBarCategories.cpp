#include "ui/ribbon/ZUDPRibbonBar.h"

#include "framework/win/WindowHelpers.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

// What categories and their tabs ask of the bar: the active category, the
// key-tip level and the tooltip.

void CZUDPRibbonBar::AttachCategory(CZUDPRibbonCategory* pCategory)
{
    if (pCategory == nullptr)
        return;
    for (INT_PTR i = 0; i < m_arAttachedCategories.GetSize(); ++i) {
        if (m_arAttachedCategories[i] == pCategory)
            return;
    }
    m_arAttachedCategories.Add(pCategory);
}

void CZUDPRibbonBar::DetachCategory(CZUDPRibbonCategory* pCategory)
{
    for (INT_PTR i = m_arAttachedCategories.GetSize() - 1; i >= 0; --i) {
        if (m_arAttachedCategories[i] == pCategory)
            m_arAttachedCategories.RemoveAt(i);
    }
    if (m_pActiveCategory == pCategory)
        m_pActiveCategory = nullptr;
    if (m_pCategoryActiveBefore == pCategory)
        m_pCategoryActiveBefore = nullptr;
}

BOOL CZUDPRibbonBar::SetActiveCategory(CZUDPRibbonCategory* pCategory)
{
    if (pCategory == nullptr || pCategory == m_pActiveCategory)
        return FALSE;
    PopToolTip();
    if (m_pActiveCategory != nullptr)
        m_pActiveCategory->SetActive(FALSE);
    m_pCategoryActiveBefore = m_pActiveCategory;
    m_pActiveCategory = pCategory;
    pCategory->SetActive(TRUE);
    // Its elements show, and answer a click or a key tip typed ahead, with
    // the states the frame's update handlers give them now, not those of
    // the last time it was shown (the next idle step may come after them).
    // An update handler that makes it active again finds it active.
    FillCategoryCommandStates(pCategory);
    if (IsLiveWindow(this))
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return TRUE;
}

void CZUDPRibbonBar::PopToolTip()
{
    if (IsLiveWindow(m_hWndToolTip))
        ::SendMessage(m_hWndToolTip, TTM_POP, 0, 0);
}

void CZUDPRibbonBar::OnCategoryRemoved(CZUDPRibbonCategory* pCategory)
{
    if (pCategory == nullptr)
        return;
    DetachCategory(pCategory);
    ForgetCategory(pCategory);
    for (CZUDPBaseRibbonElement* pElement : {m_pPressed, m_pHighlighted}) {
        if (pElement != nullptr && (pElement == &pCategory->GetTab() || pElement == &pCategory->m_ScrollLeft ||
                                    pElement == &pCategory->m_ScrollRight))
            ForgetElement(pElement);
    }
    m_bLayoutNeeded = TRUE;
    for (int i = 0; i < pCategory->GetPanelCount(); ++i)
        OnPanelRemoved(pCategory->GetPanel(i));
}

void CZUDPRibbonBar::OnPanelRemoved(CZUDPRibbonPanel* pPanel)
{
    if (pPanel == nullptr)
        return;
    // The key-tip boxes point at elements: they go before any element does,
    // and the keyboard the bar held for them goes back to the frame.
    if (EndsKeyTips(pPanel))
        LeaveKeyTipMode(TRUE);
    // The pressed or highlighted element may sit in the panel (its default
    // button is the panel's own too); a held one stops its repeat first.
    for (CZUDPBaseRibbonElement* pElement : {m_pPressed, m_pHighlighted}) {
        if (pElement != nullptr && (pPanel->Contains(pElement) || pElement == &pPanel->m_btnDefault ||
                                    pElement == &pPanel->m_btnLaunch)) {
            if (pElement == m_pPressed && m_bAutoCommandTimer) {
                if (IsLiveWindow(this))
                    KillTimer(kAutoCommandTimer);
                m_bAutoCommandTimer = FALSE;
            }
            ForgetElement(pElement);
        }
    }
    ForgetElementsOf(pPanel);
    m_bLayoutNeeded = TRUE;
}
