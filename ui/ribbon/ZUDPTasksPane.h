#pragma once
// The task pane: a docking pane that shows a vertical list of task groups,
// each with a caption that collapses and expands it (with a short
// animation) and a list of tasks below it.  A task is a hyperlink-like
// line (icon and text; a click posts its command to the pane's owner), a
// plain label, a separator or a child window hosted in the pane.  Groups
// belong to pages; only the groups of the active page are shown.  The user
// moves between pages like in a browser (Back, Forward, Home over a
// bounded history, and a menu of all pages), from caption buttons of the
// pane or from a navigation toolbar inside it.  The toolbox is built on the
// pane and switches some behaviour through IsToolBox.
//
// Every pointer the pane keeps to a group or task (hot, pressed, animated)
// is dropped by the operations that remove that group or task and by a
// page change, so a timer or a repaint never reaches a deleted one.
#include "framework/Array.h"
#include "framework/List.h"
#include "framework/String.h"
#include "framework/win/ImageList.h"
#include "ui/controls/ZUDPScrollBar.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/ribbon/ZUDPTasksPaneToolBar.h"

#include <vector>

class CZUDPTasksPaneGroup;
class CZUDPTasksPane;
class CZUDPTasksPanePage;
class CZUDPCaptionMenuButton;

// Command ids of the pane's navigation (toolbar buttons and caption
// menus), and the pane's resources.
#define ZUDP_TASKSPANE_BACK 17020
#define ZUDP_TASKSPANE_FORWARD 17021
#define ZUDP_TASKSPANE_HOME 17022
#define ZUDP_TASKSPANE_CLOSE 17023
#define ZUDP_TASKSPANE_PAGE 17024
#define ZUDP_TASKSPANE_CAPTION_STRING 17019

// Caption-button hit codes of the pane's navigation.
#define ZUDP_TASKSPANE_HIT_BACK 23
#define ZUDP_TASKSPANE_HIT_FORWARD 24
#define ZUDP_TASKSPANE_HIT_PAGES 25

// One task of a group: a command link, a label, a separator or a hosted
// window.
class CZUDPTasksPaneTask : public CObject {
    DECLARE_DYNAMIC(CZUDPTasksPaneTask)
public:
    CZUDPTasksPaneTask() = default;
    CZUDPTasksPaneTask(CZUDPTasksPaneGroup* pGroup, LPCTSTR lpszName, int nIcon, UINT uiCommandID,
                       DWORD_PTR dwUserData = 0, HWND hwndTask = nullptr, int nWindowHeight = 0)
        : m_pGroup(pGroup), m_strName(lpszName != nullptr ? lpszName : ""), m_nIcon(nIcon),
          m_uiCommandID(uiCommandID), m_dwUserData(dwUserData), m_hwndTask(hwndTask), m_nWindowHeight(nWindowHeight),
          m_bIsCommand(uiCommandID != 0)
    {
    }

    CZUDPTasksPaneGroup* m_pGroup = nullptr;  // the group that owns the task
    CString m_strName;
    int m_nIcon = -1;                     // image index into the pane's task images (-1: none)
    UINT m_uiCommandID = 0;               // 0: a plain label, never clickable
    DWORD_PTR m_dwUserData = 0;           // handed on with the click (pointer-sized: callers keep pointers)
    HWND m_hwndTask = nullptr;            // a hosted child window, null for a text task
    CRect m_rect;
    BOOL m_bVisible = TRUE;
    BOOL m_bEnabled = TRUE;
    int m_nWindowHeight = 0;              // height given to a window task
    BOOL m_bIsSeparator = FALSE;          // drawn as a horizontal line
    COLORREF m_clrText = (COLORREF)-1;
    COLORREF m_clrTextHot = (COLORREF)-1;
    // What the visual manager reads to choose the look: a command link
    // (else a label), drawn as clickable (follows the enabled state), and
    // a label in bold.
    BOOL m_bIsCommand = FALSE;
    BOOL m_bIsClickable = TRUE;
    BOOL m_bIsBold = FALSE;
};

// A group of tasks with its caption.
class CZUDPTasksPaneGroup : public CObject {
    DECLARE_DYNAMIC(CZUDPTasksPaneGroup)
public:
    CZUDPTasksPaneGroup() = default;
    CZUDPTasksPaneGroup(LPCTSTR lpszName, BOOL bIsSpecial) : m_strName(lpszName != nullptr ? lpszName : ""), m_bIsSpecial(bIsSpecial) {}
    ~CZUDPTasksPaneGroup() override;

