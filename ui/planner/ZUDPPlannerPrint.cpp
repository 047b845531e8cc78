/*
 * Runs the shared part of a planner print job: OnBeginPrinting takes dates, appointments, scaled
 * fonts and the printer-to-screen ratio from the control, and OnPrint lays the page out when
 * needed before drawing header and footer. Layout works from the outside in: the two bands are cut
 * off the page, then the virtual hooks divide the rest into day cells and place the appointments.
 * m_Apps mixes appointments borrowed from the storage with occurrences this object owns, so each
 * release or removal must tell them apart. m_bLayoutNeeded links these steps: a new job or a
 * removal sets it, and the next OnPrint clears it.
 */
#include "ui/planner/ZUDPPlannerPrint.h"

#include <algorithm>
#include <cmath>

#include "framework/Array.h"
#include "framework/win/DC.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/PrintInfo.h"
#include "framework/win/WindowHelpers.h"
#include "ui/planner/ZUDPAppointmentDrawStruct.h"
#include "ui/planner/ZUDPAppointmentStorage.h"
#include "ui/planner/ZUDPPlannerDates.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"
#include "ui/planner/ZUDPPlannerPrintDay.h"
#include "ui/planner/ZUDPPlannerPrintDual.h"
#include "ui/planner/ZUDPPlannerPrintWeek.h"
#include "ui/planner/ZUDPPlannerSeams.h"
#include "ui/planner/ZUDPPlannerView.h"

IMPLEMENT_DYNCREATE(CZUDPPlannerPrint, CObject)

CZUDPPlannerPrint::CZUDPPlannerPrint()
    : m_brushWhite(RGB(255, 255, 255)), m_brushCaption(RGB(0xE4, 0xE4, 0xE4)), m_brushOtherMonth(RGB(0xC0, 0xC0, 0xC0)),
      m_penBlack(PS_SOLID, 0, RGB(0, 0, 0))
{
}

CZUDPPlannerPrint::~CZUDPPlannerPrint()
{
    // While occurrences are held, this asks the control's storage who owns them, so the control
    // behind m_pPlanner must still exist at this point.
    ReleaseAppointments();
}

BOOL CZUDPPlannerPrint::BeginAppointmentPlacement()
{
    // Placement pairs day numbers with cells, so the counts must agree: a range from the 1st to
    // the 7th needs exactly 7 rectangles.
    if (m_Apps.GetSize() == 0 || m_arDayRects.GetSize() != GetDayCount())
        return FALSE;
    // A second layout must not mix its rectangles with those of the one before.
    for (INT_PTR i = 0; i < m_Apps.GetSize(); ++i)
        m_Apps[i]->ResetPrint();
    return TRUE;
}

void CZUDPPlannerPrint::DrawPageFrame(CDC* pDC, CRect frame)
{
    const HDC hDC = pDC->m_hDC;
    // The rectangle is a copy, so growing it leaves the caller's own unchanged. The null brush
    // below keeps Rectangle from painting over what is already inside.
    frame.InflateRect(m_OnePoint.cx, m_OnePoint.cy);
    const HGDIOBJ oldBrush = ::SelectObject(hDC, ::GetStockObject(NULL_BRUSH));
    const HGDIOBJ oldPen = ::SelectObject(hDC, m_penBlack.GetSafeHandle());
    ::Rectangle(hDC, frame.left, frame.top, frame.right, frame.bottom);
    ::SelectObject(hDC, oldPen);
    ::SelectObject(hDC, oldBrush);
}

HGDIOBJ CZUDPPlannerPrint::LinePen(CPen& made) const
{
    // The returned handle belongs either to this object or to `made`, so the caller must keep
    // `made` alive for as long as the pen is selected.
    if (m_clrLine == RGB(0, 0, 0))
        return m_penBlack.GetSafeHandle();
    // Width 0 gives a line one device unit wide at any resolution.
    made.CreatePen(PS_SOLID, 0, m_clrLine);
    return made.GetSafeHandle();
}

