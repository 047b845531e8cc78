#pragma once
// The ribbon elements that the visual manager draws beside plain buttons:
// a category's tab and scroll buttons, a panel's launch button and the
// button that stands for a collapsed panel, the caption buttons of a ribbon
// that replaces the frame caption, and a gallery's palette icon.  This
// version holds what their drawing reads; the ribbon subsystem gives them
// their layout and behaviour.
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"

class CZUDPRibbonCategory;

// A row of elements that share one image strip of their own (the tab-row
// elements and the quick-access toolbar build on it).  The group owns its
// elements and passes its parents and the searches on to them.
class CZUDPRibbonElementGroup : public CZUDPBaseRibbonElement {
    DECLARE_DYNCREATE(CZUDPRibbonElementGroup)
public:
    CZUDPRibbonElementGroup() = default;
    ~CZUDPRibbonElementGroup() override;

    // The element takes the group's category and the group as its parent
    // group and goes to the end; the group owns it from then on.
    void AddElement(CZUDPBaseRibbonElement* pElement);
    // Deletes the last nCount elements (all of them for -1).
    void RemoveLastElements(int nCount = -1);
    int GetCount() const { return (int)m_arElements.GetSize(); }
    CZUDPBaseRibbonElement* GetElement(int nIndex) const
    {
        return nIndex >= 0 && nIndex < m_arElements.GetSize() ? m_arElements[nIndex] : nullptr;
    }
    // The group's own images (empty: the elements use their category's).
    CZUDPToolBarImages& GetImages() { return m_images; }
    BOOL HasImages() const { return m_images.GetCount() > 0; }
    // The size of one of the group's images; (0, 0) without images.
    CSize GetGroupImageSize() const;
    // Draws the group's image nIndex into a rectangle; FALSE for an index
    // the strip does not hold.
    BOOL DrawGroupImage(CDC* pDC, int nIndex, const CRect& rectImage);

    CSize GetRegularSize(CDC* pDC) override;
    void OnDraw(CDC* pDC) override;
    void OnAfterChangeRect(CDC* pDC) override;
    void SetParentWnd(CWnd* pWnd) override;
    void SetParentCategory(CZUDPRibbonCategory* pCategory) override;
    void SetParentMenuBar(CZUDPRibbonPanelMenuBar* pMenuBar) override;
    CZUDPBaseRibbonElement* HitTest(CPoint point) override;
    CZUDPBaseRibbonElement* FindByElement(CZUDPBaseRibbonElement* pElement) override;
    CZUDPBaseRibbonElement* FindByID(UINT nID) override;
    CZUDPBaseRibbonElement* FindByData(DWORD_PTR dwData) override;
    CZUDPBaseRibbonElement* FindBySourceElement(CZUDPBaseRibbonElement* pSource) override;
    CZUDPBaseRibbonElement* GetPressedElement() override;
    CZUDPBaseRibbonElement* GetDroppedDownElement() override;
    CZUDPBaseRibbonElement* GetHighlightedElement() override;
    CZUDPBaseRibbonElement* GetFocusedElement() override;
    void CollectByID(UINT nID, CZUDPRibbonElementArray& elements) override;
    void CollectVisible(CZUDPRibbonElementArray& elements) override;
    void CollectByName(LPCTSTR lpszName, CZUDPRibbonElementArray& elements) override;
    void CollectAll(CZUDPRibbonElementArray& elements) override;
    void AddCommandToList(CList<UINT, UINT>& commands) override;
    void ClosePopupMenu() override;
    BOOL IsTabStop() const override { return FALSE; }

    // The look of the row the group's elements form, which decides the
    // extra width a button asks for at each place in the row (1, 2 or
    // another value); set by the code that builds the group.
    int GetGroupStyle() const { return m_nGroupStyle; }
    void SetGroupStyle(int nStyle) { m_nGroupStyle = nStyle; }

    CZUDPRibbonElementArray m_arElements;
    CZUDPToolBarImages m_images;
    int m_nGroupStyle = 0;
};

// The element group services by their library names.
void AddElementToRibbonGroup(CZUDPRibbonElementGroup* pGroup, CZUDPBaseRibbonElement* pElement);
CSize GetRibbonGroupImageSize(const CZUDPRibbonElementGroup* pGroup);

// The tab by which a category is chosen.  Its parent category is the
// category that embeds it.
class CZUDPRibbonTab : public CZUDPBaseRibbonElement {
    DECLARE_DYNCREATE(CZUDPRibbonTab)
public:
    CZUDPRibbonTab() = default;
    ~CZUDPRibbonTab() override = default;

