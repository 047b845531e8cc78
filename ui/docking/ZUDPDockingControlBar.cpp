// Docking panes: creation, the caption and its buttons, the non-client
// layout, paint and hit test, caption tooltips, the mouse on the caption,
// closing, the archive, and the docking entry points.
#include "ui/docking/ZUDPDockingControlBar.h"

#include "framework/Archive.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WinApp.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/docking.h"
#include "ui/commandbars/ZUDPFrameLookup.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/docking/NonClientGeometry.h"
#include "ui/docking/SavedLayoutRect.h"
#include "ui/docking/ZUDPAutoHideBars.h"
#include "ui/docking/ZUDPBarContainer.h"
#include "ui/docking/ZUDPBarContainerManager.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPGlobalUtils.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"
#include "ui/docking/ZUDPTabWnd.h"
#include "ui/foundation/ZUDPMemDC.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPToolTipProvider.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <algorithm>

IMPLEMENT_SERIAL(CZUDPDockingControlBar, CZUDPControlBar, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_DYNCREATE(CZUDPDummyDockingControlBar, CZUDPDockingControlBar)

namespace {

} // namespace

BEGIN_MESSAGE_MAP(CZUDPDockingControlBar, CZUDPControlBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
    ON_WM_PAINT()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCMOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_CANCELMODE()
    ON_WM_CONTEXTMENU()
    ON_WM_SETFOCUS()
    ON_WM_SETTINGCHANGE()
    ON_WM_TIMER()
    ON_MESSAGE(WM_SETTEXT, &CZUDPDockingControlBar::OnSetText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXT, 0, 0xFFFF, &CZUDPDockingControlBar::OnNeedTipText)
    ON_REGISTERED_MESSAGE(ZUDM_UPDATETOOLTIPS, &CZUDPDockingControlBar::OnUpdateToolTips)
END_MESSAGE_MAP()

CZUDPDockingControlBar::CZUDPDockingControlBar() {}

CZUDPDockingControlBar::~CZUDPDockingControlBar()
{
    // WM_DESTROY deleted the buttons; a pane never made a window still owns them.
    RemoveCaptionButtons();
}

// ---------------------------------------------------------------------------
// Creation

BOOL CZUDPDockingControlBar::CreateBarSized(LPCTSTR lpszCaption, CWnd* pParentWnd, int nWidth, int nHeight,
                                            BOOL bHasGripper, UINT nID, DWORD dwStyle, DWORD dwTabbedStyle,
                                            DWORD dwControlBarStyle)
{
    return CreateBarEx(0, lpszCaption, pParentWnd, CRect(0, 0, nWidth, nHeight), bHasGripper, nID, dwStyle,
                       dwTabbedStyle, dwControlBarStyle, nullptr);
}

BOOL CZUDPDockingControlBar::CreateBar(LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect, BOOL bHasGripper,
                                       UINT nID, DWORD dwStyle, DWORD dwTabbedStyle, DWORD dwControlBarStyle,
                                       CCreateContext* pContext)
{
    return CreateBarEx(0, lpszCaption, pParentWnd, rect, bHasGripper, nID, dwStyle, dwTabbedStyle,
                       dwControlBarStyle, pContext);
}

BOOL CZUDPDockingControlBar::CreateBarEx(DWORD dwStyleEx, LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect,
                                         BOOL bHasGripper, UINT nID, DWORD dwStyle, DWORD dwTabbedStyle,
                                         DWORD dwControlBarStyle, CCreateContext* pContext)
{
    if (dwStyle & CBRS_FLOAT_MULTI)
        SetFloatingFrameClass(RUNTIME_CLASS(CZUDPMultiMiniFrameWnd));
    // Tabbed style bit 0x40 asks for the Outlook-style tabbed pane (when
    // that class is linked in); otherwise a class a derived pane chose
    // before creation stays, and none means the plain tabbed pane.
    if (dwTabbedStyle & 0x40) {
        if (CRuntimeClass* pOutlook = CRuntimeClass::FromName("CZUDPOutlookBar"))
            m_pTabbedPaneClass = pOutlook;
    }
    if ((dwStyle & WS_CAPTION) != 0 || bHasGripper) {
        m_bHasCaption = TRUE;
        dwStyle &= ~WS_CAPTION;
        bHasGripper = TRUE;
    }
    if (!CreatePaneEx(dwStyleEx, nullptr, dwStyle, rect, pParentWnd, nID, dwControlBarStyle, pContext))
        return FALSE;
    m_rectSlideOut = rect;
    SetDockedSide(dwStyle & CBRS_ALIGN_ANY);
    SetCaptionVisible(bHasGripper);
    if (m_sizeTemplate.cx != 0 || m_sizeTemplate.cy != 0) {
        m_sizeTemplate.cy += GetCaptionHeight();
        m_rectSlideOut =
            CRect(rect.left, rect.top, rect.left + m_sizeTemplate.cx, rect.top + m_sizeTemplate.cy);
    }
    if (lpszCaption != nullptr)
        SetWindowText(lpszCaption);
    return TRUE;
}

int CZUDPDockingControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    (void)lpCreateStruct;
    if (Default() == -1)
        return -1;
    CreateCaptionButtons();
    if (CZUDPToolTipProvider::CreateToolTipCtrl(m_pToolTip, this, TIPKIND_DOCKINGBAR))
        AddCaptionTools();
    return 0;
}

void CZUDPDockingControlBar::AddCaptionTools()
{
    if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr)
        return;
    // The pane relays the mouse to its tooltips itself (PreTranslateMessage):
    // the tools do not subclass the pane, which would put the tooltip
    // control's property lookup in front of every message the pane gets
    // (its slides are a message per step).
    for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i) {
        TOOLINFOA ti = {};
        ti.cbSize = sizeof(ti);
        ti.hwnd = m_hWnd;
        ti.uId = (UINT_PTR)(i + 1);
        ti.lpszText = LPSTR_TEXTCALLBACKA;
        m_pToolTip->SendMessage(TTM_ADDTOOLA, 0, (LPARAM)&ti);
    }
}

LRESULT CZUDPDockingControlBar::OnUpdateToolTips(WPARAM wParam, LPARAM)
{
    if ((wParam & TIPKIND_DOCKINGBAR) == 0)
        return 0;
    CZUDPToolTipProvider::DestroyToolTipCtrl(m_pToolTip);
    if (CZUDPToolTipProvider::CreateToolTipCtrl(m_pToolTip, this, TIPKIND_DOCKINGBAR))
        AddCaptionTools();
    UpdateCaptionTooltipRects();
    return 0;
}

void CZUDPDockingControlBar::OnDestroy()
{
    if (CZUDPDockManager* pManager = DockManagerOfFrame(GetDockSiteFrame()))
        pManager->ForgetLoadedBar(this);
    // An auto-hidden pane takes its button (and its strip) and its own
    // slider with it.
    if (m_bAutoHideMode)
        DropAutoHideLinks();
    RemoveCaptionButtons();
    if (GetParentMiniFrame(TRUE) != nullptr)
        MoveToParent(nullptr, FALSE);
    else
        UndockBar(TRUE);
    // The pane will not come back to its recent docked place: a slider
    // kept for it (its group emptied while it was pinned away, say) goes
    // once nothing else is in it or refers to it.
    if (const HWND hRecent = m_recentDockInfo.m_hRecentDefaultSlider) {
        m_recentDockInfo.m_recentDockedInfo.ReleaseNodes();
        m_recentDockInfo.m_hRecentDefaultSlider = nullptr;
        CZUDPSlider::PostReleaseIfEmpty(hRecent);
    }
    // A pane shown as a tabbed document takes its document window with it:
    // the window forgets the pane and closes once the pane is gone.
    if (IsTabbedDocument()) {
        if (auto* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, CWnd::FromHandlePermanent(::GetParent(m_hWnd)))) {
            if (pChild->GetTabbedPane() == this)
                pChild->DetachDockingPane();
            pChild->PostMessage(WM_CLOSE);
        }
    }
    CZUDPToolTipProvider::DestroyToolTipCtrl(m_pToolTip);
    CZUDPControlBar::OnDestroy();
}

void CZUDPDockingControlBar::OnClose() { DestroyWindow(); }

// ---------------------------------------------------------------------------
// Caption

int CZUDPDockingControlBar::GetCaptionHeight() const
{
    if (IsFloating() || IsTabbedDocument() || m_nCaptionHeight == 0)
        return 0;
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    return m_nCaptionHeight + (pManager != nullptr ? pManager->GetDockingBarCaptionExtraHeight() : 0);
}

void CZUDPDockingControlBar::SetCaptionVisible(BOOL bShow)
{
    if (bShow && m_bHasCaption)
        m_nCaptionHeight = g_uiEnvironment.m_textHeight + 2 * s_nCaptionVertMargin - g_uiEnvironment.m_textMargin + 3;
    else
        m_nCaptionHeight = 0;
    if (m_hWnd == nullptr)
        return;
    // A library frame that is closing does not lay its panes out again.
    CWnd* pMain = AfxGetMainWnd();
    const BOOL bClosing = pMain != nullptr && pMain->GetSafeHwnd() != nullptr &&
                          (pMain->IsKindOf(RUNTIME_CLASS(CZUDPMDIFrameWnd)) ||
                           pMain->IsKindOf(RUNTIME_CLASS(CZUDPFrameWnd))) &&
                          !::IsWindowVisible(pMain->GetSafeHwnd()) && !::IsWindowEnabled(pMain->GetSafeHwnd());
    if (!bClosing)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CZUDPDockingControlBar::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CZUDPBaseControlBar::OnSettingChange(uFlags, lpszSection);
    if (m_nCaptionHeight > 0) {
        m_nCaptionHeight = 0;
        SetCaptionVisible(TRUE);
    }
}

// ---------------------------------------------------------------------------
// Caption buttons

void CZUDPDockingControlBar::CreateCaptionButtons()
{
    RemoveCaptionButtons();
    m_arrButtons.Add(new CZUDPCaptionButton(ZUDP_PANE_HIT_CLOSE));
    m_arrButtons.Add(new CZUDPCaptionButton(ZUDP_PANE_HIT_PIN));
    m_arrButtons.Add(new CZUDPCaptionButton(ZUDP_PANE_HIT_MENU));
}

void CZUDPDockingControlBar::RemoveCaptionButtons()
{
    for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i)
        delete (CZUDPCaptionButton*)m_arrButtons[i];
    m_arrButtons.RemoveAll();
    m_nHotButton = m_nPressedButton = 0;
}

CZUDPCaptionButton* CZUDPDockingControlBar::FindCaptionButton(UINT nHit) const
{
    for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i) {
        auto* pButton = (CZUDPCaptionButton*)m_arrButtons[i];
        if (pButton->GetHitCode() == nHit)
            return pButton;
    }
    return nullptr;
}

