// The multi-resource view: the resource list, the columns of each day, the
// two-row caption band, placement per resource, painting per column and
// the resource captions with their tool tips.
#include "ui/planner/ZUDPPlannerViewMulti.h"

#include <algorithm>

#include "framework/win/Wnd.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/planner/ZUDPAppointmentMultiStorage.h"
#include "ui/planner/ZUDPPlannerClip.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"
#include "ui/planner/ZUDPPlannerSeams.h"

// Run-time creation goes through the default constructor, so a new view starts with no resources
// and current id 0.
IMPLEMENT_DYNCREATE(CZUDPPlannerViewMulti, CZUDPPlannerViewDay)

namespace {

// Caption text alignment (DrawCaptionText).
const int kMultiAlignLeft = 0;
const int kMultiAlignCentre = 1;

// Uses the pen selected in the device context. LineTo leaves out the end point itself.
void MultiLine(CDC* pDC, int x1, int y1, int x2, int y2)
{
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}

// h.mm as minutes of the day: 9.30 is 09:30.
int MultiHoursToMinutes(double value)
{
    // The small addition makes up for binary fractions: 17.45 leaves a little under 45 after the
    // multiplication and would be cut to 44. With it the result is 17 * 60 + 45 = 1065.
    const int hour = int(value);
    const int minute = int((value - hour) * 100.0 + 0.05);
    return hour * 60 + minute;
}

int MultiMinuteOfDay(const COleDateTime& date) { return PlannerDates::MinuteOfDay(date); }

} // namespace

CZUDPPlannerViewMulti::CZUDPPlannerViewMulti() = default;

CZUDPPlannerViewMulti::~CZUDPPlannerViewMulti()
{
    // The clock is stopped while the resources still exist; then a count of 0 deletes every entry.
    StopClock(FALSE);
    SetResourceCount(0);
}

void CZUDPPlannerViewMulti::SetResourceCount(int nCount)
{
    // Entries past the new count are deleted before SetSize drops their pointers, and new slots
    // are filled at once, so the array holds no null entry. Going from 5 to 3 deletes indices 3
    // and 4 and leaves 0 to 2 with their contents.
    for (INT_PTR i = nCount; i < m_Resources.GetSize(); ++i)
        delete m_Resources[i];
    const INT_PTR old = m_Resources.GetSize();
    m_Resources.SetSize(nCount);
    for (INT_PTR i = old; i < nCount; ++i)
        m_Resources[i] = new XResource;
}

const CZUDPResourceInfo* CZUDPPlannerViewMulti::GetResourceInfo(CObject* pInfo)
{
    // Only objects of the resource-information class are asked anything.
    return DYNAMIC_DOWNCAST(CZUDPResourceInfo, pInfo);
}

// ---- the current resource and the resource list -------------------------------------------

BOOL CZUDPPlannerViewMulti::SetCurrentResourceID(UINT nResourceID, BOOL bRedraw, BOOL bNotify)
{
    // Setting the current id again neither redraws nor notifies, which also ends a loop when the
    // parent sets the same id in its handler.
    if (nResourceID == m_nResourceID)
        return TRUE;
    // The id is stored before the redraw and the message, so both already see the new value. The
    // message carries no id; the parent has to ask for it.
    m_nResourceID = nResourceID;
    if (bRedraw)
        RedrawPlanner();
    if (bNotify && HasPlannerWindow() && m_pPlanner->IsNotifyParent()) {
        HWND parent = ::GetParent(m_pPlanner->GetSafeHwnd());
        if (parent != nullptr)
            ::SendMessage(parent, ZUDP_PLANNER_RESOURCEID_CHANGED, 0, 0);
    }
    return TRUE;
}

BOOL CZUDPPlannerViewMulti::GetStorageResourceIDs(CArray<DWORD, DWORD>& ids) const
{
    ids.RemoveAll();
    if (m_pPlanner == nullptr)
        return FALSE;
    // A storage of another class is no failure: the list stays empty and the result is TRUE. Only
    // a view without a control returns FALSE.
    auto* pMulti = DYNAMIC_DOWNCAST(CZUDPAppointmentBaseMultiStorage, m_pPlanner->GetStorage());
    if (pMulti != nullptr)
        pMulti->GetResourceIDs(ids);
    return TRUE;
}

