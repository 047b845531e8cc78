#pragma once
// The library-wide menu settings and state a menu test runs with, held by
// the test's fixture: made, it sets the quiet defaults below; when the
// fixture ends it puts every one back as it found it, also what the test
// itself changed (personalized menus switched off, customization mode
// left on, core commands added, an animation chosen):
// - no menu sounds, no animation, no shadows;
// - the submenu delay unread (the first popup menu bar reads it through
//   the seam the test replaces);
// - personalized menus on, no menu showing every command, no core
//   commands;
// - no popup menu open, no customization mode.
// The rest (menus shown whole after a delay, the item chosen last) are
// only remembered.  A test sets what it needs on top; the fixture's guard
// undoes it.
#include "framework/ScopedValue.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/foundation/MenuSound.h"
#include "ui/foundation/ZUDPMenuHash.h"

#include <vector>

namespace trovtest {

class MenuGlobalsScope {
public:
    MenuGlobalsScope()
    {
        for (POSITION pos = g_coreCommands.GetHeadPosition(); pos != nullptr;)
            m_coreCommands.push_back(g_coreCommands.GetNext(pos));
        g_coreCommands.RemoveAll();
    }
    ~MenuGlobalsScope()
    {
        g_coreCommands.RemoveAll();
        for (UINT id : m_coreCommands)
            g_coreCommands.AddTail(id);
    }
    MenuGlobalsScope(const MenuGlobalsScope&) = delete;
    MenuGlobalsScope& operator=(const MenuGlobalsScope&) = delete;

private:
    std::vector<UINT> m_coreCommands;
    ScopedValue<BOOL> m_sounds{g_menuSoundsEnabled, FALSE};
    ScopedValue<int> m_animation{g_menuAnimation, 0};
    ScopedValue<BOOL> m_shadows{g_menuShadows, FALSE};
    ScopedValue<int> m_showDelay{g_menuShowDelay, -1};
    ScopedValue<BOOL> m_personalized{g_personalizedMenus, TRUE};
    ScopedValue<BOOL> m_showAllNow{g_showAllCommandsNow, FALSE};
    ScopedValue<CZUDPPopupMenu*> m_activePopup{g_activePopupMenu, nullptr};
    ScopedValue<BOOL> m_customize{g_customizeMode, FALSE};
    ScopedValue<BOOL> m_showAllAfterDelay{g_showAllMenusAfterDelay};
    ScopedValue<int> m_lastChosen{g_lastChosenMenuItem};
};

// For a frame of a program started again in this process, as the frame is
// made: a menu handle of an earlier start may have come back for this
// frame's menu, and that start's snapshot of the menu is not this one's.
// (A process of its own starts without any.)
inline void ForgetAnEarlierStartsMenu(HWND hFrame)
{
    if (HMENU hMenu = ::GetMenu(hFrame))
        g_menuHash.RemoveMenu(hMenu);
}

} // namespace trovtest
