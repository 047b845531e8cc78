// The gallery: sizes, inline rows, scrolling, selection, tooltips and the
// drop-down layout of its items in a panel.
#include "tests/common/ui/RecordingVisualManager.h"
#include "tests/ui/ribbon/RibbonButtonTestSupport.h"
#include "tests/ui/ribbon/RibbonTestFixture.h"

#include "ui/commandbars/ZUDPWnd.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/ribbon/ZUDPRibbonElements.h"
#include "ui/ribbon/ZUDPRibbonGallery.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"

#include <gtest/gtest.h>

#include <memory>

using ribbontest::FillStrip;
using ribbontest::RibbonTest;
using ribbontest::StripColor;
using ribbontest::Surface;

namespace {

using Icon = CZUDPRibbonPaletteIcon;

// An owner-drawn gallery of nCount items of a size.
std::unique_ptr<CZUDPRibbonPaletteButton> MakeGallery(CSize sizeItem, int nCount, UINT nID = 4100)
{
    // The default id is enough for tests that ignore the selection. Tests that read the recorded
    // selection pass their own id, since the table is looked up by id and not by object.
    return std::make_unique<CZUDPRibbonPaletteButton>(nID, "Styles", -1, -1, sizeItem, nCount);
}

// A gallery whose item size the test decides, zero sides included.
class CSizedGallery : public CZUDPRibbonPaletteButton {
public:
    // The base is built with an ordinary 16 x 16 size because a virtual call made during its
    // constructor cannot reach the override below. The size under test takes effect only once this
    // object is complete.
    CSizedGallery(CSize sizeItem, int nCount) : CZUDPRibbonPaletteButton(4200, "Sized", -1, -1, CSize(16, 16), nCount)
    {
        m_sizeItem = sizeItem;
    }
    CSize GetIconSize() const override { return m_sizeItem; }
    CSize m_sizeItem;
};

// The gallery is placed at a rectangle; the control column is the arrow
// width plus 6 on the right.
void Place(CZUDPRibbonPaletteButton& gallery, CDC& dc, int cxItems, int cyItems, int nMargin)
{
    // The order is that of a layout pass: measure, set the rectangle, then let the gallery arrange
    // its icons in it. The margin counts twice in the height, so large items with an inner height
    // of 40 and a margin of 4 get a rectangle 48 high.
    gallery.GetRegularSize(&dc);
    const int cxControl = gallery.GetMenuArrowWidth() + 6;
    gallery.SetRect(CRect(0, 0, cxItems + cxControl, cyItems + 2 * nMargin));
    gallery.OnAfterChangeRect(&dc);
}

// Calls of an operation made for the gallery's items (not its controls).
int ItemCalls(const uitest::CRecordingVisualManager& manager, const CZUDPRibbonPaletteButton& gallery,
              const char* name)
{
    // Counts calls by identity: a recorded element pointer must equal the icon of one of the item
    // indexes 0 to count - 1. Controls are found under their own constants, so their calls stay
    // out of the result, as do calls for the gallery itself.
    int n = 0;
    for (const uitest::ManagerCall& call : manager.Of(name)) {
        for (int i = 0; i < gallery.GetItemCount(); ++i)
            n += call.element == static_cast<const CZUDPRibbonButton*>(gallery.FindIcon(i)) ? 1 : 0;
    }
    return n;
}

// Common base of the gallery tests that need no window. The selection table is static, shared by
// every gallery in the process, so a selection left by one test would show up in the next one that
// uses the same id.
class GalleryTest : public ::testing::Test {
protected:
    // Cleared before and after each test: before, so that what other suites recorded is gone, and
    // after, so that nothing recorded here reaches them.
    void SetUp() override { CZUDPRibbonPaletteButton::ClearSelectionTable(); }
    void TearDown() override { CZUDPRibbonPaletteButton::ClearSelectionTable(); }
    Surface m_surface{400, 300};
};

// ---------------------------------------------------------------------------
// Sizes and inline layout

TEST_F(GalleryTest, RegularSizeOfSmallAndLargeItems)
{
    auto small = MakeGallery(CSize(16, 16), 12);
    auto large = MakeGallery(CSize(32, 32), 12);
    const int nArrow = small->GetMenuArrowWidth();
    // Without a category small images are 16 high: up to 24 counts as small.
    large->SetInitialMode();
    // Six columns of 16 and three rows of 16, so the height is 3 * 16 + 6 = 54. The arrow width
    // and the fixed 12 make room beside the items.
    EXPECT_EQ(CSize(6 * 16 + nArrow + 12, 3 * 16 + 6), small->GetRegularSize(&m_surface.Dc()));
    EXPECT_TRUE(small->IsSmallIcons());
    // A large item takes a cell 40 wide, its 32 plus 4 on each side, and only one row is shown.
    // The height is therefore 32 + 18 = 50, lower than that of the small gallery with its three
    // rows.
    EXPECT_EQ(CSize(6 * 40 + nArrow + 12, 32 + 18), large->GetRegularSize(&m_surface.Dc()));
    EXPECT_FALSE(large->IsSmallIcons());
}

// One inline layout with its expected numbers. The sizes are those of the area left for the items;
// the control column and the margin are added when the test places the gallery.
struct LayoutCase {
    const char* name;
    CSize sizeItem;
    int nCount;
    int cxItems, cyItems;  // the inner area
    // The last first row is the number of rows minus the number of visible rows, so it is the
    // lowest position the gallery can be scrolled to. Thirty items at six per row make five rows;
    // with three visible the result is 2.
    int nIconsInRow, nVisibleRows, nLastFirstRow;
    bool bUpDisabled, bDownDisabled;
};

// Takes the surface and the table clearing from GalleryTest and adds the parameter, so each layout
// runs as a test of its own with a fresh fixture.
class GalleryLayoutTest : public GalleryTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(GalleryLayoutTest, RowsColumnsAndRowButtons)
{
    const LayoutCase& c = GetParam();
    auto gallery = MakeGallery(c.sizeItem, c.nCount);
    // Must agree with the gallery's own limit between small and large: items up to 24 high have no
    // margin, higher ones have 4. With another value here the inner height would differ from the
    // one named in the case.
    const int nMargin = c.sizeItem.cy <= 24 ? 0 : 4;
    Place(*gallery, m_surface.Dc(), c.cxItems, c.cyItems, nMargin);
    EXPECT_EQ(c.nIconsInRow, gallery->GetIconsInRow());
    EXPECT_EQ(c.nVisibleRows, gallery->GetVisibleRows());
    EXPECT_EQ(c.nLastFirstRow, gallery->GetLastFirstRow());
    // The double negation turns the BOOL into a bool, so that any nonzero value compares equal to
    // true.
    EXPECT_EQ(c.bUpDisabled, !!gallery->FindIcon(Icon::kRowUp)->IsDisabled());
    EXPECT_EQ(c.bDownDisabled, !!gallery->FindIcon(Icon::kRowDown)->IsDisabled());
}

// The cases cover a gallery not filling its page, one with more rows than fit, large items and an
// exact fit. For the large items a cell is 32 + 8 = 40 wide, so 160 holds four; ten items make
// three rows, and with one visible the last first row is 2. The case name becomes part of the test
// name, so it has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Sizes, GalleryLayoutTest,
    ::testing::Values(
        // Fewer items than two rows: the last first row is below 0.
        LayoutCase{"FiveItemsTwoRows", CSize(16, 16), 5, 96, 32, 6, 2, -1, true, true},
        LayoutCase{"ThirtyItemsThreeRows", CSize(16, 16), 30, 96, 48, 6, 3, 2, true, false},
        LayoutCase{"LargeItemsOneRow", CSize(32, 32), 10, 160, 40, 4, 1, 2, true, false},
        LayoutCase{"ExactPage", CSize(20, 20), 12, 80, 60, 4, 3, 0, true, true}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST_F(GalleryTest, ItemsTakeCellsInReadingOrderWithEdgeFlagsAndTheControlColumnInThirds)
{
    // An area of 96 x 48 shows six columns and three rows, which is items 0 to 17 of the thirty.
    // The checks pick a corner (0), the end of a row (5), a cell with neighbours on all sides (7)
    // and the last one shown (17).
    auto gallery = MakeGallery(CSize(16, 16), 30);
    Place(*gallery, m_surface.Dc(), 96, 48, 0);
    const CRect rect = gallery->GetRect();
    const int cxControl = gallery->GetMenuArrowWidth() + 6;

    Icon* pFirst = gallery->FindIcon(0);
    Icon* pSixth = gallery->FindIcon(5);
    Icon* pEighth = gallery->FindIcon(7);
    Icon* pLastShown = gallery->FindIcon(17);
    EXPECT_EQ(CRect(2, 0, 18, 16), pFirst->m_rect);
    // Item 7 is in row 1, column 1: one cell of 16 to the right of the 2-pixel inset and one cell
    // down.
    EXPECT_EQ(CRect(2 + 16, 16, 2 + 32, 32), pEighth->m_rect);
    EXPECT_TRUE(pFirst->IsFirstInRow() && pFirst->IsFirstInColumn());
    EXPECT_TRUE(pSixth->IsLastInRow() && !pSixth->IsFirstInRow());
    EXPECT_TRUE(pLastShown->IsLastInColumn() && pLastShown->IsLastInRow());
    EXPECT_FALSE(pEighth->IsFirstInColumn() || pEighth->IsLastInColumn());
    // Item 18 would start the fourth row. An item out of view has an empty rectangle, and other
    // tests here rely on that to tell whether an item is shown.
    EXPECT_TRUE(gallery->FindIcon(18)->m_rect.IsRectEmpty());

    CRect column = rect;
    column.DeflateRect(1, 3);
    // With a height of 48 the column runs from 3 to 45, so each third is 14: row up 3 to 17, row
    // down 17 to 31, menu 31 to 45.
    const int cyThird = column.Height() / 3;
    const CRect up = gallery->FindIcon(Icon::kRowUp)->m_rect;
    const CRect down = gallery->FindIcon(Icon::kRowDown)->m_rect;
    const CRect menu = gallery->FindIcon(Icon::kMenu)->m_rect;
    EXPECT_EQ(CRect(column.right - 2 - cxControl, column.top, column.right - 2, column.top + cyThird), up);
    EXPECT_EQ(CRect(up.left, up.bottom, up.right, up.bottom + cyThird), down);
    // The menu icon ends at the bottom of the column and not at a third of it, so it takes the
    // pixels left over when the height does not divide by three.
    EXPECT_EQ(CRect(up.left, down.bottom, up.right, column.bottom), menu);
}

TEST_F(GalleryTest, AnItemSizeWithAZeroSideShowsTheGalleryAsAButton)
{
    // Each side is tried alone and then both together, as one zero side is enough to leave no
    // cells to lay out. The row and column counts must then be 0, and a hit anywhere inside must
    // answer the gallery itself and not an icon.
    for (CSize size : {CSize(0, 16), CSize(16, 0), CSize(0, 0)}) {
        CSizedGallery gallery(size, 8);
        EXPECT_TRUE(gallery.IsButtonMode()) << size.cx << "x" << size.cy;
        gallery.GetRegularSize(&m_surface.Dc());
        gallery.SetRect(CRect(0, 0, 120, 60));
        gallery.OnAfterChangeRect(&m_surface.Dc());
        EXPECT_EQ(0, gallery.GetIconsInRow());
        EXPECT_EQ(0, gallery.GetVisibleRows());
        EXPECT_EQ(&gallery, gallery.HitTest(CPoint(10, 10)));
    }
}

TEST_F(GalleryTest, AGalleryWithoutItemsIsAPlainButtonWithoutDropDown)
{
    // Without items there is nothing to list, so the gallery neither has a menu nor draws the
    // parts of a gallery. The single fill counted below is that of its own button face.
    auto gallery = MakeGallery(CSize(16, 16), 0);
    EXPECT_TRUE(gallery->IsButtonMode());
    EXPECT_FALSE(gallery->HasMenu());
    uitest::RecordingManagerScope manager;
    gallery->SetRect(CRect(0, 0, 60, 60));
    gallery->OnAfterChangeRect(&m_surface.Dc());
    gallery->OnDraw(&m_surface.Dc());
    EXPECT_EQ(0, manager->Count("DrawRibbonPaletteButtonBorder"));
    EXPECT_EQ(0, manager->Count("DrawRibbonPaletteIcon"));
    EXPECT_EQ(1, manager->Count("FillRibbonButton"));
}

TEST_F(GalleryTest, ExtraReductionTakesLargeItemsFromSixToThreeThenCollapses)
{
    auto gallery = MakeGallery(CSize(32, 32), 20);
    gallery->SetInitialMode();
    gallery->GetRegularSize(&m_surface.Dc());
    EXPECT_EQ(6, gallery->GetIconsInRibbonRow());
    // Each step takes one column away, down to three. HasExtraReduction still answers true at
    // three because the collapse into a button is one more step; only after it is there nothing
    // left to give up.
    for (int nExpected : {5, 4, 3}) {
        ASSERT_TRUE(gallery->HasExtraReduction());
        gallery->ApplyExtraReduction();
        EXPECT_EQ(nExpected, gallery->GetIconsInRibbonRow());
        EXPECT_FALSE(gallery->IsButtonMode());
    }
    ASSERT_TRUE(gallery->HasExtraReduction());
    gallery->ApplyExtraReduction();
    EXPECT_TRUE(gallery->IsCollapsed());
    EXPECT_TRUE(gallery->IsButtonMode());
    EXPECT_FALSE(gallery->HasExtraReduction());

    // A new layout pass starts again at six.
    gallery->SetInitialMode();
    // SetInitialMode and the new measurement have to undo both results of the reduction, the
    // column count and the collapsed state. Otherwise a ribbon made wide again would keep its
    // narrow gallery.
    gallery->GetRegularSize(&m_surface.Dc());
    EXPECT_EQ(6, gallery->GetIconsInRibbonRow());
    EXPECT_FALSE(gallery->IsCollapsed());
}

TEST_F(GalleryTest, InTheMenuBarOfASinglePanelLargeItemsStartAtThree)
{
    // The bar is only needed as the gallery's parent here. The link is taken away again at the end
    // of the test, while both objects still exist.
    CZUDPRibbonPanelMenuBar bar;
    auto gallery = MakeGallery(CSize(32, 32), 20);
    gallery->SetParentMenuBar(&bar);
    gallery->SetInitialMode();
    gallery->GetRegularSize(&m_surface.Dc());
    EXPECT_EQ(3, gallery->GetIconsInRibbonRow());
    gallery->SetParentMenuBar(nullptr);
}

// ---------------------------------------------------------------------------
// Scrolling, selection and tooltips

TEST_F(GalleryTest, RowButtonsMoveWithinTheRowsAndRepeat)
{
    // Six items per row make five rows, of which two are visible, so the first visible row can go
    // from 0 to 3.
    auto gallery = MakeGallery(CSize(16, 16), 30);
    Place(*gallery, m_surface.Dc(), 96, 32, 0);
    ASSERT_EQ(3, gallery->GetLastFirstRow());
    Icon* pUp = gallery->FindIcon(Icon::kRowUp);
    Icon* pDown = gallery->FindIcon(Icon::kRowDown);

    int nPeriod = 100;
    EXPECT_TRUE(pDown->WantsAutoRepeat(nPeriod));
    EXPECT_FALSE(gallery->FindIcon(Icon::kMenu)->WantsAutoRepeat(nPeriod));
    // Five repeats for three rows of travel: the last two must change nothing. At the end the down
    // button is disabled and the up button enabled.
    for (int i = 0; i < 5; ++i)
        pDown->OnAutoRepeat();
    EXPECT_EQ(3, gallery->GetFirstVisibleRow());
    EXPECT_TRUE(pDown->IsDisabled());
    EXPECT_FALSE(pUp->IsDisabled());
    // Row 3 starts with item 3 * 6 = 18, which now stands in the cell that item 0 had before the
    // scrolling.
    EXPECT_EQ(CRect(2, 0, 18, 16), gallery->FindIcon(18)->m_rect);
    // A disabled row button does not repeat.
    gallery->OnClickIcon(pUp);
    // The click has moved the first row from 3 to 2. The flag is set by hand, because at row 2 the
    // button would be enabled and the repeat would go on to row 1.
    pUp->m_bIsDisabled = TRUE;
    pUp->OnAutoRepeat();
    EXPECT_EQ(2, gallery->GetFirstVisibleRow());
    pUp->m_bIsDisabled = FALSE;
    // Four clicks from row 2 run past the top, so this covers the lower limit as the repeats above
    // cover the upper one.
    for (int i = 0; i < 4; ++i)
        gallery->OnClickIcon(pUp);
    EXPECT_EQ(0, gallery->GetFirstVisibleRow());
}

TEST_F(GalleryTest, SelectingAnItemOutOfViewBringsItsRowInAndIsSharedById)
{
    // Two galleries with one id stand for two copies of the same control. Only the first is
    // placed, since the second is needed just for its selection and its icons.
    auto gallery = MakeGallery(CSize(16, 16), 30, 4300);
    auto twin = MakeGallery(CSize(16, 16), 30, 4300);
    Place(*gallery, m_surface.Dc(), 96, 32, 0);
    // -1 is the answer for an id without a recorded item. It cannot be confused with an item,
    // whose index starts at 0.
    EXPECT_EQ(-1, CZUDPRibbonPaletteButton::GetLastSelectedItem(4300));

    gallery->OnClickIcon(gallery->FindIcon(20));
    // Item 20 is in row 20 / 6 = 3, out of view while rows 0 and 1 are shown. Row 3 is also the
    // last first row, so the item ends up in the top row.
    EXPECT_EQ(3, gallery->GetFirstVisibleRow());
    EXPECT_FALSE(gallery->FindIcon(20)->m_rect.IsRectEmpty());
    EXPECT_TRUE(gallery->FindIcon(20)->IsChecked());
    EXPECT_FALSE(gallery->FindIcon(0)->IsChecked());
    EXPECT_EQ(20, gallery->GetSelectedItem());
    EXPECT_EQ(20, CZUDPRibbonPaletteButton::GetLastSelectedItem(4300));
    EXPECT_EQ(-1, CZUDPRibbonPaletteButton::GetLastSelectedItem(4301));

    // The other copy takes the recorded item.
    twin->SelectItem(CZUDPRibbonPaletteButton::GetLastSelectedItem(4300));
    // The twin has no icons when the item is selected. The selection is kept as an index, so the
    // icons built afterwards must come up with the right one checked.
    twin->CreateIcons();
    EXPECT_TRUE(twin->FindIcon(20)->IsChecked());

    // An item id keys the table instead of the gallery's id.
    twin->SetItemID(4400);
    // From here the twin records under 4400, and the entry of 4300 has to stay at 20. Without a
    // separate key, a gallery sending its items under another id would overwrite the selection of
    // its namesake.
    twin->SelectItem(7);
    EXPECT_EQ(7, CZUDPRibbonPaletteButton::GetLastSelectedItem(4400));
    EXPECT_EQ(20, CZUDPRibbonPaletteButton::GetLastSelectedItem(4300));

    // Removing the items also drops the recorded selection of the id; an index into items that are
    // gone would be applied to whatever list is built next.
    gallery->RemoveAll();
    EXPECT_EQ(-1, CZUDPRibbonPaletteButton::GetLastSelectedItem(4300));
    EXPECT_EQ(0, gallery->GetItemCount());
}

TEST_F(GalleryTest, APendingItemNotificationAnswersTheItemIdOnce)
{
    // Reading the id uses up the pending state: the first GetID answers the item id and the second
    // the gallery's own again. A stray GetID between setting the flag and sending the command
    // would therefore make the command go out with the wrong id.
    auto gallery = MakeGallery(CSize(16, 16), 4, 4300);
    gallery->SetItemID(4400);
    EXPECT_EQ(4300u, gallery->GetID());
    gallery->SetItemNotifyPending(TRUE);
    EXPECT_EQ(4400u, gallery->GetID());
    EXPECT_EQ(4300u, gallery->GetID());
}

// The state of the rows and the text expected for it. The rows in the text count from 1, those in
// the fields from 0.
struct TipCase {
    int nVisibleRows, nFirstVisibleRow, nLastFirstRow;
    const char* expected;
};

TEST_F(GalleryTest, RowButtonTooltipsCountTheRows)
{
    // The total is the visible rows plus the last first row: 1 + 4 = 5 and 2 + 4 = 6. With a last
    // first row of -1 that sum would be 0 or 1, less than what is on screen, so the total must not
    // fall below the rows shown.
    const TipCase cases[] = {
        {1, 1, 4, "Row 2 of 5"},
        {2, 1, 4, "Row 2-3 of 6"},
        // Fewer items than a page: the rows shown, never "of 0".
        {1, 0, -1, "Row 1 of 1"},
        {2, 0, -1, "Row 1-2 of 2"},
    };
    auto gallery = MakeGallery(CSize(16, 16), 30);
    gallery->CreateIcons();
    for (const TipCase& c : cases) {
        // The three fields are written directly, with no placing in between, because a layout
        // would compute them again and overwrite the case.
        gallery->m_nVisibleRows = c.nVisibleRows;
        gallery->m_nFirstVisibleRow = c.nFirstVisibleRow;
        gallery->m_nLastFirstRow = c.nLastFirstRow;
        EXPECT_STREQ(c.expected, (LPCTSTR)gallery->FindIcon(Icon::kRowUp)->GetToolTipText());
        EXPECT_STREQ(c.expected, (LPCTSTR)gallery->FindIcon(Icon::kRowDown)->GetToolTipText());
    }
    EXPECT_STREQ("More", (LPCTSTR)gallery->FindIcon(Icon::kMenu)->GetToolTipText());
    gallery->SetItemToolTip(3, "Heading 1");
    EXPECT_STREQ("Heading 1", (LPCTSTR)gallery->FindIcon(3)->GetToolTipText());
    // An item that was given no text answers an empty string, not the text of the gallery or of a
    // neighbour.
    EXPECT_STREQ("", (LPCTSTR)gallery->FindIcon(4)->GetToolTipText());
}

TEST_F(GalleryTest, AccessibilityOfTheIcons)
{
    auto gallery = MakeGallery(CSize(16, 16), 30);
    // Two visible rows of five are set up here; the value of the row button checked at the end,
    // Row 1-2 of 5, comes from this placing.
    Place(*gallery, m_surface.Dc(), 96, 32, 0);
    gallery->SetItemToolTip(1, "Title");
    gallery->SelectItem(1);

    // One object serves three calls in a row, so each call has to set every field checked after
    // it; a value left from the icon before would fail the comparison.
    CZUDPAccessibleInfo info;
    ASSERT_TRUE(gallery->FindIcon(1)->FillAccessibilityData(nullptr, info));
    EXPECT_STREQ("Title", (LPCTSTR)info.m_strName);
    EXPECT_EQ(ROLE_SYSTEM_LISTITEM, info.m_nRole);
    // The checked state is there because item 1 was selected above. An item reports what it is in
    // a list, while the menu icon speaks for the whole gallery: it takes the gallery's text as its
    // name and its own tooltip as the value.
    EXPECT_EQ(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_CHECKED, info.m_nState);
    EXPECT_STREQ("DoubleClick", (LPCTSTR)info.m_strDefaultAction);

    ASSERT_TRUE(gallery->FindIcon(Icon::kMenu)->FillAccessibilityData(nullptr, info));
    EXPECT_STREQ("Styles", (LPCTSTR)info.m_strName);
    EXPECT_STREQ("More", (LPCTSTR)info.m_strValue);
    EXPECT_EQ(ROLE_SYSTEM_BUTTONDROPDOWNGRID, info.m_nRole);
    EXPECT_EQ(STATE_SYSTEM_HASPOPUP, info.m_nState);
    EXPECT_STREQ("Open", (LPCTSTR)info.m_strDefaultAction);

    ASSERT_TRUE(gallery->FindIcon(Icon::kRowDown)->FillAccessibilityData(nullptr, info));
    EXPECT_STREQ("Row Down", (LPCTSTR)info.m_strName);
    EXPECT_STREQ("Row 1-2 of 5", (LPCTSTR)info.m_strValue);
}

TEST_F(GalleryTest, KeyTipSitsUnderTheMenuIcon)
{
    auto gallery = MakeGallery(CSize(16, 16), 30);
    gallery->SetKeys("S");
    Place(*gallery, m_surface.Dc(), 96, 48, 0);
    const CSize sizeTip = gallery->GetKeyTipSize(&m_surface.Dc());
    const CRect menu = gallery->FindIcon(Icon::kMenu)->m_rect;
    const CRect tip = gallery->GetKeyTipRect(&m_surface.Dc(), FALSE);
    // The tip's left edge is at the centre of the menu icon and its top 3 pixels above the icon's
    // bottom, so the two overlap slightly.
    EXPECT_EQ(CRect(CPoint(menu.CenterPoint().x, menu.bottom - 3), sizeTip), tip);
    // A gallery without a rectangle is not on screen, so its key tip must have no place either.
    gallery->SetRect(CRect());
    EXPECT_TRUE(gallery->GetKeyTipRect(&m_surface.Dc(), FALSE).IsRectEmpty());
}

// ---------------------------------------------------------------------------
// Drawing

TEST_F(GalleryTest, InlineGalleryDrawsItsImagesBetweenFramesAndTheThreeControls)
{
    uitest::RecordingManagerScope manager;
    CZUDPToolBarImages strip;
    // The gallery takes its item count from the strip: twelve images of 16 pixels give twelve
    // items. The area of six by two cells shows all of them, so the counts below are complete
    // without scrolling.
    FillStrip(strip, 16, 12);
    CZUDPRibbonPaletteButton gallery(4500, "Shapes", -1, -1, strip);
    ASSERT_EQ(12, gallery.GetItemCount());
    Place(gallery, m_surface.Dc(), 6 * 16, 2 * 16, 0);
    gallery.OnDraw(&m_surface.Dc());

    EXPECT_EQ(1, manager->Count("DrawRibbonPaletteButtonBorder"));
    EXPECT_EQ(3, manager->Count("DrawRibbonPaletteIcon"));
    EXPECT_EQ(12, ItemCalls(*manager, gallery, "FillRibbonButton"));
    EXPECT_EQ(12, ItemCalls(*manager, gallery, "DrawRibbonButtonBorder"));
    // Image i in the cell of item i (its inner part, off the frame).
    for (int i : {0, 5, 11}) {
        // The point 8, 8 is the middle of a 16-pixel cell. The items tried are the first, the last
        // of the first row and the last of all, so a wrong offset in either direction picks up
        // another image's colour.
        const CRect cell = gallery.FindIcon(i)->m_rect;
        EXPECT_EQ(StripColor(i), m_surface.Pixel(cell.left + 8, cell.top + 8)) << i;
    }

    // A disabled gallery draws no items.
    manager->Clear();
    // Only the items depend on this flag: their fills drop to 0 while the frame's three controls
    // are drawn as before. The log was cleared first so that the earlier pass does not count.
    gallery.m_bIsDisabled = TRUE;
    gallery.OnDraw(&m_surface.Dc());
    EXPECT_EQ(0, ItemCalls(*manager, gallery, "FillRibbonButton"));
    EXPECT_EQ(3, manager->Count("DrawRibbonPaletteIcon"));
}

// ---------------------------------------------------------------------------
// The drop-down layout in a panel

class GalleryPanelTest : public GalleryTest {
protected:
    // A panel hosting the gallery with copies of what it lists, like the
    // drop-down's bar builds it.
    void Fill(CZUDPRibbonPaletteButton& gallery)
    {
        // The caller must have created the panel before this. Measuring comes first, then the
        // gallery lists what its drop-down shows, and each entry is copied into the panel in the
        // order of the list.
        gallery.GetRegularSize(&m_surface.Dc());
        CZUDPRibbonElementArray items;
        gallery.GetMenuItems(items);
        for (INT_PTR i = 0; i < items.GetSize(); ++i) {
            // The copy is made from the runtime class, so a caption becomes a label, a menu item a
            // button and an item an icon without this code knowing the types. The link to the
            // source element leads from the copy back to the gallery's own element.
            CZUDPBaseRibbonElement* pCopy =
                DYNAMIC_DOWNCAST(CZUDPBaseRibbonElement, items[i]->GetRuntimeClass()->CreateObject());
            // An assertion in a helper leaves only the helper, not the test. The element count
            // that the tests assert after filling stops them if the panel came out incomplete.
            ASSERT_NE(nullptr, pCopy);
            pCopy->CopyFrom(*items[i]);
            pCopy->SetSourceElement(items[i]);
            m_panel->Add(pCopy);
        }
    }
    std::unique_ptr<CZUDPRibbonPanel> m_panel;
};

TEST_F(GalleryPanelTest, CaptionsMenuItemsAboveAndBelowAndTheSizingPass)
{
    // The gallery starts with no items and gets them from its groups, 3 + 7 = 10. The third
    // argument of AddSubItem decides the place: TRUE above the items, FALSE below them.
    auto gallery = MakeGallery(CSize(20, 20), 0);
    gallery->AddGroup("Recent", 3);
    gallery->AddGroup("All", 7);
    auto* pAbove = new CZUDPRibbonButton(4601, "Above");
    auto* pBelow = new CZUDPRibbonButton(4602, "Below");
    gallery->AddSubItem(pAbove, -1, TRUE);
    gallery->AddSubItem(pBelow, -1, FALSE);
    ASSERT_EQ(10, gallery->GetItemCount());
    m_panel = std::make_unique<CZUDPRibbonPanel>(gallery.get());
    Fill(*gallery);
    // Two menu items, two captions and ten items; no control icons.
    ASSERT_EQ(14, m_panel->GetElementCount());

    // A sizing pass of a popup that cannot be resized: no scroll bar width.
    m_panel->LayOutAsGallery(&m_surface.Dc(), CRect(0, 0, 80, 0));
    const CRect top = m_panel->m_rectGalleryTop;
    const CRect bottom = m_panel->m_rectGalleryBottom;
    ASSERT_FALSE(top.IsRectEmpty());
    ASSERT_FALSE(bottom.IsRectEmpty());
    // Both menu items come first in the panel, wherever they are shown. So element 2 is the first
    // caption, 3 to 5 its items, 6 the second caption and 7 to 13 its items; element 11 is the
    // fifth of the second group.
    CZUDPBaseRibbonElement* pCaption1 = m_panel->GetElement(2);
    CZUDPBaseRibbonElement* pFirstItem = m_panel->GetElement(3);
    CZUDPBaseRibbonElement* pCaption2 = m_panel->GetElement(6);
    CZUDPBaseRibbonElement* pFifthItem = m_panel->GetElement(11);
    ASSERT_TRUE(pCaption1->IsKindOf(RUNTIME_CLASS(CZUDPRibbonLabel)));
    ASSERT_TRUE(pCaption2->IsKindOf(RUNTIME_CLASS(CZUDPRibbonLabel)));
    // The three leading spaces are added to the group's name for display and are not part of the
    // name given to AddGroup.
    EXPECT_STREQ("   Recent", (LPCTSTR)pCaption1->GetText());
    EXPECT_EQ(top.bottom, pCaption1->m_rect.top);
    EXPECT_EQ(CRect(0, pCaption1->m_rect.bottom, 20, pCaption1->m_rect.bottom + 20), pFirstItem->m_rect);
    // The second caption starts a new row one pixel below the first group.
    EXPECT_EQ(pFirstItem->m_rect.bottom + 1, pCaption2->m_rect.top);
    // Four items per 80-pixel row: the fifth of the second group wraps.
    EXPECT_EQ(0, pFifthItem->m_rect.left);
    EXPECT_EQ(pCaption2->m_rect.bottom + 20, pFifthItem->m_rect.top);
    // The last element is the last item of the second group. The area of the lower menu item
    // starts 4 pixels below it.
    EXPECT_EQ(bottom.top, m_panel->GetElement(m_panel->GetElementCount() - 1)->m_rect.bottom + 4);
    EXPECT_LT(m_panel->m_rect.bottom, 32676);
    EXPECT_EQ(80, m_panel->m_rect.Width());
}

TEST_F(GalleryPanelTest, EdgeFlagsAndScrollingOfFiveHundredItemsDrawnInOnePass)
{
    // The recording manager must be in place before anything is drawn, so that the count of 500
    // fills covers the whole pass.
    uitest::RecordingManagerScope manager;
    CZUDPToolBarImages strip;
    FillStrip(strip, 16, 500);
    CZUDPRibbonPaletteButton gallery(4700, "Many", -1, -1, strip);
    gallery.GetRegularSize(&m_surface.Dc());
    m_panel = std::make_unique<CZUDPRibbonPanel>(&gallery);
    Fill(gallery);
    ASSERT_EQ(500, m_panel->GetElementCount());
    m_panel->LayOutAsGallery(&m_surface.Dc(), CRect(0, 0, 160, 0));
    // Ten per row, fifty rows.
    const CRect last = m_panel->GetElement(499)->m_rect;
    // Item 499 is in row 49, column 9: left 9 * 16 = 144, top 49 * 16 = 784. It shows that no
    // rounding or limit creeps in over many rows.
    EXPECT_EQ(CRect(144, 49 * 16, 160, 50 * 16), last);

    auto* p0 = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, m_panel->GetElement(0));
    auto* p9 = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, m_panel->GetElement(9));
    auto* p15 = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, m_panel->GetElement(15));
    auto* p499 = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, m_panel->GetElement(499));
    EXPECT_TRUE(p0->IsFirstInRow() && p0->IsFirstInColumn() && !p0->IsLastInRow());
    EXPECT_TRUE(p9->IsLastInRow() && !p9->IsFirstInRow());
    // Item 15 is in row 1, column 5, with neighbours on all four sides, so no edge flag may be set
    // on it.
    EXPECT_FALSE(p15->IsFirstInRow() || p15->IsLastInRow() || p15->IsFirstInColumn() || p15->IsLastInColumn());
    EXPECT_TRUE(p499->IsLastInColumn() && p499->IsLastInRow());

    // The items are 50 * 16 = 800 high, so a canvas of 820 holds them all and nothing is left out
    // as invisible.
    Surface canvas(200, 820);
    m_panel->Draw(&canvas.Dc());
    EXPECT_EQ(500, manager->Count("FillRibbonButton"));
    for (int i : {0, 9, 250, 499}) {
        const CRect cell = m_panel->GetElement(i)->m_rect;
        EXPECT_EQ(StripColor(i), canvas.Pixel(cell.left + 8, cell.top + 8)) << i;
    }

    // Scrolling moves the items and keeps the offset; absolute goes back.
    m_panel->ScrollGallery(-32);
    // The signs are opposite: moving the items up by 32 makes the offset +32, and item 0 stands at
    // -32. With FALSE as the second argument the value is a position and not a distance.
    EXPECT_EQ(32, m_panel->m_nGalleryOffset);
    EXPECT_EQ(-32, m_panel->GetElement(0)->m_rect.top);
    m_panel->ScrollGallery(0, FALSE);
    EXPECT_EQ(0, m_panel->m_nGalleryOffset);
    EXPECT_EQ(0, m_panel->GetElement(0)->m_rect.top);
}

