// The popups ribbon elements open in a frame: a collapsed panel opened from
// its button, a button's drop-down in menu form with a heading and
// separators, a minimized ribbon's category opened from its tab, the
// application menu opened from the main button, and a gallery's drop-down
// with group captions, menu items above and below its items and the
// gallery's scroll bar (more items than the screen holds).
#include "tests/shot/GalleryPaint.h"
#include "tests/shot/GallerySheets.h"

#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonElements.h"
#include "ui/ribbon/ZUDPRibbonGallery.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"

#include <functional>

namespace {

// The strip gets four colours, and the buttons on this ribbon use image indices 0 to 3. The same
// colours fill the 16 pixel and the 32 pixel strip, so a button keeps its colour in either size.
void FillPopupSheetStrip(CZUDPToolBarImages& strip, int nSide)
{
    const COLORREF colours[4] = {RGB(200, 80, 60), RGB(60, 140, 210), RGB(90, 170, 80), RGB(200, 160, 40)};
    FillGalleryRibbonStrip(strip, nSide, colours, false);
}

// The elements the shots open later, gathered while the ribbon is filled. The pointers are
// borrowed: nothing deletes them through this struct, and they are of use only while the ribbon
// they were added to lives.
struct PopupSheetRibbon {
    CZUDPRibbonPanel* pCollapsed = nullptr;
    CZUDPRibbonButton* pMenuButton = nullptr;
    CZUDPRibbonCategory* pHome = nullptr;
    CZUDPRibbonCategory* pStyles = nullptr;
    CZUDPRibbonPaletteButton* pGallery = nullptr;
};

// A gallery button of 120 swatches in two groups, a menu item above the
// items and one below.
CZUDPRibbonPaletteButton* MakePopupSheetGallery()
{
    auto* pGallery = new CZUDPRibbonPaletteButton(0x9440, "Styles", 0, 0, CSize(32, 32), 0);
    pGallery->SetOwnerDrawItems(FALSE);
    CZUDPToolBarImages& images = pGallery->GetImages();
    // Thirty passes of four colours make the 120 swatches, the sum of the two groups below (8 +
    // 112), so change the counts together. The remainders keep each channel in 0 to 255 and vary
    // the colours: for i = 5 the first is RGB(9, 19, 43), from 265, 275 and 555.
    for (int i = 0; i < 30; ++i) {
        const COLORREF colours[4] = {RGB((i * 53) % 256, (90 + i * 37) % 256, (200 + i * 71) % 256),
                                     RGB((120 + i * 29) % 256, (i * 61) % 256, (40 + i * 17) % 256),
                                     RGB((200 + i * 13) % 256, (150 + i * 43) % 256, (i * 23) % 256),
                                     RGB((60 + i * 47) % 256, (30 + i * 11) % 256, (170 + i * 31) % 256)};
        FillGalleryRibbonStrip(images, 32, colours, true);
    }
    // Owner drawing is on just while the groups are added, since they are given by a name and an
    // item count and not by images of their own. It goes off again below, so that the swatches
    // come from the strip filled above.
    pGallery->SetOwnerDrawItems(TRUE);
    pGallery->AddGroup("Recently used", 8);
    pGallery->AddGroup("All styles", 112);
    pGallery->SetOwnerDrawItems(FALSE);
    // The last argument chooses the side: TRUE puts the item above the swatches, FALSE below them.
    pGallery->AddSubItem(new CZUDPRibbonButton(0x9441, "Clear formatting"), -1, TRUE);
    pGallery->AddSubItem(new CZUDPRibbonButton(0x9442, "Save as a new style..."), -1, FALSE);
    pGallery->SetButtonMode(TRUE);
    // The user may size the drop-down (its resize bar shows).
    pGallery->EnableMenuResize(TRUE, TRUE);
    pGallery->SelectItem(2);
    return pGallery;
}

PopupSheetRibbon FillPopupSheetRibbon(CZUDPRibbonBar& ribbon)
{
    PopupSheetRibbon made;
    made.pHome = new CZUDPRibbonCategory(&ribbon, "Home", 0, 0);
    FillPopupSheetStrip(made.pHome->GetImages(FALSE), 16);
    FillPopupSheetStrip(made.pHome->GetImages(TRUE), 32);
    CZUDPRibbonPanel* pFiles = made.pHome->AddPanel("Files", ::LoadIcon(nullptr, IDI_APPLICATION));
    made.pMenuButton = new CZUDPRibbonButton(0x9401, "Open", 0, 0);
    // The sub-items make the drop-down, in the order they are added: the label is the heading, and
    // the two separators set Browse and Clear apart.
    made.pMenuButton->AddSubItem(new CZUDPRibbonLabel("Recent machines"));
    made.pMenuButton->AddSubItem(new CZUDPRibbonButton(0x9402, "&Press line 1", 1));
    made.pMenuButton->AddSubItem(new CZUDPRibbonButton(0x9403, "P&ress line 2", 2));
    made.pMenuButton->AddSubItem(new CZUDPRibbonSeparator(TRUE));
    made.pMenuButton->AddSubItem(new CZUDPRibbonButton(0x9404, "&Browse...", 3));
    made.pMenuButton->AddSubItem(new CZUDPRibbonSeparator(TRUE));
    made.pMenuButton->AddSubItem(new CZUDPRibbonButton(0x9405, "&Clear the list"));
    pFiles->Add(made.pMenuButton);
    pFiles->Add(new CZUDPRibbonButton(0x9406, "Save", 1, 1));
    made.pCollapsed = made.pHome->AddPanel("Machines", ::LoadIcon(nullptr, IDI_APPLICATION));
    const char* const texts[] = {"Connect", "Restart", "Settings", "Backup", "Upload"};
    // The remainder keeps the image index within the four images: the fifth button, Upload, has i
    // = 4 and takes image 0 again. The commands run from 0x9410 to 0x9414.
    for (int i = 0; i < 5; ++i)
        made.pCollapsed->Add(new CZUDPRibbonButton(0x9410 + UINT(i), texts[i], i % 4, i % 4));
    ribbon.AddCategory(made.pHome);
    ribbon.AddCategory(new CZUDPRibbonCategory(&ribbon, "Network", 0, 0));
    // Index 1 is the category added just above, as Home took index 0. A category added before this
    // one would shift the index and put the panel elsewhere.
    ribbon.GetCategory(1)->AddPanel("Addresses")->Add(new CZUDPRibbonButton(0x9420, "Scan", 2, 2));
    made.pStyles = new CZUDPRibbonCategory(&ribbon, "Styles", 0, 0);
    FillPopupSheetStrip(made.pStyles->GetImages(FALSE), 16);
    FillPopupSheetStrip(made.pStyles->GetImages(TRUE), 32);
    made.pGallery = MakePopupSheetGallery();
    made.pStyles->AddPanel("Styles")->Add(made.pGallery);
    ribbon.AddCategory(made.pStyles);
    return made;
}

// Photographs the popup (null: a failure to report); it goes after the
// picture.
void ShootOpenedPopup(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump,
                      const char* name, CZUDPPopupMenu* pPopup)
{
    if (pPopup == nullptr) {
        photograph(name, nullptr);
        return;
    }
    // The handle is kept because the popup may close while messages are pumped, and its object may
    // go with it. IsWindow can still be asked about a handle, while pPopup must not be used after
    // the pump.
    const HWND hPopup = pPopup->m_hWnd;
    pump(100);
    photograph(name, hPopup);
    if (::IsWindow(hPopup))
        ::DestroyWindow(hPopup);
    pump(20);
}

}  // namespace

