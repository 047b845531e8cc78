// The popup menu's timers, keys and mouse, the resizing by its resize bar
// and the tear-off.
#include "ui/commandbars/ZUDPPopupMenu.h"

#include "framework/Archive.h"
#include "framework/ScopedValue.h"
#include "framework/win/DC.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/RecentFileList.h"
#include "framework/win/WinApp.h"
#include "framework/win/WindowHelpers.h"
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

using popupmenu::PopupSiteOf;

namespace {

// One row moves per tick, so a pointer held on a scroll area moves the menu by at most about 12
// rows a second (1000 / 80).
const UINT kScrollPeriod = 80;       // ms between scroll steps

} // namespace

// ---------------------------------------------------------------------------
// Timers, keys and the mouse

void CZUDPPopupMenu::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kAnimationTimer) {
        AnimationStep();
        return;
    }
    if (nIDEvent != kScrollTimer) {
        Default();
        return;
    }
    // An open submenu belongs to an item whose row is about to move, so it is cancelled before the
    // rows scroll.
    CZUDPPopupMenuBar* pBar = GetMenuBar();
    if (CZUDPToolbarMenuButton* pOpen = pBar->FindOpenMenuButton())
        pOpen->CancelMode();
    // The cursor is read afresh at each tick, because the timer goes on firing after the pointer
    // has left the window and no mouse move reports it.
    CPoint ptCursor = CursorPos();
    ScreenToClient(&ptCursor);
    // The area under the pointer must match the direction the scroll began with. Going straight
    // from the up area to the down area therefore ends this scroll first, and the next mouse move
    // starts the other one.
    if (m_rectScrollUp.PtInRect(ptCursor) && m_iScrollDirection == -1 && CanScrollUp()) {
        pBar->SetFirstVisibleRow(pBar->GetFirstVisibleRow() - 1);
        ArrangeMenuBar();
    } else if (m_rectScrollDown.PtInRect(ptCursor) && m_iScrollDirection == 1 && CanScrollDown()) {
        pBar->SetFirstVisibleRow(pBar->GetFirstVisibleRow() + 1);
        ArrangeMenuBar();
    } else {
        // Reached when the pointer has left its area or the last possible row is reached. The
        // direction must go back to 0, since OnMouseMove starts no scroll while it is set.
        g_frameworkSeams.killTimer(m_hWnd, kScrollTimer);
        m_iScrollDirection = 0;
        InvalidateRect(&m_rectScrollUp);
        InvalidateRect(&m_rectScrollDown);
    }
}

