#include "ui/docking/ZUDPMainClientAreaWnd.h"

#include "framework/win/DC.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/docking.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPGlobalUtils.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CZUDPMainClientAreaWnd, CWnd)

namespace {

// Cursors over a tab dragged between groups, loaded once.
HCURSOR g_hTabGroupMoveCursor = nullptr;
HCURSOR g_hTabGroupNoDropCursor = nullptr;

void LoadTabGroupCursors()
{
    if (g_hTabGroupMoveCursor != nullptr)
        return;
    HINSTANCE hInst = AfxGetResourceHandle();
    g_hTabGroupMoveCursor = ::LoadCursorA(hInst, MAKEINTRESOURCEA(IDC_ZUDP_TAB_GROUP_MOVE));
    g_hTabGroupNoDropCursor = ::LoadCursorA(hInst, MAKEINTRESOURCEA(IDC_ZUDP_TAB_GROUP_NO_DROP));
    if (g_hTabGroupMoveCursor == nullptr)
        g_hTabGroupMoveCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    if (g_hTabGroupNoDropCursor == nullptr)
        g_hTabGroupNoDropCursor = ::LoadCursorA(nullptr, IDC_NO);
}

// Width of the edge of the outline drawn while a tab is dragged.
constexpr int kDragOutlineEdge = 4;

CRect WindowRectIn(CWnd* pWnd, CWnd* pParent)
{
    CRect rect;
    pWnd->GetWindowRect(&rect);
    pParent->ScreenToClient(&rect);
    return rect;
}

} // namespace

CZUDPMDITabOptions::CZUDPMDITabOptions()
    : m_nTabBorderSize(CZUDPVisualManager::GetActiveManager()->GetDefaultMDITabsStyle())
{
}

BEGIN_MESSAGE_MAP(CZUDPMainClientAreaWnd, CWnd)
    ON_REGISTERED_MESSAGE(ZUDM_ON_TABGROUPMOUSEMOVE, &CZUDPMainClientAreaWnd::OnTabGroupMouseMove)
    ON_REGISTERED_MESSAGE(ZUDM_ON_CANCELTABMOVE, &CZUDPMainClientAreaWnd::OnCancelTabMove)
    ON_REGISTERED_MESSAGE(ZUDM_ON_MOVETABCOMPLETE, &CZUDPMainClientAreaWnd::OnMoveTabComplete)
    ON_REGISTERED_MESSAGE(ZUDM_GETDRAGBOUNDS, &CZUDPMainClientAreaWnd::OnGetDragBounds)
    ON_REGISTERED_MESSAGE(ZUDM_ON_DRAGCOMPLETE, &CZUDPMainClientAreaWnd::OnDragComplete)
    ON_REGISTERED_MESSAGE(ZUDM_ONCHANGE_ACTIVE_TAB, &CZUDPMainClientAreaWnd::OnActiveTabChanged)
    ON_REGISTERED_MESSAGE(ZUDM_ON_CHANGING_ACTIVE_TAB, &CZUDPMainClientAreaWnd::OnActiveTabChanging)
    ON_MESSAGE(WM_MDIACTIVATE, &CZUDPMainClientAreaWnd::OnMDIActivateChild)
    ON_MESSAGE(WM_MDINEXT, &CZUDPMainClientAreaWnd::OnMDINext)
    ON_MESSAGE(WM_MDIDESTROY, &CZUDPMainClientAreaWnd::OnMDIDestroy)
    ON_MESSAGE(WM_MDISETMENU, &CZUDPMainClientAreaWnd::OnMDISetMenu)
    ON_MESSAGE(WM_MDIREFRESHMENU, &CZUDPMainClientAreaWnd::OnMDIRefreshMenu)
    ON_MESSAGE(CZUDPMainClientAreaWnd::kUpdateTabsMessage, &CZUDPMainClientAreaWnd::OnUpdateTabs)
    ON_MESSAGE(CZUDPMainClientAreaWnd::kReleaseRetiredGroupsMessage, &CZUDPMainClientAreaWnd::OnReleaseRetiredGroups)
    ON_WM_ERASEBKGND()
    ON_WM_STYLECHANGING()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CZUDPMainClientAreaWnd::CZUDPMainClientAreaWnd() = default;

CZUDPMainClientAreaWnd::~CZUDPMainClientAreaWnd()
{
    for (CObList* pList : {&m_lstTabGroups, &m_lstRetiredGroups}) {
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
            CZUDPTabWnd* pGroup = static_cast<CZUDPTabWnd*>(pList->GetNext(pos));
            if (pGroup->GetSafeHwnd() != nullptr)
                pGroup->DestroyWindow();
            delete pGroup;
        }
        pList->RemoveAll();
    }
    m_mapGroupImages.clear();
    for (const auto& [hChild, hIcon] : m_mapMadeTaskbarIcons)
        ::DestroyIcon(hIcon);
    m_mapMadeTaskbarIcons.clear();
}

// ---------------------------------------------------------------------------
// Creation

CZUDPMDIFrameWnd* CZUDPMainClientAreaWnd::GetMDIFrame() const
{
    return m_hWnd != nullptr ? DYNAMIC_DOWNCAST(CZUDPMDIFrameWnd, GetParent()) : nullptr;
}

void CZUDPMainClientAreaWnd::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    if (m_wndTab.GetSafeHwnd() == nullptr)
        CreateTabGroup(&m_wndTab);
}

void CZUDPMainClientAreaWnd::OnDestroy()
{
    // The system frees the window's MDI data in the Default() below, before
    // the children left get their WM_DESTROY (the frame ended its MDI
    // children before, CMDIFrameWnd::DestroyMDIChildren; the tab groups
    // are left): a child that went then would take its tab from its group,
    // and the group, activating the next tab, would activate an MDI child
    // through that freed data.  From here on no group changes its active
    // tab.
    m_bClosing = TRUE;
    DrawDragOutline(CRect());
    // The tab windows go with the area (the embedded one is a child of
    // the frame, the groups are children of this window).
    if (m_wndTab.GetSafeHwnd() != nullptr)
        m_wndTab.DestroyWindow();
    Default();
}

CZUDPTabWnd* CZUDPMainClientAreaWnd::CreateTabGroup(CZUDPTabWnd* pTabWnd)
{
    const BOOL bNew = pTabWnd == nullptr;
    if (bNew) {
        pTabWnd = new CZUDPTabWnd;
        if (m_options.m_bCustomTooltips)
            pTabWnd->EnableCustomToolTips(TRUE);
    }
    CWnd* pParent = m_bTabGroups ? static_cast<CWnd*>(this) : GetParent();
    if (pParent == nullptr ||
        !pTabWnd->CreateWithStyle(m_options.m_nStyleCode, CRect(0, 0, 0, 0), pParent, (UINT)-1,
                                  m_options.m_nTabLocation == TabLocationBottom ? TabLocationBottom : TabLocationTop,
                                  m_options.m_bCloseButton)) {
        if (bNew)
            delete pTabWnd;
        return nullptr;
    }
    ApplyTabOptions(pTabWnd);
    if (!m_bTabsShown)
        pTabWnd->ShowWindow(SW_HIDE);

    const int cx = ::GetSystemMetrics(SM_CXSMICON);
    const int cy = ::GetSystemMetrics(SM_CYSMICON);
    if (m_bTabGroups) {
        std::unique_ptr<GroupImages>& images = m_mapGroupImages[pTabWnd];
        if (images == nullptr)
            images.reset(new GroupImages);
        images->images.DeleteImageList();
        images->indexes.RemoveAll();
        images->images.Create(cx, cy, ILC_COLOR32 | ILC_MASK, 0, 1);
    } else {
        m_imageList.DeleteImageList();
        m_mapIcons.RemoveAll();
        m_imageList.Create(cx, cy, ILC_COLOR32 | ILC_MASK, 0, 1);
    }
    return pTabWnd;
}

void CZUDPMainClientAreaWnd::ApplyTabOptions(CZUDPTabWnd* pTabWnd)
{
    if (pTabWnd == nullptr || pTabWnd->GetSafeHwnd() == nullptr)
        return;
    pTabWnd->SetStyleCode(m_options.m_nStyleCode);
    pTabWnd->SetTabLocation(m_options.m_nTabLocation == TabLocationBottom ? TabLocationBottom : TabLocationTop);
    pTabWnd->EnableActiveTabCloseButton(m_options.m_bCloseOnActiveTab);
    pTabWnd->EnableTabListMenu(m_options.m_bTabList);
    pTabWnd->EnableAutoColor(m_options.m_bAutoColors);
    pTabWnd->m_bEnableTabMove = m_options.m_bMovableTabs;
    pTabWnd->SetTabBorderSize(m_options.m_nTabBorderSize, TRUE);
    pTabWnd->EnableCustomToolTips(m_options.m_bCustomTooltips);
    // The children are MDI windows: the tab window neither hides, sizes
    // nor destroys them.
    pTabWnd->m_bHideInactiveWindow = FALSE;
    pTabWnd->m_bAutoDestroyWindow = FALSE;
    pTabWnd->SetHideWhenEmpty(TRUE);
    pTabWnd->SetAutoSizeWindows(FALSE);
    pTabWnd->SetFlatFrame(m_options.m_bFramed);
    pTabWnd->SetTransparent(TRUE);
    pTabWnd->SetTopEdgeLine(TRUE);
    pTabWnd->SetLabelNoPrefix(TRUE, FALSE);
    pTabWnd->EnableBoldActiveTab(TRUE);
    pTabWnd->m_bActivateLastVisibleOnRemove = TRUE;
    pTabWnd->m_bActivateOnRightClick = TRUE;
    pTabWnd->m_bMiddleClickCloses = TRUE;
}