CZUDPCaptionButton* CZUDPDockingControlBar::EnableCaptionButton(UINT nHit, BOOL bEnable)
{
    CZUDPCaptionButton* pButton = FindCaptionButton(nHit);
    if (pButton != nullptr)
        pButton->m_bEnabled = bEnable;
    return pButton;
}

CZUDPCaptionButton* CZUDPDockingControlBar::CaptionButtonAtPoint(CPoint ptScreen) const
{
    if (m_hWnd == nullptr)
        return nullptr;
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i) {
        auto* pButton = (CZUDPCaptionButton*)m_arrButtons[i];
        CRect rect = pButton->GetRect();
        rect.OffsetRect(rectWindow.TopLeft());
        if (rect.PtInRect(ptScreen))
            return pButton;
    }
    return nullptr;
}

void CZUDPDockingControlBar::RedrawCaptionButton(CZUDPCaptionButton* pButton)
{
    if (pButton == nullptr || !pButton->m_bEnabled || m_hWnd == nullptr)
        return;
    m_rectRedrawButton = pButton->GetRect();
    SendMessage(WM_NCPAINT);
    m_rectRedrawButton.SetRectEmpty();
    UpdateWindow();
}

void CZUDPDockingControlBar::UpdateCaptionTooltipRects()
{
    if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr || m_hWnd == nullptr)
        return;
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    CPoint ptOrigin = rectWindow.TopLeft();
    if (CWnd* pParent = GetParent())
        pParent->ScreenToClient(&ptOrigin);
    const INT_PTR nTools = m_pToolTip->GetToolCount();
    for (INT_PTR i = 0; i < m_arrButtons.GetSize() && i < nTools; ++i) {
        CRect rect = ((CZUDPCaptionButton*)m_arrButtons[i])->GetRect();
        rect.OffsetRect(ptOrigin);
        m_pToolTip->SetToolRect(this, (UINT_PTR)(i + 1), &rect);
    }
}

BOOL CZUDPDockingControlBar::GetCaptionTipText(UINT_PTR nToolId, CString& strText) const
{
    if (nToolId < 1 || (INT_PTR)nToolId > m_arrButtons.GetSize())
        return FALSE;
    auto* pButton = (CZUDPCaptionButton*)m_arrButtons[(INT_PTR)nToolId - 1];
    if (pButton->GetCustomToolTip(strText))
        return TRUE;
    UINT nID = 0;
    switch (nToolId) {
    case 1:
        nID = IDS_ZUDP_TAB_CLOSE;
        break;
    case 2:
        nID = (IsKeyDown(VK_CONTROL) && IsAutoHideGroupMember()) ? IDS_ZUDP_PANE_AUTOHIDE_ALL : IDS_ZUDP_MINIFRAME_AUTOHIDE;
        break;
    case 3:
        nID = IDS_ZUDP_PANE_WINDOW_POSITION;
        break;
    default:
        return FALSE;
    }
    return strText.LoadString(nID);
}

BOOL CZUDPDockingControlBar::OnNeedTipText(UINT, NMHDR* pNMH, LRESULT* pResult)
{
    *pResult = 0;
    if (m_pToolTip == nullptr || pNMH->hwndFrom != m_pToolTip->GetSafeHwnd())
        return FALSE;
    // One buffer for every pane, made on first use.
    static CString* s_pTip = new CString;
    if (!GetCaptionTipText(pNMH->idFrom, *s_pTip))
        return FALSE;
    reinterpret_cast<NMTTDISPINFOA*>(pNMH)->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(*s_pTip));
    return TRUE;
}

// ---------------------------------------------------------------------------
// Non-client layout, paint and hit test

void CZUDPDockingControlBar::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    Default();
    (void)bCalcValidRects;
    CRect& rectClient = *reinterpret_cast<CRect*>(&lpncsp->rgrc[0]);
    if (IsFloating()) {
        for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i)
            ((CZUDPCaptionButton*)m_arrButtons[i])->m_bHidden = TRUE;
        return;
    }
    const CRect rectProposed = rectClient;
    const int h = GetCaptionHeight();
    rectClient.top += h;
    const CSize size = CZUDPCaptionButton::GetSize();
    int xRight = rectProposed.right - s_nButtonMargin - size.cx;
    int xLeft = rectProposed.left + s_nButtonMargin;
    const int y = rectProposed.top + (h - size.cy) / 2;
    for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i) {
        auto* pButton = (CZUDPCaptionButton*)m_arrButtons[i];
        if (h <= 0) {
            pButton->m_bHidden = TRUE;
            continue;
        }
        const UINT nHit = pButton->GetHitCode();
        pButton->m_bHidden = (nHit == ZUDP_PANE_HIT_PIN && !CanAutoHide()) ||
                             (nHit == ZUDP_PANE_HIT_CLOSE && !CanClose()) ||
                             (nHit == ZUDP_PANE_HIT_MENU && !g_paneCaptionMenuButton);
        pButton->m_bPushed = FALSE;
        pButton->m_bFocused = FALSE;
        if (pButton->m_bLeftAlign) {
            pButton->m_ptOrigin = CPoint(xLeft - rectProposed.left, y - rectProposed.top);
            if (!pButton->m_bHidden)
                xLeft += size.cx + s_nButtonMargin;
        } else {
            pButton->m_ptOrigin = CPoint(xRight - rectProposed.left, y - rectProposed.top);
            if (!pButton->m_bHidden)
                xRight -= size.cx + s_nButtonMargin;
        }
    }
    if (h > 0) {
        // A left-aligned button that would reach into the right-aligned
        // group does not show.
        for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i) {
            auto* pButton = (CZUDPCaptionButton*)m_arrButtons[i];
            if (pButton->m_bLeftAlign)
                pButton->m_bHidden = pButton->m_ptOrigin.x + rectProposed.left >= xRight;
        }
    }
    rectClient.NormalizeRect();
    UpdateCaptionTooltipRects();
}

void CZUDPDockingControlBar::EraseNonClientArea(CDC* pDC, CRect rectWindow)
{
    CZUDPVisualManager::GetActiveManager()->FillBarBackground(pDC, this, rectWindow, rectWindow, TRUE);
}

void CZUDPDockingControlBar::DrawCaption(CDC* pDC, CRect rectCaption)
{
    CRect rectButtons(rectCaption.right, rectCaption.bottom, rectCaption.right, rectCaption.bottom);
    int xRightLimit = rectCaption.right;
    int xLeftLimit = rectCaption.left;
    BOOL bRightFound = FALSE, bLeftFound = FALSE;
    for (INT_PTR i = m_arrButtons.GetSize() - 1; i >= 0; --i) {
        auto* pButton = (CZUDPCaptionButton*)m_arrButtons[i];
        if (pButton->m_bHidden)
            continue;
        const CRect rect = pButton->GetRect();
        if (!pButton->m_bLeftAlign && !bRightFound) {
            bRightFound = TRUE;
            xRightLimit = rect.left;
            rectButtons = rect;
        } else if (pButton->m_bLeftAlign && !bLeftFound) {
            bLeftFound = TRUE;
            xLeftLimit = rect.right;
        }
    }
    const COLORREF clrText =
        CZUDPVisualManager::GetActiveManager()->FillDockingBarCaption(pDC, this, m_bActive, rectCaption, rectButtons);
    for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i)
        ((CZUDPCaptionButton*)m_arrButtons[i])->m_clrForeground = clrText;

    CString strText;
    GetWindowText(strText);
    CRect rectText(xLeftLimit, rectCaption.top + 1, xRightLimit, rectCaption.bottom);
    rectText.DeflateRect(2 * s_nButtonMargin, 0);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    CFont* pOldFont = pDC->SelectObject(&g_uiEnvironment.m_fontRegular);
    pDC->DrawText(strText, &rectText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    pDC->SelectObject(pOldFont);
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nOldMode);
}

void CZUDPDockingControlBar::OnNcPaint()
{
    CWindowDC dc(this);
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    const CRect rectAll(0, 0, rectWindow.Width(), rectWindow.Height());
    // In the window DC's own coordinates, right for a mirrored pane too.
    const CRect rectClient = GetClientRectInWindow(m_hWnd);
    dc.ExcludeClipRect(&rectClient);
    if (!m_rectRedrawButton.IsRectEmpty()) {
        CRgn rgn;
        rgn.CreateRectRgnIndirect(&m_rectRedrawButton);
        dc.SelectClipRgn(&rgn);
    }
    dc.IntersectClipRect(&rectAll);

    auto paint = [&](CDC* pDC) {
        EraseNonClientArea(pDC, rectAll);
        const int h = GetCaptionHeight();
        if (h <= 0)
            return;
        DrawCaption(pDC, CRect(rectClient.left, 0, rectAll.right, h - 2));
        for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i) {
            auto* pButton = (CZUDPCaptionButton*)m_arrButtons[i];
            const UINT nHit = pButton->GetHitCode();
            const BOOL bState = nHit == ZUDP_PANE_HIT_MENU ? TRUE : nHit == ZUDP_PANE_HIT_PIN ? m_bAutoHideMode : FALSE;
            pButton->Draw(pDC, m_bActive, IsHorizontal(), bState, FALSE);
            pButton->m_clrForeground = (COLORREF)-1;
        }
    };

    CDC dcMem;
    CBitmap bitmap;
    if (dcMem.CreateCompatibleDC(&dc) && bitmap.CreateCompatibleBitmap(&dc, rectAll.Width(), rectAll.Height())) {
        CBitmap* pOld = dcMem.SelectObject(&bitmap);
        paint(&dcMem);
        dc.BitBlt(0, 0, rectAll.Width(), rectAll.Height(), &dcMem, 0, 0, SRCCOPY);
        dcMem.SelectObject(pOld);
    } else {
        paint(&dc);
    }
    dc.SelectClipRgn((HRGN)nullptr);
}

void CZUDPDockingControlBar::OnPaint()
{
    // BeginPaint and EndPaint end the paint cycle as for every window; the
    // client area the children leave free gets the bar background.
    CPaintDC dc(this);
    // The pane repaints whole (a slide out of its strip ends with a paint
    // at once): the thread's kept surface, not a paint buffer made and
    // filled for every paint, which costs more than the pane's drawing.
    CZUDPMemDC memDC(dc, this, CZUDPMemDC::keptSurface);
    PaintBar(&memDC.GetDC());
}

int CZUDPDockingControlBar::HitTestCaption(CPoint ptScreen, BOOL bDetailed)
{
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    if (!rectWindow.PtInRect(ptScreen))
        return 0;
    CZUDPDockManager* pManager = GetSiteDockManager();
    if (pManager != nullptr && !pManager->IsLayoutUpdateLocked()) {
        if (CZUDPCaptionButton* pButton = CaptionButtonAtPoint(ptScreen))
            return (int)pButton->GetHitCode();
    }
    CRect rectClient;
    GetClientRect(&rectClient);
    ClientToScreen(&rectClient);
    if (rectClient.PtInRect(ptScreen))
        return HTCLIENT;
    if (!IsDocked())
        return -2;
    const CRect rectCaption(rectWindow.left, rectWindow.top + 1, rectWindow.right,
                            rectWindow.top + 1 + GetCaptionHeight());
    if (rectCaption.PtInRect(ptScreen))
        return bDetailed ? HTCAPTION : HTCLIENT;
    return -2;
}

