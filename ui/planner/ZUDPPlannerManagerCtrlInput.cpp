// The planner control's input: mouse, keyboard, wheel, scroll, cursor and
// timers go to the current view; the control keeps the mouse capture,
// turns caption and icon clicks into view changes and keeps one tooltip
// per shown appointment part.
#include "ui/planner/ZUDPPlannerManagerCtrl.h"

#include "framework/win/Controls.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPToolTipProvider.h"
#include "ui/planner/ZUDPAppointmentDrawStruct.h"
#include "ui/planner/ZUDPPlannerManagerView.h"
#include "ui/planner/ZUDPPlannerView.h"
#include "ui/planner/ZUDPPlannerViewDay.h"

#include <algorithm>
#include <optional>

namespace {

// The text handed to a tooltip: it must outlive the notification, and one
// tooltip shows at a time in the process.
CString& ToolTipText()
{
    // Each new text replaces the one before it, so the pointer handed to a notification holds
    // until the next request fills this string.
    static CString text;
    return text;
}

} // namespace

// ---- capture --------------------------------------------------------------------------------

void CZUDPPlannerManagerCtrl::StartCapture()
{
    // A second start changes nothing, so the first press point and the remembered earlier capture
    // holder survive.
    if (m_bCaptured)
        return;
    POINT cursor = {};
    g_frameworkSeams.cursorPos(&cursor);
    if (GetSafeHwnd() != nullptr)
        ::ScreenToClient(GetSafeHwnd(), &cursor);
    // Both points begin equal. CanStartDragDrop compares them, so a press without movement stays a
    // click.
    m_ptCaptureStart = cursor;
    m_ptCaptureCurrent = cursor;
    if (m_pCurrentView != nullptr)
        m_pCurrentView->StartCapture();
    // SetCapture returns the window that held the mouse before, or null. It is kept so that
    // StopCapture can hand the mouse back.
    m_pWndLastCapture = SetCapture();
    // The flag goes up last: messages sent while the view and the capture are being set up pass
    // through WindowProc as uncaptured ones.
    m_bCaptured = TRUE;
}

// Unwinds StartCapture: flag, mouse, earlier holder, view, then the two points. The view comes
// late because its update can reach the parent, and after that the control itself may no longer
// exist.
void CZUDPPlannerManagerCtrl::StopCapture()
{
    if (!m_bCaptured)
        return;
    // Cleared before anything else, so a nested call, from a message sent by ReleaseCapture or
    // from the parent's handler, returns at once.
    m_bCaptured = FALSE;
    // Another window may have taken the mouse in the meantime; its capture is left alone.
    if (::GetCapture() == GetSafeHwnd())
        ::ReleaseCapture();
    if (m_pWndLastCapture != nullptr) {
        // The earlier holder may have been destroyed during the capture. Then its pointer is just
        // forgotten.
        if (IsLiveWindow(m_pWndLastCapture))
            m_pWndLastCapture->SetCapture();
        m_pWndLastCapture = nullptr;
    }
    if (m_pCurrentView != nullptr) {
        // A resize ends with an update the parent hears of; its handler may
        // take the window (and the view) or the control away.
        ParentWatch watch(this);
        m_pCurrentView->StopCapture();
        if (watch.ControlGone())
            return;
    }
    m_ptCaptureStart = CPoint(0, 0);
    m_ptCaptureCurrent = CPoint(0, 0);
}

// Resets the drag state and leaves the mouse capture as it is; callers that end both call this
// first and StopCapture after it.
void CZUDPPlannerManagerCtrl::StopDragDrop()
{
    if (m_pCurrentView == nullptr || !m_bDragDrop)
        return;
    ResetDropSource();
    m_bDragDrop = FALSE;
    m_dragEffect = DROPEFFECT_NONE;
}

