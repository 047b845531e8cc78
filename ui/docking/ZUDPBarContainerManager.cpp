/*
 * Keeps the layout tree of one dock site, together with flat lists of the panes and sliders in it,
 * and carries out inserts, removals, sizing, hit tests and archiving on both. The nodes hold the
 * splits; the lists give the order of panes and a quick membership test, so an edit has to change
 * tree and list together. Create must come first, as most edits do nothing without a root. A pane
 * usually enters by InsertPane, which makes a slider and a node around the target, and leaves by
 * RemovePane, which records its neighbours so that AddPaneAtRecentPlace can put it back.
 */
#include "ui/docking/ZUDPBarContainerManager.h"

#include "framework/Archive.h"
#include "framework/Exceptions.h"
#include "framework/win/WindowHelpers.h"
#include "framework/win/Wnd.h"
#include "ui/docking/ZUDPBarContainer.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPGlobalUtils.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"
#include "ui/docking/ZUDPSmartDockingManager.h"

#include <algorithm>
#include <utility>

IMPLEMENT_DYNCREATE(CZUDPBarContainerManager, CObject)

CRuntimeClass* g_sliderManagerClass = RUNTIME_CLASS(CZUDPBarContainerManager);

namespace {

// Ids of new sliders, shared by every manager of the library.
int g_nSliderIDCounter = 1;

// Reads the window's own WS_VISIBLE style, so a pane still counts as shown while its parent frame
// is hidden.
BOOL TreeWndShown(const CWnd* pWnd) { return IsLiveWindow(pWnd) && (pWnd->GetStyle() & WS_VISIBLE) != 0; }

// Reads the entry without advancing; callers step on with GetNext themselves afterwards.
CZUDPDockingControlBar* TreePaneAt(const CObList& list, POSITION pos)
{
    return static_cast<CZUDPDockingControlBar*>(list.GetAt(pos));
}

} // namespace

// The nodes are disposed of only while this manager owns them. After InsertManager has handed the
// tree over, the nodes and the sliders still listed here serve another manager, so neither the
// tree nor the sliders' back pointers are touched. Clearing the lists drops pointers and destroys
// no window.
CZUDPBarContainerManager::~CZUDPBarContainerManager()
{
    if (m_bOwnsTree) {
        // The sliders outlive this object, so their back pointers are cleared before the tree
        // goes.
        for (POSITION pos = m_lstSliders.GetHeadPosition(); pos != nullptr;)
            static_cast<CZUDPSlider*>(m_lstSliders.GetNext(pos))->SetManager(nullptr);
        m_lstSliders.RemoveAll();
        CZUDPBarContainer::DisposeTree(m_pRoot);
    }
    m_pRoot = nullptr;
    m_lstPanes.RemoveAll();
    m_lstSliders.RemoveAll();
}

int CZUDPBarContainerManager::GetSliderIDCounter() { return g_nSliderIDCounter; }

// Gives the id for a new slider: -1 asks for the next free number, another value is kept if
// possible. The shared counter is first moved past a requested id, so later sliders don't meet it.
// With the counter at 5, a request for 9 moves it to 10 and gives 9; if a slider listed here
// already has 9, the result is 10 and the counter goes to 11.
int CZUDPBarContainerManager::TakeSliderID(int nID) const
{
    if (nID == -1)
        return g_nSliderIDCounter++;
    if (nID >= g_nSliderIDCounter)
        g_nSliderIDCounter = nID + 1;
    for (POSITION pos = m_lstSliders.GetHeadPosition(); pos != nullptr;) {
        if (static_cast<CZUDPSlider*>(m_lstSliders.GetNext(pos))->GetSliderID() == nID)
            return g_nSliderIDCounter++;
    }
    return nID;
}

// Starts the site with an empty root node. A tree from an earlier call is disposed of only if it
// is still owned, since after a handover the old root belongs to another manager.
BOOL CZUDPBarContainerManager::Create(CWnd* pDockSite, CZUDPSlider* pDefaultSlider, CRuntimeClass* pNodeClass)
{
    m_pDockSite = pDockSite;
    m_pDefaultSlider = pDefaultSlider;
    m_pNodeClass = pNodeClass;
    if (m_bOwnsTree)
        CZUDPBarContainer::DisposeTree(m_pRoot);
    m_pRoot = NewNode(nullptr, nullptr, nullptr);
    m_bOwnsTree = TRUE;
    return TRUE;
}

// Makes a node that belongs to this manager but hangs under no parent yet; the caller links it
// into the tree or deletes it. The node class given to Create is used when there is one, and the
// plain node class stands in when that class gives no usable object. Objects made through a
// runtime class take no arguments, so the panes and the slider are set afterwards.
CZUDPBarContainer* CZUDPBarContainerManager::NewNode(CZUDPDockingControlBar* pFirst, CZUDPDockingControlBar* pSecond,
                                                     CZUDPSlider* pSlider)
{
    CZUDPBarContainer* pNode = nullptr;
    if (m_pNodeClass != nullptr)
        pNode = DYNAMIC_DOWNCAST(CZUDPBarContainer, m_pNodeClass->CreateObject());
    if (pNode == nullptr)
        pNode = new CZUDPBarContainer;
    pNode->SetManager(this, FALSE);
    pNode->SetPane(pFirst, TRUE);
    pNode->SetPane(pSecond, FALSE);
    pNode->SetSlider(pSlider);
    return pNode;
}

// The const_cast serves the list's search, which takes a non-const pointer; the pane is not
// changed.
BOOL CZUDPBarContainerManager::IsPaneListed(const CZUDPDockingControlBar* pPane) const
{
    return pPane != nullptr && m_lstPanes.Find(const_cast<CZUDPDockingControlBar*>(pPane)) != nullptr;
}

std::vector<int> CZUDPBarContainerManager::KeptPartIds() const
{
    std::vector<int> ids;
    if (m_pRoot != nullptr)
        m_pRoot->CollectKeptPartIds(ids);
    return ids;
}

CZUDPBarContainer* CZUDPBarContainerManager::FindKeptPart(int nID, BOOL& bFirst)
{
    return m_pRoot != nullptr ? m_pRoot->FindKeptPart(nID, bFirst) : nullptr;
}

// A pane is named when a part holds it now, or when a part read from an archive is kept for its
// control id and still empty. The early return covers two cases: null gives FALSE, a pane found in
// a node gives TRUE.
BOOL CZUDPBarContainerManager::TreeNamesPane(CZUDPDockingControlBar* pPane)
{
    BOOL bFirst = FALSE;
    if (pPane == nullptr || FindNodeOf(pPane, bFirst) != nullptr)
        return pPane != nullptr;
    const int nID = IsLiveWindow(pPane) ? pPane->GetDlgCtrlID() : 0;
    return FindKeptPart(nID, bFirst) != nullptr;
}

BOOL CZUDPBarContainerManager::KeepsPartForAwayPane() const
{
    return m_pRoot != nullptr && m_pRoot->KeepsPartForAwayPane();
}

// The counterpart of FindKeptPart: it fills the part. The pane is listed only after a part has
// taken it, so a refusal leaves tree and list as they were. A pane that is already listed is
// turned away, as it would otherwise sit in two parts.
BOOL CZUDPBarContainerManager::TakeKeptPane(int nID, CZUDPDockingControlBar* pPane)
{
    if (pPane == nullptr || m_pRoot == nullptr || IsPaneListed(pPane) || !m_pRoot->FillKeptPart(nID, pPane))
        return FALSE;
    m_lstPanes.AddTail(pPane);
    return TRUE;
}

