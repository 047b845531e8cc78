#include "ui/ribbon/ZUDPOutlookBar.h"

#include "framework/Archive.h"
#include "framework/File.h"
#include "framework/win/WindowHelpers.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingCBWrapper.h"
#include "ui/docking/ZUDPGlobalUtils.h"
#include "ui/foundation/ZUDPRegistry.h"
#include "ui/foundation/ZUDPTextConstants.h"
#include "ui/foundation/ZUDPWorkspace.h"
#include "ui/ribbon/ZUDPOutlookBarPane.h"
#include "ui/ribbon/ZUDPOutlookWnd.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

IMPLEMENT_SERIAL(CZUDPOutlookBar, CZUDPBaseTabbedBar, 1)
IMPLEMENT_SERIAL(CZUDPOutlookBarDockingPane, CZUDPDockingCBWrapper, VERSIONABLE_SCHEMA | 2)

namespace {

const char kOutlookBarKey[] = "ZUDPOutlookBar";
// The indexed key keeps the 's' after the section path that stored keys
// carry.
const char kOutlookBarIndexedKey[] = "sZUDPOutlookBar";
const char kCustomPagesValue[] = "ZUDPOutlookCustomPages";
const UINT kOutlookWndId = 101;
const DWORD kPageStyle = 0x50402808;
// A stored page is at least its id and the length byte of its name.
const ULONGLONG kMinStoredPageBytes = 5;

// The shown page button count is stored by library versions after 6.7.15
// except 7.0.0, which wrote none.
BOOL StoredStateHasButtonCount()
{
    const CZUDPWorkspace* pWorkspace = GetWorkspaceInstance();
    if (pWorkspace == nullptr)
        return FALSE;
    const int nVersion = pWorkspace->GetStoredStateVersion();
    return nVersion > 0x6070F && nVersion != 0x70000;
}

// The Outlook bars alive in the process: a custom page dragged into
// another bar passes to that bar.
CList<CZUDPOutlookBar*, CZUDPOutlookBar*>& LiveOutlookBars()
{
    static CList<CZUDPOutlookBar*, CZUDPOutlookBar*> bars;
    return bars;
}

} // namespace

CZUDPOutlookBar::CZUDPOutlookBar() { LiveOutlookBars().AddTail(this); }

CZUDPOutlookBar::~CZUDPOutlookBar()
{
    // Pages another bar shows now are that bar's, pages of other bars that
    // this one shows go with it; a page that floats on its own is its
    // wrapper's from now on.
    ClaimShownPages();
    HandOverFloatingPages();
    if (POSITION pos = LiveOutlookBars().Find(this))
        LiveOutlookBars().RemoveAt(pos);
    while (!m_lstCustomPages.IsEmpty())
        delete m_lstCustomPages.RemoveHead();
}

void CZUDPOutlookBar::HandOverFloatingPages()
{
    for (POSITION pos = m_lstCustomPages.GetHeadPosition(); pos != nullptr;) {
        const POSITION posPage = pos;
        CZUDPOutlookBarPane* pPage = m_lstCustomPages.GetNext(pos);
        if (!IsLiveWindow(pPage) || (m_hWnd != nullptr && ::IsChild(m_hWnd, pPage->m_hWnd)))
            continue;
        auto* pWrapper = DYNAMIC_DOWNCAST(CZUDPDockingCBWrapper, CWnd::FromHandlePermanent(::GetParent(pPage->m_hWnd)));
        if (pWrapper == nullptr || pWrapper->GetWrappedWindow() != pPage)
            continue;
        m_lstCustomPages.RemoveAt(posPage);
        pWrapper->TakeOwnershipOfWrappedWindow();
    }
}

void CZUDPOutlookBar::DeletePagesWithoutWindows()
{
    for (POSITION pos = m_lstCustomPages.GetHeadPosition(); pos != nullptr;) {
        const POSITION posPage = pos;
        CZUDPOutlookBarPane* pPage = m_lstCustomPages.GetNext(pos);
        if (pPage->GetSafeHwnd() != nullptr)
            continue;
        m_lstCustomPages.RemoveAt(posPage);
        delete pPage;
    }
}

CZUDPOutlookBar* CZUDPOutlookBar::BarShowing(const CWnd* pPage)
{
    if (!IsLiveWindow(pPage))
        return nullptr;
    for (HWND hWnd = ::GetParent(pPage->m_hWnd); hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        auto* pBar = DYNAMIC_DOWNCAST(CZUDPOutlookBar, CWnd::FromHandlePermanent(hWnd));
        if (pBar != nullptr)
            return LiveOutlookBars().Find(pBar) != nullptr ? pBar : nullptr;
    }
    return nullptr;
}

