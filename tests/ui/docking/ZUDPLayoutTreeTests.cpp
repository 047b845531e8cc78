// The layout tree of docked panes, its manager, the sliders between the
// panes and the recent-place records, on real windows: a borderless frame
// at the screen's origin (client = screen coordinates), panes of given
// sizes in a tree owned by a left-docked default slider.
#include "framework/Archive.h"
#include "framework/Exceptions.h"
#include "framework/File.h"
#include "ui/docking/ZUDPBarContainer.h"
#include "ui/docking/ZUDPBarContainerManager.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPRecentDockInfo.h"
#include "ui/docking/ZUDPSlider.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class CTreePane : public CZUDPDockingControlBar {
public:
    explicit CTreePane(CSize sizeMin) { SetMinSize(sizeMin); }
};

struct TreeSite {
    CZUDPFrameWnd frame;
    CZUDPSlider* pDefault = nullptr;  // deletes itself with its window
    std::vector<std::unique_ptr<CTreePane>> panes;

    explicit TreeSite(DWORD dwExStyle = 0)
    {
        frame.CreateEx(dwExStyle, nullptr, "tree", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0);
        pDefault = new CZUDPSlider;
        pDefault->Init(TRUE);
        pDefault->CreateSliderDefault(CZUDPSlider::kVertical | CZUDPSlider::kVisibleBit, CRect(400, 0, 404, 300),
                                      &frame, -1);
        pDefault->ReplaceBarStyle(CBRS_ALIGN_LEFT);
        hDefault = pDefault->m_hWnd;
    }
    ~TreeSite()
    {
        if (::IsWindow(hDefault))
            Manager()->HideAll();
        frame.DestroyWindow();
    }
    HWND hDefault = nullptr;
    CZUDPBarContainerManager* Manager() const { return pDefault->GetManager(); }
    CTreePane* Pane(CRect rect, UINT nID, CSize sizeMin = CSize(20, 20))
    {
        panes.push_back(std::make_unique<CTreePane>(sizeMin));
        CTreePane* pPane = panes.back().get();
        pPane->CreateBar(0, nullptr, "pane", WS_CHILD | WS_VISIBLE, rect, &frame, nID, 0x0F);
        pPane->SetDefaultSlider(pDefault);
        return pPane;
    }
    static CRect RectOf(CWnd* pWnd)
    {
        CRect rect;
        pWnd->GetWindowRect(&rect);
        return rect;
    }
    // Two panes side by side: a on the left, b on the right, split at x.
    void SideBySide(CTreePane*& a, CTreePane*& b, int nTotal, int x)
    {
        a = Pane(CRect(0, 0, nTotal, 300), 101);
        b = Pane(CRect(0, 0, 100, 300), 102);
        Manager()->AddPane(a);
        ASSERT_TRUE(Manager()->InsertPane(b, a, CBRS_ALIGN_RIGHT));
        CZUDPSlider* pInner = Manager()->GetRoot()->GetFirstNode()->GetSlider();
        a->SetWindowPos(nullptr, 0, 0, x, 300, SWP_NOZORDER);
        pInner->SetWindowPos(nullptr, x, 0, 4, 300, SWP_NOZORDER);
        b->SetWindowPos(nullptr, x + 4, 0, nTotal - x - 4, 300, SWP_NOZORDER);
    }
};

} // namespace

// Inserting beside a target: the new pane takes the smaller of half the
// target and its own extent, then a 4-pixel slider, the target the rest.
TEST(LayoutTreeTest, InsertingBesideSplitsTheTarget)
{
    struct Row {
        DWORD side;
        int newExtent;
        CRect expectNew, expectTarget, expectSlider;
    } rows[] = {
        {CBRS_ALIGN_LEFT, 150, {0, 0, 100, 300}, {104, 0, 200, 300}, {100, 0, 104, 300}},
        {CBRS_ALIGN_LEFT, 40, {0, 0, 40, 300}, {44, 0, 200, 300}, {40, 0, 44, 300}},
        {CBRS_ALIGN_RIGHT, 150, {100, 0, 200, 300}, {0, 0, 96, 300}, {96, 0, 100, 300}},
        {CBRS_ALIGN_BOTTOM, 150, {0, 150, 200, 300}, {0, 0, 200, 146}, {0, 146, 200, 150}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.side);
        TreeSite site;
        CTreePane* target = site.Pane(CRect(0, 0, 200, 300), 101);
        CTreePane* added = site.Pane(CRect(0, 0, row.newExtent, row.newExtent), 102);
        site.Manager()->AddPane(target);
        ASSERT_TRUE(site.Manager()->InsertPane(added, target, row.side));
        EXPECT_EQ(row.expectNew, TreeSite::RectOf(added));
        EXPECT_EQ(row.expectTarget, TreeSite::RectOf(target));
        CZUDPBarContainer* pNode = site.Manager()->GetRoot()->GetFirstNode();
        ASSERT_NE(nullptr, pNode);
        EXPECT_EQ(row.expectSlider, TreeSite::RectOf(pNode->GetSlider()));
        // The list keeps left/top panes before the target.
        const BOOL bBefore = row.side == CBRS_ALIGN_LEFT || row.side == CBRS_ALIGN_TOP;
        EXPECT_EQ(bBefore ? added : target, site.Manager()->GetFirstPane());
    }
    TreeSite site;
    CTreePane* a = site.Pane(CRect(0, 0, 200, 300), 101);
    CTreePane* b = site.Pane(CRect(0, 0, 50, 50), 102);
    site.Manager()->AddPane(a);
    EXPECT_FALSE(site.Manager()->InsertPane(b, a, 0)) << "no side";
    EXPECT_FALSE(site.Manager()->InsertPane(a, b, CBRS_ALIGN_LEFT)) << "target not in the tree";
    EXPECT_EQ(1, site.Manager()->GetPanes().GetCount());
}

// A pane the list names but no part holds (a damaged layout can list one)
// cannot be split: docking beside it moves nothing and makes no slider,
// at every side and when tried again.
TEST(LayoutTreeTest, APaneListedButHeldByNoPartIsNotSplit)
{
    TreeSite site;
    CTreePane* held = site.Pane(CRect(0, 0, 200, 300), 101);
    CTreePane* listedOnly = site.Pane(CRect(0, 0, 300, 300), 102);
    CTreePane* added = site.Pane(CRect(0, 0, 80, 80), 103);
    site.Manager()->AddPane(held);
    // Listed without a part: what the list keeps of a pane it only names.
    ASSERT_TRUE(site.Manager()->ReplacePane(nullptr, listedOnly));
    ASSERT_TRUE(site.Manager()->IsPaneListed(listedOnly));
    BOOL bFirst = FALSE;
    ASSERT_EQ(nullptr, site.Manager()->FindNodeOf(listedOnly, bFirst));
    const CRect rectListed = TreeSite::RectOf(listedOnly);
    const CRect rectAdded = TreeSite::RectOf(added);
    for (int attempt = 1; attempt <= 2; ++attempt)
        for (DWORD side : {DWORD(CBRS_ALIGN_LEFT), DWORD(CBRS_ALIGN_TOP), DWORD(CBRS_ALIGN_RIGHT),
                           DWORD(CBRS_ALIGN_BOTTOM)}) {
            SCOPED_TRACE(testing::Message() << "attempt " << attempt << ", side 0x" << std::hex << side);
            const int nNextSliderID = CZUDPBarContainerManager::GetSliderIDCounter();
            EXPECT_FALSE(site.Manager()->InsertPane(added, listedOnly, side));
            EXPECT_EQ(rectListed, TreeSite::RectOf(listedOnly)) << "the pane docked beside moved";
            EXPECT_EQ(rectAdded, TreeSite::RectOf(added)) << "the pane to dock moved";
            EXPECT_EQ(nNextSliderID, CZUDPBarContainerManager::GetSliderIDCounter()) << "a slider was made";
            EXPECT_TRUE(site.Manager()->GetSliders().IsEmpty());
            EXPECT_FALSE(site.Manager()->IsPaneListed(added));
        }
    // The pane a part holds still splits as before.
    EXPECT_TRUE(site.Manager()->InsertPane(added, held, CBRS_ALIGN_LEFT));
}

