// The floating frame's non-client area: border, caption, caption buttons
// and their tooltips, the hit test, sizing, roll-up and activation.
#include "ui/docking/ZUDPMiniFrameWnd.h"

#include "framework/win/Controls.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/commandbars.h"
#include "res/ui/docking.h"
#include "ui/commandbars/ZUDPControlBar.h"
#include "ui/commandbars/ZUDPCustomizeButton.h"
#include "ui/commandbars/ZUDPFrameLookup.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPTabbedToolbar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPGlobalUtils.h"
#include "ui/docking/NonClientGeometry.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPToolTipProvider.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <algorithm>

namespace {

// Customization mode locks every floating frame but a toolbar's.
BOOL MiniFrameLockedByCustomization(const CWnd* pHostedBar)
{
    // A frame with no bar counts as locked too, because the null test comes first. IsKindOf also
    // accepts classes derived from the toolbar, so those frames stay usable while customizing.
    return g_customizeMode && (pHostedBar == nullptr || !pHostedBar->IsKindOf(RUNTIME_CLASS(CZUDPToolBar)));
}

} // namespace

// Refreshes the cached sizes only. A live window must afterwards recompute its client area and
// place its buttons again, as OnSettingChange does. With a small caption of 20 pixels and no extra
// height from the visual manager, the caption is 20 high and the minimum track width and height
// are 35.
void CZUDPMiniFrameWnd::RecalcCaptionMetrics()
{
    CSize sizeExtra(0, 0);
    if (CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager())
        sizeExtra = pManager->GetCaptionButtonExtraSize();
    m_nCaptionHeight = ::GetSystemMetrics(SM_CYSMCAPTION) + sizeExtra.cy;
    m_nMinTrackWidth = m_nMinTrackHeight = m_nCaptionHeight + 15;
}

// The rectangle carries four border widths, not coordinates. An attached bar decides between 3 and
// 4 pixels by its class; m_bHostsToolbar stands in only while no bar is attached.
void CZUDPMiniFrameWnd::GetBorderMargins(CRect& rect) const
{
    const BOOL bToolbar = m_pHostedBar != nullptr ? m_pHostedBar->IsKindOf(RUNTIME_CLASS(CZUDPToolBar)) : m_bHostsToolbar;
    const int n = bToolbar ? 3 : 4;
    rect.SetRect(n, n, n, n);
}

// The result is relative to the window's top left corner, as painting and button placement use it;
// a screen test has to offset it first. With 4 pixel borders, a caption height of 20 and a window
// 200 wide it is (4, 4, 196, 24).
void CZUDPMiniFrameWnd::GetCaptionRect(CRect& rect) const
{
    CRect margins;
    GetBorderMargins(margins);
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    rect.SetRect(margins.left, margins.top, rectWindow.Width() - margins.right, margins.top + m_nCaptionHeight);
}

// The caption shows the hosted bar's window text, not the frame's own. Without a bar, or before
// the bar has a window, the text is empty and PaintNonClient draws none.
void CZUDPMiniFrameWnd::GetCaptionText(CString& strText) const
{
    strText.Empty();
    if (m_pHostedBar != nullptr && m_pHostedBar->GetSafeHwnd() != nullptr)
        m_pHostedBar->GetWindowText(strText);
}

void CZUDPMiniFrameWnd::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    (void)bCalcValidRects;
    CRect margins;
    GetBorderMargins(margins);
    // The rectangle comes in as the proposed window and leaves as the client area. With 4 pixel
    // borders and a 20 pixel caption, (0, 0, 200, 150) becomes (4, 24, 196, 146), which leaves
    // exactly the caption rectangle and the borders outside.
    RECT& rect = lpncsp->rgrc[0];
    rect.left += margins.left;
    rect.right -= margins.right;
    rect.bottom -= margins.bottom;
    rect.top += margins.top + m_nCaptionHeight;
    // A frame smaller than its borders and caption gets an empty client area instead of an
    // inverted one. At the rolled-up height the two edges just meet.
    if (rect.bottom < rect.top)
        rect.bottom = rect.top;
    if (rect.right < rect.left)
        rect.right = rect.left;
    Default();
}

// ---------------------------------------------------------------------------
// Caption buttons

CZUDPCaptionButton* CZUDPMiniFrameWnd::FindCaptionButton(UINT nHit) const
{
    // At most one button can match, because AddCaptionButtonForHit never adds a second one for a
    // hit code. Null means the frame has no such button at present.
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CZUDPCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        if (pButton->GetHitCode() == nHit)
            return pButton;
    }
    return nullptr;
}

CZUDPCaptionButton* CZUDPMiniFrameWnd::AddCaptionButtonForHit(UINT nHit)
{
    // Asking twice for the same button returns the existing one unchanged, so hit codes stay
    // unique in the list.
    if (CZUDPCaptionButton* pButton = FindCaptionButton(nHit))
        return pButton;
    CZUDPCaptionButton* pButton = nullptr;
    // The options button must be of the menu button class: ShowCustomizeMenu downcasts to it and
    // opens no menu for another kind.
    if (nHit == ZUDP_HIT_OPTIONS) {
        auto* pMenuButton = new CZUDPCaptionMenuButton(nHit);
        pMenuButton->m_bOSMenu = FALSE;
        pButton = pMenuButton;
    } else {
        pButton = new CZUDPCaptionButton(nHit);
    }
    pButton->m_bHidden = FALSE;
    // New buttons go to the head, so the list runs opposite to the order of adding, and
    // ArrangeCaptionButtons walks it from the tail. The list owns the button until
    // RemoveAllCaptionButtons deletes it.
    m_lstCaptionButtons.AddHead(pButton);
    return pButton;
}

void CZUDPMiniFrameWnd::RemoveAllCaptionButtons()
{
    while (!m_lstCaptionButtons.IsEmpty())
        delete static_cast<CZUDPCaptionButton*>(m_lstCaptionButtons.RemoveHead());
    m_dwCaptionButtons = 0;
    // The hot and pressed buttons are remembered by hit code, not by pointer. Clearing the codes
    // keeps the old state from being applied to a new button that has the same code.
    m_nHotHit = m_nPressedHit = 0;
}

int CZUDPMiniFrameWnd::GetCaptionButtonsWidth() const
{
    // Adds up the button rectangles only; the spacing between buttons is not part of the sum that
    // CalcMinTrackSize uses.
    int nWidth = 0;
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != nullptr;)
        nWidth += static_cast<CZUDPCaptionButton*>(m_lstCaptionButtons.GetNext(pos))->GetRect().Width();
    return nWidth;
}

