#include "ui/foundation/ZUDPMemDC.h"

#include "framework/PerThread.h"
#include "framework/win/WindowHelpers.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <algorithm>
#include <vector>

BOOL CZUDPMemDC::m_memoryBitmapAllowed = TRUE;

namespace {

// The memory bitmap of the paints on this thread and the memory DC that
// draws into it, kept for the next paint: a new bitmap costs far more to
// make and touch than the paint itself, a new DC has to find its font again
// before its first text, and selecting the bitmap in and out costs as much
// as copying a small picture.  The bitmap stays selected in the DC.  A
// paint that fits in it uses it, clipped to its own size; a bigger one
// makes a new one as big as both where that wastes little (up to
// kKeptPixels, above which a paint makes and frees its own).  Each paint gets the DC with the state it had
// when it was made (SaveDC/RestoreDC around the paint).  A paint that finds
// them busy (a paint inside a paint) makes its own.
//
// The surface is kept for the windows that painted through it: when the
// last of them lets go of its object (its end), the bitmap and the DC go
// too, so that nothing of a closed frame stays behind.  Only a window with
// an object of its own, whose end the framework reports, makes a surface
// to keep.
struct CScratchBitmap {
    HBITMAP bitmap = nullptr;
    HDC dc = nullptr;
    int width = 0, height = 0, bitsPerPixel = 0;
    bool busy = false;
    std::vector<HWND> users;
    CScratchBitmap() = default;
    CScratchBitmap(const CScratchBitmap&) = delete;
    CScratchBitmap& operator=(const CScratchBitmap&) = delete;
    ~CScratchBitmap() { Release(); }
    void Release()
    {
        // The DC goes first: the bitmap is selected in it.
        if (dc != nullptr)
            ::DeleteDC(dc);
        if (bitmap != nullptr)
            ::DeleteObject(bitmap);
        dc = nullptr;
        bitmap = nullptr;
        width = height = bitsPerPixel = 0;
    }
    void Serve(HWND hWnd);
};

// The largest bitmap kept between paints: a full-screen window's on a
// 3840 x 2160 display (about 33 MB at 32 bits, one per painting thread), so
// that the windows that paint whole and often through the kept surface do
// not make and free a bitmap per paint on such a display.
const long long kKeptPixels = 3840LL * 2160LL;

// The thread's surface, while it keeps one (and until the thread ends).
CPerThread<CScratchBitmap> s_keptSurface;

// A window of this thread lost its object: it no longer uses the surface,
// which goes with its last user (at the end of the paint when one is under
// way).
void ForgetScratchUser(HWND hWnd)
{
    CScratchBitmap* pKept = s_keptSurface.Find();
    if (pKept == nullptr)
        return;
    auto it = std::find(pKept->users.begin(), pKept->users.end(), hWnd);
    if (it == pKept->users.end())
        return;
    pKept->users.erase(it);
    if (pKept->users.empty() && !pKept->busy)
        s_keptSurface.Release();
}

void CScratchBitmap::Serve(HWND hWnd)
{
    if (std::find(users.begin(), users.end(), hWnd) != users.end())
        return;
    AfxRegisterWindowDetachHandler(&ForgetScratchUser);  // once a thread: a repeat changes nothing
    users.push_back(hWnd);
}

// The window of a paint when its end will be reported (it has an object
// of its own), else null.
HWND ReportedWindow(CWnd* pWnd) { return IsMappedWindow(pWnd) ? pWnd->m_hWnd : nullptr; }

// The depth of a bitmap compatible with the DC: that of the bitmap a memory
// DC holds, else the screen's (asking the device itself is slow on some
// systems).
int CompatibleDepth(CDC& dc)
{
    HDC hdc = dc.GetSafeHdc();
    if (::GetObjectType(hdc) == OBJ_MEMDC) {
        BITMAP bitmap = {};
        HGDIOBJ selected = ::GetCurrentObject(hdc, OBJ_BITMAP);
        if (selected != nullptr && ::GetObjectA(selected, sizeof(bitmap), &bitmap) != 0)
            return bitmap.bmBitsPixel * bitmap.bmPlanes;
    }
    return g_uiEnvironment.m_bitsPerPixel;
}

} // namespace

