// The Keyboard and Tools pages inside the library's customization sheet:
// the sheet makes them, and they read its catalogue and ask its hooks.
#include "framework/Seam.h"
#include "framework/win/Accelerators.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/FrameworkSeams.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/ui/commandbars/ToolBarTestSupport.h"
#include "tests/ui/commandbars/customize/CustomizePagesTestSupport.h"
#include "ui/commandbars/customize/ZUDPKeyboardPage.h"
#include "ui/commandbars/customize/ZUDPToolbarCustomize.h"
#include "ui/commandbars/customize/ZUDPToolsPage.h"
#include "ui/foundation/ZUDPKeyboardManager.h"
#include "ui/foundation/ZUDPUserToolsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Opens the library's sheet over a frame whose menu and key table supply the commands and keys,
// then works its pages from outside. A test gets a page from the sheet, makes it active, acts on
// its controls, and looks at what the sheet's overridden hooks recorded or allowed. One test hands
// key messages straight to the new-key field, and another posts mouse and key input through the
// program's loop. The frame's menu and keys must be in place before the sheet is created.
constexpr UINT kSheetCmdOpen = 33101, kSheetCmdSave = 33102, kSheetCmdPrint = 33103;

class CInSheetCustomize : public CZUDPToolbarCustomize {
public:
    explicit CInSheetCustomize(CFrameWnd* pFrame) : CZUDPToolbarCustomize(pFrame, TRUE, 0) {}
    // Keeps a copy of the key and accepts it. It does not touch the frame's key table, so an entry
    // that appears there was not added by this hook.
    BOOL OnAssignKey(ACCEL* pAccel) override
    {
        assigned.push_back(*pAccel);
        return TRUE;
    }
    BOOL CheckToolsValidity(const CObList&) override { return toolsValid; }
    std::vector<ACCEL> assigned;
    BOOL toolsValid = TRUE;
};

class PagesInSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(m_frame.CreateEx(0, AfxRegisterWndClass(0), "Customized", WS_OVERLAPPEDWINDOW,
                                     CRect(0, 0, 500, 300), nullptr, 0));
        HMENU hFile = ::CreatePopupMenu();
        ::AppendMenuA(hFile, MF_STRING, kSheetCmdOpen, "&Open\tCtrl+O");
        ::AppendMenuA(hFile, MF_STRING, kSheetCmdSave, "&Save");
        // A second command with the text "Open" makes the plain text ambiguous, so the tests can
        // see that "All Commands" tells the two apart by menu path.
        HMENU hPrint = ::CreatePopupMenu();
        ::AppendMenuA(hPrint, MF_STRING, kSheetCmdPrint, "&Open");   // the same text as File's Open
        m_hMenu = ::CreateMenu();
        ::AppendMenuA(m_hMenu, MF_POPUP, UINT_PTR(hFile), "&File");
        ::AppendMenuA(m_hMenu, MF_POPUP, UINT_PTR(hPrint), "&Printer");
        m_frame.m_hMenuDefault = m_hMenu;
        // Ctrl+O is the one key taken from the start; the keyboard test types it to see its owner
        // named.
        const ACCEL open = {FVIRTKEY | FCONTROL, 'O', WORD(kSheetCmdOpen)};
        m_frame.m_hAccelTable = AfxCreateAcceleratorTable(&open, 1);
        // Held by a plain pointer because the sheet deletes itself when its window is destroyed;
        // deleting it here as well would free it twice.
        m_sheet = new CInSheetCustomize(&m_frame);
        ASSERT_TRUE(m_sheet->Create());
        trovtest::PumpPending();
    }
    void TearDown() override
    {
        if (g_customizeSheet != nullptr)
            g_customizeSheet->DestroyWindow();   // the sheet deletes itself
        // The frame lets go of the menu before the menu is destroyed, so it never holds a dead
        // handle while its own window closes.
        m_frame.m_hMenuDefault = nullptr;
        ::DestroyMenu(m_hMenu);
        m_frame.DestroyWindow();
    }

    toolbartest::ToolbarStateGuard m_state;
    CZUDPKeyboardManager m_keyboard;
    CZUDPUserToolsManager m_tools{33500, 33509};
    CFrameWnd m_frame;
    HMENU m_hMenu = nullptr;
    CInSheetCustomize* m_sheet = nullptr;
};

