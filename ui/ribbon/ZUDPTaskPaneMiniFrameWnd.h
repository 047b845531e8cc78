#pragma once
// The floating frame of a task pane that floats on its own: its caption
// carries the pane's Back, Forward and pages-menu buttons.
#include "ui/docking/ZUDPMiniFrameWnd.h"

class CZUDPTaskPaneMiniFrameWnd : public CZUDPMiniFrameWnd {
    DECLARE_SERIAL(CZUDPTaskPaneMiniFrameWnd)
public:
    CZUDPTaskPaneMiniFrameWnd() = default;
};
