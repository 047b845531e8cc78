// A parent whose handler of a planner notification re-queries the shown
// range (which deletes the queried occurrences of a recurring series) or
// empties the storage: the gestures that kept an appointment across the
// notification (a resize, an in-place edit, Tab, the right button, an
// update) end without touching it, or find it again among the queried
// ones.  The appointments poison themselves when deleted, so a read or a
// write through a stale pointer shows.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/win/Wnd.h"
#include "tests/ui/planner/PlannerPoisonedAppointment.h"
#include "tests/ui/planner/PlannerViewTestSupportWin.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/planner/ZUDPAppointmentEdit.h"
#include "ui/planner/ZUDPRecurrence.h"
#include "ui/planner/ZUDPRecurrenceRule.h"

using namespace plannerviewtest;
using plannertest::Date;

namespace {

// Records the planner's messages; the action set for a message runs once,
// inside the first handler of it, and the first handler answers the reply
// set for the message (0 otherwise).
class CRequeryParent : public CWnd {
public:
    // Kept in order of arrival, messages sent from inside a running action included. Fresh empties
    // it before it calls Make, so what Make causes is recorded too.
    std::vector<UINT> m_received;
    // At most one action per message; setting another replaces it. The entry stays in the map once
    // run, but holds an empty function.
    std::map<UINT, std::function<void()>> m_actions;
    // Unlike an action, a used reply is erased, so the second message of that kind gets 0 again.
    std::map<UINT, LRESULT> m_replies;