TEST_F(GalleryPanelTest, TheNaturalSizeHoldsOneItemBesideTheScrollBar)
{
    auto gallery = MakeGallery(CSize(20, 20), 6);
    m_panel = std::make_unique<CZUDPRibbonPanel>(gallery.get());
    Fill(*gallery);
    const CSize size = m_panel->CalcGalleryMenuSize();
    // The width is one item plus the system's scroll bar and the height one item, however many
    // items there are. This is the least the drop-down can shrink to and still show something; a
    // panel without a gallery answers -1, -1 instead.
    EXPECT_EQ(CSize(::GetSystemMetrics(SM_CXVSCROLL) + 20, 20), size);
    CZUDPRibbonPanel plain("Plain");
    EXPECT_EQ(CSize(-1, -1), plain.CalcGalleryMenuSize());
}

} // namespace

namespace {

// ---------------------------------------------------------------------------
// The drop-down as a window

class GalleryDropDownTest : public RibbonTest {
protected:
    // The base comes first because it sets up the windows the tests use. The table is cleared as
    // in GalleryTest, from which this class does not inherit.
    void SetUp() override
    {
        RibbonTest::SetUp();
        CZUDPRibbonPaletteButton::ClearSelectionTable();
    }
    void TearDown() override
    {
        // The test may never have made a gallery here, hence the check. The order matters: close
        // the drop-down, let its pending messages run, delete the gallery, and only then let the
        // base take down the ribbon that the gallery names as its parent.
        if (m_gallery != nullptr)
            m_gallery->ClosePopupMenu();
        Pump();
        m_gallery.reset();
        CZUDPRibbonPaletteButton::ClearSelectionTable();
        RibbonTest::TearDown();
    }
    // An inline gallery of 16 x 16 items on the ribbon, two rows of six.
    void MakeInline(int nCount, UINT nID = 4800)
    {
        // Assigning replaces the gallery of an earlier call, so a test that calls this in a loop
        // first closes the drop-down and pumps. The ribbon has to be the parent before anything
        // opens, as positions and commands go through it. The surface is only for measuring and
        // may go away on return.
        m_gallery = MakeGallery(CSize(16, 16), nCount, nID);
        m_gallery->SetParentWnd(&m_ribbon);
        Surface surface(50, 50);
        m_gallery->GetRegularSize(&surface.Dc());
        const int cxControl = m_gallery->GetMenuArrowWidth() + 6;
        m_gallery->SetRect(CRect(20, 10, 20 + 96 + cxControl, 10 + 32));
        m_gallery->OnAfterChangeRect(&surface.Dc());
    }
    CZUDPRibbonPanelMenu* Open()
    {
        m_gallery->OpenMenu();
        // The drop-down belongs to a different element in each mode: to the gallery itself when it
        // is a plain button, to its menu icon when the rows are inline. The result is null if
        // nothing opened, so callers assert it.
        CZUDPBaseRibbonElement* pOwner = m_gallery->IsButtonMode()
                                             ? static_cast<CZUDPBaseRibbonElement*>(m_gallery.get())
                                             : m_gallery->FindIcon(CZUDPRibbonPaletteIcon::kMenu);
        auto* pPopup = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenu, pOwner->GetDroppedDownMenu());
        if (pPopup != nullptr)
            m_opened.push_back(pPopup->GetSafeHwnd());
        return pPopup;
    }
    // The copy of an item in the drop-down's panel.
    static CZUDPRibbonPaletteIcon* CopyOf(CZUDPRibbonPanelMenu& popup, int nItem)
    {
        // Looks for the item index and not the position in the panel, because captions and menu
        // items shift the positions. Null means that the panel has no icon with that index, which
        // the tests also use to show that control icons are not copied.
        CZUDPRibbonPanel* pPanel = popup.GetPanelMenuBar().m_pPanel;
        for (int i = 0; pPanel != nullptr && i < pPanel->GetElementCount(); ++i) {
            auto* pIcon = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, pPanel->GetElement(i));
            if (pIcon != nullptr && pIcon->GetIndex() == nItem)
                return pIcon;
        }
        return nullptr;
    }
    // Stays null in a test that puts its gallery on a ribbon panel instead of here.
    std::unique_ptr<CZUDPRibbonPaletteButton> m_gallery;
};