void CZUDPMiniFrameWnd::SetCaptionButtons(DWORD dwButtons)
{
    // The set is rebuilt from nothing on each call, so button pointers obtained earlier are
    // invalid afterwards. The order of the tests below is the order of placement: the close button
    // comes first.
    RemoveAllCaptionButtons();
    CZUDPBaseControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, m_pHostedBar);
    if ((dwButtons & ZUDP_CAPTION_BTN_CLOSE) && pBar != nullptr && pBar->CanClose())
        AddCaptionButtonForHit(ZUDP_HIT_CLOSE);
    if (dwButtons & ZUDP_CAPTION_BTN_PIN)
        AddCaptionButtonForHit(ZUDP_HIT_PIN);
    if (dwButtons & ZUDP_CAPTION_BTN_MENU)
        AddCaptionButtonForHit(ZUDP_HIT_MENU);
    if (dwButtons & ZUDP_CAPTION_BTN_OPTIONS)
        AddCaptionButtonForHit(ZUDP_HIT_OPTIONS);
    // This has to follow RemoveAllCaptionButtons, which zeroes the field. The requested bits are
    // stored even when the close button was left out, so a later call that adds or removes the pin
    // bit asks for the close button again.
    m_dwCaptionButtons = dwButtons;
    if (m_hWnd == nullptr)
        return;
    // The tools must exist before ArrangeCaptionButtons, which ends by giving each tool its
    // rectangle. Before the window is created only the list is filled.
    SyncCaptionTooltips();
    ArrangeCaptionButtons();
    SendMessage(WM_NCPAINT);
}

void CZUDPMiniFrameWnd::ArrangeCaptionButtons()
{
    if (m_hWnd == nullptr)
        return;
    CRect rectCaption;
    GetCaptionRect(rectCaption);
    const CSize size = CZUDPCaptionButton::GetSize();
    // Centres the buttons in the caption: with a caption top of 4, a height of 20 and a button 14
    // high, y is 4 + (20 - 14) / 2 = 7.
    const int y = rectCaption.top + (rectCaption.Height() - size.cy) / 2;
    int xLeft = rectCaption.left;
    int xRight = rectCaption.right;
    // The button added first is placed first.
    for (POSITION pos = m_lstCaptionButtons.GetTailPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CZUDPCaptionButton*>(m_lstCaptionButtons.GetPrev(pos));
        // A hidden button takes no room, so the next one moves into its place. It stays in the
        // list, which keeps the tooltip numbering intact.
        if (pButton->m_bHidden)
            continue;
        if (pButton->m_bLeftAlign) {
            pButton->m_ptOrigin = CPoint(xLeft, y);
            xLeft += size.cx + g_captionButtonSpacing;
        } else {
            // Right-aligned buttons go from the right edge inwards. With the edge at 196 and a
            // button 14 wide, the first starts at 182. In a caption too narrow for all of them,
            // the rest pile up at the left edge instead of running out of the caption.
            xRight = std::max<int>(xRight - size.cx, rectCaption.left);
            pButton->m_ptOrigin = CPoint(xRight, y);
            xRight -= g_captionButtonSpacing;
        }
    }
    UpdateCaptionTooltipRects();
}

CZUDPCaptionButton* CZUDPMiniFrameWnd::CaptionButtonFromPoint(CPoint pt) const
{
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    // Button rectangles are kept in left-to-right window coordinates, so in a mirrored window the
    // screen point is reflected about the window's middle. For a window from 100 to 300, x = 110
    // becomes 290.
    if (GetExStyle() & WS_EX_LAYOUTRTL)
        pt.x = rectWindow.left + rectWindow.right - pt.x;
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CZUDPCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        CRect rect = pButton->GetRect();
        rect.OffsetRect(rectWindow.TopLeft());
        if (rect.PtInRect(pt))
            return pButton;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Tooltips

void CZUDPMiniFrameWnd::SyncCaptionTooltips()
{
    if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr)
        return;
    const int nButtons = (int)m_lstCaptionButtons.GetCount();
    const int nTools = m_pToolTip->GetToolCount();
    // Equal counts need no work: a tool holds only its number and a text callback, so it fits
    // whichever button is now at that position. The rectangles are updated separately.
    if (nTools == nButtons)
        return;
    for (int i = 1; i <= nTools; ++i)
        m_pToolTip->DelTool(this, (UINT_PTR)i);
    // The frame relays its mouse messages itself (PreTranslateMessage): the
    // tools do not subclass it, which would put the tooltip's hit testing
    // in front of every message the frame gets, moves of a drag included.
    for (int i = 1; i <= nButtons; ++i) {
        TOOLINFOA ti = {};
        ti.cbSize = sizeof(ti);
        ti.hwnd = m_hWnd;
        // Tool numbers are list positions counted from 1, the same numbering that
        // UpdateCaptionTooltipRects and OnNeedTipText use. The text is requested only when a tip
        // is about to show.
        ti.uId = (UINT_PTR)i;
        ti.lpszText = LPSTR_TEXTCALLBACKA;
        m_pToolTip->SendMessage(TTM_ADDTOOLA, 0, (LPARAM)&ti);
    }
}

void CZUDPMiniFrameWnd::UpdateCaptionTooltipRects()
{
    if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr)
        return;
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    // Tool rectangles are in client coordinates, and the window's corner lies above and left of
    // the client area, so its offset is negative. With a corner at (-4, -24), a button at (182, 7)
    // becomes a tool at (178, -17).
    CPoint ptOrigin = rectWindow.TopLeft();
    ScreenToClient(&ptOrigin);
    int i = 1;
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != nullptr; ++i) {
        auto* pButton = static_cast<CZUDPCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        // A hidden button gets an empty rectangle, so no tip appears for it, but it still uses up
        // its number. Skipping it would shift the numbers of the buttons after it.
        CRect rect = pButton->m_bHidden ? CRect() : pButton->GetRect();
        if (!rect.IsRectEmpty())
            rect.OffsetRect(ptOrigin);
        m_pToolTip->SetToolRect(this, (UINT_PTR)i, &rect);
    }
}

