#pragma once
// A ribbon panel: one captioned group of elements inside a category.  The
// panel owns its elements, a default button (what it shows when it has no
// room: it opens the panel as a popup) and a launch button in its caption.
// It computes the widths it can take (its size steps), places its elements
// in columns of up to maxRows or in rows, makes them smaller until they fit
// and collapses to its default button when nothing else fits.  The category
// picks the step; drawing, mouse and keys act on the laid-out elements.
//
// Raw pointers the panel keeps: the category and the menu bar (set by
// their owners, which outlive the panel's use of them), the highlighted
// element (one of the panel's own, cleared by RemoveAll and whenever the
// element is removed) and the palette button the panel is the popup of.
#include "framework/Array.h"
#include "framework/Map.h"
#include "framework/Object.h"
#include "framework/Rect.h"
#include "framework/String.h"
#include "framework/win/WinSdk.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"
#include "ui/ribbon/ZUDPRibbonElements.h"

#include <utility>
#include <vector>

class CCmdTarget;
class CDC;
class CWnd;
class CZUDPPopupMenu;
class CZUDPRibbonCategory;
class CZUDPRibbonCmdUI;
class CZUDPRibbonPaletteButton;
class CZUDPRibbonPanelMenuBar;

class CZUDPRibbonPanel : public CObject {
    DECLARE_DYNCREATE(CZUDPRibbonPanel)
public:
    // A line feed in the name starts the default button's key-tip keys;
    // the icon goes to the default button (destroyed with it when
    // bDestroyIcon is set).
    explicit CZUDPRibbonPanel(LPCTSTR lpszName = nullptr, HICON hIcon = nullptr, BOOL bDestroyIcon = FALSE);
    // The popup host of a gallery button: no name, no icon.
    explicit CZUDPRibbonPanel(CZUDPRibbonPaletteButton* pPaletteButton);
    // Closes the popup of a dropped-down element and deletes the elements.
    ~CZUDPRibbonPanel() override;

    // ---- virtual operations, in slot order ----
    virtual void CopyFrom(CZUDPRibbonPanel& src);
    // A panel of the library's own: its default button runs no command and
    // is kept out of CollectAll.
    virtual BOOL IsSpecialPanel() const { return FALSE; }
    // The default button when shown and hit, else the launch button, else
    // what the first element holding the point answers, else (with
    // bCheckCaption) the default button for a point in the caption.
    virtual CZUDPBaseRibbonElement* HitTest(CPoint point, BOOL bCheckCaption = FALSE);
    // Index of the first element whose non-empty rectangle holds the
    // point; -1 for none.
    virtual int HitTestIndex(CPoint point) const;
    virtual int IndexOf(const CZUDPBaseRibbonElement* pElement) const;
    // An option query derived panels may answer; FALSE here.
    virtual BOOL QueryPanelOption() const { return FALSE; }
    // Fills the size steps for a panel height.
    virtual void ComputeSizeSteps(CDC* pDC, int nHeight);
    virtual void Add(CZUDPBaseRibbonElement* pElement);
    virtual void AddSeparator();
    // -1 appends; an index outside 0..count is refused (FALSE) and the
    // element stays the caller's.  On success the panel owns the element.
    virtual BOOL Insert(CZUDPBaseRibbonElement* pElement, int nIndex);
    virtual BOOL InsertSeparator(int nIndex);
    // Keys in a popup and in key-tip navigation; TRUE when used.
    virtual BOOL HandleKey(UINT nChar);
    // The height the category gives its panels.
    virtual int CalcHeight(CDC* pDC);
    // A second option query derived panels may answer; FALSE here.
    virtual BOOL QueryPanelOptionEx() const { return FALSE; }
    virtual void Draw(CDC* pDC);
    // Places everything inside the rectangle (gallery, menu or ribbon
    // layout).
    virtual void LayOut(CDC* pDC, const CRect& rect);
    // Items stacked as a menu; an empty rectangle asks for the natural
    // size only.
    virtual void LayOutAsMenu(CDC* pDC, const CRect& rect);
    // The drop-down of a gallery button (gallery items, group captions and
    // menu items); laid out by the gallery code, nothing here yet.
    virtual void LayOutAsGallery(CDC* pDC, const CRect& rect);
    virtual void FillCommandStates(CZUDPRibbonCmdUI* pCmdUI, CCmdTarget* pTarget, BOOL bDisableIfNoHandler);
    // TRUE as soon as one element takes the request.
    virtual BOOL AskElements(WPARAM a, LPARAM b, LPARAM c, LPARAM d);
    // Shows the windows of elements that have a rectangle, hides the
    // others, then tells each it was placed.
    virtual void PlaceElementControls(CDC* pDC);
    virtual void ShowElementControls(BOOL bShow);
    virtual void RedrawElement(CZUDPBaseRibbonElement* pElement);
    // A hook for derived panels; does nothing here.
    virtual void OnPanelHook(int nValue) { (void)nValue; }
    virtual void OnUISettingsChanged(BOOL bFlag);
    // Hot tracking; the menu bar's highlight answer when the panel is in
    // one and the highlight changed, else FALSE.
    virtual BOOL OnMouseMove(BOOL bHot, CPoint point);
    // The element pressed on; null when the popup went meanwhile.
    virtual CZUDPBaseRibbonElement* OnMouseDown(CPoint point);
    virtual void OnMouseUp(CPoint point);

