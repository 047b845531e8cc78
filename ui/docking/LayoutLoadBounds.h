#pragma once
// A layout load under way on this thread.  A load checks every place it
// reads against the desktop (each pane's own state, each slider and
// floating frame of the layout), and under Wine asking the system for the
// desktop's size is three requests to the window server for each metric:
// while one of these lives, each size is asked once, when a check first
// needs it, and every later check of the load takes the same answer.  A
// load inside another one shares the outer one's answers.
#include "framework/Rect.h"

class CLayoutLoadBounds {
public:
    CLayoutLoadBounds();
    ~CLayoutLoadBounds();
    CLayoutLoadBounds(const CLayoutLoadBounds&) = delete;
    CLayoutLoadBounds& operator=(const CLayoutLoadBounds&) = delete;

    // The largest size a user can give a window on this desktop, and the
    // rectangle of all its screens: asked of the system at every call
    // outside a load, once inside one.
    static CSize DesktopLargestWindowSize();
    static CRect DesktopScreens();
};
