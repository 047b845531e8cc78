// trov_planner_print_bench: the planner's printed pages against plain GDI,
// in one run.  Run under Wine (headless):
//
//   trov_planner_print_bench [ROUNDS]      (default 7 rounds)
//   trov_planner_print_bench steps         (the day page's and the month
//                                           page's jobs timed step by step,
//                                           beside the baseline; then the
//                                           storage's query alone)
//   trov_planner_print_bench trace         (one day page of each side
//                                           between marks on the debug
//                                           output)
//
// Each page is printed into an enhanced metafile that answers like an A4
// printer at 150 dpi (through the printer-capability seam): the job's
// beginning (query, fonts, units) and its one page (layout and drawing).
// The baseline draws the same page frame, grid lines, captions, boxes and
// descriptions with plain GDI into an enhanced metafile of the same size,
// at the rectangles the printer laid out.
//   day page:   three days holding 200 appointments (lanes, all-day bars)
//   month page: five weeks holding 2,000 appointments
// Goal: 2 or less for each.  The layout alone (the job's beginning and
// AdjustLayout, nothing drawn) is reported beside each page.
// Both sides are warmed up first and run in alternating rounds; each line
// gives the median of the rounds.
#include "bench/win/AlternatingRounds.h"
#include "framework/Seam.h"
#include "framework/win/DC.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/PrintInfo.h"
#include "framework/win/WinApp.h"
#include "ui/planner/ZUDPAppointmentStorage.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"
#include "ui/planner/ZUDPPlannerPrintDay.h"
#include "ui/planner/ZUDPPlannerPrintMonth.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace benchrounds;

const int kDpi = 150;
// A4 is 210 x 297 mm, so at 150 dpi the width is 210 / 25.4 * 150 = 1240 pixels and the height 297
// / 25.4 * 150 = 1754. A change of kDpi needs both sizes worked out again.
const int kPageWidth = 1240;
const int kPageHeight = 1754;
const COleDateTime kMonday(2024, 5, 13, 0, 0, 0);

// A day page of three days from Monday.
class CThreeDayPrint : public CZUDPPlannerPrintDay {
public:
    // The date asked for is ignored so that the page covers the three days main() fills, although
    // the planner itself is set to 15 May.
    void AdjustDateRange(const COleDateTime& date) override
    {
        (void)date;
        m_DateStart = kMonday;
        // Three days less one second (1 / 86400 = 0.0000115741 of a day): the range ends on
        // Wednesday 15 May at 23:59:59 and does not touch Thursday.
        m_DateEnd = COleDateTime(kMonday.m_dt + 2.999988425925926);
    }
};

// Overrides nothing: unlike the day page, the month page keeps the date range the library's
// printer works out for itself.
class CBenchMonthPrint : public CZUDPPlannerPrintMonth {
public:
};

// The time spent in each step of a page's job, summed over the jobs of a
// steps run (seconds).
enum Step {
    // The order carries meaning. kStepNames is indexed by these values, and ReportSteps takes the
    // run from kHeaderRect to kVisible as parts of kLayout. A new part of the layout belongs
    // inside that run, any other step outside it, and kStepCount stays last because it sizes the
    // arrays.
    kBegin,
    kLayout,
    kHeaderRect,
    kFooterRect,
    kPageAreas,
    kDayRects,
    kCaptionFormat,
    kPlacement,
    kVisible,
    kHeader,
    kFooter,
    kGrid,
    kDurationBars,
    kAllDayArea,
    kAppointments,
    kTimeScale,
    kDayCaptions,
    kMetafileMade,
    kPrinterFreed,
    kMetafileClosed,
    kStepCount
};
// One name for each Step, in the same order. The indentation shows nesting: the time of an
// indented row is already within the row it is indented under.
const char* const kStepNames[kStepCount] = { "job's beginning (query, fonts, units)",
                                             "layout (AdjustLayout), of which:",
                                             "  header rectangle",
                                             "  footer rectangle",
                                             "  page areas (all-day rows, weekday row)",
                                             "  day rectangles",
                                             "  caption format",
                                             "  appointments placed, of which:",
                                             "    visibility checked",
                                             "page header",
                                             "page footer",
                                             "hour grid (OnDrawClient)",
                                             "duration bars",
                                             "all-day area",
                                             "appointments",
                                             "time scale",
                                             "day captions (weekday row)",
                                             "metafile made",
                                             "printer freed",
                                             "metafile closed and deleted" };
// StepTimer only ever adds to these sums. ReportSteps zeroes them at the start of each round,
// which also drops what the warm-up left.
double g_stepSeconds[kStepCount] = {};

