// Sheets of what the visual manager draws for bars and captions: bar
// backgrounds, borders, grippers, separators and splitters in their
// settings (in a frame, in a dialog, Look2000, floating), and pane
// captions, caption buttons, floating-frame borders, auto-hide buttons and
// application bars in their states (normal, hot, pressed, disabled).  Each
// sheet is painted by the active manager into a window of its own.
#include "tests/shot/GallerySheets.h"
#include "tests/shot/GalleryPaint.h"

#include "framework/win/BarStyles.h"
#include "framework/win/DC.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <functional>
#include <vector>

namespace {

// Sizes in pixels, shared by ShootSheet for the window and by BarSheetProc for the cells. A sheet
// is 170 + 4 * 110 + 8 = 618 wide and 24 + rows * 40 + 8 high, so the five rows of BarSheet give
// 232 and the six of CaptionSheet 272. Changing a number here moves both sides together, but the
// heading height of 24 is written out in both functions.
const int kBarLabelWidth = 170;
const int kBarCellWidth = 110;
const int kBarRowHeight = 40;

// A row's drawing gets the cell by value, so it may change its rectangle freely, and the column
// number 0 to 3, from which it picks the variant to set up.
struct BarSheetRow {
    const char* name;
    std::function<void(CZUDPVisualManager&, CDC&, CRect, int)> draw;
};

// The four headings go with the loops over four columns in BarSheetProc and the factor 4 in the
// window width. A fifth column needs a change in each of those places.
struct Sheet {
    const char* columns[4];
    std::vector<BarSheetRow> rows;
};

// Column 0 a bar in a frame, 1 in a dialog (button colours), 2 with the
// Look2000 option, 3 floating.
Sheet BarSheet()
{
    return {{"in a frame", "in a dialog", "Look2000", "floating"},
            {
                {"toolbar, horizontal",
                 [](CZUDPVisualManager& vm, CDC& dc, CRect r, int c) {
                     CZUDPToolBar bar;
                     bar.ReplaceBarStyle(CBRS_ALIGN_TOP | CBRS_BORDER_ANY);
                     bar.SetControlBarStyle(ZUDP_CBRS_FLOAT);
                     bar.m_bInDialog = c == 1;
                     bar.m_bFloating = c == 3;
                     // The Look2000 switch is static, so it belongs to the manager class and not
                     // to this bar. It is set before the first draw call and turned off at the end
                     // of the cell, or the cells painted later would take on the look too.
                     CZUDPVisualManager::SetLook2000Style(c == 2);
                     vm.FillBarBackground(&dc, &bar, r, r, FALSE);
                     CRect inner = r;
                     vm.DrawBarBorder(&dc, &bar, inner);
                     // The gripper takes the first 10 pixels from inner.left. The separators start
                     // 30 and 60 pixels in and are 7 wide, so neither touches the gripper.
                     vm.DrawBarGripper(&dc, CRect(inner.left, inner.top, inner.left + 10, inner.bottom), TRUE, &bar);
                     for (int x : {inner.left + 30, inner.left + 60})
                         vm.DrawSeparator(&dc, &bar, CRect(x, inner.top + 2, x + 7, inner.bottom - 2), TRUE);
                     CZUDPVisualManager::SetLook2000Style(FALSE);
                 }},
                {"toolbar, vertical",
                 [](CZUDPVisualManager& vm, CDC& dc, CRect r, int c) {
                     CZUDPToolBar bar;
                     bar.ReplaceBarStyle(CBRS_ALIGN_LEFT | CBRS_BORDER_ANY);
                     bar.m_bInDialog = c == 1;
                     bar.m_bFloating = c == 3;
                     CZUDPVisualManager::SetLook2000Style(c == 2);
                     // A vertical bar would look wrong across the whole cell, so it gets a strip
                     // 30 wide around the centre. The first cell runs from 174 to 276, its centre
                     // is 225, and the strip runs from 210 to 240.
                     CRect bar_r(r.CenterPoint().x - 15, r.top, r.CenterPoint().x + 15, r.bottom);
                     vm.FillBarBackground(&dc, &bar, bar_r, bar_r, FALSE);
                     CRect inner = bar_r;
                     vm.DrawBarBorder(&dc, &bar, inner);
                     vm.DrawBarGripper(&dc, CRect(inner.left, inner.top, inner.right, inner.top + 10), FALSE, &bar);
                     vm.DrawSeparator(&dc, &bar, CRect(inner.left + 2, inner.top + 18, inner.right - 2, inner.top + 25), FALSE);
                     CZUDPVisualManager::SetLook2000Style(FALSE);
                 }},
                {"caption bar",
                 [](CZUDPVisualManager& vm, CDC& dc, CRect r, int c) {
                     CZUDPCaptionBar bar;
                     // This row gives the columns its own meaning: column 1 turns on the message
                     // bar mode, column 2 sets a pale yellow background, and columns 0 and 3 are
                     // set up alike.
                     bar.m_bMessageBarMode = c == 1;
                     bar.m_clrBarBackground = c == 2 ? RGB(0xFF, 0xF0, 0xA0) : (COLORREF)-1;
                     vm.FillBarBackground(&dc, &bar, r, r, FALSE);
                 }},
                {"splitter with its edge",
                 [](CZUDPVisualManager& vm, CDC& dc, CRect r, int c) {
                     static const DWORD sides[] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM};
                     CZUDPSlider slider(TRUE);
                     slider.ReplaceBarStyle(sides[c]);
                     // The column picks the side: 0 left, 1 right, 2 top, 3 bottom. The first two
                     // get a vertical strip 8 wide through the centre, the other two a horizontal
                     // one 8 high, so the rectangle agrees with the alignment in the bar style.
                     CRect s = c < 2 ? CRect(r.CenterPoint().x - 4, r.top, r.CenterPoint().x + 4, r.bottom)
                                     : CRect(r.left, r.CenterPoint().y - 4, r.right, r.CenterPoint().y + 4);
                     vm.DrawSlider(&dc, &slider, s, TRUE);
                 }},
                {"dialog background",
                 [](CZUDPVisualManager& vm, CDC& dc, CRect r, int) { vm.FillDialogBackground(&dc, nullptr, r); }},
            }};
}

