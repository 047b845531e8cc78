// The frame implementation's custom caption: when the visual manager draws
// the frames' captions itself, the frame loses its own caption, keeps the
// room for one, and gets caption buttons (close, maximize or restore,
// minimize) that it lays out, hit-tests, tracks and turns into system
// commands.
#include "ui/docking/ZUDPFrameImpl.h"

#include "framework/ScopedValue.h"
#include "framework/win/DC.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

namespace {

// The caption buttons' hit codes (the library's own: the frame answers
// WM_NCHITTEST with them and handles the clicks itself).
constexpr UINT kCaptionClose = ZUDP_CAPTION_HIT_CLOSE;
constexpr UINT kCaptionMaximize = ZUDP_CAPTION_HIT_MAXIMIZE;
constexpr UINT kCaptionMinimize = ZUDP_CAPTION_HIT_MINIMIZE;

// The hot and pressed codes are 0 when there is no such button, so this test also turns away
// "none".
BOOL IsCaptionHit(UINT nHit) { return nHit == kCaptionClose || nHit == kCaptionMaximize || nHit == kCaptionMinimize; }

} // namespace

// The manager is asked on each call and nothing is cached, so the answer can change between two
// messages. OnVisualManagerChanged then brings the border style, the region and the buttons in
// line with it.
BOOL CZUDPFrameImpl::IsCustomCaptionActive() const
{
    return !m_bInPlaceItemActive && CZUDPVisualManager::GetActiveManager()->UsesCustomCaption();
}

// The result has its origin at the window's top left corner, the coordinates of a window DC, and
// is empty when there is no window. LayoutCaptionButtons, OnNcHitTest and the clipping in
// OnNcPaint share these coordinates, so a change of origin here must be made in all of them.
void CZUDPFrameImpl::GetCaptionRect(CRect& rect) const
{
    rect.SetRectEmpty();
    if (m_pFrame == nullptr || m_pFrame->GetSafeHwnd() == nullptr)
        return;
    const BOOL bIconic = m_pFrame->IsIconic();
    const BOOL bZoomed = m_pFrame->IsZoomed();
    int fx = ::GetSystemMetrics(SM_CXFRAME);
    int fy = ::GetSystemMetrics(SM_CYFRAME);
    // A maximized frame has no border to allow for, since OnNcCalcSize takes only the caption
    // height off it. A frame that cannot be sized has the thinner fixed border, used here for both
    // directions.
    if (bIconic || bZoomed)
        fx = fy = 0;
    else if ((m_pFrame->GetStyle() & WS_THICKFRAME) == 0)
        fx = fy = ::GetSystemMetrics(SM_CXFIXEDFRAME);
    CRect rectWindow;
    m_pFrame->GetWindowRect(&rectWindow);
    m_pFrame->ScreenToClient(&rectWindow);
    // In client coordinates the window starts at minus the border and caption, and the offset
    // brings that corner to 0,0. With a border of 8, a caption of 23 and a window 800 wide, the
    // corner (-8,-31) becomes (0,0) and the caption is (8,8)-(792,31).
    rectWindow.OffsetRect(fx, bIconic ? fy : fy + ::GetSystemMetrics(SM_CYCAPTION));
    rect = CRect(rectWindow.left + fx, rectWindow.top + fy, rectWindow.right - fx,
                 rectWindow.top + fy + ::GetSystemMetrics(SM_CYCAPTION));
    // A minimized frame came through with fx and fy at 0, so its border is put in here: the band
    // moves down by the frame height and gives up one frame width at the right.
    if (bIconic) {
        rect.OffsetRect(0, ::GetSystemMetrics(SM_CYFRAME));
        rect.right -= ::GetSystemMetrics(SM_CXFRAME);
    }
}