int CZUDPMemDC::GetKeptSurfaceUserCount()
{
    const CScratchBitmap* pKept = s_keptSurface.Find();
    return pKept != nullptr ? int(pKept->users.size()) : 0;
}

CZUDPMemDC::CZUDPMemDC(CDC& dc, CWnd* pWnd, BYTE nAlpha) : m_targetDC(dc), m_alpha(nAlpha)
{
    m_rect.SetRectEmpty();
    if (AfxSafeHwnd(pWnd) != nullptr) {
        pWnd->GetClientRect(&m_rect);
        m_rect.right += ::GetScrollPos(AfxSafeHwnd(pWnd), SB_HORZ);
        m_rect.bottom += ::GetScrollPos(AfxSafeHwnd(pWnd), SB_VERT);
    }

    if (g_uiEnvironment.m_beginBufferedPaint != nullptr && g_uiEnvironment.m_endBufferedPaint != nullptr) {
        HDC hBufferDC = nullptr;
        m_paintBuffer = g_uiEnvironment.m_beginBufferedPaint(dc.GetSafeHdc(), &m_rect, BPBF_TOPDOWNDIB, nullptr,
                                                             &hBufferDC);
        if (m_paintBuffer != nullptr && hBufferDC != nullptr) {
            m_memoryDCInUse = TRUE;
            m_drawingDC.Attach(hBufferDC);
            return;
        }
        // A paint buffer that could not be had: the compatible bitmap below
        // still spares the window its flicker.
        if (m_paintBuffer != nullptr)
            g_uiEnvironment.m_endBufferedPaint(m_paintBuffer, FALSE);
        m_paintBuffer = nullptr;
    }

    BeginMemoryBitmap(pWnd);
}

CZUDPMemDC::CZUDPMemDC(CDC& dc, CWnd* pWnd, KeptSurface) : m_targetDC(dc)
{
    m_rect.SetRectEmpty();
    if (AfxSafeHwnd(pWnd) != nullptr) {
        pWnd->GetClientRect(&m_rect);
        m_rect.right += ::GetScrollPos(AfxSafeHwnd(pWnd), SB_HORZ);
        m_rect.bottom += ::GetScrollPos(AfxSafeHwnd(pWnd), SB_VERT);
    }
    BeginMemoryBitmap(pWnd);
}

