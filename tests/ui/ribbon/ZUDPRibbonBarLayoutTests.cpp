// The ribbon bar in a real frame: where its tabs and the active category go
// at several widths, the minimized bar, the mouse by messages (tabs,
// buttons, the scroll buttons' auto-repeat) and the references the bar
// drops when a category or a panel goes while it holds them.
#include "framework/Seam.h"
#include "framework/win/FrameworkSeams.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/ui/ribbon/RibbonButtonTestSupport.h"
#include "tests/ui/ribbon/RibbonPanelTestSupport.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPToolTipCtrl.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using ribbontest::CPanelTestButton;

constexpr UINT kLayoutFirstCommand = 0x8400;
constexpr int kLayoutPanels = 4;
constexpr int kLayoutButtons = 3;

LPARAM PointParam(CPoint pt) { return MAKELPARAM(pt.x, pt.y); }

class RibbonBarLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(m_frame.CreateEx(0, AfxRegisterWndClass(0), "ribbon layout", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                     40, 40, 900, 500, nullptr, nullptr));
        const char* names[] = {"Home and Page Layout", "Insert Many Things", "View and Review"};
        for (int c = 0; c < 3; ++c) {
            auto* pCategory = new CZUDPRibbonCategory(&m_ribbon, names[c], 0, 0);
            for (int p = 0; p < kLayoutPanels; ++p) {
                CZUDPRibbonPanel* pPanel = pCategory->AddPanel("Panel");
                for (int b = 0; b < kLayoutButtons; ++b) {
                    auto* pButton = new CPanelTestButton(kLayoutFirstCommand + UINT(c * 100 + p * 10 + b), "Button");
                    pPanel->Add(pButton);
                }
            }
            m_ribbon.AddCategory(pCategory);
        }
        ASSERT_TRUE(m_ribbon.Create(&m_frame));
        m_ribbon.SetActiveCategory(m_ribbon.GetCategory(0));
        SizeFrame(900);
    }
    void TearDown() override
    {
        if (::IsWindow(m_frame.m_hWnd))
            m_frame.DestroyWindow();
    }

    void SizeFrame(int cx)
    {
        m_frame.SetWindowPos(nullptr, 0, 0, cx, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_frame.RecalcLayout();
        trovtest::PumpPending();
        m_ribbon.UpdateWindow();
    }
    CRect BarClient()
    {
        CRect rect;
        m_ribbon.GetClientRect(&rect);
        return rect;
    }
    CZUDPRibbonCategory* Category(int i) { return m_ribbon.GetCategory(i); }
    CPanelTestButton* Button(int c, int p, int b)
    {
        return static_cast<CPanelTestButton*>(Category(c)->GetPanel(p)->GetElement(b));
    }
    void Send(UINT msg, CPoint pt, WPARAM wParam = 0) { m_ribbon.SendMessage(msg, wParam, PointParam(pt)); }
    void Click(CPoint pt)
    {
        Send(WM_MOUSEMOVE, pt);
        Send(WM_LBUTTONDOWN, pt, MK_LBUTTON);
        Send(WM_LBUTTONUP, pt);
    }

    CZUDPFrameWnd m_frame;
    CZUDPRibbonBar m_ribbon;
};

TEST_F(RibbonBarLayoutTest, CreationDocksTheBarAcrossTheFramesTopUnderItsControlId)
{
    EXPECT_EQ(int(CZUDPRibbonBar::kRibbonBarId), m_ribbon.GetDlgCtrlID());
    EXPECT_EQ(&m_ribbon, m_frame.GetDlgItem(0xE806));
    EXPECT_EQ(&m_ribbon, m_frame.GetRibbonBar());
    CRect rectFrame;
    m_frame.GetClientRect(&rectFrame);
    CRect rectBar;
    m_ribbon.GetWindowRect(&rectBar);
    m_frame.ScreenToClient(&rectBar);
    EXPECT_EQ(0, rectBar.top);
    EXPECT_EQ(rectFrame.left, rectBar.left);
    EXPECT_EQ(rectFrame.right, rectBar.right);
    EXPECT_EQ(m_ribbon.CalcFixedLayout(FALSE, TRUE).cy, rectBar.Height());
    // The bar has its tooltip window, owned by the bar.
    EXPECT_TRUE(::IsWindow(m_ribbon.m_hWndToolTip));
}

