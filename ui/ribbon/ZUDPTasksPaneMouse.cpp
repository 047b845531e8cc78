// The task pane's hit tests, mouse, scrolling, collapse animation,
// accessibility and the command state of its tasks.
#include "ui/ribbon/ZUDPTasksPane.h"

#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPUserToolsManager.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Hit tests

CZUDPTasksPaneTask* CZUDPTasksPane::TaskHitTest(CPoint pt) const
{
    // Rectangles are tested only for points inside the tasks area, so a task reaching past it
    // cannot be hit out there.
    if (!m_rectTasks.PtInRect(pt))
        return nullptr;
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != nullptr;) {
        auto* pGroup = static_cast<CZUDPTasksPaneGroup*>(m_lstTaskGroups.GetNext(pos));
        if (!IsGroupShown(pGroup))
            continue;
        for (POSITION posTask = pGroup->m_lstTasks.GetHeadPosition(); posTask != nullptr;) {
            auto* pTask = static_cast<CZUDPTasksPaneTask*>(pGroup->m_lstTasks.GetNext(posTask));
            // A task with command ID 0 is plain text and cannot be hit, hot or clicked. A disabled
            // task is still returned, so callers that care test m_bEnabled themselves.
            if (pTask->m_bVisible && pTask->m_uiCommandID != 0 && pTask->m_rect.PtInRect(pt))
                return pTask;
        }
    }
    return nullptr;
}

CZUDPTasksPaneGroup* CZUDPTasksPane::GroupCaptionHitTest(CPoint pt) const
{
    // In a pane that cannot collapse no caption is ever hit, which keeps captions from becoming
    // hot, pressed or toggled.
    if (!m_bCanCollapse || !m_rectTasks.PtInRect(pt))
        return nullptr;
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != nullptr;) {
        auto* pGroup = static_cast<CZUDPTasksPaneGroup*>(m_lstTaskGroups.GetNext(pos));
        if (IsGroupShown(pGroup) && pGroup->m_rectCaption.PtInRect(pt))
            return pGroup;
    }
    return nullptr;
}

CScrollBar* CZUDPTasksPane::GetScrollBarCtrl(int nBar) const
{
    (void)nBar;
    // The cast is needed because this const method hands out a non-const pointer to a member.
    // Callers get null while the scroll bar has no live window.
    return IsLiveWindow(&m_wndScrollVert) ? const_cast<CZUDPScrollBar*>(&m_wndScrollVert) : nullptr;
}

// ---------------------------------------------------------------------------
// Mouse

