/*
 * Serves a control bar window and its child elements to accessibility clients through IAccessible.
 * WM_GETOBJECT is let through only when accessibility is switched on and the window supports it;
 * clients then call the methods below with a child VARIANT, which Classify sorts into the window
 * itself, a numbered child or something else. Questions about a child's properties go through
 * RefreshChild, which empties the single record m_accessibleInfo and has UpdateAccessibilityData
 * fill it before the answer is read. That record is shared by all queries, so its contents hold
 * only until the next refresh or hit test.
 */
#include "ui/commandbars/ZUDPWnd.h"

#include "ui/controls/ZUDPDialog.h"
#include "ui/controls/ZUDPPropertyPage.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <vector>

IMPLEMENT_DYNCREATE(CZUDPWnd, CWnd)

BEGIN_MESSAGE_MAP(CZUDPWnd, CWnd)
    ON_MESSAGE(WM_GETOBJECT, &CZUDPWnd::OnGetAccessibleObject)
    ON_REGISTERED_MESSAGE(ZUDM_ONSETCONTROLVMMODE, &CZUDPWnd::OnSetControlVMMode)
    ON_REGISTERED_MESSAGE(ZUDM_ONSETCONTROLAERO, &CZUDPWnd::OnSetControlAero)
END_MESSAGE_MAP()

void CZUDPAccessibleInfo::Clear() { *this = CZUDPAccessibleInfo(); }

namespace {

const long kRoleToolbar = ROLE_SYSTEM_TOOLBAR;        // 22
const long kRolePushButton = ROLE_SYSTEM_PUSHBUTTON;  // 43
const char kPaneHelp[] = "ControlPane";

// Which element a child VARIANT names.
enum class AccTarget {
    Self,          // VT_I4 0
    Child,         // VT_I4 above 0
    Negative,      // VT_I4 below 0
    OtherZero,     // another type whose value is 0 (VT_EMPTY among them)
    OtherNonZero,  // another type with a value
};

// Only VT_I4 can name a child. A VT_I2 holding 5 lands in OtherNonZero, not Child, and a VT_I2
// holding 0 in OtherZero, not Self.
AccTarget Classify(const VARIANT& var)
{
    if (var.vt == VT_I4)
        return var.lVal == CHILDID_SELF ? AccTarget::Self : var.lVal > 0 ? AccTarget::Child : AccTarget::Negative;
    if (var.vt == VT_EMPTY)
        return AccTarget::OtherZero;
    // The conversion goes into a separate VARIANT so that the caller's stays as it was; the
    // const_cast is there only for the API's signature.
    VARIANT asLong;
    ::VariantInit(&asLong);
    // A value that cannot be converted, such as a string with no number in it, counts as non-zero.
    const bool zero = SUCCEEDED(::VariantChangeType(&asLong, const_cast<VARIANT*>(&var), 0, VT_I4)) && asLong.lVal == 0;
    ::VariantClear(&asLong);
    return zero ? AccTarget::OtherZero : AccTarget::OtherNonZero;
}

// A new BSTR of 8-bit text; null when out of memory.
BSTR NewBstr(const CString& text)
{
    // With an explicit length the count leaves out the terminator, which SysAllocStringLen adds
    // itself: "Cut" gives 3. Empty text gives 0, and so an empty but non-null BSTR.
    const int nChars = ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), nullptr, 0);
    BSTR bstr = ::SysAllocStringLen(nullptr, UINT(nChars));
    if (bstr != nullptr && nChars > 0)
        ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), bstr, nChars);
    // Ownership passes to the receiver, who frees it with SysFreeString.
    return bstr;
}

// Empty text is still an answer here, S_OK with an empty BSTR, unlike in AnswerField.
HRESULT AnswerText(const CString& text, BSTR* pOut)
{
    *pOut = NewBstr(text);
    return *pOut != nullptr ? S_OK : E_OUTOFMEMORY;
}

// A record field: S_FALSE (and no text) when it is empty.
HRESULT AnswerField(const CString& text, BSTR* pOut)
{
    // The output is not written on this path, so callers must have set it to null beforehand.
    if (text.IsEmpty())
        return S_FALSE;
    return AnswerText(text, pOut);
}

// Overwrites the VARIANT without releasing what it held, so it suits output parameters only.
void SetLong(VARIANT* pVar, long value)
{
    ::VariantInit(pVar);
    pVar->vt = VT_I4;
    pVar->lVal = value;
}

} // namespace

CZUDPWnd::CZUDPWnd() { EnableActiveAccessibility(); }

// Runs just after the record was emptied. TRUE with nothing filled in, as here, makes a child's
// text properties answer S_FALSE; FALSE would make the query fail with E_INVALIDARG.
BOOL CZUDPWnd::UpdateAccessibilityData(long nChildId)
{
    (void)nChildId;
    return TRUE;
}

