// The gallery's pictures of the ribbon gallery: an inline gallery in a
// panel-like area with a hot and a selected item, the same gallery
// reduced to its large drop-down button, and its drop-down laid out by a
// panel with group captions, a menu item above and one below the items.
#include "tests/shot/GallerySheets.h"
#include "tests/shot/GalleryPaint.h"

#include "framework/win/DC.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonElements.h"
#include "ui/ribbon/ZUDPRibbonGallery.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"

#include <algorithm>
#include <memory>

namespace {

// A strip of nCount 32 x 32 swatches, each a framed square of its own hue.
void FillSwatches(CZUDPToolBarImages& strip, int nCount)
{
    // The modulo keeps each channel within 0 to 255 while neighbouring swatches stay distinct:
    // index 0 gives (0, 90, 200), index 5 gives (9, 19, 43).
    FillGallerySwatchStrip(
        strip, 32, nCount, [](int i) { return RGB((i * 53) % 256, (90 + i * 37) % 256, (200 + i * 71) % 256); },
        RGB(60, 60, 60), 3, 4);
}

// Members are destroyed in reverse order, so the category outlives the reduced button that points
// to it, and the dropped gallery outlives the panel built on it.
struct GallerySheet {
    CZUDPRibbonCategory category;  // gives the reduced button its large image
    CZUDPToolBarImages strip;
    std::unique_ptr<CZUDPRibbonPaletteButton> inlineGallery, reduced, dropped;
    std::unique_ptr<CZUDPRibbonPanel> panel;
    CZUDPRibbonPanelMenuBar menuBar;
    CRect panelRect, reducedRect, dropRect;
};

// The window procedure's only way to the sheet. It points to a local of ShootRibbonGallerySheet,
// so it is set only while that function's window is up.
GallerySheet* g_gallerySheet = nullptr;

// Measures and places everything once, before the window exists; painting then only draws. The DC
// must already have the UI font selected, since sizes are taken from it.
void BuildGallerySheet(GallerySheet& sheet, CDC& dc)
{
    FillSwatches(sheet.strip, 24);

    // Inline: six per row, two rows shown in a 90-pixel panel.
    sheet.panelRect = CRect(10, 10, 340, 100);
    sheet.inlineGallery = std::make_unique<CZUDPRibbonPaletteButton>(700, "Styles", -1, -1, sheet.strip);
    CZUDPRibbonPaletteButton& gallery = *sheet.inlineGallery;
    gallery.SetInitialMode();
    const CSize size = gallery.GetRegularSize(&dc);
    gallery.SetRect(CRect(CPoint(16, 16), CSize(size.cx, size.cy)));
    gallery.OnAfterChangeRect(&dc);
    // Indices count from zero: 2 is the caption's item 3, and 4 below is its item 5.
    gallery.SelectItem(2);
    if (CZUDPRibbonPaletteIcon* pHot = gallery.FindIcon(4))
        pHot->m_bIsHighlighted = TRUE;

    // Reduced past three per row: a large drop-down button.
    sheet.reducedRect = CRect(350, 10, 420, 100);
    sheet.strip.DuplicateInto(sheet.category.m_largeImages);
    sheet.reduced = std::make_unique<CZUDPRibbonPaletteButton>(701, "Styles", -1, 5, sheet.strip);
    sheet.reduced->SetParentCategory(&sheet.category);
    // The reductions come before measuring, so that sizeButton is the size of the button form and
    // not of the inline gallery.
    for (int i = 0; i < 4; ++i)
        sheet.reduced->ApplyExtraReduction();
    sheet.reduced->OnCalcTextSize(&dc);
    const CSize sizeButton = sheet.reduced->GetRegularSize(&dc);
    sheet.reduced->SetRect(CRect(CPoint(356, 16), sizeButton));
    sheet.reduced->OnAfterChangeRect(&dc);

    // The drop-down: two groups, a menu item above and one below.
    sheet.dropped = std::make_unique<CZUDPRibbonPaletteButton>(702, "Styles", -1, -1, CSize(32, 32), 0);
    CZUDPRibbonPaletteButton& drop = *sheet.dropped;
    // Owner-draw mode is on only around the AddGroup calls, which take item counts instead of
    // pictures. It is off while the images are filled and again when the gallery is measured and
    // drawn. The groups make 4 + 11 = 15 items, fewer than the 24 swatches.
    drop.SetOwnerDrawItems(FALSE);
    sheet.strip.DuplicateInto(drop.GetImages());
    drop.SetOwnerDrawItems(TRUE);
    drop.AddGroup("Recently used", 4);
    drop.AddGroup("All styles", 11);
    drop.SetOwnerDrawItems(FALSE);
    drop.AddSubItem(new CZUDPRibbonButton(703, "Clear formatting"), -1, TRUE);
    drop.AddSubItem(new CZUDPRibbonButton(704, "Save as a new style..."), -1, FALSE);
    // The returned size is not needed, as the panel does the layout below.
    drop.GetRegularSize(&dc);
    drop.SelectItem(1);
    sheet.menuBar.SetMenuMode(TRUE);
    sheet.panel = std::make_unique<CZUDPRibbonPanel>(&drop);
    CZUDPRibbonElementArray items;
    drop.GetMenuItems(items);
    // The panel gets copies, not the gallery's own menu items: an object of the same runtime class
    // is created, filled from the original and linked back to it. An element whose class cannot
    // create such an object is left out.
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        auto* pCopy = DYNAMIC_DOWNCAST(CZUDPBaseRibbonElement, items[i]->GetRuntimeClass()->CreateObject());
        if (pCopy == nullptr)
            continue;
        pCopy->CopyFrom(*items[i]);
        pCopy->SetSourceElement(items[i]);
        pCopy->SetParentMenuBar(&sheet.menuBar);
        sheet.panel->Add(pCopy);
    }
    // Only the left, top and width (6 * 40 = 240) matter here; the bottom of 0 is a placeholder,
    // and the height reached is read back from m_rect.
    sheet.panel->LayOutAsGallery(&dc, CRect(440, 10, 440 + 6 * 40, 0));
    sheet.dropRect = sheet.panel->m_rect;
}

