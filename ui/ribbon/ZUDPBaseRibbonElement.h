#pragma once
// Ribbon elements: the base element with its state, texts, command, links
// to its containers and the protocol with the popup dropped from it; the
// button, edit and progress-bar elements build on it.
//
// An element is not a window: it owns a rectangle in the client area of the
// window that draws it (the ribbon bar, a panel menu bar of a popup or the
// quick-access row) and answers what its containers ask.  Parent pointers,
// the source element of a copy and the recorded popup are not owned; the
// popup forgets its element when it goes (SetDroppedDownMenu(nullptr)), and
// an element deleted with its popup open closes it first.
#include "framework/Array.h"
#include "framework/List.h"
#include "framework/Object.h"
#include "framework/Rect.h"
#include "framework/String.h"
#include "framework/win/WinSdk.h"

class CCmdTarget;
class CDC;
class CListBox;
class CWnd;
class CZUDPPopupMenu;
class CZUDPRibbonBar;
class CZUDPRibbonButton;
class CZUDPRibbonCategory;
class CZUDPRibbonCmdUI;
class CZUDPRibbonElementGroup;
class CZUDPRibbonKeyTip;
class CZUDPRibbonPanel;
class CZUDPRibbonPanelMenuBar;
class CZUDPRibbonEditCtrl;
class CZUDPRibbonSpinButtonCtrl;
class CZUDPClearButton;
class CZUDPToolBarImages;
class CZUDPRibbonQuickAccessToolBar;
class CZUDPBaseRibbonElement;
struct CZUDPAccessibleInfo;

typedef CArray<CZUDPBaseRibbonElement*, CZUDPBaseRibbonElement*> CZUDPRibbonElementArray;
typedef CArray<CZUDPRibbonKeyTip*, CZUDPRibbonKeyTip*> CZUDPRibbonKeyTipArray;

class CZUDPBaseRibbonElement : public CObject {
    DECLARE_DYNAMIC(CZUDPBaseRibbonElement)
public:
    CZUDPBaseRibbonElement();
    // A popup still dropped from the element forgets it and is closed.
    ~CZUDPBaseRibbonElement() override;

    enum ImageForm { kLargeImage = 0, kSmallImage = 1 };

