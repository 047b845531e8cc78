// The ribbon's floating mini toolbar: opacity from the cursor distance,
// closing beyond it, staying opaque while an element is busy, one floaty
// on screen at a time, and the context-menu mode.
#include "framework/ScopedValue.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/ui/ribbon/RibbonTestFixture.h"
#include "ui/docking/ZUDPFrameImpl.h"
#include "ui/foundation/ZUDPContextMenuManager.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPRibbonFloaty.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using ribbontest::RibbonTest;

namespace {

// What the floaty asked of the layered-window entry point.
struct LayeredCall {
    // The window the call was made for; the tests compare it to make sure that the floaty's own
    // opacity was set.
    HWND hWnd;
    // From 0, invisible, to 255, opaque.
    BYTE alpha;
    DWORD flags;
};
// Global because the entry point is a plain function pointer, which can't carry a reference to the
// fixture. Emptied in SetUp() and again by tests just before the step they count.
std::vector<LayeredCall> g_floatyLayeredCalls;

// Reports success without changing the window, so the tests see what was asked for and not what
// the system made of it. The colour key is not recorded.
BOOL WINAPI RecordFloatyLayered(HWND hWnd, COLORREF, BYTE alpha, DWORD flags)
{
    g_floatyLayeredCalls.push_back({hWnd, alpha, flags});
    return TRUE;
}

// A floaty that can be told to ignore WM_CLOSE, as one busy with a command
// does.
class CStubbornFloaty : public CZUDPRibbonFloaty {
public:
    BOOL m_bRefuseClose = TRUE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only the request to close is swallowed. DestroyWindow sends no WM_CLOSE and still takes
        // the window away, which the test uses later.
        if (message == WM_CLOSE && m_bRefuseClose)
            return 0;
        return CZUDPRibbonFloaty::WindowProc(message, wParam, lParam);
    }
};

// A tick here is a message sent by hand, the cursor a member and the timers a map, so the fading
// runs without waiting and without a real mouse. The two buttons are only sources: a floaty shows
// copies of them.
class RibbonFloatyTest : public RibbonTest {
protected:
    void SetUp() override
    {
        RibbonTest::SetUp();
        m_savedLayered = g_uiEnvironment.m_setLayeredWindowAttributes;
        g_uiEnvironment.m_setLayeredWindowAttributes = &RecordFloatyLayered;
        g_floatyLayeredCalls.clear();
        m_bold.SetID(501);
        m_bold.SetText("Bold");
        m_italic.SetID(502);
        m_italic.SetText("Italic");
        // The sources belong to the ribbon, whose frame gets their commands.
        m_bold.SetParentCategory(&m_category);
        m_italic.SetParentCategory(&m_category);
        m_elements.Add(&m_bold);
        m_elements.Add(&m_italic);
    }
    void TearDown() override
    {
        // The recorder stays in place through the base teardown, so opacity calls made while
        // windows go are still caught by it.
        RibbonTest::TearDown();
        g_uiEnvironment.m_setLayeredWindowAttributes = m_savedLayered;
        // The pointer is global; cleared here, it can't carry a floaty of this test into the next
        // one.
        g_activeFloaty = nullptr;
    }

    // Shows a floaty (of the given kind) at (300, 300) for the frame.
    template <class TFloaty = CZUDPRibbonFloaty>
    TFloaty* ShowFloaty(BOOL bWithContextMenu = FALSE)
    {
        // Returns null when Show() fails, so callers assert the result first. The window handle is
        // noted in m_opened for the fixture.
        auto* pFloaty = new TFloaty;
        if (!pFloaty->Show(&m_ribbon, m_elements, &m_frame, CPoint(300, 300), bWithContextMenu))
            return nullptr;
        m_opened.push_back(pFloaty->m_hWnd);
        return pFloaty;
    }
    // The cursor d pixels to the right of the floaty's window.
    void CursorRightOf(CWnd* pWnd, int d)
    {
        CRect rect;
        pWnd->GetWindowRect(rect);
        // The vertical centre keeps the distance purely horizontal, so it equals d. Nothing is
        // sent: the floaty notices the move at the next Tick().
        m_cursor = CPoint(rect.right + d, rect.CenterPoint().y);
    }
    void CursorInside(CWnd* pWnd)
    {
        CRect rect;
        pWnd->GetWindowRect(rect);
        m_cursor = rect.CenterPoint();
    }
    // Sent, not posted: the new opacity is in place when this returns. A close may still need a
    // Pump() to finish.
    static void Tick(CWnd* pWnd) { pWnd->SendMessage(WM_TIMER, CZUDPRibbonFloaty::kFadeTimer); }
    // The period of a timer the code set and did not kill; -1 when none.
    int TimerOf(HWND hWnd, UINT_PTR id) const
    {
        auto found = m_timers.find({hWnd, id});
        return found != m_timers.end() ? int(found->second) : -1;
    }

