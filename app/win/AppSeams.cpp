/*
 * Supplies the default behaviour behind each seam and the plain functions that program code calls
 * to reach it. A call such as ChooseFile goes to the matching entry of g_appSeams, which the
 * constructor points at a function in the unnamed namespace. Some defaults go back through a seam:
 * the progress window and the application browser are shown by RunAppDialog, so replacing
 * runDialog alone also answers for them. The choosers write the caller's path only after the
 * dialog ends with OK.
 */
#include "app/win/AppSeams.h"

#include <chrono>

#include "framework/win/FileDialog.h"
#include "framework/win/WinApp.h"

#include <shellapi.h>

#include "app/win/DlgAppBrowser.h"
#include "app/win/DlgSocketTrov.h"
#include "app/Discovery.h"
#include "framework/win/FrameworkSeams.h"
#include "ui/controls/ZUDPMessageBox.h"

namespace {

INT_PTR ModalDialog(CDialog& dialog)
{
    return dialog.DoModal();
}

// The run in the progress window, closed by the user once it is over.
void ProgressWindowRun(CWnd* parent, CMachineList& machines, const COperationRequest& request)
{
    // An empty password is handed over as null.
    CDlgSocketTrov dialog(machines, request.password.IsEmpty() ? nullptr : (LPCTSTR)request.password, parent);
    CSocketTrov& socket = dialog.GetSocket();
    socket.SetOperation(request.operation);
    socket.SetRestartValue(request.restartValue);
    socket.SetOutputPath(request.outputPath);
    socket.SetBackupFolder(request.backupFolder);
    // Only these four operations need more than the socket settings above, and sourcePath goes to
    // a different setter for each kind of firmware.
    if (request.operation == OP_FIRMWARE)
        dialog.SetFirmwareFile(request.sourcePath);
    else if (request.operation == OP_IO_FIRMWARE)
        dialog.SetIoFirmwareFile(request.sourcePath);
    else if (request.operation == OP_SEND_COMMAND)
        dialog.SetXmlCommandBuilder(request.xmlCommand);
    else if (request.operation == OP_INSTALL_APP)
        dialog.SetInstallParameters(request.appPath, request.dataSetName, request.keepValues);
    // Everything is set before this call, because it returns only once the dialog has ended.
    RunAppDialog(dialog);
}

bool SystemFileChooser(CWnd* parent, const CFileChoice& choice, CString* path)
{
    CFileDialog dialog(choice.open, choice.defaultExtension.IsEmpty() ? nullptr : (LPCTSTR)choice.defaultExtension,
                       choice.initialName.IsEmpty() ? nullptr : (LPCTSTR)choice.initialName, choice.flags,
                       choice.filter, parent);
    // The structure keeps a bare pointer to the folder's text, so choice must outlive DoModal.
    if (!choice.initialFolder.IsEmpty())
        dialog.m_ofn.lpstrInitialDir = choice.initialFolder;
    if (dialog.DoModal() != IDOK)
        return false;
    *path = dialog.GetPathName();
    return true;
}

bool SystemFolderChooser(CWnd* parent, CString* folder)
{
    CFolderPickerDialog dialog(nullptr, 0, parent);
    if (dialog.DoModal() != IDOK)
        return false;
    *folder = dialog.GetPathName();
    // OK with an empty path counts as no choice, though the caller's string has been overwritten
    // by then.
    return !folder->IsEmpty();
}

// The application browser: the files of the folder with the facts read
// from inside them; the path of the file chosen.
bool SystemApplicationChooser(CWnd* parent, const char* folder, CString* path)
{
    CDlgAppBrowser browser(folder, parent);
    // OK on a folder entry is treated like a cancel: only a file can be the result.
    if (RunAppDialog(browser) != IDOK || browser.GetPath().m_isFolder)
        return false;
    *path = browser.GetPath().m_path;
    return true;
}

void SystemShellOpener(const char* address)
{
    g_frameworkSeams.shellExecute(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
}

uint32_t SteadyTickCount()
{
    // A steady clock is unaffected by changes to the system time. The cast keeps the low 32 bits,
    // and unsigned subtraction still gives the elapsed time across a wrap: from 4294967290 to 10
    // is 16 ms.
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return (uint32_t)std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

// The library's themed box for the program's own messages (owned by the
// given window, when one is given); a box with a caption of its own is the
// system's, owned by the given window.
int SystemMessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    if (caption == nullptr)
        return owner != nullptr ? ThemedMessageBoxEx(owner, text, AfxGetAppName(), type) : ThemedMessageBox(text, type);
    return g_frameworkSeams.messageBox(owner, text, caption, type);
}

bool SystemAdapters(std::vector<IP_ADAPTER_INFO>* adapters)
{
    // The first call has no buffer and only asks for the size, so ERROR_BUFFER_OVERFLOW is the
    // expected answer; a system without adapters gives another code and ends here with false.
    ULONG size = 0;
    if (::GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW || size == 0)
        return false;
    std::vector<unsigned char> buffer(size);
    IP_ADAPTER_INFO* list = reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data());
    if (::GetAdaptersInfo(list, &size) != NO_ERROR)
        return false;
    for (IP_ADAPTER_INFO* a = list; a; a = a->Next) {
        adapters->push_back(*a);
        // Next points into the local buffer, which is gone after the return. Entries are appended,
        // so whatever the vector already held stays.
        adapters->back().Next = nullptr;
    }
    return true;
}

void SystemBroadcast(const char* text, bool alert, CDiscoveryLog* log)
{
    // The alert form takes no log, so log is ignored there.
    if (alert)
        BroadcastAndAlert(text);
    else
        BroadcastAndLog(text, log);
}

size_t RuntimeFileWrite(const void* data, size_t length, FILE* file)
{
    // With an element size of 1 the result counts bytes, so a value below length means a short
    // write.
    return std::fwrite(data, 1, length, file);
}

int RuntimeFileClose(FILE* file)
{
    // Closing flushes what is still buffered, so a write error may first show here.
    return std::fclose(file);
}

} // namespace

AppSeams::AppSeams()
    : tickCount(SteadyTickCount), messageBox(SystemMessageBox), runOperation(ProgressWindowRun),
      runDialog(ModalDialog), chooseFile(SystemFileChooser), chooseFolder(SystemFolderChooser),
      openWithShell(SystemShellOpener), chooseApplication(SystemApplicationChooser),
      networkAdapters(SystemAdapters), broadcast(SystemBroadcast),
      downloadWrite(RuntimeFileWrite), downloadClose(RuntimeFileClose)
{
}

AppSeams g_appSeams;

uint32_t AppTickCount() { return g_appSeams.tickCount(); }

void RunOperation(CWnd* parent, CMachineList& machines, const COperationRequest& request)
{
    g_appSeams.runOperation(parent, machines, request);
}

INT_PTR RunAppDialog(CDialog& dialog) { return g_appSeams.runDialog(dialog); }

bool ChooseFile(CWnd* parent, const CFileChoice& choice, CString* path)
{
    return g_appSeams.chooseFile(parent, choice, path);
}

bool ChooseFolder(CWnd* parent, CString* folder) { return g_appSeams.chooseFolder(parent, folder); }

void OpenWithShell(const char* address) { g_appSeams.openWithShell(address); }

bool ChooseApplicationFile(CWnd* parent, const char* folder, CString* path)
{
    return g_appSeams.chooseApplication(parent, folder, path);
}
