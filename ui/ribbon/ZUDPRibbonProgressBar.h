#pragma once
// Its code is in ZUDPRibbonLabels.cpp, its runtime class in ZUDPBaseRibbonElement.cpp.
#include "ui/ribbon/ZUDPBaseRibbonElement.h"

// The ribbon's progress bar, sized like a small element; made without
// arguments it has range 0 to 100, position 0, width 100 and height 22.
// An infinite bar is drawn as an indeterminate one by the visual manager.
// The dialog progress control builds one per paint to draw in this look.
class CZUDPRibbonProgressBar : public CZUDPBaseRibbonElement {
    DECLARE_DYNCREATE(CZUDPRibbonProgressBar)
public:
    CZUDPRibbonProgressBar() = default;
    explicit CZUDPRibbonProgressBar(UINT nID, int nWidth = 100, int nHeight = 22);

    // ---- overridden operations, in the element's slot order ----
    // (width, height); under DPI scaling the height grows by half the
    // scaled increase, the width stays.
    CSize GetRegularSize(CDC* pDC) override;
    BOOL IsTabStop() const override { return FALSE; }
    // The element's fields and the six of the bar.
    void CopyFrom(const CZUDPBaseRibbonElement& src) override;
    // The text, then an empty bar in the last two heights of the row.
    void DrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsHighlighted,
                    BOOL bIsSelected) override;
    void OnDraw(CDC* pDC) override;
    BOOL CanBeStretched() override { return FALSE; }

    // ---- plain accessors ----
    int GetRangeMin() const { return m_nMin; }
    int GetRangeMax() const { return m_nMax; }
    void SetRange(int nMin, int nMax);
    int GetPos() const { return m_nPos; }
    // Any value is kept; drawing clamps it to the range.
    void SetPos(int nPos, BOOL bRedraw = TRUE);
    // Sizes are kept within 0..kMaxSide.
    enum { kMaxSide = 0x7FFF };
    int GetWidth() const { return m_nWidth; }
    void SetWidth(int nWidth) { m_nWidth = BoundSide(nWidth); }
    int GetHeight() const { return m_nHeight; }
    void SetHeight(int nHeight) { m_nHeight = BoundSide(nHeight); }
    BOOL IsInfiniteMode() const { return m_bInfiniteMode; }
    void SetInfiniteMode(BOOL bSet = TRUE);

    // The chunk of a frame for a position: the frame's part from its left
    // edge in proportion to the position (clamped to the range), less one
    // pixel all round.  FALSE, with nothing set, for a range below 1.
    static BOOL CalcChunk(const CRect& rectFrame, int nMin, int nMax, int nPos, CRect& rectChunk);
    static int BoundSide(int n) { return n < 0 ? 0 : (n > kMaxSide ? kMaxSide : n); }

    // ---- fields, in order ----
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nPos = 0;
    int m_nWidth = 100;
    int m_nHeight = 22;
    BOOL m_bInfiniteMode = FALSE;
};
