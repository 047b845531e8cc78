// Docking panes in auto-hide mode: pinning away and back, which panes may
// pin, the slides out of and back into the strip (timers driven by
// WM_TIMER, the cursor and the remote session through the seams), what
// keeps a shown pane out, pinning a whole tree with Ctrl, and a pane that
// goes while it auto-hides.  The frame is a borderless popup at the
// screen's origin, so its client coordinates are screen coordinates.
#include "framework/win/FrameworkSeams.h"
#include "tests/common/DrawingTest.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "tests/common/ui/RecordingVisualManager.h"
#include "tests/common/ui/RectText.h"
#include "ui/docking/ZUDPAutoHideBars.h"
#include "ui/docking/ZUDPBarContainerManager.h"
#include "ui/docking/ZUDPBaseTabWnd.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

CRect PinRectOf(const CWnd* pWnd)
{
    CRect rect;
    pWnd->GetWindowRect(&rect);
    return rect;
}

// A slider class whose window cannot be made.
class CUnmakeableSlider : public CZUDPSlider {
    DECLARE_DYNCREATE(CUnmakeableSlider)
public:
    BOOL CreateSliderDefault(DWORD, const CRect&, CWnd*, int, CCreateContext*) override { return FALSE; }
};
IMPLEMENT_DYNCREATE(CUnmakeableSlider, CZUDPSlider)

// A frame with docking and auto-hide at some sides; panes docked at sides.
struct PinFrame : public ::testing::Test {
    std::unique_ptr<CZUDPFrameWnd> frame;
    std::vector<std::unique_ptr<CZUDPDockingControlBar>> panes;
    CPoint cursor{-3000, -3000};
    SHORT ctrl = 0;
    BOOL remote = FALSE;
    std::vector<std::pair<UINT_PTR, UINT>> timersSet;
    std::vector<UINT_PTR> timersKilled;
    ScopedSeam<BOOL(POINT*)> cursorSeam{g_frameworkSeams.cursorPos, [this](POINT* pt) {
                                            *pt = cursor;
                                            return TRUE;
                                        }};
    ScopedSeam<SHORT(int)> keySeam{g_frameworkSeams.keyState,
                                   [this](int vk) { return vk == VK_CONTROL ? ctrl : SHORT(0); }};
    ScopedSeam<UINT_PTR(HWND, UINT_PTR, UINT, TIMERPROC)> timerSeam{
        g_frameworkSeams.setTimer, [this](HWND, UINT_PTR id, UINT elapse, TIMERPROC) {
            timersSet.push_back({id, elapse});
            return id;
        }};
    ScopedSeam<BOOL(HWND, UINT_PTR)> killSeam{g_frameworkSeams.killTimer, [this](HWND, UINT_PTR id) {
                                                  timersKilled.push_back(id);
                                                  return TRUE;
                                              }};
    ScopedSeam<BOOL()> remoteSeam{g_dockingSeams.remoteSession, [this]() { return remote; }};
    ScopedSeam<BOOL(HWND)> lockSeam{g_dockingSeams.lockWindowUpdate, [](HWND) { return TRUE; }};
    ScopedSeam<void(const RECT*, SIZE, const RECT*, SIZE)> dragSeam{g_dockingSeams.drawDragRect,
                                                                    [](const RECT*, SIZE, const RECT*, SIZE) {}};

