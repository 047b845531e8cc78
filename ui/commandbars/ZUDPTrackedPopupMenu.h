#pragma once
// A library popup menu tracked modally for a window: shown at a screen
// point as any popup of the library (painted by the visual manager, with
// the user's edits of the menu, its items following the update handlers
// of the owner's command routing at every idle pass; none is greyed for
// want of a handler, since the caller decides what the choice runs), and
// run in a loop of its
// own until an item is chosen or the menu is dismissed: Escape, Alt, a
// press outside it, the owner's window or application losing the
// activation, WM_CANCELMODE to the owner, to the window with the focus or
// to one of the menu's popups, the owner's window going.  The chosen command is answered, not sent.
//
// The loop leaves the program's loop as it was: a press outside the menu
// and a quit stay in the queue for the loop around (a press on the owner
// itself only closes the menu), every other message is handled as that
// loop would handle it, and the program's idle passes go on.  When the
// call returns the menu's windows are gone.
#include "framework/win/WinSdk.h"

class CWnd;

// The command chosen in the menu (a submenu's included); 0 when it was
// dismissed, could not be shown, or the owner's window went meanwhile.
// The menu handle stays the caller's; with bRightAlign the menu extends to
// the left of the point.
UINT TrackLibraryPopupMenu(HMENU hMenu, int x, int y, CWnd* pWndOwner, BOOL bRightAlign);

// The system's own popup menu tracked for its owner (TrackPopupMenu with
// TPM_RETURNCMD added to the flags), answering the command chosen, or 0.
// The item chosen is noted in g_lastChosenMenuItem (its place in its own
// menu), as the library's popup notes it, so that a caller finds the item
// whichever menu showed the list.  The system answers only a command; the
// item is the one the system selected last, which tells apart items that
// share a command (a list of pages).  The menu shown, and all its owner
// hears of it, is the caller's menu as it is.
UINT TrackSystemPopupMenu(HMENU hMenu, UINT nFlags, int x, int y, HWND hWndOwner);
