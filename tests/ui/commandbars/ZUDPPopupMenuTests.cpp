// Popup menus: the items a menu handle gives the bar (and back), the
// layout in columns and palette grids, personalized hiding, placement on
// faked work areas, the submenu timers driven by WM_TIMER, keys, the
// mouse, the running of a chosen item, the opening animation on the clock
// seam and the shadows.
#include "framework/ScopedValue.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/Menu.h"
#include "framework/win/Ole.h"
#include "framework/win/RecentFileList.h"
#include "framework/win/WinApp.h"
#include "tests/common/DragLoopWin.h"
#include "tests/common/DrawingTest.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ui/MenuEntries.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/common/ui/RecordingVisualManager.h"
#include "ui/commandbars/CmdUsageCount.h"
#include "ui/commandbars/ZUDPCommandBarsSeams.h"
#include "ui/commandbars/ZUDPCommandManager.h"
#include "ui/commandbars/ZUDPCustomizeButton.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarDropSource.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/docking/ZUDPFrameImpl.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/MenuSound.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPShowAllButton.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPUserToolsManager.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"
#include "ui/ribbon/ZUDPRibbonBar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using trovtest::MakeMenu;
using trovtest::MenuEntry;

const MenuEntry kSep = {"", 0, MF_SEPARATOR};

// The items of a bar in short: "-" a separator, "sub" a submenu item,
// else the command, with d (disabled), c (checked), b (column break).
std::string Summary(const CZUDPPopupMenuBar& bar)
{
    std::string s;
    for (int i = 0; i < bar.GetCount(); ++i) {
        const CZUDPToolbarButton* p = bar.GetButtonAt(i);
        if (!s.empty())
            s += " ";
        if (p->IsSeparator()) {
            s += "-";
            continue;
        }
        s += p->commandId == (UINT)-1 ? "sub" : std::to_string(p->commandId);
        if (p->style & TBBS_DISABLED)
            s += "d";
        if (p->style & TBBS_CHECKED)
            s += "c";
        if (p->style & 0x20000000)
            s += "b";
    }
    return s;
}

// The window popups open from: it records the commands posted to it and
// may refuse to keep a menu (it destroys it in WM_INITMENUPOPUP).
class CRecordingHost : public CWnd {
public:
    std::vector<std::pair<UINT, UINT>> commands;   // (message, command)
    int initMenuPopups = 0;
    BOOL destroyMenuOnInit = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND || message == WM_SYSCOMMAND) {
            commands.emplace_back(message, UINT(LOWORD(wParam)) | (message == WM_SYSCOMMAND ? UINT(wParam) : 0));
            return 0;
        }
        if (message == WM_INITMENUPOPUP) {
            ++initMenuPopups;
            if (destroyMenuOnInit)
                ::DestroyMenu((HMENU)wParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A popup that counts its deletions.
class CCountedPopup : public CZUDPPopupMenu {
public:
    static int s_deleted;
    ~CCountedPopup() override { ++s_deleted; }
};
int CCountedPopup::s_deleted = 0;

// A popup the user has sized (as its resize loop leaves it).
class CUserSizablePopup : public CZUDPPopupMenu {
public:
    void KeepUserSize(CSize size)
    {
        m_bUserSized = TRUE;
        m_nUserWidth = size.cx;
        m_nUserHeight = size.cy;
    }
};

// A library frame that refuses every popup.
class CRefusingFrame : public CZUDPFrameWnd {
public:
    BOOL PreparePopupMenu(CZUDPPopupMenu* pMenu) override
    {
        (void)pMenu;
        return FALSE;
    }
};

// A menu button whose menu is a grid of image buttons.
class CPaletteButton : public CZUDPToolbarMenuButton {
public:
    CPaletteButton(UINT uiID, HMENU hMenu) : CZUDPToolbarMenuButton(uiID, hMenu, -1, "Palette") {}
    BOOL IsPaletteButton() const override { return TRUE; }
    int GetPaletteRows() const override { return 2; }
};

// A popup that casts its shadow through a window of its own.
class CShadowWindowPopup : public CZUDPPopupMenu {
public:
    BOOL UsesShadowWindow() const override { return TRUE; }
};

// A library frame that refuses the popups after it is armed.
class CArmedRefusingFrame : public CZUDPFrameWnd {
public:
    BOOL refuse = FALSE;
    BOOL PreparePopupMenu(CZUDPPopupMenu* pMenu) override
    {
        if (pMenu != nullptr && refuse)
            return FALSE;
        return CZUDPFrameWnd::PreparePopupMenu(pMenu);
    }
};

// A menu button whose popups count their deletions.
class CCountedPopupButton : public CZUDPToolbarMenuButton {
public:
    CCountedPopupButton(HMENU hMenu) : CZUDPToolbarMenuButton(0, hMenu, -1, "Menu") {}
    CZUDPPopupMenu* CreatePopupMenuObject() override { return new CCountedPopup; }
};

// A toolbar with one menu button in a window of the test's; the button's
// popup is personalized (it hides the rarely used commands).
struct ButtonMenuFixture {
    CZUDPToolBar bar;
    CZUDPToolbarMenuButton* pButton = nullptr;
    HMENU hMenu = nullptr;

    // Opens the button's popup; null when it did not open.
    CZUDPPopupMenu* Open(CWnd* pParent, HMENU hMenuIn, CZUDPToolbarMenuButton* pNewButton = nullptr)
    {
        hMenu = hMenuIn;
        if (!bar.CreateBar(pParent))
            return nullptr;
        pButton = pNewButton != nullptr ? pNewButton : new CZUDPToolbarMenuButton(0, hMenu, -1, "Menu");
        if (bar.InsertButton(pButton) < 0)
            return nullptr;
        pButton->SetRect(CRect(0, 0, 40, 22));
        if (!pButton->OpenPopupMenu(&bar))
            return nullptr;
        return pButton->openPopup;
    }
    ~ButtonMenuFixture()
    {
        if (pButton != nullptr && bar.m_hWnd != nullptr)
            pButton->CancelMode();
        if (bar.m_hWnd != nullptr)
            bar.DestroyWindow();
        if (hMenu != nullptr)
            ::DestroyMenu(hMenu);
    }
};

class PopupMenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300,
                                    nullptr, nullptr));
    }
    void TearDown() override
    {
        for (HWND hWnd : m_opened) {
            if (::IsWindow(hWnd))
                ::DestroyWindow(hWnd);
        }
        if (m_host.m_hWnd != nullptr)
            m_host.DestroyWindow();
    }

    // The screen's colour depth, as the screen reports it and as the
    // library keeps it.
    void SetScreenDepth(int nBits)
    {
        m_depth = nBits;
        g_uiEnvironment.m_bitsPerPixel = nBits;
    }

    // Opens a top-level popup from the host whose commands go to the host.
    CZUDPPopupMenu* Open(HMENU hMenu, CPoint pt = CPoint(200, 150))
    {
        auto* pPopup = new CZUDPPopupMenu;
        if (!pPopup->CreatePopup(&m_host, pt.x, pt.y, hMenu, FALSE, TRUE))
            return nullptr;
        m_opened.push_back(pPopup->m_hWnd);
        return pPopup;
    }
    // The centre of an item on the screen.
    static CPoint ItemCentre(CZUDPPopupMenuBar* pBar, int i)
    {
        CPoint pt = pBar->GetButtonAt(i)->Rect().CenterPoint();
        pBar->ClientToScreen(&pt);
        return pt;
    }
    void MoveTo(CZUDPPopupMenuBar* pBar, CPoint ptScreen, UINT message = WM_MOUSEMOVE, WPARAM flags = 0)
    {
        m_cursor = ptScreen;
        CPoint pt = ptScreen;
        pBar->ScreenToClient(&pt);
        pBar->SendMessage(message, flags, MAKELPARAM(pt.x, pt.y));
    }
    UINT TimerOf(CWnd* pWnd, UINT_PTR id) const
    {
        auto found = m_timers.find({pWnd->m_hWnd, id});
        return found != m_timers.end() ? found->second : UINT(-1);
    }

    trovtest::MenuGlobalsScope m_menuGlobals;
    ScopedValue<int> m_screenDepth{g_uiEnvironment.m_bitsPerPixel};
    CRecordingHost m_host;
    std::vector<HWND> m_opened;
    CPoint m_cursor = CPoint(0, 0);
    DWORD m_now = 1000;
    CRect m_workArea = CRect(0, 0, 1024, 768);
    int m_depth = 32;
    CString m_delayText = "400";
    std::map<std::pair<HWND, UINT_PTR>, UINT> m_timers;

    ScopedSeam<BOOL(POINT*)> m_cursorSeam{g_frameworkSeams.cursorPos, [this](POINT* p) {
                                              *p = m_cursor;
                                              return TRUE;
                                          }};
    ScopedSeam<DWORD()> m_clockSeam{g_frameworkSeams.tickCount, [this] { return m_now; }};
    ScopedSeam<UINT_PTR(HWND, UINT_PTR, UINT, TIMERPROC)> m_setTimer{
        g_frameworkSeams.setTimer, [this](HWND h, UINT_PTR id, UINT ms, TIMERPROC) {
            m_timers[{h, id}] = ms;
            return id;
        }};
    ScopedSeam<BOOL(HWND, UINT_PTR)> m_killTimer{g_frameworkSeams.killTimer, [this](HWND h, UINT_PTR id) {
                                                     m_timers.erase({h, id});
                                                     return TRUE;
                                                 }};
    ScopedSeam<BOOL(POINT, RECT*)> m_monitor{g_foundationSeams.monitorWorkArea, [this](POINT, RECT* r) {
                                                 *r = m_workArea;
                                                 return TRUE;
                                             }};
    ScopedSeam<BOOL(RECT*)> m_primary{g_foundationSeams.primaryWorkArea, [this](RECT* r) {
                                          *r = m_workArea;
                                          return TRUE;
                                      }};
    ScopedSeam<int()> m_colorDepth{g_frameworkSeams.colorDepth, [this] { return m_depth; }};
    ScopedSeam<BOOL(CString&)> m_delay{g_commandBarsSeams.menuShowDelayText, [this](CString& s) {
                                           if (m_delayText == "<missing>")
                                               return FALSE;
                                           s = m_delayText;
                                           return TRUE;
                                       }};
    ScopedSeam<BOOL(HDC, int, int, HDC, int, int)> m_capture{
        g_commandBarsSeams.captureScreen, [](HDC hdc, int cx, int cy, HDC, int, int) {
            // The screen under the popup: one known colour.
            HBRUSH hBrush = ::CreateSolidBrush(RGB(10, 200, 30));
            RECT r = {0, 0, cx, cy};
            ::FillRect(hdc, &r, hBrush);
            ::DeleteObject(hBrush);
            return TRUE;
        }};
};

} // namespace

// ---------------------------------------------------------------------------
// Items from a menu handle

TEST_F(PopupMenusTest, ItemsFromMenuCollapseSeparatorsAndKeepStates)
{
    struct Case {
        const char* what;
        HMENU menu;
        const char* items;
    } cases[] = {
        {"only separators", MakeMenu({kSep, kSep}), ""},
        {"leading, doubled and trailing separators", MakeMenu({kSep, {"A", 101}, kSep, kSep, {"B", 102}, kSep}),
         "101 - 102"},
        {"a submenu", MakeMenu({{"Sub", 0, 0, MakeMenu({{"X", 201}})}}), "sub"},
        {"disabled, greyed, checked, column break",
         MakeMenu({{"A", 101, MF_DISABLED}, {"B", 102, MF_GRAYED}, {"C", 103, MF_CHECKED}, {"D", 104, MF_MENUBREAK}}),
         "101d 102d 103c 104b"},
    };
    CZUDPPopupMenuBar bar;
    for (const Case& c : cases) {
        EXPECT_TRUE(bar.BuildItemsFromMenu(c.menu, TRUE)) << c.what;
        EXPECT_EQ(c.items, Summary(bar)) << c.what;
        ::DestroyMenu(c.menu);
    }
    EXPECT_FALSE(bar.BuildItemsFromMenu(nullptr, TRUE));
    EXPECT_EQ(0, bar.GetCount());
    EXPECT_FALSE(bar.BuildItemsFromMenu((HMENU)(UINT_PTR)0x1234, TRUE)) << "not a menu";
}

TEST_F(PopupMenusTest, DisabledUserToolItemsStayEnabled)
{
    CZUDPUserToolsManager tools(500, 510);
    ScopedValue<CZUDPUserToolsManager*> userTools(g_userToolsManager, &tools);
    HMENU hMenu = MakeMenu({{"Tool", 505, MF_GRAYED}, {"Other", 520, MF_GRAYED}});
    CZUDPPopupMenuBar bar;
    EXPECT_TRUE(bar.BuildItemsFromMenu(hMenu, TRUE));
    EXPECT_EQ("505 520d", Summary(bar));
    ::DestroyMenu(hMenu);
}

// The menu's "Recent File" entry becomes one item per file of the
// application's list: commands by place, numbered from 1, names relative
// to the current folder, an '&' of a name shown as it is.  An empty list
// takes the entry away, and the separator after it when it stood between
// two; while customizing the entry stays.
TEST_F(PopupMenusTest, RecentFileEntryBecomesTheApplicationsFiles)
{
    CWinApp app("PopupRecentFiles");
    char szSavedFolder[MAX_PATH] = "";
    ::GetCurrentDirectoryA(MAX_PATH, szSavedFolder);
    char szWindows[MAX_PATH] = "";
    ASSERT_GT(::GetWindowsDirectoryA(szWindows, MAX_PATH), 0u);
    ASSERT_TRUE(::SetCurrentDirectoryA(szWindows));
    const std::string inFolder = std::string(szWindows) + "\\alpha.trov";
    const UINT mru = ID_FILE_MRU_FILE1;
    struct Case {
        std::vector<std::string> added;   // oldest first
        bool customizing;
        std::string items;
        std::vector<std::string> texts;   // of the recent-file items
    } cases[] = {
        {{"D:\\lab\\R&D.trov", inFolder}, false,
         "101 - " + std::to_string(mru) + " " + std::to_string(mru + 1) + " - 102",
         {"&1 alpha.trov", "&2 D:\\lab\\R&&D.trov"}},
        {{}, false, "101 - 102", {}},
        {{"D:\\lab\\R&D.trov"}, true, "101 - " + std::to_string(mru) + " - 102", {"Recent File"}},
    };
    for (const Case& c : cases) {
        delete app.m_pRecentFileList;
        app.m_pRecentFileList = new CRecentFileList(mru, "Recent File List", "File%d", 4);
        for (const std::string& file : c.added)
            app.m_pRecentFileList->Add(file.c_str());
        g_customizeMode = c.customizing;
        CZUDPPopupMenu* pPopup = Open(MakeMenu({{"Open", 101}, kSep, {"Recent File", mru}, kSep, {"Exit", 102}}));
        g_customizeMode = FALSE;
        ASSERT_NE(nullptr, pPopup);
        CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();
        EXPECT_EQ(c.items, Summary(*pBar));
        std::vector<std::string> texts;
        for (int i = 0; i < pBar->GetCount(); ++i) {
            const CZUDPToolbarButton* pItem = pBar->GetButtonAt(i);
            if (pItem->commandId >= mru && pItem->commandId <= ID_FILE_MRU_LAST)
                texts.push_back((LPCTSTR)pItem->text);
        }
        EXPECT_EQ(c.texts, texts);
        pPopup->DestroyWindow();
    }
    ::SetCurrentDirectoryA(szSavedFolder);
}

