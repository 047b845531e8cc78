// The application object, the message pump and the program's entry point.
#include "framework/win/WinApp.h"
#include "framework/win/FrameworkSeams.h"

#include "framework/win/Dialog.h"
#include "framework/win/DocTemplate.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/Ole.h"
#include "framework/win/RecentFileList.h"

#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

// Set by the CWinApp constructor and cleared by its destructor, so it is null outside the
// application object's lifetime.
CWinApp* g_pApp = nullptr;
// Guards the links between thread objects and thread states: an object may
// be destroyed on another thread than its own, and its thread may end
// meanwhile.
SRWLOCK g_threadObjectLock = SRWLOCK_INIT;

// Holds the lock for a scope. SRW locks cannot be taken twice by one thread, so code under this
// guard must not call AfxMakeThreadObject, AfxReleaseThreadObject or destroy a CWinThread.
class CThreadObjectLock {
public:
    CThreadObjectLock() { ::AcquireSRWLockExclusive(&g_threadObjectLock); }
    ~CThreadObjectLock() { ::ReleaseSRWLockExclusive(&g_threadObjectLock); }
    CThreadObjectLock(const CThreadObjectLock&) = delete;
    CThreadObjectLock& operator=(const CThreadObjectLock&) = delete;
};

// Null until AfxWinInit or a setter fills it; the getters then fall back to the module of the
// running program.
HINSTANCE g_hInstance = nullptr;
HINSTANCE g_hResource = nullptr;

// The copy comes from malloc, so it must be released with free, never with delete.
char* DuplicateText(LPCTSTR text) { return text == nullptr ? nullptr : ::_strdup(text); }

} // namespace

HINSTANCE AfxGetInstanceHandle() { return g_hInstance != nullptr ? g_hInstance : ::GetModuleHandleA(nullptr); }
HINSTANCE AfxGetResourceHandle() { return g_hResource != nullptr ? g_hResource : AfxGetInstanceHandle(); }

void AfxSetResourceHandle(HINSTANCE hInstResource)
{
    g_hResource = hInstResource;
    // Both globals move together, so that string loading and other resource loading keep using the
    // same module.
    g_hStringResourceModule = hInstResource;
}

void AfxSetInstanceHandle(HINSTANCE hInst) { g_hInstance = hInst; }

CWinApp* AfxGetApp() { return g_pApp; }

CWinThread* AfxGetThread()
{
    CWinThread* pThread = AfxGetThreadState()->m_pThread;
    // Finds an application object that has not been linked to its thread yet. The comparison of
    // thread ids keeps other threads from taking it for their own object.
    if (pThread == nullptr && g_pApp != nullptr && g_pApp->m_nThreadID == ::GetCurrentThreadId())
        pThread = g_pApp;
    return pThread;
}

// Links an object and the calling thread's state in both directions, after undoing the links
// either side had. If state S held object A, and object B was held by state T, then A loses S, T
// loses B, and finally S and B point at each other. An old partner is cleared just when it still
// points back, so a link it has made since is left alone.
void AfxMakeThreadObject(CWinThread* pThread)
{
    AFX_THREAD_STATE* state = AfxGetThreadState();
    CThreadObjectLock lock;
    if (CWinThread* pOld = state->m_pThread; pOld != nullptr && pOld != pThread && pOld->m_pThreadState == state)
        pOld->m_pThreadState = nullptr;
    if (AFX_THREAD_STATE* other = pThread->m_pThreadState; other != nullptr && other != state && other->m_pThread == pThread)
        other->m_pThread = nullptr;
    state->m_pThread = pThread;
    pThread->m_pThreadState = state;
    pThread->m_nThreadID = ::GetCurrentThreadId();
}

// Called from the destructor of the thread's state. The object may outlive its thread, so its back
// pointer is cleared here before the state's memory goes.
void AfxReleaseThreadObject(AFX_THREAD_STATE* pState)
{
    CThreadObjectLock lock;
    if (CWinThread* pThread = pState->m_pThread; pThread != nullptr && pThread->m_pThreadState == pState)
        pThread->m_pThreadState = nullptr;
    pState->m_pThread = nullptr;
}

CWnd* AfxGetMainWnd()
{
    CWinThread* pThread = AfxGetThread();
    return pThread != nullptr ? pThread->GetMainWnd() : nullptr;
}

