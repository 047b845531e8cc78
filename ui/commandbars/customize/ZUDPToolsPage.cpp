/*
 * Edits the user tools held by g_userToolsManager through a list and three edit fields. Each list
 * item carries its tool's pointer as item data; selecting it copies the tool's values into the
 * page's strings and on to the fields, and OnUpdateTool carries typed text back into the tool at
 * once. m_bWritingControls tells the page's own writing from typing. Adding, deleting and moving
 * items is passed on to the manager, and the host is told of each change of tool and can keep the
 * page from being left.
 */
#include "ui/commandbars/customize/ZUDPToolsPage.h"

#include "framework/win/WinApp.h"
#include "res/ui/customize-pages.h"
#include "ui/commandbars/customize/ZUDPCustomizePages.h"
#include "ui/commandbars/ZUDPUserTool.h"
#include "ui/commandbars/customize/ZUDPCustomizePageHost.h"
#include "ui/commandbars/customize/ZUDPCustomizePageSupport.h"
#include "ui/controls/ZUDPControlsSeams.h"
#include "ui/foundation/ZUDPUserToolsManager.h"

// ---------------------------------------------------------------------------
// CToolsList

void CToolsList::OnSelectionChanged()
{
    // A negative index means no selection; the tool is then null and the page's strings are
    // emptied.
    const int iSelItem = GetSelItem();
    auto* pSelTool = iSelItem >= 0 ? reinterpret_cast<CZUDPUserTool*>(GetItemData(iSelItem)) : nullptr;
    if (pSelTool != nullptr) {
        m_pParent->m_strCommand = pSelTool->GetCommand();
        m_pParent->m_strArguments = pSelTool->m_strArguments;
        m_pParent->m_strInitialDirectory = pSelTool->m_strInitialDirectory;
    } else {
        m_pParent->m_strCommand.Empty();
        m_pParent->m_strArguments.Empty();
        m_pParent->m_strInitialDirectory.Empty();
    }
    CZUDPCustomizePageHost* pHost = m_pParent->GetHost();
    // The host gets the old tool here and the new one at the end; either may be null. m_pSelTool
    // must therefore not change before this call, though the page's strings already hold the new
    // values.
    if (pHost != nullptr)
        pHost->OnBeforeChangeTool(m_pParent->m_pSelTool);
    m_pParent->m_pSelTool = pSelTool;
    m_pParent->WriteControls();
    m_pParent->EnableControls();
    if (pHost != nullptr)
        pHost->OnAfterChangeTool(m_pParent->m_pSelTool);
}

// Deletes the tool while the item's data can still be read. Returning TRUE lets the removal go on.
BOOL CToolsList::OnBeforeRemoveItem(int iItem)
{
    auto* pTool = reinterpret_cast<CZUDPUserTool*>(GetItemData(iItem));
    if (pTool != nullptr && g_userToolsManager != nullptr)
        g_userToolsManager->DeleteTool(pTool);
    // Cleared so that the next OnSelectionChanged doesn't hand the host a pointer to a deleted
    // tool.
    m_pParent->m_pSelTool = nullptr;
    return TRUE;
}

void CToolsList::OnAfterAddItem(int iItem)
{
    // The item is already in the list at this point, so it is removed again when no tool can be
    // made for it, as when the limit is reached.
    CZUDPUserTool* pTool = m_pParent->CreateNewTool();
    if (pTool == nullptr) {
        RemoveItem(iItem);
        return;
    }
    pTool->m_strLabel = GetItemText(iItem);
    // The pointer has to be stored before OnSelectionChanged, which finds the tool through the
    // item's data.
    SetItemData(iItem, DWORD_PTR(pTool));
    OnSelectionChanged();
}

// The item's text is the tool's label, so a rename is copied to the tool at once.
void CToolsList::OnAfterRenameItem(int iItem)
{
    if (auto* pTool = reinterpret_cast<CZUDPUserTool*>(GetItemData(iItem)))
        pTool->m_strLabel = GetItemText(iItem);
}

