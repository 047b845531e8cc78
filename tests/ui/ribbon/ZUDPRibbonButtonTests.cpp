// The ribbon button: display modes, its three sizes measured on a DC at two
// DPI scales, the text under a large image, the large layout chosen after
// a layout, and the menu handles and icons it owns.
#include "tests/common/DrawingTest.h"
#include "tests/common/ui/RecordingVisualManager.h"
#include "tests/common/ui/RectText.h"
#include "tests/common/ui/SoftEdgedIcon.h"
#include "tests/ui/ribbon/RibbonButtonTestSupport.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonElements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using ribbontest::Extent;
using ribbontest::FillStrip;
using ribbontest::ScreenDpi;
using ribbontest::Surface;

namespace {

// A category with eight small (16 x 16) and eight large (32 x 32) images.
class ButtonCategoryTest : public ::testing::Test {
protected:
    // Runs before each test, so every test starts with its own category and filled strips. Valid
    // image indexes are 0 to 7; the tests use -1 for an image the button lacks and 8 as the first
    // index past the end.
    void SetUp() override
    {
        FillStrip(m_category.m_smallImages, 16, 8);
        FillStrip(m_category.m_largeImages, 32, 8);
    }
    // The button refers to m_category, so it must not outlive the fixture. Tests keep the result
    // in a local, which goes before the category does.
    std::unique_ptr<CZUDPRibbonButton> MakeButton(UINT nID, const char* text, int nSmall, int nLarge)
    {
        auto pButton = std::make_unique<CZUDPRibbonButton>(nID, text, nSmall, nLarge);
        pButton->SetParentCategory(&m_category);
        return pButton;
    }
    CZUDPRibbonCategory m_category;
};

// Drops the odd pixel: 37 gives 36 and 36 stays 36. It mirrors the even width that DrawBottomText
// returns.
int EvenDown(int n) { return n - n % 2; }

// ---------------------------------------------------------------------------
// Modes

TEST_F(ButtonCategoryTest, ModesFollowWhatTheButtonCanShow)
{
    // Capabilities: large image, small image, text; in a group or asked
    // to prefer small.  Initial mode, then the steps of ReduceSize both
    // ways and what CanReduceSize answers on the way.
    enum Mode { Large, Intermediate, Compact };
    struct Case {
        const char* what;
        int nSmall, nLarge;
        const char* text;
        BOOL preferSmall;
        Mode initial, reduced, reducedTwice, grownBack;
        BOOL canReduceInitially;
    } cases[] = {
        {"everything: large, steps down to compact", 0, 1, "Paste", FALSE, Large, Intermediate, Compact, Intermediate,
         TRUE},
        {"everything, prefer small: compact at once", 0, 1, "Paste", TRUE, Compact, Compact, Compact, Intermediate,
         FALSE},
        {"no large image: intermediate, then compact", 0, -1, "Cut", FALSE, Intermediate, Compact, Compact,
         Intermediate, TRUE},
        {"small image only, no text: no other mode fits", 2, -1, "", FALSE, Large, Large, Large, Large, FALSE},
        {"text only: intermediate and stays", -1, -1, "Undo", FALSE, Intermediate, Intermediate, Intermediate,
         Intermediate, FALSE},
        {"large image only: always large, never stepped down", -1, 3, "Big", FALSE, Large, Intermediate, Intermediate,
         Intermediate, FALSE},
    };
    // Compact is asked first, and Large is simply the answer when neither flag is set. That is why
    // a button with only a small image and no text is expected to be Large in the table.
    auto modeOf = [](const CZUDPRibbonButton& b) {
        return b.IsCompactMode() ? Compact : b.IsIntermediateMode() ? Intermediate : Large;
    };
    for (const Case& c : cases) {
        auto pButton = MakeButton(100, c.text, c.nSmall, c.nLarge);
        pButton->SetInitialMode(c.preferSmall);
        EXPECT_EQ(c.initial, modeOf(*pButton)) << c.what;
        EXPECT_EQ(c.canReduceInitially, pButton->CanReduceSize()) << c.what;
        // ReduceSize does not depend on the answer of CanReduceSize. The row with only a large
        // image expects FALSE from CanReduceSize, yet the call still moves the button to
        // Intermediate, so a caller has to ask first.
        pButton->ReduceSize(TRUE);
        EXPECT_EQ(c.reduced, modeOf(*pButton)) << c.what;
        pButton->ReduceSize(TRUE);
        EXPECT_EQ(c.reducedTwice, modeOf(*pButton)) << c.what;
        // Growing goes one step, not back to the start: the first row went Large, Intermediate,
        // Compact and now returns to Intermediate only.
        pButton->ReduceSize(FALSE);
        EXPECT_EQ(c.grownBack, modeOf(*pButton)) << c.what;
    }
}

TEST_F(ButtonCategoryTest, OnlyALargeImageMakesTheButtonAlwaysLarge)
{
    EXPECT_TRUE(MakeButton(1, "A", -1, 0)->IsAlwaysLarge());
    EXPECT_FALSE(MakeButton(1, "A", 0, 0)->IsAlwaysLarge());
    EXPECT_FALSE(MakeButton(1, "A", 0, -1)->IsAlwaysLarge());
    // Same images as the line above, which answered FALSE, so the flag alone makes the difference
    // here. It also stops the button from being reduced.
    auto pFlagged = MakeButton(1, "A", 0, -1);
    pFlagged->SetAlwaysLarge(TRUE);
    EXPECT_TRUE(pFlagged->IsAlwaysLarge());
    EXPECT_FALSE(pFlagged->CanReduceSize());
}

// ---------------------------------------------------------------------------
// Sizes

enum class Kind { Plain, Split, MenuOnly, MenuItem, QuickAccess, Floaty };

const char* KindName(Kind k)
{
    switch (k) {
    case Kind::Plain: return "plain";
    case Kind::Split: return "split";
    case Kind::MenuOnly: return "menu only";
    case Kind::MenuItem: return "menu-item style";
    case Kind::QuickAccess: return "quick access";
    case Kind::Floaty: return "floaty row";
    }
    return "";
}

TEST_F(ButtonCategoryTest, SizesAtBothScalesFollowTheMeasuredText)
{
    // The expected sizes are built from the extents the test DC measures
    // and the glyph cell of the scale, never from pixels of this machine.
    for (int dpi : {96, 120}) {
        // Has to come before the surface and the measurements below, because the scale, the glyph
        // cell and the text extents must all belong to the same DPI.
        ScreenDpi screen(dpi);
        Surface surface(400, 200);
        CDC& dc = surface.Dc();
        const double scale = g_uiEnvironment.GetDpiScale();
        const int glyph = GetMenuGlyphSize().cx;
        TEXTMETRICA tm = {};
        dc.GetTextMetrics(&tm);
        const char* text = "Format Painter";
        // The extent of the whole text on one line. Its width counts in the intermediate size
        // only; its height also gives the two text lines of the regular size.
        const CSize tx = Extent(dc, text);

        for (Kind kind : {Kind::Plain, Kind::Split, Kind::MenuOnly, Kind::MenuItem, Kind::QuickAccess, Kind::Floaty}) {
            const std::string at = std::string(KindName(kind)) + " at " + std::to_string(dpi);
            const BOOL menu = kind == Kind::Split || kind == Kind::MenuOnly;
            // ID 0 together with a menu is what makes a button menu-only. With a menu and any
            // other ID it is a split button, which has a command part of its own.
            auto pButton = MakeButton(kind == Kind::MenuOnly ? 0 : 200, text, 1, 2);
            HMENU hMenu = menu ? ::CreatePopupMenu() : nullptr;
            // TRUE gives the menu to the button, so the test does not destroy it.
            if (menu)
                pButton->SetMenu(hMenu, TRUE);
            pButton->SetMenuItemLayout(kind == Kind::MenuItem);
            pButton->SetQuickAccessMode(kind == Kind::QuickAccess);
            pButton->SetFloatyMode(kind == Kind::Floaty);
            const BOOL small = kind == Kind::QuickAccess || kind == Kind::Floaty;

            // Compact: margin (3, 3), or (3, 2) for the small rows at a
            // scale other than 1; the arrow part of a split button is
            // wider than that of a menu-only one.
            const int mx = 3;
            const int my = small && scale != 1.0 ? 2 : 3;
            // mx / 2 is an integer division and gives 1. With a glyph 9 wide, a split button gets
            // 9 + 1 + 1 = 11 and a menu-only one 9 - 1 - 1 = 7.
            const int arrowPart = !menu ? 0 : kind == Kind::Split ? glyph + mx / 2 + 1 : glyph - mx / 2 - 1;
            const int itemExtra = kind == Kind::MenuItem ? 6 : 0;
            // Without an arrow the plain button comes to 22 x 22 and the menu-item style to 28 x
            // 22. A small row at a scale other than 1 loses a pixel above and below, giving 22 x
            // 20.
            const CSize compact(arrowPart + 2 * mx + 16 + itemExtra, 16 + 2 * my);
            EXPECT_EQ(compact, pButton->GetCompactSize(&dc)) << at;

            // Intermediate: the small rows keep their compact size.
            const CSize intermediate =
                small ? compact
                      : CSize(tx.cx + 2 * 3 + 3 + 16 + 1 + (menu ? glyph : 0) + itemExtra, std::max<int>(tx.cy, 16) + 6);
            // Here both menu kinds add the full glyph width, unlike in the compact size. A plain
            // button with a text of 80 x 13 gives 80 + 6 + 3 + 16 + 1 = 106 wide and max(13, 16) +
            // 6 = 22 high.
            EXPECT_EQ(intermediate, pButton->GetIntermediateSize(&dc)) << at;

            // Regular: the large image with the text under it in two lines.
            CSize regular = compact;
            // The quick-access and floaty kinds skip this block, so their regular size is expected
            // to equal the compact one.
            if (!small) {
                pButton->ClearCachedSizes();
                const int arrow = menu ? glyph : 0;
                // The text has one blank, so the lines are "Format" and "Painter", and the wider
                // one decides. The arrow stands beside the second line and therefore widens only
                // that one.
                const int bottom = EvenDown(std::max<int>(Extent(dc, "Format").cx, arrow + Extent(dc, "Painter").cx));
                // The wider gap needs both a font at least 15 high and scale 1; a tall font at a
                // larger scale still gets 1.
                const int gap = (tm.tmHeight >= 15 && scale == 1.0) ? 5 : 1;
                // The width never falls below the image with 5 on each side, 42. With a bottom
                // text 50 wide, a line height of 13 and a gap of 1, a plain button is 55 wide and
                // 32 + 1 + max(33, 26) = 66 high.
                regular = CSize(std::max(bottom + 5, 32 + 2 * 5) + itemExtra,
                                32 + gap + std::max<int>(32 + 1, 2 * tx.cy));
            }
            EXPECT_EQ(regular, pButton->GetRegularSize(&dc)) << at;
        }
    }
}

TEST_F(ButtonCategoryTest, ImageLessQuickAccessCopiesCountASixteenPixelImageScaled)
{
    for (int dpi : {96, 120}) {
        ScreenDpi screen(dpi);
        Surface surface(100, 100);
        // Adding 0.5 before the cut to int rounds to the nearest pixel. A scale of 1.25 gives a
        // side of 20 and so a button of 26 x 24; scale 1 gives 22 x 22.
        const int side = g_uiEnvironment.GetDpiScale() != 1.0 ? int(16 * g_uiEnvironment.GetDpiScale() + 0.5) : 16;
        const int my = g_uiEnvironment.GetDpiScale() != 1.0 ? 2 : 3;
        // The button has a text but no image. The expected size leaves the text out altogether,
        // since a quick-access button keeps its compact size.
        auto pButton = MakeButton(300, "Bold", -1, -1);
        pButton->SetQuickAccessMode(TRUE);
        EXPECT_EQ(CSize(side + 6, side + 2 * my), pButton->GetSize(&surface.Dc())) << dpi;
    }
}

TEST_F(ButtonCategoryTest, TextOnTheRightOfALargeImage)
{
    Surface surface(400, 200);
    CDC& dc = surface.Dc();
    const CSize tx = Extent(dc, "Open");
    struct Case {
        const char* what;
        BOOL split, text;
        UINT id;
    } cases[] = {
        {"plain", FALSE, TRUE, 10},
        {"split with text: arrow and gap", TRUE, TRUE, 10},
        {"menu only: arrow, no gap", TRUE, TRUE, 0},
        {"split without text", TRUE, FALSE, 10},
    };
    const int glyph = GetMenuGlyphSize().cx;
    for (const Case& c : cases) {
        auto pButton = MakeButton(c.id, c.text ? "Open" : "", 0, 0);
        pButton->SetTextAlwaysOnRight(TRUE);
        if (c.split)
            pButton->SetMenu(::CreatePopupMenu(), TRUE);
        // Image box 34 x 34, margin (3, 5).
        int cx = 34 + 2 * 3 + (c.text ? 3 + tx.cx : 0) + 3;
        // The extra 2 separate the arrow from the text only where there is both a command part and
        // a text. With a text 30 wide and a glyph 9 wide, plain is 34 + 6 + 33 + 3 = 76, split 87,
        // menu only 85, and split without text 52.
        if (c.split)
            cx += glyph + (c.id != 0 && c.text ? 2 : 0);
        // Unless the text is higher than 34, the height is 34 + 10 = 44, with or without a menu.
        const int cy = std::max<int>(34, c.text ? tx.cy : 0) + 2 * 5;
        EXPECT_EQ(CSize(cx, cy), pButton->GetRegularSize(&dc)) << c.what;
    }
}

TEST_F(ButtonCategoryTest, BlockedCommandsSizeToNothing)
{
    Surface surface(100, 100);
    auto pButton = MakeButton(4242, "Blocked", 0, 0);
    // The list is global and outlives the test, so the entry must be taken out again below. The
    // check in between is an EXPECT, which lets the removal run even if it fails.
    g_blockedCommands.AddTail(4242);
    EXPECT_EQ(CSize(0, 0), pButton->GetSize(&surface.Dc()));
    g_blockedCommands.RemoveAt(g_blockedCommands.Find(4242));
    // The same button is asked again, so an earlier empty size must not stick once the command is
    // no longer blocked.
    EXPECT_NE(CSize(0, 0), pButton->GetSize(&surface.Dc()));
}

// ---------------------------------------------------------------------------
// The text under a large image

TEST_F(ButtonCategoryTest, BottomTextBreaksAtTheCheapestBlank)
{
    Surface surface(400, 200);
    CDC& dc = surface.Dc();
    const int glyph = GetMenuGlyphSize().cx;
    // The cost of a break is the width of the wider line. The blank itself belongs to neither
    // line, and the arrow is added to the second. In "ab ab ab" without an arrow, the breaks at 2
    // and 5 both cost the width of "ab ab"; with one, the break at 2 costs arrow plus "ab ab",
    // while the break at 5 puts the arrow beside the short "ab" and wins.
    auto cost = [&](const std::string& s, size_t blank, int arrow) {
        return std::max<int>(Extent(dc, s.substr(0, blank).c_str()).cx,
                             arrow + Extent(dc, s.substr(blank + 1).c_str()).cx);
    };
    struct Case {
        const char* what;
        const char* text;
        BOOL menu;
        // Besides these values, -2 stands for a blank that depends on the font and is worked out
        // in the loop below.
        int split;  // expected blank, -1 one line
    } cases[] = {
        {"one blank: always split there", "Format Painter", FALSE, 6},
        {"one blank with an arrow", "Format Painter", TRUE, 6},
        {"no blank: one line", "Paste", TRUE, -1},
        {"equal costs: the first blank", "ab ab ab", FALSE, 2},
        {"the arrow makes the second blank cheaper", "ab ab ab", TRUE, 5},
        {"several blanks: the smallest cost", "Insert a Page Break", FALSE, -2},
    };
    for (const Case& c : cases) {
        auto pButton = MakeButton(c.menu ? 0 : 20, c.text, 0, 0);
        if (c.menu)
            pButton->SetMenu(::CreatePopupMenu(), TRUE);
        // Passing TRUE returns the size the text needs and settles where it breaks, so this call
        // must come before GetWrapIndex is read.
        const CSize size = pButton->DrawBottomText(&dc, TRUE);
        const std::string s = c.text;
        const int arrow = c.menu ? glyph : 0;
        int split = c.split;
        if (split == -2) {
            // Work the cheapest blank out from the measured words.
            int best = 0x7FFF;
            for (size_t i = 0; i < s.size(); ++i) {
                // The strict comparison keeps the first of several equally cheap blanks, the same
                // rule the "equal costs" row checks.
                if (s[i] == ' ' && cost(s, i, arrow) < best) {
                    best = cost(s, i, arrow);
                    split = int(i);
                }
            }
        }
        EXPECT_EQ(split, pButton->GetWrapIndex()) << c.what;
        // A text on one line has its arrow below it rather than beside it, so the glyph does not
        // widen "Paste" even though that button has a menu.
        const int width = split < 0 ? Extent(dc, c.text).cx : cost(s, size_t(split), arrow);
        EXPECT_EQ(width - width % 2, size.cx) << c.what;
        EXPECT_EQ(0, size.cx % 2) << c.what;
        // The height is two lines even for a text that takes one; the second line then has room
        // for the arrow.
        EXPECT_EQ(2 * Extent(dc, c.text).cy, size.cy) << c.what;
    }
}

TEST_F(ButtonCategoryTest, BottomTextNeedsACategoryWithLargeImagesAndAText)
{
    Surface surface(200, 100);
    // Built directly rather than through MakeButton, so that it has no category at all.
    CZUDPRibbonButton loose(1, "Paste", 0, 0);
    EXPECT_EQ(CSize(0, 0), loose.DrawBottomText(&surface.Dc(), TRUE));
    EXPECT_EQ(CSize(0, 0), MakeButton(1, "", 0, 0)->DrawBottomText(&surface.Dc(), TRUE));
    CZUDPRibbonCategory noLarge;
    FillStrip(noLarge.m_smallImages, 16, 2);
    // Index 0 exists in the small strip of this category, so it is the lack of large images that
    // makes the size empty.
    CZUDPRibbonButton small(1, "Paste", 0, 0);
    small.SetParentCategory(&noLarge);
    EXPECT_EQ(CSize(0, 0), small.DrawBottomText(&surface.Dc(), TRUE));
}

TEST_F(ButtonCategoryTest, BottomTextIsMeasuredWithoutMnemonics)
{
    Surface surface(300, 100);
    auto pButton = MakeButton(1, "Save &As", 0, 0);
    const CSize size = pButton->DrawBottomText(&surface.Dc(), TRUE);
    // The second line is measured as "As", without the ampersand. The blank is at index 4 with or
    // without it, as the ampersand comes later in the text.
    const int expected = std::max<int>(Extent(surface.Dc(), "Save").cx, Extent(surface.Dc(), "As").cx);
    EXPECT_EQ(4, pButton->GetWrapIndex());
    EXPECT_EQ(expected - expected % 2, size.cx);
}

// ---------------------------------------------------------------------------
// Layout

TEST_F(ButtonCategoryTest, LargeLayoutIsDecidedAfterEachLayout)
{
    // The last three rows have no strip images and rely on the icon alone. They pin the limit of
    // 32 in both directions: 40 x 40 is large, while 31 in either width or height is not.
    struct Case {
        const char* what;
        int nSmall, nLarge;
        BOOL icons;
        int mode;  // 0 large, 1 intermediate, 2 compact
        BOOL quick, plain;
        CRect rect;
        BOOL large;
    } cases[] = {
        {"large mode with a large image", 0, 1, FALSE, 0, FALSE, FALSE, CRect(0, 0, 60, 70), TRUE},
        {"large mode without a large image", 0, -1, FALSE, 0, FALSE, FALSE, CRect(0, 0, 60, 22), FALSE},
        {"intermediate with both images", 0, 1, FALSE, 1, FALSE, FALSE, CRect(0, 0, 60, 22), FALSE},
        {"compact with only a large image", -1, 1, FALSE, 2, FALSE, FALSE, CRect(0, 0, 60, 70), TRUE},
        {"quick-access copy", 0, 1, FALSE, 0, TRUE, FALSE, CRect(0, 0, 60, 70), FALSE},
        {"plain text", 0, 1, FALSE, 0, FALSE, TRUE, CRect(0, 0, 60, 70), FALSE},
        {"icons in a big enough rectangle", -1, -1, TRUE, 0, FALSE, FALSE, CRect(0, 0, 40, 40), TRUE},
        {"icons in a rectangle under 32 wide", -1, -1, TRUE, 0, FALSE, FALSE, CRect(0, 0, 31, 60), FALSE},
        {"icons in a rectangle under 32 high", -1, -1, TRUE, 0, FALSE, FALSE, CRect(0, 0, 60, 31), FALSE},
    };
    Surface surface(100, 100);
    // A system icon from LoadIcon is shared and must not be destroyed, so the buttons below only
    // borrow it by passing FALSE.
    HICON hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
    for (const Case& c : cases) {
        auto pButton = MakeButton(7, "Go", c.nSmall, c.nLarge);
        if (c.icons)
            pButton->SetIcons(hIcon, nullptr, FALSE);
        // The modes are set directly instead of through SetInitialMode, so that a row can force a
        // pairing such as compact with only a large image.
        pButton->SetIntermediateMode(c.mode == 1);
        pButton->SetCompactMode(c.mode == 2);
        pButton->SetQuickAccessMode(c.quick);
        pButton->SetPlainText(c.plain);
        pButton->SetRect(c.rect);
        // The decision uses the mode, the style flags, the images and the rectangle, so all of
        // them have to be set before this call.
        pButton->OnAfterChangeRect(&surface.Dc());
        EXPECT_EQ(c.large, pButton->IsLargeForm()) << c.what;
        // The margin follows the form that was chosen, so it is only meaningful after the layout.
        EXPECT_EQ(c.large ? CSize(5, 1) : CSize(3, 3), pButton->GetMargin()) << c.what;
    }
}

TEST_F(ButtonCategoryTest, LargeSplitButtonHasItsMenuPartUnderTheImage)
{
    Surface surface(100, 100);
    // The ID other than 0 matters: it makes this a split button, with a command part above the
    // menu part.
    auto pButton = MakeButton(9, "Paste", 0, 0);
    pButton->SetMenu(::CreatePopupMenu(), TRUE);
    pButton->SetRect(CRect(10, 5, 60, 75));
    pButton->OnAfterChangeRect(&surface.Dc());
    ASSERT_TRUE(pButton->IsLargeForm());
    // Image: 32 high, starting margin.cy + 1 below the deflated top.
    const int imageBottom = 5 + 1 + 1 + 1 + 32;
    // With the image bottom at 40 the two parts meet at 43: the command takes rows 5 to 42 and the
    // menu 43 to 74, both over the full width. They cover the button without a gap or an overlap.
    EXPECT_TRUE(pButton->m_bMenuOnBottom);
    EXPECT_EQ(CRect(10, imageBottom + 3, 60, 75), pButton->m_rectMenu);
    EXPECT_EQ(CRect(10, 5, 60, imageBottom + 3), pButton->GetCommandRect());
}

// ---------------------------------------------------------------------------
// Images

TEST_F(ButtonCategoryTest, ImagesComeFromTheCategoryStripsByIndex)
{
    Surface surface(60, 60, RGB(255, 255, 255));
    // Indexes outside the strip, negative ones included, draw nothing.
    for (int nIndex : {-1, -7, 8, 100})
        EXPECT_FALSE(m_category.DrawImage(&surface.Dc(), CRect(0, 0, 60, 60), nullptr, TRUE, nIndex, TRUE)) << nIndex;
    // Looks at the pixels as well as the return values: a refused index must leave the white
    // surface untouched.
    EXPECT_FALSE(surface.HasOtherThan(CRect(0, 0, 60, 60), RGB(255, 255, 255)));

    // A button draws its image of each form from the matching strip,
    // centred in the rectangle.
    auto pButton = MakeButton(1, "Paste", 3, 5);
    EXPECT_EQ(CSize(32, 32), pButton->GetImageSize(CZUDPBaseRibbonElement::kLargeImage));
    EXPECT_EQ(CSize(16, 16), pButton->GetImageSize(CZUDPBaseRibbonElement::kSmallImage));
    pButton->DrawImage(&surface.Dc(), CZUDPBaseRibbonElement::kLargeImage, CRect(0, 0, 60, 60));
    EXPECT_EQ(ribbontest::StripColor(5), surface.Pixel(30, 30));
    // The 32 wide image centred in 60 covers columns 14 to 45, so column 13 is the last one before
    // it. A stretched or shifted image would colour it.
    EXPECT_EQ(RGB(255, 255, 255), surface.Pixel(13, 30));
    pButton->DrawImage(&surface.Dc(), CZUDPBaseRibbonElement::kSmallImage, CRect(0, 0, 20, 20));
    EXPECT_EQ(ribbontest::StripColor(3), surface.Pixel(10, 10));

    // An index past the category's images gives no size.
    EXPECT_EQ(CSize(0, 0), MakeButton(1, "X", 8, 8)->GetImageSize(CZUDPBaseRibbonElement::kLargeImage));
}

// ---------------------------------------------------------------------------
// Owned handles

TEST_F(ButtonCategoryTest, OwnedMenusAndIconsAreDestroyedOnceAndLentOnesSurvive)
{
    HMENU hOwned = ::CreatePopupMenu();
    HMENU hLent = ::CreatePopupMenu();
    // CopyIcon makes icons that may be destroyed; the shared ones that LoadIcon returns may not
    // be.
    HICON hOwnedIcon = ::CopyIcon(::LoadIcon(nullptr, IDI_APPLICATION));
    HICON hOwnedSmall = ::CopyIcon(::LoadIcon(nullptr, IDI_APPLICATION));
    HICON hLentIcon = ::CopyIcon(::LoadIcon(nullptr, IDI_APPLICATION));
    {
        CZUDPRibbonButton owner(1, "Owner");
        owner.SetMenu(hOwned, TRUE);
        owner.SetIcons(hOwnedIcon, hOwnedSmall, TRUE);
        CZUDPRibbonButton borrower(2, "Borrower");
        borrower.SetMenu(hLent, FALSE);
        borrower.SetIcons(hLentIcon, nullptr, FALSE);

        // A copy shares the owner's handles without owning them: deleting
        // it leaves them alone.
        {
            CZUDPRibbonButton copy;
            // The copy ends with the inner block, before the checks that the menu and the icon
            // still exist.
            copy.CopyFrom(owner);
            EXPECT_EQ(hOwned, copy.GetMenu());
            EXPECT_EQ(hOwnedIcon, copy.GetIcon(TRUE));
        }
        EXPECT_TRUE(::IsMenu(hOwned));
        ICONINFO info = {};
        // GetIconInfo serves as a test of whether the handle is still valid. When it succeeds it
        // creates two bitmaps that the caller must delete.
        EXPECT_TRUE(::GetIconInfo(hOwnedIcon, &info));
        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);

        // Copying into the owner releases what it owned first.
        CZUDPRibbonButton other(3, "Other");
        // Checked while the owner still exists, so it is the copying and not the destructor that
        // must release the menu. The owner's later destruction must not release the old handles
        // again.
        owner.CopyFrom(other);
        EXPECT_FALSE(::IsMenu(hOwned));
        EXPECT_EQ(nullptr, owner.GetMenu());
    }
    EXPECT_TRUE(::IsMenu(hLent));
    ICONINFO info = {};
    EXPECT_TRUE(::GetIconInfo(hLentIcon, &info));
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    // The call is expected to fail, and then there are no new bitmaps to delete. The lent menu and
    // icon passed their checks above and are left for the test itself to destroy.
    EXPECT_FALSE(::GetIconInfo(hOwnedSmall, &info));
    ::DestroyMenu(hLent);
    ::DestroyIcon(hLentIcon);
}

