// The theme manager: its state numbers, the progress bar's chunk and
// percentage, and the recognition of the standard visual styles.  The
// visual-styles library is faked whole (every class opens as a handle of
// its own; nothing is drawn), so the answers do not depend on the style
// Wine has active.
#include "tests/common/ui/ThemeDrawing.h"
#include "tests/ui/foundation/FoundationTestSupport.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPWinXPThemeManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using foundationtest::AsEntry;
using foundationtest::Canvas;
using foundationtest::FakeEntryPoints;
using uitest::ThemeDrawRecorder;

namespace {

// The fakes are plain functions, as the library's entry points must be, so they have no object to
// count in and use these globals. FakeThemeLibrary zeroes them for each test.
int g_openedThemes = 0;
int g_closedThemes = 0;

HTHEME WINAPI FakeOpenThemeData(HWND, LPCWSTR)
{
    // The counter is raised before use, so the handles run 0x5010, 0x5020, 0x5030 and so on: never
    // null, which would mean a failed open, and different for each call. A recorded handle
    // therefore identifies the manager's field it came from.
    return reinterpret_cast<HTHEME>(UINT_PTR(0x5000 + 0x10 * ++g_openedThemes));
}
HRESULT WINAPI FakeCloseThemeData(HTHEME)
{
    ++g_closedThemes;
    return S_OK;
}
HRESULT WINAPI FakeDrawThemeBackground(HTHEME, HDC, int, int, const RECT*, const RECT*) { return S_OK; }
// The colour is written before success is reported, so a caller that trusts S_OK does not read an
// uninitialised value.
HRESULT WINAPI FakeGetThemeColor(HTHEME, int, int, int, COLORREF* colour)
{
    *colour = RGB(1, 2, 3);
    return S_OK;
}
// Failure is the default answer and leaves the buffers unwritten. The test that needs theme names
// replaces this through the currentThemeName seam.
HRESULT WINAPI FakeGetCurrentThemeName(LPWSTR, int, LPWSTR, int, LPWSTR, int) { return E_FAIL; }

// A visual-styles library with every entry point the theme manager uses.
class FakeThemeLibrary {
public:
    // Declare the library before the manager in a test. The manager opens its handles while it is
    // being constructed, so the fakes must already be there, and locals are destroyed in reverse
    // order, so the manager closes its handles before the library object goes.
    FakeThemeLibrary()
        : m_entries({{"OpenThemeData", AsEntry(FakeOpenThemeData)},
                     {"CloseThemeData", AsEntry(FakeCloseThemeData)},
                     {"DrawThemeBackground", AsEntry(FakeDrawThemeBackground)},
                     {"GetThemeColor", AsEntry(FakeGetThemeColor)},
                     {"GetCurrentThemeName", AsEntry(FakeGetCurrentThemeName)}})
    {
        g_openedThemes = 0;
        g_closedThemes = 0;
    }

private:
    FakeEntryPoints m_entries;
};

const CRect kBox(0, 0, 13, 13);

} // namespace

TEST(ZUDPWinXPThemeManager, OpensOneHandlePerClassAndClosesThemAll)
{
    FakeThemeLibrary library;
    {
        CZUDPWinXPThemeManager manager;
        EXPECT_EQ(20, g_openedThemes);
        EXPECT_NE(nullptr, manager.m_hThemeWindow);
        EXPECT_NE(nullptr, manager.m_hThemeNavigation);
        // The counts separate the steps: construction opens 20, reopening closes those 20 and
        // opens 20 more, and destruction closes the rest, which gives 40 opened and 40 closed.
        // Reopening without closing would leave the total at 20 closed in the end.
        manager.OpenThemeHandles();  // reopening closes the old ones first
        EXPECT_EQ(20, g_closedThemes);
        EXPECT_EQ(40, g_openedThemes);
    }
    EXPECT_EQ(40, g_closedThemes);
}

