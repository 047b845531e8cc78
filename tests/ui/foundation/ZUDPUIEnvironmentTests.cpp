// The global UI data: fonts, DPI scale, colours and brushes derived from
// what the system reports (reached through the foundation's seams), and the
// answers of the optional system services with and without their entry
// points.
#include "ui/foundation/ZUDPUIEnvironment.h"

#include "framework/win/FrameworkSeams.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/Ole.h"
#include "framework/win/GdiObject.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/ui/foundation/FoundationTestSupport.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPDrawManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <shlwapi.h>

using foundationtest::AsEntry;
using foundationtest::Canvas;
using foundationtest::FakeEntryPoints;

namespace {

// The system's non-client metrics with the menu font's height (and face)
// replaced.
auto MenuFontOf(LONG height, const char* face = nullptr)
{
    // The real call has to come first: it fills the whole record and would overwrite a height or
    // face set before it. The lambda keeps height and face by value because it runs after this
    // function has returned. The face is kept as a bare pointer, so it must outlive the seam; the
    // callers pass literals.
    return [height, face](NONCLIENTMETRICSA* metrics) {
        BOOL ok = g_foundationSeams.nonClientMetrics.Real(metrics);
        metrics->lfMenuFont.lfHeight = height;
        if (face != nullptr)
            lstrcpynA(metrics->lfMenuFont.lfFaceName, face, LF_FACESIZE);
        return ok;
    };
}

// Reads back the record the font was created from, so the tests compare requested heights and
// weights, not what the font mapper made of them.
LOGFONTA LogFontOf(CFont& font)
{
    LOGFONTA lf = {};
    font.GetLogFont(&lf);
    return lf;
}

// In these cases the regular font is one unit smaller than the menu font but never below 11, and
// the small font is two thirds of the menu height, cut to a whole number: 16 gives 15 and 10
// (10.67 cut). A menu height of -9 gives the same fonts as -12. The sign is kept, since a negative
// height asks for a character height and a positive one for a cell height.
TEST(UIEnvironmentTest, FontHeightsFollowTheMenuFont)
{
    struct Case {
        LONG menu;
        LONG regular;
        LONG small;
    } cases[] = {{-12, -11, -8}, {-15, -14, -10}, {16, 15, 10}, {-9, -11, -8}};
    for (const Case& c : cases) {
        // The seam must be in place before the environment is built, because the constructor reads
        // the metrics and makes the fonts. Being declared first, it is also taken down last.
        ScopedSeam metrics(g_foundationSeams.nonClientMetrics, MenuFontOf(c.menu));
        CZUDPUIEnvironment env;
        EXPECT_EQ(c.regular, LogFontOf(env.m_fontRegular).lfHeight) << c.menu;
        EXPECT_EQ(c.small, LogFontOf(env.m_fontSmall).lfHeight) << c.menu;
        // The vertical fonts keep the menu font's own height.
        EXPECT_EQ(c.menu, LogFontOf(env.m_fontVerticalDown).lfHeight) << c.menu;
        // Escapement counts tenths of a degree anticlockwise: 2700 is 270 degrees, text running
        // down, and 900 is 90 degrees, text running up.
        EXPECT_EQ(2700, LogFontOf(env.m_fontVerticalDown).lfEscapement);
        EXPECT_EQ(900, LogFontOf(env.m_fontVerticalUp).lfEscapement);
        EXPECT_EQ(FW_BOLD, LogFontOf(env.m_fontBold).lfWeight);
        EXPECT_EQ(1, LogFontOf(env.m_fontUnderline).lfUnderline);
        EXPECT_EQ(SYMBOL_CHARSET, LogFontOf(env.m_fontSymbol).lfCharSet);
    }
}

// The two character sets lie on either side of the limit: ANSI_CHARSET is 0 and SHIFTJIS_CHARSET
// is 128. Both runs report the same face, so only the character set can make the results differ.
TEST(UIEnvironmentTest, KeepsTheMenuFaceOnlyForNonWesternCharacterSets)
{
    // A menu face of a character set above 2 stays; otherwise the library
    // chooses one of its preferred faces.
    auto faceFor = [](BYTE charSet) {
        // Face and character set are both replaced after the real call, so the outcome does not
        // depend on the menu font of the machine that runs the test.
        ScopedSeam metrics(g_foundationSeams.nonClientMetrics, [charSet](NONCLIENTMETRICSA* m) {
            BOOL ok = g_foundationSeams.nonClientMetrics.Real(m);
            lstrcpynA(m->lfMenuFont.lfFaceName, "Courier New", LF_FACESIZE);
            m->lfMenuFont.lfCharSet = charSet;
            return ok;
        });
        CZUDPUIEnvironment env;
        // The string copies the face name out of the temporary record before that record goes away
        // at the end of the statement.
        return std::string(LogFontOf(env.m_fontRegular).lfFaceName);
    };
    EXPECT_EQ("Courier New", faceFor(SHIFTJIS_CHARSET));
    std::string western = faceFor(ANSI_CHARSET);
    // Any of the three faces will do here, so the test does not depend on which one the library
    // settles on.
    EXPECT_TRUE(western == "Segoe UI" || western == "Tahoma" || western == "MS Sans Serif") << western;
}

// The scale is dpi / 96 for 120 (1.25) and 144 (1.5), but 100 gives exactly 1.0 and not 1.04, so a
// slightly raised resolution does not count as scaling.
TEST(UIEnvironmentTest, DpiScale)
{
    struct Case {
        int dpi;
        double scale;
    } cases[] = {{96, 1.0}, {100, 1.0}, {120, 1.25}, {144, 1.5}};
    for (const Case& c : cases) {
        ScopedSeam dpi(g_frameworkSeams.screenDpi, [&] { return c.dpi; });
        CZUDPUIEnvironment env;
        EXPECT_DOUBLE_EQ(c.scale, env.GetDpiScale()) << c.dpi;
        // The switch is read at each call, not just at construction: clearing it on a finished
        // object brings the scale back to 1.0 at any resolution.
        env.m_dpiScaling = FALSE;
        EXPECT_DOUBLE_EQ(1.0, env.GetDpiScale()) << c.dpi;
    }
}

// System colours with a few of them replaced.
auto SysColorsWith(std::map<int, COLORREF> replaced)
{
    // The map is captured by value because the lambda outlives the argument. Indexes that are not
    // in the map go straight to the system function and not through the seam, which would call
    // this lambda again.
    return [replaced](int index) {
        auto it = replaced.find(index);
        return it != replaced.end() ? it->second : ::GetSysColor(index);
    };
}

// The comparison is exact. White on black needs a white light colour and a black face; black on
// white needs a white face and a black dark shadow. The third case misses the first pair by one
// step of red, RGB(1, 0, 0), and sets neither flag. The two flags cannot both be set, since they
// want opposite face colours.
TEST(UIEnvironmentTest, ContrastFlagsAndHotLinkColours)
{
    struct Case {
        COLORREF light, face, darkShadow;
        BOOL whiteOnBlack, blackOnWhite;
    } cases[] = {
        {RGB(255, 255, 255), RGB(0, 0, 0), RGB(64, 64, 64), TRUE, FALSE},
        {RGB(200, 200, 200), RGB(255, 255, 255), RGB(0, 0, 0), FALSE, TRUE},
        {RGB(255, 255, 255), RGB(1, 0, 0), RGB(0, 0, 0), FALSE, FALSE},
    };
    // The window text and hot light colours are the same in all the cases and differ from each
    // other, so the link colour found below shows which of the two was chosen.
    for (const Case& c : cases) {
        ScopedSeam colours(g_foundationSeams.sysColor,
                           SysColorsWith({{COLOR_3DLIGHT, c.light},
                                          {COLOR_BTNFACE, c.face},
                                          {COLOR_3DDKSHADOW, c.darkShadow},
                                          {COLOR_WINDOWTEXT, RGB(1, 2, 3)},
                                          {COLOR_HOTLIGHT, RGB(4, 5, 6)}}));
        CZUDPUIEnvironment env;
        EXPECT_EQ(c.whiteOnBlack, env.m_whiteOnBlack);
        EXPECT_EQ(c.blackOnWhite, env.m_blackOnWhite);
        EXPECT_EQ(c.whiteOnBlack || c.blackOnWhite, env.IsContrastColorScheme());
        // On a white-on-black scheme both link colours follow the window text. Otherwise the
        // resting link takes the system's hot light colour and the hovered one is a fixed blue.
        // The black-on-white scheme goes the ordinary way too.
        if (c.whiteOnBlack) {
            EXPECT_EQ(RGB(1, 2, 3), env.m_colorHotLink);
            EXPECT_EQ(RGB(1, 2, 3), env.m_colorHotLinkHovered);
        } else {
            EXPECT_EQ(RGB(4, 5, 6), env.m_colorHotLink);
            EXPECT_EQ(RGB(0, 0, 255), env.m_colorHotLinkHovered);
        }
    }
}

// Midway is worked out per channel and cut to a whole number: (0xC0 + 0xFF) / 2 = (192 + 255) / 2
// = 223.5, which gives 223 or 0xDF.
TEST(UIEnvironmentTest, LightBrushIsMidwayOrACheckerboardOnPaletteScreens)
{
    ScopedSeam colours(g_foundationSeams.sysColor,
                       SysColorsWith({{COLOR_BTNFACE, RGB(0xC0, 0xC0, 0xC0)}, {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)}}));
    {
        // The colour depth is read while the environment is built, so this seam has to be set
        // before the constructor runs.
        ScopedSeam depth(g_frameworkSeams.colorDepth, [] { return 32; });
        CZUDPUIEnvironment env;
        Canvas canvas(8, 8, RGB(0, 0, 0));
        ::FillRect(canvas.Dc(), CRect(0, 0, 8, 8), (HBRUSH)env.m_brushLight.GetSafeHandle());
        EXPECT_EQ(RGB(0xDF, 0xDF, 0xDF), canvas.Pixel(3, 3));
        // A second pixel next to the first tells a solid brush from a pattern, in which neighbours
        // would differ.
        EXPECT_EQ(RGB(0xDF, 0xDF, 0xDF), canvas.Pixel(4, 3));
    }
    {
        // With 8 bits per pixel the brush is a pattern of the two source colours themselves and no
        // mixed colour is asked for.
        ScopedSeam depth(g_frameworkSeams.colorDepth, [] { return 8; });
        CZUDPUIEnvironment env;
        EXPECT_EQ(8, env.m_bitsPerPixel);
        Canvas canvas(8, 8, RGB(0, 0, 0));
        ::FillRect(canvas.Dc(), CRect(0, 0, 8, 8), (HBRUSH)env.m_brushLight.GetSafeHandle());
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Which colour the pattern starts with is left open: pixel (0, 0) decides what the
                // even squares must hold, and the odd ones must hold the other colour. If pixel
                // (0, 0) has neither colour, the second arm expects 0xC0 there and the check
                // fails.
                COLORREF expected = canvas.Pixel(0, 0) == RGB(255, 255, 255)
                                        ? ((x + y) % 2 == 0 ? RGB(255, 255, 255) : RGB(0xC0, 0xC0, 0xC0))
                                        : ((x + y) % 2 == 0 ? RGB(0xC0, 0xC0, 0xC0) : RGB(255, 255, 255));
                // An assertion that ends the test is used so that a wrong pattern reports its
                // first bad pixel and not up to 64 of them.
                ASSERT_EQ(expected, canvas.Pixel(x, y)) << x << "," << y;
            }
    }
}