LRESULT CZUDPDockingControlBar::OnNcHitTest(CPoint point)
{
    const int nHit = HitTestCaption(point, FALSE);
    return nHit == -2 ? Default() : nHit;
}

// ---------------------------------------------------------------------------
// The mouse on the caption

void CZUDPDockingControlBar::TrackCaptionButtonHover(CPoint ptScreen)
{
    if (g_activePopupMenu != nullptr)
        return;
    CZUDPCaptionButton* pButton = CaptionButtonAtPoint(ptScreen);
    const UINT nHot = pButton != nullptr ? pButton->GetHitCode() : 0;
    if (pButton != nullptr)
        pButton->m_bFocused = m_nPressedButton == 0 || m_nPressedButton == nHot;
    if (nHot != m_nHotButton) {
        CZUDPCaptionButton* pOld = FindCaptionButton(m_nHotButton);
        if (pOld != nullptr)
            pOld->m_bFocused = FALSE;
        const UINT nOldHot = m_nHotButton;
        m_nHotButton = nHot;
        RedrawCaptionButton(pButton);
        RedrawCaptionButton(pOld);
        if (m_nPressedButton == 0) {
            if (nHot != 0 && nOldHot == 0) {
                SetCapture();
                m_bHoverCapture = TRUE;
            } else if (nHot == 0 && m_bHoverCapture) {
                ReleaseCapture();
                m_bHoverCapture = FALSE;
            }
        }
    }
}

void CZUDPDockingControlBar::ResetCaptionButtonStates()
{
    if (CZUDPCaptionButton* pPressed = FindCaptionButton(m_nPressedButton)) {
        pPressed->m_bPushed = FALSE;
        m_nPressedButton = 0;
        ReleaseCapture();
        RedrawCaptionButton(pPressed);
    }
    m_nPressedButton = 0;
    if (CZUDPCaptionButton* pHot = FindCaptionButton(m_nHotButton)) {
        pHot->m_bFocused = FALSE;
        m_nHotButton = 0;
        ReleaseCapture();
        RedrawCaptionButton(pHot);
    }
    m_nHotButton = 0;
    m_bHoverCapture = FALSE;
}

void CZUDPDockingControlBar::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    if (IsDocked())
        return;
    CZUDPControlBar::OnNcLButtonDown(nHitTest, point);
}

void CZUDPDockingControlBar::OnNcMouseMove(UINT nHitTest, CPoint point)
{
    if (!m_bCaptionDragPending)
        TrackCaptionButtonHover(point);
    CZUDPControlBar::OnNcMouseMove(nHitTest, point);
}

void CZUDPDockingControlBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_nHotButton != 0) {
        SetFocus();
        m_nPressedButton = m_nHotButton;
        if (CZUDPCaptionButton* pButton = FindCaptionButton(m_nPressedButton)) {
            pButton->m_bPushed = TRUE;
            RedrawCaptionButton(pButton);
        }
        return;
    }
    CWnd* pChild = GetWindow(GW_CHILD);
    if (pChild != nullptr && pChild->GetWindow(GW_HWNDNEXT) == nullptr)
        pChild->SetFocus();
    if (!IsAutoHideMode() && !IsTabbed()) {
        if (CanFloat())
            m_bCaptionDragPending = TRUE;
        CZUDPControlBar::OnLButtonDown(nFlags, point);
    }
    SetFocus();
}

void CZUDPDockingControlBar::OnMouseMove(UINT nFlags, CPoint point)
{
    const DWORD dwMode = GetDockingMode();
    if (dwMode & ZUDP_DOCK_IMMEDIATE) {
        const BOOL bCaptured = ::GetCapture() == m_hWnd;
        const BOOL bLeftDown = IsKeyDownNow(VK_LBUTTON) || (nFlags & MK_LBUTTON);
        if ((m_bDragging != 0) != bCaptured || !bLeftDown) {
            if (!m_bHoverCapture && bCaptured)
                ReleaseCapture();
            if (!m_bHoverCapture) {
                m_bDragging = FALSE;
                m_bCaptionDragPending = FALSE;
            }
        }
        if (m_bCaptionDragPending) {
            CPoint ptScreen = point;
            ClientToScreen(&ptScreen);
            CRect rectWindow;
            GetWindowRect(&rectWindow);
            if (rectWindow.PtInRect(ptScreen))
                m_bCursorWasInside = TRUE;
            const CPoint ptLast = m_ptDragStart;
            OffsetVirtualRect(point.x - ptLast.x, point.y - ptLast.y);
            const int cx = ::GetSystemMetrics(SM_CXDRAG), cy = ::GetSystemMetrics(SM_CYDRAG);
            if ((abs(point.x - ptLast.x) <= cx && abs(point.y - ptLast.y) <= cy) || !m_bCursorWasInside)
                return;
            m_bCaptionDragPending = FALSE;
            m_bCursorWasInside = FALSE;
            CRect rectFloat = m_recentDockInfo.m_rectRecentFloatingRect;
            FloatBar(rectFloat, ZUDP_DOCK_BY_MOUSE);
            CZUDPGlobalUtils utils;
            utils.ForceFrameRelayout(GetSiteDockManager(), TRUE);
            return;
        }
    } else if ((dwMode & ZUDP_DOCK_OUTLINE) && m_bCaptionDragPending) {
        CZUDPControlBar::OnMouseMove(nFlags, point);
        return;
    }
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    TrackCaptionButtonHover(ptScreen);
}

void CZUDPDockingControlBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_bCaptionDragPending = FALSE;
    if (m_nPressedButton == 0) {
        CZUDPControlBar::OnLButtonUp(nFlags, point);
        return;
    }
    const UINT nPressed = m_nPressedButton;
    const BOOL bSame = m_nHotButton == nPressed;
    ResetCaptionButtonStates();
    // A caption button's menu runs a loop of its own, and a close may end
    // the pane: the pane (and this object) may be gone after either.
    const HWND hWnd = m_hWnd;
    if (bSame) {
        if (nPressed == ZUDP_PANE_HIT_PIN) {
            // The pin's release ends here without the default processing.
            OnPinButton(IsKeyDown(VK_CONTROL) && IsAutoHideGroupMember());
            return;
        }
        if (nPressed == ZUDP_PANE_HIT_CLOSE)
            HandleCloseButton();
        else
            OnCaptionButtonClick(nPressed);
    }
    if (IsLiveWindowOf(hWnd, this))
        Default();
}

void CZUDPDockingControlBar::HandleCloseButton()
{
    // The frame the pane answers to (the active in-place frame, else its
    // top-level frame) has a say; the library's frames let it close.
    CZUDPFrameDockSite* pSite = ButtonTooltipSiteOf(GetTopLevelFrameOrInPlace(this), FALSE);
    if (pSite != nullptr && !pSite->CanCloseDockingPane(this))
        return;
    OnPressCloseButton();
}

void CZUDPDockingControlBar::OnPressCloseButton()
{
    CFrameWnd* pFrame = GetEnclosingFrame(this);
    if (pFrame != nullptr && pFrame->SendMessage(ZUDM_ON_PRESS_CLOSE_BUTTON, 0, (LPARAM)this) != 0)
        return;
    if (IsAutoHideMode()) {
        // Back from its strip a tabbed pane may hand its tabs to the pane
        // that holds its place now, and go.
        const HWND hWnd = m_hWnd;
        SetAutoHideMode(FALSE, GetDockedSide(), nullptr, TRUE);
        if (!IsLiveWindowOf(hWnd, this))
            return;
    }
    ShowBar(FALSE, FALSE, FALSE);
    RecalcParentLayout();
}

void CZUDPDockingControlBar::OnRButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
    SetFocus();
    // The focus drew the caption anew, which an open popup's shadow shows
    // as it was behind it.
    if (IsLiveWindow(g_activePopupMenu))
        CZUDPPopupMenu::RefreshAllShadows();
    Default();
}

void CZUDPDockingControlBar::OnCancelMode()
{
    ResetCaptionButtonStates();
    m_bCaptionDragPending = FALSE;
    CZUDPControlBar::OnCancelMode();
}

void CZUDPDockingControlBar::OnContextMenu(CWnd* pWnd, CPoint point)
{
    if (m_bCaptionDragPending)
        return;
    if (m_bHoverCapture)
        ResetCaptionButtonStates();
    CZUDPControlBar::OnContextMenu(pWnd, point);
}

void CZUDPDockingControlBar::OnSetFocus(CWnd* pOldWnd)
{
    CZUDPControlBar::OnSetFocus(pOldWnd);
    // A group's frame gives the focus back to the pane that had it last.
    if (auto* pMulti = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, GetParentMiniFrame(TRUE)))
        pMulti->SetLastFocusedPane(m_hWnd);
}

LRESULT CZUDPDockingControlBar::OnSetText(WPARAM, LPARAM lParam)
{
    const LRESULT lResult = Default();
    const UINT nFrameChanged = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    if (IsTabbed()) {
        // A tab shows its pane's text as its label.  Setting the label
        // sets the pane's text again, which then finds the label it keeps
        // equal (an icon-only tab's label reads as "", so the label shown
        // would differ every time).
        HWND hWndTab = nullptr;
        CZUDPBaseTabWnd* pTabWnd = GetContainerTabWnd(hWndTab);
        const int iTab = pTabWnd != nullptr ? pTabWnd->FindTabByWindow(hWndTab) : -1;
        const CString strText(lParam != 0 ? reinterpret_cast<LPCTSTR>(lParam) : "");
        CString strLabel;
        if (iTab >= 0 && pTabWnd->GetStoredTabLabel(iTab, strLabel) && strLabel != strText)
            pTabWnd->SetTabLabelText(iTab, strText);
    } else if (m_bAutoHideMode) {
        // The strip's button shows the text: it is drawn again, and the
        // strip takes the button's new length when the frame is laid out.
        if (IsLiveWindow(m_pAutoHideStrip))
            m_pAutoHideStrip->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        SetWindowPos(nullptr, 0, 0, 0, 0, nFrameChanged);
        RecalcParentLayout();
    } else {
        if (auto* pMulti = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, GetParentMiniFrame(TRUE)))
            pMulti->OnBarSetChanged();
        if (CZUDPMiniFrameWnd* pFrame = GetParentMiniFrame(TRUE))
            pFrame->SetWindowPos(nullptr, 0, 0, 0, 0, nFrameChanged);
        else
            SetWindowPos(nullptr, 0, 0, 0, 0, nFrameChanged);
    }
    return lResult;
}

