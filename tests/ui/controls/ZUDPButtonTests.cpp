// What the library's button does with the mouse, the keyboard and its
// messages: clicks, check states and radio groups, auto-repeat, tooltips,
// cursor, images and its size.  The pictures it paints are checked in
// ZUDPButtonPaintTests.cpp.
#include "ui/controls/ZUDPButton.h"
#include "ui/controls/ZUDPDialog.h"
#include "tests/common/DrawingTest.h"
#include "tests/common/DialogTemplateWin.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using controltest::CControlHost;
using controltest::SendMouse;
using controltest::TimerRecorder;

namespace {

// A button that counts its paints.
class CCountingButton : public CZUDPButton {
public:
    // Grows for the button's whole life and is not reset, so a test reads it before a step and
    // compares it with the value after the step.
    int paints = 0;
    void Paint(CDC* pDC, const CRect& rect, UINT uiState) override
    {
        ++paints;
        CZUDPButton::Paint(pDC, rect, uiState);
    }
};

// Fixture with one host window as the parent of the buttons. Tests send messages straight to a
// button and then read what the host recorded in its notices, so most of them need no message
// loop. Notices pile up across the cases of a test unless the test clears them.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(m_host.CreateHost());
    }
    void TearDown() override
    {
        // The buttons go while their parent still exists. Destroying the host first would take the
        // child windows with it and leave the C++ objects to be torn down without them.
        m_buttons.clear();
        m_host.DestroyWindow();
        // Frees the temporary window wrappers that MFC makes for handles it does not own. MFC
        // normally does this in its idle pass, which a test sending its messages directly does not
        // reach.
        AfxDeleteTempMaps();
    }

    // Creates a visible child of the host and keeps ownership of it in m_buttons. The returned
    // reference stays valid when the vector grows, because only the unique_ptr moves and not the
    // button. Creation is checked with EXPECT, so a failure is reported but the caller carries on.
    CCountingButton& Make(DWORD style, const char* text = "Button", CRect rect = CRect(10, 10, 110, 40),
                          UINT id = 0)
    {
        m_buttons.push_back(std::make_unique<CCountingButton>());
        CCountingButton& button = *m_buttons.back();
        // The button is already in the vector here, so the first gets 101, the second 102 and so
        // on. After a test clears m_buttons the numbering begins again at 101.
        if (id == 0)
            id = 100 + UINT(m_buttons.size());
        EXPECT_TRUE(button.Create(text, WS_CHILD | WS_VISIBLE | style, rect, &m_host, id));
        return button;
    }

    // Counts only the notices whose sender is this button's window, so buttons left over from
    // earlier cases of the same test do not add to the result.
    int Clicks(const CWnd& button) const
    {
        int count = 0;
        for (const auto& n : m_host.notices)
            if (n.message == WM_COMMAND && n.code == BN_CLICKED && n.from == button.m_hWnd)
                ++count;
        return count;
    }

    CControlHost m_host;
    std::vector<std::unique_ptr<CCountingButton>> m_buttons;
};

// ---------------------------------------------------------------------------
// Kinds

TEST_F(ButtonTest, EveryKindBecomesOwnerDrawnAndAnswersItsOwnDialogCode)
{
    // OR-ing BS_OWNERDRAW into a radio or three-state type would make type
    // 0xF, a default command link that the dialog manager takes for its
    // default button.
    const struct {
        DWORD style;
        UINT dlgCode;
        bool checkBox, radio, threeState, autoKind;
    } cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON, false, false, false, false},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON, false, false, false, false},
        {BS_CHECKBOX, DLGC_BUTTON, true, false, false, false},
        {BS_AUTOCHECKBOX, DLGC_BUTTON, true, false, false, true},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON, false, true, false, false},
        {BS_3STATE, DLGC_BUTTON, true, false, true, false},
        {BS_AUTO3STATE, DLGC_BUTTON, true, false, true, true},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON, false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        // Made by the class, and a platform button taken over.
        CCountingButton& made = Make(c.style);
        // Created through the platform API, so MFC has no object for it until SubclassWindow
        // attaches one. That exercises the take-over path, where the kind has to be read from a
        // window that already exists.
        HWND hPlatform = ::CreateWindowA("BUTTON", "plain", WS_CHILD | WS_VISIBLE | c.style, 0, 50, 80, 20,
                                         m_host.m_hWnd, (HMENU)7, nullptr, nullptr);
        ASSERT_NE(nullptr, hPlatform);
        CZUDPButton adopted;
        ASSERT_TRUE(adopted.SubclassWindow(hPlatform));
        // The casts give both list elements the same type, as an initializer list needs: one is a
        // CCountingButton and the other a plain CZUDPButton.
        for (CZUDPButton* button : {(CZUDPButton*)&made, &adopted}) {
            // The whole type field is compared, not just tested for the BS_OWNERDRAW bits, because
            // 0xF contains those bits too and would pass a simple bit test.
            EXPECT_EQ((DWORD)BS_OWNERDRAW, button->GetStyle() & BS_TYPEMASK);
            EXPECT_EQ(c.dlgCode, (UINT)button->SendMessage(WM_GETDLGCODE));
            EXPECT_EQ(c.checkBox, !!button->IsCheckBox());
            EXPECT_EQ(c.radio, !!button->IsRadioButton());
            EXPECT_EQ(c.threeState, !!button->IsThreeState());
            EXPECT_EQ(c.autoKind, !!button->IsAutoButton());
            // The style bits now say BS_OWNERDRAW for every row, so this answer, like the four
            // before it, has to come from what the button remembered of its original type.
            EXPECT_EQ(c.style == BS_DEFPUSHBUTTON, !!button->IsDefaultButton());
        }
        // Destroyed while the object is still whole. Left to the base destructor, the window would
        // go when the derived class's overrides can no longer run.
        adopted.DestroyWindow();
    }
}

