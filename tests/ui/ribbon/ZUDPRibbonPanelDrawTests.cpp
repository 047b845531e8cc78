// Painting a laid-out panel (through the visual manager's panel fill,
// caption and the elements in the clip box) and the panel's layout as a
// vertical menu.
#include "tests/common/ui/RecordingVisualManager.h"
#include "tests/ui/ribbon/RibbonButtonTestSupport.h"
#include "tests/ui/ribbon/RibbonPanelTestSupport.h"
#include "tests/ui/ribbon/RibbonTestFixture.h"

#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include <gtest/gtest.h>

using ribbontest::CPanelTestButton;
using ribbontest::FillStrip;
using ribbontest::RibbonTest;
using ribbontest::Surface;

namespace {

// Differs from the canvas and from the text colour a test sets beforehand, so finding it in a
// record or a pixel points to the panel fill's answer.
constexpr COLORREF kPanelText = RGB(12, 34, 56);
constexpr COLORREF kCanvas = RGB(250, 250, 250);

// Lays the panel out by hand instead of running a layout: the caption takes the bottom 20 pixels,
// Cut and Copy form a left column ending at x = 80, and Paste starts at x = 90. Tests that need
// another state change these rectangles directly.
class PanelDrawTest : public RibbonTest {
protected:
    void SetUp() override
    {
        RibbonTest::SetUp();
        m_panel.SetParentCategory(&m_category);
        m_panel.m_rect = CRect(10, 10, 210, 110);
        m_panel.m_rectCaption = CRect(10, 90, 210, 110);
        m_cut = Place(1, "Cut", CRect(20, 20, 80, 40));
        m_copy = Place(2, "Copy", CRect(20, 45, 80, 65));
        m_paste = Place(3, "Paste", CRect(90, 20, 150, 80));
        // The recorder returns this value from FillRibbonPanel, and the panel is expected to draw
        // its elements with it.
        m_manager->answers["FillRibbonPanel"] = kPanelText;
    }
    CPanelTestButton* Place(UINT nID, LPCTSTR lpszText, const CRect& rect)
    {
        auto* pButton = new CPanelTestButton(nID, lpszText);
        m_panel.Add(pButton);
        pButton->m_rect = rect;
        return pButton;
    }

