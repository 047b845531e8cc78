#pragma once
// CZUDPMiniFrameWnd: the floating frame a control bar lives in while it
// floats (a bar floats when its parent is one).  It hosts the bar, takes
// its caption from it, sizes itself to it, moves with the mouse when the
// bar is dragged out of a dock bar, sends the bar back to its recent dock
// place, and closes itself once it holds no bar.  It records the window it
// was created for as its owner: the search for a window's enclosing frame
// follows it.  Every floating frame of the process is listed in
// g_miniFrameList, every floating bar in g_floatingBarMap.
//
// The frame draws its own border and small caption with caption buttons
// (close, pin, menu, "Toolbar Options"), lets the user resize it (a
// floating toolbar snaps to its fixed layouts), rolls itself up to its
// caption when its bar asks for that and the cursor leaves it, keeps
// itself on the work area, saves itself to an archive, and runs its own
// moves (the caption answers HTCLIENT): outline or immediate, docking after
// a pause over a dock bar.
#include "framework/win/FrameWnd.h"
#include "framework/List.h"
#include "framework/Map.h"
#include "ui/docking/ZUDPBarContainerManager.h"
#include "ui/docking/ZUDPDragFrameImpl.h"

class CZUDPBaseTabbedBar;
class CZUDPDockManager;
class CZUDPDockingControlBar;
class CZUDPMultiMiniFrameWnd;
class CZUDPPopupMenu;
class CZUDPSmartDockingManager;

class CZUDPCaptionButton;
class CToolTipCtrl;

// Caption-button flags of SetCaptionButtons (saved with the frame).
#define ZUDP_CAPTION_BTN_PIN 0x0001
#define ZUDP_CAPTION_BTN_CLOSE 0x0002
#define ZUDP_CAPTION_BTN_MENU 0x0004
#define ZUDP_CAPTION_BTN_OPTIONS 0x0010
// Hit codes of the caption buttons.
#define ZUDP_HIT_MENU 8
#define ZUDP_HIT_PIN 9
#define ZUDP_HIT_CLOSE 20
#define ZUDP_HIT_OPTIONS 25
// The frame's timers: the dock pause of a move and the roll-up check.
#define ZUDP_MINIFRAME_MOVE_TIMER 4
#define ZUDP_MINIFRAME_ROLLUP_TIMER 5
// Control-bar style bit: the frame of a floating bar rolls up to its
// caption when the cursor leaves it.
#define ZUDP_CBRS_AUTO_ROLLUP 0x0010

// A floating frame's hold on the bar it hosts.  A bar's object may end
// before its window (a bar that is a member or a local of something that
// ends): the window then goes after the object has left it, without the
// bar's handlers telling the frame, and the frame may still paint, size or
// be asked about its bar meanwhile.  The hold so keeps the bar's window
// and finds the bar again from it at each use: once the window is no
// longer the bar's (its object went) or is gone, the frame hosts nothing
// and never calls into the object.  A bar taken before it had a window
// cannot be found again (nothing tells whether its object still lives): the
// frame hosts nothing until it is given the bar again.
class CZUDPHostedBarRef {
public:
    CZUDPHostedBarRef& operator=(CWnd* pBar)
    {
        m_pBar = pBar;
        m_hWnd = pBar != nullptr ? pBar->GetSafeHwnd() : nullptr;
        return *this;
    }
    CWnd* Get() const
    {
        if (m_pBar == nullptr || m_hWnd == nullptr)
            return nullptr;
        return CWnd::FromHandlePermanent(m_hWnd) == m_pBar ? m_pBar : nullptr;
    }
    operator CWnd*() const { return Get(); }
    CWnd* operator->() const { return Get(); }

private:
    CWnd* m_pBar = nullptr;
    HWND m_hWnd = nullptr;
};

class CZUDPMiniFrameWnd : public CMiniFrameWnd {
    DECLARE_SERIAL(CZUDPMiniFrameWnd)
public:
    CZUDPMiniFrameWnd();
    ~CZUDPMiniFrameWnd() override;

    HWND GetRecordedOwner() const { return m_recordedOwner; }
    void RecordOwner(HWND hWndOwner) { m_recordedOwner = hWndOwner; }

