// Keyboard navigation among ribbon elements: the element that Tab, Shift+Tab
// or an arrow key moves to from the current one, inside a panel, a category
// or a popup.  Tab follows the order of the elements; the arrows look
// geometrically, with a thin probe that walks away from the current element.
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "framework/win/WindowHelpers.h"

#include "framework/win/FrameworkSeams.h"
#include "ui/ribbon/ZUDPRibbonElements.h"

namespace {

// Width of the probe and length of one step of the arrow-key searches.
constexpr int kProbeStep = 5;

// An empty rectangle marks an element without a place in the current layout, which cannot take the
// focus. A null entry fails the first test, so callers may pass list entries unchecked.
BOOL IsNavigationCandidate(CZUDPBaseRibbonElement* pElement)
{
    return pElement != nullptr && pElement->IsTabStop() && !pElement->GetRect().IsRectEmpty();
}

BOOL IsShiftDown()
{
    return IsKeyDownNow(VK_SHIFT);
}

// Walks the list one index at a time, backwards while Shift is down. When a stop flag forbids
// wrapping, the result is null and nOverflow tells how the walk ended: 1 or -2 going forward past
// the last element, -1 or 2 going backward past the first. The values 2 and -2 mean that only the
// flag of the opposite end was set. Null with nOverflow still 0 means that no other element
// qualifies. nCurrent must be a valid index.
CZUDPBaseRibbonElement* FindByTab(const CZUDPRibbonElementArray& elements, int nCurrent, BOOL bStopAtStart,
                                  BOOL bStopAtEnd, int& nOverflow)
{
    const int nCount = (int)elements.GetSize();
    CZUDPBaseRibbonElement* pCurrent = elements[nCurrent];
    const BOOL bFromTab = pCurrent->IsKindOf(RUNTIME_CLASS(CZUDPRibbonTab));
    const int nStep = IsShiftDown() ? -1 : 1;
    int i = nCurrent;
    // Every index is visited at most once before the walk meets the
    // current element again.
    for (;;) {
        i += nStep;
        if (i >= nCount) {
            if (bStopAtEnd) {
                nOverflow = 1;
                return nullptr;
            }
            // Either flag alone forbids wrapping, so index 0 is reached from the end only when
            // both are FALSE.
            if (bStopAtStart) {
                nOverflow = -2;
                return nullptr;
            }
            i = 0;
        } else if (i < 0) {
            if (bStopAtStart) {
                nOverflow = -1;
                return nullptr;
            }
            if (bStopAtEnd) {
                nOverflow = 2;
                return nullptr;
            }
            i = nCount - 1;
        }
        CZUDPBaseRibbonElement* pElement = elements[i];
        // Must come before the candidate test: a current element that is itself no candidate would
        // otherwise be skipped and the loop would never end. With a single element, the first step
        // wraps straight to it.
        if (pElement == pCurrent)
            return nullptr;
        if (!IsNavigationCandidate(pElement))
            continue;
        // Tab leaves a row of tabs at once instead of stepping through them.
        if (bFromTab && pElement->IsKindOf(RUNTIME_CLASS(CZUDPRibbonTab)))
            continue;
        return pElement;
    }
}

// Slides a probe rectangle sideways by its own width, so successive positions leave no gap.
// nOverflow takes the same values as in FindByTab, with left as backward and right as forward.
CZUDPBaseRibbonElement* FindSideways(const CZUDPRibbonElementArray& elements, const CRect& rectBounds,
                                     CZUDPBaseRibbonElement* pCurrent, BOOL bLeft, BOOL bStopAtStart, BOOL bStopAtEnd,
                                     int& nOverflow)
{
    const CRect rectCurrent = pCurrent->GetRect();
    int nTop = rectCurrent.top;
    int nBottom = rectCurrent.bottom;
    if (CZUDPRibbonBar::IsLargeMode(pCurrent) || pCurrent->IsFullHeight()) {
        // A tall element looks at its middle third only, so that the
        // search does not land on a neighbour's first or last row.
        const int nThird = rectCurrent.Height() / 3;
        // For a height of 66 from top 0 the probe spans 22 to 44, so of three neighbouring rows of
        // 22 it meets only the middle one.
        nTop += nThird;
        nBottom -= nThird;
    }
    // The probe starts clear of the current element, or the overlap test below would end the
    // search at once. For an element from 40 to 60 it first covers 34 to 39 going left, or 61 to
    // 66 going right.
    int x = bLeft ? rectCurrent.left - 1 - kProbeStep : rectCurrent.right + 1;
    // The probe wraps at most once: an element outside the bounds is never
    // met again, and the search ends after one full round.
    BOOL bWrapped = FALSE;
    for (;;) {
        if (!bLeft && x >= rectBounds.right) {
            if (bStopAtEnd) {
                nOverflow = 1;
                return nullptr;
            }
            if (bStopAtStart) {
                nOverflow = -2;
                return nullptr;
            }
            if (bWrapped)
                return nullptr;
            bWrapped = TRUE;
            x = rectBounds.left;
        } else if (bLeft && x + kProbeStep <= rectBounds.left) {
            if (bStopAtStart) {
                nOverflow = -1;
                return nullptr;
            }
            if (bStopAtEnd) {
                nOverflow = 2;
                return nullptr;
            }
            if (bWrapped)
                return nullptr;
            bWrapped = TRUE;
            x = rectBounds.right - kProbeStep;
        }
        const CRect rectProbe(x, nTop, x + kProbeStep, nBottom);
        CRect rectMeet;
        // The probe starts outside the current element and moves away, so meeting it means that it
        // has wrapped and come round.
        if (rectMeet.IntersectRect(rectProbe, rectCurrent))
            return nullptr;
        // If the probe meets several elements at once, the first in list order wins.
        for (int i = 0; i < (int)elements.GetSize(); ++i) {
            CZUDPBaseRibbonElement* pElement = elements[i];
            if (pElement != pCurrent && IsNavigationCandidate(pElement) &&
                rectMeet.IntersectRect(rectProbe, pElement->GetRect()))
                return pElement;
        }
        x += bLeft ? -kProbeStep : kProbeStep;
    }
}

// Returns elements that are not tab stops too, so the caller has to test for that. Empty
// rectangles contain no point.
CZUDPBaseRibbonElement* ElementAt(const CZUDPRibbonElementArray& elements, CPoint point)
{
    for (int i = 0; i < (int)elements.GetSize(); ++i) {
        CZUDPBaseRibbonElement* pElement = elements[i];
        if (pElement != nullptr && pElement->GetRect().PtInRect(point))
            return pElement;
    }
    return nullptr;
}

// Scans the whole height up to the bounds at the current element's centre, then again with two
// points spread 5 further to each side. A distant element in line therefore wins over a closer one
// off to the side. There is no wrapping and no overflow report.
CZUDPBaseRibbonElement* FindUpDown(const CZUDPRibbonElementArray& elements, const CRect& rectBounds,
                                   CZUDPBaseRibbonElement* pCurrent, BOOL bUp)
{
    const CRect rectCurrent = pCurrent->GetRect();
    int xLeft = (rectCurrent.left + rectCurrent.right) / 2;
    int xRight = xLeft;
    for (;;) {
        if (bUp) {
            for (int y = rectCurrent.top - 1; y >= rectBounds.top; y -= kProbeStep) {
                CZUDPBaseRibbonElement* pFound = ElementAt(elements, CPoint(xLeft, y));
                if (pFound == nullptr)
                    pFound = ElementAt(elements, CPoint(xRight, y));
                if (pFound != nullptr && pFound != pCurrent && pFound->IsTabStop())
                    return pFound;
            }
        } else {
            for (int y = rectCurrent.bottom + 1; y < rectBounds.bottom; y += kProbeStep) {
                CZUDPBaseRibbonElement* pFound = ElementAt(elements, CPoint(xLeft, y));
                if (pFound == nullptr)
                    pFound = ElementAt(elements, CPoint(xRight, y));
                if (pFound != nullptr && pFound != pCurrent && pFound->IsTabStop())
                    return pFound;
            }
        }
        xLeft -= kProbeStep;
        xRight += kProbeStep;
        // Both points must be outside, so that an element near one edge can still reach the far
        // side. With bounds 0 to 300 and a centre of 50, the left point leaves at -5 but the
        // search goes on until the right one reaches 305.
        if (xLeft < rectBounds.left && xRight > rectBounds.right)
            return nullptr;
    }
}

} // namespace

