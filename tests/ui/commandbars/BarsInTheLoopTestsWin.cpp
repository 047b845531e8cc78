// Toolbars in a program's own loop (CWinApp::Run), driven by what a
// person's mouse posts, with the loop's idle passes between the steps: the
// tabs of a tabbed toolbar switch its toolbars, whose buttons run their
// commands; a held drop-down button offers its toolbar's buttons with their
// commands' states; a maximized MDI child's icon closes it on a double
// click, and its menu offers the items a program added to the system menu
// of a child of its own window class as the program left them; a narrow
// bar's overflow menu runs a hidden button; the context menu of a
// toolbar's edit and of a combo box's flat edit follows the frame's
// handlers; Alt and a button's underlined letter run its command; the system's news of new
// font metrics makes a bar lay itself out again; a screen reader following
// the mouse finds the button under it; and in customization mode
// buttons dragged (the drag starts on the mouse's own move; the system's
// drag loop is the framework's seam) move between bars, over a tab onto its
// toolbar, and go by their context menu, whose "Copy Button Image" copies
// a user tool's icon as the tool does; a colour bar hears the system's
// palette news through its frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ScopedValue.h"
#include "framework/win/CommandIds.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/Ole.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/commandbars.h"
#include "tests/common/DragLoopWin.h"
#include "tests/common/DrawingTest.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/SystemBroadcastsWin.h"
#include "tests/common/TempDir.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "tests/common/ui/WorkspaceApp.h"
#include "tests/ui/commandbars/AppearanceDialogUser.h"
#include "tests/ui/commandbars/MenuBarTestResources.h"
#include "tests/ui/commandbars/ToolBarTestResources.h"
#include "tests/ui/foundation/ImageStripFixtures.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/commandbars/ZUDPColorBar.h"
#include "ui/commandbars/ZUDPCustomizeButton.h"
#include "ui/commandbars/ZUDPCustomizeMenuButton.h"
#include "ui/commandbars/ZUDPToolBarColorButton.h"
#include "ui/controls/ZUDPColorMenuButton.h"
#include "ui/commandbars/ZUDPDropDownToolbarButton.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolbarSystemMenuButton.h"
#include "ui/commandbars/ZUDPTabbedToolbar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarDropSource.h"
#include "ui/commandbars/ZUDPToolbarComboBoxButton.h"
#include "ui/commandbars/ZUDPToolbarEditBoxButton.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPTabWnd.h"
#include "ui/commandbars/ZUDPCommandBarsSeams.h"
#include "ui/commandbars/ZUDPUserTool.h"
#include "ui/commandbars/customize/ButtonsList.h"
#include "ui/commandbars/customize/ZUDPImageEditDlg.h"
#include "ui/foundation/ZUDPContextMenuManager.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPUserToolsManager.h"

using trovtest::CScriptedApp;
using trovtest::PostMouse;
using trovtest::PostPress;
using trovtest::PostRelease;
using Steps = std::vector<CScriptedApp::Step>;

namespace {

const UINT kFirstCommand = 0x8B01;
const UINT kSecondCommand = 0x8B02;
const UINT kThirdCommand = 0x8B03;
// A command whose update handler disables it.
const UINT kOffCommand = 0x8B04;

// The program's frame: its handlers run the toolbars' commands.
class CBarsFrame : public CZUDPFrameWnd {
public:
    std::vector<UINT> commands;
    void OnFirst() { commands.push_back(kFirstCommand); }
    void OnSecond() { commands.push_back(kSecondCommand); }
    void OnThird() { commands.push_back(kThirdCommand); }
    void OnOff() { commands.push_back(kOffCommand); }
    void OnNew() { commands.push_back(ID_TEST_MENU_NEW); }
    void OnUpdateOff(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBarsFrame, CZUDPFrameWnd)
    ON_COMMAND(ID_TEST_MENU_NEW, &CBarsFrame::OnNew)
    ON_COMMAND(kFirstCommand, &CBarsFrame::OnFirst)
    ON_COMMAND(kSecondCommand, &CBarsFrame::OnSecond)
    ON_COMMAND(kThirdCommand, &CBarsFrame::OnThird)
    ON_COMMAND(kOffCommand, &CBarsFrame::OnOff)
    ON_UPDATE_COMMAND_UI(kOffCommand, &CBarsFrame::OnUpdateOff)
END_MESSAGE_MAP()

class BarsInTheLoopTest : public ::testing::Test {
protected:
    BarsInTheLoopTest()
    {
        trovtest::InitFrameworkForTests();
        EXPECT_TRUE(m_frame.Create(nullptr, "bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 750, 550)));
    }
    ~BarsInTheLoopTest() override
    {
        if (m_pTabbed != nullptr && m_pTabbed->GetSafeHwnd() != nullptr)
            m_pTabbed->DestroyWindow();
        for (auto& pBar : m_toolbars) {
            if (pBar->GetSafeHwnd() != nullptr)
                pBar->DestroyWindow();
        }
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
        trovtest::PumpPending();
    }

    // A toolbar of the frame with text buttons of the commands.
    CZUDPToolBar& NewToolbar(std::vector<UINT> commands, const char* title)
    {
        m_toolbars.push_back(std::make_unique<CZUDPToolBar>());
        CZUDPToolBar& bar = *m_toolbars.back();
        EXPECT_TRUE(bar.CreateBar(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, UINT(0xE960 + m_toolbars.size())));
        bar.SetWindowText(title);
        for (UINT uiCommand : commands)
            bar.InsertButton(new CZUDPToolbarButton(uiCommand, -1, CommandText(uiCommand)));
        return bar;
    }
    static const char* CommandText(UINT uiCommand)
    {
        return uiCommand == kFirstCommand ? "One" : uiCommand == kSecondCommand ? "Two" : "Three";
    }
    static std::vector<UINT> Commands(const CZUDPToolBar& bar)
    {
        std::vector<UINT> commands;
        for (int i = 0; i < bar.GetCount(); ++i)
            commands.push_back(bar.GetCommandAt(i));
        return commands;
    }

    // A tabbed toolbar of the frame, the fixture's until the frame goes.
    CZUDPTabbedToolbar& NewTabbedToolbar()
    {
        m_pTabbed = std::make_unique<CZUDPTabbedToolbar>();
        EXPECT_TRUE(m_pTabbed->CreateTabbedBar(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE950, ZUDP_CBRS_DOCK));
        return *m_pTabbed;
    }

    void Run(const Steps& steps)
    {
        const std::vector<std::string> failures = m_app.RunScript(&m_frame, steps);
        EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
    }

    CScriptedApp m_app;
    CBarsFrame m_frame;
    std::unique_ptr<CZUDPTabbedToolbar> m_pTabbed;
    std::vector<std::unique_ptr<CZUDPToolBar>> m_toolbars;
};

} // namespace

// ---- the tabbed toolbar ----------------------------------------------------------------------------

TEST_F(BarsInTheLoopTest, ATabOfATabbedToolbarShowsItsToolbarWhoseButtonRunsItsCommand)
{
    CZUDPTabbedToolbar& tabbed = NewTabbedToolbar();
    ASSERT_NE(nullptr, tabbed.GetTabWnd());
    ASSERT_TRUE(tabbed.AddTab(&NewToolbar({kFirstCommand}, "First")));
    CZUDPToolBar& second = NewToolbar({kSecondCommand}, "Second");
    ASSERT_TRUE(tabbed.AddTab(&second, TRUE, FALSE));
    m_frame.RegisterBar(&tabbed);
    m_frame.RecalcLayout();
    CZUDPTabWnd& tabs = *tabbed.GetTabWnd();
    ASSERT_EQ(0, tabs.GetActiveTabIndex());

    CRect rectTab;
    // The mouse rested on the tab it clicked: it comes onto the toolbar's
    // button in a step of its own (the tab's tip goes as it comes), then
    // presses it.
    const trovtest::MouseOntoThenPressSteps pressButton = trovtest::MouseOntoThenPress(
        [&second](HWND& hWnd, POINT& client) {
            if (second.GetCount() == 0)
                return false;
            hWnd = second.GetSafeHwnd();
            client = second.GetButtonAt(0)->rect.CenterPoint();
            return true;
        },
        [](HWND hWnd, POINT client) { PostPress(hWnd, client); });
    Run({
        // A click on the second tab, once the loop has idled.
        [&] {
            m_app.Check(tabs.IsWindowEnabled() != FALSE, "the tab window is enabled after idle passes");
            m_app.Check(tabs.GetTabRectAt(1, rectTab) != FALSE, "the second tab has a place in the strip");
            PostPress(tabs.GetSafeHwnd(), rectTab.CenterPoint());
        },
        [&] { PostRelease(tabs.GetSafeHwnd(), rectTab.CenterPoint()); },
        [&] {
            m_app.Check(tabs.GetActiveTabIndex() == 1, "the click on the second tab activated it");
            m_app.Check(second.IsWindowVisible() != FALSE, "its toolbar shows");
            m_frame.commands.clear();
            pressButton.onto();
        },
        pressButton.press,
        [&] {
            if (second.GetCount() > 0)
                PostRelease(second.GetSafeHwnd(), second.GetButtonAt(0)->rect.CenterPoint());
        },
        [&] {
            m_app.Check(m_frame.commands == std::vector<UINT>{kSecondCommand},
                        "the button ran its command once: " + std::to_string(m_frame.commands.size()) + " commands");
        },
    });
}

// ---- the drop-down button ---------------------------------------------------------------------------

// Held down, the drop-down button opens its window of the offered
// toolbar's buttons; those follow their commands' states there (a command
// its handler disables cannot be chosen), and a release on an enabled one
// runs it.
TEST_F(BarsInTheLoopTest, AHeldDropDownButtonOffersItsToolbarsButtonsWithTheirCommandStates)
{
    auto pSource = std::make_unique<CZUDPDropDownToolBar>();
    ASSERT_TRUE(pSource->CreateBar(&m_frame, WS_CHILD | CBRS_ALIGN_TOP, 0xE958));
    pSource->SetOwner(&m_frame);
    pSource->InsertButton(new CZUDPToolbarButton(kFirstCommand, -1, "One"));
    pSource->InsertButton(new CZUDPToolbarButton(kOffCommand, -1, "Off"));
    pSource->InsertButton(new CZUDPToolbarButton(kSecondCommand, -1, "Two"));
    CZUDPToolBar& host = NewToolbar({}, "Host");
    auto* pButton = new CZUDPDropDownToolbarButton("Shapes", pSource.get());
    host.InsertButton(pButton);
    m_frame.RegisterBar(&host);
    m_frame.RecalcLayout();

    CZUDPDropDownToolBar* pBar = nullptr;
    auto buttonPoint = [&](int i) { return pBar->GetButtonAt(i)->rect.CenterPoint(); };
    Run({
        [&] { PostPress(host.GetSafeHwnd(), pButton->rect.CenterPoint()); },
        // The window opens once the button was held long enough.
        [&] {
            m_app.Check(trovtest::PumpUntil([&] { return pButton->IsDropped() != FALSE; }), "the window opened");
            if (pButton->IsDropped())
                pBar = &pButton->openFrame->GetDropDownBar();
        },
        [&] {
            if (pBar == nullptr)
                return;
            m_app.Check((pBar->GetButtonAt(1)->style & TBBS_DISABLED) != 0,
                        "the command its handler disables is disabled in the window after an idle pass");
            m_app.Check((pBar->GetButtonAt(2)->style & TBBS_DISABLED) == 0, "a command with a handler is enabled");
            PostMouse(WM_MOUSEMOVE, MK_LBUTTON, pBar->GetSafeHwnd(), buttonPoint(1));
            PostRelease(pBar->GetSafeHwnd(), buttonPoint(1));
        },
        [&] {
            m_app.Check(std::find(m_frame.commands.begin(), m_frame.commands.end(), kOffCommand) ==
                            m_frame.commands.end(),
                        "the disabled command did not run");
            m_app.Check(pButton->commandId != kOffCommand, "the disabled command did not become the button's");
            m_app.Check(pButton->IsDropped() != FALSE, "the window stays open");
            if (pButton->IsDropped())
                trovtest::PostClickAt(pBar->GetSafeHwnd(), buttonPoint(2));
        },
        [&] {
            m_app.Check(m_frame.commands == std::vector<UINT>{kSecondCommand}, "the enabled command ran once");
            m_app.Check(pButton->commandId == kSecondCommand, "it became the button's command");
            m_app.Check(!pButton->IsDropped(), "the window closed");
        },
    });
    if (pButton->IsDropped())
        pButton->openFrame->DestroyWindow();
    host.DestroyWindow();
    pSource->DestroyWindow();
}

// ---- the icon of a maximized MDI child on the menu bar --------------------------------------------

// A double click on the icon, as the mouse delivers it (press, release,
// the double click, release), closes the child; its first press opened
// the child's system menu, which goes with it.
TEST_F(BarsInTheLoopTest, ADoubleClickOnAMaximizedChildsIconClosesTheChild)
{
    CZUDPMDIFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "mdi", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 700, 460), nullptr,
                             MAKEINTRESOURCEA(IDR_TEST_MAIN_MENU)));
    frame.m_nIDResource = IDR_TEST_MAIN_MENU;
    CZUDPMenuBar bar;
    ASSERT_TRUE(bar.CreateBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1));
    frame.RegisterBar(&bar);
    frame.RecalcLayout();
    auto* pChild = new CMDIChildWnd;   // deletes itself with its window
    ASSERT_TRUE(pChild->Create(nullptr, "Document", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                               CRect(10, 10, 300, 200), &frame));
    const HWND hChild = pChild->m_hWnd;
    frame.MDIMaximize(pChild);
    ASSERT_GT(bar.GetCount(), 0);
    ASSERT_TRUE(bar.GetButtonAt(0)->IsKindOf(RUNTIME_CLASS(CZUDPToolbarSystemMenuButton)));
    const CPoint ptIcon = bar.GetButtonAt(0)->rect.CenterPoint();

    const std::vector<std::string> failures = m_app.RunScript(
        &frame, {
                    [&] { trovtest::PostMouse(WM_LBUTTONDOWN, MK_LBUTTON, bar.GetSafeHwnd(), ptIcon); },
                    [&] {
                        m_app.Check(bar.FindOpenMenuButton() != nullptr, "the press opened the child's system menu");
                        PostRelease(bar.GetSafeHwnd(), ptIcon);
                    },
                    [&] { trovtest::PostMouse(WM_LBUTTONDBLCLK, MK_LBUTTON, bar.GetSafeHwnd(), ptIcon); },
                    [&] { PostRelease(bar.GetSafeHwnd(), ptIcon); },
                    [&] {
                        m_app.Check(!::IsWindow(hChild), "the double click closed the child");
                        m_app.Check(bar.FindOpenMenuButton() == nullptr, "no menu of the bar is open");
                    },
                });
    EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
    if (CZUDPToolbarMenuButton* pOpen = bar.FindOpenMenuButton())
        pOpen->CancelMode();
    if (::IsWindow(hChild))
        ::DestroyWindow(hChild);
    bar.DestroyWindow();
    frame.DestroyWindow();
    trovtest::PumpPending();
}

// The same icon on a menu bar floating in a frame of its own: Restore and
// Close chosen from its menu restore and close the child (not the program's
// frame, nor the bar), and a double click on it closes the child.  Each
// twice.
TEST_F(BarsInTheLoopTest, TheIconOfAMaximizedChildOnAFloatingMenuBarActsOnTheChild)
{
    CZUDPMDIFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "mdi", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 700, 460), nullptr,
                             MAKEINTRESOURCEA(IDR_TEST_MAIN_MENU)));
    frame.m_nIDResource = IDR_TEST_MAIN_MENU;
    frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    CZUDPMenuBar bar;
    ASSERT_TRUE(bar.CreateBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1));
    frame.RegisterBar(&bar);
    frame.RecalcLayout();
    ASSERT_TRUE(bar.FloatBar(CRect(200, 300, 560, 330), ZUDP_DM_MENU, TRUE));
    ASSERT_NE(nullptr, bar.GetParentMiniFrame(TRUE)) << "the menu bar floats";
    const HWND hBar = bar.GetSafeHwnd();

    HWND hChild = nullptr;
    auto icon = [&]() -> CZUDPToolbarSystemMenuButton* {
        return ::IsWindow(hBar) && bar.GetCount() > 0
                   ? DYNAMIC_DOWNCAST(CZUDPToolbarSystemMenuButton, bar.GetButtonAt(0))
                   : nullptr;
    };
    auto menu = [&]() -> CZUDPPopupMenuBar* {
        CZUDPToolbarSystemMenuButton* pIcon = icon();
        return pIcon != nullptr && IsLiveWindow(pIcon->openPopup) ? pIcon->openPopup->GetMenuBar() : nullptr;
    };
    auto newMaximizedChild = [&] {
        auto* pChild = new CMDIChildWnd;   // deletes itself with its window
        if (pChild->Create(nullptr, "Document", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 10, 300, 200),
                           &frame))
            frame.MDIMaximize(pChild);
        hChild = pChild->m_hWnd;
    };
    auto iconPoint = [&] { return icon() != nullptr ? icon()->rect.CenterPoint() : CPoint(-1, -1); };
    auto frameUntouched = [&] { return ::IsWindow(frame.m_hWnd) && !frame.IsIconic() && !frame.IsZoomed(); };
    Steps steps;
    for (const UINT nChoice : {UINT(SC_RESTORE), UINT(SC_CLOSE), UINT(SC_RESTORE), UINT(SC_CLOSE)}) {
        const std::string what = nChoice == SC_RESTORE ? "Restore" : "Close";
        steps.push_back([&, what] {
            newMaximizedChild();
            m_app.Check(::IsZoomed(hChild) && icon() != nullptr, "the floating bar shows no child's icon for " + what);
            trovtest::PostClickAt(hBar, iconPoint());
        });
        steps.push_back([&, nChoice, what] {
            CZUDPPopupMenuBar* pItems = menu();
            CZUDPToolbarButton* pItem = pItems != nullptr ? pItems->GetButtonAt(pItems->FindCommandIndex(nChoice))
                                                          : nullptr;
            m_app.Check(pItem != nullptr, "the click opened no menu offering " + what);
            if (pItem != nullptr)
                trovtest::PostClickComingFromTheLeft(pItems->GetSafeHwnd(), pItem->Rect().CenterPoint());
        });
        steps.push_back([&, nChoice, what] {
            const bool bDone = nChoice == SC_RESTORE ? ::IsWindow(hChild) && !::IsZoomed(hChild) : !::IsWindow(hChild);
            m_app.Check(bDone, what + " did not act on the child");
            m_app.Check(::IsWindow(hBar) && bar.GetParentMiniFrame(TRUE) != nullptr, what + " took the floating bar");
            m_app.Check(frameUntouched(), what + " acted on the program's frame");
            m_app.Check(menu() == nullptr, "the menu stayed open after " + what);
            if (::IsWindow(hChild))
                ::SendMessageA(frame.m_hWndMDIClient, WM_MDIDESTROY, (WPARAM)hChild, 0);
        });
    }
    for (int nRound = 1; nRound <= 2; ++nRound) {
        const std::string round = " (double click " + std::to_string(nRound) + ")";
        steps.push_back([&] {
            newMaximizedChild();
            trovtest::PostMouse(WM_LBUTTONDOWN, MK_LBUTTON, hBar, iconPoint());
        });
        steps.push_back([&] { PostRelease(hBar, iconPoint()); });
        steps.push_back([&] { trovtest::PostMouse(WM_LBUTTONDBLCLK, MK_LBUTTON, hBar, iconPoint()); });
        steps.push_back([&] { PostRelease(hBar, iconPoint()); });
        steps.push_back([&, round] {
            m_app.Check(!::IsWindow(hChild), "the double click left the child" + round);
            m_app.Check(frameUntouched(), "the double click acted on the program's frame" + round);
            m_app.Check(::IsWindow(hBar) && bar.FindOpenMenuButton() == nullptr, "a menu of the bar is open" + round);
        });
    }
    const std::vector<std::string> failures = m_app.RunScript(&frame, steps);
    EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
    if (CZUDPToolbarMenuButton* pOpen = ::IsWindow(hBar) ? bar.FindOpenMenuButton() : nullptr)
        pOpen->CancelMode();
    if (::IsWindow(hChild))
        ::DestroyWindow(hChild);
    if (::IsWindow(hBar))
        bar.DestroyWindow();
    frame.DestroyWindow();
    trovtest::PumpPending();
}

