// A ribbon button's drop-down in a program's frame, made as the README's
// example makes one (a panel with a menu-only button and a split button,
// each given a menu of its own to keep, and a button whose drop-down is its
// sub-items; an application menu with a menu button of its own; the panel's
// buttons put on the quick-access toolbar), used through the application's
// loop with the system's own mouse and keys: the drop-down opens every
// time, by a click and by its key tips, in the panel, in the panel's popup
// once the panel has collapsed, in the application menu and on the
// quick-access toolbar, whether the opening before closed by a choice (with
// the mouse or the keys), by Escape or by a click elsewhere, also at a
// press under a mouse that has not moved since; each item chosen runs its
// command once, from each place; and the menus stay the buttons' own.  A
// button the program gives another menu, once and then anew at each
// opening, shows the new one, on the quick-access toolbar as well.  In
// the same frame, a minimized ribbon's tab opens and closes its category's
// popup press by press.  And a key-tip sequence does what its keys say
// whatever the mouse did before it.  The system's own input goes to the
// desktop of the thread that sends it: the suites run on desktops of their
// own.
#include "framework/win/WindowHelpers.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/SystemInputScriptWin.h"
#include "tests/common/ui/MenuBoundWin.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/common/ui/MenuShowDelayRows.h"
#include "tests/ui/ribbon/RibbonShownElements.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonButton.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"
#include "ui/ribbon/ZUDPRibbonQuickAccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The program's commands.
constexpr UINT ID_LAYOUT_GRID = 0x8D01;         // the menu-only Layout button's items
constexpr UINT ID_LAYOUT_GUIDES = 0x8D02;
constexpr UINT ID_PASTE_ALL = 0x8D03;        // the split Paste button's own command
constexpr UINT ID_PASTE_TEXT = 0x8D04;   // and its items
constexpr UINT ID_PASTE_LINK = 0x8D05;
constexpr UINT ID_EXPORT_TEXT = 0x8D06;  // the application menu's Export button's items
constexpr UINT ID_EXPORT_XML = 0x8D07;
constexpr UINT ID_PRINT = 0x8D0A;           // the application menu's split Print button's own command
constexpr UINT ID_PRINT_PREVIEW = 0x8D0B;   // and its items
constexpr UINT ID_PRINT_SETUP = 0x8D0C;
constexpr UINT ID_ARRANGE_FORWARD = 0x8D08;    // the Arrange button's sub-items
constexpr UINT ID_ARRANGE_BACKWARD = 0x8D09;
constexpr UINT ID_FIRST_VIEW_COMMAND = 0x8D10;  // the other panel's buttons
constexpr UINT ID_FIRST_MENU_TEST_COMMAND = ID_LAYOUT_GRID;
constexpr UINT ID_LAST_MENU_TEST_COMMAND = 0x8D1F;

// A menu of two commands, for a button to keep.
HMENU TwoItemMenu(UINT nFirst, const char* lpszFirst, UINT nSecond, const char* lpszSecond)
{
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, nFirst, lpszFirst);
    ::AppendMenuA(hMenu, MF_STRING, nSecond, lpszSecond);
    return hMenu;
}

// The program's frame, as a program writes one: its ribbon made in its
// OnCreate, a handler for each command in its message map.
class CMenuButtonFrame : public CZUDPFrameWnd {
public:
    CZUDPRibbonButton* m_pLayout = nullptr;  // the panel's, the ribbon's to delete
    CZUDPRibbonButton* m_pPaste = nullptr;
    CZUDPRibbonButton* m_pArrange = nullptr;
    CZUDPRibbonButton* m_pExport = nullptr;  // the application menu's
    CZUDPRibbonButton* m_pPrint = nullptr;
    CZUDPRibbonPanel* m_pMenus = nullptr;
    std::vector<UINT> m_commands;            // what ran, in order
    std::string m_typed;                     // the characters the frame, which has the focus, was typed
    // Once set, Layout gets a menu made anew as each of its openings is
    // announced, of these two commands (as a program whose menu lists
    // what changes makes it).
    std::pair<UINT, const char*> m_layoutMenuAtEachOpening[2] = {};
    // Run as a menu's opening is announced, after the above (the program
    // acting on the announcement).
    std::function<void()> m_onMenuAnnounced;