BOOL CZUDPBarContainerManager::IsRightToLeftSite() const
{
    return IsLiveWindow(m_pDockSite) && (m_pDockSite->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
}

// Lists a slider once and points it back at this manager. A slider that is already listed is left
// alone, its back pointer included.
void CZUDPBarContainerManager::AddSlider(CZUDPSlider* pSlider)
{
    if (pSlider == nullptr || m_lstSliders.Find(pSlider) != nullptr)
        return;
    m_lstSliders.AddTail(pSlider);
    pSlider->SetManager(this);
}

int CZUDPBarContainerManager::CountNodes() const { return m_pRoot != nullptr ? m_pRoot->CountNodes() : 0; }

int CZUDPBarContainerManager::SumRefCounts() const { return m_pRoot != nullptr ? m_pRoot->SumRefCounts() : 0; }

// ---------------------------------------------------------------------------
// Editing

void CZUDPBarContainerManager::AddPane(CZUDPDockingControlBar* pPane)
{
    if (pPane == nullptr || m_pRoot == nullptr || IsPaneListed(pPane))
        return;
    // The pane becomes the root's first part, with no slider and no new node. A pane that is to
    // share room with another one goes through InsertPane instead, which splits the target's
    // place.
    m_pRoot->SetPane(pPane, TRUE);
    m_lstPanes.AddTail(pPane);
}

// Makes a slider window in the dock site, shows it and lists it. It belongs to no node yet: the
// caller has to hand it to one, or MoveSlider will find no split to move. The result is null, with
// nothing listed, when the object or its window cannot be made; an id taken for a failed window is
// not given back.
CZUDPSlider* CZUDPBarContainerManager::CreateSlider(CRect rectSlider, DWORD dwSliderStyle, int nID)
{
    CRuntimeClass* pClass = g_sliderClass != nullptr ? g_sliderClass : RUNTIME_CLASS(CZUDPSlider);
    CZUDPSlider* pSlider = DYNAMIC_DOWNCAST(CZUDPSlider, pClass->CreateObject());
    if (pSlider == nullptr)
        return nullptr;
    pSlider->Init(FALSE);
    if (!pSlider->CreateSliderDefault(dwSliderStyle, rectSlider, m_pDockSite, TakeSliderID(nID))) {
        delete pSlider;
        return nullptr;
    }
    pSlider->ShowWindow(SW_SHOW);
    AddSlider(pSlider);
    return pSlider;
}

// Divides the target's rectangle between a new pane, a slider and the rest of the target. All
// three rectangles are results: rectTarget comes back smaller, rectNew and rectSlider are placed
// on the requested side. The three must be in the same coordinates, and nothing on screen is
// moved. With a target from 0 to 400, a new pane 150 wide and left alignment, the pane gets 0 to
// 150, the slider starts at 150, and the target begins where the slider ends.
void CZUDPBarContainerManager::CalcPreviewRect(CRect& rectTarget, CRect& rectNew, CRect& rectSlider,
                                               DWORD& dwSliderStyle, DWORD dwAlignment, int nMinWidth,
                                               int nMinHeight)
{
    if (rectNew.Width() < nMinWidth)
        rectNew.right = rectNew.left + nMinWidth;
    if (rectNew.Height() < nMinHeight)
        rectNew.bottom = rectNew.top + nMinHeight;
    const int w = CZUDPSlider::kDefaultWidth;
    int l;
    // Top and bottom alignment take this branch: the pane and the slider span the target's full
    // width, and the height is what gets split. The other branch does the same with the axes
    // exchanged.
    if ((dwAlignment & 0xA000) != 0) {
        rectNew.left = rectSlider.left = rectTarget.left;
        rectNew.right = rectSlider.right = rectTarget.right;
        // The new pane gets at most half of the target. The cap is applied after the minimum size
        // above, so it wins: in a target 300 high, a pane whose minimum is 200 gets 150.
        l = std::min(rectTarget.Height() / 2, rectNew.Height());
        dwSliderStyle = CZUDPSlider::kHorizontal;
    } else {
        rectNew.top = rectSlider.top = rectTarget.top;
        rectNew.bottom = rectSlider.bottom = rectTarget.bottom;
        l = std::min(rectTarget.Width() / 2, rectNew.Width());
        dwSliderStyle = CZUDPSlider::kVertical;
    }
    // The cross axis is settled by now, and this places the pieces along the split. Each case
    // works inward from the target's outer edge: pane, then slider, then what is left of the
    // target, so the three touch without overlapping.
    switch (dwAlignment & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_LEFT:
        rectNew.left = rectTarget.left;
        rectNew.right = rectTarget.left + l;
        rectSlider.left = rectNew.right;
        rectSlider.right = rectSlider.left + w;
        rectTarget.left = rectSlider.right;
        break;
    case CBRS_ALIGN_TOP:
        rectNew.top = rectTarget.top;
        rectNew.bottom = rectTarget.top + l;
        rectSlider.top = rectNew.bottom;
        rectSlider.bottom = rectSlider.top + w;
        rectTarget.top = rectSlider.bottom;
        break;
    case CBRS_ALIGN_RIGHT:
        rectNew.right = rectTarget.right;
        rectNew.left = rectTarget.right - l;
        rectSlider.right = rectNew.left;
        rectSlider.left = rectSlider.right - w;
        rectTarget.right = rectSlider.left;
        break;
    case CBRS_ALIGN_BOTTOM:
        rectNew.bottom = rectTarget.bottom;
        rectNew.top = rectTarget.bottom - l;
        rectSlider.bottom = rectNew.top;
        rectSlider.top = rectSlider.bottom - w;
        rectTarget.bottom = rectSlider.top;
        break;
    default:
        break;
    }
}

// Docks a new pane beside a listed one. The target's rectangle is divided by CalcPreviewRect, both
// windows are moved, and a node holding the two panes and a fresh slider takes the target's place
// in the tree. The target must be listed and the new pane must not be; exactly one side has to be
// given. The last two parameters are not used.
BOOL CZUDPBarContainerManager::InsertPane(CZUDPDockingControlBar* pNew, CZUDPDockingControlBar* pTarget,
                                          DWORD dwAlignment, BOOL, BOOL)
{
    if (pNew == nullptr || pTarget == nullptr || pNew == pTarget || !IsPaneListed(pTarget) || IsPaneListed(pNew))
        return FALSE;
    // A target listed but held by no part (a damaged layout can list one)
    // has no place to split: nothing moves and no slider is made.
    BOOL bTargetFirst = FALSE;
    if (FindNodeOf(pTarget, bTargetFirst) == nullptr)
        return FALSE;
    DWORD dwSide = dwAlignment & CBRS_ALIGN_ANY;
    if (dwSide != CBRS_ALIGN_LEFT && dwSide != CBRS_ALIGN_TOP && dwSide != CBRS_ALIGN_RIGHT &&
        dwSide != CBRS_ALIGN_BOTTOM)
        return FALSE;
    // The place in the list follows the side as the caller gave it, before the right-to-left swap
    // below. The rectangles and the order of the two parts in the node use the swapped side.
    const BOOL bBefore = dwSide == CBRS_ALIGN_LEFT || dwSide == CBRS_ALIGN_TOP;
    const POSITION posTarget = m_lstPanes.Find(pTarget);
    if (bBefore)
        m_lstPanes.InsertBefore(posTarget, pNew);
    else
        m_lstPanes.InsertAfter(posTarget, pNew);

    if (IsRightToLeftSite()) {
        if (dwSide == CBRS_ALIGN_LEFT)
            dwSide = CBRS_ALIGN_RIGHT;
        else if (dwSide == CBRS_ALIGN_RIGHT)
            dwSide = CBRS_ALIGN_LEFT;
    }
    // Window rectangles are read in screen coordinates and turned into the dock site's client
    // coordinates, which SetWindowPos expects for child windows. A new pane without a window
    // starts from an empty rectangle and gets its size from the minimum below.
    CRect rectTarget, rectNew, rectSlider;
    pTarget->GetWindowRect(&rectTarget);
    if (IsLiveWindow(pNew))
        pNew->GetWindowRect(&rectNew);
    if (IsLiveWindow(m_pDockSite)) {
        m_pDockSite->ScreenToClient(&rectTarget);
        m_pDockSite->ScreenToClient(&rectNew);
    }
    CSize sizeMin;
    pNew->GetMinSize(sizeMin);
    DWORD dwSliderStyle = 0;
    CalcPreviewRect(rectTarget, rectNew, rectSlider, dwSliderStyle, dwSide, sizeMin.cx, sizeMin.cy);
    const BOOL bNewFirst = dwSide == CBRS_ALIGN_LEFT || dwSide == CBRS_ALIGN_TOP;
    pTarget->SetWindowPos(nullptr, rectTarget.left, rectTarget.top, rectTarget.Width(), rectTarget.Height(),
                          SWP_NOZORDER | SWP_NOACTIVATE);
    if (IsLiveWindow(pNew))
        pNew->SetWindowPos(nullptr, rectNew.left, rectNew.top, rectNew.Width(), rectNew.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
    CZUDPSlider* pSlider = CreateSlider(rectSlider, dwSliderStyle, -1);
    // The new pane was listed before the split was tried, so a failure has to take it out again;
    // otherwise the list would name a pane that no part holds.
    if (pSlider == nullptr) {
        m_lstPanes.RemoveAt(m_lstPanes.Find(pNew));
        return FALSE;
    }
    CZUDPBarContainer* pNode = NewNode(bNewFirst ? pNew : pTarget, bNewFirst ? pTarget : pNew, pSlider);
    // The second argument says which part of the new node is the pane already in the tree. When
    // the new pane is first, the target is the second part, so the place is looked up by the
    // second pane.
    if (!m_pRoot->InsertNode(pNode, !bNewFirst)) {
        delete pNode;
        m_lstPanes.RemoveAt(m_lstPanes.Find(pNew));
        return FALSE;
    }
    m_pRoot->UpdateSliderVisibility();
    m_pRoot->StorePercentages();
    return TRUE;
}

// Docks the visible content of another manager beside a listed pane as one subtree, keeping its
// inner splits. With bCopy the nodes are copied and the other manager keeps its own tree, less the
// moved panes and sliders in its lists; without it the root itself changes hands. Unlike
// InsertPane, a new node is built with the target in one part and the whole subtree in the other.
// Nothing is changed when the other manager has no visible pane.
BOOL CZUDPBarContainerManager::InsertManager(CZUDPDockingControlBar* pTarget, DWORD dwAlignment,
                                             CZUDPBarContainerManager* pOther, BOOL bCopy)
{
    if (pTarget == nullptr || pOther == nullptr || pOther == this || m_pRoot == nullptr ||
        pOther->m_pRoot == nullptr || !IsPaneListed(pTarget) || !IsLiveWindow(pTarget))
        return FALSE;
    BOOL bFirst = FALSE;
    if (FindNodeOf(pTarget, bFirst) == nullptr)
        return FALSE;
    DWORD dwSide = dwAlignment & CBRS_ALIGN_ANY;
    if (dwSide != CBRS_ALIGN_LEFT && dwSide != CBRS_ALIGN_TOP && dwSide != CBRS_ALIGN_RIGHT &&
        dwSide != CBRS_ALIGN_BOTTOM)
        return FALSE;
    CObList panes, sliders;
    pOther->CollectPanesAndSliders(&panes, &sliders);
    if (panes.IsEmpty())
        return FALSE;
    const BOOL bBefore = dwSide == CBRS_ALIGN_LEFT || dwSide == CBRS_ALIGN_TOP;
    if (IsRightToLeftSite()) {
        if (dwSide == CBRS_ALIGN_LEFT)
            dwSide = CBRS_ALIGN_RIGHT;
        else if (dwSide == CBRS_ALIGN_RIGHT)
            dwSide = CBRS_ALIGN_LEFT;
    }

    // Where the tree and the new slider go, from the rectangles before
    // anything moves; the slider is made first so that a failure changes
    // nothing.
    CRect rectTarget, rectTree, rectSlider;
    pTarget->GetWindowRect(&rectTarget);
    pOther->m_pRoot->CalcRect(rectTree);
    CSize sizeMin;
    pOther->m_pRoot->GetMinSize(sizeMin);
    if (IsLiveWindow(m_pDockSite)) {
        m_pDockSite->ScreenToClient(&rectTarget);
        m_pDockSite->ScreenToClient(&rectTree);
    }
    DWORD dwSliderStyle = 0;
    CalcPreviewRect(rectTarget, rectTree, rectSlider, dwSliderStyle, dwSide, sizeMin.cx, sizeMin.cy);
    CZUDPSlider* pSlider = CreateSlider(rectSlider, dwSliderStyle, -1);
    if (pSlider == nullptr)
        return FALSE;

    CZUDPBarContainer* pTree = pOther->m_pRoot;
    // Copy takes over the visible content into new nodes, so the moved panes and sliders must also
    // leave the other manager's lists. Otherwise its destructor would clear the back pointers of
    // sliders that work here by then.
    if (bCopy) {
        pTree = pOther->m_pRoot->Copy(nullptr);
        for (POSITION pos = panes.GetHeadPosition(); pos != nullptr;)
            if (POSITION posOld = pOther->m_lstPanes.Find(panes.GetNext(pos)))
                pOther->m_lstPanes.RemoveAt(posOld);
        for (POSITION pos = sliders.GetHeadPosition(); pos != nullptr;)
            if (POSITION posOld = pOther->m_lstSliders.Find(sliders.GetNext(pos)))
                pOther->m_lstSliders.RemoveAt(posOld);
    } else {
        // The nodes now belong to this manager. Without this flag the other manager's destructor
        // would dispose of a tree that is in use here.
        pOther->m_bOwnsTree = FALSE;
    }
    pTree->SetManager(this, TRUE);
    // The windows change parent before the layout below, because the rectangles are in this dock
    // site's client coordinates and a child window is placed relative to its parent.
    for (CObList* pList : {&panes, &sliders})
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
            CWnd* pWnd = static_cast<CWnd*>(pList->GetNext(pos));
            if (IsLiveWindow(pWnd) && IsLiveWindow(m_pDockSite))
                pWnd->SetParent(m_pDockSite);
        }

    const BOOL bNewFirst = dwSide == CBRS_ALIGN_LEFT || dwSide == CBRS_ALIGN_TOP;
    pTarget->SetWindowPos(nullptr, rectTarget.left, rectTarget.top, rectTarget.Width(), rectTarget.Height(),
                          SWP_NOZORDER | SWP_NOACTIVATE);
    HDWP hdwp = nullptr;
    pTree->ResizeContainer(rectTree, hdwp, TRUE);
    pTree->MoveTo(rectTree.left, rectTree.top);
    // One part is left null on purpose: the incoming subtree takes it as a sub-node on the next
    // line, on the side opposite the target.
    CZUDPBarContainer* pNode = NewNode(bNewFirst ? nullptr : pTarget, bNewFirst ? pTarget : nullptr, pSlider);
    pNode->SetSubNode(pTree, bNewFirst);
    // The new node is not in the tree yet, so this search finds the node that held the target at
    // the start. bFirst, set by FindNodeOf above, picks the matching kind: 0 for a first pane, 1
    // for a second.
    m_pRoot->FindNode(pTarget, bFirst ? 0 : 1)->AddSubNode(pNode);
    pSlider->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    // Both branches keep the order of the incoming panes. For target T and panes A and B,
    // inserting in front puts each directly before T and gives A, B, T; inserting behind moves
    // posAt along and gives T, A, B.
    POSITION posAt = m_lstPanes.Find(pTarget);
    for (POSITION pos = panes.GetHeadPosition(); pos != nullptr;) {
        CObject* pPane = panes.GetNext(pos);
        if (bBefore)
            m_lstPanes.InsertBefore(m_lstPanes.Find(pTarget), pPane);
        else
            posAt = m_lstPanes.InsertAfter(posAt, pPane);
    }
    for (POSITION pos = sliders.GetHeadPosition(); pos != nullptr;)
        AddSlider(static_cast<CZUDPSlider*>(sliders.GetNext(pos)));
    for (POSITION pos = m_lstPanes.GetHeadPosition(); pos != nullptr;) {
        CZUDPDockingControlBar* pPane = TreePaneAt(m_lstPanes, pos);
        m_lstPanes.GetNext(pos);
        if (!IsLiveWindow(pPane))
            continue;
        pPane->SetCaptionVisible(TRUE);
        pPane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    }
    m_pRoot->UpdateSliderVisibility();
    m_pRoot->StorePercentages();
    return TRUE;
}

// Fills an empty tree with the visible content of another manager, as when a floating group docks
// at a frame side. The dock site must be a live window with a dock manager, and this manager must
// have nothing in its tree. All checks come before the first change, so FALSE means both managers
// are untouched.
BOOL CZUDPBarContainerManager::AdoptTree(CZUDPBarContainerManager* pOther, BOOL bInsertBeforeDetachable)
{
    if (pOther == nullptr || pOther == this || pOther->m_pRoot == nullptr || m_pRoot == nullptr || !IsEmpty() ||
        !IsLiveWindow(m_pDockSite))
        return FALSE;
    CZUDPDockManager* pDockManager = g_globalUtils.DockManagerOfWindow(m_pDockSite);
    if (pDockManager == nullptr)
        return FALSE;
    CObList panes, sliders;
    pOther->CollectPanesAndSliders(&panes, &sliders);
    if (panes.IsEmpty())
        return FALSE;

    // The other tree's visible content moves here whole: its nodes keep
    // their splits and shares under this root.
    for (POSITION pos = m_lstSliders.GetHeadPosition(); pos != nullptr;)
        static_cast<CZUDPSlider*>(m_lstSliders.GetNext(pos))->SetManager(nullptr);
    // The tree is empty, so whatever the lists still name is left over; the sliders among it have
    // just lost their back pointers. The moved content is then listed in its old order.
    m_lstPanes.RemoveAll();
    m_lstSliders.RemoveAll();
    for (POSITION pos = panes.GetHeadPosition(); pos != nullptr;) {
        CObject* pPane = panes.GetNext(pos);
        m_lstPanes.AddTail(pPane);
        if (POSITION posOld = pOther->m_lstPanes.Find(pPane))
            pOther->m_lstPanes.RemoveAt(posOld);
    }
    // The sliders leave the other manager's list as they join this one. Had they stayed there,
    // that manager's destructor would reset the back pointers set further down.
    for (POSITION pos = sliders.GetHeadPosition(); pos != nullptr;) {
        CObject* pSlider = sliders.GetNext(pos);
        m_lstSliders.AddTail(pSlider);
        if (POSITION posOld = pOther->m_lstSliders.Find(pSlider))
            pOther->m_lstSliders.RemoveAt(posOld);
    }
    // The copy is given this root as its parent, and SetSubNode then makes the root name it as its
    // first part, so the link exists in both directions. SetManager runs over the whole copy
    // because nodes reach the lists through their manager.
    CZUDPBarContainer* pTree = pOther->m_pRoot->Copy(m_pRoot);
    pTree->SetManager(this, TRUE);
    m_pRoot->SetSubNode(pTree, TRUE);

    for (POSITION pos = m_lstSliders.GetHeadPosition(); pos != nullptr;) {
        CZUDPSlider* pSlider = static_cast<CZUDPSlider*>(m_lstSliders.GetNext(pos));
        if (IsLiveWindow(pSlider))
            pSlider->SetParent(m_pDockSite);
        pSlider->SetManager(this);
    }
    // With no default slider, or one without a side, the value is 0 and the panes keep the side
    // they had.
    const DWORD dwSide = m_pDefaultSlider != nullptr ? m_pDefaultSlider->GetDockedSide() : 0;
    for (POSITION pos = m_lstPanes.GetHeadPosition(); pos != nullptr;) {
        CZUDPDockingControlBar* pPane = TreePaneAt(m_lstPanes, pos);
        m_lstPanes.GetNext(pos);
        if (!IsLiveWindow(pPane))
            continue;
        pPane->SetParent(m_pDockSite);
        // The floating style is dropped because the pane now sits in a dock site and no longer in
        // a floating frame.
        pPane->ReplaceBarStyle(pPane->GetBarStyle() & ~CBRS_FLOATING);
        pPane->SetDefaultSlider(m_pDefaultSlider);
        if (dwSide != 0)
            pPane->SetDockedSide(dwSide);
        pDockManager->RegisterBar(pPane, !bInsertBeforeDetachable, FALSE, bInsertBeforeDetachable);
        pPane->SetCaptionVisible(TRUE);
    }
    m_pRoot->UpdateSliderVisibility();
    m_pRoot->StorePercentages();
    return TRUE;
}

// Adds the other manager's visible panes one after another to the tabs at the target. pInto and
// hInto name the pane that takes the next tab and move on to the tabbed pane once there is one.
// The result is TRUE when at least one pane became a tab.
BOOL CZUDPBarContainerManager::AddManagerAsTabs(CZUDPDockingControlBar* pTarget, CZUDPBarContainerManager* pOther)
{
    BOOL bFirst = FALSE;
    if (pTarget == nullptr || pOther == nullptr || pOther == this || !IsPaneListed(pTarget) ||
        FindNodeOf(pTarget, bFirst) == nullptr)
        return FALSE;
    CObList panes;
    pOther->CollectPanesAndSliders(&panes, nullptr);
    // Handles: a pane that docks as a tab may take another one's window
    // with it.
    CList<HWND, HWND> handles;
    for (POSITION pos = panes.GetHeadPosition(); pos != nullptr;)
        handles.AddTail(static_cast<CWnd*>(panes.GetNext(pos))->m_hWnd);
    CZUDPDockingControlBar* pInto = pTarget;
    HWND hInto = pTarget->m_hWnd;
    BOOL bAny = FALSE;
    for (POSITION pos = handles.GetHeadPosition(); pos != nullptr;) {
        const HWND hPane = handles.GetNext(pos);
        // The handle is turned back into a pane on each turn, since an earlier turn may have
        // destroyed it; such a pane is skipped. When the receiving pane is gone, the remaining
        // panes are skipped as well.
        auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, CWnd::FromHandlePermanent(hPane));
        if (pPane == nullptr || !::IsWindow(hPane) || !IsLiveWindowOf(hInto, pInto))
            continue;
        // The first drop makes the target a tabbed pane (unless it is one
        // or a tab of one); the others join that tabbed pane.
        CZUDPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pInto);
        if (pTabbed == nullptr && pInto->IsTabbed())
            pTabbed = pInto->GetParentTabbedBar();
        // The pane leaves its present place before it joins the tabs, so it is never held by the
        // old layout and by the tabbed pane together.
        pPane->UndockBar(FALSE);
        if (pTabbed != nullptr) {
            pTabbed->AddPaneAsTab(pPane, TRUE, TRUE, TRUE);
            bAny = TRUE;
            pInto = pTabbed;
            hInto = pTabbed->m_hWnd;
            continue;
        }
        CZUDPDockingControlBar* pTabbedPane = nullptr;
        if (pPane->DockIntoTabs(pInto, ZUDP_DM_MOUSE, TRUE, &pTabbedPane) != nullptr)
            bAny = TRUE;
        // DockIntoTabs reports the tabbed pane through its last argument. The remaining panes aim
        // at that one, so they share a single set of tabs.
        if (pTabbedPane != nullptr) {
            pInto = pTabbedPane;
            hInto = pTabbedPane->m_hWnd;
        }
    }
    return bAny;
}

