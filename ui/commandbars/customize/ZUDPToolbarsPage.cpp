/*
 * Lists a frame's toolbars and applies check marks, resets, text labels and user toolbar changes
 * to them as soon as they are made. Each list item carries a toolbar's window handle, which
 * LiveToolbar turns back into a toolbar shortly before use. A new selection runs
 * OnSelchangeToolbarList, which stores the handle the button handlers work from and sets the
 * button states. A changed check mark arrives as a CLBN_CHKCHANGE command, and OnCommand then
 * shows or hides the toolbar. Creating and deleting toolbars is left to the parent frame, which is
 * asked by message.
 */
#include "ui/commandbars/customize/ZUDPToolbarsPage.h"

#include "framework/Exceptions.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WinApp.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/commandbars.h"
#include "res/ui/customize.h"
#include "ui/commandbars/ZUDPCommandManager.h"
#include "ui/commandbars/ZUDPDropDownToolbarButton.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPFrameLookup.h"
#include "ui/commandbars/customize/ZUDPCustomizePages.h"
#include "ui/commandbars/customize/ZUDPToolbarCustomize.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPMessages.h"

namespace {

// UINT(-1) asks for the plain system beep; the MB_ICON values ask for the sound tied to that icon.
void Beep(UINT uiType) { g_foundationSeams.messageBeep(uiType); }

// A prompt string with the toolbar's name in place of its "%s".
CString PromptWithName(UINT uiPrompt, const CString& strName)
{
    CString strPrompt;
    strPrompt.LoadString(uiPrompt);
    // The name is spliced in rather than passed to Format, so a percent sign in it stays plain
    // text. With a prompt such as "Reset '%s'?" the mark is at 7: Left(7) keeps "Reset '", and
    // Mid(9) keeps "'?". A prompt without the mark is returned unchanged.
    const int iMark = strPrompt.Find("%s");
    if (iMark >= 0)
        strPrompt = strPrompt.Left(iMark) + strName + strPrompt.Mid(iMark + 2);
    return strPrompt;
}

// A toolbar without window text gets the untitled string from the resources, so that its list item
// can still be read.
CString ToolbarName(CZUDPToolBar* pToolBar)
{
    CString strName;
    pToolBar->GetWindowText(strName);
    if (strName.IsEmpty())
        strName.LoadString(IDS_ZUDP_UNTITLED_TOOLBAR);
    return strName;
}

} // namespace

// ---------------------------------------------------------------------------
// The check list

void CZUDPExCheckList::EnableCheck(int nIndex, BOOL bEnable)
{
    // The negative test comes first, because the cast to size_t would turn -1 into a huge index.
    if (nIndex < 0 || size_t(nIndex) >= m_arCheckData.size())
        AfxThrowInvalidArgException();
    m_arCheckData[size_t(nIndex)] = bEnable;
}

// Throws on a bad index just as EnableCheck does, so the message handlers below test the range
// before they ask.
BOOL CZUDPExCheckList::IsCheckEnabled(int nIndex) const
{
    if (nIndex < 0 || size_t(nIndex) >= m_arCheckData.size())
        AfxThrowInvalidArgException();
    return m_arCheckData[size_t(nIndex)];
}

