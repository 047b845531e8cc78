#pragma once
// The thin bar between docked panes that the user drags to resize them
// (window class "ZUDPSlider").  A default slider stands on the inner edge
// of the panes docked at one frame side: it owns the layout-tree manager
// of that group and stands for the group towards the dock manager and the
// frame layout.  An inner slider separates the two parts of one tree node
// and points at the manager of its tree.  A drag draws an inverted
// rectangle on the screen (through the docking seams) within the limits
// the tree gives, and applies the move on release.  The edge form (a line
// along the edge that faces the client area) is what the auto-hide bars
// use; the visual manager draws it.
#include "ui/commandbars/ZUDPBaseControlBar.h"

class CZUDPBarContainer;
class CZUDPBarContainerManager;
class CZUDPDockingControlBar;

class CZUDPSlider : public CZUDPBaseControlBar {
    DECLARE_DYNCREATE(CZUDPSlider)
public:
    // Style bits.
    enum : DWORD { kHorizontal = 0x1, kVertical = 0x2, kVisibleBit = 0x10000000 };
    static constexpr int kDefaultWidth = 4;

    CZUDPSlider() = default;
    explicit CZUDPSlider(BOOL bEdge) : m_bEdge(bEdge) {}
    ~CZUDPSlider() override;

    // Every field back to its default; a default slider owns a manager
    // once created.  Sliders set up this way delete themselves when their
    // window goes.
    void Init(BOOL bDefaultSlider = FALSE, CWnd* pParentForLoad = nullptr);

    // Writes or reads: id, maximum extent, window rectangle (parent's
    // client coordinates), visible, style, thickness, default flag,
    // minimum and maximum offset; then a default slider's manager.
    // Loading creates the window in the parent for loading.
    void Serialize(CArchive& ar) override;
    BOOL IsHorizontal() const override { return (m_dwSliderStyle & kHorizontal) != 0; }
    BOOL CanDetach() const override;
    virtual BOOL IsAutoHideMode() const { return m_bAutoHideMode; }
    CSize CalcStretchSize(BOOL bStretch, BOOL bHorz) override;

    // Moves by an offset along its axis (mirrored in a right-to-left
    // parent); the tree follows in the same batch.  A default slider's
    // group changes size, so the frame lays itself out again.
    virtual void MoveBy(CPoint offset);
    virtual BOOL AddPane(CZUDPDockingControlBar* pPane);
    virtual CZUDPDockingControlBar* AddPaneAtRecentPlace(CZUDPDockingControlBar* pPane);
    virtual BOOL InsertPane(CZUDPDockingControlBar* pNew, CZUDPDockingControlBar* pTarget, DWORD dwAlignment,
                            BOOL bFlag = FALSE);
    virtual BOOL ReplacePane(CZUDPDockingControlBar* pOld, CZUDPDockingControlBar* pNew);
    virtual void RemovePane(CZUDPDockingControlBar* pPane);
    // A default slider and its tree take a rectangle (screen) the frame
    // layout gives the group: the slider at its inner edge, the tree the
    // rest.
    virtual HDWP RepositionTree(CRect rectScreen, HDWP hdwp);
    // Another manager's visible tree joins this one beside a target.
    virtual BOOL InsertManager(CZUDPDockingControlBar* pTarget, CZUDPBarContainerManager* pOther, DWORD dwAlignment);
    // An emptied default slider's tree takes over another manager's
    // visible tree whole (a floating group docked at a frame edge).
    virtual BOOL AdoptTree(CZUDPBarContainerManager* pOther, BOOL bInsertBeforeDetachable);
    virtual BOOL CheckVisibility();
    virtual void ShowPane(CZUDPDockingControlBar* pPane, BOOL bShow);
    virtual BOOL AnyPaneCanFloat() const;
    // Where a pane or floating frame dragged to a screen point would land
    // in this slider's tree (beside a pane, or bTabs over its caption or
    // tab strip; the pane in pTarget).  Nothing without a tree.
    virtual void CalcPreviewRect(CWnd* pDragged, int x, int y, CRect& rect, BOOL& bTabs,
                                 CZUDPDockingControlBar*& pTarget);
    virtual void ReleaseIfEmpty();
    // A default slider that may have lost the last pane that remembered it
    // as its recent place checks, once the current message is over,
    // whether it is empty and unreferenced and then goes (ReleaseIfEmpty).
    static constexpr UINT kReleaseIfEmptyMessage = WM_USER + 310;
    static void PostReleaseIfEmpty(HWND hSlider);
    virtual BOOL CreateSliderDefault(DWORD dwStyle, const CRect& rect, CWnd* pParentWnd, int nID,
                                     CCreateContext* pContext = nullptr);
    virtual BOOL CreateSlider(DWORD dwStyleEx, DWORD dwStyle, const CRect& rect, CWnd* pParentWnd, int nID,
                              CCreateContext* pContext = nullptr);
    // Ends a drag: erases the rectangle and, when applied, moves by what
    // was shown.
    virtual void StopTracking(BOOL bApply);

