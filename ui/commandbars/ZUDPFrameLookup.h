#pragma once
// Which frame a command-bar window answers to: the active in-place frame
// when one is registered, else the window's outermost frame window; and the
// frame that holds a window.
class CFrameWnd;
class CWnd;

// The nearest ancestor of a window that is a frame window, or null.
CFrameWnd* ParentFrameOf(HWND hWnd);

// Null when neither exists (a window in a dialog-based program).
CFrameWnd* GetTopLevelFrameOrInPlace(CWnd* pWnd);
