// Appointments dragged out of a planner control through the drag loop: moves
// and copies inside the control, to a second control and back, what the
// parents refuse, read-only controls, a control that goes away inside the
// loop or as its own move ends, and the queried occurrences the storage
// owns itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/Seam.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/Ole.h"
#include "tests/common/DragLoopWin.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/ui/PlannerTestHelpers.h"
#include "tests/ui/planner/PlannerPoisonedAppointment.h"
#include "tests/ui/planner/PlannerTestSupport.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/planner/ZUDPAppointmentStorage.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"
#include "ui/planner/ZUDPPlannerView.h"
#include "ui/planner/ZUDPRecurrence.h"
#include "ui/planner/ZUDPRecurrenceRule.h"

using plannertest::Date;
using plannertest::Text;

// Appointments that count their live objects and keep deleted ones
// poisoned until the test ends, so that a use after free reads a broken
// object instead of a plausible one.
using CDragLiveAppointment = CPoisonedAppointment;

namespace {

// A parent that records the planner's messages (sent or posted) and
// answers from a table per message; an action may run inside a handler.
class CDragParent : public CWnd {
public:
    struct Received {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool posted;
    };
    std::vector<Received> m_received;
    // A message without an entry here is answered with 0.
    std::map<UINT, LRESULT> m_replies;
    // Each action runs once: WindowProc takes it out before calling it, so a test that needs it
    // again must set it again.
    std::map<UINT, std::function<void()>> m_actions;

