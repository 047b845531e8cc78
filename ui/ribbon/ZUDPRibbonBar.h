#pragma once
// The ribbon bar, its categories (tabs) and panels.  This version holds the
// fields the visual manager's ribbon and frame drawing read; the ribbon
// subsystem completes them.
#include "ui/commandbars/ZUDPControlBar.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

class CZUDPPopupMenu;
class CZUDPRibbonBar;
class CZUDPRibbonCategory;
class CZUDPRibbonDefaultPanelButton;

class CZUDPRibbonCategory : public CObject {
    DECLARE_DYNCREATE(CZUDPRibbonCategory)
public:
    CZUDPRibbonCategory() = default;

    // The ribbon bar that shows the category.
    CZUDPRibbonBar* GetParentRibbonBar() const { return m_pParentRibbonBar; }
    void SetParentRibbonBar(CZUDPRibbonBar* pBar) { m_pParentRibbonBar = pBar; }
    const CString& GetKeys() const { return m_strKeys; }
    void SetKeys(LPCTSTR lpszKeys) { m_strKeys = lpszKeys != nullptr ? lpszKeys : ""; }
    // The panel that holds the element, null when none does.
    virtual CZUDPRibbonPanel* FindPanelWithElement(const CZUDPBaseRibbonElement* pElement) const
    {
        (void)pElement;
        return nullptr;
    }
    // The element of the category that is dropped down, null when none.
    virtual CZUDPBaseRibbonElement* GetDroppedDownElement() const { return nullptr; }

    CZUDPRibbonBar* m_pParentRibbonBar = nullptr;
    CString m_strKeys;                // key-tip letters of the tab
    CRect m_rectTab;                  // the category's tab
    int m_nContextColor = 0;          // 0 none, 1-7 the context colours
    CRect m_rectContextCaption;       // the caption of its context group

    // ---- the images the category's elements draw by index ----
    // The size of one image of the large or the small strip.
    CSize GetImageSize(BOOL bLarge) const;
    int GetImageCount(BOOL bLarge) const;
    CZUDPToolBarImages& GetImages(BOOL bLarge) { return bLarge ? m_largeImages : m_smallImages; }
    // Draws image nIndex of a strip for an element (greyed when the element
    // is disabled), centred in the rectangle with bCenter (never left of or
    // above it); FALSE for an index the strip does not hold.
    BOOL DrawImage(CDC* pDC, CRect rect, CZUDPBaseRibbonElement* pElement, BOOL bLarge, int nIndex, BOOL bCenter);

    CZUDPToolBarImages m_smallImages;
    CZUDPToolBarImages m_largeImages;
};

class CZUDPRibbonBar : public CZUDPControlBar {
    DECLARE_DYNCREATE(CZUDPRibbonBar)
public:
    CZUDPRibbonBar() = default;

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

    // The bar replaces the frame's caption (it draws the caption itself).
    BOOL IsReplaceFrameCaption() const { return m_bReplaceFrameCaption; }
    // The bar shows only its tabs (minimized mode).
    BOOL IsMinimizedMode() const { return (m_dwHideFlags & kHideElements) != 0; }

    enum { kHideElements = 0x1 };

    BOOL m_bReplaceFrameCaption = FALSE;
    DWORD m_dwHideFlags = 0;
    int m_nTabSeparatorStrength = 0;  // 0-100: how strongly the tab separators show

    // The element of the bar (tab row, quick access) that is dropped down,
    // null when none.
    virtual CZUDPBaseRibbonElement* GetDroppedDownElement() const { return nullptr; }
    // Hides the key tips shown on the bar.
    virtual void HideKeyTips() {}
};

// The bar of a panel shown as a popup menu.
class CZUDPRibbonPanelMenuBar : public CZUDPPopupMenuBar {
    DECLARE_DYNCREATE(CZUDPRibbonPanelMenuBar)
public:
    CZUDPRibbonPanelMenuBar() = default;

    // The ribbon that owns the content.
    CZUDPRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
    // The panel is laid out as a menu (items stacked like menu items).
    BOOL IsMenuMode() const { return m_bMenuMode; }
    void SetMenuMode(BOOL bSet = TRUE) { m_bMenuMode = bSet; }
    // The element of the content that is a copy of pSource (or holds one);
    // null when none.
    virtual CZUDPBaseRibbonElement* FindCopyOf(CZUDPBaseRibbonElement* pSource) const
    {
        (void)pSource;
        return nullptr;
    }

    CZUDPRibbonPanel* m_pPanel = nullptr; // the panel shown (null: none)
    CZUDPRibbonCategory* m_pCategory = nullptr;  // shown instead of the panel (null: none)
    CZUDPRibbonBar* m_pRibbonBar = nullptr;
    BOOL m_bMenuMode = FALSE;
};
