// File and folder dialogs over the system's common dialogs.
#include "framework/win/FileDialog.h"

#include "framework/win/WinApp.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)
IMPLEMENT_DYNAMIC(CFolderPickerDialog, CFileDialog)

namespace {

// Room for many selected files (multiple selection returns them all).
const size_t kFileBufferSize = 64 * 1024;

} // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd, DWORD, BOOL)
    : m_ofn(), m_bOpenFileDialog(bOpenFileDialog), m_fileBuffer(kFileBufferSize, '\0'), m_titleBuffer(MAX_PATH, '\0')
{
    // The two unnamed parameters are ignored. The object owns the buffers that m_ofn points into,
    // and the getters read the result back from them after DoModal.
    m_pParentWnd = pParentWnd;
    m_ofn.lStructSize = sizeof(m_ofn);
    // OFN_EXPLORER is added whatever the caller passes: with it a multiple selection comes back
    // separated by zeros, the layout that GetNextPathName takes apart.
    m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLESIZING;
    m_ofn.lpstrFile = m_fileBuffer.data();
    m_ofn.nMaxFile = (DWORD)m_fileBuffer.size();
    m_ofn.lpstrFileTitle = m_titleBuffer.data();
    m_ofn.nMaxFileTitle = (DWORD)m_titleBuffer.size();
    m_ofn.hInstance = AfxGetResourceHandle();
    // Copied into a member because m_ofn keeps a bare pointer until DoModal runs, when the
    // caller's string may be gone.
    if (lpszDefExt != nullptr) {
        m_strDefExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    if (lpszFileName != nullptr)
        lstrcpynA(m_fileBuffer.data(), lpszFileName, (int)m_fileBuffer.size());
    if (lpszFilter != nullptr) {
        // '|' separated pairs become the zero-separated list the system wants.
        m_strFilter = lpszFilter;
        // The finished list has to end in two zeros: "Text|*.txt" grows to "Text|*.txt||" here,
        // and DoModal makes a zero of each '|'.
        if (m_strFilter.Right(1) != "|")
            m_strFilter += "|";
        m_strFilter += "|";
        m_ofn.lpstrFilter = m_strFilter;
    }
}

CFileDialog::~CFileDialog() = default;

INT_PTR CFileDialog::DoModal()
{
    // The filter buffer is ours: turn the separators into zeros in place.
    if (!m_strFilter.IsEmpty()) {
        LPSTR p = m_strFilter.GetBuffer();
        for (; *p != '\0'; p++) {
            if (*p == '|')
                *p = '\0';
        }
        m_ofn.lpstrFilter = m_strFilter;
    }
    HWND hWndTop = nullptr;
    // A top-level window handed back in hWndTop is enabled again once the dialog has closed,
    // whether the user accepted or cancelled.
    CWnd* pOwner = CWnd::GetSafeOwner(m_pParentWnd, &hWndTop);
    m_ofn.hwndOwner = AfxSafeHwnd(pOwner);
    m_ofn.lpstrFile = m_fileBuffer.data();
    m_ofn.lpstrFileTitle = m_titleBuffer.data();
    BOOL bResult = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    if (hWndTop != nullptr)
        ::EnableWindow(hWndTop, TRUE);
    // The system answers zero for a cancel and also for a failure, such as a selection too long
    // for the buffer; both become IDCANCEL.
    return bResult ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const
{
    // nFileOffset is where the first file name starts. For "C:\dir\a.txt" it is 7 with a backslash
    // at 6; with several files the folder ends in a zero at 6 instead, which tells the two layouts
    // apart.
    if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_ofn.nFileOffset > 0 && m_ofn.lpstrFile[m_ofn.nFileOffset - 1] == '\0') {
        // Several files: the first one is the path of the first selection.
        POSITION pos = GetStartPosition();
        return GetNextPathName(pos);
    }
    return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const
{
    CString path = GetPathName();
    int slash = path.ReverseFind('\\');
    int fwd = path.ReverseFind('/');
    if (fwd > slash)
        slash = fwd;
    // Without any slash the index is -1, so Mid(0) gives the whole text.
    return path.Mid(slash + 1);
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // The last dot counts and is left out: "a.tar.gz" gives "gz" here and "a.tar" in GetFileTitle.
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const
{
    CString path(m_ofn.lpstrFile, m_ofn.nFileOffset > 0 ? m_ofn.nFileOffset - 1 : 0);
    return path;
}

POSITION CFileDialog::GetStartPosition() const
{
    // A position is a pointer into the file buffer, so it holds until the next DoModal writes
    // there.
    return m_ofn.lpstrFile[0] == '\0' ? nullptr : (POSITION)m_ofn.lpstrFile;
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    LPCSTR lpsz = (LPCSTR)pos;
    if (lpsz == nullptr)
        return CString();
    if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT) || m_ofn.nFileOffset == 0 || m_ofn.lpstrFile[m_ofn.nFileOffset - 1] != '\0') {
        // One file: the whole buffer is its path.
        pos = nullptr;
        return CString(m_ofn.lpstrFile);
    }
    // Several: folder, zero, name, zero, name, ..., zero zero.
    CString folder(m_ofn.lpstrFile);
    // The start position points at the folder, so the first call steps over it and its zero to
    // reach the first name.
    if (lpsz == m_ofn.lpstrFile)
        lpsz += folder.GetLength() + 1;
    CString name(lpsz);
    lpsz += name.GetLength() + 1;
    // A second zero right after a name's own zero ends the list, and the null position stops the
    // caller's loop.
    pos = (*lpsz == '\0') ? nullptr : (POSITION)lpsz;
    // A drive's root, "C:\", already ends in a backslash and must not get another.
    if (!folder.IsEmpty() && folder.Right(1) != "\\")
        folder += "\\";
    return folder + name;
}

// ---------------------------------------------------------------------------
// Folder picker

namespace {

int CALLBACK BrowseCallback(HWND hWnd, UINT uMsg, LPARAM, LPARAM lpData)
{
    // The folder can be selected once the dialog reports that it is initialized. TRUE says that
    // lpData is a path string and not an item list.
    if (uMsg == BFFM_INITIALIZED && lpData != 0)
        ::SendMessageA(hWnd, BFFM_SETSELECTIONA, TRUE, lpData);
    return 0;
}

} // namespace

CFolderPickerDialog::CFolderPickerDialog(LPCTSTR lpszFolder, DWORD, CWnd* pParentWnd, DWORD)
    : CFileDialog(TRUE, nullptr, nullptr, 0, nullptr, pParentWnd), m_strInitialFolder(lpszFolder)
{
}

CFolderPickerDialog::~CFolderPickerDialog() = default;

INT_PTR CFolderPickerDialog::DoModal()
{
    HWND hWndTop = nullptr;
    CWnd* pOwner = CWnd::GetSafeOwner(m_pParentWnd, &hWndTop);
    char displayName[MAX_PATH] = {};
    BROWSEINFOA bi = {};
    bi.hwndOwner = AfxSafeHwnd(pOwner);
    bi.pszDisplayName = displayName;
    bi.lpszTitle = m_strTitle.IsEmpty() ? nullptr : (LPCSTR)m_strTitle;
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    if (!m_strInitialFolder.IsEmpty()) {
        bi.lpfn = &BrowseCallback;
        bi.lParam = (LPARAM)(LPCSTR)m_strInitialFolder;
    }
    // The new dialog style needs COM on this thread. If the thread already runs in another mode
    // the call fails, and the dialog is tried all the same.
    HRESULT hrInit = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    LPITEMIDLIST pidl = ::SHBrowseForFolderA(&bi);
    INT_PTR nResult = IDCANCEL;
    if (pidl != nullptr) {
        char path[MAX_PATH] = {};
        // An item without a file system path counts as a cancel, and m_strFolder keeps its former
        // value.
        if (::SHGetPathFromIDListA(pidl, path)) {
            m_strFolder = path;
            nResult = IDOK;
        }
        ::CoTaskMemFree(pidl);
    }
    // Each successful initialization, also one that found COM already running, needs its own
    // uninitialize; a failed one must not be balanced.
    if (SUCCEEDED(hrInit))
        ::CoUninitialize();
    if (hWndTop != nullptr)
        ::EnableWindow(hWndTop, TRUE);
    return nResult;
}
