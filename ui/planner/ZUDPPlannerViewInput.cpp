// The planner view's input: mouse buttons, wheel, cursor shape, the
// in-place edit timer, resizing an appointment by an edge, the copies of
// appointments dragged over the view, and the scroll bar.
#include "ui/planner/ZUDPPlannerView.h"

#include <cstdlib>

#include "framework/File.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/Wnd.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/planner/ZUDPAppointmentStorage.h"
#include "ui/planner/ZUDPPlannerDates.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"

namespace {

// The zero date means "no date here" to the mouse and drag code, which ignores such points. An
// invalid date is not a zero date, hence the status check.
BOOL IsZeroDate(const COleDateTime& date)
{
    return date.GetStatus() == COleDateTime::valid && date.m_dt == 0.0;
}

// The date with its seconds cut to zero.
COleDateTime WithoutSeconds(const COleDateTime& date)
{
    // An invalid date has no usable parts to rebuild it from, so it is handed back unchanged.
    if (date.GetStatus() != COleDateTime::valid)
        return date;
    return COleDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), date.GetHour(), date.GetMinute(), 0);
}

// At least a day long (half a second of tolerance).
BOOL IsDayLong(const COleDateTime& start, const COleDateTime& finish)
{
    // Dates are fractions of days in floating point, so midnight to midnight may come out slightly
    // under a full day.
    return (finish - start).GetTotalSeconds() >= double(PlannerDates::kSecondsPerDay) - PlannerDates::kHalfSecondInSeconds;
}

// A saved date of the resized appointment (the zero date when missing).
COleDateTime SavedDate(const CZUDPAppointmentPropertyList& list, DWORD id)
{
    COleDateTime date(0.0);
    const auto* pProp = dynamic_cast<const CZUDPAppointmentProperty*>(list.Get(id));
    // A missing property, one of another type and one without a date end alike in the zero date,
    // whatever the failed read left in the variable.
    if (pProp == nullptr || !pProp->TryGetDate(date))
        return COleDateTime(0.0);
    return date;
}

// The parent's handler of a notification destroyed the planner's window
// (or deleted the planner): the views went with it, this one too.
bool PlannerWindowGone(HWND hPlanner) { return hPlanner != nullptr && !::IsWindow(hPlanner); }

} // namespace

// ---- mouse buttons --------------------------------------------------------------------------

BOOL CZUDPPlannerView::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A new press ends the state left by a double click whose release did not reach the view.
    m_bDoubleClickPress = false;
    const int code = HitTest(point);
    // The range test relies on the appointment codes, edges included, being consecutive.
    const BOOL onAppointment = code >= ZUDP_PLANNER_HIT_APPOINTMENT && code <= ZUDP_PLANNER_HIT_APPOINTMENT_RIGHT;
    if (!onAppointment && code != ZUDP_PLANNER_HIT_TIMEBAR && code != ZUDP_PLANNER_HIT_CLIENT &&
        code != ZUDP_PLANNER_HIT_DAY_CAPTION)
        return TRUE;   // icons, captions and bars are the control's

    BOOL redraw = FALSE;
    // Taken before the selection calls: they notify the parent, which may destroy the planner and
    // this view, and after that no member may be read. The local handle can still be tested.
    const HWND hPlanner = m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr;
    // A plain press starts a new appointment selection; Shift or Ctrl keeps the present one.
    if ((nFlags & (MK_SHIFT | MK_CONTROL)) == 0) {
        redraw = GetSelectedAppointments().GetCount() > 0;
        ClearAppointmentSelection(FALSE);
        if (PlannerWindowGone(hPlanner))
            return FALSE;
    }
    if (onAppointment) {
        // Looked up after the clearing, because its notifications may have replaced the
        // appointments.
        CZUDPAppointment* pApp = GetAppointmentFromPoint(point);
        if (pApp != nullptr) {
            // Toggles the appointment, so a Ctrl press on a selected one takes it out of the
            // selection.
            SelectAppointment(pApp, !pApp->IsSelected(), FALSE);
            if (PlannerWindowGone(hPlanner))
                return FALSE;
        }
        redraw = TRUE;
    }

    const COleDateTime clicked = GetDateFromPoint(point);
    const COleDateTime day = PlannerDates::TruncateToDay(clicked);
    const UINT resource = GetResourceFromPoint(point);
    // With no date under the point, or with date, time selection and resource all as before, the
    // time selection is left alone. A changed appointment selection must still be shown.
    if (IsZeroDate(day) || (day == m_dtDate && clicked == m_dtSelectionStart && clicked == m_dtSelectionEnd &&
                            GetCurrentResourceID() == resource)) {
        if (redraw)
            RedrawPlanner();
        return TRUE;
    }
    m_dtDate = day;
    SetCurrentResourceID(resource, FALSE, TRUE);
    // Shift outside the appointments extends the time selection: with the anchor at 9:00, a press
    // at 11:00 selects from 9:00 to 11:00. Otherwise the selection collapses to the clicked date.
    if ((nFlags & MK_SHIFT) != 0 && code < ZUDP_PLANNER_HIT_APPOINTMENT)
        SetSelection(m_dtSelectionStart, clicked, TRUE);   // the anchor stays
    else
        SetSelection(clicked, clicked, TRUE);
    return TRUE;
}

