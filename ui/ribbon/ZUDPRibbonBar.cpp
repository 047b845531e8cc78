// The ribbon bar is written across several files:
//  - this file: its runtime class;
//  - ZUDPRibbonBarWindow.cpp: the bar as a window: creation, the layout of
//    the tab row over the active category, painting, the mouse, tooltips
//    and accessibility;
//  - ZUDPRibbonBarCategories.cpp: the categories and their tabs: attaching,
//    detaching and choosing the active one;
//  - ZUDPRibbonBarServices.cpp: what the bar does for its frame: adding and
//    removing categories, Alt and F10, the minimized state, print preview,
//    the caption buttons of a maximized MDI child, menu images and finding
//    elements by command;
//  - ZUDPRibbonBarKeyTips.cpp: key-tip navigation;
//  - ZUDPRibbonNavigation.cpp: moving the focus among elements with Tab
//    and the arrow keys;
//  - ZUDPRibbonPopups.cpp: the popups its content opens (a collapsed panel,
//    a button's sub-items, a minimized ribbon's category, the main menu).
#include "ui/ribbon/ZUDPRibbonBar.h"

#include "ui/foundation/ZUDPUIEnvironment.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CZUDPRibbonBar, CZUDPControlBar)
