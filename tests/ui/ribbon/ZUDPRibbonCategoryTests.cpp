// The ribbon category: names and keys, the reduction of its panels at a
// width, scrolling when even the collapsed panels do not fit, bringing an
// element into view, the stacked layout, and its tab.  The category lives
// in the fixture's ribbon bar window; layouts measure on that window's
// client DC with its font.
#include "tests/ui/ribbon/RibbonButtonTestSupport.h"
#include "tests/ui/ribbon/RibbonTestFixture.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace ribbontest {
namespace {

// A panel whose size steps are given (the widest first; the collapsed
// width of its default button is added as the last one), and which
// records its layouts: the category's choices are read off it without
// depending on how a panel places its elements.
class CStepPanel : public CZUDPRibbonPanel {
public:
    CStepPanel(LPCTSTR lpszName, std::vector<int> steps) : CZUDPRibbonPanel(lpszName), m_steps(std::move(steps)) {}

    void ComputeSizeSteps(CDC* pDC, int nHeight) override
    {
        (void)nHeight;
        m_arSizeSteps.RemoveAll();
        for (int nStep : m_steps)
            m_arSizeSteps.Add(nStep);
        m_arSizeSteps.Add(GetCollapsedWidth(pDC));
    }
    void LayOut(CDC* pDC, const CRect& rect) override
    {
        (void)pDC;
        ++m_nLayouts;
        m_rect = rect;
        m_btnDefault.m_rect.SetRectEmpty();
        if (rect.IsRectEmpty())
            return;  // not shown: what it was laid out as before stays readable
        m_bWasCollapsed = m_bCollapseRequested;
        if (m_bCollapseRequested) {
            // Collapsed, the panel is as wide as its default button.
            m_rect.right = m_rect.left + GetSizeStep(GetSizeStepCount() - 1);
            m_btnDefault.m_rect = m_rect;
            m_bCollapseRequested = FALSE;
        }
    }

    std::vector<int> m_steps;
    int m_nLayouts = 0;
    BOOL m_bWasCollapsed = FALSE;
};

// The client DC of the ribbon window with its font, as the category
// measures.
class RibbonDC {
public:
    explicit RibbonDC(CWnd& wnd) : m_hWnd(wnd.GetSafeHwnd())
    {
        m_dc.Attach(::GetDC(m_hWnd));
        CFont* pFont = wnd.GetFont();
        m_pOld = m_dc.SelectObject(pFont != nullptr ? pFont : &g_uiEnvironment.m_fontRegular);
    }
    ~RibbonDC()
    {
        m_dc.SelectObject(m_pOld);
        ::ReleaseDC(m_hWnd, m_dc.Detach());
    }
    CDC* operator->() { return &m_dc; }
    CDC* Get() { return &m_dc; }

private:
    HWND m_hWnd;
    CDC m_dc;
    CFont* m_pOld = nullptr;
};

class RibbonCategoryTest : public RibbonTest {
protected:
    // Three panels of equal steps: 200, 140, 90 and collapsed.
    void AddEqualPanels(int nCount = 3, std::vector<int> steps = {200, 140, 90})
    {
        for (int i = 0; i < nCount; ++i) {
            CString strName;
            strName.Format("Panel %d", i);
            auto* pPanel = new CStepPanel(strName, steps);
            m_category.AddPanel(pPanel);
            m_panels.push_back(pPanel);
        }
    }

    // Lays the category out in a rectangle of the width.
    void LayOutAt(int nWidth, int nTop = 30, int nHeight = 110)
    {
        m_category.SetRect(CRect(0, nTop, nWidth, nTop + nHeight));
        RibbonDC dc(m_ribbon);
        m_category.RecalcLayout(dc.Get());
    }

    // The width a row of panels at these step indexes takes: what the
    // category must give it (its row starts 4 pixels in from each side).
    int RowWidth(const std::vector<int>& indexes)
    {
        const int nGap = CZUDPVisualManager::GetActiveManager()->GetRibbonPanelSpacing(&m_category);
        int nWidth = 8;
        for (size_t i = 0; i < indexes.size(); ++i)
            nWidth += m_panels[i]->GetSizeStep(indexes[i]) + 2 * m_panels[i]->m_nXMargin + nGap;
        return nWidth;
    }

