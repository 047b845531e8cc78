/*
 * Holds one planner appointment: its times and texts, its recurrence state, the rectangles the
 * layout gave it, its hit testing, its archive form and its place in the display order. Changed
 * times go through SetInterval or are followed by UpdateTimeTexts, since tooltips read cached
 * texts. A layout calls ResetDraw or ResetPrint, then records a rectangle per shown day; lookups
 * and hit tests use those day parts when there are some and the single rectangles otherwise. A
 * recurring master owns its rule and takes its times from it, while clones carry the master's id
 * and no rule.
 */
#include "ui/planner/ZUDPAppointment.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "framework/Archive.h"
#include "framework/PerThread.h"
#include "ui/planner/ZUDPAppointmentProperty.h"
#include "ui/planner/ZUDPPlannerDates.h"
#include "ui/planner/ZUDPPlannerSeams.h"
#include "ui/planner/ZUDPRecurrence.h"
#include "ui/planner/ZUDPRecurrenceRule.h"

IMPLEMENT_SERIAL_OWNED(CZUDPAppointment, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The zero date stands for no particular date.
bool IsZeroAppointmentDate(const COleDateTime& date) { return date == COleDateTime(0.0); }

// Edge zones of the hit test are 4 pixels deep, inclusive at both ends.
const int kHitEdge = 4;

// Both ends count, so a zone from top to top + 4 is five pixel rows: with top at 100, rows 100 to
// 104.
bool InRange(LONG value, LONG low, LONG high) { return value >= low && value <= high; }

// The text before the text rectangle: the piece cut off at its left.
bool InStripBeforeText(const CRect& piece, const CRect& text, const CPoint& point)
{
    // PtInRect leaves out the right edge, so a point exactly at text.left belongs to the text.
    // When the text starts at or before the piece's left side the strip is empty and nothing hits
    // it.
    CRect strip = piece;
    strip.right = text.left;
    return strip.PtInRect(point) != FALSE;
}

// Date statuses in the display order: valid ones first, then null, then
// invalid.
int StatusRank(int status) { return status == COleDateTime::valid ? 0 : status == COleDateTime::null ? 1 : 2; }

// Gives null when what the list holds under the id is not a plain value property, for instance an
// image list. SetProperties then leaves that member as it was.
const CZUDPAppointmentProperty* AppointmentValue(const CZUDPAppointmentPropertyList& props, DWORD id)
{
    return DYNAMIC_DOWNCAST(CZUDPAppointmentProperty, props.Get(id));
}

} // namespace

// Initialize has to run before anything reads the pointers. The texts are formatted at once so
// that they match the initial times even if no interval is ever set.
CZUDPAppointment::CZUDPAppointment()
{
    Initialize();
    UpdateTimeTexts();
}

// The appointment owns its recurrence rule, so the rule ends with it. The edit control is taken
// down first, while the rest of the object is still whole.
CZUDPAppointment::~CZUDPAppointment()
{
    DestroyEditControl();
    delete m_pRecurrence;
}

// Sets the flags, rectangles, images and recurrence state, but leaves the times, description,
// colours and recorded day parts alone. The recurrence and edit control pointers are overwritten
// without being released, so the object must own neither when this is called.
void CZUDPAppointment::Initialize()
{
    m_bAllDay = FALSE;
    m_pWndInPlace = nullptr;
    m_rectDraw.SetRectEmpty();
    m_rectPrint.SetRectEmpty();
    m_rectEdit.SetRectEmpty();
    m_rectText.SetRectEmpty();
    m_bVisibleDraw = TRUE;
    m_bVisiblePrint = TRUE;
    m_bTextTruncated = FALSE;
    m_bSelected = FALSE;
    m_lstImages.RemoveAll();
    m_bRecurrence = FALSE;
    m_RecurrenceID = 0;
    m_bRecurrenceClone = FALSE;
    m_dtRecurrenceDate = COleDateTime(0.0);
    m_bRecurrenceException = FALSE;
    m_pRecurrence = nullptr;
    m_pPrinter = nullptr;
    m_ResourceID = 0;
}

// ---- data ---------------------------------------------------------------------

void CZUDPAppointment::SetInterval(const COleDateTime& dtStart, const COleDateTime& dtFinish)
{
    // An unchanged interval returns here and spares formatting both time texts again.
    if (dtStart == m_dtStart && dtFinish == m_dtFinish)
        return;
    if (dtStart != m_dtStart)
        m_dtStart = dtStart;
    if (dtFinish != m_dtFinish)
        m_dtFinish = dtFinish;
    // An all-day appointment keeps whole days: 09:30 on the 5th to 17:00 on the 6th is stored as
    // 00:00 on the 5th to 00:00 on the 6th. That finish day is included, which is why GetDuration
    // adds a day.
    if (m_bAllDay) {
        m_dtStart = PlannerDates::TruncateToDay(m_dtStart);
        m_dtFinish = PlannerDates::TruncateToDay(m_dtFinish);
    }
    UpdateTimeTexts();
}

