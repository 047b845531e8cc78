// The tab window's reactions: activating a tab, scrolling the row with its
// buttons, the list of tabs, keyboard switching, the mouse in the row (the
// shared scroll bar's splitter, the resize bar, an MDI tab strip's moves,
// clicks passed to the owner), the shared scroll bar and tooltips.
#include "ui/docking/ZUDPTabWnd.h"

#include "framework/Map.h"
#include "framework/win/DocTemplate.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPBaseControlBar.h"
#include "ui/commandbars/ZUDPTabbedToolbar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarDropSource.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPContextMenuManager.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPPngImage.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "res/ui/docking.h"

#include <mbstring.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Set while the shared scroll bar passes a scroll on to the active window
// (of any tab window).
BOOL g_forwardingSharedScroll = FALSE;

// A label as a menu item shows it: every single "&" doubled.
CString MenuLabel(const CString& strLabel)
{
    CString strItem;
    for (int i = 0; i < strLabel.GetLength(); ++i) {
        const char ch = strLabel[i];
        if (ch == '&' && i + 1 < strLabel.GetLength() && strLabel[i + 1] == '&') {
            strItem += "&&";
            ++i;
        } else if (ch == '&') {
            strItem += "&&";
        } else {
            strItem += ch;
        }
    }
    return strItem;
}

} // namespace

CMap<UINT, UINT, HICON, HICON> g_tabMenuIcons;

HICON CZUDPTabWnd::LookupTabMenuIcon(UINT uiCommand)
{
    HICON hIcon = nullptr;
    return g_tabMenuIcons.Lookup(uiCommand, hIcon) ? hIcon : nullptr;
}

// --- activation --------------------------------------------------------------