    // Declared before the panel and therefore destroyed after it, so the recording manager is
    // still in place while the panel goes away.
    uitest::RecordingManagerScope m_manager;
    CZUDPRibbonPanel m_panel{"Clipboard"};
    CPanelTestButton* m_cut = nullptr;
    CPanelTestButton* m_copy = nullptr;
    CPanelTestButton* m_paste = nullptr;
};

TEST_F(PanelDrawTest, ElementsDrawInTheTextColourThePanelFillGives)
{
    Surface surface(240, 130, kCanvas);
    const COLORREF clrBefore = RGB(1, 2, 3);
    // A known colour is put into the DC first, so that the last check can tell whether Draw
    // restored it.
    surface.Dc().SetTextColor(clrBefore);
    m_panel.Draw(&surface.Dc());

    const auto fills = m_manager->Of("FillRibbonPanel");
    ASSERT_EQ(1u, fills.size());
    EXPECT_EQ(m_panel.m_rect, fills[0].rect);
    EXPECT_EQ(&m_panel, fills[0].element);
    const auto captions = m_manager->Of("DrawRibbonPanelCaption");
    ASSERT_EQ(1u, captions.size());
    EXPECT_EQ(m_panel.m_rectCaption, captions[0].rect);
    for (CPanelTestButton* p : {m_cut, m_copy, m_paste}) {
        // Exactly one draw for each element; the assertion also guards the read of the first
        // record.
        ASSERT_EQ(1u, p->m_drawnWith.size());
        EXPECT_EQ(kPanelText, p->m_drawnWith[0]);
        EXPECT_EQ(kPanelText, surface.Pixel(p->m_rect.CenterPoint().x, p->m_rect.CenterPoint().y));
    }
    // The DC gets its own text colour back.
    EXPECT_EQ(clrBefore, surface.Dc().GetTextColor());
}

TEST_F(PanelDrawTest, WithoutACategoryTheButtonTextColourIsUsedAndNothingIsFilled)
{
    m_panel.SetParentCategory(nullptr);
    Surface surface(240, 130, kCanvas);
    m_panel.Draw(&surface.Dc());
    // The answer prepared in SetUp plays no part here, since without a category the fill is not
    // called at all.
    EXPECT_EQ(0, m_manager->Count("FillRibbonPanel"));
    ASSERT_EQ(1u, m_cut->m_drawnWith.size());
    EXPECT_EQ(g_uiEnvironment.m_colorButtonText, m_cut->m_drawnWith[0]);
}

TEST_F(PanelDrawTest, ACollapsedPanelDrawsOnlyItsDefaultButton)
{
    // To Draw, a default button with a rectangle and an empty caption make a collapsed panel. The
    // three elements keep their rectangles, so their not being drawn is the panel's decision.
    m_panel.GetDefaultButton().m_rect = m_panel.m_rect;
    m_panel.m_rectCaption.SetRectEmpty();
    Surface surface(240, 130, kCanvas);
    m_panel.Draw(&surface.Dc());
    const auto defaults = m_manager->Of("DrawRibbonDefaultPanelButton");
    ASSERT_EQ(1u, defaults.size());
    EXPECT_EQ(&m_panel.GetDefaultButton(), defaults[0].element);
    EXPECT_EQ(1, m_manager->Of("FillRibbonPanel").at(0).flags.at(1));  // told it is collapsed
    EXPECT_EQ(0, m_manager->Count("DrawRibbonPanelCaption"));
    for (CPanelTestButton* p : {m_cut, m_copy, m_paste})
        EXPECT_TRUE(p->m_drawnWith.empty());
}

TEST_F(PanelDrawTest, OnlyElementsInTheClipBoxAreDrawn)
{
    Surface surface(240, 130, kCanvas);
    // The clip box holds the left column only.
    HRGN hClip = ::CreateRectRgn(0, 0, 85, 130);
    ::SelectClipRgn(surface.Dc().GetSafeHdc(), hClip);
    ::DeleteObject(hClip);
    // SelectClipRgn works on a copy of the region, so the handle could be deleted before drawing.
    // The edge at 85 falls between the columns, which end at 80 and begin at 90.
    m_panel.Draw(&surface.Dc());
    ::SelectClipRgn(surface.Dc().GetSafeHdc(), nullptr);
    EXPECT_EQ(1u, m_cut->m_drawnWith.size());
    EXPECT_EQ(1u, m_copy->m_drawnWith.size());
    EXPECT_TRUE(m_paste->m_drawnWith.empty());

    // A panel wholly outside the clip box draws nothing at all.
    m_manager->Clear();
    // Starts at 220, to the right of the panel's edge at 210, yet still inside the 240 pixel wide
    // surface.
    hClip = ::CreateRectRgn(220, 0, 240, 130);
    ::SelectClipRgn(surface.Dc().GetSafeHdc(), hClip);
    ::DeleteObject(hClip);
    m_panel.Draw(&surface.Dc());
    ::SelectClipRgn(surface.Dc().GetSafeHdc(), nullptr);
    EXPECT_TRUE(m_manager->calls.empty());
    // Clearing the manager does not touch the buttons' own records, so the count still at 1 means
    // no second draw.
    EXPECT_EQ(1u, m_cut->m_drawnWith.size());
}

TEST_F(PanelDrawTest, AMenuWithAnImageBarFillsItsBackgroundLikeAPopupMenu)
{
    CZUDPRibbonPanelMenuBar menuBar;
    m_panel.SetParentMenuBar(&menuBar);
    m_panel.SetMenuMode();
    struct Case {
        const char* what;
        BOOL imageBar;
        int fills;
    };
    const Case cases[] = {{"with the image bar", TRUE, 1}, {"without", FALSE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_manager->Clear();
        m_panel.SetMenuImageBar(c.imageBar);
        Surface surface(240, 130, kCanvas);
        m_panel.Draw(&surface.Dc());
        const auto fills = m_manager->Of("FillBarBackground");
        ASSERT_EQ(size_t(c.fills), fills.size());
        if (c.fills > 0) {
            // The fill is made in the name of the menu bar but covers the panel's rectangle.
            EXPECT_EQ(&menuBar, fills[0].element);
            EXPECT_EQ(m_panel.m_rect, fills[0].rect);
        }
    }
    // The menu bar is local to this test while the panel belongs to the fixture and outlives it,
    // so the pointer is taken back first.
    m_panel.SetParentMenuBar(nullptr);
}

TEST_F(PanelDrawTest, AMenuItemWhoseSubMenuIsOpenLooksHotWhileNothingElseIs)
{
    m_panel.SetMenuMode();
    // The flag is set by hand with no popup behind it, and it is reset at the end of the test.
    m_copy->m_bIsDroppedDown = TRUE;
    Surface surface(240, 130, kCanvas);
    m_panel.Draw(&surface.Dc());
    ASSERT_EQ(1u, m_copy->m_drawnHot.size());
    EXPECT_TRUE(m_copy->m_drawnHot[0]);
    EXPECT_FALSE(m_copy->IsHighlighted());  // only for the drawing
    // Another highlighted item takes the hot look over.
    m_panel.SetFocused(m_cut);
    m_panel.Draw(&surface.Dc());
    // Each draw adds a record, so the last one belongs to the second Draw, where Cut holds the
    // highlight.
    EXPECT_FALSE(m_copy->m_drawnHot.back());
    m_copy->m_bIsDroppedDown = FALSE;
}

// ---- the menu layout ----

class PanelMenuLayoutTest : public RibbonTest {
protected:
    void SetUp() override
    {
        RibbonTest::SetUp();
        FillStrip(m_category.GetImages(TRUE), 32, 2);
        m_panel.SetParentCategory(&m_category);
        m_panel.SetMenuMode();
        // Items of different widths, 20 high when grown to small with text.
        for (int i = 0; i < 4; ++i) {
            // The widths come to 50, 80, 110 and 140, so the last item is the widest and sets the
            // menu's width.
            auto* pItem = new CPanelTestButton(10 + i, "Item", CSize(50 + 30 * i, 20));
            // Items start in the smallest form, so the layout's growing them by one step can be
            // seen.
            pItem->SetCompactMode();
            m_items.push_back(pItem);
            m_panel.Add(pItem);
        }
    }

    class CTestSeparator : public CPanelTestButton {
    public:
        // Its own width of 10 is below any item's, and its height of 4 differs from theirs, so its
        // share in the layout shows up in the sums.
        CTestSeparator() : CPanelTestButton(0, nullptr, CSize(10, 4)) { SetCompactMode(); }
        BOOL IsSeparator() const override { return TRUE; }
    };

    // Serves only as a DC for measuring, hence the tiny size; the layout tests paint nothing.
    Surface m_surface{10, 10};
    CZUDPRibbonPanel m_panel{"Menu"};
    std::vector<CPanelTestButton*> m_items;
};

TEST_F(PanelMenuLayoutTest, TheSizingPassGivesEveryItemTheWidestWidth)
{
    auto* pSeparator = new CTestSeparator;
    m_panel.Insert(pSeparator, 2);
    // An empty rectangle asks for the sizing pass, in which the panel works out its own width and
    // height from the items.
    m_panel.LayOutAsMenu(&m_surface.Dc(), CRect());

    const int nWidest = 50 + 30 * 3;
    EXPECT_EQ(nWidest, m_panel.m_rect.Width());
    EXPECT_EQ(4 * 20 + 4, m_panel.m_rect.Height());
    int y = 0;
    for (int i = 0; i < m_panel.GetElementCount(); ++i) {
        CZUDPBaseRibbonElement* p = m_panel.GetElement(i);
        SCOPED_TRACE(i);
        // Rows follow each other without gaps. With the separator third, the tops are 0, 20, 40,
        // 44 and 64, and the last bottom is 84.
        EXPECT_EQ(y, p->m_rect.top);
        EXPECT_EQ(nWidest, p->m_rect.right);
        // Grown one step: small with text, and the text on the right.
        EXPECT_TRUE(p->IsIntermediateMode());
        EXPECT_TRUE(p->IsTextAlwaysOnRight());
        y = p->m_rect.bottom;
    }
    // The separator starts after the category's large image width.
    EXPECT_EQ(m_category.GetImageSize(TRUE).cx, pSeparator->m_rect.left);
    EXPECT_EQ(0, m_items[0]->m_rect.left);
    EXPECT_FALSE(m_panel.m_bMenuOverflow);

    // An image bar widens the menu by the image column.
    m_panel.SetMenuImageBar();
    // Laid out a second time with items already grown; the widest is still 140, so the image
    // column is the only difference.
    m_panel.LayOutAsMenu(&m_surface.Dc(), CRect());
    // The column is one menu image with the margin on both sides.
    const int nColumn = 2 * CZUDPVisualManager::GetActiveManager()->GetMenuImageMargin() +
                        CZUDPToolBar::GetMenuItemImageSize().cx;
    EXPECT_EQ(nWidest + nColumn, m_panel.m_rect.Width());
}

TEST_F(PanelMenuLayoutTest, ARectangleGivesItsWidthAndReportsOverflow)
{
    struct Case {
        const char* what;
        int height;
        BOOL overflow;
    };
    // Four items need 80 pixels. A height of 100 holds them; 45 holds two, as the third would end
    // at 60.
    const Case cases[] = {{"room for all", 100, FALSE}, {"room for two", 45, TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CRect rect(5, 7, 305, 7 + c.height);
        m_panel.LayOutAsMenu(&m_surface.Dc(), rect);
        EXPECT_EQ(c.overflow, m_panel.m_bMenuOverflow);
        for (int i = 0; i < 4; ++i) {
            // Items take the full given width, 5 to 305, instead of the widest item's 140, and
            // those past the bottom still get their place: the last one is at 67 to 87 in both
            // rows.
            EXPECT_EQ(CRect(5, 7 + 20 * i, 305, 27 + 20 * i), m_items[i]->m_rect) << i;
        }
        // The panel's height follows its items, 80 in both rows, and not the height it was given.
        EXPECT_EQ(CRect(5, 7, 5 + 300, 7 + 80), m_panel.m_rect);
    }
}

TEST_F(PanelMenuLayoutTest, TheFirstVisibleItemComesFromTheOffset)
{
    // The offset counts items, not pixels: two items of 20 are moved above the top, which puts the
    // first at -40.
    m_panel.m_nGalleryOffset = 2;
    const CRect rect(0, 0, 200, 45);
    m_panel.LayOutAsMenu(&m_surface.Dc(), rect);
    EXPECT_EQ(0, m_items[2]->m_rect.top);
    EXPECT_EQ(-40, m_items[0]->m_rect.top);
    EXPECT_EQ(20, m_items[3]->m_rect.top);
    // Overflow depends on where the last item ends after the shift, not on the total of 80, so a
    // height of 45 is enough.
    EXPECT_FALSE(m_panel.m_bMenuOverflow);  // the last item ends at 40
}

} // namespace
