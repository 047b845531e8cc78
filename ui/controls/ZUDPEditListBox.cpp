/*
 * Implements a caption strip with image buttons above a list whose items can be edited in place.
 * CZUDPEditListBase keeps the buttons, the caption and the New, Delete and Move commands;
 * CZUDPEditListBox supplies the items in an inner CListCtrl. Mouse clicks and shortcut keys both
 * end in OnClickButton with a button index, which calls the item operations. EditItem attaches
 * m_wndEdit to the list's label edit and disables the buttons until the end-of-edit notification
 * reaches OnEndEdit. Buttons can be added once the window exists, and go when it is set up again.
 */
#include "ui/controls/ZUDPEditListBox.h"

#include "framework/win/DC.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/ListCtrl.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/controls.h"
#include "ui/controls/ZUDPButton.h"
#include "ui/foundation/ZUDPKeyHelper.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPPngImage.h" // CZUDPLocalResource
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The inner list's control id; caption buttons take ids from 2 on.
constexpr UINT kListId = 1;
// Button ids follow the order of adding: the first button gets 2, the third 4. Clicks are told
// apart by window handle in FindButton, not by these ids.
constexpr UINT kFirstButtonId = 2;

// The library allows high-colour images (the edit's standard images use
// the same rule).
BOOL UseHighColorImages()
{
    // All three conditions must hold: a 24-bit display still gets the plain images when
    // high-colour images are switched off or a contrast colour scheme is active.
    return g_uiEnvironment.m_highColorImages && g_uiEnvironment.m_bitsPerPixel >= 16
           && !g_uiEnvironment.IsContrastColorScheme();
}

} // namespace

// ===========================================================================
// In-place edit

IMPLEMENT_DYNCREATE(CZUDPEditListEdit, CZUDPEdit)

BEGIN_MESSAGE_MAP(CZUDPEditListEdit, CZUDPEdit)
    ON_WM_WINDOWPOSCHANGING()
    ON_MESSAGE(WM_NCCALCSIZE, &CZUDPEditListEdit::OnNcCalcSizeMessage)
END_MESSAGE_MAP()

void CZUDPEditListEdit::OnBrowse()
{
    if (m_pParentList == nullptr)
        return;
    // The handle is taken before OnBrowseItem because that call may end the edit or destroy the
    // list. Afterwards only the saved handle is tested, without touching this object's members
    // again.
    HWND hWndList = m_pParentList->GetListWindow();
    m_pParentList->OnBrowseItem();
    if (IsLiveWindow(hWndList))
        ::SetFocus(hWndList);
}

void CZUDPEditListEdit::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    // The list grows its label edit as text is typed; the width set when
    // editing began stays.
    if (m_bLocked && lpwndpos != nullptr)
        lpwndpos->flags |= SWP_NOSIZE;
    Default();
}

LRESULT CZUDPEditListEdit::OnNcCalcSizeMessage(WPARAM wParam, LPARAM lParam)
{
    // While locked, the proposed rectangles go back untouched, and the calculation of CZUDPEdit
    // that runs in the unlocked case is skipped.
    if (m_bLocked)
        return 0;
    OnNcCalcSize((BOOL)wParam, reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
    return 0;
}

// ===========================================================================
// Base

IMPLEMENT_DYNAMIC(CZUDPEditListBase, CStatic)

BEGIN_MESSAGE_MAP(CZUDPEditListBase, CStatic)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_PRINTCLIENT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ENABLE()
    ON_WM_GETDLGCODE()
    ON_MESSAGE(WM_SETFONT, &CZUDPEditListBase::OnSetFont)
    ON_MESSAGE(WM_GETFONT, &CZUDPEditListBase::OnGetFont)
    ON_MESSAGE(WM_SETTEXT, &CZUDPEditListBase::OnSetText)
    ON_REGISTERED_MESSAGE(ZUDM_ONSETCONTROLVMMODE, &CZUDPEditListBase::OnSetControlVMMode)
END_MESSAGE_MAP()

CZUDPEditListBase::CZUDPEditListBase() : m_lstButtons(10), m_lstKeyAccell(10), m_mapButtonIDs(10) {}

CZUDPEditListBase::~CZUDPEditListBase() { DeleteButtons(); }

// Takes the caption back to having no buttons. Keys, commands and tips are found by the same index
// as the button, so they are cleared together with it; a key left behind would fire for whichever
// button next got that index. Clearing m_sizeButton lets the next first button set the common size
// again.
void CZUDPEditListBase::DeleteButtons()
{
    while (!m_lstButtons.IsEmpty()) {
        CZUDPButton* pButton = m_lstButtons.RemoveHead();
        // A button's window may already have gone with its parent, in which case only the object
        // is left to free.
        if (IsLiveWindow(pButton))
            pButton->DestroyWindow();
        delete pButton;
    }
    m_lstKeyAccell.RemoveAll();
    m_mapButtonIDs.RemoveAll();
    m_buttonTips.clear();
    m_uiStandardButtons = 0;
    m_sizeButton = CSize(0, 0);
}

void CZUDPEditListBase::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    // A list made through the framework is set up at WM_CREATE.
    if (AfxGetThreadState()->m_pWndInit == nullptr)
        Initialize();
}

