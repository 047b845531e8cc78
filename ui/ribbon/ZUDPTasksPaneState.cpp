// The task pane's saved state: its Serialize stream (after the docking
// pane's own: the nine metrics, the active page, the page names, the
// caption) kept in the registry value "Settings" of the pane's key.
#include "ui/ribbon/ZUDPTasksPane.h"

#include "framework/Archive.h"
#include "ui/foundation/ZUDPRegistry.h"
#include "ui/foundation/ZUDPTextConstants.h"
#include "ui/foundation/ZUDPWorkspace.h"

#include <vector>

namespace {

const char kTasksPaneStateKey[] = "ZUDPTasksPane";
const char kTasksPaneSettingsValue[] = "Settings";

// Versions of the library that wrote the state: metrics, page and names
// came after the first, the caption after the second; one release wrote
// neither.
const int kTasksPanePagesVersion = 0x6020F;
const int kTasksPaneCaptionVersion = 0x604FF;
const int kTasksPaneVersionWithout = 0x70000;

// The largest metric (pixels) a loaded state may set.
const int kTasksPaneLargestMetric = 4096;

} // namespace

void CZUDPTasksPane::Serialize(CArchive& ar)
{
    CZUDPDockingControlBar::Serialize(ar);

    if (ar.IsStoring()) {
        ar << m_nVertMargin << m_nHorzMargin << m_nGroupVertOffset << m_nGroupCaptionHeight
           << m_nGroupCaptionHorzOffset << m_nGroupCaptionVertOffset << m_nTasksHorzOffset << m_nTasksIconHorzOffset
           << m_nTasksIconVertOffset;
        ar << GetActivePage();
        CStringArray arrNames;
        for (POSITION pos = m_lstTasksPanes.GetHeadPosition(); pos != nullptr;)
            arrNames.Add(static_cast<CZUDPTasksPanePage*>(m_lstTasksPanes.GetNext(pos))->m_strName);
        arrNames.Serialize(ar);
        ar << m_strCaption;
        return;
    }

    CZUDPWorkspace* pWorkspace = GetWorkspaceInstance();
    if (pWorkspace == nullptr)
        return;
    const int nVersion = pWorkspace->GetStoredStateVersion();
    const BOOL bPages = nVersion > kTasksPanePagesVersion && nVersion != kTasksPaneVersionWithout;
    const BOOL bCaption = nVersion > kTasksPaneCaptionVersion && nVersion != kTasksPaneVersionWithout;

    // Everything is read before anything is applied: a value cut short or
    // with a count past its end changes nothing of the pane's own.
    int metrics[9] = {};
    int nActivePage = 0;
    CStringArray arrNames;
    CString strCaption;
    if (bPages) {
        for (int& n : metrics) {
            ar >> n;
            // A metric is -1 (the visual manager's) or a size in pixels;
            // anything else is not a state this pane wrote.
            if (n < -1 || n > kTasksPaneLargestMetric)
                AfxThrowArchiveException(CArchiveException::badIndex);
        }
        ar >> nActivePage;
        arrNames.Serialize(ar);
    }
    if (bCaption)
        ar >> strCaption;

    if (bPages) {
        int* fields[9] = {&m_nVertMargin,        &m_nHorzMargin,          &m_nGroupVertOffset,
                          &m_nGroupCaptionHeight, &m_nGroupCaptionHorzOffset, &m_nGroupCaptionVertOffset,
                          &m_nTasksHorzOffset,   &m_nTasksIconHorzOffset, &m_nTasksIconVertOffset};
        for (int i = 0; i < 9; ++i)
            *fields[i] = metrics[i];
        if (nActivePage < 0 || nActivePage >= GetPageCount())
            nActivePage = 0;
        if (int(arrNames.GetSize()) == GetPageCount()) {
            int i = 0;
            for (POSITION pos = m_lstTasksPanes.GetHeadPosition(); pos != nullptr; ++i)
                static_cast<CZUDPTasksPanePage*>(m_lstTasksPanes.GetNext(pos))->m_strName = arrNames[i];
            RebuildPagesMenu();
        }
        SetActivePage(nActivePage);
        m_nVertScrollOffset = 0;
        // The groups and tasks take the metrics and the scroll position
        // read at once: a page that did not change lays nothing out.
        RecalcLayout(TRUE);
    }
    if (bCaption) {
        m_strCaption = strCaption;
        UpdateCaption();
    }
}

CString CZUDPTasksPane::StateKey(LPCTSTR lpszProfileName, int nIndex, UINT uiID, BOOL bJoinedForm) const
{
    const UINT uiControlId = m_hWnd != nullptr ? (UINT)GetDlgCtrlID() : 0;
    return FormatStateKey(kTasksPanesSection, kTasksPaneStateKey, lpszProfileName, nIndex, uiID, uiControlId,
                          bJoinedForm);
}

BOOL CZUDPTasksPane::SaveBarState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    BOOL bWritten = FALSE;
    const CString strKey = StateKey(lpszProfileName, nIndex, uiID, FALSE);
    if (!strKey.IsEmpty()) {
        CZUDPRegistryHolder holder;
        CZUDPRegistry& reg = holder.Create(FALSE, FALSE);
        bWritten = reg.CreateKey(strKey) && reg.Write(kTasksPaneSettingsValue, *this);
    }
    const BOOL bBase = CZUDPDockingControlBar::SaveBarState(lpszProfileName, nIndex, uiID);
    return bWritten && bBase;
}

