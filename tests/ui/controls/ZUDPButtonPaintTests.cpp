// What the library's button paints, read back from a 32-bit memory DC it
// printed itself into: frames by border style, the tint of a checked
// button, images of the disabled state, glyph and check-mark placement,
// and the visual manager's push-button frame.  System colours are made
// distinct for the scope, so each expected colour names one part.
#include "ui/controls/ZUDPButton.h"
#include "tests/common/DrawingTest.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ui/DistinctColours.h"
#include "tests/common/ui/SoftEdgedIcon.h"
#include "tests/common/ui/ThemeDrawing.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "tests/ui/foundation/VisualManagerFamilyTest.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using controltest::CControlHost;
using foundationtest::Canvas;

namespace {

// A table row holds a pointer to member, not a colour, so the value is read from g_uiEnvironment
// only when a pixel is compared.
typedef COLORREF CZUDPUIEnvironment::*Colour;
using E = CZUDPUIEnvironment;

// Each test makes a button with Make, sets its state through its fields or messages, prints it
// with Render and reads pixels back. The colour and drawing scopes are declared before the host
// and the button, so they are set up first and undone last; every paint of a test runs under them.
class ButtonPaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(m_host.CreateHost());
    }
    void TearDown() override
    {
        // The button goes before its parent: destroying the host first would destroy the child
        // window under a live button object.
        m_button.reset();
        m_host.DestroyWindow();
        // Temporary wrapper objects for window and GDI handles are normally dropped at idle time,
        // which a test never reaches, so they are dropped here by hand.
        AfxDeleteTempMaps();
    }

    // Replaces the fixture's button and returns the new one. The place (10, 10) in the host does
    // not matter to the pixels read later, since Render prints the client area at the canvas's
    // origin.
    CZUDPButton& Make(DWORD style, const char* text = "", CSize size = CSize(100, 30))
    {
        // Assigning deletes the button of an earlier call, so a reference from a previous Make
        // must not be used after this.
        m_button = std::make_unique<CZUDPButton>();
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns a reference.
        EXPECT_TRUE(m_button->Create(text, WS_CHILD | WS_VISIBLE | style, CRect(CPoint(10, 10), size), &m_host, 101));
        return *m_button;
    }

    // The button printed into the canvas (its client area at 0,0).
    void Render(Canvas& canvas)
    {
        // The whole canvas is refilled so that a second Render in the same test shows nothing left
        // over from the first.
        canvas.Fill(familytest::kCanvas);
        // SendMessage returns only after the button has painted, so the pixels can be read at
        // once, with no message loop and no visible window.
        m_button->SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.Dc().GetSafeHdc(), PRF_CLIENT);
    }

    uitest::DistinctColours m_colours;
    uitest::ClassicDrawing m_classic;
    CControlHost m_host;
    std::unique_ptr<CZUDPButton> m_button;
};

// Turns a table entry into the colour to expect; nullptr stands for the button face, which is how
// a row says that no frame line is drawn there.
COLORREF Face(Colour colour) { return colour != nullptr ? g_uiEnvironment.*colour : g_uiEnvironment.m_colorButtonFace; }

