#pragma once
// Which frame a command-bar window answers to: the active in-place frame
// when one is registered, else the window's outermost frame window; the
// frame that holds a window; and where a command posted to a window goes.
#include "framework/win/CmdTarget.h"

class CFrameWnd;
class CWnd;

// The nearest ancestor of a window that is a frame window, or null.
CFrameWnd* ParentFrameOf(HWND hWnd);

// Null when neither exists (a window in a dialog-based program).
CFrameWnd* GetTopLevelFrameOrInPlace(CWnd* pWnd);

// Gives the keys to the frame a window answers to (above): to the view
// active in it when it has one, the window a frame's keys belong to, else
// to the frame itself.  FALSE, and the keys stay, for a window that
// answers to no frame.
BOOL GiveKeysToFrame(CWnd* pWnd);

// The outermost frame among the window's parents (the window itself when
// it is a top-level frame): the frame a child window lives in.  Null for a
// window outside any frame (a dialog, a control in one), whose owner is
// no parent.
CFrameWnd* FrameHoldingWindow(CWnd* pWnd);

// Where a command posted to a window that is no frame goes: that window's
// command routing and, for a bar, which hands a command it does not take
// to its owner, the owner's in turn.  The items of a popup or drop-down
// whose commands are posted to such a window follow the handlers on this
// route, and those it does not take are the ones a click would run nothing
// for.
class CPostedCommandRoute : public CCmdTarget {
public:
    explicit CPostedCommandRoute(CWnd* pFirst) : m_pFirst(pFirst) {}
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    // Whether the handlers on the route show all it takes: not when the
    // first window has no object of the framework's (an MDI child of a
    // class the program registered with its own window procedure), whose
    // procedure takes the posted command in a way no handler shows.
    BOOL HandlersShowWhatItTakes() const;

    // The bars' update routine (UpdateCmdUI) takes its target as a frame but
    // uses it only as a command target (DoUpdate, OnCmdMsg,
    // UpdateDialogControls, in every override of a bar that a popup or a
    // drop-down shows): the route passes as one safely.
    CFrameWnd* AsUpdateTarget() { return reinterpret_cast<CFrameWnd*>(this); }

private:
    CWnd* m_pFirst;
};
