// The visual manager's drawing of status-bar panes, the caption bar, the
// outlook-style bar, the task pane, panel windows and the tooltip
// background: which colour lands where, for each element and state.
#include "ui/foundation/ZUDPVisualManager.h"

#include "framework/ScopedValue.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/ui/foundation/FoundationTestSupport.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPStatusBar.h"
#include "ui/foundation/ZUDPColorArithmetic.h"
#include "ui/foundation/ZUDPToolTipProvider.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPTasksPane.h"
#include "ui/ribbon/ZUDPToolBox.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

using foundationtest::Canvas;

namespace {

using trovtest::kWhite;

// The element is drawn into (10, 10) - (50, 30) of a white 60 x 40 canvas.
const CRect kRect(10, 10, 50, 30);

// One element drawn in one state and one pixel of it to look at. An element that needs several
// pixels checked appears in several cases, and each of them draws it afresh.
struct PixelCase {
    const char* name;
    std::function<void(CZUDPVisualManager*, CDC*)> draw;
    CPoint point;
    std::function<COLORREF()> expected;  // read when the case runs: colours follow the system's
};

// These tests work on the program's active manager and not on one of their own, so a test that
// changes a field of the manager or of the environment has to put it back for the tests after it.
// The colours are those of the running system, hence expectations that are looked up rather than
// written out.
class VisualManagerPanesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        m_manager = CZUDPVisualManager::GetActiveManager();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test goes on
        // to use a null manager.
        ASSERT_NE(nullptr, m_manager);
    }
    // Runs the cases in order, each on a new white canvas, so nothing drawn by one case can
    // satisfy or spoil the next. White at the probed point therefore means that the element left
    // it alone.
    void RunTable(const std::vector<PixelCase>& cases)
    {
        for (const PixelCase& c : cases) {
            SCOPED_TRACE(c.name);
            Canvas canvas(60, 40, kWhite);
            c.draw(m_manager, &canvas.Dc());
            // The colours are compared as text so that a failure prints them in readable form. The
            // check does not stop the loop, and the remaining cases still run.
            EXPECT_EQ(trovtest::ColorText(c.expected()), trovtest::ColorText(canvas.Pixel(c.point.x, c.point.y)))
                << "at " << c.point.x << "," << c.point.y;
        }
    }

    CZUDPVisualManager* m_manager = nullptr;
};

// Returns a reference, so a lambda that calls it reads the colour when its case runs and not when
// the table is built.
const CZUDPUIEnvironment& Env() { return g_uiEnvironment; }

TEST_F(VisualManagerPanesTest, StatusBarPanesAndProgress)
{
    // Returns a drawing function for one style. The inner lambda copies the style because it runs
    // later, from RunTable, when the outer call and its parameter are gone.
    auto border = [](UINT style) {
        return [style](CZUDPVisualManager* vm, CDC* dc) { vm->DrawStatusBarPaneBorder(dc, nullptr, kRect, 0, style); };
    };
    // An end colour of -1 asks for a solid bar: the half-done case finds pure red at the far end
    // of the filled part. The last argument passed on, FALSE, leaves out the text.
    auto progress = [](int total, int current, COLORREF end = (COLORREF)-1) {
        return [=](CZUDPVisualManager* vm, CDC* dc) {
            vm->DrawStatusBarProgress(dc, nullptr, kRect, total, current, RGB(255, 0, 0), end, (COLORREF)-1, FALSE);
        };
    };
    const COLORREF red = RGB(255, 0, 0);
    // The pane is 40 pixels wide from x = 10, so 50 of 100 fills 40 x 50 / 100 = 20 pixels, x = 10
    // to 29, and 30 stays white. 150 of 100 is held to the full 40, ending at 49, and -20 fills
    // nothing. For the border, 0x200 turns the frame from sunken to raised, and 0x100 suppresses
    // it even when 0x200 is set as well.
    RunTable({
        {"sunken pane: top-left", border(0), CPoint(10, 10), [] { return Env().m_colorBarShadow; }},
        {"sunken pane: bottom-right", border(0), CPoint(49, 29), [] { return Env().m_colorBarHighlight; }},
        {"raised pane: top-left", border(0x200), CPoint(10, 10), [] { return Env().m_colorBarHighlight; }},
        {"raised pane: bottom-right", border(0x200), CPoint(49, 29), [] { return Env().m_colorBarShadow; }},
        {"pane without border", border(0x100 | 0x200), CPoint(10, 10), [] { return kWhite; }},
        {"half done: left part", progress(100, 50), CPoint(29, 20), [=] { return red; }},
        {"half done: right part", progress(100, 50), CPoint(30, 20), [] { return kWhite; }},
        {"beyond the total: the pane only", progress(100, 150), CPoint(49, 20), [=] { return red; }},
        {"beyond the total: nothing outside", progress(100, 150), CPoint(50, 20), [] { return kWhite; }},
        {"below zero: nothing", progress(100, -20), CPoint(10, 20), [] { return kWhite; }},
        // 40 x (INT_MAX / 2) / INT_MAX: 19 pixels (no overflow of the product)
        {"large values: no overflow", progress(INT_MAX, INT_MAX / 2), CPoint(28, 20), [=] { return red; }},
        {"large values: half", progress(INT_MAX, INT_MAX / 2), CPoint(29, 20), [] { return kWhite; }},
    });
}

