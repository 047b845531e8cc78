// The docking guides: which markers show, where they stand, which one a
// point hits, the central group's size per look and the placement preview.
#include "framework/win/BarStyles.h"
#include "tests/common/DrawingTest.h"
#include "tests/common/ui/SmartGuides.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPSmartDockingManager.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <gtest/gtest.h>

#include <memory>

using trovtest::DibCanvas;

namespace {

// Sets a look for the guides (through the docking mode) and puts the
// library-wide guide settings back afterwards: making a central group
// writes its look's group size into them.
struct GuideLook {
    // Has to stand before the GuideFrame in a test: the look must be set before the guides are
    // made, and the frame, declared later, is destroyed first, before the settings go back.
    explicit GuideLook(int nTheme)
    {
        if (nTheme > 0)
            CZUDPDockManager::SetGlobalDockMode(128, nTheme);
    }
    // Puts back fixed values, not ones saved by the constructor, and does so even when nTheme was
    // 0. A test that changes another guide setting needs a line here, or the change leaks into the
    // tests after it.
    ~GuideLook()
    {
        CZUDPDockManager::SetGlobalDockMode(2);
        g_smartDockingVariant = 0;
        CZUDPSmartDockingParams& p = g_smartDockingParams;
        p.m_nGroupWidth = p.m_nGroupHeight = 93;
        p.m_nGroupMargin = 5;
        // One slot for each kind of marker. The side marker and the central arrow of the same
        // direction share a slot.
        for (int i = 0; i < 5; ++i)
            p.m_uiMarkerBmpResID[i] = p.m_uiMarkerLightBmpResID[i] = 0;
        g_tabbedBarTabsOnTop = FALSE;
    }
};

// A frame whose client area is 600 by 400 at (100, 100), with its guides.
struct GuideFrame {
    CZUDPFrameWnd frame;
    // Works with two coordinate systems: SetOuterRect takes client points of the frame, while
    // MoveCentralGroup and OnMouseMove take screen points.
    CZUDPSmartDockingManager guides;
    CWnd dragged;

    GuideFrame()
    {
        // A popup without caption or border, so the client area fills the window and client (0, 0)
        // is screen (100, 100).
        frame.CreateEx(0, nullptr, "guides", WS_POPUP | WS_VISIBLE, CRect(100, 100, 700, 500), nullptr, 0);
        // Not visible: it only plays the part of a dragged window that is not a floating pane
        // frame.
        dragged.CreateEx(0, AfxRegisterWndClass(0), "dragged", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0);
        guides.Create(&frame);
        guides.SetOuterRect(CRect(0, 0, 600, 400));
    }
    ~GuideFrame()
    {
        // The guides go first, while the frame they were created for still has its window.
        guides.Destroy();
        dragged.DestroyWindow();
        frame.DestroyWindow();
    }
    // The group centred on the frame's client area, every arrow on.
    void ShowGroup(int nCentreMode = 1, DWORD dwSides = CBRS_ALIGN_ANY)
    {
        // nCentreMode 0 turns the centre off and 1 turns it on; dwSides selects the arrows that
        // can be hit.
        guides.MoveCentralGroup(CRect(100, 100, 700, 500), nCentreMode, dwSides);
        guides.ShowCentralGroup(TRUE, dwSides);
    }
    // The middle of a marker's image on the screen.
    CPoint MarkerCentre(int nIndex) { return trovtest::GuideMarkerCentre(guides, nIndex); }
    // Moves the mouse to a screen point and returns the marker found there, or -1. The marker
    // stays current and highlighted until the next move, so some tests call this just for that
    // effect.
    int HitAt(CPoint pt)
    {
        guides.OnMouseMove(pt);
        return guides.m_nMarker;
    }
};

// A docking pane floating alone in a frame, dockable at some sides.
struct FloatingPane {
    CZUDPMiniFrameWnd frame;
    CZUDPDockingControlBar pane;

