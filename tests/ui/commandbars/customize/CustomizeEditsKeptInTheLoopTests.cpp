// What the user changes through the customization sheet stays changed,
// driven through the program's own loop with the user's mouse and keys:
// a title dragged off the menu bar stays off when the Menu page opens,
// when another menu is chosen there and when the sheet closes; keys
// removed on the Keyboard page stay removed at the program's next start
// and come back with Reset All; a key given to a document type reaches
// every document template of that type and is there at the next start; a
// menu reset on the Menu page shows as its resource has it, and every
// menu is stored with its own titles, at the next start too.
#include "framework/ScopedValue.h"
#include "framework/Seam.h"
#include "framework/win/Accelerators.h"
#include "framework/win/DocTemplate.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/Ole.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/customize.h"
#include "tests/common/DragLoopWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/RegistryValuesWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/common/ui/WorkspaceApp.h"
#include "tests/ui/commandbars/MenuBarTestResources.h"
#include "tests/ui/commandbars/customize/CustomizeInTheLoop.h"
#include "tests/ui/commandbars/customize/CustomizePagesTestResources.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarDropSource.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/commandbars/ZUDPToolbarSystemMenuButton.h"
#include "ui/commandbars/customize/ZUDPCustomizePage.h"
#include "ui/commandbars/customize/ZUDPKeyboardPage.h"
#include "ui/commandbars/customize/ZUDPMenuPage.h"
#include "ui/commandbars/customize/ZUDPOptionsPage.h"
#include "ui/commandbars/customize/ZUDPToolbarCustomize.h"
#include "ui/commandbars/customize/ZUDPToolbarsPage.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/foundation/ZUDPContextMenuManager.h"
#include "ui/foundation/ZUDPKeyboardManager.h"
#include "ui/foundation/ZUDPMenuHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using trovtest::AddComboChoice;
using trovtest::AddUserClick;
using trovtest::CScriptedApp;
using trovtest::ComboText;
using trovtest::ItemOfList;
using trovtest::Joined;
using trovtest::ListBoxTexts;
using trovtest::MiddleOf;
using trovtest::MiddleOfDialogItem;
using trovtest::TabOfPage;
using trovtest::TitlesOf;
using EditsTable = trovtest::StepTable;

// The sheet a program opens on its frame (it deletes itself when closed),
// to the right of the frame so that the frame's bars stay in sight.
CZUDPToolbarCustomize* OpenCustomizeSheet(CFrameWnd& frame, UINT uiFlags = 0)
{
    auto* pSheet = new CZUDPToolbarCustomize(&frame, TRUE, uiFlags);
    if (!pSheet->Create()) {
        delete pSheet;
        return nullptr;
    }
    CRect rectFrame;
    frame.GetWindowRect(rectFrame);
    pSheet->SetWindowPos(nullptr, rectFrame.right + 8, rectFrame.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    trovtest::PumpPending();
    return pSheet;
}

// A title dragged off a menu bar in customization mode: the user presses
// it, moves the mouse off the bar (the drag begins) and lets it go over a
// window that takes no drop, or drags it along a path of the caller's.
// The same for an item of a popup menu open meanwhile (its bar found as
// the step comes).
class MenuTitleDrag {
public:
    using BarOf = std::function<CZUDPToolBar*()>;
    void Add(EditsTable& table, CScriptedApp& app, CZUDPToolBar& bar, std::string title, CWnd& dropOver,
             CPoint ptDropClient)
    {
        Add(table, app, [&bar]() -> CZUDPToolBar* { return &bar; }, std::move(title), dropOver, ptDropClient);
    }
    void Add(EditsTable& table, CScriptedApp& app, BarOf barOf, std::string title, CWnd& dropOver, CPoint ptDropClient)
    {
        const trovtest::ButtonDrag::Waypoint drop = trovtest::ClientPointOf(dropOver, ptDropClient);
        AddAlong(table, app, barOf, title, {drop, drop});
        table.push_back({"the title let go off the bar", [&app, barOf, title] {
                             CZUDPToolBar* pBar = barOf();
                             if (pBar == nullptr)
                                 return;
                             const std::vector<std::string> titles = TitlesOf(*pBar);
                             app.Check(std::find(titles.begin(), titles.end(), title) == titles.end(),
                                       title + " left the bar: " + Joined(titles));
                         }});
    }
    // The title pressed and dragged along the path (each point found as
    // the drag comes to it), let go at its last point: the caller checks
    // where it landed.
    void AddAlong(EditsTable& table, CScriptedApp& app, BarOf barOf, std::string title,
                  std::vector<trovtest::ButtonDrag::Waypoint> path)
    {
        m_drag.Add(table, app, "the drag of " + title,
                   trovtest::GripOnBarButton([barOf, title](int& iButton, std::string& whyNot) -> CZUDPToolBar* {
                       CZUDPToolBar* pBar = barOf();
                       if (pBar == nullptr) {
                           whyNot = "the bar of " + title + " is not there";
                           return nullptr;
                       }
                       for (int i = 0; i < pBar->GetCount(); ++i)
                           if (pBar->GetButtonAt(i)->text == title.c_str())
                               iButton = i;
                       whyNot = title + " is not on the bar";
                       return pBar;
                   }),
                   std::move(path));
    }

private:
    trovtest::ButtonDrag m_drag;
};

// ---------------------------------------------------------------------------
// The menu bar's titles edited while the sheet is open

// A program's frame with the library's menu bar made from the frame's menu
// resource (File, Edit), and a document type with a menu of its own (File,
// Log, Window).
class MenuBarEditsInTheLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(AfxOleInit());
        m_pTemplate = new CMultiDocTemplate(IDR_TEST_KEYS_DOC);   // owned by the application
        m_app.AddDocTemplate(m_pTemplate);
        ASSERT_TRUE(m_frame.LoadFrame(IDR_TEST_KEYS_FRAME));
        m_hFrameMenu = ::GetMenu(m_frame.GetSafeHwnd());
        ASSERT_NE(nullptr, m_hFrameMenu);
        // A menu handle of an earlier test's may have come back for these
        // menus: its snapshot is not theirs.
        g_menuHash.RemoveMenu(m_hFrameMenu);
        g_menuHash.RemoveMenu(m_pTemplate->m_hMenuShared);
        m_frame.SetWindowPos(nullptr, 0, 0, 480, 360, SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_TRUE(m_bar.CreateBar(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE800 + 20));
        m_frame.RegisterBar(&m_bar);
        m_frame.ShowWindow(SW_SHOWNA);
        m_frame.RecalcLayout();
        ASSERT_EQ(Titles({"&File", "&Edit"}), Titles());
    }
    void TearDown() override
    {
        if (g_customizeSheet != nullptr)
            g_customizeSheet->DestroyWindow();
        g_menuHash.RemoveMenu(m_hFrameMenu);
        g_menuHash.RemoveMenu(m_pTemplate->m_hMenuShared);
        m_bar.DestroyWindow();
        m_frame.DestroyWindow();
        trovtest::PumpPending();
    }

    using TitleList = std::vector<std::string>;
    static TitleList Titles(TitleList titles) { return titles; }
    TitleList Titles() const { return TitlesOf(m_bar); }
    // The titles the bar must show: the frame's menu without those the
    // user dragged off, or the document type's menu as it was.
    TitleList Expected() const
    {
        if (m_bar.GetMenu() == m_pTemplate->m_hMenuShared)
            return {"&File", "&Log", "&Window"};
        TitleList titles;
        for (const char* title : {"&File", "&Edit"})
            if (std::find(m_dragged.begin(), m_dragged.end(), title) == m_dragged.end())
                titles.push_back(title);
        return titles;
    }
    void CheckTitles(const std::string& when)
    {
        const TitleList titles = Titles();
        const char* shown = m_bar.GetMenu() == m_pTemplate->m_hMenuShared ? "the document type's menu" : "the frame's menu";
        m_app.Check(titles == Expected(), when + ": the bar shows " + shown + " as " + Joined(titles) + ", not " +
                                              Joined(Expected()));
    }

    // The title dragged off the bar and let go over the frame's empty
    // client area.
    void AddDragOff(EditsTable& table, const char* title)
    {
        m_drag.Add(table, m_app, m_bar, title, m_frame, CPoint(240, 260));
        table.push_back({"the bar after the drag", [this, title] {
                             m_dragged.push_back(title);
                             CheckTitles("after the drag");
                         }});
    }

    trovtest::MenuGlobalsScope m_menus;
    ScopedValue<CZUDPToolBar*> m_selected{g_customizeSelectedBar};
    CScriptedApp m_app;
    CMultiDocTemplate* m_pTemplate = nullptr;
    CZUDPFrameWnd m_frame;
    CZUDPMenuBar m_bar;
    HMENU m_hFrameMenu = nullptr;
    std::vector<std::string> m_dragged;
    MenuTitleDrag m_drag;
};

