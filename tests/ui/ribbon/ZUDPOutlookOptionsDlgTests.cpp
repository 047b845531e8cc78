// The navigation pane options dialog, driven by messages through its modal
// seam: the list it starts with, the move buttons and their enabling, the
// check marks, OK and Cancel, and Reset inside and outside an Outlook bar.
#include "tests/ui/ribbon/OutlookBarTestFixture.h"

#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/ribbon/ZUDPOutlookOptionsDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using trovtest::OutlookBarSite;

namespace {

// One row of the dialog's list: label, tab index, check mark.
struct OptionsRow {
    // Text as the list box itself returns it, so a row that moved without its text would show as a
    // mismatch.
    CString label;
    // Tab's present index in the window, not the item's place in the list; -1 when the dialog has
    // no Outlook window.
    int iTab;
    bool checked;
    bool operator==(const OptionsRow& other) const
    {
        return label == other.label && iTab == other.iTab && checked == other.checked;
    }
};

// Lets gtest print rows readably when two vectors differ; it stands in the same namespace as
// OptionsRow so that lookup by argument type finds it.
std::ostream& operator<<(std::ostream& os, const OptionsRow& row)
{
    return os << "{" << static_cast<LPCTSTR>(row.label) << ", " << row.iTab << ", " << row.checked << "}";
}

// Each item's label, the tab it names (by the tab's id, its data) and its
// check mark.
std::vector<OptionsRow> OptionsRows(CZUDPOutlookOptionsDlg& dlg)
{
    std::vector<OptionsRow> rows;
    CCheckListBox& list = dlg.GetList();
    const CZUDPOutlookWnd* pWnd = dlg.GetOutlookWnd();
    for (int i = 0; i < list.GetCount(); ++i) {
        CString label;
        list.GetText(i, label);
        // Item data holds the tab's id, so the index is looked up afresh. An item moved in the
        // list still names its tab: Page 1 moved down twice reads iTab 0 at list place 2.
        const int iTab = pWnd != nullptr ? pWnd->FindTabById(int(list.GetItemData(i))) : -1;
        rows.push_back({label, iTab, list.GetCheck(i) == BST_CHECKED});
    }
    return rows;
}

// Sends the click notification straight to the dialog and returns once it is handled. The button
// itself takes no part, so this reaches the handler even when the button is disabled or hidden,
// which the standalone Reset test relies on.
void OptionsClick(CZUDPOutlookOptionsDlg& dlg, UINT uiId)
{
    CWnd* pButton = dlg.GetDlgItem(int(uiId));
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(uiId, BN_CLICKED), LPARAM(pButton != nullptr ? pButton->m_hWnd : nullptr));
}

void OptionsSelect(CZUDPOutlookOptionsDlg& dlg, int iItem)
{
    // Setting the selection from code makes a list box send no LBN_SELCHANGE, so the notification
    // is sent by hand below. Without it the dialog would not hear of the new selection and the
    // move buttons could keep their old state.
    dlg.GetList().SetCurSel(iItem);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CZUDPOutlookOptionsDlg::kListId, LBN_SELCHANGE),
                    LPARAM(dlg.GetList().m_hWnd));
}

bool OptionsEnabled(CZUDPOutlookOptionsDlg& dlg, UINT uiId)
{
    CWnd* pItem = dlg.GetDlgItem(int(uiId));
    // A missing control counts as disabled, so a test expecting "disabled" passes for a button
    // that is not there at all.
    return pItem != nullptr && pItem->IsWindowEnabled();
}

