// The off-screen surface: its size, where drawing lands and when it
// reaches the target, with the system's buffered painting, with it faked
// absent or failing, and without any surface.
#include "ui/foundation/ZUDPMemDC.h"

#include "framework/ScopedValue.h"
#include "framework/win/HandleMap.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/ui/foundation/FoundationTestSupport.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using foundationtest::Canvas;

namespace {

// Replaces the buffered-paint entry points of the global UI data for a
// scope.
class ScopedBufferedPaint {
public:
    ScopedBufferedPaint(CZUDPUIEnvironment::BeginBufferedPaintFn begin,
                        CZUDPUIEnvironment::BufferedPaintSetAlphaFn setAlpha,
                        CZUDPUIEnvironment::EndBufferedPaintFn end)
        : m_begin(g_uiEnvironment.m_beginBufferedPaint, begin),
          m_setAlpha(g_uiEnvironment.m_bufferedPaintSetAlpha, setAlpha), m_end(g_uiEnvironment.m_endBufferedPaint, end)
    {
    }

private:
    ScopedValue<CZUDPUIEnvironment::BeginBufferedPaintFn> m_begin;
    ScopedValue<CZUDPUIEnvironment::BufferedPaintSetAlphaFn> m_setAlpha;
    ScopedValue<CZUDPUIEnvironment::EndBufferedPaintFn> m_end;
};

// A fake paint buffer: a canvas of its own, copied to the target at the
// end as the system would.
struct FakeBuffer {
    Canvas* buffer = nullptr;
    HDC target = nullptr;
    RECT rect = {};
    bool failBegin = false;
    int begins = 0, ends = 0, alphaSets = 0;
    BYTE alpha = 0;
    BOOL updated = FALSE;
} g_buffer;

HPAINTBUFFER WINAPI FakeBegin(HDC target, const RECT* rect, BP_BUFFERFORMAT, BP_PAINTPARAMS*, HDC* out)
{
    ++g_buffer.begins;
    if (g_buffer.failBegin) {
        *out = nullptr;
        return nullptr;
    }
    g_buffer.target = target;
    g_buffer.rect = *rect;
    *out = g_buffer.buffer->Dc().GetSafeHdc();
    return reinterpret_cast<HPAINTBUFFER>(&g_buffer);
}
HRESULT WINAPI FakeSetAlpha(HPAINTBUFFER, const RECT*, BYTE alpha)
{
    ++g_buffer.alphaSets;
    g_buffer.alpha = alpha;
    return S_OK;
}
HRESULT WINAPI FakeEnd(HPAINTBUFFER, BOOL update)
{
    ++g_buffer.ends;
    g_buffer.updated = update;
    if (update)
        ::BitBlt(g_buffer.target, 0, 0, g_buffer.rect.right, g_buffer.rect.bottom, g_buffer.buffer->Dc(), 0, 0,
                 SRCCOPY);
    return S_OK;
}

// A shown window's DC as the target: the memory bitmap is for targets on
// the screen (a memory DC as the target is painted straight).
class WindowTarget {
public:
    WindowTarget(int width, int height)
    {
        m_wnd.CreateEx(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, CRect(0, 0, width, height), nullptr, 0);
        m_wnd.ShowWindow(SW_SHOWNOACTIVATE);
        m_dc.Attach(::GetDC(m_wnd));
        Fill(RGB(255, 255, 255));
    }
    ~WindowTarget()
    {
        ::ReleaseDC(m_wnd, m_dc.Detach());
        m_wnd.DestroyWindow();
    }
    WindowTarget(const WindowTarget&) = delete;
    WindowTarget& operator=(const WindowTarget&) = delete;

    CDC& Dc() { return m_dc; }
    void Fill(COLORREF colour)
    {
        CRect client;
        m_wnd.GetClientRect(&client);
        m_dc.FillSolidRect(client, colour);
    }
    COLORREF Pixel(int x, int y) { return ::GetPixel(m_dc, x, y); }

private:
    CWnd m_wnd;
    CDC m_dc;
};

class MemDCTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(m_wnd.CreateEx(0, "STATIC", "", WS_POPUP | WS_HSCROLL | WS_VSCROLL, CRect(0, 0, 80, 60), nullptr, 0));
        m_wnd.GetClientRect(&m_client);
    }
    void TearDown() override { m_wnd.DestroyWindow(); }

    CWnd m_wnd;
    CRect m_client;
};

