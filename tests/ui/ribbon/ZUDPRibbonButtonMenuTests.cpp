// The ribbon button on a ribbon bar in a frame: pressing and releasing on
// its parts, its menu-handle drop-down and how it closes, key tips, the
// window list of an MDI frame, accessibility records and what it asks
// the visual manager to draw.
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ui/RecordingVisualManager.h"
#include "tests/ui/ribbon/RibbonButtonTestSupport.h"
#include "tests/ui/ribbon/RibbonTestFixture.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPWnd.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using ribbontest::CPanelPopup;
using ribbontest::FillStrip;
using ribbontest::RibbonTest;
using ribbontest::Surface;

namespace {

// The fixture's ribbon with image strips in its category, and buttons on
// the ribbon bar itself.
class RibbonButtonMenuTest : public RibbonTest {
protected:
    void SetUp() override
    {
        RibbonTest::SetUp();
        FillStrip(m_category.m_smallImages, 16, 4);
        FillStrip(m_category.m_largeImages, 32, 4);
    }
    // A button of the category shown on the ribbon bar, laid out at rect.
    std::unique_ptr<CZUDPRibbonButton> OnBar(UINT nID, const char* text, int nSmall, int nLarge, HMENU hMenu,
                                             const CRect& rect)
    {
        auto pButton = std::make_unique<CZUDPRibbonButton>(nID, text, nSmall, nLarge);
        pButton->SetParentCategory(&m_category);
        pButton->SetParentWnd(&m_ribbon);
        if (hMenu != nullptr)
            pButton->SetMenu(hMenu, TRUE);
        pButton->SetRect(rect);
        Surface surface(10, 10);
        pButton->OnCalcTextSize(&surface.Dc());
        pButton->OnAfterChangeRect(&surface.Dc());
        return pButton;
    }
    static HMENU Menu()
    {
        HMENU hMenu = ::CreatePopupMenu();
        ::AppendMenuA(hMenu, MF_STRING, 7001, "First");
        ::AppendMenuA(hMenu, MF_STRING, 7002, "Second");
        return hMenu;
    }
    int Commands(UINT nID) const
    {
        int n = 0;
        for (const ribbontest::Received& r : m_frame.received)
            n += r.message == WM_COMMAND && LOWORD(r.wParam) == nID ? 1 : 0;
        return n;
    }
};

// ---------------------------------------------------------------------------
// Mouse and the drop-down

TEST_F(RibbonButtonMenuTest, LargeSplitButtonOpensBelowItsImageAndRunsItsCommandAbove)
{
    auto pButton = OnBar(500, "Paste", 0, 0, Menu(), CRect(10, 10, 60, 80));
    ASSERT_TRUE(pButton->IsLargeForm());
    ASSERT_TRUE(pButton->m_bMenuOnBottom);
    const CPoint above(35, 20);
    const CPoint below(35, pButton->m_rectMenu.top + 2);

    // A press above the image line opens nothing; the release runs the
    // command.
    pButton->m_bIsPressed = TRUE;
    pButton->m_bIsHighlighted = TRUE;
    pButton->OnLButtonDown(above);
    EXPECT_FALSE(pButton->IsDroppedDown());
    pButton->OnLButtonUp(above);
    EXPECT_EQ(1, Commands(500));
    EXPECT_EQ(0, m_frame.Count(ZUDM_ON_BEFORE_SHOW_RIBBON_ITEM_MENU));

    // A press below opens the menu, once announced.
    pButton->OnLButtonDown(below);
    ASSERT_TRUE(pButton->IsDroppedDown());
    CZUDPPopupMenu* pPopup = pButton->GetDroppedDownMenu();
    ASSERT_TRUE(IsLiveWindow(pPopup));
    m_opened.push_back(pPopup->GetSafeHwnd());
    EXPECT_EQ(1, m_frame.Count(ZUDM_ON_BEFORE_SHOW_RIBBON_ITEM_MENU));
    EXPECT_EQ(LPARAM(pButton.get()), m_frame.Last(ZUDM_ON_BEFORE_SHOW_RIBBON_ITEM_MENU)->lParam);
    // Opened at the button's bottom left on the screen.
    CRect rectScreen = pButton->GetRect();
    m_ribbon.ClientToScreen(&rectScreen);
    CRect rectPopup;
    pPopup->GetWindowRect(&rectPopup);
    EXPECT_EQ(rectScreen.left, rectPopup.left);
    EXPECT_EQ(rectScreen.bottom, rectPopup.top);
    // The release on the menu part while it is open runs nothing.
    pButton->OnLButtonUp(below);
    EXPECT_EQ(1, Commands(500));
}

TEST_F(RibbonButtonMenuTest, ADisabledMenuOnlyButtonIsDrawnEnabledButNeverOpens)
{
    auto pButton = OnBar(0, "Options", 1, -1, Menu(), CRect(10, 10, 90, 32));
    pButton->m_bIsDisabled = TRUE;
    pButton->OnLButtonDown(CPoint(20, 20));
    EXPECT_FALSE(pButton->IsDroppedDown());
    EXPECT_EQ(0, m_frame.Count(ZUDM_ON_BEFORE_SHOW_RIBBON_ITEM_MENU));

    uitest::RecordingManagerScope manager;
    Surface surface(120, 60);
    pButton->OnDraw(&surface.Dc());
    const auto fills = manager->Of("FillRibbonButton");
    ASSERT_EQ(1u, fills.size());
    EXPECT_EQ(FALSE, fills[0].flags.at(0)) << "filled as enabled";
    EXPECT_TRUE(pButton->IsDisabled()) << "the stored state comes back";

    // A disabled split button is not drawn hot.
    auto pSplit = OnBar(501, "Paste", 1, -1, Menu(), CRect(10, 10, 90, 32));
    pSplit->m_bIsDisabled = TRUE;
    pSplit->m_bIsHighlighted = TRUE;
    manager->Clear();
    pSplit->OnDraw(&surface.Dc());
    ASSERT_EQ(1, manager->Count("FillRibbonButton"));
    EXPECT_EQ(FALSE, manager->Of("FillRibbonButton")[0].flags.at(1));
    EXPECT_EQ(FALSE, manager->Of("DrawRibbonButtonBorder")[0].flags.at(1));
    EXPECT_TRUE(pSplit->IsHighlighted());
    pSplit->OnLButtonDown(pSplit->m_rectMenu.CenterPoint());
    EXPECT_FALSE(pSplit->IsDroppedDown());
}

TEST_F(RibbonButtonMenuTest, EveryWayOfClosingClearsTheButtonAndEachOpeningIsAnnouncedOnce)
{
    enum How { Dismiss, CloseMessage, Chosen };
    const char* const names[] = {"dismissed", "closed by WM_CLOSE", "an item chosen"};
    for (How how : {Dismiss, CloseMessage, Chosen}) {
        SCOPED_TRACE(names[how]);
        m_frame.received.clear();
        auto pButton = OnBar(0, "Menu", 1, -1, Menu(), CRect(10, 10, 90, 32));
        pButton->m_bIsHighlighted = TRUE;
        pButton->m_bIsPressed = TRUE;
        ASSERT_EQ(0, (int)pButton->OpenMenu());
        CZUDPPopupMenu* pPopup = pButton->GetDroppedDownMenu();
        ASSERT_TRUE(IsLiveWindow(pPopup));
        const HWND hPopup = pPopup->GetSafeHwnd();
        const HMENU hMenu = pButton->GetMenu();
        m_opened.push_back(hPopup);
        switch (how) {
        case Dismiss: pPopup->DismissMenu(FALSE); break;
        case CloseMessage: ::SendMessage(hPopup, WM_CLOSE, 0, 0); break;
        case Chosen: pPopup->GetMenuBar()->DispatchItemCommand(7001, nullptr); break;
        }
        Pump();
        EXPECT_FALSE(::IsWindow(hPopup));
        EXPECT_FALSE(pButton->IsDroppedDown());
        EXPECT_FALSE(pButton->IsPressed());
        EXPECT_FALSE(pButton->IsHighlighted());
        EXPECT_EQ(nullptr, pButton->GetDroppedDownMenu());
        const ribbontest::Received* pHighlight = m_frame.Last(ZUDM_ON_HIGHLIGHT_RIBBON_LIST_ITEM);
        ASSERT_NE(nullptr, pHighlight);
        EXPECT_EQ(WPARAM(-1), pHighlight->wParam);
        // The menu is the button's still, and the next opening is
        // announced again and shows its items again.
        EXPECT_EQ(hMenu, pButton->GetMenu());
        EXPECT_TRUE(::IsMenu(hMenu)) << "the popup destroyed the menu the button keeps";
        pButton->OpenMenu();
        EXPECT_EQ(2, m_frame.Count(ZUDM_ON_BEFORE_SHOW_RIBBON_ITEM_MENU));
        CZUDPPopupMenu* pAgain = pButton->GetDroppedDownMenu();
        ASSERT_TRUE(IsLiveWindow(pAgain)) << "the second opening shows nothing";
        m_opened.push_back(pAgain->GetSafeHwnd());
        CZUDPPopupMenuBar* pItems = pAgain->GetMenuBar();
        ASSERT_EQ(2, pItems->GetCount());
        EXPECT_STREQ("First", pItems->GetButtonAt(0)->text);
        EXPECT_STREQ("Second", pItems->GetButtonAt(1)->text);
    }
}

TEST_F(RibbonButtonMenuTest, DeletingAButtonWithItsMenuOpenClosesTheMenu)
{
    auto pButton = OnBar(0, "Menu", 1, -1, Menu(), CRect(10, 10, 90, 32));
    pButton->OpenMenu();
    CZUDPPopupMenu* pPopup = pButton->GetDroppedDownMenu();
    ASSERT_TRUE(IsLiveWindow(pPopup));
    const HWND hPopup = pPopup->GetSafeHwnd();
    m_opened.push_back(hPopup);
    HMENU hMenu = pButton->GetMenu();
    pButton.reset();
    Pump();
    EXPECT_FALSE(::IsWindow(hPopup));
    EXPECT_FALSE(::IsMenu(hMenu)) << "the owned menu went with the button";
}

TEST_F(RibbonButtonMenuTest, SplitButtonTracksWhichPartIsHot)
{
    auto pButton = OnBar(502, "Paste", 1, -1, Menu(), CRect(10, 10, 90, 32));
    ASSERT_FALSE(pButton->m_rectMenu.IsRectEmpty());
    pButton->m_bIsHighlighted = TRUE;
    pButton->OnMouseMove(pButton->m_rectMenu.CenterPoint());
    EXPECT_TRUE(pButton->IsMenuAreaHighlighted());
    EXPECT_FALSE(pButton->IsCommandAreaHighlighted());
    pButton->OnMouseMove(pButton->GetCommandRect().CenterPoint());
    EXPECT_FALSE(pButton->IsMenuAreaHighlighted());
    EXPECT_TRUE(pButton->IsCommandAreaHighlighted());
}

// ---------------------------------------------------------------------------
// Key tips

TEST_F(RibbonButtonMenuTest, KeyTipsRunTheCommandOrOpenTheMenu)
{
    auto pPlain = OnBar(510, "Copy", 1, -1, nullptr, CRect(10, 10, 90, 32));
    EXPECT_TRUE(pPlain->OnKeyTip(FALSE));
    EXPECT_EQ(1, Commands(510));

    pPlain->m_bIsDisabled = TRUE;
    EXPECT_FALSE(pPlain->OnKeyTip(FALSE));
    EXPECT_EQ(1, Commands(510));

    // A button with a menu on the bar itself (a tab-row element or a
    // quick-access copy has no panel): the menu opens, with no panel to
    // focus the button first.
    auto pMenu = OnBar(0, "Layout", 1, -1, Menu(), CRect(100, 10, 180, 32));
    ASSERT_EQ(nullptr, pMenu->GetParentPanel());
    EXPECT_TRUE(pMenu->OnKeyTip(FALSE));
    ASSERT_TRUE(pMenu->IsDroppedDown());
    m_opened.push_back(pMenu->GetDroppedDownMenu()->GetSafeHwnd());
    // A second key tip while open does nothing.
    EXPECT_FALSE(pMenu->OnKeyTip(FALSE));

    // The command part of a split button whose menu has keys of its own
    // runs the command.
    auto pSplit = OnBar(511, "Paste", 1, -1, Menu(), CRect(200, 10, 280, 32));
    pSplit->SetKeys("V", "W");
    EXPECT_TRUE(pSplit->OnKeyTip(FALSE));
    EXPECT_EQ(1, Commands(511));
    EXPECT_FALSE(pSplit->IsDroppedDown());
}

// ---------------------------------------------------------------------------
// Accessibility

TEST_F(RibbonButtonMenuTest, AccessibilityRecordsOfButtons)
{
    struct Case {
        const char* what;
        UINT id;
        BOOL menu, open, commandHot, menuMode;
        int role;
        int state;
        const char* action;
    } cases[] = {
        {"push button", 520, FALSE, FALSE, FALSE, FALSE, ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE, "Press"},
        {"menu item", 520, FALSE, FALSE, FALSE, TRUE, ROLE_SYSTEM_MENUITEM, STATE_SYSTEM_FOCUSABLE, "Execute"},
        {"drop-down, closed", 0, TRUE, FALSE, FALSE, FALSE, ROLE_SYSTEM_BUTTONDROPDOWN,
         STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_HASPOPUP, "Open"},
        {"drop-down, open", 0, TRUE, TRUE, FALSE, FALSE, ROLE_SYSTEM_BUTTONDROPDOWN,
         STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_HASPOPUP | STATE_SYSTEM_PRESSED, "Close"},
        {"split with its command part hot", 521, TRUE, FALSE, TRUE, FALSE, ROLE_SYSTEM_BUTTONDROPDOWN,
         STATE_SYSTEM_FOCUSABLE, "Press"},
    };
    for (const Case& c : cases) {
        auto pButton = OnBar(c.id, "Paste", 1, -1, c.menu ? Menu() : nullptr, CRect(10, 10, 90, 32));
        CPanelPopup* pPanel = nullptr;
        if (c.menuMode) {
            pPanel = OpenPanelPopup(TRUE);
            ASSERT_NE(nullptr, pPanel);
            pButton->SetParentWnd(nullptr);
            pButton->SetParentMenuBar(&pPanel->m_panelBar);
        }
        if (c.open) {
            pButton->OpenMenu();
            ASSERT_TRUE(pButton->IsDroppedDown()) << c.what;
            m_opened.push_back(pButton->GetDroppedDownMenu()->GetSafeHwnd());
        }
        if (c.commandHot) {
            pButton->m_bIsHighlighted = TRUE;
            pButton->OnMouseMove(pButton->GetCommandRect().CenterPoint());
        }
        CZUDPAccessibleInfo info;
        ASSERT_TRUE(pButton->FillAccessibilityData(&m_ribbon, info)) << c.what;
        EXPECT_EQ(c.role, info.m_nRole) << c.what;
        EXPECT_EQ(c.state, info.m_nState & ~STATE_SYSTEM_HOTTRACKED & ~STATE_SYSTEM_FOCUSED) << c.what;
        EXPECT_STREQ(c.action, info.m_strDefaultAction) << c.what;
        if (pPanel != nullptr)
            pButton->SetParentMenuBar(nullptr);
    }
}

// ---------------------------------------------------------------------------
// Drawing

TEST_F(RibbonButtonMenuTest, MenuItemStyleDrawsAsAMenuRowWithTheButtonsStates)
{
    uitest::RecordingManagerScope manager;
    Surface surface(300, 60);
    struct Case {
        const char* what;
        BOOL checked, radio, disabled, menu;
        UINT style;
    } cases[] = {
        {"plain", FALSE, FALSE, FALSE, FALSE, 0},
        {"checked", TRUE, FALSE, FALSE, FALSE, 0x10000},
        {"radio", TRUE, TRUE, FALSE, FALSE, 0x10000},
        {"disabled", FALSE, FALSE, TRUE, FALSE, 0x40000},
        {"with a submenu", FALSE, FALSE, FALSE, TRUE, 0},
    };
    for (const Case& c : cases) {
        manager->Clear();
        auto pButton = OnBar(530, "&Grid", -1, -1, c.menu ? Menu() : nullptr, CRect(0, 0, 200, 22));
        pButton->SetMenuItemLayout(TRUE);
        pButton->m_bIsChecked = c.checked;
        pButton->m_bIsRadio = c.radio;
        pButton->m_bIsDisabled = c.disabled;
        pButton->OnDraw(&surface.Dc());
        const auto rows = manager->Of("GetMenuItemTextColor");
        ASSERT_FALSE(rows.empty()) << c.what;
        EXPECT_EQ(c.style, UINT(rows[0].flags.at(2)) & (0x10000 | 0x40000)) << c.what;
        EXPECT_EQ(c.radio, rows[0].flags.at(3)) << c.what;
        EXPECT_EQ(c.menu, rows[0].flags.at(4)) << c.what;
        EXPECT_EQ(0, manager->Count("FillRibbonButton")) << c.what << ": no button face";
    }
}

TEST_F(RibbonButtonMenuTest, CheckedButtonsInAMenuGetAFrameOrAMark)
{
    CPanelPopup* pPanel = OpenPanelPopup(TRUE);
    ASSERT_NE(nullptr, pPanel);
    uitest::RecordingManagerScope manager;
    Surface surface(300, 60);
    struct Case {
        const char* what;
        int nSmall;
        BOOL checked, plain, radio;
        const char* expected;
        const char* absent;
    } cases[] = {
        {"checked with an image: the menu-area frame", 1, TRUE, FALSE, FALSE, "FillRibbonButtonMenuArea",
         "DrawDefaultImagePlaceholder"},
        {"not checked, no image: the placeholder", -1, FALSE, FALSE, FALSE, "DrawDefaultImagePlaceholder",
         "FillRibbonButtonMenuArea"},
        {"plain text, checked, no image: the check mark", -1, TRUE, TRUE, FALSE, "DrawRibbonCheckMark",
         "DrawDefaultImagePlaceholder"},
        {"plain text, radio, no image: the radio mark", -1, TRUE, TRUE, TRUE, "DrawRibbonRadioMark",
         "DrawRibbonCheckMark"},
    };
    for (const Case& c : cases) {
        manager->Clear();
        auto pButton = std::make_unique<CZUDPRibbonButton>(540, "Ruler", c.nSmall, -1);
        pButton->SetParentCategory(&m_category);
        pButton->SetParentMenuBar(&pPanel->m_panelBar);
        pButton->SetPlainText(c.plain);
        pButton->m_bIsChecked = c.checked;
        pButton->m_bIsRadio = c.radio;
        pButton->SetRect(CRect(0, 0, 200, 24));
        pButton->OnAfterChangeRect(&surface.Dc());
        ASSERT_TRUE(pButton->IsInMenuMode()) << c.what;
        pButton->OnDraw(&surface.Dc());
        EXPECT_EQ(1, manager->Count(c.expected)) << c.what;
        EXPECT_EQ(0, manager->Count(c.absent)) << c.what;
        pButton->SetParentMenuBar(nullptr);
    }
}

TEST_F(RibbonButtonMenuTest, TheArrowPointsDownOnTheBarAndSidewaysInAMenu)
{
    // Only the arrow is drawn (the manager records and draws nothing, a
    // compact button shows no text); the picture is compared with each
    // candidate arrow drawn as the button draws its arrows.
    CPanelPopup* pPanel = OpenPanelPopup(TRUE);
    ASSERT_NE(nullptr, pPanel);
    uitest::RecordingManagerScope manager;
    manager->draws = false;
    const int glyph = GetMenuGlyphSize().cx;
    const CRect rect(0, 0, 40, 24);
    // The arrow's rectangle: the right end, the arrow gap (2) and the glyph
    // wide, the gap off the bottom.
    const CRect rectArrow(rect.right - 2 - glyph, rect.top, rect.right, rect.bottom - 2);
    auto drawn = [&](int nGlyph, Surface& surface) {
        CRect shadow = rectArrow;
        shadow.OffsetRect(0, 1);
        DrawMenuGlyphCentered(&surface.Dc(), nGlyph, shadow, MenuGlyphColorWhite);
        DrawMenuGlyphCentered(&surface.Dc(), nGlyph, rectArrow, MenuGlyphColorBlack);
    };
    auto same = [&](Surface& a, Surface& b) {
        for (int y = 0; y < rect.bottom; ++y)
            for (int x = 0; x < rect.right; ++x)
                if (a.Pixel(x, y) != b.Pixel(x, y))
                    return false;
        return true;
    };
    struct Case {
        const char* what;
        BOOL menuMode, rightToLeft;
        int glyph;
    } cases[] = {
        {"on the bar: down", FALSE, FALSE, MenuGlyphArrowDown},
        {"in a menu: right", TRUE, FALSE, MenuGlyphLargeArrowRight},
        {"in a right-to-left menu: left", TRUE, TRUE, MenuGlyphLargeArrowLeft},
    };
    for (const Case& c : cases) {
        if (c.rightToLeft)
            m_ribbon.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
        auto pButton = OnBar(0, "Menu", -1, -1, Menu(), rect);
        if (c.menuMode) {
            pButton->SetParentWnd(nullptr);
            pButton->SetParentMenuBar(&pPanel->m_panelBar);
        }
        pButton->SetCompactMode(TRUE);
        Surface button(rect.right, rect.bottom, RGB(128, 128, 128));
        pButton->OnDraw(&button.Dc());
        for (int candidate : {MenuGlyphArrowDown, MenuGlyphLargeArrowDown, MenuGlyphLargeArrowRight,
                              MenuGlyphLargeArrowLeft}) {
            Surface expected(rect.right, rect.bottom, RGB(128, 128, 128));
            drawn(candidate, expected);
            EXPECT_EQ(candidate == c.glyph, same(button, expected)) << c.what << ", glyph " << candidate;
        }
        pButton->SetParentMenuBar(nullptr);
        if (c.rightToLeft)
            m_ribbon.ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
    }
}

// ---------------------------------------------------------------------------
// The window list

class RibbonWindowListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(m_frame.Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
        m_frame.ShowWindow(SW_SHOWNA);
        ASSERT_TRUE(m_ribbon.CreateEx(0, AfxRegisterWndClass(0), "ribbon", WS_CHILD | WS_VISIBLE,
                                      CRect(0, 0, 640, 100), &m_frame, 0));
        m_button.SetParentWnd(&m_ribbon);
        m_button.SetWindowListButton(TRUE);
    }
    void TearDown() override
    {
        m_button.RemoveAllSubItems();
        if (::IsWindow(m_ribbon.GetSafeHwnd()))
            m_ribbon.DestroyWindow();
        if (::IsWindow(m_frame.GetSafeHwnd()))
            m_frame.DestroyWindow();
    }
    CZUDPMDIChildWnd* Add(const char* title)
    {
        m_children.push_back(std::make_unique<CZUDPMDIChildWnd>());
        CZUDPMDIChildWnd* pChild = m_children.back().get();
        if (!pChild->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                            &m_frame))
            return nullptr;
        trovtest::PumpPending();
        return pChild;
    }

    ribbontest::CRecordingMDIFrame m_frame;
    CZUDPRibbonBar m_ribbon;
    CZUDPRibbonButton m_button{0, "Windows"};
    std::vector<std::unique_ptr<CZUDPMDIChildWnd>> m_children;
};

