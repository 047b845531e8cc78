#include "ui/ribbon/ZUDPOutlookOptionsDlg.h"

#include "framework/win/WinApp.h"
#include "framework/win/WindowHelpers.h"
#include "ui/ribbon/ZUDPOutlookBar.h"
#include "ui/ribbon/ZUDPOutlookWnd.h"
#include "ui/foundation/ZUDPPngImage.h" // CZUDPLocalResource
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CZUDPOutlookOptionsDlg, CZUDPDialog)

namespace {

INT_PTR RealOutlookOptionsDialogModal(CZUDPOutlookOptionsDlg& dlg)
{
    return dlg.DoModal();
}

} // namespace

Seam<INT_PTR(CZUDPOutlookOptionsDlg& dlg)> g_outlookOptionsDialogModal(RealOutlookOptionsDialogModal);

BEGIN_MESSAGE_MAP(CZUDPOutlookOptionsDlg, CZUDPDialog)
    ON_LBN_SELCHANGE(CZUDPOutlookOptionsDlg::kListId, &CZUDPOutlookOptionsDlg::OnSelChange)
    ON_LBN_DBLCLK(CZUDPOutlookOptionsDlg::kListId, &CZUDPOutlookOptionsDlg::OnDblClk)
    ON_BN_CLICKED(CZUDPOutlookOptionsDlg::kMoveUpId, &CZUDPOutlookOptionsDlg::OnMoveUp)
    ON_BN_CLICKED(CZUDPOutlookOptionsDlg::kMoveDownId, &CZUDPOutlookOptionsDlg::OnMoveDown)
    ON_BN_CLICKED(CZUDPOutlookOptionsDlg::kResetId, &CZUDPOutlookOptionsDlg::OnReset)
END_MESSAGE_MAP()

CZUDPOutlookOptionsDlg::CZUDPOutlookOptionsDlg(CZUDPOutlookWnd& wndOutlook)
    : CZUDPDialog(IDD, &wndOutlook), m_hWndOutlook(wndOutlook.GetSafeHwnd())
{
    SetVisualManagerLook(g_uiEnvironment.m_dialogsInVisualManagerStyle);
}

INT_PTR CZUDPOutlookOptionsDlg::Run(CZUDPOutlookWnd& wndOutlook)
{
    CZUDPLocalResource localResource;
    CZUDPOutlookOptionsDlg dlg(wndOutlook);
    return g_outlookOptionsDialogModal(dlg);
}

CZUDPOutlookWnd* CZUDPOutlookOptionsDlg::GetOutlookWnd() const
{
    if (!IsLiveWindow(m_hWndOutlook))
        return nullptr;
    return DYNAMIC_DOWNCAST(CZUDPOutlookWnd, CWnd::FromHandlePermanent(m_hWndOutlook));
}

void CZUDPOutlookOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CZUDPDialog::DoDataExchange(pDX);
    DDX_Control(pDX, int(kListId), m_wndList);
}

