// The ribbon bar's key-tip navigation: the boxes of a level, typing one or
// two letters, stepping back and leaving, and timer 2 (Alt held down).
//
// Every box points at an element it does not own.  The bar therefore
// leaves key-tip mode (destroying the boxes) before it deletes or
// re-creates an element it shows, and an element that goes by another way
// empties the boxes that still label it (CZUDPRibbonKeyTip::ForgetElement).
#include "framework/ScopedValue.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonElements.h"
#include "ui/ribbon/ZUDPRibbonKeyTip.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"

namespace {

constexpr UINT kKeyTipRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

// The letters a box answers to, upper-cased: the menu keys for the box of a
// drop-down part, else the keys.
CString KeyTipLetters(const CZUDPRibbonKeyTip* pTip)
{
    const CZUDPBaseRibbonElement* pElement = pTip != nullptr ? pTip->GetElement() : nullptr;
    if (pElement == nullptr)
        return CString();
    CString strLetters = pTip->IsMenu() ? pElement->GetMenuKeys() : pElement->GetKeys();
    strLetters.MakeUpper();
    return strLetters;
}

// The bar's adjustment of a typed key: the number pad's digits count as
// the digits of the main keyboard (quick-access keys are digits).
UINT AdjustKeyTipKey(UINT nKey)
{
    if (nKey >= VK_NUMPAD0 && nKey <= VK_NUMPAD9)
        return '0' + (nKey - VK_NUMPAD0);
    return nKey;
}

// The popup shows the panel or category whose elements have the boxes.
BOOL PopupShowsKeyTipSource(CZUDPPopupMenu* pPopup, const CObject* pSource)
{
    auto* pBar = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenuBar, pPopup->GetMenuBar());
    return pSource != nullptr && pBar != nullptr && (pBar->m_pPanel == pSource || pBar->m_pCategory == pSource);
}

// Ctrl or Alt held with a key makes a shortcut, not a key-tip letter.
BOOL ShortcutModifierHeld()
{
    return IsKeyDown(VK_CONTROL) || IsKeyDown(VK_MENU);
}

}  // namespace

BOOL CZUDPRibbonBar::IsKeyTipKey(UINT nKey) const
{
    if (nKey == VK_ESCAPE)
        return TRUE;
    return LetterOrDigitOfKey(AdjustKeyTipKey(nKey)) != 0 && !ShortcutModifierHeld();
}

BOOL CZUDPRibbonBar::EnterKeyTipMode(CObject* pSource, BOOL bTakeFocus)
{
    if (!m_bKeyTipsEnabled || (m_dwHideFlags & kHideAll) != 0)
        return FALSE;
    const BOOL bWindow = IsLiveWindow(this);
    if (bTakeFocus && bWindow)
        SetFocus();
    DestroyKeyTips();
    m_chKeyTipFirstKey = 0;
    m_pKeyTipReturnTarget = nullptr;
    m_pKeyTipSource = pSource;

    // Key tips belong to the frame that has the keyboard focus.
    CWnd* pTop = bWindow ? GetTopLevelParent() : nullptr;
    const HWND hFocus = ::GetFocus();
    if (pTop == nullptr || hFocus == nullptr || (hFocus != pTop->m_hWnd && !::IsChild(pTop->m_hWnd, hFocus))) {
        // Outside key-tip mode no source is kept: it may go at any time.
        if (m_nKeyTipLevel < 0)
            m_pKeyTipSource = nullptr;
        return FALSE;
    }

    if (pSource != nullptr) {
        CZUDPRibbonElementArray elements;
        if (auto* pCategory = DYNAMIC_DOWNCAST(CZUDPRibbonCategory, pSource)) {
            if (m_dwHideFlags == 0 || pCategory->GetParentMenuBar() != nullptr)
                pCategory->CollectAll(elements);
        } else if (auto* pPanel = DYNAMIC_DOWNCAST(CZUDPRibbonPanel, pSource)) {
            pPanel->CollectVisible(elements);
            if (!pPanel->IsSpecialPanel())
                m_pKeyTipReturnTarget = FindKeyTipReturnTarget(pPanel);
        }
        for (INT_PTR i = 0; i < elements.GetSize(); ++i)
            elements[i]->AddKeyTip(m_arKeyTips);
        m_nKeyTipLevel = 1;
    } else {
        m_nKeyTipLevel = 0;
        if (m_pMainButton != nullptr)
            m_pMainButton->AddKeyTip(m_arKeyTips);
        for (int i = 0; i < GetCategoryCount(); ++i) {
            if (IsCategoryVisible(i))
                GetCategory(i)->GetTab().AddKeyTip(m_arKeyTips);
        }
        for (CZUDPRibbonElementGroup* pGroup : {static_cast<CZUDPRibbonElementGroup*>(&m_QAToolbar), &m_TabElements}) {
            for (int i = 0; i < pGroup->GetCount(); ++i) {
                if (CZUDPBaseRibbonElement* pElement = pGroup->GetElement(i))
                    pElement->AddKeyTip(m_arKeyTips);
            }
        }
        // The element the navigation starts from.
        if (m_pMainButton != nullptr && (m_pActiveCategory == nullptr || IsMinimized()))
            m_pMainButton->m_bIsFocused = TRUE;
        else if (m_pActiveCategory != nullptr)
            m_pActiveCategory->GetTab().m_bIsFocused = TRUE;
    }

    UpdateKeyTips(FALSE);
    if (IsLiveWindow(this))
        RedrawWindow(nullptr, nullptr, kKeyTipRedraw);
    return TRUE;
}