void CZUDPWnd::NotifyChildFocus(long nIndex) { (void)nIndex; }

// Takes screen coordinates and answers a child id counted from 1; 0 means no child there, which
// accHitTest reports as the window itself.
long CZUDPWnd::AccessibleChildFromPoint(CPoint ptScreen)
{
    (void)ptScreen;
    return 0;
}

// Copies the style flag from a dialog or property page. With any other owner, or one whose window
// does not exist yet, the flag keeps its present value, so call this once the owner's window has
// been created.
void CZUDPWnd::InheritVisualManagerStyle(CWnd* pOwner)
{
    if (pOwner == nullptr || pOwner->GetSafeHwnd() == nullptr)
        return;
    if (CZUDPDialog* pDialog = DYNAMIC_DOWNCAST(CZUDPDialog, pOwner))
        m_bVisualManagerStyle = pDialog->IsVisualManagerStyle();
    else if (CZUDPPropertyPage* pPage = DYNAMIC_DOWNCAST(CZUDPPropertyPage, pOwner))
        m_bVisualManagerStyle = pPage->IsVisualManagerStyle();
}

LRESULT CZUDPWnd::OnGetAccessibleObject(WPARAM wParam, LPARAM lParam)
{
    // Answering 0 offers the client no object of this window's own.
    if (!g_uiEnvironment.m_accessibility || !SupportsAccessibility())
        return 0;
    return OnGetObject(wParam, lParam);
}

// Does not check the id against the child count; rejecting an unknown child is up to
// UpdateAccessibilityData, whose FALSE the callers turn into E_INVALIDARG.
BOOL CZUDPWnd::RefreshChild(long nChildId)
{
    // A stale record of another child never answers for this one.
    m_accessibleInfo.Clear();
    return UpdateAccessibilityData(nChildId);
}

// ---------------------------------------------------------------------------
// IAccessible
//
// Self is VT_I4 0, child n VT_I4 n > 0; "update" asks UpdateAccessibilityData
// for the child and answers from the record.  Null output pointers are
// refused with E_INVALIDARG.
//
// method            self                 child n            other
// Name              window text          name / S_FALSE     S_OK, nothing
// Value             S_FALSE              value / S_FALSE    S_FALSE
// Description       window text          desc. / S_FALSE    S_FALSE
// Role              22 (toolbar)         role               non-zero other type: E_INVALIDARG; else 43
// State             0x100 (default)      state              E_INVALIDARG
// Help              "ControlPane"        help / S_FALSE     non-zero other type: E_INVALIDARG; else S_FALSE
// KeyboardShortcut  "" (S_OK)            keys / S_FALSE     non-zero other type: E_INVALIDARG; else S_FALSE
// DefaultAction     S_FALSE              action / S_FALSE   non-zero other type: E_INVALIDARG; else S_FALSE
// Location          window rectangle     record rectangle   S_OK, outputs untouched

HRESULT CZUDPWnd::get_accParent(IDispatch** ppdispParent)
{
    if (ppdispParent == nullptr)
        return E_INVALIDARG;
    *ppdispParent = nullptr;
    // For a popup window GetParent answers the owner, so a floating window can still report a
    // parent; a window with neither is refused.
    HWND hWndParent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    if (hWndParent == nullptr)
        return E_INVALIDARG;
    ::AccessibleObjectFromWindow(hWndParent, (DWORD)OBJID_CLIENT, __uuidof(IAccessible), (void**)ppdispParent);
    // Success is judged by the pointer, nulled above, rather than by the call's HRESULT. The
    // client receives a reference it must release.
    return *ppdispParent != nullptr ? S_OK : S_FALSE;
}

HRESULT CZUDPWnd::get_accChildCount(long* pcountChildren)
{
    if (pcountChildren == nullptr)
        return E_INVALIDARG;
    *pcountChildren = GetAccessibleChildCount();
    return S_OK;
}

HRESULT CZUDPWnd::get_accChild(VARIANT varChild, IDispatch** ppdispChild)
{
    if (ppdispChild == nullptr)
        return E_INVALIDARG;
    *ppdispChild = nullptr;
    // The served children are simple elements without objects of their
    // own: a client asks the window about them by id.
    VARIANT asLong;
    ::VariantInit(&asLong);
    // Looser than Classify: any type that converts to a long is accepted, so a VT_I2 holding 3 is
    // child 3 here, although the property methods would not treat it as one.
    if (FAILED(::VariantChangeType(&asLong, &varChild, 0, VT_I4)))
        return E_INVALIDARG;
    const long nChild = asLong.lVal;
    // Ids run from 1 to the count inclusive: with 4 children, 4 passes while 0 and 5 are refused.
    // S_FALSE with a null object then marks a valid child as a simple element.
    if (nChild <= 0 || nChild > GetAccessibleChildCount())
        return E_INVALIDARG;
    return S_FALSE;
}

