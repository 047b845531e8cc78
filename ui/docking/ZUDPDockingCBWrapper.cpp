/*
 * Wraps an arbitrary window so that it behaves as a docking pane. SetWrappedWindow adopts the
 * window and copies docking settings from it, after which WindowProc keeps it filling the client
 * area and hands it the focus. The caption travels separately from the pane's state: the load and
 * save methods handle it under their own registry key, then call the base class. Pointer, handle
 * and ownership flag are set together and cleared together in PostNcDestroy, which ends the
 * wrapper's life.
 */
#include "ui/docking/ZUDPDockingCBWrapper.h"

#include "framework/win/WindowHelpers.h"
#include "ui/foundation/ZUDPRegistry.h"

// The wrapper has no Serialize of its own, so an archive holds just the base pane's data; the
// caption goes through the registry.
IMPLEMENT_SERIAL(CZUDPDockingCBWrapper, CZUDPDockingControlBar, VERSIONABLE_SCHEMA | 2)

CRect CZUDPDockingCBWrapper::m_rectWrapperCreate(30, 30, 180, 180);
DWORD CZUDPDockingCBWrapper::m_dwDefaultDockableSides = CBRS_ALIGN_ANY;

namespace {

const char kWrapperStateSection[] = "ZUDPDockingCBWrappers";
const char kWrapperStateKey[] = "ZUDPDockingCBWrapper";
const char kWrapperNameValue[] = "BarName";

} // namespace

// With id 11 and index 23 the key ends in "-11-17"; with index -1 it ends in "-11". An empty
// section path gives an empty key, which callers must test for.
CString CZUDPDockingCBWrapper::FormatWrapperKey(LPCTSTR lpszProfileName, int nControlId, UINT uiIndex)
{
    const CString strPath = BuildRegistrySectionPath(kWrapperStateSection, lpszProfileName);
    if (strPath.IsEmpty())
        return CString();
    CString strKey;
    if (uiIndex == (UINT)-1)
        strKey.Format("%s%s-%d", (LPCTSTR)strPath, kWrapperStateKey, nControlId);
    else
        strKey.Format("%s%s-%d-%x", (LPCTSTR)strPath, kWrapperStateKey, nControlId, uiIndex);
    return strKey;
}

CString CZUDPDockingCBWrapper::WrapperKey(LPCTSTR lpszProfileName, int nIndex, UINT uiID) const
{
    // An explicit index replaces the control id. Without either an index or a window the id is 0,
    // so such wrappers share one key.
    const int nControlId = nIndex != -1 ? nIndex : (m_hWnd != nullptr ? GetDlgCtrlID() : 0);
    return FormatWrapperKey(lpszProfileName, nControlId, uiID);
}

BOOL CZUDPDockingCBWrapper::LoadBarState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    const CString strKey = WrapperKey(lpszProfileName, nIndex, uiID);
    if (strKey.IsEmpty())
        return FALSE;
    {
        CZUDPRegistryHolder holder;
        CZUDPRegistry& reg = holder.Create(FALSE, TRUE);
        if (!reg.Open(strKey))
            return FALSE;
        CString strName;
        // SetWindowText reaches the base pane's OnSetText, which also updates a tab label or
        // floating frame.
        if (reg.Read(kWrapperNameValue, strName) && !strName.IsEmpty() && m_hWnd != nullptr)
            SetWindowText(strName);
    }
    return CZUDPDockingControlBar::LoadBarState(lpszProfileName, nIndex, uiID);
}

void CZUDPDockingCBWrapper::TakeLoadedValues(LoadedValues& values) const
{
    CZUDPDockingControlBar::TakeLoadedValues(values);
    CString strCaption;
    if (m_hWnd != nullptr)
        GetWindowText(strCaption);
    // Must be stored as a CString: PutBackLoadedValues casts to exactly that type and leaves the
    // caption alone on a mismatch.
    values.ownState = strCaption;
}

void CZUDPDockingCBWrapper::PutBackLoadedValues(const LoadedValues& values)
{
    CZUDPDockingControlBar::PutBackLoadedValues(values);
    const auto* pCaption = std::any_cast<CString>(&values.ownState);
    if (pCaption == nullptr || m_hWnd == nullptr)
        return;
    CString strNow;
    GetWindowText(strNow);
    // Setting even an equal caption would make OnSetText refresh frames and perhaps the layout,
    // hence the comparison.
    if (strNow != *pCaption)
        SetWindowText(*pCaption);
}

