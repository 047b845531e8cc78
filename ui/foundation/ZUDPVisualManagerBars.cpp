// The visual manager's drawing of bar and pane backgrounds, bar borders, grippers, separators, the splitter between
// docked panes, and the backgrounds of dialogs and the MDI client area.
#include "ui/foundation/ZUDPVisualManager.h"

#include "framework/win/DC.h"
#include "framework/win/ReBar.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPDrawOnGlass.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPOutlookBarPane.h"

namespace {

// A bar inside a dialog that is not in visual-manager style takes the
// button colours; every other bar the bar colours.
bool UsesButtonColors(const CZUDPBaseControlBar* pBar)
{
    // A null bar gives false, so callers that have no bar at hand get the ordinary bar colours.
    return pBar != nullptr && pBar->IsInDialog() && !pBar->IsVisualManagerStyle();
}

// The null test is built in because FillBarBackground asks this before it has checked its own bar
// pointer.
bool IsOnGlass(const CZUDPBaseControlBar* pBar) { return pBar != nullptr && pBar->IsOnGlass(); }

// This and DarkColor decide with the same test, so the two sides of an edge come from one colour
// family and a bar colour is not paired with a button colour.
COLORREF LightColor(const CZUDPBaseControlBar* pBar)
{
    return UsesButtonColors(pBar) ? g_uiEnvironment.m_colorButtonHighlight : g_uiEnvironment.m_colorBarHighlight;
}

COLORREF DarkColor(const CZUDPBaseControlBar* pBar)
{
    return UsesButtonColors(pBar) ? g_uiEnvironment.m_colorButtonShadow : g_uiEnvironment.m_colorBarShadow;
}

// Takes a plain CWnd so that the same test serves a bar and its parent window, which need not be a
// bar.
bool IsReBar(const CWnd* pWnd) { return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CReBar)); }

} // namespace

// The first case that matches paints and returns, so the order is a priority: glass, rebar,
// Outlook pane, caption bar, window-coloured popup menu, then the plain fill. Some cases cover
// rectClient and others only rectClip, so a caller has to pass both with care.
void CZUDPVisualManager::FillBarBackground(CDC* pDC, CZUDPBaseControlBar* pBar, CRect rectClient, CRect rectClip,
                                           BOOL bNCArea)
{
    (void)bNCArea;
    if (pDC == nullptr)
        return;
    if (IsOnGlass(pBar)) {
        // Black lets the glass show through.
        pDC->FillSolidRect(&rectClient, RGB(0, 0, 0));
        return;
    }
    if (pBar != nullptr) {
        // GetParent needs a real window, so a bar not yet created counts as having no parent.
        // FromHandlePermanent finds only objects already attached to a handle and makes no
        // temporary wrapper, whose runtime class would be plain CWnd and tell IsReBar nothing.
        CWnd* pParent = pBar->m_hWnd != nullptr ? CWnd::FromHandlePermanent(::GetParent(pBar->m_hWnd)) : nullptr;
        if (IsReBar(pBar) || IsReBar(pParent)) {
            FillThemedRebarBackground(pDC, pBar, rectClient);
            return;
        }
        if (CZUDPOutlookBarPane* pPane = DYNAMIC_DOWNCAST(CZUDPOutlookBarPane, pBar)) {
            pPane->FillBackground(pDC, rectClient);
            return;
        }
        if (CZUDPCaptionBar* pCaptionBar = DYNAMIC_DOWNCAST(CZUDPCaptionBar, pBar)) {
            // In message bar mode the caption bar's own colour is ignored. Otherwise that colour
            // is used, with (COLORREF)-1 meaning that none is set and the bar shadow colour
            // applies.
            if (pCaptionBar->IsMessageBarMode())
                pDC->FillRect(&rectClip, &g_uiEnvironment.m_brushBarFace);
            else
                pDC->FillSolidRect(&rectClip, pCaptionBar->m_clrBarBackground != (COLORREF)-1
                                                  ? pCaptionBar->m_clrBarBackground
                                                  : g_uiEnvironment.m_colorBarShadow);
            return;
        }
        CZUDPPopupMenuBar* pMenuBar = DYNAMIC_DOWNCAST(CZUDPPopupMenuBar, pBar);
        // A popup menu bar without this flag is not handled here and goes on to the plain fill
        // below.
        if (pMenuBar != nullptr && pMenuBar->m_bWindowBackground) {
            pDC->FillRect(&rectClip, &g_uiEnvironment.m_brushWindow);
            return;
        }
    }
    // An empty clip rectangle stands for the whole client area: with a client of (0,0,200,24) and
    // a clip of (0,0,0,0), all 200 by 24 pixels are filled. With a clip that is not empty, only
    // the clip is filled.
    const CRect& rectFill = rectClip.IsRectEmpty() ? rectClient : rectClip;
    pDC->FillRect(&rectFill, UsesButtonColors(pBar) ? &g_uiEnvironment.m_brushButtonFace : &g_uiEnvironment.m_brushBarFace);
}

