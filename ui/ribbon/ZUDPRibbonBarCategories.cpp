#include "ui/ribbon/ZUDPRibbonBar.h"

#include "ui/ribbon/ZUDPRibbonPanel.h"

// What categories and their tabs ask of the bar: the active category, the
// key-tip level and the tooltip.

CZUDPRibbonBar::~CZUDPRibbonBar()
{
    // Detaching from the end keeps the walk simple: each category takes
    // itself out of the list.
    while (m_arAttachedCategories.GetSize() > 0)
        m_arAttachedCategories[m_arAttachedCategories.GetSize() - 1]->SetParentRibbonBar(nullptr);
    m_pActiveCategory = nullptr;
    m_pKeyTipSource = nullptr;
}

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
}

BOOL CZUDPRibbonBar::SetActiveCategory(CZUDPRibbonCategory* pCategory)
{
    if (pCategory == nullptr || pCategory == m_pActiveCategory)
        return FALSE;
    PopToolTip();
    if (m_pActiveCategory != nullptr)
        m_pActiveCategory->SetActive(FALSE);
    m_pActiveCategory = pCategory;
    pCategory->SetActive(TRUE);
    if (::IsWindow(GetSafeHwnd()))
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return TRUE;
}

BOOL CZUDPRibbonBar::EnterKeyTipMode(CObject* pSource, BOOL bTakeFocus)
{
    if (!m_bKeyTipsEnabled || (m_dwHideFlags & kHideAll) != 0)
        return FALSE;
    if (bTakeFocus && ::IsWindow(GetSafeHwnd()))
        SetFocus();
    m_pKeyTipSource = pSource;
    m_nKeyTipLevel = pSource != nullptr ? 1 : 0;
    return TRUE;
}

void CZUDPRibbonBar::LeaveKeyTipMode(BOOL bFocusToFrame)
{
    if (m_nKeyTipLevel == -1)
        return;
    m_nKeyTipLevel = -1;
    m_pKeyTipSource = nullptr;
    if (bFocusToFrame && ::IsWindow(GetSafeHwnd())) {
        if (CWnd* pFrame = GetTopLevelParent())
            pFrame->SetFocus();
    }
}

void CZUDPRibbonBar::StepBackKeyTip()
{
    if (m_nKeyTipLevel > 0)
        EnterKeyTipMode(nullptr);
    else
        LeaveKeyTipMode(TRUE);
}

void CZUDPRibbonBar::PopToolTip()
{
    if (m_hWndToolTip != nullptr && ::IsWindow(m_hWndToolTip))
        ::SendMessage(m_hWndToolTip, TTM_POP, 0, 0);
}

void CZUDPRibbonBar::OnCategoryRemoved(CZUDPRibbonCategory* pCategory)
{
    if (pCategory == nullptr)
        return;
    DetachCategory(pCategory);
    if (m_pKeyTipSource == pCategory)
        LeaveKeyTipMode(FALSE);
    for (int i = 0; i < pCategory->GetPanelCount(); ++i)
        OnPanelRemoved(pCategory->GetPanel(i));
}

void CZUDPRibbonBar::OnPanelRemoved(CZUDPRibbonPanel* pPanel)
{
    if (pPanel != nullptr && m_pKeyTipSource == pPanel)
        LeaveKeyTipMode(FALSE);
}