BOOL CZUDPMiniFrameWnd::OnNeedTipText(UINT id, NMHDR* pNMH, LRESULT* pResult)
{
    (void)id;
    *pResult = 0;
    // Requests from other tooltip controls are left to other handlers, and no tip is supplied
    // while a popup menu is open.
    if (m_pToolTip == nullptr || pNMH->hwndFrom != m_pToolTip->GetSafeHwnd() || g_activePopupMenu != nullptr)
        return FALSE;
    const INT_PTR nIndex = (INT_PTR)pNMH->idFrom;
    // The number is checked before FindIndex, since a request can name a position the current list
    // does not have.
    if (nIndex < 1 || nIndex > m_lstCaptionButtons.GetCount())
        return FALSE;
    POSITION pos = m_lstCaptionButtons.FindIndex(nIndex - 1);
    auto* pButton = static_cast<CZUDPCaptionButton*>(m_lstCaptionButtons.GetAt(pos));
    // The notification receives a pointer to this text, not a copy, so the string must outlive the
    // call. Each request overwrites the previous text.
    static CString s_strTip;
    // A button's own tip text wins; the standard texts below are used only when it supplies none.
    if (!pButton->GetCustomToolTip(s_strTip)) {
        UINT nID = 0;
        switch (pButton->GetHitCode()) {
        case ZUDP_HIT_MENU:
        case ZUDP_HIT_PIN:
            nID = IDS_ZUDP_MINIFRAME_AUTOHIDE;
            break;
        case ZUDP_HIT_CLOSE:
            nID = IDS_ZUDP_MINIFRAME_CLOSE;
            break;
        case ZUDP_HIT_OPTIONS:
            nID = IDS_ZUDP_TOOLBAR_OPTIONS;
            break;
        default:
            return FALSE;
        }
        s_strTip.LoadString(nID);
    }
    reinterpret_cast<NMTTDISPINFOA*>(pNMH)->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(s_strTip));
    return TRUE;
}

LRESULT CZUDPMiniFrameWnd::OnUpdateToolTips(WPARAM wParam, LPARAM)
{
    if ((wParam & TIPKIND_MINIFRAME) == 0)
        return 0;
    // Tools belong to the control, so the replacement needs them again. SyncCaptionTooltips must
    // come first, because the rectangles are assigned by tool number.
    CZUDPToolTipProvider::DestroyToolTipCtrl(m_pToolTip);
    CZUDPToolTipProvider::CreateToolTipCtrl(m_pToolTip, this, TIPKIND_MINIFRAME);
    SyncCaptionTooltips();
    UpdateCaptionTooltipRects();
    return 0;
}

BOOL CZUDPMiniFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // The relay comes before the base class, which may consume the message and end its processing.
    CZUDPToolTipProvider::RelayToolTipMessage(m_pToolTip, pMsg);
    return CMiniFrameWnd::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------
// Hit test

UINT CZUDPMiniFrameWnd::HitTestNonClient(CPoint pt, BOOL bCaptionIsCaption) const
{
    // In a locked frame no point belongs to a border, the caption or a button, so the mouse can
    // neither size it nor reach its caption buttons.
    if (MiniFrameLockedByCustomization(m_pHostedBar))
        return HTNOWHERE;
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    if (!rectWindow.PtInRect(pt))
        return HTNOWHERE;
    CRect rectClient;
    GetClientRect(&rectClient);
    ClientToScreen(&rectClient);
    // The client area is settled first. The corner zones further down may therefore reach into it
    // without taking points from the bar.
    if (rectClient.PtInRect(pt))
        return HTCLIENT;
    CRect rectCaption;
    GetCaptionRect(rectCaption);
    rectCaption.OffsetRect(rectWindow.TopLeft());
    if (rectCaption.PtInRect(pt)) {
        // OnMouseActivate passes TRUE to learn whether the press is on the caption at all, buttons
        // included. For WM_NCHITTEST the flag is FALSE: buttons answer with their own codes and
        // the bare caption answers as client, so the system does not start its own caption move.
        if (bCaptionIsCaption)
            return HTCAPTION;
        if (CZUDPCaptionButton* pButton = CaptionButtonFromPoint(pt))
            return pButton->GetHitCode();
        return HTCLIENT;
    }
    CRect m;
    GetBorderMargins(m);
    const CRect& w = rectWindow;
    // The choice must agree with GetBorderMargins, which picks the border width by the same test.
    if (m_pHostedBar != nullptr ? m_pHostedBar->IsKindOf(RUNTIME_CLASS(CZUDPToolBar)) : m_bHostsToolbar) {
        // A toolbar's frame is sized by its edges only.
        if (CRect(w.left, w.top, w.right, w.top + m.top).PtInRect(pt))
            return HTTOP;
        if (CRect(w.left, w.top, w.left + m.left, w.bottom).PtInRect(pt))
            return HTLEFT;
        if (CRect(w.left, w.bottom - m.bottom, w.right, w.bottom).PtInRect(pt))
            return HTBOTTOM;
        if (CRect(w.right - m.right, w.top, w.right, w.bottom).PtInRect(pt))
            return HTRIGHT;
    } else {
        // Each corner zone is half a cursor in size, 16 by 16 pixels for a 32 pixel cursor, so a 4
        // pixel border still offers a corner that is easy to hit. Client and caption points have
        // already returned, so only the border part of a corner takes effect.
        const int cx = ::GetSystemMetrics(SM_CXCURSOR) / 2;
        const int cy = ::GetSystemMetrics(SM_CYCURSOR) / 2;
        const struct {
            CRect zone;
            UINT hit;
        } zones[] = {
            {CRect(w.left, w.top, w.left + cx, w.top + cy), HTTOPLEFT},
            {CRect(w.left + cx, w.top, w.right - cx, w.top + m.top), HTTOP},
            {CRect(w.right - cx, w.top, w.right, w.top + cy), HTTOPRIGHT},
            {CRect(w.right - m.right, w.top + cy, w.right, w.bottom - cy), HTRIGHT},
            {CRect(w.right - cx, w.bottom - cy, w.right, w.bottom), HTBOTTOMRIGHT},
            {CRect(w.left + cx, w.bottom - m.bottom, w.right - cx, w.bottom), HTBOTTOM},
            {CRect(w.left, w.bottom - cy, w.left + cx, w.bottom), HTBOTTOMLEFT},
            {CRect(w.left, w.top + cy, w.left + m.left, w.bottom - cy), HTLEFT},
        };
        // The first match wins. In a frame so small that corner zones overlap, the earlier entry
        // of the table decides.
        for (const auto& zone : zones) {
            if (zone.zone.PtInRect(pt))
                return zone.hit;
        }
    }
    return (UINT)const_cast<CZUDPMiniFrameWnd*>(this)->DefWindowProc(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
}

LRESULT CZUDPMiniFrameWnd::OnNcHitTest(CPoint point) { return (LRESULT)HitTestNonClient(point, FALSE); }

BOOL CZUDPMiniFrameWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    LPCSTR idc = nullptr;
    switch (nHitTest) {
    case HTLEFT:
    case HTRIGHT:
        idc = IDC_SIZEWE;
        break;
    case HTTOP:
    case HTBOTTOM:
        idc = IDC_SIZENS;
        break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        idc = IDC_SIZENWSE;
        break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        idc = IDC_SIZENESW;
        break;
    default:
        break;
    }
    // Codes without a sizing direction, those of the caption buttons among them, keep the default
    // cursor handling.
    if (idc == nullptr) {
        (void)pWnd;
        (void)message;
        return (BOOL)Default();
    }
    ::SetCursor(::LoadCursorA(nullptr, idc));
    return TRUE;
}

