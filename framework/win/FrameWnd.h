#pragma once
// Frame windows: CFrameWnd, a top-level window that hosts bars and views,
// CMDIFrameWnd, the frame whose client area is an MDI client window holding
// child frames, and CMiniFrameWnd, the small-caption frame that floating
// bars live in.  The library's frames derive from them; code that walks up
// from a window to its frame tests for these classes.
#include "framework/win/Wnd.h"

class CMenu;
class CView;
class CDocument;

// The saved docking layout of a frame's bars (what the frame's state
// loading hands to its frame implementation).
class CDockState : public CObject {
    DECLARE_DYNAMIC(CDockState)
public:
    CDockState() = default;

    // The layout under the application's profile, section
    // <profile>"-Summary": "Bars" (how many bars it describes; the
    // framework's own frames keep none) and "ScreenCX" / "ScreenCY" (the
    // screen it was saved on).  Loading a missing or damaged summary gives
    // an empty layout.
    void LoadState(LPCTSTR lpszProfileName);
    void SaveState(LPCTSTR lpszProfileName) const;

    int m_nBars = 0;
    CSize m_sizeScreen;
};

class COleFrameHook;
struct CPrintPreviewState;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd() = default;

    // The default placement of a new frame (the system chooses).
    static const CRect rectDefault;

    // Creates the frame window in a class of the framework (arrow cursor,
    // window-colour background, redrawn on size) unless a class is named;
    // a menu resource name loads the frame's menu.
    using CWnd::Create;
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0);

    // Creates the frame from the resources of one id: the title (the
    // string's first line), the icon of its window class, the menu and the
    // accelerator table, each when the resource exists.  FALSE when the
    // window cannot be made.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW, CWnd* pParentWnd = nullptr,
                           void* pContext = nullptr);

    // The active view's frame for a frame that holds others (MDI); this
    // frame itself here.
    virtual CFrameWnd* GetActiveFrame() { return this; }
    // The frame whose child this frame is, or null for a top-level frame.
    CFrameWnd* GetParentFrame() const;
    // The accelerator table the frame translates keys with (null: none).
    virtual HACCEL GetDefaultAccelerator() { return m_hAccelTable; }
    // The resource id of the frame's own accelerator table, the one its
    // resources were loaded with (0: none); frames that take their
    // resources elsewhere answer that id.
    virtual UINT GetDefaultAcceleratorId() const { return m_nIDResource; }
    // Lays out the frame again: every child with an id below the view's
    // (AFX_IDW_PANE_FIRST) takes its share of the client area through
    // WM_SIZEPARENT, the view gets the rest (less m_rectBorder).  A layout
    // asked for while one runs is dropped.  With bNotify the frame's
    // layout listeners hear of it afterwards (OnRecalcLayoutNotify).
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // The status-bar text of a command: its string resource up to the
    // first '\n' (empty when there is none).
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    // The window that shows the frame's messages: its AFX_IDW_STATUS_BAR
    // descendant, or null.
    virtual CWnd* GetMessageBar();
    BOOL IsInRecalcLayout() const { return m_bInRecalcLayout; }
    // The view that receives the frame's commands; with bNotify a new view
    // also gets the focus.  The frame remembers the view's window, so a
    // view destroyed meanwhile reads back as none.
    virtual void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    CView* GetActiveView() const;
    // The active view's document, or null.
    virtual CDocument* GetActiveDocument();
    // Shows the frame (nCmdShow -1: as it is, made visible) and brings it
    // to the top.
    virtual void ActivateFrame(int nCmdShow = -1);
    // Commands go to the active view first, then to the frame.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    // Print preview begins (bPreview) or ends.  Beginning puts the frame's
    // menu, accelerators and visible bars (ids AFX_IDW_CONTROLBAR_FIRST to
    // +31, one bit each in the state) aside and moves the main pane out of
    // the view's place (id AFX_IDW_PANE_SAVE, hidden); ending gives all of
    // it back.  Entering twice with one state puts nothing aside twice.
    virtual void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState);

    HACCEL m_hAccelTable = nullptr;
    UINT m_nIDResource = 0;
    // The frame's own menu, shown when no document's menu replaces it.
    HMENU m_hMenuDefault = nullptr;
    // Menu items and bar buttons whose command has no update handler are
    // disabled (bars ask it when they update their buttons).
    BOOL m_bAutoMenuEnable = TRUE;
    // TRUE while the frame is in context-help mode (the user picks a
    // window to get help on): bars then keep their messages to
    // themselves.
    BOOL m_bHelpMode = FALSE;

    // --- context help
    // The frame may enter context-help mode now: it has a window and is
    // not in the mode already.
    virtual BOOL CanEnterHelpMode();
    // Context-help mode, a modal loop: the frame holds the mouse and shows
    // the help cursor until the user picks a place or gives up.  A left
    // click (or F1, at the cursor) asks the window there for its help id
    // with WM_HELPHITTEST, then its parents: the first non-zero answer is
    // shown with WinHelp, -1 means "no help here" and the mode goes on,
    // and when no window answers the frame gets ID_DEFAULT_HELP.  A click
    // on a window's non-client area gives HID_BASE_NCAREAS + its hit code.
    // Escape, a right click, a system key, WM_EXITHELPMODE or the loss of
    // the mouse end the mode without help; WM_QUIT ends it and is posted
    // again.  Other messages (painting, timers) are dispatched as usual.
    void OnContextHelp();
    // The help id of a screen point, as a click in help mode takes it: 0
    // when no window of this thread is there (the mode ends without help),
    // (DWORD_PTR)-1 when the window there has no help for the point (the
    // mode goes on), (DWORD_PTR)-2 when no window answers (the frame's
    // default help).
    DWORD_PTR HelpIdFromPoint(CPoint ptScreen);
    // Shift+F1 enters context-help mode in a frame that handles
    // ID_CONTEXT_HELP; other keys go through the frame's accelerators
    // (TranslateAccelerators).
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // A key message (WM_KEYFIRST to WM_KEYLAST) that is a shortcut of the
    // frame's table (GetDefaultAccelerator) becomes its command: WM_COMMAND
    // with 1 in the high word goes to the frame at once.  TRUE when the
    // key was translated; anything else is left alone.
    virtual BOOL TranslateAccelerators(MSG* pMsg);
    // Borders the view leaves free inside the frame's client area.
    CRect m_rectBorder;
    // Asks for border space around the view (nBorderCmd: 0 get the space
    // the frame can give, 1 request, 2 set); frames that host in-place
    // servers negotiate it with them.  The base frame gives its whole
    // client area and takes a set request as its new borders.
    virtual BOOL NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder);
    // The hook of an OLE server active in place in the frame, or null.
    COleFrameHook* m_pNotifyHook = nullptr;
    // The message id last shown (WM_SETMESSAGESTRING), 0 for none.
    UINT m_nIDLastMessage = 0;
    UINT m_nIDTracking = 0;