void CZUDPOutlookBar::HandOverMovedPages()
{
    for (POSITION pos = m_lstCustomPages.GetHeadPosition(); pos != nullptr;) {
        const POSITION posPage = pos;
        CZUDPOutlookBarPane* pPage = m_lstCustomPages.GetNext(pos);
        CZUDPOutlookBar* pShowing = BarShowing(pPage);
        if (pShowing != nullptr && pShowing != this) {
            m_lstCustomPages.RemoveAt(posPage);
            pShowing->m_lstCustomPages.AddTail(pPage);
        }
    }
}

void CZUDPOutlookBar::ClaimShownPages()
{
    for (POSITION posBar = LiveOutlookBars().GetHeadPosition(); posBar != nullptr;) {
        CZUDPOutlookBar* pOther = LiveOutlookBars().GetNext(posBar);
        if (pOther != this)
            pOther->HandOverMovedPages();
    }
    HandOverMovedPages();
}

BOOL CZUDPOutlookBar::CanAcceptBar(const CZUDPBaseControlBar* pBar) const
{
    if (pBar == nullptr || m_bNavigationPaneMode)
        return FALSE;
    if (CanFloat())
        return CZUDPBaseTabbedBar::CanAcceptBar(pBar);
    return pBar->IsKindOf(RUNTIME_CLASS(CZUDPOutlookBarDockingPane)) ||
           pBar->IsKindOf(RUNTIME_CLASS(CZUDPOutlookBarPane)) || pBar->IsKindOf(RUNTIME_CLASS(CZUDPOutlookBar));
}

CString CZUDPOutlookBar::FormatCustomPagesKey(LPCTSTR lpszProfileName, int nId, UINT uiIndex, UINT uiControlId,
                                              BOOL bJoinedForm)
{
    return FormatStateKey(kOutlookBarsSection, uiIndex == (UINT)-1 ? kOutlookBarKey : kOutlookBarIndexedKey,
                          lpszProfileName, nId, uiIndex, uiControlId, bJoinedForm);
}

BOOL CZUDPOutlookBar::HasPageWithId(int nId) const
{
    for (int i = 0; i < GetTabCount(); ++i) {
        CWnd* pPage = GetTabPane(i, TRUE);
        if (IsLiveWindow(pPage) && pPage->GetDlgCtrlID() == nId)
            return TRUE;
    }
    for (POSITION pos = m_lstCustomPages.GetHeadPosition(); pos != nullptr;) {
        CZUDPOutlookBarPane* pPage = m_lstCustomPages.GetNext(pos);
        if (IsLiveWindow(pPage) && pPage->GetDlgCtrlID() == nId)
            return TRUE;
    }
    return FALSE;
}

void CZUDPOutlookBar::ReadCustomPages(CArchive& ar, LPCTSTR lpszProfileName)
{
    int nCount = 0;
    ar >> nCount;
    // Nothing is made for a count the stored bytes cannot hold.
    if (nCount < 0 || nCount > kMaxCustomPages)
        AfxThrowArchiveException(CArchiveException::badIndex);
    ar.CheckCount(ULONGLONG(nCount), kMinStoredPageBytes);
    for (int i = 0; i < nCount; ++i) {
        int nId = 0;
        CString strName;
        ar >> nId;
        ar >> strName;
        // A stored id that is already a page's would give two pages one
        // control id: the application's page stays.
        if (HasPageWithId(nId))
            continue;
        auto* pPage = new CZUDPOutlookBarPane;
        if (!pPage->CreatePage(this, kPageStyle, UINT(nId))) {
            delete pPage;
            continue;
        }
        pPage->SetOwner(GetOwner());
        pPage->LoadBarState(lpszProfileName, nId, (UINT)-1);
        m_lstCustomPages.AddTail(pPage);
        if (m_pTabWnd != nullptr)
            m_pTabWnd->AppendTab(pPage, strName, -1, TRUE);
    }
    int nShown = -1;
    ar >> nShown;
    if (StoredStateHasButtonCount())
        if (CZUDPOutlookWnd* pWnd = GetOutlookWnd())
            pWnd->SetShownButtonCount(nShown);
}