// Appends the shown panes and sliders in list order; either list may be null when the caller
// doesn't need it. Hidden windows are left out, which is why the methods that move a tree from one
// manager to another leave hidden panes behind.
void CZUDPBarContainerManager::CollectPanesAndSliders(CObList* pPanes, CObList* pSliders) const
{
    if (pPanes != nullptr)
        for (POSITION pos = m_lstPanes.GetHeadPosition(); pos != nullptr;) {
            CWnd* pWnd = static_cast<CWnd*>(m_lstPanes.GetNext(pos));
            if (IsLiveWindow(pWnd) && (pWnd->GetStyle() & WS_VISIBLE) != 0)
                pPanes->AddTail(pWnd);
        }
    if (pSliders != nullptr)
        for (POSITION pos = m_lstSliders.GetHeadPosition(); pos != nullptr;) {
            CWnd* pWnd = static_cast<CWnd*>(m_lstSliders.GetNext(pos));
            if (IsLiveWindow(pWnd) && (pWnd->GetStyle() & WS_VISIBLE) != 0)
                pSliders->AddTail(pWnd);
        }
}

// Puts a new pane where an old one is, both in its part of the tree and at its position in the
// list. If the old pane is not listed, the new one is merely added to the list and no node
// changes; this still counts as success. Only a null new pane gives FALSE.
BOOL CZUDPBarContainerManager::ReplacePane(CZUDPDockingControlBar* pOld, CZUDPDockingControlBar* pNew)
{
    if (pNew == nullptr)
        return FALSE;
    const POSITION pos = pOld != nullptr ? m_lstPanes.Find(pOld) : nullptr;
    if (pos == nullptr) {
        if (!IsPaneListed(pNew))
            m_lstPanes.AddTail(pNew);
        return TRUE;
    }
    // A new pane that is in the tree already leaves its own place first:
    // a pane is listed, and held by a part, once.
    if (pNew != pOld && IsPaneListed(pNew))
        RemovePane(pNew);
    // The old pane's node is looked up after the new pane has left its own place, because that
    // removal may change the tree. The list position found above still holds, as a different entry
    // was removed.
    BOOL bFirst = FALSE;
    if (CZUDPBarContainer* pNode = FindNodeOf(pOld, bFirst))
        pNode->SetPane(pNew, bFirst);
    m_lstPanes.SetAt(pos, pNew);
    return TRUE;
}

