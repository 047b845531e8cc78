#include "ui/docking/ZUDPBarContainer.h"

#include "framework/Archive.h"
#include "framework/Exceptions.h"
#include "framework/win/WindowHelpers.h"
#include "framework/win/Wnd.h"
#include "ui/docking/ZUDPAutoHideBars.h"
#include "ui/docking/ZUDPBarContainerManager.h"
#include "ui/docking/ZUDPBaseTabWnd.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPGlobalUtils.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

IMPLEMENT_DYNCREATE(CZUDPBarContainer, CObject)

namespace {

// The whole of a node's parts: their union, and the places of the shown
// parts that their splitters pressed to nothing along the split.  Such a
// part is a line that still has its place (its slider lies before it);
// UnionRect takes it for empty and leaves it and its slider out, so the
// node, measured short, would lay its panes out again past its own edge.
// Other empty rectangles (of a pane hidden, or away on a strip or as a
// document) count as the union counts them.
class CWholeOfParts {
public:
    void Add(const CRect& part, BOOL bShown)
    {
        if (part.IsRectNull())
            return;
        if (m_whole.IsRectNull())
            m_whole = part;
        else
            m_whole.UnionRect(&m_whole, &part);
        const BOOL bLine = part.Width() >= 0 && part.Height() >= 0 && (part.Width() > 0 || part.Height() > 0);
        if (bShown && bLine && part.IsRectEmpty())
            m_lines = m_lines.IsRectNull() ? part : Bounds(m_lines, part);
    }
    CRect Whole() const { return m_lines.IsRectNull() || m_whole.IsRectEmpty() ? m_whole : Bounds(m_whole, m_lines); }

private:
    static CRect Bounds(const CRect& a, const CRect& b)
    {
        return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                     std::max(a.bottom, b.bottom));
    }
    CRect m_whole;
    CRect m_lines;
};

// Nodes that left their trees; deleted at shut-down.
struct ReleasedNodes {
    std::vector<CZUDPBarContainer*> nodes;
    ~ReleasedNodes() { CZUDPBarContainer::DeleteReleasedNodes(); }
};

ReleasedNodes& Released()
{
    static ReleasedNodes released;
    return released;
}

// Walks over trees for emptied nodes under way, and the default sliders
// found empty during them (let go when the outermost walk ends).
int g_nReleaseWalks = 0;
std::vector<HWND>& PendingSliders()
{
    static std::vector<HWND> sliders;
    return sliders;
}
struct ReleaseWalk {
    ReleaseWalk() { ++g_nReleaseWalks; }
    ~ReleaseWalk() { --g_nReleaseWalks; }
    ReleaseWalk(const ReleaseWalk&) = delete;
    ReleaseWalk& operator=(const ReleaseWalk&) = delete;
};

// Extents along the node's axis.
int Near(const CRect& r, BOOL bHorz) { return bHorz ? r.top : r.left; }
int Far(const CRect& r, BOOL bHorz) { return bHorz ? r.bottom : r.right; }
int Extent(const CRect& r, BOOL bHorz) { return bHorz ? r.Height() : r.Width(); }
int Extent(const CSize& s, BOOL bHorz) { return bHorz ? s.cy : s.cx; }

// A stored share of 0 or 100 cannot split a node: it counts as half.
int UsableShare(int nShare) { return nShare <= 0 || nShare >= 100 ? 50 : nShare; }

void MaxSize(CSize& size, const CSize& other)
{
    size.cx = std::max(size.cx, other.cx);
    size.cy = std::max(size.cy, other.cy);
}

} // namespace

CZUDPBarContainer::CZUDPBarContainer(CZUDPBarContainerManager* pManager, CZUDPDockingControlBar* pFirst,
                                     CZUDPDockingControlBar* pSecond, CZUDPSlider* pSlider)
    : m_pFirst(pFirst), m_pSecond(pSecond), m_pSlider(pSlider), m_pManager(pManager)
{
}

CZUDPBarContainer::~CZUDPBarContainer()
{
    DeleteSubNodes();
    m_bReleased = TRUE;
    auto& nodes = Released().nodes;
    nodes.erase(std::remove(nodes.begin(), nodes.end(), this), nodes.end());
}

int CZUDPBarContainer::GetReleasedCount() { return int(Released().nodes.size()); }

void CZUDPBarContainer::DeleteReleasedNodes()
{
    std::vector<CZUDPBarContainer*> nodes;
    nodes.swap(Released().nodes);
    for (CZUDPBarContainer* pNode : nodes)
        delete pNode;
}

void CZUDPBarContainer::MarkReleased()
{
    m_bReleased = TRUE;
    Released().nodes.push_back(this);
}

// ---------------------------------------------------------------------------
// Queries

CWnd* CZUDPBarContainer::GetDockSite() const { return m_pManager != nullptr ? m_pManager->GetDockSite() : nullptr; }

BOOL CZUDPBarContainer::IsPaneShown(const CZUDPDockingControlBar* pPane) const
{
    // Shown in the group itself: its window is, and the group is docked
    // (a group pinned whole counts its panes in, but shows none of them).
    if (pPane == nullptr || !IsMappedWindow(pPane) || (pPane->GetStyle() & WS_VISIBLE) == 0)
        return FALSE;
    return m_pManager == nullptr || m_pManager->GetDefaultSlider() == nullptr ||
           !m_pManager->GetDefaultSlider()->IsAutoHideMode();
}

BOOL CZUDPBarContainer::IsPaneVisible(const CZUDPDockingControlBar* pPane) const
{
    if (pPane == nullptr)
        return FALSE;
    if (m_pManager != nullptr && m_pManager->GetDefaultSlider() != nullptr &&
        m_pManager->GetDefaultSlider()->IsAutoHideMode())
        return TRUE;
    // The framework's map, not the system, says whether the window is
    // still there: layout passes ask this for every pane of a tree at every
    // level.
    return IsMappedWindow(pPane) && (pPane->GetStyle() & WS_VISIBLE) != 0;
}

BOOL CZUDPBarContainer::IsHorizontal() const
{
    return m_pSlider != nullptr ? m_pSlider->IsHorizontal() : m_bSavedHorz;
}

BOOL CZUDPBarContainer::IsEmpty() const
{
    return m_pFirst == nullptr && m_pSecond == nullptr && (m_pFirstNode == nullptr || m_pFirstNode->IsEmpty()) &&
           (m_pSecondNode == nullptr || m_pSecondNode->IsEmpty());
}

BOOL CZUDPBarContainer::HasVisiblePane() const
{
    return IsPaneVisible(m_pFirst) || IsPaneVisible(m_pSecond) ||
           (m_pFirstNode != nullptr && m_pFirstNode->HasVisiblePane()) ||
           (m_pSecondNode != nullptr && m_pSecondNode->HasVisiblePane());
}

BOOL CZUDPBarContainer::IsPartEmpty(CZUDPDockingControlBar* pPane, CZUDPBarContainer* pNode,
                                    BOOL bCheckVisibility) const
{
    if (bCheckVisibility)
        return !IsPaneVisible(pPane) && (pNode == nullptr || !pNode->HasVisiblePane());
    return pPane == nullptr && (pNode == nullptr || pNode->IsEmpty());
}

BOOL CZUDPBarContainer::IsFirstSideEmpty(BOOL bCheckVisibility) const
{
    return IsPartEmpty(m_pFirst, m_pFirstNode, bCheckVisibility);
}

BOOL CZUDPBarContainer::IsSecondSideEmpty(BOOL bCheckVisibility) const
{
    return IsPartEmpty(m_pSecond, m_pSecondNode, bCheckVisibility);
}

int CZUDPBarContainer::CountNodes() const
{
    return 1 + (m_pFirstNode != nullptr ? m_pFirstNode->CountNodes() : 0) +
           (m_pSecondNode != nullptr ? m_pSecondNode->CountNodes() : 0);
}

int CZUDPBarContainer::SumRefCounts() const
{
    return m_nRefCount + (m_pFirstNode != nullptr ? m_pFirstNode->SumRefCounts() : 0) +
           (m_pSecondNode != nullptr ? m_pSecondNode->SumRefCounts() : 0);
}

int CZUDPBarContainer::GetSliderWidth() const
{
    return m_pSlider != nullptr ? m_pSlider->GetWidth() : CZUDPSlider::kDefaultWidth;
}

CRect CZUDPBarContainer::PaneSiteRect(const CZUDPDockingControlBar* pPane) const
{
    CRect rect;
    if (!IsMappedWindow(pPane))
        return rect;
    pPane->GetWindowRect(&rect);
    if (CWnd* pSite = GetDockSite())
        if (IsMappedWindow(pSite))
            pSite->ScreenToClient(&rect);
    return rect;
}

CRect CZUDPBarContainer::PartRect(CZUDPDockingControlBar* pPane, CZUDPBarContainer* pNode, BOOL bIncludeHidden)
{
    CRect rect;
    if (pPane != nullptr && (bIncludeHidden || IsPaneVisible(pPane)))
        return PaneSiteRect(pPane);
    if (pNode != nullptr && (bIncludeHidden || pNode->HasVisiblePane()))
        pNode->CalcSiteRect(rect, bIncludeHidden);
    return rect;
}

CZUDPBarContainer::SideRects CZUDPBarContainer::MeasureSide(CZUDPDockingControlBar* pPane, CZUDPBarContainer* pNode)
{
    SideRects side;
    side.bPaneVisible = pPane != nullptr && IsPaneVisible(pPane);
    if (side.bPaneVisible) {
        side.pane = PaneSiteRect(pPane);
        side.bPaneShown = IsPaneShown(pPane);
    }
    if (pNode != nullptr && pNode->HasVisiblePane())
        pNode->CalcSiteRect(side.node);
    return side;
}

CRect CZUDPBarContainer::WholeOfSides(const SideRects& first, const SideRects& second)
{
    CWholeOfParts whole;
    whole.Add(first.pane, first.bPaneShown);
    whole.Add(second.pane, second.bPaneShown);
    whole.Add(first.node, FALSE);
    whole.Add(second.node, FALSE);
    return whole.Whole();
}

CRect CZUDPBarContainer::RoomAsPaneLeaves(const CZUDPDockingControlBar* pLeaving) const
{
    CWholeOfParts whole;
    for (const CZUDPDockingControlBar* pPane : {m_pFirst, m_pSecond})
        if (pPane != nullptr && (pPane == pLeaving || IsPaneVisible(pPane)))
            whole.Add(PaneSiteRect(pPane), IsPaneShown(pPane));
    for (CZUDPBarContainer* pSubNode : {m_pFirstNode, m_pSecondNode})
        if (pSubNode != nullptr && pSubNode->HasVisiblePane()) {
            CRect rectNode;
            pSubNode->CalcSiteRect(rectNode);
            whole.Add(rectNode, FALSE);
        }
    return whole.Whole();
}

