// The base tab window: its tab records, the tab operations (insert,
// remove, show, hide, reorder, labels, colours), the activation
// announcements and the window's creation and destruction.
#include "ui/docking/ZUDPBaseTabWnd.h"

#include "framework/win/FrameWnd.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPBaseControlBar.h"
#include "ui/commandbars/ZUDPControlBar.h"
#include "ui/commandbars/ZUDPFrameLookup.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPPngImage.h"
#include "ui/foundation/ZUDPToolTipProvider.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <algorithm>
#include <vector>

// Tabs live as heap records in m_arTabs, with m_iTabsNum counting them and m_iActiveTab naming the
// active one by index, or -1 for none. Inserting, removing, hiding and moving change the records
// first, then correct the indexes, then lay out, and tell the parent and frame last. That order
// matters because destroying a tab's window or telling its owner can call back into this object or
// end it. Indexes shift with each change, while m_iTabID stays with its record and keys the
// tooltip tools. Operations reach a record through GetTab or an IsValidTab check, so an index out
// of range is refused.
int g_tabImageMargin = 4;

// ---------------------------------------------------------------------------
// CZUDPTabInfo

CZUDPTabInfo::CZUDPTabInfo(const CString& strLabel, int iImage, CWnd* pWnd, int iTabID, BOOL bDetachable)
    : m_strText(strLabel), m_iImage(iImage), m_pWnd(pWnd), m_iTabID(iTabID), m_bIsDetachable(bDetachable)
{
    // The window class is looked up once, while the record is made. A null window, or one whose
    // handle does not exist yet, leaves m_bIsListView at its default.
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr) {
        char szClass[256] = "";
        ::GetClassNameA(pWnd->GetSafeHwnd(), szClass, 255);
        // Window class names are case-insensitive in Windows, hence the comparison that ignores
        // case.
        m_bIsListView = lstrcmpiA(szClass, "SysListView32") == 0;
    }
}

// The record owns its icon but not its window: m_pWnd is left alone here, and whoever removes the
// tab decides whether to destroy it.
CZUDPTabInfo::~CZUDPTabInfo()
{
    if (m_hIcon != nullptr)
        ::DestroyIcon(m_hIcon);
}

// Keeps a private copy of the icon, so the caller still owns the handle it passed and may destroy
// it at once. Null just drops the present icon.
void CZUDPTabInfo::SetIcon(HICON hIcon)
{
    // The old copy goes before the new one is made, so the argument must not be the handle this
    // record already holds.
    if (m_hIcon != nullptr)
        ::DestroyIcon(m_hIcon);
    m_hIcon = hIcon != nullptr ? ::CopyIcon(hIcon) : nullptr;
}

// ---------------------------------------------------------------------------
// CZUDPBaseTabWnd

IMPLEMENT_DYNAMIC(CZUDPBaseTabWnd, CZUDPWnd)

BEGIN_MESSAGE_MAP(CZUDPBaseTabWnd, CZUDPWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_MBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_WINDOWPOSCHANGED()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &CZUDPBaseTabWnd::OnNeedToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CZUDPBaseTabWnd::OnNeedToolTipText)
END_MESSAGE_MAP()

CZUDPBaseTabWnd::CZUDPBaseTabWnd() = default;

CZUDPBaseTabWnd::~CZUDPBaseTabWnd()
{
    // A window that was never destroyed through WM_DESTROY (or never
    // created) still owns its records.
    for (INT_PTR i = 0; i < m_arTabs.GetSize(); ++i)
        delete m_arTabs[i];
    m_arTabs.RemoveAll();
    // Records still waiting in the restored list are not in m_arTabs, so the loop above does not
    // reach them.
    DeleteRestoredTabs();
    delete m_pRenameEdit;
}

void CZUDPBaseTabWnd::DeleteRestoredTabs()
{
    // Each record is unlinked before it is deleted, so the list does not hold a dangling pointer
    // at any step.
    while (!m_lstRestoredTabs.IsEmpty())
        delete m_lstRestoredTabs.RemoveHead();
}

// The single gate from index to record: a bad index, including the -1 of "no active tab", gives
// null. The getters below turn that null into their own "none" answer.
CZUDPTabInfo* CZUDPBaseTabWnd::GetTab(int iTab) const
{
    return IsValidTab(iTab) && iTab < m_arTabs.GetSize() ? m_arTabs[iTab] : nullptr;
}

// --- creation and destruction ------------------------------------------------

int CZUDPBaseTabWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 from WM_CREATE makes Windows abandon the window, so nothing further is set up.
    if (CZUDPWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Without an enclosing frame, plain windows go into tabs as they are; WrapWindowForTab reads
    // this flag.
    if (GetEnclosingFrame(this) == nullptr)
        m_bWrapPlainWindows = FALSE;
    // A window can be registered as a drop target only on a thread where OLE is initialised.
    if (AfxOleIsInitialized())
        m_DropTarget.Register(this);
    return 0;
}

void CZUDPBaseTabWnd::OnDestroy()
{
    // WM_DESTROY reaches a parent before its children, so the tabs' windows still exist here and
    // can be destroyed one by one. The drop target is revoked while the handle is still valid.
    DestroyAllTabs();
    m_DropTarget.Revoke();
    CZUDPWnd::OnDestroy();
}

