// The frame implementation's part as a menu owner: while a library popup
// menu is open, keys go to it, clicks outside close it, moves over other
// windows are eaten, and a click on the button that opened it does not
// open it again.
#include "ui/docking/ZUDPFrameImpl.h"

#include "framework/win/DocTemplate.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/Menu.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/commandbars.h"
#include "ui/commandbars/ZUDPCustomizeButton.h"
#include "ui/commandbars/ZUDPCustomizeMenuButton.h"
#include "ui/commandbars/ZUDPDropDownToolbarButton.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/commandbars/customize/ZUDPToolbarCustomize.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPPrintPreviewView.h"
#include "ui/foundation/ZUDPKeyboardManager.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPRibbonBar.h"

#include <cstdlib>

namespace {

// The popup menu of a window, while it still is one.
CZUDPPopupMenu* LivePopupOf(HWND hWnd)
{
    return IsLiveWindow(hWnd) ? DYNAMIC_DOWNCAST(CZUDPPopupMenu, CWnd::FromHandlePermanent(hWnd))
                                               : nullptr;
}

// The focus lies on the window or on one of its descendants.
BOOL FocusIsIn(HWND hWnd)
{
    const HWND hFocus = ::GetFocus();
    return hFocus != nullptr && (hFocus == hWnd || ::IsChild(hWnd, hFocus));
}

// A button of a live toolbar holds the focus (an embedded combo or edit).
BOOL ToolbarButtonHasFocus()
{
    for (POSITION pos = g_toolbarList.GetHeadPosition(); pos != nullptr;) {
        CZUDPToolBar* pBar = static_cast<CZUDPToolBar*>(g_toolbarList.GetNext(pos));
        if (!IsMappedWindow(pBar))
            continue;
        for (int i = 0; i < pBar->GetCount(); ++i) {
            const CZUDPToolbarButton* pButton = pBar->GetButtonAt(i);
            if (pButton != nullptr && pButton->HasFocus())
                return TRUE;
        }
    }
    return FALSE;
}

// The window is a view (or a window inside one).
BOOL IsViewWindow(HWND hWnd)
{
    for (HWND h = hWnd; h != nullptr && ::IsWindow(h); h = ::GetParent(h)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(h);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CView)))
            return TRUE;
        if ((::GetWindowLongA(h, GWL_STYLE) & WS_CHILD) == 0)
            break;
    }
    return FALSE;
}

} // namespace

void CZUDPFrameImpl::NotifyPopupMenuShowing(CZUDPPopupMenu* pMenu)
{
    if (g_uiEnvironment.m_accessibility && pMenu != nullptr && pMenu->GetSafeHwnd() != nullptr)
        g_uiEnvironment.NotifyAccessibilityEvent(EVENT_SYSTEM_MENUPOPUPSTART, pMenu->GetSafeHwnd(), OBJID_WINDOW,
                                                 CHILDID_SELF);
}

void CZUDPFrameImpl::NotifyPopupMenuClosed(CZUDPPopupMenu* pMenu)
{
    if (!g_uiEnvironment.m_accessibility)
        return;
    if (pMenu != nullptr && pMenu->GetSafeHwnd() != nullptr) {
        const BOOL bMenuEnd =
            pMenu->FindParentMenu() == nullptr && pMenu->m_pParentBtn != nullptr && !pMenu->m_bClosedWithEscape;
        g_uiEnvironment.NotifyAccessibilityEvent(bMenuEnd ? EVENT_SYSTEM_MENUEND : EVENT_SYSTEM_MENUPOPUPEND,
                                                 pMenu->GetSafeHwnd(), OBJID_WINDOW, CHILDID_SELF);
    }
    // The menu bar that keeps the focus tells again which button has it
    // (the bar is re-found by its window: it may have gone meanwhile). The
    // bar takes the button's index and announces it as child index + 1.
    const HWND hFocus = ::GetFocus();
    CZUDPMenuBar* pMenuBar = GetMenuBar();
    if (pMenuBar == nullptr || hFocus == nullptr || CWnd::FromHandlePermanent(hFocus) != pMenuBar)
        return;
    const int iTracked = pMenuBar->GetTrackedIndex();
    if (iTracked >= 0 && iTracked < pMenuBar->GetCount())
        pMenuBar->NotifyChildFocus(long(iTracked));
}

