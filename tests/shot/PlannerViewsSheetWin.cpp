// Sheets of the planner's month and multi-resource views: five weeks with
// the week bar, the compressed weekend, long bars, days with more
// appointments than fit and today; three resources side by side, one of
// them with a caption too wide for its columns.  The clock stands at
// 14:30 on Wednesday 8 May 2024.
#include "tests/shot/GallerySheets.h"

#include "tests/common/ui/PlannerTestHelpers.h"

#include "framework/Seam.h"
#include "ui/planner/ZUDPAppointmentMultiStorage.h"
#include "ui/planner/ZUDPAppointmentStorage.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"
#include "ui/planner/ZUDPPlannerSeams.h"
#include "ui/planner/ZUDPPlannerViewMonth.h"
#include "ui/planner/ZUDPPlannerViewMulti.h"

namespace {

// Builds gallery sheets from a planner control in a popup frame: appointments go into the
// control's storage, are queried and laid out, then painted and handed to the photographer.
// Callers of PlannerViewsSheet add first, then call Layout, then Show, and photograph last, since
// Add neither queries nor paints. Both sheets share a replaced clock and a swapped first day of
// the week, set before any control exists. This helper fixes the year at 2024 and takes the month
// first.
COleDateTime ViewsSheetTime(int month, int day, int hour, int minute)
{
    return COleDateTime(2024, month, day, hour, minute, 0);
}

const COLORREF kViewsBlue = RGB(168, 200, 240);
const COLORREF kViewsGreen = RGB(176, 224, 168);
const COLORREF kViewsRose = RGB(240, 184, 196);
const COLORREF kViewsSand = RGB(240, 224, 176);

// A frame holding a planner control of the view type given.
class PlannerViewsSheet {
public:
    PlannerViewsSheet(int width, int height, int type, DWORD flags, BOOL bMultiResource = FALSE)
    {
        m_frame.CreateEx(0, AfxRegisterWndClass(0), "planner", WS_POPUP | WS_BORDER, 40, 40, width, height, nullptr,
                         nullptr);
        // The storage class is chosen before the window exists and before anyone calls GetStorage;
        // the multi-resource sheet casts the storage to this class without a check.
        if (bMultiResource)
            m_planner.SetStorageRTC(RUNTIME_CLASS(CZUDPAppointmentMultiStorage), FALSE);
        m_planner.m_TimeScale = 1;   // half-hour slots
        // Goes with the flags set below: the sheet sets the control's own m_dwDrawFlags, and the
        // month sheet changes them again between its two pictures.
        m_planner.m_bDrawFlagsFromManager = FALSE;
        m_planner.m_dwDrawFlags = flags;
        CRect client;
        m_frame.GetClientRect(client);
        m_planner.Create(WS_CHILD | WS_VISIBLE, client, &m_frame, 1);
        m_planner.SetType(type, FALSE);
        m_planner.SetDate(ViewsSheetTime(5, 8, 0, 0), FALSE);
    }
    ~PlannerViewsSheet()
    {
        // The child window goes before its parent, while both C++ objects still exist.
        m_planner.DestroyWindow();
        m_frame.DestroyWindow();
    }
    // The default background 0xFF000000 cannot collide with a real colour: RGB leaves the top byte
    // zero, so even black is 0. The resource ID is set before the storage receives the
    // appointment, and the object is not deleted here.
    CZUDPAppointment* Add(const COleDateTime& start, const COleDateTime& finish, const char* text,
                          COLORREF background = 0xFF000000, BOOL bAllDay = FALSE, UINT resource = 0)
    {
        auto* app = new CZUDPAppointment;
        app->SetInterval(start, finish);
        app->SetAllDay(bAllDay);
        app->SetDescription(text);
        app->SetBackgroundColor(background);
        app->SetResourceID(resource);
        m_planner.GetStorage()->Add(app);
        return app;
    }
    // Needed after the last Add and again after a change of view settings. The query comes first
    // so that the layout works on the appointments just added.
    void Layout()
    {
        m_planner.RequeryAppointments();
        if (m_planner.GetCurrentView() != nullptr)
            m_planner.GetCurrentView()->AdjustLayout(FALSE);
    }
    // Shows the frame without activating it. On a second call the frame is already visible and
    // UpdateWindow paints only invalid areas, so the forced redraw is what brings changed settings
    // into the next picture.
    void Show()
    {
        m_frame.ShowWindow(SW_SHOWNA);
        m_frame.UpdateWindow();
        m_planner.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    HWND Window() const { return m_frame.GetSafeHwnd(); }
    CZUDPPlannerManagerCtrl& Planner() { return m_planner; }

private:
    CWnd m_frame;
    CZUDPPlannerManagerCtrl m_planner;
};

void FillMonth(PlannerViewsSheet& sheet)
{
    // Thursday to the Wednesday after, so the bar runs over a weekend and into a second week.
    sheet.Add(ViewsSheetTime(5, 2, 0, 0), ViewsSheetTime(5, 8, 0, 0), "Trade fair", kViewsGreen, TRUE);
    sheet.Add(ViewsSheetTime(5, 6, 9, 0), ViewsSheetTime(5, 6, 10, 0), "Planning", kViewsBlue);
    sheet.Add(ViewsSheetTime(5, 6, 11, 0), ViewsSheetTime(5, 6, 12, 0), "Supplier call");
    sheet.Add(ViewsSheetTime(5, 6, 13, 0), ViewsSheetTime(5, 6, 14, 0), "Line check", kViewsRose);
    sheet.Add(ViewsSheetTime(5, 6, 15, 0), ViewsSheetTime(5, 6, 16, 0), "Controller update");
    sheet.Add(ViewsSheetTime(5, 6, 16, 30), ViewsSheetTime(5, 6, 17, 0), "Report");
    // The sixth timed appointment on Monday the 6th, which the trade fair covers as well: seven
    // entries compete for that day's cell.
    sheet.Add(ViewsSheetTime(5, 6, 17, 30), ViewsSheetTime(5, 6, 18, 0), "Hidden one");
    sheet.Add(ViewsSheetTime(5, 8, 10, 0), ViewsSheetTime(5, 8, 11, 30), "Design review", kViewsBlue);
    // Two hours long, yet it touches two dates.
    sheet.Add(ViewsSheetTime(5, 8, 23, 0), ViewsSheetTime(5, 9, 1, 0), "Night shift", kViewsSand);
    // Monday the 13th to Wednesday the 22nd: ten dates over two weeks.
    sheet.Add(ViewsSheetTime(5, 13, 8, 0), ViewsSheetTime(5, 22, 17, 0), "Commissioning abroad", kViewsRose);
    // A Saturday inside the span of the long bar above, so a weekend day holds both.
    sheet.Add(ViewsSheetTime(5, 18, 10, 0), ViewsSheetTime(5, 18, 12, 0), "Open day", kViewsGreen);
    sheet.Add(ViewsSheetTime(5, 24, 14, 0), ViewsSheetTime(5, 24, 15, 0), "Release", kViewsRose);
    // Friday 31 May to Saturday 1 June, across the month's end.
    sheet.Add(ViewsSheetTime(5, 31, 9, 0), ViewsSheetTime(6, 1, 12, 0), "Month end", kViewsSand);
}

} // namespace

void ShootPlannerViewSheets(const GalleryPhotographer& photograph)
{
    ScopedSeam<COleDateTime()> now(g_plannerSeams.now, [] { return ViewsSheetTime(5, 8, 14, 30); });
    // The old setting is kept and put back at the end; a return added in between would leave it
    // changed for later sheets.
    const int firstDay = SwapPlannerFirstDayOfWeek(1);
    {
        PlannerViewsSheet sheet(760, 560, ZUDP_PLANNER_TYPE_MONTH, ZUDP_PLANNER_DRAW_VIEW_WEEK_BAR);
        FillMonth(sheet);
        sheet.Layout();
        sheet.Show();
        photograph("planner-month", sheet.Window());
        sheet.Planner().GetCurrentView()->SetCompressWeekend(FALSE);
        // An assignment, not an OR: the week bar flag from the constructor is dropped. The same
        // control and appointments serve both pictures.
        sheet.Planner().m_dwDrawFlags =
            ZUDP_PLANNER_DRAW_VIEW_CAPTION_DAY_COMPACT | ZUDP_PLANNER_DRAW_VIEW_CAPTION_DAY_BOLD;
        sheet.Layout();
        sheet.Show();
        photograph("planner-month-seven-columns-short-captions", sheet.Window());
    }
    {
        // Starts as a day view; the multi type is set only once the resources and their
        // appointments are in the storage.
        PlannerViewsSheet sheet(760, 560, ZUDP_PLANNER_TYPE_DAY, 0, TRUE);
        // Valid only because the constructor was given TRUE for the multi-resource storage.
        auto* storage = static_cast<CZUDPAppointmentMultiStorage*>(sheet.Planner().GetStorage());
        // Only this resource gets real times, 07:00 to 15:00; the other two pass zero dates.
        storage->AddResource(1, new CZUDPAppointmentStorage,
                             new CZUDPResourceInfo("Anna", ViewsSheetTime(1, 1, 7, 0), ViewsSheetTime(1, 1, 15, 0)),
                             TRUE);
        storage->AddResource(2, new CZUDPAppointmentStorage,
                             new CZUDPResourceInfo("Commissioning team north, south and the test hall", COleDateTime(0.0),
                                                   COleDateTime(0.0)),
                             TRUE);
        storage->AddResource(3, new CZUDPAppointmentStorage,
                             new CZUDPResourceInfo("Test bench", COleDateTime(0.0), COleDateTime(0.0)), TRUE);
        // 0 is none of the IDs added, so each Add below names its resource itself.
        storage->SetCurrentResourceID(0);
        // Overlaps the next one from 10:00 to 10:30 within the same resource.
        sheet.Add(ViewsSheetTime(5, 8, 9, 0), ViewsSheetTime(5, 8, 10, 30), "Planning", kViewsBlue, FALSE, 1);
        sheet.Add(ViewsSheetTime(5, 8, 10, 0), ViewsSheetTime(5, 8, 11, 0), "Supplier call", kViewsGreen, FALSE, 1);
        sheet.Add(ViewsSheetTime(5, 8, 9, 30), ViewsSheetTime(5, 8, 12, 0), "Site visit", kViewsRose, FALSE, 2);
        sheet.Add(ViewsSheetTime(5, 8, 0, 0), ViewsSheetTime(5, 9, 0, 0), "Trade fair", kViewsGreen, TRUE, 2);
        sheet.Add(ViewsSheetTime(5, 8, 0, 0), ViewsSheetTime(5, 9, 0, 0), "Calibration", kViewsSand, TRUE, 3);
        sheet.Add(ViewsSheetTime(5, 8, 13, 0), ViewsSheetTime(5, 8, 14, 0), "Firmware test", kViewsBlue, FALSE, 3);
        sheet.Planner().SetType(ZUDP_PLANNER_TYPE_MULTI, FALSE);
        sheet.Planner().SetCurrentResourceID(3, FALSE);
        // Fetched after SetType, so that the calls below reach the view now current.
        CZUDPPlannerView* view = sheet.Planner().GetCurrentView();
        view->UpdateResources();
        sheet.Layout();
        // One hour, two of the half-hour slots, selected after the layout and before the paint,
        // with resource 3 current.
        view->SetSelection(ViewsSheetTime(5, 8, 11, 0), ViewsSheetTime(5, 8, 12, 0), FALSE);
        sheet.Show();
        photograph("planner-multi-resource", sheet.Window());
    }
    SwapPlannerFirstDayOfWeek(firstDay);
}