const CZUDPPlannerPrint::TimeColumn& CZUDPPlannerPrint::TimeColumnOf(HDC hDC)
{
    const HGDIOBJ font = ::GetCurrentObject(hDC, OBJ_FONT);
    // A fresh record has a null DC, so the first call of a job measures. Later calls reuse the
    // widths until the DC or its font changes.
    if (m_timeColumn.hDC == hDC && m_timeColumn.hFont == font)
        return m_timeColumn;
    const BOOL clock24 = CZUDPPlannerView::Is24HourClock();
    SIZE space = {};
    ::GetTextExtentPoint32A(hDC, " ", 1, &space);
    // The sample keeps hour 23 on a 12-hour clock too and adds the day-half mark, as in "23:59pm",
    // so the column has room for two hour digits as well as the mark.
    CString sample = COleDateTime(2005, 1, 1, 23, 59, 0).Format(clock24 ? "%H:%M" : "%H:%M%p");
    sample.MakeLower();
    SIZE sampleSize = {};
    ::GetTextExtentPoint32A(hDC, sample, sample.GetLength(), &sampleSize);
    m_timeColumn.hDC = hDC;
    m_timeColumn.hFont = font;
    m_timeColumn.nTime = sampleSize.cx;
    m_timeColumn.nSpace = space.cx;
    // There is one record, so the reference shows new values after a call with another DC or font.
    return m_timeColumn;
}

void CZUDPPlannerPrint::ReleaseAppointments()
{
    // Splits the array by owner: occurrences the storage does not hold are deleted, everything
    // else is only detached. With no control or no storage, every occurrence counts as the
    // printer's own.
    for (INT_PTR i = 0; i < m_Apps.GetSize(); ++i) {
        CZUDPAppointment* pApp = m_Apps[i];
        if (pApp == nullptr)
            continue;
        // An occurrence the storage filed itself is the storage's.
        const BOOL ours = pApp->IsRecurrenceClone() &&
                          (m_pPlanner == nullptr || m_pPlanner->GetStorage() == nullptr ||
                           !m_pPlanner->GetStorage()->HoldsAppointment(pApp));
        if (ours) {
            delete pApp;
        } else {
            // These live on after the print job, so they must keep neither printed rectangles nor
            // a pointer to this printer.
            pApp->ResetPrint();
            pApp->SetPlannerPrint(nullptr);
        }
    }
    m_Apps.RemoveAll();
    // The index entries point at the same appointments, some of which were just deleted, so it is
    // emptied together with the array.
    m_DayIndex.Clear();
}

// Only compares the pointer and never reads through it, so the appointment's contents do not
// matter here.
void CZUDPPlannerPrint::RemoveAppointment(const CZUDPAppointment* pApp)
{
    // The dual page's halves hold the appointments as well.
    if (auto* pDual = DYNAMIC_DOWNCAST(CZUDPPlannerPrintDual, this)) {
        if (pDual->GetDayPart() != nullptr)
            pDual->GetDayPart()->RemoveAppointment(pApp);
        if (pDual->GetWeekPart() != nullptr)
            pDual->GetWeekPart()->RemoveAppointment(pApp);
    }
    for (INT_PTR i = 0; i < m_Apps.GetSize(); ++i) {
        if (m_Apps[i] == pApp) {
            m_Apps.RemoveAt(i);
            // The remaining appointments keep their old places until the next OnPrint sees this
            // flag and lays the page out again.
            m_bLayoutNeeded = TRUE;
            // Stops at the first match, which relies on an appointment being in the array once.
            return;
        }
    }
}

void CZUDPPlannerPrint::RemoveAllAppointments()
{
    if (auto* pDual = DYNAMIC_DOWNCAST(CZUDPPlannerPrintDual, this)) {
        if (pDual->GetDayPart() != nullptr)
            pDual->GetDayPart()->RemoveAllAppointments();
        if (pDual->GetWeekPart() != nullptr)
            pDual->GetWeekPart()->RemoveAllAppointments();
    }
    // The printed occurrences are the printer's and stay printable; every
    // stored appointment is forgotten without being touched.
    for (INT_PTR i = m_Apps.GetSize() - 1; i >= 0; --i) {
        // The loop counts down so that RemoveAt shifts only entries already checked; counting up
        // would skip the one after each removal.
        CZUDPAppointment* pApp = m_Apps[i];
        const BOOL ours = pApp != nullptr && pApp->IsRecurrenceClone() &&
                          (m_pPlanner == nullptr || m_pPlanner->GetStorage() == nullptr ||
                           !m_pPlanner->GetStorage()->HoldsAppointment(pApp));
        if (!ours)
            m_Apps.RemoveAt(i);
    }
    m_bLayoutNeeded = TRUE;
}

int CZUDPPlannerPrint::WholeDays(const COleDateTimeSpan& span)
{
    return int(PlannerDates::WholeDays(span));
}

