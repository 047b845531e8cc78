#pragma once
// Docking panes: the resizable panes that dock beside each other at a
// frame's edges, float in a mini frame, sit in a tab window as one of its
// tabs, and the wrapper pane (CZUDPDockingCBWrapper) that hosts one
// ordinary window as a pane.  The tabbed pane is in ZUDPBaseTabbedBar.h.
//
// A docked pane draws its own caption in its non-client area: the text
// and three right-aligned caption buttons (close, pin, window-position
// menu) that the visual manager paints.  The caption delivers client
// mouse messages, so pressing it starts a caption drag that floats the
// pane.  Docked panes live in the layout tree of a default slider (one per
// frame side and tree); the pane records that slider.
//
// The virtual operations keep their order: panes of other subsystems
// derive from this class and override them.  Auto-hide and the tab paths
// are hooks here: the auto-hide strips and the tabbed pane complete them.
#include "framework/Array.h"
#include "ui/commandbars/ZUDPControlBar.h"

class CZUDPSlider;
class CZUDPCaptionButton;
class CZUDPAutoHideButton;
class CZUDPAutoHideToolBar;
class CZUDPBaseTabbedBar;
class CZUDPBarContainerManager;
class CToolTipCtrl;

// Caption button hit codes of a docking pane (also its WM_NCHITTEST answers).
#define ZUDP_PANE_HIT_CLOSE 19
#define ZUDP_PANE_HIT_PIN 9
#define ZUDP_PANE_HIT_MENU 8

// Dock methods: how a docking operation was asked for.
#define ZUDP_DOCK_BY_MOUSE 1
#define ZUDP_DOCK_BY_DBLCLICK 2
#define ZUDP_DOCK_BY_SHOW 3
#define ZUDP_DOCK_BY_TARGET 4
#define ZUDP_DOCK_BY_DRAG_END 5

// Where a dragged pane or a moved floating frame would dock: the answers of
// ClassifyDropPoint, HitTestDockTarget and the dock manager's
// ClassifyDragPoint (none, beside, tabs), and the codes the dock manager's
// TrackMiniFrameMove waits on (also into a dock bar).  The values are the
// numbers these operations answer as int.
enum ZUDPDropClass {
    ZUDP_DROP_NONE = 0,     // nowhere
    ZUDP_DROP_DOCKBAR = 1,  // into a dock bar (a bar that is not a docking pane)
    ZUDP_DROP_BESIDE = 2,   // beside the target pane, or at a frame edge without one
    ZUDP_DROP_TABS = 3,     // into the target pane as a tab
};

class CZUDPDockingControlBar : public CZUDPControlBar {
    DECLARE_SERIAL(CZUDPDockingControlBar)
public:
    CZUDPDockingControlBar();
    ~CZUDPDockingControlBar() override;

