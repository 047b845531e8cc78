#pragma once
// Its code is in ZUDPRibbonElements.cpp.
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
    // group (and the group's window and menu bar, when it has them) and
    // goes to the end; the group owns it from then on.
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
    // The group has no command of its own: each of its elements takes part
    // in the idle update (the quick-access copies, the elements beside the
    // tabs).
    void FillCmdUI(CZUDPRibbonCmdUI* pCmdUI, CCmdTarget* pTarget, BOOL bDisableIfNoHandler) override;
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
