// The panel's model and geometry: element list, default-button ids,
// caption and height, the column layout and the order in which it makes
// elements smaller, the row layout, collapse and the size steps.  Expected
// sizes come from what the elements and the DC measure.
#include "tests/ui/ribbon/RibbonButtonTestSupport.h"
#include "tests/ui/ribbon/RibbonTestFixture.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace ribbontest;

namespace {

// An element with a fixed size in each mode.  Without a large (small)
// image it has no large (compact) mode; extra reductions take 10 pixels
// off the large width each.
class CSizedElement : public CZUDPBaseRibbonElement {
public:
    // The constructor stores the three sizes without checks. The mode flags below decide which of
    // them the layout gets to see, and a test changes flags and sizes directly before it lays the
    // panel out.
    CSizedElement(CSize large, CSize medium, CSize small) : m_large(large), m_medium(medium), m_small(small) {}

    // Without a large mode the medium size is answered here too, so such an element never reports
    // its large size, whatever the constructor was given.
    CSize GetRegularSize(CDC*) override { return HasLargeMode() ? m_large : m_medium; }
    CSize GetIntermediateSize(CDC*) override { return m_medium; }
    CSize GetCompactSize(CDC*) override { return m_small; }
    BOOL HasLargeMode() const override { return m_bLarge; }
    BOOL HasCompactMode() const override { return m_bSmall; }
    BOOL IsFullHeight() const override { return m_bFullHeight; }
    BOOL HasExtraReduction() const override { return m_nExtra > 0; }
    // Each call uses up one reduction and narrows the large size for good. An element 100 wide
    // with five reductions is 90 wide with four left after one call; at zero left,
    // HasExtraReduction turns false and the layout has to look elsewhere.
    void ApplyExtraReduction() override
    {
        --m_nExtra;
        ++m_nExtraApplied;
        m_large.cx -= 10;
    }
    BOOL AllowsPanelAlignment() const override { return m_bAligns; }
    void OnDraw(CDC*) override {}
    // Keeps just the last request. The start value -1 lets a test tell an element that was hidden
    // from one that was never asked.
    void OnShow(BOOL bShow) override { m_nShown = bShow ? 1 : 0; }
    // Counts the calls, so that a test can see a placement happen exactly once and not merely at
    // least once.
    void OnAfterChangeRect(CDC*) override { ++m_nPlaced; }

    CSize m_large, m_medium, m_small;
    BOOL m_bLarge = TRUE;
    BOOL m_bSmall = TRUE;
    BOOL m_bFullHeight = FALSE;
    BOOL m_bAligns = TRUE;
    int m_nExtra = 0;
    int m_nExtraApplied = 0;
    int m_nShown = -1;   // last OnShow: 1 shown, 0 hidden, -1 never asked
    int m_nPlaced = 0;
};

// A column break four pixels wide.
class CTestSeparator : public CZUDPRibbonSeparator {
public:
    BOOL IsSeparator() const override { return TRUE; }
    CSize GetRegularSize(CDC*) override { return CSize(4, 4); }
};

// Says it can shrink but never changes its mode.
class CStubbornElement : public CSizedElement {
public:
    using CSizedElement::CSizedElement;
    // With the mode never changing, a layout that repeats until something gets smaller would not
    // end on this element. The collapse test uses it to show that the panel gives up instead.
    void ReduceSize(BOOL) override {}
};

// The three sizes are chosen to interact. One large element is exactly as high as the default area
// of 60, and three medium ones stacked take 54 of it. Medium is wider than large, so shrinking a
// lone element costs width: the gain comes from stacking, as three large ones need 120 side by
// side but 60 as a column of texts.
const CSize kLarge(40, 60);
const CSize kMedium(60, 18);
const CSize kSmall(20, 18);

CSizedElement* Large() { return new CSizedElement(kLarge, kMedium, kSmall); }
// Elements that start with their text beside a small image. The large size is still passed on, but
// clearing the flag keeps it from being reported, so the medium argument is the widest size the
// layout meets.
CSizedElement* SmallOnly(CSize medium = kMedium)
{
    CSizedElement* p = new CSizedElement(kLarge, medium, kSmall);
    p->m_bLarge = FALSE;
    return p;
}

enum Mode { L, M, S };
// Compact is tested before intermediate, and L means just that neither flag is set.
Mode ModeOf(const CZUDPBaseRibbonElement* p) { return p->IsCompactMode() ? S : p->IsIntermediateMode() ? M : L; }

// Copies the steps in their stored order, so that a test compares the whole sequence, its length
// included, with one expectation.
std::vector<int> Steps(const CZUDPRibbonPanel& panel)
{
    std::vector<int> steps;
    for (int i = 0; i < panel.GetSizeStepCount(); ++i)
        steps.push_back(panel.GetSizeStep(i));
    return steps;
}

// Gives the tests a drawing surface whose DC serves both the layout and the expected values. Font
// heights and text widths are measured on it instead of being written down, so the expectations
// hold for whatever font the machine selects.
class PanelLayoutTest : public RibbonTest {
protected:
    // Height of a panel whose element area is nRows medium rows high.
    int HeightFor(CZUDPRibbonPanel& panel, int nAreaHeight)
    {
        // The argument is in pixels, not rows. The panel is laid out by its total height, so the
        // top margin and the caption are added here; the caption height depends on the panel's
        // settings, which must therefore be made before this is called.
        return nAreaHeight + panel.m_nYMargin + panel.CalcCaptionSize(&m_surface.Dc()).cy;
    }
    // Lays the panel out at a width with an element area nAreaHeight high.
    void LayOut(CZUDPRibbonPanel& panel, int nWidth, int nAreaHeight = 60)
    {
        // The width is a request: the panel may end up narrower, or wider when its caption or
        // collapsed button needs it. Tests read the outcome from m_rect.
        panel.LayOut(&m_surface.Dc(), CRect(0, 0, nWidth, HeightFor(panel, nAreaHeight)));
    }
    int Collapsed(CZUDPRibbonPanel& panel) { return panel.GetCollapsedWidth(&m_surface.Dc()); }

