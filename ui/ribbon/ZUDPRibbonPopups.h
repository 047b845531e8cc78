#pragma once
// The popups ribbon elements open: a button's drop-down of sub-items and
// the active category of a minimized ribbon.  (A collapsed panel opens its
// own, CZUDPRibbonPanel::ShowPopup.)
#include "framework/Rect.h"
#include "framework/win/WinSdk.h"

class CWnd;
class CZUDPPopupMenu;
class CZUDPRibbonBar;
class CZUDPRibbonButton;
class CZUDPRibbonCategory;

// The window that owns a popup opened from pWnd: the top-level window that
// holds it (a popup of its own when pWnd shows in one), or pWnd.  Asking
// touches nothing: the window the keyboard focus is in keeps it.
CWnd* RibbonPopupOwnerOf(CWnd* pWnd);
// Opens the button's sub-items in a panel popup under (or, for a button in
// a menu, beside) its screen rectangle and records it as the button's
// dropped-down menu; null when it could not be made.
CZUDPPopupMenu* OpenRibbonSubItemPopup(CZUDPRibbonButton* pButton, CWnd* pOwner, const CRect& rectScreen,
                                       BOOL bRightToLeft);
// A minimized ribbon shows its category in a popup under the row of tabs,
// as wide as the bar; the tab records the popup.  A second call while the
// tab's popup is open closes it and answers null.
CZUDPPopupMenu* ShowRibbonCategoryPopup(CZUDPRibbonBar* pBar, CZUDPRibbonCategory* pCategory);
// The application menu: the bar's main category in a popup below the main
// button (right-aligned to it in a right-to-left bar); the button shows
// dropped down while it is open.  A second call while it is open closes it
// and answers null; null too without a main button or main category.
CZUDPPopupMenu* ShowRibbonMainMenu(CZUDPRibbonBar* pBar);