    // The frame layout's entry (kept for the dock manager).
    HDWP RepositionFromRect(const CRect& rectScreen, HDWP hdwp) { return RepositionTree(rectScreen, hdwp); }
    // The frame layout gave the group less thickness than it asked for
    // (a frame too small for it) or all of it: a squeezed group keeps
    // asking for the thickness it had, so that it gets it back once the
    // frame has room again.
    void NoteLaidOutThickness(int nAsked, int nGiven) { m_nThicknessBeforeSqueeze = nGiven < nAsked ? nAsked : 0; }
    CZUDPBarContainer* FindNodeOf(CZUDPDockingControlBar* pPane, BOOL& bFirst);
    void GetTreeRect(CRect& rect);
    CZUDPDockingControlBar* GetFirstPane() const;
    void StorePaneRecentPlace(CZUDPDockingControlBar* pPane);
    // The place of another pane of the tree (the tabbed pane that holds
    // this pane as a tab) becomes the pane's recent docked place.
    void StorePaneRecentPlaceFor(CZUDPDockingControlBar* pPane, CZUDPDockingControlBar* pOther);

    BOOL IsDefault() const { return m_bDefaultSlider; }
    BOOL IsDragging() const { return m_bDragging; }
    int GetSliderID() const { return m_nSliderID; }
    DWORD GetSliderStyle() const { return m_dwSliderStyle; }
    int GetThickness() const { return m_nThickness; }
    int GetWidth() const { return m_nThickness > 0 ? m_nThickness : kDefaultWidth; }
    CZUDPBarContainerManager* GetManager() const { return m_pManager; }
    void SetManager(CZUDPBarContainerManager* pManager) { m_pManager = pManager; }
    void SetAutoHideMode(BOOL bMode) { m_bAutoHideMode = bMode; }
    const CRect& GetDragRect() const { return m_rectDrag; }
    const CRect& GetLimitRect() const { return m_rectLimit; }
    int GetMinOffset() const { return m_nMinOffset; }
    int GetMaxOffset() const { return m_nMaxOffset; }

    BOOL IsEdge() const { return m_bEdge; }
    // The pane the slider carries (auto-hide), or null.
    CZUDPBaseControlBar* GetCarriedPane() const { return m_pCarriedPane; }
    void SetCarriedPane(CZUDPBaseControlBar* pPane) { m_pCarriedPane = pPane; }

    // Loads the split cursors again from the current resource module
    // (after it changed); the system's size cursors stand in for missing
    // ones.
    static void ReloadCursors();

    // Paints through the visual manager into the DC.
    void PaintSlider(CDC* pDC);

    BOOL m_bEdge = FALSE;
    CZUDPBaseControlBar* m_pCarriedPane = nullptr;  // draws a line along the edge that faces the client area

protected:
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnButtonDown();
    void OnDragMove(CPoint ptScreen);
    HCURSOR GetSplitCursor() const;

    int m_nSliderID = -1;
    DWORD m_dwSliderStyle = 0;
    int m_nThickness = 0;
    BOOL m_bDragging = FALSE;
    BOOL m_bDefaultSlider = FALSE;
    BOOL m_bAutoHideMode = FALSE;
    int m_nMinOffset = 0;
    int m_nMaxOffset = 0;
    int m_nMaxExtent = -1;
    CRect m_rectDrag;
    CRect m_rectLimit;
    CZUDPBarContainerManager* m_pManager = nullptr;
    CWnd* m_pParentForLoad = nullptr;
    BOOL m_bAutoDelete = FALSE;
    int m_nThicknessBeforeSqueeze = 0;  // 0 while the group has what it asks for
};

// The class new inner sliders are made of.
extern CRuntimeClass* g_sliderClass;
