// The popup menu's placement without windows: menus of menu-bar titles,
// submenus and context menus on monitors left of and above the primary
// one, with the taskbar at every edge, right to left, floating menu bars
// that wrap their titles, menus taller than the work area; then the strips
// a menu adds to its size (tear-off caption, resize bar) and what a resize
// leaves of the user's size.
#include "ui/commandbars/ZUDPPopupPlacement.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// Work areas: the primary monitor (1920 x 1080) with its taskbar at each
// edge, a monitor left of it and one above it.
const CRect kTaskbarBottom(0, 0, 1920, 1040);
const CRect kTaskbarTop(0, 40, 1920, 1080);
const CRect kTaskbarLeft(60, 0, 1920, 1080);
const CRect kTaskbarRight(0, 0, 1860, 1080);
const CRect kLeftMonitor(-1280, 0, 0, 1024);
const CRect kMonitorAbove(0, -1080, 1920, -40);

const int kBorder = 2;
// The bar's rows and borders: with the popup's borders a 200 x 300 menu.
const CSize kItems(196, 296);
const CSize kTallItems(196, 1496);   // a 200 x 1500 menu
const int kRowHeight = 20;

PopupPlacementInput ContextMenu(const CRect& rectWork, CPoint pt)
{
    PopupPlacementInput in;
    in.rectWork = rectWork;
    in.ptLocation = pt;
    in.nBorder = kBorder;
    in.sizeItems = kItems;
    in.nRowHeight = kRowHeight;
    return in;
}

// The menu of a title of a horizontal menu bar, dropped below the title.
PopupPlacementInput MenuBarMenu(const CRect& rectWork, const CRect& rectButton)
{
    PopupPlacementInput in = ContextMenu(rectWork, CPoint(rectButton.left, rectButton.bottom));
    in.bParentButton = TRUE;
    in.bParentButtonWindow = TRUE;
    in.rectButton = rectButton;
    in.bHorizontalMenuBar = TRUE;
    in.iDirection = kPopupBelowButton;
    return in;
}

// A submenu opened from the item at y of a parent popup, right of it (left
// of it for right to left).
PopupPlacementInput Submenu(const CRect& rectWork, const CRect& rectParent, int y, BOOL bRightToLeft = FALSE)
{
    PopupPlacementInput in = ContextMenu(rectWork, CPoint(bRightToLeft ? rectParent.left : rectParent.right, y));
    in.bParentButton = TRUE;
    in.bParentButtonWindow = TRUE;
    in.rectButton = CRect(rectParent.left + kBorder, y, rectParent.right - kBorder, y + kRowHeight);
    in.bSubmenu = TRUE;
    in.bParentPopup = TRUE;
    in.rectParentPopup = rectParent;
    in.bRightToLeft = bRightToLeft;
    in.iDirection = bRightToLeft ? kPopupLeftOfButton : kPopupRightOfButton;
    return in;
}

struct PlacementWanted {
    CPoint pt;
    CSize size;
    int iDirection;
    BOOL bScrollable;
    BOOL bGrowFromTop;
};

struct PlacementRow {
    const char* name;
    PopupPlacementInput in;
    PlacementWanted want;
};

PopupPlacementInput Tall(PopupPlacementInput in)
{
    in.sizeItems = kTallItems;
    return in;
}

PopupPlacementInput RightToLeft(PopupPlacementInput in)
{
    in.bRightToLeft = TRUE;
    return in;
}

PopupPlacementInput Floating(PopupPlacementInput in, int nFloatDirection)
{
    in.nFloatDirection = nFloatDirection;
    return in;
}

PopupPlacementInput OfToolbar(PopupPlacementInput in)
{
    in.bHorizontalMenuBar = FALSE;
    in.iDirection = kPopupFree;
    return in;
}

PopupPlacementInput OfVerticalMenuBar(PopupPlacementInput in, CPoint pt)
{
    in.bHorizontalMenuBar = FALSE;
    in.bVerticalMenuBar = TRUE;
    in.ptLocation = pt;
    in.iDirection = kPopupFree;
    return in;
}

PopupPlacementInput ButtonWindowGone(PopupPlacementInput in)
{
    in.bParentButtonWindow = FALSE;
    in.rectButton = CRect();
    return in;
}

PopupPlacementInput RightAligned(PopupPlacementInput in)
{
    in.bRightAlign = TRUE;
    return in;
}

