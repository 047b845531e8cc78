// Sheets of the planner's day view as real windows: one day with working
// hours, a slot selection, the current-time mark, overlapping, zero-length
// and midnight-crossing appointments, three all-day rows and the icons of
// hidden appointments; quarter-hour slots; five days; the drawing flags of
// gradient and rounded boxes and of no duration strips; a selected
// appointment with its grips; the control in its day, work-week and week
// views, an appointment's tooltip and the view host in a frame.  The clock
// stands at 14:30 on the day shown.
#include "tests/shot/GallerySheets.h"

#include "framework/Seam.h"
#include "framework/win/FrameworkSeams.h"
#include "ui/planner/ZUDPAppointmentStorage.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"
#include "ui/planner/ZUDPPlannerManagerView.h"
#include "ui/planner/ZUDPPlannerSeams.h"
#include "ui/planner/ZUDPPlannerViewDay.h"
#include "tests/common/WaitFor.h"

#include <functional>
#include <memory>
#include <string>

namespace {

const COleDateTime kShownDay(2024, 5, 8, 0, 0, 0);   // a Wednesday

COleDateTime Time(int day, int hour, int minute)
{
    return COleDateTime(2024, 5, day, hour, minute, 0);
}

// A frame with a planner control filling it and a day view showing days
// from the shown day.
class PlannerSheet {
public:
    PlannerSheet(int width, int height, int days, int unit, DWORD drawFlags)
    {
        m_frame.CreateEx(0, AfxRegisterWndClass(0), "planner", WS_POPUP | WS_BORDER, 40, 40, width, height, nullptr,
                         nullptr);
        m_planner.m_TimeScale = unit;
        m_planner.m_bDrawFlagsFromManager = FALSE;
        m_planner.m_dwDrawFlags = drawFlags;
        CRect client;
        m_frame.GetClientRect(client);
        m_planner.Create(WS_CHILD | WS_VISIBLE, client, &m_frame, 1);
        m_planner.m_pCurrentView = &m_view;
        m_view.OnActivate(&m_planner, nullptr);
        m_view.m_dtDateStart = kShownDay;
        m_view.m_dtDateEnd = kShownDay + COleDateTimeSpan(days - 1, 23, 59, 59);
        m_view.SetDate(kShownDay);
    }
    ~PlannerSheet()
    {
        m_view.OnDeactivate(&m_planner);
        m_planner.m_pCurrentView = nullptr;
        m_planner.DestroyWindow();
        m_frame.DestroyWindow();
    }

    CZUDPAppointment* Add(const COleDateTime& start, const COleDateTime& finish, const char* text,
                          COLORREF background = 0xFF000000, COLORREF duration = 0xFF000000, BOOL bAllDay = FALSE)
    {
        auto* app = new CZUDPAppointment;
        app->SetInterval(start, finish);
        app->SetAllDay(bAllDay);
        app->SetDescription(text);
        app->SetBackgroundColor(background);
        app->SetDurationColor(duration);
        m_planner.GetStorage()->Add(app);
        return app;
    }
    void Select(const COleDateTime& start, const COleDateTime& end) { m_view.SetSelection(start, end, FALSE); }
    // Queries, lays out (scrolled to the first row given) and shows the
    // window.
    void Show(int firstRow, CZUDPAppointment* selected = nullptr)
    {
        m_view.QueryAppointments();
        if (selected != nullptr)
            m_planner.SelectAppointment(selected, TRUE, FALSE);
        m_view.m_nScrollOffset = firstRow;
        m_view.AdjustLayout(FALSE);
        m_frame.ShowWindow(SW_SHOWNA);
        m_frame.UpdateWindow();
    }
    HWND Window() const { return m_frame.GetSafeHwnd(); }

private:
    CWnd m_frame;
    CZUDPPlannerManagerCtrl m_planner;
    CZUDPPlannerViewDay m_view;
};

const COLORREF kBlue = RGB(168, 200, 240);
const COLORREF kGreen = RGB(176, 224, 168);
const COLORREF kRose = RGB(240, 184, 196);
const COLORREF kDurationBlue = RGB(32, 80, 176);
const COLORREF kDurationRed = RGB(200, 40, 40);

// An appointment of the colour given added to a planner control.
CZUDPAppointment* AddToControl(CZUDPPlannerManagerCtrl& planner, const COleDateTime& start, const COleDateTime& finish,
                               const char* text, COLORREF clr, BOOL bAllDay = FALSE)
{
    auto* app = new CZUDPAppointment;
    app->SetInterval(start, finish);
    app->SetAllDay(bAllDay);
    app->SetDescription(text);
    app->SetBackgroundColor(clr);
    planner.AddAppointment(app, FALSE, FALSE);
    return app;
}

// A planner control with its own views filling a bordered frame.
class PlannerControlFrame {
public:
    PlannerControlFrame(int width, int height)
    {
        frame.CreateEx(0, AfxRegisterWndClass(0), "planner control", WS_POPUP | WS_BORDER, 40, 40, width, height,
                       nullptr, nullptr);
        CRect client;
        frame.GetClientRect(client);
        planner.Create(WS_CHILD | WS_VISIBLE, client, &frame, 1);
    }
    ~PlannerControlFrame()
    {
        planner.DestroyWindow();
        frame.DestroyWindow();
    }
    CZUDPAppointment* Add(const COleDateTime& start, const COleDateTime& finish, const char* text, COLORREF clr,
                          BOOL bAllDay = FALSE)
    {
        return AddToControl(planner, start, finish, text, clr, bAllDay);
    }
    // The current view scrolled to the first row given and laid out, the
    // frame shown.
    void Show(int firstRow)
    {
        planner.GetCurrentView()->m_nScrollOffset = firstRow;
        planner.AdjustLayout(FALSE);
        frame.ShowWindow(SW_SHOWNA);
        frame.UpdateWindow();
    }

