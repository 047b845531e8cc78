/*
 * Draws windows into memory bitmaps and answers questions about the pixels. A DibCanvas holds the
 * bitmap, its DC and the raw bits; its reads go through Bits(), which flushes GDI before memory is
 * touched. RenderWindow walks a window tree, painting each window on a canvas of its own and
 * copying the visible part onto the shared one, while CaptureWindow forces a real repaint and then
 * uses CopyWindowAsShown to copy from the window's DC. Neither way clears the target first, so
 * earlier contents remain wherever nothing is drawn. The measuring helpers at the end use a
 * temporary DC and keep nothing between calls.
 */
#include "tests/common/DrawingTest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace trovtest {

namespace {

// GDI writes alpha 0 into a 32-bit DIB; a pixel still holding this value
// after a window was asked to paint was not painted by it.
const uint32_t kUnpainted = 0xFE123457u;

// A DIB pixel holds red in the high colour byte, a COLORREF in the low one, so the two outer
// channels swap: 0x00FF8000 becomes RGB(255, 128, 0), which is 0x000080FF. Alpha is dropped.
COLORREF FromPixel(uint32_t pixel)
{
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// The inverse of FromPixel. Alpha comes out 0, as GDI leaves it, so a filled pixel can't equal
// kUnpainted.
uint32_t ToPixel(COLORREF colour)
{
    return ((uint32_t)GetRValue(colour) << 16) | ((uint32_t)GetGValue(colour) << 8) | GetBValue(colour);
}

bool PixelNear(uint32_t pixel, COLORREF colour, int tolerance)
{
    return ColorNear(FromPixel(pixel), colour, tolerance);
}

} // namespace

// Negative sizes become 0. If no bitmap is made, m_bits stays null, and the other methods test
// that instead of reporting an error from here.
DibCanvas::DibCanvas(int width, int height) : m_width(std::max(width, 0)), m_height(std::max(height, 0))
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = m_width;
    info.bmiHeader.biHeight = -m_height; // top-down
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a row needs no padding, so the width is also the stride and y * m_width + x finds
    // a pixel.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    m_dc = ::CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    if (m_width > 0 && m_height > 0)
        m_bitmap = ::CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (m_bitmap != nullptr) {
        // The DC's original bitmap is kept because the destructor has to select it back.
        m_oldBitmap = ::SelectObject(m_dc, m_bitmap);
        m_bits = static_cast<uint32_t*>(bits);
        Fill(RGB(255, 255, 255));
    }
}

DibCanvas::~DibCanvas()
{
    // The order matters: GDI won't delete a bitmap that is still selected into a DC, so the old
    // one goes back first, then the bitmap is deleted, then the DC.
    if (m_oldBitmap != nullptr)
        ::SelectObject(m_dc, m_oldBitmap);
    if (m_bitmap != nullptr)
        ::DeleteObject(m_bitmap);
    if (m_dc != nullptr)
        ::DeleteDC(m_dc);
}

// The flush comes first so that batched GDI drawing can't land on top of the new colour
// afterwards.
void DibCanvas::Fill(COLORREF colour)
{
    if (m_bits == nullptr)
        return;
    ::GdiFlush();
    std::fill(m_bits, m_bits + (size_t)m_width * m_height, ToPixel(colour));
}

// The flush covers only drawing done before this call. The pointer stays the same for the canvas's
// life, but after more GDI drawing call this again before reading through it.
const uint32_t* DibCanvas::Bits() const
{
    ::GdiFlush();
    return m_bits;
}

uint32_t* DibCanvas::MutableBits()
{
    ::GdiFlush();
    return m_bits;
}

