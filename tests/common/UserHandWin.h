#pragma once
// The user's hand in the steps of a loop test (tests/common/ScriptedLoopWin.h):
// the input a person's action produces, posted into the thread's queue
// (tests/common/PostedInputWin.h), or, while a CSystemInputScope lives, the
// system's own input (SendInput: tests/common/SystemMouseWin.h and
// SystemKeyboardWin.h), on the run's own desktop: the system then finds the
// window under the cursor itself (its hit test, the capture), holds the
// buttons and keys, sends the keys where the focus is, times double
// clicks, and the program reads the real cursor.  Either way what a step
// gives is left in the queue for the loop that runs the test (the
// program's own, a modal loop of the system's, a drag loop) to take in
// after the step; only the mouse's way onto a place is taken in at once.
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/SystemKeyboardWin.h"
#include "tests/common/SystemMouseWin.h"

#include <windows.h>

namespace trovtest {

// The system's input for the steps that run while it lives (one scope at a
// time); every button and key pressed through it is let go as it goes.
class CSystemInputScope {
public:
    CSystemInputScope() : m_pOuter(Current()) { Current() = this; }
    ~CSystemInputScope() { Current() = m_pOuter; }
    CSystemInputScope(const CSystemInputScope&) = delete;
    CSystemInputScope& operator=(const CSystemInputScope&) = delete;

    CSystemMouse& Mouse() { return m_mouse; }
    CSystemKeyboard& Keyboard() { return m_keyboard; }

    // A button pressed where the cursor is, as a click of its own: the
    // user pauses out the system's double-click time after a press of the
    // same button near the same place first.  A double click meant as one
    // presses through Mouse().
    BOOL Press(int nButton)
    {
        if (const DWORD dwWait = m_mouse.WaitBeforeAPressOfItsOwn(nButton))
            ::Sleep(dwWait);
        return m_mouse.Press(nButton);
    }

    // The scope the steps run in now; null: posted input.
    static CSystemInputScope*& Current()
    {
        static CSystemInputScope* pCurrent = nullptr;
        return pCurrent;
    }

private:
    CSystemInputScope* m_pOuter;
    CSystemMouse m_mouse;
    CSystemKeyboard m_keyboard;
};

inline bool SystemInputOn() { return CSystemInputScope::Current() != nullptr; }

inline CPoint ScreenPointOf(HWND hWnd, POINT client)
{
    ::ClientToScreen(hWnd, &client);
    return client;
}

// The mouse comes onto a client point of a window: with the system's
// input, from two pixels to its left, the first move taken in before the
// second (a menu takes no notice of the first move it sees).
inline void HandMoveTo(HWND hWnd, POINT client)
{
    CSystemInputScope* pSystem = CSystemInputScope::Current();
    if (pSystem == nullptr) {
        PostMouseMove(hWnd, client);
        return;
    }
    const CPoint at = ScreenPointOf(hWnd, client);
    pSystem->Mouse().MoveTo(CPoint(at.x - 2, at.y));
    PumpUntil([] { return InputTakenIn(QS_MOUSEMOVE); });
    pSystem->Mouse().MoveTo(at);
}

// The left button goes down, or up, at a client point of a window (the
// system's mouse goes there first).
inline void HandPress(HWND hWnd, POINT client)
{
    CSystemInputScope* pSystem = CSystemInputScope::Current();
    if (pSystem == nullptr) {
        PostPress(hWnd, client);
        return;
    }
    pSystem->Mouse().MoveTo(ScreenPointOf(hWnd, client));
    pSystem->Press(VK_LBUTTON);
}
inline void HandRelease(HWND hWnd, POINT client)
{
    CSystemInputScope* pSystem = CSystemInputScope::Current();
    if (pSystem == nullptr) {
        PostRelease(hWnd, client);
        return;
    }
    pSystem->Mouse().MoveTo(ScreenPointOf(hWnd, client));
    pSystem->Mouse().Release(VK_LBUTTON);
}
inline void HandClickAt(HWND hWnd, POINT client)
{
    HandPress(hWnd, client);
    HandRelease(hWnd, client);
}
// A left click in the middle of the window.
inline void HandClick(HWND hWnd)
{
    RECT rect = {};
    ::GetClientRect(hWnd, &rect);
    HandClickAt(hWnd, POINT{(rect.right - rect.left) / 2, (rect.bottom - rect.top) / 2});
}
// A right click at a client point of a window.
inline void HandRightClick(HWND hWnd, POINT client)
{
    CSystemInputScope* pSystem = CSystemInputScope::Current();
    if (pSystem == nullptr) {
        PostMouse(WM_RBUTTONDOWN, MK_RBUTTON, hWnd, client);
        PostMouse(WM_RBUTTONUP, 0, hWnd, client);
        return;
    }
    pSystem->Mouse().MoveTo(ScreenPointOf(hWnd, client));
    pSystem->Press(VK_RBUTTON);
    pSystem->Mouse().Release(VK_RBUTTON);
}

// A key goes down, or up: posted to the window given, or typed where the
// keys go (the window with the focus).
inline void HandKeyDown(HWND hWnd, UINT nKey)
{
    if (CSystemInputScope* pSystem = CSystemInputScope::Current())
        pSystem->Keyboard().Press(nKey);
    else
        PostKeyDown(hWnd, nKey);
}
inline void HandKeyUp(HWND hWnd, UINT nKey)
{
    if (CSystemInputScope* pSystem = CSystemInputScope::Current())
        pSystem->Keyboard().Release(nKey);
    else
        PostKeyUp(hWnd, nKey);
}
// A key that types no character pressed and let go.
inline void HandKeyPress(HWND hWnd, UINT nKey)
{
    if (CSystemInputScope* pSystem = CSystemInputScope::Current())
        pSystem->Keyboard().Tap(nKey);
    else
        PostKeyPress(hWnd, nKey);
}
// Characters typed: posted as the characters the loop's translation
// makes, or typed key by key (Shift held for a capital).
inline void HandTyping(HWND hWnd, const char* text)
{
    CSystemInputScope* pSystem = CSystemInputScope::Current();
    if (pSystem == nullptr) {
        PostTyping(hWnd, text);
        return;
    }
    for (const char* p = text; *p != '\0'; ++p) {
        const SHORT scan = ::VkKeyScanA(*p);
        if (scan == -1)
            continue;
        const bool bShift = (scan & 0x100) != 0;
        if (bShift)
            pSystem->Keyboard().Press(VK_SHIFT);
        pSystem->Keyboard().Tap(UINT(scan & 0xFF));
        if (bShift)
            pSystem->Keyboard().Release(VK_SHIFT);
    }
}

} // namespace trovtest