// ---------------------------------------------------------------------------
// Painting

void CZUDPMiniFrameWnd::DrawBorder(CDC* pDC)
{
    CZUDPDockManager* pManager = GetDockManager();
    // While the dock manager has the layout locked nothing is drawn, so intermediate states of a
    // layout change do not show.
    if (pDC == nullptr || pManager == nullptr || pManager->IsLayoutUpdateLocked())
        return;
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    // The origin is the window's corner, not the client area's, because the target is a window DC
    // or a bitmap of the whole window.
    const CRect rect(0, 0, rectWindow.Width(), rectWindow.Height());
    CRect margins;
    GetBorderMargins(margins);
    CZUDPVisualManager* pVisual = CZUDPVisualManager::GetActiveManager();
    if (pVisual == nullptr)
        return;
    // Unlike the hit test, this looks at the attached bar alone. A frame that has only
    // m_bHostsToolbar set gets the general border and no face fill.
    if (m_pHostedBar != nullptr && m_pHostedBar->IsKindOf(RUNTIME_CLASS(CZUDPToolBar))) {
        pDC->FillRect(&rect, &g_uiEnvironment.m_brushBarFace);
        pVisual->DrawToolbarMiniFrameBorder(pDC, this, rect, margins);
    } else {
        pVisual->DrawMiniFrameBorder(pDC, this, rect, margins);
    }
}

void CZUDPMiniFrameWnd::DrawCaptionButtons(CDC* pDC)
{
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CZUDPCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        // While customizing, every caption button is drawn enabled, and the flag stays set
        // afterwards.
        if (g_customizeMode)
            pButton->m_bEnabled = TRUE;
        // The pin of a pinned frame shows the pinned glyph.
        const BOOL bState = !(pButton->GetHitCode() == ZUDP_HIT_PIN && m_nPinState != 0);
        pButton->Draw(pDC, TRUE, TRUE, bState, FALSE);
        // The caption text colour that PaintNonClient gave the button serves for this one drawing
        // and is reset, so a later caption colour cannot mix with an old one.
        pButton->m_clrForeground = (COLORREF)-1;
    }
}

void CZUDPMiniFrameWnd::PaintNonClient(CDC* pDC)
{
    CZUDPVisualManager* pVisual = CZUDPVisualManager::GetActiveManager();
    if (pDC == nullptr || pVisual == nullptr)
        return;
    // Painting goes from back to front: border, caption fill, text, then buttons. The fill also
    // returns the text colour, which the buttons need before they are drawn.
    DrawBorder(pDC);
    CRect rectCaption;
    GetCaptionRect(rectCaption);
    const COLORREF clrText = pVisual->FillMiniFrameCaption(pDC, rectCaption, this, m_bActive);

    CRect rectText = rectCaption;
    int nRightEdge = rectCaption.right;
    int nLeftEdge = rectCaption.left;
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CZUDPCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        if (pButton->m_bHidden)
            continue;
        pButton->m_clrForeground = clrText;
        const CRect rect = pButton->GetRect();
        // The text gets what lies between the innermost buttons. With a caption from 4 to 196 and
        // one right-aligned button at 182, it runs from 6 to 180 after the 2 pixel gap on either
        // side.
        if (pButton->m_bLeftAlign)
            nLeftEdge = std::max<int>(nLeftEdge, rect.right + 2);
        else
            nRightEdge = std::min<int>(nRightEdge, rect.left);
    }
    rectText.left = nLeftEdge + 2;
    rectText.right = nRightEdge - 2;

    CString strText;
    GetCaptionText(strText);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    CFont* pOldFont = pDC->SelectObject(&g_uiEnvironment.m_fontSmall);
    // When the buttons leave no width the text is skipped; otherwise a long title is cut with an
    // ellipsis. DT_NOPREFIX shows an ampersand in the title as it is.
    if (!strText.IsEmpty() && rectText.right > rectText.left)
        pDC->DrawText(strText, &rectText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    pDC->SelectObject(pOldFont);
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nOldMode);
    DrawCaptionButtons(pDC);
}

void CZUDPMiniFrameWnd::OnNcPaint()
{
    CZUDPDockManager* pManager = GetDockManager();
    if (pManager == nullptr || pManager->IsLayoutUpdateLocked())
        return;
    CWindowDC dc(this);
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    const CRect rectAll(0, 0, rectWindow.Width(), rectWindow.Height());
    const CRect rectClient = GetClientRectInWindow(m_hWnd);
    // The memory bitmap covers the whole window, but its client part is never painted. Excluding
    // that part keeps the copy from overwriting the bar.
    dc.ExcludeClipRect(&rectClient);
    // The clip is set only during RedrawCaptionButton. SelectClipRgn replaces the clip region
    // instead of intersecting it, so what gets copied is just that button's rectangle.
    if (!m_rectCaptionClip.IsRectEmpty()) {
        CRgn rgn;
        rgn.CreateRectRgnIndirect(&m_rectCaptionClip);
        dc.SelectClipRgn(&rgn);
    }

    CDC dcMem;
    CBitmap bitmap;
    // Drawing into a bitmap and copying it in one step avoids flicker. If the bitmap or its DC
    // cannot be made, the same painting goes straight to the window.
    if (dcMem.CreateCompatibleDC(&dc) && bitmap.CreateCompatibleBitmap(&dc, rectAll.Width(), rectAll.Height())) {
        CBitmap* pOld = dcMem.SelectObject(&bitmap);
        PaintNonClient(&dcMem);
        CRect rectClip;
        const int nKind = dc.GetClipBox(&rectClip);
        // With a simple clip region only its box is copied. With a complex one, as when the client
        // area is cut out, the whole bitmap is sent and the clip region trims it.
        if (nKind == SIMPLEREGION)
            dc.BitBlt(rectClip.left, rectClip.top, rectClip.Width(), rectClip.Height(), &dcMem, rectClip.left,
                      rectClip.top, SRCCOPY);
        else if (nKind != NULLREGION)
            dc.BitBlt(0, 0, rectAll.Width(), rectAll.Height(), &dcMem, 0, 0, SRCCOPY);
        // The bitmap must be out of the memory DC before both are destroyed; a bitmap still
        // selected into a DC cannot be deleted.
        dcMem.SelectObject(pOld);
    } else {
        PaintNonClient(&dc);
    }
    dc.SelectClipRgn((HRGN)nullptr);
}

