// The planner view's layout and painting: row height and scroll bar,
// caption format, fonts, hidden appointments and their icons, the order in
// which appointments are painted, and the appointment box of the week and
// month views.  Every colour and fill comes from the active visual manager.
#include "ui/planner/ZUDPPlannerView.h"

#include "framework/win/FrameworkSeams.h"
#include "framework/win/Wnd.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/planner/PlannerBoxPaint.h"
#include "ui/planner/PlannerShadow.h"
#include "ui/planner/ZUDPPlannerClip.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"

namespace {

// Stands for having no colour at all: when a colour comes back with this value, a plain fill is
// skipped and the text colour is left alone.
const COLORREF kPlannerNoColour = CZUDPVisualManager::kPlannerNoColor;

} // namespace

// ---- layout ----------------------------------------------------------------------------

void CZUDPPlannerView::AdjustLayout(BOOL bRedraw)
{
    // Everything below measures against the planner's window, so an inactive or windowless view
    // keeps its old row height and rectangles until the next call.
    if (!m_bActive || !HasPlannerWindow())
        return;
    // An open editor sits on a rectangle that is about to be recomputed, so it is closed before
    // anything moves.
    CloseAppointmentEdit();

    CClientDC dc(m_pPlanner);
    // The caption font stays selected until the end of the method, because the row height, the
    // scroll sizes and the caption format are all measured through this DC.
    CFont* pOldFont = SelectFont(&dc, TRUE);
    TEXTMETRIC tm = {};
    dc.GetTextMetrics(&tm);

    // The row fits a caption line, a clock icon and an appointment image.
    const int textRow = tm.tmHeight + int(CZUDPVisualManager::GetActiveManager()->QueryPlannerOption()) + 4;
    // The tallest of the three candidates wins. With a text height of 13, an option value of 0, a
    // clock icon 16 high and an image 18 high, they are 17, 18 and 20, so the row is 20.
    const int clockRow = GetClockIconSize().cy + 2;
    const int row = clockRow < textRow ? textRow : clockRow;
    // The images are set up before their size is asked for, since the row height depends on it.
    CZUDPPlannerManagerCtrl::InitImages();
    const int imageRow = CZUDPPlannerManagerCtrl::GetImageSize().cy + 2;
    m_nRowHeight = imageRow < row ? row : imageRow;

    CRect rectClient;
    m_pPlanner->GetClientRect(rectClient);
    m_rectView = rectClient;
    // The scroll sizes are computed from the full client rectangle, before the bar's width is
    // taken off m_rectView.
    AdjustScrollSizes(&dc, rectClient);

    CScrollBar* pScrollBar = m_pPlanner->GetScrollBarCtrl(SB_VERT);
    if (pScrollBar != nullptr) {
        if (m_pPlanner->m_bShowScrollBar) {
            const int width = ::GetSystemMetrics(SM_CXHSCROLL);
            // Only m_rectView gives up the strip for the bar; rectClient keeps the full width and
            // supplies the bar's top and height. With a hidden bar the view keeps the whole client
            // width.
            m_rectView.right -= width;
            pScrollBar->SetWindowPos(nullptr, m_rectView.right, rectClient.top, width, rectClient.Height(),
                                     SWP_NOZORDER | SWP_NOACTIVATE);
            pScrollBar->ShowWindow(SW_SHOWNOACTIVATE);
        } else {
            pScrollBar->ShowWindow(SW_HIDE);
        }
    }

    // The old rectangles go first and the order after that matters: AdjustRects works on emptied
    // arrays, AdjustCaptionFormat reads the day widths from m_ViewRects, and the appointments are
    // laid out last.
    m_ViewRects.RemoveAll();
    m_UpRects.RemoveAll();
    m_DownRects.RemoveAll();
    AdjustRects();
    AdjustCaptionFormat(&dc);
    AdjustAppointments();

    if (bRedraw)
        RedrawPlanner();
    // The DC is a local and must not be destroyed with the view's font still selected, so the
    // previous font goes back in.
    dc.SelectObject(pOldFont);
}

void CZUDPPlannerView::AdjustCaptionFormat(CDC* pDC)
{
    // The candidates are tried in list order and the first one that fits every day is kept, so all
    // days share one format. An empty list leaves m_strCaptionFormat as it was, and without a DC
    // the first candidate is taken unmeasured.
    CStringArray formats;
    GetCaptionFormatStrings(formats);
    const BOOL twoPart = (GetDrawFlags() & ZUDP_PLANNER_DRAW_VIEW_CAPTION_DAY_COMPACT) != 0;
    const int days = GetLaidOutDayCount();
    for (INT_PTR f = 0; f < formats.GetSize(); ++f) {
        m_strCaptionFormat = formats[f];
        // The last format is used without measuring.
        if (f == formats.GetUpperBound() || pDC == nullptr)
            return;
        BOOL fits = TRUE;
        for (int d = 0; d < days && fits; ++d) {
            CString text;
            FormatDate(m_dtDateStart + COleDateTimeSpan(double(d)), text, m_strCaptionFormat);
            const int width = pDC->GetTextExtent(text).cx;
            // A two-part caption leaves the date only about six tenths of the width. A text 60
            // wide then needs 100, plus the margin of 6, so the day must be at least 106 wide; in
            // a one-part caption 66 is enough.
            const int required = twoPart ? width * 10 / 6 : width;
            fits = m_ViewRects[d].Width() >= required + 6;
        }
        if (fits)
            return;
    }
}

void CZUDPPlannerView::UpdateScrollBar()
{
    if (m_pPlanner == nullptr)
        return;
    CScrollBar* pScrollBar = m_pPlanner->GetScrollBarCtrl(SB_VERT);
    if (pScrollBar == nullptr)
        return;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = m_nScrollTotal;
    // A negative page would turn into a huge unsigned number, so it is passed as 0.
    info.nPage = m_nScrollPage > 0 ? UINT(m_nScrollPage) : 0;
    info.nPos = m_nScrollOffset;
    pScrollBar->SetScrollInfo(&info, TRUE);
    // The bar is enabled whatever the range and page are, so it does not stay greyed out from an
    // earlier state.
    pScrollBar->EnableScrollBar(ESB_ENABLE_BOTH);
    pScrollBar->EnableWindow(TRUE);
}

