/*
 * Keeps a row of ribbon elements that act as one: the group owns them, hands its parents down to
 * them, lays them out from left to right and passes drawing, searches, command updates and popup
 * closing on to them. The element array is the shared state, and its order sets the order on
 * screen, of drawing and of searches. Placement has to come before drawing and hit testing,
 * because both go by the rectangles it gives the elements. The runtime class entries of several
 * other ribbon element types are here as well.
 */
#include "ui/ribbon/ZUDPRibbonElements.h"

#include "framework/win/DC.h"

// The second argument has to be the direct base class, since runtime type checks climb this chain.
// Creation by runtime class needs a default constructor.
IMPLEMENT_DYNCREATE(CZUDPRibbonElementGroup, CZUDPBaseRibbonElement)
IMPLEMENT_DYNCREATE(CZUDPRibbonTab, CZUDPBaseRibbonElement)
IMPLEMENT_DYNCREATE(CZUDPRibbonCategoryScroll, CZUDPRibbonButton)
IMPLEMENT_DYNCREATE(CZUDPRibbonLaunchButton, CZUDPRibbonButton)
IMPLEMENT_DYNCREATE(CZUDPRibbonDefaultPanelButton, CZUDPRibbonButton)
IMPLEMENT_DYNCREATE(CZUDPRibbonCaptionButton, CZUDPRibbonButton)

// ---- the element group ----

namespace {

// A range over the elements of an array, for range-for loops.
struct ElementRange {
    // Points into the array's own storage, so the array must not grow or shrink while a loop over
    // the range runs. The elements can be changed through it, but not the array's slots.
    CZUDPBaseRibbonElement* const* first;
    CZUDPBaseRibbonElement* const* last;
    CZUDPBaseRibbonElement* const* begin() const { return first; }
    CZUDPBaseRibbonElement* const* end() const { return last; }
};

// An empty array gives two equal pointers, so the loop body does not run.
ElementRange ElementsOf(const CZUDPRibbonElementArray& elements)
{
    return {elements.GetData(), elements.GetData() + elements.GetSize()};
}

}  // namespace

// The elements go while the group's images and other fields still exist, because members are
// destroyed only after this body.
CZUDPRibbonElementGroup::~CZUDPRibbonElementGroup() { RemoveLastElements(-1); }

// The element must come from new and be in no other owner's hands, as RemoveLastElements deletes
// it. A null pointer is ignored.
void CZUDPRibbonElementGroup::AddElement(CZUDPBaseRibbonElement* pElement)
{
    if (pElement == nullptr)
        return;
    pElement->SetParentCategory(m_pParentCategory);
    pElement->SetParentGroup(this);
    // An element added to a group that is shown already (beside the tabs of
    // a bar that exists, in a popup) is drawn and sends its command through
    // the group's window as the others do.
    if (m_pParentWnd != nullptr)
        pElement->SetParentWnd(m_pParentWnd);
    if (m_pParentMenuBar != nullptr)
        pElement->SetParentMenuBar(m_pParentMenuBar);
    m_arElements.Add(pElement);
}

void CZUDPRibbonElementGroup::RemoveLastElements(int nCount)
{
    int nSize = (int)m_arElements.GetSize();
    // A count that is negative or too large means the whole row. With 5 elements, a count of 2
    // deletes index 4 and then 3, while -1 or 9 deletes all five.
    if (nCount < 0 || nCount > nSize)
        nCount = nSize;
    for (int i = 0; i < nCount; ++i) {
        --nSize;
        CZUDPBaseRibbonElement* pElement = m_arElements[nSize];
        // Taken out of the array before the delete, so that a search of the group during the
        // element's destructor does not meet a dying element.
        m_arElements.RemoveAt(nSize);
        delete pElement;
    }
}

CSize CZUDPRibbonElementGroup::GetGroupImageSize() const
{
    return HasImages() ? m_images.GetImageSize() : CSize(0, 0);
}

BOOL CZUDPRibbonElementGroup::DrawGroupImage(CDC* pDC, int nIndex, const CRect& rectImage)
{
    // Without images the count is 0, so this test turns every index away.
    if (pDC == nullptr || nIndex < 0 || nIndex >= m_images.GetCount() || rectImage.IsRectEmpty())
        return FALSE;
    return m_images.DrawAligned(pDC, rectImage, nIndex, 1, 1);
}

