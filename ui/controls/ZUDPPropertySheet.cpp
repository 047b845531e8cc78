/*
 * Runs a property sheet whose pages can be chosen from an outlook bar, a tree, a list or a tab
 * window in place of the standard tab row. The standard tab control stays, hidden or moved, as the
 * source of the item labels and the page area. A choice in a navigation control goes to
 * SetActivePage; a library page that becomes active reports to OnActivatePage, which marks its
 * item. Look and bar width have to be set before OnInitDialog, which builds the control and lays
 * out the sheet. Work that must wait for the framework is posted.
 */
#include "ui/controls/ZUDPPropertySheet.h"

#include "framework/ScopedValue.h"
#include "framework/win/DC.h"
#include "framework/win/WindowHelpers.h"

#include "ui/controls/ZUDPButton.h"
#include "ui/controls/ZUDPPropertyPage.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

IMPLEMENT_DYNAMIC(CZUDPPropertySheet, CPropertySheet)
IMPLEMENT_DYNAMIC(CZUDPPropSheetTab, CZUDPTabWnd)
IMPLEMENT_DYNAMIC(CZUDPPropSheetPane, CZUDPOutlookBarPane)

// ---------------------------------------------------------------------------
// CZUDPPropSheetPane

BOOL CZUDPPropSheetPane::OnButtonClick(CZUDPOutlookButton* pButton)
{
    if (m_pParent == nullptr || pButton == nullptr)
        return FALSE;
    // A button's place in the pane is its page's index, because AddNavigationItem gives every page
    // a button in page order. Nothing is marked here: the checked button changes when the new page
    // reports to OnActivatePage, so a refused change leaves the old mark.
    const int nPage = IndexOfButton(pButton);
    if (nPage >= 0 && nPage < m_pParent->GetPageCount())
        m_pParent->SetActivePage(nPage);
    return TRUE;
}

// ---------------------------------------------------------------------------
// CZUDPPropSheetTab

CZUDPPropSheetTab::CZUDPPropSheetTab()
{
    // The pages stay the sheet's children: the tab window neither destroys
    // them nor sizes them in its own coordinates.
    m_bAutoDestroyWindow = FALSE;
    m_bAutoSizeWindow = FALSE;
    m_bInDialog = TRUE;
}

// The way in when a tab is chosen: the sheet changes the page first, and the tab follows if that
// succeeded. A page that is already active is not activated again, so the call then just selects
// the tab and places the page.
BOOL CZUDPPropSheetTab::ActivateTab(int iTab)
{
    if (m_pParent == nullptr)
        return CZUDPTabWnd::ActivateTab(iTab);
    // The page shown may end the sheet (its initialisation destroys it),
    // and with the sheet this tab window and its object: nothing of them is
    // touched then.
    const HWND hWnd = m_hWnd;
    if (iTab != m_pParent->GetActiveIndex() && !m_pParent->SetActivePage(iTab))
        return FALSE;
    if (hWnd != nullptr && !IsLiveWindowOf(hWnd, this))
        return FALSE;
    return FollowActivePage(iTab);
}