    Surface m_surface{400, 200};
};

TEST_F(PanelLayoutTest, InsertTakesIndexesUpToTheCountAndOwnsWhatItTook)
{
    CZUDPRibbonPanel panel("Edit");
    CSizedElement* first = Large();
    CSizedElement* last = Large();
    CSizedElement* middle = Large();
    // -1 appends. Index 1 then equals the count and appends as well, while the second insertion at
    // 1 goes in front of the last element, which gives first, middle, last.
    EXPECT_TRUE(panel.Insert(first, -1));
    EXPECT_TRUE(panel.Insert(last, 1));
    EXPECT_TRUE(panel.Insert(middle, 1));
    EXPECT_EQ(first, panel.GetElement(0));
    EXPECT_EQ(middle, panel.GetElement(1));
    EXPECT_EQ(last, panel.GetElement(2));

    // This one lives on the stack because the panel must not take it: a panel that did would later
    // delete memory that did not come from new. With three elements the accepted indexes run from
    // -1 to 3, so 4 and -2 lie just outside.
    CSizedElement refused(kLarge, kMedium, kSmall);
    EXPECT_FALSE(panel.Insert(&refused, 4));
    EXPECT_FALSE(panel.Insert(&refused, -2));
    EXPECT_FALSE(panel.Insert(first, 0)) << "an element is held once";
    EXPECT_FALSE(panel.InsertSeparator(5));
    EXPECT_EQ(3, panel.GetElementCount());
    EXPECT_EQ(nullptr, panel.GetElement(3));
    EXPECT_EQ(-1, panel.IndexOf(&refused));

    // The second element that refuses column alignment turns it off.
    CSizedElement* loner = Large();
    loner->m_bAligns = FALSE;
    panel.Add(loner);
    EXPECT_TRUE(panel.m_bAlignByColumns);
    CSizedElement* other = Large();
    other->m_bAligns = FALSE;
    panel.Add(other);
    EXPECT_FALSE(panel.m_bAlignByColumns);

    // Set by hand so that RemoveAll has a highlighted element to forget. If the pointer stayed, it
    // would refer to an element that went with the list.
    panel.m_pHighlighted = other;
    panel.RemoveAll();
    EXPECT_EQ(0, panel.GetElementCount());
    EXPECT_TRUE(panel.m_bAlignByColumns);
    EXPECT_EQ(nullptr, panel.m_pHighlighted);
}

TEST_F(PanelLayoutTest, ElementsTakeThePanelsCategoryAndStretchOption)
{
    CZUDPRibbonPanel panel("Edit");
    // The category is set before anything is added, so the element and the separator both have to
    // pick it up on their way into the list.
    panel.SetParentCategory(&m_category);
    CSizedElement* element = Large();
    panel.Add(element);
    panel.AddSeparator();
    EXPECT_EQ(&m_category, element->GetParentCategory());
    EXPECT_EQ(&m_category, panel.GetElement(1)->GetParentCategory());
    EXPECT_TRUE(panel.GetElement(1)->IsKindOf(RUNTIME_CLASS(CZUDPRibbonSeparator)));
    EXPECT_FALSE(element->IsPanelColumn());
    // Switched on between two additions: the element added before it was not a panel column, the
    // one added after it is. The option is thus applied as an element is added.
    panel.SetStretchElements();
    CSizedElement* stretched = Large();
    panel.Add(stretched);
    EXPECT_TRUE(stretched->IsPanelColumn()) << "the stretch option goes with the element";
}

TEST_F(PanelLayoutTest, DefaultButtonIdsSkipTheReservedRange)
{
    // The counter is shared by all panels, so the test pins it for its own scope to get known ids
    // and to leave those of other tests alone.
    ScopedValue<int> nextId(CZUDPRibbonPanel::s_nNextDefaultButtonID, -100);
    std::vector<int> ids;
    for (int i = 0; i < 4; ++i) {
        CZUDPRibbonPanel panel("P");
        // Every panel is gone before the next one is made, which shows that ids are not handed out
        // again. They count down, and after -101 the next is -109: the ids from -102 to -108 are
        // passed over. The cast makes them comparable as signed numbers.
        ids.push_back((int)panel.GetDefaultButton().GetID());
    }
    EXPECT_EQ((std::vector<int>{-100, -101, -109, -110}), ids);
}

TEST_F(PanelLayoutTest, ALineFeedInTheNameGivesTheDefaultButtonItsKeys)
{
    CZUDPRibbonPanel panel("Clipboard\nC");
    EXPECT_EQ(CString("Clipboard"), panel.m_strName);
    EXPECT_EQ(CString("Clipboard"), panel.GetDefaultButton().GetText());
    EXPECT_EQ(CString("C"), panel.GetDefaultButton().GetKeys());
    EXPECT_EQ(CString(""), panel.GetDefaultButton().GetMenuKeys());
}

TEST_F(PanelLayoutTest, OwnerDataHoldsAPointer)
{
    CZUDPRibbonPanel source("A");
    int marker = 0;
    // DWORD_PTR is as wide as a pointer. A 32-bit field anywhere between SetData, CopyFrom and
    // GetData would cut the address of the marker in a 64-bit build, and the comparison would
    // fail.
    source.SetData(reinterpret_cast<DWORD_PTR>(&marker));
    CZUDPRibbonPanel copy("B");
    copy.CopyFrom(source);
    EXPECT_EQ(&marker, reinterpret_cast<int*>(copy.GetData()));
}

TEST_F(PanelLayoutTest, CopyClonesTheElementsAndLinksThemToTheirSources)
{
    CZUDPRibbonPanel source("Font");
    source.SetMaxRows(2);
    CZUDPRibbonButton* button = new CZUDPRibbonButton(301, "Bold");
    source.Add(button);
    // Made without a name and with the default rows, so that the name and the row count found
    // below can only have come from CopyFrom.
    CZUDPRibbonPanel copy;
    copy.CopyFrom(source);
    ASSERT_EQ(1, copy.GetElementCount());
    CZUDPBaseRibbonElement* clone = copy.GetElement(0);
    EXPECT_NE(button, clone);
    EXPECT_TRUE(clone->IsKindOf(RUNTIME_CLASS(CZUDPRibbonButton)));
    EXPECT_EQ(CString("Bold"), clone->GetText());
    // The clone is an object of its own that points back to the button it was made from, which
    // lets code holding the copy reach the original element.
    EXPECT_EQ(button, clone->GetSourceElement());
    EXPECT_EQ(CString("Font"), copy.m_strName);
    EXPECT_EQ(2, copy.GetMaxRows());
}

TEST_F(PanelLayoutTest, CaptionSizeAndHeightFollowTheFontAndTheImages)
{
    CDC& dc = m_surface.Dc();
    CZUDPRibbonPanel panel("Paragraph");
    const CSize text = Extent(dc, "Paragraph");
    // The caption is as high as its text plus the vertical margin and one pixel. A launch button
    // adds a square of that height and one more pixel of width: text of 50 by 13 with a margin of
    // 2 gives 50 by 16, and 67 by 16 with the button.
    const int cy = text.cy + panel.m_nYMargin + 1;
    EXPECT_EQ(CSize(text.cx, cy), panel.CalcCaptionSize(&dc));
    panel.GetLaunchButton().SetID(400);
    EXPECT_EQ(CSize(text.cx + cy + 1, cy), panel.CalcCaptionSize(&dc));
    CZUDPRibbonPanel unnamed;
    // A panel without a name is measured as a single space, so its caption keeps the height of the
    // font instead of shrinking to nothing.
    EXPECT_EQ(Extent(dc, " ").cx, unnamed.CalcCaptionSize(&dc).cx);
    panel.SetToolbarMode();
    EXPECT_EQ(CSize(0, 0), panel.CalcCaptionSize(&dc));

    // Rows as high as the font or the small images, plus 6; at least as
    // high as the tallest element.
    FillStrip(m_category.GetImages(FALSE), 24, 2);
    CZUDPRibbonPanel rows("Rows");
    rows.SetParentCategory(&m_category);
    TEXTMETRICA tm = {};
    dc.GetTextMetrics(&tm);
    // The images are 24 high, so with a lower font a row is 30 pixels and the three default rows
    // are 90. The frame and the default button's height then enter the expectation separately.
    const int nRow = std::max<int>(tm.tmHeight, 24) + 6;
    const int nFrame = 2 * rows.m_nYMargin + 3;
    const int nDefault = rows.GetDefaultButton().GetRegularSize(&dc).cy;
    EXPECT_EQ(std::max(3 * nRow, nDefault) + nFrame, rows.CalcHeight(&dc));
    CSizedElement* tall = Large();
    // Fifty pixels more than three rows, so that the element and not the row count decides the
    // height.
    tall->m_large.cy = 3 * nRow + 50;
    rows.Add(tall);
    EXPECT_EQ(tall->m_large.cy + nFrame, rows.CalcHeight(&dc));
    // Written straight into the member, past SetMaxRows, so the height calculation itself has to
    // cope with a row count of zero.
    rows.m_nMaxRows = 0;  // the owner's value counts as one row
    rows.RemoveAll();
    EXPECT_EQ(std::max(nRow, nDefault) + nFrame, rows.CalcHeight(&dc));
}

// ---- size steps ----

TEST_F(PanelLayoutTest, SizeStepsOfColumnPanels)
{
    CDC& dc = m_surface.Dc();
    CZUDPRibbonPanel probe("Clipboard");
    // The probe panel serves just to measure a caption's height, which follows the font and not
    // the name, so the same height suits the panels below.
    const int nHeight = HeightFor(probe, 60);

    // Empty: the collapsed width plus a margin, then the collapsed width.
    {
        CZUDPRibbonPanel panel("Ed");
        panel.ComputeSizeSteps(&dc, nHeight);
        const int c = Collapsed(panel);
        EXPECT_EQ((std::vector<int>{c + panel.m_nXMargin, c}), Steps(panel));
        // Steps are widths of the content. The panel needs a horizontal margin on either side as
        // well, so a step is laid out at its value plus two margins.
        LayOut(panel, Steps(panel)[0] + 2 * panel.m_nXMargin);
        EXPECT_TRUE(panel.m_bCaptionVisible);
        const int nCaption = panel.CalcCaptionSize(&dc).cx;
        ASSERT_LT(nCaption, c);
        EXPECT_EQ(c + panel.m_nXMargin, panel.m_rect.Width());
    }
    // Empty with a caption wider than the collapsed button.
    {
        CZUDPRibbonPanel panel("A caption much wider than the button");
        panel.ComputeSizeSteps(&dc, nHeight);
        const int c = Collapsed(panel);
        const int nCaption = panel.CalcCaptionSize(&dc).cx;
        ASSERT_GT(nCaption, c);
        EXPECT_EQ((std::vector<int>{c + panel.m_nXMargin, c}), Steps(panel));
        LayOut(panel, Steps(panel)[0] + 2 * panel.m_nXMargin);
        // A wide caption does not enter the steps, which are the same as for a short one. It still
        // widens the panel once that is laid out.
        EXPECT_EQ(nCaption + 2 * panel.m_nXMargin, panel.m_rect.Width());
    }
    // One element narrower than 1.5 collapsed widths: one step, and the
    // panel keeps its element at any width it is given.
    {
        CZUDPRibbonPanel panel("Clipboard");
        const int c = Collapsed(panel);
        // A third more than the collapsed width stays below one and a half times it: 42 gives 56,
        // where the limit is 63. Without a compact mode the element cannot get narrower either, so
        // there is one step and no collapsed one.
        CSizedElement* only = SmallOnly(CSize(c + c / 3, 18));
        only->m_bSmall = FALSE;
        panel.Add(only);
        panel.ComputeSizeSteps(&dc, nHeight);
        EXPECT_EQ((std::vector<int>{c + c / 3}), Steps(panel));
        LayOut(panel, Steps(panel)[0] + 2 * panel.m_nXMargin);
        EXPECT_FALSE(panel.IsCollapsed());
    }
    // Three large buttons: side by side, then one column with texts, then
    // (narrower) small images only when that is still wider than the
    // collapsed button.
    {
        CZUDPRibbonPanel panel("Clipboard");
        for (int i = 0; i < 3; ++i)
            panel.Add(Large());
        panel.ComputeSizeSteps(&dc, nHeight);
        const int c = Collapsed(panel);
        // Columns touch: the elements carry their own margins.
        std::vector<int> expected;
        // The candidates are 120, 60 and 20. The list ends at the first that is not wider than the
        // collapsed button, whose own width closes it: a button of 42 pixels gives 120, 60, 42.
        for (int w : {3 * (int)kLarge.cx, (int)kMedium.cx, (int)kSmall.cx}) {
            if (w <= c)
                break;
            expected.push_back(w);
        }
        expected.push_back(c);
        EXPECT_EQ(expected, Steps(panel));
        // Guards the index used next. Three steps mean that the column of texts, 60 wide, is still
        // wider than the collapsed button, so step 1 is that column.
        ASSERT_GE(Steps(panel).size(), 3u);
        LayOut(panel, Steps(panel)[1] + 2 * panel.m_nXMargin);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(M, ModeOf(panel.GetElement(i))) << i;
            EXPECT_EQ(panel.GetElement(0)->m_rect.left, panel.GetElement(i)->m_rect.left) << i;
        }
    }
    // Six small buttons: two columns, then the last column with images
    // only, then both; steps end where the collapsed width is reached.
    {
        CZUDPRibbonPanel panel("Clipboard");
        for (int i = 0; i < 6; ++i)
            panel.Add(SmallOnly());
        panel.ComputeSizeSteps(&dc, nHeight);
        const int c = Collapsed(panel);
        std::vector<int> expected;
        // Images replace texts one column at a time from the end: 60 + 60, then 60 + 20, then 20 +
        // 20. With a collapsed button of 42 pixels the steps are 120, 80, 42.
        for (int w : {2 * (int)kMedium.cx, (int)(kMedium.cx + kSmall.cx), 2 * (int)kSmall.cx}) {
            if (w <= c)
                break;
            expected.push_back(w);
        }
        expected.push_back(c);
        EXPECT_EQ(expected, Steps(panel));
    }
}