TEST_F(RibbonWindowListTest, TwelveChildrenGiveNineNumberedItemsAndTheWindowsDialogItem)
{
    for (int i = 0; i < 12; ++i) {
        const std::string title = "Doc " + std::to_string(i);
        ASSERT_NE(nullptr, Add(title.c_str()));
    }
    m_frame.SetWindowsDialog(0x8200, "&Windows...", FALSE);
    m_button.FillWindowList();
    ASSERT_EQ(11, m_button.GetSubItemCount());
    EXPECT_TRUE(m_button.GetSubItem(0)->IsKindOf(RUNTIME_CLASS(CZUDPRibbonSeparator)));
    std::vector<HWND> listed;
    for (int i = 1; i <= 9; ++i) {
        CZUDPBaseRibbonElement* pItem = m_button.GetSubItem(i);
        EXPECT_EQ(kFirstMDIChildCommand, pItem->GetID());
        EXPECT_EQ(0, pItem->GetText().Find(("&" + std::to_string(i) + " Doc ").c_str())) << pItem->GetText().GetString();
        EXPECT_TRUE(pItem->IsMenuItemLayout());
        const HWND hChild = (HWND)pItem->GetData();
        EXPECT_TRUE(::IsWindow(hChild));
        EXPECT_EQ(::GetParent(hChild), m_frame.m_hWndMDIClient);
        listed.push_back(hChild);
    }
    // Each child once.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed.end(), std::unique(listed.begin(), listed.end()));
    EXPECT_EQ(0x8200u, m_button.GetSubItem(10)->GetID());
    EXPECT_STREQ("&Windows...", m_button.GetSubItem(10)->GetText());

    // A second fill replaces the list instead of adding to it; items of
    // the button's own stay in front.
    m_button.AddSubItem(new CZUDPRibbonButton(0x8300, "Cascade"), 0);
    m_button.FillWindowList();
    EXPECT_EQ(12, m_button.GetSubItemCount());
    EXPECT_EQ(0x8300u, m_button.GetSubItem(0)->GetID());
}