void CZUDPBarContainer::CalcSiteRect(CRect& rect, BOOL bIncludeHidden)
{
    CWholeOfParts whole;
    if (m_pFirst != nullptr && (bIncludeHidden || IsPaneVisible(m_pFirst)))
        whole.Add(PaneSiteRect(m_pFirst), IsPaneShown(m_pFirst));
    if (m_pSecond != nullptr && (bIncludeHidden || IsPaneVisible(m_pSecond)))
        whole.Add(PaneSiteRect(m_pSecond), IsPaneShown(m_pSecond));
    CRect rectNode;
    if (m_pFirstNode != nullptr && (bIncludeHidden || m_pFirstNode->HasVisiblePane())) {
        m_pFirstNode->CalcSiteRect(rectNode, bIncludeHidden);
        whole.Add(rectNode, FALSE);
    }
    if (m_pSecondNode != nullptr && (bIncludeHidden || m_pSecondNode->HasVisiblePane())) {
        m_pSecondNode->CalcSiteRect(rectNode, bIncludeHidden);
        whole.Add(rectNode, FALSE);
    }
    rect = whole.Whole();
}

void CZUDPBarContainer::CalcRect(CRect& rect, BOOL bIncludeHidden)
{
    CalcSiteRect(rect, bIncludeHidden);
    if (CWnd* pSite = GetDockSite())
        if (IsLiveWindow(pSite) && !rect.IsRectNull())
            pSite->ClientToScreen(&rect);
}

int CZUDPBarContainer::PartShare(CZUDPDockingControlBar* pPane, CZUDPBarContainer* pNode) const
{
    if (pPane != nullptr)
        return pPane->GetLastPercent();
    if (pNode != nullptr)
        return pNode->GetPercent();
    return 50;
}

int CZUDPBarContainer::ShareOfEmptiedPart(BOOL bFirst) const
{
    const CZUDPBarContainer* pPart = bFirst ? m_pFirstNode : m_pSecondNode;
    if (pPart == nullptr)
        return 0;
    // A part laid out alone in the node, the part beside it away then,
    // holds the whole node as its share: beside that part shown again it
    // takes what the other's own share leaves, as a start gives a part
    // that shows nothing beside a pane back in its kept part.
    if (pPart->m_nPercent < 100)
        return pPart->m_nPercent;
    const CZUDPDockingControlBar* pOther = bFirst ? m_pSecond : m_pFirst;
    const CZUDPBarContainer* pOtherNode = bFirst ? m_pSecondNode : m_pFirstNode;
    const int nOther = IsPaneShown(pOther)                                        ? pOther->GetLastPercent()
                       : pOtherNode != nullptr && pOtherNode->HasVisiblePane() ? pOtherNode->m_nPercent
                                                                                 : 0;
    return nOther > 0 && nOther < 100 ? 100 - nOther : pPart->m_nPercent;
}

// ---------------------------------------------------------------------------
// Sizes

// The minimum of one part: the larger of its visible pane's and its node's.
void CZUDPBarContainer::GetMinSizeOfPart(CZUDPDockingControlBar* pPane, CZUDPBarContainer* pNode, CSize& size)
{
    size = CSize(0, 0);
    if (IsPaneVisible(pPane))
        pPane->GetMinSize(size);
    if (pNode != nullptr && pNode->HasVisiblePane()) {
        CSize sizeNode;
        pNode->GetMinSize(sizeNode);
        MaxSize(size, sizeNode);
    }
}

void CZUDPBarContainer::GetMinSizeFirst(CSize& size)
{
    GetMinSizeOfPart(m_pFirst, m_pFirstNode, size);
}

void CZUDPBarContainer::GetMinSizeSecond(CSize& size)
{
    GetMinSizeOfPart(m_pSecond, m_pSecondNode, size);
}

void CZUDPBarContainer::GetMinSize(CSize& size)
{
    size = CSize(0, 0);
    std::vector<CSize> candidates;
    CSize s;
    if (IsPaneVisible(m_pFirst)) {
        m_pFirst->GetMinSize(s);
        candidates.push_back(s);
    }
    if (IsPaneVisible(m_pSecond)) {
        m_pSecond->GetMinSize(s);
        candidates.push_back(s);
    }
    const BOOL bFirstNode = m_pFirstNode != nullptr && m_pFirstNode->HasVisiblePane();
    const BOOL bSecondNode = m_pSecondNode != nullptr && m_pSecondNode->HasVisiblePane();
    CSize sizeFirstNode, sizeSecondNode;
    if (bFirstNode) {
        m_pFirstNode->GetMinSize(sizeFirstNode);
        candidates.push_back(sizeFirstNode);
    }
    if (bSecondNode) {
        m_pSecondNode->GetMinSize(sizeSecondNode);
        candidates.push_back(sizeSecondNode);
    }
    const BOOL bSliderShown = IsLiveWindow(m_pSlider) && (m_pSlider->GetStyle() & WS_VISIBLE) != 0;
    if (!bSliderShown) {
        CSize sizePane;
        if (IsPaneVisible(m_pFirst)) {
            m_pFirst->GetMinSize(sizePane);
            MaxSize(size, sizePane);
        }
        if (IsPaneVisible(m_pSecond)) {
            m_pSecond->GetMinSize(sizePane);
            MaxSize(size, sizePane);
        }
        if (bFirstNode)
            size = sizeFirstNode;
        if (bSecondNode)
            size = sizeSecondNode;
        return;
    }
    const BOOL bHorz = IsHorizontal();
    const int nSlider = GetSliderWidth();
    for (const CSize& c : candidates) {
        if (bHorz) {
            size.cx = std::max(size.cx, c.cx);
            size.cy += c.cy;
        } else {
            size.cy = std::max(size.cy, c.cy);
            size.cx += c.cx;
        }
    }
    (bHorz ? size.cy : size.cx) += nSlider;
}

// ---------------------------------------------------------------------------
// Layout

void CZUDPBarContainer::MovePane(CZUDPDockingControlBar* pPane, const CRect& rect, HDWP& hdwp, BOOL bRedraw)
{
    if (!IsLiveWindow(pPane))
        return;
    hdwp = pPane->MoveBar(rect, bRedraw, hdwp);
}

void CZUDPBarContainer::MoveSliderWnd(const CRect& rect, HDWP& hdwp)
{
    if (!IsLiveWindow(m_pSlider) || (m_pSlider->GetStyle() & WS_VISIBLE) == 0)
        return;
    hdwp = m_pSlider->MoveBar(rect, FALSE, hdwp);
}

void CZUDPBarContainer::ResizeContainer(CRect rect, HDWP& hdwp, BOOL bRedraw)
{
    const BOOL bFirstEmpty = IsFirstSideEmpty(TRUE);
    const BOOL bSecondEmpty = IsSecondSideEmpty(TRUE);
    if (bFirstEmpty && bSecondEmpty)
        return;
    if (bFirstEmpty || bSecondEmpty) {
        CZUDPDockingControlBar* pPane = bFirstEmpty ? m_pSecond : m_pFirst;
        CZUDPBarContainer* pNode = bFirstEmpty ? m_pSecondNode : m_pFirstNode;
        if (IsPaneVisible(pPane))
            MovePane(pPane, rect, hdwp, bRedraw);
        if (pNode != nullptr)
            pNode->ResizeContainer(rect, hdwp, bRedraw);
        return;
    }

    const BOOL bHorz = IsHorizontal();
    // The two parts and the whole as PartRect and CalcSiteRect find them,
    // each subtree measured once (a chain of nodes would otherwise measure
    // every subtree below it twice at each level).
    const SideRects first = MeasureSide(m_pFirst, m_pFirstNode);
    const SideRects second = MeasureSide(m_pSecond, m_pSecondNode);
    const CRect rectOld = WholeOfSides(first, second);
    const CRect rectFirst = first.Part();
    const CRect rectSecond = second.Part();
    const int nOld = Extent(rectOld, bHorz);
    const int nFirst = Extent(rectFirst, bHorz);
    const int nSecond = Extent(rectSecond, bHorz);

    // A part the node's splitter pressed to nothing along the split is
    // laid out still (it keeps its extent across): the split stays, where
    // a part never laid out here takes a share.
    auto laidOut = [bHorz](const CRect& rectPart, int nExtent) {
        return nExtent > 0 || (nExtent == 0 && Extent(rectPart, !bHorz) > 0);
    };
    int e = Far(rectFirst, bHorz);
    int f = -1;
    if (nOld >= nFirst + nSecond && laidOut(rectFirst, nFirst) && laidOut(rectSecond, nSecond)) {
        // Both parts and the slider fit: the split stays.
    } else if (nFirst == nOld) {
        const int g = UsableShare(PartShare(m_pSecond, m_pSecondNode));
        e = Near(rectFirst, bHorz) + nOld - nOld * g / 100;
        f = 100 - g;
    } else if (nSecond == nOld) {
        const int g = UsableShare(PartShare(m_pFirst, m_pFirstNode));
        e = Near(rectFirst, bHorz) + nOld * g / 100;
        f = g;
    } else if (bHorz) {
        f = 50;
    }

    // A node without extent has no measured share: half.
    double p = nOld > 0 ? double(e - Near(rectFirst, bHorz)) / nOld * 100.0 : 50.0;
    if (p >= 100.0 || p <= 0.0)
        p = 50.0;
    const int d = Extent(rect, bHorz) - nOld;
    // Growth and shrinking both follow the first part's share.
    int nFirstFar = Near(rect, bHorz) + (e - Near(rectFirst, bHorz)) + int(p * d / 100.0);
    if (f != -1)
        p = f;
    const int nSlider = GetSliderWidth();
    // Neither part is laid out smaller than it can be where the node holds
    // both: a part shrunk by its share below its minimum (a subtree holds
    // its sliders at least) lays its far side out past the node's, and the
    // group's panes past the group's edge.  A node too small for both (a
    // frame made small) splits by the shares: a part kept at its minimum
    // would push the other past the node's edge, and the shares it would
    // take stay when the node grows again.
    CSize sizeMinFirst, sizeMinSecond;
    GetMinSizeFirst(sizeMinFirst);
    GetMinSizeSecond(sizeMinSecond);
    const int nMinFirst = Extent(sizeMinFirst, bHorz);
    const int nMinSecond = Extent(sizeMinSecond, bHorz);
    const int nSplit = std::max(std::min(nFirstFar, Far(rect, bHorz) - nSlider - nMinSecond),
                                Near(rect, bHorz) + nMinFirst);
    const BOOL bHoldsBoth = Extent(rect, bHorz) > 0 && Extent(rect, bHorz) >= nMinFirst + nSlider + nMinSecond;
    if (nSplit != nFirstFar && bHoldsBoth) {
        nFirstFar = nSplit;
        p = double(nFirstFar - Near(rect, bHorz)) / Extent(rect, bHorz) * 100.0;
    }

    CRect rectNewFirst = rect, rectSlider = rect, rectNewSecond = rect;
    if (bHorz) {
        rectNewFirst.bottom = nFirstFar;
        rectSlider.top = nFirstFar;
        rectSlider.bottom = nFirstFar + nSlider;
        rectNewSecond.top = rectSlider.bottom;
    } else {
        rectNewFirst.right = nFirstFar;
        rectSlider.left = nFirstFar;
        rectSlider.right = nFirstFar + nSlider;
        rectNewSecond.left = rectSlider.right;
    }
    const int nShare = int(p);
    if (IsPaneVisible(m_pFirst)) {
        MovePane(m_pFirst, rectNewFirst, hdwp, bRedraw);
        m_pFirst->SetLastPercent(nShare);
    }
    if (m_pFirstNode != nullptr && m_pFirstNode->HasVisiblePane()) {
        m_pFirstNode->ResizeContainer(rectNewFirst, hdwp, bRedraw);
        m_pFirstNode->SetPercent(nShare);
    }
    if (IsPaneVisible(m_pSecond)) {
        MovePane(m_pSecond, rectNewSecond, hdwp, bRedraw);
        m_pSecond->SetLastPercent(100 - nShare);
    }
    if (m_pSecondNode != nullptr && m_pSecondNode->HasVisiblePane()) {
        m_pSecondNode->ResizeContainer(rectNewSecond, hdwp, bRedraw);
        m_pSecondNode->SetPercent(100 - nShare);
    }
    MoveSliderWnd(rectSlider, hdwp);
}