    CZUDPUIEnvironment::SetLayeredWindowAttributesFn m_savedLayered = nullptr;
    CZUDPRibbonButton m_bold;
    CZUDPRibbonButton m_italic;
    // Holds plain pointers to the two buttons above, which are declared earlier and so outlive it.
    CZUDPRibbonElementArray m_elements;
    // The period in milliseconds under the window and the timer id. Declared before the two seams,
    // whose functions write to it, so that it is destroyed after them.
    std::map<std::pair<HWND, UINT_PTR>, UINT> m_timers;
    // No real timer is started; returning the id tells the caller that it worked. Ticks therefore
    // come from the tests alone.
    ScopedSeam<UINT_PTR(HWND, UINT_PTR, UINT, TIMERPROC)> m_setTimer{
        g_frameworkSeams.setTimer, [this](HWND h, UINT_PTR id, UINT ms, TIMERPROC) {
            m_timers[{h, id}] = ms;
            return id;
        }};
    ScopedSeam<BOOL(HWND, UINT_PTR)> m_killTimer{g_frameworkSeams.killTimer, [this](HWND h, UINT_PTR id) {
                                                     m_timers.erase({h, id});
                                                     return TRUE;
                                                 }};
};

} // namespace

TEST_F(RibbonFloatyTest, AShownFloatyIsALayeredOpaqueToolbarRowOfCopiesWithItsTimer)
{
    CZUDPRibbonFloaty* pFloaty = nullptr;
    {
        // Unfolding is chosen just for the showing, to prove that the floaty skips the opening
        // animation even when menus have one.
        ScopedValue<int> unfolding(g_menuAnimation, CZUDPPopupMenu::kUnfold);
        pFloaty = ShowFloaty();
    }
    ASSERT_NE(nullptr, pFloaty);
    EXPECT_EQ(pFloaty, g_activeFloaty);
    EXPECT_TRUE(pFloaty->GetPanelMenuBar().IsFloatyMode());
    CZUDPRibbonPanel* pPanel = pFloaty->GetPanelMenuBar().m_pPanel;
    ASSERT_NE(nullptr, pPanel);
    ASSERT_EQ(2, pPanel->GetElementCount());
    // The row holds a copy with the same id, so the source button stays with its owner.
    EXPECT_NE(&m_bold, pPanel->GetElement(0));
    EXPECT_EQ(501u, pPanel->GetElement(0)->GetID());
    EXPECT_TRUE(pFloaty->UsesShadowWindow());
    EXPECT_NE(0u, pFloaty->GetExStyle() & WS_EX_LAYERED);
    EXPECT_EQ(CZUDPRibbonFloaty::kFadePeriod, TimerOf(pFloaty->m_hWnd, CZUDPRibbonFloaty::kFadeTimer));
    ASSERT_FALSE(g_floatyLayeredCalls.empty());
    EXPECT_EQ(pFloaty->m_hWnd, g_floatyLayeredCalls.back().hWnd);
    EXPECT_EQ(255, g_floatyLayeredCalls.back().alpha);
    EXPECT_EQ(DWORD(LWA_ALPHA), g_floatyLayeredCalls.back().flags);
    EXPECT_TRUE(pFloaty->IsAnimationDone()) << "shown at once, without an opening animation";
    // Placed at the point asked for, not mirrored to its left.
    CRect rect;
    pFloaty->GetWindowRect(rect);
    EXPECT_EQ(CPoint(300, 300), rect.TopLeft());
    EXPECT_GT(rect.Width(), 10);
}

