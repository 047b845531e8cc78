#pragma once
// CZUDPDockManager: the docking state of one library frame.  The frame
// hands it every dockable window of its own: the dock bars along its edges,
// the auto-hide dock bars, the docked bars and panes, sliders and rebars
// (its bar list, in layout order), the sliders of auto-hidden panes and
// the floating frames.  The manager answers which bar has an id, which
// dock bar serves a side, which bar or floating frame lies under a point;
// lays the docked windows out around the client area (the rest is left to
// the view); hit-tests the frame's edges while a bar is dragged; and does
// the frame-wide chores: hiding everything for print preview or while an
// OLE server is active in place, hiding floating frames, the bars menu.
// The saved layout (Serialize, SaveState, LoadState, ApplyLoadedState, in
// ZUDPDockManagerState.cpp) keeps which bars sit in which sliders, the
// floating frames, the auto-hidden and the hidden panes in one registry
// value; each bar keeps its own state under keys of its own.
// CZUDPTabbedControlBar, the tabbed docking pane, is in ZUDPBaseTabbedBar.h.
#include "ui/commandbars/ZUDPControlBar.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPSmartDockingManager.h"
#include "framework/List.h"
#include "framework/Map.h"
#include "framework/String.h"

#include <utility>
#include <vector>

class CFrameWnd;
class CMenu;
class CZUDPDockBar;
class CZUDPAutoHideDockBar;
class CZUDPAutoHideToolBar;
class CZUDPMiniFrameWnd;
class CZUDPSlider;
class CZUDPDockingControlBar;
class CCmdUI;

// How the smart-docking guides look: one record for the whole library.
class CZUDPSmartDockingParams : public CObject {
public:
    CZUDPSmartDockingParams() = default;

    int m_nGroupWidth = 93;
    int m_nGroupHeight = 93;
    int m_nGroupMargin = 5;
    COLORREF m_clrTransparent = RGB(255, 0, 255);
    COLORREF m_clrToneSource = (COLORREF)-1;
    COLORREF m_clrToneTarget = (COLORREF)-1;
    UINT m_uiMarkerBmpResID[5] = {};      // left, right, top, bottom, centre
    UINT m_uiMarkerLightBmpResID[5] = {};  // the same, highlighted
    BOOL m_bUseThemeColors = FALSE;
    COLORREF m_clrBaseBackground = (COLORREF)-1;
    COLORREF m_clrBaseBorder = (COLORREF)-1;
    UINT m_uiBaseBackgroundBmpResID = 0;
    BOOL m_bIsAlphaMarkers = FALSE;
};

extern CZUDPSmartDockingParams g_smartDockingParams;

// Library-wide docking values.
extern int g_dockSensitivity;           // pixels within which a point is near a bar or an edge (15)
extern UINT g_dockDelayOverDockBar;     // ms a floating frame waits over a dock bar before it docks (200)
extern UINT g_dockDelay;                // ms it waits anywhere else (220)
extern DWORD g_globalDockMode;          // the docking mode (2: immediate)
extern int g_smartDockingVariant;       // the smart-docking look stored with mode 128
extern CRuntimeClass* g_autoHideToolBarClass;  // made for a new auto-hide strip
extern BOOL g_savingDockLayout;         // TRUE while a dock manager saves its state
extern BOOL g_autoHiddenFollowStrip;    // auto-hidden panes report their strip's visibility

// The window that owns a dock manager's frame's menus (the bars menu, and
// whose minimized state stops the layout): the active OLE in-place frame,
// else the outermost frame among the frame and its parents, up to the first
// top-level window; the frame itself when none is found.  Unlike the
// command bars' GetTopLevelFrameOrInPlace, the walk does not go on from a
// top-level window to its owner (::GetParent answers a popup's owner): a
// frame floating over another frame has bars and menus of its own, and is
// laid out while its owner is minimized.
CWnd* OwnTopLevelFrameOrInPlace(CFrameWnd* pFrame);

