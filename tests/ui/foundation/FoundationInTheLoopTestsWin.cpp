// The foundation's services as a program's own loop (CWinApp::Run) reaches
// them, driven by what a person's mouse and keys post and by the system's
// own broadcasts: the library's tooltip on a toolbar button the mouse
// rests on, and the bars' tooltips made again when the look is made again
// after a resume; a user tool started by its button, menu item or
// shortcut; the state the workspace saves when the user closes the main
// frame and loads with the next one (button images, placement, shortcuts,
// view double clicks, rebar bands); a hot toolbar button that goes cold
// once the mouse has left the bar; the menu sounds of a menu opened and
// its command chosen; the show-all item of a menu that hides its rarely
// used commands, clicked, chosen by its keys or rested on; the system's
// colour and setting changes, which the frame's bars pass to the
// library's global UI data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/ScopedValue.h"
#include "framework/win/FrameworkSeams.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/SystemBroadcastsWin.h"
#include "tests/common/TempDir.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/common/ui/WorkspaceApp.h"
#include "tests/ui/foundation/ImageStripFixtures.h"
#include "tests/ui/foundation/LibraryResourceIds.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "res/ui/docking.h"
#include "ui/commandbars/CmdUsageCount.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/commandbars/ZUDPUserTool.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPReBar.h"
#include "ui/foundation/MenuSound.h"
#include "ui/foundation/ZUDPKeyHelper.h"
#include "ui/foundation/ZUDPKeyboardManager.h"
#include "ui/foundation/ZUDPMouseManager.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPShowAllButton.h"
#include "ui/foundation/ZUDPToolTipCtrl.h"
#include "ui/foundation/ZUDPToolTipProvider.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPUserToolsManager.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/foundation/ZUDPWorkspace.h"

using trovtest::CScriptedApp;
using trovtest::PostMouseMove;
using trovtest::PostPress;
using trovtest::PostRelease;
using Steps = std::vector<CScriptedApp::Step>;

namespace {

// A menu's commands: one used often, two used rarely.
const UINT kUsedCommand = 0x8B01;
const UINT kRareCommand = 0x8B02;
const UINT kOtherRareCommand = 0x8B03;

// The program's frame: it handles the commands, so buttons and items are
// enabled.
class CCommandFrame : public CZUDPFrameWnd {
public:
    std::vector<UINT> commands;
    void OnCommandRange(UINT nID) { commands.push_back(nID); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCommandFrame, CZUDPFrameWnd)
    ON_COMMAND_RANGE(ID_TEST_DISCOVER, ID_TEST_DISCOVER, &CCommandFrame::OnCommandRange)
    ON_COMMAND_RANGE(kUsedCommand, kOtherRareCommand, &CCommandFrame::OnCommandRange)
END_MESSAGE_MAP()

// A toolbar that counts the mouse-leave notices it hears.
class CLeaveCountingToolBar : public CZUDPToolBar {
public:
    int leaves = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MOUSELEAVE)
            ++leaves;
        return CZUDPToolBar::WindowProc(message, wParam, lParam);
    }
};


// The size of a text drawn in a font, wrapped at a width or on one line.
CSize TextExtent(CFont& font, const char* text, int nWrapWidth)
{
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, font.GetSafeHandle());
    CRect rect(0, 0, nWrapWidth, 0);
    SIZE size = {};
    if (nWrapWidth > 0) {
        size.cy = ::DrawTextA(hDC, text, -1, &rect, DT_WORDBREAK | DT_CALCRECT);
        size.cx = rect.Width();
    } else {
        ::GetTextExtentPoint32A(hDC, text, int(strlen(text)), &size);
    }
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    return size;
}

class FoundationInTheLoopTest : public ::testing::Test {
protected:
    FoundationInTheLoopTest()
    {
        trovtest::InitFrameworkForTests();
        EXPECT_TRUE(m_frame.Create(nullptr, "machines", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 700, 500)));
    }
    ~FoundationInTheLoopTest() override
    {
        if (m_toolbar.GetSafeHwnd() != nullptr)
            m_toolbar.DestroyWindow();
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
        trovtest::PumpPending();
    }

    // A toolbar of the frame with one button of the command.
    CZUDPToolbarButton* AddToolbar()
    {
        EXPECT_TRUE(m_toolbar.CreateBar(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE950));
        m_toolbar.SetOwner(&m_frame);
        m_toolbar.InsertButton(new CZUDPToolbarButton(ID_TEST_DISCOVER, -1, "Discover"));
        m_frame.RegisterBar(&m_toolbar);
        m_frame.RecalcLayout();
        return m_toolbar.GetButtonAt(0);
    }

    void Run(const Steps& steps)
    {
        const std::vector<std::string> failures = m_app.RunScript(&m_frame, steps);
        EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
    }

    CScriptedApp m_app;
    HFONT m_fontBefore = nullptr;
    CCommandFrame m_frame;
    CLeaveCountingToolBar m_toolbar;
};

// ---- the library's tooltip on a toolbar button -----------------------------------------------------