    // ---- virtual operations, in slot order ----
    virtual void SetID(UINT nID);
    // Text before the first line feed (trimmed); what follows it becomes
    // the keys.
    virtual void SetText(LPCTSTR lpszText);
    virtual void SetKeys(LPCTSTR lpszKeys, LPCTSTR lpszMenuKeys = nullptr);
    virtual void SetTextAlwaysOnRight(BOOL bSet = TRUE);
    virtual CString GetToolTipText() const;
    virtual CString GetDescription() const;
    virtual void SetToolTipText(LPCTSTR lpszText);
    virtual void SetDescription(LPCTSTR lpszText);
    virtual BOOL IsHighlighted() const { return m_bIsHighlighted; }
    virtual BOOL IsFocused() const { return m_bIsFocused; }
    virtual BOOL IsPressed() const { return m_bIsPressed; }
    virtual BOOL IsDisabled() const { return m_bIsDisabled; }
    virtual BOOL IsChecked() const { return m_bIsChecked; }
    virtual BOOL IsDroppedDown() const { return m_bIsDroppedDown; }
    virtual BOOL IsAlwaysLarge() const { return m_bAlwaysLarge; }
    // One step from large to intermediate to compact (bReduce) or back.
    virtual void ReduceSize(BOOL bReduce);
    virtual BOOL CanReduceSize() const;
    // (0, 0) for a blocked command, else the size of the current mode.
    virtual CSize GetSize(CDC* pDC);
    virtual CSize GetRegularSize(CDC* pDC) = 0;
    virtual CSize GetCompactSize(CDC* pDC);
    virtual CSize GetIntermediateSize(CDC* pDC);
    virtual BOOL HasLargeMode() const { return FALSE; }
    virtual BOOL HasIntermediateMode() const { return TRUE; }
    virtual BOOL HasCompactMode() const { return FALSE; }
    virtual void SetInitialMode(BOOL bPreferSmall = FALSE);
    // The image of a form (kLargeImage, kSmallImage); (0, 0) for none.
    virtual CSize GetImageSize(int nForm) const;
    virtual BOOL IsSeparator() const { return FALSE; }
    virtual BOOL IsTabStop() const { return TRUE; }
    virtual void DrawImage(CDC* pDC, int nForm, const CRect& rectImage);
    // After a container set the rectangle.
    virtual void OnAfterChangeRect(CDC* pDC);
    virtual void OnShow(BOOL bShow);
    virtual CZUDPBaseRibbonElement* HitTest(CPoint point);
    virtual CZUDPRibbonPanel* GetParentPanel() const;
    // Parent window, else the menu bar, else the category's ribbon bar.
    virtual CWnd* GetParentWnd() const;
    virtual void SetParentWnd(CWnd* pWnd);
    virtual BOOL HasMenu() const { return FALSE; }
    // Sends the before-show notification once per opening; answers the
    // frame's reply.
    virtual LRESULT OpenMenu();
    virtual BOOL IsCommandAvailable() const;
    virtual BOOL IsFullHeight() const { return FALSE; }
    virtual UINT GetID() const { return m_nID; }
    virtual BOOL WantsAutoRepeat(int& nPeriod);
    virtual BOOL OnAutoRepeat() { return FALSE; }
    virtual BOOL StretchVertically(CDC* pDC, int nHeight);
    virtual BOOL DrawMenuImage(CDC* pDC, const CRect& rect);
    virtual void SetParentCategory(CZUDPRibbonCategory* pCategory);
    virtual void CopyFrom(const CZUDPBaseRibbonElement& src);
    virtual void SetParentMenuBar(CZUDPRibbonPanelMenuBar* pMenuBar);
    // Records the top of the copy chain that pSource belongs to.
    virtual void SetSourceElement(CZUDPBaseRibbonElement* pSource);
    // Adds the element to a customization list; its index, or -1.
    virtual int AddToListBox(CListBox* pListBox, BOOL bDeep);
    virtual void DrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsHighlighted,
                            BOOL bIsSelected);
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnCalcTextSize(CDC* pDC);
    virtual void ClearCachedSizes() {}
    virtual BOOL CanBeStretched() { return TRUE; }
    virtual int GetTag() const { return m_nTag; }
    virtual BOOL HasExtraReduction() const { return FALSE; }
    virtual void ApplyExtraReduction() {}
    virtual BOOL AllowsPanelAlignment() const { return TRUE; }
    // Dismisses the popup dropped from the element, unless it is busy.
    virtual void ClosePopupMenu();
    virtual CZUDPBaseRibbonElement* FindByElement(CZUDPBaseRibbonElement* pElement);
    virtual CZUDPBaseRibbonElement* FindByID(UINT nID);
    virtual CZUDPBaseRibbonElement* FindByData(DWORD_PTR dwData);
    virtual CZUDPBaseRibbonElement* FindBySourceElement(CZUDPBaseRibbonElement* pSource);
    // Tooltip and description from the string resource of the command.
    virtual void UpdateTooltipInfo();
    virtual BOOL AddToQuickAccessToolbar(CZUDPRibbonQuickAccessToolBar* pToolBar);
    virtual UINT GetQuickAccessID() const { return m_nID; }
    virtual void Redraw();
    virtual void DestroyCtrl() {}
    virtual CZUDPBaseRibbonElement* GetPressedElement();
    virtual CZUDPBaseRibbonElement* GetDroppedDownElement();
    virtual CZUDPBaseRibbonElement* GetHighlightedElement();
    virtual CZUDPBaseRibbonElement* GetFocusedElement();
    virtual void DrawKeyTip(CDC* pDC, const CRect& rect, BOOL bIsMenu);
    virtual CSize GetKeyTipSize(CDC* pDC);
    virtual CRect GetKeyTipRect(CDC* pDC, BOOL bIsMenu);
    virtual BOOL OnKeyTip(BOOL bIsMenu);
    virtual void AddKeyTip(CZUDPRibbonKeyTipArray& keyTips);
    virtual BOOL OnMenuKey(UINT nChar);
    virtual void CollectByID(UINT nID, CZUDPRibbonElementArray& elements);
    virtual void CollectVisible(CZUDPRibbonElementArray& elements);
    // Elements whose text (or tooltip) holds the name, compared upper-cased.
    virtual void CollectByName(LPCTSTR lpszName, CZUDPRibbonElementArray& elements);
    virtual void CollectAll(CZUDPRibbonElementArray& elements);
    virtual void RefreshAfterLayoutChange(BOOL bFlag);
    virtual void OnAddedToParentMenu(CZUDPRibbonButton* pParentButton);
    virtual BOOL IsTopLevel() const { return m_pParentWnd == nullptr; }
    virtual void OnPopupItemHighlighted(CZUDPRibbonPanelMenuBar* pMenuBar, CZUDPBaseRibbonElement* pElement);
    // ZUDM_ON_HIGHLIGHT_RIBBON_LIST_ITEM to the frame; its answer.
    virtual LRESULT NotifyHighlight(int nIndex);
    // In a menu-mode panel, whether the element keeps its button look
    // instead of the menu item's highlight row.
    virtual BOOL DrawsAsButtonInMenu() const { return FALSE; }
    virtual BOOL IsOutOfView() const;
    virtual CZUDPBaseRibbonElement* GetFirstTabStop();
    virtual CZUDPBaseRibbonElement* GetLastTabStop();
    virtual void AddCommandToList(CList<UINT, UINT>& commands);
    // Closes the popups of dropped-down siblings.
    virtual void OnLButtonDown(CPoint point);
    virtual void OnLButtonUp(CPoint point);
    virtual void OnMouseMove(CPoint point);
    virtual void OnLButtonDblClk(CPoint point);
    virtual void OnHighlight(BOOL bOn);
    virtual void OnSetFocus(BOOL bOn);
    // Idle update of the command through the ribbon's command-UI object.
    virtual void FillCmdUI(CZUDPRibbonCmdUI* pCmdUI, CCmdTarget* pTarget, BOOL bDisableIfNoHandler);
    virtual BOOL HandlePanelRequest(WPARAM a, LPARAM b, LPARAM c, LPARAM d);
    virtual BOOL UpdateColor(COLORREF color);
    virtual void OnEnable(BOOL bEnable);
    virtual void OnCheck(BOOL bCheck);
    virtual int GetMenuArrowWidth() const;
    virtual BOOL OnProcessKey(UINT nChar);
    virtual BOOL IsEditing() const { return FALSE; }
    virtual BOOL FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info);
    // Draws a text in the element's way (on glass when the ribbon is);
    // answers the height drawn.
    virtual int DoDrawText(CDC* pDC, const CString& strText, CRect rect, UINT uiFormat,
                           COLORREF clrText = (COLORREF)-1);

    // ---- non-virtual operations ----
    // The ribbon bar whose frame hears the element's notifications: the
    // parent window, the category's bar or the bar of the panel menu bar.
    CZUDPRibbonBar* GetOwningRibbonBar() const;
    // Inside a panel menu bar whose panel is laid out as a menu.
    BOOL IsInMenuMode() const;
    // Runs the command (WM_COMMAND, or the MDI window-list entry); FALSE
    // without a command or without a ribbon bar in a frame.
    BOOL NotifyCommand(BOOL bPost = FALSE);
    // Records (or, with null, forgets) the popup dropped from the element.
    void SetDroppedDownMenu(CZUDPPopupMenu* pPopup);
    // After a command chosen from the element's own drop-down: clears the
    // dropped-down look and closes the popup that hosts the element.
    void CloseHostingPopup();
    // The recorded popup while its window lives, else null.
    CZUDPPopupMenu* GetDroppedDownMenu() const;
    // The popup whose panel menu bar holds the element, null when none.
    CZUDPPopupMenu* GetHostingPopup() const;

    // Plain accessors used by the containers.
    int GetLocationInGroup() const { return m_nLocationInGroup; }
    void SetLocationInGroup(int nLocation) { m_nLocationInGroup = nLocation; }
    DWORD_PTR GetData() const { return m_dwData; }
    void SetData(DWORD_PTR dwData) { m_dwData = dwData; }
    const CString& GetText() const { return m_strText; }
    const CString& GetKeys() const { return m_strKeys; }
    const CString& GetMenuKeys() const { return m_strMenuKeys; }
    BOOL IsTextAlwaysOnRight() const { return m_bTextAlwaysOnRight; }
    const CRect& GetRect() const { return m_rect; }
    void SetRect(const CRect& rect) { m_rect = rect; }
    CZUDPRibbonCategory* GetParentCategory() const { return m_pParentCategory; }
    CZUDPRibbonElementGroup* GetParentGroup() const { return m_pParentGroup; }
    void SetParentGroup(CZUDPRibbonElementGroup* pGroup) { m_pParentGroup = pGroup; }
    CZUDPRibbonPanelMenuBar* GetParentMenuBar() const { return m_pParentMenuBar; }
    CZUDPBaseRibbonElement* GetSourceElement() const { return m_pSourceElement; }
    BOOL IsCompactMode() const { return m_bImageOnly; }
    BOOL IsIntermediateMode() const { return m_bIntermediateMode; }
    void SetCompactMode(BOOL bSet = TRUE);
    void SetIntermediateMode(BOOL bSet = TRUE);
    BOOL IsFloatyMode() const { return m_bFloatyMode; }
    void SetFloatyMode(BOOL bSet = TRUE) { m_bFloatyMode = bSet; }
    BOOL IsQuickAccessMode() const { return m_bQuickAccessMode; }
    void SetQuickAccessMode(BOOL bSet = TRUE) { m_bQuickAccessMode = bSet; }
    BOOL IsPlainText() const { return m_bPlainText; }
    void SetPlainText(BOOL bSet = TRUE) { m_bPlainText = bSet; }
    BOOL IsRadio() const { return m_bIsRadio; }
    int GetLayoutIndex() const { return m_nLayoutIndex; }
    void SetLayoutIndex(int nIndex) { m_nLayoutIndex = nIndex; }
    int GetTextIndent() const { return m_nTextIndent; }
    void SetTextIndent(int nIndent) { m_nTextIndent = nIndent; }
    BOOL IsMenuItemLayout() const { return m_bMenuItemLayout; }
    void SetMenuItemLayout(BOOL bSet = TRUE) { m_bMenuItemLayout = bSet; }
    void SetAlwaysLarge(BOOL bSet = TRUE) { m_bAlwaysLarge = bSet; }
    BOOL HasImagePlaceholder() const { return m_bImagePlaceholder; }
    void SetImagePlaceholder(BOOL bSet = TRUE) { m_bImagePlaceholder = bSet; }
    BOOL IsTextLowered() const { return m_bTextLowered; }
    void SetTextLowered(BOOL bSet = TRUE) { m_bTextLowered = bSet; }
    BOOL IsToolTipFromResources() const { return m_bToolTipFromResources; }
    void SetToolTipFromResources(BOOL bSet = TRUE) { m_bToolTipFromResources = bSet; }
    BOOL IsShortcutInToolTip() const { return m_bShortcutInToolTip; }
    void SetShortcutInToolTip(BOOL bSet = TRUE) { m_bShortcutInToolTip = bSet; }
    BOOL IsPanelColumn() const { return m_bPanelColumn; }
    void SetPanelColumn(BOOL bSet = TRUE) { m_bPanelColumn = bSet; }
    void SetTag(int nTag) { m_nTag = nTag; }

    // The text without mnemonics: "&&" gives "&", any other '&' goes.
    static CString StripMnemonics(const CString& strText);
    // The character after the first single '&' (none for a text ending in
    // '&' or where the '&' doubles); 0 when there is none.
    static TCHAR MnemonicOf(const CString& strText);

    // ---- fields, in order ----
    int m_nLocationInGroup = 0;           // position in a row group (0: none)
    UINT m_nID = 0;                       // command; 0 and -1 are none
    DWORD_PTR m_dwData = 0;               // caller's value (pointer-sized)
    CString m_strText;
    CString m_strKeys;                    // key-tip letters
    CString m_strMenuKeys;                // key-tip letters of the drop-down part
    BOOL m_bTextAlwaysOnRight = FALSE;
    CRect m_rect;                         // empty: not laid out
    CZUDPRibbonCategory* m_pParentCategory = nullptr;
    CZUDPRibbonElementGroup* m_pParentGroup = nullptr;
    CZUDPRibbonPanelMenuBar* m_pParentMenuBar = nullptr;
    CWnd* m_pParentWnd = nullptr;         // a ribbon bar holding the element directly
    BOOL m_bImageOnly = FALSE;            // compact mode: small image only
    BOOL m_bIntermediateMode = FALSE;     // small image and text
    BOOL m_bFloatyMode = FALSE;           // in a toolbar-like panel
    BOOL m_bQuickAccessMode = FALSE;      // a copy on the quick-access toolbar
    BOOL m_bPlainText = FALSE;            // texts drawn without mnemonics, never large
    BOOL m_bIsHighlighted = FALSE;
    BOOL m_bIsFocused = FALSE;
    BOOL m_bIsPressed = FALSE;
    BOOL m_bIsDisabled = FALSE;
    BOOL m_bIsChecked = FALSE;
    BOOL m_bIsRadio = FALSE;
    BOOL m_bIsDroppedDown = FALSE;
    CZUDPBaseRibbonElement* m_pSourceElement = nullptr;  // top of the copy chain
    CString m_strToolTip;
    BOOL m_bToolTipFromStringTable = FALSE;  // the tooltip lost its mnemonics when loaded
    CString m_strDescription;
    int m_nLayoutIndex = -1;
    BOOL m_bTextSyncGuard = FALSE;        // an edit's text is being copied to its siblings
    CZUDPPopupMenu* m_pPopupMenu = nullptr;  // dropped from the element (not owned)
    int m_nTextIndent = 0;
    int m_nReserved = 0;
    BOOL m_bReservedFlag = TRUE;
    BOOL m_bMenuItemLayout = FALSE;       // drawn and sized as a popup-menu item
    BOOL m_bAlwaysLarge = FALSE;
    BOOL m_bImagePlaceholder = TRUE;
    BOOL m_bGalleryFlag = FALSE;
    BOOL m_bMenuNotified = FALSE;         // the before-show notification went out
    BOOL m_bTextLowered = FALSE;
    BOOL m_bToolTipFromResources = TRUE;
    BOOL m_bShortcutInToolTip = TRUE;
    BOOL m_bPanelColumn = FALSE;
    int m_nTag = 0;

    // Split buttons: the menu part (empty: none), kept here because the
    // visual manager reads it on any element, and whether it lies below
    // the image.
    CRect m_rectMenu;
    BOOL m_bMenuOnBottom = FALSE;
    DWORD m_dwStyle = 0;                  // slider elements: 0x2 vertical, 0x4 and 0x8 tick placement

