#pragma once
// What Escape typed while a window of the program holds the mouse does to
// what that window tracks.  The key goes to the window with the focus,
// seldom the one holding the mouse; the frame's pre-translation carries it
// to the holder (CZUDPFrameImpl::CarryEscapeToMouseHolder), and a window
// that takes Escape for itself first (an edit box handing the focus back, a
// bar leaving its keyboard mode) lets it go on while the holder tracks a
// drag the frame ends.  Any other capture (a combo box's own list, a spin
// arrow, a button held down) leaves the key to the window with the focus.
#include "framework/Types.h"

class CWnd;

// The holder goes back to where it was docked when its drag began, taking
// the key itself: a floating frame moved with the mouse in immediate mode
// (with the smart docking guides up the move only stops), a bar dragged
// along or across its dock bar (a docking pane's drag from its caption
// ends by its cancel instead).
BOOL EscapeMovesMouseHolderBack(CWnd* pHolder, BOOL bGuidesShown);

// The holder's drag or tracking stops where it is, by WM_CANCELMODE: a
// floating frame or a docking pane moved by the mouse, a tab moved along
// its strip or to another tab group, a tab window's resize bar or
// scroll-bar splitter, a toolbar button resized in customization mode, a
// slider.
BOOL EscapeStopsMouseHolder(CWnd* pHolder);

// The window holding the mouse, with a button down as of the message being
// handled, drags or tracks something the frame's Escape ends (either of the
// two above): the key is that drag's, and a window that would take Escape
// for itself lets it go on to the frame.
BOOL IsEscapeForTheMouseHoldersDrag();

// A popup menu of the library is open that the window is no part of (a
// control on the menu takes its own keys): the keys typed now are that
// menu's, wherever the focus is (a bar left in its keyboard mode, an edit
// box or combo box of a bar, an edit box in place), and a window that would
// take a key for itself lets it go on to the frame, which gives it to the
// menu.
BOOL IsKeyForAnOpenMenu(const CWnd* pWnd);
