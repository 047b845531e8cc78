#pragma once
// The library's frame windows: the single-document and MDI frames, the
// MDI child frame and the frames of OLE in-place editing and containers.
// Each embeds a dock manager (CZUDPFrameDockSite) and hands the frame-level
// docking operations to it; its layout places the dock bars along its
// edges and gives the rest of the client area to the view (the MDI client
// of an MDI frame).  Each frame is in g_frameList while its object lives.
#include "framework/win/FrameWnd.h"
#include "framework/win/OleFrames.h"
#include "framework/List.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPFrameImpl.h"

class CZUDPRibbonBar;
class CZUDPToolbarButton;
class CZUDPToolbarMenuButton;
class CZUDPPopupMenu;
class CZUDPMiniFrameWnd;
class CZUDPDockingControlBar;

// The docking side of a library frame: its dock manager and the frame
// operations that pass their arguments to it.  The MDI frame hands its
// floating frames', panes' and toolbars' questions below on to operations
// of its own names (OnMoveMiniFrame, OnCloseMiniFrame, OnCloseDockingBar,
// GetToolbarButtonToolTipText, OnMenuButtonToolHitTest, FillCustomizeMenu),
// which a program's MDI frame overrides.
class CZUDPFrameDockSite {
public:
    explicit CZUDPFrameDockSite(CFrameWnd* pFrame) : m_pSiteFrame(pFrame) { m_dockManager.Create(pFrame); }
    virtual ~CZUDPFrameDockSite() = default;
    CZUDPFrameDockSite(const CZUDPFrameDockSite&) = delete;
    CZUDPFrameDockSite& operator=(const CZUDPFrameDockSite&) = delete;

    CZUDPDockManager* GetDockManager() { return &m_dockManager; }

    // With the dock manager; a main ribbon bar or a ribbon status bar also
    // becomes the frame's.
    BOOL RegisterBar(CZUDPBaseControlBar* pBar, BOOL bTail = TRUE);
    CZUDPBaseControlBar* FindBarAtPoint(CPoint pt, int nSensitivity, BOOL bExactBar, CRuntimeClass* pRTCBarType)
    {
        return m_dockManager.FindBarAtPoint(pt, nSensitivity, bExactBar, pRTCBarType);
    }
    // Frames with a docking rule of their own (MDI children) replace it.
    virtual void DockBarAtSite(CZUDPBaseControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr)
    {
        m_dockManager.DockBarAtSite(pBar, nDockBarID, lpRect);
    }
    BOOL InsertBarBeside(CZUDPBaseControlBar* pBar, CZUDPBaseControlBar* pTarget, BOOL bAfter)
    {
        return m_dockManager.InsertBarBeside(pBar, pTarget, bAfter);
    }
    BOOL HitTestDockEdge(CPoint pt, int nSensitivity, DWORD& dwAlignment, BOOL& bOuter)
    {
        return m_dockManager.HitTestDockEdge(pt, nSensitivity, dwAlignment, bOuter);
    }
    // The frame's say over its floating frames: whether one may close with
    // its bar (TRUE unless an application's frame overrides it), and each
    // step of a floating frame's move (TRUE: the floating frame follows the
    // cursor; FALSE: the dock manager docked it or it stays).
    virtual BOOL CanCloseMiniFrame(CZUDPMiniFrameWnd* pMiniFrame)
    {
        (void)pMiniFrame;
        return TRUE;
    }
    // Whether a docking pane may close from its caption's close button
    // (TRUE unless an application's frame overrides it).
    virtual BOOL CanCloseDockingPane(CZUDPDockingControlBar* pPane)
    {
        (void)pPane;
        return TRUE;
    }
    virtual BOOL NotifyMiniFrameMoving(CZUDPMiniFrameWnd* pMiniFrame)
    {
        return m_dockManager.TrackMiniFrameMove(pMiniFrame);
    }
    // The frame's say in toolbar-button tooltips: the text a button's
    // tooltip shows, and the tool record of a button about to show one.
    // FALSE (the toolbar's own answer stands) unless an application's
    // frame overrides them.
    virtual BOOL GetButtonTooltipText(CZUDPToolbarButton* pButton, CString& strText)
    {
        (void)pButton;
        (void)strText;
        return FALSE;
    }
    virtual BOOL OnShowButtonTooltip(CZUDPToolbarButton* pButton, TOOLINFOA* pTI)
    {
        (void)pButton;
        (void)pTI;
        return FALSE;
    }

