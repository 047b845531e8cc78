// The install dialog: the data sets it offers, when it offers "Update",
// and what it hands back.
#include "app/win/DlgInstallApp.h"
#include "res/resource.h"
#include "ui/controls/ZUDPButton.h"
#include "ui/controls/ZUDPEdit.h"
#include "tests/app/win/DialogTestSupport.h"
#include "tests/common/PostedInputWin.h"

#include <gtest/gtest.h>

using namespace trovtest;

namespace {

using Entries = std::vector<std::string>;
// The two contents the install type list can have. "New Install" comes first in both, so index 0
// means the same whichever list is shown.
const Entries kNewOnly = {"New Install"};
const Entries kNewAndUpdate = {"New Install", "Update"};

void FillStandard(CDlgInstallApp& dialog)
{
    dialog.m_address = "10.0.0.7";
    // The "!" name sits in the middle on purpose: Line2 is third here but second in the list on
    // screen, so a mix-up of the two indexes would show.
    dialog.m_dataSetNames = {"Base", "!Internal", "Line2"};
    dialog.m_currentDataSet = "Line2";
    dialog.m_dataSet = "Line2";
    dialog.m_updateAllowed = TRUE;
    dialog.m_appVersion = "3.2.1";
}

TEST(DlgInstallAppTest, OffersTheDataSetsAndUpdateOnlyForTheMachinesCurrentOne)
{
    CDlgInstallApp dialog;
    FillStandard(dialog);
    INT_PTR result = RunDialog(dialog, {[](CDialog& d) {
        CString title;
        d.GetWindowText(title);
        EXPECT_STREQ("Remote System", title);
        EXPECT_EQ("10.0.0.7", ItemText(d, IDC_ADDRESS));
        EXPECT_EQ("3.2.1", ItemText(d, IDC_APP_VERSION));
        // Names that begin with "!" are left out, which puts Line2 at index 1.
        EXPECT_EQ(Entries({"Base", "Line2"}), ComboEntries(d, IDC_DATASET));
        EXPECT_EQ(1, (int)d.SendDlgItemMessage(IDC_DATASET, CB_GETCURSEL));
        EXPECT_TRUE(IsEnabled(d, IDC_DATASET));
        EXPECT_TRUE(IsEnabled(d, IDC_ADDRESS));
        EXPECT_EQ(::GetDlgItem(d, IDC_ADDRESS), ::GetFocus());
        EXPECT_EQ(kNewAndUpdate, ComboEntries(d, IDC_INSTALL_TYPE));
        // Update is offered but not preselected; the user has to choose it.
        EXPECT_EQ(0, (int)d.SendDlgItemMessage(IDC_INSTALL_TYPE, CB_GETCURSEL));
        ExpectTemplateLayout(d, {{IDC_ADDRESS, 69, 7, 205, 14, true},
                                 {IDC_ADMIN_PASSWORD, 69, 46, 94, 14, true},
                                 {IDC_DATASET, 69, 26, 94, 0, false},
                                 {IDC_INSTALL_TYPE, 70, 87, 204, 0, false},
                                 {IDC_APP_VERSION, 70, 67, 94, 14, true},
                                 {IDC_NAME_LABEL, 7, 7, 62, 14, true},
                                 {IDOK, 171, 106, 50, 14, true},
                                 {IDCANCEL, 224, 106, 50, 14, true}});
        // Another data set: only a new install.
        SelectComboEntry(d, IDC_DATASET, 0);
        EXPECT_EQ(kNewOnly, ComboEntries(d, IDC_INSTALL_TYPE));
        // The machines' own again: both, "New Install" selected.
        SelectComboEntry(d, IDC_DATASET, 1);
        EXPECT_EQ(kNewAndUpdate, ComboEntries(d, IDC_INSTALL_TYPE));
        EXPECT_EQ(0, (int)d.SendDlgItemMessage(IDC_INSTALL_TYPE, CB_GETCURSEL));
        // CB_SETCURSEL sends no selection notice to the dialog, so the choice of Update has to be
        // picked up from the list itself when OK is handled.
        d.SendDlgItemMessage(IDC_INSTALL_TYPE, CB_SETCURSEL, 1);
        d.SetDlgItemText(IDC_ADMIN_PASSWORD, "admin");
        d.SetDlgItemText(IDC_ADDRESS, "10.0.0.8");
        Click(d, IDOK);
    }});
    EXPECT_EQ(IDOK, result);
    EXPECT_STREQ("Line2", dialog.m_dataSet);
    EXPECT_TRUE(dialog.m_update);
    EXPECT_STREQ("admin", dialog.m_password);
    EXPECT_STREQ("10.0.0.8", dialog.m_address);
}

TEST(DlgInstallAppTest, ADataSetChosenWithTheKeysOffersItsInstallTypesAndEnterTakesIt)
{
    CDlgInstallApp dialog;
    FillStandard(dialog);
    // The keys are posted and reach the controls only after the first step returns, so their
    // effect is checked in the second.
    INT_PTR result = RunDialog(dialog, {[](CDialog& d) {
                                            EXPECT_EQ(kNewAndUpdate, ComboEntries(d, IDC_INSTALL_TYPE));
                                            HWND dataSets = ::GetDlgItem(d, IDC_DATASET);
                                            ::SetFocus(dataSets);
                                            PostKeyPress(dataSets, VK_UP); // Line2 to Base
                                        },
                                        [](CDialog& d) {
                                            EXPECT_EQ(0, (int)d.SendDlgItemMessage(IDC_DATASET, CB_GETCURSEL));
                                            EXPECT_EQ(kNewOnly, ComboEntries(d, IDC_INSTALL_TYPE));
                                            // Enter goes to whichever control has the focus, here
                                            // the data set list, and must still close the dialog
                                            // with OK.
                                            PostKeyPress(::GetFocus(), VK_RETURN);
                                        }});
    EXPECT_EQ(IDOK, result);
    EXPECT_STREQ("Base", dialog.m_dataSet);
    // Base is not the machine's current data set, so Update was no longer on offer when Enter was
    // pressed.
    EXPECT_FALSE(dialog.m_update);
}

TEST(DlgInstallAppTest, ThePreselectionAndTheUpdateRuleFollowTheCallersValues)
{
    struct Case {
        const char* preselected;
        const char* current;
        BOOL updateAllowed;
        // Index in the list on screen, where "!Internal" is missing: 0 is Base and 1 is Line2.
        int selected;
        Entries types;
    };
    // The preselection and the update rule compare differently. In the first row "line" selects
    // Line2, and it is that selected entry, not the text "line", which is then compared with the
    // current data set, so Update is offered. In the last row Line2 is selected but differs from
    // "line2" in case, so it is not.
    const Case cases[] = {
        {"line", "Line2", TRUE, 1, kNewAndUpdate},   // a beginning, without regard to case
        {"Other", "Line2", TRUE, 0, kNewOnly},       // no match: the first
        {"Base", "Base", FALSE, 0, kNewOnly},        // update not allowed
        {"Line2", "line2", TRUE, 1, kNewOnly},       // the current data set must be equal exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preselected);
        CDlgInstallApp dialog;
        FillStandard(dialog);
        dialog.m_dataSet = c.preselected;
        dialog.m_currentDataSet = c.current;
        dialog.m_updateAllowed = c.updateAllowed;
        INT_PTR result = RunDialog(dialog, {[&](CDialog& d) {
            EXPECT_EQ(c.selected, (int)d.SendDlgItemMessage(IDC_DATASET, CB_GETCURSEL));
            EXPECT_EQ(c.types, ComboEntries(d, IDC_INSTALL_TYPE));
            Click(d, IDOK);
        }});
        EXPECT_EQ(IDOK, result);
        // The full name of the selected entry is returned, not the text passed in: "line" comes
        // back as "Line2" and "Other" as "Base".
        EXPECT_STREQ(c.selected == 0 ? "Base" : "Line2", dialog.m_dataSet);
        // This holds for the first row too, where Update is listed, because "New Install" stays
        // selected.
        EXPECT_FALSE(dialog.m_update);
    }
}

TEST(DlgInstallAppTest, OneDataSetIsFixedAndNoneHidesTheRow)
{
    CDlgInstallApp one;
    one.m_address = "10.0.0.7";
    // The count that matters is taken after the "!" names are dropped: two names go in, one
    // remains, and the list is disabled.
    one.m_dataSetNames = {"!Hidden", "Only"};
    INT_PTR result = RunDialog(one, {[](CDialog& d) {
        EXPECT_EQ(Entries({"Only"}), ComboEntries(d, IDC_DATASET));
        EXPECT_FALSE(IsEnabled(d, IDC_DATASET));
        Click(d, IDOK);
    }});
    EXPECT_EQ(IDOK, result);
    // No data set was preselected, yet the single entry is returned.
    EXPECT_STREQ("Only", one.m_dataSet);

    // The list of names stays empty here, which hides both the data set box and its label.
    CDlgInstallApp none;
    // This text is no IP address. OK accepts it because the address is locked, and hands it back
    // unchanged.
    none.m_address = "<multiple>";
    none.m_addressLocked = TRUE;
    none.m_dataSet = "Base";
    result = RunDialog(none, {[](CDialog& d) {
        EXPECT_FALSE(IsShown(d, IDC_DATASET));
        EXPECT_FALSE(IsShown(d, IDC_DATASET_LABEL));
        EXPECT_FALSE(IsEnabled(d, IDC_ADDRESS));
        EXPECT_EQ("<multiple>", ItemText(d, IDC_ADDRESS));
        EXPECT_EQ(kNewOnly, ComboEntries(d, IDC_INSTALL_TYPE));
        Click(d, IDOK);
    }});
    EXPECT_EQ(IDOK, result);
    // With nothing to choose from, the caller's "Base" is not kept: the data set comes back empty.
    EXPECT_STREQ("", none.m_dataSet);
    EXPECT_STREQ("<multiple>", none.m_address);
}

TEST(DlgInstallAppTest, AnAddressThatIsNotWholeIsRefusedWithAMessage)
{
    // Too few fields, a host name, a field above 255, and no text at all.
    const char* bad[] = {"10.0.0", "host-1", "10.0.0.300", ""};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        CMessageBoxRecorder boxes;
        CDlgInstallApp dialog;
        FillStandard(dialog);
        INT_PTR result = RunDialog(dialog, {[&](CDialog& d) {
                                                d.SetDlgItemText(IDC_ADDRESS, text);
                                                Click(d, IDOK);
                                            },
                                            [](CDialog& d) { Click(d, IDCANCEL); }});
        // Cancel comes from the second step, so the refused OK must have left the dialog open.
        EXPECT_EQ(IDCANCEL, result);
        ASSERT_EQ(1u, boxes.texts().size());
        EXPECT_NE(std::string::npos, boxes.texts()[0].find("IP address")) << boxes.texts()[0];
        // The refused text stays in the control; the member still has the address from
        // FillStandard.
        EXPECT_STREQ("10.0.0.7", dialog.m_address);
    }
}

