// The planner control's editing operations as its parent sees them: the
// notifications, the parent's refusals, and parents whose handlers call
// back into the control.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/Seam.h"
#include "framework/win/FrameworkSeams.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/ui/planner/PlannerArchiveFixture.h"
#include "tests/ui/planner/PlannerViewTestSupportWin.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/planner/ZUDPAppointmentStorage.h"

using namespace plannerviewtest;
using plannertest::Date;

namespace {

struct Notification {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool posted;
};

// A parent that records every ZUDP_PLANNER_* message, answers from a
// table per message and may run an action inside a handler.
class CRecordingPlannerParent : public CWnd {
public:
    std::vector<Notification> m_received;
    std::map<UINT, LRESULT> m_replies;
    std::map<UINT, std::function<void()>> m_actions;

    int Count(UINT message) const
    {
        int n = 0;
        for (const Notification& note : m_received)
            n += note.message == message ? 1 : 0;
        return n;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (IsPlannerMessage(message)) {
            m_received.push_back({ message, wParam, lParam, ::InSendMessage() == FALSE && m_pumping });
            auto action = m_actions.find(message);
            if (action != m_actions.end() && action->second) {
                auto run = action->second;
                action->second = nullptr;   // once
                run();
            }
            auto reply = m_replies.find(message);
            return reply != m_replies.end() ? reply->second : 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

public:
    bool m_pumping = false;

    static bool IsPlannerMessage(UINT message)
    {
        const UINT all[] = { ZUDP_PLANNER_ADD_APPOINTMENT, ZUDP_PLANNER_BEFORE_SELECT_APPOINTMENT,
                             ZUDP_PLANNER_BEFORE_UPDATE_APPOINTMENT, ZUDP_PLANNER_BEGIN_CHANGE_OPERATION,
                             ZUDP_PLANNER_END_CHANGE_OPERATION, ZUDP_PLANNER_REMOVE_ALL_APPOINTMENTS,
                             ZUDP_PLANNER_REMOVE_APPOINTMENT, ZUDP_PLANNER_SELECT_APPOINTMENT,
                             ZUDP_PLANNER_UPDATE_APPOINTMENT, ZUDP_PLANNER_DATE_CHANGED,
                             ZUDP_PLANNER_TYPE_CHANGED };
        for (UINT m : all) {
            if (m == message)
                return true;
        }
        return false;
    }
};

class PlannerEditTest : public PlannerViewTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "planner parent", WS_POPUP, 0, 0, 700, 500,
                                      nullptr, nullptr));
        ASSERT_TRUE(m_planner.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &m_parent, 100));
        m_planner.GetCurrentView()->OnDeactivate(&m_planner);
        m_planner.m_pCurrentView = &m_day;
        m_day.OnActivate(&m_planner, nullptr);
        Show(kMonday, 7);
    }
    void TearDown() override
    {
        RemoveAll();
        m_planner.DestroyWindow();
        m_parent.DestroyWindow();
    }
    // Delivers what was posted to the parent.
    void Pump()
    {
        m_parent.m_pumping = true;
        MSG msg;
        while (::PeekMessage(&msg, m_parent.GetSafeHwnd(), 0, 0, PM_REMOVE))
            ::DispatchMessage(&msg);
        m_parent.m_pumping = false;
    }
    // Every queried entry is one of the storage's appointments of the range
    // (or an occurrence of it): no null, nothing removed.
    void ExpectQueryAndSelectionLive()
    {
        CZUDPAppointmentArray& query = m_planner.GetQueriedAppointments();
        CZUDPAppointmentArray fresh;
        m_planner.GetStorage()->Query(fresh, m_day.GetDateStart(), m_day.GetDateEnd());
        for (INT_PTR i = 0; i < query.GetSize(); ++i) {
            ASSERT_NE(query[i], nullptr);
            bool found = query[i]->IsRecurrenceClone();
            for (INT_PTR j = 0; j < fresh.GetSize() && !found; ++j)
                found = fresh[j] == query[i];
            EXPECT_TRUE(found) << "a queried entry is no longer in the storage";
        }
        for (INT_PTR j = 0; j < fresh.GetSize(); ++j) {
            if (fresh[j]->IsRecurrenceClone())
                delete fresh[j];
        }
        auto& selected = m_planner.GetSelectedAppointments();
        for (POSITION pos = selected.GetHeadPosition(); pos != nullptr;) {
            CZUDPAppointment* app = selected.GetNext(pos);
            bool inQuery = false;
            for (INT_PTR i = 0; i < query.GetSize(); ++i)
                inQuery = inQuery || query[i] == app;
            EXPECT_TRUE(inQuery) << "a selected entry is not queried";
        }
    }
    int StorageCount()
    {
        CZUDPAppointmentArray all;
        m_planner.GetStorage()->QueryAll(all);
        int n = int(all.GetSize());
        for (INT_PTR i = 0; i < all.GetSize(); ++i) {
            if (all[i]->IsRecurrenceClone())
                delete all[i];
        }
        return n;
    }

    CRecordingPlannerParent m_parent;
};

} // namespace

