/*
 * Keeps the bars and floating mini frames that belong to one frame window, and lays the docked
 * ones out around its client area. Registration puts a bar into m_lstBars or m_lstAutoHideBars,
 * and the order of m_lstBars is the order in which LayoutDockedBars hands out space. That pass
 * leaves two rectangles, m_rectOuterEdge and m_rectClient, which the hit tests, the drop preview
 * and the size limit read later. While a mini frame is dragged, TrackMiniFrameMove combines the
 * hit tests with a rest delay before it docks. Create must come first, since layout and edge hit
 * tests do nothing without m_pFrame.
 */
#include "ui/docking/ZUDPDockManager.h"

#include "framework/Archive.h"
#include "framework/ScopedValue.h"
#include "framework/win/CmdTarget.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/Menu.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/docking/ZUDPAutoHideBars.h"
#include "ui/docking/ZUDPBaseTabWnd.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockBarRow.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPGlobalUtils.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPReBar.h"
#include "ui/docking/ZUDPSlider.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <commctrl.h>

#include <vector>

IMPLEMENT_DYNAMIC(CZUDPDockManager, CObject)

CZUDPSmartDockingParams g_smartDockingParams;
// Handed to the bar and edge hit tests as their nSensitivity while a pane or frame is dragged.
int g_dockSensitivity = 15;
// How long a dragged frame must rest over a target before it docks, compared with differences of
// the tickCount seam. This value counts over a dock bar, g_dockDelay over other targets and
// floating groups.
UINT g_dockDelayOverDockBar = 200;
UINT g_dockDelay = 220;
DWORD g_globalDockMode = ZUDP_DOCK_OUTLINE;
int g_smartDockingVariant = 0;
CRuntimeClass* g_autoHideToolBarClass = RUNTIME_CLASS(CZUDPAutoHideToolBar);
BOOL g_savingDockLayout = FALSE;
// Raised by ToggleInPlaceHiddenBars while it hides or shows its bars one by one; a ScopedValue
// puts the old value back when that block ends.
BOOL g_autoHiddenFollowStrip = FALSE;

namespace {

// The largest share of the client area a docked bar may take (percent).
const int kMaxDockedShare = 50;

// Null for a null object as well as for one of another class, so a single test of the result
// covers both cases in the list walks below.
CZUDPBaseControlBar* AsBar(CObject* pObject) { return DYNAMIC_DOWNCAST(CZUDPBaseControlBar, pObject); }

// The tab pane with a control id inside a tabbed pane, or null.
CZUDPBaseControlBar* FindTabPaneById(CZUDPBaseTabbedBar* pTabbed, UINT nID)
{
    // pTabbed itself is not tested, so the caller must rule out null first. A tabbed bar that has
    // no tab window yet simply has no match.
    CZUDPBaseTabWnd* pTabWnd = pTabbed->GetTabWnd();
    if (pTabWnd == nullptr)
        return nullptr;
    for (int i = 0; i < pTabWnd->GetTabCount(); ++i) {
        CZUDPBaseControlBar* pPane = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, pTabWnd->GetTabWindowUnwrapped(i));
        if (HasHandle(pPane) && UINT(pPane->GetDlgCtrlID()) == nID)
            return pPane;
    }
    return nullptr;
}

// The control bars held by the bands of the frame's rebars, band by band.
// Rebars are no library bars: they are found among the frame's children,
// and a band's child is input of the rebar control, checked before use.
std::vector<CZUDPBaseControlBar*> RebarBandBars(CFrameWnd* pFrame)
{
    std::vector<CZUDPBaseControlBar*> bars;
    if (!HasHandle(pFrame))
        return bars;
    // The walk covers direct children only, in their z-order. FromHandlePermanent gives null for a
    // window without a lasting wrapper object, so plain system controls among the children fall
    // out at the cast.
    for (HWND hChild = ::GetWindow(pFrame->GetSafeHwnd(), GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        CZUDPReBar* pReBar = DYNAMIC_DOWNCAST(CZUDPReBar, CWnd::FromHandlePermanent(hChild));
        if (!HasHandle(pReBar))
            continue;
        const int nBands = int(pReBar->SendMessage(RB_GETBANDCOUNT));
        for (int i = 0; i < nBands; ++i) {
            REBARBANDINFOA info = {};
            info.cbSize = sizeof(info);
            info.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
            if (!pReBar->SendMessage(RB_GETBANDINFOA, WPARAM(i), LPARAM(&info)) || info.hwndChild == nullptr)
                continue;
            CZUDPBaseControlBar* pChild =
                DYNAMIC_DOWNCAST(CZUDPBaseControlBar, CWnd::FromHandlePermanent(info.hwndChild));
            if (HasHandle(pChild))
                bars.push_back(pChild);
        }
    }
    return bars;
}

// The pane a slider of the auto-hide list carries, or null.
CZUDPBaseControlBar* PaneOfSlider(CObject* pObject)
{
    CZUDPSlider* pSlider = DYNAMIC_DOWNCAST(CZUDPSlider, pObject);
    return pSlider != nullptr ? pSlider->GetCarriedPane() : nullptr;
}

BOOL PassesFilter(const CObject* pObject, CRuntimeClass* pFilter)
{
    // The class must match exactly: an object of a class derived from pFilter does not pass,
    // unlike with IsKindOf. A null filter lets every object through.
    return pFilter == nullptr || pObject->GetRuntimeClass() == pFilter;
}

} // namespace

// Climbs from pFrame through its parents and keeps the outermost CFrameWnd met on the way. For an
// MDI child the climb goes over the MDI client, which is no frame, and ends at the main frame. An
// active in-place frame overrides the whole search.
CWnd* OwnTopLevelFrameOrInPlace(CFrameWnd* pFrame)
{
    if (HasHandle(g_activeInPlaceFrame))
        return g_activeInPlaceFrame;
    CWnd* pTop = pFrame;
    for (HWND hWnd = pFrame->GetSafeHwnd(); hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            pTop = pWnd;
        // GetParent answers the owner for a window that is not a child. Stopping at the first
        // window without WS_CHILD keeps the climb from running on into the owner's frame.
        if (!(::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD))
            break;
    }
    return pTop;
}

// The smart docking manager is the one object deleted here. The lists hold plain pointers and
// handles, so bars and mini frames outlive the manager unless their own owners destroy them.
CZUDPDockManager::~CZUDPDockManager() { delete m_pSmartDockingManager; }

BOOL CZUDPDockManager::Create(CFrameWnd* pFrame)
{
    // Stores the frame and makes no window. RegisterBar passes this pointer on to each bar it
    // adds, so bars registered before Create would be given the old value of m_pFrame.
    m_pFrame = pFrame;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Registration

BOOL CZUDPDockManager::RegisterBar(CZUDPBaseControlBar* pBar, BOOL bTail, BOOL bAutoHide,
                                   BOOL bInsertBeforeFirstDetachable)
{
    // Adds the bar to one of the two lists; the duplicate check looks only at the list chosen by
    // bAutoHide. The position matters because the layout serves the list from its head, and an
    // earlier bar lies nearer to the frame's edge. bTail wins over bInsertBeforeFirstDetachable,
    // and with neither the bar goes to the head.
    if (pBar == nullptr)
        return FALSE;
    CObList& list = bAutoHide ? m_lstAutoHideBars : m_lstBars;
    if (list.Find(pBar) != nullptr)
        return FALSE;
    if (bTail) {
        list.AddTail(pBar);
    } else if (bInsertBeforeFirstDetachable) {
        // Finds the first bar that can detach and inserts before it. With a list of a fixed bar, a
        // detachable pane A and a detachable pane B, the new bar lands between the fixed bar and
        // A. posThis is needed because GetNext has already moved pos on.
        POSITION posBefore = nullptr;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr && posBefore == nullptr;) {
            POSITION posThis = pos;
            CZUDPBaseControlBar* pListed = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, list.GetNext(pos));
            if (pListed != nullptr && pListed->CanDetach())
                posBefore = posThis;
        }
        if (posBefore != nullptr)
            list.InsertBefore(posBefore, pBar);
        else
            list.AddTail(pBar);
    } else {
        list.AddHead(pBar);
    }
    pBar->SetDockSiteFrame(m_pFrame);
    return TRUE;
}

// Places the bar by its neighbour in the layout order. With A and B listed, inserting after A
// gives A, new, B, so the new bar takes its strip from what A left over. Only m_lstBars is
// searched: a target found nowhere in it gives FALSE and changes nothing, as does a bar already
// listed.
BOOL CZUDPDockManager::InsertBarBeside(CZUDPBaseControlBar* pBar, CZUDPBaseControlBar* pTarget, BOOL bAfter)
{
    if (pBar == nullptr || m_lstBars.Find(pBar) != nullptr)
        return FALSE;
    POSITION pos = m_lstBars.Find(pTarget);
    if (pos == nullptr)
        return FALSE;
    if (bAfter)
        m_lstBars.InsertAfter(pos, pBar);
    else
        m_lstBars.InsertBefore(pos, pBar);
    return TRUE;
}

void CZUDPDockManager::UnregisterBar(CZUDPBaseControlBar* pBar, BOOL bDestroy, BOOL bRecalcLayout, BOOL bAutoHide,
                                     CZUDPBaseControlBar* pBarReplacement)
{
    (void)bAutoHide;
    // The list is found by searching, the auto-hide one first, and not by the bAutoHide argument.
    // pList must stay paired with pos, since the position is only valid in the list it came from.
    CObList* pList = &m_lstAutoHideBars;
    POSITION pos = m_lstAutoHideBars.Find(pBar);
    if (pos == nullptr) {
        pList = &m_lstBars;
        pos = m_lstBars.Find(pBar);
    }
    // The replacement goes in before the old bar comes out, because pos is the only record of the
    // place and RemoveAt ends its validity. If the old bar is in neither list, the replacement is
    // put at the tail of m_lstBars and nothing is destroyed or laid out.
    if (pBarReplacement != nullptr) {
        if (pos == nullptr) {
            m_lstBars.AddTail(pBarReplacement);
            return;
        }
        pList->InsertAfter(pos, pBarReplacement);
    }
    if (pos == nullptr)
        return;
    // The entry leaves the list before the window is destroyed, so code that runs during
    // DestroyWindow no longer meets the bar in the list.
    pList->RemoveAt(pos);
    if (bDestroy && pBar->GetSafeHwnd() != nullptr)
        pBar->DestroyWindow();
    if (bRecalcLayout)
        LayoutDockedBars(nullptr);
}

// ---------------------------------------------------------------------------
// Docking

