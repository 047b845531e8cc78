#pragma once
// Small images for the image strip tests, made by the tests themselves:
// DIB sections filled by a function of the pixel position, BMP and PNG file
// bytes, and reading pixels back from any bitmap.
#include "framework/ScopedValue.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace striptest {

// A bottom-up DIB section (the row order the system's loaders give) of 24
// or 32 bits; pixel(x, y) answers 0xAARRGGBB (alpha ignored at 24 bits).
inline HBITMAP MakeDib(int width, int height, int bitCount, const std::function<uint32_t(int, int)>& pixel)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = WORD(bitCount);
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr)
        return nullptr;
    int stride = ((width * bitCount / 8) + 3) & ~3;
    for (int y = 0; y < height; ++y) {
        BYTE* row = static_cast<BYTE*>(bits) + size_t(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            uint32_t value = pixel(x, y);
            if (bitCount == 32)
                std::memcpy(row + x * 4, &value, 4);
            else
                std::memcpy(row + x * 3, &value, 3);
        }
    }
    return bitmap;
}

// A 4-bit DIB section with the sixteen colours given (COLORREF), pixel(x, y)
// answering the palette index.
inline HBITMAP MakeDib4(int width, int height, const COLORREF (&palette)[16], const std::function<int(int, int)>& pixel)
{
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[16];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 4;
    for (int i = 0; i < 16; ++i)
        info.colours[i] = RGBQUAD{GetBValue(palette[i]), GetGValue(palette[i]), GetRValue(palette[i]), 0};
    void* bits = nullptr;
    HBITMAP bitmap =
        ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr)
        return nullptr;
    int stride = ((width * 4 + 31) / 32) * 4;
    std::memset(bits, 0, size_t(stride) * height);
    for (int y = 0; y < height; ++y) {
        BYTE* row = static_cast<BYTE*>(bits) + size_t(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x)
            row[x / 2] |= BYTE((pixel(x, y) & 0x0F) << (x % 2 ? 0 : 4));
    }
    return bitmap;
}

inline uint32_t Argb(int a, int r, int g, int b) { return (uint32_t(a) << 24) | (r << 16) | (g << 8) | b; }
inline uint32_t ArgbOf(COLORREF colour, int alpha = 0xFF)
{
    return Argb(alpha, GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// The raw 0xAARRGGBB of a 32-bit DIB section's pixel, rows counted from the
// top; 0 for anything else.
inline uint32_t RawPixel(HBITMAP bitmap, int x, int y)
{
    DIBSECTION ds = {};
    if (::GetObjectA(bitmap, sizeof(ds), &ds) != int(sizeof(ds)) || ds.dsBm.bmBitsPixel != 32)
        return 0;
    ::GdiFlush();
    int row = ds.dsBmih.biHeight < 0 ? y : ds.dsBm.bmHeight - 1 - y;
    return static_cast<const uint32_t*>(ds.dsBm.bmBits)[size_t(row) * ds.dsBm.bmWidth + x];
}

// The colour of a pixel of any bitmap (GetPixel through a memory DC).
inline COLORREF PixelOf(HBITMAP bitmap, int x, int y)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    COLORREF colour = old != nullptr ? ::GetPixel(dc, x, y) : CLR_INVALID;
    if (old != nullptr)
        ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return colour;
}

inline int BitsPerPixelOf(HBITMAP bitmap)
{
    BITMAP bm = {};
    return ::GetObjectA(bitmap, sizeof(bm), &bm) ? bm.bmBitsPixel : 0;
}

inline CSize SizeOf(HBITMAP bitmap)
{
    BITMAP bm = {};
    return ::GetObjectA(bitmap, sizeof(bm), &bm) ? CSize(bm.bmWidth, bm.bmHeight) : CSize(0, 0);
}

// A bottom-up BMP file of 24 or 32 bits of pixel(x, y) (0xAARRGGBB as the
// file holds it; alpha written only at 32 bits).
inline std::string BmpFile(int width, int height, int bitCount, const std::function<uint32_t(int, int)>& pixel)
{
    auto put = [](std::string& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(char((value >> (8 * i)) & 0xFF));
    };
    const int bytes = bitCount / 8;
    const int stride = (width * bytes + 3) & ~3;
    std::string bits;
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x)
            put(row, pixel(x, y), bytes);
        row.resize(size_t(stride), '\0');
        bits += row;
    }
    std::string out("BM");
    for (uint32_t value : {uint32_t(54 + bits.size()), 0u, 54u, 40u, uint32_t(width), uint32_t(height)})
        put(out, value, 4);
    put(out, 1, 2);
    put(out, uint32_t(bitCount), 2);
    for (uint32_t value : {0u, uint32_t(bits.size()), 2835u, 2835u, 0u, 0u})
        put(out, value, 4);
    return out + bits;
}
// A 24-bit BMP file of pixel(x, y) (COLORREF).
std::string BmpFile24(int width, int height, const std::function<COLORREF(int, int)>& pixel);

