// Sheets of the planner's week and work-week views and of its input: the
// week (Monday first) with captions, lines, a selected day and the down
// icons of hidden appointments; the work week; an appointment being
// resized with its grips; copies dragged over the all-day band; the
// in-place editor open over an appointment.  The clock stands at 14:30 on
// Wednesday 8 May 2024.
#include "tests/shot/GallerySheets.h"

#include "tests/common/ui/PlannerTestHelpers.h"

#include "framework/File.h"
#include "framework/Seam.h"
#include "framework/win/FrameworkSeams.h"
#include "ui/planner/ZUDPAppointmentEdit.h"
#include "ui/planner/ZUDPAppointmentStorage.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"
#include "ui/planner/ZUDPPlannerSeams.h"
#include "ui/planner/ZUDPPlannerViewDay.h"
#include "ui/planner/ZUDPPlannerViewWeek.h"
#include "ui/planner/ZUDPPlannerViewWorkWeek.h"

namespace {

// Month and year are fixed, so callers give a day of May 2024 only: 6 is a Monday, 8 the Wednesday
// on which the clock stands, 12 a Sunday.
COleDateTime InputSheetTime(int day, int hour, int minute) { return COleDateTime(2024, 5, day, hour, minute, 0); }

const COLORREF kInputBlue = RGB(168, 200, 240);
const COLORREF kInputGreen = RGB(176, 224, 168);
const COLORREF kInputRose = RGB(240, 184, 196);

// A frame holding a planner control whose current view is the one given.
class PlannerInputSheet {
public:
    // Builds the control with whatever view it starts with, then swaps in the caller's: the old
    // view is deactivated, the pointer replaced, and the date set before OnActivate. The sheet
    // keeps just a reference, so the view must be declared before the sheet and outlive it.
    PlannerInputSheet(int width, int height, CZUDPPlannerView& view) : m_view(view)
    {
        m_frame.CreateEx(0, AfxRegisterWndClass(0), "planner", WS_POPUP | WS_BORDER, 40, 40, width, height, nullptr,
                         nullptr);
        m_planner.m_TimeScale = 1;   // half-hour slots
        CRect client;
        m_frame.GetClientRect(client);
        m_planner.Create(WS_CHILD | WS_VISIBLE, client, &m_frame, 1);
        if (m_planner.GetCurrentView() != nullptr)
            m_planner.GetCurrentView()->OnDeactivate(&m_planner);
        m_planner.m_pCurrentView = &m_view;
        m_view.m_dtDate = InputSheetTime(8, 0, 0);
        m_view.OnActivate(&m_planner, nullptr);
    }
    // Undoes the constructor's swap. The drag copies and the activation are dropped while the
    // control still has its window, and the pointer is cleared before that window goes, so the
    // control is not left pointing at a view that belongs to the caller.
    ~PlannerInputSheet()
    {
        m_view.ClearDragAppointments();
        m_view.OnDeactivate(&m_planner);
        m_planner.m_pCurrentView = nullptr;
        m_planner.DestroyWindow();
        m_frame.DestroyWindow();
    }
    // The appointment is handed to the control's storage, and the returned pointer lets the caller
    // select or edit it while it is stored there. It has no place on the sheet until Layout runs.
    CZUDPAppointment* Add(const COleDateTime& start, const COleDateTime& finish, const char* text,
                          COLORREF background = 0xFF000000, BOOL bAllDay = FALSE)
    {
        auto* app = new CZUDPAppointment;
        app->SetInterval(start, finish);
        app->SetAllDay(bAllDay);
        app->SetDescription(text);
        app->SetBackgroundColor(background);
        m_planner.GetStorage()->Add(app);
        return app;
    }
    void Layout()
    {
        // The query comes first, so that the layout works on the appointments added since the last
        // one.
        m_view.QueryAppointments();
        m_view.AdjustLayout(FALSE);
    }
    void Show()
    {
        // Shown without being activated, then painted at once: RDW_UPDATENOW finishes the drawing
        // before the call returns, so a picture can follow without pumping messages.
        m_frame.ShowWindow(SW_SHOWNA);
        m_frame.UpdateWindow();
        m_planner.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    HWND Window() const { return m_frame.GetSafeHwnd(); }
    CZUDPPlannerManagerCtrl& Planner() { return m_planner; }

private:
    CWnd m_frame;
    CZUDPPlannerManagerCtrl m_planner;
    CZUDPPlannerView& m_view;
};

// Monday gets seven appointments, more than its cell in the week sheet has room for, which brings
// out the down icon. The entries of 11 and 12 May fall on the weekend.
void FillWeek(PlannerInputSheet& sheet)
{
    sheet.Add(InputSheetTime(6, 9, 0), InputSheetTime(6, 10, 0), "Planning", kInputBlue);
    sheet.Add(InputSheetTime(6, 11, 0), InputSheetTime(6, 12, 0), "Supplier call", kInputGreen);
    sheet.Add(InputSheetTime(6, 13, 0), InputSheetTime(6, 14, 0), "Line check");
    sheet.Add(InputSheetTime(6, 15, 0), InputSheetTime(6, 16, 0), "Controller update", kInputRose);
    sheet.Add(InputSheetTime(6, 16, 30), InputSheetTime(6, 17, 0), "Report");
    sheet.Add(InputSheetTime(6, 17, 30), InputSheetTime(6, 18, 0), "Hidden one");
    sheet.Add(InputSheetTime(6, 18, 0), InputSheetTime(6, 19, 0), "Another hidden one");
    sheet.Add(InputSheetTime(7, 0, 0), InputSheetTime(9, 0, 0), "Trade fair", kInputGreen, TRUE);
    sheet.Add(InputSheetTime(8, 10, 0), InputSheetTime(8, 11, 30), "Design review", kInputBlue);
    sheet.Add(InputSheetTime(10, 14, 0), InputSheetTime(10, 15, 0), "Release", kInputRose);
    sheet.Add(InputSheetTime(11, 10, 0), InputSheetTime(11, 12, 0), "Open day", kInputGreen);
    sheet.Add(InputSheetTime(12, 9, 0), InputSheetTime(12, 9, 30), "Backup check");
}

} // namespace

void ShootPlannerInputSheets(const GalleryPhotographer& photograph)
{
    // The replaced clock lasts for the whole function, so the blocks below share one "now". Each
    // block has its own view and sheet, torn down before the next begins.
    ScopedSeam<COleDateTime()> now(g_plannerSeams.now, [] { return InputSheetTime(8, 14, 30); });
    {
        // The first day of the week is shared state outside the sheet: the swap hands back the
        // former value, and the end of the block puts it back for whoever draws next.
        const int firstDay = SwapPlannerFirstDayOfWeek(1);
        CZUDPPlannerViewWeek week;
        PlannerInputSheet sheet(640, 420, week);
        FillWeek(sheet);
        sheet.Layout();
        // The same day as start and end selects one day, Thursday 9 May.
        week.SetSelection(InputSheetTime(9, 0, 0), InputSheetTime(9, 0, 0), FALSE);
        sheet.Show();
        photograph("planner-week", sheet.Window());
        sheet.Planner().m_bDrawFlagsFromManager = FALSE;
        sheet.Planner().m_dwDrawFlags =
            ZUDP_PLANNER_DRAW_VIEW_CAPTION_DAY_COMPACT | ZUDP_PLANNER_DRAW_VIEW_CAPTION_DAY_BOLD;
        // The caption flags changed after the first picture, so the sheet is laid out again before
        // it is painted for the second.
        sheet.Layout();
        sheet.Show();
        photograph("planner-week-two-part-captions", sheet.Window());
        SwapPlannerFirstDayOfWeek(firstDay);
    }
    {
        CZUDPPlannerViewWorkWeek workWeek;
        PlannerInputSheet sheet(760, 560, workWeek);
        FillWeek(sheet);
        sheet.Layout();
        sheet.Show();
        photograph("planner-work-week", sheet.Window());
    }
    {
        // The bottom edge of a selected appointment dragged down an hour.
        CZUDPPlannerViewDay day;
        PlannerInputSheet sheet(420, 560, day);
        CZUDPAppointment* pApp =
            sheet.Add(InputSheetTime(8, 10, 0), InputSheetTime(8, 11, 0), "Being resized", kInputBlue);
        sheet.Add(InputSheetTime(8, 13, 0), InputSheetTime(8, 14, 0), "Fixed", kInputGreen);
        // In half-hour slots 16 is 8:00, so the appointments at 10:00 and 13:00 come near the top
        // of the view.
        day.m_nScrollOffset = 16;
        sheet.Layout();
        sheet.Planner().SelectAppointment(pApp, TRUE, FALSE);
        // Laid out again after the selection, so that the rectangle read next is the current one.
        day.AdjustLayout(FALSE);
        const CRect box = pApp->GetDrawRect(InputSheetTime(8, 0, 0));
        // A rectangle's bottom lies just outside it, so bottom - 1 is the last pixel row of the
        // box, where its lower edge can be gripped. The point is turned into screen coordinates
        // because that is what a cursor query returns.
        POINT cursor = {box.CenterPoint().x, box.bottom - 1};
        ::ClientToScreen(sheet.Planner().GetSafeHwnd(), &cursor);
        {
            // The capture sees this point as the cursor position, whatever the real mouse does.
            // The real position is back at the end of the inner block, before the picture.
            ScopedSeam<BOOL(POINT*)> at(g_frameworkSeams.cursorPos, [cursor](POINT* p) {
                *p = cursor;
                return TRUE;
            });
            // Set by hand, as no button press goes through the control here; it is cleared again
            // after the picture.
            sheet.Planner().m_bCaptured = TRUE;
            day.StartCapture();
            // Two rows of half an hour make the hour: the edge goes from 11:00 to 12:00. The 2
            // extra pixels put the point inside a row instead of on its border.
            day.OnMouseMove(0, CPoint(box.CenterPoint().x, box.bottom + 2 * day.GetRowHeight() + 2));
        }
        sheet.Show();
        photograph("planner-day-resizing", sheet.Window());
        // Restoring comes before forgetting, since it needs the captured appointment that the next
        // call drops.
        day.RestoreCapturedAppointment();
        day.ForgetCapturedAppointment();
        sheet.Planner().m_bCaptured = FALSE;
    }
    {
        // A timed appointment of another planner dragged over Thursday's
        // all-day band: its copy is all-day there.
        CZUDPPlannerViewWorkWeek workWeek;
        PlannerInputSheet sheet(760, 560, workWeek);
        sheet.Add(InputSheetTime(7, 0, 0), InputSheetTime(7, 0, 0), "Audit", kInputGreen, TRUE);
        sheet.Add(InputSheetTime(9, 10, 0), InputSheetTime(9, 11, 0), "Review", kInputBlue);
        sheet.Layout();
        CZUDPAppointment dragged;
        // The dragged appointment lies on 1 May, outside the week shown, and is never added to the
        // sheet's storage, so what appears on Thursday comes from the drag alone.
        dragged.SetInterval(InputSheetTime(1, 9, 0), InputSheetTime(1, 10, 0));
        dragged.SetDescription("Dragged copy");
        dragged.SetBackgroundColor(kInputRose);
        CZUDPAppointmentArray apps;
        apps.Add(&dragged);
        COleDataSource source;
        source.CacheGlobalData(CLIPFORMAT(CZUDPPlannerManagerCtrl::GetClipboardFormat()), PlannerClipBlock(apps));
        COleDataObject data;
        // FALSE leaves the release of the data object to the source, which is declared first and
        // so outlives this wrapper.
        data.Attach(source.GetDataObject(), FALSE);
        // The day rectangles start at Monday, so index 3 is Thursday 9 May.
        const CRect& thursday = workWeek.GetDayRects()[3];
        // The all-day band begins under the day captions; 3 pixels further down is inside it.
        const CPoint band(thursday.left + 10, workWeek.GetTimeScaleRect().top + workWeek.GetHeaderBandHeight() + 3);
        workWeek.OnDragOver(&data, MK_CONTROL, band);
        // No drag loop runs here, so the effect is set by hand for the layout and painting below,
        // and reset after the picture.
        sheet.Planner().m_dragEffect = DROPEFFECT_COPY;
        workWeek.AdjustLayout(FALSE);
        sheet.Show();
        photograph("planner-drag-over-all-day-band", sheet.Window());
        sheet.Planner().m_dragEffect = DROPEFFECT_NONE;
    }
    {
        // Two appointments of another planner dragged over Tuesday's grid at
        // 10:00: their copies show where they would land.
        CZUDPPlannerViewWorkWeek workWeek;
        PlannerInputSheet sheet(760, 560, workWeek);
        sheet.Add(InputSheetTime(7, 9, 0), InputSheetTime(7, 10, 30), "Review", kInputBlue);
        sheet.Add(InputSheetTime(8, 11, 0), InputSheetTime(8, 12, 0), "Audit", kInputGreen);
        sheet.Layout();
        CZUDPAppointment first, second;
        first.SetInterval(InputSheetTime(9, 9, 0), InputSheetTime(9, 10, 0));
        first.SetDescription("Dragged copy");
        first.SetBackgroundColor(kInputRose);
        // Starts 90 minutes after the first one, so the picture shows how a dragged group is
        // spaced at its new place.
        second.SetInterval(InputSheetTime(9, 10, 30), InputSheetTime(9, 11, 0));
        second.SetDescription("Second copy");
        second.SetBackgroundColor(kInputRose);
        CZUDPAppointmentArray apps;
        apps.Add(&first);
        apps.Add(&second);
        COleDataSource source;
        source.CacheGlobalData(CLIPFORMAT(CZUDPPlannerManagerCtrl::GetClipboardFormat()), PlannerClipBlock(apps));
        COleDataObject data;
        data.Attach(source.GetDataObject(), FALSE);
        const CRect& tuesday = workWeek.GetDayRects()[1];
        // From midnight at the top, 20 half-hour rows reach 10:00; 3 more pixels put the point
        // inside that row.
        const CPoint grid(tuesday.left + 20, tuesday.top + 20 * workWeek.GetRowHeight() + 3);
        workWeek.OnDragOver(&data, MK_CONTROL, grid);
        sheet.Planner().m_dragEffect = DROPEFFECT_COPY;
        workWeek.AdjustLayout(FALSE);
        sheet.Show();
        photograph("planner-drag-over-day-grid", sheet.Window());
        sheet.Planner().m_dragEffect = DROPEFFECT_NONE;
    }
    {
        CZUDPPlannerViewDay day;
        PlannerInputSheet sheet(420, 560, day);
        CZUDPAppointment* pApp =
            sheet.Add(InputSheetTime(8, 10, 0), InputSheetTime(8, 11, 30), "Design review", kInputBlue);
        day.m_nScrollOffset = 16;
        sheet.Layout();
        sheet.Planner().SelectAppointment(pApp, TRUE, FALSE);
        sheet.Show();
        // The text rectangle is taken after the sheet is laid out and shown. A point inside it
        // then settles the edit rectangle, before the editor is opened.
        const CPoint inText = pApp->GetTextRect(COleDateTime(0.0)).CenterPoint();
        pApp->UpdateEditRect(inText);
        day.EditAppointment(pApp);
        // The editor may not have opened. The text is set in its control, not in the appointment.
        if (pApp->GetEditControl() != nullptr)
            pApp->GetEditControl()->SetWindowText("Design review, room 2");
        sheet.Show();
        photograph("planner-in-place-editor", sheet.Window());
        // Editing ends here, while the control's window and the view still exist; the sheet's
        // destructor takes both away from the appointment.
        pApp->EndEditing(TRUE);
    }
}