void CZUDPDockManager::DockBarAtSite(CZUDPBaseControlBar* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    if (pBar == nullptr || m_lstBars.IsEmpty())
        return;
    pBar->OnHideBar(TRUE);
    // A bar that can neither dock nor float has no site to choose; it only joins the tail of the
    // list, where the layout gives it a place.
    if (!pBar->CanBeDocked() && !pBar->CanFloat()) {
        RegisterBar(pBar, TRUE);
        return;
    }
    if (pBar->IsResizable()) {
        // Docking panes dock at the side the id names (or their own).
        static const struct {
            UINT nID;
            DWORD dwSide;
        } sides[] = {{AFX_IDW_DOCKBAR_TOP, CBRS_TOP},
                     {AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM},
                     {AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT},
                     {AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT}};
        // Id 0 means the bar's own current side. Another id must be one of the four in the table
        // and a side the pane allows; otherwise the pane stays where it is.
        if (nDockBarID == 0) {
            pBar->DockBar(pBar->GetDockedSide(), lpRect, ZUDP_DM_MOUSE, nullptr, -1, FALSE);
            return;
        }
        for (const auto& side : sides) {
            // CBRS_TOP and its fellows carry border bits beside the alignment bit. Masking with
            // CBRS_ALIGN_ANY keeps a border bit from being taken for a dockable side.
            if (side.nID == nDockBarID && (pBar->GetDockableSides() & side.dwSide & CBRS_ALIGN_ANY)) {
                pBar->DockBar(side.dwSide, lpRect, ZUDP_DM_MOUSE, nullptr, -1, FALSE);
                return;
            }
        }
        return;
    }
    // Toolbars and the like go into a dock bar. With id 0 every dock bar of the list is a
    // candidate in order, and the search ends at the first one where HandleMouseDrag reports
    // success; a refusal moves on to the next.
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPDockBar* pDockBar = DYNAMIC_DOWNCAST(CZUDPDockBar, m_lstBars.GetNext(pos));
        if (pDockBar == nullptr || (nDockBarID != 0 && pDockBar->GetDockBarID() != nDockBarID))
            continue;
        if (!pBar->CanDockAt(pDockBar) || !pDockBar->CanAcceptBar(pBar))
            continue;
        if (pBar->HandleMouseDrag(pDockBar, lpRect, ZUDP_DM_RECT)) {
            pBar->Invalidate();
            break;
        }
    }
}


// Records the frame without taking ownership. A null or an already listed frame gives FALSE, so a
// frame appears once and one UnregisterMiniFrame removes it fully.
BOOL CZUDPDockManager::RegisterMiniFrame(CZUDPMiniFrameWnd* pFrame)
{
    if (pFrame == nullptr || m_lstMiniFrames.Find(pFrame) != nullptr)
        return FALSE;
    m_lstMiniFrames.AddTail(pFrame);
    return TRUE;
}

BOOL CZUDPDockManager::UnregisterMiniFrame(CZUDPMiniFrameWnd* pFrame)
{
    POSITION pos = m_lstMiniFrames.Find(pFrame);
    if (pos == nullptr)
        return FALSE;
    m_lstMiniFrames.RemoveAt(pos);
    return TRUE;
}

// The bar is kept by window handle, not by pointer, so BuildBarsMenu can find out with IsWindow
// that it is gone without touching the object.
void CZUDPDockManager::AddHiddenBar(CZUDPBaseControlBar* pBar)
{
    if (HasHandle(pBar))
        m_lstRestoredHiddenBars.AddTail(pBar->GetSafeHwnd());
}

void CZUDPDockManager::RemoveHiddenBar(CZUDPBaseControlBar* pBar)
{
    // Works only while the bar still has its window. Afterwards GetSafeHwnd gives null, which
    // AddHiddenBar never stores, and the old entry is not found.
    POSITION pos = pBar != nullptr ? m_lstRestoredHiddenBars.Find(pBar->GetSafeHwnd()) : nullptr;
    if (pos != nullptr)
        m_lstRestoredHiddenBars.RemoveAt(pos);
}

void CZUDPDockManager::ForgetLoadedBar(const CObject* pBar)
{
    // Compares pointers only and never looks into pBar, so it can be called for an object already
    // being torn down. Each matching entry is removed, and GetNext moves pos on before RemoveAt so
    // that the walk stays valid.
    for (POSITION pos = m_lstLoadedBars.GetHeadPosition(); pos != nullptr;) {
        const POSITION posBar = pos;
        if (m_lstLoadedBars.GetNext(pos) == pBar)
            m_lstLoadedBars.RemoveAt(posBar);
    }
}

// ---------------------------------------------------------------------------
// Lookups

BOOL CZUDPDockManager::IsInPlaceActive() const
{
    // A notify hook on the frame is taken as the sign of an in-place session. Layout,
    // recalculation and print preview each behave differently while it is set.
    return HasHandle(m_pFrame) && m_pFrame->m_pNotifyHook != nullptr;
}

BOOL CZUDPDockManager::IsFrameMirrored() const
{
    return HasHandle(m_pFrame) && (m_pFrame->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
}

BOOL CZUDPDockManager::IsCtrlHeld() const { return IsKeyDown(VK_CONTROL); }

// Searches from the nearest place to the farthest: auto-hidden panes, listed bars with their tabs
// or docked contents, loaded bars during a load, rebar bands, then mini frames. The first match
// wins, so ids should be unique over all of these. With bSearchMiniFrames FALSE the search ends
// before the floating bars.
CZUDPBaseControlBar* CZUDPDockManager::LocateBarById(UINT nID, BOOL bSearchMiniFrames) const
{
    for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPBaseControlBar* pPane = PaneOfSlider(m_lstAutoHideBars.GetNext(pos));
        if (HasHandle(pPane) && UINT(pPane->GetDlgCtrlID()) == nID)
            return pPane;
    }
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPBaseControlBar* pBar = AsBar(m_lstBars.GetNext(pos));
        // Sliders number themselves from the library's own counter, so a
        // slider's window id may equal a pane's: a slider is never the bar
        // asked for.
        if (!HasHandle(pBar) || pBar->IsKindOf(RUNTIME_CLASS(CZUDPSlider)))
            continue;
        if (UINT(pBar->GetDlgCtrlID()) == nID)
            return pBar;
        // The container's own id was tried above; now its contents. A tabbed bar is searched by
        // its tabs and a dock bar by its rows, and a bar that is neither leaves pInner null and
        // the walk goes on.
        CZUDPBaseControlBar* pInner = nullptr;
        if (CZUDPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pBar))
            pInner = FindTabPaneById(pTabbed, nID);
        else if (CZUDPDockBar* pDockBar = DYNAMIC_DOWNCAST(CZUDPDockBar, pBar))
            pInner = pDockBar->FindBarById(nID);
        if (pInner != nullptr)
            return pInner;
    }
    // A loaded tabbed pane (one the program made with its tabs, say)
    // leaves the bar list as it takes its loaded slider, and comes back to
    // it once every loaded bar is in its place: meanwhile its tabs are
    // found among the loaded bars.  (A loaded pane itself has its place
    // from the layout; none looks it up by its id then.)
    if (m_bApplyingLoadedLayout) {
        for (POSITION pos = m_lstLoadedBars.GetHeadPosition(); pos != nullptr;) {
            CZUDPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, m_lstLoadedBars.GetNext(pos));
            if (HasHandle(pTabbed))
                if (CZUDPBaseControlBar* pTab = FindTabPaneById(pTabbed, nID))
                    return pTab;
        }
    }
    for (CZUDPBaseControlBar* pChild : RebarBandBars(m_pFrame)) {
        if (UINT(pChild->GetDlgCtrlID()) == nID)
            return pChild;
    }
    if (!bSearchMiniFrames)
        return nullptr;
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;) {
        CZUDPMiniFrameWnd* pFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, m_lstMiniFrames.GetNext(pos));
        CZUDPBaseControlBar* pBar = pFrame != nullptr ? AsBar(pFrame->GetHostedBar()) : nullptr;
        if (HasHandle(pBar) && UINT(pBar->GetDlgCtrlID()) == nID)
            return pBar;
        // A tab of a floating tabbed pane.
        if (CZUDPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pBar); HasHandle(pTabbed))
            if (CZUDPBaseControlBar* pTab = FindTabPaneById(pTabbed, nID))
                return pTab;
    }
    HWND hWnd = nullptr;
    // The map is global, so this last step can find a floating bar whose mini frame is not in this
    // manager's list. A handle without a lasting bar object behind it gives null.
    if (g_floatingBarMap.Lookup(nID, hWnd))
        return DYNAMIC_DOWNCAST(CZUDPBaseControlBar, CWnd::FromHandlePermanent(hWnd));
    return nullptr;
}

// Looking from the head gives the dock bar of that side which is laid out first, so the outermost;
// from the tail it gives the innermost. Bits outside CBRS_ALIGN_ANY are ignored.
CZUDPDockBar* CZUDPDockManager::FindDockBarForSide(DWORD dwAlignment, BOOL bFromHead) const
{
    const DWORD dwSide = dwAlignment & CBRS_ALIGN_ANY;
    POSITION pos = bFromHead ? m_lstBars.GetHeadPosition() : m_lstBars.GetTailPosition();
    while (pos != nullptr) {
        CObject* pObject = bFromHead ? m_lstBars.GetNext(pos) : m_lstBars.GetPrev(pos);
        CZUDPDockBar* pDockBar = DYNAMIC_DOWNCAST(CZUDPDockBar, pObject);
        if (pDockBar != nullptr && pDockBar->GetDockedSide() == dwSide)
            return pDockBar;
    }
    return nullptr;
}

CZUDPDockBar* CZUDPDockManager::FindDockBarOfBar(const CZUDPBaseControlBar* pBar) const
{
    if (!HasHandle(pBar))
        return nullptr;
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPDockBar* pDockBar = DYNAMIC_DOWNCAST(CZUDPDockBar, m_lstBars.GetNext(pos));
        // The dock bar is asked by id, but the answer counts only if it is the same object.
        // Another bar that shares the id in an earlier dock bar is thus not mistaken for pBar.
        if (pDockBar != nullptr && pDockBar->FindBarById(UINT(pBar->GetDlgCtrlID())) == pBar)
            return pDockBar;
    }
    return nullptr;
}

// Returns the first frame of the list that contains the point, so overlapping frames are told
// apart only by list order. SortMiniFramesByZOrder puts the topmost first and has to run before
// for the answer to be the frame the user sees. PtInRect leaves out the right and bottom edges.
CZUDPMiniFrameWnd* CZUDPDockManager::FindMiniFrameAtPoint(CPoint pt, const CWnd* pExclude, BOOL bMultiOnly) const
{
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;) {
        CZUDPMiniFrameWnd* pFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, m_lstMiniFrames.GetNext(pos));
        if (!HasHandle(pFrame) || pFrame == pExclude || !(pFrame->GetStyle() & WS_VISIBLE))
            continue;
        if (bMultiOnly && !pFrame->IsKindOf(RUNTIME_CLASS(CZUDPMultiMiniFrameWnd)))
            continue;
        CRect rect;
        pFrame->GetWindowRect(&rect);
        if (rect.PtInRect(pt))
            return pFrame;
    }
    return nullptr;
}

