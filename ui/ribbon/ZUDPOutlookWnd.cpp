#include "ui/ribbon/ZUDPOutlookWnd.h"

#include "ui/ribbon/ZUDPOutlookBar.h"

IMPLEMENT_DYNCREATE(CZUDPOutlookSrcrollButton, CZUDPButton)
IMPLEMENT_DYNCREATE(CZUDPOutlookWnd, CZUDPBaseTabWnd)

BOOL CZUDPOutlookWnd::s_bEnableAnimation = FALSE;

void CZUDPOutlookSrcrollButton::FillBackground(CDC* pDC, const CRect& rect) { CZUDPButton::FillBackground(pDC, rect); }

void CZUDPOutlookSrcrollButton::DrawBorder(CDC* pDC, CRect& rectClient, UINT uiState)
{
    CZUDPButton::DrawBorder(pDC, rectClient, uiState);
}

CZUDPOutlookWnd::CZUDPOutlookWnd() = default;

CZUDPOutlookWnd::~CZUDPOutlookWnd() = default;

BOOL CZUDPOutlookWnd::OnCommand(WPARAM wParam, LPARAM lParam) { return CZUDPBaseTabWnd::OnCommand(wParam, lParam); }

BOOL CZUDPOutlookWnd::IsPtInTabArea(CPoint point) const
{
    (void)point;
    return FALSE;
}

void CZUDPOutlookWnd::GetTabAreaRects(CRect& rectTop, CRect& rectBottom) const
{
    rectTop.SetRectEmpty();
    rectBottom.SetRectEmpty();
}

void CZUDPOutlookWnd::RecalcLayout() {}

BOOL CZUDPOutlookWnd::IsTabDetachable(int iTab) const
{
    return !IsNavigationPaneLook() && CZUDPBaseTabWnd::IsTabDetachable(iTab);
}

BOOL CZUDPOutlookWnd::ActivateTab(int iTab)
{
    (void)iTab;
    return FALSE;
}

CWnd* CZUDPOutlookWnd::GetDragWindowAtPoint(CPoint point) const
{
    (void)point;
    return nullptr;
}

DROPEFFECT CZUDPOutlookWnd::OnTabDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return OnTabDragOver(pDataObject, dwKeyState, point);
}

DROPEFFECT CZUDPOutlookWnd::OnTabDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    (void)pDataObject;
    (void)dwKeyState;
    (void)point;
    return DROPEFFECT_NONE;
}

void CZUDPOutlookWnd::ShowMoreButtons() {}
void CZUDPOutlookWnd::ShowFewerButtons() {}
BOOL CZUDPOutlookWnd::CanShowMoreButtons() const { return m_nVisibleButtons < m_nMaxVisibleButtons; }
BOOL CZUDPOutlookWnd::CanShowFewerButtons() const { return m_nVisibleButtons > 0; }
void CZUDPOutlookWnd::ShowOptionsDialog() {}

BOOL CZUDPOutlookWnd::Create(const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    (void)rect;
    (void)pParentWnd;
    (void)nID;
    return FALSE;
}

void CZUDPOutlookWnd::ShowScrollButtons(BOOL bShow, BOOL bUpEnabled, BOOL bDownEnabled)
{
    (void)bShow;
    (void)bUpEnabled;
    (void)bDownEnabled;
}

BOOL CZUDPOutlookWnd::IsNavigationPaneLook() const
{
    const CZUDPOutlookBar* pBar = GetOutlookBar();
    return pBar != nullptr && pBar->IsNavigationPaneMode();
}

CZUDPOutlookBar* CZUDPOutlookWnd::GetOutlookBar() const
{
    return m_hWnd != nullptr ? DYNAMIC_DOWNCAST(CZUDPOutlookBar, GetParent()) : nullptr;
}

void CZUDPOutlookWnd::Paint(CDC* pDC) { (void)pDC; }

void CZUDPOutlookWnd::SetBorderSize(int nSize) { m_nBorderSize = nSize < 0 ? 0 : nSize; }

void CZUDPOutlookWnd::SetShownButtonCount(int nCount) { m_nVisibleButtons = nCount < -1 ? -1 : nCount; }

void CZUDPOutlookWnd::SetToolbarImageList(HIMAGELIST hImages, BOOL bAlpha)
{
    (void)hImages;
    m_bToolbarImagesAlpha = bAlpha;
}

LRESULT CZUDPOutlookWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CZUDPBaseTabWnd::WindowProc(message, wParam, lParam);
}

void CZUDPOutlookWnd::DrawPageButton(CDC* pDC, int iTab, BOOL bHighlight)
{
    (void)pDC;
    (void)iTab;
    (void)bHighlight;
}

void CZUDPOutlookWnd::AnimatePageChange(int iOldTab, int iNewTab)
{
    (void)iOldTab;
    (void)iNewTab;
}

void CZUDPOutlookWnd::RebuildToolBar() {}
void CZUDPOutlookWnd::UserLayout() {}

int CZUDPOutlookWnd::OnCreateWnd(LPCREATESTRUCT lpCreateStruct)
{
    (void)lpCreateStruct;
    return 0;
}

BOOL CZUDPOutlookWnd::OnSetCursorWnd(UINT nHitTest)
{
    (void)nHitTest;
    return FALSE;
}

void CZUDPOutlookWnd::OnSplitterMove(CPoint point) { (void)point; }
CFont* CZUDPOutlookWnd::ButtonFont() const { return nullptr; }
int CZUDPOutlookWnd::CalcToolbarHeight() const { return 0; }