int CZUDPEditListBase::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CStatic::OnCreate(lpCreateStruct) == -1)
        return -1;
    Initialize();
    return 0;
}

void CZUDPEditListBase::Initialize()
{
    // A list made again on the same object (its dialog shown again) starts
    // without the buttons of its last window, which went with it: the
    // program adds its buttons to each window.
    DeleteButtons();
    // The static paints nothing of its own.
    ModifyStyle(0, SS_USERITEM);
    // Without an inner list there is nothing to lay out yet. AddButton and OnSize lay out the
    // control again later.
    if (CreateList() != nullptr)
        LayoutList();
}

CZUDPButton* CZUDPEditListBase::GetButton(int iButton) const
{
    POSITION pos = m_lstButtons.FindIndex(iButton);
    return pos != nullptr ? m_lstButtons.GetAt(pos) : nullptr;
}

// Answers the key packed as AddButton stored it: the virtual key in the low word, the modifier
// flags in the high word. 0 means that the button has no shortcut or that there is no such button.
DWORD CZUDPEditListBase::GetButtonKey(int iButton) const
{
    POSITION pos = m_lstKeyAccell.FindIndex(iButton);
    return pos != nullptr ? m_lstKeyAccell.GetAt(pos) : 0;
}

// Buttons added with command 0 have no entry in the map, so 0 stands both for "no command" and for
// an unknown index.
int CZUDPEditListBase::GetButtonCommand(int iButton) const
{
    int nCommand = 0;
    return m_mapButtonIDs.Lookup(iButton, nCommand) ? nCommand : 0;
}

CString CZUDPEditListBase::GetButtonToolTip(int iButton) const
{
    return iButton >= 0 && iButton < (int)m_buttonTips.size() ? m_buttonTips[(size_t)iButton] : CString();
}

int CZUDPEditListBase::FindButton(HWND hWndButton) const
{
    int i = 0;
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != nullptr; i++) {
        if (m_lstButtons.GetNext(pos)->GetSafeHwnd() == hWndButton)
            return i;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Caption buttons

BOOL CZUDPEditListBase::AddButton(UINT uiImageResId, LPCTSTR lpszTooltip, WORD wKeyAccelerator, BYTE fVirt,
                                  int nCommand)
{
    if (m_hWnd == nullptr)
        return FALSE;
    auto* pButton = new CZUDPButton;
    const UINT nID = kFirstButtonId + (UINT)GetButtonCount();
    // The button starts with an empty rectangle; LayoutList at the end of this method gives it its
    // place and size.
    if (!pButton->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, nID)) {
        delete pButton;
        return FALSE;
    }
    // A flat image button: a frame only while hot or pressed, no focus
    // rectangle, grey while disabled only when asked.
    pButton->m_nBorderStyle = CZUDPButton::BorderStyleFlat;
    pButton->m_bGreyWhenDisabled = m_bGrayDisabledButtons;
    pButton->m_bDrawFocus = FALSE;
    // A button made after the look was chosen has missed that message, so it is told the current
    // look here. OnSetControlVMMode tells those that already exist.
    pButton->SendMessage(ZUDM_ONSETCONTROLVMMODE, (WPARAM)m_bVisualManagerStyle);
    {
        CZUDPLocalResource localResource;
        pButton->SetImagesFromResources(uiImageResId);
    }

    CString strTip = lpszTooltip != nullptr ? lpszTooltip : "";
    if (!strTip.IsEmpty()) {
        if (wKeyAccelerator != 0) {
            // FVIRTKEY is added just for formatting the tip. The flags stored further down stay as
            // the caller gave them, because ClickButtonByKey compares them with CurrentModifiers,
            // which never sets that bit.
            ACCEL accel = {(BYTE)(fVirt | FVIRTKEY), wKeyAccelerator, 0};
            CString strKey;
            CZUDPKeyHelper(&accel).FormatShortcut(strKey);
            if (!strKey.IsEmpty())
                strTip += " (" + strKey + ")";
        }
        pButton->SetTipText(strTip);
    }

    const CSize sizeButton = pButton->SizeToContent();
    // The first button decides the size of all: LayoutList gives the later ones the same width and
    // height whatever their own images need.
    if (m_lstButtons.IsEmpty())
        m_sizeButton = sizeButton;

    const int iButton = GetButtonCount();
    m_lstButtons.AddTail(pButton);
    // Key and flags share one DWORD: Alt+Up, with VK_UP 0x26 and FALT 0x10, is stored as
    // 0x00100026. A button without a key still adds a 0, so that the positions in this list keep
    // matching those in m_lstButtons.
    m_lstKeyAccell.AddTail(wKeyAccelerator != 0 ? MAKELONG(wKeyAccelerator, fVirt) : 0);
    if (nCommand != 0)
        m_mapButtonIDs.SetAt(iButton, nCommand);
    m_buttonTips.push_back(strTip);
    LayoutList();
    return TRUE;
}