int CZUDPPlannerPrint::GetDayCount() const
{
    // An invalid end gives 0 days, so loops over the days do nothing.
    if (!m_DateStart.IsValid() || !m_DateEnd.IsValid())
        return 0;
    // Both ends are printed: a start and end on the same day give 1, the 1st to the 7th gives 7.
    return WholeDays(m_DateEnd - m_DateStart) + 1;
}

CString CZUDPPlannerPrint::FormatDate(const COleDateTime& date, LPCSTR picture)
{
    CString text;
    CZUDPPlannerView::FormatDate(date, text, picture);
    return text;
}

int CZUDPPlannerPrint::TextHeight(HDC hDC)
{
    // Measures the font currently selected in the DC, so callers select theirs first.
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hDC, &tm);
    return tm.tmHeight;
}

// ---- the job -------------------------------------------------------------------------------

void CZUDPPlannerPrint::OnPreparePrinting(CPrintInfo* pInfo)
{
    if (pInfo == nullptr)
        return;
    pInfo->SetMinPage(1);
    pInfo->SetMaxPage(1);
    pInfo->m_dwFlags |= PD_NOSELECTION | PD_NOPAGENUMS;
}

void CZUDPPlannerPrint::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo, CZUDPPlannerManagerCtrl* pPlanner)
{
    // Returns before anything is changed, so a refused start leaves the data of the previous job
    // as it was.
    if (pPlanner == nullptr || pPlanner->GetSafeHwnd() == nullptr || pInfo == nullptr || pDC == nullptr ||
        pDC->m_hDC == nullptr)
        return;
    // A printer that begins again (a second job, a preview that restarts)
    // first lets go of what the last query gave it.
    ReleaseAppointments();
    m_arDayRects.RemoveAll();
    // Replaced only after the release above, because the ownership of the old occurrences is
    // judged by the old control's storage.
    m_pPlanner = pPlanner;

    m_dwDrawFlags = pPlanner->GetDrawFlags();
    m_bLayoutNeeded = TRUE;
    m_Date = pPlanner->GetDate();
    m_DateStart = pPlanner->GetDateStart();
    m_DateEnd = pPlanner->GetDateEnd();
    // The weekend setting first: the month page's range starts on the
    // column its weekday row names, which depends on it.
    SetCompressWeekend(pPlanner->IsCompressWeekend());
    // A derived page may move the start and end here, so the query has to come after it to cover
    // the days really printed.
    AdjustDateRange(m_Date);
    m_Apps.RemoveAll();
    if (m_DateStart.IsValid() && m_DateEnd.IsValid())
        pPlanner->QueryAppointments(m_Apps, m_DateStart, m_DateEnd);

    LOGFONTA lf = {};
    HFONT hFont = reinterpret_cast<HFONT>(pPlanner->SendMessage(WM_GETFONT));
    // A window that uses the system font answers WM_GETFONT with null; the stock GUI font then
    // supplies the measurements to scale.
    if (hFont == nullptr || ::GetObjectA(hFont, sizeof(lf), &lf) == 0)
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    const HDC hScreen = ::GetDC(nullptr);
    // In a preview the output DC is the screen while the attribute DC describes the printer, so
    // resolutions are read from the latter.
    const HDC hAttrib = pDC->m_hAttribDC != nullptr ? pDC->m_hAttribDC : pDC->m_hDC;
    const int screenX = ::GetDeviceCaps(hScreen, LOGPIXELSX);
    const int screenY = ::GetDeviceCaps(hScreen, LOGPIXELSY);
    const int printerX = g_frameworkSeams.printerCaps(hAttrib, LOGPIXELSX);
    const int printerY = g_frameworkSeams.printerCaps(hAttrib, LOGPIXELSY);
    ::ReleaseDC(nullptr, hScreen);
    // Keeps the physical size of the text: a height of -12 at 96 dpi becomes -75 at 600 dpi. The
    // sign survives, so it still means character height, and a width of 0 stays 0, which lets GDI
    // choose.
    lf.lfHeight = ::MulDiv(lf.lfHeight, printerY, screenY);
    lf.lfWidth = ::MulDiv(lf.lfWidth, printerX, screenX);
    // For 600 dpi against 96 dpi the ratio 6.25 becomes 6 printer units per screen pixel. Every
    // margin and gap of the page is a multiple of this.
    m_OnePoint.cx = screenX > 0 ? RoundToInt(double(printerX) / screenX) : 1;
    m_OnePoint.cy = screenY > 0 ? RoundToInt(double(printerY) / screenY) : 1;

    // A new job's fonts may come back under the handles of the last one's.
    m_timeColumn = TimeColumn();
    // A printer that begins a second job still holds the first job's fonts, so each is deleted
    // before its replacement is made.
    m_Font.DeleteObject();
    m_Font.CreateFontIndirect(&lf);
    LOGFONTA bold = lf;
    bold.lfWeight = FW_BOLD;
    m_FontBold.DeleteObject();
    m_FontBold.CreateFontIndirect(&bold);
    LOGFONTA vert = lf;
    // Angles are in tenths of a degree: 900 turns the text a quarter turn so that it reads
    // upwards. GDI's default graphics mode expects both fields to be equal.
    vert.lfEscapement = vert.lfOrientation = 900;
    m_FontVert.DeleteObject();
    m_FontVert.CreateFontIndirect(&vert);

    m_rectPage.SetRectEmpty();
    m_rectPageHeader.SetRectEmpty();
    m_rectPageFooter.SetRectEmpty();
    // Taken once for the job, so the footer shows when printing began, not when the page was
    // drawn.
    m_PrintTime = g_plannerSeams.now();
    m_nPage = 0;
}

