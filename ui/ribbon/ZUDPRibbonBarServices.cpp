// What the ribbon bar does for its frame: letting go of the mouse state,
// Alt and F10, hiding in a small frame, the minimized state, print
// preview, the caption buttons of a maximized MDI child, the images of
// menu items and finding elements by command.
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonCmdUI.h"

#include "framework/ScopedValue.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPFrameLookup.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPToolTipCtrl.h"
#include "ui/foundation/ZUDPToolTipProvider.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/ribbon/ZUDPRibbonFloaty.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include <algorithm>


namespace {

constexpr UINT kRedrawNow = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

// Menu items of the edit commands carry these ids when the menu was built
// from a common edit control's context menu.
UINT EditCommandOfMenuId(UINT nID)
{
    switch (int(nID)) {
    case -10002: return 0xE123;  // cut
    case -10003: return 0xE122;  // copy
    case -10004: return 0xE125;  // paste
    case -10005: return 0xE12A;  // select all
    default: return nID;
    }
}

// The ribbon bars alive.  The themed faces their key-tip boxes draw once
// per size, which the visual manager keeps from level to level, go with
// the last of them.
int g_nLiveRibbonBars = 0;

// The system menu's close item is greyed or disabled, or cannot be read.
BOOL IsCloseDisabled(HMENU hSysMenu)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE;
    if (!::GetMenuItemInfoA(hSysMenu, SC_CLOSE, FALSE, &info))
        return TRUE;
    return (info.fState & (MFS_GRAYED | MFS_DISABLED)) != 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Categories

CZUDPRibbonBar::CZUDPRibbonBar() { ++g_nLiveRibbonBars; }

CZUDPRibbonBar::~CZUDPRibbonBar()
{
    if (--g_nLiveRibbonBars == 0 && g_activeVisualManager != nullptr)
        g_activeVisualManager->m_keyTipFaces.Clear();
    DestroyKeyTips();
    // A bar whose window never saw its end still owns its tip.
    CZUDPToolTipProvider::DestroyToolTipCtrl(m_pToolTipCtrl);
    RemoveCaptionButtons();
    m_arPrintPreviewPanels.RemoveAll();
    m_pSavedActiveCategory = nullptr;
    m_pCategoryActiveBefore = nullptr;
    m_pPrintPreviewCategory = nullptr;
    m_pPressed = nullptr;
    m_pHighlighted = nullptr;
    while (m_arCategories.GetSize() > 0) {
        CZUDPRibbonCategory* pCategory = m_arCategories[m_arCategories.GetSize() - 1];
        ForgetCategory(pCategory);
        delete pCategory;
    }
    if (m_pMainCategory != nullptr) {
        CZUDPRibbonCategory* pMain = m_pMainCategory;
        m_pMainCategory = nullptr;
        delete pMain;
    }
    // Categories the bar does not own forget it: detaching from the end
    // keeps the walk simple, as each takes itself out of the list.
    while (m_arAttachedCategories.GetSize() > 0)
        m_arAttachedCategories[m_arAttachedCategories.GetSize() - 1]->SetParentRibbonBar(nullptr);
    // The rows go while the bar is whole: an element that goes asks the
    // bar's quick-access toolbar to drop its copies.
    m_QAToolbar.SetCustomizeButton(nullptr);
    m_QAToolbar.RemoveLastElements(-1);
    m_TabElements.RemoveLastElements(-1);
    m_pActiveCategory = nullptr;
    m_pKeyTipSource = nullptr;
    m_pKeyTipReturnTarget = nullptr;
}

void CZUDPRibbonBar::AddCategory(CZUDPRibbonCategory* pCategory)
{
    if (pCategory == nullptr)
        return;
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i) {
        if (m_arCategories[i] == pCategory)
            return;
    }
    pCategory->SetParentRibbonBar(this);
    m_arCategories.Add(pCategory);
    m_arCategoryVisible.Add(TRUE);
    RequestLayout();
}