void CZUDPAppointment::SetAllDay(BOOL bAllDay)
{
    // Any nonzero value becomes TRUE, so the comparison with the stored flag does not take 5 and 1
    // for a change.
    bAllDay = bAllDay != FALSE;
    if (bAllDay == m_bAllDay)
        return;
    m_bAllDay = bAllDay;
    // The times of day are dropped here for good: clearing the flag later leaves both ends at
    // midnight. If both were at midnight already, SetInterval finds no change and the texts stay.
    if (bAllDay)
        SetInterval(PlannerDates::TruncateToDay(m_dtStart), PlannerDates::TruncateToDay(m_dtFinish));
}

void CZUDPAppointment::SetDescription(const CString& strDescription)
{
    // Compares bytes, case and embedded zeros included, and assigns only on a difference. The
    // lengths are compared first so that memcmp stays within both texts.
    if (m_strDescription.GetLength() != strDescription.GetLength() ||
        std::memcmp(static_cast<LPCSTR>(m_strDescription), static_cast<LPCSTR>(strDescription),
                    size_t(strDescription.GetLength())) != 0)
        m_strDescription = strDescription;
}

COleDateTimeSpan CZUDPAppointment::GetDuration() const
{
    COleDateTimeSpan span = m_dtFinish - m_dtStart;
    if (span.GetStatus() != COleDateTimeSpan::valid) {
        // Only the value is zeroed; the span is otherwise returned as the subtraction left it, and
        // the display order ranks it by status before comparing lengths.
        span.m_span = 0.0;
        return span;
    }
    // The finish day of an all-day appointment counts in full: from the 5th to the 5th the
    // difference is 0 and the duration one day.
    if (m_bAllDay)
        span += COleDateTimeSpan(1.0);
    return span;
}

// Long means 24 hours or more, with a tolerance of half a second for rounding in the date values.
// From 10:00 to 10:00 the next day is long, 23 hours 59 minutes is not. An all-day appointment of
// a single day has a difference of 0 and is not long by this test, so callers also ask for the
// all-day flag.
BOOL CZUDPAppointment::IsLong() const
{
    COleDateTimeSpan span = m_dtFinish - m_dtStart;
    if (span.GetStatus() != COleDateTimeSpan::valid)
        return FALSE;
    double days = span.GetTotalDays();
    return days > 1.0 || (days < 1.0 + COleDateTime::kHalfSecond && days > 1.0 - COleDateTime::kHalfSecond);
}

// Must follow every direct write to m_dtStart or m_dtFinish, as in SetProperties and Serialize;
// SetInterval calls it itself. Lower case turns a marker such as "AM" into "am".
void CZUDPAppointment::UpdateTimeTexts()
{
    FormatPlannerTime(m_strStartTime, m_dtStart, TIME_NOSECONDS, FALSE);
    m_strStartTime.MakeLower();
    FormatPlannerTime(m_strFinishTime, m_dtFinish, TIME_NOSECONDS, FALSE);
    m_strFinishTime.MakeLower();
}

// Builds, for example, "09:00-10:30", a line break and the description. Equal start and finish
// give one time, an all-day appointment gives none, and the line break is left out when no time
// stands before it. Descriptions over 256 characters are cut to their first 256.
CString CZUDPAppointment::GetToolTipText() const
{
    const int kMaxDescription = 256;
    CString text;
    if (!m_bAllDay) {
        text = m_strStartTime;
        if (m_dtFinish != m_dtStart) {
            text += "-";
            text += m_strFinishTime;
        }
    }
    if (!m_strDescription.IsEmpty()) {
        if (!text.IsEmpty())
            text += "\r\n";
        text += m_strDescription.GetLength() > kMaxDescription ? m_strDescription.Left(kMaxDescription)
                                                                : m_strDescription;
    }
    return text;
}

// ---- properties -------------------------------------------------------------------

void CZUDPAppointment::GetProperties(CZUDPAppointmentPropertyList& props) const
{
    // The list is emptied first, so it ends up describing this appointment alone. The resource and
    // the recurrence state are not among the properties; CreateRecurrenceClone copies what it
    // needs of them separately.
    props.RemoveAll();
    props.Add(ZUDP_APPOINTMENT_PROPERTY_START, new CZUDPAppointmentProperty(m_dtStart));
    props.Add(ZUDP_APPOINTMENT_PROPERTY_FINISH, new CZUDPAppointmentProperty(m_dtFinish));
    props.Add(ZUDP_APPOINTMENT_PROPERTY_DESCRIPTION, new CZUDPAppointmentProperty(m_strDescription));
    props.Add(ZUDP_APPOINTMENT_PROPERTY_BACKGROUND, new CZUDPAppointmentProperty(int(m_clrBackground)));
    props.Add(ZUDP_APPOINTMENT_PROPERTY_DURATION, new CZUDPAppointmentProperty(int(m_clrDuration)));
    props.Add(ZUDP_APPOINTMENT_PROPERTY_FOREGROUND, new CZUDPAppointmentProperty(int(m_clrForeground)));
    props.Add(ZUDP_APPOINTMENT_PROPERTY_IMAGES, new CZUDPAppointmentPropertyImages(m_lstImages));
    // The comparison yields a bool, so this value is not passed as an int the way the colours are.
    props.Add(ZUDP_APPOINTMENT_PROPERTY_ALLDAY, new CZUDPAppointmentProperty(m_bAllDay != FALSE));
}