    FloatingPane(CWnd& owner, DWORD dwSides)
    {
        frame.CreateFrame("floating", WS_VISIBLE, CRect(300, 600, 500, 700), &owner);
        pane.CreatePane(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 180, 80), &frame, 4200);
        pane.SetDockableSides(dwSides);
        // Makes the pane the frame's single visible bar, which is where ShowGuides finds the sides
        // allowed for a floating frame.
        frame.AddHostedBar(&pane);
    }
    ~FloatingPane()
    {
        // The pane leaves the frame's bars before its window is destroyed, so the frame does not
        // keep a bar without a window.
        frame.RemoveHostedBar(&pane, FALSE);
        pane.DestroyWindow();
        if (frame.m_hWnd != nullptr)
            frame.DestroyWindow();
    }
};

BOOL IsMarkerShown(CZUDPSmartDockingManager& guides, int nIndex)
{
    return guides.GetMarker(nIndex)->GetWnd().IsWindowVisible();
}

}  // namespace

TEST(SmartDockingGuidesTest, OnlyThePaneDockableSidesShowTheirMarkers)
{
    GuideLook look(1);
    GuideFrame f;
    FloatingPane floating(f.frame, CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    // If the frame did not report its pane, the sides checked below would not be the pane's.
    ASSERT_EQ(&floating.pane, floating.frame.GetSingleVisibleBar());

    f.guides.ShowGuides(&floating.frame);
    EXPECT_EQ(DWORD(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT), f.guides.GetAllowedSides());
    // Indices 0 and 1 are the left and right side markers, 2 and 3 the top and bottom ones.
    const BOOL expected[4] = {TRUE, TRUE, FALSE, FALSE};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], IsMarkerShown(f.guides, i)) << i;
    // Hidden with Ctrl and shown again: still only those two.
    f.guides.ShowMarkers(FALSE);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(IsMarkerShown(f.guides, i)) << i;
    f.guides.ShowMarkers(TRUE);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], IsMarkerShown(f.guides, i)) << i;
    // A hidden marker is never hit.
    EXPECT_EQ(-1, f.HitAt(f.MarkerCentre(kGuideSideTop)));
    EXPECT_EQ(kGuideSideLeft, f.HitAt(f.MarkerCentre(kGuideSideLeft)));
    f.guides.HideGuides();
    // The left marker was hit just before, so the -1 here shows that HideGuides itself clears the
    // current marker.
    EXPECT_EQ(-1, f.guides.m_nMarker);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(IsMarkerShown(f.guides, i)) << i;

    // Any other dragged window may dock at every side.
    f.guides.ShowGuides(&f.dragged);
    // The sides are worked out afresh at each ShowGuides; the pane's left and right do not linger
    // from the first run.
    EXPECT_EQ(DWORD(CBRS_ALIGN_ANY), f.guides.GetAllowedSides());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(IsMarkerShown(f.guides, i)) << i;
}

// A marker is centred along its edge by half its size, rounded down. The right marker of look 1
// stands at x = 600 - 31 - 16 = 553 and y = 200 - 29 / 2 = 186 in the client area, which is (653,
// 286) on the screen.
TEST(SmartDockingGuidesTest, SideMarkersStandSixteenPixelsInsideTheEdgesAtTheirBitmapSize)
{
    struct Case {
        int theme;
        int index;
        CSize size;
        CPoint topLeft;  // in the frame's client area of 600 by 400 at (100, 100)
    } cases[] = {
        {1, kGuideSideLeft, CSize(31, 29), CPoint(16, 200 - 14)},
        {1, kGuideSideRight, CSize(31, 29), CPoint(600 - 31 - 16, 200 - 14)},
        {1, kGuideSideTop, CSize(29, 31), CPoint(300 - 14, 16)},
        {1, kGuideSideBottom, CSize(29, 31), CPoint(300 - 14, 400 - 31 - 16)},
        {2, kGuideSideLeft, CSize(36, 35), CPoint(16, 200 - 17)},
        {2, kGuideSideBottom, CSize(35, 36), CPoint(300 - 17, 400 - 36 - 16)},
    };
    // Look and frame are made anew for each case, because the look has to be in force before the
    // guides are created.
    for (const Case& c : cases) {
        GuideLook look(c.theme);
        GuideFrame f;
        f.guides.ShowGuides(&f.dragged);
        CZUDPSmartDockingMarker* pMarker = f.guides.GetMarker(c.index);
        CRect rect;
        pMarker->GetWnd().GetWindowRect(&rect);
        EXPECT_EQ(c.size, pMarker->GetSize()) << c.theme << "/" << c.index;
        EXPECT_EQ(CRect(c.topLeft + CPoint(100, 100), c.size), rect) << c.theme << "/" << c.index;
        EXPECT_TRUE(pMarker->GetWnd().GetExStyle() & WS_EX_TOPMOST);
    }
}

