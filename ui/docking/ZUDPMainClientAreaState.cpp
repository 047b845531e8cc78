// The saved arrangement of the MDI client area: its mode, its tab options
// and which documents are open in which tab or group.
//
// The state is one archive in the registry value "MDITabsState".  It is
// outside input: loading reads the whole archive into a description first
// (counts checked against the bytes left, objects of serializable classes
// only, modes and sizes brought into their ranges) and only a complete
// description closes the open children and reopens the stored documents.
// The stored window rectangles are fitted into the client area as they are
// applied.
#include "ui/docking/ZUDPMainClientAreaWnd.h"

#include "framework/Archive.h"
#include "framework/File.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPControlBar.h"
#include "ui/docking/LayoutLoadBounds.h"
#include "ui/docking/SavedLayoutRect.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/foundation/ZUDPRegistry.h"
#include "ui/foundation/ZUDPWorkspace.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const char kMDIStateSection[] = "MDIClientArea";
const char kMDIStateKeyFormat[] = "%sMDIClientArea-%d";
const char kMDIStateValue[] = "MDITabsState";
// Archive buffer and memory-file growth of the stored value.
constexpr int kMDIStateArchiveBuffer = 4096;
constexpr UINT kMDIStateFileGrowth = 1024;
// State stored by library versions before this one has no pane ids.
constexpr int kPaneIdVersion = 0x90200;
// The fewest bytes a stored record can take, for checking counts: a tab
// (empty path, no object, empty label, mode, colour), a colour, a tab
// window (three ints, its tabs, six ints, a rectangle) and a classic child
// (empty path, no object, flags, length, two points, a rectangle, show
// command, active flag).
constexpr ULONGLONG kMinTabBytes = 1 + 4 + 1 + 4 + 4;
constexpr ULONGLONG kMinTabWindowBytes = 12 + 6 * 4 + 16;
constexpr ULONGLONG kMinChildBytes = 1 + 4 + 4 + 4 + 8 + 8 + 16 + 4 + 4;
// A margin or drop zone wider than this is not one a user made, nor a
// tab border wider than this one.
constexpr int kMaxStoredMargin = 4096;
constexpr int kMaxStoredBorder = 64;

// Whether the stored records carry pane ids: state of this library, or
// of a version that wrote them.
BOOL StoredStateHasPaneIds()
{
    CZUDPWorkspace* pWorkspace = GetWorkspaceInstance();
    if (pWorkspace == nullptr)
        return TRUE;
    const int nVersion = pWorkspace->GetStoredStateVersion();
    return nVersion == -1 || nVersion >= kPaneIdVersion;
}

int ReadInt(CArchive& ar)
{
    int n = 0;
    ar >> n;
    return n;
}

int ClampInt(int n, int nLow, int nHigh) { return std::min(std::max(n, nLow), nHigh); }

void WriteRect(CArchive& ar, const RECT& rect)
{
    ar << int(rect.left) << int(rect.top) << int(rect.right) << int(rect.bottom);
}

CRect ReadRect(CArchive& ar)
{
    int n[4];
    for (int& v : n)
        ar >> v;   // a short read throws end-of-file
    return CRect(n[0], n[1], n[2], n[3]);
}

// A stored object of the application's; only a serializable class can be
// created, and the caller takes it over.
CObject* ReadStoredObject(CArchive& ar)
{
    const int bHasObject = ReadInt(ar);
    if (bHasObject == 0)
        return nullptr;
    if (bHasObject != 1)
        AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    return ar.ReadOwnedObject(RUNTIME_CLASS(CObject));
}

void WriteStoredObject(CArchive& ar, CObject* pObject)
{
    std::unique_ptr<CObject> owner(pObject);
    ar << int(pObject != nullptr ? 1 : 0);
    if (pObject != nullptr)
        ar.WriteObject(pObject);
}

