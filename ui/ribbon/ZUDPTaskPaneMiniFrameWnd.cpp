#include "ui/ribbon/ZUDPTaskPaneMiniFrameWnd.h"

IMPLEMENT_SERIAL(CZUDPTaskPaneMiniFrameWnd, CZUDPMiniFrameWnd, VERSIONABLE_SCHEMA | 2)