namespace {

const UINT kFramesOwnRowCommand = 0x8B20;

// A program's MDI frame that answers the frame's hooks itself: it may
// refuse a popup, names a toolbar button's tooltip, adds a row of its own
// to a toolbar's "Add or Remove Buttons" list and may report an OLE item
// active in place with a window of its own.  It counts each asking.
class CHookedMDIFrame : public CZUDPMDIFrameWnd {
public:
    BOOL m_bRefusePopups = FALSE;
    COleFrameHook* m_pItemToReport = nullptr;
    int m_nPopupsAsked = 0;
    int m_nTooltipsAsked = 0;
    int m_nCustomizeMenusAsked = 0;
    UINT m_uiCustomizeMenuToolbar = 0;
    int m_nItemAsked = 0;

    BOOL OnShowPopupMenu(CZUDPPopupMenu* pMenu) override
    {
        ++m_nPopupsAsked;
        return !m_bRefusePopups && CZUDPMDIFrameWnd::OnShowPopupMenu(pMenu);
    }
    BOOL GetToolbarButtonToolTipText(CZUDPToolbarButton* pButton, CString& strText) override
    {
        ++m_nTooltipsAsked;
        if (pButton == nullptr || pButton->commandId != kFirstCommand)
            return CZUDPMDIFrameWnd::GetToolbarButtonToolTipText(pButton, strText);
        strText = "Told by the frame";
        return TRUE;
    }
    BOOL FillCustomizeMenu(CZUDPPopupMenu* pMenu, UINT uiToolbarResId) override
    {
        ++m_nCustomizeMenusAsked;
        m_uiCustomizeMenuToolbar = uiToolbarResId;
        const BOOL bFilled = CZUDPMDIFrameWnd::FillCustomizeMenu(pMenu, uiToolbarResId);
        CZUDPToolbarMenuButton row(kFramesOwnRowCommand, nullptr, -1, "The frame's own row");
        pMenu->InsertItemCopy(row, -1);
        return bFilled;
    }
    COleFrameHook* GetInPlaceActiveItem() override
    {
        ++m_nItemAsked;
        return m_pItemToReport;
    }
};

} // namespace

// A program's MDI frame overrides the frame's hooks, and the user's own
// input reaches each: a click on a menu-bar title asks the frame whether
// its popup shows (refused, nothing opens; allowed, it opens); the mouse
// resting on a toolbar button shows the tooltip text the frame names; the
// toolbar's customize arrow, "Add or Remove Buttons" and the toolbar's
// entry list the row the frame added; a double click on a maximized
// child's icon closes it, and the next child's activation asks the frame
// for the OLE item active in place: while it reports an item with a window
// of its own the menu bar keeps what it showed (the item's menu is the
// frame's), without one it takes the child's menu.  Each twice.
TEST_F(BarsInTheLoopTest, AnMDIFramesOwnHooksAreAskedByTheUsersInputAndObeyed)
{
    ScopedValue<BOOL> tooltips(g_showTooltips, TRUE);
    CHookedMDIFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "mdi", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 700, 460), nullptr,
                             MAKEINTRESOURCEA(IDR_TEST_MAIN_MENU)));
    frame.m_nIDResource = IDR_TEST_MAIN_MENU;
    // The frame's own menu, as loading the frame leaves it.
    frame.m_hMenuDefault = ::GetMenu(frame.m_hWnd);
    ASSERT_NE(nullptr, frame.m_hMenuDefault);
    CZUDPMenuBar menuBar;
    ASSERT_TRUE(menuBar.CreateBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1));
    menuBar.CreateFromMenu(::GetMenu(frame.m_hWnd));
    frame.RegisterBar(&menuBar);
    CZUDPToolBar toolBar;
    ASSERT_TRUE(toolBar.CreateBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE961));
    toolBar.SetWindowText("Standard");
    for (UINT uiCommand : {kFirstCommand, kSecondCommand})
        toolBar.InsertButton(new CZUDPToolbarButton(uiCommand, -1, CommandText(uiCommand)));
    toolBar.SetOverflowButton(TRUE, 0x8400, "Customize...", TRUE);
    frame.RegisterBar(&toolBar);
    frame.RecalcLayout();
    std::vector<HWND> children;
    // The children close from the last made on, and each closing makes
    // the one made before it active: every other child shows the document
    // menu, so that each activation changes the menu the menu bar takes.
    HMENU hDocumentMenu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_TEST_DOC_MENU));
    ASSERT_NE(nullptr, hDocumentMenu);
    for (const char* title : {"First", "Second", "Third", "Fourth", "Fifth"}) {
        auto* pChild = new CMDIChildWnd;  // deletes itself with its window
        ASSERT_TRUE(pChild->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                   CRect(10, 10, 300, 200), &frame));
        const size_t n = children.size();
        pChild->m_hMenuShared = n == 2 || n == 3 ? hDocumentMenu : frame.m_hMenuDefault;
        children.push_back(pChild->m_hWnd);
    }
    ::SendMessageA(frame.m_hWndMDIClient, WM_MDIMAXIMIZE, (WPARAM)children.back(), 0);
    HWND hClosing = nullptr;
    ASSERT_GT(menuBar.GetCount(), 0);
    ::SetForegroundWindow(frame.m_hWnd);
    COleFrameHook itemWithAWindow;
    itemWithAWindow.m_pInPlaceFrame = &frame;

    trovtest::CStepTable table;
    auto clickFile = [&] {
        trovtest::PostClickAt(menuBar.GetSafeHwnd(), menuBar.GetButtonAt(0)->rect.CenterPoint());
    };
    auto openPopup = [&]() -> CZUDPPopupMenu* {
        CZUDPToolbarMenuButton* pOpen = menuBar.FindOpenMenuButton();
        return pOpen != nullptr ? pOpen->openPopup : nullptr;
    };
    // The customize arrow's menu, "Add or Remove Buttons" and the
    // toolbar's list, by their windows (a menu deletes itself as it
    // closes).
    int nAskedBefore = 0;
    HWND menus[3] = {};
    auto menuOf = [](HWND hMenu) { return DYNAMIC_DOWNCAST(CZUDPPopupMenu, CWnd::FromHandlePermanent(hMenu)); };
    // An item of an open menu clicked: the mouse comes to it (a menu takes
    // no notice of the first move it sees) in one row, the click follows in
    // the next (a tip shown where the mouse rested goes as it comes).
    HWND hItems = nullptr;
    CPoint ptItem;
    const trovtest::MouseOntoThenPressSteps clickItem = trovtest::MouseOntoThenPress(
        [&](HWND& hWnd, POINT& client) {
            hWnd = hItems;
            client = ptItem;
            return ::IsWindow(hItems) != FALSE;
        },
        [](HWND hWnd, POINT client) { trovtest::PostPressAndRelease(hWnd, client); });
    auto mouseOntoItem = [&](CZUDPPopupMenu* pMenu, int iItem) {
        hItems = pMenu->GetMenuBar()->GetSafeHwnd();
        ptItem = pMenu->ItemAt(iItem)->rect.CenterPoint();
        trovtest::PostMouseMove(hItems, CPoint(ptItem.x - 2, ptItem.y));
        clickItem.onto();
    };
    // The window of the submenu an item of an open menu opened (-1: the
    // last item), or null.
    auto submenuOf = [menuOf](HWND hMenu, int iItem) -> HWND {
        CZUDPPopupMenu* pMenu = menuOf(hMenu);
        if (pMenu == nullptr || pMenu->CountItems() == 0)
            return nullptr;
        auto* pItem = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton,
                                       pMenu->ItemAt(iItem < 0 ? pMenu->CountItems() - 1 : iItem));
        return pItem != nullptr && pItem->openPopup != nullptr ? pItem->openPopup->GetSafeHwnd() : nullptr;
    };
    for (int nTime = 1; nTime <= 2; ++nTime) {
        const std::string time = nTime == 1 ? " (first time)" : " (second time)";
        table("a click on File while the frame refuses popups" + time, [&] {
            frame.m_bRefusePopups = TRUE;
            nAskedBefore = frame.m_nPopupsAsked;
            clickFile();
        });
        table("the refused popup: the frame was asked, nothing is open" + time, [&] {
            m_app.Check(frame.m_nPopupsAsked > nAskedBefore, "the frame was not asked whether the popup shows");
            CZUDPPopupMenu* pOpen = openPopup();
            m_app.Check(pOpen == nullptr || !pOpen->IsWindowVisible(), "the refused popup shows");
            m_app.Check(g_activePopupMenu == nullptr, "a popup is the active one");
            frame.m_bRefusePopups = FALSE;
            nAskedBefore = frame.m_nPopupsAsked;
            if (CZUDPToolbarMenuButton* pButton = menuBar.FindOpenMenuButton())
                pButton->CancelMode();
        });
        table("a click on File while the frame lets popups show" + time, clickFile);
        table("the popup allowed: the frame was asked and File is open" + time, [&] {
            m_app.Check(frame.m_nPopupsAsked > nAskedBefore, "the frame was not asked whether the popup shows");
            CZUDPPopupMenu* pOpen = openPopup();
            m_app.Check(pOpen != nullptr && pOpen->IsWindowVisible(), "File's popup is not open");
            if (pOpen != nullptr)
                trovtest::PostKeyPress(pOpen->GetSafeHwnd(), VK_ESCAPE);
        });
        table("File closed; the mouse comes to a toolbar button" + time, [&] {
            m_app.Check(openPopup() == nullptr, "File's popup is still open");
            nAskedBefore = frame.m_nTooltipsAsked;
            const CPoint pt = toolBar.GetButtonAt(0)->rect.CenterPoint();
            trovtest::PostMouseMove(toolBar.GetSafeHwnd(), CPoint(pt.x - 1, pt.y));
        });
        table("the mouse rests on the button" + time, [&] {
            trovtest::PostMouseMove(toolBar.GetSafeHwnd(), toolBar.GetButtonAt(0)->rect.CenterPoint());
        });
        table("the tooltip shows the frame's text" + time, [&] {
            auto shown = [&]() -> std::string {
                CToolTipCtrl* pTip = toolBar.GetToolTip();
                if (pTip == nullptr || !pTip->IsWindowVisible())
                    return std::string();
                CString strText;
                pTip->GetWindowText(strText);
                return std::string(strText);
            };
            trovtest::PumpUntil([&] { return shown() == "Told by the frame"; });
            m_app.Check(frame.m_nTooltipsAsked > nAskedBefore, "the frame was not asked for the tooltip's text");
            m_app.Check(shown() == "Told by the frame", "the tooltip reads \"" + shown() + "\"");
            trovtest::PostMouseMove(menuBar.GetSafeHwnd(), CPoint(1, 1));
        });
        // The customize arrow, "Add or Remove Buttons" (its last item) and
        // the toolbar's entry (the first), each opened by a click on it.
        table("a click on the toolbar's customize arrow" + time, [&] {
            nAskedBefore = frame.m_nCustomizeMenusAsked;
            CCustomizeButton* pArrow = toolBar.GetOverflowButton();
            m_app.Check(pArrow != nullptr, "the toolbar has no customize arrow");
            if (pArrow != nullptr)
                trovtest::PostClickAt(toolBar.GetSafeHwnd(), pArrow->rect.CenterPoint());
        });
        table("the mouse onto Add or Remove Buttons" + time, [&] {
            CCustomizeButton* pArrow = toolBar.GetOverflowButton();
            menus[0] = pArrow != nullptr && pArrow->openPopup != nullptr ? pArrow->openPopup->GetSafeHwnd() : nullptr;
            CZUDPPopupMenu* pMenu = menuOf(menus[0]);
            hItems = nullptr;
            m_app.Check(pMenu != nullptr && pMenu->CountItems() > 0, "the arrow opened no menu");
            if (pMenu != nullptr && pMenu->CountItems() > 0)
                mouseOntoItem(pMenu, pMenu->CountItems() - 1);
        });
        table("a click on Add or Remove Buttons" + time, [&] {
            clickItem.press();
            if (hItems != nullptr)
                m_app.NextWhen("Add or Remove Buttons opens", [&] { return submenuOf(menus[0], -1) != nullptr; });
        });
        table("the mouse onto the toolbar's entry" + time, [&] {
            menus[1] = submenuOf(menus[0], -1);
            CZUDPPopupMenu* pMenu = menuOf(menus[1]);
            hItems = nullptr;
            m_app.Check(pMenu != nullptr && pMenu->CountItems() > 0, "Add or Remove Buttons did not open");
            if (pMenu != nullptr && pMenu->CountItems() > 0)
                mouseOntoItem(pMenu, 0);
        });
        table("a click on the toolbar's entry" + time, [&] {
            clickItem.press();
            if (hItems != nullptr)
                m_app.NextWhen("the toolbar's list opens", [&] { return submenuOf(menus[1], 0) != nullptr; });
        });
        table("the list: the frame was asked for the toolbar and its row is listed" + time, [&] {
            menus[2] = submenuOf(menus[1], 0);
            CZUDPPopupMenu* pList = menuOf(menus[2]);
            m_app.Check(pList != nullptr, "the toolbar's list did not open");
            m_app.Check(frame.m_nCustomizeMenusAsked > nAskedBefore, "the frame was not asked to fill the list");
            m_app.Check(frame.m_uiCustomizeMenuToolbar == toolBar.GetResourceID(), "the frame was asked for another toolbar");
            bool bListed = false;
            for (int i = 0; pList != nullptr && i < pList->CountItems(); ++i)
                bListed = bListed || pList->ItemAt(i)->commandId == kFramesOwnRowCommand;
            m_app.Check(bListed, "the list does not hold the frame's own row");
            if (::IsWindow(menus[0]))
                ::PostMessageA(menus[0], WM_CLOSE, 0, 0);
        });
        for (const bool bItem : {true, false}) {
            // A double click on the maximized child's icon closes it, and
            // the next child becomes the active one.
            const std::string item = bItem ? "an item with a window of its own" : "no item";
            auto ptIcon = [&] { return menuBar.GetButtonAt(0)->rect.CenterPoint(); };
            // The mouse rested on the icon a round before double-clicked:
            // it comes onto it in a row of its own (the icon's tip goes as
            // it comes), and the press follows.
            const trovtest::MouseOntoThenPressSteps pressIcon = trovtest::MouseOntoThenPress(
                [&menuBar](HWND& hWnd, POINT& client) {
                    if (menuBar.GetCount() == 0)
                        return false;
                    hWnd = menuBar.GetSafeHwnd();
                    client = menuBar.GetButtonAt(0)->rect.CenterPoint();
                    return true;
                },
                [](HWND hWnd, POINT client) { PostPress(hWnd, client); });
            table("the mouse onto the maximized child's icon" + time, [pressIcon] { pressIcon.onto(); });
            table("a press on the maximized child's icon while the frame reports " + item + time, [&, bItem, pressIcon] {
                m_app.Check(!::IsWindow(menus[0]), "the customize menu is still open");
                m_app.Check(menuBar.GetCount() > 0 &&
                                menuBar.GetButtonAt(0)->IsKindOf(RUNTIME_CLASS(CZUDPToolbarSystemMenuButton)),
                            "the menu bar shows no child's icon");
                frame.m_pItemToReport = bItem ? &itemWithAWindow : nullptr;
                nAskedBefore = frame.m_nItemAsked;
                hClosing = (HWND)::SendMessageA(frame.m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0);
                pressIcon.press();
            });
            table("its release" + time, [&] { PostRelease(menuBar.GetSafeHwnd(), ptIcon()); });
            table("a double click on the icon" + time,
                  [&] { trovtest::PostMouse(WM_LBUTTONDBLCLK, MK_LBUTTON, menuBar.GetSafeHwnd(), ptIcon()); });
            table("its release" + time, [&] { PostRelease(menuBar.GetSafeHwnd(), ptIcon()); });
            table("the child closed; the frame was asked for its in-place item and " + item +
                      (bItem ? " leaves the menu bar as it was" : " gives the menu bar the child's menu") + time,
                  [&, bItem] {
                      m_app.Check(!::IsWindow(hClosing), "the double click did not close the child");
                      m_app.Check(frame.m_nItemAsked > nAskedBefore, "the frame was not asked for its in-place item");
                      auto* pActive = DYNAMIC_DOWNCAST(
                          CMDIChildWnd, CWnd::FromHandlePermanent(
                                            (HWND)::SendMessageA(frame.m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0)));
                      m_app.Check(pActive != nullptr, "no child is active");
                      if (pActive == nullptr)
                          return;
                      const bool bDocumentMenu = pActive->m_hMenuShared == hDocumentMenu;
                      bool bWindowTitle = false;
                      for (int i = 0; i < menuBar.GetCount(); ++i)
                          bWindowTitle = bWindowTitle || menuBar.GetButtonAt(i)->text == "&Window";
                      const bool bShowsChildsMenu = bWindowTitle == bDocumentMenu;
                      m_app.Check(bShowsChildsMenu != bItem,
                                  bShowsChildsMenu ? "the menu bar took the active child's menu"
                                                   : "the menu bar did not take the active child's menu");
                      frame.m_pItemToReport = nullptr;
                  });
        }
    }
    const std::vector<std::string> failures = m_app.RunTable(&frame, table.Rows());
    EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
    frame.m_pItemToReport = nullptr;
    if (CZUDPToolbarMenuButton* pOpen = menuBar.FindOpenMenuButton())
        pOpen->CancelMode();
    for (HWND hChild : children)
        if (::IsWindow(hChild))
            ::DestroyWindow(hChild);
    ::DestroyMenu(hDocumentMenu);
    toolBar.DestroyWindow();
    menuBar.DestroyWindow();
    frame.DestroyWindow();
    trovtest::PumpPending();
}

