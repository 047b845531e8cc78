// What the user changes through the customization sheet stays changed,
// driven through the program's own loop with the user's mouse and keys:
// a title dragged off the menu bar stays off when the Menu page opens,
// when another menu is chosen there and when the sheet closes.
#include "framework/ScopedValue.h"
#include "framework/Seam.h"
#include "framework/win/Accelerators.h"
#include "framework/win/DocTemplate.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/Ole.h"
#include "tests/common/DragLoopWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/common/ui/WorkspaceApp.h"
#include "tests/ui/commandbars/MenuBarTestResources.h"
#include "tests/ui/commandbars/customize/CustomizePagesTestResources.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarDropSource.h"
#include "ui/commandbars/customize/ZUDPKeyboardPage.h"
#include "ui/commandbars/customize/ZUDPMenuPage.h"
#include "ui/commandbars/customize/ZUDPToolbarCustomize.h"
#include "ui/commandbars/customize/ZUDPToolbarsPage.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/foundation/ZUDPKeyboardManager.h"
#include "ui/foundation/ZUDPMenuHash.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using trovtest::CScriptedApp;
using EditsTable = std::vector<CScriptedApp::NamedStep>;

// Where the user's mouse goes: a window and a point of its client area,
// found when the step runs (the window may not exist before).
using ClientPlace = std::function<CPoint(HWND&)>;

// A click of the user's mouse: the mouse comes to the place first (a
// library button the mouse rested on holds the capture until it sees the
// mouse leave), then presses and lets go there.
void AddUserClick(EditsTable& table, const char* what, ClientPlace where)
{
    table.push_back({what, [where] {
                         HWND hWnd = nullptr;
                         const CPoint point = where(hWnd);
                         trovtest::PostMouseMove(hWnd, point);
                     }});
    table.push_back({what, [where] {
                         HWND hWnd = nullptr;
                         const CPoint point = where(hWnd);
                         trovtest::PostPress(hWnd, point);
                         trovtest::PostRelease(hWnd, point);
                     }});
}

ClientPlace MiddleOf(const CWnd& wnd)
{
    return [&wnd](HWND& hWnd) {
        hWnd = wnd.GetSafeHwnd();
        CRect rect;
        ::GetClientRect(hWnd, &rect);
        return rect.CenterPoint();
    };
}

ClientPlace MiddleOfDialogItem(const CWnd& dialog, int nID)
{
    return [&dialog, nID](HWND& hWnd) {
        hWnd = ::GetDlgItem(dialog.GetSafeHwnd(), nID);
        CRect rect;
        ::GetClientRect(hWnd, &rect);
        return rect.CenterPoint();
    };
}

// The tab of a sheet's page.
ClientPlace TabOfPage(CPropertySheet& sheet, CPropertyPage* pPage)
{
    return [&sheet, pPage](HWND& hWnd) {
        hWnd = HWND(::SendMessageA(sheet.GetSafeHwnd(), PSM_GETTABCONTROL, 0, 0));
        RECT rect = {};
        ::SendMessageA(hWnd, TCM_GETITEMRECT, WPARAM(sheet.GetPageIndex(pPage)), LPARAM(&rect));
        return CRect(rect).CenterPoint();
    };
}

// An item of a drop-down list box: the user clicks the box, which drops
// its list, then the item in the list.
void AddComboChoice(EditsTable& table, const char* what, CComboBox& combo, std::string item)
{
    AddUserClick(table, what, MiddleOf(combo));
    AddUserClick(table, what, [&combo, item](HWND& hWnd) {
        COMBOBOXINFO info = {sizeof(info)};
        hWnd = combo.GetComboBoxInfo(&info) ? info.hwndList : nullptr;
        RECT rect = {};
        const int i = combo.FindStringExact(-1, item.c_str());
        ::SendMessageA(hWnd, LB_GETITEMRECT, WPARAM(i), LPARAM(&rect));
        return CRect(rect).CenterPoint();
    });
}

std::string Joined(const std::vector<std::string>& texts)
{
    std::string all;
    for (const std::string& text : texts)
        all += (all.empty() ? "" : ", ") + text;
    return "{" + all + "}";
}