TEST_F(PlannerEditTest, AddingAsksTheParentAndARefusalLeavesTheCallerOwner)
{
    CZUDPAppointment* kept = Add(Date(2024, 5, 6, 9), Date(2024, 5, 6, 10), "kept");
    (void)kept;
    m_parent.m_replies[ZUDP_PLANNER_ADD_APPOINTMENT] = -1;
    std::unique_ptr<CZUDPAppointment> refused(new CZUDPAppointment);
    refused->SetInterval(Date(2024, 5, 7, 9), Date(2024, 5, 7, 10));
    EXPECT_FALSE(m_planner.AddAppointment(refused.get()));
    EXPECT_EQ(StorageCount(), 1);
    ASSERT_EQ(m_parent.Count(ZUDP_PLANNER_ADD_APPOINTMENT), 1);
    EXPECT_EQ(m_parent.m_received[0].lParam, reinterpret_cast<LPARAM>(refused.get()));

    m_parent.m_replies.clear();
    EXPECT_TRUE(m_planner.AddAppointment(refused.release()));
    EXPECT_EQ(StorageCount(), 2);
    EXPECT_EQ(m_planner.GetQueriedAppointments().GetSize(), 2);
}

TEST_F(PlannerEditTest, AnAdditionWhoseControlGoesAwayInTheParentsHandlerFails)
{
    enum What { DestroyWindow, DeleteControl };
    for (What what : { DestroyWindow, DeleteControl }) {
        SCOPED_TRACE(what == DestroyWindow ? "window destroyed" : "control deleted");
        CRecordingPlannerParent parent;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "planner parent", WS_POPUP, 0, 0, 700, 500, nullptr,
                                    nullptr));
        auto* ctrl = new CZUDPPlannerManagerCtrl;
        ASSERT_TRUE(ctrl->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &parent, 100));
        bool deleted = false;
        parent.m_actions[ZUDP_PLANNER_ADD_APPOINTMENT] = [&] {
            ctrl->DestroyWindow();
            if (what == DeleteControl) {
                delete ctrl;
                deleted = true;
            }
        };
        std::unique_ptr<CZUDPAppointment> app(new CZUDPAppointment);
        app->SetInterval(Date(2024, 5, 7, 9), Date(2024, 5, 7, 10));
        // The caller still owns the object: the unique_ptr frees it.
        EXPECT_FALSE(ctrl->AddAppointment(app.get(), TRUE, TRUE));
        EXPECT_EQ(1, parent.Count(ZUDP_PLANNER_ADD_APPOINTMENT));
        if (!deleted) {
            CZUDPAppointmentArray all;
            ctrl->GetStorage()->QueryAll(all);
            EXPECT_EQ(0, all.GetSize());
            delete ctrl;
        }
        parent.DestroyWindow();
    }
}