BOOL CZUDPRibbonBar::RemoveCategory(int nIndex)
{
    CZUDPRibbonCategory* pCategory = GetCategory(nIndex);
    if (pCategory == nullptr)
        return FALSE;
    // Another category shows in its place, as when it is hidden.
    if (pCategory == m_pActiveCategory)
        ActivateInPlaceOf(nIndex);
    ForgetCategory(pCategory);
    delete pCategory;  // its panels go first, each forgotten on its way
    return TRUE;
}

void CZUDPRibbonBar::ForgetCategory(CZUDPRibbonCategory* pCategory)
{
    if (pCategory == nullptr)
        return;
    // The key-tip boxes point at its tab and elements: they go first, and
    // the keyboard the bar held for them goes back to the frame.
    if (EndsKeyTips(pCategory))
        LeaveKeyTipMode(TRUE);
    for (INT_PTR nIndex = m_arCategories.GetSize() - 1; nIndex >= 0; --nIndex) {
        if (m_arCategories[nIndex] != pCategory)
            continue;
        m_arCategories.RemoveAt(nIndex);
        m_arCategoryVisible.RemoveAt(nIndex);
        // The indexes print preview remembered move with the list.
        for (INT_PTR i = m_arHiddenCategories.GetSize() - 1; i >= 0; --i) {
            if (m_arHiddenCategories[i] == int(nIndex))
                m_arHiddenCategories.RemoveAt(i);
            else if (m_arHiddenCategories[i] > int(nIndex))
                --m_arHiddenCategories[i];
        }
    }
    if (m_pSavedActiveCategory == pCategory)
        m_pSavedActiveCategory = nullptr;
    if (m_pCategoryActiveBefore == pCategory)
        m_pCategoryActiveBefore = nullptr;
    if (m_pPrintPreviewCategory == pCategory) {
        m_pPrintPreviewCategory = nullptr;
        m_arPrintPreviewPanels.RemoveAll();
    }
    if (m_pMainCategory == pCategory)
        m_pMainCategory = nullptr;
    // Its tab and scroll buttons are members that live until it is gone.
    for (const CZUDPBaseRibbonElement* pElement : {static_cast<const CZUDPBaseRibbonElement*>(&pCategory->m_Tab),
                                                   static_cast<const CZUDPBaseRibbonElement*>(&pCategory->m_ScrollLeft),
                                                   static_cast<const CZUDPBaseRibbonElement*>(&pCategory->m_ScrollRight)})
        ForgetElement(pElement);
    RequestLayout();
}

void CZUDPRibbonBar::ForgetElementsOf(CZUDPRibbonPanel* pPanel)
{
    if (pPanel == nullptr)
        return;
    for (INT_PTR i = m_arPrintPreviewPanels.GetSize() - 1; i >= 0; --i) {
        if (m_arPrintPreviewPanels[i] == pPanel)
            m_arPrintPreviewPanels.RemoveAt(i);
    }
    if (m_pPressed == nullptr && m_pHighlighted == nullptr)
        return;
    CZUDPRibbonElementArray elements;
    pPanel->CollectAll(elements);
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
        if (elements[i] == m_pPressed || elements[i] == m_pHighlighted)
            ForgetElement(elements[i]);
    }
}

void CZUDPRibbonBar::AddPrintPreviewCategory(CZUDPRibbonCategory* pCategory)
{
    if (pCategory == nullptr)
        return;
    AddCategory(pCategory);
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i) {
        if (m_arCategories[i] == pCategory)
            m_arCategoryVisible[i] = m_bPrintPreviewMode;
    }
    m_pPrintPreviewCategory = pCategory;
    m_bPrintPreviewEnabled = TRUE;
}

void CZUDPRibbonBar::SetMainCategory(CZUDPRibbonCategory* pCategory)
{
    if (pCategory == m_pMainCategory)
        return;
    CZUDPRibbonCategory* pOld = m_pMainCategory;
    m_pMainCategory = pCategory;
    if (pCategory != nullptr)
        pCategory->SetParentRibbonBar(this);
    delete pOld;
}

