#pragma once
// The ribbon bar, its categories (tabs) and panels.
#include "ui/commandbars/ZUDPControlBar.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonKeyTip.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonQuickAccess.h"

class CFrameWnd;
class CZUDPPopupMenu;
class CZUDPToolbarMenuButton;
class CZUDPRibbonBar;
class CZUDPRibbonCategory;
class CZUDPRibbonDefaultPanelButton;
class CZUDPToolTipCtrl;

class CZUDPRibbonBar : public CZUDPControlBar {
    DECLARE_DYNCREATE(CZUDPRibbonBar)
public:
    CZUDPRibbonBar();
    // Deletes the categories it owns; the others that still point at the
    // bar lose that reference.
    ~CZUDPRibbonBar() override;

    // Keyboard navigation inside a panel, a category or a popup: the
    // element that the key (Tab, Shift+Tab, an arrow) moves to from
    // pCurrent among the elements, within the bounds; null when there is
    // none.  Tab past either end either wraps or, with the stop flags,
    // reports where it ran out in nOverflow (1 past the end, -1 before the
    // start, -2 and 2 when only the other end stops); 0 otherwise.
    static CZUDPBaseRibbonElement* FindNextFocusableElement(int nKey, const CZUDPRibbonElementArray& elements,
                                                            int nLeft, int nTop, int nRight, int nBottom,
                                                            CZUDPBaseRibbonElement* pCurrent, BOOL bStopAtStart,
                                                            BOOL bStopAtEnd, int& nOverflow);
    // Shown large: neither small image only nor small with text.
    static BOOL IsLargeMode(const CZUDPBaseRibbonElement* pElement);

    // ==== the bar as a window: creation, layout, painting, mouse ====

    // The control id of the ribbon bar (the print-preview view finds the
    // bar by it).
    enum { kRibbonBarId = 0xE806 };
    // Creates the bar docked across the top of the frame and registers it
    // with the frame's dock manager.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = kRibbonBarId);
    // The full width and the bar's height: 0 while hidden for a small
    // frame, the tab row while minimized, else the tab row and the tallest
    // category.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // Lays out the tab row (main button, quick access, tabs, the group
    // beside the tabs with the caption buttons last) and the active
    // category's area for the client size.
    void LayoutBar();
    // The height of the row of tabs.
    int GetTabsHeight() const { return m_nTabsHeight; }
    // The category area under the tabs (empty while minimized or hidden).
    const CRect& GetCategoryArea() const { return m_rectCategoryArea; }
    // The element that has the keyboard focus: in the active category, the
    // quick-access toolbar or the group beside the tabs; null when none.
    CZUDPBaseRibbonElement* GetFocusedElement() const;
    // The element of the bar under a client point (tabs, main button, quick
    // access, the group beside the tabs, then the active category).
    CZUDPBaseRibbonElement* HitTestElement(CPoint point) const;
    // Paints the whole bar into a memory surface.
    void PaintBar(CDC* pDC) override;
    CSize CalcStretchSize(BOOL bStretch, BOOL bHorz) override;
    BOOL CanFloat() const override { return FALSE; }
    BOOL IsResizable() const override { return FALSE; }
    BOOL HidesInPrintPreview() const override { return FALSE; }
    // The bar's tooltip control (kind ribbon); null before creation.
    CZUDPToolTipCtrl* GetToolTip() const;
    // The frame's idle update: the command states of what the bar shows
    // (the active category's panels with their launch buttons, the
    // quick-access toolbar, the elements beside the tabs) come from the
    // target's update handlers; without one, a command is disabled when the
    // flag says so.  An element is repainted only when its state changed.
    void UpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // The same for one category (one that becomes active), through the
    // target and with the flag of the last idle update; nothing before the
    // first.
    void FillCategoryCommandStates(CZUDPRibbonCategory* pCategory);

    enum { kTabHorzPadding = 12, kTabVertPadding = 5, kMinTabWidth = 24, kTabRowGap = 2, kCategoryGaps = 7,
           kMaxBarExtent = 0x7FFF };