const CSize kMenu(200, 300);
const BOOL kDown = TRUE;   // grows from the top
const BOOL kUp = FALSE;

std::vector<PlacementRow> PlacementRows()
{
    return {
        // Context menus.
        {"context menu fits at its point", ContextMenu(kTaskbarBottom, CPoint(100, 100)),
         {CPoint(100, 100), kMenu, kPopupFree, FALSE, kDown}},
        {"context menu at the right edge moves left of it", ContextMenu(kTaskbarBottom, CPoint(1800, 100)),
         {CPoint(1719, 100), kMenu, kPopupFree, FALSE, kDown}},
        {"context menu above the bottom taskbar opens upward", ContextMenu(kTaskbarBottom, CPoint(100, 900)),
         {CPoint(100, 600), kMenu, kPopupFree, FALSE, kUp}},
        {"context menu point off the screen comes onto the work area", ContextMenu(kTaskbarBottom, CPoint(2500, -50)),
         {CPoint(1719, 0), kMenu, kPopupFree, FALSE, kDown}},
        {"context menu on a top taskbar starts below it", ContextMenu(kTaskbarTop, CPoint(100, 10)),
         {CPoint(100, 40), kMenu, kPopupFree, FALSE, kDown}},
        {"context menu on a left taskbar starts right of it", ContextMenu(kTaskbarLeft, CPoint(10, 100)),
         {CPoint(60, 100), kMenu, kPopupFree, FALSE, kDown}},
        {"context menu beside a right taskbar moves left of it", ContextMenu(kTaskbarRight, CPoint(1800, 100)),
         {CPoint(1659, 100), kMenu, kPopupFree, FALSE, kDown}},
        {"context menu taller than the work area is cut to it and scrolls", Tall(ContextMenu(kTaskbarBottom, CPoint(100, 100))),
         {CPoint(100, 0), CSize(200, 1040), kPopupFree, TRUE, kUp}},
        {"context menu on the monitor left of the primary stays on it", ContextMenu(kLeftMonitor, CPoint(-100, 100)),
         {CPoint(-201, 100), kMenu, kPopupFree, FALSE, kDown}},
        // A right-aligned menu is placed again from its left edge once its
        // width is known.
        {"right-aligned menu near the left edge is held on the work area", RightAligned(ContextMenu(kTaskbarBottom, CPoint(-49, 100))),
         {CPoint(0, 100), kMenu, kPopupFree, FALSE, kDown}},
        {"right-to-left context menu at the left edge moves right", RightToLeft(ContextMenu(kTaskbarBottom, CPoint(50, 100))),
         {CPoint(201, 100), kMenu, kPopupFree, FALSE, kDown}},
        {"right-to-left context menu on the monitor left of the primary", RightToLeft(ContextMenu(kLeftMonitor, CPoint(-1200, 100))),
         {CPoint(-1079, 100), kMenu, kPopupFree, FALSE, kDown}},

        // Menus of menu-bar titles and toolbar buttons.
        {"menu of a title drops below it", MenuBarMenu(kTaskbarBottom, CRect(100, 0, 140, 20)),
         {CPoint(100, 20), kMenu, kPopupBelowButton, FALSE, kDown}},
        {"menu of a title near the bottom opens above it", MenuBarMenu(kTaskbarBottom, CRect(100, 1010, 140, 1030)),
         {CPoint(100, 710), kMenu, kPopupAboveButton, FALSE, kUp}},
        {"menu of a toolbar button near the bottom opens above it, free", OfToolbar(MenuBarMenu(kTaskbarBottom, CRect(100, 1010, 140, 1030))),
         {CPoint(100, 710), kMenu, kPopupFree, FALSE, kUp}},
        {"menu of a title on a top taskbar's work area", MenuBarMenu(kTaskbarTop, CRect(100, 40, 140, 60)),
         {CPoint(100, 60), kMenu, kPopupBelowButton, FALSE, kDown}},
        {"menu of a title on the monitor above the primary opens above it", MenuBarMenu(kMonitorAbove, CRect(100, -70, 140, -50)),
         {CPoint(100, -370), kMenu, kPopupAboveButton, FALSE, kUp}},
        {"taller menu with more room below is cut at the bottom and scrolls", Tall(MenuBarMenu(kTaskbarBottom, CRect(100, 300, 140, 320))),
         {CPoint(100, 320), CSize(200, 720), kPopupBelowButton, TRUE, kDown}},
        {"taller menu with more room above starts at the top and scrolls", Tall(MenuBarMenu(kTaskbarBottom, CRect(100, 800, 140, 820))),
         {CPoint(100, 0), CSize(200, 800), kPopupFree, TRUE, kUp}},
        {"taller menu on the monitor above measures the room from its top", Tall(MenuBarMenu(kMonitorAbove, CRect(100, -500, 140, -480))),
         {CPoint(100, -1080), CSize(200, 580), kPopupFree, TRUE, kUp}},
        {"menu whose button window is gone starts at the work-area top", ButtonWindowGone(MenuBarMenu(kTaskbarBottom, CRect(100, -70, 140, -50))),
         {CPoint(100, 0), kMenu, kPopupBelowButton, FALSE, kDown}},
        {"vertical menu bar at the right edge opens left of its title", OfVerticalMenuBar(MenuBarMenu(kTaskbarRight, CRect(1820, 200, 1860, 240)), CPoint(1860, 200)),
         {CPoint(1620, 200), kMenu, kPopupLeftOfButton, FALSE, kDown}},
        {"right-to-left vertical menu bar at the left edge opens right of its title", RightToLeft(OfVerticalMenuBar(MenuBarMenu(kTaskbarLeft, CRect(60, 200, 100, 240)), CPoint(60, 200))),
         {CPoint(300, 200), kMenu, kPopupRightOfButton, FALSE, kDown}},

        // Floating menu bars that wrap their titles into rows.
        {"title ending a row opens right of it", Floating(MenuBarMenu(kTaskbarBottom, CRect(500, 300, 540, 320)), kPopupRightOfButton),
         {CPoint(540, 300), kMenu, kPopupRightOfButton, FALSE, kDown}},
        {"title starting a row opens left of it", Floating(MenuBarMenu(kTaskbarBottom, CRect(500, 300, 540, 320)), kPopupLeftOfButton),
         {CPoint(300, 300), kMenu, kPopupLeftOfButton, FALSE, kDown}},
        {"title starting a row near a left taskbar is held on the work area", Floating(MenuBarMenu(kTaskbarLeft, CRect(100, 300, 140, 320)), kPopupLeftOfButton),
         {CPoint(60, 300), kMenu, kPopupFree, FALSE, kDown}},
        {"title of the first row opens above it", Floating(MenuBarMenu(kTaskbarBottom, CRect(500, 600, 540, 620)), kPopupAboveButton),
         {CPoint(500, 300), kMenu, kPopupAboveButton, FALSE, kDown}},
        {"title of the first row near the top drops below it instead", Floating(MenuBarMenu(kMonitorAbove, CRect(100, -1070, 140, -1050)), kPopupAboveButton),
         {CPoint(100, -1050), kMenu, kPopupBelowButton, FALSE, kDown}},
        {"taller menu that fits neither above nor below starts at the top, cut", Tall(Floating(MenuBarMenu(kTaskbarBottom, CRect(100, 100, 140, 120)), kPopupAboveButton)),
         {CPoint(100, 0), CSize(200, 1040), kPopupFree, TRUE, kDown}},

        // Submenus.
        {"submenu opens right of its parent", Submenu(kTaskbarBottom, CRect(100, 100, 300, 400), 150),
         {CPoint(300, 150), kMenu, kPopupRightOfButton, FALSE, kDown}},
        {"submenu near the bottom ends with its last row on its item", Submenu(kTaskbarBottom, CRect(100, 700, 300, 1000), 900),
         {CPoint(300, 624), kMenu, kPopupRightOfButton, FALSE, kUp}},
        {"submenu at the right edge opens left of its parent", Submenu(kTaskbarBottom, CRect(1700, 100, 1900, 400), 150),
         {CPoint(1500, 150), kMenu, kPopupLeftOfButton, FALSE, kDown}},
        {"submenu on the monitor left of the primary opens left of its parent", Submenu(kLeftMonitor, CRect(-300, 100, -100, 400), 150),
         {CPoint(-500, 150), kMenu, kPopupLeftOfButton, FALSE, kDown}},
        {"right-to-left submenu at the left edge opens right of its parent", Submenu(kTaskbarBottom, CRect(20, 100, 220, 400), 150, TRUE),
         {CPoint(420, 150), kMenu, kPopupRightOfButton, FALSE, kDown}},
        {"taller submenu is cut to the work area and scrolls", Tall(Submenu(kTaskbarTop, CRect(100, 500, 300, 800), 600)),
         {CPoint(300, 40), CSize(200, 1040), kPopupFree, TRUE, kUp}},
    };
}