// The margin jumps between the two cases: a regular font of cell height 14 gets 2 and one of 15
// gets 5. The text height therefore goes from 14 + 2 = 16 to 15 + 5 = 20.
TEST(UIEnvironmentTest, TextMarginsDependOnTheFontHeight)
{
    // A positive height asks for that cell height, which is tmHeight: menu
    // heights 15 and 16 give regular fonts of tmHeight 14 and 15.
    struct Case {
        LONG menu;
        int tmHeight, margin;
    } cases[] = {{15, 14, 2}, {16, 15, 5}};
    for (const Case& c : cases) {
        // The face is fixed as well as the height, because the measured cell height and character
        // width depend on the face the font mapper picks.
        ScopedSeam metrics(g_foundationSeams.nonClientMetrics, MenuFontOf(c.menu, "Tahoma"));
        CZUDPUIEnvironment env;
        HDC screen = ::GetDC(nullptr);
        // The font belongs to the environment and the DC to the system, so the old font goes back
        // in before the DC is released; a font still selected into a DC cannot be deleted.
        HGDIOBJ old = ::SelectObject(screen, env.m_fontRegular.GetSafeHandle());
        TEXTMETRICA tm = {};
        ::GetTextMetricsA(screen, &tm);
        ::SelectObject(screen, old);
        ::ReleaseDC(nullptr, screen);
        // This checks the premise of the case. If the font did not come out at the intended cell
        // height, the margins below would be judged against the wrong side of the limit.
        ASSERT_EQ(c.tmHeight, tm.tmHeight) << c.menu;
        EXPECT_EQ(c.margin, env.m_textMargin);
        EXPECT_EQ(c.tmHeight + c.margin, env.m_textHeight);
        // The width uses the widest character of the font plus the same margin as the height.
        EXPECT_EQ(tm.tmMaxCharWidth + c.margin, env.m_textWidth);
    }
}