TEST_F(GalleryDropDownTest, OpensOverTheInlineGalleryAskingForTenSmallItemsPerRow)
{
    MakeInline(30);
    CZUDPRibbonPanelMenu* pPopup = Open();
    ASSERT_NE(nullptr, pPopup);
    // Ten items of 16 give 160, although the inline gallery shows only six per row.
    EXPECT_EQ(10 * 16, pPopup->GetPanelMenuBar().m_nForcedWidth);
    CRect rectPopup;
    pPopup->GetWindowRect(&rectPopup);
    // The gallery is at 20, 10 in the ribbon. The drop-down opens at the same left edge and 3
    // pixels below the top, so it covers the inline rows instead of hanging under them.
    CPoint ptGallery(20, 10 + 3);
    m_ribbon.ClientToScreen(&ptGallery);
    EXPECT_EQ(ptGallery.y, rectPopup.top);
    EXPECT_EQ(ptGallery.x, rectPopup.left);
    // The drop-down holds the thirty items and no control icons.
    EXPECT_NE(nullptr, CopyOf(*pPopup, 29));
    EXPECT_EQ(nullptr, CopyOf(*pPopup, CZUDPRibbonPaletteIcon::kMenu));
}

TEST_F(GalleryDropDownTest, AnItemPickedInTheDropDownScrollsTheInlineRowsAndSendsTheItemIdOnce)
{
    MakeInline(30);
    m_gallery->SetItemID(4801);
    CZUDPRibbonPanelMenu* pPopup = Open();
    ASSERT_NE(nullptr, pPopup);
    // The handle is taken before the click, because the click closes the drop-down and neither the
    // popup nor the copy may be used afterwards.
    const HWND hPopup = pPopup->GetSafeHwnd();
    CZUDPRibbonPaletteIcon* pCopy = CopyOf(*pPopup, 20);
    ASSERT_NE(nullptr, pCopy);
    pCopy->OnClick(pCopy->m_rect.TopLeft());
    Pump();
    EXPECT_FALSE(::IsWindow(hPopup));
    ASSERT_EQ(1, m_frame.Count(WM_COMMAND));
    EXPECT_EQ(4801u, LOWORD(m_frame.Last(WM_COMMAND)->wParam));
    EXPECT_EQ(20, m_gallery->GetSelectedItem());
    // Picking a copy has to reach the gallery behind it: item 20 is in row 3 at six per row, so
    // the inline rows scroll there as well.
    EXPECT_EQ(3, m_gallery->GetFirstVisibleRow());
    EXPECT_EQ(20, CZUDPRibbonPaletteButton::GetLastSelectedItem(4801));
    // The flag went with the command: the gallery answers its own id.
    EXPECT_EQ(4800u, m_gallery->GetID());
}