CObject* CZUDPRibbonBar::FindKeyTipReturnTarget(CZUDPRibbonPanel* pPanel) const
{
    if (pPanel == nullptr)
        return nullptr;
    CZUDPBaseRibbonElement* pOwner = pPanel->GetPopupOwnerElement();
    // A popup opened from a quick-access copy goes back to the tabs.
    CZUDPRibbonCategory* pCandidate =
        pOwner != nullptr && pOwner->IsQuickAccessMode() ? nullptr : pPanel->GetParentCategory();
    CObject* pTarget = nullptr;

    CZUDPRibbonPanelMenuBar* pMenuBar = pPanel->GetParentMenuBar();
    CZUDPPopupMenu* pPopup = pMenuBar != nullptr ? pMenuBar->GetPopupMenu() : nullptr;
    CZUDPPopupMenu* pParentPopup = IsLiveWindow(pPopup) ? pPopup->FindParentMenu() : nullptr;
    auto* pParentBar = IsLiveWindow(pParentPopup)
                           ? DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenuBar, pParentPopup->GetMenuBar())
                           : nullptr;
    if (pParentBar != nullptr) {
        // A panel popup inside a panel popup goes back to the outer one.
        pTarget = pParentBar->m_pPanel;
        if (pParentBar->m_pPanel == nullptr)
            pCandidate = pParentBar->m_pCategory;
    } else if (pOwner != nullptr) {
        pCandidate = pOwner->GetParentCategory();
    }
    if (pCandidate != nullptr && !pCandidate->GetRect().IsRectEmpty())
        pTarget = pCandidate;
    return pTarget;
}

void CZUDPRibbonBar::ReturnKeysAfterPopup()
{
    if (m_bEscapingKeyTipPopup || !IsLiveWindow(this) || ::GetFocus() != m_hWnd || m_nKeyTipLevel >= 0 ||
        FindKeyTipFocusedElement() != nullptr || IsLiveWindow(g_activePopupMenu))
        return;
    if (CWnd* pFrame = GetTopLevelParent())
        pFrame->SetFocus();
}

void CZUDPRibbonBar::EndKeysAtPress(POINT pt)
{
    if (!IsLiveWindow(this))
        return;
    const BOOL bKeysHere = ::GetFocus() == m_hWnd;
    // Without key tips the bar holds the focus for its keyboard mode, not
    // for a box that handed it back: a click with the mouse leaves that
    // mode as it leaves the key tips.  Kept, the Alt let go next found the
    // bar with the keys and only gave them back (or, with a popup the
    // click opened, did nothing): no key tips.
    if (m_nKeyTipLevel < 0 && (!bKeysHere || m_bFocusFromEdit))
        return;
    CRect rectRibbon;
    GetWindowRect(&rectRibbon);
    const BOOL bFocusToFrame = rectRibbon.PtInRect(pt) || bKeysHere;
    LeaveKeyTipMode(bFocusToFrame);
    if (bFocusToFrame && IsLiveWindow(this) && ::GetFocus() == m_hWnd) {
        if (CWnd* pFrame = GetTopLevelParent())
            pFrame->SetFocus();
    }
}