void CZUDPTasksPane::OnMouseMove(UINT nFlags, CPoint point)
{
    CZUDPDockingControlBar::OnMouseMove(nFlags, point);

    // m_iScrollBtn is -1 over the up button, 1 over the down button and 0 elsewhere. A button
    // counts only while there is room to scroll. With a total of 20 and a page of 8, ScrollTo's
    // last offset is 13, so the down button works up to offset 12.
    if (m_bUseScrollButtons) {
        int nState = 0;
        if (m_nVertScrollOffset > 0 && m_rectScrollUp.PtInRect(point))
            nState = -1;
        else if (m_rectScrollDn.PtInRect(point) && m_nVertScrollOffset <= m_nVertScrollTotal - m_nVertScrollPage)
            nState = 1;
        if (nState != m_iScrollBtn) {
            m_iScrollBtn = nState;
            InvalidateRect(&m_rectScrollUp);
            InvalidateRect(&m_rectScrollDn);
            UpdateWindow();
        }
        if (nState != 0) {
            // Hovering is enough to scroll, no press is needed: OnTimer makes the steps. Setting
            // the same timer ID again restarts its interval, so the pane holds one repeat timer
            // however many moves arrive.
            SetTimer(kScrollTimer, kScrollInterval, nullptr);
            return;
        }
    }

    CZUDPTasksPaneGroup* pCaption = GroupCaptionHitTest(point);
    CZUDPTasksPaneTask* pTask = TaskHitTest(point);
    if (pCaption == m_pHotGroupCaption && pTask == m_pHotTask)
        return;

    // Capture keeps the moves coming once the pointer has left the pane, so that the branch for
    // "over nothing" can clear the hot item. A capture already held by a window of this thread is
    // left alone.
    auto takeCapture = [this] {
        if (::GetCapture() == nullptr)
            SetCapture();
    };

    if (pTask != nullptr && pCaption == nullptr) {
        if (!pTask->m_bEnabled) {
            ShowCommandMessageString((UINT)-1);
            return;
        }
        if (m_pHotTask != nullptr)
            RedrawTask(m_pHotTask);
        else
            takeCapture();
        if (m_pHotGroupCaption != nullptr) {
            // The member is cleared before the redraw, so a paint made by it finds this caption no
            // longer hot.
            CZUDPTasksPaneGroup* pOld = m_pHotGroupCaption;
            m_pHotGroupCaption = nullptr;
            RedrawCaption(pOld);
        }
        m_pHotTask = pTask;
        RedrawTask(pTask);
        ShowCommandMessageString(pTask->m_uiCommandID);
    } else if (pCaption == nullptr) {
        CZUDPTasksPaneGroup* pOldCaption = m_pHotGroupCaption;
        CZUDPTasksPaneTask* pOldTask = m_pHotTask;
        m_pHotGroupCaption = nullptr;
        m_pHotTask = nullptr;
        // Either pointer may be null here, as one changed item is enough to reach this branch.
        // RedrawCaption and RedrawTask therefore have to accept null, and OnCancelMode relies on
        // that too.
        RedrawCaption(pOldCaption);
        RedrawTask(pOldTask);
        // While a press is pending the capture stays, so that the button's release still reaches
        // this pane when it happens outside the window.
        if (m_pClickedTask == nullptr && m_pClickedGroupCaption == nullptr && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        ShowCommandMessageString((UINT)-1);
    } else {
        // A caption takes precedence when the point hits both a caption and a task, since the task
        // branch asks for no caption.
        if (m_pHotGroupCaption != nullptr)
            RedrawCaption(m_pHotGroupCaption);
        else
            takeCapture();
        if (m_pHotTask != nullptr) {
            CZUDPTasksPaneTask* pOld = m_pHotTask;
            m_pHotTask = nullptr;
            RedrawTask(pOld);
        }
        m_pHotGroupCaption = pCaption;
        RedrawCaption(pCaption);
    }
}

void CZUDPTasksPane::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A press only records what was hit, and the action waits for OnLButtonUp. Both members are
    // overwritten at each press, with null for a miss, so no earlier press lingers. They are set
    // before the focus event, because UpdateAccessibilityData reports the pressed task as focused.
    m_pClickedGroupCaption = GroupCaptionHitTest(point);
    m_pClickedTask = TaskHitTest(point);
    if (m_pClickedTask != nullptr && g_uiEnvironment.m_accessibility) {
        // The focus event names the task by its child index (a packed
        // screen point is negative left of or above the primary monitor).
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        const long nChild = AccessibleChildFromPoint(ptScreen);
        g_uiEnvironment.NotifyAccessibilityEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_CLIENT, nChild);
    }
    CRect rectClient;
    GetClientRect(&rectClient);
    // The base class gets the press only outside the client area or on the toolbar; a press among
    // the tasks ends here.
    if (!rectClient.PtInRect(point) || m_rectToolbar.PtInRect(point)) {
        CZUDPDockingControlBar::OnLButtonDown(nFlags, point);
        return;
    }
    if (IsToolBox())
        SetFocus();
}

