#pragma once
// Ribbon content shown in a popup.  CZUDPRibbonPanelMenu is a popup menu
// window whose bar, CZUDPRibbonPanelMenuBar, holds no toolbar buttons: it
// holds a ribbon panel (a copy of a collapsed panel, a list of element
// copies laid out as a small toolbar or as a menu, a gallery button's
// drop-down) or a category (the active tab of a minimized ribbon), and
// routes painting, sizing, the mouse, the keys, timers, tooltips and
// accessibility to it.
//
// Raw pointers the bar keeps:
// - m_pPanel, m_pCategory: owned, deleted with the bar;
// - m_pSourcePanel: compared and read only while the popup opens;
// - m_pRibbonBar: the ribbon that owns the content; used only after a
//   check of its window;
// - m_pPendingClose, m_pPendingOpen, m_pAutoRepeatElement: elements of the
//   bar's own content.  Before any timer or mouse handler uses them they
//   are looked up in the content by address (never dereferenced for it):
//   one no longer there (its panel was emptied or rebuilt) is dropped with
//   its timer.  Refilling the bar, its destruction and the window's
//   destruction clear them; ForgetElement lets an owner that deletes an
//   element drop them at once.
#include "ui/commandbars/ZUDPDisableMenuAnimation.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/controls/ZUDPScrollBar.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"

class CZUDPRibbonBar;
class CZUDPRibbonCategory;
class CZUDPRibbonPanel;
class CZUDPRibbonPaletteButton;

class CZUDPRibbonPanelMenuBar : public CZUDPPopupMenuBar {
    DECLARE_DYNCREATE(CZUDPRibbonPanelMenuBar)
public:
    // No content: an empty panel.
    CZUDPRibbonPanelMenuBar();
    // Copies of the listed elements (InitFromElements).
    CZUDPRibbonPanelMenuBar(CZUDPRibbonBar* pRibbonBar, const CZUDPRibbonElementArray& elements,
                            BOOL bToolbarMode);
    // The drop-down of a gallery button: the panel hosts the gallery and
    // the elements the button lists for its drop-down.
    explicit CZUDPRibbonPanelMenuBar(CZUDPRibbonPaletteButton* pGalleryButton);
    // A copy of a ribbon panel (a collapsed panel opened by its default
    // button).
    explicit CZUDPRibbonPanelMenuBar(CZUDPRibbonPanel* pSourcePanel);
    // A copy of a category shown at the given size.
    CZUDPRibbonPanelMenuBar(CZUDPRibbonCategory* pSourceCategory, CSize size);
    // Leaves key-tip navigation inside the content and deletes the content.
    ~CZUDPRibbonPanelMenuBar() override;

    // Timer ids of the bar window (1 and 2 are the popup menu bar's).
    enum { kOpenTimer = 1, kCloseTimer = 2, kAutoRepeatTimer = 3, kAccessibilityTimer = 20 };
    enum { kAccessibilityDelay = 500, kDefaultAutoRepeatPeriod = 100, kOpenMoveThreshold = 10 };

    // ---- overridden operations, in slot order ----
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL UpdateAccessibilityData(long nChildId) override;
    void UpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // The ribbon's parent window, where the elements send their commands
    // (whatever window the popup was shown for: a floaty shown for a
    // view); the popup bar's own target without a ribbon.
    CWnd* GetCommandTarget() const override;
    void PaintBar(CDC* pDC) override;
    CSize CalcSize(BOOL bVertDock) override;
    void PositionButtons() override;
    BOOL HandleKey(UINT nChar) override;
    // Closes pendingClose's sub-popup now.
    void CloseLingeringSubmenu() override;
    // Cancels pendingClose's scheduled close.
    void KeepLingeringSubmenu() override;
    BOOL IsRibbonPanelBar() const override { return TRUE; }
    BOOL IsRibbonPaletteBar() const override;

    // ---- operations the bar adds, in slot order ----
    virtual BOOL AllowsContextMenu() const { return TRUE; }
    virtual BOOL ClosesDropDownOnDblClk() const;
    virtual void OnElementClick(CZUDPRibbonButton* pButton);
    virtual void OnHighlightChanged(CZUDPBaseRibbonElement* pElement);
    virtual void DrawFrameHook(CDC* pDC);

