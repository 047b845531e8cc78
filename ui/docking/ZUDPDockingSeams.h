#pragma once
// The docking subsystem's seams: drawing drag rectangles on the desktop,
// locking a window's updates and the desktop's sizes, which tests cannot
// see or choose headless.  Tests replace an entry for a scope with
// ScopedSeam (framework/Seam.h) and record the calls.  Cursor, keys, clock
// and timers are the framework's seams, monitors and work areas the
// foundation's.
#include "framework/Seam.h"
#include "framework/win/WinSdk.h"

struct DockingSeams {
    // Draws (XOR) a drag rectangle with the given border thickness on the
    // desktop DC, erasing the last one drawn; null rectangles draw or
    // erase nothing.
    Seam<void(const RECT*, SIZE, const RECT*, SIZE)> drawDragRect;
    // LockWindowUpdate: a window's drawing is held back (null: released).
    Seam<BOOL(HWND)> lockWindowUpdate;

    // The taskbar buttons and previews of tabbed MDI children, through the
    // global UI data's taskbar-list and desktop-window-manager wrappers.
    // Under Wine composition is off and most of these are stubs: tests
    // record the calls and answer them.
    // Taskbar buttons per document can be made (Windows 7 and later with a
    // taskbar list).
    Seam<BOOL()> taskbarTabsSupported;
    Seam<BOOL(HWND, HWND)> taskbarRegisterTab;        // tab, frame
    Seam<BOOL(HWND)> taskbarUnregisterTab;
    Seam<BOOL(HWND, HWND)> taskbarSetTabOrder;        // tab, the tab it goes before (null: last)
    Seam<BOOL(HWND, HWND)> taskbarSetTabActive;       // tab, frame
    Seam<BOOL(HWND, RECT*)> taskbarSetThumbnailClip;  // frame, clip (null: none)
    Seam<BOOL(HWND, DWORD)> taskbarSetTabProperties;
    Seam<BOOL(HWND, DWORD, LPCVOID, DWORD)> dwmSetWindowAttribute;
    Seam<BOOL(HWND)> dwmInvalidateIconicBitmaps;
    Seam<BOOL(HWND, HBITMAP, DWORD)> dwmSetIconicThumbnail;
    Seam<BOOL(HWND, HBITMAP, POINT*, DWORD)> dwmSetIconicLivePreviewBitmap;

    // The program runs in a remote session (the UI environment's reading
    // of SM_REMOTESESSION): auto-hidden panes then show and hide in one
    // step.
    Seam<BOOL()> remoteSession;

    // The largest size a user can give a window on this desktop (the
    // system's maximum tracking size): no window a saved layout makes is
    // larger.
    Seam<SIZE()> largestWindowSize;
    // The rectangle of all the desktop's screens (the virtual screen): a
    // saved place to float at lies on it.
    Seam<RECT()> desktopScreens;

    DockingSeams();
};

extern DockingSeams g_dockingSeams;
