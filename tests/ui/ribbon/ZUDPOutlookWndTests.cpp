// The navigation window: page activation, the page buttons of the normal
// look stacked above and below the active page, and the navigation-pane
// look with its caption, splitter, shown button count and bottom toolbar
// with the chevron and its menu.
#include "tests/ui/ribbon/OutlookBarTestFixture.h"

#include "tests/common/PostedInputWin.h"
#include "tests/common/DrawingTest.h"
#include "tests/common/ui/RecordingVisualManager.h"
#include "tests/common/ui/RectText.h"
#include "tests/common/ui/SoftEdgedIcon.h"

#include "framework/win/DC.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/ribbon/ZUDPOutlookOptionsDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

using trovtest::OutlookBarSite;

namespace {

// The regular font's character height: page buttons are 7 pixels taller.
int OutlookMeasuredButtonHeight()
{
    CWindowDC dc(nullptr);
    CFont* pOld = dc.SelectObject(&g_uiEnvironment.m_fontRegular);
    TEXTMETRICA tm = {};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(pOld);
    return int(tm.tmHeight) + 7;
}

// The navigation window's inner rectangle: the client area less the frame.
CRect OutlookInner(CZUDPOutlookWnd& wnd)
{
    CRect rect;
    wnd.GetClientRect(&rect);
    rect.DeflateRect(wnd.GetBorderSize() + 1, wnd.GetBorderSize() + 1);
    return rect;
}

class OutlookWndTest : public ::testing::Test {
protected:
    OutlookBarSite site;
    int t = 0;

    void Make(BOOL bNavigationPane, int nPages, const CRect& rect = CRect(0, 0, 200, 400))
    {
        ASSERT_TRUE(site.Make(bNavigationPane, nPages, rect));
        t = OutlookMeasuredButtonHeight();
        ASSERT_EQ(t, site.Wnd().GetTabHeight());
    }
    CZUDPOutlookWnd& Wnd() { return site.Wnd(); }
    // The chevron's menu used with the mouse through the application's
    // loop (below).
    void UseTheChevronsMenu();
    CRect PageArea()
    {
        CRect rect;
        Wnd().GetPageArea(rect);
        return rect;
    }
};

} // namespace

// --- activation --------------------------------------------------------------

TEST_F(OutlookWndTest, ActivationAnswersAndShowsOnlyTheNewPage)
{
    Make(FALSE, 4);
    struct Row {
        int iTab;
        BOOL bAnswer;
        int iActiveAfter;
    } rows[] = {{-1, FALSE, 0}, {4, FALSE, 0}, {0, TRUE, 0}, {2, TRUE, 2}, {3, TRUE, 3}, {1, TRUE, 1}};
    for (const Row& row : rows) {
        EXPECT_EQ(row.bAnswer, Wnd().ActivateTab(row.iTab)) << row.iTab;
        EXPECT_EQ(row.iActiveAfter, Wnd().GetActiveTabIndex()) << row.iTab;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(i == row.iActiveAfter, OutlookBarSite::Shown(Wnd().GetTabWindow(i)))
                << "tab " << i << " after activating " << row.iTab;
    }
}

// A switch to a page whose window went fails and leaves the page shown the
// active one: a later switch hides that page.
TEST_F(OutlookWndTest, ASwitchToAPageWhoseWindowWentKeepsTheShownPageActive)
{
    Make(FALSE, 2);
    CWnd gone;
    ASSERT_TRUE(gone.CreateEx(0, AfxRegisterWndClass(0), "Gone", WS_CHILD, CRect(0, 0, 10, 10), &site.Bar(),
                              trovtest::kOutlookFirstPageId + 9));
    ASSERT_EQ(2, Wnd().AppendTab(&gone, "Gone", -1, FALSE));
    ASSERT_TRUE(Wnd().ActivateTab(1));
    gone.DestroyWindow();
    ASSERT_EQ(3, Wnd().GetTabCount());

    EXPECT_FALSE(Wnd().ActivateTab(2));
    EXPECT_EQ(1, Wnd().GetActiveTabIndex());
    EXPECT_TRUE(OutlookBarSite::Shown(Wnd().GetTabWindow(1)));

    ASSERT_TRUE(Wnd().ActivateTab(0));
    EXPECT_TRUE(OutlookBarSite::Shown(Wnd().GetTabWindow(0)));
    EXPECT_FALSE(OutlookBarSite::Shown(Wnd().GetTabWindow(1)));
    Wnd().RemoveTabAt(2, FALSE);
}

TEST_F(OutlookWndTest, NormalLookStacksEarlierPagesAboveAndLaterBelow)
{
    Make(FALSE, 4);
    const CRect R = OutlookInner(Wnd());
    for (int iActive = 0; iActive < 4; ++iActive) {
        ASSERT_TRUE(Wnd().ActivateTab(iActive));
        const CRect area = PageArea();
        // Buttons up to the active one from the top, one button high each;
        // the page follows; the later ones end at the bottom.
        for (int i = 0; i <= iActive; ++i)
            EXPECT_EQ(CRect(R.left, R.top + i * t, R.right + 1, R.top + (i + 1) * t), site.TabRect(i))
                << "active " << iActive << " tab " << i;
        EXPECT_EQ(R.top + (iActive + 1) * t, area.top) << iActive;
        EXPECT_EQ(R.bottom - (3 - iActive) * t, area.bottom) << iActive;
        for (int i = iActive + 1; i < 4; ++i) {
            const CRect rect = site.TabRect(i);
            EXPECT_EQ(t, rect.Height()) << "active " << iActive << " tab " << i;
            EXPECT_GT(rect.top, area.bottom) << "active " << iActive << " tab " << i;
            EXPECT_LE(rect.bottom, R.bottom + 1) << "active " << iActive << " tab " << i;
        }
        // The page fills the area.
        CRect rectPage;
        Wnd().GetTabWindow(iActive)->GetWindowRect(&rectPage);
        Wnd().ScreenToClient(&rectPage);
        EXPECT_EQ(area, rectPage) << iActive;
    }
    // With the last page active no button follows the page area.
    const CRect area = PageArea();
    for (int i = 0; i < 4; ++i)
        EXPECT_LE(site.TabRect(i).bottom, area.top) << trovtest::RectText(site.TabRect(i));
}