TEST_F(MemDCTest, ScrolledSurfaceIsLargerByTheScrollPositions)
{
    SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_POS | SIF_PAGE, 0, 200, 10, 30, 0};
    ::SetScrollInfo(m_wnd, SB_HORZ, &info, FALSE);
    info.nPos = 12;
    ::SetScrollInfo(m_wnd, SB_VERT, &info, FALSE);
    Canvas target(200, 200);
    CZUDPMemDC memDC(target.Dc(), &m_wnd);
    EXPECT_EQ(m_client.Width() + 30, memDC.GetRect().Width());
    EXPECT_EQ(m_client.Height() + 12, memDC.GetRect().Height());
}

TEST_F(MemDCTest, WithoutBufferedPaintDrawingReachesTheTargetAtTheEnd)
{
    ScopedBufferedPaint absent(nullptr, nullptr, nullptr);
    WindowTarget target(100, 100);
    {
        CZUDPMemDC memDC(target.Dc(), &m_wnd);
        ASSERT_TRUE(memDC.IsMemDC());
        EXPECT_FALSE(memDC.IsBufferedPaint());
        EXPECT_NE(target.Dc().GetSafeHdc(), memDC.GetDC().GetSafeHdc());
        memDC.GetDC().FillSolidRect(CRect(0, 0, 10, 10), RGB(255, 0, 0));
        EXPECT_EQ(RGB(255, 255, 255), target.Pixel(5, 5));
    }
    EXPECT_EQ(RGB(255, 0, 0), target.Pixel(5, 5));
}

TEST_F(MemDCTest, EmptyClipBoxCopiesNothing)
{
    ScopedBufferedPaint absent(nullptr, nullptr, nullptr);
    WindowTarget target(100, 100);
    HBITMAP drawnInto = nullptr;
    CRgn empty;
    empty.CreateRectRgn(0, 0, 0, 0);
    target.Dc().SelectClipRgn(&empty);
    {
        CZUDPMemDC memDC(target.Dc(), &m_wnd);
        ASSERT_TRUE(memDC.IsMemDC());
        drawnInto = (HBITMAP)::GetCurrentObject(memDC.GetDC(), OBJ_BITMAP);
        memDC.GetDC().FillSolidRect(CRect(0, 0, 10, 10), RGB(255, 0, 0));
    }
    target.Dc().SelectClipRgn((HRGN) nullptr);
    EXPECT_EQ(RGB(255, 255, 255), target.Pixel(5, 5));
    EXPECT_NE(nullptr, drawnInto);

    // A clip box smaller than the surface: only it is copied.
    CRgn part;
    part.CreateRectRgn(0, 0, 5, 5);
    target.Dc().SelectClipRgn(&part);
    {
        CZUDPMemDC memDC(target.Dc(), &m_wnd);
        memDC.GetDC().FillSolidRect(CRect(0, 0, 10, 10), RGB(0, 0, 255));
    }
    target.Dc().SelectClipRgn((HRGN) nullptr);
    EXPECT_EQ(RGB(0, 0, 255), target.Pixel(2, 2));
    EXPECT_EQ(RGB(255, 255, 255), target.Pixel(7, 7));
}

TEST_F(MemDCTest, BufferedPaintSetsTheAlphaOnlyWhenAskedFor)
{
    Canvas buffer(100, 100, RGB(0, 0, 0));
    g_buffer = {};
    g_buffer.buffer = &buffer;
    ScopedBufferedPaint fake(&FakeBegin, &FakeSetAlpha, &FakeEnd);
    Canvas target(100, 100);
    {
        CZUDPMemDC memDC(target.Dc(), &m_wnd, 255);
        ASSERT_TRUE(memDC.IsBufferedPaint());
        EXPECT_EQ(buffer.Dc().GetSafeHdc(), memDC.GetDC().GetSafeHdc());
        memDC.GetDC().FillSolidRect(CRect(0, 0, 10, 10), RGB(0, 255, 0));
    }
    EXPECT_EQ(1, g_buffer.alphaSets);
    EXPECT_EQ(255, g_buffer.alpha);
    EXPECT_EQ(1, g_buffer.ends);
    EXPECT_TRUE(g_buffer.updated);
    EXPECT_EQ(RGB(0, 255, 0), target.Pixel(5, 5));
    // The buffer's DC belongs to the buffer: still usable after the surface.
    EXPECT_NE(0, ::GetDeviceCaps(buffer.Dc(), BITSPIXEL));

    {
        CZUDPMemDC memDC(target.Dc(), &m_wnd, 0);
    }
    EXPECT_EQ(1, g_buffer.alphaSets);
    EXPECT_EQ(2, g_buffer.ends);
}