void CZUDPBarContainer::MoveTo(int x, int y)
{
    CRect rect;
    CalcSiteRect(rect);
    const int dx = x - rect.left, dy = y - rect.top;
    auto shift = [dx, dy, this](CWnd* pWnd) {
        if (!IsLiveWindow(pWnd))
            return;
        CRect r;
        pWnd->GetWindowRect(&r);
        if (CWnd* pSite = GetDockSite())
            pSite->ScreenToClient(&r);
        pWnd->SetWindowPos(nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    if (dx == 0 && dy == 0)
        return;
    shift(m_pFirst);
    if (m_pFirstNode != nullptr) {
        CRect r;
        m_pFirstNode->CalcSiteRect(r);
        m_pFirstNode->MoveTo(r.left + dx, r.top + dy);
    }
    shift(m_pSlider);
    shift(m_pSecond);
    if (m_pSecondNode != nullptr) {
        CRect r;
        m_pSecondNode->CalcSiteRect(r);
        m_pSecondNode->MoveTo(r.left + dx, r.top + dy);
    }
}

int CZUDPBarContainer::MoveSplitter(int nDelta, HDWP& hdwp)
{
    const BOOL bHorz = IsHorizontal();
    CRect rectFirst = PartRect(m_pFirst, m_pFirstNode);
    CRect rectSecond = PartRect(m_pSecond, m_pSecondNode);
    CSize sizeMinFirst, sizeMinSecond;
    GetMinSizeFirst(sizeMinFirst);
    GetMinSizeSecond(sizeMinSecond);
    if (bHorz) {
        rectFirst.bottom = std::max(rectFirst.bottom + nDelta, rectFirst.top + sizeMinFirst.cy);
        rectSecond.top = std::min(rectSecond.top + nDelta, rectSecond.bottom - sizeMinSecond.cy);
    } else {
        rectFirst.right = std::max(rectFirst.right + nDelta, rectFirst.left + sizeMinFirst.cx);
        rectSecond.left = std::min(rectSecond.left + nDelta, rectSecond.right - sizeMinSecond.cx);
    }
    if (IsPaneVisible(m_pFirst))
        MovePane(m_pFirst, rectFirst, hdwp, TRUE);
    else if (m_pFirstNode != nullptr)
        m_pFirstNode->ResizeContainer(rectFirst, hdwp, TRUE);
    if (IsPaneVisible(m_pSecond))
        MovePane(m_pSecond, rectSecond, hdwp, TRUE);
    else if (m_pSecondNode != nullptr)
        m_pSecondNode->ResizeContainer(rectSecond, hdwp, TRUE);
    // The split the user set is the node's from now on: each part takes
    // its share of the node as it lies now, as a layout of the node gives
    // them and as the next start takes them from the panes' places.  The
    // shares it had before stayed, and a pane shown again beside them (or
    // the group laid out anew) split the node by them, as before the drag,
    // where after a restart it kept the split the user dragged.
    const int nWhole = Far(rectSecond, bHorz) - Near(rectFirst, bHorz);
    if (nWhole > 0 && !IsFirstSideEmpty(TRUE) && !IsSecondSideEmpty(TRUE)) {
        const int nShare = int(double(Extent(rectFirst, bHorz)) / nWhole * 100.0);
        if (IsPaneVisible(m_pFirst))
            m_pFirst->SetLastPercent(nShare);
        else if (m_pFirstNode != nullptr)
            m_pFirstNode->SetPercent(nShare);
        if (IsPaneVisible(m_pSecond))
            m_pSecond->SetLastPercent(100 - nShare);
        else if (m_pSecondNode != nullptr)
            m_pSecondNode->SetPercent(100 - nShare);
    }
    return nDelta;
}

void CZUDPBarContainer::ResizeSide(int nDelta, BOOL bFirstSide, HDWP& hdwp)
{
    if (m_pSlider == nullptr)
        return;
    const BOOL bHorz = IsHorizontal();
    CZUDPDockingControlBar* pPane = bFirstSide ? m_pFirst : m_pSecond;
    CZUDPBarContainer* pNode = bFirstSide ? m_pFirstNode : m_pSecondNode;
    CRect rect = PartRect(pPane, pNode);
    CSize sizeMin;
    if (bFirstSide)
        GetMinSizeFirst(sizeMin);
    else
        GetMinSizeSecond(sizeMin);
    const int nMin = Extent(sizeMin, bHorz);
    if (bFirstSide)
        (bHorz ? rect.bottom : rect.right) = std::max(Far(rect, bHorz) + nDelta, Near(rect, bHorz) + nMin);
    else
        (bHorz ? rect.top : rect.left) = std::min(Near(rect, bHorz) + nDelta, Far(rect, bHorz) - nMin);
    if (pNode != nullptr && pNode->HasVisiblePane())
        pNode->ResizeContainer(rect, hdwp, FALSE);
    else if (IsPaneVisible(pPane))
        MovePane(pPane, rect, hdwp, FALSE);
}

CSize CZUDPBarContainer::ClampDelta(int dx, int dy, BOOL bFarEdge)
{
    CRect rect;
    CalcSiteRect(rect);
    CSize sizeMin;
    GetMinSize(sizeMin);
    CRect rectNew = rect;
    if (bFarEdge) {
        rectNew.right += dx;
        rectNew.bottom += dy;
    } else {
        rectNew.left += dx;
        rectNew.top += dy;
    }
    CSize allowed(dx, dy);
    if (rectNew.Width() < sizeMin.cx) {
        const int n = std::max(0, rect.Width() - int(sizeMin.cx));
        allowed.cx = dx < 0 ? -n : n;
    }
    if (rectNew.Height() < sizeMin.cy) {
        const int n = std::max(0, rect.Height() - int(sizeMin.cy));
        allowed.cy = dy < 0 ? -n : n;
    }
    return allowed;
}

int CZUDPBarContainer::CalcAvailableDelta(int nDelta, CZUDPDockingControlBar* pPane, CZUDPBarContainer* pNode,
                                          BOOL bFarEdge)
{
    const BOOL bHorz = IsHorizontal();
    if (pPane != nullptr) {
        CRect rect = PaneSiteRect(pPane);
        if (bFarEdge)
            (bHorz ? rect.bottom : rect.right) += nDelta;
        else
            (bHorz ? rect.top : rect.left) += nDelta;
        CSize sizeDelta;
        pPane->GetResizeDelta(sizeDelta, rect);
        return bHorz ? sizeDelta.cy : sizeDelta.cx;
    }
    if (pNode != nullptr) {
        const CSize allowed = pNode->ClampDelta(bHorz ? 0 : nDelta, bHorz ? nDelta : 0, bFarEdge);
        return bHorz ? allowed.cy : allowed.cx;
    }
    return nDelta;
}

int CZUDPBarContainer::ResizeEdge(int nDelta, BOOL bHorzAxis, BOOL bFarEdge, BOOL bMoveSlider, HDWP& hdwp)
{
    if (bHorzAxis && m_pManager != nullptr && m_pManager->IsRightToLeftSite())
        nDelta = -nDelta;
    const int nSign = nDelta < 0 ? -1 : 1;
    const CSize clamp = ClampDelta(bHorzAxis ? nDelta : 0, bHorzAxis ? 0 : nDelta, bFarEdge);
    const int nApplied = std::min(std::abs(nDelta), std::abs(int(bHorzAxis ? clamp.cx : clamp.cy))) * nSign;
    if (nApplied == 0)
        return 0;
    const BOOL bHorz = IsHorizontal();
    const BOOL bSplitAlongAxis = (!bHorz && bHorzAxis) || (bHorz && !bHorzAxis);
    if (bSplitAlongAxis) {
        // Only the part at the edge changes; the slider stays with the
        // part that does not move.
        if (bFarEdge)
            ResizePart(nApplied, m_pSecond, m_pSecondNode, bHorzAxis, TRUE, bMoveSlider, hdwp);
        else
            ResizePart(nApplied, m_pFirst, m_pFirstNode, bHorzAxis, FALSE, bMoveSlider, hdwp);
        return nApplied;
    }
    ResizePart(nApplied, m_pFirst, m_pFirstNode, bHorzAxis, bFarEdge, bMoveSlider, hdwp);
    ResizePart(nApplied, m_pSecond, m_pSecondNode, bHorzAxis, bFarEdge, bMoveSlider, hdwp);
    if (bMoveSlider && IsLiveWindow(m_pSlider)) {
        CRect rect;
        m_pSlider->GetWindowRect(&rect);
        if (CWnd* pSite = GetDockSite())
            pSite->ScreenToClient(&rect);
        if (bHorzAxis)
            (bFarEdge ? rect.right : rect.left) += nApplied;
        else
            (bFarEdge ? rect.bottom : rect.top) += nApplied;
        MoveSliderWnd(rect, hdwp);
    }
    return nApplied;
}

void CZUDPBarContainer::ResizePart(int nDelta, CZUDPDockingControlBar* pPane, CZUDPBarContainer* pNode,
                                   BOOL bHorzAxis, BOOL bFarEdge, BOOL bMoveSlider, HDWP& hdwp)
{
    if (IsLiveWindow(pPane)) {
        CRect rect = PaneSiteRect(pPane);
        if (bHorzAxis)
            (bFarEdge ? rect.right : rect.left) += nDelta;
        else
            (bFarEdge ? rect.bottom : rect.top) += nDelta;
        MovePane(pPane, rect, hdwp, FALSE);
    } else if (pNode != nullptr) {
        pNode->ResizeEdge(nDelta, bHorzAxis, bFarEdge, bMoveSlider, hdwp);
    }
}

void CZUDPBarContainer::GiveSpaceToRemaining(CZUDPDockingControlBar* pLeaving, CZUDPBarContainer* pNode)
{
    if (pNode != nullptr)
        return;
    const CRect rect = RoomAsPaneLeaves(pLeaving);
    CZUDPDockingControlBar* pOther = m_pFirst != nullptr && m_pFirst != pLeaving ? m_pFirst
                                     : m_pSecond != pLeaving                    ? m_pSecond
                                                                                : nullptr;
    if (pOther != nullptr) {
        if (IsLiveWindow(pOther))
            pOther->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                 SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    CZUDPBarContainer* pSub = m_pFirstNode != nullptr ? m_pFirstNode : m_pSecondNode;
    if (pSub != nullptr) {
        HDWP hdwp = nullptr;
        pSub->ResizeContainer(rect, hdwp, TRUE);
    }
}

void CZUDPBarContainer::UpdateSliderVisibility()
{
    if (m_pFirstNode != nullptr)
        m_pFirstNode->UpdateSliderVisibility();
    if (m_pSecondNode != nullptr)
        m_pSecondNode->UpdateSliderVisibility();
    if (IsLiveWindow(m_pSlider) && !m_pSlider->IsDefault())
        m_pSlider->ShowWindow(!IsFirstSideEmpty(TRUE) && !IsSecondSideEmpty(TRUE) ? SW_SHOW : SW_HIDE);
}

void CZUDPBarContainer::StorePercentages()
{
    const BOOL bFirstEmpty = IsFirstSideEmpty(TRUE);
    const BOOL bSecondEmpty = IsSecondSideEmpty(TRUE);
    if (bFirstEmpty && bSecondEmpty)
        return;
    auto setPart = [this](CZUDPDockingControlBar* pPane, CZUDPBarContainer* pNode, int nShare) {
        if (IsPaneVisible(pPane))
            pPane->SetLastPercent(nShare);
        if (pNode != nullptr && pNode->HasVisiblePane()) {
            pNode->StorePercentages();
            pNode->SetPercent(nShare);
        }
    };
    if (bSecondEmpty) {
        setPart(m_pFirst, m_pFirstNode, 100);
        return;
    }
    if (bFirstEmpty) {
        setPart(m_pSecond, m_pSecondNode, 100);
        return;
    }
    const BOOL bHorz = IsHorizontal();
    // The two parts and the whole as PartRect and CalcSiteRect find them,
    // each subtree measured once (a chain of nodes would otherwise measure
    // every subtree below it twice at each level).
    const SideRects first = MeasureSide(m_pFirst, m_pFirstNode);
    const SideRects second = MeasureSide(m_pSecond, m_pSecondNode);
    const CRect rectOld = WholeOfSides(first, second);
    const CRect rectFirst = first.Part();
    const CRect rectSecond = second.Part();
    const int nOld = Extent(rectOld, bHorz);
    const int nFirst = Extent(rectFirst, bHorz);
    const int nSecond = Extent(rectSecond, bHorz);
    double share;
    const double measured = nOld > 0 ? double(nFirst) / nOld * 100.0 : 50.0;
    if (nOld >= nFirst + nSecond)
        share = measured;
    else if (nFirst == nOld)
        share = 100 - PartShare(m_pSecond, m_pSecondNode);
    else if (nSecond == nOld)
        share = PartShare(m_pFirst, m_pFirstNode);
    else
        share = bHorz ? 50.0 : measured;
    const int nShare = int(share);
    setPart(m_pFirst, m_pFirstNode, nShare);
    setPart(m_pSecond, m_pSecondNode, 100 - nShare);
}

// ---------------------------------------------------------------------------
// Tree edits

void CZUDPBarContainer::SetPane(CZUDPDockingControlBar* pPane, BOOL bFirst) { (bFirst ? m_pFirst : m_pSecond) = pPane; }

void CZUDPBarContainer::SetSubNode(CZUDPBarContainer* pNode, BOOL bFirst)
{
    (bFirst ? m_pFirstNode : m_pSecondNode) = pNode;
    if (pNode != nullptr)
        pNode->m_pParent = this;
}

void CZUDPBarContainer::SetManager(CZUDPBarContainerManager* pManager, BOOL bWholeSubtree)
{
    m_pManager = pManager;
    if (!bWholeSubtree)
        return;
    if (m_pFirstNode != nullptr)
        m_pFirstNode->SetManager(pManager, TRUE);
    if (m_pSecondNode != nullptr)
        m_pSecondNode->SetManager(pManager, TRUE);
}

BOOL CZUDPBarContainer::AddSubNode(CZUDPBarContainer* pNode)
{
    if (pNode == nullptr)
        return FALSE;
    const BOOL bFirst = m_pFirst != nullptr && (m_pFirst == pNode->m_pFirst || m_pFirst == pNode->m_pSecond);
    CZUDPDockingControlBar* pPane = bFirst ? m_pFirst : m_pSecond;
    CZUDPBarContainer*& rpPart = bFirst ? m_pFirstNode : m_pSecondNode;
    // A part holds a pane or a sub-node; one read from a damaged layout can
    // hold both.  The sub-node beside the pane goes into the new node,
    // beside the same pane, rather than being cut loose: a subtree out of
    // the tree would neither be freed with it nor let its nodes' recent
    // records go (their parent link would outlive the parent).
    if (CZUDPBarContainer* pBeside = rpPart; pBeside != nullptr && pBeside != pNode) {
        const BOOL bPaneFirst = pPane != nullptr && pNode->m_pFirst == pPane;
        if ((bPaneFirst ? pNode->m_pFirstNode : pNode->m_pSecondNode) == nullptr)
            pNode->SetSubNode(pBeside, bPaneFirst);
        else if ((bPaneFirst ? pNode->m_pSecondNode : pNode->m_pFirstNode) == nullptr)
            pNode->SetSubNode(pBeside, !bPaneFirst);
        else
            return FALSE;  // nowhere to keep it: the tree stays as it is
    }
    (bFirst ? m_pFirst : m_pSecond) = nullptr;
    rpPart = pNode;
    pNode->m_pParent = this;
    return TRUE;
}

BOOL CZUDPBarContainer::InsertNode(CZUDPBarContainer* pNode, BOOL bByFirstPane)
{
    const CZUDPDockingControlBar* pKey = bByFirstPane ? pNode->m_pFirst : pNode->m_pSecond;
    if (pKey == nullptr)
        return FALSE;
    CZUDPBarContainer* pHolder = FindNode(pKey, 0);
    if (pHolder == nullptr)
        pHolder = FindNode(pKey, 1);
    if (pHolder == nullptr)
        return FALSE;
    return pHolder->AddSubNode(pNode);
}

CZUDPBarContainer* CZUDPBarContainer::FindNode(const CObject* pObject, int nKind)
{
    if (pObject == nullptr)
        return nullptr;
    switch (nKind) {
    case 0:
        if (m_pFirst == pObject)
            return this;
        break;
    case 1:
        if (m_pSecond == pObject)
            return this;
        break;
    case 2:
        if (m_pSlider == pObject)
            return this;
        break;
    default:
        if (this == pObject)
            return this;
        break;
    }
    if (m_pFirstNode != nullptr)
        if (CZUDPBarContainer* p = m_pFirstNode->FindNode(pObject, nKind))
            return p;
    if (m_pSecondNode != nullptr)
        return m_pSecondNode->FindNode(pObject, nKind);
    return nullptr;
}

BOOL CZUDPBarContainer::SetPaneById(int nID, CZUDPDockingControlBar* pPane)
{
    if (m_nLoadedFirstID == nID) {
        m_pFirst = pPane;
        return TRUE;
    }
    if (m_nLoadedSecondID == nID) {
        m_pSecond = pPane;
        return TRUE;
    }
    if (m_pFirstNode != nullptr && m_pFirstNode->SetPaneById(nID, pPane))
        return TRUE;
    return m_pSecondNode != nullptr && m_pSecondNode->SetPaneById(nID, pPane);
}

int CZUDPBarContainer::KeptForPaneId(BOOL bFirst) const
{
    return AwayPaneIdOfPart(bFirst, FALSE);
}

int CZUDPBarContainer::PinnedGroupHeadId(BOOL bFirst) const
{
    return AwayPaneIdOfPart(bFirst, TRUE);
}

int CZUDPBarContainer::AwayPaneIdOfPart(BOOL bFirst, BOOL bPinnedHeadOnly) const
{
    if ((bFirst ? m_pFirstNode : m_pSecondNode) != nullptr || m_nRefCount <= 0 || m_pManager == nullptr ||
        m_pManager->GetDefaultSlider() == nullptr)
        return 0;
    // A pane away from its group (pinned to a strip, shown as a tabbed
    // document, or floating) names the part it left.  The panes of a
    // tabbed pane that left together name the part their tabbed pane held;
    // the one that comes back to it first, the head of their strips'
    // group, stands for them (the others come back as its tabs), and for a
    // tab of it shown as a tabbed document, which docks back into the
    // tabbed pane they make again.
    // Among the panes away elsewhere, one that left the part as its own
    // (the last tab of a tabbed pane that went with it) comes before one
    // that left it as a tab and comes back as a tab of what holds the part:
    // a start gives the part to the pane it was written for and makes the
    // others its tabs, so the windows' order (which document was active
    // last) decides no more than once.
    enum Rank { kNone, kPinnedInGroup, kElsewhereAsTab, kElsewhere, kPinnedHead };
    struct Search {
        const CZUDPBarContainer* pNode;
        BOOL bFirst;
        HWND hSlider;
        BOOL bPinnedHeadOnly;
        int nID;
        Rank rank;
    } search{this, bFirst, m_pManager->GetDefaultSlider()->GetSafeHwnd(), bPinnedHeadOnly, 0, kNone};
    CWnd* pSite = GetDockSite();
    if (!IsLiveWindow(pSite) || search.hSlider == nullptr)
        return 0;
    // The panes below the dock site, and those in its floating frames
    // (windows of their own).
    std::vector<HWND> roots{pSite->GetSafeHwnd()};
    if (CZUDPDockManager* pDockManager = g_globalUtils.DockManagerOfWindow(pSite)) {
        const CObList& frames = pDockManager->GetMiniFrames();
        for (POSITION pos = frames.GetHeadPosition(); pos != nullptr;)
            if (CWnd* pFrame = DYNAMIC_DOWNCAST(CWnd, frames.GetNext(pos)); IsLiveWindow(pFrame))
                roots.push_back(pFrame->GetSafeHwnd());
    }
    WNDENUMPROC visit = [](HWND hWnd, LPARAM lParam) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(lParam);
        auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, CWnd::FromHandlePermanent(hWnd));
        if (pPane == nullptr ||
            (!pPane->IsAutoHideMode() && !pPane->IsTabbedDocument() && pPane->GetParentMiniFrame(TRUE) == nullptr))
            return TRUE;
        const CZUDPRecentDockInfo& info = pPane->GetRecentDockInfo();
        const int nID = pPane->GetDlgCtrlID();
        if ((info.GetRecentContainer(TRUE) != s.pNode && info.GetRecentTabContainer(TRUE) != s.pNode) ||
            info.IsRecentLeftBar(TRUE) != s.bFirst || info.m_hRecentDefaultSlider != s.hSlider || nID == 0 ||
            nID == -1 || nID == 0xFFFF)
            return TRUE;
        // The head of a pinned group comes first whatever the order of the
        // windows: the others of its group, and its tabs shown as
        // documents, come back through it.
        const CZUDPAutoHideToolBar* pStrip = pPane->GetAutoHideStrip();
        Rank rank = info.GetRecentContainer(TRUE) == s.pNode ? kElsewhere : kElsewhereAsTab;
        if (pPane->IsAutoHideMode() && pStrip != nullptr)
            rank = pStrip->IsGroupStart() ? kPinnedHead : kPinnedInGroup;
        if (s.bPinnedHeadOnly && rank != kPinnedHead)
            return TRUE;
        if (rank > s.rank) {
            s.nID = nID;
            s.rank = rank;
        }
        return s.rank != kPinnedHead;
    };
    for (HWND hRoot : roots)
        if (search.rank != kPinnedHead)
            ::EnumChildWindows(hRoot, visit, reinterpret_cast<LPARAM>(&search));
    return search.nID;
}

BOOL CZUDPBarContainer::FillKeptPart(int nID, CZUDPDockingControlBar* pPane)
{
    if (nID == 0 || nID == -1 || pPane == nullptr)
        return FALSE;
    if (m_nLoadedFirstID == nID && m_pFirst == nullptr && m_pFirstNode == nullptr) {
        m_pFirst = pPane;
        return TRUE;
    }
    if (m_nLoadedSecondID == nID && m_pSecond == nullptr && m_pSecondNode == nullptr) {
        m_pSecond = pPane;
        return TRUE;
    }
    return (m_pFirstNode != nullptr && m_pFirstNode->FillKeptPart(nID, pPane)) ||
           (m_pSecondNode != nullptr && m_pSecondNode->FillKeptPart(nID, pPane));
}

CZUDPBarContainer* CZUDPBarContainer::FindKeptPart(int nID, BOOL& bFirst)
{
    if (nID == 0 || nID == -1)
        return nullptr;
    if (m_nLoadedFirstID == nID && m_pFirst == nullptr && m_pFirstNode == nullptr) {
        bFirst = TRUE;
        return this;
    }
    if (m_nLoadedSecondID == nID && m_pSecond == nullptr && m_pSecondNode == nullptr) {
        bFirst = FALSE;
        return this;
    }
    CZUDPBarContainer* pNode = m_pFirstNode != nullptr ? m_pFirstNode->FindKeptPart(nID, bFirst) : nullptr;
    return pNode != nullptr || m_pSecondNode == nullptr ? pNode : m_pSecondNode->FindKeptPart(nID, bFirst);
}

void CZUDPBarContainer::CollectKeptPartIds(std::vector<int>& ids) const
{
    if (m_nLoadedFirstID != 0 && m_nLoadedFirstID != -1 && m_pFirst == nullptr && m_pFirstNode == nullptr)
        ids.push_back(m_nLoadedFirstID);
    if (m_nLoadedSecondID != 0 && m_nLoadedSecondID != -1 && m_pSecond == nullptr && m_pSecondNode == nullptr)
        ids.push_back(m_nLoadedSecondID);
    if (m_pFirstNode != nullptr)
        m_pFirstNode->CollectKeptPartIds(ids);
    if (m_pSecondNode != nullptr)
        m_pSecondNode->CollectKeptPartIds(ids);
}

BOOL CZUDPBarContainer::KeepsPartForAwayPane() const
{
    return (m_pFirst == nullptr && KeptForPaneId(TRUE) != 0) || (m_pSecond == nullptr && KeptForPaneId(FALSE) != 0) ||
           (m_pFirstNode != nullptr && m_pFirstNode->KeepsPartForAwayPane()) ||
           (m_pSecondNode != nullptr && m_pSecondNode->KeepsPartForAwayPane());
}

CZUDPBarContainer* CZUDPBarContainer::RemovePane(CZUDPDockingControlBar* pPane)
{
    if (CZUDPBarContainer* pNode = FindNode(pPane, 0)) {
        pNode->RemovePaneAt(pPane, FALSE);
        return pNode;
    }
    if (CZUDPBarContainer* pNode = FindNode(pPane, 1)) {
        pNode->RemovePaneAt(pPane, TRUE);
        return pNode;
    }
    return nullptr;
}

BOOL CZUDPBarContainer::RemovePaneAt(CZUDPDockingControlBar* pPane, BOOL bSecond)
{
    if (pPane == nullptr || (bSecond ? m_pSecond : m_pFirst) != pPane)
        return FALSE;
    // The pane's rectangle before it leaves (its extent goes back to the
    // neighbours).
    const CRect rectRemoved = PaneSiteRect(pPane);
    // A hidden pane gave its space back when it was hidden.
    const BOOL bWasVisible = IsPaneVisible(pPane);
    CRect rectNode = RoomAsPaneLeaves(bWasVisible ? pPane : nullptr);
    // Nothing shows here: the hidden rest keeps its places among them.
    if (rectNode.IsRectNull())
        CalcSiteRect(rectNode, TRUE);
    (bSecond ? m_pSecond : m_pFirst) = nullptr;
    HDWP hdwp = ::BeginDeferWindowPos(10);
    CZUDPDockingControlBar* pOther = bSecond ? m_pFirst : m_pSecond;
    CZUDPBarContainer* pOtherNode = bSecond ? m_pFirstNode : m_pSecondNode;
    if (pOther != nullptr) {
        if (IsLiveWindow(pOther))
            hdwp = pOther->MoveBar(rectNode, FALSE, hdwp);
    } else if (pOtherNode != nullptr && !pOtherNode->IsEmpty()) {
        pOtherNode->ResizeContainer(rectNode, hdwp, FALSE);
    } else if (bWasVisible) {
        // Nothing is left here: the nearest ancestor with content on both
        // sides gives the freed extent (the pane's and one slider's) to
        // its other side.
        CZUDPBarContainer* pAncestor = m_pParent;
        while (pAncestor != nullptr && (pAncestor->IsEmpty() || pAncestor->m_pSlider == nullptr))
            pAncestor = pAncestor->m_pParent;
        // A closed pane alone on the side that holds panes lies where it
        // was as it closed, which the group may have left since (a strip
        // came, a pane left it): it takes the room as far as the removed
        // pane reached, not its own place grown by the removed extent.
        CZUDPDockingControlBar* pRest = nullptr;
        if (pAncestor != nullptr) {
            if (pAncestor->IsFirstSideEmpty(FALSE) && pAncestor->m_pSecondNode == nullptr)
                pRest = pAncestor->m_pSecond;
            else if (pAncestor->IsSecondSideEmpty(FALSE) && pAncestor->m_pFirstNode == nullptr)
                pRest = pAncestor->m_pFirst;
        }
        if (IsLiveWindow(pRest) && !IsPaneVisible(pRest)) {
            CRect rectRest = PaneSiteRect(pRest);
            if (pAncestor->IsHorizontal()) {
                rectRest.top = std::min(rectRest.top, rectRemoved.top);
                rectRest.bottom = std::max(rectRest.bottom, rectRemoved.bottom);
            } else {
                rectRest.left = std::min(rectRest.left, rectRemoved.left);
                rectRest.right = std::max(rectRest.right, rectRemoved.right);
            }
            MovePane(pRest, rectRest, hdwp, FALSE);
        } else if (pAncestor != nullptr) {
            const BOOL bHorzSlider = pAncestor->IsHorizontal();
            const int e = pAncestor->GetSliderWidth() + (bHorzSlider ? rectRemoved.Height() : rectRemoved.Width());
            // The side that still holds panes grows into the space:
            // its near edge when the first side emptied, its far edge
            // when the second did.
            if (pAncestor->IsFirstSideEmpty(FALSE))
                pAncestor->ResizePart(-e, pAncestor->m_pSecond, pAncestor->m_pSecondNode, !bHorzSlider, FALSE, TRUE,
                                      hdwp);
            else if (pAncestor->IsSecondSideEmpty(FALSE))
                pAncestor->ResizePart(e, pAncestor->m_pFirst, pAncestor->m_pFirstNode, !bHorzSlider, TRUE, TRUE,
                                      hdwp);
        }
    }
    if (hdwp != nullptr)
        ::EndDeferWindowPos(hdwp);
    // A node without a slider holds its panes alone: they go with the one
    // removed.  Its sub-nodes stay: a tree read from a damaged layout can
    // hold a pane beside a subtree here, and a subtree cut loose would
    // neither be freed with the tree nor let its nodes' recent-place
    // records go (their parent link would outlive the parent).
    if (m_pSlider == nullptr)
        m_pFirst = m_pSecond = nullptr;
    return TRUE;
}

void CZUDPBarContainer::StorePaneRecentPlace(CZUDPDockingControlBar* pPane)
{
    if (pPane == nullptr)
        return;
    CZUDPSlider* pDefault = pPane->GetDefaultSlider();
    if (IsLiveWindow(pPane) && pPane->GetParentMiniFrame(TRUE) == nullptr && pDefault != nullptr &&
        pDefault->IsAutoHideMode())
        return;
    pPane->GetRecentDockInfo().StoreRecentPlace(this, nullptr);
}

CZUDPDockingControlBar* CZUDPBarContainer::InsertPaneAtRecentPlace(CZUDPDockingControlBar* pPane)
{
    if (pPane == nullptr || m_pManager == nullptr)
        return nullptr;
    CWnd* pSite = GetDockSite();
    const BOOL bDocked = pSite == nullptr || !pSite->IsKindOf(RUNTIME_CLASS(CZUDPMiniFrameWnd));
    const CZUDPRecentDockInfo& info = pPane->GetRecentDockInfo();
    const CRect rectRecorded = info.GetRecentRect(bDocked);
    const int nPercent = UsableShare(info.GetRecentPercent(bDocked));
    const BOOL bFirstPart = info.IsRecentLeftBar(bDocked);

    CRect rectNode;
    CalcSiteRect(rectNode);
    CRect rectAncestor;
    for (CZUDPBarContainer* p = m_pParent; p != nullptr; p = p->m_pParent)
        if (!p->IsEmpty()) {
            p->CalcSiteRect(rectAncestor);
            break;
        }
    CSize sizeMin;
    pPane->GetMinSize(sizeMin);
    int cx = rectNode.Width() >= 1 ? rectNode.Width() : rectAncestor.Width();
    if (cx == 0)
        cx = rectRecorded.Width();
    int cy = rectNode.Height() >= 1 ? rectNode.Height() : rectAncestor.Height();
    if (cy == 0)
        cy = rectRecorded.Height();
    cx = std::max(cx, int(sizeMin.cx));
    cy = std::max(cy, int(sizeMin.cy));
    const CPoint ptOrigin = !rectNode.IsRectEmpty()       ? rectNode.TopLeft()
                            : !rectAncestor.IsRectEmpty() ? rectAncestor.TopLeft()
                                                          : rectRecorded.TopLeft();
    CRect rectPane(ptOrigin, CSize(cx, cy));
    const BOOL bHasContent = !IsEmpty();
    const int nSlider = GetSliderWidth();
    const BOOL bHorz = IsHorizontal();
    if (bHasContent && m_pSlider != nullptr) {
        if (bHorz) {
            const int h = rectNode.Height();
            if (bFirstPart)
                rectPane = CRect(rectNode.left, rectNode.top, rectNode.right, rectNode.top + h * nPercent / 100);
            else
                rectPane = CRect(rectNode.left, rectNode.top + h * (100 - nPercent) / 100 + nSlider, rectNode.right,
                                 rectNode.bottom);
        } else {
            const int w = rectNode.Width();
            if (bFirstPart)
                rectPane = CRect(rectNode.left, rectNode.top, rectNode.left + w * nPercent / 100, rectNode.bottom);
            else
                rectPane = CRect(rectNode.left + w * (100 - nPercent) / 100 + nSlider, rectNode.top, rectNode.right,
                                 rectNode.bottom);
        }
    }

    CZUDPBarContainer* pSub = bFirstPart ? m_pFirstNode : m_pSecondNode;
    if (pSub != nullptr)
        return pSub->InsertPaneAtRecentPlace(pPane);
    if (CZUDPDockingControlBar* pHolder = bFirstPart ? m_pFirst : m_pSecond) {
        // Another pane holds the place now: the returning pane becomes its
        // tab, and the tabbed pane holds the part.
        CZUDPDockingControlBar* pTabbed = nullptr;
        pPane->DockIntoTabs(pHolder, ZUDP_DOCK_BY_DBLCLICK, TRUE, &pTabbed);
        if (pTabbed == nullptr)
            return nullptr;
        CZUDPDockingControlBar*& rPart = bFirstPart ? m_pFirst : m_pSecond;
        if (rPart == pTabbed)
            return pTabbed;  // the holder's place already went to it
        if (rPart != nullptr && m_pManager->IsPaneListed(rPart)) {
            m_pManager->ReplacePane(rPart, pTabbed);
        } else {
            if (!m_pManager->IsPaneListed(pTabbed))
                m_pManager->ReplacePane(nullptr, pTabbed);
            rPart = pTabbed;
        }
        return pTabbed;
    }
    const BOOL bWasEmpty = IsEmpty();
    // A node that held nothing has no room of its own: the nearest
    // ancestor that shows a pane beside it makes the room, as much as that
    // ancestor's part on the way down here kept (its share there, as the
    // layout gives a part shown again).  Taking the ancestor's whole room
    // pressed the other side to its minimum, and the next layout split the
    // ancestor by that side's share: the returning part's own was lost, or
    // not, as the way down held one node more or less.
    CZUDPBarContainer* pRoomFrom = nullptr;
    const CZUDPBarContainer* pPartOnWay = this;
    if (bWasEmpty)
        for (CZUDPBarContainer* p = m_pParent; p != nullptr; pPartOnWay = p, p = p->m_pParent)
            if (p->HasVisiblePane()) {
                pRoomFrom = p;
                break;
            }
    if (pRoomFrom != nullptr && IsLiveWindow(pRoomFrom->m_pSlider)) {
        CRect rectRoom;
        pRoomFrom->CalcSiteRect(rectRoom);  // its other side, which shows
        const BOOL bRoomHorz = pRoomFrom->IsHorizontal();
        const int n = Extent(rectRoom, bRoomHorz);
        if (n > 0) {
            const BOOL bOnFirst = pRoomFrom->m_pFirstNode == pPartOnWay;
            const int nShare = UsableShare(pRoomFrom->ShareOfEmptiedPart(bOnFirst));
            const int nPart = bOnFirst ? n * nShare / 100 : n - n * (100 - nShare) / 100 - pRoomFrom->GetSliderWidth();
            rectPane = rectRoom;
            LONG& nNear = bRoomHorz ? rectPane.top : rectPane.left;
            LONG& nFar = bRoomHorz ? rectPane.bottom : rectPane.right;
            if (bOnFirst)
                nFar = nNear + std::max(nPart, 0);
            else
                nNear = nFar - std::max(nPart, 0);
        } else {
            pRoomFrom = nullptr;
        }
    } else {
        pRoomFrom = nullptr;
    }
    (bFirstPart ? m_pFirst : m_pSecond) = pPane;
    HDWP hdwp = ::BeginDeferWindowPos(10);
    hdwp = pPane->MoveBar(rectPane, FALSE, hdwp);

    CZUDPDockingControlBar* pOther = bFirstPart ? m_pSecond : m_pFirst;
    CZUDPBarContainer* pOtherNode = bFirstPart ? m_pSecondNode : m_pFirstNode;
    const BOOL bOtherContent = !IsPartEmpty(pOther, pOtherNode, FALSE);
    // The other part keeps what shows of the node: a pane hidden there is
    // not laid out with its group, and its old place is no room of the
    // node's.
    CRect rectOther = bOtherContent && !rectNode.IsRectNull() ? rectNode : PartRect(pOther, pOtherNode, TRUE);
    if (m_pSlider != nullptr) {
        CRect rectSlider = rectPane;
        if (bHorz) {
            if (bFirstPart) {
                rectSlider.top = rectPane.bottom;
                rectSlider.bottom = rectSlider.top + nSlider;
                rectOther.top = rectSlider.bottom;
            } else {
                rectSlider.bottom = rectPane.top;
                rectSlider.top = rectSlider.bottom - nSlider;
                rectOther.bottom = rectSlider.top;
            }
        } else {
            if (bFirstPart) {
                rectSlider.left = rectPane.right;
                rectSlider.right = rectSlider.left + nSlider;
                rectOther.left = rectSlider.right;
            } else {
                rectSlider.right = rectPane.left;
                rectSlider.left = rectSlider.right - nSlider;
                rectOther.right = rectSlider.left;
            }
        }
        if (IsLiveWindow(pOther))
            hdwp = pOther->MoveBar(rectOther, FALSE, hdwp);
        else if (pOtherNode != nullptr)
            pOtherNode->ResizeContainer(rectOther, hdwp, FALSE);
        if (IsLiveWindow(m_pSlider)) {
            if (bOtherContent)
                hdwp = m_pSlider->MoveBar(rectSlider, FALSE, hdwp);
            else
                m_pSlider->ShowWindow(SW_HIDE);
        }
    }

    if (bWasEmpty) {
        CZUDPBarContainer* pAncestor = pRoomFrom != nullptr ? pRoomFrom : m_pParent;
        while (pAncestor != nullptr && pAncestor->IsEmpty())
            pAncestor = pAncestor->m_pParent;
        if (pAncestor != nullptr && IsLiveWindow(pAncestor->m_pSlider)) {
            const BOOL bInFirst = pAncestor->m_pFirstNode != nullptr && pAncestor->m_pFirstNode->FindNode(this, 3);
            const BOOL bInSecond =
                pAncestor->m_pSecondNode != nullptr && pAncestor->m_pSecondNode->FindNode(this, 3);
            if (bInFirst || bInSecond) {
                CRect rectUnion = rectPane;
                if (bOtherContent)
                    rectUnion.UnionRect(&rectUnion, &rectOther);
                const BOOL bAncHorz = pAncestor->IsHorizontal();
                const int nExtent = (bAncHorz ? rectPane.Height() : rectPane.Width()) + pAncestor->GetSliderWidth();
                CRect rectSlider;
                pAncestor->m_pSlider->GetWindowRect(&rectSlider);
                if (pSite != nullptr)
                    pSite->ScreenToClient(&rectSlider);
                const int w = pAncestor->GetSliderWidth();
                if (bAncHorz) {
                    rectSlider.top = bInFirst ? rectUnion.bottom : rectUnion.top - w;
                    rectSlider.bottom = rectSlider.top + w;
                } else {
                    rectSlider.left = bInFirst ? rectUnion.right : rectUnion.left - w;
                    rectSlider.right = rectSlider.left + w;
                }
                hdwp = pAncestor->m_pSlider->MoveBar(rectSlider, FALSE, hdwp);
                pAncestor->ResizeSide(bInFirst ? nExtent : -nExtent, !bInFirst, hdwp);
            }
        }
    }
    if (hdwp != nullptr)
        ::EndDeferWindowPos(hdwp);
    return pPane;
}

CZUDPBarContainer* CZUDPBarContainer::Copy(CZUDPBarContainer* pParent)
{
    CRuntimeClass* pClass = m_pManager != nullptr ? m_pManager->GetNodeClass() : nullptr;
    CZUDPBarContainer* pCopy = pClass != nullptr ? DYNAMIC_DOWNCAST(CZUDPBarContainer, pClass->CreateObject())
                                                 : nullptr;
    if (pCopy == nullptr)
        pCopy = new CZUDPBarContainer;
    pCopy->m_pManager = m_pManager;
    pCopy->m_pParent = pParent;
    pCopy->m_nPercent = m_nPercent;
    if (IsPaneVisible(m_pFirst)) {
        pCopy->m_pFirst = m_pFirst;
        m_pFirst = nullptr;
    }
    if (IsPaneVisible(m_pSecond)) {
        pCopy->m_pSecond = m_pSecond;
        m_pSecond = nullptr;
    }
    if (m_pFirstNode != nullptr)
        pCopy->m_pFirstNode = m_pFirstNode->Copy(pCopy);
    if (m_pSecondNode != nullptr)
        pCopy->m_pSecondNode = m_pSecondNode->Copy(pCopy);
    if (IsLiveWindow(m_pSlider) && (m_pSlider->GetStyle() & WS_VISIBLE) != 0) {
        m_nSavedSliderStyle = int(m_pSlider->GetSliderStyle());
        m_bSavedHorz = m_pSlider->IsHorizontal();
        m_pSlider->GetWindowRect(&m_rectSavedSlider);
        if (CWnd* pSite = GetDockSite())
            pSite->ScreenToClient(&m_rectSavedSlider);
        pCopy->m_pSlider = m_pSlider;
        m_pSlider = nullptr;
    }
    return pCopy;
}

void CZUDPBarContainer::DisposeTree(CZUDPBarContainer* pNode)
{
    if (pNode == nullptr)
        return;
    if (pNode->m_nRefCount <= 0 || pNode->m_bReleased) {
        pNode->m_bReleased = TRUE;
        delete pNode;
        return;
    }
    // A recent-place record still points here: the node leaves with its
    // tree but is parked with the released nodes, so that the record can
    // let go of it safely later.
    pNode->DeleteSubNodes();
    pNode->m_pFirst = pNode->m_pSecond = nullptr;
    pNode->m_pSlider = nullptr;
    pNode->m_pParent = nullptr;
    pNode->m_pManager = nullptr;
    pNode->MarkReleased();
}

void CZUDPBarContainer::DeleteSubNodes()
{
    if (m_pFirstNode != nullptr) {
        CZUDPBarContainer* pNode = m_pFirstNode;
        m_pFirstNode = nullptr;
        DisposeTree(pNode);
    }
    if (m_pSecondNode != nullptr) {
        CZUDPBarContainer* pNode = m_pSecondNode;
        m_pSecondNode = nullptr;
        DisposeTree(pNode);
    }
    if (IsLiveWindow(m_pSlider) && !m_pSlider->IsDefault()) {
        CZUDPSlider* pSlider = m_pSlider;
        m_pSlider = nullptr;
        pSlider->DestroyWindow();
    }
}

void CZUDPBarContainer::Release()
{
    if (m_nRefCount > 0)
        --m_nRefCount;
    if (m_nRefCount == 0 && !m_bReleased) {
        // The tree looks for nodes emptied meanwhile.
        CZUDPBarContainer* pRoot = this;
        while (pRoot->m_pParent != nullptr)
            pRoot = pRoot->m_pParent;
        pRoot->ReleaseEmptyNodes();
    }
}

void CZUDPBarContainer::ReleaseEmptyNodes(BOOL bReleaseSlider)
{
    // Letting an emptied tree's default slider go destroys the slider, its
    // tree manager and every node of the tree, this one included: the
    // sliders are collected (by handle) while the walk runs and let go
    // only when the outermost walk is over.
    {
        const ReleaseWalk walk;
        ReleaseEmptySubNodes();
    }
    if (g_nReleaseWalks > 0)
        return;
    std::vector<HWND> sliders;
    sliders.swap(PendingSliders());
    if (!bReleaseSlider)
        return;
    for (HWND hSlider : sliders) {
        CZUDPSlider* pSlider =
            ::IsWindow(hSlider) ? DYNAMIC_DOWNCAST(CZUDPSlider, CWnd::FromHandlePermanent(hSlider)) : nullptr;
        if (pSlider != nullptr)
            pSlider->ReleaseIfEmpty();
    }
}

void CZUDPBarContainer::ReleaseEmptySubNodes()
{
    if (m_pFirstNode != nullptr)
        m_pFirstNode->ReleaseEmptySubNodes();
    if (m_pSecondNode != nullptr)
        m_pSecondNode->ReleaseEmptySubNodes();
    if (m_pParent != nullptr)
        ReleaseIfEmpty();
}

void CZUDPBarContainer::RemoveInvalidPanes()
{
    if (m_pManager != nullptr) {
        if (m_pFirst != nullptr && !m_pManager->IsPaneValid(m_pFirst))
            m_pFirst = nullptr;
        if (m_pSecond != nullptr && !m_pManager->IsPaneValid(m_pSecond))
            m_pSecond = nullptr;
    }
    if (m_pFirstNode != nullptr)
        m_pFirstNode->RemoveInvalidPanes();
    if (m_pSecondNode != nullptr)
        m_pSecondNode->RemoveInvalidPanes();
}

void CZUDPBarContainer::ReleaseIfEmpty()
{
    if (m_bReleased || m_nRefCount > 0)
        return;
    const int nContent = (m_pFirst != nullptr) + (m_pSecond != nullptr) + (m_pFirstNode != nullptr) +
                         (m_pSecondNode != nullptr);
    if (nContent > 1)
        return;
    // A hidden pane alone here keeps the node: the node's share of its
    // parent is the room the pane comes back to when it shows (a closed
    // pane shown again, an away one back hidden in its kept part); its own
    // share is of this node, and a pane shown takes at most half of the
    // node it shows in.
    if (const CZUDPDockingControlBar* pAlone = m_pFirst != nullptr ? m_pFirst : m_pSecond;
        nContent == 1 && pAlone != nullptr && IsMappedWindow(pAlone) && !IsPaneVisible(pAlone))
        return;
    if ((m_pSlider != nullptr && m_pSlider->IsDefault()) || m_pParent == nullptr || m_pParent->m_pParent == nullptr) {
        if (m_pManager != nullptr && m_pManager->GetDefaultSlider() != nullptr && IsEmpty() &&
            m_pManager->IsEmpty()) {
            CZUDPSlider* pSlider = m_pManager->GetDefaultSlider();
            if (g_nReleaseWalks > 0) {
                // A walk over the tree is under way (ReleaseEmptyNodes).
                if (IsLiveWindow(pSlider))
                    PendingSliders().push_back(pSlider->m_hWnd);
            } else {
                pSlider->ReleaseIfEmpty();
            }
        }
        return;
    }
    // Leave the parent: the part that pointed here takes what is left, and
    // this node's share of the parent with it.  Its own share was of this
    // node, which it no longer splits with anything: a part that shows no
    // pane keeps that share for when it shows again (a closed pane shown,
    // an away one back in its kept part), and no window gives it another.
    CZUDPBarContainer* pParent = m_pParent;
    const BOOL bFirst = pParent->m_pFirstNode == this;
    if (!bFirst && pParent->m_pSecondNode != this)
        return;
    CZUDPDockingControlBar* pPane = m_pFirst != nullptr ? m_pFirst : m_pSecond;
    CZUDPBarContainer* pNode = m_pFirstNode != nullptr ? m_pFirstNode : m_pSecondNode;
    (bFirst ? pParent->m_pFirstNode : pParent->m_pSecondNode) = pNode;
    if (pNode != nullptr) {
        pNode->m_pParent = pParent;
        pNode->m_nPercent = m_nPercent;
    }
    if (pPane != nullptr) {
        (bFirst ? pParent->m_pFirst : pParent->m_pSecond) = pPane;
        pPane->SetLastPercent(m_nPercent);
    }
    m_pFirst = m_pSecond = nullptr;
    m_pFirstNode = m_pSecondNode = nullptr;
    if (m_pSlider != nullptr) {
        CZUDPSlider* pSlider = m_pSlider;
        m_pSlider = nullptr;
        if (m_pManager != nullptr)
            m_pManager->ForgetSlider(pSlider);
        if (IsLiveWindow(pSlider))
            pSlider->DestroyWindow();
    }
    m_pParent = nullptr;
    MarkReleased();
}

// ---------------------------------------------------------------------------
// Archive

// The node's sides as the next start reads them back: a node that start
// lets go is written as its other side, as ReleaseIfEmpty decides at that
// start's first save, where no pane holds a node's place any more but an
// away pane its part is kept for.  So a part the run remembers for no pane
// that comes back to it (a node a pane's place before it became a tab
// still holds), which no start brings back, is not written, and the layout
// a start reads is the one it writes.
CZUDPBarContainer::WrittenShape CZUDPBarContainer::ShapeAsWritten() const
{
    WrittenShape shape;
    for (const BOOL bFirst : {TRUE, FALSE}) {
        CZUDPDockingControlBar* pPane = bFirst ? m_pFirst : m_pSecond;
        const CZUDPBarContainer* pNode = bFirst ? m_pFirstNode : m_pSecondNode;
        WrittenSide& side = shape.sides[bFirst ? 0 : 1];
        if (IsLiveWindow(pPane)) {
            side.pPane = pPane;
        } else if (pNode != nullptr) {
            const WrittenShape inner = pNode->ShapeAsWritten();
            if (!inner.bLetGo)
                side.pNode = const_cast<CZUDPBarContainer*>(pNode);
            else
                side = !inner.sides[0].IsVacant() ? inner.sides[0] : inner.sides[1];
        } else {
            side.nKeptID = KeptForPaneId(bFirst);
        }
    }
    if ((m_pSlider != nullptr && m_pSlider->IsDefault()) || m_pParent == nullptr || m_pParent->m_pParent == nullptr)
        return shape;
    const WrittenSide& first = shape.sides[0];
    const WrittenSide& second = shape.sides[1];
    // A part kept for an away pane holds the node at that start too (the
    // pane's recent place names it again).
    if ((!first.IsVacant() && !second.IsVacant()) || first.nKeptID != 0 || second.nKeptID != 0)
        return shape;
    // A hidden pane alone keeps the node.
    const CZUDPDockingControlBar* pAlone = first.pPane != nullptr ? first.pPane : second.pPane;
    shape.bLetGo = pAlone == nullptr || !IsMappedWindow(pAlone) || IsPaneVisible(pAlone);
    return shape;
}

void CZUDPBarContainer::PrepareSidesForWriting()
{
    const WrittenShape shape = ShapeAsWritten();
    m_writtenSides[0] = shape.sides[0];
    m_writtenSides[1] = shape.sides[1];
    for (CZUDPBarContainer* pNode : {m_pFirstNode, m_pSecondNode})
        if (pNode != nullptr)
            pNode->PrepareSidesForWriting();
}

void CZUDPBarContainer::SerializePart(CArchive& ar, CZUDPDockingControlBar*& rpPane, int& nLoadedID,
                                      CList<int, int>& lstTabIDs)
{
    if (ar.IsStoring()) {
        // A pane without an id of its own is written as a tabbed-pane
        // record when it is a tabbed pane with tabs; any other part without
        // an id is saved empty.
        // A part kept for a pane that is away (pinned to a strip, or shown
        // as a tabbed document) names that pane: the next start puts it
        // back there.
        const WrittenSide& side = m_writtenSides[&rpPane == &m_pFirst ? 0 : 1];
        int nID = side.nKeptID;
        CZUDPBaseTabbedBar* pTabbed = nullptr;
        if (side.pPane != nullptr) {
            CZUDPDockingControlBar* pPane = side.pPane;
            nID = pPane->GetDlgCtrlID();
            if (nID == -1 || nID == 0xFFFF) {
                pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pPane);
                if (pTabbed == nullptr || pTabbed->GetTabCount() == 0 || pTabbed->GetTabWnd() == nullptr)
                    pTabbed = nullptr;
                nID = pTabbed != nullptr ? -1 : 0;
            }
        }
        ar << nID;
        if (pTabbed != nullptr) {
            pTabbed->StoreTabPaneIds(ar);
            ar.WriteObject(pTabbed);
            ar << int32_t(pTabbed->GetStyle());
            pTabbed->SerializeTabWindow(ar);
        }
        return;
    }
    int nID = 0;
    ar >> nID;
    nLoadedID = nID;
    if (nID != -1)
        return;
    CList<UINT, UINT> ids;
    CZUDPBaseTabbedBar::LoadTabPaneIds(ar, ids);
    CZUDPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, ar.ReadOwnedObject(RUNTIME_CLASS(CZUDPBaseTabbedBar)));
    if (pTabbed == nullptr)
        AfxThrowArchiveException(CArchiveException::badClass);
    int32_t nStyle = 0;
    try {
        ar >> nStyle;
    } catch (...) {
        delete pTabbed;
        throw;
    }
    // The pane stays a child whatever the archive says.
    const DWORD dwStyle =
        (DWORD(nStyle) & ~DWORD(WS_POPUP | WS_CAPTION | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE)) | WS_CHILD;
    // The archived flag is not ours to keep: until its window is made the
    // object is the loader's to delete.
    pTabbed->SetAutoDestroy(FALSE);
    // Creation takes the docked rect as the place it floated at last; the
    // archive's own floating rect is kept.
    const CRect rectFloating = pTabbed->GetRecentDockInfo().m_rectRecentFloatingRect;
    // So does the side the archive named (creation takes the style's).
    const DWORD dwSide = pTabbed->GetBarStyle() & CBRS_ALIGN_ANY;
    CWnd* pSite = GetDockSite();
    if (!IsLiveWindow(pSite) ||
        !pTabbed->CreateBar("", pSite, pTabbed->GetRecentDockedRect(), TRUE, (UINT)-1, dwStyle, 0, 0x0F)) {
        // No window: the tab data is stepped over and the part stays empty.
        if (pTabbed->GetSafeHwnd() != nullptr)
            pTabbed->DestroyWindow();
        delete pTabbed;
        CList<CZUDPRestoredTabInfo*, CZUDPRestoredTabInfo*> scratch;
        int nActive = 0, nLocation = 0;
        CZUDPBaseTabWnd::ReadSavedTabs(ar, scratch, nActive, nLocation);
        while (!scratch.IsEmpty())
            delete scratch.RemoveHead();
        nLoadedID = 0;
        return;
    }
    // A pane a loaded layout made belongs to the library: it deletes
    // itself with its window.
    pTabbed->SetAutoDestroy(TRUE);
    pTabbed->SetMadeByLibrary();
    pTabbed->GetRecentDockInfo().m_rectRecentFloatingRect = rectFloating;
    pTabbed->SetDockedSide(dwSide);
    try {
        pTabbed->SerializeTabWindow(ar);
    } catch (...) {
        pTabbed->DestroyWindow();
        throw;
    }
    rpPane = pTabbed;
    lstTabIDs.RemoveAll();
    for (POSITION pos = ids.GetHeadPosition(); pos != nullptr;)
        lstTabIDs.AddTail(int(ids.GetNext(pos)));
}