    // The sum the category keeps of the collapsed widths, as measured.
    int CollapsedTotal()
    {
        RibbonDC dc(m_ribbon);
        const int nGap = CZUDPVisualManager::GetActiveManager()->GetRibbonPanelSpacing(&m_category);
        int nTotal = 2;
        for (CStepPanel* pPanel : m_panels)
            nTotal += pPanel->GetCollapsedWidth(dc.Get()) + nGap;
        return nTotal;
    }

    std::vector<int> Indexes() const
    {
        std::vector<int> indexes;
        for (const CStepPanel* pPanel : m_panels)
            indexes.push_back(pPanel->m_nSizeIndex);
        return indexes;
    }
    std::vector<BOOL> Collapsed() const
    {
        std::vector<BOOL> collapsed;
        for (const CStepPanel* pPanel : m_panels)
            collapsed.push_back(pPanel->m_bWasCollapsed);
        return collapsed;
    }

    // Size steps are computed at the first layout; afterwards RowWidth
    // can read them.
    void ComputeSteps() { LayOutAt(4000); }

    std::vector<CStepPanel*> m_panels;  // owned by the category
};

// ---------------------------------------------------------------------------
// Names

TEST_F(RibbonCategoryTest, NameShowsTextWithoutMnemonicsAndGivesTheTabItsKeys)
{
    struct Case {
        const char* text;
        const char* name;
        const char* keys;
    } cases[] = {
        {"&Home", "Home", "H"},
        {"Home", "Home", ""},
        {"&Home\nX", "Home", "X"},            // a line feed overrides the mnemonic
        {"Ma&chines\nMC", "Machines", "MC"},
        {"R&&D", "R&D", ""},                  // a doubled ampersand is a literal one, no key
        {"&R&&D", "R&D", "R"},
        {"Tail&", "Tail", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        m_category.SetName(c.text);
        EXPECT_STREQ(c.name, (LPCTSTR)m_category.GetName()) << c.text;
        EXPECT_STREQ(c.keys, (LPCTSTR)m_category.GetKeys()) << c.text;
    }
}

TEST_F(RibbonCategoryTest, ConstructorSplitsTheNameAndParentsTabAndScrollButtons)
{
    CZUDPRibbonCategory category(&m_ribbon, "&View\nW", 0, 0);
    EXPECT_STREQ("View", (LPCTSTR)category.GetName());
    EXPECT_STREQ("W", (LPCTSTR)category.GetKeys());
    EXPECT_EQ(&category, category.m_Tab.GetParentCategory());
    EXPECT_EQ(&category, category.m_Tab.m_pCategory);
    EXPECT_EQ(&category, category.m_ScrollLeft.GetParentCategory());
    EXPECT_TRUE(category.m_ScrollLeft.m_bIsLeft);
    EXPECT_FALSE(category.m_ScrollRight.m_bIsLeft);
    EXPECT_EQ(-1, category.m_nActivationTime);
}

TEST_F(RibbonCategoryTest, CategoriesForgetABarThatGoesBeforeThem)
{
    // The bar goes first: the categories made with it, moved to it and
    // copied from one of its categories lose their reference, and their
    // destructors (panels and all) do not call into it.  A category moved
    // to another bar or deleted first is no longer the bar's.
    auto* pBar = new CZUDPRibbonBar;
    CZUDPRibbonCategory made(pBar, "&Home", 0, 0);
    made.AddPanel("Clipboard");
    CZUDPRibbonCategory moved;
    moved.SetParentRibbonBar(pBar);
    CZUDPRibbonCategory copy;
    copy.CopyFrom(made);
    CZUDPRibbonCategory elsewhere(pBar, "Else", 0, 0);
    elsewhere.SetParentRibbonBar(&m_ribbon);
    auto* pEarly = new CZUDPRibbonCategory(pBar, "Early", 0, 0);
    pBar->SetActiveCategory(pEarly);
    delete pEarly;
    EXPECT_EQ(nullptr, pBar->GetActiveCategory());
    pBar->SetActiveCategory(&made);

    delete pBar;
    for (const CZUDPRibbonCategory* pCategory : {&made, &moved, &copy})
        EXPECT_EQ(nullptr, pCategory->GetParentRibbonBar());
    EXPECT_EQ(&m_ribbon, elsewhere.GetParentRibbonBar());
}

// ---------------------------------------------------------------------------
// Reduction

TEST_F(RibbonCategoryTest, DefaultOrderReducesThePanelWithMostStepsLeftRightmostFirst)
{
    AddEqualPanels();
    ComputeSteps();
    // Each row is the narrowest the next reduction reaches; the row before
    // it must not fit.
    const std::vector<std::vector<int>> rows = {
        {0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 1, 2}, {1, 2, 2}, {2, 2, 2}, {2, 2, 3},
    };
    for (const std::vector<int>& row : rows) {
        LayOutAt(RowWidth(row));
        EXPECT_EQ(row, Indexes()) << "width " << RowWidth(row);
        // The last step is the collapsed one: only panels that reached it
        // collapse.
        for (size_t i = 0; i < row.size(); ++i)
            EXPECT_EQ(row[i] == 3, m_panels[i]->m_bWasCollapsed) << i;
        EXPECT_TRUE(m_category.m_ScrollRight.m_rect.IsRectEmpty());
    }
}

TEST_F(RibbonCategoryTest, OwnerCollapseOrder)
{
    struct Case {
        const char* what;
        std::vector<int> order;
        std::vector<int> widthOf;   // the row whose width the category gets
        std::vector<int> expected;
        std::vector<BOOL> collapsed;
    } cases[] = {
        {"an entry followed by -1 collapses at once", {0, -1}, {3, 0, 0}, {3, 0, 0}, {TRUE, FALSE, FALSE}},
        {"entries step their panels down in order", {0, 0, 1}, {2, 1, 0}, {2, 1, 0}, {FALSE, FALSE, FALSE}},
        {"an order that runs out falls back to the default order", {0}, {0, 1, 1}, {0, 1, 1},
         {FALSE, FALSE, FALSE}},
        {"an index outside the panels ends the walk", {7, 0, -1}, {0, 0, 1}, {0, 0, 1}, {FALSE, FALSE, FALSE}},
        {"a fitting row stops before the next entry", {2, 1, 0}, {0, 0, 1}, {0, 0, 1}, {FALSE, FALSE, FALSE}},
    };
    AddEqualPanels();
    ComputeSteps();
    for (const Case& c : cases) {
        CArray<int, int> order;
        for (int n : c.order)
            order.Add(n);
        m_category.SetCollapseOrder(order);
        LayOutAt(RowWidth(c.widthOf));
        EXPECT_EQ(c.expected, Indexes()) << c.what;
        EXPECT_EQ(c.collapsed, Collapsed()) << c.what;
    }
}

TEST_F(RibbonCategoryTest, AllPanelsCollapseWhenEvenCollapsedTheyDoNotFitAndTheRightScrollButtonShows)
{
    struct Case {
        int dpi;
        double scale;
        int buttonWidth;   // 13 pixels at 96 DPI
    } cases[] = {{96, 1.0, 13}, {120, 1.25, 16}};
    AddEqualPanels(4);
    ScopedValue<double> dpiScale(g_uiEnvironment.m_dpiScale);
    for (const Case& c : cases) {
        g_uiEnvironment.m_dpiScale = c.scale;
        ScopedSeam<int()> dpi(g_frameworkSeams.screenDpi, [&] { return c.dpi; });
        m_category.ResetPanelSizes();
        const int nWidth = CollapsedTotal() + 8 - 30;
        LayOutAt(nWidth);
        for (CStepPanel* pPanel : m_panels) {
            EXPECT_EQ(pPanel->GetSizeStepCount() - 1, pPanel->m_nSizeIndex) << c.dpi;
            EXPECT_TRUE(pPanel->m_bWasCollapsed) << c.dpi;
        }
        const CRect& rectRight = m_category.m_ScrollRight.m_rect;
        EXPECT_EQ(CRect(nWidth - c.buttonWidth, 30, nWidth, 140), rectRight) << c.dpi;
        EXPECT_TRUE(m_category.m_ScrollLeft.m_rect.IsRectEmpty()) << c.dpi;
    }
}

TEST_F(RibbonCategoryTest, ReductionIsRedoneOnlyWhenWidthOrTopChanged)
{
    AddEqualPanels();
    ComputeSteps();
    const int nWidth = RowWidth({0, 1, 1});
    LayOutAt(nWidth);
    const int nLayouts = m_panels[0]->m_nLayouts;

    LayOutAt(nWidth);
    EXPECT_EQ(nLayouts, m_panels[0]->m_nLayouts) << "same width and top";

    LayOutAt(nWidth, 31);
    EXPECT_EQ(nLayouts + 1, m_panels[0]->m_nLayouts) << "top changed";
    EXPECT_EQ(31 + 3, m_panels[0]->m_rect.top);

    m_category.ResetPanelSizes();
    LayOutAt(nWidth, 31);
    EXPECT_EQ(nLayouts + 2, m_panels[0]->m_nLayouts) << "sizes reset";

    LayOutAt(nWidth - 1, 31);
    EXPECT_EQ(nLayouts + 3, m_panels[0]->m_nLayouts) << "width changed";
    EXPECT_EQ((std::vector<int>{1, 1, 1}), Indexes());
}

TEST_F(RibbonCategoryTest, PanelsArePlacedLeftToRightAndThoseAtTheEdgesAreHidden)
{
    AddEqualPanels();
    ComputeSteps();
    LayOutAt(RowWidth({0, 0, 0}) + 20);
    const int nGap = CZUDPVisualManager::GetActiveManager()->GetRibbonPanelSpacing(&m_category);
    int x = 4;
    for (CStepPanel* pPanel : m_panels) {
        EXPECT_EQ(CRect(x, 33, x + 200 + 2 * pPanel->m_nXMargin, 140 - 4), pPanel->m_rect);
        x = pPanel->m_rect.right + nGap;
    }
}

// ---------------------------------------------------------------------------
// Scrolling

TEST_F(RibbonCategoryTest, ScrollingMovesFiftyPixelsAClickAndStopsAtBothEnds)
{
    AddEqualPanels(8);
    const int nTotal = CollapsedTotal();
    const int nWidth = nTotal - 120;
    LayOutAt(nWidth);
    ASSERT_EQ(nTotal, m_category.GetTotalCollapsedWidth());
    const int nLeftOfThird = m_panels[2]->m_rect.left;
    ASSERT_FALSE(m_panels[2]->m_rect.IsRectEmpty());

    EXPECT_FALSE(m_category.Scroll(TRUE)) << "already at the start";
    EXPECT_EQ(0, m_category.GetScrollOffset());

    EXPECT_TRUE(m_category.m_ScrollRight.OnAutoRepeat());
    EXPECT_EQ(50, m_category.GetScrollOffset());
    EXPECT_EQ(nLeftOfThird - 50, m_panels[2]->m_rect.left);
    EXPECT_FALSE(m_category.m_ScrollLeft.m_rect.IsRectEmpty()) << "the left button shows once scrolled";

    EXPECT_TRUE(m_category.Scroll(FALSE));
    EXPECT_TRUE(m_category.Scroll(FALSE));
    EXPECT_EQ(nTotal - nWidth, m_category.GetScrollOffset()) << "clamped at the end";
    EXPECT_TRUE(m_category.m_ScrollRight.m_rect.IsRectEmpty());
    EXPECT_FALSE(m_category.Scroll(FALSE));

    EXPECT_TRUE(m_category.m_ScrollLeft.OnAutoRepeat());
    EXPECT_EQ(nTotal - nWidth - 50, m_category.GetScrollOffset());
    EXPECT_TRUE(m_category.Scroll(TRUE, 1000));
    EXPECT_EQ(0, m_category.GetScrollOffset());
    EXPECT_TRUE(m_category.m_ScrollLeft.m_rect.IsRectEmpty());
    EXPECT_FALSE(m_category.m_ScrollLeft.OnAutoRepeat()) << "a hidden button does not scroll";
}

TEST_F(RibbonCategoryTest, ARowThatFitsDoesNotScroll)
{
    // With the panels fitting, the end of the scroll range lies before its
    // start; the offset stays 0 instead of turning negative.
    AddEqualPanels();
    LayOutAt(4000);
    EXPECT_FALSE(m_category.Scroll(FALSE));
    EXPECT_EQ(0, m_category.GetScrollOffset());
    EXPECT_EQ(4, m_panels[0]->m_rect.left);

    CZUDPRibbonCategory uncomputed;  // total not computed yet
    uncomputed.SetRect(CRect(0, 0, 300, 100));
    EXPECT_FALSE(uncomputed.Scroll(FALSE));
    EXPECT_EQ(0, uncomputed.GetScrollOffset());
}

TEST_F(RibbonCategoryTest, EnsureVisibleBringsACollapsedPanelsDefaultButtonIn)
{
    AddEqualPanels(6);
    const int nWidth = CollapsedTotal() / 2;
    LayOutAt(nWidth);
    CStepPanel* pLast = m_panels.back();
    ASSERT_TRUE(pLast->m_rect.IsRectEmpty()) << "the last panel starts out of view";

    m_category.EnsureVisible(&pLast->m_btnDefault);
    EXPECT_FALSE(pLast->m_rect.IsRectEmpty());
    EXPECT_LE(pLast->m_rect.right, nWidth);
    EXPECT_EQ(m_category.GetTotalCollapsedWidth() - nWidth, m_category.GetScrollOffset()) << "scrolled to the end";
    EXPECT_FALSE(pLast->m_btnDefault.m_rect.IsRectEmpty());

    // Back to the first: its button is scrolled off to the left.
    CStepPanel* pFirst = m_panels.front();
    m_category.EnsureVisible(&pFirst->m_btnDefault);
    EXPECT_FALSE(pFirst->m_rect.IsRectEmpty());
    EXPECT_GE(pFirst->m_rect.left, 4);
    EXPECT_EQ(0, m_category.GetScrollOffset());
}

TEST_F(RibbonCategoryTest, MouseOnTheScrollButtonsScrollsAndTracksTheirHotState)
{
    AddEqualPanels(8);
    const int nWidth = CollapsedTotal() - 120;
    LayOutAt(nWidth);
    const CRect rectRight = m_category.m_ScrollRight.m_rect;
    ASSERT_FALSE(rectRight.IsRectEmpty());
    const CPoint ptRight = rectRight.CenterPoint();

    EXPECT_EQ(&m_category.m_ScrollRight, m_category.OnMouseMove(ptRight));
    EXPECT_TRUE(m_category.m_ScrollRight.IsHighlighted());
    EXPECT_EQ(&m_category.m_ScrollRight, m_category.HitTest(ptRight));

    // A press scrolls once and hands the button back for auto-repeat while
    // it is still under the point.
    EXPECT_EQ(&m_category.m_ScrollRight, m_category.OnLButtonDown(ptRight));
    EXPECT_EQ(50, m_category.GetScrollOffset());
    m_category.OnLButtonUp(ptRight);
    EXPECT_FALSE(m_category.m_ScrollRight.IsHighlighted());

    // Scrolled to the end, the right button goes from under the point.
    m_category.Scroll(FALSE, 1000);
    EXPECT_TRUE(m_category.m_ScrollRight.m_rect.IsRectEmpty());
    EXPECT_EQ(nullptr, m_category.ScrollButtonFromPoint(ptRight));

    // Away from both buttons the mouse goes to the panels.
    const CPoint ptPanel = m_panels[4]->m_rect.CenterPoint();
    ASSERT_FALSE(m_panels[4]->m_rect.IsRectEmpty());
    m_category.OnMouseMove(ptPanel);
    EXPECT_FALSE(m_category.m_ScrollLeft.IsHighlighted());
    EXPECT_TRUE(m_panels[4]->m_bIsHighlighted);
    EXPECT_EQ(m_panels[4], m_category.PanelFromPoint(ptPanel));
    EXPECT_EQ(m_panels[4], m_category.OnMouseMove(m_panels[5]->m_rect.CenterPoint())) << "the panel the mouse left";
    m_category.CancelMouseState();
    EXPECT_FALSE(m_panels[5]->m_bIsHighlighted);
}

// ---------------------------------------------------------------------------
// Stacked layout

TEST_F(RibbonCategoryTest, StackedLayoutPutsPanelsUnderOneAnotherAtFullWidth)
{
    AddEqualPanels(2, {500, 300});
    m_category.m_bStackedLayout = TRUE;
    LayOutAt(400, 0, 300);
    RibbonDC dc(m_ribbon);
    int y = 6;
    for (CStepPanel* pPanel : m_panels) {
        EXPECT_EQ(1, pPanel->m_nSizeIndex) << "the first step that fits 392 pixels";
        EXPECT_EQ(CRect(4, y, 396, y + 16 + pPanel->CalcHeight(dc.Get())), pPanel->m_rect);
        y = pPanel->m_rect.bottom + 8;
    }

    // Nothing but the collapsed step fits: the widest is used, never the
    // collapsed one.
    LayOutAt(200, 0, 300);
    EXPECT_EQ(0, m_panels[0]->m_nSizeIndex);
    EXPECT_FALSE(m_panels[0]->m_bWasCollapsed);
}

// ---------------------------------------------------------------------------
// The tab

TEST_F(RibbonCategoryTest, DoubleClickOnTheActiveTabMinimizesExceptRightAfterActivation)
{
    DWORD dwNow = 10000;
    ScopedSeam<DWORD()> clock(g_frameworkSeams.tickCount, [&] { return dwNow; });
    ScopedSeam<UINT()> doubleClick(g_frameworkSeams.doubleClickTime, [] { return 500u; });
    CZUDPRibbonCategory other;
    other.SetParentRibbonBar(&m_ribbon);

    m_category.m_Tab.OnLButtonDown(CPoint(0, 0));
    ASSERT_EQ(&m_category, m_ribbon.GetActiveCategory());
    EXPECT_TRUE(m_category.IsActive());
    EXPECT_EQ(10000, m_category.m_nActivationTime);

    dwNow += 200;
    m_category.m_Tab.OnLButtonDblClk(CPoint(0, 0));
    EXPECT_FALSE(m_ribbon.IsMinimizedMode()) << "within the double-click time of the activation";

    other.m_Tab.OnLButtonDblClk(CPoint(0, 0));
    EXPECT_FALSE(m_ribbon.IsMinimizedMode()) << "an inactive tab";

    dwNow += 600;
    m_category.m_Tab.OnLButtonDblClk(CPoint(0, 0));
    EXPECT_TRUE(m_ribbon.IsMinimizedMode());
    m_category.m_Tab.OnLButtonDblClk(CPoint(0, 0));
    EXPECT_FALSE(m_ribbon.IsMinimizedMode()) << "a second double click restores";

    other.m_Tab.OnLButtonDown(CPoint(0, 0));
    EXPECT_EQ(&other, m_ribbon.GetActiveCategory());
    EXPECT_FALSE(m_category.IsActive());
    EXPECT_EQ(-1, m_category.m_nActivationTime);
    // The bar forgets a category that goes.
    m_ribbon.OnCategoryRemoved(&other);
    EXPECT_EQ(nullptr, m_ribbon.GetActiveCategory());
}

TEST_F(RibbonCategoryTest, TabKeyTipActivatesTheCategoryAndEntersItsLevel)
{
    m_category.SetName("&Home");
    TakeActivation();
    EXPECT_FALSE(m_category.m_Tab.OnKeyTip(FALSE));
    EXPECT_EQ(&m_category, m_ribbon.GetActiveCategory());
    EXPECT_EQ(1, m_ribbon.GetKeyTipLevel());
    EXPECT_EQ(&m_category, m_ribbon.GetKeyTipSource());

    // Back one level at a time: to the tabs, then out.
    m_ribbon.StepBackKeyTip();
    EXPECT_EQ(0, m_ribbon.GetKeyTipLevel());
    EXPECT_EQ(nullptr, m_ribbon.GetKeyTipSource());
    m_ribbon.StepBackKeyTip();
    EXPECT_EQ(-1, m_ribbon.GetKeyTipLevel());

    EXPECT_FALSE(m_category.m_Tab.OnKeyTip(FALSE));
    EXPECT_EQ(1, m_ribbon.GetKeyTipLevel());
    m_category.m_Tab.m_bIsDisabled = TRUE;
    m_ribbon.LeaveKeyTipMode(FALSE);
    EXPECT_FALSE(m_category.m_Tab.OnKeyTip(FALSE));
    EXPECT_EQ(-1, m_ribbon.GetKeyTipLevel());
}

TEST_F(RibbonCategoryTest, TabAccessibility)
{
    m_category.SetName("&Home");
    m_ribbon.SetActiveCategory(&m_category);
    CZUDPAccessibleInfo info;
    ASSERT_TRUE(m_category.m_Tab.FillAccessibilityData(&m_ribbon, info));
    EXPECT_STREQ("Home", (LPCTSTR)info.m_strName);
    EXPECT_EQ(ROLE_SYSTEM_PAGETAB, info.m_nRole);
    EXPECT_STREQ("Alt, H", (LPCTSTR)info.m_strKeyboardShortcut);
    EXPECT_STREQ("Switch", (LPCTSTR)info.m_strDefaultAction);
    EXPECT_NE(0, info.m_nState & STATE_SYSTEM_SELECTED);

    m_ribbon.SetMinimizedMode(TRUE);
    ASSERT_TRUE(m_category.m_Tab.FillAccessibilityData(&m_ribbon, info));
    EXPECT_STREQ("Open", (LPCTSTR)info.m_strDefaultAction);
    EXPECT_NE(0, info.m_nState & STATE_SYSTEM_HASPOPUP);
}

// ---------------------------------------------------------------------------
// Drawing

TEST_F(RibbonCategoryTest, DrawingFramesTheCategoryAndShowsTheScrollButton)
{
    AddEqualPanels(4);
    const int nWidth = CollapsedTotal() - 60;
    LayOutAt(nWidth);
    ASSERT_FALSE(m_category.m_ScrollRight.m_rect.IsRectEmpty());

    Surface surface(nWidth + 10, 160, RGB(255, 0, 255));
    m_category.Draw(&surface.Dc());
    // The border fills the category with the face colour; the scroll button
    // is framed in the shadow colour.
    EXPECT_EQ(g_uiEnvironment.m_colorBarFace, surface.Pixel(nWidth / 2, 100));
    const CRect& rectRight = m_category.m_ScrollRight.m_rect;
    EXPECT_EQ(g_uiEnvironment.m_colorBarShadow, surface.Pixel(rectRight.left, rectRight.top + 20));
    EXPECT_EQ(RGB(255, 0, 255), surface.Pixel(nWidth + 5, 100)) << "nothing right of the category";

    // An empty category draws nothing.
    CZUDPRibbonCategory empty;
    Surface blank(40, 40, RGB(255, 0, 255));
    empty.Draw(&blank.Dc());
    EXPECT_FALSE(blank.HasOtherThan(CRect(0, 0, 40, 40), RGB(255, 0, 255)));
}

TEST_F(RibbonCategoryTest, TabDrawsItsNameCentredInTheTextColour)
{
    m_category.SetName("R&&D");
    m_category.m_Tab.m_rect = CRect(10, 2, 110, 26);
    Surface surface(120, 30, RGB(255, 0, 255));
    m_category.m_Tab.OnDraw(&surface.Dc());
    // The name is "R&D" with the ampersand shown, centred with at least 4
    // pixels each side, 3 pixels down: the same drawn by hand over the same
    // tab background gives the same pixels.
    Surface expected(120, 30, RGB(255, 0, 255));
    CZUDPVisualManager::GetActiveManager()->DrawRibbonCategoryTab(&expected.Dc(), &m_category.m_Tab, FALSE);
    const CSize sizeText = expected.Dc().GetTextExtent(CString("R&D"));
    const int nInset = std::max(4, (100 - (int)sizeText.cx) / 2);
    CRect rectText(10 + nInset, 2 + 3, 110 - nInset, 26);
    expected.Dc().SetTextColor(g_uiEnvironment.m_colorBarText);
    expected.Dc().DrawText(CString("R&D"), rectText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    int nDiffering = 0, nText = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 120; ++x) {
            nDiffering += surface.Pixel(x, y) != expected.Pixel(x, y) ? 1 : 0;
            nText += surface.Pixel(x, y) == g_uiEnvironment.m_colorBarText ? 1 : 0;
        }
    }
    EXPECT_EQ(0, nDiffering);
    EXPECT_GT(nText, 0);

    // A tab without a rectangle draws nothing.
    Surface blank(40, 40, RGB(255, 0, 255));
    m_category.m_Tab.m_rect.SetRectEmpty();
    m_category.m_Tab.OnDraw(&blank.Dc());
    EXPECT_FALSE(blank.HasOtherThan(CRect(0, 0, 40, 40), RGB(255, 0, 255)));
}

}  // namespace
}  // namespace ribbontest

