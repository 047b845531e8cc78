// Dialogs from resource templates: the modal loop driven by posted
// messages, data exchange in both directions, PreTranslateMessage of the
// window chain, modeless dialogs and templates built in memory.
#include "framework/win/Dialog.h"
#include "framework/win/Controls.h"
#include "framework/win/HandlerFailure.h"
#include "tests/common/FrontProcedureWin.h"
#include "tests/common/DialogTemplateWin.h"
#include "tests/common/EmptyTemplateDialogWin.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/HandlerFailuresWin.h"
#include "tests/common/LoopBoundWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ReleasedOnDeleteWin.h"
#include "tests/framework/win/TestResources.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstring>
#include <map>
#include <string>
#include <memory>
#include <vector>

using trovtest::InitFrameworkForTests;
using trovtest::PumpUntil;

namespace {

const UINT WM_TEST_STEP = WM_APP + 10;

// An edit control that takes Ctrl+A itself (selects all) before the dialog
// manager sees the key.
class CSelectAllEdit : public CEdit {
public:
    int keysSeen = 0;
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == 'A') {
            ++keysSeen;
            SetSel(0, -1);
            return TRUE;
        }
        return CEdit::PreTranslateMessage(pMsg);
    }
};

class CActionButton : public CButton {
public:
    int reflectedClicks = 0;

protected:
    void OnClicked() { ++reflectedClicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CActionButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, &CActionButton::OnClicked)
END_MESSAGE_MAP()

// The test dialog: members exchanged with the template's controls, and a
// script of steps it runs from its own queue once it is up.
class CDataDialog : public CDialog {
public:
    enum Ending { kOk, kCancel, kCustom, kInvalidThenOk };

    explicit CDataDialog(Ending ending) : CDialog(IDD_TEST_DATA), m_ending(ending) {}

    CString m_name = "initial";
    int m_count = 5;
    UINT m_port = 8080;
    int m_enabled = 1;
    int m_radio = 1;
    int m_choice = 2;
    CSelectAllEdit m_nameEdit;
    CActionButton m_action;
    BOOL m_initCalled = FALSE;
    CString m_nameShownAtInit;
    int m_radioCheckedAtInit = 0;
    int m_choiceShownAtInit = -1;
    int m_keysSeenInLoop = 0;
    int m_kickIdles = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_NAME, m_nameEdit);
        DDX_Control(pDX, IDC_ACTION, m_action);
        DDX_Text(pDX, IDC_NAME, m_name);
        DDX_Text(pDX, IDC_COUNT, m_count);
        DDX_Text(pDX, IDC_PORT, m_port);
        DDX_Check(pDX, IDC_ENABLED, m_enabled);
        DDX_Radio(pDX, IDC_RADIO_A, m_radio);
        DDX_CBIndex(pDX, IDC_CHOICE, m_choice);
    }

    BOOL OnInitDialog() override
    {
        CComboBox* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_CHOICE));
        pCombo->AddString("zero");
        pCombo->AddString("one");
        pCombo->AddString("two");
        CDialog::OnInitDialog();   // members to controls
        m_initCalled = TRUE;
        GetDlgItemText(IDC_NAME, m_nameShownAtInit);
        m_radioCheckedAtInit = GetCheckedRadioButton(IDC_RADIO_A, IDC_RADIO_C);
        m_choiceShownAtInit = (int)SendDlgItemMessage(IDC_CHOICE, CB_GETCURSEL);
        PostMessage(WM_TEST_STEP, 0);
        return TRUE;
    }

    LRESULT OnStep(WPARAM wParam, LPARAM)
    {
        switch (wParam) {
        case 0:
            // The user's edits, then a click of the action button and a
            // Ctrl+A typed into the name edit, all through the queue.
            SetDlgItemText(IDC_NAME, "edited name");
            SetDlgItemText(IDC_COUNT, m_ending == kInvalidThenOk ? "12x" : "-42");
            SetDlgItemText(IDC_PORT, "65535");
            CheckDlgButton(IDC_ENABLED, BST_UNCHECKED);
            CheckRadioButton(IDC_RADIO_A, IDC_RADIO_C, IDC_RADIO_C);
            SendDlgItemMessage(IDC_CHOICE, CB_SETCURSEL, 0);
            PostMessage(WM_COMMAND, MAKEWPARAM(IDC_ACTION, BN_CLICKED), (LPARAM)m_action.m_hWnd);
            ::PostMessageA(m_nameEdit.m_hWnd, WM_KEYDOWN, 'A', 0);
            m_nextStepOnIdle = TRUE;   // step 1 once the queue is empty
            break;
        case 1:
            m_keysSeenInLoop = m_nameEdit.keysSeen;
            m_visibleAtStep1 = IsWindowVisible();
            switch (m_ending) {
            case kOk:
                PostMessage(WM_COMMAND, IDOK);
                break;
            case kCancel:
                PostMessage(WM_COMMAND, IDCANCEL);
                break;
            case kCustom:
                EndDialog(77);
                break;
            case kInvalidThenOk:
                // The count is not a number: OK must keep the dialog open.
                PostMessage(WM_COMMAND, IDOK);
                PostMessage(WM_TEST_STEP, 2);
                break;
            }
            break;
        case 2:
            m_invalidOkKeptOpen = ContinueModal() && ::IsWindow(m_hWnd);
            SetDlgItemText(IDC_COUNT, "3");
            PostMessage(WM_COMMAND, IDOK);
            break;
        }
        return 0;
    }

    LRESULT OnKickIdle(WPARAM, LPARAM)
    {
        ++m_kickIdles;
        if (m_nextStepOnIdle) {
            m_nextStepOnIdle = FALSE;
            PostMessage(WM_TEST_STEP, 1);
        }
        return 0;
    }