bool OptionsShown(CZUDPOutlookOptionsDlg& dlg, UINT uiId)
{
    CWnd* pItem = dlg.GetDlgItem(int(uiId));
    // Reads the control's own style bit. IsWindowVisible would also ask whether the parents are
    // visible, and would answer no for each control while the dialog itself is not shown.
    return pItem != nullptr && (::GetWindowLongA(pItem->m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

// Runs the dialog over the window as the window does, with the modal run
// replaced: the dialog is made modeless, the script works it by messages
// and answers the button that ends it (IDOK or IDCANCEL), which is then
// pressed.
INT_PTR RunOptions(CZUDPOutlookWnd& wnd, const std::function<UINT(CZUDPOutlookOptionsDlg&)>& script)
{
    // The replacement holds wnd and script by reference, so it must not be called after this
    // function returns. It is set before Run, which is what calls it.
    ScopedSeam modal(g_outlookOptionsDialogModal, [&](CZUDPOutlookOptionsDlg& dlg) -> INT_PTR {
        // On failure the script never runs and none of its expectations are checked; callers that
        // compare the result with IDOK or IDCANCEL notice the -1.
        if (!dlg.Create(CZUDPOutlookOptionsDlg::IDD, &wnd))
            return -1;
        const UINT uiEnd = script(dlg);
        // The script may have destroyed the dialog already. Otherwise the ending button is pressed
        // first, while the list still exists to be read, and the window is destroyed afterwards
        // because a modeless dialog need not go away by itself.
        if (::IsWindow(dlg.GetSafeHwnd())) {
            OptionsClick(dlg, uiEnd);
            dlg.DestroyWindow();
        }
        return INT_PTR(uiEnd);
    });
    return CZUDPOutlookOptionsDlg::Run(wnd);
}

// Gives each test a registry key of its own and an Outlook bar with four pages, "Page 1" to "Page
// 4", in the normal look. Labels and Visible read the tabs in their current order, so entry i of
// both describes the same tab.
class OutlookOptionsTest : public trovtest::RegistryTestKey {
protected:
    // Held by pointer so that TearDown can end the bar before the registry key goes, rather than
    // leaving it to the member's destruction after TearDown.
    std::unique_ptr<OutlookBarSite> site;

    void SetUp() override
    {
        RegistryTestKey::SetUp();
        site = std::make_unique<OutlookBarSite>();
        // A fatal failure here makes gtest skip the test body, so tests may use Wnd() without
        // checking.
        ASSERT_TRUE(site->Make(FALSE, 4));
    }
    void TearDown() override
    {
        site.reset();
        RegistryTestKey::TearDown();
    }
    CZUDPOutlookWnd& Wnd() { return site->Wnd(); }
    std::vector<CString> Labels()
    {
        std::vector<CString> labels;
        for (int i = 0; i < Wnd().GetTabCount(); ++i) {
            CString label;
            Wnd().GetTabLabelText(i, label);
            labels.push_back(label);
        }
        return labels;
    }
    std::vector<bool> Visible()
    {
        std::vector<bool> visible;
        for (int i = 0; i < Wnd().GetTabCount(); ++i)
            visible.push_back(Wnd().IsTabVisible(i) != FALSE);
        return visible;
    }
};

TEST_F(OutlookOptionsTest, TheListStartsWithThePagesInOrderCheckedWhenShown)
{
    // Hidden before the dialog opens, so the unchecked third row below must come from the window's
    // state.
    Wnd().ShowTabAt(2, FALSE);
    RunOptions(Wnd(), [&](CZUDPOutlookOptionsDlg& dlg) {
        const std::vector<OptionsRow> expected = {
            {"Page 1", 0, true}, {"Page 2", 1, true}, {"Page 3", 2, false}, {"Page 4", 3, true}};
        EXPECT_EQ(expected, OptionsRows(dlg));
        EXPECT_EQ(0, dlg.GetList().GetCurSel());
        EXPECT_TRUE(OptionsShown(dlg, CZUDPOutlookOptionsDlg::kResetId)) << "inside an Outlook bar";
        return UINT(IDCANCEL);
    });
}

TEST_F(OutlookOptionsTest, MoveButtonsAreEnabledOnlyWhereTheSelectionCanMove)
{
    RunOptions(Wnd(), [&](CZUDPOutlookOptionsDlg& dlg) {
        struct Case {
            int iSelected;
            bool up, down;
        } cases[] = {{0, false, true}, {1, true, true}, {3, true, false}};
        // With four pages, place 0 can only go down, place 3 only up, and place 1 both ways.
        for (const Case& c : cases) {
            OptionsSelect(dlg, c.iSelected);
            EXPECT_EQ(c.up, OptionsEnabled(dlg, CZUDPOutlookOptionsDlg::kMoveUpId)) << c.iSelected;
            EXPECT_EQ(c.down, OptionsEnabled(dlg, CZUDPOutlookOptionsDlg::kMoveDownId)) << c.iSelected;
        }
        // Moving to an end updates the enabling too.
        OptionsSelect(dlg, 1);
        OptionsClick(dlg, CZUDPOutlookOptionsDlg::kMoveUpId);
        EXPECT_EQ(0, dlg.GetList().GetCurSel());
        EXPECT_FALSE(OptionsEnabled(dlg, CZUDPOutlookOptionsDlg::kMoveUpId));
        return UINT(IDCANCEL);
    });
}

TEST_F(OutlookOptionsTest, MovingAnItemTakesItsCheckMarkAndKeepsItSelected)
{
    Wnd().ShowTabAt(0, FALSE);
    RunOptions(Wnd(), [&](CZUDPOutlookOptionsDlg& dlg) {
        OptionsSelect(dlg, 0);
        // The second click needs no new selection because the selection travels with the item:
        // Page 1 goes from place 0 to 1, then to 2.
        OptionsClick(dlg, CZUDPOutlookOptionsDlg::kMoveDownId);
        OptionsClick(dlg, CZUDPOutlookOptionsDlg::kMoveDownId);
        EXPECT_EQ(2, dlg.GetList().GetCurSel());
        const std::vector<OptionsRow> expected = {
            {"Page 2", 1, true}, {"Page 3", 2, true}, {"Page 1", 0, false}, {"Page 4", 3, true}};
        EXPECT_EQ(expected, OptionsRows(dlg));
        // A move past the end changes nothing.
        OptionsSelect(dlg, 3);
        OptionsClick(dlg, CZUDPOutlookOptionsDlg::kMoveDownId);
        EXPECT_EQ(expected, OptionsRows(dlg));
        return UINT(IDCANCEL);
    });
}

TEST_F(OutlookOptionsTest, OkAppliesOrderAndVisibilityAndCancelChangesNothing)
{
    // Starting from Pages 1, 2, 3, 4, three moves up give 4, 1, 2, 3. Place 2 is then Page 2, and
    // the double click turns its check mark off.
    auto edit = [](CZUDPOutlookOptionsDlg& dlg) {
        OptionsSelect(dlg, 3);
        OptionsClick(dlg, CZUDPOutlookOptionsDlg::kMoveUpId);
        OptionsClick(dlg, CZUDPOutlookOptionsDlg::kMoveUpId);
        OptionsClick(dlg, CZUDPOutlookOptionsDlg::kMoveUpId); // Page 4 first
        OptionsSelect(dlg, 2);                                 // Page 2
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CZUDPOutlookOptionsDlg::kListId, LBN_DBLCLK),
                        LPARAM(dlg.GetList().m_hWnd));
    };
    const std::vector<CString> before = Labels();
    EXPECT_EQ(IDCANCEL, RunOptions(Wnd(), [&](CZUDPOutlookOptionsDlg& dlg) {
                  edit(dlg);
                  return UINT(IDCANCEL);
              }));
    EXPECT_EQ(before, Labels());
    EXPECT_EQ(std::vector<bool>(4, true), Visible());

    // Repeats the same edit in a new dialog. Its fixed places fit only if the cancelled run left
    // order and visibility alone.
    EXPECT_EQ(IDOK, RunOptions(Wnd(), [&](CZUDPOutlookOptionsDlg& dlg) {
                  edit(dlg);
                  return UINT(IDOK);
              }));
    EXPECT_EQ((std::vector<CString>{"Page 4", "Page 1", "Page 2", "Page 3"}), Labels());
    // Read in the new order, so the false at place 2 is Page 2.
    EXPECT_EQ((std::vector<bool>{true, true, false, true}), Visible());
}

TEST_F(OutlookOptionsTest, UncheckingEveryPageHidesEveryPage)
{
    RunOptions(Wnd(), [&](CZUDPOutlookOptionsDlg& dlg) {
        for (int i = 0; i < dlg.GetList().GetCount(); ++i)
            dlg.GetList().SetCheck(i, BST_UNCHECKED);
        return UINT(IDOK);
    });
    EXPECT_EQ(std::vector<bool>(4, false), Visible());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(site->TabRect(i).IsRectEmpty()) << i;
}

TEST_F(OutlookOptionsTest, ResetIsOfferedOnlyInsideAnOutlookBar)
{
    // A plain window as parent, so the navigation window below has no Outlook bar around it. It
    // also has no tabs, hence the empty list.
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 200, 300), nullptr, 0));
    CZUDPOutlookWnd standalone;
    ASSERT_TRUE(standalone.Create(CRect(0, 0, 200, 300), &host, 1));
    RunOptions(standalone, [&](CZUDPOutlookOptionsDlg& dlg) {
        EXPECT_FALSE(OptionsShown(dlg, CZUDPOutlookOptionsDlg::kResetId));
        EXPECT_FALSE(OptionsEnabled(dlg, CZUDPOutlookOptionsDlg::kResetId));
        // Pressed anyway, it does nothing.
        OptionsClick(dlg, CZUDPOutlookOptionsDlg::kResetId);
        EXPECT_TRUE(OptionsRows(dlg).empty());
        return UINT(IDCANCEL);
    });
    // Destroys the child navigation window too, while both C++ objects still exist.
    host.DestroyWindow();
}