TEST_F(PopupMenusTest, DefaultItemAndRoundTripBackToAMenuHandle)
{
    HMENU hSub = MakeMenu({{"X", 201}, {"Y", 202, MF_GRAYED}});
    HMENU hMenu = MakeMenu({{"&Open", 101}, kSep, {"Sub", 0, 0, hSub}, {"Wide", 103, MF_MENUBREAK}});
    ::SetMenuDefaultItem(hMenu, 101, FALSE);
    CZUDPPopupMenuBar bar;
    ASSERT_TRUE(bar.BuildItemsFromMenu(hMenu, TRUE));
    EXPECT_EQ(101u, bar.GetDefaultCommand());

    HMENU hBack = bar.BuildMenuFromItems();
    ASSERT_NE(nullptr, hBack);
    ASSERT_EQ(4, ::GetMenuItemCount(hBack));
    EXPECT_EQ(101u, ::GetMenuItemID(hBack, 0));
    EXPECT_TRUE(::GetMenuState(hBack, 1, MF_BYPOSITION) & MF_SEPARATOR);
    HMENU hSubBack = ::GetSubMenu(hBack, 2);
    ASSERT_NE(nullptr, hSubBack);
    EXPECT_EQ(2, ::GetMenuItemCount(hSubBack));
    EXPECT_EQ(202u, ::GetMenuItemID(hSubBack, 1));
    EXPECT_TRUE(::GetMenuState(hBack, 3, MF_BYPOSITION) & MF_MENUBREAK);
    EXPECT_EQ(101u, ::GetMenuDefaultItem(hBack, FALSE, GMDI_USEDISABLED));
    char szText[32] = "";
    ::GetMenuStringA(hBack, 0, szText, sizeof(szText), MF_BYPOSITION);
    EXPECT_STREQ("&Open", szText);
    ::DestroyMenu(hBack);
    ::DestroyMenu(hMenu);
}

TEST_F(PopupMenusTest, AnOwnerThatDestroysTheMenuOnInitLeavesNoItems)
{
    m_host.destroyMenuOnInit = TRUE;
    HMENU hMenu = MakeMenu({{"A", 101}});
    CZUDPPopupMenu* pPopup = new CCountedPopup;
    CCountedPopup::s_deleted = 0;
    pPopup->m_bOwnsMenu = FALSE;   // the owner destroyed it
    EXPECT_FALSE(pPopup->CreatePopup(&m_host, 200, 150, hMenu, FALSE, TRUE));
    EXPECT_EQ(1, m_host.initMenuPopups);
    EXPECT_EQ(1, CCountedPopup::s_deleted) << "a failed popup deletes itself once";
    EXPECT_FALSE(::IsMenu(hMenu));
}

// ---------------------------------------------------------------------------
// Layout

TEST_F(PopupMenusTest, EmptyMenuMeasures52By22AndColumnBreaksOpenColumns)
{
    CZUDPPopupMenu* pEmpty = Open(MakeMenu({}));
    ASSERT_NE(nullptr, pEmpty);
    EXPECT_EQ(CSize(52, 22), pEmpty->GetMenuBar()->CalcSize(FALSE));

    // A break on the first item of a column opens no further column.
    CZUDPPopupMenu* pPopup = Open(MakeMenu({{"First", 101, MF_MENUBREAK}, {"Second", 102}, {"Third", 103, MF_MENUBREAK},
                                            {"Fourth", 104}}));
    ASSERT_NE(nullptr, pPopup);
    CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();
    ASSERT_EQ(2, pBar->GetColumnEdges().GetSize());
    const CRect r0 = pBar->GetButtonAt(0)->Rect(), r2 = pBar->GetButtonAt(2)->Rect(), r3 = pBar->GetButtonAt(3)->Rect();
    EXPECT_EQ(r0.top, r2.top) << "the second column starts at the top";
    EXPECT_EQ(r0.right + 1, r2.left);
    EXPECT_EQ(r2.bottom, r3.top);
    EXPECT_EQ(pBar->GetColumnEdges()[1], pBar->CalcSize(FALSE).cx);

    // In customization every item stands in one column.
    g_customizeMode = TRUE;
    pBar->PositionButtons();
    EXPECT_EQ(pBar->GetButtonAt(1)->Rect().bottom, pBar->GetButtonAt(2)->Rect().top);
    g_customizeMode = FALSE;
}

TEST_F(PopupMenusTest, PaletteRowsStartAfterEveryThirdOfTenItemsAndNeverBelowOne)
{
    HMENU hMenu = ::CreatePopupMenu();
    for (UINT i = 0; i < 10; ++i)
        ::AppendMenuA(hMenu, MF_STRING, 300 + i, "c");
    CZUDPPopupMenuBar bar;
    bar.SetPaletteMode(TRUE, 3);
    ASSERT_TRUE(bar.BuildItemsFromMenu(hMenu, TRUE));
    std::string wraps;
    for (int i = 0; i < bar.GetCount(); ++i)
        wraps += bar.GetButtonAt(i)->wrapAfter ? "w" : ".";
    EXPECT_EQ("..w..w..w.", wraps);

    bar.SetPaletteMode(TRUE, 0);
    EXPECT_EQ(1, bar.GetPaletteRows());
    ASSERT_TRUE(bar.BuildItemsFromMenu(hMenu, TRUE));
    EXPECT_TRUE(bar.GetButtonAt(9)->wrapAfter) << "one row of ten";
    ::DestroyMenu(hMenu);
}

// ---------------------------------------------------------------------------
// Personalized menus

TEST_F(PopupMenusTest, RarelyUsedCommandsHideOnlyWithACoreListAndTheirKeysStillRunThem)
{
    HMENU hMenu = MakeMenu({{"&Used", 7101}, {"&Hidden", 7102}, {"Last&", 7103}});
    CZUDPToolBar::CountCommandUse(7101);
    CZUDPPopupMenu* pPopup = Open(hMenu);
    ASSERT_NE(nullptr, pPopup);
    CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();

    ASSERT_TRUE(pBar->BuildItemsFromMenu(hMenu, FALSE));
    EXPECT_TRUE(pBar->AreAllCommandsShown()) << "an empty core list hides nothing";
    EXPECT_EQ("7101 7102 7103", Summary(*pBar));

    g_coreCommands.AddTail(9999);
    ASSERT_TRUE(pBar->BuildItemsFromMenu(hMenu, FALSE));
    EXPECT_FALSE(pBar->AreAllCommandsShown());
    EXPECT_EQ("7101", Summary(*pBar));
    EXPECT_EQ(7102u, pBar->FindHiddenCommandKey('H'));
    EXPECT_EQ(0u, pBar->FindHiddenCommandKey('T')) << "an '&' at the end marks no key";

    ASSERT_TRUE(pBar->BuildItemsFromMenu(hMenu, TRUE));
    EXPECT_TRUE(pBar->AreAllCommandsShown()) << "show-all";

    ASSERT_TRUE(pBar->BuildItemsFromMenu(hMenu, FALSE));
    const HWND hPopup = pPopup->m_hWnd;
    EXPECT_TRUE(pBar->HandleKey('H'));
    EXPECT_FALSE(::IsWindow(hPopup)) << "the chosen command closes the menu";
    trovtest::PumpPending();
    ASSERT_EQ(1u, m_host.commands.size());
    EXPECT_EQ(7102u, m_host.commands[0].second);
}

// Show-all deletes every item and builds them again: the submenu item that
// lingers (its submenu waits to close) and the item waiting to open go
// with them, and so do the timers that would use them.
TEST_F(PopupMenusTest, ShowAllForgetsTheLingeringSubmenuAndItsTimers)
{
    g_coreCommands.AddTail(9999);
    g_commandUsage.ClearCounts();
    CZUDPToolBar::CountCommandUse(7601);
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "bar host", WS_POPUP | WS_VISIBLE, 100, 100, 300, 40, nullptr,
                               nullptr));
    ButtonMenuFixture fx;
    CZUDPPopupMenu* pPopup =
        fx.Open(&frame, MakeMenu({{"&Sub", 0, 0, MakeMenu({{"New", 7601}})}, {"&Used", 7601}, {"&Hidden", 7602}}));
    ASSERT_NE(nullptr, pPopup);
    CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();
    ASSERT_EQ(3, pBar->GetCount());
    ASSERT_TRUE(pBar->GetButtonAt(2)->IsKindOf(RUNTIME_CLASS(CZUDPShowAllButton)));
    auto* pSub = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, pBar->GetButtonAt(0));
    ASSERT_NE(nullptr, pSub);

    MoveTo(pBar, ItemCentre(pBar, 0));   // the first move is ignored
    MoveTo(pBar, ItemCentre(pBar, 0));
    pBar->SendMessage(WM_TIMER, CZUDPPopupMenuBar::kOpenSubmenuTimer);
    ASSERT_NE(nullptr, pSub->openPopup);
    const HWND hSubmenu = pSub->openPopup->m_hWnd;
    MoveTo(pBar, ItemCentre(pBar, 2));
    ASSERT_EQ(pSub, pBar->GetLingeringItem());
    ASSERT_NE(UINT(-1), TimerOf(pBar, CZUDPPopupMenuBar::kCloseSubmenuTimer));

    MoveTo(pBar, ItemCentre(pBar, 2), WM_LBUTTONDOWN, MK_LBUTTON);
    MoveTo(pBar, ItemCentre(pBar, 2), WM_LBUTTONUP);
    ASSERT_TRUE(::IsWindow(pPopup->m_hWnd));
    EXPECT_TRUE(pBar->AreAllCommandsShown()) << "show-all expanded the menu";
    EXPECT_EQ("sub 7601 7602", Summary(*pBar));
    EXPECT_FALSE(::IsWindow(hSubmenu));
    EXPECT_EQ(nullptr, pBar->GetLingeringItem());
    EXPECT_EQ(nullptr, pBar->GetDelayedOpenItem());
    EXPECT_EQ(UINT(-1), TimerOf(pBar, CZUDPPopupMenuBar::kOpenSubmenuTimer));
    EXPECT_EQ(UINT(-1), TimerOf(pBar, CZUDPPopupMenuBar::kCloseSubmenuTimer));
    // A timer message already queued finds nothing to act on.
    pBar->SendMessage(WM_TIMER, CZUDPPopupMenuBar::kCloseSubmenuTimer);
    pBar->SendMessage(WM_TIMER, CZUDPPopupMenuBar::kOpenSubmenuTimer);
    EXPECT_TRUE(::IsWindow(pPopup->m_hWnd));
    frame.DestroyWindow();
}

// Every way a popup's items go (a customization removing the lingering
// item or another one, a reload deleting them all) leaves no pointer to an
// item that went, and never a submenu open with nothing left to close it:
// a submenu whose item stays lingers on with its close timer, one whose
// item goes closes with it.
TEST_F(PopupMenusTest, ItemsGoingAwayNeitherKeepTheirPointersNorStrandTheLingeringSubmenu)
{
    struct Case {
        const char* name;
        int iHover;   // the item the mouse moved to from the submenu item
        std::function<void(CZUDPPopupMenuBar*)> remove;
    } cases[] = {
        {"the lingering item removed", 2, [](CZUDPPopupMenuBar* pBar) { pBar->RemoveButton(0); }},
        {"an item before the hot one removed", 2, [](CZUDPPopupMenuBar* pBar) { pBar->RemoveButton(1); }},
        {"an item after the hot one removed", 1, [](CZUDPPopupMenuBar* pBar) { pBar->RemoveButton(2); }},
        {"every item deleted", 2, [](CZUDPPopupMenuBar* pBar) { pBar->DeleteAllButtons(); }},
    };
    g_coreCommands.AddTail(9999);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_commandUsage.ClearCounts();
        CZUDPToolBar::CountCommandUse(7601);
        CZUDPToolBar::CountCommandUse(7602);
        CWnd frame;
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "bar host", WS_POPUP | WS_VISIBLE, 100, 100, 300, 40,
                                   nullptr, nullptr));
        ButtonMenuFixture fx;
        CZUDPPopupMenu* pPopup =
            fx.Open(&frame, MakeMenu({{"&Sub", 0, 0, MakeMenu({{"New", 7601}})}, {"&One", 7601}, {"&Two", 7602}}));
        ASSERT_NE(nullptr, pPopup);
        CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();
        ASSERT_EQ(3, pBar->GetCount());
        auto* pSub = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, pBar->GetButtonAt(0));
        ASSERT_NE(nullptr, pSub);
        MoveTo(pBar, ItemCentre(pBar, 0));   // the first move is ignored
        MoveTo(pBar, ItemCentre(pBar, 0));
        pBar->SendMessage(WM_TIMER, CZUDPPopupMenuBar::kOpenSubmenuTimer);
        ASSERT_NE(nullptr, pSub->openPopup);
        const HWND hSubmenu = pSub->openPopup->m_hWnd;
        MoveTo(pBar, ItemCentre(pBar, c.iHover));
        ASSERT_EQ(pSub, pBar->GetLingeringItem());
        ASSERT_NE(UINT(-1), TimerOf(pBar, CZUDPPopupMenuBar::kCloseSubmenuTimer));

        c.remove(pBar);
        // What still lingers or waits is an item of the bar with its timer
        // running, else its timer is gone.
        auto onBar = [pBar](const CZUDPToolbarButton* pItem) {
            for (int i = 0; i < pBar->GetCount(); i++) {
                if (pBar->GetButtonAt(i) == pItem)
                    return true;
            }
            return false;
        };
        if (pBar->GetLingeringItem() != nullptr) {
            EXPECT_TRUE(onBar(pBar->GetLingeringItem()));
            EXPECT_NE(UINT(-1), TimerOf(pBar, CZUDPPopupMenuBar::kCloseSubmenuTimer));
        } else {
            EXPECT_EQ(UINT(-1), TimerOf(pBar, CZUDPPopupMenuBar::kCloseSubmenuTimer));
            EXPECT_FALSE(::IsWindow(hSubmenu)) << "a submenu no timer closes any more is open";
        }
        if (pBar->GetDelayedOpenItem() != nullptr)
            EXPECT_TRUE(onBar(pBar->GetDelayedOpenItem()));
        else
            EXPECT_EQ(UINT(-1), TimerOf(pBar, CZUDPPopupMenuBar::kOpenSubmenuTimer));
        // The timers come; the mouse rests away from the submenu's item.
        pBar->SendMessage(WM_TIMER, CZUDPPopupMenuBar::kCloseSubmenuTimer);
        pBar->SendMessage(WM_TIMER, CZUDPPopupMenuBar::kOpenSubmenuTimer);
        EXPECT_TRUE(::IsWindow(pPopup->m_hWnd));
        EXPECT_FALSE(::IsWindow(hSubmenu)) << "the submenu closed";
        frame.DestroyWindow();
    }
}