namespace {

// The items a program added to the system menu of its own MDI child.
const UINT kChildOwnCommand = 0x8B10;
const UINT kChildGreyedCommand = 0x8B11;

// What the window procedure of the program's own child class was sent or
// posted: the message and the command, for the commands.
std::vector<std::pair<UINT, WPARAM>> g_nativeChildCommands;

LRESULT CALLBACK NativeChildProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND || (message == WM_SYSCOMMAND && LOWORD(wParam) < 0xF000))
        g_nativeChildCommands.emplace_back(message, LOWORD(wParam));
    return ::DefMDIChildProcA(hWnd, message, wParam, lParam);
}

} // namespace

// A maximized MDI child of a window class the program registered with its
// own window procedure (no framework object stands for it): the icon's
// menu, open across idle passes, shows the item the program added to the
// child's system menu enabled (the program's procedure, which no handler
// map shows, takes it) and one the program greyed disabled; a click on
// the greyed one runs nothing and leaves the menu open, a click on the
// other brings its command to the child's procedure once and closes it.
TEST_F(BarsInTheLoopTest, TheIconMenuOfAProgramsOwnMaximizedChildOffersTheItemsTheProgramAddedAsItLeftThem)
{
    CZUDPMDIFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "mdi", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 700, 460), nullptr,
                             MAKEINTRESOURCEA(IDR_TEST_MAIN_MENU)));
    frame.m_nIDResource = IDR_TEST_MAIN_MENU;
    CZUDPMenuBar bar;
    ASSERT_TRUE(bar.CreateBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1));
    frame.RegisterBar(&bar);
    frame.RecalcLayout();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = NativeChildProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hIcon = ::LoadIconA(nullptr, IDI_APPLICATION);
    wc.lpszClassName = "TrovTestProgramsOwnChild";
    ::RegisterClassA(&wc);
    MDICREATESTRUCTA create = {};
    create.szClass = wc.lpszClassName;
    create.szTitle = "Document";
    create.hOwner = wc.hInstance;
    create.x = create.y = 10;
    create.cx = 300;
    create.cy = 200;
    create.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    const HWND hChild = (HWND)::SendMessageA(frame.m_hWndMDIClient, WM_MDICREATE, 0, (LPARAM)&create);
    ASSERT_NE(nullptr, hChild);
    ASSERT_EQ(nullptr, CWnd::FromHandlePermanent(hChild));
    HMENU hSystemMenu = ::GetSystemMenu(hChild, FALSE);
    ::AppendMenuA(hSystemMenu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(hSystemMenu, MF_STRING, kChildOwnCommand, "&Own");
    ::AppendMenuA(hSystemMenu, MF_STRING | MF_GRAYED, kChildGreyedCommand, "&Greyed");
    ::SendMessageA(frame.m_hWndMDIClient, WM_MDIMAXIMIZE, (WPARAM)hChild, 0);
    ASSERT_GT(bar.GetCount(), 0);
    ASSERT_TRUE(bar.GetButtonAt(0)->IsKindOf(RUNTIME_CLASS(CZUDPToolbarSystemMenuButton)));
    g_nativeChildCommands.clear();

    // The icon's open menu, looked up afresh (the bar may rebuild its
    // buttons meanwhile).
    auto menu = [&]() -> CZUDPPopupMenuBar* {
        auto* pIcon = DYNAMIC_DOWNCAST(CZUDPToolbarSystemMenuButton, bar.GetButtonAt(0));
        return pIcon != nullptr && IsLiveWindow(pIcon->openPopup) ? pIcon->openPopup->GetMenuBar() : nullptr;
    };
    auto item = [&](UINT nID) -> CZUDPToolbarButton* {
        CZUDPPopupMenuBar* pItems = menu();
        return pItems != nullptr ? pItems->GetButtonAt(pItems->FindCommandIndex(nID)) : nullptr;
    };
    auto clickItem = [&](UINT nID) {
        if (CZUDPToolbarButton* pItem = item(nID))
            trovtest::PostClickComingFromTheLeft(menu()->GetSafeHwnd(), pItem->Rect().CenterPoint());
    };
    const struct {
        const char* name;
        UINT nID;
        bool bDisabled;
    } states[] = {{"the item the program added", kChildOwnCommand, false},
                  {"the item the program added greyed", kChildGreyedCommand, true}};
    auto expectStates = [&](const std::string& when) {
        for (const auto& state : states) {
            CZUDPToolbarButton* pItem = item(state.nID);
            m_app.Check(pItem != nullptr, std::string("the menu lacks ") + state.name + " " + when);
            if (pItem != nullptr)
                m_app.Check(((pItem->style & TBBS_DISABLED) != 0) == state.bDisabled,
                            state.name + std::string(state.bDisabled ? " reads enabled " : " reads disabled ") + when);
        }
    };
    const std::vector<std::string> failures = m_app.RunScript(
        &frame, {
                    [&] { trovtest::PostClickAt(bar.GetSafeHwnd(), bar.GetButtonAt(0)->rect.CenterPoint()); },
                    [&] { expectStates("after an idle pass"); },
                    [&] {
                        expectStates("after two idle passes");
                        clickItem(kChildGreyedCommand);
                    },
                    [&] {
                        m_app.Check(g_nativeChildCommands.empty(), "the greyed item's click reached the child");
                        m_app.Check(item(kChildOwnCommand) != nullptr, "the greyed item's click closed the menu");
                        clickItem(kChildOwnCommand);
                    },
                    [&] {
                        const std::vector<std::pair<UINT, WPARAM>> expected = {{WM_COMMAND, kChildOwnCommand}};
                        m_app.Check(g_nativeChildCommands == expected,
                                    "the child's procedure was given " +
                                        std::to_string(g_nativeChildCommands.size()) +
                                        " commands, not the added item's once");
                        m_app.Check(menu() == nullptr, "the menu stayed open");
                    },
                });
    EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
    if (CZUDPToolbarMenuButton* pOpen = bar.FindOpenMenuButton())
        pOpen->CancelMode();
    if (::IsWindow(hChild))
        ::SendMessageA(frame.m_hWndMDIClient, WM_MDIDESTROY, (WPARAM)hChild, 0);
    bar.DestroyWindow();
    frame.DestroyWindow();
    trovtest::PumpPending();
}

// ---- the overflow button ---------------------------------------------------------------------------

// A toolbar too narrow for its buttons offers the rest in its overflow
// button's menu; a click on a row there, once the loop has idled with the
// menu open, runs that button's command once and closes the menu.
TEST_F(BarsInTheLoopTest, ARowOfTheOverflowMenuRunsTheHiddenButtonsCommand)
{
    CZUDPToolBar& bar = NewToolbar({kFirstCommand, kSecondCommand, kThirdCommand}, "Narrow");
    bar.SetOverflowButton(TRUE, 0, "Options", FALSE);
    m_frame.RegisterBar(&bar);
    m_frame.SetWindowPos(nullptr, 0, 0, 80, 300, SWP_NOMOVE | SWP_NOZORDER);
    m_frame.RecalcLayout();
    CCustomizeButton* pOverflow = bar.GetOverflowButton();
    ASSERT_NE(nullptr, pOverflow);
    ASSERT_FALSE(pOverflow->hiddenButtons.IsEmpty()) << "the bar is too narrow for its buttons";
    const UINT uiHidden = static_cast<CZUDPToolbarButton*>(pOverflow->hiddenButtons.GetHead())->commandId;

    CZUDPPopupMenu* pPopup = nullptr;
    CPoint ptRow;
    Run({
        [&] { trovtest::PostClickAt(bar.GetSafeHwnd(), pOverflow->rect.CenterPoint()); },
        [&] {
            pPopup = pOverflow->openPopup;
            m_app.Check(pPopup != nullptr && pPopup->CountItems() > 0, "the click opened the overflow menu");
            if (pPopup == nullptr || pPopup->CountItems() == 0)
                return;
            CZUDPToolbarButton* pRow = pPopup->ItemAt(0);
            m_app.Check(pRow->commandId == uiHidden, "its first row is the first hidden button");
            m_app.Check((pRow->style & TBBS_DISABLED) == 0, "the row is enabled after idle passes");
            ptRow = pRow->rect.CenterPoint();
            m_frame.commands.clear();
            PostPress(pPopup->GetMenuBar()->GetSafeHwnd(), ptRow);
        },
        [&] {
            if (pOverflow->openPopup != nullptr)
                PostRelease(pOverflow->openPopup->GetMenuBar()->GetSafeHwnd(), ptRow);
        },
        [&] {
            m_app.Check(m_frame.commands == std::vector<UINT>{uiHidden},
                        "the hidden button's command (" + std::to_string(uiHidden) + ") ran once: " +
                            std::to_string(m_frame.commands.size()) + " commands, the first " +
                            std::to_string(m_frame.commands.empty() ? 0 : m_frame.commands[0]));
            m_app.Check(pOverflow->openPopup == nullptr, "the menu closed");
        },
    });
}

// ---- the focus a bar took for its menu ------------------------------------------------------------

// A toolbar whose menu the user opened took the keys for the menu (and
// keeps them after Escape, in its keyboard mode); a window the user then
// clicks keeps the focus the click gave it: the bar leaves its keyboard
// mode without handing the focus to the window that had it before the
// menu.  With the menu closed by Escape, and by a choice; twice each.
TEST_F(BarsInTheLoopTest, AWindowClickedAfterAToolbarsMenuClosedKeepsTheFocus)
{
    CZUDPToolBar& bar = NewToolbar({}, "Menus");
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, kFirstCommand, "&One");
    ::AppendMenuA(hMenu, MF_STRING, kSecondCommand, "&Two");
    auto* pButton = new CZUDPToolbarMenuButton(0, hMenu, -1, "Menu");
    ::DestroyMenu(hMenu);
    pButton->showText = TRUE;
    pButton->menuOnly = TRUE;
    bar.InsertButton(pButton);
    m_frame.RegisterBar(&bar);
    m_frame.RecalcLayout();
    // The window the keys were in before the menu, and the one the user
    // clicks after it.
    CWnd notes, search;
    ASSERT_TRUE(notes.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(20, 200, 220, 224), &m_frame, 0x7701));
    ASSERT_TRUE(search.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(20, 240, 220, 264), &m_frame, 0x7702));
    auto openMenu = [&] {
        CZUDPToolbarMenuButton* pOpen = bar.FindOpenMenuButton();
        return pOpen != nullptr ? pOpen->openPopup : nullptr;
    };
    auto focusName = [&] {
        const HWND hFocus = ::GetFocus();
        return hFocus == notes.GetSafeHwnd()    ? std::string("the edit that had the keys before the menu")
               : hFocus == search.GetSafeHwnd() ? std::string("the edit clicked")
               : hFocus == bar.GetSafeHwnd()    ? std::string("the toolbar")
                                                : std::string("another window");
    };
    trovtest::CStepTable table;
    for (int nRound = 1; nRound <= 2; ++nRound)
        for (const bool bChoice : {false, true}) {
            const std::string how = std::string(bChoice ? "the menu closed by a choice" : "the menu closed by Escape") +
                                    ", round " + std::to_string(nRound) + ": ";
            table(how + "the first edit clicked", [&] {
                ::SetForegroundWindow(m_frame.GetSafeHwnd());
                trovtest::PostClick(notes.GetSafeHwnd());
            });
            table(how + "the menu button clicked", [&] {
                m_app.Check(::GetFocus() == notes.GetSafeHwnd(), "the click put the keys into the first edit");
                trovtest::PostClickAt(bar.GetSafeHwnd(), bar.GetButtonAt(0)->rect.CenterPoint());
            });
            table(how + "the menu closed", [&, bChoice] {
                CZUDPPopupMenu* pMenu = openMenu();
                m_app.Check(pMenu != nullptr, "the click opened the menu");
                if (pMenu == nullptr)
                    return;
                if (bChoice)
                    trovtest::PostClickComingFromTheLeft(pMenu->GetMenuBar()->GetSafeHwnd(), pMenu->ItemAt(0)->rect.CenterPoint());
                else
                    trovtest::PostKeyToFocus(VK_ESCAPE);
            });
            table(how + "the second edit clicked", [&] {
                m_app.Check(openMenu() == nullptr, "the menu is still open");
                trovtest::PostClick(search.GetSafeHwnd());
            });
            table(how + "the keys are in the window clicked", [&] {
                m_app.Check(::GetFocus() == search.GetSafeHwnd(),
                            "the keys went to " + focusName() + ", not to the edit clicked");
            });
        }
    const std::vector<std::string> failures = m_app.RunTable(&m_frame, table.Rows());
    EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
    EXPECT_EQ((std::vector<UINT>{kFirstCommand, kFirstCommand}), m_frame.commands);
}