    CZUDPRibbonBar& Ribbon() { return m_wndRibbon; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CZUDPFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        // The application button's menu: an Export button with a menu, and
        // a split Print button.
        auto* pFile = new CZUDPRibbonCategory(&m_wndRibbon, "File", 0, 0);
        m_pExport = new CZUDPRibbonButton(0, "Export\nE");
        m_pExport->SetMenu(TwoItemMenu(ID_EXPORT_TEXT, "As &Text", ID_EXPORT_XML, "As &XML"), TRUE);
        CZUDPRibbonPanel* pFilePanel = pFile->AddPanel("File");
        pFilePanel->Add(m_pExport);
        m_pPrint = new CZUDPRibbonButton(ID_PRINT, "Print\nP");
        m_pPrint->SetMenu(TwoItemMenu(ID_PRINT_PREVIEW, "Pre&view", ID_PRINT_SETUP, "&Setup"), TRUE);
        pFilePanel->Add(m_pPrint);
        m_wndRibbon.SetMainCategory(pFile);
        m_wndRibbon.SetMainButton(&m_mainButton);

        // Home: a panel of other buttons, then the panel of the two menu
        // buttons, the one that collapses first when the frame narrows.
        auto* pHome = new CZUDPRibbonCategory(&m_wndRibbon, "Home\nH", 0, 0);
        CZUDPRibbonPanel* pView = pHome->AddPanel("View\nZV");
        const char* const views[] = {"Zoom to the page width", "Zoom to the whole page", "Show the ruler",
                                     "Show the gridlines", "Show the guides", "Show the margins"};
        for (UINT i = 0; i < sizeof views / sizeof views[0]; ++i)
            pView->Add(new CZUDPRibbonButton(ID_FIRST_VIEW_COMMAND + i, views[i]));
        m_pMenus = pHome->AddPanel("Menus\nZM");
        m_pLayout = new CZUDPRibbonButton(0, "Layout\nL");
        m_pLayout->SetMenu(TwoItemMenu(ID_LAYOUT_GRID, "&Grid", ID_LAYOUT_GUIDES, "G&uides"), TRUE);
        m_pMenus->Add(m_pLayout);
        m_pPaste = new CZUDPRibbonButton(ID_PASTE_ALL, "Paste\nV");
        m_pPaste->SetMenu(TwoItemMenu(ID_PASTE_TEXT, "Paste &Text", ID_PASTE_LINK, "Paste &Link"), TRUE);
        m_pMenus->Add(m_pPaste);
        // A button whose drop-down is its sub-items, not a menu.
        m_pArrange = new CZUDPRibbonButton(0, "Arrange\nA");
        m_pArrange->AddSubItem(new CZUDPRibbonButton(ID_ARRANGE_FORWARD, "Bring &Forward"));
        m_pArrange->AddSubItem(new CZUDPRibbonButton(ID_ARRANGE_BACKWARD, "Send &Backward"));
        m_pMenus->Add(m_pArrange);
        m_wndRibbon.AddCategory(pHome);
        if (!m_wndRibbon.Create(this))
            return -1;
        m_wndRibbon.SetActiveCategory(pHome);
        // The user put both on the quick-access toolbar.
        m_pLayout->AddToQuickAccessToolbar(&m_wndRibbon.GetQuickAccessToolbar());
        m_pPaste->AddToQuickAccessToolbar(&m_wndRibbon.GetQuickAccessToolbar());
        m_pArrange->AddToQuickAccessToolbar(&m_wndRibbon.GetQuickAccessToolbar());
        return 0;
    }
    void OnCommandRan(UINT nID) { m_commands.push_back(nID); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CHAR)
            m_typed += char(wParam);
        // The announcement names the element opening (Layout, or its copy
        // on the quick-access toolbar); the program gives Layout its menu.
        auto* pOpening = message == ZUDM_ON_BEFORE_SHOW_RIBBON_ITEM_MENU
                             ? reinterpret_cast<CZUDPBaseRibbonElement*>(lParam)
                             : nullptr;
        const auto& items = m_layoutMenuAtEachOpening;
        if (pOpening != nullptr && items[0].second != nullptr &&
            (pOpening == m_pLayout || pOpening->GetSourceElement() == m_pLayout))
            m_pLayout->SetMenu(TwoItemMenu(items[0].first, items[0].second, items[1].first, items[1].second), TRUE);
        if (pOpening != nullptr && m_onMenuAnnounced)
            m_onMenuAnnounced();
        return CZUDPFrameWnd::WindowProc(message, wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()

private:
    CZUDPRibbonButton m_mainButton{0, "Application\nF"};  // before the ribbon: it outlives it
    CZUDPRibbonBar m_wndRibbon;
};

BEGIN_MESSAGE_MAP(CMenuButtonFrame, CZUDPFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND_RANGE(ID_FIRST_MENU_TEST_COMMAND, ID_LAST_MENU_TEST_COMMAND, &CMenuButtonFrame::OnCommandRan)
END_MESSAGE_MAP()

// Where a button of the program is used.
enum class MenuPlace { Panel, CollapsedPanel, ApplicationMenu, QuickAccess };

const char* NameOf(MenuPlace place)
{
    switch (place) {
    case MenuPlace::Panel: return "in the panel";
    case MenuPlace::CollapsedPanel: return "in the collapsed panel's popup";
    case MenuPlace::ApplicationMenu: return "in the application menu";
    case MenuPlace::QuickAccess: return "on the quick-access toolbar";
    }
    return "";
}

// The element that shows pSource at the place now (pSource itself, or the
// copy of it there); null while the place does not show it.
CZUDPBaseRibbonElement* ShownElement(CMenuButtonFrame& frame, MenuPlace place, CZUDPBaseRibbonElement* pSource)
{
    switch (place) {
    case MenuPlace::Panel:
        return pSource != nullptr && !pSource->GetRect().IsRectEmpty() ? pSource : nullptr;
    case MenuPlace::QuickAccess:
        return trovtest::ShownOnQuickAccess(frame.Ribbon(), pSource);
    case MenuPlace::CollapsedPanel:
    case MenuPlace::ApplicationMenu:
        return trovtest::ShownInPopup(pSource);
    }
    return nullptr;
}

using trovtest::CheckCommandsRan;
using trovtest::CommandPartPointOf;
using trovtest::OpenDropDown;
using trovtest::ScreenPointOf;
using trovtest::ShownRibbonPopups;

// The frame shown and in the foreground, as a person finds it.
bool ShowMenuButtonFrame(CMenuButtonFrame& frame, const char* pszTitle)
{
    if (!frame.Create(nullptr, pszTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(40, 40, 840, 520)))
        return false;
    frame.ShowWindow(SW_SHOW);
    frame.UpdateWindow();
    ::SetForegroundWindow(frame.m_hWnd);
    trovtest::PumpPending();
    return true;
}

// Where the mouse goes in the frame: the application button, the
// collapsed panel, a point of the frame's empty area.
std::function<CPoint()> ApplicationButtonOf(CMenuButtonFrame& frame)
{
    return [&frame] { return ScreenPointOf(frame.Ribbon().GetMainButton(), false); };
}
std::function<CPoint()> CollapsedPanelOf(CMenuButtonFrame& frame)
{
    return [&frame] { return ScreenPointOf(&frame.m_pMenus->GetDefaultButton(), false); };
}
std::function<CPoint()> ElsewhereIn(CMenuButtonFrame& frame)
{
    return [&frame] {
        CRect rect;
        frame.GetClientRect(&rect);
        frame.ClientToScreen(&rect);
        return CPoint(rect.CenterPoint().x, rect.bottom - 40);
    };
}

// The rows that make the frame cx wide; then the Menus panel has
// collapsed, or shows whole.
void AddFrameWidthRows(trovtest::CSystemInputScript& script, CMenuButtonFrame& frame, const char* what, int cx,
                       bool bCollapsed)
{
    script.Prefix("");
    script.Row(what, [&frame, cx] {
        frame.SetWindowPos(nullptr, 0, 0, cx, 480, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    });
    script.Expect(bCollapsed ? "the panel collapsed" : "the panel shown whole",
                  [&app = script.App(), &frame, bCollapsed] {
                      app.Check((frame.m_pMenus->IsCollapsed() != FALSE) == bCollapsed, "it did not");
                  });
}

// No popup shows, nor the key tips.
void CheckNothingOpen(trovtest::CScriptedApp& app, CMenuButtonFrame& frame,
                      const char* pszKeyTipsUp = "the key tips are still up")
{
    app.Check(ShownRibbonPopups().empty() && !IsLiveWindow(g_activePopupMenu), "a popup is still open");
    app.Check(frame.Ribbon().GetKeyTipLevel() < 0, pszKeyTipsUp);
}

// A row that checks that so many of the library's popups show.
void ExpectPopupsShown(trovtest::CSystemInputScript& script, const std::string& what, size_t nPopups)
{
    script.Expect(what, [&app = script.App(), what, nPopups] {
        const size_t nShown = trovtest::LibraryPopupMenusOfThread().size();
        app.Check(nShown == nPopups, what + ": " + std::to_string(nShown) + " popups show, not " + std::to_string(nPopups));
    });
}

// A popup that shows buttons of the ribbon as copies of its own, and how
// the user opens it.
struct PopupPlace {
    const char* place;
    const char* opener;
    std::function<CPoint()> openerPoint;
    int nFrameWidth;  // the frame's width there
    bool bMinimized;  // the ribbon minimized (Ctrl+F1) to show it
};

// The application menu, the collapsed panel's popup and the minimized
// ribbon's category.
std::vector<PopupPlace> PopupPlacesOf(CMenuButtonFrame& frame)
{
    CZUDPRibbonTab& homeTab = frame.Ribbon().GetCategory(0)->GetTab();
    return {
        {"the application menu", "the application button", ApplicationButtonOf(frame), 800, false},
        {"the collapsed panel's popup", "the collapsed panel", CollapsedPanelOf(frame), 350, false},
        {"the minimized ribbon's category", "Home's tab", [&homeTab] { return ScreenPointOf(&homeTab, false); }, 800,
         true},
    };
}

// The rows that make the frame as wide as the place wants and minimize
// the ribbon where it must be.
void AddPlaceReady(trovtest::CSystemInputScript& script, CMenuButtonFrame& frame, const PopupPlace& at)
{
    const int cx = at.nFrameWidth;
    script.Row("the frame's width", [&frame, cx] {
        frame.SetWindowPos(nullptr, 0, 0, cx, 480, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    });
    if (at.bMinimized) {
        script.Type("Ctrl+F1", VK_F1, true);
        script.Expect("the ribbon minimized", [&app = script.App(), &frame] {
            app.Check(frame.Ribbon().IsMinimizedMode() != FALSE, "it is not");
        });
    }
}

// The rows that click the place's opener: the place's popup alone shows.
void AddPlaceOpened(trovtest::CSystemInputScript& script, const PopupPlace& at)
{
    script.ClickOn(at.opener, at.openerPoint);
    ExpectPopupsShown(script, std::string(at.place) + " open", 1);
}

// The ribbon restored where the place minimized it.
void AddPlaceDone(trovtest::CSystemInputScript& script, CMenuButtonFrame& frame, const PopupPlace& at)
{
    if (at.bMinimized) {
        script.Type("Ctrl+F1", VK_F1, true);
        script.Expect("the ribbon restored", [&app = script.App(), &frame] {
            app.Check(frame.Ribbon().IsMinimizedMode() == FALSE, "it is not");
        });
    }
}

// A round that failed leaves the next one as it found it: what it left
// open closed, the key tips gone, the keys the frame's.
void CloseWhatARoundLeftOpen(CMenuButtonFrame& frame)
{
    for (int i = 0; i < 8 && IsLiveWindow(g_activePopupMenu); ++i)
        g_activePopupMenu->SendMessage(WM_CLOSE);
    frame.Ribbon().LeaveKeyTipMode(FALSE);
    frame.SetFocus();
}

} // namespace

TEST(RibbonButtonMenuLoopTest, ADropDownOpensEveryTimeAndItsItemsRunTheirCommandsFromEveryPlace)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    trovtest::CScriptedApp app("Ribbon menu buttons");
    CMenuButtonFrame frame;
    ASSERT_TRUE(ShowMenuButtonFrame(frame, "Ribbon menu buttons"));

    struct Button {
        const char* name;
        CZUDPRibbonButton* pButton;
        UINT nKey;  // its key tip
        std::pair<UINT, const char*> items[2];
    };
    const Button layout{"Layout", frame.m_pLayout, 'L', {{ID_LAYOUT_GRID, "&Grid"}, {ID_LAYOUT_GUIDES, "G&uides"}}};
    const Button paste{"Paste", frame.m_pPaste, 'V', {{ID_PASTE_TEXT, "Paste &Text"}, {ID_PASTE_LINK, "Paste &Link"}}};
    const Button arrange{"Arrange", frame.m_pArrange, 'A',
                         {{ID_ARRANGE_FORWARD, "Bring &Forward"}, {ID_ARRANGE_BACKWARD, "Send &Backward"}}};
    const Button exportAs{"Export", frame.m_pExport, 'E', {{ID_EXPORT_TEXT, "As &Text"}, {ID_EXPORT_XML, "As &XML"}}};
    const Button print{"Print", frame.m_pPrint, 'P', {{ID_PRINT_PREVIEW, "Pre&view"}, {ID_PRINT_SETUP, "&Setup"}}};
    // The menu the program gives Layout later, in place of the first.
    const Button layoutLater{
        "Layout", frame.m_pLayout, 'L', {{ID_LAYOUT_GUIDES, "Show G&uides"}, {ID_LAYOUT_GRID, "Show &Grid"}}};
    std::pair<const Button*, HMENU> kept[] = {{&layout, layout.pButton->GetMenu()},
                                                    {&paste, paste.pButton->GetMenu()},
                                                    {&exportAs, exportAs.pButton->GetMenu()},
                                                    {&print, print.pButton->GetMenu()}};

    trovtest::CSystemInputScript script(app);
    auto dropDown = [&frame](MenuPlace place, const Button& button) {
        return OpenDropDown(ShownElement(frame, place, button.pButton));
    };
    auto expectOpen = [&](MenuPlace place, const Button& button) {
        script.Expect(std::string(button.name) + "'s menu shows its items", [&, place] {
            const std::string shown = trovtest::DropDownItemTexts(dropDown(place, button));
            const std::string expected = std::string(button.items[0].second) + ", " + button.items[1].second;
            app.Check(shown == expected, std::string(button.name) + " " + NameOf(place) + " shows the items \"" +
                                             shown + "\", not \"" + expected + "\"");
        });
    };
    auto expectClosed = [&](MenuPlace place, const Button& button) {
        script.Expect(std::string(button.name) + "'s menu closed", [&, place] {
            app.Check(dropDown(place, button) == nullptr,
                      std::string(button.name) + "'s menu " + NameOf(place) + " is still open");
        });
    };
    auto expectNothingOpen = [&] {
        script.Expect("no popup open", [&] {
            app.Check(ShownRibbonPopups().empty() && !IsLiveWindow(g_activePopupMenu), "a popup is still open");
        });
    };
    auto expectRan = [&](std::vector<UINT> expected) {
        script.Expect("what ran", [&, expected] { CheckCommandsRan(app, frame.m_commands, expected); });
    };
    // The point of the button that opens its menu (a split button's arrow
    // part), or of its command part.
    auto menuPart = [&frame](MenuPlace place, const Button& button) -> std::function<CPoint()> {
        return [&frame, place, &button] { return ScreenPointOf(ShownElement(frame, place, button.pButton), true); };
    };
    auto commandPart = [&frame](MenuPlace place, const Button& button) -> std::function<CPoint()> {
        return [&frame, place, &button] { return CommandPartPointOf(ShownElement(frame, place, button.pButton)); };
    };
    auto itemPoint = [&](MenuPlace place, const Button& button, int nItem) -> std::function<CPoint()> {
        return [&, place, nItem] { return trovtest::DropDownItemPoint(dropDown(place, button), nItem); };
    };
    const std::function<CPoint()> elsewhere = ElsewhereIn(frame);
    const std::function<CPoint()> applicationButton = ApplicationButtonOf(frame);
    const std::function<CPoint()> collapsedPanel = CollapsedPanelOf(frame);

    // What holds the button at the place opens first: the application
    // menu, the collapsed panel's popup.
    auto openHolderByMouse = [&](MenuPlace place, const Button& button) {
        if (place == MenuPlace::ApplicationMenu) {
            script.ClickOn("the application button", applicationButton);
        } else if (place == MenuPlace::CollapsedPanel) {
            script.ClickOn("the collapsed panel", collapsedPanel);
        } else {
            return;
        }
        script.Expect(std::string("the popup shows ") + button.name, [&, place] {
            app.Check(ShownElement(frame, place, button.pButton) != nullptr,
                      std::string("no popup shows ") + button.name + " " + NameOf(place));
        });
    };
    auto openHolderByKeys = [&](MenuPlace place) {
        script.Type("Alt", VK_MENU);
        if (place == MenuPlace::ApplicationMenu) {
            script.Type("the application button's key tip", 'F');
        } else if (place != MenuPlace::QuickAccess) {
            script.Type("the category's key tip", 'H');
            if (place == MenuPlace::CollapsedPanel) {
                script.Type("the collapsed panel's key tip", 'Z');
                script.Type("the collapsed panel's key tip", 'M');
            }
        }
    };
    auto openByMouse = [&](MenuPlace place, const Button& button) {
        openHolderByMouse(place, button);
        script.ClickOn(button.name, menuPart(place, button));
        expectOpen(place, button);
    };
    auto chooseByMouse = [&](MenuPlace place, const Button& button, int nItem) {
        const std::string item = nItem == 0 ? "its first item" : "its second item";
        script.ClickOn(item, itemPoint(place, button, nItem));
        expectNothingOpen();
        expectRan({button.items[nItem].first});
    };
    auto clickElsewhere = [&] {
        script.ClickOn("a point elsewhere in the frame", elsewhere);
        expectNothingOpen();
    };

    // Each way of opening, each way of closing, and a second opening after
    // each; the keys alike.
    // A press on the button that closed its menu a moment ago comes after
    // the system's double-click time, as a person's does; the mouse has not
    // moved since.
    auto pressAgain = [&](MenuPlace place, const Button& button, const char* how) {
        script.Pause();
        script.Click(std::string(button.name) + ", the mouse not moved since " + how);
        expectOpen(place, button);
    };
    auto useByMouse = [&](MenuPlace place, const Button& button) {
        script.Prefix(std::string(button.name) + " " + NameOf(place) + ", by the mouse: ");
        openByMouse(place, button);
        chooseByMouse(place, button, 0);
        openByMouse(place, button);
        script.Type("Escape", VK_ESCAPE);
        expectClosed(place, button);
        pressAgain(place, button, "Escape closed it");
        script.Type("Down", VK_DOWN);
        script.Type("Enter", VK_RETURN);
        expectNothingOpen();
        expectRan({button.items[0].first});
        // The keys' choice closed the popup that held the button too.
        if (place == MenuPlace::Panel || place == MenuPlace::QuickAccess)
            pressAgain(place, button, "a choice by the keys closed it");
        else
            openByMouse(place, button);
        clickElsewhere();
        expectRan({});
        openByMouse(place, button);
        chooseByMouse(place, button, 1);
    };
    // The popup that holds the button (the application menu, the collapsed
    // panel's) closed by Escape opens again at the next press on what opened
    // it, the mouse not moved since.
    auto holderAgainAfterEscape = [&](MenuPlace place, const Button& button) {
        script.Prefix(std::string("what holds ") + button.name + " " + NameOf(place) + ": ");
        openHolderByMouse(place, button);
        script.Type("Escape", VK_ESCAPE);
        expectNothingOpen();
        script.Pause();
        script.Click("what opened it, the mouse not moved since Escape closed it");
        script.Expect(std::string("the popup shows ") + button.name, [&, place] {
            app.Check(ShownElement(frame, place, button.pButton) != nullptr,
                      std::string("no popup shows ") + button.name + " " + NameOf(place));
        });
        script.Type("Escape", VK_ESCAPE);
        expectNothingOpen();
    };
    auto useByKeys = [&](MenuPlace place, const Button& button, UINT nKey) {
        script.Prefix(std::string(button.name) + " " + NameOf(place) + ", by the keys: ");
        openHolderByKeys(place);
        script.Type(std::string(button.name) + "'s key tip", nKey);
        expectOpen(place, button);
        script.Type("Enter", VK_RETURN);
        expectNothingOpen();
        expectRan({button.items[0].first});
        openHolderByKeys(place);
        script.Type(std::string(button.name) + "'s key tip", nKey);
        expectOpen(place, button);
        script.Type("Escape", VK_ESCAPE);
        expectClosed(place, button);
        clickElsewhere();
        expectRan({});
        openHolderByKeys(place);
        script.Type(std::string(button.name) + "'s key tip", nKey);
        expectOpen(place, button);
        script.Type("Down", VK_DOWN);
        script.Type("Enter", VK_RETURN);
        expectNothingOpen();
        expectRan({button.items[1].first});
    };

    // The frame wide: the panel shows its buttons.
    UINT nQuickAccessKey = '1';
    for (const Button* pButton : {&layout, &paste, &arrange}) {
        useByMouse(MenuPlace::Panel, *pButton);
        useByKeys(MenuPlace::Panel, *pButton, pButton->nKey);
        useByMouse(MenuPlace::QuickAccess, *pButton);
        useByKeys(MenuPlace::QuickAccess, *pButton, nQuickAccessKey++);
    }
    // The program gives Layout another menu of its own (as one that lists
    // what changes does), which destroys the first: the quick-access copy,
    // made while the first was Layout's, shows the new one, each time.
    script.Prefix("");
    script.Row("the program gives Layout another menu", [&] {
        layout.pButton->SetMenu(TwoItemMenu(layoutLater.items[0].first, layoutLater.items[0].second,
                                            layoutLater.items[1].first, layoutLater.items[1].second),
                                TRUE);
        kept[0] = {&layoutLater, layout.pButton->GetMenu()};
    });
    useByMouse(MenuPlace::QuickAccess, layoutLater);
    useByKeys(MenuPlace::QuickAccess, layoutLater, '1');
    useByMouse(MenuPlace::Panel, layoutLater);
    // From now on the program makes Layout's menu anew as each opening is
    // announced, destroying the one before.
    script.Prefix("");
    script.Row("the program makes Layout's menu at each opening", [&] {
        frame.m_layoutMenuAtEachOpening[0] = layoutLater.items[0];
        frame.m_layoutMenuAtEachOpening[1] = layoutLater.items[1];
    });
    useByMouse(MenuPlace::Panel, layoutLater);
    useByMouse(MenuPlace::QuickAccess, layoutLater);
    useByKeys(MenuPlace::QuickAccess, layoutLater, '1');
    // A split button's command part runs its command, also while its menu
    // is open (the press closes the menu); a second press on its menu part
    // closes the menu, a third opens it again.
    auto splitButtonParts = [&](MenuPlace place, const Button& button, UINT nCommand) {
        script.Prefix(std::string(button.name) + " " + NameOf(place) + ": ");
        openHolderByMouse(place, button);
        script.ClickOn("its command part", commandPart(place, button));
        expectNothingOpen();
        expectRan({nCommand});
        openByMouse(place, button);
        script.Pause();
        script.Click(std::string(button.name) + "'s menu part again");
        expectClosed(place, button);
        script.Pause();
        script.Click(std::string(button.name) + "'s menu part once more");
        expectOpen(place, button);
        script.MoveOnto("its command part", commandPart(place, button));
        script.Click("its command part, its menu open");
        expectNothingOpen();
        expectRan({nCommand});
    };
    splitButtonParts(MenuPlace::Panel, paste, ID_PASTE_ALL);
    splitButtonParts(MenuPlace::QuickAccess, paste, ID_PASTE_ALL);
    useByMouse(MenuPlace::ApplicationMenu, exportAs);
    useByKeys(MenuPlace::ApplicationMenu, exportAs, exportAs.nKey);
    holderAgainAfterEscape(MenuPlace::ApplicationMenu, exportAs);
    useByMouse(MenuPlace::ApplicationMenu, print);
    splitButtonParts(MenuPlace::ApplicationMenu, print, ID_PRINT);

    // The frame narrowed until the panel collapses.
    AddFrameWidthRows(script, frame, "the frame narrowed", 350, true);
    for (const Button* pButton : {&layoutLater, &paste, &arrange}) {
        useByMouse(MenuPlace::CollapsedPanel, *pButton);
        useByKeys(MenuPlace::CollapsedPanel, *pButton, pButton->nKey);
    }
    holderAgainAfterEscape(MenuPlace::CollapsedPanel, paste);
    splitButtonParts(MenuPlace::CollapsedPanel, paste, ID_PASTE_ALL);

    const std::vector<std::string> failures = app.RunTable(&frame, script.Table());
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    // Layout's menu is the one its last opening was given.
    kept[0].second = layout.pButton->GetMenu();
    for (const auto& button : kept) {
        EXPECT_EQ(button.second, button.first->pButton->GetMenu()) << button.first->name;
        EXPECT_TRUE(::IsMenu(button.second)) << "the menu " << button.first->name << " keeps was destroyed";
    }
    script.LetGoAndClose(frame);
}

// A minimized ribbon (Ctrl+F1) drops its tab's category down at a press on
// the tab; the next press on the tab closes it, and the one after opens it
// again: the popup's own closing of a press outside it leaves the press on
// the tab that opened it to the tab.  Restored, the press only activates
// the category.
TEST(RibbonTabLoopTest, AMinimizedRibbonsTabOpensItsCategoryAndASecondPressClosesIt)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    trovtest::CScriptedApp app("Ribbon tabs");
    CMenuButtonFrame frame;
    ASSERT_TRUE(ShowMenuButtonFrame(frame, "Ribbon tabs"));

    CZUDPRibbonBar& ribbon = frame.Ribbon();
    CZUDPRibbonCategory* pHome = ribbon.GetCategory(0);
    CZUDPRibbonTab& tab = pHome->GetTab();
    trovtest::CSystemInputScript script(app);
    const std::function<CPoint()> tabPoint = [&tab] { return ScreenPointOf(&tab, false); };
    auto expectDroppedDown = [&](bool bOpen) {
        script.Expect(bOpen ? "the category shown in a popup" : "no popup open", [&, bOpen] {
            CZUDPPopupMenu* pPopup = tab.GetDroppedDownMenu();
            const std::vector<CZUDPRibbonPanelMenu*> shown = ShownRibbonPopups();
            if (!bOpen) {
                app.Check(pPopup == nullptr && shown.empty(), std::to_string(shown.size()) + " popups open");
                return;
            }
            app.Check(shown.size() == 1 && shown.front() == pPopup,
                      std::to_string(shown.size()) + " popups open, the tab's among them: " +
                          (pPopup != nullptr ? "yes" : "no"));
            if (pPopup == nullptr)
                return;
            app.Check(pHome == ribbon.GetActiveCategory(), "Home is not the active category");
            CRect rectClient;
            ribbon.GetClientRect(&rectClient);
            CPoint ptUnderTabs(0, ribbon.GetTabsHeight());
            ribbon.ClientToScreen(&ptUnderTabs);
            CRect rectPopup;
            pPopup->GetWindowRect(&rectPopup);
            app.Check(rectPopup.TopLeft() == ptUnderTabs && rectPopup.Width() >= rectClient.Width(),
                      "the popup is not under the tabs, as wide as the bar");
        });
    };

    script.Type("Ctrl+F1", VK_F1, true);
    script.Expect("the ribbon minimized", [&] { app.Check(ribbon.IsMinimizedMode() != FALSE, "it is not"); });
    script.MoveOnto("Home's tab", tabPoint);
    for (int nRound = 1; nRound <= 2; ++nRound) {
        script.Prefix("round " + std::to_string(nRound) + ": ");
        script.Click("Home's tab");
        expectDroppedDown(true);
        // Slower than a double click, which on a tab minimizes or restores
        // the ribbon.
        script.Pause();
        script.Click("Home's tab again");
        expectDroppedDown(false);
        script.Pause();
    }
    script.Prefix("");
    script.Type("Ctrl+F1", VK_F1, true);
    script.Expect("the ribbon restored", [&] { app.Check(ribbon.IsMinimizedMode() == FALSE, "it is not"); });
    script.Click("Home's tab");
    expectDroppedDown(false);

    trovtest::RunScriptThenClose(app, script, frame);
}

// A key-tip sequence does what its keys say whatever the mouse did before,
// each round at a person's pace of 250 ms and of 700 ms between keys: the
// application menu, a menu inside it, a collapsed panel's popup, a menu in
// that popup or a quick-access copy's menu opened with the mouse and left
// open (Alt closes them all, and its release shows the tabs' key tips), or
// closed by a choice, by Escape, by a click elsewhere or by a second click
// on the application button.  A menu opened with the mouse from inside a
// popup, and an item chosen in it, leave the keyboard focus where it was:
// a letter typed next reaches the frame, which has it.
TEST(RibbonKeyTipsAfterMouseLoopTest, AKeyTipSequenceDoesWhatItsKeysSayWhateverTheMouseDidBefore)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    trovtest::CScriptedApp app("Ribbon key tips after the mouse");
    CMenuButtonFrame frame;
    ASSERT_TRUE(ShowMenuButtonFrame(frame, "Ribbon key tips after the mouse"));

