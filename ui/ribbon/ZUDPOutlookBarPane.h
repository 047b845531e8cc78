#pragma once
// A page of the Outlook-style navigation bar (CZUDPOutlookBarPane) and its
// large buttons (CZUDPOutlookButton).
//
// A page is a vertical, locked toolbar: its buttons are stacked from the
// top, each with its image centred above its word-wrapped text, an
// optional gap above the first and after every button.  When they do not
// fit, two small scroll buttons appear in the page's top-right and
// bottom-right corners; holding one scrolls by a button (or by a page)
// every 200 ms (timer 1 up, timer 2 down).  The page paints a solid
// colour (the button-shadow colour by default) or a tiled bitmap.  All
// pages of the process draw their button images from one shared strip
// whose image size the first image added fixes.
//
// Pages take part in customization (buttons can be dragged; only Outlook
// buttons can be dropped on a page) and a page dragged out of its Outlook
// bar floats in a wrapper pane that can be docked back into an Outlook bar
// as a tab.
//
// The virtual operations keep their order.
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/controls/ZUDPButton.h"
#include "ui/foundation/ZUDPToolBarImages.h"

class CDC;
class CZUDPOutlookBarPane;

class CZUDPOutlookButton : public CZUDPToolbarButton {
    DECLARE_SERIAL(CZUDPOutlookButton)
public:
    CZUDPOutlookButton() = default;

    // --- overrides, in order
    // Only a page takes an Outlook button.
    BOOL CanBeDroppedOn(CZUDPToolBar* pToolbar) override;
    // Image centred above the text; see the page's comment for colours.
    void DrawButton(CDC* pDC, const CRect& rect, CZUDPToolBarImages* pImages, BOOL bHorz = TRUE,
                    BOOL bCustomizeMode = FALSE, BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE,
                    BOOL bGrayDisabledButtons = TRUE) override;
    // Vertically: at least the image width + 4 wide, the offered height
    // plus the wrapped text's height plus 10 high.
    SIZE CalcSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) override;
    // The base's, then the page pointer follows the new parent.
    void OnParentChanged(CWnd* pWndParent) override;
    void AssignImage(int iImage) override;

    // The page that holds the button, null when its parent is no page
    // (not owned; reset whenever the parent changes).
    CZUDPOutlookBarPane* m_pWndParentBar = nullptr;
    // The image size the page's layout copied from the shared size.
    CSize m_sizeImage = CSize(0, 0);
    // The measured text fits the offered width: drawn centred; otherwise
    // left-aligned with an ellipsis.
    BOOL m_bIsWholeText = TRUE;
};

class CZUDPOutlookBarPane : public CZUDPToolBar {
    DECLARE_SERIAL(CZUDPOutlookBarPane)
public:
    CZUDPOutlookBarPane();
    ~CZUDPOutlookBarPane() override;

