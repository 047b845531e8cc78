#pragma once
// A ribbon category: one tab page of the ribbon, a row of panels under its
// tab, with two scroll buttons that appear when even the collapsed panels do
// not fit.  The category owns its panels, its tab, its scroll buttons, two
// image strips its elements draw by index and a list of elements that
// belong to it without sitting in a panel.
//
// Its main work is the reduction: for the width the ribbon gives it, it
// picks one size step of every panel so that the row fits, in a fixed order,
// and places the panels left to right; when not even the collapsed widths
// fit, every panel collapses and the row scrolls.
#include "framework/Array.h"
#include "framework/Object.h"
#include "framework/Rect.h"
#include "framework/String.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"
#include "ui/ribbon/ZUDPRibbonElements.h"

class CDC;
class CCmdTarget;
class CZUDPRibbonBar;
class CZUDPRibbonCmdUI;
class CZUDPRibbonPanel;
class CZUDPRibbonPanelMenuBar;

typedef CArray<CZUDPRibbonPanel*, CZUDPRibbonPanel*> CZUDPRibbonPanelArray;

class CZUDPRibbonCategory : public CObject {
    DECLARE_DYNCREATE(CZUDPRibbonCategory)
public:
    // An empty category: no ribbon, no name, no images.
    CZUDPRibbonCategory();
    // Images are loaded when their resource ids are non-zero; a zero size
    // keeps the strip's own.  A line feed in the name starts the tab's keys.
    CZUDPRibbonCategory(CZUDPRibbonBar* pBar, LPCTSTR lpszName, UINT nSmallImagesResID, UINT nLargeImagesResID,
                        CSize sizeSmallImage = CSize(16, 16), CSize sizeLargeImage = CSize(32, 32));
    // Panels and own elements are deleted; the bar forgets the category.
    ~CZUDPRibbonCategory() override;

    // ---- virtual operations, in slot order ----
    void Serialize(CArchive& ar) override;
    // Chooses each panel's size step for the width of m_rect and places
    // the panels; redone only when the width or the top changed.
    virtual void RecalcLayout(CDC* pDC);
    virtual void Draw(CDC* pDC);
    virtual void CancelMouseState();
    // The element that wants auto-repeat (a scroll button) or the result
    // of the panel under the point.
    virtual CZUDPBaseRibbonElement* OnLButtonDown(CPoint point);
    virtual void OnLButtonUp(CPoint point);
    // The hot scroll button, else the panel that lost the hot state.
    virtual CObject* OnMouseMove(CPoint point);
    virtual void FillCommandStates(CZUDPRibbonCmdUI* pCmdUI, CCmdTarget* pTarget, BOOL bDisableIfNoHandler);
    virtual BOOL AskPanels(WPARAM a, LPARAM b, LPARAM c, LPARAM d);
    // Image nIndex of a strip for an element (greyed when the element is
    // disabled), centred in the rectangle with bCenter (never left of or
    // above it); FALSE for an index the strip does not hold.
    virtual BOOL DrawImage(CDC* pDC, CRect rect, CZUDPBaseRibbonElement* pElement, BOOL bLarge, int nIndex,
                           BOOL bCenter);
    virtual void CopyFrom(CZUDPRibbonCategory& src);
    virtual void OnOwnerHook(int nValue) { (void)nValue; }
    virtual void OnUISettingsChanged(BOOL bFlag);
    // Moves the panel row by nAmount pixels (0: the default step); TRUE
    // when the position changed.
    virtual BOOL Scroll(BOOL bLeft, int nAmount = 0);
    virtual void PositionPanels(CDC* pDC);
    virtual void PositionPanelsStacked(CDC* pDC);
    virtual BOOL HandleKey(UINT nChar);

    // ---- added after the category's own slots ----
    // The panel holding the element, as the elements ask for it.
    virtual CZUDPRibbonPanel* FindPanelWithElement(const CZUDPBaseRibbonElement* pElement) const
    {
        return FindPanelOf(pElement);
    }

    // ---- operations ----
    void SetName(LPCTSTR lpszName);
    const CString& GetName() const { return m_strName; }
    void SetActive(BOOL bActive = TRUE);
    BOOL IsActive() const { return m_bIsActive; }
    // Shows (TRUE) or minimizes (FALSE) the ribbon and lays the frame out.
    void SetRibbonExpanded(BOOL bExpand);

    // Adds a panel at the end; the category owns it from then on.  Null
    // for a null name.
    CZUDPRibbonPanel* AddPanel(LPCTSTR lpszName, HICON hIcon = nullptr, BOOL bDestroyIcon = FALSE);
    // Takes a panel made by the caller.
    void AddPanel(CZUDPRibbonPanel* pPanel);
    int GetPanelCount() const { return (int)m_arPanels.GetSize(); }
    CZUDPRibbonPanel* GetPanel(int nIndex) const;
    int GetPanelIndex(const CZUDPRibbonPanel* pPanel) const;
    // Deletes the panel at the index; FALSE outside the list.
    BOOL RemovePanel(int nIndex);
    void RemoveAllPanels();
    // Own elements that sit in no panel; the category owns them.
    void AddElement(CZUDPBaseRibbonElement* pElement);
    int GetElementCount() const { return (int)m_arElements.GetSize(); }

    // Reduction order of the owner: panel indexes; an index followed by -1
    // collapses that panel at once.  Kept as given; the layout reads only
    // the first kMaxCollapseOrder entries.
    void SetCollapseOrder(const CArray<int, int>& order);
    enum { kMaxCollapseOrder = 1024 };

