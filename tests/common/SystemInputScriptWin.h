#pragma once
// A script of what a person does with the system's own mouse and keys
// (SystemMouseWin.h, SystemKeyboardWin.h), played in a program's own loop
// (ScriptedLoopWin.h): each row one step, a move, a press, a release, a
// key, or a check between them; the next row comes once the input was taken
// in and the loop went idle after it, as between a person's inputs; a row
// inside a modal loop of the program's own that has no idle pass (a drag
// loop) waits for the input taken in alone.  A
// suite that uses it runs on a desktop of its own (the system's input goes
// to the desktop of the thread that sends it).
#include "framework/Rect.h"
#include "framework/win/WindowHelpers.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/SystemKeyboardWin.h"
#include "tests/common/SystemMouseWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace trovtest {

// The rows of the script and what they use: the steps a person takes with
// the system's mouse and keys, each row one step, and the checks between.
class CSystemInputScript {
public:
    // What the row after an input waits for.
    enum class Wait {
        kTakenThenIdle,  // the input taken in, then an idle pass
        kTaken,          // the input taken in (inside a loop without idle passes)
    };

    explicit CSystemInputScript(CScriptedApp& app) : m_app(app) {}
    const std::vector<CScriptedApp::NamedStep>& Table() const { return m_table; }
    CSystemMouse& Mouse() { return m_mouse; }
    CSystemKeyboard& Keyboard() { return m_keyboard; }

    void Row(const std::string& what, CScriptedApp::Step run)
    {
        m_names.push_back(m_prefix + what);
        m_table.push_back({m_names.back().c_str(), std::move(run)});
    }
    // The words each following row begins with.
    void Prefix(const std::string& prefix) { m_prefix = prefix; }

