#pragma once
// A library frame with a dock bar on each side and real toolbars for the
// gallery's docking and pane sheets (GalleryDockFrameWin.cpp).
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class CFrameWnd;
class CZUDPFrameWnd;
class CWnd;
class CZUDPDockingControlBar;
class CZUDPToolBar;
class CZUDPPopupMenu;

// Creates the frame at the rectangle with dock bars at its four sides
// (registered top, bottom, left, right) and lays it out; false when a
// window could not be made.
bool MakeGalleryDockFrame(CZUDPFrameWnd& frame, LPCTSTR lpszTitle, const RECT& rect);

// Creates a floating, dockable, closable toolbar in the frame with a
// button per caption (null: a separator), each with an image of the
// gallery's strip; the first button shows its caption as well.
bool MakeGalleryToolBar(CZUDPToolBar& bar, CFrameWnd& frame, UINT nID, LPCTSTR lpszName,
                        const std::vector<LPCTSTR>& captions);

// Creates a docking pane that may float with others (dockable at every
// side, with an icon) holding a list of three machines; false when the
// pane could not be made.
bool MakeGalleryGroupPane(CZUDPDockingControlBar& pane, CWnd& listBox, CFrameWnd& frame, UINT nID, LPCTSTR lpszTitle);

// Runs openMenu, which opens a modal menu (the system's, or the library's
// popup tracked for its owner) and returns when it closes, and
// photographs the menu under the name while it is open, then ends it; false
// when no menu appeared.
bool PhotographMenuWhileOpen(const std::function<void(const std::string&, HWND)>& photograph, const char* name,
                             const std::function<void()>& openMenu);

// Runs openMenu, which opens a library popup menu tracked for its owner
// and returns when it closes, and while that menu shows, painted whole,
// runs the steps in turn from the menu's own loop, one at each tick of a
// timer of the program's own: what the program does while the menu is open
// and what the user then does in it.  A menu the steps leave open is closed
// after them; false when the menu closed before every step ran.
bool RunWhileMenuOpen(const std::function<void()>& openMenu,
                      const std::vector<std::function<void(CZUDPPopupMenu&)>>& steps);

// A mouse message at a screen point posted where the system delivers it:
// to the window that holds the capture, else to the window under the
// point, in that window's client coordinates; the pointer is put there.
void PostGalleryMouse(UINT message, WPARAM wParam, POINT ptScreen);

// Opens the menu item at the index of an open library menu as a click
// would, and answers its submenu; null when the menu, the item or the
// submenu is not there.
CZUDPPopupMenu* OpenGalleryMenuItem(CZUDPPopupMenu* pMenu, int iItem);

// The frame's idle update, as the program's loop sends it between
// messages: the frame, its bars and the popups it opened bring their
// commands' states up to date; a command without a handler reads greyed,
// or, without bDisableIfNoHandler, is left as it is.
void GalleryIdleUpdate(CWnd& frame, BOOL bDisableIfNoHandler = TRUE);
