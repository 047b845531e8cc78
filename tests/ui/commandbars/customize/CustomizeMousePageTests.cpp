// The Mouse page: views registered with the mouse manager, sorted by name
// with their icons, and the double-click command that goes straight into
// the manager.
#include "framework/Seam.h"
#include "res/ui/customize-pages.h"
#include "tests/ui/commandbars/customize/CustomizePagesTestSupport.h"
#include "ui/commandbars/customize/ZUDPMousePage.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPMouseManager.h"

#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the Mouse page through its own controls and checks what it shows and what the mouse
// manager holds afterwards. Each test follows one order: views go into a manager, commands into a
// host, the host to the page, the page into a sheet, and then the sheet opens. No call here hands
// the manager to the page; the tests only create and fill it first. The fixture serves the tests
// that need one ordinary set of views, while the others build their own set, one of them running
// the sheet modally from a script.
constexpr int kMouseViewMachines = 7, kMouseViewLog = 3, kMouseViewChart = 11;
constexpr UINT kMouseCmdOpen = 101, kMouseCmdEdit = 102;

class MousePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        // Registered out of order; only the log view has an icon.
        m_manager.AddView(kMouseViewMachines, "Machines");
        m_manager.AddView(kMouseViewLog, "Log", IDI_ZUDP_USER_TOOL);
        m_manager.AddView(kMouseViewChart, "Chart");
        // Assigned before the sheet opens, so one view already has a command when the page first
        // reads the manager.
        m_manager.AssignDblClickCommand(kMouseViewLog, kMouseCmdEdit);
        m_host.Add("File", kMouseCmdOpen, "Open");
        m_host.Add("Edit", kMouseCmdEdit, "Edit");
        m_page.SetCustomizeHost(&m_host);
        m_sheet.AddPage(&m_page);
        // A fatal failure here makes gtest skip the test body, so the tests can rely on the page's
        // controls.
        ASSERT_TRUE(m_sheet.Open());
    }
    // Destroys the window while all members are alive. Members die in reverse order, so without
    // this m_page would be gone before the sheet's destructor destroyed the window around it.
    void TearDown() override { m_sheet.DestroyWindow(); }

    // The index is a row of the sorted list, not a view id: 0 is Chart, 1 is Log, 2 is Machines.
    void SelectView(int i)
    {
        m_page.m_wndListOfViews.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        trovtest::PumpPending();
    }
    // Returns the row's index in the image list, or -1 for a view without an icon. The item starts
    // zeroed, so a row that does not exist would also read as 0; check the row count first.
    int ViewImage(int i)
    {
        LVITEMA item = {};
        item.mask = LVIF_IMAGE;
        item.iItem = i;
        m_page.m_wndListOfViews.SendMessage(LVM_GETITEMA, 0, LPARAM(&item));
        return item.iImage;
    }
    bool Checked(int id) { return m_page.IsDlgButtonChecked(id) == BST_CHECKED; }

    CZUDPMouseManager m_manager;
    trovtest::TestCustomizeHost m_host;
    trovtest::TestSheet m_sheet;
    CZUDPMousePage m_page;
};

TEST_F(MousePageTest, ViewsAreSortedByNameWithTheirIcons)
{
    // The expected order, Chart, Log, Machines, differs both from the order of registration
    // (Machines, Log, Chart) and from the order of ids (Log 3, Machines 7, Chart 11), so only a
    // sort by name passes.
    ASSERT_EQ(3, m_page.m_wndListOfViews.GetItemCount());
    EXPECT_STREQ("Chart", m_page.m_wndListOfViews.GetItemText(0, 0));
    EXPECT_STREQ("Log", m_page.m_wndListOfViews.GetItemText(1, 0));
    EXPECT_STREQ("Machines", m_page.m_wndListOfViews.GetItemText(2, 0));
    // The row carries the view's id as item data, which ties a sorted row back to its view: row 1
    // holds 3.
    EXPECT_EQ(DWORD_PTR(kMouseViewLog), m_page.m_wndListOfViews.GetItemData(1));
    EXPECT_EQ(-1, ViewImage(0));
    EXPECT_EQ(0, ViewImage(1));
    // One command comes from File and one from Edit, so the list spans the categories.
    EXPECT_EQ(2, m_page.m_wndListOfCommands.GetCount());
    // The first view starts selected: it has no command.
    EXPECT_EQ(kMouseViewChart, m_page.GetCurrentViewId());
    EXPECT_TRUE(Checked(IDC_ZUDP_MOUSE_NO_DBLCLICK));
    EXPECT_FALSE(m_page.m_wndListOfCommands.IsWindowEnabled());
}