void CZUDPPopupMenu::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt;
    (void)nFlags;
    CZUDPPopupMenuBar* pBar = GetMenuBar();
    // Left and right are swapped once here, so that the cases below can read VK_RIGHT as "deeper
    // or next" and VK_LEFT as "back" in either reading direction.
    if (m_bRightToLeft) {
        if (nChar == VK_LEFT)
            nChar = VK_RIGHT;
        else if (nChar == VK_RIGHT)
            nChar = VK_LEFT;
    }
    switch (nChar) {
    case VK_ESCAPE:
        // Set before the dismissal, so that whatever runs while the menu closes can already see
        // how it was closed.
        m_bClosedWithEscape = TRUE;
        DismissMenu(TRUE);
        return;
    case VK_LEFT: {
        CZUDPToolBar* pOwner = FindOwnerToolBar();
        // An owner that is not itself a popup's bar means this is an outermost menu, and the
        // neighbouring menu opens. Otherwise this is a submenu and closes alone, provided its
        // parent button still holds it as its open popup.
        if (pOwner != nullptr && !pOwner->IsKindOf(RUNTIME_CLASS(CZUDPPopupMenuBar))) {
            pOwner->ActivatePrevMenu();
        } else if (FindParentMenu() != nullptr && m_pParentBtn != nullptr && m_pParentBtn->openPopup == this) {
            DismissMenu(FALSE);
        }
        return;
    }
    case VK_RIGHT: {
        // The setting itself comes back: "follow the system" stays so.
        ScopedValue<int> animationOff(g_menuAnimation, kNoAnimation);
        CZUDPToolbarMenuButton* pHot = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, pBar->GetButtonAt(pBar->GetHotIndex()));
        // An id of -1 or 0 marks an item that only opens a submenu. An item with a command of its
        // own opens here only if it allows an empty menu; any other item passes the key on to the
        // next menu.
        if (pHot != nullptr && (pHot->commandId == (UINT)-1 || pHot->commandId == 0 || pHot->IsEmptyMenuAllowed())) {
            const int iHot = pBar->GetHotIndex();
            // Home makes the new submenu highlight its first item. It is sent only if the
            // highlight of this bar is still where it was, as opening the submenu may have moved
            // it.
            if (pHot->OpenPopupMenu(pBar) && pHot->openPopup != nullptr && pBar->GetHotIndex() == iHot)
                pHot->openPopup->SendMessage(WM_KEYDOWN, VK_HOME);
        } else {
            CZUDPToolBar* pOwner = FindOwnerToolBar();
            if (pOwner != nullptr && !pOwner->IsKindOf(RUNTIME_CLASS(CZUDPPopupMenuBar))) {
                pOwner->ActivateNextMenu();
            } else if (CZUDPPopupMenu* pParent = FindParentMenu()) {
                // The parent runs this same handler and swaps the key again if it is
                // right-to-left, so the key is turned back first: a pressed Left became Right
                // above, goes out as Left, and is Right again in the parent.
                pParent->SendMessage(WM_KEYDOWN, m_bRightToLeft ? VK_LEFT : VK_RIGHT);
            }
        }
        return;
    }
    case VK_DOWN:
        // Ctrl+Down unfolds a menu that hides rarely used commands. Once all are shown it falls
        // through and acts as a plain Down.
        if (IsKeyDown(VK_CONTROL) && !pBar->AreAllCommandsShown()) {
            ExpandFullMenu();
            return;
        }
        [[fallthrough]];
    case VK_HOME:
    case VK_END:
    case VK_UP:
        if (!g_customizeMode) {
            // The bar moves the highlight first, and the scroll then follows the new hot item; the
            // other order would bring the old item into view. In customization these keys are
            // swallowed.
            pBar->HandleKey(nChar);
            ScrollHotItemIntoView();
        }
        return;
    case VK_RETURN:
        if (!g_customizeMode)
            pBar->HandleKey(nChar);
        return;
    default:
        if (!pBar->HandleKey(nChar))
            Default();
        return;
    }
}

void CZUDPPopupMenu::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bTearOffPending) {
        // A press on the tear-off caption becomes a tear-off when the pointer leaves the caption.
        // Moves inside it change nothing, so a slightly shaky click does not tear the menu off.
        if (m_rectTearOffCaption.PtInRect(point))
            return;
        ::ReleaseCapture();
        // The capture and the flag are given up before TearOffMenu, which runs a drag loop of its
        // own and may leave no popup to write to.
        m_bTearOffPending = FALSE;
        // A placed bar closes (and deletes) this popup.
        TearOffMenu(point.x, point.y);
        return;
    }
    (void)nFlags;
    Default();
    // A direction other than 0 means the timer is already running. Setting it again at each move
    // would restart its 80 ms, and a moving pointer would keep putting off the next step.
    if (!m_bScrollable || m_iScrollDirection != 0)
        return;
    int nDirection = 0;
    if (m_rectScrollUp.PtInRect(point) && CanScrollUp()) {
        nDirection = -1;
        InvalidateRect(&m_rectScrollUp);
    } else if (m_rectScrollDown.PtInRect(point) && CanScrollDown()) {
        nDirection = 1;
        InvalidateRect(&m_rectScrollDown);
    }
    m_iScrollDirection = nDirection;
    if (nDirection != 0) {
        g_frameworkSeams.setTimer(m_hWnd, kScrollTimer, kScrollPeriod, nullptr);
        // OnTimer does not clear this bit when it kills the timer, so the bit says that the timer
        // was set at some time, not that it is running.
        m_nTimersSet |= 1u << kScrollTimer;
    }
}

void CZUDPPopupMenu::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    if (!g_customizeMode && m_rectTearOffCaption.PtInRect(point)) {
        m_bTearOffHighlighted = TRUE;
        m_bTearOffPending = TRUE;
        // The capture keeps the moves coming once the pointer is outside the popup, which is just
        // when OnMouseMove has to start the tear-off.
        SetCapture();
        InvalidateRect(&m_rectTearOffCaption);
        return;
    }
    Default();
}

void CZUDPPopupMenu::OnLButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
    // The flag is still set, so the pointer never left the caption: this was a click, and the
    // pending tear-off is dropped.
    if (m_bTearOffPending) {
        m_bTearOffPending = FALSE;
        m_bTearOffHighlighted = FALSE;
        ::ReleaseCapture();
        InvalidateRect(&m_rectTearOffCaption);
        return;
    }
    Default();
}

