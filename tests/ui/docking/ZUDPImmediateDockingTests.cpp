// Docking panes by the mouse: a floating pane moved in immediate mode docks
// once it rests over a place for the dock delay (beside a docked pane, at
// an enabled frame edge, into a pane's tabs); the previews a drag shows
// over docked panes (the part beside a pane, the tab flag over its caption
// or tab strip, the tab outline of an outline drag); and a pane that comes
// back to a place another pane holds now; and, in the program's own loop,
// a pane the drag made a tab torn out again by the same drag.  Cursor,
// keys, clock, timers and the drag outline go through the seams (in the
// loop, the cursor only).  The frame is a borderless popup at the screen's
// origin, so its client coordinates are screen ones.
#include "framework/win/FrameworkSeams.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "ui/commandbars/ZUDPCommandBarsSeams.h"
#include "ui/docking/ZUDPBarContainer.h"
#include "ui/docking/ZUDPBarContainerManager.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPDragFrameImpl.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPGlobalUtils.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

class CMousePane : public CZUDPDockingControlBar {
public:
    CMousePane() { SetMinSize(CSize(20, 20)); }
};

// A pane whose lower tab strip is 20 pixels high.
class CStripPane : public CMousePane {
public:
    void GetTabStripRects(CRect& rectTop, CRect& rectBottom) const override
    {
        rectTop.SetRectEmpty();
        GetWindowRect(&rectBottom);
        rectBottom.top = rectBottom.bottom - 20;
    }
};

struct MouseDocking : public ::testing::Test {
    std::unique_ptr<CZUDPFrameWnd> frame;
    std::vector<std::unique_ptr<CMousePane>> panes;
    CPoint cursor{-1000, -1000};
    SHORT ctrl = 0;
    DWORD ticks = 1000;
    std::vector<UINT> delays;  // of the frames' dock re-check timer
    struct Outline {
        CRect rectNew, rectOld;
        int nWidth;
    };
    std::vector<Outline> outlines;
    ScopedSeam<BOOL(POINT*)> cursorSeam{g_frameworkSeams.cursorPos, [this](POINT* p) {
                                            *p = cursor;
                                            return TRUE;
                                        }};
    ScopedSeam<SHORT(int)> keySeam{g_frameworkSeams.keyState,
                                   [this](int vk) { return vk == VK_CONTROL ? ctrl : SHORT(0); }};
    ScopedSeam<DWORD()> clockSeam{g_frameworkSeams.tickCount, [this] { return ticks; }};
    ScopedSeam<UINT_PTR(HWND, UINT_PTR, UINT, TIMERPROC)> timerSeam{
        g_frameworkSeams.setTimer, [this](HWND, UINT_PTR nID, UINT nDelay, TIMERPROC) {
            if (nID == 4)
                delays.push_back(nDelay);
            return nID;
        }};
    int nKills = 0;  // of the frames' dock re-check timer
    ScopedSeam<BOOL(HWND, UINT_PTR)> killSeam{g_frameworkSeams.killTimer, [this](HWND, UINT_PTR nID) {
                                                  nKills += nID == 4 ? 1 : 0;
                                                  return TRUE;
                                              }};
    ScopedSeam<BOOL(HWND)> lockSeam{g_dockingSeams.lockWindowUpdate, [](HWND) { return TRUE; }};
    ScopedSeam<void(const RECT*, int, const RECT*, int)> outlineSeam{
        g_commandBarsSeams.drawDragOutline, [this](const RECT* pNew, int nWidth, const RECT* pOld, int) {
            outlines.push_back({pNew != nullptr ? CRect(*pNew) : CRect(), pOld != nullptr ? CRect(*pOld) : CRect(),
                                nWidth});
        }};

