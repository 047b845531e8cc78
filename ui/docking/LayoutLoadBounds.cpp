#include "ui/docking/LayoutLoadBounds.h"

#include "framework/PerThread.h"
#include "ui/docking/ZUDPDockingSeams.h"

namespace {

// The desktop's sizes as the loads under way on this thread hold them.
struct CHeldDesktop {
    int nLoads = 0;
    bool bSizeAsked = false, bScreensAsked = false;
    CSize sizeLargest;
    CRect rectScreens;
};

thread_local AfxThreadLocal<CHeldDesktop> t_heldDesktop;

} // namespace

CLayoutLoadBounds::CLayoutLoadBounds() { ++t_heldDesktop.nLoads; }

CLayoutLoadBounds::~CLayoutLoadBounds()
{
    if (--t_heldDesktop.nLoads == 0)
        t_heldDesktop.bSizeAsked = t_heldDesktop.bScreensAsked = false;
}

CSize CLayoutLoadBounds::DesktopLargestWindowSize()
{
    CHeldDesktop& held = t_heldDesktop;
    if (held.nLoads == 0)
        return CSize(g_dockingSeams.largestWindowSize());
    if (!held.bSizeAsked) {
        held.sizeLargest = g_dockingSeams.largestWindowSize();
        held.bSizeAsked = true;
    }
    return held.sizeLargest;
}

CRect CLayoutLoadBounds::DesktopScreens()
{
    CHeldDesktop& held = t_heldDesktop;
    if (held.nLoads == 0)
        return CRect(g_dockingSeams.desktopScreens());
    if (!held.bScreensAsked) {
        held.rectScreens = g_dockingSeams.desktopScreens();
        held.bScreensAsked = true;
    }
    return held.rectScreens;
}
