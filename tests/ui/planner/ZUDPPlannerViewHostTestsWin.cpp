// The planner view host in a frame with a document: which control it uses,
// the notifications turned into its operations with their replies, the
// edit commands, its size, and the printing steps of a job.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Seam.h"
#include "framework/win/CommandIds.h"
#include "framework/win/DocTemplate.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/PrintInfo.h"
#include "tests/ui/planner/PlannerTestSupport.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/planner/ZUDPAppointmentMultiStorage.h"
#include "ui/planner/ZUDPAppointmentStorage.h"
#include "ui/planner/ZUDPPlannerManagerView.h"
#include "ui/planner/ZUDPPlannerPrint.h"
#include "ui/planner/ZUDPPlannerView.h"
#include "ui/planner/ZUDPPlannerViewDay.h"

using plannertest::Date;
using plannertest::Text;

// A control class a host is told to make (made by name, so outside the
// anonymous namespace).
class CHostMadePlannerCtrl : public CZUDPPlannerManagerCtrl {
    // DYNCREATE gives the class a runtime class that can construct it, so a host can be handed the
    // type instead of an object. The same runtime class later tells this control from the embedded
    // one through IsKindOf.
    DECLARE_DYNCREATE(CHostMadePlannerCtrl)
};
IMPLEMENT_DYNCREATE(CHostMadePlannerCtrl, CZUDPPlannerManagerCtrl)

class CHostMultiPlannerCtrl : public CZUDPPlannerManagerCtrl {
    DECLARE_DYNCREATE(CHostMultiPlannerCtrl)
public:
    // Dynamic creation calls the default constructor, so the storage class has to be fixed here.
    // The print test casts the control's storage to CZUDPAppointmentMultiStorage without a check
    // and relies on this argument.
    CHostMultiPlannerCtrl() : CZUDPPlannerManagerCtrl(RUNTIME_CLASS(CZUDPAppointmentMultiStorage)) {}
};
IMPLEMENT_DYNCREATE(CHostMultiPlannerCtrl, CZUDPPlannerManagerCtrl)

namespace {

// A host whose operations record their arguments and answer what the test
// says.
class CRecordingHost : public CZUDPPlannerManagerView {
public:
    // Operations in the order they arrived, as text, so that a test compares the name, the
    // arguments and the number of calls in one step.
    std::vector<std::string> m_calls;
    LRESULT m_rawReply = 0;   // OnUpdateAppointment, OnRemoveAppointment
    BOOL m_allow = TRUE;      // OnSelectAppointment, OnBeginChangeOperation
    BOOL m_handled = FALSE;   // the click operations
    // Printing steps are kept apart from m_calls, so that other notifications sent during a job do
    // not disturb the expected sequence.
    std::vector<std::string> m_printing;

    // Arguments that an operation does not have stay 0 and are still written: Record("begin", 3)
    // stores "begin 3 0 0". Expected strings therefore need three numbers after the name.
    void Record(const char* name, long long a = 0, long long b = 0, long long c = 0)
    {
        m_calls.push_back(std::string(name) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
                          std::to_string(c));
    }
    // The pointer is turned into a number and never followed, which lets a test send a made-up
    // value such as 0x1234 in place of an appointment.
    long long Id(CZUDPAppointment* p) { return (long long)(INT_PTR)p; }