// ---------------------------------------------------------------------------
// Modes

BOOL CZUDPMainClientAreaWnd::KeepsClientEdge() const
{
    if (m_bTabGroups || m_hWnd == nullptr)
        return FALSE;
    const HWND hActive = (HWND)::SendMessageA(m_hWnd, WM_MDIGETACTIVE, 0, 0);
    return hActive != nullptr && (::GetWindowLongA(hActive, GWL_STYLE) & WS_SYSMENU) != 0;
}

void CZUDPMainClientAreaWnd::ShowClientScrollBars(BOOL bShow)
{
    if (m_hWnd == nullptr)
        return;
    // Tabbed children keep their borders outside the area: the MDI client
    // would scroll to them.  Its scroll bars are for the classic look only.
    if (bShow) {
        ModifyStyle(0, WS_HSCROLL | WS_VSCROLL, SWP_FRAMECHANGED);
    } else {
        ::ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
        ModifyStyle(WS_HSCROLL | WS_VSCROLL, 0, SWP_FRAMECHANGED);
    }
}

void CZUDPMainClientAreaWnd::RecalcFrameLayout() const
{
    if (m_hWnd == nullptr)
        return;
    CWnd* pParent = GetParent();
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pParent);
    if (pFrame != nullptr)
        pFrame->RecalcLayout(TRUE);
}

void CZUDPMainClientAreaWnd::EnableMDITabs(BOOL bEnable, const CZUDPMDITabOptions& options)
{
    if (m_bTabGroups)
        EnableMDITabGroups(FALSE, options);
    m_bMDITabs = m_bTabsShown = bEnable;
    m_options = options;
    ApplyTabOptions(&m_wndTab);
    if (m_hWnd == nullptr)
        return;
    ShowClientScrollBars(!bEnable);
    if (bEnable) {
        UpdateMDITabs(FALSE);
        if (!KeepsClientEdge())
            ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    } else if (!KeepsClientEdge()) {
        ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    }
    if (m_wndTab.GetSafeHwnd() != nullptr)
        m_wndTab.ShowWindow(bEnable ? SW_SHOWNA : SW_HIDE);
    ::BringWindowToTop(m_hWnd);
    RecalcFrameLayout();
    const UINT uiFlags = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME;
    ::RedrawWindow(m_hWnd, nullptr, nullptr, uiFlags);
    if (m_wndTab.GetSafeHwnd() != nullptr)
        ::RedrawWindow(m_wndTab.GetSafeHwnd(), nullptr, nullptr, uiFlags);
}

void CZUDPMainClientAreaWnd::EnableMDITabGroups(BOOL bEnable, const CZUDPMDITabOptions& options)
{
    if (m_bMDITabs) {
        m_bMDITabs = m_bTabsShown = FALSE;
        if (m_hWnd != nullptr) {
            // The embedded strip's tabs go: the groups take the children,
            // in the strip's order.
            if (m_wndTab.GetSafeHwnd() != nullptr) {
                m_arrTabOrder.RemoveAll();
                for (int i = 0; i < m_wndTab.GetTabCount(); ++i)
                    if (CWnd* pWnd = m_wndTab.GetTabWindow(i))
                        m_arrTabOrder.Add(pWnd->GetSafeHwnd());
                m_wndTab.RemoveEveryTab();
            }
        }
    }
    if (m_wndTab.GetSafeHwnd() != nullptr)
        m_wndTab.ShowWindow(SW_HIDE);
    if (m_hWnd == nullptr) {
        m_bTabGroups = m_bTabsShown = bEnable;
        m_options = options;
        return;
    }
    const HWND hActive = (HWND)::SendMessageA(m_hWnd, WM_MDIGETACTIVE, 0, 0);

    if (m_bTabGroups && !bEnable) {
        // The strip, when it comes, takes the children in the groups' order.
        m_arrTabOrder.RemoveAll();
        for (POSITION pos = m_lstTabGroups.GetHeadPosition(); pos != nullptr;) {
            CZUDPTabWnd* pGroup = static_cast<CZUDPTabWnd*>(m_lstTabGroups.GetNext(pos));
            pGroup->ShowWindow(SW_HIDE);
            for (int i = 0; i < pGroup->GetTabCount(); ++i) {
                CWnd* pWnd = pGroup->GetTabWindow(i);
                if (pWnd != nullptr)
                    m_arrTabOrder.Add(pWnd->GetSafeHwnd());
                if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
                    pWnd->ModifyStyle(0, WS_CAPTION | WS_THICKFRAME | WS_SYSMENU, SWP_NOZORDER | SWP_FRAMECHANGED);
            }
        }
    }
    m_bTabGroups = bEnable;
    m_bTabsShown = bEnable;
    ShowClientScrollBars(!bEnable);
    if (bEnable) {
        m_options = options;
        if (!KeepsClientEdge())
            ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
        for (POSITION pos = m_lstTabGroups.GetHeadPosition(); pos != nullptr;) {
            CZUDPTabWnd* pGroup = static_cast<CZUDPTabWnd*>(m_lstTabGroups.GetNext(pos));
            pGroup->ShowWindow(SW_SHOWNA);
            ApplyTabOptions(pGroup);
        }
        UpdateTabGroups(TRUE);
        for (POSITION pos = m_lstTabGroups.GetHeadPosition(); pos != nullptr;)
            static_cast<CZUDPTabWnd*>(m_lstTabGroups.GetNext(pos))->RecalcLayout();
        if (hActive != nullptr)
            ActivateMDIChild(hActive);
        return;
    }
    if (!KeepsClientEdge())
        ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    if (g_uiEnvironment.m_isVistaOrLater) {
        CArray<HWND, HWND> children;
        CollectChildren(children);
        m_bLayoutSuspended = TRUE;
        for (int i = 0; i < children.GetSize(); ++i) {
            CZUDPMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, CWnd::FromHandlePermanent(children[i]));
            if (pChild != nullptr && pChild->CanShowOnMDITabs())
                ::SetWindowPos(children[i], nullptr, 0, 0, 0, 0,
                               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        }
        m_bLayoutSuspended = FALSE;
    }
    UpdateMDITabs(FALSE);
    RecalcFrameLayout();
}

void CZUDPMainClientAreaWnd::OnStyleChanging(int nStyleType, LPSTYLESTRUCT lpStyleStruct)
{
    if (nStyleType == GWL_EXSTYLE && lpStyleStruct != nullptr && m_bTabsShown && !KeepsClientEdge())
        lpStyleStruct->styleNew &= ~WS_EX_CLIENTEDGE;
    Default();
}

// ---------------------------------------------------------------------------
// Keeping the tabs in step with the children

void CZUDPMainClientAreaWnd::CollectChildren(CArray<HWND, HWND>& children) const
{
    if (m_hWnd == nullptr)
        return;
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(hChild);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CZUDPTabWnd)))
            continue;   // the area's own tab windows
        children.Add(hChild);
    }
}

void CZUDPMainClientAreaWnd::CollectChildrenInTabOrder(CArray<HWND, HWND>& children)
{
    CArray<HWND, HWND> found;
    CollectChildren(found);
    for (int i = 0; i < m_arrTabOrder.GetSize(); ++i) {
        for (int j = 0; j < found.GetSize(); ++j) {
            if (found[j] == m_arrTabOrder[i]) {
                children.Add(found[j]);
                found.RemoveAt(j);
                break;
            }
        }
    }
    for (int j = 0; j < found.GetSize(); ++j)
        children.Add(found[j]);
    m_arrTabOrder.RemoveAll();
}

int CZUDPMainClientAreaWnd::IconIndex(CImageList& images, CMap<HICON, HICON, int, int>& indexes, HICON hIcon)
{
    if (hIcon == nullptr || images.GetSafeHandle() == nullptr)
        return -1;
    int iImage = -1;
    if (indexes.Lookup(hIcon, iImage))
        return iImage;
    iImage = images.Add(hIcon);
    if (iImage >= 0)
        indexes.SetAt(hIcon, iImage);
    return iImage;
}

