// The address and password dialogs: what they show of the caller's values,
// what they accept and what they hand back.
#include "app/win/DlgPassword.h"
#include "framework/win/Dialog.h"
#include "app/win/DlgRemoteMachine.h"
#include "res/resource.h"
#include "tests/app/win/DialogTestSupport.h"
#include "tests/common/PostedInputWin.h"

#include <gtest/gtest.h>

using namespace trovtest;

namespace {

// The template's rows that no operation of the program uses.
const int kUnusedRows[] = {IDC_VALUE_LABEL, IDC_VALUE_SPIN,   IDC_VALUE,     IDC_APP_PASSWORD_LABEL,
                           IDC_APP_PASSWORD, IDC_DATASET_LABEL, IDC_DATASET,  IDC_ADDRESS,
                           IDC_NAME_LIST,   IDC_PRESERVE_CONSTANTS, IDC_DUPLICATE, IDC_CHOICE_LIST};

// Replaces the whole text in one direct call, so the new text is in place when the call returns
// and a caller can click OK in the same step. The posted typing used elsewhere in this file
// arrives later.
void SetEntry(CDialog& dialog, const char* text)
{
    // As typing would: the text changes and the edit tells its dialog.
    ::SetWindowTextA(::GetDlgItem(dialog, IDC_ENTRY), text);
}

// The machines belong to the test, and the lists hold plain pointers to them. A test declares the
// fixture before its list and dialog, so it is destroyed after both.
struct MachineFixture {
    MachineFixture()
    {
        a.m_address = CIpAddress(0x0A010203);
        b.m_address = CIpAddress(0x0A010204);
    }
    CMachine a{CIpAddress(0), 1};
    CMachine b{CIpAddress(0), 1};
};

TEST(DlgRemoteMachineTest, OneSelectedMachineIsShownLockedWithThePasswordRow)
{
    MachineFixture machines;
    CMachineList list;
    list.AddTail(&machines.a);
    // The dialog works on the caller's own list through this pointer, which is why the count is
    // checked again after the run.
    CDlgRemoteMachine dialog(&list);
    dialog.m_showPassword = TRUE;
    INT_PTR result = RunDialog(dialog, {[](CDialog& d) {
        CString title;
        d.GetWindowText(title);
        EXPECT_STREQ("Remote System", title);
        EXPECT_EQ("Name/IP Address", ItemText(d, IDC_NAME_LABEL));
        EXPECT_EQ("10.1.2.3", ItemText(d, IDC_ENTRY));
        EXPECT_TRUE(IsShown(d, IDC_ENTRY));
        EXPECT_FALSE(IsEnabled(d, IDC_ENTRY));
        EXPECT_TRUE(IsShown(d, IDC_ADMIN_PASSWORD));
        EXPECT_TRUE(IsShown(d, IDC_ADMIN_PASSWORD_LABEL));
        EXPECT_TRUE(IsEnabled(d, IDOK));
        for (int id : kUnusedRows)
            EXPECT_FALSE(IsShown(d, id)) << id;
        // IDC_ADDRESS is among the rows just found hidden, yet its place is checked too. Its right
        // edge, 69 + 205 = 274, is also that of the Cancel button, 224 + 50.
        ExpectTemplateLayout(d, {{IDC_NAME_LABEL, 7, 24, 62, 14, true},
                                 {IDC_ADMIN_PASSWORD, 69, 63, 94, 14, true},
                                 {IDC_ADMIN_PASSWORD_LABEL, 7, 63, 62, 14, true},
                                 {IDOK, 171, 84, 50, 14, true},
                                 {IDCANCEL, 224, 84, 50, 14, true},
                                 {IDC_ADDRESS, 69, 24, 205, 14, true}});
        d.SetDlgItemText(IDC_ADMIN_PASSWORD, "s3cret");
        Click(d, IDOK);
    }});
    EXPECT_EQ(IDOK, result);
    EXPECT_STREQ("s3cret", dialog.m_password);
    // The address comes back in m_text although the entry was disabled. No machine was typed, so
    // GetTypedMachine gives null and the list keeps its one entry.
    EXPECT_STREQ("10.1.2.3", dialog.m_text);
    EXPECT_EQ(1, list.GetCount());
    EXPECT_EQ(nullptr, dialog.GetTypedMachine());
    EXPECT_TRUE(dialog.IsVisualManagerStyle());
}

TEST(DlgRemoteMachineTest, SeveralMachinesShowMultipleLocked)
{
    MachineFixture machines;
    CMachineList list;
    list.AddTail(&machines.a);
    list.AddTail(&machines.b);
    CDlgRemoteMachine dialog(&list);
    INT_PTR result = RunDialog(dialog, {[](CDialog& d) {
        // The placeholder is not an address, yet OK below closes the dialog: the address check
        // that refuses typed text must not be applied to a locked entry.
        EXPECT_EQ("<multiple>", ItemText(d, IDC_ENTRY));
        EXPECT_FALSE(IsEnabled(d, IDC_ENTRY));
        // Without the show-password flag the password row stays hidden.
        EXPECT_FALSE(IsShown(d, IDC_ADMIN_PASSWORD));
        Click(d, IDOK);
    }});
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(2, list.GetCount());
}

TEST(DlgRemoteMachineTest, ATypedAddressBecomesAMachineOwnedByTheDialog)
{
    // Declared outside the block so that it outlives the dialog. The last check needs the list
    // after the dialog's destructor has run.
    CMachineList list;
    {
        CDlgRemoteMachine dialog(&list);
        dialog.m_showPassword = TRUE;
        // Typed into the entry, which has the focus, then Enter.
        INT_PTR result = RunDialog(dialog, {[](CDialog& d) {
                                                EXPECT_EQ("", ItemText(d, IDC_ENTRY));
                                                EXPECT_TRUE(IsEnabled(d, IDC_ENTRY));
                                                EXPECT_EQ(::GetDlgItem(d, IDC_ENTRY), ::GetFocus());
                                                // The keys are posted and take effect after this
                                                // step returns, so the text is checked in the next
                                                // step. The leading blank stays visible in the entry
                                                // but does not spoil the address read from it.
                                                trovtest::PostTyping(::GetFocus(), " 10.0.0.5");
                                            },
                                            [](CDialog& d) {
                                                EXPECT_EQ(" 10.0.0.5", ItemText(d, IDC_ENTRY));
                                                trovtest::PostKeyPress(::GetFocus(), VK_RETURN);
                                            }});
        EXPECT_EQ(IDOK, result);
        ASSERT_EQ(1, list.GetCount());
        // This pointer is good just inside the block, because the machine goes when the dialog
        // does.
        CMachine* machine = list.GetHead();
        EXPECT_EQ(machine, dialog.GetTypedMachine());
        EXPECT_EQ(0x0A000005u, machine->m_address.GetValue());
        // The field is 0 although the machine is in this list at that moment, so it does not tell
        // whether a machine is in a CMachineList.
        EXPECT_EQ(0, machine->m_inList);
    }
    // The dialog took its machine with it, out of the list as well.
    EXPECT_EQ(0, list.GetCount());
}

TEST(DlgRemoteMachineTest, AnythingButAWholeAddressIsRefusedWithAMessage)
{
    struct Case {
        const char* typed;
        const char* message; // part of the text shown
    };
    // The rows fail in different ways: a host name, a number above 255, three numbers instead of
    // four, a dot after the last number, and no text. The empty entry has a message of its own.
    const Case cases[] = {
        {"plc-12", "\"plc-12\" is not a valid IP address"},
        {"300.1.1.1", "\"300.1.1.1\" is not a valid IP address"},
        {"10.0.0", "\"10.0.0\" is not a valid IP address"},
        {"10.0.0.5.", "\"10.0.0.5.\" is not a valid IP address"},
        {"", "Enter the IP address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new recorder for each case, so that the count of one box below speaks for this case
        // alone.
        CMessageBoxRecorder boxes;
        CMachineList list;
        CDlgRemoteMachine dialog(&list);
        // Starts false and is set in the second step, so the check after the run also fails if
        // that step was not reached.
        bool marked = false;
        // Two steps are needed because a refused OK leaves the dialog open. The second step
        // inspects it and then leaves through Cancel, which explains the IDCANCEL result.
        INT_PTR result = RunDialog(dialog, {[&](CDialog& d) {
                                                SetEntry(d, c.typed);
                                                Click(d, IDOK);
                                            },
                                            [&](CDialog& d) {
                                                // Still open, the entry marked.
                                                marked = dialog.GetEntry().GetError() != FALSE;
                                                // Typing again clears the mark.
                                                SetEntry(d, "1");
                                                EXPECT_FALSE(dialog.GetEntry().GetError());
                                                Click(d, IDCANCEL);
                                            }});
        EXPECT_EQ(IDCANCEL, result);
        EXPECT_TRUE(marked);
        // Ends the test when no box was recorded, since the lines below read the first text.
        ASSERT_EQ(1u, boxes.texts().size());
        EXPECT_NE(std::string::npos, boxes.texts()[0].find(c.message)) << boxes.texts()[0];
        EXPECT_NE(std::string::npos, boxes.texts()[0].find("four numbers from 0 to 255"));
        EXPECT_EQ(0, list.GetCount());
    }
}

TEST(DlgTextEntryTest, TheRestartAddressIsShownReadOnlyAndReturnedUnchanged)
{
    CDlgTextEntry dialog("Remote System", "Name/IP Address", 64);
    dialog.m_showPassword = TRUE;
    dialog.m_text = "192.168.5.7";
    dialog.m_readOnly = TRUE;
    INT_PTR result = RunDialog(dialog, {[](CDialog& d) {
        HWND entry = ::GetDlgItem(d, IDC_ENTRY);
        EXPECT_TRUE(::GetWindowLongA(entry, GWL_STYLE) & ES_READONLY);
        // Read-only is not the same as locked: this entry stays enabled, while the one for
        // machines from a list is disabled.
        EXPECT_TRUE(IsEnabled(d, IDC_ENTRY));
        EXPECT_EQ("192.168.5.7", ItemText(d, IDC_ENTRY));
        // A read-only edit does not take typing.
        ::SendMessageA(entry, WM_CHAR, 'x', 0);
        EXPECT_EQ("192.168.5.7", ItemText(d, IDC_ENTRY));
        d.SetDlgItemText(IDC_ADMIN_PASSWORD, "pw");
        Click(d, IDOK);
    }});
    EXPECT_EQ(IDOK, result);
    EXPECT_STREQ("192.168.5.7", dialog.m_text);
    EXPECT_STREQ("pw", dialog.m_password);
}

TEST(DlgTextEntryTest, EntriesAreCheckedByTheirKind)
{
    // A null message means the text is accepted. It decides both how many steps the script gets
    // and which results are expected.
    struct Case {
        CDlgTextEntry::EntryKind kind;
        const char* typed;
        const char* message; // none: accepted
    };
    // Plain text may be anything, even empty. A name takes letters, digits, an underscore, a blank
    // and a hyphen, but not a slash, and may not be empty. For an address, 256 is just past the
    // largest number.
    const Case cases[] = {
        {CDlgTextEntry::kEntryText, "anything at all / *", nullptr},
        {CDlgTextEntry::kEntryText, "", nullptr},
        {CDlgTextEntry::kEntryName, "Line_2 a-b", nullptr},
        {CDlgTextEntry::kEntryName, "bad/name", "\"bad/name\" is not a valid name"},
        {CDlgTextEntry::kEntryName, "", "Enter a name."},
        {CDlgTextEntry::kEntryAddress, "172.16.0.1", nullptr},
        {CDlgTextEntry::kEntryAddress, "172.16.0.256", "\"172.16.0.256\" is not a valid IP address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CMessageBoxRecorder boxes;
        CDlgTextEntry dialog("Title", "Name:", 64);
        dialog.m_entryKind = c.kind;
        std::vector<DialogStep> steps = {[&](CDialog& d) {
            SetEntry(d, c.typed);
            Click(d, IDOK);
        }};
        // A refused entry keeps the dialog open and needs Cancel to end the run. An accepted one
        // has already closed at OK, so a second step would have no dialog to act on.
        if (c.message != nullptr)
            steps.push_back([](CDialog& d) { Click(d, IDCANCEL); });
        INT_PTR result = RunDialog(dialog, steps);
        if (c.message == nullptr) {
            EXPECT_EQ(IDOK, result);
            EXPECT_TRUE(boxes.texts().empty());
            EXPECT_STREQ(c.typed, dialog.m_text);
        } else {
            EXPECT_EQ(IDCANCEL, result);
            ASSERT_EQ(1u, boxes.texts().size());
            EXPECT_NE(std::string::npos, boxes.texts()[0].find(c.message)) << boxes.texts()[0];
        }
    }
}

TEST(DlgTextEntryTest, EntryTakesUtf8TextAndItsMaximumLength)
{
    CDlgTextEntry dialog("Title", "Label:", 8);
    // The literal is split before the "e" because that letter is also a hex digit: unsplit, \x9Fe
    // would be read as one escape. The two letters before it take two bytes each, so 1 + 1 + 2 + 2
    // + 1 makes seven bytes.
    dialog.m_text = "Gr\xC3\xBC\xC3\x9F" "e";   // five characters, seven bytes
    INT_PTR result = RunDialog(dialog, {[&](CDialog& d) {
        EXPECT_EQ(8u, (UINT)::SendMessageW(::GetDlgItem(d, IDC_ENTRY), EM_GETLIMITTEXT, 0, 0));
        // The wide call counts UTF-16 units. A result of 7 would mean that the UTF-8 bytes had
        // been put into the edit as separate characters.
        EXPECT_EQ(5, ::GetWindowTextLengthW(::GetDlgItem(d, IDC_ENTRY)));
        Click(d, IDOK);
    }});
    EXPECT_EQ(IDOK, result);
    EXPECT_STREQ("Gr\xC3\xBC\xC3\x9F" "e", dialog.m_text);
}

TEST(DlgTextEntryTest, WithoutALabelNeitherLabelNorEntryIsShown)
{
    CDlgTextEntry dialog("Only a password", "", 64);
    dialog.m_showPassword = TRUE;
    INT_PTR result = RunDialog(dialog, {[](CDialog& d) {
        EXPECT_FALSE(IsShown(d, IDC_NAME_LABEL));
        // The two controls differ here: the label exists but is hidden, while the entry does not
        // exist at all. Code that looks up IDC_ENTRY must expect null in a dialog without a label.
        EXPECT_EQ(nullptr, ::GetDlgItem(d, IDC_ENTRY));
        EXPECT_TRUE(IsShown(d, IDC_ADMIN_PASSWORD));
        Click(d, IDOK);
    }});
    EXPECT_EQ(IDOK, result);
}

TEST(DlgPasswordTest, AsksForThePasswordAndHidesThePathRowWithoutAPath)
{
    CDlgPassword dialog;
    INT_PTR result = RunDialog(dialog, {[](CDialog& d) {
        CString title;
        d.GetWindowText(title);
        EXPECT_STREQ("Password Required", title);
        EXPECT_EQ("Password:", ItemText(d, IDC_PASSWORD_PROMPT));
        EXPECT_FALSE(IsShown(d, IDC_PATH));
        EXPECT_FALSE(IsShown(d, IDC_PATH_LABEL));
        EXPECT_EQ(64u, (UINT)d.SendDlgItemMessage(IDC_PASSWORD, EM_GETLIMITTEXT));
        ExpectTemplateLayout(d, {{IDC_PASSWORD, 71, 7, 106, 14, true},
                                 {IDOK, 191, 7, 50, 14, true},
                                 {IDCANCEL, 191, 25, 50, 14, true},
                                 {IDC_PASSWORD_PROMPT, 7, 10, 57, 8, true}});
        // Sets the text explicitly, so the accepted value is known to be empty.
        d.SetDlgItemText(IDC_PASSWORD, "");
        Click(d, IDOK);
    }});
    // An empty password is a password like any other.
    EXPECT_EQ(IDOK, result);
    EXPECT_STREQ("", dialog.m_password);
}

TEST(DlgPasswordTest, PromptAndPathAreShownAndALongPasswordIsCutTo64)
{
    CDlgPassword dialog;
    dialog.m_prompt = "Admin:";
    dialog.m_path = "C:\\Apps\\line.lmx";
    // Six characters over the limit of 64. An edit's limit holds back typing but not text set by a
    // call, so the cut seen below cannot be left to that limit.
    const std::string longPassword(70, 'p');
    INT_PTR result = RunDialog(dialog, {[&](CDialog& d) {
        EXPECT_EQ("Admin:", ItemText(d, IDC_PASSWORD_PROMPT));
        EXPECT_TRUE(IsShown(d, IDC_PATH));
        EXPECT_EQ("C:\\Apps\\line.lmx", ItemText(d, IDC_PATH));
        EXPECT_EQ(1, dialog.GetToolTip().GetToolCount());
        d.SetDlgItemText(IDC_PASSWORD, longPassword.c_str());
        Click(d, IDCANCEL);
    }});
    EXPECT_EQ(IDCANCEL, result);

    // The first run ended with Cancel, so a second dialog is closed with OK to see what is handed
    // back: 70 characters in, 64 out.
    CDlgPassword again;
    result = RunDialog(again, {[&](CDialog& d) {
        d.SetDlgItemText(IDC_PASSWORD, longPassword.c_str());
        Click(d, IDOK);
    }});
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(std::string(64, 'p'), std::string((LPCTSTR)again.m_password));
}

// What reaches the path static's own procedure of its end, through a raw
// procedure put below every object before the dialog's look wraps the
// static (and the path's tooltip puts its own procedure in front).
struct PathEnd {
    // The procedure that was in place before PathEndProc. It must be set before messages can be
    // forwarded, and the test checks that it is.
    WNDPROC own = nullptr;
    int destroys = 0;
    int ends = 0;
};
// A window procedure receives no pointer to the test, so the counts are global. That allows one
// watched path at a time, and the test resets them before it opens its dialog.
PathEnd g_pathEnd;

LRESULT CALLBACK PathEndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        ++g_pathEnd.destroys;
    else if (message == WM_NCDESTROY)
        ++g_pathEnd.ends;
    // Forwards what it counted as well, so the static still does its own cleanup. CallWindowProc
    // is needed because the value returned by SetWindowLongPtr may be a handle and not a callable
    // address.
    return ::CallWindowProcA(g_pathEnd.own, hWnd, message, wParam, lParam);
}

class CPathWatchingPasswordDialog : public CDlgPassword {
public:
    BOOL OnInitDialog() override
    {
        // Must come before the base call. Installed afterwards, this procedure would sit in front
        // of the dialog's wrappers and count the messages even if those failed to pass them on.
        g_pathEnd.own = (WNDPROC)::SetWindowLongPtrA(::GetDlgItem(m_hWnd, IDC_PATH), GWLP_WNDPROC, (LONG_PTR)&PathEndProc);
        return CDlgPassword::OnInitDialog();
    }
};

// The path with its tooltip hears its end when the dialog closes: the
// static's own procedure gets WM_DESTROY and WM_NCDESTROY.
TEST(DlgPasswordTest, ThePathWithItsTooltipHearsItsEndWhenTheDialogCloses)
{
    g_pathEnd = PathEnd();
    CPathWatchingPasswordDialog dialog;
    dialog.m_path = "C:\\Apps\\line.lmx";
    const INT_PTR result = RunDialog(dialog, {[&](CDialog& d) {
        ASSERT_NE(nullptr, g_pathEnd.own);
        EXPECT_EQ(1, dialog.GetToolTip().GetToolCount());
        trovtest::PostClick(::GetDlgItem(d, IDCANCEL));
    }});
    EXPECT_EQ(IDCANCEL, result);
    // Exactly one of each: zero means a wrapper swallowed the message, two that it was delivered
    // twice.
    EXPECT_EQ(1, g_pathEnd.destroys) << "the path's own procedure never heard WM_DESTROY";
    EXPECT_EQ(1, g_pathEnd.ends) << "the path's own procedure never heard WM_NCDESTROY";
}

} // namespace
