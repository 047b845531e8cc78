#pragma once
// Its code is in ZUDPRibbonLabels.cpp.
#include "ui/ribbon/ZUDPRibbonButton.h"

// A caption inside a panel, or a section heading inside a popup menu.  It
// holds no command and never takes the focus.  A multi-line label wraps its
// text into the height of two large images of its category; the option is
// kept in the element's always-large flag.
class CZUDPRibbonLabel : public CZUDPRibbonButton {
    DECLARE_DYNCREATE(CZUDPRibbonLabel)
public:
    CZUDPRibbonLabel() = default;
    explicit CZUDPRibbonLabel(LPCTSTR lpszText, BOOL bIsMultiLine = FALSE);

    // ---- overridden operations, in the element's slot order ----
    CSize GetRegularSize(CDC* pDC) override { return GetIntermediateSize(pDC); }
    CSize GetCompactSize(CDC* pDC) override { return GetIntermediateSize(pDC); }
    // The text size plus twice the margin: (3, 3) in a menu, else (2, 4).
    CSize GetIntermediateSize(CDC* pDC) override;
    BOOL IsTabStop() const override { return FALSE; }
    BOOL IsCommandAvailable() const override { return FALSE; }
    // Labels are never listed for customization: -1.
    int AddToListBox(CListBox*, BOOL) override { return -1; }
    void OnDraw(CDC* pDC) override;
    void OnCalcTextSize(CDC* pDC) override;
    BOOL CanBeStretched() override { return FALSE; }
    BOOL FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info) override;

    BOOL IsMultiLine() const { return m_bAlwaysLarge; }
    void SetMultiLine(BOOL bSet = TRUE) { m_bAlwaysLarge = bSet; }

    // The margin around the text in the element's current setting.
    CSize GetLabelMargin() const;
};