TEST(ZUDPWinXPThemeManager, WithoutTheLibraryEveryThemedOperationLeavesTheDrawingToTheCaller)
{
    // The seam precedes the manager because the library is looked up while the manager is
    // constructed; set later, it would come after the handles had been opened.
    ScopedSeam noLibrary(g_foundationSeams.loadModule, [](const char*) -> HMODULE { return nullptr; });
    CZUDPWinXPThemeManager manager;
    Canvas canvas(20, 20);
    // FALSE means that nothing was drawn and the caller has to paint the control in its own way.
    // The rebar background further down is different: it paints a plain fill itself and so reports
    // TRUE, even with a null bar.
    EXPECT_FALSE(manager.DrawThemedCheckBox(&canvas.Dc(), kBox, FALSE, 1, TRUE, FALSE));
    EXPECT_FALSE(manager.DrawThemedRadioButton(&canvas.Dc(), kBox, FALSE, TRUE, TRUE, FALSE));
    EXPECT_FALSE(manager.DrawThemedComboDropButton(&canvas.Dc(), kBox, FALSE, FALSE, FALSE));
    EXPECT_FALSE(manager.DrawThemedComboBorder(&canvas.Dc(), kBox, FALSE, FALSE, TRUE));
    EXPECT_FALSE(manager.DrawThemedProgressBar(&canvas.Dc(), nullptr, kBox, 10, 5, 0, 0, 0, TRUE));
    EXPECT_FALSE(manager.DrawThemedPushButton(&canvas.Dc(), kBox, nullptr));
    EXPECT_EQ(-1, manager.GetStandardThemeKind());
    // The rebar background falls back to the bar face.
    EXPECT_TRUE(manager.FillThemedRebarBackground(&canvas.Dc(), nullptr, CRect(0, 0, 20, 20)));
    EXPECT_EQ(g_uiEnvironment.m_colorBarFace, canvas.Pixel(10, 10));
}

TEST(ZUDPWinXPThemeManager, CheckBoxAndRadioStatesFollowTheirVariants)
{
    // The expected state is 4 * variant + 1 plus an offset, where the variant is 0 unchecked, 1
    // checked, 2 indeterminate, and the offset is 0 normal, 1 hot, 2 pressed, 3 disabled. A
    // checked box that is disabled and pressed gives 4 + 1 + 3 = 8. Variants outside 0 to 2 are
    // clamped: 5 counts as 2, and -3 as 0.
    struct Row {
        const char* what;
        BOOL highlighted;
        int state;
        BOOL enabled;
        BOOL pressed;
        int checkBoxState;
    } rows[] = {
        {"unchecked", FALSE, 0, TRUE, FALSE, 1},
        {"unchecked hot", TRUE, 0, TRUE, FALSE, 2},
        {"pressed wins over hot", TRUE, 0, TRUE, TRUE, 3},
        {"checked", FALSE, 1, TRUE, FALSE, 5},
        {"checked, disabled wins over pressed", FALSE, 1, FALSE, TRUE, 8},
        {"indeterminate", FALSE, 2, TRUE, FALSE, 9},
        {"state 5 counts as indeterminate", FALSE, 5, TRUE, FALSE, 9},
        {"negative state counts as unchecked", TRUE, -3, TRUE, FALSE, 2},
        {"indeterminate disabled", TRUE, 2, FALSE, TRUE, 12},
    };
    FakeThemeLibrary library;
    CZUDPWinXPThemeManager manager;
    ThemeDrawRecorder recorder(false);
    Canvas canvas(20, 20);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        recorder.Clear();
        ASSERT_TRUE(
            manager.DrawThemedCheckBox(&canvas.Dc(), kBox, row.highlighted, row.state, row.enabled, row.pressed));
        // This has to be an ASSERT, since the lines below index the first call and must not run
        // when nothing was recorded.
        ASSERT_EQ(1u, recorder.Calls().size());
        EXPECT_EQ(manager.m_hThemeButton, recorder.Calls()[0].theme);
        // In the theme's button class, part 3 is the check box and part 2, used further down, the
        // radio button. The states are numbered alike for the variants both have.
        EXPECT_EQ(3, recorder.Calls()[0].part);
        EXPECT_EQ(row.checkBoxState, recorder.Calls()[0].state);
        // A radio button is either off or on, so only the rows with state 0 or 1 apply to it;
        // there the state serves directly as the on flag. The recorder is cleared again so that
        // the count of one refers to this call alone.
        if (row.state == 0 || row.state == 1) {
            recorder.Clear();
            manager.DrawThemedRadioButton(&canvas.Dc(), kBox, row.highlighted, row.state, row.enabled, row.pressed);
            ASSERT_EQ(1u, recorder.Calls().size());
            EXPECT_EQ(2, recorder.Calls()[0].part);
            EXPECT_EQ(row.checkBoxState, recorder.Calls()[0].state);
        }
    }
}

