// A sheet of what the visual manager draws for popup menus, toolbar
// buttons, combo and edit boxes on bars and dialog controls: one row per
// element, one column per state (normal, hot, pressed, disabled), painted
// by the active manager into a window of its own for the gallery, once with
// the visual style and once in the classic look.
#include "tests/shot/GallerySheets.h"
#include "tests/shot/GalleryPaint.h"

#include "framework/win/BarStyles.h"
#include "framework/win/DC.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/controls/ZUDPButton.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <functional>
#include <vector>

namespace {

// Sizes in pixels. A row is 30 high, and a cell is 90 - 8 = 82 wide and 30 - 4 = 26 high.
// ControlSheetProc and the window size in ShootControlFamiliesSheet both use these constants, so
// the two stay in step.
const int kControlLabelWidth = 150;
const int kControlCellWidth = 90;
const int kControlRowHeight = 30;
// The order is that of the state numbers passed to the rows. Some rows use their four columns for
// different elements, and there the headings do not apply.
const char* const kControlStates[] = {"normal", "hot", "pressed", "disabled"};

// One element in its four states: state 0 normal, 1 hot, 2 pressed,
// 3 disabled; the cell is the element's rectangle.
struct ControlSheetRow {
    const char* name;
    std::function<void(CZUDPVisualManager&, CDC&, CRect, int)> draw;
};

// Builds the table anew on each call: once to count the rows for the window height and again for
// each painting. The rows therefore must not rely on anything kept from one painting to the next.
std::vector<ControlSheetRow> Rows()
{
    // Static so that the lambdas can use it without capturing it, and so that it is still there
    // when they run, after this function has returned. The menu items point to it as their parent.
    static CZUDPPopupMenuBar menuBar;
    return {
        {"toolbar button",
         [](CZUDPVisualManager& vm, CDC& dc, CRect r, int s) {
             CZUDPToolbarButton button;
             // The state numbers passed to the manager differ from the columns: hot, column 1,
             // becomes 2, and pressed, column 2, becomes 1. Disabled stays 0 and is told through
             // the button's style instead.
             const int state = s == 1 ? 2 : s == 2 ? 1 : 0;
             if (s == 3)
                 button.style |= TBBS_DISABLED;
             vm.FillButtonInterior(&dc, &button, r, state);
             vm.DrawButtonBorder(&dc, &button, r, state);
             dc.SetBkMode(TRANSPARENT);
             dc.SetTextColor(vm.GetToolbarButtonTextColor(&button, state));
             dc.DrawText(CString("Open"), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
         }},
        {"checked toolbar button",
         [](CZUDPVisualManager& vm, CDC& dc, CRect r, int s) {
             CZUDPToolbarButton button;
             button.style |= TBBS_CHECKED | (s == 3 ? TBBS_DISABLED : 0);
             // A checked button has no plain state here: hot gives 2 and the other three columns
             // give 1, the value used for pressed in the row above.
             const int state = s == 1 ? 2 : 1;
             vm.FillButtonInterior(&dc, &button, r, state);
             vm.DrawButtonBorder(&dc, &button, r, state);
         }},
        {"menu item",
         [](CZUDPVisualManager& vm, CDC& dc, CRect r, int s) {
             CZUDPToolbarMenuButton item;
             item.parentWnd = &menuBar;
             if (s == 3)
                 item.style |= TBBS_DISABLED;
             // Pressed is drawn like hot. A normal or disabled item gets no highlight, so the
             // bar's background shows through.
             const BOOL hot = s == 1 || s == 2;
             if (hot)
                 vm.FillHighlightedMenuItem(&dc, &item, r, &menuBar);
             dc.SetBkMode(TRANSPARENT);
             dc.SetTextColor(vm.GetMenuItemTextColor(&item, hot, s == 3));
             CRect text = r;
             // Keeps 22 pixels free on the left, the same place where the check box of the next
             // row ends.
             text.left += 22;
             dc.DrawText(CString("Save As"), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
         }},
        {"checked menu item",
         [](CZUDPVisualManager& vm, CDC& dc, CRect r, int s) {
             CZUDPToolbarMenuButton item;
             item.parentWnd = &menuBar;
             item.style |= TBBS_CHECKED | (s == 3 ? TBBS_DISABLED : 0);
             CRect check(r.left + 2, r.top + 4, r.left + 22, r.bottom - 4);
             // Hot changes the interior only; the border gets state 1 in all four columns. The
             // submenu arrow is drawn last, over the same rectangle, and the pressed column
             // changes its final flag.
             vm.FillButtonInterior(&dc, &item, check, s == 1 ? 2 : 0);
             vm.DrawMenuItemButtonBorder(&dc, &item, check, 1);
             vm.DrawSubmenuArrow(&dc, &item, check, FALSE, s == 2);
         }},
        {"popup border, label",
         [](CZUDPVisualManager& vm, CDC& dc, CRect r, int s) {
             // Four different elements instead of four states: the popup border, a menu label, the
             // background of rarely used items and the popup shadow.
             if (s == 0) {
                 vm.DrawPopupMenuBorder(&dc, nullptr, r);
             } else if (s == 1) {
                 dc.SetBkMode(TRANSPARENT);
                 dc.SetTextColor(vm.FillMenuLabel(&dc, r));
                 dc.DrawText(CString("Label"), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
             } else if (s == 2) {
                 vm.DrawRarelyUsedItemsBackground(&dc, r);
             } else {
                 // The rectangle stops 6 pixels short of the cell at the right and bottom, which
                 // leaves room for the shadow inside the clip.
                 vm.DrawPopupMenuShadow(&dc, CRect(r.left, r.top, r.right - 6, r.bottom - 6), CRect(), 4, 100, 65,
                                        nullptr, nullptr, FALSE);
             }
         }},
        {"tear-off, scroll, show-all",
         [](CZUDPVisualManager& vm, CDC& dc, CRect r, int s) {
             // The columns show the tear-off caption with its flag off and on, then a scroll
             // button, then the show-all arrow.
             if (s == 0)
                 vm.DrawTearOffCaption(&dc, CRect(r.left, r.top + 10, r.right, r.top + 18), FALSE);
             else if (s == 1)
                 vm.DrawTearOffCaption(&dc, CRect(r.left, r.top + 10, r.right, r.top + 18), TRUE);
             else if (s == 2)
                 vm.DrawPopupMenuScrollButton(&dc, CRect(r.left, r.top + 4, r.right, r.bottom - 4), TRUE, TRUE,
                                              FALSE, FALSE);
             else
                 vm.DrawShowAllButtonArrow(&dc, r);
         }},
        {"combo box on a bar",
         [](CZUDPVisualManager& vm, CDC& dc, CRect r, int s) {
             CRect edit = r, drop = r;
             // The drop button takes the right 16 pixels and the edit area the rest, 66 of the 82.
             // The border goes over the whole rectangle last, so the two parts cannot paint over
             // it.
             drop.left = drop.right - 16;
             edit.right = drop.left;
             vm.FillComboEditArea(&dc, edit, s == 3, s == 2, s == 1, nullptr);
             vm.DrawComboDropButton(&dc, drop, s == 3, s == 2, s == 1, nullptr);
             vm.DrawComboBorder(&dc, r, s == 3, s == 2, s == 1, nullptr);
         }},
        {"edit box on a bar, customize",
         [](CZUDPVisualManager& vm, CDC& dc, CRect r, int s) {
             // Two elements share the row: the edit box border, without and with its highlight,
             // and the selection drawn while customizing, with its flag off and on.
             if (s < 2)
                 vm.DrawEditBoxBorder(&dc, r, FALSE, s == 1, nullptr);
             else
                 vm.FillCustomizeSelection(&dc, r, s == 3);
         }},
        {"check box",
         [](CZUDPVisualManager& vm, CDC& dc, CRect r, int s) {
             const CSize size = vm.GetCheckBoxSize();
             for (int i = 0; i < 3; ++i) {
                 // One box for each check value 0, 1 and 2, centred vertically. With a size of 13
                 // by 13, for example, they start 4, 23 and 42 pixels from the left and 6 from the
                 // top. The pressed column passes the same values as the normal one.
                 CRect box(CPoint(r.left + 4 + i * (size.cx + 6), r.top + (r.Height() - size.cy) / 2), size);
                 vm.DrawCheckBoxEx(&dc, box, i, s == 1, FALSE, s != 3);
             }
         }},
        {"radio button",
         [](CZUDPVisualManager& vm, CDC& dc, CRect r, int s) {
             // Radio buttons take the check box size too. The first is off and the second on.
             const CSize size = vm.GetCheckBoxSize();
             for (int i = 0; i < 2; ++i) {
                 CRect box(CPoint(r.left + 4 + i * (size.cx + 6), r.top + (r.Height() - size.cy) / 2), size);
                 vm.DrawRadioButton(&dc, box, i == 1, s == 1, s == 2, s != 3);
             }
         }},
        {"spin buttons",
         [](CZUDPVisualManager& vm, CDC& dc, CRect r, int s) {
             // Pressed is 1 and disabled 0x10; normal and hot are both 0 and so look alike. For
             // the second button the low two bits are flipped unless the state is 0, so 1 becomes
             // 2 and 0x10 becomes 0x13.
             const int state = s == 2 ? 1 : s == 3 ? 0x10 : 0;
             vm.DrawSpinButton(&dc, CRect(r.left, r.top, r.left + 18, r.bottom), state, FALSE, nullptr);
             vm.DrawSpinButton(&dc, CRect(r.left + 24, r.top + 4, r.left + 60, r.bottom - 4), state ? state ^ 3 : 0,
                               TRUE, nullptr);
         }},
        {"header item",
         [](CZUDPVisualManager& vm, CDC& dc, CRect r, int s) {
             vm.FillHeaderBackground(nullptr, &dc, r);
             CRect item = r;
             vm.DrawHeaderItemBorder(nullptr, &dc, item, s == 2, s == 1);
             vm.DrawHeaderSortArrow(nullptr, &dc, CRect(item.right - 18, item.top + 6, item.right - 4, item.bottom - 6),
                                    s != 3);
         }},
        {"browse, clear, calculator",
         [](CZUDPVisualManager& vm, CDC& dc, CRect r, int s) {
             vm.DrawEditBrowseButton(&dc, CRect(r.left + 1, r.top + 1, r.left + 22, r.bottom - 1), nullptr,
                                     s == 2 ? 1 : 0);
             CZUDPButton clear;
             // The clear button takes its state from members, both set for pressed. The hot column
             // changes only the calculator button, which gets 2 there and 1 for pressed.
             clear.m_bDown = clear.m_bHot = s == 2;
             vm.DrawClearButton(&dc, &clear, CRect(r.left + 28, r.top + 2, r.left + 48, r.bottom - 2));
             vm.DrawCalculatorButton(&dc, CRect(r.left + 54, r.top + 2, r.right - 2, r.bottom - 2), nullptr,
                                     s == 1 ? 2 : s == 2 ? 1 : 0);
         }},
        {"progress, list item",
         [](CZUDPVisualManager& vm, CDC& dc, CRect r, int s) {
             if (s < 3) {
                 CRect chunk = r;
                 chunk.DeflateRect(1, 1);
                 // The width is read before right is overwritten, and multiplied before it is
                 // divided. With 80 pixels inside the frame the bar is 0, 40 and 80 long; dividing
                 // s by 2 first would make the middle one empty.
                 chunk.right = chunk.left + chunk.Width() * s / 2;
                 vm.DrawProgressBar(&dc, nullptr, r, chunk, FALSE);
             } else {
                 vm.FillListBoxItem(&dc, nullptr, 0, r, TRUE, TRUE);
             }
         }},
        {"slider",
         [](CZUDPVisualManager& vm, CDC& dc, CRect r, int s) {
             CRect channel(r.left + 4, r.CenterPoint().y - 2, r.right - 4, r.CenterPoint().y + 2);
             vm.DrawSliderChannel(&dc, nullptr, FALSE, channel, FALSE);
             // Drawn after the channel so that the thumb, 11 wide and nearly as high as the cell,
             // lies over it.
             vm.DrawSliderThumb(&dc, nullptr, CRect(r.CenterPoint().x - 5, r.top + 2, r.CenterPoint().x + 6, r.bottom - 2),
                                s == 1, s == 2, s == 3, FALSE, FALSE, FALSE, FALSE);
         }},
        {"group box",
         [](CZUDPVisualManager& vm, CDC& dc, CRect r, int s) {
             dc.SetBkMode(TRANSPARENT);
             // The last column shows the frame without a caption rather than a disabled box.
             vm.DrawGroupBox(&dc, nullptr, r, s == 3 ? CString() : CString("Group"));
         }},
    };
}

// Paints the whole table on each request. The fifth argument is simply true, since Rows needs
// nothing prepared by the caller, unlike a sheet reached through a pointer.
LRESULT CALLBACK ControlSheetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PaintGallerySheet(window, message, wParam, lParam, true, [](CDC& dc, const CRect& client) {
        dc.FillRect(client, &g_uiEnvironment.m_brushBarFace);
        dc.SetTextColor(g_uiEnvironment.m_colorBarText);
        for (int s = 0; s < 4; ++s)
            dc.TextOut(kControlLabelWidth + s * kControlCellWidth + 6, 6, CString(kControlStates[s]));

        // Taken afresh at each painting and dereferenced unchecked, so there must be an active
        // manager whenever the window paints.
        CZUDPVisualManager& vm = *CZUDPVisualManager::GetActiveManager();
        int y = kControlRowHeight;
        for (const ControlSheetRow& row : Rows()) {
            dc.SetTextColor(g_uiEnvironment.m_colorBarText);
            dc.TextOut(6, y + 8, CString(row.name));
            for (int s = 0; s < 4; ++s) {
                // The first cell, with y at 30, is (154, 32) to (236, 58).
                CRect cell(kControlLabelWidth + s * kControlCellWidth + 4, y + 2, kControlLabelWidth + (s + 1) * kControlCellWidth - 4,
                           y + kControlRowHeight - 2);
                // The clip is 2 pixels larger on each side, for elements that draw just outside
                // their rectangle. Rows have a gap of 4, so the clips of neighbouring rows meet
                // but do not overlap.
                DrawClipped(dc, CRect(cell.left - 2, cell.top - 2, cell.right + 2, cell.bottom + 2),
                            [&] { row.draw(vm, dc, cell, s); });
            }
            y += kControlRowHeight;
        }
    });
}

} // namespace

// Uses one window for both pictures. Between them only the manager's theme handles change, so the
// two images can be compared cell by cell.
void ShootControlFamiliesSheet(const GalleryPhotographer& photograph)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &ControlSheetProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "TrovGalleryControlSheet";
    ::RegisterClassA(&wc);
    // One row more for the headings: 16 rows make 17 * 30 + 8 = 518 pixels.
    const int rows = (int)Rows().size() + 1;
    HWND window = ::CreateWindowExA(0, wc.lpszClassName, "Menus, buttons and dialog controls",
                                    WS_POPUP | WS_BORDER | WS_VISIBLE, 20, 20, kControlLabelWidth + 4 * kControlCellWidth + 8,
                                    rows * kControlRowHeight + 8, nullptr, nullptr, wc.hInstance, nullptr);
    photograph("visual-manager-controls", window);
    {
        // Without visual styles: the slider and the group box in their
        // classic form too.
        ScopedSeam<HTHEME(UxOpenThemeDataFn, HWND, LPCWSTR)> noThemes(
            g_foundationSeams.openThemeData, [](UxOpenThemeDataFn, HWND, LPCWSTR) -> HTHEME { return nullptr; });
        // Must run while the seam is in place: opening the handles again now yields null ones,
        // which gives the classic drawing. The picture is taken inside the same block.
        CZUDPVisualManager::GetActiveManager()->OpenThemeHandles();
        photograph("visual-manager-controls-classic", window);
    }
    // The seam has ended with the block, so this opens the real handles again. Without it the
    // manager would go on drawing in the classic look for whatever is photographed next.
    CZUDPVisualManager::GetActiveManager()->OpenThemeHandles();
    if (window != nullptr)
        ::DestroyWindow(window);
}