void CZUDPBaseTabWnd::DestroyAllTabs()
{
    // The array is taken over first: destroying an owned pane removes its
    // own tab from this window, which must find nothing left to remove.
    CArray<CZUDPTabInfo*, CZUDPTabInfo*> tabs;
    // Only the pointers are copied; from here on the local array is what owns the records.
    for (INT_PTR i = 0; i < m_arTabs.GetSize(); ++i)
        tabs.Add(m_arTabs[i]);
    // Array, count and active index are reset together before any window goes, so a call coming
    // back from a dying pane sees a consistent, empty tab window.
    m_arTabs.RemoveAll();
    m_iTabsNum = 0;
    m_iActiveTab = -1;

    for (INT_PTR i = 0; i < tabs.GetSize(); ++i) {
        CZUDPTabInfo* pTab = tabs[i];
        const HWND hWnd = AfxSafeHwnd(pTab->m_pWnd);
        // The object still carries a handle, but its window is already gone: only the record is
        // deleted and the window object is not called.
        if (hWnd != nullptr && !::IsWindow(hWnd)) {
            delete pTab;
            continue;
        }
        // Without m_bAutoDestroyWindow the tab windows belong to someone else, and only the
        // records go.
        if (m_bAutoDestroyWindow && hWnd != nullptr)
            pTab->m_pWnd->DestroyWindow();
        delete pTab;
    }
    // The tooltip controls go last. Unlike RemoveEveryTab, no tool is removed singly here, since
    // the controls go as a whole.
    CZUDPToolTipProvider::DestroyToolTipCtrl(m_pToolTip);
    CZUDPToolTipProvider::DestroyToolTipCtrl(m_pToolTipClose);
}

void CZUDPBaseTabWnd::OnSysColorChange()
{
    CZUDPWnd::OnSysColorChange();
    // Runs after the base class has handled the message, so the automatic colours are derived anew
    // from the changed system colours.
    InitAutoColors();
}

// --- announcements -----------------------------------------------------------

CWnd* CZUDPBaseTabWnd::GetNotifiedFrame() const
{
    // Finds the frame to tell besides the direct parent. Null when there is none, or when the
    // frame is itself the parent, which would otherwise get the same message twice.
    CWnd* pFrame = GetTopLevelFrameOrInPlace(const_cast<CZUDPBaseTabWnd*>(this));
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == ::GetParent(m_hWnd))
        return nullptr;
    return pFrame;
}

LRESULT CZUDPBaseTabWnd::NotifyParentAndFrame(UINT message, WPARAM wParam, LPARAM lParam,
                                              LRESULT* pParentResult) const
{
    // The return value is the frame's answer when a frame was told, else the parent's. A caller
    // that needs the parent's own answer passes pParentResult, which is filled before the frame is
    // asked.
    LRESULT result = 0;
    // The parent's handler may end this window (its owner closes it as the
    // tab changes): the frame hears only of a window that is still there,
    // and nothing of this one is read after the parent was told.
    const HWND hWnd = m_hWnd;
    const HWND hWndParent = hWnd != nullptr ? ::GetParent(hWnd) : nullptr;
    if (hWndParent != nullptr)
        result = ::SendMessageA(hWndParent, message, wParam, lParam);
    if (pParentResult != nullptr)
        *pParentResult = result;
    // IsLiveWindowOf takes the saved handle, because m_hWnd may no longer be readable if the
    // parent's handler deleted this object.
    if (hWnd != nullptr && !IsLiveWindowOf(hWnd, this))
        return result;
    CWnd* pFrame = GetNotifiedFrame();
    if (pFrame != nullptr)
        result = pFrame->SendMessage(message, wParam, lParam);
    return result;
}

// Asks before a change: TRUE means the change is refused. The parent is asked first, and any
// nonzero answer from it settles the matter without asking the frame. With neither present the
// change is allowed.
BOOL CZUDPBaseTabWnd::FireActiveTabChanging(int iNewTab)
{
    const HWND hWndParent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    if (hWndParent != nullptr &&
        ::SendMessageA(hWndParent, ZUDM_ON_CHANGING_ACTIVE_TAB, WPARAM(iNewTab), LPARAM(this)) != 0)
        return TRUE;
    CWnd* pFrame = GetNotifiedFrame();
    if (pFrame == nullptr)
        return FALSE;
    return pFrame->SendMessage(ZUDM_ON_CHANGING_ACTIVE_TAB, WPARAM(iNewTab), LPARAM(this)) != 0;
}

// Tells of a change that has already happened, so the answer cannot undo it. Callers that go on
// using this object must check afterwards that its window is still alive, as RemoveTabAt and
// ShowTabAt do.
LRESULT CZUDPBaseTabWnd::FireActiveTabChanged(int iNewTab)
{
    // Marked before it is told: the handlers may end this window.
    m_bChangeAnnounced = TRUE;
    return NotifyParentAndFrame(ZUDM_ONCHANGE_ACTIVE_TAB, WPARAM(iNewTab), LPARAM(this));
}

// Asks the window to close instead of destroying it, so its own WM_CLOSE handler can prompt or
// refuse. The tab record is not touched here.
void CZUDPBaseTabWnd::CloseTabWindow(CWnd* pWnd)
{
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
        pWnd->SendMessage(WM_CLOSE);
}

// --- inserting ---------------------------------------------------------------

void CZUDPBaseTabWnd::AddTabTool(CZUDPTabInfo* pTab, LPCRECT lpRect)
{
    // Tooltips are optional: without a tooltip control the tab simply gets no tool.
    if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr)
        return;
    const CRect rectEmpty;
    pTab->m_rectToolTip = lpRect != nullptr ? *lpRect : rectEmpty;
    // The tool is keyed by the tab's id, not its index, so it still matches after tabs are moved.
    // With custom tooltips no text is stored; the control asks for it with TTN_NEEDTEXT, which
    // OnNeedToolTipText answers.
    m_pToolTip->AddTool(this, m_bCustomToolTips ? LPSTR_TEXTCALLBACKA : (LPCTSTR)pTab->m_strText,
                        &pTab->m_rectToolTip, UINT_PTR(pTab->m_iTabID));
}