public:
    BOOL m_invalidOkKeptOpen = FALSE;
    BOOL m_nextStepOnIdle = FALSE;
    BOOL m_visibleAtStep1 = FALSE;

private:
    Ending m_ending;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDataDialog, CDialog)
    ON_MESSAGE(WM_TEST_STEP, &CDataDialog::OnStep)
    ON_MESSAGE(WM_KICKIDLE, &CDataDialog::OnKickIdle)
END_MESSAGE_MAP()

// Answers the box that data exchange shows for an invalid number. Only this
// thread's boxes: other test programs run at the same time on the same
// desktop, and an OK posted to their dialogs would end them.
VOID CALLBACK CloseMessageBoxes(HWND, UINT, UINT_PTR, DWORD)
{
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWndBox, LPARAM) -> BOOL {
            char className[16] = {};
            char caption[64] = {};
            ::GetClassNameA(hWndBox, className, sizeof(className));
            ::GetWindowTextA(hWndBox, caption, sizeof(caption));
            if (::lstrcmpA(className, "#32770") == 0 && ::lstrcmpA(caption, "Data exchange") != 0)
                ::PostMessageA(hWndBox, WM_COMMAND, IDOK, 0);
            return TRUE;
        },
        0);
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { InitFrameworkForTests(); }
    void TearDown() override { AfxDeleteTempMaps(); }
    // Runs the dialog modally with a bound of its own: a dialog whose own
    // end never comes (its data refused, a box of its left up) ends at the
    // bound by the thread's quit, which every modal loop passes on.  The
    // bound is the loop's, not the test's: the rest of a test (a table of
    // modeless dialogs, say) takes what it takes.
    static INT_PTR RunModally(CDialog& dialog)
    {
        trovtest::CLoopBound bound(trovtest::CLoopBound::Quit());
        const INT_PTR nResult = dialog.DoModal();
        EXPECT_FALSE(bound.Reached()) << "the modal loop stayed up until the test's bound ended it";
        return nResult;
    }
};

