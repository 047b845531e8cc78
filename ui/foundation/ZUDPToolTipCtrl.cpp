/*
 * Shows a tooltip with a label, an optional icon and an optional wrapped description, drawn by
 * this control itself unless the balloon parameter hands the work to the system control. A show
 * runs in two passes: OnShow finds the button under the cursor, measures the texts and fixes the
 * window rectangle, then DrawTip paints through the same OnDraw methods with measuring off. Both
 * passes depend on the icon size and margins stored by OnShow. OnPop clears the per-show state, so
 * a description, fixed position or ribbon button must be set after one pop and before the next
 * show.
 */
#include "ui/foundation/ZUDPToolTipCtrl.h"

#include "framework/ScopedValue.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/GdiObject.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPMemDC.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"
#include "ui/ribbon/ZUDPOutlookBarPane.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CZUDPToolTipCtrl, CToolTipCtrl)

BEGIN_MESSAGE_MAP(CZUDPToolTipCtrl, CToolTipCtrl)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_PRINTCLIENT, &CZUDPToolTipCtrl::OnPrintClient)
    ON_WM_WINDOWPOSCHANGING()
    ON_NOTIFY_REFLECT(TTN_SHOW, &CZUDPToolTipCtrl::OnShow)
    ON_NOTIFY_REFLECT(TTN_POP, &CZUDPToolTipCtrl::OnPop)
END_MESSAGE_MAP()

CZUDPToolTipCtrl* CZUDPToolTipCtrl::s_firstLive = nullptr;

namespace {

// Tabs show as four spaces in labels and descriptions.
CString ExpandTabs(const CString& str)
{
    CString result = str;
    result.Replace("\t", "    ");
    return result;
}

// The icon width above which the large-image fixed width applies.
const int kLargeIconWidth = 32;

} // namespace

// Each tip links itself in at the head of the s_firstLive list, which ForgetButton walks to reach
// every live tip. The destructor must unlink it again, or that walk would follow a dead pointer.
CZUDPToolTipCtrl::CZUDPToolTipCtrl(const ZUDP_TOOLTIP_PARAMS* pParams)
{
    SetParams(pParams);
    m_nextLive = s_firstLive;
    s_firstLive = this;
}

CZUDPToolTipCtrl::~CZUDPToolTipCtrl()
{
    // Walking the addresses of the links rather than the tips lets one assignment unlink any tip,
    // including the first, where pp is the address of s_firstLive itself.
    for (CZUDPToolTipCtrl** pp = &s_firstLive; *pp != nullptr; pp = &(*pp)->m_nextLive) {
        if (*pp == this) {
            *pp = m_nextLive;
            break;
        }
    }
    // The faces the tips drew once per size go with the last tip.
    if (s_firstLive == nullptr && g_activeVisualManager != nullptr)
        g_activeVisualManager->m_toolTipFaces.Clear();
}

// The parameters are copied, so the caller's structure need not outlive the call. A null pointer
// replaces the current values with a default-constructed set rather than leaving them alone.
void CZUDPToolTipCtrl::SetParams(const ZUDP_TOOLTIP_PARAMS* pParams)
{
    m_params = pParams != nullptr ? *pParams : ZUDP_TOOLTIP_PARAMS();
}

// Drops a button from every live tip so that none keeps a pointer to it. The address is only
// compared, never dereferenced, which is why one untyped parameter serves both toolbar and ribbon
// buttons.
void CZUDPToolTipCtrl::ForgetButton(const void* pButton)
{
    if (pButton == nullptr)
        return;
    for (CZUDPToolTipCtrl* p = s_firstLive; p != nullptr; p = p->m_nextLive) {
        if (p->m_hotButton == pButton) {
            // The image list was chosen for this button, so the two pointers are cleared together.
            p->m_hotButton = nullptr;
            p->m_iconImages = nullptr;
        }
        if (p->m_hotRibbonButton == pButton)
            p->m_hotRibbonButton = nullptr;
    }
}