// Keeps m_arCheckData parallel to the list's items by watching the messages that add and remove
// them, so callers can use the ordinary list box methods. It also stops mouse and keyboard input
// that would change a refused item's check.
LRESULT CZUDPExCheckList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        const LRESULT lResult = CCheckListBox::WindowProc(message, wParam, lParam);
        // The base class runs first because only its result tells where the string went, which in
        // a sorted list may be the middle. With flags {TRUE, FALSE} and a new string at 1, the
        // flags become {TRUE, TRUE, FALSE}. Failure codes are negative and leave the flags alone.
        if (lResult >= 0 && size_t(lResult) <= m_arCheckData.size())
            m_arCheckData.insert(m_arCheckData.begin() + lResult, TRUE);
        return lResult;
    }
    case LB_DELETESTRING: {
        const LRESULT lResult = CCheckListBox::WindowProc(message, wParam, lParam);
        // The result is the number of items left, so 0 is a success when the last item goes; that
        // is why it is compared with LB_ERR. The index of the deleted item is in wParam.
        if (lResult != LB_ERR && wParam < m_arCheckData.size())
            m_arCheckData.erase(m_arCheckData.begin() + LONG_PTR(wParam));
        return lResult;
    }
    case LB_RESETCONTENT:
        m_arCheckData.clear();
        break;
    case WM_LBUTTONDOWN: {
        SetFocus();
        // The coordinates are signed 16-bit values; without the cast to short a negative one would
        // turn into a large positive one. A click beside the check box yields no hit and goes on
        // to the base class, so a refusing item can still be selected.
        const int nHit = CheckBoxHit(CPoint(short(LOWORD(lParam)), short(HIWORD(lParam))));
        if (nHit >= 0 && !IsCheckEnabled(nHit)) {
            Beep(UINT(-1));
            return 0;
        }
        break;
    }
    case WM_LBUTTONDBLCLK: {
        BOOL bOutside = TRUE;
        const int nItem = ItemFromPoint(CPoint(short(LOWORD(lParam)), short(HIWORD(lParam))), bOutside);
        // The comparison with GetCount keeps IsCheckEnabled from throwing for an index past the
        // items.
        if (!bOutside && nItem >= 0 && nItem < GetCount() && !IsCheckEnabled(nItem)) {
            Beep(UINT(-1));
            return 0;
        }
        // The base class goes first: during its handling the page gets LBN_DBLCLK and flips the
        // mark in OnDblclkToolbarList. The CLBN_CHKCHANGE sent afterwards lets OnCommand read the
        // new mark and apply it to the toolbar. In the other order OnCommand would see the old
        // mark.
        const LRESULT lResult = CCheckListBox::WindowProc(message, wParam, lParam);
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CLBN_CHKCHANGE), LPARAM(m_hWnd));
        return lResult;
    }
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            // The space bar acts on the item with the caret, so that item's flag is asked.
            // Returning 0 keeps the key from the base class, and the mark stays as it was.
            const int nCaret = int(SendMessage(LB_GETCARETINDEX));
            if (nCaret >= 0 && nCaret < GetCount() && !IsCheckEnabled(nCaret)) {
                Beep(UINT(-1));
                return 0;
            }
        }
        break;
    default:
        break;
    }
    return CCheckListBox::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// The toolbar-name dialog

BEGIN_MESSAGE_MAP(CToolbarNameDlg, CDialog)
    ON_EN_UPDATE(IDC_ZUDP_TOOLBAR_NAME, &CToolbarNameDlg::OnUpdateToolbarName)
END_MESSAGE_MAP()

CToolbarNameDlg::CToolbarNameDlg(CWnd* pParent) : CDialog(IDD_ZUDP_TOOLBAR_NAME, pParent) {}

// The first exchange attaches m_btnOk to the OK button, so m_btnOk can be used once the base
// OnInitDialog has run.
void CToolbarNameDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOk);
    DDX_Text(pDX, IDC_ZUDP_TOOLBAR_NAME, m_strToolbarName);
}

BOOL CToolbarNameDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The dialog takes over right-to-left layout from the main window, provided that window
    // exists.
    if (CWnd* pMain = AfxGetMainWnd()) {
        if (pMain->GetSafeHwnd() != nullptr && (pMain->GetExStyle() & WS_EX_LAYOUTRTL))
            ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    }
    // A name put into m_strToolbarName before the dialog opens, as for a rename, leaves OK enabled
    // from the start; an empty one disables it until something is typed.
    m_btnOk.EnableWindow(!m_strToolbarName.IsEmpty());
    return TRUE;
}

void CToolbarNameDlg::OnUpdateToolbarName()
{
    // Fetches the edit's text into m_strToolbarName first, since the test below reads the member.
    // Just an empty name is refused: a single space counts as a name.
    UpdateData();
    m_btnOk.EnableWindow(!m_strToolbarName.IsEmpty());
}

// ---------------------------------------------------------------------------
// The page