    int Count(UINT message) const
    {
        int n = 0;
        for (const Received& r : m_received)
            n += r.message == message ? 1 : 0;
        return n;
    }
    // Searches from the newest entry back and gives null when none arrived. The pointer goes into
    // m_received, so it is good only until the next message is recorded or the list is cleared.
    const Received* Last(UINT message) const
    {
        for (auto it = m_received.rbegin(); it != m_received.rend(); ++it) {
            if (it->message == message)
                return &*it;
        }
        return nullptr;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Registered window messages lie in 0xC000 to 0xFFFF. They end here with the table's
        // answer, and the rest go on to CWnd.
        if (message >= 0xC000 && message <= 0xFFFF) {
            // Recorded before the action runs, because an action may destroy the control that sent
            // the message, and it must be counted all the same.
            m_received.push_back({ message, wParam, lParam, ::InSendMessage() == FALSE });
            auto action = m_actions.find(message);
            if (action != m_actions.end() && action->second) {
                // Copied out and emptied first: the action may bring on the same message again and
                // would otherwise run inside itself.
                auto run = action->second;
                action->second = nullptr;
                run();
            }
            // Looked up after the action, so an action can still change the answer to the very
            // message it runs in.
            auto reply = m_replies.find(message);
            return reply != m_replies.end() ? reply->second : 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Not copied by the clipboard or drag stream.
class CDragUncopyable : public CDragLiveAppointment {
public:
    BOOL CanCopy() const override { return FALSE; }
};

// SetUp sets no date, so the tests count on the controls opening on the day of this fixed clock;
// the appointments they drag and the points they drop on lie on that day.
const COleDateTime kDragNow = Date(2024, 5, 15, 10, 0, 0);

// Two planner controls, each in its own parent, with the system's clock, timers, mouse state and
// drag loop replaced. A test adds and selects an appointment, finds its box and a target slot, and
// hands Drag a list of steps. The mouse messages make control 0 start its drag, the replaced loop
// plays the steps against the drop targets, and the test then reads what both storages hold and
// what the parents were told.
class PlannerDragTest : public ::testing::Test {
protected:
    // The replaced timer calls start nothing, and cursor and button come from fields, so a drag
    // moves on only by the steps a test gives it.
    PlannerDragTest()
        : m_locale(Locale()),
          m_clock(g_plannerSeams.now, [] { return kDragNow; }),
          m_setTimer(g_frameworkSeams.setTimer, [](HWND, UINT_PTR id, UINT, TIMERPROC) { return id; }),
          m_killTimer(g_frameworkSeams.killTimer, [](HWND, UINT_PTR) { return TRUE; }),
          m_cursor(g_frameworkSeams.cursorPos,
                   [this](POINT* p) {
                       *p = m_cursorScreen;
                       return TRUE;
                   }),
          m_keys(g_frameworkSeams.keyState,
                 [this](int key) { return SHORT(key == VK_LBUTTON && m_buttonDown ? 0x8000 : 0); }),
          m_startLoop(g_frameworkSeams.dragStartLoop, [](HWND, const RECT*) { return TRUE; }),
          m_loop(g_frameworkSeams.dragLoop, [this](IDataObject* data, IDropSource* source, DWORD ok, DWORD* effect) {
              // This runs inside the control's mouse move handling. The loop notes what the source
              // allows, lets the test interfere, and only then plays the steps.
              m_offered = ok;
              ++m_loops;
              if (m_inLoop)
                  m_inLoop();
              return trovtest::RunDragSteps(data, source, ok, effect, m_steps);
          })
    {
    }
    void SetUp() override
    {
        // Drop targets can be registered only after OLE has been initialised on the thread.
        ASSERT_TRUE(AfxOleInit());
        // The count is static and shared by the tests, so what a failed test left behind must not
        // enter this one's result.
        CDragLiveAppointment::s_live = 0;
        for (int i = 0; i < 2; ++i) {
            // Parent 0 covers x from 0 to 700 and parent 1 from 700 to 1400, so no screen point
            // belongs to both.
            ASSERT_TRUE(m_parents[i].CreateEx(0, AfxRegisterWndClass(0), "planner parent", WS_POPUP, 700 * i, 0, 700,
                                              500, nullptr, nullptr));
            m_ctrls[i].reset(new CZUDPPlannerManagerCtrl);
            ASSERT_TRUE(m_ctrls[i]->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &m_parents[i], 100));
            ASSERT_TRUE(m_ctrls[i]->m_DropTarget.IsRegistered());
            // Unit 0 gives rows of one hour, so every whole hour starts a slot that PointAt can
            // look for.
            m_ctrls[i]->SetTimeScale(0, FALSE);
        }
    }
    // Window first, then the object, then the parent, and a test may already have ended any of
    // them. The live count is read only after both controls are gone, since their storages own the
    // appointments that were added.
    void TearDown() override
    {
        for (int i = 0; i < 2; ++i) {
            if (m_ctrls[i] && m_ctrls[i]->GetSafeHwnd() != nullptr)
                m_ctrls[i]->DestroyWindow();
            m_ctrls[i].reset();
            if (m_parents[i].GetSafeHwnd() != nullptr)
                m_parents[i].DestroyWindow();
        }
        EXPECT_EQ(0, CDragLiveAppointment::s_live) << "appointments left alive";
        CDragLiveAppointment::Bury();
    }
    static std::map<DWORD, std::string> Locale()
    {
        // Adds the short date's answers to the 24-hour ones: a slash between the parts and order
        // 0, which is month, day, year.
        std::map<DWORD, std::string> locale = plannertest::Locale24();
        locale[LOCALE_SDATE] = "/";
        locale[LOCALE_IDATE] = "0";
        return locale;
    }

    // Needs a living control: after a test has ended one, m_ctrls must be checked or filled again
    // before this is called.
    CZUDPPlannerManagerCtrl& Ctrl(int i) { return *m_ctrls[i]; }
    // The storage takes over the appointment, so the returned pointer is good only while the
    // appointment stays stored. When none is passed in, a counted one is made, which lets TearDown
    // notice a leak.
    CZUDPAppointment* Add(int ctrl, const COleDateTime& start, const COleDateTime& finish, const char* text,
                          CZUDPAppointment* app = nullptr)
    {
        if (app == nullptr)
            app = new CDragLiveAppointment;
        app->SetInterval(start, finish);
        app->SetDescription(text);
        EXPECT_TRUE(Ctrl(ctrl).AddAppointment(app, TRUE, FALSE));
        return app;
    }
    // The client point of the day view's slot that starts at the date.
    CPoint PointAt(int ctrl, const COleDateTime& date)
    {
        CZUDPPlannerView* view = Ctrl(ctrl).GetCurrentView();
        const CRect rect = Ctrl(ctrl).GetViewRect();
        const int x = rect.left + rect.Width() / 2;
        // Goes down pixel by pixel to the first place whose date is right both there and two
        // pixels lower, and returns the lower point, clear of the slot's upper edge. A slot
        // scrolled out of view is not found; the test then fails but goes on with the centre of
        // the view.
        for (int y = rect.top; y < rect.bottom; ++y) {
            if (view->GetDateFromPoint(CPoint(x, y)) == date && view->HitTestArea(CPoint(x, y + 2)) != 0 &&
                view->GetDateFromPoint(CPoint(x, y + 2)) == date)
                return CPoint(x, y + 2);
        }
        ADD_FAILURE() << "no point shows " << Text(date);
        return rect.CenterPoint();
    }
    // The middle of an appointment's box (a press there moves it; the
    // edges resize).
    CPoint BoxCenter(int ctrl, CZUDPAppointment* app)
    {
        // The box is read from the appointment itself, so the layout has to be brought up to date
        // before.
        Ctrl(ctrl).AdjustLayout(FALSE);
        const CRect box = app->GetDrawRect(COleDateTime(0.0));
        EXPECT_FALSE(box.IsRectEmpty());
        return box.CenterPoint();
    }
    POINT Screen(int ctrl, CPoint client)
    {
        POINT p = client;
        ::ClientToScreen(Ctrl(ctrl).GetSafeHwnd(), &p);
        return p;
    }
    trovtest::DragStep Over(int ctrl, CPoint client, DWORD keys = MK_LBUTTON)
    {
        // The step carries the drop target's interface along with the screen point. Keys without
        // MK_LBUTTON mean that the button is up, which makes that step the drop.
        return { Ctrl(ctrl).m_DropTarget.GetDropTarget(), Screen(ctrl, client), keys };
    }
    // Presses at the point in control 0, moves past the drag rectangle and
    // runs the drag loop's steps.
    void Drag(CPoint from, std::vector<trovtest::DragStep> steps)
    {
        m_steps = std::move(steps);
        // Cursor and button are set before the press is sent, so that code asking for them during
        // the press or the move gets answers that fit the messages.
        m_cursorScreen = Screen(0, from);
        m_buttonDown = true;
        Ctrl(0).SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        // A failed ASSERT leaves only Drag; the calling test goes on.
        ASSERT_TRUE(Ctrl(0).IsCapturing());
        if (m_afterPress)
            m_afterPress();
        const int cy = ::GetSystemMetrics(SM_CYDRAG);
        // A move by the system's drag height is enough to start the drag. The loop runs inside
        // this SendMessage, which therefore returns only after the drop or the cancel. The hook
        // before it may have ended the control, hence the check.
        if (m_ctrls[0])
            Ctrl(0).SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x, from.y + cy));
        m_buttonDown = false;
    }
    std::vector<std::string> Stored(int ctrl)
    {
        CZUDPAppointmentArray all;
        Ctrl(ctrl).GetStorage()->QueryAll(all);
        // Sorted, so that the expected lists do not depend on the storage's order. A series shows
        // up once, as its master with the first start, and not once for each occurrence.
        SortAppointments(all.GetData(), all.GetSize());
        std::vector<std::string> texts;
        for (INT_PTR i = 0; i < all.GetSize(); ++i)
            texts.push_back(std::string(static_cast<LPCSTR>(all[i]->GetDescription())) + " " +
                            Text(all[i]->GetStart()));
        return texts;
    }
    void PumpPosted(int parent)
    {
        MSG msg;
        // Takes only what is queued for this parent's window; dispatching it leads to WindowProc,
        // which records it.
        while (::PeekMessage(&msg, m_parents[parent].GetSafeHwnd(), 0, 0, PM_REMOVE))
            ::DispatchMessage(&msg);
    }