TEST_F(VisualManagerPanesTest, StatusBarProgressGradientRunsLeftToRight)
{
    Canvas canvas(60, 40, kWhite);
    // Total and current are equal, so the bar fills the whole pane and both ends of the gradient
    // can be probed.
    m_manager->DrawStatusBarProgress(&canvas.Dc(), nullptr, kRect, 100, 100, RGB(255, 0, 0), RGB(0, 0, 255),
                                     (COLORREF)-1, FALSE);
    // The outermost pixels need not carry the pure end colours. Across 40 pixels a channel changes
    // by about 255 / 40 = 6.4 per pixel, so a tolerance of 12 allows nearly two steps.
    EXPECT_TRUE(trovtest::ColorNear(RGB(255, 0, 0), canvas.Pixel(10, 20), 12)) << trovtest::ColorText(canvas.Pixel(10, 20));
    EXPECT_TRUE(trovtest::ColorNear(RGB(0, 0, 255), canvas.Pixel(49, 20), 12)) << trovtest::ColorText(canvas.Pixel(49, 20));
    EXPECT_EQ(canvas.Pixel(30, 11), canvas.Pixel(30, 28)) << "the colour changes across, not down";
}

TEST_F(VisualManagerPanesTest, StatusBarProgressWithoutTotalDrawsNothingNotEvenText)
{
    // Zero would be a division by zero in the share of the bar, and a negative total has no
    // meaning as a share. The text flag is TRUE here, so the white canvas shows that the text is
    // skipped along with the bar.
    for (int total : {0, -5}) {
        Canvas canvas(60, 40, kWhite);
        m_manager->DrawStatusBarProgress(&canvas.Dc(), nullptr, kRect, total, 3, RGB(255, 0, 0), (COLORREF)-1,
                                         (COLORREF)-1, TRUE);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                ASSERT_EQ(kWhite, canvas.Pixel(x, y)) << total << " at " << x << "," << y;
    }
}

TEST_F(VisualManagerPanesTest, StatusBarPaneTextColourAndSizeGrip)
{
    ZUDP_STATUSBAR_PANE pane;
    pane.nStyle = 0;
    // -1 means that the pane has no colour of its own, and the answer falls back to the button
    // text colour.
    pane.clrText = (COLORREF)-1;
    EXPECT_EQ(Env().m_colorButtonText, m_manager->GetStatusBarPaneTextColor(nullptr, &pane));
    pane.clrText = RGB(1, 2, 3);
    EXPECT_EQ(RGB(1, 2, 3), m_manager->GetStatusBarPaneTextColor(nullptr, &pane));
    // The pane still has its own colour from the step above, so the grey answer shows that this
    // style bit takes precedence over clrText.
    pane.nStyle = 0x04000000;
    EXPECT_EQ(Env().m_colorGrayText, m_manager->GetStatusBarPaneTextColor(nullptr, &pane));

    Canvas canvas(60, 40, kWhite);
    // An arbitrary colour that the grip must leave selected in the device context when it is done;
    // the last check of this test reads it back.
    canvas.Dc().SetTextColor(RGB(9, 9, 9));
    m_manager->DrawStatusBarSizeGrip(&canvas.Dc(), nullptr, kRect);
    int inside = 0, outside = 0;
    // Every pixel that is no longer white is counted as inside or outside the rectangle. The grip
    // has to draw something and must not spill over, while its exact shape is left open.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            (kRect.PtInRect(CPoint(x, y)) ? inside : outside) += canvas.Pixel(x, y) != kWhite ? 1 : 0;
    EXPECT_GT(inside, 0);
    EXPECT_EQ(0, outside);
    EXPECT_EQ(RGB(9, 9, 9), canvas.Dc().GetTextColor());
}