BOOL CZUDPFrameImpl::PreparePopupMenu(CZUDPPopupMenu* pMenu)
{
    if (m_pDockManager != nullptr && m_pDockManager->GetSmartDockingManager() != nullptr &&
        m_pDockManager->GetSmartDockingManager()->IsStartedAndShown())
        return FALSE;
    if (pMenu != nullptr && m_uiControlbarsMenuEntryID != 0 && m_pDockManager != nullptr) {
        CZUDPPopupMenuBar* pBar = pMenu->GetMenuBar();
        if (pBar != nullptr && pBar->FindCommandIndex(m_uiControlbarsMenuEntryID, 0) >= 0) {
            if (g_customizeMode)
                return FALSE;
            pMenu->ClearItems();
            CMenu menu;
            menu.CreatePopupMenu();
            m_pDockManager->BuildBarsMenu(menu, m_bViewMenuShowsToolbarsOnly);
            pBar->BuildItemsFromMenu(menu.GetSafeHmenu(), TRUE);
            m_pDockManager->OnBarsMenuShown();
            menu.DestroyMenu();
        }
    }
    g_activePopupMenu = pMenu;
    if (pMenu != nullptr && IsCustomizeMenu(pMenu))
        BuildCustomizeMenu(pMenu);
    if (pMenu == nullptr || g_customizeMode)
        return TRUE;
    // The bar that owns the topmost menu button takes the focus, so that
    // the keys of the open chain reach it.
    CZUDPToolBar* pOwnerBar = nullptr;
    for (CZUDPPopupMenu* pPopup = pMenu; pPopup != nullptr; pPopup = pPopup->FindParentMenu()) {
        if (pPopup->m_pParentBtn != nullptr) {
            CWnd* pParentWnd = pPopup->m_pParentBtn->parentWnd;
            pOwnerBar = DYNAMIC_DOWNCAST(CZUDPToolBar, pParentWnd);
        }
    }
    if (pOwnerBar != nullptr && !pOwnerBar->IsKindOf(RUNTIME_CLASS(CZUDPPopupMenuBar)) &&
        IsLiveWindow(pOwnerBar) && pOwnerBar->GetParentDockBar() != nullptr &&
        ::GetFocus() != pOwnerBar->m_hWnd)
        pOwnerBar->SetFocus();
    return TRUE;
}

BOOL CZUDPFrameImpl::IsPlainF1(const MSG* pMsg)
{
    return pMsg != nullptr && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F1 &&
           (HIWORD(pMsg->lParam) & KF_REPEAT) == 0 && !IsKeyDown(VK_SHIFT) && !IsKeyDown(VK_CONTROL) &&
           !IsKeyDown(VK_MENU);
}