BOOL CZUDPTabWnd::ActivateTab(int iTab)
{
    if (!IsValidTab(iTab) || iTab >= m_arTabs.GetSize())
        return FALSE;
    if (iTab == m_iActiveTab) {
        if (IsMDITabStrip())
            ActivateMDIChildOfTab(m_iActiveTab);
        return TRUE;
    }
    // The owner is asked, and told, as the tab changes; its handlers, and
    // the tab's window as it is shown and activated, may end this window
    // (the owner closes it): nothing of it is touched after that, and the
    // answer is FALSE, as for a change refused (the caller asks the window
    // no more either).
    const HWND hWnd = m_hWnd;
    auto gone = [this, hWnd] { return hWnd != nullptr && !IsLiveWindowOf(hWnd, this); };
    if (FireActiveTabChanging(iTab) || gone())
        return FALSE;

    const BOOL bHadActive = m_iActiveTab >= 0;
    CWnd* pOldWnd = GetActiveTabWindow();
    if (bHadActive && m_bHideInactiveWindow && pOldWnd != nullptr && pOldWnd->GetSafeHwnd() != nullptr) {
        // The page hidden, and the one shown below, may end this window
        // (the program closes the pane it lives in as the page comes or
        // goes), or take tabs out.
        pOldWnd->ShowWindow(SW_HIDE);
        if (gone() || !IsValidTab(iTab) || iTab >= m_arTabs.GetSize())
            return FALSE;
    }
    m_iActiveTab = iTab;
    HideActiveWindowScrollBar();

    // A tab without a window is active all the same: the change is shown
    // and announced like any other.
    CWnd* pNewWnd = m_arTabs[iTab]->m_pWnd;
    const BOOL bHasWindow = pNewWnd != nullptr && pNewWnd->GetSafeHwnd() != nullptr;
    if (bHasWindow) {
        pNewWnd->ShowWindow(SW_SHOW);
        if (gone())
            return FALSE;
        if (!m_bHideInactiveWindow)
            pNewWnd->BringWindowToTop();
        if (m_bAutoSizeWindow) {
            // One pixel wider first, so the window always gets a size
            // message.
            pNewWnd->SetWindowPos(nullptr, 0, 0, m_rectWndArea.Width() + 1, m_rectWndArea.Height(),
                                  SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            if (gone())
                return FALSE;
            pNewWnd->SetWindowPos(nullptr, 0, 0, m_rectWndArea.Width(), m_rectWndArea.Height(),
                                  SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (gone())
            return FALSE;
    }
    // With the tab list the tab is brought into view by moving it to the
    // front, which the owner hears as the active tab moving.
    EnsureTabVisible(m_iActiveTab);
    if (gone())
        return FALSE;
    if (m_bFlat)
        SyncSharedScrollBar();

    CWnd* pParent = m_hWnd != nullptr ? GetParent() : nullptr;
    CZUDPTabbedControlBar* pTabbedBar = DYNAMIC_DOWNCAST(CZUDPTabbedControlBar, pParent);
    if (pTabbedBar != nullptr && pTabbedBar->CaptionFollowsTab()) {
        pTabbedBar->SetWindowText(m_arTabs[iTab]->m_strText);
        CWnd* pHolder = pTabbedBar->GetParentMiniFrame();
        if (pHolder == nullptr)
            pHolder = pTabbedBar;
        pHolder->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
    }

    if (m_bIsActiveTabBold || m_bActiveTabCloseButton)
        RecalcLayout();
    if (m_hWnd != nullptr) {
        Invalidate();
        UpdateWindow();
    }

    if (bHadActive && bHasWindow) {
        CView* pView = DYNAMIC_DOWNCAST(CView, pNewWnd);
        CFrameWnd* pFrame = pView != nullptr ? pView->GetParentFrame() : nullptr;
        if (pView != nullptr && !m_bNoViewActivation && pFrame != nullptr)
            pFrame->SetActiveView(pView, TRUE);
        else
            pNewWnd->SetFocus();
        if (gone())
            return FALSE;
    }

    if (m_btnClose.GetSafeHwnd() != nullptr && bHasWindow) {
        BOOL bCanClose = FALSE;
        HMENU hSysMenu = ::GetSystemMenu(pNewWnd->GetSafeHwnd(), FALSE);
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE;
        if (hSysMenu != nullptr && ::GetMenuItemInfoA(hSysMenu, SC_CLOSE, FALSE, &info))
            bCanClose = (info.fState & (MFS_GRAYED | MFS_DISABLED)) == 0;
        m_btnClose.EnableWindow(bCanClose);
    }

    FireActiveTabChanged(m_iActiveTab);
    if (gone())
        return FALSE;

    if (pTabbedBar != nullptr && bHasWindow && pNewWnd->IsKindOf(RUNTIME_CLASS(CZUDPBaseControlBar))) {
        // The tabbed pane rolls up when floating as its active pane asks.
        const DWORD dwRollUp = ZUDP_CBRS_AUTO_ROLLUP;
        const DWORD dwPaneStyle = static_cast<CZUDPBaseControlBar*>(pNewWnd)->GetControlBarStyle();
        pTabbedBar->SetControlBarStyle((pTabbedBar->GetControlBarStyle() & ~dwRollUp) | (dwPaneStyle & dwRollUp));
        // Its floating frame starts or stops rolling up (and shows or hides
        // its pin button) with it.
        if (CZUDPMiniFrameWnd* pFloating = pTabbedBar->GetParentMiniFrame(TRUE)) {
            if (dwPaneStyle & dwRollUp)
                pFloating->StartRollUpIfWanted();
            else
                pFloating->StopRollUpIfUnwanted();
        }
    }
    return TRUE;
}

void CZUDPTabWnd::ActivateMDIChildOfTab(int iTab)
{
    if (iTab == -1) {
        if (m_iActiveTab < 0)
            return;
        iTab = m_iActiveTab;
    }
    // The activations may end this window (its owner closes it): nothing
    // of it is touched after that.
    const HWND hWnd = m_hWnd;
    if (iTab != m_iActiveTab && !ActivateTab(iTab))
        return;
    if (hWnd != nullptr && !IsLiveWindowOf(hWnd, this))
        return;
    // The MDI client activates the child named in wParam: the tab's own
    // child window.
    CWnd* pParent = GetParent();
    if (pParent != nullptr)
        pParent->SendMessage(WM_MDIACTIVATE, WPARAM(AfxSafeHwnd(GetTabWindow(iTab))), 0);
    if (hWnd != nullptr && IsLiveWindowOf(hWnd, this))
        SetFocus();
}

// --- scrolling ---------------------------------------------------------------

BOOL CZUDPTabWnd::EnsureTabVisible(int iTab)
{
    if (!IsValidTab(iTab))
        return FALSE;
    if (!m_bScroll || m_rectTabsArea.Width() <= 0)
        return TRUE;
    const CRect r = m_arTabs[iTab]->m_rect;
    const CRect& strip = m_rectTabsArea;
    if (m_bTabListMenu) {
        if (r.left >= strip.right || r.IsRectEmpty())
            CZUDPBaseTabWnd::MoveTab(iTab, 0);
        return TRUE;
    }
    if (!(m_bIsStyle4 || m_bIsStyle5 || m_bIsStyle6Or7)) {
        if (r.left < strip.left)
            m_nTabsHorzOffset += r.left - strip.left;
        else if (r.right > strip.right && r.Width() <= strip.Width())
            m_nTabsHorzOffset += r.right - strip.right;
        else
            return TRUE;
    } else {
        if (r.left >= strip.left && r.right <= strip.right)
            return TRUE;
        const int nStep = strip.Height() - 5;
        int nTotal = 0;
        for (int i = 0; i <= iTab; ++i)
            nTotal += m_arTabs[i]->m_rect.Width() - nStep;
        m_nTabsHorzOffset = 0;
        m_nFirstVisibleTab = 0;
        while (m_nFirstVisibleTab < iTab && nTotal > strip.Width()) {
            const int w = m_arTabs[m_nFirstVisibleTab]->m_rect.Width() - nStep;
            m_nTabsHorzOffset += w;
            nTotal -= w;
            ++m_nFirstVisibleTab;
        }
    }
    LayoutTabs();
    ClampScrollOffset();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return TRUE;
}

void CZUDPTabWnd::ScrollByButton(HWND hWndButton)
{
    const BOOL bShaped = m_bIsStyle4 || m_bIsStyle5 || m_bIsStyle6Or7;
    const int H = m_rectTabsArea.Height();
    const int nOld = m_nTabsHorzOffset;
    if (hWndButton == m_btnScrollLeft.GetSafeHwnd()) {
        if (!bShaped) {
            m_nTabsHorzOffset -= 20;
        } else if (m_nFirstVisibleTab > 0) {
            --m_nFirstVisibleTab;
            m_nTabsHorzOffset = nOld - (m_arTabs[m_nFirstVisibleTab]->m_rect.Width() - H + 6);
        }
    } else if (hWndButton == m_btnScrollRight.GetSafeHwnd()) {
        if (!bShaped) {
            m_nTabsHorzOffset += 20;
        } else if (m_nFirstVisibleTab < m_iTabsNum) {
            m_nTabsHorzOffset = nOld + (m_arTabs[m_nFirstVisibleTab]->m_rect.Width() - H + 5);
            ++m_nFirstVisibleTab;
        }
    } else if (hWndButton == m_btnScrollFirst.GetSafeHwnd()) {
        m_nTabsHorzOffset = 0;
    } else if (hWndButton == m_btnScrollLast.GetSafeHwnd()) {
        m_nTabsHorzOffset = m_nTabsHorzOffsetMax;
    }
    m_nTabsHorzOffset = std::max(0, m_nTabsHorzOffset);
    if (!bShaped)
        m_nTabsHorzOffset = std::min(m_nTabsHorzOffset, m_nTabsHorzOffsetMax);
    if (m_nTabsHorzOffset != nOld) {
        LayoutTabs();
        UpdateScrollButtons();
        Invalidate();
        UpdateWindow();
    }
}

BOOL CZUDPTabWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const HWND hWndButton = HWND(lParam);
    if (hWndButton == nullptr || m_lstButtons.Find(hWndButton) == nullptr)
        return CZUDPBaseTabWnd::OnCommand(wParam, lParam);

    if (hWndButton == m_btnClose.GetSafeHwnd()) {
        CWnd* pActiveWnd = GetActiveTabWindow();
        if (pActiveWnd != nullptr)
            CloseTabWindow(pActiveWnd);
        KeysFromRowButtonToPage(hWndButton);
        return TRUE;
    }
    if (hWndButton == m_btnScrollRight.GetSafeHwnd() && m_bTabListMenu) {
        CRect rectButton;
        m_btnScrollRight.GetWindowRect(&rectButton);
        const int x = (GetExStyle() & WS_EX_LAYOUTRTL) != 0 ? rectButton.right : rectButton.left;
        // The button stays drawn pushed while its menu is open.
        m_btnScrollRight.SendMessage(WM_CANCELMODE);
        m_btnScrollRight.m_bHot = TRUE;
        m_btnScrollRight.m_bDown = TRUE;
        m_btnScrollRight.RedrawWindow();
        const HWND hWndSelf = m_hWnd;
        ShowTabListMenu(x, rectButton.bottom + 2);
        if (IsLiveWindowOf(hWndSelf, this) && m_btnScrollRight.GetSafeHwnd() != nullptr) {
            m_btnScrollRight.m_bHot = FALSE;
            m_btnScrollRight.m_bDown = FALSE;
            m_btnScrollRight.RedrawWindow();
            KeysFromRowButtonToPage(hWndButton);
        }
        return TRUE;
    }
    ScrollByButton(hWndButton);
    KeysFromRowButtonToPage(hWndButton);
    return TRUE;
}

void CZUDPTabWnd::KeysFromRowButtonToPage(HWND hWndButton)
{
    // A button takes the keys with its click, and a scroll button the click
    // disabled (the row at its end) leaves them with no window at all: a
    // letter typed next reached nothing, and neither did Ctrl+Page Down.
    // The row's buttons are no place for keys: they go to the page shown,
    // as after a click on a tab.  So too after the close button closed the
    // page shown (a Space typed next closed the next one), and after the
    // tab list was closed without a choice (a choice shows its page with
    // the keys).
    if (!IsLiveWindowOf(m_hWnd, this))
        return;
    const auto* pButton = DYNAMIC_DOWNCAST(CZUDPButton, CWnd::FromHandlePermanent(hWndButton));
    if (pButton != nullptr && pButton->KeptKeysAfterClick())
        SetFocus();
}

void CZUDPTabWnd::ShowTabListMenu(int x, int y)
{
    if (g_contextMenuManager == nullptr)
        return;
    HMENU hMenu = ::CreatePopupMenu();
    if (hMenu == nullptr)
        return;
    // What each item names: the tab's id and its window, which survive the
    // program's changes to the row while the menu is open (a document
    // closed, a tab removed or moved), where the tab's place does not.
    struct ListedTab {
        int iTabID;
        HWND hWnd;
    };
    std::vector<ListedTab> listed(size_t(std::max(m_iTabsNum, 0)), ListedTab{-1, nullptr});
    for (int i = 0; i < m_iTabsNum; ++i) {
        const CZUDPTabInfo* pTab = m_arTabs[i];
        if (!pTab->m_bVisible)
            continue;
        const CString strItem = MenuLabel(pTab->m_strText);
        // Sorted as the labels compare, whatever their case.
        const int nItems = ::GetMenuItemCount(hMenu);
        int nPos = 0;
        for (; nPos < nItems; ++nPos) {
            char szText[512] = "";
            ::GetMenuStringA(hMenu, UINT(nPos), szText, int(sizeof(szText)), MF_BYPOSITION);
            if (_mbsicmp(reinterpret_cast<const unsigned char*>(szText),
                         reinterpret_cast<const unsigned char*>((LPCTSTR)strItem)) > 0)
                break;
        }
        const UINT uiCommand = TabListCommand(i);
        ::InsertMenuA(hMenu, UINT(nPos), MF_BYPOSITION | MF_STRING, uiCommand, strItem);
        HICON hIcon = nullptr;
        if (pTab->m_pWnd != nullptr && pTab->m_pWnd->GetSafeHwnd() != nullptr) {
            hIcon = (HICON)pTab->m_pWnd->SendMessage(WM_GETICON, ICON_SMALL, 0);
            if (hIcon == nullptr)
                hIcon = (HICON)::GetClassLongPtrA(pTab->m_pWnd->GetSafeHwnd(), GCLP_HICONSM);
        }
        g_tabMenuIcons.SetAt(uiCommand, hIcon);
        listed[size_t(i)] = ListedTab{pTab->m_iTabID, pTab->m_pWnd != nullptr ? pTab->m_pWnd->GetSafeHwnd() : nullptr};
    }

    const HWND hWndSelf = m_hWnd;
    const UINT uiChosen = g_contextMenuManager->TrackMenuForCommand(hMenu, x, y, this, FALSE);
    // The chosen command may have closed this window.
    if (IsLiveWindowOf(hWndSelf, this)) {
        // The item names the tab it was made for, wherever that tab is now;
        // a tab gone meanwhile is activated nowhere else.
        const int iListed = uiChosen != 0 ? TabOfListCommand(uiChosen, int(listed.size())) : -1;
        int iTab = -1;
        if (iListed >= 0 && listed[size_t(iListed)].iTabID >= 0) {
            const ListedTab& chosen = listed[size_t(iListed)];
            iTab = FindTabById(chosen.iTabID);
            const CWnd* pWnd = iTab >= 0 ? m_arTabs[iTab]->m_pWnd : nullptr;
            if (iTab >= 0 && (pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr) != chosen.hWnd)
                iTab = -1;
        }
        if (iTab >= 0) {
            m_bUserSelectedTab = TRUE;
            ActivateTab(iTab);
            if (IsLiveWindowOf(hWndSelf, this))
                m_bUserSelectedTab = FALSE;
        }
    }
    g_tabMenuIcons.RemoveAll();
    ::DestroyMenu(hMenu);
}

void CZUDPTabWnd::EnableTabListMenu(BOOL bEnable)
{
    m_bTabListMenu = bEnable;
    if (m_btnScrollRight.GetSafeHwnd() != nullptr) {
        CZUDPLocalResource localResource;
        CString strTip;
        strTip.LoadString(bEnable ? IDS_ZUDP_TAB_LIST : IDS_ZUDP_TAB_SCROLL_RIGHT);
        m_btnScrollRight.SetTipText(strTip);
    }
    UpdateButtonImages();
    // The tabs are laid out from the strip's start before the active one
    // is brought into view: it is judged by where they lie, and laid out
    // at the offset they had it seemed in view, and then went past the
    // strip's end at the next layout (a start that restores the list
    // setting after it made the documents' tabs).
    m_nTabsHorzOffset = 0;
    m_nFirstVisibleTab = 0;
    RecalcLayout();
    if (m_iActiveTab >= 0)
        EnsureTabVisible(m_iActiveTab);
}

void CZUDPTabWnd::UpdateScrollButtons()
{
    if (!m_bScroll || m_bFlat || m_btnScrollLeft.GetSafeHwnd() == nullptr)
        return;
    const BOOL bShaped = m_bIsStyle4 || m_bIsStyle5 || m_bIsStyle6Or7;
    BOOL bLeft = FALSE, bRight = FALSE;
    int iLast = -1;
    GetLastVisibleTab(iLast);
    if (iLast >= 0) {
        if (!bShaped) {
            bLeft = m_nTabsHorzOffset > 0;
            bRight = m_bTabListMenu || m_nTabsHorzOffset < m_nTabsHorzOffsetMax;
        } else {
            bLeft = m_nFirstVisibleTab > 0;
            bRight = m_bTabListMenu ||
                     (m_rectTabsArea.right < m_arTabs[iLast]->m_rect.right && m_nFirstVisibleTab < m_iTabsNum - 1);
        }
    }
    if (m_bTabListMenu) {
        const int nGlyph = m_bHiddenDocuments ? MenuGlyphArrowDownUnderBar : MenuGlyphLargeArrowDown;
        if (nGlyph != m_nListGlyph) {
            m_nListGlyph = nGlyph;
            m_btnScrollRight.SetGlyphImage(nGlyph, bShaped ? MenuGlyphColorBlack : MenuGlyphColorDkGray,
                                           MenuGlyphLargeArrowDown);
        }
    }
    // A button that goes grey stops repeating; one whose state stays is
    // left alone.
    for (CZUDTabButton* pButton : {&m_btnScrollLeft, &m_btnScrollRight}) {
        const BOOL bEnable = pButton == &m_btnScrollLeft ? bLeft : bRight;
        if (!pButton->IsWindowEnabled() == !bEnable)
            continue;
        pButton->EnableWindow(bEnable);
        if (!bEnable)
            pButton->SendMessage(WM_CANCELMODE);
    }
}

// --- hit testing -------------------------------------------------------------

int CZUDPTabWnd::HitTestTab(CPoint point) const
{
    if (!m_rectTabsArea.PtInRect(point))
        return -1;
    if (!(m_bIsStyle4 || m_bIsStyle5 || m_bIsStyle6Or7))
        return CZUDPBaseTabWnd::HitTestTab(point);
    const CZUDPTabInfo* pActive = GetTab(m_iActiveTab);
    if (pActive != nullptr && pActive->m_bVisible && pActive->m_rect.PtInRect(point)) {
        if (m_iActiveTab == 0)
            return 0;
        // The slanted left end of the active tab lies over the tab before
        // it: a point in that corner belongs to that tab.
        const CRect& r = pActive->m_rect;
        const int dx = point.x - r.left, dy = point.y - r.top, h = r.Height();
        if (dx >= h || dx * dx + dy * dy >= h * h / 2)
            return m_iActiveTab;
        for (int i = m_iActiveTab - 1; i >= 0; --i)
            if (m_arTabs[i]->m_bVisible)
                return i;
        return m_iActiveTab;
    }
    return CZUDPBaseTabWnd::HitTestTab(point);
}

CWnd* CZUDPTabWnd::GetDragWindowAtPoint(CPoint point) const
{
    if (point.y < GetTabHeight())
        return nullptr;
    for (int i = 0; i < m_iTabsNum; ++i)
        if (m_arTabs[i]->m_bVisible && m_arTabs[i]->m_rect.PtInRect(point))
            return nullptr;
    return GetParent();
}

BOOL CZUDPTabWnd::SwapTabs(int iFirst, int iSecond)
{
    const BOOL bSwapped = CZUDPBaseTabWnd::SwapTabs(iFirst, iSecond);
    if (bSwapped && (m_bIsStyle4 || m_bIsStyle5 || m_bIsStyle6Or7)) {
        // Laid out again at the offset they now have (see MoveTab).
        m_nTabsHorzOffset = 0;
        m_nFirstVisibleTab = 0;
        LayoutTabs();
        // The swap leaves the active index to the caller: the active tab
        // itself now lies at the other index.  With the tab list the
        // strip brings a tab into view by moving it to the front, which
        // would reorder the tabs under a caller still placing them (a
        // drag, a restored order): the caller's activation shows it.
        int iActive = m_iActiveTab;
        if (iActive == iFirst)
            iActive = iSecond;
        else if (iActive == iSecond)
            iActive = iFirst;
        if (!m_bTabListMenu)
            EnsureTabVisible(iActive);
    }
    return bSwapped;
}

BOOL CZUDPTabWnd::MoveTab(int iTab, int iNewPosition)
{
    // The owner told that the active tab moved may end this window.
    const HWND hWnd = m_hWnd;
    const BOOL bMoved = CZUDPBaseTabWnd::MoveTab(iTab, iNewPosition);
    if (hWnd != nullptr && !IsLiveWindowOf(hWnd, this))
        return bMoved;
    if (bMoved && (m_bIsStyle4 || m_bIsStyle5 || m_bIsStyle6Or7)) {
        // The tabs lie where the old offset put them until laid out again:
        // the active one is judged in view by where they lie at this one.
        m_nTabsHorzOffset = 0;
        m_nFirstVisibleTab = 0;
        LayoutTabs();
        EnsureTabVisible(m_iActiveTab);
    }
    return bMoved;
}

// --- keyboard ----------------------------------------------------------------

BOOL CZUDPTabWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && m_iActiveTab >= 0 && (pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT) &&
        IsKeyDown(VK_CONTROL)) {
        // The nearest visible tab before or after the active one, round the
        // ends; the key is taken whether or not one is found.
        const int nStep = pMsg->wParam == VK_PRIOR ? -1 : 1;
        int iFound = -1;
        for (int k = 1; k < m_iTabsNum && iFound < 0; ++k) {
            const int i = ((m_iActiveTab + nStep * k) % m_iTabsNum + m_iTabsNum) % m_iTabsNum;
            if (m_arTabs[i]->m_bVisible)
                iFound = i;
        }
        if (iFound >= 0) {
            // The page shown may end the tab window's owner, and this window
            // with it (a sheet's page that destroys the sheet as it is shown).
            const HWND hWndSelf = m_hWnd;
            m_bUserSelectedTab = TRUE;
            ActivateTab(iFound);
            if (!IsLiveWindowOf(hWndSelf, this))
                return TRUE;
            m_bUserSelectedTab = FALSE;
            CWnd* pWnd = GetActiveTabWindow();
            if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
                pWnd->SetFocus();
            FireActiveTabChanged(m_iActiveTab);
        }
        return TRUE;
    }

    switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
        if (m_pToolTipClose != nullptr && m_pToolTipClose->GetSafeHwnd() != nullptr)
            m_pToolTipClose->RelayEvent(pMsg);
        if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr)
            m_pToolTip->RelayEvent(pMsg);
        break;
    case WM_LBUTTONDBLCLK:
        if (pMsg->hwnd == m_btnClose.GetSafeHwnd() && pMsg->hwnd != nullptr)
            return TRUE;
        break;
    default:
        break;
    }
    return CZUDPBaseTabWnd::PreTranslateMessage(pMsg);
}