// The mouse rests on a toolbar button of a program whose tooltip manager
// gives toolbars the library's tooltip: the system shows it after its
// delay, and the tip measures itself for the command's tooltip text with
// the frame's shortcut for it as its label and the command's description
// under it; when the mouse leaves, the tip hides and forgets the show.
TEST_F(FoundationInTheLoopTest, TheMouseRestingOnAToolbarButtonShowsTheLibrarysTipWithTheDescription)
{
    CZUDPToolTipProvider provider;
    provider.SetKindParams(1, ZUDP_TOOLTIP_PARAMS(), RUNTIME_CLASS(CZUDPToolTipCtrl));
    // The frame's shortcut for the command; the tip names it.
    ScopedValue<BOOL> shortcuts(g_showShortcutKeys, TRUE);
    ACCEL accel = {FVIRTKEY | FCONTROL, 'D', WORD(ID_TEST_DISCOVER)};
    m_frame.m_hAccelTable = ::CreateAcceleratorTableA(&accel, 1);
    CString strKey;
    CZUDPKeyHelper(&accel).FormatShortcut(strKey);
    const CString strLabel = "Discover (" + strKey + ")";
    CZUDPToolbarButton* pButton = AddToolbar();

    auto tip = [this]() -> CZUDPToolTipCtrl* {
        CToolTipCtrl* pTip = m_toolbar.GetToolTip();
        return pTip != nullptr ? DYNAMIC_DOWNCAST(CZUDPToolTipCtrl, pTip) : nullptr;
    };
    Run({
        [this, pButton] { PostMouseMove(m_toolbar.GetSafeHwnd(), pButton->rect.CenterPoint()); },
        [this, pButton, tip, strLabel] {
            PostMouseMove(m_toolbar.GetSafeHwnd(), pButton->rect.CenterPoint() + CPoint(1, 0));
            CZUDPToolTipCtrl* pTip = tip();
            m_app.Check(pTip != nullptr, "the bar's tooltip is the library's");
            if (pTip == nullptr)
                return;
            trovtest::PumpUntil([pTip] { return pTip->IsWindowVisible() != FALSE; });
            m_app.Check(pTip->IsWindowVisible() != FALSE, "the tip shows");
            CString strShown;
            pTip->GetWindowText(strShown);
            m_app.Check(strShown == strLabel,
                        "the label is the tooltip text with the frame's shortcut: " + std::string(strShown));
            m_app.Check(pTip->GetDescription() == "Finds the machines that answer on the local networks",
                        "the description is the command's: " + std::string(pTip->GetDescription()));
            const CSize label = TextExtent(g_uiEnvironment.m_fontBold, strLabel, 0);
            const CSize description =
                TextExtent(g_uiEnvironment.m_fontStatus, "Finds the machines that answer on the local networks", 200);
            CRect rect;
            pTip->GetWindowRect(rect);
            const CSize expected(std::max(label.cx, description.cx) + 8, label.cy + description.cy + 4 + 4);
            m_app.Check(rect.Size() == expected, "the tip measured itself: " + std::to_string(rect.Width()) + " x " +
                                                     std::to_string(rect.Height()) + ", expected " +
                                                     std::to_string(expected.cx) + " x " +
                                                     std::to_string(expected.cy));
        },
        // The mouse leaves the bar: the tip hides and forgets this show.
        [this] { PostMouseMove(m_frame.GetSafeHwnd(), CPoint(300, 300)); },
        [this, tip] {
            CZUDPToolTipCtrl* pTip = tip();
            if (pTip == nullptr)
                return;
            trovtest::PumpUntil([pTip] { return !pTip->IsWindowVisible(); });
            m_app.Check(!pTip->IsWindowVisible(), "the tip hides");
            m_app.Check(pTip->GetDescription().IsEmpty(), "the hidden tip forgot its description");
        },
    });
    ::DestroyAcceleratorTable(m_frame.m_hAccelTable);
    m_frame.m_hAccelTable = nullptr;
}

// A program's own look.
class CProgramLook : public CZUDPVisualManager {
    DECLARE_DYNCREATE(CProgramLook)
};
IMPLEMENT_DYNCREATE(CProgramLook, CZUDPVisualManager)