TEST_F(PanelLayoutTest, RowPanelStepsAreTheTwoAndThreeRowWidths)
{
    CDC& dc = m_surface.Dc();
    // The work area is replaced by a fixed one, so the steps do not depend on the screen the test
    // runs on.
    ScopedSeam<BOOL(RECT*)> work(g_foundationSeams.primaryWorkArea, [](RECT* p) {
        *p = CRect(0, 0, 1024, 700);
        return TRUE;
    });
    CZUDPRibbonPanel panel("Styles");
    panel.SetAlignByColumns(FALSE);
    const CSize item(40, 18);
    for (int i = 0; i < 6; ++i)
        panel.Add(SmallOnly(item));
    const int nHeight = HeightFor(panel, 3 * item.cy);
    panel.ComputeSizeSteps(&dc, nHeight);
    // Neighbours in a row overlap by one pixel.
    const int nPitch = panel.m_nXMargin + item.cx - 1;
    // Two rows hold three items each and three rows hold two, so the steps are three and two
    // pitches less a pixel. With a margin of 4 the pitch is 43 and the steps are 128 and 85,
    // followed by the collapsed width.
    EXPECT_EQ((std::vector<int>{3 * nPitch - 1, 2 * nPitch - 1, Collapsed(panel)}), Steps(panel));

    // Laid out at a step, the panel takes the wrap width that made it.
    panel.LayOut(&dc, CRect(0, 0, Steps(panel)[0] + 2 * panel.m_nXMargin, nHeight));
    EXPECT_EQ(2, panel.m_nRowCount);
    panel.LayOut(&dc, CRect(0, 0, Steps(panel)[1] + 2 * panel.m_nXMargin, nHeight));
    EXPECT_EQ(3, panel.m_nRowCount);
    EXPECT_FALSE(panel.IsCollapsed());

    // An owner's row count far beyond the elements still ends promptly.
    CZUDPRibbonPanel many("Many");
    many.SetAlignByColumns(FALSE);
    // Trying every row count up to this one would take very long. The search has to end once more
    // rows no longer help six elements.
    many.m_nMaxRows = 1000000;
    for (int i = 0; i < 6; ++i)
        many.Add(SmallOnly(item));
    many.ComputeSizeSteps(&dc, nHeight);
    ASSERT_GT(many.GetSizeStepCount(), 1);
    EXPECT_EQ(Collapsed(many), Steps(many).back());
    // With more rows allowed the two-row width is the second step, while the first panel has it at
    // the front.
    EXPECT_EQ(Steps(panel)[0], Steps(many)[1]) << "the two-row width is still found";
}

