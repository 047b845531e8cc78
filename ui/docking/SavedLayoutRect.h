#pragma once
// Rectangles that a saved layout gives to the windows a load makes or
// places (floating frames, panes, sliders, tab groups and document
// windows).  A stored value is outside input, and a window's size decides
// what making and painting it costs: a damaged rectangle must not make a
// window larger than any a frame could have saved.  Nor does a stored
// position alone cost a window its size: a rectangle that lies beyond
// where a window can be is moved back, as large as it was saved.
#include "framework/Rect.h"
#include "framework/win/WinSdk.h"

// The largest a window of a layout can be: the largest a user can size a
// window on this desktop (the system's maximum tracking size), or the
// window it lives in (hContainer, may be null) when that is larger.
CSize LargestLayoutWindowSize(HWND hContainer);

// The client size of the window a layout lays its panes out in (hSite):
// nothing stored for a window docked there can need more across it.
// Where the site has no client area yet (none, or empty that way), the
// largest window size stands in for it.
CSize LayoutSiteClientSize(HWND hSite);

// The rectangle with each side cut to no longer than sizeMax and than the
// area's side (its left or top edge kept), then moved, keeping that size,
// to lie inside the area.  A rectangle that fits comes back unchanged; an
// inverted one stays inverted.
CRect FittedInto(const CRect& rect, const CRect& area, CSize sizeMax);

// The rectangle moved and cut to lie inside the area, given in the same
// coordinates (a window's client coordinates); when the area is empty,
// inside the screens' size from that area's origin.
CRect FittedInto(const CRect& rect, CRect area);

// The stored rectangle, each side no longer than sizeMax, moved into the
// range Windows keeps window positions in.  A rectangle that fits comes
// back unchanged (an inverted one stays inverted).  Floating frames,
// panes' floating and docked places and sliders all take it so: a place
// beyond that range is none a window was saved at, while its size still
// says how large the window was (a docked pane or slider is then placed
// by its group's layout, which needs only that size).
CRect BoundedLayoutRect(const CRect& rect, CSize sizeMax);

// Whether a stored docked place is one a pane can lie at: not inverted,
// and with a width or a height.  A pane its group's splitters pressed to
// nothing along the split was saved so, as wide (or high) as its group.
BOOL IsDockedPlace(const CRect& rect);
