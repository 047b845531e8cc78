// The progress window of controller operations under Wine (headless): it
// runs modally over simulated controllers on loopback addresses while a
// script waits for what the window shows and steps its 500 ms timer with a
// test clock, so the 30-second reply timeout passes without waiting.
#include "framework/Rect.h"
#include "framework/String.h"
#include "framework/win/ListCtrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/win/AppSeams.h"
#include "app/win/AppDialogs.h"
#include "app/win/DlgSocketTrov.h"
#include "res/resource.h"
#include "tests/app/win/ControllerRunFixture.h"
#include "tests/app/win/DialogTestSupport.h"
#include "tests/common/DrawingTest.h"
#include "tests/common/Loopback.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/SimTcpController.h"
#include "tests/common/TempDir.h"
#include "tests/common/TestBytes.h"
#include "tests/common/WaitFor.h"
#include "ui/controls/ZUDPButton.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

namespace {

using trovtest::g_fakeTick;
using trovtest::Pattern;
using trovtest::SimTcpBehaviour;
using trovtest::SimTcpController;

// A script of the modal window: each step waits until its condition holds,
// then acts.  Steps run from a thread timer inside the window's modal loop;
// a step whose condition does not come within the bound, which counts from
// the step before (each step's, not the script's), ends the window.
struct ScriptStep {
    // An empty condition counts as met, and an empty action just moves the script on:
    // RunScriptStep tests both before calling them. Both run on the window's own thread, so they
    // may touch its controls directly.
    std::function<bool(CDlgSocketTrov&)> until;
    std::function<void(CDlgSocketTrov&)> then;
};

// The state of one run. `next` is the index of the step being waited for, and it equals
// steps.size() once the last step has begun; RunScript relies on this to tell a finished script
// from one that was cut short.
struct ScriptState {
    CDlgSocketTrov* dialog = nullptr;
    std::vector<ScriptStep> steps;
    size_t next = 0;
    // This is real time from GetTickCount, not g_fakeTick, so a step that moves the test clock by
    // 30 s does not use up the bound.
    DWORD lastStep = 0;   // the bound on the next step counts from here
    // Set while a condition or an action runs. If either of them pumps messages, the 10 ms timer
    // can call back in, and without this flag the next step would start inside the current one.
    bool busy = false;
    bool timedOut = false;
};
// Global because a timer callback receives no pointer from its caller. It therefore serves one
// script at a time, and RunScript must not be called from within a step.
ScriptState g_script;

// Does at most one step per tick, so the modal loop gets to handle messages between two steps. The
// bound is tested before the condition, and it still applies after the last step: a window that
// stays open once the script is through is ended here too.
VOID CALLBACK RunScriptStep(HWND, UINT, UINT_PTR, DWORD)
{
    ScriptState& s = g_script;
    // The timer starts before DoModal, so a tick may come before the window has a handle. Such
    // ticks are dropped, but their time counts towards the bound of the first step.
    if (s.busy || !s.dialog || !s.dialog->GetSafeHwnd())
        return;
    s.busy = true;
    // The unsigned difference stays right when GetTickCount wraps: from 0xFFFFFFF0 to 0x00000010
    // it gives 32 ms.
    if (::GetTickCount() - s.lastStep > DWORD(trovtest::kEventBoundMs)) {
        s.timedOut = true;
        s.dialog->EndDialog(IDABORT);
    } else if (s.next < s.steps.size() && (!s.steps[s.next].until || s.steps[s.next].until(*s.dialog))) {
        // The index moves on before the action runs, so an action that closes the window still
        // counts as done when RunScript compares the numbers. The step is a copy, so the action
        // does not depend on the vector.
        ScriptStep step = s.steps[s.next++];
        if (step.then)
            step.then(*s.dialog);
        // Taken after the action, so the time a slow action needs is not charged to the step that
        // follows it.
        s.lastStep = ::GetTickCount();
    }
    s.busy = false;
}

// Shows the window, blocks until it closes and returns what DoModal returned. Since all steps run
// inside this call, their lambdas may capture the calling test's locals by reference.
INT_PTR RunScript(CDlgSocketTrov& dialog, std::vector<ScriptStep> steps)
{
    g_script = ScriptState();
    g_script.dialog = &dialog;
    g_script.steps = std::move(steps);
    g_script.lastStep = ::GetTickCount();
    // The timer has to exist before DoModal, which does not return until the window has closed.
    // With no window given, Windows picks the timer id, hence the returned value is kept for
    // KillTimer, and the modal loop's message dispatch calls the callback.
    UINT_PTR timer = ::SetTimer(nullptr, 0, 10, &RunScriptStep);
    INT_PTR result = dialog.DoModal();
    ::KillTimer(nullptr, timer);
    // The number is the index of the step that was waited for, counted from 0. If it equals the
    // number of steps, they all ran but the window did not close afterwards.
    EXPECT_FALSE(g_script.timedOut) << "the script waited in vain at step " << g_script.next;
    EXPECT_EQ(g_script.steps.size(), g_script.next) << "the window ended before its script did";
    // Drops the pointer to the dialog and the lambdas, whose captured references point to locals
    // of the test that is about to end.
    g_script = ScriptState();
    return result;
}

// One tick of the window's timer.
void Tick(CDlgSocketTrov& dialog) { dialog.SendMessage(WM_TIMER, CDlgSocketTrov::kTimerTimeout, 0); }

// Column 1 holds the status text and column 0 the address. The window must still exist, so tests
// that compare a text after RunScript save it in a string during a step.
std::string StatusOfRow(CDlgSocketTrov& dialog, int row) { return (const char*)dialog.GetStatusList().GetItemText(row, 1); }
std::string RowAddress(CDlgSocketTrov& dialog, int row)
{
    return (const char*)dialog.GetStatusList().GetItemText(row, 0);
}
std::string ButtonText(CDlgSocketTrov& dialog) { return trovtest::ItemText(dialog, IDCANCEL); }
// A row whose text is final no longer carries its machine.
bool RowIsFinal(CDlgSocketTrov& dialog, int row) { return dialog.GetStatusList().GetItemData(row) == 0; }

// Each test sets up simulated controllers and a list of machines, then hands the list to a window.
// A controller and a machine made with the same number share an address; a machine without a
// controller finds nobody listening.
class DlgSocketTrovTest : public ::testing::Test, protected trovtest::ControllerRunFixture {
protected:
    void SetUp() override
    {
        SetUpControllerRun();
    }