TEST_F(OutlookWndTest, HiddenTabsTakeNoButtonAndASingleHiddenTabShowsNone)
{
    Make(FALSE, 3);
    ASSERT_TRUE(Wnd().ShowTabAt(1, FALSE));
    EXPECT_TRUE(site.TabRect(1).IsRectEmpty());
    EXPECT_EQ(site.TabRect(0).bottom, PageArea().top);

    // One visible tab in a window that hides its buttons for one tab: no
    // button at all, the page takes the whole inner area.
    ASSERT_TRUE(Wnd().ShowTabAt(2, FALSE));
    Wnd().HideForSingleTab(TRUE);
    Wnd().RecalcLayout();
    EXPECT_TRUE(site.TabRect(0).IsRectEmpty());
    EXPECT_EQ(OutlookInner(Wnd()), PageArea());
}

TEST_F(OutlookWndTest, CaptionFollowsTheActivePageInTheNavigationPaneLook)
{
    Make(TRUE, 3);
    site.Bar().SetCaptionFollowsTab(FALSE);
    ASSERT_TRUE(Wnd().ActivateTab(2));
    CString strCaption;
    site.Bar().GetWindowText(strCaption);
    EXPECT_EQ(CString("Page 3"), strCaption);
    // The tab window's announcement renames the bar too (the tabbed bar
    // asks the virtual answer).
    site.Bar().SendMessage(ZUDM_ONCHANGE_ACTIVE_TAB, 1, 0);
    site.Bar().GetWindowText(strCaption);
    EXPECT_EQ(CString("Page 2"), strCaption);
    ASSERT_FALSE(site.Bar().activeTabChanges.empty());
    EXPECT_EQ(1, site.Bar().activeTabChanges.back());
}

TEST_F(OutlookWndTest, AClickOnAPageButtonActivatesItsPage)
{
    Make(FALSE, 3);
    const CRect rect = site.TabRect(2);
    Wnd().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, OutlookBarSite::PointParam(rect.CenterPoint()));
    Wnd().SendMessage(WM_LBUTTONUP, 0, OutlookBarSite::PointParam(rect.CenterPoint()));
    EXPECT_EQ(2, Wnd().GetActiveTabIndex());
    EXPECT_TRUE(OutlookBarSite::Shown(Wnd().GetTabWindow(2)));
}

TEST_F(OutlookWndTest, SlidingPageChangeEndsAsThePlainOne)
{
    Make(FALSE, 4, CRect(0, 0, 200, 300));
    CZUDPOutlookWnd::EnableAnimation(TRUE);
    const CRect rect = site.TabRect(3);
    Wnd().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, OutlookBarSite::PointParam(rect.CenterPoint()));
    Wnd().SendMessage(WM_LBUTTONUP, 0, OutlookBarSite::PointParam(rect.CenterPoint()));
    CZUDPOutlookWnd::EnableAnimation(FALSE);
    EXPECT_EQ(3, Wnd().GetActiveTabIndex());
    EXPECT_FALSE(OutlookBarSite::Shown(Wnd().GetTabWindow(0)));
    CRect rectPage;
    Wnd().GetTabWindow(3)->GetWindowRect(&rectPage);
    Wnd().ScreenToClient(&rectPage);
    EXPECT_EQ(PageArea(), rectPage);
    EXPECT_TRUE((Wnd().GetStyle() & WS_CLIPCHILDREN) != 0);
}

// --- the navigation-pane look ------------------------------------------------

TEST_F(OutlookWndTest, MostButtonsFollowTheWindowHeightAndNeverGoNegative)
{
    Make(TRUE, 5);
    const int nToolbar = Wnd().GetToolbarHeight();
    ASSERT_GT(nToolbar, 0);
    struct Row {
        int nHeight;  // of the inner area
    } rows[] = {{2 * t + nToolbar + 1}, {4 * t + nToolbar}, {6 * t + nToolbar + 3}, {20 * t + nToolbar}, {t}, {3}};
    for (const Row& row : rows) {
        site.SizeBar(200, row.nHeight + 2);
        const CRect R = OutlookInner(Wnd());
        const int nExpected = std::max(0, std::min(5, (R.Height() - t - nToolbar) / (2 * t)));
        EXPECT_EQ(nExpected, Wnd().GetMostButtons()) << row.nHeight;
        EXPECT_GE(Wnd().GetMostButtons(), 0) << row.nHeight;
        // The splitter and the page lie inside the client area.
        CRect rectClient;
        Wnd().GetClientRect(&rectClient);
        EXPECT_LE(Wnd().GetSplitterRect().bottom, rectClient.bottom) << row.nHeight;
        EXPECT_EQ(R.bottom - t * std::min(5, nExpected) - nToolbar, Wnd().GetSplitterRect().bottom) << row.nHeight;
    }
}

TEST_F(OutlookWndTest, NavigationLookStacksShownButtonsAboveTheToolbar)
{
    Make(TRUE, 5, CRect(0, 0, 220, 500));
    const CRect R = OutlookInner(Wnd());
    const int nToolbar = Wnd().GetToolbarHeight();
    ASSERT_GE(Wnd().GetMostButtons(), 3);
    Wnd().SetShownButtonCount(3);
    Wnd().RecalcLayout();
    // Three buttons between the splitter and the toolbar, the other two
    // pages on the toolbar.
    const int nSplitterBottom = R.bottom - 3 * t - nToolbar;
    EXPECT_EQ(nSplitterBottom, Wnd().GetSplitterRect().bottom);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CRect(R.left, nSplitterBottom + i * t, R.right + 1, nSplitterBottom + (i + 1) * t), site.TabRect(i))
            << i;
    for (int i = 3; i < 5; ++i)
        EXPECT_TRUE(site.TabRect(i).IsRectEmpty()) << i;
    EXPECT_EQ(PageArea().bottom, Wnd().GetSplitterRect().top);
    EXPECT_EQ(Wnd().GetCaptionRect().bottom, PageArea().top);
    CZUDPOutlookBarToolBar& bar = Wnd().GetBottomToolBar();
    EXPECT_TRUE(OutlookBarSite::Shown(&bar));
    ASSERT_EQ(3, bar.GetCount());  // two pages and the chevron
    EXPECT_EQ(3, bar.TabOfButton(0));
    EXPECT_EQ(4, bar.TabOfButton(1));
}

