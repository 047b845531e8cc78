#pragma once
// The rows of a script that time the menu show delay (g_menuShowDelay)
// from the moment the cursor comes to rest on an item whose submenu or
// drop-down opens after it: the rest's beginning noted, a check that the
// steps since took less than the delay (else the test shows nothing), and
// a wait until the delay is over and an idle pass has come.
#include "tests/common/SystemInputScriptWin.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"

#include <string>

namespace trovtest {

class CMenuShowDelayRows {
public:
    explicit CMenuShowDelayRows(CSystemInputScript& script) : m_script(script) {}
    CMenuShowDelayRows(const CMenuShowDelayRows&) = delete;
    CMenuShowDelayRows& operator=(const CMenuShowDelayRows&) = delete;

    // The cursor's rest on what begins with the rows that follow.
    void RestBegins(const std::string& what)
    {
        m_script.Row("the rest on " + what + " begins", [this] { m_dwRestBegan = ::GetTickCount(); });
    }
    void StepsWithinTheDelay()
    {
        m_script.Row("the steps so far within the show delay", [this] {
            m_script.App().Check(::GetTickCount() - m_dwRestBegan < DWORD(g_menuShowDelay),
                                 "the steps took longer than the show delay: the test shows nothing");
        });
    }
    void DelayOver()
    {
        m_script.Row("the show delay over", [this] {
            const DWORD dwBegan = m_dwRestBegan;
            m_script.App().NextWhen("the show delay over, then an idle pass",
                                    [dwBegan] { return ::GetTickCount() - dwBegan > DWORD(g_menuShowDelay) + 300; });
        });
    }

private:
    CSystemInputScript& m_script;
    DWORD m_dwRestBegan = 0;
};

} // namespace trovtest