    void TearDown() override
    {
        TearDownControllerRun();
    }

    // Adds to the end of the list, so the order of these calls is the order of the rows and of the
    // run.
    CMachine* Machine(int last)
    {
        CMachine* machine = NewMachine(last);
        m_list.AddTail(machine);
        return machine;
    }

    // Holds plain pointers to the machines. Tests that start over within one body empty this list
    // before they clear m_machines.
    CMachineList m_list;
};

TEST_F(DlgSocketTrovTest, PollShowsEveryMachineAndTheButtonTurnsToOkOnTheNextTick)
{
    Controller(2);
    // Nothing listens at .3: the connection is refused.
    Controller(4, "");
    // The machines are .2, .3 and .4 but the controllers only .2 and .4, so row 1 is the refused
    // one, while m_sims[1] is the controller of row 2.
    CMachine* first = Machine(2);
    Machine(3);
    CMachine* third = Machine(4);
    CDlgSocketTrov dialog(m_list);
    std::string buttonAtEnd;
    INT_PTR result = RunScript(
        dialog, {
                    {nullptr,
                     [&](CDlgSocketTrov& d) {
                         CString title;
                         d.GetWindowText(title);
                         EXPECT_STREQ("Synchronising...", title);
                         // The numbers are left, top, width and height. The list and the button
                         // end at the same right edge, 7 + 307 = 264 + 50 = 314, and the bar ends
                         // at 258, 6 before the button.
                         trovtest::ExpectTemplateLayout(d, {{IDC_SOCKET_STATUS, 7, 7, 307, 94, true},
                                                            {IDC_SOCKET_PROGRESS, 7, 109, 251, 14, true},
                                                            {IDCANCEL, 264, 109, 50, 14, true}});
                         EXPECT_TRUE(d.GetStatusList().GetStyle() & LVS_NOSORTHEADER);
                         EXPECT_TRUE(d.GetProgress().GetStyle() & PBS_SMOOTH);
                         EXPECT_TRUE(d.GetStyle() & WS_THICKFRAME);
                     }},
                    // The run is over, but the button changes only with the timer.
                    {[](CDlgSocketTrov& d) { return d.GetSocket().IsRunOver(); },
                     [&](CDlgSocketTrov& d) {
                         // The end of the run alone changes neither the button nor IsFinished;
                         // handling the timer message does both. Tick sends that message, so the
                         // new text can be read on the very next line.
                         EXPECT_EQ("Cancel", ButtonText(d));
                         EXPECT_FALSE(d.IsFinished());
                         Tick(d);
                         buttonAtEnd = ButtonText(d);
                     }},
                    {nullptr,
                     [&](CDlgSocketTrov& d) {
                         CString header;
                         HDITEMA item = {};
                         char text[32] = "";
                         // The mask names the fields to fill in. The header copies its title into
                         // the buffer given here, and cchTextMax keeps it within those 32 bytes.
                         item.mask = HDI_TEXT | HDI_WIDTH;
                         item.pszText = text;
                         item.cchTextMax = sizeof text;
                         d.GetStatusList().GetHeaderCtrl()->GetItem(1, &item);
                         EXPECT_STREQ("Status", text);
                         EXPECT_EQ(350, item.cxy);
                         EXPECT_EQ(3, d.GetStatusList().GetItemCount());
                         EXPECT_EQ(trovtest::AddressText(Address(2)), RowAddress(d, 0));
                         EXPECT_EQ("Up", StatusOfRow(d, 0));
                         EXPECT_EQ("The attempt to connect was forcefully rejected.", StatusOfRow(d, 1));
                         EXPECT_EQ("Up", StatusOfRow(d, 2));
                         // Two steps for each of the three machines, and the refused one takes its
                         // full two as well: 3 * 2 = 6.
                         EXPECT_EQ(6, d.GetProgress().GetPos());
                         // The button keeps the id IDCANCEL when its text becomes "OK". The result
                         // tells the two states apart: IDOK here, after the run has finished, but
                         // IDCANCEL when the click interrupts an upload.
                         trovtest::Click(d, IDCANCEL);
                     }},
                });
    EXPECT_EQ("OK", buttonAtEnd);
    EXPECT_EQ(IDOK, result);
    // The caller's list is the caller's; the machines took the replies.
    EXPECT_EQ(3, (int)m_list.GetCount());
    EXPECT_EQ("Line 2", std::string((const char*)first->m_hostName));
    EXPECT_EQ(kMachineAnswered, first->m_state);
    // Index 1 is the machine at .3, the second one made.
    EXPECT_EQ(kMachineNotAnswered, m_machines[1]->m_state);
    EXPECT_EQ("plant4.lmx", std::string((const char*)third->m_config));
    // No second connection for a machine, and the sequence numbers run on.
    EXPECT_EQ((std::vector<uint16_t>{1}), m_sims[0]->Sequences());
    // The refused machine used up no sequence number: the first machine took 1 and the third took
    // 2.
    EXPECT_EQ((std::vector<uint16_t>{2}), m_sims[1]->Sequences());
}

TEST_F(DlgSocketTrovTest, AnEmptyListEndsAtOnceAndEnterClosesTheWindow)
{
    // The second argument is the password the window logs in with. With no machines there is
    // nobody to send it to.
    CDlgSocketTrov dialog(m_list, "secret");
    INT_PTR result = RunScript(dialog, {{nullptr, [](CDlgSocketTrov& d) {
                                             EXPECT_EQ(0, d.GetStatusList().GetItemCount());
                                             EXPECT_TRUE(d.GetSocket().IsRunOver());
                                             // The upper end starts at -1, which no position of
                                             // the bar equals, so the comparison below fails if
                                             // GetRange leaves the variable alone.
                                             int lower = 0, upper = -1;
                                             d.GetProgress().GetRange(lower, upper);
                                             EXPECT_EQ(upper, d.GetProgress().GetPos());
                                             Tick(d);
                                             EXPECT_EQ("OK", ButtonText(d));
                                             // Enter reaches a dialog as the command IDOK,
                                             // although this window's one button has the id
                                             // IDCANCEL. The command is sent directly, so the test
                                             // needs no keyboard focus.
                                             d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                                         }}});
    EXPECT_EQ(IDOK, result);
}

TEST_F(DlgSocketTrovTest, TheWindowsOwnTimerTurnsTheButtonToOkAndAClickOnItClosesTheWindow)
{
    // Nothing sends the window a tick: its 500 ms timer does, in its loop.
    Controller(2);
    Machine(2);
    CDlgSocketTrov dialog(m_list);
    // The text "OK" is itself the condition, so the step waits for as long as the window's own
    // timer takes, within the script's bound.
    INT_PTR result = RunScript(dialog, {{[](CDlgSocketTrov& d) { return ButtonText(d) == "OK"; },
                                         [](CDlgSocketTrov& d) {
                                             EXPECT_EQ("Up", StatusOfRow(d, 0));
                                             trovtest::PostClick(d.GetButton().m_hWnd);
                                         }}});
    EXPECT_EQ(IDOK, result);
}

TEST_F(DlgSocketTrovTest, TheButtonShowsOkAtOnceAndEnterOrEscEndTheWindow)
{
    // Each key gets a window of its own, since the key closes it. The list stays empty, so the run
    // is over at the start and a single tick is enough for "OK".
    for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
        SCOPED_TRACE(key == VK_RETURN ? "Enter" : "Esc");
        CDlgSocketTrov dialog(m_list);
        // Once the window shows (its modal loop shows it when idle).
        INT_PTR result = RunScript(dialog, {{[](CDlgSocketTrov& d) { return d.IsWindowVisible() != FALSE; },
                                             [&](CDlgSocketTrov& d) {
                                                 HWND button = d.GetButton().m_hWnd;
                                                 // The button type is a number in the low bits of the
                                                 // style, not a single flag, so it has to be masked
                                                 // out and compared as a whole.
                                                 EXPECT_EQ((DWORD)BS_OWNERDRAW, d.GetButton().GetStyle() & BS_TYPEMASK);
                                                 EXPECT_TRUE(::IsWindowVisible(button));
                                                 Tick(d);
                                                 EXPECT_EQ("OK", ButtonText(d));
                                                 // GetUpdateRect returns FALSE when nothing is left
                                                 // to paint. The check comes straight after the tick,
                                                 // before the modal loop could deliver a WM_PAINT.
                                                 EXPECT_FALSE(::GetUpdateRect(button, nullptr, FALSE))
                                                     << "painted without waiting for the loop";
                                                 // The library's raised frame in the face colour.
                                                 CRect client;
                                                 ::GetClientRect(button, &client);
                                                 // The button draws itself into this memory bitmap
                                                 // through WM_PRINTCLIENT, so the pixels do not
                                                 // depend on what the screen shows.
                                                 trovtest::DibCanvas canvas(client.Width(), client.Height());
                                                 ::SendMessageA(button, WM_PRINTCLIENT, (WPARAM)canvas.Dc(), PRF_CLIENT);
                                                 EXPECT_EQ(g_uiEnvironment.m_colorButtonHighlight, canvas.Pixel(0, 0));
                                                 // The right and bottom of a client rectangle lie
                                                 // just outside it, so the last pixel is at right -
                                                 // 1, bottom - 1. Pixel (3, 3) below is already
                                                 // inside the frame.
                                                 EXPECT_EQ(g_uiEnvironment.m_colorDarkShadow,
                                                           canvas.Pixel(client.right - 1, client.bottom - 1));
                                                 EXPECT_EQ(g_uiEnvironment.m_colorButtonFace, canvas.Pixel(3, 3));
                                                 ::PostMessageA(button, WM_KEYDOWN, key, 0);
                                             }}});
        // Esc gives IDOK as well as Enter, because the run had finished before the key was
        // pressed.
        EXPECT_EQ(IDOK, result);
    }
}