TEST(SmartDockingGuidesTest, CentralGroupTakesItsLooksSizeAndMargin)
{
    struct Case {
        int theme;
        int size;
        int margin;
    } cases[] = {{1, 88, 9}, {2, 110, 5}};
    for (const Case& c : cases) {
        GuideLook look(c.theme);
        GuideFrame f;
        EXPECT_EQ(c.theme, GetSmartDockingTheme());
        // Read after the GuideFrame exists: creating the guides is what writes the look's size and
        // margin into the shared settings.
        EXPECT_EQ(c.size, g_smartDockingParams.m_nGroupWidth) << c.theme;
        EXPECT_EQ(c.size, g_smartDockingParams.m_nGroupHeight) << c.theme;
        EXPECT_EQ(c.margin, g_smartDockingParams.m_nGroupMargin) << c.theme;
        CRect rect;
        f.guides.GetCentralGroup()->GetWnd().GetClientRect(&rect);
        EXPECT_EQ(CSize(c.size, c.size), rect.Size()) << c.theme;
        // The left arrow at the left edge, the bottom arrow at the bottom.
        auto* pLeft = static_cast<CZUDPSDCentralGroupMarker*>(f.guides.GetMarker(kGuideCentralLeft));
        // The cast holds just for markers of the central group, since GetMarker returns the base
        // type for side markers too.
        auto* pBottom = static_cast<CZUDPSDCentralGroupMarker*>(f.guides.GetMarker(kGuideCentralBottom));
        // Offsets count from the group's top left corner. An arrow 29 high in the group of 88
        // would start at y = (88 - 29) / 2 = 29.
        EXPECT_EQ(CPoint(0, (c.size - pLeft->GetSize().cy) / 2), pLeft->GetOffset()) << c.theme;
        EXPECT_EQ(CPoint((c.size - pBottom->GetSize().cx) / 2, c.size - pBottom->GetSize().cy), pBottom->GetOffset())
            << c.theme;
    }
}

TEST(SmartDockingGuidesTest, EachMarkerIsHitAtItsImageAndNothingElsewhere)
{
    for (int theme : {1, 2}) {
        GuideLook look(theme);
        GuideFrame f;
        f.guides.ShowGuides(&f.dragged);
        f.ShowGroup();
        for (int i = 0; i < kGuideMarkerCount; ++i) {
            // The loop below checks the highlight this move leaves behind: marker i has it, and
            // the marker hit in the round before has lost it.
            EXPECT_EQ(i, f.HitAt(f.MarkerCentre(i))) << theme << "/" << i;
            for (int j = 0; j < kGuideMarkerCount; ++j)
                EXPECT_EQ(i == j, f.guides.GetMarker(j)->IsHighlighted()) << theme << "/" << i << "/" << j;
        }
        // Inside the frame but on no marker; the group's corner, outside
        // the diamond.
        EXPECT_EQ(-1, f.HitAt(CPoint(200, 150))) << theme;
        // The point lies within the group's square window, so the hit test has to go by the
        // diamond's shape and not by the window's rectangle.
        EXPECT_EQ(-1, f.HitAt(f.guides.GetCentralGroup()->GetScreenPos() + CPoint(1, 1))) << theme;
        // A miss must also take away the highlight of the last marker hit in the loop.
        for (int j = 0; j < kGuideMarkerCount; ++j)
            EXPECT_FALSE(f.guides.GetMarker(j)->IsHighlighted()) << theme << "/" << j;
    }
}