// A drag out needs a capture that the view counts as a move, at least one selected appointment and
// no drag already running. The mouse must also have left the system's drag rectangle around the
// press point.
BOOL CZUDPPlannerManagerCtrl::CanStartDragDrop() const
{
    if (m_bDragDrop || m_pCurrentView == nullptr || !m_pCurrentView->IsCaptureMove() || m_SelectedApps.IsEmpty())
        return FALSE;
    const int cx = ::GetSystemMetrics(SM_CXDRAG);
    const int cy = ::GetSystemMetrics(SM_CYDRAG);
    // With a drag size of 4 by 4 and a press at (100, 50) the rectangle spans x 98 to 102 and y 48
    // to 52. PtInRect leaves out the right and bottom edges, so x = 101 is still a click, while x
    // = 102 or x = 97 starts the drag.
    const CRect rect(CPoint(m_ptCaptureStart.x - cx / 2, m_ptCaptureStart.y - cy / 2), CSize(cx, cy));
    return !rect.PtInRect(m_ptCaptureCurrent);
}

// ---- messages -------------------------------------------------------------------------------

LRESULT CZUDPPlannerManagerCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Runs before the message is dispatched, so the handlers below already see the capture ended.
    // The message itself still goes on to the base class, unless ending the capture ended the
    // control.
    if (m_bCaptured) {
        ParentWatch watch(this);
        // The undo must come before StopCapture, which makes the view finish the resize with the
        // bounds it has by then.
        if (message == WM_KEYDOWN && (wParam == VK_CANCEL || wParam == VK_ESCAPE)) {
            // A resize in progress is undone; a drag out only ends.
            if (!m_bDragDrop && m_pCurrentView != nullptr)
                m_pCurrentView->RestoreCapturedAppointment();
            StopDragDrop();
            // Other mouse messages in the range, such as a right press or a left double click,
            // break off the drag and the capture. Moves and the plain left button messages are
            // left out because their handlers work with the capture; OnLButtonUp ends it itself.
            StopCapture();
        } else if (message >= WM_MOUSEFIRST && message <= 0x20E && message != WM_MOUSEMOVE &&
                   message != WM_LBUTTONDOWN && message != WM_LBUTTONUP) {
            StopDragDrop();
            StopCapture();
        }
        if (watch.ControlGone())
            return 0;
    }
    return CZUDPWnd::WindowProc(message, wParam, lParam);
}

BOOL CZUDPPlannerManagerCtrl::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip follows the mouse through the messages relayed here; with no tool registered
    // there is nothing to follow.
    if (m_nToolCount > 0 && m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr)
        m_pToolTip->RelayEvent(pMsg);
    return CZUDPWnd::PreTranslateMessage(pMsg);
}