TEST(DlgInstallAppTest, TemplateControlsAreThemedWhileMembersKeepTheirClasses)
{
    CDlgInstallApp dialog;
    FillStandard(dialog);
    RunDialog(dialog, {[&](CDialog& d) {
        // FromHandlePermanent finds only objects really attached to a window and gives null
        // otherwise, where FromHandle would make up a temporary CWnd. Hence the null checks before
        // IsKindOf.
        auto object = [&](int id) { return CWnd::FromHandlePermanent(::GetDlgItem(d, id)); };
        EXPECT_TRUE(object(IDOK) != nullptr && object(IDOK)->IsKindOf(RUNTIME_CLASS(CZUDPButton)));
        EXPECT_TRUE(object(IDC_ADMIN_PASSWORD) != nullptr && object(IDC_ADMIN_PASSWORD)->IsKindOf(RUNTIME_CLASS(CZUDPEdit)));
        // The combo boxes stay the platform's, as the dialog declares them.
        EXPECT_EQ(&dialog.GetDataSetList(), object(IDC_DATASET));
        EXPECT_EQ(&dialog.GetInstallTypeList(), object(IDC_INSTALL_TYPE));
        // Ends the dialog without going through the OK checks; the result is of no interest here.
        d.EndDialog(IDCANCEL);
    }});
}

} // namespace