BOOL CZUDPDockingControlBar::PreTranslateMessage(MSG* pMsg)
{
    CZUDPToolTipProvider::RelayToolTipMessage(m_pToolTip, pMsg);
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        if ((GetDockingMode() & ZUDP_DOCK_OUTLINE) && m_bCaptionDragPending) {
            PostMessage(WM_CANCELMODE);
            return TRUE;
        }
    }
    return CZUDPControlBar::PreTranslateMessage(pMsg);
}

void CZUDPDockingControlBar::UpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CZUDPControlBar::UpdateCmdUI(pTarget, bDisableIfNoHndler);
    CWnd* pFocus = CWnd::GetFocus();
    const BOOL bActive = pFocus != nullptr && (pFocus->m_hWnd == m_hWnd || ::IsChild(m_hWnd, pFocus->m_hWnd));
    if (bActive != m_bActive) {
        m_bActive = bActive;
        SendMessage(WM_NCPAINT);
    }
}

// ---------------------------------------------------------------------------
// State and archive

BOOL CZUDPDockingControlBar::IsBarVisible() const
{
    if (!m_bAutoHideMode)
        return CZUDPControlBar::IsBarVisible();
    // While every pane goes or comes back at once, an auto-hidden pane
    // counts as shown when its strip is.
    return IsHidingAllBars() && IsLiveWindow(m_pAutoHideStrip) && m_pAutoHideStrip->IsWindowVisible();
}

BOOL CZUDPDockingControlBar::IsInMultiPaneFrame() const
{
    CWnd* pFrame = GetParentMiniFrame(TRUE);
    return pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CZUDPMultiMiniFrameWnd));
}

BOOL CZUDPDockingControlBar::CanAcceptBar(const CZUDPBaseControlBar* pBar) const
{
    return pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CZUDPDockingControlBar)) &&
           (IsDocked() || IsInMultiPaneFrame());
}

// What a floating frame holds may dock onto this pane: the frame knows its
// own content (a lone pane, or a group of which one pane must fit).
BOOL CZUDPDockingControlBar::CanAcceptMiniFrame(CWnd* pMiniFrame) const
{
    auto* pFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, pMiniFrame);
    return pFrame != nullptr && pFrame->CanAttachTo(const_cast<CZUDPDockingControlBar*>(this));
}

CSize CZUDPDockingControlBar::CalcStretchSize(BOOL, BOOL)
{
    CRect rect;
    if (m_hWnd != nullptr)
        GetWindowRect(&rect);
    return rect.Size();
}

void CZUDPDockingControlBar::Serialize(CArchive& ar)
{
    CZUDPBaseControlBar::Serialize(ar);
    CZUDPRecentDockInfo& info = m_recentDockInfo;
    if (ar.IsStoring()) {
        if (CZUDPMiniFrameWnd* pFrame = GetParentMiniFrame(TRUE))
            pFrame->GetWindowRect(&info.m_rectRecentFloatingRect);
        else
            StoreRecentDockedRect();
        // Both places as a load takes them, no larger than a window can
        // be here: a hidden pane a layout left larger (a tabbed pane kept
        // in its group for its closed tab as the group was pinned away
        // whole) was written so at the first close and as it was read at
        // every later one.
        const CSize sizeMax = LargestLayoutWindowSize(nullptr);
        const CRect f = BoundedLayoutRect(info.m_rectRecentFloatingRect, sizeMax);
        ar << (int)f.left << (int)f.top << (int)f.right << (int)f.bottom;
        // The record's docked rect, just refreshed for a docked pane.
        const CRect d = BoundedLayoutRect(info.m_recentDockedInfo.m_rectDockedRect, sizeMax);
        ar << (int)d.left << (int)d.top << (int)d.right << (int)d.bottom;
        ar << (int)(IsFloating() ? 1 : 0);
        return;
    }
    int v[9] = {};
    for (int& n : v)
        ar >> n;  // a short read raises the archive's end-of-file error
    // A place larger than any window this desktop can size is not one a
    // pane floated or docked at (a pane the load makes is made at its
    // docked place).
    const CSize sizeMax = LargestLayoutWindowSize(nullptr);
    info.m_rectRecentFloatingRect = BoundedLayoutRect(CRect(v[0], v[1], v[2], v[3]), sizeMax);
    m_rectRecentDocked = BoundedLayoutRect(CRect(v[4], v[5], v[6], v[7]), sizeMax);
    info.m_recentDockedInfo.m_rectDockedRect = m_rectRecentDocked;
    m_bRecentFloating = v[8] != 0;
}

void CZUDPDockingControlBar::CopyDockingStateFrom(const CZUDPDockingControlBar* pOther)
{
    if (pOther == nullptr)
        return;
    CopyStateFrom(pOther);
    m_rectSlideOut = pOther->m_rectSlideOut;
    m_nSlideMode = pOther->m_nSlideMode;
    m_nLastPercent = pOther->m_nLastPercent;
    m_bAutoHideGroupMember = pOther->m_bAutoHideGroupMember;
}

// ---------------------------------------------------------------------------
// Docking

CZUDPSlider* CZUDPDockingControlBar::GetDefaultSlider() const
{
    if (m_pDefaultSlider == nullptr || m_hDefaultSlider == nullptr)
        return m_pDefaultSlider;
    return CWnd::FromHandlePermanent(m_hDefaultSlider) == m_pDefaultSlider ? m_pDefaultSlider : nullptr;
}

void CZUDPDockingControlBar::LinkDefaultSlider(CZUDPSlider* pSlider)
{
    m_pDefaultSlider = pSlider;
    m_hDefaultSlider = pSlider != nullptr ? pSlider->m_hWnd : nullptr;
    // Docked under another slider than the one its recent docked place is
    // in, the pane has left that place for good: the place is forgotten,
    // and its emptied slider goes.  An auto-hidden pane's own slider is no
    // docked place: the pane goes back to its recent place when unpinned.
    const HWND hRecent = m_recentDockInfo.m_hRecentDefaultSlider;
    if (pSlider != nullptr && !pSlider->IsAutoHideMode() && hRecent != nullptr && hRecent != pSlider->m_hWnd) {
        m_recentDockInfo.m_recentDockedInfo.ReleaseNodes();
        m_recentDockInfo.m_hRecentDefaultSlider = nullptr;
        CZUDPSlider::PostReleaseIfEmpty(hRecent);
    }
}

void CZUDPDockingControlBar::SetDefaultSlider(CZUDPSlider* pSlider)
{
    CZUDPSlider* pCurrent = GetDefaultSlider();
    // Cleared first: the old slider may destroy itself when its tree empties.
    LinkDefaultSlider(pSlider);
    if (pCurrent != nullptr && pCurrent != pSlider)
        pCurrent->RemovePane(this);
}