// --- mouse -------------------------------------------------------------------

void CZUDPTabWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!m_rectTabSplitter.IsRectEmpty() && m_rectTabSplitter.PtInRect(point)) {
        m_bTrackSplitter = TRUE;
        SetCapture();
        return;
    }
    if (m_nResizeMode != ResizeBarNone && m_rectResize.PtInRect(point)) {
        CRect rectBounds;
        CWnd* pParent = GetParent();
        if (pParent != nullptr && pParent->SendMessage(ZUDM_GETDRAGBOUNDS, WPARAM(this), LPARAM(&rectBounds)) != 0 &&
            !rectBounds.IsRectEmpty()) {
            m_rectResizeBounds = rectBounds;
            m_bResize = TRUE;
            SetCapture();
            m_rectResizeDrag = m_rectResize;
            ClientToScreen(&m_rectResizeDrag);
            DrawTabDragRect(m_rectResizeDrag, CRect());
            return;
        }
    }
    // A tab chosen may end the window's owner, and this window with it (a
    // sheet's page that destroys the sheet as it is shown, an owner that
    // closes the window as the tab changes).
    const HWND hWnd = m_hWnd;
    if (IsMDITabStrip() && m_iActiveTab >= 0 && HitTestTab(point) == m_iActiveTab) {
        ActivateMDIChildOfTab(m_iActiveTab);
        if (!IsLiveWindowOf(hWnd, this))
            return;
    }
    CZUDPBaseTabWnd::OnLButtonDown(nFlags, point);
    if (!IsLiveWindowOf(hWnd, this))
        return;

    if (!m_bMoving) {
        CWnd* pDragWnd = GetDragWindowAtPoint(point);
        if (pDragWnd != nullptr && pDragWnd->GetSafeHwnd() != nullptr) {
            CPoint ptTarget = point;
            MapWindowPoints(pDragWnd, &ptTarget, 1);
            pDragWnd->SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(ptTarget.x, ptTarget.y));
        }
    }
}

void CZUDPTabWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != nullptr;) {
        const HWND hWndButton = m_lstButtons.GetNext(pos);
        CRect rectButton;
        ::GetWindowRect(hWndButton, &rectButton);
        ScreenToClient(&rectButton);
        if (rectButton.PtInRect(point))
            return;
    }
    CWnd* pDragWnd = GetDragWindowAtPoint(point);
    if (pDragWnd != nullptr && pDragWnd->GetSafeHwnd() != nullptr) {
        CPoint ptTarget = point;
        MapWindowPoints(pDragWnd, &ptTarget, 1);
        pDragWnd->SendMessage(WM_LBUTTONDBLCLK, nFlags, MAKELPARAM(ptTarget.x, ptTarget.y));
        return;
    }
    CZUDPBaseTabWnd::OnLButtonDblClk(nFlags, point);
}

void CZUDPTabWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bTrackSplitter || m_bResize) {
        EndResizeTrack(FALSE);
        m_bTrackSplitter = FALSE;
        m_bResize = FALSE;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        return;
    }
    if (IsMDITabStrip() && ::GetCapture() == m_hWnd && m_bMoving) {
        const CPoint ptCursor = GetCursorScreenPos();
        if (std::abs(ptCursor.x - m_ptMoveStart.x) > ::GetSystemMetrics(SM_CXDRAG) ||
            std::abs(ptCursor.y - m_ptMoveStart.y) > ::GetSystemMetrics(SM_CYDRAG)) {
            ::ReleaseCapture();
            if (!m_rectTabsArea.PtInRect(point) && GetParent() != nullptr) {
                // The frame may track its tab menu there, whose choice (or
                // the program meanwhile) may end this group or the frame.
                const HWND hWndSelf = m_hWnd;
                GetParent()->SendMessage(ZUDM_ON_MOVETABCOMPLETE, WPARAM(this), MAKELPARAM(point.x, point.y));
                if (!IsLiveWindowOf(hWndSelf, this))
                    return;
            }
        } else {
            ActivateMDIChildOfTab(-1);
        }
    }
    CZUDPBaseTabWnd::OnLButtonUp(nFlags, point);
}

void CZUDPTabWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bResize) {
        const CPoint ptCursor = GetCursorScreenPos();
        CRect rectNew = m_rectResizeDrag;
        if (m_nResizeMode == ResizeBarRight) {
            rectNew.OffsetRect(ptCursor.x - rectNew.CenterPoint().x, 0);
            if (rectNew.left < m_rectResizeBounds.left)
                rectNew.OffsetRect(m_rectResizeBounds.left - rectNew.left, 0);
            if (rectNew.right > m_rectResizeBounds.right)
                rectNew.OffsetRect(m_rectResizeBounds.right - rectNew.right, 0);
        } else {
            rectNew.OffsetRect(0, ptCursor.y - rectNew.CenterPoint().y);
            if (rectNew.top < m_rectResizeBounds.top)
                rectNew.OffsetRect(0, m_rectResizeBounds.top - rectNew.top);
            if (rectNew.bottom > m_rectResizeBounds.bottom)
                rectNew.OffsetRect(0, m_rectResizeBounds.bottom - rectNew.bottom);
        }
        if (rectNew != m_rectResizeDrag) {
            DrawTabDragRect(rectNew, m_rectResizeDrag);
            m_rectResizeDrag = rectNew;
        }
        return;
    }
    if (m_bTrackSplitter) {
        const int b = GetTabBorderSize();
        int nWidth = std::min<int>(m_nScrollBarRight - m_rectTabsArea.left - 5, m_nScrollBarRight - point.x);
        nWidth = std::max(nWidth, 2 * ::GetSystemMetrics(SM_CXHSCROLL));
        const CRect rectOld = m_rectTabSplitter;
        m_nHorzScrollWidth = nWidth;
        PlaceScrollBar();
        if (m_rectTabSplitter.left > rectOld.left) {
            CRect rectUncovered(rectOld.left - 20, rectOld.top - (b + 1), m_rectTabSplitter.left,
                                rectOld.bottom + b + 1);
            InvalidateRect(rectUncovered, TRUE);
        }
        CRect rectSplitter = m_rectTabSplitter;
        rectSplitter.InflateRect(0, b);
        InvalidateRect(rectSplitter, TRUE);
        UpdateWindow();
        ClampScrollOffset();
        return;
    }
    if (IsMDITabStrip() && ::GetCapture() == m_hWnd && m_bMoving) {
        const CPoint ptCursor = GetCursorScreenPos();
        if ((std::abs(ptCursor.x - m_ptMoveStart.x) >= ::GetSystemMetrics(SM_CXDRAG) ||
             std::abs(ptCursor.y - m_ptMoveStart.y) >= ::GetSystemMetrics(SM_CYDRAG)) &&
            GetParent() != nullptr &&
            GetParent()->SendMessage(ZUDM_ON_TABGROUPMOUSEMOVE, nFlags, MAKELPARAM(point.x, point.y)) != 0)
            return;
    }
    if (!m_bFlat) {
        CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
        if (pManager->IsTabAreaFramed())
            m_bHighlightHotTab = TRUE;
        else if (m_bIsStyle4)
            m_bHighlightHotTab = pManager->IsActiveTabAreaFramed();
    }
    CZUDPBaseTabWnd::OnMouseMove(nFlags, point);
}

