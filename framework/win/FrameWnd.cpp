/*
 * Runs the application's frame windows: creating them with their menu and accelerators, laying out
 * bars and pane, and managing MDI children through the system's MDI client window. Commands and
 * keys go inward first: an MDI frame asks its active child, a frame asks its active view, and then
 * the frame itself answers. The frame's menu follows the active child, whose activation and
 * destruction handlers switch it and tell the frame of the change. Print preview puts menu,
 * accelerators, bars and main pane aside in a state object, and the same method called with FALSE
 * brings them back. The saved summary of the dock layout is read and written here as well.
 */
#include "framework/win/FrameWnd.h"
#include "framework/win/WinApp.h"
#include "framework/win/DocTemplate.h"

#include "framework/win/CommandIds.h"
#include "framework/win/Menu.h"
#include "framework/win/PreviewView.h"

#include <vector>

IMPLEMENT_DYNAMIC(CDockState, CObject)

namespace {

// The summary's values below the application's registry key, read or
// written through one open key (a profile file without a registry key).
int ReadSummaryValue(CWinApp* pApp, HKEY hKey, const CString& section, LPCTSTR lpszEntry)
{
    // Without a registry key the value comes from the profile file, where a missing entry reads as
    // 0, just as it does below.
    if (hKey == nullptr)
        return int(pApp->GetProfileInt(section, lpszEntry, 0));
    DWORD dwValue = 0, dwType = 0, dwCount = sizeof(dwValue);
    // A value of another type or size counts as missing, so text stored under the same name is not
    // taken for a number.
    if (::RegQueryValueExA(hKey, lpszEntry, nullptr, &dwType, reinterpret_cast<LPBYTE>(&dwValue), &dwCount) !=
            ERROR_SUCCESS ||
        dwType != REG_DWORD || dwCount != sizeof(dwValue))
        return 0;
    return int(dwValue);
}

void WriteSummaryValue(CWinApp* pApp, HKEY hKey, const CString& section, LPCTSTR lpszEntry, int nValue)
{
    if (hKey == nullptr) {
        pApp->WriteProfileInt(section, lpszEntry, nValue);
        return;
    }
    const DWORD dwValue = DWORD(nValue);
    ::RegSetValueExA(hKey, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), sizeof(dwValue));
}

} // namespace

void CDockState::LoadState(LPCTSTR lpszProfileName)
{
    // Reset before anything can fail: each early return leaves an empty layout and not the values
    // of an earlier load.
    m_nBars = 0;
    m_sizeScreen = CSize(0, 0);
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || lpszProfileName == nullptr)
        return;
    // The profile name "Main" gives the section "Main-Summary".
    const CString section = CString(lpszProfileName) + "-Summary";
    // A null key has two meanings: no registry in use, where the helpers go to the profile file,
    // or a section that could not be opened. The next test ends the load in the second case, so
    // that the file is not read by mistake.
    HKEY hKey = pApp->m_pszRegistryKey != nullptr ? pApp->GetSectionKey(section) : nullptr;
    if (pApp->m_pszRegistryKey != nullptr && hKey == nullptr)
        return;
    // Bars beyond what a frame can hold are no layout of ours.
    const int nBars = ReadSummaryValue(pApp, hKey, section, "Bars");
    // 1024 is still accepted; 1025 or -1 gives 0 bars.
    m_nBars = nBars >= 0 && nBars <= 1024 ? nBars : 0;
    m_sizeScreen = CSize(ReadSummaryValue(pApp, hKey, section, "ScreenCX"),
                         ReadSummaryValue(pApp, hKey, section, "ScreenCY"));
    if (hKey != nullptr)
        ::RegCloseKey(hKey);
}

void CDockState::SaveState(LPCTSTR lpszProfileName) const
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || lpszProfileName == nullptr)
        return;
    const CString section = CString(lpszProfileName) + "-Summary";
    HKEY hKey = pApp->m_pszRegistryKey != nullptr ? pApp->GetSectionKey(section) : nullptr;
    if (pApp->m_pszRegistryKey != nullptr && hKey == nullptr)
        return;
    // The bar count comes from this object, but the screen size is asked of the system now;
    // m_sizeScreen still holds what LoadState read.
    WriteSummaryValue(pApp, hKey, section, "Bars", m_nBars);
    WriteSummaryValue(pApp, hKey, section, "ScreenCX", ::GetSystemMetrics(SM_CXSCREEN));
    WriteSummaryValue(pApp, hKey, section, "ScreenCY", ::GetSystemMetrics(SM_CYSCREEN));
    if (hKey != nullptr)
        ::RegCloseKey(hKey);
}
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

BOOL CMiniFrameWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                             const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // The bits stay in the style: the window system ignores the low word
    // of a frame's style, and frames derived from this one read them back.
    m_bSyncActive = (dwStyle & MFS_SYNCACTIVE) != 0;
    return CFrameWnd::CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, lpParam);
}