    // The "Add or Remove Buttons" list of a toolbar (resource id) is being
    // filled: the default adds the toolbar's resource buttons that are no
    // longer on it.  Frames may add rows of their own.
    virtual BOOL OnFillCustomizeMenu(CZUDPPopupMenu* pMenu, UINT uiToolbarResId);

    // The frame's say in its popup menus: a popup about to show (null: none
    // is open any more) may be refused; the frame then keeps it as its
    // current popup.  The base frames accept every popup.
    virtual BOOL PreparePopupMenu(CZUDPPopupMenu* pMenu);
    // A popup of the frame closes: it is no longer the current one.
    virtual void OnClosePopupMenu(CZUDPPopupMenu* pMenu);
    // The frame's say in a menu torn off into a new bar: FALSE refuses it
    // (the bar is then destroyed).  The base frames accept it.
    virtual BOOL OnTearOffMenu(CZUDPPopupMenu* pMenu, CZUDPBaseControlBar* pBar)
    {
        (void)pMenu;
        (void)pBar;
        return TRUE;
    }

    // The image of a menu item's command drawn by the frame (its ribbon);
    // FALSE leaves the image to the menu.
    virtual BOOL OnDrawMenuImage(CDC* pDC, const CZUDPToolbarMenuButton* pMenuItem, const CRect& rect)
    {
        (void)pDC;
        (void)pMenuItem;
        (void)rect;
        return FALSE;
    }

    void UnregisterBar(CZUDPBaseControlBar* pBar, BOOL bDestroy = FALSE, BOOL bAdjustLayout = FALSE,
                       BOOL bAutoHide = FALSE, CZUDPBaseControlBar* pBarReplacement = nullptr)
    {
        m_dockManager.UnregisterBar(pBar, bDestroy, bAdjustLayout, bAutoHide, pBarReplacement);
    }

protected:
    CFrameWnd* m_pSiteFrame = nullptr;  // the frame that is this site
    // The layout of a library frame: the dock bars along its edges, the
    // view (AFX_IDW_PANE_FIRST) in what is left, less the frame's borders.
    void LayoutFrame(CFrameWnd* pFrame, const CRect& rectBorder);
    // While the dock manager hides the bars for a print preview, a library
    // preview view that is the frame's active view fills the dock
    // manager's client area.
    void FitPreviewViewToDockArea(CFrameWnd* pFrame);
    // Print preview begins or ends in a frame that records no preview
    // frame: the dock manager hides or shows the bars, the base swaps the
    // views (its note of visible bars is not kept), then the frame is laid
    // out.
    void SetPreviewModeOfSite(CFrameWnd* pFrame, BOOL bPreview, CPrintPreviewState* pState);
    // What every library frame does as its window goes (WM_DESTROY): its
    // accelerators go, the dock manager lays out nothing more, and its
    // children are destroyed (sliders last) but for one that goes with the
    // frame itself (the MDI client).
    void DestroyFrameContents(CFrameWnd* pFrame, HWND hWndStays = nullptr);
    // The idle update (WM_IDLEUPDATECMDUI) goes on to the floating frames,
    // which are no children of the frame; 0.
    LRESULT SendIdleUpdateToMiniFrames(WPARAM wParam, LPARAM lParam);
    // The size a sizing drag proposes (WM_SIZING's rectangle) differs from
    // the window's present one.
    static BOOL ProposesNewSize(CWnd* pWnd, LPCRECT lpRect);

public:
    // The frame's children but hWndStays, destroyed by handle: every child
    // but the sliders first, then the sliders; each only while it still
    // exists and is still a child of the frame (destroying one bar may
    // take others with it, and sliders delete themselves).
    static void DestroyChildWindows(HWND hFrame, HWND hWndStays = nullptr);
    // The frame's own menu (m_hMenuDefault) is destroyed unless the window
    // still shows it (the window then destroys it itself); the frame and
    // its implementation forget it.
    static void ReleaseDefaultMenu(CFrameWnd* pFrame, CZUDPFrameImpl& impl);

protected:

    CZUDPDockManager m_dockManager;
};