TEST_F(DlgSocketTrovTest, RowsFollowTheWindowsSize)
{
    Controller(2);
    Machine(2);
    CDlgSocketTrov dialog(m_list);
    RunScript(dialog, {{[](CDlgSocketTrov& d) { return d.GetSocket().IsRunOver(); },
                        [](CDlgSocketTrov& d) {
                            CRect list0, bar0, button0, list1, bar1, button1;
                            d.GetStatusList().GetWindowRect(&list0);
                            d.GetProgress().GetWindowRect(&bar0);
                            d.GetButton().GetWindowRect(&button0);
                            CRect window;
                            d.GetWindowRect(&window);
                            // The window keeps its top left corner (SWP_NOMOVE). The rectangles
                            // are in screen coordinates, so the old window.left and window.top
                            // remain valid origins for the positions measured after the resize.
                            d.SetWindowPos(nullptr, 0, 0, window.Width() + 40, window.Height() + 30,
                                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                            d.GetStatusList().GetWindowRect(&list1);
                            d.GetProgress().GetWindowRect(&bar1);
                            d.GetButton().GetWindowRect(&button1);
                            EXPECT_EQ(list0.Width() + 40, list1.Width());
                            EXPECT_EQ(list0.Height() + 30, list1.Height());
                            EXPECT_EQ(bar0.Width() + 40, bar1.Width());
                            EXPECT_EQ(bar0.Height(), bar1.Height());
                            // The bar keeps its height and moves down by the 30 pixels the list
                            // has gained, so the gap between them stays the same.
                            EXPECT_EQ(bar0.top - window.top + 30, bar1.top - window.top);
                            EXPECT_EQ(button0.Width(), button1.Width());
                            EXPECT_EQ(button0.left - window.left + 40, button1.left - window.left);
                            EXPECT_EQ(button0.top - window.top + 30, button1.top - window.top);
                            trovtest::Click(d, IDCANCEL);
                        }}});
}

// The program keeps one progress window and shows it again: each time the
// user drags its corner, the status list grows with it, the progress bar
// grows in width and moves down, and the button moves with the corner; the
// layout holds only this window's controls.
TEST_F(DlgSocketTrovTest, ShownAgainTheWindowFollowsTheUsersResizeWithOnlyItsOwnControls)
{
    // The anchors are sums of bits, as the movements described above show: 3 = 1 + 2 grows in
    // width and height, 1 | 8 grows in width and moves down, and 12 = 4 + 8 moves right and down.
    const std::vector<trovtest::AnchoredControl> controls = {
        {IDC_SOCKET_STATUS, 3}, {IDC_SOCKET_PROGRESS, 1 | 8}, {IDCANCEL, 12}};
    // The dialog object lives outside the loop, so both showings use the same one, and whatever it
    // keeps from the first is still there in the second.
    CDlgSocketTrov dialog(m_list);
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(testing::Message() << "showing " << showing);
        std::vector<CRect> before;
        CSize clientBefore;
        // The user drags the corner once the window shows.
        RunScript(dialog, {{[](CDlgSocketTrov& d) { return d.IsWindowVisible() != FALSE; },
                            [&](CDlgSocketTrov& d) {
                                before.clear();
                                for (const trovtest::AnchoredControl& c : controls)
                                    before.push_back(trovtest::ControlRect(d, c.id));
                                // The next step compares against this size to learn that the drag
                                // has taken effect, so it must be taken before the drag is posted.
                                clientBefore = trovtest::ClientSize(d);
                                trovtest::PostCornerDrag(d, CSize(80, 60));
                            }},
                           {[&](CDlgSocketTrov& d) { return trovtest::ClientSize(d) != clientBefore; },
                            [&](CDlgSocketTrov& d) {
                                const CSize change = trovtest::ClientSize(d) - clientBefore;
                                EXPECT_EQ(CSize(80, 60), change);
                                trovtest::ExpectControlsFollowedTheSize(d, controls, before, change);
                                // A layout that kept the controls of the first showing would hold
                                // 6 in the second instead of 3.
                                EXPECT_EQ(int(controls.size()), d.GetControlCount()) << "anchors the layout holds";
                                // The key goes to the control that has the focus, as a real key
                                // press would. If this thread has no focus window, GetFocus
                                // returns null and the dialog itself gets the key.
                                trovtest::PostKeyPress(::GetFocus() != nullptr ? ::GetFocus() : d.m_hWnd, VK_ESCAPE);
                            }}});
    }
}