BOOL CZUDPPlannerView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    (void)nSBCode;
    (void)nPos;
    (void)pScrollBar;
    // The scroll code and position are not used here: the method works from m_nScrollOffset as it
    // stands, so the offset has to be updated before this runs.
    CloseAppointmentEdit();
    if (m_pPlanner != nullptr) {
        CScrollBar* pBar = m_pPlanner->GetScrollBarCtrl(SB_VERT);
        if (pBar != nullptr)
            pBar->SetScrollPos(m_nScrollOffset, TRUE);
    }
    if (m_DragAppointments.GetSize() > 0) {
        // Dragged copies stay under the cursor: the date there changed
        // with the scrolled rows, and the copies move with it.
        POINT cursor = {0, 0};
        g_frameworkSeams.cursorPos(&cursor);
        ScreenToClient(&cursor);
        const COleDateTime date = GetDateFromPoint(CPoint(cursor));
        const COleDateTime none(0.0);
        // The drag copies move only when the cursor is over a real date, a capture date exists and
        // the two differ. A zero date means there is none on either side.
        if (date.GetStatus() == COleDateTime::valid && date != none && m_dtCaptureCursor != none &&
            date != m_dtCaptureCursor) {
            const BOOL forward = date > m_dtCaptureCursor;
            // The span is kept positive and the direction goes separately in forward. If the
            // capture date was 09:00 and the cursor is now over 09:30, the copies shift by 30
            // minutes forward; over 08:30 they shift by 30 minutes back.
            const COleDateTimeSpan span = forward ? date - m_dtCaptureCursor : m_dtCaptureCursor - date;
            CZUDPPlannerManagerCtrl::ShiftAppointments(m_DragAppointments, span, forward);
            // The new date becomes the reference, so the next scroll shifts the copies only by the
            // further difference and not by the whole distance again.
            m_dtCaptureCursor = date;
        }
    }
    // The layout comes last so that it sees both the new offset and the shifted copies.
    AdjustLayout(TRUE);
    return TRUE;
}

// ---- fonts ----------------------------------------------------------------------------------

HFONT CZUDPPlannerView::SetFont(HFONT hFont)
{
    // Detach gives up the old handle without deleting it, and the handle is returned at the end,
    // so the caller gets the previous font back and becomes responsible for it. The result is null
    // when no font had been set.
    HFONT hPrevious = m_Font.GetSafeHandle() != nullptr ? static_cast<HFONT>(m_Font.Detach()) : nullptr;
    if (hFont != nullptr) {
        // From here on m_Font owns the handle and deletes it when it is itself destroyed, so the
        // caller must not delete it while it is set.
        m_Font.Attach(hFont);
        // The bold and vertical fonts are derived from the regular one, so the old pair is deleted
        // before new ones are created in the same objects.
        m_FontBold.DeleteObject();
        m_FontVert.DeleteObject();
        LOGFONTA lf = {};
        if (::GetObjectA(hFont, sizeof lf, &lf) != 0) {
            LOGFONTA bold = lf;
            bold.lfWeight = FW_BOLD;
            m_FontBold.CreateFontIndirect(&bold);
            LOGFONTA vertical = lf;
            // Windows counts these angles in tenths of a degree, so 900 turns the text by 90
            // degrees and it reads upwards.
            vertical.lfEscapement = 900;
            vertical.lfOrientation = 900;
            m_FontVert.CreateFontIndirect(&vertical);
        }
    }
    // Setting the handle that is already in place changes no measurement, so the layout is
    // skipped.
    if (hFont != hPrevious)
        AdjustLayout(TRUE);
    return hPrevious;
}

CFont* CZUDPPlannerView::GetFont(BOOL bCaption)
{
    // Bold needs both a caption request and the draw flag; otherwise a caption uses the regular
    // font. Each choice falls back to the shared environment font when the view has none. The
    // pointer refers to a member or a shared object, so callers must not delete it.
    if (bCaption && (GetDrawFlags() & ZUDP_PLANNER_DRAW_VIEW_CAPTION_DAY_BOLD) != 0)
        return m_FontBold.GetSafeHandle() != nullptr ? &m_FontBold : &g_uiEnvironment.m_fontBold;
    return m_Font.GetSafeHandle() != nullptr ? &m_Font : &g_uiEnvironment.m_fontRegular;
}

CFont* CZUDPPlannerView::GetVerticalFont()
{
    return m_FontVert.GetSafeHandle() != nullptr ? &m_FontVert : &g_uiEnvironment.m_fontVerticalUp;
}

CFont* CZUDPPlannerView::SelectFont(CDC* pDC, BOOL bCaption)
{
    // Returns the font that was selected before, which the caller has to select back before the DC
    // goes away.
    return pDC != nullptr ? pDC->SelectObject(GetFont(bCaption)) : nullptr;
}

// ---- hidden appointments ----------------------------------------------------------------------

