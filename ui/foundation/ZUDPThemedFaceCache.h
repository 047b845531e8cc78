#pragma once
// Pictures of themed faces kept by size.  Drawing a theme part is slow on
// some systems, and some faces (key-tip boxes) are drawn many times at
// once at a few sizes: each face is drawn once into a kept picture, then
// copied.  At most kMaxFaces pictures of at most kMaxSide pixels a side are
// kept (the oldest goes first): 4 MB of 32-bit pixels at the very most.
// The owner empties the cache when the last window that draws its faces
// goes (the last ribbon bar, whose key-tip boxes draw them; the last
// library tooltip) and when its theme handles close.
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
    // The same for a face drawn straight over what lies under it (a tooltip's
    // background): the kept picture is copied only where the face covers
    // every pixel of its rectangle, so that it looks the same whatever lies
    // under it.  The first time at a theme handle and size the face is
    // painted over black and over white and kept when both pictures agree;
    // a face that lets its ground show is remembered as such and FALSE
    // answered, and the caller draws it where it goes.  FALSE too where
    // Draw answers FALSE.
    BOOL DrawOpaque(CDC* pDC, const CRect& rect, HANDLE hTheme,
                    const std::function<BOOL(CDC* pFaceDC, const CRect& rectFace)>& paint);
    void Clear();
    int GetCount() const { return int(m_faces.size()); }

    enum { kMaxFaces = 16, kMaxSide = 256 };

private:
    struct Face {
        HANDLE hTheme;
        CSize size;
        COLORREF clrGround;  // kOverAnyGround for the faces of DrawOpaque
        HBITMAP hBitmap;     // null for a face of DrawOpaque that lets its ground show
    };
    static constexpr COLORREF kOverAnyGround = 0xFFFFFFFF;

    const Face* Find(HANDLE hTheme, CSize size, COLORREF clrGround) const;
    void Keep(const Face& face);
    static BOOL Fits(CDC* pDC, const CRect& rect);
    // A 32-bit picture of the face over the ground, or null; pBits gets its
    // pixels (rows from the top).
    static HBITMAP Paint(CSize size, COLORREF clrGround,
                         const std::function<BOOL(CDC* pFaceDC, const CRect& rectFace)>& paint, void** pBits);
    static void Copy(CDC* pDC, const CRect& rect, HBITMAP hBitmap);

    std::vector<Face> m_faces;  // most recently made last
};
