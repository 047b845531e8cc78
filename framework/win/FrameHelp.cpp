// Context help of frames: the help-mode loop in which the user picks the
// place to get help on, and the key that enters it.
#include "framework/win/CommandIds.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WinApp.h"
#include "framework/win/WindowHelpers.h"

namespace {

// The prompt of the message that help could not be started.
const UINT kHelpFailedPrompt = 61703;

// The screen point of a mouse message: client messages carry the
// message's window's client coordinates, non-client ones screen ones.
CPoint ScreenPointOf(const MSG& msg)
{
    CPoint pt(short(LOWORD(msg.lParam)), short(HIWORD(msg.lParam)));
    const bool bNonClient = msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK;
    if (!bNonClient && msg.hwnd != nullptr && ::IsWindow(msg.hwnd))
        ::ClientToScreen(msg.hwnd, &pt);
    return pt;
}

void ShowHelpCursor() { ::SetCursor(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32651) /* IDC_HELP */)); }

} // namespace

void CWnd::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || pApp->m_pszHelpFilePath == nullptr)
        return;
    // Help belongs to the top-level window, whose closing closes it.
    HWND hWndTop = m_hWnd != nullptr ? ::GetAncestor(m_hWnd, GA_ROOT) : nullptr;
    if (hWndTop == nullptr)
        hWndTop = m_hWnd;
    if (!g_frameworkSeams.winHelp(hWndTop, pApp->m_pszHelpFilePath, nCmd, dwData)) {
        CString text;
        if (!text.LoadString(kHelpFailedPrompt))
            text = "Unable to start Help.";
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION, kHelpFailedPrompt);
    }
}

BOOL CFrameWnd::CanEnterHelpMode() { return m_hWnd != nullptr && !m_bHelpMode; }

DWORD_PTR CFrameWnd::HelpIdFromPoint(CPoint ptScreen)
{
    HWND hWnd = ::WindowFromPoint(ptScreen);
    if (hWnd == nullptr || ::GetWindowThreadProcessId(hWnd, nullptr) != ::GetCurrentThreadId())
        return 0;
    const LRESULT nHit = ::SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
    if (nHit != HTCLIENT && nHit > HTNOWHERE)
        return HID_BASE_NCAREAS + DWORD_PTR(nHit);
    // The window under the point, then its parents up to the top-level
    // window, until one knows the point.
    for (; hWnd != nullptr; hWnd = (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) ? ::GetParent(hWnd) : nullptr) {
        CPoint pt = ptScreen;
        ::ScreenToClient(hWnd, &pt);
        const LRESULT nId = ::SendMessageA(hWnd, WM_HELPHITTEST, 0, MAKELPARAM(pt.x, pt.y));
        if (nId != 0)
            return DWORD_PTR(nId);
    }
    // Nobody answered: the frame's default help.
    return DWORD_PTR(-2);
}

BOOL CFrameWnd::ProcessHelpMessage(const MSG& msg, DWORD_PTR& dwContext)
{
    // Asks the place of a click or of F1; TRUE when the mode goes on.
    auto pick = [&](CPoint ptScreen) {
        const DWORD_PTR dwId = HelpIdFromPoint(ptScreen);
        if (dwId == DWORD_PTR(-1))
            return TRUE;   // no help there: the user picks again
        dwContext = dwId;
        return FALSE;
    };
    switch (msg.message) {
    case WM_EXITHELPMODE:
        if (msg.hwnd == m_hWnd)
            return FALSE;
        break;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
        return pick(ScreenPointOf(msg));
    case WM_RBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_SYSKEYDOWN:
    case WM_SYSCOMMAND:
        return FALSE;
    case WM_KEYDOWN:
        if (msg.wParam == VK_ESCAPE)
            return FALSE;
        if (msg.wParam == VK_F1) {
            POINT pt = {0, 0};
            if (!g_frameworkSeams.cursorPos(&pt))
                return FALSE;
            return pick(CPoint(pt));
        }
        return TRUE;   // other keys do nothing in the mode
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
        return TRUE;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_SETCURSOR:
        ShowHelpCursor();
        return TRUE;
    default:
        if ((msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
            (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK))
            return TRUE;   // the other buttons, releases and the wheel are eaten
        break;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
    return TRUE;
}

void CFrameWnd::OnContextHelp()
{
    if (m_bHelpMode || !CanEnterHelpMode())
        return;
    MSG msg;
    // An exit asked for before the mode began ends it at once.  A pending
    // WM_QUIT passes any filter: it goes back for the loop outside and no
    // mode begins.
    if (::PeekMessageA(&msg, m_hWnd, WM_EXITHELPMODE, WM_EXITHELPMODE, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            ::PostQuitMessage(int(msg.wParam));
        return;
    }
    const HWND hWnd = m_hWnd;
    m_bHelpMode = TRUE;
    // Menus, drags and pressed buttons of the frame's windows let go first.
    SendMessageToDescendants(WM_CANCELMODE, 0, 0, TRUE, TRUE);
    ::SetCapture(hWnd);
    const HCURSOR hCursorBefore = ::GetCursor();
    ShowHelpCursor();

    DWORD_PTR dwContext = 0;
    for (;;) {
        // The frame may go while the loop dispatches: nothing of the
        // object is touched then.
        if (!::IsWindow(hWnd) || !m_bHelpMode || ::GetCapture() != hWnd)
            break;
        if (!::GetMessageA(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(int(msg.wParam));
            break;
        }
        if (!ProcessHelpMessage(msg, dwContext))
            break;
    }
    if (!::IsWindow(hWnd))
        return;
    m_bHelpMode = FALSE;
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    ::SetCursor(hCursorBefore);
    if (dwContext == DWORD_PTR(-2))
        SendMessage(WM_COMMAND, ID_DEFAULT_HELP);
    else if (dwContext != 0)
        WinHelp(dwContext, HELP_CONTEXT);
}

BOOL CFrameWnd::TranslateHelpKey(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F1 && !m_bHelpMode && IsKeyDown(VK_SHIFT) &&
        !IsKeyDown(VK_CONTROL) && !IsKeyDown(VK_MENU)) {
        int nHandler = 0;
        if (OnCmdMsg(ID_CONTEXT_HELP, CN_COMMAND, nullptr, &nHandler)) {
            SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (TranslateHelpKey(pMsg) || CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    return TranslateAccelerators(pMsg);
}
