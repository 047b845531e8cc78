// What a laid-out panel does with the mouse and the keyboard: hit tests,
// the hot and pressed element under the mouse, the keyboard-selected
// element in popups and key-tip navigation, and the searches over the
// panel's elements.
//
// Element handlers may run commands synchronously; a command can rebuild
// the ribbon or close the popup that shows the panel.  After a handler the
// panel checks its window by handle and finds the element again among its
// own before it touches either.
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include <algorithm>

#include "framework/win/Controls.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonGallery.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"

namespace {

constexpr UINT kPanelRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

HWND HandleOf(const CWnd* pWnd)
{
    return pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
}

void SetHot(CZUDPBaseRibbonElement* pElement, BOOL bHot)
{
    pElement->m_bIsHighlighted = bHot;
    pElement->OnHighlight(bHot);
}

void SetFocusFlag(CZUDPBaseRibbonElement* pElement, BOOL bFocused)
{
    pElement->m_bIsFocused = bFocused;
    pElement->OnSetFocus(bFocused);
}


// Key-tip navigation of the bar: whether it is inside the panel, and one
// level back from there (to the tabs).
BOOL IsKeyTipSource(const CZUDPRibbonBar* pBar, const CZUDPRibbonPanel* pPanel)
{
    return pBar != nullptr && pBar->GetKeyTipLevel() > 0 && pBar->GetKeyTipSource() == pPanel;
}

BOOL SelectElement(CZUDPRibbonPanel& panel, CZUDPBaseRibbonElement* pElement);

BOOL IsGalleryItem(CZUDPBaseRibbonElement* pElement)
{
    return pElement != nullptr && pElement->IsKindOf(RUNTIME_CLASS(CZUDPRibbonPaletteIcon));
}

// The gallery's scroll position and its largest value; FALSE without a
// scroll bar.
BOOL GalleryScrollRange(const CZUDPRibbonPanel& panel, int& nPos, int& nMaxPos)
{
    if (!::IsWindow(panel.m_hwndGalleryScrollBar))
        return FALSE;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (!::GetScrollInfo(panel.m_hwndGalleryScrollBar, SB_CTL, &si))
        return FALSE;
    nPos = si.nPos;
    nMaxPos = std::max(0, si.nMax - (int)si.nPage);
    return TRUE;
}

// Up or Down from an item that reaches out of the view: the items move by
// one item height first (within the scroll range), so the search finds
// the next row.
void ScrollGalleryForMove(CZUDPRibbonPanel& panel, UINT nChar)
{
    CZUDPBaseRibbonElement* pItem = panel.m_pHighlighted;
    if ((nChar != VK_UP && nChar != VK_DOWN) || !IsGalleryItem(pItem))
        return;
    int nPos = 0;
    int nMaxPos = 0;
    if (!GalleryScrollRange(panel, nPos, nMaxPos))
        return;
    const CRect rectView = panel.GetGalleryViewRect();
    const int cyItem = pItem->GetRect().Height();
    int nAmount = 0;
    if (nChar == VK_DOWN && pItem->GetRect().bottom > rectView.bottom && panel.m_nGalleryOffset < nMaxPos)
        nAmount = -std::min(cyItem, nMaxPos - panel.m_nGalleryOffset);
    else if (nChar == VK_UP && pItem->GetRect().top < rectView.top && panel.m_nGalleryOffset > 0)
        nAmount = std::min(cyItem, panel.m_nGalleryOffset);
    if (nAmount == 0)
        return;
    panel.ScrollGallery(nAmount);
    CWnd* pWnd = panel.GetParentWnd();
    if (IsLiveWindow(pWnd))
        pWnd->RedrawWindow(rectView);
    ::SetScrollPos(panel.m_hwndGalleryScrollBar, SB_CTL, panel.m_nGalleryOffset, TRUE);
}

BOOL MoveSelection(CZUDPRibbonPanel& panel, UINT nChar)
{
    CZUDPBaseRibbonElement* pNext = nullptr;
    if (panel.m_pHighlighted == nullptr) {
        pNext = (nChar == VK_RIGHT || nChar == VK_DOWN) ? panel.FirstFocusable() : panel.LastFocusable();
    } else {
        CZUDPRibbonElementArray visible;
        CRect rectBounds = panel.m_rect;
        if (panel.GetPaletteButton() != nullptr) {
            ScrollGalleryForMove(panel, nChar);
            // The items scrolled out of the view are still rows of the
            // grid: the search reaches them, and finds them ahead of the
            // menu items they pass under.
            // (Tab keeps the panel's order.)
            CZUDPRibbonElementArray all;
            panel.CollectVisible(all);
            CZUDPRibbonElementArray others;
            for (INT_PTR i = 0; i < all.GetSize(); ++i) {
                const BOOL bItem = IsGalleryItem(all[i]);
                if (bItem && !all[i]->GetRect().IsRectEmpty())
                    rectBounds.UnionRect(rectBounds, all[i]->GetRect());
                if (bItem || nChar == VK_TAB)
                    visible.Add(all[i]);
                else
                    others.Add(all[i]);
            }
            visible.Append(others);
        } else {
            panel.CollectVisible(visible);
        }
        int nOverflow = 0;
        pNext = CZUDPRibbonBar::FindNextFocusableElement((int)nChar, visible, rectBounds.left, rectBounds.top,
                                                         rectBounds.right, rectBounds.bottom, panel.m_pHighlighted,
                                                         FALSE, FALSE, nOverflow);
        // A menu wraps round at its ends.
        if (pNext == nullptr && panel.m_bMenuMode && !panel.m_bNavigateMarkedOnly)
            pNext = nChar == VK_DOWN ? panel.FirstFocusable() : panel.LastFocusable();
    }
    return pNext != nullptr ? SelectElement(panel, pNext) : FALSE;
}

// The accessibility child id (element index + 1) of the panel's element at
// a screen point of the bar; 0 when none lies there.
long ChildAtScreenPoint(const CZUDPRibbonPanel& panel, CWnd& bar, CPoint ptScreen)
{
    CPoint pt = ptScreen;
    bar.ScreenToClient(&pt);
    for (int i = 0; i < panel.GetElementCount(); ++i) {
        CZUDPBaseRibbonElement* pElement = panel.GetElement(i);
        if (pElement != nullptr && !pElement->GetRect().IsRectEmpty() && pElement->GetRect().PtInRect(pt))
            return long(i + 1);
    }
    return 0;
}

// A popup that scrolls its content (a menu taller than the room it got)
// moves one line at a time until the element lies wholly inside the bar's
// visible client area, or until it can move no further that way.
void ScrollPopupToElement(CZUDPRibbonPanel& panel, CZUDPBaseRibbonElement* pElement)
{
    CZUDPRibbonPanelMenuBar* pBar = panel.m_pParentMenuBar;
    if (pBar == nullptr || !IsLiveWindow(pBar) || pElement->GetRect().IsRectEmpty())
        return;
    CZUDPPopupMenu* pPopup = pBar->GetPopupMenu();
    if (pPopup == nullptr || !IsLiveWindow(pPopup) || !pPopup->m_bScrollable)
        return;
    const HWND hPopup = pPopup->GetSafeHwnd();
    // One line per element at most: the loop ends even if a layout never
    // brings the element in.
    for (int nStep = 0; nStep <= panel.GetElementCount() && ::IsWindow(hPopup); ++nStep) {
        CRect rectClient;
        pBar->GetClientRect(&rectClient);
        const CRect& rectElement = pElement->GetRect();
        const int nRow = pBar->GetFirstVisibleRow();
        if (rectElement.top < rectClient.top && pPopup->CanScrollUp())
            pBar->SetFirstVisibleRow(nRow - 1);
        else if (rectElement.bottom > rectClient.bottom && rectElement.top > rectClient.top && pPopup->CanScrollDown())
            pBar->SetFirstVisibleRow(nRow + 1);
        else
            break;
        pBar->PositionButtons();
        pPopup->ArrangeMenuBar();
        pBar->Invalidate();
    }
}

BOOL SelectElement(CZUDPRibbonPanel& panel, CZUDPBaseRibbonElement* pElement)
{
    if (pElement == nullptr)
        return FALSE;
    if (CZUDPBaseRibbonElement* pOld = panel.m_pHighlighted) {
        panel.m_pHighlighted = nullptr;
        SetHot(pOld, FALSE);
        SetFocusFlag(pOld, FALSE);
        panel.RedrawElement(pOld);
    }
    if (g_uiEnvironment.m_accessibility && panel.m_bMenuMode && panel.m_pParentMenuBar != nullptr) {
        CZUDPRibbonPanelMenuBar* pBar = panel.m_pParentMenuBar;
        CZUDPPopupMenu* pPopup = pBar->GetPopupMenu();
        if (pPopup != nullptr && IsLiveWindow(pPopup) && IsLiveWindow(pBar)) {
            // The popup's record describes the element found at its
            // top-left corner on the screen; clients read it when the focus
            // event arrives.
            CPoint ptScreen = pElement->GetRect().TopLeft();
            pBar->ClientToScreen(&ptScreen);
            const long nChild = ChildAtScreenPoint(panel, *pBar, ptScreen);
            if (nChild > 0) {
                pBar->UpdateAccessibilityData(nChild);
                g_uiEnvironment.NotifyAccessibilityEvent(EVENT_OBJECT_FOCUS, pPopup->GetSafeHwnd(), OBJID_CLIENT,
                                                         nChild);
            }
        }
    }
    panel.m_pHighlighted = pElement;
    SetHot(pElement, TRUE);
    SetFocusFlag(pElement, TRUE);
    if (panel.GetPaletteButton() != nullptr)
        panel.EnsureGalleryItemVisible(pElement);
    ScrollPopupToElement(panel, pElement);
    panel.RedrawElement(pElement);
    if (CZUDPBaseRibbonElement* pOwner = panel.GetPopupOwnerElement())
        pOwner->OnPopupItemHighlighted(panel.m_pParentMenuBar, pElement);
    return TRUE;
}

BOOL ActivateElement(CZUDPRibbonPanel& panel, CZUDPBaseRibbonElement* pElement)
{
    CZUDPRibbonButton* pButton = DYNAMIC_DOWNCAST(CZUDPRibbonButton, pElement);
    if (pButton == nullptr)
        return FALSE;
    if (pButton->HasMenu()) {
        pButton->OpenMenu();
        // The drop-down is held by the button or by a part of it (a
        // gallery in the ribbon drops down from its menu button).
        CZUDPBaseRibbonElement* pDropped = pButton->GetDroppedDownElement();
        if (CZUDPPopupMenu* pPopup = pDropped != nullptr ? pDropped->GetDroppedDownMenu() : nullptr)
            pPopup->SendMessage(WM_KEYDOWN, VK_HOME);
        return TRUE;
    }
    if (pButton->IsDisabled())
        return TRUE;
    CZUDPRibbonBar* pBar = panel.m_pParentMenuBar != nullptr ? panel.m_pParentMenuBar->GetRibbonBar()
                           : panel.m_pParentCategory != nullptr ? panel.m_pParentCategory->GetParentRibbonBar()
                                                          : nullptr;
    if (!IsLiveWindow(pBar))
        pBar = nullptr;
    // The click may close the popup that shows this panel and delete the
    // panel: the frame is found before, and only its handle is used after.
    CWnd* pFrame = pBar != nullptr ? pBar->GetTopLevelParent() : nullptr;
    const HWND hFrame = HandleOf(pFrame);
    if (pBar != nullptr && IsKeyTipSource(pBar, &panel))
        pBar->LeaveKeyTipMode(TRUE);
    pButton->OnClick(pButton->GetRect().TopLeft());
    if (IsLiveWindow(hFrame))
        ::SetFocus(hFrame);
    return TRUE;
}

} // namespace

