#pragma once
// The library's MDI frame (CZUDPMDIFrameWnd), its MDI children
// (CZUDPMDIChildWnd) and the hidden window that stands for a child on the
// taskbar (CZUDPMDITabProxyWnd).
//
// The frame routes its events to its frame implementation, its dock
// manager and its main client area, which subclasses the MDI client and
// can show the children as MDI tabs or tab groups.  It adds the window
// list to the library's popup menus, the MDI tab context menu and the
// new-window command that keeps a maximized child maximized.
//
// A child without WS_SYSMENU is a tabbed child: it fills the client area
// under its tab and, where the taskbar allows, has a taskbar button of
// its own (its proxy window), whose thumbnail and live preview are drawn
// from the child's view.
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMainClientAreaWnd.h"

class CZUDPDockingControlBar;
class CZUDPMDIChildWnd;

// The window list's commands: the listed MDI children have the commands
// from kFirstMDIChildCommand on (the Window menu's entries and the ribbon's
// window-list items, which carry the child's handle), and the Window menu's
// more-windows item is kMoreWindowsCommand.
constexpr UINT kFirstMDIChildCommand = 0xFF00;
constexpr UINT kMoreWindowsCommand = 0xFF09;

class CZUDPMDIFrameWnd : public CMDIFrameWnd, public CZUDPFrameDockSite {
    DECLARE_DYNCREATE(CZUDPMDIFrameWnd)
public:
    CZUDPMDIFrameWnd();
    ~CZUDPMDIFrameWnd() override;