TEST_F(VisualManagerPanesTest, CaptionBar)
{
    // Static storage lets the button lambda below name plain without capturing it. The bars are
    // set up through their fields alone: one with its own background, one in message mode and one
    // left at its defaults.
    static CZUDPCaptionBar plain, coloured, message;
    coloured.m_clrBarBackground = RGB(100, 200, 50);
    message.m_bMessageBarMode = TRUE;
    auto info = [](CZUDPCaptionBar* bar) {
        return [bar](CZUDPVisualManager* vm, CDC* dc) { vm->FillCaptionBarInfoArea(dc, bar, kRect); };
    };
    auto button = [](COLORREF face, BOOL flat) {
        return [=](CZUDPVisualManager* vm, CDC* dc) { vm->FillCaptionBarButton(dc, &plain, kRect, face, flat); };
    };
    // A pushed frame is dark at the top left and a highlighted one at the bottom right. When idle,
    // the plain bar gets no frame, whereas a bar in message mode is still raised.
    auto frame = [](CZUDPCaptionBar* bar, BOOL pushed, BOOL hot) {
        return [=](CZUDPVisualManager* vm, CDC* dc) { vm->DrawCaptionBarButtonBorder(dc, bar, kRect, pushed, hot); };
    };
    // The info area has two nested frames, so (10, 10) probes the outer one, and (11, 11) and (48,
    // 28) probe opposite corners of the inner one. A bar with its own background replaces both the
    // system's info colour and the frame colour, the latter derived from that background.
    RunTable({
        {"info area: outer sunken", info(&plain), CPoint(10, 10), [] { return Env().m_colorBarShadow; }},
        {"info area: inner raised", info(&plain), CPoint(11, 11), [] { return Env().m_colorBarHighlight; }},
        {"info area: inner raised bottom", info(&plain), CPoint(48, 28), [] { return Env().m_colorBarShadow; }},
        {"info area: info background", info(&plain), CPoint(30, 20), [] { return ::GetSysColor(COLOR_INFOBK); }},
        {"own colour: fill", info(&coloured), CPoint(30, 20), [] { return RGB(100, 200, 50); }},
        {"own colour: frame at 80 %", info(&coloured), CPoint(10, 10),
         [] { return CZUDPColorArithmetic::ScaleColorPercent(RGB(100, 200, 50), 80); }},
        {"button: bar face", button((COLORREF)-1, TRUE), CPoint(10, 10), [] { return Env().m_colorBarFace; }},
        {"button: own face", button(RGB(5, 6, 7), TRUE), CPoint(30, 20), [] { return RGB(5, 6, 7); }},
        {"button: raised unless flat", button((COLORREF)-1, FALSE), CPoint(10, 10),
         [] { return Env().m_colorBarHighlight; }},
        {"button frame: pushed", frame(&plain, TRUE, FALSE), CPoint(10, 10),
         [] { return Env().m_colorBarDarkShadow; }},
        {"button frame: highlighted", frame(&plain, FALSE, TRUE), CPoint(49, 29),
         [] { return Env().m_colorBarDarkShadow; }},
        {"button frame: message mode", frame(&message, FALSE, FALSE), CPoint(10, 10),
         [] { return Env().m_colorBarHighlight; }},
        {"button frame: idle", frame(&plain, FALSE, FALSE), CPoint(10, 10), [] { return kWhite; }},
    });

    Canvas canvas(60, 40, kWhite);
    // Outside message mode the call answers -1 and paints nothing. This has to be checked first,
    // because the same canvas is filled by the calls for the message bar that follow.
    EXPECT_EQ((COLORREF)-1,
              m_manager->FillCaptionBarMessageButton(&canvas.Dc(), &plain, kRect, FALSE, FALSE, FALSE, FALSE, FALSE));
    EXPECT_EQ(kWhite, canvas.Pixel(30, 20));
    // The third flag after the rectangle turns the text grey; with it cleared, the last of these
    // calls answers bar text. The face is painted in the bar colour even for the grey state.
    EXPECT_EQ(Env().m_colorGrayText,
              m_manager->FillCaptionBarMessageButton(&canvas.Dc(), &message, kRect, FALSE, FALSE, TRUE, FALSE, FALSE));
    EXPECT_EQ(Env().m_colorBarFace, canvas.Pixel(30, 20));
    EXPECT_EQ(Env().m_colorBarText,
              m_manager->FillCaptionBarMessageButton(&canvas.Dc(), &message, kRect, FALSE, FALSE, FALSE, FALSE, FALSE));
    EXPECT_EQ(::GetSysColor(COLOR_INFOTEXT), m_manager->GetCaptionBarTextColor(&message));
    EXPECT_EQ(Env().m_colorWindow, m_manager->GetCaptionBarTextColor(&plain));
    EXPECT_EQ(4, m_manager->GetCaptionBarMessageMargin());
}

TEST_F(VisualManagerPanesTest, OutlookBar)
{
    // DrawOutlookButtonBorder changes the rectangle it is given, so each run hands it a copy of
    // the constant kRect.
    auto border = [](BOOL pushed, BOOL hot) {
        return [=](CZUDPVisualManager* vm, CDC* dc) {
            CRect rect = kRect;
            vm->DrawOutlookButtonBorder(dc, rect, pushed, hot);
        };
    };
    // Hot and pushed are told apart by the frames: with both set, the dark corner is at the top
    // left and a sunken frame lies inside; hot alone puts the dark corner at the bottom right;
    // pushed alone has a raised inner frame. An idle button has a single raised frame, highlight
    // at the top left and shadow at the bottom right.
    RunTable({
        {"pushed and hot: outer", border(TRUE, TRUE), CPoint(10, 10), [] { return Env().m_colorBarDarkShadow; }},
        {"pushed and hot: outer bottom", border(TRUE, TRUE), CPoint(49, 29), [] { return Env().m_colorBarFace; }},
        {"pushed and hot: inner sunken", border(TRUE, TRUE), CPoint(11, 11), [] { return Env().m_colorBarShadow; }},
        {"hot: outer", border(FALSE, TRUE), CPoint(49, 29), [] { return Env().m_colorBarDarkShadow; }},
        {"pushed: inner raised", border(TRUE, FALSE), CPoint(11, 11), [] { return Env().m_colorBarHighlight; }},
        {"idle: raised", border(FALSE, FALSE), CPoint(10, 10), [] { return Env().m_colorBarHighlight; }},
        {"idle: raised bottom", border(FALSE, FALSE), CPoint(49, 29), [] { return Env().m_colorBarShadow; }},
        {"window area: raised", [](CZUDPVisualManager* vm, CDC* dc) { vm->FillOutlookWndArea(dc, kRect); },
         CPoint(10, 10), [] { return Env().m_colorBarHighlight; }},
        {"window area: face", [](CZUDPVisualManager* vm, CDC* dc) { vm->FillOutlookWndArea(dc, kRect); },
         CPoint(30, 20), [] { return Env().m_colorBarFace; }},
    });

    // The frames shrink the rectangle: by 2 with an inner frame, else by 1.
    Canvas canvas(60, 40, kWhite);
    // The caller gets back the area left for the button's content. From (10, 10) - (50, 30), an
    // inset of 2 leaves (12, 12) - (48, 28) and an inset of 1 leaves (11, 11) - (49, 29).
    for (auto [pushed, hot, inset] : {std::tuple<BOOL, BOOL, int>{TRUE, TRUE, 2}, {TRUE, FALSE, 2}, {FALSE, FALSE, 1}}) {
        CRect rect = kRect;
        m_manager->DrawOutlookButtonBorder(&canvas.Dc(), rect, pushed, hot);
        CRect expected = kRect;
        expected.DeflateRect(inset, inset);
        EXPECT_EQ(expected, rect) << pushed << hot;
    }
    COLORREF text = 0;
    // The text colour comes back twice, as the result and through the last argument, and both must
    // agree. The frames drawn above do not reach the centre, so the colour found at (30, 20) comes
    // from this fill.
    EXPECT_EQ(Env().m_colorBarText, m_manager->FillOutlookButton(&canvas.Dc(), kRect, nullptr, FALSE, FALSE, text));
    EXPECT_EQ(Env().m_colorBarText, text);
    EXPECT_EQ(Env().m_colorBarFace, canvas.Pixel(30, 20));
    EXPECT_EQ(Env().m_colorBarHighlight, m_manager->FillOutlookBarCaption(&canvas.Dc(), kRect, text));
    EXPECT_EQ(Env().m_colorBarHighlight, text);
    EXPECT_EQ(Env().m_colorBarShadow, canvas.Pixel(30, 20));
}