BOOL CZUDPEditListBase::AddStandardButtons(UINT uiButtons)
{
    if (m_hWnd == nullptr)
        return FALSE;
    struct StandardButton {
        UINT bit;
        UINT tooltip;
        UINT imageHighColor;
        UINT image;
        WORD key;
        BYTE flags;
        int command;
    };
    // The table order is the order of adding, whatever the order of the bits in the argument.
    // LayoutList places buttons from the right, so New, when asked for, stands right of Delete,
    // and Delete right of the two Move buttons.
    static const StandardButton kButtons[] = {
        {EditListButton_New, IDS_ZUDP_EDITLIST_NEW, IDB_ZUDP_EDITLIST_NEW_HICOLOR, IDB_ZUDP_EDITLIST_NEW, VK_INSERT, 0,
         EditListCommand_New},
        {EditListButton_Delete, IDS_ZUDP_EDITLIST_DELETE, IDB_ZUDP_EDITLIST_DELETE_HICOLOR, IDB_ZUDP_EDITLIST_DELETE,
         VK_DELETE, 0, EditListCommand_Delete},
        {EditListButton_MoveUp, IDS_ZUDP_EDITLIST_MOVE_UP, IDB_ZUDP_EDITLIST_UP_HICOLOR, IDB_ZUDP_EDITLIST_UP, VK_UP,
         FALT, EditListCommand_MoveUp},
        {EditListButton_MoveDown, IDS_ZUDP_EDITLIST_MOVE_DOWN, IDB_ZUDP_EDITLIST_DOWN_HICOLOR, IDB_ZUDP_EDITLIST_DOWN,
         VK_DOWN, FALT, EditListCommand_MoveDown},
    };
    CZUDPLocalResource localResource;
    const BOOL bHighColor = UseHighColorImages();
    for (const StandardButton& button : kButtons) {
        if ((uiButtons & button.bit) == 0)
            continue;
        CString strTip;
        strTip.LoadString(button.tooltip);
        AddButton(bHighColor ? button.imageHighColor : button.image, strTip, button.key, button.flags,
                  button.command);
    }
    // These bits do more than record the buttons: OnClickButton ignores clicks while they are 0,
    // and a double click on empty space adds an item only when the New bit is set.
    m_uiStandardButtons |= uiButtons;
    return TRUE;
}

void CZUDPEditListBase::EnableButtons(BOOL bEnable)
{
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != nullptr;) {
        CZUDPButton* pButton = m_lstButtons.GetNext(pos);
        if (pButton->GetSafeHwnd() != nullptr)
            pButton->EnableWindow(bEnable);
    }
}

BOOL CZUDPEditListBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The zero test matters: a button without a window has a null handle, so FindButton would
    // match it against a command that comes from a menu or an accelerator.
    const int iButton = lParam != 0 ? FindButton((HWND)lParam) : -1;
    if (iButton >= 0 && HIWORD(wParam) == BN_CLICKED) {
        // The click left the focus on the button. It goes back to the list before the command
        // runs, so the arrow and shortcut keys work on the items again and a label edit started by
        // the command keeps its focus.
        if (HWND hWndList = GetListWindow())
            ::SetFocus(hWndList);
        OnClickButton(iButton);
        return TRUE;
    }
    return CStatic::OnCommand(wParam, lParam);
}

BOOL CZUDPEditListBase::PreTranslateMessage(MSG* pMsg) { return CStatic::PreTranslateMessage(pMsg); }

// ---------------------------------------------------------------------------
// What the buttons and keys do

void CZUDPEditListBase::OnClickButton(int iButton)
{
    // The commands below belong to the standard buttons. Without any of them a click does nothing
    // here, even for a button added with a command.
    if (m_uiStandardButtons == 0)
        return;
    const int iSelItem = GetSelItem();
    switch (GetButtonCommand(iButton)) {
    case EditListCommand_New:
        AddNewItem();
        break;
    case EditListCommand_Delete:
        if (iSelItem >= 0 && OnBeforeRemoveItem(iSelItem))
            RemoveItem(iSelItem);
        break;
    case EditListCommand_MoveUp:
        if (iSelItem > 0)
            MoveSelectedItem(TRUE);
        break;
    case EditListCommand_MoveDown:
        if (iSelItem >= 0 && iSelItem < GetCount() - 1)
            MoveSelectedItem(FALSE);
        break;
    default:
        break;
    }
}

// Moves the item by removing it and adding it again with its text and data. The caller must have
// checked that something is selected and that there is room in that direction, as OnClickButton
// does.
void CZUDPEditListBase::MoveSelectedItem(BOOL bUp)
{
    const int iSelItem = GetSelItem();
    // The new index counts positions after the removal. With A, B, C and B selected (1), moving up
    // gives 0: A, C becomes B, A, C. Moving down gives 2: A, C becomes A, C, B.
    const int iNewIndex = bUp ? iSelItem - 1 : iSelItem + 1;
    int iInserted = -1;
    {
        ScopedRedrawOff redrawOff(this);
        const CString strText = GetItemText(iSelItem);
        const DWORD_PTR dwData = GetItemData(iSelItem);
        // The flag is FALSE just while RemoveItem runs, marking this removal as half of a move and
        // not the loss of the item. It has to be TRUE again before other code removes items.
        m_bIsActualDelete = FALSE;
        RemoveItem(iSelItem);
        m_bIsActualDelete = TRUE;
        iInserted = AddItem(strText, dwData, iNewIndex);
        // Removing the item may have selected its neighbour, so the selection is put back on the
        // moved item. Repeated moves thus keep carrying the same item.
        SelectItem(iInserted);
    }
    if (HWND hWndList = GetListWindow())
        ::InvalidateRect(hWndList, nullptr, TRUE);
    if (bUp)
        OnAfterMoveItemUp(iInserted);
    else
        OnAfterMoveItemDown(iInserted);
}