BOOL CZUDPPlannerViewMulti::UpdateResources()
{
    CArray<DWORD, DWORD> ids;
    if (!GetStorageResourceIDs(ids))
        return FALSE;
    BOOL changed = FALSE;
    // New entries have no column rectangles until AdjustRects runs. That is why layout and
    // painting compare the day index with the size of m_Rects before they use it.
    if (ids.GetSize() != m_Resources.GetSize()) {
        SetResourceCount(int(ids.GetSize()));
        changed = TRUE;
    }
    // The control is known to exist here, since GetStorageResourceIDs returns FALSE without one.
    auto* pMulti = DYNAMIC_DOWNCAST(CZUDPAppointmentBaseMultiStorage, m_pPlanner->GetStorage());
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        XResource& resource = *m_Resources[i];
        // Entries are matched by position, not by id. If ids 1 and 3 become 1, 2 and 3, the second
        // entry turns into 2 and a new third one takes 3.
        if (resource.m_ResourceID != ids[i]) {
            resource.m_ResourceID = ids[i];
            changed = TRUE;
        }
        const CZUDPResourceInfo* pInfo =
            pMulti != nullptr ? GetResourceInfo(pMulti->GetResourceInfo(ids[i])) : nullptr;
        if (pInfo == nullptr)
            continue;
        const CString description = pInfo->GetDescription();
        if (resource.m_strDescription != description) {
            resource.m_strDescription = description;
            changed = TRUE;
        }
        const COleDateTime start = pInfo->GetWorkStart();
        if (!(resource.m_WorkStart == start)) {
            resource.m_WorkStart = start;
            changed = TRUE;
        }
        const COleDateTime end = pInfo->GetWorkEnd();
        if (!(resource.m_WorkEnd == end)) {
            resource.m_WorkEnd = end;
            changed = TRUE;
        }
    }
    return changed;
}

// The storage may hold appointments whose resource has no entry here, so callers must test for -1
// before they index.
int CZUDPPlannerViewMulti::FindResourceIndex(UINT nResourceID) const
{
    for (INT_PTR i = 0; i < m_Resources.GetSize(); ++i)
        if (m_Resources[i]->m_ResourceID == nResourceID)
            return int(i);
    return -1;
}

UINT CZUDPPlannerViewMulti::GetResourceFromPoint(const CPoint& point) const
{
    UINT id = m_nResourceID;
    // The caption band lies above the all-day band, which lies above the view rectangle, so its
    // top is found by going up from there.
    const int top = m_rectView.top - m_nAllDayBandHeight - m_nHeaderBandHeight;
    // The upper half of the caption band belongs to the whole day and names no resource, so the
    // current one is returned.
    if (point.y - top < m_nHeaderBandHeight / 2)
        return id;
    for (INT_PTR r = 0; r < m_Resources.GetSize(); ++r) {
        const XResource& resource = *m_Resources[r];
        for (INT_PTR d = 0; d < resource.m_Rects.GetSize(); ++d) {
            const CRect& column = resource.m_Rects[d];
            // The right edge is excluded, so a point on the border of two adjoining columns
            // belongs to the right one. A point outside the columns leaves the current id.
            if (column.left <= point.x && point.x < column.right)
                id = resource.m_ResourceID;
        }
    }
    return id;
}

// ---- layout -----------------------------------------------------------------------------------------

void CZUDPPlannerViewMulti::AdjustScrollSizes(CDC* pDC, const CRect& rectClient)
{
    (void)pDC;
    // The all-day rows one resource needs at most: every appointment of the
    // resource counts, wherever it stands in the lists.
    int rows = 1;
    for (INT_PTR r = 0; r < m_Resources.GetSize(); ++r) {
        const UINT id = m_Resources[r]->m_ResourceID;
        // The resources' columns stand side by side and share the band's rows, so the largest
        // count decides, not the sum: 2 rows for one and 3 for another need 3. One row is kept
        // even when there are none.
        rows = std::max(rows, CountAllDayRows(&id));
    }
    AdjustBands(rectClient, 2, rows);
}