void CZUDPRibbonBar::SetMainButton(CZUDPBaseRibbonElement* pButton)
{
    if (m_pMainButton != nullptr && m_pMainButton != pButton)
        ForgetElement(m_pMainButton);
    m_pMainButton = pButton;
    if (pButton == nullptr)
        return;
    if (pButton->GetKeys().IsEmpty())
        pButton->SetKeys("F");
    // A button installed once the bar's window exists gets the bar as its
    // window now, as one installed before gets it when the window is made:
    // its key tip finds the bar through it, and the bar lays it out.
    if (IsLiveWindow(this)) {
        pButton->SetParentWnd(this);
        RequestLayout();
    }
}

BOOL CZUDPRibbonBar::SetCategoryShown(int nIndex, BOOL bVisible)
{
    if (nIndex < 0 || nIndex >= m_arCategoryVisible.GetSize())
        return FALSE;
    const BOOL bNew = bVisible ? TRUE : FALSE;
    if (m_arCategoryVisible[nIndex] == bNew)
        return FALSE;
    m_arCategoryVisible[nIndex] = bNew;
    // A minimized ribbon's popup of the category goes with its tab: open,
    // it would show a category the ribbon no longer offers.
    if (!bNew) {
        CZUDPRibbonTab& tab = m_arCategories[nIndex]->GetTab();
        // Key tips that label the category (its tab, its elements, its
        // popup's copies) would stay over what no longer shows: they end,
        // and the keyboard the bar held for them goes back to the frame
        // (left with the bar, the next Alt only handed it back).
        if (m_nKeyTipLevel >= 0 && (KeyTipsReach(m_arCategories[nIndex]) || tab.GetDroppedDownMenu() != nullptr))
            LeaveKeyTipMode(TRUE);
        if (tab.GetDroppedDownMenu() != nullptr)
            tab.ClosePopupMenu();
    }
    RequestLayout();
    return TRUE;
}

void CZUDPRibbonBar::SetCategoryVisible(int nIndex, BOOL bVisible)
{
    if (!SetCategoryShown(nIndex, bVisible) || bVisible)
        return;
    // Hidden while active, it would leave its panels on the bar under no
    // active tab.
    if (m_arCategories[nIndex] == m_pActiveCategory)
        ActivateInPlaceOf(nIndex);
}

void CZUDPRibbonBar::ActivateInPlaceOf(int nIndex)
{
    CZUDPRibbonCategory* pNext = nullptr;
    for (int i = 0; i < GetCategoryCount(); ++i) {
        if (m_arCategories[i] == m_pCategoryActiveBefore && IsCategoryVisible(i))
            pNext = m_arCategories[i];
    }
    for (int nStep = 1; pNext == nullptr && nStep < GetCategoryCount(); ++nStep) {
        if (IsCategoryVisible(nIndex - nStep))
            pNext = m_arCategories[nIndex - nStep];
        else if (IsCategoryVisible(nIndex + nStep))
            pNext = m_arCategories[nIndex + nStep];
    }
    if (pNext != nullptr) {
        SetActiveCategory(pNext);
        return;
    }
    // Nothing shows any more: no panels of the hidden one stay on the bar.
    m_pActiveCategory->SetActive(FALSE);
    m_pActiveCategory = nullptr;
    RequestLayout();
    RedrawBar();
}

void CZUDPRibbonBar::ForgetElement(const CZUDPBaseRibbonElement* pElement)
{
    if (pElement == nullptr)
        return;
    if (m_pPressed == pElement)
        m_pPressed = nullptr;
    if (m_pHighlighted == pElement)
        m_pHighlighted = nullptr;
    if (m_hWndToolTip != nullptr) {
        auto* pToolTip = DYNAMIC_DOWNCAST(CZUDPToolTipCtrl, CWnd::FromHandlePermanent(m_hWndToolTip));
        if (pToolTip != nullptr && pToolTip->GetHotRibbonButton() == pElement)
            pToolTip->SetHotRibbonButton(nullptr);
    }
}