// ---------------------------------------------------------------------------
// Windows and owners

CWnd* CZUDPRibbonPanel::GetParentWnd() const
{
    if (m_pParentMenuBar != nullptr)
        return m_pParentMenuBar;
    if (m_pParentCategory != nullptr)
        return m_pParentCategory->GetParentRibbonBar();
    return nullptr;
}

CZUDPBaseRibbonElement* CZUDPRibbonPanel::GetPopupOwnerElement() const
{
    if (m_pParentMenuBar == nullptr)
        return nullptr;
    CZUDPPopupMenu* pPopup = m_pParentMenuBar->GetPopupMenu();
    return pPopup != nullptr && IsLiveWindow(pPopup) ? pPopup->GetRibbonElement() : nullptr;
}

void CZUDPRibbonPanel::RedrawElement(CZUDPBaseRibbonElement* pElement)
{
    if (pElement == nullptr || pElement->GetRect().IsRectEmpty())
        return;
    CWnd* pWnd = GetParentWnd();
    if (IsLiveWindow(pWnd))
        pWnd->RedrawWindow(pElement->GetRect(), nullptr, kPanelRedraw);
}

// ---------------------------------------------------------------------------
// Hit tests

CZUDPBaseRibbonElement* CZUDPRibbonPanel::HitTest(CPoint point, BOOL bCheckCaption)
{
    if (!m_btnDefault.m_rect.IsRectEmpty() && m_btnDefault.m_rect.PtInRect(point))
        return &m_btnDefault;
    if (m_btnLaunch.m_rect.PtInRect(point))
        return &m_btnLaunch;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CZUDPBaseRibbonElement* pElement = m_arElements[i];
        if (!pElement->m_rect.IsRectEmpty() && pElement->m_rect.PtInRect(point))
            return pElement->HitTest(point);
    }
    if (bCheckCaption && m_rectCaption.PtInRect(point))
        return &m_btnDefault;
    return nullptr;
}

