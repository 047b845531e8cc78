#pragma once
// The toolbox: pages of tool buttons of which one can be selected, like a
// palette of controls in a form designer.
//
// CZUDPToolBoxPage is one page: a pane that lays its buttons out as a grid
// of icons (mode 1) or as full-width rows of icon and text (any other
// mode), tracks the hot button, keeps one selected button and tells its
// host when a tool is chosen.  Its host is either a toolbox
// (CZUDPToolBoxEx, which shows every page as a collapsible group of a task
// pane) or an Outlook-style bar that shows the page as a tab and scrolls it
// by whole rows.
//
// CZUDPToolBoxEx is a task pane whose groups each hold one window task, a
// page; the group caption is the page's title and collapses the page.
// Choosing a tool posts WM_COMMAND with the toolbox's control id to its
// owner, which asks GetLastClickedTool which one it was.
#include "ui/commandbars/ZUDPControlBar.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/ribbon/ZUDPOutlookBar.h"
#include "ui/ribbon/ZUDPTasksPane.h"
#include "framework/Array.h"
#include "framework/String.h"

class CToolTipCtrl;
class CZUDPToolBoxBar;
class CZUDPToolBoxEx;
class CZUDPToolBoxPage;

// Page modes.
#define ZUDP_TOOLBOX_MODE_ROWS 0
#define ZUDP_TOOLBOX_MODE_GRID 1

// One tool of a page: an icon (only the icon in a grid, icon and text in
// rows) that shows hot and selected states.
class CZUDPToolBoxButton : public CObject {
    DECLARE_DYNCREATE(CZUDPToolBoxButton)
public:
    CZUDPToolBoxButton() = default;
    CZUDPToolBoxButton(LPCTSTR lpszText, int nImage) : m_strText(lpszText != nullptr ? lpszText : ""), m_nImage(nImage) {}

    // Draws the button in its rectangle: its frame through the visual
    // manager (raised when hot, sunken when selected), the image, and in
    // row mode the text in the DC's font and colour.
    virtual void OnDraw(CDC* pDC, CZUDPToolBoxPage* pPage);

    CString m_strText;
    int m_nImage = -1;           // index into the page's images, -1: none
    BOOL m_bIsHighlighted = FALSE;
    BOOL m_bIsChecked = FALSE;   // the selected tool of its page
    CRect m_rect;                // page client coordinates; empty while hidden
    UINT m_uiToolId = 0;         // the button's tool in the page's tooltip control
};

class CZUDPToolBoxPage : public CZUDPControlBar {
    DECLARE_DYNCREATE(CZUDPToolBoxPage)
public:
    CZUDPToolBoxPage() = default;
    ~CZUDPToolBoxPage() override;

    // Creates the page window; it deletes itself when its window goes.
    BOOL Create(LPCTSTR lpszTitle, CWnd* pParentWnd, const RECT& rect, UINT nID, int nMode = ZUDP_TOOLBOX_MODE_ROWS);
    // The images of the buttons: a bitmap resource of images nImageWidth
    // wide (as high as the bitmap).  FALSE when it cannot be loaded.
    BOOL SetImages(UINT uiBmpResID, int nImageWidth);
    // Appends a button of the page's button class; answers its index.
    int AddButton(LPCTSTR lpszText, int nImage);
    // Adds a button of a class of the caller's (the page takes ownership);
    // answers its index.
    int AddButton(CZUDPToolBoxButton* pButton);
    // Removes every button (the selection and hot button go with them).
    void RemoveAllButtons();

    int GetButtonCount() const { return int(m_arButtons.GetSize()); }
    CZUDPToolBoxButton* GetButton(int nIndex) const;
    int GetMode() const { return m_nMode; }
    void SetMode(int nMode);
    BOOL IsGridMode() const { return m_nMode == ZUDP_TOOLBOX_MODE_GRID; }
    int GetSelected() const { return m_nSelected; }
    int GetHot() const { return m_nHot; }
    // Selects a button (-1: none), repainting the old and new one.
    void SetSelected(int nButton);
    // Clears the selection and the hot button (the toolbox does so on the
    // other pages when a tool is chosen on one).
    void ClearSelection();
    CSize GetImageSize() const { return CSize(m_nImageWidth, m_nImageHeight); }
    CZUDPToolBarImages& GetImages() { return m_images; }
    // The size the images are drawn at (scaled with the DPI), while the
    // page paints.
    CSize GetDrawnImageSize() const { return m_sizeDrawnImage; }
    CToolTipCtrl* GetToolTip() const { return m_pToolTip; }

