#pragma once
// Holding synchronous painting back while many windows move at once (a
// docking layout being applied): while a hold lasts, CWnd::RedrawWindow
// still invalidates what it is asked to but leaves out RDW_UPDATENOW and
// RDW_ERASENOW, so the windows paint once, from the message loop, after
// the hold.  Holds nest; UI thread only.

// Starts a hold; every call is matched by EndPaintHold.
void BeginPaintHold();
void EndPaintHold();
// Whether a hold lasts.
bool IsPaintHeld();

// A hold for the time of a scope.
class CPaintHoldScope {
public:
    CPaintHoldScope() { BeginPaintHold(); }
    ~CPaintHoldScope() { EndPaintHold(); }
    CPaintHoldScope(const CPaintHoldScope&) = delete;
    CPaintHoldScope& operator=(const CPaintHoldScope&) = delete;
};
