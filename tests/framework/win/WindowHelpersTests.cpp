// The DC and redraw guards of WindowHelpers.h: whatever a step does inside
// the scope, and however it leaves it, the DC or window comes back as it
// was found (selected objects, saved-state level, redraw and visibility).
#include "framework/win/WindowHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

// What a guard may disturb in a DC.
struct DcState {
    HGDIOBJ font;
    HGDIOBJ pen;
    HGDIOBJ brush;
    HGDIOBJ bitmap;
    COLORREF textColor;
    int level;
    bool operator==(const DcState& other) const
    {
        return font == other.font && pen == other.pen && brush == other.brush && bitmap == other.bitmap &&
               textColor == other.textColor && level == other.level;
    }
};

// The number of states saved on the DC's stack: SaveDC answers the new
// level, which RestoreDC(-1) takes off again.
int SavedLevel(HDC hDC)
{
    const int level = ::SaveDC(hDC);
    ::RestoreDC(hDC, -1);
    return level - 1;
}

DcState StateOf(HDC hDC)
{
    return {::GetCurrentObject(hDC, OBJ_FONT), ::GetCurrentObject(hDC, OBJ_PEN), ::GetCurrentObject(hDC, OBJ_BRUSH),
            ::GetCurrentObject(hDC, OBJ_BITMAP), ::GetTextColor(hDC), SavedLevel(hDC)};
}

// A memory DC with a bitmap and GDI objects of its own, and a second set
// of objects a step selects.
class DcGuardTest : public ::testing::Test {
public:
    void SetUp() override
    {
        m_hDC = ::CreateCompatibleDC(nullptr);
        m_hBitmap = ::CreateBitmap(8, 8, 1, 32, nullptr);
        m_hOtherBitmap = ::CreateBitmap(8, 8, 1, 32, nullptr);
        m_hFont = ::CreateFontA(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        m_hPen = ::CreatePen(PS_SOLID, 3, RGB(1, 2, 3));
        m_hBrush = ::CreateSolidBrush(RGB(4, 5, 6));
        ASSERT_NE(m_hDC, nullptr);
        m_hFirstBitmap = ::SelectObject(m_hDC, m_hBitmap);
        ::SetTextColor(m_hDC, RGB(7, 8, 9));
    }
    void TearDown() override
    {
        ::SelectObject(m_hDC, m_hFirstBitmap);
        ::DeleteDC(m_hDC);
        for (HGDIOBJ h : {HGDIOBJ(m_hBitmap), HGDIOBJ(m_hOtherBitmap), HGDIOBJ(m_hFont), HGDIOBJ(m_hPen),
                          HGDIOBJ(m_hBrush)})
            ::DeleteObject(h);
    }

    // Changes everything a painting step may change, without putting it back.
    void Disturb() const
    {
        ::SelectObject(m_hDC, m_hFont);
        ::SelectObject(m_hDC, m_hPen);
        ::SelectObject(m_hDC, m_hBrush);
        ::SetTextColor(m_hDC, RGB(200, 100, 50));
    }

    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HBITMAP m_hOtherBitmap = nullptr;
    HGDIOBJ m_hFirstBitmap = nullptr;
    HFONT m_hFont = nullptr;
    HPEN m_hPen = nullptr;
    HBRUSH m_hBrush = nullptr;
};

// The end of a step inside its guards' scope: a return, or a throw the
// test catches outside it.
using StepEnd = std::function<void()>;

TEST_F(DcGuardTest, EachGuardLeavesTheDcAsFoundOnReturnAndOnThrow)
{
    struct Case {
        const char* name;
        std::function<void(DcGuardTest&, const StepEnd&)> step;
    };
    const Case cases[] = {
        {"a selected font, pen and brush",
         [](DcGuardTest& t, const StepEnd& end) {
             ScopedSelectObject font(t.m_hDC, t.m_hFont);
             ScopedSelectObject pen(t.m_hDC, t.m_hPen);
             ScopedSelectObject brush(t.m_hDC, t.m_hBrush);
             EXPECT_TRUE(font.IsSelected() && pen.IsSelected() && brush.IsSelected());
             EXPECT_EQ(::GetCurrentObject(t.m_hDC, OBJ_FONT), HGDIOBJ(t.m_hFont));
             end();
         }},
        {"the same kind selected twice, nested",
         [](DcGuardTest& t, const StepEnd& end) {
             ScopedSelectObject outer(t.m_hDC, t.m_hFont);
             ScopedSelectObject inner(t.m_hDC, ::GetStockObject(ANSI_FIXED_FONT));
             EXPECT_EQ(inner.Previous(), HGDIOBJ(t.m_hFont));
             end();
         }},
        {"a font, pen and brush the DC holds already, and ones it does not",
         [](DcGuardTest& t, const StepEnd& end) {
             ScopedSelectObject font(t.m_hDC, t.m_hFont);
             ScopedSelectUnlessCurrent same(t.m_hDC, t.m_hFont);
             ScopedSelectUnlessCurrent pen(t.m_hDC, t.m_hPen);
             ScopedSelectUnlessCurrent brush(t.m_hDC, t.m_hBrush);
             EXPECT_EQ(::GetCurrentObject(t.m_hDC, OBJ_PEN), HGDIOBJ(t.m_hPen));
             EXPECT_EQ(::GetCurrentObject(t.m_hDC, OBJ_BRUSH), HGDIOBJ(t.m_hBrush));
             end();
         }},
        {"another bitmap",
         [](DcGuardTest& t, const StepEnd& end) {
             ScopedSelectObject bitmap(t.m_hDC, t.m_hOtherBitmap);
             EXPECT_EQ(::GetCurrentObject(t.m_hDC, OBJ_BITMAP), HGDIOBJ(t.m_hOtherBitmap));
             end();
         }},
        {"a saved state, disturbed",
         [](DcGuardTest& t, const StepEnd& end) {
             ScopedSaveDC saved(t.m_hDC);
             t.Disturb();
             end();
         }},
        {"a saved state, disturbed and saved again without a restore",
         [](DcGuardTest& t, const StepEnd& end) {
             ScopedSaveDC saved(t.m_hDC);
             t.Disturb();
             ::SaveDC(t.m_hDC);
             ::SaveDC(t.m_hDC);
             end();
         }},
        {"nested saved states",
         [](DcGuardTest& t, const StepEnd& end) {
             ScopedSaveDC outer(t.m_hDC);
             ::SelectObject(t.m_hDC, t.m_hPen);
             ScopedSaveDC inner(t.m_hDC);
             t.Disturb();
             end();
         }},
    };
    for (const Case& c : cases) {
        for (bool bThrow : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (bThrow ? ", thrown out of" : ", returned from"));
            const DcState before = StateOf(m_hDC);
            try {
                c.step(*this, [bThrow] {
                    if (bThrow)
                        throw std::runtime_error("step failed");
                });
            } catch (const std::runtime_error&) {
            }
            EXPECT_TRUE(StateOf(m_hDC) == before);
        }
    }
}

