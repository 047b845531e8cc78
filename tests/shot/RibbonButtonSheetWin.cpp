// The gallery's ribbon buttons: large, intermediate and compact buttons, a
// split button with its command part or its menu part hot, checked
// buttons, menu-item rows with a check and a radio mark, an
// application-menu item with its description, a collapsed panel's button
// and a panel's launch button, a large button given icons with soft edges,
// each in its states (normal, hot, pressed or
// open, disabled), painted by the buttons themselves into one window.
#include "tests/shot/GalleryPaint.h"
#include "tests/shot/GallerySheets.h"
#include "tests/common/ui/SoftEdgedIcon.h"

#include "framework/win/DC.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonElements.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

// The window is 190 + 4 * 150 + 8 = 798 wide: a column of row names, four state columns and a
// small margin.
const int kRibbonLabelWidth = 190;
const int kRibbonCellWidth = 150;

// Four coloured squares with a dark frame.
void FillRibbonStrip(CZUDPToolBarImages& strip, int nSide)
{
    // The image indexes passed to the buttons run from 0 to 3, one for each of these colours.
    const COLORREF colours[4] = {RGB(60, 120, 200), RGB(220, 150, 40), RGB(60, 170, 90), RGB(170, 70, 160)};
    FillGalleryRibbonStrip(strip, nSide, colours, true);
}

// Everything the buttons borrow while they are painted. The buttons live for one cell only and
// keep plain handles or pointers into this object, so it has to outlive each paint.
struct RibbonSheet {
    CZUDPRibbonCategory category;
    CZUDPRibbonPanel panel{"Font"};
    HMENU hMenu = nullptr;
    HICON hIcon = nullptr;
    // Icons with soft edges, as a program's 32-bit image list gives them.
    HICON hSoftLarge = nullptr;
    HICON hSoftSmall = nullptr;
    RibbonSheet()
    {
        FillRibbonStrip(category.m_smallImages, 16);
        FillRibbonStrip(category.m_largeImages, 32);
        hMenu = ::CreatePopupMenu();
        ::AppendMenuA(hMenu, MF_STRING, 100, "Item");
        // A stock icon loaded with a null instance is shared by the system, so the destructor
        // leaves it alone and frees just the menu and the two soft-edged icons made here.
        hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
        hSoftLarge = uitest::MakeSoftEdgedIcon(RGB(200, 40, 40), 32);
        hSoftSmall = uitest::MakeSoftEdgedIcon(RGB(200, 40, 40), 16);
    }
    ~RibbonSheet()
    {
        ::DestroyMenu(hMenu);
        ::DestroyIcon(hSoftLarge);
        ::DestroyIcon(hSoftSmall);
    }
};

// Lets the window procedure reach the sheet, which is a local of ShootRibbonButtonSheet. It is set
// before g_ribbonRows and cleared after it, so whenever there are rows there is a sheet too.
RibbonSheet* g_ribbonSheet = nullptr;

enum class Look { Large, Intermediate, Compact, SplitCommandHot, SplitMenuHot, Checked, MenuItemCheck, MenuItemRadio,
                  ApplicationItem, DefaultPanel, Launch, SoftEdgedIcon };

// The height drives both the painting and the size of the window, so a changed or added row needs
// no other adjustment.
struct RibbonRow {
    const char* name;
    Look look;
    int height;
};