// Create looks at the left edge alone to recognize this rectangle, so the zeros on the right and
// at the bottom are not taken as a size.
const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle)
{
    if (lpszClassName == nullptr)
        lpszClassName = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorA(nullptr, IDC_ARROW),
                                            (HBRUSH)(COLOR_WINDOW + 1));
    HMENU hMenu = nullptr;
    // A menu that was asked for by name but cannot be loaded fails the call before any window
    // exists.
    if (lpszMenuName != nullptr) {
        hMenu = ::LoadMenuA(AfxGetResourceHandle(), lpszMenuName);
        if (hMenu == nullptr)
            return FALSE;
    }
    // A default placement is the system's choice of position and size.
    int x = rect.left, y = rect.top, cx = rect.right - rect.left, cy = rect.bottom - rect.top;
    // The left edge decides for all four values: with CW_USEDEFAULT there, the top and the size in
    // the rectangle are ignored.
    if (rect.left == CW_USEDEFAULT) {
        x = y = cx = cy = CW_USEDEFAULT;
    }
    // A window destroys its menu along with itself, so after success the menu is no longer this
    // method's to free. When creation fails it has to be released here.
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy, AfxSafeHwnd(pParentWnd), hMenu)) {
        if (hMenu != nullptr)
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, void* pContext)
{
    (void)pContext;
    // One resource id serves for the title string, icon, menu and accelerator table. It is stored
    // before the window is created, so handlers that run during creation can already read it.
    m_nIDResource = nIDResource;
    HINSTANCE hInstance = AfxGetResourceHandle();
    CString strTitle, strFull;
    // The title is the first field of the string resource: "Editor\nText" gives "Editor". Without
    // the string the frame starts with an empty title.
    if (strFull.LoadString(nIDResource))
        AfxExtractSubString(strTitle, strFull, 0, '\n');
    HICON hIcon = ::LoadIconA(hInstance, MAKEINTRESOURCEA(nIDResource));
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorA(nullptr, IDC_ARROW),
                                            (HBRUSH)(COLOR_WINDOW + 1), hIcon);
    // The menu is optional here, unlike in Create: the resource is looked for first, and a frame
    // without one is created with a null menu.
    HMENU hMenu = ::FindResourceA(hInstance, MAKEINTRESOURCEA(nIDResource), MAKEINTRESOURCEA(4)) != nullptr
                      ? ::LoadMenuA(hInstance, MAKEINTRESOURCEA(nIDResource))
                      : nullptr;
    if (!CreateEx(0, lpszClass, strTitle, dwDefaultStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  AfxSafeHwnd(pParentWnd), hMenu)) {
        if (hMenu != nullptr)
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    // The frame's own menu: an MDI frame shows it again once no document's
    // menu is shown, and the toolbar customization lists its commands.  A
    // menu bar made while the window was created has taken it already (and
    // off the window).
    if (m_hMenuDefault == nullptr)
        m_hMenuDefault = ::GetMenu(m_hWnd);
    // Without a table in the resources m_hAccelTable keeps the value it had.
    if (::FindResourceA(hInstance, MAKEINTRESOURCEA(nIDResource), MAKEINTRESOURCEA(9)) != nullptr)
        m_hAccelTable = ::LoadAcceleratorsA(hInstance, MAKEINTRESOURCEA(nIDResource));
    return TRUE;
}

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
    ON_WM_TIMECHANGE()
    ON_MESSAGE(WM_DISPLAYCHANGE, &CFrameWnd::OnDisplayChange)
    ON_WM_ENABLE()
END_MESSAGE_MAP()

void CFrameWnd::OnEnable(BOOL bEnable)
{
    // The default processing runs first, and the handle is tested after it because handlers called
    // meanwhile may have ended the window.
    Default();
    if (m_hWnd != nullptr && !(GetStyle() & WS_CHILD))
        NotifyFloatingWindows(bEnable ? FS_ENABLE : FS_DISABLE);
}

namespace {

BOOL CALLBACK CollectThreadWindow(HWND hWnd, LPARAM lParam)
{
    // TRUE keeps the enumeration going to the thread's last window.
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
    return TRUE;
}

} // namespace

void CFrameWnd::NotifyFloatingWindows(DWORD dwFlags)
{
    // Collected first: a window may come or go while it hears the news.
    std::vector<HWND> windows;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectThreadWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND hWnd : windows) {
        // The frame itself is left out, as are windows that were destroyed by an earlier receiver
        // of the message.
        if (hWnd == m_hWnd || !::IsWindow(hWnd))
            continue;
        // The whole chain of owners is climbed: if the frame owns a palette and the palette owns a
        // tool window, both are told. The break ends the climb at the frame, so a window hears the
        // message once per call.
        for (HWND hOwner = ::GetWindow(hWnd, GW_OWNER); hOwner != nullptr; hOwner = ::GetWindow(hOwner, GW_OWNER)) {
            if (hOwner == m_hWnd) {
                ::SendMessageA(hWnd, WM_FLOATSTATUS, dwFlags, 0);
                break;
            }
        }
    }
}

