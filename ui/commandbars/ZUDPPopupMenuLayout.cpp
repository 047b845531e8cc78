// The popup menu's placement on its monitor and the inner layout of its
// window: the bar, the scroll areas, the hit areas.
#include "ui/commandbars/ZUDPPopupMenu.h"

#include "framework/Archive.h"
#include "framework/win/DC.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/RecentFileList.h"
#include "framework/win/WinApp.h"
#include "ui/commandbars/ZUDPCommandBarsSeams.h"
#include "ui/commandbars/ZUDPCommandManager.h"
#include "ui/commandbars/ZUDPFrameLookup.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/controls/ZUDPDialog.h"
#include "ui/controls/ZUDPPropertyPage.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPFrameImpl.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/MenuSound.h"
#include "ui/foundation/ZUDPColorArithmetic.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPMenuHash.h"
#include "ui/foundation/ZUDPShowAllButton.h"
#include "ui/foundation/ZUDPTearOffBarManager.h"
#include "ui/foundation/ZUDPUserToolsManager.h"
#include "ui/commandbars/ZUDPUserTool.h"
#include "ui/foundation/ZUDPControlRenderer.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <algorithm>
#include "ui/commandbars/ZUDPPopupMenuShared.h"

using popupmenu::IsLiveWindow;

namespace {

const int kTearOffCaptionHeight = 10;
const UINT kTearOffTipString = 16028;


// What the bar's non-client area (its borders, as the bar computes them)
// takes from a window of the bar's class.
CSize BarBordersSize(CWnd* pBar)
{
    const int kProbe = 1000;
    RECT rect = {0, 0, kProbe, kProbe};
    pBar->SendMessage(WM_NCCALCSIZE, FALSE, (LPARAM)&rect);
    return CSize(std::max(0, kProbe - int(rect.right - rect.left)), std::max(0, kProbe - int(rect.bottom - rect.top)));
}

} // namespace

// ---------------------------------------------------------------------------
// Placement

CRect CZUDPPopupMenu::WorkAreaAt(CPoint pt)
{
    if (m_rectKnownWorkArea.PtInRect(pt))
        return m_rectKnownWorkArea;
    RECT rect = {};
    if (g_foundationSeams.monitorWorkArea(pt, &rect)) {
        m_rectKnownWorkArea = rect;
        return CRect(rect);
    }
    // The fallbacks need not hold the point: nothing is remembered.
    if (g_foundationSeams.primaryWorkArea(&rect))
        return CRect(rect);
    return CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

void CZUDPPopupMenu::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    // A work area may have moved (a taskbar moved or resized).
    m_rectKnownWorkArea.SetRectEmpty();
    CMiniFrameWnd::OnSettingChange(uFlags, lpszSection);
}

LRESULT CZUDPPopupMenu::OnDisplayChange(WPARAM wParam, LPARAM lParam)
{
    // Monitors may have moved; the bar renews the screen's depth the
    // library keeps (a popup is a top-level window: it is told, its bar is
    // not).
    m_rectKnownWorkArea.SetRectEmpty();
    if (IsLiveWindow(GetMenuBar()))
        GetMenuBar()->SendMessage(WM_DISPLAYCHANGE, wParam, lParam);
    return Default();
}