TEST(SmartDockingGuidesTest, DisabledCentreAndArrowsAreNotHit)
{
    GuideLook look(1);
    GuideFrame f;
    f.guides.ShowGuides(&f.dragged);
    // The centre is off and two arrows are left out, yet the group itself is shown; being visible
    // is not enough for a part to be hit.
    f.ShowGroup(0, CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP);
    EXPECT_FALSE(f.guides.GetCentralGroup()->IsCentreEnabled());
    EXPECT_EQ(-1, f.HitAt(f.MarkerCentre(kGuideCentre)));
    EXPECT_FALSE(f.guides.GetMarker(kGuideCentre)->IsHighlighted());
    EXPECT_EQ(kGuideCentralLeft, f.HitAt(f.MarkerCentre(kGuideCentralLeft)));
    EXPECT_EQ(kGuideCentralTop, f.HitAt(f.MarkerCentre(kGuideCentralTop)));
    EXPECT_EQ(-1, f.HitAt(f.MarkerCentre(kGuideCentralRight)));
    EXPECT_EQ(-1, f.HitAt(f.MarkerCentre(kGuideCentralBottom)));

    // Centre mode -1 keeps the centre as it is; 1 turns it on.
    f.guides.MoveCentralGroup(CRect(110, 110, 710, 510), -1, CBRS_ALIGN_ANY);
    EXPECT_FALSE(f.guides.GetCentralGroup()->IsCentreEnabled());
    // The group is still shown from before, so the move alone makes the centre available again.
    f.guides.MoveCentralGroup(CRect(100, 100, 700, 500), 1, CBRS_ALIGN_ANY);
    EXPECT_EQ(kGuideCentre, f.HitAt(f.MarkerCentre(kGuideCentre)));
}

TEST(SmartDockingGuidesTest, CentralArrowWinsOverTheSideMarkerUnderIt)
{
    GuideLook look(1);
    GuideFrame f;
    f.guides.ShowGuides(&f.dragged);
    f.ShowGroup();
    const CPoint ptSide = f.MarkerCentre(kGuideSideLeft);
    // Move the group so that its left arrow covers the left side marker.
    const CPoint ptArrow = f.MarkerCentre(kGuideCentralLeft);
    // The rectangle passed to MoveCentralGroup serves to centre the group, so shifting it by this
    // much shifts each arrow by the same amount.
    const CPoint shift = ptSide - ptArrow;
    f.guides.MoveCentralGroup(CRect(100 + shift.x, 100 + shift.y, 700 + shift.x, 500 + shift.y), 1,
                              CBRS_ALIGN_ANY);
    // Confirms that the two markers really overlap; without that the next check would say nothing
    // about which one wins.
    EXPECT_EQ(ptSide, f.MarkerCentre(kGuideCentralLeft));
    EXPECT_EQ(kGuideCentralLeft, f.HitAt(ptSide));
    EXPECT_FALSE(f.guides.GetMarker(kGuideSideLeft)->IsHighlighted());
    // With the group hidden the side marker takes the point.
    f.guides.ShowCentralGroup(FALSE, CBRS_ALIGN_ANY);
    EXPECT_EQ(kGuideSideLeft, f.HitAt(ptSide));
}

TEST(SmartDockingGuidesTest, HiddenGuidesDockNowhere)
{
    // Ctrl hides the markers and the group: the places where they stood
    // are not hit, so a drop there does not dock.
    GuideLook look(1);
    GuideFrame f;
    f.guides.ShowGuides(&f.dragged);
    f.ShowGroup();
    // Both points are taken while the guides are shown, so the same places can be tried again once
    // they are hidden.
    const CPoint ptArrow = f.MarkerCentre(kGuideCentralRight);
    const CPoint ptSide = f.MarkerCentre(kGuideSideBottom);
    f.guides.ShowMarkers(FALSE);
    EXPECT_FALSE(f.guides.GetCentralGroup()->GetWnd().IsWindowVisible());
    EXPECT_EQ(-1, f.HitAt(ptArrow));
    EXPECT_EQ(-1, f.HitAt(ptSide));
    f.guides.ShowMarkers(TRUE);
    // ShowMarkers brings the central group back along with the side markers; no second ShowGroup
    // is needed.
    EXPECT_EQ(kGuideCentralRight, f.HitAt(ptArrow));
    // Not started: nothing at all.
    f.guides.HideGuides();
    EXPECT_EQ(-1, f.HitAt(ptArrow));
}