void CZUDPPlannerView::CheckVisibleAppointments(const COleDateTime& date, const CRect& rect, BOOL bFullVisible)
{
    // Sets the visible mark of each appointment for this date, which DrawAppointments and
    // AdjustUpDownIcons read later. A zero date means no particular day, so the date filter is
    // dropped and both lists are walked in full.
    const BOOL zeroDate = date == COleDateTime(0.0);
    const BOOL dragShown = IsDragAppointmentsShown();
    auto check = [&](CZUDPAppointment* pApp) {
        const CRect rectApp = pApp->GetDrawRect(date);
        CRect clipped;
        clipped.IntersectRect(rectApp, rect);
        // With an area from 0 to 100, a box from 80 to 100 fails the full test because its bottom
        // must lie strictly above 100, yet passes the partial one with 20 rows showing. A box from
        // 99 to 119 shows a single row and counts as hidden in both.
        const BOOL visible = bFullVisible ? clipped.Height() == rectApp.Height() && clipped.bottom < rect.bottom
                                          : clipped.Height() > 1;
        pApp->SetVisibleDraw(visible, date);
    };
    // The day index saves a walk through all appointments. A negative day means the date is not in
    // the index, and the lists are then filtered by date instead.
    const int day = zeroDate ? -1 : m_dayIndex.DayOf(date);
    if (day >= 0) {
        // The index holds the drag copies whether or not they are shown, so those entries (any
        // list other than 0) are filtered here.
        for (const CPlannerDayIndex::Entry& entry : m_dayIndex.On(day))
            if (entry.list == 0 || dragShown)
                check(entry.pApp);
        return;
    }
    CZUDPAppointmentArray* lists[2] = {&GetQueriedAppointments(), dragShown ? &m_DragAppointments : nullptr};
    for (CZUDPAppointmentArray* list : lists) {
        if (list == nullptr)
            continue;
        for (INT_PTR i = 0; i < list->GetSize(); ++i) {
            CZUDPAppointment* pApp = list->GetAt(i);
            if (pApp == nullptr || (!zeroDate && !IsAppointmentOnDate(pApp, date)))
                continue;
            check(pApp);
        }
    }
}

void CZUDPPlannerView::IndexAppointmentsByDay(int days)
{
    // The order of this array defines Entry::list: 0 is a queried appointment, 1 a drag copy.
    // CheckVisibleAppointments and AdjustUpDownIcons test those numbers, so the order must not
    // change.
    CZUDPAppointmentArray* lists[2] = {&GetQueriedAppointments(), &m_DragAppointments};
    m_dayIndex.Build(m_dtDateStart, days, lists, 2);
}

void CZUDPPlannerView::ClearUpDownIcons()
{
    m_UpRects.RemoveAll();
    m_DownRects.RemoveAll();
}

void CZUDPPlannerView::AdjustUpDownIcons(BOOL bAnyHiddenIsBelow)
{
    // The old icons are removed before any early return, so a view without a window, an icon size
    // or appointments ends up with none. The visible marks must be current for each day by now,
    // because only appointments marked hidden are considered.
    ClearUpDownIcons();
    if (m_pPlanner == nullptr)
        return;
    const CSize iconSize = m_pPlanner->GetUpDownIconSize();
    if (iconSize.cx == 0 && iconSize.cy == 0)
        return;
    CZUDPAppointmentArray& queried = GetQueriedAppointments();
    if (queried.GetSize() == 0 && m_DragAppointments.GetSize() == 0)
        return;

    // A selected original whose copy is being moved away is not hidden.
    const DROPEFFECT effect = GetDragEffect();
    const BOOL movedAway = IsDragAppointmentsShown() && effect != DROPEFFECT_NONE &&
                           (effect & DROPEFFECT_COPY) == 0 && !IsCaptureUnchanged();
    const int days = GetLaidOutDayCount();
    for (int d = 0; d < days; ++d) {
        const COleDateTime date = m_dtDateStart + COleDateTimeSpan(double(d));
        const CRect& rectDay = m_ViewRects[d];
        // Bit 1 stands for something hidden above the day and bit 2 for something hidden below. At
        // 3 both are known, and the search for this day stops.
        BYTE flags = 0;
        auto look = [&](CZUDPAppointment* pApp, int l) {
            if (pApp == nullptr || pApp->IsVisibleDraw(date))
                return;
            if (l == 0 && movedAway && pApp->IsSelected())
                return;
            // Never laid out (the multi-resource view's appointments of
            // a resource it does not show): not hidden, just not there.
            const CRect rectApp = pApp->GetDrawRect(date);
            if (rectApp.IsRectNull())
                return;
            // In this mode the position does not matter: a hidden appointment sets the lower bit
            // even if its rectangle lies elsewhere.
            if (bAnyHiddenIsBelow) {
                flags |= 2;
            } else if (!rectDay.IsRectNull()) {
                // For a day from 100 to 200, a box from 60 to 90 ends above it and sets bit 1. A
                // box from 199 to 220 sets bit 2, since 199 + 1 reaches 200. One from 150 to 250
                // lies partly inside and sets neither.
                if (rectApp.bottom > rectDay.top) {
                    if (rectApp.top + 1 >= rectDay.bottom)
                        flags |= 2;
                } else {
                    flags |= 1;
                }
            }
        };
        // The indexed and the plain path apply the same test; the plain one only has to filter by
        // date itself.
        const int indexed = m_dayIndex.DayOf(date);
        if (indexed >= 0) {
            for (const CPlannerDayIndex::Entry& entry : m_dayIndex.On(indexed)) {
                if (flags == 3)
                    break;
                look(entry.pApp, entry.list);
            }
        } else {
            CZUDPAppointmentArray* lists[2] = {&queried, &m_DragAppointments};
            for (int l = 0; l < 2 && flags != 3; ++l) {
                CZUDPAppointmentArray& list = *lists[l];
                for (INT_PTR i = 0; i < list.GetSize() && flags != 3; ++i)
                    if (list[i] != nullptr && IsAppointmentOnDate(list[i], date))
                        look(list[i], l);
            }
        }
        if (flags != 0)
            AddUpDownIcons(flags, rectDay);
    }
}