    // ---- operations added after the panel's own slots ----
    // The panel shows only its default button.
    virtual BOOL IsCollapsed() const { return !m_btnDefault.m_rect.IsRectEmpty(); }
    // Opens the panel as a popup from a button (null: its default button);
    // the popup, or null when none opened (the button has no window).
    virtual CZUDPPopupMenu* ShowPopup(CZUDPRibbonDefaultPanelButton* pButton = nullptr);

    // ---- elements ----
    // Deletes every element; column alignment comes back on.
    void RemoveAll();
    int GetElementCount() const { return (int)m_arElements.GetSize(); }
    CZUDPBaseRibbonElement* GetElement(int nIndex) const
    {
        return nIndex >= 0 && nIndex < m_arElements.GetSize() ? m_arElements[nIndex] : nullptr;
    }

    // ---- geometry ----
    // The width of the collapsed panel: the default button's large width.
    int GetCollapsedWidth(CDC* pDC);
    // (0, 0) in toolbar mode; else the name's extent plus the margins and,
    // with a launch command, room for the launch button.
    CSize CalcCaptionSize(CDC* pDC);
    // Forgets the size steps and every cached element size.
    void ResetSizes();
    // Shows only the default button, as wide as its large size.
    void CollapseToButton(CDC* pDC);
    // Non-zero when the launch button has a non-empty rectangle.
    BOOL HasLaunchButton() const { return !m_btnLaunch.m_rect.IsRectEmpty(); }
    const CRect& GetLaunchButtonRect() const { return m_btnLaunch.m_rect; }
    const CRect& GetRect() const { return m_rect; }
    const CRect& GetCaptionRect() const { return m_rectCaption; }
    int GetSizeStepCount() const { return (int)m_arSizeSteps.GetSize(); }
    int GetSizeStep(int nIndex) const
    {
        return nIndex >= 0 && nIndex < m_arSizeSteps.GetSize() ? m_arSizeSteps[nIndex] : 0;
    }

    // ---- highlight, focus and searches ----
    // Un-highlights the highlighted element and clears hot.
    void ClearHighlight();
    void SetFocused(CZUDPBaseRibbonElement* pElement);
    CZUDPBaseRibbonElement* GetFocused() const;
    CZUDPBaseRibbonElement* GetHighlighted() const { return m_pHighlighted; }
    CZUDPBaseRibbonElement* GetDroppedDown() const;
    CZUDPBaseRibbonElement* GetPressed() const;
    CZUDPBaseRibbonElement* FirstFocusable() const;
    CZUDPBaseRibbonElement* LastFocusable() const;
    // In a gallery drop-down: the first (last) menu item above the items,
    // else the first (last) item; null when there is neither.
    CZUDPBaseRibbonElement* GalleryFocusable(BOOL bFirst) const;
    CZUDPBaseRibbonElement* FindByID(UINT nID);
    // The element is one of the panel's or inside one of them.
    BOOL Contains(CZUDPBaseRibbonElement* pElement) const;
    void CollectAll(CZUDPRibbonElementArray& elements);
    void CollectByID(UINT nID, CZUDPRibbonElementArray& elements);
    void CollectVisible(CZUDPRibbonElementArray& elements);
    // The menu bar while in a popup, else the category's ribbon, else null.
    CWnd* GetParentWnd() const;
    // In a popup: the element that opened it; else null.
    CZUDPBaseRibbonElement* GetPopupOwnerElement() const;