    // The fixed width a ribbon tooltip takes (regular, with a large image).
    enum { kToolTipWidthRegular = 210, kToolTipWidthLargeImage = 318 };

    // Accessibility: the bar's shown elements are its children, in the
    // order a reader meets them (application button, tabs of the visible
    // categories, quick-access items, the group beside the tabs, then the
    // active category's elements, a collapsed panel by its button); each
    // answers with its own record.
    long GetAccessibleChildCount() const override;
    BOOL UpdateAccessibilityData(long nChildId) override;
    long AccessibleChildFromPoint(CPoint ptScreen) override;
    HRESULT get_accFocus(VARIANT* pvarChild) override;
    void CollectAccessibleElements(CZUDPRibbonElementArray& elements) const;

    // In key-tip mode a key pressed in the bar is the bar's (Escape steps
    // back, letters choose boxes) before the frames' accelerators and the
    // dialog-message step, which would make Escape a cancel command.  A
    // press on the bar while one of its edit boxes is typed in tells the
    // box's element where it landed.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The element of the bar whose focused flag is set (main button, a tab,
    // the active category's, quick access, the group beside the tabs).
    CZUDPBaseRibbonElement* FindKeyTipFocusedElement() const;
    // The category or panel Escape goes back to from the panel's level.
    CObject* FindKeyTipReturnTarget(CZUDPRibbonPanel* pPanel) const;
    // The target is still a category of the bar or the panel of an open
    // popup.
    BOOL IsLiveKeyTipTarget(CObject* pTarget) const;
    // Key-tip navigation reaches into the panel or category: its level is
    // theirs, Escape goes back to them, or a box labels an element of
    // theirs.
    BOOL KeyTipsReach(CZUDPRibbonPanel* pPanel) const;
    BOOL KeyTipsReach(CZUDPRibbonCategory* pCategory) const;
    // A panel or category going ends the key-tip navigation: always for the
    // bar's own; for a copy a popup showed (the application menu's, a
    // minimized ribbon's dropped-down category), only when the navigation
    // reaches into it.  The copy goes with its popup, which may close while
    // the navigation is on the bar the copy came from.
    BOOL EndsKeyTips(CZUDPRibbonPanel* pPanel) const;
    BOOL EndsKeyTips(CZUDPRibbonCategory* pCategory) const;
    void OnBarMouseMove(CPoint point);
    void RehighlightAfterLayout();
    void OnBarLButtonDown(CPoint point);
    void OnBarLButtonUp(CPoint point);
    // A left-button press on the bar or a window on it while one of the
    // bar's edit boxes is typed in: the box's element hears where it landed
    // (`OnClickOutside`) and leaves the box when it was outside the element.
    // FALSE when the bar's window went meanwhile.
    BOOL ReportPressToEditingBox(const MSG* pMsg);
    // WM_CONTEXTMENU of the bar (the point (-1, -1) for the keyboard): the
    // ribbon's context menu of the element there or with the focus.
    void OnBarContextMenu(CPoint ptScreen);
    void OnAutoCommandTimer();
    void UpdateToolTip(CZUDPBaseRibbonElement* pElement);
    // The focus may go to this window without ending key-tip mode: the
    // bar, a window of its own, a popup.
    BOOL IsKeyTipFocusWindow(HWND hWnd) const;
    void RedrawElementRect(const CRect& rect);
    // The element belongs to the active category (a panel's or a scroll
    // button): the category keeps its highlight and presses.
    BOOL IsInActiveCategory(const CZUDPBaseRibbonElement* pElement) const;
    // The element when it is one of the bar's own (main button, tab, an
    // element of the quick access or the group beside the tabs).
    CZUDPBaseRibbonElement* FindBarElement(const CZUDPBaseRibbonElement* pElement) const;

public:
    // The bar's layout: the tab row's height, the category area, what the
    // last layout was made for.
    int m_nTabsHeight = 0;
    CRect m_rectCategoryArea;
    CSize m_sizeLaidOut = CSize(-1, -1);
    DWORD m_dwLaidOutFlags = 0xFFFFFFFF;
    CZUDPRibbonCategory* m_pLaidOutCategory = nullptr;  // compared only, never dereferenced
    BOOL m_bLayoutNeeded = TRUE;
    BOOL m_bLayoutPosted = FALSE;                      // ZUDM_POSTRECALCLAYOUT waits in the queue
    BOOL m_bMouseTracked = FALSE;                      // WM_MOUSELEAVE is asked for
    CString m_strToolTipText;                          // what the tooltip shows now
    HWND m_hWndCommandTarget = nullptr;                // the frame of the last idle update
    BOOL m_bDisableIfNoHandler = FALSE;                // and its flag