    trovtest::CSystemInputScript script(app);
    auto element = [&frame](MenuPlace place, CZUDPRibbonButton* pButton) {
        return ShownElement(frame, place, pButton);
    };
    // Where the mouse goes: an element's menu part or command part, an item
    // of an element's open drop-down, the application button, the
    // collapsed panel, the frame's empty area.
    auto menuPart = [&](MenuPlace place, CZUDPRibbonButton* pButton) -> std::function<CPoint()> {
        return [&, place, pButton] { return ScreenPointOf(element(place, pButton), true); };
    };
    auto commandPart = [&](MenuPlace place, CZUDPRibbonButton* pButton) -> std::function<CPoint()> {
        return [&, place, pButton] { return CommandPartPointOf(element(place, pButton)); };
    };
    auto item = [&](MenuPlace place, CZUDPRibbonButton* pButton, int nItem) -> std::function<CPoint()> {
        return [&, place, pButton, nItem] { return trovtest::DropDownItemPoint(OpenDropDown(element(place, pButton)), nItem); };
    };
    const std::function<CPoint()> applicationButton = ApplicationButtonOf(frame);
    const std::function<CPoint()> collapsedPanel = CollapsedPanelOf(frame);
    const std::function<CPoint()> elsewhere = ElsewhereIn(frame);
    auto expectRan = [&](const std::string& what, std::vector<UINT> expected) {
        script.Expect(what, [&, what, expected] { CheckCommandsRan(app, frame.m_commands, expected, what + " "); });
    };
    // A letter typed reaches the window with the keyboard focus, the frame:
    // not a key of the system's, as when no window has the focus.
    auto letterReachesTheFrame = [&] {
        script.Type("a letter", 'X');
        script.Expect("the letter reached the frame", [&] {
            app.Check(frame.m_typed == "x", "the frame was typed \"" + frame.m_typed + "\", not \"x\"");
            frame.m_typed.clear();
        });
    };

