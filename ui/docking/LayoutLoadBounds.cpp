/*
 * Counts the layout loads alive on the calling thread and keeps both desktop sizes for them; a
 * query with no load alive goes straight to the seams and stores nothing.
 */
#include "ui/docking/LayoutLoadBounds.h"

#include "framework/PerThread.h"
#include "ui/docking/ZUDPDockingSeams.h"

namespace {

// The desktop's sizes as the loads under way on this thread hold them.
struct CHeldDesktop {
    // A load inside a load makes this 2; the inner destructor brings it back to 1 and the answers
    // stay. Only at 0 are they dropped and asked for anew.
    int nLoads = 0;
    bool bSizeAsked = false, bScreensAsked = false;
    CSize sizeLargest;
    CRect rectScreens;
};

CPerThread<CHeldDesktop> s_heldDesktop;

} // namespace

CLayoutLoadBounds::CLayoutLoadBounds() { ++s_heldDesktop.Get().nLoads; }

CLayoutLoadBounds::~CLayoutLoadBounds()
{
    CHeldDesktop* held = s_heldDesktop.Find();
    if (held != nullptr && --held->nLoads == 0)
        held->bSizeAsked = held->bScreensAsked = false;
}

CSize CLayoutLoadBounds::DesktopLargestWindowSize()
{
    CHeldDesktop* held = s_heldDesktop.Find();
    if (held == nullptr || held->nLoads == 0)
        return CSize(g_dockingSeams.largestWindowSize());
    if (!held->bSizeAsked) {
        held->sizeLargest = g_dockingSeams.largestWindowSize();
        held->bSizeAsked = true;
    }
    return held->sizeLargest;
}

CRect CLayoutLoadBounds::DesktopScreens()
{
    CHeldDesktop* held = s_heldDesktop.Find();
    if (held == nullptr || held->nLoads == 0)
        return CRect(g_dockingSeams.desktopScreens());
    if (!held->bScreensAsked) {
        held->rectScreens = g_dockingSeams.desktopScreens();
        held->bScreensAsked = true;
    }
    return held->rectScreens;
}