BOOL SameColors(const CArray<COLORREF, COLORREF>& a, const CArray<COLORREF, COLORREF>& b)
{
    if (a.GetSize() != b.GetSize())
        return FALSE;
    for (int i = 0; i < a.GetSize(); ++i)
        if (a[i] != b[i])
            return FALSE;
    return TRUE;
}

int PaneIdOf(CWnd* pWnd)
{
    CZUDPMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, pWnd);
    CWnd* pPane = pChild != nullptr ? pChild->GetTabbedPane() : nullptr;
    return pPane != nullptr && pPane->GetSafeHwnd() != nullptr ? pPane->GetDlgCtrlID() : -1;
}

} // namespace

// ---------------------------------------------------------------------------
// The description a stored state is read into

struct CZUDPMainClientAreaWnd::SavedTab {
    CString strPath;
    std::unique_ptr<CObject> pObject;
    CString strLabel;
    int nResizeBarMode = 0;
    COLORREF clrBack = COLORREF(-1);
    int nPaneId = -1;
};

struct CZUDPMainClientAreaWnd::SavedTabWindow {
    int nActiveTab = 0;
    BOOL bActiveGroup = FALSE;
    std::vector<std::unique_ptr<SavedTab>> tabs;
    BOOL bAutoColors = FALSE;
    CArray<COLORREF, COLORREF> colors;
    BOOL bTabList = FALSE;
    BOOL bMovableTabs = TRUE;
    int nTabBorderSize = 0;
    CRect rectWindow;   // screen
};

struct CZUDPMainClientAreaWnd::SavedChild {
    CString strPath;
    std::unique_ptr<CObject> pObject;
    WINDOWPLACEMENT placement = {};
    BOOL bActive = FALSE;
    int nPaneId = -1;
};

struct CZUDPMainClientAreaWnd::SavedState {
    CZUDPMDITabOptions options;
    BOOL bMDITabs = FALSE;
    BOOL bTabGroups = FALSE;
    BOOL bTabsShown = FALSE;
    int nOrientation = GroupsSingle;
    int nResizeMargin = 40;
    int nNewGroupZone = 40;
    SavedTabWindow mdiTabs;
    std::vector<std::unique_ptr<SavedTabWindow>> groups;
    CArray<SavedChild*, SavedChild*> children;   // owned

    ~SavedState()
    {
        for (int i = 0; i < children.GetSize(); ++i)
            delete children[i];
    }
};

// ---------------------------------------------------------------------------
// Registry

CString CZUDPMainClientAreaWnd::GetStateKey(LPCTSTR lpszProfileName, UINT uiID)
{
    CString key;
    key.Format(kMDIStateKeyFormat, (LPCTSTR)BuildRegistrySectionPath(kMDIStateSection, lpszProfileName), int(uiID));
    return key;
}

