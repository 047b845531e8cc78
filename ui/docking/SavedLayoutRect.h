#pragma once
// Rectangles that a saved docking layout gives to the top-level windows a
// load makes (floating frames).  A stored value is outside input, and a
// window's size decides what making and painting it costs: a damaged
// rectangle must not make a window larger than any a frame could have
// saved.
#include "framework/Rect.h"
#include "framework/win/WinSdk.h"

// The largest a window of a layout can be: the largest a user can size a
// window on this desktop (the system's maximum tracking size), or the
// window it lives in (hContainer, may be null) when that is larger.
CSize LargestLayoutWindowSize(HWND hContainer);

// The stored rectangle with each coordinate in the range Windows keeps
// window positions in and each side no longer than sizeMax.  A rectangle
// that fits comes back unchanged (an inverted one stays inverted).
CRect BoundedLayoutRect(const CRect& rect, CSize sizeMax);