    // The task at a 0-based position, null past the end.
    CZUDPTasksPaneTask* GetTask(int nTask) const;
    int GetTaskCount() const { return int(m_lstTasks.GetCount()); }

    CZUDPTasksPanePage* m_pPage = nullptr; // the page that shows the group
    CZUDPTasksPane* m_pPane = nullptr;    // the pane that holds the group (its metrics and options)

    CString m_strName;                    // the caption; empty: no caption bar
    CObList m_lstTasks;                   // CZUDPTasksPaneTask, owned
    BOOL m_bIsBottom = FALSE;             // sticks to the pane's bottom when there is room (last group only)
    BOOL m_bIsSpecial = FALSE;            // drawn in the emphasised colours
    CRect m_rectCaption;
    CRect m_rect;                         // the interior below the caption
    BOOL m_bIsCollapsed = FALSE;
    HICON m_hIcon = nullptr;
    CSize m_sizeIcon;
    COLORREF m_clrText = (COLORREF)-1;
    COLORREF m_clrTextHot = (COLORREF)-1;
};

// A page of the pane: a name and the groups that name it as their page.
class CZUDPTasksPanePage : public CObject {
    DECLARE_DYNAMIC(CZUDPTasksPanePage)
public:
    CZUDPTasksPanePage(LPCTSTR lpszName, CZUDPTasksPane* pPane)
        : m_strName(lpszName != nullptr ? lpszName : ""), m_pPane(pPane), m_nPageId(NextPageId())
    {
    }
    ~CZUDPTasksPanePage() override { m_pPane = nullptr; }

    // Accessible name (the page name), role page tab, state 0x100; TRUE.
    virtual BOOL FillAccessibilityData(CZUDPAccessibleInfo& data);

    CString m_strName;
    CZUDPTasksPane* m_pPane = nullptr;
    // Names this page for as long as the process runs, never another one:
    // a list of pages opened before the program removed or added pages
    // still finds the page each item was made for (its index changes).
    const UINT m_nPageId;

private:
    static UINT NextPageId();
};

class CZUDPTasksPane : public CZUDPDockingControlBar {
    DECLARE_SERIAL(CZUDPTasksPane)
public:
    CZUDPTasksPane();
    ~CZUDPTasksPane() override;

    // --- overrides, in slot order
    // After the docking pane's own: the nine metrics, the active page, the
    // page names and the caption (see ZUDPTasksPaneState.cpp).
    void Serialize(CArchive& ar) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Child ids: the captions and text tasks of the active page in
    // display order, from 1 (see ZUDPTasksPaneMouse.cpp).
    BOOL UpdateAccessibilityData(long nChildId) override;
    long AccessibleChildFromPoint(CPoint ptScreen) override;
    long GetAccessibleChildCount() const override;
    BOOL SupportsAccessibility() const override { return TRUE; }
    // Always immediate: a task pane is never dragged as an outline.
    DWORD GetDockingMode() const override { return ZUDP_DOCK_IMMEDIATE; }
    CZUDPMiniFrameWnd* CreateFloatingFrame(CRect rect) override;
    BOOL LoadBarState(LPCTSTR lpszProfileName, int nIndex = -1, UINT uiID = (UINT)-1) override;
    void TakeLoadedValues(LoadedValues& values) const override;
    void PutBackLoadedValues(const LoadedValues& values) override;
    BOOL SaveBarState(LPCTSTR lpszProfileName, int nIndex = -1, UINT uiID = (UINT)-1) override;
    void UpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void PaintBar(CDC* pDC) override;
    void OnCaptionButtonClick(UINT nHit) override;
    void DrawCaption(CDC* pDC, CRect rectCaption) override;
    void TrackCaptionButtonHover(CPoint ptScreen) override;
    void ResetCaptionButtonStates() override;
    void CreateCaptionButtons() override;
    // The window text and the pages menu button's text.
    void UpdateCaption() override;

