#pragma once
// Its code is in ZUDPRibbonCategory.cpp, its runtime class in ZUDPRibbonElements.cpp.
#include "ui/ribbon/ZUDPRibbonButton.h"

class CZUDPRibbonCategory;

// The button that scrolls a category's panels left or right.
class CZUDPRibbonCategoryScroll : public CZUDPRibbonButton {
    DECLARE_DYNCREATE(CZUDPRibbonCategoryScroll)
public:
    CZUDPRibbonCategoryScroll() = default;
    ~CZUDPRibbonCategoryScroll() override = default;

    BOOL WantsAutoRepeat(int& nPeriod) override
    {
        (void)nPeriod;
        return TRUE;
    }
    // One step of the category's scroll; FALSE while the button is hidden.
    BOOL OnAutoRepeat() override;
    void CopyFrom(const CZUDPBaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    // Hot while the point is over the button.
    void OnMouseMove(CPoint point) override;
    void OnClick(CPoint point) override;

    BOOL m_bIsLeft = FALSE;
};