TEST_F(VisualManagerPanesTest, TaskPaneFramesBordersAndBoxes)
{
    // The second flag closes the frame along the top. Without it the border has only left, right
    // and bottom edges, so the middle of the top row stays white.
    auto groupBorder = [](BOOL special, BOOL close) {
        return [=](CZUDPVisualManager* vm, CDC* dc) { vm->DrawTaskGroupBorder(dc, kRect, special, close); };
    };
    // The box is 11 x 11 with its centre at (15, 15). The point (13, 15) lies on the horizontal
    // stroke alone and (15, 13) on the vertical one alone, so the second tells plus from minus.
    auto expandBox = [](BOOL expanded) {
        return [=](CZUDPVisualManager* vm, CDC* dc) { vm->DrawExpandBox(dc, CRect(10, 10, 21, 21), expanded, RGB(0, 0, 255)); };
    };
    // For the scroll button with 8 extra pixels, the rectangle starts at row 20 and the fill has
    // to begin at 20 - 8 = 12, which puts the probed row 13 inside the added part.
    RunTable({
        {"pane background", [](CZUDPVisualManager* vm, CDC* dc) { vm->FillTasksPaneBackground(dc, kRect); },
         CPoint(30, 20), [] { return Env().m_colorWindow; }},
        {"page frame", [](CZUDPVisualManager* vm, CDC* dc) { vm->DrawTaskPaneFrame(dc, kRect); }, CPoint(49, 29),
         [] { return Env().m_colorBarFace; }},
        {"special group: left edge", groupBorder(TRUE, FALSE), CPoint(10, 20), [] { return Env().m_colorHighlight; }},
        {"group: bottom edge", groupBorder(FALSE, FALSE), CPoint(30, 29), [] { return Env().m_colorBarFace; }},
        {"group: right edge", groupBorder(FALSE, FALSE), CPoint(49, 20), [] { return Env().m_colorBarFace; }},
        {"group: top left open", groupBorder(FALSE, FALSE), CPoint(30, 10), [] { return kWhite; }},
        {"group: top closed", groupBorder(FALSE, TRUE), CPoint(30, 10), [] { return Env().m_colorBarFace; }},
        {"expand box: frame", expandBox(TRUE), CPoint(10, 10), [] { return RGB(0, 0, 255); }},
        {"expanded: minus", expandBox(TRUE), CPoint(13, 15), [] { return Env().m_colorBarText; }},
        {"expanded: no vertical stroke", expandBox(TRUE), CPoint(15, 13), [] { return kWhite; }},
        {"collapsed: plus", expandBox(FALSE), CPoint(15, 13), [] { return Env().m_colorBarText; }},
        {"scroll button: extra height filled",
         [](CZUDPVisualManager* vm, CDC* dc) { vm->DrawTasksScrollButton(dc, CRect(10, 20, 50, 30), 8, 0, FALSE); },
         CPoint(11, 13), [] { return Env().m_colorBarFace; }},
        {"scroll button: highlighted frame",
         [](CZUDPVisualManager* vm, CDC* dc) { vm->DrawTasksScrollButton(dc, CRect(10, 20, 50, 30), 0, 0, TRUE); },
         CPoint(49, 29), [] { return Env().m_colorBarDarkShadow; }},
    });
}

TEST_F(VisualManagerPanesTest, PanelWindows)
{
    RunTable({
        {"background", [](CZUDPVisualManager* vm, CDC* dc) { vm->FillPanelWindowBackground(dc, kRect); },
         CPoint(30, 20), [] { return Env().m_colorBarFace; }},
        {"border: outer", [](CZUDPVisualManager* vm, CDC* dc) { vm->DrawPanelWindowBorder(dc, kRect); },
         CPoint(10, 10), [] { return Env().m_colorBarLight; }},
        {"border: outer bottom", [](CZUDPVisualManager* vm, CDC* dc) { vm->DrawPanelWindowBorder(dc, kRect); },
         CPoint(49, 29), [] { return Env().m_colorBarDarkShadow; }},
        {"border: inner", [](CZUDPVisualManager* vm, CDC* dc) { vm->DrawPanelWindowBorder(dc, kRect); },
         CPoint(11, 11), [] { return Env().m_colorBarHighlight; }},
        {"caption", [](CZUDPVisualManager* vm, CDC* dc) { vm->FillPanelWindowCaption(dc, kRect); }, CPoint(30, 20),
         [] { return Env().m_colorActiveCaption; }},
    });
    Canvas canvas(60, 40, kWhite);
    // The fill answers the colour for the text that goes on the caption, so the two are always
    // taken as a pair.
    EXPECT_EQ(Env().m_colorCaptionText, m_manager->FillPanelWindowCaption(&canvas.Dc(), kRect));
    EXPECT_FALSE(m_manager->QueryPanelWindowOption());
}