    int Count(UINT message) const
    {
        int n = 0;
        for (UINT m : m_received)
            n += m == message ? 1 : 0;
        return n;
    }

protected:
    // Messages from 0xC000 to 0xFFFF, the range of registered window messages, are recorded and
    // answered here and do not reach CWnd. The rest take the normal path, so the window can be
    // created and destroyed as usual.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= 0xC000 && message <= 0xFFFF) {
            m_received.push_back(message);
            auto action = m_actions.find(message);
            if (action != m_actions.end() && action->second) {
                // The function is moved out of reach before it runs: the action calls back into
                // the planner, which may send the same message again, and that nested message must
                // find no action or it would recurse.
                auto run = action->second;
                action->second = nullptr;
                run();
            }
            // Looked up only after the action has run, so a reply that the action itself sets for
            // this message is still used.
            auto reply = m_replies.find(message);
            if (reply != m_replies.end()) {
                // Copied before the erase, which destroys the entry that reply points to.
                const LRESULT answer = reply->second;
                m_replies.erase(reply);
                return answer;
            }
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// What the parent does to the planner in the middle of a notification. Requery replaces the
// queried occurrences while the storage keeps the series; RemoveAll leaves nothing to find again.
enum class Action { Requery, RemoveAll };

const char* Name(Action action) { return action == Action::Requery ? "re-query" : "remove all"; }

// Fixture that puts the day view's planner under a CRequeryParent. A test arms an action with Act,
// performs one gesture, then looks its appointments up afresh, because pointers to occurrences
// taken before the gesture may point to deleted objects.
class PlannerRequeryTest : public PlannerViewTest {
protected:
    PlannerRequeryTest()
        : m_cursor(g_frameworkSeams.cursorPos, [this](POINT* point) {
              // Tests set the cursor in planner client coordinates, and the conversion happens at
              // each query, so it stays right wherever the window stands. Without a planner window
              // the point is returned as it is.
              POINT p = m_cursorClient;
              if (m_planner.GetSafeHwnd() != nullptr)
                  ::ClientToScreen(m_planner.GetSafeHwnd(), &p);
              *point = p;
              return TRUE;
          })
    {
    }
    void SetUp() override
    {
        // These are statics shared by all tests in the process. The live count has to start from
        // zero because TearDown compares it with zero.
        CPoisonedAppointment::s_live = 0;
        CPoisonedAppointment::s_recycle = false;
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "planner parent", WS_POPUP, 0, 0, 600, 1000,
                                      nullptr, nullptr));
    }
    // The planner goes before its parent: as a child window it would otherwise be destroyed along
    // with m_parent. The live count is read last, when both windows are gone, so an appointment
    // that nobody freed shows up as a leak.
    void TearDown() override
    {
        // As the fixture's end does, while the parent still answers.
        if (m_planner.GetSafeHwnd() != nullptr) {
            m_day.OnDeactivate(&m_planner);
            m_planner.m_pCurrentView = nullptr;
            m_planner.DestroyWindow();
        }
        m_parent.DestroyWindow();
        EXPECT_EQ(0, CPoisonedAppointment::s_live) << "appointments left alive";
        EXPECT_TRUE(CPoisonedAppointment::PoisonIntact()) << "a deleted appointment was written";
        // Reset here as well as in the tests, because a failing ASSERT leaves a test before it
        // reaches its own reset.
        CPoisonedAppointment::s_recycle = false;
        CPoisonedAppointment::Bury();
    }
    // A day view of 30-minute slots over the days, in the recording parent,
    // showing a daily series 10:00-11:00 from Monday on.
    void Make(const COleDateTime& start, int days)
    {
        Create(600, 1000, start, days);
        m_planner.m_TimeScale = 1;
        // Makes the recording window the planner's parent, so that the notifications reach
        // CRequeryParent::WindowProc.
        m_planner.SetParent(&m_parent);
        auto* master = new CPoisonedAppointment;
        CZUDPRecurrenceRuleDaily rule;
        rule.SetDateStart(kMonday);
        // Times are fractions of a day: 10.0 / 24 is 10:00 and 11.0 / 24 is 11:00. The tests rely
        // on 11:00 as the finish of an unchanged occurrence.
        rule.SetTimeStart(COleDateTimeSpan(10.0 / 24));
        rule.SetTimeFinish(COleDateTimeSpan(11.0 / 24));
        rule.SetID(ZUDP_RECURRENCE_RULE_DAILY);
        auto* series = new CZUDPRecurrence;
        series->SetRule(&rule);
        master->SetRecurrence(series);
        master->SetDescription("daily");
        ASSERT_TRUE(m_planner.GetStorage()->Add(master));
        Relayout();
        m_day.SetSelection(start, start, FALSE);
    }
    // Make on a new control (the one of a previous case is destroyed).
    void Fresh(const COleDateTime& start, int days)
    {
        if (m_planner.GetSafeHwnd() != nullptr) {
            m_day.OnDeactivate(&m_planner);
            m_planner.m_pCurrentView = nullptr;
            m_planner.DestroyWindow();
        }
        if (m_host.GetSafeHwnd() != nullptr)
            m_host.DestroyWindow();
        // Cleared after the old planner is destroyed and before the new one is made: an action
        // left over from the last case must not run during Make, and messages from the teardown
        // must not be counted.
        m_parent.m_actions.clear();
        m_parent.m_replies.clear();
        m_parent.m_received.clear();
        Make(start, days);
    }
    // The queried occurrence of the day (null when there is none).
    CZUDPAppointment* OccurrenceOn(const COleDateTime& day)
    {
        const CZUDPAppointmentArray& queried = m_planner.GetQueriedAppointments();
        for (INT_PTR i = 0; i < queried.GetSize(); ++i) {
            if (queried[i]->IsRecurrenceClone() && PlannerDates::IsSameDay(queried[i]->GetRecurrenceDate(), day))
                return queried[i];
        }
        return nullptr;
    }
    // Arms the action for the next message of this kind only. Call it as late as possible, since
    // any earlier gesture that sends the message would use the action up.
    void Act(UINT message, Action action)
    {
        m_parent.m_actions[message] = [this, action] {
            if (action == Action::Requery)
                m_planner.RequeryAppointments();
            else
                m_planner.RemoveAllAppointments(FALSE);
        };
    }
    // Null both for an empty selection and for more than one appointment, so a non-null result
    // also proves that nothing else is selected.
    CZUDPAppointment* SelectedOnly()
    {
        CList<CZUDPAppointment*, CZUDPAppointment*>& selected = m_planner.GetSelectedAppointments();
        return selected.GetCount() == 1 ? selected.GetHead() : nullptr;
    }

    CRequeryParent m_parent;
    POINT m_cursorClient = { 0, 0 };

private:
    // Declared last so that it is destroyed first: the replacement function reads m_cursorClient
    // and must be gone before that member is.
    ScopedSeam<BOOL(POINT*)> m_cursor;
};

// One point at which the parent interferes, and how. The before-update message comes while the
// change can still be refused, the other one after it was stored.
struct NotificationCase {
    UINT message;
    Action action;
};