TEST(SmartDockingGuidesTest, ApplicationBitmapSelectsTheFirstLook)
{
    GuideLook look(2);
    // Only the left kind has an application bitmap (one of the library's).
    g_smartDockingParams.m_uiMarkerBmpResID[0] = 17035;
    // Made after the bitmap is set, because the look is settled as the guides are created.
    GuideFrame f;
    // One application bitmap is enough to override the requested look 2, so the group has 93 and
    // margin 5 instead of 110 and 5.
    EXPECT_EQ(0, GetSmartDockingTheme());
    EXPECT_EQ(93, g_smartDockingParams.m_nGroupWidth);
    EXPECT_EQ(5, g_smartDockingParams.m_nGroupMargin);
    f.guides.ShowGuides(&f.dragged);
    f.ShowGroup();
    EXPECT_FALSE(f.guides.GetMarker(kGuideSideLeft)->UsesDefaultBitmaps());
    EXPECT_EQ(CSize(31, 29), f.guides.GetMarker(kGuideSideLeft)->GetSize());
    EXPECT_EQ(kGuideSideLeft, f.HitAt(f.MarkerCentre(kGuideSideLeft)));
    // The left arrow of the group takes its image from the same slot as the left side marker.
    EXPECT_EQ(kGuideCentralLeft, f.HitAt(f.MarkerCentre(kGuideCentralLeft)));
    // The other kinds have no image and are never hit.
    for (int i : {kGuideSideRight, kGuideSideTop, kGuideCentralBottom, kGuideCentre}) {
        // A kind without an application bitmap does not fall back on the library's image here; its
        // size is empty, which leaves no point to hit.
        EXPECT_EQ(CSize(0, 0), f.guides.GetMarker(i)->GetSize()) << i;
        EXPECT_EQ(-1, f.HitAt(f.MarkerCentre(i))) << i;
    }
}

TEST(SmartDockingGuidesTest, PlacementPreviewNeedsAHighlightedMarker)
{
    GuideLook look(1);
    GuideFrame f;
    CZUDPSDPlaceMarkerWnd& preview = f.guides.GetPlaceMarker();
    f.guides.ShowGuides(&f.dragged);
    const CRect rectDock(100, 100, 300, 500);
    // No marker has been hit yet, so the request is ignored instead of showing a preview for a
    // drop that would not dock.
    f.guides.ShowPlaceMarker(rectDock);
    EXPECT_FALSE(preview.IsShown());

    // Called for its effect: the left marker becomes the highlighted one, which lets the same
    // request succeed.
    f.HitAt(f.MarkerCentre(kGuideSideLeft));
    f.guides.ShowPlaceMarker(rectDock);
    EXPECT_TRUE(preview.IsShown());
    EXPECT_TRUE(preview.IsWindowVisible());
    CRect rect;
    preview.GetWindowRect(&rect);
    EXPECT_EQ(rectDock, rect);

    // A rectangular preview goes with the markers.
    f.guides.ShowMarkers(FALSE);
    EXPECT_FALSE(preview.IsShown());
    EXPECT_FALSE(preview.IsWindowVisible());
}

