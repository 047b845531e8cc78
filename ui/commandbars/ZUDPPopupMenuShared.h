#pragma once
// What the popup menu's files (ZUDPPopupMenu*.cpp) share: the active visual
// manager, the frame whose hooks decide about a popup and the animation's
// period.
#include "framework/win/WindowHelpers.h"
#include "framework/win/Wnd.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPVisualManager.h"

namespace popupmenu {

const UINT kAnimationPeriod = 15;    // ms between animation steps

inline CZUDPVisualManager* Manager() { return CZUDPVisualManager::GetActiveManager(); }

// The frame whose popup hooks decide about a popup: a library frame.
inline CZUDPFrameDockSite* PopupSiteOf(CWnd* pFrame) { return ButtonTooltipSiteOf(pFrame, FALSE); }

} // namespace popupmenu
