#pragma once
// How a test's failure shows the framework's rectangles, points and sizes:
// "(left, top, right, bottom)", "(x, y)" and "(cx, cy)".  Left to itself
// the test framework streams a CRect through its conversion to a pointer,
// which shows an address.  A test file that compares these values includes
// this; the printers sit beside the classes (found by their arguments).
#include "framework/Rect.h"

#include <ostream>

inline void PrintTo(const CRect& rect, std::ostream* os)
{
    *os << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

inline void PrintTo(const CPoint& point, std::ostream* os) { *os << "(" << point.x << ", " << point.y << ")"; }

inline void PrintTo(const CSize& size, std::ostream* os) { *os << "(" << size.cx << ", " << size.cy << ")"; }