    // --- added, in slot order
    virtual void OnPressBackButton();
    virtual void OnPressForwardButton();
    virtual void OnPressHomeButton();
    // Drops the pages menu from a caption menu button (of the pane or of
    // its floating frame, pWndOwner); a chosen page becomes active.
    virtual void ShowPagesMenu(CZUDPCaptionMenuButton* pMenuButton, CWnd* pWndOwner);
    // Posts WM_COMMAND with the id to the owner (the parent when none);
    // nothing for id 0.
    virtual void OnClickTask(int nGroupNumber, int nTaskNumber, UINT uiCommandID, DWORD_PTR dwUserData);
    virtual void OnEnterKey();
    virtual void OnEscapeKey();
    // WM_SETMESSAGESTRING to the owner: the id, or the idle prompt for -1.
    virtual void ShowCommandMessageString(UINT uiCmdId);
    virtual void RebuildLayout();
    virtual BOOL IsToolBox() const { return FALSE; }
    virtual void DrawBackground(CDC* pDC, CRect rect);
    virtual void DrawTasks(CDC* pDC, CRect rectWorkArea);
    virtual void OnActivePageChanged() {}
    // The file title of an entry of a recent-file list; FALSE for an empty
    // entry or when the title cannot be had.
    virtual BOOL GetRecentFileTitle(const CStringArray& arrFiles, int nIndex, CString& strTitle) const;
    // (1, 1) for a task pane, (0, 0) for a toolbox.
    virtual void GetWindowTaskMargins(CSize& sizeMargins) const;
    virtual void SetWindowTaskScrollOffset(HWND hwndTask, int nOffset) { (void)hwndTask; (void)nOffset; }
    virtual void NotifyAccessibilityFocus(int nGroupNumber, int nTaskNumber);
    // The height the groups of the active page need; without bCalcOnly
    // the rectangles are stored and the window tasks placed.
    virtual int RecalcTasksLayout(BOOL bCalcOnly);
    virtual CZUDPTasksPaneGroup* GroupCaptionHitTest(CPoint pt) const;

    // The embedded scroll bar when its window exists.
    CScrollBar* GetScrollBarCtrl(int nBar) const;

    // --- pages (a new pane has page 0, named after its caption)
    int AddPage(LPCTSTR lpszPageLabel);
    // Removes a page (never the last one) with its groups; FALSE for an
    // index outside the pages.
    BOOL RemovePage(int nPageIdx);
    void RemoveAllPages();
    int GetPageCount() const { return int(m_lstTasksPanes.GetCount()); }
    CZUDPTasksPanePage* GetPage(int nPageIdx) const;
    int GetPageIndex(const CZUDPTasksPanePage* pPage) const;
    BOOL SetPageCaption(int nPageIdx, LPCTSTR lpszCaption);
    BOOL GetPageName(int nPageIdx, CString& strName) const;
    void SetActivePage(int nPageIdx);
    int GetActivePage() const;
    CZUDPTasksPanePage* GetActivePagePtr() const { return GetPage(GetActivePage()); }

    // --- history
    const CArray<int, int>& GetHistory() const { return m_arrHistoryStack; }
    int GetHistoryPosition() const { return m_iActivePage; }
    BOOL IsBackButtonEnabled() const { return m_iActivePage > 0; }
    BOOL IsForwardButtonEnabled() const { return m_iActivePage < int(m_arrHistoryStack.GetSize()) - 1; }
    // The page names behind (Back) or ahead (Forward) in the history,
    // nearest first; the history buttons list them.
    void GetPreviousPages(CStringArray& arrNames) const;
    void GetNextPages(CStringArray& arrNames) const;
    // A new popup menu of every page (command 17024), the active one
    // checked; the caller owns it.
    HMENU BuildPagesMenu() const;
    // The ids of the pages in the pages menu's order, and of the pages
    // behind (Back) or ahead (Forward) in the history in their lists'
    // order; the index of the page with an id (-1: none has it now).
    void GetPageIds(std::vector<UINT>& arrIds) const;
    void GetPreviousPageIds(std::vector<UINT>& arrIds) const;
    void GetNextPageIds(std::vector<UINT>& arrIds) const;
    int FindPageById(UINT nPageId) const;
    HMENU GetPagesMenu() const { return m_hMenuPages; }

    // --- caption and navigation
    void SetCaption(LPCTSTR lpszName);
    const CString& GetCaption() const { return m_strCaption; }
    // TRUE when the pane sits in a tab window or floats in a frame that is
    // not the task pane's own: it has no caption of its own for the
    // navigation buttons.
    BOOL NeedsOwnNavigation() const;
    BOOL IsNavigationToolbarShown() const;
    void EnableNavigationToolbar(BOOL bEnable = TRUE, UINT uiToolbarBitmapId = 0, CSize sizeToolbarImage = CSize(0, 0),
                                 CSize sizeToolbarButton = CSize(0, 0));
    BOOL IsNavigationToolbarEnabled() const { return m_bUseNavigationToolbar; }
    void EnableHistoryMenuButtons(BOOL bEnable = TRUE);
    BOOL IsHistoryMenuButtonsEnabled() const { return m_bHistoryMenuButtons; }
    CZUDPTasksPaneToolBar* GetNavigationToolbar() { return &m_wndToolBar; }
    const CRect& GetToolbarRect() const { return m_rectToolbar; }

