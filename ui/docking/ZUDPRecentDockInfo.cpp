/*
 * Remembers where a pane was last docked and last floating. CZUDPRecentDockInfo keeps one
 * CZUDPRecentContainerInfo for each of the two states, along with handles of the slider, mini
 * frame and dock bar involved; StoreRecentPlace looks at the pane's present state and fills one of
 * them. The container records hold counted references to tree nodes, so a new node is referenced
 * before the old ones are let go. The slider and dock bar are looked up again by handle when asked
 * for, so a destroyed window yields null rather than a stale pointer.
 */
#include "ui/docking/ZUDPRecentDockInfo.h"

#include "framework/win/WindowHelpers.h"
#include "framework/win/Wnd.h"
#include "ui/docking/ZUDPBarContainer.h"
#include "ui/docking/ZUDPBarContainerManager.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockBarRow.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"
#include "ui/foundation/ZUDPMessages.h"

IMPLEMENT_DYNAMIC(CZUDPRecentContainerInfo, CObject)
IMPLEMENT_DYNAMIC(CZUDPRecentDockInfo, CObject)

CZUDPRecentContainerInfo::~CZUDPRecentContainerInfo()
{
    ReleaseNodes();
}

void CZUDPRecentContainerInfo::DropReference(CZUDPBarContainer*& pNode)
{
    // A released node keeps its link until it is overwritten: it left its
    // tree and is no longer counted there.
    if (pNode == nullptr || pNode->IsReleased())
        return;
    CZUDPBarContainer* pOld = pNode;
    pNode = nullptr;
    pOld->Release();
}

void CZUDPRecentContainerInfo::ReleaseNodes()
{
    DropReference(m_pRecentBarContainer);
    DropReference(m_pRecentContainerOfTabWnd);
    // DropReference leaves a link to an already released node in place, so both links are cleared
    // here in any case.
    m_pRecentBarContainer = nullptr;
    m_pRecentContainerOfTabWnd = nullptr;
}

void CZUDPRecentContainerInfo::StoreRecentPlace(CZUDPBarContainer* pNode, CZUDPDockingControlBar* pPane,
                                                CZUDPDockingControlBar* pTabParent)
{
    if (pNode != nullptr) {
        // The new node may be the one already held; taking its reference first keeps the count
        // from reaching zero in between. For a tab, it is the tabbed pane that sits in the node,
        // so that pane is compared with the node's first.
        pNode->AddRef();
        const CZUDPDockingControlBar* pMine = pTabParent != nullptr ? pTabParent : pPane;
        m_bIsRecentLeftBar = pNode->GetFirstPane() == pMine;
    }
    try {
        DropReference(m_pRecentBarContainer);
        DropReference(m_pRecentContainerOfTabWnd);
    } catch (...) {
        // The place stays as it was; the new node's reference is not kept.
        if (pNode != nullptr)
            pNode->Release();
        return;
    }
    // A tab's place is its tabbed pane's: the tab lies inside the tabbed
    // pane's border and below its tabs, and a rectangle taken from the tab
    // would make the place the pane comes back to (a tabbed pane made
    // again, the group around it) smaller by that border.
    const CZUDPDockingControlBar* pPlaced =
        pTabParent != nullptr && pTabParent->m_hWnd != nullptr ? pTabParent : pPane;
    // GetWindowRect gives screen coordinates; CZUDPRecentDockInfo::StoreRecentPlace converts them
    // for a docked or mini-frame place.
    if (pPlaced != nullptr && pPlaced->m_hWnd != nullptr)
        pPlaced->GetWindowRect(&m_rectDockedRect);
    if (pTabParent != nullptr) {
        m_pRecentContainerOfTabWnd = pNode;
        m_nRecentPercent = pTabParent->GetLastPercent();
    } else {
        m_pRecentBarContainer = pNode;
        if (pPane != nullptr)
            m_nRecentPercent = pPane->GetLastPercent();
    }
}

// The node goes into the pane's own link, and the tab link ends up null; TakeTabHostPart relies on
// this when it moves the node over.
void CZUDPRecentContainerInfo::TakeSavedPlace(CZUDPBarContainer* pNode, BOOL bFirst, const CRect& rect, int nPercent)
{
    if (pNode != nullptr)
        pNode->AddRef();
    ReleaseNodes();
    m_pRecentBarContainer = pNode;
    m_bIsRecentLeftBar = bFirst;
    m_rectDockedRect = rect;
    m_nRecentPercent = nPercent;
}