TEST_F(DialogTest, ModalDialogExchangesDataAndEndsWithOk)
{
    CDataDialog dlg(CDataDialog::kOk);
    EXPECT_EQ(IDOK, RunModally(dlg));
    EXPECT_TRUE(dlg.m_initCalled);
    // Loading: members reached the controls before OnInitDialog went on.
    EXPECT_STREQ("initial", dlg.m_nameShownAtInit);
    EXPECT_EQ(IDC_RADIO_B, dlg.m_radioCheckedAtInit);
    EXPECT_EQ(2, dlg.m_choiceShownAtInit);
    // Saving: OK read the controls back into the members.
    EXPECT_STREQ("edited name", dlg.m_name);
    EXPECT_EQ(-42, dlg.m_count);
    EXPECT_EQ(65535u, dlg.m_port);
    EXPECT_EQ(0, dlg.m_enabled);
    EXPECT_EQ(2, dlg.m_radio);
    EXPECT_EQ(0, dlg.m_choice);
    // The click reached the button through reflection, the key through the
    // edit's PreTranslateMessage in the dialog's own loop.
    EXPECT_EQ(1, dlg.m_action.reflectedClicks);
    EXPECT_EQ(1, dlg.m_keysSeenInLoop);
    // The loop went idle: the dialog was shown and told (WM_KICKIDLE).
    EXPECT_GT(dlg.m_kickIdles, 0);
    EXPECT_TRUE(dlg.m_visibleAtStep1);
    // The dialog and its controls are gone, their objects detached.
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    EXPECT_EQ(nullptr, dlg.m_nameEdit.m_hWnd);
}

TEST_F(DialogTest, CancelLeavesTheMembersAlone)
{
    CDataDialog dlg(CDataDialog::kCancel);
    EXPECT_EQ(IDCANCEL, RunModally(dlg));
    EXPECT_STREQ("initial", dlg.m_name);
    EXPECT_EQ(5, dlg.m_count);
    EXPECT_EQ(1, dlg.m_radio);
}

TEST_F(DialogTest, EndDialogReturnsAnyResult)
{
    CDataDialog dlg(CDataDialog::kCustom);
    EXPECT_EQ(77, RunModally(dlg));
}

TEST_F(DialogTest, AnInvalidNumberKeepsTheDialogOpen)
{
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &CloseMessageBoxes);
    CDataDialog dlg(CDataDialog::kInvalidThenOk);
    EXPECT_EQ(IDOK, RunModally(dlg));
    ::KillTimer(nullptr, timer);
    EXPECT_TRUE(dlg.m_invalidOkKeptOpen);
    EXPECT_EQ(3, dlg.m_count);
}

TEST_F(DialogTest, MissingTemplateFailsWithMinusOne)
{
    CDialog dlg(4242);
    EXPECT_EQ(-1, RunModally(dlg));
}

// A dialog whose template is built in memory (as the message box does).
// A dialog that closes itself the first time its loop goes idle (after the
// loop's idle cleanup has had its chance).
class CIdleClosingDialog : public CDialog {
public:
    CIdleClosingDialog() : CDialog(IDD_TEST_DATA) {}

protected:
    LRESULT OnKickIdle(WPARAM, LPARAM)
    {
        PostMessage(WM_COMMAND, IDCANCEL);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIdleClosingDialog, CDialog)
    ON_MESSAGE(WM_KICKIDLE, &CIdleClosingDialog::OnKickIdle)
END_MESSAGE_MAP()

// Takes a temporary object for a window nobody wrapped, runs a nested modal
// dialog, and looks whether the temporary is still alive afterwards.
class CNestingDialog : public CDialog {
public:
    explicit CNestingDialog(HWND foreign) : CDialog(IDD_TEST_DATA), m_foreign(foreign) {}