void CZUDPDockManager::CollectBars(CObList& list, BOOL bIncludeAutoHide, CRuntimeClass* pRTCFilter,
                                   BOOL bIncludeTabs) const
{
    // Appends to the caller's list without emptying it. The contents of a dock bar come before the
    // dock bar itself, and tabs before their tabbed pane; containers are added too when they pass
    // the filter. The filter asks for the exact class.
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPBaseControlBar* pBar = AsBar(m_lstBars.GetNext(pos));
        if (pBar == nullptr)
            continue;
        if (CZUDPDockBar* pDockBar = DYNAMIC_DOWNCAST(CZUDPDockBar, pBar)) {
            const CObList& docked = pDockBar->GetControlBars();
            for (POSITION p = docked.GetHeadPosition(); p != nullptr;) {
                CObject* pDocked = docked.GetNext(p);
                if (PassesFilter(pDocked, pRTCFilter))
                    list.AddTail(pDocked);
            }
        } else if (bIncludeTabs && pBar->IsKindOf(RUNTIME_CLASS(CZUDPTabbedControlBar))) {
            static_cast<CZUDPBaseTabbedBar*>(pBar)->CollectTabPanes(list, pRTCFilter);
        }
        if (PassesFilter(pBar, pRTCFilter))
            list.AddTail(pBar);
    }
    if (bIncludeAutoHide) {
        for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos != nullptr;) {
            CZUDPBaseControlBar* pPane = PaneOfSlider(m_lstAutoHideBars.GetNext(pos));
            if (pPane != nullptr && PassesFilter(pPane, pRTCFilter))
                list.AddTail(pPane);
        }
    }
    // The floating bars of every frame come last, each once; a tabbed bar
    // there counts only through its tabs (those of one without an id of
    // its own are recorded as floating bars themselves, those of one with
    // an id are reached through it).
    CObList floating;
    CZUDPMiniFrameWnd::CollectFloatingBars(floating, pRTCFilter, TRUE);
    for (POSITION pos = floating.GetHeadPosition(); pos != nullptr;) {
        CObject* pBar = floating.GetNext(pos);
        if (!pBar->IsKindOf(RUNTIME_CLASS(CZUDPBaseTabbedBar)) && list.Find(pBar) == nullptr)
            list.AddTail(pBar);
    }
}

// ---------------------------------------------------------------------------
// Services

void CZUDPDockManager::RefreshDockBars()
{
    // CalcStretchSize is called for what it does to the dock bar's rows; the size it returns is
    // dropped, as LayoutDockedBars asks for it again.
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPDockBar* pDockBar = DYNAMIC_DOWNCAST(CZUDPDockBar, m_lstBars.GetNext(pos));
        if (HasHandle(pDockBar))
            pDockBar->CalcStretchSize(FALSE, pDockBar->IsHorizontal());
    }
    LayoutDockedBars(nullptr);
}

void CZUDPDockManager::RefreshAllFrames()
{
    // With SWP_NOSIZE and SWP_NOMOVE the zero coordinates are ignored. SWP_FRAMECHANGED is the
    // point: it makes each window work out its non-client area anew, for instance after border or
    // caption metrics changed.
    const UINT nFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPBaseControlBar* pBar = AsBar(m_lstBars.GetNext(pos));
        if (HasHandle(pBar))
            pBar->SetWindowPosDeferred(nullptr, 0, 0, 0, 0, nFlags, nullptr);
    }
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;) {
        CZUDPMiniFrameWnd* pFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, m_lstMiniFrames.GetNext(pos));
        if (!HasHandle(pFrame))
            continue;
        pFrame->SetWindowPos(nullptr, 0, 0, 0, 0, nFlags);
        // Then the frames of the bars it holds (a group's panes, a tabbed
        // pane's tabs), found by their windows.
        std::vector<HWND> bars;
        ::EnumChildWindows(
            pFrame->GetSafeHwnd(),
            [](HWND hWnd, LPARAM lParam) -> BOOL {
                if (DYNAMIC_DOWNCAST(CZUDPBaseControlBar, CWnd::FromHandlePermanent(hWnd)) != nullptr)
                    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&bars));
        // The handles are gathered first and used afterwards, because SetWindowPos sends messages
        // whose handlers may destroy or move windows while an enumeration is still running.
        // IsWindow passes over those that went in the meantime.
        for (HWND hBar : bars)
            if (::IsWindow(hBar))
                ::SetWindowPos(hBar, nullptr, 0, 0, 0, 0, nFlags);
    }
}

// Walks from the tail, and each raised bar goes above the one before, so the head of the list ends
// on top. With bExcludePanes only the run of panes and sliders at the tail is skipped. For dock1,
// paneA, dock2, paneB it skips paneB, then raises dock2, paneA and dock1 in turn. An alignment of
// 0 takes each side.
void CZUDPDockManager::BringBarsToTop(DWORD dwAlignment, BOOL bExcludePanes)
{
    const DWORD dwSide = dwAlignment & CBRS_ALIGN_ANY;
    for (POSITION pos = m_lstBars.GetTailPosition(); pos != nullptr;) {
        CZUDPBaseControlBar* pBar = AsBar(m_lstBars.GetPrev(pos));
        if (!HasHandle(pBar))
            continue;
        if (bExcludePanes) {
            if (pBar->IsKindOf(RUNTIME_CLASS(CZUDPControlBar)) || pBar->IsKindOf(RUNTIME_CLASS(CZUDPSlider)))
                continue;
            bExcludePanes = FALSE;
        }
        if (dwSide == 0 || pBar->GetDockedSide() == dwSide)
            pBar->BringWindowToTop();
    }
}

// Rebuilds the list by walking the siblings of its first frame from the top of the z-order down.
// FindMiniFrameAtPoint then meets the topmost frame first. A listed frame that is not met on this
// walk, such as one whose window is gone, drops out of the list.
void CZUDPDockManager::SortMiniFramesByZOrder()
{
    if (m_lstMiniFrames.IsEmpty())
        return;
    CWnd* pFirst = DYNAMIC_DOWNCAST(CWnd, m_lstMiniFrames.GetHead());
    if (!HasHandle(pFirst))
        return;
    CObList sorted;
    for (HWND hWnd = ::GetWindow(pFirst->GetSafeHwnd(), GW_HWNDFIRST); hWnd != nullptr;
         hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        // The second Find is needed because the z-order may change during the walk, and GetWindow
        // can then come to the same window again.
        if (pWnd != nullptr && m_lstMiniFrames.Find(pWnd) != nullptr && sorted.Find(pWnd) == nullptr)
            sorted.AddTail(pWnd);
    }
    m_lstMiniFrames.RemoveAll();
    m_lstMiniFrames.AddTail(&sorted);
}

BOOL CZUDPDockManager::SendMessageToMiniFrames(UINT uMessage, WPARAM wParam, LPARAM lParam)
{
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;) {
        CWnd* pFrame = DYNAMIC_DOWNCAST(CWnd, m_lstMiniFrames.GetNext(pos));
        if (HasHandle(pFrame))
            pFrame->SendMessage(uMessage, wParam, lParam);
    }
    return TRUE;
}

// Locks do not nest: a second lock call returns at once, and the first unlock ends the lock. While
// docking guides are shown no lock is taken.
void CZUDPDockManager::LockLayoutUpdates(BOOL bLock)
{
    if (bLock) {
        if (GuidesShown() || m_bUpdateLocked || !HasHandle(m_pFrame))
            return;
        // The flag takes the result of the call, so a lock the system refused is not released
        // later.
        m_bUpdateLocked = g_dockingSeams.lockWindowUpdate(m_pFrame->GetSafeHwnd());
    } else {
        if (!m_bUpdateLocked)
            return;
        g_dockingSeams.lockWindowUpdate(nullptr);
        m_bUpdateLocked = FALSE;
    }
    auto refresh = [&](CWnd* pWnd) {
        if (!HasHandle(pWnd))
            return;
        pWnd->ValidateRect(nullptr);
        pWnd->UpdateWindow();
        g_dockingSeams.lockWindowUpdate(bLock ? pWnd->GetSafeHwnd() : nullptr);
    };
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;)
        refresh(DYNAMIC_DOWNCAST(CWnd, m_lstMiniFrames.GetNext(pos)));
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;)
        refresh(DYNAMIC_DOWNCAST(CWnd, m_lstBars.GetNext(pos)));
}

// ---------------------------------------------------------------------------
// Bulk showing and hiding

void CZUDPDockManager::SetPrintPreviewMode(BOOL bPreview, void* pPreviewState)
{
    (void)pPreviewState;
    // Hides bars on entering and shows exactly the recorded windows on leaving. During an in-place
    // session neither step touches a window, but the flag still follows bPreview. LayoutDockedBars
    // reads that flag to let hidden dock bars give up their space.
    if (bPreview) {
        if (!m_bHiddenForPreview && !IsInPlaceActive()) {
            m_lstHiddenForPreview.RemoveAll();
            HideBarsForPreview(m_lstAutoHideBars);
            HideBarsForPreview(m_lstBars);
        }
    } else if (m_bHiddenForPreview && !IsInPlaceActive()) {
        // Windows are kept by handle: one destroyed while the preview ran
        // is no window any more and is passed over.
        for (POSITION pos = m_lstHiddenForPreview.GetHeadPosition(); pos != nullptr;) {
            HWND hWnd = m_lstHiddenForPreview.GetNext(pos);
            if (!::IsWindow(hWnd))
                continue;
            CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
            if (CZUDPBaseControlBar* pBar = AsBar(pWnd))
                pBar->ShowBar(TRUE, TRUE, FALSE);
            else if (pWnd != nullptr)
                pWnd->ShowWindow(SW_SHOWNOACTIVATE);
        }
    }
    // Entering twice hides nothing more; leaving without entering shows
    // nothing.
    if (bPreview && m_bHiddenForPreview)
        return;
    m_bHiddenForPreview = bPreview;
}

void CZUDPDockManager::HideBarsForPreview(const CObList& list)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        CZUDPBaseControlBar* pBar = AsBar(list.GetNext(pos));
        // Only bars that were visible are recorded, so leaving the preview does not bring up a bar
        // the user had closed before.
        if (!HasHandle(pBar) || !pBar->IsBarVisible() || !pBar->HidesInPrintPreview())
            continue;
        pBar->ShowBar(FALSE, TRUE, FALSE);
        m_lstHiddenForPreview.AddTail(pBar->GetSafeHwnd());
    }
    // This runs once for each of the two bar lists. The second time, the frames are hidden already
    // and fail the WS_VISIBLE test, so they are not handled twice.
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;) {
        CWnd* pFrame = DYNAMIC_DOWNCAST(CWnd, m_lstMiniFrames.GetNext(pos));
        if (!HasHandle(pFrame) || !(pFrame->GetStyle() & WS_VISIBLE))
            continue;
        pFrame->ShowWindow(SW_HIDE);
        if (m_lstHiddenForPreview.Find(pFrame->GetSafeHwnd()) == nullptr)
            m_lstHiddenForPreview.AddTail(pFrame->GetSafeHwnd());
    }
}