void CZUDPPlannerPrint::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (pDC == nullptr || pDC->m_hDC == nullptr || pInfo == nullptr)
        return;
    // Layout waits until here because it needs the drawing rectangle in pInfo, which the framework
    // fills in for the page being printed.
    if (m_bLayoutNeeded) {
        AdjustLayout(pDC, pInfo);
        m_bLayoutNeeded = FALSE;
    }
    m_nPage = int(pInfo->m_nCurPage);
    DrawPageHeader(pDC);
    DrawPageFooter(pDC);
}

// ---- layout --------------------------------------------------------------------------------

void CZUDPPlannerPrint::AdjustLayout(CDC* pDC, CPrintInfo* pInfo)
{
    m_rectPage = pInfo->m_rectDraw;
    m_rectPageHeader.SetRectEmpty();
    m_rectPageFooter.SetRectEmpty();
    // A band that is switched off keeps its empty rectangle, which is also the sign for the
    // drawing methods to skip it.
    if (m_bDrawPageHeader) {
        CalcPageHeaderRect(pDC);
        // The body starts 6 screen pixels below the band, which is 36 units when a pixel is 6
        // units.
        if (!m_rectPageHeader.IsRectEmpty())
            m_rectPage.top = m_rectPageHeader.bottom + 6 * m_OnePoint.cy;
    }
    if (m_bDrawPageFooter) {
        CalcPageFooterRect(pDC);
        if (!m_rectPageFooter.IsRectEmpty())
            m_rectPage.bottom = m_rectPageFooter.top - 6 * m_OnePoint.cy;
    }
    const HDC hAttrib = pDC->m_hAttribDC != nullptr ? pDC->m_hAttribDC : pDC->m_hDC;
    // The bold font stays selected while the hooks below run, so captions are measured in it too.
    const HGDIOBJ oldFont = ::SelectObject(pDC->m_hDC, m_FontBold.GetSafeHandle());
    // The attribute DC has its own font selection, and the text is measured there.
    if (hAttrib != pDC->m_hDC)
        ::SelectObject(hAttrib, m_FontBold.GetSafeHandle());
    // One text line plus 4 screen pixels: a height of 80 with 6 units per pixel gives rows of 104.
    m_nRowHeight = TextHeight(hAttrib) + 4 * m_OnePoint.cy;
    // Leaves room for a frame drawn one screen pixel outside the rectangle, as DrawPageFrame does.
    m_rectPage.DeflateRect(m_OnePoint.cx, m_OnePoint.cy);

    RECT page = m_rectPage;
    // The order matters: the areas fix the space for the day cells, the caption format needs the
    // cells' widths, and the appointments are placed in finished cells.
    AdjustPageAreas(pDC, page);
    m_rectPage = page;
    // A repeated layout starts without the cells of the previous one.
    m_arDayRects.RemoveAll();
    AdjustRects();
    AdjustCaptionFormat(pDC);
    AdjustAppointments();
    ::SelectObject(pDC->m_hDC, oldFont);
}