class PopupPlacementTable : public ::testing::TestWithParam<PlacementRow> {};

TEST_P(PopupPlacementTable, PlacesTheMenu)
{
    const PlacementRow& row = GetParam();
    const PopupPlacement got = PlacePopup(row.in);
    EXPECT_EQ(got.ptLocation.x, row.want.pt.x);
    EXPECT_EQ(got.ptLocation.y, row.want.pt.y);
    EXPECT_EQ(got.sizeMenu.cx, row.want.size.cx);
    EXPECT_EQ(got.sizeMenu.cy, row.want.size.cy);
    EXPECT_EQ(got.iDirection, row.want.iDirection);
    EXPECT_EQ(got.bScrollable, row.want.bScrollable);
    // A menu is cut exactly when it scrolls.
    EXPECT_EQ(got.bHeightLimited, row.want.bScrollable);
    EXPECT_EQ(got.bGrowFromTop, row.want.bGrowFromTop);
    EXPECT_TRUE(got.bGrowFromLeft);   // only an animation changes it
    // Whatever it is, the menu stands on its work area.
    const BOOL bRightToLeft = row.in.bRightToLeft;
    const int xLeft = bRightToLeft ? got.ptLocation.x - got.sizeMenu.cx : got.ptLocation.x;
    EXPECT_GE(xLeft, row.in.rectWork.left);
    EXPECT_LE(xLeft + got.sizeMenu.cx, row.in.rectWork.right);
    EXPECT_GE(got.ptLocation.y, row.in.rectWork.top);
    EXPECT_LE(got.ptLocation.y + got.sizeMenu.cy, row.in.rectWork.bottom);
}