IMPLEMENT_DYNAMIC(CZUDPToolbarsPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CZUDPToolbarsPage, CPropertyPage)
    ON_LBN_SELCHANGE(IDC_ZUDP_TOOLBARS_LIST, &CZUDPToolbarsPage::OnSelchangeToolbarList)
    ON_LBN_DBLCLK(IDC_ZUDP_TOOLBARS_LIST, &CZUDPToolbarsPage::OnDblclkToolbarList)
    ON_BN_CLICKED(IDC_ZUDP_TOOLBARS_TEXT_LABELS, &CZUDPToolbarsPage::OnShowTextLabels)
    ON_BN_CLICKED(IDC_ZUDP_TOOLBARS_RESET, &CZUDPToolbarsPage::OnResetToolbar)
    ON_BN_CLICKED(IDC_ZUDP_TOOLBARS_RESET_ALL, &CZUDPToolbarsPage::OnResetAllToolbars)
    ON_BN_CLICKED(IDC_ZUDP_TOOLBARS_NEW, &CZUDPToolbarsPage::OnNewToolbar)
    ON_BN_CLICKED(IDC_ZUDP_TOOLBARS_RENAME, &CZUDPToolbarsPage::OnRenameToolbar)
    ON_BN_CLICKED(IDC_ZUDP_TOOLBARS_DELETE, &CZUDPToolbarsPage::OnDeleteToolbar)
END_MESSAGE_MAP()

CZUDPToolbarsPage::CZUDPToolbarsPage(CFrameWnd* pParentFrame)
    : CPropertyPage(IDD_ZUDP_CUSTOMIZE_TOOLBARS), m_pParentFrame(pParentFrame)
{
}

// Attaches the controls on the first exchange and moves m_bTextLabels to or from its check box on
// each one, in the direction given to UpdateData.
void CZUDPToolbarsPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ZUDP_TOOLBARS_TEXT_LABELS, m_wndTextLabels);
    DDX_Control(pDX, IDC_ZUDP_TOOLBARS_RENAME, m_wndRenameButton);
    DDX_Control(pDX, IDC_ZUDP_TOOLBARS_NEW, m_wndNewButton);
    DDX_Control(pDX, IDC_ZUDP_TOOLBARS_DELETE, m_wndDeleteButton);
    DDX_Control(pDX, IDC_ZUDP_TOOLBARS_RESET, m_wndResetButton);
    DDX_Control(pDX, IDC_ZUDP_TOOLBARS_LIST, m_wndToolbarList);
    DDX_Check(pDX, IDC_ZUDP_TOOLBARS_TEXT_LABELS, m_bTextLabels);
}

BOOL CZUDPToolbarsPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // m_bUserDefinedToolbars is read here, so it has to be set before the page's window is made.
    // New is disabled as well as hidden, because OnSelchangeToolbarList sets the state of Delete
    // and Rename but leaves New alone.
    if (!m_bUserDefinedToolbars) {
        m_wndNewButton.EnableWindow(FALSE);
        m_wndNewButton.ShowWindow(SW_HIDE);
        m_wndDeleteButton.ShowWindow(SW_HIDE);
        m_wndRenameButton.ShowWindow(SW_HIDE);
    }
    // Toolbars are matched by top-level or in-place frame, so the parent frame is first resolved
    // the same way as each toolbar below.
    CFrameWnd* pOurFrame = m_pParentFrame != nullptr && m_pParentFrame->GetSafeHwnd() != nullptr
                               ? GetTopLevelFrameOrInPlace(m_pParentFrame)
                               : nullptr;
    for (POSITION pos = g_toolbarList.GetHeadPosition(); pos != nullptr;) {
        CZUDPToolBar* pToolBar = static_cast<CZUDPToolBar*>(g_toolbarList.GetNext(pos));
        // The liveness test precedes the other questions, which need a toolbar with a window.
        if (!IsLiveWindow(pToolBar))
            continue;
        if (pToolBar->IsKindOf(RUNTIME_CLASS(CZUDPDropDownToolBar)))
            continue;
        if (GetTopLevelFrameOrInPlace(pToolBar) != pOurFrame || !pToolBar->AppearsInToolbarList())
            continue;
        // The index AddString returns is used for all that follows, because a sorted list need not
        // put the item at the end.
        const int iItem = m_wndToolbarList.AddString(ToolbarName(pToolBar));
        if (iItem < 0)
            continue;
        m_wndToolbarList.SetItemData(iItem, DWORD_PTR(pToolBar->GetSafeHwnd()));
        m_wndToolbarList.SetCheck(iItem, (pToolBar->GetStyle() & WS_VISIBLE) ? BST_CHECKED : BST_UNCHECKED);
        // AddString has already made a TRUE flag for this item in the list's WindowProc; this
        // replaces it, so a toolbar that can't be closed refuses to be unchecked.
        m_wndToolbarList.EnableCheck(iItem, pToolBar->CanClose());
    }
    CZUDPToolbarCustomize* pSheet = DYNAMIC_DOWNCAST(CZUDPToolbarCustomize, GetParent());
    // The text label box is shown just when the parent is a customization sheet with the text
    // label flag set.
    if (pSheet == nullptr || (pSheet->GetFlags() & ZUDP_CUSTOMIZE_TEXT_LABELS) == 0)
        m_wndTextLabels.ShowWindow(SW_HIDE);
    if (m_wndToolbarList.GetCount() > 0) {
        m_wndToolbarList.SetCurSel(0);
        // SetCurSel sends no LBN_SELCHANGE, so the handler is called directly to store the handle
        // and set the buttons.
        OnSelchangeToolbarList();
    }
    return TRUE;
}