// ---------------------------------------------------------------------------
// The mouse

BOOL CZUDPRibbonPanel::OnMouseMove(BOOL bHot, CPoint point)
{
    return TrackMouse(bHot, point, IsKeyDownNow(VK_LBUTTON));
}

BOOL CZUDPRibbonPanel::TrackMouse(BOOL bHot, CPoint point, BOOL bButtonDown)
{
    const BOOL bWasHot = m_bIsHighlighted;
    m_bIsHighlighted = bHot;
    // An element whose popup closed lost its highlight with it: it is no
    // longer the panel's highlighted one, so the mouse still over it
    // lights it again (and a press there finds it lit).
    if (m_pHighlighted != nullptr && !m_pHighlighted->m_bIsHighlighted && !m_pHighlighted->IsDroppedDown())
        m_pHighlighted = nullptr;

    CZUDPBaseRibbonElement* pHit = bHot ? HitTest(point) : nullptr;
    // While the button is held over an element that was not pressed the
    // element does not track (a drag from elsewhere passes over it).
    if (pHit != nullptr && (m_bMenuMode || !bButtonDown || pHit->IsPressed()))
        pHit->OnMouseMove(point);

    const BOOL bHighlightChanged = pHit != m_pHighlighted;
    if (bHighlightChanged) {
        if (pHit != nullptr) {
            if (CZUDPRibbonBar* pBar = m_pParentCategory != nullptr ? m_pParentCategory->GetParentRibbonBar() : nullptr)
                pBar->PopToolTip();
            if (m_pParentMenuBar != nullptr && m_pParentMenuBar->GetToolTip() != nullptr &&
                IsLiveWindow(m_pParentMenuBar->GetToolTip()))
                m_pParentMenuBar->GetToolTip()->SendMessage(TTM_POP);
        }
        BOOL bFocusMoves = FALSE;
        if (CZUDPBaseRibbonElement* pOld = m_pHighlighted) {
            SetHot(pOld, FALSE);
            if (m_bMenuMode) {
                // In a menu the focus goes with the highlight.
                SetFocusFlag(pOld, FALSE);
                bFocusMoves = TRUE;
            }
            RedrawElement(pOld);
            m_pHighlighted = nullptr;
        }
        if (pHit != nullptr && (m_bMenuMode || !bButtonDown || pHit->IsPressed())) {
            m_pHighlighted = pHit;
            SetHot(pHit, TRUE);
            if (bFocusMoves)
                SetFocusFlag(pHit, TRUE);
            RedrawElement(pHit);
        }
    }

    if (bWasHot != bHot && m_pParentCategory != nullptr) {
        CWnd* pWnd = GetParentWnd();
        if (IsLiveWindow(pWnd))
            pWnd->RedrawWindow(m_rect, nullptr, kPanelRedraw);
    }
    // A row of elements in a popup (the floaty) tells its popup when the
    // mouse comes and goes; what the popup does may close it with the panel.
    if (bWasHot != bHot && m_bToolbarMode && m_pParentMenuBar != nullptr) {
        const HWND hMenuBar = m_pParentMenuBar->GetSafeHwnd();
        if (auto* pPopup = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenu, m_pParentMenuBar->GetPopupMenu())) {
            pPopup->OnPanelHotChanged(bHot);
            if (!::IsWindow(hMenuBar))
                return TRUE;
        }
    }
    // In a popup the menu bar opens and closes sub-popups by the highlight.
    if (bHighlightChanged && m_pParentMenuBar != nullptr) {
        m_pParentMenuBar->OnHighlightChanged(m_pHighlighted);
        return TRUE;
    }
    return FALSE;
}

