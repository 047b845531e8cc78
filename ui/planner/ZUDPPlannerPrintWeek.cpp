/*
 * Prints one week as a two-column diary page. AdjustDateRange sets seven days, AdjustRects turns
 * six cell positions into seven rectangles in date order, and AdjustAppointments stacks each day's
 * appointments below its caption. OnPrint draws the captions and lines first, then the
 * appointments, and the frame on top.
 */
#include "ui/planner/ZUDPPlannerPrintWeek.h"

#include "framework/win/DC.h"
#include "framework/win/PrintInfo.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"
#include "ui/planner/ZUDPPlannerView.h"

IMPLEMENT_DYNCREATE(CZUDPPlannerPrintWeek, CZUDPPlannerPrint)

int CZUDPPlannerPrintWeek::GetFirstDay()
{
    const int first = CZUDPPlannerManagerCtrl::GetFirstDayOfWeek();
    // AdjustRects looks for Saturday at f + i == 6 with i from 0 to 5, which can only succeed for
    // a first day from 1 to 6.
    return first == 0 ? 1 : first;
}

COleDateTime CZUDPPlannerPrintWeek::GetWeekStart(const COleDateTime& date, int nFirstDay)
{
    // The same rule as in GetFirstDay, but counted from 1, so that the dates match the cells.
    return CZUDPPlannerView::GetWeekStartDate(date, nFirstDay == 1 ? 2 : nFirstDay);
}

void CZUDPPlannerPrintWeek::AdjustDateRange(const COleDateTime& date)
{
    // An invalid date is passed on as the range instead of being used to work out a week.
    if (!date.IsValid()) {
        m_DateStart = m_DateEnd = date;
        return;
    }
    m_DateStart = GetWeekStart(date, CZUDPPlannerManagerCtrl::GetFirstDayOfWeek() + 1);
    m_DateEnd = m_DateStart + PlannerDates::kWeekLessOneSecond;
}

void CZUDPPlannerPrintWeek::GetCaptionFormatStrings(CStringArray& formats)
{
    CZUDPPlannerView::AddDayCaptionFormats(formats, (m_dwDrawFlags & 0x0800) != 0, "ddd d", "ddd d");
}

CString CZUDPPlannerPrintWeek::GetPageHeaderText()
{
    const BOOL dayFirst = CZUDPPlannerView::IsDayBeforeMonth();
    // The picture is chosen once for both dates, so across a new year each line shows its year.
    LPCSTR picture = m_DateStart.GetYear() == m_DateEnd.GetYear() ? (dayFirst ? "d MMMM" : "MMMM d")
                                                                    : (dayFirst ? "d MMMM yyyy" : "MMMM d yyyy");
    return FormatDate(m_DateStart, picture) + " -\r" + FormatDate(m_DateEnd, picture);
}

void CZUDPPlannerPrintWeek::AdjustRects()
{
    const int ux = m_OnePoint.cx;
    const int uy = m_OnePoint.cy;
    const int half = m_rectPage.Width() / 2;
    const int cell = m_rectPage.Height() / 3;
    const int f = GetFirstDay();
    CRect r(m_rectPage.left, m_rectPage.top, m_rectPage.left + half, m_rectPage.top + cell);
    for (int i = 0; i < 6; ++i) {
        // The third cell ends at the page bottom, which takes up the gaps and the rounding. With a
        // height of 900 and uy = 3 the left cells are 0 to 300, 303 to 603 and 606 to 900.
        if (i == 2)
            r.bottom = m_rectPage.bottom;
        if (i == 3)
            r = CRect(m_rectPage.left + half + ux, m_rectPage.top, m_rectPage.right, m_rectPage.top + cell);
        // Saturday and Sunday are added together, so six steps give seven rectangles. A week from
        // Monday gets there at i = 5, one from Wednesday at i = 3.
        if (f + i == 6) {
            CRect saturday = r;
            saturday.bottom = r.top + r.Height() / 2;
            m_arDayRects.Add(saturday);
            CRect sunday = r;
            sunday.top = saturday.bottom + uy;
            m_arDayRects.Add(sunday);
        } else {
            m_arDayRects.Add(r);
        }
        r.OffsetRect(0, cell + uy);
    }
}