// One auto-hidden pane of a saved layout: the pane, its side, whether it
// showed, the rectangle it slides out to and its strip's group flags.
// Copying copies everything but the pane.
struct ZUDP_AUTOHIDEBAR_SAVE_INFO {
    ZUDP_AUTOHIDEBAR_SAVE_INFO() = default;
    ZUDP_AUTOHIDEBAR_SAVE_INFO(const ZUDP_AUTOHIDEBAR_SAVE_INFO& src) { CopyFrom(src); }
    ZUDP_AUTOHIDEBAR_SAVE_INFO& operator=(const ZUDP_AUTOHIDEBAR_SAVE_INFO& src)
    {
        if (this != &src)
            CopyFrom(src);
        return *this;
    }
    // Bar id, side, visible, the pane-id list (a count and the ids), the
    // rectangle (16 raw bytes), then the three strip flags.
    void Serialize(CArchive& ar);
    void CopyFrom(const ZUDP_AUTOHIDEBAR_SAVE_INFO& src);

    UINT m_nBarID = (UINT)-1;
    DWORD m_dwBarAlignment = 0;
    BOOL m_bIsVisible = FALSE;
    CList<UINT, UINT> m_lstSiblingBars;
    CRect m_rectBar;
    BOOL m_bFirstInGroup = TRUE;
    BOOL m_bLastInGroup = TRUE;
    BOOL m_bActiveInGroup = TRUE;
    CZUDPDockingControlBar* m_pSavedBar = nullptr;  // not stored
    // Its window, by which the pane is re-found: later steps of the load
    // may end a pane put on a strip before the panes are shown.
    HWND m_hSavedBar = nullptr;  // not stored

    // The most pane ids one record may name: more is not a layout of ours.
    static constexpr int kMaxSiblingBars = 1024;
};

class CZUDPDockManager : public CObject {
    DECLARE_DYNAMIC(CZUDPDockManager)
public:
    CZUDPDockManager() = default;
    ~CZUDPDockManager() override;
    CZUDPDockManager(const CZUDPDockManager&) = delete;
    CZUDPDockManager& operator=(const CZUDPDockManager&) = delete;