TEST_F(PagesInSheetTest, TheKeyboardPageWorksOnTheSheetsCatalogue)
{
    auto* pPage = dynamic_cast<CZUDPKeyboardPage*>(m_sheet->GetKeyboardPage());
    ASSERT_NE(nullptr, pPage);
    ASSERT_TRUE(m_sheet->SetActivePage(pPage));
    trovtest::PumpPending();
    // The sheet's categories, "All Commands" last; there the commands go
    // by their menu paths.
    CComboBox& categories = pPage->m_wndCategoryList;
    // At least File, Printer and "All Commands".
    ASSERT_GE(categories.GetCount(), 3);
    CString last;
    categories.GetLBText(categories.GetCount() - 1, last);
    EXPECT_STREQ("All Commands", last);
    trovtest::SelectComboItem(categories, categories.GetCount() - 1);
    // The path is the menu's name joined to the item's, without the ampersands or the key text:
    // "&File" and "&Open\tCtrl+O" give "FileOpen".
    EXPECT_GE(pPage->m_wndCommandsList.FindStringExact(-1, "FileOpen"), 0);
    EXPECT_GE(pPage->m_wndCommandsList.FindStringExact(-1, "PrinterOpen"), 0);

    // A taken key names its owner from the catalogue; a free one is given
    // to the command through the sheet's hook.
    trovtest::SelectListItem(pPage->m_wndCommandsList, pPage->m_wndCommandsList.FindStringExact(-1, "FileSave"));
    auto key = [&](UINT message, UINT vk) {
        // The message goes straight to the field's PreTranslateMessage, so neither the queue nor
        // the keyboard focus plays a part.
        MSG msg = {pPage->m_wndNewKey.GetSafeHwnd(), message, vk, 0, 0, {0, 0}};
        pPage->m_wndNewKey.PreTranslateMessage(&msg);
    };
    key(WM_LBUTTONDOWN, 0);
    key(WM_KEYDOWN, VK_CONTROL);
    key(WM_KEYDOWN, 'O');
    CString owner;
    pPage->GetDlgItem(16527)->GetWindowText(owner);
    EXPECT_STREQ("Open", owner);
    key(WM_KEYDOWN, 'S');   // a new press starts over: S alone
    // S was just pressed on its own, so Ctrl is let go and pressed again to make the next S count
    // as Ctrl+S.
    key(WM_KEYUP, VK_CONTROL);
    key(WM_KEYDOWN, VK_CONTROL);
    key(WM_KEYDOWN, 'S');
    ASSERT_TRUE(pPage->m_wndAssignButton.IsWindowEnabled());
    trovtest::Click(pPage->m_wndAssignButton);
    ASSERT_EQ(1u, m_sheet->assigned.size());
    EXPECT_EQ(WORD(kSheetCmdSave), m_sheet->assigned[0].cmd);
    // One key from SetUp plus the new one: the assignment reached the frame's table as well as the
    // hook.
    EXPECT_EQ(2u, AfxCopyAcceleratorTable(m_frame.GetDefaultAccelerator()).size());
}