void CZUDPPlannerPrint::CalcPageHeaderRect(CDC* pDC)
{
    LOGFONTA lf = {};
    // Without a base font the header rectangle stays empty and no header is drawn.
    if (m_Font.GetSafeHandle() == nullptr || ::GetObjectA(m_Font.GetSafeHandle(), sizeof(lf), &lf) == 0)
        return;
    lf.lfWeight = FW_BOLD;
    lf.lfHeight *= 3;
    m_FontPageHeader.DeleteObject();
    m_FontPageHeader.CreateFontIndirect(&lf);
    const HGDIOBJ old = ::SelectObject(pDC->m_hDC, m_FontPageHeader.GetSafeHandle());
    const int height = TextHeight(pDC->m_hDC);
    ::SelectObject(pDC->m_hDC, old);
    m_rectPageHeader = m_rectPage;
    // Room for two lines, each with 2 pixels of padding: a text height of 250 with 6 units per
    // pixel gives 2 * (250 + 12) = 524 units.
    m_rectPageHeader.bottom = m_rectPageHeader.top + 2 * (height + 2 * m_OnePoint.cy);
}

void CZUDPPlannerPrint::CalcPageFooterRect(CDC* pDC)
{
    LOGFONTA lf = {};
    if (m_Font.GetSafeHandle() == nullptr || ::GetObjectA(m_Font.GetSafeHandle(), sizeof(lf), &lf) == 0)
        return;
    m_FontPageFooter.DeleteObject();
    m_FontPageFooter.CreateFontIndirect(&lf);
    const HGDIOBJ old = ::SelectObject(pDC->m_hDC, m_FontPageFooter.GetSafeHandle());
    const int height = TextHeight(pDC->m_hDC);
    ::SelectObject(pDC->m_hDC, old);
    m_rectPageFooter = m_rectPage;
    // Measured up from the page bottom: a text height of 80 with 6 units per pixel puts the top
    // 104 units above it.
    m_rectPageFooter.top = m_rectPageFooter.bottom - height - 4 * m_OnePoint.cy;
}

void CZUDPPlannerPrint::AdjustCaptionFormat(CDC* pDC)
{
    CStringArray formats;
    GetCaptionFormatStrings(formats);
    m_strCaptionFormat.Empty();
    const int days = GetDayCount();
    // The fitting test indexes one cell for each day, so it needs at least that many.
    if (formats.GetSize() == 0 || m_arDayRects.GetSize() < days)
        return;
    const HDC hAttrib = pDC->m_hAttribDC != nullptr ? pDC->m_hAttribDC : pDC->m_hDC;
    for (INT_PTR f = 0; f < formats.GetSize(); ++f) {
        // Stored before it is tested, so when no picture fits every day the last, narrowest one
        // remains in use.
        m_strCaptionFormat = formats[f];
        BOOL fits = TRUE;
        for (int i = 0; i < days && fits; ++i) {
            const CString text = FormatDate(m_DateStart + COleDateTimeSpan(double(i)), m_strCaptionFormat);
            SIZE size = {};
            ::GetTextExtentPoint32A(hAttrib, text, text.GetLength(), &size);
            // One day that is too wide rejects the picture for the whole page: with cells of 400
            // units, a single caption of 450 moves on to the next picture, so all days share one
            // format.
            fits = size.cx <= m_arDayRects[i].Width();
        }
        if (fits)
            return;
    }
}

void CZUDPPlannerPrint::CheckVisibleAppointments(const COleDateTime& date, const RECT& rect, BOOL bFull)
{
    const BOOL anyDate = date == COleDateTime(0.0);
    auto check = [&](CZUDPAppointment* pApp) {
        const CRect r = pApp->GetPrintRect(date);
        CRect inside;
        inside.IntersectRect(&r, &rect);
        // With bFull the box must lie wholly inside and end above the bottom edge: in an area from
        // 100 to 300, a box from 270 to 299 shows, one ending at 300 does not. Otherwise an
        // overlap of 2 units is enough, while a single shared unit counts as hidden.
        const BOOL visible = bFull ? (inside.Height() == r.Height() && inside.bottom < rect.bottom) : inside.Height() > 1;
        pApp->SetVisiblePrint(visible, date);
    };
    // A day found in the index is answered from its own list; a negative result falls back to
    // testing every appointment.
    const int day = anyDate ? -1 : m_DayIndex.DayOf(date);
    if (day >= 0) {
        for (const CPlannerDayIndex::Entry& entry : m_DayIndex.On(day))
            check(entry.pApp);
        return;
    }
    for (INT_PTR i = 0; i < m_Apps.GetSize(); ++i) {
        CZUDPAppointment* pApp = m_Apps[i];
        if (!anyDate && !CZUDPPlannerView::IsAppointmentOnDate(pApp, date))
            continue;
        check(pApp);
    }
}

// ---- drawing -------------------------------------------------------------------------------

