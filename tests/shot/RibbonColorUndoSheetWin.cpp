// The ribbon's colour and undo galleries as their drop-downs show them:
// colour buttons on a panel with the bar of their colour under the image
// (a colour, the framed automatic colour, disabled); a colour drop-down
// with the automatic button, theme colours over a block of tints, standard
// and document colours under their captions, a hot and a selected swatch,
// and the other-colours button; an undo list with the first three actions
// highlighted and the label that counts them.  The elements are painted
// by themselves at rectangles the sheet gives them.
#include "tests/shot/GallerySheets.h"
#include "tests/shot/GalleryPaint.h"

#include "framework/win/DC.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonColorButton.h"
#include "ui/ribbon/ZUDPRibbonElements.h"
#include "ui/ribbon/ZUDPRibbonUndoButton.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Lays out the galleries by hand and paints them in a plain popup window, with no ribbon bar or
// opened drop-down behind them. ShootRibbonColorUndoSheet fills a sheet on its own stack,
// measuring with a memory DC, and publishes it through g_colorUndoSheet. The window procedure
// hands PaintColorUndoSheet to PaintGallerySheet, and the painter reads the sheet through that
// pointer. So the pointer has to be set before the window is created and cleared after the window
// is destroyed, while the sheet still exists.
struct ColorUndoSheet {
    CZUDPRibbonCategory category;
    CZUDPRibbonPanelMenuBar menuBar;  // the drop-downs are laid out as menus
    std::vector<std::unique_ptr<CZUDPRibbonColorButton>> buttons;
    // Members are destroyed in reverse order, so the swatches and undo rows below go before the
    // palette and undo buttons they were constructed with. Keep the owners declared above their
    // icons.
    std::unique_ptr<CZUDPRibbonColorButton> palette;
    std::unique_ptr<CZUDPRibbonUndoButton> undo;
    std::vector<std::unique_ptr<CZUDPBaseRibbonElement>> menuItems;
    std::vector<std::unique_ptr<CZUDPRibbonPaletteIcon>> swatches, undoRows;
    CRect panelRect, colorMenuRect, undoMenuRect;
};

// Null except while ShootRibbonColorUndoSheet has a sheet on its stack; ColorUndoSheetProc passes
// that fact on as its ready flag.
ColorUndoSheet* g_colorUndoSheet = nullptr;

// A 16 x 16 image of a letter "A" on the transparent colour, the image the
// colour buttons show above their bar.
void FillLetterStrip(CZUDPToolBarImages& strip)
{
    HDC hScreen = ::GetDC(nullptr);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and a bitmap
    // compatible with it would lose the colours.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 16, 16);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    const RECT all = {0, 0, 16, 16};
    // The background has to be exactly the colour given to SetTransparentColor below, or it would
    // show as a magenta square behind the letter.
    HBRUSH hKey = ::CreateSolidBrush(RGB(255, 0, 255));
    ::FillRect(hDC, &all, hKey);
    ::DeleteObject(hKey);
    HPEN hPen = ::CreatePen(PS_SOLID, 2, RGB(40, 40, 40));
    HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
    ::MoveToEx(hDC, 3, 13, nullptr);
    ::LineTo(hDC, 8, 2);
    ::LineTo(hDC, 13, 13);
    ::MoveToEx(hDC, 5, 9, nullptr);
    ::LineTo(hDC, 11, 9);
    ::SelectObject(hDC, hOldPen);
    ::DeleteObject(hPen);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    // The bitmap has been selected out of the memory DC by now; GDI lets a bitmap be selected into
    // one DC at a time, and a selected one cannot be deleted.
    strip.SetImageSize(CSize(16, 16));
    strip.SetTransparentColor(RGB(255, 0, 255));
    strip.AppendBitmap(hBitmap);
    ::DeleteObject(hBitmap);
}

// The caller owns the returned list; the callers here put it straight into a unique_ptr.
CArray<COLORREF, COLORREF>* MakeList(std::initializer_list<COLORREF> list)
{
    auto* pColors = new CArray<COLORREF, COLORREF>;
    for (COLORREF c : list)
        pColors->Add(c);
    return pColors;
}

// The step indexes the table unchecked and must be 0 to 5; step 0 gives the base back unchanged.
COLORREF Tint(COLORREF base, int step)
{
    // Steps 1..5 from light to dark.
    const int percent[] = {0, 80, 60, 40, -25, -50};
    const int p = percent[step];
    // A positive percentage moves a channel that far towards 255, a negative one towards 0, so the
    // result stays within a byte. A channel of 100 becomes 100 + 155 * 80 / 100 = 224 at step 1
    // and 100 - 50 = 50 at step 5. White therefore changes at steps 4 and 5 alone, and black at
    // steps 1 to 3.
    auto mix = [p](int v) { return p >= 0 ? v + (255 - v) * p / 100 : v + v * p / 100; };
    return RGB(mix(GetRValue(base)), mix(GetGValue(base)), mix(GetBValue(base)));
}