void CZUDPPlannerView::MakeArrowCopies(HIMAGELIST images, CSize size)
{
    // The old bitmaps must be deleted before new handles are attached to the same objects. Index 0
    // is the up arrow and index 1 the down arrow, matching the rectangles DrawUpDownIcons pairs
    // them with.
    for (int index = 0; index < 2; ++index) {
        m_bmpArrowImage[index].DeleteObject();
        m_bmpArrowMask[index].DeleteObject();
    }
    // The source and size are recorded before the copies are made, so a failed attempt is not
    // repeated on each paint, only when the list or the size changes.
    m_hArrowSource = images;
    m_sizeArrow = size;
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr))
        return;
    const int count = ImageList_GetImageCount(images);
    // A list with fewer than two images leaves the later bitmaps empty, and DrawUpDownIcons passes
    // over those.
    for (int index = 0; index < 2 && index < count; ++index) {
        LPVOID bits = nullptr;
        m_bmpArrowImage[index].Attach(CZUDPDrawManager::Create32BitDibSection(CSize(size.cx, -size.cy), &bits));
        m_bmpArrowMask[index].Attach(CZUDPDrawManager::Create32BitDibSection(CSize(size.cx, -size.cy), &bits));
        if (m_bmpArrowImage[index].GetSafeHandle() == nullptr || m_bmpArrowMask[index].GetSafeHandle() == nullptr)
            continue;
        const CRect whole(CPoint(0, 0), size);
        // The colours with black where the arrow is transparent, and the
        // mask: white there, black under the arrow.
        HGDIOBJ old = ::SelectObject(dc, m_bmpArrowImage[index].GetSafeHandle());
        dc.FillSolidRect(whole, RGB(0, 0, 0));
        ImageList_Draw(images, index, dc, 0, 0, ILD_NORMAL);
        ::SelectObject(dc, m_bmpArrowMask[index].GetSafeHandle());
        dc.FillSolidRect(whole, RGB(255, 255, 255));
        ImageList_Draw(images, index, dc, 0, 0, ILD_MASK);
        ::SelectObject(dc, old);
    }
}

void CZUDPPlannerView::DrawUpDownIcons(CDC* pDC)
{
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr || m_pPlanner == nullptr)
        return;
    if (m_UpRects.GetSize() == 0 && m_DownRects.GetSize() == 0)
        return;
    HIMAGELIST images = m_pPlanner->m_ilUpDown.GetSafeHandle();
    if (images == nullptr)
        return;
    // The arrows are copied out of the control's image list once and then
    // drawn as a mask and a colour blit: making an icon of them, or drawing
    // straight from the list, costs more on every paint than all the rest
    // of the icons.
    const CSize size = m_pPlanner->GetUpDownIconSize();
    // The image list handle and the icon size together are the key of the cached copies; a change
    // of either makes them anew.
    if (images != m_hArrowSource || size != m_sizeArrow)
        MakeArrowCopies(images, size);
    CDC source;
    if (!source.CreateCompatibleDC(pDC))
        return;
    HGDIOBJ old = nullptr;
    for (int index = 0; index < 2; ++index) {
        if (m_bmpArrowImage[index].GetSafeHandle() == nullptr || m_bmpArrowMask[index].GetSafeHandle() == nullptr)
            continue;
        const CRectArray& rects = index == 0 ? m_UpRects : m_DownRects;
        if (rects.GetSize() == 0)
            continue;
        HGDIOBJ previous = ::SelectObject(source, m_bmpArrowMask[index].GetSafeHandle());
        // Only the first bitmap taken out is the DC's own; later ones are arrow bitmaps. It is
        // kept so that it can be selected back before the DC is destroyed.
        if (old == nullptr)
            old = previous;
        // The mask has to go first. AND with white keeps the background and AND with black clears
        // the arrow's shape; the OR pass then adds the colours there and leaves the rest alone,
        // since OR with black changes nothing. Without the AND pass the arrow would mix with what
        // lies under it.
        for (INT_PTR i = 0; i < rects.GetSize(); ++i)
            ::BitBlt(pDC->GetSafeHdc(), rects[i].left, rects[i].top, size.cx, size.cy, source, 0, 0, SRCAND);
        ::SelectObject(source, m_bmpArrowImage[index].GetSafeHandle());
        for (INT_PTR i = 0; i < rects.GetSize(); ++i)
            ::BitBlt(pDC->GetSafeHdc(), rects[i].left, rects[i].top, size.cx, size.cy, source, 0, 0, SRCPAINT);
    }
    if (old != nullptr)
        ::SelectObject(source, old);
}

// ---- painting ---------------------------------------------------------------------------------

CString CZUDPPlannerView::GetTimeSample()
{
    // With a colon as separator this gives "%H:%M", and "%H:%M%p" on a 12-hour clock.
    // DrawAppointment passes the function on so that the width of a time column can be measured.
    CString sample = "%H" + GetTimeSeparator() + "%M";
    if (!Is24HourClock())
        sample += "%p";
    return sample;
}

BYTE CZUDPPlannerView::DrawAppointments(CDC* pDC, const CRect& rect, const COleDateTime& date)
{
    CPlannerBoxText::PaintScope boxTextScope(m_boxText);
    // The target lives only for this call and DrawAppointment reaches it through m_pShadowTarget.
    // It is declared before the scope that uses it, so it is destroyed after that scope.
    PlannerShadow::CTarget shadows;
    PlannerShadow::CTargetScope shadowScope(m_pShadowTarget, &shadows);
    CZUDPAppointmentArray& queried = GetQueriedAppointments();
    if (queried.GetSize() == 0 && m_DragAppointments.GetSize() == 0)
        return 0;
    const BOOL zeroDate = date == COleDateTime(0.0);
    const DROPEFFECT effect = GetDragEffect();
    const BOOL draggingOut = IsDragging() && effect != DROPEFFECT_NONE;
    BYTE flags = 0;
    // The queried appointments are painted first and the drag copies second, so the copies end up
    // on top.
    CZUDPAppointmentArray* lists[2] = {&queried, &m_DragAppointments};
    for (int l = 0; l < 2; ++l) {
        CZUDPAppointmentArray& list = *lists[l];
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            CZUDPAppointment* pApp = list[i];
            if (pApp == nullptr)
                continue;
            if (!zeroDate) {
                if (!IsAppointmentOnDate(pApp, date))
                    continue;
                if (!pApp->IsVisibleDraw(date)) {
                    // A hidden appointment is not drawn but adds its direction to the result. With
                    // a zero date neither the date nor the visible mark is checked, so the result
                    // stays 0.
                    flags |= HiddenFlags(rect, pApp->GetDrawRect(date));
                    continue;
                }
            }
            if (l == 0 && pApp->IsSelected() && draggingOut) {
                // The original of a dragged copy: unselected while copying or
                // still on its spot, not at all once moved away.
                if ((effect & DROPEFFECT_COPY) != 0 || IsCaptureUnchanged()) {
                    // The selection is cleared only for this one draw and restored right after, so
                    // the appointment's state is unchanged for the rest of the program.
                    pApp->SetSelected(FALSE);
                    pApp->DrawOnDate(pDC, this, date);
                    pApp->SetSelected(TRUE);
                }
                continue;
            }
            pApp->DrawOnDate(pDC, this, date);
        }
    }
    return flags;
}

