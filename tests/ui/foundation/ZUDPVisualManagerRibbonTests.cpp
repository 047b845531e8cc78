// The visual manager's ribbon drawing: button faces and frames by state,
// caption-button glyphs, category tabs of a normal and a minimized ribbon,
// panels and their captions, key tips without a theme, and the context
// colours and other base answers later ribbon code asks for.
#include "tests/common/ui/DistinctColours.h"
#include "tests/common/ui/ThemeDrawing.h"
#include "tests/ui/foundation/VisualManagerFamilyTest.h"
#include "ui/foundation/ZUDPColorArithmetic.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonEdit.h"
#include "ui/ribbon/ZUDPRibbonElements.h"

#include "framework/win/FrameworkSeams.h"

#include <gtest/gtest.h>

using familytest::ClassicManager;
using uitest::DistinctColours;
using familytest::kCanvas;
using foundationtest::Canvas;

namespace {

// Holds only the colours, the manager and the environment. Ribbon elements are built inside the
// tests, since their state flags are what the tests vary. m_colors comes first, so it is in place
// before the manager is built and outlives it.
class RibbonDrawingTest : public ::testing::Test {
protected:
    DistinctColours m_colors;
    ClassicManager m_manager;
    const CZUDPUIEnvironment& env = g_uiEnvironment;
};

// For glyphs and text, whose exact pixels depend on the font or image. The match is exact, so a
// blended shade doesn't count. Right and bottom are exclusive: CRect(5, 5, 25, 25) searches
// columns and rows 5 to 24, and an empty rectangle gives false.
bool HasColor(Canvas& canvas, const CRect& rect, COLORREF colour)
{
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (canvas.Pixel(x, y) == colour)
                return true;
    return false;
}

// Fills a button and then draws its border, as one picture, for combinations of state flags.
// Pressed, checked or dropped down gives a sunken frame, also when the button is highlighted;
// highlight or focus alone gives a raised one. A checked button has its light face only while it
// isn't highlighted, and in menu mode it gets neither face nor frame.
TEST_F(RibbonDrawingTest, ButtonFaceAndFrameByState)
{
    enum Look { None, Light, HighlightFill };
    enum Frame { NoFrame, Raised, Sunken };
    struct Case {
        const char* what;
        BOOL highlighted, pressed, checked, droppedDown, focused, menuMode;
        Look face;
        Frame frame;
        // The text colour returned by the fill. It is -1, no special colour, except for the
        // highlighted row in menu mode, where text on the highlight fill needs the matching
        // highlight text colour.
        COLORREF answer;
    } cases[] = {
        {"normal: nothing", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, None, NoFrame, (COLORREF)-1},
        {"highlighted: raised frame only", TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, None, Raised, (COLORREF)-1},
        {"pressed while highlighted: sunken", TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, None, Sunken, (COLORREF)-1},
        {"checked: light face, sunken", FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, Light, Sunken, (COLORREF)-1},
        {"checked and highlighted: no light face, sunken", TRUE, FALSE, TRUE, FALSE, FALSE, FALSE, None, Sunken,
         (COLORREF)-1},
        {"dropped down: sunken", FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, None, Sunken, (COLORREF)-1},
        {"focused: raised", FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, None, Raised, (COLORREF)-1},
        {"menu mode, highlighted: highlight row", TRUE, FALSE, FALSE, FALSE, FALSE, TRUE, HighlightFill, Raised,
         env.m_colorHighlightText},
        {"menu mode, checked: no face, no frame", FALSE, FALSE, TRUE, FALSE, FALSE, TRUE, None, NoFrame,
         (COLORREF)-1},
    };
    for (const Case& c : cases) {
        Canvas canvas(60, 40, kCanvas);
        // Menu mode is the panel menu bar's: the button sits in one.
        CZUDPRibbonPanelMenuBar menuBar;
        menuBar.SetMenuMode(c.menuMode);
        CZUDPRibbonButton button;
        button.SetParentMenuBar(&menuBar);
        button.m_rect = CRect(10, 10, 50, 30);
        button.m_bIsHighlighted = c.highlighted;
        button.m_bIsPressed = c.pressed;
        button.m_bIsChecked = c.checked;
        button.m_bIsDroppedDown = c.droppedDown;
        button.m_bIsFocused = c.focused;
        // The fill comes before the border, so the pixels read below show the finished button with
        // the frame on top.
        EXPECT_EQ(c.answer, m_manager->FillRibbonButton(&canvas.Dc(), &button)) << c.what;
        m_manager->DrawRibbonButtonBorder(&canvas.Dc(), &button);

        switch (c.face) {
        case None: EXPECT_EQ(kCanvas, canvas.Pixel(30, 20)) << c.what; break;
        case Light: EXPECT_TRUE(familytest::LooksLight(canvas, 30, 20)) << c.what; break;
        case HighlightFill: EXPECT_EQ(env.m_colorHighlight, canvas.Pixel(30, 20)) << c.what; break;
        }
        // Both are read at half height, on the left and right side of the button. The last column
        // is 49 because the rectangle's right side, 50, is exclusive.
        const COLORREF topLeft = canvas.Pixel(10, 20), bottomRight = canvas.Pixel(49, 20);
        switch (c.frame) {
        case NoFrame:
            EXPECT_EQ(kCanvas, topLeft) << c.what;
            EXPECT_EQ(kCanvas, bottomRight) << c.what;
            break;
        case Raised:
            // Light on the left and shadow on the right makes the button look raised; the sunken
            // case below swaps the same two colours.
            EXPECT_EQ(env.m_colorBarHighlight, topLeft) << c.what;
            EXPECT_EQ(env.m_colorBarShadow, bottomRight) << c.what;
            break;
        case Sunken:
            EXPECT_EQ(env.m_colorBarShadow, topLeft) << c.what;
            EXPECT_EQ(env.m_colorBarHighlight, bottomRight) << c.what;
            break;
        }
    }
}

// Each layout is probed at two points: where its own divider belongs and where the other layout
// would put one. The second must still be canvas, so a line drawn on the wrong side fails the
// test.
TEST_F(RibbonDrawingTest, SplitButtonDividerFollowsItsMenuPart)
{
    for (BOOL below : {FALSE, TRUE}) {
        Canvas canvas(60, 60, kCanvas);
        CZUDPRibbonButton button;
        button.m_rect = CRect(10, 10, 50, 50);
        button.m_bIsHighlighted = TRUE;
        button.m_bMenuOnBottom = below;
        // The menu part is either the lower strip from row 35 or the right strip from column 38.
        // The divider lies on the edge that touches the rest of the button, the strip's top row or
        // its left column.
        button.m_rectMenu = below ? CRect(10, 35, 50, 50) : CRect(38, 10, 50, 50);
        m_manager->DrawRibbonButtonBorder(&canvas.Dc(), &button);
        if (below) {
            EXPECT_EQ(env.m_colorBarShadow, canvas.Pixel(30, 35));
            EXPECT_EQ(kCanvas, canvas.Pixel(38, 25));
        } else {
            EXPECT_EQ(env.m_colorBarShadow, canvas.Pixel(38, 25));
            EXPECT_EQ(kCanvas, canvas.Pixel(30, 35));
        }
    }
}

// An edit has a label in front of its box. The whole element covers columns 0 to 79 and the box
// starts at 30, so the probe at column 10 is on the label, which must stay unpainted whether or
// not the edit is highlighted.
TEST_F(RibbonDrawingTest, EditFillsItsBoxAndFramesFromItsLeftEdge)
{
    for (BOOL highlighted : {FALSE, TRUE}) {
        Canvas canvas(80, 30, kCanvas);
        CZUDPRibbonEdit edit;
        edit.m_rect = CRect(0, 5, 80, 25);
        edit.m_rectEdit = CRect(30, 5, 80, 25);
        edit.m_bIsHighlighted = highlighted;
        // The element is passed as a button but takes the edit's path: no text colour comes back,
        // and the highlighted edit shows the window colour instead of a button's raised frame.
        EXPECT_EQ((COLORREF)-1, m_manager->FillRibbonButton(&canvas.Dc(), &edit));
        m_manager->DrawRibbonButtonBorder(&canvas.Dc(), &edit);  // nothing for an edit
        EXPECT_EQ(kCanvas, canvas.Pixel(10, 15)) << highlighted;  // the label part
        // Column 30 and, in the next check, row 5 are the first column and row of the box, so they
        // show its frame on the left and at the top.
        EXPECT_EQ(env.m_colorBarShadow, canvas.Pixel(30, 15)) << highlighted;
        EXPECT_EQ(env.m_colorBarShadow, canvas.Pixel(50, 5)) << highlighted;
        if (highlighted) {
            // The highlighted box has one exact colour. For the idle box the test asks only that
            // something was painted, so the tint may change without breaking it.
            EXPECT_EQ(env.m_colorWindow, canvas.Pixel(50, 15));
        } else {
            EXPECT_NE(kCanvas, canvas.Pixel(50, 15));  // tinted
        }
    }
}

// The button's command ID selects the glyph. Minimize, maximize, close and restore have one;
// another system command such as SC_MOVE, or an ID of 0, leaves the canvas untouched.
TEST_F(RibbonDrawingTest, CaptionButtonGlyphByCommand)
{
    struct Case {
        UINT command;
        BOOL disabled;
        // Works as a selector more than a colour: kCanvas asks for an empty canvas, and only the
        // grey of a disabled button is looked up exactly. The black rows ask just for some mark.
        COLORREF glyph;  // kCanvas: no glyph at all
    } cases[] = {
        {SC_MINIMIZE, FALSE, RGB(0, 0, 0)}, {SC_MAXIMIZE, FALSE, RGB(0, 0, 0)}, {SC_CLOSE, FALSE, RGB(0, 0, 0)},
        {SC_RESTORE, FALSE, RGB(0, 0, 0)},  {SC_MAXIMIZE, TRUE, RGB(128, 128, 128)}, {SC_MOVE, FALSE, kCanvas},
        {0, FALSE, kCanvas},
    };
    for (const Case& c : cases) {
        Canvas canvas(30, 30, kCanvas);
        CZUDPRibbonCaptionButton button;
        button.m_rect = CRect(5, 5, 25, 25);
        button.m_nID = c.command;
        button.m_bIsDisabled = c.disabled;
        m_manager->DrawRibbonCaptionButton(&canvas.Dc(), &button);
        // The strip's own marks (variant 0) need not be pure black: what
        // counts is that a mark is drawn, in grey when disabled.
        if (c.glyph == kCanvas) {
            // Counts over the whole canvas, not just the button, so a background or frame without
            // a glyph would fail as well.
            EXPECT_EQ(0, familytest::CountNotCanvas(canvas, CRect(0, 0, 30, 30))) << std::hex << c.command;
        } else {
            EXPECT_GT(familytest::CountNotCanvas(canvas, CRect(5, 5, 25, 25)), 0) << std::hex << c.command;
            if (c.disabled) {
                EXPECT_TRUE(HasColor(canvas, CRect(5, 5, 25, 25), c.glyph)) << std::hex << c.command;
            }
        }
    }

    // The maximize glyph differs from the minimize one.
    Canvas minimize(30, 30, kCanvas), maximize(30, 30, kCanvas);
    // One button serves both canvases and only its command changes in between, so differing pixels
    // must come from the glyph.
    CZUDPRibbonCaptionButton button;
    button.m_rect = CRect(5, 5, 25, 25);
    button.m_nID = SC_MINIMIZE;
    m_manager->DrawRibbonCaptionButton(&minimize.Dc(), &button);
    button.m_nID = SC_MAXIMIZE;
    m_manager->DrawRibbonCaptionButton(&maximize.Dc(), &button);
    int differences = 0;
    // Each comparison adds 0 or 1, so the sum is the number of differing pixels among the 400 of
    // the button.
    for (int y = 5; y < 25; ++y)
        for (int x = 5; x < 25; ++x)
            differences += minimize.Pixel(x, y) != maximize.Pixel(x, y);
    EXPECT_GT(differences, 0);
}

// Draws one tab for combinations of ribbon and tab state. On a normal ribbon an active tab is
// filled, and focus wins over the context colour. On a minimized ribbon being active counts only
// while the tab is dropped down; otherwise hover or focus gives an outline without a fill. Dropped
// down, the tab takes the plain face even when hot.
TEST_F(RibbonDrawingTest, CategoryTabsOfNormalAndMinimizedRibbons)
{
    enum Look { Nothing, Outline, FaceFill, WindowFill, ContextFill, FocusFill };
    struct Case {
        const char* what;
        BOOL minimized, active, highlighted, focused, droppedDown;
        int context;
        Look look;
    } cases[] = {
        {"inactive, idle: nothing", FALSE, FALSE, FALSE, FALSE, FALSE, 0, Nothing},
        {"active: face", FALSE, TRUE, FALSE, FALSE, FALSE, 0, FaceFill},
        {"active and hot: window", FALSE, TRUE, TRUE, FALSE, FALSE, 0, WindowFill},
        {"hot, inactive: outline only", FALSE, FALSE, TRUE, FALSE, FALSE, 0, Outline},
        {"active context category: its colour", FALSE, TRUE, FALSE, FALSE, FALSE, 4, ContextFill},
        {"active with keyboard focus", FALSE, TRUE, FALSE, TRUE, FALSE, 4, FocusFill},
        {"minimized, active, not dropped: nothing", TRUE, TRUE, FALSE, FALSE, FALSE, 0, Nothing},
        {"minimized, hot: outline, never filled", TRUE, TRUE, TRUE, FALSE, FALSE, 0, Outline},
        {"minimized, focused: hot outline", TRUE, FALSE, FALSE, TRUE, FALSE, 0, Outline},
        {"minimized, dropped down: active", TRUE, TRUE, TRUE, FALSE, TRUE, 0, FaceFill},
    };
    for (const Case& c : cases) {
        Canvas canvas(80, 30, kCanvas);
        CZUDPRibbonBar bar;
        // The bar counts as minimized through this flag, which the drawing reaches from the tab by
        // way of its category.
        bar.m_dwHideFlags = c.minimized ? CZUDPRibbonBar::kHideElements : 0;
        CZUDPRibbonCategory category;
        // The context colour belongs to the category and is stored in the category's own m_Tab.
        // The tab drawn here is a separate object that has to find it through its link to the
        // category.
        category.m_Tab.m_nContextColor = c.context;
        category.SetParentRibbonBar(&bar);
        CZUDPRibbonTab tab;
        // The tab has both a category pointer of its own and a parent category, and both are set
        // to the same object, so the drawing finds the same ribbon and context by either way.
        tab.m_pCategory = &category;
        tab.SetParentCategory(&category);
        tab.m_rect = CRect(10, 2, 70, 28);
        tab.m_bIsHighlighted = c.highlighted;
        tab.m_bIsFocused = c.focused;
        tab.m_bIsDroppedDown = c.droppedDown;
        // Whether the tab is active is an argument, not a flag on the tab like the other states.
        // The text colour returned is the same for every row, filled or not.
        EXPECT_EQ(env.m_colorBarText, m_manager->DrawRibbonCategoryTab(&canvas.Dc(), &tab, c.active)) << c.what;

        // The tab covers columns 10 to 69 and rows 2 to 27. The first probe is its middle; the
        // second, on row 5, hits the top line of the outline, three rows below the tab's upper
        // edge.
        const COLORREF inside = canvas.Pixel(40, 15), outline = canvas.Pixel(40, 5);
        switch (c.look) {
        case Nothing: EXPECT_EQ(0, familytest::CountNotCanvas(canvas, CRect(0, 0, 80, 30))) << c.what; break;
        case Outline:
            EXPECT_EQ(env.m_colorBarShadow, outline) << c.what;
            EXPECT_EQ(kCanvas, inside) << c.what;
            break;
        case FaceFill: EXPECT_EQ(env.m_colorBarFace, inside) << c.what; break;
        case WindowFill: EXPECT_EQ(env.m_colorWindow, inside) << c.what; break;
        case ContextFill:
            // The expected colour comes from the manager's own query, so this row checks only that
            // the tab uses it. The values themselves are tested by index further down.
            EXPECT_EQ(m_manager->GetRibbonContextCategoryColor(4), inside) << c.what;
            break;
        case FocusFill: EXPECT_EQ(env.m_colorBarHighlight, inside) << c.what; break;
        }
        // The filled looks have the outline too; a fill that painted over it would fail here.
        if (c.look != Nothing && c.look != Outline) {
            EXPECT_EQ(env.m_colorBarShadow, outline) << c.what;
        }
    }
}

// An idle, inactive tab draws no outline or fill, so the pixel read in its last column, 69, can
// only come from the separator.
TEST_F(RibbonDrawingTest, TabSeparatorFadesWithItsStrength)
{
    for (int strength : {0, 40, 190}) {
        Canvas canvas(80, 30, kCanvas);
        CZUDPRibbonBar bar;
        bar.m_nTabSeparatorStrength = strength;
        CZUDPRibbonCategory category;
        category.SetParentRibbonBar(&bar);
        CZUDPRibbonTab tab;
        tab.SetParentCategory(&category);
        tab.m_rect = CRect(10, 2, 70, 28);
        m_manager->DrawRibbonCategoryTab(&canvas.Dc(), &tab, FALSE);
        // Strength 0 means no separator at all, not a very pale one, so the remaining checks don't
        // apply.
        if (strength == 0) {
            EXPECT_EQ(kCanvas, canvas.Pixel(69, 15));
            continue;
        }
        // The stronger the separator, the darker the face colour: 40 gives 100 - 20 = 80 percent.
        // 190 would give 100 - 95 = 5 and is held at the lower limit of 10.
        const int percent = std::max(10, 100 - strength / 2);
        EXPECT_EQ(CZUDPColorArithmetic::ScaleColorPercent(env.m_colorBarFace, percent), canvas.Pixel(69, 15))
            << strength;
        // The tab's top is row 2, so the line begins on row 5 and row 4 is the last one without
        // it.
        EXPECT_EQ(kCanvas, canvas.Pixel(69, 4)) << strength;  // starts three pixels down
    }
}

// Covers two ways a panel is painted. Normally it has an etched outline and a caption bar whose
// colour follows the highlight; when its launch button has the focus, the whole area becomes a
// highlight with matching text.
TEST_F(RibbonDrawingTest, PanelCaptionAndEtchedOutline)
{
    for (BOOL highlighted : {FALSE, TRUE}) {
        Canvas canvas(100, 80, kCanvas);
        CZUDPRibbonPanel panel("");
        panel.m_bIsHighlighted = highlighted;
        EXPECT_EQ(env.m_colorBarText, m_manager->FillRibbonPanel(&canvas.Dc(), &panel, CRect(10, 10, 90, 70)));
        // Inset by 1, the bar would span columns 11 to 88; the 2 more on the right end it at
        // column 86. The last check of this loop therefore finds another colour at column 87.
        m_manager->DrawRibbonPanelCaption(&canvas.Dc(), &panel, CRect(10, 55, 90, 70));
        // Etched: highlight frame, shadow frame one pixel up and left.
        EXPECT_EQ(env.m_colorBarShadow, canvas.Pixel(9, 30)) << highlighted;
        EXPECT_EQ(env.m_colorBarHighlight, canvas.Pixel(89, 30)) << highlighted;
        EXPECT_EQ(highlighted ? env.m_colorActiveCaption : env.m_colorInactiveCaption, canvas.Pixel(50, 62))
            << highlighted;
        // The caption is inset by 1 and 2 more on the right.
        EXPECT_NE(highlighted ? env.m_colorActiveCaption : env.m_colorInactiveCaption, canvas.Pixel(87, 62))
            << highlighted;
    }

    // A focused launch button turns the whole panel into a highlight.
    Canvas canvas(100, 80, kCanvas);
    CZUDPRibbonPanel panel("Clipboard");
    panel.m_btnLaunch.m_rect = CRect(75, 56, 88, 68);
    // The focus is set on the launch button and not on the panel, so the fill has to look at the
    // button to choose the highlight.
    panel.m_btnLaunch.m_bIsFocused = TRUE;
    EXPECT_EQ(env.m_colorHighlightText, m_manager->FillRibbonPanel(&canvas.Dc(), &panel, CRect(10, 10, 90, 70)));
    EXPECT_EQ(env.m_colorHighlight, canvas.Pixel(50, 30));
    // The corner has the fill colour as well, so no frame is left visible on top of it.
    EXPECT_EQ(env.m_colorHighlight, canvas.Pixel(10, 10));
}

// With no theme handle set in the manager, the key tip is a plain box: info background, a frame in
// the info text colour and the key in upper case.
TEST_F(RibbonDrawingTest, KeyTipWithoutThemeUsesInfoColours)
{
    Canvas canvas(40, 30, kCanvas);
    CZUDPRibbonButton element;
    m_manager->DrawRibbonKeyTip(&canvas.Dc(), &element, CRect(5, 5, 35, 25), "q");
    // Two pixels inside the corner at (5, 5), clear of both frame and text. This colour is asked
    // from Windows, while the frame's comes from the environment's cache in the next check.
    EXPECT_EQ(::GetSysColor(COLOR_INFOBK), canvas.Pixel(7, 7));
    EXPECT_EQ(g_uiEnvironment.GetSysColorCached(COLOR_INFOTEXT), canvas.Pixel(5, 15));
    EXPECT_EQ(kCanvas, canvas.Pixel(4, 15));
    // The text is upper case: "Q" and "q" differ in their pixels.
    Canvas upper(40, 30, kCanvas);
    // Draws the key already in upper case and compares every pixel, which proves the conversion
    // without knowing the font. The check in the loop is fatal, so a mismatch reports one pixel
    // instead of up to 1200.
    m_manager->DrawRibbonKeyTip(&upper.Dc(), &element, CRect(5, 5, 35, 25), "Q");
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(upper.Pixel(x, y), canvas.Pixel(x, y)) << x << "," << y;
}

// Puts a made-up theme handle into the manager and replaces both the theme drawing and the colour
// lookup, so the themed path runs with known colours. Two tips of equal size are drawn to show
// that the themed face is rendered once and then reused.
TEST_F(RibbonDrawingTest, KeyTipWithThemeDrawsTheTooltipPartAroundIt)
{
    // A tooltip theme that records its drawing and answers its colours.
    const HTHEME fakeTheme = reinterpret_cast<HTHEME>(UINT_PTR(0x7000));
    const COLORREF themeText = RGB(200, 0, 0), themeEdge = RGB(0, 0, 200);
    m_manager->m_hThemeToolTip = fakeTheme;
    uitest::ThemeDrawRecorder recorder(false);
    // The lambda captures by reference, which works because the colours and the handle are
    // declared earlier in the same test and outlive the seam.
    ScopedSeam colours(g_foundationSeams.getThemeColor,
                       [&](UxGetThemeColorFn, HTHEME theme, int part, int, int property, COLORREF* colour) -> HRESULT {
                           // A lookup with another handle or part fails, so the expected colours
                           // appear only if the manager asks for the right ones. Properties other
                           // than the two named below succeed with black.
                           if (theme != fakeTheme || part != 1)
                               return E_FAIL;
                           *colour = property == 3803 ? themeText : property == 3804 ? themeEdge : 0;
                           return S_OK;
                       });
    Canvas canvas(80, 30, kCanvas);
    CZUDPRibbonButton element;
    m_manager->DrawRibbonKeyTip(&canvas.Dc(), &element, CRect(5, 5, 35, 25), "W");
    // A second box of the same size copies the face drawn for the first.
    m_manager->DrawRibbonKeyTip(&canvas.Dc(), &element, CRect(45, 5, 75, 25), "X");
    // Cleared before the skip and the fatal check below, both of which leave the test early. After
    // them, the manager could be destroyed still holding a handle that was never opened.
    m_manager->m_hThemeToolTip = nullptr;

    // An empty recording means that no themed drawing took place, so there is nothing to compare
    // and the test is skipped instead of failed.
    if (recorder.Calls().empty())
        GTEST_SKIP() << "visual styles cannot be loaded";
    // Two tips but a single recorded call: the second took its face from the first.
    ASSERT_EQ(1u, recorder.Calls().size());
    const auto& call = recorder.Calls()[0];
    EXPECT_EQ(fakeTheme, call.theme);
    EXPECT_EQ(1, call.part);
    EXPECT_EQ(0, call.state);
    // The face is the box grown by 2 on every side, drawn once at its own
    // size over the info background and copied to each box.
    EXPECT_EQ(CRect(0, 0, 34, 24), CRect(call.rect));
    const COLORREF ground = ::GetSysColor(COLOR_INFOBK);
    // Each box is 30 by 20, so its grown face is 34 by 24 and starts 2 pixels earlier, at column 3
    // for the first and 43 for the second. The faces end at columns 36 and 76 and don't overlap.
    for (int x0 : {0, 40}) {
        // The theme's edge colour frames it, its text colour writes the key.
        EXPECT_EQ(themeEdge, canvas.Pixel(x0 + 5, 15));
        EXPECT_EQ(ground, canvas.Pixel(x0 + 7, 7));
        EXPECT_EQ(ground, canvas.Pixel(x0 + 3, 3)) << "the face's margin";
        // One pixel outside the face's corner at (3, 3), so the copy must not spread beyond the
        // grown box.
        EXPECT_EQ(kCanvas, canvas.Pixel(x0 + 2, 2));
        // The search area leaves out the one-pixel frame, and the text needs only one pixel of the
        // pure theme colour, whatever the font.
        EXPECT_TRUE(HasColor(canvas, CRect(x0 + 6, 6, x0 + 34, 24), themeText));
    }
}

TEST_F(RibbonDrawingTest, ContextColoursByIndexAndDepth)
{
    // Values are in COLORREF order, lowest byte red: 0xA0A0FF is a light red, not a light blue.
    // Both arrays are listed by context index, which starts at 1.
    const COLORREF normal[] = {0xA0A0FF, 0x37BDEF, 0x1BE5FD, 0x59BE71, 0xC4B580, 0xE0A372, 0xD1B2D6};
    const COLORREF few[] = {0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF00, 0xFF0000, 0x800000, 0xFF00FF};
    for (int bits : {32, 8}) {
        // The seam lasts for one pass of the outer loop, and the refresh after it carries the new
        // depth into the environment that the manager reads.
        ScopedSeam depth(g_frameworkSeams.colorDepth, [bits] { return bits; });
        g_uiEnvironment.UpdateSysColors();
        // Runs past both ends of the valid range 1 to 7, so -1, 0 and 8 have to give "no colour"
        // and not an entry next to the table.
        for (int index = -1; index <= 8; ++index) {
            const COLORREF expected =
                (index < 1 || index > 7) ? (COLORREF)-1 : (bits > 8 ? normal[index - 1] : few[index - 1]);
            EXPECT_EQ(trovtest::ColorText(expected), trovtest::ColorText(m_manager->GetRibbonContextCategoryColor(index)))
                << "index " << index << " at " << bits << " bits";
        }
    }
    // Placed after the loop, where the last seam has already gone; inside it, the refresh would
    // still store the replaced depth.
    g_uiEnvironment.UpdateSysColors();
}

TEST_F(RibbonDrawingTest, BaseAnswersOfTheQueries)
{
    CZUDPVisualManager& vm = *m_manager;
    // Three buttons that differ in one flag each, so a difference between their hyperlink colours
    // comes from that flag alone.
    CZUDPRibbonButton plain, disabled, hot;
    disabled.m_bIsDisabled = TRUE;
    hot.m_bIsHighlighted = TRUE;
    struct Case {
        const char* what;
        // Wide enough for colours, sizes and -1 alike. A COLORREF of -1 would widen to 4294967295,
        // so those answers pass through int first and arrive as -1.
        long long expected, actual;
    } cases[] = {
        {"disabled text", env.m_colorGrayText, vm.GetRibbonDisabledTextColor(TRUE)},
        {"enabled text", -1, (long long)(int)vm.GetRibbonDisabledTextColor(FALSE)},
        {"control back, hot", env.m_colorWindow, vm.GetRibbonControlBackColor(TRUE, FALSE)},
        {"control back, hot but disabled", env.m_colorBarFace, vm.GetRibbonControlBackColor(TRUE, TRUE)},
        {"control back, idle", env.m_colorBarFace, vm.GetRibbonControlBackColor(FALSE, FALSE)},
        {"hyperlink", env.m_colorHotLink, vm.GetRibbonHyperlinkTextColor(&plain)},
        {"hyperlink, hot", env.m_colorHotLinkHovered, vm.GetRibbonHyperlinkTextColor(&hot)},
        {"hyperlink, disabled", env.m_colorGrayText, vm.GetRibbonHyperlinkTextColor(&disabled)},
        {"element text", env.m_colorBarText, vm.GetRibbonElementTextColor()},
        {"optional colour", -1, (long long)(int)vm.GetRibbonOptionalColor()},
        {"panel spacing", 2, vm.GetRibbonPanelSpacing(nullptr)},
        {"panel menu border", 2, vm.GetRibbonPanelMenuBorderSize(nullptr)},
        {"caption option", FALSE, vm.QueryRibbonCaptionOption()},
        {"frame option", FALSE, vm.QueryRibbonFrameOption()},
        {"ribbon option", FALSE, vm.QueryRibbonOption()},
        {"horizontal line", -1, (long long)(int)vm.DrawRibbonHorizontalLine(nullptr, nullptr, 0, 0, 0)},
        {"element frame", -1, (long long)(int)vm.DrawRibbonElementFrame(nullptr, nullptr, &hot)},
        {"context caption without colour", env.m_colorBarText, vm.FillRibbonContextCaption(nullptr, nullptr)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.actual) << c.what;
}

// The circle's colour depends on the depth only while the image is enabled; a disabled one is grey
// text at both depths.
TEST_F(RibbonDrawingTest, PlaceholderCircleByDepthAndState)
{
    struct Case {
        int bits;
        BOOL disabled;
        COLORREF centre;
    } cases[] = {
        {32, FALSE, 0x80D0A0}, {32, TRUE, env.m_colorGrayText}, {8, FALSE, RGB(0, 0x7F, 0)}, {8, TRUE, env.m_colorGrayText},
    };
    for (const Case& c : cases) {
        // Captures the row by reference, which is enough because the seam ends with the same pass
        // of the loop.
        ScopedSeam depth(g_frameworkSeams.colorDepth, [&c] { return c.bits; });
        g_uiEnvironment.UpdateSysColors();
        Canvas canvas(30, 30, kCanvas);
        m_manager->DrawDefaultImagePlaceholder(&canvas.Dc(), CRect(0, 0, 30, 30), c.disabled);
        // Allows a difference of 2, so small rounding in a blended colour doesn't fail the test.
        EXPECT_TRUE(trovtest::ColorNear(c.centre, canvas.Pixel(15, 15), 2))
            << c.bits << " " << c.disabled << ": " << trovtest::ColorText(canvas.Pixel(15, 15));
        // 11 pixels across, from centre - 5 to centre + 5.
        EXPECT_EQ(kCanvas, canvas.Pixel(15, 8)) << c.bits;
        // The centre is (15, 15) and the circle spans 10 to 20, so column 22 here and row 8 above
        // lie just outside. Row 11, four above the centre, is inside.
        EXPECT_EQ(kCanvas, canvas.Pixel(22, 15)) << c.bits;
        EXPECT_NE(kCanvas, canvas.Pixel(15, 11)) << c.bits;
    }
    // Restores the environment's real depth for later tests, now that the last seam is gone.
    g_uiEnvironment.UpdateSysColors();
}

// A plain button has side lines in shadow, and the top and bottom flags decide about those two
// edges: without the top flag the swatch itself reaches row 5. Highlighted or checked, it gets a
// frame on top as well even with both flags off.
TEST_F(RibbonDrawingTest, ColourButtonSwatchAndFrames)
{
    const COLORREF swatch = RGB(10, 160, 220);
    struct Case {
        BOOL top, bottom, highlighted, checked;
        // The third column uses (COLORREF)-2 as a marker, not a colour: it sends the row to the
        // check for a light ring, which has no single exact value.
        COLORREF atLeft, atTop, atSwatchEdge;
    } cases[] = {
        {TRUE, TRUE, FALSE, FALSE, env.m_colorButtonShadow, env.m_colorButtonShadow, swatch},
        {FALSE, FALSE, FALSE, FALSE, env.m_colorButtonShadow, swatch, swatch},
        {FALSE, FALSE, TRUE, FALSE, env.m_colorBarHighlight, env.m_colorBarHighlight, (COLORREF)-2},
        {FALSE, FALSE, FALSE, TRUE, env.m_colorBarShadow, env.m_colorBarShadow, (COLORREF)-2},
    };
    for (const Case& c : cases) {
        Canvas canvas(30, 30, kCanvas);
        m_manager->DrawRibbonColorButton(&canvas.Dc(), nullptr, swatch, CRect(5, 5, 25, 25), c.top, c.bottom,
                                         c.highlighted, c.checked);
        EXPECT_EQ(c.atLeft, canvas.Pixel(5, 15));
        EXPECT_EQ(c.atTop, canvas.Pixel(15, 5));
        if (c.atSwatchEdge == (COLORREF)-2)  // highlighted or checked: light ring round a smaller swatch
            EXPECT_TRUE(familytest::LooksLight(canvas, 6, 6));
        else
            EXPECT_EQ(c.atSwatchEdge, canvas.Pixel(6, 15));
        // In every state the middle keeps the pure swatch colour; the frames and the ring only
        // take space from its edges.
        EXPECT_EQ(swatch, canvas.Pixel(15, 15));
    }
}

} // namespace
