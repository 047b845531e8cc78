// The gallery's floating mini toolbar: the window itself as it opens with
// a context menu (opaque), and a sheet where its picture lies over a
// document at the opacities it takes as the cursor moves away: opaque (the
// cursor inside), 200 (just shown, near), 100 and 50 (further).  A layered
// window's opacity is applied by the display, not by the window's own
// drawing, so the sheet blends the picture itself.
#include "tests/shot/GallerySheets.h"
#include "tests/shot/GalleryPaint.h"

#include "framework/win/DC.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonFloaty.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Photographs a real floating toolbar, then paints a second window in which a copy of it is
// blended over text at four opacities. ShootRibbonFloatySheets builds a frame, a ribbon and the
// buttons, shows the toolbar and has CopyFloaty take its pixels before destroying it. The copy
// travels in a FloatySheet that PaintFloatySheet reads through g_floatySheet. That pointer is
// valid just while the second window exists, and the bitmap is deleted after both.
const int kFloatySheetWidth = 720;
const int kFloatySheetHeight = 220;

struct FloatySheet {
    // Filled by CopyFloaty and deleted by ShootRibbonFloatySheets once the sheet's window is gone.
    HBITMAP hFloaty = nullptr;  // the toolbar as WM_PRINT drew it
    CSize sizeFloaty;
};

FloatySheet* g_floatySheet = nullptr;

void PaintFloatySheet(CDC& dc, const CRect& client)
{
    FloatySheet& sheet = *g_floatySheet;
    dc.FillSolidRect(&client, g_uiEnvironment.m_colorWindow);
    // The document the toolbar floats over: lines of text across the sheet.
    dc.SetTextColor(g_uiEnvironment.m_colorWindowText);
    const char* lines[] = {"192.168.1.20 Press line 1 running", "192.168.1.21 Press line 2 stopped",
                           "192.168.1.22 Packing running", "192.168.1.23 Labelling updating firmware"};
    for (int row = 0; row < 8; ++row) {
        // Adding the column to the row shifts each column by one line, so neighbouring columns
        // show different text at the same height.
        for (int column = 0; column < 3; ++column)
            dc.TextOut(10 + 240 * column, 36 + 22 * row, CString(lines[(row + column) % 4]));
    }
    const struct {
        int alpha;
        const char* label;
    } shots[] = {{255, "cursor inside: 255"}, {200, "just shown, near: 200"}, {100, "further: 100"},
                 {50, "further still: 50"}};
    // One memory DC serves as the source of all four blends; the bitmap is selected out of it at
    // the end so that it can be deleted later.
    HDC hMemory = ::CreateCompatibleDC(dc.GetSafeHdc());
    HGDIOBJ hOld = ::SelectObject(hMemory, sheet.hFloaty);
    // Pictures start at 10, 188, 366 and 544; the last label strip ends at 714, just inside the
    // sheet's width of 720.
    int x = 10;
    for (const auto& shot : shots) {
        dc.SetTextColor(g_uiEnvironment.m_colorWindowText);
        // A solid strip under the label keeps it apart from the document area.
        dc.FillSolidRect(CRect(x, 8, x + 170, 28), g_uiEnvironment.m_colorBarFace);
        dc.TextOut(x + 2, 10, CString(shot.label));
        // The last 0 leaves out per-pixel alpha, so whatever the bitmap's alpha bytes hold has no
        // effect and the constant alone decides. At 200, black over white gives 255 * 55 / 255 =
        // 55.
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, BYTE(shot.alpha), 0};
        ::AlphaBlend(dc.GetSafeHdc(), x + 20, 60, sheet.sizeFloaty.cx, sheet.sizeFloaty.cy, hMemory, 0, 0,
                     sheet.sizeFloaty.cx, sheet.sizeFloaty.cy, blend);
        x += 178;
    }
    ::SelectObject(hMemory, hOld);
    ::DeleteDC(hMemory);
}

LRESULT CALLBACK FloatySheetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PaintGallerySheet(window, message, wParam, lParam, g_floatySheet != nullptr, PaintFloatySheet);
}

