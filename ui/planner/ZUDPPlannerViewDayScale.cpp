// The day view's time scale (hour labels, minute ticks, the current-time
// mark, the icons of hidden appointments) and its day captions.
#include "ui/planner/ZUDPPlannerViewDay.h"

#include <algorithm>
#include <cstring>

#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/planner/ZUDPPlannerSeams.h"

// Rebuilds the list from nothing, so formats left from an earlier call do not pile up. The compact
// caption passes two empty strings; the full one passes day and month in both orders, for example
// "d/M" and "M/d" when the separator is "/".
void CZUDPPlannerViewDay::GetCaptionFormatStrings(CStringArray& sa)
{
    sa.RemoveAll();
    if ((GetDrawFlags() & ZUDP_PLANNER_DRAW_VIEW_CAPTION_DAY_COMPACT) != 0) {
        AddDayCaptionFormats(sa, TRUE, CString(), CString());
        return;
    }
    const CString separator = GetDateSeparator();
    AddDayCaptionFormats(sa, FALSE, "d" + separator + "M", "M" + separator + "d");
}

// With one slot per hour the whole label goes into the hour field and the minutes stay empty. With
// shorter slots the two parts are returned apart, because DrawTimeScale draws them in different
// cells and fonts.
CZUDPPlannerViewDay::TimeScaleLabel CZUDPPlannerViewDay::GetTimeScaleLabel(int nHour, int nSlotsPerHour,
                                                                           BOOL bFirstShown)
{
    const BOOL twentyFourHours = Is24HourClock();
    CString designator;
    if (!twentyFourHours) {
        designator = GetAmPmDesignator(nHour < 12);
        designator.MakeLower();
    }
    // On the 12-hour clock hours 0 and 12 are shown as 12, and hour 15 as 3.
    const int shown = twentyFourHours ? nHour : (nHour % 12 == 0 ? 12 : nHour % 12);
    const BOOL twelve = !twentyFourHours && nHour % 12 == 0;
    TimeScaleLabel label;
    if (nSlotsPerHour == 1) {
        if (twelve)
            label.hour.Format("12 %s", static_cast<LPCSTR>(designator));
        else
            label.hour.Format("%2d%s00", shown, static_cast<LPCSTR>(GetTimeSeparator()));
        return label;
    }
    label.hour.Format("%d", shown);
    // On the 12-hour clock the designator takes the place of "00" at 12 and at the first shown
    // hour, so the half of the day can be read wherever the view is scrolled: a scale starting at
    // 9 reads "9 am", then "10 00".
    label.minutes = !twentyFourHours && (twelve || bFirstShown) ? designator : CString("00");
    return label;
}

// Keeps one double-height font in the view and rebuilds it when the regular font's description
// changes. Returns nullptr when the regular font cannot be read or the new one cannot be made;
// DrawTimeScale then keeps the regular font.
CFont* CZUDPPlannerViewDay::GetTimeScaleHourFont(CFont* pRegular)
{
    LOGFONTA lf = {};
    if (pRegular == nullptr || pRegular->GetSafeHandle() == nullptr ||
        ::GetObjectA(pRegular->GetSafeHandle(), sizeof lf, &lf) == 0)
        return nullptr;
    if (m_fontTimeScaleHour.GetSafeHandle() == nullptr || std::memcmp(&lf, &m_fontTimeScaleHourSource, sizeof lf) != 0) {
        m_fontTimeScaleHour.DeleteObject();
        // Saved before the height is doubled: the next call compares it with the regular font's
        // own description.
        m_fontTimeScaleHourSource = lf;
        // Multiplying keeps the sign, which tells GDI how to measure the height: -12 becomes -24.
        lf.lfHeight *= 2;
        if (!m_fontTimeScaleHour.CreateFontIndirect(&lf))
            return nullptr;
    }
    return &m_fontTimeScaleHour;
}

void CZUDPPlannerViewDay::DrawCurrentTimeMark(CDC* pDC, const CRect& rect)
{
    CZUDPVisualManager::GetActiveManager()->DrawPlannerTimeScaleLine(pDC, this, rect);
}