const CZUDPBarContainer* CZUDPBarContainer::NodeOfPartNow(BOOL bFirst) const
{
    const CZUDPBarContainer* pNode = this;
    while (CZUDPBarContainer* pSub = bFirst ? pNode->m_pFirstNode : pNode->m_pSecondNode)
        pNode = pSub;
    return pNode;
}

CZUDPDockingControlBar* CZUDPBarContainer::PaneHoldingPart(BOOL bFirst) const
{
    const CZUDPBarContainer* pNode = NodeOfPartNow(bFirst);
    return bFirst ? pNode->m_pFirst : pNode->m_pSecond;
}

CZUDPDockingControlBar* CZUDPBarContainer::FindPaneByTabId(UINT nID) const
{
    if (m_pFirst != nullptr && m_lstFirstTabIDs.Find(int(nID)) != nullptr)
        return m_pFirst;
    if (m_pSecond != nullptr && m_lstSecondTabIDs.Find(int(nID)) != nullptr)
        return m_pSecond;
    CZUDPDockingControlBar* pPane = m_pFirstNode != nullptr ? m_pFirstNode->FindPaneByTabId(nID) : nullptr;
    if (pPane == nullptr && m_pSecondNode != nullptr)
        pPane = m_pSecondNode->FindPaneByTabId(nID);
    return pPane;
}