int CZUDPBaseTabWnd::AppendTab(CWnd* pWnd, LPCTSTR lpszLabel, int iImage, BOOL bDetachable)
{
    // A live window with control id -1 is refused before anything is made. The wrapper pane takes
    // over the window's id, and FindTabInfoByCtrlId finds tabs by it.
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && pWnd->GetDlgCtrlID() == -1)
        return -1;
    pWnd = WrapWindowForTab(pWnd, lpszLabel, bDetachable);
    // InsertTabAt wraps as well, but a docking pane passes through WrapWindowForTab unchanged, so
    // the window is not wrapped twice. Position -1 means after the last tab.
    return InsertTabAt(pWnd, lpszLabel, -1, iImage, bDetachable);
}

int CZUDPBaseTabWnd::AppendTabWithResourceLabel(CWnd* pWnd, UINT uiLabelId, int iImage, BOOL bDetachable)
{
    return InsertTabWithResourceLabel(pWnd, uiLabelId, -1, iImage, bDetachable);
}

int CZUDPBaseTabWnd::InsertTabWithResourceLabel(CWnd* pWnd, UINT uiLabelId, int nInsertAt, int iImage,
                                                BOOL bDetachable)
{
    // The same id rule as in AppendTab; it is tested before the label is loaded.
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && pWnd->GetDlgCtrlID() == -1)
        return -1;
    CString strLabel;
    {
        // The inner block limits the resource object to the loading of the string, so it is gone
        // before any window is made. A string that cannot be loaded leaves the label empty and the
        // tab is still inserted.
        CZUDPLocalResource localResource;
        if (!strLabel.LoadString(uiLabelId))
            strLabel.Empty();
    }
    pWnd = WrapWindowForTab(pWnd, strLabel, bDetachable);
    return InsertTabAt(pWnd, strLabel, nInsertAt, iImage, bDetachable);
}