// The background of rarely used items, once a personalized menu shows
// them: a run goes on across a separator before a rarely used item and
// ends at the top of a separator before a common one.
TEST_F(PopupMenusTest, RarelyUsedRunsEndAtASeparatorBeforeACommonItem)
{
    g_coreCommands.AddTail(9999);
    g_commandUsage.ClearCounts();
    CZUDPToolBar::CountCommandUse(7601);
    g_showAllCommandsNow = TRUE;
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "bar host", WS_POPUP | WS_VISIBLE, 100, 100, 300, 40, nullptr,
                               nullptr));
    ButtonMenuFixture fx;
    CZUDPPopupMenu* pPopup = fx.Open(&frame, MakeMenu({{"&Rare", 7602}, kSep, {"&Used", 7601}, kSep, {"R&are", 7603},
                                                       kSep, {"Rar&e", 7604}}));
    ASSERT_NE(nullptr, pPopup);
    CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();
    ASSERT_EQ("7602 - 7601 - 7603 - 7604", Summary(*pBar));
    auto rectOf = [pBar](int i) { return pBar->GetButtonAt(i)->Rect(); };
    uitest::RecordingManagerScope manager;
    trovtest::DibCanvas canvas(300, 300);
    pBar->DrawRarelyUsedItems(CDC::FromHandle(canvas.Dc()));
    const auto runs = manager->Of("DrawRarelyUsedItemsBackground");
    ASSERT_EQ(2u, runs.size());
    EXPECT_EQ(CRect(rectOf(0).left, rectOf(0).top, rectOf(0).right, rectOf(1).top), runs[0].rect);
    EXPECT_EQ(CRect(rectOf(4).left, rectOf(4).top, rectOf(4).right, rectOf(6).bottom), runs[1].rect);
    frame.DestroyWindow();
}

// Ctrl+Down expands a personalized popup that hides commands; in one that
// shows them all it moves down like Down.  Show-all ends when the popup
// closes.
TEST_F(PopupMenusTest, CtrlDownExpandsAPopupWithHiddenCommandsAndElseMovesDown)
{
    g_coreCommands.AddTail(9999);
    g_commandUsage.ClearCounts();
    CZUDPToolBar::CountCommandUse(7601);
    CZUDPToolBar::CountCommandUse(7603);
    ScopedSeam<SHORT(int)> keys(g_frameworkSeams.keyState,
                                [](int key) -> SHORT { return key == VK_CONTROL ? SHORT(0x8000) : 0; });
    struct Case {
        const char* what;
        bool hidden;
        const char* items;
        int hot;
    } cases[] = {
        {"hidden commands", true, "7601 7602 7603", -1},
        {"all shown", false, "7601 7603", 1},
    };
    for (const Case& c : cases) {
        CWnd frame;
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "bar host", WS_POPUP | WS_VISIBLE, 100, 100, 300, 40,
                                   nullptr, nullptr));
        ButtonMenuFixture fx;
        HMENU hMenu = c.hidden ? MakeMenu({{"&Used", 7601}, {"&Hidden", 7602}, {"&More", 7603}})
                               : MakeMenu({{"&Used", 7601}, {"&More", 7603}});
        CZUDPPopupMenu* pPopup = fx.Open(&frame, hMenu);
        ASSERT_NE(nullptr, pPopup) << c.what;
        CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();
        pPopup->SendMessage(WM_KEYDOWN, VK_HOME);
        pPopup->SendMessage(WM_KEYDOWN, VK_DOWN);
        EXPECT_TRUE(pBar->AreAllCommandsShown()) << c.what;
        EXPECT_EQ(c.items, Summary(*pBar)) << c.what;
        EXPECT_EQ(c.hot, pBar->GetHotIndex()) << c.what;
        // The popup of a toolbar's button is a top-level popup: show-all
        // ends with it, also when it closes itself.
        const HWND hPopup = pPopup->m_hWnd;
        pPopup->SendMessage(WM_KEYDOWN, VK_ESCAPE);
        ASSERT_FALSE(::IsWindow(hPopup)) << c.what;
        EXPECT_FALSE(g_showAllCommandsNow) << c.what;
        frame.DestroyWindow();
    }
}

// A frame that refuses the popup when show-all registers it again closes
// it; the expansion stops there and the popup is deleted once.
TEST_F(PopupMenusTest, ShowAllRefusedByTheFrameStopsWithThePopupClosedAndDeletedOnce)
{
    g_coreCommands.AddTail(9999);
    g_commandUsage.ClearCounts();
    CZUDPToolBar::CountCommandUse(7601);
    ScopedSeam<SHORT(int)> keys(g_frameworkSeams.keyState,
                                [](int key) -> SHORT { return key == VK_CONTROL ? SHORT(0x8000) : 0; });
    auto* pFrame = new CArmedRefusingFrame;
    ASSERT_TRUE(pFrame->Create(nullptr, "refusing", WS_OVERLAPPEDWINDOW));
    {
        ButtonMenuFixture fx;
        HMENU hMenu = MakeMenu({{"&Used", 7601}, {"&Hidden", 7602}});
        CZUDPPopupMenu* pPopup = fx.Open(pFrame, hMenu, new CCountedPopupButton(hMenu));
        ASSERT_NE(nullptr, pPopup);
        ASSERT_FALSE(pPopup->GetMenuBar()->AreAllCommandsShown());
        CCountedPopup::s_deleted = 0;
        const HWND hPopup = pPopup->m_hWnd;
        pFrame->refuse = TRUE;
        ::SendMessage(hPopup, WM_KEYDOWN, VK_DOWN, 0);
        EXPECT_FALSE(::IsWindow(hPopup));
        EXPECT_EQ(1, CCountedPopup::s_deleted);
        EXPECT_EQ(nullptr, fx.pButton->openPopup);
        pFrame->refuse = FALSE;
    }
    pFrame->DestroyWindow();
    delete pFrame;
}

// ---------------------------------------------------------------------------
// Customization of a popup's items