// ---------------------------------------------------------------------------
// Greyed icons

// A greyed button given icons with soft edges (as a program's 32-bit image
// list gives them) shows each icon faded by the strips' disabled alpha, its
// soft edge blended on what is behind the button and nothing of the button
// face around it, whether or not the program said the icons carry alpha;
// for the large and the small icon.
TEST_F(ButtonCategoryTest, AGreyedButtonFadesASoftEdgedIconOnWhatIsBehindIt)
{
    constexpr COLORREF kIcon = RGB(200, 40, 40);
    const COLORREF background = g_uiEnvironment.m_colorWindow;
    // If the two colours were equal, a button face painted around the icon could not be told from
    // the background and the test would prove nothing.
    ASSERT_NE(background, g_uiEnvironment.m_colorButtonFace);
    const int disabledAlpha = CZUDPToolBarImages::s_disabledAlpha;
    struct Case {
        const char* what;
        int side;  // of the icon drawn
        CRect rect;
        BOOL alphaSaid;
    } cases[] = {
        {"the large icon, nothing said of alpha", 32, CRect(0, 0, 60, 70), FALSE},
        {"the large icon, alpha said", 32, CRect(0, 0, 60, 70), TRUE},
        {"the small icon, nothing said of alpha", 16, CRect(0, 0, 40, 24), FALSE},
        {"the small icon, alpha said", 16, CRect(0, 0, 40, 24), TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // It has no text and no category, so the icon is the only thing it has to show.
        CZUDPRibbonButton button(7, "");
        // New icons are made for every case because TRUE hands them over to the button.
        button.SetIcons(uitest::MakeSoftEdgedIcon(kIcon, 32), uitest::MakeSoftEdgedIcon(kIcon, 16), TRUE,
                        c.alphaSaid);
        Surface surface(c.rect.right, c.rect.bottom, background);
        button.SetRect(c.rect);
        button.OnAfterChangeRect(&surface.Dc());
        // Makes sure that the rectangle led to the intended icon: 60 x 70 has room for the large
        // form, while 40 x 24 is under 32 high and falls back to the small one.
        ASSERT_EQ(c.side == 32, button.IsLargeForm() != FALSE);
        button.m_bIsDisabled = TRUE;
        button.OnDraw(&surface.Dc());

        // What the button drew over the background: the icon's visible part,
        // from an eighth to seven eighths of it, and nothing else.
        CRect drawn;
        // Builds the bounding box of all changed pixels. The union with an empty rectangle is the
        // other rectangle, so the empty start adds nothing.
        for (int y = c.rect.top; y < c.rect.bottom; ++y)
            for (int x = c.rect.left; x < c.rect.right; ++x)
                if (surface.Pixel(x, y) != background)
                    drawn.UnionRect(drawn, CRect(x, y, x + 1, y + 1));
        // The outer eighth on each side is invisible: the large icon shows 32 - 2 * 4 = 24 pixels
        // each way and the small one 16 - 2 * 2 = 12.
        const int band = c.side / 8;
        ASSERT_EQ(CSize(c.side - 2 * band, c.side - 2 * band), drawn.Size())
            << "what the greyed icon covers: " << trovtest::RectText(drawn);
        // Gets the full icon back from its visible part by moving out one band, so the test need
        // not repeat the button's own placement rules.
        const CRect icon(drawn.TopLeft() - CSize(band, band), CSize(c.side, c.side));
        const int y = icon.top + c.side / 2;
        // The soft edge: half the icon's alpha, faded.
        const COLORREF edge = uitest::ColourOver(kIcon, background, 128 * disabledAlpha / 255);
        // Takes the first visible column on each side, on the middle row where the top and bottom
        // edges play no part. The tolerance of 6 leaves room for rounding in the blending.
        for (int x : {icon.left + band, icon.right - band - 1})
            EXPECT_TRUE(trovtest::ColorNear(edge, surface.Pixel(x, y), 6))
                << "the icon's soft edge at " << x << "," << y << ": " << trovtest::ColorText(surface.Pixel(x, y))
                << ", not " << trovtest::ColorText(edge);
        // The opaque middle, faded.
        const COLORREF middle = uitest::ColourOver(kIcon, background, disabledAlpha);
        EXPECT_TRUE(trovtest::ColorNear(middle, surface.Pixel(icon.CenterPoint().x, y), 6))
            << "the icon's middle: " << trovtest::ColorText(surface.Pixel(icon.CenterPoint().x, y)) << ", not "
            << trovtest::ColorText(middle);
    }
}

TEST_F(ButtonCategoryTest, SubItemsTakeTheCategoryAndMenuItemStyle)
{
    auto pButton = MakeButton(1, "Menu", 0, 0);
    // Both sub-items are handed to pButton and never deleted here. The raw pointers are used only
    // until RemoveAllSubItems at the end.
    auto* pSmall = new CZUDPRibbonButton(10, "Small", 0, -1);
    auto* pLarge = new CZUDPRibbonButton(11, "Large", 0, 1);
    pButton->AddSubItem(pSmall);
    // Position 0 puts this one before the item added first, so the order is large, small.
    pButton->AddSubItem(pLarge, 0);
    ASSERT_EQ(2, pButton->GetSubItemCount());
    EXPECT_EQ(pLarge, pButton->GetSubItem(0));
    EXPECT_EQ(&m_category, pSmall->GetParentCategory());
    // The two items both have a small image and differ in the large one: only the item without it
    // takes the menu-item style.
    EXPECT_TRUE(pSmall->IsMenuItemLayout());
    EXPECT_FALSE(pLarge->IsMenuItemLayout());
    // No menu handle was set, so the sub-items alone count as a menu; the answer turns to FALSE
    // once they are removed.
    EXPECT_TRUE(pButton->HasMenu());

    // Searches go depth first, the button before its sub-items.
    pSmall->SetData(0x1234);
    EXPECT_EQ(pSmall, pButton->FindByID(10));
    EXPECT_EQ(pSmall, pButton->FindByData(0x1234));
    EXPECT_EQ(pButton.get(), pButton->FindByID(1));
    CZUDPRibbonElementArray all;
    pButton->CollectAll(all);
    ASSERT_EQ(3, all.GetSize());
    EXPECT_EQ(pButton.get(), all[0]);

    // A copy gets copies of the sub-items of their own classes.
    CZUDPRibbonButton copy;
    copy.CopyFrom(*pButton);
    ASSERT_EQ(2, copy.GetSubItemCount());
    EXPECT_NE(pLarge, copy.GetSubItem(0));
    EXPECT_EQ(11u, copy.GetSubItem(0)->GetID());
    // Setting the source of the copy also links its sub-items to the originals by position, so the
    // first one leads back to pLarge.
    copy.SetSourceElement(pButton.get());
    EXPECT_EQ(pLarge, copy.GetSubItem(0)->GetSourceElement());

    pButton->RemoveAllSubItems();
    EXPECT_EQ(0, pButton->GetSubItemCount());
    EXPECT_FALSE(pButton->HasMenu());
}

} // namespace

