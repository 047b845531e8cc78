#include "ui/foundation/ZUDPMenuGlyphs.h"

#include "ui/foundation/ZUDPVisualManager.h"

#include "framework/ScopedValue.h"
#include "ui/foundation/ZUDPDrawOnGlass.h"
#include "res/ui/foundation.h"
#include "ui/foundation/ZUDPPngImage.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <vector>

namespace {

const int kCellSize = 9;
const COLORREF kMagenta = RGB(255, 0, 255);

BOOL s_stripsExist = FALSE;

// The cell size a DPI scale gives: whole pixels, the fraction dropped.
int ScaledCell(double scale)
{
    return int(kCellSize * scale);
}

double CurrentScale()
{
    return g_uiEnvironment.GetDpiScale();
}

} // namespace

// A mark drawn through its strip costs a keyed, possibly stretched draw of
// one cell (a fill, a copy and a transparent blit through temporary
// surfaces).  Menus, captions and panes draw the same few marks over and
// over, so each (strip, cell, size) is drawn once into two kept 32-bit
// pictures: a mask (white where the background shows, black under the
// mark) and the mark's pixels on black.  A later draw is the mask ANDed and
// the pixels ORed in: the same pixels the strip's draw gives, since that
// draw is fully opaque or fully transparent pixel by pixel.  The pictures
// go with the strips (colours, DPI and the strips' renewal, and the
// strips' own end as the program ends).
struct CZUDPMenuGlyphStrips::KeptPictures {
    struct Picture {
        int nStrip = 0;
        int nGlyph = 0;
        CSize size;
        HBITMAP hStrip = nullptr;    // the strip's bitmap the picture came from
        COLORREF clrKey = 0;
        HBITMAP hPicture = nullptr;  // mask at x 0, the mark's pixels at x size.cx
    };
    static constexpr size_t kMax = 256;

    KeptPictures() = default;
    ~KeptPictures() { Release(); }
    KeptPictures(const KeptPictures&) = delete;
    KeptPictures& operator=(const KeptPictures&) = delete;

    void Release()
    {
        if (hDC != nullptr) {
            ::SelectObject(hDC, hDCBitmap);
            ::DeleteDC(hDC);
            hDC = nullptr;
            hDCBitmap = nullptr;
        }
        for (Picture& picture : pictures)
            ::DeleteObject(picture.hPicture);
        pictures.clear();
    }

    std::vector<Picture> pictures;
    HDC hDC = nullptr;              // the DC the pictures are drawn from
    HGDIOBJ hDCBitmap = nullptr;    // its own bitmap, selected back at the end
};

CZUDPMenuGlyphStrips::CZUDPMenuGlyphStrips()
{
    s_stripsExist = TRUE;
}

CZUDPMenuGlyphStrips::~CZUDPMenuGlyphStrips()
{
    m_pKept.reset();
    s_stripsExist = FALSE;
}

namespace {

// The strips' kept pictures, made on first use; only while the strips
// exist.
CZUDPMenuGlyphStrips::KeptPictures& KeptMenuGlyphs()
{
    std::unique_ptr<CZUDPMenuGlyphStrips::KeptPictures>& pKept = g_menuGlyphStrips.m_pKept;
    if (pKept == nullptr)
        pKept.reset(new CZUDPMenuGlyphStrips::KeptPictures);
    return *pKept;
}

void ReleaseKeptMenuGlyphs()
{
    if (g_menuGlyphStrips.m_pKept != nullptr)
        g_menuGlyphStrips.m_pKept->Release();
}

} // namespace

BOOL CZUDPMenuGlyphStrips::Exist()
{
    return s_stripsExist;
}

CZUDPToolBarImages& CZUDPMenuGlyphStrips::ForColor(int nColor)
{
    if (nColor < 0)
        nColor = MenuGlyphColorBlack;
    if (nColor > MenuGlyphColorDkGray)
        nColor = MenuGlyphColorBlackCopy;
    return m_strips[nColor];
}