// Adds the time of the call it wraps to its step.
struct StepTimer {
    explicit StepTimer(Step step) : step(step), start(Now()) {}
    // GDI calls may be batched, so the batch is flushed before the clock is read; otherwise the
    // drawing of one step could be paid for by a later one. The flush itself falls within the
    // step's time.
    ~StepTimer()
    {
        ::GdiFlush();
        // Timers nest: when a timed method calls another one, the inner time is added to both
        // steps.
        g_stepSeconds[step] += Now() - start;
    }
    // A copy would add the same stretch of time a second time when it is destroyed.
    StepTimer(const StepTimer&) = delete;
    StepTimer& operator=(const StepTimer&) = delete;
    Step step;
    double start;
};

// A page with every step its kind of page shares timed.
template <class Page>
class CTimedPrint : public Page {
public:
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo, CZUDPPlannerManagerCtrl* pPlanner) override
    {
        // The same pattern holds for the overrides below: the timer lives until the method
        // returns, so it spans just the library's own implementation. Parameters go through
        // unchanged, which keeps the timed page's output the same as the untimed one's.
        StepTimer timer(kBegin);
        Page::OnBeginPrinting(pDC, pInfo, pPlanner);
    }
    void AdjustLayout(CDC* pDC, CPrintInfo* pInfo) override
    {
        // The timers of the rectangles, page areas, caption format and placement run while this
        // one is open, so their times are shares of the layout and not additions to it.
        StepTimer timer(kLayout);
        Page::AdjustLayout(pDC, pInfo);
    }
    void CalcPageHeaderRect(CDC* pDC) override
    {
        StepTimer timer(kHeaderRect);
        Page::CalcPageHeaderRect(pDC);
    }
    void CalcPageFooterRect(CDC* pDC) override
    {
        StepTimer timer(kFooterRect);
        Page::CalcPageFooterRect(pDC);
    }
    void AdjustPageAreas(CDC* pDC, RECT& page) override
    {
        StepTimer timer(kPageAreas);
        Page::AdjustPageAreas(pDC, page);
    }
    void AdjustCaptionFormat(CDC* pDC) override
    {
        StepTimer timer(kCaptionFormat);
        Page::AdjustCaptionFormat(pDC);
    }
    void AdjustAppointments() override
    {
        StepTimer timer(kPlacement);
        Page::AdjustAppointments();
    }
    void DrawPageHeader(CDC* pDC) override
    {
        StepTimer timer(kHeader);
        Page::DrawPageHeader(pDC);
    }
    void DrawPageFooter(CDC* pDC) override
    {
        StepTimer timer(kFooter);
        Page::DrawPageFooter(pDC);
    }
    void OnDrawClient(CDC* pDC) override
    {
        StepTimer timer(kGrid);
        Page::OnDrawClient(pDC);
    }
    BYTE DrawAppointments(CDC* pDC, const RECT& rect, const COleDateTime& date) override
    {
        StepTimer timer(kAppointments);
        // The base call is finished before the timer is destroyed, so returning its result
        // directly still times all of it.
        return Page::DrawAppointments(pDC, rect, date);
    }
};

// The three-day page with every step of its job timed.
class CTimedThreeDayPrint : public CTimedPrint<CThreeDayPrint> {
public:
    // Only the steps particular to a day page are added here. Day rectangles and the visibility
    // check are not wrapped for this page, so their rows in its report read 0.000.
    void DrawDurationBars(CDC* pDC) override
    {
        StepTimer timer(kDurationBars);
        CThreeDayPrint::DrawDurationBars(pDC);
    }
    void DrawAllDayArea(CDC* pDC, const RECT& rect) override
    {
        StepTimer timer(kAllDayArea);
        CThreeDayPrint::DrawAllDayArea(pDC, rect);
    }
    void DrawTimeScale(CDC* pDC, const RECT& rect) override
    {
        StepTimer timer(kTimeScale);
        CThreeDayPrint::DrawTimeScale(pDC, rect);
    }
    void DrawDayCaptions(CDC* pDC, const RECT& rect) override
    {
        StepTimer timer(kDayCaptions);
        CThreeDayPrint::DrawDayCaptions(pDC, rect);
    }
};

// The month page with every step of its job timed.
class CTimedMonthPrint : public CTimedPrint<CBenchMonthPrint> {
public:
    void AdjustRects() override
    {
        // The month page is the one that times its day rectangles and the visibility check. It
        // wraps no duration bars, all-day area or time scale, so those rows stay at 0.000 in its
        // report.
        StepTimer timer(kDayRects);
        CBenchMonthPrint::AdjustRects();
    }
    void CheckVisibleAppointments(const COleDateTime& date, const RECT& rect, BOOL bFull) override
    {
        StepTimer timer(kVisible);
        CBenchMonthPrint::CheckVisibleAppointments(date, rect, bFull);
    }
    void DrawWeekdayCaptions(CDC* pDC, const RECT& rect) override
    {
        // The weekday row of the month shares its step with the day captions of the day page. The
        // two never mix, since the sums are zeroed between rounds and a run times one kind of
        // page.
        StepTimer timer(kDayCaptions);
        CBenchMonthPrint::DrawWeekdayCaptions(pDC, rect);
    }
};

