/*
 * A docking pane whose controls come from a dialog template. Creation stores the template, makes
 * the window and then turns the template's size into the pane's minimum. The window procedure
 * divides the messages: caption clicks and position changes go to the docking base class, while
 * other clicks get default handling. One flag, m_bVisualManagerLook, decides whether backgrounds
 * and control colours come from the visual manager and m_Impl or from the plain button-face look.
 */
#include "ui/docking/ZUDPDockBar.h"

#include "framework/win/DC.h"
#include "framework/win/WindowHelpers.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

IMPLEMENT_SERIAL(CZUDPDialogBar, CZUDPDockingControlBar, VERSIONABLE_SCHEMA | 1)

namespace {

// The control-bar style bit that lets a pane be resized by its row: a
// dialog bar without it keeps its minimum size.
const DWORD kDialogBarResizeStyle = 0x04;
// Caption hit codes the pane handles itself: the caption, and the window
// position menu, pin and close buttons.
const int kDialogBarCaptionHits[] = {HTCAPTION, 8, 9, 19};

BOOL IsPaneCaptionHit(int nHit)
{
    for (int nCode : kDialogBarCaptionHits)
        if (nHit == nCode)
            return TRUE;
    return FALSE;
}

}  // namespace

CZUDPDialogBar::CZUDPDialogBar() : m_Impl(*this) {}

CZUDPDialogBar::~CZUDPDialogBar() = default;

BOOL CZUDPDialogBar::Create(LPCTSTR lpszWindowName, CWnd* pParentWnd, BOOL bHasGripper, UINT nIDTemplate,
                            UINT nStyle, UINT nID, DWORD dwTabbedStyle, DWORD dwControlBarStyle)
{
    return Create(lpszWindowName, pParentWnd, bHasGripper, MAKEINTRESOURCE(nIDTemplate), nStyle, nID,
                  dwTabbedStyle, dwControlBarStyle);
}

BOOL CZUDPDialogBar::Create(LPCTSTR lpszWindowName, CWnd* pParentWnd, BOOL bHasGripper, LPCTSTR lpszTemplateName,
                            UINT nStyle, UINT nID, DWORD dwTabbedStyle, DWORD dwControlBarStyle)
{
    // Set ahead of CreateBar, so that the template is known while the window is being made.
    SetDialogTemplate(lpszTemplateName);
    if (!CreateBar(lpszWindowName, pParentWnd, CRect(0, 0, 0, 0), bHasGripper, nID, nStyle, dwTabbedStyle,
                   dwControlBarStyle))
        return FALSE;
    // The template gives the pane its size; it is the least it keeps.
    const CSize sizeTemplate = GetTemplateSize();
    // A template without a usable size leaves the minimum size as it was.
    if (sizeTemplate.cx > 0 && sizeTemplate.cy > 0)
        SetMinSize(sizeTemplate);
    if (lpszWindowName != nullptr)
        SetWindowText(lpszWindowName);
    return TRUE;
}