// The sheet open on its Toolbars or Menu page, Edit dragged off the bar,
// then the Menu tab clicked, the other menu chosen in the page's combo box
// and back, and Close: the bar keeps the edit through every step.  (Only
// the page's Reset builds a menu from its resource again.)  So does a bar
// the user took every title off.  The control: the Menu page never
// opened.
TEST_F(MenuBarEditsInTheLoopTest, ATitleDraggedOffTheMenuBarStaysOffThroughTheMenuPageAndClose)
{
    enum class Act { ToolbarsTab, MenuTab, DragEditOff, DragFileOff, ChooseDocumentMenu, ChooseDefaultMenu, Close };
    struct Case {
        const char* name;
        std::vector<Act> acts;
    };
    const Case cases[] = {
        {"dragged on the Toolbars page, then the Menu tab clicked and Close",
         {Act::ToolbarsTab, Act::DragEditOff, Act::MenuTab, Act::Close}},
        {"dragged on the Menu page, then Close", {Act::MenuTab, Act::DragEditOff, Act::Close}},
        {"dragged on the Menu page, the document type's menu chosen and the default menu again, then Close",
         {Act::MenuTab, Act::DragEditOff, Act::ChooseDocumentMenu, Act::ChooseDefaultMenu, Act::Close}},
        {"every title dragged off on the Toolbars page, then the Menu tab clicked and Close",
         {Act::ToolbarsTab, Act::DragEditOff, Act::DragFileOff, Act::MenuTab, Act::Close}},
        {"control: dragged on the Toolbars page, the Menu page never opened, then Close",
         {Act::ToolbarsTab, Act::DragEditOff, Act::Close}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dragged.clear();
        CZUDPToolbarCustomize* pSheet = OpenCustomizeSheet(m_frame);
        ASSERT_NE(nullptr, pSheet);
        const HWND hSheet = pSheet->GetSafeHwnd();
        auto* pMenuPage = dynamic_cast<CZUDPMenuPage*>(pSheet->GetMenuPage());
        ASSERT_NE(nullptr, pMenuPage);
        ASSERT_GE(pSheet->GetPageIndex(pMenuPage), 0) << "the sheet offers the Menu page";

        EditsTable table;
        for (Act act : c.acts) {
            switch (act) {
            case Act::ToolbarsTab:
                AddUserClick(table, "the Toolbars tab clicked", TabOfPage(*pSheet, pSheet->GetToolbarsPage()));
                table.push_back({"the Toolbars page shown", [this, pSheet] {
                                     m_app.Check(pSheet->GetActivePage() == pSheet->GetToolbarsPage(),
                                                 "the Toolbars page is the sheet's page");
                                 }});
                break;
            case Act::MenuTab:
                AddUserClick(table, "the Menu tab clicked", TabOfPage(*pSheet, pMenuPage));
                table.push_back({"the Menu page shown", [this, pSheet, pMenuPage] {
                                     m_app.Check(pSheet->GetActivePage() == pMenuPage, "the Menu page is the sheet's page");
                                     m_app.Check(m_bar.GetMenu() == m_bar.GetDefaultMenu(), "the bar shows the frame's menu");
                                     CheckTitles("the Menu page open");
                                 }});
                break;
            case Act::DragEditOff:
                AddDragOff(table, "&Edit");
                break;
            case Act::DragFileOff:
                AddDragOff(table, "&File");
                break;
            case Act::ChooseDocumentMenu:
            case Act::ChooseDefaultMenu: {
                const bool bDocument = act == Act::ChooseDocumentMenu;
                AddComboChoice(table, bDocument ? "the document type chosen in the page's combo box"
                                                : "the default menu chosen in the page's combo box",
                               pMenuPage->m_wndMenuesList, bDocument ? "Controller log" : "Default Menu");
                table.push_back({"the chosen menu on the bar", [this, bDocument] {
                                     m_app.Check(m_bar.GetMenu() == (bDocument ? m_pTemplate->m_hMenuShared
                                                                               : m_bar.GetDefaultMenu()),
                                                 "the bar shows the chosen menu");
                                     CheckTitles(bDocument ? "the document type's menu chosen" : "the default menu chosen");
                                 }});
                break;
            }
            case Act::Close:
                AddUserClick(table, "Close clicked", MiddleOfDialogItem(*pSheet, IDCANCEL));
                table.push_back({"the sheet closed", [this, hSheet] {
                                     m_app.Check(!::IsWindow(hSheet) && !g_customizeMode, "Close ended the sheet");
                                     CheckTitles("the sheet closed");
                                 }});
                break;
            }
        }
        const std::vector<std::string> failures = m_app.RunTable(&m_frame, table);
        EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
        if (::IsWindow(hSheet))
            ::DestroyWindow(hSheet);
        trovtest::PumpPending();

        // The next case starts from the frame's menu as its resource has it.
        ASSERT_TRUE(m_bar.ReloadFromResource());
        m_hFrameMenu = m_bar.GetDefaultMenu();
        ASSERT_EQ(Titles({"&File", "&Edit"}), Titles());
    }
}

// ---------------------------------------------------------------------------
// Keys removed, reset and given to a document type, across the program's starts

// The program's main frame, made from its resources (menu, keys Ctrl+N New
// and Ctrl+O Open) with the library's menu bar, counting the commands the
// keys run.
class CKeysFrame : public CZUDPFrameWnd {
public:
    int newRuns = 0;
    int openRuns = 0;
    void OnNew() { ++newRuns; }
    void OnOpen() { ++openRuns; }
    CZUDPMenuBar& MenuBar() { return m_menuBar; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CZUDPFrameWnd::OnCreate(lpCreateStruct) == -1 ||
            !m_menuBar.CreateBar(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE800 + 20))
            return -1;
        RegisterBar(&m_menuBar);
        return 0;
    }
    CZUDPMenuBar m_menuBar;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CKeysFrame, CZUDPFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_TEST_MENU_NEW, &CKeysFrame::OnNew)
    ON_COMMAND(ID_TEST_MENU_OPEN, &CKeysFrame::OnOpen)
END_MESSAGE_MAP()

class KeysKeptInTheLoopTest : public trovtest::RegistryTestKey {
protected:
    void SetUp() override
    {
        RegistryTestKey::SetUp();
        trovtest::InitFrameworkForTests();
    }

    // The keyboard page of an open sheet.
    static CZUDPKeyboardPage* KeyboardPageOf(CZUDPToolbarCustomize* pSheet)
    {
        auto* pPage = pSheet != nullptr ? dynamic_cast<CZUDPKeyboardPage*>(pSheet->GetKeyboardPage()) : nullptr;
        return pPage != nullptr && pSheet->GetPageIndex(pPage) >= 0 ? pPage : nullptr;
    }
    static int CommandItem(CZUDPKeyboardPage& page, UINT uiCommand)
    {
        for (int i = 0; i < page.m_wndCommandsList.GetCount(); ++i) {
            auto* pButton = reinterpret_cast<CZUDPToolbarButton*>(page.m_wndCommandsList.GetItemData(i));
            if (pButton != nullptr && pButton->commandId == uiCommand)
                return i;
        }
        return -1;
    }

    // The Keyboard tab clicked, and "All Commands" chosen as the category.
    void AddKeyboardPageOpened(EditsTable& table, CScriptedApp& app, CZUDPToolbarCustomize& sheet,
                               CZUDPKeyboardPage& page)
    {
        AddUserClick(table, "the Keyboard tab clicked", TabOfPage(sheet, &page));
        AddComboChoice(table, "All Commands chosen", page.m_wndCategoryList, "All Commands");
        table.push_back({"the Keyboard page on All Commands", [&app, &sheet, &page] {
                             app.Check(sheet.GetActivePage() == &page, "the Keyboard page is the sheet's page");
                             app.Check(ComboText(page.m_wndCategoryList) == "All Commands",
                                       "the category chosen is " + ComboText(page.m_wndCategoryList));
                         }});
    }
    // The command clicked in the commands list; its keys listed.
    void AddCommandChosen(EditsTable& table, CScriptedApp& app, CZUDPKeyboardPage& page, UINT uiCommand,
                          const char* what, std::vector<std::string> keys)
    {
        AddUserClick(table, what, ItemOfList(page.m_wndCommandsList, [&page, uiCommand] {
                         return CommandItem(page, uiCommand);
                     }));
        table.push_back({what, [&app, &page, keys, uiCommand] {
                             const int iCommand = CommandItem(page, uiCommand);
                             CString chosen;
                             if (page.m_wndCommandsList.GetCurSel() >= 0)
                                 page.m_wndCommandsList.GetText(page.m_wndCommandsList.GetCurSel(), chosen);
                             app.Check(iCommand >= 0 && page.m_wndCommandsList.GetCurSel() == iCommand,
                                       "the command chosen is \"" + std::string(chosen) + "\"");
                             const std::vector<std::string> listed = ListBoxTexts(page.m_wndCurrentKeysList);
                             app.Check(listed == keys, "its keys are " + Joined(listed) + ", not " + Joined(keys));
                         }});
    }
    // The command's only key clicked and removed.
    void AddKeyRemoved(EditsTable& table, CScriptedApp& app, CZUDPKeyboardPage& page, UINT uiCommand,
                       const char* what, const char* key)
    {
        AddCommandChosen(table, app, page, uiCommand, what, {key});
        AddUserClick(table, what, ItemOfList(page.m_wndCurrentKeysList, [] { return 0; }));
        AddUserClick(table, what, MiddleOf(page.m_wndRemoveButton));
        table.push_back({what, [&app, &page] {
                             app.Check(page.m_wndCurrentKeysList.GetCount() == 0, "Remove took the key off the list");
                         }});
    }
    // Reset All clicked and answered Yes.
    void AddResetAll(EditsTable& table, CScriptedApp& app, CZUDPKeyboardPage& page)
    {
        table.push_back({"Reset All about to be clicked", [this] { m_prompts.clear(); }});
        AddUserClick(table, "Reset All clicked", MiddleOfDialogItem(page, 16647));
        table.push_back({"Reset All answered Yes", [this, &app] {
                             app.Check(m_prompts.size() == 1, "the user was asked " + std::to_string(m_prompts.size()) +
                                                                  " times");
                         }});
    }
    void AddSheetClosed(EditsTable& table, CScriptedApp& app, CZUDPToolbarCustomize& sheet)
    {
        const HWND hSheet = sheet.GetSafeHwnd();
        AddUserClick(table, "Close clicked", MiddleOfDialogItem(sheet, IDCANCEL));
        table.push_back({"the sheet closed", [&app, hSheet] {
                             app.Check(!::IsWindow(hSheet) && g_customizeSheet == nullptr, "Close ended the sheet");
                         }});
    }
    // Ctrl and a key typed into the frame, and the command it ran: the one
    // expected, or none ("").
    void AddCtrlKeyTyped(EditsTable& table, CScriptedApp& app, CKeysFrame& frame, UINT key, const std::string& expected)
    {
        auto pRunsBefore = std::make_shared<std::pair<int, int>>();
        auto pCtrl = std::make_shared<std::unique_ptr<trovtest::HeldKey>>();
        const std::string what = std::string("Ctrl+") + char(key) + " typed into the frame";
        table.push_back({"the frame takes the keys", [&frame, pRunsBefore, pCtrl, key] {
                             *pRunsBefore = {frame.newRuns, frame.openRuns};
                             *pCtrl = std::make_unique<trovtest::HeldKey>(BYTE(VK_CONTROL));
                             trovtest::PostKeyDown(frame.GetSafeHwnd(), key);
                             trovtest::PostKeyUp(frame.GetSafeHwnd(), key);
                         }});
        table.push_back({"the key typed", [&app, &frame, pRunsBefore, pCtrl, what, expected] {
                             pCtrl->reset();
                             const int nNew = frame.newRuns - pRunsBefore->first;
                             const int nOpen = frame.openRuns - pRunsBefore->second;
                             const std::string ran = std::string(nNew > 0 ? "New " : "") + (nOpen > 0 ? "Open " : "");
                             const std::string expectedRan = expected.empty() ? "" : expected + " ";
                             app.Check(ran == expectedRan, what + " ran " + (ran.empty() ? "nothing " : ran) + "where " +
                                                               (expected.empty() ? "nothing" : expected) + " should run");
                         }});
    }
    void AddFrameClosed(EditsTable& table, CFrameWnd& frame)
    {
        const HWND hFrame = frame.GetSafeHwnd();
        table.push_back({"the program closed", [hFrame] { ::PostMessageA(hFrame, WM_SYSCOMMAND, SC_CLOSE, 0); }});
    }

    std::vector<std::string> m_prompts;
    ScopedSeam<int(HWND, const char*, const char*, UINT)> m_box{
        g_frameworkSeams.messageBox, [this](HWND, const char* text, const char*, UINT) {
            m_prompts.push_back(text);
            return IDYES;
        }};
};