void CZUDPEditListBase::OnKey(WORD wKey, BYTE fFlags)
{
    const int iSelItem = GetSelItem();
    // Translates the virtual key to its unshifted character, so Space is recognised by what it
    // types. With Shift, Ctrl or Alt held the key does nothing here.
    const UINT nChar = ::MapVirtualKeyA(wKey, MAPVK_VK_TO_CHAR);
    if (fFlags == 0 && iSelItem >= 0 && (nChar == ' ' || wKey == VK_F2))
        EditItem(iSelItem);
}

void CZUDPEditListBase::OnEndEdit(LPCTSTR lpszLabel)
{
    // The edited item is taken to be the selected one; no index is passed in. The selection
    // therefore has to stay on the item for as long as its label is being edited.
    const int iSelItem = GetSelItem();
    if (iSelItem < 0)
        return;
    const CString strLabel = lpszLabel != nullptr ? lpszLabel : "";
    // An existing item given an empty label, or cancelled, keeps its old text, and no rename is
    // reported. A new item with text is reported as added here and not when it was inserted empty.
    if (!strLabel.IsEmpty()) {
        SetItemText(iSelItem, strLabel);
        if (m_bNewItem)
            OnAfterAddItem(iSelItem);
        else
            OnAfterRenameItem(iSelItem);
    } else if (m_bNewItem) {
        // A new item left empty (or cancelled) is taken back.
        RemoveItem(iSelItem);
    }
    // Cleared after the hooks have run, so that the next edit of an existing item counts as a
    // rename.
    m_bNewItem = FALSE;
}

void CZUDPEditListBase::AddNewItem()
{
    const int iItem = AddItem("", 0, -1);
    if (iItem < 0)
        return;
    // Set before the edit starts, because OnEndEdit reads it to choose between keeping, reporting
    // and taking back the item.
    m_bNewItem = TRUE;
    EditItem(iItem);
}

BYTE CZUDPEditListBase::CurrentModifiers()
{
    BYTE fFlags = 0;
    if (IsKeyDown(VK_SHIFT))
        fFlags |= FSHIFT;
    if (IsKeyDown(VK_CONTROL))
        fFlags |= FCONTROL;
    if (IsKeyDown(VK_MENU))
        fFlags |= FALT;
    return fFlags;
}

// Answers TRUE when a button took the key, so that the caller stops handling it. The modifiers
// must match exactly: Alt+Up does not fire on Ctrl+Alt+Up. When two buttons share a key, the one
// added first wins.
BOOL CZUDPEditListBase::ClickButtonByKey(WORD wKey, BYTE fFlags)
{
    int i = 0;
    for (POSITION pos = m_lstKeyAccell.GetHeadPosition(); pos != nullptr; i++) {
        const DWORD dwKey = m_lstKeyAccell.GetNext(pos);
        if (dwKey != 0 && LOWORD(dwKey) == wKey && (BYTE)HIWORD(dwKey) == fFlags) {
            OnClickButton(i);
            return TRUE;
        }
    }
    return FALSE;
}

// ---------------------------------------------------------------------------
// Layout and painting

HFONT CZUDPEditListBase::GetListFont() const
{
    // The control's own font comes first, then the parent's, then the stock GUI font, so this
    // always has a font to answer even before WM_SETFONT arrives.
    if (m_font.GetSafeHandle() != nullptr)
        return (HFONT)m_font.GetSafeHandle();
    HWND hWndParent = ::GetParent(m_hWnd);
    HFONT hFont = hWndParent != nullptr ? (HFONT)::SendMessageA(hWndParent, WM_GETFONT, 0, 0) : nullptr;
    return hFont != nullptr ? hFont : (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
}

void CZUDPEditListBase::LayoutList()
{
    if (m_hWnd == nullptr)
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    m_rectCaption = rectClient;

    HFONT hFont = GetListFont();
    // The inner list follows the same font as the caption. It is asked to redraw at once only when
    // the control has a font of its own.
    if (HWND hWndList = GetListWindow())
        ::SendMessageA(hWndList, WM_SETFONT, (WPARAM)hFont, m_font.GetSafeHandle() != nullptr);
    int nTextHeight = 0;
    {
        CClientDC dc(this);
        HGDIOBJ hOldFont = dc.SelectObject(hFont);
        TEXTMETRICA tm = {};
        dc.GetTextMetrics(&tm);
        nTextHeight = tm.tmHeight;
        dc.SelectObject(hOldFont);
    }
    // The caption is as high as a button or four thirds of the text height, whichever is more. A
    // text height of 13 gives 52 / 3 = 17, so buttons 21 high make it 21, while buttons 15 high
    // leave it at 17.
    const int nCaptionHeight = std::max<int>(m_sizeButton.cy, nTextHeight * 4 / 3);
    m_rectCaption.bottom = m_rectCaption.top + nCaptionHeight;

    // Buttons run from the right edge leftwards in the order of adding. In a client area 200 wide
    // with buttons 20 wide, the first starts at 179 and the second at 159.
    int x = rectClient.right - m_sizeButton.cx - 1;
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != nullptr;) {
        CZUDPButton* pButton = m_lstButtons.GetNext(pos);
        if (pButton->GetSafeHwnd() != nullptr)
            pButton->MoveWindow(x, m_rectCaption.top + 1, m_sizeButton.cx, nCaptionHeight - 2, TRUE);
        x -= m_sizeButton.cx;
    }

    // The list takes what is left below the caption. The height is held at 0 when the control is
    // lower than its caption, since the difference would be negative.
    if (HWND hWndList = GetListWindow()) {
        ::MoveWindow(hWndList, rectClient.left, m_rectCaption.bottom, rectClient.Width(),
                     std::max<int>(0, rectClient.bottom - m_rectCaption.bottom), TRUE);
        AdjustLayout();
    }
}