    // --- Virtual operations, in slot order --------------------------------
    // The docked bars are laid out, then the client area takes the rest
    // (an OLE item active in place lays itself out again after them).
    /*  1 */ virtual void AdjustDockingLayout(HDWP hdwp = nullptr);
    // Each step of a floating frame's move: the dock manager tracks it
    // (TRUE: the floating frame follows the cursor; FALSE: it docked or
    // stays).  The floating frames of this frame ask it here.
    /*  2 */ virtual BOOL OnMoveMiniFrame(CZUDPMiniFrameWnd* pMiniFrame);
    // The tab context menu: FALSE unless the allowed commands hold
    // GroupMenuTabbedDocument; else the one-item menu ("Tabbed Document",
    // checked) and, when it is chosen, the pane goes back to docking.
    /*  3 */ virtual BOOL ShowMDITabContextMenu(CPoint point, DWORD dwAllowedItems, BOOL bReserved);
    // A new MDI child that shows the docking pane as its document (the
    // pane leaves its place and becomes a tabbed document); null when the
    // child cannot be made.  The child deletes itself with its window.
    /*  4 */ virtual CZUDPMDIChildWnd* CreateTabbedDocumentChild(CZUDPDockingControlBar* pPane);
    // Turns the tabbed document an MDI child shows back into a docked
    // pane (at its recent place) and closes the child; FALSE when the
    // child hosts no pane.
    /*  5 */ virtual BOOL ReleaseTabbedDocument(CWnd* pMDIChild);
    // Docking panes may become MDI tabbed documents (the library never
    // allows it by itself).
    /*  6 */ virtual BOOL AcceptsPanesAsTabbedDocuments() const { return m_bPanesAsTabbedDocuments; }
    // The menu bar (or a visible ribbon) takes the menu: TRUE, and the
    // frame keeps no native menu.  FALSE without either.  A null menu: the
    // frame's default menu.
    /*  7 */ virtual BOOL ApplyMenuToMenuBar(HMENU hMenu);
    // A popup about to show for the first time: accessibility hears that
    // it starts; TRUE shows it, FALSE refuses it.
    /*  8 */ virtual BOOL OnShowPopupMenu(CZUDPPopupMenu* pMenu);
    // The "Add or Remove Buttons" list of a toolbar (resource id) is being
    // filled: one row for each of the toolbar's resource buttons no longer
    // on it.  The toolbars of this frame ask it here.
    /*  9 */ virtual BOOL FillCustomizeMenu(CZUDPPopupMenu* pMenu, UINT uiToolbarResId);
    /* 10 */ void OnClosePopupMenu(CZUDPPopupMenu* pMenu) override;
    // With a ribbon bar the ribbon draws the command's image; else FALSE.
    /* 11 */ BOOL OnDrawMenuImage(CDC* pDC, const CZUDPToolbarMenuButton* pMenuItem, const CRect& rect) override;
    // The tool record of a toolbar button about to show its tooltip, and
    // the text the tooltip shows: FALSE (the toolbar's own answer stands).
    // The toolbars of this frame ask it here.
    /* 12 */ virtual BOOL OnMenuButtonToolHitTest(CZUDPToolbarButton* pButton, TOOLINFOA* pTI);
    /* 13 */ virtual BOOL GetToolbarButtonToolTipText(CZUDPToolbarButton* pButton, CString& strText);
    // Hooks kept free for the frame's future needs: they do nothing.
    /* 14 */ virtual void ExtensionHook1(DWORD_PTR dwArg1) { (void)dwArg1; }
    /* 15 */ virtual void ExtensionHook2(DWORD_PTR dwArg1, DWORD_PTR dwArg2)
    {
        (void)dwArg1;
        (void)dwArg2;
    }
    /* 16 */ virtual void ExtensionHook3(DWORD_PTR dwArg1, DWORD_PTR dwArg2, DWORD_PTR dwArg3)
    {
        (void)dwArg1;
        (void)dwArg2;
        (void)dwArg3;
    }
    /* 17 */ virtual BOOL ExtensionHook4(DWORD_PTR dwArg1, DWORD_PTR dwArg2)
    {
        (void)dwArg1;
        (void)dwArg2;
        return TRUE;
    }
    // The bars that hide while an OLE item is active in place hide (null)
    // or show again; then the frame is laid out.
    /* 18 */ virtual BOOL ToggleInPlaceHiddenBars(CWnd* pShow);
    /* 19 */ virtual void AdjustClientArea();
    // Whether a floating frame may close with its bar, and whether a
    // docking pane may close from its caption's close button: TRUE unless
    // an application's frame overrides them.
    /* 20 */ virtual BOOL OnCloseMiniFrame(CZUDPMiniFrameWnd* pMiniFrame);
    /* 21 */ virtual BOOL OnCloseDockingBar(CZUDPDockingControlBar* pPane);
    // --- the saved arrangement of the MDI children (the client area's
    // "MDITabsState" under "<profile>MDIClientArea-<MDI state id>")
    /* 22 */ virtual BOOL LoadMDIState(LPCTSTR lpszProfileName);
    /* 23 */ virtual BOOL SaveMDIState(LPCTSTR lpszProfileName);
    /* 24 */ virtual BOOL ExtensionHook5(DWORD_PTR dwArg1)
    {
        (void)dwArg1;
        return FALSE;
    }
    // A further window on a document (pObject is the extra object its
    // child handed out when the arrangement was saved, or null): with MDI
    // tabs or groups a new window on the child that shows the document;
    // otherwise the application opens it by name.  Null when there is no
    // such document or view.
    /* 25 */ virtual CZUDPMDIChildWnd* OpenChildForDocument(LPCTSTR lpszDocumentName, CObject* pObject);
    // The OLE item active in place in the frame (the hook it set on the
    // frame), or null.
    /* 26 */ virtual COleFrameHook* GetInPlaceActiveItem();

    // Opens a stored document for the saved arrangement (pObject is the
    // extra object its child handed out when saving, or null); the child
    // showing it, or null.  The library opens nothing: an application that
    // saves its arrangement supplies this.
    virtual CZUDPMDIChildWnd* CreateDocumentWindow(LPCTSTR lpszDocumentName, CObject* pObject);