// Paints in a child window the part of its parent bar's background that lies behind it, by running
// FillBarBackground in the bar's coordinates. FALSE means that nothing was drawn and the DC was
// left as it came.
BOOL CZUDPVisualManager::FillBackgroundFromParentBar(CWnd* pWnd, CDC* pDC, LPRECT rectClip)
{
    if (pWnd == nullptr || pDC == nullptr || pWnd->m_hWnd == nullptr)
        return FALSE;
    CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(pWnd->m_hWnd));
    CZUDPBaseControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, pParent);
    // The downcast gives null both for a missing parent and for a parent of another class, so this
    // one test covers both.
    if (pBar == nullptr)
        return FALSE;
    // A dialog bar in the manager's look erases through the dialog background.
    if (CZUDPDialogBar* pDialogBar = DYNAMIC_DOWNCAST(CZUDPDialogBar, pBar)) {
        if (pDialogBar->m_bVisualManagerLook)
            return FALSE;
    }
    // SelectClipRgn takes a copy of the region, so this local may be destroyed on return. The clip
    // is held in device units, and the later shift of the window origin does not move it.
    CRgn rgnClip;
    if (rectClip != nullptr) {
        rgnClip.CreateRectRgnIndirect(rectClip);
        pDC->SelectClipRgn(&rgnClip);
    }
    // For a child whose corner is at (30,4) in the bar, this point becomes (30,4). Moving the
    // window origin by that much puts the bar's (30,4) on the child's first pixel, so patterns and
    // gradients run on across the child's edge without a seam.
    CPoint ptOrigin(0, 0);
    ::MapWindowPoints(pWnd->m_hWnd, pBar->m_hWnd, &ptOrigin, 1);
    CPoint ptOldOrigin = pDC->OffsetWindowOrg(ptOrigin.x, ptOrigin.y);
    CRect rectBar;
    pBar->GetClientRect(&rectBar);
    // The bar's whole client area goes in as both rectangles, so each case of FillBarBackground
    // covers the child, whichever rectangle it uses.
    FillBarBackground(pDC, pBar, rectBar, rectBar, FALSE);
    pDC->SetWindowOrg(ptOldOrigin.x, ptOldOrigin.y);
    pDC->SelectClipRgn((HRGN) nullptr);
    return TRUE;
}