void CZUDPEditListBase::OnPaint()
{
    CPaintDC dc(this);
    PaintCaption(&dc);
}

void CZUDPEditListBase::OnPrintClient(CDC* pDC, UINT)
{
    if (pDC == nullptr)
        return;
    OnEraseBkgnd(pDC);
    PaintCaption(pDC);
}

BOOL CZUDPEditListBase::OnEraseBkgnd(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    // Just the caption band is filled; the area below it belongs to the inner list, which paints
    // itself.
    rect.bottom = m_rectCaption.bottom;
    pDC->FillRect(rect, m_bVisualManagerStyle ? &g_uiEnvironment.m_brushBarFace : &g_uiEnvironment.m_brushButtonFace);
    return TRUE;
}

void CZUDPEditListBase::PaintCaption(CDC* pDC)
{
    const COLORREF clrShadow = m_bVisualManagerStyle ? g_uiEnvironment.m_colorBarShadow
                                                     : g_uiEnvironment.m_colorButtonShadow;
    const COLORREF clrLight = m_bVisualManagerStyle ? g_uiEnvironment.m_colorBarHighlight
                                                    : g_uiEnvironment.m_colorButtonHighlight;
    pDC->Draw3dRect(m_rectCaption, clrShadow, clrLight);

    COLORREF clrText = m_bVisualManagerStyle ? g_uiEnvironment.m_colorBarText : g_uiEnvironment.m_colorButtonText;
    if (!IsWindowEnabled())
        clrText = g_uiEnvironment.m_colorGrayText;
    CString strText;
    // Until a caption has been set through WM_SETTEXT, the text the window was created with is
    // shown.
    if (m_bDefaultCaption)
        GetWindowText(strText);
    else
        strText = m_strCaption;

    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOldText = pDC->SetTextColor(clrText);
    HGDIOBJ hOldFont = pDC->SelectObject(GetListFont());
    CRect rectText = m_rectCaption;
    rectText.DeflateRect(5, 0);
    pDC->DrawText(strText, &rectText, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    pDC->SelectObject(hOldFont);
    pDC->SetTextColor(clrOldText);
    pDC->SetBkMode(nOldMode);
}

void CZUDPEditListBase::OnSize(UINT nType, int cx, int cy)
{
    Default();
    LayoutList();
}

void CZUDPEditListBase::OnSetFocus(CWnd*)
{
    // The focus never rests on the control itself while a list exists; it is handed on so that
    // keys reach the items.
    if (HWND hWndList = GetListWindow())
        ::SetFocus(hWndList);
}

void CZUDPEditListBase::OnEnable(BOOL bEnable)
{
    Default();
    // The buttons of a disabled list look grey; those disabled during an
    // edit only stop responding, unless grey buttons were asked for.
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != nullptr;) {
        CZUDPButton* pButton = m_lstButtons.GetNext(pos);
        // Set before EnableWindow, so that the button already knows how to look when the change of
        // state makes it repaint.
        pButton->m_bGreyWhenDisabled = !bEnable || m_bGrayDisabledButtons;
        if (pButton->GetSafeHwnd() != nullptr)
            pButton->EnableWindow(bEnable);
    }
    if (HWND hWndList = GetListWindow())
        ::EnableWindow(hWndList, bEnable);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

UINT CZUDPEditListBase::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

LRESULT CZUDPEditListBase::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    Default();
    m_font.DeleteObject();
    LOGFONTA lf = {};
    // The control makes its own font from the description of the caller's, so the caller may
    // delete its font afterwards. A null font leaves m_font empty, and GetListFont falls back to
    // the parent's.
    if (wParam != 0 && ::GetObjectA((HFONT)wParam, sizeof(lf), &lf) != 0)
        m_font.CreateFontIndirect(&lf);
    if (m_hWnd != nullptr) {
        LayoutList();
        if (lParam != 0) {
            Invalidate();
            UpdateWindow();
        }
    }
    return 0;
}

// Answers the font set on this control, or 0 when there is none; the fallback fonts of GetListFont
// are not reported.
LRESULT CZUDPEditListBase::OnGetFont(WPARAM, LPARAM) { return (LRESULT)m_font.GetSafeHandle(); }