    // The cursor comes onto the point, from one pixel to its left: the
    // moves come one by one, each taken in before the next.  A point with
    // a negative x is not there: a finding.
    void MoveOnto(const std::string& what, std::function<CPoint()> where)
    {
        auto pt = std::make_shared<CPoint>(-1, -1);
        Row("the cursor near " + what, [this, what, where, pt] {
            *pt = where();
            m_app.Check(pt->x >= 0, "there is no " + what + " to point at");
            if (pt->x >= 0)
                m_mouse.MoveTo(CPoint(pt->x - 1, pt->y));
            m_app.NextWhen("the move taken in", TakenThenIdle(MovesTaken));
        });
        Row("the cursor onto " + what, [this, what, pt] {
            if (pt->x >= 0)
                m_app.Check(m_mouse.MoveTo(*pt) != FALSE, "the cursor did not come onto " + what);
            m_app.NextWhen("the move taken in", TakenThenIdle(MovesTaken));
        });
    }
    // One move of the cursor to the point (with a button held, a step of
    // a drag).
    void MoveTo(const std::string& what, std::function<CPoint()> where, Wait wait = Wait::kTakenThenIdle)
    {
        Row("the cursor to " + what, [this, what, where, wait] {
            const CPoint pt = where();
            m_app.Check(pt.x >= 0, "there is no " + what + " to move to");
            if (pt.x >= 0)
                m_app.Check(m_mouse.MoveTo(pt) != FALSE, "the cursor did not come to " + what);
            m_app.NextWhen("the move taken in", Then(wait, MovesTaken));
        });
    }
    // A physical button (VK_LBUTTON, VK_RBUTTON) goes down, or comes up,
    // where the cursor is.
    void Press(const std::string& what, int nButton = PrimaryMouseButton(), Wait wait = Wait::kTakenThenIdle)
    {
        if (m_bPressesOfTheirOwn)
            Row("a pause, when the press would make a double click with the one before", [this] {
                POINT pt = {};
                ::GetCursorPos(&pt);
                const bool bNear = std::abs(pt.x - m_ptLastPress.x) <= ::GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                                   std::abs(pt.y - m_ptLastPress.y) <= ::GetSystemMetrics(SM_CYDOUBLECLK) / 2;
                if (!bNear)
                    return;
                const DWORD dwSince = m_dwLastPress;
                m_app.NextWhen("the double-click time over",
                               [dwSince] { return ::GetTickCount() - dwSince > ::GetDoubleClickTime(); });
            });
        Row("the button goes down on " + what, [this, nButton, wait] {
            ::GetCursorPos(&m_ptLastPress);
            m_app.Check(m_mouse.Press(nButton) != FALSE, "the press was not sent");
            m_app.NextWhen("the press taken in", Then(wait, ButtonsTaken, &m_dwLastPress));
        });
    }
    void Release(const std::string& what, int nButton = PrimaryMouseButton(), Wait wait = Wait::kTakenThenIdle)
    {
        Row("the button comes up on " + what, [this, nButton, wait] {
            m_app.Check(m_mouse.Release(nButton) != FALSE, "the release was not sent");
            m_app.NextWhen("the release taken in", Then(wait, ButtonsTaken));
        });
    }
    // The button (the primary one unless named) goes down and comes up
    // where the cursor is.
    void Click(const std::string& what, int nButton = PrimaryMouseButton())
    {
        Press(what, nButton);
        Release(what, nButton);
    }
    // The button pressed where the cursor is and held until what it does
    // has come, then let go: for a button that repeats while it is down,
    // where how far one click goes depends on how long a busy machine keeps
    // the press before its release.
    void HoldUntil(const std::string& what, const std::string& until, std::function<bool()> done,
                   int nButton = PrimaryMouseButton())
    {
        Press(what, nButton);
        Row(until, [this, until, done] { m_app.NextWhen(until, done); });
        Release(what, nButton);
    }
    // The cursor onto the point, then a click of the primary button there.
    void ClickOn(const std::string& what, std::function<CPoint()> where)
    {
        MoveOnto(what, std::move(where));
        Click(what);
    }
    // Each press a press of its own: a press near the one before waits out
    // the system's double-click time first, as a person who means two
    // clicks, not a double click, does.
    void PressesOfTheirOwn(bool bOwn) { m_bPressesOfTheirOwn = bOwn; }
    // The person takes longer than the system's double-click time before
    // the next press on the same place: the press is a press of its own.
    // The system times a double click from the moment it stamped the press
    // before, which may come well after a clock read before that press was
    // sent (a loaded machine holds the thread between the two): the pause
    // counts from when the press was seen taken in, which the stamp cannot
    // follow.
    void Pause()
    {
        Row("a pause", [this] {
            const DWORD dwSince = m_dwLastPress;
            m_app.NextWhen("the double-click time over",
                           [dwSince] { return ::GetTickCount() - dwSince > ::GetDoubleClickTime(); });
        });
    }
    // Keys typed one after the other faster than the program takes them
    // in: the whole sequence is queued at once, so no idle pass comes
    // between them.  The next row comes once all were taken in and the
    // loop went idle after them.
    void TypeAtOnce(const std::string& what, std::vector<UINT> keys)
    {
        Row(what + " typed at once", [this, keys] {
            m_app.Check(m_keyboard.TapAll(keys) != FALSE, "the keys were not sent");
            m_dwLastKey = ::GetTickCount();
            m_app.NextWhen("the keys taken in", TakenThenIdle(KeysTaken));
        });
    }
    // A key goes down and stays down (Alt held as the mouse clicks).
    void KeyDown(const std::string& what, UINT nVirtualKey)
    {
        Row(what + " pressed", [this, nVirtualKey] {
            m_dwLastKey = ::GetTickCount();
            m_app.Check(m_keyboard.Press(nVirtualKey) != FALSE, "the key was not sent");
            m_app.NextWhen("the key taken in", TakenThenIdle(KeysTaken));
        });
    }
    // A key held down comes up.
    void KeyUp(const std::string& what, UINT nVirtualKey)
    {
        Row(what + " let go", [this, nVirtualKey] {
            m_dwLastKey = ::GetTickCount();
            m_app.Check(m_keyboard.Release(nVirtualKey) != FALSE, "the key was not sent");
            m_app.NextWhen("the key taken in", TakenThenIdle(KeysTaken));
        });
    }
    // A key typed, with Ctrl held when asked.
    void Type(const std::string& what, UINT nVirtualKey, bool bCtrl = false)
    {
        Chord(what, bCtrl ? VK_CONTROL : 0, nVirtualKey);
    }
    // A key typed with a modifier (VK_CONTROL, VK_SHIFT, VK_MENU) held, or
    // none (0).
    void Chord(const std::string& what, UINT nModifier, UINT nVirtualKey, Wait wait = Wait::kTakenThenIdle)
    {
        Row(what + " typed", [this, nModifier, nVirtualKey, wait] {
            const BOOL bSent = (nModifier == 0 || m_keyboard.Press(nModifier)) && m_keyboard.Tap(nVirtualKey) &&
                               (nModifier == 0 || m_keyboard.Release(nModifier));
            m_dwLastKey = ::GetTickCount();
            m_app.Check(bSent != FALSE, "the key was not sent");
            m_app.NextWhen("the key taken in", Then(wait, KeysTaken));
        });
    }
    // A key typed at a person's pace: not before dwPaceMs have passed since
    // the key before was sent; with a modifier held when one is named.
    void TypePaced(const std::string& what, UINT nVirtualKey, DWORD dwPaceMs, UINT nModifier = 0)
    {
        Row("a pause before " + what, [this, dwPaceMs] {
            const DWORD dwSince = m_dwLastKey;
            m_app.NextWhen(std::to_string(dwPaceMs) + " ms since the key before",
                           [dwSince, dwPaceMs] { return ::GetTickCount() - dwSince >= dwPaceMs; });
        });
        Chord(what, nModifier, nVirtualKey);
    }
    // A key with the name the rows give it.
    using NamedKey = std::pair<const char*, UINT>;
    // The keys typed one after another at a person's pace.
    void TypePaced(const std::vector<NamedKey>& keys, DWORD dwPaceMs)
    {
        for (const NamedKey& key : keys)
            TypePaced(key.first, key.second, dwPaceMs);
    }
    // The keys' names, for the words of the rows that type them: "Alt, F, E".
    static std::string NamesOf(const std::vector<NamedKey>& keys)
    {
        std::string names;
        for (const NamedKey& key : keys)
            names += (names.empty() ? "" : ", ") + std::string(key.first);
        return names;
    }
    // A key held down for a while before it comes up (Alt held until the
    // program shows what a held Alt shows).
    void Hold(const std::string& what, UINT nVirtualKey, DWORD dwHeldMs)
    {
        KeyDown(what, nVirtualKey);
        Row(what + " held", [this, dwHeldMs] {
            const DWORD dwSince = m_dwLastKey;
            m_app.NextWhen(std::to_string(dwHeldMs) + " ms held",
                           [dwSince, dwHeldMs] { return ::GetTickCount() - dwSince >= dwHeldMs; });
        });
        KeyUp(what, nVirtualKey);
    }
    // Checks after an idle pass.
    void Expect(const std::string& what, std::function<void()> check) { Row(what, std::move(check)); }
    // The rows go, for a script of its own (their words stay while the
    // object lives: a table already handed out keeps its names); the mouse
    // and the keys stay as they are (a button held stays held, the last
    // press is remembered).
    void Clear()
    {
        m_table.clear();
        m_prefix.clear();
    }