CZUDPBaseRibbonElement* CZUDPRibbonPanel::OnMouseDown(CPoint point)
{
    // The move that comes with a press finds the button down already and
    // lights nothing: a press under a mouse that has rested since a popup
    // closed (by Escape, by the keys) finds nothing lit.  The press lights
    // the element under it as a move before it would have.
    if (m_pHighlighted == nullptr) {
        const HWND hWnd = HandleOf(GetParentWnd());
        DeletionWatch watch(*this);
        TrackMouse(TRUE, point, FALSE);
        if (watch.IsDeleted() || (hWnd != nullptr && !::IsWindow(hWnd)))
            return nullptr;
    }
    CZUDPBaseRibbonElement* pElement = m_pHighlighted;
    if (pElement == nullptr)
        return nullptr;
    // A split button is pressed only on its command part: the arrow part
    // opens the menu instead.
    const CZUDPRibbonButton* pButton = DYNAMIC_DOWNCAST(CZUDPRibbonButton, pElement);
    const BOOL bPress = !pElement->HasMenu() || pButton == nullptr ||
                        (!pButton->GetCommandRect().IsRectEmpty() && pButton->GetCommandRect().PtInRect(point));
    if (bPress) {
        pElement->m_bIsPressed = TRUE;
        RedrawElement(pElement);
    }
    const HWND hWnd = HandleOf(GetParentWnd());
    DeletionWatch watch(*this);
    pElement->OnLButtonDown(point);
    // The handler may have closed the popup, and the panel with it, or
    // deleted the panel from its category.
    if (watch.IsDeleted() || (hWnd != nullptr && !::IsWindow(hWnd)))
        return nullptr;
    return Contains(pElement) ? m_pHighlighted : nullptr;
}