LRESULT CZUDPEditListBase::OnSetText(WPARAM wParam, LPARAM lParam)
{
    LPCSTR lpszText = reinterpret_cast<LPCSTR>(lParam);
    if (lpszText != nullptr) {
        m_strCaption = lpszText;
        m_bDefaultCaption = FALSE;
    } else {
        m_strCaption.Empty();
        m_bDefaultCaption = TRUE;
    }
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return Default();
}

LRESULT CZUDPEditListBase::OnSetControlVMMode(WPARAM wParam, LPARAM)
{
    m_bVisualManagerStyle = (BOOL)wParam;
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != nullptr;) {
        CZUDPButton* pButton = m_lstButtons.GetNext(pos);
        if (pButton->GetSafeHwnd() != nullptr) {
            pButton->SendMessage(ZUDM_ONSETCONTROLVMMODE, wParam);
            pButton->RedrawWindow();
        }
    }
    return 0;
}

// ===========================================================================
// Box: the items in an inner report-view list

IMPLEMENT_DYNCREATE(CZUDPEditListBox, CZUDPEditListBase)

BEGIN_MESSAGE_MAP(CZUDPEditListBox, CZUDPEditListBase)
    ON_NOTIFY(LVN_KEYDOWN, kListId, &CZUDPEditListBox::OnListKeyDown)
    ON_NOTIFY(NM_DBLCLK, kListId, &CZUDPEditListBox::OnListDblClick)
    ON_NOTIFY(LVN_ENDLABELEDITA, kListId, &CZUDPEditListBox::OnListEndLabelEdit)
    ON_NOTIFY(LVN_ENDLABELEDITW, kListId, &CZUDPEditListBox::OnListEndLabelEdit)
    ON_NOTIFY(LVN_GETDISPINFOA, kListId, &CZUDPEditListBox::OnListGetDispInfo)
    ON_NOTIFY(LVN_GETDISPINFOW, kListId, &CZUDPEditListBox::OnListGetDispInfo)
    ON_NOTIFY(LVN_ITEMCHANGED, kListId, &CZUDPEditListBox::OnListItemChanged)
END_MESSAGE_MAP()

CZUDPEditListBox::CZUDPEditListBox() = default;

CZUDPEditListBox::~CZUDPEditListBox()
{
    // m_wndEdit is a member attached to a window that belongs to the inner list. It is detached
    // first, so that the window does not keep calling an object that is about to be destroyed.
    if (m_wndEdit.GetSafeHwnd() != nullptr)
        m_wndEdit.UnsubclassWindow();
    delete m_pWndList;
}

CWnd* CZUDPEditListBox::CreateList()
{
    // A child list needs this window as its parent, so none is made before the window exists.
    if (m_hWnd == nullptr)
        return m_pWndList;
    if (m_pWndList != nullptr) {
        if (IsLiveWindow(m_pWndList))
            return m_pWndList;
        // The list of an earlier window of this object went with it.
        delete m_pWndList;
        m_pWndList = nullptr;
    }
    auto* pList = new CListCtrl;
    // The list starts its label edits only when asked (second click,
    // double click, Space, F2), but a list view edits labels only with
    // LVS_EDITLABELS.  Its own click-to-edit never runs: the second click
    // on the selected label is taken here first.
    if (!pList->CreateEx(WS_EX_CLIENTEDGE,
                         WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER |
                             LVS_EDITLABELS,
                         CRect(0, 0, 0, 0), this, kListId)) {
        delete pList;
        return nullptr;
    }
    pList->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // A report view shows no items without a column. The column needs no title because the header
    // is hidden by LVS_NOCOLUMNHEADER.
    pList->InsertColumn(0, "");
    m_pWndList = pList;
    return m_pWndList;
}

HWND CZUDPEditListBox::GetListWindow() const { return m_pWndList != nullptr ? m_pWndList->GetSafeHwnd() : nullptr; }

void CZUDPEditListBox::AdjustLayout()
{
    if (GetListWindow() == nullptr)
        return;
    CRect rect;
    GetClientRect(&rect);
    // The column fills the list minus its two borders and the width of a vertical scroll bar,
    // which is reserved even while the bar is hidden, so no horizontal bar appears with it. At 200
    // wide, with borders of 2 and a bar of 17, it gets 179.
    m_pWndList->SetColumnWidth(0, rect.Width() - 2 * ::GetSystemMetrics(SM_CXEDGE) - ::GetSystemMetrics(SM_CXVSCROLL));
}

int CZUDPEditListBox::AddItem(const CString& strText, DWORD_PTR dwData, int iIndex)
{
    if (GetListWindow() == nullptr)
        return -1;
    const int nCount = m_pWndList->GetItemCount();
    // A negative index, or one past the end, appends. An index equal to the count does the same,
    // which is what moving an item down to the last place relies on.
    const int iItem = m_pWndList->InsertItem(iIndex < 0 || iIndex > nCount ? nCount : iIndex, strText);
    if (iItem < 0)
        return -1;
    m_pWndList->SetItemData(iItem, dwData);
    // The first item of an empty list becomes the selection, so the buttons have something to act
    // on. Later items leave the selection where it is.
    if (iItem == 0 && nCount == 0)
        SelectItem(0);
    return iItem;
}