    // The bar replaces the frame's caption (it draws the caption itself).
    BOOL IsReplaceFrameCaption() const { return m_bReplaceFrameCaption; }
    // The bar shows only its tabs (minimized mode).
    BOOL IsMinimizedMode() const { return (m_dwHideFlags & kHideElements) != 0; }
    // Minimized by the user or hidden because the frame is too small.
    BOOL IsMinimized() const { return (m_dwHideFlags & (kHideElements | kHideAll)) != 0; }
    // Sets or clears the minimized bit (the too-small bit is kept).
    void SetMinimizedMode(BOOL bMinimized)
    {
        m_dwHideFlags = bMinimized ? (m_dwHideFlags | kHideElements) : (m_dwHideFlags & ~DWORD(kHideElements));
    }

    enum { kHideElements = 0x1, kHideAll = 0x2 };

    BOOL m_bReplaceFrameCaption = FALSE;
    DWORD m_dwHideFlags = 0;
    int m_nTabSeparatorStrength = 0;  // 0-100: how strongly the tab separators show

    // The element of the bar (tab row, quick access) that is dropped down,
    // null when none.
    virtual CZUDPBaseRibbonElement* GetDroppedDownElement() const { return nullptr; }
    // Hides the key tips shown on the bar, keeping them for later (a popup
    // opened by a key tip is up, or the frame lost the activation).
    virtual void HideKeyTips();

