// A frame's menu bar used with the system's own mouse and then with the
// keys, in the program's own loop, each round at a person's pace of 250 ms
// and of 700 ms between keys: whatever the mouse did to a menu (opened it
// and closed it by Escape, by a second click on its title, by a click
// elsewhere, by a choice), the keys typed next do what they say: the menu
// bar that Escape gave the keyboard shows the title of the menu it closed
// selected, and the arrows, a title's letter and Down act from there, as
// after a menu the keys opened.  A toolbar's menu button and colour button
// opened with the mouse leave the keys the same: the open popup takes the
// arrows, Enter and Escape, and the menu bar's keys work after it closed.
// A menu button the program took away while its menu was open leaves the
// keys on the frame.  The menu bar that Alt gave the keys gives them back
// to the frame at a click elsewhere (the frame's empty area, a toolbar
// button), so the Alt after it gives them to the menu bar again.
// The system's own input goes to the desktop of the thread that sends it:
// the suites run on desktops of their own.
#include "framework/win/WindowHelpers.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/SystemInputScriptWin.h"
#include "tests/common/ui/DockBars.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/common/ui/MenuShowDelayRows.h"
#include "tests/common/ui/TabPageClose.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/commandbars/customize/ZUDPCustomizePage.h"
#include "ui/commandbars/customize/ZUDPToolbarCustomize.h"
#include "ui/controls/ZUDPColorMenuButton.h"
#include "ui/controls/ZUDPMenuButton.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPTabWnd.h"
#include "ui/foundation/ZUDPContextMenuManager.h"
#include "ui/ribbon/ZUDPOutlookBarPane.h"
#include "ui/ribbon/ZUDPOutlookWnd.h"
#include "ui/ribbon/ZUDPToolBox.h"
#include "res/ui/ribbon.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The program's commands.
constexpr UINT ID_KEYS_FILE_NEW = 0x8E01;
constexpr UINT ID_KEYS_FILE_OPEN = 0x8E02;
constexpr UINT ID_KEYS_EDIT_COPY = 0x8E03;
constexpr UINT ID_KEYS_EDIT_PASTE = 0x8E04;
constexpr UINT ID_KEYS_TOOL_FIRST = 0x8E05;
constexpr UINT ID_KEYS_TOOL_SECOND = 0x8E06;
constexpr UINT ID_KEYS_COLOUR = 0x8E07;
constexpr UINT ID_KEYS_RECENT_FIRST = 0x8E08;
constexpr UINT ID_KEYS_RECENT_SECOND = 0x8E09;
constexpr UINT ID_KEYS_CUSTOMIZE = 0x8E0A;
constexpr UINT kKeysMenuBarId = 0xE800 + 40;
constexpr UINT kKeysToolBarId = 0xE800 + 41;

// The frame's menu: File (New, Open, Recent: First file, Second file),
// Edit (Copy, Paste), Tools (Customize...).
HMENU MakeFileAndEditMenu()
{
    HMENU hMenu = ::CreateMenu();
    HMENU hFile = ::CreatePopupMenu();
    ::AppendMenuA(hFile, MF_STRING, ID_KEYS_FILE_NEW, "&New");
    ::AppendMenuA(hFile, MF_STRING, ID_KEYS_FILE_OPEN, "&Open");
    HMENU hRecent = ::CreatePopupMenu();
    ::AppendMenuA(hRecent, MF_STRING, ID_KEYS_RECENT_FIRST, "&First file");
    ::AppendMenuA(hRecent, MF_STRING, ID_KEYS_RECENT_SECOND, "&Second file");
    ::AppendMenuA(hFile, MF_POPUP, UINT_PTR(hRecent), "&Recent");
    ::AppendMenuA(hMenu, MF_POPUP, UINT_PTR(hFile), "&File");
    HMENU hEdit = ::CreatePopupMenu();
    ::AppendMenuA(hEdit, MF_STRING, ID_KEYS_EDIT_COPY, "&Copy");
    ::AppendMenuA(hEdit, MF_STRING, ID_KEYS_EDIT_PASTE, "&Paste");
    ::AppendMenuA(hMenu, MF_POPUP, UINT_PTR(hEdit), "&Edit");
    HMENU hTools = ::CreatePopupMenu();
    ::AppendMenuA(hTools, MF_STRING, ID_KEYS_CUSTOMIZE, "&Customize...");
    ::AppendMenuA(hMenu, MF_POPUP, UINT_PTR(hTools), "&Tools");
    return hMenu;
}

// A program's frame with its menu bar over its menu; a handler for each
// command.
class CMenuBarKeysFrame : public CZUDPFrameWnd {
public:
    CZUDPMenuBar m_wndMenuBar;
    std::vector<UINT> m_commands;  // what ran, in order

    ~CMenuBarKeysFrame() override
    {
        if (m_hFrameMenu != nullptr)
            ::DestroyMenu(m_hFrameMenu);
    }
    bool Build()
    {
        if (!trovtest::AddDockBars(*this))
            return false;
        m_hFrameMenu = MakeFileAndEditMenu();
        ::SetMenu(m_hWnd, m_hFrameMenu);
        if (!m_wndMenuBar.CreateBar(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, kKeysMenuBarId))
            return false;
        DockBarAtSite(&m_wndMenuBar, AFX_IDW_DOCKBAR_TOP, nullptr);
        RecalcLayout();
        return true;
    }
    // A toolbar at the frame's foot: a menu button (First, Second) and a
    // colour button.
    bool BuildToolBar()
    {
        if (!m_wndToolBar.CreateBar(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kKeysToolBarId))
            return false;
        m_wndToolBar.SetDockableSides(CBRS_ALIGN_ANY);
        HMENU hTools = ::CreatePopupMenu();
        ::AppendMenuA(hTools, MF_STRING, ID_KEYS_TOOL_FIRST, "&First");
        ::AppendMenuA(hTools, MF_STRING, ID_KEYS_TOOL_SECOND, "&Second");
        auto* pTools = new CZUDPToolbarMenuButton(0, hTools, -1, "Tools");
        ::DestroyMenu(hTools);
        auto* pColour = new CZUDPColorMenuButton(ID_KEYS_COLOUR, "Colour");
        for (CZUDPToolbarMenuButton* pButton : {pTools, static_cast<CZUDPToolbarMenuButton*>(pColour)}) {
            pButton->showText = TRUE;  // no images: the captions give the buttons their size
            if (m_wndToolBar.InsertButton(pButton) < 0) {
                delete pButton;
                return false;
            }
        }
        DockBarAtSite(&m_wndToolBar, AFX_IDW_DOCKBAR_BOTTOM, nullptr);
        m_wndToolBar.RecalcLayoutNow();
        RecalcLayout();
        return true;
    }
    CZUDPToolBar m_wndToolBar;

protected:
    void OnCommandRan(UINT nID) { m_commands.push_back(nID); }
    // The customization sheet, modeless; it deletes itself when it closes.
    void OnCustomize()
    {
        if (g_customizeSheet != nullptr)
            return;
        auto* pSheet = new CZUDPToolbarCustomize(this, TRUE, 0);
        if (!pSheet->Create())
            delete pSheet;
    }
    DECLARE_MESSAGE_MAP()

private:
    HMENU m_hFrameMenu = nullptr;
};

BEGIN_MESSAGE_MAP(CMenuBarKeysFrame, CZUDPFrameWnd)
    ON_COMMAND_RANGE(ID_KEYS_FILE_NEW, ID_KEYS_RECENT_SECOND, &CMenuBarKeysFrame::OnCommandRan)
    ON_COMMAND(ID_KEYS_CUSTOMIZE, &CMenuBarKeysFrame::OnCustomize)
END_MESSAGE_MAP()

// The middle of a title of the bar, or of an item of the open menu, on the
// screen; (-1, -1) without it.
CPoint MenuBarTitlePoint(CZUDPMenuBar& bar, int nTitle)
{
    CZUDPToolbarButton* pTitle = bar.GetButtonAt(nTitle);
    if (pTitle == nullptr || !IsLiveWindow(&bar))
        return CPoint(-1, -1);
    CRect rect = pTitle->Rect();
    bar.ClientToScreen(&rect);
    return rect.CenterPoint();
}

// The middle of the toolbar's menu button, or of the colour button's arrow,
// on the screen; (-1, -1) without it.
CPoint ToolButtonPoint(CZUDPToolBar& bar, int nButton, bool bArrow)
{
    auto* pButton = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, bar.GetButtonAt(nButton));
    if (pButton == nullptr || !IsLiveWindow(&bar))
        return CPoint(-1, -1);
    CRect rect = bArrow ? pButton->arrowRect : pButton->Rect();
    if (rect.IsRectEmpty())
        return CPoint(-1, -1);
    bar.ClientToScreen(&rect);
    return rect.CenterPoint();
}

CPoint OpenMenuItemScreenPoint(int nItem)
{
    CZUDPPopupMenu* pPopup = g_activePopupMenu;
    CZUDPPopupMenuBar* pBar = IsLiveWindow(pPopup) ? pPopup->GetMenuBar() : nullptr;
    CZUDPToolbarButton* pItem = pBar != nullptr ? pBar->GetButtonAt(nItem) : nullptr;
    if (pItem == nullptr)
        return CPoint(-1, -1);
    CRect rect = pItem->Rect();
    pBar->ClientToScreen(&rect);
    return rect.CenterPoint();
}

// The frame made (its menu bar, and with bToolBar its toolbar), shown and
// in the foreground with the keyboard focus, as a person finds it.
bool ShowMenuBarKeysFrame(CMenuBarKeysFrame& frame, const char* pszTitle, bool bToolBar = false)
{
    if (!frame.Create(nullptr, pszTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(60, 60, 660, 460)) ||
        !frame.Build() || (bToolBar && !frame.BuildToolBar()))
        return false;
    frame.ShowWindow(SW_SHOW);
    frame.UpdateWindow();
    ::SetForegroundWindow(frame.m_hWnd);
    frame.SetFocus();
    trovtest::PumpPending();
    return true;
}

// The middle of the frame's client area, where a click closes a popup.
std::function<CPoint()> FrameMiddleOf(CMenuBarKeysFrame& frame)
{
    return [&frame] {
        CRect rect;
        frame.GetClientRect(&rect);
        frame.ClientToScreen(&rect);
        return rect.CenterPoint();
    };
}

// The frame shown and given the keys, as a program's frame at its start.
void ShowWithTheKeys(CWnd& frame, CWnd* pKeys = nullptr)
{
    frame.ShowWindow(SW_SHOW);
    frame.UpdateWindow();
    ::SetForegroundWindow(frame.m_hWnd);
    (pKeys != nullptr ? pKeys : &frame)->SetFocus();
    trovtest::PumpPending();
}

// Where the cursor rests while the keys are typed: off the program.
CPoint OffTheProgram() { return CPoint(::GetSystemMetrics(SM_CXSCREEN) - 8, ::GetSystemMetrics(SM_CYSCREEN) - 8); }

// A row that checks the frame ran the command once since the last check.
void ExpectRanOnce(trovtest::CSystemInputScript& script, CMenuBarKeysFrame& frame, UINT nCommand)
{
    trovtest::CScriptedApp& app = script.App();
    script.Expect("the keys' command", [&app, &frame, nCommand] {
        std::vector<UINT> ran;
        ran.swap(frame.m_commands);
        app.Check(ran == std::vector<UINT>{nCommand},
                  "the keys ran" + trovtest::ListedCommands(ran) + ", not" + trovtest::ListedCommands({nCommand}));
    });
}

