#include "ui/ribbon/ZUDPOutlookBar.h"

#include "ui/ribbon/ZUDPOutlookBarPane.h"
#include "ui/ribbon/ZUDPOutlookWnd.h"

IMPLEMENT_SERIAL(CZUDPOutlookBar, CZUDPBaseTabbedBar, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CZUDPOutlookBarDockingPane, CZUDPDockingCBWrapper, VERSIONABLE_SCHEMA | 2)

CZUDPOutlookBar::CZUDPOutlookBar() = default;

CZUDPOutlookBar::~CZUDPOutlookBar()
{
    while (!m_lstCustomPages.IsEmpty())
        delete m_lstCustomPages.RemoveHead();
}

BOOL CZUDPOutlookBar::CanAcceptBar(const CZUDPBaseControlBar* pBar) const
{
    (void)pBar;
    return FALSE;
}

BOOL CZUDPOutlookBar::LoadBarState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    return CZUDPBaseTabbedBar::LoadBarState(lpszProfileName, nIndex, uiID);
}

BOOL CZUDPOutlookBar::SaveBarState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    return CZUDPBaseTabbedBar::SaveBarState(lpszProfileName, nIndex, uiID);
}

void CZUDPOutlookBar::GetTabStripRects(CRect& rectTop, CRect& rectBottom) const
{
    rectTop.SetRectEmpty();
    rectBottom.SetRectEmpty();
}

int CZUDPOutlookBar::ClassifyDropPoint(CPoint pt, int nSensitivity)
{
    return CZUDPBaseTabbedBar::ClassifyDropPoint(pt, nSensitivity);
}

BOOL CZUDPOutlookBar::DetachTabToFloat(CWnd* pWnd, int nIndex, int nMode, BOOL bFloat)
{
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
    (void)lpszName;
    (void)pParentWnd;
    (void)rect;
    (void)nID;
    (void)dwStyle;
    (void)dwControlBarStyle;
    (void)pContext;
    return FALSE;
}

BOOL CZUDPOutlookBar::CanAnimatePageChange(int iNewTab) const
{
    (void)iNewTab;
    return TRUE;
}

void CZUDPOutlookBar::OnPageChangeAnimated(int iNewTab) { (void)iNewTab; }

void CZUDPOutlookBar::SetNavigationPaneMode(BOOL bMode) { m_bNavigationPaneMode = bMode; }

void CZUDPOutlookBar::SetButtonsFont(CFont* pFont, BOOL bRedraw)
{
    m_pFontButtons = pFont;
    (void)bRedraw;
}

CZUDPOutlookWnd* CZUDPOutlookBar::GetOutlookWnd() const { return DYNAMIC_DOWNCAST(CZUDPOutlookWnd, m_pTabWnd); }

void CZUDPOutlookBar::GetRecordedTabIds(CArray<UINT, UINT>& ids) const { ids.Copy(m_arTabIds); }

CString CZUDPOutlookBar::FormatCustomPagesKey(LPCTSTR lpszProfileName, int nId, UINT uiIndex, UINT uiControlId,
                                              BOOL bJoinedForm)
{
    (void)lpszProfileName;
    (void)nId;
    (void)uiIndex;
    (void)uiControlId;
    (void)bJoinedForm;
    return CString();
}

LRESULT CZUDPOutlookBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CZUDPBaseTabbedBar::WindowProc(message, wParam, lParam);
}

void CZUDPOutlookBar::ReadCustomPages(CArchive& ar) { (void)ar; }

void CZUDPOutlookBar::DrawBar(CDC* pDC) { (void)pDC; }

CZUDPOutlookBarDockingPane::CZUDPOutlookBarDockingPane()
{
    m_pTabbedPaneClass = RUNTIME_CLASS(CZUDPOutlookBar);
    m_bDeleteWithWindow = TRUE;
}