TEST_F(OutlookWndTest, ShownCountBelowMinusOneMeansAllPages)
{
    Make(TRUE, 3, CRect(0, 0, 200, 500));
    Wnd().SetShownButtonCount(-7);
    Wnd().RecalcLayout();
    EXPECT_EQ(3, Wnd().GetShownButtonCount());
    CRect rectClient;
    Wnd().GetClientRect(&rectClient);
    EXPECT_LE(Wnd().GetSplitterRect().bottom, rectClient.bottom);
}

TEST_F(OutlookWndTest, SplitterDragChangesTheCountByWholeButtons)
{
    Make(TRUE, 4, CRect(0, 0, 200, 500));
    Wnd().SetShownButtonCount(2);
    Wnd().RecalcLayout();
    const CRect rectSplitter = Wnd().GetSplitterRect();
    const CPoint ptDown = rectSplitter.CenterPoint();
    Wnd().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, OutlookBarSite::PointParam(ptDown));
    ASSERT_TRUE(Wnd().IsSplitterTracking());

    // Less than a button height: nothing.
    Wnd().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, OutlookBarSite::PointParam(CPoint(ptDown.x, rectSplitter.top - t + 1)));
    EXPECT_EQ(2, Wnd().GetShownButtonCount());
    EXPECT_EQ(CPoint(-1, -1), site.cursorSetTo);

    // One button up: one more, and the cursor goes to the new splitter.
    Wnd().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, OutlookBarSite::PointParam(CPoint(ptDown.x, rectSplitter.top - t)));
    EXPECT_EQ(3, Wnd().GetShownButtonCount());
    CPoint ptExpected(ptDown.x, Wnd().GetSplitterRect().CenterPoint().y);
    Wnd().ClientToScreen(&ptExpected);
    EXPECT_EQ(ptExpected, site.cursorSetTo);

    // Far up: the count stops at the visible pages, the stacked buttons at
    // the most that fit.
    Wnd().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, OutlookBarSite::PointParam(CPoint(ptDown.x, -2000)));
    EXPECT_EQ(4, Wnd().GetShownButtonCount());
    int nStacked = 0;
    for (int i = 0; i < 4; ++i)
        nStacked += site.TabRect(i).IsRectEmpty() ? 0 : 1;
    EXPECT_EQ(std::min(4, Wnd().GetMostButtons()), nStacked);

    // Far down: none.
    Wnd().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, OutlookBarSite::PointParam(CPoint(ptDown.x, 3000)));
    EXPECT_EQ(0, Wnd().GetShownButtonCount());
    Wnd().SendMessage(WM_LBUTTONUP, 0, OutlookBarSite::PointParam(CPoint(ptDown.x, 3000)));
    EXPECT_FALSE(Wnd().IsSplitterTracking());
    EXPECT_NE(Wnd().m_hWnd, ::GetCapture());
}

TEST_F(OutlookWndTest, ShowMoreAndFewerStopAtTheirLimitsEvenWhenSentDirectly)
{
    Make(TRUE, 3, CRect(0, 0, 200, 600));
    ASSERT_EQ(3, Wnd().GetMostButtons());
    // All shown: no more; fewer down to none; then no fewer.
    EXPECT_EQ(3, Wnd().GetShownButtonCount());
    EXPECT_FALSE(Wnd().CanShowMoreButtons());
    Wnd().SendMessage(WM_COMMAND, ZUDP_OUTLOOK_SHOW_MORE, 0);
    EXPECT_EQ(3, Wnd().GetShownButtonCount());
    for (int nExpected = 2; nExpected >= 0; --nExpected) {
        EXPECT_TRUE(Wnd().CanShowFewerButtons());
        Wnd().SendMessage(WM_COMMAND, ZUDP_OUTLOOK_SHOW_FEWER, 0);
        EXPECT_EQ(nExpected, Wnd().GetShownButtonCount());
    }
    EXPECT_FALSE(Wnd().CanShowFewerButtons());
    Wnd().SendMessage(WM_COMMAND, ZUDP_OUTLOOK_SHOW_FEWER, 0);
    EXPECT_EQ(0, Wnd().GetShownButtonCount());  // not -1, which would show every page
    // With none stacked every page is on the toolbar.
    EXPECT_EQ(4, Wnd().GetBottomToolBar().GetCount());
    EXPECT_TRUE(Wnd().CanShowMoreButtons());
    Wnd().SendMessage(WM_COMMAND, ZUDP_OUTLOOK_SHOW_MORE, 0);
    EXPECT_EQ(1, Wnd().GetShownButtonCount());

    // A tab set change forgets the count: every page again.
    ASSERT_NE(nullptr, site.AddPage("Page 4"));
    EXPECT_EQ(4, Wnd().GetShownButtonCount());
}

TEST_F(OutlookWndTest, ABottomToolbarClickActivatesThePageAndTellsTheBar)
{
    Make(TRUE, 4, CRect(0, 0, 220, 500));
    Wnd().SetShownButtonCount(1);
    Wnd().RecalcLayout();
    CZUDPOutlookBarToolBar& bar = Wnd().GetBottomToolBar();
    ASSERT_EQ(4, bar.GetCount());
    site.Bar().activeTabChanges.clear();
    const CRect rect = bar.GetButtonAt(2)->Rect();
    ASSERT_FALSE(rect.IsRectEmpty());
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, OutlookBarSite::PointParam(rect.CenterPoint()));
    bar.SendMessage(WM_LBUTTONUP, 0, OutlookBarSite::PointParam(rect.CenterPoint()));
    EXPECT_EQ(3, Wnd().GetActiveTabIndex());
    ASSERT_EQ(1u, site.Bar().activeTabChanges.size());
    EXPECT_EQ(3, site.Bar().activeTabChanges[0]);
    CString strCaption;
    site.Bar().GetWindowText(strCaption);
    EXPECT_EQ(CString("Page 4"), strCaption);
    // The toolbar's buttons are check buttons, the active page's checked.
    bar.UpdateCmdUI(nullptr, FALSE);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bar.TabOfButton(i) == 3, (bar.GetButtonAt(i)->style & TBBS_CHECKED) != 0) << i;
}

