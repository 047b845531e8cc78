/*
 * Connects an edit window to the combo button that owns it: focus, hover and text changes go to
 * ownerButton, and painting swaps between the edit's own output and the button's prompt.
 * IsPromptShown decides that swap for every paint path, so screen and print output agree.
 * PreTranslateMessage sees keys before the edit does and sends them to the open list, to the owner
 * as a command, or on to the base class. The combo window may be gone while the edit still lives,
 * so the code checks it before use. The free functions at the top serve toolbar edits in general.
 */
#include "ui/commandbars/ZUDPComboEdit.h"

#include "framework/win/Controls.h"
#include "framework/win/DC.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/Menu.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPFrameLookup.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarComboBoxButton.h"
#include "ui/docking/ZUDPEscapeEndsTracking.h"
#include "ui/foundation/MouseLeaveTracking.h"
#include "ui/foundation/ZUDPContextMenuManager.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPMemDC.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

BEGIN_MESSAGE_MAP(CZUDPComboEdit, CZUDPEdit)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEMOVE()
    ON_WM_CONTEXTMENU()
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, &CZUDPComboEdit::OnPrintClient)
    ON_MESSAGE(WM_MOUSELEAVE, &CZUDPComboEdit::OnMouseLeave)
    ON_CONTROL_REFLECT(EN_CHANGE, &CZUDPComboEdit::OnEditChange)
END_MESSAGE_MAP()

namespace {

} // namespace

// FALSE comes back only before a menu has been shown, so a caller may then fall back to another
// menu without the user seeing two. A null edit, a zero id, a resource that fails to load and a
// menu without a first sub-menu all end that way.
BOOL ShowToolbarEditContextMenu(CWnd* pEdit, UINT uiMenuResId, CPoint ptScreen)
{
    if (pEdit == nullptr || uiMenuResId == 0)
        return FALSE;
    CMenu menu;
    if (!menu.LoadMenu(uiMenuResId))
        return FALSE;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return FALSE;
    CWnd* pOwner = pEdit->GetParent();
    if (g_contextMenuManager != nullptr) {
        // The manager's popup outlives this function: it takes a copy.
        g_contextMenuManager->ShowPopupMenu(pPopup->GetSafeHmenu(), ptScreen.x, ptScreen.y, pOwner, FALSE, TRUE,
                                            FALSE);
    } else {
        g_frameworkSeams.trackPopupMenu(pPopup->GetSafeHmenu(), TPM_CENTERALIGN, ptScreen.x, ptScreen.y,
                                        pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr, nullptr);
    }
    return TRUE;
}

// Tab counts as taken once the edit has a parent, even when GetNextDlgTabItem finds nothing and
// the focus stays put. For Escape the answer is whatever GiveKeysToFrame reports, and other keys
// are left to the caller.
BOOL MoveToolbarEditFocusForKey(CWnd* pEdit, UINT nKey)
{
    if (pEdit == nullptr)
        return FALSE;
    if (nKey == VK_TAB) {
        CWnd* pParent = pEdit->GetParent();
        if (pParent == nullptr)
            return FALSE;
        if (CWnd* pNext = pParent->GetNextDlgTabItem(pEdit, FALSE))
            pNext->SetFocus();
        return TRUE;
    }
    if (nKey == VK_ESCAPE)
        return GiveKeysToFrame(pEdit);
    return FALSE;
}

void DrawToolbarControlLabel(CDC* pDC, CZUDPToolbarButton* pButton, const CRect& rectButton, int nControlBottom,
                             BOOL bHighlight)
{
    if (pDC == nullptr || pButton == nullptr)
        return;
    // Highlight wins over checked or pressed: a checked button under the mouse gets the
    // highlighted text colour, not the pushed one.
    const int nState = bHighlight                                          ? ZUDP_BUTTON_HIGHLIGHTED
                       : (pButton->style & (TBBS_CHECKED | TBBS_PRESSED)) ? ZUDP_BUTTON_PUSHED
                                                                            : ZUDP_BUTTON_NORMAL;
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    const COLORREF clrOld = pDC->SetTextColor(pManager->GetToolbarButtonTextColor(pButton, nState));
    CRect rectLabel = rectButton;
    // Splits the spare height evenly above and below the text. With the control's bottom at 22,
    // the button's at 50 and a text height of 14, the top is (22 - 14 + 50) / 2 = 29, which leaves
    // 7 pixels on either side.
    rectLabel.top = (nControlBottom - pButton->textBelowHeight + rectButton.bottom) / 2;
    pDC->DrawText(pButton->text, &rectLabel, DT_CENTER | DT_WORDBREAK);
    pDC->SetTextColor(clrOld);
}