// An enhanced metafile as large as the page: the job's device context.
struct MetafilePage {
    MetafilePage()
    {
        // The frame in 0.01 mm: A4.
        const RECT frame = { 0, 0, 21000, 29700 };
        // No reference device is given, so the display serves as one, and no file name, so the
        // metafile stays in memory and disk writes do not enter the timings.
        hdc = ::CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
        dc.Attach(hdc);
    }
    ~MetafilePage()
    {
        // The wrapper lets go of the handle first, because closing the metafile ends the device
        // context and dc must not be left holding it.
        dc.Detach();
        // Closing turns the recording into a handle that can be read. s_inspect gets it between
        // closing and deletion, the only time it is valid, and must not keep it.
        const HENHMETAFILE closed = ::CloseEnhMetaFile(hdc);
        if (s_inspect != nullptr)
            s_inspect(closed);
        ::DeleteEnhMetaFile(closed);
    }
    // Shown each page as it closes (the steps run lists one page's records).
    static void (*s_inspect)(HENHMETAFILE);
    // Two copies would both close and delete the same metafile.
    MetafilePage(const MetafilePage&) = delete;
    MetafilePage& operator=(const MetafilePage&) = delete;
    HDC hdc = nullptr;
    CDC dc;
};

// Null except while ReportSteps lists its two pages, so the timed runs pay for no more than this
// one test.
void (*MetafilePage::s_inspect)(HENHMETAFILE) = nullptr;

// A page's records by kind: how many, and their bytes.
void PrintRecords(HENHMETAFILE page)
{
    // Static because the callback below must be a plain function pointer and so cannot capture a
    // local. It is cleared on each call, or the second page's counts would be added to the
    // first's.
    static std::map<DWORD, std::pair<int, long>> kinds;
    kinds.clear();
    ::EnumEnhMetaFile(
        nullptr, page,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM) -> int {
            // A kind met for the first time starts at zero records and zero bytes.
            std::pair<int, long>& kind = kinds[record->iType];
            ++kind.first;
            kind.second += long(record->nSize);
            // A result other than zero keeps the enumeration going; 0 would stop it after the
            // first record.
            return 1;
        },
        nullptr, nullptr);
    // Only gives readable names: a kind not listed here is still counted and is printed by its
    // number.
    const std::map<DWORD, const char*> names = {
        { EMR_HEADER, "header" },           { EMR_EOF, "end" },
        { EMR_SETBKMODE, "SETBKMODE" },     { EMR_SETTEXTCOLOR, "SETTEXTCOLOR" },
        { EMR_SETBKCOLOR, "SETBKCOLOR" },   { EMR_MOVETOEX, "MOVETOEX" },
        { EMR_LINETO, "LINETO" },           { EMR_SELECTOBJECT, "SELECTOBJECT" },
        { EMR_CREATEPEN, "CREATEPEN" },     { EMR_CREATEBRUSHINDIRECT, "CREATEBRUSHINDIRECT" },
        { EMR_DELETEOBJECT, "DELETEOBJECT" }, { EMR_RECTANGLE, "RECTANGLE" },
        { EMR_FILLRGN, "FILLRGN" },         { EMR_BITBLT, "BITBLT (a rectangle filled with a brush)" },
        { EMR_EXTCREATEFONTINDIRECTW, "EXTCREATEFONTINDIRECTW" },
        { EMR_EXTTEXTOUTW, "EXTTEXTOUTW (texts and areas filled in the background colour)" },
    };
    long bytes = 0;
    int records = 0;
    for (const auto& kind : kinds) {
        const auto name = names.find(kind.first);
        // The string made for an unnamed kind lives until the end of the whole printf statement,
        // so its c_str() is still valid while it is printed.
        std::printf("    %5d %-62s %7ld bytes\n", kind.second.first,
                    name != names.end() ? name->second : std::to_string(kind.first).c_str(), kind.second.second);
        records += kind.second.first;
        bytes += kind.second.second;
    }
    std::printf("    %5d records %62ld bytes\n", records, bytes);
}