void CZUDPPlannerViewMulti::AdjustRects()
{
    // The day rectangles must exist first, as the columns are cut out of them.
    CZUDPPlannerViewDay::AdjustRects();
    // The first layout loads the resources itself; later changes in the storage arrive only
    // through UpdateResources.
    if (m_Resources.GetSize() == 0)
        UpdateResources();
    const INT_PTR days = m_ViewRects.GetSize();
    const int count = int(m_Resources.GetSize());
    for (int r = 0; r < count; ++r) {
        // The truncation flag belongs to the old widths. AdjustCaptionFormat sets it again and
        // must therefore run after this method.
        m_Resources[r]->m_bToolTip = FALSE;
        m_Resources[r]->m_Rects.SetSize(days);
    }
    // Without resources there is nothing to divide, and the division below would be by zero.
    if (count == 0)
        return;
    for (INT_PTR d = 0; d < days; ++d) {
        const CRect& day = m_ViewRects[d];
        // A day 100 wide with three resources gives a width of 33 and columns 0 to 33, 33 to 66
        // and 66 to 100. A width of 101 rounds up to 34, and the last column is 33.
        const int w = RoundToInt(double(day.right - day.left) / count);
        CRect column(day.left, day.top, day.left + w, day.bottom);
        for (int r = 0; r < count; ++r) {
            if (r == count - 1)
                column.right = day.right;   // the last column takes the rounding rest
            m_Resources[r]->m_Rects[d] = column;
            column.OffsetRect(w, 0);
        }
    }
}

void CZUDPPlannerViewMulti::AdjustCaptionFormat(CDC* pDC)
{
    CZUDPPlannerViewDay::AdjustCaptionFormat(pDC);
    if (pDC == nullptr)
        return;
    for (INT_PTR r = 0; r < m_Resources.GetSize(); ++r) {
        XResource& resource = *m_Resources[r];
        // An entry without columns has no width to compare with.
        if (resource.m_Rects.GetSize() == 0)
            continue;
        const int width = pDC->GetTextExtent(resource.m_strDescription).cx;
        // The first day's column stands for all days. In a column 60 wide, a text of 57 fits and
        // one of 58 counts as truncated.
        const BOOL truncated = width + 2 >= resource.m_Rects[0].Width();
        if (truncated != resource.m_bToolTip) {
            resource.m_bToolTip = truncated;
            m_bUpdateToolTipInfo = TRUE;
        }
    }
}