CZUDPToolBar* CZUDPToolbarsPage::LiveToolbar(HWND hWnd)
{
    // A handle that is no longer a window ends the search early. One that still is a window must
    // also belong to a toolbar in g_toolbarList, since the system can reuse handles for other
    // windows.
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return nullptr;
    for (POSITION pos = g_toolbarList.GetHeadPosition(); pos != nullptr;) {
        CObject* pObject = g_toolbarList.GetNext(pos);
        CZUDPToolBar* pToolBar = DYNAMIC_DOWNCAST(CZUDPToolBar, pObject);
        if (pToolBar != nullptr && pToolBar->GetSafeHwnd() == hWnd)
            return pToolBar;
    }
    return nullptr;
}

CZUDPToolBar* CZUDPToolbarsPage::ToolbarAt(int iItem) const
{
    // The range test covers the -1 that GetCurSel gives when nothing is selected, so callers can
    // pass its result straight in.
    if (m_wndToolbarList.GetSafeHwnd() == nullptr || iItem < 0 || iItem >= m_wndToolbarList.GetCount())
        return nullptr;
    return LiveToolbar(HWND(m_wndToolbarList.GetItemData(iItem)));
}

// Brings the page's mark into line with a toolbar shown or hidden elsewhere. It changes the mark
// alone, not the toolbar, and does nothing for a toolbar that isn't listed or before the list has
// a window.
void CZUDPToolbarsPage::ShowToolBar(CZUDPToolBar* pToolBar, BOOL bShow)
{
    if (m_wndToolbarList.GetSafeHwnd() == nullptr || pToolBar == nullptr || pToolBar->GetSafeHwnd() == nullptr)
        return;
    for (int i = 0; i < m_wndToolbarList.GetCount(); ++i) {
        if (HWND(m_wndToolbarList.GetItemData(i)) == pToolBar->GetSafeHwnd()) {
            m_wndToolbarList.SetCheck(i, bShow ? BST_CHECKED : BST_UNCHECKED);
            break;
        }
    }
}

void CZUDPToolbarsPage::OnSelchangeToolbarList()
{
    const int iSel = m_wndToolbarList.GetCurSel();
    CZUDPToolBar* pSelected = ToolbarAt(iSel);
    if (pSelected == nullptr) {
        // Nothing selected, or a toolbar destroyed while the sheet is open.
        m_hWndSelectedToolbar = nullptr;
        m_wndResetButton.EnableWindow(FALSE);
        m_wndDeleteButton.EnableWindow(FALSE);
        m_wndRenameButton.EnableWindow(FALSE);
        m_wndTextLabels.EnableWindow(FALSE);
        return;
    }
    // From here on GetSelectedToolbar finds this toolbar, and with it the button handlers.
    m_hWndSelectedToolbar = pSelected->GetSafeHwnd();
    m_wndResetButton.EnableWindow(pSelected->HasSourceResource());
    const BOOL bUserToolbar = CZUDPToolBar::IsUserDefinedToolbar(pSelected);
    m_wndDeleteButton.EnableWindow(bUserToolbar);
    m_wndRenameButton.EnableWindow(bUserToolbar);
    m_wndTextLabels.EnableWindow(pSelected->AllowShowTextLabels());
    // m_bTextLabels has to be set before UpdateData(FALSE), which copies it to the check box;
    // otherwise the box would show the previous toolbar's state.
    m_bTextLabels = pSelected->AreTextLabels();
    UpdateData(FALSE);
}

