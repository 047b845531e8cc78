// A planner in a frame used the way a person uses it: clicks and keys
// posted to the control with the cursor where the mouse is, the frame's
// loop taking them (pre-translation included), and the views' own timers
// firing through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "framework/Seam.h"
#include "framework/win/CommandIds.h"
#include "framework/win/FrameworkSeams.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/ui/planner/PlannerTestSupport.h"
#include "ui/planner/ZUDPAppointment.h"
#include "ui/planner/ZUDPAppointmentEdit.h"
#include "ui/planner/ZUDPPlannerManagerView.h"
#include "ui/planner/ZUDPPlannerView.h"

using plannertest::Date;
using plannertest::Text;

namespace {

class PlannerLoopInputTest : public ::testing::Test {
protected:
    PlannerLoopInputTest()
        : m_locale(plannertest::Locale24()),
          m_clock(g_plannerSeams.now, [] { return Date(2024, 5, 15, 10, 0, 0); }),
          m_doubleClick(g_plannerSeams.doubleClickTime, [this] { return m_doubleClickMs; }),
          m_cursor(g_frameworkSeams.cursorPos, [this](POINT* p) {
              *p = m_cursorScreen;
              return TRUE;
          })
    {
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateEx(0, AfxRegisterWndClass(0), "planner frame", WS_OVERLAPPEDWINDOW, 0, 0, 640, 700,
                                     nullptr, nullptr));
        m_host.reset(new CZUDPPlannerManagerView);
        m_document.AddView(m_host.get());
        ASSERT_TRUE(m_host->Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 640), &m_frame,
                                   0xE900));
        m_frame.ShowWindow(SW_SHOWNOACTIVATE);
        Ctrl().SetTimeScale(1, FALSE);   // 30-minute rows
        Ctrl().SetWorkingHours(9.0, 18.0, FALSE);
        Ctrl().SetDate(Date(2024, 5, 15), FALSE);
        Ctrl().AdjustLayout(TRUE);
    }
    void TearDown() override
    {
        if (m_host && m_host->GetSafeHwnd() != nullptr)
            m_host->DestroyWindow();
        m_host.reset();
        m_frame.DestroyWindow();
    }

    CZUDPPlannerManagerCtrl& Ctrl() { return m_host->GetManagerCtrl(); }
    CZUDPPlannerView& View() { return *Ctrl().GetCurrentView(); }
    HWND Hwnd() { return Ctrl().GetSafeHwnd(); }

    // A point of the grid whose slot starts at the date.
    CPoint SlotPoint(const COleDateTime& date)
    {
        const CRect rect = Ctrl().GetViewRect();
        const int x = View().GetDayRects()[0].CenterPoint().x;
        for (int y = rect.top + 1; y + 2 < rect.bottom; ++y) {
            if (View().GetDateFromPoint(CPoint(x, y)) == date && View().GetDateFromPoint(CPoint(x, y + 2)) == date)
                return CPoint(x, y + 2);
        }
        ADD_FAILURE() << "no point shows " << Text(date);
        return rect.CenterPoint();
    }
    void MoveCursorTo(CPoint client)
    {
        POINT screen = client;
        ::ClientToScreen(Hwnd(), &screen);
        m_cursorScreen = screen;
    }
    // A click at the point, taken by the frame's loop.
    void Click(CPoint client)
    {
        MoveCursorTo(client);
        trovtest::PostClickAt(Hwnd(), client);
        trovtest::PumpPending();
    }
    // What the system posts for a double click: the second press comes as
    // a double click, and a release follows it.
    void DoubleClick(CPoint client)
    {
        MoveCursorTo(client);
        const LPARAM at = MAKELPARAM(client.x, client.y);
        ::PostMessageA(Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::PostMessageA(Hwnd(), WM_LBUTTONUP, 0, at);
        ::PostMessageA(Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        ::PostMessageA(Hwnd(), WM_LBUTTONUP, 0, at);
        trovtest::PumpPending();
    }
    void Key(UINT key)
    {
        trovtest::PostKeyPress(::GetFocus(), key);
        trovtest::PumpPending();
    }
    std::string Selection()
    {
        return Text(Ctrl().GetSelectionStart()) + " - " + Text(Ctrl().GetSelectionEnd());
    }
    // An appointment whose text the shown control has placed.
    CZUDPAppointment* AddShown(const COleDateTime& start, const COleDateTime& finish, const char* text)
    {
        auto* app = new CZUDPAppointment;
        app->SetInterval(start, finish);
        app->SetDescription(text);
        EXPECT_TRUE(Ctrl().AddAppointment(app, TRUE, TRUE));
        Ctrl().UpdateWindow();
        EXPECT_FALSE(app->GetTextRect(COleDateTime(0.0)).IsRectEmpty());
        return app;
    }

    CFrameWnd m_frame;
    CDocument m_document;
    std::unique_ptr<CZUDPPlannerManagerView> m_host;
    POINT m_cursorScreen = {};
    // A third of it is the edit delay; tests that only select keep the
    // editor away.
    UINT m_doubleClickMs = 60000;
    plannertest::ScopedPlannerLocale m_locale;
    ScopedSeam<COleDateTime()> m_clock;
    ScopedSeam<UINT()> m_doubleClick;
    ScopedSeam<BOOL(POINT*)> m_cursor;
};

} // namespace