namespace ribbontest {
namespace {

// A category of real panels and buttons.
class RibbonCategoryContentTest : public RibbonCategoryTest {
protected:
    void Fill(int nPanels, int nButtons)
    {
        for (int p = 0; p < nPanels; ++p) {
            CString strName;
            strName.Format("Group %d", p);
            CZUDPRibbonPanel* pPanel = m_category.AddPanel(strName);
            for (int b = 0; b < nButtons; ++b) {
                CString strText;
                strText.Format("Command %d", p * 10 + b);
                pPanel->Add(new CZUDPRibbonButton(UINT(7000 + p * 10 + b), strText));
            }
        }
    }
};

TEST_F(RibbonCategoryContentTest, KeysMoveTheFocusAndEnterRunsTheFocusedCommand)
{
    Fill(2, 3);
    LayOutAt(4000);
    CZUDPBaseRibbonElement* pFirst = m_category.GetPanel(0)->GetElement(0);
    ASSERT_FALSE(pFirst->m_rect.IsRectEmpty());

    EXPECT_FALSE(m_category.HandleKey(VK_RETURN)) << "nothing focused";
    EXPECT_TRUE(m_category.HandleKey(VK_TAB));
    EXPECT_TRUE(pFirst->IsFocused()) << "without a focus, the first tab stop";
    EXPECT_EQ(pFirst, m_category.GetFocused());

    EXPECT_TRUE(m_category.HandleKey(VK_TAB));
    EXPECT_FALSE(pFirst->IsFocused());
    CZUDPBaseRibbonElement* pSecond = m_category.GetFocused();
    ASSERT_NE(nullptr, pSecond);
    EXPECT_NE(pFirst, pSecond);

    EXPECT_TRUE(m_category.HandleKey(VK_SPACE));
    const Received* pCommand = m_frame.Last(WM_COMMAND);
    ASSERT_NE(nullptr, pCommand);
    EXPECT_EQ(pSecond->GetID(), LOWORD(pCommand->wParam));
    EXPECT_FALSE(m_category.HandleKey('A'));
}

TEST_F(RibbonCategoryContentTest, FindsAndCollectsThroughPanelsAndOwnElements)
{
    Fill(2, 2);
    auto* pOwn = new CZUDPRibbonButton(7011, "Own copy");
    m_category.AddElement(pOwn);
    CZUDPBaseRibbonElement* pInPanel = m_category.GetPanel(1)->GetElement(1);

    EXPECT_EQ(pOwn, m_category.FindElementByCommandId(7011));
    EXPECT_EQ(pInPanel, m_category.FindElementByCommandId(7011, TRUE));
    EXPECT_EQ(nullptr, m_category.FindElementByCommandId(9999));
    EXPECT_EQ(m_category.GetPanel(1), m_category.FindPanelOf(pInPanel));
    EXPECT_EQ(nullptr, m_category.FindPanelOf(pOwn));

    CZUDPRibbonElementArray found;
    m_category.CollectByID(7011, found);
    ASSERT_EQ(2, found.GetSize());
    EXPECT_EQ(pInPanel, found[0]) << "panels first, then own elements";
    EXPECT_EQ(pOwn, found[1]);
}

TEST_F(RibbonCategoryContentTest, CopyClonesPanelsAndKeepsItsOwnScrollButtons)
{
    Fill(2, 2);
    m_category.SetName("&Home");
    CArray<int, int> order;
    order.Add(1);
    m_category.SetCollapseOrder(order);
    m_category.m_Tab.m_nContextColor = 4;

    CZUDPRibbonCategory copy;
    copy.CopyFrom(m_category);
    ASSERT_EQ(2, copy.GetPanelCount());
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(m_category.GetPanel(i), copy.GetPanel(i));
        EXPECT_STREQ((LPCTSTR)m_category.GetPanel(i)->m_strName, (LPCTSTR)copy.GetPanel(i)->m_strName);
        EXPECT_EQ(2, copy.GetPanel(i)->GetElementCount());
        EXPECT_EQ(&m_category.GetPanel(i)->m_btnDefault, copy.GetPanel(i)->m_btnDefault.GetSourceElement());
    }
    EXPECT_STREQ("Home", (LPCTSTR)copy.GetName());
    EXPECT_EQ(1, copy.m_arCollapseOrder.GetSize());
    EXPECT_EQ(4, copy.GetContextColor());
    EXPECT_EQ(&copy, copy.m_ScrollLeft.GetParentCategory());
    EXPECT_TRUE(copy.m_ScrollLeft.m_bIsLeft);
    copy.SetParentRibbonBar(nullptr);  // the copy goes first; the bar keeps no reference to it
}

TEST_F(RibbonCategoryContentTest, EnsureVisibleScrollsToAnElementOfACollapsedPanel)
{
    Fill(6, 3);
    LayOutAt(200);
    ASSERT_GT(m_category.GetTotalCollapsedWidth(), 200 - 8) << "every panel collapsed";
    CZUDPRibbonPanel* pLast = m_category.GetPanel(5);
    ASSERT_TRUE(pLast->m_rect.IsRectEmpty());

    m_category.EnsureVisible(&pLast->m_btnDefault);
    EXPECT_FALSE(pLast->m_rect.IsRectEmpty());
    EXPECT_TRUE(pLast->IsCollapsed());
    EXPECT_LE(pLast->m_rect.right, 200);
    EXPECT_GT(m_category.GetScrollOffset(), 0);
}

}  // namespace
}  // namespace ribbontest