void CZUDPTasksPane::OnLButtonUp(UINT nFlags, CPoint point)
{
    // A caption button's release may run the pages menu, in whose loop the
    // pane (and this object) may go.
    const HWND hWnd = m_hWnd;
    CZUDPDockingControlBar::OnLButtonUp(nFlags, point);
    if (!IsLiveWindowOf(hWnd, this))
        return;
    if (m_pHotTask == nullptr && m_pClickedTask == nullptr && m_pHotGroupCaption == nullptr &&
        m_pClickedGroupCaption == nullptr)
        return;
    // The capture goes before a task's handler runs, so that a dialog or menu it opens does not
    // find the mouse still held by this pane.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();

    CZUDPTasksPaneGroup* pCaption = GroupCaptionHitTest(point);
    // A toggle needs the same caption to be hot, pressed and under the release. Dragging off it
    // before letting go cancels the click.
    if (m_pHotGroupCaption != nullptr && pCaption == m_pHotGroupCaption && m_pClickedGroupCaption == pCaption) {
        m_pHotGroupCaption = nullptr;
        m_pClickedGroupCaption = nullptr;
        // The collapsed flag flips at once and tells StepAnimation the direction. The animation
        // starts from the group's present size, and its clock sample is taken here so that the
        // first step measures the time from the click.
        pCaption->m_bIsCollapsed = !pCaption->m_bIsCollapsed;
        if (m_bAnimationEnabled && !IsRemoteSession()) {
            m_pAnimatedGroup = pCaption;
            m_sizeAnim = pCaption->m_rect.Size();
            SetTimer(kAnimationTimer, kAnimationInterval, nullptr);
            m_dwAnimationSample = g_frameworkSeams.tickCount();
        }
        AdjustLayout();
        RecalcTasksLayout(FALSE);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // The layout has moved under a still pointer and the hot members were cleared, so a move
        // message at the same point finds the new hot item without waiting for a real move.
        SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
        return;
    }
    RedrawCaption(m_pHotGroupCaption);

    CZUDPTasksPaneTask* pTask = TaskHitTest(point);
    if (m_pHotTask != nullptr && pTask == m_pHotTask && m_pClickedTask == pTask) {
        RedrawTask(pTask);
        // The mouse state is cleared before OnClickTask, whose handler may change the tasks or end
        // the pane. The method returns straight after the call and reads no member again.
        m_pHotTask = nullptr;
        m_pClickedTask = nullptr;
        CZUDPTasksPaneGroup* pGroup = pTask->m_pGroup;
        const int nGroup = GetGroupIndex(pGroup);
        // The handler gets the task's zero-based place in its group. The break skips the loop's
        // increment, so the third task gives 2.
        int nTask = 0;
        for (POSITION pos = pGroup->m_lstTasks.GetHeadPosition(); pos != nullptr; ++nTask)
            if (pGroup->m_lstTasks.GetNext(pos) == pTask)
                break;
        OnClickTask(nGroup, nTask, pTask->m_uiCommandID, pTask->m_dwUserData);
        return;
    }
    m_pClickedTask = nullptr;
    m_pClickedGroupCaption = nullptr;
}

BOOL CZUDPTasksPane::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CPoint pt = CursorPos();
    ScreenToClient(&pt);
    // During a press the pressed task decides the cursor, even when the pointer has moved off it.
    CZUDPTasksPaneTask* pTask = m_pClickedTask != nullptr ? m_pClickedTask : TaskHitTest(pt);
    BOOL bHand = pTask != nullptr && pTask->m_bEnabled;
    if (!bHand && m_bCanCollapse)
        bHand = m_pClickedGroupCaption != nullptr || GroupCaptionHitTest(pt) != nullptr;
    if (bHand) {
        ::SetCursor(g_uiEnvironment.GetHandCursor());
        // TRUE ends the handling here; the base class could otherwise set another cursor over the
        // hand.
        return TRUE;
    }
    return CZUDPDockingControlBar::OnSetCursor(pWnd, nHitTest, message);
}

void CZUDPTasksPane::OnCancelMode()
{
    CZUDPDockingControlBar::OnCancelMode();
    // The pointers are copied before ForgetMouseState, since the items that were hot or pressed
    // still have to be redrawn afterwards without that state. Entries may be null.
    CZUDPTasksPaneTask* pTasks[] = {m_pHotTask, m_pClickedTask};
    CZUDPTasksPaneGroup* pCaptions[] = {m_pHotGroupCaption, m_pClickedGroupCaption};
    ForgetMouseState();
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    for (CZUDPTasksPaneTask* pTask : pTasks)
        RedrawTask(pTask);
    for (CZUDPTasksPaneGroup* pGroup : pCaptions)
        RedrawCaption(pGroup);
}

