// The buttons of a bar after its buttons changed, by every way a user or
// the program changes them, in a program whose menu bar is fixed across
// its frame's top (it neither docks nor floats: its size never changes
// with its buttons) and whose toolbars "Standard" and "Edit" dock at the
// frame's foot, each in a row of its own with room to grow; with the
// system's own mouse and keys in the program's own loop: in customization,
// Delete and Start Group from a button's menu, on a menu title and on a
// toolbar button, and a toolbar's button carried onto the menu bar; the
// program's own InsertButton and RemoveButton followed by RecalcLayoutNow,
// on the menu bar, on a toolbar and on a page of large buttons (whose size
// is its parent's to give, never its buttons'); the program's
// CreateFromMenu giving the menu bar another menu and the frame's back.  After each change every
// button of the bar lies where the bar lays it out, side by side from its
// start (none left at the place it had before, none inserted without a
// place), and the button the change moved or brought is clicked where it
// shows and does what it does.  Each change is made twice; where the user
// arranged something the program is closed and started again, and the
// start shows every bar as the close left it and the next close saves the
// same bytes.  Runs on a desktop of its own (OWN_RUN): the system's input
// goes to the desktop of the thread that sends it.
#include "framework/win/Ole.h"
#include "res/ui/commandbars.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/RegistryValuesWin.h"
#include "tests/common/SystemInputScriptWin.h"
#include "tests/common/ui/DockBars.h"
#include "tests/common/ui/MenuBoundWin.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/common/ui/WorkspaceApp.h"
#include "tests/ui/commandbars/MenuBarTestResources.h"
#include "tests/ui/commandbars/ToolBarTestResources.h"
#include "tests/ui/commandbars/ToolBarTestSupport.h"
#include "tests/ui/commandbars/bars/BarsRoundTripUser.h"
#include "tests/ui/commandbars/customize/CustomizeInTheLoop.h"
#include "tests/ui/commandbars/customize/CustomizeRoundTripProgram.h"
#include "tests/ui/commandbars/customize/CustomizeRoundTripResources.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/commandbars/CmdUsageCount.h"
#include "ui/commandbars/ZUDPCustomizeButton.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarDropSource.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/commandbars/customize/ZUDPToolbarCustomize.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPMenuHash.h"
#include "ui/ribbon/ZUDPOutlookBarPane.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using trovtest::CScriptedApp;
using trovtest::CSystemInputScript;
using Wait = CSystemInputScript::Wait;

const CPoint kNowhere(-1, -1);
constexpr UINT kMenuBarId = 0xE800 + 60;
constexpr UINT kStandardBarId = 0xE800 + 61;
constexpr UINT kEditBarId = 0xE800 + 62;
constexpr UINT kPageId = 0xE800 + 63;
// The commands of the page of large buttons' items (Item 1 runs the first).
constexpr UINT kFirstItemCommand = 0x9400;
constexpr UINT kLastItemCommand = kFirstItemCommand + 15;

// The program's frame, made from the customization round trip's frame
// resources (File, Edit, Help; Help > Customize... opens the
// customization sheet): its menu bar fixed across its top, Standard and
// Edit made from their toolbar resources and docked at its foot.  The
// program's commands run and do nothing the test sees (each use counts).
// It deletes itself with its window.
class CFixedMenuBarFrame : public CZUDPFrameWnd {
public:
    CZUDPMenuBar m_menuBar;
    CZUDPToolBar m_standard;
    CZUDPToolBar m_edit;
    // A page of large buttons over the frame's left side, made by the
    // cases that use it: Item 1 to Item 5.
    CZUDPOutlookBarPane m_page;
    // How often each item's command ran.
    std::map<UINT, int> m_itemRuns;

