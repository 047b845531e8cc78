// The library's tooltip control: how it measures itself for a label, a
// description and an icon, where it places itself against a faked cursor
// and work area, what it paints, what a hide forgets, and the balloon
// hand-over to the system.
#include "ui/foundation/ZUDPToolTipCtrl.h"

#include "framework/win/FrameworkSeams.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/ui/foundation/FoundationTestSupport.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

using foundationtest::Canvas;

namespace {

// A tooltip whose label and icon size the test chooses (the label is
// otherwise the text of the tool the system shows, the icon that of the
// button under the mouse); it records where the description was drawn.
class TestTip : public CZUDPToolTipCtrl {
public:
    explicit TestTip(const ZUDP_TOOLTIP_PARAMS* pParams = nullptr) : CZUDPToolTipCtrl(pParams) {}
    CString GetLabel() override { return m_label; }
    CSize GetIconSize() override
    {
        // A negative width hands the question back to the base class, which then sizes the icon
        // from the hot button. The default of (0, 0) means no icon, so a test without one measures
        // text alone.
        return m_fakeIconSize.cx >= 0 ? m_fakeIconSize : CZUDPToolTipCtrl::GetIconSize();
    }
    CSize OnDrawDescription(CDC* pDC, CRect rect, BOOL bCalcOnly) override
    {
        // The rectangle is kept from the real drawing pass and not from a measuring one, so a test
        // must call DrawTip before it reads m_descriptionRect. The same holds for m_labelRect
        // below.
        if (!bCalcOnly)
            m_descriptionRect = rect;
        return CZUDPToolTipCtrl::OnDrawDescription(pDC, rect, bCalcOnly);
    }
    CSize OnDrawLabel(CDC* pDC, CRect rect, BOOL bCalcOnly) override
    {
        if (!bCalcOnly)
            m_labelRect = rect;
        return CZUDPToolTipCtrl::OnDrawLabel(pDC, rect, bCalcOnly);
    }

    CString m_label = "Open";
    CSize m_fakeIconSize{0, 0};  // (-1, -1): the hot button's
    CRect m_descriptionRect;
    CRect m_labelRect;
};

// An owner window (a framework window, so that the tooltip's notifications
// come back to the tooltip), a tooltip for it, a faked cursor and work
// area.
class ToolTipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The framework must be up before AfxRegisterWndClass and CreateEx, which both rely on its
        // module state.
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(m_owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, CRect(0, 0, 200, 100), nullptr,
                                     0));
    }
    void TearDown() override
    {
        // The tip goes before its owner. A test may have worked with a tip of its own, or a
        // derived fixture may have destroyed this one already, so the handle can be null here.
        if (m_tip.GetSafeHwnd() != nullptr)
            m_tip.DestroyWindow();
        m_owner.DestroyWindow();
    }

    void CreateTip(const ZUDP_TOOLTIP_PARAMS* pParams = nullptr)
    {
        // The parameters come before the window is created because some of them decide its style:
        // the balloon option has to turn into TTS_BALLOON on the new window.
        m_tip.SetParams(pParams);
        ASSERT_TRUE(m_tip.Create(&m_owner, TTS_ALWAYSTIP | TTS_NOPREFIX));
    }

    // Sends the show notification the system sends, through the owner, with
    // the tip where the system put it; answers the notification's result.
    LRESULT Show(CPoint ptSystem)
    {
        // The 10 x 10 size is a mere starting value. An ordinary tip replaces it with its measured
        // size during the notification, while a balloon keeps it, which is how the balloon test
        // tells that nothing was resized.
        m_tip.SetWindowPos(nullptr, ptSystem.x, ptSystem.y, 10, 10, SWP_NOZORDER | SWP_NOACTIVATE);
        NMHDR hdr = {m_tip.GetSafeHwnd(), 1, (UINT)TTN_SHOW};
        // A result of 0 means that the tip accepts the system's position, 1 that it has placed
        // itself and the system must not move it.
        return m_owner.SendMessage(WM_NOTIFY, 1, (LPARAM)&hdr);
    }
    void Pop()
    {
        // This is the notification that makes the tip drop what it holds for one show, so a test
        // that shows the tip several times must set the description, fixed position and hot ribbon
        // button again after it.
        NMHDR hdr = {m_tip.GetSafeHwnd(), 1, (UINT)TTN_POP};
        m_owner.SendMessage(WM_NOTIFY, 1, (LPARAM)&hdr);
    }
    CRect TipRect()
    {
        CRect rect;
        m_tip.GetWindowRect(rect);
        return rect;
    }

    // The two seams below read these members at the moment of the call, so a test can change them
    // between shows. They are declared ahead of the seams and therefore outlive them.
    CPoint m_cursor{100, 100};
    CRect m_workArea{0, 0, 800, 600};
    BOOL m_monitorAnswers = TRUE;
    // While the fixture lives, the tip sees m_cursor in place of the real mouse, so its placement
    // does not depend on the machine the test runs on. The value is in screen coordinates.
    ScopedSeam<BOOL(POINT*)> m_cursorSeam{g_frameworkSeams.cursorPos, [this](POINT* pt) {
                                              *pt = m_cursor;
                                              return TRUE;
                                          }};
    // When m_monitorAnswers is FALSE the rectangle is left untouched and the failure is reported,
    // which sends the tip to the primary work area.
    ScopedSeam<BOOL(POINT, RECT*)> m_workAreaSeam{g_foundationSeams.monitorWorkArea, [this](POINT, RECT* rect) {
                                                      if (m_monitorAnswers)
                                                          *rect = m_workArea;
                                                      return m_monitorAnswers;
                                                  }};
    // The owner is declared before the tip so that the tip object is destructed first.
    CWnd m_owner;
    TestTip m_tip;
};

// The text extent in one of the library's fonts.
CSize Extent(CFont& font, const char* text)
{
    return trovtest::MeasureText((HFONT)font.GetSafeHandle(), text);
}

// The wrapped height of a text at a width in the status font.
CSize Wrapped(const char* text, int width)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, g_uiEnvironment.m_fontStatus.GetSafeHandle());
    // The height starts at 0 because DT_CALCRECT draws nothing and works out the rectangle
    // instead. The width is read back afterwards, since DrawText may adjust it to the lines it
    // made.
    RECT rect = {0, 0, width, 0};
    const int height = ::DrawTextA(dc, text, -1, &rect, DT_WORDBREAK | DT_CALCRECT);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return CSize(rect.right - rect.left, height);
}

