#pragma once
// Auto-hidden panes at the frame's edges.  A pane in auto-hide mode is
// represented by a button (CZUDPAutoHideButton) that names it, on a strip
// of its own (CZUDPAutoHideToolBar), in the first row of the auto-hide dock
// bar of its side (CZUDPAutoHideDockBar).  Resting the mouse on a button
// for the hover delay calls its pane up.  Strips of panes that were tabs of
// one tabbed pane follow one another as a group; only the group's active
// strip shows its title.
//
// A strip lives while its pane stays in auto-hide mode: removing the last
// button takes it off its dock bar and destroys it (the strip deletes
// itself with its window), and the pane forgets its strip and button.
#include "ui/docking/ZUDPDockBar.h"

class CZUDPDockingControlBar;
class CZUDPAutoHideToolBar;

class CZUDPAutoHideButton : public CObject {
    DECLARE_DYNCREATE(CZUDPAutoHideButton)
public:
    CZUDPAutoHideButton() = default;
    ~CZUDPAutoHideButton() override = default;
    CZUDPAutoHideButton(const CZUDPAutoHideButton&) = delete;
    CZUDPAutoHideButton& operator=(const CZUDPAutoHideButton&) = delete;

    // Border, margin and the gap between icon and text (pixels).
    static constexpr int kBorderSize = 2;
    static constexpr int kMarginSize = 1;
    static constexpr int kTextMargin = 10;

    void Serialize(CArchive&) override {}
    // Records strip, pane and side, tells the pane its strip and button,
    // and takes its size; TRUE.
    virtual BOOL Create(CZUDPAutoHideToolBar* pParentBar, CZUDPDockingControlBar* pAutoHideWnd, DWORD dwAlignment);
    virtual void SetVisible(BOOL bVisible) { m_bVisible = bVisible; }
    virtual BOOL IsVisible() const { return m_bVisible; }
    virtual void SetHighlighted(BOOL bHighlighted) { m_bHighlighted = bHighlighted; }
    virtual BOOL IsHighlighted() const { return m_bHighlighted; }
    // Draws the button at (0, 0) of the strip's client area.
    virtual void Draw(CDC* pDC);
    virtual void FillBackground(CDC* pDC, CRect rect);
    virtual void DrawBorder(CDC* pDC, CRect rectBounds, CRect rectBorderSize);
    // The pane leaves auto-hide mode (as a tab of the target when given).
    virtual void ReturnPane(CZUDPDockingControlBar* pTabTarget);
    // The title's extent, its first value along the strip; no length along
    // the strip unless the strip is its group's active one.
    virtual CSize GetTextSize() const;

    CSize GetSize() const;
    BOOL IsHorizontal() const { return (m_dwAlignment & 0xA000) != 0; }
    // Calls the pane up (slides it out) or sends it back.
    void ShowAttachedPane(BOOL bShow);

    CZUDPDockingControlBar* GetAutoHideWindow() const { return m_pAutoHideWindow; }
    CZUDPAutoHideToolBar* GetParentToolBar() const { return m_pParentBar; }
    DWORD GetAlignment() const { return m_dwAlignment; }
    const CRect& GetRect() const { return m_rect; }
    // The border margins of a button on a strip of a side: every side but
    // the one against the frame's edge.
    static CRect BorderMarginsForSide(DWORD dwAlignment);

protected:
    CRect m_rect;
    DWORD m_dwAlignment = 0;
    BOOL m_bVisible = FALSE;
    BOOL m_bHighlighted = FALSE;
    CZUDPAutoHideToolBar* m_pParentBar = nullptr;
    CZUDPDockingControlBar* m_pAutoHideWindow = nullptr;
};

class CZUDPAutoHideToolBar : public CZUDPControlBar {
    DECLARE_DYNCREATE(CZUDPAutoHideToolBar)
public:
    CZUDPAutoHideToolBar() = default;
    ~CZUDPAutoHideToolBar() override;

    // The class of new buttons and the hover delay (ms).
    static CRuntimeClass* g_buttonClass;
    static UINT g_hoverDelay;
    // The hover timer of the strip's window.
    static constexpr UINT_PTR kHoverTimer = 1;