BOOL CZUDPOutlookBar::LoadBarState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    // The pages an earlier window of the bar loaded went with it; the load
    // makes them again.
    DeletePagesWithoutWindows();
    CZUDPBaseTabbedBar::LoadBarState(lpszProfileName, nIndex, uiID);
    const UINT uiControlId = m_hWnd != nullptr ? UINT(GetDlgCtrlID()) : 0;
    const CString strKey = FormatCustomPagesKey(lpszProfileName, nIndex, uiID, uiControlId);
    if (strKey.IsEmpty())
        return FALSE;
    LPBYTE pData = nullptr;
    UINT nBytes = 0;
    {
        CZUDPRegistryHolder holder;
        CZUDPRegistry& reg = holder.Create(FALSE, TRUE);
        // The older joined key is read only while no key of the new form
        // exists; the next save writes the new form.
        if (!reg.Open(strKey) &&
            (uiID == (UINT)-1 ||
             !reg.Open(FormatCustomPagesKey(lpszProfileName, nIndex, uiID, uiControlId, TRUE))))
            return FALSE;
        if (!reg.ReadBinary(kCustomPagesValue, &pData, &nBytes))
            return FALSE;
    }
    std::unique_ptr<BYTE[]> data(pData);
    try {
        CMemFile file(data.get(), nBytes);
        CArchive ar(&file, CArchive::load, 4096);
        ReadCustomPages(ar, lpszProfileName);
    } catch (CException* e) {
        // A damaged or short value ends the loading; the pages made so far
        // stay.
        e->Delete();
    }
    return TRUE;
}

namespace {
struct OutlookOwnState {
    std::vector<HWND> customPages;
    int nShownButtons = -1;
};
} // namespace

void CZUDPOutlookBar::TakeLoadedValues(LoadedValues& values) const
{
    CZUDPBaseTabbedBar::TakeLoadedValues(values);
    OutlookOwnState own;
    for (POSITION pos = m_lstCustomPages.GetHeadPosition(); pos != nullptr;)
        own.customPages.push_back(m_lstCustomPages.GetNext(pos)->GetSafeHwnd());
    if (CZUDPOutlookWnd* pWnd = GetOutlookWnd())
        own.nShownButtons = pWnd->GetShownButtonCount();
    values.ownState = own;
}

void CZUDPOutlookBar::PutBackLoadedValues(const LoadedValues& values)
{
    CZUDPBaseTabbedBar::PutBackLoadedValues(values);
    const auto* pOwn = std::any_cast<OutlookOwnState>(&values.ownState);
    if (pOwn == nullptr)
        return;
    // The custom pages the load made go again, tab and window.
    for (POSITION pos = m_lstCustomPages.GetHeadPosition(); pos != nullptr;) {
        const POSITION posPage = pos;
        CZUDPOutlookBarPane* pPage = m_lstCustomPages.GetNext(pos);
        const HWND hPage = pPage->GetSafeHwnd();
        if (hPage != nullptr &&
            std::find(pOwn->customPages.begin(), pOwn->customPages.end(), hPage) != pOwn->customPages.end())
            continue;
        m_lstCustomPages.RemoveAt(posPage);
        if (m_pTabWnd != nullptr && hPage != nullptr) {
            const int iTab = m_pTabWnd->FindTabByWindow(hPage);
            if (iTab >= 0)
                m_pTabWnd->RemoveTabAt(iTab);
        }
        if (::IsWindow(hPage))
            pPage->DestroyWindow();
        delete pPage;
    }
    if (pOwn->nShownButtons >= 0)
        if (CZUDPOutlookWnd* pWnd = GetOutlookWnd(); pWnd != nullptr && pWnd->GetShownButtonCount() != pOwn->nShownButtons)
            pWnd->SetShownButtonCount(pOwn->nShownButtons);
}

