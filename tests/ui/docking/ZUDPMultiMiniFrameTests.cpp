// Floating groups: panes with CBRS_FLOAT_MULTI float in a frame that holds
// a layout tree of panes.  Panes join by drops (cursor through the seams),
// the caption follows the only visible pane, a double click sends every
// pane back to its docked place, another group dropped on a pane's tabs
// gives tabs, and an emptied frame goes.  The site frame is a borderless
// popup at the screen's origin.
#include "framework/Archive.h"
#include "framework/File.h"
#include "framework/win/FrameworkSeams.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "ui/commandbars/ZUDPCommandBarsSeams.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/docking/ZUDPBarContainer.h"
#include "ui/docking/ZUDPBarContainerManager.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPDragFrameImpl.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPGlobalUtils.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"
#include "ui/docking/ZUDPSmartDockingManager.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

class CGroupPane : public CZUDPDockingControlBar {
public:
    CGroupPane() { SetMinSize(CSize(20, 20)); }
};

struct GroupSite {
    CZUDPFrameWnd frame;
    std::vector<std::unique_ptr<CGroupPane>> panes;

    GroupSite()
    {
        EXPECT_TRUE(frame.CreateEx(0, nullptr, "group", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
        frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        frame.RecalcLayout();
    }
    ~GroupSite()
    {
        for (auto& pane : panes)
            if (::IsWindow(pane->GetSafeHwnd()))
                pane->DestroyWindow();
        frame.DestroyWindow();
    }
    // A pane of the site; multi: it may float with others.
    CGroupPane* Pane(LPCTSTR lpszName, UINT nID, BOOL bMulti = TRUE)
    {
        panes.push_back(std::make_unique<CGroupPane>());
        CGroupPane* pPane = panes.back().get();
        const DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_LEFT | (bMulti ? CBRS_FLOAT_MULTI : 0);
        EXPECT_TRUE(pPane->CreateBar(lpszName, &frame, CRect(0, 0, 150, 200), TRUE, nID, dwStyle, 0x20, 0x0F));
        pPane->SetDockableSides(CBRS_ALIGN_ANY);
        return pPane;
    }
};

struct FloatingGroups : public ::testing::Test {
    std::unique_ptr<GroupSite> site;
    CPoint cursor{-1000, -1000};
    ScopedSeam<BOOL(POINT*)> cursorSeam{g_frameworkSeams.cursorPos, [this](POINT* p) {
                                            *p = cursor;
                                            return TRUE;
                                        }};
    ScopedSeam<SHORT(int)> keySeam{g_frameworkSeams.keyState, [](int) { return SHORT(0); }};
    ScopedSeam<BOOL(HWND)> lockSeam{g_dockingSeams.lockWindowUpdate, [](HWND) { return TRUE; }};
    ScopedSeam<void(const RECT*, SIZE, const RECT*, SIZE)> dragSeam{g_dockingSeams.drawDragRect,
                                                                    [](const RECT*, SIZE, const RECT*, SIZE) {}};

    void SetUp() override { site = std::make_unique<GroupSite>(); }
    void TearDown() override
    {
        site.reset();
        Pump();
    }
    static void Pump()
    {
        trovtest::PumpUntil([] { return false; }, 0);
    }
    CGroupPane* Pane(LPCTSTR lpszName, UINT nID, BOOL bMulti = TRUE) { return site->Pane(lpszName, nID, bMulti); }
    static CRect RectOf(const CWnd* pWnd)
    {
        CRect rect;
        pWnd->GetWindowRect(&rect);
        return rect;
    }
    static CZUDPMultiMiniFrameWnd* GroupOf(const CZUDPDockingControlBar* pPane)
    {
        return DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, pPane->GetParentMiniFrame(TRUE));
    }
    static CString Caption(CWnd* pFrame)
    {
        CString s;
        pFrame->GetWindowText(s);
        return s;
    }
    // A pane floated into a group of its own at a rectangle.
    CZUDPMultiMiniFrameWnd* FloatAlone(CGroupPane* pPane, CRect rect)
    {
        EXPECT_TRUE(pPane->FloatBar(rect, ZUDP_DM_MENU, TRUE));
        CZUDPMultiMiniFrameWnd* pGroup = GroupOf(pPane);
        EXPECT_NE(nullptr, pGroup);
        return pGroup;
    }
    // The cursor just inside the right edge of a pane, half way down.
    void CursorNearRightEdgeOf(const CWnd* pPane)
    {
        const CRect r = RectOf(pPane);
        cursor = CPoint(r.right - 3, r.top + r.Height() / 2);
    }
    // Two panes side by side in one group; the second joined by a drop.
    CZUDPMultiMiniFrameWnd* GroupOfTwo(CGroupPane* a, CGroupPane* b)
    {
        CZUDPMultiMiniFrameWnd* pGroup = FloatAlone(a, CRect(300, 100, 600, 400));
        FloatAlone(b, CRect(100, 450, 250, 580));
        CursorNearRightEdgeOf(a);
        EXPECT_FALSE(pGroup->DockPaneAtCursor(b));
        Pump();
        return pGroup;
    }
};

} // namespace

// A pane dropped near another pane's edge joins its group beside it: both
// fill the frame's client area, each with its own caption, and the
// frame's caption is empty.  Hiding one gives its name to the frame and
// hides the other's caption; hiding both hides the frame, and showing one
// brings it back.
TEST_F(FloatingGroups, CaptionFollowsTheSingleVisiblePane)
{
    CGroupPane* a = Pane("Alpha", 201);
    CGroupPane* b = Pane("Beta", 202);
    CZUDPMultiMiniFrameWnd* pGroup = GroupOfTwo(a, b);
    ASSERT_EQ(pGroup, GroupOf(b));
    EXPECT_EQ(2, pGroup->HasHostedBar());
    CRect rectClient;
    pGroup->GetClientRect(&rectClient);
    pGroup->ClientToScreen(&rectClient);
    EXPECT_EQ(rectClient.left, RectOf(a).left);
    EXPECT_EQ(rectClient.right, RectOf(b).right);
    EXPECT_LT(RectOf(a).right, RectOf(b).left) << "a slider between them";
    EXPECT_EQ(CString(""), Caption(pGroup));
    EXPECT_GT(a->GetCaptionHeight(), 0);
    EXPECT_GT(b->GetCaptionHeight(), 0);

    b->ShowBar(FALSE, FALSE, FALSE);
    EXPECT_FALSE(b->IsWindowVisible());
    EXPECT_TRUE(pGroup->IsWindowVisible());
    EXPECT_EQ(CString("Alpha"), Caption(pGroup));
    EXPECT_EQ(0, a->GetCaptionHeight()) << "the frame's caption stands for the pane";
    EXPECT_EQ(rectClient.right, RectOf(a).right) << "the visible pane takes the room";

    a->ShowBar(FALSE, FALSE, FALSE);
    EXPECT_FALSE(pGroup->IsWindowVisible());
    b->ShowBar(TRUE, FALSE, FALSE);
    EXPECT_TRUE(pGroup->IsWindowVisible());
    EXPECT_EQ(CString("Beta"), Caption(pGroup));
}

