// The control wrappers that need more than one message.
#include "framework/win/Controls.h"

#include "framework/win/OwnerDraw.h"

#include <vector>

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CIPAddressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

// ---------------------------------------------------------------------------
// Owner drawing: a reflected item message that no map entry took reaches
// the control's virtual item function.

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

// The base class goes first, so a handler that takes the message keeps DrawItem from running.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (CWnd::OnChildNotify(message, wParam, lParam, pResult))
        return TRUE;
    return HandleDrawItem(this, message, lParam, pResult);
}

// The structure lives on the stack, which is enough because SendMessageW returns only after the
// control has handled the message.
BOOL CEdit::ShowBalloonTip(LPCWSTR lpszTitle, LPCWSTR lpszText, INT ttiIcon)
{
    EDITBALLOONTIP tip = {};
    tip.cbStruct = sizeof(tip);
    tip.pszTitle = lpszTitle;
    tip.pszText = lpszText;
    tip.ttiIcon = ttiIcon;
    return (BOOL)::SendMessageW(m_hWnd, EM_SHOWBALLOONTIP, 0, (LPARAM)&tip);
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// Zero tells a sorted owner-drawn list that the two items rank equal, so a sorted list without
// strings needs an override.
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}

namespace {

// The item messages of owner-drawn list and combo boxes.
template <class TControl>
BOOL HandleItemMessage(TControl* pControl, UINT message, LPARAM lParam, LRESULT* pResult)
{
    // TRUE is the answer for the messages whose item function returns nothing; only the comparison
    // replaces it, with its order value.
    LRESULT lResult = TRUE;
    switch (message) {
    case WM_DRAWITEM:
        pControl->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        break;
    case WM_MEASUREITEM:
        pControl->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        break;
    case WM_COMPAREITEM:
        lResult = pControl->CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        break;
    case WM_DELETEITEM:
        pControl->DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        break;
    default:
        // Any other message is reported as not handled, and *pResult stays untouched.
        return FALSE;
    }
    if (pResult != nullptr)
        *pResult = lResult;
    return TRUE;
}

// The text of one item of a list or combo box, given its length (nError
// when there is no such item) and the call that copies it; empty when
// there is none.
template <class TCopyText>
void ReadItemText(int nLen, int nError, TCopyText copyText, CString& rString)
{
    // Emptied first, so that a missing item or a failed copy leaves no old text behind.
    rString.Empty();
    if (nLen == nError)
        return;
    // One more byte than the length holds the closing null: the item "Blue" has length 4 and gets
    // 5 bytes.
    std::vector<char> buffer((size_t)nLen + 1, '\0');
    int n = copyText(buffer.data());
    // An error answer is negative and an empty item gives 0; both leave the string empty.
    if (n > 0)
        rString.SetString(buffer.data(), n);
}

} // namespace

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (CWnd::OnChildNotify(message, wParam, lParam, pResult))
        return TRUE;
    return HandleItemMessage(this, message, lParam, pResult);
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    // The lambda's LPTSTR argument picks the overload that sends LB_GETTEXT, not this one, so
    // there is no recursion.
    ReadItemText(GetTextLen(nIndex), LB_ERR, [&](LPTSTR text) { return GetText(nIndex, text); }, rString);
}

int CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const
{
    // The answer packs the nearest item's index in the low word and an outside flag in the high
    // word: 0x00010003 means item 3, with the point outside the client area. The index is thus
    // limited to 16 bits.
    DWORD dw = (DWORD)SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
    bOutside = (BOOL)HIWORD(dw);
    return (int)LOWORD(dw);
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (CWnd::OnChildNotify(message, wParam, lParam, pResult))
        return TRUE;
    return HandleItemMessage(this, message, lParam, pResult);
}

BOOL CComboBox::GetComboBoxInfo(PCOMBOBOXINFO pcbi) const
{
    if (pcbi == nullptr)
        return FALSE;
    // The system call checks cbSize, so it is set here and the caller need not fill it in. The
    // leading :: reaches the system function that this member's name hides.
    pcbi->cbSize = sizeof(COMBOBOXINFO);
    return ::GetComboBoxInfo(m_hWnd, pcbi);
}

HWND CComboBox::GetEditChild() const
{
    COMBOBOXINFO info = {};
    // A combo box without an edit may name itself as the item window, so its own handle counts as
    // no edit.
    if (!GetComboBoxInfo(&info) || info.hwndItem == nullptr || info.hwndItem == m_hWnd)
        return nullptr;
    // Eight bytes suffice: "Edit" fits whole, and a longer class name is cut to seven characters,
    // which still differs from it. If the name cannot be read, the empty start value does not
    // match either.
    char szClass[8] = "";
    ::GetClassNameA(info.hwndItem, szClass, (int)sizeof(szClass));
    return ::lstrcmpiA(szClass, "Edit") == 0 ? info.hwndItem : nullptr;
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    ReadItemText(GetLBTextLen(nIndex), CB_ERR, [&](LPTSTR text) { return GetLBText(nIndex, text); }, rString);
}

// ---------------------------------------------------------------------------
// CToolTipCtrl

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    BOOL bResult = CWnd::CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, AfxSafeHwnd(pParentWnd), nullptr);
    // The owner is set only once there is a window to own.
    if (bResult)
        SetOwner(pParentWnd);
    return bResult;
}

// Builds the key by which the control finds a tool: the pair of hwnd and uId. Calls that add,
// change or delete a tool must therefore pass the same window and id. The whole structure is
// cleared first, so callers set their text, rectangle and extra flags afterwards.
void CToolTipCtrl::FillInToolInfo(TOOLINFOA& ti, CWnd* pWnd, UINT_PTR nIDTool) const
{
    ti = {};
    ti.cbSize = sizeof(TOOLINFOA);
    HWND hWnd = AfxSafeHwnd(pWnd);
    // Id 0 makes the whole window the tool: its handle is the id and its parent is the window that
    // gets the notifications. Any other id names an area inside pWnd itself.
    if (nIDTool == 0) {
        ti.hwnd = ::GetParent(hWnd);
        ti.uFlags = TTF_IDISHWND;
        ti.uId = (UINT_PTR)hWnd;
    } else {
        ti.hwnd = hWnd;
        ti.uFlags = 0;
        ti.uId = nIDTool;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    TOOLINFOA ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    if (lpRectTool != nullptr)
        ti.rect = *lpRectTool;
    ti.lpszText = (LPSTR)lpszText;
    // With TTF_SUBCLASS the control watches the tool window's mouse messages itself, so the caller
    // need not pass them on through RelayEvent.
    ti.uFlags |= TTF_SUBCLASS;
    return (BOOL)SendMessage(TTM_ADDTOOLA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFOA ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    SendMessage(TTM_DELTOOLA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFOA ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.lpszText = (LPSTR)lpszText;
    SendMessage(TTM_UPDATETIPTEXTA, 0, (LPARAM)&ti);
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFOA& ti, CWnd* pWnd, UINT_PTR nIDTool) const
{
    // FillInToolInfo clears the structure, so the caller's text buffer is saved and put back
    // before the control writes into it.
    LPSTR lpszText = ti.lpszText;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.lpszText = lpszText;
    return (BOOL)SendMessage(TTM_GETTOOLINFOA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    TOOLINFOA ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // lpRect is read without a test and must not be null. The control uses the rectangle only for
    // tools with an id other than 0.
    ti.rect = *lpRect;
    SendMessage(TTM_NEWTOOLRECTA, 0, (LPARAM)&ti);
}