    // The frame operations the library's bars and floating frames call
    // reach the operations above: an MDI frame overrides those.
    BOOL NotifyMiniFrameMoving(CZUDPMiniFrameWnd* pMiniFrame) final { return OnMoveMiniFrame(pMiniFrame); }
    BOOL CanCloseMiniFrame(CZUDPMiniFrameWnd* pMiniFrame) final { return OnCloseMiniFrame(pMiniFrame); }
    BOOL CanCloseDockingPane(CZUDPDockingControlBar* pPane) final { return OnCloseDockingBar(pPane); }
    BOOL GetButtonTooltipText(CZUDPToolbarButton* pButton, CString& strText) final
    {
        return GetToolbarButtonToolTipText(pButton, strText);
    }
    BOOL OnShowButtonTooltip(CZUDPToolbarButton* pButton, TOOLINFOA* pTI) final
    {
        return OnMenuButtonToolHitTest(pButton, pTI);
    }
    BOOL OnFillCustomizeMenu(CZUDPPopupMenu* pMenu, UINT uiToolbarResId) final
    {
        return FillCustomizeMenu(pMenu, uiToolbarResId);
    }

    // The ribbon bar attached to the frame, or null (the frame
    // implementation keeps it).
    CZUDPRibbonBar* GetRibbonBar() const { return m_Impl.GetRibbonBar(); }
    void SetRibbonBar(CZUDPRibbonBar* pRibbonBar) { m_Impl.SetRibbonBar(pRibbonBar); }

    // The frame fills the screen.
    BOOL IsFullScreen() const { return m_bFullScreen || m_Impl.m_FullScreen.IsActive(); }

    BOOL m_bPanesAsTabbedDocuments = FALSE;
    BOOL m_bFullScreen = FALSE;

    // The frame's implementation object (its bars, docking and placement).
    CZUDPFrameImpl& GetFrameImpl() { return m_Impl; }
    CZUDPMainClientAreaWnd& GetClientArea() { return m_wndClientArea; }

    // --- MDI tabs and groups
    void EnableMDITabs(BOOL bEnable = TRUE, const CZUDPMDITabOptions& options = CZUDPMDITabOptions());
    void EnableMDITabGroups(BOOL bEnable = TRUE, const CZUDPMDITabOptions& options = CZUDPMDITabOptions());
    BOOL AreMDITabs() const { return m_wndClientArea.AreMDITabsShown(); }
    BOOL IsMDITabGroupsMode() const { return m_wndClientArea.IsTabGroupsMode(); }
    // The tab context menu's popup (the caller destroys it).
    static HMENU CreateTabContextMenu();
    // The client area paints its own background first (FALSE: the visual
    // manager fills it).
    virtual BOOL OnEraseMDIClientBackground(CDC* pDC)
    {
        (void)pDC;
        return FALSE;
    }
    // The number of MDI children with a taskbar button.
    int CountTaskbarTabChildren() const;

    // The number in the key of the saved arrangement.
    int GetMDIStateId() const { return m_nMDIStateId; }
    void SetMDIStateId(int nId) { m_nMDIStateId = nId; }

    // --- the window list in the library's popup menus
    // With a command set, the windows-dialog item (command and label)
    // follows the children listed in a popup that shows the Window menu's
    // commands: when the Window menu holds its more-windows item, or always
    // with bAlways.
    void SetWindowsDialog(UINT uiCommand, LPCTSTR lpszLabel, BOOL bAlways = FALSE);
    UINT GetWindowsDialogCommand() const { return m_uiWindowsDialogCommand; }
    const CString& GetWindowsDialogLabel() const { return m_strWindowsDialogLabel; }
    BOOL IsWindowsDialogShownAlways() const { return m_bAlwaysShowWindowsDialog; }
    BOOL PreparePopupMenu(CZUDPPopupMenu* pMenu) override;
    // Notes the window entry chosen in a closing popup that lists the
    // windows, when its command waits for this frame.
    void NoteChosenWindowEntry(CZUDPPopupMenu* pMenu);
    // The Window popup found in the frame's menu is remembered.
    HMENU GetWindowMenuPopup(HMENU hMenuBar) override;
    HMENU GetWindowMenu() const { return m_hWindowMenu; }
    // The menu bar the frame's menus show in, null without one.
    CZUDPMenuBar* GetMenuBar() const { return m_Impl.GetMenuBar(); }