BOOL CZUDPOutlookOptionsDlg::OnInitDialog()
{
    CZUDPDialog::OnInitDialog();
    if (CWnd* pMain = AfxGetMainWnd()) {
        if (IsLiveWindow(pMain) && (pMain->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
            ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    }
    CZUDPOutlookWnd* pWnd = GetOutlookWnd();
    if (pWnd != nullptr) {
        for (int i = 0; i < pWnd->GetTabCount(); ++i) {
            const int nItem = AddTabItem(*pWnd, i);
            if (nItem >= 0)
                m_wndList.SetCheck(nItem, pWnd->IsTabVisible(i) ? BST_CHECKED : BST_UNCHECKED);
        }
    }
    m_wndList.SetCurSel(0);
    UpdateMoveButtons();
    const BOOL bInBar = pWnd != nullptr && pWnd->GetOutlookBar() != nullptr;
    if (!bInBar) {
        if (CWnd* pReset = GetDlgItem(int(kResetId))) {
            pReset->EnableWindow(FALSE);
            pReset->ShowWindow(SW_HIDE);
        }
    }
    return TRUE;
}

void CZUDPOutlookOptionsDlg::UpdateMoveButtons()
{
    const int nSel = m_wndList.GetCurSel();
    const int nCount = m_wndList.GetCount();
    if (CWnd* pUp = GetDlgItem(int(kMoveUpId)))
        pUp->EnableWindow(nSel > 0);
    if (CWnd* pDown = GetDlgItem(int(kMoveDownId)))
        pDown->EnableWindow(nSel >= 0 && nSel < nCount - 1);
}

void CZUDPOutlookOptionsDlg::MoveSelected(int nDelta)
{
    const int nSel = m_wndList.GetCurSel();
    const int nTarget = nSel + nDelta;
    if (nSel < 0 || nTarget < 0 || nTarget >= m_wndList.GetCount())
        return;
    CString strText;
    m_wndList.GetText(nSel, strText);
    const DWORD_PTR dwData = m_wndList.GetItemData(nSel);
    const int nCheck = m_wndList.GetCheck(nSel);
    m_wndList.DeleteString(UINT(nSel));
    const int nItem = m_wndList.InsertString(nTarget, strText);
    m_wndList.SetItemData(nItem, dwData);
    m_wndList.SetCheck(nItem, nCheck);
    m_wndList.SetCurSel(nItem);
    UpdateMoveButtons();
}

void CZUDPOutlookOptionsDlg::OnSelChange()
{
    UpdateMoveButtons();
}

void CZUDPOutlookOptionsDlg::OnDblClk()
{
    const int nSel = m_wndList.GetCurSel();
    if (nSel >= 0)
        m_wndList.SetCheck(nSel, m_wndList.GetCheck(nSel) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
}

void CZUDPOutlookOptionsDlg::OnMoveUp()
{
    MoveSelected(-1);
}

void CZUDPOutlookOptionsDlg::OnMoveDown()
{
    MoveSelected(+1);
}

void CZUDPOutlookOptionsDlg::FillList(const CArray<int, int>& arTabs)
{
    CZUDPOutlookWnd* pWnd = GetOutlookWnd();
    m_wndList.ResetContent();
    if (pWnd == nullptr)
        return;
    for (INT_PTR j = 0; j < arTabs.GetSize(); ++j) {
        const int nItem = AddTabItem(*pWnd, arTabs[j]);
        if (nItem >= 0)
            m_wndList.SetCheck(nItem, BST_CHECKED);
    }
    m_wndList.SetCurSel(0);
    UpdateMoveButtons();
}

void CZUDPOutlookOptionsDlg::OnReset()
{
    CZUDPOutlookWnd* pWnd = GetOutlookWnd();
    CZUDPOutlookBar* pBar = pWnd != nullptr ? pWnd->GetOutlookBar() : nullptr;
    if (pBar == nullptr)
        return;
    // The order in which the bar's pages were added: the ids the bar
    // recorded, else those of its tabs now.
    CArray<UINT, UINT> arIds;
    pBar->GetRecordedTabIds(arIds);
    if (arIds.GetSize() == 0) {
        CObList lstPanes;
        pBar->CollectTabPanes(lstPanes);
        for (POSITION pos = lstPanes.GetHeadPosition(); pos != nullptr;) {
            auto* pPane = static_cast<CWnd*>(lstPanes.GetNext(pos));
            arIds.Add(UINT(pPane->GetDlgCtrlID()));
        }
    }
    const int nTabs = pWnd->GetTabCount();
    std::vector<bool> placed(size_t(std::max(nTabs, 0)), false);
    CArray<int, int> arTabs;
    for (INT_PTR j = 0; j < arIds.GetSize(); ++j) {
        // An id without a tab (a page removed since) is passed over.
        for (int i = 0; i < nTabs; ++i) {
            CWnd* pTabWnd = pWnd->GetTabWindow(i);
            if (!placed[size_t(i)] && IsLiveWindow(pTabWnd) &&
                UINT(pTabWnd->GetDlgCtrlID()) == arIds[j]) {
                placed[size_t(i)] = true;
                arTabs.Add(i);
                break;
            }
        }
    }
    // Pages the recorded ids do not name (custom pages loaded after the
    // ids were recorded) follow in their current order, so that OK
    // reorders every tab and loses none.
    for (int i = 0; i < nTabs; ++i) {
        if (!placed[size_t(i)])
            arTabs.Add(i);
    }
    FillList(arTabs);
}

int CZUDPOutlookOptionsDlg::AddTabItem(CZUDPOutlookWnd& wnd, int iTab)
{
    CString strLabel;
    if (!wnd.GetTabLabelText(iTab, strLabel))
        return -1;
    const int nItem = m_wndList.AddString(strLabel);
    if (nItem < 0)
        return -1;
    const int iTabID = wnd.GetTabId(iTab);
    const CWnd* pTabWnd = wnd.GetTabWindow(iTab);
    m_wndList.SetItemData(nItem, DWORD_PTR(iTabID));
    m_listedWindows[iTabID] = pTabWnd != nullptr ? pTabWnd->GetSafeHwnd() : nullptr;
    return nItem;
}

int CZUDPOutlookOptionsDlg::TabOfItem(const CZUDPOutlookWnd& wnd, int nItem) const
{
    const int iTabID = int(m_wndList.GetItemData(nItem));
    const auto it = m_listedWindows.find(iTabID);
    const int iTab = it != m_listedWindows.end() ? wnd.FindTabById(iTabID) : -1;
    const CWnd* pTabWnd = iTab >= 0 ? wnd.GetTabWindow(iTab) : nullptr;
    // An id the window gave again after every tab went is another tab.
    if (iTab < 0 || (pTabWnd != nullptr ? pTabWnd->GetSafeHwnd() : nullptr) != it->second)
        return -1;
    return iTab;
}

void CZUDPOutlookOptionsDlg::OnOK()
{
    if (GetOutlookWnd() == nullptr) {
        EndDialog(IDCANCEL);
        return;
    }
    // The items name their tabs, wherever the program moved them while
    // the dialog was open; a tab it removed meanwhile is passed over, and
    // one it added keeps its place after those listed.  A tab shown or
    // hidden tells the program, which may add, remove or move tabs, or end
    // the window: each item's tab is looked up again after the one before,
    // the window re-found through its handle, and the order is built only
    // once every tab is shown as checked, from the tabs there are then.
    for (int i = 0; i < m_wndList.GetCount(); ++i) {
        CZUDPOutlookWnd* pWnd = GetOutlookWnd();
        if (pWnd == nullptr)
            break;
        const int iTab = TabOfItem(*pWnd, i);
        if (iTab < 0)
            continue;
        const BOOL bChecked = m_wndList.GetCheck(i) == BST_CHECKED;
        if (!pWnd->IsTabVisible(iTab) != !bChecked)
            pWnd->ShowTabAt(iTab, bChecked);
    }
    if (CZUDPOutlookWnd* pWnd = GetOutlookWnd()) {
        const int nTabs = pWnd->GetTabCount();
        std::vector<bool> placed(size_t(std::max(nTabs, 0)), false);
        CArray<int, int> arOrder;
        for (int i = 0; i < m_wndList.GetCount(); ++i) {
            const int iTab = TabOfItem(*pWnd, i);
            if (iTab < 0 || iTab >= nTabs || placed[size_t(iTab)])
                continue;
            placed[size_t(iTab)] = true;
            arOrder.Add(iTab);
        }
        for (int i = 0; i < nTabs; ++i)
            if (!placed[size_t(i)])
                arOrder.Add(i);
        pWnd->ReorderTabs(arOrder);
    }
    EndDialog(IDOK);
}