    ~CFixedMenuBarFrame() override
    {
        if (m_hDocumentMenu != nullptr) {
            g_menuHash.RemoveMenu(m_hDocumentMenu);
            ::DestroyMenu(m_hDocumentMenu);
        }
    }
    // Another menu the program gives its menu bar: its document type's
    // (File, Log, View, Window).
    HMENU DocumentMenu()
    {
        if (m_hDocumentMenu == nullptr)
            m_hDocumentMenu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_ROUND_TRIP_DOC));
        return m_hDocumentMenu;
    }
    bool MakePage()
    {
        CZUDPOutlookBarPane::ResetSharedImages();
        if (!m_page.CreatePage(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, kPageId, 0))
            return false;
        for (int i = 0; i < 5; ++i)
            if (!m_page.AddIconButton(::LoadIconA(nullptr, MAKEINTRESOURCEA(32512)),
                                      ("Item " + std::to_string(i + 1)).c_str(), kFirstItemCommand + UINT(i)))
                return false;
        m_page.SetWindowPos(&CWnd::wndTop, 0, 40, 120, 300, SWP_NOACTIVATE);
        return true;
    }
    CZUDPToolbarCustomize* Sheet() const
    {
        return g_customizeSheet != nullptr && ::IsWindow(g_customizeSheet->GetSafeHwnd()) ? g_customizeSheet : nullptr;
    }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.x = 0;
        cs.y = 0;
        cs.cx = 720;
        cs.cy = 480;
        return CZUDPFrameWnd::PreCreateWindow(cs);
    }
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CZUDPFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        if (!trovtest::AddDockBars(*this) || !m_menuBar.CreateBar(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, kMenuBarId))
            return -1;
        DockBarAtSite(&m_menuBar, AFX_IDW_DOCKBAR_TOP, nullptr);
        const struct {
            CZUDPToolBar& bar;
            UINT id;
            UINT resource;
            const char* name;
        } toolbars[] = {{m_standard, kStandardBarId, IDR_TEST_TOOLBAR, "Standard"},
                        {m_edit, kEditBarId, IDR_TEST_TOOLBAR_SECOND, "Edit"}};
        for (const auto& made : toolbars) {
            if (!toolbartest::MakeProgramToolbar(made.bar, *this, made.id, made.resource, made.name, CBRS_BOTTOM))
                return -1;
            DockBarAtSite(&made.bar, AFX_IDW_DOCKBAR_BOTTOM, nullptr);
        }
        return 0;
    }
    void PostNcDestroy() override { delete this; }
    void OnCommand() {}
    void OnItem(UINT uiCommand) { ++m_itemRuns[uiCommand]; }
    // Help > Customize...: the customization sheet, at the screen's right
    // edge beside the frame; it deletes itself when it closes.
    void OnCustomize()
    {
        if (g_customizeSheet != nullptr)
            return;
        auto* pSheet = new CZUDPToolbarCustomize(this, TRUE, 0x001 | 0x002 | 0x008);
        if (!pSheet->Create()) {
            delete pSheet;
            return;
        }
        CRect rectSheet;
        pSheet->GetWindowRect(rectSheet);
        pSheet->SetWindowPos(nullptr, ::GetSystemMetrics(SM_CXSCREEN) - rectSheet.Width(), 0, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER);
    }
    DECLARE_MESSAGE_MAP()

private:
    HMENU m_hDocumentMenu = nullptr;
};

BEGIN_MESSAGE_MAP(CFixedMenuBarFrame, CZUDPFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_ROUND_TRIP_CUSTOMIZE, &CFixedMenuBarFrame::OnCustomize)
    ON_COMMAND(ID_TEST_MENU_NEW, &CFixedMenuBarFrame::OnCommand)
    ON_COMMAND(ID_TEST_OPEN, &CFixedMenuBarFrame::OnCommand)
    ON_COMMAND(ID_TEST_SAVE, &CFixedMenuBarFrame::OnCommand)
    ON_COMMAND(ID_TEST_PRINT, &CFixedMenuBarFrame::OnCommand)
    ON_COMMAND(ID_TEST_CUT, &CFixedMenuBarFrame::OnCommand)
    ON_COMMAND(ID_TEST_PASTE, &CFixedMenuBarFrame::OnCommand)
    ON_COMMAND(ID_ROUND_TRIP_CLEAR, &CFixedMenuBarFrame::OnCommand)
    ON_COMMAND(ID_ROUND_TRIP_REFRESH, &CFixedMenuBarFrame::OnCommand)
    ON_COMMAND(ID_ROUND_TRIP_ABOUT, &CFixedMenuBarFrame::OnCommand)
    ON_COMMAND(ID_TEST_MENU_CASCADE, &CFixedMenuBarFrame::OnCommand)
    ON_COMMAND_RANGE(kFirstItemCommand, kLastItemCommand, &CFixedMenuBarFrame::OnItem)
END_MESSAGE_MAP()

// A text as a button shows it: no access-key marks, no keys after a tab.
std::string ShownText(const char* text)
{
    std::string shown;
    for (const char* p = text; *p != '\0' && *p != '\t'; ++p)
        if (*p != '&')
            shown += *p;
    return shown;
}

// A button's words in the findings: its text as shown, or its command.
std::string NameOf(const CZUDPToolbarButton& button)
{
    if (button.IsSeparator())
        return "a separator";
    const std::string shown = ShownText(button.text);
    return shown.empty() ? "command " + std::to_string(button.commandId) : shown;
}

// The bar's button of the words (its text as shown, or "command N"), -1
// without one.
int IndexOf(const CZUDPToolBar& bar, const std::string& name)
{
    for (int i = 0; i < bar.GetCount(); ++i)
        if (!bar.GetButtonAt(i)->IsSeparator() && NameOf(*bar.GetButtonAt(i)) == name)
            return i;
    return -1;
}

std::string CommandName(UINT uiCommand) { return "command " + std::to_string(uiCommand); }