    // ---- what categories and tabs ask of the bar ----
    CZUDPRibbonCategory* GetActiveCategory() const { return m_pActiveCategory; }
    // Makes the category the selected tab (the old one is deactivated);
    // FALSE for null or the category already active.
    BOOL SetActiveCategory(CZUDPRibbonCategory* pCategory);
    // Key-tip navigation: level -1 off, 0 the tabs (main button, tabs,
    // quick access, the group beside the tabs), 1 inside a category or a
    // panel (the source).  Entering makes the boxes of the level and shows
    // them; FALSE with the key tips switched off, the bar hidden or the
    // focus outside the bar's frame.
    BOOL EnterKeyTipMode(CObject* pSource, BOOL bTakeFocus = FALSE);
    // The boxes go, the focused element of the bar loses its focus; with
    // bFocusToFrame the frame takes the keyboard focus.
    void LeaveKeyTipMode(BOOL bFocusToFrame = TRUE);
    // A key typed in key-tip mode: a first letter narrows the boxes shown
    // to the two-letter keys starting with it, a complete key runs its
    // element.  FALSE when the key matches nothing.
    BOOL OnKeyTipKey(UINT nKey);
    // Shows the boxes that match what was typed (all without a first
    // letter) and hides the others; bReposition places them again.
    void UpdateKeyTips(BOOL bReposition);
    // The boxes hidden for a popup that did not open come back, the whole
    // level's, so that its keys work again.
    void ShowHiddenKeyTips();
    void DestroyKeyTips();
    // One navigation level back: from a category or panel to the tabs,
    // from the tabs out of key-tip mode.
    void StepBackKeyTip();
    // Escape in a popup that has its own key-tip level: the popup closes
    // and navigation goes back to the level it was opened from (the
    // return target; the tabs when there is none).  FALSE when the bar is
    // not at such a level.
    BOOL EscapeKeyTipPopup(CZUDPPopupMenu* pPopup);
    // Key-down while the bar has the focus: TRUE when key-tip navigation
    // took the key.
    BOOL HandleKeyTipKeyDown(UINT nKey);
    // The keys were in a popup's content that went (a command ran from it,
    // Escape or a click closed it): the bar took the keyboard focus for
    // them and shows nothing more they could act on, so the frame takes it
    // back, as after a key tip that ran its element.  Nothing while another
    // popup stays open (it takes the keys), while key tips or an element
    // the arrows moved to show on the bar, or while Escape takes the keys
    // back to the level the popup was opened from.
    void ReturnKeysAfterPopup();
    // A press of the mouse (pt on the screen) ends what the bar holds the
    // keyboard focus for: its key tips, or its keyboard mode without them
    // (F10, the arrows).  A press inside the ribbon gives the focus back to
    // the frame, and so does one elsewhere while the bar still holds it; a
    // window that takes the focus at the press takes it from the frame
    // then.  The focus an edit box of the bar handed back to it as its
    // typing ended stays (the next Alt shows the key tips from there).
    void EndKeysAtPress(POINT pt);
    // The open popup that a key tip opened and that has not yet taken its
    // own key tips (they come at its first idle update) takes them now:
    // a key typed before that update is meant for them.
    void EnterPendingPopupKeyTips();
    // Key-down while the bar has the focus and no popup is open: Tab, the
    // arrows, Enter and Space for the active category's elements.
    BOOL HandleCategoryKey(UINT nKey);
    // Escape, or a letter or digit typed without Ctrl or Alt: the keys of
    // key-tip mode.  Any other key (a shortcut, a function key, Tab, the
    // arrows) goes on to the frame's keyboard handling.
    BOOL IsKeyTipKey(UINT nKey) const;
    // Timer 2 ran out: Alt still held down shows the top level.
    void OnShowKeyTipsTimer();
    int GetKeyTipLevel() const { return m_nKeyTipLevel; }
    CObject* GetKeyTipSource() const { return m_pKeyTipSource; }
    CObject* GetKeyTipReturnTarget() const { return m_pKeyTipReturnTarget; }
    // The first letter of a two-letter key typed so far (0: none).
    TCHAR GetKeyTipFirstKey() const { return m_chKeyTipFirstKey; }
    int GetKeyTipCount() const { return (int)m_arKeyTips.GetSize(); }
    CZUDPRibbonKeyTip* GetKeyTip(int nIndex) const
    {
        return nIndex >= 0 && nIndex < m_arKeyTips.GetSize() ? m_arKeyTips[nIndex] : nullptr;
    }
    // Takes the tooltip off the screen (TTM_POP to the bar's tooltip).
    void PopToolTip();
    // A category that goes: the bar's references to it and its panels go
    // with it.
    void OnCategoryRemoved(CZUDPRibbonCategory* pCategory);
    // A panel that goes: key-tip navigation inside it ends.
    void OnPanelRemoved(CZUDPRibbonPanel* pPanel);
    // The categories whose parent is the bar (kept by SetParentRibbonBar);
    // the bar clears their reference to it when it goes.
    void AttachCategory(CZUDPRibbonCategory* pCategory);
    void DetachCategory(CZUDPRibbonCategory* pCategory);

