#include "ui/ribbon/ZUDPRibbonPanelMenu.h"

#include "ui/foundation/ZUDPMessages.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

IMPLEMENT_DYNCREATE(CZUDPRibbonPanelMenuBar, CZUDPPopupMenuBar)
IMPLEMENT_DYNCREATE(CZUDPRibbonPanelMenu, CZUDPPopupMenu)

// ===========================================================================
// CZUDPRibbonPanelMenuBar

BEGIN_MESSAGE_MAP(CZUDPRibbonPanelMenuBar, CZUDPPopupMenuBar)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_CONTEXTMENU()
    ON_WM_VSCROLL()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSELEAVE()
    ON_REGISTERED_MESSAGE(ZUDM_UPDATETOOLTIPS, &CZUDPRibbonPanelMenuBar::OnUpdateToolTips)
    ON_NOTIFY_EX_RANGE(TTN_GETDISPINFOA, 0, 0xFFFF, &CZUDPRibbonPanelMenuBar::OnNeedTipText)
END_MESSAGE_MAP()

void CZUDPRibbonPanelMenuBar::CommonInit()
{
    m_pPanel = new CZUDPRibbonPanel;
    m_pPanel->SetParentMenuBar(this);
}

CZUDPRibbonPanelMenuBar::CZUDPRibbonPanelMenuBar() { CommonInit(); }

CZUDPRibbonPanelMenuBar::CZUDPRibbonPanelMenuBar(CZUDPRibbonBar* pRibbonBar, const CZUDPRibbonElementArray& elements,
                                                 BOOL bToolbarMode)
{
    CommonInit();
    InitFromElements(pRibbonBar, elements, bToolbarMode);
}

CZUDPRibbonPanelMenuBar::CZUDPRibbonPanelMenuBar(CZUDPRibbonPanel* pSourcePanel)
{
    (void)pSourcePanel;
    CommonInit();
}

CZUDPRibbonPanelMenuBar::CZUDPRibbonPanelMenuBar(CZUDPRibbonCategory* pSourceCategory, CSize size)
{
    (void)pSourceCategory;
    m_nFixedWidth = size.cx;
    m_nFixedHeight = size.cy;
}

CZUDPRibbonPanelMenuBar::~CZUDPRibbonPanelMenuBar()
{
    delete m_pPanel;
    m_pPanel = nullptr;
    delete m_pCategory;
    m_pCategory = nullptr;
}

BOOL CZUDPRibbonPanelMenuBar::PreTranslateMessage(MSG* pMsg) { return CZUDPPopupMenuBar::PreTranslateMessage(pMsg); }
BOOL CZUDPRibbonPanelMenuBar::UpdateAccessibilityData(long nChildId) { (void)nChildId; return FALSE; }
void CZUDPRibbonPanelMenuBar::UpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    (void)pTarget;
    (void)bDisableIfNoHndler;
}
void CZUDPRibbonPanelMenuBar::PaintBar(CDC* pDC) { (void)pDC; }
CSize CZUDPRibbonPanelMenuBar::CalcSize(BOOL bVertDock) { (void)bVertDock; return CSize(10, 10); }
void CZUDPRibbonPanelMenuBar::PositionButtons() {}
BOOL CZUDPRibbonPanelMenuBar::HandleKey(UINT nChar) { (void)nChar; return FALSE; }
void CZUDPRibbonPanelMenuBar::CloseLingeringSubmenu() {}
void CZUDPRibbonPanelMenuBar::KeepLingeringSubmenu() {}
BOOL CZUDPRibbonPanelMenuBar::IsRibbonPaletteBar() const { return FALSE; }
BOOL CZUDPRibbonPanelMenuBar::ClosesDropDownOnDblClk() const { return !m_bMenuMode; }
void CZUDPRibbonPanelMenuBar::OnElementClick(CZUDPRibbonButton* pButton) { (void)pButton; }
void CZUDPRibbonPanelMenuBar::OnHighlightChanged(CZUDPBaseRibbonElement* pElement) { (void)pElement; }
void CZUDPRibbonPanelMenuBar::DrawFrameHook(CDC* pDC) { (void)pDC; }

void CZUDPRibbonPanelMenuBar::InitFromElements(CZUDPRibbonBar* pRibbonBar, const CZUDPRibbonElementArray& elements,
                                               BOOL bToolbarMode)
{
    (void)elements;
    (void)bToolbarMode;
    m_pRibbonBar = pRibbonBar;
    m_bElementsMode = TRUE;
}

void CZUDPRibbonPanelMenuBar::SetMinSize(int nWidth, int nHeight)
{
    m_nForcedWidth = nWidth;
    m_nForcedHeight = nHeight;
}

CZUDPRibbonBar* CZUDPRibbonPanelMenuBar::GetRibbonBar() const { return m_pRibbonBar; }
CZUDPBaseRibbonElement* CZUDPRibbonPanelMenuBar::HitTestElement(CPoint point) const { (void)point; return nullptr; }
int CZUDPRibbonPanelMenuBar::HitTestIndex(CPoint point) const { (void)point; return -1; }
CZUDPBaseRibbonElement* CZUDPRibbonPanelMenuBar::GetDroppedDownButton() const { return nullptr; }
CZUDPBaseRibbonElement* CZUDPRibbonPanelMenuBar::GetFocused() const { return nullptr; }
void CZUDPRibbonPanelMenuBar::PopToolTip() {}
CZUDPBaseRibbonElement* CZUDPRibbonPanelMenuBar::FindCopyOf(CZUDPBaseRibbonElement* pSource) const
{
    (void)pSource;
    return nullptr;
}
void CZUDPRibbonPanelMenuBar::ForgetElement(const CZUDPBaseRibbonElement* pElement) { (void)pElement; }
BOOL CZUDPRibbonPanelMenuBar::IsGalleryPopup() const { return FALSE; }