    // ---- gallery popup (filled by the gallery code) ----
    // The natural size of a gallery popup; (-1, -1) without a gallery.
    CSize CalcGalleryMenuSize();
    CRect GetGalleryViewRect() const;
    void ScrollGallery(int nAmount, BOOL bRelative = TRUE);
    void EnsureGalleryItemVisible(CZUDPBaseRibbonElement* pElement);
    // The gallery items and captions between the menu items, then the
    // menu items, with the separators of the two menu areas.
    void DrawGallery(CDC* pDC, COLORREF clrText);
    CZUDPRibbonPaletteButton* GetPaletteButton() const { return m_pPaletteButton; }

    // ---- owner options ----
    DWORD_PTR GetData() const { return m_dwData; }
    void SetData(DWORD_PTR dwData) { m_dwData = dwData; }
    CZUDPRibbonCategory* GetParentCategory() const { return m_pParentCategory; }
    void SetParentCategory(CZUDPRibbonCategory* pCategory);
    CZUDPRibbonPanelMenuBar* GetParentMenuBar() const { return m_pParentMenuBar; }
    void SetParentMenuBar(CZUDPRibbonPanelMenuBar* pMenuBar) { m_pParentMenuBar = pMenuBar; }
    // Taken between 1 and 64 (a column holds at least one element); the
    // layout bounds the field the same way.
    void SetMaxRows(int nMaxRows);
    int GetMaxRows() const { return m_nMaxRows; }
    void SetAlignByColumns(BOOL bSet = TRUE) { m_bAlignByColumns = bSet; }
    void SetCentreColumns(BOOL bSet = TRUE) { m_bCentreColumns = bSet; }
    void SetEqualColumnWidths(BOOL bSet = TRUE) { m_bEqualColumnWidths = bSet; }
    void SetKeepRowOrder(BOOL bSet = TRUE) { m_bKeepRowOrder = bSet; }
    void SetKeepCaptionWidth(BOOL bSet = TRUE) { m_bKeepCaptionWidth = bSet; }
    void SetStretchElements(BOOL bSet = TRUE) { m_bStretchElements = bSet; }
    void SetToolbarMode(BOOL bSet = TRUE) { m_bToolbarMode = bSet; }
    void SetSingleRow(BOOL bSet = TRUE) { m_bSingleRow = bSet; }
    void SetMenuMode(BOOL bSet = TRUE) { m_bMenuMode = bSet; }
    void SetMenuImageBar(BOOL bSet = TRUE) { m_bMenuImageBar = bSet; }
    void SetNavigateMarkedOnly(BOOL bSet = TRUE) { m_bNavigateMarkedOnly = bSet; }
    CZUDPRibbonDefaultPanelButton& GetDefaultButton() { return m_btnDefault; }
    CZUDPRibbonLaunchButton& GetLaunchButton() { return m_btnLaunch; }

    // The next command id of a default button: counts down from -10 and
    // never hands out -102..-108.
    static UINT NextDefaultButtonID();
    // The id the next default button gets (tests set it to reach the gap).
    static int s_nNextDefaultButtonID;

