// The visual manager's toolbar buttons, menu buttons, customization
// selection and the combo and edit boxes on bars, drawn into DIB sections
// in a palette where every global colour is distinct.
#include "framework/ScopedValue.h"
#include "tests/common/ui/DistinctColours.h"
#include "tests/common/ui/ThemeDrawing.h"
#include "tests/ui/foundation/VisualManagerPalette.h"

#include "framework/win/BarStyles.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/foundation/ZUDPDrawOnGlass.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPShowAllButton.h"
#include "ui/ribbon/ZUDPOutlookBarPane.h"

#include <gtest/gtest.h>

#include <functional>

using foundationtest::Canvas;
using foundationtest::BoundsOf;
using foundationtest::CountOf;
using foundationtest::DrawCase;
using foundationtest::Point;

namespace {

using trovtest::kWhite;
using trovtest::kBlack;
using trovtest::kGrey;

using Colour = COLORREF CZUDPUIEnvironment::*;
using E = CZUDPUIEnvironment;

// Reads the colour back from the GDI brush itself, so a test compares pixels with what the brush
// really paints. The struct starts zeroed, so if GetObject fails the result is black instead of
// stack garbage.
COLORREF LightBrushColour()
{
    LOGBRUSH lb = {};
    ::GetObject(g_uiEnvironment.m_brushLight.GetSafeHandle(), sizeof(lb), &lb);
    return lb.lbColor;
}

// Members are built in declaration order and destroyed in reverse: the distinct palette and the
// classic drawing mode are in place before the manager exists and outlast it. Keep that order when
// adding members. Googletest builds a new fixture for each test, so flags set on m_manager don't
// carry over to the next one.
class VisualManagerButtonsTest : public ::testing::Test {
protected:
    uitest::DistinctColours m_colours;
    uitest::ClassicDrawing m_classic;
    CZUDPVisualManager m_manager{TRUE};
};

// The rows vary one condition at a time around a checked button. A toolbar button is filled only
// while dithering is on, the state is not highlighted and the toolbars are not being customized. A
// checked menu item on a popup menu bar is filled even with dithering off, and a checked show-all
// item stays unfilled with it on.
TEST_F(VisualManagerButtonsTest, CheckedButtonsGetADitheredInterior)
{
    // Declared outside the loop because each menu item keeps a pointer to it in parentWnd, so it
    // has to outlive all of them.
    CZUDPPopupMenuBar menuBar;
    enum Kind { ToolbarButton, MenuItem, ShowAll };
    const struct {
        const char* name;
        Kind kind;
        UINT style;
        // 0 is idle, 1 pressed and 2 highlighted, the same numbers that the border tests pass to
        // DrawButtonBorder.
        int state;
        BOOL dithered, customizing;
        bool filled;
    } cases[] = {
        {"checked toolbar button", ToolbarButton, TBBS_CHECKED, 0, TRUE, FALSE, true},
        {"indeterminate toolbar button", ToolbarButton, TBBS_INDETERMINATE, 1, TRUE, FALSE, true},
        {"checked and highlighted", ToolbarButton, TBBS_CHECKED, 2, TRUE, FALSE, false},
        {"checked in customization mode", ToolbarButton, TBBS_CHECKED, 0, TRUE, TRUE, false},
        {"not checked", ToolbarButton, 0, 1, TRUE, FALSE, false},
        {"dithering off: toolbar button", ToolbarButton, TBBS_CHECKED, 0, FALSE, FALSE, false},
        {"dithering off: menu item", MenuItem, TBBS_CHECKED, 0, FALSE, FALSE, true},
        {"checked show-all item", ShowAll, TBBS_CHECKED, 0, TRUE, FALSE, false},
    };
    for (const auto& c : cases) {
        CZUDPToolbarButton toolbarButton;
        CZUDPToolbarMenuButton menuItem;
        menuItem.parentWnd = &menuBar;
        CZUDPShowAllButton showAll;
        // The cast gives the inner conditional the base pointer type, so all three kinds end up in
        // one CZUDPToolbarButton pointer.
        CZUDPToolbarButton* button = c.kind == ToolbarButton ? &toolbarButton
                                     : c.kind == MenuItem    ? static_cast<CZUDPToolbarButton*>(&menuItem)
                                                             : &showAll;
        // Or-ed in, not assigned, so the style bits set by the button's constructor survive.
        button->style |= c.style;
        m_manager.m_ditheredCheckedButtons = c.dithered;
        Canvas canvas(20, 20);
        {
            // The override lasts for this one draw call; g_customizeMode is global, and a value
            // left behind would change the results of later rows and tests.
            ScopedValue<BOOL> customizing(g_customizeMode, c.customizing);
            m_manager.FillButtonInterior(&canvas.Dc(), button, CRect(0, 0, 20, 20), c.state);
        }

        if (c.filled) {
            // Inside the frame: inset by twice the border width.
            const int inset = 2 * ::GetSystemMetrics(SM_CXBORDER);
            // With a border width of 1 the inset is 2: (2, 2) and (17, 17) are the extreme filled
            // pixels, and (1, 1) must still show the white canvas. This pins down the edge of the
            // fill as well as its colour.
            EXPECT_EQ(LightBrushColour(), canvas.Pixel(inset, inset)) << c.name;
            EXPECT_EQ(LightBrushColour(), canvas.Pixel(19 - inset, 19 - inset)) << c.name;
            EXPECT_EQ(kWhite, canvas.Pixel(inset - 1, inset - 1)) << c.name;
        } else {
            EXPECT_EQ(kWhite, canvas.Pixel(10, 10)) << c.name;
        }
    }
}

// The exact tint is left open: the pixel must differ from the white canvas and be equal in two
// opposite corners, so the tint reaches the edges of the rectangle, with no frame inset as for
// checked buttons. In state 0 the item is left unpainted.
TEST_F(VisualManagerButtonsTest, HighlightedShowAllItemIsTinted)
{
    CZUDPShowAllButton showAll;
    Canvas hot(20, 20), idle(20, 20);
    m_manager.FillButtonInterior(&hot.Dc(), &showAll, CRect(0, 0, 20, 20), 2);
    m_manager.FillButtonInterior(&idle.Dc(), &showAll, CRect(0, 0, 20, 20), 0);
    EXPECT_NE(kWhite, hot.Pixel(0, 0));
    EXPECT_EQ(hot.Pixel(0, 0), hot.Pixel(19, 19));
    EXPECT_EQ(kWhite, idle.Pixel(10, 10));
}

// The canvas is larger than the 20 by 16 rectangles the cases draw into, so a case can also look
// at pixels just outside its rectangle.
void CheckButtonCases(CZUDPVisualManager& manager, const std::vector<DrawCase>& cases)
{
    foundationtest::CheckDrawCases(manager, cases, 30, 24);
}

// Each case is a name, a draw call and a list of pixels with the palette member expected there;
// nullptr stands for an untouched canvas pixel. Opposite corners tell the frames apart: shadow at
// the top left with highlight at the bottom right is sunken, the reverse is raised. As a rectangle
// excludes its right and bottom edges, the last corner of r is (19, 15).
TEST_F(VisualManagerButtonsTest, BordersAndBoxesDrawInTheirColours)
{
    static CZUDPToolbarButton button;
    static CZUDPToolbarComboBoxButton combo;
    const CRect r(0, 0, 20, 16);
    // In the dropped case the sunken frame is shifted by one pixel both ways, so it runs from (1,
    // 1) to (20, 16). Its last corner lies outside r, while (0, 0) keeps the highlight colour of
    // the unshifted face.
    CheckButtonCases(m_manager, {
        {"button in state 0: no frame",
         [&](CZUDPVisualManager& vm, CDC& dc) { vm.DrawButtonBorder(&dc, &button, r, 0); },
         {{0, 0, nullptr}, {19, 15, nullptr}}},
        {"pressed button: sunken",
         [&](CZUDPVisualManager& vm, CDC& dc) { vm.DrawButtonBorder(&dc, &button, r, 1); },
         {{0, 0, &E::m_colorBarShadow}, {19, 15, &E::m_colorBarHighlight}, {5, 5, nullptr}}},
        {"highlighted button: raised",
         [&](CZUDPVisualManager& vm, CDC& dc) { vm.DrawButtonBorder(&dc, &button, r, 2); },
         {{0, 0, &E::m_colorBarHighlight}, {19, 15, &E::m_colorBarShadow}}},
        {"combo drop button",
         [&](CZUDPVisualManager& vm, CDC& dc) { vm.DrawComboDropButton(&dc, r, FALSE, FALSE, FALSE, &combo); },
         {{0, 0, &E::m_colorBarHighlight}, {19, 15, &E::m_colorBarHighlight}, {2, 2, &E::m_colorBarFace}}},
        {"highlighted combo drop button",
         [&](CZUDPVisualManager& vm, CDC& dc) { vm.DrawComboDropButton(&dc, r, FALSE, FALSE, TRUE, &combo); },
         {{0, 0, &E::m_colorBarHighlight}, {19, 15, &E::m_colorBarShadow}}},
        {"dropped combo drop button: sunken, one pixel in",
         [&](CZUDPVisualManager& vm, CDC& dc) { vm.DrawComboDropButton(&dc, r, FALSE, TRUE, TRUE, &combo); },
         {{0, 0, &E::m_colorBarHighlight}, {1, 1, &E::m_colorBarShadow}, {20, 16, &E::m_colorBarHighlight}}},
        {"combo border: nothing when idle",
         [&](CZUDPVisualManager& vm, CDC& dc) { vm.DrawComboBorder(&dc, r, FALSE, FALSE, FALSE, &combo); },
         {{0, 0, nullptr}, {19, 15, nullptr}}},
        {"hot combo border: sunken",
         [&](CZUDPVisualManager& vm, CDC& dc) { vm.DrawComboBorder(&dc, r, FALSE, FALSE, TRUE, &combo); },
         {{0, 0, &E::m_colorBarShadow}, {19, 15, &E::m_colorBarHighlight}}},
        {"enabled combo edit area",
         [&](CZUDPVisualManager& vm, CDC& dc) { vm.FillComboEditArea(&dc, r, FALSE, FALSE, FALSE, &combo); },
         {{0, 0, &E::m_colorWindow}, {19, 15, &E::m_colorWindow}}},
        {"disabled combo edit area",
         [&](CZUDPVisualManager& vm, CDC& dc) { vm.FillComboEditArea(&dc, r, TRUE, FALSE, FALSE, &combo); },
         {{0, 0, &E::m_colorBarHighlight}, {19, 15, &E::m_colorBarHighlight}, {5, 5, &E::m_colorButtonFace}}},
        {"edit box without border",
         [&](CZUDPVisualManager& vm, CDC& dc) { vm.DrawEditBoxBorder(&dc, r, FALSE, FALSE, nullptr); },
         {{0, 0, nullptr}}},
        {"customize list, not selected",
         [&](CZUDPVisualManager& vm, CDC& dc) { vm.FillCustomizeSelection(&dc, r, FALSE); },
         {{0, 0, &E::m_colorBarFace}, {19, 15, &E::m_colorBarFace}}},
    });
}

// The same dropped-down button is drawn with the flag on and then off, so the missing frame in the
// first group is due to the flat look and not to the open popup alone. The flat combo border is
// the rectangle shrunk by one pixel: (1, 1) to (18, 14).
TEST_F(VisualManagerButtonsTest, FlatMenuLook)
{
    static CZUDPToolbarComboBoxButton combo;
    static CZUDPToolbarMenuButton dropped;
    static CZUDPPopupMenu popup;
    // A non-null openPopup is what makes the button count as dropped down; no menu is shown.
    dropped.openPopup = &popup;
    m_manager.m_flatMenuLook = TRUE;
    const CRect r(0, 0, 20, 16);
    CheckButtonCases(m_manager, {
        {"hot combo border: flat, one pixel in",
         [&](CZUDPVisualManager& vm, CDC& dc) { vm.DrawComboBorder(&dc, r, FALSE, FALSE, TRUE, &combo); },
         {{0, 0, nullptr}, {1, 1, &E::m_colorBarDarkShadow}, {18, 14, &E::m_colorBarDarkShadow}}},
        {"dropped-down menu button: no frame",
         [&](CZUDPVisualManager& vm, CDC& dc) { vm.DrawMenuButtonBorder(&dc, &dropped, r, 1); },
         {{0, 0, nullptr}, {19, 15, nullptr}}},
    });
    m_manager.m_flatMenuLook = FALSE;
    CheckButtonCases(m_manager, {
        {"dropped-down menu button without the flat look",
         [&](CZUDPVisualManager& vm, CDC& dc) { vm.DrawMenuButtonBorder(&dc, &dropped, r, 1); },
         {{0, 0, &E::m_colorBarShadow}, {19, 15, &E::m_colorBarHighlight}}},
    });
    // These objects are static and destroyed in reverse order, popup before dropped. Clearing the
    // link keeps the button from holding a pointer to a dead popup at exit, or an open state into
    // a repeated run.
    dropped.openPopup = nullptr;
}

// The arrow is found by its colour alone, as the bounding box of the black pixels. This works
// because the face and frame use palette colours other than black.
TEST_F(VisualManagerButtonsTest, PressedComboArrowMovesDownAndRight)
{
    Canvas idle(20, 16), pressed(20, 16), disabled(20, 16);
    m_manager.DrawComboDropButton(&idle.Dc(), CRect(0, 0, 20, 16), FALSE, FALSE, FALSE, nullptr);
    m_manager.DrawComboDropButton(&pressed.Dc(), CRect(0, 0, 20, 16), FALSE, TRUE, FALSE, nullptr);
    m_manager.DrawComboDropButton(&disabled.Dc(), CRect(0, 0, 20, 16), TRUE, FALSE, FALSE, nullptr);
    const RECT a = BoundsOf(idle, kBlack), b = BoundsOf(pressed, kBlack);
    // Makes sure an arrow was drawn before its position is compared.
    ASSERT_GT(a.right, 0);
    EXPECT_EQ(a.left + 1, b.left);
    EXPECT_EQ(a.top + 1, b.top);
    EXPECT_EQ(0, CountOf(disabled, kBlack));
    // Equal pixel counts mean that disabling recolours the arrow from black to grey and doesn't
    // change its size.
    EXPECT_EQ(CountOf(idle, kBlack), CountOf(disabled, kGrey));
}

// The drop button is drawn into a device context that the caller goes on using, so a text colour
// changed along the way must be put back. The dropped and highlighted state is used here.
TEST_F(VisualManagerButtonsTest, ComboDropButtonKeepsTheTextColour)
{
    Canvas canvas(20, 16);
    ::SetTextColor(canvas.Dc().GetSafeHdc(), RGB(1, 2, 3));
    m_manager.DrawComboDropButton(&canvas.Dc(), CRect(0, 0, 20, 16), FALSE, TRUE, TRUE, nullptr);
    EXPECT_EQ(RGB(1, 2, 3), ::GetTextColor(canvas.Dc().GetSafeHdc()));
}

// The frame is made by combining the brush currently selected in the device context with the
// highlight fill by exclusive or. For example, a channel of 0x40 under the brush's red 0x0F
// becomes 0x4F. A pixel hit twice would return to 0x40, so overlapping strips would show as plain
// corners.
TEST_F(VisualManagerButtonsTest, SelectedCustomizeEntryHasAnInvertedFrame)
{
    Canvas canvas(20, 12);
    CBrush brush;
    brush.CreateSolidBrush(RGB(0x0F, 0xF0, 0x33));
    // The old brush is kept so that it can be selected again before the CBrush is destroyed; GDI
    // doesn't delete a brush that is still selected into a device context.
    HGDIOBJ old = ::SelectObject(canvas.Dc().GetSafeHdc(), brush.GetSafeHandle());
    EXPECT_EQ(g_uiEnvironment.m_colorHighlightText, m_manager.FillCustomizeSelection(&canvas.Dc(), CRect(0, 0, 20, 12), TRUE));
    ::SelectObject(canvas.Dc().GetSafeHdc(), old);

    const COLORREF highlight = g_uiEnvironment.m_colorHighlight;
    const COLORREF inverted = highlight ^ RGB(0x0F, 0xF0, 0x33);
    // The ring one pixel inside the entry: every pixel inverted once,
    // corners included; inside and outside the ring the plain highlight.
    const CRect ring(1, 1, 19, 11);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            // PtInRect is needed besides the edge comparisons: (1, 0) has x equal to ring.left but
            // lies above the ring. The right and bottom edges are exclusive, so the last ring
            // column is 18 and the last row 10.
            const bool onRing = ring.PtInRect(CPoint(x, y)) &&
                                (x == ring.left || y == ring.top || x == ring.right - 1 || y == ring.bottom - 1);
            // A fatal assertion, so a wrong frame reports its first bad pixel and not up to 240 of
            // them.
            ASSERT_EQ(onRing ? inverted : highlight, canvas.Pixel(x, y)) << x << "," << y;
        }
}