// Checks the two nested one-pixel frame lines by sampling their top-left and bottom-right corners.
// Pressing swaps the light and dark sides: the 3-D outer line is highlight at the top left and
// dark shadow at the bottom right, and the reverse when pressed.
TEST_F(ButtonPaintTest, FramesByBorderStyleAndState)
{
    // nullptr: the face shows there (no frame line).
    const struct {
        const char* name;
        int style;
        bool hot, down;
        // Outer is the line along the edge of the button, inner the line one pixel further in.
        Colour outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
    } cases[] = {
        {"3-D", 0, false, false, &E::m_colorButtonHighlight, &E::m_colorDarkShadow, &E::m_colorLight,
         &E::m_colorButtonShadow},
        {"3-D pressed", 0, true, true, &E::m_colorDarkShadow, &E::m_colorButtonHighlight, &E::m_colorButtonShadow,
         &E::m_colorLight},
        {"flat", 1, false, false, nullptr, nullptr, nullptr, nullptr},
        {"flat hot", 1, true, false, &E::m_colorButtonHighlight, &E::m_colorDarkShadow, nullptr, nullptr},
        {"flat pressed", 1, true, true, &E::m_colorDarkShadow, &E::m_colorButtonHighlight, nullptr, nullptr},
        {"semi-flat", 2, false, false, &E::m_colorButtonHighlight, &E::m_colorDarkShadow, nullptr, nullptr},
        {"semi-flat hot", 2, true, false, &E::m_colorButtonHighlight, &E::m_colorDarkShadow, &E::m_colorLight,
         &E::m_colorButtonShadow},
        {"no border", 3, false, false, nullptr, nullptr, nullptr, nullptr},
        {"no border pressed", 3, true, true, nullptr, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CZUDPButton& button = Make(BS_PUSHBUTTON);
        // The state is set on the fields directly and no mouse message is sent, so the paint sees
        // exactly what the row says.
        button.m_nBorderStyle = c.style;
        button.m_bHot = c.hot;
        button.m_bDown = c.down;
        Canvas canvas(100, 30);
        Render(canvas);
        // On a 100 x 30 button the outer line has its corners at (0, 0) and (99, 29), the inner
        // one at (1, 1) and (98, 28). The other two corners, where light and dark sides meet, are
        // not sampled.
        EXPECT_EQ(Face(c.outerTopLeft), canvas.Pixel(0, 0));
        EXPECT_EQ(Face(c.outerBottomRight), canvas.Pixel(99, 29));
        EXPECT_EQ(Face(c.innerTopLeft), canvas.Pixel(1, 1));
        EXPECT_EQ(Face(c.innerBottomRight), canvas.Pixel(98, 28));
        // Two pixels past the inner line, so a frame that grew thicker would show here.
        EXPECT_EQ(g_uiEnvironment.m_colorButtonFace, canvas.Pixel(3, 3));
        EXPECT_EQ(g_uiEnvironment.m_colorButtonFace, canvas.Pixel(50, 15)) << "no text, no image";
    }
}

// Goes through the three states that decide the tint: checked and released, checked and held down,
// and checked with the tint switched off. The button has no text or image, so its centre shows the
// bare face.
TEST_F(ButtonPaintTest, ACheckedButtonIsTintedExceptWhileHeldDown)
{
    const COLORREF face = g_uiEnvironment.m_colorButtonFace, light = g_uiEnvironment.m_colorButtonHighlight;
    // One part highlight to two parts face, in whole numbers for each channel: a highlight of 255
    // and a face of 192 give (255 + 384) / 3 = 213.
    const COLORREF tinted = RGB((GetRValue(light) + 2 * GetRValue(face)) / 3,
                                (GetGValue(light) + 2 * GetGValue(face)) / 3,
                                (GetBValue(light) + 2 * GetBValue(face)) / 3);
    CZUDPButton& button = Make(BS_AUTOCHECKBOX | BS_PUSHLIKE);
    button.SetCheck(1);
    Canvas canvas(100, 30);
    Render(canvas);
    // A difference of 1 per channel is allowed, as the paint may round the mix differently from
    // the division above.
    EXPECT_TRUE(trovtest::ColorNear(tinted, canvas.Pixel(50, 15), 1)) << trovtest::ColorText(canvas.Pixel(50, 15));
    EXPECT_EQ(g_uiEnvironment.m_colorDarkShadow, canvas.Pixel(0, 0)) << "a checked button looks pressed";

    button.m_bDown = TRUE;
    Render(canvas);
    EXPECT_EQ(face, canvas.Pixel(50, 15));

    // Released again first, so that the missing tint below can come only from m_bTintChecked.
    button.m_bDown = FALSE;
    button.m_bTintChecked = FALSE;
    Render(canvas);
    EXPECT_EQ(face, canvas.Pixel(50, 15));
}

// A 16 x 16 24-bit bitmap of one colour.
HBITMAP SolidBitmap(COLORREF colour)
{
    BITMAPINFO info = {};
    // The fields in order are size, width, height, planes, bits per pixel and compression. With 24
    // bits there is no alpha byte, and the bottom-up row order of a positive height makes no
    // difference to a single colour.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, 16, 1, 24, BI_RGB};
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = ::CreateCompatibleDC(nullptr);
    // The old bitmap is kept to be selected back before the DC is deleted: a bitmap can be in only
    // one DC at a time and cannot be deleted while it is selected.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    RECT all = {0, 0, 16, 16};
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    // The caller owns the bitmap and must delete it or hand it to something that will.
    return bitmap;
}

// Tells three sources of the image apart by the colour at the button's centre: red for the normal
// image, blue for the disabled one, and a colour measured beforehand for the normal image greyed.
TEST_F(ButtonPaintTest, ADisabledButtonShowsItsDisabledImageOrTheNormalOneGreyed)
{
    const COLORREF red = RGB(220, 20, 20), blue = RGB(20, 20, 220);
    // What the image strip draws for the normal image in the disabled
    // style, on the face.
    COLORREF derived = 0;
    {
        CZUDPToolBarImages strip;
        strip.SetImageSize(CSize(16, 16));
        // The key colour does not occur in the red square, so no pixel of the image is left out as
        // transparent.
        strip.SetTransparentColor(RGB(0xC0, 0xC0, 0xC0));
        HBITMAP bitmap = SolidBitmap(red);
        strip.AppendBitmap(bitmap, TRUE);
        ::DeleteObject(bitmap);
        // The strip is drawn on the face colour because the button draws on it too; whatever shows
        // through the disabled style is then the same in both.
        Canvas canvas(16, 16, g_uiEnvironment.m_colorButtonFace);
        CZUDPImageDrawState ds;
        ASSERT_TRUE(strip.BeginDrawing(ds));
        strip.RenderImage(&canvas.Dc(), 0, 0, 0, FALSE, TRUE);
        strip.FinishDrawing(ds);
        derived = canvas.Pixel(8, 8);
        // If greying left red unchanged, the last row could not tell a greyed image from a normal
        // one.
        ASSERT_NE(red, derived);
    }
    // The enabled row has a disabled image as well, which shows that having one does not matter
    // until the button is disabled.
    const struct {
        const char* name;
        bool disabledImage;
        bool enabled;
        COLORREF centre;
    } cases[] = {
        {"enabled", true, true, red},
        {"disabled with its own image", true, false, blue},
        {"disabled without one", false, false, derived},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CZUDPButton& button = Make(BS_PUSHBUTTON);
        // Fresh bitmaps are made for each row, because the TRUE gives the normal one to the button
        // to destroy.
        button.SetImage(SolidBitmap(red), TRUE, nullptr, FALSE, FALSE, c.disabledImage ? SolidBitmap(blue) : nullptr);
        button.EnableWindow(c.enabled);
        Canvas canvas(100, 30);
        Render(canvas);
        // A 16 x 16 image centred on the button covers x 42 to 57 and y 7 to 22, so this point
        // lies well inside it.
        EXPECT_EQ(c.centre, canvas.Pixel(50, 15)) << trovtest::ColorText(canvas.Pixel(50, 15));
    }
}

// An image whose alpha bytes are all 0 must count as one without alpha. Blended by those bytes it
// would be wholly transparent, and the centre would show the face instead of green.
TEST_F(ButtonPaintTest, AThirtyTwoBitBitmapWithoutAlphaStillShows)
{
    // Drawn with GDI on a 32-bit screen: every alpha byte is 0.
    const COLORREF green = RGB(20, 180, 60);
    HDC screen = ::GetDC(nullptr);
    // The bitmap below takes its depth from the screen, so the case exists only on a 32-bit one.
    ASSERT_EQ(32, ::GetDeviceCaps(screen, BITSPIXEL));
    // Made from the screen DC on purpose: a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with it would be monochrome too.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 16, 16);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    RECT all = {0, 0, 16, 16};
    // FillRect writes the colour bytes only and leaves the alpha byte at 0, which is the input
    // this test needs.
    HBRUSH brush = ::CreateSolidBrush(green);
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);

    CZUDPButton& button = Make(BS_PUSHBUTTON);
    button.SetImage(bitmap);
    Canvas canvas(100, 30);
    Render(canvas);
    EXPECT_EQ(green, canvas.Pixel(50, 15)) << trovtest::ColorText(canvas.Pixel(50, 15));
}