// Pages on the bottom toolbar given icons with soft edges (the program says
// nothing of alpha): each icon's edge shows its colour half over what the
// toolbar shows behind it there, for the active page's checked button as
// for another, with none of the button face around or in the edge; so
// again after the toolbar is filled a second time.
TEST_F(OutlookWndTest, ToolbarIconsWithSoftEdgesShowBlendedOnTheButtons)
{
    constexpr COLORREF kIcon = RGB(200, 40, 40);
    Make(TRUE, 4, CRect(0, 0, 220, 500));
    Wnd().SetShownButtonCount(1);
    ASSERT_TRUE(Wnd().ActivateTab(3));
    Wnd().RecalcLayout();
    CZUDPOutlookBarToolBar& bar = Wnd().GetBottomToolBar();
    ASSERT_EQ(4, bar.GetCount());  // three pages and the chevron
    CRect rectBar;
    bar.GetClientRect(&rectBar);
    auto print = [&](trovtest::DibCanvas& canvas) {
        bar.UpdateCmdUI(nullptr, FALSE);
        bar.SendMessage(WM_PRINTCLIENT, WPARAM(canvas.Dc()), PRF_CLIENT);
    };
    // What the toolbar shows behind the images, with none.
    trovtest::DibCanvas plain(rectBar.Width(), rectBar.Height());
    print(plain);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "the first filling" : "the second filling");
        for (int iTab = 1; iTab <= 3; ++iTab)
            ASSERT_TRUE(Wnd().SetTabIconHandle(iTab, uitest::MakeSoftEdgedIcon(kIcon, 16)));
        Wnd().RecalcLayout();
        ASSERT_EQ(4, bar.GetCount());
        trovtest::DibCanvas canvas(rectBar.Width(), rectBar.Height());
        print(canvas);
        for (int iButton = 0; iButton < 3; ++iButton) {
            const bool bActive = bar.TabOfButton(iButton) == 3;
            SCOPED_TRACE(bActive ? "the active page's button" : "another page's button");
            const CRect rect = bar.GetButtonAt(iButton)->Rect();
            // The icon's opaque middle (a quarter to three quarters of it)
            // places it.
            CRect square;
            for (int y = rect.top; y < rect.bottom; ++y)
                for (int x = rect.left; x < rect.right; ++x)
                    if (trovtest::ColorNear(kIcon, canvas.Pixel(x, y), 4))
                        square.UnionRect(square, CRect(x, y, x + 1, y + 1));
            ASSERT_EQ(CSize(8, 8), square.Size()) << "the icon's middle in " << trovtest::RectText(rect);
            const CRect icon(square.TopLeft() - CSize(4, 4), CSize(16, 16));
            const int y = icon.top + 8;
            for (int x : {icon.left + 2, icon.left + 3, icon.right - 3}) {
                const COLORREF edge = uitest::SoftEdgeOver(kIcon, plain.Pixel(x, y));
                EXPECT_TRUE(trovtest::ColorNear(edge, canvas.Pixel(x, y), 6))
                    << "the icon's soft edge at " << x << "," << y << ": " << trovtest::ColorText(canvas.Pixel(x, y))
                    << ", not " << trovtest::ColorText(edge);
            }
            EXPECT_EQ(plain.Pixel(icon.left, y), canvas.Pixel(icon.left, y)) << "beside the icon";
        }
    }
}

TEST_F(OutlookWndTest, ANarrowToolbarMovesTheFirstPagesIntoTheChevronMenu)
{
    Make(TRUE, 6, CRect(0, 0, 300, 500));
    Wnd().SetShownButtonCount(0);
    Wnd().RecalcLayout();
    CZUDPOutlookBarToolBar& bar = Wnd().GetBottomToolBar();
    ASSERT_EQ(7, bar.GetCount());
    auto* pChevron = DYNAMIC_DOWNCAST(CZUDPOutlookCustomizeButton, bar.GetChevron());
    ASSERT_NE(nullptr, pChevron);
    const int nCell = 16 + 10;
    const int nChevron = std::max<int>(nCell, GetMenuGlyphSize().cx + 10);

    struct Row {
        int nWidth;
    } rows[] = {{300}, {nChevron + 2 * (nCell - 2)}, {nChevron + 1}, {nChevron / 2}, {4}};
    for (const Row& row : rows) {
        bar.SetWindowPos(nullptr, 0, 0, row.nWidth, bar.GetButtonSize().cy, SWP_NOMOVE | SWP_NOZORDER);
        bar.PositionButtons();
        const int nFitting = std::max(0, std::min(6, (row.nWidth - nChevron + 2) / (nCell - 2)));
        ASSERT_EQ(6 - nFitting, int(pChevron->hiddenButtons.GetCount())) << row.nWidth;
        // The first pages go, in order; the rest stand right to left.
        int i = 0;
        for (POSITION pos = pChevron->hiddenButtons.GetHeadPosition(); pos != nullptr; ++i) {
            CZUDPToolbarButton* pHidden = pChevron->hiddenButtons.GetNext(pos);
            EXPECT_EQ(bar.GetButtonAt(i), pHidden) << row.nWidth;
            EXPECT_TRUE(pHidden->Rect().IsRectEmpty()) << row.nWidth;
        }
        for (int k = 6 - nFitting; k < 6; ++k)
            EXPECT_FALSE(bar.GetButtonAt(k)->Rect().IsRectEmpty()) << row.nWidth << " button " << k;
    }

    // The menu: the hidden pages, a separator, the three commands.
    bar.SetWindowPos(nullptr, 0, 0, nChevron + 2 * (nCell - 2), bar.GetButtonSize().cy, SWP_NOMOVE | SWP_NOZORDER);
    bar.PositionButtons();
    const int nHidden = int(pChevron->hiddenButtons.GetCount());
    ASSERT_EQ(4, nHidden);
    CZUDPPopupMenu* pPopup = pChevron->CreatePopupMenuObject();
    ASSERT_NE(nullptr, pPopup);
    ASSERT_EQ(nHidden + 4, pPopup->CountItems());
    for (int i = 0; i < nHidden; ++i) {
        CString strLabel;
        Wnd().GetTabLabelText(i, strLabel);
        EXPECT_EQ(strLabel, pPopup->ItemAt(i)->text) << i;
    }
    EXPECT_TRUE(pPopup->ItemAt(nHidden)->IsSeparator());
    const UINT commands[] = {ZUDP_OUTLOOK_SHOW_MORE, ZUDP_OUTLOOK_SHOW_FEWER, ZUDP_OUTLOOK_OPTIONS};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(commands[i], pPopup->ItemAt(nHidden + 1 + i)->commandId) << i;
        EXPECT_FALSE(pPopup->ItemAt(nHidden + 1 + i)->text.IsEmpty()) << i;
    }
    delete pPopup;
}