// The menu bar's keys typed at a person's pace: their command runs once,
// and no menu is left open.
void ExpectMenuKeysRunOnce(trovtest::CSystemInputScript& script, CMenuBarKeysFrame& frame,
                           const std::vector<trovtest::CSystemInputScript::NamedKey>& keys, UINT nCommand)
{
    script.TypePaced(keys, 250);
    ExpectRanOnce(script, frame, nCommand);
    trovtest::CScriptedApp& app = script.App();
    script.Expect("no menu open", [&app] { app.Check(!IsLiveWindow(g_activePopupMenu), "a menu is still open"); });
}

// A frame with a page of large buttons at its left, more buttons than the
// page shows, the frame shown.
void MakeFrameWithAPageOfLargeButtons(CMenuBarKeysFrame& frame, CZUDPOutlookBarPane& page, const char* title)
{
    ASSERT_TRUE(frame.Create(nullptr, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(60, 60, 560, 460)));
    ASSERT_TRUE(frame.Build());
    CZUDPOutlookBarPane::ResetSharedImages();
    ASSERT_TRUE(page.CreatePage(&frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, 0x7220, 0));
    for (int i = 0; i < 20; ++i) {
        CString label;
        label.Format("Item %d", i + 1);
        ASSERT_TRUE(page.AddIconButton(::LoadIconA(nullptr, MAKEINTRESOURCEA(32512)), label, 0x9000 + UINT(i)));
    }
    frame.ShowWindow(SW_SHOW);
    frame.RecalcLayout();
    page.SetWindowPos(&CWnd::wndTop, 0, 40, 120, 300, SWP_NOACTIVATE);
}

// A shown child window of the class, above what its parent lays out (it
// goes with its parent).
HWND MakeChildOnTop(HWND hParent, const char* className, DWORD dwExStyle, DWORD dwStyle, const CRect& rect)
{
    const HWND hWnd = ::CreateWindowExA(dwExStyle, className, "", WS_CHILD | WS_VISIBLE | dwStyle, rect.left, rect.top,
                                        rect.Width(), rect.Height(), hParent, nullptr, nullptr, nullptr);
    if (hWnd != nullptr)
        ::SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return hWnd;
}

// An edit box in the window (by default the frame's own, at its usual place).
HWND MakeEditBox(HWND hParent, const CRect& rect = CRect(200, 100, 320, 124))
{
    return MakeChildOnTop(hParent, "EDIT", WS_EX_CLIENTEDGE, WS_TABSTOP, rect);
}
HWND MakeEditBox(CWnd& frame) { return MakeEditBox(frame.GetSafeHwnd()); }

// A panel of the frame's that the program can disable with what lies in it.
HWND MakePanel(CWnd& frame, const CRect& rect) { return MakeChildOnTop(frame.GetSafeHwnd(), "STATIC", 0, 0, rect); }

} // namespace

TEST(MenuBarKeysAfterMouseLoopTest, TheKeysDoWhatTheySayWhateverTheMouseDidToAMenu)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    trovtest::CScriptedApp app("Menu bar keys after the mouse");
    CMenuBarKeysFrame frame;
    ASSERT_TRUE(ShowMenuBarKeysFrame(frame, "Menu bar keys after the mouse"));

    trovtest::CSystemInputScript script(app);
    auto title = [&frame](int nTitle) -> std::function<CPoint()> {
        return [&frame, nTitle] { return MenuBarTitlePoint(frame.m_wndMenuBar, nTitle); };
    };
    auto item = [](int nItem) -> std::function<CPoint()> { return [nItem] { return OpenMenuItemScreenPoint(nItem); }; };
    const std::function<CPoint()> elsewhere = FrameMiddleOf(frame);
    auto expectRan = [&](const std::string& what, std::vector<UINT> expected) {
        script.Expect(what, [&, what, expected] {
            trovtest::CheckCommandsRan(app, frame.m_commands, expected, what + " ");
        });
    };

    struct Round {
        const char* mouse;              // what the mouse did
        std::function<void()> useMouse; // its rows
        std::vector<std::pair<const char*, UINT>> keys;
        UINT nCommand;                  // what the keys run
    };
    const std::pair<const char*, UINT> alt{"Alt", VK_MENU}, down{"Down", VK_DOWN}, enter{"Enter", VK_RETURN},
        right{"Right", VK_RIGHT};
    const std::vector<Round> rounds = {
        {"File's menu opened and closed by Escape",
         [&] {
             script.ClickOn("File", title(0));
             script.Type("Escape", VK_ESCAPE);
         },
         {right, down, enter}, ID_KEYS_EDIT_COPY},
        {"Edit's menu opened and closed by Escape",
         [&] {
             script.ClickOn("Edit", title(1));
             script.Type("Escape", VK_ESCAPE);
         },
         {{"F", 'F'}, {"O", 'O'}}, ID_KEYS_FILE_OPEN},
        {"File's menu opened and closed by Escape twice",
         [&] {
             script.ClickOn("File", title(0));
             script.Type("Escape", VK_ESCAPE);
             script.Type("Escape", VK_ESCAPE);
         },
         {alt, {"E", 'E'}, {"P", 'P'}}, ID_KEYS_EDIT_PASTE},
        {"Edit's menu closed by a second click on its title",
         [&] {
             script.ClickOn("Edit", title(1));
             script.Pause();
             script.Click("Edit again");
         },
         {alt, {"E", 'E'}, {"C", 'C'}}, ID_KEYS_EDIT_COPY},
        {"File's menu closed by a click elsewhere",
         [&] {
             script.ClickOn("File", title(0));
             script.ClickOn("a point elsewhere in the frame", elsewhere);
         },
         {alt, {"F", 'F'}, {"N", 'N'}}, ID_KEYS_FILE_NEW},
        {"an item of Edit's menu chosen",
         [&] {
             script.ClickOn("Edit", title(1));
             script.ClickOn("Edit's second item", item(1));
             expectRan("the item", {ID_KEYS_EDIT_PASTE});
         },
         {alt, {"F", 'F'}, {"O", 'O'}}, ID_KEYS_FILE_OPEN},
        {"the menu bar given the keys by Alt, then a click elsewhere in the frame",
         [&] {
             script.Type("Alt", VK_MENU);
             script.Expect("the menu bar has the keys", [&] {
                 app.Check(::GetFocus() == frame.m_wndMenuBar.GetSafeHwnd(), "Alt did not give the menu bar the keys");
             });
             script.ClickOn("a point elsewhere in the frame", elsewhere);
         },
         {alt, {"F", 'F'}, {"N", 'N'}}, ID_KEYS_FILE_NEW},
    };
    for (DWORD dwPaceMs : {250u, 700u}) {
        for (const Round& round : rounds) {
            script.Prefix(std::string(round.mouse) + ", then " + script.NamesOf(round.keys) + " " +
                          std::to_string(dwPaceMs) + " ms apart: ");
            round.useMouse();
            script.TypePaced(round.keys, dwPaceMs);
            expectRan("the keys", {round.nCommand});
            script.Expect("no menu open", [&] { app.Check(!IsLiveWindow(g_activePopupMenu), "a menu is still open"); });
        }
    }

    trovtest::RunScriptThenClose(app, script, frame);
}

// A toolbar's menu button and colour button opened with the mouse, then the
// keys: the open popup takes the arrows, Enter and Escape; Alt closes it;
// after it closed the menu bar's keys (Alt or F10 and the titles' letters)
// work as ever; each command the keys choose runs once and the focus is
// back on the frame.
TEST(ToolbarKeysAfterMouseLoopTest, TheKeysDoWhatTheySayAfterTheMouseOpenedAToolbarsPopup)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    trovtest::CScriptedApp app("Toolbar keys after the mouse");
    CMenuBarKeysFrame frame;
    ASSERT_TRUE(ShowMenuBarKeysFrame(frame, "Toolbar keys after the mouse", true));

    trovtest::CSystemInputScript script(app);
    const std::function<CPoint()> tools = [&frame] { return ToolButtonPoint(frame.m_wndToolBar, 0, false); };
    const std::function<CPoint()> colourArrow = [&frame] { return ToolButtonPoint(frame.m_wndToolBar, 1, true); };
    const std::function<CPoint()> colourMiddle = [&frame] { return ToolButtonPoint(frame.m_wndToolBar, 1, false); };
    const std::function<CPoint()> elsewhere = FrameMiddleOf(frame);
    auto colour = [&frame]() -> COLORREF {
        auto* pButton = DYNAMIC_DOWNCAST(CZUDPColorMenuButton, frame.m_wndToolBar.GetButtonAt(1));
        return pButton != nullptr ? pButton->GetColor() : COLORREF(-2);
    };
    auto popupOpen = [&] { return IsLiveWindow(g_activePopupMenu) || frame.m_wndToolBar.FindOpenMenuButton() != nullptr; };
    auto expectOpen = [&](const std::string& what) {
        script.Expect(what + " open", [&, what] { app.Check(popupOpen(), what + " did not open"); });
    };

    using Key = std::pair<const char*, UINT>;
    const Key alt{"Alt", VK_MENU}, down{"Down", VK_DOWN}, enter{"Enter", VK_RETURN},
        escape{"Escape", VK_ESCAPE}, f10{"F10", VK_F10};
    struct Round {
        const char* mouse;              // what the mouse did
        std::function<void()> useMouse; // its rows
        std::vector<Key> keys;
        UINT nCommand;                  // what the keys run
    };
    const std::vector<Round> rounds = {
        {"the menu button's menu opened by a click", [&] { script.ClickOn("the menu button", tools); },
         {down, enter}, ID_KEYS_TOOL_FIRST},
        {"the menu button's menu opened by a click and closed by Escape",
         [&] {
             script.ClickOn("the menu button", tools);
             expectOpen("the menu");
             script.Type("Escape", VK_ESCAPE);
         },
         {alt, {"F", 'F'}, {"N", 'N'}}, ID_KEYS_FILE_NEW},
        {"the menu button's menu opened by a click and closed by Alt",
         [&] {
             script.ClickOn("the menu button", tools);
             expectOpen("the menu");
             script.Type("Alt", VK_MENU);
             script.Expect("Alt closed the menu", [&] { app.Check(!popupOpen(), "the menu is still open"); });
         },
         {alt, {"E", 'E'}, {"P", 'P'}}, ID_KEYS_EDIT_PASTE},
        {"the menu button's menu closed by a second click on it",
         [&] {
             script.ClickOn("the menu button", tools);
             script.Pause();
             script.Click("the menu button again");
         },
         {f10, down, enter}, ID_KEYS_FILE_NEW},
        {"the menu button's menu closed by a click elsewhere",
         [&] {
             script.ClickOn("the menu button", tools);
             script.ClickOn("a point elsewhere in the frame", elsewhere);
         },
         {alt, {"F", 'F'}, {"O", 'O'}}, ID_KEYS_FILE_OPEN},
        {"the colour button's palette opened by a click on its arrow",
         [&] {
             script.ClickOn("the colour button's arrow", colourArrow);
             expectOpen("the palette");
         },
         {down, enter}, ID_KEYS_COLOUR},
        {"the colour button's palette opened by a click and closed by Escape",
         [&] {
             script.ClickOn("the colour button's arrow", colourArrow);
             expectOpen("the palette");
             script.Type("Escape", VK_ESCAPE);
         },
         {escape, alt, {"E", 'E'}, {"C", 'C'}}, ID_KEYS_EDIT_COPY},
        {"the menu bar given the keys by Alt, then the colour button clicked",
         [&] {
             script.Type("Alt", VK_MENU);
             script.Expect("the menu bar has the keys", [&] {
                 app.Check(::GetFocus() == frame.m_wndMenuBar.GetSafeHwnd(), "Alt did not give the menu bar the keys");
             });
             script.ClickOn("the colour button", colourMiddle);
             script.Expect("the colour button's command", [&] {
                 trovtest::CheckCommandsRan(app, frame.m_commands, {ID_KEYS_COLOUR}, "the click ");
             });
         },
         {alt, {"E", 'E'}, {"C", 'C'}}, ID_KEYS_EDIT_COPY},
    };
    for (int nRun = 1; nRun <= 2; ++nRun) {
        for (const Round& round : rounds) {
            script.Prefix(std::string(round.mouse) + ", then " + script.NamesOf(round.keys) + " (run " +
                          std::to_string(nRun) + "): ");
            round.useMouse();
            script.TypePaced(round.keys, 250);
            const UINT nCommand = round.nCommand;
            script.Expect("the keys' command", [&, nCommand] {
                trovtest::CheckCommandsRan(app, frame.m_commands, {nCommand}, "the keys ");
                if (nCommand == ID_KEYS_COLOUR)
                    app.Check(colour() != COLORREF(-1) && colour() != COLORREF(-2), "the button took no cell's colour");
            });
            script.Expect("no popup open", [&] { app.Check(!popupOpen(), "a popup is still open"); });
            script.Expect("the focus on the frame", [&] {
                app.Check(::GetFocus() == frame.m_hWnd, "the focus is not on the frame");
            });
        }
    }

    trovtest::RunScriptThenClose(app, script, frame);
}