TEST_F(GalleryDropDownTest, AnInlineItemWithoutAMenuBarSendsTheCommandAtOnce)
{
    MakeInline(12);
    // No drop-down is open here, so there is no menu to close before the command. With no item id
    // set, the command carries the gallery's own id.
    CZUDPRibbonPaletteIcon* pItem = m_gallery->FindIcon(4);
    pItem->OnClick(pItem->m_rect.TopLeft());
    Pump();
    ASSERT_EQ(1, m_frame.Count(WM_COMMAND));
    EXPECT_EQ(4800u, LOWORD(m_frame.Last(WM_COMMAND)->wParam));
    EXPECT_EQ(4, m_gallery->GetSelectedItem());
}

TEST_F(GalleryDropDownTest, ScrollCodesMoveTheItemsWithinTheRange)
{
    // Two thousand items make the list much higher than any page, so that every code in the table
    // has room to move.
    MakeInline(2000);
    CZUDPRibbonPanelMenu* pPopup = Open();
    ASSERT_NE(nullptr, pPopup);
    CZUDPRibbonPanelMenuBar& bar = pPopup->GetPanelMenuBar();
    const HWND hScroll = bar.m_wndGalleryScrollBar.GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(hScroll));
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    ASSERT_TRUE(::GetScrollInfo(hScroll, SB_CTL, &si));
    // The steps below need some travel. The largest position and the page size are read from the
    // scroll bar, since they depend on how much of the drop-down fits the screen.
    ASSERT_GT(si.nMax - (int)si.nPage, 32);
    const int nMaxPos = si.nMax - (int)si.nPage;
    const int nPage = (int)si.nPage;

    struct Step {
        UINT nCode;
        int nPos;
        int nExpected;
    };
    // The steps build on each other: each starts from the offset the one before left. Page down,
    // for example, starts at 16 and so arrives at 16 + nPage.
    const Step steps[] = {
        {SB_LINEUP, 0, 0},            // already at the top
        {SB_LINEDOWN, 0, 16},         // one row of items
        {SB_PAGEDOWN, 0, 16 + nPage},
        {SB_BOTTOM, 0, nMaxPos},
        {SB_LINEDOWN, 0, nMaxPos},    // clamped at the end
        {SB_THUMBTRACK, 40, 40},
        {SB_THUMBPOSITION, 1000000, nMaxPos},
        {SB_ENDSCROLL, 0, nMaxPos},   // ignored
        {SB_TOP, 0, 0},
    };
    CZUDPRibbonPanel* pPanel = bar.m_pPanel;
    ASSERT_NE(nullptr, pPanel);
    for (const Step& step : steps) {
        // The message has room for 16 bits of position only, so 1000000 arrives as 1000000 - 15 *
        // 65536 = 16960. At ten per row the 2000 items are about 3200 pixels high, so that is
        // still past the end and tests the limit. The position matters only for the two thumb
        // codes.
        bar.SendMessage(WM_VSCROLL, MAKEWPARAM(step.nCode, step.nPos), (LPARAM)hScroll);
        EXPECT_EQ(step.nExpected, pPanel->m_nGalleryOffset) << step.nCode;
        EXPECT_EQ(step.nExpected, ::GetScrollPos(hScroll, SB_CTL)) << step.nCode;
    }
}