void CZUDPRibbonBar::EnterPendingPopupKeyTips()
{
    CZUDPPopupMenu* pPopup = g_activePopupMenu;
    auto* pBar = IsLiveWindow(pPopup) ? DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenuBar, pPopup->GetMenuBar()) : nullptr;
    if (pBar != nullptr && pBar->GetRibbonBar() == this)
        pBar->RunPendingFirstUpdate();
}

BOOL CZUDPRibbonBar::OnKeyTipKey(UINT nKey)
{
    // Only a letter or digit key matches a tip (the tips' letters are
    // compared in upper case, the key codes of the letters are upper case).
    const TCHAR chKey = LetterOrDigitOfKey(AdjustKeyTipKey(nKey));
    if (m_nKeyTipLevel < 0 || chKey == 0)
        return FALSE;
    EnterPendingPopupKeyTips();
    // Boxes hidden behind a popup answer no key (nor start a two-letter
    // one): the popup's own level takes the keys.
    if (m_bKeyTipsHidden)
        return FALSE;

    CZUDPRibbonKeyTip* pChosen = nullptr;
    for (INT_PTR i = 0; i < m_arKeyTips.GetSize() && pChosen == nullptr; ++i) {
        const CString strLetters = KeyTipLetters(m_arKeyTips[i]);
        if (strLetters.IsEmpty())
            continue;
        if (m_chKeyTipFirstKey == 0) {
            if (strLetters[0] != chKey)
                continue;
            if (strLetters.GetLength() == 1) {
                pChosen = m_arKeyTips[i];
            } else {
                // The first of two letters: only the keys starting with it
                // stay on the screen.
                m_chKeyTipFirstKey = chKey;
                UpdateKeyTips(FALSE);
                return TRUE;
            }
        } else if (strLetters.GetLength() >= 2 && strLetters[0] == m_chKeyTipFirstKey && strLetters[1] == chKey) {
            pChosen = m_arKeyTips[i];
        }
    }
    if (pChosen == nullptr)
        return FALSE;

    // What the element does may destroy every box (entering a category's
    // level does) and even the bar: the element and the part are read
    // first, nothing of the box is touched afterwards and the bar is
    // re-found by its window.
    CZUDPBaseRibbonElement* pElement = pChosen->GetElement();
    const BOOL bIsMenu = pChosen->IsMenu();
    pChosen = nullptr;
    const HWND hBar = GetSafeHwnd();
    if (::IsWindow(hBar) && ::GetFocus() != hBar)
        SetFocus();
    BOOL bLeave = FALSE;
    {
        // Popup-menu animation stays off while the element opens its popup.
        CZUDPDisableMenuAnimation animationOff;
        bLeave = pElement->OnKeyTip(bIsMenu);
    }
    if (bLeave && IsLiveWindowOf(hBar, this))
        LeaveKeyTipMode(TRUE);
    return TRUE;
}

BOOL CZUDPRibbonBar::TranslateMenuChar(UINT nChar)
{
    if (nChar == 0 || nChar > 0xFF || !IsLiveWindow(this))
        return FALSE;
    CString strKey(static_cast<TCHAR>(nChar));
    strKey.MakeUpper();
    const UINT nKey = static_cast<BYTE>(strKey[0]);
    // Boxes already up: the character is one more key typed.
    if (m_nKeyTipLevel >= 0)
        return OnKeyTipKey(nKey);
    if (!m_bKeyTipsEnabled || (m_dwHideFlags & kHideAll) != 0)
        return FALSE;
    // The top level comes up without taking the focus: nothing moves when
    // no box has the letter.
    if (!EnterKeyTipMode(nullptr, FALSE))
        return FALSE;
    const HWND hBar = GetSafeHwnd();
    if (OnKeyTipKey(nKey)) {
        // The first of two letters: the second one must reach the bar.
        if (IsLiveWindowOf(hBar, this) && m_nKeyTipLevel >= 0 &&
            m_chKeyTipFirstKey != 0 && ::GetFocus() != hBar)
            SetFocus();
        return TRUE;
    }
    if (IsLiveWindowOf(hBar, this))
        LeaveKeyTipMode(FALSE);
    return FALSE;
}