// Slider ids never repeat, across managers too.
TEST(LayoutTreeTest, SliderIdsKeepIncreasing)
{
    TreeSite one, two;
    CTreePane* a = one.Pane(CRect(0, 0, 200, 300), 101);
    CTreePane* b = one.Pane(CRect(0, 0, 50, 50), 102);
    CTreePane* c = two.Pane(CRect(0, 0, 200, 300), 103);
    CTreePane* d = two.Pane(CRect(0, 0, 50, 50), 104);
    one.Manager()->AddPane(a);
    two.Manager()->AddPane(c);
    ASSERT_TRUE(one.Manager()->InsertPane(b, a, CBRS_ALIGN_LEFT));
    ASSERT_TRUE(two.Manager()->InsertPane(d, c, CBRS_ALIGN_LEFT));
    const int first = one.Manager()->GetRoot()->GetFirstNode()->GetSlider()->GetSliderID();
    const int second = two.Manager()->GetRoot()->GetFirstNode()->GetSlider()->GetSliderID();
    EXPECT_LT(first, second);
    const int next = CZUDPBarContainerManager::GetSliderIDCounter();
    EXPECT_EQ(next + 500, one.Manager()->TakeSliderID(next + 500)) << "an explicit id stands";
    EXPECT_EQ(next + 501, CZUDPBarContainerManager::GetSliderIDCounter()) << "and moves the counter past it";
    EXPECT_EQ(next + 501, one.Manager()->TakeSliderID(first)) << "an id in use is replaced";
}

// Laying a node out again: each part keeps its share of the growth and of
// the shrinking; an unchanged rectangle leaves everything in place.
TEST(LayoutTreeTest, ResizingFollowsTheShares)
{
    struct Row {
        int total, split, newTotal;
        int expectFirstWidth;
    } rows[] = {
        {200, 60, 300, 90},   // 30 % of 100 more
        {200, 60, 100, 30},   // 30 % of 100 less
        {200, 60, 200, 60},   // unchanged
        {204, 100, 304, 149}, // about half
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.newTotal);
        TreeSite site;
        CTreePane *a = nullptr, *b = nullptr;
        site.SideBySide(a, b, row.total, row.split);
        HDWP hdwp = nullptr;
        site.Manager()->ResizeTree(CRect(0, 0, row.newTotal, 300), hdwp);
        EXPECT_EQ(CRect(0, 0, row.expectFirstWidth, 300), TreeSite::RectOf(a));
        EXPECT_EQ(CRect(row.expectFirstWidth + 4, 0, row.newTotal, 300), TreeSite::RectOf(b));
        CZUDPSlider* pInner = site.Manager()->GetRoot()->GetFirstNode()->GetSlider();
        EXPECT_EQ(CRect(row.expectFirstWidth, 0, row.expectFirstWidth + 4, 300), TreeSite::RectOf(pInner));
        EXPECT_EQ(100, a->GetLastPercent() + b->GetLastPercent());
    }
}

// Hiding one of two panes gives the other the node and hides the slider;
// showing it splits by the stored share again, a share of 0 or 100
// counting as half.
TEST(LayoutTreeTest, HidingAndShowingAPane)
{
    struct Row {
        int storedShare;
        int expectFirstWidth;
    } rows[] = {{70, 60}, {100, 100}, {0, 100}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.storedShare);
        TreeSite site;
        CTreePane *a = nullptr, *b = nullptr;
        site.SideBySide(a, b, 200, 60);
        CZUDPSlider* pInner = site.Manager()->GetRoot()->GetFirstNode()->GetSlider();
        b->ShowWindow(SW_HIDE);
        site.pDefault->ShowPane(b, FALSE);
        HDWP hdwp = nullptr;
        site.Manager()->ResizeTree(CRect(0, 0, 200, 300), hdwp);
        EXPECT_EQ(CRect(0, 0, 200, 300), TreeSite::RectOf(a));
        EXPECT_FALSE(pInner->IsWindowVisible());
        EXPECT_TRUE(site.pDefault->IsWindowVisible()) << "a pane is still shown";

        b->SetLastPercent(row.storedShare);
        b->ShowWindow(SW_SHOW);
        site.pDefault->ShowPane(b, TRUE);
        EXPECT_TRUE(pInner->IsWindowVisible());
        site.Manager()->ResizeTree(CRect(0, 0, 200, 300), hdwp);
        EXPECT_EQ(CRect(0, 0, row.expectFirstWidth, 300), TreeSite::RectOf(a));
        EXPECT_EQ(CRect(row.expectFirstWidth + 4, 0, 200, 300), TreeSite::RectOf(b));
    }
    TreeSite site;
    CTreePane* a = site.Pane(CRect(0, 0, 200, 300), 101);
    site.Manager()->AddPane(a);
    a->ShowWindow(SW_HIDE);
    EXPECT_FALSE(site.pDefault->CheckVisibility());
    EXPECT_FALSE(site.pDefault->IsWindowVisible()) << "no pane shown: the default slider hides";
}

// Dragging an inner slider: the outline stays within one pixel of either
// part's minimum size, release moves by what was shown, a cancel moves
// nothing.
TEST(LayoutTreeTest, DraggingAnInnerSlider)
{
    std::vector<CRect> drawn;
    ScopedSeam drag(g_dockingSeams.drawDragRect, [&drawn](const RECT* pNew, SIZE, const RECT*, SIZE) {
        drawn.push_back(pNew != nullptr ? CRect(*pNew) : CRect());
    });
    struct Row {
        int cursorX;
        BOOL cancel;
        int expectFirstWidth;
    } rows[] = {
        {5, FALSE, 51},    // stops one pixel past a's minimum (50)
        {195, FALSE, 145}, // and one pixel past b's
        {100, FALSE, 98},  // cursor at the slider's middle
        {100, TRUE, 60},   // cancelled
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cursorX);
        TreeSite site;
        CTreePane *a = nullptr, *b = nullptr;
        site.SideBySide(a, b, 200, 60);
        a->SetMinSize(CSize(50, 50));
        b->SetMinSize(CSize(50, 50));
        CZUDPSlider* pInner = site.Manager()->GetRoot()->GetFirstNode()->GetSlider();
        drawn.clear();
        pInner->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 10));
        ASSERT_TRUE(pInner->IsDragging());
        EXPECT_EQ(CRect(51, 0, 149, 300), pInner->GetLimitRect());
        const int clientX = row.cursorX - 60;
        pInner->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(clientX, 10));
        const CRect shown = pInner->GetDragRect();
        EXPECT_TRUE(pInner->GetLimitRect().PtInRect(shown.TopLeft()));
        pInner->SendMessage(row.cancel ? WM_CANCELMODE : WM_LBUTTONUP, 0, MAKELPARAM(clientX, 10));
        EXPECT_FALSE(pInner->IsDragging());
        EXPECT_TRUE(drawn.back().IsRectEmpty()) << "the outline is erased";
        EXPECT_EQ(row.expectFirstWidth, TreeSite::RectOf(a).Width());
        EXPECT_EQ(row.expectFirstWidth + 4, TreeSite::RectOf(b).left);
        if (!row.cancel) {
            EXPECT_EQ(shown.left, TreeSite::RectOf(pInner).left) << "moved by exactly what was shown";
        }
    }
}