    struct Round {
        const char* mouse;              // what the mouse did
        std::function<void()> useMouse; // its rows
        std::vector<std::pair<const char*, UINT>> keys;
        UINT nCommand;                  // what the keys run
    };
    const std::pair<const char*, UINT> alt{"Alt", VK_MENU}, enter{"Enter", VK_RETURN};
    const std::vector<Round> wide = {
        {"the application menu opened and left open",
         [&] { script.ClickOn("the application button", applicationButton); },
         {alt, {"F", 'F'}, {"E", 'E'}, enter}, ID_EXPORT_TEXT},
        {"Export's menu in the application menu opened and left open",
         [&] {
             script.ClickOn("the application button", applicationButton);
             script.ClickOn("Export", menuPart(MenuPlace::ApplicationMenu, frame.m_pExport));
         },
         {alt, {"F", 'F'}, {"E", 'E'}, enter}, ID_EXPORT_TEXT},
        {"Print's menu in the application menu opened and left open",
         [&] {
             script.ClickOn("the application button", applicationButton);
             script.ClickOn("Print's menu part", menuPart(MenuPlace::ApplicationMenu, frame.m_pPrint));
         },
         {alt, {"1", '1'}, enter}, ID_LAYOUT_GRID},
        {"an item of Export's menu in the application menu chosen",
         [&] {
             script.ClickOn("the application button", applicationButton);
             script.ClickOn("Export", menuPart(MenuPlace::ApplicationMenu, frame.m_pExport));
             script.ClickOn("Export's second item", item(MenuPlace::ApplicationMenu, frame.m_pExport, 1));
             expectRan("the item", {ID_EXPORT_XML});
             letterReachesTheFrame();
         },
         {alt, {"F", 'F'}, {"P", 'P'}, enter}, ID_PRINT_PREVIEW},
        {"Print's command part in the application menu clicked",
         [&] {
             script.ClickOn("the application button", applicationButton);
             script.ClickOn("Print's command part", commandPart(MenuPlace::ApplicationMenu, frame.m_pPrint));
             expectRan("Print", {ID_PRINT});
         },
         {alt, {"F", 'F'}, {"E", 'E'}, enter}, ID_EXPORT_TEXT},
        {"the application menu closed by a second click on its button",
         [&] {
             script.ClickOn("the application button", applicationButton);
             script.Pause();
             script.Click("the application button again");
         },
         {alt, {"F", 'F'}, {"P", 'P'}, enter}, ID_PRINT_PREVIEW},
        {"the application menu closed by a click elsewhere",
         [&] {
             script.ClickOn("the application button", applicationButton);
             script.ClickOn("a point elsewhere in the frame", elsewhere);
         },
         {alt, {"1", '1'}, enter}, ID_LAYOUT_GRID},
        {"the application menu closed by Escape",
         [&] {
             script.ClickOn("the application button", applicationButton);
             script.Type("Escape", VK_ESCAPE);
         },
         {alt, {"F", 'F'}, {"E", 'E'}, enter}, ID_EXPORT_TEXT},
        {"Layout's menu on the quick-access toolbar opened and left open",
         [&] {
             script.ClickOn("Layout on the quick-access toolbar", menuPart(MenuPlace::QuickAccess, frame.m_pLayout));
         },
         {alt, {"1", '1'}, enter}, ID_LAYOUT_GRID},
        {"Arrange's items in the panel opened and left open",
         [&] { script.ClickOn("Arrange", menuPart(MenuPlace::Panel, frame.m_pArrange)); },
         {alt, {"H", 'H'}, {"L", 'L'}, enter}, ID_LAYOUT_GRID},
    };
    const std::vector<Round> narrow = {
        {"the collapsed panel's popup and Layout's menu in it opened and left open",
         [&] {
             script.ClickOn("the collapsed panel", collapsedPanel);
             script.ClickOn("Layout in the popup", menuPart(MenuPlace::CollapsedPanel, frame.m_pLayout));
         },
         {alt, {"H", 'H'}, {"Z", 'Z'}, {"M", 'M'}, {"L", 'L'}, enter}, ID_LAYOUT_GRID},
        {"an item of Arrange's items in the collapsed panel's popup chosen",
         [&] {
             script.ClickOn("the collapsed panel", collapsedPanel);
             script.ClickOn("Arrange in the popup", menuPart(MenuPlace::CollapsedPanel, frame.m_pArrange));
             script.ClickOn("Arrange's first item", item(MenuPlace::CollapsedPanel, frame.m_pArrange, 0));
             expectRan("the item", {ID_ARRANGE_FORWARD});
             letterReachesTheFrame();
         },
         {alt, {"H", 'H'}, {"Z", 'Z'}, {"M", 'M'}, {"A", 'A'}, {"B", 'B'}}, ID_ARRANGE_BACKWARD},
        {"the collapsed panel's popup opened and left open",
         [&] { script.ClickOn("the collapsed panel", collapsedPanel); },
         {alt, {"F", 'F'}, {"E", 'E'}, enter}, ID_EXPORT_TEXT},
    };