BOOL CZUDPFrameImpl::ProcessKeyboard(int nKey, BOOL* pbProcessAccel)
{
    if (m_pFrame == nullptr || m_pFrame->GetSafeHwnd() == nullptr || !m_pFrame->IsWindowEnabled())
        return FALSE;
    if (pbProcessAccel != nullptr)
        *pbProcessAccel = TRUE;
    CZUDPPopupMenu* pPopup = g_activePopupMenu;
    if (IsLiveWindow(pPopup)) {
        if (pPopup->UsesShadowWindow()) {
            if (!FocusIsIn(pPopup->m_hWnd))
                pPopup->SendMessage(WM_CLOSE);
            return FALSE;
        }
        if (FocusIsIn(pPopup->m_hWnd) && ::GetFocus() != pPopup->m_hWnd)
            return FALSE;   // a control inside the popup takes its own keys
        pPopup->SendMessage(WM_KEYDOWN, WPARAM(nKey), 0);
        return TRUE;
    }
    if (m_pFrame->IsIconic())
        return TRUE;
    if (g_customizeMode)
        return FALSE;
    BYTE fVirt = 0;
    if (IsKeyDown(VK_MENU)) {
        fVirt |= FALT;
        if (IsKeyDown(VK_CONTROL))
            fVirt |= FCONTROL;
    } else if (IsKeyDown(VK_CONTROL)) {
        fVirt |= FCONTROL;
    }
    if (IsKeyDown(VK_SHIFT))
        fVirt |= FSHIFT;
    const BOOL bButtonFocused = ToolbarButtonHasFocus();
    if (!bButtonFocused) {
        CFrameWnd* pActive = m_pFrame->GetActiveFrame();
        if (CZUDPKeyboardManager::IsKeyAssigned(BYTE(fVirt | FVIRTKEY), WORD(nKey), m_pFrame, TRUE) ||
            (pActive != nullptr && pActive != m_pFrame &&
             CZUDPKeyboardManager::IsKeyAssigned(BYTE(fVirt | FVIRTKEY), WORD(nKey), pActive)))
            return FALSE;   // the accelerator runs
    }
    // Ctrl+F1 minimizes the ribbon or shows it whole again.
    if (fVirt == FCONTROL && nKey == VK_F1) {
        CZUDPRibbonBar* pRibbon = GetVisibleRibbonBar();
        if (pRibbon != nullptr && pRibbon->IsMinimizeAllowed() && pRibbon->GetActiveCategory() != nullptr) {
            pRibbon->ToggleMinimizedState();
            return TRUE;
        }
    }
    if (fVirt == FALT && OnMenuChar(UINT(nKey)))
        return TRUE;
    if (bButtonFocused && pbProcessAccel != nullptr)
        *pbProcessAccel = FALSE;   // Ctrl+S in a focused combo stays in the combo
    return FALSE;
}