    // --- overrides, in order
    // The scroll buttons see the mouse first (their timers), then the
    // toolbar's filter.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL IsDockingPane() const override { return TRUE; }
    // Non-zero when the page stands vertically (left or right alignment).
    DWORD GetDockedSide() const override { return m_dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT); }
    BOOL CanFloat() const override { return FALSE; }
    CSize CalcStretchSize(BOOL bStretch, BOOL bHorz) override;
    void PaintBar(CDC* pDC) override;
    // A page is no entry of the frame's list of bars.
    BOOL IsShownInBarsMenu() const override { return FALSE; }
    // The Outlook bar under the cursor through the dock site (none: FALSE);
    // the out dock bar stays null, a page never docks into a dock bar.
    BOOL HitTestDockSite(int nSensitivity, CZUDPDockBar*& pDockBar) override;
    // Floating by the mouse only once the cursor left the page's parent;
    // the Outlook bar it leaves is remembered as the drop target.
    BOOL AllowFloating(CRect& rect, int nDockMethod) override;
    // Docks as the last tab of an Outlook bar: the given one (mode 1) or the
    // remembered one (mode 2); FALSE otherwise.
    BOOL DockToTarget(CZUDPBaseControlBar* pTarget, LPCRECT lpRect, int nDockMethod) override;
    void DeleteAllButtons() override;
    BOOL HasSourceResource() const override;
    BOOL ReloadFromResource() override;
    // Anything but an Outlook button gives no drop effect; over a scroll
    // button the page scrolls one button.
    DROPEFFECT TrackDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    void PositionButtons() override;
    BOOL AppearsInToolbarList() const override { return FALSE; }
    CZUDPToolbarButton* CreateButtonFromDrop(COleDataObject* pDataObject) override;
    // In customization mode every item but "Delete" is greyed.
    BOOL PrepareButtonContextMenu(CZUDPToolbarButton* pButton, CMenu* pPopup) override;
    void MoveButtonGroup(CZUDPToolbarButton* pButton, CPoint ptStart, CPoint ptEnd) override;
    BOOL SetButtonList(CObList& lstButtons) override;
    // Not a slot of the page's own: a click on an Outlook button goes to
    // OnButtonClick first.
    BOOL HandleButtonClick(CZUDPToolbarButton* pButton) override;

    // --- new operations
    // Fills the rectangle with the background colour, or tiles the
    // background image over it; the visual manager calls it for pages.
    virtual void FillBackground(CDC* pDC, const CRect& rect);
    // Creates the page's toolbar window and keeps the control-bar style;
    // FALSE when the window could not be made.
    virtual BOOL CreatePage(CWnd* pParentWnd, DWORD dwStyle = 0x50402808, UINT uiID = AFX_IDW_TOOLBAR,
                            DWORD dwControlBarStyle = 0);

    // A page button was clicked; FALSE lets the command go its usual way
    // (the property sheet's navigation page activates a sheet page here).
    virtual BOOL OnButtonClick(CZUDPOutlookButton* pButton);

    // --- buttons and images
    // The icon becomes an image of the shared strip (as it is with
    // bAlphaBlend, else drawn on the transparent colour) and a button gets
    // it; iInsertAt -1: at the end.
    BOOL AddIconButton(HICON hIcon, LPCTSTR lpszLabel, UINT uiCmd, int iInsertAt = -1, BOOL bAlphaBlend = FALSE);
    // The icon becomes an image of the shared strip, as AddIconButton makes
    // it, without a button: its index, -1 when none was added.  A page that
    // is filled again with the same icons gives its buttons the images it
    // got once (AddImageButton) rather than adding them to the strip again.
    int AddIconImage(HICON hIcon, BOOL bAlphaBlend = FALSE);
    // Appends a bitmap to the shared strip (the first fixes the image
    // size); its index, -1 when it could not be added.
    int AddBitmapImage(HBITMAP hBitmap);
    BOOL AddImageButton(int iImage, LPCTSTR lpszLabel, UINT uiCmd, int iInsertAt = -1);
    // A bitmap resource tiled as the background (0: none).
    void SetBackImage(UINT uiImageID);
    UINT GetBackImageID() const { return m_uiBackImageId; }
    void SetBackColor(COLORREF color) { m_clrBackground = color; }
    COLORREF GetBackColor() const { return m_clrBackground; }
    void SetTextColor(COLORREF color) { m_clrRegText = color; }
    COLORREF GetTextColor() const { return m_clrRegText; }
    // A background image is set and the screen is deeper than 8 bits.
    BOOL HasShadedBackground() const { return m_bDrawShadedBackground; }
    void SetTransparentColor(COLORREF color) { m_clrTransparentColor = color; }
    void SetButtonGap(int nGap) { m_nExtraSpace = nGap; }
    void EnablePageScrollMode(BOOL bPageScroll = TRUE) { m_bPageScrollMode = bPageScroll; }
    // The next size change lays the buttons out directly (the navigation
    // window sets it during a layout the user asked for).
    void SetDirectLayoutOnSize(BOOL bDirect) { m_bDontAdjustLayout = bDirect; }

    // --- scrolling
    void ScrollUpOneButton();
    void ScrollDownOneButton();
    void ScrollPageUp();
    void ScrollPageDown();
    BOOL CanScrollDown() const { return m_bScrollDown; }
    int GetFirstVisibleButton() const { return m_iFirstVisibleButton; }
    int GetScrollOffset() const { return m_iScrollOffset; }
    CZUDPButton& GetScrollUpButton() { return m_btnUp; }
    CZUDPButton& GetScrollDownButton() { return m_btnDown; }

    // --- the strip all pages share
    static CZUDPToolBarImages& SharedImages();
    static CSize SharedImageSize() { return s_sizeImage; }
    // Empties the shared strip and forgets its size (tests, and a program
    // that rebuilds every page).
    static void ResetSharedImages();
    // Changes each time the shared strip is emptied: an image index kept
    // from an earlier generation names another image, or none.
    static UINT SharedImagesGeneration();

    // Timer ids of the scroll buttons and their period.
    static constexpr UINT_PTR kScrollUpTimer = 1;
    static constexpr UINT_PTR kScrollDownTimer = 2;
    static constexpr UINT kScrollPeriod = 200;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnSysColorChange();
    void OnTimer(UINT_PTR nIDEvent);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    void OnSetFocus(CWnd* pOldWnd);
    BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // One step of the held scroll button (a page in page mode).
    void ScrollStep(BOOL bDown);
    // The size of the scroll buttons: the menu glyph size inflated by 3 on
    // every side.
    static CSize ScrollButtonSize();
    // Replaces the buttons by copies of the default buttons.
    void RestoreDefaultButtons();
    // The scroll button under a screen point (down first), or null.
    CZUDPButton* ScrollButtonAt(CPoint ptScreen);
    // Height of the button at an index, 0 outside the buttons.
    int ButtonHeightAt(int iIndex) const;
    // The icon made an image of the shared strip into iImage (-1 when none
    // was added); FALSE when the icon could not be read.
    BOOL AppendIconImage(HICON hIcon, BOOL bAlphaBlend, int& iImage);
    // The keys a scroll button took with its press go back where they were.
    void GiveBackKeysAfterScroll();

    // --- fields, in order
    COLORREF m_clrRegText = (COLORREF)-1;          // -1: the manager's or the system's colour
    COLORREF m_clrTransparentColor = RGB(255, 0, 255);
    COLORREF m_clrBackground;                        // the button-shadow colour until set
    CZUDPToolBarImages m_bmpBack;                   // the background bitmap (one image)
    CZUDPButton m_btnUp;
    CZUDPButton m_btnDown;
    UINT m_uiBackImageId = 0;
    int m_iScrollOffset = 0;                        // pixels scrolled out at the top
    int m_iFirstVisibleButton = 0;
    BOOL m_bScrollDown = FALSE;                     // set by the layout
    BOOL m_bDrawShadedBackground = FALSE;           // an image is set and the screen is deeper than 8 bpp
    int m_nExtraSpace = 0;                          // gap above the first and after every button
    HWND m_hRecentOutlookWnd = nullptr;             // the Outlook bar a drag left
    BOOL m_bDontAdjustLayout = FALSE;               // a size change lays the buttons out directly
    BOOL m_bPageScrollMode = FALSE;
    // Where the keys were when a scroll button was pressed: they go back
    // there when it comes up.
    HWND m_hWndKeysBeforeScroll = nullptr;

    static CSize s_sizeImage;
};