    void OnAppointmentAdded(CZUDPAppointment* p) override { Record("added", Id(p)); }
    void OnAppointmentUpdated(CZUDPAppointment* p) override { Record("updated", Id(p)); }
    // The reply is a plain LRESULT that goes back to the sender unchanged, unlike the BOOL
    // operations below, whose answers the host translates.
    LRESULT OnUpdateAppointment(CZUDPAppointment* p) override
    {
        Record("update?", Id(p));
        return m_rawReply;
    }
    LRESULT OnRemoveAppointment(CZUDPAppointment* p) override
    {
        Record("remove?", Id(p));
        return m_rawReply;
    }
    void OnAllAppointmentsRemoved() override { Record("all removed"); }
    // TRUE reaches the sender of the message as 0 and FALSE as -1. OnBeginChangeOperation follows
    // the same rule.
    BOOL OnSelectAppointment(CZUDPAppointment* p, BOOL bSelect) override
    {
        Record("select?", Id(p), bSelect);
        return m_allow;
    }
    void OnAppointmentSelected(CZUDPAppointment* p, BOOL bSelected) override { Record("selected", Id(p), bSelected); }
    void OnAppointmentsDropped() override { Record("dropped"); }
    void OnAppointmentsDragged(DROPEFFECT effect) override { Record("dragged", effect); }
    BOOL OnBeginChangeOperation(int op) override
    {
        Record("begin", op);
        return m_allow;
    }
    void OnEndChangeOperation(int op, BOOL result) override { Record("end", op, result); }
    void OnDblClkCtrl(UINT flags, CPoint point) override { Record("dblclk", flags, point.x, point.y); }
    void OnKeyDownCtrl(UINT key, UINT repeat, UINT flags) override { Record("key", key, repeat, flags); }
    // The two halves of the icon arrive here as one flag: the notification's wParam 9 gives bUp 1
    // and 10 gives 0. A TRUE reply becomes the message result 1.
    BOOL OnClickIconUpDown(BOOL bUp) override
    {
        Record("icon", bUp);
        return m_handled;
    }
    BOOL OnClickDayCaption() override
    {
        Record("day caption");
        return m_handled;
    }
    BOOL OnClickWeekCaption() override
    {
        Record("week caption");
        return m_handled;
    }
    void OnTypeChanged(int oldType, int newType) override { Record("type", oldType, newType); }
    void OnDateChanged() override { Record("date"); }
    void OnResourceIdChanged() override { Record("resource"); }
    // Dates do not fit the integer form of Record, so this entry is built by hand. The mouse test
    // finds it by the leading word "interval", which must stay first.
    void OnSelectTimeInterval(COleDateTime dtStart, COleDateTime dtFinish) override
    {
        m_calls.push_back("interval " + Text(dtStart) + " " + Text(dtFinish));
    }

