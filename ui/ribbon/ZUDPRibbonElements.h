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

    CZUDPRibbonElementArray m_arElements;
    CZUDPToolBarImages m_images;
};

// The element group services by their library names.
void AddElementToRibbonGroup(CZUDPRibbonElementGroup* pGroup, CZUDPBaseRibbonElement* pElement);
CSize GetRibbonGroupImageSize(const CZUDPRibbonElementGroup* pGroup);

// The tab by which a category is chosen.
class CZUDPRibbonTab : public CZUDPBaseRibbonElement {
    DECLARE_DYNCREATE(CZUDPRibbonTab)
public:
    CZUDPRibbonTab() = default;

    CSize GetRegularSize(CDC*) override { return CSize(0, 0); }
    void OnDraw(CDC*) override {}

    CZUDPRibbonCategory* m_pCategory = nullptr;  // the category it opens
};

// The button that scrolls a category's panels left or right.
class CZUDPRibbonCategoryScroll : public CZUDPRibbonButton {
    DECLARE_DYNCREATE(CZUDPRibbonCategoryScroll)
public:
    CZUDPRibbonCategoryScroll() = default;

    BOOL m_bIsLeft = FALSE;
};

// The small button in a panel's caption that opens the panel's dialog.
class CZUDPRibbonLaunchButton : public CZUDPRibbonButton {
    DECLARE_DYNCREATE(CZUDPRibbonLaunchButton)
public:
    CZUDPRibbonLaunchButton() = default;
};

// The button shown in place of a panel that has no room.
class CZUDPRibbonDefaultPanelButton : public CZUDPRibbonButton {
    DECLARE_DYNCREATE(CZUDPRibbonDefaultPanelButton)
public:
    CZUDPRibbonDefaultPanelButton() = default;
};

// Minimize, maximize, restore or close, by its command (SC_...).
class CZUDPRibbonCaptionButton : public CZUDPRibbonButton {
    DECLARE_DYNCREATE(CZUDPRibbonCaptionButton)
public:
    explicit CZUDPRibbonCaptionButton(UINT nID = 0) { SetID(nID); }
};

// The icon of a gallery in its collapsed form.
class CZUDPRibbonPaletteIcon : public CZUDPRibbonButton {
    DECLARE_DYNCREATE(CZUDPRibbonPaletteIcon)
public:
    CZUDPRibbonPaletteIcon() = default;
};
