#pragma once
// Its code is in ZUDPRibbonPanelButtons.cpp, its runtime class in ZUDPRibbonElements.cpp.
#include "ui/ribbon/ZUDPRibbonButton.h"

// The small button in a panel's caption that opens the panel's dialog.
// The panel places it and points it at itself at every layout; without a
// panel it is an ordinary ribbon button.
class CZUDPRibbonLaunchButton : public CZUDPRibbonButton {
    DECLARE_DYNCREATE(CZUDPRibbonLaunchButton)
public:
    CZUDPRibbonLaunchButton() = default;
    ~CZUDPRibbonLaunchButton() override = default;

    // (0, 0) in a panel, which gives the button its rectangle.
    CSize GetRegularSize(CDC* pDC) override;
    CZUDPRibbonPanel* GetParentPanel() const override;
    void OnDraw(CDC* pDC) override;
    // The tip hangs below the button, flush with the panel's right edge.
    CRect GetKeyTipRect(CDC* pDC, BOOL bIsMenu) override;
    BOOL FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info) override;
    void OnClick(CPoint point) override;

    CZUDPRibbonPanel* m_pPanel = nullptr;  // the panel whose caption shows it
};