// Safe to repeat: buttons are made only while the list is empty, and each call places them again
// and repaints. Boxes added to the frame's style later bring no new button until
// OnVisualManagerChanged has emptied the list.
void CZUDPFrameImpl::LayoutCaptionButtons()
{
    if (!IsCustomCaptionActive() || m_pFrame == nullptr || m_pFrame->GetSafeHwnd() == nullptr)
        return;
    const DWORD dwStyle = m_pFrame->GetStyle();
    if (m_lstCaptionButtons.IsEmpty() && (dwStyle & WS_SYSMENU) != 0 &&
        ::GetSystemMenu(m_pFrame->m_hWnd, FALSE) != nullptr) {
        // The order of adding is the order on screen from right to left, as the placing loop below
        // walks the list from its head.
        m_lstCaptionButtons.AddTail(new CZUDPFrameCaptionButton(kCaptionClose));
        if (dwStyle & WS_MAXIMIZEBOX)
            m_lstCaptionButtons.AddTail(new CZUDPFrameCaptionButton(kCaptionMaximize));
        if (dwStyle & WS_MINIMIZEBOX)
            m_lstCaptionButtons.AddTail(new CZUDPFrameCaptionButton(kCaptionMinimize));
    }
    CRect rectCaption;
    GetCaptionRect(rectCaption);
    CSize sizeButton(::GetSystemMetrics(SM_CXSIZE), ::GetSystemMetrics(SM_CYSIZE));
    // At least one pixel stays free above and below the button. With a caption of 23 and a system
    // button height of 22, the button becomes 21 high and nOffset is 1.
    if (sizeButton.cy > rectCaption.Height() - 2)
        sizeButton.cy = rectCaption.Height() - 2;
    const int nOffset = sizeButton.cy < rectCaption.Height() ? (rectCaption.Height() - sizeButton.cy) / 2 : 0;
    int x = rectCaption.right;
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != nullptr;) {
        CZUDPFrameCaptionButton* pButton = static_cast<CZUDPFrameCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        // Each button ends where the one before it began. With a right edge of 792 and a width of
        // 36, close spans 756 to 792, the next button 720 to 756.
        pButton->m_rect = CRect(x - sizeButton.cx, rectCaption.top + nOffset, x, rectCaption.top + nOffset + sizeButton.cy);
        x -= sizeButton.cx;
    }
    // Sent once the rectangles are final and before the repaint, so a handler that reads or
    // changes the buttons has its effect in the painting that follows.
    m_pFrame->SendMessage(ZUDM_ONAFTERUPDATECAPTION, 0, 0);
    m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW | RDW_FRAME);
}

CZUDPFrameCaptionButton* CZUDPFrameImpl::FindCaptionButton(UINT nHit) const
{
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != nullptr;) {
        CZUDPFrameCaptionButton* pButton = static_cast<CZUDPFrameCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        if (pButton->GetHitCode() == nHit)
            return pButton;
    }
    return nullptr;
}

// Repaints one button through the ordinary non-client painting: the rectangle left in
// m_rectRedrawCaption makes OnNcPaint clip to it.
void CZUDPFrameImpl::RedrawCaptionButton(CZUDPFrameCaptionButton* pButton)
{
    if (pButton == nullptr || m_pFrame == nullptr || m_pFrame->GetSafeHwnd() == nullptr)
        return;
    m_rectRedrawCaption = pButton->m_rect;
    // This must be sent, not posted: the rectangle is emptied right after, and a later WM_NCPAINT
    // would then paint the whole caption.
    m_pFrame->SendMessage(WM_NCPAINT);
    m_rectRedrawCaption.SetRectEmpty();
    m_pFrame->UpdateWindow();
}

UINT CZUDPFrameImpl::OnNcHitTest(CPoint point)
{
    if (!IsCustomCaptionActive() || m_pFrame == nullptr || m_pFrame->GetSafeHwnd() == nullptr)
        return 0;
    m_pFrame->ScreenToClient(&point);
    // Client coordinates become window-relative ones, to match the button and caption rectangles.
    // With a border of 8 and a caption of 23, the client point (100,-20) becomes (108,11).
    point.Offset(::GetSystemMetrics(SM_CXFRAME),
                 m_pFrame->IsIconic() ? ::GetSystemMetrics(SM_CYFRAME)
                                      : ::GetSystemMetrics(SM_CYFRAME) + ::GetSystemMetrics(SM_CYCAPTION));
    // The buttons lie inside the caption band, so they are tested first; otherwise a point on one
    // would count as plain caption.
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != nullptr;) {
        CZUDPFrameCaptionButton* pButton = static_cast<CZUDPFrameCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        if (pButton->m_rect.PtInRect(point))
            return pButton->GetHitCode();
    }
    CRect rectCaption;
    GetCaptionRect(rectCaption);
    if (!rectCaption.PtInRect(point))
        return 0;
    int nIconRoom = ::GetSystemMetrics(SM_CXSMICON) + 2;
    // The offset above adds the frame width for a maximized frame too, while its caption rectangle
    // starts without one. The icon's room grows by the same width to make up for it.
    if (m_pFrame->IsZoomed())
        nIconRoom += ::GetSystemMetrics(SM_CXFRAME);
    return point.x < rectCaption.left + nIconRoom ? UINT(HTSYSMENU) : UINT(HTCAPTION);
}