const CList<int, int>* CZUDPBarContainer::GetLoadedTabIds(const CZUDPDockingControlBar* pPane) const
{
    if (pPane == nullptr)
        return nullptr;
    if (m_pFirst == pPane && !m_lstFirstTabIDs.IsEmpty())
        return &m_lstFirstTabIDs;
    if (m_pSecond == pPane && !m_lstSecondTabIDs.IsEmpty())
        return &m_lstSecondTabIDs;
    const CList<int, int>* pIds = m_pFirstNode != nullptr ? m_pFirstNode->GetLoadedTabIds(pPane) : nullptr;
    if (pIds == nullptr && m_pSecondNode != nullptr)
        pIds = m_pSecondNode->GetLoadedTabIds(pPane);
    return pIds;
}

void CZUDPBarContainer::CollectLoadedTabbedPanes(CObList& list) const
{
    if (m_pFirst != nullptr && !m_lstFirstTabIDs.IsEmpty())
        list.AddTail(m_pFirst);
    if (m_pSecond != nullptr && !m_lstSecondTabIDs.IsEmpty())
        list.AddTail(m_pSecond);
    if (m_pFirstNode != nullptr)
        m_pFirstNode->CollectLoadedTabbedPanes(list);
    if (m_pSecondNode != nullptr)
        m_pSecondNode->CollectLoadedTabbedPanes(list);
}