TEST_F(RibbonBarLayoutTest, TabsAndTheCategoryAreaAtWidths)
{
    struct Case {
        int width;
        bool tabsAtNaturalWidth;  // every tab as wide as its name asks
        bool reduced;             // some panel of the active category is smaller than its widest
    };
        // A frame narrower than 300 hides the bar: 320 is the narrowest shown.
    const Case cases[] = {{900, true, false}, {520, true, true}, {320, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        SizeFrame(c.width);
        const CRect client = BarClient();
        ASSERT_EQ(c.width, client.Width());
        const int nTabs = m_ribbon.GetTabsHeight();
        ASSERT_GT(nTabs, 0);

        CClientDC dc(&m_ribbon);
        CFont* pOld = dc.SelectObject(&g_uiEnvironment.m_fontRegular);
        int nPrevRight = client.left;
        bool allNatural = true;
        for (int i = 0; i < 3; ++i) {
            const CRect tab = Category(i)->GetTabRect();
            ASSERT_FALSE(tab.IsRectEmpty()) << i;
            EXPECT_EQ(client.top, tab.top);
            EXPECT_EQ(client.top + nTabs, tab.bottom);
            EXPECT_GE(tab.left, nPrevRight) << "tabs overlap";
            EXPECT_LE(tab.right, client.right);
            EXPECT_GE(tab.Width(), int(CZUDPRibbonBar::kMinTabWidth));
            const int nNatural = dc.GetTextExtent(Category(i)->GetName()).cx + 2 * CZUDPRibbonBar::kTabHorzPadding;
            if (tab.Width() != nNatural)
                allNatural = false;
            EXPECT_LE(tab.Width(), nNatural);
            nPrevRight = tab.right;
        }
        dc.SelectObject(pOld);
        EXPECT_EQ(c.tabsAtNaturalWidth, allNatural);

        // The active category has the area under the tabs, the others none.
        const CRect area(client.left, client.top + nTabs, client.right, client.bottom);
        EXPECT_EQ(area, m_ribbon.GetCategoryArea());
        EXPECT_EQ(area, Category(0)->GetRect());
        EXPECT_TRUE(Category(1)->GetRect().IsRectEmpty());
        EXPECT_TRUE(Category(2)->GetRect().IsRectEmpty());
        bool reduced = false;
        for (int p = 0; p < kLayoutPanels; ++p) {
            CZUDPRibbonPanel* pPanel = Category(0)->GetPanel(p);
            if (pPanel->m_nSizeIndex > 0 || pPanel->IsCollapsed())
                reduced = true;
            if (!pPanel->m_rect.IsRectEmpty()) {
                EXPECT_GE(pPanel->m_rect.top, area.top);
                EXPECT_LE(pPanel->m_rect.bottom, area.bottom);
            }
        }
        EXPECT_EQ(c.reduced, reduced);
    }
}

TEST_F(RibbonBarLayoutTest, MinimizedBarIsTheTabRowAndGivesTheCategoryNoRoom)
{
    const int nFull = BarClient().Height();
    m_ribbon.ToggleMinimizedState();
    m_frame.RecalcLayout();
    trovtest::PumpPending();
    const int nTabs = m_ribbon.GetTabsHeight();
    EXPECT_EQ(nTabs, BarClient().Height());
    EXPECT_LT(nTabs, nFull);
    EXPECT_TRUE(m_ribbon.GetCategoryArea().IsRectEmpty());
    for (int p = 0; p < kLayoutPanels; ++p)
        EXPECT_TRUE(Category(0)->GetPanel(p)->m_rect.IsRectEmpty()) << p;
    // Tabs stay where they were.
    EXPECT_FALSE(Category(2)->GetTabRect().IsRectEmpty());

    m_ribbon.ToggleMinimizedState();
    m_frame.RecalcLayout();
    trovtest::PumpPending();
    EXPECT_EQ(nFull, BarClient().Height());
    EXPECT_FALSE(Category(0)->GetPanel(0)->m_rect.IsRectEmpty());
}

TEST_F(RibbonBarLayoutTest, HiddenForASmallFrameTheBarTakesNoHeight)
{
    m_ribbon.UpdateVisibilityForFrameSize(299, 600);
    trovtest::PumpPending();  // the posted re-layout
    EXPECT_EQ(0, m_ribbon.CalcFixedLayout(FALSE, TRUE).cy);
    EXPECT_EQ(0, BarClient().Height());
    m_ribbon.UpdateVisibilityForFrameSize(900, 600);
    trovtest::PumpPending();
    EXPECT_GT(BarClient().Height(), m_ribbon.GetTabsHeight());
    EXPECT_FALSE(Category(0)->GetPanel(0)->m_rect.IsRectEmpty());
}

TEST_F(RibbonBarLayoutTest, MouseHighlightsAndActivatesTabsAndClicksButtons)
{
    const CPoint ptTab = Category(2)->GetTabRect().CenterPoint();
    Send(WM_MOUSEMOVE, ptTab);
    EXPECT_EQ(&Category(2)->GetTab(), m_ribbon.GetHighlightedElement());
    EXPECT_TRUE(Category(2)->GetTab().IsHighlighted());
    Send(WM_LBUTTONDOWN, ptTab, MK_LBUTTON);
    Send(WM_LBUTTONUP, ptTab);
    EXPECT_EQ(Category(2), m_ribbon.GetActiveCategory());
    EXPECT_FALSE(Category(0)->GetRect().IsRectEmpty() && Category(2)->GetRect().IsRectEmpty());
    m_ribbon.UpdateWindow();
    EXPECT_FALSE(Category(2)->GetRect().IsRectEmpty());
    EXPECT_TRUE(Category(0)->GetRect().IsRectEmpty());

    // Leaving the tab for a button of the new category moves the highlight.
    CPanelTestButton* pButton = Button(2, 1, 0);
    ASSERT_FALSE(pButton->m_rect.IsRectEmpty());
    Click(pButton->m_rect.CenterPoint());
    EXPECT_FALSE(Category(2)->GetTab().IsHighlighted());
    EXPECT_EQ(1, pButton->m_clicks);
    EXPECT_EQ(nullptr, m_ribbon.GetPressedElement());
    EXPECT_NE(::GetCapture(), m_ribbon.m_hWnd);

    // The tooltip asks the bar for the text of the element under the mouse.
    pButton->SetToolTipText("Button tip");
    Send(WM_MOUSEMOVE, pButton->m_rect.CenterPoint());
    NMTTDISPINFOA info = {};
    info.hdr.hwndFrom = m_ribbon.m_hWndToolTip;
    info.hdr.code = TTN_GETDISPINFOA;
    m_ribbon.SendMessage(WM_NOTIFY, 0, LPARAM(&info));
    ASSERT_NE(nullptr, info.lpszText);
    EXPECT_STREQ("Button tip", info.lpszText);

    // Leaving the bar lets go of every highlight.
    m_ribbon.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(nullptr, m_ribbon.GetHighlightedElement());
    EXPECT_FALSE(pButton->IsHighlighted());
}

TEST_F(RibbonBarLayoutTest, HeldScrollButtonRepeatsOnTimerOneWhileUnderTheMouse)
{
    // Even collapsed, these panels do not fit in 320 pixels.
    for (int p = 0; p < 6; ++p)
        Category(0)->AddPanel("More")->Add(new CPanelTestButton(0, "More"));
    SizeFrame(320);
    CZUDPRibbonCategoryScroll& right = Category(0)->m_ScrollRight;
    ASSERT_FALSE(right.m_rect.IsRectEmpty());
    const CPoint pt = right.m_rect.CenterPoint();
    CPoint ptScreen = pt;
    m_ribbon.ClientToScreen(&ptScreen);
    ScopedSeam<BOOL(POINT*)> cursor{g_frameworkSeams.cursorPos, [&](POINT* p) {
                                        *p = ptScreen;
                                        return TRUE;
                                    }};
    std::vector<UINT_PTR> started;
    ScopedSeam<UINT_PTR(HWND, UINT_PTR, UINT, TIMERPROC)> timers{
        g_frameworkSeams.setTimer, [&](HWND, UINT_PTR id, UINT, TIMERPROC) {
            started.push_back(id);
            return id;
        }};

    Send(WM_MOUSEMOVE, pt);
    Send(WM_LBUTTONDOWN, pt, MK_LBUTTON);
    const int nAfterPress = Category(0)->GetScrollOffset();
    EXPECT_GT(nAfterPress, 0);
    EXPECT_EQ(std::vector<UINT_PTR>{CZUDPRibbonBar::kAutoCommandTimer}, started);
    EXPECT_TRUE(m_ribbon.m_bAutoCommandTimer);

    m_ribbon.SendMessage(WM_TIMER, CZUDPRibbonBar::kAutoCommandTimer);
    EXPECT_GT(Category(0)->GetScrollOffset(), nAfterPress);

    // Away from the button the timer ticks without scrolling.
    const int nHeld = Category(0)->GetScrollOffset();
    ptScreen = CPoint(-500, -500);
    m_ribbon.SendMessage(WM_TIMER, CZUDPRibbonBar::kAutoCommandTimer);
    EXPECT_EQ(nHeld, Category(0)->GetScrollOffset());

    Send(WM_LBUTTONUP, pt);
    EXPECT_FALSE(m_ribbon.m_bAutoCommandTimer);
    EXPECT_EQ(nullptr, m_ribbon.GetPressedElement());
}

// A category or panel that goes while the bar holds one of its elements as
// pressed, highlighted or focused: the bar forgets it, and painting and
// clicking afterwards touch nothing freed.
struct RemovalCase {
    const char* what;
    bool removeCategory;  // else the panel
    bool pressed;         // else only highlighted
};

class RibbonBarRemovalTest : public RibbonBarLayoutTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RibbonBarRemovalTest, ClearsTheBarsReferencesToWhatGoes)
{
    const RemovalCase& c = GetParam();
    CPanelTestButton* pButton = Button(0, 1, 1);
    const CPoint pt = pButton->m_rect.CenterPoint();
    Send(WM_MOUSEMOVE, pt);
    ASSERT_EQ(pButton, m_ribbon.GetHighlightedElement());
    if (c.pressed) {
        Send(WM_LBUTTONDOWN, pt, MK_LBUTTON);
        ASSERT_EQ(pButton, m_ribbon.GetPressedElement());
    }
    pButton->m_bIsFocused = TRUE;
    ASSERT_EQ(pButton, m_ribbon.GetFocusedElement());