// Moves the tool in the manager as well, because OnInitDialog fills the list in the manager's
// order.
void CToolsList::OnAfterMoveItemUp(int iItem)
{
    if (auto* pTool = reinterpret_cast<CZUDPUserTool*>(GetItemData(iItem)); pTool != nullptr && g_userToolsManager != nullptr)
        g_userToolsManager->ShiftToolUp(pTool);
}

void CToolsList::OnAfterMoveItemDown(int iItem)
{
    if (auto* pTool = reinterpret_cast<CZUDPUserTool*>(GetItemData(iItem)); pTool != nullptr && g_userToolsManager != nullptr)
        g_userToolsManager->ShiftToolDown(pTool);
}

// ---------------------------------------------------------------------------
// CZUDPToolsPage

IMPLEMENT_DYNAMIC(CZUDPToolsPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CZUDPToolsPage, CPropertyPage)
    ON_BN_CLICKED(IDC_ZUDP_TOOLS_BROWSE, &CZUDPToolsPage::OnBrowseCommand)
    ON_BN_CLICKED(IDC_ZUDP_TOOLS_ARGUMENTS_MENU, &CZUDPToolsPage::OnArgumentsOptions)
    ON_BN_CLICKED(IDC_ZUDP_TOOLS_DIRECTORY_MENU, &CZUDPToolsPage::OnInitialDirectoryOptions)
    ON_EN_UPDATE(IDC_ZUDP_TOOLS_COMMAND, &CZUDPToolsPage::OnUpdateTool)
    ON_EN_UPDATE(IDC_ZUDP_TOOLS_ARGUMENTS, &CZUDPToolsPage::OnUpdateTool)
    ON_EN_UPDATE(IDC_ZUDP_TOOLS_DIRECTORY, &CZUDPToolsPage::OnUpdateTool)
END_MESSAGE_MAP()

CZUDPToolsPage::CZUDPToolsPage() : CPropertyPage(IDD_ZUDP_TOOLS_PAGE), m_wndToolsList(this) {}

// The tools the list points to are not deleted with the page; they are removed through the
// manager's DeleteTool.
CZUDPToolsPage::~CZUDPToolsPage() = default;

// The result may be null, so each caller in this page tests it.
CZUDPCustomizePageHost* CZUDPToolsPage::GetHost()
{
    return customize_pages::FindHost(m_pHost, this);
}

// Links the three strings to their fields in both directions; the controls are attached before any
// text is moved.
void CZUDPToolsPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ZUDP_TOOLS_DIRECTORY_MENU, m_wndInitialDirBtn);
    DDX_Control(pDX, IDC_ZUDP_TOOLS_ARGUMENTS_MENU, m_wndArgumentsBtn);
    DDX_Control(pDX, IDC_ZUDP_TOOLS_ARGUMENTS, m_wndArgumentsEdit);
    DDX_Control(pDX, IDC_ZUDP_TOOLS_DIRECTORY, m_wndInitialDirEdit);
    DDX_Control(pDX, IDC_ZUDP_TOOLS_COMMAND, m_wndCommandEdit);
    DDX_Control(pDX, IDC_ZUDP_TOOLS_BROWSE, m_wndBrowseBtn);
    DDX_Control(pDX, IDC_ZUDP_TOOLS_LIST, m_wndToolsList);
    DDX_Text(pDX, IDC_ZUDP_TOOLS_COMMAND, m_strCommand);
    DDX_Text(pDX, IDC_ZUDP_TOOLS_ARGUMENTS, m_strArguments);
    DDX_Text(pDX, IDC_ZUDP_TOOLS_DIRECTORY, m_strInitialDirectory);
}