    auto play = [&](const Round& round, DWORD dwPaceMs) {
        script.Prefix(std::string(round.mouse) + ", then " + script.NamesOf(round.keys) + " " +
                      std::to_string(dwPaceMs) + " ms apart: ");
        round.useMouse();
        for (const auto& key : round.keys) {
            script.TypePaced(key.first, key.second, dwPaceMs);
            // Alt closes every popup the mouse left open, and its release
            // shows the tabs' key tips, not key tips over a popup still
            // open.
            if (key.second == VK_MENU)
                script.Expect("Alt closed every popup and shows the tabs' key tips", [&] {
                    app.Check(ShownRibbonPopups().empty() && !IsLiveWindow(g_activePopupMenu),
                              "a popup is still open after Alt: " + std::to_string(ShownRibbonPopups().size()) +
                                  " of the ribbon's" + (IsLiveWindow(g_activePopupMenu) ? ", a menu" : ""));
                    app.Check(frame.Ribbon().GetKeyTipLevel() == 0,
                              "the key tips are at level " + std::to_string(frame.Ribbon().GetKeyTipLevel()) +
                                  ", not the tabs'");
                });
        }
        expectRan("the keys", {round.nCommand});
        script.Expect("nothing open, no key tips", [&] { CheckNothingOpen(app, frame); });
    };
    for (DWORD dwPaceMs : {250u, 700u}) {
        for (const Round& round : wide)
            play(round, dwPaceMs);
        AddFrameWidthRows(script, frame, "the frame narrowed", 350, true);
        for (const Round& round : narrow)
            play(round, dwPaceMs);
        AddFrameWidthRows(script, frame, "the frame widened", 800, false);
    }