HRESULT CZUDPWnd::get_accName(VARIANT varChild, BSTR* pszName)
{
    if (pszName == nullptr)
        return E_INVALIDARG;
    *pszName = nullptr;
    switch (Classify(varChild)) {
    case AccTarget::Self: {
        CString text;
        GetWindowText(text);
        return AnswerText(text, pszName);
    }
    case AccTarget::Child:
        // Refresh first, read afterwards: the record may still describe the child of an earlier
        // query.
        if (!RefreshChild(varChild.lVal))
            return E_INVALIDARG;
        return AnswerField(m_accessibleInfo.m_strName, pszName);
    default:
        return S_OK;
    }
}

HRESULT CZUDPWnd::get_accValue(VARIANT varChild, BSTR* pszValue)
{
    if (pszValue == nullptr)
        return E_INVALIDARG;
    *pszValue = nullptr;
    // The window itself has no value, so it shares this answer with malformed ids.
    if (Classify(varChild) != AccTarget::Child)
        return S_FALSE;
    if (!RefreshChild(varChild.lVal))
        return E_INVALIDARG;
    return AnswerField(m_accessibleInfo.m_strValue, pszValue);
}

HRESULT CZUDPWnd::get_accDescription(VARIANT varChild, BSTR* pszDescription)
{
    if (pszDescription == nullptr)
        return E_INVALIDARG;
    *pszDescription = nullptr;
    switch (Classify(varChild)) {
    case AccTarget::Self: {
        CString text;
        GetWindowText(text);
        return AnswerText(text, pszDescription);
    }
    case AccTarget::Child:
        if (!RefreshChild(varChild.lVal))
            return E_INVALIDARG;
        return AnswerField(m_accessibleInfo.m_strDescription, pszDescription);
    default:
        return S_FALSE;
    }
}

// The VARIANT is written only together with S_OK; after E_INVALIDARG it holds whatever the caller
// put there. get_accState works the same way.
HRESULT CZUDPWnd::get_accRole(VARIANT varChild, VARIANT* pvarRole)
{
    if (pvarRole == nullptr)
        return E_INVALIDARG;
    switch (Classify(varChild)) {
    case AccTarget::Self:
        SetLong(pvarRole, kRoleToolbar);
        return S_OK;
    case AccTarget::Child:
        if (!RefreshChild(varChild.lVal))
            return E_INVALIDARG;
        SetLong(pvarRole, m_accessibleInfo.m_nRole);
        return S_OK;
    case AccTarget::OtherNonZero:
        return E_INVALIDARG;
    // Reached by negative ids and by zero values of other types, VT_EMPTY among them.
    default:
        SetLong(pvarRole, kRolePushButton);
        return S_OK;
    }
}

HRESULT CZUDPWnd::get_accState(VARIANT varChild, VARIANT* pvarState)
{
    if (pvarState == nullptr)
        return E_INVALIDARG;
    switch (Classify(varChild)) {
    case AccTarget::Self:
        SetLong(pvarState, STATE_SYSTEM_DEFAULT);
        return S_OK;
    case AccTarget::Child:
        if (!RefreshChild(varChild.lVal))
            return E_INVALIDARG;
        SetLong(pvarState, m_accessibleInfo.m_nState);
        return S_OK;
    default:
        return E_INVALIDARG;
    }
}

HRESULT CZUDPWnd::get_accHelp(VARIANT varChild, BSTR* pszHelp)
{
    if (pszHelp == nullptr)
        return E_INVALIDARG;
    *pszHelp = nullptr;
    switch (Classify(varChild)) {
    case AccTarget::Self:
        return AnswerText(kPaneHelp, pszHelp);
    case AccTarget::Child:
        if (!RefreshChild(varChild.lVal))
            return E_INVALIDARG;
        return AnswerField(m_accessibleInfo.m_strHelp, pszHelp);
    case AccTarget::OtherNonZero:
        return E_INVALIDARG;
    default:
        return S_FALSE;
    }
}

// Both outputs are optional here, whereas the other getters refuse a null pointer.
HRESULT CZUDPWnd::get_accHelpTopic(BSTR* pszHelpFile, VARIANT, long* pidTopic)
{
    if (pszHelpFile != nullptr)
        *pszHelpFile = nullptr;
    if (pidTopic != nullptr)
        *pidTopic = 0;
    return S_FALSE;
}