BOOL CZUDPToolsPage::OnInitDialog()
{
    // The base class fills the fields here, and the guard keeps the resulting change notifications
    // from reaching the tools.
    m_bWritingControls = TRUE;
    CPropertyPage::OnInitDialog();
    m_bWritingControls = FALSE;
    m_pParentSheet = GetParentSheet();

    m_wndToolsList.AddStandardButtons(EditListButton_New | EditListButton_Delete | EditListButton_MoveUp |
                                      EditListButton_MoveDown);
    // The host is called after the standard buttons are in place and before any tool is listed.
    if (CZUDPCustomizePageHost* pHost = GetHost())
        pHost->OnInitToolsPage();

    if (g_userToolsManager != nullptr) {
        const CObList& tools = g_userToolsManager->GetUserTools();
        for (POSITION pos = tools.GetHeadPosition(); pos != nullptr;) {
            auto* pTool = static_cast<CZUDPUserTool*>(tools.GetNext(pos));
            // The item holds the manager's own tool object, not a copy, so edits on the page reach
            // it directly.
            m_wndToolsList.AddItem(pTool->m_strLabel, DWORD_PTR(pTool));
        }
        struct MenuOfButton {
            UINT uiMenuId;
            CMenu& menu;
            CZUDPMenuButton& button;
        } menus[] = {
            {g_userToolsManager->GetInitialDirMenuId(), m_menuInitialDir, m_wndInitialDirBtn},
            {g_userToolsManager->GetArgumentsMenuId(), m_menuArguments, m_wndArgumentsBtn},
        };
        for (MenuOfButton& m : menus) {
            // The page's window may be made again (its sheet opened again):
            // the menu loaded for the window before goes first.
            m.button.m_hMenu = nullptr;
            if (m.menu.GetSafeHmenu() != nullptr)
                m.menu.DestroyMenu();
            // An id of 0 means there is no such menu; the button then keeps its null menu handle
            // and is not shown from here.
            if (m.uiMenuId == 0 || !m.menu.LoadMenu(m.uiMenuId))
                continue;
            m.button.ShowWindow(SW_SHOW);
            // The button gets the first popup, which belongs to the loaded menu and goes when that
            // is destroyed. The menu is therefore a member of the page, and the button's handle is
            // cleared before DestroyMenu.
            m.button.m_hMenu = ::GetSubMenu(m.menu.GetSafeHmenu(), 0);
            m.button.m_bRightArrow = TRUE;
        }
    }
    EnableControls();
    return TRUE;
}

// The fields and their buttons work on the selected tool, so they are enabled only while there is
// one.
void CZUDPToolsPage::EnableControls()
{
    const BOOL bEnable = m_wndToolsList.GetSelItem() >= 0;
    m_wndCommandEdit.EnableWindow(bEnable);
    m_wndArgumentsEdit.EnableWindow(bEnable);
    m_wndInitialDirEdit.EnableWindow(bEnable);
    m_wndBrowseBtn.EnableWindow(bEnable);
    m_wndArgumentsBtn.EnableWindow(bEnable);
    m_wndInitialDirBtn.EnableWindow(bEnable);
}

CZUDPUserTool* CZUDPToolsPage::CreateNewTool()
{
    if (g_userToolsManager == nullptr)
        return nullptr;
    const int nMaxTools = g_userToolsManager->GetMaxTools();
    // With a limit of 10, nine tools allow one more, while ten bring up the message and a null
    // result, upon which OnAfterAddItem removes the new item.
    if (g_userToolsManager->GetUserTools().GetCount() >= nMaxTools) {
        CString strFormat = customize_pages::LoadLibraryString(IDS_ZUDP_TOOLS_LIMIT);
        CString strMessage;
        strMessage.Format(strFormat, nMaxTools);
        AfxMessageBox(strMessage, MB_OK);
        return nullptr;
    }
    return g_userToolsManager->AddTool();
}