void CZUDPMiniFrameWnd::RedrawCaptionButton(CZUDPCaptionButton* pButton)
{
    if (pButton == nullptr || m_hWnd == nullptr)
        return;
    // The rectangle reaches OnNcPaint through this field. SendMessage paints before it returns, so
    // the field can be emptied right after; left set, it would limit the next full repaint to this
    // button.
    m_rectCaptionClip = pButton->GetRect();
    SendMessage(WM_NCPAINT);
    m_rectCaptionClip.SetRectEmpty();
    UpdateWindow();
}

// ---------------------------------------------------------------------------
// Caption button mouse handling

void CZUDPMiniFrameWnd::TrackCaptionButtonHover(CPoint ptScreen)
{
    if (g_activePopupMenu != nullptr)
        return;
    CZUDPCaptionButton* pHot = CaptionButtonFromPoint(ptScreen);
    // A disabled button counts as no button, so it never lights up and takes no capture.
    if (pHot != nullptr && !pHot->m_bEnabled)
        pHot = nullptr;
    const int nNewHot = pHot != nullptr ? (int)pHot->GetHitCode() : 0;
    if (nNewHot == m_nHotHit)
        return;
    CZUDPCaptionButton* pOld = m_nHotHit != 0 ? FindCaptionButton((UINT)m_nHotHit) : nullptr;
    const int nOldHot = m_nHotHit;
    // The new code is stored before the redraws, so code that runs during painting already sees
    // the current hot button.
    m_nHotHit = nNewHot;
    if (pHot != nullptr) {
        pHot->m_bFocused = TRUE;
        RedrawCaptionButton(pHot);
    }
    if (pOld != nullptr) {
        pOld->m_bFocused = FALSE;
        RedrawCaptionButton(pOld);
    }
    // Capture is taken on entering the first button and given up on leaving the last, so the frame
    // also notices the pointer going outside. Moving from close straight to pin changes neither.
    // While a button is pressed the capture is left alone.
    if (m_nPressedHit == 0) {
        if (nOldHot == 0 && nNewHot != 0)
            SetCapture();
        else if (nNewHot == 0 && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
}

void CZUDPMiniFrameWnd::ResetCaptionButtonStates()
{
    if (m_nPressedHit != 0) {
        CZUDPCaptionButton* pButton = FindCaptionButton((UINT)m_nPressedHit);
        // The button is looked up first and its code cleared before the capture is released.
        // ReleaseCapture notifies the window at once, and a handler running then must not find a
        // button still pressed.
        m_nPressedHit = 0;
        // During a move with the mouse the capture belongs to the move, and releasing it here
        // would end that move.
        if (::GetCapture() == m_hWnd && !m_bMovingWithMouse)
            ::ReleaseCapture();
        if (pButton != nullptr) {
            pButton->m_bPushed = FALSE;
            RedrawCaptionButton(pButton);
        }
    }
    if (m_nHotHit != 0) {
        CZUDPCaptionButton* pButton = FindCaptionButton((UINT)m_nHotHit);
        m_nHotHit = 0;
        if (::GetCapture() == m_hWnd && !m_bMovingWithMouse)
            ::ReleaseCapture();
        if (pButton != nullptr) {
            pButton->m_bFocused = FALSE;
            RedrawCaptionButton(pButton);
        }
    }
}

void CZUDPMiniFrameWnd::OnNcMouseMove(UINT nHitTest, CPoint point)
{
    (void)nHitTest;
    if (!m_bSkipNextMouseMove && !m_bMovingWithMouse)
        TrackCaptionButtonHover(point);
    Default();
}

int CZUDPMiniFrameWnd::ShowCustomizeMenu(int nHit)
{
    // The hit code comes back unchanged on every path, so the caller cannot tell from it whether a
    // menu opened.
    if (g_customizeMode || nHit != ZUDP_HIT_OPTIONS)
        return nHit;
    auto* pButton = DYNAMIC_DOWNCAST(CZUDPCaptionMenuButton, FindCaptionButton(ZUDP_HIT_OPTIONS));
    CZUDPToolBar* pToolBar = DYNAMIC_DOWNCAST(CZUDPToolBar, m_pHostedBar);
    if (pButton == nullptr || pToolBar == nullptr || pToolBar->GetOverflowButton() == nullptr)
        return nHit;
    pButton->m_bPushed = TRUE;

    CString strName;
    pToolBar->GetWindowText(strName);
    // In a menu an ampersand marks the access key of the next letter, so it is taken out of the
    // toolbar's name. A name that is then blank gets the untitled text.
    strName.Remove('&');
    strName.Trim();
    if (strName.IsEmpty())
        strName.LoadString(IDS_ZUDP_UNTITLED_TOOLBAR);
    CString strAddRemove;
    strAddRemove.LoadString(IDS_ZUDP_ADD_REMOVE_BUTTONS);
    CCustomizeButton* pOverflow = pToolBar->GetOverflowButton();

    // "Add or Remove Buttons" > (the toolbar > placeholder, the customize
    // command).
    HMENU hToolbarMenu = ::CreatePopupMenu();
    ::AppendMenuA(hToolbarMenu, MF_STRING, 1, "DUMMY");
    // Each menu is attached to the one above it, so destroying the outermost menu frees them all.
    HMENU hAddRemove = ::CreatePopupMenu();
    ::AppendMenuA(hAddRemove, MF_POPUP | MF_STRING, (UINT_PTR)hToolbarMenu, strName);
    // The customize command is offered only when the overflow button carries a command for it;
    // otherwise the submenu has just the toolbar's entry.
    if (pOverflow->customizeCommandId > 0)
        ::AppendMenuA(hAddRemove, MF_STRING, (UINT_PTR)pOverflow->customizeCommandId, pOverflow->customizeLabel);
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_POPUP | MF_STRING, (UINT_PTR)hAddRemove, strAddRemove);

    CRect rectWindow;
    GetWindowRect(&rectWindow);
    // The origin is relative to the window, so the window's screen position is added. With the
    // window at (300, 200) and the button at (182, 7), the popup is placed at (480, 198).
    const CPoint pt(rectWindow.left + pButton->m_ptOrigin.x - 2, rectWindow.top + pButton->m_ptOrigin.y - 9);
    // The popup owns the menu: it destroys it when it goes, also when it
    // could not be made.  The menu is the toolbar's, as its options
    // button's is while it is docked: its commands go where the toolbar's
    // own go (the program's frame), not to this frame, which handles none
    // and routes none.
    auto* pPopup = new CZUDPPopupMenu;
    // All settings are made before CreatePopup, since after a failure the popup object no longer
    // exists and must not be touched.
    pPopup->m_iCustomizeMenuKind = 1;
    pPopup->SuspendPersonalization();
    pPopup->SetMessageTarget(pOverflow->GetMenuCommandTarget());
    if (!pPopup->CreatePopup(this, pt.x, pt.y, hMenu, FALSE, FALSE)) {
        // The popup deleted itself.
        pButton->m_bPushed = FALSE;
    }
    return nHit;
}

// ---------------------------------------------------------------------------
// Sizing

void CZUDPMiniFrameWnd::CalcMinTrackSize(CSize sizeMin, MINMAXINFO* lpMMI) const
{
    CRect m;
    GetBorderMargins(m);
    // The width must hold the wider of the bar and the buttons. For a bar minimum of 50 by 30,
    // buttons 28 wide, 4 pixel borders and a caption of 20, the limits are 50 + 8 = 58 wide and 20
    // + 30 + 8 = 58 high, both above the floor of 35.
    lpMMI->ptMinTrackSize.x = std::max<LONG>(std::max(sizeMin.cx, (LONG)GetCaptionButtonsWidth()) + m.left + m.right,
                                             m_nMinTrackWidth);
    lpMMI->ptMinTrackSize.y = std::max<LONG>(m_nCaptionHeight + sizeMin.cy + m.top + m.bottom, m_nMinTrackHeight);
}

void CZUDPMiniFrameWnd::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    if (CZUDPControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, m_pHostedBar)) {
        CSize sizeMin;
        pBar->GetMinSize(sizeMin);
        CalcMinTrackSize(sizeMin, lpMMI);
    }
    Default();
}