namespace {

// What the steps of one week or month box share: the box's terms, its
// times as this part shows them, the clip region, the colours, and what
// the steps leave for the next ones.
struct ViewBoxPaint {
    // One instance lives for one DrawAppointment call. The steps narrow rect and set cut as they
    // go, so each depends on those before it.
    CDC* pDC = nullptr;
    CZUDPPlannerView* pView = nullptr;
    CZUDPAppointment* pApp = nullptr;
    CZUDPVisualManager* pManager = nullptr;
    // Supplies the sample that the time columns are measured with.
    CString (*timeSample)() = nullptr;
    DWORD flags = 0;
    DWORD edges = 0;
    // The two edges tell whether this part of the appointment holds its real start and its real
    // finish; a part in the middle has neither.
    BOOL hasStart = FALSE;
    BOOL hasFinish = FALSE;
    BOOL selected = FALSE;
    BOOL isLong = FALSE;
    BOOL rounded = FALSE;
    // When set, a selected box keeps its normal fill and shows the selection by its frame.
    BOOL override = FALSE;
    // The box as the draw struct gave it. It is not narrowed, so the edit and text rectangles can
    // be measured from it.
    CRect rectRecord;
    CRect rect;             // what is left of the box for the next step
    COleDateTime start;
    COleDateTime finish;
    CString startText;
    CString finishText;
    // For a long appointment, TRUE only if this part holds both ends; for a short one, always
    // TRUE.
    BOOL both = FALSE;
    BOOL zero = FALSE;
    // Has a handle only for a rounded box; the shadow step uses that to tell whether the clip was
    // narrowed.
    CRgn region;
    COLORREF fill = 0;
    COLORREF fill2 = 0;
    COLORREF frame1 = 0;
    COLORREF frame2 = 0;
    COLORREF text = 0;
    // Something was left out or shortened, or the times appear only as icons; it ends up as the
    // record's truncated mark.
    BOOL cut = FALSE;
};

// The times: a short appointment that crosses midnight reads up to
// midnight on its first part and from midnight on its second.
void TakeViewBoxTimes(ViewBoxPaint& b)
{
    CZUDPAppointment* pApp = b.pApp;
    b.start = pApp->GetStart();
    b.finish = pApp->GetFinish();
    b.startText = pApp->GetStartTimeText();
    b.finishText = pApp->GetFinishTimeText();
    // Only a part with exactly one edge is changed. For 22:00 to 02:00 the first part reads 22:00
    // to 00:00 and the second 00:00 to 02:00. The midnight in both cases is that of the finish
    // day, and only the copies in b change, not the appointment.
    if (!b.isLong && !CZUDPPlannerView::IsSameDay(b.start, b.finish)) {
        if (b.edges == CZUDPAppointmentDrawStruct::kStartEdge) {
            b.finish = PlannerDates::TruncateToDay(b.finish);
            FormatPlannerTime(b.finishText, b.finish, TIME_NOSECONDS, FALSE);
            b.finishText.MakeLower();
        } else if (b.edges == CZUDPAppointmentDrawStruct::kFinishEdge) {
            b.start = PlannerDates::TruncateToDay(b.finish);
            FormatPlannerTime(b.startText, b.start, TIME_NOSECONDS, FALSE);
            b.startText.MakeLower();
        }
    }
    b.both = b.isLong ? (b.hasStart && b.hasFinish) : TRUE;
    // Start and finish coincide, so the finish time need not be written a second time.
    b.zero = !b.isLong && b.start == b.finish;
}

// The clip region of a rounded box (kept for the outline), or the box's
// insets without one.
void MakeViewBoxClipRegion(ViewBoxPaint& b, CPlannerClip& clip)
{
    CRect& rect = b.rect;
    CRgn& region = b.region;
    if (b.rounded) {
        int leftInset = 3, rightInset = 3;
        if (b.isLong) {
            if (!b.both) {
                // A side where the appointment goes on gets no inset, so the box runs to the edge
                // of the cell there.
                leftInset = b.hasStart ? 3 : 0;
                if (!b.hasFinish)
                    rightInset = 0;
            }
            // The box grows by a row above and below only while the region is made. The region
            // keeps the extra rows for the thicker selection frame, and the rectangle is shrunk
            // back below so the contents do not move.
            if (b.selected)
                rect.InflateRect(0, 1);
        } else if (b.selected && b.override) {
            rect.InflateRect(0, 1);
        } else if (b.selected) {
            // A selected short box is filled over its full width; FillViewBox takes the inset off
            // after filling, so the text starts where it does in an unselected box.
            leftInset = rightInset = 0;
        }
        rect.left += leftInset;
        rect.right -= rightInset;
        // GDI leaves the right and bottom edges out of a region, hence the added 1.
        region.CreateRoundRectRgn(rect.left, rect.top, rect.right + 1, rect.bottom + 1, 5, 5);
        if (b.isLong && !b.both) {
            // Square corners where the appointment continues.
            if (!b.hasStart) {
                CRgn side;
                side.CreateRectRgn(rect.left - 1, rect.top, rect.left + 3, rect.bottom);
                region.CombineRgn(&region, &side, RGN_OR);
            }
            if (!b.hasFinish) {
                CRgn side;
                // For a long box from 10 to 110 that continues to the right, rect is 13 to 110 and
                // this strip covers 106 to 111, which squares off both right corners.
                side.CreateRectRgn(rect.right - 4, rect.top, rect.right + 1, rect.bottom);
                region.CombineRgn(&region, &side, RGN_OR);
            }
        }
        // The clip object belongs to the caller, so the narrowed clip still holds for the steps
        // after this one.
        clip.Intersect(region);
        if (b.selected && (b.isLong || b.override))
            rect.DeflateRect(0, 1);
    } else if (b.isLong || b.override) {
        rect.DeflateRect(3, 0);
    } else if (!b.selected) {
        // A selected short box without override gets no inset here; the 5 comes off in FillViewBox
        // once the full width is filled.
        rect.DeflateRect(5, 0);
    }
}

// The fill, then the shadow of an unselected box.
void FillViewBox(ViewBoxPaint& b, CZUDPDrawManager& drawing, PlannerShadow::CTarget* pShadowTarget)
{
    CDC* pDC = b.pDC;
    CRect& rect = b.rect;
    // Selected boxes have no shadow.
    const BOOL shadow = b.pView->CanDrawShadow() && !b.selected;
    if (b.selected && !b.override) {
        if (b.fill != kPlannerNoColour)
            pDC->FillSolidRect(rect, b.fill);
        if (!b.isLong)
            rect.DeflateRect(b.rounded ? 3 : 5, 0);
    } else if ((b.flags & ZUDP_PLANNER_DRAW_APP_GRADIENT_FILL) != 0) {
        drawing.FillLinearGradient(rect, b.fill, b.fill2, TRUE);
    } else if ((b.pApp->GetBackgroundColor() != kPlannerNoColour || b.isLong) && b.fill != kPlannerNoColour) {
        // A short appointment without a background colour of its own is not filled, and the view's
        // background shows through. A long one is filled in either case.
        pDC->FillSolidRect(rect, b.fill);
    }
    if (shadow) {
        CRect rectShadow = rect;
        rectShadow.bottom += 1;
        // A box without a region of its own left the clip as it was: the
        // paint's reading holds.
        if (!PlannerShadow::DrawInPixels(pDC, rectShadow, 5, 75,
                                         b.region.GetSafeHandle() == nullptr ? pShadowTarget : nullptr))
            drawing.DrawDropShadow(rectShadow, 5, 100, 75, nullptr, nullptr, (COLORREF)-1, TRUE);
    }
}

// The outline, drawn before the contents in these views.
void DrawViewBoxOutline(ViewBoxPaint& b)
{
    CDC* pDC = b.pDC;
    CRect& rect = b.rect;
    const COLORREF frame2 = b.frame2;
    if (b.rounded) {
        if (b.isLong || (b.selected && b.override)) {
            CBrush brush(frame2);
            // Selected boxes get a frame 2 wide, others 1. A short rounded box is framed only when
            // it is selected with override, yet the contents move in below either way.
            const int width = b.selected ? 2 : 1;
            pDC->FrameRgn(&b.region, &brush, width, width);
        }
        rect.DeflateRect(b.isLong ? 1 : 3, 0);
    } else if (b.isLong) {
        PlannerBoxPaint::DrawLongOutline(pDC, rect, b.hasStart, b.hasFinish, b.selected, frame2, 1);
        if (b.override)
            rect.DeflateRect(1, 0);
    } else if (b.selected) {
        if (b.override) {
            // Two nested frames make a border 2 wide. For a box from 13 to 113 the first runs from
            // 14 to 112 and the second from 13 to 113, one row beyond the top and bottom. The
            // unselected branch takes off the same 2, so the text does not shift on selection.
            CRect inner = rect;
            inner.DeflateRect(1, 0);
            PlannerFrameRect(pDC, inner, frame2, frame2);
            inner.InflateRect(1, 1);
            PlannerFrameRect(pDC, inner, frame2, frame2);
            rect.DeflateRect(2, 0);
        }
    } else if (b.override) {
        rect.DeflateRect(2, 0);
    }
}

// The times, as clock icons or text.
void DrawViewBoxTimes(ViewBoxPaint& b)
{
    if (b.pApp->IsAllDay())
        return;
    CDC* pDC = b.pDC;
    CZUDPPlannerView* pView = b.pView;
    CRect& rect = b.rect;
    const BOOL isLong = b.isLong;
    const CSize icon = pView->GetClockIconSize();
    // Long appointments use icons unless a flag forbids it, short ones only if the view asks for
    // them. Without an icon size the times fall back to text.
    const BOOL asIcons =
        (pView->IsDrawTimeAsIcons() || (isLong && (b.flags & ZUDP_PLANNER_DRAW_APP_NO_TIME_ICONS) == 0)) &&
        !(icon.cx == 0 && icon.cy == 0);
    if (asIcons) {
        const int y = rect.top + (rect.bottom - icon.cy - rect.top) / 2;
        if (isLong) {
            PlannerBoxPaint::DrawLongClockIcons(pView, pDC, rect, icon, b.start, b.finish, b.hasStart, b.hasFinish);
        } else {
            // With an icon 16 wide the start clock needs 48 and moves the left edge by 19; the
            // finish clock then needs 64 of what is left. A box 100 wide has 81 left and shows
            // both, one 80 wide has 61 left and shows only the start.
            if (rect.Width() >= 3 * icon.cx) {
                pView->DrawClockIcon(pDC, CPoint(rect.left + 1, y), b.start);
                rect.left += icon.cx + 3;
                if (rect.Width() >= 4 * icon.cx && pView->IsDrawTimeFinish()) {
                    pView->DrawClockIcon(pDC, CPoint(rect.left + 1, y), b.finish);
                    rect.left += icon.cx + 3;
                }
            }
            // The tooltip shows the exact times.
            b.cut = TRUE;
        }
    } else if (!b.startText.IsEmpty()) {
        const COLORREF timeColour = b.pManager->GetPlannerCellColor(pView, b.selected, !isLong, b.flags);
        // The text colour is changed only if the visual manager names one for times, and it is
        // restored under the same condition.
        const COLORREF previous = timeColour != kPlannerNoColour ? pDC->SetTextColor(timeColour) : kPlannerNoColour;
        pView->m_boxText.Measure(pDC, b.timeSample);
        // The column takes the width of a sample time, not of this text, so right-aligned times
        // line up from box to box.
        const int timeWidth = pView->m_boxText.TimeWidth();
        const int spaceWidth = pView->m_boxText.SpaceWidth();
        const UINT format = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
        if (isLong) {
            if (!PlannerBoxPaint::DrawLongTimeTexts(pDC, rect, b.startText, b.finishText,
                                                    b.hasStart && PlannerDates::HasTimeOfDay(b.start),
                                                    b.hasFinish && PlannerDates::HasTimeOfDay(b.finish), timeWidth,
                                                    spaceWidth, 1))
                b.cut = TRUE;
        } else if (rect.Width() < 2 * (timeWidth + spaceWidth)) {
            b.cut = TRUE;
        } else {
            CRect cell(rect.left, rect.top, rect.left + timeWidth, rect.bottom - 1);
            pDC->DrawText(b.startText, cell, format);
            rect.left += timeWidth + spaceWidth;
            if (!pView->IsDrawTimeFinish()) {
                b.cut = TRUE;
            } else if (rect.Width() < 3 * timeWidth) {
                b.cut = TRUE;
            } else {
                if (!b.zero) {
                    CRect finishCell(rect.left, rect.top, rect.left + timeWidth, rect.bottom - 1);
                    pDC->DrawText(b.finishText, finishCell, format);
                }
                // The finish column is skipped even when the finish was not written, so
                // descriptions stay aligned with those of other boxes.
                rect.left += timeWidth + spaceWidth;
            }
        }
        if (timeColour != kPlannerNoColour)
            pDC->SetTextColor(previous);
    }
}

// Where an editor opens and where the tooltip's text lies.
void RecordViewBoxEditAndTextRects(const ViewBoxPaint& b, CZUDPAppointmentDrawStructEx* pRecord)
{
    const CRect& rectRecord = b.rectRecord;
    CRect rectText = b.rect;
    // The left edge is the one the times step left behind, while the right edge is measured anew
    // from the record. This runs before the images are drawn, so they lie inside the text
    // rectangle.
    rectText.right = rectRecord.right - ((b.isLong && !b.rounded) ? 3 : (!b.isLong && b.override) ? 4 : 0);
    CRect rectEdit = rectText;
    if (b.isLong) {
        if (b.rounded) {
            rectEdit.left = b.hasStart ? rectRecord.left + 4 : rectRecord.left;
            if (b.hasFinish)
                rectEdit.right -= 4;
        } else {
            // The editor of a long appointment covers the times too, so its left edge goes back to
            // the start of the box. For a record from 10 to 110 with only a start it spans 13 to
            // 108, and 14 to 107 after the final shrink.
            rectEdit.left = rectRecord.left + 3 - (b.hasStart ? 0 : 1);
            // This cancels the vertical part of the shrink below, so the editor keeps the full
            // height of the box.
            rectEdit.InflateRect(0, 1);
            if (!b.hasFinish)
                rectEdit.right += 1;
        }
    }
    rectEdit.DeflateRect(1, 1);
    rectText.DeflateRect(1, 1);
    if (pRecord != nullptr) {
        pRecord->SetEditRect(rectEdit);
        pRecord->SetTextRect(rectText);
    }
}

// The images (the recurrence mark, then the appointment's own) and the
// description.
void DrawViewBoxImagesAndDescription(ViewBoxPaint& b, const CSize& imageSize)
{
    CDC* pDC = b.pDC;
    CZUDPAppointment* pApp = b.pApp;
    CRect& rect = b.rect;
    CArray<int, int> images;
    BOOL imagesCut = FALSE;
    // Images are collected first and drawn later, because centring them needs the total width.
    // Here x runs ahead as the position after the last image taken.
    int x = rect.left + 1;
    const int right = rect.right;
    if (imageSize.cx > 0 && imageSize.cy > 0) {
        if (pApp->IsRecurrence() && (b.flags & ZUDP_PLANNER_DRAW_APP_NO_RECURRENCE_IMAGE) == 0 &&
            right - rect.left - 1 > 1.5 * imageSize.cx) {
            images.Add(pApp->IsRecurrenceException() ? 1 : 0);
            x += imageSize.cx;
        }
        const CList<int, int>& own = pApp->GetImages();
        if (!own.IsEmpty() && (b.flags & ZUDP_PLANNER_DRAW_APP_NO_IMAGES) == 0) {
            for (POSITION pos = own.GetHeadPosition(); pos != nullptr;) {
                const int image = own.GetNext(pos);
                // An image must leave at least one pixel free. With 50 of width and images 16
                // wide, x goes 1, 17, 33, 49 and the fourth image no longer fits. The description
                // is then dropped altogether.
                if (imageSize.cx >= right - x) {
                    imagesCut = TRUE;
                    break;
                }
                images.Add(image);
                x += imageSize.cx;
            }
        }
    }

    const CString& description = pApp->GetDescription();
    const BOOL drawText = !description.IsEmpty() && !imagesCut;
    const int textWidth = pDC->GetTextExtent(description).cx;
    if (images.GetSize() > 0) {
        const int y = rect.top + (rect.bottom - imageSize.cy - rect.top) / 2;
        int position = rect.left + 1;
        // Images and text are centred together in a long box. With a width of 200, one image of 16
        // and a text of 60, x is 17 and the group moves by (200 - 60 - 17) / 2 = 61, so the image
        // starts at 62.
        if (b.isLong && x + textWidth - rect.left < rect.Width())
            position += (rect.right - textWidth - x) / 2;
        for (INT_PTR i = 0; i < images.GetSize(); ++i) {
            CZUDPPlannerManagerCtrl::DrawImageIcon(pDC, CPoint(position, y), images[i]);
            position += imageSize.cx;
        }
        rect.left = position + 1;
    }
    if (drawText) {
        CRect rectDescription(rect.left + 4, rect.top, rect.right - 1, rect.bottom - 1);
        // Without images a long box centres the text alone if there is room. A text of 60 in a
        // width of 200 starts at 67 + 4 = 71; a text that does not fit starts at the left.
        if (b.isLong && images.GetSize() == 0 && textWidth < rect.Width() - 5)
            rectDescription.left = rect.left + (rect.Width() - textWidth - 5) / 2 + 4;
        pDC->DrawText(description, rectDescription, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (rectDescription.Width() < textWidth)
            b.cut = TRUE;
    } else if (imagesCut && !description.IsEmpty()) {
        b.cut = TRUE;
    }
}

} // namespace

void CZUDPPlannerView::DrawAppointment(CDC* pDC, CZUDPAppointment* pApp, CZUDPAppointmentDrawStruct* pDS)
{
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr || pApp == nullptr || pDS == nullptr)
        return;
    ViewBoxPaint b;
    b.pDC = pDC;
    b.pView = this;
    b.pApp = pApp;
    b.pManager = CZUDPVisualManager::GetActiveManager();
    b.timeSample = &GetTimeSample;
    b.flags = GetDrawFlags();
    b.edges = pDS->GetBorder();
    b.hasStart = (b.edges & CZUDPAppointmentDrawStruct::kStartEdge) != 0;
    b.hasFinish = (b.edges & CZUDPAppointmentDrawStruct::kFinishEdge) != 0;
    b.selected = pApp->IsSelected();
    // An all-day appointment is treated as long even if it covers a single day.
    b.isLong = pApp->IsAllDay() || pApp->IsLong();
    b.rounded = (b.flags & ZUDP_PLANNER_DRAW_APP_ROUNDED_CORNERS) != 0;
    b.override = (b.flags & ZUDP_PLANNER_DRAW_APP_OVERRIDE_SELECTION) != 0;
    b.rectRecord = pDS->GetRect();
    b.rect = b.rectRecord;