// The screen middle of the bar's button of the words where the user sees
// it; (-1, -1) where the button has no place on the bar or lies hidden.
CPoint ButtonPoint(const CZUDPToolBar& bar, const std::string& name)
{
    const CZUDPToolbarButton* pButton = bar.GetButtonAt(IndexOf(bar, name));
    if (pButton == nullptr || !pButton->visible || pButton->overflowHidden || pButton->rect.IsRectEmpty() ||
        !bar.IsWindowVisible())
        return kNowhere;
    CRect rect = pButton->rect;
    bar.ClientToScreen(&rect);
    const CPoint pt = rect.CenterPoint();
    const HWND hUnder = ::WindowFromPoint(pt);
    return hUnder == bar.GetSafeHwnd() ? pt : kNowhere;
}

// A docked horizontal bar lays its buttons out side by side from its
// start, one row: what differs from that, in words (a button left where
// it was before a change, a button inserted without a place).
std::vector<std::string> PlacementFindings(const CZUDPToolBar& bar, const std::string& barName)
{
    std::vector<std::string> findings;
    CRect rectClient;
    bar.GetClientRect(&rectClient);
    int x = rectClient.left + 1;
    for (int i = 0; i < bar.GetCount(); ++i) {
        const CZUDPToolbarButton& button = *bar.GetButtonAt(i);
        if (&button == static_cast<const CZUDPToolbarButton*>(bar.GetOverflowButton()))
            continue;
        const CRect& rect = button.rect;
        if (!button.IsSeparator() && button.visible && (button.overflowHidden || rect.IsRectEmpty()))
            findings.push_back(NameOf(button) + " has no place on " + barName + " (" +
                               (button.overflowHidden ? "in the chevron" : "an empty rectangle") + ")");
        if (rect.left != x)
            findings.push_back(NameOf(button) + " (button " + std::to_string(i) + ") starts at x " +
                               std::to_string(rect.left) + " on " + barName + ", where the one before it ends at " +
                               std::to_string(x));
        if (rect.right > rectClient.right)
            findings.push_back(NameOf(button) + " reaches past the end of " + barName);
        if (!button.overflowHidden)
            x = rect.right;
    }
    return findings;
}

// A page of large buttons lays its buttons out one below the other from
// its top, each the page's gap below the one before (the first one gap
// below the top: the page is not scrolled here): what differs, in words.
std::vector<std::string> PagePlacementFindings(const CZUDPToolBar& page)
{
    std::vector<std::string> findings;
    CRect rectClient;
    page.GetClientRect(&rectClient);
    const CZUDPToolbarButton* pFirst = page.GetButtonAt(0);
    const int nGap = pFirst != nullptr ? pFirst->rect.top - rectClient.top : 0;
    int y = rectClient.top;
    for (int i = 0; i < page.GetCount(); ++i) {
        const CZUDPToolbarButton& button = *page.GetButtonAt(i);
        if (button.rect.IsRectEmpty())
            findings.push_back(NameOf(button) + " has no place on the page (an empty rectangle)");
        if (button.rect.top != y + nGap)
            findings.push_back(NameOf(button) + " (button " + std::to_string(i) + ") starts at y " +
                               std::to_string(button.rect.top) + " on the page, where the one before it ends at " +
                               std::to_string(y) + " and the gap is " + std::to_string(nGap));
        y = button.rect.bottom;
    }
    return findings;
}

// A bar as the user sees it: where it lies in the frame and each button's
// words and place.
std::string Shown(const CZUDPToolBar& bar)
{
    CRect rect;
    bar.GetWindowRect(&rect);
    if (CWnd* pFrame = bar.GetTopLevelParent())
        pFrame->ScreenToClient(&rect);
    auto place = [](const CRect& r) {
        return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
               std::to_string(r.bottom) + ")";
    };
    std::string text = place(rect) + ":";
    for (int i = 0; i < bar.GetCount(); ++i) {
        const CZUDPToolbarButton& button = *bar.GetButtonAt(i);
        if (&button != static_cast<const CZUDPToolbarButton*>(bar.GetOverflowButton()))
            text += " " + NameOf(button) + " " + place(button.rect);
    }
    return text;
}

std::string ShownBars(CFixedMenuBarFrame& frame)
{
    return "the menu bar " + Shown(frame.m_menuBar) + "; Standard " + Shown(frame.m_standard) + "; Edit " +
           Shown(frame.m_edit);
}

// The screen middle of the item of a command in the system's menu shown
// now; (-1, -1) without one.
CPoint SystemMenuItemPoint(UINT uiCommand)
{
    const HWND hMenuWnd = trovtest::ShownSystemMenuWindow();
    const HMENU hMenu = hMenuWnd != nullptr ? HMENU(::SendMessageA(hMenuWnd, MN_GETHMENU, 0, 0)) : nullptr;
    for (int i = 0; hMenu != nullptr && i < ::GetMenuItemCount(hMenu); ++i) {
        RECT rect = {};
        if (::GetMenuItemID(hMenu, i) == uiCommand && ::GetMenuItemRect(nullptr, hMenu, UINT(i), &rect))
            return CRect(rect).CenterPoint();
    }
    return kNowhere;
}

