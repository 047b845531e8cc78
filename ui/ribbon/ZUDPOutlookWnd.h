#pragma once
// CZUDPOutlookWnd: the navigation window, the tab window of the Outlook
// bar.  Instead of a tab strip it shows one full-width button per page.
// In the normal look the buttons of the pages up to the active one stand
// at the top, the active page below them, and the later pages' buttons at
// the bottom.  In the navigation-pane look (the bar's navigation-pane
// mode) a caption with the active page's name sits at the top, the page
// below it, then a splitter the user drags to show more or fewer page
// buttons, the stack of page buttons, and at the bottom a toolbar
// (CZUDPOutlookBarToolBar) with a small icon for every page whose button
// did not fit and a chevron (CZUDPOutlookCustomizeButton) whose menu lists
// those pages and the "Show More Buttons", "Show Fewer Buttons" and
// "Navigation Pane Options..." commands.  Two small scroll buttons
// (CZUDPOutlookSrcrollButton) stand beside the active page's button for
// pages that scroll themselves.
//
// Sources: ZUDPOutlookWnd.cpp (layout, activation, painting, input),
// ZUDPOutlookWndToolBar.cpp (the bottom toolbar and its chevron).
#include "framework/Map.h"
#include "framework/win/ImageList.h"
#include "ui/commandbars/ZUDPCustomizeButton.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/controls/ZUDPButton.h"
#include "ui/docking/ZUDPBaseTabWnd.h"

class CZUDPOutlookBar;
class CZUDPOutlookWnd;

// The commands of the chevron menu.
enum : UINT {
    ZUDP_OUTLOOK_SHOW_MORE = 0xF200,
    ZUDP_OUTLOOK_SHOW_FEWER = 0xF201,
    ZUDP_OUTLOOK_OPTIONS = 0xF202,
    ZUDP_OUTLOOK_LAST_COMMAND = 0xF20A,
    // The bottom toolbar's page buttons: 0xF203 + k.
    ZUDP_OUTLOOK_FIRST_PAGE_COMMAND = 0xF203,
    // The last command a page button can carry that bars update (from
    // 0xFF00 on they update none).
    ZUDP_OUTLOOK_LAST_PAGE_COMMAND = 0xFEFF,
};

// The navigation window's two small scroll buttons.
class CZUDPOutlookSrcrollButton : public CZUDPButton {
    DECLARE_DYNCREATE(CZUDPOutlookSrcrollButton)
public:
    CZUDPOutlookSrcrollButton() = default;

    // The visual manager's Outlook button face and border, in the
    // button's hot and pushed states.
    void FillBackground(CDC* pDC, const CRect& rect) override;
    void DrawBorder(CDC* pDC, CRect& rectClient, UINT uiState) override;
};

// The chevron of the bottom toolbar.
class CZUDPOutlookCustomizeButton : public CCustomizeButton {
    DECLARE_SERIAL(CZUDPOutlookCustomizeButton)
public:
    CZUDPOutlookCustomizeButton() = default;

    // » above a small down arrow, white on a dark bar when not hot.
    void DrawButton(CDC* pDC, const CRect& rect, CZUDPToolBarImages* pImages, BOOL bHorz = TRUE,
                    BOOL bCustomizeMode = FALSE, BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE,
                    BOOL bGrayDisabledButtons = TRUE) override;
    // The hidden page buttons, a separator when there are any, then the
    // three commands of the navigation window.
    CZUDPPopupMenu* CreatePopupMenuObject() override;
};

// The bottom toolbar of the navigation-pane look.
class CZUDPOutlookBarToolBar : public CZUDPToolBar {
    DECLARE_SERIAL(CZUDPOutlookBarToolBar)
public:
    CZUDPOutlookBarToolBar() = default;

    // --- overrides, in slot order
    BOOL IsTabbed() const override { return FALSE; }
    // Nothing is saved or loaded for the bar.
    BOOL LoadBarState(LPCTSTR, int = -1, UINT = (UINT)-1) override { return TRUE; }
    BOOL SaveBarState(LPCTSTR, int = -1, UINT = (UINT)-1) override { return TRUE; }
    // Every page button is a check button, checked for the active page.
    void UpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    BOOL AllowShowTextLabels() const override { return FALSE; }
    // The page's name.
    BOOL GetCustomTooltipText(CZUDPToolbarButton* pButton, CString& strText) override;
    // Right to left from the chevron; the first pages that do not fit go
    // into the chevron's menu.
    void PositionButtons() override;
    // Activates the button's page and tells the window's parent.
    BOOL HandleButtonClick(CZUDPToolbarButton* pButton) override;
    BOOL AppearsInToolbarList() const override { return FALSE; }
    // The bar is disabled while customization runs.
    void ApplyCustomizeMode(BOOL bCustomize) override;

    // The tab a button index stands for (-1: none).
    int TabOfButton(int iButton) const;
    CZUDPOutlookWnd* GetOwnerWnd() const { return m_pOwnerWnd; }
    CCustomizeButton* GetChevron() const { return m_pCustomizeBtn; }

protected:
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    void OnNcPaint();
    DECLARE_MESSAGE_MAP()

    friend class CZUDPOutlookWnd;
    CMap<int, int, int, int> m_TabButtons{10}; // button index -> tab index
    CZUDPOutlookWnd* m_pOwnerWnd = nullptr;     // the parent, which outlives the bar
};

class CZUDPOutlookWnd : public CZUDPBaseTabWnd {
    DECLARE_DYNCREATE(CZUDPOutlookWnd)
public:
    CZUDPOutlookWnd();
    ~CZUDPOutlookWnd() override;