void CZUDPPlannerViewMulti::AdjustAppointments()
{
    // Either list may be null, so each loop over them tests for it.
    CZUDPAppointmentArray* lists[2];
    if (!BeginAppointmentPlacement(lists))
        return;
    for (CZUDPAppointmentArray* list : lists) {
        if (list == nullptr)
            continue;
        // Every shown day of a long appointment is a box of its own.
        for (INT_PTR i = 0; i < list->GetSize(); ++i)
            if (list->GetAt(i) != nullptr)
                list->GetAt(i)->GetDrawParts().SetConcatenate(FALSE);
    }

    const int days = int(m_ViewRects.GetSize());
    // The all-day band ends where the view rectangle begins; its rows are counted down from its
    // top.
    const int bandTop = m_rectView.top - m_nAllDayBandHeight;
    const int rowStep = m_nRowHeight + 2;
    for (INT_PTR r = 0; r < m_Resources.GetSize(); ++r) {
        const XResource& resource = *m_Resources[r];
        const UINT id = resource.m_ResourceID;
        // Every shown day is indexed below, so a resource whose columns do not match the current
        // day count is left out.
        if (resource.m_Rects.GetSize() != days)
            continue;
        for (int d = 0; d < days; ++d) {
            const COleDateTime date = m_dtDateStart + COleDateTimeSpan(double(d));
            const CRect& column = resource.m_Rects[d];
            // Gathered afresh for each day and resource, so row numbers start at 0 in every
            // column.
            CZUDPAppointmentArray longApps;
            for (CZUDPAppointmentArray* list : lists)
                if (list != nullptr)
                    PlaceTimedAppointmentsIn(*list, column, d, date, longApps, &id);
            // The day's long appointments of the resource stack in rows of
            // its column, in the order they were met.
            for (INT_PTR i = 0; i < longApps.GetSize(); ++i) {
                // With a row height of 18 the step is 20, and the boxes start 1, 21 and 41 pixels
                // below the top of the band.
                const int top = bandTop + 1 + int(i) * rowStep;
                // The box is stored together with its date, so an appointment over three days
                // receives three boxes, one from each pass of the day loop.
                longApps[i]->SetDrawRect(CRect(column.left, top, column.right, top + m_nRowHeight), date);
            }
        }
    }

    // Visibility can be checked only when all resources have their boxes, and the up and down
    // icons follow from that check.
    for (int d = 0; d < days; ++d)
        CheckVisibleAppointments(m_dtDateStart + COleDateTimeSpan(double(d)), m_rectView, FALSE);
    AdjustUpDownIcons(FALSE);
    m_bUpdateToolTipInfo = TRUE;
}

// ---- hit testing and tool tips ----------------------------------------------------------------------

int CZUDPPlannerViewMulti::HitTestArea(const CPoint& point) const
{
    // The day view decides first; only its header code is refined here, so its other areas keep
    // their meaning.
    const int code = CZUDPPlannerViewDay::HitTestArea(point);
    if (code != ZUDP_PLANNER_HIT_HEADER)
        return code;
    const int top = m_rectView.top - m_nAllDayBandHeight - m_nHeaderBandHeight;
    const int y = point.y - top;
    // The same halving as in GetResourceFromPoint, OnPaint and AddToolTips; the four must change
    // together. With a band 40 high, y from 20 to 39 is the resource caption.
    return (y >= m_nHeaderBandHeight / 2 && y < m_nHeaderBandHeight) ? ZUDP_PLANNER_HIT_HEADER_RESOURCE : code;
}

CString CZUDPPlannerViewMulti::GetToolTipText(const CPoint& point)
{
    if (HitTestArea(point) == ZUDP_PLANNER_HIT_HEADER_RESOURCE) {
        const UINT id = GetResourceFromPoint(point);
        // Id 0 is the start value of the current resource and counts as none here. Without an
        // entry the day view's text is used.
        const int index = id != 0 ? FindResourceIndex(id) : -1;
        if (index >= 0)
            return m_Resources[index]->m_strDescription;
    }
    return CZUDPPlannerViewDay::GetToolTipText(point);
}

void CZUDPPlannerViewMulti::AddToolTips()
{
    const int top = m_rectView.top - m_nAllDayBandHeight - m_nHeaderBandHeight;
    for (INT_PTR r = 0; r < m_Resources.GetSize(); ++r) {
        const XResource& resource = *m_Resources[r];
        if (!resource.m_bToolTip)
            continue;
        for (INT_PTR d = 0; d < resource.m_Rects.GetSize(); ++d) {
            const CRect& column = resource.m_Rects[d];
            // Each truncated resource gets one area per shown day, because its caption is repeated
            // in every day. The text itself comes later from GetToolTipText.
            AddToolTipRect(CRect(column.left, top + m_nHeaderBandHeight / 2, column.right, top + m_nHeaderBandHeight));
        }
    }
}

// ---- painting -----------------------------------------------------------------------------------------