TEST_F(PanelLayoutTest, SingleRowPanelIsSizedForTheWorkArea)
{
    CDC& dc = m_surface.Dc();
    const CSize item(40, 18);
    // The wide area takes all six items in one row, the narrow one forces a wrap.
    for (int nWork : {1024, 150}) {
        ScopedSeam<BOOL(RECT*)> work(g_foundationSeams.primaryWorkArea, [nWork](RECT* p) {
            *p = CRect(0, 0, nWork, 700);
            return TRUE;
        });
        CZUDPRibbonPanel panel("Row");
        panel.SetAlignByColumns(FALSE);
        panel.SetSingleRow();
        for (int i = 0; i < 6; ++i)
            panel.Add(SmallOnly(item));
        panel.ComputeSizeSteps(&dc, HeightFor(panel, 3 * item.cy));
        // As many items per row as the wrap width (work area - 10 - margin)
        // takes.
        const int nPitch = panel.m_nXMargin + item.cx - 1;
        const int nWrap = nWork - 10 - panel.m_nXMargin;
        int nPerRow = 0;
        // The sum is the right edge of the next item. With a margin of 4 and a work area of 150
        // the wrap width is 136; the edges are 43, 86, 129 and 172, so three items fit and the
        // first step is 128.
        while (nPerRow < 6 && panel.m_nXMargin + item.cx + nPerRow * nPitch - 1 <= nWrap)
            ++nPerRow;
        ASSERT_GT(nPerRow, 0);
        EXPECT_EQ((std::vector<int>{nPerRow * nPitch - 1, Collapsed(panel)}), Steps(panel)) << nWork;
    }
}