LPCTSTR AfxGetAppName()
{
    if (g_pApp != nullptr && g_pApp->m_pszAppName != nullptr)
        return g_pApp->m_pszAppName;
    return "";
}

// ---------------------------------------------------------------------------
// Message pump

BOOL AfxPreTranslateMessage(MSG* pMsg)
{
    CWinThread* pThread = AfxGetThread();
    if (pThread != nullptr)
        return pThread->PreTranslateMessage(pMsg);
    // No thread object: walk the window chain alone.
    return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

BOOL AfxPumpMessage()
{
    // The loop handles its own copy of the message it took.  The thread's
    // record shows that message to the loops around (Run's idle question,
    // a modal loop's, the quit's code), but a modal loop that runs inside
    // its pre-translation or dispatch takes its own messages into the same
    // record: read from there afterwards, the message would be the inner
    // loop's last one, dispatched a second time.
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    MSG msg = {};
    const BOOL bGot = ::GetMessageA(&msg, nullptr, 0, 0);
    // Stored before the test for quitting, because ExitInstance takes the exit code from the
    // wParam of this record.
    pState->m_msgCur = msg;
    if (bGot <= 0)
        return FALSE;   // WM_QUIT (or a broken queue)
    // WM_KICKIDLE has done its work by waking GetMessage and goes to no window; the caller can
    // still see it in the record and start idle processing.
    if (msg.message != WM_KICKIDLE && !AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    pState->m_msgCur = msg;
    return TRUE;
}

// Where the thread already has an object, that one stays and the new one remains unlinked.
CWinThread::CWinThread()
{
    m_nThreadID = ::GetCurrentThreadId();
    // A thread of the program's own makes one to pump its windows with.
    if (AfxGetThread() == nullptr)
        AfxMakeThreadObject(this);
}

// Makes no link to the thread. AfxWinInit does that later, and until then AfxGetThread recognises
// the application by the id stored here.
CWinThread::CWinThread(ApplicationObject) { m_nThreadID = ::GetCurrentThreadId(); }

CWinThread::~CWinThread()
{
    // On whatever thread it is destroyed: the thread whose object it is
    // lets go of it (one that ended did already).
    CThreadObjectLock lock;
    // The state may have been given another object meanwhile, and that link must survive.
    if (m_pThreadState != nullptr && m_pThreadState->m_pThread == this)
        m_pThreadState->m_pThread = nullptr;
    m_pThreadState = nullptr;
}

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::ExitInstance()
{
    // Run calls this while its CMessageLoopScope is still alive, so the loop depth is 1 for an
    // outermost loop, the highest value AfxDeleteTempMaps accepts.
    AfxDeleteTempMaps();
    // For WM_QUIT this is the value given to PostQuitMessage. If nothing was ever pumped, the
    // record is still zeroed and the code is 0.
    return (int)AfxGetThreadState()->m_msgCur.wParam;
}

CWnd* CWinThread::GetMainWnd() { return m_pMainWnd; }

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->hwnd == nullptr)
        return FALSE;   // thread messages go to no window
    if (CWnd::WalkPreTranslateTree(AfxSafeHwnd(GetMainWnd()), pMsg))
        return TRUE;
    // Messages of modeless windows outside the main window's tree get a last
    // chance with the main window (its accelerators).  It is asked for
    // again: the walk may have ended it (a dialog's key or click that
    // closed the program's frame), and with it its object.
    CWnd* pMainWnd = GetMainWnd();
    if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr) {
        HWND hWndTop = pMsg->hwnd;
        // Climbs to the outermost window. For a popup GetParent answers the owner, so a dialog
        // owned by the main window also ends at the main window and is not offered to it a second
        // time.
        for (HWND h = hWndTop; h != nullptr; h = ::GetParent(h))
            hWndTop = h;
        if (hWndTop != pMainWnd->m_hWnd)
            return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::PumpMessage() { return AfxPumpMessage(); }

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    // Mouse moves and paints do not restart idle processing.
    return pMsg->message != WM_MOUSEMOVE && pMsg->message != WM_NCMOUSEMOVE && pMsg->message != WM_PAINT
        && pMsg->message != 0x0118 /* WM_SYSTIMER */;
}

