#pragma once
#include "ui/ribbon/ZUDPBaseRibbonElement.h"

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

// The gallery builds on the ribbon button declared above.
#include "ui/ribbon/ZUDPRibbonGallery.h"