void CZUDPAppointment::SetProperties(const CZUDPAppointmentPropertyList& props)
{
    // Works as a partial update: an id missing from the list leaves its member unchanged, and an
    // empty list does nothing at all, not even mark a clone as an exception.
    if (props.IsEmpty())
        return;
    // Properties come from clipboard and drag archives too: one whose value
    // does not convert to its id's kind is skipped.
    const CZUDPAppointmentProperty* p;
    COleDateTime date;
    bool timesSet = false;
    if ((p = AppointmentValue(props, ZUDP_APPOINTMENT_PROPERTY_START)) != nullptr && p->TryGetDate(date)) {
        m_dtStart = date;
        timesSet = true;
    }
    if ((p = AppointmentValue(props, ZUDP_APPOINTMENT_PROPERTY_FINISH)) != nullptr && p->TryGetDate(date)) {
        m_dtFinish = date;
        timesSet = true;
    }
    // Applied after the dates, so that switching to all-day truncates the new start and finish
    // rather than the old ones.
    BOOL bAllDay;
    if ((p = AppointmentValue(props, ZUDP_APPOINTMENT_PROPERTY_ALLDAY)) != nullptr && p->TryGetBool(bAllDay))
        SetAllDay(bAllDay);
    // SetAllDay refreshes the texts only when the flag and the interval both change, so dates
    // written directly above need their own refresh.
    if (timesSet)
        UpdateTimeTexts();
    CString text;
    if ((p = AppointmentValue(props, ZUDP_APPOINTMENT_PROPERTY_DESCRIPTION)) != nullptr && p->TryGetString(text))
        SetDescription(text);
    int colour;
    if ((p = AppointmentValue(props, ZUDP_APPOINTMENT_PROPERTY_BACKGROUND)) != nullptr && p->TryGetInt(colour))
        m_clrBackground = COLORREF(colour);
    if ((p = AppointmentValue(props, ZUDP_APPOINTMENT_PROPERTY_DURATION)) != nullptr && p->TryGetInt(colour))
        m_clrDuration = COLORREF(colour);
    if ((p = AppointmentValue(props, ZUDP_APPOINTMENT_PROPERTY_FOREGROUND)) != nullptr && p->TryGetInt(colour))
        m_clrForeground = COLORREF(colour);
    const auto* images = DYNAMIC_DOWNCAST(CZUDPAppointmentPropertyImages, props.Get(ZUDP_APPOINTMENT_PROPERTY_IMAGES));
    if (images != nullptr)
        images->GetImages(m_lstImages);
    // Properties set on a clone make it differ from its series. CreateRecurrenceClone sets the
    // clone flag after its own call to this method, so a fresh clone does not become an exception.
    if (m_bRecurrenceClone)
        m_bRecurrenceException = TRUE;
}

// ---- recurrence -------------------------------------------------------------------

void CZUDPAppointment::SetRecurrence(CZUDPRecurrence* pRecurrence)
{
    // The appointment takes ownership of the rule passed in. Without this step, passing the rule
    // it already holds would delete it in ClearRecurrence and then store the dead pointer.
    if (pRecurrence != nullptr && pRecurrence == m_pRecurrence)
        m_pRecurrence = nullptr;   // taken again: not deleted by the clearing
    // This also puts the recurrence id back to 0, so an id set before the call does not outlast
    // it; CreateRecurrenceClone refuses a master whose id is 0. With a null rule the appointment
    // simply stops recurring and keeps its times.
    ClearRecurrence();
    if (pRecurrence == nullptr)
        return;
    m_bRecurrence = TRUE;
    m_pRecurrence = pRecurrence;
    pRecurrence->SetMasterAppointment(this);
    ApplyRecurrenceTimes();
}

// Deletes the owned rule and takes the appointment out of its series, whether it was a master or a
// clone. Start and finish stay as the rule last set them.
void CZUDPAppointment::ClearRecurrence()
{
    m_bRecurrence = FALSE;
    m_RecurrenceID = 0;
    m_bRecurrenceClone = FALSE;
    m_bRecurrenceException = FALSE;
    m_dtRecurrenceDate = COleDateTime(0.0);
    delete m_pRecurrence;
    m_pRecurrence = nullptr;
}