TEST_F(OutlookOptionsTest, ResetGoesBackToTheRecordedOrderAndKeepsPagesTheIdsDoNotName)
{
    // The bar records its pages' ids when it loads its state (nothing is
    // stored: only the ids are recorded); a page added later is one the
    // ids do not name, as a custom page loaded from the state is.
    site->Bar().LoadBarState(Path() + "\\", -1, (UINT)-1);
    // Must come after the load above; added earlier, the page's id would be among the recorded
    // ones.
    ASSERT_NE(nullptr, site->AddPage("Later"));
    struct Case {
        const char* what;
        std::vector<int> order;        // the tabs' order before the dialog, by their first labels
        std::vector<CString> expected; // the list after Reset
    } cases[] = {
        {"current order differs", {4, 3, 2, 1, 0}, {"Page 1", "Page 2", "Page 3", "Page 4", "Later"}},
        {"unnamed page in the middle", {0, 4, 1, 2, 3}, {"Page 1", "Page 2", "Page 3", "Page 4", "Later"}},
    };
    for (const Case& c : cases) {
        // Back to the first order, then the case's.
        CArray<int, int> order;
        // Read anew for each case, since ReorderTabs takes current indices and the OK of the case
        // before has reordered the tabs.
        const std::vector<CString> labels = Labels();
        const std::vector<CString> first = {"Page 1", "Page 2", "Page 3", "Page 4", "Later"};
        // Turns each wanted page into its current index by matching labels. For {0, 4, 1, 2, 3}
        // the tabs become Page 1, Later, Page 2, Page 3, Page 4, which puts the unnamed page in
        // the middle.
        for (int iWanted : c.order) {
            for (int i = 0; i < int(labels.size()); ++i)
                if (labels[size_t(i)] == first[size_t(iWanted)])
                    order.Add(i);
        }
        ASSERT_TRUE(Wnd().ReorderTabs(order)) << c.what;
        // Hides the tab now at place 1: Page 4 in the first case, Later in the second. Reset thus
        // has to check again both a page the ids name and one they do not.
        Wnd().ShowTabAt(1, FALSE);

        EXPECT_EQ(IDOK, RunOptions(Wnd(), [&](CZUDPOutlookOptionsDlg& dlg) {
                      OptionsClick(dlg, CZUDPOutlookOptionsDlg::kResetId);
                      std::vector<CString> listed;
                      for (const OptionsRow& row : OptionsRows(dlg)) {
                          listed.push_back(row.label);
                          EXPECT_TRUE(row.checked) << c.what;
                      }
                      EXPECT_EQ(c.expected, listed) << c.what;
                      return UINT(IDOK);
                  }));
        EXPECT_EQ(c.expected, Labels()) << c.what << ": OK reorders every tab";
        EXPECT_EQ(std::vector<bool>(5, true), Visible()) << c.what;
    }
}

