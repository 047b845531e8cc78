#pragma once
// Limits on values the command bars (and the rebars' saved band layouts)
// read back from a stored state (an archive or the registry), which is
// outside input.

// The largest width, height or count a stored button state may give (a
// combo box's width and drop-down height, an edit box's width, a colour
// grid's rows and columns, a rebar band's sizes): what a 16-bit signed
// window coordinate holds.
inline constexpr int kMaxStoredExtent = 0x7FFF;