BOOL CZUDPPopupMenu::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    (void)nFlags;
    (void)pt;
    if (!m_bScrollable)
        return FALSE;
    // Scroll-area menus have no scroll bar: a wheel turn up brings the
    // first row back, a turn down shows the next row.
    CZUDPPopupMenuBar* pBar = GetMenuBar();
    // One step per full notch of 120: a delta of 240 gives two steps up, -120 one step down, and
    // 60 gives none, though the message still counts as handled.
    const int nSteps = zDelta / WHEEL_DELTA;
    for (int i = 0; i < std::abs(nSteps); ++i) {
        // The limit is asked again before each step, so a long turn stops at the first or last row
        // instead of running past it.
        if (nSteps > 0 && CanScrollUp())
            pBar->SetFirstVisibleRow(pBar->GetFirstVisibleRow() - 1);
        else if (nSteps < 0 && CanScrollDown())
            pBar->SetFirstVisibleRow(pBar->GetFirstVisibleRow() + 1);
        ArrangeMenuBar();
    }
    return TRUE;
}

BOOL CZUDPPopupMenu::PreTranslateMessage(MSG* pMsg)
{
    // A tooltip control sees no mouse input of other windows by itself; it needs these messages
    // relayed to time its tip.
    if (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST && IsLiveWindow(m_pTearOffTip))
        m_pTearOffTip->RelayEvent(pMsg);
    // This also sees moves meant for child windows such as the menu bar. Their coordinates are
    // relative to the window addressed, so the cursor position is converted instead, and a move
    // over a scroll area does not reach the child.
    if (pMsg->message == WM_MOUSEMOVE && m_bScrollable) {
        CPoint pt = CursorPos();
        ScreenToClient(&pt);
        if (m_rectScrollUp.PtInRect(pt) || m_rectScrollDown.PtInRect(pt)) {
            OnMouseMove((UINT)pMsg->wParam, pt);
            return TRUE;
        }
    }
    return CMiniFrameWnd::PreTranslateMessage(pMsg);
}

BOOL CZUDPPopupMenu::OnToolTipNotify(UINT id, NMHDR* pNMH, LRESULT* pResult)
{
    (void)id;
    (void)pResult;
    if (m_pTearOffTip == nullptr || pNMH->hwndFrom != m_pTearOffTip->m_hWnd)
        return FALSE;
    // The caption is lit while its tip is up: TTN_SHOW turns the highlight on, and any other
    // notification from the tip turns it off.
    m_bTearOffHighlighted = pNMH->code == TTN_SHOW;
    InvalidateRect(&m_rectTearOffCaption);
    UpdateWindow();
    return FALSE;
}

BOOL CZUDPPopupMenu::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    (void)pWnd;
    (void)nHitTest;
    (void)message;
    CPoint pt = CursorPos();
    ScreenToClient(&pt);
    if (m_rectTearOffCaption.PtInRect(pt)) {
        // A system cursor is shared and needs no destroying, so one load serves every popup.
        static HCURSOR s_hSizeAll = ::LoadCursor(nullptr, IDC_SIZEALL);
        ::SetCursor(s_hSizeAll);
        return TRUE;
    }
    return (BOOL)Default();
}

int CZUDPPopupMenu::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    (void)pDesktopWnd;
    (void)nHitTest;
    (void)message;
    return MA_NOACTIVATE;   // a menu never takes the activation
}

// ---------------------------------------------------------------------------
// Resizing

void CZUDPPopupMenu::AllowResize(int nMinWidth, int nMinHeight)
{
    m_bResizable = nMinWidth != 0 || nMinHeight != 0;
    m_nMinWidth = nMinWidth;
    // The minimum height grows by 12 when the width may change too, and by 9 when only the height
    // may: (100, 50) gives 62, (0, 50) gives 59. With both arguments 0 the popup is not resizable
    // and the minimum is 0.
    m_nMinHeight = m_bResizable ? nMinHeight + (nMinWidth > 0 ? 12 : 9) : nMinHeight;
}

void CZUDPPopupMenu::AllowHeightResize(int nMinHeight)
{
    m_bResizable = nMinHeight > 0;
    // A minimum width of 0 stands for a fixed width: the hit test then offers no corner, and the
    // resize loop keeps the width. Unlike AllowResize, the height is taken as given, with nothing
    // added.
    m_nMinWidth = 0;
    m_nMinHeight = nMinHeight;
}