void CZUDPAppointment::ApplyRecurrenceTimes()
{
    // Only a master with a rule takes its times from it; a clone's times come from its occurrence
    // date.
    if (!m_bRecurrence || m_bRecurrenceClone || m_pRecurrence == nullptr)
        return;
    CZUDPRecurrenceBaseRule* pRule = m_pRecurrence->GetRule();
    if (pRule == nullptr)
        return;
    // Called before the start date is read, so the date used below is the corrected one.
    pRule->CorrectStart();
    // The all-day flag has to go first, or SetInterval would cut off the times of day. A first day
    // of the 5th with rule times 09:00 and 10:00 then gives 09:00 to 10:00 on the 5th.
    SetAllDay(FALSE);
    COleDateTime first = pRule->GetDateStart();
    SetInterval(first + pRule->GetTimeStart(), first + pRule->GetTimeFinish());
}

// Makes the occurrence of a series on one date; the caller owns the result. Gives null for a null
// master, for a clone, for a master without an id, and when the object created is not an
// appointment.
CZUDPAppointment* CZUDPAppointment::CreateRecurrenceClone(const CZUDPAppointment* pMaster, const COleDateTime& date)
{
    if (pMaster == nullptr || pMaster->m_bRecurrenceClone || pMaster->m_RecurrenceID == 0)
        return nullptr;
    // Created through the master's runtime class, so a derived appointment gets clones of its own
    // kind.
    CObject* pObject = pMaster->GetRuntimeClass()->CreateObject();
    auto* pClone = DYNAMIC_DOWNCAST(CZUDPAppointment, pObject);
    if (pClone == nullptr) {
        delete pObject;
        return nullptr;
    }
    CZUDPAppointmentPropertyList props;
    pMaster->GetProperties(props);
    pClone->SetProperties(props);
    pClone->m_ResourceID = pMaster->m_ResourceID;
    // The occurrence takes its day from the date and its time of day from the master, and the
    // finish keeps the master's distance. A master from 22:00 to 01:00 cloned for the 10th runs
    // from 22:00 on the 10th to 01:00 on the 11th.
    const COleDateTime& masterStart = pMaster->m_dtStart;
    COleDateTime start(date.GetYear(), date.GetMonth(), date.GetDay(), masterStart.GetHour(), masterStart.GetMinute(),
                       masterStart.GetSecond());
    COleDateTime finish = start + (pMaster->m_dtFinish - masterStart);
    pClone->SetInterval(start, finish);
    // Set after SetProperties and SetInterval on purpose: the clone flag must still be off while
    // the properties are copied. The clone gets no rule pointer because the master alone owns and
    // deletes the rule.
    pClone->m_bRecurrence = TRUE;
    pClone->m_RecurrenceID = pMaster->m_RecurrenceID;
    pClone->m_dtRecurrenceDate = date;
    pClone->m_bRecurrenceClone = TRUE;
    pClone->m_bRecurrenceException = FALSE;
    pClone->m_pRecurrence = nullptr;
    return pClone;
}

// ---- layout per shown date --------------------------------------------------------

CRect CZUDPAppointment::GetDrawRect(const COleDateTime& date) const
{
    // The lookup all the per-date getters share: a zero date, or no recorded parts, means the
    // single rectangle; otherwise the part of that date answers, and a date without a part falls
    // back to the single value.
    if (IsZeroAppointmentDate(date) || m_DSDraw.GetCount() == 0)
        return m_rectDraw;
    const CZUDPAppointmentDrawStruct* part = m_DSDraw.Find(date);
    return part != nullptr ? part->GetRect() : m_rectDraw;
}

CRect CZUDPAppointment::GetEditRect(const COleDateTime& date) const
{
    if (IsZeroAppointmentDate(date) || m_DSDraw.GetCount() == 0)
        return m_rectEdit;
    // The cast relies on the draw map holding extended parts, which also carry the edit and text
    // rectangles. The print getters use just the base part.
    const auto* part = static_cast<const CZUDPAppointmentDrawStructEx*>(m_DSDraw.Find(date));
    return part != nullptr ? part->GetEditRect() : m_rectEdit;
}

CRect CZUDPAppointment::GetTextRect(const COleDateTime& date) const
{
    if (IsZeroAppointmentDate(date) || m_DSDraw.GetCount() == 0)
        return m_rectText;
    const auto* part = static_cast<const CZUDPAppointmentDrawStructEx*>(m_DSDraw.Find(date));
    return part != nullptr ? part->GetTextRect() : m_rectText;
}

BOOL CZUDPAppointment::GetDrawValue(const COleDateTime& date) const
{
    if (IsZeroAppointmentDate(date) || m_DSDraw.GetCount() == 0)
        return m_bTextTruncated;
    const auto* part = static_cast<const CZUDPAppointmentDrawStructEx*>(m_DSDraw.Find(date));
    return part != nullptr ? part->IsTextTruncated() : m_bTextTruncated;
}

BOOL CZUDPAppointment::IsVisibleDraw(const COleDateTime& date) const
{
    if (IsZeroAppointmentDate(date) || m_DSDraw.GetCount() == 0)
        return m_bVisibleDraw;
    const CZUDPAppointmentDrawStruct* part = m_DSDraw.Find(date);
    return part != nullptr ? part->IsVisible() : m_bVisibleDraw;
}

