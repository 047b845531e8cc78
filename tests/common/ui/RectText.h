#pragma once
// A rectangle as "(left, top, right, bottom)", for test messages and for
// comparing places as text.
#include "framework/Rect.h"

#include <string>

namespace trovtest {

inline std::string RectText(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

} // namespace trovtest