// Message-map entries the library frames share (inside BEGIN_MESSAGE_MAP
// of the frame's class, which has the handlers).  Every frame: the
// customization sheet's toolbar messages and context help.
#define ZUDP_FRAME_TOOLBAR_MESSAGES() \
    ON_REGISTERED_MESSAGE(ZUDTOOLBAR_CREATE, &ThisClass::OnToolbarCreateNew) \
    ON_REGISTERED_MESSAGE(ZUDTOOLBAR_DELETE, &ThisClass::OnToolbarDelete) \
    ON_REGISTERED_MESSAGE(ZUDTOOLBAR_POPUPMENU, &ThisClass::OnToolbarContextMenu) \
    ON_REGISTERED_MESSAGE(ZUDTOOLBAR_CUSTOMIZE, &ThisClass::OnToolbarCustomize) \
    ON_COMMAND(ID_CONTEXT_HELP, &ThisClass::RunContextHelp)
// The SDI and MDI frames besides: the window's life, size and activation,
// the custom caption's non-client and mouse messages, the visual
// manager's change, the title and the idle update.
#define ZUDP_FRAME_WINDOW_MESSAGES() \
    ON_WM_CREATE() \
    ON_WM_DESTROY() \
    ON_WM_CLOSE() \
    ON_WM_SIZE() \
    ON_WM_GETMINMAXINFO() \
    ON_WM_ACTIVATE() \
    ON_WM_ACTIVATEAPP() \
    ON_WM_WINDOWPOSCHANGED() \
    ON_WM_NCPAINT() \
    ON_WM_NCACTIVATE() \
    ON_WM_NCCALCSIZE() \
    ON_WM_NCHITTEST() \
    ON_WM_NCMOUSEMOVE() \
    ON_WM_LBUTTONDOWN() \
    ON_WM_LBUTTONUP() \
    ON_WM_MOUSEMOVE() \
    ON_REGISTERED_MESSAGE(ZUDM_CHANGEVISUALMANAGER, &ThisClass::OnChangeVisualManager) \
    ON_MESSAGE(WM_SETTEXT, &ThisClass::OnSetText) \
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &ThisClass::OnIdleUpdateCmdUI) \
    ON_MESSAGE(WM_EXITSIZEMOVE, &ThisClass::OnExitSizeMove) \
    ON_MESSAGE(WM_MENUCHAR, &ThisClass::OnFrameMenuChar) \
    ON_MESSAGE(WM_DWMCOMPOSITIONCHANGED, &ThisClass::OnDwmCompositionChanged) \
    ON_MESSAGE(WM_POWERBROADCAST, &ThisClass::OnPowerBroadcast) \
    ZUDP_FRAME_TOOLBAR_MESSAGES()

// The dock manager of a library frame, null for any other window.  The
// frame kinds are tested in this order: SDI frame, MDI frame, OLE in-place
// frame, OLE document in-place frame, MDI child, OLE container frame.
CZUDPDockManager* DockManagerOfFrame(CWnd* pFrame);
// The frame whose button-tooltip hooks a toolbar asks: an SDI or MDI
// frame, with bMDIChild an MDI child frame too, else an OLE in-place
// frame; null for any other window.
CZUDPFrameDockSite* ButtonTooltipSiteOf(CWnd* pFrame, BOOL bMDIChild = FALSE);
// The implementation object of an SDI or MDI library frame, else null.
CZUDPFrameImpl* FrameImplOf(CWnd* pFrame);

// The library's single-document frame: its messages go to the frame
// implementation (popups, keys, user toolbars, placement, full screen)
// and the dock manager in a fixed order.
class CZUDPFrameWnd : public CFrameWnd, public CZUDPFrameDockSite {
    DECLARE_DYNCREATE(CZUDPFrameWnd)
public:
    CZUDPFrameWnd();
    ~CZUDPFrameWnd() override;

    // The ribbon bar attached to the frame, or null (the frame
    // implementation keeps it).
    CZUDPRibbonBar* GetRibbonBar() const { return m_Impl.GetRibbonBar(); }
    void SetRibbonBar(CZUDPRibbonBar* pRibbonBar) { m_Impl.SetRibbonBar(pRibbonBar); }

    // The frame's implementation object (its bars, docking and placement).
    CZUDPFrameImpl& GetFrameImpl() { return m_Impl; }