// The keys in an edit box clicked, then a click on a button of the
// floating toolbar: its frame takes the keys and remembers where they came
// from.  The user sizes the toolbar by its frame's left edge, in the
// system's own size loop, and the program hides or disables the edit box,
// or disables the panel it lies in, meanwhile.  When the size ends the
// keys go to the program's frame, not to a window that can take none, and
// the menu bar's keys run their command once.  Each way twice.
TEST(ToolbarKeysAfterMouseLoopTest, KeysFromAWindowGoneWhileAFloatingToolbarWasSizedGoToTheFrame)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    trovtest::CScriptedApp app("Floating toolbar keys from a window gone");
    CMenuBarKeysFrame frame;
    ASSERT_TRUE(ShowMenuBarKeysFrame(frame, "Floating toolbar keys from a window gone", true));
    // The edit box lies in a panel of the frame, which the program can
    // disable with everything in it.
    const HWND hPanel = MakePanel(frame, CRect(180, 80, 340, 144));
    ASSERT_NE(nullptr, hPanel);
    const HWND hEdit = MakeEditBox(hPanel, CRect(20, 20, 140, 44));
    ASSERT_NE(nullptr, hEdit);
    auto* pNew = new CZUDPToolbarButton(ID_KEYS_FILE_NEW, -1, "New", FALSE, TRUE);
    pNew->showText = TRUE;
    if (frame.m_wndToolBar.InsertButton(pNew) < 0) {
        delete pNew;
        FAIL() << "the toolbar took no New button";
    }
    ASSERT_TRUE(frame.m_wndToolBar.FloatBar(CRect(300, 520, 500, 580)));
    trovtest::PumpPending();
    CZUDPMiniFrameWnd* pFloating = frame.m_wndToolBar.GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, pFloating);
    const HWND hFloating = pFloating->GetSafeHwnd();
    ShowWithTheKeys(frame);

    trovtest::CSystemInputScript script(app);
    using Wait = trovtest::CSystemInputScript::Wait;
    // A step inside the system's size loop, which has no idle pass.
    auto inTheSizeLoop = [&script, &app](const std::string& what, std::function<void()> run) {
        script.Row(what, [&app, run] {
            run();
            app.NextWhen("nothing", [] { return true; });
        });
    };
    const std::function<CPoint()> editBox = [hEdit] {
        CRect rect;
        if (!::IsWindowVisible(hEdit) || !::IsWindowEnabled(hEdit) || !::IsWindowEnabled(::GetParent(hEdit)) ||
            !::GetWindowRect(hEdit, &rect))
            return CPoint(-1, -1);
        return rect.CenterPoint();
    };
    // The floating toolbar's New button.
    const std::function<CPoint()> newButton = [&frame] {
        CZUDPToolBar& bar = frame.m_wndToolBar;
        const int i = bar.FindCommandIndex(ID_KEYS_FILE_NEW);
        CZUDPToolbarButton* pButton = i >= 0 ? bar.GetButtonAt(i) : nullptr;
        if (pButton == nullptr || !bar.IsWindowVisible())
            return CPoint(-1, -1);
        CRect rect = pButton->Rect();
        bar.ClientToScreen(&rect);
        return rect.CenterPoint();
    };
    // The middle of the floating frame's left edge, where a press sizes it.
    const std::function<CPoint()> leftEdge = [hFloating] {
        auto* pFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, CWnd::FromHandlePermanent(hFloating));
        if (pFrame == nullptr || !pFrame->IsWindowVisible())
            return CPoint(-1, -1);
        CRect rectWindow, margins;
        pFrame->GetWindowRect(&rectWindow);
        pFrame->GetBorderMargins(margins);
        const CPoint pt(rectWindow.left + margins.left / 2, rectWindow.CenterPoint().y);
        return pFrame->HitTestNonClient(pt, FALSE) == HTLEFT ? pt : CPoint(-1, -1);
    };
    struct Way {
        const char* name;
        std::function<void(BOOL)> gone;  // FALSE: the edit box goes, TRUE: it comes back
    };
    const Way ways[] = {
        {"hidden", [hEdit](BOOL bBack) { ::ShowWindow(hEdit, bBack ? SW_SHOWNA : SW_HIDE); }},
        {"disabled", [hEdit](BOOL bBack) { ::EnableWindow(hEdit, bBack); }},
        {"disabled with its panel", [hPanel](BOOL bBack) { ::EnableWindow(hPanel, bBack); }},
    };
    int nSizes = 0;
    for (int nRun = 1; nRun <= 2; ++nRun) {
        for (const Way& way : ways) {
            script.Prefix(std::string("the edit box ") + way.name + " while the floating toolbar was sized (run " +
                          std::to_string(nRun) + "): ");
            script.ClickOn("the edit box", editBox);
            script.Expect("the keys in the edit box",
                          [&app, hEdit] { app.Check(::GetFocus() == hEdit, "the keys are not in the edit box"); });
            script.ClickOn("the floating toolbar's New button", newButton);
            ExpectRanOnce(script, frame, ID_KEYS_FILE_NEW);
            script.Expect("the keys on the floating frame", [&app, hFloating] {
                app.Check(::GetFocus() == hFloating, "the floating toolbar's frame did not take the keys");
            });
            script.MoveOnto("the floating frame's left edge", leftEdge);
            script.Press("the floating frame's left edge", PrimaryMouseButton(), Wait::kTaken);
            inTheSizeLoop("the system's size loop", [&app, hFloating] {
                app.Check(::GetCapture() == hFloating, "the press started no size loop of the floating frame");
            });
            const auto gone = way.gone;
            inTheSizeLoop(std::string("the edit box ") + way.name + " by the program", [gone] { gone(FALSE); });
            // Outwards and back in turn, so that the toolbar keeps its place.
            const int dx = (nSizes++ % 2 == 0) ? -30 : 30;
            script.MoveTo("the edge's new place", [dx] {
                POINT pt = {};
                ::GetCursorPos(&pt);
                return CPoint(pt.x + dx, pt.y);
            }, Wait::kTaken);
            script.Release("the floating frame's edge");
            script.MoveTo("a place off the program", OffTheProgram);
            script.Expect("the keys on the frame", [&app, &frame, hEdit, hFloating] {
                const HWND hFocus = ::GetFocus();
                app.Check(hFocus != hEdit, "the keys went back to the edit box the program took away");
                app.Check(hFocus != hFloating, "the floating toolbar's frame kept the keys");
                app.Check(hFocus == frame.GetSafeHwnd(), "the keys are not on the frame");
            });
            ExpectMenuKeysRunOnce(script, frame, {{"Alt", VK_MENU}, {"E", 'E'}, {"C", 'C'}}, ID_KEYS_EDIT_COPY);
            script.Row("the edit box back", [gone] { gone(TRUE); });
        }
    }

    trovtest::RunScriptThenClose(app, script, frame);  // the edit box and the floating frame go with the frame
}

// The keys in an edit box clicked, then Alt: the menu bar takes them and
// remembers where they came from.  The program hides or disables the edit
// box meanwhile; Escape gives the keys to the frame, not to a window that
// can take none, and the menu bar's keys run their command once.  Each way
// twice.
TEST(MenuBarKeysAfterMouseLoopTest, EscapeGivesTheFrameTheKeysOfAWindowGoneWhileTheMenuBarHadThem)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    trovtest::CScriptedApp app("Menu bar keys from a window gone");
    CMenuBarKeysFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Menu bar keys from a window gone", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                             CRect(60, 60, 560, 460)));
    ASSERT_TRUE(frame.Build());
    frame.ShowWindow(SW_SHOW);
    frame.RecalcLayout();
    const HWND hEdit = MakeEditBox(frame);
    ASSERT_NE(nullptr, hEdit);
    ShowWithTheKeys(frame);

    trovtest::CSystemInputScript script(app);
    struct Way {
        const char* name;
        std::function<void(BOOL)> gone;  // FALSE: the edit box goes, TRUE: it comes back
    };
    const Way ways[] = {
        {"hidden", [hEdit](BOOL bBack) { ::ShowWindow(hEdit, bBack ? SW_SHOWNA : SW_HIDE); }},
        {"disabled", [hEdit](BOOL bBack) { ::EnableWindow(hEdit, bBack); }},
    };
    for (int nRun = 1; nRun <= 2; ++nRun) {
        for (const Way& way : ways) {
            script.Prefix(std::string("the edit box ") + way.name + " while the menu bar had the keys (run " +
                          std::to_string(nRun) + "): ");
            script.MoveOnto("the edit box", [hEdit] {
                CRect rect;
                if (!::IsWindowVisible(hEdit) || !::IsWindowEnabled(hEdit) || !::GetWindowRect(hEdit, &rect))
                    return CPoint(-1, -1);
                return rect.CenterPoint();
            });
            script.Click("the edit box");
            script.MoveTo("a place off the program", OffTheProgram);
            script.Expect("the keys in the edit box",
                          [&app, hEdit] { app.Check(::GetFocus() == hEdit, "the keys are not in the edit box"); });
            script.TypePaced({{"Alt", VK_MENU}}, 250);
            script.Expect("the keys in the menu bar", [&app, &frame] {
                app.Check(::GetFocus() == frame.m_wndMenuBar.GetSafeHwnd(), "the menu bar did not take the keys");
            });
            const auto gone = way.gone;
            script.Row(std::string("the edit box ") + way.name + " by the program", [gone] { gone(FALSE); });
            script.TypePaced({{"Escape", VK_ESCAPE}}, 250);
            script.Expect("the keys on the frame", [&app, &frame, hEdit] {
                const HWND hFocus = ::GetFocus();
                app.Check(hFocus != hEdit, "the keys went back to the edit box the program took away");
                app.Check(hFocus != frame.m_wndMenuBar.GetSafeHwnd(), "the menu bar kept the keys");
                app.Check(hFocus == frame.GetSafeHwnd(), "the keys are not on the frame");
            });
            ExpectMenuKeysRunOnce(script, frame, {{"Alt", VK_MENU}, {"E", 'E'}, {"C", 'C'}}, ID_KEYS_EDIT_COPY);
            script.Row("the edit box back", [gone] { gone(TRUE); });
        }
    }

    trovtest::RunScriptThenClose(app, script, frame);  // the edit box goes with the frame
}

