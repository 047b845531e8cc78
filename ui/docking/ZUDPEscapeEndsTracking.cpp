/*
 * Sorts the window that holds the mouse by what Escape does to it: it goes back, it stops, or
 * neither. The first two functions judge a holder passed in by the caller, while the third finds
 * the holder itself and accepts either answer. The last one does not look at the capture; it asks
 * whether an open popup menu has the first claim on a key.
 */
#include "ui/docking/ZUDPEscapeEndsTracking.h"

#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/docking/ZUDPBaseTabWnd.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"

BOOL EscapeMovesMouseHolderBack(CWnd* pHolder, BOOL bGuidesShown)
{
    auto* pMoving = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, pHolder);
    auto* pDragged = DYNAMIC_DOWNCAST(CZUDPControlBar, pHolder);
    return (pMoving != nullptr && pMoving->IsMovingWithMouse() && !bGuidesShown) ||
           (pDragged != nullptr && pDragged->IsDragging() &&
            !pDragged->IsKindOf(RUNTIME_CLASS(CZUDPDockingControlBar)));
}

BOOL EscapeStopsMouseHolder(CWnd* pHolder)
{
    if (pHolder == nullptr)
        return FALSE;
    auto* pToolBar = DYNAMIC_DOWNCAST(CZUDPToolBar, pHolder);
    return pHolder->IsKindOf(RUNTIME_CLASS(CZUDPSlider)) || pHolder->IsKindOf(RUNTIME_CLASS(CZUDPMiniFrameWnd)) ||
           pHolder->IsKindOf(RUNTIME_CLASS(CZUDPDockingControlBar)) ||
           pHolder->IsKindOf(RUNTIME_CLASS(CZUDPBaseTabWnd)) || (pToolBar != nullptr && pToolBar->IsResizingButton());
}

BOOL IsEscapeForTheMouseHoldersDrag()
{
    if (!IsMouseButtonDown())
        return FALSE;
    // No capture, or a capturing window without a permanent CWnd object, gives null here and so
    // FALSE.
    CWnd* pHolder = CWnd::FromHandlePermanent(::GetCapture());
    // Every floating frame stops where it is when it does not go back: which
    // of the two the guides choose makes no difference here.
    return pHolder != nullptr && (EscapeMovesMouseHolderBack(pHolder, FALSE) || EscapeStopsMouseHolder(pHolder));
}

BOOL IsKeyForAnOpenMenu(const CWnd* pWnd)
{
    CZUDPPopupMenu* pPopup = g_activePopupMenu;
    if (!IsLiveWindow(pPopup) || !pPopup->IsWindowVisible())
        return FALSE;
    // A null pWnd, or one without a window, cannot lie in the menu, so the key is the menu's.
    const HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    return hWnd == nullptr || (hWnd != pPopup->m_hWnd && !::IsChild(pPopup->m_hWnd, hWnd));
}