BOOL CZUDPFrameImpl::ProcessMouseClick(UINT uiMsg, POINT pt, HWND hWnd)
{
    // A click ends the ribbon's key tips and its keyboard mode, and gives
    // the keys back to the frame (the bar says how): a window that takes
    // none at the click (the frame's own empty area) leaves them with the
    // frame, where the next Alt shows the key tips again rather than only
    // taking the focus back from the bar.
    if (CZUDPRibbonBar* pRibbon = GetVisibleRibbonBar())
        pRibbon->EndKeysAtPress(pt);
    // So does the menu bar that Alt or F10 gave the keys (a title marked,
    // no menu open) at a press anywhere but on itself: kept, the keys
    // typed next went to its titles, and the next Alt only took them back
    // to the frame.  Its own press opens a title's menu as ever.
    CZUDPMenuBar* pMenuBar = GetMenuBar();
    if (!g_customizeMode && IsLiveWindow(pMenuBar) && ::GetFocus() == pMenuBar->GetSafeHwnd() &&
        !IsLiveWindow(g_activePopupMenu) && hWnd != pMenuBar->GetSafeHwnd() && IsLiveWindow(m_pFrame))
        m_pFrame->SetFocus();
    if (uiMsg == WM_LBUTTONDOWN && (g_customizeMode || IsKeyDown(VK_MENU))) {
        for (POSITION pos = g_toolbarList.GetHeadPosition(); pos != nullptr;) {
            CZUDPToolBar* pBar = static_cast<CZUDPToolBar*>(g_toolbarList.GetNext(pos));
            if (!IsMappedWindow(pBar))
                continue;
            CPoint ptBar(pt);
            pBar->ScreenToClient(&ptBar);
            const int iHit = pBar->HitTest(ptBar);
            if (iHit < 0)
                continue;
            CZUDPToolbarButton* pButton = pBar->GetButtonAt(iHit);
            if (pButton != nullptr && pButton->OwnsWindow(hWnd) && pButton->Rect().PtInRect(ptBar)) {
                pBar->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(ptBar.x, ptBar.y));
                return TRUE;
            }
            break;
        }
    }
    CZUDPPopupMenu* pPopup = g_activePopupMenu;
    if (!g_customizeMode && IsLiveWindow(pPopup)) {
        const int nArea = pPopup->HitTestArea(pt);
        if (nArea == CZUDPPopupMenu::kShadowRight || nArea == CZUDPPopupMenu::kShadowBottom) {
            pPopup->SendMessage(WM_CLOSE);
            if (m_pFrame != nullptr)
                m_pFrame->SetFocus();
            return TRUE;
        }
        if (nArea == CZUDPPopupMenu::kOutside) {
            CRect rectButton;
            CWnd* pButtonWnd = pPopup->GetParentButtonRect(rectButton);
            CZUDPPopupMenuBar* pParentBar = DYNAMIC_DOWNCAST(CZUDPPopupMenuBar, pButtonWnd);
            if (IsLiveWindow(pButtonWnd)) {
                CPoint ptButton(pt);
                pButtonWnd->ScreenToClient(&ptButton);
                if (rectButton.PtInRect(ptButton)) {
                    // A click on the button that opened the popup closes it
                    // here and is eaten, so the button does not open it
                    // again.  A submenu stays open, unless a ribbon panel's
                    // menu bar opened it.
                    const BOOL bStays = (pParentBar != nullptr && !pParentBar->IsRibbonPanelBar()) ||
                                        pPopup->IsSendingCommand();
                    if (!bStays) {
                        pPopup->SendMessage(WM_CLOSE);
                        return TRUE;
                    }
                    // A right click on a ribbon element's open popup goes on
                    // to the element.
                    return !(pPopup->GetRibbonElement() != nullptr &&
                             (uiMsg == WM_RBUTTONDOWN || uiMsg == WM_RBUTTONUP));
                }
            }
            if (pParentBar != nullptr) {
                // Closing a lingering submenu may delete this very popup:
                // both popups are found again by their windows.
                const HWND hPopup = pPopup->GetSafeHwnd();
                const CZUDPPopupMenu* pHostBefore = DYNAMIC_DOWNCAST(CZUDPPopupMenu, pParentBar->GetParent());
                const HWND hHost = pHostBefore != nullptr ? pHostBefore->GetSafeHwnd() : nullptr;
                pParentBar->CloseLingeringSubmenu();
                pPopup = LivePopupOf(hPopup);
                CZUDPPopupMenu* pHost = LivePopupOf(hHost);
                if (IsLiveWindow(pHost)) {
                    const int nHostArea = pHost->HitTestArea(pt);
                    if (nHostArea == CZUDPPopupMenu::kItems || nHostArea == CZUDPPopupMenu::kTearOffCaption)
                        return FALSE;
                    if (nHostArea == CZUDPPopupMenu::kShadowRight || nHostArea == CZUDPPopupMenu::kShadowBottom) {
                        pHost->SendMessage(WM_CLOSE);
                        if (m_pFrame != nullptr)
                            m_pFrame->SetFocus();
                        return TRUE;
                    }
                }
                // The popup was the lingering submenu: the click outside
                // closes the popup that held it.
                if (pPopup == nullptr)
                    pPopup = pHost;
            }
            if (!IsLiveWindow(pPopup) || pPopup->IsSendingCommand())
                return FALSE;
            // Asked before the popup goes: some popups keep a press that
            // closed them from reaching a view.
            const BOOL bPassOn = pPopup->PassesOutsideClick();
            pPopup->SendMessage(WM_CLOSE);
            CWnd* pFocus = CWnd::FromHandlePermanent(::GetFocus());
            if (m_pFrame != nullptr && pFocus != nullptr && pFocus->IsKindOf(RUNTIME_CLASS(CZUDPToolBar)))
                m_pFrame->SetFocus();
            return !bPassOn && IsViewWindow(hWnd);
        }
        return FALSE;   // items or tear-off caption: the popup's own
    }
    if (m_pFrame != nullptr && hWnd == m_pFrame->GetSafeHwnd() && TrackSystemMenu(uiMsg, CPoint(pt)))
        return TRUE;
    return FALSE;
}