// A program with its own look gives toolbars the library's tooltip with
// rounded corners from now on; when the system resumes from a suspend,
// the look is made again and the bars make their tooltips again of the
// kind's class, with its parameters and every button's tool.
TEST_F(FoundationInTheLoopTest, AfterAResumeTheBarsTooltipsAreMadeAgainForTheirKind)
{
    CZUDPToolTipProvider provider;
    CZUDPVisualManager::SetDefaultManager(RUNTIME_CLASS(CProgramLook));
    AddToolbar();
    const CToolTipCtrl* pPlainTip = m_toolbar.GetToolTip();
    ASSERT_TRUE(pPlainTip != nullptr && !pPlainTip->IsKindOf(RUNTIME_CLASS(CZUDPToolTipCtrl)));
    ZUDP_TOOLTIP_PARAMS rounded;
    rounded.values[TTPARAM_ROUNDED_CORNERS] = 1;
    provider.SetKindParams(1, rounded, RUNTIME_CLASS(CZUDPToolTipCtrl));

    const HWND hFrame = m_frame.GetSafeHwnd();
    Run({
        [hFrame] {
            ::PostMessageA(hFrame, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
            ::PostMessageA(hFrame, WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0);
        },
        [this] {
            CToolTipCtrl* pTip = m_toolbar.GetToolTip();
            CZUDPToolTipCtrl* pLibraryTip = pTip != nullptr ? DYNAMIC_DOWNCAST(CZUDPToolTipCtrl, pTip) : nullptr;
            m_app.Check(pLibraryTip != nullptr && pLibraryTip->GetSafeHwnd() != nullptr,
                        "the bar's tooltip is now the library's");
            if (pLibraryTip == nullptr || pLibraryTip->GetSafeHwnd() == nullptr)
                return;
            m_app.Check(pLibraryTip->GetParams().values[TTPARAM_ROUNDED_CORNERS] == 1,
                        "the tooltip has the kind's parameters");
            m_app.Check(pLibraryTip->GetToolCount() == m_toolbar.GetCount(),
                        "the tooltip knows the bar's buttons: " + std::to_string(pLibraryTip->GetToolCount()));
        },
    });
    CZUDPVisualManager::SetDefaultManager(nullptr);
}

// ---- user tools ---------------------------------------------------------------------------------

// The user's external tool, with a button on a toolbar, an item in the
// menu of a menu button and a shortcut of the frame: a click on the
// button, a click on the item, or the shortcut typed, starts the tool's
// program once each.
TEST_F(FoundationInTheLoopTest, AUserToolsButtonMenuItemOrShortcutStartsItsProgram)
{
    ScopedValue<int> animation(g_menuAnimation, 0);
    CZUDPUserToolsManager tools(0x8C00, 0x8C0F);
    CZUDPUserTool* pTool = tools.AddTool();
    ASSERT_NE(nullptr, pTool);
    pTool->SetCommand("notepad.exe");
    pTool->m_strArguments = "notes.txt";
    const UINT uiToolCmd = pTool->m_uiCmdId;
    std::vector<std::string> started;
    ScopedSeam shell(g_frameworkSeams.shellExecute,
                     [&](HWND, const char*, const char* file, const char* params, const char*, int) {
                         started.push_back(std::string(file) + " " + params);
                         return reinterpret_cast<HINSTANCE>(INT_PTR(42));
                     });
    AddToolbar();
    m_toolbar.InsertButton(new CZUDPToolbarButton(uiToolCmd, -1, "Notes"));
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, uiToolCmd, "&Notes");
    m_toolbar.InsertButton(new CZUDPToolbarMenuButton(0, hMenu, -1, "Tools"));
    ::DestroyMenu(hMenu);
    m_toolbar.UpdateLayout();
    m_frame.RecalcLayout();
    CZUDPToolbarButton* pButton = m_toolbar.GetButtonAt(1);
    auto* pMenuButton = static_cast<CZUDPToolbarMenuButton*>(m_toolbar.GetButtonAt(2));
    ACCEL accel = {FVIRTKEY | FCONTROL, 'T', WORD(uiToolCmd)};
    m_frame.m_hAccelTable = ::CreateAcceleratorTableA(&accel, 1);

    const HWND hBar = m_toolbar.GetSafeHwnd();
    const HWND hFrame = m_frame.GetSafeHwnd();
    auto item = std::make_shared<std::pair<HWND, CPoint>>();
    std::unique_ptr<trovtest::HeldKey> ctrl;
    // The mouse rested on the first button after its click: it comes onto
    // the menu button in a step of its own (the first button's tip goes as
    // it comes), then presses it.
    const trovtest::MouseOntoThenPressSteps pressMenuButton = trovtest::MouseOntoThenPress(
        [hBar, pMenuButton](HWND& hWnd, POINT& client) {
            hWnd = hBar;
            client = pMenuButton->rect.CenterPoint();
            return true;
        },
        [](HWND hWnd, POINT client) { PostPress(hWnd, client); });
    Run({
        [hBar, pButton] {
            PostMouseMove(hBar, pButton->rect.CenterPoint());
            PostPress(hBar, pButton->rect.CenterPoint());
            PostRelease(hBar, pButton->rect.CenterPoint());
        },
        [&] {
            m_app.Check(started.size() == 1, "the button started the tool " + std::to_string(started.size()) + " times");
            pressMenuButton.onto();
        },
        pressMenuButton.press,
        [hBar, pMenuButton] { PostRelease(hBar, pMenuButton->rect.CenterPoint()); },
        [this, pMenuButton, item] {
            CZUDPPopupMenuBar* pMenu = pMenuButton->openPopup != nullptr ? pMenuButton->openPopup->GetMenuBar() : nullptr;
            m_app.Check(pMenu != nullptr, "the menu opened");
            if (pMenu == nullptr)
                return;
            *item = {pMenu->GetSafeHwnd(), pMenu->GetButtonAt(0)->Rect().CenterPoint()};
            PostMouseMove(item->first, item->second + CPoint(-2, 0));
            PostMouseMove(item->first, item->second);
        },
        [item] { PostPress(item->first, item->second); },
        [item] {
            if (::IsWindow(item->first))
                PostRelease(item->first, item->second);
        },
        [&] {
            m_app.Check(started.size() == 2,
                        "the menu item started the tool, " + std::to_string(started.size()) + " starts in all");
            PostMouseMove(hFrame, CPoint(300, 300));
            ctrl = std::make_unique<trovtest::HeldKey>(VK_CONTROL);
            trovtest::PostKeyDown(hFrame, 'T');
            trovtest::PostKeyUp(hFrame, 'T');
        },
        [&] {
            ctrl.reset();
            m_app.Check(started.size() == 3,
                        "the shortcut started the tool, " + std::to_string(started.size()) + " starts in all");
        },
    });
    for (const std::string& start : started)
        EXPECT_EQ("notepad.exe notes.txt", start);
    if (pMenuButton->openPopup != nullptr)
        pMenuButton->openPopup->SendMessage(WM_CLOSE);
    ::DestroyAcceleratorTable(m_frame.m_hAccelTable);
    m_frame.m_hAccelTable = nullptr;
}