// A 32-bit bitmap with alpha (half-transparent red, straight as a program
// makes it) shows blended by its alpha, the same whether the button is
// given it to destroy or the caller keeps it, and whether it is a DIB
// section or a bitmap compatible with the screen.
TEST_F(ButtonPaintTest, AThirtyTwoBitBitmapWithAlphaShowsBlendedWhoeverKeepsIt)
{
    if (!CZUDPToolBarImages::OSSupportsAlpha())
        GTEST_SKIP() << "no alpha blending";
    // Alpha 0x80 with red at its full 0xFF. Premultiplied by its alpha, the same pixel would be
    // 0x80800000.
    const DWORD kHalfRed = 0x80FF0000u;
    const std::vector<DWORD> pixels(16 * 16, kHalfRed);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 16;
    // A negative height means that the rows run from the top down.
    info.bmiHeader.biHeight = -16;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    // Both kinds of bitmap get the same pixels through SetDIBits, so they differ only in how they
    // were created. The caller owns the result.
    auto makeBitmap = [&](bool bCompatible) {
        HDC screen = ::GetDC(nullptr);
        void* bits = nullptr;
        HBITMAP bitmap = bCompatible ? ::CreateCompatibleBitmap(screen, 16, 16)
                                     : ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ::SetDIBits(screen, bitmap, 0, 16, pixels.data(), &info, DIB_RGB_COLORS);
        ::ReleaseDC(nullptr, screen);
        return bitmap;
    };
    // What shows where the image is, without one.
    Make(BS_PUSHBUTTON);
    // A button without an image is printed first, so the expected blend starts from the colour
    // really found under the image.
    Canvas plain(100, 30);
    Render(plain);
    const COLORREF background = plain.Pixel(50, 15);
    // Weighs the colour by 128 of 255 and what is under it by 127. Over a channel of 192, red's
    // 255 gives (32640 + 24384) / 255 = 223 and a channel of 0 gives 24384 / 255 = 95.
    auto blend = [&](int colour, int under) { return (colour * 0x80 + under * (255 - 0x80)) / 255; };
    const COLORREF expected =
        RGB(blend(255, GetRValue(background)), blend(0, GetGValue(background)), blend(0, GetBValue(background)));

    const struct {
        const char* name;
        bool autoDestroy, compatible;
    } cases[] = {
        {"a DIB section given to destroy", true, false},
        {"a DIB section the caller keeps", false, false},
        {"a compatible bitmap given to destroy", true, true},
        {"a compatible bitmap the caller keeps", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HBITMAP bitmap = makeBitmap(c.compatible);
        CZUDPButton& button = Make(BS_PUSHBUTTON);
        button.SetImage(bitmap, c.autoDestroy);
        Canvas canvas(100, 30);
        Render(canvas);
        // The tolerance of 2 covers rounding, once when a colour is multiplied by its alpha and
        // once when it is blended.
        EXPECT_TRUE(trovtest::ColorNear(expected, canvas.Pixel(50, 15), 2))
            << trovtest::ColorText(canvas.Pixel(50, 15)) << ", not " << trovtest::ColorText(expected);
        if (!c.autoDestroy) {
            // Starts as zeros, so a failed GetDIBits fails the comparison below instead of passing
            // unnoticed.
            std::vector<DWORD> kept(16 * 16, 0);
            HDC screen = ::GetDC(nullptr);
            ::GetDIBits(screen, bitmap, 0, 16, kept.data(), &info, DIB_RGB_COLORS);
            ::ReleaseDC(nullptr, screen);
            // Had the button premultiplied the caller's own bitmap, this pixel would read
            // 0x80800000. One pixel is enough, as all were set alike.
            EXPECT_EQ(kHalfRed, kept[0]) << "the caller's bitmap is left as it was";
            ::DeleteObject(bitmap);
        }
    }
}

// An icon with soft edges (as a program's 32-bit image list gives it) on a
// transparent button, which shows its parent behind the image: the icon's
// edge shows its colour half over the parent's background, with no tint of
// the face, whether the program says its icons carry alpha or not, and
// again when the same button is given the icon a second time.
TEST_F(ButtonPaintTest, AnIconWithSoftEdgesShowsBlendedOnWhatIsBehindIt)
{
    if (!CZUDPToolBarImages::OSSupportsAlpha())
        GTEST_SKIP() << "no alpha blending";
    constexpr COLORREF kIcon = RGB(200, 40, 40);
    const COLORREF background = CControlHost::kBackground;
    // The colour to expect where the icon is half transparent, worked out over the parent's
    // background and not over the button face.
    const COLORREF edge = uitest::SoftEdgeOver(kIcon, background);
    HICON hIcon = uitest::MakeSoftEdgedIcon(kIcon);
    ASSERT_NE(nullptr, hIcon);
    CZUDPButton& button = Make(BS_PUSHBUTTON, "", CSize(100, 40));
    button.m_bTransparent = TRUE;
    button.m_nBorderStyle = CZUDPButton::BorderStyleNone;
    // The same button takes the icon three times; the last round shows that the TRUE of the second
    // leaves nothing behind.
    for (BOOL bAlpha : {FALSE, TRUE, FALSE}) {
        SCOPED_TRACE(bAlpha ? "the program says its icons carry alpha" : "the program says nothing of alpha");
        // The icon stays the test's own: the same handle is needed in each round and is destroyed
        // after the loop.
        button.SetIcon(hIcon, FALSE, nullptr, bAlpha);
        Canvas canvas(100, 40);
        Render(canvas);
        // The icon's band (side / 8 to 7 / 8 of it): 24 pixels of 32.
        const RECT inside = {0, 0, 100, 40};
        // Finds the icon by what differs from the background by more than 2, so the test need not
        // know where the button places it.
        const CRect band = canvas.BoundsOfOther(inside, background, 2);
        ASSERT_EQ(CSize(24, 24), band.Size());
        const int middle = band.top + 12;
        EXPECT_TRUE(trovtest::ColorNear(kIcon, canvas.Pixel(band.left + 12, middle), 4)) << "the icon's middle";
        // The right edge of a rectangle is exclusive, so right - 2 is one pixel in from the last
        // column, as left + 1 is from the first. The third point looks at the corner.
        for (CPoint at : {CPoint(band.left + 1, middle), CPoint(band.right - 2, middle), band.TopLeft() + CSize(1, 1)})
            EXPECT_TRUE(trovtest::ColorNear(edge, canvas.Pixel(at.x, at.y), 6))
                << "the icon's soft edge at " << at.x << "," << at.y << ": "
                << trovtest::ColorText(canvas.Pixel(at.x, at.y)) << ", not " << trovtest::ColorText(edge);
    }
    ::DestroyIcon(hIcon);
}

// Works out the cell the glyph should fill for each placement and checks that the marks found near
// it lie wholly inside.
TEST_F(ButtonPaintTest, TheGlyphSitsBesideAboveOrRightOfTheText)
{
    const CSize glyph = GetMenuGlyphSize();
    // Half of each is left at the edge, in whole numbers: 5 pixels at the side and 2 at the top. A
    // 16 x 16 glyph would start at (7, 12) on the left, (77, 12) on the right and (42, 4) above
    // the text.
    const int gap = 10, margin = 5;
    // The content lies inside the 2-pixel frame of a 100 x 40 button.
    const CRect content(2, 2, 98, 38);
    const struct {
        const char* name;
        bool onTop, onRight;
        CRect cell;
    } cases[] = {
        {"left of the text", false, false,
         CRect(CPoint(content.left + gap / 2, content.top + (content.Height() - glyph.cy) / 2), glyph)},
        {"right of the text", false, true,
         CRect(CPoint(content.right - gap / 2 - glyph.cx, content.top + (content.Height() - glyph.cy) / 2), glyph)},
        {"above the text", true, false,
         CRect(CPoint(content.left + (content.Width() - glyph.cx) / 2, content.top + margin / 2), glyph)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CZUDPButton& button = Make(BS_PUSHBUTTON, "Go", CSize(100, 40));
        button.SetGlyphImage(MenuGlyphCheckMark);
        button.m_bImageOnTop = c.onTop;
        button.m_bImageOnRight = c.onRight;
        Canvas canvas(100, 40);
        Render(canvas);
        // The glyph's marks, looked for round its cell (the text lies
        // elsewhere).
        CRect around = c.cell;
        // The search reaches past the cell so that a misplaced mark is seen; searching the cell
        // alone would always find the marks inside it. It still stays clear of the frame: the top
        // cell starts at y 4 and the left one at x 7, so the search reaches y 2 and x 3.
        around.InflateRect(4, 2);
        const RECT marks = canvas.BoundsOfOther(around, g_uiEnvironment.m_colorButtonFace);
        // With no marks at all the containment check below would say nothing about the placement.
        ASSERT_FALSE(::IsRectEmpty(&marks));
        CRect inside;
        // The marks lie inside the cell exactly when cutting them to it changes nothing.
        EXPECT_TRUE(inside.IntersectRect(&marks, c.cell) && inside == CRect(marks))
            << marks.left << "," << marks.top << " " << marks.right << "," << marks.bottom;
    }
}

// Counts exact colours among the pixels of the text: the text colour must give way to grey plus
// highlight when the button is disabled, and come back when m_bGreyWhenDisabled is off.
TEST_F(ButtonPaintTest, DisabledTextIsGreyWithItsEmbossedShadow)
{
    CZUDPButton& button = Make(BS_PUSHBUTTON, "WWWW");
    Canvas canvas(100, 30);
    Render(canvas);
    // Keeps away from the frame, whose lines use the highlight colour too and would be counted as
    // the embossed shadow.
    const RECT text = {10, 4, 90, 26};
    EXPECT_GT(canvas.CountColor(text, g_uiEnvironment.m_colorButtonText), 0);
    button.EnableWindow(FALSE);
    Render(canvas);
    EXPECT_EQ(0, canvas.CountColor(text, g_uiEnvironment.m_colorButtonText));
    EXPECT_GT(canvas.CountColor(text, g_uiEnvironment.m_colorGrayText), 0);
    EXPECT_GT(canvas.CountColor(text, g_uiEnvironment.m_colorButtonHighlight), 0);
    button.m_bGreyWhenDisabled = FALSE;
    Render(canvas);
    EXPECT_GT(canvas.CountColor(text, g_uiEnvironment.m_colorButtonText), 0);
}

// Samples near two opposite corners; with no border there is no frame line, and the parent's
// background must show instead of the face.
TEST_F(ButtonPaintTest, ATransparentButtonShowsItsParentsBackground)
{
    CZUDPButton& button = Make(BS_PUSHBUTTON);
    button.m_bTransparent = TRUE;
    button.m_nBorderStyle = CZUDPButton::BorderStyleNone;
    Canvas canvas(100, 30);
    Render(canvas);
    EXPECT_EQ(CControlHost::kBackground, canvas.Pixel(3, 3));
    EXPECT_EQ(CControlHost::kBackground, canvas.Pixel(97, 27));
}

// Checks where the check mark or radio mark is drawn and with which values, as the recording
// manager received them, and that no push-button frame is asked for.
TEST_F(ButtonPaintTest, CheckMarksSitAtTheTextSideAndNeverDrawFocus)
{
    controltest::ControlRecordingScope manager;
    // The size comes from the manager, so the expected cells follow whatever size it reports.
    const CSize mark = manager->GetCheckBoxSize();
    const struct {
        const char* name;
        DWORD style;
        int check;
        bool hot;
        const char* operation;
        bool onRight;
        // A check box passes its state as a number from 0 to 2, a radio button as TRUE or FALSE.
        // The hot state is expected as the second value of the radio button, while the hot check
        // box in the first row still has FALSE there.
        std::vector<int> args;  // as the operation got them
    } cases[] = {
        {"check box", BS_AUTOCHECKBOX, 1, true, "DrawCheckBoxEx", false, {1, FALSE, FALSE, TRUE}},
        {"text on the left", BS_AUTOCHECKBOX | BS_LEFTTEXT, 0, false, "DrawCheckBoxEx", true, {0, FALSE, FALSE, TRUE}},
        {"indeterminate", BS_AUTO3STATE, 2, false, "DrawCheckBoxEx", false, {2, FALSE, FALSE, TRUE}},
        {"radio, hot", BS_AUTORADIOBUTTON, 0, true, "DrawRadioButton", false, {FALSE, TRUE, FALSE, TRUE}},
        {"radio, checked", BS_AUTORADIOBUTTON, 1, false, "DrawRadioButton", false, {TRUE, FALSE, FALSE, TRUE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CZUDPButton& button = Make(c.style, "Option");
        button.SetCheck(c.check);
        button.m_bHot = c.hot;
        // Cleared after the button is set up, so that only the calls of this one paint are
        // counted.
        manager->Clear();
        Canvas canvas(100, 30);
        Render(canvas);
        const auto calls = manager->Of(c.operation);
        ASSERT_EQ(1u, calls.size());
        // The mark touches the client edge on its side: x 0, or 100 less its width when the text
        // is on the left.
        const int left = c.onRight ? 100 - mark.cx : 0;
        // Centred in the height of 30 with whole numbers: a mark 13 high would start at y 8.
        EXPECT_EQ(CRect(CPoint(left, (30 - mark.cy) / 2), mark), calls[0].rect);
        EXPECT_EQ(c.args, calls[0].flags);
        EXPECT_EQ(0, manager->Count("DrawPushButtonFrame"));
    }
}

// Paints the same button before and after it is told to use the manager's look. Before, the
// manager is asked for the face only; afterwards it draws the frame over the whole client area and
// supplies the text colour.
TEST_F(ButtonPaintTest, InTheManagersLookAPushButtonTakesItsFrameAndTextColour)
{
    controltest::ControlRecordingScope manager;
    // A colour the test's button paints nowhere by itself, so finding it proves that the text took
    // the manager's.
    manager.frameTextColor = RGB(250, 0, 250);
    CZUDPButton& button = Make(BS_PUSHBUTTON, "WWWW");
    Canvas canvas(100, 30);
    Render(canvas);
    EXPECT_EQ(0, manager->Count("DrawPushButtonFrame")) << "not in the manager's look yet";
    EXPECT_EQ(1, manager->Count("DrawPushButtonFace"));

    button.SendMessage(ZUDM_ONSETCONTROLVMMODE, TRUE);
    // Drops the calls of the first paint, so the count below belongs to the second.
    manager->Clear();
    Render(canvas);
    const auto frames = manager->Of("DrawPushButtonFrame");
    ASSERT_EQ(1u, frames.size());
    EXPECT_EQ(CRect(0, 0, 100, 30), frames[0].rect);
    EXPECT_EQ(controltest::ControlRecordingScope::kFrameFill, canvas.Pixel(0, 0));
    // The inset of 2 pixels leaves out the edge and counts within the text's area.
    EXPECT_GT(canvas.CountColor(CRect(2, 2, 98, 28), manager.frameTextColor), 0);
    EXPECT_EQ(0, canvas.CountColor(CRect(2, 2, 98, 28), g_uiEnvironment.m_colorButtonText));

    // The colour holds for one paint only.
    manager.frameTextColor = (COLORREF)-1;
    Render(canvas);
    EXPECT_EQ(0, canvas.CountColor(CRect(2, 2, 98, 28), RGB(250, 0, 250)));
}

// On glass the text must reach the manager in a single call, enabled or disabled, with the colour
// chosen by the button: the bar text colour or the grey one.
TEST_F(ButtonPaintTest, OnGlassTheTextGoesThroughTheManagersGlassText)
{
    controltest::ControlRecordingScope manager;
    CZUDPButton& button = Make(BS_PUSHBUTTON, "Glass");
    button.SendMessage(ZUDM_ONSETCONTROLAERO, TRUE);
    for (BOOL enabled : {TRUE, FALSE}) {
        button.EnableWindow(enabled);
        manager->Clear();
        Canvas canvas(100, 30);
        Render(canvas);
        const auto texts = manager->Of("DrawTextOnGlass");
        // Off glass, disabled text is drawn with a highlight shadow as well; here a second call
        // would mean that the shadow was drawn too.
        ASSERT_EQ(1u, texts.size()) << "no embossed second text on glass";
        EXPECT_EQ(6, texts[0].flags[1]);
        // The record keeps its values as integers, so the colour is cast back before it is
        // compared.
        EXPECT_EQ(enabled ? g_uiEnvironment.m_colorBarText : g_uiEnvironment.m_colorGrayText,
                  (COLORREF)texts[0].flags[2]);
    }
}

// When the manager answers that it has drawn the face, the button must leave out its own frame;
// with m_bNoThemedFace it must not even ask and draws its frame again.
TEST_F(ButtonPaintTest, AThemedFaceReplacesTheFramesAndThePushedOffset)
{
    controltest::ControlRecordingScope manager;
    manager->answers["DrawPushButtonFace"] = TRUE;
    CZUDPButton& button = Make(BS_PUSHBUTTON);
    // Pressed, so that a frame of the button's own would put dark shadow at (0, 0), clearly apart
    // from the face colour.
    button.m_bHot = button.m_bDown = TRUE;
    Canvas canvas(100, 30);
    Render(canvas);
    EXPECT_EQ(1, manager->Count("DrawPushButtonFace"));
    EXPECT_EQ(g_uiEnvironment.m_colorButtonFace, canvas.Pixel(0, 0)) << "no frame of the button's own";

    button.m_bNoThemedFace = TRUE;
    // The record is emptied so that the count of 0 below is not spoilt by the first paint; the
    // manager would still answer TRUE if it were asked.
    manager->Clear();
    Render(canvas);
    EXPECT_EQ(0, manager->Count("DrawPushButtonFace"));
    EXPECT_EQ(g_uiEnvironment.m_colorDarkShadow, canvas.Pixel(0, 0));
}

} // namespace