TEST_F(MemDCTest, FailedBufferedPaintFallsBackToAMemoryBitmap)
{
    Canvas buffer(10, 10);
    g_buffer = {};
    g_buffer.buffer = &buffer;
    g_buffer.failBegin = true;
    ScopedBufferedPaint fake(&FakeBegin, &FakeSetAlpha, &FakeEnd);
    WindowTarget target(100, 100);
    {
        CZUDPMemDC memDC(target.Dc(), &m_wnd);
        EXPECT_EQ(1, g_buffer.begins);
        EXPECT_TRUE(memDC.IsMemDC());
        EXPECT_FALSE(memDC.IsBufferedPaint());
        memDC.GetDC().FillSolidRect(CRect(0, 0, 10, 10), RGB(255, 0, 0));
        EXPECT_EQ(RGB(255, 255, 255), target.Pixel(5, 5));
    }
    EXPECT_EQ(RGB(255, 0, 0), target.Pixel(5, 5));
    EXPECT_EQ(0, g_buffer.ends);
}

TEST_F(MemDCTest, ConsecutivePaintsReuseOneBitmapAndNestedPaintsGetTheirOwn)
{
    ScopedBufferedPaint absent(nullptr, nullptr, nullptr);
    WindowTarget target(100, 100);
    HBITMAP first = nullptr, again = nullptr, nested = nullptr;
    {
        CZUDPMemDC outer(target.Dc(), &m_wnd);
        first = (HBITMAP)::GetCurrentObject(outer.GetDC(), OBJ_BITMAP);
        {
            CZUDPMemDC inner(target.Dc(), &m_wnd);
            nested = (HBITMAP)::GetCurrentObject(inner.GetDC(), OBJ_BITMAP);
            inner.GetDC().FillSolidRect(CRect(0, 0, 5, 5), RGB(0, 0, 255));
        }
        EXPECT_EQ(RGB(0, 0, 255), target.Pixel(2, 2));
        outer.GetDC().FillSolidRect(CRect(20, 20, 25, 25), RGB(255, 0, 0));
    }
    EXPECT_EQ(RGB(255, 0, 0), target.Pixel(22, 22));
    {
        CZUDPMemDC next(target.Dc(), &m_wnd);
        again = (HBITMAP)::GetCurrentObject(next.GetDC(), OBJ_BITMAP);
    }
    EXPECT_NE(first, nested);
    EXPECT_EQ(first, again);
}

TEST_F(MemDCTest, WithoutAnySurfaceDrawingGoesStraightToTheTarget)
{
    ScopedBufferedPaint absent(nullptr, nullptr, nullptr);
    ScopedValue<BOOL> memoryBitmap(CZUDPMemDC::m_memoryBitmapAllowed, FALSE);
    Canvas target(100, 100);
    {
        CZUDPMemDC memDC(target.Dc(), &m_wnd);
        EXPECT_FALSE(memDC.IsMemDC());
        EXPECT_EQ(target.Dc().GetSafeHdc(), memDC.GetDC().GetSafeHdc());
        memDC.GetDC().FillSolidRect(CRect(0, 0, 10, 10), RGB(255, 0, 0));
        EXPECT_EQ(RGB(255, 0, 0), target.Pixel(5, 5));
    }
}