CZUDPSlider* CZUDPDockingControlBar::CreateDefaultSlider(DWORD dwAlignment, CWnd* pDockSite, CRuntimeClass* pSliderClass)
{
    if (pDockSite == nullptr || pDockSite->GetSafeHwnd() == nullptr)
        return nullptr;
    CRuntimeClass* pClass = pSliderClass != nullptr ? pSliderClass
                            : g_sliderClass != nullptr ? g_sliderClass
                                                       : RUNTIME_CLASS(CZUDPSlider);
    CObject* pObject = pClass->CreateObject();
    CZUDPSlider* pSlider = DYNAMIC_DOWNCAST(CZUDPSlider, pObject);
    if (pSlider == nullptr) {
        delete pObject;
        return nullptr;
    }
    pSlider->Init(TRUE);
    const DWORD dwSide = dwAlignment & CBRS_ALIGN_ANY;
    const DWORD dwStyle = CZUDPSlider::kVisibleBit | ((dwSide & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0
                                                          ? CZUDPSlider::kVertical
                                                          : CZUDPSlider::kHorizontal);
    const int w = CZUDPSlider::kDefaultWidth;
    if (!pSlider->CreateSliderDefault(dwStyle, CRect(0, 0, w, w), pDockSite, -1)) {
        if (pSlider->m_hWnd != nullptr)
            pSlider->DestroyWindow();  // deletes itself with its window
        else
            delete pSlider;
        return nullptr;
    }
    pSlider->SetDockedSide(dwSide);
    return pSlider;
}

CFrameWnd* CZUDPDockingControlBar::FrameForDocking() const
{
    CWnd* pSite = GetDockSiteFrame();
    if (pSite != nullptr && pSite->GetSafeHwnd() != nullptr && pSite->IsKindOf(RUNTIME_CLASS(CFrameWnd)) &&
        !pSite->IsKindOf(RUNTIME_CLASS(CZUDPMiniFrameWnd)))
        return static_cast<CFrameWnd*>(pSite);
    return GetEnclosingFrame(const_cast<CZUDPDockingControlBar*>(this));
}

void CZUDPDockingControlBar::AdjustToSlider()
{
    CZUDPSlider* pSlider = GetDefaultSlider();
    if (pSlider == nullptr || m_hWnd == nullptr)
        return;
    CRect rectTree;
    pSlider->GetTreeRect(rectTree);
    if (rectTree.IsRectEmpty())
        return;
    CRect rectPane;
    GetWindowRect(&rectPane);
    CRect rectBoth;
    rectBoth.UnionRect(&rectPane, &rectTree);
    if (rectBoth == rectTree)
        return;
    // A pane outside its group comes back into it at its share, on its
    // side of its node's split: its group lays it out by that share, as
    // it does a pane whose place the rest of the node took while it was
    // away.  (The whole of the group would leave the node two parts that
    // each fill it, and the share of the wrong one would split it.)
    BOOL bFirst = TRUE;
    if (CZUDPBarContainer* pNode = pSlider->FindNodeOf(this, bFirst)) {
        const BOOL bHorz = pNode->IsHorizontal();
        const int nShare = std::clamp(m_nLastPercent, 1, 99);
        const int nExtent = (bHorz ? rectTree.Height() : rectTree.Width()) * nShare / 100;
        LONG& nNear = bHorz ? rectTree.top : rectTree.left;
        LONG& nFar = bHorz ? rectTree.bottom : rectTree.right;
        if (bFirst)
            nFar = nNear + nExtent;
        else
            nNear = nFar - nExtent;
    }
    if (CWnd* pParent = GetParent())
        pParent->ScreenToClient(&rectTree);
    SetWindowPos(nullptr, rectTree.left, rectTree.top, rectTree.Width(), rectTree.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CZUDPDockingControlBar::ReplacePaneWith(CZUDPDockingControlBar* pNew, int nDockMethod, BOOL bRegister)
{
    (void)nDockMethod;
    if (pNew == nullptr || pNew == this)
        return FALSE;
    if (CZUDPMiniFrameWnd* pFrame = GetParentMiniFrame(TRUE)) {
        pFrame->ReplaceHostedBar(this, pNew);
        return TRUE;
    }
    CZUDPSlider* pSlider = GetDefaultSlider();
    if (pSlider == nullptr || !pSlider->ReplacePane(this, pNew))
        return FALSE;
    // The tree no longer holds this pane: the link goes without a removal.
    LinkDefaultSlider(nullptr);
    UnregisterBarFromSite(this, FALSE, FALSE, FALSE, bRegister ? pNew : nullptr);
    return TRUE;
}

void CZUDPDockingControlBar::UndockBar(BOOL bKeepLayout)
{
    if (CZUDPMiniFrameWnd* pFrame = GetParentMiniFrame(TRUE)) {
        pFrame->RemoveHostedBar(this);
        return;
    }
    ClearDefaultSlider();
    UnregisterBarFromSite(this, FALSE, !bKeepLayout);
    if (!bKeepLayout)
        RecalcParentLayout();
}

void CZUDPDockingControlBar::LeaveDockBar(CWnd* pNewParent, BOOL bKeepLayout)
{
    if (pNewParent != nullptr && (pNewParent->IsKindOf(RUNTIME_CLASS(CZUDPMiniFrameWnd)) ||
                                  pNewParent->IsKindOf(RUNTIME_CLASS(CZUDPTabWnd)) ||
                                  pNewParent->IsKindOf(RUNTIME_CLASS(CZUDPMDIChildWnd))))
        UndockBar(bKeepLayout);
    CZUDPControlBar::LeaveDockBar(pNewParent, bKeepLayout);
}

void CZUDPDockingControlBar::RefreshDockBarLink(CWnd* pOldParent)
{
    CZUDPControlBar::RefreshDockBarLink(pOldParent);
    // A pane that now floats, alone or as a tab of a floating tabbed pane,
    // is found by its id among the floating bars.
    if (m_hWnd != nullptr)
        if (CZUDPMiniFrameWnd* pFrame = GetParentMiniFrame(TRUE))
            pFrame->UpdateFloatingBarMap(this, TRUE);
}

void CZUDPDockingControlBar::ShowBar(BOOL bShow, BOOL bDelay, BOOL bActivate)
{
    if (m_bAutoHideMode) {
        ShowAutoHidden(bShow, bActivate);
        return;
    }
    if (IsTabbedDocument()) {
        // The document's child window stands for the pane: hiding the pane
        // closes it, which gives the pane back to the frame's layout.
        CWnd* pChild = GetParent();
        if (bShow)
            ShowWindow(SW_SHOW);
        else if (pChild != nullptr && pChild->IsKindOf(RUNTIME_CLASS(CZUDPMDIChildWnd)))
            pChild->SendMessage(WM_CLOSE);
        else
            ShowWindow(SW_HIDE);
        return;
    }
    if (!IsTabbed())
        if (auto* pMulti = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, GetParentMiniFrame(TRUE))) {
            // The group hides its frame with its last visible pane.
            pMulti->ShowHostedBarIn(this, bShow);
            if (bShow && bActivate && CanTakeFocus())
                SetFocus();
            return;
        }
    if (IsFloating() || IsTabbed() || GetParentMiniFrame(TRUE) != nullptr) {
        CZUDPControlBar::ShowBar(bShow, bDelay, bActivate);
        return;
    }
    // A pane shown again in its group comes back inside it.  Its window
    // kept whatever place it had as it hid, which the group may have moved
    // or left since (a group pinned away whole leaves its hidden panes
    // anywhere): measured with its group, that place would decide the
    // split instead of the pane's share, and differently in each run.  So
    // the group is measured before the pane shows, without it.
    CZUDPSlider* pSlider = GetDefaultSlider();
    if (bShow && pSlider != nullptr) {
        m_nLastPercent = PercentOnShow(m_nLastPercent);
        AdjustToSlider();
    }
    ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    if (pSlider != nullptr) {
        // The tree hands a hidden pane's space to the rest and splits
        // again by the shares when it comes back.
        pSlider->ShowPane(this, bShow);
    }
    if (!bDelay)
        RecalcParentLayout();
}

namespace {
// The shares a part of a node comes back with, from its own outwards: its
// own, that of each node around it that shows no pane, and, where the walk
// reaches a node that shows one, that of the part beside them (the windows
// would give that part the whole node).  A node that shows a pane splits
// by what it shows: its share is taken from its windows at the load.
std::vector<int> SharesOutwardFromPart(const CZUDPBarContainer* pNode, BOOL bFirst, int nOwnShare)
{
    std::vector<int> shares{nOwnShare};
    const int nMax = CZUDPControlBar::s_nMaxClosedPartShares;
    const CZUDPBarContainer* pFrom = nullptr;  // the node the walk came up from
    while (pNode->GetParentNode() != nullptr && !pNode->HasVisiblePane() && int(shares.size()) < nMax) {
        // The shares go with the layout as it is written: a node the next
        // start lets go is not, and what it holds takes its share of its
        // parent there.
        const CZUDPBarContainer* pWritten = pNode;
        while (pWritten->GetParentNode()->IsLetGoWhenRead())
            pWritten = pWritten->GetParentNode();
        // A node alone in its parent (nothing beside it, no part kept
        // there) is the whole of it, whatever share it had before its
        // sibling went: a start that makes the group again gives it no
        // other, as nothing of it shows.
        const CZUDPBarContainer* pParent = pWritten->GetParentNode();
        const BOOL bWrittenFirst = pParent->GetFirstNode() == pWritten;
        const BOOL bAlone = (bWrittenFirst ? pParent->GetSecondPane() : pParent->GetFirstPane()) == nullptr &&
                            (bWrittenFirst ? pParent->GetSecondNode() : pParent->GetFirstNode()) == nullptr &&
                            pParent->KeptForPaneId(!bWrittenFirst) == 0;
        shares.push_back(bAlone ? 100 : pWritten->GetPercent());
        pFrom = pWritten;
        pNode = pWritten->GetParentNode();
    }
    if (pNode->HasVisiblePane() && int(shares.size()) < nMax) {
        const BOOL bPartFirst = pFrom != nullptr ? pNode->GetFirstNode() == pFrom : bFirst;
        const CZUDPDockingControlBar* pOther = bPartFirst ? pNode->GetSecondPane() : pNode->GetFirstPane();
        const CZUDPBarContainer* pOtherNode = bPartFirst ? pNode->GetSecondNode() : pNode->GetFirstNode();
        if (pOther != nullptr)
            shares.push_back(pOther->GetLastPercent());
        else if (pOtherNode != nullptr)
            shares.push_back(pOtherNode->GetPercent());
    }
    return shares;
}
} // namespace

std::vector<int> CZUDPDockingControlBar::ClosedPartShares() const
{
    // A tab keeps those of the tabbed pane that holds it: a tabbed pane
    // without an id of its own keeps no state, and the load makes it anew.
    if (IsTabbed()) {
        const CZUDPBaseTabbedBar* pTabbed = GetParentTabbedBar();
        return pTabbed != nullptr ? pTabbed->SharesClosedInGroup() : std::vector<int>();
    }
    // Panes without an id share one state: none keeps shares there.
    const int nID = m_hWnd != nullptr ? GetDlgCtrlID() : 0;
    if (nID == 0 || nID == -1 || nID == 0xFFFF)
        return {};
    std::vector<int> shares = SharesClosedInGroup();
    return !shares.empty() ? shares : SharesKeptForAwayPane();
}

std::vector<int> CZUDPDockingControlBar::SharesClosedInGroup() const
{
    CZUDPSlider* pSlider = GetDefaultSlider();
    if (m_hWnd == nullptr || (GetStyle() & WS_VISIBLE) != 0 || m_bAutoHideMode || IsTabbed() ||
        IsTabbedDocument() || GetParentMiniFrame(TRUE) != nullptr || pSlider == nullptr ||
        pSlider->IsAutoHideMode() || pSlider->GetManager() == nullptr)
        return {};
    BOOL bFirst = FALSE;
    const CZUDPBarContainer* pNode =
        pSlider->GetManager()->FindNodeOf(const_cast<CZUDPDockingControlBar*>(this), bFirst);
    return pNode != nullptr ? SharesOutwardFromPart(pNode, bFirst, m_nLastPercent) : std::vector<int>();
}

std::vector<int> CZUDPDockingControlBar::SharesKeptForAwayPane() const
{
    // A floating pane stays floating at the next start: only one pinned
    // to a strip or shown as a tabbed document goes back into its part
    // there first.
    const int nID = m_hWnd != nullptr ? GetDlgCtrlID() : 0;
    if (nID == 0 || nID == -1 || nID == 0xFFFF || (!m_bAutoHideMode && !IsTabbedDocument()) || IsTabbed() ||
        GetParentMiniFrame(TRUE) != nullptr)
        return {};
    const CZUDPRecentDockInfo& info = m_recentDockInfo;
    CZUDPSlider* pSlider = info.GetRecentSlider();
    CZUDPBarContainer* pNode = info.GetRecentContainer(TRUE);
    if (pNode == nullptr)
        pNode = info.GetRecentTabContainer(TRUE);
    if (pNode == nullptr || pSlider == nullptr || !pSlider->IsDefault() || pSlider->IsAutoHideMode() ||
        pSlider->GetManager() == nullptr || pSlider->GetManager()->GetRoot() == nullptr ||
        pSlider->GetManager()->GetRoot()->FindNode(pNode, 3) == nullptr)
        return {};
    // Only the pane the part is kept for goes back into it at the load;
    // one a pane holds (the tabbed pane it comes back to as a tab) is no
    // part of its own.
    const BOOL bFirst = info.IsRecentLeftBar(TRUE);
    if (pNode->KeptForPaneId(bFirst) != nID || IsLiveWindow(bFirst ? pNode->GetFirstPane() : pNode->GetSecondPane()))
        return {};
    return SharesOutwardFromPart(pNode, bFirst, info.GetRecentPercent(TRUE));
}

void CZUDPDockingControlBar::OnDocked()
{
    if (m_hWnd == nullptr)
        return;
    if (!g_restoringDockLayout)
        SetFocus();
    if (GetDockingMode() & ZUDP_DOCK_IMMEDIATE) {
        CPoint pt;
        g_frameworkSeams.cursorPos(&pt);
        ScreenToClient(&pt);
        m_ptDragStart = pt;
    }
    // Docked, the pane is no floating bar any more: a lookup by its id
    // must not find it there.
    if (GetDlgCtrlID() != 0 && GetParentMiniFrame(TRUE) == nullptr)
        if (CZUDPMiniFrameWnd::FindFloatingBar((UINT)GetDlgCtrlID()) == this)
            g_floatingBarMap.RemoveKey((UINT)GetDlgCtrlID());
}

BOOL CZUDPDockingControlBar::EnterDragMode(BOOL bStoreCursor)
{
    m_bCaptionDragPending = TRUE;
    return CZUDPControlBar::EnterDragMode(bStoreCursor);
}

BOOL CZUDPDockingControlBar::AllowFloating(CRect& rect, int nDockMethod)
{
    const BOOL bAllow = CZUDPControlBar::AllowFloating(rect, nDockMethod);
    if (nDockMethod == ZUDP_DOCK_BY_MOUSE)
        m_bCaptionDragPending = FALSE;
    return bAllow;
}

void CZUDPDockingControlBar::StoreRecentDockInfo()
{
    if (m_hWnd == nullptr)
        return;
    if (IsTabbed()) {
        // The tabbed pane that holds the tab stands for it.
        if (CZUDPBaseTabbedBar* pTabbed = GetParentTabbedBar())
            if (CZUDPDockingControlBar* pHolder = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pTabbed)) {
                pHolder->StoreRecentDockInfo();
                return;
            }
    }
    if (CZUDPMiniFrameWnd* pFrame = GetParentMiniFrame(TRUE)) {
        // A single-pane floating frame keeps its own rectangle; a
        // multi-pane frame stores the place in its tree.
        if (auto* pMulti = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, pFrame))
            pMulti->StoreBarRecentPlace(this);
        else
            CZUDPControlBar::StoreRecentDockInfo();
        return;
    }
    if (CZUDPSlider* pSlider = GetDefaultSlider()) {
        StoreRecentDockedRect();
        pSlider->StorePaneRecentPlace(this);
        return;
    }
    // Neither in a group nor in a dock bar (a tab its tabbed pane just let
    // go, as its tabs are pinned away together): no docked place to
    // record; a pane that has one (its group's) keeps it, not wherever its
    // window was left meanwhile.  A pane never docked (one the program
    // floats as it starts) takes its own rectangle, which it docks at.
    if (GetParentDockBar() == nullptr && m_recentDockInfo.m_hRecentDefaultSlider != nullptr)
        return;
    CZUDPControlBar::StoreRecentDockInfo();
}