int CZUDPBaseTabWnd::InsertTabAt(CWnd* pWnd, LPCTSTR lpszLabel, int nInsertAt, int iImage, BOOL bDetachable)
{
    pWnd = WrapWindowForTab(pWnd, lpszLabel, bDetachable);
    // A hidden tab window shows itself again as soon as it is given a tab.
    if (m_hWnd != nullptr && !IsWindowVisible())
        ShowWindow(SW_SHOW);
    // A position out of range means the end: with three tabs, both -1 and 7 become 3. The result
    // is the index returned to the caller.
    if (nInsertAt < 0 || nInsertAt > m_iTabsNum)
        nInsertAt = m_iTabsNum;

    // Read before the insertion, since afterwards m_iActiveTab may name a different record.
    CWnd* pActiveWnd = GetActiveTabWindow();
    // Only docking panes may float out of a tab window.
    if (pWnd == nullptr || !pWnd->IsKindOf(RUNTIME_CLASS(CZUDPDockingControlBar)))
        bDetachable = FALSE;

    CZUDPTabInfo* pTab =
        new CZUDPTabInfo(lpszLabel != nullptr ? lpszLabel : "", iImage, pWnd, m_iNextTabId, bDetachable);
    // m_iTabsNum must follow the array at once, because the loops and checks of this class go by
    // the count.
    m_arTabs.InsertAt(nInsertAt, pTab);
    ++m_iTabsNum;
    AddTabTool(pTab);
    // Ids only grow while there are tabs, so a removed tab's id is not given to another;
    // RemoveEveryTab starts again at 1 once no record is left.
    ++m_iNextTabId;
    OnTabSetChanged();
    // Within a batch the layout is only noted, and EndTabBatch does it once for all the tabs
    // added.
    if (m_nTabBatch > 0)
        m_bBatchLayoutPending = TRUE;
    else
        RecalcLayout();

    if (m_iTabsNum == 1) {
        ActivateTab(0);
    } else {
        m_iPrevActive = m_iActiveTab;
        // With tab 2 active and an insertion at 2, the new tab is active at 2 and the old one is
        // now 3, which is what m_iPrevActive gets. The index itself does not change, so the
        // windows are swapped by hand here instead of through ActivateTab.
        if (nInsertAt == m_iActiveTab) {
            // The new tab takes the active position and becomes the active
            // tab; the old one moved one place on.
            m_iPrevActive = m_iActiveTab + 1;
            if (m_bHideInactiveWindow && pActiveWnd != nullptr && pActiveWnd->GetSafeHwnd() != nullptr)
                pActiveWnd->ShowWindow(SW_HIDE);
            if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
                pWnd->ShowWindow(SW_SHOWNORMAL);
        } else {
            // A tab inserted before the active one moves it one place on:
            // the active tab stays the same tab.
            if (m_iActiveTab >= 0 && nInsertAt < m_iActiveTab)
                ++m_iActiveTab;
            // The new tab is not the active one, so its window must not cover the active window.
            if (m_bHideInactiveWindow && pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
                pWnd->ShowWindow(SW_HIDE);
        }
    }
    // When inactive windows stay shown they overlap, and a newly added one may lie on top; the
    // window that was active before the insertion is raised again.
    if (!m_bHideInactiveWindow && pActiveWnd != nullptr && pActiveWnd->GetSafeHwnd() != nullptr) {
        if (m_nTabBatch > 0)
            m_bBatchRaisePending = TRUE;
        else
            pActiveWnd->BringWindowToTop();
    }
    return nInsertAt;
}

void CZUDPBaseTabWnd::EndTabBatch()
{
    // Batches nest: only the call that brings the counter from 1 to 0 does the pending work. A
    // call with no batch open does nothing and does not drive the counter below zero.
    if (m_nTabBatch == 0 || --m_nTabBatch > 0)
        return;
    if (m_bBatchLayoutPending) {
        // The flag is cleared before the work, so a request raised during the layout is not wiped
        // out afterwards.
        m_bBatchLayoutPending = FALSE;
        if (m_hWnd != nullptr)
            RecalcLayout();
    }
    if (m_bBatchRaisePending) {
        m_bBatchRaisePending = FALSE;
        // The active window is looked up now, not when the batch began, since tabs added in
        // between may have changed it.
        CWnd* pActiveWnd = GetActiveTabWindow();
        if (!m_bHideInactiveWindow && pActiveWnd != nullptr && pActiveWnd->GetSafeHwnd() != nullptr)
            pActiveWnd->BringWindowToTop();
    }
}

CWnd* CZUDPBaseTabWnd::WrapWindowForTab(CWnd* pWnd, LPCTSTR lpszLabel, BOOL bDetachable)
{
    // Returns the window to put in the tab: the same one when it is null, already a docking pane,
    // not detachable, without a handle, or when wrapping is off or this window does not exist.
    // Every failure below falls back to the plain window too.
    if (pWnd == nullptr || pWnd->IsKindOf(RUNTIME_CLASS(CZUDPDockingControlBar)) || !bDetachable ||
        !m_bWrapPlainWindows || m_hWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return pWnd;
    // A window that is no pane floats, docks and tabs inside a wrapper pane.
    CObject* pObject = m_pWrapperClass != nullptr ? m_pWrapperClass->CreateObject() : new CZUDPDockingCBWrapper;
    // m_pWrapperClass may name any class, so the object is checked; one of the wrong kind is
    // deleted and the window goes in unwrapped.
    auto* pWrapper = DYNAMIC_DOWNCAST(CZUDPDockingCBWrapper, pObject);
    if (pWrapper == nullptr) {
        delete pObject;
        return pWnd;
    }
    DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    DWORD dwControlBarStyle = 0x0F;
    if (auto* pBar = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, pWnd)) {
        dwStyle |= pBar->GetBarStyle();
        // The tab is detachable: out of it the wrapper floats (a bar made
        // only to live in a tab, such as a navigation page, asks nothing).
        dwControlBarStyle = pBar->GetControlBarStyle() | ZUDP_CBRS_FLOAT;
    }
    const CRect rectCreate = CZUDPDockingCBWrapper::m_rectWrapperCreate;
    // The wrapper is created as a child of this window with the wrapped window's control id, so a
    // lookup by that id finds the tab through its wrapper.
    if (!pWrapper->CreateBar(lpszLabel, this, rectCreate, TRUE, UINT(pWnd->GetDlgCtrlID()), dwStyle, 0x20,
                             dwControlBarStyle)) {
        // The wrapper does not yet delete itself with its window at this point, so it has to be
        // deleted by hand.
        delete pWrapper;
        return pWnd;
    }
    // The wrapper lives as long as its window from here on.
    pWrapper->SetDeleteWithWindow(TRUE);
    pWrapper->SetCaptionVisible(FALSE);
    pWrapper->SetWrappedWindow(pWnd);
    pWrapper->GetRecentDockInfo().m_recentDockedInfo.m_rectDockedRect = rectCreate;
    return pWrapper;
}

// --- removing ----------------------------------------------------------------

BOOL CZUDPBaseTabWnd::RemoveTabAt(int iTab, BOOL bRecalcLayout)
{
    if (!IsValidTab(iTab))
        return FALSE;
    // The last tab takes the other path, which also restarts the ids, lays out and announces -1
    // whatever bRecalcLayout says.
    if (m_iTabsNum == 1) {
        RemoveEveryTab();
        return TRUE;
    }

    CZUDPTabInfo* pTab = m_arTabs[iTab];
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr)
        m_pToolTip->DelTool(this, UINT_PTR(pTab->m_iTabID));
    // The record leaves the array before its window is destroyed: a dying pane removes its own tab
    // and must not find it here again.
    m_arTabs.RemoveAt(iTab);
    --m_iTabsNum;
    if (m_bAutoDestroyWindow && pTab->m_pWnd != nullptr && pTab->m_pWnd->GetSafeHwnd() != nullptr)
        pTab->m_pWnd->DestroyWindow();
    delete pTab;

    // iCandidate is the tab to activate at the end, counted in the array as it is after the
    // removal. If tab 1 goes while 3 is active, both the active index and the candidate become 2.
    int iCandidate = m_iActiveTab;
    const BOOL bActiveRemoved = m_iActiveTab == iTab;
    if (m_iActiveTab > iTab) {
        // A tab before the active one went: the active tab stays active at
        // its new index.
        --m_iActiveTab;
        iCandidate = m_iActiveTab;
    } else if (bActiveRemoved) {
        iCandidate = -1;
        if (m_bActivateLastVisibleOnRemove) {
            // This and the search below skip hidden tabs; when none is visible the candidate stays
            // -1.
            GetLastVisibleTab(iCandidate);
        } else {
            // The first visible tab at or after the removed position, else
            // the nearest visible one before it.
            for (int i = iTab; i < m_iTabsNum && iCandidate < 0; ++i)
                if (m_arTabs[i]->m_bVisible)
                    iCandidate = i;
            for (int i = iTab - 1; i >= 0 && iCandidate < 0; --i)
                if (m_arTabs[i]->m_bVisible)
                    iCandidate = i;
        }
        m_iActiveTab = -1;
    }

    OnTabSetChanged();
    // Without a layout nothing is activated or announced. If the active tab was the one removed,
    // m_iActiveTab is left at -1 and the caller has to activate another.
    if (!bRecalcLayout)
        return TRUE;
    RecalcLayout();
    if (iCandidate == -1)
        return TRUE;
    // m_iPrevActive was counted before the removal, so an index past the removed tab drops by one:
    // with tab 2 gone, 4 becomes 3.
    if (bActiveRemoved && m_bReturnToPrevOnRemove && m_iPrevActive != -1)
        iCandidate = m_iPrevActive > iTab ? m_iPrevActive - 1 : m_iPrevActive;

    int iVisible = -1;
    // The previous tab may be hidden by now, so the search moves on to the next visible one,
    // wrapping round to the start.
    FindVisibleTabFrom(iCandidate, iVisible);
    // The owner hears of the change and may end this window meanwhile.
    const HWND hWnd = m_hWnd;
    ActivateTab(iVisible);
    if (hWnd != nullptr && !IsLiveWindowOf(hWnd, this))
        return TRUE;
    FireActiveTabChanged(m_iActiveTab);
    return TRUE;
}

