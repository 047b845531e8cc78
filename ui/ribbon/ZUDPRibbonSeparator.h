#pragma once
// Its code is in ZUDPRibbonLabels.cpp.
#include "ui/ribbon/ZUDPBaseRibbonElement.h"

// The line between groups of elements: a vertical line between the columns
// of a panel, a horizontal one in a popup menu, a short bar on the
// quick-access toolbar.  It is a column break for the panel's layout.
class CZUDPRibbonSeparator : public CZUDPBaseRibbonElement {
    DECLARE_DYNCREATE(CZUDPRibbonSeparator)
public:
    explicit CZUDPRibbonSeparator(BOOL bIsHorizontal = FALSE) : m_bIsHorizontal(bIsHorizontal) {}

    // ---- overridden operations, in the element's slot order ----
    CSize GetRegularSize(CDC*) override { return CSize(4, 4); }
    BOOL IsSeparator() const override { return TRUE; }
    BOOL IsTabStop() const override { return FALSE; }
    // The element's fields and the orientation.
    void CopyFrom(const CZUDPBaseRibbonElement& src) override;
    // Always listed, as " <Separator>", with the separator as item data.
    int AddToListBox(CListBox* pListBox, BOOL bDeep) override;
    void DrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsHighlighted,
                    BOOL bIsSelected) override;
    void OnDraw(CDC* pDC) override;
    // A separator in a button's drop-down lies across the menu.
    void OnAddedToParentMenu(CZUDPRibbonButton* pParentButton) override;

    BOOL IsHorizontal() const { return m_bIsHorizontal; }
    void SetHorizontal(BOOL bSet = TRUE) { m_bIsHorizontal = bSet; }

    BOOL m_bIsHorizontal = FALSE;
};