TEST_F(RibbonFloatyTest, OpacityFollowsTheDistanceBandsAndTheFloatyClosesBeyondThem)
{
    struct Case {
        // Whether the cursor has been over the floaty before. After that the bands are wider, so
        // the user can move away further before it fades.
        bool entered;
        int distance;
        int alpha;  // -1: closed
    };
    // Both edges of nearly every band are listed. Not entered: 200 up to 10 pixels, 100 up to 21,
    // 50 up to 32, 0 up to 44, closed from 45. Entered: 200 up to 21, 100 up to 43, 50 up to 65, 0
    // up to 176, closed from 177.
    const Case cases[] = {
        {false, 0, 200},  {false, 10, 200}, {false, 11, 100}, {false, 21, 100}, {false, 22, 50},
        {false, 32, 50},  {false, 33, 0},   {false, 44, 0},   {false, 45, -1},  {true, 0, 200},
        {true, 21, 200},  {true, 22, 100},  {true, 43, 100},  {true, 44, 50},   {true, 65, 50},
        {true, 66, 0},    {true, 176, 0},   {true, 177, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.entered ? "entered, " : "not entered, ") << "distance " << c.distance);
        CZUDPRibbonFloaty* pFloaty = ShowFloaty();
        ASSERT_NE(nullptr, pFloaty);
        const HWND hFloaty = pFloaty->m_hWnd;
        if (c.entered) {
            CursorInside(pFloaty);
            // Entering is noticed by a tick with the cursor inside, so moving the cursor alone
            // would not be enough.
            Tick(pFloaty);
            EXPECT_TRUE(pFloaty->HasEntered());
        }
        CursorRightOf(pFloaty, c.distance);
        g_floatyLayeredCalls.clear();
        Tick(pFloaty);
        Pump();
        if (c.alpha < 0) {
            EXPECT_FALSE(::IsWindow(hFloaty));
            EXPECT_EQ(nullptr, g_activeFloaty);
            // The tick that closes the floaty must not set an opacity first.
            EXPECT_TRUE(g_floatyLayeredCalls.empty());
            continue;
        }
        // At opacity 0 the floaty is invisible but still open, so a cursor coming nearer can bring
        // it back.
        ASSERT_TRUE(::IsWindow(hFloaty));
        EXPECT_EQ(c.alpha, pFloaty->GetAlpha());
        // One call is also due for the entered case at distance 0. It shows that the tick inside
        // left an opacity other than 200, since an unchanged one makes no call.
        ASSERT_EQ(1u, g_floatyLayeredCalls.size());
        EXPECT_EQ(hFloaty, g_floatyLayeredCalls[0].hWnd);
        EXPECT_EQ(c.alpha, g_floatyLayeredCalls[0].alpha);
        EXPECT_EQ(DWORD(LWA_ALPHA), g_floatyLayeredCalls[0].flags);
        ::DestroyWindow(hFloaty);
    }
}

TEST_F(RibbonFloatyTest, TheSameBandTwiceAppliesNoSecondUpdateAndTheShadowFadesAlong)
{
    g_menuShadows = TRUE;
    CZUDPRibbonFloaty* pFloaty = ShowFloaty();
    ASSERT_NE(nullptr, pFloaty);
    CursorRightOf(pFloaty, 12);
    g_floatyLayeredCalls.clear();
    Tick(pFloaty);
    // The shadow fades in the same tick but does not go through this entry point, so a single call
    // is recorded and the shadow's opacity is read from its window.
    ASSERT_EQ(1u, g_floatyLayeredCalls.size());
    EXPECT_EQ(100, g_floatyLayeredCalls[0].alpha);
    CZUDPShadowWnd* pShadow = pFloaty->GetShadowWindow();
    ASSERT_NE(nullptr, pShadow);
    EXPECT_EQ(100, pShadow->GetAlpha());
    CursorRightOf(pFloaty, 20);
    Tick(pFloaty);
    EXPECT_EQ(1u, g_floatyLayeredCalls.size()) << "still the 11-21 band";
    CursorRightOf(pFloaty, 25);
    Tick(pFloaty);
    // From 20 to 25 pixels the cursor crosses the edge at 22, so the opacity drops from 100 to 50
    // and a second call is made.
    ASSERT_EQ(2u, g_floatyLayeredCalls.size());
    EXPECT_EQ(50, g_floatyLayeredCalls[1].alpha);
    EXPECT_EQ(50, pShadow->GetAlpha());
}