    trovtest::RunScriptThenClose(app, script, frame);
}

// A key-tip sequence typed faster than the program goes idle between its
// keys does what its keys say: the whole sequence reaches the system at
// once (Alt, F, E, Enter; a collapsed panel's Alt, H, Z, M, L, Enter), so
// each popup a key opens gets the keys after it before the loop has gone
// idle even once: they are meant for the popup's own key tips.  Each
// sequence is typed with the mouse unused before it and after the mouse
// left a popup it opened, several times in one run.
TEST(RibbonKeysTypedAheadLoopTest, AKeyTipSequenceTypedAtOnceDoesWhatItsKeysSay)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    trovtest::CScriptedApp app("Ribbon keys typed ahead");
    CMenuButtonFrame frame;
    ASSERT_TRUE(ShowMenuButtonFrame(frame, "Ribbon keys typed ahead"));

    trovtest::CSystemInputScript script(app);
    const std::function<CPoint()> applicationButton = ApplicationButtonOf(frame);
    const std::function<CPoint()> collapsedPanel = CollapsedPanelOf(frame);
    const std::function<CPoint()> layoutOnTheQuickAccessToolbar = [&frame] {
        return ScreenPointOf(ShownElement(frame, MenuPlace::QuickAccess, frame.m_pLayout), true);
    };
    const std::function<CPoint()> elsewhere = ElsewhereIn(frame);
    auto expectAPopupOpen = [&] {
        script.Expect("a popup open", [&] { app.Check(IsLiveWindow(g_activePopupMenu), "none is"); });
    };

    // What the mouse did before the keys: nothing, or a popup opened with
    // it and closed, the cursor left where it was.
    struct MouseUse {
        const char* what;
        std::function<void()> rows;
    };
    const std::vector<MouseUse> wideUses = {
        {"the mouse unused", [] {}},
        {"the application menu opened with the mouse and closed by Escape",
         [&] {
             script.ClickOn("the application button", applicationButton);
             expectAPopupOpen();
             script.Type("Escape", VK_ESCAPE);
         }},
        {"Layout's menu on the quick-access toolbar opened with the mouse and closed by a click elsewhere",
         [&] {
             script.ClickOn("Layout on the quick-access toolbar", layoutOnTheQuickAccessToolbar);
             expectAPopupOpen();
             script.ClickOn("a point elsewhere in the frame", elsewhere);
         }},
    };
    const std::vector<MouseUse> narrowUses = {
        wideUses[0],
        {"the collapsed panel's popup opened with the mouse and closed by Escape",
         [&] {
             script.ClickOn("the collapsed panel", collapsedPanel);
             expectAPopupOpen();
             script.Type("Escape", VK_ESCAPE);
         }},
        wideUses[1],
    };
    struct Sequence {
        const char* keys;
        std::vector<UINT> typed;
        UINT nCommand;  // what the keys run
    };
    const std::vector<Sequence> wide = {
        {"Alt, F, E, Enter", {VK_MENU, 'F', 'E', VK_RETURN}, ID_EXPORT_TEXT},
        {"Alt, F, P, Enter", {VK_MENU, 'F', 'P', VK_RETURN}, ID_PRINT_PREVIEW},
        {"Alt, 1, Enter", {VK_MENU, '1', VK_RETURN}, ID_LAYOUT_GRID},
        {"Alt, 3, B", {VK_MENU, '3', 'B'}, ID_ARRANGE_BACKWARD},
        {"Alt, H, A, F", {VK_MENU, 'H', 'A', 'F'}, ID_ARRANGE_FORWARD},
        {"Alt, H, V, Enter", {VK_MENU, 'H', 'V', VK_RETURN}, ID_PASTE_TEXT},
    };
    const std::vector<Sequence> narrow = {
        {"Alt, H, Z, M, L, Enter", {VK_MENU, 'H', 'Z', 'M', 'L', VK_RETURN}, ID_LAYOUT_GRID},
        {"Alt, H, Z, M, A, B", {VK_MENU, 'H', 'Z', 'M', 'A', 'B'}, ID_ARRANGE_BACKWARD},
        {"Alt, H, Z, M, V, Enter", {VK_MENU, 'H', 'Z', 'M', 'V', VK_RETURN}, ID_PASTE_TEXT},
    };

    auto play = [&](const MouseUse& use, const Sequence& sequence, int nRound) {
        script.Prefix("round " + std::to_string(nRound) + ", " + use.what + ", then " + sequence.keys + ": ");
        use.rows();
        script.Expect("nothing open, no key tips", [&] {
            frame.m_commands.clear();
            CheckNothingOpen(app, frame, "the key tips are up");
        });
        script.TypeAtOnce(sequence.keys, sequence.typed);
        script.Expect("what the keys ran",
                      [&, nCommand = sequence.nCommand] { CheckCommandsRan(app, frame.m_commands, std::vector<UINT>{nCommand}); });
        script.Expect("nothing open, no key tips, the keys back with the frame", [&] {
            CheckNothingOpen(app, frame);
            app.Check(::GetFocus() == frame.m_hWnd, "the frame has not the keyboard focus");
            CloseWhatARoundLeftOpen(frame);
        });
    };
    int nRound = 0;
    for (int nTime = 0; nTime < 2; ++nTime) {
        for (const MouseUse& use : wideUses) {
            for (const Sequence& sequence : wide)
                play(use, sequence, ++nRound);
        }
        AddFrameWidthRows(script, frame, "the frame narrowed", 350, true);
        for (const MouseUse& use : narrowUses) {
            for (const Sequence& sequence : narrow)
                play(use, sequence, ++nRound);
        }
        AddFrameWidthRows(script, frame, "the frame widened", 800, false);
    }

    trovtest::RunScriptThenClose(app, script, frame);
}