    // --- groups
    // Adds a group to page 0; answers its position among all groups.
    int AddGroup(LPCTSTR lpszName, BOOL bIsSpecial = FALSE);
    // Adds a group to a page; -1 when the page does not exist.
    int AddGroup(int nPageIdx, LPCTSTR lpszName, BOOL bBottomLocation, BOOL bSpecial = FALSE, HICON hIcon = nullptr);
    int GetGroupCount() const { return int(m_lstTaskGroups.GetCount()); }
    CZUDPTasksPaneGroup* GetGroup(int nGroup) const;
    int GetGroupIndex(const CZUDPTasksPaneGroup* pGroup) const;
    BOOL RemoveGroup(int nGroup);
    void RemoveAllGroups(int nPageIdx = -1);  // -1: the groups of every page
    BOOL SetGroupName(int nGroup, LPCTSTR lpszName);
    BOOL SetGroupTextColor(int nGroup, COLORREF color, COLORREF colorHot = (COLORREF)-1);
    BOOL CollapseGroup(CZUDPTasksPaneGroup* pGroup, BOOL bCollapse = TRUE);
    BOOL CollapseGroup(int nGroup, BOOL bCollapse = TRUE) { return CollapseGroup(GetGroup(nGroup), bCollapse); }
    void CollapseAllGroups(BOOL bCollapse = TRUE, int nPageIdx = -1);
    void EnableGroupCollapse(BOOL bEnable = TRUE);
    BOOL IsGroupCollapseEnabled() const { return m_bCanCollapse; }

    // --- tasks
    // Adds a text task; answers its position in the group, -1 when the
    // group does not exist.
    int AddTask(int nGroup, LPCTSTR lpszName, int nIcon = -1, UINT uiCommandID = 0, DWORD_PTR dwUserData = 0);
    int AddLabel(int nGroup, LPCTSTR lpszName, int nIcon = -1, BOOL bIsBold = FALSE);
    int AddSeparator(int nGroup);
    // Hosts a child window (made a child of the pane) of the given height.
    int AddWindow(int nGroup, HWND hwndTask, int nWndHeight, DWORD_PTR dwUserData = 0);
    CZUDPTasksPaneTask* GetTask(int nGroup, int nTask) const;
    BOOL RemoveTask(int nGroup, int nTask, BOOL bRedraw = TRUE);
    void RemoveAllTasks(int nGroup);
    BOOL SetTaskName(int nGroup, int nTask, LPCTSTR lpszName);
    BOOL SetTaskTextColor(int nGroup, int nTask, COLORREF color, COLORREF colorHot = (COLORREF)-1);
    BOOL ShowTask(int nGroup, int nTask, BOOL bShow = TRUE, BOOL bRedraw = TRUE);
    BOOL ShowTaskByCmdId(UINT uiCommandID, BOOL bShow = TRUE, BOOL bRedraw = TRUE);
    BOOL EnableTask(int nGroup, int nTask, BOOL bEnable = TRUE);
    BOOL SetWindowHeight(int nGroup, HWND hwndTask, int nWndHeight);
    // The task images: equally wide images of a bitmap resource, or an
    // image list the pane copies; the icon size follows them.
    BOOL SetIconsList(UINT uiImageListResID, int cx, COLORREF clrTransparent = RGB(255, 0, 255));
    void SetIconsList(HIMAGELIST hIcons);
    CImageList* GetTaskImages() { return &m_lstIcons; }
    CSize GetTaskIconSize() const { return m_sizeIcon; }