std::string CaseName(const NotificationCase& c)
{
    return std::string(c.message == ZUDP_PLANNER_BEFORE_UPDATE_APPOINTMENT ? "before update" : "after update") +
           ", " + Name(c.action);
}

// Both messages crossed with both actions, giving four cases. The tests that loop over them derive
// the expected outcome from the message and the action.
std::vector<NotificationCase> UpdateCases()
{
    return { { ZUDP_PLANNER_BEFORE_UPDATE_APPOINTMENT, Action::Requery },
             { ZUDP_PLANNER_UPDATE_APPOINTMENT, Action::Requery },
             { ZUDP_PLANNER_BEFORE_UPDATE_APPOINTMENT, Action::RemoveAll },
             { ZUDP_PLANNER_UPDATE_APPOINTMENT, Action::RemoveAll } };
}

} // namespace

TEST_F(PlannerRequeryTest, AResizeEndsWithoutTheOccurrenceTheParentsHandlerDeleted)
{
    for (const NotificationCase& c : UpdateCases()) {
        SCOPED_TRACE(CaseName(c));
        Fresh(kWednesday, 1);
        m_day.SetSelection(OnWed(8, 0), OnWed(8, 0), FALSE);
        CZUDPAppointment* pApp = OccurrenceOn(kWednesday);
        ASSERT_NE(nullptr, pApp);
        const CRect box = pApp->GetDrawRect(kWednesday);
        // One pixel above the lower edge, which the view must report as the bottom grip; the
        // assertion below makes sure that a resize begins and not a move.
        m_cursorClient = CPoint(box.CenterPoint().x, box.bottom - 1);
        ASSERT_EQ(ZUDP_PLANNER_HIT_APPOINTMENT_BOTTOM, m_day.HitTest(CPoint(m_cursorClient)));
        // The view is driven directly, without mouse messages to the planner, so the test sets and
        // clears the planner's capture flag itself.
        m_planner.m_bCaptured = TRUE;
        m_day.StartCapture();
        const CRect& column = m_day.GetDayRects()[0];
        // Slot 25 of 30 minutes runs from 12:30 to 13:00, and a resize takes in the whole slot, so
        // the finish becomes 13:00. Subtracting the scroll position turns the slot of the day into
        // a visible row, and the 2 extra pixels land inside it.
        m_day.OnMouseMove(0, CPoint(column.left + 10,
                                    column.top + (25 - m_day.GetScrollPosition()) * m_day.GetRowHeight() + 2));
        ASSERT_EQ(OnWed(13, 0), pApp->GetFinish());

        // Armed only after the drag, so it is the end of the capture that meets the action. From
        // StopCapture on pApp may be deleted, and the test does not touch it again.
        Act(c.message, c.action);
        m_day.StopCapture();
        m_planner.m_bCaptured = FALSE;

        EXPECT_TRUE(CPoisonedAppointment::PoisonIntact());
        EXPECT_EQ(nullptr, m_day.m_pCapturedAppointment);
        // The selection must still hold real dates, although the occurrence the gesture worked on
        // is gone.
        EXPECT_EQ(COleDateTime::valid, m_day.GetSelectionStart().GetStatus());
        EXPECT_EQ(COleDateTime::valid, m_day.GetSelectionEnd().GetStatus());
        CZUDPAppointment* now = OccurrenceOn(kWednesday);
        if (c.action == Action::RemoveAll) {
            EXPECT_EQ(nullptr, now);
            continue;
        }
        // A re-query builds Wednesday's occurrence again from the storage, so its finish tells
        // what was stored: 11:00 if the update was refused, 13:00 if it went through.
        ASSERT_NE(nullptr, now);
        // Refused before the change was stored; stored when the parent
        // re-queried afterwards.
        EXPECT_EQ(c.message == ZUDP_PLANNER_UPDATE_APPOINTMENT ? OnWed(13, 0) : OnWed(11, 0), now->GetFinish());
    }
}