// The way in when the sheet has already changed the page. It calls the base class's ActivateTab by
// its qualified name, because the override above would ask the sheet for the page once more.
BOOL CZUDPPropSheetTab::FollowActivePage(int iTab)
{
    if (!CZUDPTabWnd::ActivateTab(iTab))
        return FALSE;
    CWnd* pPage = GetTabWindow(iTab);
    if (pPage != nullptr && pPage->GetSafeHwnd() != nullptr && m_hWnd != nullptr) {
        // m_rectWndArea is in the tab window's coordinates, but the page is a child of the sheet,
        // so the rectangle is mapped before the page is placed.
        CRect rectPage = m_rectWndArea;
        MapWindowPoints(m_pParent, &rectPage);
        pPage->SetWindowPos(nullptr, rectPage.left, rectPage.top, rectPage.Width(), rectPage.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// CZUDPPropertySheet

BEGIN_MESSAGE_MAP(CZUDPPropertySheet, CPropertySheet)
    ON_WM_ERASEBKGND()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
    ON_WM_SIZE()
    ON_WM_NCPAINT()
    ON_WM_NCMOUSEMOVE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_NCHITTEST()
    ON_WM_NCCALCSIZE()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_DESTROY()
    ON_WM_GETMINMAXINFO()
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
    ON_LBN_SELCHANGE(CZUDPPropertySheet::kListId, &CZUDPPropertySheet::OnListSelChange)
    ON_MESSAGE(WM_SETTEXT, &CZUDPPropertySheet::OnSetText)
    ON_MESSAGE(CZUDPPropertySheet::kMsgSyncNavigation, &CZUDPPropertySheet::OnSyncNavigation)
    ON_MESSAGE(CZUDPPropertySheet::kMsgRefreshButtons, &CZUDPPropertySheet::OnRefreshButtons)
    ON_REGISTERED_MESSAGE(ZUDM_CHANGEVISUALMANAGER, &CZUDPPropertySheet::OnChangeVisualManager)
END_MESSAGE_MAP()

namespace {
// The sheet's standard buttons whose owner-drawn style is kept.
const UINT kSheetButtons[] = {ID_APPLY_NOW, ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, IDCANCEL, IDHELP};
} // namespace

CZUDPPropertySheet::CZUDPPropertySheet() = default;

CZUDPPropertySheet::CZUDPPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CZUDPDlgImplFrameHandlers<CZUDPPropertySheet, CPropertySheet>(pszCaption, pParentWnd, iSelectPage)
{
}

CZUDPPropertySheet::CZUDPPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CZUDPDlgImplFrameHandlers<CZUDPPropertySheet, CPropertySheet>(nIDCaption, pParentWnd, iSelectPage)
{
}

CZUDPPropertySheet::~CZUDPPropertySheet()
{
    // Deleted while its window lives: the window ends here, while the
    // look's wrappers still hold its controls - unless it is another
    // sheet's work under way that its end would take: then the window ends
    // by its handle once that work has returned.
    if (IsMappedWindow(this))
        AfxDestroyWindowAsItsObjectGoes(m_hWnd);
}

// Has to run before the window is made: CreateNavigationControl and the layout in OnInitDialog
// read these values once, and a later call builds no other control. PSH_WIZARD likewise must be in
// the header flags when the sheet is created.
void CZUDPPropertySheet::SetLook(int nLook, int nNavControlWidth)
{
    m_nLook = nLook;
    m_nBarWidth = nNavControlWidth;
    if (nLook == PropSheetLook_Wizard)
        m_psh.dwFlags |= PSH_WIZARD;
    if (nLook != PropSheetLook_Tabs)
        EnableStackedTabs(FALSE);
}

void CZUDPPropertySheet::SetVisualManagerLook(BOOL bEnable, BOOL bNCArea)
{
    // The non-client look needs both flags, so switching the look off also switches off the frame.
    // Pages present now get the look in the loop below, and later ones get it in AddPage.
    m_Impl.SetVisualManagerLook(bEnable, bEnable && bNCArea, nullptr);
    for (int i = 0; i < GetPageCount(); ++i) {
        if (CZUDPPropertyPage* pPage = DYNAMIC_DOWNCAST(CZUDPPropertyPage, GetPage(i)))
            pPage->SetVisualManagerLook(bEnable, nullptr);
    }
}

void CZUDPPropertySheet::SetIconsList(HIMAGELIST hIcons)
{
    // The old list is freed before another is attached. The sheet owns a duplicate, so the caller
    // keeps its own list and may destroy it; a null handle leaves the sheet without icons.
    m_Icons.DeleteImageList();
    if (hIcons != nullptr)
        m_Icons.Attach(ImageList_Duplicate(hIcons));
    // The pane's images were made of the icons before.
    m_paneImages.clear();
}

void CZUDPPropertySheet::AddPage(CPropertyPage* pPage)
{
    CPropertySheet::AddPage(pPage);
    if (CZUDPPropertyPage* pLibraryPage = DYNAMIC_DOWNCAST(CZUDPPropertyPage, pPage))
        pLibraryPage->SetVisualManagerLook(m_Impl.IsVisualManagerStyle(), nullptr);
    // A page added to a sheet that shows a navigation control gets its
    // item there too.
    if (m_hWnd != nullptr && m_pNavigationCtrl != nullptr && GetPageIndex(static_cast<CPropertyPage*>(pPage)) >= 0) {
        // The base class has already added the page's tab, so the new page is the last one: with
        // four tabs now, its index is 3. An empty tab control gives -1, which AddNavigationItem
        // ignores.
        CTabCtrl* pTab = GetTabControl();
        if (pTab != nullptr)
            AddNavigationItem(pTab->GetItemCount() - 1);
    }
}

void CZUDPPropertySheet::RemovePage(CPropertyPage* pPage)
{
    const int nPage = GetPageIndex(pPage);
    if (nPage >= 0)
        RemovePage(nPage);
}

void CZUDPPropertySheet::RemovePage(int nPage)
{
    CPropertyPage* pPage = GetPage(nPage);
    if (pPage == nullptr)
        return;
    // Items map to pages by their place (pane buttons, tabs) or name them
    // (tree, list): the page's item goes with it, or the items after it
    // would show the pages after theirs.
    const BOOL bNavigation = m_hWnd != nullptr && m_pNavigationCtrl != nullptr;
    // The item goes before the page does, while nPage still names the same place in the sheet and
    // in the navigation control.
    if (bNavigation)
        RemoveNavigationItem(nPage, pPage);
    CPropertySheet::RemovePage(nPage);
    // The page shown (another one when the sheet took out the page it
    // showed) has its item marked, by its place among the pages left.
    if (bNavigation && m_hWnd != nullptr) {
        if (CPropertyPage* pActive = GetActivePage())
            OnActivatePage(pActive);
    }
}

void CZUDPPropertySheet::RemoveNavigationItem(int nPage, CPropertyPage* pPage)
{
    if (m_wndPane.m_hWnd != nullptr && nPage < m_wndPane.GetCount()) {
        m_wndPane.RemoveButton(nPage);
        // The active index is kept in step with the buttons that move up: with button 3 active,
        // removing button 1 makes it 2, removing button 5 leaves it at 3, and removing button 3
        // itself gives -1, meaning none.
        if (m_nActiveButton == nPage)
            m_nActiveButton = -1;
        else if (m_nActiveButton > nPage)
            --m_nActiveButton;
        m_wndPane.PositionButtons();
        m_wndPane.Invalidate();
    }
    RemoveTreeItem(pPage);
    if (m_wndList.m_hWnd != nullptr) {
        for (int i = 0; i < m_wndList.GetCount(); ++i) {
            if (m_wndList.GetItemDataPtr(i) == static_cast<void*>(pPage)) {
                m_wndList.DeleteString(i);
                break;
            }
        }
    }
    if (m_wndTab.m_hWnd != nullptr && nPage < m_wndTab.GetTabCount())
        m_wndTab.RemoveTabAt(nPage);
}

// Posts the refresh instead of doing it, so that it runs after the framework has set the button
// styles in the message being handled. Without a window or without the visual-manager look there
// is nothing to restore.
void CZUDPPropertySheet::RefreshButtonsLater()
{
    if (m_hWnd != nullptr && m_Impl.IsVisualManagerStyle())
        PostMessage(kMsgRefreshButtons);
}

CZUDPPropertyPage* CZUDPPropertySheet::PageOfTreeItem(HTREEITEM hItem) const
{
    if (hItem == nullptr || m_wndTree.m_hWnd == nullptr)
        return nullptr;
    // The item's data is looked up among the sheet's pages before the downcast, since the downcast
    // reads the object and a pointer to a page no longer in the sheet must not be followed. A page
    // that is not a library page also gives null.
    CPropertyPage* pPage = reinterpret_cast<CPropertyPage*>(m_wndTree.GetItemData(hItem));
    return GetPageIndex(pPage) >= 0 ? DYNAMIC_DOWNCAST(CZUDPPropertyPage, pPage) : nullptr;
}

// ---------------------------------------------------------------------------
// Navigation

CWnd* CZUDPPropertySheet::CreateNavigationControl()
{
    // A wizard is moved through by its buttons and has no navigation control. The null result
    // makes OnInitDialog leave the framework's layout as it is.
    if (m_psh.dwFlags & PSH_WIZARD)
        return nullptr;
    CTabCtrl* pTab = GetTabControl();
    const int nTabs = pTab != nullptr ? pTab->GetItemCount() : 0;
    switch (m_nLook) {
    case PropSheetLook_OutlookBar: {
        // The pane object outlives its window, and its buttons with it: a
        // sheet opened again starts from an empty pane, or it would show
        // the buttons of every earlier opening before its own.
        m_wndPane.DeleteAllButtons();
        m_nActiveButton = -1;
        if (!m_wndOutlookBar.CreateOutlookBar("", this, CRect(0, 0, 100, 100), kOutlookBarId,
                                              WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, 0))
            return nullptr;
        if (CZUDPBaseTabWnd* pTabWnd = m_wndOutlookBar.GetTabWnd())
            pTabWnd->HideForSingleTab(TRUE);
        if (!m_wndPane.CreatePage(&m_wndOutlookBar,
                                  WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_GRIPPER | CBRS_BORDER_BOTTOM |
                                      CBRS_HIDE_INPLACE,
                                  kOutlookPaneId, 0))
            return nullptr;
        // OnButtonClick does nothing without this pointer, so it is set before the pane gets its
        // buttons.
        m_wndPane.m_pParent = this;
        m_wndOutlookBar.AddPaneAsTab(&m_wndPane, TRUE, TRUE, TRUE);
        m_wndPane.ShowTextLabels(TRUE);
        m_wndPane.SetOwner(this);
        for (int i = 0; i < nTabs; ++i)
            AddNavigationItem(i);
        return &m_wndOutlookBar;
    }
    case PropSheetLook_Tree: {
        DWORD dwStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS
                        | TVS_TRACKSELECT;
        // The sunken edge is for the plain look. In the visual-manager look the sheet draws a
        // one-pixel line around the tree in OnEraseBkgnd instead.
        if (!m_wndTree.CreateEx(m_Impl.IsVisualManagerStyle() ? 0 : WS_EX_CLIENTEDGE, WC_TREEVIEWA, nullptr, dwStyle,
                                CRect(0, 0, 0, 0), this, kTreeId))
            return nullptr;
        if (m_Icons.GetSafeHandle() != nullptr) {
            m_wndTree.SetImageList(&m_Icons, TVSIL_NORMAL);
            m_wndTree.SetImageList(&m_Icons, TVSIL_STATE);
        }
        for (int i = 0; i < nTabs; ++i)
            AddNavigationItem(i);
        return &m_wndTree;
    }
    case PropSheetLook_List: {
        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS
                        | LBS_NOINTEGRALHEIGHT;
        if (!m_wndList.CreateEx(WS_EX_CLIENTEDGE, "LISTBOX", nullptr, dwStyle, CRect(0, 0, 0, 0), this, kListId))
            return nullptr;
        for (int i = 0; i < nTabs; ++i)
            AddNavigationItem(i);
        return &m_wndList;
    }
    case PropSheetLook_OneNoteTabs:
    case PropSheetLook_Tabs:
        if (m_nLook == PropSheetLook_OneNoteTabs || m_Impl.IsVisualManagerStyle()) {
            // The library's tab window takes the tab row's place.
            const int nActive = GetActiveIndex();
            if (!m_wndTab.CreateWithStyle(m_nLook == PropSheetLook_OneNoteTabs ? CZUDPTabWnd::TabStyleSlanted
                                                                                  : CZUDPTabWnd::TabStyle3D,
                                          CRect(0, 0, 0, 0), this, kTabId, TabLocationTop))
                return nullptr;
            m_wndTab.m_pParent = this;
            if (m_Icons.GetSafeHandle() != nullptr)
                m_wndTab.SetImageListHandle(m_Icons.GetSafeHandle());
            for (int i = 0; i < nTabs; ++i)
                AddNavigationItem(i);
            if (nActive >= 0 && nActive < m_wndTab.GetTabCount())
                m_wndTab.ActivateTab(nActive);
            return &m_wndTab;
        }
        // Without the visual-manager look the standard tab row shows the
        // page images.
        if (!m_Impl.IsVisualManagerStyle() && pTab != nullptr && m_Icons.GetSafeHandle() != nullptr) {
            pTab->SetImageList(&m_Icons);
            for (int i = 0; i < nTabs; ++i) {
                TCITEMA item = {};
                item.mask = TCIF_IMAGE;
                item.iImage = i;
                pTab->SetItem(i, &item);
            }
        }
        return nullptr;
    default:
        return nullptr;
    }
}

// Adds the item for one page to whichever navigation windows exist; nTab is both the index in the
// standard tab control, which supplies the label, and the page index. A page that is not a library
// page gets a pane button and nothing else.
void CZUDPPropertySheet::AddNavigationItem(int nTab)
{
    CTabCtrl* pTab = GetTabControl();
    if (pTab == nullptr || nTab < 0)
        return;
    const CString label = pTab->GetItemText(nTab);
    // Every page gets a pane button, a library page or not; without an
    // icon it shows its label alone.
    if (m_wndPane.m_hWnd != nullptr)
        m_wndPane.AddImageButton(PaneImageOf(nTab), label, 0, -1);
    CZUDPPropertyPage* pPage = DYNAMIC_DOWNCAST(CZUDPPropertyPage, GetPage(nTab));
    if (pPage == nullptr)
        return;
    if (m_wndTree.m_hWnd != nullptr) {
        TVINSERTSTRUCTA insert = {};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        insert.item.pszText = const_cast<LPSTR>((LPCSTR)label);
        // The tree asks for the images when it draws, and OnNotify answers according to which page
        // is active at that moment. A page change therefore needs a redraw, not an update of the
        // items.
        insert.item.iImage = I_IMAGECALLBACK;
        insert.item.iSelectedImage = I_IMAGECALLBACK;
        // Stored as a CPropertyPage pointer because PageOfTreeItem casts the number back to that
        // type; storing another pointer type here would break the round trip.
        insert.item.lParam = (LPARAM)static_cast<CPropertyPage*>(pPage);
        pPage->m_hTreeNode = m_wndTree.InsertItem(&insert);
    }
    if (m_wndList.m_hWnd != nullptr) {
        int nItem = m_wndList.AddString(label);
        if (nItem >= 0)
            m_wndList.SetItemDataPtr(nItem, static_cast<CPropertyPage*>(pPage));
    }
    if (m_wndTab.m_hWnd != nullptr)
        m_wndTab.AppendTab(pPage, label, m_Icons.GetSafeHandle() != nullptr ? nTab : -1, FALSE);
}

// Gives the index of a tab's icon in the image strip the panes share, adding the icon on first
// use, or -1 if there is none. m_paneImages remembers the answer for each tab, so a sheet opened
// again adds no second copy while the strip's generation is unchanged.
int CZUDPPropertySheet::PaneImageOf(int nTab)
{
    if (m_uiPaneImagesGeneration != CZUDPOutlookBarPane::SharedImagesGeneration()) {
        // The strip was emptied since: the indices name other images.
        m_paneImages.clear();
        m_uiPaneImagesGeneration = CZUDPOutlookBarPane::SharedImagesGeneration();
    }
    if (nTab < 0 || m_Icons.GetSafeHandle() == nullptr)
        return -1;
    if (size_t(nTab) < m_paneImages.size() && m_paneImages[size_t(nTab)] >= 0)
        return m_paneImages[size_t(nTab)];
    // ExtractIcon makes a new icon that belongs to the caller, hence the DestroyIcon once the
    // image has been added.
    HICON hIcon = m_Icons.ExtractIcon(nTab);
    if (hIcon == nullptr)
        return -1;
    const int iImage = m_wndPane.AddIconImage(hIcon, m_bAlphaBlendIcons);
    ::DestroyIcon(hIcon);
    // Tabs skipped so far are filled with -1, which means not added yet: asking for tab 2 with an
    // empty cache makes three entries, -1, -1 and the new index. A stored -1 is tried again at the
    // next call.
    if (size_t(nTab) >= m_paneImages.size())
        m_paneImages.resize(size_t(nTab) + 1, -1);
    m_paneImages[size_t(nTab)] = iImage;
    return iImage;
}

BOOL CZUDPPropertySheet::RemoveTreeItem(CPropertyPage* pPage)
{
    CZUDPPropertyPage* pLibraryPage = DYNAMIC_DOWNCAST(CZUDPPropertyPage, pPage);
    if (pLibraryPage == nullptr || pLibraryPage->m_hTreeNode == nullptr || m_wndTree.m_hWnd == nullptr)
        return FALSE;
    BOOL bResult = m_wndTree.DeleteItem(pLibraryPage->m_hTreeNode);
    // Cleared with the item, because OnActivatePage and OnNotify take a non-null handle for a live
    // tree item.
    pLibraryPage->m_hTreeNode = nullptr;
    return bResult;
}

void CZUDPPropertySheet::OnDrawPageHeader(CDC*, int, CRect) {}

// Marks the page's item in the navigation control. It is called from the page's OnSetActive, from
// OnInitDialog and after a page is removed, and it must not ask for a page change itself. The pane
// and the list finish their update in OnSyncNavigation, by a posted message.
void CZUDPPropertySheet::OnActivatePage(CPropertyPage* pPage)
{
    CZUDPPropertyPage* pLibraryPage = DYNAMIC_DOWNCAST(CZUDPPropertyPage, pPage);
    if (m_wndPane.m_hWnd != nullptr) {
        // The old button is released here at once, while the new one gets its checked style in
        // OnSyncNavigation. A page that is not in the sheet gives -1, which leaves no button
        // checked.
        if (m_nActiveButton >= 0 && m_nActiveButton < m_wndPane.GetCount())
            m_wndPane.ChangeButtonStyle(m_nActiveButton, 0);
        m_nActiveButton = GetPageIndex(pPage);
        PostMessage(kMsgSyncNavigation);
    }
    if (m_wndTree.m_hWnd != nullptr && pLibraryPage != nullptr && pLibraryPage->m_hTreeNode != nullptr) {
        // When the user's choice in the tree started the change, OnNotify has set the flag and the
        // item is already selected, so it is just scrolled into view.
        if (!m_bIsInSelectTree) {
            // The tree follows the page the sheet is making active; its
            // selection change asks the sheet for nothing.
            ScopedValue<BOOL> following(m_bIsInSelectTree, TRUE);
            m_wndTree.SelectItem(pLibraryPage->m_hTreeNode);
        }
        m_wndTree.EnsureVisible(pLibraryPage->m_hTreeNode);
    }
    if (m_wndList.m_hWnd != nullptr) {
        for (int i = 0; i < m_wndList.GetCount(); ++i) {
            if (m_wndList.GetItemDataPtr(i) == static_cast<void*>(pPage)) {
                m_wndList.SetCurSel(i);
                break;
            }
        }
        PostMessage(kMsgSyncNavigation);
    }
    if (m_wndTab.m_hWnd != nullptr) {
        const int nPage = GetPageIndex(pPage);
        if (nPage >= 0 && nPage < m_wndTab.GetTabCount()) {
            // FollowActivePage and not ActivateTab: the page change is already under way and must
            // not be requested again.
            m_wndTab.FollowActivePage(nPage);
            m_wndTab.EnsureTabVisible(nPage);
        }
    }
    if (m_psh.dwFlags & PSH_WIZARD)
        RefreshButtonsLater();
}

void CZUDPPropertySheet::OnListSelChange()
{
    if (m_wndList.m_hWnd == nullptr)
        return;
    const int nItem = m_wndList.GetCurSel();
    CPropertyPage* pPage = nItem >= 0 ? static_cast<CPropertyPage*>(m_wndList.GetItemDataPtr(nItem)) : nullptr;
    // The page is switched if the row's page is still in the sheet and is not the active one, so
    // choosing the current row again has no effect beyond the redraw. SetCurSel below sends no
    // LBN_SELCHANGE, so putting the selection back does not lead here again.
    if (pPage != nullptr && GetPageIndex(pPage) >= 0 && pPage != GetActivePage() && !SetActivePage(pPage)) {
        // The page shown refuses to be left: the list shows it again.
        CPropertyPage* pActive = GetActivePage();
        for (int i = 0; i < m_wndList.GetCount(); ++i) {
            if (m_wndList.GetItemDataPtr(i) == static_cast<void*>(pActive))
                m_wndList.SetCurSel(i);
        }
    }
    m_wndList.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

LRESULT CZUDPPropertySheet::OnSyncNavigation(WPARAM, LPARAM)
{
    // The index is checked again because buttons may have gone between the posting and the
    // handling of this message.
    if (m_nActiveButton >= 0 && m_wndPane.m_hWnd != nullptr && m_nActiveButton < m_wndPane.GetCount()) {
        m_wndPane.ChangeButtonStyle(m_nActiveButton, TBBS_CHECKED);
        EnsureOutlookButtonVisible();
    }
    if (m_wndList.m_hWnd != nullptr)
        m_wndList.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return 0;
}

void CZUDPPropertySheet::EnsureOutlookButtonVisible()
{
    CZUDPToolbarButton* pButton =
        m_wndPane.m_hWnd != nullptr && m_nActiveButton >= 0 ? m_wndPane.GetButtonAt(m_nActiveButton) : nullptr;
    if (pButton == nullptr)
        return;
    CRect rectClient;
    m_wndPane.GetClientRect(&rectClient);
    // A button taller than the pane can never lie wholly inside it, and the loop below would
    // scroll up and down in turn.
    if (pButton->Rect().Height() > rectClient.Height())
        return;
    // One button at a time, until the button is inside or the pane
    // scrolls no further.
    for (int nSteps = 0; nSteps <= m_wndPane.GetCount(); ++nSteps) {
        // The rectangle is read anew in each step because scrolling moves the button. An unchanged
        // offset means the end has been reached, and the step limit of one more than the button
        // count ends the loop in any other case.
        const CRect rect = pButton->Rect();
        const int nOffset = m_wndPane.GetScrollOffset();
        if (rect.top < rectClient.top)
            m_wndPane.ScrollUpOneButton();
        else if (rect.bottom > rectClient.bottom)
            m_wndPane.ScrollDownOneButton();
        else
            break;
        if (m_wndPane.GetScrollOffset() == nOffset)
            break;
    }
}

LRESULT CZUDPPropertySheet::OnRefreshButtons(WPARAM, LPARAM)
{
    for (UINT nID : kSheetButtons) {
        // Buttons are touched if they are wrapped as library buttons and were owner-drawn when
        // RememberOwnerDrawnButtons ran, so one that began as a plain push button stays plain.
        CZUDPButton* pButton = DYNAMIC_DOWNCAST(CZUDPButton, CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, (int)nID)));
        if (pButton == nullptr || pButton->m_hWnd == nullptr || m_lstOwnerDrawnButtons.Find(nID) == nullptr)
            continue;
        // The framework's sheet sets the buttons' push styles itself, which
        // ends owner drawing.
        const DWORD dwStyle = pButton->GetStyle();
        // The low four bits hold the button type and the rest is kept: a default push button with
        // style 0x50010001 becomes 0x5001000B.
        const DWORD dwNew = (dwStyle & ~(DWORD)0xF) | BS_OWNERDRAW;
        if (dwNew != dwStyle)
            ::SetWindowLongPtrA(pButton->m_hWnd, GWL_STYLE, (LONG_PTR)dwNew);
        pButton->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_FRAME);
    return 0;
}

BOOL CZUDPPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
    // Both the id and the window are compared, so a notification from some other control with the
    // same id goes on to the base class.
    if (pNMHDR->idFrom == kTreeId && m_wndTree.m_hWnd != nullptr && pNMHDR->hwndFrom == m_wndTree.m_hWnd) {
        if (pNMHDR->code == TVN_SELCHANGEDA || pNMHDR->code == TVN_SELCHANGEDW) {
            *pResult = 0;
            HTREEITEM hItem = m_wndTree.GetSelectedItem();
            // With the flag set, the selection was changed by the code, in OnActivatePage or in
            // the restoring step below, and the page must not be switched in answer.
            if (hItem == nullptr || m_bIsInSelectTree)
                return TRUE;
            CZUDPPropertyPage* pPage = PageOfTreeItem(hItem);
            CPropertyPage* pActive = GetActivePage();
            m_bIsInSelectTree = TRUE;
            if (pPage != nullptr && pPage != pActive) {
                if (!SetActivePage(pPage)) {
                    // The page shown refuses to be left: its item stays.
                    CZUDPPropertyPage* pActiveLibraryPage = DYNAMIC_DOWNCAST(CZUDPPropertyPage, pActive);
                    // The flag is still set here, so the notification from this SelectItem returns
                    // early instead of starting another page change.
                    if (pActiveLibraryPage != nullptr && pActiveLibraryPage->m_hTreeNode != nullptr)
                        m_wndTree.SelectItem(pActiveLibraryPage->m_hTreeNode);
                } else if (CZUDPPropertyPage* pOld = DYNAMIC_DOWNCAST(CZUDPPropertyPage, pActive)) {
                    // The old page's item is redrawn so that the tree asks for its image again and
                    // gets m_nIcon in place of m_nSelIconNum.
                    CRect rectItem;
                    if (pOld->m_hTreeNode != nullptr && m_wndTree.GetItemRect(pOld->m_hTreeNode, &rectItem, FALSE))
                        m_wndTree.InvalidateRect(&rectItem);
                }
            }
            m_bIsInSelectTree = FALSE;
            return TRUE;
        }
        if (pNMHDR->code == TVN_GETDISPINFOA || pNMHDR->code == TVN_GETDISPINFOW) {
            // Both forms share the item record's layout up to the images.
            NMTVDISPINFOA* pInfo = reinterpret_cast<NMTVDISPINFOA*>(lParam);
            CZUDPPropertyPage* pPage = PageOfTreeItem(pInfo->item.hItem);
            if (pPage != nullptr) {
                const int nImage = pPage == GetActivePage() ? pPage->m_nSelIconNum : pPage->m_nIcon;
                pInfo->item.iImage = nImage;
                pInfo->item.iSelectedImage = nImage;
            }
            *pResult = 0;
            return TRUE;
        }
    }
    return CPropertySheet::OnNotify(wParam, lParam, pResult);
}

BOOL CZUDPPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    if (m_Impl.PreTranslateMessage(pMsg))
        return TRUE;
    // These messages are posted to the sheet, so they pass through here before they are
    // dispatched. The refresh is queued behind them and runs after the framework has changed the
    // buttons, which would otherwise lose their owner-drawn style.
    if (pMsg->hwnd == m_hWnd && (pMsg->message == PSM_SETWIZBUTTONS || pMsg->message == PSM_SETFINISHTEXTA
                                 || pMsg->message == PSM_SETFINISHTEXTW))
        RefreshButtonsLater();
    return CPropertySheet::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------
// Set-up and layout

BOOL CZUDPPropertySheet::OnInitDialog()
{
    BOOL bResult = CPropertySheet::OnInitDialog();
    m_Impl.m_bHasBorder = (GetStyle() & WS_BORDER) != 0;
    // The order of these steps matters: the navigation control exists before the look is applied
    // to the sheet's controls, and the buttons' styles are recorded after that, as the look has
    // left them.
    m_pNavigationCtrl = CreateNavigationControl();
    m_Impl.ReapplyLook();
    RememberOwnerDrawnButtons();

    CTabCtrl* pTab = GetTabControl();
    if (m_pNavigationCtrl == nullptr || pTab == nullptr)
        return bResult;

    if (m_pNavigationCtrl == &m_wndTab) {
        // The tab window covers the standard tab control, a little wider
        // and down over the page header.
        CRect rectTab;
        pTab->GetWindowRect(&rectTab);
        ScreenToClient(&rectTab);
        rectTab.left -= 2;
        rectTab.right += 2;
        rectTab.bottom += m_nHeaderHeight;
        m_wndTab.SetWindowPos(nullptr, rectTab.left, rectTab.top, rectTab.Width(), rectTab.Height(),
                              SWP_NOZORDER | SWP_NOACTIVATE);
        // The hidden tab control must not take a place in the keyboard's tab order.
        pTab->ModifyStyle(WS_TABSTOP, 0);
        pTab->ShowWindow(SW_HIDE);
        // The active tab was selected once at creation, when the tab window was still empty in
        // size. Activating it again places the page in the area of the final size.
        if (m_wndTab.GetTabCount() > 0)
            m_wndTab.ActivateTab(GetActiveIndex());
        return bResult;
    }

    pTab->ModifyStyle(WS_TABSTOP, 0);
    CRect rectItem;
    pTab->GetItemRect(0, &rectItem);
    const int nItemHeight = rectItem.Height();

    CRect rectClient;
    GetClientRect(&rectClient);
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    // The sheet grows by the bar's width and the header's height and gives up the height of the
    // tab row, less 10 pixels. With a 400 by 400 window, a bar of 100, no header and tabs 20 high,
    // it becomes 500 by 390.
    const int nNewWidth = rectWindow.Width() + m_nBarWidth;
    const int nNewHeight = rectWindow.Height() + m_nHeaderHeight - nItemHeight + 10;
    SetWindowPos(nullptr, 0, 0, nNewWidth, nNewHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Read again, since the client area has just changed and the placing below depends on the new
    // size.
    GetClientRect(&rectClient);

    // The tab row now lies above the client area; the page area (where
    // the sheet places its pages) keeps its place right of the navigation.
    pTab->SetWindowPos(nullptr, m_nBarWidth, -(nItemHeight + 5), rectClient.Width() - m_nBarWidth,
                       rectClient.Height() - 10, SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_Impl.IsVisualManagerStyle()) {
        pTab->ShowWindow(SW_HIDE);
        m_bDrawPageFrame = TRUE;
    }

    CRect rectTab;
    pTab->GetWindowRect(&rectTab);
    ScreenToClient(&rectTab);
    CRect rectNav(rectClient.left, rectClient.top, rectClient.left + m_nBarWidth, rectTab.bottom);
    rectNav.DeflateRect(1, 1);
    if (m_nLook == PropSheetLook_List)
        rectNav.bottom -= 1;
    // The tree is drawn in by one more pixel to leave room for the line that OnEraseBkgnd draws
    // around it. With a bar area of (0, 0, 100, 365) the tree takes (2, 2, 98, 362) and the line
    // runs along (1, 1, 99, 363).
    if (m_nLook == PropSheetLook_Tree && m_Impl.IsVisualManagerStyle()) {
        rectNav.bottom -= 1;
        rectNav.DeflateRect(1, 1);
    }
    if (m_nLook == PropSheetLook_OutlookBar && m_Impl.IsVisualManagerStyle())
        rectNav.bottom -= 1;
    m_pNavigationCtrl->SetWindowPos(&CWnd::wndTop, rectNav.left, rectNav.top, rectNav.Width(), rectNav.Height(),
                                    SWP_NOACTIVATE);

    // The page shown moves into the new page area (pages made later are
    // placed there by the sheet).
    const int nActive = GetActiveIndex();
    CPropertyPage* pActive = GetPage(nActive);
    if (pActive != nullptr && pActive->m_hWnd != nullptr) {
        CRect rectPage;
        pTab->GetWindowRect(&rectPage);
        ScreenToClient(&rectPage);
        // AdjustRect with FALSE turns the tab control's window rectangle into the display area
        // inside it, which is where the page belongs.
        pTab->AdjustRect(FALSE, &rectPage);
        pActive->SetWindowPos(nullptr, rectPage.left, rectPage.top, rectPage.Width(), rectPage.Height(),
                              SWP_NOZORDER | SWP_NOACTIVATE);
        OnActivatePage(pActive);
    }
    LayoutButtons();
    return bResult;
}

void CZUDPPropertySheet::RememberOwnerDrawnButtons()
{
    m_lstOwnerDrawnButtons.RemoveAll();
    for (UINT nID : kSheetButtons) {
        HWND hButton = ::GetDlgItem(m_hWnd, (int)nID);
        if (hButton != nullptr && (::GetWindowLongPtrA(hButton, GWL_STYLE) & 0xF) == BS_OWNERDRAW)
            m_lstOwnerDrawnButtons.AddTail(nID);
    }
}

// Places the buttons in two passes. The first sets each one 5 pixels above the client bottom and
// notes the right edge of the last one it meets; the second shifts them all by the same distance
// so that this edge ends 5 pixels from the right side. With a client width of 500 and a last edge
// at 420, the shift is 75. A right-to-left sheet skips the second pass.
void CZUDPPropertySheet::LayoutButtons()
{
    CRect rectClient;
    GetClientRect(&rectClient);
    const UINT ids[] = {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP};
    int nRight = 0;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && (GetExStyle() & WS_EX_LAYOUTRTL))
            break;
        const int dx = pass == 1 ? rectClient.right - nRight - 5 : 0;
        for (UINT nID : ids) {
            HWND hButton = ::GetDlgItem(m_hWnd, (int)nID);
            if (hButton == nullptr)
                continue;
            // Help and Apply are passed over when the sheet's flags say they are not in use, so
            // that they do not set the right edge the shift is reckoned from.
            if (nID == IDHELP && (m_psh.dwFlags & PSH_HASHELP) == 0)
                continue;
            if (nID == ID_APPLY_NOW && (m_psh.dwFlags & PSH_NOAPPLYNOW))
                continue;
            CRect rect;
            ::GetWindowRect(hButton, &rect);
            ScreenToClient(&rect);
            if (pass == 0) {
                ::SetWindowPos(hButton, nullptr, rect.left, rectClient.bottom - 5 - rect.Height(), 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                nRight = rect.right;
            } else {
                ::SetWindowPos(hButton, nullptr, rect.left + dx, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Messages shared with the dialog base

BOOL CZUDPPropertySheet::OnEraseBkgnd(CDC* pDC)
{
    CRect rectClient;
    GetClientRect(&rectClient);
    if (!m_Impl.IsVisualManagerStyle() || !CZUDPVisualManager::GetActiveManager()->FillDialogBackground(pDC, this, rectClient))
        return (BOOL)Default();
    if (m_bDrawPageFrame) {
        CPropertyPage* pPage = GetActivePage();
        if (pPage != nullptr && pPage->m_hWnd != nullptr) {
            CRect rectPage;
            pPage->GetWindowRect(&rectPage);
            ScreenToClient(&rectPage);
            // A line one pixel high, one pixel below the page: a page that ends at 300 gets it
            // from 301 to 302, across the whole client width.
            CRect rectLine(rectClient.left, rectPage.bottom + 1, rectClient.right, rectPage.bottom + 2);
            pDC->FillSolidRect(&rectLine, g_uiEnvironment.m_colorBarShadow);
        }
    }
    if (m_nLook == PropSheetLook_Tree && m_wndTree.m_hWnd != nullptr) {
        CRect rectTree;
        m_wndTree.GetWindowRect(&rectTree);
        ScreenToClient(&rectTree);
        rectTree.InflateRect(1, 1);
        pDC->Draw3dRect(&rectTree, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarShadow);
    }
    return TRUE;
}

void CZUDPPropertySheet::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // Recognised by its id and not by m_wndList's handle, because a fixed-height owner-drawn list
    // box asks for the row height while it is being created. A text height of 13 gives rows of 21
    // pixels.
    if (nIDCtl == kListId && lpMeasureItemStruct != nullptr && lpMeasureItemStruct->CtlType == ODT_LISTBOX) {
        // A row of the dialog font's text with a little room.
        CClientDC dc(this);
        // The same font as in OnDrawItem; the row height fits the labels as long as both use the
        // sheet's font.
        CFont* pOld = dc.SelectObject(GetFont());
        TEXTMETRICA tm = {};
        dc.GetTextMetrics(&tm);
        dc.SelectObject(pOld);
        lpMeasureItemStruct->itemHeight = (UINT)(tm.tmHeight + 8);
        return;
    }
    CPropertySheet::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

void CZUDPPropertySheet::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // An itemID of -1 comes from an empty list, which has no row to draw; such calls and those for
    // other controls go to the base class.
    if (nIDCtl != kListId || lpDrawItemStruct == nullptr || lpDrawItemStruct->hwndItem != m_wndList.m_hWnd
        || lpDrawItemStruct->itemID == (UINT)-1) {
        CPropertySheet::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    // The navigation list's rows: the visual manager's list-box item and
    // the page's label.
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rect = lpDrawItemStruct->rcItem;
    const BOOL bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    const BOOL bFocused = (lpDrawItemStruct->itemState & ODS_FOCUS) != 0;
    pDC->FillSolidRect(&rect, m_Impl.IsVisualManagerStyle() ? g_uiEnvironment.m_colorBarFace : g_uiEnvironment.m_colorWindow);
    // The value -1 stands for no colour chosen. It remains for an unselected row, or when the
    // visual manager returns it, and the look's ordinary text colour is then used.
    COLORREF clrText = (COLORREF)-1;
    if (bSelected)
        clrText = CZUDPVisualManager::GetActiveManager()->FillListBoxItem(pDC, &m_wndList, (int)lpDrawItemStruct->itemID,
                                                                         rect, bFocused, bSelected);
    if (clrText == (COLORREF)-1)
        clrText = m_Impl.IsVisualManagerStyle() ? g_uiEnvironment.m_colorBarText : g_uiEnvironment.m_colorWindowText;
    CString label;
    m_wndList.GetText((int)lpDrawItemStruct->itemID, label);
    // The old font goes back in at the end because the device context belongs to the list, which
    // uses it after this handler returns.
    CFont* pOld = pDC->SelectObject(GetFont());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(clrText);
    CRect rectText = rect;
    rectText.DeflateRect(6, 0);
    pDC->DrawText(label, &rectText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    pDC->SelectObject(pOld);
}