void CZUDPTabWnd::OnCancelMode()
{
    if (IsMDITabStrip() && ::GetCapture() == m_hWnd && GetParent() != nullptr)
        GetParent()->SendMessage(ZUDM_ON_CANCELTABMOVE, 0, 0);
    CZUDPBaseTabWnd::OnCancelMode();
    EndResizeTrack(TRUE);
    if (m_bTrackSplitter) {
        m_bTrackSplitter = FALSE;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
}

void CZUDPTabWnd::EndResizeTrack(BOOL bCancel)
{
    if (!m_bResize)
        return;
    DrawTabDragRect(CRect(), m_rectResizeDrag);
    m_bResize = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (!bCancel) {
        CRect rectWindow;
        GetWindowRect(&rectWindow);
        if (m_nResizeMode == ResizeBarRight)
            rectWindow.right = m_rectResizeDrag.right;
        else
            rectWindow.bottom = m_rectResizeDrag.bottom;
        CWnd* pParent = GetParent();
        if (pParent != nullptr)
            pParent->SendMessage(ZUDM_ON_DRAGCOMPLETE, WPARAM(this), LPARAM(&rectWindow));
    }
    m_rectResizeDrag.SetRectEmpty();
    m_rectResizeBounds.SetRectEmpty();
}

BOOL CZUDPTabWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CPoint point = GetCursorScreenPos();
    ScreenToClient(&point);
    if (m_bFlat && m_rectTabSplitter.PtInRect(point)) {
        ::SetCursor(GetSplitCursor(FALSE));
        return TRUE;
    }
    if (m_rectResize.PtInRect(point)) {
        ::SetCursor(GetSplitCursor(m_nResizeMode == ResizeBarBottom));
        return TRUE;
    }
    return CZUDPBaseTabWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CZUDPTabWnd::OnSetFocus(CWnd* pOldWnd)
{
    CZUDPBaseTabWnd::OnSetFocus(pOldWnd);
    CWnd* pWnd = GetActiveTabWindow();
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
        pWnd->SetFocus();
}

void CZUDPTabWnd::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    CZUDPBaseTabWnd::OnWindowPosChanging(lpwndpos);
    // An MDI tab strip stays below the MDI child windows.
    if (IsMDITabStrip())
        lpwndpos->hwndInsertAfter = HWND_BOTTOM;
}