namespace {

// A window of the program whose context menu (the first command, the
// third) a right click opens through the context-menu manager, for the
// frame.
class CContextMenuWnd : public CWnd {
public:
    HMENU hMenu = nullptr;

protected:
    void OnContextMenu(CWnd*, CPoint point)
    {
        if (g_contextMenuManager != nullptr && hMenu != nullptr)
            g_contextMenuManager->ShowPopupMenu(hMenu, point.x, point.y, GetParent(), TRUE);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CContextMenuWnd, CWnd)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

} // namespace

// Keys typed while a context menu is open are the menu's, whichever window
// of the program kept the keys: Escape closes the menu and Down, Enter
// choose its first item, with the keys in a toolbar's edit box (which keeps
// its text and the keys) and in a toolbar left in its keyboard mode after
// its own menu closed by Escape.  Each twice.
TEST_F(BarsInTheLoopTest, KeysTypedWhileAContextMenuIsOpenAreTheMenusWhereverTheKeysAre)
{
    CZUDPContextMenuManager manager;
    CZUDPToolBar& bar = NewToolbar({}, "Edits");
    bar.InsertButton(new CZUDPToolbarEditBoxButton(kSecondCommand, -1, ES_AUTOHSCROLL, 120));
    HMENU hButtonMenu = ::CreatePopupMenu();
    ::AppendMenuA(hButtonMenu, MF_STRING, kSecondCommand, "&Two");
    auto* pMenuButton = new CZUDPToolbarMenuButton(0, hButtonMenu, -1, "Menu");
    ::DestroyMenu(hButtonMenu);
    pMenuButton->showText = TRUE;
    pMenuButton->menuOnly = TRUE;
    bar.InsertButton(pMenuButton);
    m_frame.RegisterBar(&bar);
    m_frame.RecalcLayout();
    auto* pEditButton = DYNAMIC_DOWNCAST(CZUDPToolbarEditBoxButton, bar.GetButtonAt(0));
    ASSERT_TRUE(pEditButton != nullptr && pEditButton->GetEditBox() != nullptr);
    const HWND hEdit = pEditButton->GetEditBox()->GetSafeHwnd();
    CContextMenuWnd document;
    document.hMenu = ::CreatePopupMenu();
    ::AppendMenuA(document.hMenu, MF_STRING, kFirstCommand, "&One");
    ::AppendMenuA(document.hMenu, MF_STRING, kThirdCommand, "T&hree");
    ASSERT_TRUE(document.CreateEx(0, AfxRegisterWndClass(0), "document", WS_CHILD | WS_VISIBLE, CRect(20, 200, 320, 400),
                                  &m_frame, 0x7703));
    auto openMenu = []() -> CZUDPPopupMenu* { return IsLiveWindow(g_activePopupMenu) ? g_activePopupMenu : nullptr; };
    auto textOf = [](HWND hWnd) {
        char text[64] = {};
        ::GetWindowTextA(hWnd, text, int(sizeof text));
        return std::string(text);
    };
    POINT cursor = {};
    trovtest::CStepTable table;
    for (int nRound = 1; nRound <= 2; ++nRound)
        for (const bool bInEdit : {true, false})
            for (const bool bChoose : {false, true}) {
                const std::string how = std::string(bInEdit ? "the keys in the edit box" : "the keys in the toolbar") +
                                        (bChoose ? ", Down and Enter" : ", Escape") + ", round " +
                                        std::to_string(nRound) + ": ";
                if (bInEdit) {
                    table(how + "the edit box clicked", [&] {
                        ::SetForegroundWindow(m_frame.GetSafeHwnd());
                        ::SetWindowTextA(hEdit, "");
                        trovtest::PostClick(hEdit);
                    });
                    table(how + "typed into", [&] { trovtest::PostTyping(::GetFocus(), "ab"); });
                } else {
                    table(how + "the toolbar's menu button clicked", [&] {
                        ::SetForegroundWindow(m_frame.GetSafeHwnd());
                        trovtest::PostClickAt(bar.GetSafeHwnd(), bar.GetButtonAt(1)->rect.CenterPoint());
                    });
                    table(how + "its menu closed by Escape", [&] {
                        m_app.Check(openMenu() != nullptr, "the toolbar's menu did not open");
                        trovtest::PostKeyToFocus(VK_ESCAPE);
                    });
                }
                table(how + "the document right-clicked", [&] {
                    m_app.Check(openMenu() == nullptr, "a menu is open before the right click");
                    m_frame.commands.clear();
                    trovtest::PostRightClickWithCursorAt(document.GetSafeHwnd(), CPoint(40, 40), cursor);
                });
                table(how + "the keys typed", [&, bChoose] {
                    m_app.Check(openMenu() != nullptr, "the right click opened no context menu");
                    if (bChoose) {
                        trovtest::PostKeyToFocus(VK_DOWN);
                        trovtest::PostKeyToFocus(VK_RETURN);
                    } else {
                        trovtest::PostKeyToFocus(VK_ESCAPE);
                    }
                });
                table(how + "the menu took them", [&, bChoose, bInEdit] {
                    m_app.Check(openMenu() == nullptr, "the context menu is still open");
                    const std::vector<UINT> wanted = bChoose ? std::vector<UINT>{kFirstCommand} : std::vector<UINT>();
                    m_app.Check(m_frame.commands == wanted, "ran" + trovtest::ListedCommands(m_frame.commands) +
                                                                 ", not" + trovtest::ListedCommands(wanted));
                    if (bInEdit) {
                        m_app.Check(textOf(hEdit) == "ab", "the edit box reads \"" + textOf(hEdit) + "\"");
                        m_app.Check(::GetFocus() == hEdit, "the edit box lost the keys");
                    }
                });
            }
    const std::vector<std::string> failures = m_app.RunTable(&m_frame, table.Rows());
    EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
    document.DestroyWindow();
    ::DestroyMenu(document.hMenu);
}

// ---- a colour cell's tooltip -----------------------------------------------------------------------

// The mouse resting on a cell of the palette a toolbar's colour button
// opens shows the cell's tooltip: the colour's name when the program named
// it, else its red, green and blue bytes in hexadecimal.
TEST_F(BarsInTheLoopTest, TheMouseRestingOnAColourCellShowsItsColoursName)
{
    ScopedValue<BOOL> tooltips(g_showTooltips, TRUE);
    CZUDPToolBar& bar = NewToolbar({}, "Colours");
    auto* pColorButton = new CZUDPColorMenuButton(kFirstCommand, "Colour");
    bar.InsertButton(pColorButton);
    m_frame.RegisterBar(&bar);
    m_frame.RecalcLayout();
    pColorButton = DYNAMIC_DOWNCAST(CZUDPColorMenuButton, bar.GetButtonAt(0));
    ASSERT_NE(nullptr, pColorButton);

    auto palette = [&]() -> CZUDPColorBar* {
        CZUDPColorMenuButton* pButton = DYNAMIC_DOWNCAST(CZUDPColorMenuButton, bar.GetButtonAt(0));
        CColorPopup* pPopup =
            pButton != nullptr && pButton->IsDroppedDown() ? static_cast<CColorPopup*>(pButton->openPopup) : nullptr;
        return pPopup != nullptr ? &pPopup->GetColorBar() : nullptr;
    };
    // The palette's grid cells, in order.
    auto cells = [](CZUDPColorBar& colors) {
        std::vector<CZUDPToolBarColorButton*> found;
        for (int i = 0; i < colors.GetCount(); ++i) {
            auto* pCell = DYNAMIC_DOWNCAST(CZUDPToolBarColorButton, colors.GetButtonAt(i));
            if (pCell != nullptr && pCell->IsColorCell() && !pCell->isPreview && !pCell->Rect().IsRectEmpty())
                found.push_back(pCell);
        }
        return found;
    };
    struct Rest {
        size_t cell;
        bool named;
    } rests[] = {{0, true}, {1, false}};
    auto expected = std::make_shared<std::vector<std::string>>();
    Steps steps{[&] {
                    // The button's drop-down arrow opens its palette.
                    CZUDPColorMenuButton* pButton = DYNAMIC_DOWNCAST(CZUDPColorMenuButton, bar.GetButtonAt(0));
                    m_app.Check(pButton != nullptr && !pButton->arrowRect.IsRectEmpty(), "the button shows its arrow");
                    if (pButton != nullptr) {
                        PostPress(bar.GetSafeHwnd(), pButton->arrowRect.CenterPoint());
                        PostRelease(bar.GetSafeHwnd(), pButton->arrowRect.CenterPoint());
                    }
                },
                [&] {
                    CZUDPColorBar* pColors = palette();
                    m_app.Check(pColors != nullptr && cells(*pColors).size() > 1, "the click opened the palette");
                    if (pColors == nullptr || cells(*pColors).size() < 2)
                        return;
                    for (const Rest& rest : rests) {
                        const COLORREF color = cells(*pColors)[rest.cell]->color;
                        char hex[32];
                        std::snprintf(hex, sizeof hex, "Hex={%02X,%02X,%02X}", GetRValue(color), GetGValue(color),
                                      GetBValue(color));
                        if (rest.named)
                            g_colorNames.SetAt(color, "Named by the program");
                        expected->push_back(rest.named ? "Named by the program" : hex);
                    }
                }};
    for (const Rest& rest : rests) {
        steps.push_back([&, rest] {
            CZUDPColorBar* pColors = palette();
            if (pColors != nullptr && cells(*pColors).size() > rest.cell)
                trovtest::PostMouseMove(pColors->GetSafeHwnd(), cells(*pColors)[rest.cell]->Rect().CenterPoint());
        });
        steps.push_back([&, rest] {
            CZUDPColorBar* pColors = palette();
            if (pColors == nullptr || cells(*pColors).size() <= rest.cell || expected->size() <= rest.cell)
                return;
            const std::string want = (*expected)[rest.cell];
            auto shown = [pColors]() -> std::string {
                CToolTipCtrl* pTip = pColors->GetToolTip();
                if (pTip == nullptr || !pTip->IsWindowVisible())
                    return std::string();
                CString strText;
                pTip->GetWindowText(strText);
                return std::string(strText);
            };
            trovtest::PumpUntil([&] { return shown() == want; });
            m_app.Check(shown() == want, "resting on cell " + std::to_string(rest.cell) + " shows \"" + want +
                                             "\": the tip reads \"" + shown() + "\"");
        });
    }
    steps.push_back([&] { trovtest::PostKeyPress(::GetFocus() != nullptr ? ::GetFocus() : m_frame.GetSafeHwnd(), VK_ESCAPE); });
    Run(steps);
    g_colorNames.RemoveAll();
}

// The keys typed while a colour button's palette is open: an arrow moves
// the hot cell from the marked colour, and Enter chooses the hot cell: the
// button takes its colour, its command runs once and the palette closes.
TEST_F(BarsInTheLoopTest, ArrowsAndEnterInAColourPaletteChooseTheHotCell)
{
    CZUDPToolBar& bar = NewToolbar({}, "Colours");
    bar.InsertButton(new CZUDPColorMenuButton(kFirstCommand, "Colour"));
    m_frame.RegisterBar(&bar);
    m_frame.RecalcLayout();
    auto button = [&] { return DYNAMIC_DOWNCAST(CZUDPColorMenuButton, bar.GetButtonAt(0)); };
    auto palette = [&]() -> CZUDPColorBar* {
        CZUDPColorMenuButton* pButton = button();
        CColorPopup* pPopup =
            pButton != nullptr && pButton->IsDroppedDown() ? static_cast<CColorPopup*>(pButton->openPopup) : nullptr;
        return pPopup != nullptr ? &pPopup->GetColorBar() : nullptr;
    };
    auto keyTo = [&](UINT nKey) { trovtest::PostKeyPress(::GetFocus() != nullptr ? ::GetFocus() : m_frame.GetSafeHwnd(), nKey); };
    auto hot = std::make_shared<COLORREF>(COLORREF(-2));
    Run({
        [&] {
            CZUDPColorMenuButton* pButton = button();
            m_app.Check(pButton != nullptr && !pButton->arrowRect.IsRectEmpty(), "the button shows its arrow");
            if (pButton == nullptr)
                return;
            PostPress(bar.GetSafeHwnd(), pButton->arrowRect.CenterPoint());
            PostRelease(bar.GetSafeHwnd(), pButton->arrowRect.CenterPoint());
        },
        [&] {
            m_app.Check(palette() != nullptr, "the click opened the palette");
            m_frame.commands.clear();
            keyTo(VK_DOWN);
        },
        [&] { keyTo(VK_DOWN); },
        [&] {
            CZUDPColorBar* pColors = palette();
            auto* pHot = pColors != nullptr
                             ? DYNAMIC_DOWNCAST(CZUDPToolBarColorButton, pColors->GetHotButtonObject())
                             : nullptr;
            m_app.Check(pHot != nullptr && pHot->IsColorCell(), "the arrows made a colour cell hot");
            if (pHot == nullptr)
                return;
            *hot = pHot->color;
            keyTo(VK_RETURN);
        },
        [&] {
            m_app.Check(palette() == nullptr, "Enter closed the palette");
            m_app.Check(button() != nullptr && button()->GetColor() == *hot, "the button took the hot cell's colour");
            m_app.Check(m_frame.commands == std::vector<UINT>{kFirstCommand},
                        "the button's command ran once: " + std::to_string(m_frame.commands.size()) + " commands");
        },
    });
}

// ---- an edit on a toolbar ---------------------------------------------------------------------------

// Text typed into a toolbar's edit, clicked into first, shows in the copy
// of the same command on another bar; Tab moves the focus to the next
// edit of the bar, and Escape gives it back to the frame.
TEST_F(BarsInTheLoopTest, TextTypedInAToolbarEditShowsInItsCopyAndTabAndEscapeMoveTheFocus)
{
    CZUDPToolBar& first = NewToolbar({}, "Edits");
    first.InsertButton(new CZUDPToolbarEditBoxButton(kFirstCommand, -1, ES_AUTOHSCROLL | WS_TABSTOP, 120));
    first.InsertButton(new CZUDPToolbarEditBoxButton(kSecondCommand, -1, ES_AUTOHSCROLL | WS_TABSTOP, 120));
    CZUDPToolBar& second = NewToolbar({}, "Copy");
    second.InsertButton(new CZUDPToolbarEditBoxButton(kFirstCommand, -1, ES_AUTOHSCROLL | WS_TABSTOP, 120));
    m_frame.RegisterBar(&first);
    m_frame.RegisterBar(&second);
    m_frame.RecalcLayout();
    auto edit = [](CZUDPToolBar& bar, int i) -> HWND {
        auto* pButton = DYNAMIC_DOWNCAST(CZUDPToolbarEditBoxButton, bar.GetButtonAt(i));
        return pButton != nullptr && pButton->GetEditBox() != nullptr ? pButton->GetEditBox()->GetSafeHwnd() : nullptr;
    };
    auto textOf = [](HWND hWnd) {
        char text[64] = {};
        if (hWnd != nullptr)
            ::GetWindowTextA(hWnd, text, int(sizeof text));
        return std::string(text);
    };
    ASSERT_NE(nullptr, edit(first, 0));
    ASSERT_NE(nullptr, edit(first, 1));
    ASSERT_NE(nullptr, edit(second, 0));
    Run({
        [&] {
            ::SetForegroundWindow(m_frame.GetSafeHwnd());
            trovtest::PostClick(edit(first, 0));
        },
        [&] {
            m_app.Check(::GetFocus() == edit(first, 0), "the click put the focus into the edit");
            trovtest::PostTyping(::GetFocus(), "abc");
        },
        [&] {
            m_app.Check(textOf(edit(first, 0)) == "abc", "the edit reads " + textOf(edit(first, 0)));
            m_app.Check(textOf(edit(second, 0)) == "abc", "the copy reads " + textOf(edit(second, 0)));
            trovtest::PostKeyPress(::GetFocus(), VK_TAB);
        },
        [&] {
            m_app.Check(::GetFocus() == edit(first, 1), "Tab moved the focus to the next edit of the bar");
            trovtest::PostKeyPress(::GetFocus(), VK_ESCAPE);
        },
        [&] { m_app.Check(::GetFocus() == m_frame.GetSafeHwnd(), "Escape gave the focus to the frame"); },
    });
}

// A right click in a toolbar's edit, and in the flat edit of a toolbar's
// drop-down combo box, each given a context menu (the first menu of the
// frame's menu resource: New, which the frame runs, and Open and Exit,
// which nobody takes), shows it through the context-menu manager as the
// library's popup; open across idle passes it follows the frame's
// handlers, where its commands go: New enabled, Open disabled.  A click on
// Open runs nothing and leaves the menu open; a click on New runs it once
// and closes the menu.
TEST_F(BarsInTheLoopTest, TheContextMenuOfAToolbarsEditFollowsTheFramesHandlers)
{
    CZUDPContextMenuManager manager;
    ScopedValue<BOOL> flatCombos(g_flatComboButtons, TRUE);
    CZUDPToolBar& bar = NewToolbar({}, "Edits");
    auto* pEditButton = new CZUDPToolbarEditBoxButton(kFirstCommand, -1, ES_AUTOHSCROLL, 120);
    pEditButton->contextMenuId = IDR_TEST_MAIN_MENU;
    bar.InsertButton(pEditButton);
    auto* pComboButton = new CZUDPToolbarComboBoxButton(kSecondCommand, -1, CBS_DROPDOWN, 120);
    pComboButton->contextMenuId = IDR_TEST_MAIN_MENU;
    bar.InsertButton(pComboButton);
    m_frame.RegisterBar(&bar);
    m_frame.RecalcLayout();
    // The edits, looked up afresh at each step.
    auto editOf = [&bar](int i) -> HWND {
        CZUDPToolbarButton* pButton = bar.GetButtonAt(i);
        CEdit* pEdit = nullptr;
        if (auto* pEditBox = DYNAMIC_DOWNCAST(CZUDPToolbarEditBoxButton, pButton))
            pEdit = pEditBox->GetEditBox();
        else if (auto* pCombo = DYNAMIC_DOWNCAST(CZUDPToolbarComboBoxButton, pButton))
            pEdit = pCombo->GetEditCtrl();
        return pEdit != nullptr ? pEdit->GetSafeHwnd() : nullptr;
    };
    ASSERT_NE(nullptr, editOf(0));
    ASSERT_NE(nullptr, editOf(1)) << "the drop-down combo box has no flat edit";
    auto item = [](UINT nID) -> CZUDPToolbarButton* {
        CZUDPPopupMenuBar* pItems = IsLiveWindow(g_activePopupMenu) ? g_activePopupMenu->GetMenuBar() : nullptr;
        return pItems != nullptr ? pItems->GetButtonAt(pItems->FindCommandIndex(nID)) : nullptr;
    };
    auto clickItem = [&item](UINT nID) {
        if (CZUDPToolbarButton* pItem = item(nID))
            trovtest::PostClickComingFromTheLeft(g_activePopupMenu->GetMenuBar()->GetSafeHwnd(),
                                                 pItem->Rect().CenterPoint());
    };

    const struct {
        const char* name;
        int iButton;
    } rows[] = {{"the edit box", 0}, {"the combo box's edit", 1}};
    std::deque<std::string> names;   // the table keeps pointers to them
    std::vector<CScriptedApp::NamedStep> table;
    for (const auto& row : rows) {
        const int iButton = row.iButton;
        auto step = [&](const char* what, CScriptedApp::Step run) {
            names.push_back(std::string(row.name) + ": " + what);
            table.push_back({names.back().c_str(), std::move(run)});
        };
        // The mouse comes onto the edit in a step of its own (a tip shown
        // where it rested before, after the row before, goes as it comes),
        // then right-clicks it.
        const trovtest::MouseOntoThenPressSteps rightClick = trovtest::MouseOntoThenPress(
            [&editOf, iButton](HWND& hWnd, POINT& client) {
                hWnd = editOf(iButton);
                CRect rect;
                ::GetClientRect(hWnd, &rect);
                client = rect.CenterPoint();
                return hWnd != nullptr;
            },
            [](HWND hWnd, POINT client) {
                PostMouse(WM_RBUTTONDOWN, MK_RBUTTON, hWnd, client);
                PostMouse(WM_RBUTTONUP, 0, hWnd, client);
            });
        step("the mouse onto it", rightClick.onto);
        step("right-clicked", [&, rightClick] {
            m_frame.commands.clear();
            rightClick.press();
        });
        step("open through an idle pass", [&] {
            m_app.Check(item(ID_TEST_MENU_NEW) != nullptr, "no menu with New opened");
        });
        step("after another idle pass, Open clicked", [&] {
            const CZUDPToolbarButton* pNew = item(ID_TEST_MENU_NEW);
            const CZUDPToolbarButton* pOpen = item(ID_TEST_MENU_OPEN);
            m_app.Check(pNew != nullptr && (pNew->style & TBBS_DISABLED) == 0, "New, which the frame runs, reads disabled");
            m_app.Check(pOpen != nullptr && (pOpen->style & TBBS_DISABLED) != 0, "Open, which nobody takes, reads enabled");
            clickItem(ID_TEST_MENU_OPEN);
        });
        step("Open's click answered, New clicked", [&] {
            m_app.Check(m_frame.commands.empty(), "the click on Open ran something");
            m_app.Check(item(ID_TEST_MENU_NEW) != nullptr, "the click on Open closed the menu");
            clickItem(ID_TEST_MENU_NEW);
        });
        step("New's click answered", [&] {
            m_app.Check(m_frame.commands == std::vector<UINT>{ID_TEST_MENU_NEW},
                        "the frame ran " + std::to_string(m_frame.commands.size()) + " commands, not New once");
            m_app.Check(!IsLiveWindow(g_activePopupMenu), "the menu stayed open");
            if (IsLiveWindow(g_activePopupMenu))
                g_activePopupMenu->SendMessage(WM_CLOSE);
        });
    }
    const std::vector<std::string> failures = m_app.RunTable(&m_frame, table);
    EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
}

// A click on the overflow button opens its options menu; a click on "Add
// or Remove Buttons" and then on the toolbar's entry lists the toolbar's
// buttons, checked while they show; a click on a row hides its button and
// leaves the list open with the row unchecked, and a second click shows
// the button again.
TEST_F(BarsInTheLoopTest, AddOrRemoveButtonsReachedByClicksTogglesAButton)
{
    CZUDPToolBar& bar = NewToolbar({kFirstCommand, kSecondCommand, kThirdCommand}, "Standard");
    bar.SetOverflowButton(TRUE, 0x8400, "Customize...", TRUE);
    m_frame.RegisterBar(&bar);
    // Narrow, so that the overflow button shows.
    m_frame.SetWindowPos(nullptr, 0, 0, 80, 300, SWP_NOMOVE | SWP_NOZORDER);
    m_frame.RecalcLayout();
    CCustomizeButton* pOverflow = bar.GetOverflowButton();
    ASSERT_NE(nullptr, pOverflow);

    // The mouse comes to an item of an open menu (a menu takes no notice of
    // the first move it sees); the next step presses there (the tip of the
    // item pressed before, shown where the mouse rested, goes as it comes),
    // the step after lets go.
    CPoint ptPressed;
    HWND hPressed = nullptr;
    const trovtest::MouseOntoThenPressSteps pressAtItem = trovtest::MouseOntoThenPress(
        [&](HWND& hWnd, POINT& client) {
            hWnd = hPressed;
            client = ptPressed;
            return ::IsWindow(hPressed) != FALSE;
        },
        [](HWND hWnd, POINT client) { PostPress(hWnd, client); });
    auto pressItem = [&](CZUDPPopupMenu* pMenu, int iItem) {
        hPressed = pMenu->GetMenuBar()->GetSafeHwnd();
        ptPressed = pMenu->ItemAt(iItem)->rect.CenterPoint();
        trovtest::PostMouseMove(hPressed, CPoint(ptPressed.x - 2, ptPressed.y));
        pressAtItem.onto();
    };
    // A press on an item with a submenu opens it; the release follows
    // once it is open.
    std::function<bool()> submenuOpened;
    auto pressSubmenuItem = [&](CZUDPPopupMenu* pMenu, int iItem, std::function<bool()> opened) {
        pressItem(pMenu, iItem);
        submenuOpened = std::move(opened);
    };
    auto pressSubmenu = [&] {
        pressAtItem.press();
        m_app.NextWhen("the submenu", submenuOpened);
    };
    auto release = [&] {
        if (::IsWindow(hPressed))
            PostRelease(hPressed, ptPressed);
    };
    // A menu is asked only while its window is still its own: a menu that
    // closed is gone.
    // (-1: the last item.)
    auto submenuOf = [](CZUDPPopupMenu* pMenu, HWND hMenu, int iItem) -> CZUDPPopupMenu* {
        if (pMenu == nullptr || !::IsWindow(hMenu) || CWnd::FromHandlePermanent(hMenu) != pMenu)
            return nullptr;
        if (iItem < 0)
            iItem = pMenu->CountItems() - 1;
        if (iItem < 0 || iItem >= pMenu->CountItems())
            return nullptr;
        auto* pItem = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, pMenu->ItemAt(iItem));
        return pItem != nullptr ? pItem->openPopup : nullptr;
    };
    CZUDPPopupMenu* pOptions = nullptr;
    HWND hOptions = nullptr;
    CZUDPPopupMenu* pAddRemove = nullptr;
    HWND hAddRemove = nullptr;
    CZUDPPopupMenu* pList = nullptr;
    HWND hList = nullptr;
    int iSecondRow = -1;
    auto rowChecked = [&] {
        if (pList == nullptr || !::IsWindow(hList) || iSecondRow < 0)
            return false;
        auto* pRow = DYNAMIC_DOWNCAST(CZUDPCustomizeMenuButton, pList->ItemAt(iSecondRow));
        return pRow != nullptr && pRow->checked != FALSE;
    };
    Run({
        [&] { trovtest::PostClickAt(bar.GetSafeHwnd(), pOverflow->rect.CenterPoint()); },
        [&] {
            pOptions = pOverflow->openPopup;
            hOptions = pOptions != nullptr ? pOptions->GetSafeHwnd() : nullptr;
            m_app.Check(pOptions != nullptr && pOptions->CountItems() > 0, "the click opened the options menu");
            if (pOptions != nullptr && pOptions->CountItems() > 0)
                pressSubmenuItem(pOptions, pOptions->CountItems() - 1,
                          [&] { return submenuOf(pOptions, hOptions, -1) != nullptr; });
        },
        pressSubmenu,
        release,
        [&] {
            pAddRemove = submenuOf(pOptions, hOptions, -1);
            hAddRemove = pAddRemove != nullptr ? pAddRemove->GetSafeHwnd() : nullptr;
            m_app.Check(pAddRemove != nullptr && pAddRemove->CountItems() > 0, "Add or Remove Buttons opened");
            if (pAddRemove != nullptr && pAddRemove->CountItems() > 0)
                pressSubmenuItem(pAddRemove, 0, [&] { return submenuOf(pAddRemove, hAddRemove, 0) != nullptr; });
        },
        pressSubmenu,
        release,
        [&] {
            pList = submenuOf(pAddRemove, hAddRemove, 0);
            hList = pList != nullptr ? pList->GetSafeHwnd() : nullptr;
            m_app.Check(pList != nullptr, "the toolbar's entry opened its list");
            if (pList == nullptr)
                return;
            std::vector<UINT> rows;
            for (int i = 0; i < pList->CountItems(); ++i) {
                rows.push_back(pList->ItemAt(i)->IsSeparator() ? 0 : pList->ItemAt(i)->commandId);
                if (pList->ItemAt(i)->commandId == kSecondCommand)
                    iSecondRow = i;
            }
            m_app.Check(rows == std::vector<UINT>{kFirstCommand, kSecondCommand, kThirdCommand, 0, UINT(-20)},
                        "the list holds the toolbar's buttons, a separator and the reset row");
            m_app.Check(rowChecked(), "a shown button's row is checked");
            if (iSecondRow >= 0)
                pressItem(pList, iSecondRow);
        },
        pressAtItem.press,
        release,
        [&] {
            m_app.Check(!bar.GetButtonAt(1)->visible, "the click hid the button");
            const bool bOpen = pList != nullptr && ::IsWindow(hList);
            m_app.Check(bOpen, "the list stays open");
            m_app.Check(!rowChecked(), "the row is unchecked");
            if (bOpen)
                pressItem(pList, iSecondRow);
        },
        pressAtItem.press,
        release,
        [&] {
            m_app.Check(bar.GetButtonAt(1)->visible != FALSE, "a second click showed it again");
            m_app.Check(rowChecked(), "the row is checked again");
            if (pOverflow->openPopup != nullptr)
                pOverflow->openPopup->PostMessage(WM_CLOSE);
        },
    });
}