namespace {
struct TasksPaneOwnState {
    DWORD dwSide = 0;
    int metrics[9] = {};
    int nActivePage = 0;
    std::vector<CString> pageNames;
    CString strCaption;
};
} // namespace

void CZUDPTasksPane::TakeLoadedValues(LoadedValues& values) const
{
    CZUDPDockingControlBar::TakeLoadedValues(values);
    TasksPaneOwnState own;
    own.dwSide = GetBarStyle() & CBRS_ALIGN_ANY;
    const int* fields[9] = {&m_nVertMargin,        &m_nHorzMargin,          &m_nGroupVertOffset,
                            &m_nGroupCaptionHeight, &m_nGroupCaptionHorzOffset, &m_nGroupCaptionVertOffset,
                            &m_nTasksHorzOffset,   &m_nTasksIconHorzOffset, &m_nTasksIconVertOffset};
    for (int i = 0; i < 9; ++i)
        own.metrics[i] = *fields[i];
    own.nActivePage = GetActivePage();
    for (POSITION pos = m_lstTasksPanes.GetHeadPosition(); pos != nullptr;)
        own.pageNames.push_back(static_cast<CZUDPTasksPanePage*>(m_lstTasksPanes.GetNext(pos))->m_strName);
    own.strCaption = m_strCaption;
    values.ownState = own;
}

void CZUDPTasksPane::PutBackLoadedValues(const LoadedValues& values)
{
    const auto* pOwn = std::any_cast<TasksPaneOwnState>(&values.ownState);
    if (pOwn != nullptr && pOwn->dwSide != 0 && pOwn->dwSide != (GetBarStyle() & CBRS_ALIGN_ANY))
        SetDockedSide(pOwn->dwSide);
    // The side first: setting it may touch the recent places put back here.
    CZUDPDockingControlBar::PutBackLoadedValues(values);
    if (pOwn == nullptr)
        return;
    int* fields[9] = {&m_nVertMargin,        &m_nHorzMargin,          &m_nGroupVertOffset,
                      &m_nGroupCaptionHeight, &m_nGroupCaptionHorzOffset, &m_nGroupCaptionVertOffset,
                      &m_nTasksHorzOffset,   &m_nTasksIconHorzOffset, &m_nTasksIconVertOffset};
    for (int i = 0; i < 9; ++i)
        *fields[i] = pOwn->metrics[i];
    if (pOwn->pageNames.size() == size_t(GetPageCount())) {
        size_t i = 0;
        for (POSITION pos = m_lstTasksPanes.GetHeadPosition(); pos != nullptr; ++i)
            static_cast<CZUDPTasksPanePage*>(m_lstTasksPanes.GetNext(pos))->m_strName = pOwn->pageNames[i];
        RebuildPagesMenu();
    }
    if (pOwn->nActivePage >= 0 && pOwn->nActivePage < GetPageCount() && pOwn->nActivePage != GetActivePage())
        SetActivePage(pOwn->nActivePage);
    if (m_strCaption != pOwn->strCaption) {
        m_strCaption = pOwn->strCaption;
        UpdateCaption();
    }
    RecalcLayout(TRUE);
}

BOOL CZUDPTasksPane::LoadBarState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    const CString strKey = StateKey(lpszProfileName, nIndex, uiID, FALSE);
    if (!strKey.IsEmpty()) {
        CZUDPRegistryHolder holder;
        CZUDPRegistry& reg = holder.Create(FALSE, TRUE);
        // A state saved before index and id were kept apart is still read
        // while no state of the new form exists.
        if (reg.Open(strKey) || (uiID != (UINT)-1 && reg.Open(StateKey(lpszProfileName, nIndex, uiID, TRUE)))) {
            // The docking pane's part of the stream comes first; a damaged
            // value puts it back as it was.
            const DWORD dwSide = GetBarStyle() & CBRS_ALIGN_ANY;
            const BOOL bSavedVisibility = GetSavedVisibility();
            const CRect rectRecentFloating = m_recentDockInfo.m_rectRecentFloatingRect;
            const CRect rectDocked = m_recentDockInfo.m_recentDockedInfo.m_rectDockedRect;
            const CRect rectRecentDocked = m_rectRecentDocked;
            const BOOL bRecentFloating = m_bRecentFloating;
            if (!reg.Read(kTasksPaneSettingsValue, *this)) {
                if (dwSide != (GetBarStyle() & CBRS_ALIGN_ANY))
                    SetDockedSide(dwSide);
                SetSavedVisibility(bSavedVisibility);
                m_recentDockInfo.m_rectRecentFloatingRect = rectRecentFloating;
                m_recentDockInfo.m_recentDockedInfo.m_rectDockedRect = rectDocked;
                m_rectRecentDocked = rectRecentDocked;
                m_bRecentFloating = bRecentFloating;
            }
        }
    }
    return CZUDPDockingControlBar::LoadBarState(lpszProfileName, nIndex, uiID);
}