namespace {

// A 24-bit DIB section copy of a bitmap of any depth; null on failure.
HBITMAP CopyAs24BitDib(HBITMAP hBitmap)
{
    BITMAP info = {};
    if (hBitmap == nullptr || ::GetObjectA(hBitmap, sizeof(info), &info) == 0 || info.bmWidth < 1 || info.bmHeight < 1)
        return nullptr;
    BITMAPINFO header = {};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = info.bmWidth;
    header.bmiHeader.biHeight = info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 24;
    header.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP hCopy = ::CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (hCopy == nullptr)
        return nullptr;
    HDC source = ::CreateCompatibleDC(nullptr), target = ::CreateCompatibleDC(nullptr);
    BOOL copied = FALSE;
    if (source != nullptr && target != nullptr) {
        HGDIOBJ oldSource = ::SelectObject(source, hBitmap);
        HGDIOBJ oldTarget = ::SelectObject(target, hCopy);
        copied = ::BitBlt(target, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
        ::SelectObject(source, oldSource);
        ::SelectObject(target, oldTarget);
    }
    if (source != nullptr)
        ::DeleteDC(source);
    if (target != nullptr)
        ::DeleteDC(target);
    if (!copied) {
        ::DeleteObject(hCopy);
        return nullptr;
    }
    return hCopy;
}

BOOL IsTrueColourDib(HBITMAP hBitmap)
{
    DIBSECTION section = {};
    return hBitmap != nullptr && ::GetObjectA(hBitmap, sizeof(section), &section) == int(sizeof(section)) &&
           section.dsBm.bmBits != nullptr && section.dsBm.bmBitsPixel >= 24;
}

// A strip kept in a bitmap of fewer than 24 bits (the 4-bit resource)
// made a 24-bit one holding the same images: repainting pixels in any
// colour and rescaling both need true colour.
BOOL MakeStripTrueColour(CZUDPToolBarImages& strip)
{
    if (IsTrueColourDib(strip.GetImageBitmap()))
        return TRUE;
    HBITMAP hCopy = CopyAs24BitDib(strip.GetImageBitmap());
    if (hCopy == nullptr)
        return FALSE;
    const COLORREF key = strip.GetTransparentColor();
    const CSize size = strip.GetImageSize();
    strip.RemoveAllImages();
    strip.SetImageSize(size);
    // The copy holds the images as they are, already mirrored under a
    // right-to-left layout: appending must not mirror them once more.
    const BOOL bMirror = CZUDPToolBarImages::IsMirrorImages();
    CZUDPToolBarImages::SetMirrorImages(FALSE);
    const int last = strip.AppendBitmap(hCopy, TRUE);
    CZUDPToolBarImages::SetMirrorImages(bMirror);
    ::DeleteObject(hCopy);
    if (last < 0)
        return FALSE;
    strip.SetTransparentColor(key);
    return TRUE;
}

} // namespace

BOOL MakeMenuGlyphColorVariant(CZUDPToolBarImages& strip, COLORREF colour)
{
    if (!CZUDPMenuGlyphStrips::Exist())
        return FALSE;
    const CZUDPToolBarImages& loaded = g_menuGlyphStrips.m_strips[0];
    if (!loaded.DuplicateInto(strip))
        return FALSE;
    // Pixels are repainted in true colour: a copy of the 4-bit strip is
    // made a 24-bit one first (its palette may not hold the colour).
    if (!MakeStripTrueColour(strip))
        return FALSE;
    return strip.MapColors(RGB(0, 0, 0), colour);
}

BOOL LoadMenuGlyphs()
{
    if (!CZUDPMenuGlyphStrips::Exist())
        return FALSE;
    CZUDPMenuGlyphStrips& glyphs = g_menuGlyphStrips;
    if (glyphs.m_loading)
        return FALSE;
    CZUDPToolBarImages& loaded = glyphs.m_strips[0];
    if (loaded.GetImageBitmap() != nullptr)
        return TRUE;

    ScopedValue<BOOL> loading(glyphs.m_loading, TRUE);
    ReleaseKeptMenuGlyphs();
    CZUDPLocalResource libraryResources;
    (void)libraryResources;

    loaded.SetImageSize(CSize(kCellSize, kCellSize));
    // The marks are pure black on magenta and must stay so: the coloured
    // copies repaint exactly the black pixels, which mapping the classic
    // colours to the system's would turn into the button-text colour.
    loaded.SetMapTo3DColors(FALSE);
    const BOOL highColour = g_uiEnvironment.m_highColorImages && g_uiEnvironment.m_bitsPerPixel >= 16 &&
                            !g_uiEnvironment.IsContrastColorScheme();
    if (!loaded.LoadFromResourceId(highColour ? IDB_ZUDP_MENU_GLYPHS_HICOLOR : IDB_ZUDP_MENU_GLYPHS))
        return FALSE;
    if (CZUDPToolBarImages::IsMirrorImages())
        loaded.MirrorAll();
    if (loaded.GetTransparentColor() != kMagenta) {
        loaded.SetTransparentColor(kMagenta);
        loaded.RebuildDerivedImage(FALSE);
        loaded.RebuildDerivedImage(TRUE);
    }

    const struct {
        int variant;
        COLORREF colour;
    } copies[] = {
        {MenuGlyphColorGray, RGB(0x80, 0x80, 0x80)},   {MenuGlyphColorDkGray, RGB(0x48, 0x48, 0x48)},
        {MenuGlyphColorLtGray, RGB(0xC0, 0xC0, 0xC0)}, {MenuGlyphColorWhite, RGB(0xFF, 0xFF, 0xFF)},
        {MenuGlyphColorBlackCopy, RGB(0, 0, 0)},
    };
    for (const auto& copy : copies)
        MakeMenuGlyphColorVariant(glyphs.m_strips[copy.variant], copy.colour);

    // The factor is the one that gives the whole-pixel cell size: 1.5
    // gives 13 x 13 cells, the size answered while a load runs, not the
    // 14 x 14 that rounding 13.5 would make.
    const double scale = CurrentScale();
    if (loaded.GetImageBitmap() != nullptr && scale != 1.0) {
        const int cell = ScaledCell(scale);
        if (cell >= 1 && cell != kCellSize) {
            // The resampler takes true-colour strips only: the 4-bit strip
            // is converted first, so that every strip and the cell size
            // answered agree.
            MakeStripTrueColour(loaded);
            for (CZUDPToolBarImages& strip : glyphs.m_strips)
                strip.ResampleByScale(double(cell) / kCellSize);
        }
    }
    return TRUE;
}

CSize GetMenuGlyphSize()
{
    const double scale = CurrentScale();
    const CSize nominal = scale != 1.0 ? CSize(ScaledCell(scale), ScaledCell(scale)) : CSize(kCellSize, kCellSize);
    if (!CZUDPMenuGlyphStrips::Exist() || g_menuGlyphStrips.m_loading || !LoadMenuGlyphs())
        return nominal;
    return g_menuGlyphStrips.m_strips[0].GetImageSize();
}

namespace {

HBITMAP CreateKeptMenuGlyphDib(int cx, int cy, DWORD** ppBits)
{
    BITMAPINFO header = {};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = cx;
    header.bmiHeader.biHeight = -cy;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, &bits, nullptr, 0);
    *ppBits = static_cast<DWORD*>(bits);
    return bits != nullptr ? hBitmap : nullptr;
}

// The strip's own draw of the cell onto a background of one colour.
BOOL RenderMenuGlyphOn(CZUDPToolBarImages& strip, int nGlyph, CSize size, HBITMAP hTarget, COLORREF clrBack)
{
    HDC hdc = ::CreateCompatibleDC(nullptr);
    if (hdc == nullptr)
        return FALSE;
    HGDIOBJ hOld = ::SelectObject(hdc, hTarget);
    HBRUSH hBrush = ::CreateSolidBrush(clrBack);
    RECT rect = {0, 0, size.cx, size.cy};
    ::FillRect(hdc, &rect, hBrush);
    ::DeleteObject(hBrush);
    BOOL drawn = FALSE;
    {
        CDC dc;
        dc.Attach(hdc);
        CZUDPImageDrawState state;
        if (strip.BeginDrawing(state, size.cx, size.cy)) {
            drawn = strip.RenderImage(&dc, 0, 0, nGlyph);
            strip.FinishDrawing(state);
        }
        dc.Detach();
    }
    ::GdiFlush();
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    return drawn;
}

using KeptMenuGlyph = CZUDPMenuGlyphStrips::KeptPictures::Picture;

const KeptMenuGlyph* FindKeptMenuGlyph(int nStrip, CZUDPToolBarImages& strip, int nGlyph, CSize size)
{
    std::vector<KeptMenuGlyph>& keptGlyphs = KeptMenuGlyphs().pictures;
    for (const KeptMenuGlyph& kept : keptGlyphs) {
        if (kept.nStrip == nStrip && kept.nGlyph == nGlyph && kept.size == size &&
            kept.hStrip == strip.GetImageBitmap() && kept.clrKey == strip.GetTransparentColor())
            return &kept;
    }
    if (keptGlyphs.size() >= CZUDPMenuGlyphStrips::KeptPictures::kMax)
        return nullptr;

    // Drawn on black and on white: a pixel that comes out the same on both
    // belongs to the mark, one that follows the background does not.
    DWORD *pBlack = nullptr, *pWhite = nullptr, *pPicture = nullptr;
    HBITMAP hBlack = CreateKeptMenuGlyphDib(size.cx, size.cy, &pBlack);
    HBITMAP hWhite = CreateKeptMenuGlyphDib(size.cx, size.cy, &pWhite);
    HBITMAP hPicture = CreateKeptMenuGlyphDib(size.cx * 2, size.cy, &pPicture);
    BOOL ok = hBlack != nullptr && hWhite != nullptr && hPicture != nullptr &&
              RenderMenuGlyphOn(strip, nGlyph, size, hBlack, RGB(0, 0, 0)) &&
              RenderMenuGlyphOn(strip, nGlyph, size, hWhite, RGB(255, 255, 255));
    if (ok) {
        for (int y = 0; y < size.cy; ++y) {
            const DWORD* black = pBlack + size_t(y) * size_t(size.cx);
            const DWORD* white = pWhite + size_t(y) * size_t(size.cx);
            DWORD* mask = pPicture + size_t(y) * size_t(size.cx) * 2;
            DWORD* pixels = mask + size.cx;
            for (int x = 0; x < size.cx; ++x) {
                const DWORD b = black[x] & 0x00FFFFFF, w = white[x] & 0x00FFFFFF;
                if (b == w) {
                    mask[x] = 0;
                    pixels[x] = b;
                } else if (b == 0 && w == 0x00FFFFFF) {
                    mask[x] = 0x00FFFFFF;
                    pixels[x] = 0;
                } else {
                    ok = FALSE; // partly covering: not a keyed draw
                }
            }
        }
    }
    if (hBlack != nullptr)
        ::DeleteObject(hBlack);
    if (hWhite != nullptr)
        ::DeleteObject(hWhite);
    if (!ok) {
        if (hPicture != nullptr)
            ::DeleteObject(hPicture);
        return nullptr;
    }
    KeptMenuGlyph kept;
    kept.nStrip = nStrip;
    kept.nGlyph = nGlyph;
    kept.size = size;
    kept.hStrip = strip.GetImageBitmap();
    kept.clrKey = strip.GetTransparentColor();
    kept.hPicture = hPicture;
    keptGlyphs.push_back(kept);
    return &keptGlyphs.back();
}

// Kept pictures stand for the strip's draw only where that draw is keyed
// (not blended) and lands on a plain raster surface in device units.
BOOL CanUseKeptMenuGlyph(CZUDPToolBarImages& strip, HDC hdc)
{
    if (strip.GetBitsPerPixel() >= 32 || strip.GetTransparentColor() == COLORREF(-1) || g_drawingOnGlass)
        return FALSE;
    const DWORD type = ::GetObjectType(hdc);
    if (type != OBJ_MEMDC && type != OBJ_DC)
        return FALSE;
    return ::GetDeviceCaps(hdc, TECHNOLOGY) == DT_RASDISPLAY && ::GetMapMode(hdc) == MM_TEXT &&
           ::GetGraphicsMode(hdc) == GM_COMPATIBLE && ::GetLayout(hdc) == 0;
}

BOOL DrawKeptMenuGlyph(HDC hdc, const KeptMenuGlyph& kept, CPoint point)
{
    CZUDPMenuGlyphStrips::KeptPictures& keptGlyphs = KeptMenuGlyphs();
    if (keptGlyphs.hDC == nullptr) {
        keptGlyphs.hDC = ::CreateCompatibleDC(nullptr);
        if (keptGlyphs.hDC == nullptr)
            return FALSE;
        keptGlyphs.hDCBitmap = ::GetCurrentObject(keptGlyphs.hDC, OBJ_BITMAP);
    }
    const HDC hPictureDC = keptGlyphs.hDC;
    if (::SelectObject(hPictureDC, kept.hPicture) == nullptr)
        return FALSE;
    ::BitBlt(hdc, point.x, point.y, kept.size.cx, kept.size.cy, hPictureDC, 0, 0, SRCAND);
    ::BitBlt(hdc, point.x, point.y, kept.size.cx, kept.size.cy, hPictureDC, kept.size.cx, 0, SRCPAINT);
    return TRUE;
}

} // namespace