// A memory DC cannot flicker: both surfaces without the system's buffered
// painting draw straight into it, inside the surface's rectangle only, and
// give it back in the state it had.
TEST_F(MemDCTest, MemoryDcTargetIsPaintedStraightInsideTheSurface)
{
    ScopedBufferedPaint absent(nullptr, nullptr, nullptr);
    Canvas target(200, 200);
    ::SetTextColor(target.Dc(), RGB(1, 2, 3));
    for (bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept surface" : "ordinary surface");
        target.Fill(RGB(255, 255, 255));
        {
            std::unique_ptr<CZUDPMemDC> memDC =
                kept ? std::make_unique<CZUDPMemDC>(target.Dc(), &m_wnd, CZUDPMemDC::keptSurface)
                     : std::make_unique<CZUDPMemDC>(target.Dc(), &m_wnd);
            EXPECT_FALSE(memDC->IsMemDC());
            CDC& dc = memDC->GetDC();
            EXPECT_EQ(target.Dc().GetSafeHdc(), dc.GetSafeHdc());
            ::SetTextColor(dc, RGB(200, 0, 0));
            dc.FillSolidRect(CRect(0, 0, 200, 200), RGB(0, 0, 255));
            EXPECT_EQ(RGB(0, 0, 255), target.Pixel(5, 5));
        }
        const CRect& area = m_client;
        EXPECT_EQ(RGB(0, 0, 255), target.Pixel(area.right - 1, area.bottom - 1));
        EXPECT_EQ(RGB(255, 255, 255), target.Pixel(area.right, area.bottom - 1));
        EXPECT_EQ(RGB(255, 255, 255), target.Pixel(area.right - 1, area.bottom));
        EXPECT_EQ(RGB(1, 2, 3), ::GetTextColor(target.Dc()));
        CRect clip;
        EXPECT_EQ(SIMPLEREGION, target.Dc().GetClipBox(&clip));
        EXPECT_EQ(CRect(0, 0, 200, 200), clip);
    }
}

TEST_F(MemDCTest, SystemBufferedPaintReachesTheTarget)
{
    Canvas target(100, 100);
    {
        CZUDPMemDC memDC(target.Dc(), &m_wnd);
        memDC.GetDC().FillSolidRect(CRect(0, 0, 10, 10), RGB(255, 0, 0));
    }
    EXPECT_EQ(RGB(255, 0, 0), target.Pixel(5, 5));
}

// The memory DC is kept for the next paint of the thread: each paint gets
// it in the state it was made with, whatever the last paint changed, and a
// paint inside a paint gets a DC of its own.
TEST_F(MemDCTest, NextPaintStartsWithAFreshDcState)
{
    ScopedBufferedPaint absent(nullptr, nullptr, nullptr);
    WindowTarget target(100, 100);
    HGDIOBJ defaultFont = nullptr;
    {
        CZUDPMemDC memDC(target.Dc(), &m_wnd);
        ASSERT_TRUE(memDC.IsMemDC());
        CDC& dc = memDC.GetDC();
        defaultFont = ::GetCurrentObject(dc, OBJ_FONT);
        ::SelectObject(dc, ::GetStockObject(ANSI_FIXED_FONT));
        ::SetTextColor(dc, RGB(1, 2, 3));
        ::SetViewportOrgEx(dc, 7, 9, nullptr);
        CRgn clip;
        clip.CreateRectRgn(0, 0, 2, 2);
        dc.SelectClipRgn(&clip);
        {
            CZUDPMemDC inner(target.Dc(), &m_wnd);
            ASSERT_TRUE(inner.IsMemDC());
            EXPECT_NE(dc.GetSafeHdc(), inner.GetDC().GetSafeHdc());
        }
    }
    CZUDPMemDC next(target.Dc(), &m_wnd);
    ASSERT_TRUE(next.IsMemDC());
    CDC& dc = next.GetDC();
    EXPECT_EQ(defaultFont, ::GetCurrentObject(dc, OBJ_FONT));
    EXPECT_NE(RGB(1, 2, 3), ::GetTextColor(dc));
    POINT origin = {};
    ::GetViewportOrgEx(dc, &origin);
    EXPECT_EQ(0, origin.x);
    EXPECT_EQ(0, origin.y);
    // No clip region: the whole surface can be drawn on.
    dc.FillSolidRect(CRect(0, 0, 10, 10), RGB(0, 200, 0));
    EXPECT_EQ(RGB(0, 200, 0), dc.GetPixel(5, 5));
}

} // namespace