// pShow serves only as a switch: null hides the bars that carry CBRS_HIDE_INPLACE, anything else
// brings them back. m_bInPlaceHidden makes a repeated call of the same kind do nothing, which
// protects the recorded list from being emptied by a second hide.
int CZUDPDockManager::ToggleInPlaceHiddenBars(CWnd* pShow)
{
    if (pShow == nullptr) {
        if (m_bInPlaceHidden)
            return 0;
        m_lstInPlaceHiddenBars.RemoveAll();
        CObList bars;
        CollectBars(bars, TRUE, nullptr, TRUE);
        // Bars go one by one below: the frame is laid out once, after.
        ScopedValue<BOOL> suspended(g_suspendDockLayout, TRUE);
        ScopedValue<BOOL> following(g_autoHiddenFollowStrip, TRUE);
        for (POSITION pos = bars.GetHeadPosition(); pos != nullptr;) {
            CZUDPBaseControlBar* pBar = AsBar(bars.GetNext(pos));
            if (!HasHandle(pBar) || !(pBar->GetBarStyle() & CBRS_HIDE_INPLACE))
                continue;
            // An auto-hidden pane counts even when it is not visible, for its tab still stands on
            // the strip. Other invisible bars are passed over and so not shown by the later call.
            if (!pBar->IsBarVisible() && !pBar->IsAutoHidden())
                continue;
            pBar->ShowBar(FALSE, TRUE, FALSE);
            m_lstInPlaceHiddenBars.AddTail(pBar->GetSafeHwnd());
        }
        m_bInPlaceHidden = TRUE;
    } else {
        if (!m_bInPlaceHidden)
            return 0;
        // Bars go one by one below: the frame is laid out once, after.
        ScopedValue<BOOL> suspended(g_suspendDockLayout, TRUE);
        ScopedValue<BOOL> following(g_autoHiddenFollowStrip, TRUE);
        for (POSITION pos = m_lstInPlaceHiddenBars.GetHeadPosition(); pos != nullptr;) {
            HWND hWnd = m_lstInPlaceHiddenBars.GetNext(pos);
            CZUDPBaseControlBar* pBar = ::IsWindow(hWnd) ? AsBar(CWnd::FromHandlePermanent(hWnd)) : nullptr;
            if (pBar != nullptr)
                pBar->ShowBar(TRUE, TRUE, FALSE);
        }
        m_bInPlaceHidden = FALSE;
    }
    // By now the ScopedValue of either branch has put g_suspendDockLayout back. Inside the blocks
    // this call would return without laying anything out.
    LayoutDockedBars(nullptr);
    return 0;
}

void CZUDPDockManager::ToggleMiniFrames(BOOL bShow)
{
    if (m_pFrame == nullptr)
        return;
    if (!bShow) {
        // An MDI child hides each of its visible mini frames; another frame hides only those that
        // host a toolbar and leaves floating panes on screen.
        const BOOL bAll = m_pFrame->IsKindOf(RUNTIME_CLASS(CZUDPMDIChildWnd));
        for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;) {
            CZUDPMiniFrameWnd* pFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, m_lstMiniFrames.GetNext(pos));
            if (!HasHandle(pFrame) || !(pFrame->GetStyle() & WS_VISIBLE))
                continue;
            if (!bAll && DYNAMIC_DOWNCAST(CZUDPBaseToolBar, pFrame->GetHostedBar()) == nullptr)
                continue;
            pFrame->ShowWindow(SW_HIDE);
            // A frame hidden here, shown by other code and hidden again would be recorded twice
            // without this check.
            if (m_lstHiddenMiniFrames.Find(pFrame->GetSafeHwnd()) == nullptr)
                m_lstHiddenMiniFrames.AddTail(pFrame->GetSafeHwnd());
        }
        return;
    }
    for (POSITION pos = m_lstHiddenMiniFrames.GetHeadPosition(); pos != nullptr;) {
        HWND hWnd = m_lstHiddenMiniFrames.GetNext(pos);
        CZUDPMiniFrameWnd* pFrame =
            ::IsWindow(hWnd) ? DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, CWnd::FromHandlePermanent(hWnd)) : nullptr;
        // A frame that lost its bar while hidden stays hidden, as it would come up empty. The list
        // is emptied after the loop whatever became of each entry.
        if (pFrame != nullptr && pFrame->GetHostedBar() != nullptr)
            pFrame->ShowWindow(SW_SHOWNOACTIVATE);
    }
    m_lstHiddenMiniFrames.RemoveAll();
}

// Slides back the auto-hidden panes that are out, except pExcept. With bImmediately the slide is
// not animated; the layout asks for that when the outer edge has moved, since the panes hang on
// that edge.
void CZUDPDockManager::RetractAutoHideBars(CZUDPBaseControlBar* pExcept, BOOL bImmediately)
{
    for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPDockingControlBar* pPane =
            DYNAMIC_DOWNCAST(CZUDPDockingControlBar, PaneOfSlider(m_lstAutoHideBars.GetNext(pos)));
        if (!HasHandle(pPane) || pPane == pExcept || !(pPane->GetStyle() & WS_VISIBLE))
            continue;
        pPane->StartSlide(FALSE, !bImmediately);
    }
}

// The saved layout is in ZUDPDockManagerState.cpp.

// ---------------------------------------------------------------------------
// The bars menu

void CZUDPDockManager::EnableBarsMenu(BOOL bEnable, BOOL bToolbarsOnly, UINT uiCustomizeCmd,
                                      LPCTSTR lpszCustomizeText)
{
    // Only stores the settings for the next menu. A customize command of 0 makes BuildBarsMenu
    // leave the last item and its separator out.
    m_bBarsMenuEnabled = bEnable;
    m_bBarsMenuToolbarsOnly = bToolbarsOnly;
    m_uiCustomizeCmd = uiCustomizeCmd;
    m_strCustomizeText = lpszCustomizeText != nullptr ? lpszCustomizeText : "";
}

void CZUDPDockManager::BuildBarsMenu(CMenu& menu, BOOL bToolbarsOnly)
{
    // Each item's command id is the control id of its bar, and m_mapBarsMenu leads from that id
    // back to the bar's window for OnBarsMenuCommand. Building a menu empties the map, so only the
    // latest menu's ids are known.
    m_mapBarsMenu.RemoveAll();
    CObList bars;
    // Tabs are left out here because the loop below opens each tabbed bar itself and tests its
    // panes one by one.
    CollectBars(bars, TRUE, nullptr, FALSE);
    auto isListed = [](CZUDPBaseControlBar* pBar) {
        CZUDPControlBar* pControlBar = DYNAMIC_DOWNCAST(CZUDPControlBar, pBar);
        return HasHandle(pBar) && (pControlBar == nullptr || pControlBar->IsShownInBarsMenu()) && pBar->CanClose();
    };
    auto append = [&](CZUDPBaseControlBar* pBar) {
        const UINT nID = UINT(pBar->GetDlgCtrlID());
        HWND hListed = nullptr;
        // Two bars with one id could not be told apart when the command arrives, so the first
        // listed keeps it. This also drops bars met a second time through another route.
        if (m_mapBarsMenu.Lookup(nID, hListed))
            return;
        CString strName;
        if (CZUDPControlBar* pControlBar = DYNAMIC_DOWNCAST(CZUDPControlBar, pBar))
            pControlBar->GetBarName(strName);
        else
            pBar->GetWindowText(strName);
        menu.AppendMenu(MF_STRING, nID, strName);
        m_mapBarsMenu.SetAt(nID, pBar->GetSafeHwnd());
    };
    // The other bars begin with a separator when the menu has items.
    BOOL bSeparatorDue = TRUE;
    // Pass 0 takes the toolbars and pass 1 the other bars, so toolbars come first whatever their
    // place in the list. With bToolbarsOnly there is only pass 0.
    for (int nPass = 0; nPass < (bToolbarsOnly ? 1 : 2); ++nPass) {
        for (POSITION pos = bars.GetHeadPosition(); pos != nullptr;) {
            CZUDPBaseControlBar* pBar = AsBar(bars.GetNext(pos));
            // The class test and the pass test are compared for inequality: pass 0 skips what is
            // not a toolbar, pass 1 skips what is.
            if (pBar == nullptr || (pBar->IsKindOf(RUNTIME_CLASS(CZUDPToolBar)) != (nPass == 0)) || !isListed(pBar))
                continue;
            if (nPass == 1 && bSeparatorDue && menu.GetMenuItemCount() > 0)
                menu.AppendMenu(MF_SEPARATOR);
            if (nPass == 1)
                bSeparatorDue = FALSE;
            if (CZUDPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pBar)) {
                CZUDPBaseTabWnd* pTabWnd = pTabbed->GetTabWnd();
                for (int i = 0; pTabWnd != nullptr && i < pTabWnd->GetTabCount(); ++i) {
                    CZUDPBaseControlBar* pPane = AsBar(pTabWnd->GetTabWindowUnwrapped(i));
                    if (pPane != nullptr && isListed(pPane))
                        append(pPane);
                }
            } else {
                append(pBar);
            }
        }
    }
    if (!bToolbarsOnly) {
        // The rebars' bands come among the other bars, after the bar list's.
        for (CZUDPBaseControlBar* pChild : RebarBandBars(m_pFrame)) {
            if (!isListed(pChild))
                continue;
            if (bSeparatorDue && menu.GetMenuItemCount() > 0)
                menu.AppendMenu(MF_SEPARATOR);
            // Cleared even when the menu was still empty and no separator went in, so a later
            // group of non-toolbars does not start with one in the middle.
            bSeparatorDue = FALSE;
            append(pChild);
        }
        // A pane the user made a tabbed document lives in an MDI child,
        // out of the bar list: it is listed all the same, so that the user
        // can close it there (and show it again) as any other pane.
        if (auto* pMDIFrame = DYNAMIC_DOWNCAST(CZUDPMDIFrameWnd, m_pFrame)) {
            for (HWND hChild = ::GetWindow(pMDIFrame->m_hWndMDIClient, GW_CHILD); hChild != nullptr;
                 hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
                auto* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, CWnd::FromHandlePermanent(hChild));
                auto* pPane = pChild != nullptr ? DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pChild->GetTabbedPane())
                                                : nullptr;
                HWND hListed = nullptr;
                if (pPane == nullptr || !isListed(pPane) || m_mapBarsMenu.Lookup(UINT(pPane->GetDlgCtrlID()), hListed))
                    continue;
                if (bSeparatorDue && menu.GetMenuItemCount() > 0)
                    menu.AppendMenu(MF_SEPARATOR);
                bSeparatorDue = FALSE;
                append(pPane);
            }
        }
        // The panes recorded by AddHiddenBar come last; those already in the menu by id are
        // dropped inside append.
        for (POSITION pos = m_lstRestoredHiddenBars.GetHeadPosition(); pos != nullptr;) {
            HWND hWnd = m_lstRestoredHiddenBars.GetNext(pos);
            CZUDPDockingControlBar* pPane =
                ::IsWindow(hWnd) ? DYNAMIC_DOWNCAST(CZUDPDockingControlBar, CWnd::FromHandlePermanent(hWnd)) : nullptr;
            if (pPane != nullptr)
                append(pPane);
        }
    }
    if (m_uiCustomizeCmd != 0) {
        if (menu.GetMenuItemCount() > 0)
            menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, m_uiCustomizeCmd, m_strCustomizeText);
    }
}