TEST(ZUDPWinXPThemeManager, ComboDropButtonStatesByPriority)
{
    // Each row raises one more flag than the row before, so each state must win over the flags
    // already set: hot over normal, dropped over hot, disabled over both. The last row has all
    // three set and still gives 4.
    struct Row {
        BOOL disabled, dropped, highlighted;
        int state;
    } rows[] = {{FALSE, FALSE, FALSE, 1}, {FALSE, FALSE, TRUE, 2}, {FALSE, TRUE, TRUE, 3}, {TRUE, TRUE, TRUE, 4}};
    FakeThemeLibrary library;
    CZUDPWinXPThemeManager manager;
    ThemeDrawRecorder recorder(false);
    Canvas canvas(20, 20);
    for (const Row& row : rows) {
        recorder.Clear();
        manager.DrawThemedComboDropButton(&canvas.Dc(), kBox, row.disabled, row.dropped, row.highlighted);
        ASSERT_EQ(1u, recorder.Calls().size());
        EXPECT_EQ(manager.m_hThemeComboBox, recorder.Calls()[0].theme);
        EXPECT_EQ(1, recorder.Calls()[0].part);
        EXPECT_EQ(row.state, recorder.Calls()[0].state);
    }
}

TEST(ZUDPWinXPThemeManager, ComboBorderFramesInTheHighlightColourOnlyWhenHotOrDropped)
{
    FakeThemeLibrary library;
    CZUDPWinXPThemeManager manager;
    Canvas canvas(20, 20);
    // The call reports TRUE although no frame appears, because the border counts as handled while
    // the theme is available. A FALSE would make the caller draw its own border.
    EXPECT_TRUE(manager.DrawThemedComboBorder(&canvas.Dc(), CRect(0, 0, 20, 20), FALSE, FALSE, FALSE));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(1, 1));
    EXPECT_TRUE(manager.DrawThemedComboBorder(&canvas.Dc(), CRect(0, 0, 20, 20), FALSE, TRUE, FALSE));
    // The frame lies one pixel inside the rectangle. In 20 by 20 the outermost pixels are 0 and
    // 19, so the frame runs through 1 and 18, and both the outer edge and the middle keep the
    // canvas's white.
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(0, 0));
    EXPECT_EQ(g_uiEnvironment.m_colorHighlight, canvas.Pixel(1, 1));
    EXPECT_EQ(g_uiEnvironment.m_colorHighlight, canvas.Pixel(18, 18));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(10, 10));
}