namespace {

// A window and all its descendants update their controls.  The window
// itself hears it first: a frame's floating bars live in windows of their
// own, which are no descendants of it, and the frame passes it on to them.
void SendIdleUpdate(HWND hWnd)
{
    ::SendMessageA(hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    // Handling the first message may have destroyed the window, hence the new check. A window
    // without a permanent object gets the direct message but no pass over its descendants.
    if (CWnd* pWnd = ::IsWindow(hWnd) ? CWnd::FromHandlePermanent(hWnd) : nullptr)
        pWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
}

// The thread's other visible top-level frames; not the mini frames (the
// floating frames hear it from the frame that owns them).
BOOL CALLBACK CollectIdleFrame(HWND hWnd, LPARAM lParam)
{
    auto& frames = *reinterpret_cast<std::vector<HWND>*>(lParam);
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) && !pWnd->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)) &&
        ::IsWindowVisible(hWnd))
        frames.push_back(hWnd);
    return TRUE;
}

} // namespace

// Works in two rounds for Run. Count 0 updates the controls, cleans up and answers TRUE (0 < 1);
// count 1 skips the updates, cleans up again and answers FALSE, after which Run waits for a
// message.
BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount <= 0) {
        CWnd* pMainWnd = GetMainWnd();
        const HWND hWndMain = AfxSafeHwnd(pMainWnd);
        if (hWndMain != nullptr && ::IsWindowVisible(hWndMain))
            SendIdleUpdate(hWndMain);
        // The frames are collected first and updated afterwards, because an update handler may
        // create or destroy windows. That is also why each handle is checked again before use.
        std::vector<HWND> frames;
        ::EnumThreadWindows(::GetCurrentThreadId(), CollectIdleFrame, reinterpret_cast<LPARAM>(&frames));
        for (HWND hWnd : frames) {
            if (hWnd != hWndMain && ::IsWindow(hWnd))
                SendIdleUpdate(hWnd);
        }
    }
    AfxDeleteTempMapsAtIdle();
    return lCount < 1;
}

int CWinThread::Run()
{
    // An object made on another thread (or one that had a thread object
    // then) is the object of the thread that runs its loop, when that
    // thread has none.
    if (AfxGetThread() == nullptr)
        AfxMakeThreadObject(this);
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    // A reference to the thread's record, not a copy: PumpMessage writes the handled message
    // there, and the idle question below reads it through this name.
    MSG& msg = AfxGetThreadState()->m_msgCur;
    CMessageLoopScope loop;
    for (;;) {
        // Idle work goes on while the queue is empty and OnIdle asks for more. Looking without
        // removing leaves the message for PumpMessage.
        while (bIdle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        // Entered even with an empty queue once idle work is done; GetMessage inside PumpMessage
        // then blocks until something arrives.
        do {
            if (!PumpMessage())
                return ExitInstance();
            // Resetting the count to 0 makes the next empty queue run the control updates again,
            // which OnIdle skips for higher counts.
            if (IsIdleMessage(&msg)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

// ---------------------------------------------------------------------------
// CWinApp

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName) : CWinThread(ApplicationObject())
{
    m_pszAppName = DuplicateText(lpszAppName);
    // A later application object takes the place of an earlier one; the destructor therefore
    // clears the pointer just when it is still its own.
    g_pApp = this;
}

// The strings are released with free, so whatever is stored in these members must come from
// malloc, as DuplicateText provides. Null members are harmless to free.
CWinApp::~CWinApp()
{
    if (g_pApp == this)
        g_pApp = nullptr;
    delete m_pDocManager;
    delete m_pRecentFileList;
    ::free((void*)m_pszAppName);
    ::free((void*)m_pszRegistryKey);
    ::free((void*)m_pszProfileName);
    ::free((void*)m_pszExeName);
    ::free((void*)m_pszHelpFilePath);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    // A repeated call replaces the list. A maximum of 0 leaves none, and AddToRecentFileList then
    // does nothing.
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    if (nMaxMRU == 0)
        return;
    // The menu reserves 16 recent-file commands.
    m_pRecentFileList = new CRecentFileList(ID_FILE_MRU_FILE1, "Recent File List", "File%d",
                                            nMaxMRU > 16 ? 16 : int(nMaxMRU));
    m_pRecentFileList->ReadList();
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName)
{
    if (m_pRecentFileList != nullptr)
        m_pRecentFileList->Add(lpszPathName);
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    // The manager is made with the first template, so a program without documents has none.
    if (m_pDocManager == nullptr)
        m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    return m_pDocManager != nullptr ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const
{
    // Needs a non-null position from GetFirstDocTemplatePosition; such a position implies that the
    // manager exists.
    return m_pDocManager->GetNextDocTemplate(pos);
}

// The old text is freed before the new one is copied, so value must not point into the string
// being replaced.
void CWinApp::ReplaceString(LPCTSTR& target, LPCTSTR value)
{
    ::free((void*)target);
    target = DuplicateText(value);
}

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return CWinThread::ExitInstance(); }

// Posting the quit, instead of returning at once, sends the program through CWinThread::Run, where
// the loop takes WM_QUIT and calls ExitInstance as usual.
int CWinApp::Run()
{
    if (m_pMainWnd == nullptr) {
        // Nothing to pump for: the program ends.
        ::PostQuitMessage(0);
    }
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount) { return CWinThread::OnIdle(lCount); }

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT)
{
    HWND hWndTop = nullptr;
    CWnd* pOwner = CWnd::GetSafeOwner(nullptr, &hWndTop);
    const int nResult = g_frameworkSeams.messageBox(AfxSafeHwnd(pOwner), lpszPrompt, AfxGetAppName(), nType);
    // A top window handed back by GetSafeOwner must accept input again once the box has closed.
    if (hWndTop != nullptr)
        ::EnableWindow(hWndTop, TRUE);
    return nResult;
}

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    CWnd* pMainWnd = AfxGetMainWnd();
    // Without a help file path the request is dropped silently.
    if (m_pszHelpFilePath != nullptr)
        g_frameworkSeams.winHelp(AfxSafeHwnd(pMainWnd), m_pszHelpFilePath, nCmd, dwData);
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const { return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource)); }

HICON CWinApp::LoadIcon(UINT nIDResource) const { return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource)); }