BOOL CZUDPDockingCBWrapper::SaveBarState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    const CString strKey = WrapperKey(lpszProfileName, nIndex, uiID);
    if (!strKey.IsEmpty()) {
        CZUDPRegistryHolder holder;
        CZUDPRegistry& reg = holder.Create(FALSE, FALSE);
        if (reg.CreateKey(strKey)) {
            CString strName;
            if (m_hWnd != nullptr)
                GetWindowText(strName);
            // Without a window this writes an empty name, which LoadBarState ignores.
            reg.Write(kWrapperNameValue, (LPCTSTR)strName);
        }
    }
    return CZUDPDockingControlBar::SaveBarState(lpszProfileName, nIndex, uiID);
}

CWnd* CZUDPDockingCBWrapper::GetWrappedWindow() const
{
    return IsLiveWindowOf(m_hWrappedWnd, m_pWrappedWnd) ? m_pWrappedWnd : nullptr;
}

BOOL CZUDPDockingCBWrapper::SetWrappedWindow(CWnd* pWnd)
{
    m_pWrappedWnd = pWnd;
    m_hWrappedWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    // Ownership starts afresh with each window, so TakeOwnershipOfWrappedWindow has to be called
    // after this method.
    m_bOwnsWrappedWnd = FALSE;
    if (pWnd == nullptr)
        return TRUE;
    if (m_hWnd != nullptr && pWnd->m_hWnd != nullptr)
        pWnd->SetParent(this);
    if (auto* pBar = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, pWnd)) {
        SetDockableSides(pBar->GetDockableSides());
        m_bSavedVisibility = pBar->GetSavedVisibility();
        m_bRestoredFromRegistry = pBar->IsRestoredFromRegistry();
        if (auto* pControlBar = DYNAMIC_DOWNCAST(CZUDPControlBar, pWnd))
            GetRecentDockInfo().m_recentDockedInfo.m_rectDockedRect =
                pControlBar->GetRecentDockInfo().m_recentDockedInfo.m_rectDockedRect;
    } else {
        SetDockableSides(m_dwDefaultDockableSides);
    }
    // Done after SetParent, because the position is relative to the new parent. Later resizes
    // arrive through WM_SIZE.
    if (m_hWnd != nullptr && pWnd->m_hWnd != nullptr) {
        CRect rect;
        GetClientRect(&rect);
        pWnd->SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

LRESULT CZUDPDockingCBWrapper::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = CZUDPDockingControlBar::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE) {
        // The client size is packed in lParam: 0x00C80140 means 320 wide by 200 high.
        if (CWnd* pWrapped = GetWrappedWindow())
            pWrapped->SetWindowPos(nullptr, 0, 0, LOWORD(lParam), HIWORD(lParam), SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (message == WM_SETFOCUS && ::GetFocus() == m_hWnd) {
        // The wrapper shows nothing of its own that takes keys: they go on
        // to the window it wraps (a page activated, the pane clicked), as
        // they would to that window standing alone.
        CWnd* pWrapped = GetWrappedWindow();
        // A hidden or disabled window is passed over, and the focus stays on the wrapper.
        if (pWrapped != nullptr && pWrapped->IsWindowVisible() && pWrapped->IsWindowEnabled())
            pWrapped->SetFocus();
    }
    return lResult;
}

void CZUDPDockingCBWrapper::PostNcDestroy()
{
    // The child window went with the wrapper's; an object handed over to
    // the wrapper goes now (only while its handle was still its own).
    CWnd* pOwned = m_bOwnsWrappedWnd ? m_pWrappedWnd : nullptr;
    if (pOwned != nullptr && pOwned->m_hWnd != nullptr && !IsMappedWindow(pOwned))
        pOwned = nullptr;
    // Cleared before the delete, so nothing running during destruction can reach the object
    // through the wrapper.
    m_bOwnsWrappedWnd = FALSE;
    m_pWrappedWnd = nullptr;
    m_hWrappedWnd = nullptr;
    delete pOwned;
    CZUDPDockingControlBar::PostNcDestroy();
    // Must stay last, as no member may be touched afterwards.
    if (m_bDeleteWithWindow)
        delete this;
}