    if (c.removeCategory)
        ASSERT_TRUE(m_ribbon.RemoveCategory(0));
    else
        ASSERT_TRUE(Category(0)->RemovePanel(1));
    EXPECT_FALSE(CPanelTestButton::IsLive(pButton));
    EXPECT_EQ(nullptr, m_ribbon.GetPressedElement());
    EXPECT_EQ(nullptr, m_ribbon.GetHighlightedElement());
    EXPECT_EQ(nullptr, m_ribbon.GetFocusedElement());
    if (CZUDPToolTipCtrl* pToolTip = m_ribbon.GetToolTip()) {
        EXPECT_EQ(nullptr, pToolTip->GetHotRibbonButton());
    }

    // Repaint, move, release and click where the element was.
    if (c.removeCategory)
        m_ribbon.SetActiveCategory(m_ribbon.GetCategory(0));
    m_ribbon.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Send(WM_MOUSEMOVE, pt);
    Send(WM_LBUTTONUP, pt);
    Click(pt);
    m_ribbon.SendMessage(WM_TIMER, CZUDPRibbonBar::kAutoCommandTimer);
    EXPECT_FALSE(m_ribbon.m_bAutoCommandTimer);
}

INSTANTIATE_TEST_SUITE_P(HeldElements, RibbonBarRemovalTest,
                         ::testing::Values(RemovalCase{"panel_highlighted", false, false},
                                           RemovalCase{"panel_pressed", false, true},
                                           RemovalCase{"category_highlighted", true, false},
                                           RemovalCase{"category_pressed", true, true}),
                         [](const ::testing::TestParamInfo<RemovalCase>& info) { return info.param.what; });

} // namespace