namespace {

// Whether two surfaces of one size hold the same pixels.
bool SamePixels(const Surface& a, const Surface& b, const CRect& rect)
{
    // The right and bottom edges are excluded, and the comparison ends at the first difference.
    // The rectangle has to lie within both surfaces.
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return false;
    return true;
}

} // namespace

TEST_F(ButtonCategoryTest, TheArrowUnderALargeTextGrowsAboveTheFirstScale)
{
    // The text is drawn in the background's colour, so that only the arrow
    // shows; it is compared with each candidate arrow drawn where the one
    // line of text puts it (centred, 2 pixels under the text).
    const COLORREF grey = RGB(128, 128, 128);
    const CRect rect(0, 0, 60, 90);
    struct Case {
        int dpi;
        int glyph;
    } cases[] = {{96, MenuGlyphArrowDown}, {120, MenuGlyphLargeArrowDown}};
    for (const Case& c : cases) {
        ScreenDpi screen(c.dpi);
        auto pButton = MakeButton(0, "Paste", 0, 0);
        pButton->SetMenu(::CreatePopupMenu(), TRUE);
        pButton->SetRect(rect);
        Surface drawn(rect.right, rect.bottom, grey);
        drawn.Dc().SetTextColor(grey);
        // The measuring call goes first because it settles the line break; the second call then
        // draws the text and the arrow.
        pButton->DrawBottomText(&drawn.Dc(), TRUE);
        pButton->DrawBottomText(&drawn.Dc(), FALSE);
        const CSize glyph = GetMenuGlyphSize();
        // The text starts 6 below the 32 high image, which is at row 38 here.
        const int top = rect.top + 32 + 6;
        const CRect rectArrow(CPoint(rect.CenterPoint().x - glyph.cx / 2 - 1,
                                     top + Extent(drawn.Dc(), "Paste").cy + 2),
                              glyph);
        // Both arrows are tried at each scale: one must match exactly and the other must not, so a
        // comparison that could not tell them apart would fail.
        for (int candidate : {MenuGlyphArrowDown, MenuGlyphLargeArrowDown}) {
            Surface expected(rect.right, rect.bottom, grey);
            CRect shadow = rectArrow;
            shadow.OffsetRect(0, 1);
            // The white shadow lies one pixel lower and is drawn first, so that the black arrow
            // covers it where they overlap. The other order would give different pixels.
            DrawMenuGlyphCentered(&expected.Dc(), candidate, shadow, MenuGlyphColorWhite);
            DrawMenuGlyphCentered(&expected.Dc(), candidate, rectArrow, MenuGlyphColorBlack);
            EXPECT_EQ(candidate == c.glyph, SamePixels(drawn, expected, rect))
                << "dpi " << c.dpi << ", glyph " << candidate;
        }
    }
}