// The kept bitmap serves paints of other sizes: a smaller one draws into it
// clipped to its own size, a bigger one gets a bitmap as big as both (so
// that a window and its pop-ups do not replace it in turn), and one beyond
// the bound, or crossing the kept size (a wide strip after a tall one),
// does not make it grow past what is used.
TEST_F(MemDCTest, KeptBitmapServesOtherSizesWithinItsBound)
{
    ScopedBufferedPaint absent(nullptr, nullptr, nullptr);
    WindowTarget target(300, 300);
    struct Paint {
        HBITMAP bitmap;
        CSize bitmapSize;
        CRect clip;
    };
    auto paint = [&](int cx, int cy, COLORREF colour) {
        m_wnd.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        CRect client;
        m_wnd.GetClientRect(&client);
        CZUDPMemDC memDC(target.Dc(), &m_wnd);
        EXPECT_TRUE(memDC.IsMemDC());
        Paint p = {(HBITMAP)::GetCurrentObject(memDC.GetDC(), OBJ_BITMAP), CSize(), CRect()};
        BITMAP bm = {};
        ::GetObject(p.bitmap, sizeof(bm), &bm);
        p.bitmapSize = CSize(bm.bmWidth, bm.bmHeight);
        memDC.GetDC().GetClipBox(&p.clip);
        // The whole surface and beyond: only the window's area reaches the
        // target.
        memDC.GetDC().FillSolidRect(CRect(0, 0, 300, 300), colour);
        EXPECT_EQ(client.Size(), memDC.GetRect().Size());
        return p;
    };
    const Paint big = paint(120, 100, RGB(255, 0, 0));
    CRect bigClient;
    m_wnd.GetClientRect(&bigClient);
    target.Fill(RGB(255, 255, 255));

    const Paint small = paint(60, 40, RGB(0, 0, 255));
    CRect smallClient;
    m_wnd.GetClientRect(&smallClient);
    EXPECT_EQ(big.bitmap, small.bitmap);
    EXPECT_EQ(smallClient, small.clip);
    EXPECT_EQ(RGB(0, 0, 255), target.Pixel(smallClient.right - 1, smallClient.bottom - 1));
    EXPECT_EQ(RGB(255, 255, 255), target.Pixel(smallClient.right, smallClient.bottom));
    EXPECT_EQ(RGB(255, 255, 255), target.Pixel(bigClient.right - 1, bigClient.bottom - 1));

    // Wider but lower: one bitmap as big as both.
    const Paint wider = paint(160, 80, RGB(0, 255, 0));
    CRect widerClient;
    m_wnd.GetClientRect(&widerClient);
    EXPECT_EQ(CSize(widerClient.Width(), bigClient.Height()), wider.bitmapSize);
    EXPECT_EQ(RGB(0, 255, 0), target.Pixel(widerClient.right - 1, widerClient.bottom - 1));
    EXPECT_EQ(wider.bitmap, paint(120, 100, RGB(0, 255, 0)).bitmap);

    // A tall narrow paint after the wide one: a bitmap of its own size
    // replaces the kept one instead of one covering both.
    const Paint tall = paint(30, 290, RGB(255, 0, 255));
    CRect tallClient;
    m_wnd.GetClientRect(&tallClient);
    EXPECT_EQ(tallClient.Size(), tall.bitmapSize);
    EXPECT_EQ(RGB(255, 0, 255), target.Pixel(tallClient.right - 1, tallClient.bottom - 1));

    // Beyond the bound: a bitmap for that paint alone; the kept one stays.
    const Paint huge = paint(4000, 2300, RGB(0, 255, 255));
    EXPECT_NE(tall.bitmap, huge.bitmap);
    EXPECT_EQ(RGB(0, 255, 255), target.Pixel(299, 299));
    EXPECT_EQ(tall.bitmap, paint(30, 290, RGB(255, 0, 255)).bitmap);
}

// Paints of crossing sizes (a wide strip, then a tall pane) each make the
// kept bitmap anew.  What each leaves behind is the surface's alone: no
// wrapper of the paint's stays in the thread's handle map, so nothing
// piles up on the heap however often the bitmap is replaced, and a later
// paint that finds the kept bitmap in its DC gets a live wrapper for it:
// a bitmap of its own selected over it and put back by that wrapper
// leaves the surface's bitmap in place.
TEST_F(MemDCTest, ReplacedKeptBitmapsLeaveNoWrapperBehind)
{
    WindowTarget target(300, 300);
    auto paintTwice = [&](int cx, int cy) {
        SCOPED_TRACE(std::to_string(cx) + " x " + std::to_string(cy));
        m_wnd.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        {
            CZUDPMemDC made(target.Dc(), &m_wnd, CZUDPMemDC::keptSurface);
            ASSERT_TRUE(made.IsMemDC());
        }
        CZUDPMemDC again(target.Dc(), &m_wnd, CZUDPMemDC::keptSurface);
        CDC& dc = again.GetDC();
        const HGDIOBJ hSurface = ::GetCurrentObject(dc.GetSafeHdc(), OBJ_BITMAP);
        CBitmap own;
        ASSERT_TRUE(own.CreateCompatibleBitmap(&dc, 4, 4));
        CBitmap* pFound = dc.SelectObject(&own);
        ASSERT_NE(nullptr, pFound);
        dc.SelectObject(pFound);
        EXPECT_EQ(hSurface, ::GetCurrentObject(dc.GetSafeHdc(), OBJ_BITMAP)) << "the surface's bitmap is back";
    };
    paintTwice(250, 60);
    paintTwice(60, 250);
    AfxDeleteTempMaps();
    const trovtest::LiveBlockFigures before = trovtest::LiveBlocks();
    const int nReplacements = 8;
    for (int i = 0; i < nReplacements / 2; ++i) {
        paintTwice(250, 60);
        paintTwice(60, 250);
    }
    AfxDeleteTempMaps();
    const trovtest::LiveBlockFigures after = trovtest::LiveBlocks();
    EXPECT_EQ(before.blocks, after.blocks) << (after.blocks - before.blocks) << " blocks ("
                                           << (long long)(after.bytes - before.bytes) << " bytes) stay after "
                                           << nReplacements << " kept bitmaps made";
}

