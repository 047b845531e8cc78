// The popup menu's painting, opening animation and shadows, and the
// separate shadow window.
#include "ui/commandbars/ZUDPPopupMenu.h"

#include "framework/Archive.h"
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

using popupmenu::Manager;
using popupmenu::kAnimationPeriod;

namespace {


// The shadow windows' class, registered once, as the popups' is.
LPCTSTR ShadowWindowClass()
{
    static const CString s_strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    // The returned pointer stays valid after the call because the string it points into is static.
    return s_strClass;
}

} // namespace

// ---------------------------------------------------------------------------
// Painting

BOOL CZUDPPopupMenu::OnEraseBkgnd(CDC* pDC)
{
    (void)pDC;
    // Reports the background as erased without touching a pixel; OnPaint draws the frame, the
    // shadow strips or the animation picture itself.
    return TRUE;
}

// Hiding clears m_bFramePainted, which DrawMenuFrame sets again, so the flag speaks for the
// current showing and not for an earlier one.
void CZUDPPopupMenu::OnShowWindow(BOOL bShow, UINT nStatus)
{
    (void)nStatus;
    Default();
    if (!bShow)
        m_bFramePainted = FALSE;
}

// While the opening animation runs, the window shows a part or a blend of a ready-made picture;
// afterwards, or at once in customize mode, the frame is drawn directly.
void CZUDPPopupMenu::OnPaint()
{
    CPaintDC dc(this);
    if (m_bAnimationDone || g_customizeMode)
        DrawMenuFrame(&dc);
    else
        DrawAnimationFrame(&dc);
}

// Draws the shadow strips and returns in rectMenu the part of the client area left for the menu.
// Without a shadow, or in customize mode, that is the whole client area, so callers can use
// rectMenu in either case.
void CZUDPPopupMenu::DrawShadow(CDC* pDC, CRect& rectMenu)
{
    CRect rectClient;
    GetClientRect(&rectClient);
    rectMenu = rectClient;
    if (m_iShadowSize <= 0 || g_customizeMode)
        return;
    if (m_bRightToLeft)
        rectMenu.left += m_iShadowSize;
    else
        rectMenu.right -= m_iShadowSize;
    rectMenu.bottom -= m_iShadowSize;
    CRect rectExclude;
    // Only a popup without a parent popup passes its button's rectangle to the shadow drawing,
    // converted to this window's client coordinates. For a submenu rectExclude stays empty.
    if (m_pParentBtn != nullptr && FindParentMenu() == nullptr && IsLiveWindow(m_pParentBtn->GetParentWnd())) {
        rectExclude = m_pParentBtn->Rect();
        m_pParentBtn->GetParentWnd()->MapWindowPoints(this, &rectExclude);
    }
    // The strips darken what lies behind the popup, so that is copied from
    // the screen first.  Strips the visual manager kept from an earlier
    // paint are drawn as they are and need no copy; otherwise only the
    // strips are copied (the menu covers the rest).  A right-to-left popup
    // copies its whole window, mirrored by the paint context.
    if (m_bmpShadowBottom.GetSafeHandle() == nullptr || m_bmpShadowRight.GetSafeHandle() == nullptr) {
        CRect rectWindow;
        GetWindowRect(&rectWindow);
        HDC hScreen = ::GetDC(nullptr);
        if (hScreen != nullptr) {
            if (m_bRightToLeft) {
                g_commandBarsSeams.captureScreen(pDC->m_hDC, rectWindow.Width(), rectWindow.Height(), hScreen,
                                                 rectWindow.left, rectWindow.top);
            } else {
                // The corner belongs to the side strip alone, so nothing is copied twice. With a
                // 204 x 104 client area and a shadow of 4, the side strip is (200, 0)-(204, 104)
                // and the bottom one (0, 100)-(200, 104).
                const CRect rectSide(rectMenu.right, rectClient.top, rectClient.right, rectClient.bottom);
                const CRect rectBottom(rectClient.left, rectMenu.bottom, rectMenu.right, rectClient.bottom);
                for (const CRect& rectStrip : {rectSide, rectBottom}) {
                    if (rectStrip.IsRectEmpty())
                        continue;
                    // captureScreen gets no target position, only a size and a source point. The
                    // viewport origin is therefore moved to the strip for the copy and moved back
                    // by the same amount, or the next strip and the shadow itself would land
                    // displaced.
                    CPoint ptScreen = rectStrip.TopLeft();
                    ClientToScreen(&ptScreen);
                    ::OffsetViewportOrgEx(pDC->m_hDC, rectStrip.left, rectStrip.top, nullptr);
                    g_commandBarsSeams.captureScreen(pDC->m_hDC, rectStrip.Width(), rectStrip.Height(), hScreen,
                                                     ptScreen.x, ptScreen.y);
                    ::OffsetViewportOrgEx(pDC->m_hDC, -rectStrip.left, -rectStrip.top, nullptr);
                }
            }
            ::ReleaseDC(nullptr, hScreen);
        }
    }
    // The two bitmaps are handed over by address so the strips can be kept in them. RefreshShadow
    // deletes both to force a fresh copy of the screen at the next paint.
    Manager()->DrawPopupMenuShadow(pDC, rectMenu, rectExclude, m_iShadowSize, 100, 65, &m_bmpShadowBottom,
                                   &m_bmpShadowRight, m_bRightToLeft);
}