void CZUDPRibbonPanel::OnMouseUp(CPoint point)
{
    CZUDPBaseRibbonElement* pElement = m_pHighlighted;
    if (pElement == nullptr)
        return;
    const HWND hWnd = HandleOf(GetParentWnd());
    DeletionWatch watch(*this);
    pElement->OnLButtonUp(point);
    if (watch.IsDeleted() || !IsLiveWindow(hWnd))
        return;
    // The command may have emptied and refilled the panel: only an element
    // still found among the panel's own is touched.
    if (!Contains(pElement) || !pElement->IsPressed())
        return;
    pElement->m_bIsPressed = FALSE;
    RedrawElement(pElement);
    if (m_pHighlighted != nullptr && m_pHighlighted != pElement)
        RedrawElement(m_pHighlighted);
}

void CZUDPRibbonPanel::ClearHighlight()
{
    if (CZUDPBaseRibbonElement* pElement = m_pHighlighted) {
        m_pHighlighted = nullptr;
        SetHot(pElement, FALSE);
        pElement->m_bIsPressed = FALSE;
        if (pElement->IsFocused())
            SetFocusFlag(pElement, FALSE);
        RedrawElement(pElement);
    }
    if (m_bIsHighlighted) {
        m_bIsHighlighted = FALSE;
        CWnd* pWnd = GetParentWnd();
        if (IsLiveWindow(pWnd))
            pWnd->RedrawWindow(m_rect, nullptr, kPanelRedraw);
    }
}

// ---------------------------------------------------------------------------
// Focus and the searches

void CZUDPRibbonPanel::SetFocused(CZUDPBaseRibbonElement* pElement)
{
    CZUDPBaseRibbonElement* pOld = GetFocused();
    if (pElement == pOld)
        return;
    if (pOld != nullptr) {
        SetFocusFlag(pOld, FALSE);
        SetHot(pOld, FALSE);
        RedrawElement(pOld);
        if (m_pHighlighted == pOld)
            m_pHighlighted = nullptr;
    }
    if (pElement != nullptr) {
        SetHot(pElement, TRUE);
        SetFocusFlag(pElement, TRUE);
        RedrawElement(pElement);
        m_pHighlighted = pElement;
    }
}