void CZUDPRibbonPanelMenuBar::OnMouseMove(UINT nFlags, CPoint point) { CZUDPPopupMenuBar::OnMouseMove(nFlags, point); }
void CZUDPRibbonPanelMenuBar::OnLButtonUp(UINT nFlags, CPoint point) { CZUDPPopupMenuBar::OnLButtonUp(nFlags, point); }
void CZUDPRibbonPanelMenuBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    CZUDPPopupMenuBar::OnLButtonDown(nFlags, point);
}
int CZUDPRibbonPanelMenuBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CZUDPPopupMenuBar::OnCreate(lpCreateStruct);
}
void CZUDPRibbonPanelMenuBar::OnDestroy() { CZUDPPopupMenuBar::OnDestroy(); }
void CZUDPRibbonPanelMenuBar::OnSize(UINT nType, int cx, int cy) { CZUDPPopupMenuBar::OnSize(nType, cx, cy); }
void CZUDPRibbonPanelMenuBar::OnTimer(UINT_PTR nIDEvent) { CZUDPPopupMenuBar::OnTimer(nIDEvent); }
void CZUDPRibbonPanelMenuBar::OnContextMenu(CWnd* pWnd, CPoint point)
{
    (void)pWnd;
    (void)point;
}
void CZUDPRibbonPanelMenuBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CZUDPPopupMenuBar::OnLButtonDblClk(nFlags, point);
}
void CZUDPRibbonPanelMenuBar::OnMouseLeave() { CZUDPPopupMenuBar::OnMouseLeave(); }
LRESULT CZUDPRibbonPanelMenuBar::OnUpdateToolTips(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    (void)lParam;
    return 0;
}
BOOL CZUDPRibbonPanelMenuBar::OnNeedTipText(UINT id, NMHDR* pNMH, LRESULT* pResult)
{
    (void)id;
    (void)pNMH;
    (void)pResult;
    return FALSE;
}
void CZUDPRibbonPanelMenuBar::CreateRibbonToolTip() {}
void CZUDPRibbonPanelMenuBar::CloseDroppedDown() {}
void CZUDPRibbonPanelMenuBar::StopTimer(UINT_PTR nIDEvent) { (void)nIDEvent; }
void CZUDPRibbonPanelMenuBar::StopAutoRepeat() {}
CFont* CZUDPRibbonPanelMenuBar::RibbonFont() const { return nullptr; }
void CZUDPRibbonPanelMenuBar::ShowElementContextMenu(CZUDPBaseRibbonElement* pElement, CPoint ptScreen)
{
    (void)pElement;
    (void)ptScreen;
}

// ===========================================================================
// CZUDPRibbonPanelMenu

BEGIN_MESSAGE_MAP(CZUDPRibbonPanelMenu, CZUDPPopupMenu)
    ON_WM_KEYDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CZUDPRibbonPanelMenu::CZUDPRibbonPanelMenu() = default;

CZUDPRibbonPanelMenu::CZUDPRibbonPanelMenu(CZUDPRibbonBar* pRibbonBar, const CZUDPRibbonElementArray& elements,
                                           BOOL bToolbarMode)
    : m_wndPanelBar(pRibbonBar, elements, bToolbarMode)
{
}

CZUDPRibbonPanelMenu::CZUDPRibbonPanelMenu(CZUDPRibbonPanel* pSourcePanel) : m_wndPanelBar(pSourcePanel) {}

CZUDPRibbonPanelMenu::CZUDPRibbonPanelMenu(CZUDPRibbonCategory* pSourceCategory, CSize size)
    : m_wndPanelBar(pSourceCategory, size)
{
}

CZUDPRibbonPanelMenu::~CZUDPRibbonPanelMenu() = default;

BOOL CZUDPRibbonPanelMenu::IsClosedWithChild() const { return m_bCloseWithChild; }
BOOL CZUDPRibbonPanelMenu::PassesOutsideClick() const { return FALSE; }
BOOL CZUDPRibbonPanelMenu::CanScrollUp() const { return FALSE; }
BOOL CZUDPRibbonPanelMenu::CanScrollDown() const { return FALSE; }
void CZUDPRibbonPanelMenu::DrawMenuFrame(CDC* pDC) { CZUDPPopupMenu::DrawMenuFrame(pDC); }
int CZUDPRibbonPanelMenu::BorderWidth() const { return CZUDPPopupMenu::BorderWidth(); }

void CZUDPRibbonPanelMenu::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CZUDPPopupMenu::OnKeyDown(nChar, nRepCnt, nFlags);
}
BOOL CZUDPRibbonPanelMenu::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    return CZUDPPopupMenu::OnMouseWheel(nFlags, zDelta, pt);
}
void CZUDPRibbonPanelMenu::OnLButtonDown(UINT nFlags, CPoint point) { CZUDPPopupMenu::OnLButtonDown(nFlags, point); }
void CZUDPRibbonPanelMenu::OnDestroy() { CZUDPPopupMenu::OnDestroy(); }

// ===========================================================================
// CZUDPDisableMenuAnimation

CZUDPDisableMenuAnimation::CZUDPDisableMenuAnimation() : m_nSaved(g_menuAnimation) { g_menuAnimation = 0; }

CZUDPDisableMenuAnimation::~CZUDPDisableMenuAnimation() { g_menuAnimation = m_nSaved; }