// Makes the appointment under the cursor the selected one. If it is already selected, nothing
// changes, so a selection of several appointments survives a right click on one of them.
BOOL CZUDPPlannerView::OnRButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    const int code = HitTest(point);
    if (code < ZUDP_PLANNER_HIT_APPOINTMENT || code > ZUDP_PLANNER_HIT_APPOINTMENT_RIGHT)
        return TRUE;
    CZUDPAppointment* pApp = GetAppointmentFromPoint(point);
    if (pApp == nullptr || pApp->IsSelected())
        return TRUE;
    const HWND hPlanner = m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr;
    if (m_pPlanner != nullptr) {
        // The deselect notifications may re-query and so delete the
        // appointment: it is then found again among the queried ones.
        const CZUDPPlannerManagerCtrl::QueriedKey key = CZUDPPlannerManagerCtrl::KeyOf(pApp);
        const unsigned counter = m_pPlanner->GetChangeCounter();
        ClearAppointmentSelection(FALSE);
        if (PlannerWindowGone(hPlanner))
            return FALSE;
        // An unchanged counter means the pointer still holds. Otherwise the key is looked up, and
        // a null result means that the appointment is no longer among the queried ones.
        if (counter != m_pPlanner->GetChangeCounter())
            pApp = m_pPlanner->FindQueried(key);
    }
    // There is nothing left to select, but the cleared selection has to be shown.
    if (pApp == nullptr) {
        RedrawPlanner();
        return TRUE;
    }
    SelectAppointment(pApp, TRUE, FALSE);
    if (PlannerWindowGone(hPlanner))
        return FALSE;
    const COleDateTime clicked = GetDateFromPoint(point);
    const COleDateTime day = PlannerDates::TruncateToDay(clicked);
    UINT resource = GetResourceFromPoint(point);
    if (IsZeroDate(day)) {
        RedrawPlanner();
        return TRUE;
    }
    // From here on 0 means that the resource stays as it is, which the two tests below rely on.
    if (resource == GetCurrentResourceID())
        resource = 0;
    if (day != m_dtDate || clicked != m_dtSelectionStart || clicked != m_dtSelectionEnd || resource != 0) {
        m_dtDate = day;
        if (resource != 0)
            SetCurrentResourceID(resource, FALSE, TRUE);
        SetSelection(clicked, clicked, TRUE);
    } else {
        RedrawPlanner();
    }
    return TRUE;
}