// The rectangle is passed by reference and comes back smaller by one pixel on each side that has a
// border style, which leaves the caller the area inside. A floating bar, or one without border
// styles, leaves it unchanged.
void CZUDPVisualManager::DrawBarBorder(CDC* pDC, CZUDPBaseControlBar* pBar, CRect& rect)
{
    if (pDC == nullptr || pBar == nullptr || pBar->IsFloating())
        return;
    const DWORD dwStyle = pBar->GetBarStyle();
    if ((dwStyle & CBRS_BORDER_ANY) == 0)
        return;
    COLORREF clrLight = LightColor(pBar);
    COLORREF clrDark = DarkColor(pBar);
    if (IsOnGlass(pBar))
        clrLight = clrDark = RGB(0, 0, 0);
    // Solid fills can change the DC's background colour, so it is saved here and put back at the
    // end.
    const COLORREF clrOldBk = pDC->GetBkColor();
    const int W = rect.Width(), H = rect.Height();
    // The lengths decide who owns the corners. In a 10 by 10 rectangle at the origin, left covers
    // rows 0 to 8, top and bottom cover columns 0 to 8, and right covers rows 0 to 9 of column 9.
    // Both right-hand corners therefore come out dark.
    if (dwStyle & CBRS_BORDER_LEFT)
        pDC->FillSolidRect(rect.left, rect.top, 1, H - 1, clrLight);
    if (dwStyle & CBRS_BORDER_TOP)
        pDC->FillSolidRect(rect.left, rect.top, W - 1, 1, clrLight);
    if (dwStyle & CBRS_BORDER_RIGHT)
        pDC->FillSolidRect(rect.right - 1, rect.top, 1, H, clrDark);
    if (dwStyle & CBRS_BORDER_BOTTOM)
        pDC->FillSolidRect(rect.left, rect.bottom - 1, W - 1, 1, clrDark);
    // This comes after the borders on purpose of order: its two full-width rows overwrite the top
    // border and the upper ends of the side borders.
    if (!pBar->CanFloat()) {
        // An etched line along the top of a bar that stays docked.
        pDC->FillSolidRect(rect.left, rect.top, W, 1, clrDark);
        pDC->FillSolidRect(rect.left, rect.top + 1, W, 1, clrLight);
    }
    // The shrinking waits until all drawing is done, because the fills above use the original
    // edges. It follows the style bits alone: (0,0,100,20) with left and top borders becomes
    // (1,1,100,20).
    if (dwStyle & CBRS_BORDER_LEFT)
        ++rect.left;
    if (dwStyle & CBRS_BORDER_TOP)
        ++rect.top;
    if (dwStyle & CBRS_BORDER_RIGHT)
        --rect.right;
    if (dwStyle & CBRS_BORDER_BOTTOM)
        --rect.bottom;
    pDC->SetBkColor(clrOldBk);
}

// bHorz is the direction of the bar, so the gripper's lines run across it. The 2000 look has one
// raised line, the other look two.
void CZUDPVisualManager::DrawBarGripper(CDC* pDC, CRect rectGripper, BOOL bHorz, CZUDPBaseControlBar* pBar)
{
    if (pDC == nullptr)
        return;
    const BOOL bLook2000 = IsLook2000();
    const COLORREF clrLight = LightColor(pBar);
    const COLORREF clrDark = DarkColor(pBar);
    CRect rectLine;
    if (bHorz) {
        // Lines run down a gripper on the bar's left.
        rectGripper.DeflateRect(0, bLook2000 ? 3 : 2);
        // The start is set back from the centre so that the group sits in the middle. In a gripper
        // from x 0 to 10 the centre is 5: two lines take 3 to 6 and 7 to 10, a single line takes 4
        // to 7.
        const int left = (rectGripper.left + rectGripper.right) / 2 - (bLook2000 ? 1 : 2);
        rectLine.SetRect(left, rectGripper.top, left + 3, rectGripper.bottom);
    } else {
        // Lines run across a gripper on the bar's top.
        rectGripper.top += bLook2000 ? 0 : 1;
        rectGripper.DeflateRect(bLook2000 ? 3 : 2, 0);
        const int top = (rectGripper.top + rectGripper.bottom) / 2 - (bLook2000 ? 1 : 2);
        rectLine.SetRect(rectGripper.left, top, rectGripper.right, top + 3);
    }
    const COLORREF clrOldBk = pDC->GetBkColor();
    const int nLines = bLook2000 ? 1 : 2;
    for (int i = 0; i < nLines; ++i) {
        pDC->Draw3dRect(&rectLine, clrLight, clrDark);
        // Draw3dRect gives the corner where the light and dark edges meet to the dark colour. This
        // pixel turns it light again, so the long light edge runs the line's full length.
        if (!bLook2000) {
            if (bHorz)
                pDC->SetPixel(rectLine.left, rectLine.bottom - 1, clrLight);
            else
                pDC->SetPixel(rectLine.right - 1, rectLine.top, clrLight);
        }
        // Four is the line's thickness of three plus a gap of one.
        if (bHorz)
            rectLine.OffsetRect(4, 0);
        else
            rectLine.OffsetRect(0, 4);
    }
    pDC->SetBkColor(clrOldBk);
}