BOOL CZUDPMainClientAreaWnd::SaveState(LPCTSTR lpszProfileName, UINT uiID)
{
    BYTE* pData = nullptr;
    UINT nBytes = 0;
    try {
        CMemFile file(kMDIStateFileGrowth);
        {
            CArchive ar(&file, CArchive::store, kMDIStateArchiveBuffer);
            Serialize(ar);
            ar.Close();
        }
        nBytes = UINT(file.GetLength());
        pData = file.Detach();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    std::unique_ptr<BYTE, void (*)(void*)> owner(pData, std::free);
    CZUDPRegistryHolder holder;
    CZUDPRegistry& reg = holder.Create(FALSE, FALSE);
    return reg.CreateKey(GetStateKey(lpszProfileName, uiID)) && reg.Write(kMDIStateValue, pData, nBytes);
}

BOOL CZUDPMainClientAreaWnd::LoadState(LPCTSTR lpszProfileName, UINT uiID)
{
    // The children's places that need the screens check against one asking
    // of them.
    const CLayoutLoadBounds bounds;
    LPBYTE pData = nullptr;
    UINT nBytes = 0;
    {
        CZUDPRegistryHolder holder;
        CZUDPRegistry& reg = holder.Create(FALSE, TRUE);
        if (!reg.Open(GetStateKey(lpszProfileName, uiID)) || !reg.ReadBinary(kMDIStateValue, &pData, &nBytes))
            return FALSE;
    }
    std::unique_ptr<BYTE[]> owner(pData);
    if (pData == nullptr || nBytes == 0)
        return FALSE;
    try {
        CMemFile file(pData, nBytes);
        CArchive ar(&file, CArchive::load, kMDIStateArchiveBuffer);
        Serialize(ar);
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Storing

void CZUDPMainClientAreaWnd::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        SavedState state;
        ReadState(ar, state);   // throws on a damaged archive: nothing changed
        ApplyState(state);
        return;
    }
    const CZUDPMDITabOptions& o = m_options;
    ar << int(o.m_nTabLocation) << int(o.m_nStyleCode) << int(o.m_bCloseButton) << int(o.m_bDocumentIcons)
       << int(o.m_bAutoColors) << int(o.m_bTabList) << int(o.m_bMovableTabs) << int(o.m_nTabBorderSize);
    ar << int(m_bMDITabs) << int(m_bTabGroups) << int(m_bTabsShown) << int(m_nOrientation) << int(m_nResizeMargin)
       << int(m_nNewGroupZone);
    if (m_bMDITabs) {
        SerializeTabGroup(ar, &m_wndTab, FALSE);
    } else if (m_bTabGroups) {
        ar << int(m_lstTabGroups.GetCount());
        for (POSITION pos = m_lstTabGroups.GetHeadPosition(); pos != nullptr;)
            SerializeTabGroup(ar, static_cast<CZUDPTabWnd*>(m_lstTabGroups.GetNext(pos)), TRUE);
    } else {
        SerializeMDIChildren(ar);
    }
}

void CZUDPMainClientAreaWnd::SerializeTabGroup(CArchive& ar, CZUDPTabWnd* pTabWnd, BOOL bSetOwner)
{
    (void)bSetOwner;
    ASSERT(ar.IsStoring());
    const int nTabs = pTabWnd->GetTabCount();
    ar << nTabs << pTabWnd->GetActiveTabIndex() << int(pTabWnd->IsActiveInGroup());
    for (int i = 0; i < nTabs; ++i) {
        CWnd* pWnd = pTabWnd->GetTabWindow(i);
        CZUDPMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, pWnd);
        CString strPath;
        CObject* pObject = nullptr;
        if (pChild != nullptr) {
            strPath = pChild->GetDocumentPathName();
            pObject = pChild->GetDocumentStateObject();
        }
        ar << strPath;
        WriteStoredObject(ar, pObject);
        CString strLabel;
        pTabWnd->GetTabLabelText(i, strLabel);
        ar << strLabel;
        ar << int(pTabWnd->GetResizeBarMode()) << int(pTabWnd->GetTabBackColor(i)) << PaneIdOf(pWnd);
    }
    const CArray<COLORREF, COLORREF>& colors = pTabWnd->GetAutoColors();
    ar << int(pTabWnd->IsAutoColor()) << int(colors.GetSize());
    for (int i = 0; i < colors.GetSize(); ++i)
        ar << int(colors[i]);
    ar << int(pTabWnd->IsTabListMenu()) << int(pTabWnd->m_bEnableTabMove) << pTabWnd->GetTabBorderSize();
    CRect rect;
    pTabWnd->GetWindowRect(&rect);
    WriteRect(ar, rect);
}