BOOL CZUDPPlannerView::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The release that ends a double click opens no editor: the double
    // click is the parent's.
    if (m_bDoubleClickPress) {
        m_bDoubleClickPress = false;
        return TRUE;
    }
    // A key or another mouse button still held at the release opens no editor, and neither does a
    // read-only view.
    if (HitTest(point) < ZUDP_PLANNER_HIT_APPOINTMENT || nFlags != 0 || IsReadOnly())
        return TRUE;
    CZUDPAppointment* pApp = GetAppointmentFromPoint(point);
    if (pApp != nullptr && pApp->IsSelected() && pApp->IsPointInText(point)) {
        // The editor will open over the clicked part.
        pApp->UpdateEditRect(point);
        // The editor is not opened here but in OnTimer, which leaves a double click time to stop
        // the timer first.
        StartEditTimer();
    }
    return TRUE;
}

BOOL CZUDPPlannerView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
    // A double click never opens the editor through the timer, neither the
    // one its first release armed nor one its own release would arm.
    StopEditTimer();
    // Windows sends press, release, double click, release. The flag makes OnLButtonUp ignore that
    // last release, which would arm the timer again.
    m_bDoubleClickPress = true;
    return FALSE;
}

BOOL CZUDPPlannerView::OnTimer(UINT_PTR nIDEvent)
{
    // A timer message may still be waiting in the queue after the timer was stopped; the zero
    // timer id filters it out.
    if (!HasPlannerWindow() || nIDEvent != ZUDP_PLANNER_TIMER_EDIT || m_nEditTimer == 0)
        return FALSE;
    // Stopped before the editor opens, so one click leads to one attempt.
    StopEditTimer();
    CList<CZUDPAppointment*, CZUDPAppointment*>& selected = GetSelectedAppointments();
    // The selection may have changed since the click; with none or several appointments selected
    // no editor opens.
    if (selected.GetCount() == 1) {
        CZUDPAppointment* pApp = selected.GetHead();
        if (pApp != nullptr && pApp->IsSelected())
            EditAppointment(pApp);
    }
    return TRUE;
}

// ---- in-place editing -----------------------------------------------------------------------

void CZUDPPlannerView::EditAppointment(CZUDPAppointment* pApp)
{
    if (pApp == nullptr || !HasPlannerWindow())
        return;
    // An appointment whose edit rectangle begins above the view, for example when scrolled partly
    // out, is not edited.
    if (pApp->GetEditRect(COleDateTime(0.0)).top >= m_rectView.top)
        pApp->BeginEditing(m_pPlanner);
}

void CZUDPPlannerView::CloseAppointmentEdit()
{
    // Without a child window of this identifier no editor is taken to be open, and the
    // appointments are not walked.
    if (!HasPlannerWindow() || ::GetDlgItem(m_pPlanner->GetSafeHwnd(), 2) == nullptr)
        return;
    // A copy: ending an edit redraws, and a redraw may lay the view out.
    // The parent's handler of the update may re-query or remove: the
    // copy's entries may then be gone, and the walk ends.
    CZUDPAppointmentArray apps;
    apps.Copy(GetQueriedAppointments());
    const unsigned counter = m_pPlanner->GetChangeCounter();
    for (INT_PTR i = 0; i < apps.GetSize(); ++i) {
        if (apps[i] != nullptr && apps[i]->GetEditControl() != nullptr) {
            const HWND hPlanner = m_pPlanner->GetSafeHwnd();
            apps[i]->EndEditing(FALSE);
            // The window is tested first: once it is gone, the planner behind m_pPlanner must not
            // be read. A changed counter means the remaining pointers in the copy may be stale.
            if (!::IsWindow(hPlanner) || m_pPlanner->GetChangeCounter() != counter)
                return;
        }
    }
}

// ---- cursor and wheel ---------------------------------------------------------------------------