// One start of the program: its application object (the workspace, with
// the keyboard manager), and its main frame made from its resources, which
// loads the state the last start saved.
struct KeysProgramStart {
    explicit KeysProgramStart(const CString& company) : app(company) {}
    ~KeysProgramStart()
    {
        app.m_pMainWnd = nullptr;   // destroying the main window would end the thread's loop
        if (frame.GetSafeHwnd() != nullptr)
            frame.DestroyWindow();
        trovtest::PumpPending();
        g_menuHash.RemoveMenu(hFrameMenu);   // a later menu given its handle is not it
    }
    bool Start()
    {
        if (!app.CreateKeyboardManager() || !frame.LoadFrame(IDR_TEST_KEYS_FRAME))
            return false;
        hFrameMenu = frame.MenuBar().GetDefaultMenu();
        frame.SetWindowPos(nullptr, 0, 0, 480, 360, SWP_NOZORDER | SWP_NOACTIVATE);
        frame.ShowWindow(SW_SHOWNA);
        return true;
    }
    trovtest::CWorkspaceApp app;
    CKeysFrame frame;
    HMENU hFrameMenu = nullptr;
};

} // namespace

// Each key of the frame's table selected on the Keyboard page and removed,
// then Reset All answered Yes: the keys come back on the page, and after
// Close they run their commands again.
TEST_F(KeysKeptInTheLoopTest, KeysRemovedOnTheKeyboardPageComeBackWithResetAll)
{
    KeysProgramStart start(CompanyKey());
    ASSERT_TRUE(start.Start());
    CZUDPToolbarCustomize* pSheet = OpenCustomizeSheet(start.frame);
    CZUDPKeyboardPage* pPage = KeyboardPageOf(pSheet);
    ASSERT_NE(nullptr, pPage);
    CScriptedApp& app = start.app;
    EditsTable table;
    AddKeyboardPageOpened(table, app, *pSheet, *pPage);
    AddKeyRemoved(table, app, *pPage, ID_TEST_MENU_NEW, "New's key removed", "Ctrl+N");
    AddKeyRemoved(table, app, *pPage, ID_TEST_MENU_OPEN, "Open's key removed", "Ctrl+O");
    table.push_back({"the frame without keys", [&] {
                         app.Check(start.frame.GetDefaultAccelerator() == nullptr, "the frame has no key left");
                     }});
    AddResetAll(table, app, *pPage);
    AddCommandChosen(table, app, *pPage, ID_TEST_MENU_NEW, "New chosen after Reset All", {"Ctrl+N"});
    AddCommandChosen(table, app, *pPage, ID_TEST_MENU_OPEN, "Open chosen after Reset All", {"Ctrl+O"});
    AddSheetClosed(table, app, *pSheet);
    AddCtrlKeyTyped(table, app, start.frame, 'N', "New");
    AddCtrlKeyTyped(table, app, start.frame, 'O', "Open");
    AddFrameClosed(table, start.frame);
    const std::vector<std::string> failures = app.RunTable(&start.frame, table);
    EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
}

// The same removal, then the program closed and started again: the keys
// stay removed (the emptied table was stored as such), the Keyboard page
// is still offered for the frame's table, and its Reset All gives the keys
// back, which the start after that finds stored.
TEST_F(KeysKeptInTheLoopTest, KeysRemovedOnTheKeyboardPageStayRemovedAtTheNextStartUntilResetAll)
{
    {
        KeysProgramStart start(CompanyKey());
        ASSERT_TRUE(start.Start());
        CZUDPToolbarCustomize* pSheet = OpenCustomizeSheet(start.frame);
        CZUDPKeyboardPage* pPage = KeyboardPageOf(pSheet);
        ASSERT_NE(nullptr, pPage);
        EditsTable table;
        AddKeyboardPageOpened(table, start.app, *pSheet, *pPage);
        AddKeyRemoved(table, start.app, *pPage, ID_TEST_MENU_NEW, "New's key removed", "Ctrl+N");
        AddKeyRemoved(table, start.app, *pPage, ID_TEST_MENU_OPEN, "Open's key removed", "Ctrl+O");
        AddSheetClosed(table, start.app, *pSheet);
        AddCtrlKeyTyped(table, start.app, start.frame, 'N', "");
        AddFrameClosed(table, start.frame);
        const std::vector<std::string> failures = start.app.RunTable(&start.frame, table);
        ASSERT_TRUE(failures.empty()) << "the first start:\n" << CScriptedApp::Joined(failures);
    }
    {
        KeysProgramStart start(CompanyKey());
        ASSERT_TRUE(start.Start());
        // The program makes its sheet; the user opens it after typing.
        auto* pSheet = new CZUDPToolbarCustomize(&start.frame, TRUE, 0);
        CZUDPKeyboardPage* pPage = KeyboardPageOf(pSheet);
        if (pPage == nullptr)
            delete pSheet;
        ASSERT_NE(nullptr, pPage) << "the sheet offers no Keyboard page for the frame whose keys were all removed";
        EditsTable table;
        AddCtrlKeyTyped(table, start.app, start.frame, 'N', "");
        AddCtrlKeyTyped(table, start.app, start.frame, 'O', "");
        table.push_back({"the customization sheet opened", [&] {
                             const BOOL bMade = pSheet->Create();
                             start.app.Check(bMade != FALSE, "the sheet opened");
                             if (!bMade) {
                                 delete pSheet;
                                 return;
                             }
                             CRect rectFrame;
                             start.frame.GetWindowRect(rectFrame);
                             pSheet->SetWindowPos(nullptr, rectFrame.right + 8, rectFrame.top, 0, 0,
                                                  SWP_NOSIZE | SWP_NOZORDER);
                         }});
        AddKeyboardPageOpened(table, start.app, *pSheet, *pPage);
        table.push_back({"the frame's table offered", [&] {
                             start.app.Check(ComboText(pPage->m_wndViewTypeList) == "Default",
                                             "the table chosen is \"" + ComboText(pPage->m_wndViewTypeList) + "\"");
                         }});
        AddCommandChosen(table, start.app, *pPage, ID_TEST_MENU_NEW, "New chosen", {});
        AddResetAll(table, start.app, *pPage);
        AddCommandChosen(table, start.app, *pPage, ID_TEST_MENU_NEW, "New chosen after Reset All", {"Ctrl+N"});
        AddSheetClosed(table, start.app, *pSheet);
        AddCtrlKeyTyped(table, start.app, start.frame, 'N', "New");
        AddFrameClosed(table, start.frame);
        const std::vector<std::string> failures = start.app.RunTable(&start.frame, table);
        ASSERT_TRUE(failures.empty()) << "the second start:\n" << CScriptedApp::Joined(failures);
    }
    {
        KeysProgramStart start(CompanyKey());
        ASSERT_TRUE(start.Start());
        EditsTable table;
        AddCtrlKeyTyped(table, start.app, start.frame, 'O', "Open");
        AddFrameClosed(table, start.frame);
        const std::vector<std::string> failures = start.app.RunTable(&start.frame, table);
        EXPECT_TRUE(failures.empty()) << "the third start:\n" << CScriptedApp::Joined(failures);
    }
}

namespace {

// An MDI program's main frame made from its resources, noting the child
// that was active each time the document type's Clear ran.
// The program's Customize command: its menu's item, or its key.
constexpr UINT kCustomizeCommand = 0x8C41;

class CKeysMDIFrame : public CZUDPMDIFrameWnd {
public:
    std::vector<HWND> clearedIn;
    void OnClear() { clearedIn.push_back(MDIGetActiveHwnd()); }
    // The sheet with the menu options shown.
    void OnCustomize() { OpenCustomizeSheet(*this, ZUDP_CUSTOMIZE_MENU_SHADOWS | ZUDP_CUSTOMIZE_MENU_ANIMATIONS); }
    CZUDPMenuBar& MenuBar() { return m_menuBar; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CZUDPMDIFrameWnd::OnCreate(lpCreateStruct) == -1 ||
            !m_menuBar.CreateBar(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE800 + 20))
            return -1;
        RegisterBar(&m_menuBar);
        return 0;
    }
    CZUDPMenuBar m_menuBar;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CKeysMDIFrame, CZUDPMDIFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_TEST_KEYS_CLEAR, &CKeysMDIFrame::OnClear)
    ON_COMMAND(kCustomizeCommand, &CKeysMDIFrame::OnCustomize)
END_MESSAGE_MAP()

// A document of a template shown in a child window of the frame, which
// takes the template's menu and keys as a new document window does.
struct OpenLogDocument {
    bool Open(CMultiDocTemplate& docTemplate, CZUDPMDIFrameWnd& frame)
    {
        child.SetHandles(docTemplate.m_hMenuShared, docTemplate.m_hAccelTable);
        if (!child.Create(nullptr, "Log", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE, CFrameWnd::rectDefault, &frame) ||
            !view.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 60), &child,
                           AFX_IDW_PANE_FIRST))
            return false;
        docTemplate.AddDocument(&doc);
        doc.AddView(&view);
        child.SetActiveView(&view, FALSE);
        return true;
    }
    CDocument doc;
    CZUDPMDIChildWnd child;
    CView view;
};

// One start of an MDI program with one or more document templates of the
// log's resource id (each loads its own menu and keys from it), a
// document of each open (or none: the user opens them later).
struct LogProgramStart {
    explicit LogProgramStart(const CString& company) : app(company) {}
    ~LogProgramStart()
    {
        app.m_pMainWnd = nullptr;
        if (frame.GetSafeHwnd() != nullptr)
            frame.DestroyWindow();
        trovtest::PumpPending();
        // The menus go with the templates: a later menu given one of their
        // handles is not theirs.
        for (CMultiDocTemplate* pTemplate : templates)
            g_menuHash.RemoveMenu(pTemplate->m_hMenuShared);
        g_menuHash.RemoveMenu(hFrameMenu);
    }
    bool Start(int nTemplates, bool bOpenDocuments = true, UINT nFrameId = IDR_TEST_KEYS_FRAME,
               UINT nDocumentId = IDR_TEST_KEYS_DOC)
    {
        if (!app.CreateKeyboardManager())
            return false;
        for (int i = 0; i < nTemplates; ++i) {
            templates.push_back(new CMultiDocTemplate(nDocumentId));   // owned by the application
            app.AddDocTemplate(templates.back());
        }
        if (!frame.LoadFrame(nFrameId))
            return false;
        hFrameMenu = frame.MenuBar().GetDefaultMenu();
        frame.SetWindowPos(nullptr, 0, 0, 480, 360, SWP_NOZORDER | SWP_NOACTIVATE);
        frame.ShowWindow(SW_SHOWNA);
        if (bOpenDocuments) {
            for (CMultiDocTemplate* pTemplate : templates) {
                if (!OpenDocument(*pTemplate))
                    return false;
            }
        }
        return true;
    }
    // A document of the template opened, its window the active one.
    bool OpenDocument(CMultiDocTemplate& docTemplate)
    {
        documents.push_back(std::make_unique<OpenLogDocument>());
        if (!documents.back()->Open(docTemplate, frame))
            return false;
        frame.MDIActivate(&documents.back()->child);
        return true;
    }
    trovtest::CWorkspaceApp app;
    std::vector<CMultiDocTemplate*> templates;
    CKeysMDIFrame frame;
    HMENU hFrameMenu = nullptr;
    std::vector<std::unique_ptr<OpenLogDocument>> documents;
};