// The menu title's menu shows.
bool TitleMenuOpen(const CZUDPToolBar& bar, const std::string& title)
{
    const auto* pTitle = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, bar.GetButtonAt(IndexOf(bar, title)));
    return pTitle != nullptr && pTitle->openPopup != nullptr && ::IsWindow(pTitle->openPopup->GetSafeHwnd()) &&
           ::IsWindowVisible(pTitle->openPopup->GetSafeHwnd());
}

// How the bar's buttons change in a case.
enum class Change {
    kMenuTitlesDeleted,        // customization: Delete from Edit's menu, then from File's
    kToolbarButtonsDeleted,    // customization: Delete from Standard's Open's menu, then Save's
    kMenuTitlesStartGroups,    // customization: Start Group from Help's menu, then Edit's
    kButtonsOntoTheMenuBar,    // customization: Standard's Print carried onto the menu bar, then Save
    kProgramChangesMenuBar,    // InsertButton or RemoveButton, then RecalcLayoutNow, on the menu bar
    kProgramChangesToolbar,    // the same on Standard
    kProgramChangesPage,       // the same on a page of large buttons
    kMenuReplacedAndGivenBack, // CreateFromMenu: another menu on the menu bar, then the frame's
};

struct Case {
    const char* what;
    Change change;
    bool restart;  // the user arranged something: the next start shows it
};

const Case kCases[] = {
    {"Delete from a menu title's menu in customization", Change::kMenuTitlesDeleted, true},
    {"Delete from a toolbar button's menu in customization", Change::kToolbarButtonsDeleted, true},
    {"Start Group from a menu title's menu in customization", Change::kMenuTitlesStartGroups, true},
    {"a toolbar's button carried onto the menu bar in customization", Change::kButtonsOntoTheMenuBar, true},
    {"the program inserts and removes menu titles, then RecalcLayoutNow", Change::kProgramChangesMenuBar, false},
    {"the program inserts and removes toolbar buttons, then RecalcLayoutNow", Change::kProgramChangesToolbar, false},
    {"the program inserts and removes a page's large buttons, then RecalcLayoutNow", Change::kProgramChangesPage,
     false},
    {"the program gives the menu bar another menu and the frame's back (CreateFromMenu)",
     Change::kMenuReplacedAndGivenBack, false},
};

// The user of one start, with the system's mouse and keys.
class User {
public:
    User(CFixedMenuBarFrame& frame, CSystemInputScript& script) : m_frame(frame), m_script(script), m_app(script.App())
    {
        m_script.PressesOfTheirOwn(true);
    }

    CZUDPToolBar& MenuBar() { return m_frame.m_menuBar; }

    // Every button of the bar where the bar lays it out.
    void ExpectPlaced(const std::string& when, CZUDPToolBar& bar, const std::string& barName)
    {
        m_script.Expect(when + ": every button of " + barName + " at its place", [this, &bar, barName] {
            for (const std::string& finding : PlacementFindings(bar, barName))
                m_app.Check(false, finding + ": " + Shown(bar));
        });
    }

    // A menu title clicked: its menu opens; Escape closes it.
    void TitleClicked(const std::string& title)
    {
        CZUDPToolBar& bar = MenuBar();
        m_script.ClickOn(title, [&bar, title] { return ButtonPoint(bar, title); });
        m_script.Expect(title + "'s menu open", [this, &bar, title] {
            m_app.Check(TitleMenuOpen(bar, title), title + "'s menu did not open: " + Shown(bar));
        });
        m_script.Type("Escape", VK_ESCAPE);
        m_script.Expect(title + "'s menu closed", [this, &bar, title] {
            m_app.Check(!TitleMenuOpen(bar, title), title + "'s menu is still open");
        });
    }

    // A toolbar button clicked where it shows: its command runs once.
    void ButtonClicked(CZUDPToolBar& bar, const std::string& barName, UINT uiCommand)
    {
        auto nBefore = std::make_shared<UINT>(0);
        const std::string name = CommandName(uiCommand);
        m_script.Row("the uses of " + name + " noted", [nBefore, uiCommand] { *nBefore = g_commandUsage.GetCount(uiCommand); });
        m_script.ClickOn(name + " on " + barName, [&bar, uiCommand] {
            const CZUDPToolbarButton* pButton = bar.GetButtonAt(bar.FindCommandIndex(uiCommand));
            return pButton != nullptr ? ButtonPoint(bar, NameOf(*pButton)) : kNowhere;
        });
        m_script.Expect(name + " ran", [this, nBefore, uiCommand, name] {
            m_app.Check(g_commandUsage.GetCount(uiCommand) == *nBefore + 1,
                        name + " ran " + std::to_string(g_commandUsage.GetCount(uiCommand) - *nBefore) +
                            " times, not once");
        });
    }