TEST(SmartDockingGuidesTest, TabbedPreviewIsThePaneWithItsTab)
{
    const CRect rectPane(200, 150, 400, 350);
    // The tab adds its height to the pane's 200 by 200. Below, it covers x 10 to 70 and y 200 to
    // 220 of the preview, so (15, 205) is inside and (75, 205) beside it. On top, the window
    // starts 20 higher, at 130, and the body begins at y 20.
    const int nTabX = 10, nTabWidth = 60, nTabHeight = 20;
    struct Case {
        BOOL tabsOnTop;
        CRect window;       // screen
        CPoint inTab;       // client points
        CPoint besideTab;
        CPoint inBody;
    } cases[] = {
        {FALSE, CRect(200, 150, 400, 370), CPoint(nTabX + 5, 205), CPoint(nTabX + nTabWidth + 5, 205), CPoint(100, 5)},
        {TRUE, CRect(200, 130, 400, 350), CPoint(nTabX + 5, 5), CPoint(nTabX + nTabWidth + 5, 5), CPoint(100, 205)},
    };
    for (const Case& c : cases) {
        GuideLook look(1);
        // Set after the GuideLook, whose destructor turns it off again at the end of each case.
        g_tabbedBarTabsOnTop = c.tabsOnTop;
        GuideFrame f;
        CZUDPSDPlaceMarkerWnd& preview = f.guides.GetPlaceMarker();
        f.guides.ShowGuides(&f.dragged);
        // Unlike the plain preview, the tabbed one shows without a highlighted marker: no HitAt
        // has run in this frame.
        f.guides.ShowTabbedPlaceMarker(rectPane, nTabX, nTabWidth, nTabHeight);
        ASSERT_TRUE(preview.IsShown()) << c.tabsOnTop;
        EXPECT_TRUE(preview.IsTabbed());
        CRect rect;
        preview.GetWindowRect(&rect);
        EXPECT_EQ(c.window, rect) << c.tabsOnTop;
        // GetWindowRgn copies into a region that must already exist, hence the empty one.
        HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
        // ERROR would mean that the window has no region. The copy is relative to the window's top
        // left corner, as are the points tested in it.
        ASSERT_NE(ERROR, ::GetWindowRgn(preview.m_hWnd, hRgn));
        EXPECT_TRUE(::PtInRegion(hRgn, c.inTab.x, c.inTab.y)) << c.tabsOnTop;
        EXPECT_FALSE(::PtInRegion(hRgn, c.besideTab.x, c.besideTab.y)) << c.tabsOnTop;
        EXPECT_TRUE(::PtInRegion(hRgn, c.inBody.x, c.inBody.y)) << c.tabsOnTop;
        ::DeleteObject(hRgn);

        // The tabbed preview stays while the markers hide; a plain preview
        // afterwards drops the tab's shape.
        f.guides.ShowMarkers(FALSE);
        EXPECT_TRUE(preview.IsShown());
        f.guides.ShowMarkers(TRUE);
        // The plain preview needs a highlighted marker again.
        f.HitAt(f.MarkerCentre(kGuideSideRight));
        f.guides.ShowPlaceMarker(rectPane);
        EXPECT_FALSE(preview.IsTabbed());
        preview.GetWindowRect(&rect);
        EXPECT_EQ(rectPane, rect);
        hRgn = ::CreateRectRgn(0, 0, 0, 0);
        // With the tab gone the window has no region left, which GetWindowRgn reports as ERROR.
        EXPECT_EQ(ERROR, ::GetWindowRgn(preview.m_hWnd, hRgn));
        ::DeleteObject(hRgn);
        f.guides.HidePlaceMarker();
        EXPECT_FALSE(preview.IsWindowVisible());
    }
}

TEST(SmartDockingGuidesTest, FlatMarkersAreFramedInTheHighlightColourWhenHit)
{
    GuideLook look(1);
    GuideFrame f;
    f.guides.ShowGuides(&f.dragged);
    COLORREF clrFace = 0, clrShadow = 0;
    CZUDPVisualManager::GetActiveManager()->GetSmartDockingColors(clrFace, clrShadow);
    CZUDPSmartDockingMarker* pMarker = f.guides.GetMarker(kGuideSideTop);
    const CSize size = pMarker->GetSize();
    struct Case {
        BOOL hit;
        COLORREF frame;
    } cases[] = {{FALSE, clrShadow}, {TRUE, RGB(0x41, 0x70, 0xCA)}};
    for (const Case& c : cases) {
        // Screen (0, 0) lies outside the frame, which starts at (100, 100), so it hits nothing.
        f.HitAt(c.hit ? f.MarkerCentre(kGuideSideTop) : CPoint(0, 0));
        // The canvas has exactly the marker's size, 29 by 31 in this look, so pixel (0, 0) and the
        // one at (28, 15) belong to its frame.
        DibCanvas canvas(size.cx, size.cy);
        pMarker->GetWnd().DrawMarker(CDC::FromHandle(canvas.Dc()));
        EXPECT_EQ(c.frame, canvas.Pixel(0, 0)) << c.hit;
        EXPECT_EQ(c.frame, canvas.Pixel(size.cx - 1, size.cy / 2)) << c.hit;
        // The shade of a top marker runs down its left side.
        EXPECT_EQ(RGB(0xC6, 0xC6, 0xC6), canvas.Pixel(1, size.cy / 2)) << c.hit;
        EXPECT_EQ(RGB(0xCE, 0xCE, 0xCE), canvas.Pixel(2, size.cy / 2)) << c.hit;
    }
}