void CZUDPDockingControlBar::ConvertToTabbedDocument(BOOL bActivate)
{
    (void)bActivate;
    CZUDPMDIFrameWnd* pFrame = DYNAMIC_DOWNCAST(CZUDPMDIFrameWnd, GetDockSiteFrame());
    if (IsAutoHideMode() || pFrame == nullptr || m_hWnd == nullptr || IsTabbedDocument())
        return;
    if (IsTabbed()) {
        // A tab leaves its tabbed pane for the document; the tabbed pane
        // keeps the place it goes back to.
        CZUDPBaseTabbedBar* pTabbed = GetParentTabbedBar();
        if (pTabbed == nullptr)
            return;
        SyncTabbedParentState();
        if (pFrame->CreateTabbedDocumentChild(this) != nullptr)
            pTabbed->RemovePane(this);
        return;
    }
    pFrame->CreateTabbedDocumentChild(this);
}

void CZUDPDockingControlBar::ToggleTabbedDocument(BOOL bFlag)
{
    if (bFlag)
        ConvertToTabbedDocument(TRUE);
}

void CZUDPDockingControlBar::DrawDragRect(LPCRECT lpRectNew, LPCRECT lpRectOld)
{
    g_dockingSeams.drawDragRect(lpRectNew, CSize(1, 1), lpRectOld, CSize(1, 1));
}

int CZUDPDockingControlBar::HitTestDockTarget(int nSensitivity, CZUDPBaseControlBar*& pTarget)
{
    pTarget = nullptr;
    CWnd* pSite = GetParent();
    if (CZUDPMiniFrameWnd* pFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, pSite))
        pSite = CWnd::FromHandlePermanent(pFrame->GetRecordedOwner());
    CZUDPDockManager* pManager = DockManagerOfFrame(pSite);
    if (pManager == nullptr)
        return 0;
    CPoint pt;
    g_frameworkSeams.cursorPos(&pt);
    return pManager->ClassifyDragPoint(pt, nSensitivity, GetDockableSides(), pTarget, this, this);
}

int CZUDPDockingControlBar::ClassifyDropPoint(CPoint pt, int nSensitivity)
{
    if (m_hWnd == nullptr)
        return ZUDP_DROP_NONE;
    // In a smart drag the guides' centre marker means "into the tabs".
    if (GetDockingMode() & 0x80)
        if (CZUDPDockManager* pManager = GetSiteDockManager())
            if (CZUDPSmartDockingManager* pGuides = pManager->GetSmartDockingManager())
                if (pGuides->IsShown() && pGuides->m_nMarker == 8)
                    return ZUDP_DROP_TABS;
    if (HitTestCaption(pt, TRUE) == HTCAPTION)
        return ZUDP_DROP_TABS;
    CRect rectTop, rectBottom;
    GetTabStripRects(rectTop, rectBottom);
    if (rectTop.PtInRect(pt) || rectBottom.PtInRect(pt))
        return ZUDP_DROP_TABS;
    CRect rect;
    GetWindowRect(&rect);
    if (nSensitivity == -1)
        return rect.PtInRect(pt) ? ZUDP_DROP_BESIDE : ZUDP_DROP_NONE;
    CRect rectInner = rect;
    rectInner.DeflateRect(nSensitivity, nSensitivity);
    return rectInner.PtInRect(pt) ? ZUDP_DROP_NONE : ZUDP_DROP_BESIDE;
}

CZUDPBaseControlBar* CZUDPDockingControlBar::DockByDrag(BOOL& bDocked)
{
    bDocked = FALSE;
    const int s = (GetDockingMode() & 0x80) ? -1 : g_dockSensitivity;
    CZUDPBaseControlBar* pTarget = nullptr;
    const int c = HitTestDockTarget(s, pTarget);
    if (pTarget == this || IsKeyDown(VK_CONTROL))
        return nullptr;
    if (c == ZUDP_DROP_BESIDE) {
        CZUDPMiniFrameWnd* pTargetFrame = pTarget != nullptr ? pTarget->GetParentMiniFrame(TRUE) : nullptr;
        if (auto* pMulti = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, pTargetFrame)) {
            // Beside a pane of a floating group: the group's frame takes
            // the pane, when the pane may float with others.
            if (!(GetBarStyle() & CBRS_FLOAT_MULTI))
                return nullptr;
            bDocked = !pMulti->DockPaneAtCursor(this);
            return this;
        }
        bDocked = HandleMouseDrag(pTarget, nullptr, ZUDP_DOCK_BY_DRAG_END);
        return nullptr;
    }
    if (c == ZUDP_DROP_TABS)
        return DockIntoTabsByDrag(DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pTarget), bDocked);
    return nullptr;
}

CZUDPDockingControlBar* CZUDPDockingControlBar::DockIntoTabsByDrag(CZUDPDockingControlBar* pTarget, BOOL& bDocked)
{
    bDocked = FALSE;
    if (pTarget == nullptr || pTarget == this || !pTarget->CanAcceptBar(this))
        return nullptr;
    UndockBar(FALSE);
    CZUDPDockingControlBar* pInto = DockIntoTabs(pTarget, ZUDP_DOCK_BY_DRAG_END, TRUE);
    bDocked = pInto != nullptr;
    return pInto;
}

BOOL CZUDPDockingControlBar::DockToTarget(CZUDPBaseControlBar* pTarget, LPCRECT lpRect, int nDockMethod)
{
    return DockToTargetWithRect(pTarget, 0, nDockMethod, lpRect);
}

BOOL CZUDPDockingControlBar::DockToTargetAligned(CZUDPBaseControlBar* pTarget, DWORD dwAlignment, int nDockMethod)
{
    return DockToTargetWithRect(pTarget, dwAlignment, nDockMethod, nullptr);
}

BOOL CZUDPDockingControlBar::DockBar(DWORD dwAlignment, LPCRECT lpRect, int nDockMethod, CZUDPBaseControlBar* pTarget,
                                     int nIndex, BOOL bOuterEdge)
{
    (void)pTarget;
    (void)nIndex;
    const int nOldMethod = m_nDockMethodInProgress;
    m_nDockMethodInProgress = nDockMethod;
    const BOOL bDocked = DockToFrameSide(dwAlignment, lpRect, bOuterEdge);
    m_nDockMethodInProgress = nOldMethod;
    return bDocked;
}

BOOL CZUDPDockingControlBar::DockToTargetWithRect(CZUDPBaseControlBar* pTarget, DWORD dwAlignment, int nDockMethod,
                                                  LPCRECT lpRect)
{
    if (m_hWnd == nullptr)
        return FALSE;
    if (pTarget != nullptr && pTarget != this && !pTarget->CanAcceptBar(this))
        return FALSE;
    if (nDockMethod == ZUDP_DOCK_BY_TARGET && (dwAlignment & CBRS_ALIGN_ANY) == 0)
        return FALSE;
    m_bCaptionDragPending = FALSE;
    // The method is put back only on a pane that is still there: a tabbed
    // pane that docks at its recent place into another pane's tabs hands
    // its tabs over and goes with its window.
    struct MethodScope {
        CZUDPDockingControlBar* pPane;
        HWND hWnd;
        int nSaved;
        ~MethodScope()
        {
            if (IsLiveWindowOf(hWnd, pPane))
                pPane->m_nDockMethodInProgress = nSaved;
        }
    } scope{this, m_hWnd, m_nDockMethodInProgress};
    m_nDockMethodInProgress = nDockMethod;

    if (nDockMethod == ZUDP_DOCK_BY_DBLCLICK || nDockMethod == ZUDP_DOCK_BY_SHOW)
        return DockAtRecentPlaceBy(nDockMethod, lpRect);

    const BOOL bByCursor = nDockMethod == ZUDP_DOCK_BY_MOUSE || nDockMethod == ZUDP_DOCK_BY_DRAG_END;
    if (pTarget == nullptr || pTarget == this) {
        // Without a target only the cursor near a dock edge of the frame
        // docks the pane, at that side.
        if (!bByCursor)
            return FALSE;
        CPoint pt;
        g_frameworkSeams.cursorPos(&pt);
        DWORD dwSide = 0;
        BOOL bOuter = FALSE;
        if (!HitTestSiteDockEdge(pt, g_dockSensitivity, dwSide, bOuter) || (dwSide & CBRS_ALIGN_ANY) == 0)
            return FALSE;
        return DockToFrameSide(dwSide, nullptr, bOuter);
    }
    auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pTarget);
    if (pPane == nullptr)
        return FALSE;
    if (bByCursor) {
        // The side of the target the cursor lies near.
        CPoint pt;
        g_frameworkSeams.cursorPos(&pt);
        DWORD dwSide = 0;
        CZUDPGlobalUtils utils;
        if (!utils.HitTestDockEdges(pt.x, pt.y, pPane, g_dockSensitivity, nullptr, FALSE, dwSide, CBRS_ALIGN_ANY))
            return FALSE;
        return DockBesidePane(pPane, dwSide);
    }
    return DockBesidePane(pPane, dwAlignment);
}