// ---------------------------------------------------------------------------
// Creation

int CZUDPToolTipCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CToolTipCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_owningToolBar = nullptr;
    // Only a window that already has a permanent framework object is returned here, so a parent
    // without one leaves m_owningToolBar null. An outlook bar pane is left out as well, and
    // UpdateHotButton then finds no toolbar button for such a tip.
    CWnd* pParent = CWnd::FromHandlePermanent(lpCreateStruct->hwndParent);
    if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CZUDPToolBar)) &&
        !pParent->IsKindOf(RUNTIME_CLASS(CZUDPOutlookBarPane)))
        m_owningToolBar = static_cast<CZUDPToolBar*>(pParent);
    // The system border goes because OnDrawBorder draws the outline inside the client area. The
    // balloon style is taken from the parameters as they stand at creation.
    ModifyStyle(WS_BORDER, m_params.values[TTPARAM_BALLOON] ? TTS_BALLOON : 0);
    return 0;
}

// ---------------------------------------------------------------------------
// The hot button and its icon

void CZUDPToolTipCtrl::UpdateHotButton()
{
    // Both pointers are cleared first, so each early return below means that there is no toolbar
    // button. A ribbon button, when set, takes precedence over whatever lies under the cursor.
    m_hotButton = nullptr;
    m_iconImages = nullptr;
    if (m_hotRibbonButton != nullptr || m_owningToolBar == nullptr || m_owningToolBar->GetSafeHwnd() == nullptr)
        return;

    CPoint point;
    g_frameworkSeams.cursorPos(&point);
    m_owningToolBar->ScreenToClient(&point);
    const int nIndex = m_owningToolBar->HitTest(point);
    if (nIndex < 0)
        return;
    m_hotButton = m_owningToolBar->GetButtonAt(nIndex);
    if (m_hotButton == nullptr)
        return;

    // The list must match the index read later: a locked bar has its own images, a button with a
    // user image indexes the user list, and the others use the shared menu images, or the toolbar
    // images when no menu images are loaded.
    if (m_owningToolBar->m_bLocked)
        m_iconImages = m_owningToolBar->GetLockedMenuImages();
    else if (m_hotButton->usesUserImage)
        m_iconImages = g_sharedUserImages;
    else
        m_iconImages = g_sharedMenuImages.GetCount() > 0 ? &g_sharedMenuImages : &g_sharedToolbarImages;
}

// Besides returning the size, this records in m_ribbonImageForm which ribbon image was measured (0
// large, 1 small). OnDrawIcon draws that same form, so measuring has to come before drawing. A
// size of (0, 0) means no icon.
CSize CZUDPToolTipCtrl::GetIconSize()
{
    if (m_hotRibbonButton != nullptr) {
        CZUDPRibbonButton* pButton = m_hotRibbonButton;
        if (!pButton->HasImage())
            return CSize(0, 0);
        if (pButton->HasOwnIcon()) {
            m_ribbonImageForm = pButton->IsLargeForm() ? 0 : 1;
            return pButton->GetImageSize(m_ribbonImageForm);
        }
        // A large image counts only if it has an index and a real size; otherwise the small image
        // is tried.
        if (pButton->IsLargeForm() && pButton->m_nLargeImageIndex >= 0) {
            const CSize size = pButton->GetImageSize(0);
            if (size != CSize(0, 0)) {
                m_ribbonImageForm = 0;
                return size;
            }
        }
        m_ribbonImageForm = 1;
        if (pButton->m_nSmallImageIndex >= 0)
            return pButton->GetImageSize(1);
        return CSize(0, 0);
    }

    if (m_hotButton != nullptr && m_iconImages != nullptr && m_iconImages->GetCount() > 0) {
        const int nImage = m_hotButton->usesUserImage ? m_hotButton->userImageIndex : m_hotButton->imageIndex;
        if (nImage < 0)
            return CSize(0, 0);
        return m_iconImages->GetImageSize();
    }
    return CSize(0, 0);
}