BOOL CZUDPPlannerView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    (void)pWnd;
    (void)nHitTest;
    (void)message;
    // FALSE means that no cursor was set here, so the caller can choose one. The same answer is
    // given below when no shape fits the place.
    if (IsReadOnly())
        return FALSE;
    POINT cursor = {0, 0};
    g_frameworkSeams.cursorPos(&cursor);
    ScreenToClient(&cursor);
    const int code = HitTest(CPoint(cursor));
    HCURSOR hCursor = nullptr;
    switch (code) {
    case ZUDP_PLANNER_HIT_APPOINTMENT_MOVE:
        // Loaded at first use and shared through the environment. It is a system cursor, so nobody
        // has to destroy it.
        if (g_uiEnvironment.m_cursorSizeAll == nullptr)
            g_uiEnvironment.m_cursorSizeAll = ::LoadCursor(nullptr, IDC_SIZEALL);
        hCursor = g_uiEnvironment.m_cursorSizeAll;
        break;
    case ZUDP_PLANNER_HIT_APPOINTMENT_TOP:
    case ZUDP_PLANNER_HIT_APPOINTMENT_BOTTOM:
        // An edge that may not be resized leaves the handle null and so shows no resize cursor.
        if (CanResizeAt(code))
            hCursor = m_hVertResizeCursor;
        break;
    case ZUDP_PLANNER_HIT_APPOINTMENT_LEFT:
    case ZUDP_PLANNER_HIT_APPOINTMENT_RIGHT:
        if (CanResizeAt(code))
            hCursor = m_hHorzResizeCursor;
        break;
    default:
        break;
    }
    if (hCursor == nullptr)
        return FALSE;
    ::SetCursor(hCursor);
    return TRUE;
}

BOOL CZUDPPlannerView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    (void)nFlags;
    (void)pt;
    // The wheel is refused while an appointment is being resized or a popup menu is open.
    if (m_pCapturedAppointment != nullptr || g_activePopupMenu != nullptr)
        return FALSE;
    // Having nothing to scroll still counts as handled.
    if (m_nScrollTotal <= 0)
        return TRUE;
    // One line for each full wheel step of 120: a delta of -240 scrolls two lines down, while 60
    // scrolls nothing.
    const int lines = std::abs(int(zDelta)) / 120;
    for (int i = 0; i < lines; ++i)
        OnVScroll(zDelta < 0 ? SB_LINEDOWN : SB_LINEUP, 0, nullptr);
    return TRUE;
}

BOOL CZUDPPlannerView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    // Without bDoScroll the call only asks whether there is anything to scroll.
    if (!bDoScroll)
        return m_nScrollTotal != 0;
    // The framework packs both directions into one code; the vertical one is in the high byte.
    OnVScroll(HIBYTE(nScrollCode), nPos, nullptr);
    return TRUE;
}

// ---- resizing an appointment ------------------------------------------------------------------

void CZUDPPlannerView::StartCapture()
{
    POINT cursor = {0, 0};
    g_frameworkSeams.cursorPos(&cursor);
    ScreenToClient(&cursor);
    const CPoint point(cursor);
    // The first date stays as the origin of the drag, while the second follows the mouse;
    // OnDragOver takes the distance between them.
    m_dtCaptureCurrent = m_dtCaptureCursor = GetDateFromPoint(point);
    m_bDragChanged = FALSE;
    m_pCapturedAppointment = nullptr;
    m_bCapturedChanged = FALSE;

    const int code = HitTest(point);
    // Only a resizable edge captures an appointment. Elsewhere the captured pointer stays null,
    // and with a hit code of 0 OnMouseMove extends the time selection instead.
    if (CanResizeAt(code)) {
        CZUDPAppointment* pApp = GetAppointmentFromPoint(point);
        if (pApp != nullptr) {
            m_nCapturedHitCode = code;
            m_pCapturedAppointment = pApp;
            // Entries 0 and 1 keep the start and finish from before the resize. StopCapture
            // compares the result with them, and a refused change is put back from them.
            m_CapturedProperties.RemoveAll();
            m_CapturedProperties.Add(0, new CZUDPAppointmentProperty(pApp->GetStart()));
            m_CapturedProperties.Add(1, new CZUDPAppointmentProperty(pApp->GetFinish()));
            m_dtCapturedStart = pApp->GetStart();
        }
    }
    m_nCaptureArea = m_nCursorArea = HitTestArea(point);
    m_nCaptureResource = m_nCursorResource = GetResourceFromPoint(point);
}

