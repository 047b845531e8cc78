#pragma once
// A document type's menu for MDI tests: a first menu (File, Document, ...)
// with Open, and a Window menu with New Window and Cascade, whose popup is
// handed back, as a program gives it to the MDI client.
#include "framework/win/CommandIds.h"
#include "framework/win/WinSdk.h"

#include <string>

namespace trovtest {

inline HMENU MakeDocumentMenu(const char* first, HMENU& hWindow)
{
    HMENU hMenu = ::CreateMenu();
    HMENU hFirst = ::CreatePopupMenu();
    ::AppendMenuA(hFirst, MF_STRING, 0x8101, "&Open");
    ::AppendMenuA(hMenu, MF_POPUP, UINT_PTR(hFirst), first);
    hWindow = ::CreatePopupMenu();
    ::AppendMenuA(hWindow, MF_STRING, ID_WINDOW_NEW, "&New Window");
    ::AppendMenuA(hWindow, MF_STRING, ID_WINDOW_CASCADE, "&Cascade");
    ::AppendMenuA(hMenu, MF_POPUP, UINT_PTR(hWindow), "&Window");
    return hMenu;
}

// A popup's items as the user reads them, separated by "|" (a separator
// reads as nothing): "&New Window|&Cascade||&1 Alpha".
inline std::string MenuItemsAsRead(HMENU hPopup)
{
    std::string items;
    for (int i = 0; i < ::GetMenuItemCount(hPopup); ++i) {
        char text[64] = "";
        ::GetMenuStringA(hPopup, UINT(i), text, sizeof text, MF_BYPOSITION);
        items += std::string(i == 0 ? "" : "|") + text;
    }
    return items;
}

} // namespace trovtest