    // --- layout, hit tests and scrolling
    void AdjustLayout();
    void RecalcLayout(BOOL bRedraw = TRUE);
    CZUDPTasksPaneTask* TaskHitTest(CPoint pt) const;
    const CRect& GetTasksArea() const { return m_rectTasks; }
    int GetScrollPosition() const { return m_nVertScrollOffset; }
    int GetScrollMaximum() const { return m_nVertScrollTotal; }
    int GetPageRows() const { return m_nVertScrollPage; }
    int GetRowHeight() const { return m_nRowHeight; }
    void EnableScrollButtons(BOOL bEnable = TRUE);
    BOOL HasScrollButtons() const { return m_bUseScrollButtons; }
    const CRect& GetScrollUpRect() const { return m_rectScrollUp; }
    const CRect& GetScrollDownRect() const { return m_rectScrollDn; }
    int GetScrollButtonHeight() const { return m_nScrollBtnHeight; }
    int GetScrollButtonState() const { return m_iScrollBtn; }
    void EnableAnimation(BOOL bEnable = TRUE) { m_bAnimationEnabled = bEnable; }
    BOOL IsAnimationEnabled() const { return m_bAnimationEnabled; }
    void EnableWrapping(BOOL bWrapTasks, BOOL bWrapLabels) { m_bWrapTasks = bWrapTasks; m_bWrapLabels = bWrapLabels; }
    void SetWindowTasksUseMetrics(BOOL bUse) { m_bOffsetCustomControls = bUse; }

    // --- what the mouse and the animation hold (tests and the toolbar read them)
    CZUDPTasksPaneTask* GetHotTask() const { return m_pHotTask; }
    CZUDPTasksPaneTask* GetPressedTask() const { return m_pClickedTask; }
    CZUDPTasksPaneGroup* GetHotCaption() const { return m_pHotGroupCaption; }
    CZUDPTasksPaneGroup* GetPressedCaption() const { return m_pClickedGroupCaption; }
    CZUDPTasksPaneGroup* GetAnimatedGroup() const { return m_pAnimatedGroup; }
    int GetAnimatedHeight() const { return m_sizeAnim.cy; }

    // The derived fonts (bold, bold underlined, underlined) made from the
    // pane's font (or the stock GUI font).
    CFont* GetBoldFont() { return &m_fontBold; }
    CFont* GetUnderlineFont() { return &m_fontUnderline; }
    CFont* GetBoldUnderlineFont() { return &m_fontBoldUnderline; }

    // Timers: the collapse animation and the scroll buttons' repeat.
    static constexpr UINT_PTR kAnimationTimer = 4;
    static constexpr UINT kAnimationInterval = 30;
    static constexpr UINT_PTR kScrollTimer = 5;
    static constexpr UINT kScrollInterval = 80;
    static constexpr int kDefaultHistoryLimit = 10;