BOOL CZUDPFrameImpl::ProcessMouseMove(POINT pt)
{
    CZUDPPopupMenu* pPopup = g_activePopupMenu;
    if (g_customizeMode || !IsLiveWindow(pPopup))
        return FALSE;
    CRect rectPopup;
    pPopup->GetWindowRect(&rectPopup);
    if (rectPopup.PtInRect(pt))
        return FALSE;
    // Moves over the bars of the open chain still reach them (to switch
    // the open submenu); every other window is kept from hot-tracking.
    if (pPopup->GetMenuBar() != nullptr && pPopup->GetMenuBar()->FindAncestorBarAt(pt) != nullptr)
        return FALSE;
    return TRUE;
}

BOOL CZUDPFrameImpl::ProcessMouseWheel(WPARAM wParam, LPARAM lParam)
{
    CZUDPPopupMenu* pPopup = g_activePopupMenu;
    if (!IsLiveWindow(pPopup))
        return FALSE;
    if (pPopup->m_bScrollable)
        pPopup->SendMessage(WM_MOUSEWHEEL, wParam, lParam);
    if (IsLiveWindow(pPopup) && pPopup->UsesShadowWindow() && !FocusIsIn(pPopup->m_hWnd))
        pPopup->SendMessage(WM_CLOSE);
    return TRUE;
}

BOOL CZUDPFrameImpl::OnMenuCharMessage(WPARAM wParam)
{
    const SHORT nKey = ::VkKeyScanA(CHAR(LOWORD(wParam)));
    return nKey != -1 && OnMenuChar(UINT(LOBYTE(nKey)));
}

BOOL CZUDPFrameImpl::OnMenuChar(UINT nChar)
{
    if (CZUDPRibbonBar* pRibbon = GetVisibleRibbonBar()) {
        if (pRibbon->TranslateMenuChar(nChar))
            return TRUE;
    }
    const BOOL bPreview = AreBarsHiddenForPreview();
    CZUDPMenuBar* pMenuBar = GetMenuBar();
    if (!bPreview && IsLiveWindow(pMenuBar) && pMenuBar->IsWindowVisible() &&
        pMenuBar->TranslateShortcut(nChar))
        return TRUE;
    for (POSITION pos = g_toolbarList.GetHeadPosition(); pos != nullptr;) {
        CZUDPToolBar* pBar = static_cast<CZUDPToolBar*>(g_toolbarList.GetNext(pos));
        if (!IsMappedWindow(pBar) || pBar == pMenuBar)
            continue;
        if (!pBar->IsWindowVisible() || ::GetAncestor(pBar->m_hWnd, GA_ROOT) != m_pFrame->GetSafeHwnd())
            continue;
        if (bPreview && !pBar->IsKindOf(RUNTIME_CLASS(CZUDPPrintPreviewToolBar)))
            continue;
        if (pBar->TranslateShortcut(nChar))
            return TRUE;
    }
    return FALSE;
}

BOOL CZUDPFrameImpl::AreBarsHiddenForPreview() const
{
    return m_pDockManager != nullptr && m_pDockManager->IsPrintPreviewValid();
}

void CZUDPFrameImpl::OnDeactivateFrame()
{
    CZUDPMenuBar* pMenuBar = GetMenuBar();
    if (!g_customizeMode && IsLiveWindow(g_activePopupMenu) && IsLiveWindow(pMenuBar))
        pMenuBar->Deactivate();
    // The focus went elsewhere already: it is not taken back.
    if (CZUDPRibbonBar* pRibbon = GetVisibleRibbonBar())
        pRibbon->LeaveKeyTipMode(FALSE);
}

void CZUDPFrameImpl::OnActivateApp(BOOL bActive)
{
    if (m_bInPlaceItemActive || bActive)
        return;
    if (CZUDPRibbonBar* pRibbon = GetVisibleRibbonBar()) {
        pRibbon->HideKeyTips();
        pRibbon->ResetInteractionState();
    }
    if (g_uiEnvironment.m_keyboardCuesNow && !g_uiEnvironment.m_keyboardCuesSetting) {
        g_uiEnvironment.m_keyboardCuesNow = FALSE;
        CZUDPToolBar::RedrawMnemonicButtons();
    }
}