TEST_F(MousePageTest, AViewWithACommandShowsItSelected)
{
    SelectView(1);
    EXPECT_EQ(kMouseViewLog, m_page.GetCurrentViewId());
    EXPECT_TRUE(Checked(IDC_ZUDP_MOUSE_USE_DBLCLICK));
    EXPECT_FALSE(Checked(IDC_ZUDP_MOUSE_NO_DBLCLICK));
    EXPECT_TRUE(m_page.m_wndListOfCommands.IsWindowEnabled());
    const int iSel = m_page.m_wndListOfCommands.GetCurSel();
    // LB_ERR is negative, so this stops the test before item data is read for no selection.
    ASSERT_GE(iSel, 0);
    EXPECT_EQ(DWORD_PTR(kMouseCmdEdit), m_page.m_wndListOfCommands.GetItemData(iSel));
}

TEST_F(MousePageTest, TheDoubleClickCommandGoesIntoTheMouseManager)
{
    SelectView(2);   // Machines
    // Click only sends the notification and leaves the button's state alone, so the radio button
    // is checked by hand first.
    m_page.CheckDlgButton(IDC_ZUDP_MOUSE_USE_DBLCLICK, BST_CHECKED);
    trovtest::Click(*m_page.GetDlgItem(IDC_ZUDP_MOUSE_USE_DBLCLICK));
    EXPECT_TRUE(m_page.m_wndListOfCommands.IsWindowEnabled());
    EXPECT_EQ(0u, m_manager.LookupDblClickCommand(kMouseViewMachines));   // nothing picked yet

    const int iOpen = m_page.m_wndListOfCommands.FindStringExact(-1, "Open");
    // Only picking a command writes to the manager: 101 is stored for view 7, where the lookup
    // gave 0 a moment ago.
    trovtest::SelectListItem(m_page.m_wndListOfCommands, iOpen);
    EXPECT_EQ(kMouseCmdOpen, m_manager.LookupDblClickCommand(kMouseViewMachines));

    // The notification alone is enough here: the command is dropped, the list is disabled and its
    // selection is cleared.
    trovtest::Click(*m_page.GetDlgItem(IDC_ZUDP_MOUSE_NO_DBLCLICK));
    EXPECT_EQ(0u, m_manager.LookupDblClickCommand(kMouseViewMachines));
    EXPECT_FALSE(m_page.m_wndListOfCommands.IsWindowEnabled());
    EXPECT_EQ(LB_ERR, m_page.m_wndListOfCommands.GetCurSel());
    // Other views keep theirs.
    EXPECT_EQ(kMouseCmdEdit, m_manager.LookupDblClickCommand(kMouseViewLog));
}

TEST(MousePageNoViewTest, ACommandWithoutAViewOnlyBeeps)
{
    trovtest::InitFrameworkForTests();
    CZUDPMouseManager manager;   // no views
    trovtest::TestCustomizeHost host;
    host.Add("File", kMouseCmdOpen, "Open");
    trovtest::TestSheet sheet;
    CZUDPMousePage page;
    page.SetCustomizeHost(&host);
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Open());
    int beeps = 0;
    // Put in place after Open, so only beeps from the two actions below count. It is declared
    // after the counter and so is destroyed before it.
    ScopedSeam beep(g_foundationSeams.messageBeep, [&](UINT) {
        ++beeps;
        return TRUE;
    });
    trovtest::Click(*page.GetDlgItem(IDC_ZUDP_MOUSE_USE_DBLCLICK));
    // The second beep: the click on the radio button gives one and picking a command gives the
    // other.
    trovtest::SelectListItem(page.m_wndListOfCommands, 0);
    EXPECT_EQ(2, beeps);
    sheet.DestroyWindow();
}

} // namespace