// Hands the new label to menuItems, which owns it and is painted in the order of adding.
void AddLabel(ColorUndoSheet& sheet, LPCTSTR text, const CRect& rect)
{
    auto* pLabel = new CZUDPRibbonLabel(text);
    pLabel->SetParentMenuBar(&sheet.menuBar);
    pLabel->SetRect(rect);
    sheet.menuItems.emplace_back(pLabel);
}

// Swatches of items [first, first + count) in rows of ten from (x, y).
int AddSwatches(ColorUndoSheet& sheet, int first, int count, int x, int y, BOOL tintBlock)
{
    // The palette has to exist and have its box size set before the first call, since the grid
    // takes its pitch from it.
    const CSize cell = sheet.palette->GetIconSize();
    // Rounds up, so a part-filled last row counts: 50 swatches give 5 rows, 4 swatches give 1.
    const int rows = (count + 9) / 10;
    for (int i = 0; i < count; ++i) {
        const int row = i / 10;
        auto* pIcon = new CZUDPRibbonPaletteIcon(sheet.palette.get(), first + i);
        pIcon->SetRect(CRect(CPoint(x + (i % 10) * cell.cx, y + row * cell.cy), cell));
        // In a tint block the top row is marked first and the bottom row last, with the rows
        // between marked neither, so a column reads as one strip. Elsewhere each swatch stands
        // alone and carries both marks.
        pIcon->m_bIsFirstInColumn = !tintBlock || row == 0;
        pIcon->m_bIsLastInColumn = !tintBlock || row == rows - 1;
        sheet.swatches.emplace_back(pIcon);
    }
    // The y just below the last row; callers add their own gap before the next element.
    return y + rows * cell.cy;
}