void CZUDPPlannerViewMulti::OnPaint(CDC* pDC, const CRect& rectClient)
{
    if (pDC == nullptr)
        return;
    // The captions are painted last, over whatever the parts below leave in their band.
    PaintBelowCaptions(pDC);
    if (m_nHeaderBandHeight > 0) {
        const int half = m_nHeaderBandHeight / 2;
        DrawDayCaptions(pDC, CRect(m_rectView.left, rectClient.top, rectClient.right, rectClient.top + half));
        DrawResourceCaptions(pDC,
                             CRect(m_rectView.left, rectClient.top + half, rectClient.right, rectClient.top + 2 * half));
    }
    UpdateToolTipsIfNeeded();
}

void CZUDPPlannerViewMulti::GetResourceWorkingMinutes(const XResource& resource, int& nStart, int& nEnd) const
{
    if (resource.m_WorkStart.GetStatus() == COleDateTime::valid &&
        resource.m_WorkEnd.GetStatus() == COleDateTime::valid) {
        // A resource without hours of its own keeps 0.0 for both, which gives 0 and 0. The end is
        // then not later, and the control's hours apply. The same happens to hours across
        // midnight, such as 22:00 to 06:00.
        const int start = MultiMinuteOfDay(resource.m_WorkStart);
        const int end = MultiMinuteOfDay(resource.m_WorkEnd);
        if (end > start) {
            nStart = start;
            nEnd = end;
            return;
        }
    }
    // Without a control the day runs from 9.0 to 18.0, that is from minute 540 to 1080.
    nStart = MultiHoursToMinutes(m_pPlanner != nullptr ? m_pPlanner->GetWorkingHourStart() : 9.0);
    nEnd = MultiHoursToMinutes(m_pPlanner != nullptr ? m_pPlanner->GetWorkingHourEnd() : 18.0);
}

void CZUDPPlannerViewMulti::OnDrawClient(CDC* pDC, const CRect& rect)
{
    // One grid object serves all columns of this paint, so they share the same device context and
    // area.
    CSlotGrid grid(*this, pDC, rect);
    const int days = GetLaidOutDayCount();
    for (int d = 0; d < days; ++d) {
        const COleDateTime day = m_dtDateStart + COleDateTimeSpan(double(d));
        for (INT_PTR r = 0; r < m_Resources.GetSize(); ++r) {
            const XResource& resource = *m_Resources[r];
            if (d >= resource.m_Rects.GetSize())
                continue;
            int workStart = 0, workEnd = 0;
            GetResourceWorkingMinutes(resource, workStart, workEnd);
            // The selection shows in the current resource's columns only.
            grid.DrawColumn(resource.m_Rects[d], day, workStart, workEnd, resource.m_ResourceID == m_nResourceID);
        }
    }
    // Column separators and the duration-strip column of each column.
    for (int d = 0; d < days; ++d)
        for (INT_PTR r = 0; r < m_Resources.GetSize(); ++r)
            if (d < m_Resources[r]->m_Rects.GetSize())
                grid.DrawColumnEdges(m_Resources[r]->m_Rects[d], d == 0 && r == 0);
}

void CZUDPPlannerViewMulti::DrawLongAppointmentStrips(CDC* pDC)
{
    // The base walks the appointments and asks this function for the column of each on day d.
    // FALSE means that there is none and leaves the rectangle untouched.
    DrawLongAppointmentStripsIn(pDC, [this](const CZUDPAppointment* pApp, int d, CRect& column) {
        // An appointment of a resource the view does not know has no
        // column: it is not laid out and has no strip.
        const int index = FindResourceIndex(pApp->GetResourceID());
        if (index < 0 || d >= m_Resources[index]->m_Rects.GetSize())
            return FALSE;
        column = m_Resources[index]->m_Rects[d];
        return TRUE;
    });
}