void CZUDPRibbonBar::RecalcLayout()
{
    m_bLayoutNeeded = TRUE;
    if (!IsLiveWindow(this))
        return;
    // The bar's own layout first: the frame's sizes the bar only when its
    // height changes.
    LayoutBar();
    if (CFrameWnd* pFrame = ParentFrameOf(m_hWnd))
        pFrame->RecalcLayout();
}

void CZUDPRibbonBar::RequestLayout()
{
    m_bLayoutNeeded = TRUE;
    if (m_bLayoutPosted || !IsLiveWindow(this))
        return;
    m_bLayoutPosted = PostMessage(ZUDM_POSTRECALCLAYOUT, 0, 0);
}

void CZUDPRibbonBar::RedrawBar()
{
    if (IsLiveWindow(this))
        RedrawWindow(nullptr, nullptr, kRedrawNow);
}

// ---------------------------------------------------------------------------
// Command states

void CZUDPRibbonBar::UpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    if (pTarget == nullptr)
        return;
    // Kept for a category that becomes active before the next idle step.
    m_hWndCommandTarget = pTarget->GetSafeHwnd();
    m_bDisableIfNoHandler = bDisableIfNoHndler;
    CZUDPRibbonCmdUI cmdUI;
    cmdUI.m_pOther = this;
    if (m_pActiveCategory != nullptr)
        m_pActiveCategory->FillCommandStates(&cmdUI, pTarget, bDisableIfNoHndler);
    m_QAToolbar.FillCmdUI(&cmdUI, pTarget, bDisableIfNoHndler);
    m_TabElements.FillCmdUI(&cmdUI, pTarget, bDisableIfNoHndler);
}

void CZUDPRibbonBar::FillCategoryCommandStates(CZUDPRibbonCategory* pCategory)
{
    if (pCategory == nullptr || m_hWndCommandTarget == nullptr || !::IsWindow(m_hWndCommandTarget))
        return;
    auto* pTarget = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(m_hWndCommandTarget));
    if (pTarget == nullptr)
        return;
    CZUDPRibbonCmdUI cmdUI;
    cmdUI.m_pOther = this;
    pCategory->FillCommandStates(&cmdUI, pTarget, m_bDisableIfNoHandler);
}

// ---------------------------------------------------------------------------
// Interaction

void CZUDPRibbonBar::ResetInteractionState()
{
    const BOOL bWindow = IsLiveWindow(this);
    if (bWindow)
        CZUDPControlBar::OnCancelMode();
    LeaveKeyTipMode(FALSE);
    if (m_bAutoCommandTimer) {
        if (bWindow)
            KillTimer(kAutoCommandTimer);
        m_bAutoCommandTimer = FALSE;
    }
    m_bTracking = FALSE;
    PopToolTip();
    if (m_pActiveCategory != nullptr)
        m_pActiveCategory->CancelMouseState();

    if (CZUDPBaseRibbonElement* pPressed = m_pPressed) {
        pPressed->m_bIsHighlighted = FALSE;
        pPressed->OnHighlight(FALSE);
        pPressed->m_bIsPressed = FALSE;
        if (m_pHighlighted == pPressed)
            m_pHighlighted = nullptr;
        m_pPressed = nullptr;
        if (bWindow)
            RedrawWindow(pPressed->GetRect(), nullptr, kRedrawNow);
    }
    if (CZUDPBaseRibbonElement* pHighlighted = m_pHighlighted) {
        pHighlighted->m_bIsHighlighted = FALSE;
        pHighlighted->m_bIsPressed = FALSE;
        m_pHighlighted = nullptr;
        if (bWindow)
            RedrawWindow(pHighlighted->GetRect(), nullptr, kRedrawNow);
    }
}