    // --- overrides, in slot order
    // The scroll buttons go to the Outlook bar's scroll hook.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL IsPtInTabArea(CPoint point) const override;
    // The top and the bottom group of page buttons, screen coordinates.
    void GetTabAreaRects(CRect& rectTop, CRect& rectBottom) const override;
    void RecalcLayout() override;
    BOOL IsTabDetachable(int iTab) const override;
    void EnableTabRename(BOOL bEnable = TRUE) override { m_bRenameEnabled = bEnable; }
    void AdjustRenameEditRect(CRect& rect) const override { rect.DeflateRect(1, 1); }
    BOOL ActivateTab(int iTab) override;
    // Null over a page button; else the parent (the whole bar is dragged).
    CWnd* GetDragWindowAtPoint(CPoint point) const override;
    void OnTabSetChanged() override { m_nVisibleButtons = -1; }
    DROPEFFECT OnTabDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    // Only Outlook buttons: over a page button its page is activated.
    DROPEFFECT OnTabDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    // -1 stands for the highlighted tab.
    int ResolveTabIndex(int iTab) const override { return iTab == -1 ? m_iHighlighted : iTab; }

    // --- added, in slot order
    virtual void ShowMoreButtons();
    virtual void ShowFewerButtons();
    virtual BOOL CanShowMoreButtons() const;
    virtual BOOL CanShowFewerButtons() const;
    // The options dialog; on OK the pages lay out again.
    virtual void ShowOptionsDialog();
    virtual BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);
    virtual void ReservedOperation1() {}
    virtual void ReservedOperation2() {}

    // --- other operations
    // Shows (enabled as asked) or hides the two scroll buttons; the
    // navigation-pane look always hides them.
    void ShowScrollButtons(BOOL bShow, BOOL bUpEnabled = TRUE, BOOL bDownEnabled = TRUE);
    BOOL AreScrollButtonsShown() const { return m_bScrollButtons; }
    BOOL IsNavigationPaneLook() const;
    CZUDPOutlookBar* GetOutlookBar() const;
    // Paints the whole window (WM_PAINT through the off-screen surface,
    // WM_PRINTCLIENT).
    void Paint(CDC* pDC);

    void GetPageArea(CRect& rect) const { rect = m_rectWndArea; }
    const CRect& GetCaptionRect() const { return m_rectCaption; }
    const CRect& GetSplitterRect() const { return m_rectSplitter; }
    int GetBorderSize() const { return m_nBorderSize; }
    void SetBorderSize(int nSize);
    int GetShownButtonCount() const { return m_nVisibleButtons; }
    // Below -1 counts as -1 (all pages); the window lays itself out again.
    void SetShownButtonCount(int nCount);
    int GetMostButtons() const { return m_nMaxVisibleButtons; }
    BOOL IsSplitterTracking() const { return m_bIsTracking; }
    void SetPageButtonTextAlign(int nAlign) { m_nPageButtonTextAlign = nAlign; }
    int GetPageButtonTextAlign() const { return m_nPageButtonTextAlign; }
    // Icons for the bottom toolbar by page image index (copied).
    void SetToolbarImageList(HIMAGELIST hImages, BOOL bAlpha = FALSE);
    CZUDPOutlookBarToolBar& GetBottomToolBar() { return m_wndToolBar; }
    CZUDPOutlookSrcrollButton& GetScrollUpButton() { return m_btnUp; }
    CZUDPOutlookSrcrollButton& GetScrollDownButton() { return m_btnDown; }
    int GetToolbarHeight() const { return m_nToolbarHeight; }

    // Sliding page changes for every navigation window (off by default).
    static void EnableAnimation(BOOL bEnable = TRUE) { s_bEnableAnimation = bEnable; }
    static BOOL IsAnimationEnabled() { return s_bEnableAnimation; }

protected:
    // Draws one page button (bHighlight: the hot tab may show hot).
    void DrawPageButton(CDC* pDC, int iTab, BOOL bHighlight);
    // Slides the buttons between the old and the new page.
    void AnimatePageChange(int iOldTab, int iNewTab, CWnd* pOldWnd, CWnd* pNewWnd);
    // Rebuilds the bottom toolbar's buttons from the pages without a button.
    void RebuildToolBar();
    // A user layout: the pages lay their buttons out at once.
    void UserLayout();
    void OnSplitterMove(CPoint point);
    CFont* ButtonFont() const;
    int CalcToolbarHeight() const;
    // The shown button count with -1 read as every visible page.
    int EffectiveShownButtons() const;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnPrintClient(CDC* pDC, UINT uFlags);
    BOOL OnEraseBkgnd(CDC* pDC);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnCancelMode();
    void OnNavigationCommand(UINT nID);
    void OnUpdateNavigationCommand(CCmdUI* pCmdUI);
    void OnUpdatePageCommand(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    friend class CZUDPOutlookBarToolBar;

    CRect m_rectWndArea;                // the page area
    CRect m_rectCaption;                // navigation-pane look only
    int m_nBorderSize = 0;
    CRect m_rectSplitter;               // navigation-pane look only
    BOOL m_bIsTracking = FALSE;         // the splitter is dragged
    CZUDPOutlookBarToolBar m_wndToolBar;
    int m_nVisibleButtons = -1;         // shown page buttons, -1: all
    int m_nMaxVisibleButtons = 0;       // page buttons that fit
    BOOL m_bUserLayout = FALSE;
    BOOL m_bScrollButtons = FALSE;
    CZUDPOutlookSrcrollButton m_btnUp;
    CZUDPOutlookSrcrollButton m_btnDown;
    int m_nPageButtonTextAlign = 6;     // 0 left, 2 right, else centred
    CImageList m_imagesToolbar;
    CSize m_sizeToolbarImage;
    BOOL m_bToolbarImagesAlpha = FALSE;
    int m_nToolbarHeight = 0;

    static BOOL s_bEnableAnimation;
};