void CZUDPFrameImpl::OnCustomizeMode(BOOL bOn)
{
    if (bOn && IsLiveWindow(g_activePopupMenu))
        g_activePopupMenu->SendMessage(WM_CLOSE);
}

BOOL CZUDPFrameImpl::ProcessSysKeyUp(WPARAM wParam, LPARAM lParam)
{
    CZUDPRibbonBar* pRibbon = GetVisibleRibbonBar();
    if (pRibbon != nullptr && pRibbon->HandleSysKeyUp(m_pFrame, wParam, lParam))
        return TRUE;
    CZUDPMenuBar* pMenuBar = GetMenuBar();
    // The Alt that closed the open popups leaves the menus altogether,
    // whichever bar opened them: its release gives the menu bar nothing.
    if (wParam == VK_MENU && m_bAltClosedPopups) {
        m_bAltClosedPopups = FALSE;
        return TRUE;
    }
    m_bAltClosedPopups = FALSE;
    const BOOL bMenuKey = wParam == VK_MENU || (wParam == VK_F10 && !IsKeyDown(VK_CONTROL) && !IsKeyDown(VK_SHIFT));
    if (bMenuKey && IsLiveWindow(pMenuBar) && pMenuBar->IsWindowVisible()) {
        if (::GetFocus() == pMenuBar->GetSafeHwnd()) {
            if (IsLiveWindow(m_pFrame))
                m_pFrame->SetFocus();
        } else if ((lParam & (1 << 29)) == 0) {
            // Alt still held (bit 29) means the release ends an Alt+key
            // chord: only a lone press gives the bar the focus.
            pMenuBar->SetFocus();
        }
        return TRUE;
    }
    return IsLiveWindow(g_activePopupMenu);
}

// ---------------------------------------------------------------------------
// The "Add or Remove Buttons" list

CMap<UINT, UINT, UINT, UINT> g_customizeMenuCommands;

namespace {

// The names commands go by in the Add or Remove Buttons list: as the
// customization sheet's catalogue lists them (built from the frame's
// menus, without the window).  A command the catalogue does not know goes
// by the tooltip part of its string (after the line feed), or the whole
// string, without the "&" marks.
class CCommandNames {
public:
    explicit CCommandNames(CFrameWnd* pFrame) : m_sheet(pFrame, TRUE) {}

    CString NameOf(UINT nID) const
    {
        if (nID == 0 || nID == (UINT)-1)
            return CString();
        if (LPCTSTR lpszName = m_sheet.GetCommandName(nID))
            return CString(lpszName);
        CString text;
        if (!text.LoadString(nID))
            return CString();
        const int nBreak = text.Find('\n');
        if (nBreak >= 0)
            text = text.Mid(nBreak + 1);
        text.Remove('&');
        return text;
    }

private:
    CZUDPToolbarCustomize m_sheet;
};

// The frame whose menus name a toolbar's commands: the toolbar's own
// top-level frame.
CFrameWnd* NamingFrameOf(CZUDPToolBar* pToolBar)
{
    CWnd* pTop = pToolBar != nullptr ? pToolBar->GetTopLevelParent() : nullptr;
    return DYNAMIC_DOWNCAST(CFrameWnd, pTop);
}

// A row of the list for a button: its command (0 and -1 become -20), its
// image (the user image when it shows one), and the given text.
CZUDPCustomizeMenuButton* MakeCustomizeRow(const CZUDPToolbarButton& button, const CString& text)
{
    const UINT nID = CZUDPCustomizeMenuButton::RowCommandOf(button);
    auto* pRow = new CZUDPCustomizeMenuButton(nID, nullptr, button.GetActiveImage(), text, button.usesUserImage);
    return pRow;
}

} // namespace