    // --- overrides, in slot order
    void Serialize(CArchive& ar) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL SupportsAccessibility() const override { return FALSE; }
    BOOL IsResizable() const override { return TRUE; }
    BOOL IsBarVisible() const override;
    BOOL CanAcceptBar(const CZUDPBaseControlBar* pBar) const override;
    BOOL IsDockingPane() const override { return TRUE; }
    // 0 while floating, as a tabbed document or without a caption; else
    // the caption height plus the visual manager's extra height.
    int GetCaptionHeight() const override;
    BOOL IsInMultiMiniFrame() const override { return IsInMultiPaneFrame(); }
    virtual BOOL IsInMultiPaneFrame() const;
    BOOL CanAutoHide() const override;
    virtual BOOL IsAutoHideMode() const { return m_bAutoHideMode; }
    // Shows (tmHeight + 7) or hides the caption; the frame is recomputed.
    virtual void SetCaptionVisible(BOOL bShow);
    // Docks at a side of the frame under a new default slider.
    virtual BOOL DockToFrameSide(DWORD dwAlignment, LPCRECT lpRect, BOOL bInsertBeforeDetachable);
    void LeaveDockBar(CWnd* pNewParent, BOOL bKeepLayout) override;
    void RefreshDockBarLink(CWnd* pOldParent) override;
    void ShowBar(BOOL bShow, BOOL bDelay, BOOL bActivate) override;
    // Leaves the place the pane holds (floating frame or layout tree).
    virtual void UndockBar(BOOL bKeepLayout);
    void UpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // The window's current size.
    CSize CalcStretchSize(BOOL bStretch, BOOL bHorz) override;
    // At the end of a drag: docks where the cursor points (beside or into
    // tabs); answers the pane docked into, or null.
    CZUDPBaseControlBar* DockByDrag(BOOL& bDocked);
    // The end of an outline drag asks the pane where it docks: where the
    // cursor points, as at any drag's end.
    CZUDPBaseControlBar* FindDockTarget(BOOL& bHandled) override { return DockByDrag(bHandled); }
    // The end of a drag that drops the pane into the target's tabs; the
    // tabbed pane docked into, or null when the target refuses it.
    CZUDPDockingControlBar* DockIntoTabsByDrag(CZUDPDockingControlBar* pTarget, BOOL& bDocked);
    // What the dock manager makes of the cursor for this pane: a drop
    // class and the pane under it.
    virtual int HitTestDockTarget(int nSensitivity, CZUDPBaseControlBar*& pTarget);
    BOOL AllowFloating(CRect& rect, int nDockMethod) override;
    // The pin: into auto-hide mode at the slider's side, or back out.
    void ToggleAutoHide() override;
    BOOL IsAutoHidden() const override { return m_bAutoHideMode; }
    void OnPressCloseButton() override;
    // Shows the pane as an MDI tabbed document of its MDI frame (nothing
    // in auto-hide mode or outside an MDI frame); a tab leaves its tabbed
    // pane for it.
    virtual void ConvertToTabbedDocument(BOOL bActivate);
    // The docking menu's "Tabbed Document": TRUE converts the pane.
    void ToggleTabbedDocument(BOOL bFlag) override;
    BOOL EnterDragModeDefault() override { return FALSE; }
    void DrawDragRect(LPCRECT lpRectNew, LPCRECT lpRectOld) override;
    virtual void OnDocked();
    // Docks to a target pane (or, without one, by the dock method).
    BOOL DockToTarget(CZUDPBaseControlBar* pTarget, LPCRECT lpRect, int nDockMethod) override;
    virtual BOOL DockToTargetAligned(CZUDPBaseControlBar* pTarget, DWORD dwAlignment, int nDockMethod);
    BOOL EnterDragMode(BOOL bStoreCursor) override;
    void StoreRecentDockInfo() override;
    // The dock manager docks a pane at a frame side through this slot:
    // DockToFrameSide with the rectangle and, last, the outer-edge flag.
    BOOL DockBar(DWORD dwAlignment, LPCRECT lpRect, int nDockMethod, CZUDPBaseControlBar* pTarget, int nIndex,
                 BOOL bOuterEdge) override;