    CZUDPRibbonCategory* m_pActiveCategory = nullptr;  // not owned; cleared by OnCategoryRemoved
    BOOL m_bKeyTipsEnabled = TRUE;
    int m_nKeyTipLevel = -1;
    CObject* m_pKeyTipSource = nullptr;               // category or panel; cleared when it goes
    CObject* m_pKeyTipReturnTarget = nullptr;         // category or panel Escape goes back to
    TCHAR m_chKeyTipFirstKey = 0;                     // first letter of a two-letter key typed
    BOOL m_bEscapingKeyTipPopup = FALSE;              // Escape closes a popup to go back a level
    CZUDPRibbonKeyTipArray m_arKeyTips;               // owned; destroyed before any element goes
    BOOL m_bKeyTipsHidden = FALSE;                    // HideKeyTips: kept, but off the screen
    HWND m_hWndToolTip = nullptr;                     // the bar's tooltip window
    // The object of m_hWndToolTip, owned: the tip is a pop-up owned by the
    // frame, which destroys it before the bar, so the bar deletes what it
    // made whether or not the window is still there.
    CToolTipCtrl* m_pToolTipCtrl = nullptr;

    // ==== the bar's services to its frame: keys, size, print preview, MDI
    // caption buttons, menu images, finding elements ====
public:
    // Categories: the bar owns them.  A new one is visible.
    void AddCategory(CZUDPRibbonCategory* pCategory);
    int GetCategoryCount() const { return (int)m_arCategories.GetSize(); }
    CZUDPRibbonCategory* GetCategory(int nIndex) const
    {
        return nIndex >= 0 && nIndex < m_arCategories.GetSize() ? m_arCategories[nIndex] : nullptr;
    }
    BOOL IsCategoryVisible(int nIndex) const
    {
        return nIndex >= 0 && nIndex < m_arCategoryVisible.GetSize() && m_arCategoryVisible[nIndex];
    }
    // Deletes the category at the index with everything the bar keeps of
    // it (the active one hands its place on, as when hidden); FALSE outside
    // the list.
    BOOL RemoveCategory(int nIndex);
    // The category shown while print preview is on: joins the categories
    // hidden, and print preview becomes available.
    void AddPrintPreviewCategory(CZUDPRibbonCategory* pCategory);
    CZUDPRibbonCategory* GetPrintPreviewCategory() const { return m_pPrintPreviewCategory; }
    void EnablePrintPreview(BOOL bEnable = TRUE) { m_bPrintPreviewEnabled = bEnable; }
    BOOL IsPrintPreviewEnabled() const { return m_bPrintPreviewEnabled; }
    BOOL IsPrintPreviewMode() const { return m_bPrintPreviewMode; }
    // The category behind the main button (owned) and the main button (the
    // application's; forgotten with SetMainButton(null)).
    void SetMainCategory(CZUDPRibbonCategory* pCategory);
    CZUDPRibbonCategory* GetMainCategory() const { return m_pMainCategory; }
    // A main button without keys gets "F": it has a box at the top level.
    // One installed on a bar whose window exists is placed on it at once.
    void SetMainButton(CZUDPBaseRibbonElement* pButton);
    CZUDPBaseRibbonElement* GetMainButton() const { return m_pMainButton; }
    CZUDPRibbonElementGroup& GetTabElements() { return m_TabElements; }
    CZUDPRibbonQuickAccessToolBar& GetQuickAccessToolbar() { return m_QAToolbar; }
    // The panels of the print-preview category the bar shows while print
    // preview is on (at most three); empty otherwise.
    int GetPrintPreviewPanelCount() const { return (int)m_arPrintPreviewPanels.GetSize(); }
    CZUDPRibbonPanel* GetPrintPreviewPanel(int nIndex) const
    {
        return nIndex >= 0 && nIndex < m_arPrintPreviewPanels.GetSize() ? m_arPrintPreviewPanels[nIndex] : nullptr;
    }
    CZUDPBaseRibbonElement* GetPressedElement() const { return m_pPressed; }
    CZUDPBaseRibbonElement* GetHighlightedElement() const { return m_pHighlighted; }
    void SetPressedElement(CZUDPBaseRibbonElement* pElement) { m_pPressed = pElement; }
    void SetHighlightedElement(CZUDPBaseRibbonElement* pElement) { m_pHighlighted = pElement; }
    // Every reference the bar keeps to the element (pressed, highlighted,
    // the tooltip's hot button) goes, before the element is deleted.
    void ForgetElement(const CZUDPBaseRibbonElement* pElement);
    // A panel that goes: the bar's references to its elements go first.
    void ForgetElementsOf(CZUDPRibbonPanel* pPanel);
    // A category that goes: it leaves the list, and nothing the bar keeps
    // (saved active, print-preview, main category, its tab or scroll
    // buttons as pressed or highlighted element) points at it any more.
    void ForgetCategory(CZUDPRibbonCategory* pCategory);
    int GetCaptionButtonCount() const { return m_nCaptionButtons; }
    BOOL IsMDIChildMaximized() const { return m_bMDIChildMaximized; }