// Takes a pane out of the tree and the list, and stores the order of its neighbours for a later
// return. The pane's window is neither hidden nor destroyed here. The result tells whether a node
// held the pane; one that was merely listed is still taken off the list, with FALSE as the result.
BOOL CZUDPBarContainerManager::RemovePane(CZUDPDockingControlBar* pPane)
{
    if (pPane == nullptr || m_pRoot == nullptr)
        return FALSE;
    CZUDPBarContainer* pNode = m_pRoot->RemovePane(pPane);
    m_pRoot->UpdateSliderVisibility();
    // The node has lost one part, so its slider has nothing left to separate. The default slider
    // is spared here, since it sizes the group as a whole.
    if (pNode != nullptr && IsLiveWindow(pNode->GetSlider()) && !pNode->GetSlider()->IsDefault())
        pNode->GetSlider()->ShowWindow(SW_HIDE);
    const POSITION pos = m_lstPanes.Find(pPane);
    if (pos != nullptr) {
        // The list is copied before the pane is removed, so the pane's own handle is in it;
        // AddPaneAtRecentPlace starts from that entry. Docked and floating places are remembered
        // apart, and bDocked picks the record: a dock site that is a floating mini frame counts as
        // not docked.
        CList<HWND, HWND> siblings;
        for (POSITION p = m_lstPanes.GetHeadPosition(); p != nullptr;) {
            CZUDPDockingControlBar* pListed = static_cast<CZUDPDockingControlBar*>(m_lstPanes.GetNext(p));
            siblings.AddTail(pListed->m_hWnd);
        }
        const BOOL bDocked = !IsLiveWindow(m_pDockSite) || !m_pDockSite->IsKindOf(RUNTIME_CLASS(CZUDPMiniFrameWnd));
        pPane->GetRecentDockInfo().SetSiblingList(siblings, bDocked);
        m_lstPanes.RemoveAt(pos);
    }
    return pNode != nullptr;
}