    CWnd* m_temporary = nullptr;
    CWnd* m_afterNestedLoop = nullptr;

protected:
    LRESULT OnKickIdle(WPARAM, LPARAM)
    {
        if (m_temporary == nullptr) {
            m_temporary = CWnd::FromHandle(m_foreign);
            CIdleClosingDialog nested;
            nested.DoModal();
            m_afterNestedLoop = AfxLookupTempWnd(m_foreign);
            PostMessage(WM_COMMAND, IDCANCEL);
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    HWND m_foreign;
};

BEGIN_MESSAGE_MAP(CNestingDialog, CDialog)
    ON_MESSAGE(WM_KICKIDLE, &CNestingDialog::OnKickIdle)
END_MESSAGE_MAP()

TEST_F(DialogTest, ATemporaryHeldAcrossANestedModalLoopSurvivesItsIdle)
{
    HWND foreign = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, foreign);
    CNestingDialog outer(foreign);
    EXPECT_EQ(IDCANCEL, RunModally(outer));
    ASSERT_NE(nullptr, outer.m_temporary);
    EXPECT_EQ(outer.m_temporary, outer.m_afterNestedLoop) << "the nested loop deleted the temporary";
    // The outermost loop's idle, or the thread's, deletes it as before.
    AfxDeleteTempMaps();
    EXPECT_EQ(nullptr, AfxLookupTempWnd(foreign));
    ::DestroyWindow(foreign);
}

class CMemoryTemplateDialog : public trovtest::CEmptyTemplateDialog {
public:
    CMemoryTemplateDialog() : CEmptyTemplateDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME) {}
    int initCount = 0;

protected:
    BOOL OnInitDialog() override
    {
        ++initCount;
        CDialog::OnInitDialog();
        PostMessage(WM_COMMAND, IDCANCEL);
        return TRUE;
    }
};

TEST_F(DialogTest, TemplatesInMemoryRunModally)
{
    CMemoryTemplateDialog dlg;
    EXPECT_EQ(IDCANCEL, RunModally(dlg));
    EXPECT_EQ(1, dlg.initCount);
}

// A dialog whose PreTranslateMessage fails on a message its loop pumps.
const UINT WM_TEST_FAIL_IN_LOOP = WM_APP + 61;

class CFailingLoopDialog : public CMemoryTemplateDialog {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_TEST_FAIL_IN_LOOP)
            AfxThrowNotSupportedException();
        return CMemoryTemplateDialog::PreTranslateMessage(pMsg);
    }

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        PostMessage(WM_TEST_FAIL_IN_LOOP);
        return TRUE;
    }
};

// The modal call ends a loop that an exception stopped and answers -1; the
// exception is counted as a failed handler, with the message the loop was
// on, so that it does not vanish.
TEST_F(DialogTest, AnExceptionThatStopsTheModalLoopIsCountedWithItsMessage)
{
    CFailingLoopDialog dlg;
    trovtest::ExpectHandlerFailures failures;
    EXPECT_EQ(-1, RunModally(dlg));
    EXPECT_EQ(1, failures.Count());
    const AFX_HANDLER_FAILURE failure = AfxGetLastWndProcException();
    EXPECT_EQ(WM_TEST_FAIL_IN_LOOP, failure.nMsg);
    EXPECT_NE(nullptr, std::strstr(failure.szClass, "CFailingLoopDialog")) << failure.szClass;
    EXPECT_NE(nullptr, std::strstr(failure.szWhat, "CNotSupportedException")) << failure.szWhat;
}

class CFailingInitDialog : public CMemoryTemplateDialog {
protected:
    BOOL OnInitDialog() override { AfxThrowNotSupportedException(); }
};

// The system's dialog procedure runs the initialisation, outside the
// window procedure: an exception out of it ends the dialog at once and is
// counted as the dialog's handler of WM_INITDIALOG, naming its class.
TEST_F(DialogTest, AnExceptionOutOfTheInitialisationEndsTheDialogAndNamesItsClass)
{
    CFailingInitDialog dlg;
    {
        trovtest::ExpectHandlerFailures failures;
        EXPECT_EQ(IDABORT, RunModally(dlg));
        EXPECT_EQ(1, failures.Count());
    }
    const AFX_HANDLER_FAILURE failure = AfxGetLastWndProcException();
    EXPECT_EQ(UINT(WM_INITDIALOG), failure.nMsg);
    EXPECT_FALSE(failure.bCallback);
    EXPECT_NE(nullptr, std::strstr(failure.szClass, "CFailingInitDialog")) << failure.szClass;
    EXPECT_NE(nullptr, std::strstr(failure.szWhat, "CNotSupportedException")) << failure.szWhat;
}