CRect CZUDPAppointment::GetPrintRect(const COleDateTime& date) const
{
    if (IsZeroAppointmentDate(date) || m_DSPrint.GetCount() == 0)
        return m_rectPrint;
    const CZUDPAppointmentDrawStruct* part = m_DSPrint.Find(date);
    return part != nullptr ? part->GetRect() : m_rectPrint;
}

BOOL CZUDPAppointment::IsVisiblePrint(const COleDateTime& date) const
{
    if (IsZeroAppointmentDate(date) || m_DSPrint.GetCount() == 0)
        return m_bVisiblePrint;
    const CZUDPAppointmentDrawStruct* part = m_DSPrint.Find(date);
    return part != nullptr ? part->IsVisible() : m_bVisiblePrint;
}

// Unlike the getters this has no fallback: once there are day parts, a date without one changes
// nothing.
void CZUDPAppointment::SetVisibleDraw(BOOL bVisible, const COleDateTime& date)
{
    if (IsZeroAppointmentDate(date) || m_DSDraw.GetCount() == 0) {
        m_bVisibleDraw = bVisible;
        return;
    }
    if (CZUDPAppointmentDrawStruct* part = m_DSDraw.Find(date))
        part->SetVisible(bVisible);
}

void CZUDPAppointment::SetVisiblePrint(BOOL bVisible, const COleDateTime& date)
{
    if (IsZeroAppointmentDate(date) || m_DSPrint.GetCount() == 0) {
        m_bVisiblePrint = bVisible;
        return;
    }
    if (CZUDPAppointmentDrawStruct* part = m_DSPrint.Find(date))
        part->SetVisible(bVisible);
}

void CZUDPAppointment::SetDrawRect(const CRect& rect, const COleDateTime& date)
{
    RecordDayRect(m_DSDraw, m_rectDraw, rect, date);
}

void CZUDPAppointment::SetPrintRect(const CRect& rect, const COleDateTime& date)
{
    RecordDayRect(m_DSPrint, m_rectPrint, rect, date);
}

// Records the rectangle of one shown day and decides which of its sides are true ends of the
// appointment. The days must come in ascending order after a reset, because an empty map is taken
// to mean the first shown day. From the 3rd at 10:00 to the 5th at 15:00, the part of the 4th
// loses the finish edge and that of the 5th gets it; if the view begins on the 4th, that part
// loses the start edge.
void CZUDPAppointment::RecordDayRect(CZUDPAppointmentDSMap& parts, CRect& rectOnePiece, const CRect& rect,
                                     const COleDateTime& date)
{
    // An appointment within one day needs no parts; its single rectangle answers for any date.
    if (IsZeroAppointmentDate(date) || PlannerDates::IsSameDay(m_dtStart, m_dtFinish)) {
        rectOnePiece = rect;
        return;
    }
    const COleDateTimeSpan oneDay(1.0);
    INT_PTR partsBefore = parts.GetCount();
    BOOL isStartDay = PlannerDates::IsSameDay(date, m_dtStart);
    BOOL isFinishDay = PlannerDates::IsSameDay(date, m_dtFinish);
    // A finish at midnight: the finish day shows nothing of the appointment,
    // so the part of the day before stretches over it and keeps the finish
    // edge.
    if (!m_bAllDay && m_dtFinish.GetHour() == 0 && m_dtFinish.GetMinute() == 0 &&
        (isFinishDay || date + oneDay == m_dtFinish)) {
        // For a finish at 00:00 on the 5th, the call for the 4th records the 4th, copies its
        // rectangle to the 5th and gives the 4th the finish edge. A call for the 5th itself
        // ignores the rectangle passed and takes that of the 4th. The test for the day before
        // compares exactly, so dates must be passed at midnight.
        if (partsBefore > 0) {
            COleDateTime dayBefore = date - oneDay;
            if (!isFinishDay) {
                parts.Add(date, rect);
                dayBefore = date;
            }
            if (CZUDPAppointmentDrawStruct* part = parts.Find(dayBefore)) {
                CRect partRect = part->GetRect();
                // The part is used again after this Add, so the map has to keep existing parts in
                // place while it grows.
                parts.Add(dayBefore + oneDay, partRect);
                part->SetBorder(part->GetBorder() | CZUDPAppointmentDrawStruct::kFinishEdge);
                return;
            }
            // No part holds the day before (the layout skipped it): the
            // finish day is recorded like any other day.
        } else {
            // The first recorded day is also the last with anything to show, as with 20:00 on the
            // 3rd to midnight: it is treated as the finish day so that it gets the finish edge
            // below.
            isFinishDay = TRUE;
        }
    }
    parts.Add(date, rect);
    CZUDPAppointmentDrawStruct* part = parts.Find(date);
    if (part == nullptr)
        return;
    // Starts from the border the part already has and changes just the edges this day decides. The
    // start edge is touched on the first part alone, where it goes if the appointment began before
    // the shown days.
    DWORD border = part->GetBorder();
    if (partsBefore == 0) {
        if (!isStartDay)
            border &= ~CZUDPAppointmentDrawStruct::kStartEdge;
        if (isFinishDay)
            border |= CZUDPAppointmentDrawStruct::kFinishEdge;
    } else if (isFinishDay) {
        border |= CZUDPAppointmentDrawStruct::kFinishEdge;
    } else {
        border &= ~CZUDPAppointmentDrawStruct::kFinishEdge;
    }
    part->SetBorder(border);
}