BOOL CZUDPDockingControlBar::DockAtRecentPlaceBy(int nDockMethod, LPCRECT lpRect)
{
    CFrameWnd* pFrame = FrameForDocking();
    if (pFrame == nullptr)
        return FALSE;
    CZUDPSlider* pCurrent = GetDefaultSlider();
    if (pCurrent != nullptr && pCurrent->GetManager() != nullptr && pCurrent->GetManager()->IsPaneListed(this) &&
        GetParentMiniFrame(TRUE) == nullptr) {
        // Already in its tree: only shown.
        if (!(GetStyle() & WS_VISIBLE))
            ShowBar(TRUE, FALSE, FALSE);
        return TRUE;
    }
    ShowWindow(SW_HIDE);
    MoveToParent(pFrame, nDockMethod);
    CZUDPRecentDockInfo& info = m_recentDockInfo;
    const DWORD dwSide = (info.m_dwRecentAlignment & CBRS_ALIGN_ANY) != 0 ? info.m_dwRecentAlignment & CBRS_ALIGN_ANY
                                                                           : DWORD(CBRS_ALIGN_LEFT);
    SetDockedSide(dwSide);
    CZUDPSlider* pRecentSlider = info.GetRecentSlider();
    if (pRecentSlider != nullptr && pRecentSlider->GetManager() == nullptr)
        pRecentSlider = nullptr;
    if (pRecentSlider != nullptr)
        SetDefaultSlider(pRecentSlider);

    if (CZUDPBarContainer* pTabNode = info.GetRecentTabContainer(TRUE)) {
        CZUDPDockingControlBar* pHolder =
            info.IsRecentLeftBar(TRUE) ? pTabNode->GetFirstPane() : pTabNode->GetSecondPane();
        if (pHolder != nullptr && pHolder != this && pHolder->m_hWnd != nullptr) {
            const HWND hWnd = m_hWnd;
            if (CZUDPDockingControlBar* pInto = DockIntoTabs(pHolder, ZUDP_DOCK_BY_DBLCLICK, TRUE)) {
                if (!IsLiveWindowOf(hWnd, this)) {
                    // A tabbed pane handed its tabs to the one there and
                    // went: nothing of it is touched afterwards.
                    pInto->RecalcParentLayout();
                    return FALSE;
                }
                ShowBar(TRUE, FALSE, TRUE);
                RecalcParentLayout();
                return TRUE;
            }
            // No tabbed pane took it: the pane goes on to its tree or a
            // frame side rather than staying hidden.
        }
    }
    if (pRecentSlider != nullptr) {
        SetCaptionVisible(TRUE);
        AdjustToSlider();
        InsertBarBesideInSite(this, pRecentSlider, FALSE);
        ShowWindow(SW_SHOW);
        CZUDPDockingControlBar* pResult = pRecentSlider->AddPaneAtRecentPlace(this);
        if (pResult == this) {
            m_dwStyle &= ~CBRS_FLOATING;
            RecalcParentLayout();
            OnDocked();
            return TRUE;
        }
        if (pResult != nullptr) {
            pResult->RecalcParentLayout();
            return FALSE;
        }
        // The recorded node is no longer in that tree: the pane leaves the
        // slider's list and docks at the side under a slider of its own.
        UnregisterBarFromSite(this);
        LinkDefaultSlider(nullptr);
    }
    ShowWindow(SW_SHOW);
    const CRect rectRecent = info.GetRecentRect(TRUE);
    return DockToFrameSide(dwSide, lpRect != nullptr ? lpRect : &rectRecent, FALSE);
}

BOOL CZUDPDockingControlBar::DockToFrameSide(DWORD dwAlignment, LPCRECT lpRect, BOOL bInsertBeforeDetachable)
{
    const DWORD dwSide = dwAlignment & CBRS_ALIGN_ANY;
    if (m_hWnd == nullptr || (dwSide != CBRS_ALIGN_LEFT && dwSide != CBRS_ALIGN_TOP && dwSide != CBRS_ALIGN_RIGHT &&
                              dwSide != CBRS_ALIGN_BOTTOM))
        return FALSE;
    CFrameWnd* pFrame = FrameForDocking();
    if (pFrame == nullptr)
        return FALSE;
    const BOOL bLocked = g_dockingSeams.lockWindowUpdate(m_hWnd);
    struct UnlockScope {
        BOOL bLocked;
        ~UnlockScope()
        {
            if (bLocked)
                g_dockingSeams.lockWindowUpdate(nullptr);
        }
    } unlock{bLocked};

    MoveToParent(pFrame, m_nDockMethodInProgress);
    if (GetDefaultSlider() != nullptr)
        UndockBar(FALSE);
    else
        LinkDefaultSlider(nullptr);

    CZUDPSlider* pSlider = CreateDefaultSlider(dwSide, pFrame);
    if (pSlider == nullptr) {
        ShowWindow(SW_SHOW);
        return FALSE;
    }
    LinkDefaultSlider(pSlider);

    CRect rect;
    GetWindowRect(&rect);
    CSize sizeMin;
    GetMinSize(sizeMin);
    BOOL bResize = FALSE;
    if (rect.Width() < sizeMin.cx) {
        rect.right = rect.left + sizeMin.cx;
        bResize = TRUE;
    }
    if (rect.Height() < sizeMin.cy) {
        rect.bottom = rect.top + sizeMin.cy;
        bResize = TRUE;
    }
    CZUDPDockManager* pDockManager = DockManagerOfFrame(pFrame);
    if (pDockManager != nullptr && pDockManager->LimitBarSize(rect, dwSide))
        bResize = TRUE;
    if (bResize)
        SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    pSlider->AddPane(this);
    if (bInsertBeforeDetachable && pDockManager != nullptr) {
        pDockManager->RegisterBar(pSlider, FALSE, FALSE, TRUE);
        pDockManager->RegisterBar(this, FALSE, FALSE, TRUE);
    } else if (pDockManager != nullptr) {
        pDockManager->RegisterBar(this, TRUE);
        pDockManager->RegisterBar(pSlider, TRUE);
    }

    m_dwStyle &= ~CBRS_FLOATING;
    SetDockedSide(dwSide);
    pSlider->SetDockedSide(dwSide);
    m_recentDockInfo.m_dwRecentAlignment = dwSide;
    SetCaptionVisible(TRUE);
    if (lpRect != nullptr) {
        const CRect rectGiven(lpRect);
        SetWindowPos(nullptr, 0, 0, rectGiven.Width(), rectGiven.Height(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    unlock.bLocked = FALSE;
    if (bLocked)
        g_dockingSeams.lockWindowUpdate(nullptr);
    RecalcParentLayout();
    OnDocked();
    return TRUE;
}

BOOL CZUDPDockingControlBar::DockBesidePane(CZUDPDockingControlBar* pTarget, DWORD dwAlignment)
{
    if (m_hWnd == nullptr || pTarget == nullptr || pTarget == this)
        return FALSE;
    CZUDPSlider* pSlider = pTarget->GetDefaultSlider();
    if (pSlider == nullptr) {
        ShowWindow(SW_SHOW);
        return FALSE;
    }
    if (GetDefaultSlider() != nullptr)
        UndockBar(FALSE);
    else
        LinkDefaultSlider(nullptr);
    CFrameWnd* pFrame = FrameForDocking();
    if (pFrame == nullptr)
        return FALSE;
    MoveToParent(pFrame, m_nDockMethodInProgress);
    if (!pSlider->InsertPane(this, pTarget, dwAlignment)) {
        // Not left nowhere: the pane docks at the target's side under a
        // slider of its own.
        ShowWindow(SW_SHOW);
        DockToFrameSide(pSlider->GetDockedSide(), nullptr, FALSE);
        return FALSE;
    }
    InsertBarBesideInSite(this, pTarget, TRUE);
    LinkDefaultSlider(pSlider);
    m_dwStyle &= ~CBRS_FLOATING;
    SetDockedSide(pSlider->GetDockedSide());
    SetCaptionVisible(TRUE);
    SetWindowPos(nullptr, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pSlider->CheckVisibility();
    RecalcParentLayout();
    OnDocked();
    return TRUE;
}

BOOL CZUDPDockingControlBar::AttachToContainer(CZUDPBarContainerManager* pManager, DWORD dwAlignment)
{
    CZUDPSlider* pSlider = GetDefaultSlider();
    if (pSlider == nullptr || pManager == nullptr)
        return FALSE;
    CObList panes;
    pManager->CollectPanesAndSliders(&panes, nullptr);
    CZUDPBaseControlBar* pAfter = this;
    for (POSITION pos = panes.GetHeadPosition(); pos != nullptr;) {
        CZUDPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, panes.GetNext(pos));
        if (pPane == nullptr)
            continue;
        InsertBarBesideInSite(pPane, pAfter, TRUE);
        pPane->LinkDefaultSlider(pSlider);
        pPane->SetDockedSide(GetDockedSide());
        pAfter = pPane;
    }
    return pSlider->InsertManager(this, pManager, dwAlignment);
}

CZUDPDockingControlBar* CZUDPDockingControlBar::DockIntoTabs(CZUDPDockingControlBar* pTarget, int nDockMethod,
                                                             BOOL bActivate, CZUDPDockingControlBar** ppTabbedPane)
{
    if (ppTabbedPane != nullptr)
        *ppTabbedPane = nullptr;
    if (pTarget == nullptr || pTarget == this || m_hWnd == nullptr || pTarget->m_hWnd == nullptr ||
        !pTarget->IsDockingPane() || !IsDockingPane())
        return nullptr;

    // The tabbed pane that takes this pane: the target itself, the one
    // that holds the target as a tab, or one made in the target's place.
    CZUDPBaseTabbedBar* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pTarget);
    if (pTabbed == nullptr && pTarget->IsTabbed())
        pTabbed = pTarget->GetParentTabbedBar();
    if (pTabbed == this)
        return nullptr;
    // A tab of another tabbed pane leaves it once it is in the new one (its
    // tab there would name a pane that is elsewhere); a tab of this one is
    // where it is asked to be.
    CZUDPBaseTabbedBar* pOldTabbed = IsTabbed() ? GetParentTabbedBar() : nullptr;
    if (pOldTabbed != nullptr && pOldTabbed == pTabbed) {
        if (ppTabbedPane != nullptr)
            *ppTabbedPane = pTabbed;
        return this;
    }
    const HWND hOldTabbed = pOldTabbed != nullptr ? pOldTabbed->GetSafeHwnd() : nullptr;
    BOOL bConverted = FALSE;
    CRect rectTarget;
    if (pTabbed == nullptr) {
        pTarget->StoreRecentDockInfo();
        pTarget->GetWindowRect(&rectTarget);
        if (CWnd* pParent = pTarget->GetParent())
            pParent->ScreenToClient(&rectTarget);
        pTabbed = pTarget->CreateTabbedPane();
        if (pTabbed == nullptr)
            return nullptr;
        const BOOL bTargetFloats = pTarget->GetParentMiniFrame(TRUE) != nullptr;
        if (!bTargetFloats)
            pTarget->InsertBarBesideInSite(pTabbed, pTarget, TRUE);
        if (!pTarget->ReplacePaneWith(pTabbed, nDockMethod, FALSE)) {
            // The target keeps its place; the new pane goes again.
            if (!bTargetFloats)
                pTarget->UnregisterBarFromSite(pTabbed);
            pTabbed->DestroyWindow();  // deletes itself with its window
            return nullptr;
        }
        pTabbed->SetDockableSides(pTarget->GetDockableSides());
        pTabbed->SetDockedSide(pTarget->GetDockedSide());
        pTarget->UndockBar(TRUE);
        pTabbed->AddPaneAsTab(pTarget, TRUE, bActivate, TRUE);
        pTarget->SetCaptionVisible(FALSE);
        bConverted = TRUE;
    }
    if (ppTabbedPane != nullptr)
        *ppTabbedPane = pTabbed;

    SetCaptionVisible(FALSE);
    PrepareDrag(nullptr, nullptr, nDockMethod);
    CWnd* pOldParent = GetParent();
    LeaveDockBar(pTabbed, TRUE);
    MoveToParent(pTabbed, nDockMethod);
    const BOOL bAdded = pTabbed->AddPaneAsTab(this, TRUE, bActivate, TRUE);
    if (bAdded) {
        RefreshDockBarLink(pOldParent);
        OnDocked();
        // Last: the tabbed pane left may go, with the old parent in it.
        if (IsLiveWindow(hOldTabbed))
            if (auto* pLeft = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, CWnd::FromHandlePermanent(hOldTabbed)))
                pLeft->RemovePane(this);
    }
    if (bConverted) {
        pTabbed->SetWindowPos(nullptr, rectTarget.left, rectTarget.top, rectTarget.Width(), rectTarget.Height(),
                              SWP_NOZORDER | SWP_NOACTIVATE);
        if (bAdded)
            pTabbed->RecalcParentLayout();
    }
    pTabbed->RefreshPlacement();
    return bAdded ? this : pTabbed;
}

CZUDPBaseTabbedBar* CZUDPDockingControlBar::CreateTabbedPane()
{
    if (m_hWnd == nullptr)
        return nullptr;
    CRuntimeClass* pClass = m_pTabbedPaneClass != nullptr ? m_pTabbedPaneClass : RUNTIME_CLASS(CZUDPTabbedControlBar);
    CObject* pObject = pClass->CreateObject();
    auto* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pObject);
    if (pTabbed == nullptr) {
        delete pObject;
        return nullptr;
    }
    CWnd* pParent = GetParent();
    CRect rect;
    GetWindowRect(&rect);
    if (pParent != nullptr)
        pParent->ScreenToClient(&rect);
    const DWORD dwStyle = GetStyle() | (m_dwStyle & CBRS_ALIGN_ANY) | CBRS_FLOAT_MULTI;
    if (!pTabbed->CreateBar("", pParent, rect, TRUE, (UINT)-1, dwStyle, 0x20, 0x0F)) {
        // A window made and refused on the way has gone already.
        delete pTabbed;
        return nullptr;
    }
    // Only now: a pane whose creation failed must not delete itself too.
    pTabbed->SetAutoDestroy(TRUE);
    pTabbed->SetMadeByLibrary();
    CZUDPRecentDockInfo& mine = m_recentDockInfo;
    CZUDPRecentDockInfo& theirs = pTabbed->GetRecentDockInfo();
    theirs.m_rectRecentFloatingRect = mine.m_rectRecentFloatingRect;
    theirs.m_recentDockedInfo.m_rectDockedRect = mine.m_recentDockedInfo.m_rectDockedRect;
    theirs.m_recentFloatingInfo.m_rectDockedRect = mine.m_recentFloatingInfo.m_rectDockedRect;
    return pTabbed;
}

