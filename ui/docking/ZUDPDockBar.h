#pragma once
// The library's dock bars and the bars docked in frames that the visual
// manager tells apart: the dock bar along a frame edge, the caption bar,
// the dialog bar and the slider between docked panes.
#include "ui/commandbars/ZUDPControlBar.h"
#include "framework/List.h"
#include "framework/win/WinSdk.h"

class CZUDPDockBarRow;

// The strip along one edge of a frame that toolbars (bars that are not
// resizable) dock in.  It keeps the bars docked in it and its rows, each a
// band one bar thick; it grows on its free side as rows come and go, and
// moves a docked bar along its row while the user drags it.  A dock bar
// made with Create deletes itself when its window goes.
class CZUDPDockBar : public CZUDPBaseControlBar {
    DECLARE_DYNAMIC(CZUDPDockBar)
public:
    CZUDPDockBar() = default;
    ~CZUDPDockBar() override;

    BOOL CanDetach() const override { return FALSE; }
    // Only bars that are not resizable (toolbars and the like).
    BOOL CanAcceptBar(const CZUDPBaseControlBar* pBar) const override;
    BOOL SupportsAccessibility() const override { return FALSE; }
    void UpdateLayout() override;
    // The dock bar's window size.
    CSize CalcStretchSize(BOOL bStretch, BOOL bHorz) override;

    // One of the docked bars is being dragged.
    virtual BOOL IsAnyBarDragging() const;
    virtual CZUDPDockBarRow* CreateRow(CZUDPDockBar* pDockBar, int nOffset, int nHeight);
    // Docks a bar in a row chosen by the dock method (the row under the
    // cursor for a mouse drag, the recent row for a double click or a
    // given rectangle, else a new row at the end), at the rectangle
    // (screen coordinates) when one is given; then shows the dock bar.
    virtual void DockControlBar(CZUDPControlBar* pBar, int nDockMethod, LPCRECT lpRect);
    // Docks a bar 10 pixels before a target in the target's row; FALSE
    // when no row holds the target.
    virtual BOOL InsertControlBar(CZUDPControlBar* pBar, CZUDPControlBar* pTarget);
    // Takes a bar out of the dock bar and its row (nothing for a bar it
    // does not hold).
    virtual void RemoveControlBar(CZUDPBaseControlBar* pBar, BOOL bUnused = FALSE);
    // A docked bar is dragged by (dx, dy): it floats when its hit test
    // says it left the dock bar (TRUE); dragged across more than two
    // thirds of its thickness it leaves its row for a new or the next row
    // (or the rows swap); else it moves along its row.
    virtual BOOL MoveControlBar(CZUDPControlBar* pBar, UINT nFlags, int dx, int dy);
    // The rows after a position move by the thickness of the row there
    // (back: only when that row is visible, or when forced).
    virtual void ShiftRowsAfterRow(POSITION pos);
    virtual void ShiftRowsBackAfter(POSITION pos, BOOL bForce);
    // Changes a row's thickness; the rows after it shift.  The change is
    // answered (0 for a hidden row).
    virtual int ResizeRowBy(CZUDPDockBarRow* pRow, int nDelta);
    virtual void OnRowVisibilityChanged(POSITION pos, BOOL bShown);
    virtual void ExtensionHook(int, int, int, int) {}
    // The rows adapt to a new client rectangle (its size changed: their
    // bars squeeze or grow back; same size: they re-lay out).
    virtual void ResizeRowsToRect(const CRect& rectClient);
    // Every row refreshes its bars' virtual rectangles.
    virtual void SyncAllRows();
    // The row that holds the bar shows or hides it; FALSE when none does.
    virtual BOOL ShowControlBar(CZUDPBaseControlBar* pBar, BOOL bShow, BOOL bDelay, BOOL bActivate);
    // The first docked bar whose window contains the screen point.
    virtual CZUDPBaseControlBar* ControlBarFromPoint(CPoint pt) const;
    // The parent frame lays itself out again (without notification).
    virtual void RecalcFrameLayout();
    virtual UINT GetDockBarID() const { return m_nDockBarID; }
    virtual BOOL MoveToRect(const CWnd* pWndInsertAfter, const CRect& rect, UINT nFlags);
    // Creates the dock bar along a side of the frame (hidden, no
    // thickness yet); its id follows the side (AFX_IDW_DOCKBAR_*).
    virtual BOOL Create(DWORD dwAlignment, const RECT& rect, CFrameWnd* pParentWnd, DWORD dwControlBarStyle,
                        CCreateContext* pContext = nullptr);
    virtual BOOL CreateEx(DWORD dwStyleEx, DWORD dwAlignment, const RECT& rect, CFrameWnd* pParentWnd,
                          DWORD dwControlBarStyle, CCreateContext* pContext = nullptr);

