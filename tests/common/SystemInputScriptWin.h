#pragma once
// A script of what a person does with the system's own mouse and keys
// (SystemMouseWin.h, SystemKeyboardWin.h), played in a program's own loop
// (ScriptedLoopWin.h): each row one step, a move, a press, a release, a
// key, or a check between them; the next row comes once the input was taken
// in and the loop went idle after it, as between a person's inputs.  A
// suite that uses it runs on a desktop of its own (the system's input goes
// to the desktop of the thread that sends it).
#include "framework/Rect.h"
#include "framework/win/WindowHelpers.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/SystemKeyboardWin.h"
#include "tests/common/SystemMouseWin.h"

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
    // moves come one by one, each taken in before the next.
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
    // The primary button goes down and comes up where the cursor is.
    void Click(const std::string& what)
    {
        Row("the button goes down on " + what, [this] {
            m_app.Check(m_mouse.Press(PrimaryMouseButton()) != FALSE, "the press was not sent");
            m_app.NextWhen("the press taken in", TakenThenIdle(ButtonsTaken, &m_dwLastPress));
        });
        Row("the button comes up on " + what, [this] {
            m_app.Check(m_mouse.Release(PrimaryMouseButton()) != FALSE, "the release was not sent");
            m_app.NextWhen("the release taken in", TakenThenIdle(ButtonsTaken));
        });
    }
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
    // A key typed, with Ctrl held when asked.
    void Type(const std::string& what, UINT nVirtualKey, bool bCtrl = false)
    {
        Row(what + " typed", [this, nVirtualKey, bCtrl] {
            const BOOL bSent = (!bCtrl || m_keyboard.Press(VK_CONTROL)) && m_keyboard.Tap(nVirtualKey) &&
                               (!bCtrl || m_keyboard.Release(VK_CONTROL));
            m_dwLastKey = ::GetTickCount();
            m_app.Check(bSent != FALSE, "the key was not sent");
            m_app.NextWhen("the key taken in", TakenThenIdle(KeysTaken));
        });
    }
    // A key typed at a person's pace: not before dwPaceMs have passed since
    // the key before was sent.
    void TypePaced(const std::string& what, UINT nVirtualKey, DWORD dwPaceMs)
    {
        Row("a pause before " + what, [this, dwPaceMs] {
            const DWORD dwSince = m_dwLastKey;
            m_app.NextWhen(std::to_string(dwPaceMs) + " ms since the key before",
                           [dwSince, dwPaceMs] { return ::GetTickCount() - dwSince >= dwPaceMs; });
        });
        Type(what, nVirtualKey);
    }
    // Checks after an idle pass.
    void Expect(const std::string& what, std::function<void()> check) { Row(what, std::move(check)); }

    CScriptedApp& App() { return m_app; }

private:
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
    static bool MovesTaken() { return HIWORD(::GetQueueStatus(QS_MOUSEMOVE)) == 0; }
    static bool ButtonsTaken() { return HIWORD(::GetQueueStatus(QS_MOUSEBUTTON)) == 0; }
    static bool KeysTaken() { return HIWORD(::GetQueueStatus(QS_KEY)) == 0; }

    CScriptedApp& m_app;
    CSystemMouse m_mouse;
    CSystemKeyboard m_keyboard;
    std::string m_prefix;
    DWORD m_dwLastPress = 0;  // the last press was taken in by then
    DWORD m_dwLastKey = 0;    // the last key was sent then
    std::deque<std::string> m_names;
    std::vector<CScriptedApp::NamedStep> m_table;
};

} // namespace trovtest