// A drop-down whose items run far past what a scroll message's 16-bit
// position holds: dragging the thumb moves the items to the 32-bit
// position the scroll bar tracks.
TEST_F(GalleryDropDownTest, DraggingTheThumbFollowsPositionsBeyondSixteenBits)
{
    uitest::RecordingManagerScope manager;
    // Makes the scroll bar a custom one that handles the mouse itself, which the drag further down
    // depends on. The answer must be set before the drop-down is created.
    manager->answers["UsesCustomScrollBars"] = TRUE;
    // Items 1000 pixels high give a range of several times 65536 with a moderate number of items.
    // The steps after this repeat those of MakeInline, which can only build the plain gallery.
    m_gallery = std::make_unique<CSizedGallery>(CSize(16, 1000), 1200);
    m_gallery->SetParentWnd(&m_ribbon);
    Surface surface(50, 50);
    m_gallery->GetRegularSize(&surface.Dc());
    const int cxControl = m_gallery->GetMenuArrowWidth() + 6;
    m_gallery->SetRect(CRect(20, 10, 20 + 96 + cxControl, 10 + 32));
    m_gallery->OnAfterChangeRect(&surface.Dc());
    CZUDPRibbonPanelMenu* pPopup = Open();
    ASSERT_NE(nullptr, pPopup);
    CZUDPRibbonPanelMenuBar& bar = pPopup->GetPanelMenuBar();
    CZUDPScrollBar& scroll = bar.m_wndGalleryScrollBar;
    ASSERT_TRUE(::IsWindow(scroll.GetSafeHwnd()));
    ASSERT_TRUE(scroll.IsCustom());
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    ASSERT_TRUE(::GetScrollInfo(scroll.GetSafeHwnd(), SB_CTL, &si));
    // The first drag goes down by a third of the bar's height. With a range above 3 * 65536 =
    // 196608, a third of it is already beyond 65535, so both drags land where 16 bits would wrap.
    ASSERT_GT(si.nMax - (int)si.nPage, 3 * 65536);

    CRect rectClient;
    scroll.GetClientRect(&rectClient);
    const CRect rectThumb = scroll.ThumbRect(rectClient, FALSE);
    const CPoint ptGrab = rectThumb.CenterPoint();
    // The pointer moves onto the thumb before the button goes down, in the order a real mouse
    // gives.
    scroll.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(ptGrab.x, ptGrab.y));
    scroll.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptGrab.x, ptGrab.y));
    ASSERT_TRUE(scroll.IsDraggingThumb());
    CZUDPRibbonPanel* pPanel = bar.m_pPanel;
    for (const int dy : {rectClient.Height() / 3, rectClient.Height() / 2}) {
        scroll.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptGrab.x, ptGrab.y + dy));
        // Only the tracking position is asked for; it is a full 32-bit value, unlike the one in
        // the scroll message. SendMessage returns after the move is handled, so the panel's offset
        // can be compared at once.
        si.fMask = SIF_TRACKPOS;
        ASSERT_TRUE(::GetScrollInfo(scroll.GetSafeHwnd(), SB_CTL, &si));
        ASSERT_GT(si.nTrackPos, 65535) << dy;
        EXPECT_EQ(si.nTrackPos, pPanel->m_nGalleryOffset) << dy;
    }
    // Ends the drag, so that the scroll bar is not left tracking when the drop-down is closed.
    scroll.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptGrab.x, ptGrab.y + rectClient.Height() / 2));
}

