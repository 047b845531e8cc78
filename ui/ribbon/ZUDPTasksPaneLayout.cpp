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
    // tmHeight is the font's ascent plus descent, so it doesn't depend on which characters a text
    // holds.
    return tm.tmHeight;
}

// ---------------------------------------------------------------------------
// The steps of one layout pass (CZUDPTasksPane::RecalcTasksLayout)

// What the steps of one layout pass share: the pane's metrics, taken once,
// and the running top of the next row.
struct TasksLayoutPass {
    // Sets just the pane and the mode. RecalcTasksLayout must fill in the metrics, both rectangles
    // and y before it calls any of the steps.
    TasksLayoutPass(CZUDPTasksPane& paneToLay, BOOL bCalcOnlyPass) : pane(paneToLay), bCalcOnly(bCalcOnlyPass) {}

    // Taken at the first wrapped text, released when the layout ends.
    CDC& MeasureDC()
    {
        // Opened with the font that nTaskTextHeight was measured in, so wrapped and single-line
        // rows get matching heights. A pass that measures no text here opens no device context.
        if (!measure)
            measure.emplace(pane.GetSafeHwnd(), (HFONT)g_uiEnvironment.m_fontUnderline.GetSafeHandle());
        return *measure->Get();
    }

    CZUDPTasksPane& pane;
    const BOOL bCalcOnly;                // only the height is wanted: no rectangle is stored
    BOOL bToolBox = FALSE;
    CRect rectTasks;                     // the tasks area
    CRect rect;                          // the tasks area less the margins
    int nTaskIndent = 0;
    int nIconGap = 0;
    int nTaskSpace = 0;
    CSize sizeMargins;                   // window tasks' margins when they do not use the metrics
    BOOL bOffsetCustomControls = TRUE;
    BOOL bWrapTasks = FALSE;
    BOOL bWrapLabels = FALSE;
    CSize sizeIcon;
    int nTaskTextHeight = 0;
    int y = 0;                           // top of the next row
    // Zero unless a group animates; RecalcTasksLayout copies it to the pane at the end of the
    // pass.
    int nClippedExtra = 0;               // what the animated group's clip took off
    std::optional<ScopedMeasureDC> measure;
};

// A named group's caption height: the metric, at least the caption text
// with its offset; a toolbox keeps an offset of 5 at least and, without a
// height of its own, 18 as the metric.
int GroupCaptionHeightOf(BOOL bToolBox, int nVertOffset, int nMetric, BOOL bNoOwnHeight, int nCaptionTextHeight)
{
    // With a caption text 16 high, a toolbox with offset 3 and no own height gets max(18, 16 + 5)
    // = 21. A task pane with metric 25 and offset 7 gets max(25, 16 + 7) = 25.
    if (bToolBox) {
        nVertOffset = std::max(nVertOffset, 5);
        if (bNoOwnHeight)
            nMetric = 18;
    }
    return std::max<int>(nMetric, nCaptionTextHeight + nVertOffset);
}

// A window task's rectangle: indented, clipped to the tasks area, with no
// height when the task is hidden.
CRect WindowTaskRect(const CRect& rect, const CRect& rectTasks, int nIndent, int y, int nWindowHeight, BOOL bVisible)
{
    // In an area from 0 to 300, a window 100 high at y = -30 gets 1 to 70. At y = -150 it gets top
    // 1 and bottom -50; such an inverted rectangle counts as empty, which is how PlaceWindowTasks
    // knows to hide a window that has scrolled out of the area.
    CRect rectWnd(rect.left + nIndent, std::max<int>(y, rectTasks.top + 1), rect.right - nIndent,
                  std::min<int>(y + nWindowHeight, rectTasks.bottom));
    if (!bVisible)
        rectWnd.bottom = rectWnd.top;
    return rectWnd;
}

// How far a window task's top lies above the tasks area.
int WindowTaskScrollOffset(const CRect& rectWnd, const CRect& rectTasks, int y)
{
    // Measured to the clipped top, which is one pixel inside the area: with the area at 0 and y =
    // -30 the answer is 31, the part of the window's content that lies above pixel 1. A hidden or
    // fully clipped window answers 0.
    return rectWnd.IsRectEmpty() ? 0 : std::max<int>(0, rectTasks.top + 1 - y);
}

int WindowTaskIndent(const TasksLayoutPass& pass)
{
    return pass.bOffsetCustomControls ? pass.nTaskIndent : pass.sizeMargins.cx;
}