// The row's button in a cell, in state 0 normal, 1 hot, 2 pressed or
// open, 3 disabled.
void DrawRibbonCell(CDC& dc, const CRect& cell, const RibbonRow& row, int state)
{
    RibbonSheet& sheet = *g_ribbonSheet;
    dc.FillSolidRect(&cell, g_uiEnvironment.m_colorBarFace);
    // A new button is built for each cell at each paint, so no flag set for one state can carry
    // over into the next.
    std::unique_ptr<CZUDPRibbonButton> pButton;
    switch (row.look) {
    case Look::DefaultPanel: {
        auto pDefault = std::make_unique<CZUDPRibbonDefaultPanelButton>(&sheet.panel);
        pDefault->SetText("Clipboard");
        pDefault->SetIcon(sheet.hIcon, FALSE);
        pButton = std::move(pDefault);
        break;
    }
    case Look::Launch: {
        auto pLaunch = std::make_unique<CZUDPRibbonLaunchButton>();
        pLaunch->m_pPanel = &sheet.panel;
        pButton = std::move(pLaunch);
        break;
    }
    case Look::SoftEdgedIcon:
        // Set without the alpha flag: the soft edges show all the same.
        pButton = std::make_unique<CZUDPRibbonButton>(208, "Soft");
        pButton->SetIcons(sheet.hSoftLarge, sheet.hSoftSmall, FALSE, FALSE);
        break;
    case Look::Large: pButton = std::make_unique<CZUDPRibbonButton>(200, "Format Painter", 0, 0); break;
    case Look::Intermediate: pButton = std::make_unique<CZUDPRibbonButton>(201, "Copy", 1, 1); break;
    case Look::Compact: pButton = std::make_unique<CZUDPRibbonButton>(202, "Bold", 2, 2); break;
    case Look::SplitCommandHot:
    case Look::SplitMenuHot: pButton = std::make_unique<CZUDPRibbonButton>(203, "Paste", 3, 3); break;
    case Look::Checked: pButton = std::make_unique<CZUDPRibbonButton>(204, "Ruler", 1, -1); break;
    case Look::MenuItemCheck: pButton = std::make_unique<CZUDPRibbonButton>(205, "&Grid lines"); break;
    case Look::MenuItemRadio: pButton = std::make_unique<CZUDPRibbonButton>(206, "&Large icons"); break;
    case Look::ApplicationItem:
        pButton = std::make_unique<CZUDPRibbonButton>(207, "&Save As", 0, 0, TRUE);
        pButton->SetDescription("Save a copy of the machine list under another name.");
        pButton->SetTextAlwaysOnRight(TRUE);
        break;
    }
    pButton->SetParentCategory(&sheet.category);
    pButton->SetToolTipText("tip");
    // These rows share the sheet's one menu. The large button has it too, which lets its third
    // column show the open state.
    if (row.look == Look::SplitCommandHot || row.look == Look::SplitMenuHot || row.look == Look::Large)
        pButton->SetMenu(sheet.hMenu, FALSE);
    if (row.look == Look::Intermediate)
        pButton->SetIntermediateMode(TRUE);
    // The argument is true for the compact row and false for the split rows, which leave compact
    // mode here before they are put into intermediate mode below.
    if (row.look == Look::Compact || row.look == Look::SplitCommandHot || row.look == Look::SplitMenuHot)
        pButton->SetCompactMode(row.look == Look::Compact);
    if (row.look == Look::SplitCommandHot || row.look == Look::SplitMenuHot)
        pButton->SetIntermediateMode(TRUE);
    // Both rows are checked; the radio flag alone tells them apart.
    if (row.look == Look::MenuItemCheck || row.look == Look::MenuItemRadio) {
        pButton->SetMenuItemLayout(TRUE);
        pButton->m_bIsChecked = TRUE;
        pButton->m_bIsRadio = row.look == Look::MenuItemRadio;
    }
    if (row.look == Look::Checked)
        pButton->m_bIsChecked = TRUE;

    // The font goes in before any measuring, since text sizes depend on the font selected in the
    // DC, and the old one is put back at the end because all cells share this DC.
    CFont* pOld = dc.SelectObject(&g_uiEnvironment.m_fontRegular);
    CSize size = pButton->GetSize(&dc);
    // A collapsed panel gives its button the panel's height.
    if (row.look == Look::DefaultPanel)
        size = CSize(pButton->GetRegularSize(&dc).cx, cell.Height() - 6);
    if (row.look == Look::Launch)
        size = CSize(15, 15);
    // Menu rows fill the cell instead of taking their own width: a cell is 142 wide, so they
    // become 134, with 4 left free on each side.
    if (row.look == Look::MenuItemCheck || row.look == Look::MenuItemRadio || row.look == Look::ApplicationItem)
        size.cx = cell.Width() - 8;
    // The offset of 3 matches the 6 taken off a collapsed panel's button: in a row of 80 the cell
    // is 76 high and the button 70, with 3 above and below.
    const CRect rect(CPoint(cell.left + 4, cell.top + 3), size);
    pButton->SetRect(rect);
    // The launch button points at the shared panel, so the panel gets a rectangle enclosing the
    // button before anything is drawn. With a button 15 wide, the panel spans 39 from the cell's
    // left edge.
    if (row.look == Look::Launch)
        sheet.panel.m_rect = CRect(cell.left, cell.top, rect.right + 20, rect.bottom + 4);
    // Text sizes and inner parts are worked out once the rectangle is known and before the states
    // are applied, because the hot state reads the menu and command rectangles.
    pButton->OnCalcTextSize(&dc);
    pButton->OnAfterChangeRect(&dc);
    switch (state) {
    case 1:
        pButton->m_bIsHighlighted = TRUE;
        // A highlight flag alone does not say which half is hot, so the split rows are also sent a
        // mouse position at the centre of the wanted part.
        if (row.look == Look::SplitCommandHot || row.look == Look::SplitMenuHot) {
            const CRect& part = row.look == Look::SplitMenuHot ? pButton->m_rectMenu : pButton->GetCommandRect();
            pButton->OnMouseMove(part.CenterPoint());
        }
        break;
    case 2:
        pButton->m_bIsHighlighted = TRUE;
        pButton->m_bIsPressed = TRUE;
        // Pressed and open share a column: the split row with its menu part hot shows as open,
        // while the one with its command part hot is pressed without being dropped down.
        pButton->m_bIsDroppedDown = pButton->HasMenu() && row.look != Look::SplitCommandHot;
        break;
    case 3: pButton->m_bIsDisabled = TRUE; break;
    default: break;
    }
    pButton->OnDraw(&dc);
    dc.SelectObject(pOld);
}