TEST_F(OutlookWndTest, ScrollButtonsNarrowTheActiveButtonsAndCallTheBar)
{
    Make(FALSE, 3);
    ASSERT_TRUE(Wnd().ActivateTab(1));
    Wnd().ShowScrollButtons(TRUE, TRUE, FALSE);
    const CRect R = OutlookInner(Wnd());
    EXPECT_EQ(R.right + 1 - t, site.TabRect(1).right);
    EXPECT_EQ(R.right + 1 - t, site.TabRect(2).right);
    EXPECT_EQ(R.right + 1, site.TabRect(0).right);
    CRect rectUp;
    Wnd().GetScrollUpButton().GetWindowRect(&rectUp);
    Wnd().ScreenToClient(&rectUp);
    EXPECT_EQ(CRect(site.TabRect(1).right, site.TabRect(1).top, site.TabRect(1).right + t, site.TabRect(1).bottom),
              rectUp);
    EXPECT_FALSE(Wnd().GetScrollDownButton().IsWindowEnabled());

    Wnd().SendMessage(WM_COMMAND, MAKEWPARAM(Wnd().GetScrollUpButton().GetDlgCtrlID(), BN_CLICKED),
                      LPARAM(Wnd().GetScrollUpButton().m_hWnd));
    Wnd().SendMessage(WM_COMMAND, MAKEWPARAM(Wnd().GetScrollDownButton().GetDlgCtrlID(), BN_CLICKED),
                      LPARAM(Wnd().GetScrollDownButton().m_hWnd));
    ASSERT_EQ(2u, site.Bar().scrolls.size());
    EXPECT_FALSE(site.Bar().scrolls[0]);
    EXPECT_TRUE(site.Bar().scrolls[1]);

    // The navigation-pane look never shows them.
    Wnd().ShowScrollButtons(FALSE);
    site.Bar().SetNavigationPaneMode(TRUE);
    Wnd().ShowScrollButtons(TRUE, TRUE, TRUE);
    EXPECT_FALSE(Wnd().AreScrollButtonsShown());
    EXPECT_FALSE(OutlookBarSite::Shown(&Wnd().GetScrollUpButton()));
}

TEST_F(OutlookWndTest, TheOptionsCommandLaysThePagesOutAgainOnlyAfterOk)
{
    Make(TRUE, 3, CRect(0, 0, 200, 600));
    struct Row {
        INT_PTR nAnswer;
        bool bLaidOut;
    } rows[] = {{IDCANCEL, false}, {IDOK, true}};
    for (const Row& row : rows) {
        Wnd().ShowTabAt(1, TRUE);
        ASSERT_FALSE(site.TabRect(1).IsRectEmpty());
        int nRuns = 0;
        // The dialog hides the second page without a layout of its own.
        ScopedSeam<INT_PTR(CZUDPOutlookOptionsDlg&)> modal(g_outlookOptionsDialogModal,
                                                          [&](CZUDPOutlookOptionsDlg&) {
                                                              ++nRuns;
                                                              Wnd().ShowTabAt(1, FALSE, FALSE);
                                                              return row.nAnswer;
                                                          });
        Wnd().SendMessage(WM_COMMAND, ZUDP_OUTLOOK_OPTIONS, 0);
        EXPECT_EQ(1, nRuns);
        // GetTabRectAt answers empty for a hidden tab: look at the record.
        CRect rectStored;
        Wnd().ShowTabAt(1, TRUE, FALSE);
        Wnd().GetTabRectAt(1, rectStored);
        EXPECT_EQ(row.bLaidOut, rectStored.IsRectEmpty() == TRUE) << row.nAnswer;
    }
}

// --- painting ----------------------------------------------------------------

TEST_F(OutlookWndTest, PageButtonsPaintHotUnderTheMouseAndForTheActivePageOfTheNavigationLook)
{
    struct Row {
        BOOL bNavigationPane;
        int iHot;  // the tab under the mouse
    } rows[] = {{FALSE, 2}, {TRUE, -1}};
    for (const Row& row : rows) {
        OutlookBarSite local;
        ASSERT_TRUE(local.Make(row.bNavigationPane, 3, CRect(0, 0, 200, 500)));
        CZUDPOutlookWnd& wnd = local.Wnd();
        ASSERT_TRUE(wnd.ActivateTab(1));
        if (row.iHot >= 0) {
            const CPoint pt = local.TabRect(row.iHot).CenterPoint();
            local.cursor = pt;
            wnd.ClientToScreen(&local.cursor);
            wnd.SendMessage(WM_MOUSEMOVE, 0, OutlookBarSite::PointParam(pt));
        }
        uitest::RecordingManagerScope manager;
        trovtest::DibCanvas canvas(200, 500);
        wnd.Paint(CDC::FromHandle(canvas.Dc()));
        const std::vector<uitest::ManagerCall> fills = manager->Of("FillOutlookButton");
        ASSERT_EQ(3u, fills.size()) << row.bNavigationPane;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(local.TabRect(i), fills[size_t(i)].rect) << i;
            EXPECT_EQ(nullptr, fills[size_t(i)].element) << i;
            const bool bHot = row.bNavigationPane ? i == 1 : i == row.iHot;
            EXPECT_EQ((std::vector<int>{FALSE, bHot}), fills[size_t(i)].flags) << "look " << row.bNavigationPane << " tab " << i;
        }
        EXPECT_EQ(3, manager->Count("DrawOutlookButtonBorder"));
        // The caption and the splitter only in the navigation-pane look.
        const std::vector<uitest::ManagerCall> captions = manager->Of("FillOutlookBarCaption");
        const std::vector<uitest::ManagerCall> splitters = manager->Of("FillOutlookWndArea");
        ASSERT_EQ(row.bNavigationPane ? 1u : 0u, captions.size());
        ASSERT_EQ(row.bNavigationPane ? 1u : 0u, splitters.size());
        if (row.bNavigationPane) {
            EXPECT_EQ(wnd.GetCaptionRect(), captions[0].rect);
            EXPECT_EQ(wnd.GetSplitterRect(), splitters[0].rect);
        }
    }
}