void CZUDPDockingControlBar::SyncTabbedParentState()
{
    if (m_hWnd == nullptr || !IsTabbed())
        return;
    CZUDPBaseTabbedBar* pTabbed = GetParentTabbedBar();
    if (pTabbed == nullptr || pTabbed->m_hWnd == nullptr)
        return;
    // The place of the tabbed pane is recorded as this pane's place, with
    // the tabbed pane as the tab host to come back to.
    if (CZUDPMiniFrameWnd* pFrame = pTabbed->GetParentMiniFrame(TRUE)) {
        // Only a group's frame has a place to record; a frame of one pane
        // keeps its own rectangle.
        if (auto* pGroup = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, pFrame))
            pGroup->StoreBarRecentPlaceFor(this, pTabbed);
        return;
    }
    if (CZUDPSlider* pSlider = pTabbed->GetDefaultSlider())
        pSlider->StorePaneRecentPlaceFor(this, pTabbed);
}

int CZUDPDockingControlBar::TabHostPaneToSave() const
{
    if (m_hWnd == nullptr || (!IsTabbedDocument() && !IsAutoHideMode()))
        return 0;
    const CZUDPBarContainer* pNode = m_recentDockInfo.GetRecentTabContainer(TRUE);
    if (pNode == nullptr)
        return 0;
    const BOOL bFirst = m_recentDockInfo.IsRecentLeftBar(TRUE);
    if (const CZUDPDockingControlBar* pHolder = pNode->PaneHoldingPart(bFirst)) {
        // A tabbed pane still in its part takes the document back as a
        // hidden tab of its own.  A pane that holds the part alone (another
        // tab of the tabbed pane that went with its last tab, docked again)
        // takes it as a tab of the tabbed pane they make again.
        if (!IsLiveWindow(pHolder) || pHolder->IsKindOf(RUNTIME_CLASS(CZUDPBaseTabbedBar)))
            return 0;
        const int nHolder = pHolder->GetDlgCtrlID();
        return nHolder != -1 && nHolder != 0xFFFF && nHolder != GetDlgCtrlID() ? nHolder : 0;
    }
    // The part is kept for the pane that comes back to it first: the head
    // of the tabbed pane's tabs pinned away together, or another of its
    // tabs away (every tab of it shown as a tabbed document, the tabbed
    // pane gone with the last).  This one comes back to the same part.
    const int nKept = pNode->NodeOfPartNow(bFirst)->KeptForPaneId(bFirst);
    return nKept != GetDlgCtrlID() ? nKept : 0;
}

void CZUDPDockingControlBar::TakeSavedTabHostPlace()
{
    const int nHead = GetRecentTabHostPane();
    ForgetRecentTabHostPane();
    if (nHead <= 0 || m_hWnd == nullptr || (!IsTabbedDocument() && !IsAutoHideMode()))
        return;
    CZUDPDockManager* pManager = DockManagerOfFrame(GetDockSiteFrame());
    auto* pHead =
        pManager != nullptr ? DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pManager->LocateBarById(UINT(nHead), TRUE))
                            : nullptr;
    if (!IsLiveWindow(pHead) || pHead == this)
        return;
    // Back in the part its group kept for it (and not yet away again, as
    // a document the start makes later): its place there.
    CZUDPSlider* pSlider = pHead->GetDefaultSlider();
    if (!pHead->IsAutoHideMode() && !pHead->IsTabbedDocument() && pHead->GetParentMiniFrame(TRUE) == nullptr &&
        pHead->GetParentTabbedBar() == nullptr && IsLiveWindow(pSlider) && pSlider->GetManager() != nullptr &&
        pSlider->GetManager()->IsPaneListed(pHead)) {
        BOOL bFirst = FALSE;
        CZUDPBarContainer* pNode = pSlider->GetManager()->FindNodeOf(pHead, bFirst);
        if (pNode == nullptr)
            return;
        CRect rect;
        pHead->GetWindowRect(&rect);
        if (CWnd* pSite = GetDockSiteFrame(); IsLiveWindow(pSite))
            pSite->ScreenToClient(&rect);
        // With the share it left with, as in that run: the load measured
        // the holder's anew from its window.
        const int nShare = GetRecentDockedPercent();
        m_recentDockInfo.TakeTabHostPart(pSlider, pNode, bFirst, rect, nShare >= 0 ? nShare : pHead->GetLastPercent());
        return;
    }
    // Away from a part of a group that is still there: pinned, shown as a
    // tabbed document, or floating.
    if (!pHead->IsAutoHideMode() && !pHead->IsTabbedDocument() && pHead->GetParentMiniFrame(TRUE) == nullptr)
        return;
    const CZUDPRecentDockInfo& theirs = pHead->GetRecentDockInfo();
    if ((theirs.GetRecentContainer(TRUE) == nullptr && theirs.GetRecentTabContainer(TRUE) == nullptr) ||
        theirs.GetRecentSlider() == nullptr)
        return;
    m_recentDockInfo.TakeTabHostPlace(theirs);
    // The part is theirs, the share this pane's own: it left the part with
    // it, and whichever of them comes back first brings its own.
    if (const int nShare = GetRecentDockedPercent(); nShare >= 0)
        m_recentDockInfo.m_recentDockedInfo.m_nRecentPercent = nShare;
}

void CZUDPDockingControlBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    if (CaptionButtonAtPoint(ptScreen) != nullptr || IsAutoHideMode()) {
        Default();
        return;
    }
    // A tab acts through the tabbed pane that holds it.
    CZUDPDockingControlBar* pActing = this;
    if (IsTabbed())
        if (auto* pHolder = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, GetParentTabbedBar()))
            pActing = pHolder;
    if (pActing->IsInMultiPaneFrame()) {
        // A pane of a floating group goes back to where it was docked.
        pActing->FinishDrag();
        pActing->HandleMouseDrag(nullptr, nullptr, ZUDP_DM_DBLCLICK);
        return;
    }
    const HWND hRecent = pActing->GetRecentDockInfo().m_hRecentMiniFrame;
    auto* pRecent = IsLiveWindow(hRecent)
                        ? DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, CWnd::FromHandlePermanent(hRecent))
                        : nullptr;
    if (pRecent != nullptr && pActing->GetParentMiniFrame(TRUE) == nullptr && pRecent->HoldsRecentPlaceOf(pActing)) {
        // A docked pane that floated in a group goes back into that group.
        CRect rectFloat = pActing->GetRecentDockInfo().m_rectRecentFloatingRect;
        if (!pActing->AllowFloating(rectFloat, ZUDP_DM_DBLCLICK))
            return;
        const HWND hActing = pActing->m_hWnd;
        pActing->FinishDrag();
        pActing->StoreRecentDockInfo();
        pActing->UndockBar(FALSE);
        // A tabbed pane taken into the tabs of a pane of that group hands
        // its tabs over and goes.
        if (pRecent->RestorePaneAtRecentPlace(pActing) && IsLiveWindowOf(hActing, pActing)) {
            pActing->m_dwStyle |= CBRS_FLOATING;
            pActing->OnFloated();
            if (pActing->CanTakeFocus())
                pRecent->SetFocus();
        }
        return;
    }
    CZUDPControlBar::OnLButtonDblClk(nFlags, point);
}