// The chunk's right edge inside a bar of 206 pixels (200 inside the inset)
// and the percentage shown, for ranges and positions in and out of bounds.
TEST(ZUDPWinXPThemeManager, ProgressChunkAndPercentStayWithinTheBar)
{
    // The inset is 3 pixels on each side, so the chunk can run from x 3 to x 203. Range 200 and
    // position 50 give 3 + 200 * 50 / 200 = 53. For the large row the product 200 * 1999999999
    // exceeds 32 bits; divided by the range it truncates to 199, hence 202, and the percentage to
    // 99.
    const CRect bar(0, 0, 206, 20);
    struct Row {
        const char* what;
        int range, pos;
        int chunkRight, percent;
    } rows[] = {
        {"a quarter", 200, 50, 53, 25},
        {"empty", 200, 0, 3, 0},
        {"full", 200, 200, 203, 100},
        {"past the end stops at the end", 200, 300, 203, 100},
        {"negative position shows nothing", 200, -40, 3, 0},
        {"negative range shows nothing", -200, 50, 3, 0},
        {"large values do not overflow", 2000000000, 1999999999, 202, 99},
        {"large position past a small range", 3, 2147483647, 203, 100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Both helpers are static and draw nothing, so the arithmetic can be checked without a
        // manager or a theme library. Chunk and percentage must apply the same limits, or the text
        // would contradict the bar.
        EXPECT_EQ(row.chunkRight, CZUDPWinXPThemeManager::ProgressChunkRight(bar, row.range, row.pos));
        EXPECT_EQ(row.percent, CZUDPWinXPThemeManager::ProgressPercent(row.range, row.pos));
    }
}

TEST(ZUDPWinXPThemeManager, ProgressWithRangeZeroDrawsOnlyTheBar)
{
    FakeThemeLibrary library;
    CZUDPWinXPThemeManager manager;
    ThemeDrawRecorder recorder(false);
    Canvas canvas(206, 20);
    // With a range of zero there is no fraction to compute, so the division has to be skipped. The
    // position of 50 and the request for text are there to show that neither brings out a chunk or
    // a percentage.
    ASSERT_TRUE(manager.DrawThemedProgressBar(&canvas.Dc(), nullptr, CRect(0, 0, 206, 20), 0, 50, 0, 0, 0, TRUE));
    ASSERT_EQ(1u, recorder.Calls().size());
    EXPECT_EQ(1, recorder.Calls()[0].part);
    EXPECT_EQ(0, recorder.Calls()[0].state);
    // Nothing paints the themed bar in this test, so a pixel that is not white could only come
    // from text. One row through the middle of the bar is enough to meet a vertically centred
    // caption.
    for (int x = 0; x < 206; ++x)
        ASSERT_EQ(RGB(255, 255, 255), canvas.Pixel(x, 10)) << "no text at x " << x;
}

TEST(ZUDPWinXPThemeManager, ProgressShowsAQuarterChunkAndItsPercentage)
{
    FakeThemeLibrary library;
    CZUDPWinXPThemeManager manager;
    ThemeDrawRecorder recorder(false);
    const CRect bar(0, 0, 206, 20);
    Canvas canvas(206, 20);
    ASSERT_TRUE(manager.DrawThemedProgressBar(&canvas.Dc(), nullptr, bar, 200, 50, 0, 0, 0, TRUE));
    // The bar is drawn first and the chunk second; in the opposite order the bar's background
    // would cover the chunk. That is why the chunk is looked up at index 1 below.
    ASSERT_EQ(2u, recorder.Calls().size());
    EXPECT_EQ(3, recorder.Calls()[1].part);
    // The bar of 206 by 20 shrinks by 3 on each side to (3, 3, 203, 17), and the right edge is
    // then cut to 53 for a quarter of the 200 pixels.
    EXPECT_EQ(CRect(3, 3, 53, 17), CRect(recorder.Calls()[1].rect));

    // The text is "25%" centred in the bar, in the button text colour.
    Canvas expected(206, 20);
    expected.Dc().SetTextColor(g_uiEnvironment.m_colorButtonText);
    // DrawText takes a rectangle it may modify, so the constant bar is copied first.
    CRect rect = bar;
    expected.Dc().DrawText(CString("25%"), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    int textPixels = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 206; ++x) {
            // Comparing whole canvases checks wording, position, font and colour of the text at
            // once, since a difference in one of them changes some pixel.
            ASSERT_EQ(expected.Pixel(x, y), canvas.Pixel(x, y)) << x << "," << y;
            // The comparison alone would also succeed on two blank canvases. Counting the pixels
            // that are not white proves that text was drawn.
            textPixels += canvas.Pixel(x, y) != RGB(255, 255, 255);
        }
    EXPECT_GT(textPixels, 0);

    // A position far past the range keeps the chunk inside the bar.
    recorder.Clear();
    // The position is limited to the range before it is scaled, so 5000 of 200 acts like 200 of
    // 200 and gives 3 + 200 = 203. Unlimited, the chunk would end at 3 + 5000.
    manager.DrawThemedProgressBar(&canvas.Dc(), nullptr, bar, 200, 5000, 0, 0, 0, FALSE);
    ASSERT_EQ(2u, recorder.Calls().size());
    EXPECT_EQ(203, recorder.Calls()[1].rect.right);
}

TEST(ZUDPWinXPThemeManager, StandardThemeKindByThemeFileAndColourName)
{
    // Kind 1, 2 or 3 needs all of these: a theme file named luna or aero, no royale in the path, a
    // known colour name, and an accent hint that can be read and is not 1. Letter case does not
    // matter. If one of them fails the kind is 0, while -1 is kept for the case where the theme
    // name cannot be obtained at all.
    struct Row {
        const char* what;
        const wchar_t* file;
        const wchar_t* colour;
        HRESULT nameResult;
        HRESULT hintResult;
        COLORREF hint;
        int kind;
    } rows[] = {
        {"blue", L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"NormalColor", S_OK, S_OK, 0x10, 1},
        {"olive", L"C:\\Themes\\luna.msstyles", L"HomeStead", S_OK, S_OK, 0x10, 2},
        {"silver", L"C:\\Themes\\Luna\\LUNA.msstyles", L"Metallic", S_OK, S_OK, 0x10, 3},
        {"second style", L"C:\\Themes\\Aero\\aero.msstyles", L"metallic", S_OK, S_OK, 0x10, 3},
        {"royale path", L"C:\\Themes\\ROYALE\\Luna.msstyles", L"Metallic", S_OK, S_OK, 0x10, 0},
        {"other style", L"C:\\Themes\\Zune\\Zune.msstyles", L"Metallic", S_OK, S_OK, 0x10, 0},
        {"other colour", L"C:\\Themes\\Luna\\Luna.msstyles", L"Custom", S_OK, S_OK, 0x10, 0},
        {"no accent hint", L"C:\\Themes\\Luna\\Luna.msstyles", L"Metallic", S_OK, E_FAIL, 0x10, 0},
        {"accent hint 1", L"C:\\Themes\\Luna\\Luna.msstyles", L"Metallic", S_OK, S_OK, 1, 0},
        {"no theme name", L"", L"", E_FAIL, S_OK, 0x10, -1},
    };
    FakeThemeLibrary library;
    CZUDPWinXPThemeManager manager;
    // One manager serves all the rows, so the kind must be worked out anew at each call. A cached
    // result would repeat the first row's answer.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The lambda holds a reference to the row, which is valid because the seam ends with the
        // same iteration. It also pins the caller's side of the exchange: two buffers announced as
        // 255 characters, and no interest in the size name.
        ScopedSeam name(g_foundationSeams.currentThemeName,
                        [&row](UxGetCurrentThemeNameFn, LPWSTR file, int fileChars, LPWSTR colour, int colourChars,
                               LPWSTR size, int) -> HRESULT {
                            EXPECT_EQ(255, fileChars);
                            EXPECT_EQ(255, colourChars);
                            EXPECT_EQ(nullptr, size);
                            wcscpy(file, row.file);
                            wcscpy(colour, row.colour);
                            return row.nameResult;
                        });
        // It starts at 0, so a hint that was never requested cannot be mistaken for a request for
        // the right property.
        int property = 0;
        ScopedSeam hint(g_foundationSeams.getThemeColor,
                        [&row, &property](UxGetThemeColorFn, HTHEME, int, int, int prop, COLORREF* clr) -> HRESULT {
                            property = prop;
                            *clr = row.hint;
                            return row.hintResult;
                        });
        EXPECT_EQ(row.kind, manager.GetStandardThemeKind());
        // The property is checked only where the hint must have been read. A row of kind 0 may
        // have been rejected by its file or colour name before the hint was requested. 3823 is
        // TMT_ACCENTCOLORHINT.
        if (row.nameResult == S_OK && row.kind != 0) {
            EXPECT_EQ(3823, property);
        }
    }
}

