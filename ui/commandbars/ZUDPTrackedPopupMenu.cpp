#include "ui/commandbars/ZUDPTrackedPopupMenu.h"

#include "framework/win/FrameworkSeams.h"
#include "framework/win/ThreadState.h"
#include "framework/win/WinApp.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// One tracking in progress; a tracking started from inside another's loop
// links to the one around it.
struct MenuTracking {
    HWND hWndOwner = nullptr;
    HWND hWndOwnerRoot = nullptr;
    HWND hWndPopup = nullptr;   // the outermost popup
    CZUDPPopupMenu::TrackedChoice choice;
    BOOL bCancelled = FALSE;
    MenuTracking* pOuter = nullptr;
};

MenuTracking* g_pInnermostTracking = nullptr;

// The library popup a window belongs to (itself or its top-level window),
// null for any other window.
CZUDPPopupMenu* PopupMenuOfWindow(HWND hWnd)
{
    const HWND hRoot = hWnd != nullptr ? ::GetAncestor(hWnd, GA_ROOT) : nullptr;
    CWnd* pRoot = hRoot != nullptr ? CWnd::FromHandlePermanent(hRoot) : nullptr;
    return pRoot != nullptr && pRoot->IsKindOf(RUNTIME_CLASS(CZUDPPopupMenu)) ? static_cast<CZUDPPopupMenu*>(pRoot)
                                                                              : nullptr;
}

// A window of one of the tracked menu's popups (its submenus included);
// another library popup open meanwhile is not the menu's.
BOOL IsPopupOfTracking(const MenuTracking& tracking, HWND hWnd)
{
    CZUDPPopupMenu* pPopup = PopupMenuOfWindow(hWnd);
    return pPopup != nullptr && pPopup->FindOutermostMenu()->GetSafeHwnd() == tracking.hWndPopup;
}