// The caption's height is taken off the top in either case, and the result says who deals with the
// borders. For a maximized frame TRUE ends the matter, so no border is taken off; for others the
// default processing goes on from the rectangle already changed here.
BOOL CZUDPFrameImpl::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    (void)bCalcValidRects;
    if (m_pFrame == nullptr || lpncsp == nullptr || !IsCustomCaptionActive())
        return FALSE;
    // The first rectangle is the proposed window rectangle in both forms of WM_NCCALCSIZE, which
    // is why bCalcValidRects does not matter. The change adds to what is there, so this may run
    // only once per message.
    lpncsp->rgrc[0].top += ::GetSystemMetrics(SM_CYCAPTION);
    return m_pFrame->IsZoomed();
}

BOOL CZUDPFrameImpl::OnNcPaint()
{
    if (m_pFrame == nullptr || m_pFrame->GetSafeHwnd() == nullptr || !IsCustomCaptionActive())
        return FALSE;
    HDC hDC = ::GetWindowDC(m_pFrame->m_hWnd);
    if (hDC == nullptr)
        return FALSE;
    CDC dc;
    dc.Attach(hDC);
    if (!m_rectRedrawCaption.IsRectEmpty()) {
        // Only the button being redrawn (window coordinates).
        const CRect& rect = m_rectRedrawCaption;
        ::IntersectClipRect(hDC, rect.left, rect.top, rect.right, rect.bottom);
    }
    const BOOL bPainted = CZUDPVisualManager::GetActiveManager()->DrawCustomFrameNonClient(m_pFrame, &dc);
    // The DC came from GetWindowDC and has to go back through ReleaseDC. Detaching first keeps the
    // CDC destructor from deleting it.
    dc.Detach();
    ::ReleaseDC(m_pFrame->m_hWnd, hDC);
    return bPainted;
}