    // Every button of the page of large buttons where the page lays it out.
    void ExpectPagePlaced(const std::string& when)
    {
        m_script.Expect(when + ": every button of the page at its place", [this] {
            for (const std::string& finding : PagePlacementFindings(m_frame.m_page))
                m_app.Check(false, finding + ": " + Shown(m_frame.m_page));
        });
    }

    // An item of the page of large buttons clicked where it shows: its
    // command runs once.
    void ItemOfThePageClicked(const std::string& item, UINT uiCommand)
    {
        auto nBefore = std::make_shared<int>(0);
        m_script.Row("the runs of " + item + " noted",
                     [this, nBefore, uiCommand] { *nBefore = m_frame.m_itemRuns[uiCommand]; });
        CZUDPToolBar& page = m_frame.m_page;
        m_script.ClickOn(item + " on the page", [&page, item] { return ButtonPoint(page, item); });
        m_script.Expect(item + " ran", [this, nBefore, uiCommand, item] {
            const int nRuns = m_frame.m_itemRuns[uiCommand] - *nBefore;
            m_app.Check(nRuns == 1, item + " ran " + std::to_string(nRuns) + " times, not once");
        });
    }

    // An item of the menu that shows now clicked.
    void ItemClicked(const std::string& item)
    {
        m_script.ClickOn(item, [item] {
            return bars_round_trip::RowPoint(bars_round_trip::InnermostPopup(), item);
        });
    }

    // The customization sheet opened from Help > Customize..., and closed
    // by its Close.
    void SheetOpened()
    {
        m_script.ClickOn("Help", [this] { return ButtonPoint(MenuBar(), "Help"); });
        ItemClicked("Customize...");
        m_script.Expect("the sheet open", [this] {
            m_app.Check(m_frame.Sheet() != nullptr && g_customizeMode, "the customization sheet did not open");
        });
    }
    void SheetClosed()
    {
        m_script.ClickOn("the sheet's Close", [this] {
            CZUDPToolbarCustomize* pSheet = m_frame.Sheet();
            const HWND hClose = pSheet != nullptr ? ::GetDlgItem(pSheet->GetSafeHwnd(), IDCANCEL) : nullptr;
            RECT rect = {};
            if (hClose == nullptr || !::GetWindowRect(hClose, &rect))
                return kNowhere;
            return CRect(rect).CenterPoint();
        });
        m_script.Expect("the sheet closed", [this] {
            m_app.Check(m_frame.Sheet() == nullptr && !g_customizeMode, "the customization sheet is still open");
        });
    }

    // In customization: the button's menu by a right click on it, and an
    // item of it clicked.
    void ButtonMenuChoice(CZUDPToolBar& bar, const std::string& button, UINT uiItem, const std::string& item)
    {
        m_script.MoveOnto(button, [&bar, button] { return ButtonPoint(bar, button); });
        m_script.Press(button + " (right button)", VK_RBUTTON);
        // The button's menu is the system's: its loop runs the script's
        // ticks and has no idle pass.
        m_script.Release(button + " (right button)", VK_RBUTTON, Wait::kTaken);
        m_script.Row("the button's menu shows", [this, button] {
            m_app.NextWhen(button + "'s menu shown", [] { return trovtest::ShownSystemMenuWindow() != nullptr; });
        });
        auto pt = std::make_shared<CPoint>(kNowhere);
        m_script.MoveTo("near " + item, [pt, uiItem] {
            *pt = SystemMenuItemPoint(uiItem);
            return pt->x < 0 ? *pt : CPoint(pt->x - 1, pt->y);
        }, Wait::kTaken);
        m_script.MoveTo(item, [pt] { return *pt; }, Wait::kTaken);
        // (No pause row before the press: the menu's loop has no idle pass
        // to end it.)
        m_script.PressesOfTheirOwn(false);
        m_script.Press(item, PrimaryMouseButton(), Wait::kTaken);
        m_script.PressesOfTheirOwn(true);
        m_script.Release(item);
        m_script.Expect("the button's menu closed", [this] {
            m_app.Check(trovtest::ShownSystemMenuWindow() == nullptr, "the button's menu is still open");
        });
    }

