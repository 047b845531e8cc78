#include "ui/ribbon/ZUDPRibbonBar.h"

#include "ui/foundation/ZUDPUIEnvironment.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CZUDPRibbonBar, CZUDPControlBar)