// While the mouse is captured, either extends the time selection or moves the captured edge. The
// appointment itself is changed at once so that the view shows the result; the planner is told in
// StopCapture.
BOOL CZUDPPlannerView::OnMouseMove(UINT nFlags, CPoint point)
{
    (void)nFlags;
    if (!IsCaptured())
        return FALSE;
    const int area = HitTestArea(point);
    if (area == ZUDP_PLANNER_HIT_NOWHERE || area == ZUDP_PLANNER_HIT_HEADER)
        return TRUE;
    m_nCursorArea = area;
    COleDateTime date = GetDateFromPoint(point);
    // Moves that stay on the same date are dropped, which spares sorting, layout and drawing on
    // each mouse message.
    if (IsZeroDate(date) || date == m_dtCaptureCursor)
        return TRUE;
    m_dtCaptureCursor = date;

    if (!IsDragging() && m_nCapturedHitCode == 0) {
        // Dragging the mouse extends the time selection from its anchor.
        SetSelection(m_dtSelectionStart, m_dtCaptureCursor, TRUE);
        return TRUE;
    }
    CZUDPAppointment* pApp = m_pCapturedAppointment;
    if (pApp == nullptr)
        return TRUE;
    const int code = m_nCapturedHitCode;
    // The left and right edges move by whole days, so the time of day is cut off.
    if (code == ZUDP_PLANNER_HIT_APPOINTMENT_LEFT || code == ZUDP_PLANNER_HIT_APPOINTMENT_RIGHT)
        date = PlannerDates::TruncateToDay(date);
    COleDateTime start = pApp->GetStart();
    COleDateTime finish = pApp->GetFinish();
    if (code == ZUDP_PLANNER_HIT_APPOINTMENT_TOP || code == ZUDP_PLANNER_HIT_APPOINTMENT_LEFT) {
        if (start != date) {
            start = WithoutSeconds(date);
            // The start cannot pass the finish: with 10:00 to 11:00, dragging the top edge to
            // 12:00 gives a start of 11:00 and a length of zero.
            if (finish < start)
                start = finish;
        }
    } else if (code == ZUDP_PLANNER_HIT_APPOINTMENT_BOTTOM || code == ZUDP_PLANNER_HIT_APPOINTMENT_RIGHT) {
        COleDateTime newFinish = date;
        // The day under the cursor belongs to the appointment: dropped on the 5th, the finish is
        // midnight of the 6th. An all-day appointment stores the 5th itself.
        if (code == ZUDP_PLANNER_HIT_APPOINTMENT_RIGHT && !pApp->IsAllDay())
            newFinish = date + COleDateTimeSpan(1.0);
        else if (code == ZUDP_PLANNER_HIT_APPOINTMENT_BOTTOM)
            newFinish = date + GetMinimumSpan();
        if (newFinish != finish) {
            finish = WithoutSeconds(newFinish);
            if (finish < start)
                finish = start;
        }
    }
    if (start == pApp->GetStart() && finish == pApp->GetFinish())
        return TRUE;

    m_bCapturedChanged = TRUE;
    // Must be read before SetInterval overwrites the old dates.
    const BOOL wasLong = IsDayLong(pApp->GetStart(), pApp->GetFinish());
    pApp->SetInterval(start, finish);
    CZUDPAppointmentArray& queried = GetQueriedAppointments();
    // The new dates may change the appointment's place in the order, so sorting comes before the
    // layout.
    SortAppointments(queried.GetData(), queried.GetSize());
    // True when the appointment is day long before or after the change. Then the whole planner is
    // laid out again; otherwise placing the appointments is enough.
    if (wasLong || IsDayLong(start, finish) != wasLong) {
        if (m_pPlanner != nullptr)
            m_pPlanner->AdjustLayout(FALSE);
        // The layout may have moved the days.
        const COleDateTime moved = GetDateFromPoint(point);
        // The same point may now stand for another date. Storing it keeps the next small mouse
        // move from being taken for a real change.
        if (!IsZeroDate(moved))
            m_dtCaptureCursor = moved;
    } else {
        AdjustAppointments();
    }
    RedrawPlanner();
    return TRUE;
}