// A toolbar's menu-only button, which carries a command of its own, is
// one part that opens its menu: a click at its middle and a click on its
// arrow open the menu, run nothing, and an item chosen in it runs once.
// A split menu button beside it (a command and an arrow, drawn with a
// divider between them) runs its command by a click at its middle and
// opens its menu by a click on its arrow.  Each twice, with the system's
// own mouse.
TEST(ToolbarMenuButtonMouseLoopTest, AMenuOnlyButtonOpensItsMenuWhereverItIsClickedAndASplitOneRunsItsCommand)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    trovtest::CScriptedApp app("Toolbar menu buttons clicked");
    CMenuBarKeysFrame frame;
    ASSERT_TRUE(ShowMenuBarKeysFrame(frame, "Toolbar menu buttons clicked", true));
    CZUDPToolBar& bar = frame.m_wndToolBar;
    // A menu-only button with a command (New) over First and Second, and a
    // split button with a command (Open) over the recent files.
    auto addMenuButton = [&bar](UINT nCommand, UINT nFirst, UINT nSecond, const char* text, BOOL bMenuOnly) {
        HMENU hMenu = ::CreatePopupMenu();
        ::AppendMenuA(hMenu, MF_STRING, nFirst, "&First");
        ::AppendMenuA(hMenu, MF_STRING, nSecond, "&Second");
        auto* pButton = new CZUDPToolbarMenuButton(nCommand, hMenu, -1, text);
        ::DestroyMenu(hMenu);
        pButton->showText = TRUE;
        pButton->showMenuArrow = TRUE;
        pButton->menuOnly = bMenuOnly;
        if (bar.InsertButton(pButton) < 0) {
            delete pButton;
            return -1;
        }
        return bar.GetCount() - 1;
    };
    const int iMenuOnly = addMenuButton(ID_KEYS_FILE_NEW, ID_KEYS_TOOL_FIRST, ID_KEYS_TOOL_SECOND, "New", TRUE);
    const int iSplit = addMenuButton(ID_KEYS_FILE_OPEN, ID_KEYS_RECENT_FIRST, ID_KEYS_RECENT_SECOND, "Open", FALSE);
    ASSERT_GE(iMenuOnly, 0);
    ASSERT_GE(iSplit, 0);
    bar.RecalcLayoutNow();
    frame.RecalcLayout();
    trovtest::PumpPending();

    trovtest::CSystemInputScript script(app);
    auto point = [&bar](int iButton, bool bArrow) -> std::function<CPoint()> {
        return [&bar, iButton, bArrow] { return ToolButtonPoint(bar, iButton, bArrow); };
    };
    auto item = [](int nItem) -> std::function<CPoint()> { return [nItem] { return OpenMenuItemScreenPoint(nItem); }; };
    auto openButton = [&bar]() -> CZUDPToolbarMenuButton* { return bar.FindOpenMenuButton(); };
    auto expectMenuOf = [&](const std::string& what, int iButton) {
        script.Expect(what + "'s menu open, nothing ran", [&, what, iButton] {
            CZUDPToolbarMenuButton* pOpen = openButton();
            app.Check(pOpen != nullptr && pOpen == bar.GetButtonAt(iButton) && IsLiveWindow(pOpen->openPopup),
                      what + "'s menu did not open");
            trovtest::CheckCommandsRan(app, frame.m_commands, {}, "the click ");
        });
    };
    auto expectRan = [&](const std::string& what, std::vector<UINT> expected) {
        script.Expect(what, [&, expected] {
            trovtest::CheckCommandsRan(app, frame.m_commands, expected, "the click ");
            app.Check(openButton() == nullptr && !IsLiveWindow(g_activePopupMenu), "a menu is still open");
        });
    };
    script.PressesOfTheirOwn(true);
    for (int nRun = 1; nRun <= 2; ++nRun) {
        const std::string run = " (run " + std::to_string(nRun) + "): ";
        script.Prefix("the menu-only button clicked at its middle" + run);
        script.ClickOn("New's middle", point(iMenuOnly, false));
        expectMenuOf("New", iMenuOnly);
        script.ClickOn("the menu's second item", item(1));
        expectRan("the item ran once", {ID_KEYS_TOOL_SECOND});

        script.Prefix("the menu-only button clicked on its arrow" + run);
        script.ClickOn("New's arrow", point(iMenuOnly, true));
        expectMenuOf("New", iMenuOnly);
        script.Type("Escape", VK_ESCAPE);
        expectRan("Escape closed the menu", {});

        script.Prefix("the split button clicked at its middle" + run);
        script.ClickOn("Open's middle", point(iSplit, false));
        expectRan("Open ran once", {ID_KEYS_FILE_OPEN});

        script.Prefix("the split button clicked on its arrow" + run);
        script.ClickOn("Open's arrow", point(iSplit, true));
        expectMenuOf("Open", iSplit);
        script.ClickOn("the menu's first item", item(0));
        expectRan("the item ran once", {ID_KEYS_RECENT_FIRST});
    }

    trovtest::RunScriptThenClose(app, script, frame);
}

// A split menu button (a command and an arrow) activated by the keys opens
// its menu and runs nothing, wherever the system's mouse rests meanwhile:
// on the button's arrow, on its middle (where a click runs its command) or
// off the program.  The keys: the toolbar button's access key (Alt and its
// letter), and a copy of it on the menu bar, in the menu bar's keyboard
// mode: F10 and its letter, then Enter and Down on it as the selected
// title.  Each twice.
TEST(ToolbarMenuButtonMouseLoopTest, ASplitButtonActivatedByTheKeysOpensItsMenuWhereverTheMouseRests)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    trovtest::CScriptedApp app("Split button by the keys");
    CMenuBarKeysFrame frame;
    ASSERT_TRUE(ShowMenuBarKeysFrame(frame, "Split button by the keys", true));
    // "&Open" (the command Open, the recent files in its menu) on the
    // toolbar, and "&Recent" (the same) on the menu bar after Tools, as the
    // user drags a toolbar's button there in customization.
    auto splitButton = [](const char* text) {
        HMENU hMenu = ::CreatePopupMenu();
        ::AppendMenuA(hMenu, MF_STRING, ID_KEYS_RECENT_FIRST, "&First file");
        ::AppendMenuA(hMenu, MF_STRING, ID_KEYS_RECENT_SECOND, "&Second file");
        auto* pButton = new CZUDPToolbarMenuButton(ID_KEYS_FILE_OPEN, hMenu, -1, text);
        ::DestroyMenu(hMenu);
        pButton->showText = TRUE;
        pButton->showMenuArrow = TRUE;
        return pButton;
    };
    CZUDPToolBar& bar = frame.m_wndToolBar;
    CZUDPMenuBar& menuBar = frame.m_wndMenuBar;
    const int iOnToolbar = bar.InsertButton(splitButton("&Open"));
    const int iOnMenuBar = menuBar.InsertButton(splitButton("&Recent"));
    ASSERT_GE(iOnToolbar, 0);
    ASSERT_EQ(3, iOnMenuBar);
    bar.RecalcLayoutNow();
    menuBar.UpdateLayout();
    frame.RecalcLayout();
    trovtest::PumpPending();

    trovtest::CSystemInputScript script(app);
    struct Rest {
        const char* where;
        std::function<CPoint()> point;
    };
    auto onButton = [](CZUDPToolBar& onBar, int iButton, bool bArrow) -> std::function<CPoint()> {
        return [&onBar, iButton, bArrow] { return ToolButtonPoint(onBar, iButton, bArrow); };
    };
    const std::vector<Rest> rests = {
        {"on the toolbar button's arrow", onButton(bar, iOnToolbar, true)},
        {"on the toolbar button's middle", onButton(bar, iOnToolbar, false)},
        {"on the menu bar button's arrow", onButton(menuBar, iOnMenuBar, true)},
        {"on the menu bar button's middle", onButton(menuBar, iOnMenuBar, false)},
        {"off the program", OffTheProgram},
    };
    using Key = std::pair<const char*, UINT>;
    const Key f10{"F10", VK_F10}, enter{"Enter", VK_RETURN}, down{"Down", VK_DOWN}, escape{"Escape", VK_ESCAPE};
    // (Each key as soon as the one before was taken in: where the mouse
    // rests is what counts here, not the pace.)
    auto typeKeys = [&script](const std::vector<Key>& keys) {
        for (const Key& key : keys)
            script.Type(key.first, key.second);
    };
    auto expectMenuOf = [&](const std::string& what, CZUDPToolBar& onBar, int iButton) {
        script.Expect(what + "'s menu open, nothing ran", [&, what, iButton] {
            CZUDPToolbarMenuButton* pOpen = onBar.FindOpenMenuButton();
            app.Check(pOpen != nullptr && pOpen == onBar.GetButtonAt(iButton) && IsLiveWindow(pOpen->openPopup),
                      what + "'s menu did not open");
            trovtest::CheckCommandsRan(app, frame.m_commands, {}, "the keys ");
        });
    };
    auto expectNoneOpen = [&] {
        script.Expect("no menu open, nothing ran", [&] {
            app.Check(bar.FindOpenMenuButton() == nullptr && menuBar.FindOpenMenuButton() == nullptr &&
                          !IsLiveWindow(g_activePopupMenu),
                      "a menu is still open");
            trovtest::CheckCommandsRan(app, frame.m_commands, {}, "Escape ");
        });
    };
    for (int nRun = 1; nRun <= 2; ++nRun) {
        for (const Rest& rest : rests) {
            const std::string run = " (run " + std::to_string(nRun) + "): ";
            const std::string resting = std::string(", the mouse resting ") + rest.where + run;
            script.Prefix(std::string("the mouse resting ") + rest.where + run);
            script.MoveOnto("the place", rest.point);
            script.Prefix("Alt+O" + resting);
            script.Chord("Alt+O", VK_MENU, 'O');
            expectMenuOf("the toolbar's Open", bar, iOnToolbar);
            typeKeys({escape, escape});
            expectNoneOpen();
            // The menu bar's keys: F10 and the letter open Recent; Escape
            // closes its menu and leaves Recent the selected title, on
            // which Enter, and then Down, open it again.
            script.Prefix("F10, R" + resting);
            typeKeys({f10, {"R", 'R'}});
            expectMenuOf("the menu bar's Recent", menuBar, iOnMenuBar);
            script.Prefix("Escape, Enter" + resting);
            typeKeys({escape, enter});
            expectMenuOf("the menu bar's Recent", menuBar, iOnMenuBar);
            script.Prefix("Escape, Down" + resting);
            typeKeys({escape, down});
            expectMenuOf("the menu bar's Recent", menuBar, iOnMenuBar);
            typeKeys({escape, escape});
            expectNoneOpen();
        }
    }

    trovtest::RunScriptThenClose(app, script, frame);
}