// --- the shared scroll bar ---------------------------------------------------

void CZUDPTabWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    const BOOL bShared = m_bFlat && pScrollBar != nullptr && pScrollBar->GetSafeHwnd() != nullptr &&
                         pScrollBar->GetSafeHwnd() == m_wndScrollWnd.GetSafeHwnd();
    if (!bShared) {
        CZUDPBaseTabWnd::OnHScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    CWnd* pActiveWnd = GetActiveTabWindow();
    if (pActiveWnd == nullptr || pActiveWnd->GetSafeHwnd() == nullptr || g_forwardingSharedScroll)
        return;
    g_forwardingSharedScroll = TRUE;
    if (m_arTabs[m_iActiveTab]->m_bIsListView && (nSBCode == SB_THUMBPOSITION || nSBCode == SB_THUMBTRACK))
        pActiveWnd->SendMessage(LVM_SCROLL, WPARAM(int(nPos) - pActiveWnd->GetScrollPos(SB_HORZ)), 0);
    pActiveWnd->SendMessage(WM_HSCROLL, MAKEWPARAM(nSBCode, nPos), 0);
    g_forwardingSharedScroll = FALSE;
    m_wndScrollWnd.SetScrollPos(pActiveWnd->GetScrollPos(SB_HORZ), TRUE);
    HideActiveWindowScrollBar();
    CWnd* pParent = GetParent();
    if (pParent != nullptr)
        pParent->SendMessage(ZUDM_ON_HSCROLL, MAKEWPARAM(nSBCode, nPos), 0);
}

