/*
 * Defines the docking switches with their start values: every flag off and no in-place frame
 * active.
 */
#include "ui/docking/ZUDPDockingFlags.h"

BOOL g_rebuildSmartDocking = FALSE;
BOOL g_paneCaptionMenuButton = FALSE;
BOOL g_autoHideActiveTextOnly = FALSE;
BOOL g_suspendDockLayout = FALSE;
BOOL g_restoringDockLayout = FALSE;
CFrameWnd* g_activeInPlaceFrame = nullptr;
BOOL g_tabbedBarTabsOnTop = FALSE;
BOOL g_disableAutoHideAnimation = FALSE;