// Begins a new layout: the appointment counts as not visible until the layout says otherwise, and
// the old parts must go because RecordDayRect reads an empty map as the first day. Concatenation
// is switched on for the draw map; ResetPrint does not do so for the print map.
void CZUDPAppointment::ResetDraw()
{
    m_rectDraw.SetRectEmpty();
    m_rectEdit.SetRectEmpty();
    m_rectText.SetRectEmpty();
    m_bVisibleDraw = FALSE;
    m_bTextTruncated = FALSE;
    m_DSDraw.RemoveAll();
    m_DSDraw.SetConcatenate(TRUE);
}

void CZUDPAppointment::ResetPrint()
{
    m_rectPrint.SetRectEmpty();
    m_bVisiblePrint = FALSE;
    m_DSPrint.RemoveAll();
}

BOOL CZUDPAppointment::IsPointInDraw(const CPoint& point) const
{
    // With parts present they alone decide, and the single rectangle and its visible flag are not
    // consulted.
    if (m_DSDraw.GetCount() > 0)
        return m_DSDraw.ContainsPoint(point);
    return m_bVisibleDraw && m_rectDraw.PtInRect(point);
}

BOOL CZUDPAppointment::IsPointInText(const CPoint& point) const
{
    if (m_DSDraw.GetCount() > 0)
        return m_DSDraw.ContainsPointInText(point);
    return m_bVisibleDraw && m_rectText.PtInRect(point);
}

// Copies the edit rectangle of the part under the point into the single one, which GetEditRect
// returns for a zero date. A point outside the parts leaves it unchanged.
void CZUDPAppointment::UpdateEditRect(const CPoint& point)
{
    if (m_DSDraw.GetCount() == 0)
        return;
    const auto* part = static_cast<const CZUDPAppointmentDrawStructEx*>(m_DSDraw.FindByPoint(point));
    if (part != nullptr)
        m_rectEdit = part->GetEditRect();
}

// Takes the 4-pixel edge zones off the sides that HitTest treats as draggable: left and right for
// all-day and long boxes, so a width of 100 becomes 92, and top and bottom for timed boxes when
// bVertical is set.
void CZUDPAppointment::AdjustTrackRect(CRect& rect, BOOL bVertical) const
{
    if (m_bAllDay || IsLong())
        rect.DeflateRect(kHitEdge, 0);
    else if (bVertical)
        rect.DeflateRect(0, kHitEdge);
}

int CZUDPAppointment::HitTest(const CPoint& point) const
{
    bool horizontal = m_bAllDay || IsLong();
    // A single box has both of its ends, so both edges can be hit. The first match wins: in a box
    // from 100 to 106, row 103 lies in both zones and counts as the top.
    if (m_DSDraw.GetCount() == 0) {
        if (!m_bVisibleDraw || !m_rectDraw.PtInRect(point))
            return ZUDP_APPOINTMENT_HIT_NOWHERE;
        const CRect& r = m_rectDraw;
        if (!horizontal) {
            if (InRange(point.y, r.top, r.top + kHitEdge))
                return ZUDP_APPOINTMENT_HIT_TOP;
            if (InRange(point.y, r.bottom - kHitEdge, r.bottom))
                return ZUDP_APPOINTMENT_HIT_BOTTOM;
        } else {
            // The left zone starts at the edit rectangle, not at the box, so whatever lies before
            // it can still be hit as the strip.
            if (InRange(point.x, m_rectEdit.left, m_rectEdit.left + kHitEdge))
                return ZUDP_APPOINTMENT_HIT_LEFT;
            if (InRange(point.x, r.right - kHitEdge, r.right))
                return ZUDP_APPOINTMENT_HIT_RIGHT;
        }
        return InStripBeforeText(r, m_rectText, point) ? ZUDP_APPOINTMENT_HIT_STRIP : ZUDP_APPOINTMENT_HIT_INSIDE;
    }
    const auto* part = static_cast<const CZUDPAppointmentDrawStructEx*>(m_DSDraw.FindByPoint(point));
    if (part == nullptr)
        return ZUDP_APPOINTMENT_HIT_NOWHERE;
    const CRect& r = part->GetRect();
    DWORD border = part->GetBorder();
    // A part offers an edge only where its border says the appointment really starts or finishes
    // there, so the cut sides of a middle day cannot be dragged. The later test overrides the
    // earlier one, so where the zones overlap the finish edge wins.
    int hit = ZUDP_APPOINTMENT_HIT_NOWHERE;
    if (!horizontal) {
        if ((border & CZUDPAppointmentDrawStruct::kStartEdge) && InRange(point.y, r.top, r.top + kHitEdge))
            hit = ZUDP_APPOINTMENT_HIT_TOP;
        if ((border & CZUDPAppointmentDrawStruct::kFinishEdge) && InRange(point.y, r.bottom - kHitEdge, r.bottom))
            hit = ZUDP_APPOINTMENT_HIT_BOTTOM;
    } else {
        LONG editLeft = part->GetEditRect().left;
        if ((border & CZUDPAppointmentDrawStruct::kStartEdge) && InRange(point.x, editLeft, editLeft + kHitEdge))
            hit = ZUDP_APPOINTMENT_HIT_LEFT;
        if ((border & CZUDPAppointmentDrawStruct::kFinishEdge) && InRange(point.x, r.right - kHitEdge, r.right))
            hit = ZUDP_APPOINTMENT_HIT_RIGHT;
    }
    if (hit != ZUDP_APPOINTMENT_HIT_NOWHERE)
        return hit;
    return InStripBeforeText(r, part->GetTextRect(), point) ? ZUDP_APPOINTMENT_HIT_STRIP : ZUDP_APPOINTMENT_HIT_INSIDE;
}