    TakeViewBoxTimes(b);
    // Declared here so that the clip set for a rounded box stays in force through the last step.
    CPlannerClip clip(pDC);
    MakeViewBoxClipRegion(b, clip);
    const PlannerBoxPaint::Colours colours = PlannerBoxPaint::PickColours(this, pApp, b.selected, !b.isLong, b.flags);
    b.fill = colours.fill;
    b.fill2 = colours.fill2;
    b.frame1 = colours.frame;
    b.frame2 = colours.selectionFrame;
    b.text = colours.text;
    CZUDPDrawManager drawing(*pDC);
    FillViewBox(b, drawing, m_pShadowTarget);

    const COLORREF oldText = pDC->SetTextColor(b.text);
    CZUDPPlannerManagerCtrl::InitImages();
    const CSize imageSize = CZUDPPlannerManagerCtrl::GetImageSize();
    // The order is fixed: the outline, the times and the images each take their share off b.rect,
    // and the description gets what remains.
    DrawViewBoxOutline(b);
    DrawViewBoxTimes(b);
    // A plain draw struct has no place for the extra results; the box is then painted the same way
    // and the rectangles and the truncated mark are not recorded.
    auto* pRecord = dynamic_cast<CZUDPAppointmentDrawStructEx*>(pDS);
    RecordViewBoxEditAndTextRects(b, pRecord);
    DrawViewBoxImagesAndDescription(b, imageSize);