    // The nine metrics in the visual manager's order (-1: the manager's).
    int m_nVertMargin = -1;
    int m_nHorzMargin = -1;
    int m_nGroupVertOffset = -1;
    int m_nGroupCaptionHeight = -1;
    int m_nGroupCaptionHorzOffset = -1;
    int m_nGroupCaptionVertOffset = -1;
    int m_nTasksHorzOffset = -1;
    int m_nTasksIconHorzOffset = -1;
    int m_nTasksIconVertOffset = -1;
    BOOL m_bWrapTasks = FALSE;            // command tasks wrap their text
    BOOL m_bWrapLabels = FALSE;           // label tasks wrap their text

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnCancelMode();
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnTimer(UINT_PTR nIDEvent);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnBack();
    void OnForward();
    void OnHome();
    void OnClose();
    void OnOther();
    void OnOK();
    void OnCancel();
    void OnUpdateBack(CCmdUI* pCmdUI);
    void OnUpdateForward(CCmdUI* pCmdUI);
    void OnUpdateClose(CCmdUI* pCmdUI);
    BOOL OnNeedCaptionTipText(UINT id, NMHDR* pNMH, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // --- helpers
    void CreateFonts();
    void UpdateScrollBars();
    BOOL CreateNavigationToolbar();
    void RebuildPagesMenu();
    void AddToHistory(int nPageIdx);
    void ChangeActivePage(int nNewPos, int nOldPos);
    // How many steps Back or Forward (the button's command) goes: 1 when
    // the command did not come from the button's list; to the entry chosen
    // there (taken from the button), found again when the program changed
    // the history while the list was open; 0 when that entry is gone.
    int StepsToChosenHistoryItem(UINT uiCmd);
    // The page an item of a pages list named (by its id) becomes active;
    // nothing when the program removed it meanwhile.
    void ActivateListedPage(const std::vector<UINT>& arrListed, int nChosen);
    void SetMenuButtonText();
    // The key of the pane's "Settings": "<path>ZUDPTasksPane-<index>", or
    // "...-<index>-<id in hex>" with an id (bJoinedForm: the older
    // "...-<index><id in hex>", read while no key of the new form exists).
    CString StateKey(LPCTSTR lpszProfileName, int nIndex, UINT uiID, BOOL bJoinedForm) const;
    // Forgets every reference to a group (and its tasks) or a task about to
    // be deleted: hot, pressed, animated.
    void ForgetGroup(const CZUDPTasksPaneGroup* pGroup);
    void ForgetTask(const CZUDPTasksPaneTask* pTask);
    void ForgetMouseState();
    void DeleteGroup(CZUDPTasksPaneGroup* pGroup);
    void DeleteTask(CZUDPTasksPaneTask* pTask);
    void HideWindowTasksOfPage(const CZUDPTasksPanePage* pPage);
    void RedrawTask(const CZUDPTasksPaneTask* pTask);
    void RedrawCaption(const CZUDPTasksPaneGroup* pGroup);
    void ScrollTo(int nPosition);
    void StepAnimation();
    CWnd* OwnerForCommands() const;
    // The text height and the metrics, with the visual manager's value for
    // a metric of -1.
    int Metric(int nOwn, int nManager) const;
    int VertMargin() const;
    int HorzMargin() const;
    int GroupVertOffset() const;
    int GroupCaptionHeight() const;
    int GroupCaptionVertOffset() const;
    int TasksHorzOffset() const;
    int TasksIconHorzOffset() const;
    int TasksIconVertOffset() const;
    BOOL IsGroupShown(const CZUDPTasksPaneGroup* pGroup) const;
    BOOL IsGroupCollapsedNow(const CZUDPTasksPaneGroup* pGroup) const;
    BOOL IsRemoteSession() const;

    // --- fields, in order
    CObList m_lstTasksPanes;              // CZUDPTasksPanePage, owned
    CArray<int, int> m_arrHistoryStack;   // page indexes
    int m_iActivePage = 0;                // position in the history
    int m_nMaxHistory = kDefaultHistoryLimit;
    CObList m_lstTaskGroups;              // CZUDPTasksPaneGroup of every page, owned
    CZUDPTasksPaneTask* m_pHotTask = nullptr;
    CZUDPTasksPaneTask* m_pClickedTask = nullptr;
    CZUDPTasksPaneGroup* m_pHotGroupCaption = nullptr;
    CZUDPTasksPaneGroup* m_pClickedGroupCaption = nullptr;
    CString m_strCaption;
    HFONT m_hFont = nullptr;              // WM_SETFONT's; null: the stock GUI font
    CZUDPScrollBar m_wndScrollVert;       // control id 1
    CFont m_fontBold;
    CFont m_fontBoldUnderline;
    CFont m_fontUnderline;
    CImageList m_lstIcons;
    CSize m_sizeIcon;
    BOOL m_bCanCollapse = TRUE;
    CRect m_rectTasks;
    BOOL m_bUseNavigationToolbar = FALSE;
    BOOL m_bHistoryMenuButtons = FALSE;
    CZUDPTasksPaneToolBar m_wndToolBar;
    UINT m_uiToolbarBmpRes = 0;
    CSize m_sizeToolbarImage;
    CSize m_sizeToolbarButton;
    CRect m_rectToolbar;
    BOOL m_bUseScrollButtons = TRUE;
    CRect m_rectScrollUp;
    CRect m_rectScrollDn;
    int m_iScrollBtn = 0;                 // -1 up button hot, 1 down button, 0 neither
    int m_nScrollBtnHeight = 0;
    int m_nVertScrollOffset = 0;          // rows
    int m_nVertScrollTotal = 0;           // rows
    int m_nVertScrollPage = 0;            // rows
    int m_nRowHeight = 0;
    BOOL m_bAnimationEnabled = TRUE;
    CZUDPTasksPaneGroup* m_pAnimatedGroup = nullptr;
    CSize m_sizeAnim;
    int m_nClippedExtra = 0;
    DWORD m_dwAnimationSample = 0;        // this pane's last clock sample of its animation
    HMENU m_hMenuPages = nullptr;
    BOOL m_bMenuBtnPressed = FALSE;       // the pages menu is dropped from the caption
    BOOL m_bOffsetCustomControls = TRUE;  // window tasks use the task indent and spacing
    UINT m_nScrollArrows = (UINT)-1;      // the scroll bar's arrows as last set (ESB_), -1 before
    // Text heights the layout uses, measured after each font change (0:
    // not yet): the pane's bold font, the captions' and the tasks' fonts.
    int m_nBoldTextHeight = 0;
    int m_nCaptionTextHeight = 0;
    int m_nTaskTextHeight = 0;
};
