#include "ui/docking/SavedLayoutRect.h"

#include "ui/docking/LayoutLoadBounds.h"

#include <algorithm>

namespace {

// Window positions beyond 16 bits do not survive the system's own
// messages (WM_MOVE and WM_SIZE carry them in 16-bit words).
const LONG kMinCoordinate = -32768;
const LONG kMaxCoordinate = 32767;

// One axis of FittedInto: the far edge brought to at most nMaxLength (and
// the range's length) from the near one, on its own side; then both edges
// moved alike until the span lies within nLow..nHigh.  Wide arithmetic:
// stored edges may be anywhere in 32 bits.
void FitSpan(LONG& nNear, LONG& nFar, LONG nLow, LONG nHigh, LONG nMaxLength)
{
    const long long nRange = std::max<long long>((long long)nHigh - nLow, 0);
    const long long nMax = std::clamp<long long>(nMaxLength, 0, nRange);
    const long long nNearEdge = nNear;
    const long long nFarEdge = std::clamp<long long>(nFar, nNearEdge - nMax, nNearEdge + nMax);
    const long long nStart = std::min(nNearEdge, nFarEdge);
    const long long nEnd = std::max(nNearEdge, nFarEdge);
    long long nShift = 0;
    if (nStart < nLow)
        nShift = nLow - nStart;
    else if (nEnd > nHigh)
        nShift = nHigh - nEnd;
    nNear = LONG(nNearEdge + nShift);
    nFar = LONG(nFarEdge + nShift);
}

} // namespace

CSize LargestLayoutWindowSize(HWND hContainer)
{
    CSize size = CLayoutLoadBounds::DesktopLargestWindowSize();
    RECT rect = {};
    if (hContainer != nullptr && ::GetWindowRect(hContainer, &rect)) {
        size.cx = std::max<LONG>(size.cx, rect.right - rect.left);
        size.cy = std::max<LONG>(size.cy, rect.bottom - rect.top);
    }
    return size;
}

CSize LayoutSiteClientSize(HWND hSite)
{
    const CSize sizeLargest = LargestLayoutWindowSize(hSite);
    RECT rect = {};
    if (hSite == nullptr || !::GetClientRect(hSite, &rect))
        return sizeLargest;
    return CSize(rect.right > 0 ? rect.right : sizeLargest.cx, rect.bottom > 0 ? rect.bottom : sizeLargest.cy);
}

CRect FittedInto(const CRect& rect, const CRect& area, CSize sizeMax)
{
    CRect fitted(rect);
    FitSpan(fitted.left, fitted.right, area.left, area.right, sizeMax.cx);
    FitSpan(fitted.top, fitted.bottom, area.top, area.bottom, sizeMax.cy);
    return fitted;
}

CRect FittedInto(const CRect& rect, CRect area)
{
    // An empty area (a client area not laid out yet) gives no place to fit
    // into: the rectangle, in that area's coordinates, is kept within the
    // screens' size from the area's origin.  The size is the one the load
    // under way holds (asked once a load).
    if (area.IsRectEmpty())
        area = CRect(CPoint(0, 0), CLayoutLoadBounds::DesktopScreens().Size());
    return FittedInto(rect, area, area.Size());
}

CRect BoundedLayoutRect(const CRect& rect, CSize sizeMax)
{
    return FittedInto(rect, CRect(kMinCoordinate, kMinCoordinate, kMaxCoordinate, kMaxCoordinate), sizeMax);
}

BOOL IsDockedPlace(const CRect& rect)
{
    return rect.right >= rect.left && rect.bottom >= rect.top && (rect.right > rect.left || rect.bottom > rect.top);
}