TEST(UIEnvironmentTest, CachedSystemColours)
{
    // Each index gets a colour of its own, for example index 15 gives RGB(15, 115, 185), so a
    // cached value stored or answered under the wrong index shows up.
    std::map<int, COLORREF> distinct;
    for (int index = 0; index <= COLOR_GRADIENTINACTIVECAPTION; ++index)
        distinct[index] = RGB(index, 100 + index, 200 - index);
    // The environment lives on the heap because it must be built under the first seam and still be
    // alive after that seam has ended.
    std::unique_ptr<CZUDPUIEnvironment> env;
    {
        ScopedSeam colours(g_foundationSeams.sysColor, SysColorsWith(distinct));
        env = std::make_unique<CZUDPUIEnvironment>();
    }
    // Kept indexes answer the stored colour although the system now says
    // otherwise; the others go to the system.
    ScopedSeam changed(g_foundationSeams.sysColor, [](int) { return RGB(9, 9, 9); });
    // The list leaves out, among others, 4 (COLOR_MENU); that index and COLOR_HOTLIGHT are checked
    // below as ones passed on to the system at each call.
    const int kept[] = {2, 3, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    for (int index : kept)
        EXPECT_EQ(distinct[index], env->GetSysColorCached(index)) << index;
    EXPECT_EQ(RGB(9, 9, 9), env->GetSysColorCached(COLOR_MENU));
    EXPECT_EQ(RGB(9, 9, 9), env->GetSysColorCached(COLOR_HOTLIGHT));
    // The plain set, not the bar set.
    env->m_colorBarFace = RGB(1, 1, 1);
    // The bar face was changed just above, so getting the original button face back proves that
    // the two are separate fields and that the cache reads the plain one.
    EXPECT_EQ(distinct[COLOR_BTNFACE], env->GetSysColorCached(COLOR_BTNFACE));
    // Without this the environment would outlive the second seam, since locals go in reverse order
    // of declaration.
    env.reset();
}

// --- optional entry points -------------------------------------------------

HRESULT WINAPI FakeDllGetVersion61(DLLVERSIONINFO* info)
{
    // Only the version numbers are filled in. The wrapper packs them with the major number in the
    // high word and the minor one in the low word: 6 and 1 become 0x60001.
    info->dwMajorVersion = 6;
    info->dwMinorVersion = 1;
    return S_OK;
}

// Two record sizes hang on the reported version. With 6.1 the metrics record is 344 bytes and the
// rebar band record has its full size; without an answer the version falls back to 4.0, the
// metrics record is 340 bytes and the shorter band record is used.
TEST(UIEnvironmentTest, CommonControlsVersionDecidesRecordSizes)
{
    NONCLIENTMETRICSA seen = {};
    // The size is noted before the record goes on to the real function, so it is the size the
    // caller asked with. Each environment built below overwrites it.
    ScopedSeam metrics(g_foundationSeams.nonClientMetrics, [&](NONCLIENTMETRICSA* m) {
        seen.cbSize = m->cbSize;
        return g_foundationSeams.nonClientMetrics.Real(m);
    });
    {
        FakeEntryPoints fakes({{"DllGetVersion", AsEntry(&FakeDllGetVersion61)}});
        CZUDPUIEnvironment env;
        EXPECT_EQ(0x60001u, env.GetComCtlVersion());
        EXPECT_EQ(344u, seen.cbSize);
        EXPECT_EQ(sizeof(REBARBANDINFOA), env.GetRebarBandInfoSize());
    }
    {
        // An empty list leaves DllGetVersion unresolved, which leads to the fallback version
        // 0x40000.
        FakeEntryPoints fakes({});
        CZUDPUIEnvironment env;
        EXPECT_EQ(0x40000u, env.GetComCtlVersion());
        EXPECT_EQ(340u, seen.cbSize);
        EXPECT_EQ(UINT(REBARBANDINFOA_V6_SIZE), env.GetRebarBandInfoSize());
    }
    // What this system's common controls report, asked once and kept.
    CZUDPUIEnvironment env;
    DWORD version = env.GetComCtlVersion();
    EXPECT_GE(version, 0x40000u);
    EXPECT_EQ(version, env.GetComCtlVersion());
}

// Counts how often each fake was reached. A wrapper that answers FALSE because its entry point
// said so can then be told from one that never called it.
struct FakeCalls {
    int layered = 0, updateLayered = 0, notify = 0, extend = 0, defProc = 0, thumbnail = 0, attribute = 0,
        preview = 0, invalidate = 0;
    DWORD lastEvent = 0;
};
// Kept global because the fakes are handed over as plain function pointers and cannot carry state
// of their own. A test that reads the counts must clear them first.
FakeCalls g_calls;

// The comma operator counts the call and then yields the answer; the other one-line fakes work the
// same way.
BOOL WINAPI FakeSetLayered(HWND, COLORREF, BYTE, DWORD) { return ++g_calls.layered, TRUE; }
BOOL WINAPI FakeUpdateLayered(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD)
{
    return ++g_calls.updateLayered, TRUE;
}
void WINAPI FakeNotify(DWORD event, HWND, LONG, LONG) { ++g_calls.notify, g_calls.lastEvent = event; }
HRESULT WINAPI FakeExtend(HWND, const MARGINS*) { return ++g_calls.extend, S_OK; }
// The answer travels through the result pointer while the return value is FALSE. The wrapper test
// expects 42, so the result must be passed on whatever the function returns.
BOOL WINAPI FakeDefProc(HWND, UINT, WPARAM, LPARAM, LRESULT* result)
{
    ++g_calls.defProc;
    *result = 42;
    return FALSE;
}
HRESULT WINAPI FakeComposition(BOOL* enabled)
{
    *enabled = TRUE;
    return S_OK;
}
// S_FALSE would pass the SUCCEEDED macro, so a wrapper that must answer FALSE here has to compare
// with S_OK itself.
HRESULT WINAPI FakeThumbnail(HWND, HBITMAP, DWORD) { return ++g_calls.thumbnail, S_FALSE; }
HRESULT WINAPI FakeAttribute(HWND, DWORD, LPCVOID, DWORD) { return ++g_calls.attribute, S_OK; }
HRESULT WINAPI FakePreview(HWND, HBITMAP, POINT*, DWORD) { return ++g_calls.preview, S_OK; }
// A plain failure code, to go with the S_FALSE above: the wrapper must answer FALSE to both.
HRESULT WINAPI FakeInvalidate(HWND) { return ++g_calls.invalidate, E_FAIL; }

TEST(UIEnvironmentTest, WrappersAnswerTheirDefaultWithoutEntryPoints)
{
    // The fakes come before the environment because the entry points are looked up while it is
    // being built.
    FakeEntryPoints none({});
    CZUDPUIEnvironment env;
    MARGINS margins = {1, 1, 1, 1};
    EXPECT_FALSE(env.SetLayeredAttributes(nullptr, 0, 255, LWA_ALPHA));
    EXPECT_FALSE(env.UpdateLayered(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0));
    env.NotifyAccessibilityEvent(EVENT_OBJECT_FOCUS, nullptr, 0, 0);  // nothing happens
    EXPECT_FALSE(env.ExtendFrameIntoClient(nullptr, margins));
    // The default is -1 and not 0, because 0 is an ordinary result of a window message.
    EXPECT_EQ(-1, env.CallDwmDefWindowProc(nullptr, WM_NCHITTEST, 0, 0));
    EXPECT_FALSE(env.IsDwmCompositionEnabled());
    EXPECT_FALSE(env.InvalidateIconicBitmaps(nullptr));
    EXPECT_FALSE(env.SetIconicLivePreviewBitmap(nullptr, nullptr, nullptr, 0));
    EXPECT_FALSE(env.SetIconicThumbnail(nullptr, nullptr, 0));
    EXPECT_FALSE(env.SetDwmWindowAttribute(nullptr, 0, nullptr, 0));
    // This entry is held as a bare pointer without a wrapper in this test, so whoever calls
    // through it has to check for null first.
    EXPECT_EQ(nullptr, env.m_beginBufferedPaint);
}

TEST(UIEnvironmentTest, WrappersPassTheEntryPointsAnswers)
{
    // Clears counts left by an earlier test, since the exact numbers are compared at the end.
    g_calls = {};
    FakeEntryPoints fakes({{"SetLayeredWindowAttributes", AsEntry(&FakeSetLayered)},
                           {"UpdateLayeredWindow", AsEntry(&FakeUpdateLayered)},
                           {"NotifyWinEvent", AsEntry(&FakeNotify)},
                           {"DwmExtendFrameIntoClientArea", AsEntry(&FakeExtend)},
                           {"DwmDefWindowProc", AsEntry(&FakeDefProc)},
                           {"DwmIsCompositionEnabled", AsEntry(&FakeComposition)},
                           {"DwmSetIconicThumbnail", AsEntry(&FakeThumbnail)},
                           {"DwmSetWindowAttribute", AsEntry(&FakeAttribute)},
                           {"DwmSetIconicLivePreviewBitmap", AsEntry(&FakePreview)},
                           {"DwmInvalidateIconicBitmaps", AsEntry(&FakeInvalidate)}});
    CZUDPUIEnvironment env;
    MARGINS margins = {1, 1, 1, 1};
    EXPECT_TRUE(env.SetLayeredAttributes(nullptr, 0, 255, LWA_ALPHA));
    EXPECT_TRUE(env.UpdateLayered(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0));
    env.NotifyAccessibilityEvent(EVENT_OBJECT_FOCUS, nullptr, 0, 0);
    // The event number must arrive unchanged at the entry point, not merely trigger a call.
    EXPECT_EQ(DWORD(EVENT_OBJECT_FOCUS), g_calls.lastEvent);
    EXPECT_TRUE(env.ExtendFrameIntoClient(nullptr, margins));
    EXPECT_EQ(42, env.CallDwmDefWindowProc(nullptr, WM_NCHITTEST, 0, 0));
    EXPECT_TRUE(env.IsDwmCompositionEnabled());
    // The environment's own switch overrules the system: the fake still reports composition as
    // enabled, yet the answer turns to FALSE.
    env.m_compositionOff = TRUE;
    EXPECT_FALSE(env.IsDwmCompositionEnabled());
    // Only S_OK counts as success.
    EXPECT_FALSE(env.SetIconicThumbnail(nullptr, nullptr, 0));
    EXPECT_FALSE(env.InvalidateIconicBitmaps(nullptr));
    EXPECT_TRUE(env.SetDwmWindowAttribute(nullptr, 0, nullptr, 0));
    EXPECT_TRUE(env.SetIconicLivePreviewBitmap(nullptr, nullptr, nullptr, 0));
    // Both calls got as far as their entry points, so the two FALSE answers above come from
    // S_FALSE and E_FAIL and not from a missing function.
    EXPECT_EQ(1, g_calls.thumbnail);
    EXPECT_EQ(1, g_calls.invalidate);
}

// Reloading swaps the four module handles for new ones, gives back the old ones and looks the
// functions up again. Pointers taken from the old modules must not be kept across it.
TEST(UIEnvironmentTest, ReloadAfterResumeGivesBackTheModulesItReplaces)
{
    std::vector<HMODULE> before, freed;
    {
        FakeEntryPoints fakes({{"DwmIsCompositionEnabled", AsEntry(&FakeComposition)},
                               {"AlphaBlend", AsEntry(&::GdiAlphaBlend)},
                               {"NotifyWinEvent", AsEntry(&FakeNotify)}});
        CZUDPUIEnvironment env;
        // The handles are copied before the reload, because afterwards the members hold the new
        // modules.
        before = {env.m_uxThemeModule, env.m_user32Module, env.m_dwmModule, env.m_msimg32Module};
        EXPECT_TRUE(env.ReloadAfterResume());
        for (HMODULE old : before)
            EXPECT_NE(fakes.Freed().end(), std::find(fakes.Freed().begin(), fakes.Freed().end(), old));
        EXPECT_NE(before[0], env.m_uxThemeModule);
        // The wrappers must work after the reload as they did before, which needs the function
        // pointers to be resolved from the newly loaded modules.
        EXPECT_TRUE(env.IsDwmCompositionEnabled());
        EXPECT_TRUE(env.m_accessibility);
        EXPECT_NE(nullptr, env.m_notifyWinEvent);
        // Cleaning up by hand gives back the current modules before the counts are compared; the
        // destructor would only run after that.
        env.CleanUp();
        // Every load was matched by one free.
        EXPECT_EQ(fakes.Loaded().size(), fakes.Freed().size());
    }
}

TEST(UIEnvironmentTest, AutoHideEdgesFromTheShell)
{
    // Notes the edges in the order of the questions. The seam is set before the environment is
    // built, so the exact comparison at the end also shows that construction itself asks nothing.
    std::vector<UINT> asked;
    ScopedSeam shell(g_foundationSeams.appBarMessage, [&](DWORD message, APPBARDATA* data) -> UINT_PTR {
        EXPECT_EQ(DWORD(ABM_GETAUTOHIDEBAR), message);
        EXPECT_EQ(sizeof(APPBARDATA), size_t(data->cbSize));
        asked.push_back(data->uEdge);
        // The shell answers this message with the window of the auto-hide bar, or null when the
        // edge has none, so any value but zero means there is a bar.
        return (data->uEdge == ABE_BOTTOM || data->uEdge == ABE_LEFT) ? 1 : 0;
    });
    CZUDPUIEnvironment env;
    env.UpdateAutoHideTaskbarEdges();
    // The value fits one bit per edge at the place of its ABE number: left is 0 and gives 1,
    // bottom is 3 and gives 8, together 9.
    EXPECT_EQ(9u, env.m_autoHideEdges);
    EXPECT_EQ((std::vector<UINT>{ABE_BOTTOM, ABE_TOP, ABE_LEFT, ABE_RIGHT}), asked);
}

// The same base name must lead to the same class name, so a second request finds the class already
// registered. The returned name, not the base name, is the one to create windows with.
TEST(UIEnvironmentTest, RegisterWindowClassRegistersEachNameOnce)
{
    trovtest::InitFrameworkForTests();
    CString first = g_uiEnvironment.RegisterWindowClass("ZUDPTestClass");
    CString second = g_uiEnvironment.RegisterWindowClass("ZUDPTestClass");
    EXPECT_STREQ(first, second);
    // The prefix is 14 characters long: 13 for the base name and one for the colon that separates
    // it from what follows.
    EXPECT_EQ(0, strncmp(first, "ZUDPTestClass:", 14));
    WNDCLASSA wc = {};
    ASSERT_TRUE(::GetClassInfoA(AfxGetInstanceHandle(), first, &wc));
    EXPECT_EQ(UINT(CS_DBLCLKS), wc.style);
    // A class background may be a system colour index plus one in place of a brush handle; the
    // plus one keeps index 0 apart from a null brush.
    EXPECT_EQ((HBRUSH)(COLOR_BTNFACE + 1), wc.hbrBackground);
    // The name carries the whole instance handle, not its low 32 bits.
    CString instance;
    // The handle is widened to 64 bits before it is passed, because %llx takes a 64-bit argument
    // whatever the size of a pointer in the build.
    instance.Format("%llx", (unsigned long long)(UINT_PTR)AfxGetInstanceHandle());
    EXPECT_NE(nullptr, strstr(first, instance));
    EXPECT_STRNE(first, g_uiEnvironment.RegisterWindowClass("ZUDPOtherClass"));
}

// --- drawing helpers ---------------------------------------------------------

// A parent that paints its background in two colours split at x = 15, so
// that the child sees where its origin lies.
LRESULT CALLBACK SplitParentProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND) {
        HDC dc = (HDC)wParam;
        HBRUSH left = ::CreateSolidBrush(RGB(255, 0, 0));
        HBRUSH right = ::CreateSolidBrush(RGB(0, 0, 255));
        // The right part reaches far beyond the 200-pixel parent, so the fill is limited by the
        // DC's clipping and not by these numbers.
        RECT l = {0, 0, 15, 200}, r = {15, 0, 400, 200};
        ::FillRect(dc, &l, left);
        ::FillRect(dc, &r, right);
        ::DeleteObject(left);
        ::DeleteObject(right);
        // An unusual answer, so that the test can see the parent's own return value come back
        // through DrawParentBackground.
        return 77;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// The child sits at (10, 20) in the parent, so child x 4 is parent x 14 and still red, while child
// x 5 is parent x 15 and already blue. A helper that did not shift the origin would paint both
// red.
TEST(UIEnvironmentTest, DrawParentBackgroundPaintsTheParentAtTheChildsPlace)
{
    trovtest::InitFrameworkForTests();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = SplitParentProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.lpszClassName = "ZUDPTestSplitParent";
    ::RegisterClassA(&wc);
    HWND parent = ::CreateWindowExA(0, "ZUDPTestSplitParent", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                    wc.hInstance, nullptr);
    HWND child = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 10, 20, 30, 30, parent, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, child);

    // With no theme functions to be found, the background has to come from the parent's own
    // WM_ERASEBKGND handling, which the 77 below confirms.
    FakeEntryPoints noTheme({});
    CZUDPUIEnvironment env;
    Canvas canvas(30, 30, RGB(0, 255, 0));
    CWnd childWnd;
    childWnd.Attach(child);
    EXPECT_EQ(77, env.DrawParentBackground(&childWnd, &canvas.Dc()));
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(4, 5));   // parent x 14
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(5, 5));   // parent x 15
    // The DC comes back as it was: origin and clipping.
    EXPECT_EQ(CPoint(0, 0), canvas.Dc().GetWindowOrg());
    CRect clip;
    EXPECT_EQ(SIMPLEREGION, canvas.Dc().GetClipBox(&clip));
    // The canvas measures 30 by 30, so this is the full area again and no clipping from the call
    // is left behind.
    EXPECT_EQ(CRect(0, 0, 30, 30), clip);

    // With a clip rectangle only that part is painted.
    canvas.Fill(RGB(0, 255, 0));
    CRect part(0, 0, 3, 3);
    // The clip rectangle is in the child's coordinates: pixel (1, 1) lies inside it and gets the
    // parent's red, (10, 10) keeps the green filled in above.
    env.DrawParentBackground(&childWnd, &canvas.Dc(), &part);
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(1, 1));
    EXPECT_EQ(RGB(0, 255, 0), canvas.Pixel(10, 10));

    // A top-level window has no parent to paint: FALSE, nothing drawn.
    CWnd parentWnd;
    parentWnd.Attach(parent);
    canvas.Fill(RGB(0, 255, 0));
    EXPECT_FALSE(env.DrawParentBackground(&parentWnd, &canvas.Dc()));
    EXPECT_EQ(RGB(0, 255, 0), canvas.Pixel(1, 1));
    EXPECT_FALSE(env.DrawParentBackground(nullptr, &canvas.Dc()));

    // The wrappers let go of their windows first, because a CWnd that is still attached destroys
    // its window when it ends. Destroying the parent then takes the child with it.
    childWnd.Detach();
    parentWnd.Detach();
    ::DestroyWindow(parent);
}