// The default slider of a left-docked tree: the tree's right edge follows
// it, never below the tree's minimum width.
TEST(LayoutTreeTest, MovingTheDefaultSliderResizesTheGroup)
{
    TreeSite site;
    CTreePane *a = nullptr, *b = nullptr;
    site.SideBySide(a, b, 200, 60);
    site.pDefault->SetWindowPos(nullptr, 200, 0, 4, 300, SWP_NOZORDER);
    site.pDefault->MoveBy(CPoint(100, 0));
    EXPECT_EQ(300, TreeSite::RectOf(b).right);
    EXPECT_EQ(90, TreeSite::RectOf(a).Width());
    site.pDefault->MoveBy(CPoint(-1000, 0));
    CSize sizeMin;
    site.Manager()->GetMinTreeSize(sizeMin);
    CRect rectTree;
    site.Manager()->GetTreeRect(rectTree);
    EXPECT_EQ(sizeMin.cx, rectTree.Width());
    EXPECT_EQ(20 + 4 + 20, sizeMin.cx) << "two 20-pixel minima and the slider";

    int nMin = 0, nMax = 0, nExtent = 0;
    site.pDefault->SetWindowPos(nullptr, 200, 0, 4, 300, SWP_NOZORDER);
    HDWP hdwp = nullptr;
    site.Manager()->ResizeTree(CRect(0, 0, 200, 300), hdwp);
    site.Manager()->GetSliderLimits(site.pDefault, nMin, nMax, nExtent);
    EXPECT_EQ(44 - 200 + 1, nMin) << "one pixel short of the minimum";
    CRect rectFrame;
    site.frame.GetClientRect(&rectFrame);
    EXPECT_EQ(rectFrame.right - 4 - 204 - 1, nMax) << "five pixels short of the docking area";
    EXPECT_EQ(-1, nExtent);
}