    // --- replaced operations
    // The frame's resources, then the workspace loads the frame's saved
    // state (toolbars, user and torn-off bars, docking, placement).
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW, CWnd* pParentWnd = nullptr,
                   void* pContext = nullptr) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL PreparePopupMenu(CZUDPPopupMenu* pMenu) override;
    void OnClosePopupMenu(CZUDPPopupMenu* pMenu) override;
    // A request for help without a context while the frame's context-help
    // mode runs starts the mode again; any other goes to the base.
    void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override;
    // Context-help mode (ID_CONTEXT_HELP, Shift+F1) with the toolbars'
    // help tracking.
    void RunContextHelp() { m_Impl.RunContextHelp(m_bContextHelp); }

    // --- hooks other library code calls on the frame
    // The docked bars are laid out again and the view fitted to what is
    // left (nothing while the dock manager's layout is held back).
    virtual void RecalcDockLayout(HDWP hdwp = nullptr);
    // A popup about to show for the first time (TRUE: show it).
    virtual BOOL OnPopupMenuShowing(CZUDPPopupMenu* pMenu)
    {
        CZUDPFrameImpl::NotifyPopupMenuShowing(pMenu);
        return TRUE;
    }
    // The view window (id AFX_IDW_PANE_FIRST) fills the area the docked
    // bars leave.
    virtual void FitClientToDockArea();
    // The panes that hide while an object is active in place all hide
    // (null) or come back, then the docked bars are laid out again.  The
    // library never calls it: it is the program's to call.
    virtual BOOL HideOrRestorePanes(CWnd* pShow)
    {
        const BOOL bResult = m_dockManager.ToggleInPlaceHiddenBars(pShow);
        RecalcDockLayout(nullptr);
        return bResult;
    }
    // The dock manager hides and shows the bars around the base's preview
    // mode; the top-level frame records this frame as the preview's.
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;

    // The frame that shows a print preview on this frame's behalf (the
    // top-level frame keeps it), or null; closing this frame then only
    // ends the preview.
    CZUDPFrameWnd* m_pPrintPreviewFrame = nullptr;
    BOOL m_bContextHelp = FALSE;
    BOOL m_bWasMaximized = FALSE;   // the last plain-path WM_SIZE was SIZE_MAXIMIZED
    BOOL m_bIsMinimized = FALSE;