// In customization an item's context menu offers Text and Image and Text
// (Image alone is greyed; Text is checked for a command kept without its
// image).  Text keeps the command's menu rows without the image; Image and
// Text gives it back, and on an item without an image asks for one
// through the button appearance dialog, in menu mode.
TEST_F(PopupMenusTest, CustomizationTextAndImageCommandsOfAnItem)
{
    std::vector<BOOL> dialogs;   // the menu-mode flag of each dialog
    ScopedSeam<INT_PTR(CZUDPToolbarButton*, CZUDPToolBarImages*, CWnd*, int, BOOL)> appearance(
        g_commandBarsSeams.buttonAppearanceDialog, [&](CZUDPToolbarButton*, CZUDPToolBarImages*, CWnd*, int, BOOL bMenu) {
            dialogs.push_back(bMenu);
            return INT_PTR(IDCANCEL);
        });
    g_customizeMode = TRUE;
    CZUDPPopupMenu* pPopup = Open(MakeMenu({{"With image", 7501}, {"Without", 7502}}));
    ASSERT_NE(nullptr, pPopup);
    CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();
    ASSERT_EQ(2, pBar->GetCount());
    pBar->GetButtonAt(0)->usesUserImage = FALSE;
    pBar->GetButtonAt(0)->imageIndex = 2;
    pBar->GetButtonAt(1)->usesUserImage = FALSE;
    pBar->GetButtonAt(1)->imageIndex = -1;

    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    for (UINT id = 16910; id <= 16917; ++id)
        menu.AppendMenu(MF_STRING, id, "x");
    ASSERT_TRUE(pBar->PrepareButtonContextMenu(pBar->GetButtonAt(0), &menu));
    EXPECT_TRUE(menu.GetMenuState(16914, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(menu.GetMenuState(16915, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(menu.GetMenuState(16916, MF_BYCOMMAND) & MF_GRAYED);

    pBar->SetSelectedIndex(0);
    pBar->SendMessage(WM_COMMAND, 16915);
    EXPECT_TRUE(g_commandManager.IsMenuItemWithoutImage(7501)) << "Text";
    ASSERT_TRUE(pBar->PrepareButtonContextMenu(pBar->GetButtonAt(0), &menu));
    EXPECT_TRUE(menu.GetMenuState(16915, MF_BYCOMMAND) & MF_CHECKED);
    pBar->SendMessage(WM_COMMAND, 16916);
    EXPECT_FALSE(g_commandManager.IsMenuItemWithoutImage(7501)) << "Image and Text";
    EXPECT_TRUE(dialogs.empty());

    pBar->SetSelectedIndex(1);
    pBar->SendMessage(WM_COMMAND, 16916);
    EXPECT_EQ(std::vector<BOOL>{TRUE}, dialogs) << "an item without an image asks for one";
    g_customizeMode = FALSE;
}

// ---------------------------------------------------------------------------
// Placement

TEST_F(PopupMenusTest, PlacementOnFakedWorkAreas)
{
    // (-1, -1): inside the host's client origin.
    CZUDPPopupMenu* pPopup = Open(MakeMenu({{"A", 101}}), CPoint(-1, -1));
    ASSERT_NE(nullptr, pPopup);
    CRect rect;
    pPopup->GetWindowRect(&rect);
    EXPECT_EQ(CPoint(105, 105), rect.TopLeft());

    // Too wide for the right edge: moved left to end one pixel inside.
    m_workArea = CRect(0, 0, 300, 768);
    pPopup = Open(MakeMenu({{"Some rather long item text", 101}}), CPoint(290, 100));
    ASSERT_NE(nullptr, pPopup);
    pPopup->GetWindowRect(&rect);
    EXPECT_EQ(300 - 1, rect.right);

    // A monitor above the primary one: a menu that would pass its bottom
    // moves up by its height and stays inside.
    m_workArea = CRect(0, -768, 1024, 0);
    pPopup = Open(MakeMenu({{"A", 101}, {"B", 102}, {"C", 103}}), CPoint(200, -20));
    ASSERT_NE(nullptr, pPopup);
    pPopup->GetWindowRect(&rect);
    EXPECT_LE(rect.bottom, 0);
    EXPECT_GE(rect.top, -768);
    EXPECT_EQ(-20, rect.bottom) << "its bottom at the point asked for";

    // Taller than the work area: cut and scrolling, with a scroll-down area.
    m_workArea = CRect(0, 0, 1024, 200);
    HMENU hTall = ::CreatePopupMenu();
    for (UINT i = 0; i < 40; ++i)
        ::AppendMenuA(hTall, MF_STRING, 400 + i, "Row");
    pPopup = Open(hTall, CPoint(50, 10));
    ASSERT_NE(nullptr, pPopup);
    pPopup->GetWindowRect(&rect);
    EXPECT_EQ(0, rect.top);
    EXPECT_EQ(200, rect.bottom);
    EXPECT_TRUE(pPopup->m_bScrollable);
    EXPECT_TRUE(pPopup->IsHeightLimited());
    EXPECT_FALSE(pPopup->GetScrollDownArea().IsRectEmpty());
    EXPECT_TRUE(pPopup->GetScrollUpArea().IsRectEmpty()) << "nothing above the first row";
}

TEST_F(PopupMenusTest, PopupOfAToolbarButtonOpensAboveItWhenTheRoomBelowIsShort)
{
    // The toolbar stands near the bottom of a monitor above the primary
    // one; the comparison is with that work area's top, not with 0.
    struct Case {
        CRect work;
        int barTop;
        bool above;
    } cases[] = {
        {CRect(0, -768, 1024, 0), -60, true},
        {CRect(0, 30, 1024, 768), 700, true},
    };
    for (const Case& c : cases) {
        m_workArea = c.work;
        CWnd frame;
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "bar host", WS_POPUP | WS_VISIBLE, 100, c.barTop, 300, 40,
                                   nullptr, nullptr));
        CZUDPToolBar bar;
        ASSERT_TRUE(bar.CreateBar(&frame));
        HMENU hMenu = MakeMenu({{"A", 101}, {"B", 102}, {"C", 103}, {"D", 104}, {"E", 105}});
        auto* pButton = new CZUDPToolbarMenuButton(0, hMenu, -1, "Menu");
        ASSERT_GE(bar.InsertButton(pButton), 0);
        pButton->SetRect(CRect(0, 0, 40, 22));
        ASSERT_TRUE(pButton->OpenPopupMenu(&bar));
        CZUDPPopupMenu* pPopup = pButton->openPopup;
        ASSERT_NE(nullptr, pPopup);
        CRect rectButton = pButton->Rect();
        bar.ClientToScreen(&rectButton);
        CRect rect;
        pPopup->GetWindowRect(&rect);
        EXPECT_EQ(c.above, rect.bottom == rectButton.top) << c.barTop;
        EXPECT_GE(rect.top, c.work.top);
        pButton->CancelMode();
        bar.DestroyWindow();
        frame.DestroyWindow();
        ::DestroyMenu(hMenu);
    }
}

// Where the popup of a toolbar's options button opens: right-aligned
// under the button on horizontal and vertical bars, at the work area's
// edge when the button stands near it, above the button near the bottom,
// and, cut and scrolling, from the work area's top down to the button
// when it fits neither above nor below.  On a right-to-left bar it extends
// to the left from the button's right edge.  A button at the left edge of
// a monitor keeps its popup on that monitor.
TEST_F(PopupMenusTest, OptionsButtonPopupSideByBarAndScreenEdges)
{
    enum Expect { kRightUnder, kLeftEdgeUnder, kRightAbove, kTopToButton, kRightEdgeUnderRtl };
    struct Case {
        const char* name;
        CRect host;   // the toolbar on the screen
        CRect button; // in the toolbar
        bool vertical;
        bool rightToLeft;
        int rows;     // hidden buttons shown in the popup
        Expect expect;
    } cases[] = {
        {"horizontal", CRect(300, 100, 700, 126), CRect(370, 2, 390, 24), false, false, 3, kRightUnder},
        {"vertical", CRect(300, 100, 326, 500), CRect(2, 370, 24, 390), true, false, 3, kRightUnder},
        {"at the left edge", CRect(0, 100, 400, 126), CRect(0, 2, 12, 24), false, false, 3, kLeftEdgeUnder},
        {"vertical at the left edge", CRect(0, 100, 26, 500), CRect(2, 370, 24, 390), true, false, 3, kLeftEdgeUnder},
        {"at the right edge", CRect(624, 100, 1024, 126), CRect(366, 2, 386, 24), false, false, 3, kRightUnder},
        {"near the bottom", CRect(300, 740, 700, 766), CRect(370, 2, 390, 24), false, false, 3, kRightAbove},
        {"too tall for either side", CRect(300, 560, 700, 586), CRect(370, 2, 390, 24), false, false, 60, kTopToButton},
        {"right to left", CRect(300, 100, 700, 126), CRect(370, 2, 390, 24), false, true, 3, kRightEdgeUnderRtl},
        {"second monitor's left edge", CRect(1024, 100, 1424, 126), CRect(0, 2, 12, 24), false, false, 3,
         kLeftEdgeUnder},
    };
    // Two monitors side by side; each point gets the work area it lies on.
    const CRect rectLeftMonitor(0, 0, 1024, 768), rectRightMonitor(1024, 0, 2048, 768);
    ScopedSeam<BOOL(POINT, RECT*)> monitors{g_foundationSeams.monitorWorkArea, [&](POINT pt, RECT* r) {
                                                *r = pt.x >= rectRightMonitor.left ? rectRightMonitor : rectLeftMonitor;
                                                return TRUE;
                                            }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd host;
        ASSERT_TRUE(host.CreateEx(c.rightToLeft ? WS_EX_LAYOUTRTL : 0, AfxRegisterWndClass(0), "bar host",
                                  WS_POPUP | WS_VISIBLE, c.host.left, c.host.top, c.host.Width(), c.host.Height(),
                                  nullptr, nullptr));
        CZUDPToolBar bar;
        ASSERT_TRUE(bar.CreateBar(&host));
        if (c.vertical)
            bar.ReplaceBarStyle((bar.GetBarStyle() & ~CBRS_ALIGN_ANY) | CBRS_ALIGN_LEFT);
        bar.SetOverflowButton(TRUE, 900, "Customize", FALSE);
        for (int i = 0; i < c.rows; ++i)
            bar.InsertButton(new CZUDPToolbarButton(UINT(1000 + i), -1, "Hidden command"));
        bar.SetWindowPos(nullptr, 0, 0, c.host.Width(), c.host.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        CCustomizeButton* pOptions = bar.GetOverflowButton();
        ASSERT_NE(nullptr, pOptions);
        pOptions->SetRect(c.button);
        pOptions->hiddenButtons.RemoveAll();
        for (int i = 0; i < c.rows; ++i)
            pOptions->hiddenButtons.AddTail(bar.GetButtonAt(bar.FindCommandIndex(UINT(1000 + i))));

        ASSERT_TRUE(pOptions->OpenPopupMenu(&bar));
        CZUDPPopupMenu* pPopup = pOptions->openPopup;
        ASSERT_NE(nullptr, pPopup);
        CRect b = c.button;
        bar.ClientToScreen(&b);   // left is the left on the screen, also right to left
        CRect p;
        pPopup->GetWindowRect(&p);
        const CRect w = b.left >= rectRightMonitor.left ? rectRightMonitor : rectLeftMonitor;
        EXPECT_TRUE(w.left <= p.left && p.right <= w.right && w.top <= p.top && p.bottom <= w.bottom)
            << "within its monitor's work area: " << p.left << "," << p.top << "," << p.right << "," << p.bottom;
        switch (c.expect) {
        case kRightUnder:
            EXPECT_EQ(b.right, p.right);
            EXPECT_EQ(b.bottom - 1, p.top);
            break;
        case kLeftEdgeUnder:
            EXPECT_EQ(w.left, p.left);
            EXPECT_EQ(b.bottom - 1, p.top);
            break;
        case kRightAbove:
            EXPECT_EQ(b.right, p.right);
            EXPECT_EQ(b.top, p.bottom);
            break;
        case kTopToButton:
            EXPECT_EQ(w.top, p.top);
            EXPECT_EQ(b.top, p.bottom) << "cut at the button, not over it";
            EXPECT_TRUE(pPopup->m_bScrollable);
            break;
        case kRightEdgeUnderRtl:
            EXPECT_TRUE(pPopup->IsRightToLeft());
            EXPECT_EQ(b.right, p.right);
            EXPECT_EQ(b.bottom - 1, p.top);
            break;
        }
        pOptions->CancelMode();
        bar.DestroyWindow();
        host.DestroyWindow();
    }
}

// The bar's client area holds its rows whole (the bar's borders come on
// top of the rows' size).  Rows changed while the popup is open: the popup
// takes the width its rows need now, so a row that grew is never cut at
// the popup's edge, and one that shrank leaves no empty strip.  A size the
// user gave stays.
TEST_F(PopupMenusTest, AnOpenPopupTakesTheWidthOfItsChangedRows)
{
    const auto expectRowsInside = [](CZUDPPopupMenuBar* pRows, const char* when) {
        CRect rectRows;
        pRows->GetClientRect(&rectRows);
        EXPECT_EQ(pRows->CalcSize(FALSE), rectRows.Size()) << when;
        for (int i = 0; i < pRows->GetCount(); ++i) {
            EXPECT_LE(pRows->GetButtonAt(i)->Rect().right, rectRows.right) << when << ", row " << i;
            EXPECT_LE(pRows->GetButtonAt(i)->Rect().bottom, rectRows.bottom) << when << ", row " << i;
        }
    };
    struct Case {
        const char* name;
        const char* before;
        const char* after;
        bool userSized;
        int widthChange;   // sign of the popup's change of width
    } cases[] = {
        {"a row grows", "Short", "A row far wider than every other row of this menu", false, 1},
        {"a row shrinks", "A row far wider than every other row of this menu", "Short", false, -1},
        {"the user's size stays", "Short", "A row far wider than every other row of this menu", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* pPopup = new CUserSizablePopup;
        ASSERT_TRUE(pPopup->CreatePopup(&m_host, 100, 100, MakeMenu({{"First", 101}, {c.before, 102}, {"Last", 103}}),
                                        FALSE, TRUE));
        m_opened.push_back(pPopup->m_hWnd);
        CZUDPPopupMenuBar* pRows = pPopup->GetMenuBar();
        CRect rectBefore;
        pPopup->GetWindowRect(&rectBefore);
        expectRowsInside(pRows, "opened");
        if (c.userSized)
            pPopup->KeepUserSize(rectBefore.Size());

        pRows->RemoveButton(1);
        auto* pRow = new CZUDPToolbarMenuButton(102, nullptr, -1, c.after);
        pRow->showText = TRUE;
        ASSERT_EQ(1, pRows->InsertButton(pRow, 1));
        pPopup->RecalcLayoutAndRedraw();

        CRect rectAfter;
        pPopup->GetWindowRect(&rectAfter);
        EXPECT_EQ(rectBefore.TopLeft(), rectAfter.TopLeft()) << "it stays where it opened";
        if (!c.userSized)
            expectRowsInside(pRows, "changed");
        const int nChange = rectAfter.Width() - rectBefore.Width();
        EXPECT_EQ(c.widthChange, (nChange > 0) - (nChange < 0)) << nChange;
        EXPECT_EQ(rectBefore.Height(), rectAfter.Height());
        pPopup->DestroyWindow();
    }
}

TEST_F(PopupMenusTest, ASubmenuThatDoesNotFitOnTheRightOpensLeftOfItsParent)
{
    m_workArea = CRect(0, 0, 400, 768);
    HMENU hMenu = MakeMenu({{"Sub", 0, 0, MakeMenu({{"Inner item", 201}})}, {"B", 102}});
    CZUDPPopupMenu* pPopup = Open(hMenu, CPoint(300, 100));
    ASSERT_NE(nullptr, pPopup);
    CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();
    auto* pItem = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, pBar->GetButtonAt(0));
    ASSERT_NE(nullptr, pItem);
    ASSERT_TRUE(pItem->OpenPopupMenu(pBar));
    ASSERT_NE(nullptr, pItem->openPopup);
    CRect rectParent, rectSub;
    pPopup->GetWindowRect(&rectParent);
    pItem->openPopup->GetWindowRect(&rectSub);
    EXPECT_EQ(rectParent.left, rectSub.right);
    EXPECT_EQ(CZUDPPopupMenu::kLeftOfButton, pItem->openPopup->m_iDirection);
}

// The menus of a vertical menu bar open beside their title, on the side
// the text runs to, and on the other side when that one lacks the room;
// never over the title.
TEST_F(PopupMenusTest, MenusOfAVerticalMenuBarOpenBesideTheirTitle)
{
    enum Side { kRight, kLeft };
    struct Case {
        const char* name;
        int barLeft;   // the bar on the screen, 30 wide
        bool rightToLeft;
        Side side;
        int direction;
    } cases[] = {
        {"left to right", 100, false, kRight, CZUDPPopupMenu::kRightOfButton},
        {"left to right at the right edge", 990, false, kLeft, CZUDPPopupMenu::kLeftOfButton},
        {"right to left", 500, true, kLeft, CZUDPPopupMenu::kLeftOfButton},
        {"right to left at the left edge", 4, true, kRight, CZUDPPopupMenu::kRightOfButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd host;
        ASSERT_TRUE(host.CreateEx(c.rightToLeft ? WS_EX_LAYOUTRTL : 0, AfxRegisterWndClass(0), "bar host",
                                  WS_POPUP | WS_VISIBLE, c.barLeft, 100, 30, 300, nullptr, nullptr));
        CZUDPMenuBar bar;
        ASSERT_TRUE(bar.CreateBar(&host, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1));
        bar.ReplaceBarStyle((bar.GetBarStyle() & ~CBRS_ALIGN_ANY) | CBRS_ALIGN_LEFT);
        bar.SetWindowPos(nullptr, 0, 0, 30, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        HMENU hMenu = MakeMenu({{"First command", 101}, {"Second command", 102}});
        auto* pTitle = new CZUDPToolbarMenuButton(0, hMenu, -1, "File");
        ASSERT_GE(bar.InsertButton(pTitle), 0);
        pTitle->SetRect(CRect(2, 40, 28, 100));
        ASSERT_TRUE(pTitle->OpenPopupMenu(&bar));
        CZUDPPopupMenu* pPopup = pTitle->openPopup;
        ASSERT_NE(nullptr, pPopup);
        CRect b = pTitle->Rect();
        bar.ClientToScreen(&b);
        CRect p;
        pPopup->GetWindowRect(&p);
        EXPECT_EQ(c.rightToLeft, pPopup->IsRightToLeft() != FALSE);
        EXPECT_EQ(b.top, p.top);
        if (c.side == kRight)
            EXPECT_EQ(b.right, p.left) << p.left << ".." << p.right << " beside " << b.left << ".." << b.right;
        else
            EXPECT_EQ(b.left, p.right) << p.left << ".." << p.right << " beside " << b.left << ".." << b.right;
        EXPECT_EQ(c.direction, pPopup->m_iDirection);
        EXPECT_TRUE(m_workArea.left <= p.left && p.right <= m_workArea.right);
        pTitle->CancelMode();
        bar.DestroyWindow();
        host.DestroyWindow();
        ::DestroyMenu(hMenu);
    }
}

TEST_F(PopupMenusTest, RightToLeftOwnerMirrorsThePopupAndStopsTheAnimation)
{
    g_menuAnimation = CZUDPPopupMenu::kSlide;
    m_host.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    CZUDPPopupMenu* pPopup = Open(MakeMenu({{"A", 101}}), CPoint(300, 100));
    ASSERT_NE(nullptr, pPopup);
    EXPECT_TRUE(pPopup->IsRightToLeft());
    EXPECT_TRUE(pPopup->IsAnimationDone());
    CRect rect;
    pPopup->GetWindowRect(&rect);
    EXPECT_EQ(300, rect.right) << "it extends to the left of the point";
}

// ---------------------------------------------------------------------------
// Submenu timing

TEST_F(PopupMenusTest, SubmenusOpenAfterTheDelayAndCloseOneMillisecondSooner)
{
    HMENU hMenu = MakeMenu({{"&File", 0, 0, MakeMenu({{"New", 201}})}, {"&Edit", 0, 0, MakeMenu({{"Copy", 301}})},
                            {"E&xit", 103}});
    m_cursor = CPoint(10, 10);
    CZUDPPopupMenu* pPopup = Open(hMenu);
    ASSERT_NE(nullptr, pPopup);
    EXPECT_EQ(400, g_menuShowDelay);
    CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();
    auto* pFile = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, pBar->GetButtonAt(0));
    ASSERT_NE(nullptr, pFile);

    MoveTo(pBar, ItemCentre(pBar, 0));   // the first move is ignored
    MoveTo(pBar, ItemCentre(pBar, 0));
    EXPECT_EQ(0, pBar->GetHotIndex());
    EXPECT_EQ(400u, TimerOf(pBar, 1));
    EXPECT_EQ(nullptr, pFile->openPopup) << "not before the timer";
    pBar->SendMessage(WM_TIMER, 1);
    ASSERT_NE(nullptr, pFile->openPopup);
    EXPECT_EQ(UINT(-1), TimerOf(pBar, 1));

    // Leaving the item: the submenu lingers for 399 ms.
    MoveTo(pBar, ItemCentre(pBar, 2));
    EXPECT_EQ(399u, TimerOf(pBar, 2));
    EXPECT_TRUE(pFile->submenuPending);
    EXPECT_NE(nullptr, pFile->openPopup);

    // Back on the item before the timer: it stays.
    MoveTo(pBar, ItemCentre(pBar, 0));
    EXPECT_EQ(UINT(-1), TimerOf(pBar, 2));
    EXPECT_FALSE(pFile->submenuPending);

    // Away again, and the timer fires: it closes.
    MoveTo(pBar, ItemCentre(pBar, 2));
    const HWND hSub = pFile->openPopup->m_hWnd;
    pBar->SendMessage(WM_TIMER, 2);
    EXPECT_EQ(nullptr, pFile->openPopup);
    EXPECT_FALSE(::IsWindow(hSub));
    EXPECT_TRUE(::IsWindow(pPopup->m_hWnd)) << "the menu itself stays";
    EXPECT_EQ(pPopup, g_activePopupMenu);
}

TEST_F(PopupMenusTest, ArrowKeysCloseAnOpenSubmenuAtOnce)
{
    HMENU hMenu = MakeMenu({{"&File", 0, 0, MakeMenu({{"New", 201}})}, {"E&xit", 103}});
    CZUDPPopupMenu* pPopup = Open(hMenu);
    ASSERT_NE(nullptr, pPopup);
    CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();
    pPopup->SendMessage(WM_KEYDOWN, VK_HOME);
    auto* pFile = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, pBar->GetButtonAt(0));
    pPopup->SendMessage(WM_KEYDOWN, VK_RIGHT);
    ASSERT_NE(nullptr, pFile->openPopup);
    const HWND hSub = pFile->openPopup->m_hWnd;
    pPopup->SendMessage(WM_KEYDOWN, VK_DOWN);
    EXPECT_FALSE(::IsWindow(hSub));
    EXPECT_EQ(UINT(-1), TimerOf(pBar, 2)) << "no close delay";
    EXPECT_EQ(1, pBar->GetHotIndex());
}

// Right suspends the setting while the submenu opens and puts back the
// setting itself: "follow the system" stays so, rather than becoming what
// the system says now (toolbars resolve it: their Part says so).
TEST_F(PopupMenusTest, RightOpensTheSubmenuUnanimatedAndKeepsFollowTheSystem)
{
    ScopedValue<BOOL> systemAnimates(g_uiEnvironment.m_menuAnimation, TRUE);
    ScopedValue<BOOL> systemFades(g_uiEnvironment.m_menuFade, FALSE);
    HMENU hMenu = MakeMenu({{"&File", 0, 0, MakeMenu({{"New", 201}})}, {"E&xit", 103}});
    g_menuAnimation = 0;
    CZUDPPopupMenu* pPopup = Open(hMenu);
    ASSERT_NE(nullptr, pPopup);
    g_menuAnimation = 999;
    pPopup->SendMessage(WM_KEYDOWN, VK_HOME);
    auto* pFile = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, pPopup->GetMenuBar()->GetButtonAt(0));
    pPopup->SendMessage(WM_KEYDOWN, VK_RIGHT);
    ASSERT_NE(nullptr, pFile->openPopup);
    EXPECT_TRUE(pFile->openPopup->IsIdle()) << "opened without animation";
    EXPECT_EQ(999, g_menuAnimation);
}

TEST(MenuShowDelayTest, TheUsersValueIsReadWithinItsRange)
{
    struct Case {
        const char* text;
        int delay;
    } cases[] = {{"400", 400}, {"0", 0}, {"5000", 5000}, {"9000", 5000}, {"-5", 5000}, {"abc", 0}, {nullptr, 500}};
    for (const Case& c : cases) {
        ScopedSeam seam(g_commandBarsSeams.menuShowDelayText, [&c](CString& s) {
            if (c.text == nullptr)
                return FALSE;
            s = c.text;
            return TRUE;
        });
        EXPECT_EQ(c.delay, ReadMenuShowDelay()) << (c.text != nullptr ? c.text : "missing");
    }
}

// ---------------------------------------------------------------------------
// Keys

TEST_F(PopupMenusTest, NavigationKeysSkipSeparatorsAndWrap)
{
    HMENU hMenu = MakeMenu({{"&Alpha", 101}, kSep, {"&Beta", 102, MF_GRAYED}, {"&Gamma", 103}});
    CZUDPPopupMenu* pPopup = Open(hMenu);
    ASSERT_NE(nullptr, pPopup);
    CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();
    struct Step {
        UINT key;
        int hot;
    } steps[] = {{VK_HOME, 0}, {VK_DOWN, 2}, {VK_DOWN, 3}, {VK_DOWN, 0}, {VK_UP, 3}, {VK_END, 3}, {VK_UP, 2}, {VK_TAB, 3}};
    for (const Step& s : steps) {
        pPopup->SendMessage(WM_KEYDOWN, s.key);
        EXPECT_EQ(s.hot, pBar->GetHotIndex()) << "key " << s.key;
    }
    EXPECT_FALSE(pBar->HandleKey(VK_NEXT)) << "Page Down is not the bar's";
}

TEST_F(PopupMenusTest, EnterAndAccessKeysChooseItemsAndDisabledOnesOnlyClose)
{
    struct Case {
        UINT key;
        bool command;
        UINT expected;
    } cases[] = {{'G', true, 103}, {'B', false, 0}, {VK_RETURN, true, 101}};
    for (const Case& c : cases) {
        m_host.commands.clear();
        HMENU hMenu = MakeMenu({{"&Alpha", 101}, kSep, {"&Beta", 102, MF_GRAYED}, {"&Gamma", 103}});
        CZUDPPopupMenu* pPopup = Open(hMenu);
        ASSERT_NE(nullptr, pPopup);
        const HWND hPopup = pPopup->m_hWnd;
        if (c.key == VK_RETURN)
            pPopup->SendMessage(WM_KEYDOWN, VK_HOME);
        pPopup->SendMessage(WM_KEYDOWN, c.key);
        EXPECT_FALSE(::IsWindow(hPopup)) << "key " << c.key;
        trovtest::PumpPending();
        if (c.command) {
            ASSERT_EQ(1u, m_host.commands.size()) << "key " << c.key;
            EXPECT_EQ(c.expected, m_host.commands[0].second);
        } else {
            EXPECT_TRUE(m_host.commands.empty()) << "key " << c.key;
        }
    }
}

TEST_F(PopupMenusTest, KeysInAMenuWithoutSelectableItemsEndTheirSearch)
{
    HMENU hMenu = MakeMenu({kSep, kSep});
    CZUDPPopupMenu* pPopup = Open(hMenu);
    ASSERT_NE(nullptr, pPopup);
    CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();
    pBar->InsertButton(new CZUDPToolbarButton((UINT)-2, -1, "Label"));
    pBar->PositionButtons();
    for (UINT key : {VK_HOME, VK_END, VK_DOWN, VK_UP})
        EXPECT_TRUE(pBar->HandleKey(key));
    EXPECT_EQ(-1, pBar->GetHotIndex());
}

// ---------------------------------------------------------------------------
// Mouse

TEST_F(PopupMenusTest, AMoveAtTheCreationPointIsIgnoredAndAReleaseThereChoosesNothing)
{
    HMENU hMenu = MakeMenu({{"A", 101}, {"B", 102}});
    // The cursor already rests where the second item will be.
    m_cursor = CPoint(220, 150 + 2 + 22 + 10);
    CZUDPPopupMenu* pPopup = Open(hMenu);
    ASSERT_NE(nullptr, pPopup);
    CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();
    const CPoint ptCreation = m_cursor;
    MoveTo(pBar, ptCreation);
    MoveTo(pBar, ptCreation);
    EXPECT_EQ(-1, pBar->GetHotIndex());
    MoveTo(pBar, ItemCentre(pBar, 0));
    EXPECT_EQ(0, pBar->GetHotIndex());
    if (pBar->HitTest([&] {
            CPoint pt = ptCreation;
            pBar->ScreenToClient(&pt);
            return pt;
        }()) >= 0) {
        // The release of the click that opened the menu does not choose.
        MoveTo(pBar, ItemCentre(pBar, 0), WM_LBUTTONUP);
        EXPECT_TRUE(::IsWindow(pPopup->m_hWnd));
        trovtest::PumpPending();
        EXPECT_TRUE(m_host.commands.empty());
    }
}

TEST_F(PopupMenusTest, PressElsewhereDragAndReleaseOnAnItemChoosesIt)
{
    HMENU hMenu = MakeMenu({{"A", 101}, {"B", 102}});
    m_cursor = CPoint(150, 120);   // on the title the press was made
    CZUDPPopupMenu* pPopup = Open(hMenu);
    ASSERT_NE(nullptr, pPopup);
    CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();
    const HWND hPopup = pPopup->m_hWnd;
    MoveTo(pBar, ItemCentre(pBar, 1), WM_MOUSEMOVE, MK_LBUTTON);
    MoveTo(pBar, ItemCentre(pBar, 1), WM_MOUSEMOVE, MK_LBUTTON);
    MoveTo(pBar, ItemCentre(pBar, 1) + CPoint(1, 0), WM_MOUSEMOVE, MK_LBUTTON);
    ASSERT_EQ(1, pBar->GetHotIndex());
    MoveTo(pBar, ItemCentre(pBar, 1), WM_LBUTTONUP);
    EXPECT_FALSE(::IsWindow(hPopup));
    trovtest::PumpPending();
    ASSERT_EQ(1u, m_host.commands.size());
    EXPECT_EQ(std::make_pair(UINT(WM_COMMAND), 102u), m_host.commands[0]);
}

// ---------------------------------------------------------------------------
// Running a chosen item

TEST_F(PopupMenusTest, ChosenCommandsArePostedCountedAndCloseTheChain)
{
    struct Case {
        UINT command;
        UINT message;
    } cases[] = {{7201, WM_COMMAND}, {SC_MINIMIZE, WM_SYSCOMMAND}, {0xF1EF, WM_SYSCOMMAND}, {0xF1F0, WM_COMMAND}};
    for (const Case& c : cases) {
        m_host.commands.clear();
        HMENU hSub = ::CreatePopupMenu();
        ::AppendMenuA(hSub, MF_STRING, c.command, "Item");
        CZUDPPopupMenu* pPopup = Open(MakeMenu({{"Sub", 0, 0, hSub}}));
        ASSERT_NE(nullptr, pPopup);
        auto* pItem = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, pPopup->GetMenuBar()->GetButtonAt(0));
        ASSERT_TRUE(pItem->OpenPopupMenu(pPopup->GetMenuBar()));
        CZUDPPopupMenu* pSub = pItem->openPopup;
        ASSERT_NE(nullptr, pSub);
        EXPECT_EQ(&m_host, pSub->GetMessageTarget()) << "inherited from the parent popup";
        const HWND hTop = pPopup->m_hWnd, hSubWnd = pSub->m_hWnd;
        const UINT before = CZUDPToolBar::GetCommandUseCount(c.command);
        CZUDPPopupMenuBar* pSubBar = pSub->GetMenuBar();
        pSubBar->DispatchItemCommand(c.command, pSubBar->GetButtonAt(0));
        EXPECT_FALSE(::IsWindow(hSubWnd));
        EXPECT_FALSE(::IsWindow(hTop)) << "the whole chain closes";
        EXPECT_EQ(nullptr, g_activePopupMenu);
        EXPECT_EQ(0, g_lastChosenMenuItem);
        // System commands are reserved: the usage counts leave them out.
        EXPECT_EQ(before + (IsReservedCommand(c.command) ? 0 : 1), CZUDPToolBar::GetCommandUseCount(c.command));
        trovtest::PumpPending();
        ASSERT_EQ(1u, m_host.commands.size()) << c.command;
        EXPECT_EQ(c.message, m_host.commands[0].first) << c.command;
    }
}

TEST_F(PopupMenusTest, APaletteParentButtonTakesTheChosenCommand)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "bar host", WS_POPUP | WS_VISIBLE, 100, 100, 300, 40, nullptr,
                               nullptr));
    CZUDPToolBar bar;
    ASSERT_TRUE(bar.CreateBar(&frame));
    HMENU hMenu = MakeMenu({{"r", 7301}, {"g", 7302}, {"b", 7303}, {"k", 7304}});
    auto* pButton = new CPaletteButton(7301, hMenu);
    ASSERT_GE(bar.InsertButton(pButton), 0);
    pButton->SetRect(CRect(0, 0, 40, 22));
    ASSERT_TRUE(pButton->OpenPopupMenu(&bar));
    CZUDPPopupMenuBar* pBar = pButton->openPopup->GetMenuBar();
    EXPECT_TRUE(pBar->IsPaletteMode());
    EXPECT_EQ(2, pBar->GetPaletteRows());
    EXPECT_EQ(0, pBar->GetButtonAt(0)->wrapAfter);
    EXPECT_TRUE(pBar->GetButtonAt(1)->wrapAfter) << "two rows of two";
    pBar->DispatchItemCommand(7303, pBar->GetButtonAt(2));
    EXPECT_EQ(nullptr, pButton->openPopup);
    EXPECT_EQ(7303u, pButton->commandId);
    bar.DestroyWindow();
    frame.DestroyWindow();
    ::DestroyMenu(hMenu);
}

