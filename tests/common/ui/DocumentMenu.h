#pragma once
// A document type's menu for MDI tests: a first menu (File, Document, ...)
// with Open, and a Window menu with New Window and Cascade, whose popup is
// handed back, as a program gives it to the MDI client.
#include "framework/win/CommandIds.h"
#include "framework/win/WinSdk.h"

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

} // namespace trovtest