void CZUDPPlannerViewMulti::DrawAllDayBand(CDC* pDC, const CRect& rect)
{
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    pManager->FillPlannerHeaderGap(pDC, this, rect);
    const int days = GetLaidOutDayCount();
    const INT_PTR count = m_Resources.GetSize();
    // A single column has no inner border, so no pen is needed.
    if (days * count > 1) {
        CPen pen(PS_SOLID, 0, pManager->GetPlannerFrameColor(this));
        CPen* pOldPen = pDC->SelectObject(&pen);
        for (int d = 1; d < days; ++d)
            MultiLine(pDC, m_ViewRects[d].left, rect.top, m_ViewRects[d].left, rect.bottom - 1);
        // The first resource is left out because its left edge is the day's own, drawn above. Two
        // days with three resources get 1 + 4 = 5 lines between 6 columns.
        for (INT_PTR r = 1; r < count; ++r) {
            const XResource& resource = *m_Resources[r];
            for (INT_PTR d = 0; d < resource.m_Rects.GetSize(); ++d)
                MultiLine(pDC, resource.m_Rects[d].left, rect.top, resource.m_Rects[d].left, rect.bottom - 1);
        }
        // The local pen must leave the device context before it is destroyed at the end of this
        // block.
        pDC->SelectObject(pOldPen);
    }
    const COleDateTime today = PlannerDates::TruncateToDay(g_plannerSeams.now());
    for (int d = 0; d < days; ++d) {
        const COleDateTime day = m_dtDateStart + COleDateTimeSpan(double(d));
        // The array of selected days may be shorter than the days laid out, so the index is tested
        // before it is used.
        const BOOL fullySelected = d < m_arDayFullySelected.GetSize() && m_arDayFullySelected[d] != 0;
        for (INT_PTR r = 0; r < count; ++r) {
            const XResource& resource = *m_Resources[r];
            if (d >= resource.m_Rects.GetSize())
                continue;
            const CRect& column = resource.m_Rects[d];
            pManager->FillPlannerSelection(pDC, this, CRect(column.left, rect.top, column.right, rect.bottom - 1),
                                           FALSE, fullySelected && resource.m_ResourceID == m_nResourceID);
        }
        // Today is marked across the whole day, over the columns of all its resources, unlike the
        // selection, which shows in one column only.
        if (IsSameDay(day, today))
            pManager->FillPlannerSelection(pDC, this,
                                           CRect(m_ViewRects[d].left, rect.top, m_ViewRects[d].right, rect.bottom - 1),
                                           TRUE, FALSE);
    }
}

void CZUDPPlannerViewMulti::DrawResourceCaptions(CDC* pDC, const CRect& rect)
{
    if (pDC == nullptr)
        return;
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    CFont* pOldFont = nullptr;
    if ((GetDrawFlags() & ZUDP_PLANNER_DRAW_VIEW_CAPTION_DAY_BOLD) != 0)
        pOldFont = SelectFont(pDC, TRUE);
    const int days = GetLaidOutDayCount();
    for (int d = 0; d < days; ++d) {
        const CRect r(m_ViewRects[d].left, rect.top, m_ViewRects[d].right, rect.bottom);
        // All columns of a day but the last share this width, so the first resource's can set the
        // border step for the whole strip. Without resources the step is 0.
        const int step = m_Resources.GetSize() > 0 && d < m_Resources[0]->m_Rects.GetSize()
                             ? m_Resources[0]->m_Rects[d].Width()
                             : 0;
        // The strip is drawn per day, since the rounding rest in a day's last column would shift
        // the borders of the days after it.
        DrawHeaderArea(pDC, r, step);
        for (INT_PTR k = 0; k < m_Resources.GetSize(); ++k) {
            const XResource& resource = *m_Resources[k];
            if (d >= resource.m_Rects.GetSize())
                continue;
            const CRect caption(resource.m_Rects[d].left, rect.top, resource.m_Rects[d].right, rect.bottom);
            pManager->SetPlannerDrawMode(1);
            const COLORREF colour = DrawCaption(pDC, caption, FALSE, FALSE, FALSE);
            // A truncated description starts at the left so that its beginning stays readable;
            // centring would cut both ends.
            DrawCaptionText(pDC, caption, resource.m_strDescription, colour,
                            resource.m_bToolTip ? kMultiAlignLeft : kMultiAlignCentre, FALSE);
        }
    }
    if (pOldFont != nullptr)
        pDC->SelectObject(pOldFont);
}
