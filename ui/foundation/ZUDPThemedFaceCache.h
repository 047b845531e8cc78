#pragma once
// Pictures of themed faces kept by size.  Drawing a theme part is slow on
// some systems, and some faces (key-tip boxes) are drawn many times at
// once at a few sizes: each face is drawn once into a kept picture, then
// copied.
#include "framework/Rect.h"
#include "framework/win/WinSdk.h"

#include <functional>
#include <vector>

class CDC;

class CZUDPThemedFaceCache {
public:
    CZUDPThemedFaceCache() = default;
    CZUDPThemedFaceCache(const CZUDPThemedFaceCache&) = delete;
    CZUDPThemedFaceCache& operator=(const CZUDPThemedFaceCache&) = delete;
    ~CZUDPThemedFaceCache() { Clear(); }

    // Copies the face of the rectangle's size to the rectangle: the kept
    // picture for this theme handle and size, else one made by paint (given
    // a device context and the rectangle (0, 0, width, height) over a ground
    // of clrGround).  FALSE, with nothing drawn or kept, when paint answers
    // FALSE or the rectangle is empty or larger than kMaxSide.
    BOOL Draw(CDC* pDC, const CRect& rect, HANDLE hTheme, COLORREF clrGround,
              const std::function<BOOL(CDC* pFaceDC, const CRect& rectFace)>& paint);
    void Clear();
    int GetCount() const { return int(m_faces.size()); }

    enum { kMaxFaces = 16, kMaxSide = 256 };

private:
    struct Face {
        HANDLE hTheme;
        CSize size;
        COLORREF clrGround;
        HBITMAP hBitmap;
    };
    std::vector<Face> m_faces;  // most recently made last
};