BOOL DrawMenuGlyph(CDC* pDC, int nGlyph, CPoint point, int nColor, CSize size)
{
    if (pDC == nullptr)
        return FALSE;
    // The strips' drawing asks the visual manager for its image options;
    // making the manager refreshes the colours, which empties the strips.
    // Make it before the strips are loaded, not in the middle of drawing.
    CZUDPVisualManager::GetActiveManager();
    if (!LoadMenuGlyphs())
        return FALSE;
    CZUDPToolBarImages& strip = g_menuGlyphStrips.ForColor(nColor);
    if (size.cx == 0 || size.cy == 0)
        size = strip.GetImageSize();
    if (nGlyph < 0 || nGlyph >= strip.GetCount())
        return FALSE;
    const HDC hdc = pDC->GetSafeHdc();
    if (hdc != nullptr && size.cx > 0 && size.cy > 0 && CanUseKeptMenuGlyph(strip, hdc)) {
        const int nStrip = int(&strip - g_menuGlyphStrips.m_strips);
        const KeptMenuGlyph* pKept = FindKeptMenuGlyph(nStrip, strip, nGlyph, size);
        if (pKept != nullptr && DrawKeptMenuGlyph(hdc, *pKept, point))
            return TRUE;
    }
    CZUDPImageDrawState state;
    if (!strip.BeginDrawing(state, size.cx, size.cy))
        return FALSE;
    const BOOL drawn = strip.RenderImage(pDC, point.x, point.y, nGlyph);
    strip.FinishDrawing(state);
    return drawn;
}

