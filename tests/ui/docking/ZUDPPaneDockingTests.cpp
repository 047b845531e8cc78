// Docking panes in a library frame: at the frame's sides under default
// sliders (laid out by the frame), beside each other, at the end of a drag
// (cursor and keys through the seams), hidden and shown, floated and put
// back at their recent places.  The frame is a borderless popup at the
// screen's origin, so its client coordinates are screen coordinates.
#include "framework/win/FrameworkSeams.h"
#include "tests/common/ui/RectText.h"
#include "ui/docking/ZUDPBarContainer.h"
#include "ui/docking/ZUDPBarContainerManager.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Rectangles compared as text, so that a failure shows them.
#define EXPECT_RECT(expected, actual) EXPECT_EQ(trovtest::RectText(expected), trovtest::RectText(actual))

class CDockPane : public CZUDPDockingControlBar {
public:
    explicit CDockPane(CSize sizeMin) { SetMinSize(sizeMin); }
};

// A frame with panes; a new one for each case of a table.
struct DockSite {
    CZUDPFrameWnd frame;
    std::vector<std::unique_ptr<CDockPane>> panes;

    DockSite()
    {
        EXPECT_TRUE(frame.CreateEx(0, nullptr, "dock", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0));
        Dock().EnableDocking(CBRS_ALIGN_ANY);
        frame.RecalcLayout();
    }
    ~DockSite()
    {
        for (auto& pane : panes)
            if (::IsWindow(pane->GetSafeHwnd()))
                pane->DestroyWindow();
        frame.DestroyWindow();
    }
    CZUDPDockManager& Dock() { return *frame.GetDockManager(); }
    CDockPane* Pane(int cx, int cy, UINT nID, CSize sizeMin = CSize(20, 20))
    {
        panes.push_back(std::make_unique<CDockPane>(sizeMin));
        CDockPane* pPane = panes.back().get();
        EXPECT_TRUE(pPane->CreateBar("Pane", &frame, CRect(0, 0, cx, cy), TRUE, nID, WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                                     0x20, 0x0F));
        pPane->SetDockableSides(CBRS_ALIGN_ANY);
        return pPane;
    }
};

struct DockingFrame : public ::testing::Test {
    std::unique_ptr<DockSite> site;
    CPoint cursor{-1000, -1000};
    SHORT ctrl = 0;
    std::vector<HWND> locks;
    ScopedSeam<BOOL(POINT*)> cursorSeam{g_frameworkSeams.cursorPos, [this](POINT* p) {
                                            *p = cursor;
                                            return TRUE;
                                        }};
    ScopedSeam<SHORT(int)> keySeam{g_frameworkSeams.keyState,
                                   [this](int vk) { return vk == VK_CONTROL ? ctrl : SHORT(0); }};
    ScopedSeam<BOOL(HWND)> lockSeam{g_dockingSeams.lockWindowUpdate, [this](HWND h) {
                                        locks.push_back(h);
                                        return TRUE;
                                    }};
    ScopedSeam<void(const RECT*, SIZE, const RECT*, SIZE)> dragSeam{g_dockingSeams.drawDragRect,
                                                                    [](const RECT*, SIZE, const RECT*, SIZE) {}};

    void SetUp() override { Fresh(); }
    void TearDown() override { site.reset(); }
    DockSite& Fresh()
    {
        site.reset();
        site = std::make_unique<DockSite>();
        return *site;
    }
    CZUDPDockManager& Dock() { return site->Dock(); }
    CDockPane* Pane(int cx, int cy, UINT nID, CSize sizeMin = CSize(20, 20))
    {
        return site->Pane(cx, cy, nID, sizeMin);
    }
    static CRect RectOf(const CWnd* pWnd)
    {
        CRect rect;
        pWnd->GetWindowRect(&rect);
        return rect;
    }
    static std::vector<CObject*> Listed(const CObList& list)
    {
        std::vector<CObject*> out;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
            out.push_back(list.GetNext(pos));
        return out;
    }
    void ExpectLocksReleased()
    {
        ASSERT_FALSE(locks.empty());
        EXPECT_EQ(nullptr, locks.back()) << "the window-update lock is let go";
    }
};

} // namespace