// Draws everything of the popup except the bar, which is a window of its own. It serves both the
// direct paint and the animation's memory picture, so it must draw only through pDC.
void CZUDPPopupMenu::DrawMenuFrame(CDC* pDC)
{
    CRect rectMenu;
    DrawShadow(pDC, rectMenu);
    const int b = BorderWidth();
    Manager()->DrawPopupMenuBorder(pDC, this, rectMenu);
    rectMenu.DeflateRect(b, b);
    // The caption stays highlighted while a tear-off is pending, even when m_bTearOffHighlighted
    // is no longer set.
    if (!m_rectTearOffCaption.IsRectEmpty())
        Manager()->DrawTearOffCaption(pDC, m_rectTearOffCaption, m_bTearOffHighlighted || m_bTearOffPending);
    if (m_bScrollable) {
        // The rectangles date from the last ArrangeMenuBar, while CanScrollUp and CanScrollDown
        // ask the bar's present state; a button is drawn only when both agree.
        if (!m_rectScrollUp.IsRectEmpty() && CanScrollUp())
            Manager()->DrawPopupMenuScrollButton(pDC, m_rectScrollUp, FALSE, m_iScrollDirection == -1, FALSE, FALSE);
        if (!m_rectScrollDown.IsRectEmpty() && CanScrollDown()) {
            // ArrangeMenuBar ends the bar b pixels above the scroll-down area, a gap no window
            // covers. The strip fills it and one pixel more: with b = 2 and the area's top at 180,
            // the bar ends at 178 and the strip runs from 177 to 180.
            CRect rectStrip(m_rectScrollDown.left, m_rectScrollDown.top - b - 1, m_rectScrollDown.right,
                            m_rectScrollDown.top);
            Manager()->FillBarBackground(pDC, GetMenuBar(), rectStrip, rectStrip);
            Manager()->DrawPopupMenuScrollButton(pDC, m_rectScrollDown, TRUE, m_iScrollDirection == 1, FALSE, FALSE);
        }
    }
    // The last argument packs two flags: 1 for resizing in both directions, 2 for a resize bar at
    // the top. A bar at the top that sizes both ways passes 3.
    if (!m_rectResizeBar.IsRectEmpty())
        Manager()->DrawPopupMenuResizeBar(pDC, m_rectResizeBar, (m_nMinWidth > 0 ? 1 : 0) | (m_bResizeBarAtTop ? 2 : 0));
    m_bFramePainted = TRUE;
}