void CZUDPMainClientAreaWnd::SerializeMDIChildren(CArchive& ar)
{
    ASSERT(ar.IsStoring());
    // Bottom of the z-order first, so that reopening in order restores it.
    CArray<HWND, HWND> children;
    CollectChildren(children);
    CList<CZUDPMDIChildWnd*, CZUDPMDIChildWnd*> stored;
    for (int i = 0; i < children.GetSize(); ++i) {
        CZUDPMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, CWnd::FromHandlePermanent(children[i]));
        if (pChild != nullptr && !pChild->GetDocumentPathName().IsEmpty())
            stored.AddHead(pChild);
    }
    const HWND hActive = (HWND)::SendMessageA(m_hWnd, WM_MDIGETACTIVE, 0, 0);
    ar << int(stored.GetCount());
    for (POSITION pos = stored.GetHeadPosition(); pos != nullptr;) {
        CZUDPMDIChildWnd* pChild = stored.GetNext(pos);
        ar << pChild->GetDocumentPathName();
        WriteStoredObject(ar, pChild->GetDocumentStateObject());
        WINDOWPLACEMENT wp = {};
        wp.length = sizeof wp;
        pChild->GetWindowPlacement(&wp);
        ar << int(wp.flags) << int(sizeof wp);
        ar << int(wp.ptMaxPosition.x) << int(wp.ptMaxPosition.y);
        ar << int(wp.ptMinPosition.x) << int(wp.ptMinPosition.y);
        WriteRect(ar, wp.rcNormalPosition);
        ar << int(wp.showCmd) << int(pChild->GetSafeHwnd() == hActive) << PaneIdOf(pChild);
    }
}

// ---------------------------------------------------------------------------
// Reading the description

void CZUDPMainClientAreaWnd::ReadState(CArchive& ar, SavedState& state)
{
    const BOOL bPaneIds = StoredStateHasPaneIds();
    CZUDPMDITabOptions& o = state.options;
    o.m_nTabLocation = ReadInt(ar) == TabLocationBottom ? TabLocationBottom : TabLocationTop;
    o.m_nStyleCode = ClampInt(ReadInt(ar), CZUDPTabWnd::TabStyle3D, CZUDPTabWnd::TabStyleRoundedScrolled);
    o.m_bCloseButton = ReadInt(ar) != 0;
    o.m_bDocumentIcons = ReadInt(ar) != 0;
    o.m_bAutoColors = ReadInt(ar) != 0;
    o.m_bTabList = ReadInt(ar) != 0;
    o.m_bMovableTabs = ReadInt(ar) != 0;
    o.m_nTabBorderSize = ClampInt(ReadInt(ar), -1, kMaxStoredBorder);   // -1: the visual manager's
    state.bMDITabs = ReadInt(ar) != 0;
    state.bTabGroups = ReadInt(ar) != 0;
    state.bTabsShown = ReadInt(ar) != 0;
    state.nOrientation = ClampInt(ReadInt(ar), GroupsSingle, GroupsHorizontal);
    state.nResizeMargin = ClampInt(ReadInt(ar), 0, kMaxStoredMargin);
    state.nNewGroupZone = ClampInt(ReadInt(ar), 0, kMaxStoredMargin);
    if (state.bMDITabs) {
        ReadTabWindow(ar, bPaneIds, state.mdiTabs);
    } else if (state.bTabGroups) {
        const int nGroups = ReadInt(ar);
        if (nGroups < 0)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        ar.CheckCount(ULONGLONG(nGroups), kMinTabWindowBytes);
        for (int i = 0; i < nGroups; ++i) {
            state.groups.push_back(std::make_unique<SavedTabWindow>());
            ReadTabWindow(ar, bPaneIds, *state.groups.back());
        }
    } else {
        ReadMDIChildren(ar, bPaneIds, state.children);
    }
}