int CZUDPToolTipCtrl::GetFixedWidth()
{
    const double dScale = g_uiEnvironment.GetDpiScale();
    const int nThreshold = (int)(kLargeIconWidth * dScale);
    return m_iconSize.cx > nThreshold ? m_fixedWidthLargeImage : m_fixedWidthRegular;
}

void CZUDPToolTipCtrl::SetDescription(const CString& strDescription)
{
    UpdateHotButton();
    m_description = ExpandTabs(strDescription);
}

// ---------------------------------------------------------------------------
// Showing and hiding

void CZUDPToolTipCtrl::OnShow(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // Both flags are dropped before anything else, so OnWindowPosChanging cannot force the
    // previous show's rectangle on the window while this one is being measured.
    m_showMeasured = FALSE;
    m_showPositioned = FALSE;

    // The visual manager is asked afresh on each show, so a change of look reaches an existing
    // tip. The call receives the whole parameter set, so the flag is put back afterwards to make
    // the next show ask again.
    if (m_params.values[TTPARAM_FROM_VISUAL_MANAGER]) {
        CZUDPVisualManager::GetActiveManager()->GetToolTipParams(m_params, (UINT)-1);
        m_params.values[TTPARAM_FROM_VISUAL_MANAGER] = 1;
    }
    if (m_params.values[TTPARAM_BALLOON])
        return;

    CPoint ptCursor;
    g_frameworkSeams.cursorPos(&ptCursor);
    UpdateHotButton();

    // The icon size and margins must be settled before the texts are measured, because
    // OnDrawDescription subtracts both from the wrapping width.
    m_iconSize = m_params.values[TTPARAM_DRAW_ICON] ? GetIconSize() : CSize(0, 0);
    if (m_params.values[TTPARAM_ROUNDED_CORNERS])
        m_margins = CPoint(6, 4);
    else
        m_margins = CPoint(4, 2);

    CSize sizeLabel;
    CSize sizeDescription(0, 0);
    CSize sizeContent;
    {
        CClientDC dc(this);
        CRect rectClient;
        GetClientRect(rectClient);
        sizeLabel = OnDrawLabel(&dc, rectClient, TRUE);
        // The description adds two vertical margins for the gap and separator between the texts.
        // With a label 13 high, a description 26 high and a margin of 4, the content is 13 + 26 +
        // 8 = 47 high.
        if (m_params.values[TTPARAM_DRAW_DESCRIPTION] && !m_description.IsEmpty()) {
            sizeDescription = OnDrawDescription(&dc, rectClient, TRUE);
            sizeContent.cy = sizeLabel.cy + sizeDescription.cy + 2 * m_margins.y;
            sizeContent.cx = std::max(sizeLabel.cx, sizeDescription.cx);
        } else {
            sizeContent = sizeLabel;
        }
    }
    sizeContent.cy = std::max(sizeContent.cy, m_iconSize.cy);
    // The icon stands left of the text with one margin between them. Text 200 wide, an icon of 16
    // and a margin of 6 give 222, and the outer margins below bring the window to 234.
    if (m_iconSize.cx > 0 && m_params.values[TTPARAM_DRAW_ICON])
        sizeContent.cx += m_iconSize.cx + m_margins.x;

    int cx = sizeContent.cx + 2 * m_margins.x;
    const int cy = sizeContent.cy + 2 * m_margins.y;
    const int nFixedWidth = GetFixedWidth();
    // The fixed width is a minimum and applies only when there is a description, so a tip with
    // just a label stays as narrow as its text.
    if (nFixedWidth > 0 && sizeDescription != CSize(0, 0))
        cx = std::max(cx, nFixedWidth);

    CRect rectWindow;
    GetWindowRect(rectWindow);
    // The system control has already chosen a place for the tip; its top-left corner is the
    // starting point for the adjustments below.
    const CPoint ptSystem = rectWindow.TopLeft();
    int x = ptSystem.x;
    int y = ptSystem.y;
    // The point (-1, -1) stands for no fixed position. A result of 1 tells the system control that
    // this handler has placed the tip, so it must not apply its own position.
    if (m_fixedPosition != CPoint(-1, -1)) {
        x = m_fixedPosition.x;
        y = m_fixedPosition.y;
        *pResult = 1;
    }

    CRect rectWork;
    if (!g_foundationSeams.monitorWorkArea(ptSystem, &rectWork))
        g_foundationSeams.primaryWorkArea(&rectWork);

    // The tip must fit both at its own place and below the cursor. With y = 700, cy = 40, the
    // cursor at 690 and a cursor height of 32, the values are 742 and 762, so 762 is tested. If
    // that passes the work area's bottom, the tip moves to 690 - 40 - 1 = 649, above the cursor.
    const int nBottom = std::max<int>(y + cy + 2, ptCursor.y + ::GetSystemMetrics(SM_CYCURSOR) + cy);
    if (nBottom > rectWork.bottom) {
        y = ptCursor.y - cy - 1;
        // A ribbon tip with a fixed position goes above the whole ribbon window instead of just
        // above the cursor, so it does not cover the ribbon.
        if (m_hotRibbonButton != nullptr && m_fixedPosition != CPoint(-1, -1)) {
            CZUDPRibbonBar* pRibbon = m_hotRibbonButton->GetOwningRibbonBar();
            if (pRibbon != nullptr && pRibbon->GetSafeHwnd() != nullptr) {
                CRect rectRibbon;
                pRibbon->GetWindowRect(rectRibbon);
                y = rectRibbon.top - cy;
            }
        }
        *pResult = 1;
    }
    // A tip that was already moved or fixed goes left of the cursor. One still at the system's
    // place only slides left until it fits: with a right edge of 1920 and a width of 200, x
    // becomes 1719.
    if (x + cx + 2 > rectWork.right) {
        if (*pResult == 1) {
            x = ptCursor.x - cx - 1;
        } else {
            x = rectWork.right - cx - 1;
            *pResult = 1;
        }
    }
    if (*pResult == 1) {
        // Moved above or left of the cursor, the tip may now cross the work
        // area's top or left edge: keep it inside (the top-left wins when
        // the tip is larger than the work area).
        x = std::max<int>(std::min<int>(x, rectWork.right - cx), rectWork.left);
        y = std::max<int>(std::min<int>(y, rectWork.bottom - cy), rectWork.top);
        // The rectangle and flags are set before SetWindowPos because that call sends
        // WM_WINDOWPOSCHANGING, and OnWindowPosChanging reads them at once.
        m_showRect = CRect(x, y, x + cx, y + cy);
        m_showPositioned = TRUE;
        m_showMeasured = TRUE;
        SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        // The system's position stands here. m_showPositioned stays FALSE, so OnWindowPosChanging
        // enforces the size alone and leaves later moves to the control.
        m_showRect = CRect(ptSystem.x, ptSystem.y, ptSystem.x + cx, ptSystem.y + cy);
        m_showMeasured = TRUE;
        SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    if (m_params.values[TTPARAM_ROUNDED_CORNERS]) {
        CRgn rgn;
        // The region leaves out its right and bottom edges, hence the extra pixel each way;
        // without it the last column and row of the outline would be cut off. Detach gives up the
        // handle because the system owns a region once it is set on a window.
        rgn.CreateRoundRectRgn(0, 0, cx + 1, cy + 1, 4, 4);
        SetWindowRgn((HRGN)rgn.Detach(), FALSE);
    }
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CZUDPToolTipCtrl::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    CToolTipCtrl::OnWindowPosChanging(lpwndpos);
    // The system control may size (and place) the tip again after it asked
    // us: the measured rectangle of this show stays.
    if (!m_showMeasured || m_params.values[TTPARAM_BALLOON])
        return;
    // Only the parts that this request really changes are overwritten; with SWP_NOSIZE or
    // SWP_NOMOVE the matching fields carry no meaning.
    if (!(lpwndpos->flags & SWP_NOSIZE)) {
        lpwndpos->cx = m_showRect.Width();
        lpwndpos->cy = m_showRect.Height();
    }
    if (m_showPositioned && !(lpwndpos->flags & SWP_NOMOVE)) {
        lpwndpos->x = m_showRect.left;
        lpwndpos->y = m_showRect.top;
    }
}

// Returns the tip to its state between shows. The button pointers go too, so a hidden tip does not
// hold on to a button.
void CZUDPToolTipCtrl::OnPop(NMHDR*, LRESULT* pResult)
{
    m_hotButton = nullptr;
    m_iconImages = nullptr;
    m_description.Empty();
    m_fixedPosition = CPoint(-1, -1);
    m_hotRibbonButton = nullptr;
    m_ribbonImageForm = 0;
    m_showMeasured = FALSE;
    m_showPositioned = FALSE;
    *pResult = 0;
}

// ---------------------------------------------------------------------------
// Painting

void CZUDPToolTipCtrl::OnPaint()
{
    if (m_params.values[TTPARAM_BALLOON]) {
        CToolTipCtrl::OnPaint();
        return;
    }
    // Set before CPaintDC is constructed, because its BeginPaint can send WM_ERASEBKGND, and
    // OnEraseBkgnd skips the fill while this flag is on.
    ScopedValue<BOOL> painting(m_painting, TRUE);
    CPaintDC dcPaint(this);
    CZUDPMemDC memDC(dcPaint, this, CZUDPMemDC::keptSurface);
    DrawTip(&memDC.GetDC());
}

LRESULT CZUDPToolTipCtrl::OnPrintClient(WPARAM wParam, LPARAM)
{
    if (m_params.values[TTPARAM_BALLOON])
        return Default();
    CDC* pDC = CDC::FromHandle((HDC)wParam);
    if (pDC != nullptr)
        DrawTip(pDC);
    return 0;
}

BOOL CZUDPToolTipCtrl::OnEraseBkgnd(CDC* pDC)
{
    if (m_params.values[TTPARAM_BALLOON])
        return CToolTipCtrl::OnEraseBkgnd(pDC);
    CRect rect;
    GetClientRect(rect);
    // The paint draws the whole tip, background first, off screen: an erase
    // that comes with that paint (from its BeginPaint, or on a show that
    // left the whole client to be painted) would only fill what the paint
    // covers at once, and a themed fill is the dearest part of a show.
    if (m_painting || UpdateCoversClient(rect))
        return TRUE;
    // The fill takes the text and line colours by reference and may change them. An erase draws
    // neither, so the results are dropped.
    COLORREF clrText = 0;
    COLORREF clrLine = 0;
    OnFillBackground(pDC, rect, clrText, clrLine);
    return TRUE;
}

// Tells whether the pending update region covers the whole client area. Only a simple region is
// accepted, since it equals its bounding box; a complex one could have a box that covers the
// client while leaving holes. An empty region, an error or an empty client also gives FALSE.
BOOL CZUDPToolTipCtrl::UpdateCoversClient(const CRect& rectClient)
{
    CRgn update;
    if (rectClient.IsRectEmpty() || !update.CreateRectRgn(0, 0, 0, 0) || ::GetUpdateRgn(GetSafeHwnd(), (HRGN)update.GetSafeHandle(), FALSE) != SIMPLEREGION)
        return FALSE;
    CRect box;
    update.GetRgnBox(box);
    return box.left <= rectClient.left && box.top <= rectClient.top && box.right >= rectClient.right &&
           box.bottom >= rectClient.bottom;
}

// Draws the whole tip into the given DC for both OnPaint and OnPrintClient. The order matters: the
// background comes first, as it covers everything and may settle the colours, then the border,
// icon, label and description.
void CZUDPToolTipCtrl::DrawTip(CDC* pDC)
{
    // The hot button was looked up when the tip was measured; a button
    // removed from its bar since then is not drawn.
    if (m_hotButton != nullptr &&
        (m_owningToolBar == nullptr || m_owningToolBar->IndexOfButton(m_hotButton) < 0)) {
        m_hotButton = nullptr;
        m_iconImages = nullptr;
    }

    CRect rect;
    GetClientRect(rect);
    CRect rectMargin;
    GetMargin(rectMargin);
    // The text area is the client less the control's own margins and then the tip's margins, the
    // latter being those that OnShow added around the content.
    CRect rectText = rect;
    rectText.left += rectMargin.left;
    rectText.top += rectMargin.top;
    rectText.right -= rectMargin.right;
    rectText.bottom -= rectMargin.bottom;
    rectText.DeflateRect(m_margins.x, m_margins.y);

    const COLORREF clrInfoText = ::GetSysColor(COLOR_INFOTEXT);
    // A value of -1 means the system's tooltip text colour. This is only a starting value, since
    // OnFillBackground can replace both colours when the visual manager fills the tip; the pen is
    // therefore created after that call.
    COLORREF clrLine = m_params.values[TTPARAM_BORDER_COLOR] == -1 ? clrInfoText
                                                                    : (COLORREF)m_params.values[TTPARAM_BORDER_COLOR];
    COLORREF clrText = m_params.values[TTPARAM_TEXT_COLOR] == -1 ? clrInfoText
                                                                  : (COLORREF)m_params.values[TTPARAM_TEXT_COLOR];
    OnFillBackground(pDC, rect, clrText, clrLine);

    CPen pen(PS_SOLID, 1, clrLine);
    CPen* pOldPen = pDC->SelectObject(&pen);
    OnDrawBorder(pDC, rect, clrLine);

    if (m_iconSize != CSize(0, 0) && m_params.values[TTPARAM_DRAW_ICON]) {
        CRect rectImage(rectText.TopLeft(), m_iconSize);
        OnDrawIcon(pDC, rectImage);
        // Moves the text right by the same amount that OnShow added to the width for the icon.
        rectText.left += m_iconSize.cx + m_margins.x;
    }

    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(clrText);
    const CSize sizeLabel = OnDrawLabel(pDC, rectText, FALSE);

    if (!m_description.IsEmpty() && m_params.values[TTPARAM_DRAW_DESCRIPTION]) {
        CRect rectDescription = rectText;
        // The description starts one and a half margins below the label, and the separator lies
        // half a margin above it. With a margin of 4 and a label 13 high, the description begins
        // 19 below the top of the text and the line is drawn at 17.
        rectDescription.top = rectText.top + sizeLabel.cy + (3 * m_margins.y) / 2;
        if (m_params.values[TTPARAM_DRAW_SEPARATOR])
            OnDrawSeparator(pDC, rectDescription.left, rectDescription.right,
                            rectDescription.top - m_margins.y / 2);
        OnDrawDescription(pDC, rectDescription, FALSE);
    }
    // The old pen must be selected back before the local pen is destroyed, since GDI does not
    // delete an object still selected into a DC.
    pDC->SelectObject(pOldPen);
}

// Chooses among three fills: no fill colour leaves the work and the colours to the visual manager,
// a fill colour alone gives a solid brush, and a gradient colour as well gives a gradient at the
// set angle, or 90 when the angle is -1. Only the first case can change the caller's colours.
void CZUDPToolTipCtrl::OnFillBackground(CDC* pDC, CRect rect, COLORREF& clrText, COLORREF& clrLine)
{
    const int nFill = m_params.values[TTPARAM_FILL_COLOR];
    const int nGradient = m_params.values[TTPARAM_GRADIENT_COLOR];
    if (nFill == -1) {
        CZUDPVisualManager::GetActiveManager()->FillToolTip(pDC, this, rect, clrText, clrLine);
    } else if (nGradient == -1) {
        CBrush brush((COLORREF)nFill);
        pDC->FillRect(rect, &brush);
    } else {
        const int nAngle = m_params.values[TTPARAM_GRADIENT_ANGLE] == -1 ? 90 : m_params.values[TTPARAM_GRADIENT_ANGLE];
        CZUDPDrawManager dm(*pDC);
        dm.FillAngleGradient(rect, (COLORREF)nGradient, (COLORREF)nFill, nAngle);
    }
}

void CZUDPToolTipCtrl::OnDrawBorder(CDC* pDC, CRect rect, COLORREF clrLine)
{
    if (!m_params.values[TTPARAM_ROUNDED_CORNERS]) {
        pDC->Draw3dRect(rect, clrLine, clrLine);
        return;
    }
    // The outline cuts each corner with a short diagonal and returns to its first point. For a 100
    // by 50 tip at the origin it runs from (2, 0) to (97, 0), (99, 2), (99, 47) and so on, staying
    // inside the last column and row. It is drawn with the pen that DrawTip selected.
    const POINT outline[] = {
        {rect.left + 2, rect.top},
        {rect.right - 3, rect.top},
        {rect.right - 1, rect.top + 2},
        {rect.right - 1, rect.bottom - 3},
        {rect.right - 3, rect.bottom - 1},
        {rect.left + 2, rect.bottom - 1},
        {rect.left, rect.bottom - 3},
        {rect.left, rect.top + 2},
        {rect.left + 2, rect.top},
    };
    pDC->Polyline(outline, (int)(sizeof(outline) / sizeof(outline[0])));
}

BOOL CZUDPToolTipCtrl::OnDrawIcon(CDC* pDC, CRect rectImage)
{
    if (m_hotRibbonButton != nullptr) {
        CZUDPRibbonButton* pButton = m_hotRibbonButton;
        const BOOL bDisabled = pButton->m_bIsDisabled;
        // The button is made enabled just for this call, so the tip shows its normal image even
        // when the button is disabled.
        pButton->m_bIsDisabled = FALSE;
        pButton->DrawImage(pDC, m_ribbonImageForm, rectImage);
        pButton->m_bIsDisabled = bDisabled;
        return TRUE;
    }
    if (m_hotButton == nullptr || m_iconImages == nullptr)
        return FALSE;

    CZUDPImageDrawState ds;
    // Drawing from the list is bracketed by BeginDrawing and FinishDrawing with the same state
    // object; if the first fails, nothing has been changed yet and the method can simply return.
    if (!m_iconImages->BeginDrawing(ds))
        return FALSE;
    const UINT nStyle = m_hotButton->style;
    const BOOL bText = m_hotButton->showText;
    const BOOL bImage = m_hotButton->showImage;
    const BOOL bLargeIcons = g_largeIcons;
    // The button draws itself here, so its style, text and large-icon settings are overridden to
    // leave a plain image. The button and g_largeIcons are shared with the toolbar, so all four
    // values must be restored before returning.
    m_hotButton->style = 0;
    m_hotButton->showText = FALSE;
    m_hotButton->showImage = TRUE;
    g_largeIcons = FALSE;
    m_hotButton->DrawButton(pDC, rectImage, m_iconImages, TRUE, FALSE, FALSE, TRUE, TRUE);
    m_hotButton->style = nStyle;
    m_hotButton->showText = bText;
    m_hotButton->showImage = bImage;
    g_largeIcons = bLargeIcons;
    m_iconImages->FinishDrawing(ds);
    return TRUE;
}

CString CZUDPToolTipCtrl::GetLabel()
{
    CString strLabel;
    GetWindowText(strLabel);
    return strLabel;
}

// Measures or draws the label with the same font choice, so both passes agree on the height. When
// drawing, only the returned height describes the text; the width is that of the given rectangle.
// DrawTip uses the height to place the description.
CSize CZUDPToolTipCtrl::OnDrawLabel(CDC* pDC, CRect rect, BOOL bCalcOnly)
{
    const CString strLabel = ExpandTabs(GetLabel());
    const BOOL bDescriptionShown = m_params.values[TTPARAM_DRAW_DESCRIPTION] && !m_description.IsEmpty();
    // Bold sets the label apart from a description, so it is used only when one is shown.
    CFont* pFont = m_params.values[TTPARAM_BOLD_LABEL] && bDescriptionShown ? &g_uiEnvironment.m_fontBold
                                                                           : &g_uiEnvironment.m_fontStatus;
    CFont* pOldFont = pDC->SelectObject(pFont);

    CSize size;
    // A label with line breaks needs DrawText to measure it; DT_CALCRECT resizes the local
    // rectangle, from which the width is read. The caller's rectangle is a separate copy and stays
    // as it was.
    if (strLabel.Find('\n') >= 0) {
        size.cy = pDC->DrawText(strLabel, rect, DT_NOPREFIX | (bCalcOnly ? DT_CALCRECT : 0));
        size.cx = rect.Width();
    } else if (bCalcOnly) {
        size = pDC->GetTextExtent(strLabel);
    } else {
        UINT nFormat = DT_SINGLELINE | DT_NOCLIP;
        // Without a description the label is centred vertically, which matters when a taller icon
        // sets the height of the tip.
        if (!bDescriptionShown)
            nFormat |= DT_VCENTER;
        if (m_hotRibbonButton != nullptr)
            nFormat |= DT_NOPREFIX;
        size.cy = pDC->DrawText(strLabel, rect, nFormat);
        size.cx = rect.Width();
    }
    pDC->SelectObject(pOldFont);
    return size;
}

// The wrapping width is counted from rect.left in both passes, so lines break at the same words
// although drawing starts further right, past the icon. With a fixed width of 200, an icon of 16
// and a margin of 6, the text wraps at 178.
CSize CZUDPToolTipCtrl::OnDrawDescription(CDC* pDC, CRect rect, BOOL bCalcOnly)
{
    if (!m_params.values[TTPARAM_DRAW_DESCRIPTION])
        return CSize(0, 0);
    CFont* pOldFont = pDC->SelectObject(&g_uiEnvironment.m_fontStatus);
    const int nFixedWidth = GetFixedWidth();
    if (nFixedWidth > 0 && m_iconSize.cx <= kLargeIconWidth) {
        rect.right = rect.left + nFixedWidth;
        if (m_iconSize.cx > 0 && m_params.values[TTPARAM_DRAW_ICON])
            rect.right -= m_iconSize.cx + m_margins.x;
    } else {
        // Without a usable fixed width the text wraps at the maximum description width, and the
        // icon is not taken off it.
        rect.right = rect.left + m_params.values[TTPARAM_MAX_DESCR_WIDTH];
    }
    CSize size;
    size.cy = pDC->DrawText(m_description, rect, DT_WORDBREAK | (bCalcOnly ? DT_CALCRECT : 0));
    size.cx = rect.Width();
    pDC->SelectObject(pOldFont);
    return size;
}

// Uses the pen currently selected, which DrawTip has set to the line colour. LineTo leaves out its
// end point, so the last pixel drawn is at xTo - 1.
void CZUDPToolTipCtrl::OnDrawSeparator(CDC* pDC, int xFrom, int xTo, int y)
{
    pDC->MoveTo(xFrom, y);
    pDC->LineTo(xTo, y);
}