// What the keys meet after a popup the mouse opened or the arrows moved
// in: the keys do what they say, and once nothing is open they are the
// frame's again, so a letter typed next reaches it.  The same after F10
// gave the ribbon the keys without key tips and the mouse clicked in it
// (the click leaves that keyboard mode as it leaves the key tips).  Each
// round twice in one run.
TEST(RibbonKeysAfterPopupLoopTest, TheKeysMeetWhatTheyExpectAfterAPopupTheMouseOrTheArrowsUsed)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    trovtest::CScriptedApp app("Ribbon keys after a popup");
    CMenuButtonFrame frame;
    ASSERT_TRUE(ShowMenuButtonFrame(frame, "Ribbon keys after a popup"));

    trovtest::CSystemInputScript script(app);
    const std::function<CPoint()> applicationButton = ApplicationButtonOf(frame);
    const std::function<CPoint()> pasteCommand = [&frame] {
        return CommandPartPointOf(ShownElement(frame, MenuPlace::Panel, frame.m_pPaste));
    };
    auto type = [&](const std::vector<trovtest::CSystemInputScript::NamedKey>& keys) { script.TypePaced(keys, 250); };
    // F10: the ribbon has the keys, no key tips show.
    auto keyboardMode = [&] {
        script.Type("F10", VK_F10);
        script.Expect("the ribbon has the keys without key tips", [&] {
            app.Check(::GetFocus() == frame.Ribbon().GetSafeHwnd() && frame.Ribbon().GetKeyTipLevel() < 0,
                      "F10 did not give the ribbon the keys without key tips");
        });
    };
    auto keyTipsShown = [&](const std::string& what) {
        script.Expect(what, [&, what] {
            app.Check(frame.Ribbon().GetKeyTipLevel() == 0,
                      what + ": the key tips are at level " + std::to_string(frame.Ribbon().GetKeyTipLevel()) +
                          ", not the tabs'");
        });
    };
    // Alt goes down and stays down as the application button is clicked.
    auto clickApplicationButtonWithAlt = [&] {
        script.MoveOnto("the application button", applicationButton);
        script.KeyDown("Alt", VK_MENU);
        script.Click("the application button");
    };
    struct Round {
        const char* what;
        std::function<void()> rows;
        std::vector<UINT> commands;  // what the keys run
    };
    const std::vector<Round> rounds = {
        {"the application button clicked with Alt held, then Alt let go, F, E, Enter",
         [&] {
             clickApplicationButtonWithAlt();
             script.Expect("a popup open", [&] { app.Check(IsLiveWindow(g_activePopupMenu), "none is"); });
             script.KeyUp("Alt", VK_MENU);
             type({{"F", 'F'}, {"E", 'E'}, {"Enter", VK_RETURN}});
         },
         {ID_EXPORT_TEXT}},
        {"the application button clicked with Alt held, then Alt let go, H, L, Enter",
         [&] {
             clickApplicationButtonWithAlt();
             script.KeyUp("Alt", VK_MENU);
             type({{"H", 'H'}, {"L", 'L'}, {"Enter", VK_RETURN}});
         },
         {ID_LAYOUT_GRID}},
        {"the application button clicked with Alt held, then Alt let go, 1, Enter",
         [&] {
             clickApplicationButtonWithAlt();
             script.KeyUp("Alt", VK_MENU);
             type({{"1", '1'}, {"Enter", VK_RETURN}});
         },
         {ID_LAYOUT_GRID}},
        {"F10, then the application button clicked with Alt held, then Alt let go, F, E, Enter",
         [&] {
             keyboardMode();
             clickApplicationButtonWithAlt();
             script.Expect("a popup open", [&] { app.Check(IsLiveWindow(g_activePopupMenu), "none is"); });
             script.KeyUp("Alt", VK_MENU);
             keyTipsShown("Alt let go");
             type({{"F", 'F'}, {"E", 'E'}, {"Enter", VK_RETURN}});
         },
         {ID_EXPORT_TEXT}},
        {"F10, then Paste clicked, then Alt, H, L, Enter",
         [&] {
             keyboardMode();
             script.ClickOn("Paste", pasteCommand);
             type({{"Alt", VK_MENU}});
             keyTipsShown("Alt");
             type({{"H", 'H'}, {"L", 'L'}, {"Enter", VK_RETURN}});
         },
         {ID_PASTE_ALL, ID_LAYOUT_GRID}},
        {"Alt, F, Down, Enter, Enter",
         [&] { type({{"Alt", VK_MENU}, {"F", 'F'}, {"Down", VK_DOWN}, {"Enter", VK_RETURN}, {"Enter", VK_RETURN}}); },
         {ID_EXPORT_TEXT}},
        {"Alt, F, Down, Escape, Escape",
         [&] { type({{"Alt", VK_MENU}, {"F", 'F'}, {"Down", VK_DOWN}, {"Escape", VK_ESCAPE}, {"Escape", VK_ESCAPE}}); },
         {}},
    };
    for (int nTime = 0; nTime < 2; ++nTime) {
        for (const Round& round : rounds) {
            script.Prefix(std::string(nTime == 0 ? "first, " : "again, ") + round.what + ": ");
            script.Expect("nothing ran yet", [&] { frame.m_commands.clear(); });
            round.rows();
            script.Expect("what the keys ran", [&, expected = round.commands] {
                CheckCommandsRan(app, frame.m_commands, expected);
                CheckNothingOpen(app, frame);
                // An Escape left over, with nothing open, is the frame's.
                frame.m_typed.clear();
            });
            script.Type("a letter", 'X');
            script.Expect("the letter reached the frame", [&] {
                app.Check(frame.m_typed == "x", "the frame was typed \"" + frame.m_typed + "\", not \"x\"");
                CloseWhatARoundLeftOpen(frame);
            });
        }
    }

    trovtest::RunScriptThenClose(app, script, frame);
}

// A drop-down of an element inside a popup (the application menu's
// Export, Arrange in the collapsed panel's popup) opens after the menu
// show delay once the cursor rests on it; a click on it before then opens
// it at once.  Closed by Escape before the delay is over, it stays closed;
// left open, it is the same drop-down after the delay: the opening the rest
// had scheduled is over once the click opened it.  The delay is longer
// than the steps from the rest to the Escape take, so that the scheduled
// opening always comes after them.  Each place twice.
TEST(RibbonButtonMenuLoopTest, ADropDownInAPopupClickedOpenBeforeTheShowDelayIsNotOpenedAgainByIt)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    g_menuShowDelay = 1500;
    trovtest::CScriptedApp app("A drop-down in a popup clicked open");
    CMenuButtonFrame frame;
    ASSERT_TRUE(ShowMenuButtonFrame(frame, "A drop-down in a popup clicked open"));

    trovtest::CSystemInputScript script(app);
    const std::vector<PopupPlace> places = PopupPlacesOf(frame);
    const struct {
        PopupPlace at;
        const char* element;
        MenuPlace where;
        CZUDPRibbonButton* pButton;
    } rows[] = {
        {places[0], "Export", MenuPlace::ApplicationMenu, frame.m_pExport},
        {places[1], "Arrange", MenuPlace::CollapsedPanel, frame.m_pArrange},
    };
    trovtest::CMenuShowDelayRows showDelay(script);
    HWND hDropDown = nullptr;  // the drop-down the click opened
    for (int nRun = 1; nRun <= 2; ++nRun)
        for (const auto& row : rows)
            for (const bool bEscape : {true, false}) {
                script.Prefix(std::string(row.element) + " in " + row.at.place + (bEscape ? "" : ", left open") +
                              " (run " + std::to_string(nRun) + "): ");
                AddPlaceReady(script, frame, row.at);
                AddPlaceOpened(script, row.at);
                showDelay.RestBegins("the element");
                const MenuPlace where = row.where;
                CZUDPRibbonButton* pButton = row.pButton;
                script.ClickOn(row.element, [&frame, where, pButton] {
                    return ScreenPointOf(ShownElement(frame, where, pButton), true);
                });
                ExpectPopupsShown(script, std::string(row.element) + "'s drop-down opened by the click", 2);
                script.Row("the drop-down's window", [&hDropDown] {
                    const std::vector<HWND> popups = trovtest::LibraryPopupMenusOfThread();
                    hDropDown = popups.empty() ? nullptr : popups.front();
                });
                if (bEscape)
                    script.Type("Escape", VK_ESCAPE);
                showDelay.StepsWithinTheDelay();
                if (bEscape)
                    ExpectPopupsShown(script, "Escape closed the drop-down", 1);
                showDelay.DelayOver();
                if (bEscape) {
                    ExpectPopupsShown(script, "the drop-down stays closed after the show delay", 1);
                } else {
                    // Left open, it is the same drop-down after the delay: not
                    // opened again over itself.
                    ExpectPopupsShown(script, "the drop-down stays as it is after the show delay", 2);
                    script.Expect("the same drop-down", [&app, &hDropDown] {
                        const std::vector<HWND> popups = trovtest::LibraryPopupMenusOfThread();
                        app.Check(!popups.empty() && popups.front() == hDropDown,
                                  "the drop-down was opened again after the show delay");
                    });
                    script.Type("Escape", VK_ESCAPE);
                    ExpectPopupsShown(script, "Escape closed the drop-down", 1);
                }
                script.Type("Escape", VK_ESCAPE);
                ExpectPopupsShown(script, "Escape closed the popup", 0);
                script.Expect("nothing ran", [&] {
                    app.Check(frame.m_commands.empty(), "ran" + trovtest::ListedCommands(frame.m_commands));
                });
            }

    trovtest::RunScriptThenClose(app, script, frame);
}