// The task pane's groups and tasks, drawn from their fields.
class TaskPaneDrawingTest : public VisualManagerPanesTest {
protected:
    void SetUp() override
    {
        // The base class comes first: it starts the framework and finds the manager that the
        // drawing tests use.
        VisualManagerPanesTest::SetUp();
        m_pane.AddGroup("Machines", FALSE);
        m_toolBox.AddGroup("Tools", FALSE);
        // The groups still belong to their panes; these pointers only give access to them. Tasks
        // added later through m_pane.AddTask(0, ...) are reached through m_group, because it is
        // the pane's group at index 0.
        m_group = m_pane.GetGroup(0);
        m_boxGroup = m_toolBox.GetGroup(0);
        // The drawing takes the caption's place from this field, so it is filled in by hand. The
        // pixel positions in the tests below rely on 120 x 25.
        m_group->m_rectCaption = CRect(0, 0, 120, 25);
        m_boxGroup->m_rectCaption = CRect(0, 0, 120, 25);
    }
    CZUDPTasksPane m_pane;
    CZUDPToolBoxEx m_toolBox;
    CZUDPTasksPaneGroup* m_group = nullptr;
    CZUDPTasksPaneGroup* m_boxGroup = nullptr;
};

TEST_F(TaskPaneDrawingTest, GroupCaptionFillsByKind)
{
    Canvas canvas(130, 30, kWhite);
    m_manager->DrawTaskGroupCaption(&canvas.Dc(), m_group, FALSE, FALSE, FALSE);
    // (118, 2) is near the top right corner, away from the name at the left, and the group is
    // drawn as not collapsible, so the pixel shows the plain fill.
    EXPECT_EQ(Env().m_colorBarFace, canvas.Pixel(118, 2));
    m_group->m_bIsSpecial = TRUE;
    m_manager->DrawTaskGroupCaption(&canvas.Dc(), m_group, FALSE, FALSE, FALSE);
    EXPECT_EQ(Env().m_colorHighlight, canvas.Pixel(118, 2));

    // The toolbox: bar shadow narrowed by one on the sides and the bottom.
    canvas.Fill(kWhite);
    m_manager->DrawTaskGroupCaption(&canvas.Dc(), m_boxGroup, FALSE, FALSE, FALSE);
    // The caption is 120 x 25, so narrowing it leaves columns 1 to 118 and rows 0 to 23. The white
    // probes are the columns 0 and 119 and the last row, 24.
    EXPECT_EQ(Env().m_colorBarShadow, canvas.Pixel(118, 2));
    EXPECT_EQ(kWhite, canvas.Pixel(0, 2));
    EXPECT_EQ(kWhite, canvas.Pixel(119, 2));
    EXPECT_EQ(kWhite, canvas.Pixel(60, 24));
}

TEST_F(TaskPaneDrawingTest, ChevronOnlyOnCollapsibleNamedGroupsOutsideTheToolBox)
{
    // Black glyph pixels in the caption's right end (the last caption
    // height), and the name's hot colour while highlighted.
    auto chevronPixels = [](Canvas& canvas, const CRect& caption) {
        int black = 0;
        // The searched square is as wide as the caption is high: with a height of 25 and a right
        // edge of 120 it covers columns 95 to 119.
        for (int y = caption.top; y < caption.bottom; ++y)
            for (int x = caption.right - caption.Height(); x < caption.right; ++x)
                black += canvas.Pixel(x, y) == RGB(0, 0, 0) ? 1 : 0;
        return black;
    };
    struct Case {
        const char* name;
        bool toolBox;
        const char* groupName;
        BOOL canCollapse;
        bool chevron;
    } cases[] = {
        {"collapsible group", false, "Machines", TRUE, true},
        {"fixed group", false, "Machines", FALSE, false},
        {"group without a name", false, "", TRUE, false},
        {"toolbox group", true, "Tools", TRUE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first three cases share one group object, so its name and caption rectangle are set
        // anew each time and no case inherits them from the one before.
        CZUDPTasksPaneGroup* pGroup = c.toolBox ? m_boxGroup : m_group;
        pGroup->m_strName = c.groupName;
        pGroup->m_rectCaption = CRect(0, 0, 120, 25);
        Canvas canvas(130, 30, kWhite);
        m_manager->DrawTaskGroupCaption(&canvas.Dc(), pGroup, FALSE, FALSE, c.canCollapse);
        EXPECT_EQ(c.chevron, chevronPixels(canvas, pGroup->m_rectCaption) > 0);
    }

    m_group->m_strName = "Machines";
    // Two colours that are easy to tell apart, so the pixels of the name show which of the two
    // fields was used.
    m_group->m_clrTextHot = RGB(255, 0, 0);
    m_group->m_clrText = RGB(0, 160, 0);
    for (BOOL hot : {TRUE, FALSE}) {
        Canvas canvas(130, 30, kWhite);
        m_manager->DrawTaskGroupCaption(&canvas.Dc(), m_group, hot, FALSE, TRUE);
        int red = 0, green = 0;
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 90; ++x) {
                // Smoothed glyph edges blend into the ground, so only pixels close to the full
                // text colour count. The scan ends at column 89, short of the chevron's area,
                // which begins at 95.
                red += trovtest::ColorNear(canvas.Pixel(x, y), RGB(255, 0, 0), 40) ? 1 : 0;
                green += trovtest::ColorNear(canvas.Pixel(x, y), RGB(0, 160, 0), 40) ? 1 : 0;
            }
        EXPECT_EQ(hot == TRUE, red > 0) << hot;
        EXPECT_EQ(hot == FALSE, green > 0) << hot;
    }
}