BOOL CZUDPDockManager::ShowBarsContextMenu(CPoint pt)
{
    if (!m_bBarsMenuEnabled || !HasHandle(m_pFrame))
        return FALSE;
    CWnd* pOwner = OwnTopLevelFrameOrInPlace(m_pFrame);
    if (!HasHandle(pOwner))
        return FALSE;
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return FALSE;
    BuildBarsMenu(menu, m_bBarsMenuToolbarsOnly);
    CZUDPPopupMenu* pPopup = new CZUDPPopupMenu;
    // Raised before the popup is made, as OnBarsMenuCommand answers update requests only while it
    // is set, and such a request may come during creation. It is taken back if the popup fails.
    m_bBarsMenuShown = TRUE;
    // The popup copies the menu's items; the temporary menu goes with
    // this function, and only then.
    pPopup->m_bOwnsMenu = FALSE;
    if (!pPopup->CreatePopup(pOwner, pt.x, pt.y, menu.GetSafeHmenu())) {
        m_bBarsMenuShown = FALSE;
        return FALSE;
    }
    return TRUE;
}

BOOL CZUDPDockManager::OnBarsMenuCommand(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    (void)pHandlerInfo;
    // FALSE means the id is not one of this menu's and the command should go on to others. TRUE
    // claims it, even if the bar has been destroyed since the menu was built; then nothing is
    // toggled.
    if (!m_bBarsMenuEnabled || m_mapBarsMenu.IsEmpty())
        return FALSE;
    if (nCode == int(CN_UPDATE_COMMAND_UI) && !m_bBarsMenuShown)
        return FALSE;
    HWND hBar = nullptr;
    if (!m_mapBarsMenu.Lookup(nID, hBar))
        return FALSE;
    CZUDPBaseControlBar* pBar =
        ::IsWindow(hBar) ? DYNAMIC_DOWNCAST(CZUDPBaseControlBar, CWnd::FromHandlePermanent(hBar)) : nullptr;
    if (nCode == int(CN_UPDATE_COMMAND_UI)) {
        CCmdUI* pCmdUI = static_cast<CCmdUI*>(pExtra);
        if (pCmdUI == nullptr)
            return FALSE;
        // The check mark shows whether the bar is visible now; a bar whose window is gone shows
        // unchecked.
        pCmdUI->SetCheck(HasHandle(pBar) && pBar->IsBarVisible());
        return TRUE;
    }
    // A code may carry a message number in its high word. One other than WM_COMMAND, or a call
    // with extra data, is claimed without toggling the bar. A plain menu command has code 0,
    // passes both tests and goes on.
    if ((unsigned(nCode) > 0xFFFF && HIWORD(nCode) != WM_COMMAND) || pExtra != nullptr)
        return TRUE;
    if (HasHandle(pBar)) {
        pBar->ShowBar(!pBar->IsBarVisible(), FALSE, TRUE);
        // A bar inside a frame is laid out by that frame. Without one, the manager recalculates
        // its own bars instead.
        CFrameWnd* pParentFrame = GetEnclosingFrame(pBar);
        if (pParentFrame != nullptr)
            pParentFrame->RecalcLayout();
        else
            RecalcAllBarLayouts(nullptr);
    }
    // A built menu serves one command. A later command with the same id is no longer claimed here
    // until the menu is built again.
    m_mapBarsMenu.RemoveAll();
    return TRUE;
}

// ---------------------------------------------------------------------------
// Layout

void CZUDPDockManager::AlignBarRect(const CRect& rectRemaining, CRect& rectBar, DWORD dwAlignment, BOOL bHorz,
                                    BOOL bResizable)
{
    // Only the size of rectBar is used; its position comes from the side. With a remaining area of
    // (0, 0, 800, 500) and a bar 200 wide and 100 high, the left side gives (0, 0, 200, 500): the
    // thickness is kept and the length filled. Without a single known side the rectangle stays as
    // it was.
    const CRect& R = rectRemaining;
    const int w = rectBar.Width();
    const int h = rectBar.Height();
    switch (dwAlignment & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_TOP:
        rectBar.SetRect(R.left, R.top, R.right, R.top + h);
        break;
    case CBRS_ALIGN_BOTTOM:
        rectBar.SetRect(R.left, R.bottom - h, R.right, R.bottom);
        break;
    case CBRS_ALIGN_LEFT:
        rectBar.SetRect(R.left, R.top, R.left + w, R.bottom);
        break;
    case CBRS_ALIGN_RIGHT:
        rectBar.SetRect(R.right - w, R.top, R.right, R.bottom);
        break;
    default:
        return;
    }
    if (!bResizable)
        return;
    // A resizable pane never reaches past the area left.
    if (bHorz && rectBar.Height() > R.Height()) {
        if ((dwAlignment & CBRS_ALIGN_ANY) == CBRS_ALIGN_TOP)
            rectBar.bottom = rectBar.top + R.Height();
        else
            rectBar.top = rectBar.bottom - R.Height();
    } else if (!bHorz && rectBar.Width() > R.Width()) {
        if ((dwAlignment & CBRS_ALIGN_ANY) == CBRS_ALIGN_LEFT)
            rectBar.right = rectBar.left + R.Width();
        else
            rectBar.left = rectBar.right - R.Width();
    }
}

// Cuts the rectangle to half of m_rectClient across its side and keeps the edge at the frame in
// place. For a client of 1000 by 600 the limits are 500 wide and 300 high. The test is >=, so a
// height of exactly 300 also returns TRUE though the rectangle does not change.
BOOL CZUDPDockManager::LimitBarSize(CRect& rect, DWORD dwAlignment)
{
    const int nMaxHeight = m_rectClient.Height() * kMaxDockedShare / 100;
    const int nMaxWidth = m_rectClient.Width() * kMaxDockedShare / 100;
    const DWORD dwSide = dwAlignment & CBRS_ALIGN_ANY;
    if ((dwSide == CBRS_ALIGN_TOP || dwSide == CBRS_ALIGN_BOTTOM) && rect.Height() >= nMaxHeight) {
        if (dwSide == CBRS_ALIGN_TOP)
            rect.bottom = rect.top + nMaxHeight;
        else
            rect.top = rect.bottom - nMaxHeight;
        return TRUE;
    }
    if ((dwSide == CBRS_ALIGN_LEFT || dwSide == CBRS_ALIGN_RIGHT) && rect.Width() >= nMaxWidth) {
        // In a mirrored frame the left side lies at the right in the coordinates used here, so the
        // edge that stays fixed is swapped.
        const BOOL bLeftEdge = (dwSide == CBRS_ALIGN_LEFT) != IsFrameMirrored();
        if (bLeftEdge)
            rect.right = rect.left + nMaxWidth;
        else
            rect.left = rect.right - nMaxWidth;
        return TRUE;
    }
    return FALSE;
}