TEST_F(PopupMenusTest, AFrameThatRefusesThePopupFailsItsCreationAndItIsDeletedOnce)
{
    CRefusingFrame* pFrame = new CRefusingFrame;
    ASSERT_TRUE(pFrame->Create(nullptr, "refusing", WS_OVERLAPPEDWINDOW));
    CCountedPopup::s_deleted = 0;
    auto* pPopup = new CCountedPopup;
    EXPECT_FALSE(pPopup->CreatePopup(pFrame, 100, 100, MakeMenu({{"A", 101}}), FALSE, TRUE));
    EXPECT_EQ(1, CCountedPopup::s_deleted);
    EXPECT_EQ(nullptr, g_activePopupMenu);
    pFrame->DestroyWindow();
    delete pFrame;
}

// ---------------------------------------------------------------------------
// Animation and shadows

TEST_F(PopupMenusTest, SlideAnimationStepsByTheClockUntilTheMenuIsRevealed)
{
    g_menuAnimation = CZUDPPopupMenu::kSlide;
    HMENU hMenu = MakeMenu({{"A", 101}, {"B", 102}, {"C", 103}, {"D", 104}, {"E", 105}, {"F", 106}});
    CZUDPPopupMenu* pPopup = Open(hMenu);
    ASSERT_NE(nullptr, pPopup);
    CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();
    const int nRow = pBar->GetRowHeight();
    EXPECT_FALSE(pPopup->IsAnimationDone());
    EXPECT_EQ(15u, TimerOf(pPopup, 1));
    EXPECT_FALSE(pBar->IsWindowVisible());
    EXPECT_EQ(nRow, pPopup->GetAnimatedSize().cy);
    EXPECT_EQ(pPopup->GetMenuSize().cx, pPopup->GetAnimatedSize().cx);

    m_now += 30;   // two steps
    pPopup->SendMessage(WM_TIMER, 1);
    EXPECT_EQ(3 * nRow, pPopup->GetAnimatedSize().cy);
    for (int i = 0; i < 20 && !pPopup->IsAnimationDone(); ++i) {
        m_now += 15;
        pPopup->SendMessage(WM_TIMER, 1);
    }
    EXPECT_TRUE(pPopup->IsAnimationDone());
    EXPECT_EQ(UINT(-1), TimerOf(pPopup, 1));
    EXPECT_TRUE(pBar->IsWindowVisible());
    EXPECT_EQ(pPopup->GetMenuSize(), pPopup->GetAnimatedSize());
}

TEST_F(PopupMenusTest, FadeStepsTenPercentAndIsDroppedOnAn8BitScreen)
{
    g_menuAnimation = CZUDPPopupMenu::kFade;
    CZUDPPopupMenu* pPopup = Open(MakeMenu({{"A", 101}}));
    ASSERT_NE(nullptr, pPopup);
    EXPECT_EQ(CZUDPPopupMenu::kFade, pPopup->GetResolvedAnimation());
    m_now += 15;
    pPopup->SendMessage(WM_TIMER, 1);
    EXPECT_EQ(10, pPopup->GetFadePercent());
    pPopup->SendMessage(WM_TIMER, 1);
    EXPECT_EQ(20, pPopup->GetFadePercent());

    SetScreenDepth(8);
    g_menuAnimation = CZUDPPopupMenu::kFade;
    CZUDPPopupMenu* pFlat = Open(MakeMenu({{"A", 101}}));
    ASSERT_NE(nullptr, pFlat);
    EXPECT_TRUE(pFlat->IsAnimationDone());
    EXPECT_EQ(0, g_menuAnimation) << "no fade at 8 bits per pixel";
}

