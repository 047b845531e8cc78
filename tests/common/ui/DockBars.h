#pragma once
// The dock bars of a library frame, as a program that docks its toolbars
// makes them.
#include "ui/docking/ZUDPDockBar.h"

namespace trovtest {

// A dock bar at each side of the frame (a library frame, SDI or MDI),
// registered with it; false when one could not be made.
template <class TFrame>
bool AddDockBars(TFrame& frame)
{
    for (DWORD side : {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT}) {
        auto* pDockBar = new CZUDPDockBar;  // deletes itself with its window
        if (!pDockBar->Create(side, CRect(), &frame, 0)) {
            delete pDockBar;
            return false;
        }
        frame.RegisterBar(pDockBar);
    }
    return true;
}

} // namespace trovtest
