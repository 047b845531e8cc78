// The task pane's layout (toolbar, scroll bar or scroll buttons, the tasks
// area and the groups in it), fonts and painting.
#include "ui/ribbon/ZUDPTasksPane.h"

#include "framework/win/WindowHelpers.h"
#include "ui/foundation/ZUDPMemDC.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <algorithm>
#include <optional>

namespace {

// The height of a text in a font, as the layout measures it.
int TasksPaneTextHeight(CDC& dc, CFont* pFont)
{
    ScopedSelectObject fontSelected(dc.GetSafeHdc(), AfxSafeHandle(pFont));
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(dc.GetSafeHdc(), &tm);
    return tm.tmHeight;
}

} // namespace

// ---------------------------------------------------------------------------
// Metrics

int CZUDPTasksPane::Metric(int nOwn, int nManager) const { return nOwn != -1 ? nOwn : nManager; }

int CZUDPTasksPane::VertMargin() const
{
    return Metric(m_nVertMargin, CZUDPVisualManager::GetActiveManager()->m_tasksPaneVertMargin);
}
int CZUDPTasksPane::HorzMargin() const
{
    return Metric(m_nHorzMargin, CZUDPVisualManager::GetActiveManager()->m_tasksPaneHorzMargin);
}
int CZUDPTasksPane::GroupVertOffset() const
{
    return Metric(m_nGroupVertOffset, CZUDPVisualManager::GetActiveManager()->m_tasksPaneGroupVertOffset);
}
int CZUDPTasksPane::GroupCaptionHeight() const
{
    return Metric(m_nGroupCaptionHeight, CZUDPVisualManager::GetActiveManager()->m_tasksPaneGroupCaptionHeight);
}
int CZUDPTasksPane::GroupCaptionVertOffset() const
{
    return Metric(m_nGroupCaptionVertOffset,
                  CZUDPVisualManager::GetActiveManager()->m_tasksPaneGroupCaptionVertOffset);
}
int CZUDPTasksPane::TasksHorzOffset() const
{
    return Metric(m_nTasksHorzOffset, CZUDPVisualManager::GetActiveManager()->m_tasksPaneTasksHorzOffset);
}
int CZUDPTasksPane::TasksIconHorzOffset() const
{
    return Metric(m_nTasksIconHorzOffset, CZUDPVisualManager::GetActiveManager()->m_tasksPaneTasksIconHorzOffset);
}
int CZUDPTasksPane::TasksIconVertOffset() const
{
    return Metric(m_nTasksIconVertOffset, CZUDPVisualManager::GetActiveManager()->m_tasksPaneTasksIconVertOffset);
}

BOOL CZUDPTasksPane::IsGroupCollapsedNow(const CZUDPTasksPaneGroup* pGroup) const
{
    return m_bCanCollapse && pGroup->m_bIsCollapsed && !pGroup->m_strName.IsEmpty() &&
           !(pGroup == m_pAnimatedGroup && m_sizeAnim.cy > 0);
}

// ---------------------------------------------------------------------------
// Fonts