BOOL CZUDPRibbonBar::HandleSysKeyDown(CFrameWnd* pFrameWnd, WPARAM wParam, LPARAM lParam)
{
    const BOOL bMenuKey = wParam == VK_MENU || wParam == VK_F10;
    if (!m_bKeyTipsEnabled)
        return bMenuKey;
    const BOOL bWindow = IsLiveWindow(this);
    if (!bMenuKey) {
        // Alt followed by another key is a shortcut, not a request for key
        // tips.
        if (bWindow)
            KillTimer(kShowKeyTipsTimer);
        return FALSE;
    }
    if (IsLiveWindow(g_activePopupMenu) || (m_dwHideFlags & kHideAll) != 0)
        return FALSE;
    if (wParam == VK_F10 && (IsKeyDown(VK_CONTROL) || IsKeyDown(VK_SHIFT)))
        return FALSE;
    if (!bWindow)
        return FALSE;
    const BOOL bRepeat = (lParam & (1 << 30)) != 0;
    // A focus an edit box handed back is not the bar's keyboard mode: F10
    // enters that mode from there as from the frame (it took the keys
    // away to the frame instead).
    const BOOL bHandedBack =
        m_bFocusFromEdit && m_nKeyTipLevel < 0 && FindKeyTipFocusedElement() == nullptr;
    CWnd* pTarget =
        ::GetFocus() == m_hWnd && !bRepeat && !bHandedBack ? static_cast<CWnd*>(pFrameWnd) : this;
    if (wParam == VK_F10 && IsLiveWindow(pTarget)) {
        pTarget->SetFocus();
        if (pTarget == this)
            m_bFocusFromEdit = FALSE;
    }
    if (wParam == VK_MENU && m_nKeyTipLevel < 0)
        SetTimer(kShowKeyTipsTimer, kShowKeyTipsDelay, nullptr);
    return TRUE;
}

BOOL CZUDPRibbonBar::HandleSysKeyUp(CFrameWnd* pFrameWnd, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    const BOOL bMenuKey = wParam == VK_MENU || wParam == VK_F10;
    if (!m_bKeyTipsEnabled)
        return bMenuKey;
    if (!IsLiveWindow(this))
        return FALSE;
    KillTimer(kShowKeyTipsTimer);
    if (wParam != VK_MENU)
        return FALSE;
    // A bar hidden for a small frame has no height: the focus must not go
    // into it, and the release is left to the frame (its menu bar), as the
    // press was.
    if ((m_dwHideFlags & kHideAll) != 0)
        return FALSE;
    // The bar holds the focus for its key tips and its keys, or because an
    // edit box of it handed the focus back as the typing ended with a
    // press elsewhere: then Alt shows the key tips (or keeps those a held
    // Alt showed) as it does from the frame, unless the keys moved among
    // the bar's elements meanwhile.  From here on the bar holds the focus
    // for its key tips.
    const BOOL bHandedBack =
        m_bFocusFromEdit && (m_nKeyTipLevel >= 0 || FindKeyTipFocusedElement() == nullptr);
    m_bFocusFromEdit = FALSE;
    if (::GetFocus() != m_hWnd || bHandedBack) {
        SetFocus();
        // Alt pressed and released alone shows the top level's key tips
        // (held down, timer 2 has shown them already).
        if (m_nKeyTipLevel < 0 && IsLiveWindow(this))
            EnterKeyTipMode(nullptr);
    } else if (!IsLiveWindow(g_activePopupMenu) && IsLiveWindow(pFrameWnd)) {
        // The keyboard goes back to the frame: the boxes go with it.
        if (m_nKeyTipLevel >= 0)
            LeaveKeyTipMode(FALSE);
        pFrameWnd->SetFocus();
    }
    if (IsLiveWindow(this))
        RedrawBar();
    return TRUE;
}

// ---------------------------------------------------------------------------
// Size, minimized state and print preview

void CZUDPRibbonBar::UpdateVisibilityForFrameSize(int cx, int cy)
{
    const BOOL bHide = cy < 250 || cx < 300;
    if (bHide == ((m_dwHideFlags & kHideAll) != 0))
        return;
    if (bHide) {
        m_dwHideFlags |= kHideAll;
        if (m_pMainButton != nullptr)
            m_pMainButton->m_rect.SetRectEmpty();
    } else {
        m_dwHideFlags &= ~DWORD(kHideAll);
    }
    if (IsLiveWindow(this))
        PostMessage(ZUDM_POSTRECALCLAYOUT, 0, 0);
}

