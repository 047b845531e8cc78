// A small program made like the real one: the application object with the
// workspace as its second base, the framework's WinMain, the program's
// resource script (manifest, main window template, icon, strings).  It
// opens the main window template modally, closes it through its own queue
// and ends with 0 when everything it checked was as expected (else one
// bit per failed check).
#include "framework/win/WinApp.h"
#include "res/resource.h"
#include "tests/common/CrashNetWin.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/HandlerFailuresWin.h"
#include "ui/controls/ZUDPDialog.h"
#include "ui/foundation/ZUDPShellManager.h"
#include "ui/foundation/ZUDPWorkspace.h"

namespace {

class CSmokeDialog : public CZUDPDialog {
public:
    CSmokeDialog() : CZUDPDialog(IDD_TROVCONF_DIALOG) { SetVisualManagerLook(TRUE, FALSE); }
    BOOL m_iconSet = FALSE;

protected:
    BOOL OnInitDialog() override
    {
        CZUDPDialog::OnInitDialog();
        HICON hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
        SetIcon(hIcon, TRUE);
        SetIcon(hIcon, FALSE);
        m_iconSet = hIcon != nullptr && GetIcon(TRUE) == hIcon;
        PostMessage(WM_COMMAND, IDCANCEL);   // Esc: the dialog's own ending
        return TRUE;
    }
};

// The common controls of the manifest are in use: the library was loaded
// from the side-by-side assembly that the manifest names.
BOOL CommonControlsFromTheManifest()
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(::GetModuleHandleA("comctl32.dll"), path, MAX_PATH);
    CString text(path);
    text.MakeLower();
    return text.Find("microsoft.windows.common-controls") >= 0;
}

// The runner (scripts/wine-run) fails a test run that never began, by the
// run's missing mark, and one that ended early, by the file that
// TEST_PREMATURE_EXIT_FILE names, which the run makes as it begins and
// deletes once its last check is done: a process that ends before its
// checks or among them, writing nothing, would otherwise pass with 0.  The
// program keeps both as the test programs' runs do.
class CSmokeRun {
public:
    void Begin()
    {
        const DWORD n = ::GetEnvironmentVariableA("TEST_PREMATURE_EXIT_FILE", m_file, sizeof m_file);
        if (n == 0 || n >= sizeof m_file)
            m_file[0] = '\0';
        if (m_file[0] != '\0') {
            HANDLE file = ::CreateFileA(m_file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE)
                ::CloseHandle(file);
        }
        if (trovtest::TestMarksWanted())
            trovtest::WriteTestRunBeganMark();
    }

    void End()
    {
        if (m_file[0] != '\0')
            ::DeleteFileA(m_file);
    }

private:
    char m_file[MAX_PATH] = "";
};

class CSmokeApp : public CWinApp, public CZUDPWorkspace {
public:
    int m_result = 1;

    BOOL InitInstance() override
    {
        trovtest::InstallCrashNet();
        trovtest::SetCrashNetActivity("the program smoke test");
        m_run.Begin();
        m_handlerFailures.Begin();
        CWinApp::InitInstance();
        int failures = 0;
        if (!AfxSocketInit())
            failures |= 1;
        if (!CreateShellManager() || g_shellManager == nullptr)
            failures |= 2;
        if (CString(m_pszAppName) != "TROVconf")
            failures |= 4;
        CString text;
        if (!text.LoadString(IDS_SOCKETS_INIT_FAILED) || text != "Windows sockets initialization failed.")
            failures |= 8;
        if (!CommonControlsFromTheManifest())
            failures |= 16;
        CSmokeDialog dlg;
        m_pMainWnd = &dlg;
        if (dlg.DoModal() != IDCANCEL || !dlg.m_iconSet)
            failures |= 32;
        m_pMainWnd = nullptr;
        m_result = failures;
        return FALSE;   // the program ends here, as the real one does
    }

    int ExitInstance() override
    {
        CWinApp::ExitInstance();
        // A crash the system swallowed inside a window callback, a block
        // written past its end or after it was freed, an exception that
        // escaped a handler, or a damaged heap fails the program like any
        // other check.  This is the last one: what the net catches after
        // it ends the program at once, with the fault's code.
        trovtest::SweepGuardedHeap();
        trovtest::SetCrashNetActivity("the program smoke test's end, after its last check");
        trovtest::CloseCrashNetChecks();
        trovtest::CaughtCrash crash;
        if (trovtest::TakeCaughtCrash(crash)) {
            char text[768];
            trovtest::DescribeCaughtCrash(crash, text, sizeof text);
            trovtest::WriteErrorLine(text);
            m_result |= 64;
        }
        if (!trovtest::ProcessHeapsValid())
            m_result |= 128;
        const std::string failures = m_handlerFailures.Unexpected();
        if (!failures.empty()) {
            trovtest::WriteErrorLine(("program smoke test: an exception escaped a handler: " + failures).c_str());
            m_result |= 256;
        }
        m_run.End();
        return m_result;
    }

private:
    CSmokeRun m_run;
    trovtest::HandlerFailureWatch m_handlerFailures;
};

CSmokeApp theApp;

} // namespace