BOOL CZUDPTasksPane::PreTranslateMessage(MSG* pMsg)
{
    // A double click on the pane's own client area (where its tasks are
    // drawn) is swallowed.  A child window takes its own: the navigation
    // toolbar's second click on Back or Forward is a click of its own
    // (two quick clicks on Back go back two pages), and a window task's
    // window or the scroll bar keeps what a double click means to it.
    if (pMsg->message == WM_LBUTTONDBLCLK && m_hWnd != nullptr && pMsg->hwnd == m_hWnd) {
        CPoint pt = CursorPos();
        CRect rectClient;
        GetClientRect(&rectClient);
        ClientToScreen(&rectClient);
        // In a tool box the outermost pixel on each side is left out, so a double click there goes
        // on to the base class.
        if (IsToolBox())
            rectClient.DeflateRect(1, 1);
        // With the second press swallowed, its release finds no pressed task or caption, so a
        // double click runs a task or toggles a group once.
        if (rectClient.PtInRect(pt))
            return TRUE;
    }
    return CZUDPDockingControlBar::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------
// Scrolling

void CZUDPTasksPane::ScrollTo(int nPosition)
{
    // The last position is total - page + 1, as for a Windows scroll bar whose range runs from 0
    // to the total. A total of 20 with a page of 8 ends at 13. A total of 5 gives -2, which the
    // outer max turns into 0, so content that fits stays at the top.
    nPosition = std::max(0, std::min(nPosition, m_nVertScrollTotal - m_nVertScrollPage + 1));
    // Stopping here spares the layout and redraw when the wheel or the repeat timer pushes against
    // either end.
    if (nPosition == m_nVertScrollOffset)
        return;
    m_nVertScrollOffset = nPosition;
    // AdjustLayout hands the scroll bar its new position with the range.
    AdjustLayout();
    RecalcTasksLayout(FALSE);
    // A pane out of sight is painted whole when it is shown: only one in
    // sight is redrawn at every step.
    if (IsWindowVisible())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CZUDPTasksPane::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    // The cases below may overshoot freely, because ScrollTo clamps the result: SB_BOTTOM, for
    // one, asks for the total, which can lie past the last position.
    int nPosition = m_nVertScrollOffset;
    switch (nSBCode) {
    case SB_LINEUP:
        --nPosition;
        break;
    case SB_LINEDOWN:
        ++nPosition;
        break;
    case SB_PAGEUP:
        nPosition -= m_nVertScrollPage;
        break;
    case SB_PAGEDOWN:
        nPosition += m_nVertScrollPage;
        break;
    case SB_TOP:
        nPosition = 0;
        break;
    case SB_BOTTOM:
        nPosition = m_nVertScrollTotal;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        nPosition = int(nPos);
        break;
    default:
        // Other codes, such as SB_ENDSCROLL, change no position.
        return;
    }
    ScrollTo(nPosition);
}

BOOL CZUDPTasksPane::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // While a popup menu is open the wheel message is swallowed, so the pane does not scroll
    // beneath it.
    if (g_activePopupMenu != nullptr)
        return TRUE;
    if (m_nVertScrollTotal <= 0 || zDelta == 0)
        return TRUE;
    // One line per started 120 units of the delta.
    const int nSteps = (std::abs(int(zDelta)) + 119) / 120;
    // Deltas of 30 and 120 both give 1 step, 121 and 240 both give 2. Rounding up lets a wheel
    // that reports small deltas still move a line at a time.
    for (int i = 0; i < nSteps; ++i) {
        OnVScroll(zDelta < 0 ? SB_LINEDOWN : SB_LINEUP, 0, nullptr);
        RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Timers: the scroll buttons' repeat and the collapse animation

void CZUDPTasksPane::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kScrollTimer) {
        // The present cursor position is read, since no move message need have come since the last
        // tick. The repeat goes on while the pointer stays on the button recorded by OnMouseMove.
        // At the end of the range ScrollTo does nothing, and the timer stops when the pointer
        // leaves.
        CPoint pt = CursorPos();
        ScreenToClient(&pt);
        if (m_iScrollBtn == -1 && m_rectScrollUp.PtInRect(pt)) {
            ScrollTo(m_nVertScrollOffset - 1);
        } else if (m_iScrollBtn == 1 && m_rectScrollDn.PtInRect(pt)) {
            ScrollTo(m_nVertScrollOffset + 1);
        } else {
            KillTimer(kScrollTimer);
            m_iScrollBtn = 0;
            InvalidateRect(&m_rectScrollUp);
            InvalidateRect(&m_rectScrollDn);
            UpdateWindow();
        }
        return;
    }
    if (nIDEvent == kAnimationTimer) {
        StepAnimation();
        return;
    }
    CZUDPDockingControlBar::OnTimer(nIDEvent);
}