TEST_F(TaskPaneDrawingTest, ToolBoxExpandBoxFollowsTheDpiScale)
{
    // The expected sizes are the 9-pixel box scaled and rounded to whole pixels: 9 x 1.5 = 13.5
    // becomes 14, and 9 x 2 = 18.
    struct Case {
        double scale;
        int box;
    } cases[] = {{1.0, 9}, {1.5, 14}, {2.0, 18}};
    // The scale and the scaling switch are global, so both are held by scoped values while the
    // loop writes its own scale into the environment.
    ScopedValue<double> scale(g_uiEnvironment.m_dpiScale);
    ScopedValue<BOOL> scaling(g_uiEnvironment.m_dpiScaling, TRUE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        g_uiEnvironment.m_dpiScale = c.scale;
        m_boxGroup->m_rectCaption = CRect(0, 0, 120, 30);
        Canvas canvas(130, 30, kWhite);
        m_manager->DrawTaskGroupCaption(&canvas.Dc(), m_boxGroup, FALSE, FALSE, TRUE);
        // The box: a frame in bar text starting 6 pixels in, centred.
        int left = -1, right = -1;
        // Walks along the top row of the centred box. For a box of 9 in a caption of 30 that is
        // row (30 - 9) / 2 = 10, for 14 it is row 8 and for 18 row 6. The first and last frame
        // pixels are both included, hence the + 1 in the width.
        for (int x = 0; x < 40; ++x)
            if (canvas.Pixel(x, (30 - c.box) / 2) == Env().m_colorBarText) {
                if (left < 0)
                    left = x;
                right = x;
            }
        EXPECT_EQ(6, left);
        EXPECT_EQ(c.box, right - left + 1);
    }
}

TEST_F(TaskPaneDrawingTest, TaskNameWithLineBreakStaysOnOneLineUnlessWrapping)
{
    m_pane.AddTask(0, "First part\r\nsecond part", -1, 100);
    CZUDPTasksPaneTask* pTask = m_group->GetTask(0);
    ASSERT_NE(nullptr, pTask);
    // As a non-command the task is drawn as a label, which is the kind that the pane's
    // m_bWrapLabels setting governs.
    pTask->m_bIsCommand = FALSE;
    pTask->m_rect = CRect(0, 0, 300, 60);
    // The limit comes from the regular font as it is on this system, so the test holds at any font
    // size.
    const TEXTMETRIC tm = trovtest::MeasureFont((HFONT)g_uiEnvironment.m_fontRegular.GetSafeHandle());

    for (BOOL wrap : {FALSE, TRUE}) {
        SCOPED_TRACE(wrap);
        m_pane.m_bWrapLabels = wrap;
        trovtest::DibCanvas dib(300, 60);
        dib.Fill(kWhite);
        CDC dc;
        // The CDC only borrows the canvas's device context. It is detached right after the
        // drawing, so it no longer holds the handle when it goes out of scope while the canvas
        // still uses it.
        dc.Attach(dib.Dc());
        m_manager->DrawTask(&dc, pTask, nullptr, FALSE, FALSE);
        dc.Detach();
        const RECT drawn = dib.BoundsOfOther(dib.Rect(), kWhite);
        // The height of everything that is not white. One line of text cannot exceed the font's
        // height, while two lines must.
        const int height = drawn.bottom - drawn.top;
        if (wrap)
            EXPECT_GT(height, tm.tmHeight);
        else
            EXPECT_LE(height, tm.tmHeight);
    }
}

TEST_F(TaskPaneDrawingTest, TaskSeparatorAndColours)
{
    m_pane.AddTask(0, "", -1, 0);
    m_pane.AddTask(0, "Connect", -1, 101);
    CZUDPTasksPaneTask* pSeparator = m_group->GetTask(0);
    CZUDPTasksPaneTask* pCommand = m_group->GetTask(1);
    // Being a separator is a flag on the task and has to be set by hand here. The rectangle is 10
    // high and the line runs through its middle at row 5, leaving row 2 white.
    pSeparator->m_bIsSeparator = TRUE;
    pSeparator->m_rect = CRect(0, 0, 100, 10);
    Canvas canvas(100, 30, kWhite);
    m_manager->DrawTask(&canvas.Dc(), pSeparator, nullptr, FALSE, FALSE);
    EXPECT_EQ(Env().m_colorBarFace, canvas.Pixel(50, 5));
    EXPECT_EQ(kWhite, canvas.Pixel(50, 2));

    pCommand->m_bIsCommand = TRUE;
    pCommand->m_bIsClickable = FALSE;
    pCommand->m_rect = CRect(0, 0, 100, 30);
    canvas.Fill(kWhite);
    // The first flag is TRUE, unlike in the separator's call, and the text must still come out
    // grey, because m_bIsClickable is FALSE.
    m_manager->DrawTask(&canvas.Dc(), pCommand, nullptr, TRUE, FALSE);
    int grey = 0, other = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x) {
            // The tolerance of 0 counts only pixels of exactly the grey text colour, so blended
            // glyph edges are not taken for grey.
            const COLORREF c = canvas.Pixel(x, y);
            if (c == kWhite)
                continue;
            (trovtest::ColorNear(c, Env().m_colorGrayText, 0) ? grey : other)++;
        }
    EXPECT_GT(grey, 0) << "a command that cannot be clicked is grey";
}

TEST_F(VisualManagerPanesTest, ToolTipWithoutVisualStylesKeepsTheCallerColours)
{
    HTHEME saved = m_manager->m_hThemeToolTip;
    // A null theme handle selects the plain path, which fills with the system's info colour and
    // leaves both colour arguments as the caller set them. The handle is put back before the
    // checks, since the manager is shared.
    m_manager->m_hThemeToolTip = nullptr;
    Canvas canvas(60, 40, kWhite);
    COLORREF text = RGB(1, 2, 3), line = RGB(4, 5, 6);
    m_manager->FillToolTip(&canvas.Dc(), nullptr, kRect, text, line);
    m_manager->m_hThemeToolTip = saved;
    EXPECT_EQ(RGB(1, 2, 3), text);
    EXPECT_EQ(RGB(4, 5, 6), line);
    EXPECT_EQ(::GetSysColor(COLOR_INFOBK), canvas.Pixel(30, 20));
    EXPECT_EQ(kWhite, canvas.Pixel(9, 9));
}

