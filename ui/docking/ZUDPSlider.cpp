/*
 * Runs the bar the user drags to size docked panes. A default slider sits on the edge of a group
 * and owns the manager of that group's tree; an inner slider lies between two parts of a tree and
 * only points at the manager. Pane calls are forwarded to the manager, and several of them then
 * show or hide the slider to match what the tree still shows. A drag goes from OnButtonDown
 * through OnDragMove, which only redraws a marker, to StopTracking, which applies the whole offset
 * once through MoveBy. Serialize relies on the kind and parent window that Init stored, and it
 * recreates the window while reading.
 */
#include "ui/docking/ZUDPSlider.h"

#include "framework/Archive.h"
#include "framework/Exceptions.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WindowHelpers.h"
#include "ui/docking/SavedLayoutRect.h"
#include "ui/docking/ZUDPBarContainer.h"
#include "ui/docking/ZUDPBarContainerManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPGlobalUtils.h"
#include "ui/foundation/ZUDPMemDC.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <algorithm>

// PostReleaseIfEmpty needs this run-time class to tell whether a window handle belongs to a
// slider.
IMPLEMENT_DYNCREATE(CZUDPSlider, CZUDPBaseControlBar)

CRuntimeClass* g_sliderClass = RUNTIME_CLASS(CZUDPSlider);

namespace {

// The split cursors: vertical sliders, horizontal sliders (loaded once).
HCURSOR g_sliderCursors[2] = {nullptr, nullptr};
// Set on the first attempt whatever its outcome, so a missing resource is not looked up again on
// each cursor change; only ReloadCursors forces another try.
BOOL g_sliderCursorsLoaded = FALSE;

const UINT kCursorVerticalSlider = 30980;
const UINT kCursorHorizontalSlider = 30981;

// The style bits a slider keeps: its direction and the visibility bit a
// saved state sets.  Anything else in a loaded style is not ours.
const DWORD kSliderStyleMask = CZUDPSlider::kHorizontal | CZUDPSlider::kVertical | CZUDPSlider::kVisibleBit;

// Fills both cursor slots, index 0 for vertical sliders and 1 for horizontal ones. The order
// matters because GetSplitCursor indexes the array by orientation.
void LoadSliderCursors(BOOL bAgain = FALSE)
{
    if (g_sliderCursorsLoaded && !bAgain)
        return;
    g_sliderCursorsLoaded = TRUE;
    HINSTANCE hInst = AfxGetResourceHandle();
    // LoadCursorA hands out shared cursors, so a reload can overwrite the old handles without
    // destroying them.
    g_sliderCursors[0] = ::LoadCursorA(hInst, MAKEINTRESOURCEA(kCursorVerticalSlider));
    g_sliderCursors[1] = ::LoadCursorA(hInst, MAKEINTRESOURCEA(kCursorHorizontalSlider));
    // A module without the split cursors falls back to the system's size
    // cursors rather than hiding the pointer.
    if (g_sliderCursors[0] == nullptr)
        g_sliderCursors[0] = ::LoadCursorA(nullptr, IDC_SIZEWE);
    if (g_sliderCursors[1] == nullptr)
        g_sliderCursors[1] = ::LoadCursorA(nullptr, IDC_SIZENS);
}

} // namespace

void CZUDPSlider::ReloadCursors() { LoadSliderCursors(TRUE); }

// Covers a default slider deleted without its window having gone through PostNcDestroy, for
// example when creation failed. PostNcDestroy clears the pointer, so the tree is not deleted
// twice. An inner slider leaves the manager alone because it does not own it.
CZUDPSlider::~CZUDPSlider()
{
    if (m_bDefaultSlider && m_pManager != nullptr) {
        delete m_pManager;
        m_pManager = nullptr;
    }
}

// Resets the slider to a state without window or tree. It clears the manager pointer without
// deleting anything, so it must run before a manager is attached. It also turns on automatic
// deletion, which means the object has to live on the heap unless m_bAutoDelete is cleared later.
void CZUDPSlider::Init(BOOL bDefaultSlider, CWnd* pParentForLoad)
{
    m_nSliderID = -1;
    m_dwSliderStyle = 0;
    m_nThickness = 0;
    m_bDragging = FALSE;
    m_bDefaultSlider = bDefaultSlider;
    m_bAutoHideMode = FALSE;
    m_nMinOffset = m_nMaxOffset = 0;
    m_nMaxExtent = -1;
    m_rectDrag.SetRectEmpty();
    m_rectLimit.SetRectEmpty();
    m_pManager = nullptr;
    m_pParentForLoad = pParentForLoad;
    m_bAutoDelete = TRUE;
}