// The thread's kept surface serves the windows that painted through it: it
// stays while any of them lives and goes with the last (its bitmap
// deleted), at once, or as the paint ends when that window goes during its
// own paint.
TEST_F(MemDCTest, TheKeptSurfaceGoesWithTheLastWindowThatPaintedThroughIt)
{
    ASSERT_EQ(0, CZUDPMemDC::GetKeptSurfaceUserCount()) << "a window of an earlier test holds the kept surface";
    WindowTarget target(200, 200);
    auto keptBitmap = [](CZUDPMemDC& memDC) {
        return (HBITMAP)::GetCurrentObject(memDC.GetDC().GetSafeHdc(), OBJ_BITMAP);
    };
    CWnd narrow;
    ASSERT_TRUE(narrow.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 40, 30), nullptr, 0));
    HBITMAP hFirst = nullptr;
    {
        CZUDPMemDC memDC(target.Dc(), &m_wnd, CZUDPMemDC::keptSurface);
        hFirst = keptBitmap(memDC);
    }
    {
        CZUDPMemDC memDC(target.Dc(), &narrow, CZUDPMemDC::keptSurface);
        EXPECT_EQ(hFirst, keptBitmap(memDC)) << "one surface for both windows";
    }
    EXPECT_EQ(2, CZUDPMemDC::GetKeptSurfaceUserCount());
    m_wnd.DestroyWindow();
    EXPECT_EQ(DWORD(OBJ_BITMAP), ::GetObjectType(hFirst)) << "kept while a window it served lives";
    {
        CZUDPMemDC memDC(target.Dc(), &narrow, CZUDPMemDC::keptSurface);
        EXPECT_EQ(hFirst, keptBitmap(memDC));
    }
    narrow.DestroyWindow();
    EXPECT_EQ(0u, ::GetObjectType(hFirst)) << "deleted with the last window it served";
    EXPECT_EQ(0, CZUDPMemDC::GetKeptSurfaceUserCount());

    CWnd last;
    ASSERT_TRUE(last.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    HBITMAP hLast = nullptr;
    {
        CZUDPMemDC memDC(target.Dc(), &last, CZUDPMemDC::keptSurface);
        hLast = keptBitmap(memDC);
        last.DestroyWindow();
        EXPECT_EQ(DWORD(OBJ_BITMAP), ::GetObjectType(hLast)) << "a paint under way keeps its surface";
    }
    EXPECT_EQ(0u, ::GetObjectType(hLast)) << "deleted as the paint ends";

    // A window known only by its handle has no object whose end the
    // framework reports: its paint makes a surface of its own, gone as the
    // paint ends, and nothing is kept for it.
    HWND hBare = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 60, 60, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hBare);
    HBITMAP hBareSurface = nullptr;
    {
        CZUDPMemDC memDC(target.Dc(), CWnd::FromHandle(hBare), CZUDPMemDC::keptSurface);
        hBareSurface = keptBitmap(memDC);
        EXPECT_NE(nullptr, hBareSurface);
    }
    EXPECT_EQ(0u, ::GetObjectType(hBareSurface)) << "a surface of that paint alone";
    EXPECT_EQ(0, CZUDPMemDC::GetKeptSurfaceUserCount());
    ::DestroyWindow(hBare);
    AfxDeleteTempMaps();
}
