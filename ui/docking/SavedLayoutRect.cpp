#include "ui/docking/SavedLayoutRect.h"

#include <algorithm>

namespace {

// Window positions beyond 16 bits do not survive the system's own
// messages (WM_MOVE and WM_SIZE carry them in 16-bit words).
const LONG kMinCoordinate = -32768;
const LONG kMaxCoordinate = 32767;

// The far edge at most nMax away from the near one, on its own side.
LONG BoundedFarEdge(LONG nNear, LONG nFar, LONG nMax)
{
    return std::clamp<LONG>(nFar, nNear - nMax, nNear + nMax);
}

} // namespace

CSize LargestLayoutWindowSize(HWND hContainer)
{
    CSize size(::GetSystemMetrics(SM_CXMAXTRACK), ::GetSystemMetrics(SM_CYMAXTRACK));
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

CRect BoundedLayoutRect(const CRect& rect, CSize sizeMax)
{
    CRect bounded(std::clamp(rect.left, kMinCoordinate, kMaxCoordinate),
                  std::clamp(rect.top, kMinCoordinate, kMaxCoordinate),
                  std::clamp(rect.right, kMinCoordinate, kMaxCoordinate),
                  std::clamp(rect.bottom, kMinCoordinate, kMaxCoordinate));
    bounded.right = BoundedFarEdge(bounded.left, bounded.right, std::max<LONG>(sizeMax.cx, 0));
    bounded.bottom = BoundedFarEdge(bounded.top, bounded.bottom, std::max<LONG>(sizeMax.cy, 0));
    return bounded;
}