protected:
    // Shift+F1 without Ctrl or Alt, outside help mode, in a frame that
    // handles ID_CONTEXT_HELP: the command runs and the key is taken.
    BOOL TranslateHelpKey(MSG* pMsg);
    // The layout itself (RecalcLayout guards it): the bars through
    // WM_SIZEPARENT, the view in the rest.  Frames that lay their bars
    // out otherwise replace it.
    virtual void RepositionChildren();
    // Called after a layout asked for with notification; frames that host
    // in-place objects tell them here.  Nothing in the base frame.
    virtual void OnRecalcLayoutNotify() {}
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    // Windows tells only top-level windows of new display modes and a clock
    // that was set; a top-level frame passes the news on to all its
    // descendants of this program (bars renew the screen depth they keep,
    // clocks show the new time), as every top-level window does with new
    // colours and settings (CWnd); a child frame leaves it to its
    // top-level frame.
    void OnTimeChange();
    LRESULT OnDisplayChange(WPARAM wParam, LPARAM lParam);
    // A top-level frame disabled (by a modal window over it) or enabled
    // again tells the windows it owns (its floating panes and bars) with
    // WM_FLOATSTATUS, FS_DISABLE or FS_ENABLE: they take no input while it
    // takes none.
    void OnEnable(BOOL bEnable);
    void NotifyFloatingWindows(DWORD dwFlags);
    DECLARE_MESSAGE_MAP()

    BOOL m_bInRecalcLayout = FALSE;