// The user's own mouse: a lone pane's frame dragged by its caption to the
// edge of another frame's pane joins that group, and both panes then show
// their captions under the frame's empty one; a click on one pane's close
// button leaves the other alone, its name in the frame's caption.
TEST_F(FloatingGroups, CaptionsFollowPanesTheUserDragsInAndCloses)
{
    CGroupPane* a = Pane("Alpha", 201);
    CGroupPane* b = Pane("Beta", 202);
    CZUDPMultiMiniFrameWnd* pGroup = FloatAlone(a, CRect(300, 100, 600, 400));
    CZUDPMultiMiniFrameWnd* pOwn = FloatAlone(b, CRect(100, 450, 250, 580));
    Pump();
    ASSERT_EQ(0, a->GetCaptionHeight()) << "alone, the frame's caption stands for the pane";
    ASSERT_EQ(CString("Alpha"), Caption(pGroup));

    trovtest::UserInput mouse(trovtest::UserInput::Delivery::Posted);
    const CRect rectOwn = RectOf(pOwn);
    mouse.Press(CPoint(rectOwn.left + 10, rectOwn.top + 5));
    ASSERT_TRUE(pOwn->IsMovingWithMouse());
    const CRect rectA = RectOf(a);
    mouse.MoveTo(CPoint(rectA.right - 40, rectA.top + rectA.Height() / 2));
    mouse.MoveTo(CPoint(rectA.right - 3, rectA.top + rectA.Height() / 2));
    mouse.Release(mouse.Cursor());
    Pump();
    ASSERT_EQ(pGroup, GroupOf(b)) << "b joined a's group";
    EXPECT_EQ(CString(""), Caption(pGroup));
    EXPECT_GT(a->GetCaptionHeight(), 0) << "each of two panes shows its own caption";
    EXPECT_GT(b->GetCaptionHeight(), 0);

    CRect rectClose = b->FindCaptionButton(ZUDP_PANE_HIT_CLOSE)->GetRect();
    rectClose.OffsetRect(RectOf(b).TopLeft());
    mouse.MoveTo(rectClose.CenterPoint(), 0);
    mouse.Press(rectClose.CenterPoint());
    mouse.Release(rectClose.CenterPoint());
    Pump();
    EXPECT_FALSE(b->IsWindowVisible());
    EXPECT_EQ(CString("Alpha"), Caption(pGroup));
    EXPECT_EQ(0, a->GetCaptionHeight()) << "the frame's caption stands for the pane left";

    // Shown again from the bars menu of a right click on the pane left.
    site->frame.GetDockManager()->EnableBarsMenu(TRUE);
    CRect rectBody;
    a->GetClientRect(&rectBody);
    trovtest::PostMouse(WM_RBUTTONDOWN, MK_RBUTTON, a->m_hWnd, rectBody.CenterPoint());
    trovtest::PostMouse(WM_RBUTTONUP, 0, a->m_hWnd, rectBody.CenterPoint());
    ASSERT_TRUE(trovtest::PumpUntil([] { return g_activePopupMenu != nullptr; })) << "no bars menu";
    CZUDPPopupMenu* pPopup = g_activePopupMenu;
    CZUDPToolbarButton* pItem = nullptr;
    for (int i = 0; pPopup->ItemAt(i) != nullptr; ++i)
        if (pPopup->ItemAt(i)->commandId == 202)
            pItem = pPopup->ItemAt(i);
    ASSERT_NE(nullptr, pItem) << "the hidden pane is listed";
    trovtest::PumpPending();
    const HWND hItems = pPopup->GetMenuBar()->m_hWnd;
    const CPoint ptItem = pItem->Rect().CenterPoint();
    trovtest::PostMouse(WM_MOUSEMOVE, 0, hItems, ptItem);
    trovtest::PostMouse(WM_LBUTTONDOWN, MK_LBUTTON, hItems, ptItem);
    trovtest::PostMouse(WM_LBUTTONUP, 0, hItems, ptItem);
    ASSERT_TRUE(trovtest::PumpUntil([&] { return b->IsWindowVisible() != FALSE; })) << "the pane stays hidden";
    EXPECT_TRUE(trovtest::PumpUntil([] { return g_activePopupMenu == nullptr; }));
    EXPECT_EQ(CString(""), Caption(pGroup));
    EXPECT_GT(a->GetCaptionHeight(), 0) << "with two panes shown again, each shows its caption";
    EXPECT_GT(b->GetCaptionHeight(), 0);
}

// A pane's drag ending beside a pane of a group: a pane that may float
// with others joins the group; one without the style stays where it is.
TEST_F(FloatingGroups, DragEndJoinsAGroupOnlyWithTheMultiStyle)
{
    for (const BOOL bMulti : {TRUE, FALSE}) {
        SCOPED_TRACE(bMulti);
        TearDown();
        SetUp();
        CGroupPane* a = Pane("Alpha", 201);
        CGroupPane* b = Pane("Beta", 202, bMulti);
        CZUDPMultiMiniFrameWnd* pGroup = FloatAlone(a, CRect(300, 100, 600, 400));
        ASSERT_TRUE(b->FloatBar(CRect(100, 450, 250, 580), ZUDP_DM_MENU, TRUE));
        CZUDPMiniFrameWnd* pOwn = b->GetParentMiniFrame(TRUE);
        CursorNearRightEdgeOf(a);
        BOOL bDocked = TRUE;
        b->DockByDrag(bDocked);
        Pump();
        EXPECT_EQ(bMulti, bDocked);
        EXPECT_EQ(bMulti ? static_cast<CZUDPMiniFrameWnd*>(pGroup) : pOwn, b->GetParentMiniFrame(TRUE));
        EXPECT_EQ(bMulti ? 2 : 1, pGroup->HasHostedBar());
        EXPECT_EQ(b, CZUDPMiniFrameWnd::FindFloatingBar(202)) << "listed among the floating bars";
    }
}

// Double-clicking a group's caption sends every pane back to its own
// docked place.  The frame stays hidden while the panes' records name its
// tree, so that a double click on a docked pane brings it back into the
// group.
TEST_F(FloatingGroups, DoubleClickReturnsEachPaneAndBack)
{
    CGroupPane* a = Pane("Alpha", 201);
    CGroupPane* b = Pane("Beta", 202);
    ASSERT_TRUE(a->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
    ASSERT_TRUE(b->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE));
    CZUDPSlider* pLeft = a->GetDefaultSlider();
    CZUDPSlider* pRight = b->GetDefaultSlider();
    CZUDPMultiMiniFrameWnd* pGroup = GroupOfTwo(a, b);
    ASSERT_EQ(2, pGroup->HasHostedBar());
    const HWND hGroup = pGroup->m_hWnd;

    pGroup->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(2, -2));
    Pump();
    EXPECT_EQ(nullptr, a->GetParentMiniFrame(TRUE));
    EXPECT_EQ(nullptr, b->GetParentMiniFrame(TRUE));
    EXPECT_EQ(pLeft, a->GetDefaultSlider());
    EXPECT_EQ(pRight, b->GetDefaultSlider());
    EXPECT_EQ(DWORD(CBRS_ALIGN_LEFT), a->GetDockedSide());
    EXPECT_EQ(DWORD(CBRS_ALIGN_RIGHT), b->GetDockedSide());
    EXPECT_EQ(nullptr, CZUDPMiniFrameWnd::FindFloatingBar(201)) << "docked panes leave the floating bars";
    EXPECT_EQ(nullptr, CZUDPMiniFrameWnd::FindFloatingBar(202));
    ASSERT_TRUE(::IsWindow(hGroup));
    EXPECT_FALSE(pGroup->IsWindowVisible());

    a->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    Pump();
    EXPECT_EQ(pGroup, GroupOf(a));
    EXPECT_TRUE(pGroup->IsWindowVisible());
    EXPECT_EQ(a, CZUDPMiniFrameWnd::FindFloatingBar(201));
    EXPECT_EQ(CString("Alpha"), Caption(pGroup));
}

