// The gallery's ribbon categories: one category of four panels laid out at
// its full width, at a reduced width (panels at mixed steps), at a width
// where every panel is collapsed (scroll buttons shown), with a hot panel
// and a highlighted element, and one panel shown as a menu.  Each state is
// a window of its own that paints the category (or the panel) itself.
#include "tests/shot/GalleryPaint.h"
#include "tests/shot/GallerySheets.h"

#include "framework/win/DC.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonElements.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include <functional>
#include <memory>

namespace {

// The button sheet's squares, framed.
void FillCategoryStrip(CZUDPToolBarImages& strip, int nSide)
{
    const COLORREF colours[4] = {RGB(60, 120, 200), RGB(220, 150, 40), RGB(60, 170, 90), RGB(170, 70, 160)};
    FillGalleryRibbonStrip(strip, nSide, colours, true);
}

// A category of four panels: Clipboard (three buttons, a launch button),
// Font (six small buttons), Machines (three large buttons) and View (two
// buttons).
void FillCategory(CZUDPRibbonCategory& category)
{
    FillCategoryStrip(category.GetImages(FALSE), 16);
    FillCategoryStrip(category.GetImages(TRUE), 32);
    struct Item {
        UINT id;
        const char* text;
        int image;
    };
    struct PanelDef {
        const char* name;
        std::vector<Item> items;
        UINT launch;
    };
    const PanelDef panels[] = {
        {"Clipboard", {{301, "Paste", 0}, {302, "Cut", 1}, {303, "Copy", 2}}, 399},
        {"Font",
         {{311, "Bold", 0}, {312, "Italic", 1}, {313, "Underline", 2}, {314, "Grow", 3}, {315, "Shrink", 0},
          {316, "Clear", 1}},
         0},
        {"Machines", {{321, "Install", 3}, {322, "Backup", 2}, {323, "Restart", 1}}, 0},
        {"View", {{331, "Ruler", 0}, {332, "Grid lines", 1}}, 0},
    };
    for (const PanelDef& def : panels) {
        CZUDPRibbonPanel* pPanel = category.AddPanel(def.name, ::LoadIcon(nullptr, IDI_APPLICATION));
        if (pPanel == nullptr)
            continue;
        for (const Item& item : def.items)
            pPanel->Add(new CZUDPRibbonButton(item.id, item.text, item.image, item.image));
        if (def.launch != 0)
            pPanel->GetLaunchButton().SetID(def.launch);
    }
}

struct CategoryShot {
    const char* name;
    const char* title;
    int width;
    // Something to change after the layout (hot state, ...).
    std::function<void(CZUDPRibbonCategory&)> after;
};

CZUDPRibbonCategory* g_shotCategory = nullptr;
CZUDPRibbonPanel* g_menuPanel = nullptr;

LRESULT CALLBACK CategorySheetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PaintGallerySheet(window, message, wParam, lParam, g_shotCategory != nullptr || g_menuPanel != nullptr,
                             [](CDC& dc, const CRect& client) {
                                 dc.FillSolidRect(&client, g_uiEnvironment.m_colorBarFace);
                                 if (g_shotCategory != nullptr)
                                     g_shotCategory->Draw(&dc);
                                 if (g_menuPanel != nullptr)
                                     g_menuPanel->Draw(&dc);
                             });
}

HWND MakeSheetWindow(const char* title, int cx, int cy)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &CategorySheetProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "TrovGalleryRibbonCategorySheet";
    ::RegisterClassA(&wc);
    return ::CreateWindowExA(0, wc.lpszClassName, title, WS_POPUP | WS_BORDER | WS_VISIBLE, 20, 20, cx, cy, nullptr,
                             nullptr, wc.hInstance, nullptr);
}

// Lays the category out at a width on a DC with the regular font, as the
// ribbon window would.
void LayOut(CZUDPRibbonCategory& category, int nWidth)
{
    HDC hScreen = ::GetDC(nullptr);
    CDC dc;
    dc.Attach(hScreen);
    HGDIOBJ hOld = ::SelectObject(hScreen, g_uiEnvironment.m_fontRegular.GetSafeHandle());
    category.SetRect(CRect(0, 0, nWidth, 4 + category.CalcPanelHeight(&dc)));
    category.RecalcLayout(&dc);
    ::SelectObject(hScreen, hOld);
    dc.Detach();
    ::ReleaseDC(nullptr, hScreen);
}

} // namespace

void ShootRibbonCategorySheets(const GalleryPhotographer& photograph)
{
    const CategoryShot shots[] = {
        {"ribbon-category-full", "Category at full width", 900, nullptr},
        {"ribbon-category-reduced", "Category at a reduced width", 430, nullptr},
        {"ribbon-category-collapsed", "Category with every panel collapsed", 200, nullptr},
        {"ribbon-category-hot-panel", "Category with a hot panel", 900,
         [](CZUDPRibbonCategory& category) {
             CZUDPRibbonPanel* pPanel = category.GetPanel(2);
             if (pPanel == nullptr || pPanel->GetElementCount() == 0)
                 return;
             // The mouse over the panel's first element.
             pPanel->OnMouseMove(TRUE, pPanel->GetElement(0)->GetRect().CenterPoint());
         }},
    };
    for (const CategoryShot& shot : shots) {
        CZUDPRibbonCategory category;
        FillCategory(category);
        LayOut(category, shot.width);
        if (shot.after)
            shot.after(category);
        g_shotCategory = &category;
        const CRect rect = category.GetRect();
        HWND window = MakeSheetWindow(shot.title, rect.Width() + 2, rect.Height() + 2);
        photograph(shot.name, window);
        if (window != nullptr)
            ::DestroyWindow(window);
        g_shotCategory = nullptr;
    }

    // A panel shown as a menu with its image bar, its second item hot.
    CZUDPRibbonCategory category;
    FillCategory(category);
    CZUDPRibbonPanel* pPanel = category.GetPanel(2);
    if (pPanel == nullptr)
        return;
    CZUDPRibbonPanelMenuBar menuBar;
    pPanel->SetParentMenuBar(&menuBar);
    pPanel->SetMenuMode();
    pPanel->SetMenuImageBar();
    // Items come to a menu small (a popup copies them so); the menu grows
    // them to small images with their texts.
    for (int i = 0; i < pPanel->GetElementCount(); ++i)
        pPanel->GetElement(i)->SetCompactMode();
    HDC hScreen = ::GetDC(nullptr);
    CDC dc;
    dc.Attach(hScreen);
    HGDIOBJ hOld = ::SelectObject(hScreen, g_uiEnvironment.m_fontRegular.GetSafeHandle());
    pPanel->LayOutAsMenu(&dc, CRect());
    const int nWidth = pPanel->GetRect().Width();
    pPanel->LayOutAsMenu(&dc, CRect(0, 0, nWidth, pPanel->GetRect().Height()));
    ::SelectObject(hScreen, hOld);
    dc.Detach();
    ::ReleaseDC(nullptr, hScreen);
    if (pPanel->GetElementCount() > 1)
        pPanel->SetFocused(pPanel->GetElement(1));
    g_menuPanel = pPanel;
    HWND window = MakeSheetWindow("Panel as a menu", nWidth + 2, pPanel->GetRect().Height() + 2);
    photograph("ribbon-panel-menu", window);
    if (window != nullptr)
        ::DestroyWindow(window);
    g_menuPanel = nullptr;
    pPanel->SetParentMenuBar(nullptr);
}