// Backgrounds go first, as the elements draw over them. The sheet pointer is used unchecked, so
// this must run only while it is set.
void PaintGallerySheetWindow(CDC& dc, const CRect& client)
{
    GallerySheet& sheet = *g_gallerySheet;
    dc.FillSolidRect(&client, g_uiEnvironment.m_colorWindow);
    dc.FillSolidRect(&sheet.panelRect, g_uiEnvironment.m_colorBarFace);
    dc.Draw3dRect(&sheet.panelRect, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarShadow);
    dc.FillSolidRect(&sheet.reducedRect, g_uiEnvironment.m_colorBarFace);
    dc.Draw3dRect(&sheet.reducedRect, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarShadow);
    dc.FillSolidRect(&sheet.dropRect, g_uiEnvironment.GetSysColorCached(COLOR_MENU));
    dc.SetTextColor(g_uiEnvironment.m_colorBarText);
    sheet.inlineGallery->OnDraw(&dc);
    sheet.reduced->OnDraw(&dc);
    sheet.panel->Draw(&dc);
    CRect frame = sheet.dropRect;
    // One pixel outwards, so the border surrounds the drop-down instead of covering its edge
    // items.
    frame.InflateRect(1, 1);
    dc.Draw3dRect(&frame, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarShadow);
    dc.SetTextColor(g_uiEnvironment.m_colorWindowText);
    dc.TextOut(10, 110, CString("inline: item 3 selected, item 5 hot"));
    dc.TextOut(10, 128, CString("reduced to a button"));
}

LRESULT CALLBACK GallerySheetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PaintGallerySheet(window, message, wParam, lParam, g_gallerySheet != nullptr, PaintGallerySheetWindow);
}

} // namespace

void ShootRibbonGallerySheet(const GalleryPhotographer& photograph)
{
    GallerySheet sheet;
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        // Text must be measured in the UI font; the old one is put back before the DC goes.
        HGDIOBJ oldFont = ::SelectObject(dc, g_uiEnvironment.m_fontRegular.GetSafeHandle());
        BuildGallerySheet(sheet, dc);
        ::SelectObject(dc, oldFont);
    }
    // Set before the window is created, because a visible window can be asked to paint straight
    // away.
    g_gallerySheet = &sheet;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &GallerySheetProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "TrovGalleryRibbonGallerySheet";
    ::RegisterClassA(&wc);
    // At least 160, to leave room for the captions at 110 and 128; a drop-down ending at 210 makes
    // it 230.
    const int cy = std::max<int>(160, sheet.dropRect.bottom + 20);
    HWND window = ::CreateWindowExA(0, wc.lpszClassName, "Ribbon gallery", WS_POPUP | WS_BORDER | WS_VISIBLE, 20, 20,
                                    sheet.dropRect.right + 20, cy, nullptr, nullptr, wc.hInstance, nullptr);
    // Called even when creation failed, so the photographer receives the null window.
    photograph("ribbon-gallery", window);
    if (window != nullptr)
        ::DestroyWindow(window);
    g_gallerySheet = nullptr;
}