void CFrameWnd::OnTimeChange()
{
    Default();
    // The system sends this message to top-level windows only, so child windows depend on the
    // frame handing it on.
    ForwardToDescendantsIfTopLevel(WM_TIMECHANGE, 0, 0);
}

LRESULT CFrameWnd::OnDisplayChange(WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = Default();
    // As with the time change, the descendants get the message from the frame; they hear it after
    // the frame's default processing, whose result is returned.
    ForwardToDescendantsIfTopLevel(WM_DISPLAYCHANGE, wParam, lParam);
    return lResult;
}

BOOL CFrameWnd::NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder)
{
    switch (nBorderCmd) {
    case 0:  // the space available
        if (lpRectBorder != nullptr && m_hWnd != nullptr)
            GetClientRect(lpRectBorder);
        return TRUE;
    case 1:  // a request: granted when it fits
        return TRUE;
    case 2:  // the new borders
        // Only the stored borders change here. RepositionChildren reads them, so the windows move
        // at the next RecalcLayout. Null takes the borders away.
        if (lpRectBorder != nullptr)
            m_rectBorder = *lpRectBorder;
        else
            m_rectBorder.SetRectEmpty();
        return TRUE;
    default:
        return FALSE;
    }
}

void CFrameWnd::RecalcLayout(BOOL bNotify)
{
    // Moving the children can lead to another request for a layout; the flag turns such a nested
    // call into nothing instead of a recursion.
    if (m_bInRecalcLayout || m_hWnd == nullptr)
        return;
    m_bInRecalcLayout = TRUE;
    RepositionChildren();
    m_bInRecalcLayout = FALSE;
    // Called after the flag is cleared, so a handler of the notification can ask for a new layout.
    // FALSE skips the notification, not the layout.
    if (bNotify)
        OnRecalcLayoutNotify();
}

// The whole range of child ids takes part; the pane with AFX_IDW_PANE_FIRST gets what the bars
// leave, less the negotiated borders. A window that should fill the frame needs that id.
void CFrameWnd::RepositionChildren() { RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder); }

void CFrameWnd::OnSize(UINT nType, int, int)
{
    Default();
    // A minimized frame has no useful client area; the layout waits for the size message that
    // comes with restoring.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    // Emptied first, so that an id of 0 or one without a string gives an empty message and not the
    // caller's old text.
    rMessage.Empty();
    CString text;
    if (nID == 0 || !text.LoadString(nID))
        return;
    // The prompt is the part before the newline: "Opens a file\nOpen" gives "Opens a file".
    const int nEnd = text.Find('\n');
    rMessage = nEnd >= 0 ? text.Left(nEnd) : text;
}

// Looked up by id on each call and not kept, so a status bar may be created or destroyed at any
// time; null when there is none.
CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    const UINT nIDLast = m_nIDLastMessage;
    CWnd* pMessageBar = GetMessageBar();
    if (pMessageBar != nullptr) {
        CString strMessage;
        LPCTSTR lpsz = "";
        // A text in lParam wins over the string id in wParam. With both zero the bar is cleared.
        if (lParam != 0) {
            lpsz = reinterpret_cast<LPCTSTR>(lParam);
        } else if (wParam != 0) {
            GetMessageString((UINT)wParam, strMessage);
            lpsz = strMessage;
        }
        pMessageBar->SetWindowText(lpsz);
    }
    // The ids are recorded even without a message bar. The answer is the id that was set before,
    // which lets a sender put the former message back later.
    m_nIDLastMessage = (UINT)wParam;
    m_nIDTracking = (UINT)wParam;
    return (LRESULT)nIDLast;
}

CFrameWnd* CFrameWnd::GetParentFrame() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    // The search starts above this window, so a frame does not find itself. For a window that is
    // not a child, GetParent gives its owner, which lets a floating frame find the frame that owns
    // it.
    for (HWND hWnd = ::GetParent(m_hWnd); hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(pWnd);
    }
    return nullptr;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    // The view is remembered by handle and not by pointer, so GetActiveView can notice that its
    // window is gone. Null clears the active view and leaves the focus where it is.
    m_hWndActiveView = AfxSafeHwnd(pViewNew);
    if (bNotify && m_hWndActiveView != nullptr && ::IsWindow(m_hWndActiveView))
        ::SetFocus(m_hWndActiveView);
}

CView* CFrameWnd::GetActiveView() const
{
    // The handle is checked at each use: a view destroyed without a call to SetActiveView reads as
    // no active view.
    if (m_hWndActiveView == nullptr || !::IsWindow(m_hWndActiveView))
        return nullptr;
    CWnd* pWnd = CWnd::FromHandlePermanent(m_hWndActiveView);
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CView)) ? static_cast<CView*>(pWnd) : nullptr;
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* pView = GetActiveView();
    return pView != nullptr ? pView->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (m_hWnd == nullptr)
        return;
    // -1 leaves the choice to the frame: an iconic window is restored, any other is shown as it
    // is.
    if (nCmdShow == -1)
        nCmdShow = ::IsIconic(m_hWnd) ? SW_RESTORE : SW_SHOW;
    ::ShowWindow(m_hWnd, nCmdShow);
    ::BringWindowToTop(m_hWnd);
}