void CZUDPMiniFrameWnd::OnSizing(UINT nSide, LPRECT lpRect)
{
    Default();
    if (m_bRolledUp)
        return;
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    // A tabbed toolbar's frame cannot be resized by dragging: the proposed rectangle is replaced
    // by the current one.
    if (m_pHostedBar != nullptr && m_pHostedBar->IsKindOf(RUNTIME_CLASS(CZUDPTabbedToolbar))) {
        *lpRect = rectWindow;
        return;
    }
    // A corner drag counts as vertical, so the toolbar is then laid out for the proposed height.
    const BOOL bHorzDrag = nSide == WMSZ_LEFT || nSide == WMSZ_RIGHT;
    CRect rectNew(lpRect);
    if (bHorzDrag ? rectNew.Width() == rectWindow.Width() : rectNew.Height() == rectWindow.Height())
        return;
    CZUDPToolBar* pToolBar = DYNAMIC_DOWNCAST(CZUDPToolBar, m_pHostedBar);
    if (pToolBar == nullptr)
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    // The borders and caption are measured from the live window and subtracted, because
    // CalcFixedSize is given the room inside the frame.
    const CSize sizeNC(rectWindow.Width() - rectClient.Width(), rectWindow.Height() - rectClient.Height());
    const CSize sizeOld = pToolBar->CalcSize(FALSE);
    const CSize sizeNew = bHorzDrag ? pToolBar->CalcFixedSize(rectNew.Width() - sizeNC.cx, FALSE)
                                    : pToolBar->CalcFixedSize(rectNew.Height() - sizeNC.cy, TRUE);
    // The frame changes by the difference between two toolbar layouts, so it moves in steps rather
    // than pixel by pixel. A toolbar going from 200 by 24 to 100 by 48 gives dx = -100 and dy =
    // 24, and a 206 by 50 frame dragged by its right edge becomes 106 by 74.
    const int dx = sizeNew.cx - sizeOld.cx;
    const int dy = sizeNew.cy - sizeOld.cy;
    const int nOldWidth = rectWindow.Width(), nOldHeight = rectWindow.Height();
    if (dx == 0) {
        if (dy == 0) {
            // No layout of the toolbar fits better: the frame stays.
            *lpRect = rectWindow;
            return;
        }
        // The width stays as it was although the pointer moved, so the dragged side is put back
        // and the opposite edge stays where it is.
        if (nSide == WMSZ_RIGHT || nSide == WMSZ_TOPRIGHT || nSide == WMSZ_BOTTOMRIGHT)
            rectNew.right = rectNew.left + nOldWidth;
        else
            rectNew.left = rectNew.right - nOldWidth;
    } else if (nSide == WMSZ_RIGHT) {
        rectNew.right = rectNew.left + nOldWidth + dx;
    } else {
        rectNew.left = rectNew.right - nOldWidth - dx;
    }
    if (dy == 0) {
        if (nSide == WMSZ_BOTTOM)
            rectNew.bottom = rectNew.top + nOldHeight;
        else
            rectNew.top = rectNew.bottom - nOldHeight;
    } else if (nSide == WMSZ_LEFT || nSide == WMSZ_RIGHT || nSide == WMSZ_BOTTOM) {
        // When a side or bottom edge is dragged the top stays in place, and added rows extend the
        // frame downwards.
        rectNew.bottom = rectNew.top + nOldHeight + dy;
    } else {
        rectNew.top = rectNew.bottom - nOldHeight - dy;
    }
    *lpRect = rectNew;
    pToolBar->RefreshPlacement();
    BOOL bFullDrag = TRUE;
    ::SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &bFullDrag, 0);
    // Without full-window dragging the system shows only an outline until the drag ends, so the
    // frame is resized here to follow the toolbar's new layout at once.
    if (!bFullDrag)
        SetWindowPos(nullptr, rectNew.left, rectNew.top, rectNew.Width(), rectNew.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

void CZUDPMiniFrameWnd::OnSize(UINT nType, int, int)
{
    Default();
    if (nType == SIZE_MINIMIZED)
        return;
    // The bar is refreshed and placed before the frame is fitted to the work area. The caption
    // width has changed too, so the buttons are arranged again before the repaint.
    if (CZUDPBaseControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, m_pHostedBar))
        pBar->RefreshPlacement();
    RepositionHostedBar();
    KeepOnWorkArea();
    ArrangeCaptionButtons();
    SendMessage(WM_NCPAINT);
}