    // --- added, in slot order
    virtual BOOL CreateBarSized(LPCTSTR lpszCaption, CWnd* pParentWnd, int nWidth, int nHeight, BOOL bHasGripper,
                                UINT nID, DWORD dwStyle, DWORD dwTabbedStyle, DWORD dwControlBarStyle);
    using CZUDPBaseControlBar::CreateBar;
    virtual BOOL CreateBar(LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect, BOOL bHasGripper, UINT nID,
                           DWORD dwStyle, DWORD dwTabbedStyle = 0x20, DWORD dwControlBarStyle = 0x0F,
                           CCreateContext* pContext = nullptr);
    virtual BOOL CreateBarEx(DWORD dwStyleEx, LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect,
                             BOOL bHasGripper, UINT nID, DWORD dwStyle, DWORD dwTabbedStyle = 0x20,
                             DWORD dwControlBarStyle = 0x0F, CCreateContext* pContext = nullptr);
    virtual void GetTabStripRects(CRect& rectTop, CRect& rectBottom) const
    {
        rectTop.SetRectEmpty();
        rectBottom.SetRectEmpty();
    }
    virtual BOOL AreTabsAtBottom() const { return TRUE; }
    // What a screen point on the pane's frame is: a caption button's hit
    // code, HTCLIENT, HTCAPTION (with details), 0 outside, -2 for the
    // default processing.
    virtual int HitTestCaption(CPoint ptScreen, BOOL bDetailed);
    virtual BOOL CanAcceptMiniFrame(CWnd* pMiniFrame) const;
    virtual BOOL ExtensionAnswer() const { return TRUE; }
    virtual BOOL IsAutoHideGroupMember() const { return m_bAutoHideGroupMember; }
    // An auto-hidden pane slides out of (or back into) its strip: in
    // steps on the slide timers, or at once without animation.
    virtual void StartSlide(BOOL bSlideOut, BOOL bAnimate);
    // Where a pane dragged to a screen point would dock at this one.
    virtual int ClassifyDropPoint(CPoint pt, int nSensitivity);
    // Docks into the target as a tab: into the target when it is a tabbed
    // pane or a tab, else into a tabbed pane made in the target's place
    // that holds the target first.  Answers this pane when it became a
    // tab, else the tabbed pane (or null when none could be had).
    virtual CZUDPDockingControlBar* DockIntoTabs(CZUDPDockingControlBar* pTarget, int nDockMethod, BOOL bActivate,
                                                 CZUDPDockingControlBar** ppTabbedPane = nullptr);
    // The tabbed pane made when a pane is dropped on this one as a tab: of
    // the pane's tabbed pane class, at the pane's rectangle, with a
    // caption, deleting itself with its window; null when it cannot be made.
    virtual CZUDPBaseTabbedBar* CreateTabbedPane();
    virtual BOOL DockBesidePane(CZUDPDockingControlBar* pTarget, DWORD dwAlignment);
    virtual BOOL AttachToContainer(CZUDPBarContainerManager* pManager, DWORD dwAlignment);
    virtual void NotifyDocked() { OnDocked(); }
    // Out of auto-hide mode: back to the recent docked place, or as a tab
    // of the target; FALSE when the pane found no docked place.
    virtual BOOL LeaveAutoHide(CZUDPDockingControlBar* pTabTarget = nullptr);
    virtual BOOL DockAtRecentPlace() { return DockToTargetAligned(nullptr, 0, ZUDP_DOCK_BY_SHOW); }
    // Into auto-hide mode at a side (the pane leaves its tree and gets a
    // button on a strip and a slider of its own; answers the strip, null
    // when it could not) or back out through its strip's dock bar.
    virtual CZUDPAutoHideToolBar* SetAutoHideMode(BOOL bMode, DWORD dwAlignment,
                                                  CZUDPAutoHideToolBar* pStrip = nullptr, BOOL bAnimate = TRUE);
    // The strip and button that stand for the pane while it auto-hides
    // (both null otherwise); the strip records them.
    void SetAutoHideLinks(CZUDPAutoHideToolBar* pStrip, CZUDPAutoHideButton* pButton)
    {
        m_pAutoHideStrip = pStrip;
        m_pAutoHideButton = pButton;
    }
    CZUDPAutoHideToolBar* GetAutoHideStrip() const { return m_pAutoHideStrip; }
    CZUDPAutoHideButton* GetAutoHideButton() const { return m_pAutoHideButton; }
    // Where the pane last slid out to (screen), empty before the first slide.
    const CRect& GetSlideOutRect() const { return m_rectSlideOut; }
    // TRUE while the dock manager hides or shows every pane at once (the
    // panes in place): an auto-hidden pane then follows its strip.
    virtual BOOL IsHidingAllBars() const;
    // FALSE only while a slide runs that hides the pane.
    virtual BOOL IsNotSlidOut() const { return !(m_bSliding && m_bHiding); }
    virtual int GetSlideMode() const { return m_nSlideMode; }
    virtual void CopyDockingStateFrom(const CZUDPDockingControlBar* pOther);
    // A tab records the place of the tabbed pane that holds it as its own
    // recent place (with that pane as its tab host); others do nothing.
    virtual void SyncTabbedParentState();
    // Shown as a tabbed document, or pinned, whose tabbed pane is gone
    // from its part of the group: the pane the part is kept for, which
    // comes back to it first (the pinned pane that heads the tabbed pane's
    // group pinned away, another tab of it pinned away on its own before or
    // after, or another tab of it away from it, as when every tab was made
    // a tabbed document and the tabbed pane went with the last), or the
    // pane that holds the part alone now (such a tab docked again); 0
    // otherwise (a tabbed pane in the part keeps it as a hidden tab).
    // Saved with the pane's state.
    int TabHostPaneToSave() const override;
    // Made a tabbed document again at a start, or pinned again by a load:
    // the docked place of the pane the saved state named
    // (GetRecentTabHostPane) becomes this pane's, as the place of its tab
    // host, so that docked or unpinned again it goes back into the tabbed
    // pane that pane makes again there, or into that part.  That pane may
    // be pinned, a tabbed document or floating with its docked place in the
    // part (this pane keeps its own share of the part, which it brings
    // when it comes back to it first), or back in the part (the load put it
    // there before the start makes it a document again).  The saved id is
    // used once.
    void TakeSavedTabHostPlace();
    virtual void OnCaptionButtonClick(UINT nHit) { (void)nHit; }
    virtual void EraseNonClientArea(CDC* pDC, CRect rectWindow);
    virtual void DrawCaption(CDC* pDC, CRect rectCaption);
    // Keeps the pane inside the rectangle of its default slider's tree.
    virtual void AdjustToSlider();
    virtual void TrackCaptionButtonHover(CPoint ptScreen);
    virtual void ResetCaptionButtonStates();
    virtual void CreateCaptionButtons();
    // On the check timer: slides a shown pane back in once the cursor is
    // away and the pane has no focus; non-zero when it started that.
    virtual BOOL CheckAutoHide();
    // Whether the running slide reached its end.
    virtual BOOL SlideStep(BOOL bShow);
    // One step of the pane and its slider toward shown or hidden.
    virtual void UpdateSlidePosition(BOOL bShow);