    // The height the page needs for its buttons at its present width.
    int GetNeededHeight() const;
    // Places every button in the client area (see the .cpp).
    void RepositionButtons();
    // Pixels of the page hidden above the toolbox's tasks area.
    void SetScrollOffset(int nOffset);
    int GetScrollOffset() const { return m_nScrollOffset; }
    int GetFirstRow() const { return m_nFirstRow; }
    int GetHiddenRows() const { return m_nHiddenRows; }

    void SetOwnerToolBox(CZUDPToolBoxEx* pToolBox) { m_pToolBox = pToolBox; }
    CZUDPToolBoxEx* GetOwnerToolBox() const { return m_pToolBox; }
    // The Outlook-style bar that shows the page as a tab (null: none).  The
    // page keeps the bar's window and finds the bar again at each use, so a
    // bar that went is never reached.
    void SetHostBar(CZUDPToolBoxBar* pBar);
    CZUDPToolBoxBar* GetHostBar() const;
    // In a host bar: moves the first shown row one row down (bDown) or up,
    // as far as there are rows hidden below or scrolled away above.
    // Answers whether the page moved.
    BOOL ScrollRows(BOOL bDown);
    // In a host bar whose active tab is this page: its navigation window
    // shows the scroll buttons, up enabled while rows are scrolled away
    // above, down while rows are hidden below.
    void ShowHostScrollButtons();

    // --- overrides, in slot order
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void UpdateLayout() override;
    void PaintBar(CDC* pDC) override;
    BOOL IsShownInBarsMenu() const override { return FALSE; }
    BOOL ShowDockingMenu(CPoint pt) override
    {
        (void)pt;
        return FALSE;
    }
    // --- its own
    // The button under a client point; -1 when none, or when the window
    // under the point is not the page.
    virtual int HitTest(CPoint point);

    // The class of the buttons AddButton(text, image) makes.
    CRuntimeClass* m_pButtonClass = RUNTIME_CLASS(CZUDPToolBoxButton);

protected:
    void PostNcDestroy() override;
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnDestroy();
    void OnSysColorChange();
    void OnShowWindow(BOOL bShow, UINT nStatus);
    LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM lParam);
    BOOL OnNeedTipText(UINT id, NMHDR* pNMH, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // The cell of one button.
    CSize GetCellSize() const;
    void RedrawButton(int nButton);
    // Selects the button under a client point (none: the selection is
    // cleared); answers its index.
    int SelectAt(CPoint point);

    // --- fields, in order
    CArray<CZUDPToolBoxButton*, CZUDPToolBoxButton*> m_arButtons; // owned
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;
    int m_nSelected = -1;
    int m_nHot = -1;
    HWND m_hwndHostBar = nullptr; // the host bar's window, re-found at each use
    CZUDPToolBoxEx* m_pToolBox = nullptr;
    int m_nFirstRow = 0;
    int m_nHiddenRows = 0;
    int m_nScrollOffset = 0;
    CZUDPToolBarImages m_images;
    UINT m_uiImagesResID = 0;
    int m_nMode = ZUDP_TOOLBOX_MODE_ROWS;
    CToolTipCtrl* m_pToolTip = nullptr;
    COLORREF m_clrTransparentUsed = (COLORREF)-1; // the face colour the derived images were made for
    CSize m_sizeDrawnImage;
};

class CZUDPToolBoxEx : public CZUDPTasksPane {
    DECLARE_DYNCREATE(CZUDPToolBoxEx)
public:
    // The pane's margins, group spacing and caption text offsets are 0;
    // window tasks take no task indent; the caption collapses animated.
    CZUDPToolBoxEx();

    // --- overrides, in slot order
    // The docking pane's answer (the toolbox's own mode or the library's),
    // not the task pane's fixed immediate mode.
    DWORD GetDockingMode() const override;
    // Every page's group takes the height the page needs; then the pane
    // lays out and redraws.
    void UpdateLayout() override;
    BOOL IsToolBox() const override { return TRUE; }
    // The bar background instead of the task pane's.
    void DrawBackground(CDC* pDC, CRect rect) override;
    // The page in the window keeps how much of it is scrolled above the
    // tasks area and places its buttons again.
    void SetWindowTaskScrollOffset(HWND hwndTask, int nOffset) override;

