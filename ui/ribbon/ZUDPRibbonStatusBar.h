#pragma once
// The status bar of a frame that carries a ribbon.  When the frame draws
// its own caption and is not maximized the bar lies over the frame's bottom
// border; the frame tells it so through the bottom-border flag and asks it
// to refresh its placement when the flag changes.
#include "ui/docking/ZUDPStatusBar.h"

class CZUDPRibbonStatusBar : public CZUDPStatusBar {
    DECLARE_DYNCREATE(CZUDPRibbonStatusBar)
public:
    CZUDPRibbonStatusBar() = default;

    // Lays the bar's content out again and repaints it (client and frame).
    void RefreshPlacement() override;

    // Whether the bar covers the frame's bottom border.
    BOOL HasBottomFrame() const { return m_bBottomFrame; }
    void SetBottomFrame(BOOL bSet = TRUE) { m_bBottomFrame = bSet; }

    BOOL m_bBottomFrame = FALSE;
};