// Takes the press in three stages: caption and icon hits go to the parent, which may claim them;
// unclaimed ones change a week or month view; everything else goes to the view, which decides
// whether a capture starts.
void CZUDPPlannerManagerCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    if (m_pCurrentView == nullptr) {
        Default();
        return;
    }
    // The parent hears of captions, icons and selections; its handler may
    // take the window (with the views) or the control away.
    ParentWatch watch(this);
    // As used below, 7 is a day caption, 8 a week caption, and 9 and 10 are the two icons, whose
    // code travels to the parent in wParam.
    const int code = m_pCurrentView->HitTest(point);
    if (code == 7 || code == 8 || code == 9 || code == 10) {
        LRESULT handled = 0;
        if (code == 7)
            handled = NotifyParent(ZUDP_PLANNER_DAYCAPTION_CLICK, 0, 0);
        else if (code == 8)
            handled = NotifyParent(ZUDP_PLANNER_WEEKCAPTION_CLICK, 0, 0);
        else
            handled = NotifyParent(ZUDP_PLANNER_ICONUPDOWN_CLICK, WPARAM(code), 0);
        // A nonzero answer means that the parent has dealt with the click, so the view change is
        // skipped. With a zero answer in another view type the click continues below as a normal
        // press.
        if (handled != 0 || watch.ControlGone())
            return;
        if (m_Type == TypeWeek || m_Type == TypeMonth) {
            // One repaint once the new view is settled: the steps below hold
            // no redraw of their own inside this one.
            std::optional<ScopedRedrawOff> redrawOff(std::in_place, this);
            if (code == 8 && m_Type == TypeMonth) {
                // The row counts from the view's first date: row 2 starts 14 days after it, and
                // adding 6 more days gives an interval of seven days, both ends included. With -1
                // no week was hit and the interval stays as it is.
                const int week = m_pCurrentView->GetWeekFromPoint(point);
                if (week != -1) {
                    const COleDateTime start = m_pCurrentView->GetDateStart() + COleDateTimeSpan(7.0 * week);
                    SetDateInterval(start, start + COleDateTimeSpan(6.0), TRUE);
                }
            } else {
                // The parent hears of the new type, then of the new date:
                // either may end the control (the redraw guard keeps only
                // the window's handle).
                const COleDateTime day = m_pCurrentView->GetDateFromPoint(point);
                // Compared before SetType, which can replace the view. SetType gets TRUE when the
                // date stays and FALSE when a SetDate is still to follow.
                const BOOL same = day == m_pCurrentView->GetDate();
                SetType(TypeDay, same);
                if (!same && !watch.ControlGone())
                    SetDate(day, TRUE);
            }
            // The guard has to end before Redraw, or the one wanted repaint would fall into the
            // time when drawing is off.
            redrawOff.reset();
            if (!watch.ControlGone())
                Redraw();
            return;
        }
    }
    // Remembered so that a press that moves the view to another date can be told to the parent at
    // the end.
    const COleDateTime date = m_pCurrentView->GetDate();
    const BOOL taken = m_pCurrentView->OnLButtonDown(nFlags, point);
    if (watch.ControlGone())
        return;
    // The capture starts after the view has accepted the press, so a refused press leaves the
    // mouse free and gets the default handling.
    if (taken)
        StartCapture();
    else
        Default();
    if (m_pCurrentView != nullptr && m_pCurrentView->GetDate() != date)
        OnDateChanged();
}

void CZUDPPlannerManagerCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bCaptured) {
        // Stored before the test, because CanStartDragDrop reads this point and not the message's
        // own.
        m_ptCaptureCurrent = point;
        if (CanStartDragDrop() && (nFlags & MK_LBUTTON) != 0) {
            DeletionMark mark(this);
            StartDragDrop();
            // The drag may have ended with the window, or the control.
            if (mark.m_bDeleted || GetSafeHwnd() == nullptr)
                return;
        }
    }
    ParentWatch watch(this);
    // The move still goes to the view after a drag that left the control alive; the view is tested
    // again because the drag may have changed it.
    const BOOL taken = m_pCurrentView != nullptr && m_pCurrentView->OnMouseMove(nFlags, point);
    if (!taken && !watch.ControlGone())
        Default();
}

void CZUDPPlannerManagerCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_pCurrentView == nullptr) {
        Default();
        return;
    }
    // Both times are copied before the capture ends, since the parent's handler may take the view
    // away or put another in its place.
    const COleDateTime captured = m_pCurrentView->m_dtCaptureCurrent;
    const COleDateTime cursor = m_pCurrentView->m_dtCaptureCursor;
    const BOOL wasCapturing = m_bCaptured;
    ParentWatch watch(this);
    // Drag state first, capture second. StopDragDrop does nothing when no drag was running, so a
    // plain click takes the same path.
    StopDragDrop();
    StopCapture();
    if (watch.ControlGone() || m_pCurrentView == nullptr)
        return;
    const BOOL taken = m_pCurrentView->OnLButtonUp(nFlags, point);
    if (watch.ControlGone())
        return;
    if (!taken)
        Default();
    // A drag over empty time selects an interval: there was a capture, the two times differ and no
    // appointment is selected.
    if (wasCapturing && captured != cursor && m_SelectedApps.IsEmpty()) {
        COleDateTime start = captured < cursor ? captured : cursor;
        COleDateTime finish = captured < cursor ? cursor : captured;
        // In a day type view the end is the start of the last cell touched, so one cell is added.
        // With a minimum span of 30 minutes, a drag up from 10:00 to 9:00 is sorted to 9:00 and
        // 10:00 and reported as 9:00 to 10:30.
        if (IsDayTypeView())
            finish += m_pCurrentView->GetMinimumSpan();
        OnSelectTimeInterval(start, finish);
    }
}

void CZUDPPlannerManagerCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    ParentWatch watch(this);
    const BOOL taken = m_pCurrentView != nullptr && m_pCurrentView->OnLButtonDblClk(nFlags, point);
    if (watch.ControlGone())
        return;
    if (!taken)
        Default();
    // The parent is told whether or not the view took the double click. The point is packed into
    // two 16-bit words, which the receiver must read as signed.
    if (GetSafeHwnd() != nullptr)
        NotifyParent(ZUDP_PLANNER_LBUTTONDBLCLK, WPARAM(nFlags), MAKELPARAM(point.x, point.y));
}

void CZUDPPlannerManagerCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    ParentWatch watch(this);
    // A right press starts no capture; the view may take it, otherwise it gets the default
    // handling.
    const BOOL taken = m_pCurrentView != nullptr && m_pCurrentView->OnRButtonDown(nFlags, point);
    if (watch.ControlGone())
        return;
    if (!taken)
        Default();
}

BOOL CZUDPPlannerManagerCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (m_pCurrentView == nullptr)
        return FALSE;
    // An open edit is ended first, and the parent hears of the changed
    // appointment; its handler may end the control: the wheel is then
    // taken, and nothing of the control is touched.
    ParentWatch watch(this);
    m_pCurrentView->CloseAppointmentEdit();
    if (watch.ControlGone())
        return TRUE;
    // Closing the edit may have replaced or removed the view, so the pointer is read afresh.
    if (m_pCurrentView == nullptr)
        return FALSE;
    const COleDateTime date = m_pCurrentView->GetDate();
    const BOOL result = m_pCurrentView->OnMouseWheel(nFlags, zDelta, pt);
    if (watch.ControlGone())
        return TRUE;
    // In week and month views the wheel can move the shown date, and the parent is told when it
    // did. In the other types no change of date is looked for.
    if (result && (m_Type == TypeWeek || m_Type == TypeMonth) && m_pCurrentView != nullptr &&
        m_pCurrentView->GetDate() != date)
        OnDateChanged();
    return result;
}

void CZUDPPlannerManagerCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (m_pCurrentView == nullptr)
        return;
    const COleDateTime date = m_pCurrentView->GetDate();
    ParentWatch watch(this);
    m_pCurrentView->OnVScroll(nSBCode, nPos, pScrollBar);
    if (watch.ControlGone())
        return;
    // Same rule as for the wheel: scrolling is reported as a date change in week and month views,
    // and only when the date differs.
    if ((m_Type == TypeWeek || m_Type == TypeMonth) && m_pCurrentView != nullptr && m_pCurrentView->GetDate() != date)
        OnDateChanged();
}

BOOL CZUDPPlannerManagerCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_pCurrentView != nullptr && m_pCurrentView->OnSetCursor(pWnd, nHitTest, message))
        return TRUE;
    return BOOL(Default());
}