// Each editing operation that tells the parent touches nothing of the
// control once the parent's handler destroyed its window or deleted it (a
// parent closing its frame on a selection, say).  Deleted memory is
// overwritten by the test heap, so a control read afterwards crashes.
TEST_F(PlannerEditTest, EditingOperationsWhoseControlGoesAwayInTheParentsHandlerTouchItNoMore)
{
    enum class Gone { Window, Control };
    using Run = std::function<BOOL(CZUDPPlannerManagerCtrl*, CZUDPAppointment*)>;
    const Run update = [](CZUDPPlannerManagerCtrl* ctrl, CZUDPAppointment* app) {
        const COleDateTime old = app->GetStart();
        app->SetInterval(Date(2024, 5, 8, 9), Date(2024, 5, 8, 10));
        return ctrl->UpdateAppointment(app, old, TRUE, TRUE);
    };
    const Run select = [](CZUDPPlannerManagerCtrl* ctrl, CZUDPAppointment* app) {
        ctrl->SelectAppointment(app, TRUE, TRUE);
        return TRUE;
    };
    const Run deselect = [](CZUDPPlannerManagerCtrl* ctrl, CZUDPAppointment* app) {
        ctrl->SelectAppointment(app, FALSE, TRUE);
        return TRUE;
    };
    const Run clear = [](CZUDPPlannerManagerCtrl* ctrl, CZUDPAppointment*) {
        ctrl->ClearAppointmentSelection(TRUE);
        return TRUE;
    };
    const Run restore = [](CZUDPPlannerManagerCtrl* ctrl, CZUDPAppointment* app) {
        CList<CZUDPAppointment*, CZUDPAppointment*> list;
        list.AddTail(app);
        ctrl->RestoreAppointmentSelection(list, TRUE);
        return TRUE;
    };
    const Run removeSelected = [](CZUDPPlannerManagerCtrl* ctrl, CZUDPAppointment*) {
        ctrl->RemoveSelectedAppointments(TRUE, TRUE);
        return TRUE;
    };
    const Run removeAll = [](CZUDPPlannerManagerCtrl* ctrl, CZUDPAppointment*) {
        return ctrl->RemoveAllAppointments(TRUE);
    };
    struct Case {
        const char* name;
        UINT message;     // whose handler takes the control away
        bool selected;    // the appointment is selected first
        Run run;
        int result;       // what the operation answers; -1: no answer
    } cases[] = {
        { "update, before", ZUDP_PLANNER_BEFORE_UPDATE_APPOINTMENT, false, update, FALSE },
        { "update, after it was stored", ZUDP_PLANNER_UPDATE_APPOINTMENT, false, update, TRUE },
        { "select, before", ZUDP_PLANNER_BEFORE_SELECT_APPOINTMENT, false, select, -1 },
        { "select, after", ZUDP_PLANNER_SELECT_APPOINTMENT, false, select, -1 },
        { "deselect, after", ZUDP_PLANNER_SELECT_APPOINTMENT, true, deselect, -1 },
        { "clear the selection", ZUDP_PLANNER_SELECT_APPOINTMENT, true, clear, -1 },
        { "restore the selection", ZUDP_PLANNER_SELECT_APPOINTMENT, true, restore, -1 },
        { "remove the selected", ZUDP_PLANNER_REMOVE_APPOINTMENT, true, removeSelected, -1 },
        { "remove all", ZUDP_PLANNER_REMOVE_ALL_APPOINTMENTS, false, removeAll, TRUE },
    };
    for (const Case& c : cases) {
        for (Gone gone : { Gone::Window, Gone::Control }) {
            SCOPED_TRACE(std::string(c.name) + (gone == Gone::Window ? ", window destroyed" : ", control deleted"));
            CRecordingPlannerParent parent;
            ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "planner parent", WS_POPUP, 0, 0, 700, 500,
                                        nullptr, nullptr));
            auto* ctrl = new CZUDPPlannerManagerCtrl;
            ASSERT_TRUE(ctrl->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &parent, 100));
            ctrl->SetDateInterval(kMonday, kFriday, FALSE);
            auto* app = new CZUDPAppointment;
            app->SetInterval(Date(2024, 5, 7, 9), Date(2024, 5, 7, 10));
            ASSERT_TRUE(ctrl->AddAppointment(app, TRUE, FALSE));
            ASSERT_EQ(1, ctrl->GetQueriedAppointments().GetSize());
            if (c.selected) {
                ctrl->SelectAppointment(app, TRUE, FALSE);
                ASSERT_EQ(1, ctrl->GetSelectedAppointmentsCount());
            }
            const HWND hCtrl = ctrl->GetSafeHwnd();
            bool deleted = false;
            parent.m_received.clear();
            parent.m_actions[c.message] = [&] {
                ctrl->DestroyWindow();
                if (gone == Gone::Control) {
                    delete ctrl;
                    deleted = true;
                }
            };
            const BOOL result = c.run(ctrl, app);
            if (c.result >= 0) {
                EXPECT_EQ(c.result, result);
            }
            EXPECT_EQ(1, parent.Count(c.message));
            EXPECT_FALSE(::IsWindow(hCtrl));
            if (!deleted) {
                // The window's end emptied the storage.
                EXPECT_TRUE(ctrl->GetStorage()->IsEmpty());
                EXPECT_EQ(0, ctrl->GetSelectedAppointmentsCount());
                delete ctrl;
            }
            parent.DestroyWindow();
        }
    }
}

