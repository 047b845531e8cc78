#pragma once
// A test's popup menu written as a list of its entries.
#include "framework/win/WinSdk.h"

#include <initializer_list>

namespace trovtest {

// One entry of a test menu: text and command, MF_ flags, or a submenu.
struct MenuEntry {
    const char* text;
    UINT id;
    UINT flags = 0;
    HMENU sub = nullptr;
};

inline HMENU MakeMenu(std::initializer_list<MenuEntry> entries)
{
    HMENU hMenu = ::CreatePopupMenu();
    for (const MenuEntry& e : entries) {
        if (e.flags & MF_SEPARATOR)
            ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
        else if (e.sub != nullptr)
            ::AppendMenuA(hMenu, MF_POPUP | e.flags, (UINT_PTR)e.sub, e.text);
        else
            ::AppendMenuA(hMenu, MF_STRING | e.flags, e.id, e.text);
    }
    return hMenu;
}

} // namespace trovtest