CZUDPBaseRibbonElement* CZUDPRibbonPanel::GetFocused() const
{
    if (!m_btnDefault.m_rect.IsRectEmpty() && m_btnDefault.IsFocused())
        return const_cast<CZUDPRibbonDefaultPanelButton*>(&m_btnDefault);
    if (m_btnLaunch.IsFocused())
        return const_cast<CZUDPRibbonLaunchButton*>(&m_btnLaunch);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        if (CZUDPBaseRibbonElement* pFocused = m_arElements[i]->GetFocusedElement())
            return pFocused;
    }
    return nullptr;
}

CZUDPBaseRibbonElement* CZUDPRibbonPanel::GetDroppedDown() const
{
    if (!m_btnDefault.m_rect.IsRectEmpty())
        return const_cast<CZUDPRibbonDefaultPanelButton&>(m_btnDefault).GetDroppedDownElement();
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        if (CZUDPBaseRibbonElement* pDropped = m_arElements[i]->GetDroppedDownElement())
            return pDropped;
    }
    return nullptr;
}

CZUDPBaseRibbonElement* CZUDPRibbonPanel::GetPressed() const
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        if (CZUDPBaseRibbonElement* pPressed = m_arElements[i]->GetPressedElement())
            return pPressed;
    }
    return nullptr;
}

CZUDPBaseRibbonElement* CZUDPRibbonPanel::GalleryFocusable(BOOL bFirst) const
{
    // The menu items above the gallery come first, then the items; a
    // caption is never a stop.
    CZUDPBaseRibbonElement* pAbove = nullptr;
    CZUDPBaseRibbonElement* pItem = nullptr;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CZUDPBaseRibbonElement* pElement = m_arElements[i];
        const BOOL bItem = IsGalleryItem(pElement);
        if (!bItem && !pElement->m_bGalleryFlag)
            continue;
        CZUDPBaseRibbonElement* pStop = bFirst ? pElement->GetFirstTabStop() : pElement->GetLastTabStop();
        if (pStop == nullptr)
            continue;
        CZUDPBaseRibbonElement*& pFound = bItem ? pItem : pAbove;
        if (pFound == nullptr || !bFirst)
            pFound = pStop;
    }
    return pAbove != nullptr ? pAbove : pItem;
}

CZUDPBaseRibbonElement* CZUDPRibbonPanel::FirstFocusable() const
{
    if (m_pPaletteButton != nullptr) {
        if (CZUDPBaseRibbonElement* pStop = GalleryFocusable(TRUE))
            return pStop;
    }
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        if (CZUDPBaseRibbonElement* pStop = m_arElements[i]->GetFirstTabStop())
            return pStop;
    }
    return nullptr;
}

CZUDPBaseRibbonElement* CZUDPRibbonPanel::LastFocusable() const
{
    if (m_pPaletteButton != nullptr) {
        if (CZUDPBaseRibbonElement* pStop = GalleryFocusable(FALSE))
            return pStop;
    }
    for (INT_PTR i = m_arElements.GetSize() - 1; i >= 0; --i) {
        if (CZUDPBaseRibbonElement* pStop = m_arElements[i]->GetLastTabStop())
            return pStop;
    }
    return nullptr;
}

CZUDPBaseRibbonElement* CZUDPRibbonPanel::FindByID(UINT nID)
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        if (CZUDPBaseRibbonElement* pFound = m_arElements[i]->FindByID(nID))
            return pFound;
    }
    if (CZUDPBaseRibbonElement* pFound = m_btnLaunch.FindByID(nID))
        return pFound;
    return m_btnDefault.GetID() == nID ? &m_btnDefault : nullptr;
}

BOOL CZUDPRibbonPanel::Contains(CZUDPBaseRibbonElement* pElement) const
{
    if (pElement == nullptr)
        return FALSE;
    if (pElement == &m_btnDefault || pElement == &m_btnLaunch)
        return TRUE;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        if (m_arElements[i]->FindByElement(pElement) != nullptr)
            return TRUE;
    }
    return FALSE;
}