void CZUDPPopupMenu::RecalcLayout(BOOL bNotify)
{
    (void)bNotify;
    CZUDPPopupMenuBar* pBar = GetMenuBar();
    if (m_hWnd == nullptr || !IsLiveWindow(pBar) || pBar->m_bNoLayoutOnSize)
        return;

    // The monitor of the point the menu hangs from: a right-aligned menu
    // hangs from its top-right corner.
    const CRect rectWork = WorkAreaAt(m_bRightAlign && !m_bCreating
                                          ? CPoint(m_ptLocation.x + m_sizeMenu.cx - 1, m_ptLocation.y)
                                          : m_ptLocation);
    const int b = BorderWidth();
    int x = m_ptLocation.x;
    int y = m_ptLocation.y;

    if (m_bResizing) {
        const int nRoomX = m_bRightToLeft ? x - rectWork.left : rectWork.right - x;
        m_nUserWidth = std::min(m_nUserWidth, nRoomX - 2 * b);
        m_nUserHeight = std::min(m_nUserHeight, int(rectWork.bottom) - y - m_rectResizeBar.Height() - 2 * b);
    }
    x = std::max(int(rectWork.left), std::min(x, int(rectWork.right)));
    if (m_pParentBtn == nullptr)
        y = std::max(int(rectWork.top), std::min(y, int(rectWork.bottom)));

    CSize size;
    if (m_bResizing || m_bUserSized) {
        size = CSize(m_nUserWidth, m_nUserHeight);
    } else {
        // The rows' size plus what the bar's own borders take from its
        // client area (the bar places its rows in its client area: without
        // them the last pixels of every row would be cut at its edge).
        const CSize sizeBorders = BarBordersSize(pBar);
        size = pBar->CalcSize(FALSE);
        size.cx += sizeBorders.cx + 2 * b;
        size.cy += sizeBorders.cy + 2 * b;
    }
    if (m_pOwnerPage != nullptr)
        size.cy += ::GetSystemMetrics(SM_CYSMCAPTION) + 2 * ::GetSystemMetrics(SM_CYBORDER) + 5;

    m_rectTearOffCaption.SetRectEmpty();
    if (m_pParentBtn != nullptr && m_pParentBtn->IsTearOff() && !g_customizeMode) {
        m_rectTearOffCaption = CRect(b, b, size.cx - b, b + kTearOffCaptionHeight);
        size.cy += kTearOffCaptionHeight;
        if (m_pTearOffTip == nullptr) {
            m_pTearOffTip = new CToolTipCtrl;
            if (m_pTearOffTip->Create(this, TTS_ALWAYSTIP)) {
                CString strTip;
                strTip.LoadString(kTearOffTipString);
                m_pTearOffTip->Activate(TRUE);
                m_pTearOffTip->AddTool(this, strTip, &m_rectTearOffCaption, 1);
            }
        }
    }
    m_rectResizeBar.SetRectEmpty();
    if (m_bResizable) {
        const int nBarHeight = m_nMinWidth > 0 ? 12 : 9;
        if (!(m_bResizing || m_bUserSized))
            size.cy += nBarHeight;
        if (m_bResizeBarAtTop)
            m_rectResizeBar = CRect(b, b, size.cx - b, b + nBarHeight);
        else
            m_rectResizeBar = CRect(b, size.cy - b - nBarHeight, size.cx - b, size.cy - b);
    }

    CZUDPToolBar* pOwnerBar = FindOwnerToolBar();
    const BOOL bSubmenu = DYNAMIC_DOWNCAST(CZUDPPopupMenuBar, pOwnerBar) != nullptr;
    CZUDPMenuBar* pMenuBar = DYNAMIC_DOWNCAST(CZUDPMenuBar, pOwnerBar);
    const BOOL bVerticalMenuBar = pMenuBar != nullptr && !pMenuBar->IsHorizontal();
    const BOOL bHorizontalMenuBar = pMenuBar != nullptr && pMenuBar->IsHorizontal();
    CRect rectButton;   // the parent button on the screen
    if (m_pParentBtn != nullptr && IsLiveWindow(m_pParentBtn->GetParentWnd())) {
        rectButton = m_pParentBtn->Rect();
        m_pParentBtn->GetParentWnd()->ClientToScreen(&rectButton);
    }
    const int nRowHeight = pBar->GetRowHeight();

    // A floating menu bar that wraps its titles into rows says where its
    // menus open, so that a menu does not cover the next row of titles.
    if (pMenuBar != nullptr && m_pParentBtn != nullptr && !rectButton.IsRectEmpty()) {
        switch (pMenuBar->GetFloatPopupDirection(m_pParentBtn)) {
        case kRightOfButton:
            x += rectButton.Width();
            y = rectButton.top;
            m_iDirection = kRightOfButton;
            break;
        case kLeftOfButton:
            x -= size.cx;
            y = rectButton.top;
            m_iDirection = kLeftOfButton;
            if (x < rectWork.left) {
                x = rectWork.left;
                m_iDirection = kFree;
            }
            break;
        case kAboveButton:
            y = rectButton.top - size.cy;
            m_iDirection = kAboveButton;
            break;
        default:
            break;
        }
    }

    // Horizontal overflow.
    const BOOL bOverflow = m_bRightToLeft ? (x - size.cx < rectWork.left) : (!m_bRightAlign && x + size.cx > rectWork.right);
    if (bOverflow) {
        CZUDPPopupMenu* pParentPopup = FindParentMenu();
        if (bSubmenu && pParentPopup != nullptr) {
            CRect rectParent;
            pParentPopup->GetWindowRect(&rectParent);
            x = m_bRightToLeft ? rectParent.right + size.cx : rectParent.left - size.cx;
            m_iDirection = m_bRightToLeft ? kRightOfButton : kLeftOfButton;
        } else if (bVerticalMenuBar) {
            // The other side of the title.  A right-to-left menu's x is its
            // right edge.
            if (m_bRightToLeft) {
                x = rectButton.right + size.cx;
                if (x > rectWork.right)
                    x = rectWork.right - 1;
                m_iDirection = kRightOfButton;
            } else {
                x = rectButton.left - size.cx;
                if (x + size.cx > rectWork.right)
                    x = rectWork.right - size.cx - 1;
                m_iDirection = kLeftOfButton;
            }
        } else {
            if (m_bRightAlign)
                x = rectWork.left + 1;
            else if (m_bRightToLeft)
                x = rectWork.left + size.cx + 1;
            else
                x = rectWork.right - size.cx - 1;
            m_iDirection = kFree;
        }
        const int xClamped = m_bRightToLeft ? std::max(int(rectWork.left + size.cx), std::min(x, int(rectWork.right)))
                                            : std::max(int(rectWork.left), std::min(x, int(rectWork.right - size.cx)));
        if (xClamped != x) {
            x = xClamped;
            m_iDirection = kFree;
        }
        if (m_bAnimating) {
            m_bGrowFromLeft = FALSE;
            if (m_nAnimation == kFade) {
                m_bGrowFromLeft = TRUE;
                m_bGrowFromTop = TRUE;
            }
        }
    }

    // Vertical overflow.
    m_bScrollable = FALSE;
    m_bHeightLimited = FALSE;
    if (y + size.cy > rectWork.bottom) {
        if (m_bResizable)
            m_bResizeBarAtTop = TRUE;
        m_bGrowFromTop = FALSE;
        if (m_pParentBtn != nullptr && m_iDirection != kRightOfButton && m_iDirection != kLeftOfButton) {
            // Above the button when the menu fits there: measured against
            // the work area's top (a monitor above the primary one has
            // negative coordinates, a taskbar may stand at the top).
            if (rectButton.top - size.cy >= rectWork.top) {
                y = rectButton.top - size.cy;
                m_iDirection = bHorizontalMenuBar ? kAboveButton : kFree;
            } else {
                const int nRoomAbove = rectButton.top - rectWork.top;
                const int nRoomBelow = rectWork.bottom - y;
                if (nRoomAbove > nRoomBelow) {
                    y = rectWork.top;
                    size.cy = nRoomAbove;
                    m_iDirection = kFree;
                } else {
                    size.cy = nRoomBelow;
                    m_bGrowFromTop = TRUE;
                    m_bResizeBarAtTop = FALSE;
                }
                m_bScrollable = TRUE;
                m_bHeightLimited = TRUE;
            }
        } else {
            y -= size.cy;
            if (bSubmenu)
                y += nRowHeight + 2 * b;
            if (y < rectWork.top) {
                y = rectWork.top;
                m_iDirection = kFree;
            }
            if (y + size.cy > rectWork.bottom) {
                size.cy = rectWork.bottom - y;
                m_bScrollable = TRUE;
                m_bHeightLimited = TRUE;
            }
        }
    }
    if (y < rectWork.top) {
        if (m_pParentBtn == nullptr || !IsLiveWindow(m_pParentBtn->GetParentWnd()) || bSubmenu) {
            y = rectWork.top;
        } else {
            y = rectButton.bottom;
            m_iDirection = bHorizontalMenuBar ? kBelowButton : kFree;
            if (y + size.cy > rectWork.bottom) {
                y = rectWork.top;
                if (size.cy > rectWork.Height())
                    size.cy = rectWork.Height();
                m_bScrollable = TRUE;
                m_bHeightLimited = TRUE;
                m_iDirection = kFree;
            }
        }
    }

    m_ptLocation = CPoint(x, y);
    // The animation's pictures have the menu's size: a new size makes new
    // ones at the next animated paint.
    if (size != m_sizeMenu)
        FreeAnimationBitmaps();
    m_sizeMenu = size;
    const int nShadow = g_customizeMode ? 0 : m_iShadowSize;
    const CSize sizeWindow(size.cx + nShadow, size.cy + nShadow);
    const int xWindow = m_bRightToLeft ? x - sizeWindow.cx : x;
    if (m_bPlacementPending && m_pOwnerPage == nullptr) {
        // Not shown yet: the showing places it (and arranges the bar once).
        m_rectPending = CRect(CPoint(xWindow, y), sizeWindow);
    } else {
        CRect rectBefore;
        GetWindowRect(&rectBefore);
        if (m_pOwnerPage != nullptr)
            SetWindowPos(nullptr, 0, 0, sizeWindow.cx, sizeWindow.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        else
            SetWindowPos(nullptr, xWindow, y, sizeWindow.cx, sizeWindow.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        // A new size has arranged the bar already (WM_SIZE); a second pass
        // would measure every item again.
        CRect rectAfter;
        GetWindowRect(&rectAfter);
        if (rectAfter.Size() == rectBefore.Size())
            ArrangeMenuBar(TRUE);
        if (g_customizeMode)
            pBar->PositionButtons();
    }

    if (!g_customizeMode && m_iShadowSize > 0 && m_pParentBtn != nullptr && IsLiveWindow(m_pParentBtn->GetParentWnd())) {
        // A shadow strip over the parent button hides part of it: repaint it.
        const CRect rectRightStrip(x + size.cx, y, x + size.cx + m_iShadowSize, y + size.cy + m_iShadowSize);
        const CRect rectBottomStrip(x, y + size.cy, x + size.cx + m_iShadowSize, y + size.cy + m_iShadowSize);
        CRect rectOverlap;
        if (rectOverlap.IntersectRect(&rectRightStrip, &rectButton) || rectOverlap.IntersectRect(&rectBottomStrip, &rectButton)) {
            CRect rectInvalidate = m_pParentBtn->Rect();
            m_pParentBtn->GetParentWnd()->InvalidateRect(&rectInvalidate);
        }
    }
}

BOOL CZUDPPopupMenu::ArrangeMenuBar(BOOL bForce)
{
    CZUDPPopupMenuBar* pBar = GetMenuBar();
    if (m_hWnd == nullptr || !IsLiveWindow(pBar))
        return FALSE;
    const int b = BorderWidth();
    CRect rect;
    if (m_sizeArrangeFor.cx >= 0)
        rect.SetRect(0, 0, m_sizeArrangeFor.cx, m_sizeArrangeFor.cy);
    else
        GetClientRect(&rect);
    if (!g_customizeMode) {
        rect.right -= m_iShadowSize;
        rect.bottom -= m_iShadowSize;
    }
    rect.DeflateRect(b, b);
    rect.top += m_rectTearOffCaption.Height();
    if (m_bResizeBarAtTop)
        rect.top += m_rectResizeBar.Height();
    else
        rect.bottom -= m_rectResizeBar.Height();

    const CRect rectOldUp = m_rectScrollUp;
    const CRect rectOldDown = m_rectScrollDown;
    m_rectScrollUp.SetRectEmpty();
    m_rectScrollDown.SetRectEmpty();
    if (m_bScrollable) {
        if (CanScrollUp()) {
            m_rectScrollUp = CRect(rect.left, rect.top + b, rect.right, rect.top + b + m_nScrollAreaHeight);
            rect.top = m_rectScrollUp.bottom;
        }
        // Whether more rows lie below depends on the bar's height, which
        // depends on the area: measured against the room without it.
        m_nItemsRoomHeight = rect.Height();
        if (CanScrollDown()) {
            m_rectScrollDown = CRect(rect.left, rect.bottom - m_nScrollAreaHeight, rect.right, rect.bottom);
            rect.bottom = m_rectScrollDown.top - b;
        }
    } else if (!m_bAnimationDone) {
        pBar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        g_frameworkSeams.killTimer(m_hWnd, kScrollTimer);
        m_iScrollDirection = 0;
    }

    CRect rectBar;
    pBar->GetWindowRect(&rectBar);
    ScreenToClient(&rectBar);
    if (rectBar == rect && !bForce && !m_bBarShowPending) {
        pBar->UpdateLayout();
    } else {
        UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE;
        if (m_bBarShowPending && !m_bPlacementPending) {
            nFlags |= SWP_SHOWWINDOW;
            m_bBarShowPending = FALSE;
        }
        pBar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), nFlags);
        m_nVisibleBarHeight = rect.Height();
    }
    const BOOL bChanged = rectOldUp != m_rectScrollUp || rectOldDown != m_rectScrollDown;
    // A popup not shown yet is painted whole when it is shown.
    if (bChanged && !m_bPlacementPending && IsWindowVisible()) {
        for (const CRect* pRect : {&rectOldUp, &rectOldDown, const_cast<const CRect*>(&m_rectScrollUp), const_cast<const CRect*>(&m_rectScrollDown)}) {
            if (!pRect->IsRectEmpty())
                InvalidateRect(pRect);
        }
        UpdateWindow();
    }
    return bChanged;
}