TEST_F(PlannerRequeryTest, EndingAnEditWhoseParentRequeriedTouchesNothingOfTheOccurrence)
{
    for (const NotificationCase& c : UpdateCases()) {
        SCOPED_TRACE(CaseName(c));
        Fresh(kWednesday, 1);
        trovtest::DibCanvas canvas(600, 1000);
        Render(canvas);   // places the edit rectangle
        CZUDPAppointment* pApp = OccurrenceOn(kWednesday);
        ASSERT_NE(nullptr, pApp);
        m_planner.SelectAppointment(pApp, TRUE, FALSE);
        ASSERT_TRUE(pApp->BeginEditing(&m_planner));
        pApp->GetEditControl()->SetWindowText("renamed");

        Act(c.message, c.action);
        // The action deletes the very object whose method is running. EndEditing must therefore
        // finish without reading or writing its own members after the notification, and still
        // return TRUE.
        EXPECT_TRUE(pApp->EndEditing(FALSE));

        EXPECT_TRUE(CPoisonedAppointment::PoisonIntact());
        // Asks the planner window for the editor's child control, because pApp may no longer be
        // asked.
        EXPECT_EQ(nullptr, ::GetDlgItem(m_planner.GetSafeHwnd(), 2)) << "the editor is closed";
        CZUDPAppointment* now = OccurrenceOn(kWednesday);
        if (c.action == Action::RemoveAll) {
            EXPECT_EQ(nullptr, now);
            continue;
        }
        ASSERT_NE(nullptr, now);
        EXPECT_STREQ(c.message == ZUDP_PLANNER_UPDATE_APPOINTMENT ? "renamed" : "daily",
                     static_cast<LPCSTR>(now->GetDescription()));
    }
}

// The counterpart of the test above: an appointment that is itself in the storage is not deleted
// by a re-query. The editor must then be detached from it as well, which is why pApp can be read
// after EndEditing here.
TEST_F(PlannerRequeryTest, AnEditOfAStoredAppointmentThatOutlivesTheRequeryIsClosed)
{
    Make(kWednesday, 1);
    CZUDPAppointment* pApp = Add(OnWed(14, 0), OnWed(15, 0), "stored");
    trovtest::DibCanvas canvas(600, 1000);
    Render(canvas);
    m_planner.SelectAppointment(pApp, TRUE, FALSE);
    ASSERT_TRUE(pApp->BeginEditing(&m_planner));
    pApp->GetEditControl()->SetWindowText("renamed");
    // This message follows the storing of the change, so the new description is expected to
    // remain.
    Act(ZUDP_PLANNER_UPDATE_APPOINTMENT, Action::Requery);
    EXPECT_TRUE(pApp->EndEditing(FALSE));
    EXPECT_EQ(nullptr, pApp->GetEditControl());
    EXPECT_EQ(nullptr, ::GetDlgItem(m_planner.GetSafeHwnd(), 2));
    EXPECT_STREQ("renamed", static_cast<LPCSTR>(pApp->GetDescription()));
}

TEST_F(PlannerRequeryTest, TabFindsTheAppointmentToSelectAgainAfterTheDeselectNotifications)
{
    struct Case {
        const char* name;
        bool bothSelected;   // else Wednesday's alone: Tab moves to Thursday's
        Action action;
    };
    const Case cases[] = {
        { "two selected, re-query", true, Action::Requery },
        { "two selected, remove all", true, Action::RemoveAll },
        { "one selected, re-query", false, Action::Requery },
        { "one selected, remove all", false, Action::RemoveAll },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(kWednesday, 2);
        CZUDPAppointment* wednesday = OccurrenceOn(kWednesday);
        CZUDPAppointment* thursday = OccurrenceOn(Date(2024, 5, 9));
        ASSERT_NE(nullptr, wednesday);
        ASSERT_NE(nullptr, thursday);
        // Tab is expected to go from Wednesday's to Thursday's, which needs the queried array to
        // be in order of start.
        ASSERT_LT(m_planner.GetQueriedAppointments()[0]->GetStart(), m_planner.GetQueriedAppointments()[1]->GetStart());
        m_planner.SelectAppointment(wednesday, TRUE, FALSE);
        if (c.bothSelected)
            m_planner.SelectAppointment(thursday, TRUE, FALSE);

        // Armed after the selections above, since those send the select message too. The first one
        // that Tab causes then runs the action, while the old selection is being dropped.
        Act(ZUDP_PLANNER_SELECT_APPOINTMENT, c.action);
        // SendMessage returns only when the key has been handled, so the checks can follow at
        // once.
        m_planner.SendMessage(WM_KEYDOWN, VK_TAB, 0);

        EXPECT_TRUE(CPoisonedAppointment::PoisonIntact());
        if (c.action == Action::RemoveAll) {
            EXPECT_EQ(0, m_planner.GetSelectedAppointmentsCount());
            continue;
        }
        CZUDPAppointment* selected = SelectedOnly();
        ASSERT_NE(nullptr, selected);
        // Compared with a fresh lookup, because the pointer named thursday dates from before the
        // re-query.
        EXPECT_EQ(OccurrenceOn(Date(2024, 5, 9)), selected) << "Thursday's occurrence of the new query";
        EXPECT_TRUE(selected->IsSelected());
    }
}