    // --- its own, in slot order
    // A tool was chosen on a page: WM_COMMAND (the toolbox's control id,
    // the toolbox window) is posted to the owner (the parent without one)
    // and every other page loses its selection.  Answers the page count.
    virtual int OnToolSelected(int nPage, int nTool);
    // A context menu over a tool (pPage null and nTool -1 over the
    // toolbox); FALSE: not handled, the default handling runs.
    virtual BOOL OnShowToolContextMenu(int x, int y, CZUDPToolBoxPage* pPage, int nTool);

    // --- pages
    // Adds a page of buttons, one per label (image i for the i-th label),
    // as a new group with the title: the page's images come from the
    // bitmap resource (0: none) in images nImageWidth wide.  Answers the
    // page index, -1 when the page cannot be made.
    int AddToolsPage(LPCTSTR lpszTitle, UINT uiBmpResID, int nImageWidth, const CStringList& lstLabels,
                     int nMode = ZUDP_TOOLBOX_MODE_ROWS, CRuntimeClass* pPageClass = RUNTIME_CLASS(CZUDPToolBoxPage),
                     CRuntimeClass* pButtonClass = RUNTIME_CLASS(CZUDPToolBoxButton));
    // Removes a page with its group (the page window is destroyed).
    BOOL RemoveToolsPage(int nPage);
    // The number of pages (groups), a page by index, the index of a page
    // (-1: not one of the toolbox's).
    int GetPageCount() const { return GetGroupCount(); }
    CZUDPToolBoxPage* GetPage(int nPage) const;
    int GetPageIndex(const CZUDPToolBoxPage* pPage) const;
    // The tool chosen last and its page (-1, -1: none, or its page has
    // gone).
    int GetLastClickedTool(int& nClickedPage) const;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()

    int m_nLastClickedPage = -1;
    int m_nLastClickedTool = -1;
};

// An Outlook-style bar whose tabs can be toolbox pages.  The navigation
// window's scroll buttons scroll the active page by whole rows (a row
// partly above the top is hidden); choosing a tool posts WM_COMMAND with
// the bar's control id to the bar's owner, which asks GetLastClickedTool
// which one it was.
class CZUDPToolBoxBar : public CZUDPOutlookBar {
    DECLARE_DYNCREATE(CZUDPToolBoxBar)
public:
    // --- overrides
    // A toolbox page that becomes active shows its scroll buttons; any
    // other page hides them.
    void OnActiveTabChanged(int nNewTab) override;
    // Scrolls the active toolbox page by one row.
    void OnScroll(BOOL bDown) override;

    // --- its own, in slot order
    // A tool was chosen on the page of a tab: WM_COMMAND (the bar's control
    // id, the bar window) is posted to the owner (the parent without one)
    // and every other toolbox page of the bar loses its selection.
    // Answers TRUE.
    virtual BOOL OnToolClicked(int nTab, int nTool);
    // A context menu over a tool of a page (nTool -1: beside every tool);
    // FALSE: not handled, the page's default handling runs.
    virtual BOOL OnShowToolContextMenu(int x, int y, CZUDPToolBoxPage* pPage, int nTool);

    // --- pages
    // Adds a page of buttons, one per label (image i for the i-th label),
    // as a tab with the title; the tab stays in the bar (it is not
    // detachable).  Answers the tab index, -1 when the page cannot be made.
    int AddToolsPage(LPCTSTR lpszTitle, UINT uiBmpResID, int nImageWidth, const CStringList& lstLabels,
                     int nMode = ZUDP_TOOLBOX_MODE_GRID, CRuntimeClass* pPageClass = RUNTIME_CLASS(CZUDPToolBoxPage),
                     CRuntimeClass* pButtonClass = RUNTIME_CLASS(CZUDPToolBoxButton));
    // The toolbox page of a tab (null when the tab holds something else).
    CZUDPToolBoxPage* GetToolsPage(int nTab) const;
    // The tab of a page (-1: not one of the bar's).
    int GetToolsPageTab(const CZUDPToolBoxPage* pPage) const;
    // The tool chosen last and its tab (-1, -1: none, or no longer chosen).
    int GetLastClickedTool(int& nClickedTab) const;

protected:
    int m_nLastClickedTab = -1;
    int m_nLastClickedTool = -1;
};