// F7 typed into each document's window, brought to the front first (as
// its Window menu item does): Clear runs with that window active, in every
// document of the type.
void AddF7TypedIntoEachDocument(EditsTable& table, LogProgramStart& start, const std::string& when)
{
    for (size_t i = 0; i < start.documents.size(); ++i) {
        OpenLogDocument& document = *start.documents[i];
        const std::string which = "the document of template " + std::to_string(i + 1);
        table.push_back({"a document window brought to the front", [&start, &document] {
                             start.frame.MDIActivate(&document.child);
                         }});
        table.push_back({"F7 typed into the document", [&start, &document] {
                             start.frame.clearedIn.clear();
                             trovtest::PostKeyDown(document.view.GetSafeHwnd(), VK_F7);
                             trovtest::PostKeyUp(document.view.GetSafeHwnd(), VK_F7);
                         }});
        table.push_back({"F7 typed", [&start, &document, which, when] {
                             const std::vector<HWND> cleared = start.frame.clearedIn;
                             start.app.Check(cleared == std::vector<HWND>{document.child.GetSafeHwnd()},
                                             when + ": F7 in " + which + " ran Clear " + std::to_string(cleared.size()) +
                                                 " times");
                         }});
    }
}

} // namespace

// On the Keyboard page the user chooses the document type (its templates
// share one resource id and are listed once), gives its Clear command F7
// and closes the sheet: F7 runs Clear in the documents of every template
// of the type, and does so again after the program is closed and started
// again.  With one template (the control) the same.
TEST_F(KeysKeptInTheLoopTest, AKeyGivenToADocumentTypeReachesEveryTemplateOfItAndComesBackAtTheNextStart)
{
    for (int nTemplates : {1, 2}) {
        SCOPED_TRACE(std::to_string(nTemplates) + " document templates of the log's resource id");
        {
            LogProgramStart start(CompanyKey());
            ASSERT_TRUE(start.Start(nTemplates));
            CZUDPToolbarCustomize* pSheet = OpenCustomizeSheet(start.frame);
            CZUDPKeyboardPage* pPage = KeyboardPageOf(pSheet);
            ASSERT_NE(nullptr, pPage);
            CScriptedApp& app = start.app;
            EditsTable table;
            AddKeyboardPageOpened(table, app, *pSheet, *pPage);
            AddComboChoice(table, "the document type chosen for the keys", pPage->m_wndViewTypeList, "Controller log");
            table.push_back({"the document type listed once", [&] {
                                 app.Check(pPage->m_wndViewTypeList.GetCount() == 2,
                                           std::to_string(pPage->m_wndViewTypeList.GetCount()) +
                                               " tables offered: the document type and the frame's");
                                 app.Check(ComboText(pPage->m_wndViewTypeList) == "Controller log",
                                           "the table chosen is " + ComboText(pPage->m_wndViewTypeList));
                             }});
            AddCommandChosen(table, app, *pPage, ID_TEST_KEYS_CLEAR, "Clear chosen", {});
            AddUserClick(table, "the new key's field clicked", MiddleOf(pPage->m_wndNewKey));
            table.push_back({"F7 pressed in the field", [&] {
                                 trovtest::PostKeyDown(::GetFocus(), VK_F7);
                                 trovtest::PostKeyUp(::GetFocus(), VK_F7);
                             }});
            table.push_back({"F7 shown in the field", [&] {
                                 CString text;
                                 pPage->m_wndNewKey.GetWindowText(text);
                                 app.Check(text == "F7" && pPage->m_wndAssignButton.IsWindowEnabled(),
                                           "the field reads \"" + std::string(text) + "\" and Assign is enabled");
                             }});
            AddUserClick(table, "Assign clicked", MiddleOf(pPage->m_wndAssignButton));
            AddCommandChosen(table, app, *pPage, ID_TEST_KEYS_CLEAR, "Clear chosen again", {"F7"});
            AddSheetClosed(table, app, *pSheet);
            AddF7TypedIntoEachDocument(table, start, "after Assign");
            AddFrameClosed(table, start.frame);
            const std::vector<std::string> failures = app.RunTable(&start.frame, table);
            ASSERT_TRUE(failures.empty()) << "the first start:\n" << CScriptedApp::Joined(failures);
        }
        {
            LogProgramStart start(CompanyKey());
            ASSERT_TRUE(start.Start(nTemplates));
            EditsTable table;
            AddF7TypedIntoEachDocument(table, start, "at the next start");
            AddFrameClosed(table, start.frame);
            const std::vector<std::string> failures = start.app.RunTable(&start.frame, table);
            EXPECT_TRUE(failures.empty()) << "the next start:\n" << CScriptedApp::Joined(failures);
        }
        ::RegDeleteTreeA(HKEY_CURRENT_USER, Path());
    }
}

// Templates of one resource id are one document type for its menu too: a
// title the user drags off the menu bar while it shows the menu of one of
// them (the active document's, or the type's chosen on the Menu page,
// which lists the type once and chooses it for the active document) is
// off the menu of every template of the type, in this run and at the next
// start.  With one template (the control) the same.
TEST_F(KeysKeptInTheLoopTest, ATitleDraggedOffADocumentTypesMenuIsOffForEveryTemplateOfItAndAtTheNextStart)
{
    ASSERT_TRUE(AfxOleInit());
    struct Case {
        const char* name;
        int nTemplates;
        bool bOnMenuPage;
    } cases[] = {
        {"control: one template, dragged on the Toolbars page", 1, false},
        {"two templates, dragged on the Toolbars page while the second one's document is active", 2, false},
        {"two templates, dragged on the Menu page, the document type chosen", 2, true},
    };
    const std::vector<std::string> edited = {"&File", "&Window"};
    // Each document brought to the front in turn: the bar shows its menu,
    // without Log.
    auto addEveryDocumentsMenu = [&edited](EditsTable& table, LogProgramStart& start, const std::string& when) {
        for (size_t i = 0; i < start.documents.size(); ++i) {
            OpenLogDocument& document = *start.documents[i];
            table.push_back({"a document window brought to the front", [&start, &document] {
                                 start.frame.MDIActivate(&document.child);
                             }});
            table.push_back({"the document's menu on the bar", [&start, &edited, i, when] {
                                 CZUDPMenuBar& bar = start.frame.MenuBar();
                                 const std::string which = when + ": the menu of template " + std::to_string(i + 1);
                                 const std::vector<std::string> titles = TitlesOf(bar);
                                 start.app.Check(bar.GetMenu() == start.templates[i]->m_hMenuShared,
                                                 which + " is not on the bar");
                                 start.app.Check(titles == edited, which + " shows " + Joined(titles));
                             }});
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            LogProgramStart start(CompanyKey());
            ASSERT_TRUE(start.Start(c.nTemplates));
            CZUDPToolbarCustomize* pSheet = OpenCustomizeSheet(start.frame);
            ASSERT_NE(nullptr, pSheet);
            auto* pMenuPage = dynamic_cast<CZUDPMenuPage*>(pSheet->GetMenuPage());
            ASSERT_NE(nullptr, pMenuPage);
            CScriptedApp& app = start.app;
            MenuTitleDrag drag;
            EditsTable table;
            table.push_back({"the last document's window brought to the front", [&] {
                                 start.frame.MDIActivate(&start.documents.back()->child);
                             }});
            if (c.bOnMenuPage) {
                AddUserClick(table, "the Menu tab clicked", TabOfPage(*pSheet, pMenuPage));
                table.push_back({"the document type chosen for the active document", [&] {
                                     app.Check(pMenuPage->m_wndMenuesList.GetCount() == 2,
                                               std::to_string(pMenuPage->m_wndMenuesList.GetCount()) +
                                                   " menus offered: the document type's and the default");
                                     app.Check(ComboText(pMenuPage->m_wndMenuesList) == "Controller log",
                                               "the menu chosen is " + ComboText(pMenuPage->m_wndMenuesList));
                                 }});
            } else {
                AddUserClick(table, "the Toolbars tab clicked", TabOfPage(*pSheet, pSheet->GetToolbarsPage()));
            }
            drag.Add(table, app, start.frame.MenuBar(), "&Log", start.frame, CPoint(240, 260));
            AddSheetClosed(table, app, *pSheet);
            addEveryDocumentsMenu(table, start, "after the drag");
            AddFrameClosed(table, start.frame);
            const std::vector<std::string> failures = app.RunTable(&start.frame, table);
            ASSERT_TRUE(failures.empty()) << "the first start:\n" << CScriptedApp::Joined(failures);
        }
        {
            LogProgramStart start(CompanyKey());
            ASSERT_TRUE(start.Start(c.nTemplates));
            EditsTable table;
            addEveryDocumentsMenu(table, start, "at the next start");
            AddFrameClosed(table, start.frame);
            const std::vector<std::string> failures = start.app.RunTable(&start.frame, table);
            EXPECT_TRUE(failures.empty()) << "the next start:\n" << CScriptedApp::Joined(failures);
        }
        ::RegDeleteTreeA(HKEY_CURRENT_USER, Path());
    }
}

// ---------------------------------------------------------------------------
// The commands the customization sheet offers from the frame's own menu