    // ---- operations ----
    // Empties the panel and fills it with copies of the elements (small
    // images only, the bar as their menu bar).
    void InitFromElements(CZUDPRibbonBar* pRibbonBar, const CZUDPRibbonElementArray& elements,
                          BOOL bToolbarMode);
    // The minimum size the owner asks for.
    void SetMinSize(int nWidth, int nHeight);
    // The ribbon that owns the content: the one given, else the source
    // panel's category's.
    CZUDPRibbonBar* GetRibbonBar() const;
    CZUDPBaseRibbonElement* HitTestElement(CPoint point) const;
    int HitTestIndex(CPoint point) const;
    CZUDPBaseRibbonElement* GetDroppedDownButton() const;
    CZUDPBaseRibbonElement* GetFocused() const;
    // Takes the bar's tooltip off the screen.
    void PopToolTip();
    // A popup opened during key-tip navigation takes the key tips at its
    // first idle update; a key that comes before it runs that update now
    // (the key is meant for the popup's own key tips).  FALSE when the
    // popup went meanwhile.
    BOOL RunPendingFirstUpdate();
    // The content's key tips come up now, as in a popup the keys opened: a
    // key tip that opens the popup finds it opened already (by the mouse).
    // FALSE when they did not come up.
    BOOL EnterKeyTips();
    // The first element of the content that is, or holds, a copy of the
    // source; null when none.
    CZUDPBaseRibbonElement* FindCopyOf(CZUDPBaseRibbonElement* pSource) const;
    // An element that goes: the bar's pending and repeating references to
    // it are dropped and their timers stopped.
    void ForgetElement(const CZUDPBaseRibbonElement* pElement);

    BOOL IsMenuMode() const { return m_bMenuMode; }
    void SetMenuMode(BOOL bSet = TRUE) { m_bMenuMode = bSet; }
    BOOL IsMenuImageBar() const { return m_bMenuImageBar; }
    void SetMenuImageBar(BOOL bSet = TRUE) { m_bMenuImageBar = bSet; }
    BOOL IsSingleRowMode() const { return m_bSingleRowMode; }
    void SetSingleRowMode(BOOL bSet = TRUE) { m_bSingleRowMode = bSet; }
    BOOL IsFloatyMode() const { return m_bFloatyMode; }
    void SetFloatyMode(BOOL bSet = TRUE) { m_bFloatyMode = bSet; }
    void SetAllowContextMenu(BOOL bSet = TRUE) { m_bAllowContextMenu = bSet; }
    BOOL IsKeyboardOpened() const { return m_bKeyboardOpened; }
    CZUDPRibbonButton* GetPendingClose() const { return m_pPendingClose; }
    CZUDPRibbonButton* GetPendingOpen() const { return m_pPendingOpen; }
    CZUDPBaseRibbonElement* GetAutoRepeatElement() const { return m_pAutoRepeatElement; }
    CPoint GetOpenCursor() const { return m_ptOpenCursor; }
    // The popup shows a gallery button's drop-down.
    BOOL IsGalleryPopup() const;