    void Serialize(CArchive& ar) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // --- the frame's own virtual operations, in their slot order (one
    // table: derived frames and callers rely on this order)
    // The target bar accepts what this frame holds.
    virtual BOOL CanAttachTo(CZUDPBaseControlBar* pTarget);
    virtual BOOL IsCursorOverFrame() const;
    virtual BOOL ShouldRollUp() const;
    virtual int GetCaptionHeight() const { return m_nCaptionHeight; }
    // What the frame holds is a resizable docking pane.
    virtual BOOL IsHostedBarResizable();
    // Makes the bar the frame's bar: its caption and icons, its entry in
    // the map of floating bars, its caption buttons, roll-up when it asks.
    virtual void AddHostedBar(CWnd* pBar);
    // Takes the bar out.  An emptied frame closes itself (once the bar has
    // left it) when bDestroyIfEmpty is set, unless bKeepFrame keeps it
    // (hidden when it is emptied later) until the drag that started from
    // it ends.
    virtual void RemoveHostedBar(CWnd* pBar, BOOL bDestroyIfEmpty = TRUE, BOOL bKeepFrame = FALSE);
    virtual void ReplaceHostedBar(CWnd* pOldBar, CWnd* pNewBar);
    // Docks the hosted bar at the end of a move: the pane, or null.
    virtual CZUDPBaseControlBar* DockOnMoveEnd(BOOL& bDocked);
    // The frame updates itself after its bars changed (caption).
    virtual void OnBarSetChanged();
    // Rebuilds the caption buttons for ZUDP_CAPTION_BTN_* flags.
    virtual void SetCaptionButtons(DWORD dwButtons);
    // Docks the hosted pane at once, the move ending first: kind 1 beside
    // the target pane (or, without one, at the frame edge under the
    // cursor), kind 2 into the target's tabs.  TRUE when nothing was done
    // (kind 0, or a tab request onto a pane that is not resizable or
    // floats), FALSE when the request was carried out.
    virtual BOOL DockToTarget(int nKind, CZUDPDockingControlBar* pTarget, int nDockMethod);
    // Moves the window by (dx, dy), repainting.
    virtual void MoveFrameBy(UINT nUnused, int dx, int dy);
    // The bar docks back at its recent place (caption double-click).
    virtual void DockToRecentPlace();
    // The frame may dock at the cursor: never while Ctrl is held; always
    // without a dock manager; otherwise when the dock manager's preview of
    // this frame at the cursor is not empty or would make it a tab.
    virtual BOOL CanDockAtCursor();
    // How many bars the frame holds: 1 with its bar, 0 without.
    virtual int HasHostedBar() const;
    virtual int GetVisibleBarCount() const;
    // The bar floating in this frame, or null.
    virtual CWnd* GetHostedBar() const { return m_pHostedBar.Get(); }
    virtual CWnd* GetSingleVisibleBar() const { return GetVisibleBarCount() == 1 ? m_pHostedBar.Get() : nullptr; }
    // The docking mode of the hosted bar (ZUDP_DOCK_* bits), the global
    // mode without one.
    virtual DWORD GetDockingMode() const;
    // The frame sizes itself round its bar (the bar's size for its
    // orientation; a bar without one keeps the frame's size and fills it).
    virtual void SizeToHostedBar();
    virtual void GetCaptionText(CString& strText) const;
    // 3 pixels on each side for a toolbar, 4 for any other bar.
    virtual void GetBorderMargins(CRect& rect) const;
    // Where a dragged pane or frame would go in this frame at a screen
    // point: nothing here (a multi-pane frame answers from its tree).
    virtual void CalcDockPreviewRect(CWnd* pDragged, CPoint pt, CRect& rect, BOOL& bTabs,
                                     CZUDPDockingControlBar*& pTarget);
    // The bar of this frame under a screen point (its window grown by the
    // sensitivity), or null; none of a hidden frame when visible-only.
    virtual CWnd* BarAtPoint(CPoint pt, int nSensitivity, BOOL bVisibleOnly);
    // Window coordinates.
    virtual void GetCaptionRect(CRect& rect) const;
    // The bar fills the client area.
    virtual void RepositionHostedBar();
    // The bar refreshes its placement and the frame sizes itself to it.
    virtual void OnHostedBarLayoutChanged();
    virtual BOOL SaveHostedBarState(LPCTSTR lpszProfileName, int nIndex);
    virtual BOOL LoadHostedBarState(LPCTSTR lpszProfileName, int nIndex);
    // After a layout was loaded: the bar saved with the frame comes back
    // into it; without it the frame destroys itself.
    virtual void ReattachSavedBar(CZUDPDockManager* pDockManager);
    // The id of the bar the archive read names (-1: a bar without one).
    int GetSavedBarId() const { return m_nSavedBarID; }
    // The bar a frame read with the id -1 takes back: the load found it by
    // other means (a tabbed pane by its tabs); none, and the frame goes.
    void SetSavedBarWindow(HWND hBar)
    {
        m_hSavedBar = hBar;
        m_bSavedBarByWindow = TRUE;
    }
    // The place of a pane in this frame becomes its recent floating place
    // (alone, or as the tab of another pane): nothing for a single bar.
    virtual void StoreBarRecentPlace(CZUDPDockingControlBar* pPane);
    virtual void StoreBarRecentPlaceFor(CZUDPDockingControlBar* pPane, CZUDPDockingControlBar* pTabParent);
    // Shows or hides one pane the frame holds: nothing for a single bar.
    virtual void ShowHostedBarIn(CZUDPDockingControlBar* pPane, BOOL bShow);
    // The non-client hit code of a screen point; with bCaptionIsCaption
    // the caption answers HTCAPTION, else HTCLIENT (the frame runs its own
    // move) or the hit code of a caption button.
    virtual UINT HitTestNonClient(CPoint ptScreen, BOOL bCaptionIsCaption) const;
    // Forgets a hosted bar whose window has gone, that has no control id,
    // or that is a tabbed pane without tabs.
    virtual void ForgetInvalidHostedBar();
    virtual void StartRollUpIfWanted();
    virtual void StopRollUpIfUnwanted();
    // The hosted bars recompute their frames: nothing for a single bar.
    virtual void RefreshBarFrames();
    // The single visible docking pane becomes a tabbed document; the frame
    // then checks itself for emptiness.
    virtual void ConvertHostedPaneToDocument();
    // Creates the frame window (class "ZUDPMiniFrame", always a popup,
    // owned by the parent).  With a parent the frame registers with the
    // parent's dock manager; a parent without one fails (the window made
    // is destroyed again).
    virtual BOOL CreateFrame(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                             CCreateContext* pContext = nullptr);
    virtual BOOL CreateFrameEx(DWORD dwStyleEx, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                               CWnd* pParentWnd, CCreateContext* pContext = nullptr);
    virtual void SetHostedBarMoving(BOOL bMoving);
    // Captures the mouse; the frame follows the cursor (immediate mode) or
    // an outline does (outline mode) until the button is released or the
    // move is cancelled.
    virtual void BeginMove(CWnd* pWnd = nullptr);
    virtual void DrawBorder(CDC* pDC);
    virtual void DrawCaptionButtons(CDC* pDC);
    virtual void SaveRecentFloatRect();
    // TRUE: the frame may close with its bar.  The owner frame (the
    // in-place frame while one is active, else the top-level frame) decides
    // when it is a library frame; any other frame, or none, allows it.
    virtual BOOL AskOwnerFrame();
    // Hides the frame and its bar.
    virtual void HideWithBar();
    // The "Toolbar Options" drop-down of a floating toolbar; answers the
    // hit unchanged.
    virtual int ShowCustomizeMenu(int nHit);
    // At the end of an outline move: a hosted docking pane docks where the
    // cursor points (beside a pane, at a frame side) when it may dock
    // there; a hidden pane of an outline-mode drag is shown first.  The
    // pane docked into, or null.
    virtual CZUDPBaseControlBar* DockPaneByDrag(BOOL& bDocked);
    virtual CZUDPCaptionButton* AddCaptionButtonForHit(UINT nHit);
    virtual void TrackCaptionButtonHover(CPoint ptScreen);
    virtual void ResetCaptionButtonStates();
    virtual void CalcMinTrackSize(CSize sizeMin, MINMAXINFO* lpMMI) const;
    virtual void UpdateRollUp();
    virtual void RecalcCaptionMetrics();
    // (end of the ordered table)
    // Records a floating bar in the map of floating bars by its control
    // id, or forgets it (a tabbed pane without an id: each of its panes);
    // FALSE for a bar without an id that is no tabbed pane.
    virtual BOOL UpdateFloatingBarMap(CWnd* pBar, BOOL bAdd);
    // At the end of an outline move that ended on a tab preview: the
    // hosted pane becomes a tab of the pane the preview showed, wherever
    // the cursor is by the time the release is handled (unless Ctrl is
    // held).  The pane docked into, or null.
    virtual CZUDPBaseControlBar* DockPaneIntoPreviewedTabs(CZUDPDockingControlBar* pTarget, BOOL& bDocked);