// What the printer laid out: the baseline draws exactly this.
struct Box {
    CRect rect;
    CString text;
    // True when the appointment is neither all-day nor long. PrintPlain gives such a box the
    // coloured strip at its left edge.
    bool timed;
};
// A copy by value of the layout. It outlives the printer it was read from, and the baseline can
// draw from it without calling the planner during a timing.
struct PageShape {
    std::vector<CRect> days;
    std::vector<Box> boxes;
    CRect page, header, footer;
    int rowHeight = 0;
    bool hourLines = false;
};

// The printer must have finished its layout and still exist, since the rectangles are read from it
// and from its appointments.
PageShape ShapeOf(const CZUDPPlannerPrint& printer, bool hourLines)
{
    PageShape shape;
    for (INT_PTR i = 0; i < printer.GetDayRects().GetSize(); ++i)
        shape.days.push_back(printer.GetDayRects()[i]);
    const CZUDPAppointmentArray& apps = printer.GetAppointments();
    for (INT_PTR i = 0; i < apps.GetSize(); ++i) {
        CZUDPAppointment* app = apps[i];
        const bool timed = !app->IsAllDay() && !app->IsLong();
        const CZUDPAppointmentDSMap& parts = app->GetPrintParts();
        // An appointment without parts gives at most one box, its own rectangle, and only when
        // that is visible and not empty. One with parts gives a box for each visible part instead:
        // with three parts of which two are visible, two boxes are added.
        if (parts.GetCount() == 0 && app->IsVisiblePrint(COleDateTime(0.0)) &&
            !app->GetPrintRect(COleDateTime(0.0)).IsRectEmpty())
            shape.boxes.push_back({ app->GetPrintRect(COleDateTime(0.0)), app->GetDescription(), timed });
        for (INT_PTR p = 0; p < parts.GetCount(); ++p) {
            // Hidden parts are left out, so the baseline is not charged for boxes the printer does
            // not show.
            if (parts.GetDrawStruct(p)->IsVisible())
                shape.boxes.push_back({ parts.GetDrawStruct(p)->GetRect(), app->GetDescription(), timed });
        }
    }
    shape.page = printer.GetPageRect();
    shape.header = printer.GetPageHeaderRect();
    shape.footer = printer.GetPageFooterRect();
    shape.rowHeight = printer.GetRowHeight();
    shape.hourLines = hourLines;
    return shape;
}