LRESULT CZUDPPopupMenu::OnNcHitTest(CPoint point)
{
    if (m_bResizable && !m_rectResizeBar.IsRectEmpty()) {
        CRect rectBar = m_rectResizeBar;
        // The resize bar is kept in client coordinates, while the hit-test point comes in screen
        // coordinates.
        ClientToScreen(&rectBar);
        if (rectBar.PtInRect(point)) {
            if (m_nMinWidth > 0) {
                // The corner is a square as wide as the bar is high, at its trailing end. For a
                // bar from x = 100 to 300 that is 12 high, it takes x from 288 on, or x below 112
                // when right-to-left. The rest of the bar falls to the default handling.
                const BOOL bCorner = m_bRightToLeft ? point.x < rectBar.left + rectBar.Height()
                                                    : point.x >= rectBar.right - rectBar.Height();
                if (bCorner) {
                    if (m_bResizeBarAtTop)
                        return m_bRightToLeft ? HTTOPLEFT : HTTOPRIGHT;
                    return m_bRightToLeft ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
                }
            } else {
                return m_bResizeBarAtTop ? HTTOP : HTBOTTOM;
            }
        }
    }
    return Default();
}

void CZUDPPopupMenu::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    (void)point;
    const BOOL bTop = nHitTest == HTTOP || nHitTest == HTTOPLEFT || nHitTest == HTTOPRIGHT;
    const BOOL bBottom = nHitTest == HTBOTTOM || nHitTest == HTBOTTOMLEFT || nHitTest == HTBOTTOMRIGHT;
    // Only an edge on the side of the resize bar starts the popup's own loop, which takes the
    // place of the system's sizing; other hits get the default handling.
    if ((bTop && m_bResizeBarAtTop) || (bBottom && !m_bResizeBarAtTop)) {
        RunResizeLoop(nHitTest);
        return;
    }
    Default();
}