// Asking the bar its height (which the frame does around every layout)
// measures every element at its largest size, which sets a button's
// margins for that size: a button placed small with its text keeps the
// small layout's margins, so that its text is drawn whole where the
// layout made room for it (it was cut with an ellipsis).
TEST(RibbonBarMeasureTest, AskingTheHeightLeavesPlacedButtonsAsTheyWere)
{
    trovtest::InitFrameworkForTests();
    // Declared before the ribbon: deleted after it, and after its window.
    std::unique_ptr<CZUDPFrameWnd> pFrame(new CZUDPFrameWnd);
    ASSERT_TRUE(pFrame->CreateEx(0, AfxRegisterWndClass(0), "narrow", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20,
                                 320, 320, nullptr, nullptr));
    CZUDPRibbonBar ribbon;
    auto* pCategory = new CZUDPRibbonCategory(&ribbon, "Home", 0, 0);
    ribbontest::FillStrip(pCategory->GetImages(FALSE), 16, 4);
    ribbontest::FillStrip(pCategory->GetImages(TRUE), 32, 4);
    const char* const texts[] = {"Paste", "Connect", "Restart", "Settings", "Backup", "Grid"};
    UINT nID = 0x9300;
    for (int p = 0; p < 4; ++p) {
        CZUDPRibbonPanel* pPanel = pCategory->AddPanel("Panel");
        for (int b = 0; b < 3; ++b, ++nID)
            pPanel->Add(new CZUDPRibbonButton(nID, texts[nID % 6], int(nID % 4), int(nID % 4)));
    }
    ribbon.AddCategory(pCategory);
    ASSERT_TRUE(ribbon.Create(pFrame.get()));
    ribbon.SetActiveCategory(pCategory);
    pFrame->RecalcLayout();
    ribbon.CalcFixedLayout(TRUE, TRUE);

    int nPlacedSmall = 0;
    for (int p = 0; p < pCategory->GetPanelCount(); ++p) {
        for (int b = 0; b < pCategory->GetPanel(p)->GetElementCount(); ++b) {
            auto* pButton = DYNAMIC_DOWNCAST(CZUDPRibbonButton, pCategory->GetPanel(p)->GetElement(b));
            if (pButton == nullptr || pButton->m_rect.IsRectEmpty() || pButton->IsLargeForm())
                continue;
            ++nPlacedSmall;
            EXPECT_EQ(CSize(3, 3), pButton->GetMargin()) << (LPCTSTR)pButton->GetText();
        }
    }
    EXPECT_NE(0, nPlacedSmall) << "the narrow bar places some buttons small";
    pFrame->DestroyWindow();
}