// A program keeps one progress window and shows it again over the same
// machines: each showing runs the operation over all of them, machine after
// machine, as the first did.  The first machine answers and shows the
// operation's last text; the second never answers the identity command and
// times out once the clock has passed 30 s; the window's own timer then
// turns the button to "OK", and the user's click on it closes the window.
TEST_F(DlgSocketTrovTest, ShownAgainTheWindowRunsItsOperationOverEveryMachineAgain)
{
    trovtest::TempDir dir;
    const std::string ioFile = dir.Write("io.rbf", Pattern(5000, 7));
    struct Case {
        const char* name;
        // Called once, before the first showing. The second showing has to run the same operation
        // without being told again.
        std::function<void(CDlgSocketTrov&)> set;
        const char* lastText;
    };
    const Case cases[] = {
        {"identity", [](CDlgSocketTrov&) {}, "Up"},
        {"restart",
         [](CDlgSocketTrov& d) {
             d.GetSocket().SetOperation(OP_RESTART);
             d.GetSocket().SetRestartValue(RUNTIME_RESTART_KEEP);
         },
         "Ok."},
        {"I/O firmware", [&](CDlgSocketTrov& d) { d.SetIoFirmwareFile(ioFile.c_str()); }, "Ok. IO Upgrade Started."},
        // The command goes out once per run, to its one machine.
        {"XML command",
         [](CDlgSocketTrov& d) { d.SetXmlCommand("<TROV><COMMAND>Identify</COMMAND><MAC>00:0A:0B:0C:0D:02</MAC></TROV>"); },
         "Reconfigured"},
        // As the program sends one: made for the machine from its identity.
        {"XML command made for the machine",
         [](CDlgSocketTrov& d) {
             // The window calls this with the machine, so the MAC address comes from the machine's
             // own record and not from a fixed text as in the case above.
             d.SetXmlCommandBuilder([](const CMachine& machine) {
                 return "<TROV><COMMAND>Identify</COMMAND><MAC>" + std::string((const char*)machine.m_mac) +
                        "</MAC></TROV>";
             });
         },
         "Reconfigured"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts afresh: the old simulators go before new ones are made for the same
        // addresses, and the list is emptied before the machines it points to.
        m_sims.clear();
        m_list.RemoveAll();
        m_machines.clear();
        SimTcpController& answering = Controller(2);
        SimTcpController& silent = Controller(3);
        silent.Change([](SimTcpBehaviour& b) { b.faults[CMD_IDENTIFY].silent = true; });
        CMachine* first = Machine(2);
        Machine(3);
        CDlgSocketTrov dialog(m_list, "secret");
        c.set(dialog);
        for (size_t showing = 1; showing <= 2; ++showing) {
            SCOPED_TRACE(testing::Message() << "showing " << showing);
            // What the user sees when the silent machine has been asked.
            std::string lastText, buttonWhileWaiting;
            INT_PTR result = RunScript(
                dialog,
                {{[&](CDlgSocketTrov& d) {
                      // The simulator keeps its messages from one showing to the next, so their
                      // number equals `showing` once this run has asked. The other conditions make
                      // sure the window is already waiting for the second machine; if the clock
                      // jumped earlier, the 30 s could start after the jump and never run out.
                      return silent.Messages().size() == showing && d.GetSocket().IsWaiting() &&
                             d.GetStatusList().GetItemCount() == 2 && StatusOfRow(d, 1) == "Connecting";
                  },
                  [&](CDlgSocketTrov& d) {
                      lastText = StatusOfRow(d, 0);
                      buttonWhileWaiting = ButtonText(d);
                      // One millisecond more than the timeout. No tick is sent here, since this
                      // test leaves it to the window's own timer to notice.
                      g_fakeTick += 30001;
                  }},
                 {[](CDlgSocketTrov& d) { return ButtonText(d) == "OK"; },
                  [&](CDlgSocketTrov& d) {
                      EXPECT_EQ(c.lastText, StatusOfRow(d, 0));
                      EXPECT_EQ("Timeout", StatusOfRow(d, 1));
                      EXPECT_TRUE(d.IsFinished());
                      int lower = 0, upper = -1;
                      d.GetProgress().GetRange(lower, upper);
                      // Two steps for each of the two machines, whatever the operation. The range
                      // does not grow with the second showing.
                      EXPECT_EQ(4, upper);
                      EXPECT_EQ(upper, d.GetProgress().GetPos());
                      trovtest::PostClick(d.GetButton().m_hWnd);
                  }}});
            EXPECT_EQ(IDOK, result);
            EXPECT_EQ(c.lastText, lastText);
            EXPECT_EQ("Cancel", buttonWhileWaiting);
            // The count adds up over the showings: one connection after the first and two after
            // the second, so the operation did not open another one for its later commands.
            EXPECT_EQ(int(showing), answering.Connections());
            EXPECT_EQ(kMachineAnswered, first->m_state);
            if (dialog.GetSocket().GetOperation() == OP_SEND_COMMAND) {
                // Of the two cases that send a command, each adds exactly one per showing. The
                // silent machine gets none, as it did not get past the identity.
                EXPECT_EQ(showing, answering.XmlCommands().size());
            }
        }
        EXPECT_EQ(2, (int)m_list.GetCount()) << "the caller's list is the caller's";
        EXPECT_TRUE(answering.Violations().empty());
    }
}

// Each fault ends only its machine, with its row text and its step of the
// progress bar; a silent controller behind it holds the run open so the bar
// can be read, then times out on the test clock.
TEST_F(DlgSocketTrovTest, FaultsEndTheirMachineWithTheirTextAndProgressStep)
{
    trovtest::TempDir dir;
    std::string ioFile = dir.Write("io.rbf", Pattern(9000, 4));
    struct Case {
        const char* name;
        int operation; // OP_IDENTIFY, OP_RESTART or OP_IO_FIRMWARE
        std::function<void(SimTcpBehaviour&)> fault;
        bool refused;
        const char* text;
        int step;     // the faulty machine's part of the bar
        bool timeout; // the text comes with the test clock
    };
    // Turns an edit of a fresh fault record into a change of the simulator that replaces the whole
    // fault of the identity command. The edit is captured by value, because the returned function
    // is stored in the table and outlives this call.
    auto identityFault = [](std::function<void(trovtest::SimReplyFault&)> edit) {
        return [edit](SimTcpBehaviour& b) {
            trovtest::SimReplyFault f;
            edit(f);
            b.faults[CMD_IDENTIFY] = f;
        };
    };
    auto uploadError = [](int at, uint16_t code) {
        return [at, code](SimTcpBehaviour& b) {
            b.uploadErrorAt = at;
            b.uploadErrorCode = code;
        };
    };
    // A wrong sequence, a length word of 4096 and a reply cut off after 20 bytes have no text of
    // their own: the window goes on waiting, and the row ends as "Timeout", just like silence.
    // Upload codes 0 to 4 have a text each, while 5 shows the form with the bare number.
    const Case cases[] = {
        {"refused", OP_IDENTIFY, nullptr, true, "The attempt to connect was forcefully rejected.", 2, false},
        {"silence", OP_IDENTIFY, identityFault([](trovtest::SimReplyFault& f) { f.silent = true; }), false,
         "Timeout", 1, true},
        {"wrong sequence", OP_IDENTIFY,
         identityFault([](trovtest::SimReplyFault& f) { f.wrongSequence = f.wrongEcho = true; }), false, "Timeout", 1,
         true},
        {"word 3 above 4095", OP_IDENTIFY, identityFault([](trovtest::SimReplyFault& f) { f.lengthWord = 4096; }),
         false, "Timeout", 1, true},
        {"closed mid-reply", OP_IDENTIFY, identityFault([](trovtest::SimReplyFault& f) { f.closeAfterBytes = 20; }),
         false, "Timeout", 1, true},
        {"bad password", OP_RESTART, [](SimTcpBehaviour& b) { b.password = "other"; }, false, "Bad password", 3,
         false},
        {"old firmware", OP_RESTART, [](SimTcpBehaviour& b) { b.loginReplySize = 7; }, false,
         "Connection failed. Only v4+ firmware supported", 3, false},
        {"upload error 0", OP_IO_FIRMWARE, uploadError(0, 0), false, "Trov refused connection. Bad Password?", 2,
         false},
        {"upload error 1", OP_IO_FIRMWARE, uploadError(1, 1), false, "Incorrect password", 2, false},
        {"upload error 2", OP_IO_FIRMWARE, uploadError(2, 2), false, "Invalid application type (runcode mismatch)",
         2, false},
        {"upload error 3", OP_IO_FIRMWARE, uploadError(0, 3), false, "Incompatible target (FRAM mismatch)", 2,
         false},
        {"upload error 4", OP_IO_FIRMWARE, uploadError(1, 4), false, "File type unsupported", 2, false},
        {"upload error 5", OP_IO_FIRMWARE, uploadError(0, 5), false, "Unknown error code : 5", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_sims.clear();
        m_list.RemoveAll();
        m_machines.clear();
        SimTcpController& faulty = Controller(2, "");
        // A stopped simulator no longer listens, so the connection is refused before any command
        // is sent. A case needs either this or a fault, not both.
        if (c.refused)
            faulty.Stop();
        else if (c.fault)
            faulty.Change(c.fault);
        SimTcpController& holder = Controller(3, "");
        // Were the second machine to answer, the run would end and the bar would no longer show
        // the part of the faulty one.
        holder.Change([](SimTcpBehaviour& b) { b.faults[CMD_IDENTIFY].silent = true; });
        Machine(2);
        Machine(3);
        CDlgSocketTrov dialog(m_list, "secret");
        if (c.operation == OP_RESTART) {
            dialog.GetSocket().SetOperation(OP_RESTART);
            dialog.GetSocket().SetRestartValue(RUNTIME_RESTART_KEEP);
        } else if (c.operation == OP_IO_FIRMWARE) {
            dialog.SetIoFirmwareFile(ioFile.c_str());
        }
        // The real time at which the faulty machine's first message was seen; 0 means not yet.
        DWORD arrived = 0;
        std::vector<ScriptStep> steps;
        if (c.timeout) {
            // The faulty reply has arrived (or the silence has begun) before
            // the clock moves.
            steps.push_back({[&](CDlgSocketTrov&) {
                                 if (faulty.Messages().empty())
                                     return false;
                                 if (!arrived)
                                     arrived = ::GetTickCount();
                                 // The extra 100 ms of real time let the window read the bad reply
                                 // in its loop. Without them the timeout could strike before the
                                 // reply had arrived, and the case would prove nothing beyond
                                 // silence.
                                 return ::GetTickCount() - arrived > 100;
                             },
                             [&](CDlgSocketTrov& d) {
                                 g_fakeTick += 30000;
                                 Tick(d);
                                 EXPECT_EQ("Connecting", StatusOfRow(d, 0)) << "exactly 30 s is not yet a timeout";
                                 // The limit is strict: at 30000 ms the row is still waiting, and
                                 // at 30001 ms it times out.
                                 g_fakeTick += 1;
                                 Tick(d);
                             }});
        }
        steps.push_back({[&](CDlgSocketTrov& d) {
                             // The first row is closed, and the second machine has been asked but
                             // has not answered. At this point the bar stands still and can be
                             // read.
                             return RowIsFinal(d, 0) && holder.Messages().size() == 1 && d.GetSocket().IsWaiting();
                         },
                         [&](CDlgSocketTrov& d) {
                             EXPECT_EQ(c.text, StatusOfRow(d, 0));
                             // The 1 is the connected second machine's part so far. "Silence"
                             // gives 1 + 1 = 2, and "bad password" gives 3 + 1 = 4.
                             EXPECT_EQ(c.step + 1, d.GetProgress().GetPos());
                             EXPECT_EQ("Cancel", ButtonText(d));
                             g_fakeTick += 30001;
                             Tick(d);
                             EXPECT_EQ("Timeout", StatusOfRow(d, 1));
                             // The end of the run fills the bar even when a machine stopped early:
                             // in the "silence" case it goes from 2 to 4.
                             EXPECT_EQ(4, d.GetProgress().GetPos());
                             EXPECT_EQ("OK", ButtonText(d));
                             trovtest::Click(d, IDCANCEL);
                         }});
        EXPECT_EQ(IDOK, RunScript(dialog, steps));
        // A machine that failed must not have been given the restart command, which is the last
        // one in the operations that use it.
        EXPECT_TRUE(faulty.RuntimeParameters().empty());
    }
}

TEST_F(DlgSocketTrovTest, SequenceNumbersRunOnFromOneMachineToTheNext)
{
    trovtest::TempDir dir;
    std::string ioFile = dir.Write("io.rbf", Pattern(5000, 5));
    // The two controllers take chunks of different sizes: the same 5000 bytes go to the first in 5
    // chunks and to the second in 2, so the two runs of numbers differ in length.
    SimTcpController& first = Controller(2, "K420");
    SimTcpController& second = Controller(3, "");
    Machine(2);
    Machine(3);
    CDlgSocketTrov dialog(m_list, "secret");
    dialog.SetIoFirmwareFile(ioFile.c_str());
    RunScript(dialog, {{[](CDlgSocketTrov& d) { return d.GetSocket().IsRunOver(); },
                        [](CDlgSocketTrov& d) {
                            // Makes the window notice the end of the run, so that the click below
                            // finds the button at "OK" and not at "Cancel".
                            Tick(d);
                            EXPECT_EQ("Ok. IO Upgrade Started.", StatusOfRow(d, 0));
                            EXPECT_EQ("Ok. IO Upgrade Started.", StatusOfRow(d, 1));
                            trovtest::Click(d, IDCANCEL);
                        }}});
    // identity, login, begin, 5 chunks + the empty one, runtime: 1 .. 10
    std::vector<uint16_t> expectedFirst;
    // The count is 3 commands before the data, 5 + 1 chunks and 1 command after it, which makes
    // 10. The second machine needs 3 + 2 + 1 + 1 = 7 and goes on from 11.
    for (uint16_t n = 1; n <= 10; ++n)
        expectedFirst.push_back(n);
    EXPECT_EQ(expectedFirst, first.Sequences());
    // identity, login, begin, 2 chunks + the empty one, runtime: 11 .. 17
    std::vector<uint16_t> expectedSecond;
    for (uint16_t n = 11; n <= 17; ++n)
        expectedSecond.push_back(n);
    EXPECT_EQ(expectedSecond, second.Sequences());
    EXPECT_TRUE(first.Violations().empty());
    EXPECT_TRUE(second.Violations().empty());
}

TEST_F(DlgSocketTrovTest, CancelDuringAnUploadClosesTheWindowAndSendsNothingMore)
{
    trovtest::TempDir dir;
    // The large file and the slow controller keep the upload going long after the third chunk, so
    // the click comes in the middle of it.
    std::string ioFile = dir.Write("io.rbf", Pattern(400000, 11));
    SimTcpController& sim = SlowController(2, 5);
    Controller(3);
    Machine(2);
    Machine(3);
    CDlgSocketTrov dialog(m_list, "secret");
    dialog.SetIoFirmwareFile(ioFile.c_str());
    size_t chunks = 0;
    std::string secondRow;
    INT_PTR result = RunScript(
        dialog, {{[&](CDlgSocketTrov&) { return !sim.Uploads().empty() && sim.Uploads()[0].chunks.size() >= 3; },
                  [&](CDlgSocketTrov& d) {
                      EXPECT_EQ("Cancel", ButtonText(d));
                      // Saved now, because the row can no longer be read once the window has
                      // closed.
                      secondRow = StatusOfRow(d, 1);
                      trovtest::Click(d, IDCANCEL);
                      // Counted after the click, as the simulator may have received more chunks
                      // since the condition was tested.
                      chunks = sim.Uploads()[0].chunks.size();
                  }}});
    EXPECT_EQ(IDCANCEL, result);
    // The condition is never true, so this pumps messages for the full 300 ms. A window that went
    // on sending after its close would show up in the checks below.
    trovtest::PumpUntil([] { return false; }, 300);
    // At most the chunk already on its way; the machines not reached keep
    // their address and an empty status.
    EXPECT_LE(sim.Uploads()[0].chunks.size(), chunks + 1);
    EXPECT_FALSE(sim.Uploads()[0].finished);
    EXPECT_TRUE(sim.RuntimeParameters().empty());
    EXPECT_EQ("", secondRow);
    // The second machine has a working controller, so an empty message list means that the
    // cancelled run did not move on to it.
    EXPECT_TRUE(m_sims[1]->Messages().empty());
}

} // namespace