private:
    // One message of the help-mode loop; FALSE ends the mode (with the
    // chosen help id in dwContext, 0 for none).
    BOOL ProcessHelpMessage(const MSG& msg, DWORD_PTR& dwContext);

    HWND m_hWndActiveView = nullptr;
};

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd() = default;

    // The active child frame (a CMDIChildWnd object), or null.
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDIMaximize(CWnd* pWnd);
    void MDIRestore(CWnd* pWnd);
    // The next (or previous) child becomes active.
    void MDINext();
    void MDIPrev();
    void MDICascade();
    void MDICascade(int nType);
    void MDITile();
    void MDITile(int nType);
    void MDIIconArrange();
    // Gives the MDI client a frame menu and the popup that lists the
    // children; answers the menu the frame showed before.
    HMENU MDISetMenu(HMENU hFrameMenu, HMENU hWindowMenu);
    // Shows a menu as the frame's menu through the MDI client (which keeps
    // the window list in the menu's Window popup); null: the active menu.
    virtual void OnUpdateFrameMenu(HMENU hMenuAlt);
    // The menu the frame shows for what is active: the active child's
    // shared menu, or the frame's default menu without one.
    HMENU GetActiveMenu() const;
    // The Window popup of a menu: the first popup with an item between
    // 0xE130 and 0xE13F (the window commands), or null.
    virtual HMENU GetWindowMenuPopup(HMENU hMenuBar);
    // A child frame of the MDI client changed: activated, moved, sized
    // (maximized, restored, minimized) or going (bDestroying).  Nothing in
    // the base frame; frames that show the active child's state elsewhere
    // follow it here.
    virtual void OnMDIChildChanged(CWnd* pChild, BOOL bDestroying)
    {
        (void)pChild;
        (void)bDestroying;
    }

    // Creates the MDI client window that fills the frame's client area
    // (called when the frame is created); the window menu, when given,
    // lists the child frames.
    virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu);
    // The active child frame's window, or null.
    HWND MDIGetActiveHwnd(BOOL* pbMaximized = nullptr) const;
    CFrameWnd* GetActiveFrame() override;
    // Keys: the active child's accelerators first, then the frame's own,
    // then (unless a view of the frame itself is active, as in print
    // preview) the MDI client's keys for its children (Ctrl+F4, Ctrl+F6).
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Commands go to the active child (its view, then the child) before
    // the frame, so that a child's handlers and update handlers answer for
    // the frame's menu, bars and accelerators.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    HWND m_hWndMDIClient = nullptr;

protected:
    // The new-window command: one more frame on the active child's
    // document, made by the document's template, shown and activated.
    // Nothing without an active child, a document or a template that makes
    // frames.
    void OnWindowNew();
    // The arrangement commands (cascade, tile, arrange icons).
    BOOL OnMDIWindowCmd(UINT nID);
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // The frame ends its MDI children (DestroyMDIChildren) before its
    // default processing: the client and the rest of the frame go after.
    void OnDestroy();
    // Destroys the MDI client's child frames, by handle, while the client
    // is whole.  The client frees the system's MDI data as it ends, before
    // its children hear of their own end; a child's default processing of
    // that end takes the child off the Window menu through the data, and
    // its frame asks the client for the active child: left to go after
    // the client, they read the freed data.
    void DestroyMDIChildren();
    // The layout places the MDI client (the view's id): the default
    // processing, which would fill the frame with it, is not run.
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

// Mini-frame styles, in the window style's low word: the frame shows
// itself active while its owner is (MFS_SYNCACTIVE), a thin or thick
// frame, moving by the frame, no system menu.
#ifndef MFS_SYNCACTIVE
#define MFS_SYNCACTIVE 0x00000100L
#define MFS_4THICKFRAME 0x00000200L
#define MFS_THICKFRAME 0x00000400L
#define MFS_MOVEFRAME 0x00000800L
#define MFS_BLOCKSYSMENU 0x00010000L
#endif

class CMiniFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMiniFrameWnd)
public:
    CMiniFrameWnd() = default;

    // Notes the MFS_ bits of the style; a mini frame may have no parent
    // (a popup of its own).
    using CFrameWnd::CreateEx;
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr) override;

    BOOL IsSyncActive() const { return m_bSyncActive; }

protected:
    BOOL m_bSyncActive = FALSE;
};

// A child frame in an MDI frame's client window.  Its default processing
// is the MDI child's (maximize, system menu, the frame's window list); on
// activation it hands its document type's shared menu to the frame.
class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd() = default;

    // Creates the child in the frame's MDI client (the application's main
    // window when no frame is given); a class of the framework when none
    // is named.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                        CMDIFrameWnd* pParentWnd = nullptr);
    // The MDI frame around the child's client window, or null.
    CMDIFrameWnd* GetMDIFrame() const;
    // Shows the child (nCmdShow -1: maximized when the active child is)
    // and makes it the active child.
    void ActivateFrame(int nCmdShow = -1) override;
    void MDIDestroy();
    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();
    // The menu and accelerators of the child's document type (not owned).
    void SetHandles(HMENU hMenu, HACCEL hAccel);
    // A child has no menu of its own: its keys are translated with its
    // table in the name of its MDI frame, whose routing hands the commands
    // to the active child first.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL TranslateAccelerators(MSG* pMsg) override;
    // The frame shows the child's menu when it becomes active, and its
    // default menu when the last child goes.
    virtual void OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt);

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    HMENU m_hMenuShared = nullptr;

protected:
    LRESULT OnMDIActivate(WPARAM wParam, LPARAM lParam);
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

// The framework's dock bar and the floating frame of its bars: known by
// class only (code that walks up from a bar tests for them).
class CDockBar : public CWnd {
    DECLARE_DYNAMIC(CDockBar)
public:
    CDockBar() = default;
};

class CMiniDockFrameWnd : public CMiniFrameWnd {
    DECLARE_DYNCREATE(CMiniDockFrameWnd)
public:
    CMiniDockFrameWnd() = default;
};