// A program keeps its sheet with the Mouse page and opens it modally
// whenever its command runs (three times here, each ended by a click on
// Cancel): each opening shows each view once, with its own icon, from an
// image list that holds each view's icon once.
TEST(MousePageOpenedAgainTest, EachOpeningShowsEachViewOnceWithItsIcon)
{
    trovtest::InitFrameworkForTests();
    CZUDPMouseManager manager;
    manager.AddView(kMouseViewMachines, "Machines");
    manager.AddView(kMouseViewLog, "Log", IDI_ZUDP_USER_TOOL);
    // Chart and Log use the same icon resource, yet each must get an image of its own, hence the
    // two images expected below.
    manager.AddView(kMouseViewChart, "Chart", IDI_ZUDP_USER_TOOL);
    trovtest::TestCustomizeHost host;
    host.Add("File", kMouseCmdOpen, "Open");
    CZUDPMousePage page;
    page.SetCustomizeHost(&host);
    CPropertySheet sheet("Customize");
    sheet.AddPage(&page);
    CWnd program;
    ASSERT_TRUE(program.CreateEx(0, AfxRegisterWndClass(0), "program", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));

    trovtest::CScriptedApp app;
    trovtest::CStepTable step;
    bool bModalReturned = false;
    // The loop only collects steps, which run later in RunTable. Their bodies capture by
    // reference, so they must not use "opening" or "when", which are gone by then.
    for (int opening = 1; opening <= 3; ++opening) {
        const std::string when = "opening " + std::to_string(opening);
        step(when + ": the Customize command runs", [&] {
            // The previous opening left this true; without the reset the wait after Cancel would
            // end at once.
            bModalReturned = false;
            app.RunModal([&] { sheet.DoModal(); });
            bModalReturned = true;
        });
        step(when + ": each view once, with its icon", [&] {
            CListCtrl& views = page.m_wndListOfViews;
            std::string shown;
            for (int i = 0; i < views.GetItemCount(); ++i)
                shown += std::string(" ") + (LPCSTR)views.GetItemText(i, 0);
            // Each name is added with a space before it, so the expected text starts with one. A
            // view listed twice would show up as a repeated name.
            app.Check(shown == " Chart Log Machines", "the views shown:" + shown);
            const HIMAGELIST hImages = HIMAGELIST(views.SendMessage(LVM_GETIMAGELIST, LVSIL_SMALL));
            // -1 tells a missing image list from an empty one. Icons added again at a second
            // opening would make the count 4 instead of 2.
            const int nImages = hImages != nullptr ? ImageList_GetImageCount(hImages) : -1;
            app.Check(nImages == 2, "the views' image list holds " + std::to_string(nImages) +
                                        " images for the 2 views with an icon");
            std::vector<int> images;
            for (int i = 0; i < views.GetItemCount(); ++i) {
                LVITEMA item = {};
                item.mask = LVIF_IMAGE;
                item.iItem = i;
                views.SendMessage(LVM_GETITEMA, 0, LPARAM(&item));
                images.push_back(item.iImage);
            }
            // The size is tested first, so the indexing after it stays in range. Chart and Log
            // need two different valid indexes, and Machines needs -1.
            app.Check(images.size() == 3 && images[0] >= 0 && images[0] < nImages && images[1] >= 0 &&
                          images[1] < nImages && images[0] != images[1] && images[2] == -1,
                      "the views' images are not one of the list's images each for Chart and Log, none for "
                      "Machines");
        });
        step(when + ": Cancel clicked", [&] {
            // The sheet's handle is read when the step runs, because each opening makes a new
            // window.
            trovtest::PostClick(::GetDlgItem(sheet.m_hWnd, IDCANCEL));
            // Holds the script until the modal call has returned, so the next opening cannot start
            // inside this one.
            app.NextWhen("the end of the sheet's loop", [&] { return bModalReturned; });
        });
    }
    const std::vector<std::string> failures = app.RunTable(&program, step.Rows());
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    program.DestroyWindow();
    trovtest::PumpPending();
}

// Names are shown whole: the list keeps an icon's room before each name
// even when no view has an icon, and the column makes room for both.
TEST(MousePageNamesTest, LongNamesWithoutIconsAreNotCutShort)
{
    trovtest::InitFrameworkForTests();
    CZUDPMouseManager manager;
    manager.AddView(1, "Machine configuration history of the whole fleet");
    manager.AddView(2, "Log");
    trovtest::TestCustomizeHost host;
    trovtest::TestSheet sheet;
    CZUDPMousePage page;
    page.SetCustomizeHost(&host);
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Open());
    CListCtrl& views = page.m_wndListOfViews;
    ASSERT_EQ(2, views.GetItemCount());
    for (int i = 0; i < views.GetItemCount(); ++i) {
        const CString name = views.GetItemText(i, 0);
        CRect label;
        // LVM_GETITEMRECT reads the wanted part from the rectangle's left field and then
        // overwrites the rectangle with that part's bounds.
        label.left = LVIR_LABEL;
        ASSERT_TRUE(views.SendMessage(LVM_GETITEMRECT, WPARAM(i), LPARAM(&label)));
        // The label must be strictly wider than the bare text, as a label exactly as wide would
        // leave no margin around the name.
        EXPECT_GT(label.Width(), views.GetStringWidth(name)) << name;
    }
    sheet.DestroyWindow();
}
