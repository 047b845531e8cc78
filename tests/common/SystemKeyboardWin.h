#pragma once
// The keyboard as the system itself takes it in (SendInput), the keys'
// counterpart of SystemMouseWin.h: the system queues each key for the
// window with the focus on the foreground thread of the desktop, sets the
// thread's key state as that thread takes the key in, and makes Alt and
// F10 system keys, as it does for a person's keyboard.  A test that uses it
// runs on a desktop of its own (the input goes to the desktop of the
// thread that sends it).
//
// A key pressed through the object is let go when the object goes, so that
// the next test finds no key held; the test pumps the release that this
// queues.
#include <windows.h>

#include <vector>

namespace trovtest {

class CSystemKeyboard {
public:
    CSystemKeyboard() = default;
    ~CSystemKeyboard() { ReleaseHeld(); }
    CSystemKeyboard(const CSystemKeyboard&) = delete;
    CSystemKeyboard& operator=(const CSystemKeyboard&) = delete;

    // A key goes down, or comes up; TRUE when the system took the input.
    BOOL Press(UINT nVirtualKey)
    {
        if (!Key(nVirtualKey, TRUE))
            return FALSE;
        m_held.push_back(nVirtualKey);
        return TRUE;
    }
    BOOL Release(UINT nVirtualKey)
    {
        if (!Key(nVirtualKey, FALSE))
            return FALSE;
        for (auto it = m_held.begin(); it != m_held.end(); ++it) {
            if (*it == nVirtualKey) {
                m_held.erase(it);
                break;
            }
        }
        return TRUE;
    }
    // Down and up again, as a key typed.
    BOOL Tap(UINT nVirtualKey) { return Press(nVirtualKey) && Release(nVirtualKey); }
    // Each key down and up again, all in one input: the system queues the
    // whole sequence before the program takes in its first key, as when a
    // person types faster than the program goes idle between keys.
    BOOL TapAll(const std::vector<UINT>& keys)
    {
        std::vector<INPUT> inputs;
        for (UINT nVirtualKey : keys) {
            inputs.push_back(KeyInput(nVirtualKey, TRUE));
            inputs.push_back(KeyInput(nVirtualKey, FALSE));
        }
        return inputs.empty() || ::SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
    }
    // Lets go of every key pressed through the object and not let go, the
    // last pressed first.
    void ReleaseHeld()
    {
        while (!m_held.empty())
            Release(m_held.back());
    }

private:
    static BOOL IsExtendedKey(UINT nVirtualKey)
    {
        switch (nVirtualKey) {
        case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
        case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
        case VK_INSERT: case VK_DELETE: case VK_RMENU: case VK_RCONTROL:
            return TRUE;
        default:
            return FALSE;
        }
    }
    static INPUT KeyInput(UINT nVirtualKey, BOOL bDown)
    {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = WORD(nVirtualKey);
        input.ki.wScan = WORD(::MapVirtualKeyA(nVirtualKey, 0 /* MAPVK_VK_TO_VSC */));
        input.ki.dwFlags = (bDown ? 0 : KEYEVENTF_KEYUP) | (IsExtendedKey(nVirtualKey) ? KEYEVENTF_EXTENDEDKEY : 0);
        return input;
    }
    static BOOL Key(UINT nVirtualKey, BOOL bDown)
    {
        INPUT input = KeyInput(nVirtualKey, bDown);
        return ::SendInput(1, &input, sizeof input) == 1;
    }

    std::vector<UINT> m_held;
};

} // namespace trovtest