void CZUDPTasksPane::StepAnimation()
{
    // A WM_TIMER already queued can arrive after KillTimer, with no group left to animate. The row
    // height is a divisor below, so zero must stop here as well.
    if (m_pAnimatedGroup == nullptr || m_nRowHeight == 0) {
        KillTimer(kAnimationTimer);
        return;
    }
    CZUDPTasksPaneGroup* pGroup = m_pAnimatedGroup;
    // The clock sample is this pane's own: two panes animating at once do
    // not renew each other's.
    const DWORD dwNow = g_frameworkSeams.tickCount();
    // The height is rounded to whole rows and the elapsed time to whole intervals: two and a half
    // intervals count as 3. A late timer thus catches up, and the unsigned subtraction stays right
    // when the tick count wraps.
    const int nRows = int(double(m_sizeAnim.cy + m_nClippedExtra) / m_nRowHeight + 0.5);
    const int nTicks = int(double(DWORD(dwNow - m_dwAnimationSample)) / kAnimationInterval + 0.5);
    // Below 10 rows a group moves one row per tick. Taller ones move faster: 30 rows at one tick
    // give 30 / 9 + 1 = 4 rows, 10 rows give 2. The row count is taken afresh at each step, so the
    // speed follows the current height.
    const int nStep = nRows < 10 ? nTicks : nTicks * nRows / 9 + 1;
    if (pGroup->m_bIsCollapsed)
        m_sizeAnim.cy -= nStep * m_nRowHeight;
    else
        m_sizeAnim.cy += nStep * m_nRowHeight;

    // The caption's top is kept from before the layout, which may move it.
    const int nOldTop = pGroup->m_rectCaption.top;
    CRect rectBand(m_rectTasks.left, nOldTop - 1, m_rectTasks.right, m_rectTasks.bottom);
    RedrawWindow(&rectBand, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RecalcTasksLayout(FALSE);
    // The layout may have dropped the group (a removal from a handler).
    if (m_pAnimatedGroup == pGroup) {
        // The second band starts at the higher of the old and new caption tops, so both places are
        // repainted: tops of 120 and 100 give 100.
        rectBand.top = std::min<int>(nOldTop, pGroup->m_rectCaption.top);
        RedrawWindow(&rectBand, nullptr, RDW_INVALIDATE | RDW_ERASE);
        // The animation ends once the height has passed its goal: below 0 when collapsing, above
        // the group's full height when expanding. Reaching the goal exactly leaves one more step.
        if ((pGroup->m_bIsCollapsed && m_sizeAnim.cy < 0) ||
            (!pGroup->m_bIsCollapsed && m_sizeAnim.cy > pGroup->m_rect.Height())) {
            m_pAnimatedGroup = nullptr;
            m_sizeAnim = CSize(0, 0);
        }
    }
    // The sample is the time at which this step began, so the time spent on its layout and
    // painting counts towards the next one.
    m_dwAnimationSample = dwNow;
    if (m_pAnimatedGroup == nullptr)
        KillTimer(kAnimationTimer);
}

// ---------------------------------------------------------------------------
// Accessibility: the captions and the text tasks of the active page, in
// display order, are the children 1 and up.

namespace {

struct TasksPaneChild {
    CZUDPTasksPaneGroup* pGroup = nullptr;  // a caption when pTask is null
    CZUDPTasksPaneTask* pTask = nullptr;
};

} // namespace

// This count, AccessibleChildFromPoint and UpdateAccessibilityData must number children by the
// same rule: named captions, then tasks that are neither separators nor windows, in shown groups.
// A named group with two text tasks and a separator takes 1 to 3, and a text task in a following
// unnamed group is 4. Changing the rule in one walk alone would make an ID name the wrong item.
long CZUDPTasksPane::GetAccessibleChildCount() const
{
    long n = 0;
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != nullptr;) {
        auto* pGroup = static_cast<CZUDPTasksPaneGroup*>(m_lstTaskGroups.GetNext(pos));
        if (!IsGroupShown(pGroup))
            continue;
        if (!pGroup->m_strName.IsEmpty())
            ++n;
        for (POSITION posTask = pGroup->m_lstTasks.GetHeadPosition(); posTask != nullptr;) {
            auto* pTask = static_cast<CZUDPTasksPaneTask*>(pGroup->m_lstTasks.GetNext(posTask));
            if (pTask->m_hwndTask == nullptr && !pTask->m_bIsSeparator)
                ++n;
        }
    }
    return n;
}