void CZUDPMainClientAreaWnd::ReadTabWindow(CArchive& ar, BOOL bPaneIds, SavedTabWindow& record)
{
    const int nTabs = ReadInt(ar);
    if (nTabs < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    ar.CheckCount(ULONGLONG(nTabs), kMinTabBytes + (bPaneIds ? 4 : 0));
    record.nActiveTab = ReadInt(ar);
    record.bActiveGroup = ReadInt(ar) != 0;
    for (int i = 0; i < nTabs; ++i) {
        record.tabs.push_back(std::make_unique<SavedTab>());
        SavedTab& tab = *record.tabs.back();
        ar >> tab.strPath;
        tab.pObject.reset(ReadStoredObject(ar));
        ar >> tab.strLabel;
        tab.nResizeBarMode = ClampInt(ReadInt(ar), CZUDPTabWnd::ResizeBarNone, CZUDPTabWnd::ResizeBarBottom);
        tab.clrBack = COLORREF(ReadInt(ar));
        tab.nPaneId = bPaneIds ? ReadInt(ar) : -1;
    }
    record.bAutoColors = ReadInt(ar) != 0;
    const int nColors = ReadInt(ar);
    if (nColors < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    ar.CheckCount(ULONGLONG(nColors), 4);
    record.colors.SetSize(nColors);
    for (int i = 0; i < nColors; ++i)
        record.colors[i] = COLORREF(ReadInt(ar));
    record.bTabList = ReadInt(ar) != 0;
    record.bMovableTabs = ReadInt(ar) != 0;
    record.nTabBorderSize = ClampInt(ReadInt(ar), 0, kMaxStoredBorder);
    record.rectWindow = ReadRect(ar);
    record.rectWindow.NormalizeRect();
}

void CZUDPMainClientAreaWnd::ReadMDIChildren(CArchive& ar, BOOL bPaneIds, CArray<SavedChild*, SavedChild*>& children)
{
    const int nChildren = ReadInt(ar);
    if (nChildren < 1)
        return;
    ar.CheckCount(ULONGLONG(nChildren), kMinChildBytes + (bPaneIds ? 4 : 0));
    for (int i = 0; i < nChildren; ++i) {
        SavedChild* pSaved = new SavedChild;
        children.Add(pSaved);
        ar >> pSaved->strPath;
        pSaved->pObject.reset(ReadStoredObject(ar));
        WINDOWPLACEMENT& wp = pSaved->placement;
        // The stored length is not trusted: the structure is ours.
        wp.flags = UINT(ReadInt(ar)) & (WPF_SETMINPOSITION | WPF_RESTORETOMAXIMIZED);
        (void)ReadInt(ar);
        wp.length = sizeof wp;
        wp.ptMaxPosition.x = ReadInt(ar);
        wp.ptMaxPosition.y = ReadInt(ar);
        wp.ptMinPosition.x = ReadInt(ar);
        wp.ptMinPosition.y = ReadInt(ar);
        wp.rcNormalPosition = ReadRect(ar);
        const int nShow = ReadInt(ar);
        wp.showCmd = nShow >= SW_HIDE && nShow <= SW_MAX ? UINT(nShow) : UINT(SW_SHOWNORMAL);
        pSaved->bActive = ReadInt(ar) != 0;
        pSaved->nPaneId = bPaneIds ? ReadInt(ar) : -1;
    }
}

// ---------------------------------------------------------------------------
// Applying a description

namespace {

// Layout suspension ends however the reopening ends.
class CLayoutSuspension {
public:
    explicit CLayoutSuspension(CZUDPMainClientAreaWnd& area) : m_area(area) { m_area.SuspendLayout(TRUE); }
    ~CLayoutSuspension() { m_area.SuspendLayout(FALSE); }
    CLayoutSuspension(const CLayoutSuspension&) = delete;
    CLayoutSuspension& operator=(const CLayoutSuspension&) = delete;

private:
    CZUDPMainClientAreaWnd& m_area;
};

// The tabs a record gives a tab window are laid out once, however the
// reopening ends.
class CTabBatch {
public:
    explicit CTabBatch(CZUDPTabWnd& tabWnd) : m_tabWnd(tabWnd) { m_tabWnd.BeginTabBatch(); }
    ~CTabBatch() { m_tabWnd.EndTabBatch(); }
    CTabBatch(const CTabBatch&) = delete;
    CTabBatch& operator=(const CTabBatch&) = delete;

private:
    CZUDPTabWnd& m_tabWnd;
};

} // namespace

void CZUDPMainClientAreaWnd::ApplyState(SavedState& state)
{
    if (m_hWnd == nullptr)
        return;
    // Options the state does not hold stay as they are.
    state.options.m_bCustomTooltips = m_options.m_bCustomTooltips;
    state.options.m_bFramed = m_options.m_bFramed;
    state.options.m_bCloseOnActiveTab = m_options.m_bCloseOnActiveTab;

    CloseAllDocuments(nullptr);
    CStringList restored;
    {
        CLayoutSuspension suspension(*this);
        m_nOrientation = state.nOrientation;
        m_nResizeMargin = state.nResizeMargin;
        m_nNewGroupZone = state.nNewGroupZone;
        if (state.bMDITabs) {
            m_options = state.options;
            ApplyTabWindow(&m_wndTab, state.mdiTabs, FALSE, restored);
            EnableMDITabs(TRUE, m_options);
        } else if (state.bTabGroups) {
            // The groups are children of the area only in tab-groups mode.
            if (!m_bTabGroups)
                EnableMDITabGroups(TRUE, state.options);
            m_options = state.options;
            for (const std::unique_ptr<SavedTabWindow>& pRecord : state.groups) {
                CZUDPTabWnd* pGroup = CreateTabGroup(nullptr);
                if (pGroup == nullptr)
                    continue;
                ApplyTabWindow(pGroup, *pRecord, TRUE, restored);
                if (pGroup->GetTabCount() > 0) {
                    m_lstTabGroups.AddTail(pGroup);
                    continue;
                }
                // None of its documents opened: the group goes.
                m_mapGroupImages.erase(pGroup);
                pGroup->DestroyWindow();
                delete pGroup;
            }
            if (!m_lstTabGroups.IsEmpty())
                static_cast<CZUDPTabWnd*>(m_lstTabGroups.GetTail())->SetResizeBarMode(CZUDPTabWnd::ResizeBarNone);
            if (m_lstTabGroups.GetCount() <= 1)
                m_nOrientation = GroupsSingle;
            EnableMDITabGroups(TRUE, m_options);
        } else {
            ApplyMDIChildren(state.children);
        }
    }

    if (m_bTabGroups) {
        UpdateTabGroups(TRUE);
        for (POSITION pos = m_lstTabGroups.GetHeadPosition(); pos != nullptr;) {
            CZUDPTabWnd* pGroup = static_cast<CZUDPTabWnd*>(m_lstTabGroups.GetNext(pos));
            pGroup->RecalcLayout();
            CWnd* pActive = pGroup->IsActiveInGroup() ? pGroup->GetActiveTabWindow() : nullptr;
            if (pActive != nullptr && pActive->GetSafeHwnd() != nullptr)
                PostMessage(WM_MDIACTIVATE, WPARAM(pActive->GetSafeHwnd()));
        }
    } else if (m_bMDITabs) {
        UpdateMDITabs(TRUE);
        if (m_wndTab.GetSafeHwnd() != nullptr)
            m_wndTab.RecalcLayout();
    }
    RecalcFrameLayout();
}

CWnd* CZUDPMainClientAreaWnd::OpenSavedWindow(const CString& strPath, CObject* pObject, int nPaneId, BOOL bFirstOpen)
{
    CZUDPMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame == nullptr)
        return nullptr;
    if (!strPath.IsEmpty()) {
        return bFirstOpen ? pFrame->CreateDocumentWindow(strPath, pObject)
                          : pFrame->OpenChildForDocument(strPath, pObject);
    }
    if (nPaneId == -1)
        return nullptr;
    CZUDPDockingControlBar* pPane =
        DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pFrame->GetDockManager()->LocateBarById(UINT(nPaneId), TRUE));
    if (pPane == nullptr || pPane->IsTabbedDocument())
        return nullptr;
    CZUDPBaseTabbedBar* pTabbedBar = pPane->GetParentTabbedBar();
    const HWND hTabbedBar = pTabbedBar != nullptr ? pTabbedBar->GetSafeHwnd() : nullptr;
    if (pTabbedBar != nullptr)
        pPane->SyncTabbedParentState();
    CWnd* pChild = pFrame->CreateTabbedDocumentChild(pPane);
    if (pChild != nullptr && pTabbedBar != nullptr)
        pTabbedBar->RemovePane(pPane);
    // Its tabbed pane was pinned away with its group at the close: it
    // docks back into the tabbed pane that group makes again.
    pPane->TakeSavedTabHostPlace();
    // Its recent place keeps the rectangle and the share it was saved with
    // (the place it left as it became a document), not those the load gave
    // it before it made it a document again; so the next save writes what
    // this load read.  So do the tabbed pane it leaves and the tabs that
    // tabbed pane kept, which recorded the tabbed pane's place again as it
    // left, at a moment the run that saved them had not (the group may
    // have changed around them since): their shares, and a tab the load
    // closed its rectangle too, which the next save writes as it is (it
    // keeps the place it had as it closed, and in the run that saved it
    // that tab may have closed after this pane left).
    const CRect rectSaved = pPane->GetRecentDockedRect();
    if (pChild != nullptr && pPane->IsRestoredFromRegistry() && !rectSaved.IsRectEmpty())
        pPane->GetRecentDockInfo().m_recentDockedInfo.m_rectDockedRect = rectSaved;
    if (pChild != nullptr) {
        pPane->KeepSavedDockedShare();
        // (The tabbed pane went with its last tab.)
        auto* pKept = ::IsWindow(hTabbedBar)
                          ? DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, CWnd::FromHandlePermanent(hTabbedBar))
                          : nullptr;
        if (pKept != nullptr)
            pKept->KeepSavedDockedShare();
        for (int i = 0; pKept != nullptr && i < pKept->GetTabCount(); ++i)
            if (auto* pTab = DYNAMIC_DOWNCAST(CZUDPControlBar, pKept->GetTabPane(i, TRUE))) {
                pTab->KeepSavedDockedShare();
                const CRect rectTab = pTab->GetRecentDockedRect();
                if (pTab->IsRestoredFromRegistry() && pTab->IsClosedTab() && !rectTab.IsRectEmpty())
                    pTab->GetRecentDockInfo().m_recentDockedInfo.m_rectDockedRect = rectTab;
            }
    }
    return pChild;
}