    BOOL FitsWidth(int nAvailable);
    void UpdateScrollButtons();
    // Scrolls until the element (or its collapsed panel) is in view.
    void EnsureVisible(CZUDPBaseRibbonElement* pElement);

    CZUDPBaseRibbonElement* HitTest(CPoint point, BOOL bCheckPanelCaption = FALSE) const;
    int HitTestIndex(CPoint point) const;
    CZUDPRibbonPanel* PanelFromPoint(CPoint point) const;
    CZUDPBaseRibbonElement* ScrollButtonFromPoint(CPoint point) const;
    // Hot state to the panel under the mouse; the panel that lost it.
    CZUDPRibbonPanel* HighlightPanel(CZUDPRibbonPanel* pPanel, CPoint point);

    CZUDPBaseRibbonElement* FindElementByCommandId(UINT nID, BOOL bSkipOwnElements = FALSE) const;
    CZUDPRibbonPanel* FindPanelOf(const CZUDPBaseRibbonElement* pElement) const;
    void CollectAll(CZUDPRibbonElementArray& elements);
    void CollectByID(UINT nID, CZUDPRibbonElementArray& elements);
    void CollectVisible(CZUDPRibbonElementArray& elements);
    CZUDPBaseRibbonElement* GetDroppedDown() const;
    CZUDPBaseRibbonElement* GetDroppedDownElement() const { return GetDroppedDown(); }
    CZUDPBaseRibbonElement* GetFocused() const;
    CZUDPBaseRibbonElement* FirstFocusable();
    CZUDPBaseRibbonElement* LastFocusable();

    int CalcPanelHeight(CDC* pDC);
    void ResetPanelSizes();
    // A panel or element came or went: the sizes are measured again and the
    // bar lays itself out and redraws from the message loop.
    void OnContentsChanged();

    // The ribbon bar that shows the category.
    CZUDPRibbonBar* GetParentRibbonBar() const { return m_pParentRibbonBar; }
    // The bar keeps the category in its list and clears this reference
    // when it goes first.
    void SetParentRibbonBar(CZUDPRibbonBar* pBar);
    CZUDPRibbonPanelMenuBar* GetParentMenuBar() const { return m_pParentMenuBar; }
    void SetParentMenuBar(CZUDPRibbonPanelMenuBar* pMenuBar) { m_pParentMenuBar = pMenuBar; }
    // The tab's key-tip letters.
    const CString& GetKeys() const { return m_Tab.GetKeys(); }
    void SetKeys(LPCTSTR lpszKeys) { m_Tab.SetKeys(lpszKeys); }
    CZUDPRibbonTab& GetTab() { return m_Tab; }
    const CRect& GetTabRect() const { return m_Tab.m_rect; }
    int GetContextColor() const { return m_Tab.m_nContextColor; }
    const CRect& GetRect() const { return m_rect; }
    void SetRect(const CRect& rect) { m_rect = rect; }
    int GetScrollOffset() const { return m_nScrollOffset; }
    int GetTotalCollapsedWidth() const { return m_nTotalCollapsedWidth; }

    // ---- the images the category's elements draw by index ----
    CSize GetImageSize(BOOL bLarge) const;
    int GetImageCount(BOOL bLarge) const;
    CZUDPToolBarImages& GetImages(BOOL bLarge) { return bLarge ? m_largeImages : m_smallImages; }

    enum { kDefaultScrollStep = 50, kScrollButtonWidth = 13 };

    // ---- fields, in order ----
    CString m_strName;                  // tab text without mnemonic ampersands
    BOOL m_bIsActive = FALSE;
    BOOL m_bOwnerFlag = TRUE;           // copied, not read here
    BOOL m_bStackedLayout = FALSE;      // panels one under another at full width
    CZUDPRibbonPanelArray m_arPanels;   // owned
    CZUDPRibbonBar* m_pParentRibbonBar = nullptr;
    CZUDPRibbonPanelMenuBar* m_pParentMenuBar = nullptr;  // set while shown in a popup
    BOOL m_bMouseIsPressed = FALSE;     // a panel took the last left press
    CRect m_rect;                       // the panels' area
    CZUDPRibbonTab m_Tab;
    CZUDPRibbonCategoryScroll m_ScrollLeft;
    CZUDPRibbonCategoryScroll m_ScrollRight;
    int m_nScrollOffset = 0;
    int m_nOwnerValue1 = 0;             // copied, not read here
    int m_nOwnerValue2 = 0;
    int m_nLastCategoryWidth = -1;      // -1: the next layout reduces again
    int m_nLastCategoryOffsetY = 0;
    int m_nTotalCollapsedWidth = -1;    // -1: not computed
    CArray<int, int> m_arCollapseOrder;
    int m_nActivationTime = -1;         // clock at activation, -1 while inactive
    CZUDPToolBarImages m_smallImages;
    CZUDPToolBarImages m_largeImages;
    CZUDPRibbonElementArray m_arElements;  // owned, in no panel

    // Where the visual manager draws the caption of the category's
    // context group.
    CRect m_rectContextCaption;

private:
    void CommonInit(CZUDPRibbonBar* pBar, LPCTSTR lpszName, UINT nSmallImagesResID, UINT nLargeImagesResID,
                    CSize sizeSmallImage, CSize sizeLargeImage);
    CWnd* GetLayoutWnd() const;
    void RedrawRect(const CRect& rect) const;
    // Every panel at its widest step again, with the caption width kept
    // free.
    void ResetReduction();
    void ReduceByOwnerOrder(int nAvailable, BOOL& bFits);
    void ReduceByDefaultOrder(int nAvailable);
    void CollapseAll();
    int ScrollButtonWidth() const;
};