// Plain GDI: the page frame, the grid with its captions, every box filled,
// framed and written.
void PrintPlain(HDC hdc, const PageShape& shape, HFONT font, HFONT bold)
{
    // The first font and pen are kept so that the device context gets them back at the end; the
    // fonts belong to the caller and are deleted there.
    const HGDIOBJ oldFont = ::SelectObject(hdc, bold);
    const HGDIOBJ oldPen = ::SelectObject(hdc, ::GetStockObject(BLACK_PEN));
    ::SetBkMode(hdc, TRANSPARENT);
    HBRUSH caption = ::CreateSolidBrush(RGB(0xE4, 0xE4, 0xE4));
    // A stock object, so unlike the two brushes created around it, it is not deleted at the end.
    HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    HBRUSH strip = ::CreateSolidBrush(RGB(0, 0, 255));
    // A copy, because the shape is const and DrawText takes a rectangle it may write to. The
    // footer below is copied for the same reason.
    CRect header = shape.header;
    ::FillRect(hdc, &header, caption);
    ::Rectangle(hdc, header.left, header.top, header.right, header.bottom);
    ::DrawTextA(hdc, "May 13 - May 15, 2024", -1, &header, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(hdc, font);
    CRect footer = shape.footer;
    ::DrawTextA(hdc, "1", -1, &footer, DT_CENTER | DT_SINGLELINE);
    ::DrawTextA(hdc, "15/05/2024 10:00", -1, &footer, DT_RIGHT | DT_SINGLELINE);
    for (const CRect& day : shape.days) {
        // The caption takes the row directly above the day's rectangle: with day.top at 300 and a
        // row height of 20 it runs from 280 to 300. Its text is the same for each day, so the
        // baseline spends no time formatting dates.
        CRect cap(day.left, day.top - shape.rowHeight, day.right, day.top);
        ::FillRect(hdc, &cap, caption);
        ::DrawTextA(hdc, "Monday 13", -1, &cap, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::MoveToEx(hdc, day.left - 1, day.top, nullptr);
        ::LineTo(hdc, day.left - 1, day.bottom);
        ::MoveToEx(hdc, day.left, day.bottom, nullptr);
        ::LineTo(hdc, day.right, day.bottom);
        if (shape.hourLines) {
            // Lines go between the rows and not on the outer edges: a day from 100 to 180 with
            // rows of 20 gets them at 120, 140 and 160. The row height must be above 0, or y would
            // never reach the bottom.
            for (int y = day.top + shape.rowHeight; y < day.bottom; y += shape.rowHeight) {
                ::MoveToEx(hdc, day.left, y, nullptr);
                ::LineTo(hdc, day.right, y);
            }
        }
    }
    if (shape.hourLines) {
        for (int j = 0; j < 24; ++j) {
            // The hour labels stand left of the page rectangle in a column three rows wide. With
            // the page's top at 400 and rows of 50, hour 7 is written between 750 and 800.
            RECT label = { shape.page.left - 3 * shape.rowHeight, shape.page.top + j * shape.rowHeight,
                           shape.page.left, shape.page.top + (j + 1) * shape.rowHeight };
            char text[8];
            std::snprintf(text, sizeof text, "%2d:00", j);
            ::DrawTextA(hdc, text, -1, &label, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        }
    }
    ::SelectObject(hdc, ::GetStockObject(NULL_BRUSH));
    // The null brush selected just above makes Rectangle draw an outline only. With a filling
    // brush the frame, which comes after the text, would cover it.
    for (const Box& box : shape.boxes) {
        CRect r = box.rect;
        if (box.timed) {
            // The strip is 12 pixels wide and followed by a gap of 2: for a box starting at 100 it
            // covers 100 to 112, the white area starts at 114 and the text at 122. A box without a
            // strip has its text at 108.
            RECT s = { r.left, r.top, r.left + 12, r.bottom };
            ::FillRect(hdc, &s, strip);
            r.left += 14;
        }
        ::FillRect(hdc, &r, white);
        // The text is clipped to this rectangle, and DT_NOPREFIX prints an ampersand as it stands.
        // The frame that follows uses box.rect and not r, so it encloses the strip too.
        RECT t = { r.left + 8, r.top + 2, r.right - 2, r.bottom };
        ::DrawTextA(hdc, box.text, box.text.GetLength(), &t, DT_NOPREFIX);
        ::Rectangle(hdc, box.rect.left, box.rect.top, box.rect.right, box.rect.bottom);
    }
    ::Rectangle(hdc, shape.page.left - 2, shape.page.top - 2, shape.page.right + 2, shape.page.bottom + 2);
    ::DeleteObject(caption);
    ::DeleteObject(strip);
    ::SelectObject(hdc, oldPen);
    ::SelectObject(hdc, oldFont);
}

template <class Printer>
void Job(CZUDPPlannerManagerCtrl& planner, bool draw, bool beginOnly = false)
{
    // Declared before the printer so that it is destroyed after it: the printer goes while its
    // device context still exists, and the metafile is closed last. Making and closing the
    // metafile are thus part of each job's time.
    MetafilePage page;
    CPrintInfo info;
    info.m_rectDraw = CRect(0, 0, kPageWidth, kPageHeight);
    Printer printer;
    printer.OnPreparePrinting(&info);
    printer.OnBeginPrinting(&page.dc, &info, &planner);
    // Three kinds of job: draw prints the page, neither flag stops after the layout, and beginOnly
    // stops after OnBeginPrinting. beginOnly has no effect when draw is set.
    if (draw)
        printer.OnPrint(&page.dc, &info);
    else if (!beginOnly)
        printer.AdjustLayout(&page.dc, &info);
}

// A page's job with the metafile and the printer's end timed too.
template <class TimedPrinter>
void TimedJob(CZUDPPlannerManagerCtrl& planner)
{
    // Allocated on the heap, as the printer is, so that making and freeing each can be timed apart
    // from the printing between them.
    MetafilePage* page;
    {
        StepTimer timer(kMetafileMade);
        page = new MetafilePage;
    }
    {
        CPrintInfo info;
        info.m_rectDraw = CRect(0, 0, kPageWidth, kPageHeight);
        auto* printer = new TimedPrinter;
        printer->OnPreparePrinting(&info);
        printer->OnBeginPrinting(&page->dc, &info, &planner);
        printer->OnPrint(&page->dc, &info);
        // Started only after the page is printed, and ended by the closing brace, so it covers the
        // delete and nothing else.
        StepTimer timer(kPrinterFreed);
        delete printer;
    }
    // Runs to the end of the function and so takes in the closing and deletion done by the
    // destructor, along with s_inspect when that is set.
    StepTimer timer(kMetafileClosed);
    delete page;
}

template <class Printer>
PageShape LaidOut(CZUDPPlannerManagerCtrl& planner, bool hourLines)
{
    MetafilePage page;
    CPrintInfo info;
    info.m_rectDraw = CRect(0, 0, kPageWidth, kPageHeight);
    Printer printer;
    printer.OnBeginPrinting(&page.dc, &info, &planner);
    printer.OnPrint(&page.dc, &info);
    // The shape is copied before the printer and the metafile are destroyed on return. This print
    // is not timed; it only supplies the rectangles.
    return ShapeOf(printer, hourLines);
}

// Both results were measured against the same plain page, so layout.ratio reads as a share of that
// baseline. The times arrive in seconds and are printed in milliseconds.
void Report(const char* what, const Result& page, const Result& layout, size_t boxes)
{
    std::printf("%-12s %5zu boxes  printer %8.3f ms  plain GDI %8.3f ms  ratio %5.2f  (goal 2)   layout alone %8.3f ms"
                " (%.2f of the baseline)\n",
                what, boxes, page.candidate * 1e3, page.baseline * 1e3, page.ratio, layout.candidate * 1e3,
                layout.ratio);
}

// A page's job step by step: the median over the rounds of each step's
// time per job, what is left, the whole job, and the baseline's page
// made, drawn and closed; then one page of each side, records by kind.
template <class TimedPrinter>
void ReportSteps(const char* what, CZUDPPlannerManagerCtrl& planner, const PageShape& shape, HFONT font, HFONT bold,
                 int rounds)
{
    // Used both as the number of runs in a timing and as the divisor that turns the summed step
    // times into times per job.
    const int jobs = 20;
    enum { kMade, kDrawn, kClosed, kPlainSteps };
    double plainSeconds[kPlainSteps] = {};
    auto job = [&] { TimedJob<TimedPrinter>(planner); };
    auto plain = [&] {
        // t and u take turns as the last mark: made is u - t, drawn the new t - u, closed the time
        // since that t. The flush before each mark charges batched GDI work to the step that
        // issued it.
        double t = Now();
        auto* page = new MetafilePage;
        ::GdiFlush();
        double u = Now();
        plainSeconds[kMade] += u - t;
        PrintPlain(page->hdc, shape, font, bold);
        ::GdiFlush();
        t = Now();
        plainSeconds[kDrawn] += t - u;
        delete page;
        ::GdiFlush();
        plainSeconds[kClosed] += Now() - t;
    };
    // Warm-up of both sides. The sums it leaves are discarded by the fills at the start of each
    // round.
    for (int i = 0; i < 3; ++i) {
        Time(job, jobs);
        Time(plain, jobs);
    }
    std::vector<std::vector<double>> steps(kStepCount), plainSteps(kPlainSteps);
    std::vector<double> rest, wholes, plains;
    for (int round = 0; round < rounds; ++round) {
        std::fill(std::begin(g_stepSeconds), std::end(g_stepSeconds), 0.0);
        const double whole = Time(job, jobs);
        // Adds up the outer steps only. If the layout took 2.0 ms, of which placing took 1.5 and
        // checking visibility 0.5, adding all three would give 4.0 for 2.0 ms of work.
        double stepped = 0;
        for (int k = 0; k < kStepCount; ++k) {
            steps[size_t(k)].push_back(g_stepSeconds[k] / jobs);
            // The layout's parts are within its time.
            if (k < kHeaderRect || k > kVisible)
                stepped += g_stepSeconds[k] / jobs;
        }
        // What no step covers, such as OnPreparePrinting, allocating the printer and the parts of
        // OnPrint outside the timed methods. A whole of 10.0 ms with steps of 9.2 leaves 0.8.
        rest.push_back(whole - stepped);
        wholes.push_back(whole);
        std::fill(std::begin(plainSeconds), std::end(plainSeconds), 0.0);
        plains.push_back(Time(plain, jobs));
        for (int k = 0; k < kPlainSteps; ++k)
            plainSteps[size_t(k)].push_back(plainSeconds[k] / jobs);
    }
    std::printf("%s step by step, ms per job (median of %d rounds of %d jobs)\n", what, rounds, jobs);
    for (int k = 0; k < kStepCount; ++k)
        std::printf("  %-40s %8.3f\n", kStepNames[k], Median(steps[size_t(k)]) * 1e3);
    // Each row is a median of its own and may come from a different round, so the rows need not
    // add up exactly to the whole job.
    std::printf("  %-40s %8.3f\n", "the rest", Median(rest) * 1e3);
    std::printf("  %-40s %8.3f\n", "the whole job", Median(wholes) * 1e3);
    std::printf("plain GDI's page\n");
    const char* const plainNames[kPlainSteps] = { "metafile made", "drawn", "metafile closed and deleted" };
    for (int k = 0; k < kPlainSteps; ++k)
        std::printf("  %-40s %8.3f\n", plainNames[k], Median(plainSteps[size_t(k)]) * 1e3);
    std::printf("  %-40s %8.3f\n", "the whole page", Median(plains) * 1e3);
    // Set after the last figure is printed, so listing the records cannot lengthen a timing. The
    // single job() below triggers it when its metafile closes.
    MetafilePage::s_inspect = [](HENHMETAFILE page) {
        std::printf("the printer's page, records by kind\n");
        PrintRecords(page);
    };
    job();
    MetafilePage::s_inspect = [](HENHMETAFILE page) {
        std::printf("plain GDI's page, records by kind\n");
        PrintRecords(page);
    };
    plain();
    // Reset, or each later metafile, including those of the month page's timings, would list its
    // records as well.
    MetafilePage::s_inspect = nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    const bool steps = argc > 1 && std::string(argv[1]) == "steps";
    const bool trace = argc > 1 && std::string(argv[1]) == "trace";
    // A number below 5 is raised to 5, and so is a word that is not a number, since atoi gives 0
    // for it. The steps and trace runs use 7.
    const int rounds = argc > 1 && !steps && !trace ? std::max(5, std::atoi(argv[1])) : 7;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    // Stays in place until main() returns, so all the printing below gets its printer figures here
    // whichever device context is asked about. An index not listed is answered with 0.
    ScopedSeam<int(HDC, int)> caps(g_frameworkSeams.printerCaps, [](HDC, int index) {
        switch (index) {
        case LOGPIXELSX:
        case LOGPIXELSY: return kDpi;
        case HORZRES: return kPageWidth;
        case VERTRES: return kPageHeight;
        default: return 0;
        }
    });
    std::printf("planner pages printed into an enhanced metafile (A4, %d dpi) against plain GDI, median of %d rounds\n",
                kDpi, rounds);

    CWnd host;
    // Created without WS_VISIBLE, so the window is never shown; the planner control needs it as a
    // parent.
    host.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 900, 700), nullptr, 0);
    CZUDPPlannerManagerCtrl planner;
    planner.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 700), &host, 1);
    // The month page takes its weeks from the planner and not from an override, so this date has
    // to lie in the month that is filled further down.
    planner.SetDate(COleDateTime(2024, 5, 15, 0, 0, 0), FALSE);
    auto add = [&](const COleDateTime& start, const COleDateTime& finish, const std::string& text, BOOL allDay) {
        auto* app = new CZUDPAppointment;
        app->SetInterval(start, finish);
        app->SetAllDay(allDay);
        app->SetDescription(text.c_str());
        // The appointment is handed to the storage and not deleted here; the appointments are
        // taken out again with RemoveAllAppointments.
        planner.GetStorage()->Add(app);
    };

    LOGFONTA lf = {};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    // Scales the font from 96 dpi to the page's 150, rounded to the nearest unit: a height of -11
    // becomes -17.
    lf.lfHeight = ::MulDiv(lf.lfHeight, kDpi, 96);
    HFONT font = ::CreateFontIndirectA(&lf);
    // The same description is used again with only the weight changed, so both fonts have the same
    // face and size.
    lf.lfWeight = FW_BOLD;
    HFONT bold = ::CreateFontIndirectA(&lf);

    // Day page: 200 appointments over three days, a few of them all-day.
    for (int i = 0; i < 200; ++i) {
        const int day = i % 3;
        // True for i = 0, 40, 80, 120 and 160: five all-day bars, which leaves 195 timed
        // appointments.
        if (i % 40 == 0) {
            add(kMonday + COleDateTimeSpan(day, 0, 0, 0), kMonday + COleDateTimeSpan(day + 1, 0, 0, 0),
                "Away " + std::to_string(i + 1), TRUE);
            continue;
        }
        // For i = 50: day 2 (Wednesday), hour 7 + 16 % 12 = 11, minute 2 * 15 = 30, length 1:20,
        // so 11:30 to 12:50. Starts lie between 7:00 and 18:45 and the longest lasts 1:20, so none
        // crosses midnight.
        const COleDateTime begin = kMonday + COleDateTimeSpan(day, 7 + (i / 3) % 12, (i % 4) * 15, 0);
        add(begin, begin + COleDateTimeSpan(0, 1, (i % 3) * 10, 0), "Meeting " + std::to_string(i + 1), FALSE);
    }
    {
        // Laid out once, before any timing. The baseline then draws these fixed rectangles while
        // the printer computes its layout afresh in each job.
        const PageShape shape = LaidOut<CThreeDayPrint>(planner, true);
        auto printer = [&] { Job<CThreeDayPrint>(planner, true); };
        auto layout = [&] { Job<CThreeDayPrint>(planner, false); };
        auto plain = [&] {
            // A new metafile for each call, so the baseline pays for making and closing it just as
            // the printer's job does.
            MetafilePage page;
            PrintPlain(page.hdc, shape, font, bold);
        };
        // A steps run goes on to the month page after this report; a trace run ends within its
        // branch and so has to clean up there.
        if (steps) {
            ReportSteps<CTimedThreeDayPrint>("day page", planner, shape, font, bold, rounds);
        } else if (trace) {
            // One page of each side between marks, after a warm-up:
            // WINEDEBUG=+relay,+debugstr shows the system calls of each.
            for (int i = 0; i < 3; ++i) {
                printer();
                plain();
            }
            ::OutputDebugStringA("print-bench: library begins\n");
            printer();
            ::OutputDebugStringA("print-bench: library ends\n");
            ::OutputDebugStringA("print-bench: baseline begins\n");
            plain();
            ::OutputDebugStringA("print-bench: baseline ends\n");
            ::DeleteObject(font);
            ::DeleteObject(bold);
            planner.RemoveAllAppointments(FALSE);
            planner.DestroyWindow();
            host.DestroyWindow();
            return 0;
        } else {
            const Result whole = Compare(printer, plain, 5, rounds);
            // Measured against the same baseline as the whole page, which is what lets Report
            // print it as a share of the baseline.
            const Result alone = Compare(layout, plain, 5, rounds);
            Report("day page", whole, alone, shape.boxes.size());
        }
    }

    // Month page: 2,000 appointments over the five weeks of May 2024.
    planner.RemoveAllAppointments(FALSE);
    const COleDateTime first(2024, 4, 29, 0, 0, 0);
    for (int i = 0; i < 1800; ++i) {
        // For i = 100: day 30, hour 7 + 2 = 9, minute 0, so 29 May from 9:00 to 10:00. The 1,800
        // spread to 52 on each of the first 15 days and 51 on the other 20.
        const COleDateTime begin = first + COleDateTimeSpan(i % 35, 7 + (i / 35) % 12, (i % 4) * 15, 0);
        add(begin, begin + COleDateTimeSpan(0, 1, 0, 0), "Meeting " + std::to_string(i + 1), FALSE);
    }
    for (int i = 0; i < 200; ++i) {
        // Starts fall on the first 33 days and lengths run from one to four days, so some bars go
        // past the last week: i = 131 runs from 31 May to 4 June. Odd values of i are all-day.
        const COleDateTime begin = first + COleDateTimeSpan(i % 33, 9, 0, 0);
        add(begin, begin + COleDateTimeSpan(1 + i % 4, 0, 0, 0), "Trip " + std::to_string(i + 1), i % 2);
    }
    {
        const PageShape shape = LaidOut<CBenchMonthPrint>(planner, false);
        auto printer = [&] { Job<CBenchMonthPrint>(planner, true); };
        auto layout = [&] { Job<CBenchMonthPrint>(planner, false); };
        auto plain = [&] {
            MetafilePage page;
            PrintPlain(page.hdc, shape, font, bold);
        };
        if (steps) {
            ReportSteps<CTimedMonthPrint>("month page", planner, shape, font, bold, rounds);
            // The storage's query alone, as the job's beginning makes it.
            CZUDPAppointmentArray apps;
            // 35 days less one second: the range ends on Sunday 2 June at 23:59:59.
            const COleDateTime to(first.m_dt + 34.999988425925926);
            auto query = [&] { planner.QueryAppointments(apps, first, to); };
            // Compare needs a second side, so the plain page is run again; only the query's own
            // time is printed.
            const Result queried = Compare(query, plain, 3, rounds);
            std::printf("  the storage's query alone (%d appointments) %8.3f ms\n", int(apps.GetSize()),
                        queried.candidate * 1e3);
            // Emptied before the appointments it lists are removed from the planner.
            apps.RemoveAll();
            ::DeleteObject(font);
            ::DeleteObject(bold);
            planner.RemoveAllAppointments(FALSE);
            planner.DestroyWindow();
            host.DestroyWindow();
            return 0;
        }
        // Three jobs per timing instead of the day page's five, as this page holds ten times the
        // appointments.
        const Result whole = Compare(printer, plain, 3, rounds);
        const Result alone = Compare(layout, plain, 3, rounds);
        Report("month page", whole, alone, shape.boxes.size());
        // With draw off and beginOnly on, the job ends after OnBeginPrinting. Making and closing
        // the metafile are still included in this figure.
        auto begin = [&] { Job<CBenchMonthPrint>(planner, false, true); };
        const Result start = Compare(begin, plain, 3, rounds);
        std::printf("             the job's beginning alone (query, fonts, units) %8.3f ms\n", start.candidate * 1e3);
    }

    ::DeleteObject(font);
    ::DeleteObject(bold);
    // The appointments go first, then the control, then the window that is its parent.
    planner.RemoveAllAppointments(FALSE);
    planner.DestroyWindow();
    host.DestroyWindow();
    // The exit code does not depend on the ratios: the goal is printed beside them and left for
    // the reader to judge.
    return 0;
}