// The view has the first say on a key. An untaken Tab walks through the queried appointments, then
// the key gets its default handling; a changed date and the key itself are reported last, in that
// order.
void CZUDPPlannerManagerCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_pCurrentView == nullptr) {
        Default();
        return;
    }
    const COleDateTime date = m_pCurrentView->GetDate();
    ParentWatch watch(this);
    const BOOL taken = m_pCurrentView->OnKeyDown(nChar, nRepCnt, nFlags);
    if (watch.ControlGone())
        return;
    if (!taken) {
        // With A, B and C queried, repeated Tabs select A, B, C, then nothing, then A again. From
        // a selection of two or more, Tab keeps just its last member.
        if (nChar == VK_TAB && m_QueryApps.GetSize() > 0) {
            const INT_PTR selected = m_SelectedApps.GetCount();
            // The deselect notifications may re-query: the appointment to
            // select is then looked up again among the queried ones (an
            // occurrence by its series and date), never read through the
            // old pointer.
            auto selectAfterClearing = [this, &watch](CZUDPAppointment* pApp) {
                // The key is taken while the pointer is still good; after the clearing it may
                // point to a deleted appointment.
                const QueriedKey key = KeyOf(pApp);
                const unsigned counter = m_nChangeCounter;
                ClearAppointmentSelection(FALSE);
                if (watch.ControlGone())
                    return;
                // An unchanged counter means that no new query ran, so the pointer can still be
                // used. After a new query the lookup may find nothing, and then the cleared
                // selection just gets its repaint.
                if (counter != m_nChangeCounter)
                    pApp = FindQueried(key);
                if (pApp != nullptr)
                    SelectAppointment(pApp, TRUE, TRUE);
                else
                    Redraw();
            };
            if (selected >= 2) {
                selectAfterClearing(m_SelectedApps.GetTail());
            } else if (selected == 0) {
                SelectAppointment(m_QueryApps[0], TRUE, TRUE);
            } else {
                CZUDPAppointment* pCurrent = m_SelectedApps.GetHead();
                INT_PTR index = -1;
                for (INT_PTR i = 0; i < m_QueryApps.GetSize() && index < 0; ++i) {
                    if (m_QueryApps[i] == pCurrent)
                        index = i;
                }
                // At the last appointment, or when the selected one is not among the queried ones
                // (index stays -1), the selection is cleared, and the next Tab begins at the
                // first.
                if (index >= 0 && index + 1 < m_QueryApps.GetSize()) {
                    selectAfterClearing(m_QueryApps[index + 1]);
                } else {
                    ClearAppointmentSelection(TRUE);
                }
            }
        }
        if (watch.ControlGone())
            return;
        Default();
    }
    if (m_pCurrentView != nullptr && m_pCurrentView->GetDate() != date) {
        // The parent hears of the new date first; its handler may end the
        // control, which then tells it of no key.
        OnDateChanged();
        if (watch.ControlGone())
            return;
    }
    // Sent for taken and untaken keys alike, with the repeat count in the low word and the flags
    // in the high word.
    if (GetSafeHwnd() != nullptr)
        NotifyParent(ZUDP_PLANNER_KEYDOWN, WPARAM(nChar), MAKELPARAM(nRepCnt, nFlags));
}

void CZUDPPlannerManagerCtrl::OnTimeChange()
{
    // A changed system clock is treated as a tick of the clock timer, so a day type view need not
    // wait for the next one.
    if (m_pCurrentView != nullptr && IsDayTypeView())
        m_pCurrentView->OnTimer(ZUDP_PLANNER_TIMER_CLOCK);
}

void CZUDPPlannerManagerCtrl::OnCancelMode()
{
    ParentWatch watch(this);
    StopDragDrop();
    StopCapture();
    if (watch.ControlGone())
        return;
    CZUDPWnd::OnCancelMode();
}

