// A planner control whose parent ends it (its window and the object) as it
// hears of what the user's input changed, used with the system's own mouse
// and keys through the program's loop: an arrow key that moves the shown
// day, the wheel while an appointment's text is being edited, a click on a
// day's caption of the week view and on a week's caption of the month
// view.  The control goes, the program goes on, and nothing of the control
// is read or written after its parent was told (it is made where a read of
// its memory after its free faults).  The system's input goes to the
// desktop of the thread that sends it: the suite runs on a desktop of its
// own.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Seam.h"
#include "framework/win/WindowHelpers.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/UserHandWin.h"
#include "tests/ui/planner/PlannerTestSupport.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/planner/ZUDPAppointment.h"
#include "ui/planner/ZUDPAppointmentEdit.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"
#include "ui/planner/ZUDPPlannerView.h"

using plannertest::Date;

namespace {

// The program's window that holds the planner: on the message it is armed
// with, it ends the control, once.
class CEndingParent : public CWnd {
public:
    UINT m_endOn = 0;
    int m_nHeard = 0;
    std::unique_ptr<CZUDPPlannerManagerCtrl>* m_pCtrl = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != 0 && message == m_endOn) {
            ++m_nHeard;
            m_endOn = 0;
            if (m_pCtrl != nullptr && *m_pCtrl) {
                (*m_pCtrl)->DestroyWindow();
                m_pCtrl->reset();
            }
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A client point of the current view that is of the hit-test code; (-1, -1)
// when none is.
CPoint PointOfCode(CZUDPPlannerManagerCtrl& ctrl, int nCode)
{
    CZUDPPlannerView* pView = ctrl.GetCurrentView();
    CRect rect;
    ctrl.GetClientRect(rect);
    for (int y = rect.top + 1; pView != nullptr && y < rect.bottom; y += 2)
        for (int x = rect.left + 1; x < rect.right; x += 3)
            if (pView->HitTest(CPoint(x, y)) == nCode && pView->HitTest(CPoint(x + 2, y + 2)) == nCode)
                return CPoint(x + 1, y + 1);
    return CPoint(-1, -1);
}

} // namespace

TEST(PlannerParentEndsMouseTest, AControlItsParentEndsAsItHearsOfTheUsersChangeIsNotTouchedAfter)
{
    trovtest::InitFrameworkForTests();
    plannertest::ScopedPlannerLocale locale(plannertest::Locale24());
    ScopedSeam<COleDateTime()> clock(g_plannerSeams.now, [] { return Date(2024, 5, 15, 10, 0, 0); });
    CEndingParent parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "planner parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                                760, 600, nullptr, nullptr));
    ::SetForegroundWindow(parent.m_hWnd);
    std::unique_ptr<CZUDPPlannerManagerCtrl> ctrl;
    parent.m_pCtrl = &ctrl;
    {
        // What the first control of the process makes for all that follow
        // is made before the controls counted below.
        CZUDPPlannerManagerCtrl first;
        ASSERT_TRUE(first.Create(WS_CHILD, CRect(0, 0, 700, 520), &parent, 101));
        first.DestroyWindow();
    }
    trovtest::CScriptedApp app("Planner ended by its parent");
    trovtest::CSystemInputScope system;

    enum class Way { ArrowKey, WheelWhileEditing, DayCaption, WeekCaption, DayHeader };
    const struct {
        const char* what;
        Way way;
        int nType;           // the view shown
        const UINT* pEndOn;  // what the parent ends the control on
    } rows[] = {
        {"Right in the day view, the control ended as the date changes", Way::ArrowKey,
         CZUDPPlannerManagerCtrl::TypeDay, &ZUDP_PLANNER_DATE_CHANGED},
        {"the wheel while an appointment's text is edited, the control ended as the appointment is updated",
         Way::WheelWhileEditing, CZUDPPlannerManagerCtrl::TypeDay, &ZUDP_PLANNER_UPDATE_APPOINTMENT},
        {"a click on a day's caption in the week view, the control ended as the view type changes",
         Way::DayCaption, CZUDPPlannerManagerCtrl::TypeWeek, &ZUDP_PLANNER_TYPE_CHANGED},
        {"a click on a week's caption in the month view, the control ended as the view type changes",
         Way::WeekCaption, CZUDPPlannerManagerCtrl::TypeMonth, &ZUDP_PLANNER_TYPE_CHANGED},
        {"a click on the day view's header, an appointment selected, the control ended as it is deselected",
         Way::DayHeader, CZUDPPlannerManagerCtrl::TypeDay, &ZUDP_PLANNER_SELECT_APPOINTMENT},
    };
    std::deque<std::string> names;  // the rows' words, which stay where they are
    std::vector<trovtest::CScriptedApp::NamedStep> table;
    auto row = [&](const std::string& what, trovtest::CScriptedApp::Step run) {
        names.push_back(what);
        table.push_back({names.back().c_str(), std::move(run)});
    };
    HWND hCtrl = nullptr;
    CZUDPAppointment* pEdited = nullptr;
    for (int nRun = 1; nRun <= 2; ++nRun)
        for (const auto& r : rows) {
            const std::string prefix = std::string(r.what) + " (run " + std::to_string(nRun) + "): ";
            const Way way = r.way;
            const int nType = r.nType;
            const UINT* pEndOn = r.pEndOn;
            row(prefix + "the planner shows 15 May 2024", [&, way, nType] {
                {
                    trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
                    ctrl.reset(new CZUDPPlannerManagerCtrl);
                }
                app.Check(ctrl->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 520), &parent, 100) != FALSE,
                          "the planner was not made");
                hCtrl = ctrl->GetSafeHwnd();
                ctrl->SetTimeScale(1, FALSE);
                ctrl->SetWorkingHours(9.0, 18.0, FALSE);
                // The month view's weeks have their captions.
                ctrl->SetDrawFlags(ctrl->GetDrawFlags() | ZUDP_PLANNER_DRAW_VIEW_WEEK_BAR, FALSE, FALSE);
                ctrl->SetType(nType, FALSE);
                ctrl->SetDate(Date(2024, 5, 15), FALSE);
                pEdited = nullptr;
                if (way == Way::WheelWhileEditing || way == Way::DayHeader) {
                    pEdited = new CZUDPAppointment;
                    pEdited->SetInterval(Date(2024, 5, 15, 10, 0, 0), Date(2024, 5, 15, 12, 0, 0));
                    pEdited->SetDescription("Review");
                    app.Check(ctrl->AddAppointment(pEdited, TRUE, TRUE) != FALSE, "the appointment was not added");
                }
                ctrl->AdjustLayout(TRUE);
                if (way == Way::DayHeader && pEdited != nullptr)
                    ctrl->SelectAppointment(pEdited, TRUE, TRUE);
                ctrl->UpdateWindow();
                ctrl->SetFocus();
                parent.m_nHeard = 0;
            });
            switch (way) {
            case Way::ArrowKey:
                row(prefix + "Right pressed", [&, pEndOn] {
                    app.Check(::GetFocus() == hCtrl, "the planner does not have the keys");
                    parent.m_endOn = *pEndOn;
                    trovtest::HandKeyPress(hCtrl, VK_RIGHT);
                    app.NextWhen("the parent's answer", [&] { return parent.m_nHeard > 0; });
                });
                break;
            case Way::WheelWhileEditing:
                // A click selects it, a click on its text then edits it.
                row(prefix + "the appointment clicked", [&] {
                    trovtest::HandClickAt(hCtrl, pEdited->GetTextRect(COleDateTime(0.0)).CenterPoint());
                    app.NextWhen("the appointment selected", [&] { return pEdited->IsSelected() != FALSE; });
                });
                row(prefix + "its text clicked", [&] {
                    trovtest::HandClickAt(hCtrl, pEdited->GetTextRect(COleDateTime(0.0)).CenterPoint());
                    app.NextWhen("its edit", [&] { return pEdited->GetEditControl() != nullptr; });
                });
                row(prefix + "its text typed over", [&] {
                    CZUDPAppointmentEdit* pEdit = pEdited->GetEditControl();
                    app.Check(pEdit != nullptr && ::GetFocus() == pEdit->GetSafeHwnd(), "the edit does not have the keys");
                    if (pEdit != nullptr) {
                        pEdit->SendMessage(EM_SETSEL, 0, -1);
                        trovtest::HandTyping(pEdit->GetSafeHwnd(), "Plan");
                    }
                });
                row(prefix + "the wheel turned over the planner", [&, pEndOn] {
                    parent.m_endOn = *pEndOn;
                    trovtest::HandMoveTo(hCtrl, ctrl->GetViewRect().CenterPoint());
                    system.Mouse().Wheel(-WHEEL_DELTA);
                    app.NextWhen("the parent's answer", [&] { return parent.m_nHeard > 0; });
                });
                break;
            case Way::DayCaption:
            case Way::WeekCaption:
            case Way::DayHeader:
                row(prefix + "the caption clicked", [&, way, pEndOn] {
                    const CPoint at = PointOfCode(*ctrl, way == Way::DayCaption ? 7 : way == Way::WeekCaption ? 8 : 3);
                    app.Check(at.x >= 0, "the view shows no such caption");
                    parent.m_endOn = *pEndOn;
                    if (at.x >= 0)
                        trovtest::HandClickAt(hCtrl, at);
                    app.NextWhen("the parent's answer", [&] { return parent.m_nHeard > 0; });
                });
                break;
            }
            row(prefix + "the control gone, the program goes on", [&] {
                app.Check(parent.m_nHeard == 1, "the parent heard " + std::to_string(parent.m_nHeard) + " times");
                app.Check(ctrl == nullptr && !IsLiveWindow(hCtrl), "the control is still there");
                app.Check(IsLiveWindow(parent.GetSafeHwnd()), "the program's window is gone");
                const long nLeft = trovtest::FreedBlocksFaultOnThisThread::LiveBlocksMadeInside();
                app.Check(nLeft == 0, std::to_string(nLeft) + " blocks of the control are left");
                parent.m_endOn = 0;
            });
        }
    const std::vector<std::string> failures = app.RunTable(&parent, table);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    system.Mouse().ReleaseHeld();
    trovtest::PumpPending();
    if (ctrl && ctrl->GetSafeHwnd() != nullptr)
        ctrl->DestroyWindow();
    ctrl.reset();
    parent.DestroyWindow();
}