BOOL CZUDPPopupMenu::RunResizeLoop(UINT nHit)
{
    (void)nHit;
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
        // A quit request passes every filter: it goes back to the queue for
        // the application's loop, and no resizing starts.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage((int)msg.wParam);
            return FALSE;
        }
        ::DispatchMessageA(&msg);
    }
    // The loop depends on owning the mouse, so no resize starts while any window already holds the
    // capture.
    if (::GetCapture() != nullptr)
        return FALSE;
    // A message dispatched by the loop may destroy the popup. The handle is kept in a local so
    // that it can still be compared and tested when no member may be read.
    const HWND hWnd = m_hWnd;
    SetCapture();
    CRect rectStart;
    GetWindowRect(&rectStart);
    CZUDPPopupMenuBar* pBar = GetMenuBar();
    m_bResizing = TRUE;
    pBar->m_bNoLayoutOnSize = FALSE;
    if (m_pShadowWnd != nullptr)
        m_pShadowWnd->ShowWindow(SW_HIDE);
    const int nSavedShadow = m_iShadowSize;
    // The shadow counts as 0 during the drag. It is put back before the final layout on release,
    // and after the loop for the other ways out.
    m_iShadowSize = 0;
    const int b = BorderWidth();
    BOOL bMoved = FALSE;
    BOOL bResult = FALSE;
    for (;;) {
        if (!::GetMessageA(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        if (::GetCapture() != hWnd) {
            // Another window took the mouse meanwhile (a handler the loop
            // dispatched, a cancel the system sent): the resize ends, and
            // the message taken goes on as the loop around would take it.
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            CPoint pt = CursorPos();
            // The edge opposite the resize bar stays put and the height is measured from it, in
            // screen coordinates. With the bar at the bottom, a top of 200 and a pointer at 350
            // give 150; with the bar on top, a bottom of 500 and a pointer at 380 give 120.
            int nHeight = m_bResizeBarAtTop ? rectStart.bottom - pt.y : pt.y - rectStart.top;
            nHeight = std::max(nHeight, m_nMinHeight);
            int nWidth;
            // With a fixed width, a window 200 wide with a shadow of 4 keeps 196. Otherwise a
            // pointer 180 from the fixed side, with a border of 1 and the same shadow, gives 180 +
            // 2 + 4 = 186, or the minimum width if that is larger.
            if (m_nMinWidth == 0)
                nWidth = rectStart.Width() - nSavedShadow;
            else
                nWidth = std::max(m_nMinWidth, int(m_bRightToLeft ? rectStart.right - pt.x : pt.x - rectStart.left) +
                                                   2 * b + nSavedShadow);
            // Moves that leave the size as it was, such as those beyond the minimum, cost no
            // layout and no repaint.
            if (nWidth != m_nUserWidth || nHeight != m_nUserHeight) {
                m_nUserWidth = nWidth;
                m_nUserHeight = nHeight;
                if (m_bResizeBarAtTop)
                    m_ptLocation.y = pt.y;
                RecalcLayout();
                pBar->PositionButtons();
                // Painted at once, because ordinary paint messages wait until the queue holds no
                // input and would lag behind the pointer.
                RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
                m_bUserSized = TRUE;
                bMoved = TRUE;
            }
        } else if (msg.message == WM_LBUTTONUP) {
            m_iShadowSize = nSavedShadow;
            if (bMoved) {
                // The shadow bitmaps belong to the old size, so they are dropped before the popup
                // is laid out and shown at the new one.
                m_bmpShadowRight.DeleteObject();
                m_bmpShadowBottom.DeleteObject();
                RecalcLayout();
                if (m_pShadowWnd != nullptr)
                    m_pShadowWnd->Reposition();
                ShowWindow(SW_SHOWNOACTIVATE);
            }
            bResult = TRUE;
            break;
        } else {
            ::DispatchMessageA(&msg);
        }
    }
    // If the popup is gone, its members must not be touched, so only the local result is returned.
    if (!::IsWindow(hWnd))
        return bResult;
    m_iShadowSize = nSavedShadow;
    // Only the popup's own hold on the mouse: a window that took it keeps it.
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    m_bResizing = FALSE;
    return bResult;
}

// ---------------------------------------------------------------------------
// Tear-off

BOOL CZUDPPopupMenu::TearOffMenu(int x, int y)
{
    // Turns the menu into a floating toolbar at a client point and lets the user drag it on. It
    // needs a parent button that allows tearing off and a live window; FALSE means that no bar was
    // placed.
    if (m_pParentBtn == nullptr || !m_pParentBtn->IsTearOff() || m_hWnd == nullptr)
        return FALSE;
    const UINT uiID = m_pParentBtn->GetTearOffId();
    // Only a library frame keeps torn-off bars.
    CFrameWnd* pFrame = RegistrationFrame();
    CZUDPFrameDockSite* pSite = PopupSiteOf(pFrame);
    CZUDPFrameImpl* pImpl = FrameImplOf(pFrame);
    if (pSite == nullptr || pImpl == nullptr)
        return FALSE;
    // Converted while the popup's window surely exists; everything below works with the screen
    // point.
    CPoint pt(x, y);
    ClientToScreen(&pt);
    m_bTearOffHighlighted = FALSE;

    // The frame keeps its torn-off bars by tear-off id, so tearing the same menu off twice moves
    // one bar instead of making a second.
    CZUDPToolBar* pBar = pImpl->FindTearOffBar(uiID);
    if (pBar != nullptr) {
        // The menu was torn off before: that bar comes back at the point.
        pBar->ShowWindow(SW_SHOWNOACTIVATE);
        if (CZUDPMiniFrameWnd* pMiniFrame = pBar->GetParentMiniFrame(TRUE))
            pMiniFrame->SetWindowPos(nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else {
        CString strCaption = m_pParentBtn->text;
        strCaption.Remove('&');
        CZUDPControlBar* pMade = CreateTearOffBar(pFrame, uiID, strCaption);
        if (pMade == nullptr)
            return FALSE;
        // The frame keeps toolbars only.
        pBar = DYNAMIC_DOWNCAST(CZUDPToolBar, pMade);
        // The bar made belongs to this method until the frame takes it, so one of another type is
        // destroyed here, window first and then object.
        if (pBar == nullptr) {
            pMade->DestroyWindow();
            delete pMade;
            return FALSE;
        }
        // The bar is registered before the dock site is asked. A refusal has to undo that before
        // the bar is deleted, or the frame would keep a dangling pointer.
        pImpl->AddTearOffBar(pBar);
        if (!pSite->OnTearOffMenu(this, pBar)) {
            pImpl->RemoveTearOffBar(pBar);
            pBar->DestroyWindow();
            delete pBar;
            return FALSE;
        }
    }

    pBar->UpdateCmdUI(pFrame, TRUE);
    const CSize size = pBar->CalcSize(FALSE);
    pBar->FloatBar(CRect(pt, size), ZUDP_DM_MENU, TRUE);
    pBar->RefreshPlacement();
    pFrame->RecalcLayout();
    // Asked for again after FloatBar, since a bar just built had no floating frame before it.
    CZUDPMiniFrameWnd* pMiniFrame = pBar->GetParentMiniFrame(TRUE);
    if (pMiniFrame == nullptr)
        return FALSE;
    // The loop closes this popup when the bar is placed: nothing of the
    // popup is touched after it.
    return pMiniFrame->RunTearOffDragLoop(this);
}

CZUDPControlBar* CZUDPPopupMenu::CreateTearOffBar(CFrameWnd* pWndMain, UINT uiID, LPCTSTR lpszName)
{
    // Builds the bar from the menu handle, not from the popup's buttons. The caller owns the
    // result; null means there was no valid menu or main window, or that the bar's window could
    // not be created.
    if (m_hMenu == nullptr || !::IsMenu(m_hMenu) || pWndMain == nullptr)
        return nullptr;
    auto* pBar = new CZUDPToolBar;
    if (!pBar->CreateBar(pWndMain, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE, uiID)) {
        delete pBar;
        return nullptr;
    }
    pBar->SetWindowText(lpszName);
    const int nCount = ::GetMenuItemCount(m_hMenu);
    for (int i = 0; i < nCount; ++i) {
        char szText[1025] = "";
        ::GetMenuStringA(m_hMenu, UINT(i), szText, sizeof(szText) - 1, MF_BYPOSITION);
        CString strText = szText;
        // The shortcut after the tab is cut off, so "Copy\tCtrl+C" becomes "Copy".
        const int nTab = strText.Find('\t');
        if (nTab >= 0)
            strText = strText.Left(nTab);
        const UINT uiCmd = ::GetMenuItemID(m_hMenu, i);
        // The submenu has to be tested before the id, because GetMenuItemID gives -1 for an item
        // with a submenu; 0 is what it gives for a separator.
        HMENU hSubMenu = ::GetSubMenu(m_hMenu, i);
        if (hSubMenu != nullptr) {
            UINT uiTearOff = 0;
            if (g_tearOffManager != nullptr)
                uiTearOff = CZUDPTearOffBarManager::ExtractIdFromMenuText(strText);
            CZUDPToolbarMenuButton button((UINT)-1, hSubMenu, -1, strText);
            button.SetTearOffId(uiTearOff);
            // The button is a local of this pass, so the bar must take a copy and not its address.
            pBar->InsertButtonCopy(button);
        } else if (uiCmd == 0) {
            // A separator in the last place would divide nothing and is left out: in a menu of
            // five items, that is the one at index 4.
            if (i != nCount - 1)
                pBar->InsertSeparator();
        } else if (!IsReservedCommand(uiCmd)) {
            CZUDPToolbarButton button(uiCmd, FindCommandImage(uiCmd), strText);
            pBar->InsertButtonCopy(button);
        }
    }
    // A button without an image would look blank on the bar, so it shows its text instead. Submenu
    // buttons, made above with image -1, depend on this.
    for (int i = 0; i < pBar->GetCount(); ++i) {
        CZUDPToolbarButton* pButton = pBar->GetButtonAt(i);
        if (!pButton->IsSeparator() && pButton->GetActiveImage() < 0) {
            pButton->showText = TRUE;
            pButton->showImage = FALSE;
        }
    }
    pBar->ReplaceBarStyle(pBar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    pBar->SetDockableSides(CBRS_ALIGN_ANY);
    // A palette floats as the grid it was: its length (the width its
    // floating layout wraps at) is one column per item of a row, and one
    // more; a palette has at least one row.
    if (m_pParentBtn != nullptr && m_pParentBtn->IsPaletteButton()) {
        const int nRows = std::max(1, m_pParentBtn->GetPaletteRows());
        // For 18 items in 4 rows the integer division gives 4, and the extra column makes 5,
        // enough for all 18. For 20 items it gives 5 + 1 = 6 columns, or 132 when a column is 22
        // wide.
        pBar->SetMRUWidth(pBar->GetColumnWidth() * (pBar->GetCount() / nRows + 1));
    }
    return pBar;
}
