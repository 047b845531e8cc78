#pragma once
// The ribbon gallery: a grid of equally sized items (images of one strip,
// or items a derived gallery draws itself) shown inside a panel, with a
// column of three control buttons on its right (row up, row down and the
// button that drops the whole gallery down).  When the panel runs short of
// room the gallery shows fewer items per row and at last collapses into a
// large drop-down button; in button mode it is always that button.  Every
// item and control button is an element of its own (a palette icon), so the
// panel, the menu bar, key tips, tooltips and accessibility treat them as
// any other element.
//
// The selection is remembered per command id in one table for the whole
// process, so every copy of a gallery with one id shows the same item.
#include "framework/Array.h"
#include "framework/String.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"

class CWnd;
class CZUDPRibbonPaletteIcon;

class CZUDPRibbonPaletteButton : public CZUDPRibbonButton {
    DECLARE_DYNCREATE(CZUDPRibbonPaletteButton)
public:
    CZUDPRibbonPaletteButton();
    // Items from an image strip (copied).
    CZUDPRibbonPaletteButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex, int nLargeImageIndex,
                             const CZUDPToolBarImages& imagesPalette);
    // Items from a bitmap resource cut into images cxPaletteImage wide.
    CZUDPRibbonPaletteButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex, int nLargeImageIndex,
                             UINT nImagesPaletteResID, int cxPaletteImage);
    // Owner-drawn items of the size; groups (AddGroup) give their count.
    CZUDPRibbonPaletteButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex, int nLargeImageIndex,
                             CSize sizeIcon, int nIconsNum = 0, BOOL bDefaultButtonStyle = TRUE);
    ~CZUDPRibbonPaletteButton() override;

    // ---- overridden operations, in the element's slot order ----
    CSize GetRegularSize(CDC* pDC) override;
    CSize GetCompactSize(CDC* pDC) override;
    BOOL HasLargeMode() const override;
    void SetInitialMode(BOOL bPreferSmall = FALSE) override;
    void OnAfterChangeRect(CDC* pDC) override;
    CZUDPBaseRibbonElement* HitTest(CPoint point) override;
    BOOL HasMenu() const override;
    LRESULT OpenMenu() override;
    BOOL IsFullHeight() const override { return IsPanelColumn(); }
    UINT GetID() const override;
    void SetParentCategory(CZUDPRibbonCategory* pCategory) override;
    void CopyFrom(const CZUDPBaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    BOOL HasExtraReduction() const override;
    void ApplyExtraReduction() override;
    CZUDPBaseRibbonElement* GetPressedElement() override;
    CZUDPBaseRibbonElement* GetDroppedDownElement() override;
    CZUDPBaseRibbonElement* GetHighlightedElement() override;
    // The gallery itself, or one of its items and control buttons: the
    // panel that holds the gallery holds them (the mouse presses them).
    CZUDPBaseRibbonElement* FindByElement(CZUDPBaseRibbonElement* pElement) override;
    CRect GetKeyTipRect(CDC* pDC, BOOL bIsMenu) override;
    BOOL OnKeyTip(BOOL bIsMenu) override;
    void RefreshAfterLayoutChange(BOOL bFlag) override;
    void OnSetFocus(BOOL bOn) override;
    void OnEnable(BOOL bEnable) override;
    BOOL FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info) override;

    // ---- operations the gallery adds, in slot order ----
    // Deletes the items, empties groups, tooltips and the strip and
    // forgets the gallery's entry in the selection table.
    virtual void RemoveAll();
    virtual void OnClickIcon(CZUDPRibbonPaletteIcon* pIcon);
    // The item size: the strip's image size.
    virtual CSize GetIconSize() const;
    virtual CString GetIconToolTip(const CZUDPRibbonPaletteIcon* pIcon) const;
    virtual CString GetIconDescription(const CZUDPRibbonPaletteIcon* pIcon) const;
    // Derived galleries handle clicks on their extra buttons here.
    virtual BOOL OnClickSubItem(CZUDPBaseRibbonElement* pElement, CZUDPRibbonPanelMenuBar* pMenuBar);
    virtual BOOL DrawsItemsAsMenuItems() const { return FALSE; }
    // Extra height below each group caption in the drop-down.
    virtual int GetGroupCaptionGap() const { return 0; }
    // The content of one item (the image of the strip, or nothing for
    // owner-drawn items); clrText is -1 when no face was filled.
    virtual void DrawIcon(CDC* pDC, CRect rectIcon, int nIconIndex, CZUDPRibbonPaletteIcon* pIcon,
                          COLORREF clrText);

    // ---- interfaces ----
    // Owner-drawn galleries only: a group of nIconsNum items.
    void AddGroup(LPCTSTR lpszGroupName, int nIconsNum);
    // Image galleries: a group over the next images of the strip.
    void AddGroup(LPCTSTR lpszGroupName, UINT nImagesResID, int cxPaletteImage);
    // bOnTop: shown above the items in the drop-down, else below.
    void AddSubItem(CZUDPBaseRibbonElement* pSubItem, int nIndex = -1, BOOL bOnTop = FALSE);
    // The sub-items, then every item and group caption (no control icons).
    void GetMenuItems(CZUDPRibbonElementArray& items);
    int GetScrollLineHeight() const;
    void SelectItem(int nItemIndex);
    int GetSelectedItem() const { return m_nSelected; }
    // The index last selected for a command id, -1 when there is none.
    static int GetLastSelectedItem(UINT nID);
    // Forgets every entry of the process-wide selection table.
    static void ClearSelectionTable();
    void RedrawIcons();
    BOOL IsButtonMode() const;
    void SetButtonMode(BOOL bSet = TRUE);
    void SetItemNotifyPending(BOOL bSet = TRUE);
    BOOL IsItemNotifyPending() const { return m_bNotifyPending; }

    // Item settings.
    int GetItemCount() const { return m_nIcons; }
    // Image galleries: the count follows the strip unless set.
    void SetItemCount(int nCount);
    void SetIconSize(CSize sizeIcon);
    CZUDPToolBarImages& GetImages() { return m_imagesPalette; }
    void SetItemToolTip(int nItem, LPCTSTR lpszToolTip);
    CString GetItemToolTip(int nItem) const;
    void RemoveItemToolTips();
    int GetGroupCount() const { return (int)m_arGroupNames.GetSize(); }
    CString GetGroupName(int nGroup) const;
    int GetGroupStart(int nGroup) const;
    void SetGroupName(int nGroup, LPCTSTR lpszName);
    // Drops the last group (its name, start and items).
    void RemoveLastGroup();
    UINT GetItemID() const { return m_nItemID; }
    void SetItemID(UINT nID) { m_nItemID = nID; }
    void SetIconsInRow(int nIconsInRow);
    int GetIconsInRow() const { return m_nIconsInRow; }
    int GetIconsInRibbonRow() const { return m_nIconsInRibbonRow; }
    int GetIconsInMenuRow() const { return m_nIconsInMenuRow; }
    int GetVisibleRows() const { return m_nVisibleRows; }
    int GetFirstVisibleRow() const { return m_nFirstVisibleRow; }
    int GetLastFirstRow() const { return m_nLastFirstRow; }
    BOOL IsSmallIcons() const { return m_bSmallIcons; }
    void SetSmallIcons(BOOL bSet = TRUE) { m_bSmallIcons = bSet; }
    BOOL IsCollapsed() const { return m_bCollapsed; }
    void EnableMenuResize(BOOL bEnable = TRUE, BOOL bVertcalOnly = FALSE);
    BOOL IsMenuResizeEnabled() const { return m_bMenuResize; }
    BOOL IsMenuResizeVertical() const { return m_bMenuResizeVertical; }
    BOOL IsOwnerDrawItems() const { return m_bOwnerDraw; }
    void SetOwnerDrawItems(BOOL bSet = TRUE) { m_bOwnerDraw = bSet; }
    BOOL IsDrawItemFrames() const { return m_bDrawItemFrames; }
    // The drop-down's menu background under the whole popup (items
    // included) instead of only under its menu items; an undo list never
    // has it.
    void SetMenuBackgroundUnderItems(BOOL bSet = TRUE) { m_bMenuBackgroundUnderItems = bSet; }
    BOOL IsMenuBackgroundUnderItems() const { return m_bMenuBackgroundUnderItems; }
    void SetDrawItemFrames(BOOL bSet = TRUE) { m_bDrawItemFrames = bSet; }
    // The window control that shows this gallery as its drop-down, kept
    // by handle; null when none or when it is gone.
    void SetHostControl(CWnd* pWnd);
    CWnd* GetHostControl() const;
    HWND GetHostControlHandle() const { return m_hWndHost; }
    // The built elements: captions, items, then the three control icons.
    int GetIconCount() const { return (int)m_arIcons.GetSize(); }
    CZUDPBaseRibbonElement* GetIcon(int nIndex) const;
    // The icon of an item index or a control index (-1, -2, -3).
    CZUDPRibbonPaletteIcon* FindIcon(int nIconIndex) const;
    // Builds the items when they are missing.
    void CreateIcons();
    void RemoveIcons();
    // Places the icons of the current rows (second step of the layout).
    void RebuildIconLocations();

    // Bounds of owner-given values.
    enum { kMaxItems = 100000, kMaxIconSide = 1024, kMaxIconsInRow = 256 };

    // ---- fields, in order ----
    CZUDPRibbonElementArray m_arIcons;          // owned; empty until built
    CArray<CString, const CString&> m_arGroupNames;
    CArray<int, int> m_arGroupStarts;
    UINT m_nItemID = 0;                         // sent by item clicks when set
    BOOL m_bButtonMode = FALSE;
    mutable BOOL m_bNotifyPending = FALSE;      // cleared when the id is next read
    CZUDPToolBarImages m_imagesPalette;
    int m_nIconsInRow = 0;
    int m_nIconsInRibbonRow = 6;
    int m_nVisibleRows = 0;
    BOOL m_bSmallIcons = FALSE;
    int m_nFirstVisibleRow = 0;
    int m_nLastFirstRow = 0;                    // may be negative
    int m_nSelected = 0;
    BOOL m_bMenuResize = FALSE;
    BOOL m_bMenuResizeVertical = FALSE;
    int m_nIconsInMenuRow = -1;                 // -1: automatic
    CArray<CString, const CString&> m_arToolTips;
    BOOL m_bOwnerDraw = FALSE;
    BOOL m_bDrawItemFrames = TRUE;
    int m_nIcons = 0;
    BOOL m_bCollapsed = FALSE;
    BOOL m_bResetRowWidth = FALSE;
    HWND m_hWndHost = nullptr;                  // not owned; re-found by handle
    BOOL m_bMenuBackgroundUnderItems = FALSE;