// The fade's pictures have the menu's size.  A menu that grows during the
// fade makes them again at its next animated paint (the screen is copied
// again); show-all ends the fade before it grows the menu.
TEST_F(PopupMenusTest, AFadingMenuThatGrowsNeverPaintsThroughPicturesOfItsOldSize)
{
    int nCaptures = 0;
    ScopedSeam<BOOL(HDC, int, int, HDC, int, int)> capture(g_commandBarsSeams.captureScreen,
                                                           [&nCaptures](HDC, int, int, HDC, int, int) {
                                                               ++nCaptures;
                                                               return TRUE;
                                                           });
    g_menuAnimation = CZUDPPopupMenu::kFade;
    CZUDPPopupMenu* pPopup = Open(MakeMenu({{"A", 101}, {"B", 102}}));
    ASSERT_NE(nullptr, pPopup);
    ASSERT_FALSE(pPopup->IsAnimationDone());
    pPopup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_EQ(1, nCaptures);
    CZUDPPopupMenuBar* pRows = pPopup->GetMenuBar();
    auto* pRow = new CZUDPToolbarMenuButton(103, nullptr, -1, "A row far wider than every other row of this menu");
    pRow->showText = TRUE;
    ASSERT_GE(pRows->InsertButton(pRow), 0);
    pPopup->RecalcLayoutAndRedraw();
    pPopup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(2, nCaptures) << "new pictures for the new size";

    // Show-all on a fading personalized menu.
    g_coreCommands.AddTail(9999);
    g_commandUsage.ClearCounts();
    CZUDPToolBar::CountCommandUse(7601);
    ScopedSeam<SHORT(int)> keys(g_frameworkSeams.keyState,
                                [](int key) -> SHORT { return key == VK_CONTROL ? SHORT(0x8000) : 0; });
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "bar host", WS_POPUP | WS_VISIBLE, 100, 100, 300, 40, nullptr,
                               nullptr));
    ButtonMenuFixture fx;
    CZUDPPopupMenu* pMenu = fx.Open(&frame, MakeMenu({{"&Used", 7601}, {"&Hidden", 7602}, {"H&idden too", 7604}}));
    ASSERT_NE(nullptr, pMenu);
    ASSERT_FALSE(pMenu->IsAnimationDone());
    pMenu->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    pMenu->SendMessage(WM_KEYDOWN, VK_DOWN);
    EXPECT_TRUE(pMenu->GetMenuBar()->AreAllCommandsShown());
    EXPECT_TRUE(pMenu->IsAnimationDone()) << "the fade ended before the menu grew";
    EXPECT_EQ(UINT(-1), TimerOf(pMenu, 1));
    nCaptures = 0;
    pMenu->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    m_now += 15;
    pMenu->SendMessage(WM_TIMER, 1);
    EXPECT_EQ(0, nCaptures);
    frame.DestroyWindow();
}

TEST_F(PopupMenusTest, ShadowIsDrawnWithItsArgumentsAndNotInCustomization)
{
    uitest::RecordingManagerScope manager;
    g_menuShadows = TRUE;
    CZUDPPopupMenu* pPopup = Open(MakeMenu({{"A", 101}, {"B", 102}}));
    ASSERT_NE(nullptr, pPopup);
    EXPECT_EQ(6, pPopup->m_iShadowSize);
    CRect rectClient;
    pPopup->GetClientRect(&rectClient);
    EXPECT_EQ(pPopup->GetMenuSize() + CSize(6, 6), rectClient.Size());

    COLORREF* pBits = nullptr;
    HBITMAP hBitmap = CZUDPDrawManager::Create32BitDibSection(rectClient.Size(), (LPVOID*)&pBits);
    ASSERT_NE(nullptr, hBitmap);
    CDC dc;
    dc.Attach(::CreateCompatibleDC(nullptr));
    HGDIOBJ hOld = ::SelectObject(dc.m_hDC, hBitmap);
    manager->Clear();
    pPopup->DrawMenuFrame(&dc);
    ::SelectObject(dc.m_hDC, hOld);
    ::DeleteDC(dc.Detach());
    ::DeleteObject(hBitmap);

    const auto shadows = manager->Of("DrawPopupMenuShadow");
    ASSERT_EQ(1u, shadows.size());
    EXPECT_EQ(CRect(0, 0, rectClient.right - 6, rectClient.bottom - 6), shadows[0].rect);
    EXPECT_EQ((std::vector<int>{6, 100, 65, FALSE}), shadows[0].flags);
    EXPECT_TRUE(manager->spared.IsRectEmpty()) << "no parent button to spare";
    ASSERT_EQ(1, manager->Count("DrawPopupMenuBorder"));
    EXPECT_EQ(shadows[0].rect, manager->Of("DrawPopupMenuBorder")[0].rect);
    EXPECT_EQ(CZUDPPopupMenu::kShadowRight, pPopup->HitTestArea(CPoint(rectClient.right - 2, 5) + [&] {
        CPoint pt(0, 0);
        pPopup->ClientToScreen(&pt);
        return pt;
    }()));

    g_customizeMode = TRUE;
    g_menuAnimation = CZUDPPopupMenu::kSlide;
    CZUDPPopupMenu* pCustomizing = Open(MakeMenu({{"A", 101}}));
    ASSERT_NE(nullptr, pCustomizing);
    EXPECT_EQ(0, pCustomizing->m_iShadowSize);
    EXPECT_TRUE(pCustomizing->IsAnimationDone());
    g_customizeMode = FALSE;
}

TEST_F(PopupMenusTest, ShadowWindowRendersItsSizeWithAlphaAndFollowsNewAlpha)
{
    // What the window system is handed: the size and the constant alpha.
    static std::vector<std::pair<CSize, BYTE>> s_applied;
    s_applied.clear();
    ScopedValue<decltype(g_uiEnvironment.m_updateLayeredWindow)> layeredUpdate(g_uiEnvironment.m_updateLayeredWindow);
    g_uiEnvironment.m_updateLayeredWindow = [](HWND, HDC, POINT*, SIZE* pSize, HDC, POINT*, COLORREF,
                                               BLENDFUNCTION* pBlend, DWORD dwFlags) -> BOOL {
        if (pSize != nullptr && pBlend != nullptr && dwFlags == ULW_ALPHA)
            s_applied.emplace_back(CSize(pSize->cx, pSize->cy), pBlend->SourceConstantAlpha);
        return TRUE;
    };
    CZUDPPopupMenu* pPopup = Open(MakeMenu({{"A", 101}}));
    ASSERT_NE(nullptr, pPopup);
    auto* pShadow = new CZUDPShadowWnd(pPopup, 6);
    ASSERT_TRUE(pShadow->Create());
    s_applied.clear();
    pShadow->SetWindowPos(nullptr, 0, 0, 60, 40, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    EXPECT_EQ(CSize(60, 40), pShadow->GetRenderedSize());
    ASSERT_NE(nullptr, pShadow->GetRenderedBits());
    int nTinted = 0;
    for (int i = 0; i < 60 * 40; ++i)
        nTinted += (pShadow->GetRenderedBits()[i] >> 24) != 0;
    EXPECT_GT(nTinted, 0);
    ASSERT_FALSE(s_applied.empty());
    EXPECT_EQ(std::make_pair(CSize(60, 40), BYTE(255)), s_applied.back()) << "applied at full constant alpha";
    s_applied.clear();
    pShadow->SetAlpha(128);
    EXPECT_EQ(128, pShadow->GetAlpha());
    ASSERT_EQ(1u, s_applied.size()) << "a new alpha is applied again";
    EXPECT_EQ(std::make_pair(CSize(60, 40), BYTE(128)), s_applied[0]);
    pShadow->SetAlpha(128);
    EXPECT_EQ(1u, s_applied.size()) << "the same alpha changes nothing";
    pShadow->DestroyWindow();   // deletes itself

    SetScreenDepth(8);
    CZUDPShadowWnd flat(pPopup, 6);
    EXPECT_FALSE(flat.Create()) << "no layered shadow on an 8-bit screen";
}

// The shadow window shows with its popup, one shadow depth down and to the
// right (the popup's own strips are not drawn then).
TEST_F(PopupMenusTest, AShadowWindowShowsWithItsPopup)
{
    if (g_uiEnvironment.m_updateLayeredWindow == nullptr)
        GTEST_SKIP() << "no layered windows";
    g_menuShadows = TRUE;
    auto* pPopup = new CShadowWindowPopup;
    ASSERT_TRUE(pPopup->CreatePopup(&m_host, 200, 150, MakeMenu({{"A", 101}, {"B", 102}}), FALSE, TRUE));
    m_opened.push_back(pPopup->m_hWnd);
    EXPECT_EQ(0, pPopup->m_iShadowSize);
    CZUDPShadowWnd* pShadow = pPopup->GetShadowWindow();
    ASSERT_NE(nullptr, pShadow);
    EXPECT_TRUE(pShadow->IsWindowVisible());
    CRect rectPopup, rectShadow;
    pPopup->GetWindowRect(&rectPopup);
    pShadow->GetWindowRect(&rectShadow);
    rectPopup.OffsetRect(6, 6);
    EXPECT_EQ(rectPopup, rectShadow);

    // It follows the popup's moves and its hiding.
    pPopup->SetWindowPos(nullptr, 300, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pPopup->GetWindowRect(&rectPopup);
    pShadow->GetWindowRect(&rectShadow);
    rectPopup.OffsetRect(6, 6);
    EXPECT_EQ(rectPopup, rectShadow) << "moved with the popup";
    pPopup->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    EXPECT_FALSE(pShadow->IsWindowVisible()) << "hidden with the popup";
}

// The library keeps the screen's depth rather than asking the screen at
// every opening: a new display mode renews it (an open popup is told, as a
// top-level window), so the next popup casts no shadow and does not fade
// on an 8-bit screen.
TEST_F(PopupMenusTest, ANewDisplayModeRenewsTheKeptScreenDepth)
{
    g_menuShadows = TRUE;
    CZUDPPopupMenu* pPopup = Open(MakeMenu({{"A", 101}}));
    ASSERT_NE(nullptr, pPopup);
    EXPECT_EQ(6, pPopup->m_iShadowSize);

    m_depth = 8;   // the screen's answer; the library's copy is not touched
    pPopup->SendMessage(WM_DISPLAYCHANGE, 8, MAKELPARAM(1024, 768));
    EXPECT_EQ(8, g_uiEnvironment.m_bitsPerPixel);
    g_menuAnimation = CZUDPPopupMenu::kFade;
    CZUDPPopupMenu* pFlat = Open(MakeMenu({{"A", 101}}));
    ASSERT_NE(nullptr, pFlat);
    EXPECT_EQ(0, pFlat->m_iShadowSize);
    EXPECT_TRUE(pFlat->IsAnimationDone()) << "no fade at 8 bits per pixel";

    // Back to true colour, through the same message (the colours derived
    // from the depth follow it).
    m_depth = m_screenDepth.Saved();
    pFlat->SendMessage(WM_DISPLAYCHANGE, WPARAM(m_screenDepth.Saved()), MAKELPARAM(1024, 768));
    EXPECT_EQ(m_screenDepth.Saved(), g_uiEnvironment.m_bitsPerPixel);
}

// The monitor is looked up once per opening: a submenu whose point lies in
// its parent's work area takes the parent's answer; one whose point lies
// outside it (here the parent was moved across the monitors' edge) asks
// for its own monitor and is placed on it.
TEST_F(PopupMenusTest, TheMonitorIsLookedUpOncePerOpeningAndASubmenuOnAnotherMonitorAsksAgain)
{
    const CRect rectLeftWork(0, 0, 400, 740);
    const CRect rectRightWork(400, 0, 1400, 740);
    int nLookUps = 0;
    ScopedSeam<BOOL(POINT, RECT*)> monitors{g_foundationSeams.monitorWorkArea, [&](POINT pt, RECT* r) {
                                                ++nLookUps;
                                                *r = pt.x < 400 ? rectLeftWork : rectRightWork;
                                                return TRUE;
                                            }};
    struct Case {
        const char* what;
        int xParentMovedTo;   // -1: where it opened
        int nSubmenuLookUps;
        CRect rectSubmenuWork;
    } cases[] = {
        {"a submenu on the parent's monitor", -1, 0, rectLeftWork},
        {"a submenu on the next monitor", 360, 1, rectRightWork},
    };
    for (const Case& c : cases) {
        nLookUps = 0;
        HMENU hMenu = MakeMenu({{"Sub", 0, 0, MakeMenu({{"Inner item", 201}})}, {"B", 102}});
        CZUDPPopupMenu* pPopup = Open(hMenu, CPoint(20, 100));
        ASSERT_NE(nullptr, pPopup) << c.what;
        EXPECT_EQ(1, nLookUps) << c.what;
        if (c.xParentMovedTo >= 0)
            pPopup->SetWindowPos(nullptr, c.xParentMovedTo, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();
        auto* pItem = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, pBar->GetButtonAt(0));
        ASSERT_NE(nullptr, pItem) << c.what;
        nLookUps = 0;
        ASSERT_TRUE(pItem->OpenPopupMenu(pBar)) << c.what;
        ASSERT_NE(nullptr, pItem->openPopup) << c.what;
        EXPECT_EQ(c.nSubmenuLookUps, nLookUps) << c.what;
        CRect rectParent, rectSub;
        pPopup->GetWindowRect(&rectParent);
        pItem->openPopup->GetWindowRect(&rectSub);
        EXPECT_GE(rectSub.left, rectParent.right - 1) << c.what << ": opens right of its parent";
        EXPECT_TRUE(c.rectSubmenuWork.PtInRect(rectSub.TopLeft())) << c.what;
        pPopup->DestroyWindow();
    }
}

// ---------------------------------------------------------------------------
// Scrolling, resizing and tear-off

// A menu taller than the work area scrolls: resting on the scroll-down
// area scrolls one row per 80 ms timer until the last row shows, then the
// timer stops; End and Home bring the last and first items into view.
TEST_F(PopupMenusTest, ScrollAreasScrollOneRowPerTimerUntilTheEnd)
{
    m_workArea = CRect(0, 0, 1024, 300);
    HMENU hMenu = ::CreatePopupMenu();
    for (UINT i = 0; i < 40; ++i) {
        char text[16];
        sprintf(text, "Item %u", i);
        ::AppendMenuA(hMenu, MF_STRING, 1000 + i, text);
    }
    CZUDPPopupMenu* pPopup = Open(hMenu, CPoint(100, 10));
    ASSERT_NE(nullptr, pPopup);
    CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();
    EXPECT_TRUE(pPopup->IsHeightLimited());
    CRect rectWindow;
    pPopup->GetWindowRect(&rectWindow);
    EXPECT_LE(rectWindow.bottom, 300);
    EXPECT_TRUE(pPopup->GetScrollUpArea().IsRectEmpty());
    const CRect rectDown = pPopup->GetScrollDownArea();
    ASSERT_FALSE(rectDown.IsRectEmpty());

    // The cursor rests on the scroll-down area.
    CPoint ptDown = rectDown.CenterPoint();
    pPopup->ClientToScreen(&ptDown);
    m_cursor = ptDown;
    CPoint ptClient = rectDown.CenterPoint();
    pPopup->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(ptClient.x, ptClient.y));
    EXPECT_EQ(1, pPopup->GetScrollDirection());
    EXPECT_EQ(80u, TimerOf(pPopup, CZUDPPopupMenu::kScrollTimer));
    int nSteps = 0;
    for (int nRow = 0; TimerOf(pPopup, CZUDPPopupMenu::kScrollTimer) != UINT(-1) && nSteps < 100; ++nSteps) {
        pPopup->SendMessage(WM_TIMER, CZUDPPopupMenu::kScrollTimer);
        if (TimerOf(pPopup, CZUDPPopupMenu::kScrollTimer) != UINT(-1)) {
            EXPECT_EQ(nRow + 1, pBar->GetFirstVisibleRow()) << "one row per step";
            nRow = pBar->GetFirstVisibleRow();
        }
    }
    EXPECT_LT(nSteps, 100);
    EXPECT_FALSE(pPopup->CanScrollDown());
    EXPECT_EQ(0, pPopup->GetScrollDirection());
    CRect rectBarClient;
    pBar->GetClientRect(&rectBarClient);
    EXPECT_LE(pBar->GetButtonAt(39)->Rect().bottom, rectBarClient.bottom) << "the last item shows";
    EXPECT_FALSE(pPopup->GetScrollUpArea().IsRectEmpty());

    // Home goes back to the first row; End shows the last item again.
    m_cursor = CPoint(0, 0);
    pPopup->SendMessage(WM_KEYDOWN, VK_HOME);
    EXPECT_EQ(0, pBar->GetHotIndex());
    EXPECT_EQ(0, pBar->GetFirstVisibleRow());
    EXPECT_TRUE(pPopup->GetScrollUpArea().IsRectEmpty());
    pPopup->SendMessage(WM_KEYDOWN, VK_END);
    EXPECT_EQ(39, pBar->GetHotIndex());
    pBar->GetClientRect(&rectBarClient);
    EXPECT_LE(pBar->GetButtonAt(39)->Rect().bottom, rectBarClient.bottom);
    EXPECT_GE(pBar->GetButtonAt(39)->Rect().top, rectBarClient.top);
}

// The resize loop follows the cursor from the window's top-left corner
// (within the minimum size) until the button is released, and does not
// start while another window holds the mouse.
TEST_F(PopupMenusTest, ResizeLoopFollowsTheCursorWithinTheMinimumSize)
{
    struct Case {
        const char* what;
        CSize drag;       // cursor offset from the window's top-left corner
        bool otherCapture;
        CSize expected;   // window size afterwards (-1: unchanged)
        bool quitPending = false;   // the application was asked to quit
    } cases[] = {
        {"larger", CSize(300, 260), false, CSize(0, 260)},
        {"below the minimum", CSize(20, 20), false, CSize(120, 72)},
        {"another window holds the mouse", CSize(300, 260), true, CSize(-1, -1)},
        {"a quit request is pending", CSize(300, 260), false, CSize(-1, -1), true},
    };
    for (const Case& c : cases) {
        CZUDPPopupMenu* pPopup = new CZUDPPopupMenu;
        pPopup->AllowResize(120, 60);
        ASSERT_TRUE(pPopup->CreatePopup(&m_host, 200, 150, MakeMenu({{"A", 101}, {"B", 102}}), FALSE, TRUE));
        m_opened.push_back(pPopup->m_hWnd);
        const int b = pPopup->BorderWidth();
        CRect rectBefore;
        pPopup->GetWindowRect(&rectBefore);

        // The resize bar's corner answers the hit test.
        CPoint ptCorner(rectBefore.right - b - 2, rectBefore.bottom - b - 2);
        EXPECT_EQ(HTBOTTOMRIGHT, (int)pPopup->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptCorner.x, ptCorner.y)))
            << c.what;

        if (c.otherCapture)
            m_host.SetCapture();
        m_cursor = rectBefore.TopLeft() + c.drag;
        pPopup->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
        pPopup->PostMessage(WM_LBUTTONUP, 0, 0);
        if (c.quitPending)
            ::PostQuitMessage(3);
        pPopup->SendMessage(WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, MAKELPARAM(ptCorner.x, ptCorner.y));
        if (c.quitPending) {
            MSG msg;
            EXPECT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit request is kept";
            EXPECT_EQ(3, int(msg.wParam));
            while (::PeekMessageA(&msg, nullptr, WM_MOUSEMOVE, WM_LBUTTONUP, PM_REMOVE)) {
            }
        }
        if (c.otherCapture) {
            ::ReleaseCapture();
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, WM_MOUSEMOVE, WM_LBUTTONUP, PM_REMOVE)) {
            }
        }
        CRect rectAfter;
        pPopup->GetWindowRect(&rectAfter);
        const CSize expected(c.expected.cx == 0 ? c.drag.cx + 2 * b : c.expected.cx, c.expected.cy);
        if (c.expected.cx < 0)
            EXPECT_EQ(rectBefore.Size(), rectAfter.Size()) << c.what;
        else
            EXPECT_EQ(expected, rectAfter.Size()) << c.what;
        EXPECT_EQ(rectBefore.TopLeft(), rectAfter.TopLeft()) << c.what;
        EXPECT_EQ(nullptr, ::GetCapture()) << c.what;
        pPopup->DestroyWindow();
    }
}