// ---- the column layout's shrink rules ----

TEST_F(PanelLayoutTest, AGalleryGivesUpWidthFirst)
{
    CZUDPRibbonPanel panel("Gallery");
    CSizedElement* gallery = Large();
    gallery->m_large.cx = 100;
    gallery->m_nExtra = 5;
    panel.Add(gallery);
    panel.Add(Large());
    // Room for the gallery less one reduction and the large button.
    LayOut(panel, 90 + kLarge.cx + panel.m_nXMargin);
    // At full size the two need 140 pixels and get 130. One reduction of 10 is enough, so the
    // other four stay unused and no element changes its mode.
    EXPECT_EQ(1, gallery->m_nExtraApplied);
    EXPECT_EQ(L, ModeOf(gallery));
    EXPECT_EQ(L, ModeOf(panel.GetElement(1)));
}

TEST_F(PanelLayoutTest, LargeRunsFromTheEndBecomeSmall)
{
    CZUDPRibbonPanel panel("Run");
    panel.SetMaxRows(2);
    for (int i = 0; i < 3; ++i)
        panel.Add(Large());
    // Three large elements need 120 and there is room for 100. With two rows a run is two
    // elements: the last two stack as a column of 60 beside the first at 40.
    LayOut(panel, kLarge.cx + kMedium.cx + panel.m_nXMargin);
    EXPECT_EQ(L, ModeOf(panel.GetElement(0)));
    EXPECT_EQ(M, ModeOf(panel.GetElement(1)));
    EXPECT_EQ(M, ModeOf(panel.GetElement(2)));
    EXPECT_EQ(panel.GetElement(1)->m_rect.left, panel.GetElement(2)->m_rect.left);
    EXPECT_FALSE(panel.IsCollapsed());
}

TEST_F(PanelLayoutTest, AFullColumnOfTextsKeepsOnlyItsImages)
{
    CZUDPRibbonPanel panel("Column");
    for (int i = 0; i < 3; ++i)
        panel.Add(SmallOnly());
    LayOut(panel, kSmall.cx + panel.m_nXMargin);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(S, ModeOf(panel.GetElement(i))) << i;
    EXPECT_FALSE(panel.IsCollapsed());
}

TEST_F(PanelLayoutTest, ALargeElementJoinsTheColumnAfterIt)
{
    CZUDPRibbonPanel panel("Join");
    panel.Add(Large());
    panel.Add(Large());
    panel.Add(SmallOnly());
    // Too narrow for 40 + 40 + 60; wide enough once the second large
    // element stacks over the small one.
    LayOut(panel, 2 * kLarge.cx + kMedium.cx + panel.m_nXMargin - 1);
    // At full size the three need 140 and are one pixel short. The second element over the third
    // makes one column of 60, so 40 + 60 fits and the first can stay large.
    EXPECT_EQ(L, ModeOf(panel.GetElement(0)));
    EXPECT_EQ(M, ModeOf(panel.GetElement(1)));
    EXPECT_EQ(panel.GetElement(1)->m_rect.left, panel.GetElement(2)->m_rect.left);
    EXPECT_FALSE(panel.IsCollapsed());
}