void CZUDPRibbonPanel::CollectAll(CZUDPRibbonElementArray& elements)
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->CollectAll(elements);
    if (m_btnLaunch.GetID() != 0)
        m_btnLaunch.CollectAll(elements);
    if (!IsSpecialPanel())
        m_btnDefault.CollectAll(elements);
}

void CZUDPRibbonPanel::CollectByID(UINT nID, CZUDPRibbonElementArray& elements)
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->CollectByID(nID, elements);
    m_btnDefault.CollectByID(nID, elements);
    m_btnLaunch.CollectByID(nID, elements);
}

void CZUDPRibbonPanel::CollectVisible(CZUDPRibbonElementArray& elements)
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->CollectVisible(elements);
    m_btnDefault.CollectVisible(elements);
    m_btnLaunch.CollectVisible(elements);
}

// ---------------------------------------------------------------------------
// The keyboard

BOOL CZUDPRibbonPanel::HandleKey(UINT nChar)
{
    if (m_arElements.GetSize() == 0)
        return FALSE;
    if (m_pHighlighted != nullptr && m_pHighlighted->OnProcessKey(nChar))
        return TRUE;

    switch (nChar) {
    case VK_RETURN:
    case VK_SPACE:
        return ActivateElement(*this, m_pHighlighted);

    case VK_HOME:
    case VK_END:
        if (!m_bMenuMode)
            return FALSE;
        return SelectElement(*this, nChar == VK_HOME ? FirstFocusable() : LastFocusable());

    case VK_RIGHT:
        if (m_bMenuMode && m_pHighlighted != nullptr && m_pHighlighted->HasMenu() &&
            m_pHighlighted->GetDroppedDownElement() == nullptr) {
            CZUDPBaseRibbonElement* pHolder = m_pHighlighted;
            pHolder->OpenMenu();
            CZUDPBaseRibbonElement* pDropped = pHolder->GetDroppedDownElement();
            if (CZUDPPopupMenu* pPopup = pDropped != nullptr ? pDropped->GetDroppedDownMenu() : nullptr)
                pPopup->SendMessage(WM_KEYDOWN, VK_HOME);
            return FALSE;
        }
        return MoveSelection(*this, nChar);

    case VK_LEFT:
        if (m_bMenuMode && m_pParentMenuBar != nullptr &&
            (m_pHighlighted == nullptr || !m_pHighlighted->DrawsAsButtonInMenu())) {
            CZUDPPopupMenu* pPopup = m_pParentMenuBar->GetPopupMenu();
            if (pPopup != nullptr && IsLiveWindow(pPopup) && pPopup->FindParentMenu() != nullptr) {
                CZUDPRibbonBar* pBar = m_pParentMenuBar->GetRibbonBar();
                if (IsLiveWindow(pBar) && IsKeyTipSource(pBar, this))
                    pBar->EnterKeyTipMode(nullptr);
                // The popup takes the panel with it: nothing is touched
                // afterwards.
                pPopup->DismissMenu(FALSE);
                return TRUE;
            }
        }
        return MoveSelection(*this, nChar);

    case VK_TAB:
    case VK_UP:
    case VK_DOWN:
        return MoveSelection(*this, nChar);

    default:
        break;
    }

    if (!m_bMenuMode)
        return FALSE;
    // A mnemonic is a letter or a digit; other key codes are no characters.
    const UINT nUpper = (BYTE)LetterOrDigitOfKey(nChar);
    if (nUpper == 0)
        return FALSE;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        if (m_arElements[i]->OnMenuKey(nUpper))
            return TRUE;
    }
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CZUDPBaseRibbonElement* pElement = m_arElements[i];
        TCHAR chKey = CZUDPBaseRibbonElement::MnemonicOf(pElement->GetText());
        if (chKey >= 'a' && chKey <= 'z')
            chKey = TCHAR(chKey - 'a' + 'A');
        if (chKey == 0 || (UINT)(BYTE)chKey != nUpper)
            continue;
        // The first element with the key decides; a disabled one takes
        // nothing.
        if (pElement->IsDisabled())
            return FALSE;
        SelectElement(*this, pElement);
        return ActivateElement(*this, pElement);
    }
    return FALSE;
}