// In a right-to-left frame the sides are the user's: a pane inserted at
// the right of another shows right of it on the screen, one inserted at
// the left shows left of it, with the slider between them; and a left-
// docked group's default slider moved towards the middle widens it.
TEST(LayoutTreeTest, ARightToLeftFrameKeepsTheSidesTheUserSees)
{
    struct Case {
        const char* name;
        DWORD side;
        bool newOnTheRight;
    } cases[] = {{"inserted at the right", CBRS_ALIGN_RIGHT, true}, {"inserted at the left", CBRS_ALIGN_LEFT, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeSite site(WS_EX_LAYOUTRTL);
        ASSERT_TRUE(site.frame.GetExStyle() & WS_EX_LAYOUTRTL);
        CTreePane* a = site.Pane(CRect(0, 0, 300, 300), 101);
        CTreePane* b = site.Pane(CRect(0, 0, 100, 300), 102);
        site.Manager()->AddPane(a);
        ASSERT_TRUE(site.Manager()->InsertPane(b, a, c.side));
        const CRect ra = TreeSite::RectOf(a), rb = TreeSite::RectOf(b);
        const CRect rs = TreeSite::RectOf(site.Manager()->GetRoot()->GetFirstNode()->GetSlider());
        if (c.newOnTheRight) {
            EXPECT_LE(ra.right, rs.left);
            EXPECT_LE(rs.right, rb.left);
        } else {
            EXPECT_LE(rb.right, rs.left);
            EXPECT_LE(rs.right, ra.left);
        }
    }
}

// The slider between two panes, dragged on the screen, moves the same way
// in a right-to-left frame as in a left-to-right one: the drag's offset is
// a screen offset, so the pane the user sees on the left shrinks when the
// slider goes left.  Its drag limits, screen offsets too, keep each pane
// (of minimum sizes of its own) at least at its minimum width.
TEST(LayoutTreeTest, ASliderDraggedInARightToLeftFrameMovesAsSeen)
{
    for (const DWORD dwExStyle : {DWORD(0), DWORD(WS_EX_LAYOUTRTL)}) {
        SCOPED_TRACE(dwExStyle != 0 ? "right to left" : "left to right");
        TreeSite site(dwExStyle);
        CTreePane* a = site.Pane(CRect(0, 0, 300, 300), 101, CSize(50, 20));
        CTreePane* b = site.Pane(CRect(0, 0, 150, 300), 102, CSize(30, 20));
        site.Manager()->AddPane(a);
        ASSERT_TRUE(site.Manager()->InsertPane(b, a, CBRS_ALIGN_RIGHT));
        CZUDPSlider* pInner = site.Manager()->GetRoot()->GetFirstNode()->GetSlider();
        ASSERT_NE(nullptr, pInner);
        const CRect ra = TreeSite::RectOf(a), rb = TreeSite::RectOf(b), rs = TreeSite::RectOf(pInner);
        ASSERT_LE(ra.right, rs.left) << "a shows left of the slider";
        ASSERT_LE(rs.right, rb.left) << "b shows right of the slider";

        int nMin = 0, nMax = 0, nExtent = 0;
        site.Manager()->GetSliderLimits(pInner, nMin, nMax, nExtent);
        EXPECT_EQ(-(ra.Width() - 50) + 1, nMin) << "a, on the left, keeps its 50 pixels";
        EXPECT_EQ(rb.Width() - 30 - 1, nMax) << "b, on the right, keeps its 30 pixels";

        pInner->MoveBy(CPoint(-20, 0));   // dragged 20 pixels to the left on the screen
        const CRect ra2 = TreeSite::RectOf(a), rb2 = TreeSite::RectOf(b), rs2 = TreeSite::RectOf(pInner);
        EXPECT_EQ(rs.left - 20, rs2.left) << "the slider went the other way";
        EXPECT_EQ(ra.left, ra2.left);
        EXPECT_EQ(ra.Width() - 20, ra2.Width());
        EXPECT_EQ(rb.right, rb2.right);
        EXPECT_EQ(rb.Width() + 20, rb2.Width());
    }
}

// The default slider of a group docked at the frame's left shows left of
// the group in a right-to-left frame: its drag limits, screen offsets, let
// the group shrink towards its minimum on that side and grow on the other.
TEST(LayoutTreeTest, ADefaultSliderInARightToLeftFrameIsLimitedOnTheGroupsSide)
{
    for (const DWORD dwExStyle : {DWORD(0), DWORD(WS_EX_LAYOUTRTL)}) {
        SCOPED_TRACE(dwExStyle != 0 ? "right to left" : "left to right");
        TreeSite site(dwExStyle);
        CTreePane* a = site.Pane(CRect(0, 0, 400, 300), 101, CSize(50, 20));
        site.Manager()->AddPane(a);
        CRect rectTree;
        site.Manager()->GetRoot()->CalcRect(rectTree);
        CSize sizeMin;
        site.Manager()->GetRoot()->GetMinSize(sizeMin);
        const CRect rs = TreeSite::RectOf(site.pDefault);
        int nMin = 0, nMax = 0, nExtent = 0;
        site.Manager()->GetSliderLimits(site.pDefault, nMin, nMax, nExtent);
        if (dwExStyle == 0) {
            ASSERT_LE(rectTree.right, rs.left) << "the group shows left of its slider";
            EXPECT_EQ(rectTree.left + sizeMin.cx - rs.left + 1, nMin);
            EXPECT_GT(nMax, 0);
        } else {
            ASSERT_GE(rectTree.left, rs.right) << "the group shows right of its slider";
            EXPECT_EQ(rectTree.right - sizeMin.cx - rs.right - 1, nMax);
            EXPECT_LT(nMin, 0);
        }
    }
}

// A recent-place record keeps its node alive; storing the same node again
// does not count twice; letting go collapses it.
TEST(LayoutTreeTest, RecentRecordsCountTheirNodes)
{
    TreeSite site;
    CTreePane* a = site.Pane(CRect(0, 0, 300, 300), 101);
    CTreePane* b = site.Pane(CRect(0, 0, 100, 100), 102);
    CTreePane* c = site.Pane(CRect(0, 0, 100, 100), 103);
    site.Manager()->AddPane(a);
    ASSERT_TRUE(site.Manager()->InsertPane(b, a, CBRS_ALIGN_RIGHT));
    ASSERT_TRUE(site.Manager()->InsertPane(c, b, CBRS_ALIGN_BOTTOM));
    BOOL bFirst = FALSE;
    CZUDPBarContainer* pNode = site.Manager()->FindNodeOf(c, bFirst);
    ASSERT_NE(nullptr, pNode);
    EXPECT_FALSE(bFirst);
    ASSERT_NE(site.Manager()->GetRoot(), pNode->GetParentNode()) << "deep enough to collapse";

    site.Manager()->StorePaneRecentPlace(c);
    EXPECT_EQ(1, pNode->GetRefCount());
    site.Manager()->StorePaneRecentPlace(c);
    EXPECT_EQ(1, pNode->GetRefCount()) << "the same node is not counted twice";
    EXPECT_EQ(pNode, c->GetRecentDockInfo().GetRecentContainer(TRUE));
    EXPECT_FALSE(c->GetRecentDockInfo().IsRecentLeftBar(TRUE));

    const int releasedBefore = CZUDPBarContainer::GetReleasedCount();
    ASSERT_TRUE(site.Manager()->RemovePane(c));
    pNode->ReleaseIfEmpty();
    EXPECT_FALSE(pNode->IsReleased()) << "the record still points at it";
    EXPECT_EQ(releasedBefore, CZUDPBarContainer::GetReleasedCount());
    // The sibling list keeps the panes in list order.
    EXPECT_EQ(3, c->GetRecentDockInfo().GetRecentSiblings(TRUE).GetCount());

    // Back at the recent place: the old node and the old list position.
    ASSERT_EQ(c, site.pDefault->AddPaneAtRecentPlace(c));
    EXPECT_EQ(pNode, site.Manager()->FindNodeOf(c, bFirst));
    POSITION pos = site.Manager()->GetPanes().GetTailPosition();
    EXPECT_EQ(c, site.Manager()->GetPanes().GetAt(pos)) << "right after b again";

    ASSERT_TRUE(site.Manager()->RemovePane(c));
    c->GetRecentDockInfo().m_recentDockedInfo.ReleaseNodes();
    EXPECT_EQ(0, pNode->GetRefCount());
    EXPECT_TRUE(pNode->IsReleased()) << "no record and one part left: parked";
    EXPECT_EQ(releasedBefore + 1, CZUDPBarContainer::GetReleasedCount());
    EXPECT_EQ(nullptr, site.Manager()->GetRoot()->FindNode(pNode, 3));
    EXPECT_NE(nullptr, site.Manager()->FindNodeOf(b, bFirst)) << "b took the node's place";
}

// A copied record holds its own reference: either record may go first.
TEST(LayoutTreeTest, CopiedRecordsHoldTheirOwnReference)
{
    CZUDPBarContainer node;
    {
        CZUDPRecentContainerInfo one;
        one.StoreRecentPlace(&node, nullptr, nullptr);
        EXPECT_EQ(1, node.GetRefCount());
        CZUDPRecentContainerInfo two;
        two.CopyFrom(one);
        EXPECT_EQ(2, node.GetRefCount());
    }
    EXPECT_EQ(0, node.GetRefCount());
    CZUDPRecentDockInfo fresh(nullptr);
    EXPECT_EQ(nullptr, fresh.GetRecentContainer(TRUE));
    EXPECT_EQ(CRect(0, 0, 30, 30), fresh.GetRecentRect(TRUE));
    EXPECT_EQ(DWORD(CBRS_ALIGN_LEFT), fresh.m_dwRecentAlignment);
}

// A node with its slider goes into an archive and comes back byte for byte.
TEST(LayoutTreeTest, NodesRoundTripByteForByte)
{
    TreeSite site;
    CTreePane* a = site.Pane(CRect(0, 0, 300, 300), 101);
    CTreePane* b = site.Pane(CRect(0, 0, 100, 100), 102);
    CTreePane* c = site.Pane(CRect(0, 0, 100, 100), 103);
    site.Manager()->AddPane(a);
    ASSERT_TRUE(site.Manager()->InsertPane(b, a, CBRS_ALIGN_RIGHT));
    ASSERT_TRUE(site.Manager()->InsertPane(c, b, CBRS_ALIGN_BOTTOM));

    auto store = [](CZUDPBarContainer* pNode) {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        pNode->Serialize(ar);
        ar.Close();
        const UINT n = UINT(file.GetLength());
        std::vector<BYTE> bytes(n);
        file.SeekToBegin();
        file.Read(bytes.data(), n);
        return bytes;
    };
    const std::vector<BYTE> first = store(site.Manager()->GetRoot());

    CZUDPBarContainerManager loaded;
    loaded.Create(&site.frame, nullptr);
    {
        CMemFile file(const_cast<BYTE*>(first.data()), UINT(first.size()));
        CArchive ar(&file, CArchive::load);
        loaded.GetRoot()->Serialize(ar);
    }
    EXPECT_EQ(site.Manager()->CountNodes(), loaded.CountNodes());
    EXPECT_EQ(2, loaded.GetSliders().GetCount());
    for (CTreePane* p : {a, b, c})
        EXPECT_TRUE(loaded.GetRoot()->SetPaneById(p->GetDlgCtrlID(), p));
    EXPECT_FALSE(loaded.GetRoot()->SetPaneById(999, a));
    EXPECT_EQ(first, store(loaded.GetRoot()));
}

// Archives are outside input: a slider keeps only its own style bits, a
// nesting too deep or a pane count past reason is refused, a short archive
// is an end-of-file error.
TEST(LayoutTreeTest, LoadingChecksTheArchive)
{
    TreeSite site;
    auto archive = [](std::initializer_list<int> values) {
        std::vector<BYTE> bytes;
        for (int v : values)
            for (int i = 0; i < 4; ++i)
                bytes.push_back(BYTE(unsigned(v) >> (8 * i)));
        return bytes;
    };
    {
        // id, max extent, rect, visible, style, thickness, default, offsets
        std::vector<BYTE> bytes = archive({77, -1, 10, 0, 14, 300, 1, int(0xFFFFFFFF), 4, 0, 0, 0});
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        CZUDPSlider* pSlider = new CZUDPSlider;
        pSlider->Init(FALSE, &site.frame);
        pSlider->Serialize(ar);
        ASSERT_NE(nullptr, pSlider->m_hWnd);
        EXPECT_EQ(DWORD(CZUDPSlider::kHorizontal | CZUDPSlider::kVertical | CZUDPSlider::kVisibleBit),
                  pSlider->GetSliderStyle());
        EXPECT_EQ(DWORD(0), pSlider->GetStyle() & (WS_POPUP | WS_DISABLED | WS_CAPTION | WS_MAXIMIZE));
        pSlider->DestroyWindow();
    }
    struct Row {
        const char* name;
        std::vector<BYTE> bytes;
        int cause;
    } rows[] = {
        {"short", archive({0, 0}), CArchiveException::endOfFile},
        {"a tabbed-pane record cut short", archive({-1}), CArchiveException::endOfFile},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        CZUDPBarContainer node(site.Manager());
        CMemFile file(row.bytes.data(), UINT(row.bytes.size()));
        CArchive ar(&file, CArchive::load);
        try {
            node.Serialize(ar);
            ADD_FAILURE() << "loaded";
        } catch (CArchiveException* e) {
            EXPECT_EQ(row.cause, e->m_cause);
            e->Delete();
        }
    }
    {
        std::vector<int> values;
        for (int i = 0; i <= CZUDPBarContainer::kMaxLoadDepth + 1; ++i) {
            values.insert(values.end(), {0, 0, 0, 1});
        }
        std::vector<BYTE> bytes;
        for (int v : values)
            for (int i = 0; i < 4; ++i)
                bytes.push_back(BYTE(unsigned(v) >> (8 * i)));
        CZUDPBarContainer node(site.Manager());
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        EXPECT_THROW(node.Serialize(ar), CArchiveException*) << "nesting past the limit";
    }
    {
        // An empty root, then a pane count no layout has.
        std::vector<BYTE> bytes = archive({0, 0, 0, 0, 0, 100000});
        CZUDPBarContainerManager manager;
        manager.Create(&site.frame, nullptr);
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        EXPECT_THROW(manager.Serialize(ar), CArchiveException*);
    }
}

// A node whose parts have no extent yet splits its rectangle in half
// rather than dividing by zero.
TEST(LayoutTreeTest, PartsWithoutExtentSplitInHalf)
{
    TreeSite site;
    CTreePane *a = nullptr, *b = nullptr;
    site.SideBySide(a, b, 204, 100);
    a->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE);
    b->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE);
    HDWP hdwp = nullptr;
    site.Manager()->ResizeTree(CRect(0, 0, 204, 300), hdwp);
    EXPECT_EQ(CRect(0, 0, 102, 300), TreeSite::RectOf(a));
    EXPECT_EQ(CRect(106, 0, 204, 300), TreeSite::RectOf(b));
}