// ---- access keys -----------------------------------------------------------------------------------

// Alt and the underlined letter of a button's caption, as the keyboard
// sends them to the frame, run the button's command once.
TEST_F(BarsInTheLoopTest, AltAndAButtonsUnderlinedLetterRunsItsCommand)
{
    CZUDPToolBar& bar = NewToolbar({kFirstCommand}, "Keys");
    bar.InsertButton(new CZUDPToolbarButton(kThirdCommand, -1, "&Go"));
    m_frame.RegisterBar(&bar);
    m_frame.RecalcLayout();
    Run({
        [&] {
            m_frame.commands.clear();
            trovtest::PostAltKeyPress(m_frame.GetSafeHwnd(), 'G');
        },
        [&] {
            m_app.Check(m_frame.commands == std::vector<UINT>{kThirdCommand},
                        "Alt+G ran the button's command once: " + std::to_string(m_frame.commands.size()) +
                            " commands");
        },
    });
}

// ---- the system's news -----------------------------------------------------------------------------

// New metrics of the system's fonts, announced to the program's frame as
// the system announces them, reach its toolbar, which lays its buttons out
// again (a button put there since the last layout takes its place).
TEST_F(BarsInTheLoopTest, AToolbarLaysItselfOutAgainWhenTheSystemsFontMetricsChange)
{
    CZUDPToolBar& bar = NewToolbar({kFirstCommand}, "News");
    m_frame.RegisterBar(&bar);
    m_frame.RecalcLayout();
    bar.InsertButton(new CZUDPToolbarButton(kSecondCommand, -1, "Two"));
    ASSERT_TRUE(CRect(bar.GetButtonAt(1)->rect).IsRectEmpty()) << "the new button has no place yet";
    Run({
        [&] { m_app.Check(trovtest::BroadcastSettingChange(SPI_SETNONCLIENTMETRICS), "the news went out"); },
        [&] {
            m_app.Check(!CRect(bar.GetButtonAt(1)->rect).IsRectEmpty(),
                        "the bar laid its buttons out again: the new button has its place");
        },
    });
}

// ---- a screen reader --------------------------------------------------------------------------------

// A screen reader in another process that follows the mouse asks the bar
// what lies under it: the button there, by its name and role, or the bar
// itself over empty space.
TEST_F(BarsInTheLoopTest, AScreenReaderFollowingTheMouseFindsTheButtonUnderIt)
{
    // The accessible objects travel to the other process through COM.
    const bool bOle = SUCCEEDED(::OleInitialize(nullptr));
    ScopedValue<BOOL> accessibility{g_uiEnvironment.m_accessibility, TRUE};
    CZUDPToolBar& bar = NewToolbar({kFirstCommand, kSecondCommand}, "Reader");
    m_frame.RegisterBar(&bar);
    m_frame.RecalcLayout();
    auto hitAt = [&bar](CPoint client) {
        bar.ClientToScreen(&client);
        const std::vector<std::string> lines = trovtest::RunAccessibleProbe(
            bar.GetSafeHwnd(), "hit " + std::to_string(client.x) + " " + std::to_string(client.y));
        return lines.empty() ? std::string("(nothing)") : lines[0];
    };
    Run({
        [&] {
            const std::string onButton = hitAt(bar.GetButtonAt(1)->rect.CenterPoint());
            m_app.Check(onButton == "hit id=2 name=Two role=43", "over the second button: " + onButton);
            CRect client;
            bar.GetClientRect(client);
            const std::string onEmpty = hitAt(CPoint(client.right - 2, client.CenterPoint().y));
            m_app.Check(onEmpty == "hit self", "over empty space: " + onEmpty);
        },
    });
    if (bOle)
        ::OleUninitialize();
}

// ---- context help ----------------------------------------------------------------------------------

// In the frame's context-help mode a click on a toolbar button asks help on
// its command, and the mode ends.
TEST_F(BarsInTheLoopTest, InContextHelpAClickOnAButtonAsksHelpOnItsCommand)
{
    CZUDPToolBar& bar = NewToolbar({kFirstCommand, kSecondCommand}, "Help");
    m_frame.RegisterBar(&bar);
    m_frame.RecalcLayout();
    ScopedValue<LPCTSTR> helpFile{m_app.m_pszHelpFilePath, "bars.hlp"};
    std::vector<std::pair<UINT, ULONG_PTR>> requests;
    ScopedSeam<BOOL(HWND, const char*, UINT, ULONG_PTR)> help(
        g_frameworkSeams.winHelp, [&](HWND, const char*, UINT nCmd, ULONG_PTR dwData) {
            requests.push_back({nCmd, dwData});
            return TRUE;
        });
    Run({
        // The context-help command (Shift+F1 as a program maps it), then a
        // click on the second button.
        [&] {
            ::PostMessageA(m_frame.GetSafeHwnd(), WM_COMMAND, ID_CONTEXT_HELP, 0);
            PostPress(bar.GetSafeHwnd(), bar.GetButtonAt(1)->rect.CenterPoint());
        },
        [&] {
            m_app.Check(requests.size() == 1 && requests[0].first == HELP_CONTEXT &&
                            requests[0].second == 0x10000 + kSecondCommand,
                        "help on the second button's command was asked once: " + std::to_string(requests.size()) +
                            " requests");
            m_app.Check(!m_frame.m_bHelpMode, "the help mode ended");
        },
    });
}

// ---- customization: a button dragged to another bar -------------------------------------------------

namespace {

// The drop target a toolbar or a tab window under a screen point
// registered, as the system's drag loop finds it; null over anything else.
IDropTarget* ToolbarDropTargetAt(POINT screen)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(::WindowFromPoint(screen));
    if (CZUDPToolBar* pBar = DYNAMIC_DOWNCAST(CZUDPToolBar, pWnd))
        return pBar->m_DropTarget.IsRegistered() ? pBar->m_DropTarget.GetDropTarget() : nullptr;
    if (CZUDPBaseTabWnd* pTabs = DYNAMIC_DOWNCAST(CZUDPBaseTabWnd, pWnd))
        return pTabs->GetDropTarget().IsRegistered() ? pTabs->GetDropTarget().GetDropTarget() : nullptr;
    return nullptr;
}

CPoint OnScreen(const CWnd& wnd, CPoint client)
{
    wnd.ClientToScreen(&client);
    return client;
}

// Toolbars in customization mode, as the customization sheet leaves them
// while it is open, with a button drag that the mouse starts and the
// system's drag loop (the seam) carries along a path of screen points,
// held down at each but the last, where it is let go.
class CustomizeInTheLoopTest : public BarsInTheLoopTest {
protected:
    CustomizeInTheLoopTest()
    {
        EXPECT_TRUE(AfxOleInit());
    }
    ~CustomizeInTheLoopTest() override { CZUDPToolBar::SetCustomizeMode(FALSE); }

    // The mouse comes onto the bar's button (a tip shown where it rested
    // before, which may lie over the button, goes as it comes), then a step
    // presses the button and moves the mouse off it, the left button held
    // as the thread's key state shows it; the drag then follows the path
    // the function gives, and the step after it lets the button go.
    Steps DragButton(CZUDPToolBar& bar, int iButton, std::function<std::vector<CPoint>()> path)
    {
        return {
            [&bar, iButton] { trovtest::PostMouseMove(bar.GetSafeHwnd(), bar.GetButtonAt(iButton)->rect.CenterPoint()); },
            [this, &bar, iButton, path] {
                m_path = path();
                m_pHeld = std::make_unique<trovtest::HeldKey>(BYTE(VK_LBUTTON));
                const CRect rectButton = bar.GetButtonAt(iButton)->rect;
                PostPress(bar.GetSafeHwnd(), rectButton.CenterPoint());
                PostMouse(WM_MOUSEMOVE, MK_LBUTTON, bar.GetSafeHwnd(),
                            rectButton.CenterPoint() + CPoint(0, rectButton.Height()));
            },
            [this] {
                m_pHeld.reset();
                m_app.Check(g_toolbarDropSource.m_bDragBegan != FALSE, "the drag began");
            },
        };
    }

    ScopedValue<BOOL> m_customize{g_customizeMode};
    ScopedValue<CZUDPToolBar*> m_selected{g_customizeSelectedBar};
    std::vector<CPoint> m_path;
    std::unique_ptr<trovtest::HeldKey> m_pHeld;
    ScopedSeam<HRESULT(IDataObject*, IDropSource*, DWORD, DWORD*)> m_loop{
        g_frameworkSeams.dragLoop, [this](IDataObject* pData, IDropSource* pSource, DWORD ok, DWORD* pEffect) {
            std::vector<trovtest::DragStep> steps;
            for (size_t i = 0; i < m_path.size(); ++i)
                steps.push_back({nullptr, m_path[i], i + 1 < m_path.size() ? DWORD(MK_LBUTTON) : 0});
            if (!m_path.empty())
                ::SetCursorPos(m_path.back().x, m_path.back().y);
            return trovtest::RunDragSteps(pData, pSource, ok, pEffect, steps, nullptr, &ToolbarDropTargetAt);
        }};
};

} // namespace

// In customization mode, and outside it with Alt held (when the program
// allows that), the button moves; the Alt drag leaves the mode off.
TEST_F(CustomizeInTheLoopTest, AButtonDraggedToAnotherBarMovesThere)
{
    ScopedValue<BOOL> altCustomization{g_altCustomization, TRUE};
    for (const bool bAlt : {false, true}) {
        SCOPED_TRACE(bAlt ? "Alt held outside customization" : "in customization");
        CZUDPToolBar& from = NewToolbar({kFirstCommand, kSecondCommand}, "From");
        CZUDPToolBar& to = NewToolbar({kThirdCommand}, "To");
        m_frame.RegisterBar(&from);
        m_frame.RegisterBar(&to);
        m_frame.RecalcLayout();
        CZUDPToolBar::SetCustomizeMode(!bAlt);
        std::unique_ptr<trovtest::HeldKey> pAlt;

        // From the second button of the first bar to the right end of the
        // other bar's button.
        Steps steps = {[&] {
            if (bAlt)
                pAlt = std::make_unique<trovtest::HeldKey>(BYTE(VK_MENU));
        }};
        Steps drag = DragButton(from, 1, [&] {
            const CRect rectFrom = from.GetButtonAt(1)->rect;
            const CRect rectTo = to.GetButtonAt(0)->rect;
            const CPoint ptDrop = OnScreen(to, CPoint(rectTo.right - 2, rectTo.CenterPoint().y));
            return std::vector<CPoint>{OnScreen(from, rectFrom.CenterPoint() + CPoint(0, 1)), ptDrop, ptDrop};
        });
        steps.insert(steps.end(), drag.begin(), drag.end());
        steps.push_back([&] {
            pAlt.reset();
            m_app.Check(Commands(from) == std::vector<UINT>{kFirstCommand}, "the button left the first bar");
            m_app.Check(Commands(to) == (std::vector<UINT>{kThirdCommand, kSecondCommand}),
                        "the button is at the end of the other bar: " + std::to_string(to.GetCount()) + " buttons");
            m_app.Check(g_customizeMode == BOOL(!bAlt) && !g_quickCustomize, "customization mode is as it was");
        });
        Run(steps);
        CZUDPToolBar::SetCustomizeMode(FALSE);
        from.DestroyWindow();
        to.DestroyWindow();
        m_frame.RecalcLayout();
    }
}

