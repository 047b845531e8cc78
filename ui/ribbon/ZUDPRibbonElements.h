#pragma once
// The ribbon elements that the visual manager draws beside plain buttons:
// a category's tab and scroll buttons, a panel's launch button and the
// button that stands for a collapsed panel, the caption buttons of a ribbon
// that replaces the frame caption, the element group, the label and the
// separator, and the gallery.  Each has a header named after it; this one
// includes them all so that older include lines keep working.
#include "ui/ribbon/ZUDPRibbonElementGroup.h"
#include "ui/ribbon/ZUDPRibbonTab.h"
#include "ui/ribbon/ZUDPRibbonCategoryScroll.h"
#include "ui/ribbon/ZUDPRibbonLaunchButton.h"
#include "ui/ribbon/ZUDPRibbonDefaultPanelButton.h"
#include "ui/ribbon/ZUDPRibbonCaptionButton.h"
#include "ui/ribbon/ZUDPRibbonLabel.h"
#include "ui/ribbon/ZUDPRibbonSeparator.h"

// The gallery and its icons.
#include "ui/ribbon/ZUDPRibbonGallery.h"