void CZUDPBaseTabWnd::RemoveEveryTab()
{
    // No tab is activated on this path, so the index is reset first and -1 is announced at the
    // end.
    m_iActiveTab = -1;
    m_iNextTabId = 1;
    // Taken over first, as DestroyAllTabs does.
    CArray<CZUDPTabInfo*, CZUDPTabInfo*> tabs;
    for (INT_PTR i = 0; i < m_arTabs.GetSize(); ++i)
        tabs.Add(m_arTabs[i]);
    m_arTabs.RemoveAll();
    m_iTabsNum = 0;
    // Goes from the last tab to the first, removing each tool while its record, which holds the
    // id, still exists.
    for (INT_PTR i = tabs.GetSize() - 1; i >= 0; --i) {
        CZUDPTabInfo* pTab = tabs[i];
        if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr)
            m_pToolTip->DelTool(this, UINT_PTR(pTab->m_iTabID));
        if (m_bAutoDestroyWindow && pTab->m_pWnd != nullptr && pTab->m_pWnd->GetSafeHwnd() != nullptr)
            pTab->m_pWnd->DestroyWindow();
        delete pTab;
    }
    OnTabSetChanged();
    RecalcLayout();
    // Nothing may follow this call, since the owner may end the window on hearing that no tab is
    // left.
    FireActiveTabChanged(-1);
}

// --- showing and hiding ------------------------------------------------------

BOOL CZUDPBaseTabWnd::ShowTabAt(int iTab, BOOL bShow, BOOL bRecalcLayout, BOOL bActivate)
{
    CZUDPTabInfo* pTab = GetTab(iTab);
    if (pTab == nullptr)
        return FALSE;
    // BOOL may hold any nonzero value for true, so the negations compare truth and not numbers. An
    // unchanged state succeeds without layout or announcement.
    if (!pTab->m_bVisible == !bShow)
        return TRUE;

    // Counted before the flag changes: 0 means the tab being shown is the first visible one and
    // must become active.
    const int nVisibleBefore = CountVisibleTabs();
    pTab->m_bVisible = bShow;
    BOOL bActiveHidden = FALSE;
    int iCandidate = -1;
    if (bShow) {
        iCandidate = nVisibleBefore == 0 ? iTab : m_iActiveTab;
    } else {
        // A bar the user closes as a tab keeps the place it had as it
        // closed: its window stays where it is, laid out no more.  (A
        // layout being loaded closes tabs at the places the start laid
        // them out at: they keep the places they were saved with.)
        if (auto* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, pTab->m_pWnd); pBar != nullptr && !g_restoringDockLayout)
            pBar->StoreRecentDockedRect();
        if (m_bHideInactiveWindow && pTab->m_pWnd != nullptr && pTab->m_pWnd->GetSafeHwnd() != nullptr)
            pTab->m_pWnd->ShowWindow(SW_HIDE);
        // Hiding the active tab passes activity to the nearest visible tab after it, else the
        // nearest before it. With tabs 0 and 3 visible besides active tab 2, tab 3 is chosen. With
        // none left the active index stays -1.
        if (iTab == m_iActiveTab) {
            bActiveHidden = TRUE;
            for (int i = iTab + 1; i < m_iTabsNum && iCandidate < 0; ++i)
                if (m_arTabs[i]->m_bVisible)
                    iCandidate = i;
            for (int i = iTab - 1; i >= 0 && iCandidate < 0; --i)
                if (m_arTabs[i]->m_bVisible)
                    iCandidate = i;
            m_iActiveTab = -1;
        }
    }
    // The layout comes before the activation, so the tabs already have their new places when the
    // owner hears of the change.
    if (bRecalcLayout)
        RecalcLayout();
    if ((bActiveHidden && iCandidate >= 0) || bActivate || nVisibleBefore == 0) {
        // The owner hears of the change and may end this window meanwhile.
        const HWND hWnd = m_hWnd;
        ActivateTab(iCandidate);
        if (hWnd != nullptr && !IsLiveWindowOf(hWnd, this))
            return TRUE;
        FireActiveTabChanged(m_iActiveTab);
    }
    return TRUE;
}

int CZUDPBaseTabWnd::CountVisibleTabs() const
{
    int n = 0;
    for (int i = 0; i < m_iTabsNum; ++i)
        if (m_arTabs[i]->m_bVisible)
            ++n;
    return n;
}

BOOL CZUDPBaseTabWnd::IsTabVisible(int iTab) const
{
    const CZUDPTabInfo* pTab = GetTab(iTab);
    return pTab != nullptr && pTab->m_bVisible;
}

// --- reordering --------------------------------------------------------------

BOOL CZUDPBaseTabWnd::SwapTabs(int iFirst, int iSecond)
{
    if (!IsValidTab(iFirst) || !IsValidTab(iSecond))
        return FALSE;
    // Only the two records trade places. The active index is not adjusted, and nothing is laid out
    // or announced.
    CZUDPTabInfo* pFirst = m_arTabs[iFirst];
    m_arTabs[iFirst] = m_arTabs[iSecond];
    m_arTabs[iSecond] = pFirst;
    return TRUE;
}