// Each side gets its own default slider; the frame lays the groups out in
// the order they docked, each slider on its group's inner edge, and again
// after the frame is resized.
TEST_F(DockingFrame, FourSidesUnderTheirDefaultSliders)
{
    CDockPane* left = Pane(120, 300, 101);
    CDockPane* top = Pane(300, 80, 102);
    CDockPane* right = Pane(100, 300, 103);
    CDockPane* bottom = Pane(300, 60, 104);
    ASSERT_TRUE(left->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
    ExpectLocksReleased();
    ASSERT_TRUE(top->DockToFrameSide(CBRS_ALIGN_TOP, nullptr, FALSE));
    ASSERT_TRUE(right->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE));
    ASSERT_TRUE(bottom->DockToFrameSide(CBRS_ALIGN_BOTTOM, nullptr, FALSE));
    for (CDockPane* p : {left, top, right, bottom}) {
        ASSERT_NE(nullptr, p->GetDefaultSlider());
        EXPECT_TRUE(p->GetDefaultSlider()->IsDefault());
        EXPECT_EQ(p->GetDockedSide(), p->GetDefaultSlider()->GetDockedSide());
        EXPECT_EQ(p->GetDockedSide(), p->GetRecentDockInfo().m_dwRecentAlignment);
        EXPECT_EQ(p, p->GetDefaultSlider()->GetFirstPane());
    }
    EXPECT_NE(left->GetDefaultSlider()->GetSliderID(), right->GetDefaultSlider()->GetSliderID());
    EXPECT_EQ((std::vector<CObject*>{left, left->GetDefaultSlider(), top, top->GetDefaultSlider(), right,
                                     right->GetDefaultSlider(), bottom, bottom->GetDefaultSlider()}),
              Listed(Dock().GetBarList()));

    struct Size {
        int w, h;
    } sizes[] = {{600, 400}, {800, 500}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.w);
        site->frame.SetWindowPos(nullptr, 0, 0, s.w, s.h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        site->frame.RecalcLayout();
        const int w = s.w, h = s.h;
        EXPECT_RECT(CRect(0, 0, 120, h), RectOf(left));
        EXPECT_RECT(CRect(120, 0, 124, h), RectOf(left->GetDefaultSlider()));
        EXPECT_RECT(CRect(124, 0, w, 80), RectOf(top));
        EXPECT_RECT(CRect(124, 80, w, 84), RectOf(top->GetDefaultSlider()));
        EXPECT_RECT(CRect(w - 100, 84, w, h), RectOf(right));
        EXPECT_RECT(CRect(w - 104, 84, w - 100, h), RectOf(right->GetDefaultSlider()));
        EXPECT_RECT(CRect(124, h - 60, w - 104, h), RectOf(bottom));
        EXPECT_RECT(CRect(124, h - 64, w - 104, h - 60), RectOf(bottom->GetDefaultSlider()));
        EXPECT_RECT(CRect(124, 84, w - 104, h - 64), Dock().GetClientAreaRect());
    }

    // The outer-edge flag puts a new group outside the others.
    CDockPane* outer = Pane(50, 300, 105);
    ASSERT_TRUE(outer->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, TRUE));
    EXPECT_RECT(CRect(0, 0, 50, 500), RectOf(outer));
    EXPECT_RECT(CRect(54, 0, 174, 500), RectOf(left));

    // A rectangle given sets the size; no side docks nowhere.
    CDockPane* sized = Pane(300, 300, 106);
    const CRect given(0, 0, 70, 10);
    ASSERT_TRUE(sized->DockToFrameSide(CBRS_ALIGN_RIGHT, &given, FALSE));
    EXPECT_EQ(70, RectOf(sized).Width());
    EXPECT_FALSE(Pane(50, 50, 107)->DockToFrameSide(0, nullptr, FALSE));
}