// The open popups of the tracked menu (its submenus included), the
// innermost first.
std::vector<HWND> PopupsOfTracking(const MenuTracking& tracking)
{
    struct Found {
        HWND hWndOutermost;
        std::vector<std::pair<int, HWND>> popups;   // depth, window
    } found{tracking.hWndPopup, {}};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto& found = *reinterpret_cast<Found*>(lParam);
            CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
            auto* pPopup = pWnd != nullptr ? DYNAMIC_DOWNCAST(CZUDPPopupMenu, pWnd) : nullptr;
            if (pPopup == nullptr || pPopup->FindOutermostMenu()->GetSafeHwnd() != found.hWndOutermost)
                return TRUE;
            int nDepth = 0;
            for (CZUDPPopupMenu* p = pPopup->FindParentMenu(); p != nullptr && nDepth < 64; p = p->FindParentMenu())
                ++nDepth;
            found.popups.emplace_back(nDepth, hWnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    std::stable_sort(found.popups.begin(), found.popups.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<HWND> popups;
    for (const auto& entry : found.popups)
        popups.push_back(entry.second);
    return popups;
}

// The popup that takes the keys: the innermost open one of the menu.
CZUDPPopupMenu* KeyTargetOf(const MenuTracking& tracking)
{
    CZUDPPopupMenu* pActive = g_activePopupMenu;
    if (IsLiveWindow(pActive) && pActive->FindOutermostMenu()->GetSafeHwnd() == tracking.hWndPopup)
        return pActive;
    const std::vector<HWND> popups = PopupsOfTracking(tracking);
    return popups.empty() ? nullptr : DYNAMIC_DOWNCAST(CZUDPPopupMenu, CWnd::FromHandlePermanent(popups.front()));
}

// Closes every popup of the menu, the innermost first (a submenu closes
// with its parents, and a parent only posts its submenus the close).
void CloseTrackedMenu(const MenuTracking& tracking)
{
    for (HWND hPopup : PopupsOfTracking(tracking)) {
        if (::IsWindow(hPopup))
            ::SendMessageA(hPopup, WM_CLOSE, 0, 0);
    }
    if (::IsWindow(tracking.hWndPopup))
        ::DestroyWindow(tracking.hWndPopup);
}

void CancelTracking(MenuTracking& tracking)
{
    if (tracking.bCancelled)
        return;
    tracking.bCancelled = TRUE;
    CloseTrackedMenu(tracking);
}

// What a message sent inside the loop (the system's and the program's
// own) says about the tracking: the owner's window going or losing the
// activation, the application losing it, a cancel of the modes of the
// owner or of the window with the focus (a message box about to show, say).
BOOL EndsTracking(const MenuTracking& tracking, const CWPSTRUCT& sent)
{
    switch (sent.message) {
    case WM_DESTROY:
        return sent.hwnd == tracking.hWndOwner || sent.hwnd == tracking.hWndOwnerRoot;
    case WM_ACTIVATE:
        return sent.hwnd == tracking.hWndOwnerRoot && LOWORD(sent.wParam) == WA_INACTIVE &&
               PopupMenuOfWindow(reinterpret_cast<HWND>(sent.lParam)) == nullptr;
    case WM_ACTIVATEAPP:
        return sent.wParam == FALSE;
    case WM_CANCELMODE:
        return sent.hwnd == tracking.hWndOwner || sent.hwnd == tracking.hWndOwnerRoot || sent.hwnd == ::GetFocus() ||
               IsPopupOfTracking(tracking, sent.hwnd);
    default:
        return FALSE;
    }
}

LRESULT CALLBACK WatchSentMessages(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HC_ACTION) {
        const CWPSTRUCT& sent = *reinterpret_cast<const CWPSTRUCT*>(lParam);
        for (MenuTracking* pTracking = g_pInnermostTracking; pTracking != nullptr; pTracking = pTracking->pOuter) {
            if (!pTracking->bCancelled && EndsTracking(*pTracking, sent))
                CancelTracking(*pTracking);
        }
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

BOOL IsButtonPress(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_NCXBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDBLCLK:
    case WM_NCXBUTTONDBLCLK:
        return TRUE;
    default:
        return FALSE;
    }
}

// A press that lands outside every popup menu.
BOOL IsPressOutside(const MSG& msg)
{
    return IsButtonPress(msg.message) && msg.hwnd != nullptr && PopupMenuOfWindow(msg.hwnd) == nullptr;
}

// The keyboard belongs to the menu while it is tracked: a key goes to its
// innermost popup (Escape closes that one, Alt the whole menu), and what
// the keys would type is not typed.  The wheel scrolls a scrolling popup.
// TRUE when the message was the menu's.
BOOL TakeMenuInput(MenuTracking& tracking, const MSG& msg)
{
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (msg.wParam == VK_MENU || (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F10)) {
            CancelTracking(tracking);
        } else if (CZUDPPopupMenu* pPopup = KeyTargetOf(tracking)) {
            pPopup->SendMessage(WM_KEYDOWN, msg.wParam, msg.lParam);
        }
        return TRUE;
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
        return TRUE;
    case WM_MOUSEWHEEL:
        if (CZUDPPopupMenu* pPopup = KeyTargetOf(tracking)) {
            if (pPopup->m_bScrollable)
                pPopup->SendMessage(WM_MOUSEWHEEL, msg.wParam, msg.lParam);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// The menu's open popups hear the idle pass: their items follow the
// handlers (the frame's own idle step reaches only the popups of a
// library frame).
void UpdateTrackedMenu(const MenuTracking& tracking)
{
    for (HWND hPopup : PopupsOfTracking(tracking)) {
        CWnd* pPopup = ::IsWindow(hPopup) ? CWnd::FromHandlePermanent(hPopup) : nullptr;
        if (pPopup != nullptr && ::IsWindowVisible(hPopup))
            pPopup->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
}

BOOL IsTrackingOver(const MenuTracking& tracking)
{
    return tracking.choice.bEnded || tracking.bCancelled || !::IsWindow(tracking.hWndPopup) ||
           !::IsWindow(tracking.hWndOwner);
}

// The tracking's loop: the program's own, with the menu's input taken
// first and the idle passes of the program's thread.
void RunTrackingLoop(MenuTracking& tracking)
{
    CWinThread* pThread = AfxGetThread();
    CMessageLoopScope loop;
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    while (!IsTrackingOver(tracking)) {
        MSG msg;
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!bIdle) {
                ::WaitMessage();
                continue;
            }
            if (lIdleCount == 0)
                UpdateTrackedMenu(tracking);
            bIdle = pThread != nullptr && pThread->OnIdle(lIdleCount++);
            continue;
        }
        // A quit, and a press outside the menu, end it and are left for
        // the loop around; a press on the owner only closes the menu.
        if (msg.message == WM_QUIT)
            return;
        if (IsPressOutside(msg) && msg.hwnd != tracking.hWndOwner)
            return;
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            continue;
        if (msg.message == WM_QUIT) {
            // Came in between: put back for the loop around.
            ::PostQuitMessage(int(msg.wParam));
            return;
        }
        BOOL bTaken = FALSE;
        if (IsPressOutside(msg)) {
            CancelTracking(tracking);
            if (msg.hwnd == tracking.hWndOwner)
                return;
            // Came in between: handled as the loop around would.
        } else {
            bTaken = TakeMenuInput(tracking, msg);
        }
        if (!bTaken && !AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        // A key the menu took (one that opened a submenu, say) is followed
        // by idle passes as any other input.
        if (pThread != nullptr ? pThread->IsIdleMessage(&msg) : msg.message != WM_MOUSEMOVE) {
            bIdle = TRUE;
            lIdleCount = 0;
        }
    }
}

} // namespace

UINT TrackLibraryPopupMenu(HMENU hMenu, int x, int y, CWnd* pWndOwner, BOOL bRightAlign)
{
    if (hMenu == nullptr || !::IsMenu(hMenu) || !IsLiveWindow(pWndOwner))
        return 0;
    MenuTracking tracking;
    tracking.hWndOwner = pWndOwner->m_hWnd;
    tracking.hWndOwnerRoot = ::GetAncestor(tracking.hWndOwner, GA_ROOT);

    // The owner is the popup's message target: its update handlers update
    // the items (from the first update on, the popup knows it is tracked).
    // A popup that cannot be made has deleted itself.
    auto* pPopup = new CZUDPPopupMenu;
    pPopup->m_bOwnsMenu = FALSE;
    pPopup->m_bRightAlign = bRightAlign;
    pPopup->RecordChoiceInto(&tracking.choice);
    if (!pPopup->CreatePopup(pWndOwner, x, y, hMenu, FALSE, TRUE))
        return 0;
    tracking.hWndPopup = pPopup->m_hWnd;

    tracking.pOuter = g_pInnermostTracking;
    g_pInnermostTracking = &tracking;
    const HHOOK hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, &WatchSentMessages, nullptr, ::GetCurrentThreadId());
    RunTrackingLoop(tracking);
    if (hHook != nullptr)
        ::UnhookWindowsHookEx(hHook);
    g_pInnermostTracking = tracking.pOuter;

    // Whatever ended the loop, the menu's windows go before the answer (the
    // outermost popup lets go of the record as its window goes).
    CloseTrackedMenu(tracking);
    // Tracked from a handler while another tracked menu was open: that one
    // is the open menu again, as a parent is when its submenu closes.
    if (tracking.pOuter != nullptr && !IsTrackingOver(*tracking.pOuter)) {
        if (CZUDPPopupMenu* pOuterActive = KeyTargetOf(*tracking.pOuter))
            CZUDPPopupMenu::RegisterWithFrame(pOuterActive->RegistrationFrame(), pOuterActive);
    }
    if (!tracking.choice.bEnded) {
        // A window that would not go keeps no pointer to this frame.
        if (auto* pLeft = DYNAMIC_DOWNCAST(CZUDPPopupMenu, CWnd::FromHandlePermanent(tracking.hWndPopup)))
            pLeft->RecordChoiceInto(nullptr);
        return 0;
    }
    return ::IsWindow(tracking.hWndOwner) ? tracking.choice.uiCommand : 0;
}

namespace {

// A system menu being tracked: the item the system selected last in it (in
// the menu or in one of its submenus).  An Enter, a click or a letter
// chooses the item the system has just selected, and the system tells the
// owner of each selection (WM_MENUSELECT, also on a track it tells nothing
// else): among items that share a command, only the highlight tells which.
struct SystemMenuSelection {
    HWND hWndOwner = nullptr;
    HMENU hMenu = nullptr;
    HMENU hSelectedIn = nullptr;
    int nSelected = -1;
    SystemMenuSelection* pOuter = nullptr;
};

SystemMenuSelection* g_pInnermostSystemMenu = nullptr;

// Whether a menu is the tracked one or one of its submenus.
BOOL IsMenuOrSubmenuOf(HMENU hMenu, HMENU hPart, int nDepth = 0)
{
    if (hMenu == hPart)
        return TRUE;
    if (nDepth >= 64)
        return FALSE;
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i) {
        if (HMENU hSub = ::GetSubMenu(hMenu, i); hSub != nullptr && IsMenuOrSubmenuOf(hSub, hPart, nDepth + 1))
            return TRUE;
    }
    return FALSE;
}

LRESULT CALLBACK WatchSystemMenuSelection(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HC_ACTION) {
        const CWPSTRUCT& sent = *reinterpret_cast<const CWPSTRUCT*>(lParam);
        const UINT uiFlags = HIWORD(sent.wParam);
        const HMENU hPart = reinterpret_cast<HMENU>(sent.lParam);
        // A command item selected (not a submenu's item, not the close).
        if (sent.message == WM_MENUSELECT && hPart != nullptr && uiFlags != 0xFFFF && (uiFlags & MF_POPUP) == 0) {
            for (SystemMenuSelection* p = g_pInnermostSystemMenu; p != nullptr; p = p->pOuter) {
                if (sent.hwnd != p->hWndOwner || !IsMenuOrSubmenuOf(p->hMenu, hPart))
                    continue;
                const int nCount = ::GetMenuItemCount(hPart);
                for (int i = 0; i < nCount; ++i) {
                    if ((::GetMenuState(hPart, UINT(i), MF_BYPOSITION) & MF_HILITE) != 0) {
                        p->hSelectedIn = hPart;
                        p->nSelected = i;
                        break;
                    }
                }
                break;
            }
        }
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// The place, in its own menu, of the only command item with the command in
// the menu and its submenus; -1 when none or several have it.
int PlaceOfOnlyItemWithCommand(HMENU hMenu, UINT uiCommand, int& nFound, int nDepth = 0)
{
    int nPlace = -1;
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount && nFound < 2; ++i) {
        if (HMENU hSub = ::GetSubMenu(hMenu, i)) {
            if (nDepth < 64) {
                const int nInSub = PlaceOfOnlyItemWithCommand(hSub, uiCommand, nFound, nDepth + 1);
                if (nInSub >= 0)
                    nPlace = nInSub;
            }
        } else if (::GetMenuItemID(hMenu, i) == uiCommand &&
                   (::GetMenuState(hMenu, UINT(i), MF_BYPOSITION) & MF_SEPARATOR) == 0) {
            ++nFound;
            nPlace = i;
        }
    }
    return nFound == 1 ? nPlace : -1;
}

} // namespace

UINT TrackSystemPopupMenu(HMENU hMenu, UINT nFlags, int x, int y, HWND hWndOwner)
{
    SystemMenuSelection selection;
    selection.hWndOwner = hWndOwner;
    selection.hMenu = hMenu;
    selection.pOuter = g_pInnermostSystemMenu;
    g_pInnermostSystemMenu = &selection;
    const HHOOK hHook =
        ::SetWindowsHookExA(WH_CALLWNDPROC, &WatchSystemMenuSelection, nullptr, ::GetCurrentThreadId());
    const UINT uiCommand =
        UINT(g_frameworkSeams.trackPopupMenu(hMenu, nFlags | TPM_RETURNCMD, x, y, hWndOwner, nullptr));
    if (hHook != nullptr)
        ::UnhookWindowsHookEx(hHook);
    g_pInnermostSystemMenu = selection.pOuter;
    if (uiCommand == 0 || !::IsMenu(hMenu))
        return uiCommand;
    // The item selected last, when it still holds the command answered
    // (the menu may have changed meanwhile); else the item is known only
    // when no other has its command.
    if (selection.nSelected >= 0 && ::IsMenu(selection.hSelectedIn) &&
        IsMenuOrSubmenuOf(hMenu, selection.hSelectedIn) &&
        ::GetMenuItemID(selection.hSelectedIn, selection.nSelected) == uiCommand) {
        g_lastChosenMenuItem = selection.nSelected;
    } else {
        int nFound = 0;
        g_lastChosenMenuItem = PlaceOfOnlyItemWithCommand(hMenu, uiCommand, nFound);
    }
    return uiCommand;
}