// ---------------------------------------------------------------------------
// MDI frame

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_COMMAND(ID_WINDOW_NEW, &CMDIFrameWnd::OnWindowNew)
    ON_COMMAND_EX(ID_WINDOW_ARRANGE, &CMDIFrameWnd::OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_CASCADE, &CMDIFrameWnd::OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, &CMDIFrameWnd::OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnMDIWindowCmd)
END_MESSAGE_MAP()

namespace {

// A message to the MDI client window, when there is one (0 without).
LRESULT SendToMDIClient(HWND hWndClient, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return hWndClient != nullptr ? ::SendMessageA(hWndClient, message, wParam, lParam) : 0;
}

} // namespace

void CMDIFrameWnd::MDINext() { SendToMDIClient(m_hWndMDIClient, WM_MDINEXT, 0, 0); }

// The last argument picks the direction, 0 for the next child and 1 for the previous; the zero
// before it means to start from the active child.
void CMDIFrameWnd::MDIPrev() { SendToMDIClient(m_hWndMDIClient, WM_MDINEXT, 0, 1); }

void CMDIFrameWnd::MDICascade() { SendToMDIClient(m_hWndMDIClient, WM_MDICASCADE); }

void CMDIFrameWnd::MDICascade(int nType) { SendToMDIClient(m_hWndMDIClient, WM_MDICASCADE, WPARAM(nType)); }

void CMDIFrameWnd::MDITile() { SendToMDIClient(m_hWndMDIClient, WM_MDITILE); }

void CMDIFrameWnd::MDITile(int nType) { SendToMDIClient(m_hWndMDIClient, WM_MDITILE, WPARAM(nType)); }

void CMDIFrameWnd::MDIIconArrange() { SendToMDIClient(m_hWndMDIClient, WM_MDIICONARRANGE); }

// Returns the menu the frame had before. The menu bar is not redrawn by this message; the caller
// has to call DrawMenuBar.
HMENU CMDIFrameWnd::MDISetMenu(HMENU hFrameMenu, HMENU hWindowMenu)
{
    return HMENU(SendToMDIClient(m_hWndMDIClient, WM_MDISETMENU, WPARAM(hFrameMenu), LPARAM(hWindowMenu)));
}

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID)
{
    switch (nID) {
    case ID_WINDOW_ARRANGE:
        MDIIconArrange();
        return TRUE;
    case ID_WINDOW_CASCADE:
        MDICascade();
        return TRUE;
    case ID_WINDOW_TILE_HORZ:
        MDITile(MDITILE_HORIZONTAL);
        return TRUE;
    case ID_WINDOW_TILE_VERT:
        MDITile(MDITILE_VERTICAL);
        return TRUE;
    default:
        // FALSE from an extended command handler means not handled, so the routing goes on.
        return FALSE;
    }
}

void CMDIFrameWnd::OnWindowNew()
{
    // The new window is for the active child's document. Without a child, a document or a template
    // there is nothing to copy, and the command ends quietly.
    CMDIChildWnd* pActiveChild = MDIGetActive();
    CDocument* pDocument = pActiveChild != nullptr ? pActiveChild->GetActiveDocument() : nullptr;
    CDocTemplate* pTemplate = pDocument != nullptr ? pDocument->GetDocTemplate() : nullptr;
    if (pTemplate == nullptr)
        return;
    CFrameWnd* pFrame = pTemplate->CreateNewFrame(pDocument, pActiveChild);
    // A template may make no frame at all, as the base does, or one whose window could not be
    // created; neither can be shown.
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return;
    pTemplate->InitialUpdateFrame(pFrame, pDocument);
}

void CMDIFrameWnd::OnSize(UINT nType, int, int)
{
    // Default is left out on purpose: the MDI default processing would stretch the client window
    // over the whole frame, bars included. RecalcLayout gives it the space that the bars leave.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

int CMDIFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The client window is made while the frame is being created, so children can be added as soon
    // as creation returns. -1 from either step makes the system give up the frame.
    if (Default() == -1)
        return -1;
    return CreateClient(lpCreateStruct, nullptr) ? 0 : -1;
}

void CMDIFrameWnd::OnDestroy()
{
    // The children go first, while the client and the frame are still there:
    // CMDIChildWnd::OnDestroy looks up its frame and asks it for the active child.
    DestroyMDIChildren();
    Default();
}