    BOOL IsShownInBarsMenu() const override { return FALSE; }
    // The size of the last button; the window takes it.
    CSize CalcFixedSize(int nLength, DWORD dwMode) override;
    // The window's current size.
    CSize CalcStretchSize(BOOL bStretch, BOOL bHorz) override;
    void PaintBar(CDC* pDC) override;
    // Makes the strip its group's active strip (or not); the others of
    // the group stop being active and the dock bar lays them out again.
    void SetShowActivateFlag(BOOL bFlag) override;
    BOOL GetShowActivateFlag() const { return m_bShowActivate; }
    BOOL ShowDockingMenu(CPoint) override { return FALSE; }

    // A button for a docking pane (null for anything else, or when the
    // button cannot be made).
    CZUDPAutoHideButton* AddButton(CWnd* pPane, DWORD dwAlignment);
    CZUDPAutoHideButton* FindButton(const CWnd* pPane) const;
    // The first visible button whose rectangle holds a client point.
    CZUDPAutoHideButton* ButtonFromPoint(CPoint pt) const;
    // Takes the pane's button off; the last one takes the strip off its
    // dock bar and destroys it.  FALSE for a pane without a button.
    BOOL RemoveButton(CWnd* pPane);
    BOOL ShowButton(CWnd* pPane, BOOL bShow, BOOL bDelay);
    void DestroyButtons();
    CZUDPDockingControlBar* GetFirstPane() const;
    int GetVisibleButtonCount() const;
    int GetButtonCount() const { return int(m_lstButtons.GetCount()); }
    // The dock bar shows the strip while it has a visible button.
    void UpdateVisibility();
    void ReturnPanes(CZUDPDockingControlBar* pTabTarget);

    // Group marks (first, last) of strips of one tabbed pane.
    void SetGroupMarks(BOOL bFirst, BOOL bLast)
    {
        m_bGroupStart = bFirst;
        m_bGroupEnd = bLast;
    }
    BOOL IsGroupStart() const { return m_bGroupStart; }
    BOOL IsGroupEnd() const { return m_bGroupEnd; }
    CZUDPAutoHideButton* GetHotButton() const { return m_pHighlightedButton; }
    BOOL IsShowPending() const { return m_bReadyToDisplayAHWnd; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    void OnStripMouseMove(CPoint pt);
    void OnStripMouseLeave();
    void OnHoverTimer();
    void StopHoverTimer();
    CPoint CursorInClient() const;

    CObList m_lstButtons;
    CZUDPAutoHideButton* m_pHighlightedButton = nullptr;
    BOOL m_bReadyToDisplayAHWnd = FALSE;
    UINT_PTR m_nDisplayAHWndTimerID = 0;
    BOOL m_bTracked = FALSE;
};

class CZUDPAutoHideDockBar : public CZUDPDockBar {
    DECLARE_DYNCREATE(CZUDPAutoHideDockBar)
public:
    CZUDPAutoHideDockBar() = default;

    // Pixels kept free at the start (left or top) and the end (right or
    // bottom) of the dock bar, where a neighbouring strip lies.
    void SetOffsets(int nStart, int nEnd)
    {
        m_nStartOffset = nStart;
        m_nEndOffset = nEnd;
    }
    int GetStartOffset() const { return m_nStartOffset; }
    int GetEndOffset() const { return m_nEndOffset; }
    void SetStartOffset(int n) { m_nStartOffset = n; }
    void SetEndOffset(int n) { m_nEndOffset = n; }

    // Strips only.
    BOOL CanAcceptBar(const CZUDPBaseControlBar* pBar) const override;
    // Docks a strip in the one row (made on the first strip).
    void DockControlBar(CZUDPControlBar* pBar, int nDockMethod, LPCRECT lpRect) override;
    // Lays the strips out one after another in the row.
    void LayoutRows();
    // A new size of the dock bar lays the strips out as LayoutRows does,
    // whatever the size: the strips never move along the row to fit it
    // (a short dock bar cuts them off), so that their places at a size do
    // not depend on the sizes before.
    void ResizeRowsToRect(const CRect& rectClient) override;
    // The panes of a strip's group come back: the first strip's panes to
    // their docked places, those of the later strips as its tabs.  With no
    // strip, every group and lone strip of the side comes back.
    void RestoreGroup(CZUDPAutoHideToolBar* pStrip);

    // Pixels between strips in the row and the row's margin.
    static constexpr int kStripGap = 14;
    static constexpr int kRowMargin = 2;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PaintDockBar(CDC* pDC);

    int m_nStartOffset = 0;
    int m_nEndOffset = 0;
};