void CZUDPMemDC::BeginMemoryBitmap(CWnd* pWnd)
{
    CDC& dc = m_targetDC;
    if (!m_memoryBitmapAllowed || m_rect.IsRectEmpty())
        return;
    if (::GetObjectType(dc.GetSafeHdc()) == OBJ_MEMDC) {
        // A target that is itself off-screen cannot flicker: a second
        // bitmap would only add its copy (as much as a quarter of a simple
        // paint of a wide strip).  The paint goes straight to it, kept
        // inside the paint's area, and leaves the target's state as it was.
        m_targetSavedState = ::SaveDC(dc.GetSafeHdc());
        if (m_targetSavedState != 0) {
            ::IntersectClipRect(dc.GetSafeHdc(), m_rect.left, m_rect.top, m_rect.right, m_rect.bottom);
            return;
        }
    }
    CScratchBitmap* pKept = s_keptSurface.Find();
    const int depth = CompatibleDepth(dc);
    const int width = m_rect.Width(), height = m_rect.Height();
    if (pKept != nullptr && !pKept->busy && pKept->dc != nullptr && pKept->bitsPerPixel == depth &&
        pKept->width >= width && pKept->height >= height) {
        CScratchBitmap& scratch = *pKept;
        // The thread's DC and bitmap.
        m_savedState = ::SaveDC(scratch.dc);
        if (m_savedState != 0) {
            if (scratch.width != width || scratch.height != height)
                ::IntersectClipRect(scratch.dc, 0, 0, width, height);
            if (HWND hUser = ReportedWindow(pWnd))
                scratch.Serve(hUser);
            scratch.busy = true;
            m_scratchInUse = TRUE;
            m_memoryDCInUse = TRUE;
            m_drawingDC.Attach(scratch.dc);
            return;
        }
    }
    // A new bitmap, kept when it is not too big: as big as the kept one
    // too, so that paints of a few sizes (a window and its pop-ups) share
    // it instead of replacing it in turn.
    int newWidth = width, newHeight = height;
    const bool keptBusy = pKept != nullptr && pKept->busy;
    if (pKept != nullptr && !keptBusy && pKept->bitsPerPixel == depth) {
        // Not when the two sizes cross (a wide strip and a tall one), where
        // the bitmap of both would be mostly unused.
        const long long both = (long long)std::max(width, pKept->width) * std::max(height, pKept->height);
        const long long larger = std::max((long long)width * height, (long long)pKept->width * pKept->height);
        if (both <= kKeptPixels && both <= 2 * larger) {
            newWidth = std::max(width, pKept->width);
            newHeight = std::max(height, pKept->height);
        }
    }
    const HWND hUser = ReportedWindow(pWnd);
    const bool keep = !keptBusy && hUser != nullptr && (long long)newWidth * newHeight <= kKeptPixels;
    if (!keep) {
        newWidth = width;
        newHeight = height;
    }
    if (!m_drawingDC.CreateCompatibleDC(&dc))
        return;
    if (!m_bitmap.CreateCompatibleBitmap(&dc, newWidth, newHeight)) {
        m_drawingDC.DeleteDC();
        return;
    }
    m_memoryDCInUse = TRUE;
    m_previousBitmap = m_drawingDC.SelectObject(&m_bitmap);
    if (keep) {
        // This DC and bitmap become the thread's scratch from now on.
        m_savedState = ::SaveDC(m_drawingDC.GetSafeHdc());
        if (m_savedState != 0) {
            CScratchBitmap& scratch = s_keptSurface.Get();
            scratch.Release();
            scratch.dc = m_drawingDC.GetSafeHdc();
            scratch.bitmap = (HBITMAP)m_bitmap.m_hObject;
            scratch.width = newWidth;
            scratch.height = newHeight;
            scratch.bitsPerPixel = depth;
            scratch.Serve(hUser);
            scratch.busy = true;
            m_scratchInUse = TRUE;
            if (newWidth != width || newHeight != height)
                ::IntersectClipRect(scratch.dc, 0, 0, width, height);
        }
    }
}

CZUDPMemDC::~CZUDPMemDC()
{
    if (m_targetSavedState != 0)
        ::RestoreDC(m_targetDC.GetSafeHdc(), m_targetSavedState);
    if (m_paintBuffer != nullptr) {
        // The DC belongs to the paint buffer.
        m_drawingDC.Detach();
        if (m_alpha != 0 && g_uiEnvironment.m_bufferedPaintSetAlpha != nullptr)
            g_uiEnvironment.m_bufferedPaintSetAlpha(m_paintBuffer, nullptr, m_alpha);
        g_uiEnvironment.m_endBufferedPaint(m_paintBuffer, TRUE);
        m_paintBuffer = nullptr;
    } else if (m_memoryDCInUse) {
        CRect clip;
        switch (m_targetDC.GetClipBox(&clip)) {
        case NULLREGION:
            break;
        case SIMPLEREGION:
            // Only the paint's own area: the kept bitmap may be bigger.
            clip.IntersectRect(clip, m_rect);
            m_targetDC.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), &m_drawingDC, clip.left, clip.top,
                              SRCCOPY);
            break;
        default:
            m_targetDC.BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), &m_drawingDC, m_rect.left,
                              m_rect.top, SRCCOPY);
            break;
        }
        if (!m_scratchInUse)
            m_drawingDC.SelectObject(m_previousBitmap);
    }
    if (m_scratchInUse) {
        // The thread's scratch keeps the DC (back in its state from before
        // the paint) with the bitmap in it.
        ::RestoreDC(m_drawingDC.GetSafeHdc(), m_savedState);
        m_drawingDC.Detach();
        m_bitmap.Detach();
        if (CScratchBitmap* pKept = s_keptSurface.Find()) {
            pKept->busy = false;
            // The last window it served went during the paint.
            if (pKept->users.empty())
                s_keptSurface.Release();
        }
    }
    m_bitmap.DeleteObject();
    m_drawingDC.DeleteDC();
}