COLORREF DibCanvas::Pixel(int x, int y) const
{
    // A canvas without a bitmap answers CLR_INVALID too, the same as a point outside it.
    if (m_bits == nullptr || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    return FromPixel(Bits()[(size_t)y * m_width + x]);
}

BYTE DibCanvas::Alpha(int x, int y) const
{
    if (m_bits == nullptr || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    return (BYTE)(Bits()[(size_t)y * m_width + x] >> 24);
}

// Right and bottom are exclusive. On a 100 x 50 canvas {-5, 10, 20, 80} becomes {0, 10, 20, 50}.
// An empty result, or a canvas without bits, gives all zeros, so the callers' loops run no times
// and never touch a null pointer.
RECT DibCanvas::Clip(const RECT& rect) const
{
    RECT clipped = {std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0), std::min<LONG>(rect.right, m_width),
                    std::min<LONG>(rect.bottom, m_height)};
    if (m_bits == nullptr || clipped.left >= clipped.right || clipped.top >= clipped.bottom)
        return RECT{0, 0, 0, 0};
    return clipped;
}

std::vector<std::pair<COLORREF, int>> DibCanvas::Histogram(const RECT& rect) const
{
    RECT r = Clip(rect);
    const uint32_t* bits = Bits();
    std::unordered_map<uint32_t, int> counts;
    std::vector<uint32_t> order; // first appearance, for stable ties
    for (LONG y = r.top; y < r.bottom; ++y) {
        for (LONG x = r.left; x < r.right; ++x) {
            // Alpha is masked off so that one colour with different alpha values is counted once.
            uint32_t pixel = bits[(size_t)y * m_width + x] & 0xFFFFFFu;
            if (counts[pixel]++ == 0)
                order.push_back(pixel);
        }
    }
    std::vector<std::pair<COLORREF, int>> histogram;
    // The map has no useful order, so the list is built by first appearance and the stable sort
    // keeps that among equals: red 3, blue 5, green 3 comes out as blue, red, green.
    for (uint32_t pixel : order)
        histogram.emplace_back(FromPixel(pixel), counts[pixel]);
    std::stable_sort(histogram.begin(), histogram.end(),
                     [](const std::pair<COLORREF, int>& a, const std::pair<COLORREF, int>& b) { return a.second > b.second; });
    return histogram;
}

COLORREF DibCanvas::DominantColor(const RECT& rect) const
{
    std::vector<std::pair<COLORREF, int>> histogram = Histogram(rect);
    return histogram.empty() ? CLR_INVALID : histogram.front().first;
}

int DibCanvas::CountColor(const RECT& rect, COLORREF colour, int tolerance) const
{
    RECT r = Clip(rect);
    // The bits are fetched once before the loops, since each Bits() call flushes GDI.
    const uint32_t* bits = Bits();
    int count = 0;
    for (LONG y = r.top; y < r.bottom; ++y)
        for (LONG x = r.left; x < r.right; ++x)
            count += PixelNear(bits[(size_t)y * m_width + x], colour, tolerance) ? 1 : 0;
    return count;
}

int DibCanvas::CountOther(const RECT& rect, COLORREF background, int tolerance) const
{
    RECT r = Clip(rect);
    // The area less the matching pixels: a 10 x 4 rectangle with 35 pixels near the background
    // gives 5. The clipped rectangle is used for both, so pixels off the canvas don't count as
    // different.
    return (int)((r.right - r.left) * (r.bottom - r.top)) - CountColor(r, background, tolerance);
}

RECT DibCanvas::BoundsOfOther(const RECT& rect, COLORREF background, int tolerance) const
{
    RECT r = Clip(rect);
    const uint32_t* bits = Bits();
    // Starts inside out, so the first differing pixel sets all four edges. If none differs, left
    // stays at or beyond right and the test after the loops returns the empty rectangle.
    RECT bounds = {r.right, r.bottom, r.left, r.top};
    for (LONG y = r.top; y < r.bottom; ++y) {
        for (LONG x = r.left; x < r.right; ++x) {
            if (PixelNear(bits[(size_t)y * m_width + x], background, tolerance))
                continue;
            bounds.left = std::min(bounds.left, x);
            bounds.top = std::min(bounds.top, y);
            // The edges are exclusive: a single pixel at (3, 4) gives {3, 4, 4, 5}.
            bounds.right = std::max(bounds.right, x + 1);
            bounds.bottom = std::max(bounds.bottom, y + 1);
        }
    }
    if (bounds.left >= bounds.right)
        return RECT{0, 0, 0, 0};
    return bounds;
}

bool DibCanvas::SaveBmp(const char* path) const
{
    if (m_bits == nullptr)
        return false;
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and get a stride of 16.
    const int stride = (m_width * 3 + 3) & ~3;
    std::vector<unsigned char> rows((size_t)stride * m_height, 0);
    const uint32_t* bits = Bits();
    for (int y = 0; y < m_height; ++y) {
        // Rows bottom-up, each pixel blue, green, red.
        unsigned char* row = &rows[(size_t)(m_height - 1 - y) * stride];
        for (int x = 0; x < m_width; ++x) {
            uint32_t pixel = bits[(size_t)y * m_width + x];
            row[x * 3] = (unsigned char)pixel;
            row[x * 3 + 1] = (unsigned char)(pixel >> 8);
            row[x * 3 + 2] = (unsigned char)(pixel >> 16);
        }
    }
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = m_width;
    // A positive height means bottom-up rows, matching the order they were stored in above.
    info.biHeight = m_height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    // A 24-bit image has no palette, so the pixels follow straight after the two headers.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + (DWORD)rows.size();
    FILE* out = fopen(path, "wb");
    if (out == nullptr)
        return false;
    bool written = fwrite(&file, sizeof file, 1, out) == 1 && fwrite(&info, sizeof info, 1, out) == 1 &&
                   fwrite(rows.data(), rows.size(), 1, out) == 1;
    // fclose runs first so the file is closed even after a failed write; it can also report a
    // failure of data that was still buffered.
    return fclose(out) == 0 && written;
}

namespace {

// A snapshot that later drawing doesn't change. The canvas must be valid; RenderTree checks that
// before PaintOwn gets here.
std::vector<uint32_t> Pixels(const DibCanvas& canvas)
{
    return std::vector<uint32_t>(canvas.Bits(), canvas.Bits() + (size_t)canvas.Width() * canvas.Height());
}

// Copies a rectangle between canvases: source point `from`, destination
// rectangle `to`.
void Copy(const DibCanvas& source, POINT from, DibCanvas& target, const RECT& to)
{
    ::BitBlt(target.Dc(), to.left, to.top, to.right - to.left, to.bottom - to.top, source.Dc(), from.x, from.y,
             SRCCOPY);
    ::GdiFlush();
}

// One window's own drawing on a canvas of its own, the window's origin at
// the canvas's 0,0 and nothing else set in the DC: controls map their
// client rectangle through the DC (DPtoLP) to clip themselves, which goes
// wrong with a shifted viewport.  The canvas starts with what lies under
// the window, so whatever the window leaves unpainted shows that.  Each
// request goes through the window procedure (and every subclass of it):
// derived controls paint part of their look while erasing.
bool PaintOwn(HWND window, DibCanvas& own, UINT flags)
{
    std::vector<uint32_t> before = Pixels(own);
    // Marking every pixel tells painted from untouched even when a window paints the very colour
    // that lay beneath it.
    std::fill(own.MutableBits(), own.MutableBits() + before.size(), kUnpainted);
    auto ask = [&](UINT message, LPARAM lParam) {
        // The DC's state is saved around each message, so a font, clip region or origin a handler
        // leaves behind doesn't affect the next request.
        int saved = ::SaveDC(own.Dc());
        ::SendMessageA(window, message, (WPARAM)own.Dc(), lParam);
        ::RestoreDC(own.Dc(), saved);
        ::GdiFlush();
    };
    if (flags & PRF_NONCLIENT) {
        ask(WM_PRINT, PRF_NONCLIENT);
    } else {
        ask(WM_ERASEBKGND, 0);
        // Taken after erasing, so the fallbacks depend on whether the painting itself changed
        // anything, not on the background. A window whose painting leaves the same pixels as its
        // erasing is asked again too.
        std::vector<uint32_t> erased = Pixels(own);
        ask(WM_PRINTCLIENT, PRF_CLIENT);
        // Windows that paint only between BeginPaint and EndPaint ignore
        // WM_PRINTCLIENT; common controls also take a DC with WM_PAINT.
        if (Pixels(own) == erased)
            ask(WM_PAINT, 0);
        if (Pixels(own) == erased)
            ask(WM_PRINT, PRF_CLIENT);
    }
    bool painted = false;
    uint32_t* bits = own.MutableBits();
    // Untouched pixels get back what was there before. One written pixel is enough for a true
    // result, and erasing the background counts.
    for (size_t i = 0; i < before.size(); ++i) {
        if (bits[i] == kUnpainted)
            bits[i] = before[i];
        else
            painted = true;
    }
    return painted;
}

// The window drawn on the canvas with its client's top-left at `origin`,
// within `clip` (canvas coordinates), then its visible children.
bool RenderTree(HWND window, DibCanvas& canvas, POINT origin, const RECT& clip)
{
    RECT client = {};
    ::GetClientRect(window, &client);
    RECT onCanvas = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    RECT area = {};
    // With no visible client area the children are skipped as well, since they are clipped to this
    // same area.
    if (!::IntersectRect(&area, &onCanvas, &clip))
        return false;

    // The canvas has the full client size even when only a part is visible, so the window paints
    // unshifted. Only the visible part is copied back: with the origin at x = -10 and the area
    // starting at 0, the copy starts at source x = 10.
    DibCanvas own(client.right, client.bottom);
    if (!own.IsValid())
        return false;
    Copy(canvas, origin, own, own.Rect());
    bool painted = PaintOwn(window, own, PRF_CLIENT);
    Copy(own, POINT{area.left - origin.x, area.top - origin.y}, canvas, area);

    // Children bottom of the z-order first, so the top ones end up on top.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // The child's own style bit is tested because IsWindowVisible also asks the ancestors, and
        // would leave out every child of a hidden top-level window.
        if (!(::GetWindowLongA(*it, GWL_STYLE) & WS_VISIBLE))
            continue;
        RECT childClient = ClientRectIn(*it, window);
        ::OffsetRect(&childClient, origin.x, origin.y);
        // The child's frame (border, client edge, scroll bars), where the
        // window draws it for WM_PRINT.
        RECT frame = {};
        ::GetWindowRect(*it, &frame);
        ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&frame), 2);
        ::OffsetRect(&frame, origin.x, origin.y);
        RECT frameArea = {};
        // Equal rectangles mean the child has no frame. Otherwise the frame is drawn before the
        // child's client area, which the recursive call then puts on top.
        if (!::EqualRect(&frame, &childClient) && ::IntersectRect(&frameArea, &frame, &area)) {
            DibCanvas outer(frame.right - frame.left, frame.bottom - frame.top);
            if (outer.IsValid()) {
                Copy(canvas, POINT{frame.left, frame.top}, outer, outer.Rect());
                painted = PaintOwn(*it, outer, PRF_NONCLIENT) || painted;
                Copy(outer, POINT{frameArea.left - frame.left, frameArea.top - frame.top}, canvas, frameArea);
            }
        }
        // The call stands before the || so that it runs even when something was painted already.
        // Passing the area as the clip keeps deeper descendants inside all their ancestors.
        painted = RenderTree(*it, canvas, POINT{childClient.left, childClient.top}, area) || painted;
    }
    return painted;
}

} // namespace