void CZUDPBarContainer::ForgetPanes()
{
    m_pFirst = m_pSecond = nullptr;
    if (m_pFirstNode != nullptr)
        m_pFirstNode->ForgetPanes();
    if (m_pSecondNode != nullptr)
        m_pSecondNode->ForgetPanes();
}

void CZUDPBarContainer::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        PrepareSidesForWriting();
    LoadSubtree(ar, 0);
}

namespace {
// How deep the trees being read nest, counted across the managers of the
// sliders that hold them.
int s_nBarTreeReadDepth = 0;

struct BarTreeReadLevel {
    BarTreeReadLevel() { ++s_nBarTreeReadDepth; }
    ~BarTreeReadLevel() { --s_nBarTreeReadDepth; }
    BarTreeReadLevel(const BarTreeReadLevel&) = delete;
    BarTreeReadLevel& operator=(const BarTreeReadLevel&) = delete;
};
} // namespace

void CZUDPBarContainer::LoadSubtree(CArchive& ar, int nDepth)
{
    if (nDepth > kMaxLoadDepth)
        AfxThrowArchiveException(CArchiveException::badIndex);
    const BarTreeReadLevel level;
    if (ar.IsLoading() && s_nBarTreeReadDepth > kMaxLoadDepth)
        AfxThrowArchiveException(CArchiveException::badIndex);
    SerializePart(ar, m_pFirst, m_nLoadedFirstID, m_lstFirstTabIDs);
    SerializePart(ar, m_pSecond, m_nLoadedSecondID, m_lstSecondTabIDs);
    if (ar.IsStoring()) {
        if (m_pSlider != nullptr) {
            ar << m_pSlider->GetSliderID();
            m_pSlider->Serialize(ar);
        } else {
            ar << 0;
        }
        for (const BOOL bFirst : {TRUE, FALSE}) {
            CZUDPBarContainer* pNode = m_writtenSides[bFirst ? 0 : 1].pNode;
            ar << int(pNode != nullptr ? 1 : 0);
            if (pNode != nullptr)
                pNode->LoadSubtree(ar, nDepth + 1);
        }
        return;
    }
    int nSliderID = 0;
    ar >> nSliderID;
    m_nLoadedSliderID = nSliderID;
    if (nSliderID != 0) {
        CRuntimeClass* pClass = g_sliderClass != nullptr ? g_sliderClass : RUNTIME_CLASS(CZUDPSlider);
        CZUDPSlider* pSlider = DYNAMIC_DOWNCAST(CZUDPSlider, pClass->CreateObject());
        if (pSlider == nullptr)
            AfxThrowArchiveException(CArchiveException::badClass);
        pSlider->Init(FALSE, GetDockSite());
        try {
            pSlider->Serialize(ar);
        } catch (...) {
            if (pSlider->m_hWnd != nullptr)
                pSlider->DestroyWindow();  // deletes itself
            else
                delete pSlider;
            throw;
        }
        m_pSlider = pSlider;
        if (m_pManager != nullptr)
            m_pManager->AddSlider(pSlider);
    }
    for (int i = 0; i < 2; ++i) {
        int nFlag = 0;
        ar >> nFlag;
        if (nFlag == 0)
            continue;
        CRuntimeClass* pClass = m_pManager != nullptr ? m_pManager->GetNodeClass() : nullptr;
        CZUDPBarContainer* pNode =
            pClass != nullptr ? DYNAMIC_DOWNCAST(CZUDPBarContainer, pClass->CreateObject()) : nullptr;
        if (pNode == nullptr)
            pNode = new CZUDPBarContainer;
        pNode->m_pManager = m_pManager;
        pNode->m_pParent = this;
        (i == 0 ? m_pFirstNode : m_pSecondNode) = pNode;
        pNode->LoadSubtree(ar, nDepth + 1);
    }
}