// The DC must already hold the font the sheet is painted in, because the buttons take their size
// from it. The colour menu is placed before the undo list, whose left edge depends on its width.
void BuildColorUndoSheet(ColorUndoSheet& sheet, CDC& dc)
{
    FillLetterStrip(sheet.category.m_smallImages);
    sheet.menuBar.SetMenuMode(TRUE);

    // The panel: three colour buttons.
    sheet.panelRect = CRect(10, 10, 250, 60);
    struct {
        const char* text;
        COLORREF colour;
        BOOL framed, disabled;
    } kinds[] = {{"Font Color", RGB(200, 30, 30), FALSE, FALSE},
                 {"Automatic", (COLORREF)-1, TRUE, FALSE},
                 {"Disabled", RGB(30, 30, 200), FALSE, TRUE}};
    int y = sheet.panelRect.top + 4;
    for (const auto& kind : kinds) {
        auto pButton = std::make_unique<CZUDPRibbonColorButton>(1000, kind.text, 0, kind.colour);
        pButton->EnableAutomaticButton("Automatic", RGB(0, 0, 0), TRUE, nullptr, TRUE, kind.framed);
        pButton->SetParentCategory(&sheet.category);
        pButton->SetCompactMode(FALSE);
        pButton->SetIntermediateMode(TRUE);
        pButton->m_bIsDisabled = kind.disabled;
        const CSize size = pButton->GetIntermediateSize(&dc);
        // The count of buttons already stored gives the column, so the left edges are 16, 94 and
        // 172; the button must be pushed after this line.
        pButton->SetRect(CRect(CPoint(sheet.panelRect.left + 6 + (int)sheet.buttons.size() * 78, y), size));
        pButton->OnAfterChangeRect(&dc);
        sheet.buttons.push_back(std::move(pButton));
    }
    // Replaces the provisional bottom of 60, now that the height of a button is known.
    sheet.panelRect.bottom = y + sheet.buttons[0]->GetRect().Height() + 6;

    // The colour drop-down: theme colours with their tints, standard
    // colours, document colours.
    sheet.palette = std::make_unique<CZUDPRibbonColorButton>(1000, "Font Color", 0, RGB(192, 80, 77));
    CZUDPRibbonColorButton& palette = *sheet.palette;
    // Set before anything asks for GetIconSize, from which both the menu width and the swatch grid
    // follow.
    palette.SetColorBoxSize(17, 17);
    const COLORREF theme[10] = {RGB(255, 255, 255), RGB(0, 0, 0),     RGB(238, 236, 225), RGB(31, 73, 125),
                                RGB(79, 129, 189),  RGB(192, 80, 77), RGB(155, 187, 89),  RGB(128, 100, 162),
                                RGB(75, 172, 198),  RGB(247, 150, 70)};
    std::unique_ptr<CArray<COLORREF, COLORREF>> themeList(MakeList({}));
    std::unique_ptr<CArray<COLORREF, COLORREF>> tintList(MakeList({}));
    for (COLORREF c : theme)
        themeList->Add(c);
    // Steps outside and colours inside make each row of ten one step and each column one theme
    // colour. Item 35 is tint 25, so row 2 and column 5: step 3 of RGB(192, 80, 77), which is
    // RGB(217, 150, 148).
    for (int step = 1; step <= 5; ++step)
        for (COLORREF c : theme)
            tintList->Add(Tint(c, step));
    std::unique_ptr<CArray<COLORREF, COLORREF>> standard(MakeList(
        {RGB(192, 0, 0), RGB(255, 0, 0), RGB(255, 192, 0), RGB(255, 255, 0), RGB(146, 208, 80), RGB(0, 176, 80),
         RGB(0, 176, 240), RGB(0, 112, 192), RGB(0, 32, 96), RGB(112, 48, 160)}));
    std::unique_ptr<CArray<COLORREF, COLORREF>> document(
        MakeList({RGB(90, 60, 30), RGB(30, 90, 60), RGB(200, 180, 240), RGB(250, 220, 120)}));
    // The order of the groups fixes the item numbers that the AddSwatches calls below rely on: 0
    // to 9 theme, 10 to 59 tints, 60 to 69 standard, 70 to 73 document. A change to a list's
    // length shifts those after it.
    palette.AddColorsGroup("Theme Colors", *themeList);
    palette.AddColorsGroup("", *tintList, TRUE);
    palette.AddColorsGroup("Standard Colors", *standard);
    palette.SetDocumentColors("Document Colors", *document);
    palette.EnableAutomaticButton("Automatic", RGB(0, 0, 0), TRUE);
    palette.EnableOtherButton("More Colors...");

    const int cxSwatches = 10 * palette.GetIconSize().cx;
    // Ten swatches with 8 pixels on either side; the bottom stays 0 until the last element has
    // been placed.
    sheet.colorMenuRect = CRect(270, 10, 270 + cxSwatches + 16, 0);
    const int left = sheet.colorMenuRect.left + 8;
    const int right = sheet.colorMenuRect.right - 2;
    y = sheet.colorMenuRect.top + 2;
    auto* pAutomatic = new CZUDPRibbonColorMenuButton(CZUDPRibbonColorMenuButton::kAutomatic, &palette, "Automatic",
                                                      nullptr);
    pAutomatic->SetParentMenuBar(&sheet.menuBar);
    pAutomatic->SetRect(CRect(sheet.colorMenuRect.left + 2, y, right, y + 24));
    sheet.menuItems.emplace_back(pAutomatic);
    y += 26;
    AddLabel(sheet, "   Theme Colors", CRect(sheet.colorMenuRect.left + 2, y, right, y + 20));
    y += 22;
    y = AddSwatches(sheet, 0, 10, left, y, FALSE) + 4;
    y = AddSwatches(sheet, 10, 50, left, y, TRUE) + 2;
    AddLabel(sheet, "   Standard Colors", CRect(sheet.colorMenuRect.left + 2, y, right, y + 20));
    y += 22;
    // Swatches are appended in item order from 0, so the vector index equals the item number. The
    // hot swatch, 63, is thus the fourth standard colour, RGB(255, 255, 0).
    y = AddSwatches(sheet, 60, 10, left, y, FALSE) + 2;
    AddLabel(sheet, "   Document Colors", CRect(sheet.colorMenuRect.left + 2, y, right, y + 20));
    y += 22;
    y = AddSwatches(sheet, 70, 4, left, y, FALSE) + 4;
    auto* pOther = new CZUDPRibbonColorMenuButton(CZUDPRibbonColorMenuButton::kOtherColors, &palette,
                                                  "More Colors...", nullptr);
    pOther->SetParentMenuBar(&sheet.menuBar);
    pOther->SetRect(CRect(sheet.colorMenuRect.left + 2, y, right, y + 24));
    pOther->m_bIsHighlighted = TRUE;
    sheet.menuItems.emplace_back(pOther);
    sheet.colorMenuRect.bottom = y + 26;
    // A hot swatch among the standard colours.
    sheet.swatches[63]->m_bIsHighlighted = TRUE;

    // The undo list: five actions, the first three highlighted.
    sheet.undo = std::make_unique<CZUDPRibbonUndoButton>(1001, "Undo");
    const char* actions[] = {"Typing \"Machine 4\"", "Bold", "Paste", "Delete row", "Rename sheet"};
    for (const char* action : actions)
        sheet.undo->AddUndoAction(action);
    // Has to agree with the count given to GetLabelText below, or the highlighted rows and the
    // label would differ.
    sheet.undo->m_nActionNumber = 3;
    sheet.undoMenuRect = CRect(sheet.colorMenuRect.right + 20, 10, sheet.colorMenuRect.right + 200, 0);
    y = sheet.undoMenuRect.top + 2;
    // The row's index is also the index of its action. Rows follow without gaps from y = 12 in
    // steps of 22, so the loop ends at 122, the label takes 124 to 148 and the menu closes at 152.
    for (int i = 0; i < 5; ++i) {
        auto* pRow = new CZUDPRibbonPaletteIcon(sheet.undo.get(), i);
        pRow->SetParentMenuBar(&sheet.menuBar);
        pRow->SetRect(CRect(sheet.undoMenuRect.left + 2, y, sheet.undoMenuRect.right - 2, y + 22));
        sheet.undoRows.emplace_back(pRow);
        y += 22;
    }
    auto* pLabel = new CZUDPRibbonUndoLabel(0, sheet.undo->GetLabelText(3));
    pLabel->SetParentMenuBar(&sheet.menuBar);
    pLabel->SetRect(CRect(sheet.undoMenuRect.left + 2, y + 2, sheet.undoMenuRect.right - 2, y + 26));
    sheet.menuItems.emplace_back(pLabel);
    sheet.undoMenuRect.bottom = y + 30;
}