    CWnd frame;
    CZUDPPlannerManagerCtrl planner;
};

void FillOneDay(PlannerSheet& sheet)
{
    // Three all-day appointments: three rows of the band.
    sheet.Add(kShownDay, kShownDay, "Conference", kGreen, 0xFF000000, TRUE);
    sheet.Add(kShownDay, kShownDay, "Visitors on site", 0xFF000000, 0xFF000000, TRUE);
    sheet.Add(kShownDay, kShownDay, "Release day", kRose, 0xFF000000, TRUE);
    // Hidden above the rows shown.
    sheet.Add(Time(8, 6, 0), Time(8, 7, 0), "Early start", kBlue, kDurationBlue);
    // Three overlapping ones share the day.
    sheet.Add(Time(8, 9, 0), Time(8, 12, 0), "Design review", kBlue, kDurationBlue);
    sheet.Add(Time(8, 10, 0), Time(8, 11, 0), "Call with the plant", kGreen, kDurationRed);
    sheet.Add(Time(8, 11, 30), Time(8, 12, 30), "Lunch", kRose);
    // Off the slot boundaries: the times are written, the bar shows them.
    sheet.Add(Time(8, 13, 10), Time(8, 13, 50), "Short check", 0xFF000000, kDurationRed);
    // Zero length: the triangle.
    sheet.Add(Time(8, 15, 0), Time(8, 15, 0), "Reminder");
    sheet.Add(Time(8, 16, 0), Time(8, 17, 0), "Team meeting", kGreen, kDurationBlue);
    // Crossing midnight, and below the rows shown.
    sheet.Add(Time(8, 22, 0), Time(9, 2, 0), "Night shift", kRose, kDurationRed);
}

} // namespace