    CZUDPDockManager* GetDockManager() const;

    // --- caption, borders and buttons
    DWORD GetCaptionButtonFlags() const { return m_dwCaptionButtons; }
    CZUDPCaptionButton* FindCaptionButton(UINT nHit) const;
    CZUDPCaptionButton* CaptionButtonFromPoint(CPoint ptScreen) const;
    void RemoveAllCaptionButtons();
    int GetCaptionButtonsWidth() const;
    void ArrangeCaptionButtons();
    const CObList& GetCaptionButtons() const { return m_lstCaptionButtons; }
    // Paints the whole non-client area into a DC of the window's size.
    void PaintNonClient(CDC* pDC);
    BOOL IsActive() const { return m_bActive; }

    // --- roll-up
    void StartRollUpTimer();
    void StopRollUpTimer();
    BOOL IsRolledUp() const { return m_bRolledUp; }
    BOOL IsPinned() const { return m_nPinState != 0; }

    // --- moving with the mouse
    BOOL IsMovingWithMouse() const { return m_bMovingWithMouse; }
    // The owner frame's dock manager decides whether the frame follows the
    // cursor (TRUE) or was docked (FALSE).
    BOOL NotifyOwnerOfMove();
    void StartMoveTimer(UINT nDelay);
    void KillMoveTimer();
    // Redraws the drag outline at the cursor.
    void RefreshDragFrame();
    CZUDPDragFrameImpl& GetDragFrame() { return m_dragFrameImpl; }

