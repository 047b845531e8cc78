// The command-less ribbon elements: labels, separators and the progress
// bar; how they size, draw through the visual manager and list themselves.
#include "tests/common/ui/RecordingVisualManager.h"
#include "tests/ui/ribbon/RibbonButtonTestSupport.h"
#include "tests/ui/ribbon/RibbonTestFixture.h"
#include "ui/commandbars/ZUDPWnd.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonElements.h"
#include "ui/ribbon/ZUDPRibbonStatusBar.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

using ribbontest::FillStrip;
using ribbontest::ScreenDpi;
using ribbontest::Surface;
using uitest::RecordingManagerScope;

namespace {

// The chunk rectangle a DrawProgressBar record carries in its flags.
CRect ChunkOf(const uitest::ManagerCall& call)
{
    // A progress bar record keeps the chunk's left, top, right and bottom in flags 0 to 3 and the
    // infinite mode in flag 4. at() throws on a shorter record, so a changed layout fails the test
    // instead of reading past the end.
    return CRect(call.flags.at(0), call.flags.at(1), call.flags.at(2), call.flags.at(3));
}

}  // namespace

// ---------------------------------------------------------------------------
// Progress bar

TEST(RibbonProgressBarTest, ChunkFollowsTheClampedPositionAndStaysInTheFrame)
{
    // The element is 110 x 32 at (0, 0): the frame is (5, 5, 105, 27), 100
    // wide; the chunk ends at frame left + done part - 1.
    struct Case {
        // The done part is cut down to whole pixels: INT_MAX - 1 out of INT_MAX gives 99.99 of
        // 100, so 99, and the chunk ends at 5 + 99 - 1 = 103. The cases near INT_MIN and INT_MAX
        // need a difference and a product wider than 32 bits; INT_MIN..INT_MAX alone spans 2^32 -
        // 1.
        const char* name;
        int nMin, nMax, nPos;
        int chunkRight;  // -1: nothing is drawn
    } cases[] = {
        {"half of 0..100", 0, 100, 50, 5 + 50 - 1},
        {"start", 0, 100, 0, 5 - 1},
        {"end", 0, 100, 100, 105 - 1},
        {"beyond the end", 0, 100, 150, 105 - 1},
        {"before the start", 0, 100, -20, 5 - 1},
        {"negative range", -200, -100, -150, 5 + 50 - 1},
        {"whole int range at 0", INT_MIN, INT_MAX, 0, 5 + 50 - 1},
        {"0..INT_MAX at its end", 0, INT_MAX, INT_MAX, 105 - 1},
        {"0..INT_MAX near its end", 0, INT_MAX, INT_MAX - 1, 105 - 1 - 1},
        {"INT_MIN..0 past the end", INT_MIN, 0, INT_MAX, 105 - 1},
        {"minimum equals maximum", 40, 40, 40, -1},
        {"minimum above maximum", 100, 0, 50, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, so the count of one draw below can't include calls from an
        // earlier row.
        RecordingManagerScope manager;
        Surface surface(120, 40);
        CZUDPRibbonProgressBar bar;
        bar.SetRange(c.nMin, c.nMax);
        bar.SetPos(c.nPos, FALSE);
        bar.SetRect(CRect(0, 0, 110, 32));
        bar.OnDraw(&surface.Dc());
        const auto draws = manager->Of("DrawProgressBar");
        // Only an empty or reversed range means no call at all. The start position still makes one
        // call, with a chunk that has no width.
        if (c.chunkRight < 0) {
            EXPECT_TRUE(draws.empty());
            // The whole surface is searched for a pixel that isn't white, which also catches
            // painting that bypasses the manager.
            EXPECT_FALSE(surface.HasOtherThan(CRect(0, 0, 120, 40), RGB(255, 255, 255)));
            continue;
        }
        ASSERT_EQ(1u, draws.size());
        EXPECT_EQ(CRect(5, 5, 105, 27), draws[0].rect);
        // The chunk lies one pixel inside the frame at the left, top and bottom. At the start
        // position its right edge is 4, left of its left edge 6; the comparison takes the four
        // numbers as they are, so the rectangle must arrive unnormalized.
        EXPECT_EQ(CRect(6, 6, c.chunkRight, 26), ChunkOf(draws[0]));
        EXPECT_EQ(&bar, draws[0].element);
    }
}

TEST(RibbonProgressBarTest, HalfwayBarIsPaintedUpToTheChunkEnd)
{
    // No recorder is installed here, so this checks the pixels that the active manager really
    // paints. The range is left at its default, in which 50 is the middle.
    Surface surface(120, 40);
    CZUDPRibbonProgressBar bar;
    bar.SetPos(50, FALSE);
    bar.SetRect(CRect(0, 0, 110, 32));
    bar.OnDraw(&surface.Dc());
    const COLORREF chunk = g_uiEnvironment.m_colorHighlight;
    // The chunk's right edge is 54 and is exclusive, so column 53 is the last one filled. Column
    // 56 lies past it and column 4 is just left of the frame, which begins at 5.
    EXPECT_EQ(chunk, surface.Pixel(53, 16));
    EXPECT_NE(chunk, surface.Pixel(56, 16));
    EXPECT_NE(chunk, surface.Pixel(4, 16));
}

TEST(RibbonProgressBarTest, EmptyRectangleDrawsNothing)
{
    // SetRect is never called, so the element still has the rectangle it was constructed with.
    RecordingManagerScope manager;
    Surface surface(40, 40);
    CZUDPRibbonProgressBar bar;
    bar.SetPos(50, FALSE);
    bar.OnDraw(&surface.Dc());
    EXPECT_EQ(0, manager->Count("DrawProgressBar"));
}

TEST(RibbonProgressBarTest, SizeScalesOnlyTheHeightAndBoundsOwnerValues)
{
    Surface surface(10, 10);
    {
        CZUDPRibbonProgressBar bar;
        EXPECT_EQ(CSize(100, 22), bar.GetRegularSize(&surface.Dc()));
        EXPECT_FALSE(bar.IsTabStop());
        EXPECT_FALSE(bar.CanBeStretched());
    }
    {
        // 22 scaled by 1.25 is 28 (rounded); half the increase comes off.
        ScreenDpi screen(120);
        // At 120 DPI the height grows from 22 to 28, and half of that growth of 6 is taken off
        // again: 28 - 3 = 25. The width stays at 100. The enclosing block ends the DPI override
        // before the next bar is measured.
        CZUDPRibbonProgressBar bar;
        EXPECT_EQ(CSize(100, 25), bar.GetRegularSize(&surface.Dc()));
    }
    // The arguments are ID, width and height. A negative side is measured as 0 and an oversized
    // one as kMaxSide; the setters below must lead to the same bounds as the constructor.
    CZUDPRibbonProgressBar bar(7, -5, INT_MAX);
    EXPECT_EQ(CSize(0, CZUDPRibbonProgressBar::kMaxSide), bar.GetRegularSize(&surface.Dc()));
    bar.SetWidth(INT_MIN);
    bar.SetHeight(-1);
    EXPECT_EQ(CSize(0, 0), bar.GetRegularSize(&surface.Dc()));
}

TEST(RibbonProgressBarTest, CopyTakesTheSixFieldsAndInfiniteReachesTheManager)
{
    // Each value differs from the size of 100 x 22 and the range of 0..100 seen in the tests
    // above, so a field that CopyFrom skipped would show up.
    CZUDPRibbonProgressBar source(42, 150, 30);
    source.SetRange(10, 20);
    source.SetPos(15, FALSE);
    source.SetInfiniteMode(TRUE);
    CZUDPRibbonProgressBar copy;
    copy.CopyFrom(source);
    EXPECT_EQ(42u, copy.GetID());
    EXPECT_EQ(10, copy.GetRangeMin());
    EXPECT_EQ(20, copy.GetRangeMax());
    EXPECT_EQ(15, copy.GetPos());
    EXPECT_EQ(150, copy.GetWidth());
    EXPECT_EQ(30, copy.GetHeight());
    // Fatal on failure, because the drawing check below makes sense only for a copy in infinite
    // mode.
    ASSERT_TRUE(copy.IsInfiniteMode());

    RecordingManagerScope manager;
    Surface surface(200, 40);
    copy.SetRect(CRect(0, 0, 150, 30));
    copy.OnDraw(&surface.Dc());
    const auto draws = manager->Of("DrawProgressBar");
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ(TRUE, draws[0].flags.at(4));
}

TEST(RibbonProgressBarTest, ListRowShowsTextAndAnEmptyBarAtItsEnd)
{
    RecordingManagerScope manager;
    Surface surface(300, 40);
    CZUDPRibbonProgressBar bar;
    // Position, infinite mode and disabled state are all set to values that the list row must not
    // show, so the checks can tell whether they were put aside for the drawing and restored
    // afterwards.
    bar.SetPos(80, FALSE);
    bar.SetInfiniteMode(TRUE);
    bar.m_bIsDisabled = TRUE;
    // A row 20 high: the bar takes the last 40 pixels.
    bar.DrawOnList(&surface.Dc(), "Progress", 20, CRect(0, 0, 200, 20), FALSE, FALSE);
    const auto draws = manager->Of("DrawProgressBar");
    ASSERT_EQ(1u, draws.size());
    // The last 40 pixels are columns 160 to 200. The bar is inset by 1 at each side and by 5 at
    // top and bottom, giving (161, 5, 199, 15).
    EXPECT_EQ(CRect(161, 5, 199, 15), draws[0].rect);
    EXPECT_TRUE(ChunkOf(draws[0]).IsRectEmpty());
    EXPECT_EQ(FALSE, draws[0].flags.at(4));
    // The element's own state is left as it was.
    EXPECT_EQ(80, bar.GetPos());
    EXPECT_TRUE(bar.IsInfiniteMode());
    EXPECT_TRUE(bar.IsDisabled());
    // The searched area stops at 157, short of the bar at 161, so only the row's text can satisfy
    // this.
    EXPECT_TRUE(surface.HasOtherThan(CRect(23, 0, 157, 20), RGB(255, 255, 255)));
}

// ---------------------------------------------------------------------------
// Separator

TEST(RibbonSeparatorTest, IsAColumnBreakThatNeverTakesTheFocus)
{
    Surface surface(10, 10);
    CZUDPRibbonSeparator separator;
    EXPECT_TRUE(separator.IsSeparator());
    EXPECT_FALSE(separator.IsTabStop());
    EXPECT_FALSE(separator.IsHorizontal());
    EXPECT_EQ(CSize(4, 4), separator.GetRegularSize(&surface.Dc()));
    EXPECT_TRUE(separator.IsKindOf(RUNTIME_CLASS(CZUDPRibbonSeparator)));
    // CreateObject hands over a new object that the caller must delete. If creation by name
    // failed, the null pointer would pass through the cast and fail the check.
    std::unique_ptr<CObject> byName(RUNTIME_CLASS(CZUDPRibbonSeparator)->CreateObject());
    EXPECT_NE(nullptr, dynamic_cast<CZUDPRibbonSeparator*>(byName.get()));

    // The orientation and the ID both differ from those of a default separator, so the copy can
    // have them only from CopyFrom.
    CZUDPRibbonSeparator horizontal(TRUE);
    horizontal.SetID(12);
    CZUDPRibbonSeparator copy;
    copy.CopyFrom(horizontal);
    EXPECT_TRUE(copy.IsHorizontal());
    EXPECT_EQ(12u, copy.GetID());
}

TEST(RibbonSeparatorTest, DrawsForItsPlace)
{
    CZUDPRibbonBar ribbon;
    CZUDPRibbonPanelMenuBar menuBar;
    menuBar.SetMenuMode(TRUE);
    // Read before the loop installs its recorders, so this is the margin of the manager that is
    // active outside the test cases.
    const int margin = CZUDPVisualManager::GetActiveManager()->GetMenuImageMargin();

    // Element (10, 20, 110, 40); the expected call and rectangle.
    const CRect element(10, 20, 110, 40);
    // A null op means that no call is expected, and a horzBar of -1 that the flag isn't checked.
    // The flag describes the bar, not the line: a vertical line belongs to a horizontal bar, so
    // the ribbon column expects TRUE and the menu line FALSE. The element's centre is (60, 30);
    // the menu line is one pixel high from there, and the column one pixel wide, with 5 pixels
    // left free above and below.
    struct Case {
        const char* name;
        int place;  // 0 sub-item in a menu, 1 in the ribbon, 2 quick access, 3 nowhere
        const char* op;
        CRect rect;
        int horzBar;
    } cases[] = {
        {"sub-item in a menu", 0, "DrawSeparator", CRect(10 + 2 + 2 * 2, 30, 110, 31), FALSE},
        {"column in the ribbon", 1, "DrawSeparator", CRect(60, 25, 61, 35), TRUE},
        {"quick-access copy", 2, "DrawRibbonSeparator", CRect(60, 23, 62, 37), -1},
        {"no bar to draw for", 3, nullptr, CRect(), -1},
    };
    ASSERT_EQ(2, margin) << "the menu case's rectangle assumes the base manager's image margin";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingManagerScope manager;
        manager->draws = false;
        Surface surface(200, 60);
        CZUDPRibbonButton button(100, "Paste");
        // Held by a raw pointer at first, because the owner depends on the case: the button takes
        // over a sub-item, while in the other cases the test must delete it.
        auto* pSeparator = new CZUDPRibbonSeparator;
        switch (c.place) {
        case 0:
            button.AddSubItem(pSeparator);
            // The separator was constructed vertical; adding it as a sub-item is what turns it
            // horizontal and gives it the menu layout.
            EXPECT_TRUE(pSeparator->IsHorizontal());
            EXPECT_TRUE(pSeparator->IsMenuItemLayout());
            pSeparator->SetParentMenuBar(&menuBar);
            break;
        case 1:
            pSeparator->SetParentWnd(&ribbon);
            break;
        case 2:
            pSeparator->SetQuickAccessMode(TRUE);
            break;
        default:
            break;
        }
        // Left empty for the sub-item, which would otherwise be deleted twice, here and by the
        // button.
        std::unique_ptr<CZUDPRibbonSeparator> owned(c.place == 0 ? nullptr : pSeparator);
        pSeparator->SetRect(element);
        pSeparator->OnDraw(&surface.Dc());
        if (c.op == nullptr) {
            EXPECT_TRUE(manager->calls.empty());
            continue;
        }
        const auto draws = manager->Of(c.op);
        ASSERT_EQ(1u, draws.size());
        // The total is checked as well, so a separator that also called some other drawing method
        // of the manager would fail.
        ASSERT_EQ(1u, manager->calls.size());
        EXPECT_EQ(c.rect, draws[0].rect);
        if (c.horzBar >= 0) {
            EXPECT_EQ(c.horzBar, draws[0].flags.at(0));
            // DrawSeparator records the bar that is drawn for, while DrawRibbonSeparator records
            // the separator itself. The cast gives the two unrelated pointer types a common one
            // for the conditional.
            EXPECT_EQ(c.place == 0 ? static_cast<const void*>(&menuBar) : &ribbon, draws[0].element);
        } else {
            EXPECT_EQ(pSeparator, draws[0].element);
        }

        // The records are dropped first, so an empty list afterwards proves that an empty
        // rectangle draws nothing in this place.
        manager->Clear();
        pSeparator->SetRect(CRect());
        pSeparator->OnDraw(&surface.Dc());
        EXPECT_TRUE(manager->calls.empty());
    }
}