protected:
    // The window of the recorded popup, checked before the pointer is used.
    HWND m_hPopupMenu = nullptr;
};

// The ribbon's push button: an image, a text and optionally a drop-down
// (a menu handle or a list of sub-items), shown large (image with the text
// under it), intermediate (small image, text on the right) or compact
// (small image only), as a menu item in a popup panel or as a copy on the
// quick-access toolbar.  A split button runs its command from the button
// part and opens its menu from the arrow part.  A window-list button lists
// the MDI children of its frame in its drop-down.
class CZUDPRibbonButton : public CZUDPBaseRibbonElement {
    DECLARE_DYNCREATE(CZUDPRibbonButton)
public:
    CZUDPRibbonButton();
    // The text goes through SetText: a line feed in it starts the keys.
    CZUDPRibbonButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex = -1, int nLargeImageIndex = -1,
                      BOOL bAlwaysShowDescription = FALSE);
    // Sub-items go, an owned menu and owned icons are destroyed, and
    // tooltips showing the button's image forget it.
    ~CZUDPRibbonButton() override;

    // ---- overridden operations of the element, in the element's slot order ----
    void SetText(LPCTSTR lpszText) override;
    CString GetToolTipText() const override;
    void SetDescription(LPCTSTR lpszText) override;
    BOOL IsAlwaysLarge() const override;
    CSize GetRegularSize(CDC* pDC) override;
    CSize GetCompactSize(CDC* pDC) override;
    CSize GetIntermediateSize(CDC* pDC) override;
    BOOL HasLargeMode() const override;
    BOOL HasIntermediateMode() const override;
    BOOL HasCompactMode() const override;
    // The size of the button's image in a form: 16 (small) or 32 (large)
    // pixels times the DPI scale with icons, else the size of its group's
    // or category's strip when it has an index there; (0, 0) for none.
    CSize GetImageSize(int nForm) const override;
    // Draws the button's image of a form into a rectangle.
    void DrawImage(CDC* pDC, int nForm, const CRect& rectImage) override;
    // Decides the large layout and the margins, and places the menu and
    // command areas.
    void OnAfterChangeRect(CDC* pDC) override;
    void SetParentWnd(CWnd* pWnd) override;
    BOOL HasMenu() const override;
    LRESULT OpenMenu() override;
    void SetParentCategory(CZUDPRibbonCategory* pCategory) override;
    // Owned menu and icons are released and the sub-items deleted first;
    // the copy shares the other's menu handle and icons without owning them.
    void CopyFrom(const CZUDPBaseRibbonElement& src) override;
    void SetSourceElement(CZUDPBaseRibbonElement* pSource) override;
    int AddToListBox(CListBox* pListBox, BOOL bDeep) override;
    void DrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsHighlighted,
                    BOOL bIsSelected) override;
    void OnDraw(CDC* pDC) override;
    void OnCalcTextSize(CDC* pDC) override;
    void ClearCachedSizes() override;
    BOOL CanBeStretched() override { return HasLargeMode(); }
    void ClosePopupMenu() override;
    CZUDPBaseRibbonElement* FindByID(UINT nID) override;
    CZUDPBaseRibbonElement* FindByData(DWORD_PTR dwData) override;
    CRect GetKeyTipRect(CDC* pDC, BOOL bIsMenu) override;
    BOOL OnKeyTip(BOOL bIsMenu) override;
    void CollectByID(UINT nID, CZUDPRibbonElementArray& elements) override;
    void CollectByName(LPCTSTR lpszName, CZUDPRibbonElementArray& elements) override;
    void CollectAll(CZUDPRibbonElementArray& elements) override;
    void AddCommandToList(CList<UINT, UINT>& commands) override;
    void OnLButtonDown(CPoint point) override;
    void OnLButtonUp(CPoint point) override;
    void OnMouseMove(CPoint point) override;
    BOOL FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info) override;

    // ---- operations the button adds, in slot order ----
    virtual BOOL IsDefaultPanelButton() const { return FALSE; }
    // A main (application) button is drawn image-only; none of this
    // library's buttons is one.
    virtual BOOL IsMainButton() const { return FALSE; }
    virtual BOOL IsCommandAreaHighlighted() const { return m_bIsCommandHighlighted && IsHighlighted(); }
    virtual BOOL IsMenuAreaHighlighted() const { return m_bIsMenuHighlighted && IsHighlighted(); }
    virtual BOOL HasEditBox() const { return m_bHasEditBox; }
    virtual void OnClick(CPoint point);
    // An option query of derived buttons; TRUE, asked by no one here.
    virtual BOOL QueryButtonOption() const { return TRUE; }
    // The sub-item popup may be laid out as a plain menu.
    virtual BOOL AllowsMenuLayout() const { return TRUE; }
    // The face through the visual manager (a disabled button with a menu
    // is filled as enabled); the text colour, or -1.
    virtual COLORREF FillButtonFace(CDC* pDC);
    virtual void DrawButtonBorder(CDC* pDC);
    // Whether the button has an image of the form (small: TRUE, large:
    // FALSE); with icons always.
    virtual BOOL HasImage(BOOL bSmall) const;
    virtual int GetImageToTextSpacing() const { return m_szMargin.cx; }
    virtual void SetMargin(const CSize& sizeMargin) { m_szMargin = sizeMargin; }

    // ---- operations added after the button's own ----
    // Whether the button has either image (the tooltip's question).
    virtual BOOL HasImage() const { return HasImage(TRUE) || HasImage(FALSE); }

    // ---- plain accessors ----
    BOOL HasOwnIcon() const { return m_hIconLarge != nullptr || m_hIconSmall != nullptr; }
    // Laid out with its large image shown.
    BOOL IsLargeForm() const { return m_bIsLargeImage; }
    int GetImageIndex(BOOL bLarge) const { return bLarge ? m_nLargeImageIndex : m_nSmallImageIndex; }
    void SetImageIndex(int nIndex, BOOL bLarge);
    HMENU GetMenu() const { return m_hMenu; }
    // With bOwned the button destroys the menu when it goes (and before a
    // copy or another menu replaces it).
    void SetMenu(HMENU hMenu, BOOL bOwned = FALSE, BOOL bRightAlign = FALSE);
    BOOL IsRightAlignMenu() const { return m_bRightAlignMenu; }
    void SetRightAlignMenu(BOOL bSet = TRUE) { m_bRightAlignMenu = bSet; }
    BOOL IsDefaultCommand() const { return m_bIsDefaultCommand; }
    void SetDefaultCommand(BOOL bSet = TRUE) { m_bIsDefaultCommand = bSet; }
    // The button's own icons in place of strip images (the small one may
    // be null: the large one serves); with bOwned both are destroyed with
    // the button.
    void SetIcons(HICON hIconLarge, HICON hIconSmall, BOOL bOwned = FALSE, BOOL bAlpha = FALSE);
    HICON GetIcon(BOOL bLarge) const { return bLarge ? m_hIconLarge : m_hIconSmall; }
    BOOL IsAlwaysShowDescription() const { return m_bAlwaysShowDescription; }
    void SetAlwaysShowDescription(BOOL bSet = TRUE);
    BOOL IsWindowListButton() const { return m_bIsWindowsMenu; }
    void SetWindowListButton(BOOL bSet = TRUE) { m_bIsWindowsMenu = bSet; }
    void SetSubItemsPrivate(BOOL bSet = TRUE) { m_bSubItemsPrivate = bSet; }
    void SetKeepClosedLook(BOOL bSet = TRUE) { m_bKeepClosedLook = bSet; }
    void SetEditBox(BOOL bSet = TRUE) { m_bHasEditBox = bSet; }
    const CSize& GetMargin() const { return m_szMargin; }
    const CRect& GetCommandRect() const { return m_rectCommand; }
    // The sub-item goes in at the index (appended for -1) and belongs to
    // the button from then on.
    void AddSubItem(CZUDPBaseRibbonElement* pSubItem, int nIndex = -1);
    void RemoveAllSubItems();
    int GetSubItemCount() const { return (int)m_arSubItems.GetSize(); }
    CZUDPBaseRibbonElement* GetSubItem(int nIndex) const;
    // Refreshes the window-list items at the end of the sub-items: at most
    // nine MDI children of the ribbon's MDI frame, then the frame's
    // windows-dialog item.
    void FillWindowList();
    // Measures (bMeasure) or draws a large button's text under its image
    // with the drop-down arrow; answers the measured size (the width even,
    // two lines high), (0, 0) when there is nothing to show.
    CSize DrawBottomText(CDC* pDC, BOOL bMeasure);
    int GetWrapIndex() const { return m_nWrapIndex; }
    const CSize& GetTextSize() const { return m_sizeText; }
    const CSize& GetBottomTextSize() const { return m_sizeTextBottom; }

    // ---- fields, in order ----
    CSize m_sizeText;                     // cached text extent (or the title and description block)
    CSize m_sizeTextBottom;               // cached text under a large image (two lines)
    int m_nSmallImageIndex = -1;
    int m_nLargeImageIndex = -1;
    HMENU m_hMenu = nullptr;              // drop-down menu handle
    BOOL m_bRightAlignMenu = FALSE;
    BOOL m_bIsDefaultCommand = TRUE;      // split: the button part runs the command
    int m_nMenuArrowMargin = 2;           // gap around the drop-down arrow
    BOOL m_bAutodestroyMenu = FALSE;      // the menu handle is the button's own
    CSize m_szMargin;                     // (3, 3); (5, 1) in the large layout
    // (the menu area, field 11, is the element's m_rectMenu)
    CRect m_rectCommand;                  // the command part of a split button
    // (menu area below, field 13, is the element's m_bMenuOnBottom)
    BOOL m_bIsMenuHighlighted = FALSE;    // the mouse is over the menu area
    BOOL m_bIsCommandHighlighted = FALSE; // the mouse is over the command area
    HICON m_hIconLarge = nullptr;
    HICON m_hIconSmall = nullptr;
    BOOL m_bAutoDestroyIcon = FALSE;      // both icons are the button's own
    BOOL m_bAlphaBlendIcon = FALSE;
    BOOL m_bHasEditBox = FALSE;
    BOOL m_bKeepClosedLook = FALSE;       // drawn closed while its menu is open
    BOOL m_bAlwaysShowDescription = FALSE; // bold title with the description under it
    BOOL m_bIsLargeImage = FALSE;         // large layout: the large image is shown
    BOOL m_bSubItemsPrivate = FALSE;
    BOOL m_bIsWindowsMenu = FALSE;        // the drop-down lists the MDI children
    int m_nWindowsMenuItems = 0;          // window-list items at the end of the sub-items
    CArray<int, int> m_arWordIndexes;     // blanks of the text: candidate line breaks
    int m_nWrapIndex = -1;                // blank where the bottom text breaks; -1 one line
    CZUDPRibbonElementArray m_arSubItems; // owned