// The first animated paint builds a picture of the finished popup, and each later one only copies
// or blends it. The pictures are kept until FreeAnimationBitmaps, which RecalcLayout calls when
// the menu's size changes.
void CZUDPPopupMenu::DrawAnimationFrame(CDC* pPaintDC)
{
    const CSize sizeFull(m_sizeMenu.cx + m_iShadowSize, m_sizeMenu.cy + m_iShadowSize);
    if (sizeFull.cx <= 0 || sizeFull.cy <= 0)
        return;
    if (m_hbmpMenu == nullptr) {
        const BOOL bTrueColor = g_uiEnvironment.m_bitsPerPixel > 8;
        // A fade needs pixels it can read, so it gets 32-bit pictures at any screen depth. The
        // other animations do with one device bitmap when the screen has 8 bits per pixel or
        // fewer.
        if (m_nAnimation == kFade || bTrueColor) {
            m_hbmpScreen = CZUDPDrawManager::Create32BitDibSection(sizeFull, (LPVOID*)&m_pScreenBits);
            m_hbmpMenu = CZUDPDrawManager::Create32BitDibSection(sizeFull, (LPVOID*)&m_pMenuBits);
            m_hbmpBlend = CZUDPDrawManager::Create32BitDibSection(sizeFull, (LPVOID*)&m_pBlendBits);
            // The three pictures are used together or not at all. After a failure this paint draws
            // nothing.
            if (m_hbmpScreen == nullptr || m_hbmpMenu == nullptr || m_hbmpBlend == nullptr) {
                FreeAnimationBitmaps();
                return;
            }
            HDC hScreenDC = ::CreateCompatibleDC(pPaintDC->m_hDC);
            HGDIOBJ hOld = ::SelectObject(hScreenDC, m_hbmpScreen);
            // The source is the popup's own paint DC, read before this paint has drawn anything
            // into it.
            g_commandBarsSeams.captureScreen(hScreenDC, sizeFull.cx, sizeFull.cy, pPaintDC->m_hDC, 0, 0);
            ::SelectObject(hScreenDC, hOld);
            ::DeleteDC(hScreenDC);
            // The menu picture starts as a copy of the screen picture, so pixels that
            // DrawMenuFrame leaves alone are equal in both and do not change during a fade.
            std::copy(m_pScreenBits, m_pScreenBits + size_t(sizeFull.cx) * size_t(sizeFull.cy), m_pMenuBits);
        } else {
            m_hbmpMenu = ::CreateCompatibleBitmap(pPaintDC->m_hDC, sizeFull.cx, sizeFull.cy);
            if (m_hbmpMenu == nullptr)
                return;
        }
        CDC dcMenu;
        dcMenu.Attach(::CreateCompatibleDC(pPaintDC->m_hDC));
        HGDIOBJ hOld = ::SelectObject(dcMenu.m_hDC, m_hbmpMenu);
        DrawMenuFrame(&dcMenu);
        CZUDPPopupMenuBar* pBar = GetMenuBar();
        // The bar is drawn into the picture as it would draw itself: the origin moves to its place
        // in the popup and the clip keeps it within its own size. EndAnimation shows the real bar
        // window once the picture is no longer needed.
        if (IsLiveWindow(pBar)) {
            CRect rectBar;
            pBar->GetWindowRect(&rectBar);
            ScreenToClient(&rectBar);
            ScopedSaveDC saved(dcMenu.m_hDC);
            ::SetViewportOrgEx(dcMenu.m_hDC, rectBar.left, rectBar.top, nullptr);
            ::IntersectClipRect(dcMenu.m_hDC, 0, 0, rectBar.Width(), rectBar.Height());
            pBar->PaintBar(&dcMenu);
        }
        ::SelectObject(dcMenu.m_hDC, hOld);
        ::DeleteDC(dcMenu.Detach());
    }

    HDC hMemDC = ::CreateCompatibleDC(pPaintDC->m_hDC);
    if (m_nAnimation == kFade && m_pBlendBits != nullptr) {
        const size_t nPixels = size_t(sizeFull.cx) * size_t(sizeFull.cy);
        // The percentage is capped for the mix because AnimationStep uses 101 as the mark of a
        // finished fade.
        for (size_t i = 0; i < nPixels; ++i)
            m_pBlendBits[i] = CZUDPColorArithmetic::MixColorsPercent(m_pMenuBits[i], m_pScreenBits[i],
                                                                      std::min(100, m_nFadePercent));
        HGDIOBJ hOld = ::SelectObject(hMemDC, m_hbmpBlend);
        ::BitBlt(pPaintDC->m_hDC, 0, 0, sizeFull.cx, sizeFull.cy, hMemDC, 0, 0, SRCCOPY);
        ::SelectObject(hMemDC, hOld);
    } else {
        HGDIOBJ hOld = ::SelectObject(hMemDC, m_hbmpMenu);
        const int cx = std::min(m_sizeAnimated.cx, sizeFull.cx);
        const int cy = std::min(m_sizeAnimated.cy, sizeFull.cy);
        // The revealed part sits against the edge the menu grows from, but is always taken from
        // the picture's top-left corner, so the menu slides in. With a full width of 204, 60
        // pixels revealed and growth from the right, it is drawn at x = 144.
        const int xDest = m_bGrowFromLeft ? 0 : sizeFull.cx - cx;
        const int yDest = m_bGrowFromTop ? 0 : sizeFull.cy - cy;
        ::BitBlt(pPaintDC->m_hDC, xDest, yDest, cx, cy, hMemDC, 0, 0, SRCCOPY);
        ::SelectObject(hMemDC, hOld);
    }
    ::DeleteDC(hMemDC);
}

