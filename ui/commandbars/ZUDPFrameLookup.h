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

// The outermost frame among the window's parents (the window itself when
// it is a top-level frame): the frame a child window lives in.  Null for a
// window outside any frame (a dialog, a control in one), whose owner is
// no parent.
CFrameWnd* FrameHoldingWindow(CWnd* pWnd);