// A press of the system's mouse on the top edge of a button's drop-down
// (one pixel above its menu bar's client area) that lies over another
// element of the popup the button is in (the application menu, a collapsed
// panel's popup, a minimized ribbon's category): the drop-down's bar hands
// the press on to the popup's bar under the point, whose element takes it
// and closes the drop-down, deleting the bar that handed it on.  The
// program goes on, the drop-down is closed, and what the element under the
// point does at a click is done once: Print runs its command (and every
// popup closes), Arrange opens its sub-items.  Each place twice in one run.
TEST(RibbonButtonMenuLoopTest, APressOnTheTopEdgeOfADropDownOverItsPopupClosesItAndTheProgramGoesOn)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    trovtest::CScriptedApp app("A press on a drop-down's edge");
    CMenuButtonFrame frame;
    ASSERT_TRUE(ShowMenuButtonFrame(frame, "A press on a drop-down's edge"));

    trovtest::CSystemInputScript script(app);
    const std::vector<PopupPlace> places = PopupPlacesOf(frame);
    const struct {
        PopupPlace at;
        const char* element;  // whose drop-down is pressed on its edge
        CZUDPRibbonButton* pButton;
        CZUDPRibbonButton* pUnder;  // the element of the popup under that edge
        UINT nRuns;                 // what a click on it runs, or 0: it opens its drop-down
    } rows[] = {
        {places[0], "Export", frame.m_pExport, frame.m_pPrint, ID_PRINT},
        {places[1], "Paste", frame.m_pPaste, frame.m_pArrange, 0},
        {places[2], "Paste", frame.m_pPaste, frame.m_pArrange, 0},
    };
    HWND hDropDown = nullptr;  // the drop-down the click opened
    CPoint ptEdge(-1, -1);     // the point of its edge pressed
    for (int nRun = 1; nRun <= 2; ++nRun)
        for (const auto& row : rows) {
            script.Prefix(std::string(row.element) + " in " + row.at.place + " (run " + std::to_string(nRun) + "): ");
            AddPlaceReady(script, frame, row.at);
            AddPlaceOpened(script, row.at);
            CZUDPRibbonButton* pButton = row.pButton;
            script.ClickOn(row.element, [pButton] { return ScreenPointOf(trovtest::ShownInPopup(pButton), true); });
            ExpectPopupsShown(script, std::string(row.element) + "'s drop-down open", 2);
            script.Row("the drop-down's window", [&hDropDown] {
                const std::vector<HWND> popups = trovtest::LibraryPopupMenusOfThread();
                hDropDown = popups.empty() ? nullptr : popups.front();
            });
            // One pixel above the drop-down's menu bar, on its frame, over
            // the popup below it.
            script.MoveOnto("the drop-down's top edge", [&hDropDown, &ptEdge] {
                auto* pDropDown = DYNAMIC_DOWNCAST(CZUDPPopupMenu, CWnd::FromHandlePermanent(hDropDown));
                CZUDPPopupMenuBar* pBar = pDropDown != nullptr ? pDropDown->GetMenuBar() : nullptr;
                if (!IsLiveWindow(pBar))
                    return ptEdge = CPoint(-1, -1);
                CRect rect;
                pBar->GetClientRect(&rect);
                pBar->ClientToScreen(&rect);
                return ptEdge = CPoint(rect.left + 8, rect.top - 1);
            });
            CZUDPRibbonButton* pUnder = row.pUnder;
            script.Expect(std::string("the edge lies over ") + LPCSTR(pUnder->GetText()) + " in " + row.at.place,
                          [&app, &ptEdge, &hDropDown, pUnder] {
                              CZUDPBaseRibbonElement* pShown = trovtest::ShownInPopup(pUnder);
                              CRect rect = pShown != nullptr ? pShown->GetRect() : CRect();
                              if (pShown != nullptr)
                                  pShown->GetParentWnd()->ClientToScreen(&rect);
                              CRect rectDropDown;
                              ::GetWindowRect(hDropDown, &rectDropDown);
                              app.Check(rect.PtInRect(ptEdge) && rectDropDown.PtInRect(ptEdge),
                                        "the drop-down's edge lies over another place");
                          });
            script.Click("the drop-down's top edge");
            script.Expect("the drop-down closed", [&app, &hDropDown] {
                app.Check(!IsLiveWindow(hDropDown) || !::IsWindowVisible(hDropDown), "the drop-down is still open");
            });
            if (row.nRuns != 0) {
                const UINT nRuns = row.nRuns;
                script.Expect(std::string(LPCSTR(pUnder->GetText())) + " ran once, every popup closed", [&app, &frame, nRuns] {
                    CheckCommandsRan(app, frame.m_commands, {nRuns});
                    app.Check(trovtest::LibraryPopupMenusOfThread().empty(), "a popup is still open");
                });
            } else {
                script.Expect(std::string(LPCSTR(pUnder->GetText())) + "'s drop-down open, once, nothing ran",
                              [&app, &frame, pUnder] {
                                  CheckCommandsRan(app, frame.m_commands, {});
                                  const std::vector<HWND> popups = trovtest::LibraryPopupMenusOfThread();
                                  CZUDPPopupMenu* pOpen = OpenDropDown(trovtest::ShownInPopup(pUnder));
                                  app.Check(popups.size() == 2 && pOpen != nullptr && popups.front() == pOpen->m_hWnd,
                                            std::to_string(popups.size()) + " popups show, " +
                                                (pOpen != nullptr ? "the element's drop-down among them"
                                                                  : "not the element's drop-down"));
                              });
                script.Type("Escape", VK_ESCAPE);
                ExpectPopupsShown(script, "Escape closed the drop-down", 1);
                script.Type("Escape", VK_ESCAPE);
                ExpectPopupsShown(script, std::string("Escape closed ") + row.at.place, 0);
            }
            AddPlaceDone(script, frame, row.at);
        }

    trovtest::RunScriptThenClose(app, script, frame);
}

// The program closes every popup as it hears that a button's menu is about
// to open (it shows something of its own instead), for a button in the
// application menu, in a collapsed panel's popup and in a minimized
// ribbon's category, clicked with the system's mouse: the popup goes with
// the copy of the button in it, no drop-down opens, nothing runs and the
// program goes on; nothing of the copy or of the popup is read after the
// announcement (their memory faults once freed).  Each place twice.
TEST(RibbonButtonMenuLoopTest, AButtonWhosePopupTheProgramClosesAsItsMenuIsAnnouncedOpensNothing)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    trovtest::CScriptedApp app("A popup closed as a menu is announced");
    CMenuButtonFrame frame;
    ASSERT_TRUE(ShowMenuButtonFrame(frame, "A popup closed as a menu is announced"));

    trovtest::CSystemInputScript script(app);
    const std::vector<PopupPlace> places = PopupPlacesOf(frame);
    int nAnnounced = 0;
    frame.m_onMenuAnnounced = [&nAnnounced] {
        ++nAnnounced;
        for (HWND hPopup : trovtest::LibraryPopupMenusOfThread())
            ::SendMessageA(hPopup, WM_CLOSE, 0, 0);
    };
    // The popups and the copies in them are made while this is open.
    std::optional<trovtest::FreedBlocksFaultOnThisThread> faultAfterDelete;
    const struct {
        PopupPlace at;
        const char* element;
        CZUDPRibbonButton* pButton;
    } rows[] = {
        {places[0], "Export", frame.m_pExport},
        {places[1], "Paste", frame.m_pPaste},
        {places[2], "Paste", frame.m_pPaste},
    };
    for (int nRun = 1; nRun <= 2; ++nRun)
        for (const auto& row : rows) {
            script.Prefix(std::string(row.element) + " in " + row.at.place + " (run " + std::to_string(nRun) + "): ");
            AddPlaceReady(script, frame, row.at);
            script.Row("the popup's memory faults once freed", [&] { faultAfterDelete.emplace(); });
            AddPlaceOpened(script, row.at);
            CZUDPRibbonButton* pButton = row.pButton;
            script.Row("the announcements counted", [&nAnnounced] { nAnnounced = 0; });
            script.ClickOn(row.element, [pButton] { return ScreenPointOf(trovtest::ShownInPopup(pButton), true); });
            script.Row("the memory freed from now on is the system's again", [&] { faultAfterDelete.reset(); });
            ExpectPopupsShown(script, "every popup closed, no drop-down", 0);
            script.Expect("the opening announced once, nothing ran", [&app, &frame, &nAnnounced] {
                app.Check(nAnnounced == 1, std::to_string(nAnnounced) + " announcements");
                CheckCommandsRan(app, frame.m_commands, {});
            });
            AddPlaceDone(script, frame, row.at);
        }

    trovtest::RunScriptThenClose(app, script, frame);
    frame.m_onMenuAnnounced = nullptr;
}
