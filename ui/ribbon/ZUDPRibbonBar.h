#pragma once
// The ribbon bar, its categories (tabs) and panels.  This version holds the
// fields the visual manager's ribbon and frame drawing read; the ribbon
// subsystem completes them.
#include "ui/commandbars/ZUDPControlBar.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

class CZUDPPopupMenu;
class CZUDPRibbonBar;
class CZUDPRibbonCategory;
class CZUDPRibbonDefaultPanelButton;

class CZUDPRibbonBar : public CZUDPControlBar {
    DECLARE_DYNCREATE(CZUDPRibbonBar)
public:
    CZUDPRibbonBar() = default;
    // Categories that still point at the bar lose that reference.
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
    // Hides the key tips shown on the bar.
    virtual void HideKeyTips() {}

    // ---- what categories and tabs ask of the bar ----
    CZUDPRibbonCategory* GetActiveCategory() const { return m_pActiveCategory; }
    // Makes the category the selected tab (the old one is deactivated);
    // FALSE for null or the category already active.
    BOOL SetActiveCategory(CZUDPRibbonCategory* pCategory);
    // Key-tip navigation: level -1 off, 0 the tabs, 1 inside a category or
    // a panel (the source).  Entering needs the key tips switched on.
    BOOL EnterKeyTipMode(CObject* pSource, BOOL bTakeFocus = FALSE);
    void LeaveKeyTipMode(BOOL bFocusToFrame = TRUE);
    // One navigation level back: from a category or panel to the tabs,
    // from the tabs out of key-tip mode.
    void StepBackKeyTip();
    int GetKeyTipLevel() const { return m_nKeyTipLevel; }
    CObject* GetKeyTipSource() const { return m_pKeyTipSource; }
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
    HWND m_hWndToolTip = nullptr;                     // the bar's tooltip window
    CArray<CZUDPRibbonCategory*, CZUDPRibbonCategory*> m_arAttachedCategories;  // not owned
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