// ---------------------------------------------------------------------------
// Profile

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    // From here on the profile functions use the registry instead of an ini file, and the profile
    // name becomes a key name. Call it once the application name is known, as in InitInstance:
    // before AfxWinInit a null name would give an empty profile name, which AfxWinInit keeps
    // because it fills in null names alone.
    ReplaceString(m_pszRegistryKey, lpszRegistryKey);
    ReplaceString(m_pszProfileName, m_pszAppName != nullptr ? m_pszAppName : "");
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString key;
    key.LoadString(nIDRegistryKey);
    SetRegistryKey((LPCTSTR)key);
}

// Opens, creating what is absent, HKEY_CURRENT_USER\Software\<registry key>\<profile name>. Null
// when either name is unset or a step fails; otherwise the caller closes the key.
HKEY CWinApp::GetAppRegistryKey()
{
    if (m_pszRegistryKey == nullptr || m_pszProfileName == nullptr)
        return nullptr;
    HKEY hSoftKey = nullptr;
    HKEY hCompanyKey = nullptr;
    HKEY hAppKey = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_WRITE | KEY_READ, &hSoftKey) == ERROR_SUCCESS) {
        DWORD dw;
        if (::RegCreateKeyExA(hSoftKey, m_pszRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                              nullptr, &hCompanyKey, &dw) == ERROR_SUCCESS) {
            ::RegCreateKeyExA(hCompanyKey, m_pszProfileName, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                              nullptr, &hAppKey, &dw);
        }
    }
    // The parent keys can be closed now, since the handle of the application key does not depend
    // on them.
    if (hSoftKey != nullptr)
        ::RegCloseKey(hSoftKey);
    if (hCompanyKey != nullptr)
        ::RegCloseKey(hCompanyKey);
    return hAppKey;
}

