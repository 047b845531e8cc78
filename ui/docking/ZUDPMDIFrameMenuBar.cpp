// The MDI frame's side of the menu bar: the menus MDI switches between go
// to the bar, and the bar follows the active child's maximized state.
#include "ui/docking/ZUDPFrameWnd.h"

#include "framework/win/DocTemplate.h"
#include "framework/win/WinApp.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPToolbarSystemMenuButton.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/ribbon/ZUDPRibbonBar.h"


namespace {

BOOL IsShownBar(CWnd* pBar) { return IsLiveWindow(pBar) && pBar->IsWindowVisible(); }

} // namespace

BOOL CZUDPMDIFrameWnd::ApplyMenuToMenuBar(HMENU hMenu)
{
    CZUDPMenuBar* pMenuBar = m_Impl.GetMenuBar();
    // An OLE item active in place with its own window shows the menu it
    // merged as the frame's native menu.
    if (HasInPlaceItemWindow())
        return FALSE;
    CZUDPRibbonBar* pRibbon = GetRibbonBar();
    if (pRibbon != nullptr && (IsShownBar(pRibbon) || m_bFullScreen)) {
        ::SetMenu(m_hWnd, nullptr);
        UpdateRibbonMDIButtons();
        return TRUE;
    }
    if (!IsLiveWindow(pMenuBar))
        return FALSE;
    ::SetMenu(m_hWnd, nullptr);
    if (hMenu == nullptr)
        hMenu = m_Impl.m_hDefaultMenu;
    pMenuBar->CreateFromMenu(hMenu, hMenu == m_Impl.m_hDefaultMenu, FALSE);
    // An open Menu page names the menu the frame put on the bar (a document
    // opened or closed meanwhile): it named the menu it showed before while
    // the bar showed another, whose buttons the user then edited.
    if (pMenuBar->GetMenuPage() != nullptr && CZUDPMenuBar::s_selectMenuOnPage != nullptr) {
        CDocTemplate* pShown = nullptr;
        CWinApp* pApp = AfxGetApp();
        for (POSITION pos = pApp != nullptr && pApp->m_pDocManager != nullptr ? pApp->GetFirstDocTemplatePosition() : nullptr;
             pos != nullptr && pShown == nullptr;) {
            auto* pTemplate = DYNAMIC_DOWNCAST(CMultiDocTemplate, pApp->GetNextDocTemplate(pos));
            if (pTemplate != nullptr && pTemplate->m_hMenuShared == hMenu)
                pShown = pTemplate;
        }
        if (pShown != nullptr || hMenu == pMenuBar->GetDefaultMenu())
            CZUDPMenuBar::s_selectMenuOnPage(pMenuBar->GetMenuPage(), pShown);
    }
    return TRUE;
}

void CZUDPMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    if (hMenuAlt == nullptr)
        hMenuAlt = GetActiveMenu();
    if (ApplyMenuToMenuBar(hMenuAlt)) {
        // The MDI client still keeps the window list in the Window popup
        // (the frame's own menu stays as it is).
        MDISetMenu(nullptr, GetWindowMenuPopup(hMenuAlt));
        UpdateMenuBarMDIButtons();
        return;
    }
    CMDIFrameWnd::OnUpdateFrameMenu(hMenuAlt);
}

void CZUDPMDIFrameWnd::OnMDIChildChanged(CWnd* pChild, BOOL bDestroying)
{
    UpdateMenuBarMDIButtons(bDestroying && pChild != nullptr ? pChild->GetSafeHwnd() : nullptr);
}

void CZUDPMDIFrameWnd::UpdateRibbonMDIButtons(HWND hWndGoing)
{
    CZUDPRibbonBar* pRibbon = GetRibbonBar();
    if (pRibbon == nullptr)
        return;
    BOOL bMaximized = FALSE;
    HWND hWndActive = MDIGetActiveHwnd(&bMaximized);
    if (hWndActive == hWndGoing || hWndActive == nullptr) {
        hWndActive = nullptr;
        bMaximized = FALSE;
    }
    // The maximized child's caption buttons at the end of the tab row:
    // rebuilt when the maximized state changes, pointed at the child that
    // became active otherwise.
    CWnd* pActive = hWndActive != nullptr ? CWnd::FromHandle(hWndActive) : nullptr;
    if (pRibbon->IsMDIChildMaximized() != bMaximized)
        pRibbon->UpdateMDIChildCaptionButtons(bMaximized, pActive);
    else if (bMaximized)
        pRibbon->SetCaptionButtonsTarget(pActive);
}

void CZUDPMDIFrameWnd::UpdateMenuBarMDIButtons(HWND hWndGoing)
{
    UpdateRibbonMDIButtons(hWndGoing);
    BOOL bMaximized = FALSE;
    HWND hWndActive = MDIGetActiveHwnd(&bMaximized);
    if (hWndActive == hWndGoing || hWndActive == nullptr) {
        hWndActive = nullptr;
        bMaximized = FALSE;
    }
    CZUDPMenuBar* pMenuBar = m_Impl.GetMenuBar();
    if (!IsLiveWindow(pMenuBar))
        return;
    // Another maximized child became active: its icon and its buttons.
    if (bMaximized && pMenuBar->AreMDIButtonsShown()) {
        CZUDPToolbarSystemMenuButton* pIcon = pMenuBar->GetSystemMenuButton();
        const HMENU hSysMenu = ::GetSystemMenu(hWndActive, FALSE);
        if (pIcon != nullptr && pIcon->systemMenu != hSysMenu)
            pMenuBar->UpdateMDIChildButtons(FALSE, nullptr, FALSE);
    }
    pMenuBar->UpdateMDIChildButtons(bMaximized, hWndActive != nullptr ? CWnd::FromHandle(hWndActive) : nullptr, TRUE);
}

void CZUDPMDIFrameWnd::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    if (lpwndpos != nullptr && (lpwndpos->flags & SWP_FRAMECHANGED) != 0)
        m_Impl.UpdateWindowRegion(lpwndpos->flags, lpwndpos->cx, lpwndpos->cy);
    Default();
    m_Impl.OnFrameWindowPosChanged(lpwndpos);
    UpdateMenuBarMDIButtons();
}