    void SetUp() override
    {
        frame = std::make_unique<CZUDPFrameWnd>();
        ASSERT_TRUE(frame->CreateEx(0, nullptr, "dock", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0));
        Dock().EnableDocking(CBRS_ALIGN_ANY);
        frame->RecalcLayout();
    }
    void TearDown() override
    {
        if (::GetCapture() != nullptr)
            ::ReleaseCapture();
        for (auto& pane : panes)
            if (::IsWindow(pane->GetSafeHwnd()))
                pane->DestroyWindow();
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        frame.reset();
        panes.clear();
        CZUDPDockManager::SetGlobalDockMode(ZUDP_DOCK_OUTLINE);
    }
    CZUDPDockManager& Dock() { return *frame->GetDockManager(); }
    template <class T = CMousePane> T* Pane(const char* name, int cx, int cy, UINT nID)
    {
        panes.push_back(std::make_unique<T>());
        auto* pPane = static_cast<T*>(panes.back().get());
        EXPECT_TRUE(pPane->CreateBar(name, frame.get(), CRect(0, 0, cx, cy), TRUE, nID,
                                     WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F));
        pPane->SetDockableSides(CBRS_ALIGN_ANY);
        return pPane;
    }
    static CRect RectOf(const CWnd* pWnd)
    {
        CRect rect;
        pWnd->GetWindowRect(&rect);
        return rect;
    }
    // A docked pane 300 pixels wide at the left, and a floating pane.
    CMousePane* docked = nullptr;
    CMousePane* floating = nullptr;
    CZUDPMiniFrameWnd* Setup(DWORD dwMode)
    {
        CZUDPDockManager::SetGlobalDockMode(dwMode);
        docked = Pane("Docked", 300, 300, 101);
        EXPECT_TRUE(docked->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
        floating = Pane("Floating", 160, 200, 102);
        EXPECT_TRUE(floating->FloatBar(CRect(380, 100, 540, 300), ZUDP_DM_MENU, TRUE));
        return floating->GetParentMiniFrame(TRUE);
    }
    void Send(CWnd* pWnd, UINT message)
    {
        CPoint pt = cursor;
        pWnd->ScreenToClient(&pt);
        pWnd->SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    }
    // Presses on the frame's caption, then moves to the point.
    void StartMoveTo(CZUDPMiniFrameWnd* pFrame, CPoint pt)
    {
        const CRect rect = RectOf(pFrame);
        cursor = CPoint(rect.left + 10, rect.top + 5);
        Send(pFrame, WM_LBUTTONDOWN);
        MoveTo(pFrame, pt);
    }
    void MoveTo(CZUDPMiniFrameWnd* pFrame, CPoint pt)
    {
        cursor = pt;
        if (::IsWindow(pFrame->GetSafeHwnd()))
            Send(pFrame, WM_MOUSEMOVE);
    }
    // The frame's re-check timer fires (the cursor rests).
    void Rest(CZUDPMiniFrameWnd* pFrame, DWORD dwMs)
    {
        ticks += dwMs;
        if (::IsWindow(pFrame->GetSafeHwnd()))
            pFrame->SendMessage(WM_TIMER, 4, 0);
    }
    BOOL Floats(CZUDPDockingControlBar* pPane) const { return pPane->GetParentMiniFrame(TRUE) != nullptr; }
};

} // namespace

// Resting at the frame's enabled left edge: the pane docks there after the
// dock delay for a place that is no dock bar (220 ms), not a millisecond
// earlier; with Ctrl held it never docks.
TEST_F(MouseDocking, AFrameRestingAtAFrameEdgeDocksAfterTheDelay)
{
    struct Row {
        DWORD dwRest;
        SHORT ctrl;
        BOOL bDocks;
    } rows[] = {{219, 0, FALSE}, {220, 0, TRUE}, {1000, SHORT(0x8000), FALSE}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.dwRest << " ms, ctrl " << row.ctrl);
        TearDown();
        SetUp();
        CZUDPMiniFrameWnd* pFrame = Setup(ZUDP_DOCK_IMMEDIATE);
        ASSERT_NE(nullptr, pFrame);
        delays.clear();
        // No pane lies at the right edge: the frame edge is the place.
        StartMoveTo(pFrame, CPoint(592, 200));
        ctrl = row.ctrl;
        EXPECT_TRUE(Floats(floating)) << "not before the delay";
        Rest(pFrame, row.dwRest);
        EXPECT_EQ(row.bDocks, !Floats(floating));
        if (row.ctrl == 0) {
            ASSERT_FALSE(delays.empty());
            EXPECT_EQ(g_dockDelay, delays.front()) << "the wait for a place that is no dock bar";
        }
        if (row.bDocks) {
            EXPECT_EQ(DWORD(CBRS_ALIGN_RIGHT), floating->GetDockedSide());
            ASSERT_NE(nullptr, floating->GetDefaultSlider());
            EXPECT_NE(docked->GetDefaultSlider(), floating->GetDefaultSlider()) << "a group of its own";
        }
    }
}

// Resting near a docked pane's edge docks beside it in its tree; moving on
// to another place before the delay restarts the wait there.
TEST_F(MouseDocking, ATargetChangeRestartsTheWait)
{
    CZUDPMiniFrameWnd* pFrame = Setup(ZUDP_DOCK_IMMEDIATE);
    ASSERT_NE(nullptr, pFrame);
    const CRect rectDocked = RectOf(docked);
    StartMoveTo(pFrame, CPoint(rectDocked.right - 5, 200));  // beside the docked pane
    Rest(pFrame, 150);
    MoveTo(pFrame, CPoint(592, 200));  // the frame's right edge: another place
    Rest(pFrame, 150);
    EXPECT_TRUE(Floats(floating)) << "300 ms since the first rest, 150 since the change";
    Rest(pFrame, 70);
    ASSERT_FALSE(Floats(floating));
    EXPECT_EQ(DWORD(CBRS_ALIGN_RIGHT), floating->GetDockedSide()) << "docked at the later place";

    // Back near the docked pane's edge: beside it, in its tree.
    TearDown();
    SetUp();
    pFrame = Setup(ZUDP_DOCK_IMMEDIATE);
    StartMoveTo(pFrame, CPoint(RectOf(docked).right - 5, 200));
    Rest(pFrame, 220);
    ASSERT_FALSE(Floats(floating));
    EXPECT_EQ(docked->GetDefaultSlider(), floating->GetDefaultSlider());
    BOOL bFirst = TRUE;
    EXPECT_NE(nullptr, docked->GetDefaultSlider()->FindNodeOf(floating, bFirst));
    EXPECT_FALSE(bFirst) << "on the right of the docked pane";
}