TEST_F(PlannerRequeryTest, TheRightButtonFindsTheClickedOccurrenceAgainAfterTheDeselectNotifications)
{
    for (Action action : { Action::Requery, Action::RemoveAll }) {
        SCOPED_TRACE(Name(action));
        Fresh(kWednesday, 2);
        CZUDPAppointment* wednesday = OccurrenceOn(kWednesday);
        CZUDPAppointment* thursday = OccurrenceOn(Date(2024, 5, 9));
        ASSERT_NE(nullptr, thursday);
        // The point is worked out while Thursday's occurrence is alive. Only the point is used
        // after the re-query, and the new occurrence is drawn in the same place.
        const CPoint onThursday = thursday->GetDrawRect(Date(2024, 5, 9)).CenterPoint();
        ASSERT_EQ(thursday, m_day.GetAppointmentFromPoint(onThursday));
        // With Wednesday's selected, a right click on Thursday's has to deselect it first, and
        // that notification is what runs the action.
        m_planner.SelectAppointment(wednesday, TRUE, FALSE);

        Act(ZUDP_PLANNER_SELECT_APPOINTMENT, action);
        m_day.OnRButtonDown(0, onThursday);

        EXPECT_TRUE(CPoisonedAppointment::PoisonIntact());
        if (action == Action::RemoveAll) {
            EXPECT_EQ(0, m_planner.GetSelectedAppointmentsCount());
            continue;
        }
        CZUDPAppointment* selected = SelectedOnly();
        ASSERT_NE(nullptr, selected);
        EXPECT_EQ(OccurrenceOn(Date(2024, 5, 9)), selected);
        EXPECT_TRUE(selected->IsSelected());
    }
}

TEST_F(PlannerRequeryTest, AnUpdateWhoseParentRequeriedFirstIsRefusedEvenWhenTheAddressCameBack)
{
    for (Action action : { Action::Requery, Action::RemoveAll }) {
        SCOPED_TRACE(Name(action));
        Fresh(kWednesday, 1);
        // Fresh leaves the messages sent during Make in the record; they are dropped so that the
        // count below covers the update alone.
        m_parent.m_received.clear();
        // Makes a new appointment take the address of a deleted one. Comparing pointers then
        // cannot tell the old occurrence from the new one, so the update has to notice the
        // re-query in some other way.
        CPoisonedAppointment::s_recycle = true;
        CZUDPAppointment* pApp = OccurrenceOn(kWednesday);
        ASSERT_NE(nullptr, pApp);
        const COleDateTime start = pApp->GetStart();
        // Changes the occurrence in memory from 11:00 to 12:00 without telling the planner;
        // UpdateAppointment is what would store it.
        pApp->SetInterval(start, OnWed(12, 0));

        Act(ZUDP_PLANNER_BEFORE_UPDATE_APPOINTMENT, action);
        EXPECT_FALSE(m_planner.UpdateAppointment(pApp, start, FALSE, FALSE));
        EXPECT_EQ(0, m_parent.Count(ZUDP_PLANNER_UPDATE_APPOINTMENT));
        if (action == Action::Requery) {
            // Equal addresses show that the hard case really arose. The finish of 11:00 then shows
            // a newly built occurrence that did not receive the 12:00 of the old one.
            ASSERT_EQ(pApp, OccurrenceOn(kWednesday)) << "the new occurrence took the old one's address";
            EXPECT_EQ(OnWed(11, 0), OccurrenceOn(kWednesday)->GetFinish()) << "nothing was stored";
        }
        CPoisonedAppointment::s_recycle = false;
    }
}

