/*
 * Implements the two kinds of button a menu bar shows for a maximized MDI child: the child's icon
 * with its system menu, and the caption buttons. The icon button borrows the child's menu and icon
 * handles; its popup is filled from a fresh copy of the sub-items, onto which the live menu's
 * states are laid. The child itself is not stored: opening the popup and double-clicking both look
 * up the MDI frame from the bar and ask it for the active child at that moment. Caption buttons
 * only carry a system command and leave their look to the visual manager.
 */
#include "ui/commandbars/ZUDPToolbarSystemMenuButton.h"

#include "framework/Archive.h"
#include "framework/win/DC.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <algorithm>

IMPLEMENT_SERIAL(CZUDPToolbarSystemMenuButton, CZUDPToolbarMenuButton, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_DYNCREATE(CZUDPToolbarMenuButtonsButton, CZUDPToolbarButton)

namespace {

// The MDI frame a bar answers to, or null.  A floating bar's enclosing
// frame is the frame it floats in (a mini dock frame, or the library's
// floating frame), which has no children: the bar answers to the frame that
// frame floats for.
CMDIFrameWnd* MDIFrameOfBar(CWnd* pWndBar)
{
    // Only one step outward is taken, and the downcast turns a missing frame or one that is not an
    // MDI frame into null, which callers treat as having no active child.
    CFrameWnd* pFrame = GetEnclosingFrame(pWndBar);
    if (pFrame != nullptr &&
        (pFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)) || pFrame->IsKindOf(RUNTIME_CLASS(CZUDPMiniFrameWnd))))
        pFrame = GetEnclosingFrame(pFrame);
    return DYNAMIC_DOWNCAST(CMDIFrameWnd, pFrame);
}

BOOL IsSystemCloseGreyed(HWND hWndChild)
{
    // Passing FALSE fetches the window's current system menu without resetting it. A child with no
    // system menu, or none with a Close item, counts as not greyed.
    HMENU hSysMenu = ::GetSystemMenu(hWndChild, FALSE);
    MENUITEMINFOA info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE;
    if (hSysMenu == nullptr || !::GetMenuItemInfoA(hSysMenu, SC_CLOSE, FALSE, &info))
        return FALSE;
    return (info.fState & (MFS_GRAYED | MFS_DISABLED)) != 0;
}

} // namespace

// ---------------------------------------------------------------------------
// The child's icon

CZUDPToolbarSystemMenuButton::CZUDPToolbarSystemMenuButton(HMENU hSystemMenu, HICON hIcon)
    : CZUDPToolbarMenuButton(0, hSystemMenu, -1), childIcon(hIcon), systemMenu(hSystemMenu)
{
}

// The sub-items already held are left alone; the new handle is what BuildMenuHandle reads the
// states from.
void CZUDPToolbarSystemMenuButton::CreateFromMenu(HMENU hMenu) { systemMenu = hMenu; }

HMENU CZUDPToolbarSystemMenuButton::BuildMenuHandle()
{
    HMENU hMenu = CZUDPToolbarMenuButton::BuildMenuHandle();
    // The child owns the system menu and may have destroyed it, so the handle is checked on each
    // call; without it the copy goes out with the states it was built with.
    if (hMenu == nullptr || systemMenu == nullptr || !::IsMenu(systemMenu))
        return hMenu;
    // The child changes its system menu's states as it goes (a greyed
    // Close, a checked item): the copy takes them by command.
    const int nCount = ::GetMenuItemCount(systemMenu);
    for (int i = 0; i < nCount; ++i) {
        const UINT uiCmd = ::GetMenuItemID(systemMenu, i);
        // Separators report 0 and items with a submenu report -1, so neither can be matched by
        // command.
        if (uiCmd == 0 || uiCmd == (UINT)-1)
            continue;
        // Read by position but applied by command, so the copy need not have its items at the same
        // places. A greyed SC_CLOSE at position 6, for example, greys SC_CLOSE wherever the copy
        // has it.
        const UINT uiState = ::GetMenuState(systemMenu, i, MF_BYPOSITION);
        if (uiState == (UINT)-1)
            continue;
        if (uiState & MF_CHECKED)
            ::CheckMenuItem(hMenu, uiCmd, MF_BYCOMMAND | MF_CHECKED);
        if (uiState & (MF_DISABLED | MF_GRAYED))
            ::EnableMenuItem(hMenu, uiCmd, MF_BYCOMMAND | (uiState & (MF_DISABLED | MF_GRAYED)));
    }
    return hMenu;
}

void CZUDPToolbarSystemMenuButton::OnPopupCreated()
{
    if (openPopup == nullptr || openPopup->GetSafeHwnd() == nullptr)
        return;
    // With no active child the popup keeps the message target it already had.
    CMDIFrameWnd* pMDIFrame = MDIFrameOfBar(parentWnd);
    HWND hWndChild = pMDIFrame != nullptr ? pMDIFrame->MDIGetActiveHwnd() : nullptr;
    if (hWndChild != nullptr)
        openPopup->SetMessageTarget(CWnd::FromHandle(hWndChild));
}