TEST_F(RibbonWindowListTest, FewChildrenListTheDialogItemOnlyWhenAskedAlways)
{
    ASSERT_NE(nullptr, Add("Alpha"));
    ASSERT_NE(nullptr, Add("Beta"));
    m_frame.SetWindowsDialog(0x8200, "&Windows...", FALSE);
    m_button.FillWindowList();
    EXPECT_EQ(3, m_button.GetSubItemCount());
    m_frame.SetWindowsDialog(0x8200, "&Windows...", TRUE);
    m_button.FillWindowList();
    EXPECT_EQ(4, m_button.GetSubItemCount());
}

TEST_F(RibbonWindowListTest, ChoosingAnItemRestoresAndActivatesItsChild)
{
    CZUDPMDIChildWnd* pFirst = Add("First");
    CZUDPMDIChildWnd* pSecond = Add("Second");
    ASSERT_TRUE(pFirst != nullptr && pSecond != nullptr);
    pFirst->ShowWindow(SW_MINIMIZE);
    trovtest::PumpPending();
    m_button.FillWindowList();
    CZUDPBaseRibbonElement* pItem = m_button.FindByData((DWORD_PTR)pFirst->GetSafeHwnd());
    ASSERT_NE(nullptr, pItem);
    EXPECT_TRUE(pItem->NotifyCommand(FALSE));
    trovtest::PumpPending();
    EXPECT_FALSE(pFirst->IsIconic());
    EXPECT_EQ(pFirst->GetSafeHwnd(), m_frame.MDIGetActiveHwnd());

    // An item whose window went is an ordinary command for the frame.
    CZUDPBaseRibbonElement* pStale = m_button.FindByData((DWORD_PTR)pSecond->GetSafeHwnd());
    ASSERT_NE(nullptr, pStale);
    pSecond->DestroyWindow();
    m_frame.received.clear();
    EXPECT_TRUE(pStale->NotifyCommand(FALSE));
    const ribbontest::Received* pCommand = m_frame.Last(WM_COMMAND);
    ASSERT_NE(nullptr, pCommand);
    EXPECT_EQ(WPARAM(kFirstMDIChildCommand), pCommand->wParam);
}