protected:
    void RepositionChildren() override { LayoutFrame(this, m_rectBorder); }

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    void OnNcPaint();
    BOOL OnNcActivate(BOOL bActive);
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    LRESULT OnNcHitTest(CPoint point);
    void OnNcMouseMove(UINT nHitTest, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    LRESULT OnChangeVisualManager(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnExitSizeMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnFrameMenuChar(WPARAM wParam, LPARAM lParam);
    LRESULT OnDwmCompositionChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnPowerBroadcast(WPARAM wParam, LPARAM lParam);
    void OnSizing(UINT nSide, LPRECT lpRect);
    LRESULT OnToolbarCreateNew(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolbarDelete(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolbarContextMenu(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolbarCustomize(WPARAM wParam, LPARAM lParam);
    void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    // The preview switch posted by OnSetPreviewMode reaches the ribbon.
    LRESULT OnPostSetPreviewFrame(WPARAM wParam, LPARAM lParam);
    BOOL OnDrawMenuImage(CDC* pDC, const CZUDPToolbarMenuButton* pMenuItem, const CRect& rect) override;
    DECLARE_MESSAGE_MAP()

    CZUDPFrameImpl m_Impl{this};
};

// The frame of an OLE server's window while it is active in place: a
// frame implementation and a dock manager like the SDI frame, the same
// command, popup and key handling; activating it makes it
// g_activeInPlaceFrame and deactivating it hands that back.  The document
// server's frame derives from it and differs in the points its members
// say.
class CZUDPOleIPFrameWnd : public COleIPFrameWnd, public CZUDPFrameDockSite {
    DECLARE_DYNCREATE(CZUDPOleIPFrameWnd)
public:
    CZUDPOleIPFrameWnd();
    ~CZUDPOleIPFrameWnd() override;

    CZUDPFrameImpl& GetFrameImpl() { return m_Impl; }

    // The container frame object becomes a library container frame (made
    // once; a second call keeps it) in which the server's bars dock.
    BOOL OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd* pWndDoc) override;
    void RecalcLayout(BOOL bNotify = TRUE) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL PreparePopupMenu(CZUDPPopupMenu* pMenu) override;
    void OnClosePopupMenu(CZUDPPopupMenu* pMenu) override;
    // The dock manager hides the bars for the preview; the frame records
    // no preview frame.
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override
    {
        SetPreviewModeOfSite(this, bPreview, pState);
    }
    // Help and context-help mode as in the single-document frame.
    void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override;
    void RunContextHelp() { m_Impl.RunContextHelp(m_bContextHelp); }
    // As in the single-document frame.
    virtual BOOL HideOrRestorePanes(CWnd* pShow)
    {
        const BOOL bResult = m_dockManager.ToggleInPlaceHiddenBars(pShow);
        RecalcDockLayout(nullptr);
        return bResult;
    }
    // The layout of the docked bars; the container frame renegotiates its
    // borders instead.
    virtual void RecalcDockLayout(HDWP hdwp = nullptr) { m_dockManager.LayoutDockedBars(hdwp); }

    // The frame is the active in-place frame (between its activation and
    // its deactivation or destruction).
    BOOL IsInPlaceActive() const { return m_bInPlaceActive; }
    // The window that was g_activeInPlaceFrame before this one.
    HWND m_hwndPrevInPlaceFrame = nullptr;

protected:
    void RepositionChildren() override { LayoutFrame(this, m_rectBorder); }
    // Every deactivation tells the frame implementation (the document
    // frame); otherwise only outside customization.
    virtual BOOL DeactivatesAlways() const { return FALSE; }
    // The simple frame lays out its docked bars in RecalcLayout.
    virtual BOOL LaysOutDockedBars() const { return TRUE; }

    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnDestroy();
    void OnClose();
    // The idle update goes on to the frame's floating bars, then to the
    // library's container frame when the idle pass cannot reach it.
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolbarCreateNew(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolbarDelete(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolbarContextMenu(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolbarCustomize(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // g_activeInPlaceFrame goes back to the frame active before this one
    // (past frames that were deactivated meanwhile), or none.
    void HandBackActiveInPlaceFrame();

    CZUDPFrameImpl m_Impl{this};
    BOOL m_bContextHelp = FALSE;
    BOOL m_bInPlaceActive = FALSE;
};

// The in-place frame of an OLE document server.
class CZUDPOleDocIPFrameWnd : public CZUDPOleIPFrameWnd {
    DECLARE_DYNCREATE(CZUDPOleDocIPFrameWnd)
public:
    CZUDPOleDocIPFrameWnd() = default;

protected:
    BOOL DeactivatesAlways() const override { return TRUE; }
    BOOL LaysOutDockedBars() const override { return FALSE; }
};

// The library's object for an OLE container's frame while a server item
// is active in it: the server's bars dock in its dock manager, and its
// dock layout renegotiates the container's border space through the
// in-place frame that made it.
class CZUDPOleCntrFrameWnd : public COleCntrFrameWnd, public CZUDPFrameDockSite {
    DECLARE_DYNCREATE(CZUDPOleCntrFrameWnd)
public:
    explicit CZUDPOleCntrFrameWnd(COleIPFrameWnd* pInPlaceFrame = nullptr)
        : COleCntrFrameWnd(pInPlaceFrame), CZUDPFrameDockSite(this)
    {
    }
    ~CZUDPOleCntrFrameWnd() override;

    void RecalcLayout(BOOL bNotify = TRUE) override;
    // As in the single-document frame.
    virtual BOOL HideOrRestorePanes(CWnd* pShow)
    {
        const BOOL bResult = m_dockManager.ToggleInPlaceHiddenBars(pShow);
        RecalcDockLayout(nullptr);
        return bResult;
    }
    virtual void RecalcDockLayout(HDWP hdwp = nullptr);
    // The container's border space is asked for again.
    int BorderRenegotiations() const { return m_nRenegotiations; }
    // The idle update of the floating bars and of what the docked bars
    // hold.
    void UpdateBarsAtIdle(WPARAM wParam, LPARAM lParam);

protected:
    void RepositionChildren() override { LayoutFrame(this, m_rectBorder); }
    void OnSize(UINT nType, int cx, int cy);
    // A size the user drags renegotiates the borders as it changes.
    void OnSizing(UINT nSide, LPRECT lpRect);
    void OnDestroy();
    // The idle update goes on to the floating bars and to what the docked
    // bars hold.
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    int m_nRenegotiations = 0;
};

// Every library frame window of the process; readers skip entries whose
// handle no longer belongs to a permanent window object.
extern CObList g_frameList;

// The MDI frame and its children.
#include "ui/docking/ZUDPMDIFrameWnd.h"