void CMDIFrameWnd::DestroyMDIChildren()
{
    if (m_hWndMDIClient == nullptr || !::IsWindow(m_hWndMDIClient))
        return;
    // Collected first, by handle: a child's end may end others.
    std::vector<HWND> children;
    for (HWND hChild = ::GetWindow(m_hWndMDIClient, GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        // Other windows that may stand in the client are left to be destroyed along with it.
        if ((::GetWindowLongPtrA(hChild, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0)
            children.push_back(hChild);
    }
    for (HWND hChild : children) {
        // Checked again just before use, because destroying an earlier child may have ended this
        // one or moved it out of the client.
        if (::IsWindow(hChild) && ::GetParent(hChild) == m_hWndMDIClient)
            ::DestroyWindow(hChild);
    }
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu)
{
    (void)lpCreateStruct;
    CLIENTCREATESTRUCT ccs = {};
    // OnCreate passes no window menu; OnUpdateFrameMenu hands the popup to the client later,
    // together with the menu bar.
    ccs.hWindowMenu = pWindowMenu != nullptr ? pWindowMenu->m_hMenu : nullptr;
    // The system numbers the children upward from here, 0xFF00 for the first and 0xFF01 for the
    // second. Commands of the application must stay off these ids, since DefFrameProc takes them
    // as a choice of child.
    ccs.idFirstChild = 0xFF00;
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    // MDIS_ALLCHILDSTYLES lets a child be created with just the styles it asks for. The size given
    // here is provisional until the first layout.
    m_hWndMDIClient = ::CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL |
                                            MDIS_ALLCHILDSTYLES,
                                        0, 0, rc.Width(), rc.Height(), m_hWnd, (HMENU)(UINT_PTR)0xE900,
                                        AfxGetInstanceHandle(), &ccs);
    return m_hWndMDIClient != nullptr;
}

HWND CMDIFrameWnd::MDIGetActiveHwnd(BOOL* pbMaximized) const
{
    BOOL bMaximized = FALSE;
    HWND hWnd = m_hWndMDIClient != nullptr
                    ? (HWND)::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0, (LPARAM)&bMaximized)
                    : nullptr;
    // The flag is written on each call, also without a client or an active child, where it becomes
    // FALSE; callers need not set it first.
    if (pbMaximized != nullptr)
        *pbMaximized = hWnd != nullptr && bMaximized;
    return hWnd;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CWnd* pWnd = CWnd::FromHandlePermanent(MDIGetActiveHwnd());
    if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        return static_cast<CFrameWnd*>(pWnd);
    // Without an active child that is a frame object the MDI frame stands in for it, so the result
    // is not null.
    return this;
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The MDI frame's default processing sizes the client window and
    // routes the window menu's child commands; its default close ends the
    // frame through its object, as any window's does (CWnd).
    if (message == WM_CLOSE)
        return CWnd::DefWindowProc(message, wParam, lParam);
    return ::DefFrameProcA(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    // Null also when the active window has no permanent object or one of another class; the
    // maximized flag is filled in all the same.
    return DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(MDIGetActiveHwnd(pbMaximized)));
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    if (pWndActivate != nullptr)
        SendToMDIClient(m_hWndMDIClient, WM_MDIACTIVATE, WPARAM(pWndActivate->GetSafeHwnd()));
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd)
{
    if (pWnd != nullptr)
        SendToMDIClient(m_hWndMDIClient, WM_MDIMAXIMIZE, WPARAM(pWnd->GetSafeHwnd()));
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd)
{
    if (pWnd != nullptr)
        SendToMDIClient(m_hWndMDIClient, WM_MDIRESTORE, WPARAM(pWnd->GetSafeHwnd()));
}

HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar)
{
    if (hMenuBar == nullptr || !::IsMenu(hMenuBar))
        return nullptr;
    const int nCount = ::GetMenuItemCount(hMenuBar);
    // The search runs from the right: in a bar of File, Edit, Window and Help it tries Help, then
    // Window, and stops at the first popup with a matching command.
    for (int i = nCount - 1; i >= 0; --i) {
        HMENU hPopup = ::GetSubMenu(hMenuBar, i);
        if (hPopup == nullptr)
            continue;
        const int nItems = ::GetMenuItemCount(hPopup);
        for (int j = 0; j < nItems; ++j) {
            // An item that opens a submenu reports the id -1, which lies outside the range, so
            // nested menus neither match nor are searched.
            const UINT uiCmd = ::GetMenuItemID(hPopup, j);
            if (uiCmd >= 0xE130 && uiCmd <= 0xE13F)
                return hPopup;
        }
    }
    return nullptr;
}

HMENU CMDIFrameWnd::GetActiveMenu() const
{
    CMDIChildWnd* pActive = MDIGetActive();
    // A child without a menu of its own leaves the frame's default menu in place.
    return pActive != nullptr && pActive->m_hMenuShared != nullptr ? pActive->m_hMenuShared : m_hMenuDefault;
}