// Advances the opening by the time that has passed, then either paints the next frame or ends the
// animation.
void CZUDPPopupMenu::AnimationStep()
{
    if (m_bAnimationDone)
        return;
    const DWORD dwNow = g_frameworkSeams.tickCount();
    // Elapsed time is rounded to the nearest whole number of periods: 2.4 periods count as 2
    // steps, 2.6 as 3. A late timer thus makes a bigger step instead of a slower opening.
    const int nSteps = int((dwNow - m_dwLastAnimationStep + kAnimationPeriod / 2) / kAnimationPeriod);
    CZUDPPopupMenuBar* pBar = GetMenuBar();
    const int nRow = pBar->GetRowHeight();
    const int nColumn = pBar->GetColumnWidth();
    switch (m_nAnimation) {
    case kUnfold:
        m_sizeAnimated.cx += nSteps * nColumn;
        m_sizeAnimated.cy += nSteps * nRow;
        break;
    case kSlide:
        m_sizeAnimated.cy += nSteps * nRow;
        break;
    case kFade:
        // Unlike the sizes, the fade gains 10 points per call, whatever time has passed.
        m_nFadePercent += 10;
        if (m_nFadePercent > nSteps * 10 + 100)
            m_nFadePercent = 101;
        break;
    default:
        break;
    }
    // The animated size includes the shadow, so it is taken off before the comparison with the
    // menu's size. An unfolding menu goes on until both its height and its width are reached.
    BOOL bContinue = m_sizeAnimated.cy - m_iShadowSize < m_sizeMenu.cy;
    if (m_nAnimation == kUnfold)
        bContinue = bContinue || m_sizeAnimated.cx - m_iShadowSize < m_sizeMenu.cx;
    // The sizes do not count for a fade. The frame at 100 percent is still painted; the step after
    // it takes the value past 100 and ends the animation.
    if (m_nAnimation == kFade)
        bContinue = m_nFadePercent < 101;
    if (bContinue) {
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        // The time was read before the repaint, so the time spent painting counts towards the next
        // step.
        m_dwLastAnimationStep = dwNow;
        return;
    }
    EndAnimation();
}

