// A ribbon button's menu (a menu the button keeps, given by SetMenu) on
// its second opening, the first closed by a choice: in its panel, from the
// panel's popup once the panel has collapsed, and from the application
// menu.  Each picture shows the menu's items again.  Then the application
// menu after a press on the top edge of that menu, where it lies over the
// application menu's next element: the menu closed and the element under
// the press pressed, the program going on.
#include "tests/shot/GalleryDockFrame.h"
#include "tests/shot/GalleryPaint.h"
#include "tests/shot/GallerySheets.h"

#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"

#include <functional>

namespace {

constexpr UINT kLayoutGrid = 0x9501;
constexpr UINT kLayoutGuides = 0x9502;
constexpr UINT kLayoutMargins = 0x9503;
constexpr UINT kExportText = 0x9511;
constexpr UINT kExportXml = 0x9512;
constexpr UINT kPrint = 0x9513;

HMENU MenuOfItems(std::initializer_list<std::pair<UINT, const char*>> items)
{
    HMENU hMenu = ::CreatePopupMenu();
    for (const auto& item : items)
        ::AppendMenuA(hMenu, MF_STRING, item.first, item.second);
    return hMenu;
}

void FillMenuButtonSheetStrip(CZUDPToolBarImages& strip, int nSide)
{
    const COLORREF colours[4] = {RGB(70, 130, 200), RGB(210, 120, 50), RGB(80, 160, 90), RGB(150, 90, 180)};
    FillGalleryRibbonStrip(strip, nSide, colours, false);
}

// The popup of the window, null once it is gone.
CZUDPPopupMenu* MenuButtonSheetPopup(HWND hPopup)
{
    return ::IsWindow(hPopup) ? DYNAMIC_DOWNCAST(CZUDPPopupMenu, CWnd::FromHandlePermanent(hPopup)) : nullptr;
}

HWND WindowOfPopup(CZUDPPopupMenu* pPopup) { return pPopup != nullptr ? pPopup->GetSafeHwnd() : nullptr; }

// The element that shows pSource in the popup (its copy there); null when
// the popup is gone or shows none.
CZUDPRibbonButton* CopyShownIn(HWND hPopup, CZUDPBaseRibbonElement* pSource)
{
    auto* pPanelMenu = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenu, MenuButtonSheetPopup(hPopup));
    if (pPanelMenu == nullptr)
        return nullptr;
    CZUDPRibbonPanelMenuBar& bar = pPanelMenu->GetPanelMenuBar();
    CZUDPRibbonElementArray elements;
    if (bar.m_pCategory != nullptr)
        bar.m_pCategory->CollectAll(elements);
    else if (bar.m_pPanel != nullptr)
        bar.m_pPanel->CollectAll(elements);
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
        if (elements[i]->GetSourceElement() == pSource && !elements[i]->GetRect().IsRectEmpty())
            return DYNAMIC_DOWNCAST(CZUDPRibbonButton, elements[i]);
    }
    return nullptr;
}

// The button's menu opened; its window, null when none opened.
HWND OpenMenuOf(CZUDPRibbonButton* pButton)
{
    if (pButton == nullptr)
        return nullptr;
    pButton->OpenMenu();
    return WindowOfPopup(pButton->GetDroppedDownMenu());
}

// The button's menu opened and its first item chosen, which closes every
// popup; true when the menu opened with its items.
bool OpenAndChooseFirst(CZUDPRibbonButton* pButton, const std::function<void(DWORD)>& pump)
{
    const HWND hMenu = OpenMenuOf(pButton);
    pump(50);
    CZUDPPopupMenu* pMenu = MenuButtonSheetPopup(hMenu);
    if (pMenu == nullptr || pMenu->GetMenuBar()->GetCount() == 0)
        return false;
    pMenu->GetMenuBar()->DispatchItemCommand(pMenu->GetMenuBar()->GetButtonAt(0)->commandId, nullptr);
    pump(50);
    return true;
}

void CloseWindowOf(HWND hWnd, const std::function<void(DWORD)>& pump)
{
    if (::IsWindow(hWnd))
        ::DestroyWindow(hWnd);
    pump(20);
}

// The screen point one pixel above the menu bar of the open menu, near its
// left end; (-1, -1) when the menu is gone.
CPoint TopEdgeOf(HWND hMenu)
{
    CZUDPPopupMenu* pMenu = MenuButtonSheetPopup(hMenu);
    CZUDPPopupMenuBar* pBar = pMenu != nullptr ? pMenu->GetMenuBar() : nullptr;
    if (pBar == nullptr || !::IsWindow(pBar->GetSafeHwnd()))
        return CPoint(-1, -1);
    CRect rect;
    pBar->GetClientRect(&rect);
    pBar->ClientToScreen(&rect);
    return CPoint(rect.left + 8, rect.top - 1);
}

// The element's rectangle on the screen; empty when it is not shown.
CRect ScreenRectOf(CZUDPBaseRibbonElement* pElement)
{
    if (pElement == nullptr || pElement->GetParentWnd() == nullptr)
        return CRect();
    CRect rect = pElement->GetRect();
    pElement->GetParentWnd()->ClientToScreen(&rect);
    return rect;
}

}  // namespace

bool ShootRibbonMenuButtonSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    auto* pFrame = new CZUDPFrameWnd;  // deleted after its window, once the ribbon is gone
    if (!pFrame->Create(nullptr, "Ribbon menu buttons", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 740, 440))) {
        delete pFrame;
        return false;
    }
    bool ok = true;
    {
        CZUDPRibbonBar ribbon;
        auto* pFile = new CZUDPRibbonCategory(&ribbon, "File", 0, 0);
        FillMenuButtonSheetStrip(pFile->GetImages(FALSE), 16);
        FillMenuButtonSheetStrip(pFile->GetImages(TRUE), 32);
        // Small: the application menu lists its buttons in a column.
        auto* pExport = new CZUDPRibbonButton(0, "Export", 1);
        pExport->SetMenu(MenuOfItems({{kExportText, "As &Text"}, {kExportXml, "As &XML"}}), TRUE);
        CZUDPRibbonPanel* pFilePanel = pFile->AddPanel("File");
        pFilePanel->Add(pExport);
        // Below Export: its menu opens over it.
        auto* pPrint = new CZUDPRibbonButton(kPrint, "Print", 3);
        pFilePanel->Add(pPrint);
        ribbon.SetMainCategory(pFile);
        CZUDPRibbonButton mainButton(0, "");
        ribbon.SetMainButton(&mainButton);

        auto* pHome = new CZUDPRibbonCategory(&ribbon, "Home", 0, 0);
        FillMenuButtonSheetStrip(pHome->GetImages(FALSE), 16);
        FillMenuButtonSheetStrip(pHome->GetImages(TRUE), 32);
        CZUDPRibbonPanel* pPanel = pHome->AddPanel("Page", ::LoadIcon(nullptr, IDI_APPLICATION));
        auto* pLayout = new CZUDPRibbonButton(0, "Layout", 0, 0);
        pLayout->SetMenu(MenuOfItems({{kLayoutGrid, "&Grid"}, {kLayoutGuides, "G&uides"}, {kLayoutMargins, "&Margins"}}),
                         TRUE);
        pPanel->Add(pLayout);
        pPanel->Add(new CZUDPRibbonButton(0x9504, "Zoom", 2, 2));
        ribbon.AddCategory(pHome);
        ok = ribbon.Create(pFrame) != FALSE;
        if (ok) {
            ribbon.SetActiveCategory(pHome);
            pFrame->RecalcLayout();
            pump(100);

            // In the panel.
            ok = OpenAndChooseFirst(pLayout, pump);
            HWND hMenu = OpenMenuOf(pLayout);
            pump(100);
            photograph("ribbon-menu-button-second-opening", pFrame->m_hWnd);
            photograph("ribbon-menu-button-second-opening-menu", hMenu);
            CloseWindowOf(hMenu, pump);

            // From the panel's popup, the panel as if it had no room: its
            // button stands where the panel was.
            CZUDPRibbonDefaultPanelButton& button = pPanel->GetDefaultButton();
            if (button.m_rect.IsRectEmpty()) {
                CRect rect = pPanel->GetRect();
                rect.right = rect.left + 60;
                button.m_rect = rect;
            }
            HWND hPanelPopup = WindowOfPopup(pPanel->ShowPopup());
            pump(50);
            ok = OpenAndChooseFirst(CopyShownIn(hPanelPopup, pLayout), pump) && ok;
            hPanelPopup = WindowOfPopup(pPanel->ShowPopup());
            pump(50);
            hMenu = OpenMenuOf(CopyShownIn(hPanelPopup, pLayout));
            pump(100);
            photograph("ribbon-menu-button-second-opening-collapsed-panel", hPanelPopup);
            photograph("ribbon-menu-button-second-opening-collapsed-panel-menu", hMenu);
            CloseWindowOf(hPanelPopup, pump);

            // From the application menu, opened by a click on its button.
            auto openApplicationMenu = [&] {
                const CPoint ptMain = mainButton.m_rect.CenterPoint();
                ribbon.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptMain.x, ptMain.y));
                ribbon.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptMain.x, ptMain.y));
                pump(50);
                return WindowOfPopup(mainButton.GetDroppedDownMenu());
            };
            ok = OpenAndChooseFirst(CopyShownIn(openApplicationMenu(), pExport), pump) && ok;
            const HWND hApplicationMenu = openApplicationMenu();
            hMenu = OpenMenuOf(CopyShownIn(hApplicationMenu, pExport));
            pump(100);
            photograph("ribbon-menu-button-second-opening-application-menu", hApplicationMenu);
            photograph("ribbon-menu-button-second-opening-application-menu-menu", hMenu);

            // A press on the menu's top edge, one pixel above its items,
            // where Print lies below it: the menu's bar hands the press on
            // to the application menu, whose Print takes it and closes the
            // menu (and the bar with it).  The application menu stays, with
            // Print pressed.
            const CPoint ptEdge = TopEdgeOf(hMenu);
            const bool bOverPrint = ScreenRectOf(CopyShownIn(hApplicationMenu, pPrint)).PtInRect(ptEdge) != FALSE;
            CRect rectMenu;
            ::GetWindowRect(hMenu, &rectMenu);
            ok = bOverPrint && rectMenu.PtInRect(ptEdge) && ok;
            if (bOverPrint) {
                PostGalleryMouse(WM_MOUSEMOVE, 0, ptEdge);
                pump(50);
                PostGalleryMouse(WM_LBUTTONDOWN, MK_LBUTTON, ptEdge);
                pump(100);
                ok = !::IsWindow(hMenu) && MenuButtonSheetPopup(hApplicationMenu) != nullptr && ok;
                photograph("ribbon-menu-button-application-menu-after-edge-press", hApplicationMenu);
                PostGalleryMouse(WM_LBUTTONUP, 0, ptEdge);
                pump(100);
            }
            CloseWindowOf(hMenu, pump);
            CloseWindowOf(hApplicationMenu, pump);
        }
        pFrame->DestroyWindow();
        ribbon.SetMainButton(nullptr);
    }
    delete pFrame;
    return ok;
}