CZUDPComboEdit::CZUDPComboEdit(CZUDPToolbarComboBoxButton& button) : ownerButton(button) {}

CZUDPComboEdit::~CZUDPComboEdit() = default;

// ---------------------------------------------------------------------------
// Focus and hover

void CZUDPComboEdit::OnSetFocus(CWnd* pOldWnd)
{
    (void)pOldWnd;
    // The edit's own focus handling runs first, so handlers of CBN_SETFOCUS find it finished.
    Default();
    ownerButton.SetHotEdit(TRUE);
    ownerButton.NotifyControlEvent(CBN_SETFOCUS);
}

void CZUDPComboEdit::OnKillFocus(CWnd* pNewWnd)
{
    (void)pNewWnd;
    Default();
    // Focus can also leave while the combo is being torn down; with its window gone, neither the
    // hot state nor the notification is passed on.
    if (IsLiveWindow(ownerButton.comboWnd)) {
        ownerButton.SetHotEdit(FALSE);
        ownerButton.NotifyControlEvent(CBN_KILLFOCUS);
    }
}

void CZUDPComboEdit::OnMouseMove(UINT nFlags, CPoint point)
{
    CZUDPEdit::OnMouseMove(nFlags, point);
    ownerButton.SetHotEdit(TRUE);
    // A leave request yields a single WM_MOUSELEAVE, so one is made per stay of the mouse.
    // OnMouseLeave clears the flag, and without that the next visit would never be reported as
    // ended.
    if (!trackingMouse) {
        trackingMouse = TRUE;
        TrackMouseLeaveOf(m_hWnd);
    }
}

LRESULT CZUDPComboEdit::OnMouseLeave(WPARAM, LPARAM)
{
    trackingMouse = FALSE;
    // A focused edit stays hot after the mouse has left; OnKillFocus cools it later.
    if (::GetFocus() != m_hWnd)
        ownerButton.SetHotEdit(FALSE);
    return 0;
}

void CZUDPComboEdit::OnEditChange()
{
    // On glass the whole edit is repainted at once, before the button's handlers hear of the
    // change.
    if (m_bOnGlass) {
        InvalidateRect(nullptr, FALSE);
        UpdateWindow();
    }
    ownerButton.NotifyControlEvent(CBN_EDITCHANGE);
}

void CZUDPComboEdit::OnContextMenu(CWnd* pWnd, CPoint point)
{
    (void)pWnd;
    if (!ShowToolbarEditContextMenu(this, ownerButton.contextMenuId, point))
        Default();
}

// ---------------------------------------------------------------------------
// Painting

BOOL CZUDPComboEdit::IsPromptShown() const
{
    if (m_hWnd == nullptr || ::GetFocus() == m_hWnd || ownerButton.GetPrompt().IsEmpty())
        return FALSE;
    // The length comes from the window itself, not from the button's editText, which this class
    // updates only on Enter.
    return ::GetWindowTextLengthA(m_hWnd) == 0;
}