std::vector<RibbonRow> RibbonRows()
{
    return {
        {"large, with a menu", Look::Large, 80},
        {"intermediate", Look::Intermediate, 30},
        {"compact", Look::Compact, 30},
        {"split, command part hot", Look::SplitCommandHot, 30},
        {"split, menu part hot", Look::SplitMenuHot, 30},
        {"checked", Look::Checked, 30},
        {"menu item, checked", Look::MenuItemCheck, 30},
        {"menu item, radio", Look::MenuItemRadio, 30},
        {"application-menu item", Look::ApplicationItem, 64},
        {"collapsed panel's button", Look::DefaultPanel, 80},
        {"panel's launch button", Look::Launch, 30},
        {"large, soft-edged icon", Look::SoftEdgedIcon, 80},
    };
}

// Null means there is nothing to paint; the window procedure passes that test on to
// PaintGallerySheet.
const std::vector<RibbonRow>* g_ribbonRows = nullptr;

LRESULT CALLBACK RibbonButtonSheetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PaintGallerySheet(window, message, wParam, lParam, g_ribbonRows != nullptr,
                             [](CDC& dc, const CRect& client) {
                                 dc.FillSolidRect(&client, g_uiEnvironment.m_colorWindow);
                                 const char* columns[] = {"normal", "hot", "pressed / open", "disabled"};
                                 for (int s = 0; s < 4; ++s) {
                                     dc.SetTextColor(g_uiEnvironment.m_colorWindowText);
                                     dc.TextOut(kRibbonLabelWidth + s * kRibbonCellWidth + 6, 6, CString(columns[s]));
                                 }
                                 // The band of 24 holds the column titles. ShootRibbonButtonSheet
                                 // starts its height sum from the same number, so the two must
                                 // change together.
                                 int y = 24;
                                 for (const RibbonRow& row : *g_ribbonRows) {
                                     // Set again for each row, since the buttons of the row before
                                     // have drawn into the same DC and may have left other
                                     // settings.
                                     dc.SetTextColor(g_uiEnvironment.m_colorWindowText);
                                     dc.SetBkMode(TRANSPARENT);
                                     dc.TextOut(6, y + row.height / 2 - 7, CString(row.name));
                                     for (int s = 0; s < 4; ++s) {
                                         // Cells are inset by 4 at the sides and 2 at top and
                                         // bottom. The hot cell (s = 1) of the first row runs from
                                         // 344 to 486 and from 26 to 102.
                                         CRect cell(kRibbonLabelWidth + s * kRibbonCellWidth + 4, y + 2,
                                                    kRibbonLabelWidth + (s + 1) * kRibbonCellWidth - 4,
                                                    y + row.height - 2);
                                         DrawClipped(dc, cell, [&] { DrawRibbonCell(dc, cell, row, s); });
                                     }
                                     y += row.height;
                                 }
                             });
}

} // namespace

void ShootRibbonButtonSheet(const GalleryPhotographer& photograph)
{
    const std::vector<RibbonRow> rows = RibbonRows();
    RibbonSheet sheet;
    g_ribbonSheet = &sheet;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &RibbonButtonSheetProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    // Registering the name again in the same process fails harmlessly: the result is ignored and
    // the window is created from the class already there.
    wc.lpszClassName = "TrovGalleryRibbonButtonSheet";
    ::RegisterClassA(&wc);
    // Set before the window is created, because it is visible from the start and may be asked to
    // paint at once.
    g_ribbonRows = &rows;
    int height = 24;
    for (const RibbonRow& row : rows)
        height += row.height;
    // The rows add up to 544, so with the title band and the margin the window is 576 high.
    HWND window = ::CreateWindowExA(0, wc.lpszClassName, "Ribbon buttons", WS_POPUP | WS_BORDER | WS_VISIBLE, 20, 20,
                                    kRibbonLabelWidth + 4 * kRibbonCellWidth + 8, height + 8, nullptr, nullptr,
                                    wc.hInstance, nullptr);
    // Called even when the window could not be created, so the photographer receives a null handle
    // under this name instead of no call.
    photograph("ribbon-buttons", window);
    if (window != nullptr)
        ::DestroyWindow(window);
    // Cleared once the window is gone and before the locals they point to are destroyed, rows
    // first.
    g_ribbonRows = nullptr;
    g_ribbonSheet = nullptr;
}