// On a horizontal bar the separator is a vertical strip, otherwise a horizontal one. It is two
// pixels thick and runs the full length of the rectangle.
void CZUDPVisualManager::DrawSeparator(CDC* pDC, CZUDPBaseControlBar* pBar, CRect rect, BOOL bHorz)
{
    if (pDC == nullptr)
        return;
    CRect rectStrip = rect;
    if (bHorz) {
        // For a rectangle from x 10 to 16 the strip starts at 10 + 3 - 1 = 12 and ends at 14,
        // which is the exact middle.
        rectStrip.left = rect.left + rect.Width() / 2 - 1;
        rectStrip.right = rectStrip.left + 2;
    } else {
        rectStrip.top = rect.top + rect.Height() / 2 - 1;
        rectStrip.bottom = rectStrip.top + 2;
    }
    const COLORREF clrDark = DarkColor(pBar);
    const COLORREF clrLight = LightColor(pBar);
    if (g_drawingOnGlass) {
        // One line of opaque pixels: the etched pair would show as two
        // lines on glass.
        CZUDPDrawManager dm(*pDC);
        // The end points step back by one because a rectangle's right and bottom lie just outside
        // it.
        const CPoint center = rect.CenterPoint();
        if (bHorz)
            dm.DrawPixelLine(CPoint(center.x, rect.top), CPoint(center.x, rect.bottom - 1), clrDark);
        else
            dm.DrawPixelLine(CPoint(rect.left, center.y), CPoint(rect.right - 1, center.y), clrDark);
        return;
    }
    const COLORREF clrOldBk = pDC->GetBkColor();
    CZUDPDrawManager::FillBevels(*pDC, rectStrip, {{clrDark, clrLight}}, (COLORREF)-1);
    pDC->SetBkColor(clrOldBk);
}

void CZUDPVisualManager::DrawSlider(CDC* pDC, CZUDPSlider* pSlider, CRect rect, BOOL bEdge)
{
    if (pDC == nullptr)
        return;
    // The background lines up with the frame's: it is laid out from the
    // work area's left edge.
    CRect rectWork = g_uiEnvironment.m_workArea;
    // The work area is in screen coordinates and has to be in the slider's own before it can be
    // compared with rect.
    if (pSlider != nullptr && pSlider->m_hWnd != nullptr)
        pSlider->ScreenToClient(&rectWork);
    CRect rectClient = rect;
    // Only the left edge is widened. If the work area starts at -300 in the slider's coordinates
    // and rect at 0, the layout rectangle starts at -300, while rect itself still goes in as the
    // clip.
    rectClient.left = rect.left < rectWork.left ? rect.left : rectWork.left;
    FillBarBackground(pDC, pSlider, rectClient, rect, FALSE);
    if (!bEdge || pSlider == nullptr)
        return;
    // The edge line lies on the side away from the docking side: a slider docked left gets it on
    // its right. Left and top docking give a dark line, right and bottom docking a light one.
    switch (pSlider->GetDockedSide()) {
    case CBRS_ALIGN_LEFT:
        pDC->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), g_uiEnvironment.m_colorBarDarkShadow);
        break;
    case CBRS_ALIGN_RIGHT:
        pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), g_uiEnvironment.m_colorBarHighlight);
        break;
    case CBRS_ALIGN_TOP:
        pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, g_uiEnvironment.m_colorBarDarkShadow);
        break;
    case CBRS_ALIGN_BOTTOM:
        pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 1, g_uiEnvironment.m_colorBarHighlight);
        break;
    default:
        break;
    }
}

// The choice of brush is left to GetDialogBackgroundBrush. TRUE tells the caller that the
// background has been painted, and only a null DC gives FALSE.
BOOL CZUDPVisualManager::FillDialogBackground(CDC* pDC, CWnd* pDlg, CRect rect)
{
    if (pDC == nullptr)
        return FALSE;
    pDC->FillRect(&rect, &GetDialogBackgroundBrush(pDlg));
    return TRUE;
}