TEST_F(RibbonFloatyTest, AHotElementKeepsTheFloatyOpaqueAndOpenAtAnyDistance)
{
    CZUDPRibbonFloaty* pFloaty = ShowFloaty();
    ASSERT_NE(nullptr, pFloaty);
    const HWND hFloaty = pFloaty->m_hWnd;
    CZUDPRibbonPanelMenuBar& bar = pFloaty->GetPanelMenuBar();
    CZUDPBaseRibbonElement* pCopy = bar.m_pPanel->GetElement(0);
    CPoint pt = pCopy->GetRect().CenterPoint();
    bar.ClientToScreen(&pt);
    // The cursor is kept in screen coordinates and the mouse message needs those of the bar, so
    // the point is converted there and back.
    m_cursor = pt;
    bar.ScreenToClient(&pt);
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    ASSERT_EQ(pCopy, bar.m_pPanel->GetHighlighted());

    // Far beyond both closing distances, 45 and 177, so only the highlighted element can be what
    // keeps the floaty open.
    CursorRightOf(pFloaty, 300);
    Tick(pFloaty);
    Pump();
    ASSERT_TRUE(::IsWindow(hFloaty));
    EXPECT_EQ(255, pFloaty->GetAlpha());
}

// A drop-down of an element on the floaty keeps it opaque however far the
// cursor goes; when the drop-down closes the floaty stays open and opaque
// until the cursor has been inside it again, then fades as before.
TEST_F(RibbonFloatyTest, AfterADropDownTheFloatyStaysOpaqueUntilTheCursorReturns)
{
    CZUDPRibbonFloaty* pFloaty = ShowFloaty();
    ASSERT_NE(nullptr, pFloaty);
    const HWND hFloaty = pFloaty->m_hWnd;
    CZUDPBaseRibbonElement* pCopy = pFloaty->GetPanelMenuBar().m_pPanel->GetElement(0);
    ASSERT_TRUE(pCopy->IsFloatyMode());

    CZUDPPopupMenu* pDropDown = OpenPlainPopup(CPoint(320, 340));
    ASSERT_NE(nullptr, pDropDown);
    const HWND hDropDown = pDropDown->m_hWnd;
    // Ties the drop-down to the copy on the floaty. From then on the floaty counts as its parent
    // menu, which is how it knows that an element is busy.
    pCopy->SetDroppedDownMenu(pDropDown);
    ASSERT_EQ(pFloaty, pDropDown->FindParentMenu());

    // The cursor was never inside, so at 120 pixels this floaty would otherwise close.
    CursorRightOf(pFloaty, 120);
    Tick(pFloaty);
    Pump();
    ASSERT_TRUE(::IsWindow(hFloaty));
    EXPECT_TRUE(pFloaty->IsKeptOpaque());
    EXPECT_EQ(255, pFloaty->GetAlpha());

    // The drop-down goes with the cursor far away: the floaty stays.
    ::SendMessageA(hDropDown, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(hDropDown));
    ASSERT_TRUE(::IsWindow(hFloaty));
    EXPECT_FALSE(pCopy->IsDroppedDown());
    g_floatyLayeredCalls.clear();
    Tick(pFloaty);
    Pump();
    ASSERT_TRUE(::IsWindow(hFloaty));
    EXPECT_EQ(255, pFloaty->GetAlpha());
    // The opacity is still 255, so the tick has nothing to apply and makes no call.
    EXPECT_TRUE(g_floatyLayeredCalls.empty());

    CursorInside(pFloaty);
    Tick(pFloaty);
    // The tick inside ends the opaque state and marks the floaty as entered, so the bands count
    // again from here.
    EXPECT_FALSE(pFloaty->IsKeptOpaque());
    CursorRightOf(pFloaty, 30);
    Tick(pFloaty);
    // 30 pixels give 100 in the entered bands, where a floaty never entered would be at 50.
    EXPECT_EQ(100, pFloaty->GetAlpha()) << "faded by the bands for an entered floaty";
}

TEST_F(RibbonFloatyTest, ANewFloatyClosesTheOneOnScreen)
{
    CZUDPRibbonFloaty* pFirst = ShowFloaty();
    ASSERT_NE(nullptr, pFirst);
    const HWND hFirst = pFirst->m_hWnd;
    CZUDPRibbonFloaty* pSecond = ShowFloaty();
    ASSERT_NE(nullptr, pSecond);
    // No pump is needed: the first floaty is already gone when Show() of the second returns.
    EXPECT_FALSE(::IsWindow(hFirst));
    EXPECT_EQ(pSecond, g_activeFloaty);
    ::DestroyWindow(pSecond->m_hWnd);
    EXPECT_EQ(nullptr, g_activeFloaty);
}