// Puts a pane back into the node it left, which must still belong to this tree. The result is the
// pane itself when it got its own part, or a different pane or null as InsertPaneAtRecentPlace
// decides. The list changes only in the first case.
CZUDPDockingControlBar* CZUDPBarContainerManager::AddPaneAtRecentPlace(CZUDPDockingControlBar* pPane,
                                                                       CZUDPBarContainer* pNode)
{
    if (pPane == nullptr || pNode == nullptr || m_pRoot == nullptr || m_pRoot->FindNode(pNode, 3) == nullptr)
        return nullptr;
    // A node that lost its slider remembers the style and rectangle, from which a new one is made.
    // A saved style of 0 means there is nothing to restore, and a slider that is still present is
    // kept.
    auto recreate = [this](CZUDPBarContainer* p) {
        if (p->GetSlider() != nullptr || p->GetSavedSliderStyle() == 0)
            return;
        CZUDPSlider* pSlider = CreateSlider(p->GetSavedSliderRect(), DWORD(p->GetSavedSliderStyle()), -1);
        p->SetSlider(pSlider);
    };
    // A node that still holds something will need its slider between that and the returning pane.
    // In an empty node the pane will be alone, so the splits to restore are those of the nodes
    // above it.
    if (!pNode->IsEmpty())
        recreate(pNode);
    else
        for (CZUDPBarContainer* p = pNode->GetParentNode(); p != nullptr; p = p->GetParentNode())
            recreate(p);
    CZUDPDockingControlBar* pResult = pNode->InsertPaneAtRecentPlace(pPane);
    // Whatever took the pane (its place, or the tabs of the pane that holds
    // it now), a slider made again above shows only with a part beside it.
    m_pRoot->UpdateSliderVisibility();
    if (pResult != pPane)
        return pResult;
    if (IsPaneListed(pPane))
        return pResult;
    // Back into the list right after the nearest pane that preceded it
    // when it left and is still listed; at the head without one.
    const BOOL bDocked = !IsLiveWindow(m_pDockSite) || !m_pDockSite->IsKindOf(RUNTIME_CLASS(CZUDPMiniFrameWnd));
    const CList<HWND, HWND>& siblings = pPane->GetRecentDockInfo().GetRecentSiblings(bDocked);
    POSITION posAfter = nullptr;
    POSITION pos = siblings.Find(pPane->m_hWnd);
    if (pos != nullptr) {
        // Steps over the pane's own entry, then walks towards the head. If A, B, C was stored when
        // C left, B is tried first; when B is no longer listed A is tried, and C goes right after
        // A. Stored handles are only compared with those of listed panes, never turned into
        // pointers.
        siblings.GetPrev(pos);
        while (pos != nullptr && posAfter == nullptr) {
            const HWND hWnd = siblings.GetPrev(pos);
            for (POSITION p = m_lstPanes.GetHeadPosition(); p != nullptr; m_lstPanes.GetNext(p))
                if (TreePaneAt(m_lstPanes, p)->m_hWnd == hWnd) {
                    posAfter = p;
                    break;
                }
        }
    }
    if (posAfter != nullptr)
        m_lstPanes.InsertAfter(posAfter, pPane);
    else
        m_lstPanes.AddHead(pPane);
    return pResult;
}

// Clears the references to a slider held here: the list entry, the node it splits and the default
// slider. The slider itself is not destroyed. Its back pointer is reset only if it was listed, so
// a slider that works for another manager keeps its own.
void CZUDPBarContainerManager::ForgetSlider(CZUDPSlider* pSlider)
{
    if (pSlider == nullptr)
        return;
    if (POSITION pos = m_lstSliders.Find(pSlider)) {
        m_lstSliders.RemoveAt(pos);
        pSlider->SetManager(nullptr);
    }
    if (m_pRoot != nullptr)
        if (CZUDPBarContainer* pNode = m_pRoot->FindNode(pSlider, 2))
            pNode->SetSlider(nullptr);
    if (pSlider == m_pDefaultSlider)
        m_pDefaultSlider = nullptr;
}

void CZUDPBarContainerManager::StorePaneRecentPlace(CZUDPDockingControlBar* pPane)
{
    BOOL bFirst = FALSE;
    if (CZUDPBarContainer* pNode = FindNodeOf(pPane, bFirst))
        pNode->StorePaneRecentPlace(pPane);
}

// Finds the node that holds the pane directly, trying first parts before second parts. bFirst
// means something only when a node is returned: after a failed search it is FALSE, and with a null
// pane or no root it is not written.
CZUDPBarContainer* CZUDPBarContainerManager::FindNodeOf(CZUDPDockingControlBar* pPane, BOOL& bFirst)
{
    if (m_pRoot == nullptr || pPane == nullptr)
        return nullptr;
    if (CZUDPBarContainer* pNode = m_pRoot->FindNode(pPane, 0)) {
        bFirst = TRUE;
        return pNode;
    }
    bFirst = FALSE;
    return m_pRoot->FindNode(pPane, 1);
}

// ---------------------------------------------------------------------------
// Queries

void CZUDPBarContainerManager::GetTreeRect(CRect& rect)
{
    // The result is in screen coordinates, as CalcRect gives it, and empty when there is no root.
    rect.SetRectEmpty();
    if (m_pRoot != nullptr)
        m_pRoot->CalcRect(rect);
}

// Gives the part of the tree's rectangle, in screen coordinates, that the shown panes and sliders
// leave free. It is kept as a single rectangle, so the result may still include covered spots but
// never misses a free one.
void CZUDPBarContainerManager::GetUncoveredRect(CRect& rect)
{
    GetTreeRect(rect);
    auto cut = [&rect](CWnd* pWnd) {
        if (!TreeWndShown(pWnd))
            return;
        CRect r;
        pWnd->GetWindowRect(&r);
        CRect rest;
        // SubtractRect cuts only when the remainder is a rectangle. From 0 to 100 across and 0 to
        // 50 down, a pane covering 0 to 60 at full height leaves 60 to 100, while a pane in the
        // middle changes nothing. It reports failure when nothing remains, so the corner test then
        // confirms full cover; the 1 is taken off because PtInRect excludes the right and bottom
        // edges.
        if (rest.SubtractRect(&rect, &r))
            rect = rest;
        else if (r.PtInRect(rect.TopLeft()) && r.PtInRect(CPoint(rect.right - 1, rect.bottom - 1)))
            rect.SetRectEmpty();
    };
    for (POSITION pos = m_lstPanes.GetHeadPosition(); pos != nullptr;)
        cut(static_cast<CWnd*>(static_cast<CZUDPDockingControlBar*>(m_lstPanes.GetNext(pos))));
    for (POSITION pos = m_lstSliders.GetHeadPosition(); pos != nullptr;)
        cut(static_cast<CZUDPSlider*>(m_lstSliders.GetNext(pos)));
}

void CZUDPBarContainerManager::GetMinTreeSize(CSize& size)
{
    size = CSize(0, 0);
    if (m_pRoot != nullptr)
        m_pRoot->GetMinSize(size);
}

// This asks the nodes, which also count panes in auto-hide mode, whereas GetVisiblePaneCount looks
// at window styles alone. The two can therefore disagree, for example for a group that is pinned
// away.
BOOL CZUDPBarContainerManager::HasVisiblePanes() const { return m_pRoot != nullptr && m_pRoot->HasVisiblePane(); }

int CZUDPBarContainerManager::GetVisiblePaneCount() const
{
    int n = 0;
    for (POSITION pos = m_lstPanes.GetHeadPosition(); pos != nullptr;)
        n += TreeWndShown(static_cast<CZUDPDockingControlBar*>(m_lstPanes.GetNext(pos))) ? 1 : 0;
    return n;
}

void CZUDPBarContainerManager::ShowPaneCaptions(BOOL bShow)
{
    for (POSITION pos = m_lstPanes.GetHeadPosition(); pos != nullptr;) {
        CZUDPDockingControlBar* pPane = TreePaneAt(m_lstPanes, pos);
        m_lstPanes.GetNext(pos);
        if (IsLiveWindow(pPane))
            pPane->SetCaptionVisible(bShow);
    }
}

// Decides whether a pane may stay, and drops a refused one from the list as a side effect; so it
// must not be called from a loop that holds that pane's position in m_lstPanes. A pane needs a
// live window and an id other than -1. A tabbed pane may lack an id as long as it has tabs.
BOOL CZUDPBarContainerManager::IsPaneValid(CZUDPDockingControlBar* pPane)
{
    if (pPane == nullptr)
        return FALSE;
    BOOL bValid = FALSE;
    if (IsLiveWindow(pPane)) {
        if (CZUDPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pPane))
            bValid = pTabbed->GetTabCount() > 0 || pPane->GetDlgCtrlID() != -1;
        else
            bValid = pPane->GetDlgCtrlID() != -1;
    }
    if (!bValid)
        if (POSITION pos = m_lstPanes.Find(pPane))
            m_lstPanes.RemoveAt(pos);
    return bValid;
}