// Resting over a docked pane's caption makes the floating pane its tab.
TEST_F(MouseDocking, AFrameRestingOverACaptionBecomesATab)
{
    CZUDPMiniFrameWnd* pFrame = Setup(ZUDP_DOCK_IMMEDIATE);
    ASSERT_NE(nullptr, pFrame);
    const CRect rectDocked = RectOf(docked);
    StartMoveTo(pFrame, CPoint(rectDocked.CenterPoint().x, rectDocked.top + 1 + docked->GetCaptionHeight() / 2));
    Rest(pFrame, 219);
    EXPECT_TRUE(Floats(floating));
    Rest(pFrame, 1);
    EXPECT_FALSE(Floats(floating));
    ASSERT_TRUE(floating->IsTabbed());
    CZUDPBaseTabbedBar* pTabbed = floating->GetParentTabbedBar();
    ASSERT_NE(nullptr, pTabbed);
    EXPECT_EQ(pTabbed, docked->GetParentTabbedBar()) << "one tabbed pane with both";
    EXPECT_EQ(2, pTabbed->GetTabCount());
}

// The target goes while the frame rests over its caption (the pane is
// destroyed, or floats away): the re-check finds what lies under the
// cursor now, docks into nothing that is gone and waits anew.
TEST_F(MouseDocking, ATargetThatGoesWhileTheFrameRestsIsNotDockedInto)
{
    enum class Gone { Destroyed, Floated };
    for (Gone gone : {Gone::Destroyed, Gone::Floated}) {
        SCOPED_TRACE(gone == Gone::Destroyed ? "destroyed" : "floated away");
        TearDown();
        SetUp();
        CZUDPMiniFrameWnd* pFrame = Setup(ZUDP_DOCK_IMMEDIATE);
        ASSERT_NE(nullptr, pFrame);
        const CRect r = RectOf(docked);
        StartMoveTo(pFrame, CPoint(r.CenterPoint().x, r.top + 1 + docked->GetCaptionHeight() / 2));
        Rest(pFrame, 100);
        ASSERT_TRUE(Floats(floating));
        if (gone == Gone::Destroyed) {
            docked->DestroyWindow();
            panes.erase(panes.begin());  // deleted: its memory is freed
            docked = nullptr;
        } else {
            ASSERT_TRUE(docked->FloatBar(CRect(380, 320, 540, 390), ZUDP_DM_MENU, TRUE));
        }
        frame->RecalcLayout();
        Rest(pFrame, 220);
        ASSERT_TRUE(::IsWindow(floating->GetSafeHwnd()));
        EXPECT_FALSE(floating->IsTabbed()) << "no tab of a pane that went";
        EXPECT_TRUE(Floats(floating)) << "another place: the wait starts again";
        if (docked != nullptr) {
            EXPECT_FALSE(docked->IsTabbed());
        }
        Send(pFrame, WM_LBUTTONUP);
    }
}

// A wait ends with the move (released or cancelled): the re-check timer
// goes, a late re-check docks nothing, and the next move to the same place
// waits the whole delay again.
TEST_F(MouseDocking, AWaitEndsWithTheMove)
{
    for (UINT nEnd : {UINT(WM_LBUTTONUP), UINT(WM_CANCELMODE)}) {
        SCOPED_TRACE(nEnd == WM_LBUTTONUP ? "released" : "cancelled");
        TearDown();
        SetUp();
        CZUDPMiniFrameWnd* pFrame = Setup(ZUDP_DOCK_IMMEDIATE);
        ASSERT_NE(nullptr, pFrame);
        const CPoint ptEdge(592, 200);
        StartMoveTo(pFrame, ptEdge);
        Rest(pFrame, 100);
        nKills = 0;
        Send(pFrame, nEnd);
        EXPECT_GE(nKills, 1) << "the re-check timer is killed";
        Rest(pFrame, 300);  // a re-check that was already on its way
        ASSERT_TRUE(Floats(floating)) << "a frame at rest docks only by a move";

        // Later, a new move to the same place: the whole delay again.
        ticks += 1000;
        StartMoveTo(pFrame, ptEdge + CPoint(1, 10));
        EXPECT_TRUE(Floats(floating)) << "not at once";
        Rest(pFrame, 219);
        EXPECT_TRUE(Floats(floating));
        Rest(pFrame, 1);
        EXPECT_FALSE(Floats(floating));
    }
}