BOOL CZUDPOutlookBar::SaveBarState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    BOOL bSaved = CZUDPBaseTabbedBar::SaveBarState(lpszProfileName, nIndex, uiID);
    // The bar saves the custom pages it shows; a page whose window went
    // would come back nameless: it is left out.  Loading refuses a value
    // with more pages than kMaxCustomPages (and then loads none), so pages
    // claimed from other bars past that number are not saved.
    ClaimShownPages();
    CList<CZUDPOutlookBarPane*, CZUDPOutlookBarPane*> pages;
    for (POSITION pos = m_lstCustomPages.GetHeadPosition(); pos != nullptr && pages.GetCount() < kMaxCustomPages;) {
        CZUDPOutlookBarPane* pPage = m_lstCustomPages.GetNext(pos);
        if (IsLiveWindow(pPage))
            pages.AddTail(pPage);
    }
    for (POSITION pos = pages.GetHeadPosition(); pos != nullptr;) {
        CZUDPOutlookBarPane* pPage = pages.GetNext(pos);
        bSaved &= pPage->SaveBarState(lpszProfileName, pPage->GetDlgCtrlID(), (UINT)-1);
    }

    BYTE* pBytes = nullptr;
    UINT nBytes = 0;
    try {
        CMemFile file(1024);
        {
            CArchive ar(&file, CArchive::store, 4096);
            ar << int(pages.GetCount());
            for (POSITION pos = pages.GetHeadPosition(); pos != nullptr;) {
                CZUDPOutlookBarPane* pPage = pages.GetNext(pos);
                // A page in the tab window has its own text; a wrapped one
                // is named by the window that holds it.
                CString strName;
                CWnd* pHolder = pPage->GetParent();
                if (pHolder == nullptr || pHolder == m_pTabWnd)
                    pPage->GetWindowText(strName);
                else
                    pHolder->GetWindowText(strName);
                ar << int(pPage->GetDlgCtrlID());
                ar << strName;
            }
            const CZUDPOutlookWnd* pWnd = GetOutlookWnd();
            ar << int(pWnd != nullptr ? pWnd->GetShownButtonCount() : -1);
            ar.Close();
        }
        nBytes = UINT(file.GetLength());
        pBytes = file.Detach();
    } catch (CException* e) {
        e->Delete();
        std::free(pBytes);
        return FALSE;
    }
    std::unique_ptr<BYTE, decltype(&std::free)> bytes(pBytes, &std::free);

    const UINT uiControlId = m_hWnd != nullptr ? UINT(GetDlgCtrlID()) : 0;
    const CString strKey = FormatCustomPagesKey(lpszProfileName, nIndex, uiID, uiControlId);
    if (strKey.IsEmpty() || bytes == nullptr)
        return FALSE;
    CZUDPRegistryHolder holder;
    CZUDPRegistry& reg = holder.Create(FALSE, FALSE);
    if (!reg.CreateKey(strKey) || !reg.Write(kCustomPagesValue, bytes.get(), nBytes))
        return FALSE;
    return bSaved;
}

void CZUDPOutlookBar::GetTabStripRects(CRect& rectTop, CRect& rectBottom) const
{
    rectTop.SetRectEmpty();
    rectBottom.SetRectEmpty();
    if (m_hWnd == nullptr)
        return;
    if (CanFloat()) {
        if (IsLiveWindow(m_pTabWnd))
            m_pTabWnd->GetTabAreaRects(rectTop, rectBottom);
        return;
    }
    // A fixed bar takes any drop inside it as a tab.
    GetClientRect(&rectTop);
    ClientToScreen(&rectTop);
}

int CZUDPOutlookBar::ClassifyDropPoint(CPoint pt, int nSensitivity)
{
    if (m_pTabWnd == nullptr || m_hWnd == nullptr)
        return ZUDP_DROP_NONE;
    if (m_pTabWnd->GetTabCount() == 0 || m_pTabWnd->CountVisibleTabs() == 0)
        return ZUDP_DROP_TABS;
    if (HitTestCaption(pt, TRUE) == HTCAPTION)
        return ZUDP_DROP_TABS;
    CRect rectTop, rectBottom;
    GetTabStripRects(rectTop, rectBottom);
    const int nReach = nSensitivity > 0 ? nSensitivity : 0;
    if (!rectTop.IsRectEmpty()) {
        rectTop.bottom += nReach;
        if (rectTop.PtInRect(pt))
            return ZUDP_DROP_TABS;
    }
    if (!rectBottom.IsRectEmpty()) {
        rectBottom.top -= nReach;
        if (rectBottom.PtInRect(pt))
            return ZUDP_DROP_TABS;
    }
    const int nClass = CZUDPBaseTabbedBar::ClassifyDropPoint(pt, nSensitivity);
    if (nClass == ZUDP_DROP_BESIDE && !CanFloat())
        return ZUDP_DROP_NONE;
    return nClass;
}

BOOL CZUDPOutlookBar::DetachTabToFloat(CWnd* pWnd, int nIndex, int nMode, BOOL bFloat)
{
    if (m_pTabWnd == nullptr || m_pTabWnd->GetTabCount() < 2)
        return FALSE;
    return CZUDPBaseTabbedBar::DetachTabToFloat(pWnd, nIndex, nMode, bFloat);
}

BOOL CZUDPOutlookBar::CaptionFollowsTab() const
{
    return m_bNavigationPaneMode || CZUDPBaseTabbedBar::CaptionFollowsTab();
}

void CZUDPOutlookBar::OnScroll(BOOL bDown) { (void)bDown; }