namespace {

// A child shows when its own visible bit is set (a hidden or minimized
// frame does not take the tabs away).
BOOL IsShownChild(HWND hWnd) { return (::GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE) != 0; }

// The window object of an MDI child of a plain window class, made when
// the tabs first meet the child and gone with its window.  A temporary
// object would be freed at the next idle while its tab still names it.
// Its tab names the object, so a window destroyed by itself (not through
// the client area) takes its tab along before the object goes.
class CPlainMDIChildWnd : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DESTROY)
            if (auto* pArea = DYNAMIC_DOWNCAST(CZUDPMainClientAreaWnd,
                                               CWnd::FromHandlePermanent(::GetParent(m_hWnd))))
                pArea->ForgetChild(m_hWnd);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override { delete this; }
};

CWnd* PermanentChildWnd(HWND hChild)
{
    if (CWnd* pWnd = CWnd::FromHandlePermanent(hChild))
        return pWnd;
    auto* pWnd = new CPlainMDIChildWnd;
    if (!pWnd->SubclassWindow(hChild)) {
        delete pWnd;
        return nullptr;
    }
    return pWnd;
}

HICON SmallIconOf(HWND hWnd)
{
    HICON hIcon = (HICON)::SendMessageA(hWnd, WM_GETICON, ICON_SMALL, 0);
    if (hIcon == nullptr)
        hIcon = (HICON)::GetClassLongPtrA(hWnd, GCLP_HICONSM);
    return hIcon;
}

} // namespace

void CZUDPMainClientAreaWnd::UpdateMDITabs(BOOL bEnsureActiveVisible)
{
    if (m_bLayoutSuspended || m_hWnd == nullptr)
        return;
    if (m_bTabGroups) {
        UpdateTabGroups(bEnsureActiveVisible);
        return;
    }
    if (!m_bMDITabs || m_wndTab.GetSafeHwnd() == nullptr)
        return;

    const int nTabsBefore = m_wndTab.GetTabCount();
    BOOL bChanged = FALSE;
    if (!m_options.m_bDocumentIcons && (m_mapIcons.GetCount() > 0 || m_wndTab.GetImageListHandle() != nullptr)) {
        m_wndTab.ResetImageList();
        m_mapIcons.RemoveAll();
        m_imageList.DeleteImageList();
        m_imageList.Create(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), ILC_COLOR32 | ILC_MASK,
                           0, 1);
    }

    // The active child, which a first tab appended to an empty strip would
    // otherwise take over.
    const HWND hActive = (HWND)::SendMessageA(m_hWnd, WM_MDIGETACTIVE, 0, 0);
    CArray<HWND, HWND> children;
    CollectChildrenInTabOrder(children);
    // Many tabs at once (the children of a loaded layout, a mode switch):
    // the strip is drawn once at the end, not at every tab.  The area
    // itself is not held: adding tabs does not draw it, and releasing it
    // would repaint every child, each hidden behind the active one.
    int nNewTabs = 0;
    for (int i = 0; i < children.GetSize() && nNewTabs < 2; ++i)
        if (IsShownChild(children[i]) && m_wndTab.FindTabByWindow(children[i]) < 0)
            ++nNewTabs;
    const BOOL bHoldStrip = nNewTabs >= 2 && IsShownChild(m_hWnd) && IsShownChild(m_wndTab.GetSafeHwnd());
    if (bHoldStrip)
        ::SendMessageA(m_wndTab.GetSafeHwnd(), WM_SETREDRAW, FALSE, 0);
    const BOOL bWasSyncing = m_bSyncingTabs;
    m_bSyncingTabs = TRUE;
    // The strip is laid out, and the active child raised, once for all
    // the tabs added here.
    m_wndTab.BeginTabBatch();
    for (int i = 0; i < children.GetSize(); ++i) {
        const HWND hChild = children[i];
        CWnd* pWnd = PermanentChildWnd(hChild);
        if (pWnd == nullptr)
            continue;
        CZUDPMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, pWnd);
        const BOOL bVisible = IsShownChild(hChild);
        const BOOL bMayShow = (pChild == nullptr || pChild->CanShowOnMDITabs()) && bVisible;

        int iImage = -1;
        if (m_options.m_bDocumentIcons) {
            HICON hIcon = pChild != nullptr ? pChild->GetTabIcon() : SmallIconOf(hChild);
            const BOOL bFirst = m_imageList.GetSafeHandle() != nullptr && m_imageList.GetImageCount() == 0;
            iImage = IconIndex(m_imageList, m_mapIcons, hIcon);
            if (bFirst && iImage >= 0)
                m_wndTab.SetImageListHandle(m_imageList.GetSafeHandle());
            if (pChild != nullptr && pChild->HasTaskbarTab())
                pChild->SetTaskbarTabIcon(hIcon);
        } else if (pChild != nullptr && pChild->HasTaskbarTab()) {
            pChild->SetTaskbarTabIcon(TaskbarTabIconOf(pChild));
        }

        CString strLabel;
        if (pChild != nullptr)
            strLabel = pChild->GetFrameText();
        else
            pWnd->GetWindowText(strLabel);

        const int iTab = m_wndTab.FindTabByWindow(hChild);
        if (iTab < 0) {
            // The tab is added; the active one is chosen once, below
            // (activating each new tab would activate each child in turn).
            if ((pChild == nullptr || !pChild->m_bBeingDestroyed) && bMayShow) {
                m_wndTab.AppendTab(pWnd, strLabel, iImage, TRUE);
                bChanged = TRUE;
            }
        } else if (bVisible) {
            // Compared with the label the tab keeps: setting it sets the
            // child's text, which brings the tabs up to date again.
            CString strOld;
            m_wndTab.GetStoredTabLabel(iTab, strOld);
            if (strOld != strLabel) {
                m_wndTab.SetTabLabelText(iTab, strLabel);
                bChanged = TRUE;
            }
            if (m_wndTab.GetTabImageIndex(iTab) != iImage) {
                m_wndTab.SetTabImageIndex(iTab, iImage);
                bChanged = TRUE;
            }
        } else {
            m_wndTab.RemoveTabAt(iTab);
            bChanged = TRUE;
        }
    }

    m_wndTab.EndTabBatch();

    // The strip's active tab stays the active child's.
    if (IsShownChild(hActive) && (HWND)::SendMessageA(m_hWnd, WM_MDIGETACTIVE, 0, 0) != hActive)
        ::SendMessageA(m_hWnd, WM_MDIACTIVATE, WPARAM(hActive), 0);
    const int iActiveChild = m_wndTab.FindTabByWindow((HWND)::SendMessageA(m_hWnd, WM_MDIGETACTIVE, 0, 0));
    if (iActiveChild >= 0 && iActiveChild != m_wndTab.GetActiveTabIndex())
        m_wndTab.ActivateTab(iActiveChild);
    m_bSyncingTabs = bWasSyncing;
    if (bHoldStrip) {
        ::SendMessageA(m_wndTab.GetSafeHwnd(), WM_SETREDRAW, TRUE, 0);
        ::RedrawWindow(m_wndTab.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    }

    const int nTabsAfter = m_wndTab.GetTabCount();
    const BOOL bStripShownOrHidden = (nTabsBefore == 0 && nTabsAfter > 0) || nTabsAfter == 0;
    if (bChanged || bStripShownOrHidden)
        RecalcFrameLayout();
    if (bEnsureActiveVisible)
        m_wndTab.EnsureTabVisible(m_wndTab.GetActiveTabIndex());
    if (bStripShownOrHidden) {
        ::RedrawWindow(m_hWnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    }
}

void CZUDPMainClientAreaWnd::UpdateTabGroups(BOOL bEnsureActiveVisible)
{
    if (m_bLayoutSuspended || m_hWnd == nullptr)
        return;
    BOOL bChanged = FALSE;
    CZUDPMDIChildWnd* pToActivate = nullptr;

    const HWND hActive = (HWND)::SendMessageA(m_hWnd, WM_MDIGETACTIVE, 0, 0);
    CArray<HWND, HWND> children;
    CollectChildrenInTabOrder(children);
    // Each group is laid out once for all the tabs it takes up here.
    CArray<CZUDPTabWnd*, CZUDPTabWnd*> batched;
    auto batch = [&batched](CZUDPTabWnd* pGroup) {
        for (int j = 0; j < batched.GetSize(); ++j)
            if (batched[j] == pGroup)
                return;
        pGroup->BeginTabBatch();
        batched.Add(pGroup);
    };
    for (int i = 0; i < children.GetSize(); ++i) {
        CZUDPMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, CWnd::FromHandlePermanent(children[i]));
        if (pChild == nullptr)
            continue;
        const DWORD dwFrameStyles = WS_MAXIMIZE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
        if ((pChild->GetStyle() & dwFrameStyles) != 0)
            pChild->ModifyStyle(dwFrameStyles, 0, SWP_NOZORDER | SWP_FRAMECHANGED);
        const BOOL bVisible = IsShownChild(pChild->GetSafeHwnd());
        const BOOL bShowable = pChild->CanShowOnMDITabs() && bVisible;
        const CString strLabel = pChild->GetFrameText();

        CZUDPTabWnd* pGroup = pChild->m_pTabGroup;
        if (pGroup != nullptr) {
            const int iTab = IsTabGroup(pGroup) ? pGroup->FindTabByWindow(pChild->GetSafeHwnd()) : -1;
            if (iTab < 0) {
                pChild->m_pTabGroup = nullptr;   // a group it no longer shows in
            } else if (bVisible) {
                CString strOld;
                pGroup->GetStoredTabLabel(iTab, strOld);
                if (strOld != strLabel) {
                    pGroup->SetTabLabelText(iTab, strLabel);
                    bChanged = TRUE;
                }
            } else {
                pGroup->RemoveTabAt(iTab);
                pChild->m_pTabGroup = nullptr;
                if (pGroup->GetTabCount() == 0)
                    RemoveTabGroup(pGroup);
                bChanged = TRUE;
                continue;
            }
        }
        if (pChild->m_pTabGroup == nullptr && !pChild->m_bBeingDestroyed && bShowable) {
            if (m_lstTabGroups.IsEmpty()) {
                pGroup = CreateTabGroup(nullptr);
                if (pGroup == nullptr)
                    continue;
                m_lstTabGroups.AddTail(pGroup);
            } else {
                pGroup = GetActiveTabGroup();
                if (pGroup == nullptr)
                    pGroup = static_cast<CZUDPTabWnd*>(m_lstTabGroups.GetHead());
            }
            pChild->m_pTabGroup = pGroup;
            batch(pGroup);
            pGroup->AppendTab(pChild, strLabel, -1, TRUE);
            if (!pGroup->IsWindowVisible())
                pGroup->ShowWindow(SW_SHOWNA);
            pToActivate = pChild;
            bChanged = TRUE;
        }

        pGroup = pChild->m_pTabGroup;
        if (pGroup == nullptr)
            continue;
        auto found = m_mapGroupImages.find(pGroup);
        GroupImages* pImages = found != m_mapGroupImages.end() ? found->second.get() : nullptr;
        const int iTab = pGroup->FindTabByWindow(pChild->GetSafeHwnd());
        if (m_options.m_bDocumentIcons && pImages != nullptr) {
            HICON hIcon = pChild->GetTabIcon();
            const int iImage = IconIndex(pImages->images, pImages->indexes, hIcon);
            if (iImage >= 0 && pGroup->GetImageListHandle() != pImages->images.GetSafeHandle())
                pGroup->SetImageListHandle(pImages->images.GetSafeHandle());
            if (iTab >= 0 && pGroup->GetTabImageIndex(iTab) != iImage)
                pGroup->SetTabImageIndex(iTab, iImage);
            if (pChild->HasTaskbarTab())
                pChild->SetTaskbarTabIcon(hIcon);
        } else if (pChild->HasTaskbarTab()) {
            pChild->SetTaskbarTabIcon(TaskbarTabIconOf(pChild));
        }
    }

    // The groups (those still in the layout and any retired meanwhile)
    // are owned by the area: each batched one still exists here.
    for (int j = 0; j < batched.GetSize(); ++j)
        batched[j]->EndTabBatch();
    for (POSITION pos = m_lstTabGroups.GetHeadPosition(); pos != nullptr;)
        LayoutGroupWindows(static_cast<CZUDPTabWnd*>(m_lstTabGroups.GetNext(pos)));
    if (bChanged)
        RecalcFrameLayout();
    // New tabs show the child that was active, when the groups hold it:
    // several children may have taken tabs here, the active one not last.
    if (IsLiveWindow(pToActivate)) {
        auto* pActive = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, CWnd::FromHandlePermanent(hActive));
        if (pActive != nullptr && IsTabGroup(pActive->m_pTabGroup))
            pToActivate = pActive;
        ActivateMDIChild(pToActivate->GetSafeHwnd());
    }
    if (bEnsureActiveVisible) {
        CZUDPTabWnd* pActive = GetActiveTabGroup();
        if (pActive != nullptr)
            pActive->EnsureTabVisible(pActive->GetActiveTabIndex());
    }
}