    // The menu bar, when there is one, shows the menus MDI switches
    // between; the frame then has no native menu.
    void OnUpdateFrameMenu(HMENU hMenuAlt) override;
    void OnMDIChildChanged(CWnd* pChild, BOOL bDestroying) override;
    // The menu bar shows the icon and caption buttons of the active child
    // while it is maximized (a child being destroyed counts as none).
    void UpdateMenuBarMDIButtons(HWND hWndGoing = nullptr);
    // The ribbon shows the caption buttons of the active child while it is
    // maximized (a child being destroyed counts as none).
    void UpdateRibbonMDIButtons(HWND hWndGoing = nullptr);

    BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // --- replaced operations of the framework's frame
    // The frame's resources, then the workspace loads the frame's saved
    // state.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW, CWnd* pParentWnd = nullptr,
                   void* pContext = nullptr) override;
    // The bar-visibility commands (toolbar, status bar, rebar) toggle a
    // bar the frame has; then the usual routing; then the bars menu.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    // The workspace's saved placement replaces the position.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // A request for help without a context while the frame's context-help
    // mode runs starts the mode again; any other goes to the base.
    void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override;
    // Context-help mode (ID_CONTEXT_HELP, Shift+F1) with the toolbars'
    // help tracking.
    void RunContextHelp() { m_Impl.RunContextHelp(m_bContextHelp); }
    // Border space for an OLE server: the space to give is what the docked
    // bars leave; a new border goes to the base; a request is granted.
    BOOL NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder) override;
    // A preview in the frame itself: MDI tabs and bars hide (the base
    // keeps no note of the bars), and come back after it.
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;
    // The layout: a library preview view fills what the docked bars leave;
    // an OLE item active in place lays itself out; otherwise the bars and
    // the client area.  An item that becomes UI-active takes the custom
    // caption away (Windows' caption shows meanwhile) and gives it back
    // afterwards.
    void RecalcLayout(BOOL bNotify = TRUE) override;

    // The child showing a print preview (closing the frame ends it), null.
    CZUDPMDIChildWnd* m_pPrintPreviewChild = nullptr;
    BOOL m_bClosing = FALSE;
    // The client area subclasses the MDI client when it is made.
    BOOL m_bSubclassMDIClient = TRUE;
    BOOL m_bContextHelp = FALSE;
    BOOL m_bWasMaximized = FALSE;   // the last WM_SIZE was SIZE_MAXIMIZED
    BOOL m_bIsMinimized = FALSE;