TEST_F(VisualManagerPanesTest, ToolTipWithVisualStylesTakesTheThemeColours)
{
    HTHEME saved = m_manager->m_hThemeToolTip;
    // The value is only a mark to recognise: the two seams below answer the drawing and the colour
    // queries made with it, and the recorder uses it to ignore drawing with other themes.
    m_manager->m_hThemeToolTip = reinterpret_cast<HTHEME>(0x7170);
    // The manager lives as long as the program and keeps what it learnt of
    // a face at a size: this test starts from a manager that knows nothing.
    m_manager->m_toolTipFaces.Clear();
    std::vector<std::pair<int, int>> drawn;
    std::vector<int> properties;
    ScopedSeam draw(g_foundationSeams.drawThemeBackground,
                    [&](UxDrawThemeBackgroundFn, HTHEME theme, HDC, int part, int state, const RECT*, const RECT*) {
                        if (theme == reinterpret_cast<HTHEME>(0x7170))
                            drawn.push_back({part, state});
                        return S_OK;
                    });
    ScopedSeam colour(g_foundationSeams.getThemeColor,
                      [&](UxGetThemeColorFn, HTHEME, int part, int state, int property, COLORREF* value) {
                          // Records the order of the queries. Property 3803 supplies the text
                          // colour and the other one the line colour, and success is answered only
                          // for part 1 in state 0, so asking for another part or state would leave
                          // the caller's colours in place.
                          properties.push_back(property);
                          *value = property == 3803 ? RGB(10, 20, 30) : RGB(40, 50, 60);
                          return part == 1 && state == 0 ? S_OK : E_FAIL;
                      });
    Canvas canvas(60, 40, kWhite);
    COLORREF text = RGB(1, 2, 3), line = RGB(4, 5, 6);
    m_manager->FillToolTip(&canvas.Dc(), nullptr, kRect, text, line);
    // This theme paints nothing, so the face lets its ground show: besides
    // the draw on the tip, it was drawn over two grounds to find that out;
    // at the next fill it is known and drawn on the tip alone.
    EXPECT_EQ((std::vector<std::pair<int, int>>(3, {1, 0})), drawn);
    // The lists and both colours start over, so what is checked below comes from the second fill
    // alone: one draw and one query for each colour.
    drawn.clear();
    properties.clear();
    text = RGB(1, 2, 3);
    line = RGB(4, 5, 6);
    m_manager->FillToolTip(&canvas.Dc(), nullptr, kRect, text, line);
    m_manager->m_hThemeToolTip = saved;
    EXPECT_EQ((std::vector<std::pair<int, int>>(1, {1, 0})), drawn);
    // The colours are asked for only where the manager has a function for reading theme colours;
    // without it there is nothing to compare.
    if (m_manager->m_pfnGetThemeColor != nullptr) {
        EXPECT_EQ((std::vector<int>{3803, 3807}), properties);
        EXPECT_EQ(RGB(10, 20, 30), text);
        EXPECT_EQ(RGB(40, 50, 60), line);
    }
    EXPECT_EQ(kWhite, canvas.Pixel(30, 20)) << "the theme paints, not the info brush";
}

TEST_F(VisualManagerPanesTest, ToolTipFaceThatCoversItsRectangleIsDrawnOncePerSize)
{
    // A theme whose tooltip face is one solid colour: drawn (over two
    // grounds) the first time at a size, copied at every later fill.
    HTHEME saved = m_manager->m_hThemeToolTip;
    m_manager->m_hThemeToolTip = reinterpret_cast<HTHEME>(0x7171);
    m_manager->m_toolTipFaces.Clear();   // the first time at this size, also in a repeated run
    int draws = 0;
    ScopedSeam draw(g_foundationSeams.drawThemeBackground,
                    [&](UxDrawThemeBackgroundFn, HTHEME, HDC hdc, int, int, const RECT* pRect, const RECT*) {
                        ++draws;
                        // Covers the whole rectangle with one colour, so the result is the same
                        // over either ground. That is how the manager can tell that the face hides
                        // what lies beneath and may be kept as a picture.
                        HBRUSH brush = ::CreateSolidBrush(RGB(90, 140, 210));
                        ::FillRect(hdc, pRect, brush);
                        ::DeleteObject(brush);
                        return S_OK;
                    });
    // The made-up handle never reaches the system's theme functions, which
    // would read through it.
    ScopedSeam colour(g_foundationSeams.getThemeColor,
                      [](UxGetThemeColorFn, HTHEME, int, int, int, COLORREF*) { return E_FAIL; });
    Canvas canvas(60, 40, kWhite);
    COLORREF text = 0, line = 0;
    m_manager->FillToolTip(&canvas.Dc(), nullptr, kRect, text, line);
    const int first = draws;
    // Wipes out the first fill, so the tooltip colour found at the end has to come from the later
    // copies and not from what was left on the canvas.
    canvas.Dc().FillSolidRect(CRect(0, 0, 60, 40), kWhite);
    m_manager->FillToolTip(&canvas.Dc(), nullptr, kRect, text, line);
    m_manager->FillToolTip(&canvas.Dc(), nullptr, kRect, text, line);
    m_manager->m_hThemeToolTip = saved;
    // The first fill costs two draws, one for each ground, and its picture then serves the tip
    // itself. In the test above, the see-through face needed a third draw on the tip.
    EXPECT_EQ(2, first);
    EXPECT_EQ(first, draws) << "copied";
    // The corners checked are (10, 10) and (49, 29), the first and last pixels of the rectangle;
    // (50, 30) is already outside it.
    EXPECT_EQ(RGB(90, 140, 210), canvas.Pixel(kRect.left, kRect.top));
    EXPECT_EQ(RGB(90, 140, 210), canvas.Pixel(kRect.right - 1, kRect.bottom - 1));
    EXPECT_EQ(kWhite, canvas.Pixel(kRect.right, kRect.bottom)) << "nothing outside";
}