    // Members end in reverse order: the seams first, then the controls, then the parents. So no
    // replaced call outlives the fields it reads, and no control outlives the parent object it was
    // created in.
    CDragParent m_parents[2];
    std::unique_ptr<CZUDPPlannerManagerCtrl> m_ctrls[2];
    plannertest::ScopedPlannerLocale m_locale;
    POINT m_cursorScreen = {};
    bool m_buttonDown = false;
    std::vector<trovtest::DragStep> m_steps;
    // Runs in every drag loop before the first step until the test clears it.
    std::function<void()> m_inLoop;
    // Runs in every Drag between the press and the move, for changes that must come after the
    // press has been handled.
    std::function<void()> m_afterPress;
    // The effects that the source of the latest loop allowed.
    DWORD m_offered = 0;
    int m_loops = 0;
    ScopedSeam<COleDateTime()> m_clock;
    ScopedSeam<UINT_PTR(HWND, UINT_PTR, UINT, TIMERPROC)> m_setTimer;
    ScopedSeam<BOOL(HWND, UINT_PTR)> m_killTimer;
    ScopedSeam<BOOL(POINT*)> m_cursor;
    ScopedSeam<SHORT(int)> m_keys;
    ScopedSeam<BOOL(HWND, const RECT*)> m_startLoop;
    ScopedSeam<HRESULT(IDataObject*, IDropSource*, DWORD, DWORD*)> m_loop;
};

} // namespace