int g_failingModelessDialogs = 0;
HWND g_hWndAtFailingInit = nullptr;

// A modeless dialog whose initialisation raises an exception, from the test
// resources' template or from an empty one in memory; on request an object
// on the heap that deletes itself when its window goes.
// Its memory goes back to the system when it is deleted: a read of it after
// its window's end (when it deletes itself) faults.
class CFailingModelessDialog : public CDialog, public trovtest::ReleasedOnDelete {
public:
    explicit CFailingModelessDialog(bool deletesItself = false)
        : CDialog(IDD_TEST_DATA), m_deletesItself(deletesItself), m_empty(WS_POPUP | WS_CAPTION)
    {
        ++g_failingModelessDialogs;
    }
    ~CFailingModelessDialog() override { --g_failingModelessDialogs; }
    BOOL CreateInMemory() { return CreateIndirect(m_empty.Template()); }

protected:
    BOOL OnInitDialog() override
    {
        g_hWndAtFailingInit = m_hWnd;
        CDialog::OnInitDialog();
        AfxThrowNotSupportedException();
    }
    void PostNcDestroy() override
    {
        if (m_deletesItself)
            delete this;
    }

private:
    // Gives its template in memory to CreateIndirect.
    class CEmpty : public trovtest::CEmptyTemplateDialog {
    public:
        using CEmptyTemplateDialog::CEmptyTemplateDialog;
        LPCDLGTEMPLATE Template() const { return m_lpDialogTemplate; }
    };
    bool m_deletesItself;
    CEmpty m_empty;
};

// A modeless dialog whose initialisation fails is not made, as one whose
// creation fails: Create and CreateIndirect answer FALSE, its window is gone
// and its object let go of it (an object that deletes itself at its
// window's end is gone, and nothing touches it after); the exception is
// counted as the dialog's handler of WM_INITDIALOG.
TEST_F(DialogTest, AModelessDialogWhoseInitialisationFailsIsNotMade)
{
    const struct {
        const char* name;
        bool inMemory;
        bool deletesItself;
    } cases[] = {
        {"Create", false, false},
        {"CreateIndirect", true, false},
        {"Create, an object that deletes itself", false, true},
        {"CreateIndirect, an object that deletes itself", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = g_failingModelessDialogs;
        g_hWndAtFailingInit = nullptr;
        CFailingModelessDialog* pDlg = new CFailingModelessDialog(c.deletesItself);
        {
            trovtest::ExpectHandlerFailures failures;
            EXPECT_FALSE(c.inMemory ? pDlg->CreateInMemory() : pDlg->Create(IDD_TEST_DATA));
            EXPECT_EQ(1, failures.Count());
        }
        const AFX_HANDLER_FAILURE failure = AfxGetLastWndProcException();
        EXPECT_EQ(UINT(WM_INITDIALOG), failure.nMsg);
        EXPECT_NE(nullptr, std::strstr(failure.szClass, "CFailingModelessDialog")) << failure.szClass;
        ASSERT_NE(nullptr, g_hWndAtFailingInit) << "the initialisation ran";
        EXPECT_FALSE(::IsWindow(g_hWndAtFailingInit));
        EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(g_hWndAtFailingInit));
        if (c.deletesItself) {
            EXPECT_EQ(before, g_failingModelessDialogs) << "the object went with its window";
        } else {
            EXPECT_EQ(nullptr, pDlg->m_hWnd);
            delete pDlg;
        }
    }
    trovtest::PumpPending();
}