protected:
    BOOL HasValidCommand() const { return m_nID != 0 && m_nID != (UINT)-1; }
    BOOL IsSplitButton() const { return HasMenu() && m_bIsDefaultCommand && HasValidCommand(); }
    // Extra width the parent group asks for at the button's place.
    int GetGroupExtraWidth() const;
    // Places the arrow, the menu and command areas and the image (as
    // drawing does); answers what drawing needs of it.
    struct Layout {
        CRect rectArrow;
        CRect rectImage;
        CSize sizeImage;
        int nImageForm = 1;
        BOOL bNoImage = FALSE;
        BOOL bDrawText = FALSE;
        BOOL bTextBelow = FALSE;
    };
    Layout LayOutParts();
    void DrawAsMenuItem(CDC* pDC);
    void DrawArrowGlyph(CDC* pDC, int nGlyph, const CRect& rect, BOOL bDisabled);
    // The ribbon's window lays out right to left.
    BOOL IsRightToLeft() const;
    // Draws an icon stretched to a rectangle; with bNoMirror it keeps its
    // own orientation on a right-to-left DC.
    static void DrawIconIn(CDC* pDC, HICON hIcon, const CRect& rect, BOOL bNoMirror);
    void ReleaseOwnedHandles();
};

// The ribbon's text box: an optional image and label at the left, an edit
// box of fixed width at the right.  While laid out the box is a real child
// window (CZUDPRibbonEditCtrl, a plain-text rich edit) of the window that
// draws the element, kept over the element's box; a spin button and, in
// search mode, a clear button, a grey prompt and a search image go with
// it.  The text is committed as the element's command on Enter, on the
// loss of the focus after a focus entry and when the spin moves; edits
// with the same command id show the same text.  The child windows are
// owned; each forgets the element before it is destroyed.
class CZUDPRibbonEdit : public CZUDPRibbonButton {
    DECLARE_DYNCREATE(CZUDPRibbonEdit)
public:
    CZUDPRibbonEdit();
    // nWidth: the edit box in pixels (before DPI scaling).
    CZUDPRibbonEdit(UINT nID, int nWidth, LPCTSTR lpszLabel = nullptr, int nImage = -1);
    // DestroyCtrl, then the image strip and strings.
    ~CZUDPRibbonEdit() override;