// The frame checks itself once a pane left: a tree without panes whose
// root no record holds goes with its window; a root a record still holds
// keeps the frame, hidden.
TEST_F(FloatingGroups, AnEmptiedTreeDestroysItsFrame)
{
    for (const BOOL bReferenced : {FALSE, TRUE}) {
        SCOPED_TRACE(bReferenced);
        TearDown();
        SetUp();
        CGroupPane* a = Pane("Alpha", 201);
        CZUDPMultiMiniFrameWnd* pGroup = FloatAlone(a, CRect(300, 100, 600, 400));
        const HWND hGroup = pGroup->m_hWnd;
        if (bReferenced)
            a->StoreRecentDockInfo();
        ASSERT_TRUE(a->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
        Pump();
        EXPECT_EQ(bReferenced, ::IsWindow(hGroup));
        if (bReferenced) {
            EXPECT_FALSE(::IsWindowVisible(hGroup));
        }
    }
}

// Another group dropped on the tab strip of a group's tabbed pane: all its
// panes become tabs there and the emptied frame goes.  Dropped near a
// pane's edge instead, its tree joins beside the pane with its own split.
TEST_F(FloatingGroups, AGroupDroppedOnAnotherGivesTabsOrJoinsBeside)
{
    for (const BOOL bTabs : {TRUE, FALSE}) {
        SCOPED_TRACE(bTabs);
        TearDown();
        SetUp();
        // The target group: a tabbed pane holding one tab.
        auto* pTabbed = new CZUDPTabbedControlBar(TRUE);
        ASSERT_TRUE(pTabbed->CreateBar("", &site->frame, CRect(0, 0, 300, 300), TRUE, (UINT)-1,
                                       WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_FLOAT_MULTI, 0x20, 0x0F));
        pTabbed->SetDockableSides(CBRS_ALIGN_ANY);
        // Two tabs, so that the strip shows.
        CGroupPane* t = Pane("Tab", 200);
        CGroupPane* u = Pane("Other tab", 199);
        ASSERT_TRUE(pTabbed->AddPaneAsTab(t, TRUE, TRUE, TRUE));
        ASSERT_TRUE(pTabbed->AddPaneAsTab(u, TRUE, FALSE, TRUE));
        ASSERT_TRUE(pTabbed->FloatBar(CRect(300, 100, 600, 400), ZUDP_DM_MENU, TRUE));
        CZUDPMultiMiniFrameWnd* pTarget = GroupOf(pTabbed);
        ASSERT_NE(nullptr, pTarget);

        CGroupPane* x = Pane("X", 201);
        CGroupPane* y = Pane("Y", 202);
        CZUDPMultiMiniFrameWnd* pDropped = GroupOfTwo(x, y);
        ASSERT_EQ(2, pDropped->HasHostedBar());
        const HWND hDropped = pDropped->m_hWnd;

        if (bTabs) {
            CRect rectTop, rectBottom;
            pTabbed->GetTabStripRects(rectTop, rectBottom);
            const CRect rectStrip = rectTop.IsRectEmpty() ? rectBottom : rectTop;
            ASSERT_FALSE(rectStrip.IsRectEmpty());
            cursor = rectStrip.CenterPoint();
        } else {
            CursorNearRightEdgeOf(pTabbed);
        }
        EXPECT_FALSE(pTarget->DockOtherFrame(pDropped, ZUDP_DOCK_BY_DRAG_END));
        Pump();
        EXPECT_FALSE(::IsWindow(hDropped)) << "the emptied frame goes";
        if (bTabs) {
            EXPECT_EQ(4, pTabbed->GetTabCount());
            EXPECT_TRUE(x->IsTabbed());
            EXPECT_TRUE(y->IsTabbed());
            EXPECT_EQ(1, pTarget->HasHostedBar());
        } else {
            EXPECT_EQ(3, pTarget->HasHostedBar());
            EXPECT_EQ(pTarget, GroupOf(x));
            EXPECT_EQ(pTarget, GroupOf(y));
            EXPECT_LT(RectOf(pTabbed).right, RectOf(x).left);
            EXPECT_LT(RectOf(x).right, RectOf(y).left) << "the dropped split is kept";
        }
    }
}

// A group dropped at a free frame edge docks there as a whole: its panes
// end under one default slider.  The emptied frame stays hidden: the
// panes' records name its tree as their floating place.
TEST_F(FloatingGroups, AGroupDocksAtAFrameEdge)
{
    CGroupPane* a = Pane("Alpha", 201);
    CGroupPane* b = Pane("Beta", 202);
    CZUDPMultiMiniFrameWnd* pGroup = GroupOfTwo(a, b);
    const HWND hGroup = pGroup->m_hWnd;
    cursor = CPoint(3, 300);
    EXPECT_FALSE(pGroup->DockToTarget(1, nullptr, ZUDP_DOCK_BY_DRAG_END));
    Pump();
    ASSERT_TRUE(::IsWindow(hGroup));
    EXPECT_FALSE(::IsWindowVisible(hGroup));
    EXPECT_EQ(0, pGroup->HasHostedBar());
    ASSERT_NE(nullptr, a->GetDefaultSlider());
    EXPECT_EQ(a->GetDefaultSlider(), b->GetDefaultSlider());
    EXPECT_EQ(DWORD(CBRS_ALIGN_LEFT), a->GetDefaultSlider()->GetDockedSide());
    EXPECT_EQ(nullptr, CZUDPMiniFrameWnd::FindFloatingBar(201));
    EXPECT_EQ(nullptr, CZUDPMiniFrameWnd::FindFloatingBar(202));
}

// The same drop made by the user: the group's caption pressed, the mouse
// moved to the frame's left edge and released there (in the outline mode;
// in the immediate mode after resting there for the dock delay).  The
// group docks there as a whole.
TEST_F(FloatingGroups, AGroupDraggedByItsCaptionToAFrameEdgeDocksThere)
{
    DWORD ticks = 1000;
    ScopedSeam<DWORD()> clock{g_frameworkSeams.tickCount, [&] { return ticks; }};
    for (const DWORD dwMode : {DWORD(ZUDP_DOCK_OUTLINE), DWORD(ZUDP_DOCK_IMMEDIATE)}) {
        SCOPED_TRACE(dwMode == ZUDP_DOCK_OUTLINE ? "outline" : "immediate");
        TearDown();
        SetUp();
        CZUDPDockManager::SetGlobalDockMode(dwMode);
        CGroupPane* a = Pane("Alpha", 201);
        CGroupPane* b = Pane("Beta", 202);
        CZUDPMultiMiniFrameWnd* pGroup = GroupOfTwo(a, b);
        const HWND hGroup = pGroup->m_hWnd;
        auto post = [&](UINT message, CPoint ptScreen) {
            cursor = ptScreen;
            if (!::IsWindow(hGroup))
                return;
            CPoint pt = ptScreen;
            ::ScreenToClient(hGroup, &pt);
            ::PostMessageA(hGroup, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
            Pump();
        };
        const CRect rectGroup = RectOf(pGroup);
        post(WM_LBUTTONDOWN, CPoint(rectGroup.left + 10, rectGroup.top + 5));
        post(WM_MOUSEMOVE, CPoint(200, 300));
        post(WM_MOUSEMOVE, CPoint(3, 300));
        ticks += g_dockDelay + 1;
        post(WM_MOUSEMOVE, CPoint(3, 300));
        post(WM_LBUTTONUP, CPoint(3, 300));
        site->frame.RecalcLayout();
        Pump();

        EXPECT_FALSE(::IsWindow(hGroup) && ::IsWindowVisible(hGroup)) << "no group floats";
        ASSERT_NE(nullptr, a->GetDefaultSlider());
        EXPECT_EQ(a->GetDefaultSlider(), b->GetDefaultSlider()) << "docked as one";
        EXPECT_EQ(DWORD(CBRS_ALIGN_LEFT), a->GetDefaultSlider()->GetDockedSide());
        for (CGroupPane* p : {a, b})
            EXPECT_EQ(&site->frame, p->GetParent());
        EXPECT_EQ(nullptr, CZUDPMiniFrameWnd::FindFloatingBar(201));
        EXPECT_EQ(nullptr, CZUDPMiniFrameWnd::FindFloatingBar(202));
        EXPECT_EQ(nullptr, ::GetCapture());
        if (::GetCapture() != nullptr)
            ::ReleaseCapture();
    }
    CZUDPDockManager::SetGlobalDockMode(ZUDP_DOCK_OUTLINE);
}

// A group's outline drag that ends while the tab preview of a docked
// pane shows makes the group's panes tabs of that pane, even when the
// cursor has moved on by the time the release is handled.
TEST_F(FloatingGroups, AGroupsOutlineDropMakesTheTabsThePreviewShowed)
{
    CZUDPDockManager::SetGlobalDockMode(ZUDP_DOCK_OUTLINE);
    CGroupPane* docked = Pane("Docked", 200, FALSE);
    ASSERT_TRUE(docked->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
    site->frame.RecalcLayout();
    CGroupPane* a = Pane("Alpha", 201);
    CGroupPane* b = Pane("Beta", 202);
    CZUDPMultiMiniFrameWnd* pGroup = GroupOfTwo(a, b);
    const HWND hGroup = pGroup->m_hWnd;
    auto post = [&](UINT message, CPoint ptScreen) {
        cursor = ptScreen;
        CPoint pt = ptScreen;
        ::ScreenToClient(hGroup, &pt);
        ::PostMessageA(hGroup, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        Pump();
    };
    const CRect rectGroup = RectOf(pGroup);
    const CRect rectDocked = RectOf(docked);
    const CPoint ptCaption(rectDocked.CenterPoint().x, rectDocked.top + 1 + docked->GetCaptionHeight() / 2);
    post(WM_LBUTTONDOWN, CPoint(rectGroup.left + 10, rectGroup.top + 5));
    post(WM_MOUSEMOVE, CPoint(450, 500));
    post(WM_MOUSEMOVE, ptCaption);
    ASSERT_TRUE(pGroup->GetDragFrame().IsShowingTabPreview()) << "the tab preview shows";
    post(WM_LBUTTONUP, CPoint(450, 500));   // the cursor moved on over nothing
    Pump();
    for (CGroupPane* p : {a, b}) {
        EXPECT_TRUE(p->IsTabbed());
        EXPECT_EQ(docked->GetParentTabbedBar(), p->GetParentTabbedBar());
    }
    EXPECT_EQ(nullptr, ::GetCapture());
}

// A group of three panes, A beside B and B above C, each split 2:1,
// dropped at the frame's left edge docks whole under one default slider:
// both splits stay as they were, with their shares.
TEST_F(FloatingGroups, AGroupDockedAtAnEdgeKeepsItsSplitsAndShares)
{
    CGroupPane* a = Pane("Alpha", 201);
    CGroupPane* b = Pane("Beta", 202);
    CGroupPane* c = Pane("Gamma", 203);
    CZUDPMultiMiniFrameWnd* pGroup = GroupOfTwo(a, b);
    ASSERT_TRUE(c->FloatBar(CRect(100, 450, 250, 580), ZUDP_DM_MENU, TRUE));
    const CRect rectB = RectOf(b);
    cursor = CPoint(rectB.left + rectB.Width() / 2, rectB.bottom - 3);
    ASSERT_FALSE(pGroup->DockPaneAtCursor(c));
    Pump();
    ASSERT_EQ(3, pGroup->HasHostedBar());

    // Shares of 2:1 on both splits, set by moving the sliders.
    CZUDPBarContainerManager& tree = pGroup->GetContainerManager();
    BOOL bFirst = FALSE;
    CZUDPSlider* pVertical = tree.FindNodeOf(a, bFirst)->GetSlider();
    CZUDPSlider* pHorizontal = tree.FindNodeOf(c, bFirst)->GetSlider();
    ASSERT_NE(nullptr, pVertical);
    ASSERT_NE(nullptr, pHorizontal);
    ASSERT_NE(pVertical, pHorizontal);
    pVertical->MoveBy(CPoint((RectOf(a).Width() + RectOf(b).Width()) * 2 / 3 - RectOf(a).Width(), 0));
    pHorizontal->MoveBy(CPoint(0, (RectOf(b).Height() + RectOf(c).Height()) * 2 / 3 - RectOf(b).Height()));
    Pump();
    auto share = [](int nFirst, int nSecond) { return double(nFirst) / double(nFirst + nSecond); };
    ASSERT_NEAR(2.0 / 3, share(RectOf(a).Width(), RectOf(b).Width()), 0.02);
    ASSERT_NEAR(2.0 / 3, share(RectOf(b).Height(), RectOf(c).Height()), 0.02);

    cursor = CPoint(3, 300);
    EXPECT_FALSE(pGroup->DockToTarget(1, nullptr, ZUDP_DOCK_BY_DRAG_END));
    site->frame.RecalcLayout();
    Pump();
    EXPECT_EQ(0, pGroup->HasHostedBar());
    CZUDPSlider* pSlider = a->GetDefaultSlider();
    ASSERT_NE(nullptr, pSlider);
    EXPECT_EQ(DWORD(CBRS_ALIGN_LEFT), pSlider->GetDockedSide());
    for (CGroupPane* p : {a, b, c}) {
        EXPECT_EQ(pSlider, p->GetDefaultSlider());
        EXPECT_EQ(&site->frame, p->GetParent());
        EXPECT_EQ(DWORD(CBRS_ALIGN_LEFT), p->GetDockedSide());
        EXPECT_TRUE(p->IsWindowVisible());
    }
    EXPECT_EQ(3, pSlider->GetManager()->GetPanes().GetCount());
    EXPECT_EQ(2, pSlider->GetManager()->GetSliders().GetCount());
    EXPECT_EQ(pSlider->GetManager(), pVertical->GetManager());
    EXPECT_EQ(&site->frame, pVertical->GetParent());

    // A beside B, B above C, with their shares.
    const CRect ra = RectOf(a), rb = RectOf(b), rc = RectOf(c);
    EXPECT_LT(ra.right, rb.left);
    EXPECT_EQ(rb.left, rc.left);
    EXPECT_LT(rb.bottom, rc.top);
    EXPECT_EQ(ra.top, rb.top);
    EXPECT_EQ(ra.bottom, rc.bottom);
    EXPECT_NEAR(2.0 / 3, share(ra.Width(), rb.Width()), 0.02);
    EXPECT_NEAR(2.0 / 3, share(rb.Height(), rc.Height()), 0.02);
    EXPECT_EQ(nullptr, CZUDPMiniFrameWnd::FindFloatingBar(203));
}

// A pane's own caption double click inside a group sends only that pane
// back to its docked place; the group keeps the other pane, which now
// lends the frame its caption.
TEST_F(FloatingGroups, APaneDoubleClickedInAGroupGoesBackAlone)
{
    CGroupPane* a = Pane("Alpha", 201);
    CGroupPane* b = Pane("Beta", 202);
    ASSERT_TRUE(a->DockToFrameSide(CBRS_ALIGN_BOTTOM, nullptr, FALSE));
    CZUDPSlider* pBottom = a->GetDefaultSlider();
    CZUDPMultiMiniFrameWnd* pGroup = GroupOfTwo(a, b);
    ASSERT_EQ(2, pGroup->HasHostedBar());
    a->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    Pump();
    EXPECT_EQ(nullptr, a->GetParentMiniFrame(TRUE));
    EXPECT_EQ(pBottom, a->GetDefaultSlider());
    EXPECT_EQ(DWORD(CBRS_ALIGN_BOTTOM), a->GetDockedSide());
    EXPECT_EQ(pGroup, GroupOf(b));
    EXPECT_EQ(1, pGroup->HasHostedBar());
    EXPECT_EQ(CString("Beta"), Caption(pGroup));
    EXPECT_EQ(nullptr, CZUDPMiniFrameWnd::FindFloatingBar(201));
    EXPECT_EQ(b, CZUDPMiniFrameWnd::FindFloatingBar(202));
}

// A group dropped on a docked tabbed pane's caption: every pane becomes
// one of its tabs and the drop reports the group docked (its panes are
// told so: the first takes the focus).
TEST_F(FloatingGroups, AGroupDroppedIntoDockedTabsReportsItDocked)
{
    auto* pTabbed = new CZUDPTabbedControlBar(TRUE);
    ASSERT_TRUE(pTabbed->CreateBar("", &site->frame, CRect(0, 0, 250, 300), TRUE, (UINT)-1,
                                   WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F));
    pTabbed->SetDockableSides(CBRS_ALIGN_ANY);
    CGroupPane* t = Pane("Tab", 200);
    ASSERT_TRUE(pTabbed->AddPaneAsTab(t, TRUE, TRUE, TRUE));
    ASSERT_TRUE(pTabbed->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
    CGroupPane* x = Pane("X", 201);
    CGroupPane* y = Pane("Y", 202);
    CZUDPMultiMiniFrameWnd* pGroup = GroupOfTwo(x, y);
    const HWND hGroup = pGroup->m_hWnd;
    EXPECT_FALSE(pGroup->DockToTarget(2, pTabbed, ZUDP_DOCK_BY_DRAG_END)) << "docked";
    Pump();
    EXPECT_EQ(3, pTabbed->GetTabCount());
    EXPECT_TRUE(x->IsTabbed());
    EXPECT_TRUE(y->IsTabbed());
    EXPECT_FALSE(::IsWindow(hGroup) && ::IsWindowVisible(hGroup));
    EXPECT_EQ(nullptr, CZUDPMiniFrameWnd::FindFloatingBar(201));
}

// Requests the group cannot carry out change nothing and say so.
TEST_F(FloatingGroups, RequestsWithoutATargetChangeNothing)
{
    CGroupPane* a = Pane("Alpha", 201);
    CGroupPane* b = Pane("Beta", 202);
    CZUDPMultiMiniFrameWnd* pGroup = GroupOfTwo(a, b);
    CGroupPane* c = Pane("Gamma", 203);
    ASSERT_TRUE(c->FloatBar(CRect(100, 450, 250, 580), ZUDP_DM_MENU, TRUE));
    cursor = CPoint(450, 50);  // over no pane of the group and no frame edge
    EXPECT_TRUE(pGroup->DockPaneAtCursor(c));
    EXPECT_TRUE(pGroup->DockOtherFrame(GroupOf(c), ZUDP_DOCK_BY_DRAG_END));
    EXPECT_TRUE(pGroup->DockToTarget(1, nullptr, ZUDP_DOCK_BY_DRAG_END));
    EXPECT_TRUE(pGroup->DockToTarget(0, a, ZUDP_DOCK_BY_DRAG_END));
    EXPECT_TRUE(pGroup->DockOtherFrame(pGroup, ZUDP_DOCK_BY_DRAG_END));
    EXPECT_EQ(2, pGroup->HasHostedBar());
    EXPECT_NE(pGroup, GroupOf(c));
    EXPECT_TRUE(pGroup->IsWindowVisible());
}

// An outline move of a lone floating pane that ends near the edge of a
// group's pane: the outline shows the place beside it, and the pane joins
// the group there.  A pane that may not float with others stays where
// the outline left it.
TEST_F(FloatingGroups, AnOutlineMoveEndingAtAGroupPaneJoinsIt)
{
    for (const BOOL bMulti : {TRUE, FALSE}) {
        SCOPED_TRACE(bMulti);
        TearDown();
        SetUp();
        CGroupPane* a = Pane("Alpha", 201);
        CGroupPane* b = Pane("Beta", 202, bMulti);
        CZUDPMultiMiniFrameWnd* pGroup = FloatAlone(a, CRect(300, 100, 600, 400));
        ASSERT_TRUE(b->FloatBar(CRect(100, 450, 250, 580), ZUDP_DM_MENU, TRUE));
        CZUDPMiniFrameWnd* pOwn = b->GetParentMiniFrame(TRUE);
        const CRect rectOwn = RectOf(pOwn);
        auto send = [&](UINT message) {
            CPoint pt = cursor;
            pOwn->ScreenToClient(&pt);
            pOwn->SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        };
        cursor = CPoint(rectOwn.left + 10, rectOwn.top + 5);
        send(WM_LBUTTONDOWN);
        CursorNearRightEdgeOf(a);
        send(WM_MOUSEMOVE);
        CRect rectPreview;
        site->frame.GetDockManager()->CalcDockPreviewRect(pOwn, cursor, rectPreview, FALSE);
        EXPECT_EQ(bMulti, !rectPreview.IsRectEmpty());
        if (bMulti) {
            EXPECT_EQ(RectOf(a).right, rectPreview.right) << "the right part of the pane";
            EXPECT_GT(rectPreview.left, RectOf(a).left);
        }
        send(WM_LBUTTONUP);
        Pump();
        EXPECT_EQ(bMulti ? static_cast<CZUDPMiniFrameWnd*>(pGroup) : pOwn, b->GetParentMiniFrame(TRUE));
        EXPECT_EQ(bMulti ? 2 : 1, pGroup->HasHostedBar());
    }
}

// An immediate move: a lone pane's frame that rests over a group's pane
// for the dock delay joins the group (the clock through its seam); a
// group's frame resting there brings all its panes.
TEST_F(FloatingGroups, AFrameRestingOverAGroupJoinsItAfterTheDelay)
{
    struct ModeScope {
        ModeScope() { CZUDPDockManager::SetGlobalDockMode(ZUDP_DOCK_IMMEDIATE); }
        ~ModeScope() { CZUDPDockManager::SetGlobalDockMode(ZUDP_DOCK_OUTLINE); }
    } mode;
    DWORD ticks = 1000;
    ScopedSeam<DWORD()> clock{g_frameworkSeams.tickCount, [&] { return ticks; }};
    for (const BOOL bGroup : {FALSE, TRUE}) {
        SCOPED_TRACE(bGroup);
        TearDown();
        SetUp();
        CGroupPane* a = Pane("Alpha", 201);
        CZUDPMultiMiniFrameWnd* pTarget = FloatAlone(a, CRect(300, 100, 600, 400));
        CGroupPane* x = Pane("X", 202);
        CGroupPane* y = Pane("Y", 203);
        CZUDPMiniFrameWnd* pMoving = bGroup ? GroupOfTwo(x, y) : FloatAlone(x, CRect(100, 450, 250, 580));
        if (bGroup)
            pMoving->SetWindowPos(nullptr, 20, 420, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        const CRect rectMoving = RectOf(pMoving);
        auto send = [&](UINT message) {
            CPoint pt = cursor;
            pMoving->ScreenToClient(&pt);
            pMoving->SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        };
        cursor = CPoint(rectMoving.left + 10, rectMoving.top + 5);
        send(WM_LBUTTONDOWN);
        CursorNearRightEdgeOf(a);
        send(WM_MOUSEMOVE);
        EXPECT_EQ(pTarget->HasHostedBar(), 1) << "not before the delay";
        ticks += g_dockDelay + 1;
        CursorNearRightEdgeOf(a);
        send(WM_MOUSEMOVE);
        Pump();
        EXPECT_EQ(pTarget, GroupOf(x));
        EXPECT_EQ(bGroup ? 3 : 2, pTarget->HasHostedBar());
        if (bGroup) {
            EXPECT_EQ(pTarget, GroupOf(y));
        }
        if (::GetCapture() != nullptr)
            ::ReleaseCapture();
    }
}

// A group written to an archive comes back as a new frame with the same
// tree: re-attached, the panes leave the old frame (which goes) and lie
// side by side again.
TEST_F(FloatingGroups, AGroupComesBackFromItsArchive)
{
    CGroupPane* a = Pane("Alpha", 201);
    CGroupPane* b = Pane("Beta", 202);
    CZUDPMultiMiniFrameWnd* pGroup = GroupOfTwo(a, b);
    const HWND hOld = pGroup->m_hWnd;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        pGroup->Serialize(ar);
    }
    file.SeekToBegin();
    g_miniFrameLoadParent = &site->frame;
    auto* pLoaded = new CZUDPMultiMiniFrameWnd;
    pLoaded->m_bAutoDelete = TRUE;
    {
        CArchive ar(&file, CArchive::load);
        pLoaded->Serialize(ar);
    }
    g_miniFrameLoadParent = nullptr;
    ASSERT_TRUE(::IsWindow(pLoaded->m_hWnd));
    EXPECT_EQ(2, pLoaded->HasHostedBar()) << "the tree names both panes";
    pLoaded->ReattachSavedBar(site->frame.GetDockManager());
    Pump();
    EXPECT_FALSE(::IsWindow(hOld));
    EXPECT_EQ(pLoaded, GroupOf(a));
    EXPECT_EQ(pLoaded, GroupOf(b));
    EXPECT_LT(RectOf(a).right, RectOf(b).left);
    EXPECT_EQ(a, CZUDPMiniFrameWnd::FindFloatingBar(201));
    pLoaded->DestroyWindow();
}

// The group's frame gives the focus back to the pane that had it last.
TEST_F(FloatingGroups, TheFocusGoesBackToTheLastFocusedPane)
{
    CGroupPane* a = Pane("Alpha", 201);
    CGroupPane* b = Pane("Beta", 202);
    CZUDPMultiMiniFrameWnd* pGroup = GroupOfTwo(a, b);
    b->SetFocus();
    EXPECT_EQ(b->m_hWnd, pGroup->GetLastFocusedPane());
    site->frame.SetFocus();
    pGroup->SetFocus();
    EXPECT_EQ(b->m_hWnd, ::GetFocus());
}

// The caption of a group frame showing one pane stands for that pane: a
// point on it makes the pane the docking target with the caption flag,
// before the tree's own panes are searched; deeper in the pane's body no
// target.  The frame answers for whether what it holds is resizable.
TEST_F(FloatingGroups, AGroupCaptionShowingOnePaneIsThatPanesCaption)
{
    CGroupPane* a = Pane("Alpha", 201);
    CZUDPMultiMiniFrameWnd* pGroup = FloatAlone(a, CRect(300, 100, 600, 400));
    ASSERT_NE(nullptr, pGroup);
    ASSERT_GT(pGroup->GetCaptionHeight(), 0);
    CRect rectCaption;
    pGroup->GetCaptionRect(rectCaption);
    rectCaption.OffsetRect(RectOf(pGroup).TopLeft());
    const CRect rectPane = RectOf(a);
    struct Case {
        const char* what;
        CPoint pt;
        BOOL found, onCaption;
    } cases[] = {
        {"on the frame's caption", rectCaption.CenterPoint(), TRUE, TRUE},
        {"deep in the pane", rectPane.CenterPoint(), FALSE, FALSE},
    };
    for (const Case& c : cases) {
        CZUDPDockingControlBar* pTarget = nullptr;
        DWORD dwAlignment = 0;
        BOOL bOnTabArea = TRUE, bOnCaption = FALSE;
        EXPECT_TRUE(g_globalUtils.FindDockTargetInContainer(&pGroup->GetContainerManager(), c.pt.x, c.pt.y, pTarget,
                                                            dwAlignment, bOnTabArea, bOnCaption))
            << c.what;
        EXPECT_EQ(c.found ? static_cast<CZUDPDockingControlBar*>(a) : nullptr, pTarget) << c.what;
        EXPECT_EQ(c.onCaption, bOnCaption) << c.what;
        EXPECT_FALSE(bOnTabArea) << c.what;
    }
    EXPECT_TRUE(g_globalUtils.IsPaneResizable(pGroup));
}

namespace {

// Two groups floating apart, each showing one pane: A below on the left,
// B above on the right.  The mouse posts its messages into the thread's
// queue, the cursor where it points; the clock and the drag outlines go
// through their seams.
struct CaptionDrop : public FloatingGroups {
    DWORD ticks = 1000;
    ScopedSeam<DWORD()> clockSeam{g_frameworkSeams.tickCount, [this] { return ticks; }};
    std::vector<CRect> outlines;  // every rectangle drawn
    ScopedSeam<void(const RECT*, int, const RECT*, int)> outlineSeam{
        g_commandBarsSeams.drawDragOutline, [this](const RECT* pNew, int, const RECT*, int) {
            if (pNew != nullptr)
                outlines.push_back(*pNew);
        }};
    CGroupPane* a = nullptr;
    CGroupPane* b = nullptr;
    CZUDPMultiMiniFrameWnd* pA = nullptr;
    CZUDPMultiMiniFrameWnd* pB = nullptr;

    void Make(DWORD dwMode, DWORD dwSidesOfA)
    {
        CZUDPDockManager::SetGlobalDockMode(dwMode, dwMode == 128 ? 1 : 0);
        b = Pane("Beta", 202);
        pB = FloatAlone(b, CRect(420, 100, 720, 400));
        a = Pane("Alpha", 201);
        a->SetDockableSides(dwSidesOfA);
        pA = FloatAlone(a, CRect(100, 420, 300, 580));
        Pump();
    }
    void TearDown() override
    {
        if (::GetCapture() != nullptr)
            ::ReleaseCapture();
        FloatingGroups::TearDown();
        CZUDPDockManager::SetGlobalDockMode(ZUDP_DOCK_OUTLINE);
        g_smartDockingVariant = 0;
    }
    // The middle of a floating frame's caption.
    static CPoint CaptionPoint(CZUDPMiniFrameWnd* pFrame)
    {
        CRect margins;
        pFrame->GetBorderMargins(margins);
        const CRect rect = RectOf(pFrame);
        return CPoint(rect.CenterPoint().x, rect.top + margins.top + pFrame->GetCaptionHeight() / 2);
    }
    CZUDPSmartDockingManager* Guides() { return site->frame.GetDockManager()->GetSmartDockingManager(); }
};

const struct {
    const char* what;
    DWORD dwMode;
} kDockModes[] = {{"smart", 128}, {"outline", ZUDP_DOCK_OUTLINE}, {"immediate", ZUDP_DOCK_IMMEDIATE}};

} // namespace

// A's frame grabbed by its caption and dropped on the middle of B's frame
// caption: A's pane becomes a tab of B's pane, in B's frame, which keeps
// its place; A's frame goes.  While A is held there B's pane shows the tab
// preview: the guides' tabbed placement preview, the markers hidden, with
// smart docking; the tab outline with an outline drag.  In the immediate
// mode the frame follows the cursor and docks once it rests there.
TEST_F(CaptionDrop, ADropOnAnotherFramesCaptionMakesATabInEveryMode)
{
    for (const auto& mode : kDockModes) {
        SCOPED_TRACE(mode.what);
        TearDown();
        SetUp();
        Make(mode.dwMode, CBRS_ALIGN_ANY);
        ASSERT_NE(nullptr, pA);
        ASSERT_NE(nullptr, pB);
        const HWND hA = pA->m_hWnd;
        const CRect rectB = RectOf(pB);
        const CPoint ptCaption = CaptionPoint(pB);
        ASSERT_EQ(UINT(HTCAPTION), pB->HitTestNonClient(ptCaption, TRUE));
        trovtest::UserInput mouse(trovtest::UserInput::Delivery::Posted);

        const CRect rectA = RectOf(pA);
        mouse.Press(CPoint(rectA.left + 10, rectA.top + 5));
        ASSERT_TRUE(pA->IsMovingWithMouse());
        mouse.MoveTo(CPoint(300, 300));
        mouse.MoveTo(ptCaption);
        CZUDPDragFrameImpl& drag = pA->GetDragFrame();
        if (mode.dwMode == 128) {
            ASSERT_NE(nullptr, Guides());
            ASSERT_TRUE(Guides()->IsShown());
            EXPECT_FALSE(Guides()->AreMarkersVisible()) << "only the tab preview shows";
            EXPECT_TRUE(Guides()->GetPlaceMarker().IsShown());
            EXPECT_TRUE(Guides()->GetPlaceMarker().IsTabbed());
            const CRect rectPreview = RectOf(&Guides()->GetPlaceMarker());
            EXPECT_EQ(RectOf(b).left, rectPreview.left) << "over B's pane";
            EXPECT_EQ(RectOf(b).right, rectPreview.right);
            const CRect rectHeld = RectOf(pA);
            mouse.MoveTo(ptCaption + CPoint(1, 0));
            EXPECT_EQ(rectHeld, RectOf(pA)) << "the preview stands for the drop: the frame stays";
        }
        if (mode.dwMode != ZUDP_DOCK_IMMEDIATE) {
            EXPECT_TRUE(drag.IsShowingTabPreview());
            EXPECT_EQ(b->m_hWnd, drag.m_hWndTabPreviewPane) << "the tab preview is on B's pane";
        }
        if (mode.dwMode == ZUDP_DOCK_OUTLINE) {
            CRect rectBody = RectOf(b);
            if (g_tabbedBarTabsOnTop)
                rectBody.top += g_uiEnvironment.m_textHeight;
            else
                rectBody.bottom -= g_uiEnvironment.m_textHeight;
            EXPECT_NE(outlines.end(), std::find(outlines.begin(), outlines.end(), rectBody))
                << "the outline of B's pane with its tab";
        }
        if (mode.dwMode == ZUDP_DOCK_IMMEDIATE) {
            EXPECT_TRUE(RectOf(pA).PtInRect(ptCaption)) << "the frame follows the cursor";
            EXPECT_FALSE(a->IsTabbed()) << "not before the frame rested there";
            ticks += g_dockDelay + 1;
            mouse.MoveTo(ptCaption + CPoint(1, 0));
        }
        mouse.Release(mouse.Cursor());
        Pump();

        CZUDPBaseTabbedBar* pTabbed = a->IsTabbed() ? a->GetParentTabbedBar() : nullptr;
        if (pTabbed == nullptr) {
            ADD_FAILURE() << "A's pane is no tab";
            continue;  // the next mode
        }
        EXPECT_EQ(pTabbed, b->GetParentTabbedBar()) << "beside B's pane";
        EXPECT_EQ(2, pTabbed->GetTabCount());
        EXPECT_EQ(static_cast<CZUDPMiniFrameWnd*>(pB), pTabbed->GetParentMiniFrame(TRUE)) << "in B's frame";
        EXPECT_EQ(1, pB->HasHostedBar());
        EXPECT_FALSE(::IsWindow(hA)) << "A's frame goes";
        EXPECT_TRUE(pB->IsWindowVisible());
        EXPECT_EQ(rectB, RectOf(pB)) << "B's frame stays where it was";
        EXPECT_EQ(nullptr, ::GetCapture());
        if (mode.dwMode == 128) {
            EXPECT_FALSE(Guides()->IsShown() || Guides()->GetPlaceMarker().IsShown()) << "the guides go";
        }
    }
}

// The same drop with A's pane dockable at the left and right only, B's at
// every side: B's pane cannot take it as a tab.  No tab preview shows,
// resting there joins nothing, and released on B's caption A floats on in
// its own frame, B unchanged.
TEST_F(CaptionDrop, ACaptionDropNeedsTheSameDockableSides)
{
    for (const auto& mode : kDockModes) {
        SCOPED_TRACE(mode.what);
        TearDown();
        SetUp();
        Make(mode.dwMode, CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
        ASSERT_NE(nullptr, pA);
        const HWND hA = pA->m_hWnd;
        const CRect rectB = RectOf(pB);
        const CPoint ptCaption = CaptionPoint(pB);
        trovtest::UserInput mouse(trovtest::UserInput::Delivery::Posted);
        const CRect rectA = RectOf(pA);
        mouse.Press(CPoint(rectA.left + 10, rectA.top + 5));
        mouse.MoveTo(CPoint(300, 300));
        mouse.MoveTo(ptCaption);
        EXPECT_FALSE(pA->GetDragFrame().IsShowingTabPreview());
        ticks += g_dockDelay + 1;
        mouse.MoveTo(ptCaption + CPoint(1, 0));
        if (mode.dwMode == 128) {
            EXPECT_FALSE(Guides()->GetPlaceMarker().IsShown() && Guides()->GetPlaceMarker().IsTabbed());
        }
        mouse.Release(ptCaption);
        Pump();

        ASSERT_TRUE(::IsWindow(hA));
        EXPECT_EQ(static_cast<CZUDPMiniFrameWnd*>(pA), a->GetParentMiniFrame(TRUE)) << "A floats on";
        EXPECT_FALSE(a->IsTabbed());
        EXPECT_FALSE(b->IsTabbed());
        EXPECT_EQ(1, pB->HasHostedBar());
        EXPECT_EQ(rectB, RectOf(pB));
        EXPECT_EQ(nullptr, ::GetCapture());
    }
}

// B's frame shows a tabbed pane with two tabs, smart docking: over B's
// caption the preview is a placeholder tab at the end of the strip, and A
// hides while it shows.  Moving away, holding Ctrl, or the mouse taken by
// another window takes the placeholder out again and shows A; released
// over the caption, A's pane is the third tab.
TEST_F(CaptionDrop, OverATabbedPaneThePreviewIsAPlaceholderTab)
{
    CZUDPDockManager::SetGlobalDockMode(128, 1);
    auto* pTabbed = new CZUDPTabbedControlBar(TRUE);
    ASSERT_TRUE(pTabbed->CreateBar("", &site->frame, CRect(0, 0, 300, 300), TRUE, (UINT)-1,
                                   WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_FLOAT_MULTI, 0x20, 0x0F));
    pTabbed->SetDockableSides(CBRS_ALIGN_ANY);
    CGroupPane* t = Pane("Tab", 200);
    CGroupPane* u = Pane("Other tab", 199);
    ASSERT_TRUE(pTabbed->AddPaneAsTab(t, TRUE, TRUE, TRUE));
    ASSERT_TRUE(pTabbed->AddPaneAsTab(u, TRUE, FALSE, TRUE));
    ASSERT_TRUE(pTabbed->FloatBar(CRect(420, 100, 720, 400), ZUDP_DM_MENU, TRUE));
    pB = GroupOf(pTabbed);
    ASSERT_NE(nullptr, pB);
    a = Pane("Alpha", 201);
    pA = FloatAlone(a, CRect(100, 420, 300, 580));
    Pump();
    CZUDPBaseTabWnd* pStrip = pTabbed->GetTabWnd();
    ASSERT_NE(nullptr, pStrip);
    const HWND hA = pA->m_hWnd;
    const CPoint ptCaption = CaptionPoint(pB);
    trovtest::UserInput mouse(trovtest::UserInput::Delivery::Posted);
    // While A's frame lives (its drag keeps the placeholder).
    auto placeholderShows = [&] {
        CZUDPDummyDockingControlBar* pPlaceholder = pA->GetDragFrame().GetPlaceholder();
        return pPlaceholder != nullptr && pStrip->FindTabByWindow(pPlaceholder->GetSafeHwnd()) >= 0;
    };
    auto grabAndHold = [&] {
        const CRect rectA = RectOf(pA);
        mouse.Press(CPoint(rectA.left + 10, rectA.top + 5));
        mouse.MoveTo(CPoint(300, 300));
        mouse.MoveTo(ptCaption);
        EXPECT_TRUE(placeholderShows()) << "a placeholder tab in B's strip";
        EXPECT_EQ(3, pStrip->GetTabCount());
        EXPECT_FALSE(::IsWindowVisible(hA)) << "A hides behind its tab";
    };
    const struct {
        const char* what;
        std::function<void()> leave;
    } leavings[] = {
        {"moved away", [&] { mouse.MoveTo(CPoint(300, 300)); }},
        {"Ctrl held",
         [&] {
             ScopedSeam<SHORT(int)> ctrl{g_frameworkSeams.keyState,
                                         [](int vk) { return vk == VK_CONTROL ? SHORT(0x8000) : SHORT(0); }};
             mouse.MoveTo(ptCaption + CPoint(1, 0), MK_LBUTTON | MK_CONTROL);
         }},
        {"the mouse taken by another window", [&] { ::SetCapture(site->frame.m_hWnd); }},
    };
    for (const auto& leaving : leavings) {
        SCOPED_TRACE(leaving.what);
        grabAndHold();
        leaving.leave();
        Pump();
        EXPECT_FALSE(placeholderShows()) << "the placeholder goes";
        EXPECT_EQ(2, pStrip->GetTabCount());
        EXPECT_TRUE(::IsWindowVisible(hA)) << "A shows again";
        // The move ends over nothing.
        if (::GetCapture() == pA->m_hWnd) {
            mouse.MoveTo(CPoint(300, 300));
            mouse.Release(CPoint(300, 300));
        }
        if (::GetCapture() != nullptr)
            ::ReleaseCapture();
        Pump();
        ASSERT_EQ(pA, GroupOf(a)) << "A floats on";
    }

    grabAndHold();
    mouse.Release(ptCaption);
    Pump();
    EXPECT_FALSE(::IsWindow(hA)) << "A's frame goes";
    EXPECT_EQ(pTabbed, a->GetParentTabbedBar());
    ASSERT_EQ(3, pStrip->GetTabCount()) << "no placeholder among them";
    EXPECT_EQ(0, pStrip->FindTabByWindow(t->m_hWnd));
    EXPECT_EQ(1, pStrip->FindTabByWindow(u->m_hWnd));
    EXPECT_EQ(2, pStrip->FindTabByWindow(a->m_hWnd)) << "the third tab";
    EXPECT_EQ(nullptr, ::GetCapture());
}