// When the last pane of a part leaves (its node kept, empty), the split
// above gives the other side exactly the freed extent and one slider: the
// remaining pane ends at the tree's edge, not past it.
TEST(LayoutTreeTest, AnEmptiedPartGivesBackItsExtentAndOneSlider)
{
    TreeSite site;
    CTreePane* a = site.Pane(CRect(0, 0, 300, 300), 101);
    CTreePane* b = site.Pane(CRect(0, 0, 100, 100), 102);
    CTreePane* c = site.Pane(CRect(0, 0, 100, 100), 103);
    site.Manager()->AddPane(a);
    ASSERT_TRUE(site.Manager()->InsertPane(b, a, CBRS_ALIGN_RIGHT));
    ASSERT_TRUE(site.Manager()->InsertPane(c, b, CBRS_ALIGN_BOTTOM));
    ASSERT_EQ(CRect(0, 0, 196, 300), TreeSite::RectOf(a));
    ASSERT_EQ(CRect(200, 0, 300, 196), TreeSite::RectOf(b));
    ASSERT_TRUE(site.Manager()->RemovePane(c));
    EXPECT_EQ(CRect(200, 0, 300, 300), TreeSite::RectOf(b)) << "b takes its node";
    ASSERT_TRUE(site.Manager()->RemovePane(b));
    EXPECT_EQ(CRect(0, 0, 300, 300), TreeSite::RectOf(a)) << "a grows by b's width and one slider";
}

// A pane already hidden gave its extent back when it was hidden: when it
// then leaves the tree, the pane beside it keeps its size.
TEST(LayoutTreeTest, AHiddenPaneLeavingGivesBackNothing)
{
    TreeSite site;
    CTreePane* a = site.Pane(CRect(0, 0, 300, 300), 101);
    CTreePane* b = site.Pane(CRect(0, 0, 100, 100), 102);
    CTreePane* c = site.Pane(CRect(0, 0, 100, 100), 103);
    site.Manager()->AddPane(a);
    ASSERT_TRUE(site.Manager()->InsertPane(b, a, CBRS_ALIGN_RIGHT));
    ASSERT_TRUE(site.Manager()->InsertPane(c, b, CBRS_ALIGN_BOTTOM));
    ASSERT_TRUE(site.Manager()->RemovePane(c));
    b->ShowWindow(SW_HIDE);
    site.pDefault->ShowPane(b, FALSE);
    HDWP hdwp = nullptr;
    site.Manager()->ResizeTree(CRect(0, 0, 300, 300), hdwp);
    ASSERT_EQ(CRect(0, 0, 300, 300), TreeSite::RectOf(a));
    ASSERT_TRUE(site.Manager()->RemovePane(b));
    EXPECT_EQ(CRect(0, 0, 300, 300), TreeSite::RectOf(a)) << "a grew again by the hidden pane's width";
}

// A tree shrunk by its shares keeps every part at its minimum (a part
// holding a split at least its slider): the panes and sliders stay inside
// the tree's rectangle, in order, none smaller than it can be.
TEST(LayoutTreeTest, ATreeShrunkByItsSharesKeepsEveryPartAtItsMinimumInsideIt)
{
    struct Row {
        const char* what;
        DWORD dwSubtreeSide;  // where b and c lie beside a
        int aWidth, bWidth, cWidth;
        int newTotal;
    } rows[] = {
        {"b and c pressed thin at the right", CBRS_ALIGN_RIGHT, 280, 6, 6, 150},
        {"b thinner than c at the right", CBRS_ALIGN_RIGHT, 270, 2, 20, 150},
        {"b and c pressed thin at the left", CBRS_ALIGN_LEFT, 280, 6, 6, 150},
        {"to a few pixels more than the minimum", CBRS_ALIGN_RIGHT, 280, 6, 6, 16},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TreeSite site;
        CTreePane* a = site.Pane(CRect(0, 0, 300, 300), 101, CSize(1, 1));
        CTreePane* b = site.Pane(CRect(0, 0, 100, 300), 102, CSize(1, 1));
        CTreePane* c = site.Pane(CRect(0, 0, 100, 300), 103, CSize(1, 1));
        site.Manager()->AddPane(a);
        ASSERT_TRUE(site.Manager()->InsertPane(b, a, row.dwSubtreeSide));
        ASSERT_TRUE(site.Manager()->InsertPane(c, b, CBRS_ALIGN_RIGHT));
        CZUDPBarContainer* pTop = site.Manager()->GetRoot()->GetFirstNode();
        CZUDPBarContainer* pSub = row.dwSubtreeSide == CBRS_ALIGN_RIGHT ? pTop->GetSecondNode() : pTop->GetFirstNode();
        ASSERT_NE(nullptr, pSub);
        // The windows as the user's drags left them, from left to right.
        const int nTotal = row.aWidth + row.bWidth + row.cWidth + 8;
        std::vector<CWnd*> order = row.dwSubtreeSide == CBRS_ALIGN_RIGHT
                                       ? std::vector<CWnd*>{a, pTop->GetSlider(), b, pSub->GetSlider(), c}
                                       : std::vector<CWnd*>{b, pSub->GetSlider(), c, pTop->GetSlider(), a};
        int x = 0;
        for (CWnd* pWnd : order) {
            const int nWidth = pWnd == a ? row.aWidth : pWnd == b ? row.bWidth : pWnd == c ? row.cWidth : 4;
            pWnd->SetWindowPos(nullptr, x, 0, nWidth, 300, SWP_NOZORDER);
            x += nWidth;
        }
        ASSERT_EQ(nTotal, x);
        HDWP hdwp = nullptr;
        site.Manager()->ResizeTree(CRect(0, 0, row.newTotal, 300), hdwp);
        int nEdge = 0;
        for (CWnd* pWnd : order) {
            const CRect rect = TreeSite::RectOf(pWnd);
            EXPECT_EQ(nEdge, rect.left) << "each window starts where the one before ends";
            EXPECT_GE(rect.Width(), pWnd == a || pWnd == b || pWnd == c ? 1 : 4);
            nEdge = rect.right;
        }
        EXPECT_EQ(row.newTotal, nEdge) << "the last window ends at the tree's edge, not past it";
    }
}