    // --- slots, in order
    // Writes the layout, or reads it whole into the loaded lists (a
    // damaged archive throws and changes nothing).
    virtual void Serialize(CArchive& ar);
    // The bar under a screen point (exact hit) that has an edge near it
    // (any side); the side goes to dwAlignment.  Null when none, or when
    // that bar is not of the class.
    virtual CZUDPBaseControlBar* FindDockTargetBar(CPoint pt, int nSensitivity, DWORD& dwAlignment,
                                                   CRuntimeClass* pRTCBarType,
                                                   const CZUDPBaseControlBar* pBarToIgnore) const;
    // The bar under a screen point: a bar of a floating frame there, else
    // the first listed bar (of the class, visible when asked, not the one
    // to ignore) whose window, grown by the sensitivity unless an exact hit
    // is asked, contains the point.  None while a smart-docking side marker
    // is highlighted.
    virtual CZUDPBaseControlBar* FindBarAtPoint(CPoint pt, int nSensitivity, BOOL bExactBar,
                                                CRuntimeClass* pRTCBarType, BOOL bVisibleOnly = FALSE,
                                                const CZUDPBaseControlBar* pBarToIgnore = nullptr) const;
    // The first visible floating frame (not the excluded one; multi-pane
    // frames only when asked) whose window contains the screen point.
    virtual CZUDPMiniFrameWnd* FindMiniFrameAtPoint(CPoint pt, const CWnd* pExclude = nullptr,
                                                    BOOL bMultiOnly = FALSE) const;
    // Where a dragged pane would dock at a screen point: ZUDP_DROP_TABS as
    // a tab, ZUDP_DROP_BESIDE beside the target or at a frame edge (target
    // null), ZUDP_DROP_NONE nowhere.
    virtual int ClassifyDragPoint(CPoint pt, int nSensitivity, DWORD dwAllowedSides,
                                  CZUDPBaseControlBar*& pTarget, const CZUDPBaseControlBar* pBarToIgnore,
                                  CZUDPBaseControlBar* pDraggedPane);
    virtual BOOL RegisterMiniFrame(CZUDPMiniFrameWnd* pFrame);
    virtual BOOL UnregisterMiniFrame(CZUDPMiniFrameWnd* pFrame);
    // The bar with a control id: an auto-hidden pane first, then the bar
    // list (inside tabbed panes, dock bars and rebars too), then, while a
    // loaded layout is applied, the tabs of the loaded tabbed panes (they
    // leave the bar list until the layout lists them again), then, when
    // asked, the floating bars; null when none.
    virtual CZUDPBaseControlBar* LocateBarById(UINT nID, BOOL bSearchMiniFrames = FALSE) const;
    // The first dock bar of the list (from the head or the tail) whose
    // docked side is the alignment's side; null when none.
    virtual CZUDPDockBar* FindDockBarForSide(DWORD dwAlignment, BOOL bFromHead = TRUE) const;
    // The dock bar whose rows hold the bar.
    virtual CZUDPDockBar* FindDockBarOfBar(const CZUDPBaseControlBar* pBar) const;
    // Every dock bar recomputes its rows; then the layout.
    virtual void RefreshDockBars();
    // Every listed window recomputes itself, the floating frames re-fit;
    // then the layout.  Nothing while layouts are held back.
    virtual void RecalcAllBarLayouts(HDWP hdwp = nullptr);
    // Places the visible docked windows around the frame's client area in
    // list order and keeps what is left as the client rect and the area
    // inside the outermost dock bars as the outer edge rect (both frame
    // client coordinates).  Moves join the batch when given; the handle
    // to go on with is answered.
    virtual HDWP LayoutDockedBars(HDWP hdwp = nullptr);
    // A floating frame moved: docks it once its target stayed under the
    // cursor for the dock delay.  TRUE while it keeps floating.
    virtual BOOL TrackMiniFrameMove(CZUDPMiniFrameWnd* pFrame);
    // A floating frame's move ended: the target it waited over is
    // forgotten, so that the next move waits the whole delay again.
    void ForgetPendingDock();
    // Every listed window and floating frame redraws its frame.
    virtual void RefreshAllFrames();
    // The saved layout under "<path>ZUDPDockManager-<id>" (value
    // "DockingCBAndSliders"): TRUE when written, or read whole.  Loading
    // creates the sliders and floating frames it names; applying moves
    // the panes into them.
    virtual BOOL SaveState(LPCTSTR lpszProfileName, UINT uiID);
    virtual BOOL LoadState(LPCTSTR lpszProfileName, UINT uiID);
    virtual void ApplyLoadedState();
    // Hides (null) or shows again (non-null) the bars with
    // CBRS_HIDE_INPLACE while an OLE server is active in place; 0.
    virtual int ToggleInPlaceHiddenBars(CWnd* pShow);
    // Hides the visible floating frames (only those of toolbars unless the
    // frame is an MDI child) or shows the hidden ones again.
    virtual void ToggleMiniFrames(BOOL bShow);
    // Cuts a rect docked on a side to the maximum share of the client
    // rect; TRUE when the rect is at that limit.
    virtual BOOL LimitBarSize(CRect& rect, DWORD dwAlignment);