    // The category's name when m_bNameTooltip is set, else empty.
    CString GetToolTipText() const override;
    CSize GetRegularSize(CDC*) override { return CSize(0, 0); }
    // The context colour and the second value; not the tooltip switch.
    void CopyFrom(const CZUDPBaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    // The tab grown by 10 pixels each way, redrawn in the ribbon.
    void Redraw() override;
    CRect GetKeyTipRect(CDC* pDC, BOOL bIsMenu) override;
    BOOL OnKeyTip(BOOL bIsMenu) override;
    BOOL IsTopLevel() const override { return FALSE; }
    void OnLButtonDown(CPoint point) override;
    void OnLButtonDblClk(CPoint point) override;
    BOOL FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info) override;
    // Keeps m_pCategory with the parent category.
    void SetParentCategory(CZUDPRibbonCategory* pCategory) override;

    BOOL m_bNameTooltip = FALSE;   // the tooltip shows the category name
    int m_nContextColor = 0;       // 1-7: a context colour; other values: the plain tab
    int m_nExtraValue = 0;         // copied with the tab, not read here
    CZUDPRibbonCategory* m_pCategory = nullptr;  // the category it opens (= the parent category)

private:
    // The name measured as the tab draws it, in rect.
    CRect CalcTextRect(CDC* pDC, CRect rect) const;
};

// The button that scrolls a category's panels left or right.
class CZUDPRibbonCategoryScroll : public CZUDPRibbonButton {
    DECLARE_DYNCREATE(CZUDPRibbonCategoryScroll)
public:
    CZUDPRibbonCategoryScroll() = default;
    ~CZUDPRibbonCategoryScroll() override = default;

    BOOL WantsAutoRepeat(int& nPeriod) override
    {
        (void)nPeriod;
        return TRUE;
    }
    // One step of the category's scroll; FALSE while the button is hidden.
    BOOL OnAutoRepeat() override;
    void CopyFrom(const CZUDPBaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    // Hot while the point is over the button.
    void OnMouseMove(CPoint point) override;
    void OnClick(CPoint point) override;

    BOOL m_bIsLeft = FALSE;
};

// The small button in a panel's caption that opens the panel's dialog.
// The panel places it and points it at itself at every layout; without a
// panel it is an ordinary ribbon button.
class CZUDPRibbonLaunchButton : public CZUDPRibbonButton {
    DECLARE_DYNCREATE(CZUDPRibbonLaunchButton)
public:
    CZUDPRibbonLaunchButton() = default;
    ~CZUDPRibbonLaunchButton() override = default;

    // (0, 0) in a panel, which gives the button its rectangle.
    CSize GetRegularSize(CDC* pDC) override;
    CZUDPRibbonPanel* GetParentPanel() const override;
    void OnDraw(CDC* pDC) override;
    // The tip hangs below the button, flush with the panel's right edge.
    CRect GetKeyTipRect(CDC* pDC, BOOL bIsMenu) override;
    BOOL FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info) override;
    void OnClick(CPoint point) override;

    CZUDPRibbonPanel* m_pPanel = nullptr;  // the panel whose caption shows it
};

// The button shown in place of a panel that has no room: the panel's icon
// and name; it opens the panel as a popup.
class CZUDPRibbonDefaultPanelButton : public CZUDPRibbonButton {
    DECLARE_DYNCREATE(CZUDPRibbonDefaultPanelButton)
public:
    explicit CZUDPRibbonDefaultPanelButton(CZUDPRibbonPanel* pPanel = nullptr) : m_pPanel(pPanel) {}
    // With the destroy flag the icon goes with the button.
    ~CZUDPRibbonDefaultPanelButton() override;

    // Empty while the panel is expanded (the button has no rectangle).
    CString GetToolTipText() const override;
    // 16 x 16 either way, times the DPI scale.
    CSize GetImageSize(int nForm) const override;
    void DrawImage(CDC* pDC, int nForm, const CRect& rectImage) override;
    CZUDPRibbonPanel* GetParentPanel() const override { return m_pPanel; }
    // Opens the panel as a popup.
    LRESULT OpenMenu() override;
    BOOL IsCommandAvailable() const override { return TRUE; }
    void CopyFrom(const CZUDPBaseRibbonElement& src) override;
    // Not listed for a special panel.
    int AddToListBox(CListBox* pListBox, BOOL bDeep) override;
    void DrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsHighlighted,
                    BOOL bIsSelected) override;
    void OnDraw(CDC* pDC) override;
    // Opens the popup of a collapsed panel (or from a quick-access copy)
    // with its first element selected.
    BOOL OnKeyTip(BOOL bIsMenu) override;
    void OnLButtonDown(CPoint point) override;
    BOOL FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info) override;
    BOOL IsDefaultPanelButton() const override { return TRUE; }
    void OnClick(CPoint point) override;

    // The panel's icon; with bDestroy the button destroys it.
    void SetIcon(HICON hIcon, BOOL bDestroy);
    HICON GetIcon() const { return m_hIcon; }

    HICON m_hIcon = nullptr;
    BOOL m_bDestroyIcon = FALSE;
    CZUDPRibbonPanel* m_pPanel = nullptr;  // the owning panel
};