long CZUDPTasksPane::AccessibleChildFromPoint(CPoint ptScreen)
{
    CPoint pt = ptScreen;
    ScreenToClient(&pt);
    long n = 0;
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != nullptr;) {
        auto* pGroup = static_cast<CZUDPTasksPaneGroup*>(m_lstTaskGroups.GetNext(pos));
        if (!IsGroupShown(pGroup))
            continue;
        if (!pGroup->m_strName.IsEmpty()) {
            ++n;
            if (pGroup->m_rectCaption.PtInRect(pt))
                return n;
        }
        for (POSITION posTask = pGroup->m_lstTasks.GetHeadPosition(); posTask != nullptr;) {
            auto* pTask = static_cast<CZUDPTasksPaneTask*>(pGroup->m_lstTasks.GetNext(posTask));
            if (pTask->m_hwndTask != nullptr || pTask->m_bIsSeparator)
                continue;
            // A hidden task uses up its number before the visibility test, as in the other two
            // walks, but cannot be hit.
            ++n;
            if (pTask->m_bVisible && pTask->m_rect.PtInRect(pt))
                return n;
        }
    }
    // Zero is CHILDID_SELF, the pane itself, since children start at 1.
    return 0;
}

BOOL CZUDPTasksPane::UpdateAccessibilityData(long nChildId)
{
    // The record is emptied first because the states below are added with |=, and those of the
    // last child asked for would otherwise remain.
    m_accessibleInfo.Clear();
    long n = 0;
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != nullptr;) {
        auto* pGroup = static_cast<CZUDPTasksPaneGroup*>(m_lstTaskGroups.GetNext(pos));
        if (!IsGroupShown(pGroup))
            continue;
        // The && raises the count for named captions alone. The || chain for tasks below likewise
        // reaches ++n only for tasks that carry a number.
        if (!pGroup->m_strName.IsEmpty() && ++n == nChildId) {
            m_accessibleInfo.m_strName = pGroup->m_strName;
            m_accessibleInfo.m_nRole = ROLE_SYSTEM_PUSHBUTTON;
            m_accessibleInfo.m_strDefaultAction = pGroup->m_bIsCollapsed ? "Expand" : "Collapse";
            if (pGroup == m_pClickedGroupCaption)
                m_accessibleInfo.m_nState |= 0x200004;
            CRect rect = pGroup->m_rectCaption;
            ClientToScreen(&rect);
            m_accessibleInfo.m_rectLocation = rect;
            return TRUE;
        }
        for (POSITION posTask = pGroup->m_lstTasks.GetHeadPosition(); posTask != nullptr;) {
            auto* pTask = static_cast<CZUDPTasksPaneTask*>(pGroup->m_lstTasks.GetNext(posTask));
            if (pTask->m_hwndTask != nullptr || pTask->m_bIsSeparator || ++n != nChildId)
                continue;
            m_accessibleInfo.m_strName = pTask->m_strName;
            // This matches TaskHitTest: a task without a command cannot be clicked, so it is
            // static text with no default action.
            m_accessibleInfo.m_nRole = pTask->m_uiCommandID != 0 ? ROLE_SYSTEM_LINK : ROLE_SYSTEM_STATICTEXT;
            if (pTask->m_uiCommandID != 0)
                m_accessibleInfo.m_strDefaultAction = "Click";
            if (!pTask->m_bEnabled)
                m_accessibleInfo.m_nState |= STATE_SYSTEM_UNAVAILABLE;
            if (!pTask->m_bVisible)
                m_accessibleInfo.m_nState |= STATE_SYSTEM_INVISIBLE;
            if (pTask == m_pClickedTask)
                m_accessibleInfo.m_nState |= STATE_SYSTEM_FOCUSED;
            CRect rect = pTask->m_rect;
            ClientToScreen(&rect);
            m_accessibleInfo.m_rectLocation = rect;
            return TRUE;
        }
    }
    // Over neither: the active page describes itself.
    if (CZUDPTasksPanePage* pPage = GetActivePagePtr()) {
        pPage->FillAccessibilityData(m_accessibleInfo);
        CRect rect = m_rectTasks;
        ClientToScreen(&rect);
        m_accessibleInfo.m_rectLocation = rect;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Command state of the tasks

void CZUDPTasksPane::UpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CZUDPTaskCmdUI state;
    state.m_pTaskPane = this;
    // The handle is kept from before any handler runs, to tell afterwards whether this pane still
    // exists. A pane without a window has nothing to compare, so that check is skipped for it.
    const HWND hWnd = GetSafeHwnd();
    // An update handler may add or remove tasks and groups: the walk keeps
    // no list position across it, and re-finds its group and task after it.
    for (int nGroup = 0; nGroup < GetGroupCount(); ++nGroup) {
        CZUDPTasksPaneGroup* pGroup = GetGroup(nGroup);
        for (int nTask = 0; nTask < pGroup->GetTaskCount(); ++nTask) {
            CZUDPTasksPaneTask* pTask = pGroup->GetTask(nTask);
            const UINT uiCmd = pTask->m_uiCommandID;
            // The upper bound of the first range is exclusive: 0xF1EF is skipped, 0xF1F0 is
            // updated.
            if (uiCmd == 0 || (uiCmd >= 0xF000 && uiCmd < 0xF1F0) || uiCmd >= 0xFF00)
                continue;
            if (pTarget == nullptr)
                continue;
            // m_nIndex carries the group's index, not the task's, and is set anew for each task
            // because a handler may have shifted the groups.
            state.m_nIndex = UINT(nGroup);
            state.m_nID = uiCmd;
            // Both ends of the user tool range belong to it. These commands are updated with
            // FALSE, so a missing handler does not disable them.
            const BOOL bUserTool = g_userToolsManager != nullptr && uiCmd >= g_userToolsManager->GetToolsFirstCmdId() &&
                                   uiCmd <= g_userToolsManager->GetToolsLastCmdId();
            state.DoUpdate(pTarget, bUserTool ? FALSE : bDisableIfNoHndler);
            if (hWnd != nullptr && !IsLiveWindowOf(hWnd, this))
                return;
            // The handler may have deleted the group, so pGroup's members stay untouched until
            // this lookup has found it again.
            const int nGroupNow = GetGroupIndex(pGroup);
            if (nGroupNow < 0) {
                // The group went: the walk goes on with the one now in its
                // place.
                pGroup = nullptr;
                break;
            }
            nGroup = nGroupNow;
            // The task is looked for by address, as it may be gone too. If the task at 3 went,
            // nTask becomes 2 and the loop's increment returns to 3, where the next one now
            // stands. If it moved to 5, the walk goes on at 6.
            int nTaskNow = -1;
            for (int i = 0; i < pGroup->GetTaskCount() && nTaskNow < 0; ++i) {
                if (pGroup->GetTask(i) == pTask)
                    nTaskNow = i;
            }
            // A task that went leaves the next one at its place.
            nTask = nTaskNow >= 0 ? nTaskNow : nTask - 1;
        }
        // This cancels the loop's increment, so the group that moved into the freed index is
        // visited too. For the first group the index passes through -1, which is why it is signed.
        if (pGroup == nullptr)
            --nGroup;
    }
    CZUDPDockingControlBar::UpdateCmdUI(pTarget, bDisableIfNoHndler);
}