// A menu button in a panel of the frame, clicked with the mouse: it takes
// the keys and its menu opens, tracked by the system or as the library's
// popup.  While the menu is open the program (a step on its timer, inside
// the menu's loop) hides the button, disables it, or disables the panel
// it lies in, or disables it and gives the keys to an edit box of its
// own; the menu is closed by Escape or by a choice (Down, Enter).  Then the
// keys are on the frame, not on a button that can take none nor nowhere
// (or in the edit box the program gave them to), and the menu bar's keys
// run their command once.  Each way twice.
TEST(MenuButtonKeysAfterMouseLoopTest, KeysOfAMenuButtonGoneWhileItsMenuWasOpenGoToTheFrame)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    CZUDPContextMenuManager contextMenus;
    trovtest::CScriptedApp app("Menu button keys from a button gone");
    CMenuBarKeysFrame frame;
    ASSERT_TRUE(ShowMenuBarKeysFrame(frame, "Menu button keys from a button gone"));
    const HWND hPanel = MakePanel(frame, CRect(180, 80, 380, 160));
    ASSERT_NE(nullptr, hPanel);
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, ID_KEYS_TOOL_FIRST, "&First");
    ::AppendMenuA(hMenu, MF_STRING, ID_KEYS_TOOL_SECOND, "&Second");
    CZUDPMenuButton button;
    ASSERT_TRUE(button.Create("Tools", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(20, 20, 140, 50),
                              CWnd::FromHandle(hPanel), 0x7301));
    button.m_hMenu = hMenu;
    const HWND hButton = button.GetSafeHwnd();
    const HWND hEdit = MakeEditBox(frame.GetSafeHwnd(), CRect(180, 200, 300, 224));
    ASSERT_NE(nullptr, hEdit);
    ShowWithTheKeys(frame);

    trovtest::CSystemInputScript script(app);
    using Wait = trovtest::CSystemInputScript::Wait;
    const std::function<CPoint()> buttonPoint = [hButton, hPanel] {
        CRect rect;
        if (!::IsWindowVisible(hButton) || !::IsWindowEnabled(hButton) || !::IsWindowEnabled(hPanel) ||
            !::GetWindowRect(hButton, &rect))
            return CPoint(-1, -1);
        return rect.CenterPoint();
    };
    struct Way {
        const char* name;
        std::function<void(BOOL)> gone;  // FALSE: the button goes, TRUE: it comes back
        HWND hKeys;                      // where the keys are after the menu: the frame when null
    };
    const Way ways[] = {
        {"hidden", [hButton](BOOL bBack) { ::ShowWindow(hButton, bBack ? SW_SHOWNA : SW_HIDE); }, nullptr},
        {"disabled", [hButton](BOOL bBack) { ::EnableWindow(hButton, bBack); }, nullptr},
        {"disabled with its panel", [hPanel](BOOL bBack) { ::EnableWindow(hPanel, bBack); }, nullptr},
        {"disabled, the keys given to an edit box,",
         [hButton, hEdit](BOOL bBack) {
             ::EnableWindow(hButton, bBack);
             if (!bBack)
                 ::SetFocus(hEdit);
         },
         hEdit},
    };
    struct Close {
        const char* name;
        std::vector<UINT> keys;
    };
    const Close closes[] = {
        {"Escape", {VK_ESCAPE}},
        {"a choice", {VK_DOWN, VK_RETURN}},
    };
    for (int nRun = 1; nRun <= 2; ++nRun) {
        for (BOOL bSystemPopup : {TRUE, FALSE}) {
            for (const Way& way : ways) {
                for (const Close& close : closes) {
                    const std::string popup = bSystemPopup ? "the system's menu" : "the library's popup";
                    script.Prefix(std::string("the button ") + way.name + " while " + popup + " was open, closed by " +
                                  close.name + " (run " + std::to_string(nRun) + "): ");
                    script.Row("the menu tracked as " + popup,
                               [&button, bSystemPopup] { button.m_bSystemPopup = bSystemPopup; });
                    script.MoveOnto("the menu button", buttonPoint);
                    // The press opens the menu in a loop of its own, which
                    // has no idle pass of the program's.
                    script.Press("the menu button", PrimaryMouseButton(), Wait::kTaken);
                    script.Row("the menu open", [&app, &button] {
                        app.NextWhen("the menu open", [&button] { return button.IsMenuOpen() != FALSE; });
                    });
                    script.Release("the menu button", PrimaryMouseButton(), Wait::kTaken);
                    const auto gone = way.gone;
                    script.Row(std::string("the button ") + way.name + " by the program", [&app, &button, gone] {
                        app.Check(button.IsMenuOpen() != FALSE, "the menu closed before the program took the button");
                        gone(FALSE);
                        app.NextWhen("nothing", [] { return true; });
                    });
                    for (size_t i = 0; i + 1 < close.keys.size(); ++i)
                        script.Chord(std::string("a key in the menu"), 0, close.keys[i], Wait::kTaken);
                    script.Chord(close.name, 0, close.keys.back(), Wait::kTaken);
                    script.Row("the menu closed", [&app, &button] {
                        app.NextWhen("the menu closed", [&button] { return button.IsMenuOpen() == FALSE; });
                    });
                    script.MoveTo("a place off the program", OffTheProgram);
                    const HWND hKeys = way.hKeys != nullptr ? way.hKeys : frame.GetSafeHwnd();
                    const std::string where = way.hKeys != nullptr ? "the edit box" : "the frame";
                    script.Expect("the keys on " + where, [&app, hButton, hPanel, hKeys, where] {
                        const HWND hFocus = ::GetFocus();
                        app.Check(hFocus != hButton, "the keys went back to the button the program took away");
                        app.Check(hFocus != nullptr, "the keys are nowhere");
                        app.Check(hFocus != hPanel, "the keys are on the button's panel");
                        app.Check(hFocus == hKeys, "the keys are not on " + where);
                    });
                    ExpectMenuKeysRunOnce(script, frame, {{"Alt", VK_MENU}, {"E", 'E'}, {"C", 'C'}},
                                          ID_KEYS_EDIT_COPY);
                    script.Row("the button back", [gone] { gone(TRUE); });
                }
            }
        }
    }

    trovtest::RunScriptThenClose(app, script, frame);  // the panel, the button and the edit box go with the frame
    ::DestroyMenu(hMenu);
}

// A submenu row the cursor rests on opens its submenu after the menu show
// delay; a click on it before then opens it at once.  Closed by Escape
// before the delay is over, it stays closed: the opening the rest had
// scheduled is over once the click opened it.  The delay is longer than
// the steps from the rest to the Escape take, so that the scheduled
// opening always comes after it.  Twice.
TEST(MenuBarKeysAfterMouseLoopTest, ASubmenuClickedOpenAndClosedByEscapeStaysClosedAfterTheShowDelay)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    g_menuShowDelay = 1500;
    trovtest::CScriptedApp app("A submenu clicked open");
    CMenuBarKeysFrame frame;
    ASSERT_TRUE(ShowMenuBarKeysFrame(frame, "A submenu clicked open"));

    // The items of the menu that has the keys, by their texts.
    auto openItems = [] {
        std::string items;
        CZUDPPopupMenu* pPopup = g_activePopupMenu;
        for (int i = 0; IsLiveWindow(pPopup) && pPopup->ItemAt(i) != nullptr; ++i) {
            CString text = pPopup->ItemAt(i)->text;
            text.Remove('&');
            items += (items.empty() ? "" : ", ") + std::string(text);
        }
        return items;
    };
    trovtest::CSystemInputScript script(app);
    auto expectOpen = [&](const std::string& what, const std::string& items) {
        script.Expect(what, [&app, openItems, what, items] {
            app.Check(openItems() == items, what + ": the open menu shows {" + openItems() + "}, not {" + items + "}");
        });
    };
    trovtest::CMenuShowDelayRows showDelay(script);
    for (int nRun = 1; nRun <= 2; ++nRun) {
        script.Prefix("run " + std::to_string(nRun) + ": ");
        script.ClickOn("File", [&frame] { return MenuBarTitlePoint(frame.m_wndMenuBar, 0); });
        expectOpen("File's menu", "New, Open, Recent");
        showDelay.RestBegins("Recent");
        script.ClickOn("Recent", [] { return OpenMenuItemScreenPoint(2); });
        expectOpen("Recent's submenu, opened by the click", "First file, Second file");
        script.Type("Escape", VK_ESCAPE);
        showDelay.StepsWithinTheDelay();
        expectOpen("Escape closed the submenu", "New, Open, Recent");
        showDelay.DelayOver();
        expectOpen("the submenu stays closed after the show delay", "New, Open, Recent");
        script.Type("Escape", VK_ESCAPE);
        script.Type("Escape", VK_ESCAPE);
        script.Expect("no menu open", [&] { app.Check(!IsLiveWindow(g_activePopupMenu), "a menu is still open"); });
        script.Expect("nothing ran", [&] {
            app.Check(frame.m_commands.empty(), "ran" + trovtest::ListedCommands(frame.m_commands));
        });
    }

    trovtest::RunScriptThenClose(app, script, frame);
}