    // The overrides for printing note the step first and then run the base class, so the list
    // shows the order of entry while the real printing work still happens.
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override
    {
        m_printing.push_back("begin");
        CZUDPPlannerManagerView::OnBeginPrinting(pDC, pInfo);
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        m_printing.push_back("page " + std::to_string(pInfo->m_nCurPage));
        CZUDPPlannerManagerView::OnPrint(pDC, pInfo);
    }
    // The printer has to be looked at before the base call, because by the end of the job the
    // control no longer has one. The text thus tells whether the control still held a printer when
    // the end step began.
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override
    {
        m_printing.push_back(GetManagerCtrl().GetPrinter() != nullptr ? "end with printer" : "end");
        CZUDPPlannerManagerView::OnEndPrinting(pDC, pInfo);
    }
};

// Stands in for a menu item or button: DoUpdate sends it through the host's command routing, and
// the handler's Enable call is caught here instead of changing any user interface.
class CEnableRecorder : public CCmdUI {
public:
    void Enable(BOOL bOn) override { m_enabled = bOn; }
    // Starts at a value that is neither TRUE nor FALSE, so a command whose handler never calls
    // Enable fails both comparisons instead of passing as disabled.
    BOOL m_enabled = -1;
};

// Provides a real frame window, a document and, on request, a recording host inside them. Time and
// timers come from seams, so results depend neither on the machine's clock nor on how long a test
// runs.
class PlannerViewHostTest : public ::testing::Test {
protected:
    // The clock stands at 10:00 on 15 May 2024. The timer seams report success without starting
    // anything, so a view's periodic work cannot run in the middle of a test.
    PlannerViewHostTest()
        : m_locale(plannertest::Locale24()),
          m_clock(g_plannerSeams.now, [] { return Date(2024, 5, 15, 10, 0, 0); }),
          m_setTimer(g_frameworkSeams.setTimer, [](HWND, UINT_PTR id, UINT, TIMERPROC) { return id; }),
          m_killTimer(g_frameworkSeams.killTimer, [](HWND, UINT_PTR) { return TRUE; })
    {
    }
    // The frame is made here and not in the constructor because ASSERT_TRUE returns from the
    // function, which a constructor does not permit. A failure here also keeps the test body from
    // running.
    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateEx(0, AfxRegisterWndClass(0), "planner frame", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480,
                                     nullptr, nullptr));
    }
    // Takes things down from the inside out: the host's window, the host object, then the frame
    // that is its parent. Tests that loop over hosts have already reset m_host, hence the null
    // check.
    void TearDown() override
    {
        if (m_host && m_host->GetSafeHwnd() != nullptr)
            m_host->DestroyWindow();
        m_host.reset();
        m_frame.DestroyWindow();
    }
    // Builds a fresh host in the frame and returns a reference that is valid until m_host is
    // reset. A caller that needs several hosts destroys the window and resets the pointer before
    // asking for the next one.
    CRecordingHost& MakeHost(CRuntimeClass* pCtrlClass = nullptr, bool expectCreated = true)
    {
        m_host.reset(new CRecordingHost);
        // The class must be set before Create, since the control already has its window when
        // creation returns. Null selects the embedded control.
        m_host->SetManagerCtrlRTC(pCtrlClass);
        m_document.AddView(m_host.get());
        // The 600 by 400 rectangle is what the first test expects as the control's initial client
        // size, so the two have to change together.
        const BOOL created = m_host->Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400),
                                            &m_frame, 0xE900);
        EXPECT_EQ(expectCreated, created != FALSE);
        return *m_host;
    }

    CFrameWnd m_frame;
    CDocument m_document;
    // Owns the host object. DestroyWindow must therefore leave the object alive, because the
    // pointer deletes it afterwards.
    std::unique_ptr<CRecordingHost> m_host;
    plannertest::ScopedPlannerLocale m_locale;
    ScopedSeam<COleDateTime()> m_clock;
    ScopedSeam<UINT_PTR(HWND, UINT_PTR, UINT, TIMERPROC)> m_setTimer;
    ScopedSeam<BOOL(HWND, UINT_PTR)> m_killTimer;
};

} // namespace