// ---- mouse-leave tracking ---------------------------------------------------------------------------

// The mouse over a toolbar button makes it hot; once the mouse has left
// the bar, outside it or onto a window that lies over it (a control on
// the bar), the bar hears that the mouse left and the button goes cold.
TEST_F(FoundationInTheLoopTest, AHotToolbarButtonGoesColdOnceTheMouseHasLeftTheBar)
{
    CZUDPToolbarButton* pButton = AddToolbar();
    CRect rectBar;
    m_toolbar.GetClientRect(&rectBar);
    // A control of the bar, of a command the frame handles (the bar's idle
    // update disables the others, and the mouse passes over a disabled
    // window).
    CWnd control;
    ASSERT_TRUE(control.CreateEx(0, AfxRegisterWndClass(0), "control", WS_CHILD | WS_VISIBLE,
                                 CRect(pButton->rect.right + 4, 0, pButton->rect.right + 40, rectBar.bottom),
                                 &m_toolbar, ID_TEST_DISCOVER));
    struct Case {
        const char* name;
        HWND hWnd;
        CPoint point;  // in hWnd's client coordinates
    } cases[] = {
        {"outside the bar", m_frame.GetSafeHwnd(), CPoint(300, 300)},
        {"onto a control on the bar", control.GetSafeHwnd(), CPoint(10, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run({
            [this, pButton] { PostMouseMove(m_toolbar.GetSafeHwnd(), pButton->rect.CenterPoint()); },
            [this, pButton] {
                PostMouseMove(m_toolbar.GetSafeHwnd(), pButton->rect.CenterPoint() + CPoint(1, 1));
                trovtest::PumpUntil([this] { return m_toolbar.GetHotIndex() == 0; });
                m_app.Check(m_toolbar.GetHotIndex() == 0, "the button under the mouse is hot");
            },
            [this, c] {
                m_toolbar.leaves = 0;
                PostMouseMove(c.hWnd, c.point);
            },
            [this] {
                trovtest::PumpUntil([this] { return m_toolbar.leaves > 0; });
                m_app.Check(m_toolbar.leaves == 1, "the bar heard once that the mouse left: " +
                                                       std::to_string(m_toolbar.leaves) + " times");
                m_app.Check(m_toolbar.GetHotIndex() == -1, "the button went cold");
            },
        });
    }
    control.DestroyWindow();
}

// ---- menu sounds ----------------------------------------------------------------------------------

// A click on a menu button opens its menu with the menu-popup sound; a
// click on an item of the menu runs its command with the menu-command
// sound; both play on the library's sound thread, not on the loop's.
TEST_F(FoundationInTheLoopTest, OpeningAMenuAndChoosingItsCommandPlayTheMenuSoundsOnTheSoundThread)
{
    ScopedValue<BOOL> sounds(g_menuSoundsEnabled, TRUE);
    ScopedValue<int> animation(g_menuAnimation, 0);
    std::mutex lock;
    std::vector<std::pair<std::string, DWORD>> played;   // alias, thread
    ScopedSeam sound(g_frameworkSeams.playSound, [&](const char* alias, HMODULE, DWORD) {
        if (alias != nullptr) {
            std::lock_guard<std::mutex> guard(lock);
            played.emplace_back(alias, ::GetCurrentThreadId());
        }
        return TRUE;
    });
    auto playedNow = [&] {
        std::lock_guard<std::mutex> guard(lock);
        return played;
    };
    EXPECT_TRUE(m_toolbar.CreateBar(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE950));
    m_toolbar.SetOwner(&m_frame);
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, ID_TEST_DISCOVER, "&Discover");
    m_toolbar.InsertButton(new CZUDPToolbarMenuButton(0, hMenu, -1, "Menu"));
    ::DestroyMenu(hMenu);
    m_frame.RegisterBar(&m_toolbar);
    m_frame.RecalcLayout();
    auto* pMenuButton = static_cast<CZUDPToolbarMenuButton*>(m_toolbar.GetButtonAt(0));
    // The menu's commands go to the frame, which handles them.
    pMenuButton->commandTarget = &m_frame;
    const DWORD loopThread = ::GetCurrentThreadId();
    auto item = std::make_shared<std::pair<HWND, CPoint>>();
    Run({
        [this, pMenuButton] { PostPress(m_toolbar.GetSafeHwnd(), pMenuButton->rect.CenterPoint()); },
        [this, pMenuButton] { PostRelease(m_toolbar.GetSafeHwnd(), pMenuButton->rect.CenterPoint()); },
        [this, pMenuButton, playedNow, loopThread, item] {
            CZUDPPopupMenuBar* pBar = pMenuButton->openPopup != nullptr ? pMenuButton->openPopup->GetMenuBar() : nullptr;
            m_app.Check(pBar != nullptr, "the menu opened");
            trovtest::PumpUntil([playedNow] { return !playedNow().empty(); });
            const auto now = playedNow();
            m_app.Check(now.size() == 1 && now[0].first == "MenuPopup" && now[0].second != loopThread,
                        "the menu-popup sound played on the sound thread");
            if (pBar == nullptr)
                return;
            *item = {pBar->GetSafeHwnd(), pBar->GetButtonAt(0)->Rect().CenterPoint()};
            PostMouseMove(item->first, item->second + CPoint(-2, 0));
            PostMouseMove(item->first, item->second);
        },
        [item] { PostPress(item->first, item->second); },
        [item] {
            if (::IsWindow(item->first))
                PostRelease(item->first, item->second);
        },
        [this, playedNow, loopThread] {
            m_app.Check(m_frame.commands == std::vector<UINT>{ID_TEST_DISCOVER}, "the item's command ran");
            trovtest::PumpUntil([playedNow] { return playedNow().size() >= 2; });
            const auto now = playedNow();
            m_app.Check(now.size() == 2 && now[1].first == "MenuCommand" && now[1].second != loopThread,
                        "the menu-command sound played on the sound thread");
        },
    });
    if (pMenuButton->openPopup != nullptr)
        pMenuButton->openPopup->SendMessage(WM_CLOSE);
    PlayMenuSound(kMenuSoundStop);
}

// ---- the show-all item of a personalized menu ------------------------------------------------------

// A toolbar's menu button whose menu hides its rarely used commands: the
// menu opens with its used command and the show-all item; a click on the
// item, its key (Ctrl+Down), Enter on it or, with the library's option to
// show all after a delay, the mouse resting on it shows every command,
// and the menu stays open for a choice.  Without the option, resting on
// it shows only its tooltip, which names its key.
TEST_F(FoundationInTheLoopTest, TheShowAllItemShowsEveryCommandWhenClickedTypedOrRestedOn)
{
    enum Way { kClick, kCtrlDown, kEnter, kRest };
    struct Case {
        const char* name;
        Way way;
        BOOL showAfterDelay;
        bool expands;
    } cases[] = {
        {"clicked", kClick, FALSE, true},
        {"Ctrl+Down", kCtrlDown, FALSE, true},
        {"Down to it and Enter", kEnter, FALSE, true},
        {"rested on, with the option", kRest, TRUE, true},
        {"rested on, without the option", kRest, FALSE, false},
    };
    trovtest::MenuGlobalsScope menuGlobals;
    g_menuShowDelay = 20;
    g_coreCommands.AddTail(kUsedCommand);
    g_commandUsage.ClearCounts();
    CZUDPToolBar::CountCommandUse(kUsedCommand);

    EXPECT_TRUE(m_toolbar.CreateBar(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE950));
    m_toolbar.SetOwner(&m_frame);
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, kUsedCommand, "&Used");
    ::AppendMenuA(hMenu, MF_STRING, kRareCommand, "&Rare");
    ::AppendMenuA(hMenu, MF_STRING, kOtherRareCommand, "&Other");
    m_toolbar.InsertButton(new CZUDPToolbarMenuButton(0, hMenu, -1, "Menu"));
    ::DestroyMenu(hMenu);
    m_frame.RegisterBar(&m_toolbar);
    m_frame.RecalcLayout();
    auto* pButton = static_cast<CZUDPToolbarMenuButton*>(m_toolbar.GetButtonAt(0));
    const CPoint buttonCentre = pButton->rect.CenterPoint();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_frame.commands.clear();   // a case's own choices only
        ScopedValue<BOOL> afterDelay(g_showAllMenusAfterDelay, c.showAfterDelay);
        auto bar = [pButton]() -> CZUDPPopupMenuBar* {
            return pButton->openPopup != nullptr ? pButton->openPopup->GetMenuBar() : nullptr;
        };
        auto showAllCentre = [bar]() -> CPoint {
            CZUDPPopupMenuBar* pBar = bar();
            CZUDPToolbarButton* pLast = pBar != nullptr ? pBar->GetButtonAt(pBar->GetCount() - 1) : nullptr;
            return pLast != nullptr ? pLast->Rect().CenterPoint() : CPoint();
        };
        auto ctrl = std::make_shared<std::unique_ptr<trovtest::HeldKey>>();
        // The mouse rested in the menu a case before opened: it comes onto
        // the button in a step of its own, then presses it.
        const trovtest::MouseOntoThenPressSteps press = trovtest::MouseOntoThenPress(
            [this, buttonCentre](HWND& hWnd, POINT& client) {
                hWnd = m_toolbar.GetSafeHwnd();
                client = buttonCentre;
                return true;
            },
            [](HWND hWnd, POINT client) { PostPress(hWnd, client); });
        // The mouse rested on the button as the menu opened under it: it
        // comes onto the show-all item in a step of its own, then clicks it.
        const trovtest::MouseOntoThenPressSteps clickShowAll = trovtest::MouseOntoThenPress(
            [bar, showAllCentre](HWND& hWnd, POINT& client) {
                CZUDPPopupMenuBar* pBar = bar();
                if (pBar == nullptr)
                    return false;
                hWnd = pBar->GetSafeHwnd();
                client = showAllCentre();
                return true;
            },
            [](HWND hWnd, POINT client) { trovtest::PostPressAndRelease(hWnd, client); });
        Steps steps = {
            press.onto,
            press.press,
            [this, buttonCentre] { PostRelease(m_toolbar.GetSafeHwnd(), buttonCentre); },
            [this, bar, showAllCentre, c, ctrl, clickShowAll] {
                CZUDPPopupMenuBar* pBar = bar();
                m_app.Check(pBar != nullptr, "the menu opened");
                if (pBar == nullptr)
                    return;
                CZUDPToolbarButton* pLast = pBar->GetButtonAt(pBar->GetCount() - 1);
                m_app.Check(pBar->GetCount() == 2 && pLast != nullptr &&
                                pLast->IsKindOf(RUNTIME_CLASS(CZUDPShowAllButton)),
                            "the menu shows its used command and the show-all item");
                switch (c.way) {
                case kClick:
                    clickShowAll.onto();
                    break;
                case kCtrlDown:
                    *ctrl = std::make_unique<trovtest::HeldKey>(VK_CONTROL);
                    trovtest::PostKeyPress(::GetFocus(), VK_DOWN);
                    break;
                case kEnter:
                    trovtest::PostKeyPress(::GetFocus(), VK_DOWN);
                    trovtest::PostKeyPress(::GetFocus(), VK_DOWN);
                    trovtest::PostKeyPress(::GetFocus(), VK_RETURN);
                    break;
                case kRest:
                    // The first move over a new menu is not taken as one.
                    PostMouseMove(pBar->GetSafeHwnd(), showAllCentre() + CPoint(-2, 0));
                    PostMouseMove(pBar->GetSafeHwnd(), showAllCentre());
                    break;
                }
            },
            [this, bar, c, ctrl] {
                ctrl->reset();
                // Resting takes twice the menus' show delay.
                if (c.way == kRest)
                    trovtest::PumpUntil([bar] { return bar() != nullptr && bar()->AreAllCommandsShown(); },
                                        c.expands ? trovtest::kEventBoundMs : DWORD(20 * g_menuShowDelay));
                CZUDPPopupMenuBar* pBar = bar();
                m_app.Check(pBar != nullptr, "the menu stays open");
                if (pBar == nullptr)
                    return;
                m_app.Check((pBar->AreAllCommandsShown() != FALSE) == c.expands,
                            c.expands ? "every command is shown" : "the rarely used commands stay hidden");
                m_app.Check(!c.expands || pBar->GetCount() == 3, "the menu holds its three commands");
                if (c.way == kRest && !c.expands) {
                    // The item's tooltip names its key.
                    CToolTipCtrl* pTip = pBar->GetToolTip();
                    trovtest::PumpUntil([pTip] { return pTip != nullptr && pTip->IsWindowVisible(); });
                    CString strTip;
                    if (pTip != nullptr)
                        pTip->GetWindowText(strTip);
                    m_app.Check(strTip == CZUDPShowAllButton::GetTooltipText(),
                                "the tooltip reads " + std::string(strTip));
                }
            },
            [pButton] {
                if (pButton->openPopup != nullptr)
                    pButton->openPopup->SendMessage(WM_CLOSE);
            },
        };
        if (c.way == kClick)
            steps.insert(steps.begin() + 4, clickShowAll.press);
        Run(steps);
        EXPECT_TRUE(m_frame.commands.empty()) << "nothing was chosen";
        // A case that failed may have left its menu open.
        if (pButton->openPopup != nullptr)
            pButton->openPopup->SendMessage(WM_CLOSE);
        trovtest::PumpPending();
    }
    g_commandUsage.ClearCounts();
}