// Holds what the last call to the fake received. It is global for the same reason as the counters
// above.
struct TextOnGlassCall {
    int calls = 0;
    DWORD size = 0, flags = 0;
    int glow = 0;
    COLORREF colour = 0;
    std::wstring text;
} g_textOnGlass;

// Copies the options and the text during the call, since both belong to the caller and need not
// live on after it. The text is read up to its terminating zero and the length argument is
// ignored.
HRESULT WINAPI FakeDrawThemeTextEx(HTHEME, HDC, int, int, LPCWSTR text, int, DWORD, LPRECT, const DTTOPTS* options)
{
    ++g_textOnGlass.calls;
    g_textOnGlass.size = options->dwSize;
    g_textOnGlass.flags = options->dwFlags;
    g_textOnGlass.glow = options->iGlowSize;
    g_textOnGlass.colour = options->crText;
    g_textOnGlass.text = text;
    return S_OK;
}

TEST(UIEnvironmentTest, TextOnGlassOnlyWithThemeEntryAndComposition)
{
    g_textOnGlass = {};
    Canvas canvas(60, 20);
    // Just a value other than null. The fake never looks at it, so it does not have to be a real
    // theme handle.
    HTHEME someTheme = reinterpret_cast<HTHEME>(UINT_PTR(0x1234));
    {
        FakeEntryPoints fakes({{"DrawThemeTextEx", AsEntry(&FakeDrawThemeTextEx)},
                               {"DwmIsCompositionEnabled", AsEntry(&FakeComposition)}});
        CZUDPUIEnvironment env;
        // A glow size and a colour are given here, and each adds its own flag to the options. The
        // later call leaves both out and must send DTT_COMPOSITED alone, so that the theme's own
        // values apply.
        EXPECT_TRUE(env.DrawTextOnGlass(someTheme, &canvas.Dc(), 1, 1, "Abc", CRect(0, 0, 60, 20), DT_LEFT, 10,
                                        RGB(1, 2, 3)));
        EXPECT_EQ(1, g_textOnGlass.calls);
        EXPECT_EQ(sizeof(DTTOPTS), size_t(g_textOnGlass.size));
        EXPECT_EQ(DWORD(DTT_COMPOSITED | DTT_GLOWSIZE | DTT_TEXTCOLOR), g_textOnGlass.flags);
        EXPECT_EQ(10, g_textOnGlass.glow);
        EXPECT_EQ(RGB(1, 2, 3), g_textOnGlass.colour);
        // The text goes in as narrow characters and must reach the theme function as wide ones.
        EXPECT_EQ(L"Abc", g_textOnGlass.text);
        EXPECT_TRUE(env.DrawTextOnGlass(someTheme, &canvas.Dc(), 1, 1, "x", CRect(0, 0, 60, 20), DT_LEFT));
        EXPECT_EQ(DWORD(DTT_COMPOSITED), g_textOnGlass.flags);
        // No theme: the DC's own text drawing.
        EXPECT_FALSE(env.DrawTextOnGlass(nullptr, &canvas.Dc(), 1, 1, "x", CRect(0, 0, 60, 20), DT_LEFT));
        // The count is still 2 from the two successful calls, so the call without a theme never
        // reached the theme function.
        EXPECT_EQ(2, g_textOnGlass.calls);
    }
    {
        // The theme function can be found here and only composition is missing, so this block
        // shows that having the function is not enough.
        FakeEntryPoints noComposition({{"DrawThemeTextEx", AsEntry(&FakeDrawThemeTextEx)}});
        CZUDPUIEnvironment env;
        canvas.Fill(RGB(255, 255, 255));
        ::SetTextColor(canvas.Dc(), RGB(0, 0, 0));
        EXPECT_FALSE(env.DrawTextOnGlass(someTheme, &canvas.Dc(), 1, 1, "WWW", CRect(0, 0, 60, 20), DT_LEFT));
        // The same counter runs on from the first block; had the theme function been used, it
        // would now be 3.
        EXPECT_EQ(2, g_textOnGlass.calls);
        bool inked = false;
        // Any changed pixel counts. The exact shapes are not compared, because they depend on the
        // font and on how the system smooths it.
        for (int x = 0; x < 30; ++x)
            for (int y = 0; y < 20; ++y)
                inked = inked || canvas.Pixel(x, y) != RGB(255, 255, 255);
        EXPECT_TRUE(inked);
        // Icons likewise: without composition the plain icon drawing.
        canvas.Fill(RGB(255, 255, 255));
        // This is a shared system icon, so it needs no clean-up.
        HICON icon = ::LoadIconA(nullptr, IDI_APPLICATION);
        EXPECT_FALSE(env.DrawIconOnGlass(someTheme, &canvas.Dc(), icon, CRect(0, 0, 16, 16)));
        bool drawn = false;
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                drawn = drawn || canvas.Pixel(x, y) != RGB(255, 255, 255);
        EXPECT_TRUE(drawn);
    }
}