const char kLongDescription[] =
    "Opens a saved list of machines from a file and shows every machine of it in the saved list, "
    "replacing the machines shown now.";

TEST_F(ToolTipTest, LabelOnlyTipIsLabelPlusMarginsInTheStatusFont)
{
    CreateTip();
    EXPECT_EQ(0, Show(CPoint(100, 120)));
    const CSize label = Extent(g_uiEnvironment.m_fontStatus, "Open");
    const CRect rect = TipRect();
    // The margins are 4 pixels on the left and right and 2 at the top and bottom. A label of 30 x
    // 13 gives a tip of 38 x 17.
    EXPECT_EQ(label.cx + 8, rect.Width());
    EXPECT_EQ(label.cy + 4, rect.Height());
    // The system's placement stays.
    EXPECT_EQ(CPoint(100, 120), rect.TopLeft());
    // The tip paints its own frame inside the margins. A system border would take room that the
    // sums above do not count.
    EXPECT_EQ(0, m_tip.GetStyle() & WS_BORDER);
}

TEST_F(ToolTipTest, DescriptionMakesTheLabelBoldAndWrapsAtTheMaximumWidth)
{
    CreateTip();
    m_tip.SetDescription(kLongDescription);
    Show(CPoint(100, 120));

    const CSize label = Extent(g_uiEnvironment.m_fontBold, "Open");
    // 200 is the default of TTPARAM_MAX_DESCR_WIDTH, in force because CreateTip was given no
    // parameters.
    const CSize description = Wrapped(kLongDescription, 200);
    ASSERT_GT(description.cy, label.cy) << "the description should wrap onto several lines";
    const CRect rect = TipRect();
    EXPECT_EQ(std::max<int>(label.cx, description.cx) + 8, rect.Width());
    // One 4 is the gap between label and description, the other the two vertical margins. A label
    // 13 high over a description 39 high gives 13 + 39 + 4 + 4 = 60.
    EXPECT_EQ(label.cy + description.cy + 4 + 4, rect.Height());

    // Painted, the description starts three pixels (3 x 2 / 2) below the label.
    Canvas canvas(rect.Width(), rect.Height());
    m_tip.DrawTip(&canvas.Dc());
    EXPECT_EQ(m_tip.m_labelRect.top + label.cy + 3, m_tip.m_descriptionRect.top);
    EXPECT_EQ(2 + 2, m_tip.m_labelRect.left);
}

// The regular width serves the 16-pixel icon and the large width the 48-pixel one. A width of 0 is
// no width at all, so the tip falls back to the default wrap at 200 and has no minimum.
TEST_F(ToolTipTest, FixedWidthsFollowTheIconSize)
{
    struct Case {
        const char* name;
        int icon;
        int regular, large;
        // With the small icon the description wraps at the regular width less the icon and its
        // gap, 250 - 20 = 230. With the large icon the fixed width does not touch the wrapping,
        // which stays at 200.
        int wrapWidth;     // where the description wraps
        // This is a lower limit and not an exact width. A description that fills all 230 pixels
        // beside a 16-pixel icon needs 230 + 20 + 8 = 258, and the window then gets 258 and not
        // 250.
        int minimumWidth;  // of the window
    } cases[] = {
        {"16-px icon, regular 250", 16, 250, 0, 250 - (16 + 4), 250},
        {"48-px icon, no large width", 48, 250, 0, 200, 0},
        {"48-px icon, large 300", 48, 250, 300, 200, 300},
        {"no icon, no widths", 0, 0, 0, 200, 0},
    };
    CreateTip();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_tip.m_fakeIconSize = CSize(c.icon, c.icon);
        m_tip.SetFixedWidth(c.regular, c.large);
        // The description has to be set in each round because the Pop at the end of the round
        // before has cleared it.
        m_tip.SetDescription(kLongDescription);
        Show(CPoint(100, 120));
        const CSize description = Wrapped(kLongDescription, c.wrapWidth);
        const CSize label = Extent(g_uiEnvironment.m_fontBold, "Open");
        // The 4 pixels between icon and text exist only together with an icon, so without one the
        // text moves back to the margin.
        const int iconPart = c.icon > 0 ? c.icon + 4 : 0;
        const int measured = std::max<int>(label.cx, description.cx) + iconPart + 8;
        EXPECT_EQ(std::max<int>(measured, c.minimumWidth), TipRect().Width());
        // The icon stands beside the text, so the taller of the two decides. Text of 13 + 26 + 4 =
        // 43 next to an icon of 48 gives 48 + 4 = 52.
        EXPECT_EQ(std::max<int>(label.cy + description.cy + 4, c.icon) + 4, TipRect().Height());
        Pop();
    }
}

TEST_F(ToolTipTest, TabsShowAsFourSpacesAndALineFeedMakesTwoLines)
{
    CreateTip();
    m_tip.SetDescription("a\tb");
    // The tabs of a description are replaced when it is set, so the getter already answers the
    // spaces. A label's tabs are replaced when the tip measures it, as the width below shows.
    EXPECT_STREQ("a    b", m_tip.GetDescription());
    // The description is emptied before the label is measured. Left in place, it would turn the
    // label bold and add a second block, and the sums with the status font would not hold.
    m_tip.SetDescription("");

    m_tip.m_label = "x\ty";
    Show(CPoint(100, 120));
    EXPECT_EQ(Extent(g_uiEnvironment.m_fontStatus, "x    y").cx + 8, TipRect().Width());

    m_tip.m_label = "first line\nsecond";
    Show(CPoint(100, 120));
    const TEXTMETRIC tm = trovtest::MeasureFont((HFONT)g_uiEnvironment.m_fontStatus.GetSafeHandle());
    // Two lines take exactly twice the font height, with no extra leading between them, plus the
    // vertical margins.
    EXPECT_EQ(2 * tm.tmHeight + 4, TipRect().Height());
}