// The rebar picture behind a docked bar spans its frame: a frame at
// (100, 100) with a one-pixel border holds a bar at (10, 20) of its client
// area, so the frame's window is at (-11, -21) and its client area starts
// at y -20 in the bar's coordinates.
TEST(ZUDPWinXPThemeManager, RebarBackgroundSpansTheBarsFrame)
{
    FakeThemeLibrary library;
    CZUDPWinXPThemeManager manager;
    ThemeDrawRecorder recorder(false);
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "frame", WS_POPUP | WS_BORDER, CRect(100, 100, 500, 400)));
    Canvas canvas(300, 30);

    struct Row {
        const char* what;
        // The bars are made by a function so that each exists only during its own iteration, and
        // the floating one can have its flag set before its window is created.
        std::function<CZUDPBaseControlBar*()> make;
        // The bar's corner is at screen (111, 121): the frame's 100, plus 1 for the border, plus
        // 10 and 20. The frame's right and bottom edges, 500 and 400, thus become 389 and 279,
        // while its top is -21 for the window and -20 for the client area.
        CRect expected;
    } rows[] = {
        {"a docked toolbar reaches the frame's client top",
         [] { return new CZUDPToolBar; }, CRect(-11, -20, 389, 279)},
        {"a dock bar reaches the frame's window top", [] { return new CZUDPDockBar; }, CRect(-11, -21, 389, 279)},
        {"a floating toolbar only grows right and down",
         [] {
             CZUDPToolBar* pBar = new CZUDPToolBar;
             pBar->m_bFloating = TRUE;
             return pBar;
         },
         CRect(0, 0, 389, 279)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<CZUDPBaseControlBar> bar(row.make());
        ASSERT_TRUE(bar->Create(nullptr, "bar", WS_CHILD | WS_VISIBLE, CRect(10, 20, 310, 50), &frame, 1));
        recorder.Clear();
        EXPECT_TRUE(manager.FillThemedRebarBackground(&canvas.Dc(), bar.get(), CRect(0, 0, 300, 30)));
        ASSERT_EQ(1u, recorder.Calls().size());
        EXPECT_EQ(manager.m_hThemeRebar, recorder.Calls()[0].theme);
        EXPECT_EQ(0, recorder.Calls()[0].part);
        EXPECT_EQ(0, recorder.Calls()[0].state);
        // The rows give the rectangle in the bar's window coordinates; the
        // bar's client area starts inside its borders and gripper.  A
        // floating bar keeps its client rectangle's own top-left corner.
        CPoint ptOrigin(0, 0);
        bar->ClientToScreen(&ptOrigin);
        CRect rectWindow;
        bar->GetWindowRect(&rectWindow);
        // This is how far the client area starts inside the bar's window. Drawing uses client
        // coordinates, so the expected rectangle moves by this amount: with an offset of 2, a
        // right edge of 389 becomes 387.
        const CSize nonClient = ptOrigin - rectWindow.TopLeft();
        CRect expected = row.expected;
        expected.right -= nonClient.cx;
        expected.bottom -= nonClient.cy;
        if (!bar->IsFloating()) {
            expected.left -= nonClient.cx;
            expected.top -= nonClient.cy;
        }
        EXPECT_EQ(expected, CRect(recorder.Calls()[0].rect));
        // The window goes while its object still exists; the unique_ptr deletes that only at the
        // end of the iteration. The next row then creates its bar under the same frame with the
        // same control ID.
        bar->DestroyWindow();
    }
    frame.DestroyWindow();
}