std::string PlacementRowName(const ::testing::TestParamInfo<PlacementRow>& info)
{
    std::string name;
    for (const char* p = info.param.name; *p != '\0'; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Menus, PopupPlacementTable, ::testing::ValuesIn(PlacementRows()), PlacementRowName);

// The strips a menu adds: a tear-off caption over the items, a resize bar
// below them (9 pixels, 12 when the width can change), a caption of an
// owner page; and the resize bar that goes to the top of a menu that opens
// upward.
TEST(PopupPlacement, StripsAddToTheMenuAndKeepTheirPlace)
{
    PopupPlacementInput in = MenuBarMenu(kTaskbarBottom, CRect(100, 0, 140, 20));
    in.bTearOff = TRUE;
    PopupPlacement got = PlacePopup(in);
    EXPECT_EQ(got.sizeMenu.cy, 310);
    EXPECT_EQ(got.rectTearOffCaption, CRect(2, 2, 198, 12));
    EXPECT_TRUE(got.rectResizeBar.IsRectEmpty());

    in = ContextMenu(kTaskbarBottom, CPoint(100, 100));
    in.bResizable = TRUE;
    got = PlacePopup(in);
    EXPECT_EQ(got.sizeMenu.cy, 309);
    EXPECT_EQ(got.rectResizeBar, CRect(2, 298, 198, 307));
    EXPECT_TRUE(got.rectTearOffCaption.IsRectEmpty());
    in.bResizeBothWays = TRUE;
    got = PlacePopup(in);
    EXPECT_EQ(got.sizeMenu.cy, 312);
    EXPECT_EQ(got.rectResizeBar, CRect(2, 298, 198, 310));
    EXPECT_FALSE(got.bResizeBarAtTop);
    in.bResizeBarAtTop = TRUE;
    got = PlacePopup(in);
    EXPECT_EQ(got.rectResizeBar, CRect(2, 2, 198, 14));

    // Opening upward moves the bar to the top for the next placement.
    in = ContextMenu(kTaskbarBottom, CPoint(100, 900));
    in.bResizable = TRUE;
    got = PlacePopup(in);
    EXPECT_EQ(got.ptLocation.y, 591);
    EXPECT_TRUE(got.bResizeBarAtTop);
    // A menu cut below its button keeps it at the bottom.
    in = Tall(MenuBarMenu(kTaskbarBottom, CRect(100, 300, 140, 320)));
    in.bResizable = TRUE;
    in.bResizeBarAtTop = TRUE;
    EXPECT_FALSE(PlacePopup(in).bResizeBarAtTop);

    in = ContextMenu(kTaskbarBottom, CPoint(100, 100));
    in.nOwnerPageCaption = 25;
    EXPECT_EQ(PlacePopup(in).sizeMenu.cy, 325);
}

// A resizable menu taller than the work area is cut to it; its resize bar
// lies inside the cut menu, on the side the placement names, where a
// sizing hit test and the drawing find it.
TEST(PopupPlacement, AResizableMenuCutToTheWorkAreaKeepsItsResizeBarInside)
{
    struct Row {
        const char* name;
        PopupPlacementInput in;
    };
    auto resizable = [](PopupPlacementInput in, BOOL bBothWays) {
        in.bResizable = TRUE;
        in.bResizeBothWays = bBothWays;
        return Tall(in);
    };
    const Row rows[] = {
        {"context menu", resizable(ContextMenu(kTaskbarBottom, CPoint(100, 100)), FALSE)},
        {"context menu, both ways", resizable(ContextMenu(kTaskbarBottom, CPoint(100, 100)), TRUE)},
        {"cut below its button", resizable(MenuBarMenu(kTaskbarBottom, CRect(100, 300, 140, 320)), FALSE)},
        {"cut above its button", resizable(MenuBarMenu(kTaskbarBottom, CRect(100, 800, 140, 820)), TRUE)},
        {"submenu", resizable(Submenu(kTaskbarTop, CRect(100, 500, 300, 800), 600), FALSE)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PopupPlacement got = PlacePopup(row.in);
        ASSERT_TRUE(got.bHeightLimited);
        const int nBar = row.in.bResizeBothWays ? kPopupResizeBarBothHeight : kPopupResizeBarHeight;
        EXPECT_EQ(got.rectResizeBar.Height(), nBar);
        EXPECT_EQ(got.rectResizeBar.left, kBorder);
        EXPECT_EQ(got.rectResizeBar.right, got.sizeMenu.cx - kBorder);
        if (got.bResizeBarAtTop)
            EXPECT_EQ(got.rectResizeBar.top, kBorder);
        else
            EXPECT_EQ(got.rectResizeBar.bottom, got.sizeMenu.cy - kBorder);
    }
}

// While the user resizes, the size follows the user but is cut to the room
// right of (right to left: left of) the point and below it.
TEST(PopupPlacement, ResizingCutsTheUserSizeToTheRoom)
{
    PopupPlacementInput in = ContextMenu(kTaskbarBottom, CPoint(1500, 600));
    in.bResizable = TRUE;
    in.bResizing = TRUE;
    in.sizeUser = CSize(2000, 2000);
    in.nResizeBarHeight = 9;
    PopupPlacement got = PlacePopup(in);
    EXPECT_EQ(got.sizeUser, CSize(416, 427));
    EXPECT_EQ(got.sizeMenu, CSize(416, 427));   // the bar lies within the user's size
    EXPECT_EQ(got.ptLocation, CPoint(1500, 600));
    EXPECT_EQ(got.rectResizeBar, CRect(2, 416, 414, 425));

    in.bRightToLeft = TRUE;
    got = PlacePopup(in);
    EXPECT_EQ(got.sizeUser.cx, 1496);

    // A user size after the resize is kept as it is.
    in = ContextMenu(kTaskbarBottom, CPoint(100, 100));
    in.bUserSized = TRUE;
    in.sizeUser = CSize(250, 150);
    got = PlacePopup(in);
    EXPECT_EQ(got.sizeMenu, CSize(250, 150));
}

// An animated menu that overflows to the right grows from its right edge;
// the fade has no edge and starts from the top-left again.
TEST(PopupPlacement, OverflowSetsTheAnimationAnchors)
{
    PopupPlacementInput in = ContextMenu(kTaskbarBottom, CPoint(1800, 100));
    in.bAnimating = TRUE;
    in.bGrowFromTop = FALSE;
    PopupPlacement got = PlacePopup(in);
    EXPECT_FALSE(got.bGrowFromLeft);
    EXPECT_FALSE(got.bGrowFromTop);
    in.bFade = TRUE;
    got = PlacePopup(in);
    EXPECT_TRUE(got.bGrowFromLeft);
    EXPECT_TRUE(got.bGrowFromTop);
    // No overflow: the anchors stay.
    in.ptLocation = CPoint(100, 100);
    in.bGrowFromLeft = FALSE;
    got = PlacePopup(in);
    EXPECT_FALSE(got.bGrowFromLeft);
    EXPECT_FALSE(got.bGrowFromTop);
}

} // namespace
