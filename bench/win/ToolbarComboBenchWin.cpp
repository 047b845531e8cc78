// trov_combo_bench: the toolbar's flat combo buttons against the
// platform's combo boxes, in one run.  Run under Wine (headless):
//
//   trov_combo_bench [ROUNDS]      (default 7 rounds)
//
// Painting: a toolbar of 20 flat combo buttons (drop-down lists of 120
// pixels with a selected item), sized so that all 20 lie in its client
// area, paints itself into a 32-bit DIB of that area through its paint
// routine (WM_PRINTCLIENT), against 20 platform combo boxes of the same
// size, content and font printing themselves (WM_PRINT, client and frame)
// into the same DIB at the bar's combo rectangles.  The window holding
// both is shown while they paint: a combo box that is not visible prints
// no text.  Before timing, each side paints once onto a DIB cleared to a
// colour neither draws, and the run fails unless on both sides at least
// half the pixels of every combo's rectangle changed and every combo shows
// its text, the same on both sides (the text pixels of the field left of
// the drop button, compared pixel by pixel).  Goal: 2 or less.
//
// Sorted adding: 5,000 distinct texts in a fixed random order go into a
// combo button on a toolbar of its own with AddSortedItem, which puts each
// into the model and into the combo window the button made on the bar and
// selects it there, against the same done to a CBS_SORT platform combo box
// (CB_ADDSTRING, then CB_SETCURSEL on the item); both controls are emptied
// first.  Goal: 1.5 or less.  For information: the same against
// CB_ADDSTRING alone, and the adding into a button without a window (its
// model alone).  Both sides are warmed up first and run in alternating
// rounds; the lines give the median of the rounds' ratios.
#include "bench/win/AlternatingRounds.h"
#include "framework/win/Controls.h"
#include "framework/win/DC.h"
#include "framework/win/WinApp.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarComboBoxButton.h"
#include "ui/foundation/ZUDPDrawManager.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace benchrounds;

const int kCombos = 20, kComboWidth = 120, kItems = 5000;

// The colour the surface is cleared to before a side paints once to show
// what it drew.
const DWORD kUntouched = 0x123456;

// Paints once onto the surface cleared to kUntouched and checks that at
// least half the pixels of each rectangle changed; says which did not.
// Answers the number of changed pixels in the rectangles, or -1.
long CheckDrawn(const char* side, const std::function<void()>& paint, DWORD* pixels, const CSize& size,
                const std::vector<CRect>& rects)
{
    std::fill(pixels, pixels + size_t(size.cx) * size_t(size.cy), kUntouched);
    paint();
    ::GdiFlush();
    long total = 0;
    bool drawn = true;
    for (size_t i = 0; i < rects.size(); ++i) {
        CRect rect;
        rect.IntersectRect(rects[i], CRect(CPoint(0, 0), size));
        long changed = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                changed += (pixels[size_t(y) * size_t(size.cx) + size_t(x)] & 0xFFFFFF) != kUntouched;
        const long area = long(rects[i].Width()) * rects[i].Height();
        if (area == 0 || changed * 2 < area) {
            std::fprintf(stderr, "trov_combo_bench: %s: combo %zu at %ld,%ld-%ld,%ld changed %ld of its %ld pixels\n",
                         side, i, rects[i].left, rects[i].top, rects[i].right, rects[i].bottom, changed, area);
            drawn = false;
        }
        total += changed;
    }
    return drawn ? total : -1;
}

// The text a side drew in one combo: the pixels of its field (the combo's
// rectangle left of the drop button) nearer the window text colour than
// the window colour, within their bounding box.
struct DrawnText {
    CRect box;              // surface coordinates; empty when no text
    std::vector<char> ink;  // box.Width() x box.Height(), row by row
    long count = 0;
};

int ColourDistance(DWORD pixel, COLORREF colour)
{
    return std::abs(int((pixel >> 16) & 0xFF) - int(GetRValue(colour))) +
           std::abs(int((pixel >> 8) & 0xFF) - int(GetGValue(colour))) +
           std::abs(int(pixel & 0xFF) - int(GetBValue(colour)));
}