void CZUDPRibbonBar::ToggleMinimizedState()
{
    if (m_pActiveCategory == nullptr)
        return;
    // Exactly minimized (and not too small) goes back to normal; anything
    // else becomes minimized, which also forgets the too-small bit.
    const BOOL bExpand = m_dwHideFlags == kHideElements;
    m_dwHideFlags = 0;
    m_pActiveCategory->SetRibbonExpanded(bExpand);
    m_dwHideFlags = bExpand ? 0 : DWORD(kHideElements);
    RedrawBar();
}

void CZUDPRibbonBar::SetPrintPreviewMode(BOOL bSet)
{
    bSet = bSet ? TRUE : FALSE;
    // A second call with the mode the bar has would forget which categories
    // preview hid and take the preview category for the active one.  Only
    // entering needs print preview enabled: a bar whose preview was
    // disabled meanwhile still brings its categories back.
    if (bSet == m_bPrintPreviewMode || (bSet && !m_bPrintPreviewEnabled))
        return;
    m_bPrintPreviewMode = bSet;

    if (bSet) {
        m_arPrintPreviewPanels.RemoveAll();
        if (m_pPrintPreviewCategory != nullptr) {
            const int nPanels = std::min(3, m_pPrintPreviewCategory->GetPanelCount());
            for (int i = 0; i < nPanels; ++i) {
                if (CZUDPRibbonPanel* pPanel = m_pPrintPreviewCategory->GetPanel(i))
                    m_arPrintPreviewPanels.Add(pPanel);
            }
        }
        m_arHiddenCategories.RemoveAll();
        for (int i = 0; i < GetCategoryCount(); ++i) {
            if (m_arCategoryVisible[i] && m_arCategories[i] != m_pPrintPreviewCategory) {
                SetCategoryShown(i, FALSE);
                m_arHiddenCategories.Add(i);
            }
        }
        m_pSavedActiveCategory = m_pActiveCategory;
        if (m_pActiveCategory != nullptr) {
            m_pActiveCategory->SetActive(FALSE);
            m_pActiveCategory = nullptr;
        }
        if (m_pPrintPreviewCategory != nullptr) {
            for (int i = 0; i < GetCategoryCount(); ++i) {
                if (m_arCategories[i] == m_pPrintPreviewCategory)
                    SetCategoryShown(i, TRUE);
            }
            SetActiveCategory(m_pPrintPreviewCategory);
        }
    } else {
        for (INT_PTR i = 0; i < m_arHiddenCategories.GetSize(); ++i)
            SetCategoryShown(m_arHiddenCategories[i], TRUE);
        m_arHiddenCategories.RemoveAll();
        m_arPrintPreviewPanels.RemoveAll();
        for (int i = 0; i < GetCategoryCount(); ++i) {
            if (m_arCategories[i] == m_pPrintPreviewCategory)
                SetCategoryShown(i, FALSE);
        }
        CZUDPRibbonCategory* pSaved = m_pSavedActiveCategory;
        m_pSavedActiveCategory = nullptr;
        if (pSaved != nullptr) {
            SetActiveCategory(pSaved);
        } else if (m_pActiveCategory != nullptr && m_pActiveCategory == m_pPrintPreviewCategory) {
            // Nothing was active before: the hidden preview category is
            // not left as the active one.
            m_pActiveCategory->SetActive(FALSE);
            m_pActiveCategory = nullptr;
        }
    }
    RecalcLayout();
    RedrawBar();
}

// ---------------------------------------------------------------------------
// MDI caption buttons