TEST_F(VisualManagerButtonsTest, MenuButtonDropArrowInTheCommandList)
{
    const int cell = GetMenuGlyphSize().cx;
    // The selected arrow is white, so its canvas is dark blue; on the default white ground it
    // couldn't be counted.
    Canvas normal(40, 16), selected(40, 16, RGB(0, 0, 64));
    m_manager.DrawMenuButtonDropArrow(&normal.Dc(), CRect(0, 0, 40, 16), FALSE);
    m_manager.DrawMenuButtonDropArrow(&selected.Dc(), CRect(0, 0, 40, 16), TRUE);
    const RECT arrow = BoundsOf(normal, kBlack);
    // The arrow has to stay inside the rightmost glyph-wide cell.
    EXPECT_GE(arrow.left, 40 - cell);
    EXPECT_GT(CountOf(selected, kWhite), 0);
    EXPECT_EQ(CountOf(normal, kBlack), CountOf(selected, kWhite));
    // The etched line left of the cell, 2 pixels shorter at each end.
    EXPECT_EQ(g_uiEnvironment.m_colorButtonShadow, normal.Pixel(40 - cell - 3, 2));
    // The line is two columns wide, shadow then highlight. In a height of 16 it covers rows 2 to
    // 13, so row 1 is still white.
    EXPECT_EQ(g_uiEnvironment.m_colorButtonHighlight, normal.Pixel(40 - cell - 2, 13));
    EXPECT_EQ(kWhite, normal.Pixel(40 - cell - 3, 1));
}