// A dock bar whose length changes takes it before its rows are measured:
// a bar that lays itself out along the whole length (a menu bar in a row
// of its own wraps to it) would otherwise answer for the old length, and
// a bar wrapped by a very narrow frame would stay wrapped, its row too
// thick, once the frame is wide again.  The rows get the length first, as
// the layout gives it after the move (bars squeezed before grow back).
namespace {

void TakeLengthBeforeMeasuring(CZUDPDockBar* pDockBar, int nLength)
{
    // A length of zero or less comes when earlier bars have used up the area. Sizing the rows to
    // it would squeeze them for nothing.
    if (pDockBar->GetSafeHwnd() == nullptr || nLength <= 0)
        return;
    CRect rectWindow;
    pDockBar->GetWindowRect(&rectWindow);
    const BOOL bHorz = pDockBar->IsHorizontal();
    if ((bHorz ? rectWindow.Width() : rectWindow.Height()) == nLength)
        return;
    const CRect rectInBar(0, 0, bHorz ? nLength : rectWindow.Width(), bHorz ? rectWindow.Height() : nLength);
    pDockBar->ResizeRowsToRect(rectInBar);
    // Done at once and not in the deferred batch, because the caller reads the window's rectangle
    // and asks for its stretch size straight after. Painting is left out; the caller repaints
    // moved bars at the end.
    pDockBar->SetWindowPos(nullptr, 0, 0, rectInBar.Width(), rectInBar.Height(),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

} // namespace

// Gives each bar of m_lstBars a strip of the client area in list order and leaves the rest to the
// centre. A batch passed in is added to and returned for the caller to end. With null the method
// opens its own batch, ends it and returns null.
HDWP CZUDPDockManager::LayoutDockedBars(HDWP hdwpIn)
{
    // m_bInLayout stops a nested pass, since moving bars can lead back here. The early returns all
    // come before the flag goes up, so none of them leaves it set.
    if (g_suspendDockLayout || m_bInLayout || !HasHandle(m_pFrame))
        return hdwpIn;
    CRect rectFrameClient;
    if (!m_rectClientOverride.IsRectEmpty())
        rectFrameClient = m_rectClientOverride;
    else
        m_pFrame->GetClientRect(&rectFrameClient);
    // Refreshed even when the layout is disabled or there are no bars, so m_rectClient then holds
    // the whole client area. At the end of a full pass it is replaced by the area left over.
    m_rectClient = rectFrameClient;
    if (!m_bLayoutEnabled || m_lstBars.IsEmpty())
        return hdwpIn;
    CWnd* pTop = OwnTopLevelFrameOrInPlace(m_pFrame);
    // The client area of a minimized window is empty, and laying out into it would squeeze each
    // bar.
    if (HasHandle(pTop) && pTop->IsIconic())
        return hdwpIn;

    const CRect rectOuterOld = m_rectOuterEdge;
    m_bInLayout = TRUE;
    HDWP hdwp = hdwpIn;
    // No batch of its own is opened while bars are hidden for the preview; MoveBar then gets the
    // null handle.
    const BOOL bOwnBatch = hdwp == nullptr && !m_bHiddenForPreview;
    if (bOwnBatch)
        hdwp = ::BeginDeferWindowPos(int(m_lstBars.GetCount()));
    const BOOL bInPlace = IsInPlaceActive();

    CRect rectRemaining = rectFrameClient;
    // Screen coordinates are used through the loop, because GetWindowRect answers in them. Both
    // result rectangles are turned back at the end.
    m_pFrame->ClientToScreen(&rectRemaining);

    // The outer marker: the entry after the last dock bar of the list (the
    // whole list is searched, its head too); null for the list's end.
    POSITION posMarker = nullptr;
    for (POSITION pos = m_lstBars.GetTailPosition(); pos != nullptr;) {
        POSITION posThis = pos;
        if (m_lstBars.GetPrev(pos)->IsKindOf(RUNTIME_CLASS(CZUDPDockBar))) {
            posMarker = posThis;
            m_lstBars.GetNext(posMarker);
            break;
        }
    }
    BOOL bOuterSet = FALSE;
    const BOOL bMirrored = IsFrameMirrored();
    // Windows the layout moves: the system copies their old pictures
    // along, which does not show what they are at the new place (a strip
    // freed by auto-hide, a dock bar grown back), so they repaint whole.
    std::vector<HWND> movedBars;
    // Where this pass puts the auto-hide dock bars: their windows move
    // only as the pass ends, and the corners they share are worked out
    // before that (a dock bar that took its new length at once, beside
    // one still at its old place, met no corner, and the strips of the
    // other lay at the top of their side until another pass came).
    std::vector<std::pair<HWND, CRect>> autoHidePlaces;

    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPBaseControlBar* pBar = AsBar(m_lstBars.GetNext(pos));
        // The outer edge rect is the area left on reaching the marker,
        // whether or not the window before it took part.
        auto atMarker = [&]() {
            // pos already points at the next entry, so equality means the last dock bar has just
            // been handled. When a dock bar ends the list, both are null after the last entry.
            if (!bOuterSet && pos == posMarker) {
                m_rectOuterEdge = rectRemaining;
                bOuterSet = TRUE;
            }
        };
        if (!HasHandle(pBar)) {
            atMarker();
            continue;
        }
        if (!(pBar->GetStyle() & WS_VISIBLE)) {
            const BOOL bDockBar = pBar->IsKindOf(RUNTIME_CLASS(CZUDPDockBar));
            // Hidden panes and sliders give up their strip. A hidden dock bar does so only during
            // preview or an in-place state. A hidden bar of another kind still takes part.
            if (pBar->IsKindOf(RUNTIME_CLASS(CZUDPControlBar)) || pBar->IsKindOf(RUNTIME_CLASS(CZUDPSlider)) ||
                (bDockBar && (m_bHiddenForPreview || bInPlace || m_bInPlaceHidden))) {
                atMarker();
                continue;
            }
        }
        CZUDPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pBar);
        // A pane with a default slider is placed by that slider, which is in the list itself.
        // Serving the pane too would take its area twice.
        if (pPane != nullptr && pPane->GetDefaultSlider() != nullptr) {
            atMarker();
            continue;
        }
        const BOOL bHorz = pBar->IsHorizontal();
        // Where the bar was before this layout touched it: a dock bar that
        // takes its new length first (without painting) counts as moved,
        // and is repainted whole with its bars below.
        CRect rectBeforeLayout;
        pBar->GetWindowRect(&rectBeforeLayout);
        if (CZUDPDockBar* pDockBar = DYNAMIC_DOWNCAST(CZUDPDockBar, pBar))
            TakeLengthBeforeMeasuring(pDockBar, bHorz ? rectRemaining.Width() : rectRemaining.Height());
        CRect rectBar;
        pBar->GetWindowRect(&rectBar);
        const DWORD dwSide = pBar->GetDockedSide();
        const BOOL bResizable = pBar->IsResizable();
        const CSize size = pBar->CalcStretchSize(FALSE, bHorz);
        // Only the thickness is set here, at the edge facing the centre. AlignBarRect replaces the
        // position and length afterwards.
        if (bHorz) {
            if (dwSide == CBRS_ALIGN_TOP)
                rectBar.bottom = rectBar.top + size.cy;
            else
                rectBar.top = rectBar.bottom - size.cy;
        } else {
            if (dwSide == CBRS_ALIGN_LEFT)
                rectBar.right = rectBar.left + size.cx;
            else
                rectBar.left = rectBar.right - size.cx;
        }
        // The loop works on the screen, where the left side of a mirrored frame lies at the right.
        // dwSide keeps the logical side for the measuring above.
        DWORD dwPlaceSide = dwSide;
        if (bMirrored && (dwSide == CBRS_ALIGN_LEFT || dwSide == CBRS_ALIGN_RIGHT))
            dwPlaceSide = dwSide == CBRS_ALIGN_LEFT ? CBRS_ALIGN_RIGHT : CBRS_ALIGN_LEFT;
        AlignBarRect(rectRemaining, rectBar, dwPlaceSide, bHorz, bResizable);

        if (CZUDPDockBar* pDockBar = DYNAMIC_DOWNCAST(CZUDPDockBar, pBar)) {
            if ((bHorz ? rectBar.Width() : rectBar.Height()) > 0) {
                CRect rectInBar(0, 0, rectBar.Width(), rectBar.Height());
                pDockBar->ResizeRowsToRect(rectInBar);
            }
        }
        if (rectBar != rectBeforeLayout)
            movedBars.push_back(pBar->GetSafeHwnd());
        if (pBar->IsKindOf(RUNTIME_CLASS(CZUDPAutoHideDockBar)))
            autoHidePlaces.emplace_back(pBar->GetSafeHwnd(), rectBar);
        if (CZUDPSlider* pSlider = DYNAMIC_DOWNCAST(CZUDPSlider, pBar)) {
            pSlider->NoteLaidOutThickness(bHorz ? size.cy : size.cx, bHorz ? rectBar.Height() : rectBar.Width());
            if (rectBar != rectBeforeLayout && pSlider->GetManager() != nullptr) {
                // The panes a slider carries move along with it, so they must be repainted whole
                // as well.
                const CObList& panes = pSlider->GetManager()->GetPanes();
                for (POSITION posPane = panes.GetHeadPosition(); posPane != nullptr;)
                    if (CWnd* pPane = DYNAMIC_DOWNCAST(CWnd, panes.GetNext(posPane)))
                        movedBars.push_back(pPane->GetSafeHwnd());
            }
            hdwp = pSlider->RepositionFromRect(rectBar, hdwp);
        } else {
            // A bar where the pass puts it already is left there (most of
            // them, at most passes).
            CRect rectInParent = rectBar;
            if (CWnd* pParent = pBar->GetParent())
                pParent->ScreenToClient(&rectInParent);
            hdwp = pBar->MoveBar(rectInParent, TRUE, hdwp);
        }
        // Takes the bar's final thickness off the area, after any cut by AlignBarRect. In a client
        // of 1000 by 600, a top dock bar of 30 and a left one of 20 leave (20, 30, 1000, 600),
        // which becomes the outer edge. A left pane of 200 after them leaves (220, 30, 1000, 600)
        // as m_rectClient.
        switch (dwPlaceSide) {
        case CBRS_ALIGN_TOP:
            rectRemaining.top += rectBar.Height();
            break;
        case CBRS_ALIGN_BOTTOM:
            rectRemaining.bottom -= rectBar.Height();
            break;
        case CBRS_ALIGN_LEFT:
            rectRemaining.left += rectBar.Width();
            break;
        default:
            rectRemaining.right -= rectBar.Width();
            break;
        }
        atMarker();
    }
    if (!bOuterSet)
        m_rectOuterEdge = rectRemaining;

    m_rectClient = rectRemaining;
    // If the dock bars used up the whole area, or an in-place session is on, there is no separate
    // outer edge and both rectangles are the same.
    if (m_rectOuterEdge.IsRectEmpty() || bInPlace)
        m_rectOuterEdge = rectRemaining;
    m_pFrame->ScreenToClient(&m_rectClient);
    m_pFrame->ScreenToClient(&m_rectOuterEdge);

    // Both sides of the comparison are in the frame's client coordinates, so merely moving the
    // frame on the screen does not count as a change.
    if (m_rectOuterEdge != rectOuterOld) {
        RetractAutoHideBars(nullptr, TRUE);
        // Hidden auto-hidden panes stay parked just behind the outer edge
        // (their sliders on it): a pane placed while the layout was held,
        // or behind a strip that has grown since, would otherwise keep its
        // old place, and a saved layout would record it.
        for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos != nullptr;) {
            CZUDPSlider* pSlider = DYNAMIC_DOWNCAST(CZUDPSlider, m_lstAutoHideBars.GetNext(pos));
            CZUDPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, PaneOfSlider(pSlider));
            if (HasHandle(pSlider) && HasHandle(pPane) && pPane->IsAutoHideMode() &&
                !(pPane->GetStyle() & WS_VISIBLE))
                AlignAutoHideBar(pSlider, FALSE);
        }
    }
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPAutoHideDockBar* pAutoHide = DYNAMIC_DOWNCAST(CZUDPAutoHideDockBar, m_lstBars.GetNext(pos));
        if (pAutoHide == nullptr)
            continue;
        // Resetting in the same loop that sets offsets on two bars works because of the layout
        // order. An offset goes to the bar that spans the corner, which is the one laid out
        // earlier, and that bar had its reset in an earlier turn or has it in this one.
        pAutoHide->SetOffsets(0, 0);
        ArrangeAutoHideNeighbours(pAutoHide, &autoHidePlaces);
    }
    // The windows really move here. The repaint below has to come after it, or it would mark the
    // old places.
    if (bOwnBatch && hdwp != nullptr) {
        ::EndDeferWindowPos(hdwp);
        hdwp = nullptr;
    }
    for (HWND hMoved : movedBars)
        if (::IsWindow(hMoved))
            ::RedrawWindow(hMoved, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPDockBar* pDockBar = DYNAMIC_DOWNCAST(CZUDPDockBar, m_lstBars.GetNext(pos));
        if (HasHandle(pDockBar) && pDockBar->GetDockedSide() == CBRS_ALIGN_RIGHT)
            pDockBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    }
    // The flag is still up during this call, so a layout request from the frame's RecalcLayout
    // returns at once instead of starting over.
    if (bInPlace)
        m_pFrame->RecalcLayout();
    m_bInLayout = FALSE;
    return bOwnBatch ? nullptr : hdwp;
}

void CZUDPDockManager::RecalcAllBarLayouts(HDWP hdwp)
{
    (void)hdwp;
    // m_bInRecalc stays up until the closing LayoutDockedBars returns, so an UpdateLayout that
    // asks for another recalculation does not recurse.
    if (g_suspendDockLayout || m_bInRecalc || m_bLayoutSuspended || !m_bLayoutEnabled)
        return;
    m_bInRecalc = TRUE;
    const BOOL bInPlace = IsInPlaceActive();
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPBaseControlBar* pBar = AsBar(m_lstBars.GetNext(pos));
        if (HasHandle(pBar) && (!bInPlace || (pBar->GetStyle() & WS_VISIBLE)))
            pBar->UpdateLayout();
    }
    // During an in-place session the floating frames keep their size, and only visible bars were
    // updated above.
    if (!bInPlace) {
        for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;) {
            CZUDPMiniFrameWnd* pFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, m_lstMiniFrames.GetNext(pos));
            if (HasHandle(pFrame))
                pFrame->SizeToHostedBar();
        }
    }
    LayoutDockedBars(nullptr);
    m_bInRecalc = FALSE;
}