void CZUDPMainClientAreaWnd::LayoutGroupWindows(CZUDPTabWnd* pGroup)
{
    if (pGroup == nullptr || pGroup->GetSafeHwnd() == nullptr || !pGroup->IsWindowVisible())
        return;
    CRect rect;
    pGroup->GetWndArea(rect);
    pGroup->MapWindowPoints(this, &rect);
    const int iActive = pGroup->GetActiveTabIndex();
    for (int i = 0; i < pGroup->GetTabCount(); ++i) {
        CWnd* pWnd = pGroup->GetTabWindow(i);
        if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
            continue;
        if (pWnd->IsIconic())
            pWnd->ShowWindow(SW_RESTORE);
        UINT uiFlags = SWP_NOACTIVATE;
        if (i != iActive)
            uiFlags |= SWP_NOZORDER | SWP_NOREDRAW;
        ::SetWindowPos(pWnd->GetSafeHwnd(), HWND_TOP, rect.left, rect.top, rect.Width(), rect.Height(), uiFlags);
        CZUDPMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, pWnd);
        if (pChild != nullptr && pChild->HasTaskbarTab()) {
            pChild->UpdateTaskbarThumbnail();
            pChild->SetTaskbarTabOrder(nullptr);
        }
    }
}

// ---------------------------------------------------------------------------
// Layout

void CZUDPMainClientAreaWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType)
{
    (void)nAdjustType;
    if (m_bLayoutSuspended || m_hWnd == nullptr || lpClientRect == nullptr)
        return;
    CRect rect(lpClientRect);
    if (m_bTabGroups) {
        LayoutTabGroups(rect);
        return;
    }
    if (m_wndTab.GetSafeHwnd() != nullptr) {
        if (m_bMDITabs && m_bTabsShown) {
            if (!IsWindowAt(m_wndTab.GetSafeHwnd(), rect))
                m_wndTab.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                      SWP_NOZORDER | SWP_NOACTIVATE);
            CRect rectArea, rectTabClient;
            m_wndTab.GetWndArea(rectArea);
            m_wndTab.GetClientRect(&rectTabClient);
            rect.left += rectArea.left - rectTabClient.left;
            rect.top += rectArea.top - rectTabClient.top;
            rect.right -= rectTabClient.right - rectArea.right;
            rect.bottom -= rectTabClient.bottom - rectArea.bottom;
            if (rect.bottom < rect.top)
                rect.bottom = rect.top;
            m_wndTab.ShowWindow(SW_SHOWNA);
        } else {
            m_wndTab.ShowWindow(SW_HIDE);
        }
    }
    CRect rectOldClient;
    GetClientRect(&rectOldClient);
    if (!IsWindowAt(m_hWnd, rect))
        SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    CRect rectClient;
    GetClientRect(&rectClient);

    if (!m_bMDITabs) {
        // Minimized children keep their place above the client's bottom.
        const int nDelta = rectClient.Height() - rectOldClient.Height();
        if (nDelta != 0) {
            CArray<HWND, HWND> children;
            CollectChildren(children);
            for (int i = 0; i < children.GetSize(); ++i) {
                const DWORD dwStyle = ::GetWindowLongA(children[i], GWL_STYLE);
                if (dwStyle & WS_MAXIMIZE)
                    break;
                if (!(dwStyle & WS_MINIMIZE))
                    continue;
                CRect rectIcon;
                ::GetWindowRect(children[i], &rectIcon);
                ScreenToClient(&rectIcon);
                const int y = std::max<int>(0, rectIcon.top + nDelta);
                ::SetWindowPos(children[i], nullptr, rectIcon.left, y, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
        return;
    }
    // Tabbed children cover the client area with their borders outside.
    const int iActive = m_wndTab.GetActiveTabIndex();
    for (int i = 0; i < m_wndTab.GetTabCount(); ++i) {
        CWnd* pWnd = m_wndTab.GetTabWindow(i);
        if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
            continue;
        const DWORD dwStyle = pWnd->GetStyle();
        if (dwStyle & WS_SYSMENU)
            continue;
        if (dwStyle & WS_MINIMIZE)
            pWnd->ShowWindow(SW_RESTORE);
        CRect rectChild = rectClient;
        ::AdjustWindowRectEx(&rectChild, pWnd->GetStyle(), FALSE, pWnd->GetExStyle());
        UINT uiFlags = SWP_NOACTIVATE;
        if (i != iActive) {
            // A child already in place is left alone.
            CRect rectNow;
            pWnd->GetWindowRect(&rectNow);
            ScreenToClient(&rectNow);
            if (rectNow == rectChild)
                continue;
            uiFlags |= SWP_NOZORDER | SWP_NOREDRAW;
        }
        ::SetWindowPos(pWnd->GetSafeHwnd(), HWND_TOP, rectChild.left, rectChild.top, rectChild.Width(),
                       rectChild.Height(), uiFlags);
    }
}

void CZUDPMainClientAreaWnd::LayoutTabGroups(const CRect& rect)
{
    ::SetWindowPos(m_hWnd, HWND_BOTTOM, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
    const int n = int(m_lstTabGroups.GetCount());
    if (n == 0)
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    if (n == 1) {
        CZUDPTabWnd* pGroup = static_cast<CZUDPTabWnd*>(m_lstTabGroups.GetHead());
        pGroup->ShowWindow(SW_SHOWNA);
        pGroup->SetWindowPos(nullptr, rectClient.left, rectClient.top, rectClient.Width(), rectClient.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
        LayoutGroupWindows(pGroup);
        return;
    }
    const BOOL bVertical = m_nOrientation != GroupsHorizontal;
    const int nTotal = bVertical ? rectClient.Width() : rectClient.Height();
    int nUsed = 0;
    for (POSITION pos = m_lstTabGroups.GetHeadPosition(); pos != nullptr;) {
        CRect rectGroup;
        static_cast<CZUDPTabWnd*>(m_lstTabGroups.GetNext(pos))->GetWindowRect(&rectGroup);
        nUsed += bVertical ? rectGroup.Width() : rectGroup.Height();
    }
    m_nRoundingCarry += (nTotal - nUsed) % n;
    int nDelta = (nTotal - nUsed) / n;
    if (std::abs(m_nRoundingCarry) >= n) {
        nDelta += m_nRoundingCarry > 0 ? 1 : -1;
        m_nRoundingCarry = 0;
    }
    int nPos = bVertical ? rectClient.left : rectClient.top;
    const int nEnd = nPos + nTotal;
    for (POSITION pos = m_lstTabGroups.GetHeadPosition(); pos != nullptr;) {
        CZUDPTabWnd* pGroup = static_cast<CZUDPTabWnd*>(m_lstTabGroups.GetNext(pos));
        CRect rectGroup;
        pGroup->GetWindowRect(&rectGroup);
        // A shrinking area never gives a group a negative size; the last
        // group takes what remains.
        int nSize = std::max<int>(0, (bVertical ? rectGroup.Width() : rectGroup.Height()) + nDelta);
        if (pos == nullptr || nPos + nSize > nEnd)
            nSize = std::max<int>(0, nEnd - nPos);
        if (bVertical)
            pGroup->SetWindowPos(nullptr, nPos, rectClient.top, nSize, rectClient.Height(),
                                 SWP_NOZORDER | SWP_NOACTIVATE);
        else
            pGroup->SetWindowPos(nullptr, rectClient.left, nPos, rectClient.Width(), nSize,
                                 SWP_NOZORDER | SWP_NOACTIVATE);
        LayoutGroupWindows(pGroup);
        nPos += nSize;
    }
}

// ---------------------------------------------------------------------------
// Groups

BOOL CZUDPMainClientAreaWnd::IsTabGroup(CWnd* pWnd) const
{
    return m_bTabGroups && pWnd != nullptr && m_lstTabGroups.Find(pWnd) != nullptr;
}

CZUDPTabWnd* CZUDPMainClientAreaWnd::GetActiveTabGroup() const
{
    for (POSITION pos = m_lstTabGroups.GetHeadPosition(); pos != nullptr;) {
        CZUDPTabWnd* pGroup = static_cast<CZUDPTabWnd*>(m_lstTabGroups.GetNext(pos));
        if (pGroup->IsActiveInGroup())
            return pGroup;
    }
    return nullptr;
}

CZUDPTabWnd* CZUDPMainClientAreaWnd::GetTabGroupOfActiveChild() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    const HWND hActive = (HWND)::SendMessageA(m_hWnd, WM_MDIGETACTIVE, 0, 0);
    CZUDPMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, CWnd::FromHandlePermanent(hActive));
    if (pChild == nullptr || !IsTabGroup(pChild->m_pTabGroup))
        return nullptr;
    return pChild->m_pTabGroup;
}

CZUDPTabWnd* CZUDPMainClientAreaWnd::GetNextTabGroup(CZUDPTabWnd* pGroup) const
{
    POSITION pos = pGroup != nullptr ? m_lstTabGroups.Find(pGroup) : nullptr;
    if (pos == nullptr)
        return nullptr;
    m_lstTabGroups.GetNext(pos);
    return pos != nullptr ? static_cast<CZUDPTabWnd*>(m_lstTabGroups.GetAt(pos)) : nullptr;
}

CZUDPTabWnd* CZUDPMainClientAreaWnd::TabGroupFromPoint(CPoint ptScreen) const
{
    for (POSITION pos = m_lstTabGroups.GetHeadPosition(); pos != nullptr;) {
        CZUDPTabWnd* pGroup = static_cast<CZUDPTabWnd*>(m_lstTabGroups.GetNext(pos));
        CRect rect;
        pGroup->GetWindowRect(&rect);
        if (rect.PtInRect(ptScreen))
            return pGroup;
    }
    return nullptr;
}

int CZUDPMainClientAreaWnd::GetTabGroupMenuFlags() const
{
    CZUDPMDIFrameWnd* pFrame = GetMDIFrame();
    if (m_bMDITabs && !m_bTabGroups) {
        // One strip has no group commands, but a pane shown as the active
        // document can still go back to docking.
        const HWND hActive = m_hWnd != nullptr ? (HWND)::SendMessageA(m_hWnd, WM_MDIGETACTIVE, 0, 0) : nullptr;
        CZUDPMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, CWnd::FromHandlePermanent(hActive));
        if (pChild != nullptr && pChild->GetTabbedPane() != nullptr && pFrame != nullptr && !pFrame->IsFullScreen())
            return GroupMenuTabbedDocument;
        return 0;
    }
    CZUDPTabWnd* pGroup = GetTabGroupOfActiveChild();
    if (pGroup == nullptr)
        return 0;
    const int nGroups = int(m_lstTabGroups.GetCount());
    int nFlags = 0;
    if (pGroup->GetTabCount() >= 2) {
        if (nGroups == 1 || m_nOrientation == GroupsVertical)
            nFlags |= GroupMenuNewVertical;
        if (nGroups == 1 || m_nOrientation == GroupsHorizontal)
            nFlags |= GroupMenuNewHorizontal;
    }
    if (pGroup != m_lstTabGroups.GetHead())
        nFlags |= GroupMenuPrevious;
    if (pGroup != m_lstTabGroups.GetTail())
        nFlags |= GroupMenuNext;
    CZUDPMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, pGroup->GetActiveTabWindow());
    if (pChild != nullptr && pChild->GetTabbedPane() != nullptr && pFrame != nullptr && !pFrame->IsFullScreen())
        nFlags |= GroupMenuTabbedDocument;
    return nFlags;
}

BOOL CZUDPMainClientAreaWnd::MoveTabToGroup(CZUDPTabWnd* pSource, CZUDPTabWnd* pTarget, int iTab)
{
    if (!IsTabGroup(pSource) || !IsTabGroup(pTarget))
        return FALSE;
    if (iTab == -1)
        iTab = pSource->GetActiveTabIndex();
    if (iTab < 0 || iTab >= pSource->GetTabCount())
        return FALSE;
    CZUDPMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, pSource->GetTabWindow(iTab));
    if (pChild == nullptr)
        return FALSE;
    const CString strLabel = pChild->GetFrameText();
    const HWND hSource = pSource->GetSafeHwnd();
    pSource->RemoveTabAt(iTab, TRUE);
    pChild->m_pTabGroup = pTarget;
    pTarget->AppendTab(pChild, strLabel, -1, TRUE);
    if (pSource->GetTabCount() > 0) {
        LayoutGroupWindows(pSource);
    } else {
        RemoveTabGroup(pSource);
        UpdateTabGroups(TRUE);
        pTarget->RecalcLayout();
    }
    LayoutGroupWindows(pTarget);
    ActivateMDIChild(pChild->GetSafeHwnd());
    if (CZUDPMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->SendMessage(ZUDM_ON_MOVETOTABGROUP, WPARAM(hSource), LPARAM(pTarget->GetSafeHwnd()));
    return TRUE;
}

