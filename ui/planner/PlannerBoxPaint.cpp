/*
 * Picks the colours of a planner box and draws the parts of a long appointment's box: outline,
 * clock icons and time texts. The functions share no state; each works on what the caller passes
 * in. The icon and text steps take the box by reference and move its edges inwards, so the caller
 * gets back the space still free for later drawing.
 */
#include "ui/planner/PlannerBoxPaint.h"

#include "framework/win/Wnd.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/planner/ZUDPPlannerClip.h"
#include "ui/planner/ZUDPPlannerView.h"

namespace PlannerBoxPaint {

Colours PickColours(CZUDPPlannerView* pView, const CZUDPAppointment* pApp, BOOL selected, BOOL timed, DWORD flags)
{
    Colours c;
    c.fill = pApp->GetBackgroundColor();
    c.fill2 = c.fill;
    c.frame = g_uiEnvironment.m_colorWindowFrame;
    c.selectionFrame = c.frame;
    c.text = pApp->GetForegroundColor();
    // Every colour has a starting value before the visual manager is handed it; the second fill
    // starts equal to the first, the selection frame equal to the frame.
    CZUDPVisualManager::GetActiveManager()->GetPlannerDayColors(pView, selected, timed, flags, c.fill, c.fill2,
                                                                c.frame, c.selectionFrame, c.text);
    return c;
}

void DrawLongOutline(CDC* pDC, const CRect& r, BOOL hasStart, BOOL hasFinish, BOOL selected, COLORREF colour,
                     int penWidth)
{
    const BOOL both = hasStart && hasFinish;
    if (both)
        PlannerFrameRect(pDC, r, colour, colour);
    if (both && !selected)
        return;
    CPen pen(PS_SOLID, penWidth, colour);
    CPen* pOldPen = pDC->SelectObject(&pen);
    auto line = [pDC](int x1, int y1, int x2, int y2) {
        pDC->MoveTo(x1, y1);
        pDC->LineTo(x2, y2);
    };
    if (!both) {
        // A missing start or finish leaves that side open. Right and bottom lie just outside the
        // rectangle, hence the - 1.
        line(r.left, r.top, r.right, r.top);
        line(r.left, r.bottom - 1, r.right, r.bottom - 1);
        if (hasStart)
            line(r.left, r.top, r.left, r.bottom);
        if (hasFinish)
            line(r.right - 1, r.top, r.right - 1, r.bottom);
    }
    if (selected) {
        // Selection thickens the outline outwards, one row above and one below the box, and runs a
        // pixel past an open end: with left 10 and no start, the lines begin at 9.
        const int left = hasStart ? r.left : r.left - 1;
        const int right = hasFinish ? r.right : r.right + 1;
        line(left, r.top - 1, right, r.top - 1);
        line(left, r.bottom, right, r.bottom);
    }
    // The pen must be out of the device context before its destructor deletes it.
    pDC->SelectObject(pOldPen);
}

void DrawLongClockIcons(const CZUDPPlannerView* pView, CDC* pDC, CRect& box, const CSize& icon,
                        const COleDateTime& start, const COleDateTime& finish, BOOL hasStart, BOOL hasFinish)
{
    const int y = box.top + (box.Height() - icon.cy) / 2;
    if (hasStart && PlannerDates::HasTimeOfDay(start)) {
        pView->DrawClockIcon(pDC, CPoint(box.left + 1, y), start);
        // A 16-pixel icon takes 19: one before it, two after.
        box.left += icon.cx + 3;
    }
    if (hasFinish && PlannerDates::HasTimeOfDay(finish)) {
        pView->DrawClockIcon(pDC, CPoint(box.right - 1 - icon.cx, y), finish);
        box.right -= icon.cx + 3;
    }
}

BOOL DrawLongTimeTexts(CDC* pDC, CRect& box, const CString& startText, const CString& finishText, BOOL showStart,
                       BOOL showFinish, int timeWidth, int spaceWidth, int bottomInset)
{
    // The test asks for three text cells even if one text is shown; on FALSE nothing is drawn and
    // the box is unchanged. With widths 30 and 4 the minimum is 102, and both texts leave 102 - 36
    // - 37 = 29.
    if (box.Width() < 3 * (timeWidth + spaceWidth))
        return FALSE;
    const UINT format = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    if (showStart) {
        CRect cell(box.left + 2, box.top, box.left + 2 + timeWidth, box.bottom - bottomInset);
        pDC->DrawText(startText, cell, format);
        box.left = cell.right + spaceWidth;
    }
    if (showFinish) {
        CRect cell(box.right - 3 - timeWidth, box.top, box.right - 3, box.bottom - bottomInset);
        pDC->DrawText(finishText, cell, format);
        box.right = cell.left - spaceWidth;
    }
    return TRUE;
}

} // namespace PlannerBoxPaint