    // The frame of a bar just torn off a popup menu follows the mouse until
    // the button is released (TRUE: placed; the popup closes) or Escape or
    // the right button cancels (FALSE: the popup shows again, the bar
    // leaves the frame's torn-off bars and is destroyed and deleted, and
    // this frame with it).
    BOOL RunTearOffDragLoop(CZUDPPopupMenu* pPopup);

    // 1 or 2 while a drag shows a docking hint, else 0.
    int GetDockingHintState() const { return m_nDockingHintState; }
    void SetDockingHintState(int nState) { m_nDockingHintState = nState; }

    // Redraws every live floating frame: frame, children, background, now.
    static void RedrawAllMiniFrames();
    // The floating bar with a control id, or null.
    static CZUDPBaseControlBar* FindFloatingBar(UINT nID);
    // Appends every floating bar of exactly the class (any class when
    // null) to the list; with bExpandTabbed a floating tabbed bar gives its
    // tab panes instead of itself.
    static void CollectFloatingBars(CObList& list, CRuntimeClass* pRTCFilter, BOOL bExpandTabbed);

    CZUDPDockManager* m_pDockManager = nullptr;  // set by the bar before creation
    CRect m_rectRecentFloatingRect = CRect(0, 0, 100, 100);  // screen
    int m_nPinState = 0;                         // the pin button is down: no roll-up
    BOOL m_bMovingWithMouse = FALSE;
    BOOL m_bMoveStarted = FALSE;                 // the cursor left the start point
    CPoint m_ptMoveStart = CPoint(-1, -1);       // screen
    BYTE m_bSkipNextMouseMove = FALSE;
    // Made by a bar that floated: the object deletes itself with its window.
    BOOL m_bAutoDelete = FALSE;
    int m_nSavedBarID = 0;                       // the hosted bar's id read from an archive
    HWND m_hSavedBar = nullptr;                  // SetSavedBarWindow's bar
    BOOL m_bSavedBarByWindow = FALSE;            // the load found the bar: m_hSavedBar, not the id

