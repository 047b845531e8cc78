/*
 * Draws theme faces through a short list of kept 32-bit bitmaps. Draw and DrawOpaque both check
 * the rectangle, look the face up by theme handle, size and ground colour, paint it into a new
 * bitmap on a miss, keep that and blit it to the target. The list owns its bitmaps: Keep deletes
 * the one it pushes out and Clear deletes the rest, so a handle taken from the list is good only
 * until the next Keep or Clear.
 */
#include "ui/foundation/ZUDPThemedFaceCache.h"

#include "framework/win/DC.h"

#include <cstring>

BOOL CZUDPThemedFaceCache::Fits(CDC* pDC, const CRect& rect)
{
    return pDC != nullptr && !rect.IsRectEmpty() && rect.Width() <= kMaxSide && rect.Height() <= kMaxSide;
}

// The answer points into the vector and dies with the next Keep or Clear. Entries of DrawOpaque
// carry the ground 0xFFFFFFFF, which RGB() cannot yield, so they do not match a lookup for a real
// colour.
const CZUDPThemedFaceCache::Face* CZUDPThemedFaceCache::Find(HANDLE hTheme, CSize size, COLORREF clrGround) const
{
    for (const Face& face : m_faces)
        if (face.hTheme == hTheme && face.size == size && face.clrGround == clrGround)
            return &face;
    return nullptr;
}

void CZUDPThemedFaceCache::Keep(const Face& face)
{
    // The front is the oldest made, not the least recently used, for a hit moves nothing. With 16
    // kept, the next one pushes out the first.
    if (int(m_faces.size()) >= kMaxFaces) {
        if (m_faces.front().hBitmap != nullptr)
            ::DeleteObject(m_faces.front().hBitmap);
        m_faces.erase(m_faces.begin());
    }
    m_faces.push_back(face);
}

HBITMAP CZUDPThemedFaceCache::Paint(CSize size, COLORREF clrGround,
                                    const std::function<BOOL(CDC*, const CRect&)>& paint, void** pBits)
{
    // A 32-bit picture whatever the target: the first target may be a
    // memory context holding a monochrome bitmap.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.cx;
    // The negative height puts the top row first. At 32 bits rows have no padding, so DrawOpaque
    // can compare cx * cy * 4 bytes in one go.
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC hMemDC = ::CreateCompatibleDC(nullptr);
    if (hMemDC == nullptr)
        return nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, pBits, nullptr, 0);
    if (hBitmap == nullptr) {
        ::DeleteDC(hMemDC);
        return nullptr;
    }
    HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
    const CRect rectFace(0, 0, size.cx, size.cy);
    HBRUSH hGround = ::CreateSolidBrush(clrGround);
    ::FillRect(hMemDC, &rectFace, hGround);
    ::DeleteObject(hGround);
    const BOOL bPainted = paint(CDC::FromHandle(hMemDC), rectFace);
    ::SelectObject(hMemDC, hOld);
    ::DeleteDC(hMemDC);
    ::GdiFlush();
    if (!bPainted) {
        ::DeleteObject(hBitmap);
        return nullptr;
    }
    return hBitmap;
}

void CZUDPThemedFaceCache::Copy(CDC* pDC, const CRect& rect, HBITMAP hBitmap)
{
    HDC hMemDC = ::CreateCompatibleDC(nullptr);
    if (hMemDC == nullptr)
        return;
    HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
    ::BitBlt(pDC->GetSafeHdc(), rect.left, rect.top, rect.Width(), rect.Height(), hMemDC, 0, 0, SRCCOPY);
    ::SelectObject(hMemDC, hOld);
    ::DeleteDC(hMemDC);
}

BOOL CZUDPThemedFaceCache::Draw(CDC* pDC, const CRect& rect, HANDLE hTheme, COLORREF clrGround,
                                const std::function<BOOL(CDC*, const CRect&)>& paint)
{
    if (!Fits(pDC, rect))
        return FALSE;
    const Face* pFace = Find(hTheme, rect.Size(), clrGround);
    HBITMAP hBitmap = pFace != nullptr ? pFace->hBitmap : nullptr;
    if (hBitmap == nullptr) {
        void* pBits = nullptr;
        hBitmap = Paint(rect.Size(), clrGround, paint, &pBits);
        if (hBitmap == nullptr)
            return FALSE;
        Keep({hTheme, rect.Size(), clrGround, hBitmap});
    }
    Copy(pDC, rect, hBitmap);
    return TRUE;
}

BOOL CZUDPThemedFaceCache::DrawOpaque(CDC* pDC, const CRect& rect, HANDLE hTheme,
                                      const std::function<BOOL(CDC*, const CRect&)>& paint)
{
    if (!Fits(pDC, rect))
        return FALSE;
    const CSize size = rect.Size();
    HBITMAP hBitmap = nullptr;
    if (const Face* pFace = Find(hTheme, size, kOverAnyGround)) {
        hBitmap = pFace->hBitmap;
    } else {
        void* pOverBlack = nullptr;
        void* pOverWhite = nullptr;
        // A pixel that comes out alike over both grounds took nothing from them. Grey 100 at half
        // cover would give about 50 over black and 177 over white.
        hBitmap = Paint(size, RGB(0, 0, 0), paint, &pOverBlack);
        if (hBitmap == nullptr)
            return FALSE;
        HBITMAP hOverWhite = Paint(size, RGB(255, 255, 255), paint, &pOverWhite);
        if (hOverWhite == nullptr) {
            ::DeleteObject(hBitmap);
            return FALSE;
        }
        const bool bOpaque = std::memcmp(pOverBlack, pOverWhite, size_t(size.cx) * size_t(size.cy) * 4) == 0;
        ::DeleteObject(hOverWhite);
        if (!bOpaque) {
            ::DeleteObject(hBitmap);
            hBitmap = nullptr;
        }
        // A face that shows its ground is kept too, with a null bitmap, so the next call answers
        // FALSE without painting it twice again.
        Keep({hTheme, size, kOverAnyGround, hBitmap});
    }
    if (hBitmap == nullptr)
        return FALSE;
    Copy(pDC, rect, hBitmap);
    return TRUE;
}

void CZUDPThemedFaceCache::Clear()
{
    for (const Face& face : m_faces)
        if (face.hBitmap != nullptr)
            ::DeleteObject(face.hBitmap);
    // The list's memory goes too: an emptied cache keeps nothing.
    std::vector<Face>().swap(m_faces);
}