// Removes the item and, if it was selected, selects the one that takes its place, or the new last
// one. Removing 1 of three selects 1 again; removing 2 of three selects 1. TRUE means that a
// neighbour was selected, so FALSE also comes back after removing an unselected or the last
// remaining item.
BOOL CZUDPEditListBox::RemoveItem(int iIndex)
{
    if (GetListWindow() == nullptr || iIndex < 0 || iIndex >= m_pWndList->GetItemCount())
        return FALSE;
    const BOOL bWasSelected = (m_pWndList->GetItemState(iIndex, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    if (!m_pWndList->DeleteItem(iIndex))
        return FALSE;
    const int nCount = m_pWndList->GetItemCount();
    if (!bWasSelected || nCount == 0)
        return FALSE;
    return SelectItem(iIndex < nCount ? iIndex : nCount - 1);
}

// Answers -1 without a list, not 0. The Move Down test in OnClickButton then fails as it should,
// since no index is below -2.
int CZUDPEditListBox::GetCount() const { return GetListWindow() != nullptr ? m_pWndList->GetItemCount() : -1; }

int CZUDPEditListBox::GetSelItem() const
{
    return GetListWindow() != nullptr ? m_pWndList->GetNextItem(-1, LVNI_SELECTED) : -1;
}

BOOL CZUDPEditListBox::SelectItem(int iItem)
{
    if (GetListWindow() == nullptr || iItem < 0 || iItem >= m_pWndList->GetItemCount())
        return FALSE;
    if (!m_pWndList->SetItemState(iItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED))
        return FALSE;
    m_pWndList->EnsureVisible(iItem, FALSE);
    return TRUE;
}

CString CZUDPEditListBox::GetItemText(int iIndex) const
{
    return GetListWindow() != nullptr ? m_pWndList->GetItemText(iIndex, 0) : CString();
}

void CZUDPEditListBox::SetItemText(int iIndex, const CString& strText)
{
    if (GetListWindow() != nullptr)
        m_pWndList->SetItemText(iIndex, 0, strText);
}

DWORD_PTR CZUDPEditListBox::GetItemData(int iIndex) const
{
    return GetListWindow() != nullptr ? m_pWndList->GetItemData(iIndex) : 0;
}

void CZUDPEditListBox::SetItemData(int iIndex, DWORD_PTR dwData)
{
    if (GetListWindow() != nullptr)
        m_pWndList->SetItemData(iIndex, dwData);
}

BOOL CZUDPEditListBox::EditItem(int iIndex)
{
    // The edit object serves one label after another, so it is detached from any earlier label
    // window and unbound before the list makes a new one.
    if (m_wndEdit.GetSafeHwnd() != nullptr)
        m_wndEdit.UnsubclassWindow();
    m_wndEdit.Unbind();
    if (GetListWindow() == nullptr)
        return FALSE;
    // A list view must have the focus before it is asked to edit a label; otherwise the request
    // fails.
    m_pWndList->SetFocus();
    CEdit* pEdit = m_pWndList->EditLabel(iIndex);
    if (pEdit == nullptr || !m_wndEdit.SubclassWindow(pEdit->GetSafeHwnd()))
        return FALSE;

    m_wndEdit.EnableBrowseButton(m_bBrowseButton, "...");
    CRect rectLabel;
    if (m_pWndList->GetItemRect(iIndex, &rectLabel, LVIR_LABEL)) {
        CRect rectEdit;
        m_wndEdit.GetWindowRect(&rectEdit);
        // The edit is widened to the whole label at the start. This has to happen while m_bLocked
        // is clear, because OnWindowPosChanging would otherwise add SWP_NOSIZE and the new width
        // would be dropped.
        m_wndEdit.SetWindowPos(nullptr, 0, 0, rectLabel.Width(), rectEdit.Height(),
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_wndEdit.BindToList(this);
    // Reached only when the edit has really started. OnListEndLabelEdit enables the buttons again,
    // so a failed start must return before this line or they would stay disabled.
    EnableButtons(FALSE);
    return TRUE;
}

// ---------------------------------------------------------------------------
// The inner list's notifications and clicks

void CZUDPEditListBox::OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const NMLVKEYDOWN* pKey = reinterpret_cast<const NMLVKEYDOWN*>(pNMHDR);
    const BYTE fFlags = CurrentModifiers();
    // A button's shortcut goes first; OnKey sees just the keys that no button took. Delete, for
    // example, removes the item when the Delete button exists and otherwise goes on to OnKey.
    if (!ClickButtonByKey(pKey->wVKey, fFlags))
        OnKey(pKey->wVKey, fFlags);
}

void CZUDPEditListBox::OnListDblClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    const int iSelItem = GetSelItem();
    // A double click on empty space leaves nothing selected, which here means adding an item,
    // provided that the New button is offered.
    if (iSelItem < 0) {
        if (m_uiStandardButtons & EditListButton_New)
            AddNewItem();
    } else {
        EditItem(iSelItem);
    }
}

void CZUDPEditListBox::OnListEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // The label arrives in the character set of the notification.
    CString strLabel;
    BOOL bCancelled = FALSE;
    if (pNMHDR->code == LVN_ENDLABELEDITW) {
        const NMLVDISPINFOW* pInfo = reinterpret_cast<const NMLVDISPINFOW*>(pNMHDR);
        // A null text is how the list view reports a cancelled edit; an empty label arrives as a
        // pointer to an empty string.
        bCancelled = pInfo->item.pszText == nullptr;
        if (!bCancelled) {
            const int n = ::WideCharToMultiByte(CP_ACP, 0, pInfo->item.pszText, -1, nullptr, 0, nullptr, nullptr);
            // The count includes the terminating null: "ab" gives 3, an empty label 1 and a failed
            // conversion 0. In the last two cases the label stays empty, and OnEndEdit treats it
            // as no text.
            if (n > 1) {
                std::string text((size_t)n, '\0');
                ::WideCharToMultiByte(CP_ACP, 0, pInfo->item.pszText, -1, &text[0], n, nullptr, nullptr);
                strLabel = text.c_str();
            }
        }
    } else {
        const NMLVDISPINFOA* pInfo = reinterpret_cast<const NMLVDISPINFOA*>(pNMHDR);
        bCancelled = pInfo->item.pszText == nullptr;
        if (!bCancelled)
            strLabel = pInfo->item.pszText;
    }
    m_wndEdit.Unbind();
    // The result of the notification stays 0, so the list does not store the label itself;
    // OnEndEdit writes it with SetItemText or takes the new item back.
    OnEndEdit(bCancelled ? nullptr : (LPCTSTR)strLabel);
    EnableButtons(TRUE);
}

void CZUDPEditListBox::OnListGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // The item's image is the one place the two character sets agree.
    LVITEMA& item = reinterpret_cast<NMLVDISPINFOA*>(pNMHDR)->item;
    if (item.mask & LVIF_IMAGE)
        item.iImage = GetItemImage(item.iItem);
}

