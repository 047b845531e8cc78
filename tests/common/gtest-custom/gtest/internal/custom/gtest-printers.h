#pragma once
// How a failed comparison shows the framework's rectangles, points and
// sizes: "(left, top, right, bottom)", "(x, y)" and "(cx, cy)".  Left to
// itself the test framework streams a CRect through its conversion to a
// pointer, which shows an address.
//
// The test framework's value printers end by including this file, a place
// it keeps for printers of the project's own; this folder comes before the
// framework's own one in every test source's include path (GTest::gtest,
// cmake/Dependencies.cmake), so every source that includes the test
// framework, precompiled or not, declares the same printers, whatever else
// it includes.  A printer that only some sources saw would make the
// framework's printer of the type differ between sources, and the link would
// keep either.  They are defined once, in tests/common/GeometryPrinters.cpp;
// only the declarations are here, so that a source that must not see the
// Windows headers yet (a portable test, a test of the order of the headers)
// gets none through the test framework.
#include <iosfwd>

class CRect;
class CPoint;
class CSize;

void PrintTo(const CRect& rect, std::ostream* os);
void PrintTo(const CPoint& point, std::ostream* os);
void PrintTo(const CSize& size, std::ostream* os);