TEST_F(PlannerDragTest, InsideTheControlAMoveShiftsByTheCursorsWayAndACopyAddsOne)
{
    struct Case {
        const char* name;
        DWORD dropKeys;
        // One row is one hour, so 2 turns the start at 11:00 into 13:00.
        int rowsDown;
        std::vector<std::string> stored;
        DROPEFFECT reported;   // wParam of ZUDP_PLANNER_DRAG_APPOINTMENTS, 0: none sent
    };
    const Case cases[] = {
        { "move two rows down", 0, 2, { "A 2024-05-15 13:00" }, DROPEFFECT_MOVE },
        { "copy two rows down", MK_CONTROL, 2, { "A 2024-05-15 11:00", "A 2024-05-15 13:00" }, DROPEFFECT_COPY },
        { "move back onto its place", 0, 0, { "A 2024-05-15 11:00" }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ctrl(0).RemoveAllAppointments(FALSE);
        // Emptied in each turn, so the counts further down belong to this case alone.
        m_parents[0].m_received.clear();
        CZUDPAppointment* a = Add(0, Date(2024, 5, 15, 11, 0, 0), Date(2024, 5, 15, 12, 0, 0), "A");
        Ctrl(0).SelectAppointment(a, TRUE, FALSE);
        const CPoint from = BoxCenter(0, a);
        const CPoint to = PointAt(0, Date(2024, 5, 15, 11 + c.rowsDown, 0, 0));
        // The first step enters at the grabbed point, the second goes over the target row with the
        // button held, and the third releases there. The copy case holds Ctrl in both of the last
        // two. Grabbed in the 11:00 row and dropped in the 13:00 row, the appointment moves by two
        // hours; its start is not simply put where the cursor was inside the box.
        Drag(from, { Over(0, from), Over(0, to, MK_LBUTTON | c.dropKeys), Over(0, to, c.dropKeys) });
        EXPECT_EQ(1, m_loops);
        m_loops = 0;
        EXPECT_EQ(c.stored, Stored(0));
        EXPECT_EQ(c.reported != 0 ? 1 : 0, m_parents[0].Count(ZUDP_PLANNER_DRAG_APPOINTMENTS));
        if (c.reported != 0) {
            EXPECT_EQ(WPARAM(c.reported), m_parents[0].Last(ZUDP_PLANNER_DRAG_APPOINTMENTS)->wParam);
        }
        // The drag ended: no capture, no drag state, its operation closed
        // once, posted, with its result.
        EXPECT_FALSE(Ctrl(0).IsCapturing());
        EXPECT_FALSE(Ctrl(0).m_bDragDrop);
        EXPECT_EQ(0, Ctrl(0).GetChangeOperation());
        EXPECT_EQ(0, Ctrl(0).GetCurrentView()->m_DragAppointments.GetSize());
        // What was posted waits in the thread's queue and reaches m_received only when it is
        // dispatched, so Last is asked after this.
        PumpPosted(0);
        ASSERT_NE(nullptr, m_parents[0].Last(ZUDP_PLANNER_END_CHANGE_OPERATION));
        EXPECT_EQ(WPARAM(3), m_parents[0].Last(ZUDP_PLANNER_END_CHANGE_OPERATION)->wParam);
        EXPECT_EQ(LPARAM(c.reported != 0), m_parents[0].Last(ZUDP_PLANNER_END_CHANGE_OPERATION)->lParam);
        EXPECT_TRUE(m_parents[0].Last(ZUDP_PLANNER_END_CHANGE_OPERATION)->posted);
        // One object after a move and two after a copy: nothing the drag made on its way may stay
        // alive beside the stored appointments.
        EXPECT_EQ(int(c.stored.size()), CDragLiveAppointment::s_live);
    }
}

TEST_F(PlannerDragTest, AMovedOccurrenceBecomesAnExceptionOfItsSeries)
{
    auto* master = new CDragLiveAppointment;
    master->SetDescription("daily");
    CZUDPRecurrenceRuleDaily rule;
    rule.SetDateStart(Date(2024, 5, 13));
    // Times of day are spans in days, so 11.0 / 24 is 11:00.
    rule.SetTimeStart(COleDateTimeSpan(11.0 / 24));
    rule.SetTimeFinish(COleDateTimeSpan(12.0 / 24));
    auto* series = new CZUDPRecurrence;
    series->SetRule(&rule);
    master->SetRecurrence(series);
    ASSERT_TRUE(Ctrl(0).AddAppointment(master, TRUE, FALSE));
    CZUDPAppointment* occurrence = nullptr;
    // The queried list holds the occurrences for the shown range and not the stored master; the
    // loop keeps the last of them.
    for (INT_PTR i = 0; i < Ctrl(0).GetQueriedAppointments().GetSize(); ++i)
        occurrence = Ctrl(0).GetQueriedAppointments()[i];
    ASSERT_NE(nullptr, occurrence);
    ASSERT_TRUE(occurrence->IsRecurrenceClone());
    Ctrl(0).SelectAppointment(occurrence, TRUE, FALSE);
    const CPoint from = BoxCenter(0, occurrence);
    const CPoint to = PointAt(0, Date(2024, 5, 15, 14, 0, 0));
    Drag(from, { Over(0, from), Over(0, to), Over(0, to, 0) });

    // The series is still there, today's occurrence at 14:00, yesterday's
    // at 11:00.
    EXPECT_EQ(std::vector<std::string>{ "daily 2024-05-13 11:00" }, Stored(0));
    // Asks the storage for one day, 00:00:00 to 23:59:59. Only a single hit gives its start: if
    // the old occurrence stayed at 11:00 beside the moved one, the text would be "count 2" and the
    // comparison would show it.
    auto startOn = [&](const COleDateTime& day) {
        CZUDPAppointmentArray apps;
        Ctrl(0).GetStorage()->Query(apps, day, day + COleDateTimeSpan(0, 23, 59, 59));
        std::string text = apps.GetSize() == 1 ? Text(apps[0]->GetStart()) : "count " + std::to_string(apps.GetSize());
        // Comes after the start has been read, because the occurrences that were made for this
        // query are given up here.
        Ctrl(0).DeleteQueriedOccurrences(apps);
        return text;
    };
    EXPECT_EQ("2024-05-15 14:00", startOn(Date(2024, 5, 15)));
    EXPECT_EQ("2024-05-14 11:00", startOn(Date(2024, 5, 14)));
}

TEST_F(PlannerDragTest, AMoveToAnotherControlRemovesExactlyTheWrittenSourcesUnlessTheTargetRefuses)
{
    struct Case {
        const char* name;
        LRESULT targetAddReply;   // the target's parent answers every addition
        DWORD dropKeys;
        std::vector<std::string> source;
        std::vector<std::string> target;
    };
    // The earliest dragged appointment lands at 14:00 in the target.
    const Case cases[] = {
        { "move", 0, 0, { "U 2024-05-15 12:00" }, { "A 2024-05-15 14:00" } },
        { "copy", 0, MK_CONTROL, { "A 2024-05-15 11:00", "U 2024-05-15 12:00" }, { "A 2024-05-15 14:00" } },
        { "move refused by the target's parent", -1, 0, { "A 2024-05-15 11:00", "U 2024-05-15 12:00" }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ctrl(0).RemoveAllAppointments(FALSE);
        Ctrl(1).RemoveAllAppointments(FALSE);
        // Written in each turn, so the refusal by -1 does not carry over into another case.
        m_parents[1].m_replies[ZUDP_PLANNER_ADD_APPOINTMENT] = c.targetAddReply;
        CZUDPAppointment* a = Add(0, Date(2024, 5, 15, 11, 0, 0), Date(2024, 5, 15, 12, 0, 0), "A");
        // Selected too, but not copyable: never written, so never removed.
        CZUDPAppointment* u =
            Add(0, Date(2024, 5, 15, 12, 0, 0), Date(2024, 5, 15, 13, 0, 0), "U", new CDragUncopyable);
        Ctrl(0).SelectAppointment(a, TRUE, FALSE);
        // Selects U between the press on A and the move that starts the drag, so both are selected
        // when the drag begins. The hook stays set after Drag, but each turn replaces it before it
        // can run with an old pointer.
        m_afterPress = [&] { Ctrl(0).SelectAppointment(u, TRUE, FALSE); };
        const CPoint from = BoxCenter(0, a);
        const CPoint to = PointAt(1, Date(2024, 5, 15, 14, 0, 0));
        Drag(from, { Over(0, from), Over(1, to, MK_LBUTTON | c.dropKeys), Over(1, to, c.dropKeys) });
        EXPECT_EQ(c.source, Stored(0));
        EXPECT_EQ(c.target, Stored(1));
        // The move leaves 1 + 1 objects, the copy 2 + 1 and the refused move 2 + 0, so a removed
        // source must be deleted and a refused addition must not linger.
        EXPECT_EQ(int(c.source.size() + c.target.size()), CDragLiveAppointment::s_live);
        // Both controls must have closed their operations, after the refusal as well.
        EXPECT_EQ(0, Ctrl(0).GetChangeOperation());
        EXPECT_EQ(0, Ctrl(1).GetChangeOperation());
    }
}

TEST_F(PlannerDragTest, AReadOnlyControlOffersOnlyCopiesAndTakesNoDrop)
{
    CZUDPAppointment* a = Add(0, Date(2024, 5, 15, 11, 0, 0), Date(2024, 5, 15, 12, 0, 0), "A");
    Ctrl(0).SelectAppointment(a, TRUE, FALSE);
    Ctrl(0).SetReadOnly(TRUE);
    Ctrl(1).SetReadOnly(TRUE);
    const CPoint from = BoxCenter(0, a);
    Drag(from, { Over(0, from), Over(1, PointAt(1, Date(2024, 5, 15, 14, 0, 0))),
                 Over(1, PointAt(1, Date(2024, 5, 15, 14, 0, 0)), 0) });
    // DROPEFFECT_MOVE is not among the allowed effects: a read-only source may not lose its
    // appointment, whatever the target would accept.
    EXPECT_EQ(DWORD(DROPEFFECT_COPY | DROPEFFECT_SCROLL), m_offered);
    EXPECT_EQ(std::vector<std::string>{ "A 2024-05-15 11:00" }, Stored(0));
    EXPECT_TRUE(Stored(1).empty());
    // Nothing was dropped, so the source's parent hears of no dragged appointments.
    EXPECT_EQ(0, m_parents[0].Count(ZUDP_PLANNER_DRAG_APPOINTMENTS));

    // Into a control that takes drops, the same drag without Ctrl copies.
    Ctrl(1).SetReadOnly(FALSE);
    const CPoint to = PointAt(1, Date(2024, 5, 15, 14, 0, 0));
    // The source is still read-only. A drop without Ctrl elsewhere in these tests is a move, but
    // here only a copy is on offer, so each control ends up with an A.
    Drag(from, { Over(0, from), Over(1, to), Over(1, to, 0) });
    EXPECT_EQ(std::vector<std::string>{ "A 2024-05-15 11:00" }, Stored(0));
    EXPECT_EQ(std::vector<std::string>{ "A 2024-05-15 14:00" }, Stored(1));
    // One in all: the first drag dropped nothing and added no report.
    ASSERT_EQ(1, m_parents[0].Count(ZUDP_PLANNER_DRAG_APPOINTMENTS));
    EXPECT_EQ(WPARAM(DROPEFFECT_COPY), m_parents[0].Last(ZUDP_PLANNER_DRAG_APPOINTMENTS)->wParam);
}

TEST_F(PlannerDragTest, AnOwnMoveTheParentRefusesStillKeepsAPlainAppointmentAtTheNewPlace)
{
    // The 1 refuses the update when the control asks before it.
    m_parents[0].m_replies[ZUDP_PLANNER_BEFORE_UPDATE_APPOINTMENT] = 1;
    CZUDPAppointment* a = Add(0, Date(2024, 5, 15, 11, 0, 0), Date(2024, 5, 15, 12, 0, 0), "A");
    Ctrl(0).SelectAppointment(a, TRUE, FALSE);
    const CPoint from = BoxCenter(0, a);
    const CPoint to = PointAt(0, Date(2024, 5, 15, 15, 0, 0));
    // Cleared after the appointment has been added and selected, so that only the drag's own
    // messages are counted.
    m_parents[0].m_received.clear();
    Drag(from, { Over(0, from), Over(0, to), Over(0, to, 0) });
    EXPECT_EQ(std::vector<std::string>{ "A 2024-05-15 15:00" }, Stored(0));
    // The parent is asked once, and after its refusal no update is announced, although the
    // interval stays changed.
    EXPECT_EQ(1, m_parents[0].Count(ZUDP_PLANNER_BEFORE_UPDATE_APPOINTMENT));
    EXPECT_EQ(0, m_parents[0].Count(ZUDP_PLANNER_UPDATE_APPOINTMENT));
    // The control moved it itself: the parent was not asked to add or remove.
    EXPECT_EQ(0, m_parents[0].Count(ZUDP_PLANNER_ADD_APPOINTMENT));
    EXPECT_EQ(0, m_parents[0].Count(ZUDP_PLANNER_REMOVE_APPOINTMENT));
}

TEST_F(PlannerDragTest, AControlThatGoesAwayInsideTheDragLoopIsNotTouchedAfterwards)
{
    // In the first case only the windows go and the control's object stays in m_ctrls; in the
    // second the object is deleted as well.
    enum What { DestroyFrame, DeleteControl };
    for (What what : { DestroyFrame, DeleteControl }) {
        SCOPED_TRACE(what == DestroyFrame ? "frame destroyed" : "control deleted");
        // The first turn leaves neither a control nor its parent's window, so the second has to
        // build both again.
        if (!m_ctrls[0]) {
            m_ctrls[0].reset(new CZUDPPlannerManagerCtrl);
            ASSERT_TRUE(m_parents[0].CreateEx(0, AfxRegisterWndClass(0), "planner parent", WS_POPUP, 0, 0, 700, 500,
                                              nullptr, nullptr));
            ASSERT_TRUE(m_ctrls[0]->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &m_parents[0], 100));
        }
        CZUDPAppointment* a = Add(0, Date(2024, 5, 15, 11, 0, 0), Date(2024, 5, 15, 12, 0, 0), "A");
        Ctrl(0).SelectAppointment(a, TRUE, FALSE);
        const CPoint from = BoxCenter(0, a);
        // Runs in the loop before the first step, so the drop is still to come when the source is
        // gone. Destroying the parent's window takes a remaining child window with it, which is
        // how the control loses its window in the first case.
        m_inLoop = [&] {
            if (what == DeleteControl)
                m_ctrls[0]->DestroyWindow();
            if (what == DeleteControl)
                m_ctrls[0].reset();
            m_parents[0].DestroyWindow();
        };
        // The drop goes to the second control, as a move.
        const CPoint to = PointAt(1, Date(2024, 5, 15, 14, 0, 0));
        // No step goes to control 0, because its window is gone by the time the steps are played.
        m_steps = { Over(1, to), Over(1, to, 0) };
        m_cursorScreen = Screen(0, from);
        m_buttonDown = true;
        Ctrl(0).SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        // Taken before the move, because afterwards there may be no object to ask, and IsWindow
        // still needs the handle.
        const HWND hWnd = Ctrl(0).GetSafeHwnd();
        ::SendMessage(hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x, from.y + ::GetSystemMetrics(SM_CYDRAG)));
        m_buttonDown = false;
        // The action refers to locals of this turn and must not run in a later loop.
        m_inLoop = nullptr;
        EXPECT_FALSE(::IsWindow(hWnd));
        // The dragged data outlives its source: the drop in the second control still gets the
        // appointment, three hours later than it was.
        EXPECT_EQ(std::vector<std::string>{ "A 2024-05-15 14:00" }, Stored(1));
        // Only a control whose object survived can be asked: its drag and its operation must have
        // ended although its window went in the middle, and it has no view left.
        if (m_ctrls[0]) {
            EXPECT_FALSE(m_ctrls[0]->m_bDragDrop);
            EXPECT_EQ(0, m_ctrls[0]->GetChangeOperation());
            EXPECT_EQ(nullptr, m_ctrls[0]->GetCurrentView());
            m_ctrls[0].reset();
        }
        // Once the second control is empty, a count of 0 shows that the source's appointment went
        // with its control too.
        Ctrl(1).RemoveAllAppointments(FALSE);
        EXPECT_EQ(0, CDragLiveAppointment::s_live);
    }
}