CZUDPTabWnd* CZUDPMainClientAreaWnd::CreateNewTabGroup(CZUDPTabWnd* pSource, const CRect& rectScreen, BOOL bVertical)
{
    POSITION posSource = IsTabGroup(pSource) ? m_lstTabGroups.Find(pSource) : nullptr;
    if (posSource == nullptr)
        return nullptr;
    CZUDPTabWnd* pNew = CreateTabGroup(nullptr);
    if (pNew == nullptr)
        return nullptr;
    POSITION posNew = m_lstTabGroups.InsertAfter(posSource, pNew);
    const int nMode = bVertical ? CZUDPTabWnd::ResizeBarRight : CZUDPTabWnd::ResizeBarBottom;
    pSource->SetResizeBarMode(nMode);
    if (posNew != m_lstTabGroups.GetTailPosition())
        pNew->SetResizeBarMode(nMode);
    m_nOrientation = bVertical ? GroupsVertical : GroupsHorizontal;

    CRect rectNew = rectScreen;
    ScreenToClient(&rectNew);
    CRect rectSource = WindowRectIn(pSource, this);
    if (bVertical) {
        rectNew.top = rectSource.top;
        rectNew.bottom = rectSource.bottom;
        rectNew.right = rectSource.right;
        rectSource.right = std::max<int>(rectSource.left, rectSource.right - rectNew.Width());
    } else {
        rectNew.left = rectSource.left;
        rectNew.right = rectSource.right;
        rectNew.bottom = rectSource.bottom;
        rectSource.bottom = std::max<int>(rectSource.top, rectSource.bottom - rectNew.Height());
    }
    pSource->SetWindowPos(nullptr, 0, 0, rectSource.Width(), rectSource.Height(),
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pNew->SetWindowPos(nullptr, rectNew.left, rectNew.top, rectNew.Width(), rectNew.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    LayoutGroupWindows(pSource);
    return pNew;
}

void CZUDPMainClientAreaWnd::RemoveTabGroup(CZUDPTabWnd* pGroup)
{
    POSITION pos = IsTabGroup(pGroup) ? m_lstTabGroups.Find(pGroup) : nullptr;
    if (pos == nullptr)
        return;
    // The space goes to the next group when the first one goes, else to
    // the one before.
    POSITION posNeighbour = pos;
    if (pos == m_lstTabGroups.GetHeadPosition())
        m_lstTabGroups.GetNext(posNeighbour);
    else
        m_lstTabGroups.GetPrev(posNeighbour);
    CZUDPTabWnd* pNeighbour =
        posNeighbour != nullptr ? static_cast<CZUDPTabWnd*>(m_lstTabGroups.GetAt(posNeighbour)) : nullptr;

    const CRect rectGone = WindowRectIn(pGroup, this);
    const BOOL bWasActive = pGroup->IsActiveInGroup();
    m_lstTabGroups.RemoveAt(pos);
    pGroup->ShowWindow(SW_HIDE);
    pGroup->SetActiveInGroup(FALSE);
    if (!m_lstTabGroups.IsEmpty())
        static_cast<CZUDPTabWnd*>(m_lstTabGroups.GetTail())->SetResizeBarMode(CZUDPTabWnd::ResizeBarNone);
    if (m_lstTabGroups.GetCount() <= 1)
        m_nOrientation = GroupsSingle;
    if (pNeighbour != nullptr) {
        CRect rectUnion;
        rectUnion.UnionRect(rectGone, WindowRectIn(pNeighbour, this));
        pNeighbour->SetWindowPos(nullptr, rectUnion.left, rectUnion.top, rectUnion.Width(), rectUnion.Height(),
                                 SWP_NOZORDER | SWP_NOACTIVATE);
        if (bWasActive)
            pNeighbour->SetActiveInGroup(TRUE);
        LayoutGroupWindows(pNeighbour);
    }
    pGroup->ResetImageList();
    m_mapGroupImages.erase(pGroup);
    m_lstRetiredGroups.AddTail(pGroup);
    // A group that goes may be the one handling the current message (a tab
    // dragged out of it): it is destroyed when that is over, not kept
    // until the frame goes.
    if (m_hWnd != nullptr)
        PostMessage(kReleaseRetiredGroupsMessage);
}

void CZUDPMainClientAreaWnd::CloseAllDocuments(CZUDPTabWnd* pGroup)
{
    CArray<HWND, HWND> windows;
    if (pGroup != nullptr) {
        for (int i = pGroup->GetTabCount() - 1; i >= 0; --i) {
            CZUDPMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, pGroup->GetTabWindow(i));
            if (pChild != nullptr)
                windows.Add(pChild->GetSafeHwnd());
        }
    } else {
        CArray<HWND, HWND> children;
        CollectChildren(children);
        for (int i = 0; i < children.GetSize(); ++i)
            if (DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, CWnd::FromHandlePermanent(children[i])) != nullptr)
                windows.Add(children[i]);
    }
    // Closing one document may close others: each is asked only while it
    // still exists.
    for (int i = 0; i < windows.GetSize(); ++i)
        if (::IsWindow(windows[i]))
            ::SendMessageA(windows[i], WM_CLOSE, 0, 0);
}

// ---------------------------------------------------------------------------
// Activation

void CZUDPMainClientAreaWnd::ActivateMDIChild(HWND hWndChild)
{
    if (m_bLayoutSuspended || hWndChild == nullptr)
        return;
    if (m_bTabGroups) {
        CZUDPMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, CWnd::FromHandlePermanent(hWndChild));
        if (pChild == nullptr)
            return;
        // A child activated before the groups took it up (the program opened
        // it, and maybe others, since the loop last ran) takes its tab now,
        // as in the strip of MDI tabs: left to the update the child's
        // showing posted, the children opened together took their tabs in
        // the windows' order (the newest first) and the last of them was
        // made active, whichever the program had activated.
        if (!IsTabGroup(pChild->m_pTabGroup) && !pChild->m_bBeingDestroyed)
            UpdateTabGroups(FALSE);
        if (!IsLiveWindowOf(hWndChild, pChild) || !IsTabGroup(pChild->m_pTabGroup))
            return;
        CZUDPTabWnd* pGroup = pChild->m_pTabGroup;
        const int iTab = pGroup->FindTabByWindow(hWndChild);
        if (iTab < 0)
            return;
        CRect rectGroup;
        pGroup->GetClientRect(&rectGroup);
        if (rectGroup.IsRectEmpty()) {
            CFrameWnd* pTop = DYNAMIC_DOWNCAST(CFrameWnd, GetTopLevelParent());
            if (pTop != nullptr)
                pTop->RecalcLayout(TRUE);
        }
        for (POSITION pos = m_lstTabGroups.GetHeadPosition(); pos != nullptr;) {
            CZUDPTabWnd* pOther = static_cast<CZUDPTabWnd*>(m_lstTabGroups.GetNext(pos));
            if (pOther != pGroup && pOther->IsActiveInGroup()) {
                pOther->SetActiveInGroup(FALSE);
                pOther->InvalidateTab(pOther->GetActiveTabIndex());
            }
        }
        pGroup->SetActiveInGroup(TRUE);
        // The program hears of the tab; closing its document may end the
        // group (its last tab gone), whose tab is then drawn no more.
        const HWND hGroup = pGroup->GetSafeHwnd();
        pGroup->ActivateTab(iTab);
        if (IsLiveWindowOf(hGroup, pGroup))
            pGroup->InvalidateTab(iTab);
        return;
    }
    if (m_bMDITabs && m_wndTab.GetSafeHwnd() != nullptr) {
        int iTab = m_wndTab.FindTabByWindow(hWndChild);
        if (iTab < 0) {
            UpdateMDITabs(FALSE);
            iTab = m_wndTab.FindTabByWindow(hWndChild);
        }
        if (iTab >= 0)
            m_wndTab.ActivateTab(iTab);
    }
}