BOOL CZUDPBaseTabWnd::MoveTab(int iTab, int iNewPosition)
{
    // The active record is remembered by pointer, as its index may change below. Without an active
    // tab nothing can be moved.
    CZUDPTabInfo* pActive = GetTab(m_iActiveTab);
    if (pActive == nullptr || !IsValidTab(iTab) || (iNewPosition != -1 && !IsValidTab(iNewPosition)))
        return FALSE;
    CZUDPTabInfo* pMoved = m_arTabs[iTab];
    m_arTabs.RemoveAt(iTab);
    // The new position is counted with the tab already taken out, so the tab ends at exactly that
    // index: moving tab 0 of A, B, C, D to 2 gives B, C, A, D. -1 moves it to the end.
    if (iNewPosition == -1)
        m_arTabs.Add(pMoved);
    else
        m_arTabs.InsertAt(iNewPosition, pMoved);

    int iActiveNow = -1;
    for (int i = 0; i < m_iTabsNum; ++i)
        if (m_arTabs[i] == pActive)
            iActiveNow = i;
    if (iActiveNow != -1 && iActiveNow != m_iActiveTab) {
        // The active tab moved: the active index follows it (the old index
        // names another tab now) and the new index is announced.  The tab
        // itself stays active, so there is no change to veto.
        m_iActiveTab = iActiveNow;
        const HWND hWnd = m_hWnd;
        FireActiveTabChanged(m_iActiveTab);
        if (hWnd != nullptr && !IsLiveWindowOf(hWnd, this))
            return TRUE;
    }
    RecalcLayout();
    return TRUE;
}

BOOL CZUDPBaseTabWnd::ReorderTabs(const CArray<int, int>& order)
{
    // Each entry holds the old index of the tab that goes to that place, and the list must cover
    // every tab. The whole list is checked before any record moves, so FALSE means nothing
    // changed.
    if (order.GetSize() != m_iTabsNum)
        return FALSE;
    // Only a permutation: a repeated index would put one record in two
    // places.
    std::vector<bool> seen(size_t(m_iTabsNum), false);
    for (INT_PTR j = 0; j < order.GetSize(); ++j) {
        const int i = order[j];
        if (!IsValidTab(i) || seen[size_t(i)])
            return FALSE;
        seen[size_t(i)] = true;
    }
    CZUDPTabInfo* pActive = GetTab(m_iActiveTab);
    CArray<CZUDPTabInfo*, CZUDPTabInfo*> reordered;
    for (INT_PTR j = 0; j < order.GetSize(); ++j)
        reordered.Add(m_arTabs[order[j]]);
    // For A, B, C the order 2, 0, 1 gives C, A, B, and an active A goes from index 0 to 1. Layout,
    // repainting and announcements are left to the caller.
    for (int j = 0; j < m_iTabsNum; ++j) {
        m_arTabs[j] = reordered[j];
        if (reordered[j] == pActive)
            m_iActiveTab = j;
    }
    return TRUE;
}

// --- queries -----------------------------------------------------------------

CWnd* CZUDPBaseTabWnd::GetTabWindow(int iTab) const
{
    const CZUDPTabInfo* pTab = GetTab(iTab);
    return pTab != nullptr ? pTab->m_pWnd : nullptr;
}

CWnd* CZUDPBaseTabWnd::GetTabWindowUnwrapped(int iTab) const
{
    // The wrapper pane comes with the docking panes; until then no tab's
    // window is a wrapper.
    return GetTabWindow(iTab);
}

CWnd* CZUDPBaseTabWnd::GetActiveTabWindow() const { return GetTabWindow(m_iActiveTab); }

BOOL CZUDPBaseTabWnd::GetTabRectAt(int iTab, CRect& rect) const
{
    const CZUDPTabInfo* pTab = GetTab(iTab);
    if (pTab == nullptr)
        return FALSE;
    // A hidden tab has no place in the layout: the rectangle is emptied and the answer is FALSE.
    // For a bad index the rectangle is left as the caller had it.
    if (!pTab->m_bVisible) {
        rect.SetRectEmpty();
        return FALSE;
    }
    rect = pTab->m_rect;
    return TRUE;
}

BOOL CZUDPBaseTabWnd::GetTabLabelText(int iTab, CString& strLabel) const
{
    const CZUDPTabInfo* pTab = GetTab(iTab);
    if (pTab == nullptr)
        return FALSE;
    // This is the label as shown: an icon-only tab gives an empty text but still TRUE.
    // GetStoredTabLabel gives the text in either case.
    strLabel = pTab->m_bIconOnly ? CString() : pTab->m_strText;
    return TRUE;
}

BOOL CZUDPBaseTabWnd::GetStoredTabLabel(int iTab, CString& strLabel) const
{
    const CZUDPTabInfo* pTab = GetTab(iTab);
    if (pTab == nullptr)
        return FALSE;
    strLabel = pTab->m_strText;
    return TRUE;
}

int CZUDPBaseTabWnd::GetTabImageIndex(int iTab) const
{
    const CZUDPTabInfo* pTab = GetTab(iTab);
    return pTab != nullptr ? pTab->m_iImage : -1;
}

// The handle stays the record's property: the caller must not destroy it, and it dies with the
// next icon or image change or with the tab.
HICON CZUDPBaseTabWnd::GetTabIconHandle(int iTab) const
{
    const CZUDPTabInfo* pTab = GetTab(iTab);
    return pTab != nullptr ? pTab->m_hIcon : nullptr;
}

COLORREF CZUDPBaseTabWnd::GetTabTextColor(int iTab) const
{
    const CZUDPTabInfo* pTab = GetTab(iTab);
    return pTab != nullptr ? pTab->m_clrText : (COLORREF)-1;
}

int CZUDPBaseTabWnd::GetTabFullWidth(int iTab) const
{
    const CZUDPTabInfo* pTab = GetTab(iTab);
    return pTab != nullptr ? pTab->m_nFullWidth : 0;
}

BOOL CZUDPBaseTabWnd::IsTabDetachable(int iTab) const
{
    const CZUDPTabInfo* pTab = GetTab(iTab);
    return pTab != nullptr && pTab->m_bIsDetachable;
}

BOOL CZUDPBaseTabWnd::IsTabIconOnly(int iTab) const
{
    const CZUDPTabInfo* pTab = GetTab(iTab);
    return pTab != nullptr && pTab->m_bIconOnly;
}