void CZUDPRecentContainerInfo::CopyFrom(const CZUDPRecentContainerInfo& other)
{
    if (this == &other)
        return;
    // Both records may hold the same node. With one reference from each, the count goes 2, 3, 2
    // and doesn't dip below what the other record needs.
    if (other.m_pRecentBarContainer != nullptr)
        other.m_pRecentBarContainer->AddRef();
    if (other.m_pRecentContainerOfTabWnd != nullptr)
        other.m_pRecentContainerOfTabWnd->AddRef();
    ReleaseNodes();
    m_pRecentBarContainer = other.m_pRecentBarContainer;
    m_pRecentContainerOfTabWnd = other.m_pRecentContainerOfTabWnd;
    m_rectDockedRect = other.m_rectDockedRect;
    m_nRecentPercent = other.m_nRecentPercent;
    m_bIsRecentLeftBar = other.m_bIsRecentLeftBar;
    m_lstRecentListOfBars.RemoveAll();
    for (POSITION pos = other.m_lstRecentListOfBars.GetHeadPosition(); pos != nullptr;)
        m_lstRecentListOfBars.AddTail(other.m_lstRecentListOfBars.GetNext(pos));
}

// Sorts the pane into one of three cases. A mini frame is tested first, so a pane in one counts as
// floating even when it has a slider; failing that, a slider means docked. With neither, only the
// floating side is reset, and the docked place stays available.
void CZUDPRecentDockInfo::StoreRecentPlace(CZUDPBarContainer* pNode, CZUDPDockingControlBar* pTabParent)
{
    CZUDPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, m_pOwnerBar);
    if (pPane == nullptr)
        return;
    CZUDPSlider* pSlider = pTabParent != nullptr ? pTabParent->GetDefaultSlider() : pPane->GetDefaultSlider();
    CZUDPMiniFrameWnd* pFrame = pPane->m_hWnd != nullptr ? pPane->GetParentMiniFrame(TRUE) : nullptr;
    if (pFrame != nullptr) {
        const HWND hPrevious = m_hRecentMiniFrame;
        m_hRecentMiniFrame = pFrame->m_hWnd;
        m_recentFloatingInfo.StoreRecentPlace(pNode, pPane, pTabParent);
        pFrame->ScreenToClient(&m_recentFloatingInfo.m_rectDockedRect);
        pFrame->GetWindowRect(&m_rectRecentFloatingRect);
        // The message is posted, not sent, so the frame remembered before checks itself for
        // emptiness only after this call has returned to the message loop.
        if (IsLiveWindow(hPrevious))
            ::PostMessageA(hPrevious, ZUDPMSG_CHECKEMPTYMINIFRAME, 0, 0);
        return;
    }
    if (pSlider != nullptr) {
        m_recentDockedInfo.StoreRecentPlace(pNode, pPane, pTabParent);
        if (CWnd* pSite = pPane->GetDockSiteFrame())
            if (pSite->m_hWnd != nullptr)
                pSite->ScreenToClient(&m_recentDockedInfo.m_rectDockedRect);
        const HWND hPrevious = m_hRecentDefaultSlider;
        m_hRecentDefaultSlider = pSlider->m_hWnd;
        m_dwRecentAlignment = pSlider->GetDockedSide();
        // The slider remembered before holds no recent place of this pane
        // any more: it goes once nothing else is in or refers to it.
        if (hPrevious != nullptr && hPrevious != m_hRecentDefaultSlider)
            CZUDPSlider::PostReleaseIfEmpty(hPrevious);
        return;
    }
    m_hRecentMiniFrame = nullptr;
    m_recentFloatingInfo.StoreRecentPlace(nullptr, pPane, nullptr);
}

// The dock bar and its row belong to neither side, so they aren't copied here; CopyFrom takes
// them.
void CZUDPRecentDockInfo::CopySideFrom(BOOL bDocked, const CZUDPRecentDockInfo& other)
{
    if (bDocked) {
        m_dwRecentAlignment = other.m_dwRecentAlignment;
        m_hRecentDefaultSlider = other.m_hRecentDefaultSlider;
        m_recentDockedInfo.CopyFrom(other.m_recentDockedInfo);
    } else {
        m_rectRecentFloatingRect = other.m_rectRecentFloatingRect;
        m_hRecentMiniFrame = other.m_hRecentMiniFrame;
        m_recentFloatingInfo.CopyFrom(other.m_recentFloatingInfo);
    }
}

void CZUDPRecentDockInfo::TakeSavedDockedPlace(CZUDPSlider* pSlider, CZUDPBarContainer* pNode, BOOL bFirst,
                                               const CRect& rect, int nPercent)
{
    m_recentDockedInfo.TakeSavedPlace(pNode, bFirst, rect, nPercent);
    if (pSlider != nullptr) {
        m_hRecentDefaultSlider = pSlider->GetSafeHwnd();
        m_dwRecentAlignment = pSlider->GetDockedSide() & CBRS_ALIGN_ANY;
    }
}