void CZUDPTasksPane::CreateFonts()
{
    m_nBoldTextHeight = 0;  // measured again by the next layout
    m_fontBold.DeleteObject();
    m_fontBoldUnderline.DeleteObject();
    m_fontUnderline.DeleteObject();
    HFONT hFont = m_hFont != nullptr ? m_hFont : (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    LOGFONTA lf = {};
    ::GetObjectA(hFont, sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    lf.lfUnderline = FALSE;
    m_fontBold.CreateFontIndirect(&lf);
    lf.lfUnderline = TRUE;
    m_fontBoldUnderline.CreateFontIndirect(&lf);
    lf.lfWeight = FW_NORMAL;
    m_fontUnderline.CreateFontIndirect(&lf);
}

LRESULT CZUDPTasksPane::OnSetFont(WPARAM wParam, LPARAM)
{
    m_hFont = (HFONT)wParam;
    CreateFonts();
    AdjustLayout();
    RecalcTasksLayout(FALSE);
    return 0;
}

LRESULT CZUDPTasksPane::OnGetFont(WPARAM, LPARAM)
{
    return (LRESULT)(m_hFont != nullptr ? m_hFont : (HFONT)::GetStockObject(DEFAULT_GUI_FONT));
}

// ---------------------------------------------------------------------------
// Layout

void CZUDPTasksPane::RecalcLayout(BOOL bRedraw)
{
    if (m_hWnd == nullptr)
        return;
    AdjustLayout();
    RecalcTasksLayout(FALSE);
    if (bRedraw)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CZUDPTasksPane::OnSize(UINT nType, int cx, int cy)
{
    CZUDPDockingControlBar::OnSize(nType, cx, cy);
    AdjustLayout();
    RecalcTasksLayout(FALSE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CZUDPTasksPane::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CZUDPDockingControlBar::OnSettingChange(uFlags, lpszSection);
    m_nBoldTextHeight = 0;
    AdjustLayout();
    RecalcTasksLayout(FALSE);
}

void CZUDPTasksPane::EnableScrollButtons(BOOL bEnable)
{
    m_bUseScrollButtons = bEnable;
    RecalcLayout(TRUE);
}

void CZUDPTasksPane::AdjustLayout()
{
    if (m_hWnd == nullptr)
        return;
    m_nScrollBtnHeight = GetMenuGlyphSize().cy + 2;
    const CRect rectToolbarOld = m_rectToolbar;
    const CRect rectUpOld = m_rectScrollUp;
    const CRect rectDownOld = m_rectScrollDn;

    CRect rect;
    GetClientRect(&rect);
    if (IsToolBox())
        rect.DeflateRect(1, 1);

    if (IsLiveWindow(&m_wndToolBar) && IsNavigationToolbarShown()) {
        const int nHeight = m_wndToolBar.CalcLayout(LM_HORZ | LM_HORZDOCK).cy;
        m_rectToolbar = CRect(rect.left, rect.top, rect.right, rect.top + nHeight);
        m_wndToolBar.SetWindowPos(nullptr, m_rectToolbar.left, m_rectToolbar.top, m_rectToolbar.Width(), nHeight,
                                  SWP_NOZORDER | SWP_NOACTIVATE);
        m_wndToolBar.ShowWindow(SW_SHOWNOACTIVATE);
        rect.top = m_rectToolbar.bottom;
    } else {
        m_rectToolbar.SetRectEmpty();
        if (IsLiveWindow(&m_wndToolBar) && (m_wndToolBar.GetStyle() & WS_VISIBLE))
            m_wndToolBar.ShowWindow(SW_HIDE);
    }

    m_rectTasks = rect;
    UpdateScrollBars();

    if (IsLiveWindow(&m_wndScrollVert)) {
        // Every scroll step comes here: the scroll bar's window is touched
        // only when its state changes.
        if (!m_wndScrollVert.IsWindowEnabled() != !!m_bUseScrollButtons)
            m_wndScrollVert.EnableWindow(!m_bUseScrollButtons);
        const BOOL bVisible = (m_wndScrollVert.GetStyle() & WS_VISIBLE) != 0;
        if (m_bUseScrollButtons || m_nVertScrollTotal < 1) {
            if (bVisible)
                m_wndScrollVert.ShowWindow(SW_HIDE);
        } else {
            const int cx = ::GetSystemMetrics(SM_CXVSCROLL);
            const CRect rectBar(rect.right - cx, rect.top, rect.right, rect.bottom);
            CRect rectNow;
            m_wndScrollVert.GetWindowRect(&rectNow);
            ScreenToClient(&rectNow);
            if (rectNow != rectBar)
                m_wndScrollVert.SetWindowPos(nullptr, rectBar.left, rectBar.top, rectBar.Width(), rectBar.Height(),
                                             SWP_NOZORDER | SWP_NOACTIVATE);
            if (!bVisible)
                m_wndScrollVert.ShowWindow(SW_SHOWNOACTIVATE);
            rect.right -= cx;
            m_rectTasks.right -= cx;
        }
    }

    m_rectScrollUp.SetRectEmpty();
    m_rectScrollDn.SetRectEmpty();
    if (m_bUseScrollButtons) {
        if (m_nVertScrollOffset > 0) {
            m_rectScrollUp = CRect(rect.left, rect.top + 1, rect.right, rect.top + 1 + m_nScrollBtnHeight);
            m_rectTasks.top = m_rectScrollUp.bottom;
        }
        if (m_nVertScrollOffset <= m_nVertScrollTotal - m_nVertScrollPage && m_nVertScrollTotal > 0) {
            m_rectScrollDn = CRect(rect.left, rect.bottom - m_nScrollBtnHeight, rect.right, rect.bottom);
            m_rectTasks.bottom = m_rectScrollDn.top - 1;
        }
    }

    BOOL bUpdate = FALSE;
    for (const auto& change : {std::make_pair(rectToolbarOld, m_rectToolbar), std::make_pair(rectUpOld, m_rectScrollUp),
                               std::make_pair(rectDownOld, m_rectScrollDn)}) {
        if (change.first != change.second) {
            InvalidateRect(&change.first);
            InvalidateRect(&change.second);
            bUpdate = TRUE;
        }
    }
    if (bUpdate)
        UpdateWindow();
}

void CZUDPTasksPane::UpdateScrollBars()
{
    if (m_nRowHeight == 0) {
        m_nVertScrollTotal = m_nVertScrollPage = m_nVertScrollOffset = 0;
    } else {
        int nAvailable = m_rectTasks.Height();
        if (m_bUseScrollButtons)
            nAvailable -= m_nScrollBtnHeight + 1;
        if (!m_rectToolbar.IsRectEmpty() && GetPageCount() >= 2)
            nAvailable += m_rectToolbar.Height();
        // An area lower than one row has no rows, not minus one: the
        // position would otherwise run past the end.
        m_nVertScrollPage = std::max(nAvailable / m_nRowHeight - 1, 0);
        const int nNeeded = RecalcTasksLayout(TRUE);
        if (nNeeded != 0 && nAvailable < nNeeded) {
            m_nVertScrollTotal = nNeeded / m_nRowHeight - 1;
        } else {
            m_nVertScrollTotal = m_nVertScrollPage = m_nVertScrollOffset = 0;
        }
    }
    m_nVertScrollOffset = std::max(0, std::min(m_nVertScrollOffset, m_nVertScrollTotal - m_nVertScrollPage + 1));

    if (!IsLiveWindow(&m_wndScrollVert))
        return;
    if (!m_bUseScrollButtons) {
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
        si.nMin = 0;
        si.nMax = m_nVertScrollTotal;
        si.nPage = UINT(m_nVertScrollPage);
        si.nPos = m_nVertScrollOffset;
        m_wndScrollVert.SetScrollInfo(&si, TRUE);
        const UINT nArrows = m_nVertScrollTotal < 1 ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH;
        if (nArrows != m_nScrollArrows) {
            m_wndScrollVert.EnableScrollBar(nArrows);
            m_nScrollArrows = nArrows;
        }
    } else if (m_nScrollArrows != ESB_DISABLE_BOTH) {
        m_wndScrollVert.EnableScrollBar(ESB_DISABLE_BOTH);
        m_nScrollArrows = ESB_DISABLE_BOTH;
    }
}

int CZUDPTasksPane::RecalcTasksLayout(BOOL bCalcOnly)
{
    if (IsRemoteSession())
        m_bAnimationEnabled = FALSE;
    if (m_hWnd == nullptr || m_lstTaskGroups.IsEmpty() || m_rectTasks.IsRectEmpty())
        return 0;

    const int nVertMargin = VertMargin();
    const int nHorzMargin = HorzMargin();
    const int nGroupSpace = GroupVertOffset();
    const int nTaskIndent = TasksHorzOffset();
    const int nIconGap = TasksIconHorzOffset();
    const int nTaskSpace = TasksIconVertOffset();
    CSize sizeMargins;
    GetWindowTaskMargins(sizeMargins);

    CRect rect = m_rectTasks;
    rect.DeflateRect(nHorzMargin, nVertMargin);

    // The fonts' heights are measured once per font change; a device
    // context is needed only to measure wrapped texts.
    if (m_nBoldTextHeight == 0) {
        CClientDC dcMeasure(this);
        m_nBoldTextHeight = TasksPaneTextHeight(dcMeasure, &m_fontBold);
        m_nCaptionTextHeight = TasksPaneTextHeight(dcMeasure, &g_uiEnvironment.m_fontBold);
        m_nTaskTextHeight = TasksPaneTextHeight(dcMeasure, &g_uiEnvironment.m_fontUnderline);
    }
    m_nRowHeight = std::max<int>(m_sizeIcon.cy, m_nBoldTextHeight);
    m_nClippedExtra = 0;
    int y = rect.top - m_nVertScrollOffset * m_nRowHeight;

    // Taken at the first wrapped text, released when the layout ends.
    std::optional<ScopedMeasureDC> measure;
    auto measureDC = [&]() -> CDC& {
        if (!measure)
            measure.emplace(m_hWnd, (HFONT)g_uiEnvironment.m_fontUnderline.GetSafeHandle());
        return *measure->Get();
    };

    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != nullptr;) {
        auto* pGroup = static_cast<CZUDPTasksPaneGroup*>(m_lstTaskGroups.GetNext(pos));
        if (!IsGroupShown(pGroup))
            continue;

        int nCaptionHeight = 0;
        if (!pGroup->m_strName.IsEmpty()) {
            int nVertOffset = GroupCaptionVertOffset();
            int nMetric = GroupCaptionHeight();
            if (IsToolBox()) {
                nVertOffset = std::max(nVertOffset, 5);
                if (m_nGroupCaptionHeight == -1)
                    nMetric = 18;
            }
            nCaptionHeight = std::max<int>(nMetric, m_nCaptionTextHeight + nVertOffset);
        }
        if (pGroup->m_hIcon != nullptr && pGroup->m_sizeIcon.cx < rect.Width() - nCaptionHeight &&
            pGroup->m_sizeIcon.cy > nCaptionHeight)
            y += pGroup->m_sizeIcon.cy - nCaptionHeight;

        if (!bCalcOnly)
            pGroup->m_rectCaption = CRect(rect.left, y, rect.right, y + nCaptionHeight);
        y += nCaptionHeight;
        const int nGroupTop = y;

        if (IsGroupCollapsedNow(pGroup)) {
            if (!bCalcOnly) {
                pGroup->m_rect = CRect(rect.left, y - 1, rect.right, y - 1);
                for (POSITION posTask = pGroup->m_lstTasks.GetHeadPosition(); posTask != nullptr;) {
                    auto* pTask = static_cast<CZUDPTasksPaneTask*>(pGroup->m_lstTasks.GetNext(posTask));
                    if (pTask->m_hwndTask == nullptr) {
                        pTask->m_rect.SetRectEmpty();
                    } else if (IsToolBox()) {
                        CRect rectWnd(rect.left + (m_bOffsetCustomControls ? nTaskIndent : sizeMargins.cx),
                                      std::max<int>(y, m_rectTasks.top + 1),
                                      rect.right - (m_bOffsetCustomControls ? nTaskIndent : sizeMargins.cx),
                                      std::min<int>(y + pTask->m_nWindowHeight, m_rectTasks.bottom));
                        if (!pTask->m_bVisible)
                            rectWnd.bottom = rectWnd.top;
                        pTask->m_rect = rectWnd;
                        SetWindowTaskScrollOffset(pTask->m_hwndTask,
                                                  rectWnd.IsRectEmpty() ? 0 : std::max<int>(0, m_rectTasks.top + 1 - y));
                    }
                }
            }
        } else {
            BOOL bGapPending = TRUE;
            const int nAnimLimit = nGroupTop + std::max<int>(m_sizeAnim.cy, 0);
            const BOOL bAnimated = !bCalcOnly && pGroup == m_pAnimatedGroup;
            for (POSITION posTask = pGroup->m_lstTasks.GetHeadPosition(); posTask != nullptr;) {
                auto* pTask = static_cast<CZUDPTasksPaneTask*>(pGroup->m_lstTasks.GetNext(posTask));
                if (pTask->m_hwndTask == nullptr) {
                    if (!pTask->m_bVisible) {
                        if (!bCalcOnly)
                            pTask->m_rect.SetRectEmpty();
                        continue;
                    }
                    if (bGapPending)
                        y += nTaskSpace;
                    const BOOL bWrap = pTask->m_uiCommandID != 0 ? m_bWrapTasks : m_bWrapLabels;
                    int nHeight = 0;
                    CRect rectTask(rect.left + nTaskIndent, y, rect.right - nTaskIndent, y);
                    rectTask.right = std::max(rectTask.right, rectTask.left);
                    if (bWrap) {
                        CRect rectText = rectTask;
                        rectText.left += m_sizeIcon.cx + nIconGap;
                        rectText.right = std::max(rectText.right, rectText.left);
                        nHeight = measureDC().DrawText(pTask->m_strName, rectText, DT_CALCRECT | DT_WORDBREAK);
                    } else {
                        // A line of text is as high as the font, whatever
                        // its characters.
                        nHeight = pTask->m_strName.IsEmpty() ? measureDC().GetTextExtent(pTask->m_strName).cy
                                                             : m_nTaskTextHeight;
                    }
                    nHeight = std::max<int>(nHeight, m_sizeIcon.cy);
                    if (pTask->m_bIsSeparator)
                        nHeight = std::max(nHeight, 10);
                    rectTask.bottom = y + nHeight;
                    if (!bCalcOnly)
                        pTask->m_rect = rectTask;
                    y += nHeight + nTaskSpace;
                    bGapPending = FALSE;
                } else {
                    if (bGapPending && pTask->m_bVisible)
                        y += m_bOffsetCustomControls ? nTaskSpace : sizeMargins.cy;
                    const int nIndent = m_bOffsetCustomControls ? nTaskIndent : sizeMargins.cx;
                    CRect rectWnd(rect.left + nIndent, std::max<int>(y, m_rectTasks.top + 1), rect.right - nIndent,
                                  std::min<int>(y + pTask->m_nWindowHeight, m_rectTasks.bottom));
                    if (!pTask->m_bVisible)
                        rectWnd.bottom = rectWnd.top;
                    if (!bCalcOnly) {
                        pTask->m_rect = rectWnd;
                        if (IsToolBox())
                            SetWindowTaskScrollOffset(pTask->m_hwndTask, rectWnd.IsRectEmpty()
                                                                             ? 0
                                                                             : std::max<int>(0, m_rectTasks.top + 1 - y));
                    }
                    if (pTask->m_bVisible) {
                        y += pTask->m_nWindowHeight + (m_bOffsetCustomControls ? nTaskSpace : sizeMargins.cy);
                        bGapPending = TRUE;
                    }
                }
                if (bAnimated && y > nAnimLimit) {
                    m_nClippedExtra += y - nAnimLimit;
                    y = nAnimLimit;
                    pTask->m_rect.bottom = std::max<int>(pTask->m_rect.top, y - 1);
                }
            }
        }
        if (!bCalcOnly)
            pGroup->m_rect = CRect(rect.left, nGroupTop, rect.right, y);
        y += nGroupSpace;
    }
    measure.reset();

    if (!bCalcOnly) {
        // The last group of the page may stick to the bottom while nothing
        // scrolls.
        CZUDPTasksPaneGroup* pLast = nullptr;
        for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != nullptr;) {
            auto* pGroup = static_cast<CZUDPTasksPaneGroup*>(m_lstTaskGroups.GetNext(pos));
            if (IsGroupShown(pGroup))
                pLast = pGroup;
        }
        if (pLast != nullptr && pLast->m_bIsBottom && !pLast->m_lstTasks.IsEmpty() && m_nVertScrollTotal == 0) {
            BOOL bAnyVisible = FALSE;
            for (POSITION pos = pLast->m_lstTasks.GetHeadPosition(); pos != nullptr;)
                bAnyVisible |= static_cast<CZUDPTasksPaneTask*>(pLast->m_lstTasks.GetNext(pos))->m_bVisible;
            const int dy = rect.bottom - pLast->m_rect.bottom;
            if (bAnyVisible && dy >= 1) {
                for (POSITION pos = pLast->m_lstTasks.GetHeadPosition(); pos != nullptr;) {
                    auto* pTask = static_cast<CZUDPTasksPaneTask*>(pLast->m_lstTasks.GetNext(pos));
                    if (pTask->m_bVisible)
                        pTask->m_rect.OffsetRect(0, dy);
                }
                pLast->m_rectCaption.OffsetRect(0, dy);
                pLast->m_rect.OffsetRect(0, dy);
            }
        }

        // The window tasks follow their rectangles.
        for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != nullptr;) {
            auto* pGroup = static_cast<CZUDPTasksPaneGroup*>(m_lstTaskGroups.GetNext(pos));
            if (!IsGroupShown(pGroup))
                continue;
            const BOOL bExpanded = !IsGroupCollapsedNow(pGroup);
            for (POSITION posTask = pGroup->m_lstTasks.GetHeadPosition(); posTask != nullptr;) {
                auto* pTask = static_cast<CZUDPTasksPaneTask*>(pGroup->m_lstTasks.GetNext(posTask));
                if (pTask->m_hwndTask == nullptr || !::IsWindow(pTask->m_hwndTask))
                    continue;
                const CRect& r = pTask->m_rect;
                if (bExpanded && pTask->m_bVisible && !r.IsRectEmpty()) {
                    ::SetWindowPos(pTask->m_hwndTask, nullptr, r.left, r.top, r.Width(), r.Height(),
                                   SWP_NOZORDER | SWP_NOACTIVATE);
                    ::ShowWindow(pTask->m_hwndTask, SW_SHOWNOACTIVATE);
                } else {
                    if (IsToolBox())
                        ::SetWindowPos(pTask->m_hwndTask, nullptr, r.left, r.top, r.Width(), r.Height(),
                                       SWP_NOZORDER | SWP_NOACTIVATE);
                    ::ShowWindow(pTask->m_hwndTask, SW_HIDE);
                }
            }
        }
    }

    return y + m_nVertScrollOffset * m_nRowHeight - nGroupSpace + nVertMargin;
}

// ---------------------------------------------------------------------------
// Painting

BOOL CZUDPTasksPane::OnEraseBkgnd(CDC*) { return TRUE; }

void CZUDPTasksPane::OnPaint()
{
    CPaintDC dc(this);
    PaintBar(&dc);
}

void CZUDPTasksPane::PaintBar(CDC* pDC)
{
    // The pane repaints whole on every scroll step and animation step.
    CZUDPMemDC memDC(*pDC, this, CZUDPMemDC::keptSurface);
    CDC& dc = memDC.GetDC();
    CRect rectClient;
    GetClientRect(&rectClient);
    const CRect rectFrame = rectClient;
    if (IsToolBox())
        rectClient.DeflateRect(1, 1);
    DrawTasks(&dc, rectClient);
    if (IsToolBox())
        CZUDPVisualManager::GetActiveManager()->DrawTaskPaneFrame(&dc, rectFrame);
}

void CZUDPTasksPane::DrawBackground(CDC* pDC, CRect rect)
{
    CZUDPVisualManager::GetActiveManager()->FillTasksPaneBackground(pDC, rect);
}

void CZUDPTasksPane::DrawTasks(CDC* pDC, CRect rectWorkArea)
{
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    // The background scrolls with the content.
    CRect rectBackground = rectWorkArea;
    rectBackground.top -= m_nVertScrollOffset * m_nRowHeight;
    DrawBackground(pDC, rectBackground);

    CSize sizeMargins;
    GetWindowTaskMargins(sizeMargins);
    CImageList* pIcons = m_lstIcons.GetSafeHandle() != nullptr ? &m_lstIcons : nullptr;
    // Only what reaches the area (and the part being painted) is drawn: a
    // long page scrolled far down has most of its groups out of sight.
    CRect rectVisible = rectWorkArea;
    CRect rectClip;
    if (pDC->GetClipBox(&rectClip) != NULLREGION && rectClip.Height() > 0)
        rectVisible.IntersectRect(rectVisible, rectClip);
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != nullptr;) {
        auto* pGroup = static_cast<CZUDPTasksPaneGroup*>(m_lstTaskGroups.GetNext(pos));
        if (!IsGroupShown(pGroup))
            continue;
        if (pGroup->m_rectCaption.top >= rectVisible.bottom || std::max<int>(pGroup->m_rect.bottom,
                                                                             pGroup->m_rectCaption.bottom) <
                                                                    rectVisible.top)
            continue;
        const BOOL bCollapsed = IsGroupCollapsedNow(pGroup);
        if (!bCollapsed && !pGroup->m_rect.IsRectEmpty())
            pManager->FillTaskGroupInterior(pDC, pGroup, pGroup->m_rect, pGroup->m_bIsSpecial);
        if (!pGroup->m_rectCaption.IsRectEmpty() && pGroup->m_rectCaption.bottom > rectVisible.top)
            pManager->DrawTaskGroupCaption(pDC, pGroup, pGroup == m_pHotGroupCaption, FALSE, m_bCanCollapse);
        if (bCollapsed)
            continue;
        if (!pGroup->m_rect.IsRectEmpty() && (sizeMargins.cx != 0 || sizeMargins.cy != 0))
            pManager->DrawTaskGroupBorder(pDC, pGroup->m_rect, pGroup->m_bIsSpecial, pGroup->m_strName.IsEmpty());
        for (POSITION posTask = pGroup->m_lstTasks.GetHeadPosition(); posTask != nullptr;) {
            auto* pTask = static_cast<CZUDPTasksPaneTask*>(pGroup->m_lstTasks.GetNext(posTask));
            if (pTask->m_hwndTask != nullptr || !pTask->m_bVisible || pTask->m_rect.IsRectEmpty() ||
                pTask->m_rect.bottom <= rectVisible.top || pTask->m_rect.top >= rectVisible.bottom)
                continue;
            ScopedSaveDC savedState(pDC->GetSafeHdc());
            pDC->IntersectClipRect(pTask->m_rect);
            pManager->DrawTask(pDC, pTask, pIcons, pTask == m_pHotTask, FALSE);
        }
    }

    if (!m_rectToolbar.IsRectEmpty() && IsLiveWindow(&m_wndToolBar)) {
        m_wndToolBar.Invalidate();
        m_wndToolBar.UpdateWindow();
    }

    if (m_bUseScrollButtons) {
        if (m_nVertScrollOffset > 0 && !m_rectScrollUp.IsRectEmpty())
            pManager->DrawTasksScrollButton(pDC, m_rectScrollUp, 1, MenuGlyphArrowUp, m_iScrollBtn == -1);
        if (m_nVertScrollOffset <= m_nVertScrollTotal - m_nVertScrollPage && m_nVertScrollTotal > 0 &&
            !m_rectScrollDn.IsRectEmpty())
            pManager->DrawTasksScrollButton(pDC, m_rectScrollDn, 1, MenuGlyphArrowDown, m_iScrollBtn == 1);
    }
}

void CZUDPTasksPane::RedrawTask(const CZUDPTasksPaneTask* pTask)
{
    if (m_hWnd == nullptr || pTask == nullptr || pTask->m_rect.IsRectEmpty())
        return;
    CRect rect = pTask->m_rect;
    RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

void CZUDPTasksPane::RedrawCaption(const CZUDPTasksPaneGroup* pGroup)
{
    if (m_hWnd == nullptr || pGroup == nullptr || pGroup->m_rectCaption.IsRectEmpty())
        return;
    CRect rect = pGroup->m_rectCaption;
    RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_ERASE);
}