    // --- auto-hide and slides
    // Steps of a full slide, the slide and check timers and the check's
    // interval (ms).
    static constexpr int kSlideSteps = 12;
    static constexpr UINT_PTR kHideSlideTimer = 1;
    static constexpr UINT_PTR kShowSlideTimer = 2;
    static constexpr UINT_PTR kHideCheckTimer = 3;
    static constexpr UINT kHideCheckInterval = 700;
    // While set the pane does not slide back in by itself (a slider of its
    // tree is dragged).
    void SuppressHideCheck(BOOL bSuppress) { m_bHideCheckSuppressed = bSuppress; }
    BOOL IsHideCheckSuppressed() const { return m_bHideCheckSuppressed; }
    // Moves both rectangles (dock-site client coordinates) one step toward
    // shown or hidden.
    void OffsetSlideRect(CRect& rectPane, CRect& rectSlider, BOOL bShow) const;
    // Pulls both back so that the pane never passes its shown position.
    void CalcSlideCorrection(CRect& rectPane, CRect& rectSlider) const;
    BOOL IsSliding() const { return m_bSliding; }
    BOOL IsHidingSlide() const { return m_bHiding; }
    int GetSlideStepSize() const { return m_nSlideStep; }
    int GetSlideStepCount() const { return m_nSlideStepCount; }
    UINT_PTR GetSlideTimer() const { return m_nSlideTimer; }
    UINT_PTR GetHideCheckTimer() const { return m_nCheckTimer; }