    // Lets go of every button and key held, as a person's hands leave the
    // mouse and keys at the end.
    void ReleaseHeld()
    {
        m_mouse.ReleaseHeld();
        m_keyboard.ReleaseHeld();
    }
    // After the rows were played: what they left held is let go, then the
    // window they played in goes, the messages of each handled.
    void LetGoAndClose(CWnd& window)
    {
        ReleaseHeld();
        PumpPending();
        window.DestroyWindow();
        PumpPending();
    }

    CScriptedApp& App() { return m_app; }

    // The next row comes once the input was taken in and the loop went
    // idle after it (the idle pass does what the program does between a
    // person's inputs: command states, a popup entering its key tips).
    // With pdwTakenAt, the clock as the input is first seen taken in.
    std::function<bool()> TakenThenIdle(bool (*pfnTaken)(), DWORD* pdwTakenAt = nullptr)
    {
        auto nPasses = std::make_shared<int>(-1);
        return [this, pfnTaken, nPasses, pdwTakenAt] {
            if (*nPasses < 0) {
                if (pfnTaken()) {
                    *nPasses = m_app.IdlePasses();
                    if (pdwTakenAt != nullptr)
                        *pdwTakenAt = ::GetTickCount();
                }
                return false;
            }
            return m_app.IdlePasses() > *nPasses;
        };
    }
    static bool MovesTaken() { return InputTakenIn(QS_MOUSEMOVE); }
    static bool ButtonsTaken() { return InputTakenIn(QS_MOUSEBUTTON); }
    static bool KeysTaken() { return InputTakenIn(QS_KEY); }

private:
    std::function<bool()> Then(Wait wait, bool (*pfnTaken)(), DWORD* pdwTakenAt = nullptr)
    {
        if (wait == Wait::kTakenThenIdle)
            return TakenThenIdle(pfnTaken, pdwTakenAt);
        return [pfnTaken, pdwTakenAt] {
            if (!pfnTaken())
                return false;
            if (pdwTakenAt != nullptr)
                *pdwTakenAt = ::GetTickCount();
            return true;
        };
    }