TEST_F(GalleryDropDownTest, FewerItemsThanAPageDisableTheArrowsAndIgnoreScrolling)
{
    // Twelve items need two rows at ten per row, which fits a page. The scroll bar exists all the
    // same, so both ways to scroll can be tried on it and have to leave the items in place.
    MakeInline(12);
    CZUDPRibbonPanelMenu* pPopup = Open();
    ASSERT_NE(nullptr, pPopup);
    CZUDPRibbonPanelMenuBar& bar = pPopup->GetPanelMenuBar();
    const HWND hScroll = bar.m_wndGalleryScrollBar.GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(hScroll));
    const int nTop = CopyOf(*pPopup, 0)->m_rect.top;
    bar.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), (LPARAM)hScroll);
    // The delta is negative and goes into the high word; the casts keep its 16 bits and stop the
    // sign from spilling over.
    pPopup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), 0);
    EXPECT_EQ(0, bar.m_pPanel->m_nGalleryOffset);
    EXPECT_EQ(nTop, CopyOf(*pPopup, 0)->m_rect.top);
}

} // namespace

namespace {

TEST_F(GalleryDropDownTest, RebuildingTheItemsClearsWhatThePanelAndTheRibbonKeepOfThem)
{
    // This gallery is put on a real ribbon panel, because the panel and the ribbon are the ones
    // holding pointers to its icons.
    CZUDPRibbonPanel* pPanel = m_category.AddPanel("Styles");
    auto* pGallery = new CZUDPRibbonPaletteButton(4900, "Styles", -1, -1, CSize(16, 16), 0);
    pPanel->Add(pGallery);
    pGallery->AddGroup("Recent", 12);
    pGallery->CreateIcons();
    // The pointers are set by hand, as a hover and a press would leave them. Adding a group
    // deletes the icons, and a pointer still held then would be used at the next mouse move or
    // release.
    pPanel->m_pHighlighted = pGallery->FindIcon(3);
    m_ribbon.m_pPressed = pGallery->FindIcon(4);
    // A new group drops the built items.
    pGallery->AddGroup("More", 4);
    EXPECT_EQ(nullptr, pPanel->m_pHighlighted);
    EXPECT_EQ(nullptr, m_ribbon.m_pPressed);
    // The icons are not built again at once; the count stays 0 until the next CreateIcons or
    // layout.
    EXPECT_EQ(0, pGallery->GetIconCount());
}

} // namespace

namespace {

TEST_F(GalleryDropDownTest, HighlightReportsTheItemAndNothingWhileMovingToAnotherItem)
{
    // Twelve items fill the two inline rows, so items 2 and 3 are neighbours and both have a real
    // rectangle to put the cursor on.
    MakeInline(12);
    CZUDPRibbonPaletteIcon* pThird = m_gallery->FindIcon(2);
    CZUDPRibbonPaletteIcon* pFourth = m_gallery->FindIcon(3);
    pThird->OnHighlight(TRUE);
    ASSERT_EQ(1, m_frame.Count(ZUDM_ON_HIGHLIGHT_RIBBON_LIST_ITEM));
    EXPECT_EQ(2, (int)m_frame.Last(ZUDM_ON_HIGHLIGHT_RIBBON_LIST_ITEM)->wParam);

    // The cursor on the next item: losing the highlight reports nothing.
    m_cursor = pFourth->m_rect.CenterPoint();
    // The cursor position is held in screen coordinates, while the item's rectangle is relative to
    // the ribbon.
    m_ribbon.ClientToScreen(&m_cursor);
    pThird->OnHighlight(FALSE);
    // Still one message: the next item will report itself, and a -1 in between would make a live
    // preview flicker back on each step along the items.
    EXPECT_EQ(1, m_frame.Count(ZUDM_ON_HIGHLIGHT_RIBBON_LIST_ITEM));

    // Off the items: -1.
    m_cursor = CPoint(0, 0);
    pThird->OnHighlight(FALSE);
    ASSERT_EQ(2, m_frame.Count(ZUDM_ON_HIGHLIGHT_RIBBON_LIST_ITEM));
    // The index travels in an unsigned parameter, so it is taken back through a signed type before
    // the comparison with -1.
    EXPECT_EQ(-1, (int)(INT_PTR)m_frame.Last(ZUDM_ON_HIGHLIGHT_RIBBON_LIST_ITEM)->wParam);
    // The control icons report nothing.
    m_gallery->FindIcon(CZUDPRibbonPaletteIcon::kRowDown)->OnHighlight(TRUE);
    EXPECT_EQ(2, m_frame.Count(ZUDM_ON_HIGHLIGHT_RIBBON_LIST_ITEM));
}

// The popup's resizing settings, read through member pointers.
struct PopupResizing : CZUDPPopupMenu {
    using CZUDPPopupMenu::m_bResizable;
    using CZUDPPopupMenu::m_nMinHeight;
    using CZUDPPopupMenu::m_nMinWidth;
};
// The using declarations above make the members public under the derived name, yet a pointer
// formed through it has the base class type. It can therefore be applied to any popup, with no
// cast to a type the object does not have.
constexpr BOOL CZUDPPopupMenu::*kResizable = &PopupResizing::m_bResizable;
constexpr int CZUDPPopupMenu::*kMinWidth = &PopupResizing::m_nMinWidth;
constexpr int CZUDPPopupMenu::*kMinHeight = &PopupResizing::m_nMinHeight;

// What the resize loop leaves behind when the user has sized the popup.
struct PopupUserSize : CZUDPPopupMenu {
    using CZUDPPopupMenu::m_bUserSized;
    using CZUDPPopupMenu::m_nUserHeight;
    using CZUDPPopupMenu::m_nUserWidth;
};

TEST_F(GalleryDropDownTest, TheWheelTheFramePassesOnScrollsTheGalleryAndNothingElse)
{
    MakeInline(300);
    // The second argument limits the resizing to the height, so the width set below keeps that of
    // the opened popup.
    m_gallery->EnableMenuResize(TRUE, TRUE);
    CZUDPRibbonPanelMenu* pPopup = Open();
    ASSERT_NE(nullptr, pPopup);
    ASSERT_EQ(pPopup, g_activePopupMenu);
    // The user made the drop-down shorter than its items: the popup fits
    // the screen, and the gallery's scroll bar has something to scroll.
    CRect rectPopup;
    pPopup->GetWindowRect(&rectPopup);
    pPopup->*&PopupUserSize::m_bUserSized = TRUE;
    // The popup's window includes its shadow but the user's size does not, so the shadow is taken
    // off to keep the width as it was.
    pPopup->*&PopupUserSize::m_nUserWidth = rectPopup.Width() - pPopup->m_iShadowSize;
    pPopup->*&PopupUserSize::m_nUserHeight = 160;
    pPopup->RecalcLayout();
    const HWND hPopup = pPopup->m_hWnd;
    Pump();
    ASSERT_TRUE(::IsWindow(hPopup));   // closed if the program lost the activation
    EXPECT_FALSE(pPopup->IsHeightLimited());
    EXPECT_TRUE(pPopup->m_bScrollable);
    CZUDPRibbonPanelMenuBar& bar = pPopup->GetPanelMenuBar();
    const HWND hScroll = bar.m_wndGalleryScrollBar.GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(hScroll));
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    ASSERT_TRUE(::GetScrollInfo(hScroll, SB_CTL, &si));
    // The steps go down to an offset of 48, so the range needs more room than that; otherwise the
    // end would cut them short.
    ASSERT_GT(si.nMax - (int)si.nPage, 64);

    // The wheel goes to the focus window, the frame, which hands it on.
    struct Step {
        short delta;
        // One notch moves one row of 16. From 0 the steps go to 16, then by two rows to 48, back
        // to 32, and three notches up would give -16, which is held at 0.
        int offset;
    } steps[] = {{-WHEEL_DELTA, 16}, {-2 * WHEEL_DELTA, 48}, {WHEEL_DELTA, 32}, {3 * WHEEL_DELTA, 0}};
    for (const Step& step : steps) {
        MSG msg = {m_frame.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)step.delta), MAKELPARAM(100, 100), 0, {100, 100}};
        // The message is handed to the frame and not to the popup, which tests the way on from the
        // focus window. The popup must still exist afterwards: the wheel may scroll it but not
        // close it.
        m_frame.PreTranslateMessage(&msg);
        ASSERT_TRUE(::IsWindow(pPopup->m_hWnd)) << step.delta;
        EXPECT_EQ(step.offset, bar.m_pPanel->m_nGalleryOffset) << step.delta;
        EXPECT_EQ(step.offset, ::GetScrollPos(hScroll, SB_CTL)) << step.delta;
        // Only the gallery's own scroll bar scrolls: no scroll areas, and
        // the bar's first line stays put.
        EXPECT_TRUE(pPopup->GetScrollUpArea().IsRectEmpty()) << step.delta;
        EXPECT_TRUE(pPopup->GetScrollDownArea().IsRectEmpty()) << step.delta;
        EXPECT_EQ(0, bar.GetFirstVisibleRow()) << step.delta;
    }
}