    // ---- overridden operations, in the element's slot order ----
    BOOL IsHighlighted() const override { return m_bIsHighlighted || m_bIsEditFocused; }
    // The label left out: the image and the box.
    CSize GetCompactSize(CDC* pDC) override;
    // Image, label and box; the height from the font and the category's
    // small images.
    CSize GetIntermediateSize(CDC* pDC) override;
    BOOL HasLargeMode() const override { return FALSE; }
    BOOL HasCompactMode() const override { return TRUE; }
    // Creates the edit window on the first placement and keeps it (with
    // the spin and clear buttons) over the box.
    void OnAfterChangeRect(CDC* pDC) override;
    void OnShow(BOOL bShow) override;
    // The child windows are destroyed (recreated on the next placement).
    void CopyFrom(const CZUDPBaseRibbonElement& src) override;
    void DrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsHighlighted,
                    BOOL bIsSelected) override;
    void OnDraw(CDC* pDC) override;
    BOOL CanBeStretched() override { return FALSE; }
    void Redraw() override;
    void DestroyCtrl() override;
    BOOL OnKeyTip(BOOL bIsMenu) override;
    void RefreshAfterLayoutChange(BOOL bFlag) override;
    // Only the element's step: a press never opens a menu here.
    void OnLButtonDown(CPoint point) override;
    void OnHighlight(BOOL bOn) override;
    void OnSetFocus(BOOL bOn) override;
    void OnEnable(BOOL bEnable) override;
    BOOL IsEditing() const override { return m_bIsEditFocused; }
    // Value = the text; role 43 while the menu area is hot, else 42.
    BOOL FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info) override;

    // ---- operations the edit adds, in slot order ----
    // A left press elsewhere (in the coordinates of the element's window)
    // while the box has the focus that the ribbon did not give: the box
    // gives the focus up; TRUE then.
    virtual BOOL OnClickOutside(CPoint point);
    virtual BOOL HasSpinButtons() const { return m_bHasSpinButtons; }
    virtual void DrawLabelAndImage(CDC* pDC);
    // The edit window, or null when it cannot be made; the spin and clear
    // buttons come with it.
    virtual CZUDPRibbonEditCtrl* CreateEdit(CWnd* pWndParent, DWORD dwEditStyle);
    virtual void OnDropDown() {}
    // After each change of the text in the box; the answer goes back to
    // the control (TRUE: the notification was taken).
    virtual BOOL OnEditChange() { return FALSE; }

    // ---- plain operations ----
    // Stores and shows the text; the other edits with the command on the
    // owning ribbon bar (and its floaty) get it as well.
    void SetEditText(CString strText);
    const CString& GetEditText() const { return m_strEdit; }
    // The box width (bounded to 0..kMaxBoxWidth), in a floaty row with
    // bInFloaty.
    void SetWidth(int nWidth, BOOL bInFloaty = FALSE);
    int GetWidth(BOOL bInFloaty = FALSE) const { return bInFloaty ? m_nWidthFloaty : m_nWidth; }
    // The box width as laid out: floaty or normal, DPI scaled.
    int GetBoxWidth() const;
    // Spin buttons with their range; nMin > nMax is swapped.
    void EnableSpinButtons(int nMin, int nMax);
    // 0 left, 1 centre, 2 right; others are left.
    void SetTextAlign(int nAlign);
    int GetTextAlign() const { return m_nAlign; }
    void SetDropDown(BOOL bSet = TRUE) { m_bHasDropDown = bSet; }
    BOOL HasDropDown() const { return m_bHasDropDown; }
    // Search mode: the clear button, the prompt shown in an empty box and
    // the search image (the first image of the strip).
    void EnableSearchMode(BOOL bEnable, LPCTSTR lpszPrompt = nullptr);
    BOOL IsSearchMode() const { return m_bSearchMode; }
    const CString& GetSearchPrompt() const { return m_strSearchPrompt; }
    CZUDPToolBarImages& GetSearchImage() { return *m_pImagesSearch; }
    int GetLabelWidth() const { return m_nLabelImageWidth; }
    BOOL IsNotifyOnFocusLoss() const { return m_bNotifyCommand; }
    CZUDPRibbonEditCtrl* GetEditCtrl() const { return m_pWndEdit; }
    CZUDPRibbonSpinButtonCtrl* GetSpinCtrl() const { return m_pWndSpin; }
    CZUDPClearButton* GetClearButton() const { return m_pBtnClear; }
    // The box rectangle's colour under the visual manager now.
    COLORREF GetEditBackColor() const;
    // Bound of box widths.
    enum { kMaxBoxWidth = 4096 };

    // ---- fields, in order ----
    BOOL m_bIsEditFocused = FALSE;        // the edit window has the focus
    CString m_strEdit;                    // the committed text
    CZUDPRibbonEditCtrl* m_pWndEdit = nullptr;        // owned child window
    CZUDPRibbonSpinButtonCtrl* m_pWndSpin = nullptr;  // owned child window
    CZUDPClearButton* m_pBtnClear = nullptr;          // owned child window
    int m_nWidth = 0;                     // box width before DPI scaling
    int m_nWidthFloaty = 0;               // the same in a floaty row
    BOOL m_bHasDropDown = FALSE;          // Down opens OnDropDown
    BOOL m_bHasSpinButtons = FALSE;
    int m_nMin = 0x7FFFFFFF;              // spin range
    int m_nMax = 0x7FFFFFFF;
    int m_nAlign = 0;                     // 0 left, 1 centre, 2 right
    int m_nLabelImageWidth = 0;           // image and label, from the size code
    BOOL m_bNotifyCommand = TRUE;         // the focus loss commits the text
    BOOL m_bSearchMode = FALSE;
    CString m_strSearchPrompt;
    CZUDPToolBarImages* m_pImagesSearch = nullptr;  // owned strip (made with the element)

    CRect m_rectEdit;                     // the box within the element (the visual manager reads it)