void CZUDPDockManager::ArrangeAutoHideNeighbours(CZUDPAutoHideDockBar* pA,
                                                 const std::vector<std::pair<HWND, CRect>>* pPlaced)
{
    // Keeps strips out of the corner where two auto-hide dock bars meet. A shared edge tells which
    // bar spans the corner, and that one gets an offset as large as the other's thickness. pA is
    // treated as the first of four ordered side pairs; the same corner seen from the other bar
    // matches no branch, so each pair is set once.
    if (!HasHandle(pA))
        return;
    // A dock bar's place: where the layout pass put it, else its window.
    auto placeOf = [pPlaced](CZUDPAutoHideDockBar* pBar) {
        if (pPlaced != nullptr)
            for (const auto& [hWnd, rect] : *pPlaced)
                if (hWnd == pBar->GetSafeHwnd())
                    return rect;
        CRect rect;
        pBar->GetWindowRect(&rect);
        return rect;
    };
    const CRect a = placeOf(pA);
    const DWORD sideA = pA->GetDockedSide();
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPAutoHideDockBar* pB = DYNAMIC_DOWNCAST(CZUDPAutoHideDockBar, m_lstBars.GetNext(pos));
        // Two dock bars of the same direction have no corner in common. The comparison with pA
        // comes first, and HasHandle drops entries of other classes, for which pB is null.
        if (pB == pA || !HasHandle(pB) || pB->IsHorizontal() == pA->IsHorizontal())
            continue;
        const CRect b = placeOf(pB);
        if (b.IsRectEmpty())
            continue;
        const DWORD sideB = pB->GetDockedSide();
        if (sideA == CBRS_ALIGN_LEFT && sideB == CBRS_ALIGN_TOP) {
            // With the top bar at (0, 0, 1000, 20) and the left one at (0, 20, 24, 600), the edges
            // at 20 meet. The top bar spans the corner and gets a start offset of 24. Had the left
            // bar been laid out first, its right edge would meet the top bar's left one, and the
            // left bar would start 20 lower.
            if (a.top == b.bottom)
                pB->SetStartOffset(a.Width());
            if (a.right == b.left)
                pA->SetStartOffset(b.Height());
        } else if (sideA == CBRS_ALIGN_TOP && sideB == CBRS_ALIGN_RIGHT) {
            if (a.right == b.left)
                pB->SetStartOffset(a.Height());
            if (a.bottom == b.top)
                pA->SetEndOffset(b.Width());
        } else if (sideA == CBRS_ALIGN_RIGHT && sideB == CBRS_ALIGN_BOTTOM) {
            if (a.bottom == b.top)
                pB->SetEndOffset(a.Width());
            // The neighbour's extent, as for every other pair.
            if (a.left == b.right)
                pA->SetEndOffset(b.Height());
        } else if (sideA == CBRS_ALIGN_LEFT && sideB == CBRS_ALIGN_BOTTOM) {
            if (a.bottom == b.top)
                pB->SetStartOffset(a.Width());
            if (a.right == b.left)
                pA->SetEndOffset(b.Height());
        }
    }
}

// ---------------------------------------------------------------------------
// Hit tests

BOOL CZUDPDockManager::HitTestDockEdge(CPoint pt, DWORD& dwAlignment, BOOL& bOuter) const
{
    // Tries the outer edge first, then the edge of the centre area. If no pane is docked the two
    // rectangles are equal, and a hit is reported as outer. Both outputs are reset first, so after
    // FALSE for a missing frame they hold no old values.
    dwAlignment = 0;
    bOuter = FALSE;
    if (!HasHandle(m_pFrame))
        return FALSE;
    CZUDPGlobalUtils utils;
    CZUDPDockManager* pSelf = const_cast<CZUDPDockManager*>(this);
    CRect rectOuter = m_rectOuterEdge;
    m_pFrame->ClientToScreen(&rectOuter);
    if (utils.HitTestDockEdges(pt.x, pt.y, nullptr, g_dockSensitivity, pSelf, TRUE, dwAlignment,
                               m_dwEnabledDockSides, &rectOuter)) {
        bOuter = TRUE;
        return TRUE;
    }
    CRect rectClient = m_rectClient;
    m_pFrame->ClientToScreen(&rectClient);
    return utils.HitTestDockEdges(pt.x, pt.y, nullptr, g_dockSensitivity, pSelf, FALSE, dwAlignment,
                                  m_dwEnabledDockSides, &rectClient);
}

CZUDPBaseControlBar* CZUDPDockManager::FindBarAtPoint(CPoint pt, int nSensitivity, BOOL bExactBar,
                                                      CRuntimeClass* pRTCBarType, BOOL bVisibleOnly,
                                                      const CZUDPBaseControlBar* pBarToIgnore) const
{
    // A highlighted side marker names a frame edge, not a bar.
    if (m_pSmartDockingManager != nullptr && unsigned(m_pSmartDockingManager->m_nMarker) <= 3)
        return nullptr;
    const CWnd* pIgnoredFrame = pBarToIgnore != nullptr ? pBarToIgnore->GetParentMiniFrame(TRUE) : nullptr;
    // Floating frames lie above the docked bars and are asked first. If the bar there is ignored
    // or of the wrong class, the search goes on to the docked bars underneath.
    if (CZUDPMiniFrameWnd* pFrame = FindMiniFrameAtPoint(pt, pIgnoredFrame)) {
        // The frame knows its bars: a group's frame answers the pane there.
        CZUDPBaseControlBar* pBar = AsBar(pFrame->BarAtPoint(pt, nSensitivity, bVisibleOnly));
        if (HasHandle(pBar) && pBar != pBarToIgnore && (pRTCBarType == nullptr || pBar->IsKindOf(pRTCBarType)))
            return pBar;
    }
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        CZUDPBaseControlBar* pBar = AsBar(m_lstBars.GetNext(pos));
        if (!HasHandle(pBar) || pBar == pBarToIgnore)
            continue;
        if (pRTCBarType != nullptr && !pBar->IsKindOf(pRTCBarType))
            continue;
        if (bVisibleOnly && !(pBar->GetStyle() & WS_VISIBLE))
            continue;
        CRect rect;
        pBar->GetWindowRect(&rect);
        // With bExactBar the tolerance applies only inside the floating frame asked above, not to
        // the listed bars. The first bar of the list that contains the point wins.
        if (!bExactBar)
            rect.InflateRect(nSensitivity, nSensitivity);
        if (rect.PtInRect(pt))
            return pBar;
    }
    return nullptr;
}

CZUDPBaseControlBar* CZUDPDockManager::FindDockTargetBar(CPoint pt, int nSensitivity, DWORD& dwAlignment,
                                                         CRuntimeClass* pRTCBarType,
                                                         const CZUDPBaseControlBar* pBarToIgnore) const
{
    dwAlignment = 0;
    // The class is checked on the result and not given to the search, so a bar of another class at
    // that point gives null instead of being looked through.
    CZUDPBaseControlBar* pBar = FindBarAtPoint(pt, nSensitivity, TRUE, nullptr, FALSE, pBarToIgnore);
    if (pBar == nullptr || (pRTCBarType != nullptr && !pBar->IsKindOf(pRTCBarType)))
        return nullptr;
    CZUDPGlobalUtils utils;
    if (!utils.HitTestDockEdges(pt.x, pt.y, pBar, nSensitivity, const_cast<CZUDPDockManager*>(this), FALSE,
                                dwAlignment, CBRS_ALIGN_ANY))
        return nullptr;
    return pBar;
}

int CZUDPDockManager::ClassifyDragPoint(CPoint pt, int nSensitivity, DWORD dwAllowedSides,
                                        CZUDPBaseControlBar*& pTarget, const CZUDPBaseControlBar* pBarToIgnore,
                                        CZUDPBaseControlBar* pDraggedPane)
{
    // Answers what a drop at pt would mean and puts the pane concerned into pTarget. It tries a
    // pane under the point, the caption of a floating group, and last the frame's edges, where
    // pTarget is null. Callers must go by the returned code: a pane docked at a side that is not
    // allowed gives ZUDP_DROP_NONE with pTarget still set.
    pTarget = FindBarAtPoint(pt, nSensitivity, TRUE, RUNTIME_CLASS(CZUDPDockingControlBar), TRUE, pBarToIgnore);
    if (pTarget == nullptr) {
        const CWnd* pOwnFrame = pDraggedPane != nullptr ? pDraggedPane->GetParentMiniFrame(TRUE) : nullptr;
        CZUDPMiniFrameWnd* pFrame = FindMiniFrameAtPoint(pt, pOwnFrame, TRUE);
        // The frame itself says whether the point lies on its caption. Only a group that reports
        // exactly one hosted bar can take the drop as tabs there, for otherwise the pane to join
        // would not be clear.
        if (pFrame != nullptr && pFrame->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)) == HTCAPTION &&
            pFrame->HasHostedBar() == 1) {
            pTarget = AsBar(pFrame->GetHostedBar());
            if (pTarget != nullptr)
                return ZUDP_DROP_TABS;
        }
    }
    CZUDPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pTarget);
    if (pPane != nullptr) {
        const BOOL bDocked = pPane->IsDocked();
        const BOOL bBothMulti = pDraggedPane != nullptr && (pPane->GetBarStyle() & CBRS_FLOAT_MULTI) &&
                                (pDraggedPane->GetBarStyle() & CBRS_FLOAT_MULTI);
        // A floating pane counts as a target only if both it and the dragged pane carry
        // CBRS_FLOAT_MULTI. Otherwise the search falls through to the frame's edges.
        if (bDocked || bBothMulti) {
            if (bDocked && (pPane->GetDockedSide() & dwAllowedSides) == 0)
                return ZUDP_DROP_NONE;
            return pPane->ClassifyDropPoint(pt, nSensitivity);
        }
    }
    pTarget = nullptr;
    DWORD dwAlignment = 0;
    BOOL bOuter = FALSE;
    if (HitTestDockEdge(pt, dwAlignment, bOuter) && (dwAlignment & dwAllowedSides) != 0)
        return ZUDP_DROP_BESIDE;
    return ZUDP_DROP_NONE;
}

void CZUDPDockManager::CalcDockPreviewRect(CWnd* pDragged, CPoint pt, CRect& rect)
{
    // Reads the Ctrl key at the moment of the call; the other overloads take it as an argument.
    CalcDockPreviewRect(pDragged, pt, rect, IsCtrlHeld());
}

void CZUDPDockManager::CalcDockPreviewRect(CWnd* pDragged, CPoint pt, CRect& rect, BOOL bCtrlHeld)
{
    BOOL bTabs = FALSE;
    CZUDPDockingControlBar* pTarget = nullptr;
    CalcDockPreviewRect(pDragged, pt, rect, bCtrlHeld, bTabs, pTarget);
}

