// The gallery's ribbon bar: a library frame with a ribbon of three
// categories at full width, at a narrow width (panels reduced and
// collapsed) and minimized to its tabs; and a bar whose category holds a
// status panel of labels, a multi-line label, separators between groups
// and progress bars, laid out and drawn by the bar itself.
#include "tests/shot/GalleryPaint.h"
#include "tests/shot/GallerySheets.h"
#include "tests/common/ui/RibbonBarFill.h"

#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonElements.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

// Squares of four colours, without a frame.
void FillRibbonBarStrip(CZUDPToolBarImages& strip, int nSide)
{
    const COLORREF colours[4] = {RGB(50, 110, 190), RGB(210, 140, 40), RGB(50, 160, 80), RGB(160, 60, 150)};
    FillGalleryRibbonStrip(strip, nSide, colours, false);
}

void FillRibbonBarForGallery(CZUDPRibbonBar& ribbon)
{
    struct CategoryDef {
        const char* name;
        std::vector<const char*> panels;
    };
    const CategoryDef categories[] = {
        {"Home", {"Clipboard", "Machines", "Upload", "View"}},
        {"Network", {"Discovery", "Addresses", "Security"}},
        {"Help", {"Manuals", "About"}},
    };
    const char* const texts[] = {"Paste", "Connect", "Restart", "Settings", "Backup", "Grid"};
    ribbonfill::RibbonDesc desc;
    UINT nID = 0x9100;
    for (const CategoryDef& def : categories) {
        ribbonfill::CategoryDesc category{def.name, {}};
        int i = 0;
        for (const char* lpszPanel : def.panels) {
            ribbonfill::PanelDesc panel{lpszPanel, ::LoadIcon(nullptr, IDI_APPLICATION), {}};
            for (int b = 0; b < 3; ++b, ++i)
                panel.buttons.push_back({nID++, texts[i % 6], i % 4, i % 4});
            category.panels.push_back(panel);
        }
        desc.categories.push_back(category);
    }
    desc.setUpImages = [](CZUDPRibbonCategory& category) {
        FillRibbonBarStrip(category.GetImages(FALSE), 16);
        FillRibbonBarStrip(category.GetImages(TRUE), 32);
    };
    ribbonfill::FillRibbon(ribbon, desc);
}

CZUDPRibbonProgressBar* NewProgress(UINT nID, int nPos, int nWidth)
{
    auto* pBar = new CZUDPRibbonProgressBar(nID, nWidth, 22);
    pBar->SetPos(nPos, FALSE);
    return pBar;
}

// One category: a status panel of a caption label, a multi-line label,
// separators and progress bars (empty, half, full, past the end,
// indeterminate), and a panel of buttons after it.
void FillStatusRibbonForGallery(CZUDPRibbonBar& ribbon)
{
    auto* pCategory = new CZUDPRibbonCategory(&ribbon, "Status", 0, 0);
    FillRibbonBarStrip(pCategory->GetImages(FALSE), 16);
    FillRibbonBarStrip(pCategory->GetImages(TRUE), 32);
    CZUDPRibbonPanel* pStatus = pCategory->AddPanel("Machine status", ::LoadIcon(nullptr, IDI_APPLICATION));
    pStatus->Add(new CZUDPRibbonLabel("Press line 1"));
    pStatus->Add(new CZUDPRibbonLabel("Readings are refreshed every ten seconds", TRUE));
    pStatus->AddSeparator();
    pStatus->Add(new CZUDPRibbonLabel("Upload"));
    pStatus->Add(NewProgress(0x9201, 0, 110));
    pStatus->Add(NewProgress(0x9202, 50, 110));
    pStatus->AddSeparator();
    pStatus->Add(new CZUDPRibbonLabel("Backup"));
    pStatus->Add(NewProgress(0x9203, 100, 110));
    pStatus->Add(NewProgress(0x9204, 250, 110));
    pStatus->AddSeparator();
    pStatus->Add(new CZUDPRibbonLabel("Busy"));
    CZUDPRibbonProgressBar* pBusy = NewProgress(0x9205, 30, 110);
    pBusy->SetInfiniteMode(TRUE);
    pStatus->Add(pBusy);
    CZUDPRibbonPanel* pActions = pCategory->AddPanel("Actions", ::LoadIcon(nullptr, IDI_APPLICATION));
    pActions->Add(new CZUDPRibbonButton(0x9210, "Refresh", 0, 0));
    pActions->Add(new CZUDPRibbonButton(0x9211, "Stop", 1, 1));
    ribbon.AddCategory(pCategory);
    auto* pHelp = new CZUDPRibbonCategory(&ribbon, "Help", 0, 0);
    pHelp->AddPanel("Manuals")->Add(new CZUDPRibbonButton(0x9220, "Contents"));
    ribbon.AddCategory(pHelp);
}

} // namespace

void ShootRibbonBarSheets(const GalleryPhotographer& photograph)
{
    struct BarShot {
        const char* name;
        int width;
        bool minimized;
    };
    const BarShot shots[] = {
        {"ribbon-bar-full", 900, false},
        {"ribbon-bar-narrow", 320, false},
        {"ribbon-bar-minimized", 900, true},
    };
    for (const BarShot& shot : shots) {
        // Declared before the ribbon: deleted after it, and after its window.
        std::unique_ptr<CZUDPFrameWnd> pFrame(new CZUDPFrameWnd);
        if (!pFrame->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                                     ::GetSysColorBrush(COLOR_APPWORKSPACE)),
                              "Ribbon bar", WS_POPUP | WS_BORDER | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, shot.width,
                              320, nullptr, nullptr)) {
            photograph(shot.name, nullptr);
            continue;
        }
        CZUDPRibbonBar ribbon;
        FillRibbonBarForGallery(ribbon);
        if (ribbon.Create(pFrame.get())) {
            ribbon.SetActiveCategory(ribbon.GetCategory(0));
            if (shot.minimized)
                ribbon.ToggleMinimizedState();
            pFrame->RecalcLayout();
        }
        photograph(shot.name, pFrame->GetSafeHwnd());
        pFrame->DestroyWindow();
    }

    // Declared before the ribbon: deleted after it, and after its window.
    std::unique_ptr<CZUDPFrameWnd> pFrame(new CZUDPFrameWnd);
    if (!pFrame->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                                 ::GetSysColorBrush(COLOR_APPWORKSPACE)),
                          "Ribbon status", WS_POPUP | WS_BORDER | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 900, 320,
                          nullptr, nullptr)) {
        photograph("ribbon-bar-panel-labels", nullptr);
        return;
    }
    CZUDPRibbonBar ribbon;
    FillStatusRibbonForGallery(ribbon);
    if (ribbon.Create(pFrame.get())) {
        ribbon.SetActiveCategory(ribbon.GetCategory(0));
        pFrame->RecalcLayout();
    }
    photograph("ribbon-bar-panel-labels", pFrame->GetSafeHwnd());
    pFrame->DestroyWindow();
}