BOOL CZUDPPopupMenu::CanScrollUp() const { return const_cast<CZUDPPopupMenu*>(this)->GetMenuBar()->GetFirstVisibleRow() > 0; }

BOOL CZUDPPopupMenu::CanScrollDown() const
{
    CZUDPPopupMenuBar* pBar = const_cast<CZUDPPopupMenu*>(this)->GetMenuBar();
    const int nCount = pBar->GetCount();
    if (nCount == 0)
        return FALSE;
    // More rows lie below while the last item would not fit the room the
    // items get once the scroll-down area goes: scrolling ends with the
    // last item wholly shown, never with part of it under the edge.
    return pBar->GetLastItemBottom() > m_nItemsRoomHeight;
}

int CZUDPPopupMenu::HitTestArea(CPoint ptScreen) const
{
    if (m_hWnd == nullptr)
        return kOutside;
    CRect rect;
    GetClientRect(&rect);
    ClientToScreen(&rect);
    if (!rect.PtInRect(ptScreen))
        return kOutside;
    if (m_iShadowSize > 0 && ptScreen.x >= rect.right - m_iShadowSize)
        return kShadowRight;
    if (m_iShadowSize > 0 && ptScreen.y >= rect.bottom - m_iShadowSize)
        return kShadowBottom;
    CPoint ptClient = ptScreen;
    ScreenToClient(&ptClient);
    if (m_rectTearOffCaption.PtInRect(ptClient))
        return kTearOffCaption;
    return kItems;
}