    void SetUp() override { Fresh(CBRS_ALIGN_ANY); }
    void TearDown() override { Close(); }
    void Close()
    {
        for (auto& pane : panes)
            if (::IsWindow(pane->GetSafeHwnd()))
                pane->DestroyWindow();
        panes.clear();
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        frame.reset();
    }
    void Fresh(DWORD dwAutoHideSides)
    {
        Close();
        frame = std::make_unique<CZUDPFrameWnd>();
        ASSERT_TRUE(frame->CreateEx(0, nullptr, "pin", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
        Dock().EnableDocking(CBRS_ALIGN_ANY);
        if (dwAutoHideSides != 0)
            Dock().EnableAutoHidePanes(dwAutoHideSides);
        frame->RecalcLayout();
    }
    CZUDPDockManager& Dock() { return *frame->GetDockManager(); }
    // A pane of the size docked at a side (the extent across the side is
    // what counts).
    CZUDPDockingControlBar* Pane(DWORD dwSide, int cx, int cy, DWORD dwControlBarStyle = 0x0F)
    {
        panes.push_back(std::make_unique<CZUDPDockingControlBar>());
        CZUDPDockingControlBar* pPane = panes.back().get();
        pPane->SetMinSize(CSize(1, 1));
        EXPECT_TRUE(pPane->CreateBar("Pane", frame.get(), CRect(0, 0, cx, cy), TRUE, UINT(700 + panes.size()),
                                     WS_CHILD | WS_VISIBLE | dwSide, 0x20, dwControlBarStyle));
        pPane->SetDockableSides(CBRS_ALIGN_ANY);
        EXPECT_TRUE(pPane->DockToFrameSide(dwSide, nullptr, FALSE));
        return pPane;
    }
    // The auto-hide dock bar's rectangle of the pane's side.
    CRect DockBarRect(DWORD dwSide) { return PinRectOf(Dock().FindAutoHideDockBar(dwSide)); }
    BOOL TimerSet(UINT_PTR id, UINT elapse) const
    {
        for (const auto& t : timersSet)
            if (t.first == id && t.second == elapse)
                return TRUE;
        return FALSE;
    }
    // Timer messages until the slide ends; the pane's rectangle after each.
    std::vector<CRect> Slide(CZUDPDockingControlBar* pPane)
    {
        std::vector<CRect> steps;
        const UINT_PTR id = pPane->GetSlideTimer();
        while (pPane->IsSliding() && steps.size() < 1000) {
            pPane->SendMessage(WM_TIMER, id);
            steps.push_back(PinRectOf(pPane));
        }
        return steps;
    }
    // Presses and releases a caption button of a shown pane with the mouse.
    void ClickCaptionButton(CZUDPDockingControlBar* pPane, UINT nHit)
    {
        CZUDPCaptionButton* pButton = pPane->FindCaptionButton(nHit);
        ASSERT_NE(nullptr, pButton);
        ASSERT_FALSE(pButton->m_bHidden);
        const CPoint pt = PinRectOf(pPane).TopLeft() + pButton->GetRect().CenterPoint();
        pPane->TrackCaptionButtonHover(pt);
        ASSERT_EQ(nHit, pPane->GetHotButton());
        pPane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
        pPane->SendMessage(WM_LBUTTONUP, 0, 0);
    }
};

} // namespace

// Pinning a docked pane away: it leaves its tree, gets a strip at its side
// and a slider of its own in the auto-hide list, and disappears; unpinning
// brings it back to its docked place and takes the strip and slider away.
TEST_F(PinFrame, PinningAwayAndBackKeepsThePanesPlace)
{
    CZUDPDockingControlBar* pane = Pane(CBRS_ALIGN_LEFT, 240, 300);
    CZUDPSlider* pDocked = pane->GetDefaultSlider();
    ASSERT_NE(nullptr, pDocked);
    const HWND hDocked = pDocked->m_hWnd;
    const CRect rectDocked = PinRectOf(pane);
    EXPECT_TRUE(pane->CanAutoHide());

    CZUDPAutoHideToolBar* pStrip = pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE);
    ASSERT_NE(nullptr, pStrip);
    EXPECT_TRUE(pane->IsAutoHideMode());
    EXPECT_TRUE(pane->IsAutoHidden());
    EXPECT_EQ(pStrip, pane->GetAutoHideStrip());
    EXPECT_EQ(pStrip->FindButton(pane), pane->GetAutoHideButton());
    EXPECT_EQ(Dock().FindAutoHideDockBar(CBRS_ALIGN_LEFT), pStrip->GetParentDockBar());
    EXPECT_FALSE(pane->IsWindowVisible());
    EXPECT_FALSE(pane->IsBarVisible());
    EXPECT_EQ(nullptr, Dock().GetBarList().Find(pane));
    CZUDPSlider* pOwn = pane->GetDefaultSlider();
    ASSERT_NE(nullptr, pOwn);
    EXPECT_NE(pDocked, pOwn);
    EXPECT_TRUE(pOwn->IsAutoHideMode());
    EXPECT_EQ(pane, pOwn->GetCarriedPane());
    EXPECT_EQ(pane, pOwn->GetFirstPane());
    ASSERT_EQ(1, Dock().GetAutoHideList().GetCount());
    EXPECT_EQ(pOwn, Dock().GetAutoHideList().GetHead());
    EXPECT_EQ(DWORD(CBRS_ALIGN_LEFT), pane->GetRecentDockInfo().m_dwRecentAlignment);
    // Pinning again changes nothing.
    EXPECT_EQ(pStrip, pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE));
    EXPECT_EQ(1, Dock().GetAutoHideList().GetCount());

    const HWND hStrip = pStrip->m_hWnd, hOwn = pOwn->m_hWnd;
    EXPECT_EQ(nullptr, pane->SetAutoHideMode(FALSE, CBRS_ALIGN_LEFT, nullptr, FALSE));
    EXPECT_FALSE(pane->IsAutoHideMode());
    EXPECT_FALSE(::IsWindow(hStrip));
    EXPECT_FALSE(::IsWindow(hOwn));
    EXPECT_EQ(nullptr, pane->GetAutoHideStrip());
    EXPECT_EQ(nullptr, pane->GetAutoHideButton());
    EXPECT_TRUE(Dock().GetAutoHideList().IsEmpty());
    EXPECT_TRUE(pane->IsWindowVisible());
    ASSERT_NE(nullptr, pane->GetDefaultSlider());
    EXPECT_FALSE(pane->GetDefaultSlider()->IsAutoHideMode());
    EXPECT_EQ(hDocked, pane->GetDefaultSlider()->m_hWnd) << "back under the slider it left";
    EXPECT_NE(nullptr, Dock().GetBarList().Find(pane));
    frame->RecalcLayout();
    EXPECT_EQ(trovtest::RectText(rectDocked), trovtest::RectText(PinRectOf(pane)));
}

// Panes that hide in place (an object active in place takes the frame)
// all go at once: an auto-hidden one takes its button and so its strip
// with it, and comes back as a button on its strip, still slid in.
TEST_F(PinFrame, HidingPanesInPlaceTakesAnAutoHiddenPanesButtonAlong)
{
    CZUDPDockingControlBar* pane = Pane(CBRS_ALIGN_LEFT | CBRS_HIDE_INPLACE, 240, 300);
    CZUDPAutoHideToolBar* pStrip = pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE);
    ASSERT_NE(nullptr, pStrip);
    ASSERT_TRUE(pStrip->IsWindowVisible());
    ASSERT_FALSE(pane->IsWindowVisible());

    Dock().ToggleInPlaceHiddenBars(nullptr);
    EXPECT_FALSE(pane->GetAutoHideButton()->IsVisible()) << "the pane's button goes";
    EXPECT_FALSE(pStrip->IsWindowVisible()) << "and the strip with its last button";
    EXPECT_FALSE(pane->IsWindowVisible());
    EXPECT_TRUE(pane->IsAutoHideMode());

    Dock().ToggleInPlaceHiddenBars(frame.get());
    EXPECT_TRUE(pane->GetAutoHideButton()->IsVisible());
    EXPECT_TRUE(pStrip->IsWindowVisible());
    EXPECT_FALSE(pane->IsWindowVisible() && !pane->IsSliding()) << "the pane stays slid in";
    EXPECT_FALSE(pane->IsSliding());
}

