#pragma once
// What a person's keyboard and mouse put into a thread's queue, posted so
// that the window's message loop (pre-translation and dialog-message
// processing included) takes it the way it takes real input.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace trovtest {

// The characters a typist produces, as the translated WM_CHAR messages the
// loop hands the window with the keyboard focus.
inline void PostTyping(HWND target, const char* text)
{
    for (const char* p = text; *p != 0; ++p)
        ::PostMessageA(target, WM_CHAR, (WPARAM)(BYTE)*p, 1);
}

// An address typed into an IP address control as a person types it: each
// number followed by the "." that moves on to the next field (the control
// has the focus in its first field).
inline void PostAddressTyping(HWND addressControl, const std::string& address)
{
    std::vector<HWND> fields;
    for (HWND child = ::GetWindow(addressControl, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        fields.push_back(child);
    std::sort(fields.begin(), fields.end(), [](HWND a, HWND b) {
        RECT ra, rb;
        ::GetWindowRect(a, &ra);
        ::GetWindowRect(b, &rb);
        return ra.left < rb.left;
    });
    size_t start = 0;
    for (HWND field : fields) {
        if (start > address.size())
            break;
        size_t dot = address.find('.', start);
        std::string part = address.substr(start, dot == std::string::npos ? std::string::npos : dot + 1 - start);
        PostTyping(field, part.c_str());
        start = dot == std::string::npos ? address.size() + 1 : dot + 1;
    }
}

// A key that types no character (an arrow, Home, End) pressed and let go.
inline void PostKeyPress(HWND target, UINT key)
{
    ::PostMessageA(target, WM_KEYDOWN, key, 1);
    ::PostMessageA(target, WM_KEYUP, key, (LPARAM)0xC0000001);
}

// A key pressed and let go where the keyboard goes: the focus window.
inline void PostKeyToFocus(UINT key)
{
    const HWND hFocus = ::GetFocus();
    if (hFocus != nullptr)
        PostKeyPress(hFocus, key);
}

// A key pressed with Alt held (Alt+F4, say), as the system posts it to the
// active window: WM_SYSKEYDOWN with the context bit, which the window's
// default procedure turns into its system command.
inline void PostAltKeyPress(HWND target, UINT key)
{
    const LPARAM altDown = LPARAM(1) | (LPARAM(KF_ALTDOWN) << 16);
    ::PostMessageA(target, WM_SYSKEYDOWN, VK_MENU, altDown);
    ::PostMessageA(target, WM_SYSKEYDOWN, key, altDown | (LPARAM(::MapVirtualKeyA(key, 0)) << 16));
}

// A key going down and, separately, coming up again, as the keyboard puts
// them in the queue (with the key's scan code): the loop's translation
// makes the character of a key going down, as it does for a typist's.
inline void PostKeyDown(HWND target, UINT key)
{
    const LPARAM scan = LPARAM(::MapVirtualKeyA(key, 0)) << 16;
    ::PostMessageA(target, WM_KEYDOWN, key, scan | 1);
}
inline void PostKeyUp(HWND target, UINT key)
{
    const LPARAM scan = LPARAM(::MapVirtualKeyA(key, 0)) << 16;
    ::PostMessageA(target, WM_KEYUP, key, scan | LPARAM(0xC0000001u));
}

// A left click at a point of the window's client area.
inline void PostClickAt(HWND target, POINT client)
{
    LPARAM point = MAKELPARAM(client.x, client.y);
    ::PostMessageA(target, WM_LBUTTONDOWN, MK_LBUTTON, point);
    ::PostMessageA(target, WM_LBUTTONUP, 0, point);
}

// A left click at a client point as the mouse comes to it from the left,
// posted to the window itself; the real cursor stays where it is (a test
// that answers the cursor's position through its seam sets it there).  A
// menu takes no notice of the first move it sees, so two moves come first.
inline void PostClickComingFromTheLeft(HWND target, POINT client)
{
    const LPARAM point = MAKELPARAM(client.x, client.y);
    ::PostMessageA(target, WM_MOUSEMOVE, 0, MAKELPARAM(client.x - 2, client.y));
    ::PostMessageA(target, WM_MOUSEMOVE, 0, point);
    ::PostMessageA(target, WM_LBUTTONDOWN, MK_LBUTTON, point);
    ::PostMessageA(target, WM_LBUTTONUP, 0, point);
}

// The mouse brought to a client point of a window, for a test that answers
// the cursor's position through its seam: `cursor` takes the point on the
// screen.  Then a left click there after two moves (a menu takes no notice
// of the first), or a right click after one (the system asks for the
// context menu from the release).
inline void PostClickWithCursorAt(HWND target, POINT client, POINT& cursor)
{
    cursor = client;
    ::ClientToScreen(target, &cursor);
    ::PostMessageA(target, WM_MOUSEMOVE, 0, MAKELPARAM(client.x - 1, client.y));
    ::PostMessageA(target, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    PostClickAt(target, client);
}
inline void PostRightClickWithCursorAt(HWND target, POINT client, POINT& cursor)
{
    cursor = client;
    ::ClientToScreen(target, &cursor);
    const LPARAM point = MAKELPARAM(client.x, client.y);
    ::PostMessageA(target, WM_MOUSEMOVE, 0, point);
    ::PostMessageA(target, WM_RBUTTONDOWN, MK_RBUTTON, point);
    ::PostMessageA(target, WM_RBUTTONUP, 0, point);
}

// A left click in the middle of the window.
inline void PostClick(HWND target)
{
    RECT client = {};
    ::GetClientRect(target, &client);
    PostClickAt(target, POINT{(client.right - client.left) / 2, (client.bottom - client.top) / 2});
}

// The mouse as the system delivers it: the cursor moved to a client point
// of a window, and a move, press or release there, which goes to the
// window holding the capture, else to the window under the point (the
// system looks past a disabled window).  A press or release comes after a
// move to the point, with the left button's state in the move.
inline void PostMouse(UINT message, WPARAM keys, HWND hWnd, POINT client)
{
    POINT screen = client;
    ::ClientToScreen(hWnd, &screen);
    ::SetCursorPos(screen.x, screen.y);
    HWND hTarget = ::GetCapture() != nullptr ? ::GetCapture() : ::WindowFromPoint(screen);
    if (hTarget == nullptr)
        return;
    POINT at = screen;
    ::ScreenToClient(hTarget, &at);
    ::PostMessageA(hTarget, WM_MOUSEMOVE, keys & MK_LBUTTON, MAKELPARAM(at.x, at.y));
    if (message != WM_MOUSEMOVE)
        ::PostMessageA(hTarget, message, keys, MAKELPARAM(at.x, at.y));
}
// A window's border dragged with the mouse: the press on the border (its
// hit-test code, HTRIGHT say) at a screen point, moves by the given
// steps, and the release.  The system's sizing loop takes them from the
// queue, each at the cursor's position when it was posted, and tells the
// window of each proposed size (WM_SIZING) before it sizes it.
inline void PostBorderDrag(HWND hWnd, UINT nHitTest, POINT screen, SIZE step, int nSteps)
{
    ::SetCursorPos(screen.x, screen.y);
    ::PostMessageA(hWnd, WM_NCLBUTTONDOWN, nHitTest, MAKELPARAM(screen.x, screen.y));
    for (int i = 1; i <= nSteps; ++i) {
        POINT at = {screen.x + step.cx * i, screen.y + step.cy * i};
        ::SetCursorPos(at.x, at.y);
        POINT client = at;
        ::ScreenToClient(hWnd, &client);
        ::PostMessageA(hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    }
    POINT end = {screen.x + step.cx * nSteps, screen.y + step.cy * nSteps};
    ::ScreenToClient(hWnd, &end);
    ::PostMessageA(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
}
inline void PostMouseMove(HWND hWnd, POINT client) { PostMouse(WM_MOUSEMOVE, 0, hWnd, client); }
inline void PostPress(HWND hWnd, POINT client) { PostMouse(WM_LBUTTONDOWN, MK_LBUTTON, hWnd, client); }
inline void PostRelease(HWND hWnd, POINT client) { PostMouse(WM_LBUTTONUP, 0, hWnd, client); }
inline void PostPressAndRelease(HWND hWnd, POINT client)
{
    PostPress(hWnd, client);
    PostRelease(hWnd, client);
}

// A press on what can show a tip, as two steps of a loop test: the mouse
// comes onto the place in a step of its own, and the press follows in the
// next, as a user's hand does it.  The press goes to the window under the
// point as it is posted, and a tip shown where the mouse rested before (a
// loaded machine runs the steps slower than a tip's delay) may lie over
// the place: it goes as the mouse comes over it, and the press reaches
// what it was meant for.  `where` finds the window and its client point
// in each step (the windows may change as the mouse comes); `press` posts
// the press there (PostPress, PostPressAndRelease, a right click, ...).
// When the press step finds no place it presses nothing: the step that
// checks what the press did says so.
struct MouseOntoThenPressSteps {
    std::function<void()> onto;
    std::function<void()> press;
};
inline MouseOntoThenPressSteps MouseOntoThenPress(std::function<bool(HWND& hWnd, POINT& client)> where,
                                                  std::function<void(HWND hWnd, POINT client)> press)
{
    return {[where] {
                HWND hWnd = nullptr;
                POINT client = {};
                if (where(hWnd, client))
                    PostMouseMove(hWnd, client);
            },
            [where, press] {
                HWND hWnd = nullptr;
                POINT client = {};
                if (where(hWnd, client))
                    press(hWnd, client);
            }};
}

// A key held down for the scope, as the thread's key state shows it to
// the code that asks (GetKeyState, the system's own controls among them):
// Ctrl held while a page key is posted, say.
class HeldKey {
public:
    explicit HeldKey(BYTE key) : m_key(key)
    {
        BYTE state[256] = {};
        ::GetKeyboardState(state);
        m_before = state[key];
        state[key] = 0x80;
        ::SetKeyboardState(state);
    }
    ~HeldKey()
    {
        BYTE state[256] = {};
        ::GetKeyboardState(state);
        state[m_key] = m_before;
        ::SetKeyboardState(state);
    }
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;

private:
    BYTE m_key;
    BYTE m_before = 0;
};

} // namespace trovtest