TEST_F(CustomizeInTheLoopTest, AButtonDraggedOverATabOfATabbedToolbarDropsOnThatTabsToolbar)
{
    CZUDPToolBar& from = NewToolbar({kFirstCommand, kSecondCommand}, "From");
    m_frame.RegisterBar(&from);
    CZUDPTabbedToolbar& tabbed = NewTabbedToolbar();
    ASSERT_NE(nullptr, tabbed.GetTabWnd());
    ASSERT_TRUE(tabbed.AddTab(&NewToolbar({kThirdCommand}, "First")));
    CZUDPToolBar& second = NewToolbar({kThirdCommand}, "Second");
    ASSERT_TRUE(tabbed.AddTab(&second, TRUE, FALSE));
    m_frame.RegisterBar(&tabbed);
    m_frame.RecalcLayout();
    CZUDPToolBar::SetCustomizeMode(TRUE);
    CZUDPTabWnd& tabs = *tabbed.GetTabWnd();

    // Over the second tab, which shows its toolbar, then onto that
    // toolbar's button, where it is let go.
    auto pathTo = [&](int iButton, bool bOnToolbar) {
        return [&, iButton, bOnToolbar] {
            CRect rectTab;
            tabs.GetTabRectAt(1, rectTab);
            std::vector<CPoint> path = {OnScreen(from, from.GetButtonAt(iButton)->rect.CenterPoint() + CPoint(0, 1)),
                                        OnScreen(tabs, rectTab.CenterPoint())};
            if (bOnToolbar) {
                // The second toolbar shows once its tab was passed: its
                // place is where the first one's was.
                const CRect rectButton = second.GetButtonAt(0)->rect;
                CPoint ptDrop(rectButton.right - 2, rectButton.CenterPoint().y);
                path.push_back(OnScreen(second, ptDrop));
            }
            path.push_back(path.back());
            return path;
        };
    };
    Steps steps = DragButton(from, 1, pathTo(1, true));
    steps.push_back([&] {
        m_app.Check(tabs.GetActiveTabIndex() == 1, "passing the second tab activated it");
        m_app.Check(Commands(second) == (std::vector<UINT>{kThirdCommand, kSecondCommand}),
                    "the button is on the second tab's toolbar: " + std::to_string(second.GetCount()) + " buttons");
        m_app.Check(Commands(from) == std::vector<UINT>{kFirstCommand}, "the button left the first bar");
    });
    // Let go over the strip, which takes no button: it stays where it was.
    Steps onStrip = DragButton(from, 0, pathTo(0, false));
    steps.insert(steps.end(), onStrip.begin(), onStrip.end());
    steps.push_back([&] {
        m_app.Check(Commands(from) == std::vector<UINT>{kFirstCommand}, "a button let go over the strip stays");
    });
    Run(steps);
}

// A right click on a button in customization mode, as the mouse delivers
// it, brings the button's menu (the system's menu loop is the framework's
// seam, which chooses "Delete"): the button goes.
TEST_F(CustomizeInTheLoopTest, DeleteFromAButtonsContextMenuRemovesTheButton)
{
    CZUDPToolBar& bar = NewToolbar({kFirstCommand, kSecondCommand}, "Bar");
    m_frame.RegisterBar(&bar);
    m_frame.RecalcLayout();
    CZUDPToolBar::SetCustomizeMode(TRUE);
    int nMenus = 0;
    ScopedSeam<BOOL(HMENU, UINT, int, int, HWND, const RECT*)> menu(
        g_frameworkSeams.trackPopupMenu, [&](HMENU, UINT, int, int, HWND, const RECT*) -> BOOL {
            ++nMenus;
            return BOOL(ID_ZUDP_BUTTON_DELETE);
        });
    const CPoint ptSecond = bar.GetButtonAt(1)->rect.CenterPoint();
    Run({
        [&] {
            trovtest::PostMouse(WM_RBUTTONDOWN, MK_RBUTTON, bar.GetSafeHwnd(), ptSecond);
            trovtest::PostMouse(WM_RBUTTONUP, 0, bar.GetSafeHwnd(), ptSecond);
        },
        [&] {
            m_app.Check(nMenus == 1, "the button's menu opened once: " + std::to_string(nMenus));
            m_app.Check(Commands(bar) == std::vector<UINT>{kFirstCommand}, "Delete removed the button");
        },
    });
}

// "Copy Button Image" from the menu of a user tool's button puts the tool's
// icon on the clipboard, as the tool copies it: at the size of a small icon,
// for the program's main window.
TEST_F(CustomizeInTheLoopTest, CopyButtonImageOfAUserToolsButtonCopiesTheToolsIcon)
{
    CZUDPUserToolsManager tools(0x8C00, 0x8C0F);
    CZUDPUserTool* pTool = tools.AddTool();
    ASSERT_NE(nullptr, pTool);
    CZUDPToolBar& bar = NewToolbar({kFirstCommand}, "Tools");
    // The tool's button, without an image of its own: it shows the tool's icon.
    auto* pToolButton = new CZUDPToolbarButton(pTool->m_uiCmdId, -1, "Tool");
    pToolButton->usesUserImage = FALSE;
    bar.InsertButton(pToolButton);
    m_frame.RegisterBar(&bar);
    m_frame.RecalcLayout();
    CZUDPToolBar::SetCustomizeMode(TRUE);
    int nMenus = 0;
    ScopedSeam<BOOL(HMENU, UINT, int, int, HWND, const RECT*)> menu(
        g_frameworkSeams.trackPopupMenu, [&](HMENU, UINT, int, int, HWND, const RECT*) -> BOOL {
            ++nMenus;
            return BOOL(ID_ZUDP_BUTTON_COPY_IMAGE);
        });
    std::vector<std::pair<HWND, CSize>> copies;
    ScopedSeam<BOOL(HWND, HBITMAP)> clipboard(g_commandBarsSeams.clipboardPutBitmap, [&](HWND hOwner, HBITMAP hBitmap) {
        BITMAP info = {};
        ::GetObjectA(hBitmap, sizeof(info), &info);
        copies.push_back({hOwner, CSize(info.bmWidth, info.bmHeight)});
        ::DeleteObject(hBitmap);
        return TRUE;
    });
    const CSize smallIcon(g_uiEnvironment.m_smallIconWidth > 0 ? g_uiEnvironment.m_smallIconWidth : 16,
                          g_uiEnvironment.m_smallIconHeight > 0 ? g_uiEnvironment.m_smallIconHeight : 16);
    const CPoint ptTool = bar.GetButtonAt(1)->rect.CenterPoint();
    Run({
        [&] {
            trovtest::PostMouse(WM_RBUTTONDOWN, MK_RBUTTON, bar.GetSafeHwnd(), ptTool);
            trovtest::PostMouse(WM_RBUTTONUP, 0, bar.GetSafeHwnd(), ptTool);
        },
        [&] {
            m_app.Check(nMenus == 1, "the button's menu opened once: " + std::to_string(nMenus));
            m_app.Check(copies.size() == 1, "one image went to the clipboard: " + std::to_string(copies.size()));
            if (copies.size() != 1)
                return;
            m_app.Check(copies[0].second == smallIcon, "at the size of a small icon: " +
                                                           std::to_string(copies[0].second.cx) + " x " +
                                                           std::to_string(copies[0].second.cy));
            m_app.Check(copies[0].first == AfxGetMainWnd()->GetSafeHwnd(), "for the program's main window");
        },
    });
}

// ---- a button image the user draws -----------------------------------------------------------------

namespace {

// Where inside the rectangle the canvas shows an image of the strip pixel
// for pixel; (-1, -1) when nowhere.
CPoint PlaceOfImage(const trovtest::DibCanvas& canvas, const CRect& rect, CZUDPToolBarImages& strip, int nIndex)
{
    const CSize size = strip.GetImageSize();
    std::vector<COLORREF> image;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            image.push_back(striptest::PixelOf(strip.GetImageBitmap(), nIndex * size.cx + x, y));
    for (int top = rect.top; top + size.cy <= rect.bottom; ++top)
        for (int left = rect.left; left + size.cx <= rect.right; ++left) {
            bool same = true;
            for (int y = 0; y < size.cy && same; ++y)
                for (int x = 0; x < size.cx && same; ++x)
                    same = canvas.Pixel(left + x, top + y) == image[size_t(y * size.cx + x)];
            if (same)
                return CPoint(left, top);
        }
    return CPoint(-1, -1);
}

using trovtest::ActiveWindowCalled;
using trovtest::DialogControl;
using CAppearanceDialogUser = trovtest::AppearanceDialogUser;

} // namespace

// In customization mode the user right-clicks a text button and takes
// Button Appearance..., Image only or Image and Text (the button has no
// image, so the appearance dialog opens); while the dialog is open the
// program removes the button from its bar (a bar it rebuilds).  OK or
// Cancel then ends the dialog as cancelled: nothing of the button that
// went is read or written (its memory faults once freed), and the bar
// keeps its other buttons as they are.  Each way twice.
TEST_F(CustomizeInTheLoopTest, AButtonTheProgramRemovesWhileItsAppearanceDialogIsOpenIsLeftAlone)
{
    UINT uiChoice = 0;
    ScopedSeam<BOOL(HMENU, UINT, int, int, HWND, const RECT*)> menu(
        g_frameworkSeams.trackPopupMenu, [&uiChoice](HMENU, UINT, int, int, HWND, const RECT*) { return BOOL(uiChoice); });
    const struct {
        const char* what;
        UINT uiCommand;
        bool bOk;
    } rows[] = {
        {"Button Appearance..., then OK", ID_ZUDP_BUTTON_APPEARANCE, true},
        {"Button Appearance..., then Cancel", ID_ZUDP_BUTTON_APPEARANCE, false},
        {"Image only, then Cancel", ID_ZUDP_BUTTON_IMAGE, false},
        {"Image and Text, then Cancel", ID_ZUDP_BUTTON_IMAGE_TEXT, false},
    };
    CZUDPToolBar& bar = NewToolbar({}, "Bar");
    m_frame.RegisterBar(&bar);
    CZUDPToolBar::SetCustomizeMode(TRUE);
    CAppearanceDialogUser user(m_app, bar);
    std::vector<CScriptedApp::NamedStep> table;
    std::vector<std::string> names;
    names.reserve(2 * std::size(rows) * 6);
    auto step = [&](const std::string& what, CScriptedApp::Step run) {
        names.push_back(what);
        table.push_back({names.back().c_str(), std::move(run)});
    };
    for (int nRun = 1; nRun <= 2; ++nRun)
        for (const auto& row : rows) {
            const std::string prefix = std::string(row.what) + " (run " + std::to_string(nRun) + "): ";
            step(prefix + "the bar's buttons", [&] {
                bar.DeleteAllButtons();
                // Buttons whose memory faults once they are freed.
                trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
                for (UINT uiCommand : {kFirstCommand, kSecondCommand, kThirdCommand}) {
                    auto* pButton = new CZUDPToolbarButton(uiCommand, -1, CommandText(uiCommand));
                    pButton->showImage = FALSE;
                    pButton->showText = TRUE;
                    bar.InsertButton(pButton);
                }
                bar.UpdateLayout();
                m_frame.RecalcLayout();
            });
            const UINT uiCommand = row.uiCommand;
            step(prefix + "a right click on One, the menu's choice", [&, uiCommand] {
                uiChoice = uiCommand;
                user.RightClickButton(0);
            });
            // The program's own step inside the dialog's loop, then the
            // user's click there.
            const bool bOk = row.bOk;
            step(prefix + (bOk ? "the program removes One, the dialog's OK" : "the program removes One, the dialog's Cancel"),
                 [&, bOk] {
                     bar.RemoveButton(0);
                     if (bOk)
                         user.OkInDialog();
                     else
                         user.CancelDialog();
                 });
            step(prefix + "the bar keeps Two and Three as they were", [&] {
                m_app.Check(Commands(bar) == std::vector<UINT>({kSecondCommand, kThirdCommand}),
                            "the bar holds " + std::to_string(bar.GetCount()) + " buttons");
                for (int i = 0; i < bar.GetCount(); ++i) {
                    const CZUDPToolbarButton* pButton = bar.GetButtonAt(i);
                    m_app.Check(pButton->showText && !pButton->showImage && pButton->text == CommandText(pButton->commandId),
                                "a button that stayed changed its look");
                }
            });
        }
    const std::vector<std::string> failures = m_app.RunTable(&m_frame, table);
    EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
    CZUDPToolBar::SetCustomizeMode(FALSE);
}

// The user's own button images come from a file of 24 or of 32 bits (one
// with a half-transparent pixel).  In customization mode the user right-
// clicks a button, takes Button Appearance... (the system's menu loop is
// the framework's seam), Image only, User-defined Image and New..., draws
// a pixel with the pencil and takes OK and OK: the button shows the pixel
// on the image's face.  Edit... on that image, a second pixel, OK and OK:
// both pixels and the face stay.  The file written then holds the file's
// images as they were and the new one as drawn, and loads back so.
TEST_F(CustomizeInTheLoopTest, AButtonImageDrawnInTheAppearanceDialogShowsAndSurvivesEditAndTheFile)
{
    ScopedValue<CZUDPToolBarImages*> sharedUserImages{g_sharedUserImages};
    // A left-to-right frame: images are not mirrored (a right-to-left frame
    // of an earlier test leaves the library-wide flag set).
    striptest::SavedStripStatics stripStatics;
    CZUDPToolBarImages::SetMirrorImages(FALSE);
    ScopedSeam<BOOL(HMENU, UINT, int, int, HWND, const RECT*)> menu(
        g_frameworkSeams.trackPopupMenu,
        [](HMENU, UINT, int, int, HWND, const RECT*) -> BOOL { return BOOL(ID_ZUDP_BUTTON_APPEARANCE); });
    const COLORREF face = g_uiEnvironment.m_colorButtonFace;
    const uint32_t kHalfTransparent = striptest::Argb(0x80, 0xC8, 0x64, 0x32);
    for (const int nFileBits : {24, 32}) {
        SCOPED_TRACE(std::to_string(nFileBits) + "-bit user images");
        trovtest::TempDir folder;
        const std::string original = striptest::BmpFile(32, 15, nFileBits, [&](int x, int y) {
            return nFileBits == 32 && x + y == 0 ? kHalfTransparent : striptest::Argb(0xFF, 0, 0, 0xFF);
        });
        const std::string path = trovtest::Backslashed(folder.Write("user.bmp", original));
        CZUDPToolBarImages userImages;
        ASSERT_TRUE(userImages.LoadFromFile(path.c_str()));
        g_sharedUserImages = &userImages;
        // A bar of buttons with standard images, as a program loads it.
        CZUDPToolBar& bar = NewToolbar({}, "Bar");
        ASSERT_TRUE(bar.LoadButtonsResource(IDR_TEST_TOOLBAR));
        m_frame.RegisterBar(&bar);
        m_frame.RecalcLayout();
        CZUDPToolBar::SetCustomizeMode(TRUE);
        CZUDPToolbarButton* pButton = bar.GetButtonAt(0);
        ASSERT_NE(nullptr, pButton);

        CAppearanceDialogUser user(m_app, bar);
        COLORREF drawn = CLR_INVALID;
        const CPoint first(0, 0), second(5, 5), untouched(3, 3);
        auto okInEditor = [&] {
            if (drawn == CLR_INVALID)
                drawn = striptest::PixelOf(user.EditorBitmap(), first.x, first.y);
            user.OkInEditor();
        };
        // The button as its paint routine puts it on the screen, and the
        // strip: the pixels drawn, the face between them.
        auto checkImage = [&](std::vector<CPoint> pixelsDrawn) {
            m_app.Check(pButton->usesUserImage && pButton->userImageIndex == 2 && pButton->showImage &&
                            !pButton->showText,
                        "the button shows user image 2 alone");
            m_app.Check(userImages.GetBitsPerPixel() == nFileBits,
                        "the strip's depth became " + std::to_string(userImages.GetBitsPerPixel()));
            CRect client;
            bar.GetClientRect(&client);
            trovtest::DibCanvas canvas(client.Width(), client.Height());
            CDC dc;
            dc.Attach(canvas.Dc());
            bar.PaintBar(&dc);
            dc.Detach();
            const CPoint origin = PlaceOfImage(canvas, pButton->rect, userImages, 2);
            m_app.Check(origin.x >= 0, "the button shows its image as the strip holds it");
            std::vector<std::pair<CPoint, COLORREF>> expected = {{untouched, face}};
            for (const CPoint& pixel : pixelsDrawn)
                expected.push_back({pixel, drawn});
            for (const auto& [pixel, colour] : expected) {
                const std::string where = " at " + std::to_string(pixel.x) + "," + std::to_string(pixel.y) + " ";
                if (origin.x >= 0) {
                    const COLORREF shown = canvas.Pixel(origin.x + pixel.x, origin.y + pixel.y);
                    m_app.Check(shown == colour, "the button shows" + where + trovtest::ColorText(shown) + ", not " +
                                                     trovtest::ColorText(colour));
                }
                const COLORREF held = striptest::PixelOf(userImages.GetImageBitmap(), 32 + pixel.x, pixel.y);
                m_app.Check(held == colour, "the strip holds" + where + trovtest::ColorText(held));
                if (nFileBits == 32) {
                    const uint32_t alpha =
                        striptest::RawPixel(userImages.GetImageBitmap(), 32 + pixel.x, pixel.y) >> 24;
                    m_app.Check(alpha == 0xFF, "the strip's alpha" + where + std::to_string(alpha));
                }
            }
        };
        const std::vector<CScriptedApp::NamedStep> table = {
            {"a right click on the button, Button Appearance...", [&] { user.RightClickButton(0); }},
            {"Image only", [&] { user.ImageOnly(); }},
            {"User-defined Image", [&] { user.UserDefinedImage(); }},
            {"New...", [&] { user.OpenEditor(IDC_ZUDP_APPEARANCE_NEW, "New..."); }},
            {"a pencil click", [&] { user.PencilAt(first); }},
            {"the editor's OK", okInEditor},
            {"the dialog's OK", [&] { user.OkInDialog(); }},
            {"the drawn pixel shows", [&] { checkImage({first}); }},
            {"Button Appearance... again", [&] { user.RightClickButton(0); }},
            {"Edit...", [&] { user.OpenEditor(IDC_ZUDP_APPEARANCE_EDIT, "Edit..."); }},
            {"a second pencil click", [&] { user.PencilAt(second); }},
            {"the editor's OK again", okInEditor},
            {"the dialog's OK again", [&] { user.OkInDialog(); }},
            {"both pixels show", [&] { checkImage({first, second}); }},
        };
        const std::vector<std::string> failures = m_app.RunTable(&m_frame, table);
        EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
        CZUDPToolBar::SetCustomizeMode(FALSE);

        // The program saves the user's images; at the next start they load
        // as the user left them, and the file's own images as they were.
        ASSERT_TRUE(userImages.SaveUserImages());
        const striptest::BmpContents file(trovtest::TempDir::Read(folder.File("user.bmp")));
        EXPECT_EQ(nFileBits, file.BitCount());
        EXPECT_EQ(striptest::BmpContents(original).Pixel(0, 0), file.Pixel(0, 0)) << "the file's first pixel";
        CZUDPToolBarImages loaded;
        ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
        ASSERT_EQ(3, loaded.GetCount());
        for (const CPoint& pixel : {first, second, untouched}) {
            EXPECT_EQ(striptest::PixelOf(userImages.GetImageBitmap(), 32 + pixel.x, pixel.y),
                      striptest::PixelOf(loaded.GetImageBitmap(), 32 + pixel.x, pixel.y))
                << pixel.x << "," << pixel.y;
        }
        if (nFileBits == 32) {
            EXPECT_EQ(striptest::RawPixel(userImages.GetImageBitmap(), 0, 0),
                      striptest::RawPixel(loaded.GetImageBitmap(), 0, 0));
        }
        bar.DestroyWindow();
    }
}