// A floaty that refused to close when the next one came and goes later
// leaves the pointer to the floaty on screen, so the one after that still
// closes it.
TEST_F(RibbonFloatyTest, AFloatyThatRefusedToCloseAndDiesLaterKeepsThePointerToTheOneOnScreen)
{
    CStubbornFloaty* pStubborn = ShowFloaty<CStubbornFloaty>();
    ASSERT_NE(nullptr, pStubborn);
    const HWND hStubborn = pStubborn->m_hWnd;
    CZUDPRibbonFloaty* pSecond = ShowFloaty();
    ASSERT_NE(nullptr, pSecond);
    const HWND hSecond = pSecond->m_hWnd;
    ASSERT_TRUE(::IsWindow(hStubborn));
    // The new floaty takes the pointer even though the old one is still on screen.
    EXPECT_EQ(pSecond, g_activeFloaty);

    ::DestroyWindow(hStubborn);
    // A dying floaty may clear the pointer only if it is the one pointed to. Otherwise the second
    // floaty would be forgotten and stay open beside the third.
    EXPECT_EQ(pSecond, g_activeFloaty);
    CZUDPRibbonFloaty* pThird = ShowFloaty();
    ASSERT_NE(nullptr, pThird);
    EXPECT_FALSE(::IsWindow(hSecond));
    EXPECT_EQ(pThird, g_activeFloaty);
}

TEST_F(RibbonFloatyTest, ContextMenuModeIsOpaqueWithoutTimerUntilItEnds)
{
    // Declared first, so a manager made here lasts to the end of the test. One that already exists
    // is used as it is.
    std::unique_ptr<CZUDPContextMenuManager> pOwnManager;
    if (g_contextMenuManager == nullptr)
        pOwnManager = std::make_unique<CZUDPContextMenuManager>();
    // Read only now, because a manager made just above has to be found through the global pointer;
    // the assertion makes sure of it.
    CZUDPContextMenuManager* pManager = g_contextMenuManager;
    ASSERT_NE(nullptr, pManager);

    CZUDPRibbonFloaty* pFloaty = ShowFloaty(TRUE);
    ASSERT_NE(nullptr, pFloaty);
    HWND hFloaty = pFloaty->m_hWnd;
    EXPECT_TRUE(pFloaty->IsContextMenuMode());
    EXPECT_TRUE(pManager->IsFloatyWithMenu());
    EXPECT_EQ(-1, TimerOf(hFloaty, CZUDPRibbonFloaty::kFadeTimer));
    EXPECT_EQ(0u, pFloaty->GetExStyle() & WS_EX_LAYERED);
    EXPECT_TRUE(g_floatyLayeredCalls.empty());
    // Far away, nothing fades or closes; a stray tick stops the timer.
    m_timers[{hFloaty, CZUDPRibbonFloaty::kFadeTimer}] = 100;
    // A timer entry was planted in the map just before, as if one had been left running. The tick
    // must remove it and otherwise do nothing.
    CursorRightOf(pFloaty, 300);
    Tick(pFloaty);
    Pump();
    ASSERT_TRUE(::IsWindow(hFloaty));
    EXPECT_EQ(-1, TimerOf(hFloaty, CZUDPRibbonFloaty::kFadeTimer));
    EXPECT_TRUE(g_floatyLayeredCalls.empty());

    // Ending the mode near the floaty: layered, timer, the band applied.
    CursorRightOf(pFloaty, 5);
    pFloaty->ExitContextMenuMode();
    EXPECT_FALSE(pFloaty->IsContextMenuMode());
    EXPECT_NE(0u, pFloaty->GetExStyle() & WS_EX_LAYERED);
    EXPECT_EQ(CZUDPRibbonFloaty::kFadePeriod, TimerOf(hFloaty, CZUDPRibbonFloaty::kFadeTimer));
    // 5 pixels lie in the first band of a floaty not yet entered, so 200 is applied at once,
    // without waiting for the first tick.
    ASSERT_EQ(1u, g_floatyLayeredCalls.size());
    EXPECT_EQ(200, g_floatyLayeredCalls[0].alpha);
    pFloaty->ExitContextMenuMode();
    EXPECT_EQ(1u, g_floatyLayeredCalls.size()) << "a second call does nothing";
    ::DestroyWindow(hFloaty);

    // A floaty that goes while still in the mode clears the manager's flag.
    pFloaty = ShowFloaty(TRUE);
    ASSERT_NE(nullptr, pFloaty);
    ASSERT_TRUE(pManager->IsFloatyWithMenu());
    ::DestroyWindow(pFloaty->m_hWnd);
    // A flag left set would make the manager go on believing that a floaty accompanies its menu.
    EXPECT_FALSE(pManager->IsFloatyWithMenu());
}