// A size change that keeps the position (roll-up, a bar's new layout) does
// not pass the work-area check of a move: the frame is moved to where it
// is, fitted, so that the check of the move keeps its caption reachable.
// The move changes no size, so no new WM_SIZE follows.
void CZUDPMiniFrameWnd::KeepOnWorkArea()
{
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    g_globalUtils.FitRectToWorkArea(rectWindow, nullptr);
    CPoint pt = rectWindow.TopLeft();
    // For a child window SetWindowPos expects the parent's client coordinates, for a popup screen
    // coordinates. GetParent also returns the owner of a popup, so the style has to be tested as
    // well.
    if (CWnd* pParent = GetParent(); pParent != nullptr && (GetStyle() & WS_CHILD))
        pParent->ScreenToClient(&pt);
    SetWindowPos(nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CZUDPMiniFrameWnd::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    // No position change made through SetWindowPos can activate the frame, whichever flags the
    // caller passed.
    lpwndpos->flags |= SWP_NOACTIVATE;
    if (!(lpwndpos->flags & SWP_NOMOVE)) {
        CRect rect(lpwndpos->x, lpwndpos->y, lpwndpos->x + lpwndpos->cx, lpwndpos->y + lpwndpos->cy);
        // With SWP_NOSIZE the structure's width and height are not meant to be used, so the
        // current size completes the rectangle to be fitted.
        if (lpwndpos->flags & SWP_NOSIZE) {
            CRect rectWindow;
            GetWindowRect(&rectWindow);
            rect.right = rect.left + rectWindow.Width();
            rect.bottom = rect.top + rectWindow.Height();
        }
        // The caption stays on a work area.
        const CRect margins(m_nCaptionHeight, m_nCaptionHeight, m_nCaptionHeight, m_nCaptionHeight);
        g_globalUtils.FitRectToWorkArea(rect, &margins);
        // Only the position is written back. Fitting moves the frame but leaves the requested size
        // alone.
        lpwndpos->x = rect.left;
        lpwndpos->y = rect.top;
    }
    Default();
}

void CZUDPMiniFrameWnd::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    // The frame's handler passes the news on to the floating bars.
    CMiniFrameWnd::OnSettingChange(uFlags, lpszSection);
    RecalcCaptionMetrics();
    if (m_hWnd != nullptr) {
        // SWP_FRAMECHANGED makes the system ask for the client area again, so it follows the new
        // caption height. The buttons are placed after that, from the same metrics.
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        ArrangeCaptionButtons();
    }
}

// Claims the background as erased without painting it, which avoids a flash before the bar draws
// itself.
BOOL CZUDPMiniFrameWnd::OnEraseBkgnd(CDC*) { return TRUE; }

// ---------------------------------------------------------------------------
// Roll-up

BOOL CZUDPMiniFrameWnd::IsCursorOverFrame() const
{
    CPoint pt;
    g_frameworkSeams.cursorPos(&pt);
    CRect rect;
    GetWindowRect(&rect);
    // WindowFromPoint excludes a frame covered by another window, but it also returns a child
    // under the cursor, so this is false over the hosted bar. A rolled-up frame has no client
    // height for a child to cover.
    return rect.PtInRect(pt) && ::WindowFromPoint(pt) == m_hWnd;
}

BOOL CZUDPMiniFrameWnd::ShouldRollUp() const
{
    CPoint pt;
    g_frameworkSeams.cursorPos(&pt);
    CRect rect;
    GetWindowRect(&rect);
    // This is not the opposite of IsCursorOverFrame: over the bar, or over another window inside
    // the frame's rectangle, neither holds and UpdateRollUp leaves the frame as it is. A pinned
    // frame never rolls up.
    return !rect.PtInRect(pt) && m_nPinState == 0;
}

void CZUDPMiniFrameWnd::StartRollUpIfWanted()
{
    CZUDPBaseControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, m_pHostedBar);
    if (pBar != nullptr && (pBar->GetControlBarStyle() & ZUDP_CBRS_AUTO_ROLLUP))
        StartRollUpTimer();
}

void CZUDPMiniFrameWnd::StopRollUpIfUnwanted()
{
    CZUDPBaseControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, m_pHostedBar);
    if (pBar == nullptr || !(pBar->GetControlBarStyle() & ZUDP_CBRS_AUTO_ROLLUP))
        StopRollUpTimer();
}

void CZUDPMiniFrameWnd::StartRollUpTimer()
{
    if (m_nRollUpTimer != 0 || m_hWnd == nullptr)
        return;
    m_nRollUpTimer = g_frameworkSeams.setTimer(m_hWnd, ZUDP_MINIFRAME_ROLLUP_TIMER, g_rollUpDelay, nullptr);
    // The field doubles as the mark that roll-up is on, so it must not stay zero. StopRollUpTimer
    // returns early on zero and would leave the pin button in place.
    if (m_nRollUpTimer == 0)
        m_nRollUpTimer = ZUDP_MINIFRAME_ROLLUP_TIMER;
    // The pin button comes and goes with the timer. The mask is computed before the call, which
    // clears the stored one.
    SetCaptionButtons(m_dwCaptionButtons | ZUDP_CAPTION_BTN_PIN);
}

void CZUDPMiniFrameWnd::StopRollUpTimer()
{
    if (m_nRollUpTimer == 0)
        return;
    if (m_hWnd != nullptr)
        g_frameworkSeams.killTimer(m_hWnd, ZUDP_MINIFRAME_ROLLUP_TIMER);
    m_nRollUpTimer = 0;
    SetCaptionButtons(m_dwCaptionButtons & ~(DWORD)ZUDP_CAPTION_BTN_PIN);
}