// Tries a usable control class, a runtime class that is no planner control, and none at all. The
// last two must both fall back to the embedded control, and in no case may a second planner window
// appear.
TEST_F(PlannerViewHostTest, AControlClassDerivedFromThePlannerIsMadeAndTheEmbeddedOneStaysWithoutAWindow)
{
    struct Case {
        const char* name;
        CRuntimeClass* cls;
        bool made;
    };
    // CZUDPPlannerPrint has a runtime class but does not derive from the control, so it checks
    // that the host tests the kind of class it was given and not just for null.
    const Case cases[] = {
        { "derived class", RUNTIME_CLASS(CHostMadePlannerCtrl), true },
        { "not a planner", RUNTIME_CLASS(CZUDPPlannerPrint), false },
        { "none", nullptr, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingHost& host = MakeHost(c.cls);
        CZUDPPlannerManagerCtrl& ctrl = host.GetManagerCtrl();
        ASSERT_NE(nullptr, ctrl.GetSafeHwnd());
        EXPECT_EQ(c.made, ctrl.IsKindOf(RUNTIME_CLASS(CHostMadePlannerCtrl)) != FALSE);
        EXPECT_EQ(host.GetSafeHwnd(), ::GetParent(ctrl.GetSafeHwnd()));
        // Exactly one planner window under the host.
        int children = 0;
        for (HWND child = ::GetWindow(host.GetSafeHwnd(), GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT))
            ++children;
        EXPECT_EQ(1, children);
        // It fills the host, also after a resize.
        CRect client;
        ctrl.GetClientRect(&client);
        EXPECT_EQ(CSize(600, 400), client.Size());
        // MoveWindow delivers the size change before it returns, so the control's new client area
        // can be read on the next line without pumping messages.
        host.MoveWindow(0, 0, 420, 310);
        ctrl.GetClientRect(&client);
        EXPECT_EQ(CSize(420, 310), client.Size());
        // The window goes before the object, and both go before the next pass, so the count of
        // child windows starts from an empty host again.
        host.DestroyWindow();
        m_host.reset();
    }
}

// Sends the notifications a control would send and checks both directions: how wParam and lParam
// are unpacked into arguments, and how the operation's answer becomes the message result.
TEST_F(PlannerViewHostTest, EachNotificationReachesItsOperationAndTheReplyIsTranslated)
{
    CRecordingHost& host = MakeHost();
    // 0x1234 is 4660 in decimal, the number that appears in the expected strings. No appointment
    // exists behind it.
    const LPARAM app = 0x1234;
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT raw;   // what the raw-reply operations answer
        BOOL allow;    // what the allow operations answer
        BOOL handled;  // what the click operations answer
        const char* call;
        LRESULT result;
    };
    // Three kinds of reply are covered. Raw ones pass through, such as -1 for an update; allow
    // answers turn into 0 or -1; click answers turn into 1 or 0. Packed arguments are split by
    // word: MAKELPARAM(1, 60) with VK_F2 gives key 113, repeat 1 and flags 60.
    const Case cases[] = {
        { ZUDP_PLANNER_ADD_APPOINTMENT, 0, app, 0, TRUE, FALSE, "added 4660 0 0", 0 },
        { ZUDP_PLANNER_UPDATE_APPOINTMENT, 0, app, 0, TRUE, FALSE, "updated 4660 0 0", 0 },
        { ZUDP_PLANNER_BEFORE_UPDATE_APPOINTMENT, 0, app, -1, TRUE, FALSE, "update? 4660 0 0", -1 },
        { ZUDP_PLANNER_REMOVE_APPOINTMENT, 0, app, 1, TRUE, FALSE, "remove? 4660 0 0", 1 },
        { ZUDP_PLANNER_REMOVE_ALL_APPOINTMENTS, 0, 0, 0, TRUE, FALSE, "all removed 0 0 0", 0 },
        { ZUDP_PLANNER_BEFORE_SELECT_APPOINTMENT, 1, app, 0, TRUE, FALSE, "select? 4660 1 0", 0 },
        { ZUDP_PLANNER_BEFORE_SELECT_APPOINTMENT, 0, app, 0, FALSE, FALSE, "select? 4660 0 0", -1 },
        { ZUDP_PLANNER_SELECT_APPOINTMENT, 1, app, 0, TRUE, FALSE, "selected 4660 1 0", 0 },
        { ZUDP_PLANNER_DROP_APPOINTMENTS, 0, 0, 0, TRUE, FALSE, "dropped 0 0 0", 0 },
        { ZUDP_PLANNER_DRAG_APPOINTMENTS, DROPEFFECT_MOVE, 0, 0, TRUE, FALSE, "dragged 2 0 0", 0 },
        { ZUDP_PLANNER_BEGIN_CHANGE_OPERATION, 3, 0, 0, TRUE, FALSE, "begin 3 0 0", 0 },
        { ZUDP_PLANNER_BEGIN_CHANGE_OPERATION, 1, 0, 0, FALSE, FALSE, "begin 1 0 0", -1 },
        { ZUDP_PLANNER_END_CHANGE_OPERATION, 2, 1, 0, TRUE, FALSE, "end 2 1 0", 0 },
        { ZUDP_PLANNER_LBUTTONDBLCLK, MK_CONTROL, MAKELPARAM(30, 40), 0, TRUE, FALSE, "dblclk 8 30 40", 0 },
        { ZUDP_PLANNER_KEYDOWN, VK_F2, MAKELPARAM(1, 60), 0, TRUE, FALSE, "key 113 1 60", 0 },
        { ZUDP_PLANNER_ICONUPDOWN_CLICK, 9, 0, 0, TRUE, TRUE, "icon 1 0 0", 1 },
        { ZUDP_PLANNER_ICONUPDOWN_CLICK, 10, 0, 0, TRUE, FALSE, "icon 0 0 0", 0 },
        { ZUDP_PLANNER_DAYCAPTION_CLICK, 0, 0, 0, TRUE, TRUE, "day caption 0 0 0", 1 },
        { ZUDP_PLANNER_WEEKCAPTION_CLICK, 0, 0, 0, TRUE, FALSE, "week caption 0 0 0", 0 },
        { ZUDP_PLANNER_TYPE_CHANGED, 0, 3, 0, TRUE, FALSE, "type 0 3 0", 0 },
        { ZUDP_PLANNER_DATE_CHANGED, 0, 0, 0, TRUE, FALSE, "date 0 0 0", 0 },
        { ZUDP_PLANNER_RESOURCEID_CHANGED, 0, 0, 0, TRUE, FALSE, "resource 0 0 0", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Earlier calls, including those made while the host was created, must not count, since
        // the comparison below requires exactly one entry.
        host.m_calls.clear();
        host.m_rawReply = c.raw;
        host.m_allow = c.allow;
        host.m_handled = c.handled;
        EXPECT_EQ(c.result, host.SendMessage(c.message, c.wParam, c.lParam));
        EXPECT_EQ(std::vector<std::string>{ c.call }, host.m_calls);
    }
}

// Selecting an appointment asks the host first, and the control honours the answer. The same call
// is made twice with only the host's reply changed, so the difference in the count comes from the
// reply alone.
TEST_F(PlannerViewHostTest, ARefusingHostKeepsTheSelectionAndTheDefaultsAllowEverything)
{
    CRecordingHost& host = MakeHost();
    CZUDPPlannerManagerCtrl& ctrl = host.GetManagerCtrl();
    // Handed over to the control by AddAppointment; the test keeps the pointer for selecting but
    // does not delete it.
    auto* a = new CZUDPAppointment;
    a->SetInterval(Date(2024, 5, 15, 11, 0, 0), Date(2024, 5, 15, 12, 0, 0));
    ASSERT_TRUE(ctrl.AddAppointment(a, TRUE, FALSE));
    host.m_allow = FALSE;
    ctrl.SelectAppointment(a, TRUE, FALSE);
    EXPECT_EQ(0, ctrl.GetSelectedAppointmentsCount());
    host.m_allow = TRUE;
    ctrl.SelectAppointment(a, TRUE, FALSE);
    EXPECT_EQ(1, ctrl.GetSelectedAppointmentsCount());
}

// Checks the edit commands as a menu would use them: first the enabled state in several
// conditions, then a copy, paste and cut sent as WM_COMMAND to the host and judged by what the
// storage holds afterwards.
TEST_F(PlannerViewHostTest, EditCommandsFollowTheControlAndPasteLandsAtTheSelectionStart)
{
    CRecordingHost& host = MakeHost();
    CZUDPPlannerManagerCtrl& ctrl = host.GetManagerCtrl();
    auto* a = new CZUDPAppointment;
    a->SetInterval(Date(2024, 5, 15, 9, 30, 0), Date(2024, 5, 15, 10, 0, 0));
    a->SetDescription("A");
    ASSERT_TRUE(ctrl.AddAppointment(a, TRUE, FALSE));

    // A new recorder is used for each query, so an answer from an earlier one cannot be mistaken
    // for the current state.
    auto enabled = [&](UINT id) {
        CEnableRecorder ui;
        ui.m_nID = id;
        ui.DoUpdate(&host, FALSE);
        return ui.m_enabled;
    };
    EXPECT_EQ(FALSE, enabled(ID_EDIT_COPY));
    EXPECT_EQ(FALSE, enabled(ID_EDIT_CUT));
    ctrl.SelectAppointment(a, TRUE, FALSE);
    EXPECT_EQ(TRUE, enabled(ID_EDIT_COPY));
    EXPECT_EQ(TRUE, enabled(ID_EDIT_CUT));
    // The appointment is still selected here, so cut is refused because of the read-only state and
    // not for want of a selection.
    ctrl.SetReadOnly(TRUE);
    EXPECT_EQ(FALSE, enabled(ID_EDIT_CUT));
    EXPECT_EQ(FALSE, enabled(ID_EDIT_PASTE));
    ctrl.SetReadOnly(FALSE);

    host.SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    EXPECT_EQ(TRUE, enabled(ID_EDIT_PASTE));
    // The selection moves to 14:00 on the 16th; the paste puts the copy's
    // hour there (09:30 -> 14:30).
    ctrl.SetDate(Date(2024, 5, 16), FALSE);
    ctrl.GetCurrentView()->SetSelection(Date(2024, 5, 16, 14, 0, 0), Date(2024, 5, 16, 14, 59, 59), FALSE);
    host.SendMessage(WM_COMMAND, ID_EDIT_PASTE, 0);
    CZUDPAppointmentArray all;
    ctrl.GetStorage()->QueryAll(all);
    // The query's order is not relied on. After sorting, the original of the 15th comes first and
    // the pasted copy of the 16th is at index 1.
    SortAppointments(all.GetData(), all.GetSize());
    ASSERT_EQ(2, all.GetSize());
    EXPECT_EQ("2024-05-16 14:30", Text(all[1]->GetStart()));

    // Cut removes the selected one.
    ctrl.SetDate(Date(2024, 5, 15), FALSE);
    ctrl.SelectAppointment(a, TRUE, FALSE);
    host.SendMessage(WM_COMMAND, ID_EDIT_CUT, 0);
    // Emptied so that the count below reflects this query alone and not the two entries found
    // before.
    all.RemoveAll();
    ctrl.GetStorage()->QueryAll(all);
    EXPECT_EQ(1, all.GetSize());
}

namespace {

// A page that answers like a printer (a memory DC over a DIB) and records
// the document calls of the job.
struct FakePrinter {
    std::vector<std::string> calls;
    bool cancel = false;
    bool startDocFails = false;
    ScopedSeam<HDC(CPrintInfo*)> dialog;
    ScopedSeam<int(HDC, const DOCINFOA*)> startDoc;
    ScopedSeam<int(HDC)> startPage, endPage, endDoc, abortDoc;

    FakePrinter()
        : dialog(g_frameworkSeams.printerDC,
                 [this](CPrintInfo*) -> HDC {
                     calls.push_back("dialog");
                     // A memory device context lets the drawing code run with a valid handle but
                     // without a printer. A null handle is how the dialog seam reports that the
                     // user cancelled.
                     return cancel ? nullptr : ::CreateCompatibleDC(nullptr);
                 }),
          startDoc(g_frameworkSeams.startDoc,
                   [this](HDC, const DOCINFOA*) {
                       calls.push_back("start doc");
                       // StartDoc reports failure with a value of zero or less and otherwise a job
                       // number, so 0 and 1 are enough to steer the job down either path.
                       return startDocFails ? 0 : 1;
                   }),
          startPage(g_frameworkSeams.startPage, [this](HDC) { return calls.push_back("start page"), 1; }),
          endPage(g_frameworkSeams.endPage, [this](HDC) { return calls.push_back("end page"), 1; }),
          endDoc(g_frameworkSeams.endDoc, [this](HDC) { return calls.push_back("end doc"), 1; }),
          abortDoc(g_frameworkSeams.abortDoc, [this](HDC) { return calls.push_back("abort doc"), 1; })
    {
    }
};

} // namespace

// Runs whole jobs and compares two lists: the calls made to the printer and the steps seen by the
// host. Whichever way a job ends, no printer may stay in the control and no device context in the
// print info.
TEST_F(PlannerViewHostTest, APrintJobEndsOnEveryPathAndLeavesNoPrinter)
{
    struct Case {
        const char* name;
        CRuntimeClass* ctrlClass;
        bool cancel;
        bool startDocFails;
        std::vector<std::string> job;
        std::vector<std::string> host;
    };
    // Begin runs after the dialog but before the document starts. A cancelled job therefore has no
    // host steps at all, while a document that fails to start still needs its end step to match
    // the begin. The multi-resource view prints its page without the control holding a printer,
    // hence the plain "end".
    const Case cases[] = {
        { "printed", nullptr, false, false, { "dialog", "start doc", "start page", "end page", "end doc" },
          { "begin", "page 1", "end with printer" } },
        { "cancelled in the dialog", nullptr, true, false, { "dialog" }, {} },
        { "the document cannot start", nullptr, false, true, { "dialog", "start doc" }, { "begin", "end with printer" } },
        { "multi-resource view", RUNTIME_CLASS(CHostMultiPlannerCtrl), false, false,
          { "dialog", "start doc", "start page", "end page", "end doc" }, { "begin", "page 1", "end" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingHost& host = MakeHost(c.ctrlClass);
        CZUDPPlannerManagerCtrl& ctrl = host.GetManagerCtrl();
        if (c.ctrlClass != nullptr) {
            auto* storage = static_cast<CZUDPAppointmentMultiStorage*>(ctrl.GetStorage());
            // The multi-resource view needs a resource with a storage of its own before the
            // control is switched to that type. The assertion on the type makes sure the case does
            // not quietly print a different view.
            storage->AddResource(1, new CZUDPAppointmentStorage, nullptr, TRUE);
            ctrl.SetType(CZUDPPlannerManagerCtrl::TypeMulti, FALSE);
            ASSERT_EQ(CZUDPPlannerManagerCtrl::TypeMulti, ctrl.GetType());
        }
        FakePrinter printer;
        printer.cancel = c.cancel;
        printer.startDocFails = c.startDocFails;
        CPrintInfo info;
        // One page is enough, and it fixes the expected list to a single pair of start page and
        // end page.
        info.SetMaxPage(1);
        EXPECT_EQ(!c.cancel && !c.startDocFails, host.PrintJob(&info) != FALSE);
        EXPECT_EQ(c.job, printer.calls);
        EXPECT_EQ(c.host, host.m_printing);
        EXPECT_EQ(nullptr, ctrl.GetPrinter());
        EXPECT_EQ(nullptr, info.m_hPrinterDC);
        host.DestroyWindow();
        m_host.reset();
    }
}

// Plays a real drag through the control's window messages. The row positions are found by asking
// the view, so the test does not depend on fonts or header heights.
TEST_F(PlannerViewHostTest, TheHostReceivesTheTimeIntervalSelectedWithTheMouse)
{
    // The control may read the cursor as well as the message's coordinates. Both are kept in step:
    // the variable holds screen coordinates, the messages client ones.
    POINT cursor = {};
    ScopedSeam<BOOL(POINT*)> cursorSeam(g_frameworkSeams.cursorPos, [&cursor](POINT* p) {
        *p = cursor;
        return TRUE;
    });
    CRecordingHost& host = MakeHost();
    CZUDPPlannerManagerCtrl& ctrl = host.GetManagerCtrl();
    ASSERT_TRUE(ctrl.SetTimeScale(0, FALSE));   // 60-minute rows
    ctrl.SetDate(Date(2024, 5, 15), FALSE);
    ctrl.AdjustLayout(FALSE);
    CZUDPPlannerView* view = ctrl.GetCurrentView();
    ASSERT_NE(nullptr, view);
    // The points of the 10:00 and 11:00 rows of the day.
    const CRect rect = ctrl.GetViewRect();
    const int x = view->GetDayRects()[0].CenterPoint().x;
    int y10 = -1, y11 = -1;
    // Walks down the middle of the day's column until the view reports 10:00 and then 11:00. Two
    // pixels are added to stay clear of the row's edge. If either row is out of sight its value
    // stays -1 and the assertions below stop the test.
    for (int y = rect.top + 1; y < rect.bottom; ++y) {
        const COleDateTime at = view->GetDateFromPoint(CPoint(x, y));
        if (y10 < 0 && at == Date(2024, 5, 15, 10, 0, 0))
            y10 = y + 2;
        if (y11 < 0 && at == Date(2024, 5, 15, 11, 0, 0))
            y11 = y + 2;
    }
    ASSERT_GE(y10, 0);
    ASSERT_GE(y11, 0);
    auto drag = [&](UINT keys) {
        POINT press = { x, y10 };
        ::ClientToScreen(ctrl.GetSafeHwnd(), &press);
        cursor = press;
        ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x, y10));
        POINT moved = { x, y11 };
        ::ClientToScreen(ctrl.GetSafeHwnd(), &moved);
        cursor = moved;
        ctrl.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | keys, MAKELPARAM(x, y11));
        // The left button is no longer among the key flags, because at this message it has already
        // been released.
        ctrl.SendMessage(WM_LBUTTONUP, keys, MAKELPARAM(x, y11));
    };
    auto intervals = [&] {
        std::vector<std::string> found;
        for (const std::string& call : host.m_calls) {
            if (call.rfind("interval", 0) == 0)
                found.push_back(call);
        }
        return found;
    };

    // 10:00 to 11:00 reports the later end plus one row.
    drag(0);
    EXPECT_EQ(std::vector<std::string>{ "interval 2024-05-15 10:00 2024-05-15 12:00" }, intervals());

    // With an appointment selected (Ctrl keeps it) nothing is reported.
    auto* app = new CZUDPAppointment;
    app->SetInterval(Date(2024, 5, 15, 15, 0, 0), Date(2024, 5, 15, 16, 0, 0));
    ASSERT_TRUE(ctrl.AddAppointment(app, TRUE, FALSE));
    ctrl.SelectAppointment(app, TRUE, FALSE);
    host.m_calls.clear();
    drag(MK_CONTROL);
    EXPECT_EQ(1, ctrl.GetSelectedAppointmentsCount());
    EXPECT_TRUE(intervals().empty());
}