void CZUDPDialogBar::EnableVisualManagerStyle(BOOL bEnable)
{
    // May be called before the window exists: the redraw is then skipped, and WM_INITDIALOG
    // applies the look to m_Impl.
    m_bVisualManagerLook = bEnable;
    m_Impl.SetVisualManagerLook(bEnable, FALSE, nullptr);
    m_Impl.m_bTransparentStaticCtrls = FALSE;
    // The children and the frame are included because control colours and the non-client
    // background depend on the flag too.
    if (IsLiveWindow(m_hWnd))
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void CZUDPDialogBar::EraseNonClientArea(CDC* pDC, CRect rectWindow)
{
    // A manager that returns FALSE has not filled the area, so the base class does.
    if (m_bVisualManagerLook && pDC != nullptr &&
        CZUDPVisualManager::GetActiveManager()->FillDialogBackground(pDC, this, rectWindow))
        return;
    CZUDPDockingControlBar::EraseNonClientArea(pDC, rectWindow);
}

BOOL CZUDPDialogBar::EraseClientBackground(CDC* pDC)
{
    if (pDC == nullptr || m_hWnd == nullptr)
        return FALSE;
    CRect rectClient;
    GetClientRect(&rectClient);
    if (m_bVisualManagerLook && CZUDPVisualManager::GetActiveManager()->FillDialogBackground(pDC, this, rectClient))
        return TRUE;
    // Reached with the look off, or when the manager declined to fill.
    pDC->FillRect(&rectClient, &g_uiEnvironment.m_brushButtonFace);
    return TRUE;
}

void CZUDPDialogBar::PaintBar(CDC* pDC) { EraseClientBackground(pDC); }

void CZUDPDialogBar::KeepMinimumSize(WINDOWPOS* pPos)
{
    // With SWP_NOSIZE the cx and cy of the structure are not used, so there is nothing to hold.
    if (pPos == nullptr || (GetControlBarStyle() & kDialogBarResizeStyle) != 0 || (pPos->flags & SWP_NOSIZE))
        return;
    CSize sizeMin;
    GetMinSize(sizeMin);
    BOOL bKept = FALSE;
    // Only the thickness is held, never the length. With a minimum of 200 by 120, a horizontal
    // pane asked to be 80 high becomes 120 high and its width stays as requested.
    if (IsHorizontal()) {
        if (pPos->cy < sizeMin.cy) {
            pPos->cy = sizeMin.cy;
            bKept = TRUE;
        }
    } else if (pPos->cx < sizeMin.cx) {
        pPos->cx = sizeMin.cx;
        bKept = TRUE;
    }
    // The new Z order counts only if the caller did not pass SWP_NOZORDER.
    if (bKept)
        pPos->hwndInsertAfter = HWND_BOTTOM;
}

LRESULT CZUDPDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        const LRESULT lResult = CZUDPDockingControlBar::WindowProc(message, wParam, lParam);
        // A zero result is a failure only when there is a template to build from.
        if (!lResult && m_lpszTemplateName != nullptr)
            return FALSE;
        // Framework OLE controls of the template need a control container,
        // which the framework does not have: the dialog info is only kept.
        if (m_bVisualManagerLook) {
            m_Impl.SetVisualManagerLook(TRUE, FALSE, nullptr);
            m_Impl.m_bTransparentStaticCtrls = FALSE;
        }
        return TRUE;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        if (m_bVisualManagerLook) {
            // The colour messages are numbered in sequence, so the difference is the CTLCOLOR_
            // index: WM_CTLCOLORSTATIC gives 6, CTLCOLOR_STATIC.
            HBRUSH hBrush = m_Impl.OnCtlColor(CDC::FromHandle(HDC(wParam)), CWnd::FromHandle(HWND(lParam)),
                                              message - WM_CTLCOLORMSGBOX);
            if (hBrush != nullptr)
                return LRESULT(hBrush);
        }
        return CWnd::DefWindowProc(message, wParam, lParam);
    case WM_ERASEBKGND:
        return EraseClientBackground(CDC::FromHandle(HDC(wParam)));
    case WM_PRINTCLIENT:
        // wParam is the device context to print into, and WM_ERASEBKGND takes it in the same
        // place.
        if (lParam & PRF_ERASEBKGND)
            SendMessage(WM_ERASEBKGND, wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The short casts keep the sign: a low word of 0xFFF6 is -10, not 65526.
        CPoint pt(short(LOWORD(lParam)), short(HIWORD(lParam)));
        ClientToScreen(&pt);
        // With details: the caption answers HTCAPTION (without them it
        // reads as client area, and the pane would never be dragged).
        const int nHit = HitTestCaption(pt, TRUE);
        // A double click counts for the pane on the caption alone; on the caption's buttons it
        // gets default handling.
        const BOOL bPane = message == WM_LBUTTONDOWN ? IsPaneCaptionHit(nHit) : nHit == HTCAPTION;
        if (bPane)
            return CZUDPDockingControlBar::WindowProc(message, wParam, lParam);
        // Elsewhere the dialog's controls take the click.
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
    case WM_WINDOWPOSCHANGING: {
        // The base class goes first, so the minimum applies to the size it settled on.
        const LRESULT lResult = CZUDPDockingControlBar::WindowProc(message, wParam, lParam);
        KeepMinimumSize(reinterpret_cast<WINDOWPOS*>(lParam));
        return lResult;
    }
    case WM_DESTROY:
        // Done before the base class handles the destruction, while the window handle is still
        // valid.
        m_Impl.OnDestroy();
        return CZUDPDockingControlBar::WindowProc(message, wParam, lParam);
    default:
        break;
    }
    return CZUDPDockingControlBar::WindowProc(message, wParam, lParam);
}