// The caption (with room for a group icon taller than it); the top of the
// group's tasks.
int PlaceGroupCaption(TasksLayoutPass& pass, CZUDPTasksPaneGroup& group, int nCaptionHeight)
{
    // An icon 32 high over a caption 25 high pushes the caption down by 7. An icon too wide to
    // leave room beside it is ignored. The shift also applies when only the height is wanted, as
    // it adds to the height the pane needs.
    if (group.m_hIcon != nullptr && group.m_sizeIcon.cx < pass.rect.Width() - nCaptionHeight &&
        group.m_sizeIcon.cy > nCaptionHeight)
        pass.y += group.m_sizeIcon.cy - nCaptionHeight;
    if (!pass.bCalcOnly)
        group.m_rectCaption = CRect(pass.rect.left, pass.y, pass.rect.right, pass.y + nCaptionHeight);
    // An unnamed group comes here with height 0: its caption rectangle is empty, which painting
    // and RedrawCaption take as no caption.
    pass.y += nCaptionHeight;
    return pass.y;
}

// A collapsed group has no height; its text tasks no rectangle, a toolbox's
// window tasks theirs.
void LayOutCollapsedGroup(TasksLayoutPass& pass, CZUDPTasksPaneGroup& group)
{
    group.m_rect = CRect(pass.rect.left, pass.y - 1, pass.rect.right, pass.y - 1);
    for (POSITION posTask = group.m_lstTasks.GetHeadPosition(); posTask != nullptr;) {
        auto* pTask = static_cast<CZUDPTasksPaneTask*>(group.m_lstTasks.GetNext(posTask));
        // An empty rectangle keeps RedrawTask from invalidating a row that isn't on screen.
        if (pTask->m_hwndTask == nullptr) {
            pTask->m_rect.SetRectEmpty();
        } else if (pass.bToolBox) {
            // pass.y doesn't advance here, so the toolbox's windows of a collapsed group share one
            // top and add nothing to the layout's height.
            const CRect rectWnd = WindowTaskRect(pass.rect, pass.rectTasks, WindowTaskIndent(pass), pass.y,
                                                 pTask->m_nWindowHeight, pTask->m_bVisible);
            pTask->m_rect = rectWnd;
            pass.pane.SetWindowTaskScrollOffset(pTask->m_hwndTask,
                                                WindowTaskScrollOffset(rectWnd, pass.rectTasks, pass.y));
        }
    }
}

// A visible text task: a row as high as its (wrapped) text, its icon, and 10 for a
// separator.
void LayOutTextTask(TasksLayoutPass& pass, CZUDPTasksPaneTask& task, BOOL& bGapPending)
{
    // A gap is pending before a group's first task and after a window task; a text task adds its
    // own space below and clears the flag. With space 4, rows 16 high and the group's top at 100,
    // the first text takes 104 to 120 and the second 124 to 140.
    if (bGapPending)
        pass.y += pass.nTaskSpace;
    const BOOL bWrap = task.m_uiCommandID != 0 ? pass.bWrapTasks : pass.bWrapLabels;
    int nHeight = 0;
    CRect rectTask(pass.rect.left + pass.nTaskIndent, pass.y, pass.rect.right - pass.nTaskIndent, pass.y);
    // In a pane narrower than the two indents the right edge would fall left of the left edge; the
    // width stays at zero instead.
    rectTask.right = std::max(rectTask.right, rectTask.left);
    if (bWrap) {
        // Measured in a copy, because DT_CALCRECT changes the rectangle it is given while the task
        // keeps its full row width. Room for an image is taken off even when the task has none, so
        // the texts of a group line up.
        CRect rectText = rectTask;
        rectText.left += pass.sizeIcon.cx + pass.nIconGap;
        rectText.right = std::max(rectText.right, rectText.left);
        nHeight = pass.MeasureDC().DrawText(task.m_strName, rectText, DT_CALCRECT | DT_WORDBREAK);
    } else {
        // A line of text is as high as the font, whatever its characters.
        nHeight = task.m_strName.IsEmpty() ? pass.MeasureDC().GetTextExtent(task.m_strName).cy : pass.nTaskTextHeight;
    }
    // A one-line text beside a taller image still gets a row that holds the whole image.
    nHeight = std::max<int>(nHeight, pass.sizeIcon.cy);
    if (task.m_bIsSeparator)
        nHeight = std::max(nHeight, 10);
    rectTask.bottom = pass.y + nHeight;
    // y advances in both modes but rectangles change only in a real pass, so measuring leaves the
    // rectangles on screen untouched.
    if (!pass.bCalcOnly)
        task.m_rect = rectTask;
    pass.y += nHeight + pass.nTaskSpace;
    bGapPending = FALSE;
}