BOOL CZUDPFrameImpl::IsCustomizeMenu(CZUDPPopupMenu* pMenu)
{
    if (pMenu == nullptr)
        return FALSE;
    CZUDPPopupMenu* pAddRemove = pMenu->FindParentMenu();
    CZUDPPopupMenu* pOptions = pAddRemove != nullptr ? pAddRemove->FindParentMenu() : nullptr;
    if (pOptions == nullptr || pOptions->m_iCustomizeMenuKind != 1)
        return FALSE;
    if (pAddRemove->m_pParentBtn == nullptr)
        return TRUE;
    CString strAddRemove;
    strAddRemove.LoadString(IDS_ZUDP_ADD_REMOVE_BUTTONS);
    return !strAddRemove.IsEmpty() && pAddRemove->m_pParentBtn->text.Find(strAddRemove) >= 0;
}

void CZUDPFrameImpl::BuildCustomizeMenu(CZUDPPopupMenu* pMenu)
{
    CZUDPPopupMenu* pAddRemove = pMenu->FindParentMenu();
    CZUDPPopupMenu* pOptions = pAddRemove != nullptr ? pAddRemove->FindParentMenu() : nullptr;
    if (pOptions == nullptr)
        return;
    CZUDPPopupMenuBar* pItems = pMenu->GetMenuBar();
    if (pItems == nullptr)
        return;

    CZUDPToolBar* pToolBar = nullptr;
    if (pOptions->m_pParentBtn != nullptr) {
        if (!pOptions->m_pParentBtn->IsKindOf(RUNTIME_CLASS(CCustomizeButton)))
            return;
        // The placeholder's text is the toolbar's control id; a text that
        // is no number names no toolbar.
        const CZUDPToolbarButton* pPlaceholder = pItems->GetButtonAt(0);
        const CString strId = pPlaceholder != nullptr ? pPlaceholder->text : CString();
        char* pEnd = nullptr;
        const long nId = strtol(strId, &pEnd, 10);
        if (!strId.IsEmpty() && pEnd != nullptr && *pEnd == '\0') {
            for (POSITION pos = g_toolbarList.GetHeadPosition(); pos != nullptr;) {
                CZUDPToolBar* pBar = DYNAMIC_DOWNCAST(CZUDPToolBar, g_toolbarList.GetNext(pos));
                if (IsLiveWindow(pBar) && pBar->GetDlgCtrlID() == int(nId) &&
                    pBar->OffersAddRemoveButtons()) {
                    pToolBar = pBar;
                    break;
                }
            }
        }
        if (pToolBar == nullptr)
            pToolBar = DYNAMIC_DOWNCAST(CZUDPToolBar, pOptions->m_pParentBtn->parentWnd);
    } else {
        // The caption of a floating frame opened it: the window that owns
        // the popup is the frame's owner (the program's frame), the window
        // it was opened from is the floating frame.
        CWnd* pOpener = pOptions->LiveCreator();
        CZUDPMiniFrameWnd* pMiniFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, pOpener);
        if (pMiniFrame == nullptr && pOpener != nullptr)
            pMiniFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, pOpener->GetParent());
        if (pMiniFrame == nullptr)
            return;
        pToolBar = DYNAMIC_DOWNCAST(CZUDPToolBar, pMiniFrame->GetHostedBar());
    }
    if (!IsLiveWindow(pToolBar))
        return;

    pMenu->ClearItems();
    g_customizeButtonToolbar = pToolBar;
    g_customizeMenuCommands.RemoveAll();
    BOOL bListed = FALSE;
    {   // the sheet goes before the frame's hook runs
        const CCommandNames names(m_pFrame != nullptr ? m_pFrame : NamingFrameOf(pToolBar));
        for (int i = 0; i < pToolBar->GetCount(); ++i) {
            CZUDPToolbarButton* pButton = pToolBar->GetButtonAt(i);
            if (pButton == nullptr || (pButton->style & TBBS_SEPARATOR) || pButton->IsKindOf(RUNTIME_CLASS(CCustomizeButton)))
                continue;
            g_customizeMenuCommands.SetAt(pButton->commandId, 0);
            CString text = pButton->text;
            if (text.IsEmpty())
                text = names.NameOf(pButton->commandId);
            CZUDPCustomizeMenuButton* pRow = MakeCustomizeRow(*pButton, text);
            pRow->BindToToolbarPosition(i, TRUE);
            pMenu->InsertItemCopy(*pRow, -1);
            delete pRow;
            bListed = TRUE;
        }
    }
    pMenu->m_iCustomizeMenuKind = 0;
    CallCustomizeMenuHook(pMenu, pToolBar->GetResourceID());

    if (bListed) {
        CZUDPToolbarButton separator;
        separator.style = TBBS_SEPARATOR;
        pMenu->InsertItemCopy(separator, -1);
    }
    CZUDPCustomizeMenuButton reset((UINT)-20, nullptr, -1, nullptr);
    reset.text.LoadString(IDS_ZUDP_RESET_TOOLBAR);
    reset.BindToToolbarPosition(ID_ZUDP_RESET_TOOLBAR_ROW, TRUE);
    pMenu->InsertItemCopy(reset, -1);
}