void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    if (hMenuAlt == nullptr)
        hMenuAlt = GetActiveMenu();
    // The client swaps the menu bar and puts its list of open children into the popup that is
    // passed along. The bar is then redrawn separately, because the message does not do it.
    if (hMenuAlt != nullptr && m_hWndMDIClient != nullptr) {
        ::SendMessageA(m_hWndMDIClient, WM_MDISETMENU, (WPARAM)hMenuAlt, (LPARAM)GetWindowMenuPopup(hMenuAlt));
        ::DrawMenuBar(m_hWnd);
    }
}

// ---------------------------------------------------------------------------
// MDI child

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(CDockBar, CWnd)
IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_MESSAGE(WM_MDIACTIVATE, &CMDIChildWnd::OnMDIActivate)
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd)
{
    // An object that already has a window is refused, since it can be attached to one window at a
    // time.
    if (m_hWnd != nullptr)
        return FALSE;
    // Without a given parent the application's main window is used, provided it is an MDI frame;
    // otherwise creation fails below.
    if (pParentWnd == nullptr) {
        CWinApp* pApp = AfxGetApp();
        pParentWnd = pApp != nullptr ? DYNAMIC_DOWNCAST(CMDIFrameWnd, pApp->m_pMainWnd) : nullptr;
    }
    if (pParentWnd == nullptr || pParentWnd->m_hWndMDIClient == nullptr)
        return FALSE;
    if (lpszClassName == nullptr)
        lpszClassName = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
    MDICREATESTRUCTA mcs = {};
    mcs.szClass = lpszClassName;
    mcs.szTitle = lpszWindowName;
    mcs.hOwner = AfxGetInstanceHandle();
    // Both styles are held back and applied at the end, when this object is attached and its
    // handlers see the resulting messages.
    mcs.style = dwStyle & ~(WS_MAXIMIZE | WS_VISIBLE);
    if (rect.left == CW_USEDEFAULT) {
        mcs.x = mcs.y = mcs.cx = mcs.cy = CW_USEDEFAULT;
    } else {
        mcs.x = rect.left;
        mcs.y = rect.top;
        mcs.cx = rect.right - rect.left;
        mcs.cy = rect.bottom - rect.top;
    }
    // The child window is created by the MDI client; this object is
    // attached to it at its first message.
    CWindowCreateScope creation(this, mcs.szClass, (HINSTANCE)mcs.hOwner);
    HWND hWnd = (HWND)::SendMessageA(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, (LPARAM)&mcs);
    const BOOL bHooked = creation.End();
    if (hWnd == nullptr) {
        // If the object was never attached, no last window message can reach it, so its cleanup is
        // run from here. If it was, the failed window's destruction has run it already. Either way
        // the caller must not count on the object afterwards.
        if (!bHooked)
            PostNcDestroy();
        return FALSE;
    }
    // Covers a window that came into being without the creation hook attaching this object.
    if (m_hWnd != hWnd)
        SubclassWindow(hWnd);
    // Maximized before it is shown, so the child does not appear at its normal size first.
    if (dwStyle & WS_MAXIMIZE)
        pParentWnd->MDIMaximize(this);
    if (dwStyle & WS_VISIBLE) {
        ::ShowWindow(hWnd, SW_SHOW);
        pParentWnd->MDIActivate(this);
    }
    return TRUE;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    if (m_hWnd == nullptr)
        return;
    if (nCmdShow == -1) {
        CMDIFrameWnd* pFrame = GetMDIFrame();
        BOOL bMaximized = FALSE;
        const HWND hActive = pFrame != nullptr ? pFrame->MDIGetActiveHwnd(&bMaximized) : nullptr;
        // When another child is active and maximized, this one comes up maximized too, which keeps
        // the maximized look while switching. Otherwise an icon is restored, a visible child is
        // shown without activation, and a hidden one is shown normally.
        if (hActive != nullptr && hActive != m_hWnd && bMaximized)
            nCmdShow = SW_SHOWMAXIMIZED;
        else if (::IsIconic(m_hWnd))
            nCmdShow = SW_RESTORE;
        else
            nCmdShow = ::IsWindowVisible(m_hWnd) ? SW_SHOWNA : SW_SHOW;
    }
    ::ShowWindow(m_hWnd, nCmdShow);
    // The activation is asked of the MDI client, which deactivates the former child and sends both
    // the message that switches the menus.
    MDIActivate();
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    // The MDI client stands between child and frame, so the frame is two parents up. Null while
    // the child has no window.
    HWND hWndClient = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    HWND hWndFrame = hWndClient != nullptr ? ::GetParent(hWndClient) : nullptr;
    return DYNAMIC_DOWNCAST(CMDIFrameWnd, CWnd::FromHandlePermanent(hWndFrame));
}

void CMDIChildWnd::MDIDestroy()
{
    // The request goes through the client, which then keeps its active child and its window list
    // in step. The object may be gone when this returns.
    if (m_hWnd != nullptr)
        ::SendMessageA(::GetParent(m_hWnd), WM_MDIDESTROY, (WPARAM)m_hWnd, 0);
}