class RibbonListTest : public ribbontest::RibbonTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the list box is created as a child of m_frame.
        RibbonTest::SetUp();
        // There is no LBS_SORT, so rows keep the order in which they were added and the tests can
        // rely on indexes 0 and 1. A failed creation ends the set-up and the test body is skipped.
        ASSERT_TRUE(m_list.Create(WS_CHILD | LBS_HASSTRINGS, CRect(0, 0, 200, 200), &m_frame, 1));
    }
    CListBox m_list;
};

TEST_F(RibbonListTest, SeparatorIsAlwaysListedAndLabelNever)
{
    CZUDPRibbonSeparator first, second;
    // The return value is the index of the new row, or -1 if nothing was added. A separator is
    // added whatever the second argument is.
    EXPECT_EQ(0, first.AddToListBox(&m_list, TRUE));
    EXPECT_EQ(1, second.AddToListBox(&m_list, FALSE));
    CString text;
    m_list.GetText(0, text);
    EXPECT_STREQ(" <Separator>", (LPCSTR)text);
    // Each row's item data is the element's own address, so an element must live as long as its
    // row is used.
    EXPECT_EQ((DWORD_PTR)&first, m_list.GetItemData(0));
    EXPECT_EQ((DWORD_PTR)&second, m_list.GetItemData(1));

    CZUDPRibbonLabel label("Heading");
    // The label gets an ID so that it can't be refused merely for lacking one.
    label.SetID(300);
    EXPECT_EQ(-1, label.AddToListBox(&m_list, TRUE));
    EXPECT_EQ(2, m_list.GetCount());
    EXPECT_EQ(-1, first.AddToListBox(nullptr, TRUE));
}