// Through the program's loop, with the mouse and keys a person uses: a
// click on a command of the Keyboard page, a click into the new-key field,
// Ctrl+S typed there (the field shows it), and a click on Assign, which
// gives the key to the command.
TEST_F(PagesInSheetTest, AKeyTypedIntoTheKeyboardPagesFieldThroughTheLoopIsAssigned)
{
    auto* pPage = dynamic_cast<CZUDPKeyboardPage*>(m_sheet->GetKeyboardPage());
    ASSERT_NE(nullptr, pPage);
    m_frame.ShowWindow(SW_SHOWNA);
    ASSERT_TRUE(m_sheet->SetActivePage(pPage));
    trovtest::PumpPending();
    CComboBox& categories = pPage->m_wndCategoryList;
    trovtest::SelectComboItem(categories, categories.GetCount() - 1);
    const int iSave = pPage->m_wndCommandsList.FindStringExact(-1, "FileSave");
    ASSERT_GE(iSave, 0);
    // Scrolls the command into view, since the click below is aimed at its item rectangle.
    pPage->m_wndCommandsList.SetTopIndex(iSave);
    // Lives outside the steps because Ctrl goes down in one step and up in a later one.
    std::unique_ptr<trovtest::HeldKey> pCtrl;
    trovtest::CScriptedApp app;
    std::vector<trovtest::CScriptedApp::Step> steps;
    // The mouse comes to a point of a window, then presses and lets go.
    auto click = [&steps](std::function<CPoint(HWND&)> where) {
        // The step keeps its own copy of "where", as the parameter is gone when the step runs. The
        // point and window are worked out at that time, separately for the move and for the press.
        steps.push_back([where] {
            HWND hWnd = nullptr;
            const CPoint point = where(hWnd);
            trovtest::PostMouseMove(hWnd, point);
        });
        steps.push_back([where] {
            HWND hWnd = nullptr;
            const CPoint point = where(hWnd);
            trovtest::PostPress(hWnd, point);
            trovtest::PostRelease(hWnd, point);
        });
    };
    auto middleOf = [](CWnd& wnd, HWND& hWnd) {
        hWnd = wnd.GetSafeHwnd();
        CRect rect;
        wnd.GetClientRect(rect);
        return rect.CenterPoint();
    };
    steps.push_back([&] { ::SetForegroundWindow(m_sheet->GetSafeHwnd()); });
    click([&](HWND& hWnd) {
        hWnd = pPage->m_wndCommandsList.GetSafeHwnd();
        CRect rect;
        pPage->m_wndCommandsList.GetItemRect(iSave, rect);
        return rect.CenterPoint();
    });
    click([&](HWND& hWnd) { return middleOf(pPage->m_wndNewKey, hWnd); });
    steps.push_back([&] {
        app.Check(::GetFocus() == pPage->m_wndNewKey.GetSafeHwnd(), "the click put the focus into the field");
        // Posted key messages do not change the system's key state by themselves, so Ctrl is also
        // held for as long as the combination lasts.
        pCtrl = std::make_unique<trovtest::HeldKey>(VK_CONTROL);
        trovtest::PostKeyDown(::GetFocus(), VK_CONTROL);
        trovtest::PostKeyDown(::GetFocus(), 'S');
        trovtest::PostKeyUp(::GetFocus(), 'S');
    });
    steps.push_back([&] {
        // Released in a step of its own: the keys above are only posted, so they are still waiting
        // in the queue when their step returns.
        trovtest::PostKeyUp(::GetFocus(), VK_CONTROL);
        pCtrl.reset();
    });
    steps.push_back([&] {
        CString text;
        pPage->m_wndNewKey.GetWindowText(text);
        app.Check(pPage->m_wndNewKey.IsKeyDefined() != FALSE, "Ctrl+S typed defined a key; the field reads " +
                                                                  std::string(text));
        app.Check(pPage->m_wndAssignButton.IsWindowEnabled() != FALSE, "Assign is enabled");
    });
    click([&](HWND& hWnd) { return middleOf(pPage->m_wndAssignButton, hWnd); });
    steps.push_back([&] {
        // Exactly one assignment is expected, and the size is tested first so that the element is
        // read only when it exists.
        app.Check(m_sheet->assigned.size() == 1 && m_sheet->assigned[0].cmd == WORD(kSheetCmdSave) &&
                      m_sheet->assigned[0].key == 'S' && (m_sheet->assigned[0].fVirt & FCONTROL) != 0,
                  "Ctrl+S was given to Save once: " + std::to_string(m_sheet->assigned.size()) + " assignments");
    });
    const std::vector<std::string> failures = app.RunScript(&m_frame, steps);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

TEST_F(PagesInSheetTest, TheToolsPageAsksTheSheetBeforeItIsLeft)
{
    auto* pPage = dynamic_cast<CZUDPToolsPage*>(m_sheet->GetToolsPage());
    ASSERT_NE(nullptr, pPage);
    ASSERT_TRUE(m_sheet->SetActivePage(pPage));
    m_sheet->toolsValid = FALSE;
    // Leaving the page makes the sheet ask CheckToolsValidity. FALSE refuses the change and the
    // Tools page stays active; once the answer is TRUE, the same call succeeds.
    EXPECT_FALSE(m_sheet->SetActivePage(0));
    EXPECT_EQ(pPage, m_sheet->GetActivePage());
    m_sheet->toolsValid = TRUE;
    EXPECT_TRUE(m_sheet->SetActivePage(0));
}

} // namespace