TEST_F(DcGuardTest, ASelectionTheDcRefusesChangesNothingAndPutsNothingBack)
{
    // A bitmap can be in one DC at a time: another DC refuses it.
    HDC hOther = ::CreateCompatibleDC(nullptr);
    const DcState before = StateOf(hOther);
    {
        ScopedSelectObject bitmap(hOther, m_hBitmap);
        EXPECT_FALSE(bitmap.IsSelected());
        ScopedSelectObject nothing(hOther, nullptr);
        EXPECT_FALSE(nothing.IsSelected());
    }
    EXPECT_TRUE(StateOf(hOther) == before);
    EXPECT_EQ(::GetCurrentObject(m_hDC, OBJ_BITMAP), HGDIOBJ(m_hBitmap));
    ::DeleteDC(hOther);
}

// Drawing into a metafile records each selection: an object the DC holds
// already is neither selected nor put back, so it leaves no record.
TEST_F(DcGuardTest, AnObjectTheDcHoldsAlreadyIsNotSelectedAgain)
{
    const RECT frame = { 0, 0, 1000, 1000 };
    const HDC hMeta = ::CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    ASSERT_NE(hMeta, nullptr);
    ::SelectObject(hMeta, m_hPen);
    const HGDIOBJ brushBefore = ::GetCurrentObject(hMeta, OBJ_BRUSH);
    {
        ScopedSelectUnlessCurrent pen(hMeta, m_hPen);
        for (int i = 0; i < 10; ++i) {
            ScopedSelectUnlessCurrent again(hMeta, m_hPen);
            ::MoveToEx(hMeta, 0, i, nullptr);
            ::LineTo(hMeta, 10, i);
        }
        ScopedSelectUnlessCurrent brush(hMeta, m_hBrush);
        EXPECT_EQ(::GetCurrentObject(hMeta, OBJ_BRUSH), HGDIOBJ(m_hBrush));
    }
    EXPECT_EQ(::GetCurrentObject(hMeta, OBJ_PEN), HGDIOBJ(m_hPen));
    EXPECT_EQ(::GetCurrentObject(hMeta, OBJ_BRUSH), brushBefore);
    // A geometric pen is an object of another type than the DC's pen slot
    // answers, and still the DC's pen.
    const LOGBRUSH solid = { BS_SOLID, RGB(1, 2, 3), 0 };
    const HPEN hWide = ::ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 4, &solid, 0, nullptr);
    ASSERT_NE(hWide, nullptr);
    ::SelectObject(hMeta, hWide);
    {
        ScopedSelectUnlessCurrent wide(hMeta, hWide);
        EXPECT_EQ(::GetCurrentObject(hMeta, OBJ_PEN), HGDIOBJ(hWide));
    }
    ::SelectObject(hMeta, m_hPen);
    const HENHMETAFILE hRecorded = ::CloseEnhMetaFile(hMeta);
    ASSERT_NE(hRecorded, nullptr);
    static int selections;
    selections = 0;
    ::EnumEnhMetaFile(
        nullptr, hRecorded,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM) -> int {
            selections += record->iType == EMR_SELECTOBJECT ? 1 : 0;
            return 1;
        },
        nullptr, nullptr);
    ::DeleteEnhMetaFile(hRecorded);
    ::DeleteObject(hWide);
    // Only the selections made by hand, and the brush selected and put back.
    EXPECT_EQ(5, selections);
}