// ---- the system's colour and setting changes ---------------------------------------------------------

// The system tells the top-level windows of a change of its colours or
// settings; the frame passes it on to its bars, and they bring the
// library's global UI data up to date: the colours and what is made of
// them (the visual manager's colours, the menu glyphs in the old colours
// dropped), the fonts for a change of the non-client metrics, the
// system settings (keyboard cues) for any setting.  The broadcasts here
// carry the system's current values, so that nothing changes for the
// other programs of the desktop; what the library kept is made stale
// first.
TEST_F(FoundationInTheLoopTest, TheFramesBarsBringTheLibrarysColoursFontsAndSettingsUpToDate)
{
    AddToolbar();
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    const COLORREF kStale = RGB(1, 2, 3);
    Run({
        [this, pManager, kStale] {
            m_app.Check(LoadMenuGlyphs() != FALSE, "the menu glyphs are loaded");
            g_uiEnvironment.m_colorButtonFace = kStale;
            g_uiEnvironment.m_colorBarFace = kStale;
            pManager->m_colorSelectionHighlight = kStale;
            m_app.Check(trovtest::BroadcastSysColorChange(), "the system takes its colours");
        },
        [this, pManager, kStale] {
            m_app.Check(g_uiEnvironment.m_colorButtonFace == ::GetSysColor(COLOR_BTNFACE), "button face read again");
            m_app.Check(g_uiEnvironment.m_colorBarFace == ::GetSysColor(COLOR_BTNFACE), "bar face read again");
            m_app.Check(pManager->m_colorSelectionHighlight == ::GetSysColor(COLOR_HIGHLIGHT),
                        "the visual manager's colours made again");
            m_app.Check(g_menuGlyphStrips.m_strips[0].GetCount() == 0, "the glyphs in the old colours dropped");
        },
        [this] {
            g_uiEnvironment.m_keyboardCuesSetting = !g_uiEnvironment.m_keyboardCuesSetting;
            m_fontBefore = HFONT(g_uiEnvironment.m_fontRegular.GetSafeHandle());
            // What the system sends for a change of the non-client metrics
            // (Wine sends it only for a change also written to the user's
            // profile, which a test does not make).
            trovtest::BroadcastSettingChange(SPI_SETNONCLIENTMETRICS);
        },
        [this] {
            BOOL bCues = FALSE;
            ::SystemParametersInfoA(SPI_GETKEYBOARDCUES, 0, &bCues, 0);
            m_app.Check(g_uiEnvironment.m_keyboardCuesSetting == bCues, "the settings read again");
            m_app.Check(HFONT(g_uiEnvironment.m_fontRegular.GetSafeHandle()) != m_fontBefore,
                        "the fonts made again");
        },
    });
}