    // --- caption buttons
    CZUDPCaptionButton* FindCaptionButton(UINT nHit) const;
    CZUDPCaptionButton* EnableCaptionButton(UINT nHit, BOOL bEnable);
    CZUDPCaptionButton* CaptionButtonAtPoint(CPoint ptScreen) const;
    void RedrawCaptionButton(CZUDPCaptionButton* pButton);
    void RemoveCaptionButtons();
    void UpdateCaptionTooltipRects();
    INT_PTR GetCaptionButtonCount() const { return m_arrButtons.GetSize(); }
    CZUDPCaptionButton* GetCaptionButton(INT_PTR i) const { return (CZUDPCaptionButton*)m_arrButtons[i]; }
    UINT GetHotButton() const { return m_nHotButton; }
    UINT GetPressedButton() const { return m_nPressedButton; }
    BOOL IsActive() const { return m_bActive; }
    void SetActive(BOOL bActive) { m_bActive = bActive; }
    BOOL HasCaption() const { return m_bHasCaption; }
    BOOL IsCaptionDragPending() const { return m_bCaptionDragPending; }
    CToolTipCtrl* GetCaptionToolTip() const { return m_pToolTip; }
    CRuntimeClass* GetTabbedPaneClass() const { return m_pTabbedPaneClass; }

    // The text of a caption tooltip by tool id (button index + 1); FALSE
    // for an id without a button.
    BOOL GetCaptionTipText(UINT_PTR nToolId, CString& strText) const;

    // --- slider link
    // The slider whose layout tree holds the pane, or null; a slider whose
    // window has gone is none.
    CZUDPSlider* GetDefaultSlider() const;
    // A different slider first makes the current one forget the pane.
    virtual void SetDefaultSlider(CZUDPSlider* pSlider);
    void ClearDefaultSlider()
    {
        if (m_pDefaultSlider != nullptr)
            SetDefaultSlider(nullptr);
    }
    // A new default slider for a frame side (vertical for left and right,
    // horizontal for top and bottom), shown, with its tree manager; of the
    // given class, else of the library's slider class.  Null when its
    // window cannot be made.
    static CZUDPSlider* CreateDefaultSlider(DWORD dwAlignment, CWnd* pDockSite, CRuntimeClass* pSliderClass = nullptr);
    // A new pane takes this pane's place: in its floating frame, or in its
    // layout tree (and, with bRegister, in the dock site's list).  FALSE
    // when the pane is in neither or the tree refuses.
    BOOL ReplacePaneWith(CZUDPDockingControlBar* pNew, int nDockMethod, BOOL bRegister);
    // The pane's share (percent) of the layout-tree node that holds it.
    int GetLastPercent() const { return m_nLastPercent; }
    void SetLastPercent(int nPercent) { m_nLastPercent = nPercent; }
    // The share a hidden docked pane takes when it is shown again: one
    // more than it had below 50, else exactly 50.
    static int PercentOnShow(int nPercent) { return nPercent < 50 ? nPercent + 1 : 50; }
    // Closed (hidden) in its group, the pane keeps its share of its node,
    // each node around it that shows no pane keeps its share of its
    // parent, and the part that shows beside them keeps its share of
    // their node: shown again, the pane takes them back.  They are
    // answered from the pane's own share outwards, the part beside last; a
    // pane shown, away from its group or not in one answers none.
    std::vector<int> SharesClosedInGroup() const;
    // Away from its group (pinned to a strip or shown as a tabbed
    // document) with its part kept there, the pane keeps the same shares
    // around that part: the one it left with, those of the nodes around
    // the part that show no pane (a node whose panes are all away shows
    // nothing its share could be measured from at the next start) and
    // that of the part beside them.  None for a pane not away or without
    // a part kept for it.
    std::vector<int> SharesKeptForAwayPane() const;
    // Those the pane's state keeps: its own, closed or away, or, for a
    // tab, its closed tabbed pane's; none for a pane without an id.
    std::vector<int> ClosedPartShares() const override;

