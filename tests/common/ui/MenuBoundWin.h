#pragma once
// The bound on a menu tracked modally while a test waits for something to
// end it (a choice, a cancel, a quit): a menu tracked that long ends by
// means none of the menu code under test provides, so that a test whose
// menu the code under test never ends, or whose menu is not the one it
// expects (the system's where the library's should be), fails at the bound
// instead of holding its program in the menu's loop.  A loop bound
// (LoopBoundWin.h) looks every 50 ms (the system's menu loop and the
// library's both dispatch the thread's timers); once a tracked menu has
// been open for the whole bound, it ends the system's menu mode (EndMenu,
// which the system's loop takes as its end) and destroys every library
// popup menu of the thread, the innermost first (a library track ends when
// its menu's window is gone).  The test reads whether the bound was
// reached, and fails on it.
#include "framework/win/Wnd.h"
#include "framework/win/WindowHelpers.h"
#include "tests/common/LoopBoundWin.h"
#include "tests/common/WaitFor.h"
#include "ui/commandbars/ZUDPPopupMenu.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace trovtest {

// The library's popup menus of the thread, the innermost first.
inline std::vector<HWND> LibraryPopupMenusOfThread()
{
    std::vector<std::pair<int, HWND>> found;   // depth, window
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* pPopup = DYNAMIC_DOWNCAST(CZUDPPopupMenu, CWnd::FromHandlePermanent(hWnd));
            if (pPopup != nullptr) {
                int nDepth = 0;
                for (CZUDPPopupMenu* p = pPopup->FindParentMenu(); p != nullptr && nDepth < 64; p = p->FindParentMenu())
                    ++nDepth;
                reinterpret_cast<std::vector<std::pair<int, HWND>>*>(lParam)->emplace_back(nDepth, hWnd);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<HWND> popups;
    for (const auto& entry : found)
        popups.push_back(entry.second);
    return popups;
}

// The system's popup menu window shown on this thread (its window class is
// the system's menu class), or null.
inline HWND ShownSystemMenuWindow()
{
    HWND hFound = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            char name[16] = "";
            if (::GetClassNameA(hWnd, name, sizeof name) > 0 && std::strcmp(name, "#32768") == 0 &&
                ::IsWindowVisible(hWnd)) {
                *reinterpret_cast<HWND*>(lParam) = hWnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&hFound));
    return hFound;
}

// The menu tracked modally on this thread now, by its window: the
// system's shown menu, or the outermost library popup tracked for its
// owner (which stays while its submenus come and go); null when none.
inline HWND TrackedMenuWindow()
{
    if (const HWND hSystemMenu = ShownSystemMenuWindow())
        return hSystemMenu;
    CZUDPPopupMenu* pActive = g_activePopupMenu;
    if (!IsLiveWindow(pActive))
        return nullptr;
    CZUDPPopupMenu* pOutermost = pActive->FindOutermostMenu();
    return pOutermost->GetTrackedChoice() != nullptr ? pOutermost->m_hWnd : nullptr;
}

// Ends every menu of the thread, whatever its code does meanwhile.
inline void EndEveryMenu()
{
    ::EndMenu();
    for (HWND hPopup : LibraryPopupMenusOfThread()) {
        if (::IsWindow(hPopup))
            ::DestroyWindow(hPopup);
    }
}

// A tracked menu open for the whole bound ends, the system's and the
// library's.  The bound is each menu's: it counts from each time another
// menu comes to be tracked (a row's menu after the row before's), or the
// system's shows another submenu.
class CMenuBound : public CLoopBound {
public:
    explicit CMenuBound(DWORD dwBoundMs = DWORD(kEventBoundMs))
        : CLoopBound(&EndEveryMenu, [] { return reinterpret_cast<UINT_PTR>(TrackedMenuWindow()); }, dwBoundMs)
    {
    }
};

} // namespace trovtest