// The customization sheet opened with the mouse from the menu bar, its
// pages' tabs clicked and the Commands page's list of categories clicked,
// then the keys: the sheet has them (the arrows move in the list clicked,
// Ctrl+Tab turns the pages, Tab goes on to the page's next control), Enter
// and Escape close it, as does a click on its Close button; once it
// closed, the frame is out of customization, has the keys again and the
// menu bar's keys run their command once.  Each round twice.
TEST(CustomizeSheetKeysAfterMouseLoopTest, TheKeysDoWhatTheySayInAndAfterTheSheetTheMouseOpened)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    trovtest::CScriptedApp app("Customization sheet keys after the mouse");
    CMenuBarKeysFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Customization sheet keys after the mouse", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                             CRect(60, 60, 660, 460)));
    ASSERT_TRUE(frame.Build());
    ShowWithTheKeys(frame);

    trovtest::CSystemInputScript script(app);
    auto click = [&](const std::string& what, std::function<CPoint()> where) {
        script.MoveOnto(what, std::move(where));
        script.Click(what);
    };
    auto sheet = [] { return IsLiveWindow(g_customizeSheet) ? g_customizeSheet : nullptr; };
    // The middle of the sheet's tab of a page, on the screen.
    auto tab = [sheet](int nPage) -> std::function<CPoint()> {
        return [sheet, nPage] {
            CTabCtrl* pTabs = sheet() != nullptr ? sheet()->GetTabControl() : nullptr;
            CRect rect;
            if (pTabs == nullptr || !TabCtrl_GetItemRect(pTabs->GetSafeHwnd(), nPage, &rect))
                return CPoint(-1, -1);
            pTabs->ClientToScreen(&rect);
            return rect.CenterPoint();
        };
    };
    auto categories = [sheet]() -> CListBox* {
        CZUDPCustomizePage* pPage = sheet() != nullptr ? sheet()->GetCommandsPage() : nullptr;
        return pPage != nullptr && IsLiveWindow(pPage->GetCategoriesList().GetSafeHwnd()) ? &pPage->GetCategoriesList()
                                                                                              : nullptr;
    };
    // The middle of an item of the Commands page's categories, on the screen.
    auto category = [categories](int nItem) -> std::function<CPoint()> {
        return [categories, nItem] {
            CListBox* pList = categories();
            CRect rect;
            if (pList == nullptr || pList->GetItemRect(nItem, &rect) == LB_ERR)
                return CPoint(-1, -1);
            pList->ClientToScreen(&rect);
            return rect.CenterPoint();
        };
    };
    auto activePage = [sheet] { return sheet() != nullptr ? sheet()->GetActiveIndex() : -1; };
    auto expectPage = [&](int nPage) {
        script.Expect("the page " + std::to_string(nPage) + " shown", [&app, activePage, nPage] {
            app.Check(activePage() == nPage, "the sheet shows the page " + std::to_string(activePage()));
        });
    };
    auto expectKeysInTheSheet = [&] {
        script.Expect("the keys in the sheet", [&app, sheet] {
            const HWND hFocus = ::GetFocus();
            app.Check(sheet() != nullptr && (hFocus == sheet()->GetSafeHwnd() || ::IsChild(sheet()->GetSafeHwnd(), hFocus)),
                      "the keys are not in the sheet");
        });
    };
    auto openSheet = [&] {
        click("Tools", [&frame] { return MenuBarTitlePoint(frame.m_wndMenuBar, 2); });
        click("Customize...", [] { return OpenMenuItemScreenPoint(0); });
        script.Expect("the sheet open", [&app, sheet] { app.Check(sheet() != nullptr, "no customization sheet opened"); });
    };
    auto selected = std::make_shared<int>(-1);

    using Key = std::pair<const char*, UINT>;
    const Key alt{"Alt", VK_MENU}, down{"Down", VK_DOWN}, enter{"Enter", VK_RETURN}, escape{"Escape", VK_ESCAPE},
        f10{"F10", VK_F10}, tabKey{"Tab", VK_TAB};
    struct Round {
        const char* mouse;              // what the mouse did
        std::function<void()> useMouse; // its rows
        std::function<void()> useKeys;  // the keys in the sheet, and what they did
        std::vector<Key> keys;          // the keys after it closed
        UINT nCommand;                  // what they run
    };
    const std::vector<Round> rounds = {
        {"the sheet opened from the menu bar, the Toolbars page's tab clicked",
         [&] {
             openSheet();
             click("the Toolbars tab", tab(1));
             expectPage(1);
         },
         [&] {
             expectKeysInTheSheet();
             script.Type("Escape", VK_ESCAPE);
         },
         {alt, {"F", 'F'}, {"N", 'N'}}, ID_KEYS_FILE_NEW},
        {"the sheet opened, the Commands page's second category clicked",
         [&] {
             openSheet();
             click("the Commands tab", tab(0));
             click("the second category", category(1));
             script.Row("the category chosen", [categories, selected] {
                 *selected = categories() != nullptr ? categories()->GetCurSel() : -1;
             });
         },
         [&] {
             expectKeysInTheSheet();
             script.Type("Down", VK_DOWN);
             script.Expect("Down moved on in the list clicked", [&app, categories, selected] {
                 const int nNow = categories() != nullptr ? categories()->GetCurSel() : -1;
                 app.Check(*selected == 1 && nNow == 2,
                           "the list's choice went from " + std::to_string(*selected) + " to " + std::to_string(nNow));
             });
             script.Type("Tab", VK_TAB);
             script.Expect("Tab went on from the list", [&app, categories] {
                 app.Check(categories() != nullptr && ::GetFocus() != categories()->GetSafeHwnd(),
                           "the keys stayed in the list");
             });
             expectKeysInTheSheet();
             script.Type("Enter", VK_RETURN);
         },
         {alt, {"E", 'E'}, {"C", 'C'}}, ID_KEYS_EDIT_COPY},
        {"the sheet opened, the Toolbars page's tab and then the Commands page's tab clicked",
         [&] {
             openSheet();
             click("the Toolbars tab", tab(1));
             click("the Commands tab", tab(0));
             expectPage(0);
         },
         [&] {
             script.Type("Ctrl+Tab", VK_TAB, true);
             expectPage(1);
             expectKeysInTheSheet();
             script.Type("Escape", VK_ESCAPE);
         },
         {f10, down, enter}, ID_KEYS_FILE_NEW},
        {"the sheet opened, the Commands page's first category clicked, the sheet closed by its Close button",
         [&] {
             openSheet();
             click("the first category", category(0));
             click("the Close button", [sheet] {
                 CWnd* pClose = sheet() != nullptr ? sheet()->GetDlgItem(IDCANCEL) : nullptr;
                 if (pClose == nullptr)
                     return CPoint(-1, -1);
                 CRect rect;
                 pClose->GetWindowRect(&rect);
                 return rect.CenterPoint();
             });
         },
         [] {}, {alt, {"E", 'E'}, {"P", 'P'}}, ID_KEYS_EDIT_PASTE},
    };
    for (int nRun = 1; nRun <= 2; ++nRun) {
        for (const Round& round : rounds) {
            std::string keys;
            for (const auto& key : round.keys)
                keys += (keys.empty() ? "" : ", ") + std::string(key.first);
            script.Prefix(std::string(round.mouse) + ", then the keys, " + keys + " (run " + std::to_string(nRun) +
                          "): ");
            round.useMouse();
            script.MoveTo("a place off the program", OffTheProgram);
            round.useKeys();
            script.Expect("the sheet closed, customization over", [&app, &frame, sheet] {
                app.Check(sheet() == nullptr, "the sheet is still open");
                app.Check(!g_customizeMode, "the library is still in customization mode");
                app.Check(frame.IsWindowEnabled() && frame.m_wndMenuBar.IsWindowEnabled(), "the frame is disabled");
            });
            for (const auto& key : round.keys)
                script.TypePaced(key.first, key.second, 250);
            ExpectRanOnce(script, frame, round.nCommand);
            script.Expect("no menu open", [&] { app.Check(!IsLiveWindow(g_activePopupMenu), "a menu is still open"); });
            script.Expect("the focus on the frame", [&] {
                app.Check(::GetFocus() == frame.m_hWnd, "the focus is not on the frame");
            });
        }
    }

    // (A sheet left open goes with the frame that owns it.)
    trovtest::RunScriptThenClose(app, script, frame);
}

namespace {

// A page of a tab window: an edit box that keeps what is typed into it;
// closed, it leaves its tab window (which then shows another page).
class CTabPageEdit : public CEdit {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CLOSE) {
            trovtest::TakeTabOutOfItsTabWindow(*this);
            ShowWindow(SW_HIDE);
            return 0;
        }
        return CEdit::WindowProc(message, wParam, lParam);
    }
};

} // namespace

// A tab window that fills the frame, more tabs than its row shows, with
// its scroll buttons: a tab clicked, the row scrolled by its buttons (to
// its end, where the button clicked is disabled), each with the system's
// own mouse; then the keys: a letter reaches the page shown,
// Ctrl+Page Down and Ctrl+Page Up turn the pages (the page turned to has
// the keys), and the menu bar's keys run their command once and leave the
// keys with the page.  Each round twice.
TEST(TabWindowKeysAfterMouseLoopTest, TheKeysDoWhatTheySayAfterTheMouseUsedTheTabs)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    trovtest::CScriptedApp app("Tab window keys after the mouse");
    CMenuBarKeysFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Tab window keys after the mouse", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                             CRect(60, 60, 560, 400)));
    ASSERT_TRUE(frame.Build());
    CZUDPTabWnd tabs;
    ASSERT_TRUE(tabs.CreateWithStyle(CZUDPTabWnd::TabStyle3DScrolled, CRect(0, 0, 100, 100), &frame,
                                     AFX_IDW_PANE_FIRST, TabLocationBottom));
    constexpr int kPages = 14;
    std::vector<std::unique_ptr<CTabPageEdit>> pages;
    for (int i = 0; i < kPages; ++i) {
        auto page = std::make_unique<CTabPageEdit>();
        ASSERT_TRUE(page->Create(WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 10, 10), &tabs, UINT(200 + i)));
        ASSERT_GE(tabs.AppendTab(page.get(), ("Page number " + std::to_string(i + 1)).c_str(), -1, FALSE), 0);
        pages.push_back(std::move(page));
    }
    frame.RecalcLayout();
    ShowWithTheKeys(frame, tabs.GetActiveTabWindow());

    trovtest::CSystemInputScript script(app);
    auto click = [&](const std::string& what, std::function<CPoint()> where) {
        script.MoveOnto(what, std::move(where));
        script.Click(what);
    };
    auto onScreen = [](CWnd& wnd, CRect rect) {
        if (rect.IsRectEmpty() || !IsLiveWindow(&wnd) || !wnd.IsWindowVisible())
            return CPoint(-1, -1);
        wnd.ClientToScreen(&rect);
        return rect.CenterPoint();
    };
    // The middle of the tab a number of places after the first shown one.
    auto shownTab = [&tabs, onScreen](int nAfterFirst) -> std::function<CPoint()> {
        return [&tabs, onScreen, nAfterFirst] {
            int nSeen = 0;
            for (int i = 0; i < tabs.GetTabCount(); ++i) {
                CRect rect;
                if (!tabs.GetTabRectAt(i, rect) || rect.IsRectEmpty())
                    continue;
                CRect client;
                tabs.GetClientRect(&client);
                if (rect.left < client.left || rect.right > client.right)
                    continue;
                if (nSeen++ == nAfterFirst)
                    return onScreen(tabs, rect);
            }
            return CPoint(-1, -1);
        };
    };
    auto button = [&tabs](CZUDTabButton& (CZUDPTabWnd::*pfnButton)()) -> std::function<CPoint()> {
        return [&tabs, pfnButton] {
            CZUDTabButton& btn = (tabs.*pfnButton)();
            if (!IsLiveWindow(&btn) || !btn.IsWindowVisible() || !btn.IsWindowEnabled())
                return CPoint(-1, -1);
            CRect rect;
            btn.GetWindowRect(&rect);
            return rect.CenterPoint();
        };
    };
    auto activePage = [&tabs]() -> HWND {
        CWnd* pWnd = tabs.GetActiveTabWindow();
        return pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    };
    auto pageName = [&tabs](HWND hWnd) {
        const int iTab = hWnd != nullptr ? tabs.FindTabByWindow(hWnd) : -1;
        CString label;
        if (iTab >= 0)
            tabs.GetTabLabelText(iTab, label);
        if (iTab >= 0)
            return "the page \"" + std::string(label) + "\"";
        if (hWnd == nullptr)
            return std::string("no window");
        return std::string(DYNAMIC_DOWNCAST(CZUDTabButton, CWnd::FromHandlePermanent(hWnd)) != nullptr
                               ? "a button of the tab row"
                               : "another window");
    };
    auto activeAtStart = std::make_shared<HWND>(nullptr);
    auto expectKeysInThePage = [&](const std::string& what) {
        script.Expect(what, [&app, &tabs, activePage, pageName] {
            app.Check(activePage() != nullptr && ::GetFocus() == activePage(),
                      "the keys are in " + pageName(::GetFocus()) + ", not in " + pageName(activePage()));
            (void)tabs;
        });
    };

    auto offsetBefore = std::make_shared<int>(-1);
    auto rememberOffset = [&] { script.Row("the row's place", [&tabs, offsetBefore] { *offsetBefore = tabs.GetScrollOffset(); }); };
    auto expectScrolled = [&](bool bRight) {
        script.Expect("the row scrolled", [&app, &tabs, offsetBefore, bRight] {
            const int nNow = tabs.GetScrollOffset();
            app.Check(bRight ? nNow > *offsetBefore : nNow < *offsetBefore && nNow == 0,
                      "the row's place went from " + std::to_string(*offsetBefore) + " to " + std::to_string(nNow));
        });
    };
    struct Round {
        const char* mouse;
        std::function<void()> useMouse;
    };
    const std::vector<Round> rounds = {
        {"the second tab shown clicked", [&] { click("the second tab shown", shownTab(1)); }},
        {"the row scrolled by its right button",
         [&] {
             rememberOffset();
             click("the scroll-right button", button(&CZUDPTabWnd::GetScrollRightButton));
             expectScrolled(true);
         }},
        // Held until the row is back at its start: the buttons repeat every
        // 50 ms while down.
        {"the row scrolled back to its start by its left button, held",
         [&] {
             rememberOffset();
             script.MoveOnto("the scroll-left button", button(&CZUDPTabWnd::GetScrollLeftButton));
             script.HoldUntil("the scroll-left button", "the row at its start",
                              [&tabs] { return tabs.GetScrollOffset() == 0; });
             expectScrolled(false);
         }},
        {"the first tab shown clicked", [&] { click("the first tab shown", shownTab(0)); }},
    };
    for (int nRun = 1; nRun <= 2; ++nRun) {
        for (const Round& round : rounds) {
            script.Prefix(std::string(round.mouse) + " (run " + std::to_string(nRun) + "): ");
            round.useMouse();
            script.MoveTo("a place off the program", OffTheProgram);
            expectKeysInThePage("the keys in the page shown");
            script.Row("the page's text emptied", [activePage, activeAtStart] {
                *activeAtStart = activePage();
                if (*activeAtStart != nullptr)
                    ::SetWindowTextA(*activeAtStart, "");
            });
            script.TypePaced("X", 'X', 250);
            script.Expect("the letter in the page", [&app, activeAtStart, pageName] {
                char text[32] = "";
                if (*activeAtStart != nullptr)
                    ::GetWindowTextA(*activeAtStart, text, sizeof text);
                app.Check(std::string(text) == "x", pageName(*activeAtStart) + " reads \"" + text + "\", not \"x\"");
            });
            script.TypePaced("Ctrl+Page Down", VK_NEXT, 250, VK_CONTROL);
            script.Expect("the next page shown", [&app, &tabs, activeAtStart, activePage, pageName] {
                const int iBefore = tabs.FindTabByWindow(*activeAtStart);
                const int iNow = tabs.FindTabByWindow(activePage());
                app.Check(iBefore >= 0 && iNow == (iBefore + 1) % tabs.GetTabCount(),
                          "Ctrl+Page Down went from " + pageName(*activeAtStart) + " to " + pageName(activePage()));
            });
            expectKeysInThePage("the keys in the page Ctrl+Page Down showed");
            script.TypePaced("Ctrl+Page Up", VK_PRIOR, 250, VK_CONTROL);
            script.Expect("the page before shown again", [&app, activeAtStart, activePage, pageName] {
                app.Check(activePage() == *activeAtStart, "Ctrl+Page Up went to " + pageName(activePage()) + ", not back to " +
                                                               pageName(*activeAtStart));
            });
            ExpectMenuKeysRunOnce(script, frame, {{"Alt", VK_MENU}, {"F", 'F'}, {"N", 'N'}}, ID_KEYS_FILE_NEW);
            expectKeysInThePage("the keys back in the page");
        }
    }

    trovtest::RunScriptThenClose(app, script, frame);
}