// ---- archive --------------------------------------------------------------------------

void CZUDPAppointment::Serialize(CArchive& ar)
{
    // The order and widths written here are the format, and the loading half below must read the
    // same fields in the same order. A clone stores its exception flag where a master stores its
    // rule.
    if (ar.IsStoring()) {
        ar << m_dtStart << m_dtFinish << m_strDescription << int32_t(m_bAllDay) << DWORD(m_clrBackground)
           << DWORD(m_clrDuration) << DWORD(m_clrForeground) << int32_t(m_bRecurrence);
        if (m_bRecurrence) {
            ar << DWORD(m_RecurrenceID) << m_dtRecurrenceDate << int32_t(m_bRecurrenceClone);
            if (m_bRecurrenceClone)
                ar << int32_t(m_bRecurrenceException);
            else
                ar.WriteObject(m_pRecurrence);
        }
        ar << DWORD(m_ResourceID);
        ar.WriteCount(DWORD_PTR(m_lstImages.GetCount()));
        for (POSITION pos = m_lstImages.GetHeadPosition(); pos != nullptr;)
            ar << int32_t(m_lstImages.GetNext(pos));
        return;
    }

    // Clears the images and recurrence state before loading, since images are appended and the
    // recurrence fields are read only for a recurring appointment.
    Initialize();
    ar >> m_dtStart >> m_dtFinish >> m_strDescription;
    int32_t allDay;
    ar >> allDay;
    SetAllDay(allDay);
    DWORD colour;
    ar >> colour;
    m_clrBackground = colour;
    ar >> colour;
    m_clrDuration = colour;
    ar >> colour;
    m_clrForeground = colour;
    int32_t recurring;
    ar >> recurring;
    if (recurring != 0) {
        DWORD id;
        int32_t occurrence;
        ar >> id >> m_dtRecurrenceDate >> occurrence;
        m_bRecurrence = TRUE;
        m_RecurrenceID = id;
        m_bRecurrenceClone = occurrence != 0;
        if (m_bRecurrenceClone) {
            int32_t exception;
            ar >> exception;
            m_bRecurrenceException = exception != 0;
        } else {
            // The rule read becomes the appointment's own. SetRecurrence then replaces the times
            // just loaded with the rule's, and a null rule leaves the appointment without
            // recurrence.
            auto* pRecurrence = static_cast<CZUDPRecurrence*>(ar.ReadOwnedObject(RUNTIME_CLASS(CZUDPRecurrence)));
            SetRecurrence(pRecurrence);
        }
    }
    // Written always, so read always (the archive is only ever read by
    // the program that wrote it: clipboard and drag and drop).
    DWORD resource;
    ar >> resource;
    m_ResourceID = resource;
    UpdateTimeTexts();
    DWORD_PTR count = ar.ReadCount();
    // Each image takes four bytes in the archive; the count is checked against that size before
    // the loop trusts it.
    ar.CheckCount(count, 4);
    for (DWORD_PTR i = 0; i < count; ++i) {
        int32_t image;
        ar >> image;
        m_lstImages.AddTail(int(image));
    }
}

// ---- display order ----------------------------------------------------------------------