void CZUDPToolsPage::WriteControls()
{
    // Writing a field notifies its change: that is no edit of the tool.
    const BOOL bWas = m_bWritingControls;
    m_bWritingControls = TRUE;
    UpdateData(FALSE);
    // The former value is restored rather than FALSE, so a call made during a guarded write leaves
    // the guard on.
    m_bWritingControls = bWas;
}

void CZUDPToolsPage::OnUpdateTool()
{
    if (m_bWritingControls)
        return;
    // All three fields are read, whichever of them changed, so the strings match the page before
    // they go to the tool.
    UpdateData();
    const int iSelItem = m_wndToolsList.GetSelItem();
    auto* pTool = iSelItem >= 0 ? reinterpret_cast<CZUDPUserTool*>(m_wndToolsList.GetItemData(iSelItem)) : nullptr;
    // Without a tool there is nowhere to keep the text, so the strings and the fields are emptied.
    if (pTool == nullptr) {
        m_strCommand.Empty();
        m_strArguments.Empty();
        m_strInitialDirectory.Empty();
        WriteControls();
    } else {
        pTool->SetCommand(m_strCommand);
        pTool->m_strArguments = m_strArguments;
        pTool->m_strInitialDirectory = m_strInitialDirectory;
    }
    EnableControls();
}

void CZUDPToolsPage::OnBrowseCommand()
{
    CString strDefExt, strFilter;
    if (g_userToolsManager != nullptr) {
        strDefExt = g_userToolsManager->GetDefExt();
        strFilter = g_userToolsManager->GetFilter();
    }
    CString strPath;
    // An empty extension or filter is passed as null. If the dialog is cancelled, the command
    // stays as it was.
    if (!g_controlsSeams.openFileDialog(this, strDefExt.IsEmpty() ? nullptr : LPCTSTR(strDefExt), nullptr,
                                        strFilter.IsEmpty() ? nullptr : LPCTSTR(strFilter), nullptr, strPath))
        return;
    m_strCommand = strPath;
    WriteControls();
    // WriteControls suppresses the change notification, so the tool is updated by this call. It
    // reads the fields back, which is why the path must be written to them first.
    OnUpdateTool();
}

void CZUDPToolsPage::TypeMenuChoice(CZUDPMenuButton& button, CEdit& edit)
{
    if (button.m_nChosenCommand <= 0)
        return;
    // The chosen command's id is also the id of the string to insert.
    const CString strText = customize_pages::LoadLibraryString(UINT(button.m_nChosenCommand));
    // Sending the text as typed characters puts it at the caret or over the selected text, and the
    // edit's notifications bring it to the tool through OnUpdateTool. The cast to BYTE prevents
    // sign extension: a char of -23 is sent as 233.
    for (int i = 0; i < strText.GetLength(); ++i)
        edit.SendMessage(WM_CHAR, WPARAM(BYTE(strText[i])));
}

void CZUDPToolsPage::OnArgumentsOptions()
{
    TypeMenuChoice(m_wndArgumentsBtn, m_wndArgumentsEdit);
}

void CZUDPToolsPage::OnInitialDirectoryOptions()
{
    TypeMenuChoice(m_wndInitialDirBtn, m_wndInitialDirEdit);
}

BOOL CZUDPToolsPage::OnKillActive()
{
    CZUDPCustomizePageHost* pHost = GetHost();
    // Returning FALSE keeps this page active when the host rejects the tools. With no host or no
    // manager there is no such check.
    if (pHost != nullptr && g_userToolsManager != nullptr &&
        !pHost->CheckToolsValidity(g_userToolsManager->GetUserTools()))
        return FALSE;
    return CPropertyPage::OnKillActive();
}

void CZUDPToolsPage::OnOK()
{
    // Stores the fields in the selected tool once more before the base class finishes.
    OnUpdateTool();
    CPropertyPage::OnOK();
}

// The customization sheet's maker of this page.
CPropertyPage* NewCustomizeToolsPage()
{
    // The page is made with new and no pointer to it is kept here; the caller receives it.
    return new CZUDPToolsPage;
}