// ---- what the workspace saves when the main frame closes -------------------------------------------

using trovtest::CWorkspaceApp;

class WorkspaceInTheLoopTest : public trovtest::RegistryTestKey {};

// The user's own button images (a user image file the program gave the
// toolbars) changed in this run; the user closes the main frame, and the
// workspace, saving the frame's state, writes the changed images to their
// file.
TEST_F(WorkspaceInTheLoopTest, ClosingTheMainFrameWritesTheUsersChangedButtonImagesToTheirFile)
{
    trovtest::InitFrameworkForTests();
    CWorkspaceApp app(CompanyKey());
    trovtest::TempDir dir;
    const std::string path = trovtest::Backslashed(
        dir.Write("user.bmp", striptest::BmpFile24(32, 15, [](int, int) { return RGB(0, 0, 255); })));
    CZUDPToolBarImages userImages;
    ASSERT_TRUE(userImages.LoadFromFile(path.c_str()));
    ScopedValue<CZUDPToolBarImages*> shared(g_sharedUserImages, &userImages);
    // The user gives the first image another colour.
    HBITMAP hGreen = striptest::MakeDib(16, 15, 24, [](int, int) { return striptest::ArgbOf(RGB(0, 255, 0)); });
    ASSERT_TRUE(userImages.ReplaceImage(0, hGreen));
    ::DeleteObject(hGreen);

    auto* pFrame = new CZUDPFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "machines", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 500, 400)));
    const HWND hFrame = pFrame->GetSafeHwnd();
    const std::vector<std::string> failures = app.RunScript(pFrame, {
        [hFrame] { ::PostMessageA(hFrame, WM_SYSCOMMAND, SC_CLOSE, 0); },
    });
    EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
    EXPECT_FALSE(::IsWindow(hFrame)) << "the frame closed";

    CZUDPToolBarImages saved;
    ASSERT_TRUE(saved.LoadFromFile(path.c_str()));
    EXPECT_EQ(RGB(0, 255, 0), striptest::PixelOf(saved.GetImageBitmap(), 3, 3)) << "the changed image was written";
    EXPECT_EQ(RGB(0, 0, 255), striptest::PixelOf(saved.GetImageBitmap(), 16 + 3, 3)) << "the other one kept";
    EXPECT_FALSE(userImages.IsModified());
}