protected:
    friend class CZUDPRibbonEditCtrl;
    friend class CZUDPRibbonSpinButtonCtrl;
    friend class CZUDPClearButton;
    // The box rectangle within the element's rectangle.
    CRect CalcBoxRect() const;
    // Image, label (with bWithLabel) and box; sets the label width.
    CSize CalcSize(CDC* pDC, BOOL bWithLabel);
    // Moves the box window over the box and places spin and clear button.
    void PlaceWindows();
    // The clear button is shown while the text is not empty.
    void UpdateClearButton();
    // The window of the element is a ribbon bar whose quick-access row is
    // drawn on glass and the element is on that row.
    BOOL IsOnGlassCaption() const;
    CRect m_rectCommandLast;              // command area at the last placement
};

// The ribbon's progress bar, sized like a small element; made without
// arguments it has range 0 to 100, position 0, width 100 and height 22.
// An infinite bar is drawn as an indeterminate one by the visual manager.
// The dialog progress control builds one per paint to draw in this look.
class CZUDPRibbonProgressBar : public CZUDPBaseRibbonElement {
    DECLARE_DYNCREATE(CZUDPRibbonProgressBar)
public:
    CZUDPRibbonProgressBar() = default;
    explicit CZUDPRibbonProgressBar(UINT nID, int nWidth = 100, int nHeight = 22);