    // --- creation and registration
    // Binds the manager to its frame; TRUE.
    BOOL Create(CFrameWnd* pFrame);
    CFrameWnd* GetFrame() const { return m_pFrame; }
    // Lists a bar (at the tail, or before the first bar that can detach,
    // or at the head) and makes the frame its dock site; FALSE for a bar
    // already listed.
    BOOL RegisterBar(CZUDPBaseControlBar* pBar, BOOL bTail = TRUE, BOOL bAutoHide = FALSE,
                     BOOL bInsertBeforeFirstDetachable = FALSE);
    // Lists a bar right after (or before) a listed target; FALSE for a bar
    // already listed or a target that is not.
    BOOL InsertBarBeside(CZUDPBaseControlBar* pBar, CZUDPBaseControlBar* pTarget, BOOL bAfter = TRUE);
    // Takes a bar off the list (a replacement takes its place), destroying
    // its window when asked and laying the frame out again when asked.
    void UnregisterBar(CZUDPBaseControlBar* pBar, BOOL bDestroy = FALSE, BOOL bRecalcLayout = FALSE,
                       BOOL bAutoHide = FALSE, CZUDPBaseControlBar* pBarReplacement = nullptr);
    // Panes a loaded layout left hidden (listed in the bars menu).
    void AddHiddenBar(CZUDPBaseControlBar* pBar);
    void RemoveHiddenBar(CZUDPBaseControlBar* pBar);
    // A loaded bar whose window goes leaves the loaded layout: the load
    // itself ends some (a tabbed pane all of whose tabs went to strips)
    // while it still walks the loaded bars.
    void ForgetLoadedBar(const CObject* pBar);
    const CObList& GetBarList() const { return m_lstBars; }
    const CObList& GetAutoHideList() const { return m_lstAutoHideBars; }
    const CObList& GetMiniFrames() const { return m_lstMiniFrames; }
    const CList<HWND, HWND>& GetRestoredHiddenBars() const { return m_lstRestoredHiddenBars; }
    // The docking panes of the frame shown as its tabbed documents (they
    // are in none of the lists).
    std::vector<CZUDPDockingControlBar*> GetTabbedDocumentPanes() const;
    // The auto-hidden panes of the last loaded layout (kept after applying).
    const CList<ZUDP_AUTOHIDEBAR_SAVE_INFO, const ZUDP_AUTOHIDEBAR_SAVE_INFO&>& GetLoadedAutoHideInfo() const
    {
        return m_lstLoadedAutoHideInfo;
    }
    // A failed load stops the next ApplyLoadedState.
    BOOL IsRestoreDisabled() const { return m_bRestoreDisabled; }
    // The registry key of a saved layout.
    static CString LayoutKeyPath(LPCTSTR lpszProfileName, UINT uiID);
    // While a loaded layout is applied: a pane leaves the place it holds
    // now (floating frame, auto-hide strip, tabbed pane or layout tree)
    // for a new parent; an emptied floating frame goes when asked.
    static void TakePaneOutOfPlace(CZUDPDockingControlBar* pPane, CWnd* pNewParent, BOOL bDestroyEmptyFrame);