    // The tooltip of the caption buttons (null until the window is made).
    CToolTipCtrl* GetCaptionToolTip() const { return m_pToolTip; }

protected:
    void PostNcDestroy() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void ActivateAfterCaptionClick();
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnCancelMode();
    void OnCaptureChanged(CWnd* pWnd);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    void KeepOnWorkArea();
    void OnSizing(UINT nSide, LPRECT lpRect);
    void OnMoving(UINT nSide, LPRECT lpRect);
    void OnTimer(UINT_PTR nIDEvent);
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    LRESULT OnNcHitTest(CPoint point);
    void OnNcPaint();
    BOOL OnNcActivate(BOOL bActive);
    void OnNcMouseMove(UINT nHitTest, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSetFocus(CWnd* pOldWnd);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    LRESULT OnExitSizeMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnFloatStatus(WPARAM wParam, LPARAM lParam);
    LRESULT OnCheckEmptyState(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM lParam);
    BOOL OnNeedTipText(UINT id, NMHDR* pNMH, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    void EndMove();
    // Kills the dock re-check timer and the dock manager's pending target.
    void StopWaitingToDock();
    // Carries out the dock request of an immediate move (see DockToTarget).
    CZUDPBaseControlBar* CompleteDockRequest(BOOL& bDocked);
    // The dock manager's guides while this frame's smart drag shows them,
    // else null.
    CZUDPSmartDockingManager* ShownGuides() const;
    void HideSmartGuides();
    // One step of an immediate smart move: markers, central group and the
    // placement preview follow the cursor.  TRUE while a preview stands
    // for the drop (the frame then stays where it is).
    BOOL TrackSmartGuides(CZUDPSmartDockingManager* pGuides, CPoint ptScreen, BOOL bCtrl);
    void ShowTabbedPreview(CZUDPSmartDockingManager* pGuides, const CRect& rectTarget);
    // The pane of another floating frame whose caption lies under the
    // point, when the hosted bar may become its tab there (both resizable,
    // the same dockable sides, the frames may share); else null.
    CZUDPDockingControlBar* FloatingCaptionTabTarget(CZUDPDockManager* pManager, CZUDPBaseControlBar* pHosted,
                                                     CPoint pt);
    void RemoveFrameTabPreview();
    // The hosted bar may become a tabbed document of its MDI frame: the
    // frame shows tabs or tab groups and takes panes as documents.
    static BOOL CanDropAsDocument(const CZUDPBaseControlBar* pHosted);
    // A release on the lit centre marker over the MDI frame's client area
    // (no pane, no other floating frame there): the hosted pane becomes a
    // tabbed document.  TRUE when it did.
    BOOL DropAsDocument(CZUDPDockManager* pManager);
    void SyncCaptionTooltips();
    void UpdateCaptionTooltipRects();
    void RedrawCaptionButton(CZUDPCaptionButton* pButton);

    HWND m_recordedOwner = nullptr;
    CZUDPHostedBarRef m_pHostedBar;
    int m_nDockingHintState = 0;
    BOOL m_bKeptForDrag = FALSE;
    BOOL m_bActive = FALSE;
    int m_nCaptionHeight = 0;
    CObList m_lstCaptionButtons;
    DWORD m_dwCaptionButtons = 0;
    CToolTipCtrl* m_pToolTip = nullptr;
    int m_nMinTrackWidth = 0;
    int m_nMinTrackHeight = 0;
    int m_nPressedHit = 0;
    int m_nHotHit = 0;
    CRect m_rectCaptionClip;
    UINT_PTR m_nMoveTimer = 0;
    UINT_PTR m_nRollUpTimer = 0;
    BOOL m_bRolledUp = FALSE;
    int m_nHeightBeforeRollUp = 0;
    CZUDPDragFrameImpl m_dragFrameImpl;
    BOOL m_bHideWhenEmpty = FALSE;
    BOOL m_bSizingToMinSize = FALSE;            // RepositionHostedBar is sizing the frame round its bar
    HWND m_hWndMoveCompanion = nullptr;
    HWND m_hWndFocusReturn = nullptr;
    BOOL m_bHostsToolbar = TRUE;
    // A dock request made by the dock manager during an immediate move:
    // 0 none, 1 beside the target (or at a frame edge), 2 into its tabs.
    int m_nDockRequestKind = 0;
    HWND m_hWndDockTarget = nullptr;
};

// The floating frame of panes that may float together (bar style
// CBRS_FLOAT_MULTI): a layout tree of panes and sliders fills its client
// area, as a group docked at a frame side would.  Panes dropped on it join
// the tree beside a pane or in a pane's tabs, a whole other group can be
// dropped in, and the group docks as one beside a pane or at a frame edge.
// The caption names the only visible pane; with several each pane shows
// its own caption.  The frame goes once its tree is empty.
class CZUDPMultiMiniFrameWnd : public CZUDPMiniFrameWnd {
    DECLARE_SERIAL(CZUDPMultiMiniFrameWnd)
public:
    CZUDPMultiMiniFrameWnd();

    // The frame's fields, then the tree.
    void Serialize(CArchive& ar) override;
    // The number of panes in the tree (a pane alone counts as floating,
    // several as docked in the group).
    int HasHostedBar() const override;
    int GetVisibleBarCount() const override;
    // The tree's first visible pane.
    CWnd* GetSingleVisibleBar() const override;
    // The first pane of an empty tree; any later one joins by a drop.
    void AddHostedBar(CWnd* pBar) override;
    // The pane leaves the tree; an emptied frame checks itself (and goes)
    // once the pane has left it.
    void RemoveHostedBar(CWnd* pBar, BOOL bDestroyIfEmpty = TRUE, BOOL bKeepFrame = FALSE) override;
    void ReplaceHostedBar(CWnd* pOldBar, CWnd* pNewBar) override;
    // One visible pane lends the frame its caption and hides its own;
    // several show their own captions.
    void OnBarSetChanged() override;
    void SizeToHostedBar() override { RepositionHostedBar(); }
    // The tree fills the client area; with g_keepPaneMinSize the frame
    // grows to the tree's size.
    void RepositionHostedBar() override;
    void OnHostedBarLayoutChanged() override {}
    void ReattachSavedBar(CZUDPDockManager* pDockManager) override;
    // Some pane of the tree and the target accept each other.
    BOOL CanAttachTo(CZUDPBaseControlBar* pTarget) override;
    // Every pane of the tree is a resizable docking pane.
    BOOL IsHostedBarResizable() override;
    // The base's hosted bar, else the only visible pane, else the first.
    CWnd* GetHostedBar() const override;
    // The tree drops the panes that are no longer valid.
    void ForgetInvalidHostedBar() override;
    // Every pane of the tree recomputes its frame.
    void RefreshBarFrames() override;
    // Every visible pane becomes a tabbed document.
    void ConvertHostedPaneToDocument() override;
    BOOL SaveHostedBarState(LPCTSTR lpszProfileName, int nIndex) override;
    BOOL LoadHostedBarState(LPCTSTR lpszProfileName, int nIndex) override;
    void GetCaptionText(CString& strText) const override;
    void StartRollUpIfWanted() override;
    void StopRollUpIfUnwanted() override;
    void HideWithBar() override;
    // Every visible pane goes back to its own recent docked place.
    void DockToRecentPlace() override;
    void SaveRecentFloatRect() override;
    CZUDPBaseControlBar* DockPaneByDrag(BOOL& bDocked) override;
    CZUDPBaseControlBar* DockPaneIntoPreviewedTabs(CZUDPDockingControlBar* pTarget, BOOL& bDocked) override;
    CWnd* BarAtPoint(CPoint pt, int nSensitivity, BOOL bVisibleOnly) override;
    // Where a dragged pane or floating frame would go in this tree at a
    // screen point: beside the pane under it near one of its edges (the
    // pane in pTarget), and bTabs over its caption or tab strip.  Empty
    // while rolled up or over no pane.
    void CalcDockPreviewRect(CWnd* pDragged, CPoint pt, CRect& rect, BOOL& bTabs,
                             CZUDPDockingControlBar*& pTarget) override;

    // Another multi-pane frame's panes join this tree at the cursor:
    // into the target pane's tabs over its caption or tab strip, else
    // beside it.  TRUE when nothing moved in.
    virtual BOOL DockOtherFrame(CZUDPMultiMiniFrameWnd* pOther, int nDockMethod);
    // A pane joins the tree beside the pane under the cursor; TRUE when
    // it could not.
    virtual BOOL DockPaneAtCursor(CZUDPDockingControlBar* pPane);
    // A pane comes back to its recorded place in this frame's tree (or
    // into the tabs of the pane it was a tab with); FALSE when the record
    // names no place.
    virtual BOOL RestorePaneAtRecentPlace(CZUDPDockingControlBar* pPane);
    virtual void ReturnPaneToDockedPlace(CZUDPDockingControlBar* pPane);
    virtual BOOL RegisterFloatingPane(CZUDPDockingControlBar* pPane);
    // Shows or hides one pane of the tree; the frame hides with its last
    // visible pane and shows (not activated) with a pane shown.
    void ShowHostedBarIn(CZUDPDockingControlBar* pPane, BOOL bShow) override;
    // The node that holds the pane goes into the pane's record (with the
    // other pane it is a tab with, for StoreBarRecentPlaceFor).
    void StoreBarRecentPlace(CZUDPDockingControlBar* pPane) override;
    void StoreBarRecentPlaceFor(CZUDPDockingControlBar* pPane, CZUDPDockingControlBar* pTabParent) override;
    // Docks the whole tree: kind 1 beside the target pane (or, without
    // one, at the frame edge under the cursor), kind 2 into the target's
    // tabs.  TRUE when nothing docked.
    BOOL DockToTarget(int nKind, CZUDPDockingControlBar* pTarget, int nDockMethod) override;
    // The tree still holds the node the pane's record names for its
    // floating place (the pane can come back here).
    BOOL HoldsRecentPlaceOf(const CZUDPDockingControlBar* pPane) const;
    // Panes of the tree list themselves here; nothing else to do.
    virtual BOOL InsertBarBeside(CWnd* pBar, CWnd* pTarget, BOOL bAfter);
    void SetLastFocusedPane(HWND hWndPane) { m_hLastFocusedPane = hWndPane; }
    HWND GetLastFocusedPane() const { return m_hLastFocusedPane; }

    CZUDPBarContainerManager& GetContainerManager() { return m_barContainerManager; }
    const CZUDPBarContainerManager& GetContainerManager() const { return m_barContainerManager; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSizing(UINT nSide, LPRECT lpRect);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnSetFocus(CWnd* pOldWnd);
    LRESULT OnCheckEmptyTree(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The visible panes, in list order.
    void CollectVisiblePanes(CObList& list) const;
    // A tabbed pane the loaded tree made takes the panes its saved tab ids
    // name, out of wherever they are now, in the saved order.
    void FillLoadedTabs(CZUDPBaseTabbedBar* pTabbed, const CList<int, int>& lstIds, CZUDPDockManager* pDockManager);
    // Every pane of another tree goes into the target's tabs; FALSE when
    // none did.
    BOOL AddPanesAsTabs(CZUDPBarContainerManager& other, CZUDPDockingControlBar* pTarget, int nDockMethod);
    // Moves the frame back to its recent float rectangle.
    void MoveToRecentFloatRect();
    // The visible panes go where a drag dropped them (beside the target or
    // at a frame edge, or into the target's tabs): into another group's
    // tree, or the group docks as one.
    void DockPanesByDrag(int nClass, CZUDPDockingControlBar* pTarget, BOOL& bDocked);

    CZUDPBarContainerManager m_barContainerManager;
    HWND m_hLastFocusedPane = nullptr;
};

// Every floating frame window of the process (each adds its handle when
// its window is created and removes it when the window goes).
extern CList<HWND, HWND> g_miniFrameList;
// The frame that floating frames re-created from a saved layout get as
// their parent (set by the dock manager before it loads them).
extern CWnd* g_miniFrameLoadParent;
// How often a frame that rolls up checks the cursor (ms), and the room
// between two caption buttons.
extern UINT g_rollUpDelay;
extern int g_captionButtonSpacing;
// Every floating bar of the process by its control id (lookup and walk).
extern CMap<UINT, UINT, HWND, HWND> g_floatingBarMap;