CZUDPMDIChildWnd* CZUDPMainClientAreaWnd::GetNextTaskbarChild(CZUDPMDIChildWnd* pChild) const
{
    if (pChild == nullptr)
        return nullptr;
    // The tab windows in tab order: the embedded strip, or the groups.
    CArray<CZUDPTabWnd*, CZUDPTabWnd*> strips;
    if (m_bTabGroups) {
        for (POSITION pos = m_lstTabGroups.GetHeadPosition(); pos != nullptr;)
            strips.Add(static_cast<CZUDPTabWnd*>(m_lstTabGroups.GetNext(pos)));
    } else if (m_wndTab.GetSafeHwnd() != nullptr) {
        strips.Add(const_cast<CZUDPTabWnd*>(&m_wndTab));
    }
    BOOL bFound = FALSE;
    for (int s = 0; s < strips.GetSize(); ++s) {
        CZUDPTabWnd* pStrip = strips[s];
        for (int i = 0; i < pStrip->GetTabCount(); ++i) {
            CWnd* pWnd = pStrip->GetTabWindow(i);
            if (pWnd == pChild) {
                bFound = TRUE;
                continue;
            }
            CZUDPMDIChildWnd* pNext = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, pWnd);
            if (bFound && pNext != nullptr && pNext->HasTaskbarTab())
                return pNext;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Moving tabs between groups

void CZUDPMainClientAreaWnd::DrawDragOutline(const CRect& rectNew)
{
    if (rectNew.IsRectEmpty() && m_rectDragOutline.IsRectEmpty())
        return;
    const SIZE size = {kDragOutlineEdge, kDragOutlineEdge};
    g_dockingSeams.drawDragRect(rectNew.IsRectEmpty() ? nullptr : static_cast<const RECT*>(&rectNew), size,
                                m_rectDragOutline.IsRectEmpty() ? nullptr : static_cast<const RECT*>(&m_rectDragOutline),
                                size);
    m_rectDragOutline = rectNew;
}

LRESULT CZUDPMainClientAreaWnd::OnTabGroupMouseMove(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    CZUDPTabWnd* pSource = DYNAMIC_DOWNCAST(CZUDPTabWnd, CWnd::FromHandlePermanent(::GetCapture()));
    if (!IsTabGroup(pSource) || (m_lstTabGroups.GetCount() == 1 && pSource->GetTabCount() == 1))
        return 0;
    const CPoint point(short(LOWORD(lParam)), short(HIWORD(lParam)));
    CRect rectStrip;
    pSource->GetTabStripRect(rectStrip);
    if (rectStrip.PtInRect(point)) {
        ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
        DrawDragOutline(CRect());
        return 0;
    }
    LoadTabGroupCursors();
    CPoint ptScreen = point;
    pSource->ClientToScreen(&ptScreen);
    CRect rectArea;
    GetWindowRect(&rectArea);
    if (!rectArea.PtInRect(ptScreen)) {
        ::SetCursor(g_hTabGroupNoDropCursor);
        DrawDragOutline(CRect());
        return 1;
    }
    ::SetCursor(g_hTabGroupMoveCursor);
    CZUDPTabWnd* pTarget = TabGroupFromPoint(ptScreen);
    if (pTarget == nullptr) {
        DrawDragOutline(CRect());
        return 0;
    }
    CRect rectTarget;
    pTarget->GetWindowRect(&rectTarget);
    const BOOL bVertical =
        m_nOrientation == GroupsVertical ||
        (m_nOrientation == GroupsSingle && rectTarget.right - ptScreen.x < rectTarget.bottom - ptScreen.y);
    CRect rectZone = rectTarget, rectHalf = rectTarget;
    if (bVertical) {
        rectZone.left = rectZone.right - m_nNewGroupZone;
        rectHalf.left = rectTarget.left + rectTarget.Width() / 2;
    } else {
        rectZone.top = rectZone.bottom - m_nNewGroupZone;
        rectHalf.top = rectTarget.top + rectTarget.Height() / 2;
    }
    CRect rectOutline;
    if (!rectZone.PtInRect(ptScreen)) {
        CRect rectTargetStrip;
        pTarget->GetTabStripRect(rectTargetStrip);
        pTarget->ClientToScreen(&rectTargetStrip);
        if (pTarget != pSource && rectTargetStrip.PtInRect(ptScreen))
            rectOutline = rectTarget;
    } else if (!(pTarget == pSource && pSource->GetTabCount() == 1)) {
        rectOutline = rectHalf;
    }
    DrawDragOutline(rectOutline);
    m_bNewGroupVertical = bVertical;
    return 1;
}

LRESULT CZUDPMainClientAreaWnd::OnCancelTabMove(WPARAM, LPARAM)
{
    DrawDragOutline(CRect());
    return 0;
}

LRESULT CZUDPMainClientAreaWnd::OnMoveTabComplete(WPARAM wParam, LPARAM lParam)
{
    const CRect rectOutline = m_rectDragOutline;
    DrawDragOutline(CRect());
    CZUDPTabWnd* pSource = reinterpret_cast<CZUDPTabWnd*>(wParam);
    if (!IsTabGroup(pSource))
        return 0;
    CPoint ptScreen(short(LOWORD(lParam)), short(HIWORD(lParam)));
    pSource->ClientToScreen(&ptScreen);
    CZUDPTabWnd* pTarget = TabGroupFromPoint(ptScreen);
    if (pTarget == nullptr)
        return 0;

    BOOL bMenuShown = FALSE;
    int nFlags = 0;
    if (rectOutline.IsRectEmpty()) {
        nFlags = GetTabGroupMenuFlags();
        CZUDPMDIFrameWnd* pFrame = GetMDIFrame();
        if (nFlags != 0 && pFrame != nullptr)
            bMenuShown = pFrame->ShowMDITabContextMenu(CZUDPBaseTabWnd::GetCursorScreenPos(), DWORD(nFlags), TRUE);
    }
    if (!rectOutline.IsRectEmpty() || bMenuShown || nFlags == 0) {
        if (rectOutline.IsRectEmpty())
            return 0;
        CRect rectTarget;
        pTarget->GetWindowRect(&rectTarget);
        if (rectOutline != rectTarget) {
            pTarget = CreateNewTabGroup(pTarget, rectOutline, m_bNewGroupVertical);
            if (pTarget == nullptr)
                return 0;
        }
    } else if (pTarget == pSource) {
        if (pSource->GetTabCount() < 2)
            return 0;
        CRect rectHalf;
        pTarget->GetWindowRect(&rectHalf);
        if (m_nOrientation == GroupsHorizontal)
            rectHalf.top += rectHalf.Height() / 2;
        else
            rectHalf.left += rectHalf.Width() / 2;
        pTarget = CreateNewTabGroup(pTarget, rectHalf, m_nOrientation != GroupsHorizontal);
        if (pTarget == nullptr)
            return 0;
    }
    MoveTabToGroup(pSource, pTarget, -1);
    return 0;
}

LRESULT CZUDPMainClientAreaWnd::OnGetDragBounds(WPARAM wParam, LPARAM lParam)
{
    CZUDPTabWnd* pGroup = reinterpret_cast<CZUDPTabWnd*>(wParam);
    RECT* pBounds = reinterpret_cast<RECT*>(lParam);
    if (!m_bTabGroups || m_lstTabGroups.IsEmpty() || pBounds == nullptr || !IsTabGroup(pGroup))
        return 0;
    CZUDPTabWnd* pNext = GetNextTabGroup(pGroup);
    if (pNext == nullptr)
        return 0;
    CRect rectGroup, rectNext, rectBounds;
    pGroup->GetWindowRect(&rectGroup);
    pNext->GetWindowRect(&rectNext);
    rectBounds.UnionRect(rectGroup, rectNext);
    if (m_nOrientation == GroupsHorizontal)
        rectBounds.DeflateRect(0, m_nResizeMargin);
    else
        rectBounds.DeflateRect(m_nResizeMargin, 0);
    *pBounds = rectBounds;
    return 1;
}

LRESULT CZUDPMainClientAreaWnd::OnDragComplete(WPARAM wParam, LPARAM lParam)
{
    CZUDPTabWnd* pGroup = reinterpret_cast<CZUDPTabWnd*>(wParam);
    const RECT* pRect = reinterpret_cast<const RECT*>(lParam);
    if (!IsTabGroup(pGroup) || pRect == nullptr)
        return 0;
    CZUDPTabWnd* pNext = GetNextTabGroup(pGroup);
    CRect rectNew(pRect);
    ScreenToClient(&rectNew);
    pGroup->SetWindowPos(nullptr, 0, 0, rectNew.Width(), rectNew.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (pNext != nullptr) {
        CRect rectNext = WindowRectIn(pNext, this);
        if (m_nOrientation == GroupsHorizontal)
            rectNext.top = rectNew.bottom;
        else
            rectNext.left = rectNew.right;
        pNext->SetWindowPos(nullptr, rectNext.left, rectNext.top, std::max<int>(0, rectNext.Width()),
                            std::max<int>(0, rectNext.Height()), SWP_NOZORDER | SWP_NOACTIVATE);
        LayoutGroupWindows(pNext);
    }
    LayoutGroupWindows(pGroup);
    return 1;
}

LRESULT CZUDPMainClientAreaWnd::OnActiveTabChanging(WPARAM wParam, LPARAM lParam)
{
    if (m_bClosing)
        return 1;   // refused: the children are going with the area
    return Default();
}

LRESULT CZUDPMainClientAreaWnd::OnMDIActivateChild(WPARAM wParam, LPARAM lParam)
{
    if (m_bClosing)
        return 0;   // the system's MDI data of the window is gone (see OnDestroy)
    return Default();
}

LRESULT CZUDPMainClientAreaWnd::OnActiveTabChanged(WPARAM wParam, LPARAM lParam)
{
    CZUDPTabWnd* pStrip = reinterpret_cast<CZUDPTabWnd*>(lParam);
    if (pStrip == &m_wndTab && m_bMDITabs) {
        if (m_bSyncingTabs)
            return 0;
        // A tab of the strip chosen by the user: its child becomes active.
        CWnd* pWnd = m_wndTab.GetTabWindow(int(wParam));
        if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr &&
            (HWND)::SendMessageA(m_hWnd, WM_MDIGETACTIVE, 0, 0) != pWnd->GetSafeHwnd())
            ::SendMessageA(m_hWnd, WM_MDIACTIVATE, WPARAM(pWnd->GetSafeHwnd()), 0);
        return 0;
    }
    if (!g_uiEnvironment.m_isWindows7OrLater || !IsTabGroup(pStrip))
        return 0;
    CZUDPMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, pStrip->GetTabWindow(int(wParam)));
    if (pChild == nullptr || !pChild->HasTaskbarTab())
        return 0;
    pChild->SetTaskbarTabOrder(GetNextTaskbarChild(pChild));
    return 1;
}

// ---------------------------------------------------------------------------
// MDI messages

LRESULT CZUDPMainClientAreaWnd::OnMDINext(WPARAM wParam, LPARAM lParam)
{
    if (!m_bTabsShown)
        return Default();
    CZUDPTabWnd* pStrip = nullptr;
    if (m_bTabGroups) {
        pStrip = GetActiveTabGroup();
        if (pStrip == nullptr && !m_lstTabGroups.IsEmpty())
            pStrip = static_cast<CZUDPTabWnd*>(m_lstTabGroups.GetHead());
    } else {
        pStrip = &m_wndTab;
    }
    if (pStrip == nullptr || pStrip->GetSafeHwnd() == nullptr || pStrip->GetTabCount() == 0)
        return Default();
    const BOOL bPrevious = lParam != 0;
    int iTab = pStrip->GetActiveTabIndex() + (bPrevious ? -1 : 1);
    if (iTab < 0 || iTab >= pStrip->GetTabCount()) {
        // Past either end of a group: the neighbouring group, round the
        // ends of the list.
        CZUDPTabWnd* pOther = pStrip;
        if (m_bTabGroups) {
            POSITION pos = m_lstTabGroups.Find(pStrip);
            if (bPrevious)
                m_lstTabGroups.GetPrev(pos);
            else
                m_lstTabGroups.GetNext(pos);
            if (pos == nullptr)
                pos = bPrevious ? m_lstTabGroups.GetTailPosition() : m_lstTabGroups.GetHeadPosition();
            pOther = static_cast<CZUDPTabWnd*>(m_lstTabGroups.GetAt(pos));
        }
        pStrip = pOther;
        iTab = bPrevious ? pStrip->GetTabCount() - 1 : 0;
    }
    CWnd* pWnd = pStrip->GetTabWindow(iTab);
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && pWnd->GetSafeHwnd() != (HWND)wParam) {
        ::SendMessageA(m_hWnd, WM_MDIACTIVATE, WPARAM(pWnd->GetSafeHwnd()), 0);
        ActivateMDIChild(pWnd->GetSafeHwnd());
    }
    return 0;
}

