// Escape typed while the mouse tracks something in a planner or a calendar
// of a library frame, in the program's own loop (CWinApp::Run with its
// idle passes and the frame's pre-translation): the press, a move, Escape
// where the keyboard focus is, and the release, as a person's mouse and
// keyboard post them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Seam.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/ui/planner/PlannerTestSupport.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/planner/ZUDPAppointment.h"
#include "ui/planner/ZUDPAppointmentMultiStorage.h"
#include "ui/planner/ZUDPAppointmentStorage.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"
#include "ui/planner/ZUDPPlannerSeams.h"
#include "ui/planner/ZUDPPlannerView.h"

using plannertest::Date;
using plannertest::Text;
using trovtest::CScriptedApp;
using Steps = std::vector<CScriptedApp::Step>;

namespace {

// A planner that notes the time intervals a mouse drag selected.
class CNotingPlanner : public CZUDPPlannerManagerCtrl {
public:
    std::vector<std::string> intervals;
    void OnSelectTimeInterval(COleDateTime dtStart, COleDateTime dtFinish) override
    {
        intervals.push_back(Text(dtStart) + " - " + Text(dtFinish));
        CZUDPPlannerManagerCtrl::OnSelectTimeInterval(dtStart, dtFinish);
    }
};

// What the mouse takes hold of: an appointment's edge (its hit code) or,
// with code 0, the empty grid for a selection.
struct PlannerDrag {
    const char* name;
    int type;                   // the view shown
    bool allDay;                // the appointment on 15 May: all day, else 10:00-11:00
    int grip;                   // hit code pressed; 0: an empty slot of the first day
    int toDay;                  // the shown day the mouse moves to (its middle)
};

class PlannerEscapeLoopTest : public ::testing::Test {
protected:
    PlannerEscapeLoopTest()
    {
        trovtest::InitFrameworkForTests();
        EXPECT_TRUE(m_frame.Create(nullptr, "planner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 860, 700)));
    }
    ~PlannerEscapeLoopTest() override
    {
        if (m_planner.GetSafeHwnd() != nullptr)
            m_planner.DestroyWindow();
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
        trovtest::PumpPending();
    }

    CZUDPPlannerView& View() { return *m_planner.GetCurrentView(); }
    HWND Hwnd() { return m_planner.GetSafeHwnd(); }

    // The view of the drag showing the week of 13 May with one appointment
    // on Wednesday the 15th.
    CZUDPAppointment* Show(const PlannerDrag& drag)
    {
        m_planner.RemoveAllAppointments(FALSE);
        if (drag.type == ZUDP_PLANNER_TYPE_MULTI) {
            m_planner.SetStorageRTC(RUNTIME_CLASS(CZUDPAppointmentMultiStorage), TRUE);
            auto* pMulti = static_cast<CZUDPAppointmentMultiStorage*>(m_planner.GetStorage());
            const COleDateTime noTime(0.0);
            pMulti->AddResource(1, new CZUDPAppointmentStorage, new CZUDPResourceInfo("Anna", noTime, noTime), TRUE);
            pMulti->AddResource(2, new CZUDPAppointmentStorage, new CZUDPResourceInfo("Bernd", noTime, noTime), TRUE);
            pMulti->SetCurrentResourceID(1);
        } else {
            m_planner.SetStorageRTC(RUNTIME_CLASS(CZUDPAppointmentStorage), TRUE);
        }
        m_planner.SetType(drag.type, FALSE);
        m_planner.SetDate(Date(2024, 5, 15), FALSE);
        if (drag.type == ZUDP_PLANNER_TYPE_DAY)
            m_planner.SetDateInterval(Date(2024, 5, 15), Date(2024, 5, 17), FALSE);
        auto* app = new CZUDPAppointment;
        if (drag.allDay) {
            app->SetInterval(Date(2024, 5, 15), Date(2024, 5, 15));
            app->SetAllDay(TRUE);
        } else {
            app->SetInterval(Date(2024, 5, 15, 10, 0, 0), Date(2024, 5, 15, 11, 0, 0));
        }
        app->SetDescription("Review");
        app->SetResourceID(drag.type == ZUDP_PLANNER_TYPE_MULTI ? 1 : 0);
        EXPECT_TRUE(m_planner.AddAppointment(app, TRUE, FALSE));
        m_planner.AdjustLayout(TRUE);
        // A selected appointment shows its edges to the mouse.
        if (drag.grip != 0)
            m_planner.SelectAppointment(app, TRUE, FALSE);
        // The grid from 8:00 on.
        View().OnScroll(MAKEWORD(0xFF, SB_THUMBPOSITION), 16, TRUE);
        m_planner.UpdateWindow();
        return app;
    }

    // Where the view draws the appointment (its first day's part).
    static CRect Box(CZUDPAppointment* app)
    {
        const CRect box = app->GetDrawRect(COleDateTime(0.0));
        return box.IsRectEmpty() ? app->GetDrawRect(app->GetStart()) : box;
    }
    // A point of the appointment's box where the view answers the hit
    // code; the middle of the box when there is none.
    CPoint GripPoint(CZUDPAppointment* app, int code)
    {
        CRect box = Box(app);
        box.InflateRect(3, 3);
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                if (View().HitTest(CPoint(x, y)) == code)
                    return CPoint(x, y);
        return box.CenterPoint();
    }
    // A point of the first shown day's grid that holds no appointment.
    CPoint EmptyPoint()
    {
        const CRect day = View().GetDayRects()[0];
        for (int y = day.bottom - 3; y > day.top; --y) {
            const CPoint at(day.left + day.Width() / 3, y);
            if (View().HitTest(at) < ZUDP_PLANNER_HIT_APPOINTMENT && !IsZero(View().GetDateFromPoint(at)))
                return at;
        }
        return day.CenterPoint();
    }
    static bool IsZero(const COleDateTime& date) { return date.m_dt == 0.0; }
    // The one appointment, found again in the storage each time.
    CZUDPAppointment* Stored()
    {
        CZUDPAppointmentArray stored;
        m_planner.GetStorage()->QueryAll(stored);
        return stored.GetSize() == 1 ? stored[0] : nullptr;
    }
    static std::string Interval(CZUDPAppointment* app)
    {
        return app == nullptr ? "none" : Text(app->GetStart()) + " - " + Text(app->GetFinish());
    }

    // Steps of one drag: the mouse onto where it begins, the press, a move
    // to the other day, Escape where the focus is, and the release there.
    // The mouse comes onto the place in a step of its own before the press:
    // it rested where the drag before let go, and a tip shown there may lie
    // over the place; it goes as the mouse comes.
    Steps DragSteps(const PlannerDrag& drag)
    {
        struct State {
            std::string interval;
            CRect box;
            CPoint from, to;
        };
        auto state = std::make_shared<State>();
        const std::string name = drag.name;
        return {
            [this, drag, state] {
                CZUDPAppointment* app = Show(drag);
                state->interval = Interval(app);
                state->box = Box(app);
                state->from = drag.grip != 0 ? GripPoint(app, drag.grip) : EmptyPoint();
                const CRect to = View().GetDayRects()[drag.toDay];
                state->to = drag.grip != 0 ? CPoint(to.CenterPoint().x, state->from.y + 60) : to.CenterPoint();
                m_app.Check(drag.grip == 0 || View().HitTest(state->from) == drag.grip,
                            std::string(drag.name) + ": the appointment's edge is found");
                trovtest::PostMouseMove(Hwnd(), state->from);
            },
            [this, state] {
                m_planner.intervals.clear();
                trovtest::PostPress(Hwnd(), state->from);
            },
            [this, name, state] {
                m_app.Check(m_planner.IsCapturing() != FALSE, name + ": the press captured the mouse");
                trovtest::PostMouse(WM_MOUSEMOVE, MK_LBUTTON, Hwnd(), state->to);
            },
            [this, drag, name, state] {
                if (drag.grip != 0)
                    m_app.Check(Interval(Stored()) != state->interval,
                                name + ": the move resized the appointment to " + Interval(Stored()));
                m_app.Check(::GetFocus() == Hwnd(), name + ": the planner has the focus");
                trovtest::PostKeyToFocus(VK_ESCAPE);
            },
            [this, name, state] {
                m_app.Check(m_planner.IsCapturing() == FALSE && ::GetCapture() != Hwnd(),
                            name + ": Escape ended the capture");
                m_app.Check(Interval(Stored()) == state->interval,
                            name + ": Escape put the appointment back, it is " + Interval(Stored()));
                m_app.Check(Stored() != nullptr && Box(Stored()) == state->box,
                            name + ": the appointment is drawn where it was");
                trovtest::PostRelease(Hwnd(), state->to);
            },
            [this, name, state] {
                m_app.Check(m_planner.intervals.empty(),
                            name + ": the release after Escape reported " +
                                (m_planner.intervals.empty() ? std::string() : m_planner.intervals.front()));
                m_app.Check(Interval(Stored()) == state->interval, name + ": the stored appointment kept its times");
            },
        };
    }

    void Run(const Steps& steps)
    {
        const std::vector<std::string> failures = m_app.RunScript(&m_frame, steps);
        EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
    }

    plannertest::ScopedPlannerLocale m_locale{plannertest::Locale24()};
    ScopedSeam<COleDateTime()> m_clock{g_plannerSeams.now, [] { return Date(2024, 5, 15, 9, 0, 0); }};
    CScriptedApp m_app;
    CZUDPFrameWnd m_frame;
    CNotingPlanner m_planner;
};

} // namespace

// Every tracking of the planner's mouse, in every view: resizing an
// appointment by an edge and dragging a selection over the slots.
TEST_F(PlannerEscapeLoopTest, EscapeEndsEveryMouseTrackingOfThePlannerLeavingItAsBefore)
{
    ASSERT_TRUE(m_planner.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &m_frame, 7));
    const int bottom = ZUDP_PLANNER_HIT_APPOINTMENT_BOTTOM;
    const int right = ZUDP_PLANNER_HIT_APPOINTMENT_RIGHT;
    const PlannerDrag drags[] = {
        {"day view, bottom edge into the next day", ZUDP_PLANNER_TYPE_DAY, false, bottom, 1},
        {"day view, top edge", ZUDP_PLANNER_TYPE_DAY, false, ZUDP_PLANNER_HIT_APPOINTMENT_TOP, 0},
        {"day view, a selection over two days", ZUDP_PLANNER_TYPE_DAY, false, 0, 1},
        {"work week, bottom edge into Friday", ZUDP_PLANNER_TYPE_WORK_WEEK, false, bottom, 4},
        {"work week, a selection", ZUDP_PLANNER_TYPE_WORK_WEEK, false, 0, 3},
        {"week, right edge of an all-day appointment", ZUDP_PLANNER_TYPE_WEEK, true, right, 4},
        {"week, a selection", ZUDP_PLANNER_TYPE_WEEK, false, 0, 5},
        {"month, right edge of an all-day appointment", ZUDP_PLANNER_TYPE_MONTH, true, right, 20},
        {"month, a selection", ZUDP_PLANNER_TYPE_MONTH, false, 0, 12},
        {"resources, bottom edge", ZUDP_PLANNER_TYPE_MULTI, false, bottom, 0},
        {"resources, a selection", ZUDP_PLANNER_TYPE_MULTI, false, 0, 0},
    };
    Steps steps;
    for (const PlannerDrag& drag : drags) {
        const Steps one = DragSteps(drag);
        steps.insert(steps.end(), one.begin(), one.end());
    }
    Run(steps);
}