void CZUDPMiniFrameWnd::UpdateRollUp()
{
    CZUDPDockManager* pManager = GetDockManager();
    if (pManager != nullptr && pManager->IsLayoutUpdateLocked())
        return;
    const BOOL bOver = IsCursorOverFrame();
    const BOOL bRoll = ShouldRollUp();
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    if (m_bRolledUp) {
        if (bOver) {
            // Only the height is restored. The width is the current one, so a change made while
            // rolled up is kept.
            SetWindowPos(nullptr, 0, 0, rectWindow.Width(), m_nHeightBeforeRollUp,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            m_bRolledUp = FALSE;
        }
        return;
    }
    if (bRoll) {
        CRect rectClient;
        GetClientRect(&rectClient);
        // The full height must be saved before the frame shrinks, because unrolling has no other
        // source for it. A frame 150 high with a client area of 122 rolls up to 28, just caption
        // and borders.
        m_nHeightBeforeRollUp = rectWindow.Height();
        SetWindowPos(nullptr, 0, 0, rectWindow.Width(), rectWindow.Height() - rectClient.Height(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_bRolledUp = TRUE;
    }
}

// ---------------------------------------------------------------------------
// Activation and focus

BOOL CZUDPMiniFrameWnd::OnNcActivate(BOOL bActive)
{
    (void)bActive;
    // OnFloatStatus takes this style off for a moment, so the WM_NCACTIVATE it sends gets past
    // this branch.
    if (GetStyle() & MFS_SYNCACTIVE)
        return (m_nFlags & WF_STAYACTIVE) ? FALSE : TRUE;
    // The state follows the keyboard focus, not the message's parameter. Only focus on the frame
    // itself counts here; OnIdleUpdateCmdUI later includes focus in its children.
    const BOOL bNowActive = ::GetFocus() == m_hWnd;
    if (bNowActive != m_bActive) {
        m_bActive = bNowActive;
        if (GetDockManager() != nullptr)
            SendMessage(WM_NCPAINT);
    }
    return TRUE;
}

LRESULT CZUDPMiniFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    const HWND hWndFocus = ::GetFocus();
    const BOOL bActive = hWndFocus != nullptr && (hWndFocus == m_hWnd || ::IsChild(m_hWnd, hWndFocus));
    // The idle update comes round often, so the caption is repainted only when the state really
    // changed.
    if (bActive != m_bActive) {
        m_bActive = bActive;
        SendMessage(WM_NCPAINT);
    }
    // The update is passed on by hand, so that the controls inside the floating frame get their
    // idle command state too.
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, wParam, lParam, TRUE, TRUE);
    return 0;
}

LRESULT CZUDPMiniFrameWnd::OnFloatStatus(WPARAM wParam, LPARAM)
{
    if (wParam & (FS_SHOW | FS_HIDE))
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     ((wParam & FS_SHOW) ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                         SWP_NOACTIVATE);
    if (wParam & (FS_ENABLE | FS_DISABLE))
        EnableWindow((wParam & FS_ENABLE) != 0);
    if ((wParam & (FS_ACTIVATE | FS_DEACTIVATE)) && (GetStyle() & MFS_SYNCACTIVE)) {
        // With the style set, OnNcActivate would answer without looking at the focus. It is
        // removed for this one message and put back right after.
        ModifyStyle(MFS_SYNCACTIVE, 0);
        SendMessage(WM_NCACTIVATE, (wParam & FS_ACTIVATE) != 0);
        ModifyStyle(0, MFS_SYNCACTIVE);
    }
    return (GetStyle() & MFS_SYNCACTIVE) && (wParam & FS_SYNCACTIVE);
}

void CZUDPMiniFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    Default();
    // Only a toolbar's frame remembers who had the focus. For other bars the window stays null,
    // and OnExitSizeMove then leaves the focus where it is.
    m_hWndFocusReturn = nullptr;
    if (m_pHostedBar != nullptr && m_pHostedBar->IsKindOf(RUNTIME_CLASS(CZUDPToolBar)))
        m_hWndFocusReturn = AfxSafeHwnd(pOldWnd);
    CZUDPBaseControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, GetSingleVisibleBar());
    // The frame keeps the focus itself only when it has no single visible bar that can take it.
    if (pBar != nullptr && pBar->CanTakeFocus())
        pBar->SetFocus();
    // Raises the parent, or the owner of a popup frame, without activating it.
    if (CWnd* pParent = GetParent())
        pParent->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

LRESULT CZUDPMiniFrameWnd::OnExitSizeMove(WPARAM, LPARAM)
{
    // The keys go back to the window they came from when a toolbar's frame
    // took them.  A window the program destroyed, hid or disabled meanwhile
    // can take none: while the keys are still on this frame (which shows no
    // sign of having them) they go to the frame the toolbar floats for.
    const HWND hWndReturn = m_hWndFocusReturn;
    // Cleared before the focus moves, so one remembered window is used for a single return and
    // nothing stale is left for the next move.
    m_hWndFocusReturn = nullptr;
    if (hWndReturn == nullptr)
        return 0;
    if (CanTakeKeys(hWndReturn)) {
        ::SetFocus(hWndReturn);
        return 0;
    }
    const HWND hFocus = ::GetFocus();
    if (hFocus != nullptr && (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus)))
        GiveKeysToFrame(this);
    return 0;
}

int CZUDPMiniFrameWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    (void)pDesktopWnd;
    (void)nHitTest;
    (void)message;
    // A press on the caption, a caption button or a border (of a toolbar's
    // frame and of a pane's frame alike) raises the frame but leaves the
    // activation where it is: the press starts a move, and a display
    // whose window system answers the activation of the floating frame
    // late (by taking the focus away while it re-maps the window) would
    // otherwise end that move with a cancel right after it began.
    if (m_pHostedBar != nullptr) {
        CPoint pt;
        g_frameworkSeams.cursorPos(&pt);
        // The message's own hit code cannot serve here, because the bare caption reports itself as
        // client. Testing again with TRUE tells the two apart. A frame locked by customization
        // yields HTNOWHERE and is raised without activation too.
        if (HitTestNonClient(pt, TRUE) != HTCLIENT) {
            SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
            return MA_NOACTIVATE;
        }
    }
    return (int)Default();
}

void CZUDPMiniFrameWnd::OnContextMenu(CWnd* pWnd, CPoint point)
{
    (void)pWnd;
    if (g_customizeMode || m_bMovingWithMouse || g_activePopupMenu != nullptr)
        return;
    // A menu takes over the mouse, so a hot or pressed button might never hear of its release. The
    // button states and their capture are cleared beforehand.
    ResetCaptionButtonStates();
    CZUDPControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPControlBar, GetSingleVisibleBar());
    if (pBar == nullptr)
        return;
    // The docking menu has priority; the bars menu is tried only when the bar showed none.
    if (pBar->ShowDockingMenu(point))
        return;
    CRect rectCaption;
    GetCaptionRect(rectCaption);
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    rectCaption.OffsetRect(rectWindow.TopLeft());
    // The bar's frame decides whether its bars menu shows, as for a right
    // click on the bar itself: this frame answers no such question.
    CWnd* pFrame = m_recordedOwner != nullptr ? pBar->FindContextMenuFrame() : nullptr;
    // The bars menu is limited to clicks on the caption, and it needs both a recorded owner and a
    // frame found by the bar. The caption rectangle was moved to screen coordinates above to match
    // the click.
    if (rectCaption.PtInRect(point) && pFrame != nullptr)
        pBar->ShowContextMenu(pFrame, point.x, point.y);
}
