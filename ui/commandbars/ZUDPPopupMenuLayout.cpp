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
#include "ui/commandbars/ZUDPPopupPlacement.h"


static_assert(int(CZUDPPopupMenu::kFree) == kPopupFree && int(CZUDPPopupMenu::kBelowButton) == kPopupBelowButton &&
                  int(CZUDPPopupMenu::kAboveButton) == kPopupAboveButton &&
                  int(CZUDPPopupMenu::kRightOfButton) == kPopupRightOfButton &&
                  int(CZUDPPopupMenu::kLeftOfButton) == kPopupLeftOfButton,
              "the placement's directions are the popup's");

namespace {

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

    // What the placement reads from the windows; PlacePopup does the
    // arithmetic.
    PopupPlacementInput in;
    // The monitor of the point the menu hangs from: a right-aligned menu
    // hangs from its top-right corner.
    in.rectWork = WorkAreaAt(m_bRightAlign && !m_bCreating ? CPoint(m_ptLocation.x + m_sizeMenu.cx - 1, m_ptLocation.y)
                                                           : m_ptLocation);
    in.ptLocation = m_ptLocation;
    in.nBorder = BorderWidth();
    in.bResizing = m_bResizing;
    in.bUserSized = m_bUserSized;
    in.sizeUser = CSize(m_nUserWidth, m_nUserHeight);
    if (!(m_bResizing || m_bUserSized)) {
        // The rows' size plus what the bar's own borders take from its
        // client area (the bar places its rows in its client area: without
        // them the last pixels of every row would be cut at its edge).
        const CSize sizeBorders = BarBordersSize(pBar);
        const CSize sizeRows = pBar->CalcSize(FALSE);
        in.sizeItems = CSize(sizeRows.cx + sizeBorders.cx, sizeRows.cy + sizeBorders.cy);
    }
    if (m_pOwnerPage != nullptr)
        in.nOwnerPageCaption = ::GetSystemMetrics(SM_CYSMCAPTION) + 2 * ::GetSystemMetrics(SM_CYBORDER) + 5;
    in.bTearOff = m_pParentBtn != nullptr && m_pParentBtn->IsTearOff() && !g_customizeMode;
    in.bResizable = m_bResizable;
    in.bResizeBothWays = m_nMinWidth > 0;
    in.nResizeBarHeight = m_rectResizeBar.Height();

    CZUDPToolBar* pOwnerBar = FindOwnerToolBar();
    CZUDPMenuBar* pMenuBar = DYNAMIC_DOWNCAST(CZUDPMenuBar, pOwnerBar);
    in.bSubmenu = DYNAMIC_DOWNCAST(CZUDPPopupMenuBar, pOwnerBar) != nullptr;
    in.bVerticalMenuBar = pMenuBar != nullptr && !pMenuBar->IsHorizontal();
    in.bHorizontalMenuBar = pMenuBar != nullptr && pMenuBar->IsHorizontal();
    in.bParentButton = m_pParentBtn != nullptr;
    if (m_pParentBtn != nullptr && IsLiveWindow(m_pParentBtn->GetParentWnd())) {
        in.bParentButtonWindow = TRUE;
        in.rectButton = m_pParentBtn->Rect();
        m_pParentBtn->GetParentWnd()->ClientToScreen(&in.rectButton);
    }
    if (pMenuBar != nullptr && m_pParentBtn != nullptr && !in.rectButton.IsRectEmpty())
        in.nFloatDirection = pMenuBar->GetFloatPopupDirection(m_pParentBtn);
    if (in.bSubmenu) {
        if (CZUDPPopupMenu* pParentPopup = FindParentMenu()) {
            in.bParentPopup = TRUE;
            pParentPopup->GetWindowRect(&in.rectParentPopup);
        }
    }
    in.nRowHeight = pBar->GetRowHeight();
    in.bRightToLeft = m_bRightToLeft;
    in.bRightAlign = m_bRightAlign;
    in.bAnimating = m_bAnimating;
    in.bFade = m_nAnimation == kFade;
    in.iDirection = m_iDirection;
    in.bGrowFromLeft = m_bGrowFromLeft;
    in.bGrowFromTop = m_bGrowFromTop;
    in.bResizeBarAtTop = m_bResizeBarAtTop;

    const PopupPlacement place = PlacePopup(in);
    if (m_bResizing) {
        m_nUserWidth = place.sizeUser.cx;
        m_nUserHeight = place.sizeUser.cy;
    }
    m_rectTearOffCaption = place.rectTearOffCaption;
    if (in.bTearOff)
        CreateTearOffTip();
    m_rectResizeBar = place.rectResizeBar;
    m_bResizeBarAtTop = place.bResizeBarAtTop;
    m_iDirection = place.iDirection;
    m_bGrowFromLeft = place.bGrowFromLeft;
    m_bGrowFromTop = place.bGrowFromTop;
    m_bScrollable = place.bScrollable || m_bContentScrolls;
    m_bHeightLimited = place.bHeightLimited;

    const int x = place.ptLocation.x;
    const int y = place.ptLocation.y;
    const CSize size = place.sizeMenu;
    m_ptLocation = place.ptLocation;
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
        if (rectOverlap.IntersectRect(&rectRightStrip, &in.rectButton) || rectOverlap.IntersectRect(&rectBottomStrip, &in.rectButton)) {
            CRect rectInvalidate = m_pParentBtn->Rect();
            m_pParentBtn->GetParentWnd()->InvalidateRect(&rectInvalidate);
        }
    }
}

void CZUDPPopupMenu::CreateTearOffTip()
{
    // Made once, when the tear-off caption is first placed; its one tool
    // covers the caption rectangle.
    if (m_pTearOffTip != nullptr)
        return;
    m_pTearOffTip = new CToolTipCtrl;
    if (m_pTearOffTip->Create(this, TTS_ALWAYSTIP)) {
        CString strTip;
        strTip.LoadString(kTearOffTipString);
        m_pTearOffTip->Activate(TRUE);
        m_pTearOffTip->AddTool(this, strTip, &m_rectTearOffCaption, 1);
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