    pDC->SetTextColor(oldText);
    if (pRecord != nullptr)
        pRecord->SetTextTruncated(b.cut);
}

int CZUDPPlannerView::DrawHeaderArea(CDC* pDC, const CRect& rect, int nStep)
{
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    pManager->DrawPlannerExpandButton(pDC, this, rect);
    // A step of 0 or less would never end the loop, so it draws no borders. With a step of 20 in a
    // rectangle from 0 to 100 they start at 19, 39, 59 and 79; 99 is past the limit of 96, which
    // is also the value returned.
    if (nStep > 0) {
        for (int x = rect.left + nStep - 1; x < rect.right - 4; x += nStep)
            pManager->DrawPlannerExpandButtonBorder(pDC, this, CRect(x, rect.top + 2, x + 2, rect.bottom - 2));
    }
    return rect.right - 4;
}

COLORREF CZUDPPlannerView::DrawCaption(CDC* pDC, CRect rect, BOOL bToday, BOOL bSelected, BOOL bNoBottomLine)
{
    // The visual manager's caption takes three flags; the view's fourth
    // (always TRUE) has no counterpart there.
    return CZUDPVisualManager::GetActiveManager()->DrawPlannerCaption(pDC, this, rect, bToday, bSelected,
                                                                      bNoBottomLine);
}