BOOL CZUDPRibbonBar::IsLargeMode(const CZUDPBaseRibbonElement* pElement)
{
    return pElement != nullptr && !pElement->IsCompactMode() && !pElement->IsIntermediateMode();
}

// Callers can read nOverflow after every call, since it is cleared first. Only Tab, left and right
// can set it.
CZUDPBaseRibbonElement* CZUDPRibbonBar::FindNextFocusableElement(int nKey, const CZUDPRibbonElementArray& elements,
                                                                 int nLeft, int nTop, int nRight, int nBottom,
                                                                 CZUDPBaseRibbonElement* pCurrent, BOOL bStopAtStart,
                                                                 BOOL bStopAtEnd, int& nOverflow)
{
    nOverflow = 0;
    int nCurrent = -1;
    for (int i = 0; i < (int)elements.GetSize() && pCurrent != nullptr; ++i) {
        if (elements[i] == pCurrent) {
            nCurrent = i;
            break;
        }
    }
    // Covers a null current element and one that is not in the list, which keeps the index given
    // to FindByTab valid.
    if (nCurrent < 0)
        return nullptr;
    // Tab is handled before the editing test, so it can still move out of an element being edited.
    if (nKey == VK_TAB)
        return FindByTab(elements, nCurrent, bStopAtStart, bStopAtEnd, nOverflow);
    // An element being edited keeps the arrows for its own caret.
    if (pCurrent->IsEditing())
        return nullptr;
    const CRect rectBounds(nLeft, nTop, nRight, nBottom);
    switch (nKey) {
    case VK_LEFT:
    case VK_RIGHT:
        return FindSideways(elements, rectBounds, pCurrent, nKey == VK_LEFT, bStopAtStart, bStopAtEnd, nOverflow);
    case VK_UP:
    case VK_DOWN:
        return FindUpDown(elements, rectBounds, pCurrent, nKey == VK_UP);
    default:
        return nullptr;
    }
}