void CZUDPFrameImpl::AddResourceButtons(CZUDPPopupMenu* pMenu, UINT uiToolbarResId)
{
    (void)uiToolbarResId;
    CZUDPToolBar* pToolBar = g_customizeButtonToolbar;
    if (pMenu == nullptr || !IsLiveWindow(pToolBar))
        return;
    const CCommandNames names(NamingFrameOf(pToolBar));
    int iPosition = 0;
    for (POSITION pos = pToolBar->GetOriginalItems().GetHeadPosition(); pos != nullptr; ++iPosition) {
        CZUDPToolbarButton* pItem = DYNAMIC_DOWNCAST(CZUDPToolbarButton, pToolBar->GetOriginalItems().GetNext(pos));
        if (pItem == nullptr || (pItem->style & TBBS_SEPARATOR) || pItem->IsKindOf(RUNTIME_CLASS(CCustomizeButton)))
            continue;
        UINT uiDummy = 0;
        if (g_customizeMenuCommands.Lookup(pItem->commandId, uiDummy))
            continue;
        // A command the toolbar still offers inside one of its buttons is
        // on the toolbar.
        BOOL bInside = FALSE;
        for (int i = 0; i < pToolBar->GetCount() && !bInside; ++i) {
            CZUDPToolbarButton* pButton = pToolBar->GetButtonAt(i);
            if (auto* pDropDown = DYNAMIC_DOWNCAST(CZUDPDropDownToolbarButton, pButton)) {
                CZUDPToolBar* pSource = pDropDown->GetSourceToolbar();
                bInside = pSource != nullptr && pSource->FindCommandIndex(pItem->commandId) >= 0;
            } else if (auto* pMenuButton = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, pButton)) {
                if (!pMenuButton->lockedItems)
                    continue;
                for (POSITION posSub = pMenuButton->subItems.GetHeadPosition(); posSub != nullptr && !bInside;) {
                    auto* pSub = DYNAMIC_DOWNCAST(CZUDPToolbarButton, pMenuButton->subItems.GetNext(posSub));
                    bInside = pSub != nullptr && pSub->commandId == pItem->commandId;
                }
            }
        }
        if (bInside)
            continue;
        CZUDPCustomizeMenuButton* pRow = MakeCustomizeRow(*pItem, names.NameOf(pItem->commandId));
        pRow->BindToToolbarPosition(iPosition, FALSE);
        if (pMenu->InsertItemCopy(*pRow, iPosition) < 0)
            pMenu->InsertItemCopy(*pRow, -1);
        delete pRow;
    }
}

BOOL CZUDPFrameImpl::CallCustomizeMenuHook(CZUDPPopupMenu* pMenu, UINT uiToolbarResId)
{
    CZUDPFrameDockSite* pSite = ButtonTooltipSiteOf(m_pFrame, FALSE);
    return pSite != nullptr && pSite->OnFillCustomizeMenu(pMenu, uiToolbarResId);
}