    // Pressed and highlighted elements, tracking, timer 1 and the tooltip
    // let go (the frame was deactivated).
    void ResetInteractionState();
    // Alt and F10 pressed and released in the frame: TRUE when the bar took
    // the key (the frame must not go on with it).
    BOOL HandleSysKeyDown(CFrameWnd* pFrameWnd, WPARAM wParam, LPARAM lParam);
    BOOL HandleSysKeyUp(CFrameWnd* pFrameWnd, WPARAM wParam, LPARAM lParam);
    // The bar hides in a frame lower than 250 or narrower than 300 pixels.
    void UpdateVisibilityForFrameSize(int cx, int cy);
    // Minimized (tabs only) <-> normal; needs an active category.
    void ToggleMinimizedState();
    // Shows the print-preview category instead of the others, or brings
    // them back; a call with the mode the bar has changes nothing, and
    // entering needs print preview enabled.
    void SetPrintPreviewMode(BOOL bSet = TRUE);
    // The minimize, restore and close buttons of a maximized MDI child at
    // the end of the tab row; removed when no child is maximized.
    void UpdateMDIChildCaptionButtons(BOOL bMaximized, CWnd* pChild);
    // Every caption button sends its command to the window.
    void SetCaptionButtonsTarget(CWnd* pWnd);
    // The ribbon's image of a menu item's command into the rectangle;
    // FALSE leaves the image to the menu.
    BOOL DrawMenuImageForCommand(CDC* pDC, const CZUDPToolbarMenuButton* pMenuItem, CRect rect);
    // The first element with the command: quick access (unless skipped),
    // main category, categories (the visible ones with bVisibleOnly), tab row.
    CZUDPBaseRibbonElement* FindByID(UINT nID, BOOL bVisibleOnly = TRUE, BOOL bSkipQuickAccess = FALSE);
    // Every element with the command, the open floaty's with bIncludeFloaty.
    void CollectByID(UINT nID, CZUDPRibbonElementArray& elements, BOOL bIncludeFloaty = FALSE);
    // Out-of-range indexes are ignored.  The active category hidden hands
    // its place to the category active before it, or to the nearest one
    // shown (ActivateInPlaceOf).
    void SetCategoryVisible(int nIndex, BOOL bVisible);
    BOOL IsQuickAccessInCaption() const { return m_bReplaceFrameCaption && m_bQuickAccessInCaption; }
    // Alt+character in the frame: TRUE when the bar took it.  Without key
    // tips on the screen the character acts as the top level's key tip of
    // that letter; when no box has it the bar leaves key-tip mode again.
    BOOL TranslateMenuChar(UINT nChar);
    // Lays the bar and its frame out again (the frame's layout places the
    // bar by its height).
    void RecalcLayout();
    // What the bar shows changed (an item added or removed, a category
    // shown or hidden) while its size may not have: the bar is laid out
    // again and redrawn from the message loop, so that nothing is laid out
    // while the caller may still be taking an element apart.
    void RequestLayout();
    // The context menu of an element (or of the bar, for null) at a screen
    // point, asked by the bar or one of its popups; FALSE: none shown.
    virtual BOOL ShowElementContextMenu(CWnd* pWnd, CPoint ptScreen, CZUDPBaseRibbonElement* pHit)
    {
        (void)pWnd;
        (void)ptScreen;
        (void)pHit;
        return FALSE;
    }