// A resize by the mouse ends with an update the parent hears of; a parent
// that then destroys the control's window (its views go with it) or
// deletes the control leaves the view and the control nothing to go on with.
TEST_F(PlannerEditTest, AResizeWhoseControlGoesAwayWhenTheChangeIsReportedEndsTouchingNothing)
{
    enum class Gone { Window, Control };
    POINT cursor = {};
    ScopedSeam<BOOL(POINT*)> cursorSeam(g_frameworkSeams.cursorPos, [&cursor](POINT* p) {
        *p = cursor;
        return TRUE;
    });
    for (UINT message : { ZUDP_PLANNER_BEFORE_UPDATE_APPOINTMENT, ZUDP_PLANNER_UPDATE_APPOINTMENT }) {
        for (Gone gone : { Gone::Window, Gone::Control }) {
            SCOPED_TRACE(std::string(message == ZUDP_PLANNER_UPDATE_APPOINTMENT ? "after the update" : "before it") +
                         (gone == Gone::Window ? ", window destroyed" : ", control deleted"));
            CRecordingPlannerParent parent;
            ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "planner parent", WS_POPUP, 0, 0, 700, 500,
                                        nullptr, nullptr));
            auto* ctrl = new CZUDPPlannerManagerCtrl;
            ASSERT_TRUE(ctrl->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &parent, 100));
            ctrl->SetDateInterval(kWednesday, kWednesday, FALSE);
            auto* app = new CZUDPAppointment;
            app->SetInterval(Date(2024, 5, 8, 14), Date(2024, 5, 8, 15));
            ASSERT_TRUE(ctrl->AddAppointment(app, TRUE, TRUE));
            const HWND hCtrl = ctrl->GetSafeHwnd();
            const CRect box = app->GetDrawRect(kWednesday);
            const CPoint press(box.CenterPoint().x, box.bottom - 1);
            ASSERT_EQ(ZUDP_PLANNER_HIT_APPOINTMENT_BOTTOM, ctrl->GetCurrentView()->HitTest(press));
            const CPoint release(press.x, press.y + 3 * box.Height() / 2);

            bool deleted = false;
            parent.m_received.clear();
            parent.m_actions[message] = [&] {
                ctrl->DestroyWindow();
                if (gone == Gone::Control) {
                    delete ctrl;
                    deleted = true;
                }
            };
            auto post = [&](UINT msg, WPARAM flags, CPoint at) {
                cursor = at;
                ::ClientToScreen(hCtrl, &cursor);
                ::PostMessage(hCtrl, msg, flags, MAKELPARAM(at.x, at.y));
                trovtest::PumpPending();
            };
            post(WM_LBUTTONDOWN, MK_LBUTTON, press);
            post(WM_MOUSEMOVE, MK_LBUTTON, release);
            post(WM_LBUTTONUP, 0, release);

            EXPECT_EQ(1, parent.Count(message)) << "the resize reported its change";
            EXPECT_FALSE(::IsWindow(hCtrl));
            if (!deleted)
                delete ctrl;
            parent.DestroyWindow();
        }
    }
}