// What the glass text drawing was asked for.
struct GlassCall {
    int calls = 0;
    HTHEME theme = nullptr;
    // Starts at -1 because the expected part and state are both 0, so a zero in the record can
    // only come from a call.
    int part = -1, state = -1;
    DWORD options = 0;
    int glow = 0;
    COLORREF colour = 0;
    // The text colour selected in the device context at the moment of the call. It is kept apart
    // from the colour in the options because the two are expected to differ.
    COLORREF dcColour = 0;
} g_glass;

// The environment holds a plain function pointer, which a lambda with captures cannot become, so
// the arguments are noted in the global g_glass.
HRESULT WINAPI FakePaneDrawThemeTextEx(HTHEME theme, HDC dc, int part, int state, LPCWSTR, int, DWORD, LPRECT,
                                   const DTTOPTS* options)
{
    ++g_glass.calls;
    g_glass.theme = theme;
    g_glass.part = part;
    g_glass.state = state;
    g_glass.options = options->dwFlags;
    g_glass.glow = options->iGlowSize;
    g_glass.colour = options->crText;
    g_glass.dcColour = ::GetTextColor(dc);
    return S_OK;
}
// Reports composition as switched on whatever the desktop is really doing, so the glass path can
// be tested on any machine.
HRESULT WINAPI CompositionOn(BOOL* enabled)
{
    *enabled = TRUE;
    return S_OK;
}

TEST_F(VisualManagerPanesTest, TextOnGlassGoesThroughTheButtonThemeInBlack)
{
    CZUDPUIEnvironment& env = g_uiEnvironment;
    // These fields are saved by hand and restored before the first check, because the ASSERT
    // further down leaves the test at once and would skip a restore placed after it.
    const auto savedText = env.m_drawThemeTextEx;
    const auto savedComposition = env.m_dwmIsCompositionEnabled;
    const BOOL savedOff = env.m_compositionOff;
    HTHEME savedTheme = m_manager->m_hThemeButton;
    env.m_drawThemeTextEx = FakePaneDrawThemeTextEx;
    env.m_dwmIsCompositionEnabled = CompositionOn;
    env.m_compositionOff = FALSE;
    m_manager->m_hThemeButton = reinterpret_cast<HTHEME>(0xB077);
    // The record is global and survives a repeated run in the same process, so the call count has
    // to start from zero here.
    g_glass = GlassCall();

    Canvas canvas(60, 40, kWhite);
    canvas.Dc().SetTextColor(RGB(200, 0, 0));
    const BOOL composited = m_manager->DrawTextOnGlass(&canvas.Dc(), "Glass", kRect, DT_SINGLELINE, 8, RGB(0, 0, 255));
    // Read between the two calls, so it shows what the composited drawing alone left behind in the
    // device context.
    const COLORREF after = canvas.Dc().GetTextColor();
    // Overrides the query, which still answers that composition is on: the second call must take
    // the plain path all the same.
    env.m_compositionOff = TRUE;
    const BOOL plain = m_manager->DrawTextOnGlass(&canvas.Dc(), "Glass", kRect, DT_SINGLELINE);

    env.m_drawThemeTextEx = savedText;
    env.m_dwmIsCompositionEnabled = savedComposition;
    env.m_compositionOff = savedOff;
    m_manager->m_hThemeButton = savedTheme;

    EXPECT_TRUE(composited);
    ASSERT_EQ(1, g_glass.calls);
    EXPECT_EQ(reinterpret_cast<HTHEME>(0xB077), g_glass.theme);
    EXPECT_EQ(0, g_glass.part);
    EXPECT_EQ(0, g_glass.state);
    EXPECT_EQ((DWORD)(DTT_COMPOSITED | DTT_GLOWSIZE | DTT_TEXTCOLOR), g_glass.options);
    EXPECT_EQ(8, g_glass.glow);
    EXPECT_EQ(RGB(0, 0, 255), g_glass.colour);
    // During the call the device context is set to black, while the blue asked for travels in the
    // options. The caller's red is back afterwards.
    EXPECT_EQ(RGB(0, 0, 0), g_glass.dcColour);
    EXPECT_EQ(RGB(200, 0, 0), after);
    // Without composition the text is drawn plainly (in black) and the
    // answer says so.
    EXPECT_FALSE(plain);
    // Still one: the plain drawing did not go through the theme function.
    EXPECT_EQ(1, g_glass.calls);
    EXPECT_EQ(RGB(200, 0, 0), canvas.Dc().GetTextColor());
}

TEST_F(VisualManagerPanesTest, ConstantAnswers)
{
    ZUDP_TOOLTIP_PARAMS params;
    // Fills the array with a value that is not among the expected ones, so an entry that the call
    // leaves unset shows up, even where the expected answer is 0.
    for (int& v : params.values)
        v = 77;
    EXPECT_TRUE(m_manager->GetToolTipParams(params, (UINT)-1));
    const int expected[13] = {0, 1, 1, 200, 0, 1, -1, -1, -1, -1, -1, 0, 0};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(expected[i], params.values[i]) << i;
    EXPECT_FALSE(m_manager->QueryGlassOption());
    EXPECT_EQ(Env().m_colorHotLinkHovered, m_manager->GetHotLinkColor(nullptr));
}

} // namespace