// An own move inside the control ends its change operation as the drop
// ends, and the parent, told so at once, ends the control (its window and
// the object): the drop answers that nothing was dropped and reads nothing
// of the control afterwards (it is made where a read of its memory after
// its free faults).  Twice.
TEST_F(PlannerDragTest, AControlItsParentEndsAsItsOwnMoveEndsIsNotTouchedAfterTheDrop)
{
    for (int nRun = 1; nRun <= 2; ++nRun) {
        SCOPED_TRACE("run " + std::to_string(nRun));
        // The window of the control from SetUp is destroyed before its object is replaced; in the
        // second run there is none left.
        if (m_ctrls[0] && m_ctrls[0]->GetSafeHwnd() != nullptr)
            m_ctrls[0]->DestroyWindow();
        {
            // The braces end this guard right after the control is constructed, so it covers the
            // blocks allocated there and not those of the window or the appointments made later.
            trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
            m_ctrls[0].reset(new CZUDPPlannerManagerCtrl);
        }
        ASSERT_TRUE(m_ctrls[0]->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &m_parents[0], 100));
        m_ctrls[0]->SetTimeScale(0, FALSE);
        CZUDPAppointment* a = Add(0, Date(2024, 5, 15, 11, 0, 0), Date(2024, 5, 15, 12, 0, 0), "A");
        Ctrl(0).SelectAppointment(a, TRUE, FALSE);
        const HWND hWnd = Ctrl(0).GetSafeHwnd();
        const CPoint from = BoxCenter(0, a);
        const CPoint to = PointAt(0, Date(2024, 5, 15, 15, 0, 0));
        m_parents[0].m_received.clear();
        // Runs while the control's own drop is still on the call stack, so everything the drop
        // reads after sending this message must not come from the control. The parent's window
        // stays, and the next run uses it again.
        m_parents[0].m_actions[ZUDP_PLANNER_END_CHANGE_OPERATION] = [this] {
            m_ctrls[0]->DestroyWindow();
            m_ctrls[0].reset();
        };
        // The effect the drop answered.
        DWORD effect = DROPEFFECT_MOVE;
        // Takes the place of the fixture's loop for this run and keeps the effect that came back.
        // That variable starts as DROPEFFECT_MOVE, so the later check for DROPEFFECT_NONE passes
        // only if the drop really answered it.
        ScopedSeam<HRESULT(IDataObject*, IDropSource*, DWORD, DWORD*)> loop(
            g_frameworkSeams.dragLoop, [&](IDataObject* data, IDropSource* source, DWORD ok, DWORD* pEffect) {
                const HRESULT hr = trovtest::RunDragSteps(data, source, ok, pEffect, m_steps);
                effect = *pEffect;
                return hr;
            });
        Drag(from, {Over(0, from), Over(0, to), Over(0, to, 0)});
        // Counted without PumpPosted: the message has to arrive while the drag is still running,
        // or the control would not have ended inside its drop.
        EXPECT_EQ(1, m_parents[0].Count(ZUDP_PLANNER_END_CHANGE_OPERATION));
        EXPECT_FALSE(::IsWindow(hWnd));
        EXPECT_EQ(nullptr, m_ctrls[0].get());
        EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect) << "the drop on a control that went answered an effect";
        // Each block allocated while the control was constructed must be freed again, so an object
        // kept alive to get through the drop would show here.
        EXPECT_EQ(0, trovtest::FreedBlocksFaultOnThisThread::LiveBlocksMadeInside()) << "the control is left";
        EXPECT_EQ(0, CDragLiveAppointment::s_live);
    }
}