// The window-list button shown as a copy in a collapsed panel's popup: its
// list lives in a popup of the popup, and a window chosen there is still
// activated by the ribbon's frame.  The popups close whenever the program
// loses the activation, which the cases below take from it on purpose, so
// only their handles are kept across the message loop and the objects are
// found again through them.  Nothing else takes it: the test programs run
// one at a time on their desktop, or on a desktop of their own
// (TROV_TEST_DESKTOP), so a list that closes by itself fails the test.
class RibbonWindowListPopupTest : public RibbonWindowListTest {
protected:
    void SetUp() override
    {
        RibbonWindowListTest::SetUp();
        m_pFirst = Add("First");
        ASSERT_NE(nullptr, m_pFirst);
        ASSERT_NE(nullptr, Add("Second"));
        ASSERT_NE(m_pFirst->GetSafeHwnd(), m_frame.MDIGetActiveHwnd());
        auto* pCategory = new CZUDPRibbonCategory(&m_ribbon, "View", 0, 0);
        m_pPanel = pCategory->AddPanel("Window");
        m_pButton = new CZUDPRibbonButton(0, "Switch");
        m_pButton->SetWindowListButton(TRUE);
        m_pPanel->Add(m_pButton);
        m_ribbon.AddCategory(pCategory);
        m_ribbon.SetActiveCategory(pCategory);
    }
    void TearDown() override
    {
        CloseLeftPopups();
        RibbonWindowListTest::TearDown();
    }

