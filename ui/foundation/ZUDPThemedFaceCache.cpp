#include "ui/foundation/ZUDPThemedFaceCache.h"

#include "framework/win/DC.h"

BOOL CZUDPThemedFaceCache::Draw(CDC* pDC, const CRect& rect, HANDLE hTheme, COLORREF clrGround,
                                const std::function<BOOL(CDC*, const CRect&)>& paint)
{
    if (pDC == nullptr || rect.IsRectEmpty() || rect.Width() > kMaxSide || rect.Height() > kMaxSide)
        return FALSE;
    const CSize size = rect.Size();
    HBITMAP hBitmap = nullptr;
    for (const Face& face : m_faces) {
        if (face.hTheme == hTheme && face.size == size && face.clrGround == clrGround) {
            hBitmap = face.hBitmap;
            break;
        }
    }
    HDC hMemDC = ::CreateCompatibleDC(nullptr);
    if (hMemDC == nullptr)
        return FALSE;
    if (hBitmap == nullptr) {
        // A 32-bit picture whatever the target: the first target may be a
        // memory context holding a monochrome bitmap.
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = size.cx;
        info.bmiHeader.biHeight = -size.cy;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
        if (hBitmap == nullptr) {
            ::DeleteDC(hMemDC);
            return FALSE;
        }
        HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
        const CRect rectFace(0, 0, size.cx, size.cy);
        HBRUSH hGround = ::CreateSolidBrush(clrGround);
        ::FillRect(hMemDC, &rectFace, hGround);
        ::DeleteObject(hGround);
        const BOOL bPainted = paint(CDC::FromHandle(hMemDC), rectFace);
        ::SelectObject(hMemDC, hOld);
        if (!bPainted) {
            ::DeleteObject(hBitmap);
            ::DeleteDC(hMemDC);
            return FALSE;
        }
        if (int(m_faces.size()) >= kMaxFaces) {
            ::DeleteObject(m_faces.front().hBitmap);
            m_faces.erase(m_faces.begin());
        }
        m_faces.push_back({hTheme, size, clrGround, hBitmap});
    }
    HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
    ::BitBlt(pDC->GetSafeHdc(), rect.left, rect.top, size.cx, size.cy, hMemDC, 0, 0, SRCCOPY);
    ::SelectObject(hMemDC, hOld);
    ::DeleteDC(hMemDC);
    return TRUE;
}

void CZUDPThemedFaceCache::Clear()
{
    for (const Face& face : m_faces)
        ::DeleteObject(face.hBitmap);
    m_faces.clear();
}