namespace {

// A program's toolbar in customization mode with the user images read from
// a file the test writes; the button's menu chooses Button Appearance...
class UserImagesInTheLoopTest : public CustomizeInTheLoopTest {
protected:
    UserImagesInTheLoopTest() { CZUDPToolBarImages::SetMirrorImages(FALSE); }
    ~UserImagesInTheLoopTest() override
    {
        if (m_pBar != nullptr)
            m_pBar->DestroyWindow();
    }

    // Writes the file and loads it as the program's user images.
    void LoadUserImages(const std::string& file)
    {
        m_path = trovtest::Backslashed(m_folder.Write("user.bmp", file));
        ASSERT_TRUE(m_userImages.LoadFromFile(m_path.c_str()));
        g_sharedUserImages = &m_userImages;
    }
    // The program's bar, of buttons with standard images, in customization
    // mode.
    void MakeTheBar()
    {
        m_pBar = &NewToolbar({}, "Bar");
        ASSERT_TRUE(m_pBar->LoadButtonsResource(IDR_TEST_TOOLBAR));
        m_frame.RegisterBar(m_pBar);
        m_frame.RecalcLayout();
        CZUDPToolBar::SetCustomizeMode(TRUE);
        m_pUser = std::make_unique<CAppearanceDialogUser>(m_app, *m_pBar);
    }
    void RunTable(const std::vector<CScriptedApp::NamedStep>& table)
    {
        const std::vector<std::string> failures = m_app.RunTable(&m_frame, table);
        EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
        CZUDPToolBar::SetCustomizeMode(FALSE);
    }
    // The dialog's steps to the editor of a new user image.
    std::vector<CScriptedApp::NamedStep> StepsToNew()
    {
        return {
            {"a right click on the button, Button Appearance...", [this] { m_pUser->RightClickButton(0); }},
            {"Image only", [this] { m_pUser->ImageOnly(); }},
            {"User-defined Image", [this] { m_pUser->UserDefinedImage(); }},
            {"New...", [this] { m_pUser->OpenEditor(IDC_ZUDP_APPEARANCE_NEW, "New..."); }},
        };
    }
    int ImageListCount() const
    {
        auto* pList = static_cast<CButtonsList*>(
            CWnd::FromHandlePermanent(DialogControl(m_pUser->Dialog(), IDC_ZUDP_APPEARANCE_IMAGES)));
        return pList != nullptr ? pList->GetCount() : -1;
    }
    uint32_t Held(int x, int y) const { return striptest::RawPixel(m_userImages.GetImageBitmap(), x, y); }

    ScopedValue<CZUDPToolBarImages*> m_sharedUserImages{g_sharedUserImages};
    striptest::SavedStripStatics m_stripStatics;
    ScopedSeam<BOOL(HMENU, UINT, int, int, HWND, const RECT*)> m_menu{
        g_frameworkSeams.trackPopupMenu,
        [](HMENU, UINT, int, int, HWND, const RECT*) -> BOOL { return BOOL(ID_ZUDP_BUTTON_APPEARANCE); }};
    trovtest::TempDir m_folder;
    std::string m_path;
    CZUDPToolBarImages m_userImages;
    CZUDPToolBar* m_pBar = nullptr;
    std::unique_ptr<CAppearanceDialogUser> m_pUser;
};

uint32_t OpaqueArgbOf(COLORREF colour) { return striptest::ArgbOf(colour, 0xFF); }
std::string ArgbText(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(value));
    return text;
}

} // namespace

// The system's news of new colours (its own broadcast) comes while the
// appearance dialog shows an image the user has just drawn with New...: the
// dialog's image list lets the user images follow the colours, and the
// image stays, in the list, on the button once the dialog's OK takes it,
// and in the file the program saves.
TEST_F(UserImagesInTheLoopTest, NewSystemColoursWhileTheAppearanceDialogShowsKeepTheImageJustDrawn)
{
    ASSERT_NO_FATAL_FAILURE(
        LoadUserImages(striptest::BmpFile(32, 15, 24, [](int, int) { return striptest::Argb(0, 0, 0, 0xFF); })));
    ASSERT_NO_FATAL_FAILURE(MakeTheBar());
    const CPoint drawnAt(2, 3);
    COLORREF drawn = CLR_INVALID;
    std::vector<CScriptedApp::NamedStep> table = StepsToNew();
    table.insert(
        table.end(),
        {
            {"a pencil click", [&] { m_pUser->PencilAt(drawnAt); }},
            {"the editor's OK",
             [&] {
                 drawn = striptest::PixelOf(m_pUser->EditorBitmap(), drawnAt.x, drawnAt.y);
                 m_pUser->OkInEditor();
             }},
            {"the system's new colours",
             [&] {
                 m_app.Check(m_userImages.GetCount() == 3, "the new image joined the user images");
                 m_app.Check(trovtest::BroadcastSysColorChange(), "the system's colour news was sent");
                 // The system sends its news to the thread's windows at once;
                 // the dialog's loop has no idle pass of the script's, so the
                 // next step comes at the script's next tick, after what the
                 // news left pending.
                 m_app.NextWhen("the news heard", [] { return true; });
             }},
            {"the image is still there",
             [&] {
                 m_app.Check(m_userImages.GetCount() == 3,
                             "the user images hold " + std::to_string(m_userImages.GetCount()) + " images");
                 m_app.Check(ImageListCount() == 3, "the dialog's list shows " + std::to_string(ImageListCount()));
                 const COLORREF held = striptest::PixelOf(m_userImages.GetImageBitmap(), 32 + drawnAt.x, drawnAt.y);
                 m_app.Check(held == drawn, "the image holds the pixel drawn: " + trovtest::ColorText(held));
                 m_app.NextWhen("the dialog still there", [&] { return ::IsWindow(m_pUser->Dialog()) != FALSE; });
             }},
            {"the dialog's OK", [&] { m_pUser->OkInDialog(); }},
            {"the button shows the image",
             [&] {
                 const CZUDPToolbarButton* pButton = m_pBar->GetButtonAt(0);
                 m_app.Check(pButton->usesUserImage && pButton->userImageIndex == 2,
                             "the button uses user image " + std::to_string(pButton->userImageIndex));
             }},
        });
    RunTable(table);

    ASSERT_TRUE(m_userImages.SaveUserImages());
    CZUDPToolBarImages loaded;
    ASSERT_TRUE(loaded.LoadFromFile(m_path.c_str()));
    EXPECT_EQ(3, loaded.GetCount());
    EXPECT_EQ(drawn, striptest::PixelOf(loaded.GetImageBitmap(), 32 + drawnAt.x, drawnAt.y));
}

// A picture the user fills with black for user images of 32 bits is black
// on the button, not transparent: the editor draws no alpha, whatever the
// colours it draws.
TEST_F(UserImagesInTheLoopTest, AnAllBlackImageDrawnForThirtyTwoBitUserImagesShowsBlack)
{
    ASSERT_NO_FATAL_FAILURE(
        LoadUserImages(striptest::BmpFile(32, 15, 32, [](int, int) { return striptest::Argb(0xFF, 0, 0, 0xFF); })));
    ASSERT_NO_FATAL_FAILURE(MakeTheBar());
    COLORREF drawn = CLR_INVALID;
    std::vector<CScriptedApp::NamedStep> table = StepsToNew();
    table.insert(table.end(),
                 {
                     {"the fill tool", [&] { m_pUser->ChooseTool(ID_ZUDP_IMAGE_FILL, 1); }},
                     {"a click filling the picture", [&] { m_pUser->ClickPixel(CPoint(3, 3)); }},
                     {"the editor's OK",
                      [&] {
                          drawn = striptest::PixelOf(m_pUser->EditorBitmap(), 0, 0);
                          m_app.Check(drawn == RGB(0, 0, 0), "the picture is black: " + trovtest::ColorText(drawn));
                          m_pUser->OkInEditor();
                      }},
                     {"the dialog's OK", [&] { m_pUser->OkInDialog(); }},
                     {"the image shows black",
                      [&] {
                          m_app.Check(m_userImages.GetCount() == 3 && m_userImages.GetBitsPerPixel() == 32,
                                      "a third image of 32 bits");
                          for (const CPoint& at : {CPoint(0, 0), CPoint(8, 7), CPoint(15, 14)}) {
                              const uint32_t held = Held(32 + at.x, at.y);
                              m_app.Check(held == OpaqueArgbOf(RGB(0, 0, 0)),
                                          "the image holds " + ArgbText(held) + " at " +
                                              std::to_string(at.x) + "," + std::to_string(at.y));
                          }
                      }},
                 });
    RunTable(table);
}

// Edit... on a user image of 32 bits with transparent pixels gives it back
// with those pixels transparent, the opaque ones as they were, and the
// pixel the user drew: the editor shows the transparent pixels on the
// light grey that Edit... draws the image on.
TEST_F(UserImagesInTheLoopTest, EditOfAThirtyTwoBitUserImageKeepsItsTransparentPixelsTransparent)
{
    const uint32_t kBlue = striptest::Argb(0xFF, 0, 0, 0xFF);
    // Image 1 is transparent on its left half.
    ASSERT_NO_FATAL_FAILURE(LoadUserImages(
        striptest::BmpFile(32, 15, 32, [&](int x, int) { return x >= 16 && x < 24 ? 0u : kBlue; })));
    ASSERT_NO_FATAL_FAILURE(MakeTheBar());
    const CPoint drawnAt(2, 2), transparent(5, 5), opaque(12, 7);
    COLORREF drawn = CLR_INVALID;
    const std::vector<CScriptedApp::NamedStep> table = {
        {"a right click on the button, Button Appearance...", [&] { m_pUser->RightClickButton(0); }},
        {"Image only", [&] { m_pUser->ImageOnly(); }},
        {"User-defined Image", [&] { m_pUser->UserDefinedImage(); }},
        {"the second user image chosen", [&] { m_pUser->ChooseUserImage(1); }},
        {"Edit...", [&] { m_pUser->OpenEditor(IDC_ZUDP_APPEARANCE_EDIT, "Edit..."); }},
        {"a pencil click", [&] { m_pUser->PencilAt(drawnAt); }},
        {"the editor's OK",
         [&] {
             drawn = striptest::PixelOf(m_pUser->EditorBitmap(), drawnAt.x, drawnAt.y);
             m_pUser->OkInEditor();
         }},
        {"the dialog's OK", [&] { m_pUser->OkInDialog(); }},
        {"the image keeps its transparency",
         [&] {
             const CZUDPToolbarButton* pButton = m_pBar->GetButtonAt(0);
             m_app.Check(pButton->usesUserImage && pButton->userImageIndex == 1,
                         "the button uses user image " + std::to_string(pButton->userImageIndex));
             const std::vector<std::pair<CPoint, uint32_t>> expected = {
                 {transparent, 0u}, {opaque, kBlue}, {drawnAt, OpaqueArgbOf(drawn)}};
             for (const auto& [at, value] : expected) {
                 const uint32_t held = Held(16 + at.x, at.y);
                 m_app.Check(held == value, "the image holds " + ArgbText(held) + " at " +
                                                std::to_string(at.x) + "," + std::to_string(at.y) + ", not " +
                                                ArgbText(value));
             }
         }},
    };
    RunTable(table);
}

// A program whose frame lays out right to left shows the user's images
// mirrored (so that they read as drawn there): those of the file and the
// one the user draws with New... alike, whether the program read the file
// before its frame turned right to left or after.  The file it saves holds
// the file's images as they were and the new one as drawn.
TEST_F(UserImagesInTheLoopTest, AnImageDrawnUnderARightToLeftFrameIsSavedAsDrawn)
{
    const COLORREF kMark = RGB(255, 0, 0);
    // Each of the file's images is blue with a red mark at its top left.
    const std::string original = striptest::BmpFile(32, 15, 24, [&](int x, int y) {
        return striptest::ArgbOf(x % 16 == 0 && y == 0 ? kMark : RGB(0, 0, 255), 0);
    });
    m_frame.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    for (const bool bReadFirst : {true, false}) {
        SCOPED_TRACE(bReadFirst ? "the file read before the frame's bars were made" : "the file read after");
        if (m_pBar != nullptr)
            m_pBar->DestroyWindow();
        m_pBar = nullptr;
        CZUDPToolBarImages::SetMirrorImages(FALSE);
        if (bReadFirst) {
            ASSERT_NO_FATAL_FAILURE(LoadUserImages(original));
        }
        ASSERT_NO_FATAL_FAILURE(MakeTheBar());
        ASSERT_TRUE(CZUDPToolBarImages::IsMirrorImages()) << "the bar of a right-to-left frame mirrors images";
        if (!bReadFirst) {
            ASSERT_NO_FATAL_FAILURE(LoadUserImages(original));
        }
        const int markAt = striptest::PixelOf(m_userImages.GetImageBitmap(), 0, 0) == kMark ? 0 : 15;
        COLORREF drawn = CLR_INVALID;
        std::vector<CScriptedApp::NamedStep> table = StepsToNew();
        table.insert(table.end(),
                     {
                         {"a pencil click at the picture's first pixel", [&] { m_pUser->PencilAt(CPoint(0, 0)); }},
                         {"the editor's OK",
                          [&] {
                              drawn = striptest::PixelOf(m_pUser->EditorBitmap(), 0, 0);
                              m_pUser->OkInEditor();
                          }},
                         {"the dialog's OK", [&] { m_pUser->OkInDialog(); }},
                         {"the new image shows as the file's do",
                          [&] {
                              const COLORREF held = striptest::PixelOf(m_userImages.GetImageBitmap(), 32 + markAt, 0);
                              m_app.Check(held == drawn, "the new image holds " + trovtest::ColorText(held) +
                                                             " where the file's hold their marks");
                          }},
                     });
        RunTable(table);

        ASSERT_TRUE(m_userImages.SaveUserImages());
        const striptest::BmpContents file(trovtest::TempDir::Read(m_folder.File("user.bmp"))), before(original);
        ASSERT_EQ(CSize(48, 15), CSize(file.Width(), file.Height()));
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(before.Pixel(x, y), file.Pixel(x, y)) << "pixel " << x << "," << y << " of the file's images";
        EXPECT_EQ(striptest::ArgbOf(drawn, 0), file.Pixel(32, 0)) << "the drawn pixel where it was drawn";
        EXPECT_EQ(striptest::ArgbOf(RGB(0xC0, 0xC0, 0xC0), 0), file.Pixel(32 + 15, 0)) << "the new image's face";
    }
}

// ---- user images from a damaged file, across a restart ---------------------------------------------

namespace {

// One start of a program with a workspace: the user's button images read
// from their file as the program starts, and its main frame with a toolbar
// of standard images in customization mode.  A file that cannot be used is
// told to the user (the program's message box) and the program goes on
// without user images.  The user closes the program (the workspace saves
// the user images then).
class CUserImagesProgramStart {
public:
    CUserImagesProgramStart(const CString& company, const std::string& path) : m_app(company)
    {
        CString problem;
        g_sharedUserImages = m_userImages.LoadFromFile(path.c_str(), &problem) ? &m_userImages : nullptr;
        if (!problem.IsEmpty())
            AfxMessageBox(problem, MB_OK | MB_ICONEXCLAMATION);
    }
    ~CUserImagesProgramStart()
    {
        CZUDPToolBar::SetCustomizeMode(FALSE);
        m_app.m_pMainWnd = nullptr;   // destroying the main window would end the thread's loop
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
        trovtest::PumpPending();
        g_sharedUserImages = nullptr;
    }
    bool Start()
    {
        if (!m_frame.Create(nullptr, "user images", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 750, 550)) ||
            !m_bar.CreateBar(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE961) ||
            !m_bar.LoadButtonsResource(IDR_TEST_TOOLBAR))
            return false;
        m_frame.RegisterBar(&m_bar);
        m_frame.RecalcLayout();
        CZUDPToolBar::SetCustomizeMode(TRUE);
        return true;
    }
    // The user's steps, then the program closed by its frame's close box.
    std::vector<std::string> Run(std::vector<CScriptedApp::NamedStep> table)
    {
        const HWND hFrame = m_frame.GetSafeHwnd();
        table.push_back({"the program closed", [hFrame] { ::PostMessageA(hFrame, WM_SYSCOMMAND, SC_CLOSE, 0); }});
        std::vector<std::string> failures = m_app.RunTable(&m_frame, table);
        if (::IsWindow(hFrame))
            failures.push_back("the program did not close");
        return failures;
    }

    trovtest::CWorkspaceApp m_app;
    CZUDPToolBarImages m_userImages;
    CBarsFrame m_frame;
    CZUDPToolBar m_bar;
    CAppearanceDialogUser m_user{m_app, m_bar};
};