    // ---- overridden operations, in the element's slot order ----
    // (width, height); under DPI scaling the height grows by half the
    // scaled increase, the width stays.
    CSize GetRegularSize(CDC* pDC) override;
    BOOL IsTabStop() const override { return FALSE; }
    // The element's fields and the six of the bar.
    void CopyFrom(const CZUDPBaseRibbonElement& src) override;
    // The text, then an empty bar in the last two heights of the row.
    void DrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsHighlighted,
                    BOOL bIsSelected) override;
    void OnDraw(CDC* pDC) override;
    BOOL CanBeStretched() override { return FALSE; }

    // ---- plain accessors ----
    int GetRangeMin() const { return m_nMin; }
    int GetRangeMax() const { return m_nMax; }
    void SetRange(int nMin, int nMax);
    int GetPos() const { return m_nPos; }
    // Any value is kept; drawing clamps it to the range.
    void SetPos(int nPos, BOOL bRedraw = TRUE);
    // Sizes are kept within 0..kMaxSide.
    enum { kMaxSide = 0x7FFF };
    int GetWidth() const { return m_nWidth; }
    void SetWidth(int nWidth) { m_nWidth = BoundSide(nWidth); }
    int GetHeight() const { return m_nHeight; }
    void SetHeight(int nHeight) { m_nHeight = BoundSide(nHeight); }
    BOOL IsInfiniteMode() const { return m_bInfiniteMode; }
    void SetInfiniteMode(BOOL bSet = TRUE);

    // The chunk of a frame for a position: the frame's part from its left
    // edge in proportion to the position (clamped to the range), less one
    // pixel all round.  FALSE, with nothing set, for a range below 1.
    static BOOL CalcChunk(const CRect& rectFrame, int nMin, int nMax, int nPos, CRect& rectChunk);
    static int BoundSide(int n) { return n < 0 ? 0 : (n > kMaxSide ? kMaxSide : n); }

    // ---- fields, in order ----
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nPos = 0;
    int m_nWidth = 100;
    int m_nHeight = 22;
    BOOL m_bInfiniteMode = FALSE;
};

// The gallery builds on the ribbon button declared above.
#include "ui/ribbon/ZUDPRibbonGallery.h"
