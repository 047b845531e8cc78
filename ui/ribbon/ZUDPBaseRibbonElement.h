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
    // For a key tip of an element hidden in a collapsed panel: the panel
    // opens as a popup and the key tip goes on to the element's copy there.
    // FALSE when nothing opened (the level's boxes come back).
    BOOL PassKeyTipToPanelPopup(CZUDPRibbonPanel* pPanel, BOOL bIsMenu);

    // The window of the recorded popup, checked before the pointer is used.
    HWND m_hPopupMenu = nullptr;
};

// The elements once declared here have headers of their own; included
// here so that older include lines keep working.
#include "ui/ribbon/ZUDPRibbonButton.h"
#include "ui/ribbon/ZUDPRibbonProgressBar.h"