void CZUDPPlannerView::DrawCaptionText(CDC* pDC, CRect rect, const CString& strText, COLORREF clrText, int nAlign,
                                       BOOL bHighlight)
{
    CZUDPVisualManager::GetActiveManager()->DrawPlannerCaptionText(pDC, this, rect, strText, clrText, nAlign,
                                                                   bHighlight);
}

void CZUDPPlannerView::DrawCaptionDate(CDC* pDC, CRect rect, const COleDateTime& date, COLORREF clrText, int nAlign,
                                       BOOL bHighlight)
{
    CString text;
    // Uses the format that AdjustCaptionFormat chose for the current day widths, so the layout
    // must have run before captions are painted.
    FormatDate(date, text, m_strCaptionFormat);
    DrawCaptionText(pDC, rect, text, clrText, nAlign, bHighlight);
}

void CZUDPPlannerView::DrawBackground(CDC* pDC, CRect rect, BOOL bWorkingTime)
{
    CZUDPVisualManager::GetActiveManager()->FillPlannerBackground(pDC, this, rect, bWorkingTime);
}

COLORREF CZUDPPlannerView::GetGridLineColor(BOOL bWorkingHours, BOOL bHour) const
{
    // The visual manager takes a view that is not const, which is the reason for the cast in this
    // const method.
    return CZUDPVisualManager::GetActiveManager()->GetPlannerGridLineColor(const_cast<CZUDPPlannerView*>(this),
                                                                           bWorkingHours, bHour);
}