TEST_F(PlannerRequeryTest, ClosingTheEditorStopsItsWalkWhenTheParentRequeried)
{
    for (const NotificationCase& c : UpdateCases()) {
        SCOPED_TRACE(CaseName(c));
        // Wednesday's occurrence is edited; Thursday's comes after it in the
        // queried array, and a re-query deletes it.
        Fresh(kWednesday, 2);
        trovtest::DibCanvas canvas(600, 1000);
        Render(canvas);
        CZUDPAppointment* pApp = OccurrenceOn(kWednesday);
        ASSERT_NE(nullptr, pApp);
        // The edited occurrence must come first, so that the walk over the array still has
        // Thursday's ahead of it when the action deletes both.
        ASSERT_EQ(pApp, m_planner.GetQueriedAppointments()[0]);
        ASSERT_NE(nullptr, OccurrenceOn(Date(2024, 5, 9)));
        m_planner.SelectAppointment(pApp, TRUE, FALSE);
        ASSERT_TRUE(pApp->BeginEditing(&m_planner));
        pApp->GetEditControl()->SetWindowText("renamed");

        Act(c.message, c.action);
        m_day.CloseAppointmentEdit();

        EXPECT_TRUE(CPoisonedAppointment::PoisonIntact());
        EXPECT_EQ(nullptr, ::GetDlgItem(m_planner.GetSafeHwnd(), 2)) << "the editor is closed";
        // A single notification means the edit was ended once and the walk did not offer an update
        // for a second appointment.
        EXPECT_EQ(1, m_parent.Count(c.message));
    }
}

TEST_F(PlannerRequeryTest, ACutWhoseParentRequeriedOnTheDeselectRemovesNoNewOccurrence)
{
    for (Action action : { Action::Requery, Action::RemoveAll }) {
        SCOPED_TRACE(Name(action));
        Fresh(kWednesday, 1);
        CPoisonedAppointment::s_recycle = true;
        CZUDPAppointment* pApp = OccurrenceOn(kWednesday);
        ASSERT_NE(nullptr, pApp);
        m_planner.SelectAppointment(pApp, TRUE, FALSE);

        // The cut selects again what it wrote: the deselect before it
        // re-queries, and the new occurrence takes the old one's address.
        Act(ZUDP_PLANNER_SELECT_APPOINTMENT, action);
        m_planner.EditCut();
        CPoisonedAppointment::s_recycle = false;

        EXPECT_TRUE(CPoisonedAppointment::PoisonIntact());
        // The new occurrence has the address of the cut one but was not what the user selected, so
        // the parent must not even be asked about removing it.
        EXPECT_EQ(0, m_parent.Count(ZUDP_PLANNER_REMOVE_APPOINTMENT)) << "nothing was offered for removal";
        if (action == Action::Requery) {
            EXPECT_NE(nullptr, OccurrenceOn(kWednesday)) << "the series keeps Wednesday";
        }
    }
}

TEST_F(PlannerRequeryTest, ARefusedChangeOfAStoredAppointmentThatOutlivesTheRequeryIsPutBack)
{
    // Both gestures change the appointment in memory before the parent is asked: the resize its
    // finish, the edit its description. A refusal has to restore whichever was changed.
    for (bool resize : { true, false }) {
        SCOPED_TRACE(resize ? "resize" : "in-place edit");
        Fresh(kWednesday, 1);
        CZUDPAppointment* pApp = Add(OnWed(14, 0), OnWed(15, 0), "stored");
        trovtest::DibCanvas canvas(600, 1000);
        Render(canvas);
        // The parent re-queries before the update: the change is refused,
        // and the stored appointment is still the queried one.
        Act(ZUDP_PLANNER_BEFORE_UPDATE_APPOINTMENT, Action::Requery);
        if (resize) {
            m_day.SetSelection(OnWed(8, 0), OnWed(8, 0), FALSE);
            const CRect box = pApp->GetDrawRect(kWednesday);
            m_cursorClient = CPoint(box.CenterPoint().x, box.bottom - 1);
            ASSERT_EQ(ZUDP_PLANNER_HIT_APPOINTMENT_BOTTOM, m_day.HitTest(CPoint(m_cursorClient)));
            m_planner.m_bCaptured = TRUE;
            m_day.StartCapture();
            const CRect& column = m_day.GetDayRects()[0];
            // Slot 33 runs from 16:30 to 17:00, so the finish moves from 15:00 to 17:00 before the
            // refusal.
            m_day.OnMouseMove(0, CPoint(column.left + 10,
                                        column.top + (33 - m_day.GetScrollPosition()) * m_day.GetRowHeight() + 2));
            ASSERT_EQ(OnWed(17, 0), pApp->GetFinish());
            m_day.StopCapture();
            m_planner.m_bCaptured = FALSE;
        } else {
            m_planner.SelectAppointment(pApp, TRUE, FALSE);
            ASSERT_TRUE(pApp->BeginEditing(&m_planner));
            pApp->GetEditControl()->SetWindowText("renamed");
            EXPECT_TRUE(pApp->EndEditing(FALSE));
            EXPECT_EQ(nullptr, pApp->GetEditControl());
        }
        // The action was armed before the drag, so this count covers the whole gesture: one
        // question to the parent and, as it was refused, no message that an update took place.
        EXPECT_EQ(1, m_parent.Count(ZUDP_PLANNER_BEFORE_UPDATE_APPOINTMENT));
        EXPECT_EQ(0, m_parent.Count(ZUDP_PLANNER_UPDATE_APPOINTMENT));
        EXPECT_EQ(OnWed(14, 0), pApp->GetStart());
        EXPECT_EQ(OnWed(15, 0), pApp->GetFinish());
        EXPECT_STREQ("stored", static_cast<LPCSTR>(pApp->GetDescription()));
        EXPECT_TRUE(CPoisonedAppointment::PoisonIntact());
    }
}