// The last BOOL turns the border on; the earlier case that passes FALSE draws nothing. Colours are
// compared only with each other: both corners are painted, they differ, and the middle is left
// alone.
TEST_F(VisualManagerButtonsTest, EditBoxBorderIsASunkenEdge)
{
    Canvas canvas(20, 16);
    m_manager.DrawEditBoxBorder(&canvas.Dc(), CRect(0, 0, 20, 16), FALSE, TRUE, nullptr);
    EXPECT_NE(kWhite, canvas.Pixel(0, 0));
    EXPECT_NE(canvas.Pixel(0, 0), canvas.Pixel(19, 15));
    EXPECT_EQ(kWhite, canvas.Pixel(10, 8));
}

TEST_F(VisualManagerButtonsTest, TextColours)
{
    CZUDPToolbarButton plain, disabled;
    disabled.style |= TBBS_DISABLED;
    EXPECT_EQ(g_uiEnvironment.m_colorBarText, m_manager.GetToolbarButtonTextColor(&plain, 0));
    EXPECT_EQ(g_uiEnvironment.m_colorBarText, m_manager.GetToolbarButtonTextColor(&plain, 1));
    // Highlighting switches to the toolbar's own default text colour, but the disabled style takes
    // precedence and gives grey even in state 2.
    EXPECT_EQ(CZUDPToolBar::GetDefaultTextColor(), m_manager.GetToolbarButtonTextColor(&plain, 2));
    EXPECT_EQ(g_uiEnvironment.m_colorGrayText, m_manager.GetToolbarButtonTextColor(&disabled, 2));

    COLORREF text = 0, back = 0;
    CBrush& brush = m_manager.GetEditBoxColors(&plain, text, back);
    EXPECT_EQ(g_uiEnvironment.m_colorWindowText, text);
    EXPECT_EQ(g_uiEnvironment.m_colorWindow, back);
    // Compares addresses: the method must hand out the shared environment brush, not another brush
    // of the same colour.
    EXPECT_EQ(&g_uiEnvironment.m_brushWindow, &brush);

    CZUDPToolbarButton checked;
    checked.style |= TBBS_CHECKED;
    EXPECT_TRUE(m_manager.UseLightGlyphOnButton(&plain, 2));
    // The checked style turns the light glyph off even while the button is highlighted.
    EXPECT_FALSE(m_manager.UseLightGlyphOnButton(&checked, 2));
}