class UserImagesAcrossARestartTest : public trovtest::RegistryTestKey {
protected:
    UserImagesAcrossARestartTest()
    {
        trovtest::InitFrameworkForTests();
        EXPECT_TRUE(AfxOleInit());
        CZUDPToolBarImages::SetMirrorImages(FALSE);
    }

    // The user draws a pixel on a new image with New... in the button's
    // appearance dialog and takes it: the strip's last image afterwards.
    static std::vector<CScriptedApp::NamedStep> DrawANewImage(CUserImagesProgramStart& start, CPoint pixel,
                                                               COLORREF& drawn)
    {
        CAppearanceDialogUser& user = start.m_user;
        return {
            {"a right click on the button, Button Appearance...", [&user] { user.RightClickButton(0); }},
            {"Image only", [&user] { user.ImageOnly(); }},
            {"User-defined Image", [&user] { user.UserDefinedImage(); }},
            {"New...", [&user] { user.OpenEditor(IDC_ZUDP_APPEARANCE_NEW, "New..."); }},
            {"a pencil click", [&user, pixel] { user.PencilAt(pixel); }},
            {"the editor's OK",
             [&user, pixel, &drawn] {
                 drawn = striptest::PixelOf(user.EditorBitmap(), pixel.x, pixel.y);
                 user.OkInEditor();
             }},
            {"the dialog's OK", [&user] { user.OkInDialog(); }},
        };
    }

    std::vector<std::string> m_told;
    ScopedSeam<int(HWND, const char*, const char*, UINT)> m_box{
        g_frameworkSeams.messageBox, [this](HWND, const char* text, const char*, UINT) {
            m_told.push_back(text);
            return IDOK;
        }};
    ScopedValue<CZUDPToolBarImages*> m_sharedUserImages{g_sharedUserImages};
    ScopedValue<BOOL> m_customize{g_customizeMode};
    ScopedValue<CZUDPToolBar*> m_selected{g_customizeSelectedBar};
    striptest::SavedStripStatics m_stripStatics;
    ScopedSeam<BOOL(HMENU, UINT, int, int, HWND, const RECT*)> m_menu{
        g_frameworkSeams.trackPopupMenu,
        [](HMENU, UINT, int, int, HWND, const RECT*) -> BOOL { return BOOL(ID_ZUDP_BUTTON_APPEARANCE); }};
};

// What a user image file of 16 x 15 cells holds as a crash, a full disk
// or another program leaves it, made by the test.
struct DamagedUserImages {
    const char* what;
    const char* name;
    std::string bytes;
    const char* why;  // what the program is told, or null: the file loads
    int cells;        // the whole cells of a file that loads
};

uint32_t UserFilePixel(int x, int) { return striptest::Argb(0xFF, x * 6, 0x40, 0xFF - x * 6); }

std::vector<DamagedUserImages> DamagedUserImageFiles()
{
    const std::string bmp24 = striptest::BmpFile(32, 15, 24, UserFilePixel);
    const std::string bmp32 = striptest::BmpFile(32, 15, 32, UserFilePixel);
    const std::string png = striptest::PngFile32(32, 15, UserFilePixel);
    return {
        {"height 150 over 15 rows, 24 bits", "user.bmp", striptest::WithField32(bmp24, 22, 150),
         "it holds fewer rows than its header promises", 0},
        {"height 150 over 15 rows, 32 bits", "user.bmp", striptest::WithField32(bmp32, 22, 150),
         "it holds fewer rows than its header promises", 0},
        {"pixel offset past the end, 24 bits", "user.bmp", striptest::WithField32(bmp24, 10, 100000),
         "its pixels are said to begin past the end of the file", 0},
        {"pixel offset past the end, 32 bits", "user.bmp", striptest::WithField32(bmp32, 10, 100000),
         "its pixels are said to begin past the end of the file", 0},
        {"a PNG file cut in its image data", "user.png", png.substr(0, png.size() - 40),
         "a chunk runs past the end of the file", 0},
        {"40 pixels wide, 24 bits", "user.bmp", striptest::BmpFile(40, 15, 24, UserFilePixel), nullptr, 2},
        {"40 pixels wide, 32 bits", "user.bmp", striptest::BmpFile(40, 15, 32, UserFilePixel), nullptr, 2},
        {"40 pixels wide, PNG", "user.png", striptest::PngFile32(40, 15, UserFilePixel), nullptr, 2},
        {"8 pixels wide, 24 bits", "user.bmp", striptest::BmpFile(8, 15, 24, UserFilePixel), nullptr, 0},
        {"8 pixels wide, 32 bits", "user.bmp", striptest::BmpFile(8, 15, 32, UserFilePixel), nullptr, 0},
        {"1 pixel high, 24 bits", "user.bmp", striptest::BmpFile(32, 1, 24, UserFilePixel), nullptr, 0},
        {"1 pixel high, 32 bits", "user.bmp", striptest::BmpFile(32, 1, 32, UserFilePixel), nullptr, 0},
        {"1 pixel high, PNG", "user.png", striptest::PngFile32(32, 1, UserFilePixel), nullptr, 0},
    };
}

} // namespace

// The program starts with a damaged user image file, the user draws a new
// image with New... and closes the program; it starts again, the user
// draws another and closes it once more.  A file whose headers promise
// more than it holds is refused at each start and the program says why (it
// crashed in the system's bitmap loader at every start); the program goes
// on without user images, and the file stays as it was.  A file of part
// cells keeps its whole cells: each image drawn takes a whole cell of its
// own after them, shows so, and is there whole at the next start and in
// the file, beside the file's own images as they were.
TEST_F(UserImagesAcrossARestartTest, ADamagedUserImageFileIsRefusedOrKeepsItsWholeCellsAndTheDrawingStaysWhole)
{
    const COLORREF face = g_uiEnvironment.m_colorButtonFace;
    const CPoint firstPixel(0, 0), secondPixel(5, 5);
    for (const DamagedUserImages& file : DamagedUserImageFiles()) {
        SCOPED_TRACE(file.what);
        trovtest::TempDir folder;
        const std::string path = trovtest::Backslashed(folder.Write(file.name, file.bytes));
        const std::vector<std::string> told =
            file.why != nullptr ? std::vector<std::string>{"The image file " + path + " cannot be used: " + file.why + "."}
                                : std::vector<std::string>{};
        // The images the file keeps, then one drawn at each start.
        const int at[2] = {file.cells * 16, (file.cells + 1) * 16};
        COLORREF drawn[2] = {CLR_INVALID, CLR_INVALID};
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run == 0 ? "the first start" : "the next start");
            m_told.clear();
            CUserImagesProgramStart start(CompanyKey(), path);
            ASSERT_TRUE(start.Start());
            EXPECT_EQ(told, m_told) << "what the program told at its start";
            std::vector<CScriptedApp::NamedStep> table;
            if (file.why != nullptr) {
                ASSERT_EQ(nullptr, g_sharedUserImages) << "the program went on without user images";
                CAppearanceDialogUser& user = start.m_user;
                table = {
                    {"a right click on the button, Button Appearance...", [&user] { user.RightClickButton(0); }},
                    {"no user image to draw",
                     [&] {
                         start.m_app.Check(!::IsWindowEnabled(DialogControl(user.Dialog(), IDC_ZUDP_APPEARANCE_USER_IMAGE)) &&
                                               !::IsWindowEnabled(DialogControl(user.Dialog(), IDC_ZUDP_APPEARANCE_NEW)),
                                           "the dialog offers no user images");
                         user.CancelDialog();
                     }},
                };
            } else {
                ASSERT_EQ(&start.m_userImages, g_sharedUserImages);
                CZUDPToolBarImages& images = start.m_userImages;
                EXPECT_EQ(file.cells + run, images.GetCount()) << "the whole cells the user images hold";
                if (run == 1) {
                    EXPECT_EQ(drawn[0], striptest::PixelOf(images.GetImageBitmap(), at[0] + firstPixel.x, firstPixel.y))
                        << "the image drawn at the first start";
                    EXPECT_EQ(face, striptest::PixelOf(images.GetImageBitmap(), at[0] + 15, 14))
                        << "the image drawn at the first start, its last pixel";
                }
                table = DrawANewImage(start, run == 0 ? firstPixel : secondPixel, drawn[run]);
                table.push_back({"the new image shows, whole", [&, run] {
                                     const CZUDPToolbarButton* pButton = start.m_bar.GetButtonAt(0);
                                     start.m_app.Check(pButton->usesUserImage && pButton->userImageIndex == file.cells + run,
                                                       "the button uses user image " +
                                                           std::to_string(pButton->userImageIndex));
                                     start.m_app.Check(images.GetCount() == file.cells + run + 1,
                                                       "the user images hold " + std::to_string(images.GetCount()));
                                     const CPoint pixel = run == 0 ? firstPixel : secondPixel;
                                     const COLORREF held =
                                         striptest::PixelOf(images.GetImageBitmap(), at[run] + pixel.x, pixel.y);
                                     const COLORREF last = striptest::PixelOf(images.GetImageBitmap(), at[run] + 15, 14);
                                     start.m_app.Check(held == drawn[run] && last == face,
                                                       "the new image holds " + trovtest::ColorText(held) + " and " +
                                                           trovtest::ColorText(last));
                                     CRect client;
                                     start.m_bar.GetClientRect(&client);
                                     trovtest::DibCanvas canvas(client.Width(), client.Height());
                                     CDC dc;
                                     dc.Attach(canvas.Dc());
                                     start.m_bar.PaintBar(&dc);
                                     dc.Detach();
                                     start.m_app.Check(PlaceOfImage(canvas, pButton->rect, images, file.cells + run).x >= 0,
                                                       "the button shows the image as the strip holds it");
                                 }});
            }
            const std::vector<std::string> failures = start.Run(table);
            ASSERT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
        }

        // What the file holds after the second close.
        const std::string saved = trovtest::TempDir::Read(folder.File(file.name));
        if (file.why != nullptr) {
            EXPECT_EQ(file.bytes, saved) << "the damaged file was left as it was";
            continue;
        }
        CZUDPToolBarImages loaded;
        ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
        ASSERT_EQ(CSize(at[1] + 16, 15), striptest::SizeOf(loaded.GetImageBitmap()));
        EXPECT_EQ(file.cells + 2, loaded.GetCount());
        EXPECT_EQ(drawn[0], striptest::PixelOf(loaded.GetImageBitmap(), at[0] + firstPixel.x, firstPixel.y));
        EXPECT_EQ(drawn[1], striptest::PixelOf(loaded.GetImageBitmap(), at[1] + secondPixel.x, secondPixel.y));
        for (const int cell : at)
            EXPECT_EQ(face, striptest::PixelOf(loaded.GetImageBitmap(), cell + 15, 14)) << "the face at cell " << cell;
        if (std::string(file.name) == "user.bmp") {
            const striptest::BmpContents written(saved), before(file.bytes);
            for (int y = 0; y < 15; ++y)
                for (int x = 0; x < at[0]; ++x)
                    ASSERT_EQ(before.Pixel(x, y), written.Pixel(x, y)) << "pixel " << x << "," << y << " of the file's";
        }
    }
}

// The user's images at the most their file may hold.  The program starts
// with a file of 2,046 images of 16 x 15 pixels (32,736 pixels wide); the
// user draws a new image with New... in the button's appearance dialog,
// the 2,047th (32,752 pixels), and presses New... once more: one more
// image would make the file 32,768 pixels wide, which no start reads, so
// the program says so and opens no editor.  The user closes the program,
// which saves the 2,047 images; at the next start they are all there, the
// last as drawn, New... is refused again, and the file the second close
// leaves still loads with them.
TEST_F(UserImagesAcrossARestartTest, AUserImagePastTheWidthTheFileMayHoldIsRefusedAndTheImagesKeptLoad)
{
    const int kInTheFile = 2046;
    const int kMost = 2047;
    const CPoint pixel(3, 4);
    trovtest::TempDir folder;
    const std::string path = trovtest::Backslashed(
        folder.Write("user.bmp", striptest::BmpFile(kInTheFile * 16, 15, 24, UserFilePixel)));
    const std::string told = "No more images can be added: the file that keeps your images holds at most " +
                             std::to_string(kMost) + " images of 16 x 15 pixels. Edit one of your images instead.";
    auto toldLines = [this] {
        std::string lines;
        for (const std::string& line : m_told)
            lines += "\n  " + line;
        return lines;
    };
    COLORREF drawn = CLR_INVALID;
    std::string savedByTheFirstClose;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the first start" : "the next start");
        m_told.clear();
        CUserImagesProgramStart start(CompanyKey(), path);
        ASSERT_TRUE(start.Start());
        ASSERT_EQ(&start.m_userImages, g_sharedUserImages) << "the file did not load:" << toldLines();
        CZUDPToolBarImages& images = start.m_userImages;
        ASSERT_EQ(run == 0 ? kInTheFile : kMost, images.GetCount());
        EXPECT_EQ(kMost, images.GetMaxUserImages());
        std::vector<CScriptedApp::NamedStep> table;
        if (run == 0) {
            table = DrawANewImage(start, pixel, drawn);
            table.push_back({"the last image that fits, kept", [&] {
                                 start.m_app.Check(images.GetCount() == kMost,
                                                   "the user images hold " + std::to_string(images.GetCount()));
                                 start.m_app.Check(start.m_bar.GetButtonAt(0)->userImageIndex == kMost - 1,
                                                   "the button does not use the new image");
                             }});
        } else {
            EXPECT_EQ(drawn, striptest::PixelOf(images.GetImageBitmap(), (kMost - 1) * 16 + pixel.x, pixel.y))
                << "the image drawn at the first start";
        }
        // New... once more: refused with the reason, no editor.  Should the
        // editor open, the user draws the image and takes it.
        CAppearanceDialogUser& user = start.m_user;
        auto editorOpen = [&user] { return user.EditorShown(); };
        table.insert(table.end(), {
            {"a right click on the button, Button Appearance...", [&user] { user.RightClickButton(0); }},
            {"User-defined Image", [&user] { user.UserDefinedImage(); }},
            {"New... past the most",
             [&] {
                 user.Click(user.Dialog(), IDC_ZUDP_APPEARANCE_NEW, "New...",
                            [&] { return !m_told.empty() || editorOpen(); });
             }},
            {"refused, no editor",
             [&] {
                 start.m_app.Check(m_told == std::vector<std::string>{told}, "the program told:" + toldLines());
                 start.m_app.Check(!editorOpen(), "the editor opened");
                 start.m_app.NextWhen("the dialog", [] { return true; });
             }},
            {"(the image drawn when the editor opened)",
             [&] {
                 if (editorOpen())
                     user.PencilAt(pixel);
                 else
                     start.m_app.NextWhen("the dialog", [] { return true; });
             }},
            {"(and taken)",
             [&] {
                 if (editorOpen())
                     user.OkInEditor();
                 else
                     start.m_app.NextWhen("the dialog", [] { return true; });
             }},
            {"the dialog's Cancel, the images as they were",
             [&] {
                 start.m_app.Check(images.GetCount() == kMost,
                                   "the user images hold " + std::to_string(images.GetCount()));
                 user.CancelDialog();
             }},
        });
        const std::vector<std::string> failures = start.Run(table);
        EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
        if (run == 0)
            savedByTheFirstClose = trovtest::TempDir::Read(folder.File("user.bmp"));
    }

    // The file the second close leaves loads, with every image kept.
    EXPECT_EQ(savedByTheFirstClose, trovtest::TempDir::Read(folder.File("user.bmp")));
    CZUDPToolBarImages loaded;
    CString problem;
    ASSERT_TRUE(loaded.LoadFromFile(path.c_str(), &problem)) << problem;
    EXPECT_EQ(CSize(kMost * 16, 15), striptest::SizeOf(loaded.GetImageBitmap()));
    EXPECT_EQ(kMost, loaded.GetCount());
    EXPECT_EQ(drawn, striptest::PixelOf(loaded.GetImageBitmap(), (kMost - 1) * 16 + pixel.x, pixel.y));
    const striptest::BmpContents written(savedByTheFirstClose),
        before(striptest::BmpFile(kInTheFile * 16, 15, 24, UserFilePixel));
    for (int x : {0, 17, kInTheFile * 16 - 1})
        EXPECT_EQ(before.Pixel(x, 7), written.Pixel(x, 7)) << "the file's own image at " << x;
}

// ---- a colour bar and the system's palette news ----------------------------------------------------

namespace {
// A colour bar that counts its paintings.
class CCountingColorBar : public CZUDPColorBar {
public:
    int paints = 0;
    void PaintBar(CDC* pDC) override
    {
        ++paints;
        CZUDPColorBar::PaintBar(pDC);
    }
};
} // namespace

// The system asks only top-level windows to realize their palettes (on
// activation) and tells only them of another window's new palette: a
// colour bar docked in a frame hears both through its frame and paints
// its colours again, except when the palette that changed was its own.
TEST_F(BarsInTheLoopTest, AColourBarPaintsAgainWhenItsFrameIsActivatedOrAnotherWindowRealizesAPalette)
{
    CCountingColorBar bar;
    ASSERT_TRUE(bar.CreatePaletteBar(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE970));
    m_frame.RegisterBar(&bar);
    m_frame.RecalcLayout();
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "another program", WS_POPUP | WS_VISIBLE,
                               CRect(800, 50, 900, 150), nullptr, 0));
    int before = 0;
    Run({
        [&] { ::SetForegroundWindow(other.m_hWnd); },
        [&] {
            m_app.Check(::GetForegroundWindow() == other.m_hWnd, "the other window is in front");
            before = bar.paints;
            ::SetForegroundWindow(m_frame.m_hWnd);
        },
        [&] {
            m_app.Check(::GetActiveWindow() == m_frame.m_hWnd, "the frame is active again");
            m_app.Check(bar.paints > before, "the bar painted again when its frame was activated");
            before = bar.paints;
            m_app.Check(trovtest::BroadcastPaletteChange(other.m_hWnd), "the palette news was sent");
        },
        [&] {
            m_app.Check(bar.paints > before, "the bar painted again when another window realized a palette");
            before = bar.paints;
            m_app.Check(trovtest::BroadcastPaletteChange(bar.m_hWnd), "the palette news was sent");
        },
        [&] { m_app.Check(bar.paints == before, "the bar's own palette needs no second painting"); },
    });
    other.DestroyWindow();
    bar.DestroyWindow();
}