// The system tells only top-level windows that its clock was set: the
// frame passes it on, and the day view's clock shows the new time at once
// instead of a minute later.
TEST_F(PlannerViewHostTest, TheSystemsClockChangeReachesTheDayViewOfAPlannerInAFrame)
{
    COleDateTime now = Date(2024, 5, 15, 10, 0, 0);
    // Replaces the fixture's fixed clock for this test. The lambda reads the local variable by
    // reference, so assigning to it later moves the time.
    ScopedSeam<COleDateTime()> clock(g_plannerSeams.now, [&now] { return now; });
    CRecordingHost& host = MakeHost();
    auto* day = DYNAMIC_DOWNCAST(CZUDPPlannerViewDay, host.GetManagerCtrl().GetCurrentView());
    ASSERT_NE(nullptr, day);
    ASSERT_EQ("2024-05-15 10:00", Text(day->m_dtNow));

    now = Date(2024, 5, 15, 10, 42, 0);
    DWORD_PTR answer = 0;
    // The broadcast goes to the system's top-level windows, the test's frame among them, and a
    // nonzero return means it was delivered. The timeout keeps a window of another program that
    // does not respond from blocking the test.
    ASSERT_NE(0, ::SendMessageTimeoutA(HWND_BROADCAST, WM_TIMECHANGE, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer));
    // No timer can have fired, as the fixture's timer seam starts none, so the new time can only
    // have come through the message.
    EXPECT_EQ("2024-05-15 10:42", Text(day->m_dtNow));
}