// Gives the view a copy of the font and lays the control out again, since text heights may differ.
// The redraw flag in lParam is not used.
LRESULT CZUDPPlannerManagerCtrl::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    if (m_pCurrentView != nullptr) {
        // The message's font stays the sender's: the view owns (and
        // deletes) the font it is given, so it gets a copy of its own.
        HFONT hCopy = nullptr;
        LOGFONTA lf = {};
        // With a null font, or a handle that GetObject cannot read, the copy stays null and the
        // view is given null.
        if (wParam != 0 && ::GetObjectA(HFONT(wParam), sizeof lf, &lf) != 0)
            hCopy = ::CreateFontIndirectA(&lf);
        HFONT hPrevious = m_pCurrentView->SetFont(hCopy);
        // SetFont hands back the font it replaces, and deleting that one falls to the caller.
        if (hPrevious != nullptr && hPrevious != hCopy)
            ::DeleteObject(hPrevious);
    }
    AdjustLayout(TRUE);
    return 0;
}

LRESULT CZUDPPlannerManagerCtrl::OnGetFont(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    (void)lParam;
    // The handle remains the view's own, so whoever asks must not delete it. OnNeedToolTipText
    // uses this answer to give the tooltip the same font.
    CFont* pFont = m_pCurrentView != nullptr ? m_pCurrentView->GetFont(FALSE) : nullptr;
    return pFont != nullptr ? LRESULT(pFont->GetSafeHandle()) : 0;
}

void CZUDPPlannerManagerCtrl::OnSelectTimeInterval(COleDateTime dtStart, COleDateTime dtFinish)
{
    // Reaches the parent by a direct call and not by a message, so a parent of another class hears
    // nothing of the interval.
    CZUDPPlannerManagerView* pHost = DYNAMIC_DOWNCAST(CZUDPPlannerManagerView, GetParent());
    if (pHost != nullptr)
        pHost->OnSelectTimeInterval(dtStart, dtFinish);
}

// ---- tooltips -------------------------------------------------------------------------------

void CZUDPPlannerManagerCtrl::UpdateToolTips()
{
    if (!m_bShowToolTips || m_pCurrentView == nullptr) {
        ClearToolTips();
        return;
    }
    // Every layout asks for this, mostly with the same rectangles as
    // before: gather the wanted rectangles first and then move, add or
    // remove only the tools that differ (one tooltip message per tool
    // otherwise, hundreds for a busy week).
    CArray<CRect, const CRect&> wanted;
    // While this pointer is set, AddToolTip collects rectangles instead of registering tools. It
    // must be null again before the last loop, which registers for real, and before the local
    // array ends.
    m_pGatheredToolRects = &wanted;
    m_pCurrentView->AddToolTips();
    for (INT_PTR i = 0; i < m_QueryApps.GetSize(); ++i)
        AddAppointmentToolTip(m_QueryApps[i]);
    m_pGatheredToolRects = nullptr;

    // Without a tooltip window no tool can exist, so the bookkeeping is emptied to match.
    if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr) {
        m_nToolCount = 0;
        m_toolRects.RemoveAll();
        return;
    }
    // Tool ids run from 1 without gaps, and tool i + 1 belongs to m_toolRects[i]. With 5 tools and
    // 3 wanted, the first 3 are compared and ids 5 and 4 removed; with 3 tools and 5 wanted, ids 4
    // and 5 are added.
    const int kept = std::min<int>(m_nToolCount, int(wanted.GetSize()));
    for (int i = 0; i < kept; ++i) {
        if (m_toolRects[i] != wanted[i]) {
            m_pToolTip->SetToolRect(this, UINT_PTR(i + 1), &wanted[i]);
            m_toolRects[i] = wanted[i];
        }
    }
    for (int id = m_nToolCount; id > kept; --id)
        m_pToolTip->DelTool(this, UINT_PTR(id));
    // Set before the adding loop, because AddToolTip takes the next id from this count.
    m_nToolCount = kept;
    m_toolRects.SetSize(kept);
    for (INT_PTR i = kept; i < wanted.GetSize(); ++i)
        AddToolTip(wanted[i]);
}

