#pragma once
// Geometry of a window's non-client area as its window DC sees it.
#include "framework/Rect.h"
#include "framework/win/WinSdk.h"

// The window's client area in the coordinates of its window DC (origin at
// the window's top-left corner; for a right-to-left window, whose window
// DC is mirrored, at its top-right corner with x growing leftwards).
// Non-client painting excludes it before drawing borders and captions.
// Empty for a window that does not exist.
CRect GetClientRectInWindow(HWND hWnd);
