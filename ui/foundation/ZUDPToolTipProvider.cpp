/*
 * Turns a kind bit into a working tooltip control for an owner window, then feeds it text and
 * input until it is destroyed. KindNumber maps the bit to an index into the parameter and class
 * tables, which SetKindParams fills beforehand. The static calls go through g_tooltipManager and
 * fall back to plain controls while it is null. Creation records the owner in m_owners and as a
 * property on the tip; BroadcastUpdate walks that list, and destruction or the owner's detachment
 * shortens it.
 */
#include <vector>
#include "ui/foundation/ZUDPToolTipProvider.h"

#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPToolTipCtrl.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <cstdlib>
#include <cstring>

CZUDPToolTipProvider* g_tooltipManager = nullptr;

namespace {

// The kind number of a single-bit kind, -1 for anything else.
int KindNumber(UINT nKind)
{
    // TIPKIND_MINIFRAME (8) equals 1 << 3 and gives 3; zero and combined bits such as 6 equal no
    // single shift and give -1.
    for (int k = 0; k < kToolTipKindCount; ++k)
        if (nKind == (1u << k))
            return k;
    return -1;
}

} // namespace

CZUDPToolTipProvider::CZUDPToolTipProvider()
{
    g_tooltipManager = this;
}

CZUDPToolTipProvider::~CZUDPToolTipProvider()
{
    // A provider built later has already taken the pointer over, so an earlier one must not clear
    // it.
    if (g_tooltipManager == this)
        g_tooltipManager = nullptr;
}

void CZUDPToolTipProvider::SetKindParams(int nKindNumber, const ZUDP_TOOLTIP_PARAMS& params, CRuntimeClass* pRTC)
{
    if (nKindNumber < 0 || nKindNumber >= kToolTipKindCount)
        return;
    // Read when a control is created: existing library tips keep the record they copied until
    // their owner makes them again.
    m_params[nKindNumber] = params;
    m_classes[nKindNumber] = pRTC;
}

BOOL CZUDPToolTipProvider::CreateControlForKind(CToolTipCtrl*& pToolTip, int nKindNumber)
{
    if (nKindNumber < 0 || nKindNumber >= kToolTipKindCount)
        return FALSE;
    CRuntimeClass* pRTC = m_classes[nKindNumber];
    if (pRTC != nullptr && pRTC->IsDerivedFrom(RUNTIME_CLASS(CToolTipCtrl))) {
        CObject* pObject = pRTC->CreateObject();
        // When the cast fails the object is deleted at once, because the null pToolTip would leave
        // no way to reach it.
        pToolTip = dynamic_cast<CToolTipCtrl*>(pObject);
        if (pToolTip == nullptr)
            delete pObject;
    } else {
        pToolTip = new CToolTipCtrl;
    }
    if (pToolTip == nullptr)
        return FALSE;
    if (CZUDPToolTipCtrl* pLibraryTip = DYNAMIC_DOWNCAST(CZUDPToolTipCtrl, pToolTip))
        pLibraryTip->SetParams(&m_params[nKindNumber]);
    return TRUE;
}

namespace {
// The window a tooltip of the library was made for, kept on the tooltip.
const char kMadeForProperty[] = "ZUDPToolTipMadeFor";
} // namespace

BOOL CZUDPToolTipProvider::CreateToolTipCtrl(CToolTipCtrl*& pToolTip, CWnd* pWndParent, UINT nKind)
{
    // Checked before the old control is touched, so a bad kind leaves the caller's tooltip as it
    // was.
    const int nKindNumber = KindNumber(nKind);
    if (nKindNumber < 0)
        return FALSE;
    if (pToolTip != nullptr) {
        pToolTip->DestroyWindow();
        delete pToolTip;
        pToolTip = nullptr;
    }
    if (g_tooltipManager == nullptr)
        pToolTip = new CToolTipCtrl;
    else if (!g_tooltipManager->CreateControlForKind(pToolTip, nKindNumber))
        return FALSE;
    // Creates the window for the object made above; on failure the object goes too, and the caller
    // is left with null.
    if (!pToolTip->Create(pWndParent, TTS_ALWAYSTIP | TTS_NOPREFIX)) {
        delete pToolTip;
        pToolTip = nullptr;
        return FALSE;
    }
    pToolTip->Activate(TRUE);
    if (g_uiEnvironment.m_maxTooltipWidth != -1)
        pToolTip->SetMaxTipWidth(g_uiEnvironment.m_maxTooltipWidth);
    HWND hParent = pWndParent != nullptr ? pWndParent->GetSafeHwnd() : nullptr;
    // The system makes a popup tooltip's owner the top-level window; the
    // window it was made for is kept on it, for its end.
    if (hParent != nullptr)
        ::SetPropA(pToolTip->GetSafeHwnd(), kMadeForProperty, hParent);
    // The search keeps an owner with several tooltips listed once, so a broadcast sends it one
    // message.
    if (hParent != nullptr && g_tooltipManager != nullptr && g_tooltipManager->m_owners.Find(hParent) == nullptr) {
        AfxRegisterWindowDetachHandler(&CZUDPToolTipProvider::ForgetOwner);
        g_tooltipManager->m_owners.AddTail(hParent);
    }
    return TRUE;
}

