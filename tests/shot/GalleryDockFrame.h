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

// Opens the menu item at the index of an open library menu as a click
// would, and answers its submenu; null when the menu, the item or the
// submenu is not there.
CZUDPPopupMenu* OpenGalleryMenuItem(CZUDPPopupMenu* pMenu, int iItem);

// The frame's idle update, as the program's loop sends it between
// messages: the frame, its bars and the popups it opened bring their
// commands' states up to date; a command without a handler reads greyed,
// or, without bDisableIfNoHandler, is left as it is.
void GalleryIdleUpdate(CWnd& frame, BOOL bDisableIfNoHandler = TRUE);
