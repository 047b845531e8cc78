/*
 * Adapts a COLORREF pixel function to the ARGB one BmpFile takes.
 */
#include "tests/ui/foundation/ImageStripFixtures.h"

namespace striptest {

std::string BmpFile24(int width, int height, const std::function<COLORREF(int, int)>& pixel)
{
    // 24-bit pixels store no alpha, so 0 is passed.
    return BmpFile(width, height, 24, [&](int x, int y) { return ArgbOf(pixel(x, y), 0); });
}

} // namespace striptest