// A whole-hour label wider than its cell ("12 am" in a narrow scale) would be
// cut on the left by the right-aligned drawing and read as "2 am": the label
// may use the scale's left margin, and sheds the space and then the
// designator before it is cut.
CString CZUDPPlannerViewDay::FitHourLabel(CDC* pDC, const CString& label, CRect& cell, int nLeftmost)
{
    if (pDC->GetTextExtent(label).cx <= cell.Width())
        return label;
    // The cell is the caller's, so the text is later drawn in the widened cell. The minimum keeps
    // a cell that already starts further left from shrinking.
    cell.left = std::min<int>(cell.left, nLeftmost);
    CString text = label;
    // Each pass either returns or removes one space, so the loop ends: "12 am", "12am", "12". The
    // digits are returned even if they are still too wide.
    for (;;) {
        if (pDC->GetTextExtent(text).cx <= cell.Width())
            return text;
        const int space = text.Find(' ');
        if (space >= 0) {
            text.Delete(space);
            continue;
        }
        // Leave the hour's digits only.
        int digits = 0;
        while (digits < text.GetLength() && text[digits] >= '0' && text[digits] <= '9')
            ++digits;
        return digits > 0 && digits < text.GetLength() ? text.Left(digits) : text;
    }
}

void CZUDPPlannerViewDay::DrawTimeScale(CDC* pDC, const CRect& rect, BOOL bShowNow)
{
    if (pDC == nullptr)
        return;
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    COLORREF lineColour = 0;
    const COLORREF textColour = pManager->FillPlannerTimeScale(pDC, this, rect, lineColour);
    const COLORREF oldText = pDC->SetTextColor(textColour);
    CPen pen(PS_SOLID, 0, lineColour);
    CPen* pOldPen = pDC->SelectObject(&pen);

    const int slotsPerHour = 60 / GetSlotMinutes();
    // A label alone in its row is centred vertically; the tall hour number starts at the top of
    // its hour and runs down over the rows below.
    const UINT alignment = slotsPerHour == 1 ? DT_SINGLELINE | DT_RIGHT | DT_VCENTER : DT_SINGLELINE | DT_RIGHT | DT_TOP;
    CFont* pRegular = GetFont(FALSE);
    CFont* pOldFont = pDC->SelectObject(pRegular);
    // Hour numbers of slots shorter than an hour: twice as tall.
    CFont* pHourFont = slotsPerHour > 1 ? GetTimeScaleHourFont(pRegular) : nullptr;

    const int row = m_nRowHeight;
    const int gridTop = rect.top + m_nHeaderBandHeight + m_nAllDayBandHeight;
    // With the grid at 100, rows of 20 and an offset of 16 rows, this is 100 - 320 - 1 = -221. At
    // two slots per hour, 8:00 then starts at -221 + 320 = 99, the line just above the grid.
    const int dayTop = gridTop - m_nScrollOffset * row - 1;   // the line above 00:00

    if (bShowNow) {
        const double hours = m_dtNow.GetHour() + m_dtNow.GetMinute() / 60.0;
        // The mark ends at the current time: at 9:30, with two slots per hour and rows of 20, it
        // is 9.5 * 2 * 20 = 380 pixels below the day's start. It is drawn before the labels, so
        // they stay readable over it.
        const int bottom = dayTop + RoundToInt(hours * slotsPerHour * row);
        const int height = slotsPerHour == 1 ? row / 4 : row / 2;
        DrawCurrentTimeMark(pDC, CRect(rect.left + 5, bottom - height, rect.right, bottom));
    }

    const int minuteWidth = std::max<int>(pDC->GetTextExtent("000", 3).cx, 18);
    const int minuteLeft = rect.right - 5 - minuteWidth;
    BOOL firstLabel = TRUE;
    int top = dayTop;
    for (int hour = 0; hour < 24; ++hour, top += slotsPerHour * row) {
        const int bottom = top + slotsPerHour * row;
        // Hours that end above the grid are skipped; the loop header still advances top for them.
        if (bottom < gridTop)
            continue;
        // Two slots per hour get no tick at the half hour; four slots get three ticks, at the
        // quarters.
        if (slotsPerHour > 2) {
            for (int k = 1; k < slotsPerHour; ++k) {
                const int y = top + k * row;
                if (y > gridTop) {
                    pDC->MoveTo(minuteLeft, y);
                    pDC->LineTo(rect.right - 5, y);
                }
            }
        }
        pDC->MoveTo(rect.left + 5, bottom);
        pDC->LineTo(rect.right - 5, bottom);
        if (bottom == gridTop)
            continue;

        // An hour cut by the grid's top does not count as the first label. The flag stays set for
        // the next hour, whose designator is then fully visible.
        const TimeScaleLabel label = GetTimeScaleLabel(hour, slotsPerHour, firstLabel && top >= gridTop - 1);
        if (slotsPerHour == 1) {
            CRect cell(rect.left + 5, top, rect.right - 5, bottom);
            pDC->DrawText(FitHourLabel(pDC, label.hour, cell, rect.left + 1), cell, alignment);
        } else {
            CRect minuteCell(minuteLeft, top, rect.right - 5, top + row);
            pDC->DrawText(label.minutes, minuteCell, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
            if (pHourFont != nullptr)
                pDC->SelectObject(pHourFont);
            CRect hourCell(rect.left + 5, top, minuteLeft, bottom);
            pDC->DrawText(label.hour, hourCell, alignment);
            // The next hour's minutes are drawn in the regular font again.
            pDC->SelectObject(pRegular);
        }
        if (top >= gridTop - 1)
            firstLabel = FALSE;
    }

    // Labels and marks scrolled above the grid are covered again.
    COLORREF coverLine = 0;
    pManager->FillPlannerTimeScale(pDC, this, CRect(rect.left, rect.top, rect.right, gridTop), coverLine);
    pDC->MoveTo(rect.left, gridTop - 1);
    pDC->LineTo(rect.right - 5, gridTop - 1);
    pDC->MoveTo(rect.right - 1, rect.top);
    pDC->LineTo(rect.right - 1, rect.bottom);

    // The local pen must be out of the device context before it is destroyed at the end of the
    // method. The icons come after the covering fill, which would otherwise paint over them, and
    // the text colour is put back once they are drawn.
    pDC->SelectObject(pOldFont);
    pDC->SelectObject(pOldPen);
    DrawUpDownIcons(pDC);
    pDC->SetTextColor(oldText);
}

void CZUDPPlannerViewDay::DrawDayCaptions(CDC* pDC, const CRect& rect)
{
    if (pDC == nullptr)
        return;
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    const DWORD flags = GetDrawFlags();
    // The first day's width is passed on, or 0 when no day is laid out.
    DrawHeaderArea(pDC, rect, m_ViewRects.GetSize() > 0 ? m_ViewRects[0].Width() : 0);
    CFont* pOldFont = nullptr;
    if ((flags & ZUDP_PLANNER_DRAW_VIEW_CAPTION_DAY_BOLD) != 0)
        pOldFont = SelectFont(pDC, TRUE);

    // Read once, so each caption is compared with the same moment even if midnight passes while
    // drawing.
    const COleDateTime now = g_plannerSeams.now();
    const int days = GetLaidOutDayCount();
    for (int d = 0; d < days; ++d) {
        const COleDateTime date = m_dtDateStart + COleDateTimeSpan(double(d));
        const CRect cell(m_ViewRects[d].left, rect.top, m_ViewRects[d].right, rect.bottom);
        pManager->SetPlannerDrawMode(1);
        const COLORREF textColour = DrawCaption(pDC, cell, IsSameDay(date, now), FALSE, FALSE);
        if ((flags & ZUDP_PLANNER_DRAW_VIEW_CAPTION_DAY_COMPACT) != 0) {
            CString text;
            FormatDate(date, text, m_strCaptionFormat);
            // A compact format may hold a line break: "Mon\n5" is drawn as "Mon" with "5" in a
            // second call, the break itself being dropped.
            const int lineBreak = text.Find('\n');
            if (lineBreak >= 0) {
                DrawCaptionText(pDC, cell, text.Left(lineBreak), textColour, 0, FALSE);
                DrawCaptionText(pDC, cell, text.Mid(lineBreak + 1), textColour, 1, FALSE);
            } else {
                DrawCaptionText(pDC, cell, text, textColour, 0, FALSE);
            }
        } else {
            DrawCaptionDate(pDC, cell, date, textColour, 1, FALSE);
        }
    }
    if (pOldFont != nullptr)
        pDC->SelectObject(pOldFont);
}
