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

// Opens the button's sub-items in a panel popup under (or, for a button in
// a menu, beside) its screen rectangle and records it as the button's
// dropped-down menu; null when it could not be made.
CZUDPPopupMenu* OpenRibbonSubItemPopup(CZUDPRibbonButton* pButton, CWnd* pOwner, const CRect& rectScreen,
                                       BOOL bRightToLeft);
// A minimized ribbon shows its category in a popup under the row of tabs,
// as wide as the bar; the tab records the popup.  A second call while the
// tab's popup is open closes it and answers null.
CZUDPPopupMenu* ShowRibbonCategoryPopup(CZUDPRibbonBar* pBar, CZUDPRibbonCategory* pCategory);