// Over a docked pane the drag's preview comes from the pane's tree: near
// its right edge the right half of it, over its caption the tab flag (and
// the frame may dock there); deep inside nothing.
TEST_F(MouseDocking, ThePreviewOverADockedPane)
{
    CZUDPMiniFrameWnd* pFrame = Setup(ZUDP_DOCK_OUTLINE);
    ASSERT_NE(nullptr, pFrame);
    const CRect r = RectOf(docked);
    ASSERT_EQ(300, r.Width());
    struct Row {
        const char* name;
        CPoint pt;
        CRect expected;
        BOOL bTabs;
    } rows[] = {
        {"right edge", CPoint(r.right - 5, r.CenterPoint().y), CRect(r.right - 150, r.top, r.right, r.bottom), FALSE},
        {"left edge", CPoint(r.left + 5, r.CenterPoint().y), CRect(r.left, r.top, r.left + 150, r.bottom), FALSE},
        {"deep inside", CPoint(r.CenterPoint().x, r.CenterPoint().y), CRect(), FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        cursor = row.pt;
        CRect rect;
        BOOL bTabs = FALSE;
        CZUDPDockingControlBar* pTarget = nullptr;
        Dock().CalcDockPreviewRect(pFrame, row.pt, rect, FALSE, bTabs, pTarget);
        EXPECT_EQ(row.expected, rect);
        EXPECT_EQ(row.bTabs, bTabs);
        EXPECT_EQ(!row.expected.IsRectEmpty(), pFrame->CanDockAtCursor());
    }
    // Over the caption, both panes resizable: a tab.
    cursor = CPoint(r.CenterPoint().x, r.top + 1 + docked->GetCaptionHeight() / 2);
    CRect rect;
    BOOL bTabs = FALSE;
    CZUDPDockingControlBar* pTarget = nullptr;
    Dock().CalcDockPreviewRect(pFrame, cursor, rect, FALSE, bTabs, pTarget);
    EXPECT_TRUE(bTabs);
    EXPECT_EQ(docked, pTarget);
    EXPECT_TRUE(pFrame->CanDockAtCursor());
    ctrl = SHORT(0x8000);
    EXPECT_FALSE(pFrame->CanDockAtCursor()) << "Ctrl held";
    ctrl = 0;

    // Dropped at the right edge in outline mode, the pane docks beside.
    cursor = CPoint(r.right - 5, r.CenterPoint().y);
    BOOL bDocked = FALSE;
    pFrame->DockPaneByDrag(bDocked);
    EXPECT_TRUE(bDocked);
    EXPECT_EQ(docked->GetDefaultSlider(), floating->GetDefaultSlider());
}

// The tree's hit test: a pane's tab strip first (a tab drop), then its
// caption, then within the sensitivity of its edges; the inner bottom band
// of the edge test reaches past a lower tab strip.
TEST_F(MouseDocking, TabStripsCaptionsAndEdgesOfATreesPanes)
{
    CStripPane* pane = Pane<CStripPane>("Strip", 300, 300, 103);
    ASSERT_TRUE(pane->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
    CZUDPBarContainerManager* pManager = pane->GetDefaultSlider()->GetManager();
    ASSERT_NE(nullptr, pManager);
    const CRect r = RectOf(pane);
    struct Row {
        const char* name;
        CPoint pt;
        BOOL bFound, bTabArea, bCaption;
    } rows[] = {
        {"tab strip", CPoint(r.CenterPoint().x, r.bottom - 10), TRUE, TRUE, FALSE},
        {"caption", CPoint(r.CenterPoint().x, r.top + 1 + pane->GetCaptionHeight() / 2), TRUE, FALSE, TRUE},
        {"near the left edge", CPoint(r.left + 5, r.CenterPoint().y), TRUE, FALSE, FALSE},
        {"deep inside", r.CenterPoint(), FALSE, FALSE, FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BOOL bTabArea = -1, bCaption = -1;
        CZUDPDockingControlBar* pFound = pManager->FindPaneAtPoint(row.pt, g_dockSensitivity, TRUE, bTabArea, bCaption);
        EXPECT_EQ(row.bFound ? pane : nullptr, pFound);
        EXPECT_EQ(row.bTabArea, bTabArea);
        EXPECT_EQ(row.bCaption, bCaption);
    }
    // 30 pixels above the bottom: inside the band above the 20-pixel strip.
    DWORD dwSide = 0;
    EXPECT_TRUE(g_globalUtils.HitTestDockEdges(r.CenterPoint().x, r.bottom - 30, pane, g_dockSensitivity, nullptr,
                                               FALSE, dwSide, CBRS_ALIGN_ANY));
    EXPECT_EQ(DWORD(CBRS_ALIGN_BOTTOM), dwSide);
}

// An outline drag over a docked pane's caption: the rubber band goes and
// the pane's outline with a tab shows instead (3 pixels wide); moving off
// removes it (the same outlines drawn again) and the band comes back; a
// drag that ends there ended on the tab preview, with the pane as target,
// and the pane becomes a tab of it.
TEST_F(MouseDocking, AnOutlineDragShowsATabPreviewOverACaption)
{
    CZUDPMiniFrameWnd* pFrame = Setup(ZUDP_DOCK_OUTLINE);
    ASSERT_NE(nullptr, pFrame);
    CZUDPDragFrameImpl& drag = pFrame->GetDragFrame();
    const CRect r = RectOf(docked);
    const CPoint ptCaption(r.CenterPoint().x, r.top + 1 + docked->GetCaptionHeight() / 2);
    const CRect rectFrame = RectOf(pFrame);
    cursor = CPoint(rectFrame.left + 10, rectFrame.top + 5);
    Send(pFrame, WM_LBUTTONDOWN);
    MoveTo(pFrame, CPoint(450, 350));  // over nothing: the rubber band
    ASSERT_FALSE(outlines.empty());
    EXPECT_EQ(-1, drag.m_nTabPreviewIndex);
    outlines.clear();

    MoveTo(pFrame, ptCaption);
    EXPECT_EQ(1, drag.m_nTabPreviewIndex);
    ASSERT_EQ(4u, outlines.size()) << "band erased, then tab, body and seam";
    EXPECT_TRUE(outlines[0].rectNew.IsRectEmpty()) << "the band is erased first";
    CRect rectBody = r;
    if (g_tabbedBarTabsOnTop)
        rectBody.top += g_uiEnvironment.m_textHeight;
    else
        rectBody.bottom -= g_uiEnvironment.m_textHeight;
    EXPECT_EQ(rectBody, outlines[2].rectNew);
    EXPECT_EQ(CRect(r.left + 10, outlines[1].rectNew.top, r.left + 50, outlines[1].rectNew.bottom),
              outlines[1].rectNew)
        << "a 40-pixel tab 10 pixels in";
    for (const Outline& o : outlines) {
        if (!o.rectNew.IsRectEmpty()) {
            EXPECT_EQ(3, o.nWidth);
        }
    }
    outlines.clear();

    MoveTo(pFrame, ptCaption);  // still there: nothing new
    EXPECT_TRUE(outlines.empty());

    MoveTo(pFrame, CPoint(450, 350));
    EXPECT_EQ(-1, drag.m_nTabPreviewIndex);
    ASSERT_GE(outlines.size(), 4u);
    EXPECT_EQ(rectBody, outlines[1].rectOld) << "the same outlines again take the preview away";
    EXPECT_FALSE(outlines.back().rectNew.IsRectEmpty()) << "the band is back";

    MoveTo(pFrame, ptCaption);
    drag.EndDragFrame(TRUE);
    EXPECT_EQ(-1, drag.m_nTabPreviewIndex);
    EXPECT_FALSE(drag.m_bHoldsUpdateLock);
    // Released there, the pane becomes the docked pane's tab.
    Send(pFrame, WM_LBUTTONUP);
    ASSERT_TRUE(floating->IsTabbed());
    EXPECT_EQ(floating->GetParentTabbedBar(), docked->GetParentTabbedBar());
}

// The release is handled when the cursor has already moved on from the
// caption whose tab preview showed (no move was tracked in between): the
// drop makes the tab the user saw, not whatever lies under the cursor now.
TEST_F(MouseDocking, AnOutlineDropMakesTheTabThePreviewShowedWhereverTheCursorIsByThen)
{
    CZUDPMiniFrameWnd* pFrame = Setup(ZUDP_DOCK_OUTLINE);
    ASSERT_NE(nullptr, pFrame);
    const CRect r = RectOf(docked);
    const CPoint ptCaption(r.CenterPoint().x, r.top + 1 + docked->GetCaptionHeight() / 2);
    StartMoveTo(pFrame, CPoint(450, 350));
    MoveTo(pFrame, ptCaption);
    ASSERT_EQ(1, pFrame->GetDragFrame().m_nTabPreviewIndex) << "the tab preview shows";

    cursor = CPoint(450, 350);   // over nothing: the frame would float here
    Send(pFrame, WM_LBUTTONUP);
    ASSERT_TRUE(floating->IsTabbed());
    EXPECT_EQ(floating->GetParentTabbedBar(), docked->GetParentTabbedBar());
    EXPECT_FALSE(Floats(floating));
}

// A drag that ended on a tab preview with Ctrl held leaves the pane
// floating; the next drag of its frame, released over nothing, floats it
// there: what the earlier drag's preview showed is not the new drop's.
TEST_F(MouseDocking, AnOutlineDropUsesOnlyThePreviewOfItsOwnDrag)
{
    CZUDPMiniFrameWnd* pFrame = Setup(ZUDP_DOCK_OUTLINE);
    ASSERT_NE(nullptr, pFrame);
    const CRect r = RectOf(docked);
    const CPoint ptCaption(r.CenterPoint().x, r.top + 1 + docked->GetCaptionHeight() / 2);
    StartMoveTo(pFrame, CPoint(450, 350));
    MoveTo(pFrame, ptCaption);
    ASSERT_EQ(1, pFrame->GetDragFrame().m_nTabPreviewIndex) << "the tab preview shows";
    ctrl = SHORT(0x8000);
    Send(pFrame, WM_LBUTTONUP);
    ctrl = 0;
    ASSERT_FALSE(floating->IsTabbed()) << "Ctrl keeps the pane from docking";
    ASSERT_EQ(pFrame, floating->GetParentMiniFrame(TRUE));

    StartMoveTo(pFrame, CPoint(420, 330));
    MoveTo(pFrame, CPoint(450, 350));
    Send(pFrame, WM_LBUTTONUP);
    EXPECT_FALSE(floating->IsTabbed());
    EXPECT_TRUE(Floats(floating));
}

// A pane put back at its recent place, which another pane took meanwhile,
// becomes a tab of that pane: one tabbed pane holds the part, and no new
// group or stray slider is made.
TEST_F(MouseDocking, BackToAPlaceAnotherPaneHoldsMakesATab)
{
    CZUDPDockManager::SetGlobalDockMode(ZUDP_DOCK_OUTLINE);
    CMousePane* a = Pane("A", 200, 300, 111);
    CMousePane* b = Pane("B", 150, 300, 112);
    CMousePane* c = Pane("C", 150, 300, 113);
    ASSERT_TRUE(a->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
    ASSERT_TRUE(b->DockToTargetAligned(a, CBRS_ALIGN_RIGHT, ZUDP_DOCK_BY_TARGET));
    CZUDPSlider* pGroup = a->GetDefaultSlider();
    ASSERT_EQ(pGroup, b->GetDefaultSlider());
    ASSERT_TRUE(b->FloatBar(CRect(400, 100, 550, 300), ZUDP_DM_MENU, TRUE));
    ASSERT_TRUE(Floats(b));
    // C takes B's part: it was recorded there as B was.
    c->GetRecentDockInfo().CopySideFrom(TRUE, b->GetRecentDockInfo());
    ASSERT_TRUE(c->DockToTarget(nullptr, nullptr, ZUDP_DOCK_BY_DBLCLICK));
    BOOL bFirst = TRUE;
    CZUDPBarContainer* pNode = pGroup->FindNodeOf(c, bFirst);
    ASSERT_NE(nullptr, pNode);
    EXPECT_FALSE(bFirst);

    auto sliders = [&] {
        int nShown = 0, nHidden = 0, nDefault = 0;
        for (CWnd* p = frame->GetWindow(GW_CHILD); p != nullptr; p = p->GetWindow(GW_HWNDNEXT))
            if (auto* pSlider = DYNAMIC_DOWNCAST(CZUDPSlider, CWnd::FromHandlePermanent(p->m_hWnd))) {
                ++(pSlider->IsWindowVisible() ? nShown : nHidden);
                nDefault += pSlider->IsDefault() ? 1 : 0;
            }
        return std::vector<int>{nShown, nHidden, nDefault};
    };
    const std::vector<int> before = sliders();
    b->DockToTarget(nullptr, nullptr, ZUDP_DOCK_BY_DBLCLICK);
    EXPECT_FALSE(Floats(b));
    ASSERT_TRUE(b->IsTabbed());
    CZUDPBaseTabbedBar* pTabbed = b->GetParentTabbedBar();
    ASSERT_NE(nullptr, pTabbed);
    EXPECT_EQ(pTabbed, c->GetParentTabbedBar()) << "one tabbed pane with C and B";
    EXPECT_EQ(2, pTabbed->GetTabCount());
    EXPECT_EQ(pGroup, pTabbed->GetDefaultSlider());
    BOOL bTabbedFirst = TRUE;
    EXPECT_EQ(pNode, pGroup->FindNodeOf(pTabbed, bTabbedFirst)) << "the tabbed pane holds C's part";
    EXPECT_FALSE(bTabbedFirst);
    EXPECT_TRUE(pGroup->GetManager()->IsPaneListed(pTabbed));
    EXPECT_FALSE(pGroup->GetManager()->IsPaneListed(c));
    const std::vector<int> after = sliders();
    EXPECT_EQ(before[2], after[2]) << "no new default slider";
    EXPECT_EQ(0, after[1]) << "no hidden slider left";
}

// Over the shown tab strip of a tabbed pane the outline drag adds a
// placeholder tab named after the dragged pane instead of drawing; moving
// off takes exactly that tab away again (hidden, out of the strip).
TEST_F(MouseDocking, AnOutlineDragOverATabStripShowsAPlaceholderTab)
{
    CZUDPMiniFrameWnd* pFrame = Setup(ZUDP_DOCK_OUTLINE);
    ASSERT_NE(nullptr, pFrame);
    CMousePane* other = Pane("Other", 200, 200, 104);
    CZUDPDockingControlBar* pTabbedPane = nullptr;
    other->DockIntoTabs(docked, ZUDP_DOCK_BY_TARGET, TRUE, &pTabbedPane);
    auto* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pTabbedPane);
    ASSERT_NE(nullptr, pTabbed);
    frame->RecalcLayout();
    ASSERT_EQ(2, pTabbed->GetTabCount());
    CRect rectTop, rectBottom;
    pTabbed->GetTabStripRects(rectTop, rectBottom);
    const CRect rectStrip = rectTop.IsRectEmpty() ? rectBottom : rectTop;
    ASSERT_FALSE(rectStrip.IsRectEmpty());

    CZUDPDragFrameImpl& drag = pFrame->GetDragFrame();
    const CRect rectFrame = RectOf(pFrame);
    cursor = CPoint(rectFrame.left + 10, rectFrame.top + 5);
    Send(pFrame, WM_LBUTTONDOWN);
    MoveTo(pFrame, CPoint(450, 350));
    outlines.clear();
    MoveTo(pFrame, rectStrip.CenterPoint());
    ASSERT_NE(nullptr, drag.GetPlaceholder());
    EXPECT_EQ(3, pTabbed->GetTabCount()) << "the placeholder tab";
    EXPECT_EQ(drag.m_nTabPreviewIndex, pTabbed->GetTabWnd()->FindTabByWindow(drag.GetPlaceholder()->m_hWnd));
    CString strLabel;
    pTabbed->GetTabWnd()->GetTabLabelText(drag.m_nTabPreviewIndex, strLabel);
    EXPECT_STREQ("Floating", (LPCTSTR)strLabel);
    for (const Outline& o : outlines)
        EXPECT_TRUE(o.rectNew.IsRectEmpty()) << "the band is only erased";

    MoveTo(pFrame, CPoint(450, 350));
    EXPECT_EQ(-1, drag.m_nTabPreviewIndex);
    EXPECT_EQ(2, pTabbed->GetTabCount());
    EXPECT_EQ(-1, pTabbed->GetTabWnd()->FindTabByWindow(drag.GetPlaceholder()->m_hWnd));
    EXPECT_FALSE(drag.GetPlaceholder()->IsWindowVisible());
    Send(pFrame, WM_CANCELMODE);
}

namespace {

// A tabbed pane that keeps its tabs: a tab added to it is not detachable.
class CTabKeepingTabbedPane : public CZUDPTabbedControlBar {
    DECLARE_DYNCREATE(CTabKeepingTabbedPane)
public:
    BOOL AddPaneAsTab(CWnd* pWnd, BOOL bVisible, BOOL bActivate, BOOL) override
    {
        return CZUDPTabbedControlBar::AddPaneAsTab(pWnd, bVisible, bActivate, FALSE);
    }
};
IMPLEMENT_DYNCREATE(CTabKeepingTabbedPane, CZUDPTabbedControlBar)

// A pane whose tabbed pane, made when another pane joins it as a tab, is
// of a class the test chooses.
class CTabTargetPane : public CMousePane {
public:
    void UseTabbedPaneClass(CRuntimeClass* pClass) { m_pTabbedPaneClass = pClass; }
};

} // namespace

// The user's mouse in the program's own loop, in immediate mode: a floating
// pane dragged by its frame's caption rests over a docked pane's caption
// and becomes its tab; the drag goes on with the pane under the cursor, and
// the mouse moving on into the pane past the drag distance tears it out of
// the tabs again, as the user's drag of a tab off its strip does: it
// floats alone.  A tab its tabbed pane does not let go of stays a tab.
TEST(ImmediateDockingInTheLoop, APaneTheDragMadeATabIsTornOutOfTheTabsByTheSameDrag)
{
    trovtest::InitFrameworkForTests();
    const DWORD dwSavedMode = CZUDPDockManager::GetGlobalDockMode();
    CZUDPDockManager::SetGlobalDockMode(ZUDP_DOCK_IMMEDIATE);
    struct RestoreMode {
        DWORD dwMode;
        ~RestoreMode() { CZUDPDockManager::SetGlobalDockMode(dwMode); }
    } restoreMode{dwSavedMode};
    struct Case {
        const char* what;
        CRuntimeClass* pTabbedPaneClass;  // null: the library's
        BOOL bTornOut;
    } cases[] = {
        {"a tab the user may drag off", nullptr, TRUE},
        {"a tab its tabbed pane keeps", RUNTIME_CLASS(CTabKeepingTabbedPane), FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CZUDPFrameWnd frame;
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "dock", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0));
        frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        CTabTargetPane docked;
        CMousePane floating;
        if (c.pTabbedPaneClass != nullptr)
            docked.UseTabbedPaneClass(c.pTabbedPaneClass);
        for (auto [pPane, name, nID] :
             {std::tuple<CMousePane*, const char*, UINT>{&docked, "Docked", 101u}, {&floating, "Floating", 102u}}) {
            ASSERT_TRUE(pPane->CreateBar(name, &frame, CRect(0, 0, 300, 300), TRUE, nID,
                                         WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F));
            pPane->SetDockableSides(CBRS_ALIGN_ANY);
        }
        ASSERT_TRUE(docked.DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
        ASSERT_TRUE(floating.FloatBar(CRect(380, 100, 540, 300), ZUDP_DM_MENU, TRUE));
        frame.RecalcLayout();
        trovtest::PumpPending();
        CZUDPMiniFrameWnd* pFrame = floating.GetParentMiniFrame(TRUE);
        ASSERT_NE(nullptr, pFrame);
        CRect rectFrame, rectDocked;
        pFrame->GetWindowRect(&rectFrame);
        docked.GetWindowRect(&rectDocked);
        const CPoint ptGrip(rectFrame.left + 10, rectFrame.top + 5);
        const CPoint ptOverCaption(rectDocked.CenterPoint().x, rectDocked.top + 1 + docked.GetCaptionHeight() / 2);
        const CPoint ptIntoPane(rectDocked.CenterPoint());
        const HWND hFloating = floating.m_hWnd;

        trovtest::UserInput input(trovtest::UserInput::Delivery::Queued);
        // The keys as the code asks for them: no key down, and the left
        // button held from the press to the release (the moves the system
        // makes up meanwhile carry the real buttons, which no one holds).
        BOOL bHeld = FALSE;
        auto keys = [&bHeld](int nKey) { return nKey == VK_LBUTTON && bHeld ? SHORT(0x8000) : SHORT(0); };
        ScopedSeam<SHORT(int)> keysNow(g_frameworkSeams.asyncKeyState, keys);
        ScopedSeam<SHORT(int)> keysOfTheMessage(g_frameworkSeams.keyState, keys);
        // The system's cursor goes where the user's mouse is: what the
        // system makes up on the way (a move after a window changed) comes
        // from there.
        auto mouseAt = [](CPoint pt) { ::SetCursorPos(pt.x, pt.y); };
        trovtest::CScriptedApp app;
        // Where the pane is, and whether the docked pane's tabs list it.
        auto place = [&] {
            std::string where = floating.GetParentMiniFrame(TRUE) != nullptr ? "floating"
                                : floating.IsTabbed()                         ? "a tab"
                                                                              : "docked";
            CZUDPBaseTabbedBar* pTabbed = docked.GetParentTabbedBar();
            if (pTabbed != nullptr && pTabbed->GetTabWnd()->FindTabByWindow(hFloating) >= 0)
                where += ", listed";
            return where;
        };
        const std::string expected = c.bTornOut ? "floating" : "a tab, listed";
        const std::vector<std::string> failures = app.RunTable(
            &frame,
            {
                {"the press on the floating frame's caption",
                 [&] {
                     bHeld = TRUE;
                     mouseAt(ptGrip);
                     input.Press(ptGrip);
                     app.NextWhen("the frame holding the mouse", [] { return ::GetCapture() != nullptr; });
                 }},
                {"the mouse comes to rest over the docked pane's caption",
                 [&] {
                     mouseAt(ptOverCaption);
                     input.MoveTo(ptOverCaption);
                     app.NextWhen("the floating pane docked as a tab", [&] { return floating.IsTabbed() != FALSE; });
                 }},
                {"the drag goes on with the tab under the cursor",
                 [&] {
                     app.Check(::GetCapture() == hFloating, "the pane does not hold the mouse");
                     mouseAt(ptIntoPane);
                     input.MoveTo(ptIntoPane);
                 }},
                {"the mouse has moved on into the pane",
                 [&] {
                     app.Check(place() == expected, "the pane is " + place());
                     bHeld = FALSE;
                     input.Release(ptIntoPane);
                 }},
                {"the button comes up",
                 [&] {
                     CZUDPMiniFrameWnd* pOwn = floating.GetParentMiniFrame(TRUE);
                     app.Check(!floating.IsDragging() && (pOwn == nullptr || !pOwn->IsMovingWithMouse()),
                               "the pane still follows the mouse");
                     app.Check(place() == expected, "the pane is " + place());
                 }},
            });
        EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
        if (::GetCapture() != nullptr)
            ::ReleaseCapture();
        floating.DestroyWindow();
        docked.DestroyWindow();
        frame.DestroyWindow();
        trovtest::PumpPending();
    }
}