// Creates the section when it is absent, so even reading a value from a new section leaves an
// empty key behind. The caller closes the result.
HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection)
{
    HKEY hAppKey = GetAppRegistryKey();
    if (hAppKey == nullptr)
        return nullptr;
    HKEY hSectionKey = nullptr;
    DWORD dw;
    ::RegCreateKeyExA(hAppKey, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr,
                      &hSectionKey, &dw);
    ::RegCloseKey(hAppKey);
    return hSectionKey;
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    if (m_pszRegistryKey != nullptr) {
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == nullptr)
            return (UINT)nDefault;
        DWORD dwValue = 0;
        DWORD dwType = 0;
        DWORD dwCount = sizeof(DWORD);
        LONG lResult = ::RegQueryValueExA(hSecKey, lpszEntry, nullptr, &dwType, (LPBYTE)&dwValue, &dwCount);
        ::RegCloseKey(hSecKey);
        // A value of another type or size counts as absent: an entry stored as the string "5"
        // yields the default, not 5.
        if (lResult == ERROR_SUCCESS && dwType == REG_DWORD && dwCount == sizeof(DWORD))
            return (UINT)dwValue;
        return (UINT)nDefault;
    }
    return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    if (m_pszRegistryKey != nullptr) {
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == nullptr)
            return FALSE;
        DWORD dwValue = (DWORD)nValue;
        LONG lResult = ::RegSetValueExA(hSecKey, lpszEntry, 0, REG_DWORD, (const BYTE*)&dwValue, sizeof(dwValue));
        ::RegCloseKey(hSecKey);
        return lResult == ERROR_SUCCESS;
    }
    // Room enough for the longest value: "-2147483648" takes 11 characters and the terminator.
    char text[16];
    wsprintfA(text, "%d", nValue);
    return ::WritePrivateProfileStringA(lpszSection, lpszEntry, text, m_pszProfileName);
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    if (m_pszRegistryKey != nullptr) {
        HKEY hSecKey = GetSectionKey(lpszSection);
        CString value;
        BOOL found = FALSE;
        if (hSecKey != nullptr) {
            DWORD dwType = 0;
            DWORD dwCount = 0;
            // The first query asks for type and size alone, so that the buffer can be made to fit
            // before the text is fetched. Variables in a REG_EXPAND_SZ value are not expanded.
            if (::RegQueryValueExA(hSecKey, lpszEntry, nullptr, &dwType, nullptr, &dwCount) == ERROR_SUCCESS
                && (dwType == REG_SZ || dwType == REG_EXPAND_SZ)) {
                // The registry does not guarantee a terminator on stored strings; the extra zero
                // byte supplies one. For a count of 5 the buffer has 6 bytes.
                std::vector<char> buffer(dwCount + 1, '\0');
                if (::RegQueryValueExA(hSecKey, lpszEntry, nullptr, &dwType, (LPBYTE)buffer.data(), &dwCount) == ERROR_SUCCESS) {
                    value = buffer.data();
                    found = TRUE;
                }
            }
            ::RegCloseKey(hSecKey);
        }
        return found ? value : CString(lpszDefault);
    }
    if (lpszDefault == nullptr)
        lpszDefault = "";
    // Ini values come back cut to 4095 characters, which also bounds the letter pairs
    // GetProfileBinary reads through here.
    char text[4096];
    ::GetPrivateProfileStringA(lpszSection, lpszEntry, lpszDefault, text, sizeof(text), m_pszProfileName);
    return CString(text);
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    if (m_pszRegistryKey != nullptr) {
        if (lpszEntry == nullptr) {
            // The whole section goes.
            HKEY hAppKey = GetAppRegistryKey();
            if (hAppKey == nullptr)
                return FALSE;
            // RegDeleteKey refuses a key that has subkeys, so this removes a section holding
            // values alone.
            LONG lResult = ::RegDeleteKeyA(hAppKey, lpszSection);
            ::RegCloseKey(hAppKey);
            return lResult == ERROR_SUCCESS;
        }
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == nullptr)
            return FALSE;
        LONG lResult;
        // A null value deletes the entry. Otherwise the terminator is stored as well: "abc" takes
        // 4 bytes.
        if (lpszValue == nullptr)
            lResult = ::RegDeleteValueA(hSecKey, lpszEntry);
        else
            lResult = ::RegSetValueExA(hSecKey, lpszEntry, 0, REG_SZ, (const BYTE*)lpszValue, (DWORD)(::strlen(lpszValue) + 1));
        ::RegCloseKey(hSecKey);
        return lResult == ERROR_SUCCESS;
    }
    return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