    // In customization: a toolbar's button carried onto the menu bar after
    // its last title and let go there.
    void CarriedOntoTheMenuBar(CZUDPToolBar& from, const std::string& fromName, UINT uiCommand)
    {
        const std::string name = CommandName(uiCommand);
        m_script.MoveOnto(name, [&from, name] { return ButtonPoint(from, name); });
        m_script.Row(name + " pressed", [this] {
            g_toolbarDropSource.m_bDragBegan = FALSE;
            m_app.Check(m_script.Mouse().Press(PrimaryMouseButton()) != FALSE, "the press was not sent");
            m_app.NextWhen("the system's drag loop", trovtest::InTheSystemsDragLoop);
        });
        m_script.MoveTo("below the button", [&from, name] {
            const CPoint pt = ButtonPoint(from, name);
            return pt.x < 0 ? pt : CPoint(pt.x, pt.y + 30);
        }, Wait::kTaken);
        m_script.MoveTo("the menu bar after its last title", [this] {
            CZUDPToolBar& bar = MenuBar();
            const CZUDPToolbarButton* pLast = bar.GetButtonAt(bar.GetCount() - 1);
            if (pLast == nullptr)
                return kNowhere;
            CRect rect = pLast->rect;
            bar.ClientToScreen(&rect);
            return CPoint(rect.right + 12, rect.CenterPoint().y);
        }, Wait::kTaken);
        m_script.Row("the menu bar shows where the button goes", [this] {
            CZUDPToolBar* pBar = &MenuBar();
            m_app.NextWhen("the insertion mark on the menu bar", [pBar] { return pBar->GetInsertionIndex() >= 0; });
        });
        // The next row comes after the loop's idle pass: the drag is over.
        m_script.Row("let go", [this] {
            m_app.Check(m_script.Mouse().Release(PrimaryMouseButton()) != FALSE, "the release was not sent");
        });
        m_script.Expect("the drag over", [this, &from, fromName, name] {
            m_app.Check(!trovtest::InTheSystemsDragLoop(), "the drag did not end");
            m_app.Check(IndexOf(MenuBar(), name) == MenuBar().GetCount() - 1,
                        name + " is not the menu bar's last button: " + Shown(MenuBar()));
            m_app.Check(IndexOf(from, name) < 0, fromName + " still shows " + name);
        });
    }

    // The program's own change of a bar, in its loop.
    void ProgramChange(const std::string& what, std::function<void()> change) { m_script.Row(what, std::move(change)); }

    // A menu title clicked and an item of its menu clicked.
    void ItemChosen(const std::string& title, const std::string& item)
    {
        CZUDPToolBar& bar = MenuBar();
        m_script.ClickOn(title, [&bar, title] { return ButtonPoint(bar, title); });
        ItemClicked(item);
    }

    void Holds(CZUDPToolBar& bar, const std::string& barName, const std::string& button)
    {
        m_script.Expect(barName + " shows " + button, [this, &bar, barName, button] {
            m_app.Check(IndexOf(bar, button) >= 0, barName + " does not show " + button + ": " + Shown(bar));
        });
    }

    void Gone(CZUDPToolBar& bar, const std::string& barName, const std::string& button)
    {
        m_script.Expect(button + " gone from " + barName, [this, &bar, barName, button] {
            m_app.Check(IndexOf(bar, button) < 0, barName + " still shows " + button + ": " + Shown(bar));
        });
    }

private:
    CFixedMenuBarFrame& m_frame;
    CSystemInputScript& m_script;
    CScriptedApp& m_app;
};

// A menu title of the program's own, with a menu of one item.
CZUDPToolbarMenuButton* NewTitle(const char* text)
{
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, ID_ROUND_TRIP_ABOUT, "&About");
    auto* pTitle = new CZUDPToolbarMenuButton(0, hMenu, -1, text, FALSE);
    ::DestroyMenu(hMenu);
    pTitle->showText = TRUE;
    return pTitle;
}