// ---------------------------------------------------------------------------
// Label

class RibbonLabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The large strip supplies the image height of 32 from which the wrapping limit of 64 is
        // derived.
        FillStrip(m_category.m_smallImages, 16, 2);
        FillStrip(m_category.m_largeImages, 32, 2);
    }
    CZUDPRibbonCategory m_category;
};

TEST_F(RibbonLabelTest, MultiLineLabelTakesTheFirstWidthWhoseWrapFitsTwoLargeImages)
{
    Surface surface(400, 200);
    CDC& dc = surface.Dc();
    const int maxHeight = 2 * 32;
    CString tooLong;
    for (int i = 0; i < 60; ++i)
        tooLong += "wrapping ";
    const char* texts[] = {"Go", "Paragraph spacing before and after", tooLong};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Measured here on the same DC, width by width.
        CSize expected;
        // Widths are tried from 10 to 190 in steps of 10. The first one wins whose text is at most
        // 64 high and at least as wide as it is high; if none does, the result for 190 remains.
        for (int cx = 10; cx <= 190; cx += 10) {
            CRect r(0, 0, cx, 10000);
            // DT_CALCRECT draws nothing but rewrites r to the space the text needs. A single word
            // wider than cx widens r, so the result can be wider than the width that was tried.
            dc.DrawText(CString(text), r, DT_CALCRECT | DT_WORDBREAK);
            expected = CSize(r.Width(), r.Height());
            if (r.Height() <= maxHeight && r.Width() >= r.Height())
                break;
        }
        CZUDPRibbonLabel label(text, TRUE);
        label.SetParentCategory(&m_category);
        EXPECT_TRUE(label.IsMultiLine());
        // The margins add 2 pixels at each side and 4 at top and bottom. The compact size must be
        // the same, so a label doesn't shrink with its panel.
        EXPECT_EQ(CSize(expected.cx + 4, expected.cy + 8), label.GetRegularSize(&dc));
        EXPECT_EQ(label.GetRegularSize(&dc), label.GetCompactSize(&dc));
    }
    // The long text fits no width: the widest is kept, taller than allowed.
    CZUDPRibbonLabel longLabel(texts[2], TRUE);
    longLabel.SetParentCategory(&m_category);
    EXPECT_GT(longLabel.GetRegularSize(&dc).cy - 8, maxHeight);
}