// A button that may not be changed while the toolbars are customized.
class FixedButton : public CZUDPToolbarButton {
public:
    BOOL IsCustomizable() const override { return FALSE; }
};

// In customization mode IsCustomizable decides between normal and grey text and the disabled style
// is ignored; outside it the roles are reversed. Outlook buttons have their own pair of colours,
// and high contrast replaces both.
TEST_F(VisualManagerButtonsTest, TextColoursOfOutlookButtonsAndInCustomizationMode)
{
    enum Kind { Plain, Fixed, Outlook };
    const struct {
        const char* name;
        Kind kind;
        UINT style;
        BOOL customizing, contrast;
        // A pointer to member, so the colour is looked up in the environment when the row is
        // checked.
        Colour expected;
    } cases[] = {
        {"customizing: a disabled button that may be customized", Plain, TBBS_DISABLED, TRUE, FALSE,
         &E::m_colorBarText},
        {"customizing: a button that may not", Fixed, 0, TRUE, FALSE, &E::m_colorGrayText},
        {"not customizing: a button that may not", Fixed, 0, FALSE, FALSE, &E::m_colorBarText},
        {"Outlook button: light text on the dark bar", Outlook, 0, FALSE, FALSE, &E::m_colorWindow},
        {"disabled Outlook button", Outlook, TBBS_DISABLED, FALSE, FALSE, &E::m_colorButtonFace},
        {"Outlook button, high contrast", Outlook, 0, FALSE, TRUE, &E::m_colorWindowText},
        {"disabled Outlook button, high contrast", Outlook, TBBS_DISABLED, FALSE, TRUE, &E::m_colorGrayText},
    };
    for (const auto& c : cases) {
        // New buttons for each row, so style bits or-ed in by one row don't reach the next.
        CZUDPToolbarButton plain;
        FixedButton fixed;
        CZUDPOutlookButton outlook;
        CZUDPToolbarButton* button = c.kind == Plain   ? &plain
                                     : c.kind == Fixed ? static_cast<CZUDPToolbarButton*>(&fixed)
                                                       : &outlook;
        button->style |= c.style;
        COLORREF colour = 0;
        {
            // Both globals are overridden only around the call, which is why the result is carried
            // out of the block in colour and checked afterwards.
            ScopedValue<BOOL> customizing(g_customizeMode, c.customizing);
            ScopedValue<BOOL> contrast(g_uiEnvironment.m_whiteOnBlack, c.contrast);
            colour = m_manager.GetToolbarButtonTextColor(button, 0);
        }
        EXPECT_EQ(g_uiEnvironment.*c.expected, colour) << c.name;
    }
}

