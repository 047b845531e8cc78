#pragma once
// Where the docking guides' markers stand on the screen, for tests and
// pictures that point the cursor at one.
#include "ui/docking/ZUDPSmartDockingManager.h"

namespace trovtest {

// The middle of a marker's image on the screen.
inline CPoint GuideMarkerCentre(CZUDPSmartDockingManager& guides, int nIndex)
{
    CZUDPSmartDockingMarker* pMarker = guides.GetMarker(nIndex);
    if (nIndex < kGuideCentralLeft) {
        CRect rect;
        pMarker->GetWnd().GetWindowRect(&rect);
        return rect.CenterPoint();
    }
    auto* pCentral = static_cast<CZUDPSDCentralGroupMarker*>(pMarker);
    const CSize size = pCentral->GetSize();
    return guides.GetCentralGroup()->GetScreenPos() + pCentral->GetOffset() + CPoint(size.cx / 2, size.cy / 2);
}

} // namespace trovtest