// The sheet a program opens on its frame (it deletes itself when closed),
// to the right of the frame so that the frame's bars stay in sight.
CZUDPToolbarCustomize* OpenCustomizeSheet(CFrameWnd& frame)
{
    auto* pSheet = new CZUDPToolbarCustomize(&frame, TRUE, 0);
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
    TitleList Titles() const
    {
        TitleList titles;
        for (int i = 0; i < m_bar.GetCount(); ++i)
            titles.push_back(std::string(m_bar.GetButtonAt(i)->text));
        return titles;
    }
    // The titles the bar must show: the frame's menu, without Edit once
    // the user dragged it off, or the document type's menu as it was.
    TitleList Expected() const
    {
        if (m_bar.GetMenu() == m_pTemplate->m_hMenuShared)
            return {"&File", "&Log", "&Window"};
        if (m_bEditDragged)
            return {"&File"};
        return {"&File", "&Edit"};
    }
    void CheckTitles(const std::string& when)
    {
        const TitleList titles = Titles();
        const char* shown = m_bar.GetMenu() == m_pTemplate->m_hMenuShared ? "the document type's menu" : "the frame's menu";
        m_app.Check(titles == Expected(), when + ": the bar shows " + shown + " as " + Joined(titles) + ", not " +
                                              Joined(Expected()));
    }

    // The user presses Edit's title, moves the mouse off the bar (the drag
    // begins) and lets it go over the frame's empty client area.
    void AddDragEditOff(EditsTable& table)
    {
        table.push_back({"Edit pressed and dragged off the bar", [this] {
                             int iEdit = -1;
                             for (int i = 0; i < m_bar.GetCount(); ++i)
                                 if (m_bar.GetButtonAt(i)->text == "&Edit")
                                     iEdit = i;
                             m_app.Check(iEdit >= 0, "Edit is on the bar");
                             if (iEdit < 0)
                                 return;
                             const CRect rectEdit = m_bar.GetButtonAt(iEdit)->rect;
                             CPoint ptStart = rectEdit.CenterPoint();
                             m_bar.ClientToScreen(&ptStart);
                             CPoint ptDrop(240, 260);
                             m_frame.ClientToScreen(&ptDrop);
                             m_path = {ptStart + CPoint(0, 1), ptDrop, ptDrop};
                             m_pHeld = std::make_unique<trovtest::HeldKey>(BYTE(VK_LBUTTON));
                             trovtest::PostPress(m_bar.GetSafeHwnd(), rectEdit.CenterPoint());
                             trovtest::PostMouse(WM_MOUSEMOVE, MK_LBUTTON, m_bar.GetSafeHwnd(),
                                                 rectEdit.CenterPoint() + CPoint(0, rectEdit.Height()));
                         }});
        table.push_back({"Edit let go off the bar", [this] {
                             m_pHeld.reset();
                             m_bEditDragged = true;
                             m_app.Check(g_toolbarDropSource.m_bDragBegan != FALSE, "the drag began");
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
    bool m_bEditDragged = false;
    std::vector<CPoint> m_path;
    std::unique_ptr<trovtest::HeldKey> m_pHeld;
    // The system's drag loop carries the drag along the path, held down at
    // each point but the last, over whatever drop target lies there.
    ScopedSeam<HRESULT(IDataObject*, IDropSource*, DWORD, DWORD*)> m_loop{
        g_frameworkSeams.dragLoop, [this](IDataObject* pData, IDropSource* pSource, DWORD ok, DWORD* pEffect) {
            std::vector<trovtest::DragStep> steps;
            for (size_t i = 0; i < m_path.size(); ++i)
                steps.push_back({nullptr, m_path[i], i + 1 < m_path.size() ? DWORD(MK_LBUTTON) : 0});
            if (!m_path.empty())
                ::SetCursorPos(m_path.back().x, m_path.back().y);
            return trovtest::RunDragSteps(pData, pSource, ok, pEffect, steps, nullptr, &trovtest::DropTargetUnder);
        }};
};

// The sheet open on its Toolbars or Menu page, Edit dragged off the bar,
// then the Menu tab clicked, the other menu chosen in the page's combo box
// and back, and Close: the bar keeps the edit through every step.  (Only
// the page's Reset builds a menu from its resource again.)  The control:
// the Menu page never opened.
TEST_F(MenuBarEditsInTheLoopTest, ATitleDraggedOffTheMenuBarStaysOffThroughTheMenuPageAndClose)
{
    enum class Act { ToolbarsTab, MenuTab, DragEditOff, ChooseDocumentMenu, ChooseDefaultMenu, Close };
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
        {"control: dragged on the Toolbars page, the Menu page never opened, then Close",
         {Act::ToolbarsTab, Act::DragEditOff, Act::Close}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_bEditDragged = false;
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
                AddDragEditOff(table);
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

} // namespace