TEST_F(ButtonCategoryTest, AListEntryShowsTheSmallImageEnabledAndAnArrowForAMenu)
{
    // Entry 200 x 24, image area 30 wide; a disabled button is drawn as
    // enabled (its image in its own colour) and stays disabled.
    const COLORREF white = RGB(255, 255, 255);
    const CRect rect(0, 0, 200, 24);
    const int offset = 30;
    // The last 24 columns, 176 to 199, as wide as the entry is high; this is where the arrow of a
    // menu is looked for.
    const CRect square(rect.right - rect.Height(), rect.top, rect.right, rect.bottom);
    struct Case {
        const char* what;
        int small;
        BOOL menu;
    } cases[] = {
        {"image, no menu", 2, FALSE},
        {"image and menu", 3, TRUE},
        {"no image: placeholder", -1, TRUE},
    };
    for (const Case& c : cases) {
        uitest::RecordingManagerScope manager;
        manager->draws = false;
        auto pButton = MakeButton(30, "", c.small, -1);
        if (c.menu)
            pButton->SetMenu(::CreatePopupMenu(), TRUE);
        // Set so that the two effects can be told apart: the image must appear in its enabled
        // colour, and the flag must still be set after the drawing.
        pButton->m_bIsDisabled = TRUE;
        Surface surface(rect.right, rect.bottom, white);
        pButton->DrawOnList(&surface.Dc(), "", offset, rect, FALSE, FALSE);
        EXPECT_TRUE(pButton->IsDisabled()) << c.what;
        if (c.small >= 0) {
            // 16 high, centred in 24: rows 4 to 19, inside the image area.
            EXPECT_TRUE(surface.Has(CRect(1, 4, offset - 1, 20), ribbontest::StripColor(c.small))) << c.what;
            // Rows 0 to 2 must stay free of the image's colour, which they would not if the image
            // were stretched to the entry's height.
            EXPECT_FALSE(surface.Has(CRect(0, 0, rect.right, 3), ribbontest::StripColor(c.small))) << c.what;
        }
        // The recording manager counts the requests: exactly one placeholder without an image, and
        // none when the button has its own.
        EXPECT_EQ(c.small < 0 ? 1 : 0, manager->Count("DrawDefaultImagePlaceholder")) << c.what;
        // The button and the entry both have an empty text, so black in the square can be taken
        // for the arrow and is expected only with a menu.
        EXPECT_EQ(c.menu != FALSE, surface.Has(square, RGB(0, 0, 0))) << c.what;
    }
}