HRESULT CZUDPWnd::get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut)
{
    if (pszKeyboardShortcut == nullptr)
        return E_INVALIDARG;
    *pszKeyboardShortcut = nullptr;
    switch (Classify(varChild)) {
    case AccTarget::Self:
        // AnswerText rather than AnswerField, so that the window answers S_OK with an empty string
        // instead of S_FALSE.
        return AnswerText("", pszKeyboardShortcut);
    case AccTarget::Child:
        if (!RefreshChild(varChild.lVal))
            return E_INVALIDARG;
        return AnswerField(m_accessibleInfo.m_strKeyboardShortcut, pszKeyboardShortcut);
    case AccTarget::OtherNonZero:
        return E_INVALIDARG;
    default:
        return S_FALSE;
    }
}

HRESULT CZUDPWnd::get_accFocus(VARIANT* pvarChild)
{
    if (pvarChild == nullptr)
        return E_INVALIDARG;
    ::VariantInit(pvarChild);
    // Tells the client that focus is not offered as a property, with an empty VARIANT beside it;
    // get_accSelection answers alike.
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT CZUDPWnd::get_accSelection(VARIANT* pvarChildren)
{
    if (pvarChildren == nullptr)
        return E_INVALIDARG;
    ::VariantInit(pvarChildren);
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT CZUDPWnd::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction)
{
    if (pszDefaultAction == nullptr)
        return E_INVALIDARG;
    *pszDefaultAction = nullptr;
    switch (Classify(varChild)) {
    case AccTarget::Child:
        if (!RefreshChild(varChild.lVal))
            return E_INVALIDARG;
        return AnswerField(m_accessibleInfo.m_strDefaultAction, pszDefaultAction);
    case AccTarget::OtherNonZero:
        return E_INVALIDARG;
    // The window itself ends up here too, since it has no default action.
    default:
        return S_FALSE;
    }
}

// Selection is left to the system's standard object for the window. The child id is passed on
// unexamined, and the result is that object's own.
HRESULT CZUDPWnd::accSelect(long flagsSelect, VARIANT varChild)
{
    IAccessible* pStd = CreateStandardAccessible();
    if (pStd == nullptr)
        return E_INVALIDARG;
    HRESULT hr = pStd->accSelect(flagsSelect, varChild);
    // The reference obtained above belongs to this call and has to be given back once the result
    // is in hand.
    pStd->Release();
    return hr;
}

HRESULT CZUDPWnd::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild)
{
    if (pxLeft == nullptr || pyTop == nullptr || pcxWidth == nullptr || pcyHeight == nullptr)
        return E_INVALIDARG;
    CRect rect;
    switch (Classify(varChild)) {
    case AccTarget::Self:
        GetWindowRect(&rect);
        break;
    case AccTarget::Child:
        if (!RefreshChild(varChild.lVal))
            return E_INVALIDARG;
        // Must be in screen coordinates, as GetWindowRect gives for the window, because
        // IAccessible clients expect them. Width and height are derived below: left 100 and right
        // 180 answer 100 and 80.
        rect = m_accessibleInfo.m_rectLocation;
        break;
    default:
        // Leaves before the outputs are written, so S_OK alone does not prove that a rectangle was
        // delivered.
        return S_OK;
    }
    *pxLeft = rect.left;
    *pyTop = rect.top;
    *pcxWidth = rect.Width();
    *pcyHeight = rect.Height();
    return S_OK;
}

HRESULT CZUDPWnd::accNavigate(long, VARIANT, VARIANT* pvarEndUpAt)
{
    if (pvarEndUpAt != nullptr)
        ::VariantInit(pvarEndUpAt);
    return S_FALSE;
}

HRESULT CZUDPWnd::accHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    if (pvarChild == nullptr)
        return E_INVALIDARG;
    // Emptied before the lookup, so that nothing of an earlier child remains and m_nHit, set
    // afterwards, survives until the next refresh.
    m_accessibleInfo.Clear();
    const long nChild = AccessibleChildFromPoint(CPoint(int(xLeft), int(yTop)));
    m_accessibleInfo.m_nHit = nChild > 0;
    // Id 3 is answered as child 3; 0 or a negative id becomes CHILDID_SELF. The point is not
    // compared with the window's rectangle here.
    SetLong(pvarChild, nChild > 0 ? nChild : CHILDID_SELF);
    return S_OK;
}

HRESULT CZUDPWnd::accDoDefaultAction(VARIANT) { return S_FALSE; }

// Names come from the window text or the record, so a client's attempt to set one changes nothing.
HRESULT CZUDPWnd::put_accName(VARIANT, BSTR) { return S_FALSE; }

HRESULT CZUDPWnd::put_accValue(VARIANT, BSTR) { return S_FALSE; }