// A window task: its window's height, clipped to the tasks area.
void LayOutWindowTask(TasksLayoutPass& pass, CZUDPTasksPaneTask& task, BOOL& bGapPending)
{
    const int nSpace = pass.bOffsetCustomControls ? pass.nTaskSpace : pass.sizeMargins.cy;
    // A hidden window task takes no room and leaves a pending gap for the task after it.
    if (bGapPending && task.m_bVisible)
        pass.y += nSpace;
    const CRect rectWnd = WindowTaskRect(pass.rect, pass.rectTasks, WindowTaskIndent(pass), pass.y,
                                         task.m_nWindowHeight, task.m_bVisible);
    if (!pass.bCalcOnly) {
        task.m_rect = rectWnd;
        if (pass.bToolBox)
            pass.pane.SetWindowTaskScrollOffset(task.m_hwndTask,
                                                WindowTaskScrollOffset(rectWnd, pass.rectTasks, pass.y));
    }
    // The full window height counts, not the clipped one; otherwise the height the pane needs
    // would change as it scrolls. A window 100 high at y = -30 shows up to 70, and the next row
    // starts at 70 plus the space.
    if (task.m_bVisible) {
        pass.y += task.m_nWindowHeight + nSpace;
        bGapPending = TRUE;
    }
}

// The tasks of an open group one below the other; the group that animates
// ends at its limit, the rest counted as clipped.
void LayOutExpandedGroup(TasksLayoutPass& pass, CZUDPTasksPaneGroup& group, BOOL bAnimated, int nAnimLimit)
{
    // Starts pending so that the first task sits one space below the caption.
    BOOL bGapPending = TRUE;
    for (POSITION posTask = group.m_lstTasks.GetHeadPosition(); posTask != nullptr;) {
        auto* pTask = static_cast<CZUDPTasksPaneTask*>(group.m_lstTasks.GetNext(posTask));
        if (pTask->m_hwndTask == nullptr) {
            if (!pTask->m_bVisible) {
                // A hidden text task takes no room.
                if (!pass.bCalcOnly)
                    pTask->m_rect.SetRectEmpty();
                continue;
            }
            LayOutTextTask(pass, *pTask, bGapPending);
        } else {
            LayOutWindowTask(pass, *pTask, bGapPending);
        }
        // Pulling y back to the limit after each task makes the groups below follow the moving
        // edge and adds up the real overrun. With limit 150 and two more rows of 20 starting at
        // 150, each one overruns by 20 and the total is 40. The first of them gets bottom max(150,
        // 149) = 150, an empty rectangle, so it isn't drawn.
        if (bAnimated && pass.y > nAnimLimit) {
            pass.nClippedExtra += pass.y - nAnimLimit;
            pass.y = nAnimLimit;
            pTask->m_rect.bottom = std::max<int>(pTask->m_rect.top, pass.y - 1);
        }
    }
}

// The group moves down to the bottom of the area when it has a visible task
// and room below it.
void MoveGroupToBottom(CZUDPTasksPaneGroup& group, int nBottom)
{
    // A group whose tasks are all hidden stays where it is.
    BOOL bAnyVisible = FALSE;
    for (POSITION pos = group.m_lstTasks.GetHeadPosition(); pos != nullptr;)
        bAnyVisible |= static_cast<CZUDPTasksPaneTask*>(group.m_lstTasks.GetNext(pos))->m_bVisible;
    // With the area's bottom at 400 and the group ending at 320 everything moves down by 80. Zero
    // or less means there is no room below, and the group keeps its place.
    const int dy = nBottom - group.m_rect.bottom;
    if (!bAnyVisible || dy < 1)
        return;
    // Just the rectangles move here. PlaceWindowTasks must run afterwards, or the hosted windows
    // would stay at their old places.
    for (POSITION pos = group.m_lstTasks.GetHeadPosition(); pos != nullptr;) {
        auto* pTask = static_cast<CZUDPTasksPaneTask*>(group.m_lstTasks.GetNext(pos));
        if (pTask->m_bVisible)
            pTask->m_rect.OffsetRect(0, dy);
    }
    group.m_rectCaption.OffsetRect(0, dy);
    group.m_rect.OffsetRect(0, dy);
}

