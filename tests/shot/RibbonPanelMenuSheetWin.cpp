// The gallery's ribbon popups: a list of elements shown as a small
// toolbar, the same list as a menu with an image column and one item hot,
// and a collapsed panel opened as a popup below its place on the ribbon.
#include "tests/shot/GalleryPaint.h"
#include "tests/shot/GallerySheets.h"

#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"

#include <functional>

namespace {

void FillPanelMenuSheetStrip(CZUDPToolBarImages& strip, int nSide)
{
    const COLORREF colours[4] = {RGB(40, 120, 200), RGB(220, 120, 40), RGB(60, 170, 90), RGB(170, 70, 160)};
    FillGalleryRibbonStrip(strip, nSide, colours, false);
}

// One category of two panels; the second is the one the popups show.
CZUDPRibbonPanel* FillPanelMenuSheetRibbon(CZUDPRibbonBar& ribbon)
{
    auto* pCategory = new CZUDPRibbonCategory(&ribbon, "Home", 0, 0);
    FillPanelMenuSheetStrip(pCategory->GetImages(FALSE), 16);
    FillPanelMenuSheetStrip(pCategory->GetImages(TRUE), 32);
    CZUDPRibbonPanel* pFirst = pCategory->AddPanel("Clipboard", ::LoadIcon(nullptr, IDI_APPLICATION));
    pFirst->Add(new CZUDPRibbonButton(0x9301, "Paste", 0, 0));
    pFirst->Add(new CZUDPRibbonButton(0x9302, "Cut", 1, 1));
    pFirst->Add(new CZUDPRibbonButton(0x9303, "Copy", 2, 2));
    CZUDPRibbonPanel* pMachines = pCategory->AddPanel("Machines", ::LoadIcon(nullptr, IDI_APPLICATION));
    const char* const texts[] = {"Connect", "Restart", "Settings", "Backup", "Upload"};
    for (int i = 0; i < 5; ++i)
        pMachines->Add(new CZUDPRibbonButton(0x9310 + UINT(i), texts[i], i % 4, i % 4));
    ribbon.AddCategory(pCategory);
    return pMachines;
}

// Shows the popup at a screen point and photographs it; the popup goes
// after the picture.
void ShootPanelMenu(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump, const char* name,
                    CZUDPRibbonPanelMenu* pMenu, CWnd* pOwner, CPoint pt,
                    const std::function<void(CZUDPRibbonPanelMenu&)>& prepare = nullptr)
{
    if (!pMenu->CreatePopup(pOwner, pt.x, pt.y, nullptr, FALSE, TRUE)) {
        photograph(name, nullptr);
        return;
    }
    const HWND hMenu = pMenu->m_hWnd;
    pump(50);
    if (prepare)
        prepare(*pMenu);
    pump(50);
    photograph(name, hMenu);
    if (::IsWindow(hMenu))
        ::DestroyWindow(hMenu);
    pump(20);
}

} // namespace

bool ShootRibbonPanelMenuSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    const int nSavedAnimation = g_menuAnimation;
    g_menuAnimation = 0;
    auto* pFrame = new CZUDPFrameWnd;  // deleted after its window, once the ribbon is gone
    if (!pFrame->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                                 ::GetSysColorBrush(COLOR_APPWORKSPACE)),
                          "Ribbon popups", WS_POPUP | WS_BORDER | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 700, 300,
                          nullptr, nullptr)) {
        delete pFrame;
        g_menuAnimation = nSavedAnimation;
        return false;
    }
    bool bMade = false;
    {
        CZUDPRibbonBar ribbon;
        CZUDPRibbonPanel* pSource = FillPanelMenuSheetRibbon(ribbon);
        if (ribbon.Create(pFrame)) {
            ribbon.SetActiveCategory(ribbon.GetCategory(0));
            pFrame->RecalcLayout();
            pump(50);
            bMade = true;

            CZUDPRibbonElementArray elements;
            for (int i = 0; i < pSource->GetElementCount(); ++i)
                elements.Add(pSource->GetElement(i));

            ShootPanelMenu(photograph, pump, "ribbon-panel-menu-toolbar",
                           new CZUDPRibbonPanelMenu(&ribbon, elements, TRUE), pFrame, CPoint(60, 200));

            auto* pMenu = new CZUDPRibbonPanelMenu(&ribbon, elements, FALSE);
            pMenu->m_wndPanelBar.SetMenuMode(TRUE);
            pMenu->m_wndPanelBar.SetMenuImageBar(TRUE);
            ShootPanelMenu(photograph, pump, "ribbon-panel-menu-menu-image-bar", pMenu, pFrame, CPoint(60, 200),
                           [](CZUDPRibbonPanelMenu& menu) {
                               // The second item hot, as under the mouse.
                               CZUDPRibbonPanelMenuBar& bar = menu.m_wndPanelBar;
                               CZUDPBaseRibbonElement* pItem = bar.m_pPanel->GetElement(1);
                               if (pItem != nullptr)
                                   bar.m_pPanel->OnMouseMove(TRUE, pItem->GetRect().CenterPoint());
                           });

            // The panel as its collapsed button opens it: below the panel's
            // place on the ribbon.
            CRect rectPanel = pSource->GetRect();
            ribbon.ClientToScreen(&rectPanel);
            ShootPanelMenu(photograph, pump, "ribbon-panel-menu-collapsed-panel", new CZUDPRibbonPanelMenu(pSource),
                           pFrame, CPoint(rectPanel.left, rectPanel.bottom));
        }
        pFrame->DestroyWindow();
    }
    delete pFrame;
    g_menuAnimation = nSavedAnimation;
    return bMade;
}