void CZUDPRecentDockInfo::TakeTabHostPlace(const CZUDPRecentDockInfo& host)
{
    // Read before the copy overwrites it, so that the slider left behind can be released at the
    // end.
    const HWND hPrevious = m_hRecentDefaultSlider;
    CopySideFrom(TRUE, host);
    CZUDPRecentContainerInfo& docked = m_recentDockedInfo;
    // The node is the host's own place, but for the owner it is the place of its tabbed pane, so
    // it belongs in the tab link. A host that already has a tab link passes it on unchanged.
    if (docked.m_pRecentContainerOfTabWnd == nullptr) {
        // The node's reference goes with it.
        docked.m_pRecentContainerOfTabWnd = docked.m_pRecentBarContainer;
        docked.m_pRecentBarContainer = nullptr;
    }
    // The slider remembered before holds no recent place of the owner any
    // more: it goes once nothing else is in or refers to it.
    if (hPrevious != nullptr && hPrevious != m_hRecentDefaultSlider)
        CZUDPSlider::PostReleaseIfEmpty(hPrevious);
}

void CZUDPRecentDockInfo::TakeTabHostPart(CZUDPSlider* pSlider, CZUDPBarContainer* pNode, BOOL bFirst,
                                          const CRect& rect, int nPercent)
{
    const HWND hPrevious = m_hRecentDefaultSlider;
    TakeSavedDockedPlace(pSlider, pNode, bFirst, rect, nPercent);
    CZUDPRecentContainerInfo& docked = m_recentDockedInfo;
    // Moving the pointer moves its single reference too: clearing the old link keeps ReleaseNodes
    // from releasing it twice.
    docked.m_pRecentContainerOfTabWnd = docked.m_pRecentBarContainer;
    docked.m_pRecentBarContainer = nullptr;
    if (hPrevious != nullptr && hPrevious != m_hRecentDefaultSlider)
        CZUDPSlider::PostReleaseIfEmpty(hPrevious);
}

void CZUDPRecentDockInfo::CopyFrom(const CZUDPRecentDockInfo& other)
{
    // m_pOwnerBar isn't copied: the record goes on describing its own bar.
    m_rectRecentFloatingRect = other.m_rectRecentFloatingRect;
    m_dwRecentAlignment = other.m_dwRecentAlignment;
    m_nRecentRowIndex = other.m_nRecentRowIndex;
    m_hRecentDockBar = other.m_hRecentDockBar;
    m_nRecentDockBarRowSerial = other.m_nRecentDockBarRowSerial;
    m_nReserved = other.m_nReserved;
    m_hRecentDefaultSlider = other.m_hRecentDefaultSlider;
    m_hRecentMiniFrame = other.m_hRecentMiniFrame;
    m_recentDockedInfo.CopyFrom(other.m_recentDockedInfo);
    m_recentFloatingInfo.CopyFrom(other.m_recentFloatingInfo);
}

void CZUDPRecentDockInfo::SetRecentDockBar(CZUDPDockBar* pDockBar, CZUDPDockBarRow* pRow)
{
    m_hRecentDockBar = pDockBar != nullptr ? pDockBar->GetSafeHwnd() : nullptr;
    // Serial 0 stands for no row, and FindRecentRowIn returns null for it without searching. A row
    // is known by its serial, so one that is gone is simply not found.
    m_nRecentDockBarRowSerial = pRow != nullptr ? pRow->GetSerial() : 0;
}

CZUDPDockBar* CZUDPRecentDockInfo::GetRecentDockBar() const
{
    // FromHandlePermanent returns only objects attached to a handle, so a destroyed dock bar gives
    // null; the downcast also rejects a reused handle now held by another kind of window.
    return m_hRecentDockBar != nullptr ? DYNAMIC_DOWNCAST(CZUDPDockBar, CWnd::FromHandlePermanent(m_hRecentDockBar))
                                       : nullptr;
}

CZUDPDockBarRow* CZUDPRecentDockInfo::FindRecentRowIn(const CZUDPDockBar* pDockBar) const
{
    if (pDockBar == nullptr || m_nRecentDockBarRowSerial == 0)
        return nullptr;
    for (int i = 0; i < pDockBar->GetRowCount(); ++i) {
        CZUDPDockBarRow* pRow = pDockBar->GetRow(i);
        if (pRow != nullptr && pRow->GetSerial() == m_nRecentDockBarRowSerial)
            return pRow;
    }
    return nullptr;
}

void CZUDPRecentDockInfo::SetSiblingList(const CList<HWND, HWND>& list, BOOL bDocked)
{
    CList<HWND, HWND>& mine = Side(bDocked).m_lstRecentListOfBars;
    // The list passed in must not be this side's own, as that is emptied before the copying
    // starts.
    mine.RemoveAll();
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        mine.AddTail(list.GetNext(pos));
}

CZUDPSlider* CZUDPRecentDockInfo::GetRecentSlider() const
{
    if (m_hRecentDefaultSlider == nullptr)
        return nullptr;
    return DYNAMIC_DOWNCAST(CZUDPSlider, CWnd::FromHandlePermanent(m_hRecentDefaultSlider));
}