namespace {

// A creation hook of this thread that refuses every window of the ribbon's
// class, as the system refuses a window without giving a reason (under Wine
// also every window of a program that could load no graphics driver, as
// one that starts while its desktop's explorer is not ready).
LRESULT CALLBACK RefuseRibbonWindows(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        char name[64] = {};
        ::GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof(name));
        if (std::strncmp(name, "ZUDPRibbonBar:", 14) == 0)
            return 1;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

// A ribbon whose window the system refuses answers FALSE and leaves the
// system's answer as the last error (none), not "no such class" for the
// class its Create has just registered (the class was unregistered behind
// the library's back before, so that this Create registers it anew).  The
// next Create registers it again if needed and makes the bar.
TEST(RibbonBarCreateTest, ARefusedWindowIsNotReportedAsAMissingClass)
{
    trovtest::InitFrameworkForTests();
    std::unique_ptr<CZUDPFrameWnd> pFrame(new CZUDPFrameWnd);
    ASSERT_TRUE(pFrame->CreateEx(0, AfxRegisterWndClass(0), "refused ribbon", WS_POPUP | WS_CLIPCHILDREN, 20, 20,
                                 400, 300, nullptr, nullptr));
    CZUDPRibbonBar ribbon;
    ribbon.AddCategory(new CZUDPRibbonCategory(&ribbon, "Home", 0, 0));
    const CString strClass = g_uiEnvironment.RegisterWindowClass("ZUDPRibbonBar");
    ASSERT_TRUE(::UnregisterClassA(strClass, AfxGetInstanceHandle())) << "no ribbon window is left";

    HHOOK hHook = ::SetWindowsHookExA(WH_CBT, &RefuseRibbonWindows, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hHook);
    ::SetLastError(ERROR_FILE_NOT_FOUND);
    const BOOL bRefused = !ribbon.Create(pFrame.get());
    const DWORD dwError = ::GetLastError();
    ::UnhookWindowsHookEx(hHook);
    EXPECT_TRUE(bRefused);
    EXPECT_EQ(0u, dwError) << "ERROR_CLASS_DOES_NOT_EXIST is 1411";
    EXPECT_EQ(nullptr, ribbon.m_hWnd);

    ASSERT_TRUE(ribbon.Create(pFrame.get()));
    EXPECT_EQ(pFrame->m_hWnd, ::GetParent(ribbon.m_hWnd));
    pFrame->DestroyWindow();
}