namespace {

// A window of the program's that takes the mouse when told, counts a
// message of its own and notes a last one.
class CMouseTakingWnd : public CWnd {
public:
    enum : UINT { kTakeTheMouse = WM_APP + 60, kCounted, kLast };
    int counted = 0;
    bool lastCame = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case kTakeTheMouse:
            SetCapture();
            return 0;
        case kCounted:
            ++counted;
            return 0;
        case kLast:
            lastCame = true;
            return 0;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }
};

} // namespace

// A window of the program's takes the mouse while the user resizes a menu
// (a handler of its own that the resize loop dispatched): the resize ends,
// and the message the loop took next is handled, once, as the program's
// loop would handle it.
TEST_F(PopupMenusTest, TheResizeLoopHandsOnTheMessageItTookAfterItLostTheMouse)
{
    CZUDPPopupMenu* pPopup = new CZUDPPopupMenu;
    pPopup->AllowResize(120, 60);
    ASSERT_TRUE(pPopup->CreatePopup(&m_host, 200, 150, MakeMenu({{"A", 101}, {"B", 102}}), FALSE, TRUE));
    m_opened.push_back(pPopup->m_hWnd);
    CMouseTakingWnd taker;
    ASSERT_TRUE(taker.CreateEx(0, nullptr, "taker", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    const int b = pPopup->BorderWidth();
    CRect rectBefore;
    pPopup->GetWindowRect(&rectBefore);
    const CPoint ptCorner(rectBefore.right - b - 2, rectBefore.bottom - b - 2);
    m_cursor = ptCorner;

    // The press on the resize bar's corner, then the program's messages.
    pPopup->PostMessage(WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, MAKELPARAM(ptCorner.x, ptCorner.y));
    taker.PostMessage(CMouseTakingWnd::kTakeTheMouse);
    taker.PostMessage(CMouseTakingWnd::kCounted);
    taker.PostMessage(CMouseTakingWnd::kLast);
    EXPECT_TRUE(trovtest::PumpUntil([&] { return taker.lastCame; })) << "the program's last message came";
    EXPECT_EQ(taker.m_hWnd, ::GetCapture()) << "the program's window holds the mouse";
    EXPECT_EQ(1, taker.counted) << "the message the resize loop took after it lost the mouse was handled once";
    ::ReleaseCapture();
    taker.DestroyWindow();
}

namespace {

// A library frame with a toolbar whose menu button opens a menu that can
// be torn off; the frame's tear-off hook answers as told.
class CTearOffFrame : public CZUDPFrameWnd {
public:
    BOOL accept = TRUE;
    int asked = 0;
    BOOL OnTearOffMenu(CZUDPPopupMenu* pMenu, CZUDPBaseControlBar* pBar) override
    {
        (void)pMenu;
        (void)pBar;
        ++asked;
        return accept;
    }
};

const UINT kTearOffId = 4711;

struct TearOffFixture {
    CTearOffFrame frame;
    CZUDPToolBar toolbar;
    CZUDPToolbarMenuButton* pButton = nullptr;
    HMENU hMenu = nullptr;

    bool Make()
    {
        if (!frame.Create(nullptr, "tear-off", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)))
            return false;
        if (!toolbar.CreateBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE930))
            return false;
        toolbar.SetWindowPos(nullptr, 0, 0, 300, 30, SWP_NOZORDER | SWP_NOACTIVATE);
        hMenu = MakeMenu({{"&Cut", 101}, {"&Copy", 102}, kSep, {"&Paste", 103}});
        pButton = new CZUDPToolbarMenuButton((UINT)-1, hMenu, -1, "&Edit");
        pButton->SetTearOffId(kTearOffId);
        if (toolbar.InsertButton(pButton) < 0)
            return false;
        pButton->SetRect(CRect(0, 0, 40, 22));
        return true;
    }
    ~TearOffFixture()
    {
        if (toolbar.GetSafeHwnd() != nullptr)
            toolbar.DestroyWindow();
        if (frame.GetSafeHwnd() != nullptr)
            frame.DestroyWindow();
        if (hMenu != nullptr)
            ::DestroyMenu(hMenu);
    }
    CZUDPFrameImpl& Impl() { return frame.GetFrameImpl(); }
    int TornOffCount() { return (int)Impl().m_listTearOffToolbars.GetCount(); }
};

} // namespace

// A palette's torn-off bar gets the length of its grid: the column width
// times (items / palette rows + 1); a plain menu's bar keeps the default.
TEST_F(PopupMenusTest, APalettesTornOffBarHasTheLengthOfItsGrid)
{
    TearOffFixture fx;
    ASSERT_TRUE(fx.Make());
    HMENU hPalette = MakeMenu({{"r", 7301}, {"g", 7302}, {"b", 7303}, {"k", 7304}, {"w", 7305}});
    auto* pPalette = new CPaletteButton(7301, hPalette);
    ASSERT_GE(fx.toolbar.InsertButton(pPalette), 0);
    pPalette->SetRect(CRect(40, 0, 80, 22));
    struct Row {
        CZUDPToolbarMenuButton* button;
        bool palette;
    } rows[] = {{pPalette, true}, {fx.pButton, false}};
    for (const Row& row : rows) {
        ASSERT_TRUE(row.button->OpenPopupMenu(&fx.toolbar));
        CZUDPPopupMenu* pPopup = row.button->openPopup;
        ASSERT_NE(nullptr, pPopup);
        std::unique_ptr<CZUDPControlBar> pBar(pPopup->CreateTearOffBar(&fx.frame, kTearOffId + 1, "Torn"));
        ASSERT_NE(nullptr, pBar);
        auto* pToolBar = DYNAMIC_DOWNCAST(CZUDPToolBar, pBar.get());
        ASSERT_NE(nullptr, pToolBar);
        if (row.palette)
            EXPECT_EQ(pToolBar->GetColumnWidth() * (5 / 2 + 1), pToolBar->GetMRUWidth());
        else
            EXPECT_EQ(CZUDPToolBar().GetMRUWidth(), pToolBar->GetMRUWidth());
        pBar->DestroyWindow();
        row.button->CancelMode();
    }
    ::DestroyMenu(hPalette);
}

// The tear-off caption: a press and a release on it tear nothing off;
// moving off it with the button down floats a toolbar of the menu's items
// (caption without "&", control id = the tear-off id) that follows the
// cursor until the release, and the menu closes.  Escape or the right
// button cancel: the bar goes and the menu shows again.  The frame may
// refuse; a menu torn off again brings its bar back.
TEST_F(PopupMenusTest, TearOffCaptionFloatsTheMenuAsAToolbar)
{
    TearOffFixture fx;
    ASSERT_TRUE(fx.Make());
    CPoint ptGrip(-1, -1);
    ScopedSeam<BOOL(int, int)> setCursor(g_frameworkSeams.setCursorPos, [&](int x, int y) {
        ptGrip = CPoint(x, y);
        return TRUE;
    });
    auto open = [&]() -> CZUDPPopupMenu* {
        return fx.pButton->OpenPopupMenu(&fx.toolbar) ? fx.pButton->openPopup : nullptr;
    };
    // Press on the caption, then leave it with the button down: the loop
    // reads the messages queued for it.
    auto tear = [&](CZUDPPopupMenu* pPopup, std::initializer_list<std::pair<UINT, WPARAM>> queued) {
        const CRect rectCaption = pPopup->m_rectTearOffCaption;
        const CPoint ptOn = rectCaption.CenterPoint();
        pPopup->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptOn.x, ptOn.y));
        for (const auto& q : queued)
            fx.frame.PostMessage(q.first, q.second, 0);
        pPopup->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptOn.x, rectCaption.bottom + 8));
    };

    CZUDPPopupMenu* pPopup = open();
    ASSERT_NE(nullptr, pPopup);
    HWND hWndPopup = pPopup->m_hWnd;
    ASSERT_FALSE(pPopup->m_rectTearOffCaption.IsRectEmpty());
    CPoint ptCaption = pPopup->m_rectTearOffCaption.CenterPoint();
    pPopup->ClientToScreen(&ptCaption);
    EXPECT_EQ(CZUDPPopupMenu::kTearOffCaption, pPopup->HitTestArea(ptCaption));

    // Press and release on the caption.
    const CPoint ptOn = pPopup->m_rectTearOffCaption.CenterPoint();
    pPopup->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptOn.x, ptOn.y));
    EXPECT_EQ(hWndPopup, ::GetCapture());
    pPopup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptOn.x, ptOn.y));
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(0, fx.TornOffCount());
    EXPECT_TRUE(::IsWindow(hWndPopup));

    // Cancelled by Escape, then by the right button.
    for (UINT cancel : {UINT(WM_KEYDOWN), UINT(WM_RBUTTONDOWN)}) {
        tear(pPopup, {{WM_MOUSEMOVE, MK_LBUTTON}, {cancel, cancel == WM_KEYDOWN ? VK_ESCAPE : MK_RBUTTON}});
        EXPECT_EQ(0, fx.TornOffCount()) << cancel;
        ASSERT_TRUE(::IsWindow(hWndPopup)) << cancel;
        EXPECT_TRUE(pPopup->IsWindowVisible()) << "the menu shows again";
        EXPECT_EQ(nullptr, ::GetCapture());
    }
    EXPECT_EQ(2, fx.frame.asked);

    // Refused by the frame: no bar, the menu stays.
    fx.frame.accept = FALSE;
    tear(pPopup, {});
    EXPECT_EQ(0, fx.TornOffCount());
    EXPECT_TRUE(::IsWindow(hWndPopup));
    fx.frame.accept = TRUE;

    // Placed: moved by the cursor, released.
    m_cursor = CPoint(400, 300);
    tear(pPopup, {{WM_MOUSEMOVE, MK_LBUTTON}, {WM_LBUTTONUP, 0}});
    EXPECT_FALSE(::IsWindow(hWndPopup)) << "the menu closed";
    EXPECT_EQ(nullptr, fx.pButton->openPopup);
    ASSERT_EQ(1, fx.TornOffCount());
    auto* pBar = DYNAMIC_DOWNCAST(CZUDPToolBar, fx.Impl().FindTearOffBar(kTearOffId));
    ASSERT_NE(nullptr, pBar);
    CString strTitle;
    pBar->GetWindowText(strTitle);
    EXPECT_STREQ("Edit", strTitle);
    std::vector<UINT> commands;
    for (int i = 0; i < pBar->GetCount(); ++i)
        commands.push_back(pBar->GetButtonAt(i)->commandId);
    EXPECT_EQ((std::vector<UINT>{101, 102, 0, 103}), commands);
    CZUDPMiniFrameWnd* pMiniFrame = pBar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, pMiniFrame);
    CRect rectMini;
    pMiniFrame->GetWindowRect(&rectMini);
    // The cursor was put 5 pixels below the middle of the frame's top
    // edge; the frame then followed the cursor keeping that grip.
    EXPECT_EQ(CPoint(400, 300) - CSize(rectMini.Width() / 2, 5), rectMini.TopLeft());
    EXPECT_NE(CPoint(-1, -1), ptGrip);

    // Torn off again: the same bar comes back, no new one.
    fx.frame.asked = 0;
    pPopup = open();
    ASSERT_NE(nullptr, pPopup);
    hWndPopup = pPopup->m_hWnd;
    m_cursor = CPoint(300, 200);
    tear(pPopup, {{WM_MOUSEMOVE, MK_LBUTTON}, {WM_LBUTTONUP, 0}});
    EXPECT_FALSE(::IsWindow(hWndPopup));
    EXPECT_EQ(1, fx.TornOffCount());
    EXPECT_EQ(pBar, fx.Impl().FindTearOffBar(kTearOffId));
    EXPECT_EQ(0, fx.frame.asked) << "the frame is asked about new bars only";
}