TEST_F(ButtonTest, ATakenOverButtonKeepsItsCheckStateAndMovingTheDefaultKeepsItOwnerDrawn)
{
    // The state is set before the take-over, so at that moment only the platform control holds it.
    // The button has to fetch it while subclassing, or GetCheck would answer 0 instead of
    // BST_INDETERMINATE.
    HWND hPlatform = ::CreateWindowA("BUTTON", "box", WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, 0, 0, 80, 20,
                                     m_host.m_hWnd, (HMENU)7, nullptr, nullptr);
    ::SendMessageA(hPlatform, BM_SETCHECK, BST_INDETERMINATE, 0);
    CZUDPButton box;
    ASSERT_TRUE(box.SubclassWindow(hPlatform));
    EXPECT_EQ(BST_INDETERMINATE, box.GetCheck());

    CZUDPButton& push = Make(BS_PUSHBUTTON);
    // Changing the default replaces the button type, which would overwrite BS_OWNERDRAW if the new
    // type were stored as given. The type bits are therefore checked after both directions of the
    // change.
    push.SetButtonStyle(BS_DEFPUSHBUTTON);
    EXPECT_TRUE(push.IsDefaultButton());
    EXPECT_EQ((DWORD)BS_OWNERDRAW, push.GetStyle() & BS_TYPEMASK);
    push.SetButtonStyle(BS_PUSHBUTTON);
    EXPECT_FALSE(push.IsDefaultButton());
    EXPECT_EQ((DWORD)BS_OWNERDRAW, push.GetStyle() & BS_TYPEMASK);
    box.DestroyWindow();
}

// BS_CENTER is BS_LEFT and BS_RIGHT together (0x300 = 0x100 | 0x200), so the two bits must be
// judged as a pair. A box with no side given aligns left, a push-like one without a side is
// centred, and a real push button stays centred even with BS_RIGHT.
TEST_F(ButtonTest, CheckBoxesTakeTheirTextSideAndAlignmentFromTheStyle)
{
    const struct {
        DWORD style;
        int alignment;
    } cases[] = {{BS_AUTOCHECKBOX, CZUDPButton::AlignLeft},
                 {BS_AUTOCHECKBOX | BS_LEFT, CZUDPButton::AlignLeft},
                 {BS_AUTOCHECKBOX | BS_RIGHT, CZUDPButton::AlignRight},
                 {BS_AUTORADIOBUTTON | BS_CENTER, CZUDPButton::AlignCenter},
                 {BS_AUTOCHECKBOX | BS_PUSHLIKE, CZUDPButton::AlignCenter},
                 {BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_LEFT, CZUDPButton::AlignLeft},
                 {BS_PUSHBUTTON | BS_RIGHT, CZUDPButton::AlignCenter}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.alignment, Make(c.style).m_nTextAlignment) << std::hex << c.style;
    }
}

// ---------------------------------------------------------------------------
// Clicks and check states