void CZUDPRibbonBar::RemoveCaptionButtons()
{
    const int nCount = std::min(m_nCaptionButtons, m_TabElements.GetCount());
    if (nCount > 0) {
        // Key tips and every reference of the bar to the buttons go before
        // the buttons do; the keyboard the bar held for the key tips goes
        // back to the frame.
        if (m_nKeyTipLevel >= 0)
            LeaveKeyTipMode(TRUE);
        for (int i = m_TabElements.GetCount() - nCount; i < m_TabElements.GetCount(); ++i)
            ForgetElement(m_TabElements.GetElement(i));
        m_TabElements.RemoveLastElements(nCount);
    }
    m_nCaptionButtons = 0;
}

void CZUDPRibbonBar::UpdateMDIChildCaptionButtons(BOOL bMaximized, CWnd* pChild)
{
    bMaximized = bMaximized ? TRUE : FALSE;
    if (bMaximized == m_bMDIChildMaximized)
        return;
    RemoveCaptionButtons();

    const HWND hChild = pChild != nullptr ? pChild->GetSafeHwnd() : nullptr;
    if (bMaximized && ::IsWindow(hChild)) {
        const DWORD dwStyle = DWORD(::GetWindowLongA(hChild, GWL_STYLE));
        const HMENU hSysMenu = ::GetSystemMenu(hChild, FALSE);
        const CFrameWnd* pChildFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hChild));
        const BOOL bHooked = pChildFrame != nullptr && pChildFrame->m_pNotifyHook != nullptr;
        if (hSysMenu != nullptr && ::IsMenu(hSysMenu) && ((dwStyle & WS_SYSMENU) != 0 || bHooked)) {
            auto add = [&](UINT nCommand, BOOL bDisabled) {
                auto* pButton = new CZUDPRibbonCaptionButton(nCommand, hChild);
                pButton->m_bIsDisabled = bDisabled;
                pButton->SetParentWnd(this);
                AddElementToRibbonGroup(&m_TabElements, pButton);
                ++m_nCaptionButtons;
            };
            if ((dwStyle & WS_MINIMIZEBOX) != 0)
                add(SC_MINIMIZE, FALSE);
            if ((dwStyle & WS_MAXIMIZEBOX) != 0)
                add(SC_RESTORE, FALSE);
            add(SC_CLOSE, IsCloseDisabled(hSysMenu));
        }
    }
    m_bMDIChildMaximized = bMaximized;
    m_pPressed = nullptr;
    m_pHighlighted = nullptr;
    // The tab row changed while the bar's size did not: the next paint lays
    // it out again, or the new buttons would keep empty rectangles.
    m_bLayoutNeeded = TRUE;
    RecalcLayout();
    RedrawBar();
}

void CZUDPRibbonBar::SetCaptionButtonsTarget(CWnd* pWnd)
{
    const HWND hTarget = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    const int nCount = std::min(m_nCaptionButtons, m_TabElements.GetCount());
    for (int i = m_TabElements.GetCount() - nCount; i < m_TabElements.GetCount(); ++i) {
        if (auto* pButton = DYNAMIC_DOWNCAST(CZUDPRibbonCaptionButton, m_TabElements.GetElement(i)))
            pButton->SetTarget(hTarget);
    }
}

CSize CZUDPRibbonCaptionButton::GetRegularSize(CDC* pDC)
{
    (void)pDC;
    return CSize(::GetSystemMetrics(SM_CXMENUSIZE), ::GetSystemMetrics(SM_CYMENUSIZE));
}

void CZUDPRibbonCaptionButton::OnDraw(CDC* pDC)
{
    if (pDC != nullptr && !m_rect.IsRectEmpty())
        CZUDPVisualManager::GetActiveManager()->DrawRibbonCaptionButton(pDC, this);
}

void CZUDPRibbonCaptionButton::OnLButtonUp(CPoint point)
{
    (void)point;
    if (!IsPressed() || !IsHighlighted())
        return;
    HWND hTarget = m_hWndTarget;
    if (hTarget == nullptr) {
        CZUDPRibbonBar* pBar = GetOwningRibbonBar();
        CFrameWnd* pFrame = IsLiveWindow(pBar) ? ParentFrameOf(pBar->GetSafeHwnd()) : nullptr;
        hTarget = pFrame != nullptr ? pFrame->GetSafeHwnd() : nullptr;
    }
    // A child that went meanwhile gets nothing (its close must not reach
    // the main frame instead).
    if (IsLiveWindow(hTarget))
        ::PostMessageA(hTarget, WM_SYSCOMMAND, WPARAM(m_nID), 0);
    m_bIsHighlighted = FALSE;
}