void AddChangeRows(User& user, CFixedMenuBarFrame& frame, Change change)
{
    CZUDPMenuBar& menuBar = frame.m_menuBar;
    CZUDPToolBar& standard = frame.m_standard;
    switch (change) {
    case Change::kMenuTitlesDeleted:
        user.SheetOpened();
        for (const char* title : {"Edit", "File"}) {
            user.ButtonMenuChoice(menuBar, title, ID_ZUDP_BUTTON_DELETE, "Delete");
            user.Gone(menuBar, "the menu bar", title);
            user.ExpectPlaced(std::string(title) + " deleted", menuBar, "the menu bar");
        }
        user.SheetClosed();
        user.TitleClicked("Help");
        break;
    case Change::kToolbarButtonsDeleted:
        user.SheetOpened();
        for (UINT uiCommand : {UINT(ID_TEST_OPEN), UINT(ID_TEST_SAVE)}) {
            user.ButtonMenuChoice(standard, CommandName(uiCommand), ID_ZUDP_BUTTON_DELETE, "Delete");
            user.Gone(standard, "Standard", CommandName(uiCommand));
            user.ExpectPlaced(CommandName(uiCommand) + " deleted", standard, "Standard");
        }
        user.SheetClosed();
        user.ButtonClicked(standard, "Standard", ID_TEST_PRINT);
        break;
    case Change::kMenuTitlesStartGroups:
        user.SheetOpened();
        for (const char* title : {"Help", "Edit"}) {
            user.ButtonMenuChoice(menuBar, title, ID_ZUDP_BUTTON_START_GROUP, "Start Group");
            user.ExpectPlaced(std::string("a group started at ") + title, menuBar, "the menu bar");
        }
        user.SheetClosed();
        user.TitleClicked("Help");
        user.TitleClicked("Edit");
        break;
    case Change::kButtonsOntoTheMenuBar:
        user.SheetOpened();
        // (Commands that the short menus do not always show: each use of
        // them counts.)
        for (const auto& [pFrom, fromName, uiCommand] :
             {std::make_tuple(&standard, "Standard", UINT(ID_TEST_PRINT)),
              std::make_tuple(&frame.m_edit, "Edit", UINT(ID_TEST_PASTE))}) {
            user.CarriedOntoTheMenuBar(*pFrom, fromName, uiCommand);
            user.ExpectPlaced(CommandName(uiCommand) + " on the menu bar", menuBar, "the menu bar");
            user.ExpectPlaced(CommandName(uiCommand) + " off " + fromName, *pFrom, fromName);
        }
        user.SheetClosed();
        user.ButtonClicked(menuBar, "the menu bar", ID_TEST_PRINT);
        user.ButtonClicked(menuBar, "the menu bar", ID_TEST_PASTE);
        break;
    case Change::kProgramChangesMenuBar: {
        // The program adds a title before Help, then at the end; it takes
        // Edit off, then the title it added first.
        const struct {
            const char* added;
            bool beforeHelp;
            const char* removed;
        } times[] = {{"&Tools", true, "Edit"}, {"E&xtras", false, "Tools"}};
        for (const auto& time : times) {
            const std::string added = ShownText(time.added);
            user.ProgramChange("the program inserts " + added, [&menuBar, time] {
                const int iAt = time.beforeHelp ? IndexOf(menuBar, "Help") : -1;
                CZUDPToolbarMenuButton* pTitle = NewTitle(time.added);
                if (menuBar.InsertButton(pTitle, iAt) < 0)
                    delete pTitle;
                menuBar.RecalcLayoutNow();
            });
            user.ExpectPlaced(added + " inserted", menuBar, "the menu bar");
            user.TitleClicked(added);
            const std::string removed = time.removed;
            user.ProgramChange("the program removes " + removed, [&menuBar, removed] {
                menuBar.RemoveButton(IndexOf(menuBar, removed));
                menuBar.RecalcLayoutNow();
            });
            user.Gone(menuBar, "the menu bar", removed);
            user.ExpectPlaced(removed + " removed", menuBar, "the menu bar");
            user.TitleClicked("Help");
        }
        break;
    }
    case Change::kProgramChangesToolbar: {
        // The program adds Clear at the end, then Refresh before Print; it
        // takes Open off, then Clear.
        const struct {
            UINT added;
            const char* text;
            UINT before;
            UINT removed;
            UINT clicked;
        } times[] = {{ID_ROUND_TRIP_CLEAR, "Clear", 0, ID_TEST_OPEN, ID_TEST_PRINT},
                     {ID_ROUND_TRIP_REFRESH, "Refresh", ID_TEST_PRINT, ID_ROUND_TRIP_CLEAR, ID_TEST_PRINT}};
        for (const auto& time : times) {
            const std::string added = time.text;
            user.ProgramChange("the program inserts " + added, [&standard, time] {
                const int iAt = time.before != 0 ? standard.FindCommandIndex(time.before) : -1;
                auto* pButton = new CZUDPToolbarButton(time.added, -1, time.text);
                pButton->showText = TRUE;
                if (standard.InsertButton(pButton, iAt) < 0)
                    delete pButton;
                standard.RecalcLayoutNow();
            });
            user.ExpectPlaced(added + " inserted", standard, "Standard");
            user.ButtonClicked(standard, "Standard", time.added);
            const std::string removed = CommandName(time.removed);
            const UINT uiRemoved = time.removed;
            user.ProgramChange("the program removes " + removed, [&standard, uiRemoved] {
                standard.RemoveButton(standard.FindCommandIndex(uiRemoved));
                standard.RecalcLayoutNow();
            });
            user.ExpectPlaced(removed + " removed", standard, "Standard");
            user.ButtonClicked(standard, "Standard", time.clicked);
        }
        break;
    }
    case Change::kProgramChangesPage: {
        // The program takes Item 2 off, then adds Item 6 first; then takes
        // Item 4 off and adds Item 7 at the end.  The item after the one
        // gone and the one added are clicked where they show.
        const struct {
            const char* removed;
            const char* after;
            UINT afterCommand;
            int number;
            bool first;
        } times[] = {{"Item 2", "Item 3", kFirstItemCommand + 2, 6, true},
                     {"Item 4", "Item 5", kFirstItemCommand + 4, 7, false}};
        CZUDPOutlookBarPane& page = frame.m_page;
        for (const auto& time : times) {
            const std::string removed = time.removed;
            user.ProgramChange("the program removes " + removed, [&page, removed] {
                page.RemoveButton(IndexOf(page, removed));
                page.RecalcLayoutNow();
            });
            user.Gone(page, "the page", removed);
            user.ExpectPagePlaced(removed + " removed");
            user.ItemOfThePageClicked(time.after, time.afterCommand);
            const std::string added = "Item " + std::to_string(time.number);
            const UINT uiAdded = kFirstItemCommand + UINT(time.number - 1);
            const bool bFirst = time.first;
            user.ProgramChange("the program inserts " + added, [&page, added, uiAdded, bFirst] {
                auto* pButton = new CZUDPOutlookButton;
                pButton->commandId = uiAdded;
                pButton->text = added.c_str();
                pButton->imageIndex = 0;
                pButton->locked = TRUE;
                if (page.InsertButton(pButton, bFirst ? 0 : -1) < 0)
                    delete pButton;
                page.RecalcLayoutNow();
            });
            user.Holds(page, "the page", added);
            user.ExpectPagePlaced(added + " inserted");
            user.ItemOfThePageClicked(added, uiAdded);
        }
        break;
    }
    case Change::kMenuReplacedAndGivenBack:
        for (int nTime = 0; nTime < 2; ++nTime) {
            user.ProgramChange("the program gives the menu bar its document menu (CreateFromMenu)", [&frame] {
                frame.m_menuBar.CreateFromMenu(frame.DocumentMenu(), FALSE, FALSE);
            });
            user.Holds(menuBar, "the menu bar", "Window");
            user.ExpectPlaced("the document menu", menuBar, "the menu bar");
            user.TitleClicked("Window");
            user.ProgramChange("the program gives the menu bar the frame's menu back (CreateFromMenu)", [&frame] {
                frame.m_menuBar.CreateFromMenu(frame.m_hMenuDefault, TRUE, FALSE);
            });
            user.Holds(menuBar, "the menu bar", "Help");
            user.ExpectPlaced("the frame's menu", menuBar, "the menu bar");
            user.TitleClicked("Help");
        }
        break;
    }
}