TEST_F(PlannerRequeryTest, ARemovalGoesOnWithoutTheOldAddressesWhenTheParentRequeriedAndSelectedAgain)
{
    Fresh(kWednesday, 2);
    const COleDateTime thursday = kWednesday + COleDateTimeSpan(1, 0, 0, 0);
    CZUDPAppointment* pWednesday = OccurrenceOn(kWednesday);
    CZUDPAppointment* pThursday = OccurrenceOn(thursday);
    ASSERT_NE(nullptr, pWednesday);
    ASSERT_NE(nullptr, pThursday);
    m_planner.SelectAppointment(pWednesday, TRUE, FALSE);
    m_planner.SelectAppointment(pThursday, TRUE, FALSE);
    // The head of the selection is asked about first. Thursday's must still be waiting in the list
    // when the parent re-queries.
    ASSERT_EQ(pWednesday, m_planner.GetSelectedAppointments().GetHead());

    // Asked about Wednesday, the parent refuses, re-queries and selects the
    // new occurrence that took the address Thursday's had.
    CPoisonedAppointment::s_recycle = true;
    // Kept as an address to compare with; after the re-query the object behind it is deleted and
    // must not be read.
    const CZUDPAppointment* oldThursday = pThursday;
    COleDateTime selectedDate;
    m_parent.m_replies[ZUDP_PLANNER_REMOVE_APPOINTMENT] = LRESULT(-1);
    // Capturing locals by reference is fine here, as the action runs inside
    // RemoveSelectedAppointments below, while they are still in scope.
    m_parent.m_actions[ZUDP_PLANNER_REMOVE_APPOINTMENT] = [&] {
        m_planner.RequeryAppointments();
        const CZUDPAppointmentArray& queried = m_planner.GetQueriedAppointments();
        for (INT_PTR i = 0; i < queried.GetSize(); ++i) {
            if (queried[i] == oldThursday) {
                selectedDate = queried[i]->GetRecurrenceDate();
                m_planner.SelectAppointment(queried[i], TRUE, FALSE);
            }
        }
    };
    m_planner.RemoveSelectedAppointments(TRUE, FALSE);
    CPoisonedAppointment::s_recycle = false;

    ASSERT_EQ(COleDateTime::valid, selectedDate.GetStatus()) << "a new occurrence took Thursday's address";
    // If the address held Thursday's again, the test would prove little. Standing for another day,
    // it shows that a removal going by the old address would have hit the wrong occurrence.
    ASSERT_FALSE(PlannerDates::IsSameDay(selectedDate, thursday)) << "and it is another day's";
    EXPECT_TRUE(CPoisonedAppointment::PoisonIntact());
    EXPECT_EQ(1, m_parent.Count(ZUDP_PLANNER_REMOVE_APPOINTMENT)) << "Thursday was deselected by the re-query";
    EXPECT_NE(nullptr, OccurrenceOn(kWednesday)) << "the refused Wednesday stays";
    EXPECT_NE(nullptr, OccurrenceOn(thursday));
    // The occurrence that the parent selected during the notification does not stay selected
    // either.
    EXPECT_TRUE(m_planner.GetSelectedAppointments().IsEmpty());
}
