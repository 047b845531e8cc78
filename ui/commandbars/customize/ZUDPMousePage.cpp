/*
 * Connects three things: the row selected in the views list, the view id in m_iCurrViewId, and the
 * double-click command the mouse manager stores for that id. OnInitDialog fills both lists and
 * then selects the first row. The change notification from that selection loads the view's command
 * into the radio buttons, the command list and the description. From then on the click and
 * selection handlers write to the mouse manager under m_iCurrViewId, where command 0 stands for no
 * double-click command.
 */
#include "ui/commandbars/customize/ZUDPMousePage.h"

#include "framework/win/FrameWnd.h"
#include "framework/win/WinApp.h"
#include "res/ui/customize-pages.h"
#include "ui/commandbars/customize/ZUDPCustomizePages.h"
#include "ui/commandbars/customize/ZUDPCustomizePageHost.h"
#include "ui/commandbars/customize/ZUDPCustomizePageSupport.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPMouseManager.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CZUDPMousePage, CPropertyPage)

BEGIN_MESSAGE_MAP(CZUDPMousePage, CPropertyPage)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_ZUDP_MOUSE_VIEWS, &CZUDPMousePage::OnItemchangedListViews)
    ON_BN_CLICKED(IDC_ZUDP_MOUSE_NO_DBLCLICK, &CZUDPMousePage::OnNoDblClick)
    ON_BN_CLICKED(IDC_ZUDP_MOUSE_USE_DBLCLICK, &CZUDPMousePage::OnUseDblClick)
    ON_LBN_SELCHANGE(IDC_ZUDP_MOUSE_COMMANDS, &CZUDPMousePage::OnSelchangeListOfCommands)
END_MESSAGE_MAP()

CZUDPMousePage::CZUDPMousePage() : CPropertyPage(IDD_ZUDP_MOUSE_PAGE) {}

CZUDPMousePage::~CZUDPMousePage() = default;

void CZUDPMousePage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ZUDP_MOUSE_VIEWS, m_wndListOfViews);
    DDX_Control(pDX, IDC_ZUDP_MOUSE_COMMANDS, m_wndListOfCommands);
    DDX_Control(pDX, IDC_ZUDP_MOUSE_DESCRIPTION, m_wndCommandDescription);
    DDX_Text(pDX, IDC_ZUDP_MOUSE_DESCRIPTION, m_strCommandDescription);
}

BOOL CZUDPMousePage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();

    CStringList names;
    if (g_mouseManager != nullptr)
        g_mouseManager->ListViewNames(names);

    // The environment's small icon size may still be zero, in which case 16 pixels is used for
    // both the image list and the icons loaded below.
    const int cxIcon = g_uiEnvironment.m_smallIconWidth > 0 ? g_uiEnvironment.m_smallIconWidth : 16;
    const int cyIcon = g_uiEnvironment.m_smallIconHeight > 0 ? g_uiEnvironment.m_smallIconHeight : 16;
    // The page owns the views' images and makes them for each window of
    // the list: the list only shares them, or it would destroy them with
    // its window and leave the page, opened again, a dead image list.
    m_wndListOfViews.ModifyStyle(0, LVS_SHAREIMAGELISTS);
    m_ViewsImages.DeleteImageList();
    m_ViewsImages.Create(cxIcon, cyIcon, ILC_COLOR32 | ILC_MASK, int(names.GetCount()), 1);
    m_wndListOfViews.SetImageList(&m_ViewsImages, LVSIL_SMALL);

    CRect rectClient;
    m_wndListOfViews.GetClientRect(&rectClient);
    m_wndListOfViews.InsertColumn(0, "", LVCFMT_LEFT, rectClient.Width() - 1);

    int cxMaxText = 0;
    // Without a mouse manager the names list is empty, so the loop body can use g_mouseManager
    // without testing it again.
    for (POSITION pos = names.GetHeadPosition(); pos != nullptr;) {
        const CString strName = names.GetNext(pos);
        const int iViewId = g_mouseManager->FindViewId(strName);
        int iImage = -1;
        if (const UINT uiIconId = g_mouseManager->LookupViewIcon(iViewId)) {
            HICON hIcon = static_cast<HICON>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(uiIconId),
                                                          IMAGE_ICON, cxIcon, cyIcon, 0));
            if (hIcon != nullptr) {
                // The image list keeps its own copy of the picture, so the loaded icon can be
                // destroyed straight away.
                iImage = m_ViewsImages.Add(hIcon);
                ::DestroyIcon(hIcon);
            }
        }
        // Sorted by name, byte by byte, whatever the registration order.
        int iInsert = 0;
        // Insertion sort: the new row goes after the last name that is not greater. With "A" and
        // "C" listed, "B" stops at index 1. Upper case letters sort before lower case ones, so
        // "Zoom" precedes "alpha".
        const int nItems = m_wndListOfViews.GetItemCount();
        while (iInsert < nItems && std::strcmp(m_wndListOfViews.GetItemText(iInsert, 0), strName) <= 0)
            ++iInsert;
        // The view id travels as the row's item data because later insertions shift row numbers;
        // OnItemchangedListViews reads it back from there.
        m_wndListOfViews.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, iInsert, strName, 0, 0, iImage,
                                    LPARAM(iViewId));
        cxMaxText = std::max(cxMaxText, m_wndListOfViews.GetStringWidth(strName));
    }

    // The list reserves an icon's room before every name once it has an
    // image list, icon or not: the image list's size counts even when no
    // view (or not the first) has an icon, or the names are cut short.
    int cxImage = 0, cyImage = 0;
    if (m_ViewsImages.GetSafeHandle() == nullptr ||
        !::ImageList_GetIconSize(m_ViewsImages.GetSafeHandle(), &cxImage, &cyImage))
        cxImage = 0;
    // With a 16 pixel image and a widest name of 80 pixels the column becomes 16 + 80 + 10 = 106
    // pixels wide.
    m_wndListOfViews.SetColumnWidth(0, cxImage + cxMaxText + 10);

    // The commands must be listed before the first row is selected below, because that selection
    // makes SelectCommand search this list.
    if (CZUDPCustomizePageHost* pHost = customize_pages::FindHost(m_pHost, this))
        pHost->FillAllCommandsList(m_wndListOfCommands);

    // Selecting the row sends the item-changed notification, and its handler sets m_iCurrViewId
    // and the state of the other controls. With no views there is no row to select and the id
    // stays -1.
    m_wndListOfViews.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_wndListOfViews.EnsureVisible(0, FALSE);
    return TRUE;
}