void CZUDPRibbonBar::UpdateKeyTips(BOOL bReposition)
{
    m_bKeyTipsHidden = FALSE;
    for (INT_PTR i = 0; i < m_arKeyTips.GetSize(); ++i) {
        CZUDPRibbonKeyTip* pTip = m_arKeyTips[i];
        if (m_chKeyTipFirstKey == 0) {
            pTip->Show(bReposition);
            continue;
        }
        const CString strLetters = KeyTipLetters(pTip);
        if (strLetters.GetLength() > 1 && strLetters[0] == m_chKeyTipFirstKey)
            pTip->Show(bReposition);
        else
            pTip->Hide();
    }
    // The bar's tooltip stays above the boxes.
    if (IsLiveWindow(m_hWndToolTip) && ::IsWindowVisible(m_hWndToolTip))
        ::SetWindowPos(m_hWndToolTip, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

void CZUDPRibbonBar::ShowHiddenKeyTips()
{
    if (m_nKeyTipLevel < 0 || !m_bKeyTipsHidden)
        return;
    m_chKeyTipFirstKey = 0;
    UpdateKeyTips(FALSE);
}

void CZUDPRibbonBar::HideKeyTips()
{
    m_bKeyTipsHidden = TRUE;
    for (INT_PTR i = 0; i < m_arKeyTips.GetSize(); ++i)
        m_arKeyTips[i]->Hide();
}

void CZUDPRibbonBar::DestroyKeyTips()
{
    // Taken out of the bar first: a box going must not find itself in the
    // list again.
    CZUDPRibbonKeyTipArray tips;
    tips.Append(m_arKeyTips);
    m_arKeyTips.RemoveAll();
    m_bKeyTipsHidden = FALSE;
    for (INT_PTR i = 0; i < tips.GetSize(); ++i)
        delete tips[i];
}

CZUDPBaseRibbonElement* CZUDPRibbonBar::FindKeyTipFocusedElement() const
{
    if (m_pMainButton != nullptr && m_pMainButton->m_bIsFocused)
        return m_pMainButton;
    for (int i = 0; i < GetCategoryCount(); ++i) {
        CZUDPRibbonCategory* pCategory = GetCategory(i);
        if (pCategory != nullptr && pCategory->GetTab().m_bIsFocused)
            return &pCategory->GetTab();
    }
    return GetFocusedElement();
}

void CZUDPRibbonBar::LeaveKeyTipMode(BOOL bFocusToFrame)
{
    DestroyKeyTips();
    m_chKeyTipFirstKey = 0;
    const BOOL bWindow = IsLiveWindow(this);
    if (CZUDPBaseRibbonElement* pFocused = FindKeyTipFocusedElement()) {
        pFocused->m_bIsFocused = FALSE;
        pFocused->OnSetFocus(FALSE);
        // Leaving a level redraws the whole bar below: the element alone
        // is redrawn only when that does not follow.
        if (bWindow && m_nKeyTipLevel == -1)
            pFocused->Redraw();
    }
    if (m_nKeyTipLevel == -1)
        return;
    m_nKeyTipLevel = -1;
    m_pKeyTipSource = nullptr;
    m_pKeyTipReturnTarget = nullptr;
    if (!IsLiveWindow(this))
        return;
    // An element that took the keyboard focus for itself (an edit reached
    // by its key) keeps it: the frame takes it only from the bar.
    if (bFocusToFrame && (::GetFocus() == m_hWnd || ::GetFocus() == nullptr)) {
        if (CWnd* pFrame = GetTopLevelParent())
            pFrame->SetFocus();
    }
    RedrawWindow(nullptr, nullptr, kKeyTipRedraw);
}

void CZUDPRibbonBar::StepBackKeyTip()
{
    if (m_nKeyTipLevel > 0)
        EnterKeyTipMode(nullptr);
    else
        LeaveKeyTipMode(TRUE);
}

BOOL CZUDPRibbonBar::IsLiveKeyTipTarget(CObject* pTarget) const
{
    if (pTarget == nullptr)
        return FALSE;
    for (int i = 0; i < GetCategoryCount(); ++i) {
        if (GetCategory(i) == pTarget)
            return TRUE;
    }
    if (pTarget == m_pMainCategory)
        return TRUE;
    // A panel or category shown by one of the popups still open.
    for (CZUDPPopupMenu* pPopup = g_activePopupMenu; IsLiveWindow(pPopup); pPopup = pPopup->FindParentMenu()) {
        auto* pBar = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenuBar, pPopup->GetMenuBar());
        if (pBar != nullptr && (pBar->m_pPanel == pTarget || pBar->m_pCategory == pTarget))
            return TRUE;
    }
    return FALSE;
}

BOOL CZUDPRibbonBar::KeyTipsReach(CZUDPRibbonPanel* pPanel) const
{
    if (pPanel == nullptr)
        return FALSE;
    if (m_pKeyTipSource == pPanel || m_pKeyTipReturnTarget == pPanel)
        return TRUE;
    for (INT_PTR i = 0; i < m_arKeyTips.GetSize(); ++i) {
        CZUDPBaseRibbonElement* pElement = m_arKeyTips[i]->GetElement();
        if (pElement != nullptr && (pPanel->Contains(pElement) || pElement == &pPanel->GetDefaultButton() ||
                                    pElement == &pPanel->GetLaunchButton()))
            return TRUE;
    }
    return FALSE;
}

BOOL CZUDPRibbonBar::KeyTipsReach(CZUDPRibbonCategory* pCategory) const
{
    if (pCategory == nullptr)
        return FALSE;
    if (m_pKeyTipSource == pCategory || m_pKeyTipReturnTarget == pCategory)
        return TRUE;
    for (INT_PTR i = 0; i < m_arKeyTips.GetSize(); ++i) {
        const CZUDPBaseRibbonElement* pElement = m_arKeyTips[i]->GetElement();
        if (pElement != nullptr && (pElement == &pCategory->GetTab() || pElement == &pCategory->m_ScrollLeft ||
                                    pElement == &pCategory->m_ScrollRight))
            return TRUE;
    }
    for (int i = 0; i < pCategory->GetPanelCount(); ++i) {
        if (KeyTipsReach(pCategory->GetPanel(i)))
            return TRUE;
    }
    return FALSE;
}

BOOL CZUDPRibbonBar::EndsKeyTips(CZUDPRibbonPanel* pPanel) const
{
    if (m_nKeyTipLevel < 0 && m_arKeyTips.GetSize() == 0)
        return FALSE;
    CZUDPRibbonCategory* pCategory = pPanel != nullptr ? pPanel->GetParentCategory() : nullptr;
    const BOOL bCopy = pCategory != nullptr && pCategory->GetParentMenuBar() != nullptr;
    return !bCopy || KeyTipsReach(pPanel);
}

BOOL CZUDPRibbonBar::EndsKeyTips(CZUDPRibbonCategory* pCategory) const
{
    if (m_nKeyTipLevel < 0 && m_arKeyTips.GetSize() == 0)
        return FALSE;
    const BOOL bCopy = pCategory != nullptr && pCategory->GetParentMenuBar() != nullptr;
    return !bCopy || KeyTipsReach(pCategory);
}

BOOL CZUDPRibbonBar::EscapeKeyTipPopup(CZUDPPopupMenu* pPopup)
{
    if (m_nKeyTipLevel != 1)
        return FALSE;
    CObject* pTarget = m_pKeyTipReturnTarget;
    const HWND hBar = GetSafeHwnd();
    // Dismissed alone: a popup it was opened from stays open, whatever
    // the mouse is over, and becomes the active popup again.
    if (IsLiveWindow(pPopup)) {
        ScopedValue<BOOL> escaping(m_bEscapingKeyTipPopup, TRUE);
        pPopup->DismissMenu(FALSE);
    }
    if (!IsLiveWindowOf(hBar, this))
        return TRUE;
    EnterKeyTipMode(IsLiveKeyTipTarget(pTarget) ? pTarget : nullptr, TRUE);
    return TRUE;
}

BOOL CZUDPRibbonBar::HandleKeyTipKeyDown(UINT nKey)
{
    if (m_nKeyTipLevel < 0)
        return FALSE;
    // Escape as well as a letter: it leaves the popup's level, not the
    // level the popup was opened from.
    EnterPendingPopupKeyTips();
    if (nKey == VK_ESCAPE) {
        // The bar keeps the focus while a popup's elements have the boxes:
        // Escape closes that popup and goes back to where it was opened.
        CZUDPPopupMenu* pPopup = g_activePopupMenu;
        if (IsLiveWindow(pPopup) && PopupShowsKeyTipSource(pPopup, m_pKeyTipSource))
            return EscapeKeyTipPopup(pPopup);
        StepBackKeyTip();
        return TRUE;
    }
    if (!IsKeyTipKey(nKey))
        return FALSE;
    return OnKeyTipKey(nKey);
}

void CZUDPRibbonBar::OnShowKeyTipsTimer()
{
    if (IsLiveWindow(this))
        KillTimer(kShowKeyTipsTimer);
    if (m_nKeyTipLevel < 0 && IsKeyDownNow(VK_MENU))
        EnterKeyTipMode(nullptr);
}