    // ---- fields, in order ----
    CString m_strName;                    // caption text
    CRect m_rect;                         // in the parent window
    DWORD_PTR m_dwData = 0;               // the owner's value (pointer-sized)
    CZUDPRibbonCategory* m_pParentCategory = nullptr;
    CZUDPRibbonPanelMenuBar* m_pParentMenuBar = nullptr;  // set while shown in a popup
    CArray<int, int> m_arSizeSteps;       // widths, widest first; the last is the collapsed width
    CMap<int, int, int, int> m_mapWrapWidths{10};  // row layout: used width + xMargin -> wrap width
    int m_nSizeIndex = 0;                 // the step the category chose
    int m_nUsedWidth = 0;                 // taken by the elements at the last layout
    int m_nRowCount = 0;                  // rows of the last row layout
    int m_nXMargin = 4;
    int m_nYMargin = 2;
    CZUDPRibbonDefaultPanelButton m_btnDefault;
    CZUDPRibbonLaunchButton m_btnLaunch;
    BOOL m_bCaptionVisible = FALSE;       // elements shown (not collapsed)
    BOOL m_bCollapseRequested = FALSE;    // the next layout collapses
    BOOL m_bIsHighlighted = FALSE;        // hot: the mouse is over the panel
    BOOL m_bComputingSizeSteps = FALSE;
    CZUDPBaseRibbonElement* m_pHighlighted = nullptr;  // hot or keyboard-selected element
    BOOL m_bAlignByColumns = TRUE;
    BOOL m_bCentreColumns = FALSE;
    BOOL m_bMenuMode = FALSE;
    BOOL m_bMenuImageBar = FALSE;
    BOOL m_bToolbarMode = FALSE;
    BOOL m_bSingleRow = FALSE;
    CRect m_rectCaption;
    BOOL m_bEqualColumnWidths = FALSE;
    int m_nMaxRows = 3;
    BOOL m_bStretchElements = FALSE;
    CZUDPRibbonPaletteButton* m_pPaletteButton = nullptr;  // the gallery this panel is the popup of
    CRect m_rectGalleryTop;
    CRect m_rectGalleryBottom;
    HWND m_hwndGalleryScrollBar = nullptr;  // kept as a handle: the popup owns the bar
    int m_nGalleryOffset = 0;             // gallery scroll; in menu mode the first visible item
    BOOL m_bGalleryFitToRect = FALSE;
    BOOL m_bMenuOverflow = FALSE;
    BOOL m_bKeepCaptionWidth = FALSE;
    BOOL m_bKeepRowOrder = FALSE;
    BOOL m_bNavigateMarkedOnly = FALSE;
    CZUDPRibbonElementArray m_arElements; // owned

protected:
    void CommonInit(LPCTSTR lpszName);
    // The panel is one of its category's panels (a popup's copy is not).
    BOOL ShownByCategory() const;
    // Elements came or went: the category and its bar lay out again.
    void OnElementsChanged();
    // The two ribbon layouts; both end in FinishLayout or a collapse.
    void LayOutColumns(CDC* pDC, const CSize& sizeCaption, int nAvailWidth, int nAvailHeight, int nCollapsedWidth);
    void LayOutRows(CDC* pDC, const CSize& sizeCaption, int nAvailWidth, int nAvailHeight, int nCollapsedWidth);
    void FinishLayout(CDC* pDC, const CSize& sizeCaption, int nAvailWidth, int nCollapsedWidth);
    // One shrink step of the column layout; FALSE when nothing changed.
    // pnExtraReduced receives the element that gave up width of its own
    // (its sizes changed without a change of mode), else -1.
    // columnCounts holds (left edge, elements in that column).
    typedef std::vector<std::pair<int, int>> ColumnCounts;
    BOOL ShrinkColumns(CDC* pDC, ColumnCounts& columnCounts, int* pnExtraReduced);

    // While the size steps are measured the caption and the collapsed
    // width stay the same from one trial layout to the next.
    CSize m_sizeStepsCaption;
    int m_nStepsCollapsedWidth = 0;
    // Element sizes by mode (four slots an element), kept over the trial
    // layouts of one size-step measurement.
    std::vector<CSize> m_stepSizes;
    std::vector<char> m_stepSizeKnown;

public:
    // Set to TRUE by the destructor while an element handler runs: a
    // handler may delete the panel itself (a command that rebuilds the
    // category), and the caller must not touch the panel after it.
    // Watches nest; each one restores the one before it when it ends.
    class DeletionWatch {
    public:
        explicit DeletionWatch(CZUDPRibbonPanel& panel) : m_panel(panel), m_pOuter(panel.m_pbDeleted)
        {
            panel.m_pbDeleted = &m_bDeleted;
        }
        ~DeletionWatch()
        {
            if (!m_bDeleted)
                m_panel.m_pbDeleted = m_pOuter;
            else if (m_pOuter != nullptr)
                *m_pOuter = TRUE;
        }
        BOOL IsDeleted() const { return m_bDeleted; }
        DeletionWatch(const DeletionWatch&) = delete;
        DeletionWatch& operator=(const DeletionWatch&) = delete;

    private:
        CZUDPRibbonPanel& m_panel;
        BOOL* m_pOuter;
        BOOL m_bDeleted = FALSE;
    };

private:
    // The hot tracking of OnMouseMove, with the left button's state given.
    BOOL TrackMouse(BOOL bHot, CPoint point, BOOL bButtonDown);

    BOOL* m_pbDeleted = nullptr;  // the innermost watch's flag; restored when the watch ends
};
