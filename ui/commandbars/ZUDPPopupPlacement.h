#pragma once
// Where a popup menu stands and how large it is, without windows: the
// arithmetic of the popup's placement on the work area of its monitor, next
// to the button or point it opens from.  The popup window (ZUDPPopupMenu.h)
// gathers what it reads from the windows (work area, parent button, owner
// bar, parent popup, the bar's size), asks PlacePopup and moves itself; the
// arithmetic builds natively as well, for the sanitizer tests.
#include "framework/Rect.h"

// Where the popup stands relative to its parent button (the values of
// CZUDPPopupMenu::Direction).
enum PopupDirection {
    kPopupFree = 0,
    kPopupBelowButton = 1,
    kPopupAboveButton = 2,
    kPopupRightOfButton = 3,
    kPopupLeftOfButton = 4,
};

// Height of the tear-off caption strip.
constexpr int kPopupTearOffCaptionHeight = 10;
// Height of the resize bar: when the width can change as well, and when
// only the height can.
constexpr int kPopupResizeBarBothHeight = 12;
constexpr int kPopupResizeBarHeight = 9;

// What the placement reads: screen coordinates throughout.
struct PopupPlacementInput {
    CRect rectWork;              // work area of the monitor the menu hangs from
    CPoint ptLocation;           // the point it hangs from (a right-to-left menu's top-right corner)
    int nBorder = 0;             // the popup's border width (b)

    // Size.
    BOOL bResizing = FALSE;      // the user is resizing the menu now
    BOOL bUserSized = FALSE;     // the user has resized it
    CSize sizeUser;              // the user's size, used while resizing or after
    CSize sizeItems;             // the bar's rows plus the bar's own borders (without the popup's)
    int nOwnerPageCaption = 0;   // height a popup of an owner page adds for its caption
    BOOL bTearOff = FALSE;       // the parent button can be torn off (outside customization)
    BOOL bResizable = FALSE;     // the menu has a resize bar
    BOOL bResizeBothWays = FALSE; // its width can change too (minimum width above 0)
    int nResizeBarHeight = 0;    // the resize bar's height the previous placement gave

    // What opened the menu.
    BOOL bParentButton = FALSE;       // a parent button opened it
    BOOL bParentButtonWindow = FALSE; // the window of that button lives
    CRect rectButton;                 // the button on the screen (empty without its window)
    // Where a floating menu bar that wraps its titles opens the menu
    // (PopupDirection; kPopupFree or kPopupBelowButton: the default place).
    int nFloatDirection = kPopupFree;
    BOOL bSubmenu = FALSE;            // the owner bar is a popup menu's bar
    BOOL bVerticalMenuBar = FALSE;    // the owner bar is a menu bar standing vertically
    BOOL bHorizontalMenuBar = FALSE;  // the owner bar is a horizontal menu bar
    BOOL bParentPopup = FALSE;        // a submenu's parent popup exists
    CRect rectParentPopup;            // its window rectangle
    int nRowHeight = 0;               // the bar's row height

    BOOL bRightToLeft = FALSE;
    BOOL bRightAlign = FALSE;         // the menu's right edge is at the point
    BOOL bAnimating = FALSE;          // the menu opens with an animation
    BOOL bFade = FALSE;               // ... and that animation is the fade

    // What the previous placement left, kept unless this one changes it.
    int iDirection = kPopupFree;
    BOOL bGrowFromLeft = TRUE;
    BOOL bGrowFromTop = TRUE;
    BOOL bResizeBarAtTop = FALSE;
};

// Where the menu goes.  The position is the top-left corner (for
// right-to-left the top-right one); the size is the menu's, without shadow.
struct PopupPlacement {
    CPoint ptLocation;
    CSize sizeMenu;
    int iDirection = kPopupFree;
    BOOL bScrollable = FALSE;         // taller than its window: scroll areas
    BOOL bHeightLimited = FALSE;      // cut to the work area
    BOOL bGrowFromLeft = TRUE;        // anchor corner of the unfold and slide animations
    BOOL bGrowFromTop = TRUE;
    BOOL bResizeBarAtTop = FALSE;
    CRect rectTearOffCaption;         // client rectangle, empty without a tear-off caption
    CRect rectResizeBar;              // client rectangle, empty when not resizable
    CSize sizeUser;                   // the user's size, cut to the room while resizing
};

PopupPlacement PlacePopup(const PopupPlacementInput& in);