// The program hides every pane of a frame at once and brings them back
// with the frame's hook: a docked pane and an auto-hidden pane's strip
// button go and come back, and the frame's layout follows (the area left
// to the view grows, then shrinks again; the container's frame asks its
// in-place frame for border space each time).
TEST_F(PinFrame, AFramesHookHidesEveryPaneAndBringsThemBack)
{
    Close();
    struct Case {
        const char* name;
        std::function<CFrameWnd*()> make;
        std::function<BOOL(CFrameWnd*, CWnd*)> hideOrRestore;
    };
    const std::vector<Case> cases = {
        {"single-document frame", [] { return new CZUDPFrameWnd; },
         [](CFrameWnd* f, CWnd* w) { return static_cast<CZUDPFrameWnd*>(f)->HideOrRestorePanes(w); }},
        {"in-place frame", [] { return new CZUDPOleIPFrameWnd; },
         [](CFrameWnd* f, CWnd* w) { return static_cast<CZUDPOleIPFrameWnd*>(f)->HideOrRestorePanes(w); }},
        {"container frame", [] { return new CZUDPOleCntrFrameWnd; },
         [](CFrameWnd* f, CWnd* w) { return static_cast<CZUDPOleCntrFrameWnd*>(f)->HideOrRestorePanes(w); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CFrameWnd> pFrame(c.make());
        ASSERT_TRUE(pFrame->CreateEx(0, nullptr, c.name, WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
        CWnd view;
        ASSERT_TRUE(view.Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), pFrame.get(),
                                AFX_IDW_PANE_FIRST));
        CZUDPDockManager& dock = *DockManagerOfFrame(pFrame.get());
        dock.EnableDocking(CBRS_ALIGN_ANY);
        dock.EnableAutoHidePanes(CBRS_ALIGN_ANY);
        CZUDPDockingControlBar docked, pinned;
        int id = 800;
        for (CZUDPDockingControlBar* pPane : {&docked, &pinned}) {
            pPane->SetMinSize(CSize(1, 1));
            ASSERT_TRUE(pPane->CreateBar("Pane", pFrame.get(), CRect(0, 0, 240, 200), TRUE, UINT(id++),
                                         WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT | CBRS_HIDE_INPLACE, 0x20, 0x0F));
            pPane->SetDockableSides(CBRS_ALIGN_ANY);
            ASSERT_TRUE(pPane->DockToFrameSide(pPane == &docked ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT, nullptr, FALSE));
        }
        CZUDPAutoHideToolBar* pStrip = pinned.SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE);
        ASSERT_NE(nullptr, pStrip);
        pFrame->RecalcLayout();
        // The area the docked bars leave: the view's where the frame fits
        // the view to it, else the dock manager's own.
        auto area = [&] {
            if (dynamic_cast<CZUDPFrameWnd*>(pFrame.get()) == nullptr)
                return dock.GetClientAreaRect();
            return PinRectOf(&view);
        };
        auto renegotiations = [&] {
            auto* pCntr = dynamic_cast<CZUDPOleCntrFrameWnd*>(pFrame.get());
            return pCntr != nullptr ? pCntr->BorderRenegotiations() : -1;
        };
        const BOOL bContainer = renegotiations() >= 0;
        int nAsked = renegotiations();
        const CRect rectWithPanes = area();
        ASSERT_TRUE(docked.IsWindowVisible());
        ASSERT_TRUE(pStrip->IsWindowVisible());

        c.hideOrRestore(pFrame.get(), nullptr);
        EXPECT_FALSE(docked.IsWindowVisible());
        EXPECT_FALSE(pinned.GetAutoHideButton()->IsVisible());
        EXPECT_FALSE(pStrip->IsWindowVisible());
        const CRect rectHidden = area();
        EXPECT_LT(rectHidden.top, rectWithPanes.top) << trovtest::RectText(rectHidden) << " with the panes "
                                                      << trovtest::RectText(rectWithPanes);
        EXPECT_LT(rectHidden.left, rectWithPanes.left);
        if (bContainer) {
            EXPECT_LT(nAsked, renegotiations()) << "the container asks for border space";
            nAsked = renegotiations();
        }

        c.hideOrRestore(pFrame.get(), pFrame.get());
        EXPECT_TRUE(docked.IsWindowVisible());
        EXPECT_TRUE(pinned.GetAutoHideButton()->IsVisible());
        EXPECT_TRUE(pStrip->IsWindowVisible());
        EXPECT_EQ(trovtest::RectText(rectWithPanes), trovtest::RectText(area()));
        if (bContainer) {
            EXPECT_LT(nAsked, renegotiations()) << "the container asks for border space again";
        }

        for (CWnd* pWnd : {static_cast<CWnd*>(&docked), static_cast<CWnd*>(&pinned)})
            if (::IsWindow(pWnd->GetSafeHwnd()))
                pWnd->DestroyWindow();
        pFrame->DestroyWindow();
    }
}

// Only a docked pane with the auto-hide style at a side that allows it
// shows the pin and pins; ToggleAutoHide does nothing for the others.
TEST_F(PinFrame, OnlyPanesThatMayAutoHideShowThePin)
{
    struct Case {
        const char* name;
        DWORD sides;   // the sides that allow auto-hide
        DWORD style;   // the control-bar style
        BOOL floating;
        BOOL expected;
    } cases[] = {
        {"allowed", CBRS_ALIGN_LEFT, 0x0F, FALSE, TRUE},
        {"no auto-hide style", CBRS_ALIGN_LEFT, 0x0D, FALSE, FALSE},
        {"side not enabled", CBRS_ALIGN_RIGHT, 0x0F, FALSE, FALSE},
        {"floating", CBRS_ALIGN_LEFT, 0x0F, TRUE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(c.sides);
        CZUDPDockingControlBar* pane = Pane(CBRS_ALIGN_LEFT, 200, 300, c.style);
        if (c.floating) {
            ASSERT_TRUE(pane->FloatBar(CRect(300, 200, 500, 500), ZUDP_DOCK_BY_MOUSE));
        }
        EXPECT_EQ(c.expected, pane->CanAutoHide());
        if (!c.floating) {
            pane->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
            EXPECT_EQ(!c.expected, pane->FindCaptionButton(ZUDP_PANE_HIT_PIN)->m_bHidden);
        }
        pane->ToggleAutoHide();
        EXPECT_EQ(c.expected, pane->IsAutoHideMode());
    }
}

// When the pane cannot get its own slider or a strip at its side it goes
// back to its docked place instead of staying hidden nowhere.
TEST_F(PinFrame, APaneThatCannotAutoHideStaysDocked)
{
    struct Case {
        const char* name;
        DWORD sides;
        CRuntimeClass* sliderClass;
    } cases[] = {
        {"the slider cannot be made", CBRS_ALIGN_LEFT, RUNTIME_CLASS(CUnmakeableSlider)},
        {"no auto-hide dock bar at the side", CBRS_ALIGN_RIGHT, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(c.sides);
        CZUDPDockingControlBar* pane = Pane(CBRS_ALIGN_LEFT, 200, 300);
        const CRect rectDocked = PinRectOf(pane);
        CRuntimeClass* pOld = g_sliderClass;
        if (c.sliderClass != nullptr)
            g_sliderClass = c.sliderClass;
        CZUDPAutoHideToolBar* pStrip = pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE);
        g_sliderClass = pOld;
        EXPECT_EQ(nullptr, pStrip);
        EXPECT_FALSE(pane->IsAutoHideMode());
        EXPECT_EQ(nullptr, pane->GetAutoHideStrip());
        EXPECT_TRUE(Dock().GetAutoHideList().IsEmpty());
        EXPECT_TRUE(pane->IsWindowVisible());
        ASSERT_NE(nullptr, pane->GetDefaultSlider());
        EXPECT_FALSE(pane->GetDefaultSlider()->IsAutoHideMode());
        EXPECT_NE(nullptr, Dock().GetBarList().Find(pane));
        frame->RecalcLayout();
        EXPECT_EQ(trovtest::RectText(rectDocked), trovtest::RectText(PinRectOf(pane)));
    }
}

// A slide moves the pane by a twelfth of its extent per timer step (at
// least a pixel), never past its shown place against the strip's dock bar;
// in a remote session it takes one step.  Shown, the check timer runs;
// with the cursor away the check slides it back behind the dock bar.
TEST_F(PinFrame, SlidesOutInStepsAndBackWhenTheCursorLeaves)
{
    struct Case {
        const char* name;
        DWORD side;
        int extent;
        BOOL remote;
        int step;
        int count;
    } cases[] = {
        {"240 at the left", CBRS_ALIGN_LEFT, 240, FALSE, 20, 12},
        {"240 at the right", CBRS_ALIGN_RIGHT, 240, FALSE, 20, 12},
        {"240 at the top", CBRS_ALIGN_TOP, 240, FALSE, 20, 12},
        {"240 at the bottom", CBRS_ALIGN_BOTTOM, 240, FALSE, 20, 12},
        {"250: the last step is cut", CBRS_ALIGN_LEFT, 250, FALSE, 20, 13},
        {"narrower than 12", CBRS_ALIGN_LEFT, 8, FALSE, 1, 8},
        {"remote session", CBRS_ALIGN_LEFT, 240, TRUE, 240, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(CBRS_ALIGN_ANY);
        remote = c.remote;
        const BOOL bVert = (c.side & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
        CZUDPDockingControlBar* pane = bVert ? Pane(c.side, 300, c.extent) : Pane(c.side, c.extent, 300);
        ASSERT_NE(nullptr, pane->SetAutoHideMode(TRUE, c.side, nullptr, FALSE));
        const CRect rectBar = DockBarRect(c.side);
        ASSERT_FALSE(rectBar.IsRectEmpty());
        // Where the pane lies along the slide direction: its edge against
        // the dock bar, and how far it reaches in when shown.
        auto edge = [&](const CRect& r) {
            switch (c.side) {
            case CBRS_ALIGN_LEFT:
                return r.left - rectBar.right;
            case CBRS_ALIGN_RIGHT:
                return rectBar.left - r.right;
            case CBRS_ALIGN_TOP:
                return r.top - rectBar.bottom;
            default:
                return rectBar.top - r.bottom;
            }
        };

        timersSet.clear();
        pane->StartSlide(TRUE, TRUE);
        EXPECT_TRUE(pane->IsSliding());
        EXPECT_TRUE(TimerSet(CZUDPDockingControlBar::kShowSlideTimer, 1));
        EXPECT_EQ(c.step, pane->GetSlideStepSize());
        EXPECT_TRUE(pane->IsWindowVisible());
        const int nStart = edge(PinRectOf(pane));
        EXPECT_EQ(-c.extent, nStart) << "it starts behind the dock bar";
        std::vector<CRect> steps = Slide(pane);
        ASSERT_EQ(size_t(c.count), steps.size());
        int nLast = nStart;
        for (size_t i = 0; i < steps.size(); ++i) {
            const int nHere = edge(steps[i]);
            EXPECT_EQ(i + 1 < steps.size() ? c.step : -nLast, nHere - nLast) << "step " << i;
            nLast = nHere;
        }
        EXPECT_EQ(0, nLast) << "shown against the dock bar, not past it";
        EXPECT_EQ(c.extent, bVert ? steps.back().Height() : steps.back().Width());
        EXPECT_TRUE(pane->IsWindowVisible());
        EXPECT_TRUE(TimerSet(CZUDPDockingControlBar::kHideCheckTimer, 700));

        // The cursor is far away and the pane has no focus: back in.
        timersSet.clear();
        pane->SendMessage(WM_TIMER, CZUDPDockingControlBar::kHideCheckTimer);
        ASSERT_TRUE(pane->IsSliding());
        EXPECT_TRUE(TimerSet(CZUDPDockingControlBar::kHideSlideTimer, 1));
        EXPECT_FALSE(pane->IsNotSlidOut());
        steps = Slide(pane);
        EXPECT_EQ(size_t(c.remote ? 1 : (c.extent + c.step - 1) / c.step), steps.size());
        EXPECT_LE(edge(steps.back()), -c.extent);
        EXPECT_FALSE(pane->IsWindowVisible());
        EXPECT_FALSE(pane->GetDefaultSlider()->IsWindowVisible());
        EXPECT_TRUE(pane->IsNotSlidOut());
    }
}

// A shown pane stays out while the cursor is on it, its slider or its
// button, while it has the focus and while its slider is dragged.
TEST_F(PinFrame, WhatKeepsAShownPaneOut)
{
    CZUDPDockingControlBar* pane = Pane(CBRS_ALIGN_LEFT, 240, 300);
    ASSERT_NE(nullptr, pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE));
    pane->StartSlide(TRUE, TRUE);
    Slide(pane);
    ASSERT_TRUE(pane->IsWindowVisible());
    CZUDPSlider* pSlider = pane->GetDefaultSlider();
    const CPoint away(850, 650);

    struct Case {
        const char* name;
        CPoint cursor;
        std::function<void()> before, after;
    } cases[] = {
        {"cursor on the pane", PinRectOf(pane).CenterPoint(), [] {}, [] {}},
        {"cursor on its slider", PinRectOf(pSlider).CenterPoint(), [] {}, [] {}},
        {"cursor on its button", PinRectOf(pane->GetAutoHideStrip()).TopLeft() + CPoint(3, 3), [] {}, [] {}},
        {"the pane is active", away, [&] { pane->SetActive(TRUE); }, [&] { pane->SetActive(FALSE); }},
        {"its slider is dragged", away,
         [&] {
             pSlider->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
             ASSERT_TRUE(pSlider->IsDragging());
         },
         [&] { pSlider->StopTracking(FALSE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cursor = c.cursor;
        c.before();
        EXPECT_FALSE(pane->CheckAutoHide());
        EXPECT_FALSE(pane->IsSliding());
        c.after();
    }
    // The keyboard focus in the pane keeps it out too.
    frame->SetForegroundWindow();
    pane->SetFocus();
    if (::GetFocus() == pane->m_hWnd) {
        EXPECT_FALSE(pane->CheckAutoHide());
        frame->SetFocus();
    }
    cursor = away;
    EXPECT_TRUE(pane->CheckAutoHide());
    EXPECT_TRUE(pane->IsSliding());
}

// The pin with Ctrl sends every pane of the layout tree away, each on a
// strip of its own; Ctrl on the pin of an auto-hidden pane brings every
// pane of the side back.
TEST_F(PinFrame, CtrlPinSendsTheWholeTreeAwayAndBack)
{
    CZUDPDockingControlBar* first = Pane(CBRS_ALIGN_LEFT, 240, 300);
    panes.push_back(std::make_unique<CZUDPDockingControlBar>());
    CZUDPDockingControlBar* second = panes.back().get();
    ASSERT_TRUE(second->CreateBar("Second", frame.get(), CRect(0, 0, 240, 200), TRUE, 790,
                                  WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F));
    ASSERT_TRUE(second->DockBesidePane(first, CBRS_ALIGN_BOTTOM));
    frame->RecalcLayout();
    ASSERT_EQ(first->GetDefaultSlider(), second->GetDefaultSlider());

    ctrl = SHORT(0x8000);
    ClickCaptionButton(first, ZUDP_PANE_HIT_PIN);
    for (CZUDPDockingControlBar* p : {first, second}) {
        EXPECT_TRUE(p->IsAutoHideMode());
        EXPECT_NE(nullptr, p->GetAutoHideStrip());
        EXPECT_FALSE(p->IsWindowVisible());
    }
    EXPECT_NE(first->GetAutoHideStrip(), second->GetAutoHideStrip());
    EXPECT_EQ(2, Dock().GetAutoHideList().GetCount());
    EXPECT_EQ(2, Dock().FindAutoHideDockBar(CBRS_ALIGN_LEFT)->GetControlBars().GetCount());

    // Shown again, the pin with Ctrl brings the whole side back.
    first->StartSlide(TRUE, FALSE);
    first->StartSlide(TRUE, TRUE);
    Slide(first);
    ASSERT_TRUE(first->IsWindowVisible());
    ClickCaptionButton(first, ZUDP_PANE_HIT_PIN);
    for (CZUDPDockingControlBar* p : {first, second}) {
        EXPECT_FALSE(p->IsAutoHideMode());
        EXPECT_TRUE(p->IsWindowVisible());
        EXPECT_NE(nullptr, Dock().GetBarList().Find(p));
    }
    EXPECT_TRUE(Dock().GetAutoHideList().IsEmpty());
    EXPECT_TRUE(Dock().FindAutoHideDockBar(CBRS_ALIGN_LEFT)->GetControlBars().IsEmpty());

    // Without Ctrl the pin sends one pane away, animated: it slides in.
    ctrl = 0;
    timersSet.clear();
    ClickCaptionButton(second, ZUDP_PANE_HIT_PIN);
    EXPECT_TRUE(second->IsAutoHideMode());
    EXPECT_FALSE(first->IsAutoHideMode());
    EXPECT_TRUE(second->IsSliding());
    EXPECT_TRUE(TimerSet(CZUDPDockingControlBar::kHideSlideTimer, 1));
    Slide(second);
    EXPECT_FALSE(second->IsWindowVisible());
}

// A hidden pane stays parked just behind its strip's dock bar when the
// frame's layout moves that edge (the frame grows at the pane's side): it
// slides out from there, and a saved layout records that place.
TEST_F(PinFrame, AHiddenPaneStaysParkedBehindItsStripWhenTheEdgeMoves)
{
    for (DWORD dwSide : {DWORD(CBRS_ALIGN_RIGHT), DWORD(CBRS_ALIGN_BOTTOM)}) {
        SCOPED_TRACE(dwSide);
        Fresh(CBRS_ALIGN_ANY);
        CZUDPDockingControlBar* pane = Pane(dwSide, 200, 150);
        ASSERT_NE(nullptr, pane->SetAutoHideMode(TRUE, dwSide, nullptr, FALSE));
        ASSERT_FALSE(pane->IsWindowVisible());
        const BOOL bRight = dwSide == CBRS_ALIGN_RIGHT;
        auto across = [bRight](const CRect& rectPane, const CRect& rectBar) {
            return bRight ? rectPane.left - rectBar.left : rectPane.top - rectBar.top;
        };
        const CRect rectDockBar = DockBarRect(dwSide);
        const int nParked = across(PinRectOf(pane), rectDockBar);

        frame->SetWindowPos(nullptr, 0, 0, 1000, 800, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        frame->RecalcLayout();
        const CRect rectMoved = DockBarRect(dwSide);
        ASSERT_NE(rectDockBar.TopLeft(), rectMoved.TopLeft()) << "the edge moved";
        EXPECT_EQ(nParked, across(PinRectOf(pane), rectMoved));
        EXPECT_FALSE(pane->IsWindowVisible());
    }
}

// A pane destroyed while it auto-hides takes its button and strip, and its
// slider, with it, and the slider of the group it was pinned away from,
// kept for it to come back to; another pane's strip on the side stays.
TEST_F(PinFrame, APaneThatGoesTakesItsStripAndSlider)
{
    CZUDPDockingControlBar* first = Pane(CBRS_ALIGN_LEFT, 200, 300);
    CZUDPDockingControlBar* second = Pane(CBRS_ALIGN_LEFT, 200, 300);
    const HWND hGroup = first->GetDefaultSlider()->m_hWnd;
    CZUDPAutoHideToolBar* pFirstStrip = first->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE);
    CZUDPAutoHideToolBar* pSecondStrip = second->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE);
    ASSERT_NE(nullptr, pFirstStrip);
    ASSERT_NE(nullptr, pSecondStrip);
    const HWND hStrip = pFirstStrip->m_hWnd, hSlider = first->GetDefaultSlider()->m_hWnd;
    ASSERT_TRUE(::IsWindow(hGroup)) << "the group's slider is kept while its pane is pinned away";
    first->DestroyWindow();
    EXPECT_FALSE(::IsWindow(hStrip));
    EXPECT_FALSE(::IsWindow(hSlider));
    trovtest::PumpPending();
    EXPECT_FALSE(::IsWindow(hGroup));
    EXPECT_EQ(1, Dock().GetAutoHideList().GetCount());
    CZUDPAutoHideDockBar* pDockBar = Dock().FindAutoHideDockBar(CBRS_ALIGN_LEFT);
    ASSERT_EQ(1, pDockBar->GetControlBars().GetCount());
    EXPECT_EQ(pSecondStrip, pDockBar->GetControlBars().GetHead());
    // The remaining pane still slides out of its strip.
    second->StartSlide(TRUE, TRUE);
    EXPECT_FALSE(Slide(second).empty());
    EXPECT_TRUE(second->IsWindowVisible());
}

// The pane's client area paints through its paint routine: the bar
// background from the visual manager, on WM_PAINT as on WM_PRINTCLIENT.
TEST_F(PinFrame, ThePaneClientPaintsTheBarBackground)
{
    uitest::RecordingManagerScope manager;
    manager->instead["FillBarBackground"] = [](CDC* pDC, const uitest::ManagerCall& call) {
        pDC->FillSolidRect(&call.rect, trovtest::kMagenta);
    };
    CZUDPDockingControlBar* pane = Pane(CBRS_ALIGN_LEFT, 240, 300);
    CRect rectClient;
    pane->GetClientRect(&rectClient);
    manager->calls.clear();
    pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    BOOL bClientFilled = FALSE;
    for (const uitest::ManagerCall& call : manager->Of("FillBarBackground"))
        bClientFilled = bClientFilled || (call.element == pane && call.flags.at(0) == 0 && call.rect == rectClient);
    EXPECT_TRUE(bClientFilled);

    trovtest::DibCanvas canvas(rectClient.Width(), rectClient.Height());
    ASSERT_TRUE(canvas.IsValid());
    pane->SendMessage(WM_PRINTCLIENT, WPARAM(canvas.Dc()), PRF_CLIENT);
    EXPECT_EQ(trovtest::kMagenta, canvas.Pixel(rectClient.Width() / 2, rectClient.Height() / 2));
    EXPECT_EQ(rectClient.Width() * rectClient.Height(), canvas.CountColor(canvas.Rect(), trovtest::kMagenta));
}

// The tabs of a tabbed pane go into auto-hide as one group of strips; the
// pin with Ctrl, or unpinning one of them, brings the group back as one
// tabbed pane.
TEST_F(PinFrame, AGroupComesBackAsATabbedPane)
{
    struct Case {
        const char* name;
        BOOL ctrlPin;  // Ctrl on the pin of the shown first pane, else the second unpinned
    } cases[] = {{"Ctrl on the pin", TRUE}, {"one pane unpinned", FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(CBRS_ALIGN_ANY);
        ctrl = 0;
        CZUDPDockingControlBar* first = Pane(CBRS_ALIGN_LEFT, 240, 300);
        CZUDPDockingControlBar* second = Pane(CBRS_ALIGN_LEFT, 240, 300);
        ASSERT_NE(nullptr, second->DockIntoTabs(first, ZUDP_DOCK_BY_TARGET, FALSE));
        CZUDPBaseTabbedBar* pTabbed = first->GetParentTabbedBar();
        ASSERT_NE(nullptr, pTabbed);
        ASSERT_EQ(pTabbed, second->GetParentTabbedBar());

        pTabbed->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE);
        ASSERT_TRUE(first->IsAutoHideMode());
        ASSERT_TRUE(second->IsAutoHideMode());
        CZUDPAutoHideToolBar* pFirstStrip = first->GetAutoHideStrip();
        CZUDPAutoHideToolBar* pSecondStrip = second->GetAutoHideStrip();
        ASSERT_NE(nullptr, pFirstStrip);
        ASSERT_NE(nullptr, pSecondStrip);
        EXPECT_NE(pFirstStrip->IsGroupStart(), pSecondStrip->IsGroupStart()) << "one group, one head";
        EXPECT_EQ(2, Dock().GetAutoHideList().GetCount());

        if (c.ctrlPin) {
            first->StartSlide(TRUE, TRUE);
            Slide(first);
            ASSERT_TRUE(first->IsWindowVisible());
            ctrl = SHORT(0x8000);
            ClickCaptionButton(first, ZUDP_PANE_HIT_PIN);
        } else {
            second->SetAutoHideMode(FALSE, CBRS_ALIGN_LEFT, nullptr, FALSE);
        }
        for (CZUDPDockingControlBar* p : {first, second}) {
            EXPECT_FALSE(p->IsAutoHideMode());
            EXPECT_EQ(nullptr, p->GetAutoHideStrip());
        }
        CZUDPBaseTabbedBar* pBack = first->GetParentTabbedBar();
        ASSERT_NE(nullptr, pBack);
        EXPECT_EQ(pBack, second->GetParentTabbedBar());
        EXPECT_EQ(2, pBack->GetTabCount());
        EXPECT_TRUE(pBack->IsWindowVisible());
        EXPECT_TRUE(Dock().GetAutoHideList().IsEmpty());
        EXPECT_TRUE(Dock().FindAutoHideDockBar(CBRS_ALIGN_LEFT)->GetControlBars().IsEmpty());
    }
}

// A tabbed pane pinned away with a tab that may not leave it, whose place
// in its group another pane took meanwhile, comes back by its pin as the
// tabs of that pane: it hands its tabs over and goes with its window, and
// nothing of it is touched afterwards (the way back wrote into the deleted
// pane; the guarded heap fails the test on it).
TEST_F(PinFrame, ATabbedPaneUnpinnedIntoThePaneAtItsPlaceHandsItsTabsOverAndGoes)
{
    CZUDPDockingControlBar* above = Pane(CBRS_ALIGN_LEFT, 240, 300);
    auto* pTabbed = new CZUDPTabbedControlBar(TRUE);  // deletes itself with its window
    ASSERT_TRUE(pTabbed->CreateBar("Tools", frame.get(), CRect(0, 0, 240, 300), TRUE, 790,
                                   WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F));
    pTabbed->SetDockableSides(CBRS_ALIGN_ANY);
    panes.push_back(std::make_unique<CZUDPDockingControlBar>());
    CZUDPDockingControlBar* fixed = panes.back().get();
    ASSERT_TRUE(fixed->CreateBar("Fixed", frame.get(), CRect(0, 0, 240, 300), TRUE, 791,
                                 WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F));
    ASSERT_TRUE(pTabbed->AddPaneAsTab(fixed, TRUE, TRUE, FALSE));
    ASSERT_TRUE(pTabbed->DockBesidePane(above, CBRS_ALIGN_BOTTOM));
    const HWND hTabbed = pTabbed->m_hWnd;

    // Pinned away, the fixed tab with it.
    pTabbed->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE);
    ASSERT_TRUE(pTabbed->IsAutoHideMode());
    // Another pane takes its place in the group: one that floated and goes
    // back to where the tabbed pane was.
    CZUDPDockingControlBar* taker = Pane(CBRS_ALIGN_RIGHT, 200, 300);
    ASSERT_TRUE(taker->FloatBar(CRect(300, 200, 500, 400), ZUDP_DM_MENU));
    taker->GetRecentDockInfo().CopyFrom(pTabbed->GetRecentDockInfo());
    taker->HandleMouseDrag(nullptr, nullptr, ZUDP_DOCK_BY_DBLCLICK);
    ASSERT_EQ(nullptr, taker->GetParentMiniFrame(TRUE));
    ASSERT_NE(nullptr, taker->GetDefaultSlider());
    ASSERT_EQ(above->GetDefaultSlider(), taker->GetDefaultSlider()) << "the taker is in the group";

    // The tabbed pane slides out and its pin is clicked.
    pTabbed->StartSlide(TRUE, TRUE);
    Slide(pTabbed);
    ASSERT_TRUE(::IsWindowVisible(hTabbed));
    ClickCaptionButton(pTabbed, ZUDP_PANE_HIT_PIN);

    EXPECT_FALSE(::IsWindow(hTabbed)) << "the tabbed pane went";
    CZUDPBaseTabbedBar* pNow = fixed->GetParentTabbedBar();
    ASSERT_NE(nullptr, pNow) << "the fixed tab is a tab again";
    EXPECT_EQ(pNow, taker->GetParentTabbedBar()) << "beside the pane that took the place";
    EXPECT_FALSE(pNow->GetTabWnd()->IsTabDetachable(pNow->GetTabWnd()->FindTabByWindow(fixed->m_hWnd)));
    EXPECT_FALSE(fixed->IsAutoHideMode());
    EXPECT_TRUE(Dock().GetAutoHideList().IsEmpty());
    frame->RecalcLayout();
}

// ---------------------------------------------------------------------------
// In a program's loop, with the system's timers

// A person pins a docked pane away, rests the mouse on its button on the
// strip until it slides out, then moves the mouse away until it slides
// back in: the pin, the strip's hover timer and the pane's slide and
// check timers all run through the loop.
TEST(PinInTheLoopTest, ThePinnedPaneComesOutOnItsButtonAndGoesWhenTheMouseLeaves)
{
    trovtest::InitFrameworkForTests();
    trovtest::CScriptedApp app;
    CZUDPFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "pin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 840, 640)));
    frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(frame.GetDockManager()->EnableAutoHidePanes(CBRS_ALIGN_ANY));
    auto* pane = new CZUDPDockingControlBar;
    ASSERT_TRUE(pane->CreateBar("Pane", &frame, CRect(0, 0, 240, 300), TRUE, 701, WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                                0x20, 0x0F));
    pane->SetDockableSides(CBRS_ALIGN_ANY);
    ASSERT_TRUE(pane->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
    frame.RecalcLayout();
    trovtest::UserInput mouse(trovtest::UserInput::Delivery::Posted);
    auto pin = [&] {
        return PinRectOf(pane).TopLeft() + pane->FindCaptionButton(9)->GetRect().CenterPoint();
    };
    auto stripButton = [&] {
        CZUDPAutoHideToolBar* pStrip = pane->GetAutoHideStrip();
        CRect rect = pStrip != nullptr ? PinRectOf(pStrip) : CRect(-1000, -1000, -999, -999);
        return rect.CenterPoint();
    };
    auto settled = [&] { return !pane->IsSliding(); };
    CRect rectClient;
    frame.GetClientRect(&rectClient);
    frame.ClientToScreen(&rectClient);
    const CPoint away(rectClient.right - 40, rectClient.bottom - 40);
    const std::vector<std::string> failures = app.RunScript(
        &frame, {
                    [&] { mouse.MoveTo(pin(), 0); },
                    [&] { mouse.Press(pin()); },
                    [&] { mouse.Release(pin()); },
                    [&] {
                        app.Check(pane->IsAutoHideMode(), "the pin sent the pane away");
                        app.Check(trovtest::PumpUntil([&] { return settled() && !pane->IsWindowVisible(); }),
                                  "the pane slid in behind its strip");
                    },
                    [&] { mouse.MoveTo(stripButton(), 0); },
                    [&] {
                        app.Check(trovtest::PumpUntil([&] { return settled() && pane->IsWindowVisible(); }),
                                  "resting on its button brought the pane out");
                    },
                    [&] { mouse.MoveTo(away, 0); },
                    [&] {
                        app.Check(trovtest::PumpUntil([&] { return settled() && !pane->IsWindowVisible(); }),
                                  "the pane went back once the mouse left it");
                    },
                });
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    pane->DestroyWindow();
    delete pane;
    frame.DestroyWindow();
    trovtest::PumpPending();
}

// A person pins a pane of a group away, rests the mouse on its button on
// the strip until it slides out, moves into it and clicks its pin again:
// the pane goes back into its group, where it was, and the group is as it
// was.  The group at the left holds a tabbed pane and the panes Left,
// Float and Hide, one below the other; the pane pinned is one in the
// middle of the group, or its last one.
TEST(PinInTheLoopTest, APaneUnpinnedGoesBackIntoItsGroup)
{
    struct Case {
        const char* what;
        UINT nPinned;
    } cases[] = {{"Left, in the middle of the group", 702}, {"Hide, the group's last pane", 704}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trovtest::InitFrameworkForTests();
        trovtest::CScriptedApp app;
        CZUDPFrameWnd frame;
        ASSERT_TRUE(frame.Create(nullptr, "pin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 840, 640)));
        frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(frame.GetDockManager()->EnableAutoHidePanes(CBRS_ALIGN_ANY));
        std::vector<std::unique_ptr<CZUDPDockingControlBar>> panes;
        auto make = [&](UINT nID, const char* title) {
            panes.push_back(std::make_unique<CZUDPDockingControlBar>());
            EXPECT_TRUE(panes.back()->CreateBar(title, &frame, CRect(0, 0, 240, 150), TRUE, nID,
                                                WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F));
            panes.back()->SetDockableSides(CBRS_ALIGN_ANY);
            return panes.back().get();
        };
        CZUDPDockingControlBar* tabA = make(711, "Tab A");
        CZUDPDockingControlBar* tabB = make(712, "Tab B");
        CZUDPDockingControlBar* left = make(702, "Left");
        CZUDPDockingControlBar* floater = make(703, "Float");
        CZUDPDockingControlBar* hide = make(704, "Hide");
        ASSERT_TRUE(tabA->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
        ASSERT_EQ(tabB, tabB->DockIntoTabs(tabA, ZUDP_DOCK_BY_TARGET, FALSE));
        CZUDPBaseTabbedBar* pTabbed = tabA->GetParentTabbedBar();
        ASSERT_NE(nullptr, pTabbed);
        ASSERT_TRUE(left->DockBesidePane(pTabbed, CBRS_ALIGN_BOTTOM));
        ASSERT_TRUE(floater->DockBesidePane(left, CBRS_ALIGN_BOTTOM));
        ASSERT_TRUE(hide->DockBesidePane(floater, CBRS_ALIGN_BOTTOM));
        frame.RecalcLayout();
        CZUDPSlider* pGroup = left->GetDefaultSlider();
        ASSERT_NE(nullptr, pGroup);
        CZUDPDockingControlBar* pane = c.nPinned == 702 ? left : hide;
        // Every pane of the group with its place in the frame's client
        // area.  The tree splits its space by the panes' shares in whole
        // percent: a pane back in its place may lie a pixel off.
        struct Place {
            std::string title;
            CRect rect;
            bool bInGroup;
        };
        auto places = [&] {
            std::vector<Place> out;
            for (CZUDPDockingControlBar* p : {tabA, tabB, left, floater, hide}) {
                CRect rect = PinRectOf(p);
                frame.ScreenToClient(&rect);
                CString title;
                p->GetWindowText(title);
                out.push_back({title.GetString(), rect,
                               p->GetDefaultSlider() == pGroup || p->GetParentTabbedBar() == pTabbed});
            }
            return out;
        };
        auto text = [](const std::vector<Place>& list) {
            std::string out;
            for (const Place& p : list)
                out += "\n  " + p.title + " " + trovtest::RectText(p.rect) +
                       (p.bInGroup ? " in the group" : " elsewhere");
            return out;
        };
        auto samePlaces = [](const std::vector<Place>& a, const std::vector<Place>& b) {
            for (size_t i = 0; i < a.size(); ++i) {
                const CRect& r = a[i].rect;
                const CRect& q = b[i].rect;
                if (a[i].bInGroup != b[i].bInGroup || std::abs(r.left - q.left) > 1 || std::abs(r.top - q.top) > 1 ||
                    std::abs(r.right - q.right) > 1 || std::abs(r.bottom - q.bottom) > 1)
                    return false;
            }
            return a.size() == b.size();
        };
        const std::vector<Place> before = places();

        trovtest::UserInput mouse(trovtest::UserInput::Delivery::Posted);
        auto pin = [&] {
            return PinRectOf(pane).TopLeft() + pane->FindCaptionButton(ZUDP_PANE_HIT_PIN)->GetRect().CenterPoint();
        };
        auto stripButton = [&] {
            CZUDPAutoHideToolBar* pStrip = pane->GetAutoHideStrip();
            CRect rect = pStrip != nullptr ? PinRectOf(pStrip) : CRect(-1000, -1000, -999, -999);
            return rect.CenterPoint();
        };
        auto settled = [&] { return !pane->IsSliding(); };
        const std::vector<std::string> failures = app.RunTable(
            &frame,
            {
                {"the user moves to the pane's pin", [&] { mouse.MoveTo(pin(), 0); }},
                {"and clicks it", [&] { mouse.Press(pin()); }},
                {"and lets go", [&] { mouse.Release(pin()); }},
                {"the pane went to the strip",
                 [&] {
                     app.Check(pane->IsAutoHideMode(), "the pin sent the pane away");
                     app.Check(trovtest::PumpUntil([&] { return settled() && !pane->IsWindowVisible(); }),
                               "the pane slid in behind its strip");
                 }},
                {"the user rests the mouse on its button on the strip", [&] { mouse.MoveTo(stripButton(), 0); }},
                {"the pane slides out",
                 [&] {
                     app.Check(trovtest::PumpUntil([&] { return settled() && pane->IsWindowVisible(); }),
                               "resting on its button brought the pane out");
                 }},
                {"the user moves into the pane", [&] { mouse.MoveTo(PinRectOf(pane).CenterPoint(), 0); }},
                {"and to its pin", [&] { mouse.MoveTo(pin(), 0); }},
                {"and clicks it", [&] { mouse.Press(pin()); }},
                {"and lets go", [&] { mouse.Release(pin()); }},
                {"the pane is back in its group",
                 [&] {
                     app.Check(!pane->IsAutoHideMode(), "the pin brought the pane back");
                     frame.RecalcLayout();
                     const std::vector<Place> after = places();
                     app.Check(samePlaces(before, after), "the group was:" + text(before) + "\nand is:" + text(after));
                 }},
            });
        EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
        for (auto& p : panes)
            if (::IsWindow(p->GetSafeHwnd()))
                p->DestroyWindow();
        frame.DestroyWindow();
        trovtest::PumpPending();
    }
}