BOOL CZUDPOutlookBar::CreateOutlookBar(LPCTSTR lpszName, CWnd* pParentWnd, const RECT& rect, UINT nID,
                                       DWORD dwStyle, DWORD dwControlBarStyle, CCreateContext* pContext)
{
    if (lpszName != nullptr)
        m_strBarName = lpszName;
    if (!CreateBar(lpszName, pParentWnd, rect, FALSE, nID, dwStyle, 0x40, dwControlBarStyle, pContext))
        return FALSE;
    if (dwControlBarStyle & ZUDP_CBRS_DOCK) {
        SetDockableSides(CBRS_ALIGN_ANY);
        DockToSite();
        // The site docks nothing while it lists no bar yet (the bar made
        // first): the bar then docks at its side by itself.
        if (GetDefaultSlider() == nullptr && GetParentMiniFrame(TRUE) == nullptr &&
            !DockBar(GetDockedSide(), nullptr, ZUDP_DM_MOUSE, nullptr, -1, FALSE)) {
            if (CZUDPDockManager* pManager = g_globalUtils.DockManagerOfWindow(pParentWnd))
                pManager->RegisterBar(this, TRUE);
        }
    } else if (CZUDPDockManager* pManager = g_globalUtils.DockManagerOfWindow(pParentWnd)) {
        pManager->RegisterBar(this, TRUE);
    }
    return TRUE;
}

BOOL CZUDPOutlookBar::CanAnimatePageChange(int iNewTab) const
{
    (void)iNewTab;
    return TRUE;
}

void CZUDPOutlookBar::OnPageChangeAnimated(int iNewTab) { (void)iNewTab; }

void CZUDPOutlookBar::SetNavigationPaneMode(BOOL bMode)
{
    m_bNavigationPaneMode = bMode;
    if (CZUDPOutlookWnd* pWnd = GetOutlookWnd())
        if (IsLiveWindow(pWnd))
            pWnd->RecalcLayout();
}

void CZUDPOutlookBar::SetButtonsFont(CFont* pFont, BOOL bRedraw)
{
    m_pFontButtons = pFont;
    CZUDPOutlookWnd* pWnd = GetOutlookWnd();
    if (IsLiveWindow(pWnd)) {
        pWnd->RecalcTabHeight();
        pWnd->RecalcLayout();
        if (bRedraw)
            pWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

CZUDPOutlookWnd* CZUDPOutlookBar::GetOutlookWnd() const { return DYNAMIC_DOWNCAST(CZUDPOutlookWnd, m_pTabWnd); }

void CZUDPOutlookBar::GetRecordedTabIds(CArray<UINT, UINT>& ids) const { ids.Copy(m_arTabIds); }

LRESULT CZUDPOutlookBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pages shown go with the window: they become this bar's while
    // they are still there to be found.
    if (message == WM_DESTROY)
        ClaimShownPages();
    if (message != WM_CREATE)
        return CZUDPBaseTabbedBar::WindowProc(message, wParam, lParam);
    // The bar made again: the pages its earlier window showed went with it.
    DeletePagesWithoutWindows();
    if (CZUDPBaseTabbedBar::WindowProc(message, wParam, lParam) == -1)
        return -1;
    auto* pCreate = reinterpret_cast<LPCREATESTRUCT>(lParam);
    const CRect rect(0, 0, pCreate != nullptr ? pCreate->cx : 0, pCreate != nullptr ? pCreate->cy : 0);
    auto* pWnd = new CZUDPOutlookWnd;
    if (!pWnd->Create(rect, this, kOutlookWndId)) {
        delete pWnd;
        return -1;
    }
    m_pTabWnd = pWnd;
    // Windows that are no panes float out of the bar in the bar's own
    // wrapper pane.
    pWnd->m_pWrapperClass = RUNTIME_CLASS(CZUDPOutlookBarDockingPane);
    pWnd->m_bWrapPlainWindows = TRUE;
    if (CanFloat())
        pWnd->HideForSingleTab(TRUE);
    return 0;
}

// ---------------------------------------------------------------------------
// The wrapper pane of a page dragged out of the bar

CZUDPOutlookBarDockingPane::CZUDPOutlookBarDockingPane() { m_pTabbedPaneClass = RUNTIME_CLASS(CZUDPOutlookBar); }

LRESULT CZUDPOutlookBarDockingPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = CZUDPDockingCBWrapper::WindowProc(message, wParam, lParam);
    if (message == WM_CREATE && lResult != -1)
        SetDeleteWithWindow(TRUE);
    return lResult;
}