// Ends a resize or a drag of the time selection. A changed appointment is offered to the planner,
// a refused change is undone, and the capture state is cleared at the end because the undo still
// needs it.
void CZUDPPlannerView::StopCapture()
{
    m_dtCaptureCurrent = m_dtCaptureCursor = COleDateTime(0.0);
    m_bDragChanged = FALSE;
    m_nCaptureArea = m_nCursorArea = 0;
    m_nCaptureResource = m_nCursorResource = 0;

    CZUDPAppointment* pApp = m_pCapturedAppointment;
    if (pApp != nullptr && m_bCapturedChanged) {
        const COleDateTime savedStart = SavedDate(m_CapturedProperties, 0);
        const COleDateTime savedFinish = SavedDate(m_CapturedProperties, 1);
        // An edge dragged back to where it began sends no update.
        if (savedStart != pApp->GetStart() || savedFinish != pApp->GetFinish()) {
            const BOOL occurrence = pApp->IsRecurrence() && pApp->IsRecurrenceClone();
            const BOOL oldException = pApp->IsRecurrenceException();
            // An occurrence of a series that is moved on its own becomes an exception, and the
            // update has to see it as one. The old flag is kept in case the change is refused.
            if (occurrence)
                pApp->SetRecurrenceException(TRUE);
            // Counter, key and window handle are taken before the update, since the appointment
            // and even this view may be gone when it returns.
            const unsigned counter = m_pPlanner != nullptr ? m_pPlanner->GetChangeCounter() : 0;
            const CZUDPPlannerManagerCtrl::QueriedKey key = CZUDPPlannerManagerCtrl::KeyOf(pApp);
            const HWND hPlanner = m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr;
            const BOOL updated =
                m_pPlanner != nullptr && m_pPlanner->UpdateAppointment(pApp, m_dtCapturedStart, FALSE, FALSE);
            if (PlannerWindowGone(hPlanner))
                return;
            // The parent's handler re-queried or removed: the appointment
            // may be gone, so the resize ends without touching it.  A
            // refused change of a stored appointment that is still queried
            // (found again, never read through the old pointer) is put
            // back; a new occurrence already shows what the series holds.
            if (m_pPlanner != nullptr && counter != m_pPlanner->GetChangeCounter()) {
                pApp = nullptr;
                CZUDPAppointment* pStored = !updated && !key.bOccurrence ? m_pPlanner->FindQueried(key) : nullptr;
                if (pStored != nullptr)
                    pStored->SetInterval(savedStart, savedFinish);
            } else if (!updated) {
                if (occurrence)
                    pApp->SetRecurrenceException(oldException);
                // Works only while the captured pointer, the changed flag and the saved properties
                // are still set, so it has to come before the clean-up below.
                RestoreCapturedAppointment();
            }
        }
        m_CapturedProperties.RemoveAll();
        if (pApp != nullptr) {
            const COleDateTime s = pApp->GetStart();
            COleDateTime f = pApp->GetFinish();
            // An empty appointment is first given the minimum span; otherwise taking off a second
            // would put the end before the start. An appointment from 10:00 to 11:00 selects
            // 10:00:00 to 10:59:59, so the slot at 11:00 stays out.
            if (s == f)
                f += GetMinimumSpan();
            f -= PlannerDates::kOneSecond;
            SetSelection(s, f, FALSE);   // the selection now covers the appointment
        }
        AdjustAppointments();
        RedrawPlanner();
        if (m_pPlanner != nullptr)
            m_pPlanner->UpdateCalendarMarks(nullptr);
    }
    m_dtCapturedStart = COleDateTime(0.0);
    m_pCapturedAppointment = nullptr;
    m_nCapturedHitCode = 0;
    m_bCapturedChanged = FALSE;
}