// What a BMP file of 24 or 32 bits without a colour table holds: its size
// and depth, and a pixel as the file holds it (0xAARRGGBB, alpha 0 at 24
// bits), rows counted from the top; 0 outside the image or for another file.
struct BmpContents {
    explicit BmpContents(const std::string& file) : m_file(file)
    {
        if (file.size() < 54 || file.compare(0, 2, "BM") != 0)
            return;
        m_offset = Read(10, 4);
        m_width = int(Read(18, 4));
        m_height = int(Read(22, 4));
        m_bitCount = int(Read(28, 2));
        if ((m_bitCount != 24 && m_bitCount != 32) || m_width <= 0 || m_height <= 0 ||
            m_offset + size_t((m_width * m_bitCount / 8 + 3) & ~3) * m_height > file.size())
            m_width = m_height = m_bitCount = 0;
    }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitCount() const { return m_bitCount; }
    uint32_t Pixel(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return 0;
        const int bytes = m_bitCount / 8;
        const size_t stride = size_t((m_width * bytes + 3) & ~3);
        return Read(m_offset + stride * size_t(m_height - 1 - y) + size_t(x) * bytes, bytes);
    }

private:
    uint32_t Read(size_t at, int bytes) const
    {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= uint32_t(static_cast<unsigned char>(m_file[at + i])) << (8 * i);
        return value;
    }
    std::string m_file;
    size_t m_offset = 0;
    int m_width = 0, m_height = 0, m_bitCount = 0;
};
// A PNG file (8-bit RGBA, straight alpha) of pixel(x, y) (0xAARRGGBB).
std::string PngFile32(int width, int height, const std::function<uint32_t(int, int)>& pixel);

// Puts the msimg32 entry points and the mirror flag back when the scope
// ends, so that a test may replace them.
class SavedStripStatics {
public:
    SavedStripStatics()
        : m_alphaBlend(CZUDPToolBarImages::s_alphaBlend), m_transparentBlt(CZUDPToolBarImages::s_transparentBlt),
          m_depth(g_uiEnvironment.m_bitsPerPixel), m_mirror(CZUDPToolBarImages::IsMirrorImages())
    {
        // A strip asks the active visual manager while it draws, and making
        // the manager then would read the screen's depth again over the one
        // the test set: it is made now.
        CZUDPVisualManager::GetActiveManager();
    }
    ~SavedStripStatics() { CZUDPToolBarImages::SetMirrorImages(m_mirror); }
    SavedStripStatics(const SavedStripStatics&) = delete;
    SavedStripStatics& operator=(const SavedStripStatics&) = delete;

private:
    ScopedValue<CZUDPToolBarImages::AlphaBlendFn> m_alphaBlend;
    ScopedValue<CZUDPToolBarImages::TransparentBltFn> m_transparentBlt;
    ScopedValue<int> m_depth;
    BOOL m_mirror;
};

} // namespace striptest
