#pragma once
// One way to fill a ribbon bar, shared by the ribbon tests, the gallery's
// ribbon sheets and the ribbon benchmarks: each describes its bar as
// categories of panels of buttons and hands the description to FillRibbon
// (or one category's panels to FillCategory). Header-only, so programs that
// link no test-support library can use it.
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonButton.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include <functional>
#include <string>
#include <vector>

namespace ribbonfill {

struct ButtonDesc {
    UINT id = 0;
    std::string text;
    int smallImage = -1;
    int largeImage = -1;
};

struct PanelDesc {
    std::string name;
    HICON icon = nullptr;
    std::vector<ButtonDesc> buttons;
};

struct CategoryDesc {
    std::string name;
    std::vector<PanelDesc> panels;
};

struct RibbonDesc {
    std::vector<CategoryDesc> categories;
    // Whether the bar has a print-preview category, and that category's
    // panels (read only when it has).
    bool hasPrintPreview = false;
    std::vector<PanelDesc> printPreviewPanels;
    // Gives a new category its image strips before its panels are added.
    std::function<void(CZUDPRibbonCategory&)> setUpImages;
};

inline void FillCategory(CZUDPRibbonCategory& category, const std::vector<PanelDesc>& panels)
{
    for (const PanelDesc& panel : panels) {
        CZUDPRibbonPanel* pPanel = category.AddPanel(panel.name.c_str(), panel.icon);
        for (const ButtonDesc& button : panel.buttons)
            pPanel->Add(new CZUDPRibbonButton(button.id, button.text.c_str(), button.smallImage, button.largeImage));
    }
}

inline void FillRibbon(CZUDPRibbonBar& ribbon, const RibbonDesc& desc)
{
    for (const CategoryDesc& category : desc.categories) {
        auto* pCategory = new CZUDPRibbonCategory(&ribbon, category.name.c_str(), 0, 0);
        if (desc.setUpImages)
            desc.setUpImages(*pCategory);
        FillCategory(*pCategory, category.panels);
        ribbon.AddCategory(pCategory);
    }
    if (desc.hasPrintPreview) {
        auto* pPreview = new CZUDPRibbonCategory(&ribbon, "Print Preview", 0, 0);
        FillCategory(*pPreview, desc.printPreviewPanels);
        ribbon.AddPrintPreviewCategory(pPreview);
    }
}

// The benchmarks' grid: nPanels panels "Panel 1".. of nButtonsPerPanel
// buttons, numbered on from nFirstIndex (command 1000 + index, text and
// image cycling through the given texts and nImages images).
inline std::vector<PanelDesc> ButtonGridPanels(int nPanels, int nButtonsPerPanel, int nFirstIndex,
                                               const std::vector<std::string>& texts, int nImages)
{
    std::vector<PanelDesc> panels;
    for (int p = 0; p < nPanels; ++p) {
        PanelDesc panel;
        panel.name = "Panel " + std::to_string(p + 1);
        for (int b = 0; b < nButtonsPerPanel; ++b) {
            const int i = nFirstIndex + p * nButtonsPerPanel + b;
            panel.buttons.push_back({UINT(1000 + i), texts[size_t(i) % texts.size()], i % nImages, i % nImages});
        }
        panels.push_back(panel);
    }
    return panels;
}

} // namespace ribbonfill