// Column 0 normal, 1 hot, 2 pressed, 3 disabled.
Sheet CaptionSheet()
{
    // Makes the drawing for one caption row. The inner lambda captures both flags by value because
    // it is stored in the sheet and runs after this one has returned.
    auto captionWithButtons = [](BOOL active, BOOL look2000) {
        return [active, look2000](CZUDPVisualManager& vm, CDC& dc, CRect r, int s) {
            CZUDPVisualManager::SetLook2000Style(look2000);
            CRect caption(r.left, r.top + 8, r.right, r.top + 26);
            // The fill returns the text colour that goes with the caption it has just drawn, so it
            // has to come before the label.
            const COLORREF text = vm.FillDockingBarCaption(&dc, nullptr, active, caption, CRect());
            dc.SetTextColor(text);
            CRect label = caption;
            label.left += 3;
            dc.DrawText(CString("Pane"), label, DT_VCENTER | DT_SINGLELINE);
            // The buttons are placed from the right: 16 wide in steps of 18, which leaves gaps of
            // 2. With caption.right at 276 the close button spans 258 to 274 and the pin 240 to
            // 256.
            int x = caption.right - 18;
            for (int glyph : {MenuGlyphClose, MenuGlyphPinPinned}) {
                CZUDPFrameCaptionButton button(HTCLOSE);
                button.m_rect.SetRect(x, caption.top + 1, x + 16, caption.bottom - 1);
                // A pressed button is both focused and pushed. The disabled state is not a member
                // here but goes in as the argument s == 3.
                button.m_bFocused = s == 1 || s == 2;
                button.m_bPushed = s == 2;
                vm.DrawCaptionButton(&dc, &button, active, TRUE, FALSE, s == 3, glyph);
                x -= 18;
            }
            CZUDPVisualManager::SetLook2000Style(FALSE);
        };
    };
    return {{"normal", "hot", "pressed", "disabled"},
            {
                {"active pane caption", captionWithButtons(TRUE, FALSE)},
                {"inactive pane caption", captionWithButtons(FALSE, FALSE)},
                {"caption, Look2000", captionWithButtons(FALSE, TRUE)},
                {"floating frame (hint 0/1/2, bar)",
                 [](CZUDPVisualManager& vm, CDC& dc, CRect r, int s) {
                     CZUDPMiniFrameWnd frame;
                     // Columns 0 to 2 show the docking hint states 0 to 2 with the pane border.
                     // Column 3 goes back to hint 0 and shows the toolbar border instead.
                     frame.SetDockingHintState(s < 3 ? s : 0);
                     CRect rect(r.left + 4, r.top + 2, r.right - 4, r.bottom - 2);
                     if (s < 3)
                         vm.DrawMiniFrameBorder(&dc, &frame, rect, CRect(4, 4, 4, 4));
                     else
                         vm.DrawToolbarMiniFrameBorder(&dc, &frame, rect, CRect(3, 3, 3, 3));
                     CRect caption(rect.left + 4, rect.top + 4, rect.right - 4, rect.top + 16);
                     vm.FillMiniFrameCaption(&dc, caption, &frame, s == 1);
                 }},
                {"auto-hide button",
                 [](CZUDPVisualManager& vm, CDC& dc, CRect r, int s) {
                     CRect button(r.left + 10, r.top + 8, r.right - 10, r.bottom - 8);
                     vm.FillAutoHideButton(&dc, button, nullptr);
                     // The columns vary the border widths here, not the state: column 0 has 1 on
                     // all four sides, while column 2, for example, has 2 left and right, none at
                     // the top and 1 at the bottom.
                     vm.DrawAutoHideButtonBorder(&dc, button, s == 0 ? CRect(1, 1, 1, 1) : CRect(s, 0, s, 1), nullptr);
                     dc.SetTextColor(vm.GetAutoHideButtonTextColor(nullptr));
                     dc.DrawText(CString("Output"), button, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
                 }},
                {"application bar",
                 [](CZUDPVisualManager& vm, CDC& dc, CRect r, int) {
                     CRect frame(r.left + 4, r.top + 2, r.right - 4, r.bottom - 2);
                     vm.DrawAppBarFrame(&dc, nullptr, frame, CRect(4, 4, 4, 4));
                     vm.DrawAppBarCaption(&dc, nullptr, CRect(frame.left + 4, frame.top + 4, frame.right - 4, frame.top + 18),
                                          CString("Bar"));
                 }},
            }};
}

// The sheet being photographed. A window procedure takes no extra argument, so ShootSheet leaves
// the pointer here; it does not own the sheet.
const Sheet* g_barSheet = nullptr;

// Paints the current sheet through PaintGallerySheet: the background, the headings, then row by
// row the name and four cells, each under its own clip. The lambda reads g_barSheet unchecked;
// whether it is set is passed along as a separate argument.
LRESULT CALLBACK BarSheetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PaintGallerySheet(window, message, wParam, lParam, g_barSheet != nullptr, [](CDC& dc, const CRect& client) {
        dc.FillSolidRect(&client, g_uiEnvironment.m_colorWindow);
        dc.SetTextColor(g_uiEnvironment.m_colorWindowText);
        for (int s = 0; s < 4; ++s)
            dc.TextOut(kBarLabelWidth + s * kBarCellWidth + 6, 6, CString(g_barSheet->columns[s]));

        CZUDPVisualManager& vm = *CZUDPVisualManager::GetActiveManager();
        int y = 24;
        for (const BarSheetRow& row : g_barSheet->rows) {
            // Set again for each row, because the cells draw into the same device context and some
            // of them set a text colour of their own.
            dc.SetTextColor(g_uiEnvironment.m_colorWindowText);
            dc.TextOut(6, y + kBarRowHeight / 2 - 7, CString(row.name));
            for (int s = 0; s < 4; ++s) {
                // Each cell is 102 by 36, leaving 8 pixels between columns and 4 between rows. For
                // column 1 of the second row, where y is 64, it is (284, 66) to (386, 102).
                CRect cell(kBarLabelWidth + s * kBarCellWidth + 4, y + 2, kBarLabelWidth + (s + 1) * kBarCellWidth - 4,
                           y + kBarRowHeight - 2);
                DrawClipped(dc, cell, [&] { row.draw(vm, dc, cell, s); });
            }
            y += kBarRowHeight;
        }
    });
}