void PaintColorUndoSheet(CDC& dc, const CRect& client)
{
    ColorUndoSheet& sheet = *g_colorUndoSheet;
    dc.FillSolidRect(&client, g_uiEnvironment.m_colorWindow);
    dc.FillSolidRect(&sheet.panelRect, g_uiEnvironment.m_colorBarFace);
    dc.Draw3dRect(&sheet.panelRect, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarShadow);
    // The menu backgrounds go down before any element, as they would cover what was drawn earlier.
    for (const CRect* pMenu : {&sheet.colorMenuRect, &sheet.undoMenuRect}) {
        dc.FillSolidRect(pMenu, g_uiEnvironment.GetSysColorCached(COLOR_MENU));
        dc.Draw3dRect(pMenu, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarShadow);
    }
    dc.SetTextColor(g_uiEnvironment.m_colorBarText);
    for (auto& pButton : sheet.buttons)
        pButton->OnDraw(&dc);
    for (auto& pItem : sheet.menuItems)
        pItem->OnDraw(&dc);
    // Swatches and undo rows are drawn through the button that owns their data, with the icon
    // passed along for its state, and not through OnDraw like the elements above.
    for (auto& pSwatch : sheet.swatches)
        sheet.palette->DrawIcon(&dc, pSwatch->GetRect(), pSwatch->GetIndex(), pSwatch.get(), (COLORREF)-1);
    for (auto& pRow : sheet.undoRows)
        sheet.undo->DrawIcon(&dc, pRow->GetRect(), pRow->GetIndex(), pRow.get(), g_uiEnvironment.m_colorBarText);
}

LRESULT CALLBACK ColorUndoSheetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PaintGallerySheet(window, message, wParam, lParam, g_colorUndoSheet != nullptr, PaintColorUndoSheet);
}

} // namespace

void ShootRibbonColorUndoSheet(const GalleryPhotographer& photograph)
{
    ColorUndoSheet sheet;
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        // Selected for measuring; the old font goes back before the block ends and the DC is
        // destroyed.
        HGDIOBJ oldFont = ::SelectObject(dc, g_uiEnvironment.m_fontRegular.GetSafeHandle());
        BuildColorUndoSheet(sheet, dc);
        ::SelectObject(dc, oldFont);
    }
    // Set first because messages reach the window procedure before CreateWindowExA returns.
    g_colorUndoSheet = &sheet;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &ColorUndoSheetProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "TrovGalleryRibbonColorUndoSheet";
    ::RegisterClassA(&wc);
    const int cx = sheet.undoMenuRect.right + 12;
    // The taller of the two menus decides the height.
    const int cy = std::max(sheet.colorMenuRect.bottom, sheet.undoMenuRect.bottom) + 12;
    HWND window = ::CreateWindowExA(0, wc.lpszClassName, "Ribbon colour and undo galleries",
                                    WS_POPUP | WS_BORDER | WS_VISIBLE, 20, 20, cx, cy, nullptr, nullptr,
                                    wc.hInstance, nullptr);
    // Called with a null window too when creation failed, so the picture's name is still reported.
    photograph("ribbon-color-undo", window);
    if (window != nullptr)
        ::DestroyWindow(window);
    // Cleared after the window is gone, since destroying it still sends messages, and before the
    // local sheet goes out of scope.
    g_colorUndoSheet = nullptr;
}