TEST_F(DcGuardTest, ABitmapDcGivesTheBitmapBackSoAnotherDcCanTakeIt)
{
    {
        ScopedBitmapDC held(m_hOtherBitmap);
        ASSERT_TRUE(held.IsValid());
        EXPECT_EQ(::GetCurrentObject(held.Dc(), OBJ_BITMAP), HGDIOBJ(m_hOtherBitmap));
        // Held: no other DC takes it.
        ScopedBitmapDC refused(m_hOtherBitmap);
        EXPECT_FALSE(refused.IsValid());
    }
    ScopedBitmapDC again(m_hOtherBitmap);
    EXPECT_TRUE(again.IsValid());
    ScopedBitmapDC none(nullptr);
    EXPECT_FALSE(none.IsValid());
}

// A window of a class with its own DC: what a step leaves selected in that
// DC stays there for every later GetDC of the window.
class OwnDcWindow {
public:
    OwnDcWindow()
    {
        WNDCLASSA wc = {};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "TrovTestOwnDcWindow";
        ::RegisterClassA(&wc);
        m_hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                   wc.hInstance, nullptr);
    }
    ~OwnDcWindow() { ::DestroyWindow(m_hWnd); }
    HWND m_hWnd;
};

TEST_F(DcGuardTest, AMeasuringDcPutsBackTheFontItFoundInAWindowsOwnDc)
{
    OwnDcWindow window;
    ASSERT_NE(window.m_hWnd, nullptr);
    HDC hOwn = ::GetDC(window.m_hWnd);
    const HGDIOBJ hFound = ::GetCurrentObject(hOwn, OBJ_FONT);
    ::ReleaseDC(window.m_hWnd, hOwn);
    for (ScopedMeasureDC::Kind kind : {ScopedMeasureDC::WindowDC, ScopedMeasureDC::MemoryDC}) {
        SCOPED_TRACE(kind == ScopedMeasureDC::WindowDC ? "window's DC" : "memory DC");
        {
            ScopedMeasureDC dc(window.m_hWnd, m_hFont, kind);
            ASSERT_NE(dc.Get()->GetSafeHdc(), nullptr);
            EXPECT_EQ(::GetCurrentObject(dc.Get()->GetSafeHdc(), OBJ_FONT), HGDIOBJ(m_hFont));
            dc.SelectFont(HFONT(::GetStockObject(ANSI_FIXED_FONT)));
        }
        hOwn = ::GetDC(window.m_hWnd);
        EXPECT_EQ(::GetCurrentObject(hOwn, OBJ_FONT), hFound);
        ::ReleaseDC(window.m_hWnd, hOwn);
    }
}

// --- redraw -------------------------------------------------------------

BOOL IsVisibleStyle(HWND hWnd) { return (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_VISIBLE) != 0; }

class RedrawGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_hWnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_hWnd, nullptr);
    }
    void TearDown() override
    {
        if (::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);
    }
    HWND m_hWnd = nullptr;
};

TEST_F(RedrawGuardTest, AVisibleWindowHasRedrawOffInsideAndBackOnAfter)
{
    ::ShowWindow(m_hWnd, SW_SHOWNA);
    {
        ScopedRedrawOff off(m_hWnd);
        EXPECT_FALSE(IsVisibleStyle(m_hWnd));
        {
            // A step that holds off painting itself, inside another one,
            // does not turn it back on for the outer step.
            ScopedRedrawOff inner(m_hWnd);
        }
        EXPECT_FALSE(IsVisibleStyle(m_hWnd));
    }
    EXPECT_TRUE(IsVisibleStyle(m_hWnd));
}

TEST_F(RedrawGuardTest, AHiddenWindowStaysHidden)
{
    // Turning redraw on sets the visible style: a hidden window would show.
    {
        ScopedRedrawOff off(m_hWnd);
    }
    EXPECT_FALSE(IsVisibleStyle(m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(m_hWnd));
}

TEST_F(RedrawGuardTest, AWindowDestroyedInsideOrNoWindowAtAllIsLeftAlone)
{
    ::ShowWindow(m_hWnd, SW_SHOWNA);
    {
        ScopedRedrawOff off(m_hWnd);
        ::DestroyWindow(m_hWnd);
    }
    EXPECT_FALSE(::IsWindow(m_hWnd));
    {
        ScopedRedrawOff none(static_cast<HWND>(nullptr));
        ScopedRedrawOff noObject(static_cast<const CWnd*>(nullptr));
    }
}

} // namespace
