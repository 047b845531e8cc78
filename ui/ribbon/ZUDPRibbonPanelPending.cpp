// Panel operations that act on a laid-out panel (drawing, mouse, keys,
// searches, the menu layout); answers that do nothing until their bodies
// move to the panel's drawing and input sources.
#include "ui/ribbon/ZUDPRibbonPanel.h"

// Null is the answer for every point and either caption flag, so a caller has to test the result
// before using it.
CZUDPBaseRibbonElement* CZUDPRibbonPanel::HitTest(CPoint point, BOOL bCheckCaption)
{
    (void)point;
    (void)bCheckCaption;
    return nullptr;
}

BOOL CZUDPRibbonPanel::HandleKey(UINT nChar)
{
    (void)nChar;
    return FALSE;
}

void CZUDPRibbonPanel::Draw(CDC* pDC) { (void)pDC; }

// Keeps only the rectangle: the device context goes unused, and no element's own rectangle
// changes.
void CZUDPRibbonPanel::LayOutAsMenu(CDC* pDC, const CRect& rect)
{
    (void)pDC;
    m_rect = rect;
}

void CZUDPRibbonPanel::RedrawElement(CZUDPBaseRibbonElement* pElement) { (void)pElement; }

BOOL CZUDPRibbonPanel::OnMouseMove(BOOL bHot, CPoint point)
{
    (void)point;
    // Stored as given, whatever the point is: the highlight goes off only when a call passes bHot
    // as FALSE or other code resets the flag.
    m_bIsHighlighted = bHot;
    // FALSE even when the flag has just changed, so the result does not tell a caller that the
    // state is new.
    return FALSE;
}

CZUDPBaseRibbonElement* CZUDPRibbonPanel::OnMouseDown(CPoint point)
{
    (void)point;
    return nullptr;
}

void CZUDPRibbonPanel::OnMouseUp(CPoint point) { (void)point; }

// Drops the pointer without dereferencing it, so the element may already be deleted;
// m_bIsHighlighted keeps its value.
void CZUDPRibbonPanel::ClearHighlight() { m_pHighlighted = nullptr; }

void CZUDPRibbonPanel::SetFocused(CZUDPBaseRibbonElement* pElement) { (void)pElement; }

CZUDPBaseRibbonElement* CZUDPRibbonPanel::GetFocused() const { return nullptr; }

CZUDPBaseRibbonElement* CZUDPRibbonPanel::GetDroppedDown() const { return nullptr; }

CZUDPBaseRibbonElement* CZUDPRibbonPanel::GetPressed() const { return nullptr; }

CZUDPBaseRibbonElement* CZUDPRibbonPanel::FirstFocusable() const { return nullptr; }

CZUDPBaseRibbonElement* CZUDPRibbonPanel::LastFocusable() const { return nullptr; }

CZUDPBaseRibbonElement* CZUDPRibbonPanel::FindByID(UINT nID)
{
    (void)nID;
    return nullptr;
}

// The pointer is not dereferenced, so null or a deleted element also gives FALSE.
BOOL CZUDPRibbonPanel::Contains(CZUDPBaseRibbonElement* pElement) const
{
    (void)pElement;
    return FALSE;
}

// Appends nothing and does not empty the array: one passed in with 3 entries still has those 3
// afterwards.
void CZUDPRibbonPanel::CollectAll(CZUDPRibbonElementArray& elements) { (void)elements; }

void CZUDPRibbonPanel::CollectByID(UINT nID, CZUDPRibbonElementArray& elements)
{
    (void)nID;
    (void)elements;
}

void CZUDPRibbonPanel::CollectVisible(CZUDPRibbonElementArray& elements) { (void)elements; }

CWnd* CZUDPRibbonPanel::GetParentWnd() const { return nullptr; }

CZUDPBaseRibbonElement* CZUDPRibbonPanel::GetPopupOwnerElement() const { return nullptr; }