BOOL CZUDPFrameImpl::OnNcActivate(BOOL bActive)
{
    if (m_bInPlaceItemActive || m_pFrame == nullptr || m_pFrame->GetSafeHwnd() == nullptr)
        return FALSE;
    if (!m_pFrame->IsWindowVisible())
        return FALSE;
    if (!IsCustomCaptionActive())
        return FALSE;
    // The manager learns the new state before the repaint, which runs at once and would otherwise
    // show the old one.
    CZUDPVisualManager::GetActiveManager()->NotifyFrameActivation(m_pFrame, bActive);
    m_pFrame->RedrawWindow(CRect(0, 0, 0, 0), nullptr, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    // FALSE under DWM composition does not mean that nothing was done: the manager was told and
    // the frame repainted all the same.
    return !g_uiEnvironment.IsDwmCompositionEnabled();
}

// Moves the highlight to the enabled button under a screen point, or takes it away. An open popup
// menu freezes the highlight as it is.
void CZUDPFrameImpl::TrackCaptionButtonHover(CPoint ptScreen)
{
    if (IsLiveWindow(g_activePopupMenu))
        return;
    CZUDPFrameCaptionButton* pHot = FindCaptionButton(OnNcHitTest(ptScreen));
    if (pHot != nullptr && !pHot->m_bEnabled)
        pHot = nullptr;
    const UINT nNewHot = pHot != nullptr ? pHot->GetHitCode() : 0;
    if (nNewHot != m_nHotCaptionButton) {
        CZUDPFrameCaptionButton* pOld = FindCaptionButton(m_nHotCaptionButton);
        const UINT nOldHot = m_nHotCaptionButton;
        // Stored before the two repaints, so that painting code which asks for the hot button gets
        // the new one.
        m_nHotCaptionButton = nNewHot;
        if (pHot != nullptr) {
            pHot->m_bFocused = TRUE;
            RedrawCaptionButton(pHot);
        }
        if (pOld != nullptr) {
            pOld->m_bFocused = FALSE;
            RedrawCaptionButton(pOld);
        }
        // The capture starts on entering the buttons from outside and ends on leaving them: 0 to
        // 19 captures, 19 to 26 changes nothing, 26 to 0 releases. While a button is pressed the
        // capture stays, so that the release of the mouse is seen wherever it happens.
        if (m_nPressedCaptionButton == 0) {
            if (nNewHot == 0)
                ::ReleaseCapture();
            else if (nOldHot == 0)
                m_pFrame->SetCapture();
        }
    }
}

void CZUDPFrameImpl::OnCaptionMouseMove(CPoint ptClient)
{
    if (!IsCustomCaptionActive() || m_pFrame == nullptr)
        return;
    // The hover code takes screen points. Under capture the mouse can be over the caption, where
    // client coordinates are negative.
    m_pFrame->ClientToScreen(&ptClient);
    TrackCaptionButtonHover(ptClient);
}

// Relies on the hover tracking having run before: the pressed button is the hot one, and as a
// disabled button never becomes hot, it cannot be pressed either.
void CZUDPFrameImpl::OnCaptionLButtonDown()
{
    CZUDPFrameCaptionButton* pHot = FindCaptionButton(m_nHotCaptionButton);
    if (pHot == nullptr)
        return;
    m_nPressedCaptionButton = m_nHotCaptionButton;
    pHot->m_bPushed = TRUE;
    RedrawCaptionButton(pHot);
}

void CZUDPFrameImpl::OnCaptionLButtonUp()
{
    if (!IsCustomCaptionActive() || !IsCaptionHit(m_nPressedCaptionButton) || m_pFrame == nullptr)
        return;
    // Both facts are read first because ReleaseCaptionButtons sets the hot and pressed codes to 0.
    const UINT nPressed = m_nPressedCaptionButton;
    const BOOL bOnIt = nPressed == m_nHotCaptionButton;
    ReleaseCaptionButtons();
    if (!bOnIt)
        return;   // released off the button: nothing happens
    UINT nCommand = SC_CLOSE;
    if (nPressed == kCaptionMaximize)
        nCommand = m_pFrame->IsZoomed() ? SC_RESTORE : SC_MAXIMIZE;
    else if (nPressed == kCaptionMinimize)
        nCommand = m_pFrame->IsIconic() ? SC_RESTORE : SC_MINIMIZE;
    // Posted, so that the command runs after this handler has returned; closing may destroy the
    // frame.
    m_pFrame->PostMessage(WM_SYSCOMMAND, nCommand);
}

// The pressed and the hot button are often the same one. It is then repainted twice, first without
// the pushed look and then without the highlight.
void CZUDPFrameImpl::ReleaseCaptionButtons()
{
    if (CZUDPFrameCaptionButton* pPressed = FindCaptionButton(m_nPressedCaptionButton)) {
        pPressed->m_bPushed = FALSE;
        ::ReleaseCapture();
        RedrawCaptionButton(pPressed);
    }
    if (CZUDPFrameCaptionButton* pHot = FindCaptionButton(m_nHotCaptionButton)) {
        pHot->m_bFocused = FALSE;
        ::ReleaseCapture();
        RedrawCaptionButton(pHot);
    }
    // Cleared last, because the lookups above find the buttons by these codes.
    m_nPressedCaptionButton = 0;
    m_nHotCaptionButton = 0;
}

void CZUDPFrameImpl::UpdateWindowRegion(UINT nFlags, int cx, int cy)
{
    if (m_bChangingStyle || m_bInPlaceItemActive || m_pFrame == nullptr || m_pFrame->GetSafeHwnd() == nullptr)
        return;
    // A plain move changes neither size nor frame and needs no new region. A call with SWP_NOSIZE
    // still goes on when SWP_FRAMECHANGED is set with it.
    if ((nFlags & SWP_NOSIZE) != 0 && (nFlags & SWP_FRAMECHANGED) == 0)
        return;
    if (!IsCustomCaptionActive())
        return;
    // The docked bars are not laid out while the region changes (a
    // region change may size the frame again).
    m_bChangingStyle = TRUE;
    {
        // Without a dock manager the flag is given the value it already has.
        ScopedValue<BOOL> layoutHeld(g_suspendDockLayout, m_pDockManager != nullptr ? TRUE : g_suspendDockLayout);
        m_bHasRegion = CZUDPVisualManager::GetActiveManager()->UpdateFrameWindowRegion(m_pFrame, cx, cy);
    }
    m_bChangingStyle = FALSE;
}

void CZUDPFrameImpl::OnVisualManagerChanged()
{
    if (m_pFrame == nullptr || m_pFrame->GetSafeHwnd() == nullptr)
        return;
    const BOOL bMDIChild = (m_pFrame->GetStyle() & WS_CHILD) != 0;
    if (IsCustomCaptionActive()) {
        BOOL bLostBorder = FALSE;
        // Only a top-level frame created with a border gives it up here, and the same condition
        // guards giving it back below. A frame that never had one is left without.
        if ((m_pFrame->GetStyle() & WS_BORDER) != 0 && m_bHadBorder && !bMDIChild) {
            // Changing the style with SWP_FRAMECHANGED sends position messages during the call.
            // The guard makes UpdateWindowRegion ignore them; the region is set below from the
            // final window size.
            m_bChangingStyle = TRUE;
            m_pFrame->ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
            m_bChangingStyle = FALSE;
            bLostBorder = TRUE;
        }
        CRect rectWindow;
        m_pFrame->GetWindowRect(&rectWindow);
        m_bHasRegion = CZUDPVisualManager::GetActiveManager()->UpdateFrameWindowRegion(m_pFrame, rectWindow.Width(),
                                                                                      rectWindow.Height());
        // A maximized frame takes its new non-client area only when it is
        // maximized again.
        if (bLostBorder && m_pFrame->IsZoomed()) {
            m_pFrame->ShowWindow(SW_MINIMIZE);
            m_pFrame->ShowWindow(SW_MAXIMIZE);
        }
    } else {
        if ((m_pFrame->GetStyle() & WS_BORDER) == 0 && m_bHadBorder && !bMDIChild) {
            m_bChangingStyle = TRUE;
            m_pFrame->ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
            m_bChangingStyle = FALSE;
        }
        if (m_bHasRegion) {
            m_pFrame->SetWindowRgn(nullptr, TRUE);
            m_bHasRegion = FALSE;
        }
        // The caption buttons of a custom caption go with it.
        while (!m_lstCaptionButtons.IsEmpty())
            delete m_lstCaptionButtons.RemoveHead();
        // The codes would otherwise name buttons that were just deleted.
        m_nHotCaptionButton = m_nPressedCaptionButton = 0;
        CRect rectWindow;
        m_pFrame->GetWindowRect(&rectWindow);
        // Growing by one pixel and shrinking back makes Windows work out the frame's areas for a
        // real change of size, while the frame ends as large as it was. SWP_NOMOVE makes the zero
        // position count for nothing.
        m_pFrame->SetWindowPos(nullptr, 0, 0, rectWindow.Width() + 1, rectWindow.Height() + 1,
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_pFrame->SetWindowPos(nullptr, 0, 0, rectWindow.Width(), rectWindow.Height(),
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Makes and places the buttons when the custom caption was taken on; after the other branch it
    // returns without doing anything.
    LayoutCaptionButtons();
}

void CZUDPFrameImpl::OnSetText()
{
    if (m_pFrame == nullptr || m_pFrame->GetSafeHwnd() == nullptr || !IsCustomCaptionActive())
        return;
    // RDW_FRAME brings in the non-client area, where the caption is; invalidating the client area
    // alone would leave the old text standing.
    m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW | RDW_FRAME);
}

BOOL CZUDPFrameImpl::TrackSystemMenu(UINT uiMsg, CPoint ptScreen)
{
    // A right click on a custom caption shows the system menu there.
    if (uiMsg != WM_NCRBUTTONUP || !IsCustomCaptionActive() || m_pFrame == nullptr ||
        m_pFrame->GetSafeHwnd() == nullptr)
        return FALSE;
    const UINT nHit = OnNcHitTest(ptScreen);
    if (nHit != HTCAPTION && nHit != HTSYSMENU && !IsCaptionHit(nHit))
        return FALSE;
    HMENU hMenu = ::GetSystemMenu(m_pFrame->m_hWnd, FALSE);
    if (hMenu == nullptr)
        return FALSE;
    // The window's copy of the system menu keeps its item states between uses, so both items are
    // set each time. A normal frame gets Restore grayed, a maximized one Maximize, and a minimized
    // one has both enabled.
    const BOOL bZoomed = m_pFrame->IsZoomed();
    const BOOL bIconic = m_pFrame->IsIconic();
    ::EnableMenuItem(hMenu, SC_MAXIMIZE, MF_BYCOMMAND | (bZoomed ? MF_GRAYED : MF_ENABLED));
    ::EnableMenuItem(hMenu, SC_RESTORE, MF_BYCOMMAND | (!bZoomed && !bIconic ? MF_GRAYED : MF_ENABLED));
    // The frame may end while its menu shows (a timer of the program's, a
    // message another thread posted), and with it this object: the click
    // was the menu's then, and nothing of the frame is read again.
    const HWND hFrame = m_pFrame->m_hWnd;
    // TPM_RETURNCMD makes the chosen command the return value instead of a message to the frame; 0
    // means the menu was dismissed.
    const UINT nCommand = UINT(
        g_frameworkSeams.trackPopupMenu(hMenu, TPM_RETURNCMD | TPM_LEFTBUTTON, ptScreen.x, ptScreen.y, hFrame, nullptr));
    if (!IsLiveWindow(hFrame))
        return TRUE;
    if (nCommand == 0)
        return FALSE;
    // The command runs inside this call and may close the frame, and this object with it, so no
    // member may be used after it.
    m_pFrame->SendMessage(WM_SYSCOMMAND, nCommand);
    return TRUE;
}