// The day view's keys, pressed after a click that put the focus and the
// selection on a slot.
TEST_F(PlannerLoopInputTest, TheDayViewsKeysMoveTheSelectionAndTheShownDay)
{
    struct Case {
        const char* name;
        int hour, minute;   // the clicked slot on 15 May
        UINT key;
        const char* selection;
        const char* date;
    };
    const Case cases[] = {
        { "Down", 10, 0, VK_DOWN, "2024-05-15 10:30 - 2024-05-15 10:59", "2024-05-15 00:00" },
        { "Up", 10, 0, VK_UP, "2024-05-15 09:30 - 2024-05-15 09:59", "2024-05-15 00:00" },
        { "Down on the last slot", 23, 30, VK_DOWN, "2024-05-15 23:30 - 2024-05-15 23:59", "2024-05-15 00:00" },
        { "Home", 14, 0, VK_HOME, "2024-05-15 09:00 - 2024-05-15 09:29", "2024-05-15 00:00" },
        { "End", 10, 0, VK_END, "2024-05-15 17:30 - 2024-05-15 17:59", "2024-05-15 00:00" },
        { "Right", 10, 0, VK_RIGHT, "2024-05-16 10:00 - 2024-05-16 10:29", "2024-05-16 00:00" },
        { "Left", 10, 0, VK_LEFT, "2024-05-14 10:00 - 2024-05-14 10:29", "2024-05-14 00:00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ctrl().SetDate(Date(2024, 5, 15), TRUE);
        const COleDateTime slot = Date(2024, 5, 15, c.hour, c.minute, 0);
        // The slot's row near the top of the grid.
        View().OnScroll(MAKEWORD(0xFF, SB_THUMBPOSITION), UINT(std::max(0, (c.hour * 60 + c.minute) / 30 - 2)), TRUE);
        Click(SlotPoint(slot));
        ASSERT_EQ(Hwnd(), ::GetFocus());
        ASSERT_EQ(Text(slot) + " - " + Text(slot + COleDateTimeSpan(0, 0, 29, 59)), Selection());
        Key(c.key);
        EXPECT_EQ(c.selection, Selection());
        EXPECT_EQ(c.date, Text(Ctrl().GetDate()));
    }
}

// A click on the text of the selected appointment opens the editor over it
// once the edit delay has passed; what is typed there and taken with Enter
// becomes the description. A double click opens no editor.
TEST_F(PlannerLoopInputTest, AClickOnTheSelectedAppointmentsTextEditsItAndADoubleClickDoesNot)
{
    m_doubleClickMs = 60;
    CZUDPAppointment* app = AddShown(Date(2024, 5, 15, 10, 0, 0), Date(2024, 5, 15, 12, 0, 0), "Review");
    const CPoint inText = app->GetTextRect(COleDateTime(0.0)).CenterPoint();
    ASSERT_TRUE(app->IsPointInText(inText));

    // The first click selects it; a double click on it then.
    Click(inText);
    ASSERT_TRUE(app->IsSelected());
    if (app->GetEditControl() != nullptr)
        app->EndEditing(TRUE);
    DoubleClick(inText);
    EXPECT_EQ(UINT_PTR(0), View().m_nEditTimer) << "the edit delay runs after a double click";
    EXPECT_EQ(nullptr, app->GetEditControl());

    // A single click on the selected appointment's text.
    Click(inText);
    ASSERT_TRUE(trovtest::PumpUntil([&] { return app->GetEditControl() != nullptr; }));
    const HWND hEdit = app->GetEditControl()->GetSafeHwnd();
    EXPECT_EQ(hEdit, ::GetFocus());
    ::SendMessageA(hEdit, EM_SETSEL, 0, -1);
    trovtest::PostTyping(hEdit, "Retro");
    trovtest::PostKeyPress(hEdit, VK_RETURN);
    ASSERT_TRUE(trovtest::PumpUntil([&] { return app->GetEditControl() == nullptr; }));
    EXPECT_STREQ("Retro", app->GetDescription());

    // Editing again; a click elsewhere in the planner takes the focus from
    // the editor, which keeps what was typed.
    Click(inText);
    ASSERT_TRUE(trovtest::PumpUntil([&] { return app->GetEditControl() != nullptr; }));
    const HWND hAgain = app->GetEditControl()->GetSafeHwnd();
    ::SendMessageA(hAgain, EM_SETSEL, 0, -1);
    trovtest::PostTyping(hAgain, "Plan");
    trovtest::PumpPending();
    Click(SlotPoint(Date(2024, 5, 15, 14, 0, 0)));
    ASSERT_TRUE(trovtest::PumpUntil([&] { return app->GetEditControl() == nullptr; }));
    EXPECT_FALSE(::IsWindow(hAgain));
    EXPECT_STREQ("Plan", app->GetDescription());
}

// An appointment's bottom edge pulled down with the mouse: the release
// keeps the new finish, Escape before it puts the old one back.
TEST_F(PlannerLoopInputTest, ABottomEdgePulledWithTheMouseResizesAndEscapeUndoesIt)
{
    struct Case {
        const char* name;
        bool escape;
        const char* finish;
    };
    const Case cases[] = {
        { "released", false, "2024-05-15 12:30" },
        { "Escape first", true, "2024-05-15 11:00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ctrl().RemoveAllAppointments(TRUE);
        View().OnScroll(MAKEWORD(0xFF, SB_THUMBPOSITION), 16, TRUE);
        CZUDPAppointment* app = AddShown(Date(2024, 5, 15, 10, 0, 0), Date(2024, 5, 15, 11, 0, 0), "Review");
        Click(app->GetTextRect(COleDateTime(0.0)).CenterPoint());
        ASSERT_TRUE(app->IsSelected());
        const CRect box = app->GetDrawRect(COleDateTime(0.0));
        CPoint edge(box.CenterPoint().x, box.bottom - 1);
        for (int y = box.bottom - 3; y <= box.bottom + 1; ++y) {
            if (View().HitTest(CPoint(edge.x, y)) == ZUDP_PLANNER_HIT_APPOINTMENT_BOTTOM)
                edge.y = y;
        }
        ASSERT_EQ(ZUDP_PLANNER_HIT_APPOINTMENT_BOTTOM, View().HitTest(edge));
        const CPoint to(edge.x, SlotPoint(Date(2024, 5, 15, 12, 0, 0)).y);

        MoveCursorTo(edge);
        ::PostMessageA(Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(edge.x, edge.y));
        trovtest::PumpPending();
        ASSERT_TRUE(Ctrl().IsCapturing());
        MoveCursorTo(to);
        ::PostMessageA(Hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        trovtest::PumpPending();
        EXPECT_EQ("2024-05-15 12:30", Text(app->GetFinish()));
        if (c.escape)
            trovtest::PostKeyPress(Hwnd(), VK_ESCAPE);
        ::PostMessageA(Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
        trovtest::PumpPending();
        EXPECT_FALSE(Ctrl().IsCapturing());
        CZUDPAppointmentArray stored;
        Ctrl().GetStorage()->QueryAll(stored);
        ASSERT_EQ(1, stored.GetSize());
        EXPECT_EQ(c.finish, Text(stored[0]->GetFinish()));
    }
}

// Copy and paste chosen from the frame's menu go to the planner of its
// active view.
TEST_F(PlannerLoopInputTest, TheFramesEditCommandsReachThePlannerOfItsActiveView)
{
    m_frame.SetActiveView(m_host.get());
    CZUDPAppointment* app = AddShown(Date(2024, 5, 15, 10, 0, 0), Date(2024, 5, 15, 11, 0, 0), "Review");
    Click(app->GetTextRect(COleDateTime(0.0)).CenterPoint());
    ASSERT_TRUE(app->IsSelected());
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();

    ::PostMessageA(m_frame.GetSafeHwnd(), WM_COMMAND, ID_EDIT_COPY, 0);
    ASSERT_TRUE(trovtest::PumpUntil(
        [] { return ::IsClipboardFormatAvailable(CZUDPPlannerManagerCtrl::GetClipboardFormat()) != FALSE; }));
    // Pasted at the selection, which a click put on 15:00.
    View().OnScroll(MAKEWORD(0xFF, SB_THUMBPOSITION), 26, TRUE);
    Click(SlotPoint(Date(2024, 5, 15, 15, 0, 0)));
    ::PostMessageA(m_frame.GetSafeHwnd(), WM_COMMAND, ID_EDIT_PASTE, 0);
    CZUDPAppointmentArray stored;
    ASSERT_TRUE(trovtest::PumpUntil([&] {
        stored.RemoveAll();
        Ctrl().GetStorage()->QueryAll(stored);
        return stored.GetSize() == 2;
    }));
    SortAppointments(stored.GetData(), stored.GetSize());
    EXPECT_EQ("2024-05-15 15:00", Text(stored[1]->GetStart()));
}