// A tab window with a close button in its row and its scroll-right button
// listing the tabs: the page shown clicked, the close button clicked (the
// page shown closes), the
// list opened and closed by Escape, and opened and a page chosen with the
// keys, each with the system's own mouse.  The row's buttons keep no keys:
// a letter reaches the page shown, and the menu bar's keys run their
// command once and leave the keys with the page.  Each round twice.
TEST(TabWindowKeysAfterMouseLoopTest, TheKeysDoWhatTheySayAfterTheMouseClosedAPageOrUsedTheTabList)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    CZUDPContextMenuManager contextMenus;
    trovtest::CScriptedApp app("Tab window close and list keys after the mouse");
    CMenuBarKeysFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Tab window close and list keys after the mouse",
                             WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(60, 60, 560, 400)));
    ASSERT_TRUE(frame.Build());
    CZUDPTabWnd tabs;
    ASSERT_TRUE(tabs.CreateWithStyle(CZUDPTabWnd::TabStyle3DScrolled, CRect(0, 0, 100, 100), &frame,
                                     AFX_IDW_PANE_FIRST, TabLocationBottom, TRUE));
    constexpr int kPages = 10;
    std::vector<std::unique_ptr<CTabPageEdit>> pages;
    for (int i = 0; i < kPages; ++i) {
        auto page = std::make_unique<CTabPageEdit>();
        // With a system menu whose Close is enabled: the row's close
        // button closes it.
        ASSERT_TRUE(page->Create(WS_CHILD | WS_SYSMENU | ES_AUTOHSCROLL, CRect(0, 0, 10, 10), &tabs, UINT(300 + i)));
        ASSERT_GE(tabs.AppendTab(page.get(), ("Page number " + std::to_string(i + 1)).c_str(), -1, FALSE), 0);
        pages.push_back(std::move(page));
    }
    tabs.EnableTabListMenu(TRUE);
    frame.RecalcLayout();
    ShowWithTheKeys(frame, tabs.GetActiveTabWindow());

    trovtest::CSystemInputScript script(app);
    auto click = [&](const std::string& what, CZUDTabButton& (CZUDPTabWnd::*pfnButton)()) {
        script.MoveOnto(what, [&tabs, pfnButton] {
            CZUDTabButton& btn = (tabs.*pfnButton)();
            if (!IsLiveWindow(&btn) || !btn.IsWindowVisible() || !btn.IsWindowEnabled())
                return CPoint(-1, -1);
            CRect rect;
            btn.GetWindowRect(&rect);
            return rect.CenterPoint();
        });
        script.Click(what);
    };
    auto activePage = [&tabs]() -> HWND {
        CWnd* pWnd = tabs.GetActiveTabWindow();
        return pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    };
    auto pageName = [&tabs](HWND hWnd) {
        const int iTab = hWnd != nullptr ? tabs.FindTabByWindow(hWnd) : -1;
        CString label;
        if (iTab >= 0) {
            tabs.GetTabLabelText(iTab, label);
            return "the page \"" + std::string(label) + "\"";
        }
        if (hWnd == nullptr)
            return std::string("no window");
        return std::string(DYNAMIC_DOWNCAST(CZUDTabButton, CWnd::FromHandlePermanent(hWnd)) != nullptr
                               ? "a button of the tab row"
                               : "another window");
    };
    auto expectKeysInThePage = [&](const std::string& what) {
        script.Expect(what, [&app, activePage, pageName] {
            app.Check(activePage() != nullptr && ::GetFocus() == activePage(),
                      "the keys are in " + pageName(::GetFocus()) + ", not in " + pageName(activePage()));
        });
    };
    auto expectList = [&](bool bOpen) {
        script.Expect(bOpen ? "the tab list open" : "the tab list closed", [&app, bOpen] {
            app.Check(IsLiveWindow(g_activePopupMenu) == bOpen, bOpen ? "no tab list opened" : "a menu is still open");
        });
    };
    auto pagesBefore = std::make_shared<int>(0);
    auto activeBefore = std::make_shared<HWND>(nullptr);
    struct Round {
        const char* mouse;
        std::function<void()> useMouse;
    };
    const std::vector<Round> rounds = {
        {"the page shown clicked",
         [&] {
             script.MoveOnto("the page shown", [&tabs] {
                 CWnd* pWnd = tabs.GetActiveTabWindow();
                 if (!IsLiveWindow(pWnd) || !pWnd->IsWindowVisible())
                     return CPoint(-1, -1);
                 CRect rect;
                 pWnd->GetWindowRect(&rect);
                 return rect.CenterPoint();
             });
             script.Click("the page shown");
         }},
        {"the close button clicked",
         [&] {
             script.Row("the pages counted", [&tabs, pagesBefore] { *pagesBefore = tabs.GetTabCount(); });
             click("the close button", &CZUDPTabWnd::GetCloseButton);
             script.Expect("the page shown closed", [&app, &tabs, pagesBefore] {
                 app.Check(tabs.GetTabCount() == *pagesBefore - 1, "the tab window has " +
                                                                      std::to_string(tabs.GetTabCount()) + " pages, not " +
                                                                      std::to_string(*pagesBefore - 1));
             });
         }},
        {"the tab list opened and closed by Escape",
         [&] {
             script.Row("the page shown", [activePage, activeBefore] { *activeBefore = activePage(); });
             click("the tab list button", &CZUDPTabWnd::GetScrollRightButton);
             expectList(true);
             script.TypePaced("Escape", VK_ESCAPE, 250);
             expectList(false);
             script.Expect("the same page shown", [&app, activePage, activeBefore, pageName] {
                 app.Check(activePage() == *activeBefore, "Escape showed " + pageName(activePage()));
             });
         }},
        {"the tab list opened and a page chosen by the keys",
         [&] {
             script.Row("the page shown", [activePage, activeBefore] { *activeBefore = activePage(); });
             click("the tab list button", &CZUDPTabWnd::GetScrollRightButton);
             expectList(true);
             script.TypePaced({{"Up", VK_UP}, {"Enter", VK_RETURN}}, 250);
             expectList(false);
             script.Expect("another page shown", [&app, activePage, activeBefore, pageName] {
                 app.Check(activePage() != nullptr && activePage() != *activeBefore,
                           "the list left " + pageName(activePage()) + " shown");
             });
         }},
    };
    auto activeAtStart = std::make_shared<HWND>(nullptr);
    for (int nRun = 1; nRun <= 2; ++nRun) {
        for (const Round& round : rounds) {
            script.Prefix(std::string(round.mouse) + " (run " + std::to_string(nRun) + "): ");
            round.useMouse();
            script.MoveTo("a place off the program", OffTheProgram);
            expectKeysInThePage("the keys in the page shown");
            script.Row("the page's text emptied", [activePage, activeAtStart] {
                *activeAtStart = activePage();
                if (*activeAtStart != nullptr)
                    ::SetWindowTextA(*activeAtStart, "");
            });
            script.TypePaced("X", 'X', 250);
            script.Expect("the letter in the page", [&app, activeAtStart, pageName] {
                char text[32] = "";
                if (*activeAtStart != nullptr)
                    ::GetWindowTextA(*activeAtStart, text, sizeof text);
                app.Check(std::string(text) == "x", pageName(*activeAtStart) + " reads \"" + text + "\", not \"x\"");
            });
            ExpectMenuKeysRunOnce(script, frame, {{"Alt", VK_MENU}, {"F", 'F'}, {"N", 'N'}}, ID_KEYS_FILE_NEW);
            expectKeysInThePage("the keys back in the page");
        }
    }

    trovtest::RunScriptThenClose(app, script, frame);
}