// Where an ordinary button's frame uses the bar shadow, an Outlook button's uses the dark shadow,
// on the same corners for the same state.
TEST_F(VisualManagerButtonsTest, OutlookButtonsAreFramedInTheDarkShadowAndNeverDithered)
{
    static CZUDPOutlookButton outlook;
    outlook.style |= TBBS_CHECKED;
    const CRect r(0, 0, 20, 16);
    CheckButtonCases(m_manager, {
        {"pressed Outlook button",
         [&](CZUDPVisualManager& vm, CDC& dc) { vm.DrawButtonBorder(&dc, &outlook, r, 1); },
         {{0, 0, &E::m_colorBarDarkShadow}, {19, 15, &E::m_colorBarHighlight}}},
        {"highlighted Outlook button",
         [&](CZUDPVisualManager& vm, CDC& dc) { vm.DrawButtonBorder(&dc, &outlook, r, 2); },
         {{0, 0, &E::m_colorBarHighlight}, {19, 15, &E::m_colorBarDarkShadow}}},
        {"checked Outlook button",
         [&](CZUDPVisualManager& vm, CDC& dc) { vm.FillButtonInterior(&dc, &outlook, r, 0); },
         {{10, 8, nullptr}}},
    });
}

TEST_F(VisualManagerButtonsTest, OnGlassEveryDrawnPixelIsOpaque)
{
    // The draw calls take no glass argument; the mode comes from this object being alive, so it is
    // declared first and covers the whole test.
    CZUDPDrawOnGlass glass;
    static CZUDPToolbarButton button;
    // Plain GDI drawing doesn't set the alpha byte of a 32-bit DIB, so 0xFF at a corner shows that
    // the glass path wrote the pixel.
    const std::function<void(CDC&)> draws[] = {
        [&](CDC& dc) { m_manager.DrawButtonBorder(&dc, &button, CRect(0, 0, 20, 16), 1); },
        [&](CDC& dc) { m_manager.DrawButtonBorder(&dc, &button, CRect(0, 0, 20, 16), 2); },
        [&](CDC& dc) { m_manager.DrawComboDropButton(&dc, CRect(0, 0, 20, 16), FALSE, TRUE, FALSE, nullptr); },
        [&](CDC& dc) { m_manager.DrawComboBorder(&dc, CRect(0, 0, 20, 16), FALSE, FALSE, TRUE, nullptr); },
        [&](CDC& dc) { m_manager.FillComboEditArea(&dc, CRect(0, 0, 20, 16), TRUE, FALSE, FALSE, nullptr); },
        [&](CDC& dc) { m_manager.FillComboEditArea(&dc, CRect(0, 0, 20, 16), FALSE, FALSE, FALSE, nullptr); },
    };
    int i = 0;
    for (const auto& draw : draws) {
        Canvas canvas(20, 16);
        draw(canvas.Dc());
        // The index in the message identifies the entry of draws that failed.
        EXPECT_EQ(0xFF, canvas.Alpha(0, 0)) << i;
        EXPECT_EQ(0xFF, canvas.Alpha(19, 15)) << i;
        ++i;
    }
    // A pressed button on glass: a flat box in the shadow colour.
    Canvas canvas(20, 16);
    m_manager.DrawButtonBorder(&canvas.Dc(), &button, CRect(0, 0, 20, 16), 1);
    EXPECT_EQ(g_uiEnvironment.m_colorBarShadow, canvas.Pixel(0, 0));
    // Off glass this corner of a pressed button is the highlight colour; on glass it matches the
    // top left.
    EXPECT_EQ(g_uiEnvironment.m_colorBarShadow, canvas.Pixel(19, 15));
}

} // namespace