void CZUDPMainClientAreaWnd::ApplyTabWindow(CZUDPTabWnd* pTabWnd, SavedTabWindow& record, BOOL bSetOwner,
                                            CStringList& restored)
{
    if (record.bActiveGroup) {
        for (POSITION pos = m_lstTabGroups.GetHeadPosition(); pos != nullptr;) {
            CZUDPTabWnd* pOther = static_cast<CZUDPTabWnd*>(m_lstTabGroups.GetNext(pos));
            if (pOther != pTabWnd && pOther->IsActiveInGroup()) {
                pOther->SetActiveInGroup(FALSE);
                pOther->InvalidateTab(pOther->GetActiveTabIndex());
            }
        }
    }
    pTabWnd->SetActiveInGroup(record.bActiveGroup);
    // The tab window's own options first: changing its automatic colours
    // clears every tab's colour.
    pTabWnd->EnableAutoColor(record.bAutoColors);
    if (record.colors.GetSize() > 0 && !SameColors(record.colors, pTabWnd->GetAutoColors()))
        pTabWnd->SetAutoColors(record.colors);
    pTabWnd->EnableTabListMenu(record.bTabList);
    pTabWnd->m_bEnableTabMove = record.bMovableTabs;
    pTabWnd->SetTabBorderSize(record.nTabBorderSize, TRUE);
    // The client area's options stay those stored with them: a border
    // size of -1 there means the visual manager's, which the tab window
    // reports resolved.

    {
        CTabBatch batch(*pTabWnd);
        for (const std::unique_ptr<SavedTab>& pTab : record.tabs) {
            pTabWnd->SetResizeBarMode(pTab->nResizeBarMode);
            BOOL bFirstOpen = FALSE;
            if (!pTab->strPath.IsEmpty() && restored.Find(pTab->strPath) == nullptr) {
                restored.AddTail(pTab->strPath);
                bFirstOpen = TRUE;
            }
            CWnd* pWnd = OpenSavedWindow(pTab->strPath, pTab->pObject.get(), pTab->nPaneId, bFirstOpen);
            pTab->pObject.reset();
            if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr || pTabWnd->FindTabByWindow(pWnd->GetSafeHwnd()) >= 0)
                continue;
            CZUDPMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, pWnd);
            // A window the application handed out twice stays in its first group.
            if (bSetOwner && pChild != nullptr && pChild->m_pTabGroup != nullptr && pChild->m_pTabGroup != pTabWnd)
                continue;
            const int iTab = pTabWnd->AppendTab(pWnd, pTab->strLabel, -1, TRUE);
            if (iTab < 0)
                continue;
            pTabWnd->SetTabBackColor(iTab, pTab->clrBack);
            if (bSetOwner && pChild != nullptr)
                pChild->m_pTabGroup = pTabWnd;
        }
    }

    CWnd* pParent = pTabWnd->GetParent();
    if (pParent != nullptr) {
        // Only the size matters to the layout that follows (a group keeps
        // its share of the area), and none is bigger than the area.
        CRect rect = record.rectWindow;
        pParent->ScreenToClient(&rect);
        rect.NormalizeRect();
        CRect rectArea;
        pParent->GetClientRect(&rectArea);
        rect = FittedInto(rect, rectArea);
        pTabWnd->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                              SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const int nTabs = pTabWnd->GetTabCount();
    if (nTabs > 0)
        pTabWnd->ActivateTab(ClampInt(record.nActiveTab, 0, nTabs - 1));
}