protected:
    void RepositionChildren() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnClose();
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnNcDestroy();
    void OnWindowNew();
    void OnSize(UINT nType, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    LRESULT OnExitSizeMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnFrameMenuChar(WPARAM wParam, LPARAM lParam);
    LRESULT OnDwmCompositionChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnPowerBroadcast(WPARAM wParam, LPARAM lParam);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnNcPaint();
    BOOL OnNcActivate(BOOL bActive);
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    LRESULT OnNcHitTest(CPoint point);
    void OnNcMouseMove(UINT nHitTest, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    LRESULT OnChangeVisualManager(WPARAM wParam, LPARAM lParam);
    LRESULT OnPostSetPreviewFrame(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    // An OLE item is active in place with a window of its own, and it is
    // UI-active (its frame shows the server's bars).
    BOOL HasInPlaceItemWindow()
    {
        COleFrameHook* pItem = GetInPlaceActiveItem();
        return pItem != nullptr && pItem->m_pInPlaceFrame != nullptr;
    }
    BOOL IsInPlaceItemUIActive()
    {
        COleFrameHook* pItem = GetInPlaceActiveItem();
        return pItem != nullptr && pItem->m_bUIActive;
    }
    LRESULT OnActiveTabChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolbarCreateNew(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolbarDelete(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolbarContextMenu(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolbarCustomize(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CZUDPMainClientAreaWnd m_wndClientArea;
    HMENU m_hWindowMenu = nullptr;
    CZUDPFrameImpl m_Impl{this};
    UINT m_uiWindowsDialogCommand = 0;
    CString m_strWindowsDialogLabel;
    BOOL m_bAlwaysShowWindowsDialog = FALSE;
    // The open popups that already list the windows (a popup registers
    // with the frame again whenever one of its submenus closes).
    CArray<HWND, HWND> m_arrWindowListPopups;
    // A window entry chosen in a popup that closed: its window, and the
    // command posted for it (0: none pending).
    HWND m_hChosenListedWindow = nullptr;
    UINT m_uiChosenListedCommand = 0;
    // The caption bits of the frame before an OLE item became UI-active.
    DWORD m_dwCaptionBeforeInPlace = 0;
    int m_nMDIStateId = 0;
};

// The hidden window a tabbed child registers as its taskbar button; the
// desktop window manager asks it for the thumbnail and live preview.
class CZUDPMDITabProxyWnd : public CWnd {
    DECLARE_DYNCREATE(CZUDPMDITabProxyWnd)
public:
    CZUDPMDITabProxyWnd() = default;

    CZUDPMDIChildWnd* m_pRelatedMDIChild = nullptr;

protected:
    LRESULT OnSendIconicThumbnail(WPARAM wParam, LPARAM lParam);
    LRESULT OnSendIconicLivePreviewBitmap(WPARAM wParam, LPARAM lParam);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnClose();
    DECLARE_MESSAGE_MAP()
};

// A child frame of an MDI frame: its own dock manager, the tab of the MDI
// client area, and (tabbed) a taskbar button.
class CZUDPMDIChildWnd : public CMDIChildWnd, public CZUDPFrameDockSite {
    DECLARE_DYNCREATE(CZUDPMDIChildWnd)
public:
    CZUDPMDIChildWnd();
    ~CZUDPMDIChildWnd() override;

    // The docking pane the child shows as a tabbed document, or null.
    CWnd* GetTabbedPane() const { return m_pTabbedPane; }
    // Makes a docking pane the child's document: the pane leaves its
    // place, loses its caption and fills the child.
    void AttachDockingPane(CZUDPDockingControlBar* pPane);
    // The child no longer hosts its pane (which stays where it is); the
    // pane, or null.
    CWnd* DetachDockingPane();

    // --- what the MDI client area asks
    // The label of the child's tab: its window text.
    virtual CString GetFrameText() const;
    // The child's small icon (its own, or its class's), null without one.
    virtual HICON GetTabIcon();
    // The child may show as a tab.
    virtual BOOL CanShowOnMDITabs() { return TRUE; }
    // The path of the active document (empty without one).
    virtual CString GetDocumentPathName();
    // An object of the application's that the saved arrangement stores
    // beside the document's path and hands back when it reopens the
    // document (a serializable class); the caller deletes it.  None here.
    virtual CObject* GetDocumentStateObject() { return nullptr; }
    CZUDPTabWnd* GetTabGroup() const { return m_pTabGroup; }
    BOOL IsBeingDestroyed() const { return m_bBeingDestroyed; }
    CZUDPMDIFrameWnd* GetLibraryMDIFrame() const { return m_pMDIFrame; }
    // A tabbed child: without WS_SYSMENU.
    BOOL IsTabbedChild() const { return m_hWnd != nullptr && (GetStyle() & WS_SYSMENU) == 0; }
    const CRect& GetNormalRect() const { return m_rectNormal; }

    // --- the taskbar button
    virtual BOOL RegisterTaskbarTab(CZUDPMDIChildWnd* pInsertBefore = nullptr);
    virtual void UnregisterTaskbarTab(BOOL bResetClip = TRUE);
    // A bitmap of the application's own for the thumbnail or the live
    // preview; null draws the preview window.
    virtual HBITMAP GetCustomThumbnail(int nWidth, int nHeight)
    {
        (void)nWidth;
        (void)nHeight;
        return nullptr;
    }
    virtual HBITMAP GetCustomLivePreview(BOOL bActive, CPoint& ptOffset)
    {
        (void)bActive;
        (void)ptOffset;
        return nullptr;
    }
    virtual void ActivateFromTaskbar();
    virtual void OnProxyActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    virtual int OnProxyMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    virtual void CloseFromTaskbar();
    // The window the previews show: the view (id 0xE900), its splitter, or
    // the first child window; null without any.
    virtual CWnd* GetPreviewWindow();
    virtual void SetTaskbarThumbnailClip(CRect rect);
    virtual void SetTaskbarTabIcon(HICON hIcon);
    BOOL HasTaskbarTab() const { return m_wndTaskbarProxy.GetSafeHwnd() != nullptr; }
    virtual CRect GetThumbnailClipRect() const;
    virtual BOOL CanShowOnTaskbarTabs() { return TRUE; }
    // Taskbar buttons apply to the child now.
    BOOL TaskbarTabsApply();
    void UpdateTaskbarThumbnail();
    void SetTaskbarTabOrder(CZUDPMDIChildWnd* pInsertBefore);
    void SetTaskbarTabActive();
    CZUDPMDITabProxyWnd& GetTaskbarProxy() { return m_wndTaskbarProxy; }
    // The preview window drawn into a 32-bit bitmap of at most the size
    // given, keeping its aspect (never smaller than 5 by 5 asked, never
    // below one pixel); null without a preview window.  The caller deletes
    // the bitmap.
    HBITMAP RenderPreviewBitmap(int nMaxWidth, int nMaxHeight);
    void ActivateFrame(int nCmdShow = -1) override;

    // --- caption, docking and print preview
    // The implementation object that draws the child's caption through the
    // visual manager and keeps its caption buttons.
    CZUDPFrameImpl& GetFrameImpl() { return m_Impl; }
    // A document window keeps its bars docked: unless floating bars are
    // allowed in MDI children, a bar loses its floating style; a bar that
    // can dock (or still float) may dock at every side and is docked,
    // any other bar is only listed.
    void DockBarAtSite(CZUDPBaseControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr) override;
    // The MDI frame learns that this child shows the preview (closing the
    // frame then only ends it); the dock manager hides and shows the
    // child's bars around the base's view swap.
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;
    // Keys are not translated here while a library popup menu is open (the
    // popup takes them); Escape cancels a drag of the child's tab.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The process-wide switch of ActivateFrame: a tabbed child is shown
    // maximized (normal in tab groups) while it is on.
    static BOOL m_bEnableFloatingBarsInMDIChild;
    static BOOL m_bTabbedShowMaximized;

protected:
    friend class CZUDPMainClientAreaWnd;
    friend class CZUDPMDITabProxyWnd;

    void RepositionChildren() override;
    // The hosted pane fills the area the child's dock manager leaves.
    void FitHostedPane();
    // The hosted pane goes back to the frame's layout, hidden, unless the
    // frame is closing.
    void ReturnHostedPane();
    CZUDPMainClientAreaWnd* GetClientArea() const;
    BOOL IsInTabGroupsMode() const;
    // The child shows a caption of its own that the visual manager may
    // draw: classic (WS_CAPTION), neither maximized nor in a tab group.
    BOOL ShowsOwnCaption() const;
    // The window region of a custom frame follows the child's size outside
    // tab groups; in a tab group the child has no frame and no region.
    void UpdateCaptionRegion(UINT nFlags, int cx, int cy);

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    LRESULT OnMDIActivate(WPARAM wParam, LPARAM lParam);
    void OnSize(UINT nType, int cx, int cy);
    // A size the user drags lays the docked bars out as it changes.
    void OnSizing(UINT nSide, LPRECT lpRect);
    void OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetIcon(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    void OnNcPaint();
    BOOL OnNcActivate(BOOL bActive);
    LRESULT OnNcHitTest(CPoint point);
    void OnNcMouseMove(UINT nHitTest, CPoint point);
    void OnNcRButtonUp(UINT nHitTest, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    LRESULT OnChangeVisualManager(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CZUDPTabWnd* m_pTabGroup = nullptr;
    CZUDPMDIFrameWnd* m_pMDIFrame = nullptr;
    BOOL m_bBeingDestroyed = FALSE;
    BOOL m_bWasMaximized = FALSE;
    BOOL m_bIsMinimized = FALSE;
    CRect m_rectNormal;
    BOOL m_bActive = FALSE;
    CWnd* m_pTabbedPane = nullptr;
    CZUDPMDITabProxyWnd m_wndTaskbarProxy;
    BOOL m_bTaskbarTabRegistered = FALSE;
    BOOL m_bClipToChild = TRUE;
    CZUDPFrameImpl m_Impl{this};
};