// Clicking an element of a floaty shown with a context menu runs its
// command once and starts the fading; the floaty stays.
TEST_F(RibbonFloatyTest, AClickOnAnElementEndsTheContextMenuModeAndRunsTheCommand)
{
    CZUDPRibbonFloaty* pFloaty = ShowFloaty(TRUE);
    ASSERT_NE(nullptr, pFloaty);
    const HWND hFloaty = pFloaty->m_hWnd;
    CZUDPRibbonPanelMenuBar& bar = pFloaty->GetPanelMenuBar();
    // Element 1 is the copy of the italic button, so its command is 502.
    CPoint pt = bar.m_pPanel->GetElement(1)->GetRect().CenterPoint();
    CPoint ptScreen = pt;
    bar.ClientToScreen(&ptScreen);
    m_cursor = ptScreen;
    // The move comes first, as with a real mouse, so the element is highlighted before the button
    // goes down on it.
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    Pump();
    ASSERT_TRUE(::IsWindow(hFloaty));
    EXPECT_FALSE(pFloaty->IsContextMenuMode());
    EXPECT_EQ(CZUDPRibbonFloaty::kFadePeriod, TimerOf(hFloaty, CZUDPRibbonFloaty::kFadeTimer));
    EXPECT_NE(0u, pFloaty->GetExStyle() & WS_EX_LAYERED);
    // Leaving the mode and running the command happen in one click and must not send the command
    // twice.
    ASSERT_EQ(1, m_frame.Count(WM_COMMAND));
    EXPECT_EQ(502u, LOWORD(m_frame.Last(WM_COMMAND)->wParam));
}

TEST_F(RibbonFloatyTest, SameIdElementsIncludeTheFloatyCopiesOnlyWhenAsked)
{
    CZUDPRibbonFloaty* pFloaty = ShowFloaty();
    ASSERT_NE(nullptr, pFloaty);
    CZUDPBaseRibbonElement* pCopy = pFloaty->GetPanelMenuBar().m_pPanel->GetElement(1);
    CZUDPRibbonElementArray found;
    m_ribbon.CollectByID(502, found, TRUE);
    // Just one: the source buttons only name the ribbon's category as their parent and are not
    // found, so the match is the copy on the floaty.
    ASSERT_EQ(1, found.GetSize());
    EXPECT_EQ(pCopy, found[0]);
    m_ribbon.CollectByID(502, found, FALSE);
    // The array still held the copy from the call above, so 0 also shows that CollectByID starts
    // from an empty result.
    EXPECT_EQ(0, found.GetSize());
    ::DestroyWindow(pFloaty->m_hWnd);
    m_ribbon.CollectByID(502, found, TRUE);
    // Once the window is gone its copies must not be found any more, even when floaties are asked
    // for.
    EXPECT_EQ(0, found.GetSize());
}

// A key or a wheel turn that reaches the frame closes the floaty (it
// casts its shadow through a window of its own).
TEST_F(RibbonFloatyTest, AKeyOrAWheelTurnAtTheFrameClosesTheFloaty)
{
    for (UINT message : {UINT(WM_KEYDOWN), UINT(WM_MOUSEWHEEL)}) {
        SCOPED_TRACE(message);
        CZUDPRibbonFloaty* pFloaty = ShowFloaty();
        ASSERT_NE(nullptr, pFloaty);
        const HWND hFloaty = pFloaty->m_hWnd;
        // The frame finds the floaty as the active popup menu, so this has to hold before the
        // message is tried.
        ASSERT_EQ(pFloaty, g_activePopupMenu);
        MSG msg = {};
        msg.hwnd = m_frame.m_hWnd;
        msg.message = message;
        msg.wParam = message == WM_KEYDOWN ? WPARAM('B') : WPARAM(MAKEWPARAM(0, WHEEL_DELTA));
        // The message goes directly to the frame's pre-translation. Its answer is ignored, as only
        // the closing matters here.
        m_frame.PreTranslateMessage(&msg);
        Pump();
        EXPECT_FALSE(::IsWindow(hFloaty));
        EXPECT_EQ(nullptr, g_activeFloaty);
    }
}