void CZUDPBarContainerManager::RemoveInvalidPanes()
{
    // The nodes ask IsPaneValid about their panes and empty the refused parts, while that method
    // removes the list entries, so tree and list stay in step.
    if (m_pRoot != nullptr)
        m_pRoot->RemoveInvalidPanes();
}

// Hides windows only: nodes, lists and shares stay as they are, so the same layout can be shown
// again.
void CZUDPBarContainerManager::HideAll()
{
    for (POSITION pos = m_lstPanes.GetHeadPosition(); pos != nullptr;) {
        CZUDPDockingControlBar* pPane = static_cast<CZUDPDockingControlBar*>(m_lstPanes.GetNext(pos));
        if (IsLiveWindow(pPane))
            pPane->ShowWindow(SW_HIDE);
    }
    for (POSITION pos = m_lstSliders.GetHeadPosition(); pos != nullptr;) {
        CZUDPSlider* pSlider = static_cast<CZUDPSlider*>(m_lstSliders.GetNext(pos));
        if (IsLiveWindow(pSlider))
            pSlider->ShowWindow(SW_HIDE);
    }
}

// One pane that can float is enough; with no pane listed the result is FALSE.
BOOL CZUDPBarContainerManager::AnyPaneCanFloat() const
{
    for (POSITION pos = m_lstPanes.GetHeadPosition(); pos != nullptr;)
        if (static_cast<CZUDPDockingControlBar*>(m_lstPanes.GetNext(pos))->CanFloat())
            return TRUE;
    return FALSE;
}

BOOL CZUDPBarContainerManager::AnyPaneCanDetach() const
{
    for (POSITION pos = m_lstPanes.GetHeadPosition(); pos != nullptr;)
        if (static_cast<CZUDPDockingControlBar*>(m_lstPanes.GetNext(pos))->CanDetach())
            return TRUE;
    return FALSE;
}

// A single pane that is not a docking pane makes this FALSE. With no pane listed it is TRUE,
// unlike the two queries above.
BOOL CZUDPBarContainerManager::AllPanesResizable() const
{
    for (POSITION pos = m_lstPanes.GetHeadPosition(); pos != nullptr;)
        if (!static_cast<CZUDPDockingControlBar*>(m_lstPanes.GetNext(pos))->IsDockingPane())
            return FALSE;
    return TRUE;
}

// First in list order, whether shown or hidden, and not necessarily the root's first part.
CZUDPDockingControlBar* CZUDPBarContainerManager::GetFirstPane() const
{
    return m_lstPanes.IsEmpty() ? nullptr : static_cast<CZUDPDockingControlBar*>(m_lstPanes.GetHead());
}

CZUDPDockingControlBar* CZUDPBarContainerManager::GetFirstVisiblePane() const
{
    for (POSITION pos = m_lstPanes.GetHeadPosition(); pos != nullptr;) {
        CZUDPDockingControlBar* pPane = static_cast<CZUDPDockingControlBar*>(m_lstPanes.GetNext(pos));
        if (TreeWndShown(pPane))
            return pPane;
    }
    return nullptr;
}

// Neither parameter is used: no window is shown or hidden here. The call brings the sliders in
// line with the present state of the panes and reports whether the tree still shows one.
BOOL CZUDPBarContainerManager::ShowPane(CZUDPDockingControlBar*, BOOL)
{
    if (m_pRoot != nullptr)
        m_pRoot->UpdateSliderVisibility();
    return HasVisiblePanes();
}

// Finds the pane a drop at a screen point would go to. The first pass accepts tab strips, captions
// and a band of nSensitivity along the inside of a pane's edges. Unless bExactOnly is set, a
// second pass accepts a pane's whole rectangle widened by the same amount. For a pane from 0 to
// 200 both ways and a sensitivity of 10, (5, 100) hits in the first pass, while (100, 100) and
// (205, 100) hit only in the second.
CZUDPDockingControlBar* CZUDPBarContainerManager::FindPaneAtPoint(CPoint pt, int nSensitivity, BOOL bExactOnly,
                                                                  BOOL& bOnTabArea, BOOL& bOnCaption)
{
    bOnTabArea = bOnCaption = FALSE;
    for (POSITION pos = m_lstPanes.GetHeadPosition(); pos != nullptr;) {
        CZUDPDockingControlBar* pPane = static_cast<CZUDPDockingControlBar*>(m_lstPanes.GetNext(pos));
        if (!TreeWndShown(pPane))
            continue;
        // A tab strip first: a drop there makes a tab.
        CRect rectTop, rectBottom;
        pPane->GetTabStripRects(rectTop, rectBottom);
        if (rectTop.PtInRect(pt) || rectBottom.PtInRect(pt)) {
            bOnTabArea = TRUE;
            return pPane;
        }
        if (pPane->HitTestCaption(pt, TRUE) == HTCAPTION) {
            bOnCaption = TRUE;
            return pPane;
        }
        CRect rect;
        pPane->GetWindowRect(&rect);
        if (!rect.PtInRect(pt))
            continue;
        // With the guides shown the whole pane is the target; the centre
        // marker over it means a tab.
        CZUDPDockManager* pDockManager = g_globalUtils.DockManagerOfWindow(pPane->GetParent());
        CZUDPSmartDockingManager* pGuides = pDockManager != nullptr ? pDockManager->GetSmartDockingManager() : nullptr;
        // Neither the sensitivity nor bExactOnly matters in this case: a point in the pane is
        // enough. bOnCaption was cleared at the start, so it becomes TRUE for marker 8 alone.
        if (pGuides != nullptr && pGuides->IsStartedAndShown()) {
            const int nMarker = pGuides->m_nMarker;
            if (nMarker >= 4 && nMarker <= 8)
                bOnCaption = nMarker == 8;
            return pPane;
        }
        // The inner area is left out here because a drop near an edge is what docks beside a pane.
        // A sensitivity of 0 turns this off, and the whole pane counts.
        CRect rectInner = rect;
        rectInner.DeflateRect(nSensitivity, nSensitivity);
        if (nSensitivity == 0 || !rectInner.PtInRect(pt))
            return pPane;
    }
    if (bExactOnly)
        return nullptr;
    for (POSITION pos = m_lstPanes.GetHeadPosition(); pos != nullptr;) {
        CZUDPDockingControlBar* pPane = static_cast<CZUDPDockingControlBar*>(m_lstPanes.GetNext(pos));
        if (!TreeWndShown(pPane))
            continue;
        CRect rect;
        pPane->GetWindowRect(&rect);
        rect.InflateRect(nSensitivity, nSensitivity);
        if (rect.PtInRect(pt))
            return pPane;
    }
    return nullptr;
}

// Treats the caption of a floating frame as that of the pane inside. This holds only for a
// multi-pane frame showing at most one bar, since with more the caption stands for no single pane.
// pPane is null whenever the result is FALSE.
BOOL CZUDPBarContainerManager::FindPaneByFrameCaption(CPoint pt, CZUDPDockingControlBar*& pPane)
{
    pPane = nullptr;
    auto* pFrame = IsLiveWindow(m_pDockSite) ? DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, m_pDockSite) : nullptr;
    if (pFrame == nullptr || pFrame->GetVisibleBarCount() > 1)
        return FALSE;
    // The caption lies above the client area, inside the frame's border.
    CRect rectBorder;
    pFrame->GetBorderMargins(rectBorder);
    // Client coordinates start below the caption, so a point on it has a negative y. Adding the
    // border and the caption height moves the origin to the frame's outer corner. With a border of
    // 4 and a caption of 20, a client y of -10 becomes 14.
    CPoint ptClient = pt;
    pFrame->ScreenToClient(&ptClient);
    ptClient.x += rectBorder.left;
    ptClient.y += pFrame->GetCaptionHeight() + rectBorder.top;
    CRect rectCaption;
    pFrame->GetCaptionRect(rectCaption);
    if (!rectCaption.PtInRect(ptClient))
        return FALSE;
    pPane = GetFirstVisiblePane();
    return pPane != nullptr;
}

// ---------------------------------------------------------------------------
// Layout

void CZUDPBarContainerManager::ResizeTree(CRect rect, HDWP& hdwp)
{
    if (m_pRoot != nullptr)
        m_pRoot->ResizeContainer(rect, hdwp, FALSE);
}