TEST_F(OutlookOptionsTest, ResetPassesOverRecordedIdsWhosePageWentAway)
{
    site->Bar().LoadBarState(Path() + "\\", -1, (UINT)-1);
    // Removed after the load, so the recorded ids still include one that no tab answers to.
    ASSERT_TRUE(Wnd().RemoveTabAt(1)); // "Page 2"
    CArray<int, int> order;
    // Indices count the three tabs left, Page 1, Page 3 and Page 4, so 2, 1, 0 reverses them.
    for (int i : {2, 1, 0})
        order.Add(i);
    ASSERT_TRUE(Wnd().ReorderTabs(order)); // Page 4, Page 3, Page 1
    RunOptions(Wnd(), [&](CZUDPOutlookOptionsDlg& dlg) {
        OptionsClick(dlg, CZUDPOutlookOptionsDlg::kResetId);
        std::vector<CString> listed;
        for (const OptionsRow& row : OptionsRows(dlg))
            listed.push_back(row.label);
        EXPECT_EQ((std::vector<CString>{"Page 1", "Page 3", "Page 4"}), listed);
        return UINT(IDOK);
    });
    EXPECT_EQ((std::vector<CString>{"Page 1", "Page 3", "Page 4"}), Labels());
}

TEST_F(OutlookOptionsTest, WithoutRecordedIdsResetTakesTheTabsPanesInOrder)
{
    CArray<int, int> order;
    for (int i : {3, 2, 1, 0})
        order.Add(i);
    // No bar state has been loaded in this test, so Reset has no ids to follow and the reversed
    // order is the one it must list.
    ASSERT_TRUE(Wnd().ReorderTabs(order));
    // Place 0 is Page 4 after the reversal; Reset is expected to check it again.
    Wnd().ShowTabAt(0, FALSE);
    RunOptions(Wnd(), [&](CZUDPOutlookOptionsDlg& dlg) {
        OptionsClick(dlg, CZUDPOutlookOptionsDlg::kResetId);
        std::vector<CString> listed;
        for (const OptionsRow& row : OptionsRows(dlg)) {
            listed.push_back(row.label);
            EXPECT_TRUE(row.checked);
        }
        // No ids recorded: the tabs' panes in their current order.
        EXPECT_EQ((std::vector<CString>{"Page 4", "Page 3", "Page 2", "Page 1"}), listed);
        return UINT(IDCANCEL);
    });
}