// The text comes from the frame that owns the sheet. It stays empty when the page has no parent
// sheet or the sheet's owner is not a frame window.
CString CZUDPMousePage::DescriptionOf(UINT uiCmd) const
{
    CString strDescription;
    CPropertySheet* pSheet = GetParentSheet();
    CWnd* pOwner = pSheet != nullptr ? pSheet->GetOwner() : nullptr;
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(pOwner))
        pFrame->GetMessageString(uiCmd, strDescription);
    return strDescription;
}

void CZUDPMousePage::OnItemchangedListViews(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* pNMListView = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    if ((pNMListView->uChanged & LVIF_STATE) == 0)
        return;
    // Moving the selection notifies for the row losing it as well as the row gaining it, so the
    // list is asked for its present selection instead of trusting the notified row. When nothing
    // is selected the previous view id is kept.
    const int iSelected = m_wndListOfViews.GetNextItem(-1, LVNI_SELECTED);
    if (iSelected < 0)
        return;
    m_iCurrViewId = int(m_wndListOfViews.GetItemData(iSelected));
    const UINT uiCmd = g_mouseManager != nullptr ? g_mouseManager->LookupDblClickCommand(m_iCurrViewId) : 0;
    if (uiCmd != 0) {
        CheckDlgButton(IDC_ZUDP_MOUSE_USE_DBLCLICK, BST_CHECKED);
        CheckDlgButton(IDC_ZUDP_MOUSE_NO_DBLCLICK, BST_UNCHECKED);
        EnableDblClickControls(TRUE);
        SelectCommand(uiCmd);
    } else {
        CheckDlgButton(IDC_ZUDP_MOUSE_NO_DBLCLICK, BST_CHECKED);
        CheckDlgButton(IDC_ZUDP_MOUSE_USE_DBLCLICK, BST_UNCHECKED);
        EnableDblClickControls(FALSE);
    }
}

// Storing command 0 removes the assignment, since OnItemchangedListViews reads 0 as no
// double-click command. Before any view has been selected only the controls change.
void CZUDPMousePage::OnNoDblClick()
{
    if (m_iCurrViewId >= 0 && g_mouseManager != nullptr)
        g_mouseManager->AssignDblClickCommand(m_iCurrViewId, 0);
    EnableDblClickControls(FALSE);
}

// Opens the command list for a choice. The view's command is 0 until OnSelchangeListOfCommands
// stores the one picked.
void CZUDPMousePage::OnUseDblClick()
{
    EnableDblClickControls(TRUE);
    if (m_iCurrViewId < 0) {
        g_foundationSeams.messageBeep(UINT(-1));
        return;
    }
    if (g_mouseManager != nullptr)
        g_mouseManager->AssignDblClickCommand(m_iCurrViewId, 0);
}

void CZUDPMousePage::OnSelchangeListOfCommands()
{
    if (m_iCurrViewId < 0) {
        g_foundationSeams.messageBeep(UINT(-1));
        return;
    }
    const int iIndex = m_wndListOfCommands.GetCurSel();
    if (iIndex == LB_ERR)
        return;
    // FillAllCommandsList of the sheet stored the command id as item data, so the row's position
    // in the list does not matter here.
    const UINT uiCmd = UINT(m_wndListOfCommands.GetItemData(iIndex));
    m_strCommandDescription = DescriptionOf(uiCmd);
    if (g_mouseManager != nullptr)
        g_mouseManager->AssignDblClickCommand(m_iCurrViewId, uiCmd);
    UpdateData(FALSE);
}

// Setting the list's selection from code sends no selection-change message, so clearing it here
// does not reach OnSelchangeListOfCommands and leaves the stored assignment alone.
void CZUDPMousePage::EnableDblClickControls(BOOL bEnable)
{
    m_wndListOfCommands.EnableWindow(bEnable);
    m_wndCommandDescription.EnableWindow(bEnable);
    if (!bEnable) {
        m_wndListOfCommands.SetCurSel(-1);
        m_strCommandDescription.Empty();
        UpdateData(FALSE);
    }
}

// The description is shown even for a command the list does not hold. Selecting the row by code
// raises no change message, so showing a view's command does not assign it again.
BOOL CZUDPMousePage::SelectCommand(UINT uiCmd)
{
    m_strCommandDescription = DescriptionOf(uiCmd);
    UpdateData(FALSE);
    for (int i = 0; i < m_wndListOfCommands.GetCount(); ++i) {
        if (UINT(m_wndListOfCommands.GetItemData(i)) == uiCmd) {
            m_wndListOfCommands.SetCurSel(i);
            m_wndListOfCommands.SetTopIndex(i);
            return TRUE;
        }
    }
    return FALSE;
}

// The customization sheet's maker of this page.
CPropertyPage* NewCustomizeMousePage()
{
    return new CZUDPMousePage;
}
