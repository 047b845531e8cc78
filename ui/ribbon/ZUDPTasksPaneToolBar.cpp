#include "ui/ribbon/ZUDPTasksPaneToolBar.h"

#include "framework/ScopedValue.h"
#include "framework/win/Menu.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/ribbon.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/foundation/ZUDPPngImage.h"
#include "ui/ribbon/ZUDPTasksPane.h"

#include <algorithm>

IMPLEMENT_SERIAL(CZUDPTasksPaneToolBar, CZUDPToolBar, 1)
IMPLEMENT_SERIAL(CZUDPTasksPaneNavigateButton, CZUDPToolbarButton, 1)
IMPLEMENT_SERIAL(CZUDPTasksPaneHistoryButton, CZUDPToolbarMenuButton, 1)
IMPLEMENT_SERIAL(CZUDPTasksPaneMenuButton, CZUDPToolbarMenuButton, 1)

namespace {

// The task pane a navigation button belongs to: its parent window when
// that is a task pane, or the task pane that holds the toolbar it is on.
CZUDPTasksPane* TaskPaneOfButtonParent(CWnd* pWndParent)
{
    if (auto* pPane = DYNAMIC_DOWNCAST(CZUDPTasksPane, pWndParent))
        return pPane;
    if (pWndParent != nullptr && pWndParent->IsKindOf(RUNTIME_CLASS(CZUDPTasksPaneToolBar)) &&
        IsLiveWindow(pWndParent))
        return DYNAMIC_DOWNCAST(CZUDPTasksPane, pWndParent->GetParent());
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// CZUDPTasksPaneToolBar

BEGIN_MESSAGE_MAP(CZUDPTasksPaneToolBar, CZUDPToolBar)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CZUDPTasksPaneToolBar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

void CZUDPTasksPaneToolBar::UpdateLayout()
{
    CZUDPToolBar::UpdateLayout();
    // The pane places the toolbar again, which may size it and come back
    // here: once is enough.
    if (m_bInPaneLayout || m_hWnd == nullptr)
        return;
    ScopedValue<BOOL> inPaneLayout(m_bInPaneLayout, TRUE);
    if (auto* pPane = DYNAMIC_DOWNCAST(CZUDPTasksPane, GetParent()))
        pPane->RecalcLayout(TRUE);
}

BOOL CZUDPTasksPaneToolBar::GetCustomTooltipText(CZUDPToolbarButton* pButton, CString& strText)
{
    if (pButton == nullptr)
        return FALSE;
    if (pButton->IsKindOf(RUNTIME_CLASS(CZUDPTasksPaneMenuButton))) {
        CZUDPLocalResource useLibraryResources;
        strText.LoadString(IDS_ZUDP_TASKS_OTHER);
        return TRUE;
    }
    if (pButton->IsKindOf(RUNTIME_CLASS(CZUDPTasksPaneNavigateButton)) ||
        pButton->IsKindOf(RUNTIME_CLASS(CZUDPTasksPaneHistoryButton))) {
        strText = pButton->text;
        return TRUE;
    }
    return CZUDPToolBar::GetCustomTooltipText(pButton, strText);
}

void CZUDPTasksPaneToolBar::PositionButtons()
{
    CZUDPToolBar::PositionButtons();
    if (m_hWnd == nullptr)
        return;
    CZUDPTasksPaneMenuButton* pMenuButton = nullptr;
    CZUDPToolbarButton* pCloseButton = nullptr;
    for (int i = 0; i < GetCount(); ++i) {
        CZUDPToolbarButton* pButton = GetButtonAt(i);
        if (pMenuButton == nullptr && pButton->IsKindOf(RUNTIME_CLASS(CZUDPTasksPaneMenuButton)))
            pMenuButton = static_cast<CZUDPTasksPaneMenuButton*>(pButton);
        else if (pCloseButton == nullptr && pButton->IsKindOf(RUNTIME_CLASS(CZUDPTasksPaneNavigateButton)) &&
                 pButton->imageIndex == 3)
            pCloseButton = pButton;
    }
    BOOL bChanged = FALSE;
    if (pMenuButton != nullptr) {
        CRect rectClient;
        GetClientRect(&rectClient);
        CRect rect = pMenuButton->rect;
        // However narrow the pane, the menu button stays three heights
        // wide (reaching past the bar's right edge).
        rect.right = std::max<int>(rectClient.right - 1, rect.left + 3 * rect.Height());
        if (rect != pMenuButton->rect) {
            pMenuButton->rect = rect;
            pMenuButton->RepositionControl();
            bChanged = TRUE;
        }
    }
    if (pCloseButton != nullptr && !pCloseButton->overflowHidden) {
        pCloseButton->overflowHidden = TRUE;
        pCloseButton->ShowControl(FALSE);
        bChanged = TRUE;
    }
    if (bChanged)
        RebuildTooltips();
}

BOOL CZUDPTasksPaneToolBar::LoadNavigationImages(UINT uiResID, CSize sizeImage, CSize sizeButton)
{
    CZUDPLocalResource useLibraryResources;
    SetOwnSizes(sizeButton, sizeImage);
    CZUDPToolBarImageSet images;
    images.m_uiResID = uiResID;
    return LoadImagesAndButtonsEx(images, TRUE);
}

void CZUDPTasksPaneToolBar::UpdateHistoryMenus(CZUDPTasksPane* pPane)
{
    if (pPane == nullptr)
        return;
    BOOL bArrowChanged = FALSE;
    for (int i = 0; i < GetCount(); ++i) {
        auto* pButton = DYNAMIC_DOWNCAST(CZUDPTasksPaneHistoryButton, GetButtonAt(i));
        if (pButton == nullptr)
            continue;
        CStringArray arrNames;
        if (pButton->commandId == ID_ZUDP_TASKS_BACK)
            pPane->GetPreviousPages(arrNames);
        else if (pButton->commandId == ID_ZUDP_TASKS_FORWARD)
            pPane->GetNextPages(arrNames);
        pButton->m_lstHistoryNames.RemoveAll();
        HMENU hMenu = ::CreatePopupMenu();
        for (INT_PTR n = 0; n < arrNames.GetSize(); ++n) {
            pButton->m_lstHistoryNames.AddTail(arrNames[n]);
            if (hMenu != nullptr)
                ::AppendMenuA(hMenu, MF_STRING, pButton->commandId, arrNames[n]);
        }
        // The button copies the items; an open popup keeps its own.
        pButton->CreateFromMenu(hMenu);
        if (hMenu != nullptr)
            ::DestroyMenu(hMenu);
        // The arrow that drops the list shows while the list has pages.
        const BOOL bArrow = !pButton->subItems.IsEmpty();
        if (pButton->showMenuArrow != bArrow) {
            pButton->showMenuArrow = bArrow;
            bArrowChanged = TRUE;
        }
    }
    if (bArrowChanged && m_hWnd != nullptr)
        UpdateLayout();
}

void CZUDPTasksPaneToolBar::SetMenuButtonText(LPCTSTR lpszText)
{
    const CString strText = lpszText != nullptr ? lpszText : "";
    for (int i = 0; i < GetCount(); ++i) {
        CZUDPToolbarButton* pButton = GetButtonAt(i);
        if (!pButton->IsKindOf(RUNTIME_CLASS(CZUDPTasksPaneMenuButton)) || pButton->text == strText)
            continue;
        pButton->text = strText;
        if (m_hWnd != nullptr)
            InvalidateButton(i);
    }
}

LRESULT CZUDPTasksPaneToolBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if ((GetStyle() & WS_VISIBLE) == 0)
        return 0;
    CWnd* pTarget = GetOwner();
    if (pTarget == nullptr)
        pTarget = GetParent();
    // The owner is the pane, not a frame: only its command routing is used.
    if (pTarget != nullptr)
        UpdateCmdUI(reinterpret_cast<CFrameWnd*>(pTarget), (BOOL)wParam);
    return 0;
}

// ---------------------------------------------------------------------------
// The buttons

CZUDPTasksPaneHistoryButton::CZUDPTasksPaneHistoryButton(UINT uiID, int iImage, LPCTSTR lpszText, BOOL bUserButton)
    : CZUDPToolbarMenuButton(uiID, nullptr, iImage, lpszText != nullptr ? lpszText : "", bUserButton)
{
    HMENU hMenu = ::CreatePopupMenu();
    CreateFromMenu(hMenu);
    if (hMenu != nullptr)
        ::DestroyMenu(hMenu);
}

void CZUDPTasksPaneHistoryButton::OnParentChanged(CWnd* pWndParent)
{
    CZUDPToolbarMenuButton::OnParentChanged(pWndParent);
    m_pParentTaskPane = TaskPaneOfButtonParent(pWndParent);
}

namespace {

// A list of pages dropped from a button of the navigation toolbar (a
// history button's, the pages menu button's).  The command of a chosen item
// goes out after the list has closed: the item is noted on the button as it
// is chosen.
class CZUDPTasksPanePagesList : public CZUDPPopupMenu {
public:
    CZUDPPopupMenuBar* GetMenuBar() override { return &m_wndListBar; }

private:
    // The button's note of the chosen item, none for another button.
    static int* ChosenItemOf(CZUDPToolbarMenuButton* pButton)
    {
        if (auto* pHistory = DYNAMIC_DOWNCAST(CZUDPTasksPaneHistoryButton, pButton))
            return &pHistory->m_nChosenItem;
        if (auto* pPages = DYNAMIC_DOWNCAST(CZUDPTasksPaneMenuButton, pButton))
            return &pPages->m_nChosenItem;
        return nullptr;
    }
    class CListBar : public CZUDPPopupMenuBar {
    public:
        BOOL HandleButtonClick(CZUDPToolbarButton* pItem) override
        {
            CZUDPPopupMenu* pPopup = GetPopupMenu();
            int* pnChosen = pPopup != nullptr ? ChosenItemOf(pPopup->m_pParentBtn) : nullptr;
            if (pnChosen != nullptr)
                *pnChosen = IndexOfButton(pItem);
            // A chosen item closes the list, and this bar with it.
            const BOOL bHandled = CZUDPPopupMenuBar::HandleButtonClick(pItem);
            if (!bHandled && pnChosen != nullptr)
                *pnChosen = -1;
            return bHandled;
        }
    };
    CListBar m_wndListBar;
};

} // namespace

CZUDPPopupMenu* CZUDPTasksPaneHistoryButton::CreatePopupMenuObject()
{
    m_nChosenItem = -1;
    // The list shows the history as it is now (the button's items follow
    // it); the pages it names are kept, as the program may change the
    // history while it is open.
    m_arrListedPages.clear();
    if (m_pParentTaskPane != nullptr) {
        if (commandId == ID_ZUDP_TASKS_BACK)
            m_pParentTaskPane->GetPreviousPageIds(m_arrListedPages);
        else if (commandId == ID_ZUDP_TASKS_FORWARD)
            m_pParentTaskPane->GetNextPageIds(m_arrListedPages);
    }
    return new CZUDPTasksPanePagesList;
}

int CZUDPTasksPaneHistoryButton::TakeChosenItem()
{
    const int nItem = m_nChosenItem;
    m_nChosenItem = -1;
    return nItem;
}

CZUDPTasksPaneMenuButton::CZUDPTasksPaneMenuButton(HMENU hMenu) : CZUDPToolbarMenuButton((UINT)-1, hMenu, -1, nullptr)
{
}

void CZUDPTasksPaneMenuButton::OnParentChanged(CWnd* pWndParent)
{
    CZUDPToolbarMenuButton::OnParentChanged(pWndParent);
    m_pParentTaskPane = TaskPaneOfButtonParent(pWndParent);
}

HMENU CZUDPTasksPaneMenuButton::BuildMenuHandle()
{
    return m_pParentTaskPane != nullptr ? m_pParentTaskPane->BuildPagesMenu() : nullptr;
}

CZUDPPopupMenu* CZUDPTasksPaneMenuButton::CreatePopupMenuObject()
{
    // Made right after the menu was built from the pane's pages: the ids
    // are those of the pages it lists.
    m_nChosenItem = -1;
    m_arrListedPages.clear();
    if (m_pParentTaskPane != nullptr)
        m_pParentTaskPane->GetPageIds(m_arrListedPages);
    auto* pPopup = new CZUDPTasksPanePagesList;
    pPopup->m_bRightAlign = TRUE;
    return pPopup;
}

int CZUDPTasksPaneMenuButton::TakeChosenItem()
{
    const int nItem = m_nChosenItem;
    m_nChosenItem = -1;
    return nItem;
}

// ---------------------------------------------------------------------------
// CZUDPTaskCmdUI

void CZUDPTaskCmdUI::Enable(BOOL bOn)
{
    m_bEnableChanged = TRUE;
    CZUDPTasksPaneGroup* pGroup = m_pTaskPane != nullptr ? m_pTaskPane->GetGroup(int(m_nIndex)) : nullptr;
    if (pGroup == nullptr)
        return;
    bOn = bOn ? TRUE : FALSE;
    for (int i = 0; i < pGroup->GetTaskCount(); ++i) {
        CZUDPTasksPaneTask* pTask = pGroup->GetTask(i);
        if (pTask->m_uiCommandID != m_nID || pTask->m_bEnabled == bOn)
            continue;
        // The pane's own operation: the task's window follows, and a task
        // that is disabled while hot stops being hot.
        m_pTaskPane->EnableTask(int(m_nIndex), i, bOn);
    }
}

void CZUDPTaskCmdUI::SetText(LPCTSTR lpszText)
{
    CZUDPTasksPaneGroup* pGroup = m_pTaskPane != nullptr ? m_pTaskPane->GetGroup(int(m_nIndex)) : nullptr;
    if (pGroup == nullptr)
        return;
    CString strText = lpszText != nullptr ? lpszText : "";
    const int nTab = strText.Find('\t');
    if (nTab >= 0)
        strText = strText.Left(nTab);
    for (int i = 0; i < pGroup->GetTaskCount(); ++i) {
        CZUDPTasksPaneTask* pTask = pGroup->GetTask(i);
        if (pTask->m_uiCommandID != m_nID || pTask->m_strName == strText)
            continue;
        pTask->m_strName = strText;
        if (IsLiveWindow(m_pTaskPane))
            m_pTaskPane->InvalidateRect(&pTask->m_rect);
    }
}