TEST_F(OutlookOptionsTest, TheWindowsOptionsCommandRunsTheDialogAndLaysThePagesOutAfterOk)
{
    int nRuns = 0;
    // Sets the seam itself instead of using RunOptions, which would call Run directly and pass by
    // the window's command handler that is under test here.
    ScopedSeam modal(g_outlookOptionsDialogModal, [&](CZUDPOutlookOptionsDlg& dlg) -> INT_PTR {
        ++nRuns;
        if (!dlg.Create(CZUDPOutlookOptionsDlg::IDD, &Wnd()))
            return -1;
        dlg.GetList().SetCheck(0, BST_UNCHECKED);
        OptionsClick(dlg, IDOK);
        dlg.DestroyWindow();
        // The window lays its pages out again only on this answer, so the rectangles checked below
        // depend on it.
        return IDOK;
    });
    // SendMessage returns after the handler has finished, so the run count and the new layout can
    // be checked at once.
    Wnd().SendMessage(WM_COMMAND, MAKEWPARAM(ZUDP_OUTLOOK_OPTIONS, 0), 0);
    EXPECT_EQ(1, nRuns);
    EXPECT_FALSE(Wnd().IsTabVisible(0));
    EXPECT_TRUE(site->TabRect(0).IsRectEmpty()) << "the hidden page's button went with the layout";
    EXPECT_FALSE(site->TabRect(1).IsRectEmpty());
}

} // namespace