// The floaty's window as the display shows it, copied into a new bitmap.
HBITMAP CopyFloaty(CWnd& floaty, CSize& size)
{
    CRect rect;
    // The whole window including its border, which matches the area of the window DC copied from
    // below.
    floaty.GetWindowRect(rect);
    size = rect.Size();
    LPVOID pBits = nullptr;
    // A negative height is the Win32 form for a bitmap stored top row first; size itself keeps the
    // positive height for the copy and the blend.
    HBITMAP hBitmap = CZUDPDrawManager::Create32BitDibSection(CSize(size.cx, -size.cy), &pBits);
    // The caller takes null as failure and skips the fading sheet.
    if (hBitmap == nullptr)
        return nullptr;
    // Repaints at once, border and children included, so that the copy does not catch a stale or
    // half-drawn window. The flush then pushes out batched drawing before the pixels are read.
    floaty.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ::GdiFlush();
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    HDC hWindowDC = ::GetWindowDC(floaty.m_hWnd);
    ::BitBlt(hDC, 0, 0, size.cx, size.cy, hWindowDC, 0, 0, SRCCOPY);
    ::ReleaseDC(floaty.m_hWnd, hWindowDC);
    ::GdiFlush();
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    // The caller owns the bitmap and has to delete it.
    return hBitmap;
}

} // namespace

bool ShootRibbonFloatySheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    CZUDPFrameWnd frame;
    if (!frame.Create(nullptr, "Ribbon floaty", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 640, 360)))
        return false;
    CZUDPRibbonBar ribbon;
    auto* pCategory = new CZUDPRibbonCategory(&ribbon, "Home", 0, 0);
    const COLORREF colours[4] = {RGB(60, 120, 200), RGB(220, 150, 40), RGB(60, 170, 90), RGB(170, 70, 160)};
    FillGalleryRibbonStrip(pCategory->m_smallImages, 16, colours, true);
        // Owns the buttons; elements below holds bare pointers to them, so this vector must
        // outlive both that array and the shown toolbar.
        std::vector<std::unique_ptr<CZUDPRibbonButton>> buttons;
    CZUDPRibbonElementArray elements;
    const char* names[] = {"Connect", "Restart", "Identify", "Upload"};
    for (int i = 0; i < 4; ++i) {
        // Button i uses image i of the strip for both its image indexes, and the command IDs run
        // on from 0x9400.
        buttons.push_back(std::make_unique<CZUDPRibbonButton>(UINT(0x9400 + i), names[i], i, i));
        buttons.back()->SetParentCategory(pCategory);
        elements.Add(buttons.back().get());
    }
    // One with a drop-down arrow.
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, 0x9410, "Restart all");
    // This is the last button added, "Upload".
    buttons.back()->SetMenu(hMenu, TRUE);
    ribbon.AddCategory(pCategory);
    // From here on failures are carried in ok and not returned early, so that the windows are
    // still destroyed at the end.
    bool ok = ribbon.Create(&frame) != FALSE;
    if (ok) {
        ribbon.SetActiveCategory(pCategory);
        frame.RecalcLayout();
        pump(100);
        // Opened with a context menu: opaque and steady while it is taken.
        auto* pFloaty = new CZUDPRibbonFloaty;
        ok = pFloaty->Show(&ribbon, elements, &frame, CPoint(120, 220), TRUE) != FALSE;
        if (ok) {
            // The window is destroyed through this handle, and pFloaty is not touched after that.
            const HWND hFloaty = pFloaty->m_hWnd;
            pump(150);
            photograph("ribbon-floaty", hFloaty);
            FloatySheet sheet;
            // Has to come before the toolbar is destroyed, as the pixels are read from its live
            // window.
            sheet.hFloaty = CopyFloaty(*pFloaty, sheet.sizeFloaty);
            ::DestroyWindow(hFloaty);
            pump(50);
            ok = sheet.hFloaty != nullptr;
            if (ok) {
                // Set before the window is created, since its procedure runs during creation, and
                // reset before the bitmap is deleted.
                g_floatySheet = &sheet;
                WNDCLASSA wc = {};
                wc.lpfnWndProc = &FloatySheetProc;
                wc.hInstance = ::GetModuleHandleA(nullptr);
                wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
                wc.lpszClassName = "TrovGalleryRibbonFloatySheet";
                ::RegisterClassA(&wc);
                HWND window = ::CreateWindowExA(0, wc.lpszClassName, "Ribbon floaty fading",
                                                WS_POPUP | WS_BORDER | WS_VISIBLE, 20, 20, kFloatySheetWidth,
                                                kFloatySheetHeight, nullptr, nullptr, wc.hInstance, nullptr);
                pump(100);
                photograph("ribbon-floaty-fading", window);
                if (window != nullptr)
                    ::DestroyWindow(window);
                g_floatySheet = nullptr;
                ::DeleteObject(sheet.hFloaty);
            }
        }
    }
    // Also reached when the bar could not be created, hence the test. The bar goes before the
    // frame that is its parent.
    if (ribbon.m_hWnd != nullptr)
        ribbon.DestroyWindow();
    frame.DestroyWindow();
    pump(50);
    return ok;
}
