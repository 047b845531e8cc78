#pragma once
// The steps by which a docking pane leaves the place it holds (floating
// frame, auto-hide strip, tabbed pane or layout tree) before it is put
// somewhere else: a loaded layout, a reattached floating frame and a pane
// floated out of a tabbed pane all take them, so they live here once.
#include "framework/win/Wnd.h"

class CZUDPDockingControlBar;

// The pane leaves auto-hide mode the way a loaded layout asks for it;
// FALSE when it went meanwhile (a tabbed pane back at its place hands its
// tabs to the pane that holds the place now, and goes with its window):
// nothing of it is touched afterwards.
BOOL LeaveAutoHideForLayout(CZUDPDockingControlBar* pPane);

// A tab pane leaves its tabbed pane for pFrame (nothing for a pane that
// is not a tab).
void TakeOutOfTabbedPane(CZUDPDockingControlBar* pPane, CWnd* pFrame);

// The pane leaves the place it holds now for pFrame.  A floating frame left
// empty is destroyed when bDestroyEmptyFrame says so.
void TakeOutOfPlace(CZUDPDockingControlBar* pPane, CWnd* pFrame, BOOL bDestroyEmptyFrame);