TEST_F(PanelLayoutTest, WhenTheColumnIsFullTextsGoInstead)
{
    CZUDPRibbonPanel panel("Full");
    panel.SetMaxRows(2);
    CSizedElement* fixed = Large();
    // Kept large on purpose, so that the first element cannot supply the missing pixel.
    fixed->SetAlwaysLarge();
    panel.Add(fixed);
    panel.Add(Large());
    CSizedElement* narrowText = SmallOnly(CSize(30, 18));
    narrowText->m_bSmall = FALSE;
    panel.Add(narrowText);
    panel.Add(SmallOnly());
    LayOut(panel, 2 * kLarge.cx + kMedium.cx + panel.m_nXMargin - 1);
    // The two texts already fill the two rows. The last one drops to its image instead, which
    // leaves its column as wide as the 30 pixels of the other text: 40 + 40 + 30 is 110, well
    // within the 139 available.
    EXPECT_EQ(L, ModeOf(panel.GetElement(1))) << "the column had no room for it";
    EXPECT_EQ(M, ModeOf(panel.GetElement(2)));
    EXPECT_EQ(S, ModeOf(panel.GetElement(3)));
    EXPECT_FALSE(panel.IsCollapsed());
}

TEST_F(PanelLayoutTest, NothingLeftToShrinkCollapses)
{
    struct Case {
        const char* name;
        int nMaxRows;
        bool bStubborn;
    } cases[] = {
        {"plain", 3, false},
        {"no rows asked for", 0, false},
        {"negative rows", -4, false},
        {"an element that does not shrink when asked", 3, true},
    };
    for (const Case& c : cases) {
        CZUDPRibbonPanel panel("Tight");
        panel.m_nMaxRows = c.nMaxRows;
        for (int i = 0; i < 3; ++i)
            panel.Add(c.bStubborn ? new CStubbornElement(kLarge, kMedium, kSmall) : Large());
        // Eight pixels are less than even the images need, so every way of shrinking runs out and
        // the panel has to collapse.
        LayOut(panel, 8);
        EXPECT_TRUE(panel.IsCollapsed()) << c.name;
        EXPECT_FALSE(panel.m_bCaptionVisible) << c.name;
        // The collapsed panel takes the width of its default button, not the 8 pixels asked for.
        // The button covers the whole panel and the elements get empty rectangles, so they cannot
        // be drawn or hit at an old place.
        EXPECT_EQ(Collapsed(panel), panel.m_rect.Width()) << c.name;
        EXPECT_EQ(panel.m_rect, panel.GetDefaultButton().m_rect) << c.name;
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(panel.GetElement(i)->m_rect.IsRectEmpty()) << c.name;
    }
}

TEST_F(PanelLayoutTest, OwnersRowCountBelowOneActsAsOne)
{
    CZUDPRibbonPanel panel("One");
    panel.m_nMaxRows = 0;
    for (int i = 0; i < 3; ++i)
        panel.Add(Large());
    // Runs of one large element shrink, from the end, until the rest fits
    // (with three rows all three would have become small at once).
    LayOut(panel, 110 + panel.m_nXMargin);
    // The last element alone as text makes it worse, 40 + 40 + 60, so the one before it follows.
    // The two texts then share a column, and 40 + 60 fits into 110.
    EXPECT_FALSE(panel.IsCollapsed());
    EXPECT_EQ(L, ModeOf(panel.GetElement(0)));
    EXPECT_EQ(M, ModeOf(panel.GetElement(1)));
    EXPECT_EQ(M, ModeOf(panel.GetElement(2)));
}

TEST_F(PanelLayoutTest, HeightDecidesBetweenFullHeightAndCollapse)
{
    {
        CZUDPRibbonPanel panel("Tall");
        CSizedElement* tall = Large();
        // One pixel higher than the area, and with no smaller mode to fall back on. The panel
        // collapses although it is wide enough.
        tall->m_large.cy = 61;
        tall->m_bSmall = FALSE;
        tall->SetAlwaysLarge();
        panel.Add(tall);
        LayOut(panel, 200, 60);
        EXPECT_TRUE(panel.IsCollapsed());
    }
    {
        CZUDPRibbonPanel panel("Full");
        CSizedElement* full = Large();
        full->m_large.cy = 20;
        // A full-height element takes the height of the area, here 60, whatever its own size says,
        // here 20.
        full->m_bFullHeight = TRUE;
        panel.Add(full);
        LayOut(panel, 200, 60);
        EXPECT_FALSE(panel.IsCollapsed());
        EXPECT_EQ(60, full->m_rect.Height());
    }
}

// ---- finishing steps ----

TEST_F(PanelLayoutTest, ElementsAreCentredUnderAWiderCaption)
{
    auto build = [](CZUDPRibbonPanel& panel) {
        panel.Add(SmallOnly(CSize(30, 18)));
        panel.Add(SmallOnly(CSize(30, 18)));
    };
    CZUDPRibbonPanel plain("A caption far wider than two buttons");
    build(plain);
    // This panel keeps its elements at the left and serves as the reference from which the shift
    // in the other one is measured.
    plain.SetKeepCaptionWidth();
    LayOut(plain, 200);
    CZUDPRibbonPanel centred("A caption far wider than two buttons");
    build(centred);
    LayOut(centred, 200);

    const int nCaption = Extent(m_surface.Dc(), "A caption far wider than two buttons").cx;
    // Works the content width back out of the placed element: its right edge less the panel's left
    // edge, half a margin and one pixel. The layout centres by this width, so the shift is half of
    // what the caption has over it.
    const int nContent = plain.GetElement(0)->m_rect.right - plain.m_nXMargin / 2 - plain.m_rect.left - 1;
    ASSERT_LT(nContent, nCaption);
    for (int i = 0; i < 2; ++i) {
        CRect moved = plain.GetElement(i)->m_rect;
        moved.OffsetRect((nCaption - nContent) / 2, 0);
        EXPECT_EQ(moved, centred.GetElement(i)->m_rect) << i;
    }
    EXPECT_EQ(nCaption + 2 * centred.m_nXMargin, centred.m_rect.Width());
}