namespace {

// What the display order reads of an appointment, worked out once for it:
// a sort compares each appointment many times, and the start day, the
// length and the duration cost more to work out than to compare.
struct DisplayOrderKey {
    // Borrowed, as is the description, which is read through it during comparison: the appointment
    // must outlive the use of its key.
    const CZUDPAppointment* pApp = nullptr;
    // Meaningful only while bHasStartDay is set; the comparison checks that flag before using it.
    LONGLONG startDay = 0;
    double start = 0.0;            // continuous value of a valid start
    COleDateTimeSpan duration;
    DWORD resource = 0;
    int startRank = 0;
    int durationRank = 0;
    int firstUpper = -1;           // the description's first character upper-cased, -1 when empty
    bool bHasStartDay = false;     // the start has calendar fields
    bool bLong = false;            // long or all-day
};

DisplayOrderKey DisplayOrderKeyOf(const CZUDPAppointment* pApp)
{
    DisplayOrderKey key;
    key.pApp = pApp;
    key.resource = pApp->GetResourceID();
    int second = 0;
    key.bHasStartDay = PlannerDates::DayAndSecond(pApp->GetStart(), key.startDay, second) != FALSE;
    key.bLong = pApp->IsLong() || pApp->IsAllDay();
    key.startRank = StatusRank(pApp->GetStart().GetStatus());
    key.start = pApp->GetStart().GetContinuousValue();
    key.duration = pApp->GetDuration();
    key.durationRank = StatusRank(key.duration.GetStatus());
    const CString& text = pApp->GetDescription();
    // The cast keeps characters above 127 from reaching toupper as negative values, for which its
    // behaviour is undefined.
    if (!text.IsEmpty())
        key.firstUpper = std::toupper(static_cast<unsigned char>(text[0]));
    return key;
}

// Negative puts key1 first. The order is resource, then long before timed on the same start day,
// earlier start, longer duration and finally description. An all-day box thus precedes one at
// 09:00 that day, and of two at 09:00 the two-hour one precedes the one-hour one.
int CompareDisplayOrder(const DisplayOrderKey& key1, const DisplayOrderKey& key2)
{
    if (key1.pApp == key2.pApp)
        return 0;
    if (key1.resource != key2.resource)
        return key1.resource < key2.resource ? -1 : 1;

    // The same start day (PlannerDates::IsSameDay: two starts without
    // fields count as one day).
    const bool sameDay = key1.bHasStartDay && key2.bHasStartDay ? key1.startDay == key2.startDay
                                                                : key1.bHasStartDay == key2.bHasStartDay;
    // Applies within one start day only, so a long appointment from 15:00 comes before a timed one
    // at 09:00 that day, but not before one of the previous day.
    if (sameDay && key1.bLong != key2.bLong)
        return key1.bLong ? -1 : 1;

    if (key1.startRank != key2.startRank)
        return key1.startRank < key2.startRank ? -1 : 1;
    // Two valid starts in time order (as COleDateTime's operator< has it:
    // it orders no start that is not valid).
    if (key1.startRank == 0) {
        if (key1.start < key2.start)
            return -1;
        if (key2.start < key1.start)
            return 1;
    }

    if (key1.durationRank != key2.durationRank)
        return key1.durationRank < key2.durationRank ? -1 : 1;
    if (key1.duration > key2.duration)
        return -1;
    if (key2.duration > key1.duration)
        return 1;

    const CString& text1 = key1.pApp->GetDescription();
    const CString& text2 = key2.pApp->GetDescription();
    int result;
    // Texts sharing a first letter, whatever its case, compare case-sensitively: "Apply" comes
    // before "apple". Otherwise case is ignored, so "apple" comes before "Banana", which a
    // case-sensitive comparison would reverse.
    if (key1.firstUpper >= 0 && key1.firstUpper == key2.firstUpper)
        result = text1.Compare(text2);
    else
        result = text1.CompareNoCase(text2);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

} // namespace

// Works out both keys on each call, so it suits single comparisons; SortAppointments builds each
// key once for a whole list. Two different pointers must both be non-null.
int CompareAppointments(const CZUDPAppointment* pApp1, const CZUDPAppointment* pApp2)
{
    if (pApp1 == pApp2)
        return 0;
    return CompareDisplayOrder(DisplayOrderKeyOf(pApp1), DisplayOrderKeyOf(pApp2));
}

// Sorts the array in place; its entries must not be null. Appointments equal in every criterion
// may end up in either order, since std::sort is not stable.
void SortAppointments(CZUDPAppointment** ppApps, INT_PTR nCount)
{
    if (ppApps == nullptr || nCount < 2)
        return;
    // The keys of the thread's last sort keep their room: a list of a few
    // thousand appointments is sorted on every query, and a buffer that
    // size made and freed each time costs the memory manager more than
    // the sort.
    static CPerThread<std::vector<DisplayOrderKey>> s_keys;
    std::vector<DisplayOrderKey>& keys = s_keys.Get();
    // Clearing drops the last sort's keys, whose appointments may be gone by now, while the vector
    // keeps its capacity.
    keys.clear();
    for (INT_PTR i = 0; i < nCount; ++i)
        keys.push_back(DisplayOrderKeyOf(ppApps[i]));
    std::sort(keys.begin(), keys.end(), [](const DisplayOrderKey& a, const DisplayOrderKey& b) {
        return CompareDisplayOrder(a, b) < 0;
    });
    // The cast only takes back the const the key added: these are the same pointers the caller's
    // array held.
    for (INT_PTR i = 0; i < nCount; ++i)
        ppApps[i] = const_cast<CZUDPAppointment*>(keys[size_t(i)].pApp);
}