void CMDIChildWnd::MDIActivate()
{
    if (m_hWnd != nullptr)
        ::SendMessageA(::GetParent(m_hWnd), WM_MDIACTIVATE, (WPARAM)m_hWnd, 0);
}

void CMDIChildWnd::MDIMaximize()
{
    if (m_hWnd != nullptr)
        ::SendMessageA(::GetParent(m_hWnd), WM_MDIMAXIMIZE, (WPARAM)m_hWnd, 0);
}

void CMDIChildWnd::MDIRestore()
{
    if (m_hWnd != nullptr)
        ::SendMessageA(::GetParent(m_hWnd), WM_MDIRESTORE, (WPARAM)m_hWnd, 0);
}

void CMDIChildWnd::SetHandles(HMENU hMenu, HACCEL hAccel)
{
    // The handles are only stored; the menu appears at the child's next activation. Menus and
    // tables shared by a template belong to it and must outlive the child.
    m_hMenuShared = hMenu;
    m_hAccelTable = hAccel;
}

void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt)
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame == nullptr)
        return;
    // If the child has no menu either, null goes on to the frame, whose own method then chooses
    // the active menu.
    if (hMenuAlt == nullptr && bActivate)
        hMenuAlt = m_hMenuShared;
    // A child that loses to another one does nothing here, because the other's activation sets the
    // menu. Changing it in both places would make the bar switch twice.
    if (bActivate) {
        pFrame->OnUpdateFrameMenu(hMenuAlt);
    } else if (pActivateWnd == nullptr) {
        // The last child goes: the frame's own menu again.
        pFrame->OnUpdateFrameMenu(pFrame->m_hMenuDefault);
    }
}

LRESULT CMDIChildWnd::OnMDIActivate(WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = Default();
    const HWND hWndActivate = (HWND)lParam;
    (void)wParam;
    // Both children get this message, the one that loses and the one that gains; lParam names the
    // winner, which is how each tells its part.
    const BOOL bActivate = hWndActivate == m_hWnd;
    OnUpdateFrameMenu(bActivate, hWndActivate != nullptr ? CWnd::FromHandle(hWndActivate) : nullptr, nullptr);
    // The winner alone reports to the frame, so one switch between two children gives one report
    // from here.
    if (bActivate) {
        if (CMDIFrameWnd* pFrame = GetMDIFrame())
            pFrame->OnMDIChildChanged(this, FALSE);
    }
    return lResult;
}

void CMDIChildWnd::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    (void)lpwndpos;
    // The default processing has to run, since it is what turns a change of position into the size
    // and move messages.
    Default();
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->OnMDIChildChanged(this, FALSE);
}