void CZUDPMainClientAreaWnd::ApplyMDIChildren(CArray<SavedChild*, SavedChild*>& children)
{
    CRect rectWork;
    GetClientRect(&rectWork);
    BOOL bMaximize = FALSE;
    HWND hActive = nullptr;
    for (int i = 0; i < children.GetSize(); ++i) {
        SavedChild& saved = *children[i];
        if (bMaximize)
            saved.placement.showCmd = SW_MAXIMIZE;
        CWnd* pWnd = nullptr;
        if (saved.nPaneId == -1 && !saved.strPath.IsEmpty())
            pWnd = GetMDIFrame() != nullptr
                       ? GetMDIFrame()->OpenChildForDocument(saved.strPath, saved.pObject.get())
                       : nullptr;
        else if (saved.nPaneId != -1)
            pWnd = OpenSavedWindow(CString(), nullptr, saved.nPaneId, FALSE);
        saved.pObject.reset();
        if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
            continue;
        // The normal rectangle is brought into the client area.
        CRect rect(saved.placement.rcNormalPosition);
        rect.NormalizeRect();
        saved.placement.rcNormalPosition = FittedInto(rect, rectWork);
        pWnd->SetWindowPlacement(&saved.placement);
        if (saved.placement.showCmd == SW_MAXIMIZE)
            bMaximize = TRUE;
        if (saved.bActive)
            hActive = pWnd->GetSafeHwnd();
    }
    if (IsLiveWindow(hActive))
        SendMessage(WM_MDIACTIVATE, WPARAM(hActive));
}