// Opens one popup after another on the same ribbon, each closed before the next. The result is
// false only when the frame or the ribbon can't be created; a popup that does not open is reported
// through its null picture and leaves the result alone.
bool ShootRibbonPopupSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    auto* pFrame = new CZUDPFrameWnd;  // deleted after its window, once the ribbon is gone
    if (!pFrame->Create(nullptr, "Ribbon popups", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 840, 440))) {
        delete pFrame;
        return false;
    }
    bool ok = true;
    {
        // The inner block ends the life of the ribbon and its main button before the frame object
        // is deleted below.
        CZUDPRibbonBar ribbon;
        PopupSheetRibbon made = FillPopupSheetRibbon(ribbon);
        auto* pFileCategory = new CZUDPRibbonCategory(&ribbon, "File", 0, 0);
        FillPopupSheetStrip(pFileCategory->GetImages(FALSE), 16);
        FillPopupSheetStrip(pFileCategory->GetImages(TRUE), 32);
        CZUDPRibbonPanel* pRecent = pFileCategory->AddPanel("Machines file", ::LoadIcon(nullptr, IDI_APPLICATION));
        pRecent->Add(new CZUDPRibbonButton(0x9430, "New", 0, 0));
        pRecent->Add(new CZUDPRibbonButton(0x9431, "Open", 1, 1));
        pRecent->Add(new CZUDPRibbonButton(0x9432, "Save", 2, 2));
        // The application menu's category is given apart from the others and not through
        // AddCategory, so it takes no part in the indices used with GetCategory.
        ribbon.SetMainCategory(pFileCategory);
        CZUDPRibbonButton mainButton(0, "");
        ribbon.SetMainButton(&mainButton);
        ok = ribbon.Create(pFrame) != FALSE;
        if (ok) {
            ribbon.SetActiveCategory(made.pHome);
            // The shots read rectangles of panels, buttons and tabs, which have their places only
            // after a layout. The same pair of layout and pump follows each later change of
            // category or state.
            pFrame->RecalcLayout();
            pump(100);
            // The panel as if it had no room: its button stands where the
            // panel was.
            CZUDPRibbonDefaultPanelButton& button = made.pCollapsed->GetDefaultButton();
            // A button that already has a place keeps it. Otherwise it gets the panel's left edge,
            // top and height and a width of 60: a panel from x = 200 gives a button from 200 to
            // 260.
            if (button.m_rect.IsRectEmpty()) {
                CRect rect = made.pCollapsed->GetRect();
                rect.right = rect.left + 60;
                button.m_rect = rect;
            }
            ShootOpenedPopup(photograph, pump, "ribbon-popup-collapsed-panel", made.pCollapsed->ShowPopup());

            made.pMenuButton->OpenMenu();
            ShootOpenedPopup(photograph, pump, "ribbon-popup-button-menu", made.pMenuButton->GetDroppedDownMenu());

            // Mouse messages carry client coordinates, and the button's rectangle is used as one
            // in the ribbon's client area. SendMessage returns after the press and release are
            // handled, so the popup can be asked for at once.
            const CPoint ptMain = mainButton.m_rect.CenterPoint();
            ribbon.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptMain.x, ptMain.y));
            ribbon.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptMain.x, ptMain.y));
            ShootOpenedPopup(photograph, pump, "ribbon-popup-application-menu", mainButton.GetDroppedDownMenu());

            // The gallery is on the Styles category, which must be the active one for the gallery
            // to be laid out before its menu opens. Home comes back afterwards for the shot of the
            // minimized ribbon.
            ribbon.SetActiveCategory(made.pStyles);
            pFrame->RecalcLayout();
            pump(100);
            made.pGallery->OpenMenu();
            ShootOpenedPopup(photograph, pump, "ribbon-gallery-drop-down", made.pGallery->GetDroppedDownMenu());
            ribbon.SetActiveCategory(made.pHome);
            pFrame->RecalcLayout();
            pump(100);

            ribbon.ToggleMinimizedState();
            pFrame->RecalcLayout();
            pump(100);
            CZUDPRibbonTab& tab = made.pHome->GetTab();
            // The tab's own handler is called with a point inside it, with no mouse message
            // through the ribbon.
            tab.OnLButtonDown(tab.m_rect.CenterPoint());
            CZUDPPopupMenu* pCategoryPopup = tab.GetDroppedDownMenu();
            // The frame's picture must be taken here, while the category's popup is open, as the
            // next call destroys the popup. A null popup is left for that call to report.
            if (pCategoryPopup != nullptr) {
                pump(100);
                photograph("ribbon-popup-minimized-frame", pFrame->m_hWnd);
            }
            ShootOpenedPopup(photograph, pump, "ribbon-popup-minimized-category", pCategoryPopup);
        }
        // The frame's window goes while the ribbon object still lives, so the ribbon's window is
        // destroyed before its object.
        pFrame->DestroyWindow();
        // The main button is a local declared after the ribbon, so it is destroyed first. Without
        // this call the ribbon would hold a pointer to a dead button in its own destructor.
        ribbon.SetMainButton(nullptr);
    }
    delete pFrame;
    return ok;
}