void CZUDPComboEdit::DrawPrompt(CDC* pDC)
{
    CRect rectClient;
    GetClientRect(&rectClient);
    ScopedSaveDC saved(pDC->GetSafeHdc());
    pDC->SelectObject(&g_uiEnvironment.m_fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    // Both colours go in as defaults for GetEditBoxColors. clrBack fills the box on glass and the
    // brush fills it elsewhere, while the prompt is grey either way, so clrText serves the call
    // alone.
    COLORREF clrText = g_uiEnvironment.m_colorWindowText;
    COLORREF clrBack = g_uiEnvironment.m_colorWindow;
    CBrush& brush = CZUDPVisualManager::GetActiveManager()->GetEditBoxColors(&ownerButton, clrText, clrBack);
    const CString strPrompt = ownerButton.GetPrompt();
    if (ownerButton.onGlass) {
        CZUDPDrawManager dm(*pDC);
        dm.DrawBox(rectClient, clrBack, (COLORREF)-1);
        rectClient.DeflateRect(1, 1);
        ownerButton.DrawButtonText(pDC, strPrompt, rectClient, DT_SINGLELINE | DT_VCENTER,
                                   g_uiEnvironment.m_colorGrayText, 0);
    } else {
        pDC->FillRect(&rectClient, &brush);
        rectClient.DeflateRect(1, 1);
        pDC->SetTextColor(g_uiEnvironment.m_colorGrayText);
        pDC->DrawText(strPrompt, &rectClient, DT_SINGLELINE | DT_VCENTER);
    }
}

void CZUDPComboEdit::PaintClient(CDC* pDC)
{
    // DefWindowProc hands WM_PRINTCLIENT to the window's underlying procedure instead of the
    // message map, so OnPrintClient is not entered again.
    if (IsPromptShown())
        DrawPrompt(pDC);
    else
        DefWindowProc(WM_PRINTCLIENT, (WPARAM)pDC->GetSafeHdc(), PRF_CLIENT);
}

void CZUDPComboEdit::OnPaint()
{
    // The base class must do its own painting from the start: a CPaintDC made here first would
    // validate the update region and leave it nothing to draw.
    if (!IsPromptShown()) {
        CZUDPEdit::OnPaint();
        return;
    }
    CPaintDC dc(this);
    DrawPrompt(&dc);
}

LRESULT CZUDPComboEdit::OnPrintClient(WPARAM wParam, LPARAM lParam)
{
    if (!IsPromptShown())
        return Default();
    (void)lParam;
    DrawPrompt(CDC::FromHandle((HDC)wParam));
    return 0;
}

// ---------------------------------------------------------------------------
// Keys

BOOL CZUDPComboEdit::PreTranslateMessage(MSG* pMsg)
{
    // Null when the combo window is gone; Tab and Escape still work then, while list keys and
    // Enter fall through to the base class.
    CComboBox* pCombo = IsLiveWindow(ownerButton.comboWnd)
                            ? ownerButton.comboWnd
                            : nullptr;
    // With the list open the wheel scrolls the list, though the focus is in the edit.
    if (pMsg->message == WM_MOUSEWHEEL && pCombo != nullptr && pCombo->GetDroppedState()) {
        pCombo->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    if (pMsg->message != WM_KEYDOWN)
        return CZUDPEdit::PreTranslateMessage(pMsg);
    // A menu open elsewhere (a context menu) takes the keys.
    if (IsKeyForAnOpenMenu(this))
        return FALSE;

    const UINT nKey = (UINT)pMsg->wParam;
    // Shift is not tested, so Shift+Home with the list open still goes to the list.
    const BOOL bPlain = !IsKeyDown(VK_MENU) && !IsKeyDown(VK_CONTROL);
    if (bPlain && pCombo != nullptr) {
        const BOOL bDropped = pCombo->GetDroppedState();
        const BOOL bListKey = nKey == VK_PRIOR || nKey == VK_NEXT || nKey == VK_END || nKey == VK_HOME ||
                              nKey == VK_UP || nKey == VK_DOWN;
        // Enter is taken whether the list is open or closed, the list keys only while it is open.
        // Down on an open list is forwarded here; Down on a closed one reaches the switch below
        // and opens it; Home on a closed one goes to the base class.
        if ((bListKey && bDropped) || nKey == VK_RETURN) {
            SetFocus();
            if (bDropped) {
                pCombo->SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
            } else if (CWnd* pOwner = pCombo->GetOwner()) {
                // The text is stored before the command is posted, because the owner handles it
                // later and may read editText then. Without an owner Enter is still swallowed.
                CString strText;
                GetWindowText(strText);
                ownerButton.editText = strText;
                pOwner->PostMessage(WM_COMMAND, MAKEWPARAM(ownerButton.commandId, 0), (LPARAM)pCombo->GetSafeHwnd());
            }
            return TRUE;
        }
    }
    switch (nKey) {
    case VK_TAB:
        MoveToolbarEditFocusForKey(this, nKey);
        return TRUE;
    case VK_ESCAPE:
        // Escape typed while another window drags with the mouse is that
        // drag's: it goes on to the frame.
        if (IsEscapeForTheMouseHoldersDrag())
            break;
        // The list is closed before the focus moves away, so it does not stay open over a frame
        // that now has the keys.
        if (pCombo != nullptr)
            pCombo->ShowDropDown(FALSE);
        MoveToolbarEditFocusForKey(this, nKey);
        return TRUE;
    case VK_UP:
    case VK_DOWN:
        if (bPlain && pCombo != nullptr) {
            if (!pCombo->GetDroppedState()) {
                pCombo->ShowDropDown(TRUE);
                // The button draws the combo's face on the parent, so that area must be repainted
                // for the opened state to show.
                if (CWnd* pParent = pCombo->GetParent())
                    pParent->InvalidateRect(&ownerButton.comboRect, TRUE);
            }
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CZUDPEdit::PreTranslateMessage(pMsg);
}