// --- the chevron's menu through the application's loop -----------------------

#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/MenuGlobals.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"

namespace {

// The chevron's menu used with the mouse through the application's loop:
// one page stacked of four, the others on the bottom toolbar.  The menu
// stays open across idle passes with "Show More Buttons" and "Show Fewer
// Buttons" enabled as the window can; a click on "Show Fewer Buttons"
// stacks none, and the menu opened again has it disabled and "Show More
// Buttons" enabled, a click on which stacks one again.
TEST_F(OutlookWndTest, TheChevronsMenuCommandsFollowTheWindowAcrossIdlePassesAndReachIt)
{
    Make(TRUE, 4, CRect(0, 0, 220, 500));
    UseTheChevronsMenu();
}

// The same with the bar floating in a frame of its own: the menu's
// commands still reach the window and follow it, not the floating frame.
TEST_F(OutlookWndTest, TheChevronsMenuOfAFloatingBarFollowsAndReachesTheWindow)
{
    ASSERT_TRUE(site.Make(TRUE, 4, CRect(0, 0, 220, 500), ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK));
    ASSERT_TRUE(site.Bar().FloatBar(CRect(300, 40, 520, 540), ZUDP_DM_MENU, TRUE));
    ASSERT_NE(nullptr, site.Bar().GetParentMiniFrame(TRUE)) << "the bar floats";
    UseTheChevronsMenu();
}

void OutlookWndTest::UseTheChevronsMenu()
{
    Wnd().SetShownButtonCount(1);
    Wnd().RecalcLayout();
    trovtest::MenuGlobalsScope menuGlobals;
    trovtest::CScriptedApp app;
    CZUDPOutlookBarToolBar& bar = Wnd().GetBottomToolBar();
    auto postClick = [&](HWND hWnd, CPoint ptClient) {
        CPoint ptScreen = ptClient;
        ::ClientToScreen(hWnd, &ptScreen);
        site.cursor = ptScreen;
        trovtest::PostClickComingFromTheLeft(hWnd, ptClient);
    };
    auto chevron = [&]() { return DYNAMIC_DOWNCAST(CZUDPOutlookCustomizeButton, bar.GetChevron()); };
    auto menu = [&]() -> CZUDPPopupMenu* {
        CZUDPOutlookCustomizeButton* pChevron = chevron();
        CZUDPPopupMenu* pMenu = pChevron != nullptr ? pChevron->openPopup : nullptr;
        return pMenu != nullptr && ::IsWindow(pMenu->GetSafeHwnd()) ? pMenu : nullptr;
    };
    auto item = [&](UINT nID) -> CZUDPToolbarButton* {
        CZUDPPopupMenu* pMenu = menu();
        if (pMenu == nullptr)
            return nullptr;
        CZUDPPopupMenuBar* pItems = pMenu->GetMenuBar();
        for (int i = 0; i < pItems->GetCount(); ++i)
            if (pItems->GetButtonAt(i)->commandId == nID)
                return pItems->GetButtonAt(i);
        return nullptr;
    };
    auto expectEnabled = [&](UINT nID, bool bEnabled, const std::string& what) {
        CZUDPToolbarButton* pItem = item(nID);
        app.Check(pItem != nullptr, what + " is not in the menu");
        if (pItem != nullptr)
            app.Check(((pItem->style & TBBS_DISABLED) == 0) == bEnabled,
                      what + (bEnabled ? " is disabled" : " is enabled"));
    };
    auto clickItem = [&](UINT nID) {
        if (CZUDPToolbarButton* pItem = item(nID))
            postClick(menu()->GetMenuBar()->GetSafeHwnd(), pItem->Rect().CenterPoint());
    };
    auto openMenu = [&] {
        if (CZUDPOutlookCustomizeButton* pChevron = chevron())
            postClick(bar.GetSafeHwnd(), pChevron->Rect().CenterPoint());
        else
            app.Check(false, "the bottom toolbar has no chevron");
    };
    std::vector<trovtest::CScriptedApp::Step> steps = {
        openMenu,
        [&] { app.Check(menu() != nullptr, "a click on the chevron opened no menu"); },
        [&] {
            expectEnabled(ZUDP_OUTLOOK_SHOW_MORE, true, "Show More Buttons, with one of four stacked,");
            expectEnabled(ZUDP_OUTLOOK_SHOW_FEWER, true, "Show Fewer Buttons, with one stacked,");
            clickItem(ZUDP_OUTLOOK_SHOW_FEWER);
        },
        [&] {
            app.Check(menu() == nullptr, "the menu stays open after a choice");
            app.Check(Wnd().GetShownButtonCount() == 0,
                      "Show Fewer Buttons left " + std::to_string(Wnd().GetShownButtonCount()) + " stacked, not 0");
            openMenu();
        },
        [] {},
        [&] {
            expectEnabled(ZUDP_OUTLOOK_SHOW_FEWER, false, "Show Fewer Buttons, with none stacked,");
            expectEnabled(ZUDP_OUTLOOK_SHOW_MORE, true, "Show More Buttons, with none stacked,");
            clickItem(ZUDP_OUTLOOK_SHOW_MORE);
        },
        [&] {
            app.Check(Wnd().GetShownButtonCount() == 1,
                      "Show More Buttons left " + std::to_string(Wnd().GetShownButtonCount()) + " stacked, not 1");
        },
    };
    const std::vector<std::string> failures = app.RunScript(&site.Frame(), steps);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

// Twelve pages, none stacked, on a bottom toolbar narrow enough to hide
// all but one in the chevron's menu: every hidden page's row reads enabled
// while the menu stays open across idle passes, and a click on it makes
// its page active and closes the menu (the bottom toolbar, laid out
// again for the new page, closes it at once), whatever the page's place,
// also past the eighth, whose command lies beyond the window's three own
// commands and the first eight pages'.
TEST_F(OutlookWndTest, EveryPageHiddenInTheChevronsMenuIsEnabledAndAClickMakesItActive)
{
    Make(TRUE, 12, CRect(0, 0, 72, 500));
    Wnd().SetShownButtonCount(0);
    Wnd().RecalcLayout();
    CZUDPOutlookBarToolBar& bar = Wnd().GetBottomToolBar();
    auto chevron = [&]() { return DYNAMIC_DOWNCAST(CZUDPOutlookCustomizeButton, bar.GetChevron()); };
    ASSERT_NE(nullptr, chevron());
    ASSERT_GE(chevron()->hiddenButtons.GetCount(), 11) << "the bottom toolbar is too wide to hide eleven pages";
    trovtest::MenuGlobalsScope menuGlobals;
    trovtest::CScriptedApp app;
    auto postClick = [&](HWND hWnd, CPoint ptClient) {
        CPoint ptScreen = ptClient;
        ::ClientToScreen(hWnd, &ptScreen);
        site.cursor = ptScreen;
        trovtest::PostClickComingFromTheLeft(hWnd, ptClient);
    };
    auto menu = [&]() -> CZUDPPopupMenu* {
        CZUDPOutlookCustomizeButton* pChevron = chevron();
        CZUDPPopupMenu* pMenu = pChevron != nullptr ? pChevron->openPopup : nullptr;
        return pMenu != nullptr && ::IsWindow(pMenu->GetSafeHwnd()) ? pMenu : nullptr;
    };
    auto row = [&](UINT nID) -> CZUDPToolbarButton* {
        CZUDPPopupMenuBar* pItems = menu() != nullptr ? menu()->GetMenuBar() : nullptr;
        for (int i = 0; pItems != nullptr && i < pItems->GetCount(); ++i)
            if (pItems->GetButtonAt(i)->commandId == nID)
                return pItems->GetButtonAt(i);
        return nullptr;
    };

    const struct {
        const char* name;
        int iPage;  // the tab, and its place on the bottom toolbar
    } rows[] = {
        {"the first page", 0},
        {"the eighth page, the last command of the window's range", 7},
        {"the ninth page, the first command past it", 8},
        {"the eleventh page", 10},
    };
    std::deque<std::string> names;
    std::vector<trovtest::CScriptedApp::NamedStep> table;
    for (const auto& r : rows) {
        const UINT nID = ZUDP_OUTLOOK_FIRST_PAGE_COMMAND + UINT(r.iPage);
        const int iPage = r.iPage;
        auto step = [&](const std::string& what, trovtest::CScriptedApp::Step run) {
            names.push_back(std::string(r.name) + ": " + what);
            table.push_back({names.back().c_str(), std::move(run)});
        };
        step("the chevron clicked", [&, iPage] {
            // Another page than the row's is active.
            Wnd().ActivateTab(iPage == 0 ? 1 : 0);
            if (CZUDPOutlookCustomizeButton* pChevron = chevron())
                postClick(bar.GetSafeHwnd(), pChevron->Rect().CenterPoint());
        });
        step("the menu open through an idle pass", [&] { app.Check(menu() != nullptr, "the chevron opened no menu"); });
        step("its row clicked after another idle pass", [&, nID] {
            CZUDPToolbarButton* pRow = row(nID);
            app.Check(pRow != nullptr, "the menu has no row of the page");
            if (pRow == nullptr)
                return;
            app.Check((pRow->style & TBBS_DISABLED) == 0, "the page's row reads disabled");
            postClick(menu()->GetMenuBar()->GetSafeHwnd(), pRow->Rect().CenterPoint());
        });
        step("the click answered", [&, iPage] {
            app.Check(Wnd().GetActiveTabIndex() == iPage, "the click made page " +
                                                               std::to_string(Wnd().GetActiveTabIndex()) +
                                                               " active, not " + std::to_string(iPage));
            app.Check(menu() == nullptr, "the menu stayed open");
            // A menu a failure left open goes, for the rows after.
            if (CZUDPPopupMenu* pMenu = menu())
                pMenu->SendMessage(WM_CLOSE);
        });
    }
    const std::vector<std::string> failures = app.RunTable(&site.Frame(), table);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

// The page buttons and the splitter of the navigation look used with the
// mouse through the application's loop: a click on the third page's button
// activates that page; the splitter pressed and dragged up by two button
// heights stacks two more buttons.
TEST_F(OutlookWndTest, PageButtonsAndTheSplitterByTheMouse)
{
    Make(TRUE, 4, CRect(0, 0, 220, 500));
    Wnd().SetShownButtonCount(4);
    Wnd().RecalcLayout();
    trovtest::MenuGlobalsScope menuGlobals;
    trovtest::CScriptedApp app;
    auto post = [&](UINT message, WPARAM wKeys, CPoint ptClient) {
        CPoint ptScreen = ptClient;
        Wnd().ClientToScreen(&ptScreen);
        site.cursor = ptScreen;
        ::PostMessageA(Wnd().GetSafeHwnd(), message, wKeys, MAKELPARAM(ptClient.x, ptClient.y));
    };
    CPoint ptSplitter;
    std::vector<trovtest::CScriptedApp::Step> steps = {
        [&] {
            const CPoint pt = site.TabRect(2).CenterPoint();
            post(WM_MOUSEMOVE, 0, CPoint(pt.x - 2, pt.y));
            post(WM_MOUSEMOVE, 0, pt);
            post(WM_LBUTTONDOWN, MK_LBUTTON, pt);
            post(WM_LBUTTONUP, 0, pt);
        },
        [&] {
            app.Check(Wnd().GetActiveTabIndex() == 2,
                      "a click on Page 3's button made page " + std::to_string(Wnd().GetActiveTabIndex()) + " active");
            Wnd().SetShownButtonCount(1);
            Wnd().RecalcLayout();
            ptSplitter = Wnd().GetSplitterRect().CenterPoint();
            post(WM_MOUSEMOVE, 0, ptSplitter);
            post(WM_LBUTTONDOWN, MK_LBUTTON, ptSplitter);
        },
        [&] {
            app.Check(Wnd().IsSplitterTracking(), "a press on the splitter does not drag it");
            post(WM_MOUSEMOVE, MK_LBUTTON, CPoint(ptSplitter.x, Wnd().GetSplitterRect().top - 2 * t));
        },
        [&] {
            // The window moved the cursor onto the new splitter; the
            // release comes there.
            post(WM_LBUTTONUP, 0, Wnd().GetSplitterRect().CenterPoint());
        },
        [&] {
            app.Check(Wnd().GetShownButtonCount() == 3, "a drag up by two buttons left " +
                                                            std::to_string(Wnd().GetShownButtonCount()) +
                                                            " stacked, not 3");
            app.Check(!Wnd().IsSplitterTracking() && ::GetCapture() != Wnd().GetSafeHwnd(),
                      "the splitter is still dragged after the release");
        },
    };
    const std::vector<std::string> failures = app.RunScript(&site.Frame(), steps);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

} // namespace

#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/ribbon/ZUDPOutlookOptionsDlg.h"

namespace {

// The navigation pane options used as a person uses them, through the
// dialog's own modal loop: "Navigation Pane Options..." chosen from the
// chevron's menu opens the dialog; a double click on the second page's
// item unchecks it, a click on "Move Up" moves it to the top, and a click
// on OK hides that page and makes it the first.
TEST_F(OutlookWndTest, TheOptionsChosenFromTheChevronsMenuReorderAndHidePagesByTheDialogsOwnLoop)
{
    Make(TRUE, 4, CRect(0, 0, 220, 500));
    Wnd().SetShownButtonCount(1);
    Wnd().RecalcLayout();
    trovtest::MenuGlobalsScope menuGlobals;
    trovtest::CScriptedApp app;
    CZUDPOutlookBarToolBar& bar = Wnd().GetBottomToolBar();
    auto postClick = [&](HWND hWnd, CPoint ptClient) {
        CPoint ptScreen = ptClient;
        ::ClientToScreen(hWnd, &ptScreen);
        site.cursor = ptScreen;
        trovtest::PostClickComingFromTheLeft(hWnd, ptClient);
    };
    auto dialog = []() -> HWND {
        HWND hFound = nullptr;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND hWnd, LPARAM lParam) -> BOOL {
                if (DYNAMIC_DOWNCAST(CZUDPOutlookOptionsDlg, CWnd::FromHandlePermanent(hWnd)) != nullptr &&
                    ::IsWindowVisible(hWnd)) {
                    *reinterpret_cast<HWND*>(lParam) = hWnd;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&hFound));
        return hFound;
    };
    auto labels = [&] {
        std::string text;
        for (int i = 0; i < Wnd().GetTabCount(); ++i) {
            CString label;
            Wnd().GetTabLabelText(i, label);
            text += std::string(" ") + (LPCTSTR)label + (Wnd().IsTabVisible(i) ? "" : "(hidden)");
        }
        return text;
    };
    auto clickControl = [&](int nID) {
        HWND hItem = ::GetDlgItem(dialog(), nID);
        RECT rect = {};
        ::GetClientRect(hItem, &rect);
        postClick(hItem, CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    };
    const std::string before = labels();
    std::vector<trovtest::CScriptedApp::Step> steps = {
        [&] {
            CZUDPOutlookCustomizeButton* pChevron = DYNAMIC_DOWNCAST(CZUDPOutlookCustomizeButton, bar.GetChevron());
            app.Check(pChevron != nullptr, "the bottom toolbar has no chevron");
            if (pChevron != nullptr)
                postClick(bar.GetSafeHwnd(), pChevron->Rect().CenterPoint());
        },
        [&] {
            CZUDPOutlookCustomizeButton* pChevron = DYNAMIC_DOWNCAST(CZUDPOutlookCustomizeButton, bar.GetChevron());
            CZUDPPopupMenu* pMenu = pChevron != nullptr ? pChevron->openPopup : nullptr;
            app.Check(pMenu != nullptr && ::IsWindow(pMenu->GetSafeHwnd()), "a click on the chevron opened no menu");
            if (pMenu == nullptr || !::IsWindow(pMenu->GetSafeHwnd()))
                return;
            CZUDPPopupMenuBar* pItems = pMenu->GetMenuBar();
            for (int i = 0; i < pItems->GetCount(); ++i)
                if (pItems->GetButtonAt(i)->commandId == ZUDP_OUTLOOK_OPTIONS)
                    postClick(pItems->GetSafeHwnd(), pItems->GetButtonAt(i)->Rect().CenterPoint());
            app.NextWhen("the options dialog", [&] { return dialog() != nullptr; });
        },
        // A double click on the second item.
        [&] {
            HWND hList = ::GetDlgItem(dialog(), int(CZUDPOutlookOptionsDlg::kListId));
            RECT rect = {};
            ::SendMessageA(hList, LB_GETITEMRECT, 1, LPARAM(&rect));
            const CPoint pt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
            postClick(hList, pt);
            ::PostMessageA(hList, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
            ::PostMessageA(hList, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
            app.NextWhen("the second item unchecked", [&] {
                HWND hL = ::GetDlgItem(dialog(), int(CZUDPOutlookOptionsDlg::kListId));
                auto* pList = DYNAMIC_DOWNCAST(CCheckListBox, CWnd::FromHandlePermanent(hL));
                return pList != nullptr && pList->GetCheck(1) == BST_UNCHECKED;
            });
        },
        [&] {
            clickControl(int(CZUDPOutlookOptionsDlg::kMoveUpId));
            app.NextWhen("the item moved up", [&] {
                HWND hL = ::GetDlgItem(dialog(), int(CZUDPOutlookOptionsDlg::kListId));
                return ::SendMessageA(hL, LB_GETCURSEL, 0, 0) == 0;
            });
        },
        [&] {
            clickControl(IDOK);
            app.NextWhen("the dialog's end", [&] { return dialog() == nullptr; });
        },
        [&] {
            app.Check(labels() == " Page 2(hidden) Page 1 Page 3 Page 4",
                      "the pages read" + labels() + " after OK, and" + before + " before");
        },
    };
    const std::vector<std::string> failures = app.RunScript(&site.Frame(), steps);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

} // namespace