// Shows one sheet in a window of its own, hands it to the photographer and removes it. The second
// call registers the same class name again; that registration fails and is ignored, since the
// first one, with the same procedure, still stands.
void ShootSheet(const GalleryPhotographer& photograph, const Sheet& sheet, const char* title, const char* name)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &BarSheetProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "TrovGalleryBarSheet";
    ::RegisterClassA(&wc);
    // Set before the window is created, because the window is visible from the start and may be
    // asked to paint at once.
    g_barSheet = &sheet;
    HWND window = ::CreateWindowExA(0, wc.lpszClassName, title, WS_POPUP | WS_BORDER | WS_VISIBLE, 20, 20,
                                    kBarLabelWidth + 4 * kBarCellWidth + 8, 24 + int(sheet.rows.size()) * kBarRowHeight + 8,
                                    nullptr, nullptr, wc.hInstance, nullptr);
    // Called even when the window could not be created; the photographer then gets a null handle
    // under the sheet's name.
    photograph(name, window);
    if (window != nullptr)
        ::DestroyWindow(window);
    // Cleared after the window is gone, so that no pointer to the caller's sheet is left behind.
    g_barSheet = nullptr;
}

} // namespace

void ShootBarAndCaptionSheets(const GalleryPhotographer& photograph)
{
    // Kept in a named variable because ShootSheet stores its address while the window exists.
    const Sheet bars = BarSheet();
    ShootSheet(photograph, bars, "Bars", "visual-manager-bars");
    const Sheet captions = CaptionSheet();
    ShootSheet(photograph, captions, "Captions and frames", "visual-manager-captions");
}