// A checked row shows its mark in the image column (a check, or a dot for
// a radio item); an unchecked row leaves the column empty.  The menu's
// default row, measured with the bold font, is drawn with it too.
TEST_F(PopupMenusTest, CheckedRowsShowTheirMarkAndTheDefaultRowIsBold)
{
    HMENU hMenu = MakeMenu({{"Plain", 101}, {"Checked", 102, MF_CHECKED}, {"Radio", 103, MF_CHECKED},
                            {"Wwww", 104}, {"Wwww", 105}});
    ::SetMenuDefaultItem(hMenu, 104, FALSE);
    CZUDPPopupMenu* pPopup = Open(hMenu);
    ASSERT_NE(nullptr, pPopup);
    CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();
    ASSERT_EQ(5, pBar->GetCount());
    ASSERT_TRUE(pBar->GetButtonAt(1)->style & TBBS_CHECKED);
    static_cast<CZUDPToolbarMenuButton*>(pBar->GetButtonAt(2))->radioCheck = TRUE;
    CRect rectClient;
    pBar->GetClientRect(&rectClient);
    trovtest::DibCanvas canvas(rectClient.Width(), rectClient.Height());
    CDC dc;
    dc.Attach(canvas.Dc());
    pBar->PaintBar(&dc);
    dc.Detach();
    const int nColumnRight = CZUDPToolBar::GetMenuItemImageSize().cx +
                             2 * CZUDPVisualManager::GetActiveManager()->GetMenuImageMargin();
    auto ink = [&](int i, bool bImageColumn) {
        CRect rect = pBar->GetButtonAt(i)->Rect();
        if (bImageColumn)
            rect.right = rect.left + nColumnRight;
        else
            rect.left += nColumnRight;
        rect.DeflateRect(2, 2);
        const COLORREF background = canvas.Pixel(rect.left, rect.top);
        return canvas.CountOther(rect, background, 40);
    };
    EXPECT_EQ(0, ink(0, true));
    EXPECT_GT(ink(1, true), 4) << "a check mark";
    EXPECT_GT(ink(2, true), 4) << "a radio dot";
    EXPECT_GT(ink(3, false), ink(4, false)) << "the default row's text is bold";
}

// ---------------------------------------------------------------------------
// Popups dropped from ribbon elements

namespace {

// A ribbon element with nothing of its own: it only records the popup.
class CPopupTestElement : public CZUDPBaseRibbonElement {
public:
    CSize GetRegularSize(CDC*) override { return CSize(20, 20); }
    void OnDraw(CDC*) override {}
};

// A popup whose bar is a ribbon panel menu bar: it hosts ribbon elements.
class CRibbonHostPopup : public CZUDPPopupMenu {
public:
    CZUDPPopupMenuBar* GetMenuBar() override { return &m_panelBar; }
    CZUDPRibbonPanelMenuBar m_panelBar;
};

}  // namespace

TEST_F(PopupMenusTest, ARibbonElementHearsItsPopupCloseAndAPopupForgetsADeletedElement)
{
    HMENU hMenu = MakeMenu({{"A", 101}, {"B", 102}});
    CPopupTestElement element;
    CZUDPPopupMenu* pPopup = Open(hMenu);
    ASSERT_NE(nullptr, pPopup);
    element.SetDroppedDownMenu(pPopup);
    ASSERT_EQ(&element, pPopup->GetRibbonElement());
    ASSERT_TRUE(element.IsDroppedDown());
    pPopup->SendMessage(WM_CLOSE);
    EXPECT_FALSE(element.IsDroppedDown());
    EXPECT_EQ(nullptr, element.GetDroppedDownMenu());

    // An element deleted while its popup is busy with a command: the popup
    // stays without it; its timers, the mouse and its destruction touch
    // nothing of the element (the heap checks would see it).
    auto* pElement = new CPopupTestElement;
    HMENU hSecondMenu = MakeMenu({{"C", 103}});
    pPopup = Open(hSecondMenu);
    ASSERT_NE(nullptr, pPopup);
    const HWND hPopup = pPopup->m_hWnd;
    pElement->SetDroppedDownMenu(pPopup);
    pPopup->GetMenuBar()->SetSendingCommand(TRUE);
    delete pElement;
    ASSERT_TRUE(::IsWindow(hPopup));
    EXPECT_EQ(nullptr, pPopup->GetRibbonElement());
    EXPECT_EQ(nullptr, pPopup->FindParentMenu());
    ::SendMessageA(hPopup, WM_TIMER, CZUDPPopupMenu::kAnimationTimer, 0);
    ::SendMessageA(hPopup, WM_TIMER, CZUDPPopupMenu::kScrollTimer, 0);
    MoveTo(pPopup->GetMenuBar(), ItemCentre(pPopup->GetMenuBar(), 0));
    pPopup->GetMenuBar()->SetSendingCommand(FALSE);
    ::DestroyWindow(hPopup);
    ::DestroyMenu(hMenu);
    ::DestroyMenu(hSecondMenu);
}

TEST_F(PopupMenusTest, AnItemChosenFromARibbonElementsPopupClosesThePopupThatHoldsTheElement)
{
    HMENU hHostMenu = MakeMenu({{"Host", 100}});
    auto* pHost = new CRibbonHostPopup;
    ASSERT_TRUE(pHost->CreatePopup(&m_host, 120, 120, hHostMenu, FALSE, TRUE));
    m_opened.push_back(pHost->m_hWnd);
    const HWND hHost = pHost->m_hWnd;
    CPopupTestElement element;
    element.SetParentMenuBar(&pHost->m_panelBar);

    HMENU hMenu = MakeMenu({{"A", 101}, {"B", 102}});
    CZUDPPopupMenu* pPopup = Open(hMenu, CPoint(300, 150));
    ASSERT_NE(nullptr, pPopup);
    const HWND hPopup = pPopup->m_hWnd;
    element.SetDroppedDownMenu(pPopup);
    EXPECT_EQ(pHost, pPopup->FindParentMenu());
    CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();
    MoveTo(pBar, ItemCentre(pBar, 1));
    MoveTo(pBar, ItemCentre(pBar, 1));
    MoveTo(pBar, ItemCentre(pBar, 1), WM_LBUTTONUP);
    EXPECT_FALSE(::IsWindow(hPopup));
    EXPECT_FALSE(::IsWindow(hHost));
    EXPECT_FALSE(element.IsDroppedDown());
    EXPECT_EQ(nullptr, element.GetDroppedDownMenu());
    trovtest::PumpPending();
    ASSERT_EQ(1u, m_host.commands.size());
    EXPECT_EQ(std::make_pair(UINT(WM_COMMAND), 102u), m_host.commands[0]);
    ::DestroyMenu(hMenu);
    ::DestroyMenu(hHostMenu);
}

// A popup dropped from a ribbon element closes the popup that hosts the
// element when the cursor has left the host, except when the host is the
// floating mini toolbar on screen and the element sits on it.
TEST_F(PopupMenusTest, AClosingRibbonDropDownKeepsTheFloatyThatHoldsItsElement)
{
    struct Case {
        const char* name;
        bool hostIsActiveFloaty;
        bool elementInFloatyRow;
        bool cursorInsideHost;
        bool hostStays;
    };
    const Case cases[] = {
        {"floaty host, element on it, cursor away", true, true, false, true},
        {"floaty host, element on it, cursor inside", true, true, true, true},
        {"another popup is the floaty", false, true, false, false},
        {"element not in a floaty row", true, false, false, false},
        {"plain host, cursor inside", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HMENU hHostMenu = MakeMenu({{"Host", 100}});
        auto* pHost = new CRibbonHostPopup;
        ASSERT_TRUE(pHost->CreatePopup(&m_host, 120, 120, hHostMenu, FALSE, TRUE));
        m_opened.push_back(pHost->m_hWnd);
        const HWND hHost = pHost->m_hWnd;
        ScopedValue<CZUDPPopupMenu*> floaty{g_activeFloaty};
        g_activeFloaty = c.hostIsActiveFloaty ? pHost : nullptr;
        CPopupTestElement element;
        element.SetParentMenuBar(&pHost->m_panelBar);
        element.SetFloatyMode(c.elementInFloatyRow);

        HMENU hMenu = MakeMenu({{"A", 101}});
        CZUDPPopupMenu* pPopup = Open(hMenu, CPoint(500, 300));
        ASSERT_NE(nullptr, pPopup);
        const HWND hPopup = pPopup->m_hWnd;
        element.SetDroppedDownMenu(pPopup);
        ASSERT_EQ(pHost, pPopup->FindParentMenu());
        CRect rectHost;
        ::GetWindowRect(hHost, &rectHost);
        m_cursor = c.cursorInsideHost ? rectHost.CenterPoint() : CPoint(rectHost.right + 300, rectHost.bottom + 200);

        ::SendMessageA(hPopup, WM_CLOSE, 0, 0);
        EXPECT_FALSE(::IsWindow(hPopup));
        EXPECT_FALSE(element.IsDroppedDown());
        EXPECT_EQ(c.hostStays, ::IsWindow(hHost) != FALSE);
        if (::IsWindow(hHost))
            ::DestroyWindow(hHost);
        ::DestroyMenu(hMenu);
        ::DestroyMenu(hHostMenu);
    }
}

// ---------------------------------------------------------------------------
// Buttons dropped on a popup menu while customizing

namespace {

// Drags the data onto the popup's bar and drops it at a point, through
// the bar's drop target as the system's drag loop drives it.
DROPEFFECT DropOnBar(CZUDPPopupMenuBar* pBar, COleDataSource& data, CPoint ptScreen)
{
    IDropTarget* pTarget = pBar->m_DropTarget.GetDropTarget();
    const std::vector<trovtest::DragStep> steps = {
        {pTarget, ptScreen, MK_LBUTTON}, {pTarget, ptScreen, MK_LBUTTON}, {pTarget, ptScreen, 0}};
    ScopedSeam<SHORT(int)> keys(g_frameworkSeams.keyState,
                                [](int key) -> SHORT { return key == VK_LBUTTON ? SHORT(0x8000) : SHORT(0); });
    ScopedSeam<BOOL(HWND, const RECT*)> wait(g_frameworkSeams.dragStartLoop, [](HWND, const RECT*) { return TRUE; });
    ScopedSeam<HRESULT(IDataObject*, IDropSource*, DWORD, DWORD*)> loop(
        g_frameworkSeams.dragLoop, [&](IDataObject* pData, IDropSource* pSource, DWORD ok, DWORD* pEffect) {
            return trovtest::RunDragSteps(pData, pSource, ok, pEffect, steps);
        });
    g_toolbarDropSource.m_bDragBegan = FALSE;
    const CRect start(0, 0, 1, 1);
    return data.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, &start, &g_toolbarDropSource);
}

} // namespace

// A button dropped on a popup menu becomes a menu item, at the edge of the
// item nearest the drop point (before it on its upper half, after it on
// its lower half, last below every item); a button whose command has no
// text to show is refused and the menu stays as it was.
TEST_F(PopupMenusTest, AButtonDroppedOnAPopupBecomesAnItemAtTheNearestEdge)
{
    ASSERT_TRUE(AfxOleInit());
    ScopedValue<BOOL> customize(g_customizeMode, TRUE);
    struct Case {
        const char* name;
        int iItem;        // the item the drop point is on
        double fraction;  // how far down the item (1.5: half an item below it)
        const char* text; // the dropped button's text
        int iExpected;    // where the new item lands; -1: refused
    } cases[] = {
        {"upper half of the first item", 0, 0.25, "&Paste", 0},
        {"lower half of the second item", 1, 0.75, "&Paste", 2},
        {"upper half of the last item", 2, 0.25, "&Paste", 2},
        {"below the last item", 2, 1.5, "&Paste", 3},
        {"no text and no command string", 1, 0.25, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HMENU hMenu = MakeMenu({{"&One", 7101}, {"&Two", 7102}, {"&Three", 7103}});
        CZUDPPopupMenu* pPopup = Open(hMenu);
        ASSERT_NE(nullptr, pPopup);
        CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();
        ASSERT_TRUE(pBar->m_DropTarget.IsRegistered()) << "a popup made while customizing takes drops";
        ASSERT_EQ(3, pBar->GetCount());

        CZUDPToolbarButton button(0, 4, c.text, FALSE, TRUE);
        button.commandId = 7299;
        COleDataSource data;
        ASSERT_TRUE(button.ExportDragData(data));
        const CRect rectItem = pBar->GetButtonAt(c.iItem)->Rect();
        CPoint pt(rectItem.CenterPoint().x, rectItem.top + int(rectItem.Height() * c.fraction));
        CRect rectClient;
        pBar->GetClientRect(&rectClient);
        pt.y = std::min(int(pt.y), int(rectClient.bottom) - 1);
        pBar->ClientToScreen(&pt);
        const DROPEFFECT effect = DropOnBar(pBar, data, pt);

        ASSERT_TRUE(::IsWindow(pPopup->m_hWnd));
        if (c.iExpected < 0) {
            EXPECT_EQ(DROPEFFECT_NONE, effect);
            EXPECT_EQ("7101 7102 7103", Summary(*pBar));
        } else {
            EXPECT_NE(DROPEFFECT_NONE, effect);
            ASSERT_EQ(4, pBar->GetCount());
            auto* pItem = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, pBar->GetButtonAt(c.iExpected));
            ASSERT_NE(nullptr, pItem) << "the dropped button became a menu item";
            EXPECT_EQ(7299u, pItem->commandId);
            EXPECT_EQ(CString(c.text), pItem->text);
            EXPECT_TRUE(pItem->showText);
        }
        pPopup->SendMessage(WM_CLOSE);
        ::DestroyMenu(hMenu);
    }
}