    // Rows.  A new row starts after the visible rows before the position
    // (null: at the end); the dock bar grows by its height.
    CZUDPDockBarRow* InsertRowBefore(POSITION pos, int nHeight);
    // A new row right after one of ours (null when it is not ours).
    CZUDPDockBarRow* InsertRowAfter(CZUDPDockBarRow* pRow, int nHeight);
    void RemoveRow(CZUDPDockBarRow* pRow);
    // Removes the rows without bars (kept while a saved layout is applied).
    void RemoveEmptyRows();
    // Gives a row a new thickness (not below what its bars need) and
    // grows the dock bar by the change, which is answered.
    int ResizeRow(CZUDPDockBarRow* pRow, int nNewHeight, BOOL bRecalcLayout = TRUE);
    // The window grows (shrinks for a negative delta) on its free side.
    void GrowBy(int nDelta, BOOL bRecalcLayout);
    void ShowRow(CZUDPDockBarRow* pRow, BOOL bShow, BOOL bRecalcLayout);
    // Swaps two neighbouring rows (nothing for others).
    void SwapRows(CZUDPDockBarRow* pRow, CZUDPDockBarRow* pOther);
    // Moves a row to stand at the index by swaps with its visible
    // neighbours, which undo a drag's swaps and so give every row (hidden
    // ones too) the order it had; where no swap can take it to the index it
    // goes there in one step, the other rows keeping their order.  FALSE
    // when the row is not one of ours or the index is past the rows.
    BOOL MoveRowToIndex(CZUDPDockBarRow* pRow, int nIndex);
    // Zero-based index of a row; -1 when it is not one of ours.
    int IndexOfRow(const CZUDPDockBarRow* pRow) const;
    CZUDPDockBarRow* RowOfBar(const CZUDPBaseControlBar* pBar) const;
    // The visible row whose rectangle contains the screen point; without
    // one, bBefore tells whether the point lies before the dock bar.
    CZUDPDockBarRow* FindRowAtPoint(CPoint pt, BOOL& bBefore) const;
    CZUDPDockBarRow* FindRowByRect(const CRect& rectClient) const;
    // The next visible row from a position (the head, or the tail going
    // backwards, for none); the position is left at it.
    CZUDPDockBarRow* GetNextVisibleRow(POSITION& pos, BOOL bForward) const;
    // The bar with a control id in the dock bar's rows, or null (the dock
    // manager's lookup by id asks each dock bar through it).
    CZUDPBaseControlBar* FindBarById(UINT nID) const;
    CZUDPDockBarRow* GetRow(int nIndex) const;
    const CObList& GetRows() const { return m_lstRows; }
    int GetRowCount() const { return int(m_lstRows.GetCount()); }
    const CObList& GetControlBars() const { return m_lstControlBars; }

protected:
    void PostNcDestroy() override;
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    // The rows after a position move by a row's thickness.
    void ShiftRowsAfter(POSITION pos, int nDelta);
    // Takes a row out of the order and puts it in again at the index, the
    // other rows keeping their order, and lays out the rows it passed.
    BOOL ReinsertRowAt(CZUDPDockBarRow* pRow, int nNow, int nIndex);

    CObList m_lstControlBars;
    CObList m_lstRows;  // owned
    UINT m_nDockBarID = 0;
    BOOL m_bAutoDelete = FALSE;
};

#include "ui/docking/ZUDPSlider.h"
#include "ui/docking/ZUDPCaptionBar.h"
#include "ui/controls/ZUDPDlgImpl.h"
#include "ui/docking/ZUDPDockingControlBar.h"

// A docking pane whose client area is a dialog made from a template: the
// dialog's controls sit on the pane, which docks, floats, tabs and
// auto-hides like any docking pane.  With the visual-manager look the
// controls are drawn by the library and the background by the manager's
// dialog background; without it the background is the plain face colour.
// A pane without the resize style keeps its minimum height (docked
// horizontally) or width (vertically) whatever its row asks.
class CZUDPDialogBar : public CZUDPDockingControlBar {
    DECLARE_SERIAL(CZUDPDialogBar)
public:
    CZUDPDialogBar();
    ~CZUDPDialogBar() override;

    // Creates the pane from a dialog template (a resource id or name).
    BOOL Create(LPCTSTR lpszWindowName, CWnd* pParentWnd, BOOL bHasGripper, UINT nIDTemplate, UINT nStyle,
                UINT nID, DWORD dwTabbedStyle = 0x20, DWORD dwControlBarStyle = 0x0F);
    BOOL Create(LPCTSTR lpszWindowName, CWnd* pParentWnd, BOOL bHasGripper, LPCTSTR lpszTemplateName,
                UINT nStyle, UINT nID, DWORD dwTabbedStyle = 0x20, DWORD dwControlBarStyle = 0x0F);

    // The controls' information of a template with OLE controls; there is
    // no control container, so it is only kept.
    virtual BOOL SetOccDialogInfo(void* pOccDialogInfo)
    {
        m_pOccDialogInfo = pOccDialogInfo;
        return TRUE;
    }
    void EraseNonClientArea(CDC* pDC, CRect rectWindow) override;
    // Whether the pane is a special kind of dialog bar that other parts of
    // the library treat apart; a plain dialog bar is not.
    virtual BOOL IsSpecialDialogBar() const { return FALSE; }
    // The client area: the visual manager's dialog background with the
    // look on (when it fills one), else the face colour.
    void PaintBar(CDC* pDC) override;

    // The visual-manager look of the pane and its controls.
    void EnableVisualManagerStyle(BOOL bEnable = TRUE);
    BOOL IsVisualManagerStyle() const { return m_bVisualManagerLook; }
    CZUDPDlgImpl& GetDlgImpl() { return m_Impl; }

    BOOL m_bVisualManagerLook = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL EraseClientBackground(CDC* pDC);
    void KeepMinimumSize(WINDOWPOS* pPos);

    CZUDPDlgImpl m_Impl;
    void* m_pOccDialogInfo = nullptr;
};