// A modeless dialog whose dialog-init data cannot be carried out (a text
// that does not end inside its record) is not made either: its creation
// answers FALSE and its window is gone, as for a failed initialisation.
TEST_F(DialogTest, AModelessDialogWhoseDialogInitDataFailsIsNotMade)
{
    class CEmptyModeless : public trovtest::CEmptyTemplateDialog {
    public:
        CEmptyModeless() : CEmptyTemplateDialog(WS_POPUP | WS_CAPTION) {}
        BOOL Make(void* pDialogInit) { return CreateIndirect(m_lpDialogTemplate, nullptr, pDialogInit); }
        HWND m_hWndAtInit = nullptr;

    protected:
        void PreInitDialog() override { m_hWndAtInit = m_hWnd; }
    } dialog;
    // Control 1001, CB_ADDSTRING, a text of 3 bytes without its zero.
    const BYTE badInit[] = {0xE9, 0x03, 0x43, 0x01, 0x03, 0x00, 0x00, 0x00, 'a', 'b', 'c', 0x00, 0x00};
    EXPECT_FALSE(dialog.Make(const_cast<BYTE*>(badInit)));
    ASSERT_NE(nullptr, dialog.m_hWndAtInit) << "the dialog's window was made";
    EXPECT_FALSE(::IsWindow(dialog.m_hWndAtInit));
    EXPECT_EQ(nullptr, dialog.m_hWnd);
    trovtest::PumpPending();
}

TEST_F(DialogTest, ModelessDialogLivesUntilDestroyed)
{
    CDataDialog dlg(CDataDialog::kCustom);
    ASSERT_TRUE(dlg.Create(IDD_TEST_DATA));
    EXPECT_TRUE(dlg.m_initCalled);
    EXPECT_EQ(&dlg, CWnd::FromHandlePermanent(dlg.m_hWnd));
    CString name;
    dlg.GetDlgItemText(IDC_NAME, name);
    EXPECT_STREQ("initial", name);
    dlg.DestroyWindow();
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    AfxDeleteTempMaps();
    // Drain the dialog's leftover posted steps (its window is gone).
    trovtest::PumpPending();
}

TEST_F(DialogTest, StringsLoadFromTheResourceModule)
{
    CString text;
    EXPECT_TRUE(text.LoadString(IDS_TEST_TEXT));
    EXPECT_STREQ("Loaded from the string table", text);
}

} // namespace

namespace {

// ---------------------------------------------------------------------------
// Control objects that go while their windows live

// The ends that reached the controls' own procedures, through a raw
// subclass below every object: a control whose own procedure never hears
// WM_NCDESTROY keeps what the system made for it (a combo box its list).
std::map<HWND, int> g_ownEnds;
std::map<HWND, int> g_ownDestroys;
std::map<HWND, WNDPROC> g_ownProcs;

LRESULT CALLBACK EndCountingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC own = g_ownProcs[hWnd];
    if (message == WM_NCDESTROY)
        ++g_ownEnds[hWnd];
    else if (message == WM_DESTROY)
        ++g_ownDestroys[hWnd];
    return ::CallWindowProcA(own, hWnd, message, wParam, lParam);
}

// A procedure of the program's in front of a control's object, which passes
// every message on and lets go at the control's end: through the common
// controls' subclass chain, by replacing the window's procedure, or a
// tooltip of the program's that subclasses the control.
enum class InFront { WindowSubclass, WindowLongPtr, Tooltip };

enum : WORD { kMemberCombo = 1201, kMemberEdit = 1202 };

// A modeless dialog of the program that holds its drop-down combo box and
// its edit in objects of its own (attached by its data exchange), with a
// procedure in front of each.
class CMemberControlsDialog : public CDialog {
public:
    explicit CMemberControlsDialog(InFront inFront)
        : m_inFront(inFront), m_template(WS_POPUP | WS_CAPTION | WS_VISIBLE, 160, 90, "Members")
    {
        m_template.AddControl("ComboBox", "", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 5, 5, 80, 60, kMemberCombo);
        m_template.AddControl("Edit", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 5, 30, 80, 12, kMemberEdit);
    }
    BOOL Make() { return CreateIndirect(m_template.Get()); }