    static CZUDPRibbonPanelMenu* PanelMenu(HWND hPopup)
    {
        return IsLiveWindow(hPopup) ? DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenu, CWnd::FromHandlePermanent(hPopup))
                                    : nullptr;
    }
    // The copy of the window-list button in the collapsed panel's popup.
    CZUDPRibbonButton* Copy() const
    {
        CZUDPRibbonPanelMenu* pMenu = PanelMenu(m_hPanelPopup);
        CZUDPRibbonPanel* pShown = pMenu != nullptr ? pMenu->GetPanelMenuBar().m_pPanel : nullptr;
        return pShown != nullptr ? DYNAMIC_DOWNCAST(CZUDPRibbonButton, pShown->FindByID(0)) : nullptr;
    }
    // The list's item for the first window, null while the list is closed.
    CZUDPBaseRibbonElement* FirstWindowItem() const
    {
        CZUDPRibbonPanelMenu* pList = PanelMenu(m_hList);
        CZUDPRibbonPanel* pPanel = pList != nullptr ? pList->GetPanelMenuBar().m_pPanel : nullptr;
        for (int i = 0; pPanel != nullptr && i < pPanel->GetElementCount(); ++i) {
            if (CZUDPBaseRibbonElement* pItem = pPanel->GetElement(i)->FindByData((DWORD_PTR)m_pFirst->GetSafeHwnd()))
                return pItem;
        }
        return nullptr;
    }
    // What the collapsed panel's button opens, then the copy's list of the
    // frame's windows, each followed by a pass of the message loop as a
    // user's clicks would be; the list's item for the first window, or null
    // when the popups closed meanwhile.  With a step the program loses the
    // activation right after that popup opened; the system tells the
    // program's windows in no promised order, so the panel's popup may hear
    // it before the list it holds.
    // kWithTheListOpenToAnotherThread goes through the window system: the
    // frame holds the activation, then a window of another thread takes it.
    enum {
        kNever = -1,
        kWithThePanelPopupOpen,
        kWithTheListOpen,
        kWithTheListOpenPanelPopupToldFirst,
        kWithTheListOpenToAnotherThread
    };
    CZUDPBaseRibbonElement* OpenListOfWindows(int nLoseActivation = kNever)
    {
        CZUDPPopupMenu* pPopup = m_pPanel->ShowPopup();
        m_hPanelPopup = pPopup != nullptr ? pPopup->GetSafeHwnd() : nullptr;
        EXPECT_NE(nullptr, PanelMenu(m_hPanelPopup));
        if (nLoseActivation == kWithThePanelPopupOpen)
            LoseActivation();
        trovtest::PumpPending();
        CZUDPRibbonButton* pCopy = Copy();
        if (pCopy == nullptr)
            return nullptr;
        EXPECT_NE(m_pButton, pCopy);
        pCopy->OpenMenu();
        CZUDPPopupMenu* pList = pCopy->GetDroppedDownMenu();
        m_hList = pList != nullptr ? pList->GetSafeHwnd() : nullptr;
        EXPECT_NE(nullptr, PanelMenu(m_hList));
        if (nLoseActivation == kWithTheListOpen)
            LoseActivation();
        if (nLoseActivation == kWithTheListOpenPanelPopupToldFirst)
            LoseActivation(m_hPanelPopup);
        if (nLoseActivation == kWithTheListOpenToAnotherThread) {
            EXPECT_TRUE(AnotherThreadTakesTheActivation());
        }
        trovtest::PumpPending();
        CZUDPBaseRibbonElement* pItem = FirstWindowItem();
        if (pItem != nullptr) {
            EXPECT_EQ(0, pItem->GetText().Find("&2 First")) << pItem->GetText().GetString();
        }
        return pItem;
    }
    // Why the list is not up, for a failure message.
    std::string ClosedPopups() const
    {
        std::string text = std::string("the panel's popup is ") + (IsLiveWindow(m_hPanelPopup) ? "open" : "closed") +
                           ", the list is " + (IsLiveWindow(m_hList) ? "open" : "closed");
        DWORD process = 0;
        const HWND hForeground = ::GetForegroundWindow();
        if (hForeground != nullptr && ::GetWindowThreadProcessId(hForeground, &process) != 0 &&
            process != ::GetCurrentProcessId())
            text += "; a window of another program holds the activation (run the program on a desktop of its "
                    "own: TROV_TEST_DESKTOP)";
        return text;
    }
    void CloseLeftPopups()
    {
        for (HWND hPopup : {m_hList, m_hPanelPopup}) {
            if (IsLiveWindow(hPopup))
                ::DestroyWindow(hPopup);
        }
        m_hList = m_hPanelPopup = nullptr;
    }
    // What the system sends every top-level window of the program when a
    // window of another program takes the activation, to hFirst before the
    // others when one is named.
    static void LoseActivation(HWND hFirst = nullptr)
    {
        if (hFirst != nullptr)
            ::SendMessageA(hFirst, WM_ACTIVATEAPP, FALSE, 0);
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND hWnd, LPARAM) {
                ::SendMessageA(hWnd, WM_ACTIVATEAPP, FALSE, 0);
                return TRUE;
            },
            0);
    }

    // A window of another thread, standing for another program's, is made
    // and activated; the sent messages of the change are taken (the popups
    // post their closing) and the window goes again.
    bool AnotherThreadTakesTheActivation()
    {
        std::atomic<HWND> hOther{nullptr};
        HANDLE hStop = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        // On this thread's desktop, which may be one of the test program's
        // own: activation moves only between windows of one desktop.
        const HDESK hDesktop = ::GetThreadDesktop(::GetCurrentThreadId());
        std::thread other([&] {
            ::SetThreadDesktop(hDesktop);
            HWND hWnd = ::CreateWindowExA(0, "STATIC", "another program", WS_POPUP, 600, 500, 80, 40, nullptr,
                                          nullptr, nullptr, nullptr);
            hOther = hWnd;
            while (::MsgWaitForMultipleObjects(1, &hStop, FALSE, trovtest::kEventBoundMs, QS_ALLINPUT) ==
                   WAIT_OBJECT_0 + 1) {
                MSG msg;
                while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                    ::DispatchMessageA(&msg);
            }
            ::DestroyWindow(hWnd);
        });
        bool bTaken = trovtest::PumpUntil([&] { return hOther != nullptr; });
        if (bTaken) {
            ::SetForegroundWindow(hOther.load());
            bTaken = trovtest::PumpUntil(
                [&] { return ::GetForegroundWindow() == hOther.load() && ::GetActiveWindow() == nullptr; });
        }
        ::SetEvent(hStop);
        other.join();
        ::CloseHandle(hStop);
        return bTaken;
    }

    CZUDPMDIChildWnd* m_pFirst = nullptr;
    CZUDPRibbonPanel* m_pPanel = nullptr;
    CZUDPRibbonButton* m_pButton = nullptr;
    HWND m_hPanelPopup = nullptr;
    HWND m_hList = nullptr;
};