DrawnText TextIn(const DWORD* pixels, const CSize& size, const CRect& field)
{
    const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT), window = ::GetSysColor(COLOR_WINDOW);
    CRect area;
    area.IntersectRect(field, CRect(CPoint(0, 0), size));
    auto isInk = [&](int x, int y) {
        const DWORD pixel = pixels[size_t(y) * size_t(size.cx) + size_t(x)];
        return ColourDistance(pixel, text) < ColourDistance(pixel, window);
    };
    DrawnText drawn;
    drawn.box.SetRectEmpty();
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (isInk(x, y)) {
                drawn.box |= CRect(x, y, x + 1, y + 1);
                ++drawn.count;
            }
    for (int y = drawn.box.top; y < drawn.box.bottom; ++y)
        for (int x = drawn.box.left; x < drawn.box.right; ++x)
            drawn.ink.push_back(isInk(x, y));
    return drawn;
}

// Paints each side once onto the cleared surface and compares the texts of
// their combos: every combo must show text, the same on both sides (the
// same pixels within their boxes, wherever the boxes lie).  Answers the
// number of text pixels of all the combos, or -1.
long CheckTexts(const std::function<void()>& barPaint, const std::vector<CRect>& barFields,
                const std::function<void()>& platformPaint, const std::vector<CRect>& platformFields,
                DWORD* pixels, const CSize& size)
{
    std::vector<DrawnText> bar, platform;
    std::fill(pixels, pixels + size_t(size.cx) * size_t(size.cy), kUntouched);
    barPaint();
    ::GdiFlush();
    for (const CRect& field : barFields)
        bar.push_back(TextIn(pixels, size, field));
    std::fill(pixels, pixels + size_t(size.cx) * size_t(size.cy), kUntouched);
    platformPaint();
    ::GdiFlush();
    for (const CRect& field : platformFields)
        platform.push_back(TextIn(pixels, size, field));
    long total = 0;
    bool same = true;
    for (size_t i = 0; i < bar.size(); ++i) {
        const DrawnText &a = bar[i], &b = platform[i];
        if (a.count == 0 || b.count == 0 || a.box.Size() != b.box.Size() || a.ink != b.ink) {
            std::fprintf(stderr,
                         "trov_combo_bench: combo %zu: the bar's text %ld pixels in %dx%d at %ld,%ld, the combo "
                         "box's %ld pixels in %dx%d at %ld,%ld%s\n",
                         i, a.count, a.box.Width(), a.box.Height(), a.box.left, a.box.top, b.count, b.box.Width(),
                         b.box.Height(), b.box.left, b.box.top,
                         a.count == 0 || b.count == 0 ? ": a side drew no text" : ": the texts differ");
            same = false;
        }
        total += a.count;
    }
    return same ? total : -1;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);

    CWnd host;
    const int nWidth = kCombos * (kComboWidth + 4) + 20;
    if (!host.CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, AfxRegisterWndClass(0), "combos", WS_POPUP, 0, 0, nWidth,
                       200, nullptr, nullptr)) {
        std::fprintf(stderr, "trov_combo_bench: no window\n");
        return 1;
    }
    CZUDPToolBar bar;
    if (!bar.CreateEx(0, AfxRegisterWndClass(0), "Toolbar", WS_CHILD | WS_VISIBLE, CRect(0, 0, nWidth, 30), &host,
                      100)) {
        std::fprintf(stderr, "trov_combo_bench: no toolbar\n");
        return 1;
    }
    bar.ReplaceBarStyle(CBRS_ALIGN_TOP);
    std::vector<HWND> platform;
    for (int i = 0; i < kCombos; ++i) {
        auto* pButton = new CZUDPToolbarComboBoxButton(UINT(0x7500 + i), -1, CBS_DROPDOWNLIST, kComboWidth);
        for (const char* item : {"Normal", "Heading 1", "Heading 2", "Quote"})
            pButton->AddItem(item);
        pButton->SelectItem(i % 4, FALSE);
        bar.InsertButton(pButton);
    }
    // Made without buttons, the bar sizes itself to none (25 x 34) and keeps
    // that size when they come: it is made as wide as its combos, keeping
    // the height it chose, so that all 20 paint in its client area.
    CRect rectBar;
    bar.GetWindowRect(&rectBar);
    bar.SetWindowPos(nullptr, 0, 0, nWidth, rectBar.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    bar.PositionButtons();
    CRect rectClient;
    bar.GetClientRect(&rectClient);
    std::vector<CRect> barCombos, platformCombos, barFields, platformFields;
    for (int i = 0; i < kCombos; ++i) {
        const CZUDPToolbarComboBoxButton* pButton =
            static_cast<const CZUDPToolbarComboBoxButton*>(bar.GetButtonAt(i));
        const CRect rect = pButton->GetComboRect();
        CRect rectInside;
        if (rect.IsRectEmpty() || !rectInside.IntersectRect(rect, rectClient) || rectInside != rect) {
            std::fprintf(stderr, "trov_combo_bench: combo %d at %ld,%ld-%ld,%ld lies outside the bar's %dx%d\n", i,
                         rect.left, rect.top, rect.right, rect.bottom, rectClient.Width(), rectClient.Height());
            return 1;
        }
        barCombos.push_back(rect);
        barFields.push_back(CRect(rect.left, rect.top, pButton->GetDropButtonRect().left, rect.bottom));
        HWND hCombo = ::CreateWindowA("COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST,
                                      rect.left, rect.top, rect.Width(), 150, host.m_hWnd,
                                      (HMENU)(INT_PTR)(1000 + i), nullptr, nullptr);
        for (const char* item : {"Normal", "Heading 1", "Heading 2", "Quote"})
            ::SendMessageA(hCombo, CB_ADDSTRING, 0, (LPARAM)item);
        ::SendMessageA(hCombo, CB_SETCURSEL, i % 4, 0);
        // The font the button's own combo window has, which the bar draws
        // its text in.
        ::SendMessageA(hCombo, WM_SETFONT, pButton->GetComboBox()->SendMessage(WM_GETFONT), FALSE);
        platform.push_back(hCombo);
        CRect rectPlatform;
        ::GetWindowRect(hCombo, &rectPlatform);
        host.ScreenToClient(&rectPlatform);
        platformCombos.push_back(rectPlatform);
        COMBOBOXINFO info = {sizeof info};
        ::GetComboBoxInfo(hCombo, &info);
        ::MapWindowPoints(hCombo, host.m_hWnd, reinterpret_cast<POINT*>(&info.rcButton), 2);
        platformFields.push_back(CRect(rectPlatform.left, rectPlatform.top, info.rcButton.left, rectPlatform.bottom));
    }
    // A combo box that is not visible prints no text: the window is shown
    // (without taking the activation) while the two sides paint.
    host.ShowWindow(SW_SHOWNOACTIVATE);

    // The bar's client area: the bar prints it at the origin, the combo
    // boxes print themselves at the bar's combo rectangles.
    const CSize surfaceSize = rectClient.Size();
    LPVOID bits = nullptr;
    HBITMAP dib = CZUDPDrawManager::Create32BitDibSection(CSize(surfaceSize.cx, -surfaceSize.cy), &bits);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ previous = ::SelectObject(dc, dib);

    auto library = [&] { bar.SendMessage(WM_PRINTCLIENT, (WPARAM)dc, PRF_CLIENT); };
    auto system = [&] {
        for (HWND hCombo : platform) {
            RECT rect;
            ::GetWindowRect(hCombo, &rect);
            ::MapWindowPoints(nullptr, host.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
            ::SetViewportOrgEx(dc, rect.left, rect.top, nullptr);
            ::SendMessageA(hCombo, WM_PRINT, (WPARAM)dc, PRF_CLIENT | PRF_NONCLIENT);
        }
        ::SetViewportOrgEx(dc, 0, 0, nullptr);
    };
    std::printf("toolbar combo buttons against platform combo boxes, median of %d rounds\n", rounds);
    DWORD* pixels = static_cast<DWORD*>(bits);
    const long barDrawn = CheckDrawn("bar", library, pixels, surfaceSize, barCombos);
    const long platformDrawn = CheckDrawn("combo boxes", system, pixels, surfaceSize, platformCombos);
    if (barDrawn < 0 || platformDrawn < 0) {
        std::fprintf(stderr, "trov_combo_bench: a side did not draw its combos; no figure\n");
        return 1;
    }
    const long textDrawn = CheckTexts(library, barFields, system, platformFields, pixels, surfaceSize);
    if (textDrawn < 0) {
        std::fprintf(stderr, "trov_combo_bench: the two sides did not draw the same texts; no figure\n");
        return 1;
    }
    std::printf("drawn once: bar %dx%d, pixels changed in its %d combos %ld; in the %d combo boxes %ld; "
                "text pixels on each side %ld, the same\n",
                rectClient.Width(), rectClient.Height(), kCombos, barDrawn, kCombos, platformDrawn, textDrawn);
    const Result paint = Compare(library, system, 20, rounds);
    std::printf("%-40s %9.1f us  vs %-30s %9.1f us  ratio %5.2f  (goal <= 2)%s\n", "bar of 20 flat combos",
                paint.candidate * 1e6, "20 combo boxes (WM_PRINT)", paint.baseline * 1e6, paint.ratio,
                paint.ratio <= 2 ? "" : "  OVER");
    // The sorted adding below is measured, as before, with the window hidden.
    host.ShowWindow(SW_HIDE);

    // 5,000 distinct texts in a fixed random order.
    std::vector<std::string> texts;
    for (int i = 0; i < kItems; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "Item %05d", (i * 7919) % kItems);
        texts.push_back(text);
    }
    std::mt19937 random(35);
    std::shuffle(texts.begin(), texts.end(), random);
    HWND hSorted = ::CreateWindowA("COMBOBOX", "", WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 0, 50, 200,
                                   150, host.m_hWnd, (HMENU)(INT_PTR)999, nullptr, nullptr);
    CZUDPToolBar sortedBar;
    if (!sortedBar.CreateEx(0, AfxRegisterWndClass(0), "Sorted", WS_CHILD | WS_VISIBLE, CRect(0, 50, 300, 80), &host,
                            101)) {
        std::fprintf(stderr, "trov_combo_bench: no toolbar\n");
        return 1;
    }
    sortedBar.ReplaceBarStyle(CBRS_ALIGN_TOP);
    auto* pSortedButton = new CZUDPToolbarComboBoxButton(0x7600, -1, CBS_DROPDOWNLIST, 200);
    sortedBar.InsertButton(pSortedButton);
    if (pSortedButton->GetComboBox() == nullptr) {
        std::fprintf(stderr, "trov_combo_bench: the button made no combo window\n");
        return 1;
    }
    auto addSorted = [&] {
        pSortedButton->RemoveAllItems();
        for (const std::string& text : texts)
            pSortedButton->AddSortedItem(text.c_str());
    };
    auto addAndSelect = [&] {
        ::SendMessageA(hSorted, CB_RESETCONTENT, 0, 0);
        for (const std::string& text : texts) {
            const LRESULT index = ::SendMessageA(hSorted, CB_ADDSTRING, 0, (LPARAM)text.c_str());
            ::SendMessageA(hSorted, CB_SETCURSEL, WPARAM(index), 0);
        }
    };
    auto addString = [&] {
        ::SendMessageA(hSorted, CB_RESETCONTENT, 0, 0);
        for (const std::string& text : texts)
            ::SendMessageA(hSorted, CB_ADDSTRING, 0, (LPARAM)text.c_str());
    };
    const Result sorted = Compare(addSorted, addAndSelect, 1, rounds);
    std::printf("%-40s %9.1f us  vs %-30s %9.1f us  ratio %5.2f  (goal <= 1.5)%s\n", "AddSortedItem x 5000",
                sorted.candidate * 1e6, "CB_ADDSTRING, CB_SETCURSEL", sorted.baseline * 1e6, sorted.ratio,
                sorted.ratio <= 1.5 ? "" : "  OVER");
    const Result addOnly = Compare(addSorted, addString, 1, rounds);
    std::printf("%-40s %9.1f us  vs %-30s %9.1f us  ratio %5.2f  (information)\n", "AddSortedItem x 5000",
                addOnly.candidate * 1e6, "CB_ADDSTRING alone", addOnly.baseline * 1e6, addOnly.ratio);
    if (pSortedButton->GetCount() != kItems || pSortedButton->GetComboBox()->GetCount() != kItems) {
        std::fprintf(stderr, "trov_combo_bench: the button holds %d items, its window %d\n",
                     pSortedButton->GetCount(), pSortedButton->GetComboBox()->GetCount());
        return 1;
    }

    // For information: the model alone, in a button without a window.
    auto addSortedModel = [&] {
        CZUDPToolbarComboBoxButton button(0x7601, -1, CBS_DROPDOWNLIST, 0);
        for (const std::string& text : texts)
            button.AddSortedItem(text.c_str());
    };
    const Result model = Compare(addSortedModel, addString, 1, rounds);
    std::printf("%-40s %9.1f us  vs %-30s %9.1f us  ratio %5.2f  (information)\n",
                "AddSortedItem x 5000, no window", model.candidate * 1e6, "CB_ADDSTRING alone",
                model.baseline * 1e6, model.ratio);

    ::SelectObject(dc, previous);
    ::DeleteDC(dc);
    ::DeleteObject(dib);
    sortedBar.DestroyWindow();
    bar.DestroyWindow();
    host.DestroyWindow();
    return 0;
}