// Each case gives the work area, the cursor, the system's position and a fixed position, then the
// expected result and corner. The tip's size is the same in all of them, so the arithmetic below
// can use cx and cy throughout.
TEST_F(ToolTipTest, PlacementKeepsTheTipInsideTheWorkArea)
{
    CreateTip();
    const CSize label = Extent(g_uiEnvironment.m_fontStatus, "Open");
    const int cx = label.cx + 8, cy = label.cy + 4;
    // The height of the cursor image counts because a tip under the mouse must clear it. With a
    // cursor 32 high, a tip 17 high and the hot spot at 552, 552 + 32 + 17 = 601 crosses 600. The
    // tip then goes to 552 - 17 - 1 = 534, although the system's own position at 300 would have
    // fitted.
    const int cursorHeight = ::GetSystemMetrics(SM_CYCURSOR);
    struct Case {
        const char* name;
        CRect work;
        CPoint cursor;
        CPoint system;
        // (-1, -1) stands for no fixed position, the same value the tip returns to when it hides.
        CPoint fixed;
        // 1 is expected wherever the tip ends up somewhere other than the system's position, 0
        // only in the first case, where that position is good as it stands.
        LRESULT result;
        // With a tip 38 wide, the right-hand limit 800 gives a left edge of 800 - 38 - 1 = 761. If
        // the tip also has to go above the cursor, or a fixed position crosses the right edge, it
        // is set left of the cursor instead: 790 - 38 - 1 = 751 and 700 - 38 - 1 = 661.
        CPoint expected;
    } cases[] = {
        {"room below and right", CRect(0, 0, 800, 600), CPoint(100, 100), CPoint(100, 120), CPoint(-1, -1), 0,
         CPoint(100, 120)},
        {"bottom: above the cursor", CRect(0, 0, 800, 600), CPoint(100, 590), CPoint(100, 595), CPoint(-1, -1), 1,
         CPoint(100, 590 - cy - 1)},
        {"cursor too low for the tip under it", CRect(0, 0, 800, 600), CPoint(100, 600 - cursorHeight - cy + 1),
         CPoint(100, 300), CPoint(-1, -1), 1, CPoint(100, 600 - cursorHeight - cy + 1 - cy - 1)},
        {"right: one pixel inside", CRect(0, 0, 800, 600), CPoint(790, 100), CPoint(790, 120), CPoint(-1, -1), 1,
         CPoint(800 - cx - 1, 120)},
        {"bottom and right: left of the cursor", CRect(0, 0, 800, 600), CPoint(790, 590), CPoint(790, 595),
         CPoint(-1, -1), 1, CPoint(790 - cx - 1, 590 - cy - 1)},
        {"fixed position", CRect(0, 0, 800, 600), CPoint(100, 100), CPoint(100, 120), CPoint(50, 60), 1,
         CPoint(50, 60)},
        {"fixed at the right: left of the cursor", CRect(0, 0, 800, 600), CPoint(700, 100), CPoint(100, 120),
         CPoint(795, 60), 1, CPoint(700 - cx - 1, 60)},
        {"second monitor's work area", CRect(800, 0, 1600, 600), CPoint(1590, 100), CPoint(1590, 120),
         CPoint(-1, -1), 1, CPoint(1600 - cx - 1, 120)},
        // Above the cursor would cross the top, left of it the left edge.
        {"short work area: not above its top", CRect(0, 0, 800, cy + 2), CPoint(100, 2), CPoint(100, 4),
         CPoint(-1, -1), 1, CPoint(100, 0)},
        {"narrow work area: not left of its left", CRect(0, 0, cx + 3, 600), CPoint(2, 590), CPoint(2, 595),
         CPoint(-1, -1), 1, CPoint(0, 590 - cy - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_workArea = c.work;
        m_cursor = c.cursor;
        // The position is set in each round, also when it is (-1, -1), so that no case depends on
        // what the one before left.
        m_tip.SetFixedPosition(c.fixed.x, c.fixed.y);
        EXPECT_EQ(c.result, Show(c.system));
        EXPECT_EQ(c.expected, TipRect().TopLeft());
        // Moving the tip away from an edge must not squeeze it: the measured size holds in each
        // case.
        EXPECT_EQ(CSize(cx, cy), TipRect().Size());
        Pop();
    }
}

TEST_F(ToolTipTest, PrimaryWorkAreaServesWhenTheMonitorCannotBeAsked)
{
    CreateTip();
    // m_workArea keeps its width of 800, in which a tip at 630 would fit. The move to the left
    // expected below can therefore come only from the primary area of 640.
    m_monitorAnswers = FALSE;
    CRect primary(0, 0, 640, 400);
    ScopedSeam<BOOL(RECT*)> primarySeam(g_foundationSeams.primaryWorkArea, [&](RECT* rect) {
        *rect = primary;
        return TRUE;
    });
    m_cursor = CPoint(630, 100);
    EXPECT_EQ(1, Show(CPoint(630, 120)));
    // The tip ends one pixel short of the work area's edge, at 639, by the same rule as on a
    // monitor that answers.
    EXPECT_EQ(640 - 1, TipRect().right);
}

TEST_F(ToolTipTest, HidingForgetsEverythingOfTheShow)
{
    CreateTip();
    m_tip.SetFixedPosition(50, 60);
    m_tip.SetDescription("Something");
    // This first show proves that the fixed position was in force, without which the second show
    // would say nothing about forgetting.
    EXPECT_EQ(1, Show(CPoint(100, 120)));
    EXPECT_EQ(CPoint(50, 60), TipRect().TopLeft());
    Pop();
    EXPECT_EQ(CPoint(-1, -1), m_tip.GetFixedPosition());
    EXPECT_TRUE(m_tip.GetDescription().IsEmpty());
    EXPECT_EQ(nullptr, m_tip.GetHotRibbonButton());
    // Result 0 and the system's own corner show that the fixed position is gone in effect and not
    // just in the getter.
    EXPECT_EQ(0, Show(CPoint(100, 120)));
    EXPECT_EQ(CPoint(100, 120), TipRect().TopLeft());
}

TEST_F(ToolTipTest, SystemResizingAfterTheShowDoesNotUndoTheMeasuredSize)
{
    CreateTip();
    Show(CPoint(100, 120));
    const CRect measured = TipRect();
    // The system control may size its window after the show notification by its own measure of the
    // text. While the tip is shown it puts its measured size in place of the one asked for.
    m_tip.SetWindowPos(nullptr, 0, 0, 300, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(measured.Size(), TipRect().Size());
    Pop();
    // After the hide the same call goes through, so the hold on the size lasts from show to hide
    // and the next show can start from any size.
    m_tip.SetWindowPos(nullptr, 0, 0, 300, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(CSize(300, 300), TipRect().Size());
}

TEST_F(ToolTipTest, CallerColoursFillAndFrameTheTip)
{
    ZUDP_TOOLTIP_PARAMS params;
    params.values[TTPARAM_FILL_COLOR] = RGB(200, 230, 255);
    params.values[TTPARAM_BORDER_COLOR] = RGB(0, 0, 160);
    params.values[TTPARAM_TEXT_COLOR] = RGB(160, 0, 0);
    params.values[TTPARAM_DRAW_SEPARATOR] = 1;
    CreateTip(&params);
    m_tip.SetDescription("Second line of text");
    Show(CPoint(100, 120));
    const CRect rect = TipRect();
    // The white canvas differs from the fill, border and text colours, so a pixel the tip failed
    // to paint cannot pass for one of them.
    Canvas canvas(rect.Width(), rect.Height(), RGB(255, 255, 255));
    m_tip.DrawTip(&canvas.Dc());

    const COLORREF fill = RGB(200, 230, 255), border = RGB(0, 0, 160), text = RGB(160, 0, 0);
    for (CPoint corner : {CPoint(0, 0), CPoint(rect.Width() - 1, 0), CPoint(0, rect.Height() - 1),
                          CPoint(rect.Width() - 1, rect.Height() - 1)})
        EXPECT_EQ(border, canvas.Pixel(corner.x, corner.y)) << corner.x << "," << corner.y;
    // x = 2 lies inside the left margin of 4, between the frame and the text, so no letter can
    // cover the sample.
    EXPECT_EQ(fill, canvas.Pixel(2, rect.Height() / 2));

    // The separator: half the vertical margin above the description, from
    // its left to its right edge.
    const int labelHeight = Extent(g_uiEnvironment.m_fontBold, "Open").cy;
    // With a label 13 high the description starts at 2 + 13 + 3 = 18 and the separator is on row
    // 17, directly above it.
    const int separatorY = 2 + labelHeight + 3 - 1;
    EXPECT_EQ(separatorY + 1, m_tip.m_descriptionRect.top);
    EXPECT_EQ(border, canvas.Pixel(4, separatorY));
    // The right margin is 4 pixels wide, so width - 5 is the last column of the content. The line
    // must reach it.
    EXPECT_EQ(border, canvas.Pixel(rect.Width() - 5, separatorY));
    // The row above still has the fill colour, so the separator is a single pixel high at most on
    // that side and does not touch the label.
    EXPECT_EQ(fill, canvas.Pixel(rect.Width() / 2, separatorY - 1));

    // The label in the caller's text colour.
    int textPixels = 0;
    // The count stays inside the margins, away from the frame. It accepts near colours because
    // font smoothing blends the edges of the letters with the fill, leaving few pixels of the pure
    // text colour.
    for (int y = 2; y < 2 + labelHeight; ++y)
        for (int x = 4; x < rect.Width() - 4; ++x)
            textPixels += trovtest::ColorNear(canvas.Pixel(x, y), text, 48) ? 1 : 0;
    EXPECT_GT(textPixels, 5);
}

TEST_F(ToolTipTest, EraseFillsOnlyWhatNoPaintIsAboutToCover)
{
    // The paint draws the whole tip off screen, background first; an erase
    // that a paint of the whole client follows leaves the filling to it.
    class FillCountingTip : public TestTip {
    public:
        using TestTip::TestTip;
        int fills = 0;
        // Both the erase and the paint fill through this method, so one counter tells how often
        // the background was drawn, whichever of them asked for it.
        void OnFillBackground(CDC* pDC, CRect rect, COLORREF& clrText, COLORREF& clrLine) override
        {
            ++fills;
            TestTip::OnFillBackground(pDC, rect, clrText, clrLine);
        }
    };
    ZUDP_TOOLTIP_PARAMS params;
    params.values[TTPARAM_FILL_COLOR] = RGB(200, 230, 255);
    FillCountingTip tip(&params);
    ASSERT_TRUE(tip.Create(&m_owner, TTS_ALWAYSTIP | TTS_NOPREFIX));
    // The tip has to be visible, as a hidden window collects no update region and the cases below
    // depend on one.
    tip.SetWindowPos(nullptr, 100, 100, 60, 20, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The paint caused by showing the window must be over first. If it were still waiting, the
    // first erase would find the whole client about to be painted and leave the filling to it.
    trovtest::PumpUntil([&] { return !::GetUpdateRect(tip.GetSafeHwnd(), nullptr, FALSE); });
    Canvas canvas(60, 20, RGB(255, 255, 255));

    // Nothing to paint: the erase fills.
    tip.fills = 0;
    // The erase is given the canvas's device context and not the window's, so the test can read
    // what it filled.
    tip.SendMessage(WM_ERASEBKGND, (WPARAM)canvas.Dc().GetSafeHdc());
    EXPECT_EQ(1, tip.fills);
    EXPECT_EQ(RGB(200, 230, 255), canvas.Pixel(30, 10));

    // The whole client waiting for its paint: the erase leaves it, and the
    // paint with its own erase fills once.
    canvas.Dc().FillSolidRect(CRect(0, 0, 60, 20), RGB(255, 255, 255));
    tip.fills = 0;
    // TRUE also marks the background for erasing, so the later paint sends an erase of its own.
    // This is the path on which the background could be filled twice.
    tip.Invalidate(TRUE);
    tip.SendMessage(WM_ERASEBKGND, (WPARAM)canvas.Dc().GetSafeHdc());
    EXPECT_EQ(0, tip.fills);
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(30, 10));
    // UpdateWindow runs the paint before it returns, so the counter can be read on the next line
    // without pumping messages.
    tip.UpdateWindow();
    EXPECT_EQ(1, tip.fills) << "the paint fills, its erase does not";

    // Part of the client waiting: the erase fills.
    tip.fills = 0;
    // Only 10 x 10 of the 60 x 20 client will be painted. An erase that left the filling to that
    // paint would leave the rest bare.
    tip.InvalidateRect(CRect(0, 0, 10, 10), TRUE);
    tip.SendMessage(WM_ERASEBKGND, (WPARAM)canvas.Dc().GetSafeHdc());
    EXPECT_EQ(1, tip.fills);
    // The waiting part is cleared so that no further paint comes in before the window is
    // destroyed.
    tip.ValidateRect(nullptr);
    tip.DestroyWindow();
}

TEST_F(ToolTipTest, GradientRunsBetweenTheTwoColours)
{
    ZUDP_TOOLTIP_PARAMS params;
    params.values[TTPARAM_FILL_COLOR] = RGB(255, 255, 255);
    params.values[TTPARAM_GRADIENT_COLOR] = RGB(0, 0, 255);
    CreateTip(&params);
    // An empty label keeps text out of the columns that are sampled below.
    m_tip.m_label = "";
    // The tip has not been shown, so no measured size is held and the window takes 40 x 40.
    // DrawTip works without a show.
    m_tip.SetWindowPos(nullptr, 0, 0, 40, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Canvas canvas(40, 40, RGB(0, 0, 0));
    m_tip.DrawTip(&canvas.Dc());
    // 90 degrees: one colour at the top, the other at the bottom.
    const COLORREF top = canvas.Pixel(20, 1), bottom = canvas.Pixel(20, 38);
    EXPECT_NE(top, bottom);
    // Either colour may be at the top, as long as the bottom has the other. The tolerance is
    // needed because the samples are a row inside the edges, and over 40 rows the colour changes
    // by about 6 a row.
    EXPECT_TRUE(trovtest::ColorNear(top, RGB(0, 0, 255), 24) || trovtest::ColorNear(top, RGB(255, 255, 255), 24))
        << trovtest::ColorText(top);
    EXPECT_TRUE(trovtest::ColorNear(bottom, RGB(0, 0, 255), 24) ||
                trovtest::ColorNear(bottom, RGB(255, 255, 255), 24))
        << trovtest::ColorText(bottom);
}

TEST_F(ToolTipTest, RoundedCornersWidenTheMarginsAndCutTheCorners)
{
    ZUDP_TOOLTIP_PARAMS params;
    params.values[TTPARAM_ROUNDED_CORNERS] = 1;
    params.values[TTPARAM_FILL_COLOR] = RGB(255, 255, 200);
    params.values[TTPARAM_BORDER_COLOR] = RGB(0, 128, 0);
    CreateTip(&params);
    Show(CPoint(100, 120));
    const CSize label = Extent(g_uiEnvironment.m_fontStatus, "Open");
    const CRect rect = TipRect();
    // Rounded corners raise the margins from (4, 2) to (6, 4), which adds 12 to the width and 8 to
    // the height in place of 8 and 4.
    EXPECT_EQ(CSize(label.cx + 12, label.cy + 8), rect.Size());
    EXPECT_EQ(CPoint(6, 4), m_tip.GetMargins());

    CRgn rgn;
    // GetWindowRgn copies into a region that must exist already, so an empty one is made first. It
    // answers ERROR when the window has no region, which would mean that the corners were not cut.
    rgn.CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(m_tip.GetSafeHwnd(), (HRGN)rgn.GetSafeHandle()));
    EXPECT_FALSE(::PtInRegion((HRGN)rgn.GetSafeHandle(), 0, 0));
    EXPECT_TRUE(::PtInRegion((HRGN)rgn.GetSafeHandle(), rect.Width() / 2, 0));

    // The eight-segment outline: corners cut, the edges in the border colour.
    Canvas canvas(rect.Width(), rect.Height(), RGB(255, 255, 255));
    m_tip.DrawTip(&canvas.Dc());
    const COLORREF border = RGB(0, 128, 0);
    const int w = rect.Width(), h = rect.Height();
    EXPECT_EQ(border, canvas.Pixel(2, 0));
    EXPECT_EQ(border, canvas.Pixel(w - 4, 0));
    EXPECT_EQ(border, canvas.Pixel(w - 1, h / 2));
    EXPECT_EQ(border, canvas.Pixel(0, h / 2));
    EXPECT_EQ(border, canvas.Pixel(w / 2, h - 1));
    EXPECT_EQ(border, canvas.Pixel(1, 1));
    EXPECT_NE(border, canvas.Pixel(0, 0));
    EXPECT_NE(border, canvas.Pixel(w - 1, h - 1));
}

TEST_F(ToolTipTest, BalloonModeLeavesSizeAndPlaceToTheSystem)
{
    ZUDP_TOOLTIP_PARAMS params;
    params.values[TTPARAM_BALLOON] = 1;
    CreateTip(&params);
    EXPECT_NE(0u, m_tip.GetStyle() & TTS_BALLOON);
    // At this corner an ordinary tip would move up and to the left. The balloon answers 0 and
    // stays at 10 x 10, even though its bottom at 605 is below the work area's 600.
    m_cursor = CPoint(790, 590);
    EXPECT_EQ(0, Show(CPoint(790, 595)));
    EXPECT_EQ(CRect(790, 595, 800, 605), TipRect());
}

TEST_F(ToolTipTest, ParametersFromTheVisualManagerAreTakenOnEveryShow)
{
    ZUDP_TOOLTIP_PARAMS params;
    // 50 and the rounded corners differ from the defaults on purpose, so that their disappearance
    // after the show proves the whole record was replaced.
    params.values[TTPARAM_MAX_DESCR_WIDTH] = 50;
    params.values[TTPARAM_ROUNDED_CORNERS] = 1;
    params.values[TTPARAM_FROM_VISUAL_MANAGER] = 1;
    CreateTip(&params);
    Show(CPoint(100, 120));
    // The base manager's record: the defaults, with the refresh option kept.
    EXPECT_EQ(200, m_tip.GetParams().values[TTPARAM_MAX_DESCR_WIDTH]);
    EXPECT_EQ(0, m_tip.GetParams().values[TTPARAM_ROUNDED_CORNERS]);
    EXPECT_EQ(1, m_tip.GetParams().values[TTPARAM_FROM_VISUAL_MANAGER]);
}

// A toolbar button that records how the tooltip has it draw itself.
struct DrawRecord {
    int calls = 0;
    CZUDPToolBarImages* images = nullptr;
    CRect rect;
    // The starting values are the opposite of what a right drawing records, so a field that was
    // not written cannot look like a success.
    UINT style = 0xFFFF;
    BOOL text = TRUE, image = FALSE, largeIcons = TRUE;
};

class RecordingButton : public CZUDPToolbarButton {
public:
    RecordingButton(DrawRecord& record, int image) : m_record(record)
    {
        imageIndex = image;
        // The button is checked, disabled and shows text without its image. The tip must set all
        // of this aside to draw the bare image, and must restore it afterwards.
        style = TBBS_CHECKED | TBBS_DISABLED;
        showText = TRUE;
        showImage = FALSE;
    }
    // The values are copied during the call, as the tip changes the button just for its duration.
    // The base class is not called, so nothing is painted.
    void DrawButton(CDC*, const CRect& rect, CZUDPToolBarImages* pImages, BOOL, BOOL, BOOL, BOOL, BOOL) override
    {
        ++m_record.calls;
        m_record.images = pImages;
        m_record.rect = rect;
        m_record.style = style;
        m_record.text = showText;
        m_record.image = showImage;
        m_record.largeIcons = g_largeIcons;
    }
    // The record belongs to the fixture, and this is a reference to it, because the toolbar can
    // delete the button while the test still has to read the count.
    DrawRecord& m_record;
};

// A toolbar (the tooltip's parent) with a button with an image at
// (0, 0)-(24, 24), one without at (24, 0)-(48, 24), and a locked strip of
// two 16 x 16 images.
class ToolBarTipTest : public ToolTipTest {
protected:
    void SetUp() override
    {
        ToolTipTest::SetUp();
        ASSERT_TRUE(m_bar.CreateEx(0, AfxRegisterWndClass(0), "bar", WS_POPUP, CRect(300, 200, 400, 224), nullptr, 0));
        // The buttons are made with new because the toolbar takes them over: RemoveButton deletes
        // the one it removes. Image 1 is the second of the strip's two, and -1 means no image.
        auto* pWithImage = new RecordingButton(m_record, 1);
        pWithImage->SetRect(CRect(0, 0, 24, 24));
        auto* pWithout = new RecordingButton(m_record, -1);
        pWithout->SetRect(CRect(24, 0, 48, 24));
        m_bar.InsertButton(pWithImage);
        m_bar.InsertButton(pWithout);
        m_bar.m_bLocked = TRUE;
        // The image size must be known before the bitmap is appended, since it decides how the
        // strip is divided: 32 pixels of width make two images of 16.
        m_bar.m_ImagesLocked.SetImageSize(CSize(16, 16));
        void* bits = nullptr;
        BITMAPINFO bmi = {};
        // The negative height makes a bitmap whose rows run from the top down.
        bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, -16, 1, 24, BI_RGB};
        HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(-1, m_bar.m_ImagesLocked.AppendBitmap(hBitmap));
        ::DeleteObject(hBitmap);
        ASSERT_EQ(2, m_bar.m_ImagesLocked.GetCount());

        // This switches off the fixture's made-up icon size, so the size comes from the button
        // under the cursor.
        m_tip.m_fakeIconSize = CSize(-1, -1);
        // The parent is the toolbar and not m_owner. That is how the tip comes to find its
        // toolbar, and with it the button and the images.
        ASSERT_TRUE(m_tip.Create(&m_bar, TTS_ALWAYSTIP | TTS_NOPREFIX));
    }
    void TearDown() override
    {
        // The tip is destroyed before the toolbar that is its parent. The base TearDown then finds
        // no handle and has just the owner left to destroy.
        if (m_tip.GetSafeHwnd() != nullptr)
            m_tip.DestroyWindow();
        m_bar.DestroyWindow();
        ToolTipTest::TearDown();
    }
    // The tip's show notification comes through the toolbar, its parent.
    LRESULT ShowOnBar(CPoint ptClient)
    {
        // The bar's client area starts inside its borders and gripper.
        m_cursor = ptClient;
        // The cursor seam answers in screen coordinates, while the tests name points in the bar,
        // where the buttons' rectangles are.
        m_bar.ClientToScreen(&m_cursor);
        m_tip.SetWindowPos(nullptr, 100, 120, 10, 10, SWP_NOZORDER | SWP_NOACTIVATE);
        NMHDR hdr = {m_tip.GetSafeHwnd(), 1, (UINT)TTN_SHOW};
        return m_bar.SendMessage(WM_NOTIFY, 1, (LPARAM)&hdr);
    }

    DrawRecord m_record;
    CZUDPToolBar m_bar;
};

TEST_F(ToolBarTipTest, HotButtonImageIsShownAtTheLeft)
{
    EXPECT_EQ(&m_bar, m_tip.GetOwningToolBar());
    ShowOnBar(CPoint(5, 5));
    EXPECT_EQ(m_bar.GetButtonAt(0), m_tip.GetHotButton());
    EXPECT_EQ(&m_bar.m_ImagesLocked, m_tip.GetIconImages());
    const CSize label = Extent(g_uiEnvironment.m_fontStatus, "Open");
    // A label of 30 x 13 gives 30 + 16 + 4 + 8 = 58 by 16 + 4 = 20: the icon is the taller part
    // here.
    EXPECT_EQ(CSize(label.cx + 16 + 4 + 8, std::max<int>(label.cy, 16) + 4), TipRect().Size());

    // Large icons are turned on just for the drawing, to show that the tip turns them off around
    // the button's DrawButton. The flag is global, so it is reset at once for the tests that
    // follow.
    g_largeIcons = TRUE;
    Canvas canvas(TipRect().Width(), TipRect().Height());
    m_tip.DrawTip(&canvas.Dc());
    g_largeIcons = FALSE;
    ASSERT_EQ(1, m_record.calls);
    EXPECT_EQ(&m_bar.m_ImagesLocked, m_record.images);
    // The icon starts at the margins (4, 2) and is 16 pixels in each direction, which gives (20,
    // 18) as its far corner.
    EXPECT_EQ(CRect(4, 2, 20, 18), m_record.rect);
    // Drawn as a bare image: no state, no text, small icons...
    EXPECT_EQ(0u, m_record.style);
    EXPECT_FALSE(m_record.text);
    EXPECT_TRUE(m_record.image);
    EXPECT_FALSE(m_record.largeIcons);
    // ...and put back as it was.
    CZUDPToolbarButton* pButton = m_bar.GetButtonAt(0);
    EXPECT_EQ((UINT)(TBBS_CHECKED | TBBS_DISABLED), pButton->style);
    EXPECT_TRUE(pButton->showText);
    EXPECT_FALSE(pButton->showImage);
    EXPECT_EQ(m_tip.m_labelRect.left, 4 + 16 + 4);
}

TEST_F(ToolBarTipTest, NoIconRoomWithoutAnImage)
{
    struct Case {
        const char* name;
        // The second button ends at x = 48, so 70 is past both of them and there is no hot button.
        CPoint point;
        // The last case empties the strip for good, so it must stay behind the others. Its button
        // still has index 1, but there is no longer an image to go with it.
        std::function<void()> arrange;
    } cases[] = {
        {"button without an image", CPoint(30, 5), [] {}},
        {"nowhere on a button", CPoint(70, 5), [] {}},
        {"strip without images", CPoint(5, 5), [this] { m_bar.m_ImagesLocked.RemoveAllImages(); }},
    };
    const CSize label = Extent(g_uiEnvironment.m_fontStatus, "Open");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        ShowOnBar(c.point);
        EXPECT_EQ(CSize(label.cx + 8, label.cy + 4), TipRect().Size());
        Canvas canvas(TipRect().Width(), TipRect().Height());
        m_tip.DrawTip(&canvas.Dc());
        // The record is not reset between the rounds, so 0 here covers the earlier rounds as well.
        EXPECT_EQ(0, m_record.calls);
    }
}

TEST_F(ToolBarTipTest, ButtonRemovedBeforeThePaintIsNotDrawn)
{
    ShowOnBar(CPoint(5, 5));
    ASSERT_NE(nullptr, m_tip.GetHotButton());
    // The tip found this button when it was shown and has already made room for its icon. Drawing
    // must not reach the deleted button, although the window keeps the size measured with it.
    ASSERT_TRUE(m_bar.RemoveButton(0));  // deletes it
    Canvas canvas(TipRect().Width(), TipRect().Height());
    m_tip.DrawTip(&canvas.Dc());
    EXPECT_EQ(0, m_record.calls);
    EXPECT_EQ(nullptr, m_tip.GetHotButton());
}

// A ribbon button whose image sizes the test chooses; it records its image
// drawing.
class FakeRibbonButton : public CZUDPRibbonButton {
public:
    // The two sizes can be set apart from each other, so a test can give a button a large image of
    // no size beside a small one that is usable.
    CSize GetImageSize(int nForm) const override { return nForm == kLargeImage ? m_large : m_small; }
    void DrawImage(CDC*, int nForm, const CRect& rect) override
    {
        m_drawnForm = nForm;
        m_drawnRect = rect;
        // The flag is taken during the drawing because the tip changes it for that time only. A
        // look at it afterwards would show the restored value.
        m_disabledWhileDrawn = m_bIsDisabled;
    }
    BOOL HasImage() const override { return m_hasImage; }
    CSize m_large{32, 32}, m_small{16, 16};
    BOOL m_hasImage = TRUE;
    // -1 is not a form the tip asks for, so it shows that no image was drawn.
    int m_drawnForm = -1;
    CRect m_drawnRect;
    BOOL m_disabledWhileDrawn = TRUE;
};

TEST_F(ToolTipTest, RibbonButtonIconSizeAndForm)
{
    struct Case {
        const char* name;
        BOOL hasImage, ownIcon, large;
        // A button without an icon of its own needs these indexes: with both at -1 it gets no icon
        // room. With an own icon they do not matter, as the second and third cases show.
        int smallIndex, largeIndex;
        CSize largeSize;
        CSize expected;
        // 0 is the large form and 1 the small one. The large form needs both a large layout and a
        // large image with a size; otherwise the small form is taken.
        int form;
    } cases[] = {
        {"no image at all", FALSE, TRUE, TRUE, 0, 0, CSize(32, 32), CSize(0, 0), 0},
        {"own icon, large", TRUE, TRUE, TRUE, -1, -1, CSize(32, 32), CSize(32, 32), 0},
        {"own icon, small", TRUE, TRUE, FALSE, -1, -1, CSize(32, 32), CSize(16, 16), 1},
        {"large image", TRUE, FALSE, TRUE, 3, 4, CSize(32, 32), CSize(32, 32), 0},
        {"large image of no size: the small one", TRUE, FALSE, TRUE, 3, 4, CSize(0, 0), CSize(16, 16), 1},
        {"small layout", TRUE, FALSE, FALSE, 3, 4, CSize(32, 32), CSize(16, 16), 1},
        {"no indexes", TRUE, FALSE, TRUE, -1, -1, CSize(32, 32), CSize(0, 0), 1},
    };
    CreateTip();
    m_tip.m_fakeIconSize = CSize(-1, -1);
    // An icon loaded without a module belongs to the system and is shared, so the test does not
    // destroy it.
    HICON hIcon = ::LoadIconA(nullptr, MAKEINTRESOURCEA(32516));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRibbonButton button;
        button.m_hasImage = c.hasImage;
        button.SetIcons(c.ownIcon ? hIcon : nullptr, nullptr);
        button.m_bIsLargeImage = c.large;
        button.m_nSmallImageIndex = c.smallIndex;
        button.m_nLargeImageIndex = c.largeIndex;
        button.m_large = c.largeSize;
        m_tip.SetHotRibbonButton(&button);
        EXPECT_EQ(c.expected, m_tip.GetIconSize());
        // Without an image the size is (0, 0) and nothing will be drawn, so the form is left out
        // of the comparison.
        if (c.hasImage) {
            EXPECT_EQ(c.form, m_tip.GetRibbonImageForm());
        }
        // The hide makes the tip forget the button before this round's button goes out of scope.
        Pop();
    }
}

TEST_F(ToolTipTest, RibbonButtonDrawsItsImageEnabled)
{
    CreateTip();
    m_tip.m_fakeIconSize = CSize(-1, -1);
    FakeRibbonButton button;
    button.m_nSmallImageIndex = 2;
    // Disabled is set so that the test can tell the two moments apart: the image is drawn enabled,
    // and the button is disabled again afterwards.
    button.m_bIsDisabled = TRUE;
    m_tip.SetHotRibbonButton(&button);
    Show(CPoint(100, 120));
    Canvas canvas(TipRect().Width(), TipRect().Height());
    m_tip.DrawTip(&canvas.Dc());
    EXPECT_EQ(1, button.m_drawnForm);
    EXPECT_EQ(CRect(4, 2, 20, 18), button.m_drawnRect);
    EXPECT_FALSE(button.m_disabledWhileDrawn);
    EXPECT_TRUE(button.m_bIsDisabled);
    // A button going away is forgotten by every tooltip.
    CZUDPToolTipCtrl::ForgetButton(&button);
    EXPECT_EQ(nullptr, m_tip.GetHotRibbonButton());
    // The second button is deleted without a call to ForgetButton, which shows that its destructor
    // tells the tips. Otherwise a tip could keep a pointer to a button that no longer exists.
    auto* pDeleted = new CZUDPRibbonButton;
    m_tip.SetHotRibbonButton(pDeleted);
    delete pDeleted;
    EXPECT_EQ(nullptr, m_tip.GetHotRibbonButton());
}

TEST_F(ToolTipTest, RibbonTipThatWouldCrossTheBottomSitsOnTopOfTheRibbon)
{
    CreateTip();
    m_tip.m_fakeIconSize = CSize(-1, -1);
    CZUDPRibbonBar ribbon;
    ASSERT_TRUE(ribbon.CreateEx(0, AfxRegisterWndClass(0), "ribbon", WS_POPUP, CRect(0, 480, 800, 580), nullptr, 0));
    FakeRibbonButton button;
    // The tip gets to the ribbon's rectangle through the button's parent window, so without this
    // link it could not know where the ribbon's top is.
    button.SetParentWnd(&ribbon);
    button.m_nSmallImageIndex = 0;
    const CSize label = Extent(g_uiEnvironment.m_fontStatus, "Open");
    const int cy = std::max<int>(label.cy, 16) + 4;

    // Fixed under the ribbon, but the work area ends there: on top of it.
    m_tip.SetHotRibbonButton(&button);
    m_tip.SetFixedPosition(100, 580);
    m_cursor = CPoint(100, 560);
    EXPECT_EQ(1, Show(CPoint(100, 580)));
    // The bottom of the tip meets the ribbon's top edge: with a tip 20 high, 480 - 20 = 460. No
    // pixel is left free here, unlike above the cursor.
    EXPECT_EQ(CPoint(100, 480 - cy), TipRect().TopLeft());
    Pop();

    // Without a fixed position: above the cursor.
    m_tip.SetHotRibbonButton(&button);
    EXPECT_EQ(1, Show(CPoint(100, 595)));
    EXPECT_EQ(CPoint(100, 560 - cy - 1), TipRect().TopLeft());
    // The ribbon's window is destroyed while its object still exists; both it and the button are
    // local to this test.
    ribbon.DestroyWindow();
}

// The whole road through the system control: a tracked tool shows, the
// system asks the control through its owner, and the label is the tool's
// text.
TEST_F(ToolTipTest, SystemShowReachesTheControlWithTheToolText)
{
    class RealLabelTip : public CZUDPToolTipCtrl {
    public:
        int shows = 0;
        CString label;
        CSize OnDrawLabel(CDC* pDC, CRect rect, BOOL bCalcOnly) override
        {
            // Only measuring passes are counted. The label is read at that moment, when the system
            // has made the tool current and its text can be asked for.
            if (bCalcOnly) {
                ++shows;
                label = GetLabel();
            }
            return CZUDPToolTipCtrl::OnDrawLabel(pDC, rect, bCalcOnly);
        }
    } tip;
    ASSERT_TRUE(tip.Create(&m_owner, TTS_ALWAYSTIP | TTS_NOPREFIX));
    TOOLINFOA ti = {};
    ti.cbSize = sizeof(ti);
    // A tracked tool is shown by a message and not by the mouse, so the test needs no real
    // pointer. TTF_ABSOLUTE makes the system take the tracking position as it is given.
    ti.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    ti.hwnd = m_owner.GetSafeHwnd();
    ti.uId = 7;
    ti.lpszText = (LPSTR) "Discover machines";
    ASSERT_TRUE(tip.SendMessage(TTM_ADDTOOLA, 0, (LPARAM)&ti));
    // The position is sent before the activation, so the tip is already at its place when the show
    // notification arrives.
    tip.SendMessage(TTM_TRACKPOSITION, 0, MAKELPARAM(100, 120));
    tip.SendMessage(TTM_TRACKACTIVATE, TRUE, (LPARAM)&ti);
    // The test waits for the measuring pass and not for a fixed time, as the show may need
    // messages to be handled first.
    trovtest::PumpUntil([&] { return tip.shows > 0; });
    EXPECT_GE(tip.shows, 1);
    EXPECT_STREQ("Discover machines", tip.label);
    const CSize label = Extent(g_uiEnvironment.m_fontStatus, "Discover machines");
    CRect rect;
    tip.GetWindowRect(rect);
    // The size is compared after the system has finished its own work, so this also covers the
    // hold on the measured size in a real show.
    EXPECT_EQ(CSize(label.cx + 8, label.cy + 4), rect.Size());
    tip.SendMessage(TTM_TRACKACTIVATE, FALSE, (LPARAM)&ti);
    tip.DestroyWindow();
}

// A tip's themed face is drawn once per size and kept: the faces stay
// while any of the library's tips lives and go with the last one.
TEST(ToolTipFacesTest, TheFacesKeptForTheTipsGoWithTheLastTip)
{
    // This is a plain test without the fixture, because the fixture's m_tip would be one more
    // living tip and the faces would outlast the two made here.
    trovtest::InitFrameworkForTests();
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    // Without a tooltip theme there is no face to keep, and the counts below would have no
    // meaning.
    if (pManager->m_hThemeToolTip == nullptr)
        GTEST_SKIP() << "tips have no themed face here";
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    // The tips are held by pointers so that each can end at a moment the test chooses, with a look
    // at the kept faces in between.
    auto first = std::make_unique<TestTip>();
    auto second = std::make_unique<TestTip>();
    for (TestTip* pTip : {first.get(), second.get()}) {
        ASSERT_TRUE(pTip->Create(&owner, TTS_ALWAYSTIP | TTS_NOPREFIX));
        // A face is drawn for a size, so the window gets one before DrawTip. Both tips have the
        // same size and can share the face.
        pTip->SetWindowPos(nullptr, 0, 0, 60, 20, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Canvas canvas(60, 20, RGB(255, 255, 255));
        pTip->DrawTip(&canvas.Dc());
    }
    EXPECT_GT(pManager->m_toolTipFaces.GetCount(), 0) << "the tips' face was kept";

    // The window is destroyed first and the object after it. One tip is still alive at this point,
    // which has to be enough to keep the faces.
    first->DestroyWindow();
    first.reset();
    EXPECT_GT(pManager->m_toolTipFaces.GetCount(), 0) << "kept while a tip lives";
    second->DestroyWindow();
    second.reset();
    EXPECT_EQ(0, pManager->m_toolTipFaces.GetCount())
        << "gone with the last tip (unless a library tip an earlier test made still lives)";
    owner.DestroyWindow();
}

} // namespace