RECT ClientRectIn(HWND window, HWND ancestor)
{
    RECT rect = {};
    ::GetClientRect(window, &rect);
    ::MapWindowPoints(window, ancestor, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool RenderWindow(HWND window, DibCanvas& canvas)
{
    if (window == nullptr || !::IsWindow(window) || !canvas.IsValid())
        return false;
    return RenderTree(window, canvas, POINT{0, 0}, canvas.Rect());
}

bool CaptureWindow(HWND window, DibCanvas& canvas)
{
    // IsWindowVisible needs every ancestor visible too. RDW_UPDATENOW below makes the painting
    // happen before RedrawWindow returns, so the copy sees its result.
    if (window == nullptr || !::IsWindowVisible(window) || !canvas.IsValid())
        return false;
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return CopyWindowAsShown(window, canvas);
}

bool CopyWindowAsShown(HWND window, DibCanvas& canvas)
{
    if (window == nullptr || !::IsWindowVisible(window) || !canvas.IsValid())
        return false;
    RECT client = {};
    ::GetClientRect(window, &client);
    HDC dc = ::GetDC(window);
    if (dc == nullptr)
        return false;
    // Only the size common to both is copied; a canvas larger than the client area keeps its old
    // contents beyond it.
    BOOL copied = ::BitBlt(canvas.Dc(), 0, 0, std::min<LONG>(client.right, canvas.Width()),
                           std::min<LONG>(client.bottom, canvas.Height()), dc, 0, 0, SRCCOPY);
    ::ReleaseDC(window, dc);
    ::GdiFlush();
    return copied != FALSE;
}

// The limit is inclusive and applies to each channel, not to their sum: (10, 10, 10) and (12, 12,
// 12) are near at tolerance 2. The high byte is ignored, so CLR_INVALID would compare as white.
bool ColorNear(COLORREF a, COLORREF b, int tolerance)
{
    return std::abs((int)GetRValue(a) - (int)GetRValue(b)) <= tolerance &&
           std::abs((int)GetGValue(a) - (int)GetGValue(b)) <= tolerance &&
           std::abs((int)GetBValue(a) - (int)GetBValue(b)) <= tolerance;
}

std::string ColorText(COLORREF colour)
{
    if (colour == CLR_INVALID)
        return "none";
    char text[16];
    // Red is in the last two digits: RGB(255, 128, 0) reads 0x0080FF.
    snprintf(text, sizeof text, "0x%06lX", (unsigned long)(colour & 0xFFFFFF));
    return text;
}

::testing::AssertionResult ColorAt(const DibCanvas& canvas, int x, int y, COLORREF expected, int tolerance)
{
    COLORREF actual = canvas.Pixel(x, y);
    // CLR_INVALID is ruled out before comparing, or a point off the canvas would pass where white
    // is expected.
    if (actual != CLR_INVALID && ColorNear(actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "at (" << x << ", " << y << ") expected " << ColorText(expected);
    if (tolerance > 0)
        failure << " (within " << tolerance << ")";
    if (actual == CLR_INVALID)
        failure << ", but the point is off the " << canvas.Width() << " x " << canvas.Height() << " canvas";
    else
        failure << ", actual " << ColorText(actual);
    return failure;
}

namespace {

// The default is a stock object that belongs to the system, so callers needn't delete it.
HFONT OrDefault(HFONT font)
{
    return font != nullptr ? font : (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
}

} // namespace

// Measured on a screen-compatible memory DC as a single line; line breaks don't add height. The
// caller's font is selected out again before the DC goes, and the size stays zero if GDI can't
// measure.
SIZE MeasureText(HFONT font, const char* text)
{
    SIZE size = {};
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, OrDefault(font));
    ::GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return size;
}

// Works like MeasureText, and the metrics stay all zero on failure. GetTextMetricsA fits
// TEXTMETRIC only in a build without UNICODE.
TEXTMETRIC MeasureFont(HFONT font)
{
    TEXTMETRIC metrics = {};
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, OrDefault(font));
    ::GetTextMetricsA(dc, &metrics);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return metrics;
}

} // namespace trovtest