BOOL CZUDPSlider::CreateSliderDefault(DWORD dwStyle, const CRect& rect, CWnd* pParentWnd, int nID,
                                      CCreateContext* pContext)
{
    return CreateSlider(0, dwStyle, rect, pParentWnd, nID, pContext);
}

// Sets up id, style, thickness and, for a default slider, the tree, and creates the window last.
// The order matters: the manager may supply the id that the window is created with. When it
// returns FALSE the members and the manager stay set, which Serialize uses to go on reading the
// archive.
BOOL CZUDPSlider::CreateSlider(DWORD dwStyleEx, DWORD dwStyle, const CRect& rect, CWnd* pParentWnd, int nID,
                               CCreateContext*)
{
    m_nSliderID = nID;
    m_dwSliderStyle = dwStyle & kSliderStyleMask;
    // The thickness is the size across the bar: a horizontal slider with a 400 by 6 rectangle gets
    // 6, a vertical one of 6 by 400 also gets 6. Without a direction bit it keeps its earlier
    // value.
    if (m_dwSliderStyle & kHorizontal)
        m_nThickness = rect.Height();
    else if (m_dwSliderStyle & kVertical)
        m_nThickness = rect.Width();
    // A manager that is already attached is kept, and an inner slider gets none here.
    if (m_bDefaultSlider && m_pManager == nullptr) {
        CRuntimeClass* pClass =
            g_sliderManagerClass != nullptr ? g_sliderManagerClass : RUNTIME_CLASS(CZUDPBarContainerManager);
        // The class to create can be replaced through g_sliderManagerClass. When the cast gives
        // null, the standard manager takes its place, so a default slider does not go on without a
        // tree.
        m_pManager = DYNAMIC_DOWNCAST(CZUDPBarContainerManager, pClass->CreateObject());
        if (m_pManager == nullptr)
            m_pManager = new CZUDPBarContainerManager;
        m_pManager->Create(pParentWnd, this, nullptr);
        // A default slider asked for no id picks one from the library's
        // counter, so that no two sliders share an id.
        if (nID == -1)
            m_nSliderID = nID = m_pManager->TakeSliderID(-1);
    }
    // The dock site is the parent itself when that is a frame, otherwise the frame around it. With
    // neither, the site is left as it was.
    if (pParentWnd != nullptr) {
        if (pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            SetDockSiteFrame(pParentWnd);
        else if (CFrameWnd* pFrame = GetEnclosingFrame(pParentWnd))
            SetDockSiteFrame(pFrame);
    }
    CString strClass;
    // Registering the class can throw; callers of this method expect a BOOL, so the exception ends
    // here.
    try {
        strClass = g_uiEnvironment.RegisterWindowClass("ZUDPSlider");
    } catch (...) {
        return FALSE;
    }
    // kVisibleBit is the slider's own flag and must not reach Windows as it is: it is taken out
    // and WS_VISIBLE set in its place. The direction bits do stay in the window style.
    const DWORD dwWndStyle = (m_dwSliderStyle & ~kVisibleBit) | ((m_dwSliderStyle & kVisibleBit) ? WS_VISIBLE : 0) |
                             WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CWnd::CreateEx(dwStyleEx, strClass, "", dwWndStyle, rect, pParentWnd, UINT(nID));
}

// Runs when the window is gone. The tree is dealt with first, then the base class, and the object
// deletes itself last, so nothing may touch a member after that point.
void CZUDPSlider::PostNcDestroy()
{
    if (m_pManager != nullptr) {
        if (m_bDefaultSlider) {
            delete m_pManager;
        } else {
            // The manager outlives an inner slider, so it is told to drop this one before the
            // object goes away.
            m_pManager->ForgetSlider(this);
        }
        m_pManager = nullptr;
    }
    CZUDPBaseControlBar::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

BOOL CZUDPSlider::CanDetach() const { return m_pManager != nullptr ? m_pManager->AnyPaneCanDetach() : TRUE; }

// Adds the size of the tree to that of the slider's window. A vertical slider 6 wide with a tree
// 150 wide gives a cx of 156; if the group was 200 thick before a squeeze, the result is raised to
// 200. Without a window or a manager that part counts as zero.
CSize CZUDPSlider::CalcStretchSize(BOOL, BOOL)
{
    CSize size(0, 0);
    if (m_hWnd != nullptr) {
        CRect rect;
        GetWindowRect(&rect);
        size = rect.Size();
    }
    if (m_pManager != nullptr) {
        CRect rectTree;
        m_pManager->GetTreeRect(rectTree);
        size.cx += rectTree.Width();
        size.cy += rectTree.Height();
    }
    // A group squeezed by a small frame asks for what it had before.
    if (m_nThicknessBeforeSqueeze > 0) {
        if (IsHorizontal())
            size.cy = std::max<int>(size.cy, m_nThicknessBeforeSqueeze);
        else
            size.cx = std::max<int>(size.cx, m_nThicknessBeforeSqueeze);
    }
    return size;
}

// ---------------------------------------------------------------------------
// Tree forwarding

BOOL CZUDPSlider::AddPane(CZUDPDockingControlBar* pPane)
{
    if (m_pManager == nullptr)
        return FALSE;
    m_pManager->AddPane(pPane);
    CheckVisibility();
    return TRUE;
}

// Docks the pane at the node its docked record holds, or failing that at the node of the tabbed
// pane it belonged to. Null without either node means nothing was docked, and the caller has to
// pick a place itself.
CZUDPDockingControlBar* CZUDPSlider::AddPaneAtRecentPlace(CZUDPDockingControlBar* pPane)
{
    if (m_pManager == nullptr || pPane == nullptr)
        return nullptr;
    const CZUDPRecentDockInfo& info = pPane->GetRecentDockInfo();
    CZUDPBarContainer* pNode = info.GetRecentContainer(TRUE);
    if (pNode == nullptr)
        pNode = info.GetRecentTabContainer(TRUE);
    if (pNode == nullptr)
        return nullptr;
    CZUDPDockingControlBar* pResult = m_pManager->AddPaneAtRecentPlace(pPane, pNode);
    CheckVisibility();
    return pResult;
}

BOOL CZUDPSlider::InsertPane(CZUDPDockingControlBar* pNew, CZUDPDockingControlBar* pTarget, DWORD dwAlignment,
                             BOOL bFlag)
{
    if (m_pManager == nullptr)
        return FALSE;
    const BOOL bDone = m_pManager->InsertPane(pNew, pTarget, dwAlignment, bFlag, FALSE);
    CheckVisibility();
    return bDone;
}

BOOL CZUDPSlider::ReplacePane(CZUDPDockingControlBar* pOld, CZUDPDockingControlBar* pNew)
{
    if (m_pManager == nullptr || pNew == nullptr)
        return FALSE;
    pNew->SetDefaultSlider(this);
    const BOOL bDone = m_pManager->ReplacePane(pOld, pNew);
    CheckVisibility();
    return bDone;
}

BOOL CZUDPSlider::InsertManager(CZUDPDockingControlBar* pTarget, CZUDPBarContainerManager* pOther,
                                DWORD dwAlignment)
{
    if (m_pManager == nullptr)
        return FALSE;
    const BOOL bDone = m_pManager->InsertManager(pTarget, dwAlignment, pOther, TRUE);
    CheckVisibility();
    return bDone;
}

BOOL CZUDPSlider::AdoptTree(CZUDPBarContainerManager* pOther, BOOL bInsertBeforeDetachable)
{
    if (m_pManager == nullptr)
        return FALSE;
    const BOOL bDone = m_pManager->AdoptTree(pOther, bInsertBeforeDetachable);
    CheckVisibility();
    return bDone;
}

// Takes a pane out of the tree and then off the dock site, and decides whether the slider is still
// needed. An empty group may have to stay, since a pane that left can still hold a place in its
// tree.
void CZUDPSlider::RemovePane(CZUDPDockingControlBar* pPane)
{
    if (m_pManager == nullptr || pPane == nullptr)
        return;
    m_pManager->RemovePane(pPane);
    UnregisterBarFromSite(pPane, FALSE, FALSE, m_bAutoHideMode);
    // The slider goes only when three things hold: no pane is left, no record counts a reference
    // on a node, and the removed pane does not name this slider as its recent one. Dropping one of
    // these tests would take away the place a pane expects to return to. The method returns at
    // once afterwards and touches no member.
    if (m_pManager->IsEmpty() && m_pManager->SumRefCounts() == 0 &&
        pPane->GetRecentDockInfo().m_hRecentDefaultSlider != m_hWnd) {
        UnregisterBarFromSite(this, TRUE);
        return;
    }
    if (!CheckVisibility() && m_bDefaultSlider && !m_bAutoHideMode && IsLiveWindow(this))
        ShowWindow(SW_HIDE);
}

// The same test as in RemovePane, but without a pane to ask: one counted node is enough to keep an
// empty group alive.
void CZUDPSlider::ReleaseIfEmpty()
{
    if (m_pManager == nullptr || !m_pManager->IsEmpty() || m_pManager->SumRefCounts() != 0)
        return;
    UnregisterBarFromSite(this, TRUE);
}

// Takes a handle instead of a pointer because the slider may be gone by now. A handle that is no
// window, or has no slider object in the permanent map, is ignored. The message is posted, so the
// release happens after the code now running has returned to the message loop.
void CZUDPSlider::PostReleaseIfEmpty(HWND hSlider)
{
    CZUDPSlider* pSlider =
        ::IsWindow(hSlider) ? DYNAMIC_DOWNCAST(CZUDPSlider, CWnd::FromHandlePermanent(hSlider)) : nullptr;
    if (pSlider != nullptr && pSlider->m_bDefaultSlider && !pSlider->m_bAutoHideMode)
        ::PostMessageA(hSlider, kReleaseIfEmptyMessage, 0, 0);
}

// Showing a pane always shows the slider as well. Hiding one keeps the slider only if the manager
// reports that something in the tree is still visible. In auto-hide mode nothing is done here.
void CZUDPSlider::ShowPane(CZUDPDockingControlBar* pPane, BOOL bShow)
{
    if (m_pManager == nullptr || m_bAutoHideMode)
        return;
    const BOOL bVisible = m_pManager->ShowPane(pPane, bShow);
    if (!IsLiveWindow(this))
        return;
    if (bShow) {
        ShowWindow(SW_SHOW);
        return;
    }
    ShowWindow(bVisible ? SW_SHOW : SW_HIDE);
    // A layout load places the panes that show where the close showed
    // them, the room of those hidden already theirs, and takes the splits
    // from them: a pane the load hides gives its room to no one (its own
    // rectangle may be older than its group's last move, a hidden window
    // not being laid out with its group).
    if (g_restoringDockLayout)
        return;
    // The neighbours take over the room of the hidden pane. A pane that has no node in this tree
    // leaves the layout as it is.
    BOOL bFirst = FALSE;
    if (CZUDPBarContainer* pNode = m_pManager->FindNodeOf(pPane, bFirst))
        pNode->GiveSpaceToRemaining(pPane, nullptr);
}

// Matches the slider's window to whether the tree has visible panes. FALSE has two meanings: no
// pane is visible, or the check does not apply (inner slider, auto-hide mode, no manager), in
// which case the window is not touched.
BOOL CZUDPSlider::CheckVisibility()
{
    if (!m_bDefaultSlider || m_bAutoHideMode || m_pManager == nullptr)
        return FALSE;
    const BOOL bVisible = m_pManager->HasVisiblePanes();
    if (IsLiveWindow(this))
        ShowWindow(bVisible ? SW_SHOW : SW_HIDE);
    return bVisible;
}

BOOL CZUDPSlider::AnyPaneCanFloat() const { return m_pManager != nullptr && m_pManager->AnyPaneCanFloat(); }

void CZUDPSlider::CalcPreviewRect(CWnd* pDragged, int x, int y, CRect& rect, BOOL& bTabs,
                                  CZUDPDockingControlBar*& pTarget)
{
    // The results are cleared first, so a slider without a tree reports an empty rectangle and no
    // target.
    rect.SetRectEmpty();
    bTabs = FALSE;
    pTarget = nullptr;
    if (m_pManager != nullptr)
        g_globalUtils.CalcPreviewRectInContainer(m_pManager, pDragged, x, y, rect, bTabs, pTarget);
}

CZUDPBarContainer* CZUDPSlider::FindNodeOf(CZUDPDockingControlBar* pPane, BOOL& bFirst)
{
    return m_pManager != nullptr ? m_pManager->FindNodeOf(pPane, bFirst) : nullptr;
}

void CZUDPSlider::GetTreeRect(CRect& rect)
{
    rect.SetRectEmpty();
    if (m_pManager != nullptr)
        m_pManager->GetTreeRect(rect);
}

CZUDPDockingControlBar* CZUDPSlider::GetFirstPane() const
{
    return m_pManager != nullptr ? m_pManager->GetFirstPane() : nullptr;
}

void CZUDPSlider::StorePaneRecentPlace(CZUDPDockingControlBar* pPane)
{
    if (m_pManager != nullptr)
        m_pManager->StorePaneRecentPlace(pPane);
}

// Records for pPane the node where pOther sits now, with pOther as its tabbed pane. pPane itself
// need not be in this tree. If pOther has no node here, the place is stored with none.
void CZUDPSlider::StorePaneRecentPlaceFor(CZUDPDockingControlBar* pPane, CZUDPDockingControlBar* pOther)
{
    if (pPane == nullptr || pOther == nullptr || m_pManager == nullptr)
        return;
    BOOL bFirst = FALSE;
    pPane->GetRecentDockInfo().StoreRecentPlace(m_pManager->FindNodeOf(pOther, bFirst), pOther);
}

// ---------------------------------------------------------------------------
// Moving

void CZUDPSlider::MoveBy(CPoint offset)
{
    if (!IsLiveWindow(this))
        return;
    // The user sets the group's thickness now.
    m_nThicknessBeforeSqueeze = 0;
    // Child windows are positioned in the parent's client coordinates, so the screen rectangle is
    // converted before the offset is added.
    CRect rect;
    GetWindowRect(&rect);
    CWnd* pParent = GetParent();
    if (pParent != nullptr)
        pParent->ScreenToClient(&rect);
    int nMove = 0;
    if (m_dwSliderStyle & kVertical) {
        nMove = offset.x;
        // In a mirrored parent the client x axis runs from right to left, so a drag of +10 on the
        // screen is -10 here.
        if (pParent != nullptr && (pParent->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
            nMove = -nMove;
        rect.OffsetRect(nMove, 0);
    } else if (m_dwSliderStyle & kHorizontal) {
        nMove = offset.y;
        rect.OffsetRect(0, nMove);
    } else {
        return;
    }
    // Panes and slider are moved in one batch to avoid showing them in between. The 50 is only a
    // starting size; Windows enlarges the batch when needed.
    HDWP hdwp = ::BeginDeferWindowPos(50);
    if (m_pManager != nullptr)
        m_pManager->MoveSlider(this, 0, nMove, hdwp);
    if (!m_bDefaultSlider) {
        // An inner slider moves with the panes on both sides in one batch;
        // its tree keeps its outer rectangle, so the frame's layout has
        // nothing to change.
        hdwp = SetWindowPosDeferred(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE, hdwp);
        if (hdwp != nullptr)
            ::EndDeferWindowPos(hdwp);
        return;
    }
    // The batch has to end before the frame lays itself out, otherwise the layout would measure
    // the old window sizes.
    if (hdwp != nullptr)
        ::EndDeferWindowPos(hdwp);
    // A default slider's group changed its size: the frame lays itself out
    // again, which places the slider too; it is moved only when the layout
    // left it elsewhere.
    RecalcParentLayout(FALSE);
    // The layout can run other code, so the window is checked again before it is used.
    if (!IsLiveWindow(this))
        return;
    CRect rectNow;
    GetWindowRect(&rectNow);
    if (pParent != nullptr)
        pParent->ScreenToClient(&rectNow);
    if (rectNow != rect)
        SetWindowPosDeferred(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE, nullptr);
}

// Splits the group's screen rectangle between the slider and its tree, with the slider on the side
// away from the docked edge. For a group docked left from x 0 to 206 and a width of 6, the slider
// gets 200 to 206 and the tree 0 to 200. Docked right, the slider gets 0 to 6 and the tree 6 to
// 206. The batch handle is returned for the caller to go on with.
HDWP CZUDPSlider::RepositionTree(CRect rectScreen, HDWP hdwp)
{
    if (!IsLiveWindow(this))
        return hdwp;
    const int w = GetWidth();
    CRect rectSlider = rectScreen, rectTree = rectScreen;
    switch (GetDockedSide()) {
    case CBRS_ALIGN_LEFT:
        rectSlider.left = rectScreen.right - w;
        rectTree.right = rectSlider.left;
        break;
    case CBRS_ALIGN_TOP:
        rectSlider.top = rectScreen.bottom - w;
        rectTree.bottom = rectSlider.top;
        break;
    case CBRS_ALIGN_RIGHT:
        rectSlider.right = rectScreen.left + w;
        rectTree.left = rectSlider.right;
        break;
    case CBRS_ALIGN_BOTTOM:
        rectSlider.bottom = rectScreen.top + w;
        rectTree.top = rectSlider.bottom;
        break;
    default:
        break;
    }
    // Both parts are computed in screen coordinates and converted together, since the windows are
    // placed relative to the parent.
    if (CWnd* pParent = GetParent()) {
        pParent->ScreenToClient(&rectSlider);
        pParent->ScreenToClient(&rectTree);
    }
    hdwp = MoveBar(rectSlider, FALSE, hdwp);
    if (m_pManager == nullptr)
        return hdwp;
    m_pManager->ResizeTree(rectTree, hdwp);
    if (!m_bAutoHideMode)
        m_pManager->KeepHiddenPanesWithin(rectTree, GetDockedSide());
    // What follows matters only when panes keep a minimum size, because then they can be larger
    // than the room the tree has.
    if (!g_keepPaneMinSize)
        return hdwp;
    CSize sizeMin;
    m_pManager->GetMinTreeSize(sizeMin);
    const BOOL bTooSmall = rectTree.Width() < sizeMin.cx || rectTree.Height() < sizeMin.cy;
    const CObList& panes = m_pManager->GetPanes();
    for (POSITION pos = panes.GetHeadPosition(); pos != nullptr;) {
        CZUDPDockingControlBar* pPane = static_cast<CZUDPDockingControlBar*>(panes.GetNext(pos));
        if (!IsLiveWindow(pPane) || (pPane->GetStyle() & WS_VISIBLE) == 0)
            continue;
        // With enough room again, a clip region left by an earlier squeeze is removed, or the pane
        // would stay cut off.
        if (!bTooSmall) {
            pPane->SetWindowRgn(nullptr, FALSE);
            continue;
        }
        CRect rectPane;
        pPane->GetWindowRect(&rectPane);
        if (CWnd* pParent = GetParent())
            pParent->ScreenToClient(&rectPane);
        // A window region is relative to the window's own corner. A pane from x 100 to 300 in a
        // tree that ends at 250 gets a clip width of 150.
        CRect rectClip(0, 0, std::min(rectPane.right, rectTree.right) - rectPane.left,
                       std::min(rectPane.bottom, rectTree.bottom) - rectPane.top);
        // Windows owns the region once it is set, so it must not be deleted here.
        pPane->SetWindowRgn(::CreateRectRgnIndirect(&rectClip), TRUE);
    }
    if (bTooSmall) {
        // Inner sliders go to the bottom of the z-order, so that panes overlapping them in the
        // tight space are drawn above.
        const CObList& sliders = m_pManager->GetSliders();
        for (POSITION pos = sliders.GetHeadPosition(); pos != nullptr;) {
            CZUDPSlider* pSlider = static_cast<CZUDPSlider*>(sliders.GetNext(pos));
            if (IsLiveWindow(pSlider) && (pSlider->GetStyle() & WS_VISIBLE) != 0)
                pSlider->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        }
    }
    return hdwp;
}

// ---------------------------------------------------------------------------
// Dragging

void CZUDPSlider::OnButtonDown()
{
    if (m_bDragging)
        return;
    m_bDragging = TRUE;
    // With the capture, moves and the button release arrive even when the pointer has left the
    // narrow bar.
    SetCapture();
    CRect rect;
    GetWindowRect(&rect);
    const int h = m_nThickness / 2;
    g_dockingSeams.drawDragRect(&rect, CSize(h, h), nullptr, CSize(h, h));
    m_rectDrag = rect;
    // Without a manager the limits stay equal to the bar's own rectangle, so the marker cannot
    // move.
    m_rectLimit = rect;
    if (m_pManager != nullptr) {
        // The limits come as offsets from the present position. For a vertical bar from 200 to 206
        // with offsets -150 and 300, the marker may run from 50 to 506.
        m_pManager->GetSliderLimits(this, m_nMinOffset, m_nMaxOffset, m_nMaxExtent);
        if (IsHorizontal()) {
            m_rectLimit.top = rect.top + m_nMinOffset;
            m_rectLimit.bottom = rect.bottom + m_nMaxOffset;
        } else {
            m_rectLimit.left = rect.left + m_nMinOffset;
            m_rectLimit.right = rect.right + m_nMaxOffset;
        }
        // Switched off again in StopTracking; the two calls must stay paired.
        m_pManager->SuppressAutoHideChecks(TRUE);
    }
}

// Moves only the drawn marker; the windows stay put until the drag ends. The point is in screen
// coordinates and becomes the middle of the marker, which is then pushed back inside the limits.
// With a thickness of 6 and limits 50 to 506, x 320 gives 317 to 323, and x 600 gives 500 to 506.
void CZUDPSlider::OnDragMove(CPoint pt)
{
    if (!m_bDragging)
        return;
    const int h = m_nThickness / 2;
    CRect rectNew = m_rectDrag;
    if (m_dwSliderStyle & kVertical) {
        rectNew.left = pt.x - h;
        rectNew.right = rectNew.left + m_nThickness;
        if (rectNew.left < m_rectLimit.left) {
            rectNew.left = m_rectLimit.left;
            rectNew.right = m_rectLimit.left + m_rectDrag.Width();
        }
        if (rectNew.right > m_rectLimit.right) {
            rectNew.right = m_rectLimit.right;
            rectNew.left = m_rectLimit.right - m_rectDrag.Width();
        }
    } else {
        rectNew.top = pt.y - h;
        rectNew.bottom = rectNew.top + m_nThickness;
        if (rectNew.top < m_rectLimit.top) {
            rectNew.top = m_rectLimit.top;
            rectNew.bottom = m_rectLimit.top + m_nThickness;
        }
        if (rectNew.bottom > m_rectLimit.bottom) {
            rectNew.bottom = m_rectLimit.bottom;
            rectNew.top = m_rectLimit.bottom - m_nThickness;
        }
    }
    // The last drawn rectangle is passed along so it can be erased, which is why m_rectDrag must
    // change only after this call.
    g_dockingSeams.drawDragRect(&rectNew, CSize(h, h), &m_rectDrag, CSize(h, h));
    m_rectDrag = rectNew;
}

// Ends a drag, applying it or not. It does nothing when no drag is running, so repeated calls from
// the message handler do no harm.
void CZUDPSlider::StopTracking(BOOL bApply)
{
    if (!m_bDragging)
        return;
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    // The window has not moved during the drag, so its rectangle still gives the start. A marker
    // at 317 and a window at 200 make an offset of 117.
    const CPoint offset(m_rectDrag.left - rectWindow.left, m_rectDrag.top - rectWindow.top);
    const int h = m_nThickness / 2;
    const CRect rectEmpty;
    // An empty new rectangle erases the old marker without drawing another. This must come before
    // m_rectDrag is emptied.
    g_dockingSeams.drawDragRect(&rectEmpty, CSize(h, h), &m_rectDrag, CSize(h, h));
    // Cleared before the move: releasing the capture sends WM_CANCELMODE
    // and WM_CAPTURECHANGED back here.
    m_bDragging = FALSE;
    m_rectDrag.SetRectEmpty();
    if (bApply)
        MoveBy(offset);
    // Another window may hold the capture by now, and that one must not lose it.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (m_pManager != nullptr)
        m_pManager->SuppressAutoHideChecks(FALSE);
}

// ---------------------------------------------------------------------------
// Painting and messages

HCURSOR CZUDPSlider::GetSplitCursor() const
{
    LoadSliderCursors();
    return (m_dwSliderStyle & kHorizontal) ? g_sliderCursors[1] : g_sliderCursors[0];
}

void CZUDPSlider::PaintSlider(CDC* pDC)
{
    if (pDC == nullptr || m_hWnd == nullptr)
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    CZUDPVisualManager::GetActiveManager()->DrawSlider(pDC, this, rectClient, m_bEdge || m_bAutoHideMode);
}

LRESULT CZUDPSlider::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kReleaseIfEmptyMessage:
        // The message was posted, so the slider may have changed its mode since; the conditions
        // are tested again.
        if (m_bDefaultSlider && !m_bAutoHideMode)
            ReleaseIfEmpty();
        return 0;
    case WM_CREATE:
        LoadSliderCursors();
        break;
    case WM_PAINT: {
        CPaintDC dc(this);
        // Declared after dc and therefore destroyed before it, while the paint DC is still valid.
        CZUDPMemDC memDC(dc, this);
        PaintSlider(&memDC.GetDC());
        return 0;
    }
    case WM_PRINTCLIENT:
        if (lParam & PRF_CLIENT) {
            CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
            PaintSlider(pDC);
        }
        return 0;
    case WM_ERASEBKGND:
        // PaintSlider is given the whole client area to draw, so erasing the background first
        // would only cause flicker.
        return TRUE;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            ::SetCursor(GetSplitCursor());
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
        OnButtonDown();
        break;
    case WM_MOUSEMOVE:
        if (m_bDragging) {
            // The casts keep the sign: with the mouse captured, a point left of or above the bar
            // has negative coordinates, and 0xFFF6 must be read as -10.
            CPoint pt(short(LOWORD(lParam)), short(HIWORD(lParam)));
            ClientToScreen(&pt);
            OnDragMove(pt);
        }
        break;
    case WM_LBUTTONUP:
        StopTracking(TRUE);
        break;
    // A cancelled drag erases the marker and leaves the layout as it was.
    case WM_CANCELMODE:
        StopTracking(FALSE);
        break;
    default:
        break;
    }
    return CZUDPBaseControlBar::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Archive

void CZUDPSlider::Serialize(CArchive& ar)
{
    // The order of these fields is the archive format, and the reading branch below follows it one
    // by one, so both must change together. A slider without a live window writes an empty
    // rectangle and counts as hidden.
    if (ar.IsStoring()) {
        CRect rect;
        if (IsLiveWindow(this)) {
            GetWindowRect(&rect);
            if (CWnd* pParent = GetParent())
                pParent->ScreenToClient(&rect);
        }
        ar << m_nSliderID << m_nMaxExtent;
        ar << int(rect.left) << int(rect.top) << int(rect.right) << int(rect.bottom);
        // Visibility is taken from the window and stored on its own; that is why the style bit is
        // masked out of the next field.
        ar << int(IsLiveWindow(this) && IsWindowVisible() ? 1 : 0);
        ar << DWORD(m_dwSliderStyle & ~kVisibleBit) << m_nThickness << int(m_bDefaultSlider ? 1 : 0);
        ar << m_nMinOffset << m_nMaxOffset;
        if (m_bDefaultSlider && m_pManager != nullptr)
            m_pManager->Serialize(ar);
        return;
    }
    // A slider read as a tree's inner slider (prepared as not default) is
    // never written with a tree of its own: one that says it has one is
    // damaged, and following it would nest trees without bound.
    const BOOL bReadAsInner = !m_bDefaultSlider;
    int l = 0, t = 0, r = 0, b = 0, nVisible = 0, nDefault = 0;
    DWORD dwStyle = 0;
    ar >> m_nSliderID >> m_nMaxExtent;
    ar >> l >> t >> r >> b;
    ar >> nVisible >> dwStyle >> m_nThickness >> nDefault >> m_nMinOffset >> m_nMaxOffset;
    if (bReadAsInner && nDefault != 0)
        AfxThrowArchiveException(CArchiveException::badSchema);
    m_bDefaultSlider = nDefault != 0;
    // Only the slider's own bits are taken from the archive.
    dwStyle &= kHorizontal | kVertical;
    // A group's slider runs along the group's edge: it is as thick as its
    // thickness (less when the frame squeezed it) and as long as the
    // group.  One saved lying across its own orientation (or with both)
    // is not a slider of ours; its group would be laid out across it, as
    // a column no wider than the slider, or a row no higher.
    if (m_bDefaultSlider) {
        const CRect rectSaved(l, t, r, b);
        const int nAcross = (dwStyle & kHorizontal) ? rectSaved.Height() : rectSaved.Width();
        // An empty rectangle, as written for a slider without a window, is let through, since it
        // says nothing about the direction.
        if (dwStyle == (kHorizontal | kVertical) ||
            (!rectSaved.IsRectEmpty() && nAcross > std::max(m_nThickness, int(kDefaultWidth))))
            AfxThrowArchiveException(CArchiveException::badSchema);
    }
    // CreateSlider turns this bit into WS_VISIBLE, so the window comes up as it was saved.
    if (nVisible)
        dwStyle |= kVisibleBit;
    // A stored slider is no larger than a window its site can have.  The
    // frame layout carves the slider's thickness out of its group's space:
    // a thickness the site's client area cannot hold across the slider is
    // not one a slider was saved with, and the slider takes the default
    // width instead of sizing itself, and laying its group out, at
    // thousands of pixels.
    const HWND hSite = AfxSafeHwnd(m_pParentForLoad);
    const CRect rect = BoundedLayoutRect(CRect(l, t, r, b), LargestLayoutWindowSize(hSite));
    const CSize sizeSite = LayoutSiteClientSize(hSite);
    // Kept in a local because CreateSlider sets m_nThickness from the rectangle, which may have
    // been squeezed. With a saved thickness of 6 and a rectangle only 4 across, CreateSlider
    // leaves 4 and the assignment after it restores 6. Negative values, and those as large as the
    // site or larger, become 0.
    const int nThickness =
        m_nThickness >= 0 && m_nThickness < ((dwStyle & kHorizontal) ? sizeSite.cy : sizeSite.cx) ? m_nThickness : 0;
    if (!CreateSlider(0, dwStyle, rect, m_pParentForLoad, m_nSliderID, nullptr)) {
        // No window: the manager is still read so the archive stays in step.
        m_dwSliderStyle = dwStyle;
    }
    m_nThickness = nThickness;
    if (m_bDefaultSlider) {
        if (m_pManager == nullptr) {
            m_pManager = new CZUDPBarContainerManager;
            m_pManager->Create(m_pParentForLoad, this, nullptr);
        }
        // The tree is read last, when the slider already has its id, its style and, if creation
        // succeeded, its window.
        m_pManager->Serialize(ar);
    }
}