// ---------------------------------------------------------------------------
// Menu images and finding elements

BOOL CZUDPRibbonBar::DrawMenuImageForCommand(CDC* pDC, const CZUDPToolbarMenuButton* pMenuItem, CRect rect)
{
    if (pDC == nullptr || pMenuItem == nullptr || pMenuItem->commandId == 0)
        return FALSE;
    CZUDPBaseRibbonElement* pElement = FindByID(EditCommandOfMenuId(pMenuItem->commandId), FALSE, TRUE);
    if (pElement == nullptr)
        return FALSE;

    // Menu images keep their own size: no DPI scaling while drawing.
    ScopedValue<BOOL> dpiOff(g_uiEnvironment.m_dpiScaling, FALSE);

    const CSize size = pElement->GetImageSize(CZUDPBaseRibbonElement::kSmallImage);
    if (size.cx <= 0 || size.cy <= 0 || size.cx > rect.Width() || size.cy > rect.Height())
        return FALSE;
    const CPoint topLeft(rect.left + (rect.Width() - size.cx) / 2, rect.top + (rect.Height() - size.cy) / 2);
    rect = CRect(topLeft, size);

    const BOOL bWasDisabled = pElement->m_bIsDisabled;
    const BOOL bWasChecked = pElement->m_bIsChecked;
    pElement->m_bIsDisabled = (pMenuItem->style & TBBS_DISABLED) != 0;
    pElement->m_bIsChecked = (pMenuItem->style & TBBS_CHECKED) != 0;
    const BOOL bDrawn = pElement->DrawMenuImage(pDC, rect);
    pElement->m_bIsDisabled = bWasDisabled;
    pElement->m_bIsChecked = bWasChecked;
    return bDrawn;
}

CZUDPBaseRibbonElement* CZUDPRibbonBar::FindByID(UINT nID, BOOL bVisibleOnly, BOOL bSkipQuickAccess)
{
    if (!bSkipQuickAccess) {
        if (CZUDPBaseRibbonElement* pElement = m_QAToolbar.FindByID(nID))
            return pElement;
    }
    if (m_pMainCategory != nullptr) {
        if (CZUDPBaseRibbonElement* pElement = m_pMainCategory->FindElementByCommandId(nID, bVisibleOnly))
            return pElement;
    }
    for (int i = 0; i < GetCategoryCount(); ++i) {
        if (bVisibleOnly && !m_arCategoryVisible[i])
            continue;
        if (CZUDPBaseRibbonElement* pElement = m_arCategories[i]->FindElementByCommandId(nID))
            return pElement;
    }
    return m_TabElements.FindByID(nID);
}

void CZUDPRibbonBar::CollectByID(UINT nID, CZUDPRibbonElementArray& elements, BOOL bIncludeFloaty)
{
    elements.RemoveAll();
    if (m_pMainCategory != nullptr)
        m_pMainCategory->CollectByID(nID, elements);
    for (int i = 0; i < GetCategoryCount(); ++i)
        m_arCategories[i]->CollectByID(nID, elements);
    m_QAToolbar.CollectByID(nID, elements);
    m_TabElements.CollectByID(nID, elements);
    // The copies on the floating mini toolbar, while its window is there.
    if (bIncludeFloaty) {
        CZUDPRibbonFloaty* pFloaty = DYNAMIC_DOWNCAST(CZUDPRibbonFloaty, g_activeFloaty);
        if (pFloaty != nullptr && IsLiveWindow(pFloaty) && pFloaty->GetPanelMenuBar().m_pPanel != nullptr)
            pFloaty->GetPanelMenuBar().m_pPanel->CollectByID(nID, elements);
    }
}