// A toolbox page in an Outlook-style bar beside the frame's document
// area, more tools than the page shows: the navigation window's scroll
// buttons clicked with the system's own mouse (down a row, and up to the
// top, where the up button is disabled).  The buttons keep no keys: the
// navigation window has them, and the menu bar's keys run their command
// once.  Each round twice.
TEST(TabWindowKeysAfterMouseLoopTest, TheKeysDoWhatTheySayAfterTheMouseScrolledAToolboxPage)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    trovtest::CScriptedApp app("Toolbox keys after the mouse");
    CMenuBarKeysFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Toolbox keys after the mouse", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                             CRect(60, 60, 560, 460)));
    ASSERT_TRUE(frame.Build());
    frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    CZUDPToolBoxBar bar;
    ASSERT_TRUE(bar.CreateOutlookBar("Tools", &frame, CRect(0, 0, 200, 300), 0x7210, WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0));
    CStringList labels;
    for (int i = 0; i < 150; ++i) {
        CString label;
        label.Format("Tool %d", i);
        labels.AddTail(label);
    }
    ASSERT_EQ(0, bar.AddToolsPage("Controls", IDB_ZUDP_TASKS_PANE_HICOLOR, 16, labels, ZUDP_TOOLBOX_MODE_GRID));
    // Shown, laid out, then the bar put beside the document area.
    frame.ShowWindow(SW_SHOW);
    frame.RecalcLayout();
    bar.SetWindowPos(nullptr, 0, 40, 200, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWithTheKeys(frame);
    CZUDPOutlookWnd& wnd = *bar.GetOutlookWnd();
    CZUDPToolBoxPage* pPage = bar.GetToolsPage(0);
    ASSERT_NE(nullptr, pPage);
    ASSERT_TRUE(wnd.AreScrollButtonsShown());

    trovtest::CSystemInputScript script(app);
    auto click = [&](const std::string& what, std::function<CPoint()> where) {
        script.MoveOnto(what, std::move(where));
        script.Click(what);
    };
    auto scrollButton = [&wnd](bool bDown) -> std::function<CPoint()> {
        return [&wnd, bDown] {
            CWnd& button = bDown ? static_cast<CWnd&>(wnd.GetScrollDownButton()) : wnd.GetScrollUpButton();
            if (!IsLiveWindow(&button) || !button.IsWindowVisible() || !button.IsWindowEnabled())
                return CPoint(-1, -1);
            CRect rect;
            button.GetWindowRect(&rect);
            return rect.CenterPoint();
        };
    };
    struct Round {
        const char* mouse;
        bool bDown;
    };
    // The buttons repeat while down: the down button is clicked (a row or
    // more), the up one held until the page shows its first row again.
    const Round rounds[] = {{"the down scroll button clicked", true},
                            {"the up scroll button held back to the first row", false}};
    for (int nRun = 1; nRun <= 2; ++nRun) {
        for (const Round& round : rounds) {
            script.Prefix(std::string(round.mouse) + " (run " + std::to_string(nRun) + "): ");
            if (round.bDown) {
                click("the scroll button", scrollButton(true));
            } else {
                script.MoveOnto("the scroll button", scrollButton(false));
                script.HoldUntil("the scroll button", "the first row shown",
                                 [pPage] { return pPage->GetFirstRow() == 0; });
            }
            script.MoveTo("a place off the program", OffTheProgram);
            const bool bDown = round.bDown;
            script.Expect("the page scrolled", [&app, pPage, bDown] {
                const int nFirst = pPage->GetFirstRow();
                app.Check(bDown ? nFirst >= 1 : nFirst == 0,
                          "the page shows the row " + std::to_string(nFirst) + " first");
            });
            auto expectKeysInTheWindow = [&](const std::string& what) {
                script.Expect(what, [&app, &wnd] {
                    const HWND hFocus = ::GetFocus();
                    app.Check(hFocus != wnd.GetScrollUpButton().GetSafeHwnd() &&
                                  hFocus != wnd.GetScrollDownButton().GetSafeHwnd(),
                              "a scroll button kept the keys");
                    app.Check(hFocus == wnd.GetSafeHwnd(), "the keys are not in the navigation window");
                });
            };
            expectKeysInTheWindow("the keys in the navigation window");
            ExpectMenuKeysRunOnce(script, frame, {{"Alt", VK_MENU}, {"E", 'E'}, {"P", 'P'}}, ID_KEYS_EDIT_PASTE);
            expectKeysInTheWindow("the keys back in the navigation window");
        }
    }

    trovtest::RunScriptThenClose(app, script, frame);
}

// A page of large buttons beside the frame's document area, more buttons
// than it shows: its scroll buttons clicked with the system's own mouse
// (down a button, and up to the top, where the up button hides).  The
// buttons keep no keys: they stay where they were (the frame), and the
// menu bar's keys run their command once.  Each round twice.
TEST(TabWindowKeysAfterMouseLoopTest, TheKeysDoWhatTheySayAfterTheMouseScrolledAPageOfLargeButtons)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    trovtest::CScriptedApp app("Large buttons keys after the mouse");
    CMenuBarKeysFrame frame;
    CZUDPOutlookBarPane page;
    ASSERT_NO_FATAL_FAILURE(MakeFrameWithAPageOfLargeButtons(frame, page, "Large buttons keys after the mouse"));
    ShowWithTheKeys(frame);

    trovtest::CSystemInputScript script(app);
    auto scrollButton = [&page](bool bDown) -> std::function<CPoint()> {
        return [&page, bDown] {
            CZUDPButton& button = bDown ? page.GetScrollDownButton() : page.GetScrollUpButton();
            if (!IsLiveWindow(&button) || !button.IsWindowVisible())
                return CPoint(-1, -1);
            CRect rect;
            button.GetWindowRect(&rect);
            return rect.CenterPoint();
        };
    };
    struct Round {
        const char* mouse;
        bool bDown;
    };
    // The buttons repeat while down: the down button is clicked (a step or
    // more), the up one held until the page shows its first button again.
    const Round rounds[] = {{"the down scroll button clicked", true},
                            {"the up scroll button held back to the first button", false}};
    auto firstBefore = std::make_shared<int>(-1);
    for (int nRun = 1; nRun <= 2; ++nRun) {
        for (const Round& round : rounds) {
            script.Prefix(std::string(round.mouse) + " (run " + std::to_string(nRun) + "): ");
            script.Row("the first button shown", [&page, firstBefore] { *firstBefore = page.GetFirstVisibleButton(); });
            script.MoveOnto("the scroll button", scrollButton(round.bDown));
            if (round.bDown)
                script.Click("the scroll button");
            else
                script.HoldUntil("the scroll button", "the first button shown",
                                 [&page] { return page.GetFirstVisibleButton() == 0; });
            script.MoveTo("a place off the program", OffTheProgram);
            const bool bDown = round.bDown;
            script.Expect("the page scrolled", [&app, &page, firstBefore, bDown] {
                const int nNow = page.GetFirstVisibleButton();
                app.Check(bDown ? nNow > *firstBefore : nNow == 0 && *firstBefore > 0,
                          "the first button shown went from " + std::to_string(*firstBefore) + " to " +
                              std::to_string(nNow));
            });
            auto expectKeysOnTheFrame = [&](const std::string& what) {
                script.Expect(what, [&app, &frame, &page] {
                    const HWND hFocus = ::GetFocus();
                    app.Check(hFocus != page.GetScrollUpButton().GetSafeHwnd() &&
                                  hFocus != page.GetScrollDownButton().GetSafeHwnd(),
                              "a scroll button kept the keys");
                    app.Check(hFocus == frame.GetSafeHwnd(), "the keys are not on the frame");
                });
            };
            expectKeysOnTheFrame("the keys where they were");
            for (const auto& key : std::vector<std::pair<const char*, UINT>>{{"Alt", VK_MENU}, {"E", 'E'}, {"C", 'C'}})
                script.TypePaced(key.first, key.second, 250);
            ExpectRanOnce(script, frame, ID_KEYS_EDIT_COPY);
            expectKeysOnTheFrame("the keys back on the frame");
        }
    }

    trovtest::RunScriptThenClose(app, script, frame);
    CZUDPOutlookBarPane::ResetSharedImages();
}

// The keys came to a page of large buttons' scroll button from an edit box
// that the program hides or disables while the button is held: on the
// release they go to the frame, not to a window that can take none, and
// the menu bar's keys run their command once.  Each way twice.
TEST(TabWindowKeysAfterMouseLoopTest, KeysFromAWindowGoneWhileAPageScrolledGoToTheFrame)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    trovtest::CScriptedApp app("Large buttons keys from a window gone");
    CMenuBarKeysFrame frame;
    CZUDPOutlookBarPane page;
    ASSERT_NO_FATAL_FAILURE(MakeFrameWithAPageOfLargeButtons(frame, page, "Large buttons keys from a window gone"));
    const HWND hEdit = MakeEditBox(frame);
    ASSERT_NE(nullptr, hEdit);
    ShowWithTheKeys(frame);

    trovtest::CSystemInputScript script(app);
    auto onScreen = [](HWND hWnd) -> std::function<CPoint()> {
        return [hWnd] {
            CRect rect;
            if (!IsLiveWindow(hWnd) || !::IsWindowVisible(hWnd) || !::IsWindowEnabled(hWnd) || !::GetWindowRect(hWnd, &rect))
                return CPoint(-1, -1);
            return rect.CenterPoint();
        };
    };
    struct Way {
        const char* name;
        std::function<void(BOOL)> gone;  // FALSE: the edit box goes, TRUE: it comes back
    };
    const Way ways[] = {
        {"hidden", [hEdit](BOOL bBack) { ::ShowWindow(hEdit, bBack ? SW_SHOWNA : SW_HIDE); }},
        {"disabled", [hEdit](BOOL bBack) { ::EnableWindow(hEdit, bBack); }},
    };
    for (int nRun = 1; nRun <= 2; ++nRun) {
        for (const Way& way : ways) {
            script.Prefix(std::string("the edit box ") + way.name + " while the page scrolled (run " +
                          std::to_string(nRun) + "): ");
            script.MoveOnto("the edit box", onScreen(hEdit));
            script.Click("the edit box");
            script.Expect("the keys in the edit box",
                          [&app, hEdit] { app.Check(::GetFocus() == hEdit, "the keys are not in the edit box"); });
            script.MoveOnto("the down scroll button", onScreen(page.GetScrollDownButton().GetSafeHwnd()));
            script.Press("the down scroll button");
            const auto gone = way.gone;
            script.Row(std::string("the edit box ") + way.name + " by the program", [gone] { gone(FALSE); });
            script.Release("the down scroll button");
            script.MoveTo("a place off the program", OffTheProgram);
            script.Expect("the keys on the frame", [&app, &frame, &page, hEdit] {
                const HWND hFocus = ::GetFocus();
                app.Check(hFocus != page.GetScrollUpButton().GetSafeHwnd() &&
                              hFocus != page.GetScrollDownButton().GetSafeHwnd(),
                          "a scroll button kept the keys");
                app.Check(hFocus != hEdit, "the keys went back to the edit box the program took away");
                app.Check(hFocus == frame.GetSafeHwnd(), "the keys are not on the frame");
            });
            for (const auto& key : std::vector<std::pair<const char*, UINT>>{{"Alt", VK_MENU}, {"E", 'E'}, {"C", 'C'}})
                script.TypePaced(key.first, key.second, 250);
            ExpectRanOnce(script, frame, ID_KEYS_EDIT_COPY);
            script.Row("the edit box back", [gone] { gone(TRUE); });
            script.MoveOnto("the up scroll button", onScreen(page.GetScrollUpButton().GetSafeHwnd()));
            script.HoldUntil("the up scroll button", "the first button shown",
                             [&page] { return page.GetFirstVisibleButton() == 0; });
            script.MoveTo("a place off the program", OffTheProgram);
        }
    }

    trovtest::RunScriptThenClose(app, script, frame);  // the edit box goes with the frame
    CZUDPOutlookBarPane::ResetSharedImages();
}