// The user moves the main frame and closes it; at the next start the
// frame made from its resources comes back where the user left it.
TEST_F(WorkspaceInTheLoopTest, TheMainFrameComesBackWhereTheUserLeftIt)
{
    trovtest::InitFrameworkForTests();
    CWorkspaceApp app(CompanyKey());
    const CRect moved(120, 90, 520, 390);
    {
        auto* pFrame = new CZUDPFrameWnd;
        ASSERT_TRUE(pFrame->LoadFrame(IDS_ZUDP_FULL_SCREEN));
        pFrame->ShowWindow(SW_SHOWNOACTIVATE);
        const HWND hFrame = pFrame->GetSafeHwnd();
        const std::vector<std::string> failures = app.RunScript(pFrame, {
            [hFrame, moved] {
                ::SetWindowPos(hFrame, nullptr, moved.left, moved.top, moved.Width(), moved.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
            },
            [hFrame] { ::PostMessageA(hFrame, WM_SYSCOMMAND, SC_CLOSE, 0); },
        });
        EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
        ASSERT_FALSE(::IsWindow(hFrame)) << "the frame closed";
    }
    CZUDPFrameWnd frame;
    ASSERT_TRUE(frame.LoadFrame(IDS_ZUDP_FULL_SCREEN));
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    frame.GetWindowPlacement(&wp);
    RECT work = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(moved, CRect(wp.rcNormalPosition) + CPoint(work.left, work.top));
    frame.DestroyWindow();
}

// A main frame with a rebar of three bands, made in the order the
// program gives them (the controls' ids 0x8D01, 0x8D02, 0x8D03).
class CRebarFrame : public CZUDPFrameWnd {
public:
    CZUDPReBar rebar;

    std::vector<UINT> BandOrder()
    {
        std::vector<UINT> ids;
        CReBarCtrl& ctrl = rebar.GetReBarCtrl();
        for (UINT i = 0; i < ctrl.GetBandCount(); ++i) {
            REBARBANDINFOA info = {};
            info.cbSize = REBARBANDINFOA_V6_SIZE;
            info.fMask = RBBIM_CHILD;
            ctrl.GetBandInfo(i, &info);
            ids.push_back(UINT(::GetDlgCtrlID(info.hwndChild)));
        }
        return ids;
    }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CZUDPFrameWnd::OnCreate(lpCreateStruct) == -1 || !rebar.Create(this))
            return -1;
        for (UINT id : {0x8D01u, 0x8D02u, 0x8D03u}) {
            HWND hChild = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, rebar.GetSafeHwnd(),
                                            reinterpret_cast<HMENU>(UINT_PTR(id)), nullptr, nullptr);
            REBARBANDINFOA band = {};
            band.cbSize = REBARBANDINFOA_V6_SIZE;
            band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID;
            band.hwndChild = hChild;
            band.cxMinChild = 30;
            band.cyMinChild = 20;
            band.cx = 100;
            band.wID = id;
            rebar.GetReBarCtrl().InsertBand(UINT(-1), &band);
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRebarFrame, CZUDPFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

// The user drags the last band of the main frame's rebar to the front and
// closes the frame; the frame made from its resources at the next start
// shows the bands in the user's order.
TEST_F(WorkspaceInTheLoopTest, TheRebarsBandsComeBackInTheUsersOrder)
{
    trovtest::InitFrameworkForTests();
    CWorkspaceApp app(CompanyKey());
    const std::vector<UINT> usersOrder = {0x8D03, 0x8D01, 0x8D02};
    {
        auto* pFrame = new CRebarFrame;
        ASSERT_TRUE(pFrame->LoadFrame(IDS_ZUDP_FULL_SCREEN));
        pFrame->ShowWindow(SW_SHOWNOACTIVATE);
        // What the rebar does when the user drags a band.
        pFrame->rebar.GetReBarCtrl().MoveBand(2, 0);
        ASSERT_EQ(usersOrder, pFrame->BandOrder());
        const HWND hFrame = pFrame->GetSafeHwnd();
        const std::vector<std::string> failures = app.RunScript(pFrame, {
            [hFrame] { ::PostMessageA(hFrame, WM_SYSCOMMAND, SC_CLOSE, 0); },
        });
        EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
        ASSERT_FALSE(::IsWindow(hFrame)) << "the frame closed";
    }
    CRebarFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDS_ZUDP_FULL_SCREEN));
    EXPECT_EQ(usersOrder, frame.BandOrder());
    frame.DestroyWindow();
}