SIZE CZUDPToolbarSystemMenuButton::CalcSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    (void)pDC;
    (void)bHorz;
    return CSize(::GetSystemMetrics(SM_CXMENUSIZE), sizeDefault.cy);
}

void CZUDPToolbarSystemMenuButton::DrawButton(CDC* pDC, const CRect& rectButton, CZUDPToolBarImages* pImages,
                                              BOOL bHorz, BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder,
                                              BOOL bGrayDisabledButtons)
{
    (void)pImages;
    (void)bHorz;
    (void)bCustomizeMode;
    (void)bHighlight;
    (void)bDrawBorder;
    (void)bGrayDisabledButtons;
    if (childIcon == nullptr || pDC == nullptr)
        return;
    // The icon never exceeds the menu-bar button size. With a 16-pixel icon in a rectangle 22
    // high, it is drawn 3 pixels below the top, flush left.
    const int cx = std::min(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CXMENUSIZE));
    const int cy = std::min(::GetSystemMetrics(SM_CYSMICON), ::GetSystemMetrics(SM_CYMENUSIZE));
    ::DrawIconEx(pDC->GetSafeHdc(), rectButton.left, rectButton.top + (rectButton.Height() - cy) / 2, childIcon, cx, cy,
                 0, nullptr, DI_NORMAL);
}

void CZUDPToolbarSystemMenuButton::OnDoubleClick(CWnd* pWnd)
{
    if (g_customizeMode)
        return;
    // The popup goes first, so that the menu is not left open over a child that is closing.
    CancelMode();
    CMDIFrameWnd* pMDIFrame = MDIFrameOfBar(pWnd != nullptr ? pWnd : parentWnd);
    HWND hWndChild = pMDIFrame != nullptr ? pMDIFrame->MDIGetActiveHwnd() : nullptr;
    // Sent synchronously and as the last step: no member of the button is used once the child has
    // handled its close.
    if (hWndChild != nullptr && !IsSystemCloseGreyed(hWndChild))
        ::SendMessageA(hWndChild, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void CZUDPToolbarSystemMenuButton::CancelMode()
{
    // As a menu title's, without repainting: the icon has no pressed look.
    CZUDPPopupMenu* pPopup = openPopup;
    if (IsLiveWindow(pPopup)) {
        // A popup in the middle of sending its command is left alone, and openPopup stays set, so
        // the button still counts as dropped down.
        if (pPopup->IsSendingCommand())
            return;
        pPopup->CancelItemModes();
        pPopup->SyncParentButtonItems();
        // The link to this button is cut before WM_CLOSE, after the steps that come before it have
        // had the chance to use it; closing then takes no parent menus along.
        pPopup->m_pParentBtn = nullptr;
        pPopup->m_bCloseParentsWithMe = FALSE;
        pPopup->SendMessage(WM_CLOSE);
    }
    // Also reached when the popup's window is already gone, so a stale pointer does not keep
    // IsDroppedDown true.
    openPopup = nullptr;
    submenuPending = FALSE;
}

void CZUDPToolbarSystemMenuButton::CopyFrom(const CZUDPToolbarButton& src)
{
    CZUDPToolbarMenuButton::CopyFrom(src);
    // A source of another class leaves both handles as they were. Otherwise the copy shares them,
    // which needs no duplication because neither button owns them.
    if (const CZUDPToolbarSystemMenuButton* pSrc =
            DYNAMIC_DOWNCAST(CZUDPToolbarSystemMenuButton, const_cast<CZUDPToolbarButton*>(&src))) {
        childIcon = pSrc->childIcon;
        systemMenu = pSrc->systemMenu;
    }
}

// ---------------------------------------------------------------------------
// Caption buttons

SIZE CZUDPToolbarMenuButtonsButton::CalcSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    (void)pDC;
    (void)sizeDefault;
    (void)bHorz;
    return CSize(::GetSystemMetrics(SM_CXMENUSIZE), ::GetSystemMetrics(SM_CYMENUSIZE));
}

void CZUDPToolbarMenuButtonsButton::DrawButton(CDC* pDC, const CRect& rectButton, CZUDPToolBarImages* pImages,
                                               BOOL bHorz, BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder,
                                               BOOL bGrayDisabledButtons)
{
    (void)pImages;
    (void)bHorz;
    (void)bCustomizeMode;
    (void)bDrawBorder;
    (void)bGrayDisabledButtons;
    CZUDPVisualManager::GetActiveManager()->DrawMDIChildSystemButton(pDC, rectButton, systemCommand, style, bHighlight);
}

void CZUDPToolbarMenuButtonsButton::CopyFrom(const CZUDPToolbarButton& src)
{
    CZUDPToolbarButton::CopyFrom(src);
    if (const CZUDPToolbarMenuButtonsButton* pSrc =
            DYNAMIC_DOWNCAST(CZUDPToolbarMenuButtonsButton, const_cast<CZUDPToolbarButton*>(&src)))
        systemCommand = pSrc->systemCommand;
}