// The windows of a group's window tasks take their rectangles: shown in an
// open group, hidden otherwise (a toolbox still moves them).
void PlaceWindowTasks(CZUDPTasksPaneGroup& group, BOOL bExpanded, BOOL bToolBox)
{
    // Works from the stored rectangles alone, so it must follow the last step that changes them.
    for (POSITION posTask = group.m_lstTasks.GetHeadPosition(); posTask != nullptr;) {
        auto* pTask = static_cast<CZUDPTasksPaneTask*>(group.m_lstTasks.GetNext(posTask));
        if (!IsLiveWindow(pTask->m_hwndTask))
            continue;
        const CRect& r = pTask->m_rect;
        // An empty rectangle here means scrolled out, clipped away by the animation or without
        // height, and such a window is hidden even in an open group. The no-activate flags keep
        // the input focus where it is while the pane scrolls.
        if (bExpanded && pTask->m_bVisible && !r.IsRectEmpty()) {
            ::SetWindowPos(pTask->m_hwndTask, nullptr, r.left, r.top, r.Width(), r.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
            ::ShowWindow(pTask->m_hwndTask, SW_SHOWNOACTIVATE);
        } else {
            if (bToolBox)
                ::SetWindowPos(pTask->m_hwndTask, nullptr, r.left, r.top, r.Width(), r.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
            ::ShowWindow(pTask->m_hwndTask, SW_HIDE);
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Metrics

int CZUDPTasksPane::Metric(int nOwn, int nManager) const { return nOwn != -1 ? nOwn : nManager; }

// This and the metrics below ask the active visual manager on each call, so a change of manager
// shows at the next layout without copying its values. Since -1 is the mark for "not set", 0 is a
// valid value of the pane's own.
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
    // A collapsed group still counts as open while its animated height is above 0, so its tasks
    // are laid out and drawn as it closes. A group without a name has no caption to open it again,
    // so it counts as open whatever its flag says, as do all groups when collapsing is switched
    // off.
    return m_bCanCollapse && pGroup->m_bIsCollapsed && !pGroup->m_strName.IsEmpty() &&
           !(pGroup == m_pAnimatedGroup && m_sizeAnim.cy > 0);
}

// ---------------------------------------------------------------------------
// Fonts

void CZUDPTasksPane::CreateFonts()
{
    // This one height stands for all three: at 0, RecalcTasksLayout measures the bold, caption and
    // task fonts together.
    m_nBoldTextHeight = 0;  // measured again by the next layout
    // The old font handles must go before the same objects receive new ones.
    m_fontBold.DeleteObject();
    m_fontBoldUnderline.DeleteObject();
    m_fontUnderline.DeleteObject();
    HFONT hFont = m_hFont != nullptr ? m_hFont : (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    LOGFONTA lf = {};
    ::GetObjectA(hFont, sizeof(lf), &lf);
    // One LOGFONT is changed step by step, so the order matters: bold, then bold underlined, then
    // normal weight with the underline still on. Face and size stay those of the pane's font; its
    // own weight is replaced.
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
    // The handle is kept, not copied: the font belongs to the sender of WM_SETFONT and must
    // outlive its use here.
    m_hFont = (HFONT)wParam;
    CreateFonts();
    AdjustLayout();
    RecalcTasksLayout(FALSE);
    return 0;
}

LRESULT CZUDPTasksPane::OnGetFont(WPARAM, LPARAM)
{
    // Answers the stock font rather than null when none was set, the same fallback that
    // CreateFonts derives its fonts from.
    return (LRESULT)(m_hFont != nullptr ? m_hFont : (HFONT)::GetStockObject(DEFAULT_GUI_FONT));
}

// ---------------------------------------------------------------------------
// Layout

void CZUDPTasksPane::RecalcLayout(BOOL bRedraw)
{
    if (m_hWnd == nullptr)
        return;
    // AdjustLayout comes first because it sets the tasks area and the scroll position that
    // RecalcTasksLayout places the groups by.
    AdjustLayout();
    RecalcTasksLayout(FALSE);
    if (bRedraw)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CZUDPTasksPane::OnSize(UINT nType, int cx, int cy)
{
    // The base class handles the new size before the pane divides up its client area.
    CZUDPDockingControlBar::OnSize(nType, cx, cy);
    AdjustLayout();
    RecalcTasksLayout(FALSE);
    // Without RDW_UPDATENOW the painting waits for the next WM_PAINT, so a run of size changes can
    // share one repaint.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CZUDPTasksPane::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CZUDPDockingControlBar::OnSettingChange(uFlags, lpszSection);
    // A settings change can alter the shared fonts, so the cached heights are dropped before the
    // layout uses them.
    m_nBoldTextHeight = 0;
    AdjustLayout();
    RecalcTasksLayout(FALSE);
}

void CZUDPTasksPane::EnableScrollButtons(BOOL bEnable)
{
    // Switching between buttons and scroll bar changes the room left for tasks, hence the full
    // layout.
    m_bUseScrollButtons = bEnable;
    RecalcLayout(TRUE);
}

void CZUDPTasksPane::AdjustLayout()
{
    if (m_hWnd == nullptr)
        return;
    // Set before UpdateScrollBars, which takes this height off the room it counts with.
    m_nScrollBtnHeight = GetMenuGlyphSize().cy + 2;
    // The old places are kept to be compared at the end, so that a button or toolbar that moved or
    // vanished is also erased where it was.
    const CRect rectToolbarOld = m_rectToolbar;
    const CRect rectUpOld = m_rectScrollUp;
    const CRect rectDownOld = m_rectScrollDn;

    CRect rect;
    GetClientRect(&rect);
    // Leaves the one-pixel edge where PaintBar draws the toolbox's frame; both must deflate by the
    // same amount.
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
        // The empty rectangle is what UpdateScrollBars and DrawTasks read as "no toolbar".
        m_rectToolbar.SetRectEmpty();
        if (IsLiveWindow(&m_wndToolBar) && (m_wndToolBar.GetStyle() & WS_VISIBLE))
            m_wndToolBar.ShowWindow(SW_HIDE);
    }

    // The whole area below the toolbar, needed by UpdateScrollBars for its measuring pass. The
    // scroll bar or the scroll buttons take their share from it afterwards.
    m_rectTasks = rect;
    UpdateScrollBars();

    if (IsLiveWindow(&m_wndScrollVert)) {
        // Every scroll step comes here: the scroll bar's window is touched
        // only when its state changes.
        if (!m_wndScrollVert.IsWindowEnabled() != !!m_bUseScrollButtons)
            m_wndScrollVert.EnableWindow(!m_bUseScrollButtons);
        const BOOL bVisible = (m_wndScrollVert.GetStyle() & WS_VISIBLE) != 0;
        // The bar shows when the pane doesn't use scroll buttons and there is at least one row to
        // scroll.
        if (m_bUseScrollButtons || m_nVertScrollTotal < 1) {
            if (bVisible)
                m_wndScrollVert.ShowWindow(SW_HIDE);
        } else {
            const int cx = ::GetSystemMetrics(SM_CXVSCROLL);
            const CRect rectBar(rect.right - cx, rect.top, rect.right, rect.bottom);
            CRect rectNow;
            // GetWindowRect answers screen coordinates, so the rectangle is converted before it is
            // compared with the wanted one in client coordinates.
            m_wndScrollVert.GetWindowRect(&rectNow);
            ScreenToClient(&rectNow);
            if (rectNow != rectBar)
                m_wndScrollVert.SetWindowPos(nullptr, rectBar.left, rectBar.top, rectBar.Width(), rectBar.Height(),
                                             SWP_NOZORDER | SWP_NOACTIVATE);
            if (!bVisible)
                m_wndScrollVert.ShowWindow(SW_SHOWNOACTIVATE);
            rect.right -= cx;
            // The callers' real layout pass then places the tasks beside the bar and not under it.
            m_rectTasks.right -= cx;
        }
    }

    m_rectScrollUp.SetRectEmpty();
    m_rectScrollDn.SetRectEmpty();
    if (m_bUseScrollButtons) {
        // At the top there is nothing to scroll back to, so the up button takes no room and the
        // tasks area starts higher.
        if (m_nVertScrollOffset > 0) {
            m_rectScrollUp = CRect(rect.left, rect.top + 1, rect.right, rect.top + 1 + m_nScrollBtnHeight);
            m_rectTasks.top = m_rectScrollUp.bottom;
        }
        // The last position is total - page + 1, and there the down button disappears. With total
        // 19 and page 9 it shows at positions 0 to 10 and is gone at 11.
        if (m_nVertScrollOffset <= m_nVertScrollTotal - m_nVertScrollPage && m_nVertScrollTotal > 0) {
            m_rectScrollDn = CRect(rect.left, rect.bottom - m_nScrollBtnHeight, rect.right, rect.bottom);
            m_rectTasks.bottom = m_rectScrollDn.top - 1;
        }
    }

    BOOL bUpdate = FALSE;
    for (const auto& change : {std::make_pair(rectToolbarOld, m_rectToolbar), std::make_pair(rectUpOld, m_rectScrollUp),
                               std::make_pair(rectDownOld, m_rectScrollDn)}) {
        // Both the old and the new place are invalidated; when nothing moved, no painting is
        // forced.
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
    // The row height is measured by RecalcTasksLayout, so it is still 0 before the first layout,
    // and dividing by it must be avoided.
    if (m_nRowHeight == 0) {
        m_nVertScrollTotal = m_nVertScrollPage = m_nVertScrollOffset = 0;
    } else {
        int nAvailable = m_rectTasks.Height();
        if (m_bUseScrollButtons)
            nAvailable -= m_nScrollBtnHeight + 1;
        // The height RecalcTasksLayout answers counts from the top of the client area and so
        // includes a toolbar above the tasks. Adding the toolbar here keeps the two sides
        // comparable.
        if (!m_rectToolbar.IsRectEmpty() && GetPageCount() >= 2)
            nAvailable += m_rectToolbar.Height();
        // An area lower than one row has no rows, not minus one: the
        // position would otherwise run past the end.
        m_nVertScrollPage = std::max(nAvailable / m_nRowHeight - 1, 0);
        // The measuring pass adds the current scroll offset back, so the answer is the same at
        // whatever position the pane stands.
        const int nNeeded = RecalcTasksLayout(TRUE);
        if (nNeeded != 0 && nAvailable < nNeeded) {
            // With rows of 20, 200 available and 400 needed, page is 9 and total is 19, so the
            // last position is 19 - 9 + 1 = 11. That scrolls by 220 and leaves 180 of content,
            // which fits.
            m_nVertScrollTotal = nNeeded / m_nRowHeight - 1;
        } else {
            // When everything fits, the position also returns to the top, so no content stays
            // scrolled away after the pane grows.
            m_nVertScrollTotal = m_nVertScrollPage = m_nVertScrollOffset = 0;
        }
    }
    // A pane that grew or lost tasks may stand past its new end; the outer max keeps the position
    // from going negative.
    m_nVertScrollOffset = std::max(0, std::min(m_nVertScrollOffset, m_nVertScrollTotal - m_nVertScrollPage + 1));

    if (!IsLiveWindow(&m_wndScrollVert))
        return;
    if (!m_bUseScrollButtons) {
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
        si.nMin = 0;
        // Windows limits a scroll bar's position to nMax - nPage + 1, the same end as the clamp
        // above, so the thumb and the offset agree.
        si.nMax = m_nVertScrollTotal;
        si.nPage = UINT(m_nVertScrollPage);
        si.nPos = m_nVertScrollOffset;
        m_wndScrollVert.SetScrollInfo(&si, TRUE);
        // The last arrow state is remembered so that EnableScrollBar is called on a change and not
        // on each scroll step. It starts at -1, which matches neither state, so the first call
        // goes through.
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
    // Nothing in the layout turns animation on again after a remote session has switched it off.
    if (IsRemoteSession())
        m_bAnimationEnabled = FALSE;
    // UpdateScrollBars takes the 0 as "nothing to scroll". The rectangles stored earlier stay as
    // they are.
    if (m_hWnd == nullptr || m_lstTaskGroups.IsEmpty() || m_rectTasks.IsRectEmpty())
        return 0;

    const int nVertMargin = VertMargin();
    const int nGroupSpace = GroupVertOffset();
    TasksLayoutPass pass(*this, bCalcOnly);
    pass.bToolBox = IsToolBox();
    pass.rectTasks = m_rectTasks;
    pass.rect = m_rectTasks;
    pass.rect.DeflateRect(HorzMargin(), nVertMargin);
    pass.nTaskIndent = TasksHorzOffset();
    pass.nIconGap = TasksIconHorzOffset();
    pass.nTaskSpace = TasksIconVertOffset();
    GetWindowTaskMargins(pass.sizeMargins);
    pass.bOffsetCustomControls = m_bOffsetCustomControls;
    pass.bWrapTasks = m_bWrapTasks;
    pass.bWrapLabels = m_bWrapLabels;
    pass.sizeIcon = m_sizeIcon;

    // The fonts' heights are measured once per font change; a device
    // context is needed only to measure wrapped texts.
    if (m_nBoldTextHeight == 0) {
        CClientDC dcMeasure(this);
        m_nBoldTextHeight = TasksPaneTextHeight(dcMeasure, &m_fontBold);
        m_nCaptionTextHeight = TasksPaneTextHeight(dcMeasure, &g_uiEnvironment.m_fontBold);
        m_nTaskTextHeight = TasksPaneTextHeight(dcMeasure, &g_uiEnvironment.m_fontUnderline);
    }
    pass.nTaskTextHeight = m_nTaskTextHeight;
    m_nClippedExtra = 0;
    // Scrolling counts in these rows, so the unit covers both an image and a line of bold text.
    // The measuring pass sets it too.
    m_nRowHeight = std::max<int>(m_sizeIcon.cy, m_nBoldTextHeight);
    // Scrolled rows start above the area: position 3 with rows of 20 begins 60 higher.
    pass.y = pass.rect.top - m_nVertScrollOffset * m_nRowHeight;

    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != nullptr;) {
        auto* pGroup = static_cast<CZUDPTasksPaneGroup*>(m_lstTaskGroups.GetNext(pos));
        // Groups of other pages are neither measured nor moved, so they keep their old rectangles;
        // code that reads rectangles must test IsGroupShown first.
        if (!IsGroupShown(pGroup))
            continue;
        int nCaptionHeight = 0;
        if (!pGroup->m_strName.IsEmpty())
            nCaptionHeight = GroupCaptionHeightOf(pass.bToolBox, GroupCaptionVertOffset(), GroupCaptionHeight(),
                                                  m_nGroupCaptionHeight == -1, m_nCaptionTextHeight);
        const int nGroupTop = PlaceGroupCaption(pass, *pGroup, nCaptionHeight);
        if (IsGroupCollapsedNow(pGroup)) {
            if (!bCalcOnly)
                LayOutCollapsedGroup(pass, *pGroup);
        } else {
            // The measuring pass ignores the animation, so the scroll range is worked out from the
            // group's full height instead of changing with each step.
            const BOOL bAnimated = !bCalcOnly && pGroup == m_pAnimatedGroup;
            LayOutExpandedGroup(pass, *pGroup, bAnimated, nGroupTop + std::max<int>(m_sizeAnim.cy, 0));
        }
        if (!bCalcOnly)
            pGroup->m_rect = CRect(pass.rect.left, nGroupTop, pass.rect.right, pass.y);
        // This space is also added below the last group; the result takes it off again.
        pass.y += nGroupSpace;
    }
    pass.measure.reset();
    m_nClippedExtra = pass.nClippedExtra;

    if (!bCalcOnly) {
        // The last group of the page may stick to the bottom while nothing
        // scrolls.
        CZUDPTasksPaneGroup* pLast = nullptr;
        // Looks for the last group of the active page, which need not be the last in the list, as
        // the list holds the groups of all pages.
        for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != nullptr;) {
            auto* pGroup = static_cast<CZUDPTasksPaneGroup*>(m_lstTaskGroups.GetNext(pos));
            if (IsGroupShown(pGroup))
                pLast = pGroup;
        }
        // Done before the windows are placed, so that they go straight to the group's final
        // position.
        if (pLast != nullptr && pLast->m_bIsBottom && !pLast->m_lstTasks.IsEmpty() && m_nVertScrollTotal == 0)
            MoveGroupToBottom(*pLast, pass.rect.bottom);

        // The window tasks follow their rectangles.
        for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != nullptr;) {
            auto* pGroup = static_cast<CZUDPTasksPaneGroup*>(m_lstTaskGroups.GetNext(pos));
            if (IsGroupShown(pGroup))
                PlaceWindowTasks(*pGroup, !IsGroupCollapsedNow(pGroup), pass.bToolBox);
        }
    }

    // Turns the running position back into an unscrolled height. With the area at 0, margin 12,
    // position 2, rows of 20, group space 15 and one group 200 high, y runs from -28 to 172 and
    // then 187; 187 + 40 - 15 + 12 = 224, the group and two margins.
    return pass.y + m_nVertScrollOffset * m_nRowHeight - nGroupSpace + nVertMargin;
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
    // The frame needs the full client rectangle, so it is copied before a toolbox deflates it.
    const CRect rectFrame = rectClient;
    if (IsToolBox())
        rectClient.DeflateRect(1, 1);
    // The frame is drawn after the tasks so that they can't paint over it.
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
    // Without an image list the visual manager gets null rather than an empty list.
    CImageList* pIcons = m_lstIcons.GetSafeHandle() != nullptr ? &m_lstIcons : nullptr;
    // Only what reaches the area (and the part being painted) is drawn: a
    // long page scrolled far down has most of its groups out of sight.
    CRect rectVisible = rectWorkArea;
    CRect rectClip;
    // An empty clip box doesn't narrow the area, so the content is then drawn in full.
    if (pDC->GetClipBox(&rectClip) != NULLREGION && rectClip.Height() > 0)
        rectVisible.IntersectRect(rectVisible, rectClip);
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != nullptr;) {
        auto* pGroup = static_cast<CZUDPTasksPaneGroup*>(m_lstTaskGroups.GetNext(pos));
        if (!IsGroupShown(pGroup))
            continue;
        // The larger of the two bottoms is taken because a collapsed group's interior has no
        // height and may end no lower than its caption.
        if (pGroup->m_rectCaption.top >= rectVisible.bottom || std::max<int>(pGroup->m_rect.bottom,
                                                                             pGroup->m_rectCaption.bottom) <
                                                                    rectVisible.top)
            continue;
        const BOOL bCollapsed = IsGroupCollapsedNow(pGroup);
        // The order counts: interior first, then caption and border, and the tasks on top of the
        // fill.
        if (!bCollapsed && !pGroup->m_rect.IsRectEmpty())
            pManager->FillTaskGroupInterior(pDC, pGroup, pGroup->m_rect, pGroup->m_bIsSpecial);
        if (!pGroup->m_rectCaption.IsRectEmpty() && pGroup->m_rectCaption.bottom > rectVisible.top)
            pManager->DrawTaskGroupCaption(pDC, pGroup, pGroup == m_pHotGroupCaption, FALSE, m_bCanCollapse);
        if (bCollapsed)
            continue;
        // A toolbox's margins are (0, 0), so its groups get no border.
        if (!pGroup->m_rect.IsRectEmpty() && (sizeMargins.cx != 0 || sizeMargins.cy != 0))
            pManager->DrawTaskGroupBorder(pDC, pGroup->m_rect, pGroup->m_bIsSpecial, pGroup->m_strName.IsEmpty());
        for (POSITION posTask = pGroup->m_lstTasks.GetHeadPosition(); posTask != nullptr;) {
            auto* pTask = static_cast<CZUDPTasksPaneTask*>(pGroup->m_lstTasks.GetNext(posTask));
            // Hosted windows paint themselves. An empty rectangle marks a row that is hidden or
            // cut off by the animation.
            if (pTask->m_hwndTask != nullptr || !pTask->m_bVisible || pTask->m_rect.IsRectEmpty() ||
                pTask->m_rect.bottom <= rectVisible.top || pTask->m_rect.top >= rectVisible.bottom)
                continue;
            // IntersectClipRect narrows the clip that is already set, so each row needs the state
            // restored after it, or the next row would be clipped to nothing. The clip also cuts a
            // row that the animation has shortened.
            ScopedSaveDC savedState(pDC->GetSafeHdc());
            pDC->IntersectClipRect(pTask->m_rect);
            pManager->DrawTask(pDC, pTask, pIcons, pTask == m_pHotTask, FALSE);
        }
    }

    if (!m_rectToolbar.IsRectEmpty() && IsLiveWindow(&m_wndToolBar)) {
        m_wndToolBar.Invalidate();
        m_wndToolBar.UpdateWindow();
    }

    // Drawn last because text rows aren't clipped to the tasks area and may reach under the
    // buttons. The tests match those by which AdjustLayout gives the buttons their rectangles.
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
    // A null task is accepted, so callers can pass a hot or pressed task that may not be set. A
    // task without a rectangle has nothing on screen to refresh.
    if (m_hWnd == nullptr || pTask == nullptr || pTask->m_rect.IsRectEmpty())
        return;
    CRect rect = pTask->m_rect;
    RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

void CZUDPTasksPane::RedrawCaption(const CZUDPTasksPaneGroup* pGroup)
{
    // An unnamed group has an empty caption rectangle and is skipped here, like a null one.
    if (m_hWnd == nullptr || pGroup == nullptr || pGroup->m_rectCaption.IsRectEmpty())
        return;
    CRect rect = pGroup->m_rectCaption;
    RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_ERASE);
}