TEST_F(ButtonTest, MouseAndCheckMessages)
{
    // One mouse, timer or check action. The button is 100 by 30, so the steps at x = 10 or 12 fall
    // on it and those at x = 300 fall outside.
    enum Op { Hover, Press, Release, DragOut, DragIn, ReleaseOutside, DoubleClick, Tick, SetCheck };
    struct Step {
        Op op;
        int check = -1;          // BM_GETCHECK expected after the step, -1 any
        int repaint = -1;        // 1 repainted by the step, 0 not, -1 any
        int arg = 0;             // SetCheck: the state
    };
    // A row of the table: the button to make, the steps to play on it, and the notices expected
    // once all steps are done. An autoRepeat of 0 means no repeating and skips the timer checks at
    // the end.
    struct Case {
        const char* name;
        DWORD style;
        int autoRepeat;
        std::vector<Step> steps;
        int clicks;              // BN_CLICKED notices in all
        int doubleClicks;
    };
    // Two counts worth tracing. In the double-click row the first release clicks, the double click
    // sends its own notice and the release after it clicks again: 2 and 1. In the auto-repeat row
    // two ticks on the button click, the tick while outside does not, the tick after coming back
    // does, and the release adds the last: 2 + 0 + 1 + 1 = 4.
    const Case cases[] = {
        {"a three-state box cycles checked, indeterminate, unchecked", BS_AUTO3STATE, 0,
         {{Hover}, {Press}, {Release, 1}, {Press}, {Release, 2}, {Press}, {Release, 0}}, 3, 0},
        {"a check box toggles", BS_AUTOCHECKBOX, 0, {{Hover}, {Press}, {Release, 1}, {Press}, {Release, 0}}, 2, 0},
        {"a manual check box leaves its state to the program", BS_CHECKBOX, 0, {{Press}, {Release, 0}}, 1, 0},
        {"BM_SETCHECK with the current state does not repaint", BS_AUTOCHECKBOX, 0,
         {{SetCheck, 1, 1, 1}, {SetCheck, 1, 0, 1}, {SetCheck, 0, 1, 0}, {SetCheck, 0, 0, 0}}, 0, 0},
        {"BM_SETCHECK sets and clears the third state", BS_AUTO3STATE, 0,
         {{SetCheck, 2, 1, 2}, {SetCheck, 2, 0, 2}, {SetCheck, 1, 1, 1}, {SetCheck, 0, 1, 0}}, 0, 0},
        {"a push button is never checked", BS_PUSHBUTTON, 0, {{SetCheck, 0, 0, 1}}, 0, 0},
        {"press, move off and release outside sends nothing", BS_PUSHBUTTON, 0,
         {{Hover}, {Press}, {DragOut}, {ReleaseOutside}}, 0, 0},
        {"a check box pressed and released outside keeps its state", BS_AUTOCHECKBOX, 0,
         {{Hover}, {Press}, {DragOut}, {ReleaseOutside, 0}}, 0, 0},
        {"coming back before the release clicks", BS_AUTOCHECKBOX, 0,
         {{Hover}, {Press}, {DragOut}, {DragIn}, {Release, 1}}, 1, 0},
        {"the release after a double click sends its own notice", BS_PUSHBUTTON, 0,
         {{Hover}, {Press}, {Release}, {DoubleClick}, {Release}}, 2, 1},
        {"auto-repeat clicks on every tick while the pointer stays on it", BS_PUSHBUTTON, 50,
         {{Hover}, {Press}, {Tick}, {Tick}, {DragOut}, {Tick}, {DragIn}, {Tick}, {Release}}, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Records the timers started during the case, which lets the end of the loop check the
        // interval asked for and that the timer was stopped.
        TimerRecorder timers;
        CCountingButton& button = Make(c.style);
        button.SetAutoRepeatInterval(c.autoRepeat);
        // Gets the first paint out of the way, so that it is not counted as a repaint caused by
        // the first step.
        button.UpdateWindow();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            const int paintsBefore = button.paints;
            switch (step.op) {
            case Hover:
                SendMouse(button, WM_MOUSEMOVE, 10, 10);
                break;
            case Press:
                SendMouse(button, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
                break;
            case Release:
                SendMouse(button, WM_LBUTTONUP, 10, 10);
                break;
            case DragOut:
                SendMouse(button, WM_MOUSEMOVE, 300, 10, MK_LBUTTON);
                break;
            case DragIn:
                SendMouse(button, WM_MOUSEMOVE, 12, 10, MK_LBUTTON);
                break;
            case ReleaseOutside:
                SendMouse(button, WM_LBUTTONUP, 300, 10);
                break;
            case DoubleClick:
                SendMouse(button, WM_LBUTTONDBLCLK, 10, 10, MK_LBUTTON);
                break;
            case Tick:
                // The tick is sent by hand, so the number of repeats is exact and does not depend
                // on how fast the test runs.
                button.SendMessage(WM_TIMER, CZUDPButton::kAutoRepeatTimer);
                break;
            case SetCheck:
                button.SetCheck(step.arg);
                break;
            }
            if (step.check >= 0) {
                EXPECT_EQ(step.check, button.GetCheck());
            }
            if (step.repaint >= 0) {
                // No message loop runs between the two readings, so a repaint counts only if the
                // button painted within the step itself. An area merely marked for painting would
                // leave the count unchanged.
                EXPECT_EQ(step.repaint != 0, button.paints > paintsBefore);
            }
        }
        EXPECT_EQ(c.clicks, Clicks(button));
        // Counts for the whole host, not for one button, and is right only because the notices are
        // cleared at the end of each case.
        EXPECT_EQ(c.doubleClicks, m_host.Count(WM_COMMAND, BN_DOUBLECLICKED));
        if (c.autoRepeat > 0) {
            // Guards the call to front() below, which is undefined on an empty vector.
            ASSERT_FALSE(timers.started.empty());
            EXPECT_EQ((UINT)c.autoRepeat, timers.started.front().elapse);
            EXPECT_FALSE(timers.Running(CZUDPButton::kAutoRepeatTimer)) << "stopped at the release";
        }
        // Whatever the steps were, a release outside and a plain SetCheck included, the button
        // must not be left looking pressed.
        EXPECT_FALSE(button.m_bDown);
        m_host.notices.clear();
    }
}

// A window without the capture gets no mouse moves from outside its area, so a hot button would
// not hear the pointer leave. The move to x = 500, far past the width of 100, reaches it through
// the capture; it then drops both the hot state and the capture, which would otherwise keep the
// mouse from other windows.
TEST_F(ButtonTest, HoveringHoldsTheCaptureUntilThePointerLeaves)
{
    CZUDPButton& button = Make(BS_PUSHBUTTON);
    SendMouse(button, WM_MOUSEMOVE, 5, 5);
    EXPECT_TRUE(button.m_bHot);
    EXPECT_EQ(button.m_hWnd, ::GetCapture());
    SendMouse(button, WM_MOUSEMOVE, 500, 5);
    EXPECT_FALSE(button.m_bHot);
    EXPECT_NE(button.m_hWnd, ::GetCapture());

    // Cancel mode (a menu opening, say) ends a press at once.
    SendMouse(button, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    // No button-up follows, so the cancel message alone has to clear the pressed state, the hot
    // state and the capture.
    button.SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(button.m_bDown);
    EXPECT_FALSE(button.m_bHot);
    EXPECT_NE(button.m_hWnd, ::GetCapture());
}

TEST_F(ButtonTest, ClickOnPressReportsTheClickWhenTheButtonGoesDown)
{
    CZUDPButton& button = Make(BS_PUSHBUTTON);
    button.m_bClickOnPress = TRUE;
    SendMouse(button, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    // Read before any button-up is sent, so the one click can only come from the press. The
    // capture is then released by hand, since no release ends this press.
    EXPECT_EQ(1, Clicks(button));
    ::ReleaseCapture();
}

// A button whose parent destroys it as it hears the click (a button that
// closes the panel it is on), reported as the button goes down, or as its
// own timer repeats it while it is held, through the loop: the button goes,
// and nothing of it is read after the parent was told (its memory faults
// once freed).
TEST_F(ButtonTest, AButtonItsParentDestroysAtItsClickIsNotTouchedAfter)
{
    // A button that goes with its window, as a control made by its
    // window's class does.
    class CSelfDeletingButton : public CZUDPButton {
    protected:
        // PostNcDestroy is the last call MFC makes for a window, so the object may delete itself
        // here. It must come from new and have no other owner, which is why these buttons are not
        // made with Make.
        void PostNcDestroy() override { delete this; }
    };
    const struct {
        const char* what;
        bool bClickOnPress;
    } rows[] = {{"the click reported as the button goes down", true}, {"the click repeated while it is held", false}};
    // Shows the host above other windows without moving, sizing or activating it, so that nothing
    // covers the button while it is pressed.
    m_host.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CSelfDeletingButton* pButton = nullptr;
        {
            // The guard's scope holds just the allocation of the button, and ends before its
            // window is created.
            trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
            pButton = new CSelfDeletingButton;
        }
        ASSERT_TRUE(pButton->Create("Close", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 40), &m_host, 150));
        pButton->m_bClickOnPress = row.bClickOnPress;
        // Without click-on-press, the click has to come from the repeat timer while the mouse is
        // still held. This row uses the real timer and the pump, not ticks sent by hand.
        if (!row.bClickOnPress)
            pButton->SetAutoRepeatInterval(20);
        // The handle is copied because pButton dangles after the click. From here on the test
        // works with the handle alone and asks IsWindow whether the button is gone.
        const HWND hWndButton = pButton->m_hWnd;
        m_host.notices.clear();
        // Runs while the button is still in the middle of reporting its click, so when this
        // returns the button's own code continues with its object already deleted. Any member read
        // there would fault.
        m_host.onNotice = [hWndButton](const controltest::Notice& notice) {
            if (notice.message == WM_COMMAND && notice.code == BN_CLICKED && notice.from == hWndButton)
                ::DestroyWindow(hWndButton);
        };
        trovtest::PostPress(hWndButton, CPoint(20, 10));
        EXPECT_TRUE(trovtest::PumpUntil([hWndButton] { return !::IsWindow(hWndButton); }))
            << "the button was not clicked";
        // Ends the press that was begun on the button. With the button gone the release goes to
        // the host, at the same spot: (20, 10) in the button plus the button's origin (10, 10)
        // gives (30, 20).
        if (::GetCapture() == nullptr)
            trovtest::PostRelease(m_host.m_hWnd, CPoint(30, 20));
        trovtest::PumpPending();
        // The callback compares against a handle whose window is gone, and the system may give
        // that value to a later window.
        m_host.onNotice = nullptr;
        EXPECT_EQ(1, m_host.Count(WM_COMMAND, BN_CLICKED)) << "the click was told once";
    }
}

TEST_F(ButtonTest, ARadioButtonClickedChecksItselfAndUnchecksItsGroupOnly)
{
    CZUDPButton& a = Make(BS_AUTORADIOBUTTON | WS_GROUP, "a", CRect(10, 10, 100, 30));
    CZUDPButton& b = Make(BS_AUTORADIOBUTTON, "b", CRect(10, 40, 100, 60));
    // WS_GROUP starts a new group here, so a and b form one group and this radio another. Clicking
    // b turns a from 1 to 0 and b from 0 to 1, and this one stays at 1.
    CZUDPButton& other = Make(BS_AUTORADIOBUTTON | WS_GROUP, "other", CRect(10, 70, 100, 90));
    a.SetCheck(1);
    other.SetCheck(1);
    SendMouse(b, WM_MOUSEMOVE, 5, 5);
    SendMouse(b, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    SendMouse(b, WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(0, a.GetCheck());
    EXPECT_EQ(1, b.GetCheck());
    EXPECT_EQ(1, other.GetCheck()) << "the next group is left alone";
}

TEST_F(ButtonTest, ARadioCheckedWhileDisabledStillUnchecksItsGroup)
{
    // Data exchange checks the radio of the stored value, enabled or not;
    // the dialog manager's group walk would skip the disabled ones.
    CZUDPButton& a = Make(BS_AUTORADIOBUTTON | WS_GROUP, "a", CRect(10, 10, 100, 30));
    CZUDPButton& b = Make(BS_AUTORADIOBUTTON, "b", CRect(10, 40, 100, 60));
    // Created between b and c, so it stands among their siblings and belongs to the group that a
    // starts. Being a plain platform control, it can be unchecked only through a message and not
    // through a CZUDPButton method.
    HWND hPlain = ::CreateWindowA("BUTTON", "plain", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 10, 70, 90, 20,
                                  m_host.m_hWnd, (HMENU)9, nullptr, nullptr);
    CZUDPButton& c = Make(BS_AUTORADIOBUTTON, "c", CRect(10, 100, 100, 120));
    a.SetCheck(1);
    ::SendMessageA(hPlain, BM_SETCHECK, BST_CHECKED, 0);
    a.EnableWindow(FALSE);
    c.EnableWindow(FALSE);
    // Both a, which has to lose its check, and c, which gets it, are disabled at this point.
    c.SetCheck(1);
    EXPECT_EQ(0, a.GetCheck());
    EXPECT_EQ(0, b.GetCheck());
    EXPECT_EQ(BST_UNCHECKED, ::SendMessageA(hPlain, BM_GETCHECK, 0, 0)) << "a platform radio of the group too";
    EXPECT_EQ(1, c.GetCheck());
}

TEST_F(ButtonTest, ArrowKeysMoveToTheNextEnabledRadioOfTheGroup)
{
    struct Case {
        const char* name;
        bool secondEnabled, thirdEnabled;
        WPARAM key;
        int checked;  // index of the radio checked afterwards
        bool handled;
    };
    const Case cases[] = {
        {"down skips a disabled radio", false, true, VK_DOWN, 2, true},
        {"right moves to the next", true, true, VK_RIGHT, 1, true},
        {"up wraps round to the last", true, true, VK_UP, 2, true},
        {"the only enabled radio stays checked", false, false, VK_DOWN, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh group, so neither the enabled states nor the checks of the case
        // before carry over.
        m_buttons.clear();
        m_host.notices.clear();
        CZUDPButton* radios[3] = {&Make(BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "one", CRect(10, 10, 100, 30)),
                                  &Make(BS_AUTORADIOBUTTON, "two", CRect(10, 40, 100, 60)),
                                  &Make(BS_AUTORADIOBUTTON, "three", CRect(10, 70, 100, 90))};
        // A push button closes the group.
        Make(BS_PUSHBUTTON | WS_GROUP, "push", CRect(10, 100, 100, 120));
        // The group is set up before the key is sent, with the first radio checked. In the first
        // row index 1 is disabled, so Down goes from 0 to 2; in the third, Up from 0 wraps to 2.
        radios[1]->EnableWindow(c.secondEnabled);
        radios[2]->EnableWindow(c.thirdEnabled);
        radios[0]->SetCheck(1);
        // The key is handed to PreTranslateMessage directly, where MFC's loop offers a message
        // before dispatching it. TRUE means the button used the key; FALSE leaves it to normal
        // handling.
        MSG msg = {radios[0]->m_hWnd, WM_KEYDOWN, c.key, 0};
        EXPECT_EQ(c.handled, !!radios[0]->PreTranslateMessage(&msg));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(i == c.checked ? 1 : 0, radios[i]->GetCheck()) << i;
        }
        // Moving by arrow key reports exactly one click, from the radio moved to. When no other
        // radio is enabled the key is not handled and the one that stays checked reports nothing.
        EXPECT_EQ(c.handled ? 1 : 0, Clicks(*radios[c.checked]));
    }
}

TEST_F(ButtonTest, EnterClicksOnlyPushButtonsAndSpaceTogglesAutomaticBoxes)
{
    // Not shown at any time: the address alone, put into g_activePopupMenu, makes the button
    // believe that a menu is open.
    CZUDPPopupMenu openMenu;
    const struct {
        const char* name;
        DWORD style;
        WPARAM key;
        bool popupOpen;
        bool handled;
        int clicks;
        int check;
    } cases[] = {
        {"Enter on a push button clicks it", BS_PUSHBUTTON, VK_RETURN, false, true, 1, 0},
        {"Enter while a popup menu is open is the menu's", BS_PUSHBUTTON, VK_RETURN, true, false, 0, 0},
        {"Enter on a check box is the dialog's default button's", BS_AUTOCHECKBOX, VK_RETURN, false, false, 0, 0},
        {"Enter on a radio button too", BS_AUTORADIOBUTTON, VK_RETURN, false, false, 0, 0},
        {"Space toggles an automatic check box", BS_AUTOCHECKBOX, VK_SPACE, false, true, 1, 1},
        {"Space cycles an automatic three-state box", BS_AUTO3STATE, VK_SPACE, false, true, 1, 1},
        {"Space checks an automatic radio", BS_AUTORADIOBUTTON, VK_SPACE, false, true, 1, 1},
        {"Space on a push button is the platform's", BS_PUSHBUTTON, VK_SPACE, false, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.notices.clear();
        CZUDPButton& button = Make(c.style);
        g_activePopupMenu = c.popupOpen ? &openMenu : nullptr;
        MSG msg = {button.m_hWnd, WM_KEYDOWN, c.key, 0};
        EXPECT_EQ(c.handled, !!button.PreTranslateMessage(&msg));
        // Reset straight after the key, so the global does not reach the next case or outlive the
        // local menu it points to.
        g_activePopupMenu = nullptr;
        EXPECT_EQ(c.clicks, Clicks(button));
        EXPECT_EQ(c.check, button.GetCheck());
    }
}

// ---------------------------------------------------------------------------
// Text, tooltip, cursor

TEST_F(ButtonTest, ANewCaptionShowsAtOnce)
{
    CCountingButton& button = Make(BS_PUSHBUTTON, "Cancel");
    // Takes the pending first paint before the count is read; otherwise that paint could pass for
    // the one the new caption causes.
    button.UpdateWindow();
    const int before = button.paints;
    button.SetWindowText("OK");
    EXPECT_GT(button.paints, before) << "painted without waiting for the message loop";
}

TEST_F(ButtonTest, TheWholeTextBecomesTheTooltipOnlyWhenItIsClipped)
{
    const char* const text = "Remove the selected machines";
    // Measured, not written as a number, so the cases hold whatever the font's size is. Half the
    // width has to clip the text, and 40 extra pixels leave room for the margins around it.
    const int textWidth = trovtest::MeasureText((HFONT)::GetStockObject(DEFAULT_GUI_FONT), text).cx;
    const struct {
        const char* name;
        int width;
        BOOL autoTooltip;
        bool tooltip;
    } cases[] = {
        {"clipped, auto tooltip on", textWidth / 2, TRUE, true},
        {"fits, auto tooltip on", textWidth + 40, TRUE, false},
        {"clipped, auto tooltip off", textWidth / 2, FALSE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts only 10 pixels wide and gets its real width after m_bAutoTooltip is set, so the
        // decision about the tooltip is made with both values in place.
        CZUDPButton& button = Make(BS_PUSHBUTTON, text, CRect(10, 10, 20, 40));
        button.m_bAutoTooltip = c.autoTooltip;
        button.SetWindowPos(nullptr, 0, 0, c.width, 30, SWP_NOMOVE | SWP_NOZORDER);
        // Paints at once, without a message loop, so whatever the button decides about its tooltip
        // while resizing or painting has happened before the check.
        button.RedrawWindow();
        CToolTipCtrl* pTip = button.GetToolTip();
        // No tooltip control at all and one without a tool both count as no tooltip.
        ASSERT_EQ(c.tooltip, pTip != nullptr && pTip->GetToolCount() == 1);
        if (c.tooltip) {
            char shown[128] = {};
            TOOLINFOA ti = {};
            // The tooltip control copies its text into a buffer the caller supplies. The 128
            // characters leave plenty of room for the 28 of the caption.
            ti.lpszText = shown;
            ASSERT_TRUE(pTip->GetToolInfo(ti, &button));
            EXPECT_STREQ(text, shown);
        }
    }
}

TEST_F(ButtonTest, TheButtonsCursorShowsOnlyOverItsClientArea)
{
    CZUDPButton& button = Make(BS_PUSHBUTTON);
    HCURSOR hCross = ::LoadCursorA(nullptr, IDC_CROSS);
    button.SetButtonCursor(hCross);
    CRect rectScreen;
    button.GetWindowRect(rectScreen);
    {
        // The message sent is the same in both halves of the test and says HTCLIENT each time.
        // Only the real pointer position differs, so the button must look at that and not trust
        // the hit code.
        controltest::CursorAt cursor(rectScreen.CenterPoint());
        EXPECT_TRUE(button.SendMessage(WM_SETCURSOR, (WPARAM)button.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
        EXPECT_EQ(hCross, ::GetCursor());
    }
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    // The cursor was put back to the arrow first, since a cross left from the first half would
    // make the last check fail. The pointer now stands 50 pixels beyond the button's corner.
    controltest::CursorAt cursor(CPoint(rectScreen.right + 50, rectScreen.bottom + 50));
    button.SendMessage(WM_SETCURSOR, (WPARAM)button.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_NE(hCross, ::GetCursor());
}

// ---------------------------------------------------------------------------
// Images and size

TEST_F(ButtonTest, TheIconAnsweredForTheImageIsTheButtonsToKeep)
{
    CZUDPButton& button = Make(BS_PUSHBUTTON);
    // One bit per pixel: 32 pixels take 4 bytes a row, times 32 rows for each mask.
    BYTE andMask[32 * 4] = {}, xorMask[32 * 4] = {};
    HICON hIcon = ::CreateIcon(nullptr, 32, 32, 1, 1, andMask, xorMask);
    ASSERT_NE(nullptr, hIcon);
    button.SendMessage(BM_SETIMAGE, IMAGE_ICON, (LPARAM)hIcon);
    EXPECT_EQ(CSize(32, 32), button.GetImageSize());
    HICON hFirst = (HICON)button.SendMessage(BM_GETIMAGE, IMAGE_ICON);
    ASSERT_NE(nullptr, hFirst);
    EXPECT_EQ(hFirst, (HICON)button.SendMessage(BM_GETIMAGE, IMAGE_ICON)) << "one icon, not a new one per call";
    ICONINFO info = {};
    // Succeeds only for a live icon, which shows that the button neither took nor destroyed the
    // caller's handle. The call also creates two bitmaps that the caller has to delete.
    ASSERT_TRUE(::GetIconInfo(hIcon, &info)) << "BM_SETIMAGE leaves the caller's icon alone";
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    // The icon answered by BM_GETIMAGE belongs to the button, so its receiver must not destroy it
    // and cannot use it after this call.
    button.CleanUp();
    EXPECT_FALSE(::GetIconInfo(hFirst, &info)) << "the kept icon goes with the images";
    ::DestroyIcon(hIcon);
}

TEST_F(ButtonTest, SizeToContentFitsImageAndTextWithItsGapAndMargins)
{
    const char* const text = "Remove Selected";
    const SIZE sizeText = trovtest::MeasureText((HFONT)::GetStockObject(DEFAULT_GUI_FONT), text);
    const CSize glyph = GetMenuGlyphSize();
    CZUDPButton& button = Make(BS_PUSHBUTTON, text, CRect(0, 0, 300, 60));
    // The button's expected default spacing in pixels: the gap is across, the margin up and down.
    const int gap = 10, margin = 5;

    // With a text of 80 by 13, say, this is 10 + 80 + 10 = 100 wide and 13 + 2 * 5 = 23 high.
    EXPECT_EQ(CSize(gap + sizeText.cx + gap, sizeText.cy + 2 * margin), button.SizeToContent(TRUE));
    CRect rect;
    button.GetWindowRect(rect);
    EXPECT_EQ(CSize(300, 60), rect.Size()) << "calculate only leaves the window alone";

    button.SetGlyphImage(MenuGlyphCheckMark);
    // The image adds just its own width, with no further gap before the text, and the taller of
    // the two sets the height.
    EXPECT_EQ(CSize(gap + glyph.cx + sizeText.cx + gap, std::max<int>(glyph.cy, sizeText.cy) + 2 * margin),
              button.SizeToContent(TRUE));
    button.m_bImageOnTop = TRUE;
    // Stacked, the wider part sets the width and the margin counts three times in the height:
    // above the image, between image and text, and below. A 10 by 10 glyph over an 80 by 13 text
    // gives 100 by 38.
    const CSize onTop(std::max<int>(glyph.cx, sizeText.cx) + 2 * gap, glyph.cy + 2 * margin + sizeText.cy + margin);
    // Without the argument the window is resized as well as measured, which the window rectangle
    // read next confirms.
    EXPECT_EQ(onTop, button.SizeToContent());
    button.GetWindowRect(rect);
    EXPECT_EQ(onTop, rect.Size());
}

// A dialog, the program's main window, in the library's look with a push
// button that repeats its click every 50 ms while held; the dialog counts
// the button's clicks.
class CRepeatDialog : public CZUDPDialog {
public:
    static const WORD kButtonId = 401;
    CRepeatDialog() : m_template(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 160, 80, "Repeat")
    {
        m_template.AddControl("Button", "More", BS_PUSHBUTTON | WS_TABSTOP, 10, 10, 50, 20, kButtonId);
        // The look is chosen in the constructor, before the window and its controls exist.
        SetVisualManagerLook(TRUE, FALSE, nullptr);
    }
    BOOL Make() { return CreateIndirect(m_template.Get()); }
    HWND Button() const { return ::GetDlgItem(m_hWnd, kButtonId); }

    int m_clicks = 0;

protected:
    BOOL OnInitDialog() override
    {
        // The template holds an ordinary "Button", so the base class goes first and the lookup
        // after it finds the library's object for that window. If there is none the cast gives
        // null and no interval is set; the test itself asserts that the object is there.
        CZUDPDialog::OnInitDialog();
        if (auto* pButton = DYNAMIC_DOWNCAST(CZUDPButton, CWnd::FromHandlePermanent(Button())))
            pButton->SetAutoRepeatInterval(50);
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Counts the click and still passes the command on, so the dialog handles it as usual.
        if (LOWORD(wParam) == kButtonId && HIWORD(wParam) == BN_CLICKED)
            ++m_clicks;
        return CZUDPDialog::OnCommand(wParam, lParam);
    }

private:
    trovtest::DialogTemplate m_template;
};

// The mouse held on the button through the dialog's loop, with its idle
// passes and the button's own timer: the click repeats while the pointer
// stays on the button, stops while it is off, and goes on when it comes
// back; nothing repeats after the release.
TEST_F(ButtonTest, AButtonHeldInADialogRepeatsItsClickOnlyWhileThePointerIsOnIt)
{
    CRepeatDialog dlg;
    ASSERT_TRUE(dlg.Make());
    ASSERT_NE(nullptr, DYNAMIC_DOWNCAST(CZUDPButton, CWnd::FromHandlePermanent(dlg.Button())));
    CRect client;
    ::GetClientRect(dlg.Button(), &client);
    const CPoint on = client.CenterPoint();
    // Past the right and bottom edges, in the button's own client coordinates, as the posted mouse
    // messages use them.
    const CPoint off(client.right + 40, client.bottom + 20);
    int clicks = 0;
    // Makes a condition that turns true once the given time has passed. The signed difference
    // keeps it right when the tick count wraps: with until at 5 and the clock still at 0xFFFFFFF0,
    // the difference is -21, so the wait goes on.
    auto aWhile = [](DWORD ms) {
        const DWORD until = ::GetTickCount() + ms;
        return [until] { return (LONG)(::GetTickCount() - until) >= 0; };
    };
    trovtest::CScriptedApp app;
    // Each step acts and, through NextWhen, names what has to come true before the next one runs.
    // The lambdas hold references to locals, which outlive the script because RunScript finishes
    // within this function.
    const std::vector<trovtest::CScriptedApp::Step> steps = {
        [&] {
            trovtest::PostMouseMove(dlg.Button(), on);
            trovtest::PostPress(dlg.Button(), on);
            app.NextWhen("three repeats while held", [&dlg] { return dlg.m_clicks >= 3; });
        },
        [&] {
            trovtest::PostMouse(WM_MOUSEMOVE, MK_LBUTTON, dlg.Button(), off);
            // A short wait before the count is read, so that the posted move is handled and a
            // repeat already due does not look like one made off the button.
            app.NextWhen("a while off the button", aWhile(30));
        },
        [&] {
            clicks = dlg.m_clicks;
            // 250 ms is five repeat intervals of 50 ms, so a timer still clicking would be
            // noticed.
            app.NextWhen("a while more off the button", aWhile(250));
        },
        [&] {
            app.Check(dlg.m_clicks == clicks, "the click repeats with the pointer off the button");
            trovtest::PostMouse(WM_MOUSEMOVE, MK_LBUTTON, dlg.Button(), on);
            app.NextWhen("a repeat back on the button", [&dlg, &clicks] { return dlg.m_clicks > clicks; });
        },
        [&] { trovtest::PostRelease(dlg.Button(), on); },
        [&] {
            // Read after the release and not before it, because the release itself sends a click,
            // as the table of mouse steps above shows.
            clicks = dlg.m_clicks;
            app.NextWhen("a while after the release", aWhile(250));
        },
        [&] { app.Check(dlg.m_clicks == clicks, "the click repeats after the release"); },
    };
    const std::vector<std::string> failures = app.RunScript(&dlg, steps);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    dlg.DestroyWindow();
}

} // namespace