TEST_F(PlannerDragTest, AnOccurrenceTheStorageFiledItselfOutlivesEveryQuery)
{
    // An occurrence whose series is not in the storage is filed as it is:
    // the storage owns it, and queries hand out that very object.
    std::unique_ptr<CZUDPAppointment> elsewhere(new CDragLiveAppointment);
    CZUDPRecurrenceRuleDaily rule;
    rule.SetDateStart(Date(2024, 5, 13));
    rule.SetTimeStart(COleDateTimeSpan(11.0 / 24));
    rule.SetTimeFinish(COleDateTimeSpan(12.0 / 24));
    auto* series = new CZUDPRecurrence;
    series->SetRule(&rule);
    elsewhere->SetRecurrence(series);
    // No series with this ID is ever added to the control, which makes the occurrence an orphan
    // there.
    elsewhere->SetRecurrenceID(7);
    CZUDPAppointment* orphan = CZUDPAppointment::CreateRecurrenceClone(elsewhere.get(), Date(2024, 5, 15));
    ASSERT_NE(nullptr, orphan);
    // The series goes before the occurrence is filed, so the occurrence has to live without it,
    // and the live count of 1 further down is the orphan alone.
    elsewhere.reset();
    orphan->SetDescription("orphan");
    ASSERT_TRUE(Ctrl(0).AddAppointment(orphan, TRUE, FALSE));
    ASSERT_EQ(1, CDragLiveAppointment::s_live);

    // Queries of the shown range come and go (another week and back, the
    // calendar marks, a liveness check after a parent's reply).
    Ctrl(0).SetDate(Date(2024, 5, 22), FALSE);
    Ctrl(0).SetDate(Date(2024, 5, 15), FALSE);
    Ctrl(0).RequeryAppointments();
    // The requery happens in the middle of the update, while the parent is being asked. If it
    // deleted the orphan, the update would go on with a dead object.
    m_parents[0].m_actions[ZUDP_PLANNER_BEFORE_UPDATE_APPOINTMENT] = [&] { Ctrl(0).RequeryAppointments(); };
    Ctrl(0).UpdateAppointment(orphan, orphan->GetStart(), TRUE, FALSE);
    EXPECT_EQ(1, CDragLiveAppointment::s_live);
    EXPECT_EQ(std::vector<std::string>{ "orphan 2024-05-15 11:00" }, Stored(0));
    ASSERT_EQ(1, Ctrl(0).GetQueriedAppointments().GetSize());
    // The same pointer, not merely an equal appointment: the query hands out the stored object
    // itself.
    EXPECT_EQ(orphan, Ctrl(0).GetQueriedAppointments()[0]);
    // Removing it through the control deletes it once.
    Ctrl(0).SelectAppointment(orphan, TRUE, FALSE);
    // Here the object must be deleted exactly once, although it is both an occurrence and the
    // storage's own; the count has to reach 0.
    Ctrl(0).RemoveSelectedAppointments(TRUE, FALSE);
    EXPECT_EQ(0, CDragLiveAppointment::s_live);
    EXPECT_TRUE(Stored(0).empty());
}

