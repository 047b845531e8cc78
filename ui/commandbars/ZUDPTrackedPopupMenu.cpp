#include "ui/commandbars/ZUDPTrackedPopupMenu.h"

#include "framework/win/FrameworkSeams.h"
#include "framework/win/ThreadState.h"
#include "framework/win/WinApp.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"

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

// An item of a menu tracked as a numbered copy: its command, and its place
// in its own menu (the menu or one of its submenus).
struct SystemMenuNumberedItem {
    UINT uiCommand;
    int nIndex;
};

// Whether two command items of the menu and its submenus share a command.
BOOL SystemMenuSharesACommand(HMENU hMenu, std::vector<UINT>& commands)
{
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i) {
        if (HMENU hSub = ::GetSubMenu(hMenu, i)) {
            if (SystemMenuSharesACommand(hSub, commands))
                return TRUE;
            continue;
        }
        if ((::GetMenuState(hMenu, UINT(i), MF_BYPOSITION) & MF_SEPARATOR) != 0)
            continue;
        const UINT uiCommand = ::GetMenuItemID(hMenu, i);
        if (std::find(commands.begin(), commands.end(), uiCommand) != commands.end())
            return TRUE;
        commands.push_back(uiCommand);
    }
    return FALSE;
}

// The place, in its own menu, of the first command item with the command
// (the menu first, then its submenus in order); -1 when none has it.
int SystemMenuIndexOfCommand(HMENU hMenu, UINT uiCommand)
{
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i)
        if (::GetSubMenu(hMenu, i) == nullptr && ::GetMenuItemID(hMenu, i) == uiCommand &&
            (::GetMenuState(hMenu, UINT(i), MF_BYPOSITION) & MF_SEPARATOR) == 0)
            return i;
    for (int i = 0; i < nCount; ++i)
        if (HMENU hSub = ::GetSubMenu(hMenu, i))
            if (const int nIndex = SystemMenuIndexOfCommand(hSub, uiCommand); nIndex >= 0)
                return nIndex;
    return -1;
}

// A copy of the menu and its submenus (a new handle the caller owns) whose
// command items carry the numbers 1, 2, ... in order; `items` takes what
// each number stands for.  Null when the menu cannot be copied whole.
HMENU SystemMenuNumberedCopy(HMENU hMenu, std::vector<SystemMenuNumberedItem>& items)
{
    HMENU hCopy = ::CreatePopupMenu();
    if (hCopy == nullptr)
        return nullptr;
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i) {
        char szText[kMenuItemTextSize] = "";
        MENUITEMINFOA info = {};
        MENUITEMINFOA pictures = {};
        pictures.cbSize = sizeof(pictures);
        pictures.fMask = MIIM_BITMAP | MIIM_CHECKMARKS;
        if (!QueryMenuItem(hMenu, i, info, szText) || !::GetMenuItemInfoA(hMenu, UINT(i), TRUE, &pictures)) {
            ::DestroyMenu(hCopy);
            return nullptr;
        }
        info.fMask |= MIIM_BITMAP | MIIM_CHECKMARKS;
        info.hbmpItem = pictures.hbmpItem;
        info.hbmpChecked = pictures.hbmpChecked;
        info.hbmpUnchecked = pictures.hbmpUnchecked;
        info.dwTypeData = szText;
        if (info.hSubMenu != nullptr) {
            info.hSubMenu = SystemMenuNumberedCopy(info.hSubMenu, items);
            if (info.hSubMenu == nullptr) {
                ::DestroyMenu(hCopy);
                return nullptr;
            }
        } else if ((info.fType & MFT_SEPARATOR) == 0) {
            items.push_back({info.wID, i});
            info.wID = UINT(items.size());
        }
        if (!::InsertMenuItemA(hCopy, UINT(i), TRUE, &info)) {
            if (info.hSubMenu != nullptr)
                ::DestroyMenu(info.hSubMenu);
            ::DestroyMenu(hCopy);
            return nullptr;
        }
    }
    const UINT uiDefault = ::GetMenuDefaultItem(hMenu, TRUE, GMDI_USEDISABLED);
    if (uiDefault != (UINT)-1)
        ::SetMenuDefaultItem(hCopy, uiDefault, TRUE);
    return hCopy;
}

} // namespace

UINT TrackSystemPopupMenu(HMENU hMenu, UINT nFlags, int x, int y, HWND hWndOwner)
{
    nFlags |= TPM_RETURNCMD;
    std::vector<UINT> commands;
    std::vector<SystemMenuNumberedItem> items;
    HMENU hNumbered = ::IsMenu(hMenu) && SystemMenuSharesACommand(hMenu, commands)
                          ? SystemMenuNumberedCopy(hMenu, items)
                          : nullptr;
    // Numbers beyond a command's range would not come back whole.
    if (hNumbered != nullptr && items.size() > 0xEFFF) {
        ::DestroyMenu(hNumbered);
        hNumbered = nullptr;
    }
    if (hNumbered == nullptr) {
        const UINT uiCommand = UINT(g_frameworkSeams.trackPopupMenu(hMenu, nFlags, x, y, hWndOwner, nullptr));
        if (uiCommand != 0 && ::IsMenu(hMenu))
            g_lastChosenMenuItem = SystemMenuIndexOfCommand(hMenu, uiCommand);
        return uiCommand;
    }
    const UINT uiNumber = UINT(g_frameworkSeams.trackPopupMenu(hNumbered, nFlags, x, y, hWndOwner, nullptr));
    ::DestroyMenu(hNumbered);
    if (uiNumber == 0 || uiNumber > items.size())
        return uiNumber;
    const SystemMenuNumberedItem& chosen = items[uiNumber - 1];
    g_lastChosenMenuItem = chosen.nIndex;
    return chosen.uiCommand;
}