int CZUDPBaseTabWnd::GetTabId(int iTab) const
{
    const CZUDPTabInfo* pTab = GetTab(iTab);
    return pTab != nullptr ? pTab->m_iTabID : -1;
}

int CZUDPBaseTabWnd::HitTestTab(CPoint point) const
{
    // Uses the rectangles of the last layout. Hidden tabs are skipped, since their records may
    // still hold an old rectangle.
    for (int i = 0; i < m_iTabsNum; ++i)
        if (m_arTabs[i]->m_bVisible && m_arTabs[i]->m_rect.PtInRect(point))
            return i;
    return -1;
}

int CZUDPBaseTabWnd::FindTabByWindow(HWND hWnd) const
{
    for (int i = 0; i < m_iTabsNum; ++i) {
        const CWnd* pWnd = m_arTabs[i]->m_pWnd;
        if (pWnd == nullptr)
            continue;
        // Pass a real handle: null would match the first tab whose window has not been created.
        if (pWnd->GetSafeHwnd() == hWnd)
            return i;
        // A wrapper pane stands for the window it wraps.
        const auto* pWrapper = DYNAMIC_DOWNCAST(CZUDPDockingCBWrapper, const_cast<CWnd*>(pWnd));
        if (pWrapper != nullptr && pWrapper->GetWrappedWindow() != nullptr &&
            pWrapper->GetWrappedWindow()->GetSafeHwnd() == hWnd)
            return i;
    }
    return -1;
}

int CZUDPBaseTabWnd::FindTabById(int iTabID) const
{
    for (int i = 0; i < m_iTabsNum; ++i)
        if (m_arTabs[i]->m_iTabID == iTabID)
            return i;
    return -1;
}

int CZUDPBaseTabWnd::FindTabInfoByCtrlId(int nCtrlId, CZUDPTabInfo*& pTab) const
{
    for (int i = 0; i < m_iTabsNum; ++i) {
        CZUDPTabInfo* pCandidate = m_arTabs[i];
        if (pCandidate->m_pWnd != nullptr && pCandidate->m_pWnd->GetSafeHwnd() != nullptr &&
            pCandidate->m_pWnd->GetDlgCtrlID() == nCtrlId) {
            pTab = pCandidate;
            return i;
        }
    }
    // Test pTab, not the returned index, to tell whether a tab was found: 0 is also the index of
    // the first tab.
    pTab = nullptr;
    return 0;
}

CWnd* CZUDPBaseTabWnd::FindVisibleTabFrom(int iStart, int& iTab) const
{
    for (int i = std::max(iStart, 0); i < m_iTabsNum; ++i) {
        if (m_arTabs[i]->m_bVisible) {
            iTab = i;
            return m_arTabs[i]->m_pWnd;
        }
    }
    // Wraps round once: with only tab 1 of five visible, a start at 3 looks at 3 and 4, then again
    // from 0 and finds 1. The second pass starts at 0, so it cannot recurse further.
    if (iStart > 0)
        return FindVisibleTabFrom(0, iTab);
    iTab = -1;
    return nullptr;
}

CWnd* CZUDPBaseTabWnd::GetFirstVisibleTab(int& iTab) const { return FindVisibleTabFrom(0, iTab); }

CWnd* CZUDPBaseTabWnd::GetLastVisibleTab(int& iTab) const
{
    for (int i = m_iTabsNum - 1; i >= 0; --i) {
        if (m_arTabs[i]->m_bVisible) {
            iTab = i;
            return m_arTabs[i]->m_pWnd;
        }
    }
    iTab = -1;
    return nullptr;
}

void CZUDPBaseTabWnd::GetLargestPaneMinSize(CSize& size) const
{
    // Width and height are maximised separately, so the result may fit no single window: 200 by 50
    // and 120 by 90 give 200 by 90. Hidden tabs count as well.
    size = CSize(0, 0);
    for (int i = 0; i < m_iTabsNum; ++i) {
        CWnd* pWnd = m_arTabs[i]->m_pWnd;
        if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
            continue;
        // A pane's own full size as a horizontal bar; any other window's
        // present size.
        CSize sizeWnd;
        if (auto* pBar = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, pWnd)) {
            sizeWnd = pBar->CalcStretchSize(FALSE, TRUE);
        } else {
            CRect rect;
            pWnd->GetWindowRect(&rect);
            sizeWnd = rect.Size();
        }
        size.cx = std::max<LONG>(size.cx, sizeWnd.cx);
        size.cy = std::max<LONG>(size.cy, sizeWnd.cy);
    }
}

BOOL CZUDPBaseTabWnd::HasTabColors() const
{
    for (int i = 0; i < m_iTabsNum; ++i)
        if (GetTabBackColor(i) != (COLORREF)-1)
            return TRUE;
    return FALSE;
}

// --- changing tabs -----------------------------------------------------------

BOOL CZUDPBaseTabWnd::SetTabLabelText(int iTab, LPCTSTR lpszLabel)
{
    CZUDPTabInfo* pTab = GetTab(iTab);
    // An empty label is refused here, although a tab may be inserted with one.
    if (pTab == nullptr || lpszLabel == nullptr || *lpszLabel == '\0')
        return FALSE;
    pTab->m_strText = lpszLabel;
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) {
        if (m_bCustomToolTips) {
            TOOLINFOA ti = {};
            CRect rectTool;
            if (m_pToolTip->GetToolInfo(ti, this, UINT_PTR(pTab->m_iTabID)))
                rectTool = ti.rect;
            // A callback tool stores no text to update, so it is removed and added again with the
            // same rectangle and id.
            m_pToolTip->DelTool(this, UINT_PTR(pTab->m_iTabID));
            m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACKA, &rectTool, UINT_PTR(pTab->m_iTabID));
        } else {
            m_pToolTip->UpdateTipText(lpszLabel, this, UINT_PTR(pTab->m_iTabID));
        }
    }
    // The window takes the label as its own title as well, so tab and pane stay in step.
    if (pTab->m_pWnd != nullptr && pTab->m_pWnd->GetSafeHwnd() != nullptr)
        pTab->m_pWnd->SetWindowText(lpszLabel);
    RecalcLayout();

    if (iTab == m_iActiveTab && m_hWnd != nullptr) {
        CWnd* pParent = GetParent();
        if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CZUDPBaseTabbedBar)) &&
            static_cast<CZUDPBaseTabbedBar*>(pParent)->CaptionFollowsTab()) {
            pParent->SetWindowText(lpszLabel);
            // The caption is drawn by the pane, or by its floating frame.
            CWnd* pHolder = static_cast<CZUDPBaseTabbedBar*>(pParent)->GetParentMiniFrame();
            if (pHolder == nullptr)
                pHolder = pParent;
            pHolder->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
        }
    }
    return TRUE;
}