    CScriptedApp& m_app;
    CSystemMouse m_mouse;
    CSystemKeyboard m_keyboard;
    std::string m_prefix;
    DWORD m_dwLastPress = 0;  // the last press was taken in by then
    DWORD m_dwLastKey = 0;    // the last key was sent then
    POINT m_ptLastPress = {-10000, -10000};  // where the cursor was for the last press
    bool m_bPressesOfTheirOwn = false;
    std::deque<std::string> m_names;
    std::vector<CScriptedApp::NamedStep> m_table;
};

// The program's frame as a start shows it: the application's main window,
// shown, in front and with the focus, as a program's frame is as it
// starts.
inline void ShowAsTheProgramStarts(CWinApp& app, CWnd& frame)
{
    app.m_pMainWnd = &frame;
    frame.ShowWindow(SW_SHOW);
    frame.UpdateWindow();
    ::SetForegroundWindow(frame.GetSafeHwnd());
    frame.SetFocus();
    PumpPending();
}

// The script's rows played through the program's loop, the frame its main
// window, and last the user closes the program (WM_CLOSE); each failure a
// finding of the test.  Then what the rows left held is let go; a frame
// that did not close is a finding, and goes.  True when the rows played
// without a failure.
inline bool RunScriptThenTheUserCloses(CScriptedApp& app, CSystemInputScript& script, CWnd& frame)
{
    const HWND hFrame = frame.GetSafeHwnd();
    script.Row("the user closes the program", [hFrame] { ::PostMessageA(hFrame, WM_CLOSE, 0, 0); });
    const std::vector<std::string> failures = app.RunTable(&frame, script.Table());
    EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
    script.ReleaseHeld();
    PumpPending();
    EXPECT_FALSE(::IsWindow(hFrame)) << "the program's frame did not close";
    if (::IsWindow(hFrame))
        ::DestroyWindow(hFrame);
    return failures.empty();
}

// The script's rows played through the program's loop, the window its main
// window, each failure a finding of the test; then what they left held is
// let go and the window goes.
inline void RunScriptThenClose(CScriptedApp& app, CSystemInputScript& script, CWnd& window)
{
    const std::vector<std::string> failures = app.RunTable(&window, script.Table());
    EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
    script.LetGoAndClose(window);
}

} // namespace trovtest