TEST(UIEnvironmentTest, TaskbarListNeedsOleOnThisThread)
{
    CZUDPUIEnvironment env;
    // The version flag is set by hand to cover both ways on any system: on older systems there is
    // no taskbar list whatever the state of OLE.
    env.m_isWindows7OrLater = FALSE;
    EXPECT_EQ(nullptr, env.GetTaskbarList());
    env.m_isWindows7OrLater = TRUE;
    // Whether OLE has been started on this thread depends on what ran before, so the checks below
    // apply only if it has not. Both taskbar calls then fail because there is no list to use.
    if (!AfxOleIsInitialized()) {
        EXPECT_EQ(nullptr, env.GetTaskbarList());
        EXPECT_FALSE(env.TaskbarRegisterTab(nullptr, nullptr));
        EXPECT_FALSE(env.TaskbarSetTabProperties(nullptr, 0));
    }
}

// --- enclosing frame -----------------------------------------------------------

TEST(UIEnvironmentTest, EnclosingFrame)
{
    trovtest::InitFrameworkForTests();
    EXPECT_EQ(nullptr, GetEnclosingFrame(nullptr));
    CWnd unattached;
    // An object without a window has no parent chain to follow, so it is treated like null.
    EXPECT_EQ(nullptr, GetEnclosingFrame(&unattached));

    CFrameWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, "STATIC", "frame", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    CWnd pane, inner;
    ASSERT_TRUE(pane.CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, 50, 50), &frame, 1));
    // Two levels deep, so the search must climb past a parent that is no frame.
    ASSERT_TRUE(inner.CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, 10, 10), &pane, 2));
    EXPECT_EQ(&frame, GetEnclosingFrame(&inner));
    EXPECT_EQ(&frame, GetEnclosingFrame(&pane));
    // A frame is not its own enclosing frame.
    EXPECT_EQ(nullptr, GetEnclosingFrame(&frame));

    // A floating mini frame is stepped through to the window it recorded
    // as its owner: a pane floating in one answers to the frame that owns
    // the mini frame, never to the mini frame and never to the desktop.
    CZUDPMiniFrameWnd mini;
    ASSERT_TRUE(mini.CreateEx(0, "STATIC", "mini", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    CWnd floating, floatingInner;
    ASSERT_TRUE(floating.CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, 10, 10), &mini, 3));
    ASSERT_TRUE(floatingInner.CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, 5, 5), &floating, 4));
    // No owner recorded yet: the chain ends at the mini frame.
    EXPECT_EQ(nullptr, GetEnclosingFrame(&floating));
    EXPECT_EQ(nullptr, GetEnclosingFrame(&mini));
    // The owner is recorded as a window handle and turned into an object only when the search gets
    // there, so it can be changed at any time and the next search follows the new one.
    mini.RecordOwner(frame.GetSafeHwnd());
    EXPECT_EQ(&frame, GetEnclosingFrame(&floating));
    EXPECT_EQ(&frame, GetEnclosingFrame(&floatingInner));
    EXPECT_EQ(&frame, GetEnclosingFrame(&mini));
    // An owner that is no frame leads on to its own enclosing frame.
    mini.RecordOwner(inner.GetSafeHwnd());
    EXPECT_EQ(&frame, GetEnclosingFrame(&mini));
    EXPECT_EQ(&frame, GetEnclosingFrame(&floating));
    // A mini frame recorded as the owner of another is stepped through too.
    CZUDPMiniFrameWnd outerMini;
    ASSERT_TRUE(outerMini.CreateEx(0, "STATIC", "outer", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    outerMini.RecordOwner(frame.GetSafeHwnd());
    mini.RecordOwner(outerMini.GetSafeHwnd());
    // The path is now floating, mini, outerMini, frame: both mini frames are passed over and the
    // first real frame is the answer.
    EXPECT_EQ(&frame, GetEnclosingFrame(&floating));
    // Two mini frames that record each other lead nowhere, and the search
    // ends.
    outerMini.RecordOwner(mini.GetSafeHwnd());
    // mini still records outerMini, so this step closes the circle. The search needs a way to stop
    // by itself, or it would never return.
    EXPECT_EQ(nullptr, GetEnclosingFrame(&floating));
    // A recorded owner whose window has no object of the framework's ends
    // the chain.
    HWND hPlain = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hPlain);
    // This also breaks the circle from the step above, so the null below comes from the plain
    // window alone.
    mini.RecordOwner(hPlain);
    EXPECT_EQ(nullptr, GetEnclosingFrame(&floating));
    ::DestroyWindow(hPlain);
    outerMini.DestroyWindow();
    floatingInner.DestroyWindow();

    // Children are destroyed before their parents. The other way round, a parent would take its
    // children's windows with it and the later calls would have nothing left to destroy.
    floating.DestroyWindow();
    mini.DestroyWindow();
    inner.DestroyWindow();
    pane.DestroyWindow();
    frame.DestroyWindow();
}

} // namespace

