#pragma once
// Its code is in ZUDPRibbonCategory.cpp, its runtime class in ZUDPRibbonElements.cpp.
#include "ui/ribbon/ZUDPBaseRibbonElement.h"

class CZUDPRibbonCategory;

// The tab by which a category is chosen.  Its parent category is the
// category that embeds it.
class CZUDPRibbonTab : public CZUDPBaseRibbonElement {
    DECLARE_DYNCREATE(CZUDPRibbonTab)
public:
    CZUDPRibbonTab() = default;
    ~CZUDPRibbonTab() override = default;

    // The category's name when m_bNameTooltip is set, else empty.
    CString GetToolTipText() const override;
    CSize GetRegularSize(CDC*) override { return CSize(0, 0); }
    // The context colour and the second value; not the tooltip switch.
    void CopyFrom(const CZUDPBaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    // The tab grown by 10 pixels each way, redrawn in the ribbon.
    void Redraw() override;
    CRect GetKeyTipRect(CDC* pDC, BOOL bIsMenu) override;
    BOOL OnKeyTip(BOOL bIsMenu) override;
    BOOL IsTopLevel() const override { return FALSE; }
    void OnLButtonDown(CPoint point) override;
    void OnLButtonDblClk(CPoint point) override;
    BOOL FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info) override;
    // Keeps m_pCategory with the parent category.
    void SetParentCategory(CZUDPRibbonCategory* pCategory) override;

    BOOL m_bNameTooltip = FALSE;   // the tooltip shows the category name
    int m_nContextColor = 0;       // 1-7: a context colour; other values: the plain tab
    int m_nExtraValue = 0;         // copied with the tab, not read here
    CZUDPRibbonCategory* m_pCategory = nullptr;  // the category it opens (= the parent category)

private:
    // The name measured as the tab draws it, in rect.
    CRect CalcTextRect(CDC* pDC, CRect rect) const;
};