    std::unique_ptr<CComboBox> m_pCombo = std::make_unique<CComboBox>();
    std::unique_ptr<CEdit> m_pEdit = std::make_unique<CEdit>();
    CToolTipCtrl m_tip;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, kMemberCombo, *m_pCombo);
        DDX_Control(pDX, kMemberEdit, *m_pEdit);
    }
    BOOL OnInitDialog() override
    {
        for (WORD id : {WORD(kMemberCombo), WORD(kMemberEdit)}) {
            const HWND h = ::GetDlgItem(m_hWnd, id);
            g_ownProcs[h] = (WNDPROC)::SetWindowLongPtrA(h, GWLP_WNDPROC, (LONG_PTR)&EndCountingProc);
        }
        CDialog::OnInitDialog();
        const bool tooltip = m_inFront == InFront::Tooltip && m_tip.Create(this);
        for (CWnd* pControl : {static_cast<CWnd*>(m_pCombo.get()), static_cast<CWnd*>(m_pEdit.get())}) {
            const HWND h = pControl->m_hWnd;
            if (m_inFront == InFront::WindowSubclass)
                trovtest::PutSubclassInFront(h);
            else if (m_inFront == InFront::WindowLongPtr)
                trovtest::PutReplacingProcedureInFront(h);
            else if (tooltip)
                m_tip.AddTool(pControl, "A tip");
        }
        return TRUE;
    }

private:
    InFront m_inFront;
    trovtest::DialogTemplate m_template;
};

// How the controls' objects go while their windows live: deleted by the
// program while the dialog stays up, or with the dialog's object, which the
// program deletes with its window up (its members go before its own part).
enum class ObjectsGo { ControlsDeleted, DialogDeleted };

// Whatever procedure sits in front of a control's object, a control whose
// object goes while its window lives ends with it, and its own procedure
// hears WM_DESTROY and WM_NCDESTROY: the combo box's list goes, and over 20
// dialogs neither the program's heap nor the system's keeps a block.  (A
// tooltip whose tool's window goes before it keeps a few blocks of the
// system's, whatever ends that window: its case is the dialog's end, whose
// members go after the tooltip declared after them.)
TEST_F(DialogTest, AControlWhoseObjectGoesWhileItsWindowLivesHearsItsEndWhateverIsInFront)
{
    const struct {
        InFront inFront;
        ObjectsGo objectsGo;
        const char* name;
    } cases[] = {
        {InFront::WindowSubclass, ObjectsGo::ControlsDeleted, "SetWindowSubclass, the controls deleted"},
        {InFront::WindowLongPtr, ObjectsGo::ControlsDeleted, "SetWindowLongPtr, the controls deleted"},
        {InFront::WindowSubclass, ObjectsGo::DialogDeleted, "SetWindowSubclass, the dialog deleted"},
        {InFront::Tooltip, ObjectsGo::DialogDeleted, "a tooltip, the dialog deleted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto oneDialog = [&](bool check) {
            g_ownEnds.clear();
            g_ownDestroys.clear();
            g_ownProcs.clear();
            auto pDialog = std::make_unique<CMemberControlsDialog>(c.inFront);
            ASSERT_TRUE(pDialog->Make());
            trovtest::PumpPending();
            const HWND controls[] = {pDialog->m_pCombo->m_hWnd, pDialog->m_pEdit->m_hWnd};
            COMBOBOXINFO combo = {sizeof combo};
            ASSERT_TRUE(::GetComboBoxInfo(controls[0], &combo));
            ASSERT_TRUE(::IsWindow(combo.hwndList));
            if (c.objectsGo == ObjectsGo::ControlsDeleted) {
                pDialog->m_pCombo.reset();
                pDialog->m_pEdit.reset();
            } else {
                pDialog.reset();
            }
            if (check) {
                for (HWND hControl : controls) {
                    EXPECT_FALSE(::IsWindow(hControl)) << "the control's window stayed";
                    EXPECT_EQ(1, g_ownDestroys[hControl]) << "a control's own procedure never heard WM_DESTROY";
                    EXPECT_EQ(1, g_ownEnds[hControl]) << "a control's own procedure never heard WM_NCDESTROY";
                }
                EXPECT_FALSE(::IsWindow(combo.hwndList)) << "the combo box's list stayed";
            }
            if (pDialog != nullptr)
                pDialog->DestroyWindow();
        };
        // As many dialogs first: they make what the window system keeps for
        // good, and under Wine's heap checks the process heap keeps the
        // blocks freed last busy for a while.
        constexpr int kDialogs = 20;
        for (int i = 0; i < kDialogs; ++i)
            oneDialog(i == 0);
        trovtest::PumpPending();
        AfxDeleteTempMaps();
        const long systemBefore = trovtest::ProcessHeapBlocks();
        const long programBefore = trovtest::LiveBlocks().blocks;
        for (int i = 0; i < kDialogs; ++i)
            oneDialog(false);
        trovtest::PumpPending();
        AfxDeleteTempMaps();
        const long systemAfter = trovtest::ProcessHeapBlocks();
        const long programAfter = trovtest::LiveBlocks().blocks;
        EXPECT_EQ(systemBefore, systemAfter) << "blocks of the system's heap stay over " << kDialogs << " dialogs";
        EXPECT_EQ(programBefore, programAfter) << "blocks of the program's heap stay over " << kDialogs << " dialogs";
    }
}