// On success the caller owns the buffer and releases it with delete[]. On failure the pointer is
// null and the size 0.
BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes)
{
    *ppData = nullptr;
    *pBytes = 0;
    if (m_pszRegistryKey != nullptr) {
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == nullptr)
            return FALSE;
        DWORD dwType = 0;
        DWORD dwCount = 0;
        LONG lResult = ::RegQueryValueExA(hSecKey, lpszEntry, nullptr, &dwType, nullptr, &dwCount);
        // An empty registry value still gets a buffer of one byte, so success gives a non-null
        // pointer with a size of 0.
        if (lResult == ERROR_SUCCESS && dwType == REG_BINARY) {
            *ppData = new BYTE[dwCount == 0 ? 1 : dwCount];
            lResult = ::RegQueryValueExA(hSecKey, lpszEntry, nullptr, &dwType, *ppData, &dwCount);
            *pBytes = dwCount;
        } else {
            // Sends a missing entry and one of another type through the common failure path below.
            lResult = ERROR_INVALID_DATA;
        }
        ::RegCloseKey(hSecKey);
        if (lResult != ERROR_SUCCESS) {
            delete[] *ppData;
            *ppData = nullptr;
            *pBytes = 0;
            return FALSE;
        }
        return TRUE;
    }
    // Ini files hold binary values as letters 'A'..'P' per half-byte.
    CString text = GetProfileString(lpszSection, lpszEntry, nullptr);
    int nLen = text.GetLength();
    // A byte takes two letters, so text of odd length cannot be valid. An empty entry counts as
    // absent here, unlike in the registry.
    if (nLen == 0 || (nLen % 2) != 0)
        return FALSE;
    *pBytes = (UINT)(nLen / 2);
    *ppData = new BYTE[*pBytes];
    // The low half-byte comes first: "KB" gives 10 for 'K' and 1 for 'B', hence (1 << 4) + 10 =
    // 0x1A.
    for (int i = 0; i < nLen; i += 2)
        (*ppData)[i / 2] = (BYTE)(((text[i + 1] - 'A') << 4) + (text[i] - 'A'));
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes)
{
    if (m_pszRegistryKey != nullptr) {
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == nullptr)
            return FALSE;
        LONG lResult = ::RegSetValueExA(hSecKey, lpszEntry, 0, REG_BINARY, pData, nBytes);
        ::RegCloseKey(hSecKey);
        return lResult == ERROR_SUCCESS;
    }
    CString text;
    for (UINT i = 0; i < nBytes; i++) {
        // The order must match the reading loop in GetProfileBinary, low half before high: 0x1A is
        // written as "KB".
        text += (char)((pData[i] & 0x0F) + 'A');
        text += (char)(((pData[i] >> 4) & 0x0F) + 'A');
    }
    return WriteProfileString(lpszSection, lpszEntry, text);
}

