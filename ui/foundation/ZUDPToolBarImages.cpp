/*
 * Holds equal-sized images side by side in one bitmap and loads, edits, recolours, mirrors, saves
 * and draws them. Changes to the bitmap are passed on to the strips that alias it, and the light
 * and shadow copies derived from it are dropped, rebuilt or changed alike. Drawing is a pass:
 * BeginDrawing selects the strip into DCs that the strips share, RenderImage draws cells,
 * FinishDrawing puts the DCs back and frees the lock. Strips drawn by alpha hold premultiplied
 * colour. A rescaled user strip can also keep an unscaled twin, which edits are repeated on and
 * saving writes.
 */
#include "ui/foundation/ZUDPToolBarImages.h"

#include "framework/win/WinApp.h"
#include "res/ui/foundation.h"
#include "ui/foundation/ImageFileLayout.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPDrawOnGlass.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPPngImage.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/foundation/ZUDPStartup.h"
#include "framework/win/Clipboard.h"
#include "framework/win/ImageList.h"
#include "framework/win/WindowHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>

IMPLEMENT_DYNAMIC(CZUDPToolBarImages, CObject)

CZUDPToolBarImages::AlphaBlendFn CZUDPToolBarImages::s_alphaBlend = nullptr;
CZUDPToolBarImages::TransparentBltFn CZUDPToolBarImages::s_transparentBlt = nullptr;
// Constant alphas out of 255: 127 draws a disabled image at about half strength, 150 an inactive
// one at about 59 percent.
BYTE CZUDPToolBarImages::s_disabledAlpha = 127;
BYTE CZUDPToolBarImages::s_fadedAlpha = 150;
BOOL CZUDPToolBarImages::s_classicColors = TRUE;
BOOL CZUDPToolBarImages::s_multithreaded = FALSE;
// One pair of DCs serves the strips of the module, so two passes at once on different threads
// would deselect each other's bitmaps; the image lock prevents that when s_multithreaded is set.
// Both DCs are made together or not at all.
HDC CZUDPToolBarImages::s_imageDC = nullptr;
HDC CZUDPToolBarImages::s_maskDC = nullptr;
BOOL CZUDPToolBarImages::s_sharedDCsExist = FALSE;
HMODULE CZUDPToolBarImages::s_msimg32 = nullptr;
BOOL CZUDPToolBarImages::s_mirror = FALSE;