TEST_F(RibbonLabelTest, SingleLineSizesInRibbonAndMenu)
{
    Surface surface(400, 200);
    CDC& dc = surface.Dc();
    // Measured without the ampersand, because the label below is "&Fonts" and the mnemonic mark
    // must not add to its width.
    const CSize regular = dc.GetTextExtent(CString("Fonts"));
    CFont* pOld = dc.SelectObject(&g_uiEnvironment.m_fontBold);
    const CSize bold = dc.GetTextExtent(CString("Fonts"));
    // The DC's own font goes back before the label is measured, since the ribbon size is expected
    // in that font and only the menu size in bold.
    dc.SelectObject(pOld);

    CZUDPRibbonLabel label("&Fonts");
    label.SetParentCategory(&m_category);
    EXPECT_EQ(CSize(regular.cx + 4, regular.cy + 8), label.GetRegularSize(&dc));

    // A multi-line label without large images has nothing to wrap into.
    CZUDPRibbonCategory noImages;
    CZUDPRibbonLabel unwrapped("&Fonts", TRUE);
    unwrapped.SetParentCategory(&noImages);
    EXPECT_EQ(CSize(regular.cx + 4, regular.cy + 8), unwrapped.GetRegularSize(&dc));

    // In a menu: the bold font, margin (3, 3); the DC keeps its font.
    CZUDPRibbonPanelMenuBar menuBar;
    menuBar.SetMenuMode(TRUE);
    label.SetParentMenuBar(&menuBar);
    HGDIOBJ before = ::GetCurrentObject(dc, OBJ_FONT);
    EXPECT_EQ(CSize(bold.cx + 6, bold.cy + 6), label.GetRegularSize(&dc));
    EXPECT_EQ(before, ::GetCurrentObject(dc, OBJ_FONT));
}