TEST_F(PanelLayoutTest, ColumnsCanShareOneWidthAndBeCentred)
{
    CZUDPRibbonPanel panel("Cols");
    panel.SetEqualColumnWidths();
    panel.SetCentreColumns();
    panel.Add(SmallOnly(CSize(30, 18)));
    panel.Add(SmallOnly(CSize(50, 18)));
    LayOut(panel, 300, 60);
    const CRect a = panel.GetElement(0)->m_rect;
    const CRect b = panel.GetElement(1)->m_rect;
    // The narrower element, 30 wide, is widened to the 50 of the other.
    EXPECT_EQ(50, a.Width());
    EXPECT_EQ(50, b.Width());
    // The column of 36 pixels sits in the middle of the area less the
    // bottom margin.
    const int nAreaTop = panel.m_rect.top + panel.m_nYMargin;
    // With a margin of 2 the column has (60 - 2 - 36) / 2 = 11 pixels above it.
    EXPECT_EQ(nAreaTop + (60 - panel.m_nYMargin - 36) / 2, a.top);
    EXPECT_EQ(a.bottom, b.top);
}

TEST_F(PanelLayoutTest, ASingleTaggedElementIsStretchedToTheWidth)
{
    CZUDPRibbonPanel panel("Stretch");
    panel.SetStretchElements();
    CSizedElement* only = SmallOnly(CSize(30, 18));
    only->SetTag(1);
    panel.Add(only);
    LayOut(panel, 300);
    EXPECT_EQ(300 - panel.m_nXMargin, only->m_rect.Width());

    // The stretch option stays set and the panel is laid out again. Without the tag the element
    // returns to its own 30 pixels, so the earlier stretching has left nothing behind.
    only->SetTag(0);
    LayOut(panel, 300);
    EXPECT_EQ(30, only->m_rect.Width());
}

TEST_F(PanelLayoutTest, LaunchButtonSitsInTheCaptionCornerUnlessBlocked)
{
    CDC& dc = m_surface.Dc();
    CZUDPRibbonPanel panel("A caption wider than the content");
    panel.Add(SmallOnly(CSize(30, 18)));
    LayOut(panel, 50);
    // The caption sets the width here, as 50 pixels are too few for it. That makes any growth
    // caused by the launch button visible below.
    const int nWithout = panel.m_rect.Width();
    EXPECT_FALSE(panel.HasLaunchButton());

    panel.GetLaunchButton().SetID(4100);
    LayOut(panel, 50);
    const int c = panel.CalcCaptionSize(&dc).cy;
    EXPECT_EQ(nWithout + c + 1, panel.m_rect.Width());
    CRect r = panel.m_rect;
    r.DeflateRect(1, 1);
    // The button lies inside the panel's one-pixel border, in the lower right corner. With a
    // caption height of 16 it is 15 wide and 14 high.
    EXPECT_EQ(CRect(r.right - c, r.bottom - c + 1, r.right - 1, r.bottom - 1), panel.GetLaunchButtonRect());
    EXPECT_EQ(panel.m_rect.bottom - c - 1, panel.GetCaptionRect().top);
    EXPECT_EQ(&panel, panel.GetLaunchButton().GetParentPanel());

    // The list of blocked commands is global, so it is emptied before the checks, where a failure
    // cannot leave the entry to other tests. The button is still absent afterwards: the answer
    // comes from the last layout and not from the list as it is now.
    g_blockedCommands.AddTail(4100);
    LayOut(panel, 50);
    g_blockedCommands.RemoveAll();
    EXPECT_FALSE(panel.HasLaunchButton());
    EXPECT_EQ(nWithout + c + 1, panel.m_rect.Width()) << "its id still widens the caption";
}

TEST_F(PanelLayoutTest, ARequestedCollapseShowsTheDefaultButtonOnce)
{
    CZUDPRibbonPanel panel("Ask");
    panel.Add(SmallOnly());
    // The request holds for one layout, which clears it. The second call, at the same width,
    // brings the element back.
    panel.m_bCollapseRequested = TRUE;
    LayOut(panel, 300);
    EXPECT_TRUE(panel.IsCollapsed());
    EXPECT_FALSE(panel.m_bCollapseRequested);
    EXPECT_TRUE(panel.GetElement(0)->m_rect.IsRectEmpty());
    LayOut(panel, 300);
    EXPECT_FALSE(panel.IsCollapsed());
    EXPECT_TRUE(panel.m_bCaptionVisible);
}

TEST_F(PanelLayoutTest, ElementWindowsFollowTheirRectangles)
{
    CZUDPRibbonPanel panel("Show");
    CSizedElement* element = SmallOnly();
    panel.Add(element);
    LayOut(panel, 300);
    panel.PlaceElementControls(&m_surface.Dc());
    EXPECT_EQ(1, element->m_nShown);
    // The count is one after LayOut and PlaceElementControls together, so the layout sets
    // rectangles without notifying the element itself.
    EXPECT_EQ(1, element->m_nPlaced);
    panel.ShowElementControls(FALSE);
    EXPECT_EQ(0, element->m_nShown);

    panel.m_bCollapseRequested = TRUE;
    LayOut(panel, 300);
    panel.PlaceElementControls(&m_surface.Dc());
    EXPECT_EQ(0, element->m_nShown) << "a collapsed panel hides its elements' windows";
    // Asking for the windows to be shown does not override the collapse, as the elements have no
    // rectangle to be shown in.
    panel.ShowElementControls(TRUE);
    EXPECT_EQ(0, element->m_nShown);
}