void CZUDPPlannerManagerCtrl::AddAppointmentToolTip(CZUDPAppointment* pApp)
{
    if (pApp == nullptr)
        return;
    const BOOL vertical = IsDayTypeView();
    // The rectangle comes by value, so the adjustment changes a copy and not the appointment's
    // stored one.
    auto addTool = [&](CRect rect) {
        pApp->AdjustTrackRect(rect, vertical);
        AddToolTip(rect);
    };
    const COleDateTime zero(0.0);
    const CZUDPAppointmentDSExMap& parts = pApp->GetDrawParts();
    // An appointment without separate draw parts keeps its drawing state under the zero date and
    // gets at most one tool; otherwise there can be one for each part.
    if (parts.GetCount() == 0) {
        if (pApp->IsVisibleDraw(zero) && (m_bFullToolTips || pApp->GetDrawValue(zero)))
            addTool(pApp->GetTextRect(zero));
        return;
    }
    for (INT_PTR i = 0; i < parts.GetCount(); ++i) {
        const auto* pDS = static_cast<const CZUDPAppointmentDrawStructEx*>(parts.GetDrawStruct(i));
        // Unless full tooltips are on, a part whose text fits gets no tool.
        if (pDS != nullptr && pDS->IsVisible() && (m_bFullToolTips || pDS->IsTextTruncated()))
            addTool(pDS->GetTextRect());
    }
}

void CZUDPPlannerManagerCtrl::AddToolTip(const CRect& rect)
{
    if (rect.IsRectEmpty())
        return;
    if (m_pGatheredToolRects != nullptr) {
        m_pGatheredToolRects->Add(rect);
        return;
    }
    if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr)
        return;
    ++m_nToolCount;
    // The callback text makes the tooltip ask when it is about to show, which OnNeedToolTipText
    // answers; so a changed appointment text needs no new tool.
    m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACKA, rect, UINT_PTR(m_nToolCount));
    m_toolRects.SetAtGrow(m_nToolCount - 1, rect);
}

void CZUDPPlannerManagerCtrl::ClearToolTips()
{
    // If the tooltip window is already gone, its tools went with it, and just the count and the
    // rectangles are reset.
    if (m_nToolCount > 0 && m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) {
        for (int id = 1; id <= m_nToolCount; ++id)
            m_pToolTip->DelTool(this, UINT_PTR(id));
    }
    m_nToolCount = 0;
    m_toolRects.RemoveAll();
}

BOOL CZUDPPlannerManagerCtrl::OnNeedToolTipText(UINT id, NMHDR* pNMH, LRESULT* pResult)
{
    (void)id;
    (void)pResult;
    // A notification from another tooltip is left unanswered, so that its own handler can take it.
    if (!m_bShowToolTips || m_nToolCount == 0 || m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr ||
        pNMH == nullptr || pNMH->hwndFrom != m_pToolTip->GetSafeHwnd() || m_pCurrentView == nullptr)
        return FALSE;
    POINT cursor = {};
    g_frameworkSeams.cursorPos(&cursor);
    ::ScreenToClient(GetSafeHwnd(), &cursor);
    CString& text = ToolTipText();
    // The text is looked up by the cursor's place and not by the tool id, so ids may pass from one
    // appointment to another.
    text = m_pCurrentView->GetToolTipText(cursor);
    if (text.IsEmpty())
        return FALSE;
    auto* pInfo = reinterpret_cast<NMTTDISPINFOA*>(pNMH);
    pInfo->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(text));
    m_pToolTip->SendMessage(WM_SETFONT, WPARAM(SendMessage(WM_GETFONT)), FALSE);
    return TRUE;
}

LRESULT CZUDPPlannerManagerCtrl::OnUpdateToolTips(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr || (wParam & TIPKIND_PLANNER) == 0)
        return 0;
    // The tools are removed while m_pToolTip is still the old tooltip. UpdateToolTips then starts
    // from a count of zero and registers them all with the new one.
    ClearToolTips();
    CZUDPToolTipProvider::CreateToolTipCtrl(m_pToolTip, this, TIPKIND_PLANNER);
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr)
        UpdateToolTips();
    return 0;
}