TEST_F(RibbonLabelTest, DrawsTextWithTheDecorationOrAsAMenuHeading)
{
    CZUDPRibbonPanelMenuBar menuBar;
    menuBar.SetMenuMode(TRUE);
    const COLORREF headingText = RGB(200, 0, 0);
    for (BOOL menu : {FALSE, TRUE}) {
        SCOPED_TRACE(menu ? "menu heading" : "ribbon caption");
        RecordingManagerScope manager;
        // The manager's answer to FillMenuLabel is the colour for the heading's text. Red can't be
        // mistaken for the DC's black.
        manager->answers["FillMenuLabel"] = headingText;
        Surface surface(200, 40);
        CDC& dc = surface.Dc();
        dc.SetTextColor(RGB(0, 0, 0));
        HGDIOBJ font = ::GetCurrentObject(dc, OBJ_FONT);
        CZUDPRibbonLabel label("Heading");
        if (menu)
            label.SetParentMenuBar(&menuBar);
        label.SetRect(CRect(10, 5, 150, 30));
        label.OnDraw(&dc);
        // The two calls exclude each other: a menu heading gets only the fill, a ribbon caption
        // only the decoration.
        EXPECT_EQ(menu ? 1 : 0, manager->Count("FillMenuLabel"));
        EXPECT_EQ(menu ? 0 : 1, manager->Count("DrawRibbonLabelDecoration"));
        const auto& call = menu ? manager->Of("FillMenuLabel") : manager->Of("DrawRibbonLabelDecoration");
        ASSERT_EQ(1u, call.size());
        EXPECT_EQ(CRect(10, 5, 150, 30), call[0].rect);
        // The text inside the margins, in the heading's colour in a menu.
        const CRect inside(12, 5, 148, 30);
        EXPECT_TRUE(surface.Has(inside, menu ? headingText : RGB(0, 0, 0)));
        EXPECT_FALSE(surface.HasOtherThan(CRect(0, 0, 10, 40), RGB(255, 255, 255)));
        // The DC must come back with its own text colour and font, even after the heading was
        // drawn in red.
        EXPECT_EQ(RGB(0, 0, 0), dc.GetTextColor());
        EXPECT_EQ(font, ::GetCurrentObject(dc, OBJ_FONT));

        manager->Clear();
        label.SetRect(CRect());
        label.OnDraw(&dc);
        EXPECT_TRUE(manager->calls.empty());
    }
}