// The widths add up and the tallest element sets the height: elements of 20x22 and 30x18 give
// 50x22. An empty group gives (0, 0).
CSize CZUDPRibbonElementGroup::GetRegularSize(CDC* pDC)
{
    CSize size(0, 0);
    for (CZUDPBaseRibbonElement* pElement : ElementsOf(m_arElements)) {
        const CSize sizeElement = pElement->GetSize(pDC);
        size.cx += sizeElement.cx;
        size.cy = std::max(size.cy, sizeElement.cy);
    }
    return size;
}

void CZUDPRibbonElementGroup::OnDraw(CDC* pDC)
{
    for (CZUDPBaseRibbonElement* pElement : ElementsOf(m_arElements)) {
        // Elements that got no place in OnAfterChangeRect have an empty rectangle and are skipped.
        if (!pElement->m_rect.IsRectEmpty())
            pElement->OnDraw(pDC);
    }
}

void CZUDPRibbonElementGroup::OnAfterChangeRect(CDC* pDC)
{
    CZUDPBaseRibbonElement::OnAfterChangeRect(pDC);
    // The elements stand one after another from the group's left edge.
    int x = m_rect.left;
    for (CZUDPBaseRibbonElement* pElement : ElementsOf(m_arElements)) {
        const CSize size = m_rect.IsRectEmpty() ? CSize(0, 0) : pElement->GetSize(pDC);
        // Each element takes the full height of the group, whatever height it asked for. From a
        // left edge of 100, widths 20, 0 and 30 give 100 to 120, an empty rectangle, and 120 to
        // 150. Nothing is cut at the group's right edge.
        pElement->m_rect = size.cx > 0 ? CRect(x, m_rect.top, x + size.cx, m_rect.bottom) : CRect();
        x += size.cx;
        // Called for elements with an empty rectangle too, as one that keeps a child window, such
        // as the edit box, has to learn that its place changed.
        pElement->OnAfterChangeRect(pDC);
    }
}

// Unlike AddElement, which passes on only a window that is set, this hands a null window down as
// well.
void CZUDPRibbonElementGroup::SetParentWnd(CWnd* pWnd)
{
    CZUDPBaseRibbonElement::SetParentWnd(pWnd);
    for (CZUDPBaseRibbonElement* pElement : ElementsOf(m_arElements))
        pElement->SetParentWnd(pWnd);
}

void CZUDPRibbonElementGroup::SetParentCategory(CZUDPRibbonCategory* pCategory)
{
    CZUDPBaseRibbonElement::SetParentCategory(pCategory);
    for (CZUDPBaseRibbonElement* pElement : ElementsOf(m_arElements))
        pElement->SetParentCategory(pCategory);
}

void CZUDPRibbonElementGroup::SetParentMenuBar(CZUDPRibbonPanelMenuBar* pMenuBar)
{
    CZUDPBaseRibbonElement::SetParentMenuBar(pMenuBar);
    for (CZUDPBaseRibbonElement* pElement : ElementsOf(m_arElements))
        pElement->SetParentMenuBar(pMenuBar);
}

CZUDPBaseRibbonElement* CZUDPRibbonElementGroup::HitTest(CPoint point)
{
    for (CZUDPBaseRibbonElement* pElement : ElementsOf(m_arElements)) {
        // The right and bottom edges are outside a rectangle, so where two elements meet at x =
        // 120 the point belongs to the second. The first element that holds the point gives the
        // answer, even if that is null.
        if (pElement->m_rect.PtInRect(point))
            return pElement->HitTest(point);
    }
    return nullptr;
}

// The base class is asked first, so the group itself can be the match. After that the first
// element in row order with a result wins.
#define ZUDP_GROUP_FIND(method, arg_type)                                              \
    CZUDPBaseRibbonElement* CZUDPRibbonElementGroup::method(arg_type value)           \
    {                                                                                  \
        if (CZUDPBaseRibbonElement* pFound = CZUDPBaseRibbonElement::method(value))   \
            return pFound;                                                             \
        for (CZUDPBaseRibbonElement* pElement : ElementsOf(m_arElements)) {                        \
            if (CZUDPBaseRibbonElement* pFound = pElement->method(value))             \
                return pFound;                                                         \
        }                                                                              \
        return nullptr;                                                                \
    }