// A tree pressed narrower than its parts' minimums together (a frame made
// small) cannot keep them: it splits by the shares, every window inside
// the tree's rectangle and in order, and each part keeps a share of its
// node (none over the whole), so that the tree grown back splits as
// before.  Keeping the first part at its minimum would lay it, the slider
// and the second part out past the tree's edge.
TEST(LayoutTreeTest, ATreeNarrowerThanItsPartsMinimumsSplitsByItsSharesInsideIt)
{
    struct Row {
        const char* what;
        int newTotal;
    } rows[] = {
        {"narrower than both minimums and the slider", 30},
        {"narrower than the first part's minimum and the slider", 15},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TreeSite site;
        CTreePane* a = nullptr;
        CTreePane* b = nullptr;
        site.SideBySide(a, b, 200, 100);  // each at least 20 wide
        CZUDPSlider* pInner = site.Manager()->GetRoot()->GetFirstNode()->GetSlider();
        HDWP hdwp = nullptr;
        site.Manager()->ResizeTree(CRect(0, 0, row.newTotal, 300), hdwp);
        int nEdge = 0;
        for (CWnd* pWnd : std::vector<CWnd*>{a, pInner, b}) {
            const CRect rect = TreeSite::RectOf(pWnd);
            EXPECT_EQ(nEdge, rect.left) << "each window starts where the one before ends";
            EXPECT_LE(rect.left, rect.right);
            nEdge = rect.right;
        }
        EXPECT_EQ(row.newTotal, nEdge) << "the last window ends at the tree's edge, not past it";
        for (CTreePane* pPane : {a, b}) {
            EXPECT_GT(pPane->GetLastPercent(), 0);
            EXPECT_LT(pPane->GetLastPercent(), 100);
        }
        site.Manager()->ResizeTree(CRect(0, 0, 200, 300), hdwp);
        EXPECT_NEAR(100, TreeSite::RectOf(a).Width(), 8) << "grown back, the split is where it was";
    }
}

// A pane hidden in its group is not laid out with the group: when the
// pane beside its node leaves (hidden or taken out) or comes back to its
// recent place, the node's room is what shows and what the leaving pane
// held, not the hidden pane's old place.
TEST(LayoutTreeTest, AHiddenPanesOldPlaceIsNoRoomWhenThePaneBesideItsNodeLeavesOrComesBack)
{
    enum class Way { kHidden, kTakenOut, kBackAtItsRecentPlace };
    for (const Way way : {Way::kHidden, Way::kTakenOut, Way::kBackAtItsRecentPlace}) {
        SCOPED_TRACE(way == Way::kHidden     ? "a hidden"
                     : way == Way::kTakenOut ? "a taken out of the tree"
                                             : "a back at its recent place");
        TreeSite site;
        CTreePane* a = site.Pane(CRect(0, 0, 300, 300), 101);
        CTreePane* b = site.Pane(CRect(0, 0, 100, 300), 102);
        CTreePane* c = site.Pane(CRect(0, 0, 100, 300), 103);
        site.Manager()->AddPane(a);
        ASSERT_TRUE(site.Manager()->InsertPane(b, a, CBRS_ALIGN_RIGHT));
        ASSERT_TRUE(site.Manager()->InsertPane(c, b, CBRS_ALIGN_RIGHT));
        c->ShowWindow(SW_HIDE);
        site.pDefault->ShowPane(c, FALSE);
        const CRect rectHidden = TreeSite::RectOf(c);
        HDWP hdwp = nullptr;
        site.Manager()->ResizeTree(CRect(0, 0, 200, 300), hdwp);
        ASSERT_EQ(rectHidden, TreeSite::RectOf(c)) << "the hidden pane kept its place as the tree shrank";
        ASSERT_GT(rectHidden.right, 200);
        if (way == Way::kHidden) {
            a->ShowWindow(SW_HIDE);
            site.pDefault->ShowPane(a, FALSE);
        } else {
            site.Manager()->StorePaneRecentPlace(a);
            ASSERT_TRUE(site.Manager()->RemovePane(a));
        }
        if (way != Way::kBackAtItsRecentPlace) {
            EXPECT_EQ(CRect(0, 0, 200, 300), TreeSite::RectOf(b)) << "b took the hidden pane's old place too";
            continue;
        }
        ASSERT_EQ(a, site.pDefault->AddPaneAtRecentPlace(a));
        EXPECT_EQ(0, TreeSite::RectOf(a).left);
        EXPECT_EQ(TreeSite::RectOf(a).right + 4, TreeSite::RectOf(b).left);
        EXPECT_EQ(200, TreeSite::RectOf(b).right) << "b reaches out to the hidden pane's old place";
    }
}