// A click, a right click or Tab changes the selection, and the parent
// hears of each change; a parent whose handler then destroys the control's
// window (its views go with it) or deletes the control leaves the press
// and the key nothing to go on with.
TEST_F(PlannerEditTest, InputThatSelectsTouchesNothingOnceTheParentTookTheControlAway)
{
    enum class Gone { Window, Control };
    enum class Input { Click, RightClick, Tab };
    struct Case {
        const char* name;
        Input input;
        bool otherSelected;   // the second appointment is selected first
        UINT message;         // whose handler takes the control away
    } cases[] = {
        { "click, before selecting", Input::Click, false, ZUDP_PLANNER_BEFORE_SELECT_APPOINTMENT },
        { "click, after selecting", Input::Click, false, ZUDP_PLANNER_SELECT_APPOINTMENT },
        { "click, the other deselected", Input::Click, true, ZUDP_PLANNER_SELECT_APPOINTMENT },
        { "right click, before selecting", Input::RightClick, false, ZUDP_PLANNER_BEFORE_SELECT_APPOINTMENT },
        { "right click, the other deselected", Input::RightClick, true, ZUDP_PLANNER_SELECT_APPOINTMENT },
        { "Tab, before selecting", Input::Tab, false, ZUDP_PLANNER_BEFORE_SELECT_APPOINTMENT },
        { "Tab, the other deselected", Input::Tab, true, ZUDP_PLANNER_SELECT_APPOINTMENT },
    };
    for (const Case& c : cases) {
        for (Gone gone : { Gone::Window, Gone::Control }) {
            SCOPED_TRACE(std::string(c.name) + (gone == Gone::Window ? ", window destroyed" : ", control deleted"));
            CRecordingPlannerParent parent;
            ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "planner parent", WS_POPUP, 0, 0, 700, 500,
                                        nullptr, nullptr));
            auto* ctrl = new CZUDPPlannerManagerCtrl;
            ASSERT_TRUE(ctrl->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &parent, 100));
            ctrl->SetDateInterval(kWednesday, kWednesday, FALSE);
            auto* first = new CZUDPAppointment;
            first->SetInterval(Date(2024, 5, 8, 10), Date(2024, 5, 8, 11));
            ASSERT_TRUE(ctrl->AddAppointment(first, TRUE, TRUE));
            auto* second = new CZUDPAppointment;
            second->SetInterval(Date(2024, 5, 8, 14), Date(2024, 5, 8, 15));
            ASSERT_TRUE(ctrl->AddAppointment(second, TRUE, TRUE));
            if (c.otherSelected)
                ctrl->SelectAppointment(c.input == Input::Tab ? first : second, TRUE, FALSE);
            const HWND hCtrl = ctrl->GetSafeHwnd();
            const CPoint at = first->GetDrawRect(kWednesday).CenterPoint();
            ASSERT_EQ(ZUDP_PLANNER_HIT_APPOINTMENT, ctrl->GetCurrentView()->HitTest(at));

            bool deleted = false;
            parent.m_received.clear();
            parent.m_actions[c.message] = [&] {
                ctrl->DestroyWindow();
                if (gone == Gone::Control) {
                    delete ctrl;
                    deleted = true;
                }
            };
            switch (c.input) {
            case Input::Click:
                ::PostMessage(hCtrl, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
                ::PostMessage(hCtrl, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
                break;
            case Input::RightClick:
                ::PostMessage(hCtrl, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
                break;
            case Input::Tab:
                ::PostMessage(hCtrl, WM_KEYDOWN, VK_TAB, 0);
                break;
            }
            trovtest::PumpPending();

            EXPECT_LE(1, parent.Count(c.message)) << "the selection changed";
            EXPECT_FALSE(::IsWindow(hCtrl));
            if (!deleted)
                delete ctrl;
            parent.DestroyWindow();
        }
    }
}

TEST_F(PlannerEditTest, RefusalsByReplyKeepEverythingAsItWas)
{
    CZUDPAppointment* a = Add(Date(2024, 5, 6, 9), Date(2024, 5, 6, 10), "A");

    m_parent.m_replies[ZUDP_PLANNER_BEFORE_UPDATE_APPOINTMENT] = -1;
    const COleDateTime old = a->GetStart();
    a->SetInterval(Date(2024, 5, 7, 9), Date(2024, 5, 7, 10));
    EXPECT_FALSE(m_planner.UpdateAppointment(a, old));
    EXPECT_EQ(m_parent.Count(ZUDP_PLANNER_UPDATE_APPOINTMENT), 0);
    a->SetInterval(old, Date(2024, 5, 6, 10));

    m_parent.m_replies[ZUDP_PLANNER_BEFORE_SELECT_APPOINTMENT] = 1;
    m_planner.SelectAppointment(a, TRUE, TRUE);
    EXPECT_EQ(m_planner.GetSelectedAppointmentsCount(), 0);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(m_parent.Count(ZUDP_PLANNER_SELECT_APPOINTMENT), 0);

    m_parent.m_replies.clear();
    m_planner.SelectAppointment(a, TRUE, FALSE);
    m_planner.SelectAppointment(a, TRUE, FALSE);   // already selected: nothing is sent
    EXPECT_EQ(m_parent.Count(ZUDP_PLANNER_BEFORE_SELECT_APPOINTMENT), 2);
    EXPECT_EQ(m_parent.Count(ZUDP_PLANNER_SELECT_APPOINTMENT), 1);

    m_parent.m_replies[ZUDP_PLANNER_REMOVE_APPOINTMENT] = -1;
    m_planner.RemoveSelectedAppointments();
    EXPECT_EQ(StorageCount(), 1);
    ExpectQueryAndSelectionLive();
}