void CZUDPToolTipProvider::ForgetOwner(HWND hWnd)
{
    if (g_tooltipManager == nullptr)
        return;
    if (POSITION pos = g_tooltipManager->m_owners.Find(hWnd))
        g_tooltipManager->m_owners.RemoveAt(pos);
}

void CZUDPToolTipProvider::DestroyToolTipCtrl(CToolTipCtrl*& pToolTip)
{
    if (pToolTip == nullptr)
        return;
    if (pToolTip->GetSafeHwnd() != nullptr) {
        // The property has to be read while the window still exists; after DestroyWindow the owner
        // could not be found from the tip.
        const HWND hMadeFor = static_cast<HWND>(::RemovePropA(pToolTip->GetSafeHwnd(), kMadeForProperty));
        if (hMadeFor != nullptr)
            ForgetOwner(hMadeFor);
        pToolTip->DestroyWindow();
    }
    delete pToolTip;
    pToolTip = nullptr;
}

void CZUDPToolTipProvider::BroadcastUpdate()
{
    // Walked as a copy: each owner makes its tooltip again, which takes it
    // off the list and puts it back.
    std::vector<HWND> owners;
    for (POSITION pos = m_owners.GetHeadPosition(); pos != nullptr;)
        owners.push_back(m_owners.GetNext(pos));
    for (HWND hOwner : owners) {
        // Tested just before each send, since an earlier owner's handler may have destroyed this
        // window. 0xFFFF covers all thirteen kind bits.
        if (::IsWindow(hOwner))
            ::SendMessageA(hOwner, ZUDM_UPDATETOOLTIPS, 0xFFFF, 0);
    }
}

void CZUDPToolTipProvider::SetToolInfoText(TOOLINFOA* pTI, CToolTipCtrl* pToolTip, UINT nKind, const CString& strText,
                                           LPCTSTR lpszDescription)
{
    const int nKindNumber = KindNumber(nKind);
    if (nKindNumber < 0 || pTI == nullptr)
        return;
    const CString strDescription = lpszDescription != nullptr ? lpszDescription : "";
    CString strToolText = strText;
    // Balloon example: text "Open" with description "Opens a file" gives the title "Open" and the
    // tool text "Opens a file". Without a description the title is cleared, or the previous tool's
    // would stay.
    if (g_tooltipManager != nullptr && g_tooltipManager->m_params[nKindNumber].values[TTPARAM_BALLOON] &&
        pToolTip != nullptr && pToolTip->GetSafeHwnd() != nullptr) {
        if (!strDescription.IsEmpty()) {
            pToolTip->SetTitle(1, strText);
            strToolText = strDescription;
        } else {
            pToolTip->SetTitle(0, "");
        }
    }
    const size_t nBytes = (size_t)strToolText.GetLength() + 1;
    pTI->lpszText = static_cast<LPSTR>(std::malloc(nBytes));
    if (pTI->lpszText != nullptr)
        std::memcpy(pTI->lpszText, (LPCTSTR)strToolText, nBytes);
    // Passed on even when empty, so that the previous tool's description does not remain.
    if (CZUDPToolTipCtrl* pLibraryTip = DYNAMIC_DOWNCAST(CZUDPToolTipCtrl, pToolTip))
        pLibraryTip->SetDescription(strDescription);
}

void CZUDPToolTipProvider::RelayToolTipMessage(CToolTipCtrl* pToolTip, MSG* pMsg, BOOL bNonClient)
{
    if (pToolTip == nullptr || pToolTip->GetSafeHwnd() == nullptr)
        return;
    switch (pMsg->message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
        if (bNonClient)
            pToolTip->RelayEvent(pMsg);
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        pToolTip->RelayEvent(pMsg);
        break;
    default:
        break;
    }
}