// Made large enough for its items again, a drop-down that scrolled has
// nothing left to scroll: the range is emptied and the position is 0, and
// the wheel moves nothing (the first row is not cut).
TEST_F(GalleryDropDownTest, ADropDownMadeLargeEnoughForItsItemsHasNothingLeftToScroll)
{
    MakeInline(60);
    // Both directions are allowed here, because the second size makes the drop-down wider as well
    // as taller.
    m_gallery->EnableMenuResize(TRUE, FALSE);
    CZUDPRibbonPanelMenu* pPopup = Open();
    ASSERT_NE(nullptr, pPopup);
    CRect rectPopup;
    pPopup->GetWindowRect(&rectPopup);
    const int nWidth = rectPopup.Width() - pPopup->m_iShadowSize;
    CZUDPRibbonPanelMenuBar& bar = pPopup->GetPanelMenuBar();
    const HWND hScroll = bar.m_wndGalleryScrollBar.GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(hScroll));
    // Does what the resize loop leaves behind and lays the popup out again; the pump lets posted
    // messages finish before anything is measured.
    auto sizeTo = [&](int cx, int cy) {
        pPopup->*&PopupUserSize::m_bUserSized = TRUE;
        pPopup->*&PopupUserSize::m_nUserWidth = cx;
        pPopup->*&PopupUserSize::m_nUserHeight = cy;
        pPopup->RecalcLayout();
        Pump();
    };
    sizeTo(nWidth, 60);
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    ASSERT_TRUE(::GetScrollInfo(hScroll, SB_CTL, &si));
    // Confirms the starting point. If the items fitted at this height already, the rest would pass
    // without showing that a range was emptied.
    ASSERT_GT(si.nMax - int(si.nPage), 0) << "short, the items scroll";

    // Wider and taller: every item fits.
    sizeTo(nWidth * 3, 400);
    ASSERT_TRUE(::GetScrollInfo(hScroll, SB_CTL, &si));
    // The last position a scroll bar can reach is the maximum less the page plus 1, and a page of
    // 0 counts as 1. At or below the minimum there is nowhere to go.
    EXPECT_LE(si.nMax - std::max(int(si.nPage), 1) + 1, si.nMin) << "an empty range";
    EXPECT_EQ(0, si.nPos);
    // Taken after the enlarging, so that the wheel and the line down are compared with the new
    // layout and not with the short one.
    const int nTop = CopyOf(*pPopup, 0)->m_rect.top;
    pPopup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), 0);
    bar.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), (LPARAM)hScroll);
    EXPECT_EQ(0, bar.m_pPanel->m_nGalleryOffset);
    EXPECT_EQ(nTop, CopyOf(*pPopup, 0)->m_rect.top);
}

// A drop-down shorter than its items (sized by the user or by the screen)
// lays its items out inside its window: the gallery's scroll bar stands
// inside the bar's client area, along its right edge (it stood just
// outside, out of sight).
TEST_F(GalleryDropDownTest, AShortenedDropDownKeepsItsScrollBarInsideTheWindow)
{
    MakeInline(300);
    m_gallery->EnableMenuResize(TRUE, TRUE);
    CZUDPRibbonPanelMenu* pPopup = Open();
    ASSERT_NE(nullptr, pPopup);
    CRect rectPopup;
    pPopup->GetWindowRect(&rectPopup);
    pPopup->*&PopupUserSize::m_bUserSized = TRUE;
    pPopup->*&PopupUserSize::m_nUserWidth = rectPopup.Width() - pPopup->m_iShadowSize;
    pPopup->*&PopupUserSize::m_nUserHeight = 160;
    pPopup->RecalcLayout();
    const HWND hPopup = pPopup->m_hWnd;
    Pump();
    ASSERT_TRUE(::IsWindow(hPopup));   // closed if the program lost the activation
    CZUDPRibbonPanelMenuBar& bar = pPopup->GetPanelMenuBar();
    const HWND hScroll = bar.m_wndGalleryScrollBar.GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(hScroll));
    CRect rectClient;
    bar.GetClientRect(&rectClient);
    CRect rectScroll;
    ::GetWindowRect(hScroll, &rectScroll);
    // The scroll bar's rectangle comes in screen coordinates and has to be turned into those of
    // the bar before it is compared with the client area.
    bar.ScreenToClient(&rectScroll);
    EXPECT_GT(rectScroll.Height(), 0);
    EXPECT_EQ(rectClient.right, rectScroll.right);
    EXPECT_GE(rectScroll.left, rectClient.left);
    EXPECT_LE(rectScroll.bottom, rectClient.bottom);
    for (int i = 0; i < bar.m_pPanel->GetElementCount(); ++i) {
        const CRect rectItem = bar.m_pPanel->GetElement(i)->m_rect;
        // Only items lying wholly within the height of the scroll bar are checked, since those are
        // the ones it could cover. Items scrolled out of view are skipped by their position or
        // their empty rectangle.
        if (!rectItem.IsRectEmpty() && rectItem.top >= rectScroll.top && rectItem.bottom <= rectScroll.bottom) {
            EXPECT_LE(rectItem.right, rectScroll.left) << "item " << i << " under the scroll bar";
        }
    }
}

TEST_F(GalleryDropDownTest, AResizableDropDownStartsAtItsNaturalSize)
{
    struct Case {
        BOOL bVerticalOnly;
        int nExpectedMinWidth;  // 0: height only
    };
    // The expected width is only a switch: 0 asks for no minimum width, 1 for one larger than an
    // item of 16, as the exact value depends on the system's scroll bar.
    for (const Case& c : {Case{FALSE, 1}, Case{TRUE, 0}}) {
        MakeInline(30);
        m_gallery->EnableMenuResize(TRUE, c.bVerticalOnly);
        CZUDPRibbonPanelMenu* pPopup = Open();
        ASSERT_NE(nullptr, pPopup);
        EXPECT_TRUE(pPopup->*kResizable);
        if (c.nExpectedMinWidth == 0)
            EXPECT_EQ(0, pPopup->*kMinWidth);
        else
            EXPECT_GT(pPopup->*kMinWidth, 16);
        EXPECT_GT(pPopup->*kMinHeight, 16);
        // The drop-down is closed and its messages pumped before the next round replaces the
        // gallery it belongs to.
        m_gallery->ClosePopupMenu();
        Pump();
    }
    // Not resizable: nothing set.
    MakeInline(30);
    CZUDPRibbonPanelMenu* pPopup = Open();
    ASSERT_NE(nullptr, pPopup);
    EXPECT_FALSE(pPopup->*kResizable);
}

} // namespace

namespace {

TEST_F(GalleryTest, ACopyTakesTheGroupsItemsAndSettingsAndBuildsItsOwnIcons)
{
    // Groups of 3 and 2 items: the second starts at index 3, and index 4 is the last item. Each
    // setting gets a value that a fresh gallery would not have by chance.
    auto source = MakeGallery(CSize(20, 20), 0, 4300);
    source->AddGroup("Recent", 3);
    source->AddGroup("All", 2);
    source->SetItemToolTip(4, "Fourth");
    source->SetItemID(4301);
    source->SetIconsInRow(5);
    source->SelectItem(2);
    CZUDPRibbonPaletteButton copy;
    copy.CopyFrom(*source);
    EXPECT_EQ(5, copy.GetItemCount());
    ASSERT_EQ(2, copy.GetGroupCount());
    EXPECT_STREQ("All", (LPCTSTR)copy.GetGroupName(1));
    EXPECT_EQ(3, copy.GetGroupStart(1));
    EXPECT_STREQ("Fourth", (LPCTSTR)copy.GetItemToolTip(4));
    EXPECT_EQ(4301u, copy.GetItemID());
    EXPECT_EQ(5, copy.GetIconsInMenuRow());
    EXPECT_EQ(CSize(20, 20), copy.GetIconSize());
    // Two captions, five items, three controls: its own, the second checked.
    ASSERT_EQ(10, copy.GetIconCount());
    EXPECT_NE(source->FindIcon(2), copy.FindIcon(2));
    EXPECT_TRUE(copy.FindIcon(2)->IsChecked());
    EXPECT_EQ(&copy, copy.FindIcon(2)->GetOwner());
}

TEST_F(GalleryDropDownTest, TheDropDownShowsTheItemLastSelectedInAnotherCopy)
{
    // Shares the id 4800 with the inline gallery made after it, so its click is recorded where the
    // drop-down will look.
    auto other = MakeGallery(CSize(16, 16), 30, 4800);
    other->CreateIcons();
    other->OnClickIcon(other->FindIcon(7));
    MakeInline(30);
    // The gallery still answers 0 although 7 is recorded already. It shows that opening the
    // drop-down is what takes the recorded item over, and not the construction.
    EXPECT_EQ(0, m_gallery->GetSelectedItem());
    CZUDPRibbonPanelMenu* pPopup = Open();
    ASSERT_NE(nullptr, pPopup);
    EXPECT_EQ(7, m_gallery->GetSelectedItem());
    ASSERT_NE(nullptr, CopyOf(*pPopup, 7));
    EXPECT_TRUE(CopyOf(*pPopup, 7)->IsChecked());
    EXPECT_FALSE(CopyOf(*pPopup, 0)->IsChecked());
}

} // namespace