TEST_F(PlannerEditTest, RemovingOccurrencesRemovesTheSeriesOnceOrOneOccurrence)
{
    Show(kMonday, 14);   // four occurrences: 6, 8, 13 and 15 May
    auto master = plannertest::MakeWeeklyMaster();
    m_planner.GetStorage()->Add(master.release());
    Relayout();
    CZUDPAppointmentArray& query = m_planner.GetQueriedAppointments();
    ASSERT_EQ(query.GetSize(), 4);

    struct Case {
        const char* name;
        LRESULT reply;
        int asked;
        int left;
    };
    // Reply 1 on the first of three: the series goes, the others are not
    // asked.  Reply 0: only the three occurrences go.
    const Case cases[] = { { "whole series", 1, 1, 0 }, { "occurrences", 0, 3, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (StorageCount() == 0) {
            auto again = plannertest::MakeWeeklyMaster();
            m_planner.GetStorage()->Add(again.release());
        }
        Relayout();
        ASSERT_EQ(query.GetSize(), 4);
        m_parent.m_received.clear();
        m_parent.m_replies[ZUDP_PLANNER_REMOVE_APPOINTMENT] = c.reply;
        for (int i = 0; i < 3; ++i)
            m_planner.SelectAppointment(query[i], TRUE, FALSE);
        m_planner.RemoveSelectedAppointments(TRUE, TRUE);
        EXPECT_EQ(m_parent.Count(ZUDP_PLANNER_REMOVE_APPOINTMENT), c.asked);
        EXPECT_EQ(query.GetSize(), c.left);
        EXPECT_EQ(m_planner.GetSelectedAppointmentsCount(), 0);
        ExpectQueryAndSelectionLive();
    }
}

TEST_F(PlannerEditTest, RemoveAllAndClearingTheSelectionNotifyAsTheParentExpects)
{
    EXPECT_TRUE(m_planner.RemoveAllAppointments());
    EXPECT_EQ(m_parent.Count(ZUDP_PLANNER_REMOVE_ALL_APPOINTMENTS), 0) << "the storage was empty";

    CZUDPAppointment* a = Add(Date(2024, 5, 6, 9), Date(2024, 5, 6, 10), "A");
    CZUDPAppointment* b = Add(Date(2024, 5, 7, 9), Date(2024, 5, 7, 10), "B");
    m_planner.SelectAppointment(a, TRUE, FALSE);
    m_planner.SelectAppointment(b, TRUE, FALSE);
    m_parent.m_received.clear();
    m_planner.ClearAppointmentSelection(TRUE);
    ASSERT_EQ(m_parent.m_received.size(), 2u);
    for (const Notification& note : m_parent.m_received) {
        EXPECT_EQ(note.message, ZUDP_PLANNER_SELECT_APPOINTMENT);
        EXPECT_EQ(note.wParam, 0u);
    }
    EXPECT_FALSE(a->IsSelected() || b->IsSelected());

    m_planner.SelectAppointment(a, TRUE, FALSE);
    EXPECT_TRUE(m_planner.RemoveAllAppointments());
    EXPECT_EQ(m_parent.Count(ZUDP_PLANNER_REMOVE_ALL_APPOINTMENTS), 1);
    EXPECT_EQ(m_planner.GetSelectedAppointmentsCount(), 0);
    EXPECT_EQ(m_planner.GetQueriedAppointments().GetSize(), 0);
}

TEST_F(PlannerEditTest, ChangeOperationsBeginOnceAndTheirEndArrivesPosted)
{
    EXPECT_TRUE(m_planner.SetChangeOperation(1));
    EXPECT_FALSE(m_planner.SetChangeOperation(2)) << "a second operation cannot begin";
    EXPECT_EQ(m_parent.Count(ZUDP_PLANNER_BEGIN_CHANGE_OPERATION), 1);
    EXPECT_FALSE(m_planner.SetChangeOperation(0, TRUE));
    EXPECT_EQ(m_parent.Count(ZUDP_PLANNER_END_CHANGE_OPERATION), 0) << "posted, not yet delivered";
    Pump();
    ASSERT_EQ(m_parent.Count(ZUDP_PLANNER_END_CHANGE_OPERATION), 1);
    const Notification& end = m_parent.m_received.back();
    EXPECT_EQ(end.wParam, 1u);
    EXPECT_EQ(end.lParam, TRUE);
    EXPECT_TRUE(end.posted);

    m_parent.m_replies[ZUDP_PLANNER_BEGIN_CHANGE_OPERATION] = 1;
    EXPECT_FALSE(m_planner.SetChangeOperation(2));
    EXPECT_EQ(m_planner.GetChangeOperation(), 0);
    m_parent.m_replies.clear();

    m_parent.m_received.clear();
    m_planner.SetNotifyParent(FALSE);
    EXPECT_FALSE(m_planner.SetChangeOperation(2)) << "without notifications every operation is refused";
    EXPECT_TRUE(m_parent.m_received.empty());
    m_planner.SetNotifyParent(TRUE);
}

// Handlers that call back into the control: afterwards the query and the
// selection hold only live appointments, and an operation whose
// appointment went answers FALSE.
TEST_F(PlannerEditTest, ReentrantParentsLeaveOnlyLiveAppointments)
{
    enum Action { EmptyStorage, Requery, ClearSelection, RemoveThroughStorage };
    struct Case {
        const char* name;
        UINT message;
        Action action;
    };
    const Case cases[] = {
        { "before update, remove all", ZUDP_PLANNER_BEFORE_UPDATE_APPOINTMENT, EmptyStorage },
        { "before update, storage removes it", ZUDP_PLANNER_BEFORE_UPDATE_APPOINTMENT, RemoveThroughStorage },
        { "remove, remove all", ZUDP_PLANNER_REMOVE_APPOINTMENT, EmptyStorage },
        { "remove, re-query", ZUDP_PLANNER_REMOVE_APPOINTMENT, Requery },
        { "remove, clear selection", ZUDP_PLANNER_REMOVE_APPOINTMENT, ClearSelection },
        { "before select, remove all", ZUDP_PLANNER_BEFORE_SELECT_APPOINTMENT, EmptyStorage },
        { "select, re-query", ZUDP_PLANNER_SELECT_APPOINTMENT, Requery },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveAll();
        m_parent.m_actions.clear();
        m_parent.m_replies.clear();
        CZUDPAppointment* a = Add(Date(2024, 5, 6, 9), Date(2024, 5, 6, 10), "A");
        CZUDPAppointment* b = Add(Date(2024, 5, 7, 9), Date(2024, 5, 7, 10), "B");
        if (c.message != ZUDP_PLANNER_BEFORE_SELECT_APPOINTMENT && c.message != ZUDP_PLANNER_SELECT_APPOINTMENT) {
            m_planner.SelectAppointment(a, TRUE, FALSE);
            m_planner.SelectAppointment(b, TRUE, FALSE);
        }
        m_parent.m_actions[c.message] = [&, a, c] {
            switch (c.action) {
            case EmptyStorage: m_planner.RemoveAllAppointments(FALSE); break;
            case Requery: m_planner.RequeryAppointments(); break;
            case ClearSelection: m_planner.ClearAppointmentSelection(FALSE); break;
            case RemoveThroughStorage:
                m_planner.ClearAppointmentSelection(FALSE);
                m_planner.ClearQuery();
                m_planner.GetStorage()->Remove(a);
                break;
            }
        };
        if (c.message == ZUDP_PLANNER_BEFORE_UPDATE_APPOINTMENT) {
            EXPECT_FALSE(m_planner.UpdateAppointment(a, a->GetStart()));
        } else if (c.message == ZUDP_PLANNER_REMOVE_APPOINTMENT) {
            m_planner.RemoveSelectedAppointments(FALSE, TRUE);
        } else {
            m_planner.SelectAppointment(a, TRUE, TRUE);
            if (c.action == EmptyStorage) {
                EXPECT_EQ(m_planner.GetSelectedAppointmentsCount(), 0);
            }
        }
        ExpectQueryAndSelectionLive();
    }
}