// The command the frame's own accelerator resource gives Ctrl+O.
const UINT kOpenCommand = 17301;

// A main frame made from that resource, counting the command's runs.
class CShortcutFrame : public CZUDPFrameWnd {
public:
    int opened = 0;
    void OnOpen() { ++opened; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CShortcutFrame, CZUDPFrameWnd)
    ON_COMMAND(kOpenCommand, &CShortcutFrame::OnOpen)
END_MESSAGE_MAP()

// The user gave the command Ctrl+P instead of Ctrl+O (as the keyboard page
// of the customize sheet installs it), and the double click in a view the
// command (as the mouse page assigns it), and closes the main frame; at the
// next start the frame made from its resources has the user's shortcut
// back: Ctrl+P typed into it runs the command, Ctrl+O no longer does; and
// the double click in the view is the command again.
TEST_F(WorkspaceInTheLoopTest, TheUsersShortcutsAndDoubleClicksComeBackWithTheNextMainFrame)
{
    trovtest::InitFrameworkForTests();
    CWorkspaceApp app(CompanyKey());
    ASSERT_TRUE(app.CreateKeyboardManager());
    ASSERT_TRUE(app.CreateMouseManager());
    const int iView = 7;
    g_mouseManager->AssignDblClickCommand(iView, kOpenCommand);
    {
        auto* pFrame = new CShortcutFrame;
        ASSERT_TRUE(pFrame->LoadFrame(IDR_TEST_ACCEL_FRAME));
        pFrame->ShowWindow(SW_SHOWNOACTIVATE);
        ACCEL userShortcut = {FVIRTKEY | FCONTROL, 'P', WORD(kOpenCommand)};
        ASSERT_TRUE(g_keyboardManager->ReplaceAcceleratorTable(nullptr, &userShortcut, 1, pFrame));
        const HWND hFrame = pFrame->GetSafeHwnd();
        const std::vector<std::string> failures = app.RunScript(pFrame, {
            [hFrame] { ::PostMessageA(hFrame, WM_SYSCOMMAND, SC_CLOSE, 0); },
        });
        EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
        ASSERT_FALSE(::IsWindow(hFrame)) << "the frame closed";
    }
    // The next start: nothing assigned yet.
    g_mouseManager->AssignDblClickCommand(iView, 0);

    auto* pFrame = new CShortcutFrame;
    ASSERT_TRUE(pFrame->LoadFrame(IDR_TEST_ACCEL_FRAME));
    pFrame->ShowWindow(SW_SHOWNOACTIVATE);
    const HWND hFrame = pFrame->GetSafeHwnd();
    int nOpenedByCtrlO = -1;
    int nOpenedByCtrlP = -1;
    {
        trovtest::HeldKey ctrl(VK_CONTROL);
        const std::vector<std::string> failures = app.RunScript(pFrame, {
            [hFrame] {
                trovtest::PostKeyDown(hFrame, 'O');
                trovtest::PostKeyUp(hFrame, 'O');
            },
            [&] {
                nOpenedByCtrlO = pFrame->opened;
                trovtest::PostKeyDown(hFrame, 'P');
                trovtest::PostKeyUp(hFrame, 'P');
            },
            [&] { nOpenedByCtrlP = pFrame->opened - nOpenedByCtrlO; },
            [hFrame] { ::PostMessageA(hFrame, WM_SYSCOMMAND, SC_CLOSE, 0); },
        });
        EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
    }
    EXPECT_EQ(0, nOpenedByCtrlO) << "the resource's Ctrl+O still runs the command";
    EXPECT_EQ(1, nOpenedByCtrlP) << "the user's Ctrl+P does not run the command";
    EXPECT_EQ(kOpenCommand, g_mouseManager->LookupDblClickCommand(iView)) << "the view's double click was not loaded";
    EXPECT_FALSE(::IsWindow(hFrame)) << "the frame closed";
}

} // namespace