class ChangedBarButtonsLoopTest : public trovtest::RegistryTestKey {
protected:
    void SetUp() override
    {
        RegistryTestKey::SetUp();
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(AfxOleInit());
    }

    trovtest::MenuGlobalsScope m_menus;
};

} // namespace

TEST_F(ChangedBarButtonsLoopTest, EveryButtonLiesWhereItsBarLaysItOutAndIsClickedThereAfterAChange)
{
    for (const Case& row : kCases) {
        SCOPED_TRACE(row.what);
        ::RegDeleteTreeA(HKEY_CURRENT_USER, Path());
        customize_round_trip::LibraryAtProcessStart library;
        std::string shownAtClose;
        std::vector<trovtest::RegistryValue> saved[2];
        const int nStarts = row.restart ? 2 : 1;
        bool bPlayed = true;
        for (int nStart = 0; nStart < nStarts && bPlayed; ++nStart) {
            SCOPED_TRACE(nStart == 0 ? "the first start" : "the start after the close");
            library.Apply();
            trovtest::CWorkspaceApp app(CompanyKey());
            auto* pFrame = new CFixedMenuBarFrame;
            ASSERT_TRUE(pFrame->LoadFrame(IDR_ROUND_TRIP_FRAME, WS_OVERLAPPEDWINDOW)) << "the program's frame was not made";
            CFixedMenuBarFrame& frame = *pFrame;
            trovtest::ShowAsTheProgramStarts(app, frame);
            if (row.change == Change::kProgramChangesPage) {
                ASSERT_TRUE(frame.MakePage()) << "the page of large buttons was not made";
            }
            CSystemInputScript script(app);
            User user(frame, script);
            if (nStart == 0) {
                AddChangeRows(user, frame, row.change);
                script.Expect("what shows as the program closes",
                              [&frame, &shownAtClose] { shownAtClose = ShownBars(frame); });
            } else {
                script.Expect("what shows as the program starts again", [&app, &frame, &shownAtClose] {
                    const std::string shown = ShownBars(frame);
                    app.Check(shown == shownAtClose, "the start shows " + shown + "; the close left " + shownAtClose);
                });
            }
            bPlayed = trovtest::RunScriptThenTheUserCloses(app, script, frame);
            trovtest::CollectRegistryValues(HKEY_CURRENT_USER, std::string(Path()), saved[nStart]);
        }
        if (bPlayed && row.restart) {
            const std::string difference = trovtest::SavesDifference(saved[0], saved[1]);
            EXPECT_TRUE(difference.empty()) << "the first close and the second saved " << difference;
        }
    }
    CZUDPOutlookBarPane::ResetSharedImages();
    ::RegDeleteTreeA(HKEY_CURRENT_USER, Path());
}