void CZUDPPlannerPrint::DrawPageHeader(CDC* pDC)
{
    if (m_rectPageHeader.IsRectEmpty())
        return;
    const HDC hDC = pDC->m_hDC;
    const HGDIOBJ oldBrush = ::SelectObject(hDC, m_brushCaption.GetSafeHandle());
    const HGDIOBJ oldPen = ::SelectObject(hDC, m_penBlack.GetSafeHandle());
    ::Rectangle(hDC, m_rectPageHeader.left, m_rectPageHeader.top, m_rectPageHeader.right, m_rectPageHeader.bottom);
    ::SelectObject(hDC, oldPen);
    ::SelectObject(hDC, oldBrush);
    const CString text = GetPageHeaderText();
    if (!text.IsEmpty()) {
        // Keeps the grey fill visible behind the letters.
        const int oldMode = ::SetBkMode(hDC, TRANSPARENT);
        const HGDIOBJ oldFont = ::SelectObject(hDC, m_FontPageHeader.GetSafeHandle());
        // The text is drawn without the single-line flag, so it may contain line breaks and use
        // both lines of the band.
        CRect r = m_rectPageHeader;
        r.DeflateRect(4 * m_OnePoint.cx, m_OnePoint.cy);
        ::DrawTextA(hDC, text, text.GetLength(), &r, DT_LEFT | DT_TOP);
        ::SelectObject(hDC, oldFont);
        ::SetBkMode(hDC, oldMode);
    }
    pDC->Draw3dRect(&m_rectPageHeader, m_clrLine, m_clrLine);
}