    // --- docking
    // Docks a bar that is not resizable (a toolbar) into the first listed
    // dock bar with the id (any when 0) that it may dock at and that
    // accepts it, at the rectangle (screen) or its recent place; a
    // resizable pane at the side the id names.  A bar that can neither
    // dock nor float is only listed.
    void DockBarAtSite(CZUDPBaseControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    // The frame's edges accept docking at these sides (CBRS_ALIGN_*);
    // none by default, and then no edge ever hits.
    void EnableDocking(DWORD dwAlignment) { m_dwEnabledDockSides = dwAlignment & CBRS_ALIGN_ANY; }
    DWORD GetEnabledDockSides() const { return m_dwEnabledDockSides; }
    // Lays bars out in this area (frame client coordinates) instead of
    // the frame's client rectangle; an empty rect ends the override.
    void SetClientAreaOverride(const CRect& rect) { m_rectClientOverride = rect; }

    // --- lookups and services
    // An OLE server is active in place in the frame.
    BOOL IsInPlaceActive() const;
    // Appends the bars of the frame to a list: the bars docked in the dock
    // bars, tab panes when asked, the listed windows, the auto-hidden
    // panes when asked, and the floating bars (of every frame).  The class
    // filter compares classes exactly.
    void CollectBars(CObList& list, BOOL bIncludeAutoHide = FALSE, CRuntimeClass* pRTCFilter = nullptr,
                     BOOL bIncludeTabs = FALSE) const;
    // Brings the listed windows docked at a side (every side for 0) to the
    // top of the Z order, from the tail; with bExcludePanes the bars and
    // sliders at the tail are passed over until another window is met.
    void BringBarsToTop(DWORD dwAlignment = 0, BOOL bExcludePanes = FALSE);
    // Orders the floating frames by their Z order, topmost first.
    void SortMiniFramesByZOrder();
    BOOL SendMessageToMiniFrames(UINT uMessage, WPARAM wParam = 0, LPARAM lParam = 0);
    // Holds back (or lets go) the drawing of the frame and its bars while
    // a docking preview shows.
    void LockLayoutUpdates(BOOL bLock);
    // The frame's drawing is held back (a docking preview shows).
    BOOL IsLayoutUpdateLocked() const { return m_bUpdateLocked; }
    // Hides the bars and floating frames for print preview (once), and
    // shows them again on leaving it.
    void SetPrintPreviewMode(BOOL bPreview, void* pPreviewState = nullptr);
    BOOL IsPrintPreviewValid() const { return m_bHiddenForPreview; }
    // Slides every shown auto-hidden pane (but one) back into its strip.
    void RetractAutoHideBars(CZUDPBaseControlBar* pExcept = nullptr, BOOL bImmediately = FALSE);

    // --- layout helpers and hit tests
    // Places a bar rect against the side of the remaining area (screen
    // coordinates); a resizable bar is cut to the area.
    static void AlignBarRect(const CRect& rectRemaining, CRect& rectBar, DWORD dwAlignment, BOOL bHorz,
                             BOOL bResizable);
    // Whether a screen point lies near an edge of the frame at which bars
    // may dock (the enabled sides), outside the outermost dock bars
    // (bOuter) or at the client rect.
    BOOL HitTestDockEdge(CPoint pt, DWORD& dwAlignment, BOOL& bOuter) const;
    BOOL HitTestDockEdge(CPoint pt, int nSensitivity, DWORD& dwAlignment, BOOL& bOuter) const
    {
        (void)nSensitivity;
        return HitTestDockEdge(pt, dwAlignment, bOuter);
    }
    // The rectangle (screen) a dragged bar or floating frame would take if
    // dropped at the point; empty when it would not dock (or Ctrl is held).
    void CalcDockPreviewRect(CWnd* pDragged, CPoint pt, CRect& rect);
    // The same with the Ctrl state the caller already knows (a mouse
    // message's MK_CONTROL), without asking the keyboard.
    void CalcDockPreviewRect(CWnd* pDragged, CPoint pt, CRect& rect, BOOL bCtrlHeld);
    // The same, also telling whether the dragged window would become a
    // tab of the pane in pTarget (bTabs) or dock beside it.
    void CalcDockPreviewRect(CWnd* pDragged, CPoint pt, CRect& rect, BOOL bCtrlHeld, BOOL& bTabs,
                             CZUDPDockingControlBar*& pTarget);
    // The auto-hide strips and the panes that slide out of them.
    // Puts a pane's button on a strip (the given one, else a new strip)
    // docked in the auto-hide dock bar of the pane's side, lays the frame
    // out, and lists and places the pane's auto-hide slider; answers the
    // strip, or null when the side has no auto-hide dock bar or the strip
    // cannot take the pane.  A pane entering auto-hide mode calls it.
    CZUDPAutoHideToolBar* AddAutoHideBar(CZUDPBaseControlBar* pPane, CZUDPAutoHideToolBar* pStrip = nullptr);
    // Lets panes auto-hide at these sides (CBRS_ALIGN_*) and makes their
    // auto-hide dock bars, outside every other dock bar; FALSE when one
    // could not be made.  No side allows it until this is called.
    BOOL EnableAutoHidePanes(DWORD dwAlignment);
    DWORD GetAutoHideSides() const { return m_dwAutoHideSides; }
    // The auto-hide dock bar of a side, or null.
    CZUDPAutoHideDockBar* FindAutoHideDockBar(DWORD dwAlignment) const;
    // Places an auto-hidden pane's slider (and the pane) against its strip:
    // with bSizeFromBar at its own size on the outer edge, fully shown;
    // without, keeping its size, just behind the outer edge, hidden.
    void AlignAutoHideBar(CZUDPSlider* pSlider, BOOL bSizeFromBar);
    // Sets the corner offsets the auto-hide dock bars meeting this one at
    // a corner give (each neighbour's thickness).  The places a layout
    // pass gave the dock bars (on the screen), when given, stand for their
    // window rectangles: the pass moves the windows only as it ends.
    void ArrangeAutoHideNeighbours(CZUDPAutoHideDockBar* pDockBar,
                                   const std::vector<std::pair<HWND, CRect>>* pPlaced = nullptr);
    const CRect& GetClientAreaRect() const { return m_rectClient; }
    const CRect& GetOuterEdgeRect() const { return m_rectOuterEdge; }
    void EnableLayout(BOOL bEnable) { m_bLayoutEnabled = bEnable; }
    void SuspendRecalc(BOOL bSuspend) { m_bLayoutSuspended = bSuspend; }

    // --- the bars menu
    // The bars menu (its context menu and command handling) works only
    // once enabled; toolbars only, and a last customize entry when a
    // command is given.
    void EnableBarsMenu(BOOL bEnable, BOOL bToolbarsOnly = FALSE, UINT uiCustomizeCmd = 0,
                        LPCTSTR lpszCustomizeText = nullptr);
    BOOL IsBarsMenuEnabled() const { return m_bBarsMenuEnabled; }
    // Appends the frame's bars to a menu: toolbars, then (unless asked for
    // toolbars only) a separator and the other bars, each once, command
    // id its control id; then the customize entry.
    void BuildBarsMenu(CMenu& menu, BOOL bToolbarsOnly);
    // Shows the bars menu at a screen point; FALSE when nothing was shown.
    virtual BOOL ShowBarsContextMenu(CPoint pt);
    // Handles a command (or its update) of the last bars menu: toggles
    // the bar; FALSE when the command is not one of its entries.
    BOOL OnBarsMenuCommand(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);
    void OnBarsMenuClosed() { m_bBarsMenuShown = FALSE; }
    void OnBarsMenuShown() { m_bBarsMenuShown = TRUE; }

    // The smart-docking guides of the frame, or null (none yet).
    CZUDPSmartDockingManager* GetSmartDockingManager() const { return m_pSmartDockingManager; }
    void SetSmartDockingManager(CZUDPSmartDockingManager* pManager)
    {
        delete m_pSmartDockingManager;
        m_pSmartDockingManager = pManager;
    }
    // The guides of the frame, made on first use (and made again after the
    // look changed: g_rebuildSmartDocking).
    CZUDPSmartDockingManager* GetSmartDockingManagerPermanent();
    // Shows the guides over the frame's docking area for a dragged
    // floating frame.
    void StartSmartDocking(CWnd* pDockingWnd);

    // The library-wide docking mode (ZUDP_DOCK_IMMEDIATE or
    // ZUDP_DOCK_OUTLINE; 2 at start-up); mode 128 (smart docking) is
    // stored as 129 together with the smart-docking variant.
    static void SetGlobalDockMode(DWORD dwDockMode, int nSmartDockingVariant = 0);
    static DWORD GetGlobalDockMode() { return g_globalDockMode; }
    static int GetSmartDockingVariant() { return g_smartDockingVariant; }
    // Sets again a mode and variant as the two above answered them (a
    // program's choice kept while something else resets the mode).
    static void RestoreGlobalDockMode(DWORD dwStoredMode, int nSmartDockingVariant)
    {
        g_globalDockMode = dwStoredMode;
        g_smartDockingVariant = nSmartDockingVariant;
    }

    // The smart docking guides of a move are up.
    BOOL GuidesShown() const { return m_pSmartDockingManager != nullptr && m_pSmartDockingManager->IsStartedAndShown(); }

protected:
    // Hides the bars of a list that hide in print preview, and the visible
    // floating frames, remembering them.
    void HideBarsForPreview(const CObList& list);
    // The frame is laid out right to left.
    BOOL IsFrameMirrored() const;
    BOOL IsCtrlHeld() const;
    // The two directions of Serialize.
    void StoreLayout(CArchive& ar);
    // What the layout's writing changes is done before anything is
    // written: tabbed panes without tabs leave it and every tree lets its
    // empty nodes go, so that the bars' own states describe the layout
    // written with them.
    void SettleLayoutForWriting();
    void ReadLayout(CArchive& ar);

    // Fields, in order.
    BOOL m_bLayoutEnabled = TRUE;
    BOOL m_bUpdateLocked = FALSE;
    BOOL m_bLayoutSuspended = FALSE;
    CRect m_rectClientOverride;
    CObList m_lstBars;
    CObList m_lstAutoHideBars;
    CObList m_lstLoadedBars;
    // ApplyLoadedState runs: the loaded bars are out of the bar list.
    BOOL m_bApplyingLoadedLayout = FALSE;
    // By window: the load may end a listed tabbed pane (emptied of its
    // tabs) before it shows the saved tabs.
    CList<HWND, HWND> m_lstLoadedTabbedBars;
    CObList m_lstLoadedMiniFrames;
    CList<ZUDP_AUTOHIDEBAR_SAVE_INFO, const ZUDP_AUTOHIDEBAR_SAVE_INFO&> m_lstLoadedAutoHideInfo;
    CObList m_lstMiniFrames;
    CFrameWnd* m_pFrame = nullptr;
    CRect m_rectClient;
    CRect m_rectOuterEdge;
    DWORD m_dwEnabledDockSides = 0;
    // Handles: a target may go while a frame waits over it.
    HWND m_hWndPendingDockTarget = nullptr;
    HWND m_hWndPendingMultiFrame = nullptr;
    DWORD m_dwDelayStart = 0;           // clock ticks; compared by unsigned difference
    int m_nPendingDockCode = ZUDP_DROP_NONE;  // a ZUDPDropClass
    BOOL m_bHiddenForPreview = FALSE;
    CList<HWND, HWND> m_lstHiddenForPreview;  // handles: a window may go while the preview runs
    BOOL m_bInLayout = FALSE;
    BOOL m_bInRecalc = FALSE;
    BOOL m_bRestoreDisabled = FALSE;
    CList<HWND, HWND> m_lstHiddenMiniFrames;
    CList<HWND, HWND> m_lstInPlaceHiddenBars;
    CList<HWND, HWND> m_lstRestoredHiddenBars;
    CZUDPSmartDockingManager* m_pSmartDockingManager = nullptr;
    // The bars menu's commands and the windows of their bars (a bar may be
    // destroyed while the menu is open or after it closed).
    CMap<UINT, UINT, HWND, HWND> m_mapBarsMenu;
    BOOL m_bBarsMenuShown = FALSE;
    BOOL m_bBarsMenuEnabled = FALSE;
    BOOL m_bBarsMenuToolbarsOnly = FALSE;
    UINT m_uiCustomizeCmd = 0;
    CString m_strCustomizeText;
    BOOL m_bInPlaceHidden = FALSE;
    DWORD m_dwAutoHideSides = 0;  // sides whose panes may auto-hide
    // The slider each loaded pane is bound to (by window: it may go).
    CMap<CZUDPDockingControlBar*, CZUDPDockingControlBar*, HWND, HWND> m_mapLoadedSliders;
};