// The frame docks a pane at the side a dock-bar id names.
TEST_F(DockingFrame, TheFrameDocksAPaneAtTheSideAnIdNames)
{
    CDockPane* first = Pane(100, 100, 101);
    ASSERT_TRUE(first->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
    CDockPane* pane = Pane(100, 90, 102);
    site->frame.DockBarAtSite(pane, AFX_IDW_DOCKBAR_BOTTOM);
    ASSERT_NE(nullptr, pane->GetDefaultSlider());
    EXPECT_EQ(DWORD(CBRS_ALIGN_BOTTOM), pane->GetDockedSide());
    EXPECT_RECT(CRect(104, 310, 600, 400), RectOf(pane));
}

// Beside a docked pane: the new pane takes the smaller of half the target
// and its own extent, a 4-pixel slider follows, the target keeps the rest;
// the frame's layout keeps the split.  The pane joins the target's tree,
// side and slider, and the frame's list right after the target.
TEST_F(DockingFrame, BesideAPaneInItsTree)
{
    struct Row {
        DWORD side;
        int cx, cy;
        CRect expectNew, expectSlider, expectTarget;
    } rows[] = {
        {CBRS_ALIGN_LEFT, 150, 300, {0, 0, 100, 400}, {100, 0, 104, 400}, {104, 0, 200, 400}},
        {CBRS_ALIGN_LEFT, 40, 300, {0, 0, 40, 400}, {40, 0, 44, 400}, {44, 0, 200, 400}},
        {CBRS_ALIGN_RIGHT, 150, 300, {100, 0, 200, 400}, {96, 0, 100, 400}, {0, 0, 96, 400}},
        {CBRS_ALIGN_BOTTOM, 150, 300, {0, 200, 200, 400}, {0, 196, 200, 200}, {0, 0, 200, 196}},
        {CBRS_ALIGN_TOP, 150, 60, {0, 0, 200, 60}, {0, 60, 200, 64}, {0, 64, 200, 400}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.side);
        Fresh();
        CDockPane* target = Pane(200, 300, 101);
        ASSERT_TRUE(target->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
        CDockPane* added = Pane(row.cx, row.cy, 102);
        ASSERT_TRUE(added->DockBesidePane(target, row.side));
        EXPECT_RECT(row.expectNew, RectOf(added));
        EXPECT_RECT(row.expectTarget, RectOf(target));
        CZUDPSlider* pSlider = target->GetDefaultSlider();
        ASSERT_EQ(pSlider, added->GetDefaultSlider());
        EXPECT_EQ(DWORD(CBRS_ALIGN_LEFT), added->GetDockedSide());
        BOOL bFirst = FALSE;
        CZUDPBarContainer* pNode = pSlider->FindNodeOf(added, bFirst);
        ASSERT_NE(nullptr, pNode);
        EXPECT_RECT(row.expectSlider, RectOf(pNode->GetSlider()));
        EXPECT_RECT(CRect(200, 0, 204, 400), RectOf(pSlider)) << "the group kept its width";
        const BOOL bBefore = row.side == CBRS_ALIGN_LEFT || row.side == CBRS_ALIGN_TOP;
        EXPECT_EQ(bBefore ? added : target, pSlider->GetFirstPane());
        EXPECT_EQ((std::vector<CObject*>{target, added, pSlider}), Listed(Dock().GetBarList()));
    }

    // A target in no tree takes nothing; the pane is shown and stays.
    CDockPane* loose = Pane(100, 100, 103);
    CDockPane* other = Pane(100, 100, 104);
    other->ShowWindow(SW_HIDE);
    EXPECT_FALSE(other->DockBesidePane(loose, CBRS_ALIGN_LEFT));
    EXPECT_TRUE(other->IsWindowVisible());
    EXPECT_EQ(nullptr, other->GetDefaultSlider());
}

// Hiding one of two panes gives the other the group and hides the inner
// slider; showing it again evens its share (80 -> 50, 20 -> 21) and the
// tree splits by it.  Hiding both hides the group's slider and gives the
// frame's client area the room back.
TEST_F(DockingFrame, HidingAndShowingAPaneInAGroup)
{
    struct Row {
        int stored, shown, firstWidth;
    } rows[] = {{80, 50, 100}, {20, 21, 158}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        Fresh();
        CDockPane* a = Pane(200, 300, 101);
        ASSERT_TRUE(a->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
        CDockPane* b = Pane(150, 300, 102);
        ASSERT_TRUE(b->DockBesidePane(a, CBRS_ALIGN_RIGHT));
        CZUDPSlider* pDefault = a->GetDefaultSlider();
        BOOL bFirst = FALSE;
        CZUDPSlider* pInner = pDefault->FindNodeOf(a, bFirst)->GetSlider();

        b->ShowBar(FALSE, FALSE, FALSE);
        EXPECT_RECT(CRect(0, 0, 200, 400), RectOf(a));
        EXPECT_FALSE(pInner->IsWindowVisible());
        EXPECT_TRUE(pDefault->IsWindowVisible());

        b->SetLastPercent(row.stored);
        b->ShowBar(TRUE, FALSE, FALSE);
        EXPECT_EQ(row.shown, b->GetLastPercent());
        EXPECT_TRUE(pInner->IsWindowVisible());
        EXPECT_RECT(CRect(0, 0, row.firstWidth, 400), RectOf(a));
        EXPECT_RECT(CRect(row.firstWidth + 4, 0, 200, 400), RectOf(b));

        a->ShowBar(FALSE, FALSE, FALSE);
        b->ShowBar(FALSE, FALSE, FALSE);
        EXPECT_FALSE(pDefault->IsWindowVisible());
        EXPECT_RECT(CRect(0, 0, 600, 400), Dock().GetClientAreaRect());
    }
}

// The end of a drag: within 15 pixels of a docked pane's edge the dragged
// pane docks beside it at that edge; deeper inside, or with Ctrl held,
// nothing happens and it keeps floating.
TEST_F(DockingFrame, DragEndDocksBesideNearAnEdge)
{
    struct Row {
        CPoint pt;
        SHORT ctrl;
        DWORD expectSide;  // 0: not docked
    } rows[] = {
        {{5, 200}, 0, CBRS_ALIGN_LEFT},     {{194, 200}, 0, CBRS_ALIGN_RIGHT},
        {{100, 390}, 0, CBRS_ALIGN_BOTTOM}, {{100, 200}, 0, 0},
        {{5, 200}, SHORT(0x8000), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.pt.x << "," << row.pt.y);
        Fresh();
        CDockPane* target = Pane(200, 300, 101);
        ASSERT_TRUE(target->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
        CDockPane* dragged = Pane(160, 200, 102);
        ASSERT_TRUE(dragged->FloatBar(CRect(300, 100, 460, 300), ZUDP_DM_MENU, TRUE));
        ASSERT_NE(nullptr, dragged->GetParentMiniFrame(TRUE));
        cursor = row.pt;
        ctrl = row.ctrl;
        BOOL bDocked = TRUE;
        EXPECT_EQ(nullptr, dragged->DockByDrag(bDocked));
        EXPECT_EQ(row.expectSide != 0, bDocked);
        if (row.expectSide == 0) {
            EXPECT_NE(nullptr, dragged->GetParentMiniFrame(TRUE));
            EXPECT_RECT(CRect(0, 0, 200, 400), RectOf(target));
            continue;
        }
        EXPECT_EQ(nullptr, dragged->GetParentMiniFrame(TRUE));
        EXPECT_EQ(target->GetDefaultSlider(), dragged->GetDefaultSlider());
        BOOL bFirst = FALSE;
        CZUDPBarContainer* pNode = target->GetDefaultSlider()->FindNodeOf(dragged, bFirst);
        ASSERT_NE(nullptr, pNode);
        EXPECT_EQ(row.expectSide == CBRS_ALIGN_LEFT, bFirst);
        EXPECT_EQ(row.expectSide == CBRS_ALIGN_BOTTOM, pNode->IsHorizontal());
    }
}

// Floated and put back (a double click): the pane returns to the node it
// left, at its rectangle, and to its place in the tree's pane list, after
// the pane that preceded it.
TEST_F(DockingFrame, BackToTheRecentNodeAndListPosition)
{
    for (int leaving : {1, 2}) {
        SCOPED_TRACE(leaving);
        Fresh();
        CDockPane* a = Pane(200, 300, 101);
        ASSERT_TRUE(a->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
        CDockPane* b = Pane(150, 400, 102);
        ASSERT_TRUE(b->DockBesidePane(a, CBRS_ALIGN_RIGHT));
        CDockPane* c = Pane(150, 400, 103);
        ASSERT_TRUE(c->DockBesidePane(b, CBRS_ALIGN_BOTTOM));
        CZUDPSlider* pDefault = a->GetDefaultSlider();
        CZUDPBarContainerManager* pManager = pDefault->GetManager();
        const std::vector<CObject*> order = Listed(pManager->GetPanes());
        ASSERT_EQ((std::vector<CObject*>{a, b, c}), order);
        CDockPane* p = site->panes[leaving].get();
        BOOL bFirst = FALSE;
        CZUDPBarContainer* pNode = pDefault->FindNodeOf(p, bFirst);
        const CRect before = RectOf(p);

        ASSERT_TRUE(p->FloatBar(CRect(300, 50, 450, 250), ZUDP_DM_MENU, TRUE));
        ASSERT_NE(nullptr, p->GetParentMiniFrame(TRUE));
        EXPECT_EQ(nullptr, pDefault->FindNodeOf(p, bFirst));
        EXPECT_EQ(1, pNode->GetRefCount()) << "the record keeps the node";
        EXPECT_EQ(pNode, p->GetRecentDockInfo().GetRecentContainer(TRUE));

        ASSERT_TRUE(p->HandleMouseDrag(nullptr, nullptr, ZUDP_DM_DBLCLICK));
        EXPECT_EQ(nullptr, p->GetParentMiniFrame(TRUE));
        EXPECT_EQ(pDefault, p->GetDefaultSlider());
        EXPECT_EQ(pNode, pDefault->FindNodeOf(p, bFirst));
        EXPECT_RECT(before, RectOf(p));
        EXPECT_EQ(order, Listed(pManager->GetPanes()));
        EXPECT_TRUE(p->IsWindowVisible());
    }
}

// The last pane of a group floats: its slider stays, hidden, while the
// pane's record names it, and takes the pane back.  A pane that never
// docked goes to the left side at the record's default 30 by 30.
TEST_F(DockingFrame, BackToAnEmptiedGroupOrToTheDefaultPlace)
{
    CDockPane* a = Pane(200, 300, 101);
    ASSERT_TRUE(a->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE));
    CZUDPSlider* pDefault = a->GetDefaultSlider();
    const HWND hSlider = pDefault->m_hWnd;
    ASSERT_TRUE(a->FloatBar(CRect(100, 50, 250, 250), ZUDP_DM_MENU, TRUE));
    ASSERT_TRUE(::IsWindow(hSlider));
    EXPECT_FALSE(pDefault->IsWindowVisible());
    EXPECT_RECT(CRect(0, 0, 600, 400), Dock().GetClientAreaRect());
    ASSERT_TRUE(a->HandleMouseDrag(nullptr, nullptr, ZUDP_DM_DBLCLICK));
    EXPECT_EQ(pDefault, a->GetDefaultSlider());
    EXPECT_TRUE(pDefault->IsWindowVisible());
    EXPECT_RECT(CRect(400, 0, 600, 400), RectOf(a));
    EXPECT_RECT(CRect(396, 0, 400, 400), RectOf(pDefault));

    CDockPane* fresh = Pane(100, 100, 102);
    ASSERT_TRUE(fresh->DockAtRecentPlace());
    ASSERT_NE(nullptr, fresh->GetDefaultSlider());
    EXPECT_EQ(DWORD(CBRS_ALIGN_LEFT), fresh->GetDockedSide());
    EXPECT_RECT(CRect(0, 0, 30, 400), RectOf(fresh));
}

// A floating group's visible panes join a docked pane's tree as one
// sub-tree beside it, keeping their own split.
TEST_F(DockingFrame, AFloatingTreeJoinsBesideAPane)
{
    CDockPane* target = Pane(300, 300, 101);
    ASSERT_TRUE(target->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
    // The floating group: a manager over two panes in the frame, one above
    // the other.
    CZUDPBarContainerManager floating;
    floating.Create(&site->frame, nullptr);
    CDockPane* x = Pane(200, 200, 102);
    CDockPane* y = Pane(200, 100, 103);
    x->SetWindowPos(nullptr, 350, 0, 200, 200, SWP_NOZORDER);
    floating.AddPane(x);
    ASSERT_TRUE(floating.InsertPane(y, x, CBRS_ALIGN_BOTTOM));
    ASSERT_TRUE(target->AttachToContainer(&floating, CBRS_ALIGN_RIGHT));

    CZUDPSlider* pDefault = target->GetDefaultSlider();
    EXPECT_EQ(pDefault, x->GetDefaultSlider());
    EXPECT_EQ((std::vector<CObject*>{target, x, y}), Listed(pDefault->GetManager()->GetPanes()));
    EXPECT_TRUE(floating.GetPanes().IsEmpty());
    EXPECT_RECT(CRect(0, 0, 146, 400), RectOf(target));
    EXPECT_EQ(150, RectOf(x).left);
    EXPECT_EQ(300, RectOf(x).right);
    EXPECT_EQ(RectOf(x).left, RectOf(y).left);
    EXPECT_GT(RectOf(y).top, RectOf(x).bottom) << "the inner split is kept";
    EXPECT_EQ(400, RectOf(y).bottom);
    EXPECT_EQ((std::vector<CObject*>{target, x, y, pDefault}), Listed(Dock().GetBarList()));
}

#undef EXPECT_RECT