// A strip that comes at the frame's edge moves the group off it, and a
// drag of its slider sizes it, with its shown panes only.  A hidden pane
// left where it was would lie outside the group: its place, handed to its
// neighbours as it hides again or saved with the layout, would widen the
// group by what the group moved (over the strip, at each start).
void CZUDPBarContainerManager::KeepHiddenPanesWithin(const CRect& rectGroup, DWORD dwSide)
{
    // With an empty group rectangle, no live site or no side there is nothing to keep the panes
    // within, and they stay where they are.
    if (rectGroup.IsRectEmpty() || !IsLiveWindow(m_pDockSite) || (dwSide & CBRS_ALIGN_ANY) == 0)
        return;
    // Only the axis across the docked side is corrected: x for a group at the left or right, y for
    // one at the top or bottom. Positions along the side are left alone.
    const BOOL bAcrossX = (dwSide & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
    const LONG nGroupNear = bAcrossX ? rectGroup.left : rectGroup.top;
    const LONG nGroupFar = bAcrossX ? rectGroup.right : rectGroup.bottom;
    for (POSITION pos = m_lstPanes.GetHeadPosition(); pos != nullptr;) {
        auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, m_lstPanes.GetNext(pos));
        // Shown panes are placed by the group's own layout, and panes in auto-hide mode are not
        // part of it at the moment; both are passed over.
        if (!IsLiveWindow(pPane) || (pPane->GetStyle() & WS_VISIBLE) != 0 || pPane->IsAutoHideMode())
            continue;
        CRect rect;
        pPane->GetWindowRect(&rect);
        m_pDockSite->ScreenToClient(&rect);
        CRect rectKept = rect;
        // These are references into rectKept, so the branches below change the rectangle itself.
        LONG& nNear = bAcrossX ? rectKept.left : rectKept.top;
        LONG& nFar = bAcrossX ? rectKept.right : rectKept.bottom;
        // A pane at least as large as the group takes the group's full extent; a smaller one keeps
        // its size and is only shifted. For a group from 20 to 220, a pane at 0 to 100 moves to 20
        // to 120, one at 150 to 250 moves to 120 to 220, and one 300 wide becomes 20 to 220.
        if (nFar - nNear >= nGroupFar - nGroupNear) {
            nNear = nGroupNear;
            nFar = nGroupFar;
        } else if (nFar > nGroupFar) {
            nNear -= nFar - nGroupFar;
            nFar = nGroupFar;
        } else if (nNear < nGroupNear) {
            nFar += nGroupNear - nNear;
            nNear = nGroupNear;
        }
        if (rectKept != rect)
            pPane->SetWindowPos(nullptr, rectKept.left, rectKept.top, rectKept.Width(), rectKept.Height(),
                                SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
}

// Moves the far edge of the whole tree, sliders included, by an amount whose sign comes from
// bGrow. Kinds 1 and 2 work on the horizontal axis, other values on the vertical one.
void CZUDPBarContainerManager::ResizeTreeEdge(int nKind, BOOL bGrow, int nAmount, HDWP& hdwp)
{
    if (m_pRoot != nullptr)
        m_pRoot->ResizeEdge(bGrow ? nAmount : -nAmount, nKind == 1 || nKind == 2, TRUE, TRUE, hdwp);
}

// An ordinary slider moves the split inside its node and leaves the outer size of the tree alone.
// The default slider resizes the whole tree by the edge that faces it. The result is 0 in every
// case, so it doesn't tell how far the slider went.
int CZUDPBarContainerManager::MoveSlider(CZUDPSlider* pSlider, UINT, int nDelta, HDWP& hdwp)
{
    if (pSlider == nullptr || m_pRoot == nullptr)
        return 0;
    if (pSlider != m_pDefaultSlider) {
        if (CZUDPBarContainer* pNode = m_pRoot->FindNode(pSlider, 2))
            pNode->MoveSplitter(nDelta, hdwp);
        return 0;
    }
    // The moved edge stops where the tree would fall below its minimum, and the opposite edge
    // stays put. Docked at the left from 0 to 200 with a minimum of 80, a delta of -150 gives
    // max(50, 80), so the right edge ends at 80.
    CRect rect;
    m_pRoot->CalcSiteRect(rect);
    CSize sizeMin;
    m_pRoot->GetMinSize(sizeMin);
    // Left and right groups exchange the edge that moves in a right-to-left site, where client x
    // runs the other way. Top and bottom groups need no such distinction.
    const BOOL bRTL = IsRightToLeftSite();
    switch (pSlider->GetDockedSide()) {
    case CBRS_ALIGN_LEFT:
        if (bRTL)
            rect.left = std::min(rect.left + nDelta, rect.right - int(sizeMin.cx));
        else
            rect.right = std::max(rect.right + nDelta, rect.left + int(sizeMin.cx));
        break;
    case CBRS_ALIGN_TOP:
        rect.bottom = std::max(rect.bottom + nDelta, rect.top + int(sizeMin.cy));
        break;
    case CBRS_ALIGN_RIGHT:
        if (bRTL)
            rect.right = std::max(rect.right + nDelta, rect.left + int(sizeMin.cx));
        else
            rect.left = std::min(rect.left + nDelta, rect.right - int(sizeMin.cx));
        break;
    case CBRS_ALIGN_BOTTOM:
        rect.top = std::min(rect.top + nDelta, rect.bottom - int(sizeMin.cy));
        break;
    default:
        return 0;
    }
    ResizeTree(rect, hdwp);
    return 0;
}

// Gives how far a slider may be dragged, as offsets from where it is now. Both stay 0 when nothing
// is known about the slider, which then has no room to move. nMaxExtent of -1 stands for no limit.
void CZUDPBarContainerManager::GetSliderLimits(CZUDPSlider* pSlider, int& nMinOffset, int& nMaxOffset,
                                               int& nMaxExtent)
{
    nMinOffset = nMaxOffset = 0;
    nMaxExtent = -1;
    if (pSlider == nullptr || m_pRoot == nullptr || !IsLiveWindow(pSlider))
        return;
    CRect rectSlider;
    pSlider->GetWindowRect(&rectSlider);
    if (pSlider == m_pDefaultSlider) {
        CRect rectTree;
        m_pRoot->CalcRect(rectTree);
        CSize sizeMin;
        m_pRoot->GetMinSize(sizeMin);
        // Taking the minimum off both sides leaves each edge where the slider would stand with the
        // tree at its smallest. For a group docked at the left from 0 to 200 with a minimum of 50,
        // the left edge becomes 50; a slider starting at 200 then gets a lowest offset of 50 - 200
        // + 1 = -149.
        rectTree.DeflateRect(sizeMin.cx, sizeMin.cy);
        CRect rectArea;
        // The other limit is the room the frame has left: the dock manager's client area if it has
        // one, else the whole client area of the site. It is converted to screen coordinates to
        // match the slider's rectangle, and a margin of 4 keeps the slider off its border.
        CZUDPDockManager* pDockManager = g_globalUtils.DockManagerOfWindow(m_pDockSite);
        if (pDockManager != nullptr && !pDockManager->GetClientAreaRect().IsRectEmpty())
            rectArea = pDockManager->GetClientAreaRect();
        else if (IsLiveWindow(m_pDockSite))
            m_pDockSite->GetClientRect(&rectArea);
        if (IsLiveWindow(m_pDockSite))
            m_pDockSite->ClientToScreen(&rectArea);
        rectArea.DeflateRect(4, 4);
        // The offsets are the screen's: in a right-to-left dock site a
        // group docked at the left shows right of its slider, and one
        // docked at the right left of it.
        DWORD dwSide = pSlider->GetDockedSide();
        if (IsLiveWindow(m_pDockSite) && (m_pDockSite->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
            dwSide = dwSide == CBRS_ALIGN_LEFT ? CBRS_ALIGN_RIGHT : dwSide == CBRS_ALIGN_RIGHT ? CBRS_ALIGN_LEFT : dwSide;
        switch (dwSide) {
        case CBRS_ALIGN_LEFT:
            nMinOffset = rectTree.left - rectSlider.left + 1;
            nMaxOffset = rectArea.right - rectSlider.right - 1;
            break;
        case CBRS_ALIGN_TOP:
            nMinOffset = rectTree.top - rectSlider.top + 1;
            nMaxOffset = rectArea.bottom - rectSlider.bottom - 1;
            break;
        case CBRS_ALIGN_RIGHT:
            nMinOffset = rectArea.left - rectSlider.left + 1;
            nMaxOffset = rectTree.right - rectSlider.right - 1;
            break;
        case CBRS_ALIGN_BOTTOM:
            nMinOffset = rectArea.top - rectSlider.top + 1;
            nMaxOffset = rectTree.bottom - rectSlider.bottom - 1;
            break;
        default:
            break;
        }
        nMaxExtent = m_pRoot->GetMaxExtent();
        return;
    }
    CZUDPBarContainer* pNode = m_pRoot->FindNode(pSlider, 2);
    if (pNode == nullptr)
        return;
    CRect rectNode;
    pNode->CalcRect(rectNode);
    CSize sizeFirst, sizeSecond;
    pNode->GetMinSizeFirst(sizeFirst);
    pNode->GetMinSizeSecond(sizeSecond);
    // The slider may travel until either part reaches its minimum. For a node from 0 to 300 with
    // minimums of 40 and 60 and a slider at 100 to 104, the offsets run from 40 - 100 + 1 = -59 to
    // 300 - 60 - 104 - 1 = 135.
    if (pSlider->IsHorizontal()) {
        nMinOffset = rectNode.top + sizeFirst.cy - rectSlider.top + 1;
        nMaxOffset = rectNode.bottom - sizeSecond.cy - rectSlider.bottom - 1;
    } else {
        // The offsets are the screen's; in a right-to-left dock site the
        // first part shows right of the slider.
        if (IsLiveWindow(m_pDockSite) && (m_pDockSite->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
            std::swap(sizeFirst, sizeSecond);
        nMinOffset = rectNode.left + sizeFirst.cx - rectSlider.left + 1;
        nMaxOffset = rectNode.right - sizeSecond.cx - rectSlider.right - 1;
    }
    nMaxExtent = pNode->GetMaxExtent();
}

// ---------------------------------------------------------------------------
// Archive

void CZUDPBarContainerManager::ReleaseEmptyNodesForWriting()
{
    // Writing never lets the slider go (with this manager and its tree).
    if (m_pRoot != nullptr)
        m_pRoot->ReleaseEmptyNodes(FALSE);
}

// Writes or reads the tree first, then the pane list as a count and ids. The order matters on
// loading: the nodes come in with ids only, and the list that follows finds the panes and attaches
// them. Emptied nodes are released before writing so that they don't reach the archive. A load
// that throws discards what was read and passes the exception on.
void CZUDPBarContainerManager::Serialize(CArchive& ar)
{
    if (m_pRoot == nullptr)
        m_pRoot = NewNode(nullptr, nullptr, nullptr);
    if (ar.IsStoring()) {
        ReleaseEmptyNodesForWriting();
        m_pRoot->Serialize(ar);
        // Panes with an id of their own are written by it; a tabbed pane
        // without one by -1 and its first tab's id.  Panes with neither are
        // neither written nor counted.
        CList<int, int> ids;
        for (POSITION pos = m_lstPanes.GetHeadPosition(); pos != nullptr;) {
            CZUDPDockingControlBar* pPane = static_cast<CZUDPDockingControlBar*>(m_lstPanes.GetNext(pos));
            if (!IsLiveWindow(pPane))
                continue;
            const int nID = pPane->GetDlgCtrlID();
            // 0xFFFF is -1 cut to 16 bits, so it counts as having no id, just like -1 and 0.
            if (nID != -1 && nID != 0xFFFF && nID != 0) {
                ids.AddTail(nID);
                continue;
            }
            CZUDPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pPane);
            for (int i = 0; pTabbed != nullptr && i < pTabbed->GetTabCount(); ++i) {
                CWnd* pTab = pTabbed->GetTabPane(i, TRUE);
                if (IsLiveWindow(pTab) && pTab->GetDlgCtrlID() != -1 && pTab->GetDlgCtrlID() != 0) {
                    ids.AddTail(-1);
                    ids.AddTail(pTab->GetDlgCtrlID());
                    break;
                }
            }
        }
        // Only panes are counted, not the -1 markers, because the reader takes a marker and the
        // tab id behind it in one turn. A pane 101, a tabbed pane whose first tab is 205 and a
        // pane 102 are written as 3, then 101, -1, 205, 102.
        int nCount = 0;
        for (POSITION pos = ids.GetHeadPosition(); pos != nullptr;)
            nCount += ids.GetNext(pos) != -1;
        ar << nCount;
        for (POSITION pos = ids.GetHeadPosition(); pos != nullptr;)
            ar << ids.GetNext(pos);
        return;
    }
    try {
        m_pRoot->Serialize(ar);
        CWnd* pOwner = m_pDockSite;
        // A floating frame has no default slider and is itself not the window to ask: its panes
        // belong to the dock manager of the frame's parent.
        if (m_pDefaultSlider == nullptr && IsLiveWindow(m_pDockSite) &&
            m_pDockSite->IsKindOf(RUNTIME_CLASS(CZUDPMiniFrameWnd)))
            pOwner = m_pDockSite->GetParent();
        CZUDPDockManager* pDockManager = g_globalUtils.DockManagerOfWindow(pOwner);
        // Without a dock manager no id can be turned into a pane. Throwing, instead of returning,
        // leads to the cleanup below, so no tree remains with ids that are never resolved.
        if (pDockManager == nullptr)
            AfxThrowArchiveException(CArchiveException::none);
        int nCount = 0;
        ar >> nCount;
        if (nCount <= 0)
            return;
        // The count comes from the archive, so it is checked before the loop relies on it.
        // CheckCount is given 4 bytes per entry, the size of the one id an entry has at least.
        if (nCount > kMaxLoadedPanes)
            AfxThrowArchiveException(CArchiveException::badIndex);
        ar.CheckCount(ULONGLONG(nCount), 4);
        for (int i = 0; i < nCount; ++i) {
            int nID = 0;
            ar >> nID;
            if (nID == -1) {
                int nTabID = 0;
                ar >> nTabID;
                // A tabbed pane without an id was made while the tree was read, so it already sits
                // in its part and is found by the tab ids loaded with it. Only the list entry is
                // missing.
                CZUDPDockingControlBar* pTabbed = m_pRoot->FindPaneByTabId(UINT(nTabID));
                if (pTabbed != nullptr && !IsPaneListed(pTabbed))
                    m_lstPanes.AddTail(pTabbed);
                continue;
            }
            CZUDPDockingControlBar* pPane =
                DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pDockManager->LocateBarById(UINT(nID), TRUE));
            // An id the dock manager doesn't know is passed over, and so is a repeated one: the
            // first entry decides the pane's position.
            if (pPane == nullptr || IsPaneListed(pPane))
                continue;
            m_lstPanes.AddTail(pPane);
            m_pRoot->SetPaneById(nID, pPane);
        }
    } catch (...) {
        // Runs before the exception goes on, so the caller never receives a half-attached tree
        // that names the frame's own panes. The plain throw passes on the same exception object.
        DiscardLoadedTree();
        throw;
    }
}

CZUDPDockingControlBar* CZUDPBarContainerManager::FindPaneByTabId(UINT nID) const
{
    return m_pRoot != nullptr ? m_pRoot->FindPaneByTabId(nID) : nullptr;
}

const CList<int, int>* CZUDPBarContainerManager::GetLoadedTabIds(const CZUDPDockingControlBar* pPane) const
{
    return m_pRoot != nullptr ? m_pRoot->GetLoadedTabIds(pPane) : nullptr;
}

// Lets go of a tree that was read but will not be used, and destroys the tabbed panes that exist
// only because of that load. Panes of the frame keep their windows and places.
void CZUDPBarContainerManager::DiscardLoadedTree()
{
    if (m_pRoot == nullptr)
        return;
    CObList panes;
    // Must run before ForgetPanes: afterwards the parts no longer name their panes, and the tabbed
    // panes could not be found to be destroyed.
    m_pRoot->CollectLoadedTabbedPanes(panes);
    // Every caller lets the tree go with its slider or floating frame
    // straight after, and nothing lays it out, saves it or looks a pane up
    // in it before then.  Its parts still let go of the panes: the tabbed
    // panes destroyed below delete themselves, and the rest are the
    // frame's own, which a tree kept any longer must neither name nor
    // move.
    m_pRoot->ForgetPanes();
    m_lstPanes.RemoveAll();
    for (POSITION pos = panes.GetHeadPosition(); pos != nullptr;) {
        CZUDPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, panes.GetNext(pos));
        // Only a pane the load made: no id of its own and no tabs yet.
        if (IsLiveWindow(pTabbed) && pTabbed->GetDlgCtrlID() == -1 && pTabbed->GetTabCount() == 0)
            pTabbed->DestroyWindow();
    }
}

// Clears away tabbed panes that a load made but that never received a tab. Unlike
// DiscardLoadedTree it keeps the tree and the other panes, so these panes are taken out of their
// parts one by one.
void CZUDPBarContainerManager::DestroyLoadedTabbedPanes()
{
    if (m_pRoot == nullptr)
        return;
    CObList panes;
    m_pRoot->CollectLoadedTabbedPanes(panes);
    for (POSITION pos = panes.GetHeadPosition(); pos != nullptr;) {
        CZUDPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, panes.GetNext(pos));
        // Only a pane the load made: no id of its own and no tabs yet.
        if (!IsLiveWindow(pTabbed) || pTabbed->GetDlgCtrlID() != -1 || pTabbed->GetTabCount() != 0)
            continue;
        // The node's RemovePane is called directly instead of this manager's own, so no list of
        // neighbours is stored for a pane about to vanish and no slider is updated here. Part and
        // list entry both go before DestroyWindow, because the pane object deletes itself with its
        // window.
        m_pRoot->RemovePane(pTabbed);
        POSITION posListed = m_lstPanes.Find(pTabbed);
        if (posListed != nullptr)
            m_lstPanes.RemoveAt(posListed);
        pTabbed->DestroyWindow();
    }
}