LRESULT CZUDPMainClientAreaWnd::OnMDIDestroy(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    const HWND hChild = (HWND)wParam;
    const int nStripHeight = m_wndTab.GetSafeHwnd() != nullptr ? m_wndTab.GetTabHeight() : 0;
    const BOOL bHadTabs = m_wndTab.GetSafeHwnd() != nullptr && m_wndTab.GetTabCount() > 0;
    const HWND hActivate = ForgetChild(hChild);
    const LRESULT result = Default();
    const BOOL bHasTabs = m_wndTab.GetSafeHwnd() != nullptr && m_wndTab.GetTabCount() > 0;
    if ((m_wndTab.GetSafeHwnd() != nullptr && m_wndTab.GetTabHeight() != nStripHeight) || bHadTabs != bHasTabs)
        RecalcFrameLayout();
    CZUDPMDIFrameWnd* pFrame = GetMDIFrame();
    if (IsLiveWindow(hActivate) && (pFrame == nullptr || !pFrame->m_bClosing))
        ::SendMessageA(m_hWnd, WM_MDIACTIVATE, WPARAM(hActivate), 0);
    return result;
}

HICON CZUDPMainClientAreaWnd::TaskbarTabIconOf(CZUDPMDIChildWnd* pChild)
{
    if (HICON hIcon = pChild->GetTabIcon())
        return hIcon;
    const HWND hChild = pChild->GetSafeHwnd();
    if (auto found = m_mapMadeTaskbarIcons.find(hChild); found != m_mapMadeTaskbarIcons.end())
        return found->second;
    BOOL bNewIcon = FALSE;
    HICON hIcon = g_globalUtils.GetSmallWindowIcon(pChild->GetTopLevelParent(), bNewIcon);
    if (bNewIcon && hIcon != nullptr)
        m_mapMadeTaskbarIcons[hChild] = hIcon;
    return hIcon;
}

void CZUDPMainClientAreaWnd::DestroyMadeTaskbarIcon(HWND hChild)
{
    auto found = m_mapMadeTaskbarIcons.find(hChild);
    if (found == m_mapMadeTaskbarIcons.end())
        return;
    ::DestroyIcon(found->second);
    m_mapMadeTaskbarIcons.erase(found);
}

HWND CZUDPMainClientAreaWnd::ForgetChild(HWND hChild)
{
    HWND hActivate = nullptr;
    if (CZUDPMDIChildWnd* pGoing = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, CWnd::FromHandlePermanent(hChild));
        pGoing != nullptr && pGoing->HasTaskbarTab())
        pGoing->SetTaskbarTabIcon(nullptr);
    DestroyMadeTaskbarIcon(hChild);
    CZUDPMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, CWnd::FromHandlePermanent(hChild));
    if (pChild != nullptr) {
        pChild->m_bBeingDestroyed = TRUE;
        CZUDPTabWnd* pGroup = pChild->m_pTabGroup;
        if (IsTabGroup(pGroup)) {
            const int iTab = pGroup->FindTabByWindow(hChild);
            if (iTab >= 0)
                pGroup->RemoveTabAt(iTab);
            if (pGroup->GetTabCount() == 0) {
                if (pGroup->IsActiveInGroup() && m_lstTabGroups.GetCount() > 1) {
                    CZUDPTabWnd* pNext = GetNextTabGroup(pGroup);
                    if (pNext == nullptr)
                        pNext = static_cast<CZUDPTabWnd*>(m_lstTabGroups.GetHead());
                    CWnd* pWnd = pNext->GetActiveTabWindow();
                    if (pWnd == nullptr)
                        pWnd = pNext->GetTabWindow(0);
                    hActivate = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
                }
                RemoveTabGroup(pGroup);
            }
        }
        pChild->m_pTabGroup = nullptr;
    }
    if (m_wndTab.GetSafeHwnd() != nullptr) {
        const int iTab = m_wndTab.FindTabByWindow(hChild);
        if (iTab >= 0)
            m_wndTab.RemoveTabAt(iTab);
    }
    return hActivate;
}

LRESULT CZUDPMainClientAreaWnd::OnMDISetMenu(WPARAM wParam, LPARAM lParam)
{
    CZUDPMDIFrameWnd* pFrame = GetMDIFrame();
    if (wParam != 0 && (!IsLiveWindow(pFrame) ||
                        pFrame->ApplyMenuToMenuBar(HMENU(wParam))))
        wParam = 0;
    return DefWindowProc(WM_MDISETMENU, wParam, lParam);
}

LRESULT CZUDPMainClientAreaWnd::OnMDIRefreshMenu(WPARAM, LPARAM)
{
    const LRESULT lResult = Default();
    // With a menu bar the frame's own menu is gone: the Window popup it
    // lists the windows from is found again in the menu the bar shows,
    // which may have been replaced since it was last looked for.
    CZUDPMDIFrameWnd* pFrame = GetMDIFrame();
    if (IsLiveWindow(pFrame)) {
        CZUDPMenuBar* pMenuBar = pFrame->GetMenuBar();
        if (IsLiveWindow(pMenuBar))
            pFrame->GetWindowMenuPopup(pMenuBar->GetMenu());
    }
    return lResult;
}

LRESULT CZUDPMainClientAreaWnd::OnUpdateTabs(WPARAM, LPARAM)
{
    UpdateMDITabs(FALSE);
    return 0;
}

LRESULT CZUDPMainClientAreaWnd::OnReleaseRetiredGroups(WPARAM, LPARAM)
{
    while (!m_lstRetiredGroups.IsEmpty()) {
        CZUDPTabWnd* pGroup = static_cast<CZUDPTabWnd*>(m_lstRetiredGroups.RemoveHead());
        if (pGroup->GetSafeHwnd() != nullptr)
            pGroup->DestroyWindow();
        delete pGroup;
    }
    return 0;
}

BOOL CZUDPMainClientAreaWnd::OnEraseBkgnd(CDC* pDC)
{
    CZUDPMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame != nullptr && pFrame->OnEraseMDIClientBackground(pDC))
        return TRUE;
    CRect rect;
    GetClientRect(&rect);
    if (CZUDPVisualManager::GetActiveManager()->FillMDIClientBackground(pDC, this, rect))
        return TRUE;
    return BOOL(Default());
}