namespace {

// ---------------------------------------------------------------------------
// The keyboard in the drop-down

TEST_F(GalleryDropDownTest, ArrowKeysMoveThroughTheItemsByRowsAndColumnsScrollingThemIntoView)
{
    MakeInline(2000);
    CZUDPRibbonPanelMenu* pPopup = Open();
    ASSERT_NE(nullptr, pPopup);
    CZUDPRibbonPanel* pPanel = pPopup->GetPanelMenuBar().m_pPanel;
    ASSERT_NE(nullptr, pPanel);
    const HWND hScroll = pPopup->GetPanelMenuBar().m_wndGalleryScrollBar.GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(hScroll));
    auto press = [&](UINT nKey) { pPopup->SendMessage(WM_KEYDOWN, nKey, 0); };
    auto highlighted = [&]() {
        auto* pIcon = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, pPanel->m_pHighlighted);
        // -100 stands for no item highlighted, or for an element that is not an icon; no step
        // below expects it, so such a state fails the comparison.
        return pIcon != nullptr ? pIcon->GetIndex() : -100;
    };
    auto inView = [&]() {
        const CRect rectView = pPanel->GetGalleryViewRect();
        const CRect rectItem = pPanel->m_pHighlighted->GetRect();
        return rectItem.top >= rectView.top && rectItem.bottom <= rectView.bottom;
    };
    int nPerRow = 0;
    // Counts the items level with the first one instead of assuming ten, so the steps below hold
    // for whatever row length the drop-down got.
    while (CopyOf(*pPopup, nPerRow)->m_rect.top == CopyOf(*pPopup, 0)->m_rect.top)
        ++nPerRow;
    ASSERT_GT(nPerRow, 2);
    const int nRowsInView = pPanel->GetGalleryViewRect().Height() / 16;
    // There must be more rows than fit the view, or the walk down would never scroll.
    ASSERT_LT(nRowsInView, 2000 / nPerRow);

    // Columns and rows near the top.
    struct Step {
        UINT nKey;
        int nItem;
    };
    // The first key only puts the highlight on item 0, as nothing was highlighted before. After
    // that down and up move by a whole row and left and right by one, ending at item 0 again.
    const Step steps[] = {{VK_DOWN, 0},           {VK_RIGHT, 1},           {VK_DOWN, nPerRow + 1},
                          {VK_DOWN, 2 * nPerRow + 1}, {VK_UP, nPerRow + 1}, {VK_LEFT, nPerRow},
                          {VK_UP, 0}};
    for (const Step& step : steps) {
        press(step.nKey);
        EXPECT_EQ(step.nItem, highlighted()) << step.nKey;
    }
    EXPECT_EQ(0, pPanel->m_nGalleryOffset);

    // Down past the last row in view: the items scroll with the selection.
    for (int nRow = 1; nRow <= nRowsInView + 2; ++nRow) {
        press(VK_DOWN);
        ASSERT_EQ(nRow * nPerRow, highlighted()) << nRow;
        EXPECT_TRUE(inView()) << nRow;
        EXPECT_EQ(pPanel->m_nGalleryOffset, ::GetScrollPos(hScroll, SB_CTL)) << nRow;
    }
    EXPECT_GT(pPanel->m_nGalleryOffset, 0);

    // End and Home: the last item and the first, each brought into view.
    press(VK_END);
    EXPECT_EQ(1999, highlighted());
    EXPECT_TRUE(inView());
    EXPECT_EQ(pPanel->m_nGalleryOffset, ::GetScrollPos(hScroll, SB_CTL));
    press(VK_UP);
    // Up from the last item keeps the column, whether or not the last row is full: it is simply
    // one row length less.
    EXPECT_EQ(1999 - nPerRow, highlighted());
    EXPECT_TRUE(inView());
    press(VK_HOME);
    EXPECT_EQ(0, highlighted());
    EXPECT_EQ(0, pPanel->m_nGalleryOffset);
    EXPECT_EQ(0, ::GetScrollPos(hScroll, SB_CTL));

    // Enter picks the selected item: the drop-down closes, the command
    // goes once.
    press(VK_RIGHT);
    ASSERT_EQ(1, highlighted());
    // The handle is kept because Enter closes the drop-down, and the popup pointer must not be
    // used after that.
    const HWND hPopup = pPopup->GetSafeHwnd();
    press(VK_RETURN);
    Pump();
    EXPECT_FALSE(::IsWindow(hPopup));
    ASSERT_EQ(1, m_frame.Count(WM_COMMAND));
    EXPECT_EQ(4800u, LOWORD(m_frame.Last(WM_COMMAND)->wParam));
    EXPECT_EQ(1, m_gallery->GetSelectedItem());
}

TEST_F(GalleryDropDownTest, HomeInTheDropDownPicksTheMenuItemAboveTheItems)
{
    MakeInline(30);
    // The one below the items comes first in the list.
    m_gallery->AddSubItem(new CZUDPRibbonButton(4891, "Save Selection"), -1, FALSE);
    // The items are added in the reverse of their order on screen. Home has to go by position and
    // pick the upper one, 4890, and not the first in the list, 4891.
    m_gallery->AddSubItem(new CZUDPRibbonButton(4890, "Clear Formatting"), -1, TRUE);
    CZUDPRibbonPanelMenu* pPopup = Open();
    ASSERT_NE(nullptr, pPopup);
    CZUDPRibbonPanel* pPanel = pPopup->GetPanelMenuBar().m_pPanel;
    pPopup->SendMessage(WM_KEYDOWN, VK_HOME, 0);
    ASSERT_NE(nullptr, pPanel->m_pHighlighted);
    EXPECT_EQ(4890u, pPanel->m_pHighlighted->GetID());
}

// ---------------------------------------------------------------------------
// Rebuilding the items while the drop-down shows copies of them

TEST_F(GalleryDropDownTest, RebuildingTheItemsClosesTheOpenDropDownFirst)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough, since none of the lambdas captures anything; each
        // gets the gallery as its argument.
        void (*rebuild)(CZUDPRibbonPaletteButton&);
    };
    const Case cases[] = {
        {"AddGroup", [](CZUDPRibbonPaletteButton& g) { g.AddGroup("More", 4); }},
        {"RemoveLastGroup", [](CZUDPRibbonPaletteButton& g) { g.RemoveLastGroup(); }},
        {"SetItemCount", [](CZUDPRibbonPaletteButton& g) { g.SetItemCount(5); }},
        {"SetGroupName", [](CZUDPRibbonPaletteButton& g) { g.SetGroupName(0, "Renamed"); }},
        {"RemoveAll", [](CZUDPRibbonPaletteButton& g) { g.RemoveAll(); }},
    };
    // Lays the gallery out again in the rectangle it has. It is needed after each change of the
    // items, because the rebuild drops the icons and the menu icon that opens the drop-down is one
    // of them.
    auto place = [this]() {
        Surface surface(50, 50);
        m_gallery->GetRegularSize(&surface.Dc());
        m_gallery->OnAfterChangeRect(&surface.Dc());
    };
    for (const Case& c : cases) {
        MakeInline(0);
        m_gallery->AddGroup("Recent", 12);
        m_gallery->AddGroup("All", 12);
        place();
        CZUDPRibbonPanelMenu* pPopup = Open();
        ASSERT_NE(nullptr, pPopup) << c.name;
        const HWND hPopup = pPopup->GetSafeHwnd();
        // The drop-down's copies point back to the icons about to be deleted, so it has to be
        // closed before they go. The popup pointer is not used after this line, only its handle.
        c.rebuild(*m_gallery);
        Pump();
        EXPECT_FALSE(::IsWindow(hPopup)) << c.name;
        EXPECT_EQ(nullptr, m_gallery->FindIcon(CZUDPRibbonPaletteIcon::kMenu) != nullptr
                               ? m_gallery->FindIcon(CZUDPRibbonPaletteIcon::kMenu)->GetDroppedDownMenu()
                               : nullptr)
            << c.name;
        // The rebuilt gallery opens again.
        if (m_gallery->GetItemCount() > 0) {
            place();
            EXPECT_NE(nullptr, Open()) << c.name;
        }
        m_gallery->ClosePopupMenu();
        // The drop-down may hang on the gallery or on its menu icon, depending on the mode after
        // the rebuild, so both are asked to close. The icon may be missing, hence the test.
        if (CZUDPRibbonPaletteIcon* pMenu = m_gallery->FindIcon(CZUDPRibbonPaletteIcon::kMenu))
            pMenu->ClosePopupMenu();
        Pump();
    }
}

} // namespace

namespace {

TEST_F(GalleryDropDownTest, OneMenuBackgroundCanSpanTheWholeDropDown)
{
    // The same drop-down is drawn with both settings. The menu item below the items is needed so
    // that there is a separate background area to compare with.
    for (BOOL bWhole : {FALSE, TRUE}) {
        MakeInline(30);
        m_gallery->AddSubItem(new CZUDPRibbonButton(4892, "More Styles"), -1, FALSE);
        m_gallery->SetMenuBackgroundUnderItems(bWhole);
        CZUDPRibbonPanelMenu* pPopup = Open();
        ASSERT_NE(nullptr, pPopup);
        CZUDPRibbonPanel* pPanel = pPopup->GetPanelMenuBar().m_pPanel;
        ASSERT_FALSE(pPanel->m_rectGalleryBottom.IsRectEmpty());
        // Installed after the drop-down has opened, so the log holds only the drawing requested
        // here and not what the window painted on its own.
        uitest::RecordingManagerScope manager;
        Surface canvas(pPanel->GetRect().right + 10, pPanel->GetRect().bottom + 10);
        pPanel->Draw(&canvas.Dc());
        std::vector<CRect> filled;
        for (const uitest::ManagerCall& call : manager->Of("FillBarBackground"))
            filled.push_back(call.rect);
        const std::vector<CRect> expected = bWhole ? std::vector<CRect>{pPanel->GetRect()}
                                                   : std::vector<CRect>{pPanel->m_rectGalleryBottom};
        // Comparing whole lists checks the number of fills too: one in either case, over the full
        // panel or only over the lower menu area.
        EXPECT_EQ(expected, filled) << bWhole;
        // The gallery is inline, so its menu icon owns the drop-down. It must be closed before the
        // next round replaces the gallery.
        m_gallery->FindIcon(CZUDPRibbonPaletteIcon::kMenu)->ClosePopupMenu();
        Pump();
    }
}

} // namespace