TEST_F(RibbonWindowListPopupTest, AWindowChosenFromTheCopyInAPanelPopupIsActivated)
{
    CZUDPBaseRibbonElement* pItem = OpenListOfWindows();
    ASSERT_NE(nullptr, pItem) << ClosedPopups();
    EXPECT_TRUE(pItem->NotifyCommand(FALSE));
    trovtest::PumpPending();
    EXPECT_EQ(m_pFirst->GetSafeHwnd(), m_frame.MDIGetActiveHwnd());
}

// Losing the activation closes both popups, whichever is open, and leaves
// the button and its list as good as before.
TEST_F(RibbonWindowListPopupTest, LosingTheActivationClosesThePopupsAndTheListStillWorksAfter)
{
    const struct {
        const char* what;
        int step;
    } cases[] = {
        {"with the panel popup open", kWithThePanelPopupOpen},
        {"with the list open", kWithTheListOpen},
        {"with the list open, told to the panel's popup first", kWithTheListOpenPanelPopupToldFirst},
        {"with the list open, to another thread's window", kWithTheListOpenToAnotherThread},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.step == kWithTheListOpenToAnotherThread) {
            ::SetForegroundWindow(m_frame.GetSafeHwnd());
            ASSERT_TRUE(trovtest::PumpUntil([&] { return ::GetActiveWindow() == m_frame.GetSafeHwnd(); }));
        }
        m_frame.MDIActivate(m_children.back().get());
        ASSERT_NE(m_pFirst->GetSafeHwnd(), m_frame.MDIGetActiveHwnd());
        EXPECT_EQ(nullptr, OpenListOfWindows(c.step));
        EXPECT_FALSE(IsLiveWindow(m_hPanelPopup));
        EXPECT_FALSE(IsLiveWindow(m_hList));
        EXPECT_EQ(nullptr, m_pPanel->GetDefaultButton().GetDroppedDownMenu());
        EXPECT_NE(m_pFirst->GetSafeHwnd(), m_frame.MDIGetActiveHwnd());

        CloseLeftPopups();
        CZUDPBaseRibbonElement* pItem = OpenListOfWindows();
        ASSERT_NE(nullptr, pItem) << ClosedPopups();
        EXPECT_TRUE(pItem->NotifyCommand(FALSE));
        trovtest::PumpPending();
        EXPECT_EQ(m_pFirst->GetSafeHwnd(), m_frame.MDIGetActiveHwnd());
        CloseLeftPopups();
    }
}

TEST_F(RibbonWindowListTest, AnSdiFrameGivesNoList)
{
    CZUDPFrameWnd sdi;
    ASSERT_TRUE(sdi.Create(nullptr, "SDI", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    CZUDPRibbonBar ribbon;
    ASSERT_TRUE(ribbon.CreateEx(0, AfxRegisterWndClass(0), "ribbon", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100),
                                &sdi, 0));
    CZUDPRibbonButton button(0, "Windows");
    button.SetParentWnd(&ribbon);
    button.FillWindowList();
    EXPECT_EQ(0, button.GetSubItemCount());
    ribbon.DestroyWindow();
    sdi.DestroyWindow();
}

} // namespace