void ShootPlannerSheets(const GalleryPhotographer& photograph)
{
    ScopedSeam<COleDateTime()> now(g_plannerSeams.now, [] { return Time(8, 14, 30); });
    {
        // Half-hour slots, one day.
        PlannerSheet sheet(420, 560, 1, 1, 0);
        FillOneDay(sheet);
        sheet.Select(Time(8, 14, 0), Time(8, 14, 59));
        sheet.Show(16);
        photograph("planner-day", sheet.Window());
    }
    {
        PlannerSheet sheet(420, 560, 1, 3, 0);
        FillOneDay(sheet);
        sheet.Select(Time(8, 14, 0), Time(8, 14, 29));
        sheet.Show(52);
        photograph("planner-day-15-minutes", sheet.Window());
    }
    {
        // Five days with a long appointment and its duration strips, and the
        // midnight crossing seen on both days.
        PlannerSheet sheet(760, 520, 5, 1, 0);
        sheet.Add(Time(8, 10, 30), Time(10, 15, 0), "Trade fair", kGreen, kDurationBlue);
        sheet.Add(Time(9, 0, 0), Time(11, 0, 0), "Holiday", kRose, kDurationRed, TRUE);
        sheet.Add(Time(8, 9, 0), Time(8, 10, 0), "Review", kBlue, kDurationBlue);
        sheet.Add(Time(10, 22, 0), Time(11, 2, 0), "Night shift", kRose, kDurationRed);
        sheet.Add(Time(11, 9, 30), Time(11, 11, 0), "Audit", kBlue);
        sheet.Add(Time(12, 10, 0), Time(12, 10, 0), "Call back");
        sheet.Select(Time(9, 10, 0), Time(9, 11, 29));
        sheet.Show(18);
        photograph("planner-five-days", sheet.Window());
    }
    {
        PlannerSheet sheet(420, 560, 1, 1, ZUDP_PLANNER_DRAW_APP_GRADIENT_FILL | ZUDP_PLANNER_DRAW_APP_ROUNDED_CORNERS);
        FillOneDay(sheet);
        sheet.Show(16);
        photograph("planner-day-gradient-rounded", sheet.Window());
    }
    {
        PlannerSheet sheet(420, 560, 1, 1, ZUDP_PLANNER_DRAW_VIEW_NO_DURATION);
        FillOneDay(sheet);
        sheet.Show(16);
        photograph("planner-day-no-duration-strips", sheet.Window());
    }
    {
        PlannerSheet sheet(420, 560, 1, 1, 0);
        FillOneDay(sheet);
        CZUDPAppointment* selected = sheet.Add(Time(8, 18, 0), Time(8, 19, 0), "Selected one", kBlue, kDurationBlue);
        sheet.Show(28, selected);
        photograph("planner-day-selected", sheet.Window());
    }
    // The control with its own views: three days chosen as an interval,
    // then the work week and the whole week of the same days.
    for (int type : { 0, 1, 2 }) {
        PlannerControlFrame sheet(760, 520);
        sheet.Add(Time(8, 0, 0), Time(9, 0, 0), "Trade fair", kGreen, TRUE);
        sheet.Add(Time(8, 9, 0), Time(8, 11, 0), "Design review", kBlue);
        sheet.Add(Time(8, 10, 0), Time(8, 11, 30), "Call with the plant", kRose);
        sheet.Add(Time(9, 13, 0), Time(9, 14, 0), "Audit", kBlue);
        sheet.Add(Time(10, 10, 0), Time(10, 12, 0), "Team meeting", kGreen);
        CZUDPPlannerManagerCtrl& planner = sheet.planner;
        planner.SetDateInterval(Time(8, 0, 0), Time(10, 0, 0), FALSE);
        if (type != 0)
            planner.SetType(type, FALSE);
        planner.GetCurrentView()->SetSelection(Time(9, 15, 0), Time(9, 16, 0), FALSE);
        sheet.Show(16);
        static const char* const kNames[] = {"planner-control-three-days", "planner-control-work-week",
                                             "planner-control-week"};
        photograph(kNames[type], sheet.frame.GetSafeHwnd());
    }
    // The control showing one day: an all-day appointment, two side by
    // side, a zero-length one and a selected one with its grips.
    {
        PlannerControlFrame sheet(420, 520);
        sheet.Add(Time(8, 0, 0), Time(8, 0, 0), "Trade fair", kGreen, TRUE);
        sheet.Add(Time(8, 9, 0), Time(8, 11, 0), "Design review", kBlue);
        sheet.Add(Time(8, 9, 30), Time(8, 10, 30), "Call with the plant", kRose);
        sheet.Add(Time(8, 12, 0), Time(8, 12, 0), "Reminder", kGreen);
        CZUDPAppointment* selected = sheet.Add(Time(8, 13, 10), Time(8, 14, 20), "Firmware upload", kBlue);
        CZUDPPlannerManagerCtrl& planner = sheet.planner;
        planner.SetDateInterval(Time(8, 0, 0), Time(8, 0, 0), FALSE);
        planner.GetCurrentView()->m_nScrollOffset = 16;
        planner.AdjustLayout(FALSE);
        planner.SelectAppointment(selected, TRUE, FALSE);
        sheet.frame.ShowWindow(SW_SHOWNA);
        sheet.frame.UpdateWindow();
        planner.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        photograph("planner-control-one-day", sheet.frame.GetSafeHwnd());
    }
    // An appointment's tooltip: the control's own tooltip window, shown
    // for the box under the pointer after the tooltip's delay, with the
    // text the control gives it (times and the whole description, which
    // the narrow box cuts).
    {
        PlannerControlFrame sheet(420, 520);
        CZUDPAppointment* pointed =
            sheet.Add(Time(8, 9, 0), Time(8, 11, 0), "Firmware upload to the packing line controllers", kBlue);
        sheet.Add(Time(8, 9, 30), Time(8, 10, 30), "Call with the plant", kRose);
        sheet.Add(Time(8, 10, 0), Time(8, 11, 30), "Backup check", kGreen);
        CZUDPPlannerManagerCtrl& planner = sheet.planner;
        planner.SetDateInterval(Time(8, 0, 0), Time(8, 0, 0), FALSE);
        sheet.Show(16);
        // The paint after a layout gives the tooltip its tools.
        planner.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);

        CPoint point = pointed->GetTextRect(COleDateTime(0.0)).CenterPoint();
        point.y = pointed->GetTextRect(COleDateTime(0.0)).top + 6;
        POINT screen = point;
        ::ClientToScreen(planner.GetSafeHwnd(), &screen);
        ::SetCursorPos(screen.x, screen.y);
        ScopedSeam<BOOL(POINT*)> cursor(g_frameworkSeams.cursorPos, [screen](POINT* p) {
            *p = screen;
            return TRUE;
        });
        CToolTipCtrl* pTip = planner.GetToolTipCtrl();
        HWND tip = pTip != nullptr ? pTip->GetSafeHwnd() : nullptr;
        if (tip != nullptr) {
            // The pointer comes to rest on the box: the tooltip hears of it
            // as the control's messages pass by, and shows itself when its
            // delay has passed.
            MSG move = {};
            move.hwnd = planner.GetSafeHwnd();
            move.message = WM_MOUSEMOVE;
            move.lParam = MAKELPARAM(point.x, point.y);
            move.time = ::GetTickCount();
            move.pt = screen;
            planner.PreTranslateMessage(&move);
            const DWORD begun = ::GetTickCount();
            while (!::IsWindowVisible(tip) && ::GetTickCount() - begun < (DWORD)trovtest::kEventBoundMs) {
                MSG msg;
                while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                    ::TranslateMessage(&msg);
                    ::DispatchMessageA(&msg);
                }
                ::Sleep(10);
            }
        }
        photograph("planner-appointment-tooltip", tip != nullptr && ::IsWindowVisible(tip) ? tip : nullptr);
    }
    // The view host in a frame: a document's view holding the control,
    // laid out to the frame's client area, in the work week.
    {
        CFrameWnd frame;
        frame.CreateEx(0, AfxRegisterWndClass(0), "Planner", WS_OVERLAPPEDWINDOW, 60, 60, 720, 480, nullptr,
                       nullptr);
        CDocument document;
        CZUDPPlannerManagerView host;    // after the document: leaves it first
        CZUDPPlannerManagerView* view = &host;
        document.AddView(view);
        CRect client;
        frame.GetClientRect(client);
        const BOOL made = view->Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, client, &frame,
                                       AFX_IDW_PANE_FIRST);
        if (made) {
            CZUDPPlannerManagerCtrl& planner = view->GetManagerCtrl();
            AddToControl(planner, Time(6, 9, 0), Time(6, 10, 30), "Firmware rollout", kBlue);
            AddToControl(planner, Time(7, 11, 0), Time(7, 12, 0), "Plant visit", kGreen);
            AddToControl(planner, Time(8, 9, 0), Time(8, 11, 0), "Design review", kBlue);
            AddToControl(planner, Time(8, 10, 0), Time(8, 11, 30), "Call with the plant", kRose);
            AddToControl(planner, Time(10, 13, 0), Time(10, 14, 30), "Audit", kGreen);
            planner.SetDate(Time(8, 0, 0), FALSE);
            planner.SetType(CZUDPPlannerManagerCtrl::TypeWorkWeek, FALSE);
            planner.GetCurrentView()->m_nScrollOffset = 16;
            planner.AdjustLayout(FALSE);
        }
        frame.ShowWindow(SW_SHOWNA);
        frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME | RDW_ALLCHILDREN);
        photograph("planner-view-host", made ? frame.GetSafeHwnd() : nullptr);
        if (made)
            view->DestroyWindow();
        frame.DestroyWindow();
    }
}