void CZUDPDockManager::CalcDockPreviewRect(CWnd* pDragged, CPoint pt, CRect& rect, BOOL bCtrlHeld, BOOL& bTabs,
                                           CZUDPDockingControlBar*& pTarget)
{
    // An empty rectangle on return means no docking, unless bTabs is set. The group under the
    // cursor is asked first, then the docked pane, then the frame's edges. At an edge the result
    // is in screen coordinates.
    rect.SetRectEmpty();
    bTabs = FALSE;
    pTarget = nullptr;
    if (bCtrlHeld || !HasHandle(m_pFrame) || !HasHandle(pDragged))
        return;
    CZUDPMiniFrameWnd* pDraggedFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, pDragged);
    CZUDPBaseControlBar* pDraggedBar = pDraggedFrame != nullptr ? AsBar(pDraggedFrame->GetHostedBar()) : AsBar(pDragged);

    // Over a floating group: the group knows where the pane would go.
    if (auto* pGroup = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, FindMiniFrameAtPoint(pt, pDraggedFrame, TRUE))) {
        pGroup->CalcDockPreviewRect(pDragged, pt, rect, bTabs, pTarget);
        if (!rect.IsRectEmpty() || bTabs)
            return;
        rect.SetRectEmpty();
        bTabs = FALSE;
        pTarget = nullptr;
    }

    // The dragged frame's own pane is never a target (the frame may lie
    // under the cursor while it follows it).
    const CZUDPBaseControlBar* pIgnore = pDraggedBar;
    CZUDPDockingControlBar* pPaneUnder = DYNAMIC_DOWNCAST(
        CZUDPDockingControlBar, FindBarAtPoint(pt, g_dockSensitivity, TRUE, RUNTIME_CLASS(CZUDPDockingControlBar),
                                               TRUE, pIgnore));
    if (pPaneUnder != nullptr && pPaneUnder != pDraggedBar) {
        if (CZUDPSlider* pSlider = pPaneUnder->GetDefaultSlider()) {
            // A docked pane: its tree splits it (or takes the dragged pane
            // into its tabs).
            if (pDraggedFrame != nullptr && !pPaneUnder->CanAcceptMiniFrame(pDraggedFrame))
                return;
            pSlider->CalcPreviewRect(pDragged, pt.x, pt.y, rect, bTabs, pTarget);
            return;
        }
    }
    DWORD dwAlignment = 0;
    BOOL bOuter = FALSE;
    if (!HitTestDockEdge(pt, dwAlignment, bOuter) || pDraggedBar == nullptr ||
        (pDraggedBar->GetDockableSides() & dwAlignment) == 0)
        return;
    // The strip is cut from the chosen area with the dragged window's thickness. For a client of
    // (0, 0, 1000, 600) and a window 400 high dropped at the top, this gives a height of 400,
    // which LimitBarSize brings down to 300.
    rect = bOuter ? m_rectOuterEdge : m_rectClient;
    if (rect.IsRectEmpty())
        m_pFrame->GetClientRect(&rect);  // no layout yet: the whole client area
    CRect rectDragged;
    pDragged->GetWindowRect(&rectDragged);
    BOOL bLeft = dwAlignment == CBRS_ALIGN_LEFT;
    if (IsFrameMirrored() && (dwAlignment == CBRS_ALIGN_LEFT || dwAlignment == CBRS_ALIGN_RIGHT))
        bLeft = !bLeft;
    switch (dwAlignment) {
    case CBRS_ALIGN_TOP:
        rect.bottom = rect.top + rectDragged.Height();
        break;
    case CBRS_ALIGN_BOTTOM:
        rect.top = rect.bottom - rectDragged.Height();
        break;
    default:
        if (bLeft)
            rect.right = rect.left + rectDragged.Width();
        else
            rect.left = rect.right - rectDragged.Width();
        break;
    }
    LimitBarSize(rect, dwAlignment);
    m_pFrame->ClientToScreen(&rect);
}

BOOL CZUDPDockManager::TrackMiniFrameMove(CZUDPMiniFrameWnd* pFrame)
{
    // Holding Ctrl keeps the frame floating: neither docking nor the correction of its position
    // takes place.
    if (IsCtrlHeld() || !HasHandle(pFrame))
        return TRUE;
    const BOOL bGuides = GuidesShown();

    // The caption stays on the work area.
    CRect rectFrame;
    pFrame->GetWindowRect(&rectFrame);
    const CRect rectFitted = [&] {
        CRect r = rectFrame;
        const int m = pFrame->GetCaptionHeight();
        const CRect margins(m, m, m, m);
        g_globalUtils.FitRectToWorkArea(r, &margins);
        return r;
    }();
    if (rectFitted != rectFrame) {
        CPoint pt = rectFitted.TopLeft();
        // SetWindowPos takes parent coordinates for a child window but screen coordinates for a
        // top-level one.
        if (CWnd* pParent = pFrame->GetParent(); pParent != nullptr && (pFrame->GetStyle() & WS_CHILD))
            pParent->ScreenToClient(&pt);
        pFrame->SetWindowPos(nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    CPoint pt;
    g_frameworkSeams.cursorPos(&pt);
    CZUDPControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, pFrame->GetHostedBar());
    const DWORD dwNow = g_frameworkSeams.tickCount();

    // Joining a multi-pane floating frame.
    if (pBar == nullptr ||
        (!bGuides && (pBar->GetBarStyle() & CBRS_FLOAT_MULTI) && pBar->IsKindOf(RUNTIME_CLASS(CZUDPDockingControlBar)))) {
        CZUDPMiniFrameWnd* pOther = FindMiniFrameAtPoint(pt, pFrame, TRUE);
        if (pOther != nullptr) {
            CZUDPMultiMiniFrameWnd* pMulti = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, pOther);
            if (pMulti == nullptr)
                return TRUE;
            if (m_hWndPendingMultiFrame == nullptr) {
                m_hWndPendingMultiFrame = pMulti->GetSafeHwnd();
                m_dwDelayStart = dwNow;
            } else if (m_hWndPendingMultiFrame == pMulti->GetSafeHwnd() &&
                       DWORD(dwNow - m_dwDelayStart) > g_dockDelay) {
                // The frame rested over the group long enough: its panes
                // join the group at the cursor.
                m_dwDelayStart = dwNow;
                m_hWndPendingMultiFrame = nullptr;
                if (auto* pDraggedGroup = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, pFrame))
                    return pMulti->DockOtherFrame(pDraggedGroup, ZUDP_DM_MOUSE);
                if (auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pBar))
                    return pMulti->DockPaneAtCursor(pPane);
            }
            // As long as the cursor is over a group, the docked targets beneath it are not looked
            // at.
            return TRUE;
        }
    }
    m_hWndPendingMultiFrame = nullptr;
    if (pBar == nullptr || (pBar->GetDockableSides() & CBRS_ALIGN_ANY) == 0)
        return TRUE;

    // The target and what a rest over it means: into a dock bar, beside a
    // docked pane or at a frame edge (no target), or as a tab.
    CZUDPDockBar* pDockBar = nullptr;
    CZUDPBaseControlBar* pTarget = nullptr;
    int nCode = ZUDP_DROP_NONE;
    if (auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pBar)) {
        // A docking pane asks for a neighbour or an edge; another bar asks for a dock bar. Only
        // the second case sets pDockBar, which later picks both the delay and the way of docking.
        nCode = pPane->HitTestDockTarget(g_dockSensitivity, pTarget);
    } else {
        nCode = pBar->HitTestDockSite(g_dockSensitivity, pDockBar) ? ZUDP_DROP_DOCKBAR : ZUDP_DROP_NONE;
        pTarget = pDockBar;
        if (nCode == ZUDP_DROP_DOCKBAR && pTarget == nullptr)
            nCode = ZUDP_DROP_NONE;
    }
    if (pTarget == pBar)
        nCode = ZUDP_DROP_NONE;
    // A pane that refuses the moving pane as a tab (an Outlook bar takes
    // only its own kind of page) is no target for a rest over it.
    if (nCode == ZUDP_DROP_TABS && (pTarget == nullptr || !pTarget->CanAcceptBar(pBar)))
        nCode = ZUDP_DROP_NONE;
    if (nCode == ZUDP_DROP_NONE)
        pTarget = nullptr;

    const BOOL bDelayedKind = pTarget == nullptr || pTarget->IsKindOf(RUNTIME_CLASS(CZUDPDockBar)) ||
                              pTarget->IsKindOf(RUNTIME_CLASS(CZUDPDockingControlBar));
    // The wait is skipped when guides are shown. A null target still waits if the code is
    // ZUDP_DROP_BESIDE, which stands for an edge of the frame.
    if ((pTarget != nullptr || nCode == ZUDP_DROP_BESIDE) && !bGuides && bDelayedKind) {
        const UINT nDelay = pDockBar != nullptr ? g_dockDelayOverDockBar : g_dockDelay;
        const HWND hWndTarget = pTarget != nullptr ? pTarget->GetSafeHwnd() : nullptr;
        // Both the target and the code must stay the same, so moving from a pane's side to its
        // tabs starts the wait again. The timer gets the same delay, as a resting mouse sends no
        // moves of its own.
        if (hWndTarget != m_hWndPendingDockTarget || nCode != m_nPendingDockCode) {
            m_hWndPendingDockTarget = hWndTarget;
            m_nPendingDockCode = nCode;
            m_dwDelayStart = dwNow;
            pFrame->StartMoveTimer(nDelay);
            return TRUE;
        }
        // Unsigned difference: the clock may wrap between two moves.
        if (DWORD(dwNow - m_dwDelayStart) < nDelay)
            return TRUE;
    }
    m_hWndPendingDockTarget = nullptr;
    m_nPendingDockCode = ZUDP_DROP_NONE;
    m_dwDelayStart = dwNow;
    pFrame->KillMoveTimer();
    // FALSE on this path means the bar went into the dock bar; a refused docking gives TRUE.
    if (nCode == ZUDP_DROP_DOCKBAR && pDockBar != nullptr)
        return pBar->DockByAlignment(pDockBar) ? FALSE : TRUE;
    // With guides shown, a rest over a pane or an edge does not dock from here. Only the dock bar
    // case above applies.
    if (bGuides)
        return TRUE;
    auto* pTargetPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pTarget);
    if (nCode == ZUDP_DROP_BESIDE)
        return pFrame->DockToTarget(1, pTargetPane, TRUE);
    if (nCode == ZUDP_DROP_TABS) {
        const BOOL bAnswer = pFrame->DockToTarget(2, pTargetPane, TRUE);
        // Joining tabs is followed by a layout pass here, which the branch for docking beside a
        // target does not do itself.
        LayoutDockedBars(nullptr);
        return bAnswer;
    }
    return TRUE;
}

void CZUDPDockManager::ForgetPendingDock()
{
    // Drops any wait in progress, so a drag that starts later over the same target has to rest
    // there again.
    m_hWndPendingDockTarget = nullptr;
    m_hWndPendingMultiFrame = nullptr;
    m_nPendingDockCode = 0;
}

// ---------------------------------------------------------------------------
// The docking mode

void CZUDPDockManager::SetGlobalDockMode(DWORD dwDockMode, int nSmartDockingVariant)
{
    // Mode 128 is stored as 129, so code that reads g_globalDockMode back never finds the value it
    // passed. Only this mode takes the variant; another mode is stored as given and leaves
    // g_smartDockingVariant unchanged.
    if (dwDockMode == 128) {
        g_globalDockMode = 129;
        g_smartDockingVariant = nSmartDockingVariant;
        return;
    }
    g_globalDockMode = dwDockMode;
}