void CZUDPEditListBox::OnListItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const NMLISTVIEW* pInfo = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // The exclusive-or leaves the bits that changed, so a mere change of focus is ignored. Moving
    // the selection from one item to another changes both items, and OnSelectionChanged then runs
    // for each of them.
    if ((pInfo->uChanged & LVIF_STATE) && ((pInfo->uOldState ^ pInfo->uNewState) & LVIS_SELECTED))
        OnSelectionChanged();
}

BOOL CZUDPEditListBox::PreTranslateMessage(MSG* pMsg)
{
    HWND hWndList = GetListWindow();
    if (hWndList != nullptr) {
        // Alt+key arrives as a system key, which the list does not report:
        // the buttons' Alt keys are matched here.
        if (pMsg->message == WM_SYSKEYDOWN && pMsg->hwnd == hWndList
            && ClickButtonByKey((WORD)pMsg->wParam, CurrentModifiers()))
            return TRUE;

        // A second click on the selected item's label edits it.
        if (pMsg->message == WM_LBUTTONDOWN && pMsg->hwnd == hWndList && ::GetFocus() == hWndList
            && m_pWndList->SendMessage(LVM_GETEDITCONTROL) == 0) {
            LVHITTESTINFO hti = {};
            // The casts to short keep the sign: a coordinate of -3 would otherwise read as 65533.
            hti.pt = CPoint((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam));
            const int iItem = m_pWndList->HitTest(&hti);
            const UINT nState = iItem >= 0 ? m_pWndList->GetItemState(iItem, LVIS_SELECTED | LVIS_FOCUSED) : 0;
            if (iItem >= 0 && (hti.flags & LVHT_ONITEMLABEL)
                && (nState & (LVIS_SELECTED | LVIS_FOCUSED)) == (LVIS_SELECTED | LVIS_FOCUSED)) {
                // The press is swallowed and remembered, and the edit waits for the release. (-1,
                // -1) in m_ptClick means that no press is pending.
                m_ptClick = hti.pt;
                SetCapture();
                return TRUE;
            }
        }
        if (pMsg->message == WM_LBUTTONUP && m_ptClick != CPoint(-1, -1)) {
            ReleaseCapture();
            // With the mouse captured by this window, the release arrives in its coordinates and
            // not in the list's, so the point is mapped before it is hit-tested and compared with
            // the press.
            CPoint pt((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam));
            ::MapWindowPoints(pMsg->hwnd, hWndList, &pt, 1);
            LVHITTESTINFO hti = {};
            hti.pt = pt;
            const int iItem = m_pWndList->HitTest(&hti);
            const CPoint ptClick = m_ptClick;
            // Cleared before EditItem runs, so that a later release is not taken for the end of
            // this click.
            m_ptClick = CPoint(-1, -1);
            // The release must stay within the system's drag distance of the press. With a
            // distance of 4, a press at x = 50 still edits when released at 54, but not at 55.
            if (iItem >= 0 && std::abs(pt.x - ptClick.x) <= ::GetSystemMetrics(SM_CXDRAG)
                && std::abs(pt.y - ptClick.y) <= ::GetSystemMetrics(SM_CYDRAG))
                EditItem(iItem);
            return TRUE;
        }
    }
    return CZUDPEditListBase::PreTranslateMessage(pMsg);
}