void CZUDPPlannerPrintWeek::AdjustAppointments()
{
    if (!BeginAppointmentPlacement())
        return;
    const int days = GetDayCount();
    const int ux = m_OnePoint.cx;
    const int uy = m_OnePoint.cy;
    for (int i = 0; i < days; ++i) {
        const COleDateTime d(m_DateStart + COleDateTimeSpan(double(i)));
        CRect area = m_arDayRects[i];
        area.top += m_nRowHeight + 2 * uy;
        area.DeflateRect(ux, 0);
        // n counts only this day's appointments, so rows have no gaps, but an appointment over
        // several days may stand in a different row each day. With a row height of 20 and uy = 1
        // the rows are 22 apart.
        int n = 0;
        for (INT_PTR a = 0; a < m_Apps.GetSize(); ++a) {
            CZUDPAppointment* pApp = m_Apps[a];
            if (!CZUDPPlannerView::IsAppointmentOnDate(pApp, d))
                continue;
            CRect r = area;
            r.top = area.top + n * (m_nRowHeight + 2 * uy);
            r.bottom = r.top + m_nRowHeight;
            pApp->SetPrintRect(r, d);
            ++n;
        }
        CheckVisibleAppointments(d, area, TRUE);
    }
}

void CZUDPPlannerPrintWeek::OnDrawClient(CDC* pDC)
{
    const int days = GetDayCount();
    if (m_arDayRects.GetSize() != days || days == 0)
        return;
    const HDC hDC = pDC->m_hDC;
    HGDIOBJ oldFont = nullptr;
    // Without this flag the captions keep the font OnPrint has selected, and oldFont stays null so
    // that nothing is restored.
    if ((m_dwDrawFlags & 0x0400) != 0)
        oldFont = ::SelectObject(hDC, m_FontBold.GetSafeHandle());
    for (int i = 0; i < days; ++i) {
        CRect caption = m_arDayRects[i];
        caption.bottom = caption.top + m_nRowHeight;
        DrawCaptionDate(pDC, caption, m_DateStart + COleDateTimeSpan(double(i)), FALSE, TRUE, &m_brushCaption);
    }
    if (oldFont != nullptr)
        ::SelectObject(hDC, oldFont);
    const HGDIOBJ oldPen = ::SelectObject(hDC, m_penBlack.GetSafeHandle());
    const int x = m_arDayRects[0].right;
    ::MoveToEx(hDC, x, m_rectPage.top, nullptr);
    ::LineTo(hDC, x, m_rectPage.bottom);
    for (int i = 1; i < days; ++i) {
        const CRect& c = m_arDayRects[i];
        // The top cell of each column needs no line above it. The others get one in the uy gap
        // over them, which also separates Saturday from Sunday.
        if (c.top == m_rectPage.top)
            continue;
        ::MoveToEx(hDC, c.left, c.top - m_OnePoint.cy, nullptr);
        ::LineTo(hDC, c.right, c.top - m_OnePoint.cy);
    }
    ::SelectObject(hDC, oldPen);
}

void CZUDPPlannerPrintWeek::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CZUDPPlannerPrint::OnPrint(pDC, pInfo);
    if (pDC == nullptr || pDC->m_hDC == nullptr || pInfo == nullptr)
        return;
    const HDC hDC = pDC->m_hDC;
    const int oldMode = ::SetBkMode(hDC, TRANSPARENT);
    const HGDIOBJ oldFont = ::SelectObject(hDC, m_Font.GetSafeHandle());
    OnDrawClient(pDC);
    DrawAppointments(pDC, CRect(), COleDateTime(0.0));
    ::SelectObject(hDC, oldFont);
    ::SetBkMode(hDC, oldMode);
    DrawPageFrame(pDC, m_rectPage);
}