TEST_F(PlannerDragTest, AnEdgeBandScrollsTheViewAfterTheDelayInsideTheDragLoopAndEveryDragWaitsAgain)
{
    // Each look at the clock is 20 ms later: the steps of the loop are the
    // only thing that moves time on.
    DWORD now = 5000;
    ScopedSeam<DWORD()> tick(g_frameworkSeams.tickCount, [&now] { return now += 20; });
    // Unit 3 is 15 minutes, which gives 24 * 4 = 96 rows in a control 500 pixels high, so there is
    // something to scroll.
    Ctrl(0).SetTimeScale(3, FALSE);   // quarter-hour rows: the day does not fit
    CZUDPPlannerView* view = Ctrl(0).GetCurrentView();
    view->OnScroll(MAKEWORD(0xFF, SB_TOP), 0, TRUE);
    CZUDPAppointment* a = Add(0, Date(2024, 5, 15, 1, 0, 0), Date(2024, 5, 15, 2, 0, 0), "A");
    // Back at the top after the adding, so that the box at 01:00 is in view when BoxCenter looks
    // for it.
    view->OnScroll(MAKEWORD(0xFF, SB_TOP), 0, TRUE);
    Ctrl(0).SelectAppointment(a, TRUE, FALSE);
    const CPoint from = BoxCenter(0, a);
    const CRect rect = Ctrl(0).GetViewRect();
    // Two pixels above the lower edge, inside the band where hovering scrolls down.
    const CPoint band(rect.CenterPoint().x, rect.bottom - 2);
    // Builds a path that stays in the band for the given number of steps and ends with Escape, so
    // no hover can turn into a drop.
    auto hover = [&](int steps) {
        std::vector<trovtest::DragStep> path;
        for (int i = 0; i < steps; ++i)
            path.push_back(Over(0, band));
        trovtest::DragStep cancel = Over(0, band);
        cancel.escape = TRUE;
        path.push_back(cancel);
        return path;
    };
    struct Case {
        const char* name;
        int steps;
        bool scrolls;
    };
    // A short hover stays within the delay; a long one scrolls; a hover
    // as short as the first right after a drag that ended in the band
    // waits for the delay again.
    const Case cases[] = {
        // The first step enters the control; the next ones are moves over it.
        { "short hover", 2, false },
        { "long hover", 12, true },
        { "short hover after a drag that ended in the band", 2, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read before each drag, since only the difference tells whether this hover scrolled; a
        // larger position means further down.
        const int before = view->GetScrollPosition();
        Drag(from, hover(c.steps));
        EXPECT_EQ(c.scrolls, view->GetScrollPosition() > before);
        // Each case starts from the top with A selected, so the point taken for the press stays
        // right even after the long hover has scrolled the view.
        view->OnScroll(MAKEWORD(0xFF, SB_TOP), 0, TRUE);
        Ctrl(0).SelectAppointment(a, TRUE, FALSE);
    }
    // Cancelled every time: nothing moved.
    EXPECT_EQ(std::vector<std::string>{ "A 2024-05-15 01:00" }, Stored(0));
}

namespace {

// What another program hands the system's drag loop: its own data object
// with the planner's stream under the planner format, as a memory block
// or as a stream, and a drop source that drops when the button goes up.
class COtherProgramData final : public IDataObject {
public:
    // The mediums are the TYMED bits this object will serve; a request for another medium is
    // turned down.
    COtherProgramData(std::vector<BYTE> bytes, DWORD mediums) : m_bytes(std::move(bytes)), m_mediums(mediums) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == nullptr)
            return E_POINTER;
        *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject) ? this : nullptr;
        if (*ppv == nullptr)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    // Counts but never deletes: the object lives on the test's stack, so its count must not end
    // it.
    ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        // The same check as for a query, so a request that QueryGetData turns down gets the same
        // error here and no block is allocated.
        const HRESULT offered = QueryGetData(format);
        if (offered != S_OK)
            return offered;
        HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, m_bytes.size());
        std::memcpy(::GlobalLock(block), m_bytes.data(), m_bytes.size());
        ::GlobalUnlock(block);
        *medium = {};
        // The memory block wins when the caller accepts both mediums and both are offered. With
        // the medium cleared before, no other owner is named, so the receiver has to free the
        // block.
        if ((format->tymed & m_mediums & TYMED_HGLOBAL) != 0) {
            medium->tymed = TYMED_HGLOBAL;
            medium->hGlobal = block;
            return S_OK;
        }
        medium->tymed = TYMED_ISTREAM;
        // TRUE makes the stream own the block, so releasing the stream frees it.
        return ::CreateStreamOnHGlobal(block, TRUE, &medium->pstm);
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override
    {
        if (format == nullptr)
            return E_INVALIDARG;
        if (format->cfFormat != CZUDPPlannerManagerCtrl::GetClipboardFormat() || format->dwAspect != DVASPECT_CONTENT)
            return DV_E_FORMATETC;
        // One medium in common is enough; GetData then picks which one it hands out.
        return (format->tymed & m_mediums) != 0 ? S_OK : DV_E_TYMED;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        if (out != nullptr)
            out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    // The formats cannot be listed, so a drop target has to ask for the planner's format directly.
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    std::vector<BYTE> m_bytes;
    DWORD m_mediums;
    ULONG m_refs = 1;
};

