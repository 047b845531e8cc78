// The printers of the framework's rectangles, points and sizes that every
// test source declares through the test framework
// (tests/common/gtest-custom/gtest/internal/custom/gtest-printers.h).
#include "framework/Rect.h"
#include "tests/common/ui/RectText.h"

#include "gtest/internal/custom/gtest-printers.h"

#include <ostream>

void PrintTo(const CRect& rect, std::ostream* os) { *os << trovtest::RectText(rect); }

void PrintTo(const CPoint& point, std::ostream* os) { *os << "(" << point.x << ", " << point.y << ")"; }

void PrintTo(const CSize& size, std::ostream* os) { *os << "(" << size.cx << ", " << size.cy << ")"; }