// An inner slider is never written with a tree of its own.  A stored one
// that says it has one is a damaged archive and is refused, however deep
// the trees nest (each level would otherwise start the depth count anew
// and leave a slider window behind).
TEST(LayoutTreeTest, AnInnerSliderWithATreeOfItsOwnIsRefused)
{
    const auto sliderWindows = [](CWnd& frame) {
        int n = 0;
        for (HWND h = ::GetWindow(frame.GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
            n += DYNAMIC_DOWNCAST(CZUDPSlider, CWnd::FromHandlePermanent(h)) != nullptr;
        return n;
    };
    for (const int nLevels : {1, 100}) {
        SCOPED_TRACE(nLevels);
        TreeSite site;
        const int nBefore = sliderWindows(site.frame);
        // Each level: a node with two empty parts and an inner slider that
        // claims a tree (the next level); the innermost slider has none.
        // The tail closes every level as a well-formed archive would.
        std::vector<int> values;
        for (int i = 0; i <= nLevels; ++i)
            values.insert(values.end(), {0, 0, 5, 5, -1, 0, 0, 4, 300, 1, int(CZUDPSlider::kVertical), 4,
                                         i < nLevels ? 1 : 0, 0, 0});
        values.insert(values.end(), {0, 0});
        for (int i = 0; i < nLevels; ++i)
            values.insert(values.end(), {0, 0, 0});
        std::vector<BYTE> bytes;
        for (int v : values)
            for (int i = 0; i < 4; ++i)
                bytes.push_back(BYTE(unsigned(v) >> (8 * i)));
        CZUDPBarContainer node(site.Manager());
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        EXPECT_THROW(node.Serialize(ar), CArchiveException*);
        EXPECT_EQ(nullptr, node.GetSlider());
        EXPECT_EQ(nBefore, sliderWindows(site.frame)) << "a slider window of the refused archive is left";
    }
}

// A module without the split cursors shows the system's size cursors over
// a slider rather than no pointer at all.
TEST(LayoutTreeTest, SplitCursorFallsBackToTheSystemSizeCursors)
{
    TreeSite site;
    CTreePane* a = site.Pane(CRect(0, 0, 200, 300), 101);
    CTreePane* b = site.Pane(CRect(0, 0, 100, 100), 102);
    site.Manager()->AddPane(a);
    ASSERT_TRUE(site.Manager()->InsertPane(b, a, CBRS_ALIGN_BOTTOM));
    CZUDPSlider* pHorizontal = site.Manager()->GetRoot()->GetFirstNode()->GetSlider();
    // A resource module without the split cursors.
    const HINSTANCE hOld = AfxGetResourceHandle();
    AfxSetResourceHandle(::GetModuleHandleA("kernel32.dll"));
    CZUDPSlider::ReloadCursors();
    struct Row {
        CZUDPSlider* pSlider;
        LPCSTR cursor;
    } rows[] = {{site.pDefault, IDC_SIZEWE}, {pHorizontal, IDC_SIZENS}};
    for (const Row& row : rows) {
        ::SetCursor(nullptr);
        EXPECT_TRUE(row.pSlider->SendMessage(WM_SETCURSOR, WPARAM(row.pSlider->m_hWnd),
                                             MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
        EXPECT_EQ(::LoadCursorA(nullptr, row.cursor), ::GetCursor());
    }
    AfxSetResourceHandle(hOld);
    CZUDPSlider::ReloadCursors();
}

namespace {

// A group's subtree (a beside b, under the root) that a recent-place
// record of b counts, and, for a damaged layout, a pane bound to the group
// whose tree does not name it: it lies in the root beside the subtree.
struct RecordedSubtree {
    TreeSite site;
    CTreePane* a = nullptr;
    CTreePane* b = nullptr;
    CZUDPBarContainer* pNode = nullptr;  // the subtree, b's recorded node
    CZUDPBarContainer* pRoot = nullptr;

    RecordedSubtree()
    {
        site.SideBySide(a, b, 200, 60);
        site.Manager()->StorePaneRecentPlace(b);
        pNode = b->GetRecentDockInfo().GetRecentContainer(TRUE);
        pRoot = site.Manager()->GetRoot();
    }
    CTreePane* StrayPane()
    {
        CTreePane* c = site.Pane(CRect(0, 0, 100, 300), 103);
        site.Manager()->AddPane(c);
        return c;
    }
    // The record lets go of its node; done while the parent still lives
    // when the subtree was cut loose from the tree.
    void LetTheRecordGo()
    {
        b->GetRecentDockInfo().m_recentDockedInfo.ReleaseNodes();
        EXPECT_EQ(nullptr, b->GetRecentDockInfo().GetRecentContainer(TRUE));
    }
    // The tree torn down with its group: the node the record counts is
    // parked, not freed under the record.
    void TearDownTheTree()
    {
        const int before = CZUDPBarContainer::GetReleasedCount();
        site.pDefault->DestroyWindow();
        EXPECT_EQ(before + 1, CZUDPBarContainer::GetReleasedCount());
        EXPECT_TRUE(pNode->IsReleased());
    }
};

} // namespace

// A tree torn down while a recent-place record counts one of its nodes
// parks that node rather than freeing it under the record.
TEST(LayoutTreeTest, ATornDownTreeParksTheNodesRecordsCount)
{
    RecordedSubtree tree;
    ASSERT_NE(nullptr, tree.pNode);
    tree.TearDownTheTree();
    EXPECT_EQ(nullptr, tree.pNode->GetFirstPane());
    EXPECT_EQ(nullptr, tree.b->GetDefaultSlider()) << "the pane's link went with the slider's window";
    tree.LetTheRecordGo();
}

// A pane handed to a group whose tree does not name it (a damaged layout
// binds it there) lies in the root beside the group's subtree.  Taken out
// again, it leaves the subtree in the tree: torn down with the tree, the
// node a record counts is parked, and the record lets go of it safely.
TEST(LayoutTreeTest, APaneTakenOutBesideASubtreeLeavesTheSubtreeInTheTree)
{
    RecordedSubtree tree;
    ASSERT_NE(nullptr, tree.pNode);
    ASSERT_EQ(tree.pRoot, tree.pNode->GetParentNode());
    CTreePane* c = tree.StrayPane();
    ASSERT_TRUE(tree.site.Manager()->RemovePane(c));
    if (tree.pRoot->GetFirstNode() != tree.pNode) {
        tree.LetTheRecordGo();
        FAIL() << "the subtree left the tree with the pane taken out beside it";
    }
    tree.TearDownTheTree();
    EXPECT_EQ(nullptr, tree.pNode->GetParentNode());
    tree.LetTheRecordGo();
}

// A pane docked beside a pane that lies in the root beside a group's
// subtree (a damaged layout bound it there) leaves the subtree in the
// tree: it goes into the new node beside that pane, and is torn down with
// the tree (the node a record counts is parked, and the record lets go of
// it safely).
TEST(LayoutTreeTest, APaneDockedBesideAPaneLyingBesideASubtreeLeavesTheSubtreeInTheTree)
{
    RecordedSubtree tree;
    ASSERT_NE(nullptr, tree.pNode);
    ASSERT_EQ(tree.pRoot, tree.pNode->GetParentNode());
    CTreePane* c = tree.StrayPane();
    ASSERT_EQ(tree.pNode, tree.pRoot->GetFirstNode()) << "the stray pane lies beside the subtree";
    CTreePane* d = tree.site.Pane(CRect(0, 0, 100, 300), 104);
    ASSERT_TRUE(tree.site.Manager()->InsertPane(d, c, CBRS_ALIGN_RIGHT));
    if (tree.pRoot->FindNode(tree.pNode, 3) != tree.pNode) {
        tree.LetTheRecordGo();
        FAIL() << "the subtree left the tree as a pane docked beside the stray one";
    }
    tree.TearDownTheTree();
    tree.LetTheRecordGo();
}

// A pane comes back to its node after the node's panes and slider went to
// another tree (the node keeps the slider's place to make it again), while
// a tabbed pane holds the part it left: it goes into those tabs, and the
// slider made again for it does not show with nothing beside it.
TEST(LayoutTreeTest, ASliderMadeAgainForAPaneThatJoinsTabsShowsOnlyWithAPartBesideIt)
{
    TreeSite site;
    CTreePane *a = nullptr, *b = nullptr;
    site.SideBySide(a, b, 200, 60);
    CZUDPBarContainer* pNode = site.Manager()->GetRoot()->GetFirstNode();
    site.Manager()->StorePaneRecentPlace(b);
    ASSERT_EQ(pNode, b->GetRecentDockInfo().GetRecentContainer(TRUE));
    // The node's panes and slider go to another tree, which this one's
    // list no longer names; b is no longer this group's.
    std::unique_ptr<CZUDPBarContainer> pMoved(pNode->Copy(nullptr));
    ASSERT_EQ(nullptr, pNode->GetSlider());
    ASSERT_NE(0, pNode->GetSavedSliderStyle());
    site.Manager()->RemovePane(a);
    site.Manager()->RemovePane(b);
    b->SetDefaultSlider(nullptr);
    auto* pTabs = new CZUDPTabbedControlBar(TRUE);  // deletes itself with its window
    ASSERT_TRUE(pTabs->CreateBar("Tabs", &site.frame, CRect(64, 0, 200, 300), TRUE, 105, WS_CHILD | WS_VISIBLE,
                                 0x20, 0x0F));
    pTabs->SetDefaultSlider(site.pDefault);
    pNode->SetPane(pTabs, FALSE);
    site.Manager()->ReplacePane(nullptr, pTabs);

    EXPECT_EQ(pTabs, site.Manager()->AddPaneAtRecentPlace(b, pNode)) << "b did not go into the tabs";
    EXPECT_EQ(b->GetParentTabbedBar(), pTabs);
    ASSERT_NE(nullptr, pNode->GetSlider()) << "the node's slider was not made again";
    EXPECT_FALSE(pNode->GetSlider()->IsWindowVisible()) << "the slider made again shows with nothing beside it";
    b->GetRecentDockInfo().m_recentDockedInfo.ReleaseNodes();
}

// A pane put in the place of another while it is in the tree already
// leaves its own place: it is listed once, and held by one part.
TEST(LayoutTreeTest, APaneReplacingAnotherWhileListedIsListedAndHeldOnce)
{
    TreeSite site;
    CTreePane *a = nullptr, *b = nullptr;
    site.SideBySide(a, b, 200, 60);
    CZUDPBarContainer* pNode = site.Manager()->GetRoot()->GetFirstNode();
    ASSERT_TRUE(site.Manager()->ReplacePane(a, b));
    const CObList& panes = site.Manager()->GetPanes();
    int nListed = 0;
    for (POSITION pos = panes.GetHeadPosition(); pos != nullptr;)
        nListed += panes.GetNext(pos) == b ? 1 : 0;
    EXPECT_EQ(1, nListed) << "b is listed " << nListed << " times";
    EXPECT_FALSE(site.Manager()->IsPaneListed(a));
    EXPECT_EQ(b, pNode->GetFirstPane()) << "b does not hold a's part";
    EXPECT_EQ(nullptr, pNode->GetSecondPane()) << "b still holds its own part too";
    EXPECT_FALSE(pNode->GetSlider()->IsWindowVisible()) << "the slider shows with nothing beside b";
}

// A part that held nothing (its panes pinned away, the records keeping
// its node) takes back, as a pane returns to it, the share of the node
// above that it kept, on either side: the part that shows beside it gives
// that up, not all its room down to its minimum.
TEST(LayoutTreeTest, APaneBackInAPartThatHeldNothingTakesTheShareThePartKept)
{
    for (const DWORD dwSide : {DWORD(CBRS_ALIGN_RIGHT), DWORD(CBRS_ALIGN_LEFT)}) {
        SCOPED_TRACE(dwSide == CBRS_ALIGN_RIGHT ? "the part at the right" : "the part at the left");
        TreeSite site;
        CTreePane* a = site.Pane(CRect(0, 0, 300, 300), 101);
        CTreePane* b = site.Pane(CRect(0, 0, 100, 100), 102);
        CTreePane* c = site.Pane(CRect(0, 0, 100, 100), 103);
        site.Manager()->AddPane(a);
        ASSERT_TRUE(site.Manager()->InsertPane(b, a, dwSide));
        ASSERT_TRUE(site.Manager()->InsertPane(c, b, CBRS_ALIGN_BOTTOM));
        const CRect rectPart = TreeSite::RectOf(b);
        BOOL bFirst = FALSE;
        CZUDPBarContainer* pPart = site.Manager()->FindNodeOf(b, bFirst);
        ASSERT_NE(nullptr, pPart);
        for (CTreePane* pAway : {b, c}) {
            site.Manager()->StorePaneRecentPlace(pAway);
            ASSERT_TRUE(site.Manager()->RemovePane(pAway));
        }
        ASSERT_EQ(CRect(0, 0, 300, 300), TreeSite::RectOf(a)) << "a took the part's room";
        ASSERT_EQ(b, site.pDefault->AddPaneAtRecentPlace(b));
        const CRect rectBack = TreeSite::RectOf(b);
        EXPECT_NEAR(rectPart.left, rectBack.left, 1) << "b comes back as wide as its part was, not over a";
        EXPECT_NEAR(rectPart.right, rectBack.right, 1);
        const CRect rectA = TreeSite::RectOf(a);
        EXPECT_GE(rectA.Width(), 190) << "a gives up the part's share only";
        CRect rectOverlap;
        EXPECT_FALSE(rectOverlap.IntersectRect(&rectA, &rectBack)) << "a and b do not overlap";
    }
}

// What is left of a node that lets itself go (no record holds it, one part
// left) takes the node's share of its parent: a sub-node of closed panes,
// shown again, takes the room the node had.  A closed pane alone in its
// node keeps the node: shown again it takes the node's share, which its own
// share, of the node, capped at half as a pane shown is, would not give.
TEST(LayoutTreeTest, APartLeftAloneInItsNodeComesBackWithTheNodesShare)
{
    for (const bool bSubNode : {true, false}) {
        SCOPED_TRACE(bSubNode ? "a sub-node of closed panes" : "a closed pane");
        TreeSite site;
        CTreePane* a = site.Pane(CRect(0, 0, 300, 300), 101);
        CTreePane* b = site.Pane(CRect(0, 0, 100, 100), 102);
        CTreePane* c = site.Pane(CRect(0, 0, 100, 100), 103);
        CTreePane* d = site.Pane(CRect(0, 0, 100, 100), 104);
        site.Manager()->AddPane(a);
        ASSERT_TRUE(site.Manager()->InsertPane(b, a, CBRS_ALIGN_RIGHT));
        ASSERT_TRUE(site.Manager()->InsertPane(c, b, CBRS_ALIGN_BOTTOM));
        if (bSubNode) {
            ASSERT_TRUE(site.Manager()->InsertPane(d, c, CBRS_ALIGN_BOTTOM));
        }
        // The user drags the group's first slider: the right part takes 65 %.
        CZUDPBarContainer* pTop = site.Manager()->GetRoot()->GetFirstNode();
        ASSERT_NE(nullptr, pTop);
        HDWP hdwp = nullptr;
        pTop->MoveSplitter(100 - TreeSite::RectOf(pTop->GetSlider()).left, hdwp);
        pTop->GetSlider()->SetWindowPos(nullptr, 100, 0, 4, 300, SWP_NOZORDER);
        site.Manager()->GetRoot()->StorePercentages();
        ASSERT_EQ(104, TreeSite::RectOf(b).left);
        const CRect rectRight(104, 0, 300, 300);
        c->ShowBar(FALSE, TRUE, FALSE);
        if (bSubNode)
            d->ShowBar(FALSE, TRUE, FALSE);
        // b leaves for good; the tree lets its empty nodes go, as a save
        // does, and the frame lays the group out: a takes the whole.
        ASSERT_TRUE(site.Manager()->RemovePane(b));
        site.Manager()->ReleaseEmptyNodesForWriting();
        site.Manager()->ResizeTree(CRect(0, 0, 300, 300), hdwp);
        ASSERT_EQ(CRect(0, 0, 300, 300), TreeSite::RectOf(a));
        c->ShowBar(TRUE, TRUE, FALSE);
        if (bSubNode)
            d->ShowBar(TRUE, TRUE, FALSE);
        site.Manager()->ResizeTree(CRect(0, 0, 300, 300), hdwp);
        CRect rectShown = TreeSite::RectOf(c);
        if (bSubNode) {
            const CRect rectD = TreeSite::RectOf(d);
            rectShown.UnionRect(&rectShown, &rectD);
        }
        EXPECT_NEAR(rectRight.left, rectShown.left, 2) << "the right part comes back as wide as it was";
        EXPECT_EQ(rectRight.right, rectShown.right);
        EXPECT_NEAR(100, TreeSite::RectOf(a).right, 2);
    }
}
