/*
 * Hosts the controls of a property page and ties them to the dialog helper m_Impl and to the
 * parent sheet. Commands and queued messages go to the helper first and reach the base class when
 * the helper does not take them; activation and destruction go to both. The parent is downcast
 * where it is needed, so under a plain sheet the page works without header or notices. Under the
 * library's sheet it reports its activation, asks for a button refresh after applying, and leaves
 * room at its top for the header.
 */
#include "ui/controls/ZUDPPropertyPage.h"
#include "framework/win/WindowHelpers.h"

#include "ui/controls/ZUDPPropertySheet.h"
#include "ui/foundation/ZUDPVisualManager.h"

IMPLEMENT_DYNCREATE(CZUDPPropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CZUDPPropertyPage, CPropertyPage)
    ON_WM_ACTIVATE()
    ON_WM_NCACTIVATE()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_NCPAINT()
END_MESSAGE_MAP()

CZUDPPropertyPage::CZUDPPropertyPage() = default;

CZUDPPropertyPage::CZUDPPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CPropertyPage(nIDTemplate, nIDCaption) {}

CZUDPPropertyPage::~CZUDPPropertyPage()
{
    // A page that goes while its window lives (a member of a program's
    // sheet deleted with its window up, which goes before the sheet's own
    // part) ends the window first, while the look's wrappers still hold its
    // controls: each control hears its end through them.
    if (IsMappedWindow(this))
        AfxDestroyWindowAsItsObjectGoes(m_hWnd);
}

void CZUDPPropertyPage::SetVisualManagerLook(BOOL bEnable, const CList<UINT, UINT>* pExcluded)
{
    m_Impl.SetVisualManagerLook(bEnable, FALSE, pExcluded);
}

BOOL CZUDPPropertyPage::OnInitDialog()
{
    BOOL bResult = CPropertyPage::OnInitDialog();
    // The sheet switched the look on before the page had a window: the
    // controls exist now (the excluded ids given then still hold).
    m_Impl.ReapplyLook();
    CZUDPPropertySheet* pSheet = DYNAMIC_DOWNCAST(CZUDPPropertySheet, GetParent());
    if (pSheet != nullptr && pSheet->GetHeaderHeight() > 0) {
        // The children move down by the header height to clear the strip that OnEraseBkgnd gives
        // to the header: with a height of 40, a control at y = 10 goes to y = 50. SWP_NOZORDER
        // also keeps the walk sound, since GW_HWNDNEXT follows the Z order.
        for (HWND hWndChild = ::GetWindow(m_hWnd, GW_CHILD); hWndChild != nullptr;
             hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
            CRect rect;
            ::GetWindowRect(hWndChild, &rect);
            ScreenToClient(&rect);
            ::SetWindowPos(hWndChild, nullptr, rect.left, rect.top + pSheet->GetHeaderHeight(), 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return bResult;
}

BOOL CZUDPPropertyPage::OnSetActive()
{
    // The sheet hears of the page before the base class has run, so OnActivatePage must not count
    // on the activation being finished.
    if (CZUDPPropertySheet* pSheet = DYNAMIC_DOWNCAST(CZUDPPropertySheet, GetParent()))
        pSheet->OnActivatePage(this);
    return CPropertyPage::OnSetActive();
}

BOOL CZUDPPropertyPage::OnApply()
{
    BOOL bResult = CPropertyPage::OnApply();
    // Asked for whatever the result was; the sheet posts the refresh to itself instead of
    // redrawing from inside the apply.
    if (CZUDPPropertySheet* pSheet = DYNAMIC_DOWNCAST(CZUDPPropertySheet, GetParent()))
        pSheet->RefreshButtonsLater();
    return bResult;
}

BOOL CZUDPPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_Impl.OnCommand(wParam, lParam))
        return TRUE;
    return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CZUDPPropertyPage::PreTranslateMessage(MSG* pMsg)
{
    if (m_Impl.PreTranslateMessage(pMsg))
        return TRUE;
    return CPropertyPage::PreTranslateMessage(pMsg);
}

void CZUDPPropertyPage::OnActivate(UINT nState, CWnd* pWndOther, BOOL)
{
    m_Impl.OnActivate(nState, pWndOther);
    Default();
}

BOOL CZUDPPropertyPage::OnNcActivate(BOOL bActive)
{
    m_Impl.OnNcActivate(bActive);
    // The handler's signature drops lParam, but DefWindowProc needs it: -1 there tells it not to
    // repaint the non-client area. It is taken from the message being handled.
    const MSG* pMsg = GetCurrentMessage();
    return (BOOL)DefWindowProc(WM_NCACTIVATE, bActive, pMsg != nullptr ? pMsg->lParam : 0);
}

HBRUSH CZUDPPropertyPage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (m_Impl.IsVisualManagerStyle()) {
        if (HBRUSH hBrush = m_Impl.OnCtlColor(pDC, pWnd, nCtlColor))
            return hBrush;
    }
    return CPropertyPage::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CZUDPPropertyPage::OnDestroy()
{
    // The helper goes first, while the child windows still exist: Windows destroys them after the
    // parent's WM_DESTROY.
    m_Impl.OnDestroy();
    Default();
}

BOOL CZUDPPropertyPage::OnEraseBkgnd(CDC* pDC)
{
    CRect rectClient;
    GetClientRect(&rectClient);
    BOOL bResult;
    if (m_Impl.IsVisualManagerStyle() && CZUDPVisualManager::GetActiveManager()->FillDialogBackground(pDC, this, rectClient))
        bResult = TRUE;
    else
        bResult = (BOOL)Default();

    CZUDPPropertySheet* pSheet = DYNAMIC_DOWNCAST(CZUDPPropertySheet, GetParent());
    if (pSheet != nullptr && pSheet->GetHeaderHeight() > 0) {
        CRect rectHeader = rectClient;
        rectHeader.bottom = rectHeader.top + pSheet->GetHeaderHeight();
        const int nLook = pSheet->GetLook();
        if (nLook == CZUDPPropertySheet::PropSheetLook_OutlookBar || nLook == CZUDPPropertySheet::PropSheetLook_Tree
            || nLook == CZUDPPropertySheet::PropSheetLook_List) {
            // Beside a navigation control the header runs to the sheet's right edge less the
            // frame, not to the page's own edge. The sheet's rectangle is brought into page
            // coordinates first: a right edge at 500 with a frame of 3 gives 497.
            CRect rectSheet;
            pSheet->GetWindowRect(&rectSheet);
            ScreenToClient(&rectSheet);
            rectHeader.right = rectSheet.right - ::GetSystemMetrics(SM_CXFIXEDFRAME);
        }
        pSheet->OnDrawPageHeader(pDC, pSheet->GetPageIndex(this), rectHeader);
    }
    return bResult;
}

void CZUDPPropertyPage::OnNcPaint()
{
    // In the look the page paints no non-client area.
    if (!m_Impl.IsVisualManagerStyle())
        Default();
}