void CMDIChildWnd::OnDestroy()
{
    // Found before the default processing, while the child surely still stands in its client; it
    // is needed afterwards.
    CMDIFrameWnd* pFrame = GetMDIFrame();
    Default();
    if (pFrame == nullptr)
        return;
    // A child destroyed directly (not through the client's WM_MDIDESTROY)
    // is not always deactivated first: the last one gives the frame its
    // own menu back here.
    const HWND hWndActive = pFrame->MDIGetActiveHwnd();
    // If another child is active, its menu is already shown and must stay.
    if (hWndActive == nullptr || hWndActive == m_hWnd)
        OnUpdateFrameMenu(FALSE, nullptr, nullptr);
    // TRUE marks a child that is going away; the other reports pass FALSE. It comes last, when the
    // menu is settled.
    pFrame->OnMDIChildChanged(this, TRUE);
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // MDI children need this procedure in place of the ordinary one: it handles maximizing within
    // the client and the keys that move between children.
    return ::DefMDIChildProcA(m_hWnd, message, wParam, lParam);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    // The active view has the first chance at a command, and its handler hides one of the frame
    // for the same id. The frame answers when the view does not.
    CView* pView = GetActiveView();
    if (pView != nullptr && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---------------------------------------------------------------------------
// Accelerators

namespace {

BOOL IsKeyMessage(const MSG* pMsg) { return pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST; }

} // namespace

BOOL CFrameWnd::TranslateAccelerators(MSG* pMsg)
{
    if (m_hWnd == nullptr || !IsKeyMessage(pMsg))
        return FALSE;
    HACCEL hAccel = GetDefaultAccelerator();
    // The resulting command is sent to this frame and takes the usual route, active view first.
    return hAccel != nullptr && ::TranslateAcceleratorA(m_hWnd, hAccel, pMsg);
}

BOOL CMDIChildWnd::TranslateAccelerators(MSG* pMsg)
{
    if (m_hWnd == nullptr || !IsKeyMessage(pMsg))
        return FALSE;
    HACCEL hAccel = GetDefaultAccelerator();
    CMDIFrameWnd* pFrame = GetMDIFrame();
    // The table is the child's, but the command goes to the MDI frame, which owns the menu bar and
    // offers the command back to the active child in OnCmdMsg.
    return hAccel != nullptr && pFrame != nullptr && ::TranslateAcceleratorA(pFrame->m_hWnd, hAccel, pMsg);
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    // The window's own handling of the message comes before the accelerators, so a key it uses up
    // does not also start a command.
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    return TranslateAccelerators(pMsg);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (TranslateHelpKey(pMsg) || CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if (m_hWnd == nullptr || !IsKeyMessage(pMsg))
        return FALSE;
    // The active child's table comes before the frame's, so a key defined in both runs the child's
    // command.
    CMDIChildWnd* pChild = MDIGetActive();
    if (pChild != nullptr && pChild->TranslateAccelerators(pMsg))
        return TRUE;
    if (m_hAccelTable != nullptr && ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    // Last come the system's MDI keys, such as Ctrl+F6 for the next child. They are left alone
    // while the frame itself has an active view.
    return (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && GetActiveView() == nullptr &&
           m_hWndMDIClient != nullptr && ::TranslateMDISysAccel(m_hWndMDIClient, pMsg);
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    // The child passes the command to its view before trying itself, so the full order is view,
    // child, then this frame.
    CMDIChildWnd* pChild = MDIGetActive();
    if (pChild != nullptr && pChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    // A second call in the same direction is ignored; saving twice would overwrite the state with
    // the stripped frame.
    if (pState == nullptr || m_hWnd == nullptr || bPreview == pState->bPutAside)
        return;
    pState->bPutAside = bPreview;
    if (bPreview) {
        // Taken before anything is hidden, since hiding a window can move the focus.
        pState->hWndFocus = ::GetFocus();
        // A menu taken off its window is no longer destroyed with it; from here the state holds
        // the only handle kept by this method.
        pState->hMenu = ::GetMenu(m_hWnd);
        if (pState->hMenu != nullptr)
            ::SetMenu(m_hWnd, nullptr);
        // Without its table the frame's own shortcuts do not start commands during the preview.
        pState->hAccelTable = m_hAccelTable;
        m_hAccelTable = nullptr;
        pState->dwStates = 0;
        for (HWND hWnd = ::GetTopWindow(m_hWnd); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
            const UINT nID = (UINT)::GetDlgCtrlID(hWnd);
            if (nID >= AFX_IDW_CONTROLBAR_FIRST && nID < AFX_IDW_CONTROLBAR_FIRST + 32 && ::IsWindowVisible(hWnd)) {
                // One bit for each bar that was visible: the bar with AFX_IDW_CONTROLBAR_FIRST + 3
                // sets bit 3, value 8. A bar already hidden leaves no bit and stays hidden on
                // return.
                pState->dwStates |= 1UL << (nID - AFX_IDW_CONTROLBAR_FIRST);
                ::ShowWindow(hWnd, SW_HIDE);
            }
        }
        // The hidden pane gives up its id, so that another window can take it and be laid out as
        // the main pane.
        if (HWND hPane = ::GetDlgItem(m_hWnd, (int)pState->nIDMainPane)) {
            ::ShowWindow(hPane, SW_HIDE);
            ::SetWindowLongPtrA(hPane, GWLP_ID, AFX_IDW_PANE_SAVE);
        }
        return;
    }
    // The id goes back before the layout below, which finds the main pane by it. The window that
    // used the id meanwhile should be gone or renumbered by then.
    if (HWND hPane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_SAVE)) {
        ::SetWindowLongPtrA(hPane, GWLP_ID, (LONG_PTR)pState->nIDMainPane);
        ::ShowWindow(hPane, SW_SHOWNA);
    }
    for (UINT bit = 0; bit < 32; ++bit) {
        if (pState->dwStates & (1UL << bit)) {
            // A bar destroyed during the preview is no longer found and is passed over.
            if (HWND hBar = ::GetDlgItem(m_hWnd, (int)(AFX_IDW_CONTROLBAR_FIRST + bit)))
                ::ShowWindow(hBar, SW_SHOWNA);
        }
    }
    pState->dwStates = 0;
    // A menu given to the frame meanwhile stays; the one put aside goes
    // back otherwise.
    if (pState->hMenu != nullptr && ::GetMenu(m_hWnd) == nullptr)
        ::SetMenu(m_hWnd, pState->hMenu);
    pState->hMenu = nullptr;
    // As with the menu, a table set during the preview is kept and the saved one is dropped.
    if (m_hAccelTable == nullptr)
        m_hAccelTable = pState->hAccelTable;
    pState->hAccelTable = nullptr;
    // One layout after the pane and all the bars are back, and before the focus returns to a
    // visible window.
    RecalcLayout();
    // The saved window may have been destroyed or moved out of the frame meanwhile; then the focus
    // stays where it is.
    if (pState->hWndFocus != nullptr && ::IsWindow(pState->hWndFocus) && ::IsChild(m_hWnd, pState->hWndFocus))
        ::SetFocus(pState->hWndFocus);
    pState->hWndFocus = nullptr;
}