BOOL CZUDPToolbarsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The notification is taken here, ahead of the message map, and still passed to the base class
    // afterwards.
    if (LOWORD(wParam) == IDC_ZUDP_TOOLBARS_LIST && HIWORD(wParam) == CLBN_CHKCHANGE) {
        const int iSel = m_wndToolbarList.GetCurSel();
        CZUDPToolBar* pToolBar = ToolbarAt(iSel);
        if (pToolBar == nullptr && iSel >= 0) {
            Beep(UINT(-1));   // the toolbar is gone
        } else if (pToolBar != nullptr) {
            // The list has already changed the mark when this command arrives, so the mark is the
            // wanted state.
            const BOOL bChecked = m_wndToolbarList.GetCheck(iSel) == BST_CHECKED;
            if (pToolBar->CanClose()) {
                pToolBar->ShowBar(bChecked, FALSE, TRUE);
            } else if (!bChecked) {
                // A toolbar that can't be closed gets its mark back, so the list doesn't show it
                // as hidden.
                m_wndToolbarList.SetCheck(iSel, BST_CHECKED);
                Beep(UINT(-1));
            }
        }
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

void CZUDPToolbarsPage::OnDblclkToolbarList()
{
    const int iSel = m_wndToolbarList.GetCurSel();
    CZUDPToolBar* pToolBar = ToolbarAt(iSel);
    if (pToolBar != nullptr) {
        // Only the mark is flipped here; the toolbar follows when the list sends CLBN_CHKCHANGE
        // after this handler. A checked toolbar thus becomes unchecked first, and OnCommand then
        // calls ShowBar with FALSE.
        if (pToolBar->CanClose())
            m_wndToolbarList.SetCheck(iSel, m_wndToolbarList.GetCheck(iSel) == BST_CHECKED ? BST_UNCHECKED
                                                                                           : BST_CHECKED);
        else
            Beep(UINT(-1));
    }
    OnSelchangeToolbarList();
}

void CZUDPToolbarsPage::OnShowTextLabels()
{
    // Reads the box into m_bTextLabels before the value is handed to the selected toolbar.
    UpdateData();
    if (CZUDPToolBar* pSelected = GetSelectedToolbar())
        pSelected->ShowTextLabels(m_bTextLabels);
}

void CZUDPToolbarsPage::OnResetToolbar()
{
    CZUDPToolBar* pSelected = GetSelectedToolbar();
    if (pSelected == nullptr)
        return;
    // The handle is kept for the lookup after the question, where pSelected can no longer be
    // relied on.
    const HWND hWndSelected = pSelected->GetSafeHwnd();
    CString strWindowText;
    pSelected->GetWindowText(strWindowText);
    const CString strPrompt = PromptWithName(IDS_ZUDP_RESET_TOOLBAR_PROMPT, strWindowText);
    if (AfxMessageBox(strPrompt, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The question's loop may have destroyed the toolbar.
    if (CZUDPToolBar* pStill = LiveToolbar(hWndSelected))
        pStill->ReloadFromResource();
}

void CZUDPToolbarsPage::OnResetAllToolbars()
{
    CString strPrompt;
    strPrompt.LoadString(IDS_ZUDP_RESET_ALL_PROMPT);
    if (AfxMessageBox(strPrompt, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The stored defaults are assigned after the images are reset and before the toolbars are
    // reloaded.
    GetCommandManager()->ResetAllImages();
    for (POSITION pos = g_defaultCommandImages.GetStartPosition(); pos != nullptr;) {
        UINT uiCmd = 0;
        int iImage = -1;
        g_defaultCommandImages.GetNextAssoc(pos, uiCmd, iImage);
        GetCommandManager()->AssignCommandImage(uiCmd, iImage, FALSE);
    }
    // A bar's reset may end another bar (the menu bar's closes its menus).
    for (HWND hBar : ListedToolbarWindows()) {
        // Each handle is looked up again at its turn, as the reload before it may have destroyed
        // the toolbar.
        CZUDPToolBar* pToolBar = ListedToolbarOf(hBar);
        if (pToolBar != nullptr && IsLiveWindow(pToolBar) && pToolBar->HasSourceResource())
            pToolBar->ReloadFromResource();
    }
}

// The selection set here sends no notification, so callers follow with OnSelchangeToolbarList;
// until then m_hWndSelectedToolbar still names the earlier toolbar. A negative result means that
// no item was added.
int CZUDPToolbarsPage::AddSelectedToolbar(CZUDPToolBar* pToolBar, const CString& strName, BOOL bChecked)
{
    const int iItem = m_wndToolbarList.AddString(strName);
    if (iItem < 0)
        return iItem;
    m_wndToolbarList.SetItemData(iItem, DWORD_PTR(pToolBar->GetSafeHwnd()));
    m_wndToolbarList.SetCheck(iItem, bChecked ? BST_CHECKED : BST_UNCHECKED);
    m_wndToolbarList.EnableCheck(iItem, pToolBar->CanClose());
    m_wndToolbarList.SetCurSel(iItem);
    m_wndToolbarList.SetTopIndex(iItem);
    return iItem;
}

void CZUDPToolbarsPage::OnNewToolbar()
{
    CString strName;
    if (g_customizeSeams.toolbarNameDialog(this, strName) != IDOK)
        return;
    if (m_pParentFrame == nullptr || m_pParentFrame->GetSafeHwnd() == nullptr) {
        Beep(MB_ICONASTERISK);
        return;
    }
    // SendMessage returns only after the frame has handled the request, so the pointer into the
    // local strName stays valid throughout. The result is the new toolbar's address, or null when
    // none was made.
    CZUDPToolBar* pNew = reinterpret_cast<CZUDPToolBar*>(
        m_pParentFrame->SendMessage(ZUDTOOLBAR_CREATE, 0, LPARAM((LPCTSTR)strName)));
    if (pNew == nullptr)
        return;
    AddSelectedToolbar(pNew, strName, TRUE);
    OnSelchangeToolbarList();
}

void CZUDPToolbarsPage::OnRenameToolbar()
{
    CZUDPToolBar* pSelected = GetSelectedToolbar();
    if (pSelected == nullptr)
        return;
    const HWND hWndSelected = pSelected->GetSafeHwnd();
    CString strName;
    // The current name goes in as the dialog's starting text and comes back edited in the same
    // string.
    pSelected->GetWindowText(strName);
    if (g_customizeSeams.toolbarNameDialog(this, strName) != IDOK)
        return;
    // The dialog's loop may have destroyed the toolbar.
    pSelected = LiveToolbar(hWndSelected);
    if (pSelected == nullptr)
        return;
    pSelected->SetWindowText(strName);
    // A floating toolbar sits in a mini frame with a caption of its own, so the new name is set
    // there too and the frame part redrawn.
    if (pSelected->IsFloating()) {
        if (CZUDPMiniFrameWnd* pMiniFrame = pSelected->GetParentMiniFrame(TRUE)) {
            pMiniFrame->SetWindowText(strName);
            pMiniFrame->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        }
    }
    // A list box can't change an item's text in place, so the item is deleted and added again. The
    // list's WindowProc drops the old check flag with it, and AddSelectedToolbar restores the
    // handle, mark, flag and selection.
    const int iSel = m_wndToolbarList.GetCurSel();
    if (iSel >= 0)
        m_wndToolbarList.DeleteString(UINT(iSel));
    AddSelectedToolbar(pSelected, ToolbarName(pSelected), (pSelected->GetStyle() & WS_VISIBLE) != 0);
    OnSelchangeToolbarList();
}

void CZUDPToolbarsPage::OnDeleteToolbar()
{
    CZUDPToolBar* pSelected = GetSelectedToolbar();
    if (pSelected == nullptr)
        return;
    if (m_pParentFrame == nullptr || m_pParentFrame->GetSafeHwnd() == nullptr) {
        Beep(MB_ICONASTERISK);
        return;
    }
    const HWND hWndSelected = pSelected->GetSafeHwnd();
    CString strWindowText;
    pSelected->GetWindowText(strWindowText);
    const CString strPrompt = PromptWithName(IDS_ZUDP_DELETE_TOOLBAR_PROMPT, strWindowText);
    if (AfxMessageBox(strPrompt, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    pSelected = LiveToolbar(hWndSelected);
    // The null test comes first, so a vanished toolbar is not sent to the frame. A zero answer
    // means it wasn't deleted, and its item stays in the list.
    if (pSelected == nullptr || m_pParentFrame->SendMessage(ZUDTOOLBAR_DELETE, 0, LPARAM(pSelected)) == 0) {
        Beep(MB_ICONASTERISK);
        return;
    }
    const int iSel = m_wndToolbarList.GetCurSel();
    if (iSel >= 0)
        m_wndToolbarList.DeleteString(UINT(iSel));
    m_hWndSelectedToolbar = nullptr;
    // If the list is now empty this selects nothing; GetCurSel then gives -1, and
    // OnSelchangeToolbarList disables the buttons that need a toolbar.
    m_wndToolbarList.SetCurSel(0);
    OnSelchangeToolbarList();
}
