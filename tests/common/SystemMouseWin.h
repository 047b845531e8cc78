#pragma once
// The mouse as the system itself takes it in (SendInput), for the few tests
// that need what posted messages cannot give: the system moves the cursor,
// asks the window under it where the point lies (WM_NCHITTEST) and queues
// the press or release for that window, as it does for a person's mouse.
// While the system asks, the thread's key state does not hold the press
// yet (the thread takes it in with the message); the asynchronous state
// holds it at once.  Buttons are physical: with the buttons swapped the
// left one is the secondary button (PrimaryMouseButton, in
// framework/win/WindowHelpers.h, names the primary one).  A test that uses
// it runs on a desktop of its own (the input goes to the desktop of the
// thread that sends it).
//
// A button pressed through the object is let go when the object goes, so a
// loop of the system that waits for the release (its move loop, say)
// always ends; the test pumps the release that this queues.  A test that
// pumps before the object goes lets go of the buttons with ReleaseHeld.
#include <windows.h>

#include <cstdlib>

namespace trovtest {

// The system's input sent so far has been taken in by this thread: none of
// the kinds given (QS_MOUSEMOVE, QS_MOUSEBUTTON, QS_KEY) waits in its
// queue.  The system puts what SendInput sends in the queue at once, so a
// test waits for this before it looks at what the input did.
inline bool InputTakenIn(UINT nKinds = QS_MOUSEMOVE | QS_MOUSEBUTTON | QS_KEY)
{
    return HIWORD(::GetQueueStatus(nKinds)) == 0;
}

class CSystemMouse {
public:
    CSystemMouse() = default;
    ~CSystemMouse() { ReleaseHeld(); }
    CSystemMouse(const CSystemMouse&) = delete;
    CSystemMouse& operator=(const CSystemMouse&) = delete;

    // Moves the cursor to a screen point of the primary screen; TRUE when
    // the cursor is there.
    BOOL MoveTo(POINT screen)
    {
        const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.dx = ::MulDiv(screen.x, 65535, cx - 1);
        input.mi.dy = ::MulDiv(screen.y, 65535, cy - 1);
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        if (::SendInput(1, &input, sizeof input) != 1)
            return FALSE;
        POINT at = {};
        return ::GetCursorPos(&at) && at.x == screen.x && at.y == screen.y;
    }
    // A physical button (VK_LBUTTON or VK_RBUTTON) goes down or up where
    // the cursor is.
    BOOL Press(int nButton) { return Button(nButton, TRUE); }
    BOOL Release(int nButton) { return Button(nButton, FALSE); }
    // How many milliseconds a press of the button where the cursor is now
    // must wait to be a press of its own: the system makes a press the
    // second of a double click when it comes within the double-click time
    // of the last press of the same button, near the same point.  Timed
    // from when that press through the object was sent, which is no
    // earlier than the system stamped it; 0 when no wait is needed.
    DWORD WaitBeforeAPressOfItsOwn(int nButton) const
    {
        POINT at = {};
        ::GetCursorPos(&at);
        if (nButton != m_nLastPressed || !m_bPressedBefore ||
            std::abs(at.x - m_ptLastPress.x) > ::GetSystemMetrics(SM_CXDOUBLECLK) ||
            std::abs(at.y - m_ptLastPress.y) > ::GetSystemMetrics(SM_CYDOUBLECLK))
            return 0;
        const DWORD dwSince = ::GetTickCount() - m_dwLastPress;
        return dwSince <= ::GetDoubleClickTime() ? ::GetDoubleClickTime() - dwSince + 1 : 0;
    }
    // The wheel turned by the given amount (WHEEL_DELTA a notch; negative:
    // towards the user) where the cursor is.
    BOOL Wheel(int nDelta)
    {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = MOUSEEVENTF_WHEEL;
        input.mi.mouseData = DWORD(nDelta);
        return ::SendInput(1, &input, sizeof input) == 1;
    }
    // Lets go of every button pressed through the object and not let go.
    void ReleaseHeld()
    {
        if (m_bLeftDown)
            Release(VK_LBUTTON);
        if (m_bRightDown)
            Release(VK_RBUTTON);
    }

private:
    BOOL Button(int nButton, BOOL bDown)
    {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        const BOOL bLeft = nButton == VK_LBUTTON;
        input.mi.dwFlags = bLeft ? (bDown ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP)
                                 : (bDown ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP);
        if (::SendInput(1, &input, sizeof input) != 1)
            return FALSE;
        (bLeft ? m_bLeftDown : m_bRightDown) = bDown;
        if (bDown) {
            m_dwLastPress = ::GetTickCount();
            ::GetCursorPos(&m_ptLastPress);
            m_nLastPressed = nButton;
            m_bPressedBefore = true;
        }
        return TRUE;
    }

    BOOL m_bLeftDown = FALSE;
    BOOL m_bRightDown = FALSE;
    // The last press sent through the object: its button, point and time.
    bool m_bPressedBefore = false;
    int m_nLastPressed = 0;
    POINT m_ptLastPress = {};
    DWORD m_dwLastPress = 0;
};

} // namespace trovtest