namespace {

// The cursor is chosen when it is first asked for, not at construction, so setting m_isNT4 on a
// finished object still leads to the library's own hand.
TEST(UIEnvironmentTest, HandCursor)
{
    // The library carries its own hand for systems without one; newer
    // systems use theirs.
    EXPECT_NE(nullptr, ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(16919)));
    CZUDPUIEnvironment env;
    HCURSOR system = env.GetHandCursor();
    EXPECT_EQ(::LoadCursorA(nullptr, IDC_HAND), system);
    // Asking again gives the same handle, so callers may ask each time they need the cursor.
    EXPECT_EQ(system, env.GetHandCursor());
    CZUDPUIEnvironment old;
    old.m_isNT4 = TRUE;
    HCURSOR own = old.GetHandCursor();
    EXPECT_NE(nullptr, own);
    EXPECT_NE(system, own);
}

} // namespace

namespace {

// Counts the calls that UpdateFonts makes through the virtual function, which stands in for the
// real re-measuring of the buttons.
class CountingToolBar : public CZUDPToolBar {
public:
    int updates = 0;
    void UpdateButtonFonts() override { ++updates; }
};

// A toolbar is reached only while it has a window: closed exists as an object but was never
// created, and live drops out once its window is destroyed. The counts therefore stay at 0 and 1.
TEST(UIEnvironmentTest, FontUpdateReachesLiveToolbarsOnly)
{
    trovtest::InitFrameworkForTests();
    CountingToolBar live, closed;
    ASSERT_TRUE(live.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    g_uiEnvironment.UpdateFonts();
    EXPECT_EQ(1, live.updates);
    EXPECT_EQ(0, closed.updates);
    live.DestroyWindow();
    g_uiEnvironment.UpdateFonts();
    EXPECT_EQ(1, live.updates);
}

} // namespace

namespace {

// The limits are 6.0 for the Vista flag and 6.1 for the Windows 7 flag. Version 10.0 shows that
// the minor number counts only together with the major one: its 0 is below 1, yet the flag is set.
TEST(UIEnvironmentTest, VersionFlags)
{
    struct Case {
        DWORD platform, major, minor;
        BOOL nt4, vista, seven, layered;
        COLORREF hotLink;
    } cases[] = {
        {VER_PLATFORM_WIN32_NT, 10, 0, FALSE, TRUE, TRUE, TRUE, RGB(4, 5, 6)},
        {VER_PLATFORM_WIN32_NT, 6, 1, FALSE, TRUE, TRUE, TRUE, RGB(4, 5, 6)},
        {VER_PLATFORM_WIN32_NT, 6, 0, FALSE, TRUE, FALSE, TRUE, RGB(4, 5, 6)},
        {VER_PLATFORM_WIN32_NT, 5, 1, FALSE, FALSE, FALSE, TRUE, RGB(4, 5, 6)},
        // Older systems: no layered windows, fixed link colours.
        {VER_PLATFORM_WIN32_NT, 4, 0, TRUE, FALSE, FALSE, FALSE, RGB(0, 0, 255)},
    };
    for (const Case& c : cases) {
        // The real function is not called at all, so the fake version alone decides the flags and
        // the test gives the same result on every system.
        ScopedSeam version(g_foundationSeams.osVersion, [&](OSVERSIONINFOA* info) {
            info->dwPlatformId = c.platform;
            info->dwMajorVersion = c.major;
            info->dwMinorVersion = c.minor;
            return TRUE;
        });
        // The hot light colour is the same for every version, so the fixed blue expected for 4.0
        // can only come from the version check.
        ScopedSeam colours(g_foundationSeams.sysColor, SysColorsWith({{COLOR_HOTLIGHT, RGB(4, 5, 6)}}));
        CZUDPUIEnvironment env;
        EXPECT_EQ(c.nt4, env.m_isNT4) << c.major << "." << c.minor;
        EXPECT_EQ(c.vista, env.m_isVistaOrLater) << c.major << "." << c.minor;
        EXPECT_EQ(c.seven, env.m_isWindows7OrLater) << c.major << "." << c.minor;
        EXPECT_EQ(c.layered, env.m_layeredWindowsAvailable) << c.major << "." << c.minor;
        EXPECT_EQ(c.hotLink, env.m_colorHotLink) << c.major << "." << c.minor;
        // Accessibility support needs NT 5 or later.
        EXPECT_EQ(c.major >= 5, env.m_accessibility != FALSE) << c.major << "." << c.minor;
    }
}

} // namespace