namespace {

// Stands for no colour. Its top byte is set, so it differs from each value RGB() can make, black
// and white included.
const COLORREF kNone = (COLORREF)-1;
const DWORD kRopMaskBrushOnBlack = 0x00B8074A;  // brush where the source is black, else keep
const DWORD kRopMaskBrushOnWhite = 0x00E20746;  // brush where the source is white, else keep

// Recursive, so that a thread inside a pass may take it again, as when it calls DrawAligned
// between BeginDrawing and FinishDrawing. The lock is built at the first call, so strips made by
// start-up initializers of other units find it ready.
std::recursive_mutex& ImageLock()
{
    static std::recursive_mutex lock;
    return lock;
}

int ScreenDepth() { return g_uiEnvironment.m_bitsPerPixel; }
COLORREF ButtonFace() { return g_uiEnvironment.m_colorButtonFace; }

// The bitmap's description; FALSE for anything that is not a bitmap.
BOOL ReadBitmap(HBITMAP hBitmap, BITMAP& bm)
{
    // Cleared first, so that after a failure the caller sees zeros and not what was on the stack.
    std::memset(&bm, 0, sizeof(bm));
    return hBitmap != nullptr && ::GetObjectA(hBitmap, sizeof(bm), &bm) == int(sizeof(bm));
}

// A DIB section's description; FALSE for other bitmaps.
BOOL ReadDibSection(HBITMAP hBitmap, DIBSECTION& ds)
{
    std::memset(&ds, 0, sizeof(ds));
    // For a bitmap that is no DIB section GetObject fills just the BITMAP part and returns that
    // smaller size, which tells the two apart. A TRUE answer also promises a non-null bmBits,
    // which DibRow relies on.
    return hBitmap != nullptr && ::GetObjectA(hBitmap, sizeof(ds), &ds) == int(sizeof(ds)) &&
           ds.dsBm.bmBits != nullptr;
}

// Row y counted from the top of the image, whatever the DIB's row order.
BYTE* DibRow(const DIBSECTION& ds, int y)
{
    BYTE* base = static_cast<BYTE*>(ds.dsBm.bmBits);
    int height = ds.dsBm.bmHeight;
    bool topDown = ds.dsBmih.biHeight < 0;
    // In a bottom-up DIB of 16 rows the top row lies last in memory, so y 0 gives row 15. Rows are
    // bmWidthBytes apart, padding included; at 24 bits that may be more than width * 3.
    return base + size_t(topDown ? y : height - 1 - y) * size_t(ds.dsBm.bmWidthBytes);
}

// The height is given positive, so the DIB is bottom-up. On failure the answer is null and *ppBits
// is null too; on success the bitmap belongs to the caller.
HBITMAP CreateDib(int width, int height, int bitCount, void** ppBits)
{
    if (ppBits != nullptr)
        *ppBits = nullptr;
    if (width <= 0 || height <= 0)
        return nullptr;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = WORD(bitCount);
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (hBitmap != nullptr && bits == nullptr) {
        ::DeleteObject(hBitmap);
        return nullptr;
    }
    if (ppBits != nullptr)
        *ppBits = bits;
    return hBitmap;
}

// Reflects every cell of a bitmap pixel by pixel through GDI, for the
// depths the direct paths leave: cells nCell pixels wide mirrored left to
// right, or (bVertical) cells nCell pixels high flipped top to bottom.
BOOL ReflectCellsByPixels(HBITMAP hBitmap, const BITMAP& bm, int nCell, bool bVertical)
{
    ScopedBitmapDC selected(hBitmap);
    if (!selected.IsValid())
        return FALSE;
    HDC dc = selected.Dc();
    const int cells = (bVertical ? bm.bmHeight : bm.bmWidth) / nCell;
    const int across = bVertical ? bm.bmWidth : bm.bmHeight;
    for (int cell = 0; cell < cells; ++cell) {
        const int first = cell * nCell;
        for (int i = 0; i < nCell / 2; ++i)
            for (int j = 0; j < across; ++j) {
                const CPoint a = bVertical ? CPoint(j, first + i) : CPoint(first + i, j);
                const CPoint b = bVertical ? CPoint(j, first + nCell - 1 - i) : CPoint(first + nCell - 1 - i, j);
                const COLORREF colourA = ::GetPixel(dc, a.x, a.y);
                const COLORREF colourB = ::GetPixel(dc, b.x, b.y);
                ::SetPixel(dc, a.x, a.y, colourB);
                ::SetPixel(dc, b.x, b.y, colourA);
            }
    }
    return TRUE;
}

// Runs draw with the draw manager over a DC: the DC given, or one the
// bitmap is selected into (FALSE when it cannot be).
void DrawThroughManager(HDC hDC, const std::function<void(CZUDPDrawManager&)>& draw)
{
    CDC dc;
    dc.Attach(hDC);
    {
        // The inner block ends the manager's life while the DC is still attached. Detach
        // afterwards takes the handle back from the CDC, whose destructor would otherwise delete a
        // DC that belongs to the caller.
        CZUDPDrawManager manager(dc);
        draw(manager);
    }
    dc.Detach();
}

BOOL DrawThroughManager(HBITMAP hBitmap, const std::function<void(CZUDPDrawManager&)>& draw)
{
    ScopedBitmapDC selected(hBitmap);
    if (!selected.IsValid())
        return FALSE;
    DrawThroughManager(selected.Dc(), draw);
    return TRUE;
}

// A 32-bit bottom-up DIB copy of any bitmap.  The alpha bytes of a 32-bit
// source come along; those of other depths are 0.  The pixels are read
// with GetDIBits (or copied row by row from a 32-bit DIB section), never
// blitted: a blit between memory DCs costs many times more.
HBITMAP CopyTo32(HBITMAP hSource)
{
    BITMAP bm;
    if (!ReadBitmap(hSource, bm))
        return nullptr;
    void* bits = nullptr;
    HBITMAP hCopy = CreateDib(bm.bmWidth, bm.bmHeight, 32, &bits);
    if (hCopy == nullptr)
        return nullptr;
    DIBSECTION ds;
    if (ReadDibSection(hSource, ds) && ds.dsBm.bmBitsPixel == 32) {
        ::GdiFlush();
        // The copy is bottom-up, so row y from the top goes to row height - 1 - y. At 4 bytes a
        // pixel rows have no padding, so the offset is a plain product; the source row comes from
        // DibRow, since the source may be top-down.
        for (int y = 0; y < bm.bmHeight; ++y)
            std::memcpy(static_cast<BYTE*>(bits) + size_t(bm.bmHeight - 1 - y) * bm.bmWidth * 4, DibRow(ds, y),
                        size_t(bm.bmWidth) * 4);
        return hCopy;
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = bm.bmWidth;
    info.bmiHeader.biHeight = bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = ::GetDC(nullptr);
    int rows = ::GetDIBits(screen, hSource, 0, UINT(bm.bmHeight), bits, &info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    // Fewer rows than asked for would leave part of the copy at zero, so a partial read counts as
    // a failure and the copy is deleted.
    if (rows != bm.bmHeight) {
        ::DeleteObject(hCopy);
        return nullptr;
    }
    // Whatever the system left in the fourth byte, a source without alpha
    // has none.
    DWORD* pixels = static_cast<DWORD*>(bits);
    for (size_t i = 0, n = size_t(bm.bmWidth) * size_t(bm.bmHeight); i < n; ++i)
        pixels[i] &= 0x00FFFFFFu;
    return hCopy;
}

// CopyTo32 into a bitmap that may be reused: a 32-bit DIB section of the
// same size is overwritten (a new DIB section costs far more than its
// pixels under some systems, at its first write); otherwise a new copy.
HBITMAP CopyTo32Reusing(HBITMAP hSource, HBITMAP hReuse)
{
    // The answer may be hReuse itself or a new bitmap. hReuse is not deleted here in either case,
    // so the caller compares the two handles and deletes the old one when they differ, as
    // RebuildDerivedImage does.
    DIBSECTION target, source;
    BITMAP bm;
    if (hReuse == nullptr || !ReadBitmap(hSource, bm) || !ReadDibSection(hReuse, target) ||
        target.dsBm.bmBitsPixel != 32 || target.dsBm.bmWidth != bm.bmWidth || target.dsBm.bmHeight != bm.bmHeight)
        return CopyTo32(hSource);
    ::GdiFlush();
    const bool sourceIsDib = ReadDibSection(hSource, source);
    if (sourceIsDib && source.dsBm.bmBitsPixel == 32) {
        for (int y = 0; y < bm.bmHeight; ++y)
            std::memcpy(DibRow(target, y), DibRow(source, y), size_t(bm.bmWidth) * 4);
        return hReuse;
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = bm.bmWidth;
    // GetDIBits is told the row order of the reused DIB. With the wrong sign the rows would land
    // upside down from where DibRow looks for them.
    info.bmiHeader.biHeight = target.dsBmih.biHeight < 0 ? -bm.bmHeight : bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // A DIB section of 16 bits or more needs no palette: a memory DC reads
    // it as well as the screen's, whose DC costs the window system a round
    // trip to get and one to release.
    const bool paletteFree = sourceIsDib && source.dsBm.bmBitsPixel >= 16;
    HDC dc = paletteFree ? ::CreateCompatibleDC(nullptr) : ::GetDC(nullptr);
    int rows = ::GetDIBits(dc, hSource, 0, UINT(bm.bmHeight), target.dsBm.bmBits, &info, DIB_RGB_COLORS);
    if (paletteFree)
        ::DeleteDC(dc);
    else
        ::ReleaseDC(nullptr, dc);
    // The reused pixels may be half overwritten by now, so the answer is a fresh copy, and the
    // caller sees from the other handle that the old bitmap is to go.
    if (rows != bm.bmHeight)
        return CopyTo32(hSource);
    DWORD* pixels = static_cast<DWORD*>(target.dsBm.bmBits);
    for (size_t i = 0, n = size_t(bm.bmWidth) * size_t(bm.bmHeight); i < n; ++i)
        pixels[i] &= 0x00FFFFFFu;
    return hReuse;
}

// Sets alpha 0xFF on every pixel of a rectangle of a 32-bit DIB: colour
// from a source without alpha is opaque.  With a key colour, the pixels of
// that colour (which a strip drawn without alpha left out) become fully
// transparent instead.
void MakeOpaque(HBITMAP hDib, const CRect& rect, COLORREF clrKey = kNone)
{
    DIBSECTION ds;
    if (!ReadDibSection(hDib, ds) || ds.dsBm.bmBitsPixel != 32)
        return;
    ::GdiFlush();
    CRect area(rect);
    // A rectangle that reaches past the bitmap is cut to it, so the row loop below cannot write
    // outside the pixels.
    area.IntersectRect(area, CRect(0, 0, ds.dsBm.bmWidth, ds.dsBm.bmHeight));
    // The DIB holds 0xAARRGGBB; a COLORREF is 0x00BBGGRR.
    const bool bKeyed = clrKey != kNone;
    // Red and blue change places to match the DIB's order: RGB(255, 128, 0), held as 0x000080FF in
    // a COLORREF, becomes 0x00FF8000.
    const DWORD key = DWORD(GetRValue(clrKey)) << 16 | DWORD(GetGValue(clrKey)) << 8 | GetBValue(clrKey);
    for (int y = area.top; y < area.bottom; ++y) {
        DWORD* row = reinterpret_cast<DWORD*>(DibRow(ds, y));
        for (int x = area.left; x < area.right; ++x)
            row[x] = bKeyed && (row[x] & 0x00FFFFFFu) == key ? 0 : (row[x] | 0xFF000000u);
    }
}

// The 0xAARRGGBB pixels of a bitmap, rows from the top; empty when it
// cannot be read.  A 32-bit bitmap brings its fourth byte as it holds it.
std::vector<DWORD> ReadPixels32(HBITMAP hBitmap)
{
    BITMAP bm;
    std::vector<DWORD> pixels;
    if (!ReadBitmap(hBitmap, bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return pixels;
    pixels.resize(size_t(bm.bmWidth) * size_t(bm.bmHeight));
    DIBSECTION ds;
    if (ReadDibSection(hBitmap, ds) && ds.dsBm.bmBitsPixel == 32) {
        ::GdiFlush();
        for (int y = 0; y < bm.bmHeight; ++y)
            std::memcpy(&pixels[size_t(y) * bm.bmWidth], DibRow(ds, y), size_t(bm.bmWidth) * 4);
        return pixels;
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = bm.bmWidth;
    // The negative height asks for the top row first, the order in which the branch for 32-bit DIB
    // sections fills the vector. LoadFileImage compares two such vectors by index, so both
    // branches must agree.
    info.bmiHeader.biHeight = -bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = ::GetDC(nullptr);
    const int rows = ::GetDIBits(screen, hBitmap, 0, UINT(bm.bmHeight), pixels.data(), &info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    if (rows != bm.bmHeight)
        pixels.clear();
    return pixels;
}

// Whether no colour byte of the 0xAARRGGBB pixels exceeds its alpha: what
// premultiplied pixels are.
bool AlphaCoversColours(const std::vector<DWORD>& pixels)
{
    // One pixel is enough to decide: 0x80FF0000 has red 255 above alpha 128, which premultiplying
    // cannot produce. An empty vector answers true.
    for (DWORD pixel : pixels) {
        const DWORD alpha = pixel >> 24;
        if (((pixel >> 16) & 0xFF) > alpha || ((pixel >> 8) & 0xFF) > alpha || (pixel & 0xFF) > alpha)
            return false;
    }
    return true;
}

// The straight-alpha pixel that premultiplying (c * a / 255, rounded down)
// turns into the given one: each colour the smallest that does, so that
// the file loads back as the strip held it.
DWORD StraightOfPremultiplied(DWORD pixel)
{
    const DWORD alpha = pixel >> 24;
    if (alpha == 0 || alpha == 255)
        return pixel;
    // Adding alpha - 1 rounds the division up. Colour 100 at alpha 128 gives (25500 + 127) / 128 =
    // 200, and loading turns it back into 200 * 128 / 255 = 100, while 199 would give 99. The cap
    // of 255 is for a colour that exceeds its alpha.
    DWORD straight = pixel & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const DWORD colour = (pixel >> shift) & 0xFF;
        straight |= std::min<DWORD>(255, (colour * 255 + alpha - 1) / alpha) << shift;
    }
    return straight;
}

// Whether a bitmap's pixels in the area carry alpha.  Only 32-bit bitmaps
// can, and not every one does: drawing that knows no alpha (GDI on a
// bitmap compatible with the screen) leaves every fourth byte 0, and since
// premultiplied colour never exceeds its alpha, an area whose alpha is all
// 0 while some colour is not was never meant transparent.  An area of
// nothing but zeros is a transparent one.
bool AreaCarriesAlpha(HBITMAP hBitmap, const CRect& rect)
{
    BITMAP bm;
    if (!ReadBitmap(hBitmap, bm) || bm.bmBitsPixel != 32)
        return false;
    const std::vector<DWORD> pixels = ReadPixels32(hBitmap);
    if (pixels.empty())
        return false;
    CRect area(rect);
    area.IntersectRect(area, CRect(0, 0, bm.bmWidth, bm.bmHeight));
    // The first pixel with a non-zero alpha settles the answer, so the colour flag matters only
    // where there is none. A single pixel 0x00102030 in such an area makes it false. An area that
    // lies wholly outside the bitmap is empty and answers true, like one of zeros.
    bool colour = false;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const DWORD pixel = pixels[size_t(y) * bm.bmWidth + x];
            if ((pixel & 0xFF000000u) != 0)
                return true;
            colour = colour || pixel != 0;
        }
    return !colour;
}

// What a load does to the 32-bit image of a user file: its colours are
// premultiplied by its alpha, unless it carries none.  A file written
// without alpha (every fourth byte 0 beside colours that are not, as many
// painting programs write 32 bits) holds the user's images opaque, not
// invisible.  FALSE when it was made opaque.
bool TakeAlphaOfUserFile(HBITMAP hBitmap, BOOL bCheckFirst)
{
    BITMAP bm;
    if (!ReadBitmap(hBitmap, bm))
        return false;
    if (!AreaCarriesAlpha(hBitmap, CRect(0, 0, bm.bmWidth, bm.bmHeight))) {
        MakeOpaque(hBitmap, CRect(0, 0, bm.bmWidth, bm.bmHeight));
        return false;
    }
    CZUDPToolBarImages::ApplyAlphaToColors(hBitmap, bCheckFirst);
    return true;
}

// Writes the pieces into a new file beside the target, through the
// checked write, and only then puts it in the target's place: the user's
// file is replaced only by a complete new one.
BOOL WriteFileReplacingOld(LPCTSTR lpszPath, std::initializer_list<std::pair<const void*, DWORD>> pieces)
{
    CString target(lpszPath);
    CString folder = target;
    // The temporary file is made in the target's own folder, or in the current one for a bare
    // name, so that the move stays on one volume. MOVEFILE_COPY_ALLOWED is not given, so a move to
    // another volume would fail.
    int slash = std::max(folder.ReverseFind('\\'), folder.ReverseFind('/'));
    folder = slash >= 0 ? folder.Left(slash + 1) : CString(".");
    char temporary[MAX_PATH] = {};
    // With 0 as its number GetTempFileName picks an unused name and creates the file, so from here
    // on each failure has to delete it.
    BOOL ok = ::GetTempFileNameA(folder, "img", 0, temporary) != 0;
    if (ok) {
        HANDLE file =
            ::CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ok = file != INVALID_HANDLE_VALUE;
        if (ok) {
            for (const auto& piece : pieces) {
                DWORD written = 0;
                ok = ok && g_foundationSeams.writeFile(file, piece.first, piece.second, &written) &&
                     written == piece.second;
            }
            // CloseHandle stands first so that it runs even after a failed write. The file is open
            // without sharing and must be closed before it can be moved or deleted. A failed close
            // also counts as a failed write, and the old file stays.
            ok = ::CloseHandle(file) && ok;
        }
        if (ok)
            ok = ::MoveFileExA(temporary, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        if (!ok)
            ::DeleteFileA(temporary);
    }
    return ok;
}

// PNG pieces: big-endian numbers, checksummed chunks, and the image data as
// a zlib stream of stored (uncompressed) blocks, which every reader takes.
void PutBigEndian(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xFF));
}

void PutPngChunk(std::string& out, const char* type, const std::string& data)
{
    PutBigEndian(out, uint32_t(data.size()));
    // The length in front counts the data alone, while the checksum covers the type and the data.
    // So both are joined first, the CRC-32 runs over the joined bytes from all ones, and it is
    // inverted as it is written. The type must have four characters.
    const std::string body = std::string(type, 4) + data;
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : body) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    out += body;
    PutBigEndian(out, crc ^ 0xFFFFFFFFu);
}

std::string StoredZlibStream(const std::string& raw)
{
    std::string out("\x78\x01", 2);
    size_t offset = 0;
    do {
        // A stored block has a 16-bit length, so 70000 bytes become blocks of 65535 and 4465, the
        // second with the final flag 1. The loop tests at its end, so empty input still gets one
        // empty final block, which the stream needs.
        const size_t length = std::min<size_t>(raw.size() - offset, 65535);
        out.push_back(char(offset + length == raw.size() ? 1 : 0));
        // The length and its complement, low byte first, unlike the big-endian numbers of the PNG
        // chunks around them.
        for (uint32_t value : {uint32_t(length), uint32_t(~length & 0xFFFF)}) {
            out.push_back(char(value & 0xFF));
            out.push_back(char((value >> 8) & 0xFF));
        }
        out.append(raw, offset, length);
        offset += length;
    } while (offset < raw.size());
    // The Adler-32 sum that closes a zlib stream. It is taken over the raw bytes, without the
    // block headers, and is written big-endian. Reducing at each step keeps both sums far from
    // overflowing 32 bits.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(out, (b << 16) | a);
    return out;
}

DWORD RgbQuadOfColor(COLORREF colour)
{
    return (DWORD(GetRValue(colour)) << 16) | (DWORD(GetGValue(colour)) << 8) | DWORD(GetBValue(colour));
}
COLORREF SwapRedBlue(COLORREF colour) { return RGB(GetBValue(colour), GetGValue(colour), GetRValue(colour)); }

struct ClassicColor {
    COLORREF classic;
    int sysIndex;
};
// Searched from the top, so the first match wins when two system colours are equal: with the same
// value for button shadow and button face, SysColorToStdColor turns both into 0x808080.
const ClassicColor kClassicColors[] = {
    {RGB(0x00, 0x00, 0x00), COLOR_BTNTEXT},
    {RGB(0x80, 0x80, 0x80), COLOR_BTNSHADOW},
    {RGB(0xC0, 0xC0, 0xC0), COLOR_BTNFACE},
    {RGB(0xFF, 0xFF, 0xFF), COLOR_BTNHIGHLIGHT},
};

HINSTANCE DefaultResourceModule()
{
    return g_hStringResourceModule != nullptr ? static_cast<HINSTANCE>(g_hStringResourceModule)
                                              : ::GetModuleHandleA(nullptr);
}

// Loading and saving both choose the format by this test alone, so a path is written in the format
// it will be read as. Case does not matter.
bool HasPngExtension(const CString& path)
{
    int length = path.GetLength();
    return length >= 4 && _stricmp(static_cast<LPCSTR>(path) + length - 4, ".png") == 0;
}

// A bare file name (no folder, no drive) is looked for in the program's
// folder.
CString ResolveUserPath(LPCTSTR lpszPath)
{
    CString path(lpszPath);
    // A name such as images.bmp is taken from the program's folder, while sub\images.bmp stays
    // relative to the current directory. GetModuleFileName returns the buffer size when the path
    // does not fit, so a length of MAX_PATH falls back to the name as given, not to a cut folder.
    if (std::strpbrk(lpszPath, "\\/:") != nullptr)
        return path;
    char module[MAX_PATH] = {};
    DWORD length = ::GetModuleFileNameA(nullptr, module, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return path;
    char* slash = std::strrchr(module, '\\');
    if (slash == nullptr)
        return path;
    slash[1] = '\0';
    return CString(module) + path;
}

// What the active visual manager says about images.
BOOL ZUDPVisualManagerShadowsHotImages() { return CZUDPVisualManager::GetActiveManager()->m_shadowHighlightedImage; }
BOOL ZUDPVisualManagerEmbossesDisabledImages() { return CZUDPVisualManager::GetActiveManager()->m_embossDisabledImage; }
COLORREF ZUDPVisualManagerDisabledImageFaceColor()
{
    return CZUDPVisualManager::GetActiveManager()->GetDisabledImageFaceColor();
}
// Image shadows take the button-shadow colour.
COLORREF ZUDPImageShadowColor() { return g_uiEnvironment.m_colorButtonShadow; }

} // namespace

// ---------------------------------------------------------------------------
// Construction and lifetime

CZUDPToolBarImages::CZUDPToolBarImages()
{
    CZUDPGdiplusSession::AddRef();
    // The first strip to be built makes the shared DCs. A failure is reported but the strip lives
    // on; its drawing calls answer FALSE, and the next strip built tries again.
    if (!s_sharedDCsExist && !CreateSharedResources())
        ReportStartupFailure("image strip drawing");
    // With no images and no resource ids there is nothing to load, so this takes the current
    // shadow colour and puts the scale back to 1.
    ReloadForColorChange();
}

CZUDPToolBarImages::~CZUDPToolBarImages()
{
    ReleaseKeptSurfaces();
    // The aliases lose the bitmap with their source.
    for (CZUDPToolBarImages* alias : m_aliases) {
        // The aliases hold the very handle that is deleted further down, so they are cut loose
        // first. Their m_alias flag stays set: they are empty aliases, which AliasInto can bind to
        // another strip.
        alias->m_aliasSource = nullptr;
        alias->m_hImageBitmap = nullptr;
        alias->m_count = 0;
        alias->DropDerivedImages();
    }
    m_aliases.clear();
    DetachFromSource();
    // The bitmap of an alias belongs to its source. Deleting it here would leave the source and
    // its other aliases with a dead handle.
    if (!m_alias && m_hImageBitmap != nullptr)
        ::DeleteObject(m_hImageBitmap);
    DropUnscaledUserImages();
    DropDerivedImages();
    CZUDPGdiplusSession::Release();
}

BOOL CZUDPToolBarImages::CreateSharedResources()
{
    if (s_sharedDCsExist)
        return TRUE;
    s_imageDC = ::CreateCompatibleDC(nullptr);
    s_maskDC = ::CreateCompatibleDC(nullptr);
    if (s_imageDC == nullptr || s_maskDC == nullptr) {
        // Never thrown: strips are built by start-up initializers.  Drawing
        // passes answer FALSE while the shared DCs are missing.
        if (s_imageDC != nullptr)
            ::DeleteDC(s_imageDC);
        if (s_maskDC != nullptr)
            ::DeleteDC(s_maskDC);
        s_imageDC = s_maskDC = nullptr;
        return FALSE;
    }
    s_sharedDCsExist = TRUE;
    // A missing msimg32 is no failure: the function pointers stay null, and BlitTransparent then
    // masks the pixels with plain GDI blits.
    s_msimg32 = ::LoadLibraryA("msimg32.dll");
    if (s_msimg32 != nullptr) {
        s_alphaBlend = reinterpret_cast<AlphaBlendFn>(reinterpret_cast<void*>(::GetProcAddress(s_msimg32, "AlphaBlend")));
        s_transparentBlt =
            reinterpret_cast<TransparentBltFn>(reinterpret_cast<void*>(::GetProcAddress(s_msimg32, "TransparentBlt")));
    }
    return TRUE;
}

namespace {
// The shared DCs and msimg32 go with the module that made them: at the
// program's end, and when a DLL that links the library is unloaded while
// the process goes on (which otherwise kept two DCs at each load).
struct SharedResourcesEndWithTheModule {
    SharedResourcesEndWithTheModule() = default;
    ~SharedResourcesEndWithTheModule() { CZUDPToolBarImages::ReleaseSharedResources(); }
    SharedResourcesEndWithTheModule(const SharedResourcesEndWithTheModule&) = delete;
    SharedResourcesEndWithTheModule& operator=(const SharedResourcesEndWithTheModule&) = delete;
} g_sharedResourcesEndWithTheModule;
} // namespace

void CZUDPToolBarImages::ReleaseSharedResources()
{
    if (s_imageDC != nullptr)
        ::DeleteDC(s_imageDC);
    if (s_maskDC != nullptr)
        ::DeleteDC(s_maskDC);
    // The flag goes down together with the handles, so a later drawing call answers FALSE and does
    // not touch a deleted DC. A strip built after this makes new ones through its constructor.
    s_imageDC = s_maskDC = nullptr;
    s_sharedDCsExist = FALSE;
    if (s_msimg32 != nullptr)
        ::FreeLibrary(s_msimg32);
    s_msimg32 = nullptr;
    s_alphaBlend = nullptr;
    s_transparentBlt = nullptr;
}

void CZUDPToolBarImages::DropDerivedImages()
{
    // The light and shadow images are copies of the strip's pixels, and BeginDrawing builds a
    // missing one only when it needs it. So code that changes the pixels has to drop them, or
    // change them alike as ReflectAll does; otherwise a pass would draw the old look.
    if (m_hLightBitmap != nullptr)
        ::DeleteObject(m_hLightBitmap);
    if (m_hShadowBitmap != nullptr)
        ::DeleteObject(m_hShadowBitmap);
    m_hLightBitmap = m_hShadowBitmap = nullptr;
}

void CZUDPToolBarImages::ReplaceImageBitmap(HBITMAP hBitmap)
{
    // Takes ownership of hBitmap. Handing in the bitmap already held is allowed and deletes
    // nothing. After the deletion the aliases still hold the old handle until RefreshAliases at
    // the end, so nothing that draws may come in between.
    if (m_hImageBitmap != nullptr && m_hImageBitmap != hBitmap && !m_alias)
        ::DeleteObject(m_hImageBitmap);
    m_hImageBitmap = hBitmap;
    DropDerivedImages();
    RefreshAliases();
}

void CZUDPToolBarImages::RefreshAliases()
{
    // An alias gets the handle, the sizes, the count and the depth. Its transparent colour, scale
    // and mirror state are not copied here, so they stay its own. Each alias drops its own derived
    // images, since those were made from the former pixels.
    for (CZUDPToolBarImages* alias : m_aliases) {
        alias->m_hImageBitmap = m_hImageBitmap;
        alias->m_imageSize = m_imageSize;
        alias->m_destinationSize = m_destinationSize;
        alias->m_userImages = m_userImages;
        alias->m_count = m_count;
        alias->m_bitsPerPixel = m_bitsPerPixel;
        alias->DropDerivedImages();
    }
}

void CZUDPToolBarImages::DetachFromSource()
{
    // Leaving the source's list keeps the source from writing into this object after it is gone,
    // both in RefreshAliases and in the source's destructor.
    if (m_aliasSource != nullptr) {
        std::vector<CZUDPToolBarImages*>& list = m_aliasSource->m_aliases;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        m_aliasSource = nullptr;
    }
}

void CZUDPToolBarImages::DropUnscaledUserImages()
{
    if (m_hUnscaledUserBitmap != nullptr)
        ::DeleteObject(m_hUnscaledUserBitmap);
    m_hUnscaledUserBitmap = nullptr;
    m_unscaledBitsPerPixel = 0;
}

template <class TChange>
void CZUDPToolBarImages::ChangeUnscaledUserImages(TChange change)
{
    if (m_hUnscaledUserBitmap == nullptr)
        return;
    // A temporary strip borrows the unscaled bitmap, so that an edit runs there through the same
    // methods as on the strip itself. It gets the transparent colour from before the scaling. It
    // has no unscaled twin of its own, so an edit that calls this method again from inside returns
    // at once.
    CZUDPToolBarImages unscaled;
    unscaled.m_hImageBitmap = m_hUnscaledUserBitmap;
    unscaled.m_imageSize = m_unscaledImageSize;
    unscaled.m_bitsPerPixel = m_unscaledBitsPerPixel;
    unscaled.m_transparentColor = m_savedTransparentColor;
    unscaled.m_userImages = TRUE;
    unscaled.m_imagesMirrored = m_imagesMirrored;
    unscaled.RecountImages();
    change(unscaled);
    m_hUnscaledUserBitmap = unscaled.m_hImageBitmap;
    m_unscaledBitsPerPixel = unscaled.m_bitsPerPixel;
    // The edit may have replaced the bitmap, so handle and depth were read back above. The
    // temporary must then let go of the handle, or its destructor would delete the bitmap this
    // strip still uses.
    unscaled.m_hImageBitmap = nullptr;
}

HBITMAP CZUDPToolBarImages::UnscaledCopy(HBITMAP hBitmap, int nCells) const
{
    BITMAP bm;
    // Without an unscaled cell size there is nothing to go back to. The result is a 32-bit bitmap
    // of exactly nCells unscaled cells that belongs to the caller, or null after a failure.
    if (!ReadBitmap(hBitmap, bm) || nCells < 1 || m_unscaledImageSize.cx < 1 || m_unscaledImageSize.cy < 1)
        return nullptr;
    // A helper strip cuts the bitmap into cells of the scaled size and shrinks them by the inverse
    // factor: at a scale of 1.5 a 24-pixel cell goes back to 16.
    CZUDPToolBarImages cells;
    cells.m_imageSize = m_imageSize;
    cells.m_bitsPerPixel = bm.bmBitsPixel == 32 ? 32 : 24;
    if (cells.AppendBitmapInternal(hBitmap, FALSE, FALSE) < 0)
        return nullptr;
    // Only the cells asked for: a wider bitmap is cut to them.
    cells.m_count = std::min(cells.m_count, nCells);
    if (cells.m_count < 1 || !cells.ResampleByScale(1.0 / m_scale))
        return nullptr;
    const CSize unscaled(m_unscaledImageSize.cx * nCells, m_unscaledImageSize.cy);
    HBITMAP hCopy = CreateDib(unscaled.cx, unscaled.cy, 32, nullptr);
    if (hCopy == nullptr)
        return nullptr;
    // Rounding may leave the resampled cells a pixel off the unscaled size.
    ScopedBitmapDC to(hCopy), from(cells.m_hImageBitmap);
    BOOL copied = to.IsValid() && from.IsValid();
    // Cell by cell, so that a rounding difference cannot add up across the row: with resampled
    // cells of 17 pixels and unscaled ones of 16, cell 2 is read at 34 and written at 32.
    for (int i = 0; copied && i < nCells; ++i) {
        copied = cells.m_imageSize == m_unscaledImageSize
                     ? ::BitBlt(to.Dc(), i * m_unscaledImageSize.cx, 0, m_unscaledImageSize.cx,
                                m_unscaledImageSize.cy, from.Dc(), i * cells.m_imageSize.cx, 0, SRCCOPY)
                     : ::StretchBlt(to.Dc(), i * m_unscaledImageSize.cx, 0, m_unscaledImageSize.cx,
                                    m_unscaledImageSize.cy, from.Dc(), i * cells.m_imageSize.cx, 0,
                                    cells.m_imageSize.cx, cells.m_imageSize.cy, SRCCOPY);
    }
    if (!copied) {
        ::DeleteObject(hCopy);
        return nullptr;
    }
    return hCopy;
}

void CZUDPToolBarImages::ResetScale()
{
    // The unscaled twin goes in each case, the rest only for a scaled strip. The cell size goes
    // back while the strip's bitmap, if it has one, keeps its scaled pixels, so this belongs next
    // to a reload or a deletion of the bitmap, as in both callers that have images.
    DropUnscaledUserImages();
    if (m_scale != 1.0) {
        if (m_unscaledImageSize.cx > 0 && m_unscaledImageSize.cy > 0)
            m_imageSize = m_unscaledImageSize;
        m_unscaledImageSize = CSize(0, 0);
        m_scale = 1.0;
        // Depth 0 lets the reload decide: resources raise it to the deepest one loaded, and a file
        // sets its own.
        m_bitsPerPixel = 0;
        if (m_savedTransparentColor != kNone)
            m_transparentColor = m_savedTransparentColor;
        m_savedTransparentColor = kNone;
        m_destinationSize = CSize(0, 0);
        m_lastDrawnRect.SetRectEmpty();
        m_sourceSubRect.SetRectEmpty();
    }
}

void CZUDPToolBarImages::RemoveAllImages()
{
    // An alias owns no images to remove. For other strips the transparent colour and the unscaled
    // cell size outlive the removal, so the strip can be filled again with images of the same
    // size.
    if (m_alias)
        return;
    if (m_hImageBitmap != nullptr)
        ::DeleteObject(m_hImageBitmap);
    m_hImageBitmap = nullptr;
    DropDerivedImages();
    m_resourceIds.clear();
    m_resourceInstances.clear();
    m_resourceOffsets.clear();
    m_userPath.Empty();
    m_userImages = FALSE;
    m_modified = FALSE;
    m_filePixels = FilePixels();
    m_imagesMirrored = FALSE;
    m_greyed = FALSE;
    m_bitsPerPixel = 0;
    m_count = 0;
    ResetScale();
    RefreshAliases();
}

BOOL CZUDPToolBarImages::AliasInto(CZUDPToolBarImages& other)
{
    // Aliases go one level deep: an alias cannot be a source, and a strip that has aliases cannot
    // become one. RefreshAliases can therefore write plain fields into each entry of its list
    // without following further links.
    if (&other == this || m_alias || !other.m_aliases.empty())
        return FALSE;
    // An alias of another strip is freed from that one first. Its handle is cleared, not deleted,
    // since the former source owns the bitmap, and the flag has to be down or RemoveAllImages
    // would return without doing anything.
    if (other.m_alias) {
        other.DetachFromSource();
        other.m_alias = FALSE;
        other.m_hImageBitmap = nullptr;
    }
    other.RemoveAllImages();
    other.m_alias = TRUE;
    other.m_readOnly = TRUE;
    other.m_aliasSource = this;
    m_aliases.push_back(&other);
    RefreshAliases();
    return TRUE;
}

HBITMAP CZUDPToolBarImages::CloneBitmap(HBITMAP hBitmap)
{
    if (hBitmap == nullptr)
        return nullptr;
    // The copy need not have the depth of the original: before Vista it is a DIB section, from
    // then on a bitmap of the screen's depth. Where 24 or 32 bits must survive, CopyStripBitmap is
    // the one to use.
    if (!g_uiEnvironment.m_isVistaOrLater)
        return static_cast<HBITMAP>(::CopyImage(hBitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    BITMAP bm;
    if (!ReadBitmap(hBitmap, bm))
        return nullptr;
    HDC screen = ::GetDC(nullptr);
    HBITMAP hCopy = ::CreateCompatibleBitmap(screen, bm.bmWidth, bm.bmHeight);
    ::ReleaseDC(nullptr, screen);
    if (hCopy == nullptr)
        return nullptr;
    ScopedBitmapDC from(hBitmap), to(hCopy);
    if (!from.IsValid() || !to.IsValid() ||
        !::BitBlt(to.Dc(), 0, 0, bm.bmWidth, bm.bmHeight, from.Dc(), 0, 0, SRCCOPY)) {
        ::DeleteObject(hCopy);
        return nullptr;
    }
    return hCopy;
}

// A copy of the strip's own bitmap that keeps its pixel format: a DIB
// section of the same header for 24 and 32 bits (alpha included), else a
// compatible bitmap.
static HBITMAP CopyStripBitmap(HBITMAP hBitmap)
{
    DIBSECTION ds;
    // Depths of 24 and 32 bits are copied in memory, which keeps the alpha bytes. The copy is
    // bottom-up while the original may be top-down, so both sides go through DibRow and not
    // through one block copy.
    if (ReadDibSection(hBitmap, ds) && ds.dsBm.bmBitsPixel >= 24) {
        void* bits = nullptr;
        HBITMAP hCopy = CreateDib(ds.dsBm.bmWidth, ds.dsBm.bmHeight, ds.dsBm.bmBitsPixel, &bits);
        if (hCopy == nullptr)
            return nullptr;
        ::GdiFlush();
        DIBSECTION copy;
        ReadDibSection(hCopy, copy);
        for (int y = 0; y < ds.dsBm.bmHeight; ++y)
            std::memcpy(DibRow(copy, y), DibRow(ds, y), size_t(std::min(copy.dsBm.bmWidthBytes, ds.dsBm.bmWidthBytes)));
        return hCopy;
    }
    return CZUDPToolBarImages::CloneBitmap(hBitmap);
}

BOOL CZUDPToolBarImages::DuplicateInto(CZUDPToolBarImages& other) const
{
    if (other.m_alias || &other == this)
        return FALSE;
    // The bitmap is copied before the other strip is emptied, so if that fails the other strip
    // still has its own images.
    HBITMAP hCopy = nullptr, hLight = nullptr, hShadow = nullptr;
    if (m_hImageBitmap != nullptr) {
        hCopy = CopyStripBitmap(m_hImageBitmap);
        if (hCopy == nullptr)
            return FALSE;
        // From Vista on the light and shadow images are not copied. They stay null in the
        // duplicate, whose own BeginDrawing builds them when a pass needs them.
        if (!g_uiEnvironment.m_isVistaOrLater) {
            hLight = CloneBitmap(m_hLightBitmap);
            hShadow = CloneBitmap(m_hShadowBitmap);
        }
    }
    other.RemoveAllImages();
    other.m_imageSize = m_imageSize;
    other.m_unscaledImageSize = m_unscaledImageSize;
    other.m_destinationSize = m_destinationSize;
    other.m_userImages = m_userImages;
    other.m_userPath = m_userPath;
    other.m_modified = m_modified;
    other.m_filePixels = m_filePixels;
    other.m_imagesMirrored = m_imagesMirrored;
    if (m_hUnscaledUserBitmap != nullptr) {
        other.m_hUnscaledUserBitmap = CopyStripBitmap(m_hUnscaledUserBitmap);
        other.m_unscaledBitsPerPixel = m_unscaledBitsPerPixel;
    }
    other.m_count = m_count;
    other.m_transparentColor = m_transparentColor;
    other.m_savedTransparentColor = m_savedTransparentColor;
    other.m_readOnly = m_readOnly;
    other.m_shadowColor = m_shadowColor;
    other.m_lightSelected = m_lightSelected;
    other.m_bitsPerPixel = m_bitsPerPixel;
    other.m_scale = m_scale;
    other.m_resourceIds = m_resourceIds;
    other.m_resourceInstances = m_resourceInstances;
    other.m_resourceOffsets = m_resourceOffsets;
    other.m_hImageBitmap = hCopy;
    other.m_hLightBitmap = hLight;
    other.m_hShadowBitmap = hShadow;
    other.RefreshAliases();
    return TRUE;
}

// ---------------------------------------------------------------------------
// Loading

HBITMAP CZUDPToolBarImages::LoadResourceImage(LPCTSTR lpszName, HINSTANCE hInstance, BOOL bReload,
                                              int& nBitsPerPixel)
{
    nBitsPerPixel = 0;
    if (hInstance == nullptr)
        hInstance = DefaultResourceModule();
    HBITMAP hBitmap = nullptr;
    {
        CZUDPLocalResource scope;
        CZUDPPngImage png;
        // A PNG resource of this name is tried first and a bitmap resource only if that gives
        // nothing, so with both under one name the PNG wins.
        if (png.LoadFromResource(lpszName, hInstance))
            hBitmap = static_cast<HBITMAP>(png.Detach());
        if (hBitmap == nullptr) {
            // Lets LoadImage turn the classic greys into the system's colours. That is left out
            // under a white-on-black scheme, and on a reload under a black-on-white one as well.
            BOOL map = m_mapTo3DColors && !g_uiEnvironment.m_whiteOnBlack &&
                       (!bReload || !g_uiEnvironment.m_blackOnWhite);
            hBitmap = static_cast<HBITMAP>(::LoadImageA(hInstance, lpszName, IMAGE_BITMAP, 0, 0,
                                                        LR_CREATEDIBSECTION | (map ? LR_LOADMAP3DCOLORS : 0)));
        }
    }
    BITMAP bm;
    if (hBitmap == nullptr)
        return nullptr;
    if (!ReadBitmap(hBitmap, bm) || ::GetObjectType(hBitmap) != OBJ_BITMAP) {
        ::DeleteObject(hBitmap);
        return nullptr;
    }
    nBitsPerPixel = bm.bmBitsPixel;
    // Alpha images are premultiplied for AlphaBlend. LoadImage maps a colour table, which images
    // above 8 bits do not have, so those are mapped pixel by pixel. Under white-on-black the
    // loader mapped nothing, so images of lower depths come this way too. MapBitmapColors replaces
    // the bitmap, and hBitmap is the new handle afterwards.
    if (nBitsPerPixel == 32)
        ApplyAlphaToColors(hBitmap, m_premultipliedCheck);
    else if ((nBitsPerPixel > 8 && m_mapTo3DColors) || g_uiEnvironment.m_whiteOnBlack)
        MapBitmapColors(hBitmap);
    return hBitmap;
}

BOOL CZUDPToolBarImages::LoadFromResourceId(UINT nId, HINSTANCE hInstance, BOOL bAdd)
{
    return LoadFromResourceName(MAKEINTRESOURCEA(nId), hInstance, bAdd);
}

BOOL CZUDPToolBarImages::LoadFromResourceName(LPCTSTR lpszName, HINSTANCE hInstance, BOOL bAdd)
{
    if (m_alias || lpszName == nullptr)
        return FALSE;
    const bool isId = IS_INTRESOURCE(lpszName);
    const UINT id = isId ? UINT(reinterpret_cast<UINT_PTR>(lpszName)) : 0;
    if (!bAdd) {
        if (m_hImageBitmap != nullptr)
            ::DeleteObject(m_hImageBitmap);
        m_hImageBitmap = nullptr;
        m_imagesMirrored = FALSE;
        DropUnscaledUserImages();
        m_resourceIds.clear();
        m_resourceInstances.clear();
        m_resourceOffsets.clear();
        m_count = 0;
        DropDerivedImages();
        RefreshAliases();
    } else if (isId && std::find(m_resourceIds.begin(), m_resourceIds.end(), id) != m_resourceIds.end()) {
        return TRUE;
    }
    if (hInstance == nullptr)
        hInstance = DefaultResourceModule();
    int bitsPerPixel = 0;
    HBITMAP hBitmap = LoadResourceImage(lpszName, hInstance, FALSE, bitsPerPixel);
    if (hBitmap == nullptr) {
        RecountImages();
        return FALSE;
    }
    // Raised before the append, which reads it to choose the depth of the new bitmap. When a
    // 32-bit resource joins a strip of 24 bits, the append then makes a 32-bit bitmap and gives
    // the earlier images full alpha.
    m_bitsPerPixel = std::max(m_bitsPerPixel, bitsPerPixel);
    if (bAdd) {
        int first = m_count;
        // An append copies the pixels, so the loaded bitmap is deleted here, while in the other
        // branch the strip takes the bitmap over.
        int last = AppendBitmap(hBitmap);
        ::DeleteObject(hBitmap);
        if (last < 0)
            return FALSE;
        if (isId) {
            // The count before the append is where this resource's images begin: with 12 images
            // already held, its first one is image 12. GetResourceOffset reads this entry.
            m_resourceOffsets[id] = first;
            m_resourceIds.push_back(id);
            m_resourceInstances.push_back(hInstance);
        }
    } else {
        ReplaceImageBitmap(hBitmap);
    }
    RecountImages();
    DropDerivedImages();
    return TRUE;
}

HBITMAP CZUDPToolBarImages::LoadFileImage(LPCTSTR lpszPath, int& nBitsPerPixel, BOOL& bReadOnly,
                                          FilePixels& filePixels, CString& strProblem) const
{
    nBitsPerPixel = 0;
    bReadOnly = FALSE;
    filePixels = FilePixels();
    strProblem.Empty();
    CString path(lpszPath);
    // The file is outside input: its headers are checked against its
    // length before a loader reads it, for the system's bitmap loader reads
    // as many rows as the header promises, wherever the file ends.  That
    // loader reads the file itself: held open for reading alone from the
    // check to the end of the load, the file can be neither written nor
    // replaced meanwhile (another program's write waits), so the loader
    // reads the bytes checked.
    std::vector<BYTE> bytes;
    const HANDLE hHeld = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    // Closes the file on each way out, the early returns included. It is declared outside the
    // checks so that the file stays held until the whole method is done.
    struct HeldFile {
        HANDLE handle;
        ~HeldFile()
        {
            if (handle != INVALID_HANDLE_VALUE)
                ::CloseHandle(handle);
        }
    } held{hHeld};
    if (!ReadImageFileBytes(path, bytes, &strProblem))
        return nullptr;
    if (held.handle == INVALID_HANDLE_VALUE) {
        // Read, but not held: it was being written as it was opened.
        strProblem = "it cannot be opened";
        return nullptr;
    }
    const bool png = HasPngExtension(path);
    ImageFileLayout layout;
    const char* damage = png ? CheckPngFile(bytes.data(), bytes.size(), &layout)
                             : CheckBitmapFile(bytes.data(), bytes.size(), &layout);
    if (damage != nullptr) {
        strProblem = damage;
        return nullptr;
    }
    HBITMAP hBitmap = nullptr;
    if (png) {
        CZUDPPngImage image;
        if (image.LoadFromBuffer(bytes.data(), UINT(bytes.size())))
            hBitmap = static_cast<HBITMAP>(image.Detach());
    } else {
        hBitmap = g_foundationSeams.loadBitmapFile(
            path, LR_LOADFROMFILE | LR_CREATEDIBSECTION | (m_mapTo3DColors ? LR_LOADMAP3DCOLORS : 0));
    }
    BITMAP bm;
    // What was loaded is what was checked, or the file changed meanwhile.
    if (hBitmap != nullptr && (!ReadBitmap(hBitmap, bm) || bm.bmWidth != layout.width ||
                               std::abs(int(bm.bmHeight)) != layout.height)) {
        ::DeleteObject(hBitmap);
        hBitmap = nullptr;
    }
    if (hBitmap == nullptr) {
        strProblem = png ? "it cannot be read as a PNG image" : "it cannot be read as a bitmap";
        return nullptr;
    }
    DWORD attributes = ::GetFileAttributesA(path);
    bReadOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    nBitsPerPixel = bm.bmBitsPixel;
    // The pixels are remembered twice, as read from the file and as the strip took them after
    // premultiplying or colour mapping. A save that finds a pixel unchanged from its taken value
    // writes the read value back. This reading must come before the steps below, which change the
    // bitmap.
    if (nBitsPerPixel >= 24)
        filePixels.read = ReadPixels32(hBitmap);
    bool madeOpaque = false;
    if (nBitsPerPixel == 32) {
        // True when the load multiplies the colours by alpha. With the check on, a file in which
        // no colour exceeds its alpha counts as premultiplied already and stays as it is; the save
        // reads this flag to know whether to undo the step.
        filePixels.premultiplied = !m_premultipliedCheck || !AlphaCoversColours(filePixels.read);
        madeOpaque = !TakeAlphaOfUserFile(hBitmap, m_premultipliedCheck);
    } else if (nBitsPerPixel > 8 && m_mapTo3DColors) {
        MapBitmapColors(hBitmap);
    }
    if (!filePixels.read.empty()) {
        filePixels.taken = ReadPixels32(hBitmap);
        filePixels.size = CSize(bm.bmWidth, bm.bmHeight);
        filePixels.bitCount = nBitsPerPixel;
        if (filePixels.taken.size() != filePixels.read.size())
            filePixels = FilePixels();
        // A file without alpha is remembered as the load took it, opaque: a
        // save that wrote its own pixels back with alpha 0 beside new ones
        // with alpha would make the next load take them as transparent.
        if (madeOpaque)
            filePixels.read = filePixels.taken;
        // Without alpha the fourth byte means nothing.
        for (size_t i = 0; nBitsPerPixel != 32 && i < filePixels.read.size(); ++i) {
            filePixels.read[i] &= 0x00FFFFFFu;
            filePixels.taken[i] &= 0x00FFFFFFu;
        }
    }
    return hBitmap;
}

BOOL CZUDPToolBarImages::LoadFromFile(LPCTSTR lpszPath, CString* pstrProblem)
{
    if (pstrProblem != nullptr)
        pstrProblem->Empty();
    if (m_alias || lpszPath == nullptr || *lpszPath == '\0')
        return FALSE;
    CString path = ResolveUserPath(lpszPath);
    int bitsPerPixel = 0;
    BOOL readOnly = FALSE;
    FilePixels filePixels;
    CString problem;
    // The current images stay until the new ones have loaded.
    HBITMAP hBitmap = LoadFileImage(path, bitsPerPixel, readOnly, filePixels, problem);
    if (hBitmap == nullptr) {
        if (pstrProblem != nullptr && !problem.IsEmpty())
            pstrProblem->Format("The image file %s cannot be used: %s.", (LPCTSTR)path, (LPCTSTR)problem);
        return FALSE;
    }
    m_filePixels = std::move(filePixels);
    DropUnscaledUserImages();
    m_resourceIds.clear();
    m_resourceInstances.clear();
    m_resourceOffsets.clear();
    m_userImages = TRUE;
    m_userPath = path;
    m_readOnly = readOnly;
    m_modified = FALSE;
    m_bitsPerPixel = bitsPerPixel;
    m_imagesMirrored = FALSE;
    ReplaceImageBitmap(hBitmap);
    // ReplaceImageBitmap has already passed the new bitmap to the aliases, but with the old count.
    // Counting now corrects the number here and hands it on to them.
    RecountImages();
    // Shown as a reload shows them, and as the images appended to them.
    if (s_mirror)
        MirrorAll();
    return TRUE;
}

BOOL CZUDPToolBarImages::ReloadForColorChange()
{
    m_shadowColor = g_uiEnvironment.m_colorButtonShadow;
    if (m_alias)
        return FALSE;
    // A user strip changed since its file was read or written holds images
    // the file does not (drawn, edited, appended): reading the file again
    // would lose them.  It keeps its images, which its save writes.
    if (m_userImages && m_modified) {
        DropDerivedImages();
        RefreshAliases();
        return TRUE;
    }
    // A strip built in memory has nothing to reload from: it stays as it
    // is, with its rescale (undoing only the size would rescale it twice).
    if (!m_userImages && m_hImageBitmap != nullptr && m_resourceIds.empty())
        return TRUE;
    // What is loaded below comes at its own size, so the rescale is undone first; cells of the
    // scaled size would cut the images in the wrong places.
    ResetScale();
    if (m_userImages) {
        if (!LoadFromFile(m_userPath))
            return FALSE;
    } else if (!m_resourceIds.empty()) {
        std::vector<UINT> ids = m_resourceIds;
        std::vector<HINSTANCE> instances = m_resourceInstances;
        if (m_hImageBitmap != nullptr)
            ::DeleteObject(m_hImageBitmap);
        m_hImageBitmap = nullptr;
        m_imagesMirrored = FALSE;
        m_count = 0;
        m_resourceOffsets.clear();
        for (size_t i = 0; i < ids.size(); ++i) {
            int bitsPerPixel = 0;
            HBITMAP hBitmap = LoadResourceImage(MAKEINTRESOURCEA(ids[i]), instances[i], TRUE, bitsPerPixel);
            // A resource that no longer loads is skipped and gets no offset, so GetResourceOffset
            // answers -1 for it, and the images of the later ones move up.
            if (hBitmap == nullptr)
                continue;
            m_bitsPerPixel = std::max(m_bitsPerPixel, bitsPerPixel);
            int first = m_count;
            // Mirrored once below, for the whole strip.
            if (AppendBitmapInternal(hBitmap, FALSE, FALSE) >= 0)
                m_resourceOffsets[ids[i]] = first;
            ::DeleteObject(hBitmap);
        }
        // Each append marks the strip as modified. A strip just rebuilt from its resources holds
        // nothing that would need saving.
        m_modified = FALSE;
        RecountImages();
        if (s_mirror)
            MirrorAll();
    } else {
        return TRUE;
    }
    RecountImages();
    DropDerivedImages();
    // The reload brought the images back in colour, so a strip that was greyed is greyed again
    // with the percentage remembered from before.
    if (m_greyed)
        ConvertToGray(m_greyPercent);
    RefreshAliases();
    return TRUE;
}

// ---------------------------------------------------------------------------
// Building and editing

int CZUDPToolBarImages::AppendBitmap(HBITMAP hBitmap, BOOL bTakeBitDepth)
{
    // A user strip never grows past what its file may hold: a strip saved
    // wider would be refused at the next start, the user's earlier images
    // with it.  The bitmap takes as many cells as it is wide.
    if (m_userImages) {
        BITMAP added;
        if (!ReadBitmap(hBitmap, added))
            return -1;
        // On a rescaled strip a bitmap whose height is not the scaled one is taken to be at the
        // unscaled size and is counted in unscaled cells. AppendBitmapInternal tells the two apart
        // by the same test, and they have to stay alike.
        const int cx = IsScaled() && added.bmHeight != m_imageSize.cy && m_unscaledImageSize.cx > 0
                           ? m_unscaledImageSize.cx
                           : m_imageSize.cx;
        // Rounded up, so loose columns count as a cell: 40 pixels in cells of 16 need room for (40
        // + 15) / 16 = 3. A bitmap narrower than a cell needs room for one.
        if (cx <= 0 || !CanAddUserImages(std::max(1, int((added.bmWidth + cx - 1) / cx))))
            return -1;
    }
    return AppendBitmapInternal(hBitmap, bTakeBitDepth, TRUE);
}

CSize CZUDPToolBarImages::GetUserFileImageSize() const
{
    return m_hUnscaledUserBitmap != nullptr && m_unscaledImageSize.cx > 0 ? m_unscaledImageSize : m_imageSize;
}

int CZUDPToolBarImages::GetMaxUserImages() const
{
    // A negative answer means no limit, and CanAddUserImages reads it as room for whatever is
    // asked. The limit holds for strips that go to a file.
    if (!m_userImages)
        return -1;
    // Saving writes the unscaled twin when there is one, so the limit is worked out from its cells
    // and its height, not from those on the screen.
    const CSize cell = GetUserFileImageSize();
    // The file is as high as the strip it writes.
    int nHeight = cell.cy;
    BITMAP bm;
    if (ReadBitmap(m_hUnscaledUserBitmap != nullptr ? m_hUnscaledUserBitmap : m_hImageBitmap, bm))
        nHeight = std::max(nHeight, int(std::abs(bm.bmHeight)));
    if (cell.cx <= 0)
        return 0;
    return MaxImageFileWidth(nHeight) / cell.cx;
}

BOOL CZUDPToolBarImages::CanAddUserImages(int nCount) const
{
    const int nMax = GetMaxUserImages();
    // Written as a subtraction because m_count + nCount could overflow for a huge nCount. A full
    // strip has room for 0 images and not for 1.
    return nMax < 0 || (nCount >= 0 && m_count <= nMax - nCount);
}

int CZUDPToolBarImages::AppendBitmapInternal(HBITMAP hBitmap, BOOL bTakeBitDepth, BOOL bMirror)
{
    BITMAP added;
    if (m_alias || !ReadBitmap(hBitmap, added) || m_imageSize.cx <= 0)
        return -1;
    const BITMAP original = added;
    // hSource is what gets drawn and hTemporary the copy owned here, if mirroring or scaling needs
    // one. The caller's bitmap is never changed or deleted, and each way out from here on has to
    // delete hTemporary.
    HBITMAP hSource = hBitmap;
    HBITMAP hTemporary = nullptr;
    // Only the strip's whole cells are kept, and the bitmap goes in the
    // cell after its last image: columns past that image, or a user file
    // too low for one, hold no image (they were counted out), and a bitmap
    // put after them would straddle two cells or be cut to their height.
    const int cellsKept = m_count;
    const bool hadImages = cellsKept > 0 && m_hImageBitmap != nullptr;
    // Appended images are mirrored for a right-to-left layout; those of a
    // user strip as its images are, so that its file can be written back
    // unmirrored.
    const bool mirror = bMirror && (m_userImages && hadImages ? m_imagesMirrored : s_mirror);
    if (mirror) {
        hTemporary = CopyStripBitmap(hBitmap);
        if (hTemporary == nullptr || !MirrorBitmap(hTemporary, m_imageSize.cx)) {
            if (hTemporary != nullptr)
                ::DeleteObject(hTemporary);
            return -1;
        }
        hSource = hTemporary;
    }
    if (IsScaled() && added.bmHeight != m_imageSize.cy && m_unscaledImageSize.cx > 0) {
        // A helper strip takes the bitmap at the unscaled cell size and resamples it by this
        // strip's factor. Its bitmap is then taken over, and its handle is cleared so that its
        // destructor does not delete it. The size is read again, as the drawing below needs that
        // of the scaled bitmap.
        CZUDPToolBarImages scaled;
        scaled.m_imageSize = m_unscaledImageSize;
        scaled.m_transparentColor = m_transparentColor;
        scaled.m_bitsPerPixel = added.bmBitsPixel;
        if (scaled.AppendBitmapInternal(hSource, TRUE, FALSE) < 0 || !scaled.ResampleByScale(m_scale)) {
            if (hTemporary != nullptr)
                ::DeleteObject(hTemporary);
            return -1;
        }
        if (hTemporary != nullptr)
            ::DeleteObject(hTemporary);
        hTemporary = scaled.m_hImageBitmap;
        scaled.m_hImageBitmap = nullptr;
        hSource = hTemporary;
        ReadBitmap(hSource, added);
    }

    BITMAP old = {};
    const bool hasOld = hadImages && ReadBitmap(m_hImageBitmap, old);
    // Three images of 16 pixels in a bitmap 50 wide keep 48 columns, so the new images start at 48
    // and image 3 lies where index 3 looks for it.
    const int keptWidth = hasOld ? cellsKept * m_imageSize.cx : 0;
    int width = keptWidth + added.bmWidth;
    // The strip sets the height once it has images: a taller bitmap is cut at the bottom. The
    // first bitmap brings its own height.
    int height = hasOld ? old.bmHeight : added.bmHeight;
    const bool oldAlpha = hasOld && old.bmBitsPixel == 32;
    const bool addedAlpha = AreaCarriesAlpha(hSource, CRect(0, 0, added.bmWidth, added.bmHeight));
    // The strip keeps its depth unless asked to take the bitmap's; one that
    // has none yet (built only by appending) draws a bitmap with alpha by
    // its alpha.  The new bitmap holds 32 bits exactly when the strip is
    // drawn by alpha, so that a 24-bit user file is written back with 24.
    int depth = m_bitsPerPixel;
    if (bTakeBitDepth)
        depth = added.bmBitsPixel;
    else if (depth == 0 && addedAlpha)
        depth = 32;
    const bool alpha = depth == 32;
    HBITMAP hNew = CreateDib(width, height, alpha ? 32 : 24, nullptr);
    BOOL ok = hNew != nullptr;
    if (ok) {
        ScopedBitmapDC to(hNew);
        ok = to.IsValid();
        if (ok && hasOld) {
            ScopedBitmapDC from(m_hImageBitmap);
            ok = from.IsValid() && ::BitBlt(to.Dc(), 0, 0, keptWidth, height, from.Dc(), 0, 0, SRCCOPY);
        }
        if (ok) {
            ScopedBitmapDC from(hSource);
            ok = from.IsValid() &&
                 ::BitBlt(to.Dc(), width - added.bmWidth, 0, added.bmWidth, height, from.Dc(), 0, 0, SRCCOPY);
        }
    }
    if (hTemporary != nullptr)
        ::DeleteObject(hTemporary);
    if (!ok) {
        if (hNew != nullptr)
            ::DeleteObject(hNew);
        return -1;
    }
    ::GdiFlush();
    // Images the strip did not draw by alpha so far, and a bitmap without
    // alpha, are opaque, but for their pixels of the transparent colour:
    // they showed nothing there, and show nothing now that the strip is
    // drawn by alpha (an image keyed on magenta beside an icon with soft
    // edges, say).
    if (alpha && hasOld && (!oldAlpha || m_bitsPerPixel != 32))
        MakeOpaque(hNew, CRect(0, 0, keptWidth, height), m_transparentColor);
    if (alpha && !addedAlpha)
        MakeOpaque(hNew, CRect(width - added.bmWidth, 0, width, height), m_transparentColor);
    // Stored only now, because the test above compares the old depth with the new to tell whether
    // the earlier images were drawn by alpha so far.
    m_bitsPerPixel = depth;
    m_modified = TRUE;
    // The first images decide which way round the strip lies; for a user strip later ones follow
    // it, whatever the global setting is by then.
    if (!hadImages)
        m_imagesMirrored = mirror;
    ReplaceImageBitmap(hNew);
    RecountImages();
    // The file's images take the caller's bitmap as it is, unless it came
    // at the rescaled size (the rescaling above took it as one of the
    // unscaled size): then brought back to that.
    ChangeUnscaledUserImages([&](CZUDPToolBarImages& unscaled) {
        // The twin gets the same bMirror, and ChangeUnscaledUserImages has copied the mirror state
        // to it, so both bitmaps hold their images the same way round. m_imageSize here is the
        // scaled cell of this strip, not that of the twin.
        if (original.bmHeight != m_imageSize.cy) {
            unscaled.AppendBitmapInternal(hBitmap, FALSE, bMirror);
            return;
        }
        HBITMAP hUnscaled = UnscaledCopy(hBitmap, std::max<int>(1, original.bmWidth / m_imageSize.cx));
        if (hUnscaled != nullptr) {
            unscaled.AppendBitmapInternal(hUnscaled, FALSE, bMirror);
            ::DeleteObject(hUnscaled);
        }
    });
    return m_count - 1;
}

int CZUDPToolBarImages::AppendIcon(HICON hIcon, BOOL bAlpha)
{
    if (m_alias || hIcon == nullptr || !CanAddUserImages())
        return -1;
    // On a rescaled strip the icon is drawn at the unscaled size. AppendBitmap then scales it for
    // the screen and gives the twin the sharp original.
    CSize size = IsScaled() && m_unscaledImageSize.cx > 0 ? m_unscaledImageSize : m_imageSize;
    HBITMAP hCell = nullptr;
    void* bits = nullptr;
    if (bAlpha) {
        // The cell is cleared to zeros, so what the icon leaves out stays transparent.
        hCell = CreateDib(size.cx, size.cy, 32, &bits);
        if (hCell != nullptr)
            std::memset(bits, 0, size_t(size.cx) * size_t(size.cy) * 4);
    } else {
        // Drawn over the face, the icon is an opaque picture: one of 24 bits
        // says so.  On a bitmap compatible with a screen of 32 bits, drawing
        // the icon leaves its alpha bytes beside the face's 0, which the
        // strip would take for transparency.
        hCell = CreateDib(size.cx, size.cy, 24, &bits);
    }
    if (hCell == nullptr)
        return -1;
    {
        ScopedBitmapDC cell(hCell);
        if (!cell.IsValid()) {
            ::DeleteObject(hCell);
            return -1;
        }
        if (!bAlpha) {
            RECT whole = {0, 0, size.cx, size.cy};
            ::FillRect(cell.Dc(), &whole, static_cast<HBRUSH>(g_uiEnvironment.m_brushButtonFace.m_hObject));
        }
        ::DrawState(cell.Dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(hIcon), 0, 0, 0, size.cx, size.cy,
                    DST_ICON | DSS_NORMAL);
    }
    if (bAlpha) {
        // Set before AppendBitmap, so that the strip changes to 32 bits with this icon. Images it
        // held at a lower depth become opaque on the way, except for pixels of the transparent
        // colour.
        m_bitsPerPixel = 32;
        // Icons draw straight alpha; the strip holds premultiplied colour.
        ApplyAlphaToColors(hCell, TRUE);
    }
    int index = AppendBitmap(hCell);
    ::DeleteObject(hCell);
    return index;
}

BOOL CZUDPToolBarImages::ReplaceImage(int nIndex, HBITMAP hBitmap)
{
    BITMAP bm, strip;
    if (!m_userImages || m_alias || nIndex < 0 || nIndex >= m_count || !ReadBitmap(hBitmap, bm) ||
        !ReadBitmap(m_hImageBitmap, strip))
        return FALSE;
    {
        // The cell is overwritten where it lies, from the top left corner of hBitmap. The inner
        // block takes both bitmaps out of their DCs before the pixels are read and changed
        // directly.
        ScopedBitmapDC to(m_hImageBitmap), from(hBitmap);
        if (!to.IsValid() || !from.IsValid() ||
            !::BitBlt(to.Dc(), nIndex * m_imageSize.cx, 0, m_imageSize.cx, m_imageSize.cy, from.Dc(), 0, 0,
                      SRCCOPY))
            return FALSE;
    }
    ::GdiFlush();
    // A picture without alpha leaves zeros in the fourth byte, and in a 32-bit strip its cell
    // would be drawn as if transparent. Full alpha over this one cell prevents that; the
    // neighbours keep theirs.
    if (strip.bmBitsPixel == 32 && !AreaCarriesAlpha(hBitmap, CRect(CPoint(0, 0), m_imageSize)))
        MakeOpaque(m_hImageBitmap, CRect(CPoint(nIndex * m_imageSize.cx, 0), m_imageSize));
    ChangeUnscaledUserImages([&](CZUDPToolBarImages& unscaled) {
        HBITMAP hUnscaled = UnscaledCopy(hBitmap, 1);
        if (hUnscaled != nullptr) {
            // The twin is marked as a user strip and has no twin of its own, so this inner call
            // passes the check at the top and does not come back here.
            unscaled.ReplaceImage(nIndex, hUnscaled);
            ::DeleteObject(hUnscaled);
        }
    });
    m_modified = TRUE;
    DropDerivedImages();
    RefreshAliases();
    return TRUE;
}

void CZUDPToolBarImages::UseWholeBitmapAsImage()
{
    BITMAP bm;
    if (m_alias || !ReadBitmap(m_hImageBitmap, bm))
        return;
    // The cell becomes as large as the bitmap, so the count is 1 without counting. The derived
    // images are made at once here and do not wait for a pass.
    m_imageSize = CSize(bm.bmWidth, bm.bmHeight);
    m_count = 1;
    RebuildDerivedImage(FALSE);
    RebuildDerivedImage(TRUE);
    RefreshAliases();
}

void CZUDPToolBarImages::RecountImages()
{
    BITMAP bm;
    // Stays 0 when there is no bitmap or no cell width, which makes the index checks of the
    // drawing methods refuse each index.
    m_count = 0;
    // Whole cells only.  A user file is outside input: one lower than a
    // cell holds no image.  (A strip of the program's own bitmaps is
    // counted by its width, as its images are laid out.)
    if (m_imageSize.cx > 0 && ReadBitmap(m_hImageBitmap, bm) && (!m_userImages || bm.bmHeight >= m_imageSize.cy))
        m_count = bm.bmWidth / m_imageSize.cx;
    RefreshAliases();
}

void CZUDPToolBarImages::SetImageSize(CSize size)
{
    if (m_alias)
        return;
    // At least 1 by 1, since counting divides by the width. The pixels are not resampled: the same
    // bitmap is cut into cells of the new size, so 64 columns go from 4 images to 2 when the width
    // goes from 16 to 32.
    m_imageSize = CSize(std::max<int>(size.cx, 1), std::max<int>(size.cy, 1));
    RecountImages();
}

COLORREF CZUDPToolBarImages::SetTransparentColor(COLORREF colour)
{
    COLORREF previous = m_transparentColor;
    m_transparentColor = colour;
    return previous;
}

int CZUDPToolBarImages::GetResourceOffset(UINT nId) const
{
    auto it = m_resourceOffsets.find(nId);
    return it != m_resourceOffsets.end() ? it->second : -1;
}

HICON CZUDPToolBarImages::MakeIcon(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_count || m_hImageBitmap == nullptr)
        return nullptr;
    UINT flags;
    // A 32-bit strip carries its transparency in its alpha and needs no mask. The other depths get
    // a mask, which the image list makes from the transparent colour given further down.
    if (m_bitsPerPixel == 32)
        flags = ILC_COLOR32;
    else if (m_bitsPerPixel <= 4)
        flags = ILC_COLOR4 | ILC_MASK;
    else if (m_bitsPerPixel <= 8)
        flags = ILC_COLOR8 | ILC_MASK;
    else if (m_bitsPerPixel <= 16)
        flags = ILC_COLOR16 | ILC_MASK;
    else
        flags = ILC_COLOR24 | ILC_MASK;
    CImageList list;
    if (!list.Create(m_imageSize.cx, m_imageSize.cy, flags, 0, 0))
        return nullptr;
    CBitmap copy;
    // The image list gets a copy, because adding with a mask colour may change the bitmap it is
    // given. The local object deletes the copy at the end.
    if (!copy.Attach(CopyStripBitmap(m_hImageBitmap)))
        return nullptr;
    if (list.Add(&copy, m_transparentColor != kNone ? m_transparentColor : ButtonFace()) < 0)
        return nullptr;
    // The icon is a new one and belongs to the caller, who must destroy it.
    return list.ExtractIcon(nIndex);
}

BOOL CZUDPToolBarImages::PutImageOnClipboard(int nIndex)
{
    HBITMAP hCopy = nullptr;
    try {
        if (nIndex >= 0 && nIndex < m_count) {
            HDC screen = ::GetDC(nullptr);
            hCopy = ::CreateCompatibleBitmap(screen, m_imageSize.cx, m_imageSize.cy);
            ::ReleaseDC(nullptr, screen);
        }
        BOOL drawn = FALSE;
        if (hCopy != nullptr) {
            HDC memory = ::CreateCompatibleDC(nullptr);
            HGDIOBJ previous = memory != nullptr ? ::SelectObject(memory, hCopy) : nullptr;
            // The cell is filled with the button face before drawing, since a bitmap on the
            // clipboard has no transparency and would show whatever the new bitmap happened to
            // hold.
            if (previous != nullptr) {
                RECT whole = {0, 0, m_imageSize.cx, m_imageSize.cy};
                ::FillRect(memory, &whole, static_cast<HBRUSH>(g_uiEnvironment.m_brushButtonFace.m_hObject));
                CDC dc;
                dc.Attach(memory);
                CZUDPImageDrawState ds;
                if (BeginDrawing(ds)) {
                    drawn = RenderImage(&dc, 0, 0, nIndex);
                    FinishDrawing(ds);
                }
                dc.Detach();
                ::SelectObject(memory, previous);
            }
            if (memory != nullptr)
                ::DeleteDC(memory);
        }
        // The bitmap is out of its DC by now, as handing it over requires. After a success it is
        // not deleted here; after a failure it is, and the user is told.
        if (drawn && AfxClipboardPutBitmap(nullptr, hCopy))
            return TRUE;
        if (hCopy != nullptr)
            ::DeleteObject(hCopy);
        CString text;
        text.LoadString(IDS_ZUDP_CANNOT_COPY_BITMAP);
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        return FALSE;
    } catch (...) {
        CString text;
        text.LoadString(IDS_ZUDP_INTERNAL_ERROR);
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
}

BOOL CZUDPToolBarImages::SaveUserImages(LPCTSTR lpszPath)
{
    if (!m_userImages || m_hImageBitmap == nullptr || m_readOnly || m_alias)
        return FALSE;
    bool otherPath = lpszPath != nullptr && std::strcmp(lpszPath, m_userPath) != 0;
    // Nothing changed and the same path: the file already holds these images, so this counts as
    // saved without writing. Another path is written even when nothing changed.
    if (!m_modified && !otherPath)
        return TRUE;
    // A strip rescaled for the screen writes its images at the file's size,
    // and images shown mirrored as they were read or drawn.
    const bool unscaled = m_hUnscaledUserBitmap != nullptr;
    HBITMAP& hWritten = unscaled ? m_hUnscaledUserBitmap : m_hImageBitmap;
    const int nCellWidth = unscaled ? m_unscaledImageSize.cx : m_imageSize.cx;
    // The bitmap is turned to the file's direction, packed, and turned back. Mirroring twice gives
    // the same pixels, and the second turn comes before the test of the packed block, so the strip
    // on the screen is restored when packing fails too.
    if (m_imagesMirrored && !MirrorBitmap(hWritten, nCellWidth))
        return FALSE;
    HGLOBAL packed = BitmapToPackedDIB(hWritten);
    if (m_imagesMirrored)
        MirrorBitmap(hWritten, nCellWidth);
    if (packed == nullptr)
        return FALSE;
    // Works on the packed copy, so the strip keeps its premultiplied and mapped colours. It has to
    // come after the mirroring was undone, because the remembered file pixels are compared by
    // position.
    WritePixelsAsLoadReadsThem(packed);
    // A PNG file is written as one, so that it loads back with its alpha.
    const CString target = otherPath ? CString(lpszPath) : m_userPath;
    BOOL written = HasPngExtension(target) ? WritePngFile(target, packed) : WriteBitmapFile(target, packed);
    ::GlobalFree(packed);
    if (written)
        m_modified = FALSE;
    return written;
}

void CZUDPToolBarImages::WritePixelsAsLoadReadsThem(HGLOBAL hPackedDib) const
{
    const SIZE_T blockSize = ::GlobalSize(hPackedDib);
    BYTE* block = static_cast<BYTE*>(::GlobalLock(hPackedDib));
    if (block == nullptr)
        return;
    const BITMAPINFOHEADER* header = reinterpret_cast<const BITMAPINFOHEADER*>(block);
    const int bits = blockSize >= sizeof(BITMAPINFOHEADER) ? header->biBitCount : 0;
    const int width = bits != 0 ? int(header->biWidth) : 0;
    const int height = bits != 0 ? std::abs(int(header->biHeight)) : 0;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits take 15 bytes and a row is 16 long. The size
    // test that follows uses this to make sure the block really holds each row before it is
    // touched.
    const size_t stride = (size_t(width) * size_t(bits) / 8 + 3) & ~size_t(3);
    if ((bits != 24 && bits != 32) || header->biCompression != BI_RGB || width <= 0 ||
        blockSize < header->biSize + stride * size_t(height)) {
        ::GlobalUnlock(hPackedDib);
        return;
    }
    BYTE* pixels = block + header->biSize;  // no colour table above 8 bits
    const FilePixels& file = m_filePixels;
    // The remembered pixels help only at the same depth. Once a 24-bit strip has gone to 32 bits
    // its values carry alpha and cannot be compared with them.
    const bool sameFile = file.bitCount == bits;
    // A 32-bit file is premultiplied as it loads, unless it was taken as
    // premultiplied already; 24 bits get the classic colours mapped.
    const bool premultiplies = bits == 32 && (!sameFile || file.premultiplied);
    const bool mapsClassicColours = bits == 24 && m_mapTo3DColors && s_classicColors;
    const int bytes = bits / 8;
    for (int y = 0; y < height; ++y) {
        BYTE* row = pixels + size_t(header->biHeight > 0 ? height - 1 - y : y) * stride;
        for (int x = 0; x < width; ++x) {
            BYTE* p = row + size_t(x) * bytes;
            // For 24 bits only three bytes are copied in and the top one stays 0, as it is in the
            // remembered pixels, where the load masked it out.
            DWORD value = 0;
            std::memcpy(&value, p, bytes);
            const size_t i = size_t(y) * size_t(file.size.cx) + size_t(x);
            // The position is tested before taken[i] is read, because i means nothing outside the
            // file's own size, such as in images appended since. An unchanged pixel gets the
            // file's exact value back; a new one is turned into the value from which a load makes
            // the present one.
            if (sameFile && x < file.size.cx && y < file.size.cy && file.taken[i] == value)
                value = file.read[i];
            else if (premultiplies)
                value = StraightOfPremultiplied(value);
            else if (mapsClassicColours)
                value = SysColorToStdColor(value, TRUE);
            std::memcpy(p, &value, bytes);
        }
    }
    ::GlobalUnlock(hPackedDib);
}

HGLOBAL CZUDPToolBarImages::BitmapToPackedDIB(HBITMAP hBitmap, DWORD dwCompression)
{
    BITMAP bm;
    // BI_BITFIELDS would need three colour masks after the header, for which this block layout has
    // no place.
    if (dwCompression == BI_BITFIELDS || !ReadBitmap(hBitmap, bm))
        return nullptr;
    int bits = bm.bmPlanes * bm.bmBitsPixel;
    // The depth is rounded up to one that is written here, so a 16-bit bitmap is packed with 24
    // bits and needs neither masks nor a table.
    if (bits <= 1)
        bits = 1;
    else if (bits <= 4)
        bits = 4;
    else if (bits <= 8)
        bits = 8;
    else if (bits <= 24)
        bits = 24;
    else
        bits = 32;
    int colours = bits <= 8 ? (1 << bits) : 0;
    // GetDIBits writes the colour table right behind the header, so there must be room for the 256
    // entries of an 8-bit bitmap.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD table[256];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = bm.bmWidth;
    info.header.biHeight = bm.bmHeight;
    info.header.biPlanes = 1;
    info.header.biBitCount = WORD(bits);
    info.header.biCompression = dwCompression;

    HDC screen = ::GetDC(nullptr);
    HPALETTE oldPalette = ::SelectPalette(screen, static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE)), FALSE);
    ::RealizePalette(screen);
    HGLOBAL block = nullptr;
    // With no buffer given this call just fills in the header, biSizeImage among it; the pixels
    // are fetched by the second call, once the block has been allocated.
    if (::GetDIBits(screen, hBitmap, 0, UINT(bm.bmHeight), nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                    DIB_RGB_COLORS)) {
        unsigned long long imageSize = info.header.biSizeImage;
        if (imageSize == 0) {
            // Used when the system leaves the size at 0. A row is rounded up to 32 bits: 5 pixels
            // of 24 bits are (120 + 31) / 32 * 4 = 16 bytes. The 64-bit type keeps a huge bitmap
            // from wrapping before the limit is tested, and compressed data gets half as much
            // again.
            imageSize = ((unsigned long long)bits * unsigned(bm.bmWidth) + 31) / 32 * 4 * unsigned(bm.bmHeight);
            if (dwCompression != BI_RGB)
                imageSize = imageSize * 3 / 2;
        }
        size_t headerBytes = sizeof(BITMAPINFOHEADER) + size_t(colours) * sizeof(RGBQUAD);
        if (imageSize < (1ull << 31))
            block = ::GlobalAlloc(GHND, headerBytes + size_t(imageSize));
        BYTE* target = block != nullptr ? static_cast<BYTE*>(::GlobalLock(block)) : nullptr;
        if (target != nullptr) {
            info.header.biSizeImage = DWORD(imageSize);
            // The header goes in with its colour table, and the second GetDIBits then writes
            // through the copy, so header, table and pixels lie in one block. The caller frees it
            // with GlobalFree.
            std::memcpy(target, &info, headerBytes);
            BITMAPINFO* header = reinterpret_cast<BITMAPINFO*>(target);
            BOOL ok = ::GetDIBits(screen, hBitmap, 0, UINT(bm.bmHeight), target + headerBytes, header,
                                  DIB_RGB_COLORS) != 0;
            // The file holds the classic colours, whatever the system's are.
            for (int i = 0; ok && i < colours; ++i) {
                // Table entries are RGBQUADs with blue in the lowest byte, hence the TRUE for the
                // swapped order. Deeper bitmaps have no table, and their pixels are left to
                // WritePixelsAsLoadReadsThem.
                DWORD* entry = reinterpret_cast<DWORD*>(&header->bmiColors[i]);
                *entry = SysColorToStdColor(*entry & 0x00FFFFFF, TRUE);
            }
            ::GlobalUnlock(block);
            if (!ok) {
                ::GlobalFree(block);
                block = nullptr;
            }
        } else if (block != nullptr) {
            ::GlobalFree(block);
            block = nullptr;
        }
    }
    ::SelectPalette(screen, oldPalette, FALSE);
    ::ReleaseDC(nullptr, screen);
    return block;
}

BOOL CZUDPToolBarImages::WriteBitmapFile(LPCTSTR lpszPath, HGLOBAL hPackedDib)
{
    if (lpszPath == nullptr || *lpszPath == '\0' || hPackedDib == nullptr)
        return FALSE;
    SIZE_T blockSize = ::GlobalSize(hPackedDib);
    const BYTE* block = static_cast<const BYTE*>(::GlobalLock(hPackedDib));
    if (block == nullptr)
        return FALSE;
    if (blockSize < sizeof(BITMAPINFOHEADER) || blockSize > 0x7FFFFFF0u) {
        ::GlobalUnlock(hPackedDib);
        return FALSE;
    }
    const BITMAPINFOHEADER* header = reinterpret_cast<const BITMAPINFOHEADER*>(block);
    // A colour count of 0 in the header means the full table for the depth: 4 bits give 16
    // entries.
    DWORD colours = header->biBitCount <= 8 ? (header->biClrUsed != 0 ? header->biClrUsed : 1u << header->biBitCount)
                                            : 0;
    BITMAPFILEHEADER fileHeader = {};
    fileHeader.bfType = 0x4D42;  // "BM"
    fileHeader.bfSize = DWORD(blockSize + sizeof(BITMAPFILEHEADER));
    // The pixels begin after both headers and the table: at 14 + 40 = 54 for 24 bits, and at 54 +
    // 1024 = 1078 for 8 bits with 256 colours.
    fileHeader.bfOffBits = DWORD(sizeof(BITMAPFILEHEADER) + header->biSize + colours * sizeof(RGBQUAD));

    const BOOL ok =
        WriteFileReplacingOld(lpszPath, {{&fileHeader, DWORD(sizeof(fileHeader))}, {block, DWORD(blockSize)}});
    ::GlobalUnlock(hPackedDib);
    return ok;
}

BOOL CZUDPToolBarImages::WritePngFile(LPCTSTR lpszPath, HGLOBAL hPackedDib)
{
    if (lpszPath == nullptr || *lpszPath == '\0' || hPackedDib == nullptr)
        return FALSE;
    const SIZE_T blockSize = ::GlobalSize(hPackedDib);
    const BYTE* block = static_cast<const BYTE*>(::GlobalLock(hPackedDib));
    if (block == nullptr)
        return FALSE;
    const BITMAPINFOHEADER* header = reinterpret_cast<const BITMAPINFOHEADER*>(block);
    const int bits = blockSize >= sizeof(BITMAPINFOHEADER) ? header->biBitCount : 0;
    const int width = bits != 0 ? int(header->biWidth) : 0;
    const int height = bits != 0 ? std::abs(int(header->biHeight)) : 0;
    const size_t stride = (size_t(width) * size_t(bits) / 8 + 3) & ~size_t(3);
    if ((bits != 24 && bits != 32) || header->biCompression != BI_RGB || width <= 0 || height <= 0 ||
        blockSize < header->biSize + stride * size_t(height)) {
        ::GlobalUnlock(hPackedDib);
        return FALSE;
    }
    // Rows from the top, each led by its filter byte (none); RGB or RGBA.
    const BYTE* pixels = block + header->biSize;
    const int bytes = bits / 8;
    std::string raw;
    raw.reserve(size_t(height) * (size_t(width) * bytes + 1));
    for (int y = 0; y < height; ++y) {
        const BYTE* row = pixels + size_t(header->biHeight > 0 ? height - 1 - y : y) * stride;
        raw.push_back('\0');
        for (int x = 0; x < width; ++x, row += bytes) {
            // A DIB holds blue, green, red, while PNG wants red first. The alpha goes out as it
            // stands; SaveUserImages has already turned the colours to what a load expects.
            raw.push_back(char(row[2]));
            raw.push_back(char(row[1]));
            raw.push_back(char(row[0]));
            if (bytes == 4)
                raw.push_back(char(row[3]));
        }
    }
    ::GlobalUnlock(hPackedDib);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string imageHeader;
    PutBigEndian(imageHeader, uint32_t(width));
    PutBigEndian(imageHeader, uint32_t(height));
    // Eight bits a channel and colour type 6 for RGBA or 2 for RGB, then the standard compression
    // and filter methods and no interlace. The length 5 is spelled out because the text contains
    // zero bytes, at the first of which a plain string would end.
    imageHeader += std::string(bytes == 4 ? "\x08\x06\x00\x00\x00" : "\x08\x02\x00\x00\x00", 5);
    PutPngChunk(png, "IHDR", imageHeader);
    PutPngChunk(png, "IDAT", StoredZlibStream(raw));
    PutPngChunk(png, "IEND", std::string());
    if (png.size() > 0x7FFFFFF0u)
        return FALSE;
    return WriteFileReplacingOld(lpszPath, {{png.data(), DWORD(png.size())}});
}

HRGN CZUDPToolBarImages::RegionFromBitmap(HBITMAP hBitmap, COLORREF clrTransparent)
{
    BITMAP bm;
    if (!ReadBitmap(hBitmap, bm))
        return nullptr;
    // A 32-bit copy lets the rows be read as DWORDs whatever the bitmap's depth. The alpha byte is
    // masked out of each comparison, so colour alone decides what is transparent.
    HBITMAP hCopy = CopyTo32(hBitmap);
    if (hCopy == nullptr)
        return nullptr;
    DIBSECTION ds;
    ReadDibSection(hCopy, ds);
    DWORD key = RgbQuadOfColor(clrTransparent);
    // One rectangle per run of kept pixels in a row.
    std::vector<RECT> runs;
    for (int y = 0; y < bm.bmHeight; ++y) {
        const DWORD* row = reinterpret_cast<const DWORD*>(DibRow(ds, y));
        int x = 0;
        // The first inner loop skips transparent pixels and the second runs to the end of the kept
        // ones. In a row 12 wide whose pixels 4 to 9 are kept, this gives one rectangle from 4 to
        // 10, as the right edge is exclusive.
        while (x < bm.bmWidth) {
            while (x < bm.bmWidth && (row[x] & 0x00FFFFFF) == key)
                ++x;
            int start = x;
            while (x < bm.bmWidth && (row[x] & 0x00FFFFFF) != key)
                ++x;
            if (x > start)
                runs.push_back(RECT{start, y, x, y + 1});
        }
    }
    ::DeleteObject(hCopy);
    std::vector<BYTE> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
    RGNDATA* region = reinterpret_cast<RGNDATA*>(data.data());
    region->rdh.dwSize = sizeof(RGNDATAHEADER);
    region->rdh.iType = RDH_RECTANGLES;
    region->rdh.nCount = DWORD(runs.size());
    region->rdh.nRgnSize = DWORD(runs.size() * sizeof(RECT));
    region->rdh.rcBound = RECT{0, 0, bm.bmWidth, bm.bmHeight};
    if (!runs.empty())
        std::memcpy(region->Buffer, runs.data(), runs.size() * sizeof(RECT));
    // A bitmap that is transparent all over gives an empty region, not null, so the caller can
    // tell it from a failure. The region belongs to the caller.
    if (runs.empty())
        return ::CreateRectRgn(0, 0, 0, 0);
    return ::ExtCreateRegion(nullptr, DWORD(data.size()), region);
}

BOOL CZUDPToolBarImages::CarriesAlpha(HBITMAP hBitmap)
{
    BITMAP bm;
    return ReadBitmap(hBitmap, bm) && AreaCarriesAlpha(hBitmap, CRect(0, 0, bm.bmWidth, bm.bmHeight));
}

BOOL CZUDPToolBarImages::IconCarriesAlpha(HICON hIcon)
{
    ICONINFO info = {};
    if (hIcon == nullptr || !::GetIconInfo(hIcon, &info))
        return FALSE;
    BITMAP bm;
    bool alpha = false;
    if (ReadBitmap(info.hbmColor, bm) && bm.bmBitsPixel == 32) {
        const std::vector<DWORD> pixels = ReadPixels32(info.hbmColor);
        // One pixel with alpha is enough. Unlike AreaCarriesAlpha, an image of nothing but zeros
        // counts as having none here, since such an icon takes its shape from its mask.
        alpha = std::any_of(pixels.begin(), pixels.end(), [](DWORD pixel) { return (pixel & 0xFF000000u) != 0; });
    }
    // GetIconInfo hands over copies of the icon's bitmaps.
    if (info.hbmColor != nullptr)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr)
        ::DeleteObject(info.hbmMask);
    return alpha;
}

BOOL CZUDPToolBarImages::OSSupportsAlpha() { return g_uiEnvironment.m_layeredWindowsAvailable; }

COLORREF CZUDPToolBarImages::EffectiveTransparentColor() const
{
    // A strip drawn by alpha has no key colour. BeginDrawing uses this to skip the private
    // surface, and BuildMonoMask to fall back on the button face.
    return (m_bitsPerPixel == 32 && HasAlphaBlend()) ? kNone : m_transparentColor;
}

// ---------------------------------------------------------------------------
// Colour transforms

COLORREF CZUDPToolBarImages::StdColorToSysColor(COLORREF colour, BOOL bRGBQuad)
{
    // The table is in COLORREF order, so a colour in RGBQUAD order is swapped on the way in and
    // the answer swapped back. A colour that is not one of the four comes back as it was given.
    COLORREF plain = bRGBQuad ? SwapRedBlue(colour) : colour;
    for (const ClassicColor& entry : kClassicColors) {
        if (plain == entry.classic) {
            COLORREF system = g_uiEnvironment.GetSysColorCached(entry.sysIndex);
            return bRGBQuad ? SwapRedBlue(system) : system;
        }
    }
    return colour;
}

COLORREF CZUDPToolBarImages::SysColorToStdColor(COLORREF colour, BOOL bRGBQuad)
{
    COLORREF plain = bRGBQuad ? SwapRedBlue(colour) : colour;
    for (const ClassicColor& entry : kClassicColors) {
        if (plain == g_uiEnvironment.GetSysColorCached(entry.sysIndex))
            return bRGBQuad ? SwapRedBlue(entry.classic) : entry.classic;
    }
    return colour;
}

COLORREF CZUDPToolBarImages::TintGreyFrom3DFace(COLORREF colour)
{
    int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    // Channels more than 10 apart are a real colour and stay. Greys shade the bar's face around
    // 192 as the neutral level: 192 gives the factor 1, 224 gives about 1.13 and 128 about 0.75.
    if (std::abs(r - g) > 10 || std::abs(g - b) > 10 || std::abs(r - b) > 10)
        return colour;
    return CZUDPColorArithmetic::MultiplyColorChannels(g_uiEnvironment.m_colorBarFace, (r - 192) / 255.0 + 1.0,
                                                       (g - 192) / 255.0 + 1.0, (b - 192) / 255.0 + 1.0);
}

BOOL CZUDPToolBarImages::MapBitmapColors(HBITMAP& hBitmap, BOOL bRGBQuad, COLORREF clrFrom, COLORREF clrTo)
{
    BITMAP bm;
    // On success the bitmap passed in is deleted and hBitmap is the mapped copy, so no other
    // variable may still hold the old handle. On failure the bitmap and the handle are untouched.
    // A clrFrom without a clrTo is refused.
    if (!ReadBitmap(hBitmap, bm) || (clrFrom != kNone && clrTo == kNone))
        return FALSE;
    if (bRGBQuad && clrFrom != kNone) {
        clrFrom = SwapRedBlue(clrFrom);
        clrTo = SwapRedBlue(clrTo);
    }
    const bool alpha = bm.bmBitsPixel == 32;
    HBITMAP hCopy = nullptr;
    DIBSECTION ds;
    // A 32-bit bitmap is copied with its alpha. Other depths are converted to 24 bits, so the loop
    // below has its three colour bytes at hand without a colour table.
    if (alpha) {
        hCopy = CopyStripBitmap(hBitmap);
        if (hCopy == nullptr || !ReadDibSection(hCopy, ds)) {
            if (hCopy != nullptr)
                ::DeleteObject(hCopy);
            return FALSE;
        }
    } else {
        void* bits = nullptr;
        hCopy = CreateDib(bm.bmWidth, bm.bmHeight, 24, &bits);
        bool copied = false;
        if (hCopy != nullptr) {
            BITMAPINFO info = {};
            info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            info.bmiHeader.biWidth = bm.bmWidth;
            info.bmiHeader.biHeight = bm.bmHeight;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 24;
            info.bmiHeader.biCompression = BI_RGB;
            HDC screen = ::GetDC(nullptr);
            copied = ::GetDIBits(screen, hBitmap, 0, UINT(bm.bmHeight), bits, &info, DIB_RGB_COLORS) == bm.bmHeight;
            ::ReleaseDC(nullptr, screen);
        }
        if (!copied || !ReadDibSection(hCopy, ds)) {
            if (hCopy != nullptr)
                ::DeleteObject(hCopy);
            return FALSE;
        }
    }
    // With the classic colours switched off, 24-bit images have their greys shaded from the bar's
    // face; other images have the four classic colours swapped for the system's. Both apply only
    // when no single colour to replace was given.
    const bool tint = bm.bmBitsPixel == 24 && !s_classicColors;
    const int step = alpha ? 4 : 3;
    for (int y = 0; y < bm.bmHeight; ++y) {
        BYTE* p = DibRow(ds, y);
        for (int x = 0; x < bm.bmWidth; ++x, p += step) {
            COLORREF colour = RGB(p[2], p[1], p[0]);
            COLORREF mapped;
            if (clrFrom == kNone)
                mapped = tint ? TintGreyFrom3DFace(colour) : StdColorToSysColor(colour);
            else
                mapped = colour == clrFrom ? clrTo : colour;
            if (mapped != colour) {
                p[0] = GetBValue(mapped);
                p[1] = GetGValue(mapped);
                p[2] = GetRValue(mapped);
            }
        }
    }
    ::DeleteObject(hBitmap);
    hBitmap = hCopy;
    return TRUE;
}

BOOL CZUDPToolBarImages::MapColors(COLORREF clrFrom, COLORREF clrTo)
{
    if (m_alias || m_hImageBitmap == nullptr)
        return FALSE;
    // MapBitmapColors deletes the bitmap it is given, and so does ReplaceImageBitmap with the
    // strip's. Working on a copy gives each its own to delete, and a failure leaves the strip as
    // it was.
    HBITMAP hBitmap = CopyStripBitmap(m_hImageBitmap);
    if (hBitmap == nullptr)
        return FALSE;
    if (!MapBitmapColors(hBitmap, FALSE, clrFrom, clrTo)) {
        ::DeleteObject(hBitmap);
        return FALSE;
    }
    ReplaceImageBitmap(hBitmap);
    return TRUE;
}

BOOL CZUDPToolBarImages::RetintByHue(COLORREF clrFrom, COLORREF clrTo)
{
    if (m_alias || m_hImageBitmap == nullptr)
        return FALSE;
    double h1, s1, l1, h2, s2, l2;
    CZUDPColorArithmetic::RgbToHlsUnitHue(clrFrom, &h1, &s1, &l1);
    CZUDPColorArithmetic::RgbToHlsUnitHue(clrTo, &h2, &s2, &l2);
    // The distance from one colour to the other in hue, saturation and lightness. The same step is
    // applied to each pixel near the first colour, so shades of it become the matching shades of
    // the second.
    const double dH = h2 - h1, dS = s2 - s1, dL = l2 - l1;
    const COLORREF key = m_transparentColor != kNone ? m_transparentColor : ButtonFace();
    // The new colour of one pixel, or the pixel itself when it stays.
    auto retintOne = [&](COLORREF colour) -> COLORREF {
        double h, s, l;
        CZUDPColorArithmetic::RgbToHlsUnitHue(colour, &h, &s, &l);
        // Only hues less than a fifth of a turn from clrFrom's are moved; the other colours in the
        // image stay.
        if (std::fabs(h1 - h) >= 0.2)
            return colour;
        // Hue is a fraction of a turn: wrap it, never clamp it.
        double hue = h + dH;
        // Subtracting the floor wraps in both directions: 1.2 becomes 0.2 and -0.1 becomes 0.9.
        // The test after it catches a tiny negative value that rounds up to exactly 1.
        hue -= std::floor(hue);
        if (hue >= 1.0)
            hue = 0.0;
        double saturation = std::min(1.0, std::max(0.0, s + dS));
        double lightness = h2 > 0.5 ? l : std::min(1.0, std::max(0.0, l + dL));
        return CZUDPColorArithmetic::HlsToRgbUnitHue(hue, lightness, saturation);
    };
    // Images repeat their colours: recent answers are kept by colour.
    struct CacheEntry {
        COLORREF from = kNone, to = kNone;
    };
    std::vector<CacheEntry> cache(1024);
    auto retint = [&](COLORREF colour) -> COLORREF {
        if (colour == key)
            return colour;
        // The product wraps at 32 bits and its top ten bits give an index from 0 to 1023. Two
        // colours that share an entry overwrite each other, which costs a new calculation but
        // cannot give a wrong answer, as the colour is compared. Unused entries hold kNone, which
        // no pixel equals.
        CacheEntry& entry = cache[(colour * 2654435761u) >> 22];
        if (entry.from != colour) {
            entry.from = colour;
            entry.to = retintOne(colour);
        }
        return entry.to;
    };

    BITMAP bm;
    ReadBitmap(m_hImageBitmap, bm);
    DIBSECTION ds;
    // From 24 bits up the pixels are changed where they lie, so the handle stays and the derived
    // images are dropped by hand further down. The lower depths work on a copy and leave that to
    // ReplaceImageBitmap.
    if (m_bitsPerPixel >= 24 || bm.bmBitsPixel >= 24) {
        if (!ReadDibSection(m_hImageBitmap, ds) || ds.dsBm.bmBitsPixel < 24)
            return FALSE;
        ::GdiFlush();
        const bool alpha = ds.dsBm.bmBitsPixel == 32;
        for (int y = 0; y < ds.dsBm.bmHeight; ++y) {
            BYTE* p = DibRow(ds, y);
            for (int x = 0; x < ds.dsBm.bmWidth; ++x, p += alpha ? 4 : 3) {
                if (!alpha) {
                    COLORREF colour = RGB(p[2], p[1], p[0]);
                    COLORREF mapped = retint(colour);
                    p[0] = GetBValue(mapped);
                    p[1] = GetGValue(mapped);
                    p[2] = GetRValue(mapped);
                    continue;
                }
                int a = p[3];
                if (a == 0)
                    continue;
                auto straight = [a](int c) { return std::min(255, c * 255 / a); };
                COLORREF colour = RGB(straight(p[2]), straight(p[1]), straight(p[0]));
                COLORREF mapped = retint(colour);
                // Skipped to avoid a rounding loss: 64 at alpha 128 divides to 127 and would
                // multiply back to 63, darkening pixels that were not meant to change.
                if (mapped == colour)
                    continue;
                p[0] = BYTE(GetBValue(mapped) * a / 255);
                p[1] = BYTE(GetGValue(mapped) * a / 255);
                p[2] = BYTE(GetRValue(mapped) * a / 255);
            }
        }
        DropDerivedImages();
        RefreshAliases();
        return TRUE;
    }
    // For lower depths each pixel goes through GDI, which finds the nearest colour the bitmap can
    // hold. It is slow, but the strips are small and the cache spares most of the colour
    // arithmetic.
    HBITMAP hCopy = CloneBitmap(m_hImageBitmap);
    if (hCopy == nullptr)
        return FALSE;
    {
        ScopedBitmapDC copy(hCopy);
        if (!copy.IsValid()) {
            ::DeleteObject(hCopy);
            return FALSE;
        }
        for (int y = 0; y < bm.bmHeight; ++y)
            for (int x = 0; x < bm.bmWidth; ++x) {
                COLORREF colour = ::GetPixel(copy.Dc(), x, y);
                COLORREF mapped = retint(colour);
                if (mapped != colour)
                    ::SetPixel(copy.Dc(), x, y, mapped);
            }
    }
    ReplaceImageBitmap(hCopy);
    return TRUE;
}

BOOL CZUDPToolBarImages::ConvertToGray(int nPercent)
{
    if (m_alias)
        return FALSE;
    // Noted even if there are no images yet or the screen has too few colours, so that
    // ReloadForColorChange can grey what it loads later.
    m_greyed = TRUE;
    m_greyPercent = nPercent;
    if (m_hImageBitmap == nullptr || ScreenDepth() <= 8 || g_uiEnvironment.m_is9x)
        return TRUE;
    // A strip that already is a 32-bit DIB section is greyed where it is.
    DIBSECTION ds;
    const bool inPlace = ReadDibSection(m_hImageBitmap, ds) && ds.dsBm.bmBitsPixel == 32;
    HBITMAP hDib = inPlace ? m_hImageBitmap : CopyTo32(m_hImageBitmap);
    if (hDib == nullptr || !ReadDibSection(hDib, ds)) {
        if (hDib != nullptr && !inPlace)
            ::DeleteObject(hDib);
        return FALSE;
    }
    ::GdiFlush();
    // A percentage below 1 asks for the default of 130.
    const int percent = nPercent < 1 ? 130 : nPercent;
    if (m_bitsPerPixel == 32 && HasAlphaBlend()) {
        const double factor = percent / 100.0;
        // The scaled grey of every lightness, once.
        BYTE scaledGrey[256];
        for (int grey = 0; grey < 256; ++grey)
            scaledGrey[grey] = GetRValue(CZUDPColorArithmetic::MultiplyColorChannels(RGB(grey, grey, grey), factor, factor, factor));
        for (int y = 0; y < ds.dsBm.bmHeight; ++y) {
            BYTE* p = DibRow(ds, y);
            for (int x = 0; x < ds.dsBm.bmWidth; ++x, p += 4) {
                int a = p[3];
                if (a == 0)
                    continue;
                // The lightness of the pixel's own (straight) colour, so that
                // a translucent pixel is not darkened twice by its alpha:
                // (max + min) / 2 of the channels.
                int high = std::max<int>(p[0], std::max<int>(p[1], p[2]));
                int low = std::min<int>(p[0], std::min<int>(p[1], p[2]));
                // Premultiplied channels are divided by alpha before the grey is looked up and the
                // result is multiplied by it again, so the pixel stays premultiplied and keeps its
                // cover. Opaque pixels need neither step: channels 200, 100 and 50 give the
                // lightness (200 + 50) / 2 = 125.
                if (a != 255) {
                    high = std::min(255, high * 255 / a);
                    low = std::min(255, low * 255 / a);
                }
                BYTE value = BYTE(scaledGrey[(high + low) / 2] * a / 255);
                p[0] = p[1] = p[2] = value;
            }
        }
    } else {
        // Strips that are not drawn by alpha are greyed by the draw manager, which is given the
        // key colour along with the percentage.
        const BOOL drawn = DrawThroughManager(hDib, [&](CZUDPDrawManager& manager) {
            manager.GrayRect(CRect(0, 0, ds.dsBm.bmWidth, ds.dsBm.bmHeight), percent,
                             m_transparentColor != kNone ? m_transparentColor : ButtonFace());
        });
        if (!drawn) {
            if (!inPlace)
                ::DeleteObject(hDib);
            return FALSE;
        }
    }
    if (!inPlace) {
        HBITMAP hOld = m_hImageBitmap;
        m_hImageBitmap = hDib;
        if (hOld != nullptr)
            ::DeleteObject(hOld);
    }
    DropDerivedImages();
    RefreshAliases();
    return TRUE;
}

BOOL CZUDPToolBarImages::RebuildDerivedImage(BOOL bShadow)
{
    HBITMAP& derived = bShadow ? m_hShadowBitmap : m_hLightBitmap;
    // A light image is made for strips of 1 to 4 bits, or for deeper ones where
    // m_lightForAllDepths asks for it. Otherwise an old one is deleted and FALSE says there is
    // none.
    if (!bShadow && !((m_bitsPerPixel >= 1 && m_bitsPerPixel <= 4) || (m_bitsPerPixel > 0 && m_lightForAllDepths))) {
        if (derived != nullptr)
            ::DeleteObject(derived);
        derived = nullptr;
        return FALSE;
    }
    // The old copy is overwritten when it fits, else replaced.
    HBITMAP hOld = derived;
    // The member is emptied before the work starts and set at the very end, so each way out leaves
    // either a finished image or none. hOld has to be reused or deleted on all of them.
    derived = nullptr;
    // Without images or enough colours no derived image is made, and that counts as success with a
    // null handle.
    if (m_hImageBitmap == nullptr || ScreenDepth() <= 8 || g_uiEnvironment.m_is9x) {
        if (hOld != nullptr)
            ::DeleteObject(hOld);
        return TRUE;
    }
    HBITMAP hDib = CopyTo32Reusing(m_hImageBitmap, hOld);
    if (hOld != nullptr && hDib != hOld)
        ::DeleteObject(hOld);
    DIBSECTION ds;
    if (hDib == nullptr || !ReadDibSection(hDib, ds)) {
        if (hDib != nullptr)
            ::DeleteObject(hDib);
        return FALSE;
    }
    if (bShadow) {
        const bool perPixelAlpha = m_bitsPerPixel == 32 && HasAlphaBlend();
        const COLORREF background = m_transparentColor != kNone ? m_transparentColor : ButtonFace();
        const COLORREF shadow = CZUDPColorArithmetic::ScaleColorPercent(ZUDPImageShadowColor(), 67);
        for (int y = 0; y < ds.dsBm.bmHeight; ++y) {
            DWORD* row = reinterpret_cast<DWORD*>(DibRow(ds, y));
            for (int x = 0; x < ds.dsBm.bmWidth; ++x) {
                if (perPixelAlpha) {
                    // Transparent pixels stay; the others keep their cover.
                    DWORD a = row[x] >> 24;
                    // The shadow colour is premultiplied by the pixel's own alpha: a channel of
                    // 100 at alpha 128 is stored as 50. Soft edges therefore stay soft in the
                    // shadow.
                    if (a != 0)
                        row[x] = (a << 24) | ((GetRValue(shadow) * a / 255) << 16) |
                                 ((GetGValue(shadow) * a / 255) << 8) | (GetBValue(shadow) * a / 255);
                } else if ((row[x] & 0x00FFFFFF) != RgbQuadOfColor(background)) {
                    // Without alpha a pixel is either the background, which stays, or part of the
                    // image, which becomes opaque shadow.
                    row[x] = 0xFF000000u | RgbQuadOfColor(shadow);
                }
            }
        }
    } else {
        const BOOL drawn = DrawThroughManager(hDib, [&](CZUDPDrawManager& manager) {
            manager.TintRect(CRect(0, 0, ds.dsBm.bmWidth, ds.dsBm.bmHeight), m_lightPercent,
                             m_transparentColor != kNone ? m_transparentColor : ButtonFace(), 0, kNone);
        });
        if (!drawn) {
            ::DeleteObject(hDib);
            return FALSE;
        }
    }
    derived = hDib;
    return TRUE;
}

BOOL CZUDPToolBarImages::ApplyAlphaToColors(HBITMAP hBitmap, BOOL bCheckFirst)
{
    DIBSECTION ds;
    if (!ReadDibSection(hBitmap, ds) || ds.dsBm.bmBitsPixel != 32)
        return FALSE;
    ::GdiFlush();
    // Multiplying is not repeatable: 200 at alpha 128 becomes 100, and a second time 50. With the
    // check on, an image in which no colour exceeds its alpha is taken as done already and left
    // alone, so calling this again on its own result does no harm.
    if (bCheckFirst) {
        bool premultiplied = true;
        for (int y = 0; y < ds.dsBm.bmHeight && premultiplied; ++y) {
            const BYTE* p = DibRow(ds, y);
            for (int x = 0; x < ds.dsBm.bmWidth; ++x, p += 4)
                if (p[0] > p[3] || p[1] > p[3] || p[2] > p[3]) {
                    premultiplied = false;
                    break;
                }
        }
        if (premultiplied)
            return TRUE;
    }
    for (int y = 0; y < ds.dsBm.bmHeight; ++y) {
        BYTE* p = DibRow(ds, y);
        for (int x = 0; x < ds.dsBm.bmWidth; ++x, p += 4) {
            // Integer division rounds down, which StraightOfPremultiplied counts on when it undoes
            // this. Opaque pixels come out unchanged, and alpha 0 turns the colour to 0.
            int a = p[3];
            p[0] = BYTE(p[0] * a / 255);
            p[1] = BYTE(p[1] * a / 255);
            p[2] = BYTE(p[2] * a / 255);
        }
    }
    return TRUE;
}

BOOL CZUDPToolBarImages::PremultiplyLoaded() { return ApplyAlphaToColors(m_hImageBitmap, m_premultipliedCheck); }

void CZUDPToolBarImages::FillLightRect(CDC* pDC, const CRect& rect)
{
    if (pDC == nullptr)
        return;
    // On glass the alpha byte counts, and a plain GDI fill leaves it 0, which would show as
    // transparent, so the box is drawn by the draw manager. That needs one colour: the brush's own
    // if it is solid, else the light colour of the environment.
    if (g_drawingOnGlass) {
        LOGBRUSH brush = {};
        COLORREF colour = g_uiEnvironment.m_colorLight;
        if (g_uiEnvironment.m_brushLight.GetLogBrush(&brush) && brush.lbStyle == BS_SOLID)
            colour = brush.lbColor;
        CZUDPDrawManager manager(*pDC);
        manager.DrawBox(rect, colour, kNone);
        return;
    }
    ::FillRect(pDC->GetSafeHdc(), &rect, static_cast<HBRUSH>(g_uiEnvironment.m_brushLight.m_hObject));
}

void CZUDPToolBarImages::SetMirrorImages(BOOL bMirror) { s_mirror = bMirror; }

BOOL CZUDPToolBarImages::MirrorBitmap(HBITMAP& hBitmap, int nImageWidth)
{
    // No bitmap counts as done, so callers need not test for one first. The handle is taken by
    // reference to share a signature with the vertical flip; it is not replaced.
    if (hBitmap == nullptr)
        return TRUE;
    BITMAP bm;
    if (!ReadBitmap(hBitmap, bm) || nImageWidth <= 0)
        return FALSE;
    const int cells = bm.bmWidth / nImageWidth;
    DIBSECTION ds;
    if (ReadDibSection(hBitmap, ds) && ds.dsBm.bmBitsPixel == 32) {
        ::GdiFlush();
        for (int y = 0; y < bm.bmHeight; ++y) {
            DWORD* row = reinterpret_cast<DWORD*>(DibRow(ds, y));
            // Each cell is reversed by itself. Turning the whole row would also put the last image
            // first, and the indexes would no longer fit.
            for (int cell = 0; cell < cells; ++cell)
                std::reverse(row + cell * nImageWidth, row + (cell + 1) * nImageWidth);
        }
        return TRUE;
    }
    return ReflectCellsByPixels(hBitmap, bm, nImageWidth, false);
}

BOOL CZUDPToolBarImages::ReflectAll(BOOL (*reflect)(HBITMAP&, int), int nCellSize)
{
    if (m_alias || !reflect(m_hImageBitmap, nCellSize))
        return FALSE;
    // The derived images are turned along with the strip instead of being dropped, which saves
    // building them again. Their cells have the same size, so one cell size serves all three
    // bitmaps.
    if (m_hLightBitmap != nullptr)
        reflect(m_hLightBitmap, nCellSize);
    if (m_hShadowBitmap != nullptr)
        reflect(m_hShadowBitmap, nCellSize);
    RefreshAliases();
    return TRUE;
}

BOOL CZUDPToolBarImages::MirrorAll()
{
    if (!ReflectAll(&CZUDPToolBarImages::MirrorBitmap, m_imageSize.cx))
        return FALSE;
    // The unscaled twin has cells of another width. Turning it as well keeps m_imagesMirrored true
    // of both bitmaps, and a save relies on that when it turns back whichever it writes.
    if (m_hUnscaledUserBitmap != nullptr)
        MirrorBitmap(m_hUnscaledUserBitmap, m_unscaledImageSize.cx);
    m_imagesMirrored = !m_imagesMirrored;
    return TRUE;
}

BOOL CZUDPToolBarImages::FlipBitmapVertically(HBITMAP& hBitmap, int nImageHeight)
{
    if (hBitmap == nullptr)
        return TRUE;
    BITMAP bm;
    if (!ReadBitmap(hBitmap, bm) || nImageHeight <= 0)
        return FALSE;
    const int cells = bm.bmHeight / nImageHeight;
    DIBSECTION ds;
    // Whole rows can change places as bytes, since no pixel moves within its row. 16 bits and more
    // are done this way; other bitmaps go through GDI.
    if (ReadDibSection(hBitmap, ds) && ds.dsBm.bmBitsPixel >= 16) {
        ::GdiFlush();
        std::vector<BYTE> swap(size_t(ds.dsBm.bmWidthBytes));
        for (int cell = 0; cell < cells; ++cell) {
            int top = cell * nImageHeight;
            for (int y = 0; y < nImageHeight / 2; ++y) {
                // In a cell 16 high starting at row 32, row 32 changes places with row 47 and row
                // 39 with row 40. An odd middle row stays.
                BYTE* a = DibRow(ds, top + y);
                BYTE* b = DibRow(ds, top + nImageHeight - 1 - y);
                std::memcpy(swap.data(), a, swap.size());
                std::memcpy(a, b, swap.size());
                std::memcpy(b, swap.data(), swap.size());
            }
        }
        return TRUE;
    }
    return ReflectCellsByPixels(hBitmap, bm, nImageHeight, true);
}

BOOL CZUDPToolBarImages::FlipAllVertically()
{
    return ReflectAll(&CZUDPToolBarImages::FlipBitmapVertically, m_imageSize.cy);
}

// ---------------------------------------------------------------------------
// Drawing passes

BOOL CZUDPToolBarImages::BeginDrawing(CZUDPImageDrawState& ds, int cxDest, int cyDest, BOOL bFadeInactive)
{
    // Starts clean, so that after a FALSE answer the state holds no handles and FinishDrawing on
    // it neither restores anything nor frees the lock.
    ds = CZUDPImageDrawState();
    if (m_hImageBitmap == nullptr || !s_sharedDCsExist)
        return FALSE;
    // The pass keeps the lock until FinishDrawing, because the strip stays selected in the shared
    // DCs all that time. After a TRUE answer FinishDrawing must follow, or other threads wait
    // forever; a FALSE answer has already freed it.
    if (s_multithreaded)
        ImageLock().lock();
    auto fail = [&]() {
        if (s_multithreaded)
            ImageLock().unlock();
        return FALSE;
    };

    // Missing derived images are built before the strip is selected below, since GetDIBits, which
    // reads its pixels, needs a bitmap that is selected into no DC.
    if (bFadeInactive && m_bitsPerPixel <= 31 && m_hLightBitmap == nullptr)
        RebuildDerivedImage(FALSE);
    if (m_bitsPerPixel < 32 && m_hShadowBitmap == nullptr && ZUDPVisualManagerShadowsHotImages() &&
        !g_uiEnvironment.IsContrastColorScheme())
        RebuildDerivedImage(TRUE);

    // The light image is used only if it was asked for, exists and suits the depth. The choice is
    // remembered in m_lightSelected, as RenderImage may have to go back to the normal image for
    // single cells.
    BOOL fade = bFadeInactive && m_hLightBitmap != nullptr && m_bitsPerPixel != 0 &&
                (m_bitsPerPixel <= 4 || m_lightForAllDepths);
    m_lightSelected = fade;
    HBITMAP selected = (fade && m_bitsPerPixel <= 31) ? m_hLightBitmap : m_hImageBitmap;
    ds.m_hImagePrevious = static_cast<HBITMAP>(::SelectObject(s_imageDC, selected));
    if (ds.m_hImagePrevious == nullptr) {
        m_lightSelected = FALSE;
        return fail();
    }
    if (m_maskEnabled) {
        // Two pixels larger than an image each way, which leaves room for the edge drawn one pixel
        // to the right and down for a disabled image.
        ds.m_hMaskBitmap = AcquireKeptMask(CSize(m_imageSize.cx + 2, m_imageSize.cy + 2));
        ds.m_hMaskPrevious = ds.m_hMaskBitmap != nullptr
                                 ? static_cast<HBITMAP>(::SelectObject(s_maskDC, ds.m_hMaskBitmap))
                                 : nullptr;
        if (ds.m_hMaskPrevious == nullptr) {
            ::SelectObject(s_imageDC, ds.m_hImagePrevious);
            ds = CZUDPImageDrawState();
            m_lightSelected = FALSE;
            return fail();
        }
    }
    m_destinationSize = (cxDest >= 1 && cyDest >= 1) ? CSize(cxDest, cyDest) : m_imageSize;

    // Neither stretched nor keyed, so RenderImage can draw straight to the target and no private
    // surface is needed.
    if (m_destinationSize == m_imageSize && EffectiveTransparentColor() == kNone)
        return TRUE;
    m_stretch = m_destinationSize != m_imageSize;
    // Every render fills the whole private bitmap before drawing into it,
    // so the one kept from an earlier pass serves as well as a new one.
    if (AcquireKeptSurface(CSize(m_imageSize.cx + 2, m_imageSize.cy + 2))) {
        // The private handles are borrowed from the kept ones for this pass and are cleared, not
        // deleted, at its end. If no surface could be had they stay null and RenderImage draws
        // straight to the target.
        m_hPrivateDC = m_hKeptDC;
        m_hPrivateBitmap = m_hKeptBitmap;
    }
    return TRUE;
}

BOOL CZUDPToolBarImages::AcquireKeptSurface(CSize size)
{
    if (m_hKeptDC != nullptr && m_hKeptBitmap != nullptr && m_keptSize == size)
        return TRUE;
    if (m_hKeptDC == nullptr) {
        m_hKeptDC = ::CreateCompatibleDC(nullptr);
        if (m_hKeptDC == nullptr)
            return FALSE;
    }
    // The bitmap is made for the screen's DC, because one made for a new memory DC would be
    // monochrome.
    HDC screen = ::GetDC(nullptr);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(screen, size.cx, size.cy);
    ::ReleaseDC(nullptr, screen);
    if (hBitmap == nullptr)
        return FALSE;
    HBITMAP previous = static_cast<HBITMAP>(::SelectObject(m_hKeptDC, hBitmap));
    if (previous == nullptr) {
        ::DeleteObject(hBitmap);
        return FALSE;
    }
    // By now the new bitmap is selected, so the former one is free to be deleted; a bitmap still
    // selected in a DC cannot be. The first time there is none, and what came out of the DC is its
    // original bitmap, kept for ReleaseKeptSurfaces to put back. A failure above leaves the
    // earlier surface as it was.
    if (m_hKeptBitmap != nullptr)
        ::DeleteObject(m_hKeptBitmap); // the one just deselected
    else
        m_hKeptPrevious = previous;
    m_hKeptBitmap = hBitmap;
    m_keptSize = size;
    return TRUE;
}

HBITMAP CZUDPToolBarImages::AcquireKeptMask(CSize size)
{
    if (m_hKeptMask != nullptr && m_keptMaskSize == size)
        return m_hKeptMask;
    // A new image size needs a new mask; the contents are rebuilt for
    // every image drawn, so nothing else is carried over.
    HBITMAP hMask = ::CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
    if (hMask == nullptr)
        return nullptr;
    if (m_hKeptMask != nullptr)
        ::DeleteObject(m_hKeptMask);
    m_hKeptMask = hMask;
    m_keptMaskSize = size;
    return m_hKeptMask;
}

void CZUDPToolBarImages::ReleaseKeptSurfaces()
{
    if (m_hKeptDC != nullptr) {
        // The DC gets its original bitmap back first, so that the kept one is selected nowhere
        // when it is deleted.
        if (m_hKeptPrevious != nullptr)
            ::SelectObject(m_hKeptDC, m_hKeptPrevious);
        ::DeleteDC(m_hKeptDC);
    }
    if (m_hKeptBitmap != nullptr)
        ::DeleteObject(m_hKeptBitmap);
    if (m_hKeptMask != nullptr)
        ::DeleteObject(m_hKeptMask);
    m_hKeptDC = nullptr;
    m_hKeptBitmap = nullptr;
    m_hKeptPrevious = nullptr;
    m_keptSize = CSize(0, 0);
    m_hKeptMask = nullptr;
    m_keptMaskSize = CSize(0, 0);
}

void CZUDPToolBarImages::FinishDrawing(CZUDPImageDrawState& ds)
{
    // The mask leaves the shared DC but is not deleted when it is the kept one, which the next
    // pass uses again.
    if (ds.m_hMaskBitmap != nullptr) {
        if (ds.m_hMaskPrevious != nullptr)
            ::SelectObject(s_maskDC, ds.m_hMaskPrevious);
        if (ds.m_hMaskBitmap != m_hKeptMask)
            ::DeleteObject(ds.m_hMaskBitmap);
    }
    if (ds.m_hImagePrevious != nullptr)
        ::SelectObject(s_imageDC, ds.m_hImagePrevious);
    m_destinationSize = CSize(0, 0);
    m_lastDrawnRect.SetRectEmpty();
    m_hPrivateDC = nullptr;
    m_hPrivateBitmap = nullptr;
    m_hPrivatePrevious = nullptr;
    m_stretch = FALSE;
    m_lightSelected = FALSE;
    // Read before the state is cleared. A successful BeginDrawing leaves this handle non-null and
    // a failed one leaves it null, so the lock is freed exactly when it is held, even if a caller
    // finishes a pass that never began.
    bool wasInPass = ds.m_hImagePrevious != nullptr;
    ds = CZUDPImageDrawState();
    if (s_multithreaded && wasInPass)
        ImageLock().unlock();
}

void CZUDPToolBarImages::BuildMonoMask(int nIndex, BOOL bHighlightPass, BOOL bOffsetPass)
{
    const int w = m_imageSize.cx, h = m_imageSize.cy;
    ::PatBlt(s_maskDC, 0, 0, w + 2, h + 2, WHITENESS);
    // Blitting from a colour DC to a monochrome one makes pixels of the source's background colour
    // white and the rest black. With the key as background colour, the mask is black where the
    // image is and white around it.
    COLORREF key = EffectiveTransparentColor();
    ::SetBkColor(s_imageDC, key != kNone ? key : ButtonFace());
    ::BitBlt(s_maskDC, 0, 0, w, h, s_imageDC, nIndex * w, 0, SRCCOPY);
    // The pixels of the highlight colour are added to the white part, so the brushes that draw
    // through the black part leave them out.
    if (bHighlightPass) {
        ::SetBkColor(s_imageDC, g_uiEnvironment.m_colorButtonHighlight);
        ::BitBlt(s_maskDC, 0, 0, w, h, s_imageDC, nIndex * w, 0, SRCPAINT);
    }
    // Combines the mask with itself moved one pixel right and down. Black wins, so the shape
    // covers the image and its offset edge together.
    if (bOffsetPass)
        ::BitBlt(s_maskDC, 1, 1, w + 1, h + 1, s_maskDC, 0, 0, SRCAND);
}

BOOL CZUDPToolBarImages::RenderImage(CDC* pDC, int x, int y, int nIndex, BOOL bHighlight, BOOL bDisabled,
                                     BOOL bIndeterminate, BOOL bShadow, BOOL bInactive, BYTE nAlpha)
{
    if (nIndex < 0 || nIndex >= m_count)
        return FALSE;
    // Shadows are not drawn on screens of 8 bits or less. That is no error, so the caller gets
    // TRUE.
    if (bShadow && ScreenDepth() <= 8)
        return TRUE;
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr || !s_sharedDCsExist)
        return FALSE;
    HDC target = pDC->GetSafeHdc();
    const CSize destination = m_destinationSize.cx > 0 ? m_destinationSize : m_imageSize;
    m_lastDrawnRect = CRect(CPoint(x, y), destination);
    // The masks for highlighted and indeterminate looks are built at the image's own size, so both
    // looks are dropped for a stretched image.
    if (m_stretch) {
        bHighlight = FALSE;
        bIndeterminate = FALSE;
    }
    HGDIOBJ reselect = nullptr;
    // The pass may have the light image selected. A cell that is active or disabled needs the
    // normal one, which is selected for this call and changed back on the ways out below, so that
    // the next cell finds what BeginDrawing chose.
    if (m_lightSelected && (!bInactive || bDisabled) && m_bitsPerPixel < 32)
        reselect = ::SelectObject(s_imageDC, m_hImageBitmap);

    const bool alpha32 = m_bitsPerPixel == 32 && HasAlphaBlend();
    const BOOL savedStretch = m_stretch;
    // AlphaBlend stretches by itself, so the detour over the private surface is switched off for
    // this call. The saved value is put back before each later return.
    if (alpha32)
        m_stretch = FALSE;
    const COLORREF transparent = (HasAlphaBlend() && (m_bitsPerPixel == 32 || g_drawingOnGlass)) ? kNone
                                                                                                  : m_transparentColor;
    const COLORREF face = ButtonFace();

    // The cell, or the requested part of it.
    CRect source(CPoint(nIndex * m_imageSize.cx, 0), m_imageSize);
    if (!m_sourceSubRect.IsRectEmpty()) {
        source = m_sourceSubRect;
        source.OffsetRect(nIndex * m_imageSize.cx, 0);
    }

    // Keyed or stretched images are composed on the private surface first, filled with the key
    // colour, and copied from there in one transparent blit at the end. Coordinates start at 0 on
    // it.
    const bool usePrivate = m_hPrivateDC != nullptr && (m_stretch || transparent != kNone);
    HDC drawDC = target;
    int xd = x, yd = y;
    COLORREF greyKey = transparent != kNone ? transparent : face;
    if (usePrivate) {
        drawDC = m_hPrivateDC;
        xd = yd = 0;
        RECT fill = {0, 0, m_imageSize.cx + 2, m_imageSize.cy + 2};
        if (transparent == kNone || transparent == face) {
            ::FillRect(drawDC, &fill, static_cast<HBRUSH>(g_uiEnvironment.m_brushButtonFace.m_hObject));
        } else {
            HBRUSH brush = ::CreateSolidBrush(transparent);
            ::FillRect(drawDC, &fill, brush);
            ::DeleteObject(brush);
        }
        // On a 16-bit screen the fill may not come back as the colour that
        // was asked for; read the key back from the private DC, the only
        // place it was drawn.
        if (ScreenDepth() == 16 && bDisabled)
            greyKey = ::GetPixel(drawDC, 0, 0);
    }

    BOOL grey = FALSE;
    // From 24 bits up a disabled image is drawn in grey, not embossed through a mask. With
    // bDisabled cleared it takes the plain branch below.
    if (bDisabled && m_bitsPerPixel >= 24) {
        grey = TRUE;
        bDisabled = FALSE;
    }
    if (bShadow && alpha32)
        bShadow = FALSE;
    const bool maskReady = m_maskEnabled && s_maskDC != nullptr;

    if (!bHighlight && !bDisabled && !bShadow) {
        BOOL done = FALSE;
        if (HasAlphaBlend() && (m_bitsPerPixel == 32 || g_drawingOnGlass)) {
            // One constant alpha on top of the pixels' own, in this order: the disabled value, the
            // one for inactive images drawn from the light copy, then what the caller asked for.
            BYTE alpha = grey ? s_disabledAlpha : (bInactive && m_lightSelected) ? s_fadedAlpha : nAlpha;
            BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
            if (m_bitsPerPixel == 32) {
                CSize size = (drawDC == target) ? destination : source.Size();
                done = s_alphaBlend(drawDC, xd, yd, size.cx, size.cy, s_imageDC, source.left, source.top,
                                    source.Width(), source.Height(), blend);
            } else {
                // Glass: a keyed image becomes one with alpha first.
                void* bits = nullptr;
                // AlphaBlend takes premultiplied pixels: those of the key colour become 0, all
                // others get full alpha, where premultiplied and plain colour are the same. The
                // work is done on a cell-sized copy, so the strip keeps its own pixels.
                HBITMAP hCell = CreateDib(source.Width(), source.Height(), 32, &bits);
                if (hCell == nullptr) {
                    if (reselect != nullptr)
                        ::SelectObject(s_imageDC, reselect);
                    m_stretch = savedStretch;
                    return FALSE;
                }
                {
                    ScopedBitmapDC cell(hCell);
                    ::BitBlt(cell.Dc(), 0, 0, source.Width(), source.Height(), s_imageDC, source.left, source.top,
                             SRCCOPY);
                    ::GdiFlush();
                    DWORD key = RgbQuadOfColor(m_transparentColor);
                    DWORD* pixels = static_cast<DWORD*>(bits);
                    for (size_t i = 0, n = size_t(source.Width()) * size_t(source.Height()); i < n; ++i) {
                        if (m_transparentColor != kNone && (pixels[i] & 0x00FFFFFF) == key)
                            pixels[i] = 0;
                        else
                            pixels[i] |= 0xFF000000u;
                    }
                    done = s_alphaBlend(drawDC, xd, yd, destination.cx, destination.cy, cell.Dc(), 0, 0,
                                        source.Width(), source.Height(), blend);
                }
                ::DeleteObject(hCell);
            }
        }
        // Reached when no alpha is in play and also when AlphaBlend failed, so the image still
        // appears, copied as it is. A disabled image is greyed after the copy, where it was drawn,
        // over an area two pixels larger each way.
        if (!done) {
            ::BitBlt(drawDC, xd, yd, source.Width(), source.Height(), s_imageDC, source.left, source.top, SRCCOPY);
            if (grey) {
                DrawThroughManager(drawDC, [&](CZUDPDrawManager& manager) {
                    manager.GrayRect(CRect(xd, yd, xd + source.Width() + 2, yd + source.Height() + 2), -1, greyKey,
                                     ZUDPVisualManagerDisabledImageFaceColor());
                });
            }
        }
    } else if (bShadow && !bHighlight && !bDisabled && m_hShadowBitmap != nullptr) {
        ScopedBitmapDC shadow(m_hShadowBitmap);
        if (shadow.IsValid())
            ::BitBlt(drawDC, xd, yd, source.Width(), source.Height(), shadow.Dc(), source.left, source.top, SRCCOPY);
    } else if (maskReady) {
        HGDIOBJ oldBrush = nullptr;
        if (bDisabled || bIndeterminate || bShadow) {
            // The mask has two colours, and the text and background colours set below decide what
            // its black and white become in the target. The raster operation then paints the brush
            // where the source is black, that is, where the image is.
            BuildMonoMask(nIndex, TRUE, FALSE);
            ::SetTextColor(drawDC, bShadow ? m_shadowColor : RGB(0, 0, 0));
            ::SetBkColor(drawDC, RGB(255, 255, 255));
            if (bDisabled && ZUDPVisualManagerEmbossesDisabledImages()) {
                // The highlight goes down first, one pixel to the right and down, and the shadow
                // is painted over it at the image's place. What remains of the highlight is a
                // light edge, which gives the embossed look.
                oldBrush = ::SelectObject(drawDC, g_uiEnvironment.m_sysBrushButtonHighlight != nullptr
                                                      ? g_uiEnvironment.m_sysBrushButtonHighlight
                                                      : ::GetSysColorBrush(COLOR_BTNHIGHLIGHT));
                ::BitBlt(drawDC, xd + 1, yd + 1, m_imageSize.cx + 2, m_imageSize.cy + 2, s_maskDC, 0, 0,
                         kRopMaskBrushOnBlack);
            }
            HGDIOBJ previous = ::SelectObject(drawDC, g_uiEnvironment.m_sysBrushButtonShadow != nullptr
                                                          ? g_uiEnvironment.m_sysBrushButtonShadow
                                                          : ::GetSysColorBrush(COLOR_BTNSHADOW));
            // Only the brush found at the first selection is the DC's own; later selections hand
            // back brushes chosen here. The first one is therefore kept and put back at the end.
            if (oldBrush == nullptr)
                oldBrush = previous;
            ::BitBlt(drawDC, xd, yd, m_imageSize.cx + 2, m_imageSize.cy + 2, s_maskDC, 0, 0, kRopMaskBrushOnBlack);
        }
        if (bHighlight || bIndeterminate) {
            HGDIOBJ previous = ::SelectObject(drawDC, g_uiEnvironment.m_brushLight.m_hObject);
            if (oldBrush == nullptr)
                oldBrush = previous;
            // Here the light brush goes where the mask is white, so it fills the ground around the
            // image and leaves its pixels. For a disabled image the mask also covers the offset
            // edge, which would otherwise be painted over.
            BuildMonoMask(nIndex, !bIndeterminate, bDisabled);
            ::SetTextColor(drawDC, RGB(0, 0, 0));
            ::SetBkColor(drawDC, RGB(255, 255, 255));
            ::BitBlt(drawDC, xd, yd, m_imageSize.cx, m_imageSize.cy, s_maskDC, 0, 0, kRopMaskBrushOnWhite);
        }
        if (oldBrush != nullptr)
            ::SelectObject(drawDC, oldBrush);
    }

    if (usePrivate) {
        // The surface was filled with this colour, so what the drawing did not cover is left out
        // of the copy. When a strip without a transparent colour is stretched, the button face
        // plays that part.
        COLORREF key = transparent != kNone ? transparent : face;
        if (m_stretch)
            BlitTransparent(target, x, y, source.Width(), source.Height(), m_hPrivateDC, 0, 0, key,
                            destination.cx, destination.cy);
        else if (transparent != kNone)
            BlitTransparent(target, x, y, source.Width(), source.Height(), m_hPrivateDC, 0, 0, transparent);
    }
    if (reselect != nullptr)
        ::SelectObject(s_imageDC, reselect);
    m_stretch = savedStretch;
    return TRUE;
}

BOOL CZUDPToolBarImages::BlitTransparent(HDC hdcTarget, int x, int y, int cxSource, int cySource, HDC hdcSource,
                                         int xSource, int ySource, COLORREF clrTransparent, int cxDest, int cyDest)
{
    // -1 stands for the size of the source, that is, no stretching. Other sizes of 0 or less are
    // refused.
    if (cxDest == -1)
        cxDest = cxSource;
    if (cyDest == -1)
        cyDest = cySource;
    if (cxDest <= 0 || cyDest <= 0 || cxSource <= 0 || cySource <= 0)
        return FALSE;
    // Mirrored layouts copy the pixels themselves: TransparentBlt would
    // mirror them once more.
    if (s_transparentBlt != nullptr && !s_mirror &&
        s_transparentBlt(hdcTarget, x, y, cxDest, cyDest, hdcSource, xSource, ySource, cxSource, cySource,
                         clrTransparent))
        return TRUE;

    // The same result with plain blits. The mask is white where the colour is the key, and the
    // colour copy is made black there. The target is combined with the mask by AND and then with
    // the copy by OR: a key pixel leaves the target as it is, while another first becomes black
    // and then the image's colour.
    HDC colourDC = ::CreateCompatibleDC(hdcTarget);
    HDC maskDC = ::CreateCompatibleDC(hdcTarget);
    HBITMAP colour = ::CreateCompatibleBitmap(hdcTarget, cxDest, cyDest);
    HBITMAP mask = ::CreateBitmap(cxDest, cyDest, 1, 1, nullptr);
    BOOL ok = colourDC != nullptr && maskDC != nullptr && colour != nullptr && mask != nullptr;
    if (ok) {
        HGDIOBJ oldColour = ::SelectObject(colourDC, colour);
        HGDIOBJ oldMask = ::SelectObject(maskDC, mask);
        if (cxDest == cxSource && cyDest == cySource)
            ::BitBlt(colourDC, 0, 0, cxDest, cyDest, hdcSource, xSource, ySource, SRCCOPY);
        else
            ::StretchBlt(colourDC, 0, 0, cxDest, cyDest, hdcSource, xSource, ySource, cxSource, cySource, SRCCOPY);
        ::SetBkColor(colourDC, clrTransparent);
        ::BitBlt(maskDC, 0, 0, cxDest, cyDest, colourDC, 0, 0, SRCCOPY);
        ::SetBkColor(colourDC, RGB(0, 0, 0));
        ::SetTextColor(colourDC, RGB(255, 255, 255));
        ::BitBlt(colourDC, 0, 0, cxDest, cyDest, maskDC, 0, 0, SRCAND);
        // These turn the mask's white into all ones and its black into zeros for the AND below.
        // The caller's colours are kept and put back.
        COLORREF oldBk = ::SetBkColor(hdcTarget, RGB(255, 255, 255));
        COLORREF oldText = ::SetTextColor(hdcTarget, RGB(0, 0, 0));
        ::BitBlt(hdcTarget, x, y, cxDest, cyDest, maskDC, 0, 0, SRCAND);
        ::BitBlt(hdcTarget, x, y, cxDest, cyDest, colourDC, 0, 0, SRCPAINT);
        ::SetBkColor(hdcTarget, oldBk);
        ::SetTextColor(hdcTarget, oldText);
        ::SelectObject(colourDC, oldColour);
        ::SelectObject(maskDC, oldMask);
    }
    if (colour != nullptr)
        ::DeleteObject(colour);
    if (mask != nullptr)
        ::DeleteObject(mask);
    if (colourDC != nullptr)
        ::DeleteDC(colourDC);
    if (maskDC != nullptr)
        ::DeleteDC(maskDC);
    return ok;
}

BOOL CZUDPToolBarImages::DrawAligned(CDC* pDC, const CRect& rectDest, int nIndex, int nHorzAlign, int nVertAlign,
                                     CRect rectSource, BYTE nAlpha)
{
    if (pDC == nullptr || nIndex < 0 || nIndex >= m_count || !s_sharedDCsExist)
        return FALSE;
    // An empty source rectangle asks for the whole image. A given one is relative to the image,
    // not to the strip.
    if (rectSource.IsRectEmpty())
        rectSource = CRect(CPoint(0, 0), m_imageSize);
    if (rectSource.IsRectEmpty())
        return FALSE;
    CRect dest = rectDest;
    if (nHorzAlign != 3 || nVertAlign != 3) {
        CRect placed = rectDest;
        if (nHorzAlign != 3) {
            // The alignment is 0 for left or top, 1 for the middle, 3 for stretching to the
            // destination, and another value means right or bottom. Each direction has its own, so
            // an image may be stretched in one and placed in the other.
            int left = nHorzAlign == 0   ? rectDest.left
                       : nHorzAlign == 1 ? rectDest.left + (rectDest.Width() - rectSource.Width()) / 2
                                         : rectDest.right - rectSource.Width();
            placed.left = left;
            placed.right = left + rectSource.Width();
        }
        if (nVertAlign != 3) {
            int top = nVertAlign == 0   ? rectDest.top
                      : nVertAlign == 1 ? rectDest.top + (rectDest.Height() - rectSource.Height()) / 2
                                        : rectDest.bottom - rectSource.Height();
            placed.top = top;
            placed.bottom = top + rectSource.Height();
        }
        // Cut what falls outside the destination from both rectangles.
        CRect clipped;
        // An image 16 wide, centred in a destination from 0 to 10, is placed from -3 to 13. The
        // cut leaves 0 to 10, and the source loses 3 columns on each side and runs from 3 to 13,
        // so it is cropped and not squeezed. A stretched direction is left out below, as there
        // both sizes may differ.
        clipped.IntersectRect(placed, rectDest);
        if (nHorzAlign != 3) {
            rectSource.left += clipped.left - placed.left;
            rectSource.right -= placed.right - clipped.right;
        }
        if (nVertAlign != 3) {
            rectSource.top += clipped.top - placed.top;
            rectSource.bottom -= placed.bottom - clipped.bottom;
        }
        dest = clipped;
    }
    if (rectSource.IsRectEmpty() || dest.IsRectEmpty())
        return FALSE;

    HDC target = pDC->GetSafeHdc();
    CRect cell = rectSource;
    cell.OffsetRect(nIndex * m_imageSize.cx, 0);
    // The quick way, for images that need no key: one blend or one stretched copy straight from
    // the strip, without a pass.
    if (!g_uiEnvironment.m_is9x && (m_bitsPerPixel == 32 ? HasAlphaBlend() : m_transparentColor == kNone)) {
        if (s_multithreaded)
            ImageLock().lock();
        // The shared DC is used here outside a pass, so the lock is taken just for this and freed
        // before BeginDrawing further down takes it again. If the call fails, the pass below gets
        // its turn.
        HGDIOBJ previous = ::SelectObject(s_imageDC, m_hImageBitmap);
        BOOL done = FALSE;
        if (previous != nullptr) {
            if (m_bitsPerPixel == 32) {
                BLENDFUNCTION blend = {AC_SRC_OVER, 0, nAlpha, AC_SRC_ALPHA};
                done = s_alphaBlend(target, dest.left, dest.top, dest.Width(), dest.Height(), s_imageDC, cell.left,
                                    cell.top, cell.Width(), cell.Height(), blend);
            } else {
                done = ::StretchBlt(target, dest.left, dest.top, dest.Width(), dest.Height(), s_imageDC, cell.left,
                                    cell.top, cell.Width(), cell.Height(), SRCCOPY);
            }
            ::SelectObject(s_imageDC, previous);
        }
        if (s_multithreaded)
            ImageLock().unlock();
        if (done)
            return TRUE;
    }

    // None of the looks that need the mask are drawn here, so the pass is told not to set one up.
    // The strip's own setting comes back at the end, whether or not the pass could begin.
    BOOL mask = m_maskEnabled;
    m_maskEnabled = FALSE;
    CZUDPImageDrawState ds;
    BOOL result = FALSE;
    if (BeginDrawing(ds, dest.Width(), dest.Height())) {
        // RenderImage takes this part instead of the whole cell and adds the offset of the image
        // itself. It has to be emptied again after the call, or later images of the strip would be
        // cut to the same part.
        m_sourceSubRect = rectSource;
        // The pass compares the destination with the whole image size; a
        // part of an image drawn at its own size is not stretched.
        if (m_stretch && dest.Size() == rectSource.Size())
            m_stretch = FALSE;
        result = RenderImage(pDC, dest.left, dest.top, nIndex, FALSE, FALSE, FALSE, FALSE, FALSE, nAlpha);
        m_sourceSubRect.SetRectEmpty();
        FinishDrawing(ds);
    }
    m_maskEnabled = mask;
    return result;
}