protected:
    void CommonInit();
    UINT SelectionKey() const { return m_nItemID != 0 ? m_nItemID : m_nID; }
    // The category's small-image height (16 without a category).
    int CategorySmallImageHeight() const;
    // The face colour the strip's light and shadow copies were made for.
    COLORREF m_clrImagesFace = (COLORREF)-1;
    BOOL m_bItemCountFromStrip = TRUE;
};

// One item of a gallery (index 0 and up) or one of its control buttons
// (-1 row up, -2 row down, -3 the drop-down).  Checked marks the selected
// item; disabled disables a control button.
class CZUDPRibbonPaletteIcon : public CZUDPRibbonButton {
    DECLARE_DYNCREATE(CZUDPRibbonPaletteIcon)
public:
    CZUDPRibbonPaletteIcon() = default;
    CZUDPRibbonPaletteIcon(CZUDPRibbonPaletteButton* pOwner, int nIndex);
    ~CZUDPRibbonPaletteIcon() override;

    enum { kRowUp = -1, kRowDown = -2, kMenu = -3 };

    // ---- overridden operations, in the element's slot order ----
    CString GetToolTipText() const override;
    CString GetDescription() const override;
    CSize GetRegularSize(CDC* pDC) override;
    CSize GetCompactSize(CDC* pDC) override { return GetRegularSize(pDC); }
    CWnd* GetParentWnd() const override;
    BOOL IsCommandAvailable() const override { return TRUE; }
    BOOL WantsAutoRepeat(int& nPeriod) override;
    BOOL OnAutoRepeat() override;
    void CopyFrom(const CZUDPBaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    BOOL AddToQuickAccessToolbar(CZUDPRibbonQuickAccessToolBar* pToolBar) override;
    UINT GetQuickAccessID() const override;
    BOOL DrawsAsButtonInMenu() const override;
    void OnLButtonDown(CPoint point) override;
    void OnHighlight(BOOL bOn) override;
    void OnClick(CPoint point) override;
    BOOL FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info) override;

    int GetIndex() const { return m_nIndex; }
    CZUDPRibbonPaletteButton* GetOwner() const { return m_pOwner; }
    BOOL IsFirstInRow() const { return m_bIsFirstInRow; }
    BOOL IsLastInRow() const { return m_bIsLastInRow; }
    BOOL IsFirstInColumn() const { return m_bIsFirstInColumn; }
    BOOL IsLastInColumn() const { return m_bIsLastInColumn; }
    BOOL IsItem() const { return m_nIndex >= 0; }

    // ---- fields, in order ----
    int m_nIndex = 0;
    CZUDPRibbonPaletteButton* m_pOwner = nullptr;  // not owned; the owner deletes its icons
    BOOL m_bIsFirstInRow = FALSE;
    BOOL m_bIsLastInRow = FALSE;
    BOOL m_bIsFirstInColumn = FALSE;                // in the first visible row
    BOOL m_bIsLastInColumn = FALSE;                 // in the last visible row
};