TEST_F(RibbonLabelTest, MultiLineTextIsCentredAndNeverAboveTheTop)
{
    Surface surface(200, 200);
    CDC& dc = surface.Dc();
    dc.SetTextColor(RGB(0, 0, 0));
    CZUDPRibbonLabel label("one two three four", TRUE);
    label.SetParentCategory(&m_category);
    const CSize size = label.GetRegularSize(&dc);
    // Twice as tall as the text: the block starts a quarter down.
    const int cyText = size.cy - 8;
    label.SetRect(CRect(0, 0, size.cx, 2 * cyText));
    label.OnDraw(&dc);
    // The search stops one row before the computed start, which leaves room for rounding.
    EXPECT_FALSE(surface.Has(CRect(0, 0, size.cx, cyText / 2 - 1), RGB(0, 0, 0)));
    EXPECT_TRUE(surface.Has(CRect(0, cyText / 2, size.cx, cyText / 2 + cyText), RGB(0, 0, 0)));
}

TEST_F(RibbonLabelTest, TakesNoFocusNorCommandAndIsAGroupingForAccessibility)
{
    CZUDPRibbonLabel label("Section", FALSE);
    // Even with an ID of its own the label must not count as an available command.
    label.SetID(55);
    EXPECT_FALSE(label.IsTabStop());
    EXPECT_FALSE(label.IsCommandAvailable());
    EXPECT_FALSE(label.CanBeStretched());
    CZUDPAccessibleInfo info;
    // The parent window may be null here. The name comes from the label's text, and a state of 0
    // means that no accessibility state bits are set.
    ASSERT_TRUE(label.FillAccessibilityData(nullptr, info));
    EXPECT_EQ(ROLE_SYSTEM_GROUPING, info.m_nRole);
    EXPECT_EQ(0, info.m_nState);
    EXPECT_STREQ("Section", (LPCSTR)info.m_strName);
}

// ---------------------------------------------------------------------------
// Ribbon status bar

TEST(RibbonStatusBarTest, IsCreatableByNameAndKeepsItsBottomBorderFlag)
{
    std::unique_ptr<CObject> byName(RUNTIME_CLASS(CZUDPRibbonStatusBar)->CreateObject());
    // pBar only borrows the object; byName keeps ownership and deletes it at the end of the test.
    auto* pBar = dynamic_cast<CZUDPRibbonStatusBar*>(byName.get());
    ASSERT_NE(nullptr, pBar);
    EXPECT_TRUE(pBar->IsKindOf(RUNTIME_CLASS(CZUDPStatusBar)));
    EXPECT_FALSE(pBar->HasBottomFrame());
    pBar->SetBottomFrame(TRUE);
    EXPECT_TRUE(pBar->HasBottomFrame());
    // Without a window the placement refresh does nothing.
    static_cast<CZUDPBaseControlBar*>(pBar)->RefreshPlacement();
}