void CZUDPPlannerPrint::DrawPageFooter(CDC* pDC)
{
    if (m_rectPageFooter.IsRectEmpty())
        return;
    const HDC hDC = pDC->m_hDC;
    const int oldMode = ::SetBkMode(hDC, TRANSPARENT);
    const HGDIOBJ oldFont = ::SelectObject(hDC, m_FontPageFooter.GetSafeHandle());
    CRect r = m_rectPageFooter;
    r.DeflateRect(0, m_OnePoint.cy);
    char date[100] = "";
    SYSTEMTIME st = {};
    // With an invalid time the date and time texts stay empty and only the page number is printed.
    const BOOL haveTime = m_PrintTime.IsValid();
    if (haveTime) {
        st.wYear = WORD(m_PrintTime.GetYear());
        st.wMonth = WORD(m_PrintTime.GetMonth());
        st.wDay = WORD(m_PrintTime.GetDay());
        // COleDateTime counts Sunday as 1, SYSTEMTIME counts it as 0.
        st.wDayOfWeek = WORD(m_PrintTime.GetDayOfWeek() - 1);
    }
    if (haveTime)
        ::GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, sizeof(date));
    PlannerTimeOfDay time;
    time.hour = m_PrintTime.GetHour();
    time.minute = m_PrintTime.GetMinute();
    time.second = m_PrintTime.GetSecond();
    CString text1 = CString(date) + " " + (haveTime ? g_plannerSeams.formatTime(time, TIME_NOSECONDS, nullptr) : CString());
    ::DrawTextA(hDC, text1, text1.GetLength(), &r, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    CString text2;
    text2.Format("%d", m_nPage);
    ::DrawTextA(hDC, text2, text2.GetLength(), &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    ::SelectObject(hDC, oldFont);
    ::SetBkMode(hDC, oldMode);
}

BYTE CZUDPPlannerPrint::DrawAppointments(CDC* pDC, const RECT& rect, const COleDateTime& date)
{
    BYTE flags = 0;
    const BOOL anyDate = date == COleDateTime(0.0);
    const CRect area(rect);
    for (INT_PTR i = 0; i < m_Apps.GetSize(); ++i) {
        CZUDPAppointment* pApp = m_Apps[i];
        if (!anyDate) {
            if (!CZUDPPlannerView::IsAppointmentOnDate(pApp, date))
                continue;
            // Reads the mark that CheckVisibleAppointments sets, so that check has to run before a
            // dated call.
            if (!pApp->IsVisiblePrint(date)) {
                // The bits add up: with an area starting at 100, a hidden box ending at 80 gives
                // 1, one ending at 400 gives 2, and both together give 3. An empty area counts
                // everything hidden as above. A call with the zero date skips this test and
                // answers 0.
                flags |= (area.IsRectEmpty() || pApp->GetPrintRect(date).bottom <= area.top) ? 1 : 2;
                continue;
            }
        }
        // The appointment knows its printer only while it prints, so no pointer to this object
        // stays behind afterwards.
        pApp->SetPlannerPrint(this);
        pApp->Print(pDC);
        pApp->SetPlannerPrint(nullptr);
    }
    return flags;
}

void CZUDPPlannerPrint::DrawHeaderArea(CDC* pDC, const RECT& rect, int nStep)
{
    (void)nStep;
    ::FillRect(pDC->m_hDC, &rect, static_cast<HBRUSH>(m_brushCaption.GetSafeHandle()));
}

void CZUDPPlannerPrint::DrawCaptionDate(CDC* pDC, const RECT& rect, const COleDateTime& date, BOOL bCenter,
                                        BOOL bUnderline, CBrush* pBrush)
{
    // The format is chosen by AdjustCaptionFormat, so captions depend on a finished layout.
    DrawCaptionText(pDC, rect, FormatDate(date, m_strCaptionFormat), bCenter, bUnderline, pBrush);
}

void CZUDPPlannerPrint::DrawCaptionText(CDC* pDC, const RECT& rect, const CString& text, BOOL bCenter,
                                        BOOL bUnderline, CBrush* pBrush)
{
    const HDC hDC = pDC->m_hDC;
    // Without a brush the existing background stays as it is.
    if (pBrush != nullptr)
        ::FillRect(hDC, &rect, static_cast<HBRUSH>(pBrush->GetSafeHandle()));
    CRect r(rect);
    r.DeflateRect(2 * m_OnePoint.cx, 0);
    // A page has a caption for each day: the text colour and the pen are
    // set only where the DC holds others (each is a record of the job).
    const COLORREF oldColor = ::GetTextColor(hDC);
    if (oldColor != m_clrText)
        ::SetTextColor(hDC, m_clrText);
    if ((m_dwDrawFlags & 0x0800) == 0) {
        ::DrawTextA(hDC, text, text.GetLength(), &r, DT_SINGLELINE | DT_VCENTER | (bCenter ? DT_CENTER : DT_RIGHT));
    } else {
        // In this mode bCenter is ignored and a line break divides the caption: "14\nMonday"
        // prints 14 at the left edge and Monday in the centre, both on one line.
        const int split = text.Find('\n');
        if (split >= 0) {
            const CString number = text.Left(split);
            const CString name = text.Mid(split + 1);
            ::DrawTextA(hDC, number, number.GetLength(), &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
            ::DrawTextA(hDC, name, name.GetLength(), &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        } else {
            ::DrawTextA(hDC, text, text.GetLength(), &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        }
    }
    if (oldColor != m_clrText)
        ::SetTextColor(hDC, oldColor);
    if (bUnderline) {
        // The line lies on rect.bottom, just below the area filled above.
        const ScopedSelectUnlessCurrent pen(hDC, m_penBlack.GetSafeHandle());
        ::MoveToEx(hDC, rect.left, rect.bottom, nullptr);
        ::LineTo(hDC, rect.right, rect.bottom);
    }
}

void CZUDPPlannerPrint::DrawAppointment(CDC* pDC, CZUDPAppointment* pApp, CZUDPAppointmentDrawStruct* pDS)
{
    if (pDC == nullptr || pDC->m_hDC == nullptr || pApp == nullptr || pDS == nullptr)
        return;
    const HDC hDC = pDC->m_hDC;
    CRect r = pDS->GetRect();
    const DWORD edges = pDS->GetBorder();
    const BOOL isLong = pApp->IsAllDay() || pApp->IsLong();
    CString startText = pApp->GetStartTimeText();
    CString finishText = pApp->GetFinishTimeText();
    // A timed appointment of zero length prints its start only, as the finish would repeat it.
    const BOOL noFinish = pApp->GetStart() == pApp->GetFinish() && !isLong;

    if (!isLong) {
        if (!CZUDPPlannerView::IsSameDay(pApp->GetStart(), pApp->GetFinish())) {
            const COleDateTime& f = pApp->GetFinish();
            // A part that ends or begins at the day change shows midnight instead of the far time:
            // 22:00 to 02:00 prints as 22:00 to 00:00 on the first day and 00:00 to 02:00 on the
            // second.
            const COleDateTime midnight(f.GetYear(), f.GetMonth(), f.GetDay(), 0, 0, 0);
            CString text;
            FormatPlannerTime(text, midnight, TIME_NOSECONDS, FALSE);
            text.MakeLower();
            if (edges == CZUDPAppointmentDrawStruct::kStartEdge)
                finishText = text;
            else if (edges == CZUDPAppointmentDrawStruct::kFinishEdge)
                startText = text;
        }
        r.DeflateRect(5 * m_OnePoint.cx, 0);
    } else {
        r.DeflateRect(3 * m_OnePoint.cx, 0);
    }
    // A page holds hundreds of boxes and each call is recorded into the
    // job: a colour, the pen and the hollow brush are set only where the DC
    // holds others (the month page selects the pen and brush once for all
    // its boxes).
    if (pApp->GetBackgroundColor() != 0xFF000000 || isLong) {
        // 0xFF000000 stands for no colour of its own; RGB() cannot produce it because its high
        // byte is 0. A long box then gets white, while a timed one is not filled. The fill is an
        // opaque text call with no text, which needs no brush.
        const COLORREF back = pApp->GetBackgroundColor() != 0xFF000000 ? pApp->GetBackgroundColor() : RGB(255, 255, 255);
        if (::GetBkColor(hDC) != back)
            ::SetBkColor(hDC, back);
        ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    }
    const COLORREF fore = pApp->GetForegroundColor() != 0xFF000000 ? pApp->GetForegroundColor() : m_clrText;
    const COLORREF oldColor = ::GetTextColor(hDC);
    if (oldColor != fore)
        ::SetTextColor(hDC, fore);

    if (isLong) {
        // Declared before the selection so that it is destroyed after it: the DC gets its old pen
        // back before a made pen is deleted.
        CPen made;
        const ScopedSelectUnlessCurrent pen(hDC, LinePen(made));
        if (edges == (CZUDPAppointmentDrawStruct::kStartEdge | CZUDPAppointmentDrawStruct::kFinishEdge)) {
            const ScopedSelectUnlessCurrent hollow(hDC, ::GetStockObject(NULL_BRUSH));
            ::Rectangle(hDC, r.left, r.top, r.right, r.bottom);
        } else {
            ::MoveToEx(hDC, r.left, r.top, nullptr);
            ::LineTo(hDC, r.right, r.top);
            ::MoveToEx(hDC, r.left, r.bottom - m_OnePoint.cy, nullptr);
            ::LineTo(hDC, r.right, r.bottom - m_OnePoint.cy);
            // Top and bottom are drawn for every part, but a side only where the appointment
            // really starts or finishes, so an open side shows that it continues elsewhere.
            if ((edges & CZUDPAppointmentDrawStruct::kStartEdge) != 0) {
                ::MoveToEx(hDC, r.left, r.top, nullptr);
                ::LineTo(hDC, r.left, r.bottom);
            }
            if ((edges & CZUDPAppointmentDrawStruct::kFinishEdge) != 0) {
                ::MoveToEx(hDC, r.right - m_OnePoint.cx, r.top, nullptr);
                ::LineTo(hDC, r.right - m_OnePoint.cx, r.bottom);
            }
        }
    } else if (!startText.IsEmpty()) {
        const TimeColumn& column = TimeColumnOf(hDC);
        const int w = column.nTime;
        // Times give way to the description in narrow boxes. With a column of 200 and a space of
        // 20, the start needs a width of 400; the finish then needs 600 of what is left, so both
        // appear from 820 upwards.
        if (r.Width() >= 2 * w) {
            CRect t(r.left, r.top + m_OnePoint.cy, r.left + w, r.bottom);
            ::DrawTextA(hDC, startText, startText.GetLength(), &t, DT_NOPREFIX | DT_RIGHT);
            r.left += w + column.nSpace;
            if (r.Width() >= 3 * w) {
                if (!noFinish) {
                    CRect t2(r.left, r.top + m_OnePoint.cy, r.left + w, r.bottom);
                    ::DrawTextA(hDC, finishText, finishText.GetLength(), &t2, DT_NOPREFIX | DT_RIGHT);
                }
                // The column is skipped even when no finish was printed, so descriptions in boxes
                // of the same width line up.
                r.left += w + column.nSpace;
            }
        }
    }
    const CString& description = pApp->GetDescription();
    if (!description.IsEmpty()) {
        CRect t(r.left + 4 * m_OnePoint.cx, r.top + m_OnePoint.cy, r.right - m_OnePoint.cx, r.bottom);
        if (isLong) {
            SIZE size = {};
            ::GetTextExtentPoint32A(hDC, description, description.GetLength(), &size);
            // A description that fits is centred: 300 units of text in 500 move right by 100. A
            // longer one stays at the left so that its beginning is readable.
            if (size.cx < t.Width())
                t.left += (t.Width() - size.cx) / 2;
        }
        ::DrawTextA(hDC, description, description.GetLength(), &t, DT_NOPREFIX);
    }
    if (oldColor != fore)
        ::SetTextColor(hDC, oldColor);
}