// A program's frame made from its resources by LoadFrame shows its menu
// on the window, or (the control) on the library's menu bar.  The user
// opens the customization sheet, clicks the Commands tab and the menu's
// File category: the sheet lists File's commands in either case.
TEST_F(KeysKeptInTheLoopTest, TheCommandsPageListsTheCommandsOfTheFramesOwnMenu)
{
    ASSERT_TRUE(AfxOleInit());
    const struct Case {
        const char* name;
        bool bMenuBar;
    } cases[] = {
        {"the frame's menu on its window", false},
        {"control: the frame's menu on the library's menu bar", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedApp app;
        std::unique_ptr<CFrameWnd> pFrame(c.bMenuBar ? static_cast<CFrameWnd*>(new CKeysFrame)
                                                     : static_cast<CFrameWnd*>(new CZUDPFrameWnd));
        ASSERT_TRUE(pFrame->LoadFrame(IDR_TEST_KEYS_FRAME));
        pFrame->SetWindowPos(nullptr, 0, 0, 480, 360, SWP_NOZORDER | SWP_NOACTIVATE);
        pFrame->ShowWindow(SW_SHOWNA);
        ASSERT_EQ(c.bMenuBar, ::GetMenu(pFrame->GetSafeHwnd()) == nullptr) << "where the frame shows its menu";
        CZUDPToolbarCustomize* pSheet = OpenCustomizeSheet(*pFrame);
        ASSERT_NE(nullptr, pSheet);
        CZUDPCustomizePage* pPage = pSheet->GetCommandsPage();
        ASSERT_NE(nullptr, pPage);

        EditsTable table;
        AddUserClick(table, "the Commands tab clicked", TabOfPage(*pSheet, pPage));
        table.push_back({"the menu's categories listed", [&] {
                             app.Check(pSheet->GetActivePage() == pPage, "the Commands page is the sheet's page");
                             const std::vector<std::string> categories = ListBoxTexts(pPage->GetCategoriesList());
                             app.Check(std::find(categories.begin(), categories.end(), "File") != categories.end(),
                                       "the categories are " + Joined(categories));
                         }});
        AddUserClick(table, "the File category clicked", ItemOfList(pPage->GetCategoriesList(), [pPage] {
                         return pPage->GetCategoriesList().FindStringExact(-1, "File");
                     }));
        table.push_back({"File's commands listed", [&] {
                             std::vector<UINT> commands;
                             CListBox& list = pPage->GetCommandsList();
                             for (int i = 0; i < list.GetCount(); ++i)
                                 commands.push_back(static_cast<CZUDPToolbarButton*>(list.GetItemDataPtr(i))->commandId);
                             const std::vector<std::string> texts = ListBoxTexts(list);
                             app.Check(commands == std::vector<UINT>{ID_TEST_MENU_NEW, ID_TEST_MENU_OPEN},
                                       "the File category lists " + Joined(texts));
                         }});
        AddSheetClosed(table, app, *pSheet);
        const std::vector<std::string> failures = app.RunTable(pFrame.get(), table);
        EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
        if (g_customizeSheet != nullptr)
            g_customizeSheet->DestroyWindow();
        pFrame->DestroyWindow();
        trovtest::PumpPending();
    }
}

// ---------------------------------------------------------------------------
// The Menu page's Reset of a frame menu, across the program's starts

namespace {

// Every value the program's saves left below its key.
std::vector<trovtest::RegistryValue> ValuesSavedBelow(const CString& path)
{
    std::vector<trovtest::RegistryValue> values;
    trovtest::CollectRegistryValues(HKEY_CURRENT_USER, std::string(path), values);
    return values;
}

// The titles the menu hash holds for a menu; none when it holds nothing.
std::vector<std::string> TitlesStoredFor(HMENU hMenu, bool& bStored)
{
    CZUDPMenuBar scratch;
    bStored = hMenu != nullptr && g_menuHash.LoadMenuBar(hMenu, &scratch);
    return bStored ? TitlesOf(scratch) : std::vector<std::string>{};
}

// What the user does in one start of the program with the Menu page's
// Reset.
enum class ResetAct {
    MenuTab,          // the sheet's Menu tab clicked
    DragOff,          // the title dragged off the bar
    ChooseDocument,   // the document type's menu chosen in the page's combo box
    ChooseDefault,    // the default menu chosen there
    Reset,            // the page's Reset clicked and answered Yes
    Close,            // the sheet's Close clicked
    OpenDocument,     // a document of the type opened (its window active)
    CloseDocument,    // the last document opened closed by its close box
};
struct ResetStep {
    ResetAct act;
    const char* title;   // the title dragged off
};

// The menus as the user arranged them: each menu's titles, and which menu
// the bar shows.  After every step the bar shows what the arrangement
// says, and the menu hash holds each menu the bar does not show with that
// menu's titles, never another's.
struct ResetArrangement {
    using Titles = std::vector<std::string>;
    static Titles FrameMenu() { return {"&File", "&Edit", "&Help"}; }
    static Titles DocumentMenu() { return {"&File", "&Log", "&View", "&Window"}; }
    Titles frame = FrameMenu();
    Titles document = DocumentMenu();
    bool bDocumentShown = false;   // the bar shows the document type's menu
    bool bDocumentOpen = false;    // a document window is open (and active)
    bool bPageOnDocument = false;  // the Menu page's choice
    bool bPageOpen = false;
};

class MenuPageResetInTheLoopTest : public KeysKeptInTheLoopTest {
protected:
    // The steps of one start, each followed by the check of what the bar
    // shows and what the menu hash holds.
    void AddSteps(EditsTable& table, LogProgramStart& start, CZUDPToolbarCustomize* pSheet,
                  const std::vector<ResetStep>& steps, ResetArrangement& arranged, MenuTitleDrag& drag)
    {
        CScriptedApp& app = start.app;
        auto* pPage = pSheet != nullptr ? dynamic_cast<CZUDPMenuPage*>(pSheet->GetMenuPage()) : nullptr;
        for (const ResetStep& step : steps) {
            std::string what;
            switch (step.act) {
            case ResetAct::MenuTab:
                what = "the Menu tab clicked";
                AddUserClick(table, "the Menu tab clicked", TabOfPage(*pSheet, pPage));
                table.push_back({"the Menu page open", [&arranged] {
                                     arranged.bPageOpen = true;
                                     arranged.bPageOnDocument = arranged.bDocumentShown;
                                 }});
                break;
            case ResetAct::DragOff:
                what = std::string(step.title) + " dragged off the bar";
                drag.Add(table, app, start.frame.MenuBar(), step.title, start.frame, CPoint(240, 260));
                table.push_back({"the title taken off the menu", [&arranged, title = std::string(step.title)] {
                                     ResetArrangement::Titles& titles =
                                         arranged.bDocumentShown ? arranged.document : arranged.frame;
                                     titles.erase(std::remove(titles.begin(), titles.end(), title), titles.end());
                                 }});
                break;
            case ResetAct::ChooseDocument:
            case ResetAct::ChooseDefault: {
                const bool bDocument = step.act == ResetAct::ChooseDocument;
                what = bDocument ? "the document type's menu chosen" : "the default menu chosen";
                AddComboChoice(table, bDocument ? "the document type chosen in the page's combo box"
                                                : "the default menu chosen in the page's combo box",
                               pPage->m_wndMenuesList, bDocument ? "Controller log" : "Default Menu");
                table.push_back({"the menu chosen", [&arranged, bDocument] {
                                     arranged.bPageOnDocument = bDocument;
                                     arranged.bDocumentShown = bDocument;
                                 }});
                break;
            }
            case ResetAct::Reset:
                what = "Reset answered Yes";
                table.push_back({"Reset about to be clicked", [this] { m_prompts.clear(); }});
                AddUserClick(table, "the page's Reset clicked", MiddleOfDialogItem(*pPage, 16624));
                table.push_back({"Reset answered Yes", [this, &app, &arranged] {
                                     app.Check(m_prompts.size() == 1, "the user was asked " +
                                                                          std::to_string(m_prompts.size()) + " times");
                                     if (arranged.bPageOnDocument)
                                         arranged.document = ResetArrangement::DocumentMenu();
                                     else
                                         arranged.frame = ResetArrangement::FrameMenu();
                                 }});
                break;
            case ResetAct::Close:
                what = "the sheet closed";
                AddSheetClosed(table, app, *pSheet);
                table.push_back({"the bar back on the frame's menu", [&arranged] {
                                     arranged.bPageOpen = false;
                                     arranged.bDocumentShown = arranged.bDocumentOpen;
                                 }});
                break;
            case ResetAct::OpenDocument:
                what = "a document opened";
                table.push_back({"a document opened", [&app, &start, &arranged] {
                                     app.Check(start.OpenDocument(*start.templates.front()), "the document opened");
                                     arranged.bDocumentOpen = true;
                                     arranged.bDocumentShown = true;
                                 }});
                break;
            case ResetAct::CloseDocument:
                what = "the document closed";
                table.push_back({"the document's close box clicked", [&start] {
                                     ::PostMessageA(start.documents.back()->child.GetSafeHwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
                                 }});
                table.push_back({"the document closed", [&app, &start, &arranged] {
                                     app.Check(!::IsWindow(start.documents.back()->child.GetSafeHwnd()),
                                               "the document's window closed");
                                     arranged.bDocumentOpen = false;
                                     arranged.bDocumentShown = false;
                                 }});
                break;
            }
            table.push_back({"what the bar shows and the menu hash holds", [&app, &start, &arranged, what] {
                                 CheckArrangement(app, start, arranged, what);
                             }});
        }
    }

    static void CheckArrangement(CScriptedApp& app, LogProgramStart& start, const ResetArrangement& arranged,
                                 const std::string& when)
    {
        CZUDPMenuBar& bar = start.frame.MenuBar();
        const HMENU hDocument = start.templates.front()->m_hMenuShared;
        const HMENU hFrame = bar.GetDefaultMenu();
        const std::vector<std::string> titles = TitlesOf(bar);
        const std::vector<std::string>& expected = arranged.bDocumentShown ? arranged.document : arranged.frame;
        const char* which = arranged.bDocumentShown ? "the document type's menu" : "the frame's menu";
        app.Check(bar.GetMenu() == (arranged.bDocumentShown ? hDocument : hFrame),
                  when + ": the bar does not show " + which);
        app.Check(titles == expected, when + ": the bar shows " + Joined(titles) + " where " + which + " is " +
                                          Joined(expected));
        // The menu the bar does not show: its titles as the user left them.
        const HMENU hOther = arranged.bDocumentShown ? hFrame : hDocument;
        const std::vector<std::string>& other = arranged.bDocumentShown ? arranged.frame : arranged.document;
        bool bStored = false;
        const std::vector<std::string> stored = TitlesStoredFor(hOther, bStored);
        app.Check(!bStored || stored == other, when + ": " +
                                                   (arranged.bDocumentShown ? "the frame's menu" : "the document type's menu") +
                                                   " is stored as " + Joined(stored) + ", not " + Joined(other));
    }
};

} // namespace

// The Menu page's Reset of the menu chosen on it: the bar shows the menu
// as its resource has it, whichever menu the frame shows; the other menu
// keeps the user's edits; Close puts the frame's menu back on the bar;
// each menu is shown and stored so at the next start, and that start's
// save writes the same bytes.  Two ways: no document open and the
// document type's menu reset, and a document active and the default menu
// reset.  Each Reset is used twice, with edits before each.  The same
// holds when a document opens or closes while the page is open.
TEST_F(MenuPageResetInTheLoopTest, TheMenuResetOnTheMenuPageIsShownAndStoredAsItsResourceHasIt)
{
    ASSERT_TRUE(AfxOleInit());
    using A = ResetAct;
    struct Case {
        const char* name;
        bool bDocumentAtStart;
        std::vector<ResetStep> first;   // the first start, after the sheet opened
        std::vector<ResetStep> next;    // the next start
    } cases[] = {
        {"no document open, the document type's menu reset",
         false,
         {{A::MenuTab}, {A::DragOff, "&Help"}, {A::ChooseDocument}, {A::Reset},
          {A::DragOff, "&View"}, {A::ChooseDefault}, {A::ChooseDocument}, {A::Reset},
          {A::Close}, {A::OpenDocument}},
         {{A::OpenDocument}}},
        {"a document active, the default menu reset",
         true,
         {{A::MenuTab}, {A::DragOff, "&Log"}, {A::ChooseDefault}, {A::DragOff, "&Help"}, {A::Reset},
          {A::DragOff, "&Edit"}, {A::ChooseDocument}, {A::ChooseDefault}, {A::Reset},
          {A::Close}, {A::CloseDocument}},
         {{A::OpenDocument}, {A::CloseDocument}}},
        // The frame changes its menu while the page is open: the page
        // stores nothing under the menu it chose, and Close gives the bar
        // the menu the frame shows.
        {"the default menu chosen, a document opened meanwhile",
         false,
         {{A::MenuTab}, {A::DragOff, "&Help"}, {A::OpenDocument}, {A::DragOff, "&View"}, {A::Close}},
         {{A::OpenDocument}}},
        {"the document type's menu chosen, the document closed meanwhile",
         true,
         {{A::MenuTab}, {A::DragOff, "&Log"}, {A::CloseDocument}, {A::DragOff, "&Help"}, {A::Close}},
         {{A::OpenDocument}, {A::CloseDocument}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetArrangement arranged;
        arranged.bDocumentOpen = arranged.bDocumentShown = c.bDocumentAtStart;
        std::vector<trovtest::RegistryValue> savedFirst;
        {
            LogProgramStart start(CompanyKey());
            ASSERT_TRUE(start.Start(1, c.bDocumentAtStart, IDR_TEST_RESET_FRAME, IDR_TEST_RESET_DOC));
            CZUDPToolbarCustomize* pSheet = OpenCustomizeSheet(start.frame);
            ASSERT_NE(nullptr, pSheet);
            ASSERT_NE(nullptr, dynamic_cast<CZUDPMenuPage*>(pSheet->GetMenuPage()));
            MenuTitleDrag drag;
            EditsTable table;
            table.push_back({"the program as it started", [&] { CheckArrangement(start.app, start, arranged, "at the start"); }});
            AddSteps(table, start, pSheet, c.first, arranged, drag);
            AddFrameClosed(table, start.frame);
            const std::vector<std::string> failures = start.app.RunTable(&start.frame, table);
            ASSERT_TRUE(failures.empty()) << "the first start:\n" << CScriptedApp::Joined(failures);
            savedFirst = ValuesSavedBelow(Path());
        }
        {
            LogProgramStart start(CompanyKey());
            ASSERT_TRUE(start.Start(1, false, IDR_TEST_RESET_FRAME, IDR_TEST_RESET_DOC));
            arranged.bDocumentOpen = arranged.bDocumentShown = false;
            EditsTable table;
            table.push_back({"the next start", [&] { CheckArrangement(start.app, start, arranged, "at the next start"); }});
            MenuTitleDrag drag;
            AddSteps(table, start, nullptr, c.next, arranged, drag);
            AddFrameClosed(table, start.frame);
            const std::vector<std::string> failures = start.app.RunTable(&start.frame, table);
            EXPECT_TRUE(failures.empty()) << "the next start:\n" << CScriptedApp::Joined(failures);
            const std::string difference = trovtest::SavesDifference(savedFirst, ValuesSavedBelow(Path()));
            EXPECT_EQ("", difference) << "the next start's save wrote other bytes than the first start's";
        }
        ::RegDeleteTreeA(HKEY_CURRENT_USER, Path());
    }
}

// ---------------------------------------------------------------------------
// The sheet's choices when the program closes with the sheet open

namespace {

// The menu options and the tooltips as a new process of the program has
// them before its workspace loads (the library's defaults), and the
// context preview's place: below the frame, clear of the frame's drop
// point and of the sheet.
class SheetOpenAtCloseTest : public KeysKeptInTheLoopTest {
protected:
    void SetUp() override
    {
        KeysKeptInTheLoopTest::SetUp();
        NewProcess();
    }
    static void NewProcess()
    {
        g_menuAnimation = 0;
        g_menuShadows = TRUE;
        g_showTooltips = TRUE;
    }

    // One start of the program, its context menu registered before its
    // frame loads the saved state.
    static bool StartProgram(LogProgramStart& start)
    {
        return start.app.CreateContextMenuManager() &&
               g_contextMenuManager->AddMenu("Machine", IDR_TEST_KEPT_CONTEXT) && start.Start(1, false);
    }
    // The program's Customize command, as its menu item sends it.
    static std::vector<std::string> RunCustomizeCommand(LogProgramStart& start)
    {
        EditsTable table;
        table.push_back({"Customize chosen", [&start] {
                             ::PostMessageA(start.frame.GetSafeHwnd(), WM_COMMAND, kCustomizeCommand, 0);
                         }});
        table.push_back({"the sheet open", [&start] {
                             start.app.Check(IsLiveWindow(g_customizeSheet), "Customize opened the sheet");
                         }});
        return start.app.RunTable(&start.frame, table);
    }
    static CZUDPMenuPage* MenuPageOf(CZUDPToolbarCustomize* pSheet)
    {
        return pSheet != nullptr ? dynamic_cast<CZUDPMenuPage*>(pSheet->GetMenuPage()) : nullptr;
    }
    // The context menu chosen on the Menu page: its preview opens.
    static void AddContextMenuChosen(EditsTable& table, CScriptedApp& app, CZUDPMenuPage& page)
    {
        AddComboChoice(table, "the context menu chosen", page.m_wndContextMenus, "Machine");
        table.push_back({"the context menu's preview open", [&app, &page] {
                             app.Check(IsLiveWindow(page.GetContextMenu()), "the preview opened");
                         }});
    }
    static CZUDPToolBar* PreviewBar(CZUDPMenuPage& page)
    {
        CZUDPPopupMenu* pPreview = page.GetContextMenu();
        return IsLiveWindow(pPreview) ? pPreview->GetMenuBar() : nullptr;
    }
    // What the sheet shows of the choices, and what the library uses.
    static void AddChoicesShown(EditsTable& table, CScriptedApp& app, CZUDPToolbarCustomize& sheet, CZUDPMenuPage& page,
                                const std::string& animation, bool bShadows, bool bTooltips,
                                std::vector<std::string> items, const std::string& when)
    {
        table.push_back({"the options the library uses", [&app, animation, bShadows, bTooltips, when] {
                             static const char* const kinds[] = {"None", "Unfold", "Slide", "Fade"};
                             const std::string used = g_menuAnimation >= 0 && g_menuAnimation < 4
                                                          ? kinds[g_menuAnimation]
                                                          : std::to_string(g_menuAnimation);
                             app.Check(used == animation, when + ": the menus animate as " + used + ", not " + animation);
                             app.Check((g_menuShadows != FALSE) == bShadows,
                                       when + ": menu shadows are " + (g_menuShadows ? "on" : "off"));
                             app.Check((g_showTooltips != FALSE) == bTooltips,
                                       when + ": ScreenTips are " + (g_showTooltips ? "on" : "off"));
                         }});
        AddUserClick(table, "the Menu tab clicked", TabOfPage(sheet, &page));
        table.push_back({"the Menu page's options", [&app, &page, animation, bShadows, when] {
                             app.Check(ComboText(page.m_wndMenuAnimations) == animation,
                                       when + ": the page shows the animation " + ComboText(page.m_wndMenuAnimations));
                             app.Check((page.m_wndMenuShadows.GetCheck() == BST_CHECKED) == bShadows,
                                       when + ": the page's Menu shadows box is " +
                                           (page.m_wndMenuShadows.GetCheck() == BST_CHECKED ? "checked" : "clear"));
                         }});
        AddContextMenuChosen(table, app, page);
        table.push_back({"the context menu's items", [&app, &page, items, when] {
                             const CZUDPToolBar* pBar = PreviewBar(page);
                             const std::vector<std::string> shown = pBar != nullptr ? TitlesOf(*pBar) : std::vector<std::string>{};
                             app.Check(shown == items, when + ": the context menu shows " + Joined(shown) + ", not " +
                                                           Joined(items));
                         }});
        AddUserClick(table, "the Options tab clicked", TabOfPage(sheet, sheet.GetOptionsPage()));
        table.push_back({"the Options page's ScreenTips", [&app, &sheet, bTooltips, when] {
                             const UINT uiState = ::IsDlgButtonChecked(sheet.GetOptionsPage()->GetSafeHwnd(),
                                                                       IDC_ZUDP_OPTIONS_TOOLTIPS);
                             app.Check((uiState == BST_CHECKED) == bTooltips,
                                       when + ": the page's ScreenTips box is " + (uiState == BST_CHECKED ? "checked" : "clear"));
                         }});
    }
    // The user's changes: another animation, the shadows box and the
    // ScreenTips box clicked, an item of the context menu dragged off its
    // preview.
    void AddChoicesChanged(EditsTable& table, CScriptedApp& app, LogProgramStart& start, CZUDPToolbarCustomize& sheet,
                           CZUDPMenuPage& page, const std::string& animation, const char* item)
    {
        AddUserClick(table, "the Menu tab clicked", TabOfPage(sheet, &page));
        AddComboChoice(table, "another menu animation chosen", page.m_wndMenuAnimations, animation);
        AddUserClick(table, "Menu shadows clicked", MiddleOf(page.m_wndMenuShadows));
        m_drag.Add(table, app, [&page] { return PreviewBar(page); }, item, start.frame, CPoint(240, 260));
        AddUserClick(table, "the Options tab clicked", TabOfPage(sheet, sheet.GetOptionsPage()));
        AddUserClick(table, "ScreenTips clicked", MiddleOfDialogItem(*sheet.GetOptionsPage(), IDC_ZUDP_OPTIONS_TOOLTIPS));
    }
    // The program closed as the user closes it, with the sheet still open.
    static void AddClosedWithTheSheetOpen(EditsTable& table, CScriptedApp& app, LogProgramStart& start)
    {
        table.push_back({"the sheet still open", [&app] {
                             app.Check(IsLiveWindow(g_customizeSheet), "the sheet is open as the program closes");
                         }});
        table.push_back({"the program closed", [&start] {
                             ::PostMessageA(start.frame.GetSafeHwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
                         }});
    }

    ScopedValue<int> m_animation{g_menuAnimation};
    ScopedValue<BOOL> m_shadows{g_menuShadows};
    ScopedValue<BOOL> m_tooltips{g_showTooltips};
    ScopedValue<CPoint> m_previewAt{CZUDPMenuPage::ContextMenuPosition(), CPoint(20, 420)};
    MenuTitleDrag m_drag;   // every start's drag
};

} // namespace

// The user opens the sheet with the program's Customize command, chooses
// another menu animation and switches Menu shadows off on the Menu page,
// drags an item off a context menu's preview there, clears ScreenTips on
// the Options page, and closes the program with the sheet still open: at
// the next start every choice is kept.  There the user changes them all
// once more and closes with the sheet open again; the start after that
// shows the second choices, and closing it with the sheet's own Close
// saves the same bytes.
TEST_F(SheetOpenAtCloseTest, TheSheetsChoicesAreKeptWhenTheProgramClosesWithTheSheetOpen)
{
    ASSERT_TRUE(AfxOleInit());
    const struct Start {
        const char* what;
        // What shows at the start, then what the user chooses.
        std::string animationShown;
        bool bShadowsShown;
        bool bTooltipsShown;
        std::vector<std::string> itemsShown;
        std::string animationChosen;   // "": nothing changed; Close
        const char* itemDragged;
    } starts[] = {
        {"the first start", "None", true, true, {"&Connect", "&Disconnect", "&Restart"}, "Slide", "&Disconnect"},
        {"the second start", "Slide", false, false, {"&Connect", "&Restart"}, "Fade", "&Connect"},
        {"the third start", "Fade", true, true, {"&Restart"}, "", nullptr},
    };
    std::vector<trovtest::RegistryValue> savedBefore;
    for (const Start& s : starts) {
        SCOPED_TRACE(s.what);
        NewProcess();
        HMENU hContextMenu = nullptr;
        {
            LogProgramStart start(CompanyKey());
            ASSERT_TRUE(StartProgram(start));
            hContextMenu = g_contextMenuManager->FindMenuByName("Machine");
            std::vector<std::string> failures = RunCustomizeCommand(start);
            ASSERT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
            CZUDPToolbarCustomize* pSheet = g_customizeSheet;
            CZUDPMenuPage* pPage = MenuPageOf(pSheet);
            ASSERT_NE(nullptr, pPage);
            ASSERT_GE(pSheet->GetPageIndex(pPage), 0) << "the sheet offers the Menu page";
            const HWND hSheet = pSheet->GetSafeHwnd();
            EditsTable table;
            AddChoicesShown(table, start.app, *pSheet, *pPage, s.animationShown, s.bShadowsShown, s.bTooltipsShown,
                            s.itemsShown, "at the start");
            if (!s.animationChosen.empty()) {
                AddChoicesChanged(table, start.app, start, *pSheet, *pPage, s.animationChosen, s.itemDragged);
                AddClosedWithTheSheetOpen(table, start.app, start);
            } else {
                AddSheetClosed(table, start.app, *pSheet);
                AddFrameClosed(table, start.frame);
            }
            failures = start.app.RunTable(&start.frame, table);
            EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
            EXPECT_FALSE(::IsWindow(hSheet)) << "the sheet went with the program";
            EXPECT_EQ(nullptr, g_customizeSheet);
        }
        g_menuHash.RemoveMenu(hContextMenu);   // the menu went with the program
        if (s.animationChosen.empty()) {
            const std::string difference = trovtest::SavesDifference(savedBefore, ValuesSavedBelow(Path()));
            EXPECT_EQ("", difference) << "closed by the sheet's Close, the program saved other bytes than closed with "
                                         "the sheet open";
        }
        savedBefore = ValuesSavedBelow(Path());
    }
}

// ---------------------------------------------------------------------------
// A menu title clicked in customization mode

namespace {

// The menu open on the bar (its title's text), "" when none.
std::string OpenMenuTitle(const CZUDPToolBar& bar)
{
    int iOpen = -1;
    const CZUDPToolbarMenuButton* pOpen = bar.FindOpenMenuButton(&iOpen);
    return pOpen != nullptr && IsLiveWindow(pOpen->openPopup) && pOpen->openPopup->IsWindowVisible()
               ? std::string(pOpen->text)
               : std::string();
}

// The items of the menu open on the bar, the bar of that menu.
CZUDPToolBar* OpenMenuItemsBar(const CZUDPToolBar& bar)
{
    const CZUDPToolbarMenuButton* pOpen = bar.FindOpenMenuButton();
    return pOpen != nullptr && IsLiveWindow(pOpen->openPopup) ? pOpen->openPopup->GetMenuBar() : nullptr;
}

class MenuTitleClickedInCustomizationTest : public KeysKeptInTheLoopTest {
protected:
    // The commands of a program's user tools.
    static constexpr UINT kFirstToolCommand = 0x8D01;
    // A title of the bar clicked (no drag): the menu open afterwards, and
    // its items.
    static void AddTitleClicked(EditsTable& table, CScriptedApp& app, CZUDPMenuBar& bar, const std::string& title,
                                const std::string& open, std::vector<std::string> items)
    {
        AddTitleClicked(table, app, [&bar]() -> CZUDPToolBar* { return &bar; }, title, open, std::move(items));
    }
    // The same on a bar found as the step comes (an open menu's, whose
    // submenu item is clicked).
    static void AddTitleClicked(EditsTable& table, CScriptedApp& app, std::function<CZUDPToolBar*()> barOf,
                                const std::string& title, const std::string& open, std::vector<std::string> items)
    {
        trovtest::AddClickOnBarButton(table, "a menu title clicked", [barOf, title](HWND& hWnd) {
            CZUDPToolBar* pBar = barOf();
            hWnd = pBar != nullptr ? pBar->GetSafeHwnd() : nullptr;
            for (int i = 0; pBar != nullptr && i < pBar->GetCount(); ++i)
                if (std::string(pBar->GetButtonAt(i)->text) == title)
                    return pBar->GetButtonAt(i)->rect.CenterPoint();
            return CPoint(-1, -1);
        });
        table.push_back({"the menu after the click", [&app, barOf, title, open, items] {
                             const CZUDPToolBar* pBar = barOf();
                             app.Check(pBar != nullptr, "the bar of " + title + " is there");
                             if (pBar == nullptr)
                                 return;
                             const std::string shown = OpenMenuTitle(*pBar);
                             app.Check(shown == open, "after a click on " + title + " the open menu is \"" + shown +
                                                          "\", not \"" + open + "\"");
                             if (open.empty() || shown != open)
                                 return;
                             const std::vector<std::string> listed = TitlesOf(*OpenMenuItemsBar(*pBar));
                             app.Check(listed == items, open + " shows " + Joined(listed) + ", not " + Joined(items));
                         }});
    }
    // The bar's titles, and the menu open on it.
    static void AddBarShows(EditsTable& table, CScriptedApp& app, CZUDPMenuBar& bar, std::vector<std::string> titles,
                            const std::string& open, const char* when)
    {
        table.push_back({when, [&app, &bar, titles, open, when] {
                             const std::vector<std::string> shown = TitlesOf(bar);
                             app.Check(shown == titles, std::string(when) + ": the bar shows " + Joined(shown) + ", not " +
                                                            Joined(titles));
                             app.Check(OpenMenuTitle(bar) == open, std::string(when) + ": the open menu is \"" +
                                                                    OpenMenuTitle(bar) + "\", not \"" + open + "\"");
                         }});
    }
};

// The point of a screen rectangle's lower half (a drop there lands after
// the item there).
POINT LowerMiddleOnScreen(const CZUDPToolBar& bar, const CRect& rect)
{
    CPoint point(rect.CenterPoint().x, rect.top + rect.Height() * 3 / 4);
    bar.ClientToScreen(&point);
    return point;
}

// Where a drag goes: the centre of the bar's title (passing it opens its
// menu), and the lower half of the last item of the menu open on the bar
// (found as the drag comes to it).
trovtest::ButtonDrag::Waypoint OverTitle(CZUDPMenuBar& bar, int iTitle)
{
    return [&bar, iTitle](CPoint& pt, std::string&) {
        pt = bar.GetButtonAt(iTitle)->rect.CenterPoint();
        bar.ClientToScreen(&pt);
        return true;
    };
}
trovtest::ButtonDrag::Waypoint AfterTheOpenMenusLastItem(CZUDPMenuBar& bar, const char* title)
{
    return [&bar, title](CPoint& pt, std::string& whyNot) {
        const CZUDPToolBar* pMenu = OpenMenuItemsBar(bar);
        if (pMenu == nullptr || pMenu->GetCount() == 0) {
            whyNot = std::string("passing ") + title + " opened no menu";
            return false;
        }
        pt = LowerMiddleOnScreen(*pMenu, pMenu->GetButtonAt(pMenu->GetCount() - 1)->rect);
        return true;
    };
}

} // namespace

// With the customization sheet open a click on a menu title opens its
// menu, a second click closes it, a third opens it again, and a click on
// another title opens that one instead; a title dragged over File opens
// File and lands in it; then, with the program started again, a click on
// File opens it with the title inside (a click on that submenu opens and
// closes it the same way), and its items can be dragged out of it, one
// after the other; closed with the menu and the sheet open, the program
// starts with them out, and its save writes the same bytes as the save
// before.  (From the second start on the program has user tools, whose
// list its menus do not show.)
TEST_F(MenuTitleClickedInCustomizationTest, AClickOnAMenuTitleOpensItsMenuSoThatItsItemsCanBeDraggedOut)
{
    ASSERT_TRUE(AfxOleInit());
    std::vector<trovtest::RegistryValue> savedSecond;
    {
        KeysProgramStart start(CompanyKey());
        ASSERT_TRUE(start.Start());
        CZUDPMenuBar& bar = start.frame.MenuBar();
        CScriptedApp& app = start.app;
        CZUDPToolbarCustomize* pSheet = OpenCustomizeSheet(start.frame);
        ASSERT_NE(nullptr, pSheet);
        const std::vector<std::string> file = {"&New\tCtrl+N", "&Open...\tCtrl+O"};
        MenuTitleDrag drag;
        EditsTable table;
        AddBarShows(table, app, bar, {"&File", "&Edit"}, "", "the sheet open");
        AddTitleClicked(table, app, bar, "&File", "&File", file);
        AddTitleClicked(table, app, bar, "&File", "", {});
        AddTitleClicked(table, app, bar, "&File", "&File", file);
        AddTitleClicked(table, app, bar, "&Edit", "&Edit", {"Cu&t"});
        AddTitleClicked(table, app, bar, "&Edit", "", {});
        // Edit dragged over File (which opens) into File's menu, let go on
        // its last item's lower half.
        const trovtest::ButtonDrag::Waypoint overFile = OverTitle(bar, 0);
        const trovtest::ButtonDrag::Waypoint intoFile = AfterTheOpenMenusLastItem(bar, "File");
        drag.AddAlong(table, app, [&bar] { return &bar; }, "&Edit", {overFile, intoFile, intoFile});
        table.push_back({"Edit off the bar", [&app, &bar] {
                             app.Check(TitlesOf(bar) == std::vector<std::string>{"&File"},
                                       "Edit left the bar: " + Joined(TitlesOf(bar)));
                         }});
        // (The bar's new layout closed File.)
        std::vector<std::string> withEdit = file;
        withEdit.push_back("&Edit");
        AddTitleClicked(table, app, bar, "&File", "&File", withEdit);
        AddTitleClicked(table, app, bar, "&File", "", {});
        AddSheetClosed(table, app, *pSheet);
        AddBarShows(table, app, bar, {"&File"}, "", "the sheet closed");
        AddFrameClosed(table, start.frame);
        const std::vector<std::string> failures = app.RunTable(&start.frame, table);
        ASSERT_TRUE(failures.empty()) << "the first start:\n" << CScriptedApp::Joined(failures);
    }
    {
        // From here on the program has user tools (and no menu item for
        // their list).
        KeysProgramStart start(CompanyKey());
        ASSERT_TRUE(start.app.CreateUserToolsManager(kFirstToolCommand, kFirstToolCommand + 9));
        ASSERT_TRUE(start.Start());
        CZUDPMenuBar& bar = start.frame.MenuBar();
        CScriptedApp& app = start.app;
        CZUDPToolbarCustomize* pSheet = OpenCustomizeSheet(start.frame);
        ASSERT_NE(nullptr, pSheet);
        MenuTitleDrag drag;
        EditsTable table;
        AddBarShows(table, app, bar, {"&File"}, "", "the next start");
        AddTitleClicked(table, app, bar, "&File", "&File", {"&New\tCtrl+N", "&Open...\tCtrl+O", "&Edit"});
        // Edit, a submenu of File now, opens and closes the same way.
        const auto fileMenu = [&bar] { return OpenMenuItemsBar(bar); };
        AddTitleClicked(table, app, fileMenu, "&Edit", "&Edit", {"Cu&t"});
        AddTitleClicked(table, app, fileMenu, "&Edit", "", {});
        AddTitleClicked(table, app, fileMenu, "&Edit", "&Edit", {"Cu&t"});
        drag.Add(table, app, [&bar] { return OpenMenuItemsBar(bar); }, "&Open...\tCtrl+O", start.frame, CPoint(240, 260));
        drag.Add(table, app, [&bar] { return OpenMenuItemsBar(bar); }, "&Edit", start.frame, CPoint(240, 260));
        table.push_back({"File's items left", [&app, &bar] {
                             const CZUDPToolBar* pMenu = OpenMenuItemsBar(bar);
                             const std::vector<std::string> items = pMenu != nullptr ? TitlesOf(*pMenu) : std::vector<std::string>{};
                             app.Check(items == std::vector<std::string>{"&New\tCtrl+N"}, "File shows " + Joined(items));
                         }});
        AddFrameClosed(table, start.frame);
        const std::vector<std::string> failures = app.RunTable(&start.frame, table);
        ASSERT_TRUE(failures.empty()) << "the second start:\n" << CScriptedApp::Joined(failures);
        savedSecond = ValuesSavedBelow(Path());
    }
    {
        KeysProgramStart start(CompanyKey());
        ASSERT_TRUE(start.app.CreateUserToolsManager(kFirstToolCommand, kFirstToolCommand + 9));
        ASSERT_TRUE(start.Start());
        CZUDPMenuBar& bar = start.frame.MenuBar();
        CScriptedApp& app = start.app;
        CZUDPToolbarCustomize* pSheet = OpenCustomizeSheet(start.frame);
        ASSERT_NE(nullptr, pSheet);
        EditsTable table;
        AddTitleClicked(table, app, bar, "&File", "&File", {"&New\tCtrl+N"});
        AddTitleClicked(table, app, bar, "&File", "", {});
        AddSheetClosed(table, app, *pSheet);
        AddFrameClosed(table, start.frame);
        const std::vector<std::string> failures = app.RunTable(&start.frame, table);
        EXPECT_TRUE(failures.empty()) << "the third start:\n" << CScriptedApp::Joined(failures);
    }
    const std::string difference = trovtest::SavesDifference(savedSecond, ValuesSavedBelow(Path()));
    EXPECT_EQ("", difference) << "the third start's save wrote other bytes than the second start's";
}

// With the sheet open, an item of File's menu dragged over Edit (whose
// menu opens, File's closing) and let go in Edit's menu moves there; the
// same again from Edit's menu into File's.  The menu the drag began in
// ends during the drag, giving its items to its title: the item leaves
// them, and nothing is written to the ended menu (the crash net fails the
// test on a write into its freed memory).
TEST_F(MenuTitleClickedInCustomizationTest, AnItemDraggedOverAnotherTitleMovesIntoThatTitlesMenu)
{
    ASSERT_TRUE(AfxOleInit());
    KeysProgramStart start(CompanyKey());
    ASSERT_TRUE(start.Start());
    CZUDPMenuBar& bar = start.frame.MenuBar();
    CScriptedApp& app = start.app;
    CZUDPToolbarCustomize* pSheet = OpenCustomizeSheet(start.frame);
    ASSERT_NE(nullptr, pSheet);
    const trovtest::ButtonDrag::Waypoint intoOpenMenu = AfterTheOpenMenusLastItem(bar, "the title");
    const auto openMenu = [&bar]() -> CZUDPToolBar* { return OpenMenuItemsBar(bar); };
    MenuTitleDrag drag;
    EditsTable table;
    AddTitleClicked(table, app, bar, "&File", "&File", {"&New\tCtrl+N", "&Open...\tCtrl+O"});
    drag.AddAlong(table, app, openMenu, "&Open...\tCtrl+O", {OverTitle(bar, 1), intoOpenMenu, intoOpenMenu});
    AddBarShows(table, app, bar, {"&File", "&Edit"}, "&Edit", "Open... let go in Edit's menu");
    table.push_back({"Edit's menu", [&app, &bar] {
                         const CZUDPToolBar* pMenu = OpenMenuItemsBar(bar);
                         const std::vector<std::string> items = pMenu != nullptr ? TitlesOf(*pMenu) : std::vector<std::string>{};
                         app.Check(items == std::vector<std::string>{"Cu&t", "&Open...\tCtrl+O"}, "Edit shows " + Joined(items));
                     }});
    drag.AddAlong(table, app, openMenu, "Cu&t", {OverTitle(bar, 0), intoOpenMenu, intoOpenMenu});
    AddBarShows(table, app, bar, {"&File", "&Edit"}, "&File", "Cut let go in File's menu");
    table.push_back({"File's menu", [&app, &bar] {
                         const CZUDPToolBar* pMenu = OpenMenuItemsBar(bar);
                         const std::vector<std::string> items = pMenu != nullptr ? TitlesOf(*pMenu) : std::vector<std::string>{};
                         app.Check(items == std::vector<std::string>{"&New\tCtrl+N", "Cu&t"}, "File shows " + Joined(items));
                     }});
    AddTitleClicked(table, app, bar, "&Edit", "&Edit", {"&Open...\tCtrl+O"});
    AddSheetClosed(table, app, *pSheet);
    AddFrameClosed(table, start.frame);
    const std::vector<std::string> failures = app.RunTable(&start.frame, table);
    EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
}

// With a document's window maximized the menu bar shows the window's icon
// before its titles, and the icon opens the window's system menu.  In
// customization that menu is no menu of the program's to edit: a title
// dragged over the icon (on its way to the start of the bar, say) opens
// nothing there and goes on as dragged.  Two titles, one after the other.
TEST_F(MenuTitleClickedInCustomizationTest, ATitleDraggedOverAMaximizedDocumentsIconOpensNoMenu)
{
    ASSERT_TRUE(AfxOleInit());
    LogProgramStart start(CompanyKey());
    ASSERT_TRUE(start.Start(1));
    start.frame.MDIMaximize(&start.documents.front()->child);
    CZUDPMenuBar& bar = start.frame.MenuBar();
    ASSERT_GT(bar.GetCount(), 0);
    ASSERT_TRUE(bar.GetButtonAt(0)->IsKindOf(RUNTIME_CLASS(CZUDPToolbarSystemMenuButton)))
        << "the document's icon leads the bar";
    CScriptedApp& app = start.app;
    CZUDPToolbarCustomize* pSheet = OpenCustomizeSheet(start.frame);
    ASSERT_NE(nullptr, pSheet);
    // What was open on the bar as the drag rested over the icon.
    auto pOpened = std::make_shared<std::string>();
    const trovtest::ButtonDrag::Waypoint overIcon = OverTitle(bar, 0);
    const trovtest::ButtonDrag::Waypoint stillOverIcon = [&bar, pOpened, overIcon](CPoint& pt, std::string& whyNot) {
        if (const CZUDPToolbarMenuButton* pOpen = bar.FindOpenMenuButton())
            *pOpened = pOpen->IsKindOf(RUNTIME_CLASS(CZUDPToolbarSystemMenuButton)) ? "the document's system menu"
                                                                                   : std::string(pOpen->text);
        return overIcon(pt, whyNot);
    };
    const trovtest::ButtonDrag::Waypoint documents = trovtest::ClientPointOf(start.frame, CPoint(240, 260));
    MenuTitleDrag drag;
    EditsTable table;
    for (const std::string title : {"&Log", "&Window"}) {
        table.push_back({"nothing open yet", [pOpened] { pOpened->clear(); }});
        drag.AddAlong(table, app, [&bar]() -> CZUDPToolBar* { return &bar; }, title,
                      {overIcon, stillOverIcon, documents, documents});
        table.push_back({"the drag passed the icon", [&app, &bar, pOpened, title] {
                             app.Check(pOpened->empty(), "the drag of " + title + " over the document's icon opened " +
                                                             *pOpened);
                             const std::vector<std::string> titles = TitlesOf(bar);
                             app.Check(std::find(titles.begin(), titles.end(), title) == titles.end(),
                                       title + " let go over the document left the bar: " + Joined(titles));
                         }});
    }
    AddSheetClosed(table, app, *pSheet);
    AddFrameClosed(table, start.frame);
    const std::vector<std::string> failures = app.RunTable(&start.frame, table);
    EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
}

// The program saves its state while the sheet is open and File's menu is
// open for editing, an item just dragged out of it (a program that saves
// as it goes, say on a timer): the save crashes nothing and keeps the
// edit, and the menu works on; the next start shows the edit.
TEST_F(MenuTitleClickedInCustomizationTest, ASaveWhileAMenuIsOpenForEditingKeepsItsEdits)
{
    ASSERT_TRUE(AfxOleInit());
    {
        KeysProgramStart start(CompanyKey());
        ASSERT_TRUE(start.Start());
        CZUDPMenuBar& bar = start.frame.MenuBar();
        CScriptedApp& app = start.app;
        CZUDPToolbarCustomize* pSheet = OpenCustomizeSheet(start.frame);
        ASSERT_NE(nullptr, pSheet);
        MenuTitleDrag drag;
        EditsTable table;
        AddTitleClicked(table, app, bar, "&File", "&File", {"&New\tCtrl+N", "&Open...\tCtrl+O"});
        drag.Add(table, app, [&bar] { return OpenMenuItemsBar(bar); }, "&Open...\tCtrl+O", start.frame, CPoint(240, 260));
        table.push_back({"the program saves its state", [&start] {
                             start.app.SaveState(nullptr, &start.frame.GetFrameImpl());
                         }});
        AddBarShows(table, app, bar, {"&File", "&Edit"}, "", "after the save");
        AddTitleClicked(table, app, bar, "&File", "&File", {"&New\tCtrl+N"});
        AddTitleClicked(table, app, bar, "&Edit", "&Edit", {"Cu&t"});
        table.push_back({"the program saves its state", [&start] {
                             start.app.SaveState(nullptr, &start.frame.GetFrameImpl());
                         }});
        AddTitleClicked(table, app, bar, "&Edit", "&Edit", {"Cu&t"});
        const std::vector<std::string> failures = app.RunTable(&start.frame, table);
        ASSERT_TRUE(failures.empty()) << "the first start:\n" << CScriptedApp::Joined(failures);
        // The program ends without saving again.
        start.app.EnableSaveState(FALSE);
        pSheet->DestroyWindow();
    }
    {
        KeysProgramStart start(CompanyKey());
        ASSERT_TRUE(start.Start());
        CZUDPMenuBar& bar = start.frame.MenuBar();
        CZUDPToolbarCustomize* pSheet = OpenCustomizeSheet(start.frame);
        ASSERT_NE(nullptr, pSheet);
        EditsTable table;
        AddTitleClicked(table, start.app, bar, "&File", "&File", {"&New\tCtrl+N"});
        AddSheetClosed(table, start.app, *pSheet);
        AddFrameClosed(table, start.frame);
        const std::vector<std::string> failures = start.app.RunTable(&start.frame, table);
        EXPECT_TRUE(failures.empty()) << "the next start:\n" << CScriptedApp::Joined(failures);
    }
}