// A bar floating in the library's floating frame: its rebar picture grows
// right and down to that frame, wherever the frame it floats for lies (to
// its left here, so that frame would grow the picture not at all).
TEST(ZUDPWinXPThemeManager, RebarBackgroundOfAFloatingBarSpansItsFloatingFrame)
{
    FakeThemeLibrary library;
    CZUDPWinXPThemeManager manager;
    ThemeDrawRecorder recorder(false);
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "frame", WS_POPUP | WS_BORDER, CRect(100, 100, 500, 400)));
    CZUDPMiniFrameWnd floating;
    CZUDPMiniFrameWnd* pFloating = &floating;
    // The floating frame spans x 600 to 800, wholly to the right of the owner, which ends at 500.
    // Measured against the owner, the bar's right edge would come out negative, so the two
    // candidates cannot be confused.
    ASSERT_TRUE(pFloating->CreateEx(0, "STATIC", "floating", WS_POPUP | WS_BORDER, CRect(600, 50, 800, 150), &frame, 0));
    pFloating->RecordOwner(frame.GetSafeHwnd());
    CZUDPToolBar bar;
    bar.m_bFloating = TRUE;
    ASSERT_TRUE(bar.Create(nullptr, "bar", WS_CHILD | WS_VISIBLE, CRect(5, 5, 185, 35), pFloating, 1));
    Canvas canvas(300, 30);
    // The rectangle passed in is far smaller than the distance to the floating frame's edges, so
    // the growth in both directions is visible in the recorded call.
    EXPECT_TRUE(manager.FillThemedRebarBackground(&canvas.Dc(), &bar, CRect(0, 0, 10, 10)));
    ASSERT_EQ(1u, recorder.Calls().size());
    // The expected edges are measured from the live windows, because borders decide where the
    // client area starts. With a one-pixel frame border and none on the bar, its origin is (606,
    // 56), so the picture would reach 800 - 606 = 194 across and 150 - 56 = 94 down.
    CPoint ptOrigin(0, 0);
    bar.ClientToScreen(&ptOrigin);
    CRect rectFloating;
    pFloating->GetWindowRect(&rectFloating);
    EXPECT_EQ(CRect(0, 0, rectFloating.right - ptOrigin.x, rectFloating.bottom - ptOrigin.y),
              CRect(recorder.Calls()[0].rect));
    bar.DestroyWindow();
    pFloating->DestroyWindow();
    frame.DestroyWindow();
}