    // ---- fields, in order ----
    CZUDPRibbonPanel* m_pPanel = nullptr;         // owned
    CZUDPRibbonCategory* m_pCategory = nullptr;   // owned when set: shown instead of the panel
    BOOL m_bTracking = FALSE;                     // mouse-leave tracking is requested
    CZUDPRibbonPanel* m_pSourcePanel = nullptr;   // the ribbon panel this popup copies
    CZUDPRibbonBar* m_pRibbonBar = nullptr;       // the ribbon that owns the content
    BOOL m_bElementsMode = FALSE;                 // the content is a list of element copies
    BOOL m_bMenuMode = FALSE;
    BOOL m_bMenuImageBar = FALSE;
    int m_nForcedWidth = 0;
    int m_nForcedHeight = 0;
    CZUDPRibbonButton* m_pPendingClose = nullptr; // its sub-popup closes on timer 2
    CZUDPRibbonButton* m_pPendingOpen = nullptr;  // its sub-popup opens on timer 1
    CZUDPBaseRibbonElement* m_pAutoRepeatElement = nullptr;  // repeats on timer 3
    CZUDPScrollBar m_wndGalleryScrollBar;
    int m_nFixedWidth = 0;
    int m_nFixedHeight = 0;
    BOOL m_bSingleRowMode = FALSE;
    BOOL m_bAllowContextMenu = TRUE;
    BOOL m_bFloatyMode = FALSE;
    BOOL m_bKeyboardOpened = FALSE;
    BOOL m_bSelectFirstOnUpdate = FALSE;
    BOOL m_bAutoRepeatActive = FALSE;
    CRect m_rectAutoRepeat;
    CPoint m_ptOpenCursor = CPoint(-1, -1);
    BOOL m_bUseFirstSizeStep = FALSE;

protected:
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnTimer(UINT_PTR nIDEvent);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnMouseLeave();
    LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM lParam);
    BOOL OnNeedTipText(UINT id, NMHDR* pNMH, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    void CommonInit();
    // The ribbon tooltip control with one tool over the client area
    // (none for a floaty outside single-row mode).
    void CreateRibbonToolTip();
    // The content's open drop-down goes.
    void CloseDroppedDown();
    // Stops a timer the bar may have armed.
    void StopTimer(UINT_PTR nIDEvent);
    // Timer 3 with its element and rectangle stop.
    void StopAutoRepeat();
    // The ribbon's font for measuring and painting (null: the DC's own).
    CFont* RibbonFont() const;
    // The context menu of an element at a screen point.
    void ShowElementContextMenu(CZUDPBaseRibbonElement* pElement, CPoint ptScreen);

    // The mouse-move handling of the content (the point (-1, -1): the
    // mouse left).
    void HandleMouseMove(CPoint point);
    // The element is one of the content's (compared, not dereferenced).
    BOOL ContentHolds(const CZUDPBaseRibbonElement* pElement) const;
    // Pending and repeating elements that are no longer in the content
    // (it was emptied or rebuilt) are dropped with their timers.
    void DropStaleElements();
    // A gallery popup: its gallery button may take an element click
    // itself (TRUE: nothing more happens).
    BOOL GalleryTakesClick(CZUDPRibbonButton* pButton);
    // A gallery popup's vertical scroll bar, handed to the panel.
    void CreateGalleryScrollBar();

    enum { kToolId = 1, kGalleryScrollBarId = 1, kLargestExtent = 32767 };

    // The element whose highlight the accessibility timer reports.
    int m_nAccessibleIndex = -1;
};

class CZUDPRibbonPanelMenu : public CZUDPPopupMenu {
    DECLARE_DYNCREATE(CZUDPRibbonPanelMenu)
public:
    // No content: an empty panel.
    CZUDPRibbonPanelMenu();
    // Copies of the listed elements, as a small toolbar or as a menu.
    CZUDPRibbonPanelMenu(CZUDPRibbonBar* pRibbonBar, const CZUDPRibbonElementArray& elements,
                         BOOL bToolbarMode = FALSE);
    // A gallery button's drop-down; it scrolls.
    explicit CZUDPRibbonPanelMenu(CZUDPRibbonPaletteButton* pGalleryButton);
    // A copy of a ribbon panel.
    explicit CZUDPRibbonPanelMenu(CZUDPRibbonPanel* pSourcePanel);
    // A copy of a category at the given size.
    CZUDPRibbonPanelMenu(CZUDPRibbonCategory* pSourceCategory, CSize size);
    ~CZUDPRibbonPanelMenu() override;

    // ---- overridden operations, in slot order ----
    CZUDPPopupMenuBar* GetMenuBar() override { return &m_wndPanelBar; }
    BOOL IsClosedWithChild() const override;
    BOOL PassesOutsideClick() const override;
    BOOL CanScrollUp() const override;
    BOOL CanScrollDown() const override;
    void DrawMenuFrame(CDC* pDC) override;
    int BorderWidth() const override;
    // ---- added ----
    virtual void OnPanelHotChanged(BOOL bHot) { (void)bHot; }

    CZUDPRibbonPanelMenuBar& GetPanelMenuBar() { return m_wndPanelBar; }
    void SetCloseWithChild(BOOL bSet = TRUE) { m_bCloseWithChild = bSet; }
    BOOL IsCloseWithChild() const { return m_bCloseWithChild; }

    // ---- fields, in order ----
    CZUDPRibbonPanelMenuBar m_wndPanelBar;
    BOOL m_bCloseWithChild = FALSE;  // a command ran in a child popup

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