int CZUDPTabWnd::SyncSharedScrollBar(const SCROLLINFO* pScrollInfo)
{
    if (!m_bSharedScroll || m_wndScrollWnd.GetSafeHwnd() == nullptr)
        return 0;
    if (pScrollInfo != nullptr) {
        SCROLLINFO info = *pScrollInfo;
        ::EnableScrollBar(m_wndScrollWnd.GetSafeHwnd(), SB_CTL, ESB_ENABLE_BOTH);
        m_wndScrollWnd.SetScrollInfo(&info, TRUE);
    } else {
        CWnd* pActiveWnd = GetActiveTabWindow();
        SCROLLINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
        if (pActiveWnd == nullptr || pActiveWnd->GetSafeHwnd() == nullptr ||
            !::GetScrollInfo(pActiveWnd->GetSafeHwnd(), SB_HORZ, &info) || int(info.nPage) + info.nMin >= info.nMax) {
            ::EnableScrollBar(m_wndScrollWnd.GetSafeHwnd(), SB_CTL, ESB_DISABLE_BOTH);
            return 1;
        }
        ::EnableScrollBar(m_wndScrollWnd.GetSafeHwnd(), SB_CTL, ESB_ENABLE_BOTH);
        m_wndScrollWnd.SetScrollInfo(&info, TRUE);
    }
    HideActiveWindowScrollBar();
    return 1;
}

void CZUDPTabWnd::HideActiveWindowScrollBar()
{
    if (!m_bSharedScroll)
        return;
    CWnd* pActiveWnd = GetActiveTabWindow();
    if (pActiveWnd == nullptr || pActiveWnd->GetSafeHwnd() == nullptr)
        return;
    pActiveWnd->ShowScrollBar(SB_HORZ, FALSE);
    pActiveWnd->ModifyStyle(WS_HSCROLL, 0, SWP_FRAMECHANGED);
}

BOOL CZUDPTabWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const BOOL bHandled = CZUDPBaseTabWnd::OnNotify(wParam, lParam, pResult);
    const NMHDR* pNMH = reinterpret_cast<const NMHDR*>(lParam);
    if (pNMH == nullptr)
        return bHandled;
    if (pNMH->code == TTN_SHOW) {
        CToolTipCtrl* pTip = nullptr;
        if (m_pToolTip != nullptr && pNMH->hwndFrom == m_pToolTip->GetSafeHwnd())
            pTip = m_pToolTip;
        else if (m_pToolTipClose != nullptr && pNMH->hwndFrom == m_pToolTipClose->GetSafeHwnd())
            pTip = m_pToolTipClose;
        if (pTip != nullptr)
            pTip->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else if (pNMH->code == HDN_ITEMCHANGEDA) {
        SyncSharedScrollBar();
    }
    return bHandled;
}

// --- drop target -------------------------------------------------------------

// A toolbar button dragged over the row of a tabbed toolbar shows the
// toolbar whose tab it passes, so that the button can be dropped on that
// toolbar; the row itself takes no button.  While the pointer is over the
// row it is over a bar: a button let go there stays where it came from,
// as the move cursor shown says, and is not deleted as one dropped off
// every bar.
DROPEFFECT CZUDPTabWnd::OnTabDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return OnTabDragOver(pDataObject, dwKeyState, point);
}

DROPEFFECT CZUDPTabWnd::OnTabDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    CWnd* pParent = GetParent();
    if (pDataObject == nullptr || pParent == nullptr || !pParent->IsKindOf(RUNTIME_CLASS(CZUDPTabbedToolbar)))
        return DROPEFFECT_NONE;
    // Only data that makes a button: it is read and thrown away again.
    std::unique_ptr<CZUDPToolbarButton> pButton(CZUDPToolbarButton::CreateFromOleData(pDataObject));
    if (pButton == nullptr)
        return DROPEFFECT_NONE;
    const int iTab = HitTestTab(point);
    if (iTab >= 0 && iTab != m_iActiveTab) {
        // The owner hears of the tab and may end this window meanwhile.
        const HWND hWndSelf = m_hWnd;
        m_bUserSelectedTab = TRUE;
        ActivateTab(iTab);
        if (!IsLiveWindowOf(hWndSelf, this))
            return DROPEFFECT_NONE;
        m_bUserSelectedTab = FALSE;
    }
    g_toolbarDropSource.m_bDeleteOnDrop = FALSE;
    return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

void CZUDPTabWnd::OnTabDragLeave()
{
    CWnd* pParent = GetParent();
    if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CZUDPTabbedToolbar)))
        g_toolbarDropSource.m_bDeleteOnDrop = TRUE;
}