TEST(SmartDockingGuidesTest, FlatGroupPaintsTheDiamondInTheGuideFace)
{
    GuideLook look(1);
    GuideFrame f;
    COLORREF clrFace = 0, clrShadow = 0;
    CZUDPVisualManager::GetActiveManager()->GetSmartDockingColors(clrFace, clrShadow);
    CZUDPSDCentralGroup* pGroup = f.guides.GetCentralGroup();
    // 88 is the group's size in look 1. The group is drawn straight into memory, so it need not be
    // shown.
    DibCanvas canvas(88, 88);
    CRect rect(0, 0, 88, 88);
    pGroup->Draw(*CDC::FromHandle(canvas.Dc()), pGroup->GetWnd().m_brBaseBackground,
                 pGroup->GetWnd().m_brBaseBorder, rect);
    // Outside the diamond: the colour key; between the arrows, inside it:
    // the face colour.
    EXPECT_EQ(g_smartDockingParams.m_clrTransparent, canvas.Pixel(0, 0));
    EXPECT_EQ(clrFace, canvas.Pixel(33, 33));
    // The diamond's frame between the top and right arrows.
    EXPECT_LT(0, canvas.CountColor(RECT{59, 9, 79, 29}, clrShadow));
}

TEST(SmartDockingGuidesTest, DockManagerMakesItsGuidesOnceAndAgainAfterTheLookChanged)
{
    GuideLook look(1);
    // Made without GuideFrame, because the guides here have to come from the frame's own dock
    // manager.
    CZUDPFrameWnd frame;
    frame.CreateEx(0, nullptr, "site", WS_POPUP | WS_VISIBLE, CRect(50, 50, 450, 350), nullptr, 0);
    CZUDPDockManager& manager = *frame.GetDockManager();
    // This getter creates nothing: it gives null until the permanent one has made the guides.
    EXPECT_EQ(nullptr, manager.GetSmartDockingManager());
    CZUDPSmartDockingManager* pFirst = manager.GetSmartDockingManagerPermanent();
    ASSERT_NE(nullptr, pFirst);
    EXPECT_TRUE(pFirst->m_bStarted);
    EXPECT_EQ(pFirst, manager.GetSmartDockingManagerPermanent());

    CWnd dragged;
    dragged.CreateEx(0, AfxRegisterWndClass(0), "dragged", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0);
    manager.StartSmartDocking(&dragged);
    EXPECT_TRUE(pFirst->IsShown());
    EXPECT_TRUE(pFirst->GetMarker(kGuideSideLeft)->GetWnd().IsWindowVisible());
    // Ends the docking before the guides are replaced, so none of their markers are showing at
    // that moment.
    pFirst->HideGuides();

    // The next request for the guides replaces them and clears this flag. pFirst must not be used
    // from there on, and comparing it with pSecond would prove nothing, since new guides may get
    // the old address.
    g_rebuildSmartDocking = TRUE;
    CZUDPSmartDockingManager* pSecond = manager.GetSmartDockingManagerPermanent();
    EXPECT_FALSE(g_rebuildSmartDocking);
    ASSERT_NE(nullptr, pSecond);
    EXPECT_TRUE(pSecond->m_bStarted);
    dragged.DestroyWindow();
    frame.DestroyWindow();
}