void CZUDPPopupMenu::OnSize(UINT nType, int cx, int cy)
{
    Default();
    (void)nType;
    // The size the creation reports is not the popup's yet: the showing
    // arranges the bar for the popup's size, then gives it that size (a
    // WM_SIZE of that size finds the bar in place).
    if (m_bPlacementPending)
        return;
    const BOOL bArranged = cx == m_sizeArrangedBeforeShow.cx && cy == m_sizeArrangedBeforeShow.cy;
    CZUDPPopupMenuBar* pBar = GetMenuBar();
    if (!bArranged && !pBar->m_bNoLayoutOnSize && IsLiveWindow(pBar))
        ArrangeMenuBar(TRUE);
    if (m_pShadowWnd != nullptr)
        m_pShadowWnd->Reposition();
}

void CZUDPPopupMenu::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    Default();
    if (m_pShadowWnd == nullptr || m_bResizing || lpwndpos == nullptr)
        return;
    const UINT nFlags = lpwndpos->flags;
    if ((nFlags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) || !(nFlags & SWP_NOMOVE) || !(nFlags & SWP_NOSIZE))
        m_pShadowWnd->Reposition();
}

void CZUDPPopupMenu::ScrollHotItemIntoView()
{
    CZUDPPopupMenuBar* pBar = GetMenuBar();
    if (!m_bScrollable || !IsLiveWindow(pBar))
        return;
    const CZUDPToolbarButton* pHot = pBar->GetButtonAt(pBar->GetHotIndex());
    if (pHot == nullptr)
        return;
    const int r = std::max(1, pBar->GetRowHeight());
    CRect rectClient;
    pBar->GetClientRect(&rectClient);
    int nDelta = 0;
    if (pHot->Rect().top < rectClient.top)
        nDelta = (pHot->Rect().top - rectClient.top) / r - 1;
    else if (pHot->Rect().bottom > rectClient.bottom)
        nDelta = (pHot->Rect().bottom - rectClient.bottom) / r + 1;
    if (nDelta == 0)
        return;
    // Cut to the last useful row first, then keep it at 0 or above (a
    // short menu would otherwise scroll to a negative row).
    int iRow = pBar->GetFirstVisibleRow() + nDelta;
    iRow = std::min(iRow, int(pBar->GetCount() - 1 - (m_sizeMenu.cy / r - 2)));
    iRow = std::max(iRow, 0);
    pBar->SetFirstVisibleRow(iRow);
    if (ArrangeMenuBar())
        ArrangeMenuBar();
}