class COtherProgramSource final : public IDropSource {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == nullptr)
            return E_POINTER;
        *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropSource) ? this : nullptr;
        if (*ppv == nullptr)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    // Fixed answers without a count, since this object too lives on the test's stack and is never
    // freed through Release.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override
    {
        // Escape comes before the button, so a step with both cancels and does not drop.
        if (escape)
            return DRAGDROP_S_CANCEL;
        return (keys & MK_LBUTTON) != 0 ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

} // namespace

// Appointments dragged here from another program come as that program's
// data object, not as this program's data source: whichever medium it
// offers the planner's stream in, the drop lands where it is released, as
// a copy when the program allows no move.
TEST_F(PlannerDragTest, AppointmentsDraggedFromAnotherProgramLandWhereTheyAreDropped)
{
    CZUDPAppointment there;
    there.SetInterval(Date(2024, 5, 15, 11, 0, 0), Date(2024, 5, 15, 12, 0, 0));
    there.SetDescription("A");
    CZUDPAppointmentArray written;
    // The array holds only a pointer to the local appointment, and the stream is written while
    // that is still alive.
    written.Add(&there);
    HGLOBAL block = PlannerClipBlock(written);
    ASSERT_NE(nullptr, block);
    const BYTE* start = static_cast<const BYTE*>(::GlobalLock(block));
    // Copied out so that the block can be freed and each case can serve the same bytes. GlobalSize
    // may report more than was asked for, so bytes may follow the stream's end and the reader has
    // to cope with them.
    const std::vector<BYTE> bytes(start, start + ::GlobalSize(block));
    ::GlobalUnlock(block);
    ::GlobalFree(block);

    struct Case {
        const char* name;
        DWORD mediums;
        DWORD allowed;   // what the other program lets the drop do
        DWORD effect;
    };
    const DWORD copyOrMove = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    const Case cases[] = {
        { "a memory block", TYMED_HGLOBAL, copyOrMove, DROPEFFECT_MOVE },
        { "a stream", TYMED_ISTREAM, copyOrMove, DROPEFFECT_MOVE },
        { "a memory block or a stream", TYMED_HGLOBAL | TYMED_ISTREAM, copyOrMove, DROPEFFECT_MOVE },
        // Without Ctrl held: a copy, since the source allows no move.
        { "copies only", TYMED_HGLOBAL, DROPEFFECT_COPY | DROPEFFECT_SCROLL, DROPEFFECT_COPY },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ctrl(1).RemoveAllAppointments(FALSE);
        m_parents[1].m_received.clear();
        COtherProgramData data(bytes, c.mediums);
        COtherProgramSource source;
        const CPoint to = PointAt(1, Date(2024, 5, 15, 14, 0, 0));
        // Enter, one move over the slot, then the release with no key held, which leaves the
        // choice between move and copy to what the source allows.
        m_steps = { Over(1, to), Over(1, to), Over(1, to, 0) };
        DWORD effect = DROPEFFECT_NONE;
        // Called directly, with no planner control as the source, so the target gets an object it
        // did not make and has to read the appointments through IDataObject.
        EXPECT_EQ(DRAGDROP_S_DROP, g_frameworkSeams.dragLoop(&data, &source, c.allowed, &effect));
        EXPECT_EQ(c.effect, effect);
        // Written at 11:00 and stored at 14:00: the place of the drop decides the start, whichever
        // medium carried the bytes.
        EXPECT_EQ(std::vector<std::string>{ "A 2024-05-15 14:00" }, Stored(1));
        EXPECT_EQ(1, m_parents[1].Count(ZUDP_PLANNER_DROP_APPOINTMENTS));
        EXPECT_EQ(0, Ctrl(1).GetChangeOperation());
    }
}
