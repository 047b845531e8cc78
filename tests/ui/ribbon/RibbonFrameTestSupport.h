#pragma once
// A ribbon bar made inside a library frame the way an application makes
// it: with Create, which registers it with the frame; three categories of
// one panel and one button each (commands kFirstCommand..+2, the second
// category active) and a print-preview category with a given number of
// panels.
#include "framework/win/FrameWnd.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ui/RibbonBarFill.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

namespace ribbonframe {

constexpr UINT kRibbonId = 0xE806;
constexpr UINT kFirstCommand = 0x8101;

inline void FillRibbon(CZUDPRibbonBar& ribbon, int nPreviewPanels = 3)
{
    ribbonfill::RibbonDesc desc;
    const char* names[] = {"Home", "Insert", "View"};
    for (int i = 0; i < 3; ++i)
        desc.categories.push_back({names[i], {{"Panel", nullptr, {{kFirstCommand + UINT(i), "Button"}}}}});
    desc.hasPrintPreview = true;
    desc.printPreviewPanels.assign(size_t(nPreviewPanels), ribbonfill::PanelDesc{"Preview", nullptr, {}});
    ribbonfill::FillRibbon(ribbon, desc);
    ribbon.SetActiveCategory(ribbon.GetCategory(1));
}

// The ribbon's window inside the frame, made as an application makes it
// (Create registers it with the frame).
inline BOOL MakeRibbon(CWnd& frame, CZUDPRibbonBar& ribbon, UINT nID = kRibbonId)
{
    return ribbon.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, nID);
}

// How many ZUDM_POSTRECALCLAYOUT messages wait for the window (taken off
// the queue).
inline int TakePostedRecalcs(HWND hWnd)
{
    int n = 0;
    MSG msg;
    while (::PeekMessageA(&msg, hWnd, ZUDM_POSTRECALCLAYOUT, ZUDM_POSTRECALCLAYOUT, PM_REMOVE))
        ++n;
    return n;
}

// The visible flags of the categories, in order.
inline std::vector<int> VisibleFlags(const CZUDPRibbonBar& ribbon)
{
    std::vector<int> flags;
    for (int i = 0; i < ribbon.GetCategoryCount(); ++i)
        flags.push_back(ribbon.IsCategoryVisible(i) ? 1 : 0);
    return flags;
}

} // namespace ribbonframe