BOOL CZUDPBaseTabWnd::SetTabImageIndex(int iTab, int iImage)
{
    CZUDPTabInfo* pTab = GetTab(iTab);
    if (pTab == nullptr)
        return FALSE;
    // Choosing an image from the list drops the tab's own icon. No layout or repaint follows.
    pTab->SetIcon(nullptr);
    pTab->m_iImage = iImage;
    return TRUE;
}

BOOL CZUDPBaseTabWnd::SetTabIconOnly(int iTab, BOOL bIconOnly, BOOL bAlwaysShowToolTip)
{
    CZUDPTabInfo* pTab = GetTab(iTab);
    if (pTab == nullptr)
        return FALSE;
    pTab->m_bIconOnly = bIconOnly;
    pTab->m_bAlwaysShowToolTip = bAlwaysShowToolTip;
    // Without its text the tab has a different width, so the whole row is laid out again.
    RecalcLayout();
    return TRUE;
}

namespace {

// Stores a value in one field of a tab's record; FALSE for no tab.
template <typename T>
BOOL StoreInTabRecord(CZUDPTabInfo* pTab, T CZUDPTabInfo::*pField, T value)
{
    // The setters below share this. It only writes the record: the caller sees to any repaint.
    if (pTab == nullptr)
        return FALSE;
    pTab->*pField = value;
    return TRUE;
}

} // namespace

BOOL CZUDPBaseTabWnd::SetTabBackColor(int iTab, COLORREF clr)
{
    return StoreInTabRecord(GetTab(iTab), &CZUDPTabInfo::m_clrBack, clr);
}

BOOL CZUDPBaseTabWnd::SetTabTextColor(int iTab, COLORREF clr)
{
    return StoreInTabRecord(GetTab(iTab), &CZUDPTabInfo::m_clrText, clr);
}

BOOL CZUDPBaseTabWnd::SetTabDetachable(int iTab, BOOL bDetachable)
{
    // Only the flag changes: a plain window already in the tab is not wrapped in a pane
    // afterwards.
    return StoreInTabRecord(GetTab(iTab), &CZUDPTabInfo::m_bIsDetachable, bDetachable);
}

BOOL CZUDPBaseTabWnd::CanRenameTab(int, const CString&) const { return TRUE; }

BOOL CZUDPBaseTabWnd::EnsureTabVisible(int) { return FALSE; }

// --- settings ----------------------------------------------------------------

void CZUDPBaseTabWnd::SetActiveTabBackColor(COLORREF clr)
{
    m_clrActiveTabBk = clr;
    // The old brush must be released before a new one is created in the same object. The new brush
    // takes the resolved colour, since -1 stands for the environment's window colour and cannot be
    // painted with.
    m_brActiveTab.DeleteObject();
    m_brActiveTab.CreateSolidBrush(GetActiveTabBackColor());
}

void CZUDPBaseTabWnd::SetActiveTabTextColor(COLORREF clr) { m_clrActiveTabFg = clr; }

COLORREF CZUDPBaseTabWnd::GetActiveTabBackColor() const
{
    return m_clrActiveTabBk == (COLORREF)-1 ? g_uiEnvironment.m_colorWindow : m_clrActiveTabBk;
}

COLORREF CZUDPBaseTabWnd::GetActiveTabTextColor() const
{
    return m_clrActiveTabFg == (COLORREF)-1 ? g_uiEnvironment.m_colorWindowText : m_clrActiveTabFg;
}

void CZUDPBaseTabWnd::SetTabBorderSize(int nSize, BOOL bRepaint)
{
    // -1 asks for the default border of 2.
    if (nSize == -1)
        nSize = 2;
    if (nSize == m_nTabBorderSize)
        return;
    m_nTabBorderSize = nSize;
    RecalcLayout();
    if (bRepaint && m_hWnd != nullptr) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

// A tab window without a tab row reports no border, while the size set is kept for when the row
// returns.
int CZUDPBaseTabWnd::GetTabBorderSize() const { return GetTabHeight() < 1 ? 0 : m_nTabBorderSize; }

void CZUDPBaseTabWnd::SetTabLocation(ZUDPTabLocation location)
{
    m_location = location;
    RecalcLayout();
    if (m_hWnd != nullptr) {
        CWnd* pParent = GetParent();
        // The parent is repainted at once with all its children, because the tab row and the panes
        // both change place.
        if (pParent != nullptr)
            pParent->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
}

void CZUDPBaseTabWnd::HideForSingleTab(BOOL bHide)
{
    // Compares truth values as in ShowTabAt, so a repeated call causes no layout.
    if (!m_bHideSingleTab == !bHide)
        return;
    m_bHideSingleTab = bHide;
    if (m_hWnd != nullptr)
        RecalcLayout();
}

void CZUDPBaseTabWnd::SetLabelNoPrefix(BOOL bNoPrefix, BOOL bRepaint)
{
    m_bNoPrefix = bNoPrefix;
    if (bRepaint && m_hWnd != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