// ---- row layout ----

TEST_F(PanelLayoutTest, RowsKeepLargeElementsInAStripAndSpreadOverTheHeight)
{
    CZUDPRibbonPanel panel("Rows");
    panel.SetAlignByColumns(FALSE);
    CSizedElement* big = Large();
    panel.Add(big);
    panel.Add(new CTestSeparator);
    for (int i = 0; i < 4; ++i)
        panel.Add(SmallOnly(CSize(40, 18)));
    // Two items per row: the wrap width holds the strip and two pitches.
    const int nPitch = panel.m_nXMargin + 40 - 1;
    const int nSeparator = panel.GetElement(1)->GetSize(&m_surface.Dc()).cx;
    // The strip holds the large element and the separator with two margins. The rows start to its
    // right, which is why the wrap width has to include it.
    const int nStrip = 2 * panel.m_nXMargin + kLarge.cx + nSeparator;
    LayOut(panel, nStrip + 2 * nPitch + 1 + panel.m_nXMargin, 60);
    EXPECT_EQ(999, big->GetLayoutIndex());
    EXPECT_EQ(60, big->m_rect.Height());
    EXPECT_EQ(2, panel.m_nRowCount);
    const CRect first = panel.GetElement(2)->m_rect;
    const CRect third = panel.GetElement(4)->m_rect;
    EXPECT_EQ(big->m_rect.left + nStrip, first.left);
    // Two rows of 18 in 60 pixels: gaps of (60 - 36) / 3.
    const int nGap = (60 - 36) / 3;
    const int nAreaTop = panel.m_rect.top + panel.m_nYMargin;
    EXPECT_EQ(nAreaTop + nGap, first.top);
    // The gap is 8, so the first row starts 8 below the top of the area and the second at 18 + 16
    // - 1 = 33: rows overlap by one pixel, as neighbours in a row do.
    EXPECT_EQ(nAreaTop + 18 + 2 * nGap - 1, third.top);
}

TEST_F(PanelLayoutTest, RowsAreBalanced)
{
    // Three in the first row, one in the second: the narrowest of the
    // first row moves to the end of the second.
    auto build = [](CZUDPRibbonPanel& panel) {
        panel.SetAlignByColumns(FALSE);
        for (int cx : {50, 20, 50, 50})
            panel.Add(SmallOnly(CSize(cx, 18)));
    };
    CZUDPRibbonPanel kept("Kept");
    build(kept);
    kept.SetKeepRowOrder();
    CZUDPRibbonPanel panel("Balance");
    build(panel);
    const int m = panel.m_nXMargin;
    // Exactly wide enough for 50, 20 and 50, so the fourth element wraps. Balancing then turns
    // rows of 120 and 50 into 100 and 70.
    const int nRowWidth = 3 * (m - 1) + 120;
    LayOut(kept, nRowWidth + 1 + m, 40);
    LayOut(panel, nRowWidth + 1 + m, 40);
    EXPECT_EQ(2, panel.m_nRowCount);
    EXPECT_EQ(kept.GetElement(0)->m_rect.top, kept.GetElement(1)->m_rect.top) << "kept in its row";

    const CRect moved = panel.GetElement(1)->m_rect;
    const CRect below = panel.GetElement(3)->m_rect;
    EXPECT_EQ(below.top, moved.top);
    // The moved element stands one margin to the right of the last one in the second row, without
    // the one-pixel overlap of the normal flow.
    EXPECT_EQ(below.right + m, moved.left);
    CRect shifted = kept.GetElement(2)->m_rect;
    shifted.OffsetRect(-(20 + m), 0);
    EXPECT_EQ(shifted, panel.GetElement(2)->m_rect) << "the element after it moves left by its width and a margin";
    EXPECT_EQ(kept.GetElement(0)->m_rect, panel.GetElement(0)->m_rect);
}

TEST_F(PanelLayoutTest, ARowPanelOfLargeElementsIsAsWideAsThem)
{
    CZUDPRibbonPanel panel("Big");
    panel.SetAlignByColumns(FALSE);
    panel.Add(Large());
    panel.Add(Large());
    LayOut(panel, 300, 60);
    const CRect last = panel.GetElement(1)->m_rect;
    // An element without a rectangle would make the next check pass for no reason.
    ASSERT_FALSE(last.IsRectEmpty());
    EXPECT_GE(panel.m_rect.right, last.right + panel.m_nXMargin - 1);
}

TEST_F(PanelLayoutTest, UnboundedHeightTakesTheElementsHeight)
{
    CZUDPRibbonPanel panel("Free");
    panel.SetAlignByColumns(FALSE);
    for (int i = 0; i < 4; ++i)
        panel.Add(SmallOnly(CSize(40, 18)));
    const int nCaption = panel.CalcCaptionSize(&m_surface.Dc()).cy;
    panel.LayOut(&m_surface.Dc(), CRect(0, 0, 100, 32767));
    int nBottom = 0;
    for (int i = 0; i < 4; ++i)
        nBottom = std::max<int>(nBottom, panel.GetElement(i)->m_rect.bottom);
    // With no real limit to the height, the panel ends below its lowest element plus a margin and
    // the caption, and not at 32767.
    EXPECT_EQ(nBottom + panel.m_nYMargin + nCaption, panel.m_rect.bottom);
}

} // namespace