// Puts the dates saved by StartCapture back into the appointment. Without a captured appointment,
// or before its first change, it does nothing.
void CZUDPPlannerView::RestoreCapturedAppointment()
{
    if (m_pCapturedAppointment == nullptr || !m_bCapturedChanged)
        return;
    m_pCapturedAppointment->SetInterval(SavedDate(m_CapturedProperties, 0), SavedDate(m_CapturedProperties, 1));
}

// Drops the resize without undoing or reporting it. The appointment is not touched, so this also
// works when it has already been deleted.
void CZUDPPlannerView::ForgetCapturedAppointment()
{
    m_pCapturedAppointment = nullptr;
    m_nCapturedHitCode = 0;
    m_bCapturedChanged = FALSE;
    m_CapturedProperties.RemoveAll();
}

// ---- drag feedback --------------------------------------------------------------------------------

DROPEFFECT CZUDPPlannerView::GetDropEffect(DWORD dwKeyState, const CPoint& point) const
{
    if (HitTestArea(point) == ZUDP_PLANNER_HIT_NOWHERE)
        return DROPEFFECT_NONE;
    // Ctrl turns the move into a copy; other keys make no difference.
    return (dwKeyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

DROPEFFECT CZUDPPlannerView::OnDragScroll(DWORD dwKeyState, CPoint point)
{
    (void)dwKeyState;
    (void)point;
    return DROPEFFECT_NONE;
}

void CZUDPPlannerView::EmptyDragAppointments()
{
    // The query made new objects for the occurrences of dragged series:
    // they are the view's; the storage owns only what was added to it.
    for (INT_PTR i = 0; i < m_DragAppointments.GetSize(); ++i) {
        CZUDPAppointment* pApp = m_DragAppointments[i];
        BOOL stored = FALSE;
        for (INT_PTR j = 0; j < m_DragStored.GetSize() && !stored; ++j)
            stored = m_DragStored[j] == pApp;
        // A stored object is left to the storage, which frees it below; deleting it here too would
        // free it twice.
        if (!stored)
            delete pApp;
    }
    // Both arrays are emptied before the storage frees its objects, so they do not keep dead
    // pointers.
    m_DragAppointments.RemoveAll();
    m_DragStored.RemoveAll();
    if (m_pDragStorage != nullptr)
        m_pDragStorage->RemoveAll();
}

void CZUDPPlannerView::ClearDragAppointments()
{
    // Comes first because telling the view's own objects from the stored ones needs the arrays,
    // and the storage must still exist to be emptied.
    EmptyDragAppointments();
    delete m_pDragStorage;
    // OnDragOver makes a new storage when it finds this null.
    m_pDragStorage = nullptr;
}

// Returns -1 when the data object has nothing in the planner's format, 0 when reading failed and 1
// when it succeeded. The caller must still check for an empty array.
int CZUDPPlannerView::LoadDragAppointments(COleDataObject* pDataObject, const COleDateTime& place,
                                           CZUDPAppointmentArray& apps)
{
    CFile* pFile = pDataObject != nullptr
                       ? pDataObject->GetFileData(CLIPFORMAT(CZUDPPlannerManagerCtrl::GetClipboardFormat()))
                       : nullptr;
    if (pFile == nullptr)
        return -1;
    BOOL loaded = FALSE;
    try {
        CArchive ar(pFile, CArchive::load);
        loaded = CZUDPPlannerManagerCtrl::LoadAppointmentsFromArchive(
            ar, apps, m_pPlanner != nullptr ? m_pPlanner->GetType() : 0, place);
        ar.Close();
    } catch (CException* e) {
        // Framework exceptions are caught by pointer and must be released by the handler.
        e->Delete();
        loaded = FALSE;
    }
    // The file from GetFileData belongs to the caller. The archive using it ended with the try
    // block, so it can be deleted on both paths.
    delete pFile;
    return loaded ? 1 : 0;
}

// Expects a storage that exists and has been emptied, as OnDragOver arranges.
void CZUDPPlannerView::StoreDragAppointments(CZUDPAppointmentArray& apps)
{
    for (INT_PTR i = 0; i < apps.GetSize(); ++i) {
        // Done before Add, after which the appointment belongs to the storage and may have been
        // merged into a series.
        apps[i]->SetSelected(TRUE);
        m_pDragStorage->Add(apps[i]);   // the drag storage owns it now (or merged it into its series)
    }
    // What the storage holds; everything else its query hands out is new.
    m_pDragStorage->QueryAll(m_DragStored);
    // Asks for the view's own date range, so a dragged series appears as its occurrences on the
    // shown days. Comparing with m_DragStored is how EmptyDragAppointments later finds the ones it
    // must delete.
    m_pDragStorage->Query(m_DragAppointments, m_dtDateStart, m_dtDateEnd);
}

// Keeps the dragged copies in step with the mouse. They are loaded afresh from the data object
// when the effect or the date changes; otherwise the present ones stay.
DROPEFFECT CZUDPPlannerView::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    const DROPEFFECT effect = GetDropEffect(dwKeyState, point);
    const DROPEFFECT previous = GetDragEffect();
    // Read before the cursor date moves, to be compared with the state afterwards.
    const BOOL wasUnchanged = IsCaptureUnchanged();
    m_bDragChanged = FALSE;

    BOOL moved = FALSE;
    if (effect != DROPEFFECT_NONE) {
        const COleDateTime d = GetDateFromPoint(point);
        if (!IsZeroDate(d) && d != m_dtCaptureCursor) {
            m_dtCaptureCursor = d;
            moved = TRUE;
        }
    }
    if (effect == previous && !moved) {
        // The copies stay as they are, but passing between unchanged and changed still has to be
        // reported through the flag.
        m_bDragChanged = IsCaptureUnchanged() != wasUnchanged;
        return effect;
    }

    if (m_pDragStorage == nullptr)
        m_pDragStorage = new CZUDPAppointmentStorage;
    // Also done when no drop is possible here, so the copies disappear when the mouse leaves the
    // view's areas.
    EmptyDragAppointments();
    m_bDragChanged = TRUE;
    if (effect == DROPEFFECT_NONE)
        return DROPEFFECT_NONE;

    const BOOL inside = IsDragging();
    CZUDPAppointmentArray apps;
    // A drag within this view loads with the zero date as place and is shifted below by the
    // distance dragged. One from elsewhere has no origin here and is given the date under the
    // cursor.
    const int loaded = LoadDragAppointments(pDataObject, inside ? COleDateTime(0.0) : m_dtCaptureCursor, apps);
    if (loaded < 0)
        return DROPEFFECT_NONE;   // nothing in the planner's format
    if (loaded > 0 && apps.GetSize() > 0) {
        if (inside) {
            const BOOL forward = m_dtCaptureCursor > m_dtCaptureCurrent;
            // The span is kept positive and the direction passed apart: from 9:00 to 11:00 is two
            // hours forward, from 9:00 to 8:00 one hour back.
            const COleDateTimeSpan span =
                forward ? m_dtCaptureCursor - m_dtCaptureCurrent : m_dtCaptureCurrent - m_dtCaptureCursor;
            CZUDPPlannerManagerCtrl::ShiftAppointments(apps, span, forward);
        }
        StoreDragAppointments(apps);
    }
    return effect;
}