ZUDP_GROUP_FIND(FindByElement, CZUDPBaseRibbonElement*)
ZUDP_GROUP_FIND(FindBySourceElement, CZUDPBaseRibbonElement*)
#undef ZUDP_GROUP_FIND

// A group has no command and no user data of its own: only its elements
// match.
CZUDPBaseRibbonElement* CZUDPRibbonElementGroup::FindByID(UINT nID)
{
    for (CZUDPBaseRibbonElement* pElement : ElementsOf(m_arElements)) {
        if (CZUDPBaseRibbonElement* pFound = pElement->FindByID(nID))
            return pFound;
    }
    return nullptr;
}

CZUDPBaseRibbonElement* CZUDPRibbonElementGroup::FindByData(DWORD_PTR dwData)
{
    for (CZUDPBaseRibbonElement* pElement : ElementsOf(m_arElements)) {
        if (CZUDPBaseRibbonElement* pFound = pElement->FindByData(dwData))
            return pFound;
    }
    return nullptr;
}

// Here the base class is not asked: the group never reports itself as pressed, dropped down,
// highlighted or focused, only what an element answers.
#define ZUDP_GROUP_STATE(method)                                                       \
    CZUDPBaseRibbonElement* CZUDPRibbonElementGroup::method()                          \
    {                                                                                  \
        for (CZUDPBaseRibbonElement* pElement : ElementsOf(m_arElements)) {                        \
            if (CZUDPBaseRibbonElement* pFound = pElement->method())                   \
                return pFound;                                                         \
        }                                                                              \
        return nullptr;                                                                \
    }
ZUDP_GROUP_STATE(GetPressedElement)
ZUDP_GROUP_STATE(GetDroppedDownElement)
ZUDP_GROUP_STATE(GetHighlightedElement)
ZUDP_GROUP_STATE(GetFocusedElement)
#undef ZUDP_GROUP_STATE

void CZUDPRibbonElementGroup::CollectByID(UINT nID, CZUDPRibbonElementArray& elements)
{
    // The group neither clears the caller's array nor adds itself to it, so results of several
    // calls can be gathered in one array.
    for (CZUDPBaseRibbonElement* pElement : ElementsOf(m_arElements))
        pElement->CollectByID(nID, elements);
}

void CZUDPRibbonElementGroup::CollectVisible(CZUDPRibbonElementArray& elements)
{
    for (CZUDPBaseRibbonElement* pElement : ElementsOf(m_arElements))
        pElement->CollectVisible(elements);
}

void CZUDPRibbonElementGroup::CollectByName(LPCTSTR lpszName, CZUDPRibbonElementArray& elements)
{
    for (CZUDPBaseRibbonElement* pElement : ElementsOf(m_arElements))
        pElement->CollectByName(lpszName, elements);
}

void CZUDPRibbonElementGroup::CollectAll(CZUDPRibbonElementArray& elements)
{
    for (CZUDPBaseRibbonElement* pElement : ElementsOf(m_arElements))
        pElement->CollectAll(elements);
}

void CZUDPRibbonElementGroup::AddCommandToList(CList<UINT, UINT>& commands)
{
    for (CZUDPBaseRibbonElement* pElement : ElementsOf(m_arElements))
        pElement->AddCommandToList(commands);
}

void CZUDPRibbonElementGroup::FillCmdUI(CZUDPRibbonCmdUI* pCmdUI, CCmdTarget* pTarget, BOOL bDisableIfNoHandler)
{
    // By index: an update handler may add or remove items of the group
    // (the quick-access toolbar's copies).
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->FillCmdUI(pCmdUI, pTarget, bDisableIfNoHandler);
}

void CZUDPRibbonElementGroup::ClosePopupMenu()
{
    for (CZUDPBaseRibbonElement* pElement : ElementsOf(m_arElements))
        pElement->ClosePopupMenu();
    // The group's own step comes after the elements have closed theirs.
    CZUDPBaseRibbonElement::ClosePopupMenu();
}

// With a null group nothing takes the element, and it still belongs to the caller.
void AddElementToRibbonGroup(CZUDPRibbonElementGroup* pGroup, CZUDPBaseRibbonElement* pElement)
{
    if (pGroup != nullptr)
        pGroup->AddElement(pElement);
}

CSize GetRibbonGroupImageSize(const CZUDPRibbonElementGroup* pGroup)
{
    return pGroup != nullptr ? pGroup->GetGroupImageSize() : CSize(0, 0);
}