// ---------------------------------------------------------------------------
// Global helpers

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr)
        return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    // Before the application object exists, or after it has gone, the active window serves as the
    // owner.
    return g_frameworkSeams.messageBox(::GetActiveWindow(), lpszText, AfxGetAppName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    text.LoadString(nIDPrompt);
    // A help id of -1 stands for none given, and the prompt's own id takes its place.
    return AfxMessageBox(text, nType, nIDHelp == (UINT)-1 ? nIDPrompt : nIDHelp);
}

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow)
{
    g_hInstance = hInstance;
    // A resource module chosen earlier through AfxSetResourceHandle is kept.
    if (g_hResource == nullptr)
        g_hResource = hInstance;
    g_hStringResourceModule = g_hResource;

    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_INTERNET_CLASSES
                                                 | ICC_DATE_CLASSES | ICC_USEREX_CLASSES | ICC_COOL_CLASSES};
    ::InitCommonControlsEx(&icc);

    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr) {
        pApp->m_hInstance = hInstance;
        pApp->m_lpCmdLine = lpCmdLine;
        pApp->m_nCmdShow = nCmdShow;
        // Needed before InitInstance runs, so that AfxGetThread finds the application through the
        // thread's state.
        AfxMakeThreadObject(pApp);

        char path[MAX_PATH] = {};
        ::GetModuleFileNameA(hInstance, path, MAX_PATH);
        // For "C:\\Tools\\Demo.exe" the name is "Demo.exe" and exeName becomes "Demo"; where
        // nothing was set before, the ini file is then "Demo.INI" and the help file
        // "C:\\Tools\\Demo.HLP". A path without a backslash is taken whole.
        const char* name = ::strrchr(path, '\\');
        name = name != nullptr ? name + 1 : path;
        CString exeName(name);
        int dot = exeName.ReverseFind('.');
        if (dot >= 0)
            exeName = exeName.Left(dot);
        // This and the following names are filled in only while null, so a choice made earlier,
        // such as the constructor's application name, stays in force.
        if (pApp->m_pszExeName == nullptr)
            pApp->m_pszExeName = DuplicateText(exeName);
        if (pApp->m_pszAppName == nullptr) {
            CString title;
            // The title from the resources comes first; a missing or empty one gives way to the
            // program's file name.
            if (title.LoadString(AFX_IDS_APP_TITLE) && !title.IsEmpty())
                pApp->m_pszAppName = DuplicateText(title);
            else
                pApp->m_pszAppName = DuplicateText(exeName);
        }
        if (pApp->m_pszProfileName == nullptr) {
            // Without a registry key the profile is an ini file named after
            // the program (in the Windows folder, as the system keeps them).
            CString ini = exeName + ".INI";
            pApp->m_pszProfileName = DuplicateText(ini);
        }
        if (pApp->m_pszHelpFilePath == nullptr) {
            CString help(path);
            int dotPath = help.ReverseFind('.');
            if (dotPath >= 0)
                help = help.Left(dotPath);
            help += ".HLP";
            pApp->m_pszHelpFilePath = DuplicateText(help);
        }
    }
    return TRUE;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow))
        return -1;
    // Stays -1 when an exception ends the program, since no branch gets to assign its code.
    int nReturnCode = -1;
    try {
        if (!pApp->InitApplication()) {
            nReturnCode = pApp->ExitInstance();
        } else if (!pApp->InitInstance()) {
            // InitInstance may have made the main window before it gave up; the window goes before
            // ExitInstance runs.
            if (pApp->m_pMainWnd != nullptr)
                pApp->m_pMainWnd->DestroyWindow();
            nReturnCode = pApp->ExitInstance();
        } else {
            nReturnCode = pApp->Run();
        }
    } catch (CException* e) {
        char text[512] = {};
        // The message is copied out before Delete ends the exception object. The zeroed buffer
        // lets an empty message be recognised and replaced by the general text.
        e->GetErrorMessage(text, sizeof(text));
        e->Delete();
        g_frameworkSeams.messageBox(nullptr, text[0] != '\0' ? text : "An unexpected error ended the program.", AfxGetAppName(),
                                    MB_OK | MB_ICONSTOP);
    }
    // Reached on the normal paths and after a caught CException alike.
    AfxOleTerm();
    return nReturnCode;
}

namespace {

// Its one static instance balances WSAStartup when the program's static objects are destroyed,
// provided that the start succeeded.
struct SocketsTerm {
    bool started = false;
    ~SocketsTerm()
    {
        if (started)
            ::WSACleanup();
    }
};
SocketsTerm g_socketsTerm;

} // namespace

BOOL AfxSocketInit(WSADATA* lpwsaData)
{
    // A repeated call starts nothing more, so a single WSACleanup is enough. The caller's record
    // is zeroed then, so the version details come from the first call alone.
    if (g_socketsTerm.started) {
        if (lpwsaData != nullptr)
            ::memset(lpwsaData, 0, sizeof(WSADATA));
        return TRUE;
    }
    WSADATA data;
    if (::WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return FALSE;
    // WSAStartup can succeed with an older version than the one requested. That start still counts
    // and has to be balanced before reporting failure.
    if (LOBYTE(data.wVersion) != 2 || HIBYTE(data.wVersion) != 2) {
        ::WSACleanup();
        return FALSE;
    }
    if (lpwsaData != nullptr)
        *lpwsaData = data;
    g_socketsTerm.started = true;
    return TRUE;
}

// The program's entry point.  It lives here, beside CWinApp's constructor,
// so that every program with an application object links it.
extern "C" int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