int g_selfDeletingDialogs = 0;

// A modal dialog object on the heap that deletes itself when its window
// goes (as some frames and property pages do).
class CSelfDeletingDialog : public CDialog {
public:
    CSelfDeletingDialog() : CDialog(IDD_TEST_DATA) { ++g_selfDeletingDialogs; }
    ~CSelfDeletingDialog() override { --g_selfDeletingDialogs; }

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        EndDialog(IDOK);
        return TRUE;
    }
    void PostNcDestroy() override { delete this; }
};

TEST(DialogLifetimeTest, AModalDialogThatDeletesItselfReturnsItsResult)
{
    InitFrameworkForTests();
    int before = g_selfDeletingDialogs;
    CSelfDeletingDialog* pDlg = new CSelfDeletingDialog;
    EXPECT_EQ(IDOK, pDlg->DoModal());
    EXPECT_EQ(before, g_selfDeletingDialogs);
}

// A modal dialog of a template without WS_VISIBLE, which the loop shows at
// its first idle, that ends its window and itself as it is shown or first
// painted then (the program closes it at once): the loop answers its
// result and reads nothing of it afterwards.  The dialog is made where a
// read of its memory after its free faults.
TEST(DialogLifetimeTest, AModalDialogThatEndsAsItsLoopShowsItReturnsItsResult)
{
    class CEndsAsItShows : public CDialog {
    public:
        CEndsAsItShows(UINT nEndsAt, CWnd* pOwner)
            : m_template(WS_POPUP | WS_CAPTION, 120, 40, "Ends"), m_nEndsAt(nEndsAt)
        {
            InitModalIndirect(m_template.Get(), pOwner);
        }

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == m_nEndsAt && (message != WM_SHOWWINDOW || wParam != 0)) {
                EndDialog(IDCANCEL);
                DestroyWindow();
                return 0;
            }
            return CDialog::WindowProc(message, wParam, lParam);
        }
        void PostNcDestroy() override { delete this; }

    private:
        trovtest::DialogTemplate m_template;
        UINT m_nEndsAt;
    };
    InitFrameworkForTests();
    // The owner hears that the dialog's loop went idle (WM_ENTERIDLE).
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_POPUP, CRect(0, 0, 100, 50), nullptr, 0));
    const struct {
        const char* what;
        UINT nEndsAt;
    } rows[] = {{"as it is shown", WM_SHOWWINDOW}, {"as it is first painted", WM_PAINT}};
    for (int nRun = 1; nRun <= 2; ++nRun)
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.what) + ", run " + std::to_string(nRun));
            CEndsAsItShows* pDialog = nullptr;
            {
                trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
                pDialog = new CEndsAsItShows(row.nEndsAt, &owner);
            }
            EXPECT_EQ(IDCANCEL, pDialog->DoModal());
            EXPECT_EQ(0, trovtest::FreedBlocksFaultOnThisThread::LiveBlocksMadeInside()) << "the dialog is left";
            EXPECT_TRUE(owner.IsWindowEnabled()) << "the owner stays disabled";
        }
    owner.DestroyWindow();
}

} // namespace