BOOL DrawMenuGlyphCentered(CDC* pDC, int nGlyph, CRect rect, int nColor, CSize size)
{
    if (size.cx == 0 || size.cy == 0)
        size = GetMenuGlyphSize();
    const int d = rect.Width() - size.cx;
    const int e = rect.Height() - size.cy;
    const CPoint point(rect.left + d / 2 + d % 2, rect.top + e / 2 + e % 2);
    return DrawMenuGlyph(pDC, nGlyph, point, nColor, size);
}

int MenuGlyphOfSystemCommand(UINT nCommand)
{
    switch (nCommand) {
    case SC_MINIMIZE:
        return MenuGlyphMinimize;
    case SC_MAXIMIZE:
        return MenuGlyphMaximize;
    case SC_CLOSE:
        return MenuGlyphClose;
    case SC_RESTORE:
        return MenuGlyphRestore;
    default:
        return -1;
    }
}

void ReleaseMenuGlyphs()
{
    if (!CZUDPMenuGlyphStrips::Exist())
        return;
    CZUDPMenuGlyphStrips& glyphs = g_menuGlyphStrips;
    ReleaseKeptMenuGlyphs();
    if (glyphs.m_loading || glyphs.m_strips[0].GetImageBitmap() == nullptr)
        return;
    for (CZUDPToolBarImages& strip : glyphs.m_strips)
        strip.RemoveAllImages();
}