// Minimize, restore or close of a maximized MDI child shown at the end of
// the ribbon's tab row (or the caption buttons of a ribbon that replaces the
// frame caption), by its system command (SC_...).  A release on the pressed
// button posts the command to its target window.
class CZUDPRibbonCaptionButton : public CZUDPRibbonButton {
    DECLARE_DYNCREATE(CZUDPRibbonCaptionButton)
public:
    explicit CZUDPRibbonCaptionButton(UINT nID = 0, HWND hWndTarget = nullptr) : m_hWndTarget(hWndTarget)
    {
        SetID(nID);
    }

    // A menu-size cell (SM_CXMENUSIZE x SM_CYMENUSIZE) in either form.
    CSize GetRegularSize(CDC* pDC) override;
    CSize GetCompactSize(CDC* pDC) override { return GetRegularSize(pDC); }
    // Never listed among the commands.
    int AddToListBox(CListBox* pListBox, BOOL bDeep) override
    {
        (void)pListBox;
        (void)bDeep;
        return -1;
    }
    void OnDraw(CDC* pDC) override;
    BOOL IsTopLevel() const override { return FALSE; }
    void OnLButtonUp(CPoint point) override;

    // The window that receives the command; null: the ribbon's frame.  A
    // target that is no longer a window receives nothing.
    HWND GetTarget() const { return m_hWndTarget; }
    void SetTarget(HWND hWnd) { m_hWndTarget = hWnd; }

    HWND m_hWndTarget = nullptr;
};

// A caption inside a panel, or a section heading inside a popup menu.  It
// holds no command and never takes the focus.  A multi-line label wraps its
// text into the height of two large images of its category; the option is
// kept in the element's always-large flag.
class CZUDPRibbonLabel : public CZUDPRibbonButton {
    DECLARE_DYNCREATE(CZUDPRibbonLabel)
public:
    CZUDPRibbonLabel() = default;
    explicit CZUDPRibbonLabel(LPCTSTR lpszText, BOOL bIsMultiLine = FALSE);

    // ---- overridden operations, in the element's slot order ----
    CSize GetRegularSize(CDC* pDC) override { return GetIntermediateSize(pDC); }
    CSize GetCompactSize(CDC* pDC) override { return GetIntermediateSize(pDC); }
    // The text size plus twice the margin: (3, 3) in a menu, else (2, 4).
    CSize GetIntermediateSize(CDC* pDC) override;
    BOOL IsTabStop() const override { return FALSE; }
    BOOL IsCommandAvailable() const override { return FALSE; }
    // Labels are never listed for customization: -1.
    int AddToListBox(CListBox*, BOOL) override { return -1; }
    void OnDraw(CDC* pDC) override;
    void OnCalcTextSize(CDC* pDC) override;
    BOOL CanBeStretched() override { return FALSE; }
    BOOL FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info) override;

    BOOL IsMultiLine() const { return m_bAlwaysLarge; }
    void SetMultiLine(BOOL bSet = TRUE) { m_bAlwaysLarge = bSet; }

    // The margin around the text in the element's current setting.
    CSize GetLabelMargin() const;
};

// The line between groups of elements: a vertical line between the columns
// of a panel, a horizontal one in a popup menu, a short bar on the
// quick-access toolbar.  It is a column break for the panel's layout.
class CZUDPRibbonSeparator : public CZUDPBaseRibbonElement {
    DECLARE_DYNCREATE(CZUDPRibbonSeparator)
public:
    explicit CZUDPRibbonSeparator(BOOL bIsHorizontal = FALSE) : m_bIsHorizontal(bIsHorizontal) {}

    // ---- overridden operations, in the element's slot order ----
    CSize GetRegularSize(CDC*) override { return CSize(4, 4); }
    BOOL IsSeparator() const override { return TRUE; }
    BOOL IsTabStop() const override { return FALSE; }
    // The element's fields and the orientation.
    void CopyFrom(const CZUDPBaseRibbonElement& src) override;
    // Always listed, as " <Separator>", with the separator as item data.
    int AddToListBox(CListBox* pListBox, BOOL bDeep) override;
    void DrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsHighlighted,
                    BOOL bIsSelected) override;
    void OnDraw(CDC* pDC) override;
    // A separator in a button's drop-down lies across the menu.
    void OnAddedToParentMenu(CZUDPRibbonButton* pParentButton) override;

    BOOL IsHorizontal() const { return m_bIsHorizontal; }
    void SetHorizontal(BOOL bSet = TRUE) { m_bIsHorizontal = bSet; }

    BOOL m_bIsHorizontal = FALSE;
};

// The gallery and its icons.
#include "ui/ribbon/ZUDPRibbonGallery.h"