    // The frame takes the bar as its ribbon when it registers (a secondary
    // ribbon of the application says FALSE).
    BOOL IsMainRibbonBar() const { return m_bMainRibbon; }
    // Ctrl+F1 may minimize the bar.
    BOOL IsMinimizeAllowed() const { return m_bMinimizeAllowed; }

    // Timer 1 repeats a held element (every kAutoCommandPeriod ms unless
    // the element asks for another period); timer 2: Alt held down long
    // enough shows the key tips.
    enum { kAutoCommandTimer = 1, kAutoCommandPeriod = 100, kShowKeyTipsTimer = 2, kShowKeyTipsDelay = 200 };

    // ---- state, in order (the caption-integrated flag is
    // m_bReplaceFrameCaption, the flags word m_dwHideFlags, the tooltip
    // m_hWndToolTip, the active category m_pActiveCategory) ----
    CArray<CZUDPRibbonCategory*, CZUDPRibbonCategory*> m_arCategories;  // owned
    CArray<BOOL, BOOL> m_arCategoryVisible;          // one flag per category
    CZUDPRibbonCategory* m_pSavedActiveCategory = nullptr;  // while print preview is on
    CArray<int, int> m_arHiddenCategories;           // indexes hidden by print preview
    CZUDPBaseRibbonElement* m_pMainButton = nullptr; // not owned
    CZUDPRibbonCategory* m_pMainCategory = nullptr;  // owned
    CZUDPRibbonCategory* m_pPrintPreviewCategory = nullptr;  // one of m_arCategories
    BOOL m_bPrintPreviewEnabled = FALSE;
    BOOL m_bPrintPreviewMode = FALSE;
    CZUDPBaseRibbonElement* m_pPressed = nullptr;    // cleared by ForgetElement
    CZUDPBaseRibbonElement* m_pHighlighted = nullptr;
    BOOL m_bTracking = FALSE;
    BOOL m_bQuickAccessInCaption = FALSE;
    BOOL m_bCompositionInCaption = FALSE;
    CZUDPRibbonElementGroup m_TabElements;           // beside the tabs; caption buttons last
    CZUDPRibbonQuickAccessToolBar m_QAToolbar;       // copies of elements; they go with their sources
    int m_nCaptionButtons = 0;                       // at the end of m_TabElements
    BOOL m_bMDIChildMaximized = FALSE;
    BOOL m_bAutoCommandTimer = FALSE;                // timer 1 runs
    // An edit box handed the focus to the bar (its typing ended with a press
    // elsewhere); cleared when the bar loses the focus or Alt comes up.
    BOOL m_bFocusFromEdit = FALSE;
    CArray<CZUDPRibbonPanel*, CZUDPRibbonPanel*> m_arPrintPreviewPanels;  // of m_pPrintPreviewCategory
    BOOL m_bMainRibbon = TRUE;
    BOOL m_bMinimizeAllowed = TRUE;

private:
    void RemoveCaptionButtons();
    void RedrawBar();
    // The visible flag of the category at the index, and nothing else (print
    // preview hides and shows categories in its own order); FALSE when it
    // did not change.
    BOOL SetCategoryShown(int nIndex, BOOL bVisible);
    // The active category at the index is hidden or goes: the one active
    // before it comes back when it shows still, else the nearest visible
    // one (the one before it first); none left, no category is active.
    void ActivateInPlaceOf(int nIndex);

    // The category that was active before the active one (not owned; the
    // category that goes is forgotten).
    CZUDPRibbonCategory* m_pCategoryActiveBefore = nullptr;

    // Categories that point at the bar (owned or not): told when it goes.
    CArray<CZUDPRibbonCategory*, CZUDPRibbonCategory*> m_arAttachedCategories;  // not owned
};

#include "ui/ribbon/ZUDPRibbonPanelMenu.h"