// Replaces the animation picture with the real windows: stops the timer, shows the bar and
// repaints the popup with its children.
void CZUDPPopupMenu::EndAnimation()
{
    m_sizeAnimated = CSize(m_sizeMenu.cx + m_iShadowSize, m_sizeMenu.cy + m_iShadowSize);
    g_frameworkSeams.killTimer(m_hWnd, kAnimationTimer);
    CZUDPPopupMenuBar* pBar = GetMenuBar();
    if (IsLiveWindow(pBar)) {
        // The bar is shown without a redraw and then validated, so it does not paint on its own
        // ahead of the full repaint below.
        pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        pBar->ValidateRect(nullptr);
    }
    // This must be set before the calls below, since both paint at once and OnPaint would
    // otherwise draw another animation frame.
    m_bAnimationDone = TRUE;
    // A menu that grows from its bottom edge has had its upper part drawn where the bottom shadow
    // belongs, so the strips are taken anew from a repainted background. A fade moves nothing and
    // needs no such pass.
    if (m_iShadowSize > 0 && m_iDirection == kAboveButton && m_nAnimation != kFade)
        RefreshShadow();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// ---------------------------------------------------------------------------
// Shadows

void CZUDPPopupMenu::RefreshShadow(const CRect* pRectChanged)
{
    if (m_iShadowSize <= 0 || m_hWnd == nullptr)
        return;
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    // pRectChanged is in screen coordinates, as the window rectangle is. A change that touches
    // neither strip, each widened by one pixel, ends the work here; a null pointer refreshes
    // unconditionally.
    if (pRectChanged != nullptr) {
        const CRect rectRight(rectWindow.right - m_iShadowSize - 1, rectWindow.top, rectWindow.right, rectWindow.bottom);
        const CRect rectBottom(rectWindow.left, rectWindow.bottom - m_iShadowSize - 1, rectWindow.right, rectWindow.bottom);
        CRect rectTest;
        if (!rectTest.IntersectRect(&rectRight, pRectChanged) && !rectTest.IntersectRect(&rectBottom, pRectChanged))
            return;
    }
    // With the kept strips gone, DrawShadow has to copy the screen again.
    m_bmpShadowRight.DeleteObject();
    m_bmpShadowBottom.DeleteObject();
    CZUDPPopupMenuBar* pBar = GetMenuBar();
    // The two size changes below would make OnSize arrange the bar twice for a passing size. The
    // old value is saved because a caller may have set the flag already.
    const BOOL bSavedNoLayout = pBar->m_bNoLayoutOnSize;
    pBar->m_bNoLayoutOnSize = TRUE;
    const int nDepth = m_iShadowSize;
    m_iShadowSize = 0;
    // A right-to-left popup has its shadow on the left, so its left edge moves in and its right
    // edge stays. With left 100, width 204 and a shadow of 4, the window becomes 200 wide at 104
    // and still ends at 304.
    const int xShrunk = m_bRightToLeft ? rectWindow.left + nDepth : rectWindow.left;
    SetWindowPos(nullptr, xShrunk, rectWindow.top, rectWindow.Width() - nDepth, rectWindow.Height() - nDepth,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    HWND hTop = ::GetAncestor(::GetWindow(m_hWnd, GW_OWNER), GA_ROOT);
    if (hTop != nullptr) {
        // The owner's top-level window repaints the whole former area at once, while the popup is
        // still small; the strips must hold fresh pixels before the popup covers them again.
        CRect rectStrips = rectWindow;
        ::MapWindowPoints(nullptr, hTop, reinterpret_cast<POINT*>(&rectStrips), 2);
        ::RedrawWindow(hTop, &rectStrips, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ::UpdateWindow(hTop);
    }
    SetWindowPos(nullptr, rectWindow.left, rectWindow.top, rectWindow.Width(), rectWindow.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    // The depth has to be back before the strips are invalidated: with 0, DrawShadow would return
    // early and treat the whole window as menu.
    m_iShadowSize = nDepth;
    pBar->m_bNoLayoutOnSize = bSavedNoLayout;
    CRect rectClient;
    GetClientRect(&rectClient);
    CRect rectRight = rectClient;
    rectRight.left = rectRight.right - nDepth;
    CRect rectBottom = rectClient;
    rectBottom.top = rectBottom.bottom - nDepth;
    InvalidateRect(&rectRight);
    InvalidateRect(&rectBottom);
    // Paints at once, so the screen copy is made while the background just repainted is still
    // there.
    UpdateWindow();
}

// Walks from the active popup up through its parent popups, since a change on the screen may lie
// under the shadow of more than one open level.
void CZUDPPopupMenu::RefreshAllShadows(const CRect* pRectChanged)
{
    for (CZUDPPopupMenu* pPopup = g_activePopupMenu; pPopup != nullptr; pPopup = pPopup->FindParentMenu()) {
        if (IsLiveWindow(pPopup))
            pPopup->RefreshShadow(pRectChanged);
    }
}

// Affects only the separate shadow window; strips painted inside the popup have no alpha setting
// here.
void CZUDPPopupMenu::SetShadowAlpha(BYTE nAlpha)
{
    if (m_pShadowWnd != nullptr)
        m_pShadowWnd->SetAlpha(nAlpha);
}

void CZUDPPopupMenu::RecalcLayoutAndRedraw()
{
    CZUDPPopupMenuBar* pBar = GetMenuBar();
    if (m_hWnd == nullptr || !IsLiveWindow(pBar))
        return;
    // Rows changed while the popup is open may need another width: unless
    // the user gave it a size (or is giving it one), the popup is measured
    // and placed again from where it stands, so no row is cut at its edge.
    if (!m_bResizing && !m_bUserSized && !m_bPlacementPending)
        RecalcLayout(FALSE);
    // Set only after RecalcLayout, which with this flag takes the user's size instead of measuring
    // the rows and stores the result as that size. While it is set, OnWindowPosChanged leaves the
    // shadow window alone.
    m_bResizing = TRUE;
    pBar->PositionButtons();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    HWND hTop = ::GetAncestor(m_hWnd, GA_ROOT);
    if (hTop != nullptr)
        ::UpdateWindow(hTop);
    m_bResizing = FALSE;
}

// ---------------------------------------------------------------------------
// The separate shadow window

IMPLEMENT_DYNAMIC(CZUDPShadowWnd, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CZUDPShadowWnd, CMiniFrameWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CZUDPShadowWnd::CZUDPShadowWnd(CZUDPPopupMenu* pOwner, int nDepth) : m_pOwner(pOwner), m_nDepth(nDepth) {}

CZUDPShadowWnd::~CZUDPShadowWnd()
{
    if (m_hbmpRendered != nullptr)
        ::DeleteObject(m_hbmpRendered);
}

// Returns FALSE without layered windows, on a screen of 8 bits per pixel or fewer, or without an
// owner. The window starts hidden and empty; the first Reposition gives it a size, and with that
// its picture.
BOOL CZUDPShadowWnd::Create()
{
    if (g_uiEnvironment.m_updateLayeredWindow == nullptr || g_uiEnvironment.m_bitsPerPixel <= 8 || m_pOwner == nullptr)
        return FALSE;
    m_bRightToLeft = m_pOwner->IsRightToLeft();
    LPCTSTR strClass = ShadowWindowClass();
    // The shadow gets the same owner window as the popup, not the popup itself.
    HWND hParent = m_pOwner->m_hWnd != nullptr ? ::GetWindow(m_pOwner->m_hWnd, GW_OWNER) : nullptr;
    return CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW, strClass, "", WS_POPUP, 0, 0, 0, 0, hParent, nullptr, nullptr);
}

// The object deletes itself with its window, so it must be made with new, and no pointer to it may
// be used after the window is destroyed.
void CZUDPShadowWnd::PostNcDestroy() { delete this; }

void CZUDPShadowWnd::OnSize(UINT nType, int cx, int cy)
{
    (void)nType;
    Default();
    // The creation reports an empty size, for which no bitmap can be made.
    if (cx > 0 && cy > 0)
        Render(cx, cy);
}

// Builds the shadow picture for this size and hands it to the system as the window's whole
// content; there is no paint handler.
void CZUDPShadowWnd::Render(int cx, int cy)
{
    if (m_hbmpRendered != nullptr)
        ::DeleteObject(m_hbmpRendered);
    // Cleared before the new bitmap is tried, so a failure does not leave a pointer into the
    // deleted one.
    m_pRenderedBits = nullptr;
    COLORREF* pBits = nullptr;
    m_hbmpRendered = CZUDPDrawManager::Create32BitDibSection(CSize(cx, cy), (LPVOID*)&pBits);
    if (m_hbmpRendered == nullptr)
        return;
    m_sizeRendered = CSize(cx, cy);
    m_pRenderedBits = pBits;
    CDC dc;
    dc.Attach(::CreateCompatibleDC(nullptr));
    HGDIOBJ hOld = ::SelectObject(dc.m_hDC, m_hbmpRendered);
    CZUDPShadowRenderer renderer;
    if (renderer.BuildShadow(m_nDepth, CZUDPVisualManager::GetActiveManager()->m_colorMenuShadowBase, 0, 100,
                             m_bRightToLeft))
        renderer.DrawShadowPieces(&dc, CRect(0, 0, cx, cy), m_bRightToLeft);
    POINT ptSrc = {0, 0};
    SIZE size = {cx, cy};
    // The alpha of each pixel is scaled by m_nAlpha: a pixel of 128 under an m_nAlpha of 128 shows
    // at about 64.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, m_nAlpha, AC_SRC_ALPHA};
    // No position is passed, so the window stays where Reposition put it.
    g_uiEnvironment.UpdateLayered(m_hWnd, nullptr, nullptr, &size, dc.m_hDC, &ptSrc, 0, &blend, ULW_ALPHA);
    ::SelectObject(dc.m_hDC, hOld);
    ::DeleteDC(dc.Detach());
}

// Lets the shadow follow its popup in place, size and visibility. The popup calls it whenever it
// is moved, sized, shown or hidden, except while it is being resized.
void CZUDPShadowWnd::Reposition()
{
    if (m_hWnd == nullptr || m_pOwner == nullptr || !IsLiveWindow(m_pOwner))
        return;
    if (!m_pOwner->IsWindowVisible()) {
        ShowWindow(SW_HIDE);
        return;
    }
    CRect rect;
    m_pOwner->GetWindowRect(&rect);
    // The shadow is as large as the popup and only displaced, so just its edges show. With a depth
    // of 4 and a popup at (100, 50) it lies at (104, 54), or at (96, 54) right to left.
    rect.OffsetRect(m_bRightToLeft ? -m_nDepth : m_nDepth, m_nDepth);
    const BOOL bWasHidden = !IsWindowVisible();
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (bWasHidden) {
        // The order matters: the shadow goes to the top first and the popup after it, which leaves
        // the popup above its shadow. The popup's call neither moves, sizes nor shows it, so its
        // OnWindowPosChanged does not come back here.
        SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        m_pOwner->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CZUDPShadowWnd::SetAlpha(BYTE nAlpha)
{
    if (nAlpha == m_nAlpha)
        return;
    m_nAlpha = nAlpha;
    // Before the first picture exists the value is only stored, and the first Render uses it.
    if (m_sizeRendered.cx > 0 && m_sizeRendered.cy > 0 && m_hWnd != nullptr)
        Render(m_sizeRendered.cx, m_sizeRendered.cy);
}