    // The caption button margin and the caption's vertical margin.
    static constexpr int s_nButtonMargin = 2;
    static constexpr int s_nCaptionVertMargin = 2;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnClose();
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    void OnNcPaint();
    LRESULT OnNcHitTest(CPoint point);
    void OnPaint();
    void OnNcLButtonDown(UINT nHitTest, CPoint point);
    void OnNcMouseMove(UINT nHitTest, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnCancelMode();
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnSetFocus(CWnd* pOldWnd);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR nIDEvent);
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    BOOL OnNeedTipText(UINT id, NMHDR* pNMH, LRESULT* pResult);
    LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void AddCaptionTools();
    // DockToTarget with the rectangle a frame-side dock takes (recent
    // place without a tree).
    BOOL DockToTargetWithRect(CZUDPBaseControlBar* pTarget, DWORD dwAlignment, int nDockMethod, LPCRECT lpRect);
    // Back to the recent place: a tabbed pane, the recent tree, else a
    // frame side.
    BOOL DockAtRecentPlaceBy(int nDockMethod, LPCRECT lpRect);
    // The frame the pane docks in (its dock site, else its enclosing frame).
    CFrameWnd* FrameForDocking() const;
    // Stores the slider link without telling the old slider.
    void LinkDefaultSlider(CZUDPSlider* pSlider);
    // The close button was released over itself: asks the frame, then closes.
    void HandleCloseButton();
    // The pane's and its slider's rectangles in dock-site client
    // coordinates; FALSE without them.
    BOOL GetSlideRects(CRect& rectPane, CRect& rectSlider) const;
    // The strip's auto-hide dock bar rectangle in dock-site client
    // coordinates (empty without one); it stays put while a slide runs.
    CRect GetStripDockBarRect() const;
    // Left and right swap in a right-to-left dock site.
    DWORD SlideSide() const;
    // Leaves auto-hide mode without docking anywhere: timers, button and
    // slider go (the pane is destroyed, or could not get its strip).
    void DropAutoHideLinks();
    // The pin was clicked: the pane (or, with bGroup, its layout tree or
    // its side's auto-hidden panes) goes into or out of auto-hide mode.
    void OnPinButton(BOOL bGroup);
    // ShowBar of an auto-hidden pane: its button and the slide.
    void ShowAutoHidden(BOOL bShow, BOOL bActivate);

    BYTE m_bCaptionDragPending = FALSE;
    BYTE m_bCursorWasInside = FALSE;
    int m_nCaptionHeight = 0;
    BOOL m_bHasCaption = FALSE;
    BOOL m_bActive = FALSE;
    CRect m_rectRedrawButton;
    int m_nLastPercent = 100;
    BOOL m_bAutoHideGroupMember = TRUE;
    BOOL m_bAutoHideMode = FALSE;
    UINT_PTR m_nCheckTimer = 0;
    UINT_PTR m_nSlideTimer = 0;
    int m_nSlideStepCount = 0;
    int m_nSlideStep = 0;
    CRect m_rectSlideOut;
    BOOL m_bSliding = FALSE;
    BOOL m_bHideCheckSuppressed = FALSE;
    BOOL m_bHiding = FALSE;
    int m_nSlideMode = 1;
    CRect m_rectSlideDockBar;  // the strip's dock bar (dock-site client coordinates) for the running slide
    CZUDPAutoHideButton* m_pAutoHideButton = nullptr;
    CZUDPAutoHideToolBar* m_pAutoHideStrip = nullptr;
    CPtrArray m_arrButtons;  // owned CZUDPCaptionButton*
    CRuntimeClass* m_pTabbedPaneClass = nullptr;
    CZUDPSlider* m_pDefaultSlider = nullptr;
    HWND m_hDefaultSlider = nullptr;  // the slider's window when linked (it may go first)
    int m_nDockMethodInProgress = ZUDP_DOCK_BY_TARGET;
    UINT m_nHotButton = 0;
    UINT m_nPressedButton = 0;
    BOOL m_bHoverCapture = FALSE;
    CToolTipCtrl* m_pToolTip = nullptr;
};

// The placeholder pane that stands for a pane while it is dragged: a
// docking pane with no content.
class CZUDPDummyDockingControlBar : public CZUDPDockingControlBar {
    DECLARE_DYNCREATE(CZUDPDummyDockingControlBar)
public:
    CZUDPDummyDockingControlBar() = default;
};

// The wrapper pane that hosts a window which is no pane.
#include "ui/docking/ZUDPDockingCBWrapper.h"
