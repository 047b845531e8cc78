/*
 * Runs a planner window around one appointment storage and five views, of which one is current and
 * gives the shown dates, the drawing and the hit tests. RequeryAppointments fills m_QueryApps from
 * the storage for the current view's date range, and the occurrences in it that the storage does
 * not hold belong to the query and are freed by ClearQuery. So the selection and the query have to
 * be emptied before the storage goes. SetType, SetDate and SetDateInterval settle the view and its
 * selection first, then bring a linked calendar up to date and tell the parent last. The getters
 * give a zero date, an empty rectangle or 0 while there is no current view, as after OnDestroy. A
 * printer lives beside the views from CreatePrinter or PreparePrinting to EndPrinting.
 */
#include "ui/planner/ZUDPPlannerManagerCtrl.h"

#include <algorithm>
#include <optional>

#include "framework/ScopedValue.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/planner.h"
#include "ui/foundation/ZUDPMemDC.h"
#include "ui/foundation/ZUDPPngImage.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/planner/ZUDPAppointmentMultiStorage.h"
#include "ui/planner/ZUDPAppointmentStorage.h"
#include "ui/planner/ZUDPPlannerClockIcons.h"
#include "ui/planner/ZUDPPlannerSeams.h"
#include "ui/planner/ZUDPPlannerView.h"
#include "ui/planner/ZUDPPlannerDates.h"
#include "ui/planner/ZUDPPlannerPrint.h"
#include "ui/planner/ZUDPPlannerPrintDay.h"
#include "ui/planner/ZUDPPlannerPrintDual.h"
#include "ui/planner/ZUDPPlannerPrintMonth.h"
#include "ui/planner/ZUDPPlannerPrintWeek.h"
#include "ui/planner/ZUDPPlannerViewDay.h"
#include "ui/planner/ZUDPPlannerViewMonth.h"
#include "ui/planner/ZUDPPlannerViewMulti.h"
#include "ui/planner/ZUDPPlannerViewWeek.h"
#include "ui/planner/ZUDPPlannerViewWorkWeek.h"
#include "ui/planner/ZUDPCalendar.h"
#include "ui/planner/ZUDPRecurrenceRule.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPToolTipProvider.h"

IMPLEMENT_DYNCREATE(CZUDPPlannerManagerCtrl, CZUDPWnd)

BEGIN_MESSAGE_MAP(CZUDPPlannerManagerCtrl, CZUDPWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_PRINTCLIENT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEWHEEL()
    ON_WM_VSCROLL()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_WM_TIMECHANGE()
    ON_WM_CANCELMODE()
    ON_MESSAGE(WM_SETFONT, &CZUDPPlannerManagerCtrl::OnSetFont)
    ON_MESSAGE(WM_GETFONT, &CZUDPPlannerManagerCtrl::OnGetFont)
    ON_REGISTERED_MESSAGE(ZUDM_UPDATETOOLTIPS, &CZUDPPlannerManagerCtrl::OnUpdateToolTips)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &CZUDPPlannerManagerCtrl::OnNeedToolTipText)
END_MESSAGE_MAP()

int CZUDPPlannerManagerCtrl::s_nFirstDayOfWeek = 0;
// 0 means not registered yet. The value is shared by the planners of the process, and a failed
// registration also leaves 0, so the next constructor tries again.
UINT CZUDPPlannerManagerCtrl::s_nClipboardFormat = 0;
// The size of one shared appointment image; 0 x 0 means that no set is loaded, which is what
// InitImages tests.
CSize CZUDPPlannerManagerCtrl::s_sizeImages(0, 0);

namespace {

// The appointment images every planner shares; released at exit.
CImageList& SharedAppointmentImages()
{
    // Built on the first call, so that it does not depend on the order in which static objects of
    // different files are constructed.
    static CImageList images;
    return images;
}

} // namespace

// Makes the storage and the clock icons, but no views: those come in PreCreateWindow. Code that
// runs between the two must therefore do without a current view.
CZUDPPlannerManagerCtrl::CZUDPPlannerManagerCtrl(CRuntimeClass* pStorageClass, CRuntimeClass* pClockIconsClass)
{
    if (s_nClipboardFormat == 0)
        s_nClipboardFormat = ::RegisterClipboardFormatA(GetClipboardFormatName());
    SetStorageRTC(pStorageClass, TRUE);
    SetClockIconsRTC(pClockIconsClass, TRUE);

    // Every planner offers the four rule kinds to the recurrence editor.
    RegisterRecurrenceRule(RUNTIME_CLASS(CZUDPRecurrenceRuleDaily));
    RegisterRecurrenceRule(RUNTIME_CLASS(CZUDPRecurrenceRuleWeekly));
    RegisterRecurrenceRule(RUNTIME_CLASS(CZUDPRecurrenceRuleMonthly));
    RegisterRecurrenceRule(RUNTIME_CLASS(CZUDPRecurrenceRuleYearly));

    // The bitmap holds two arrows side by side, so one image is half its width: a bitmap 18 wide
    // gives two images 9 wide. Magenta becomes transparent. When loading fails the list stays
    // unmade and GetUpDownIcon returns null.
    CBitmap arrows;
    BOOL loaded;
    {
        CZUDPLocalResource resources;
        loaded = arrows.LoadBitmap(IDB_ZUDP_PLANNER_UP_DOWN);
    }
    BITMAP info = {};
    if (loaded && arrows.GetBitmap(&info) != 0 && info.bmWidth / 2 > 0 &&
        m_ilUpDown.Create(info.bmWidth / 2, info.bmHeight, ILC_MASK, 2, 0)) {
        m_ilUpDown.Add(&arrows, RGB(255, 0, 255));
        m_sizeUpDown = CSize(info.bmWidth / 2, info.bmHeight);
    }

    // The value is static, so making another planner sets it again for those that exist already.
    s_nFirstDayOfWeek = GetLocaleFirstDayOfWeek();
    // A plain system scroll bar.
    m_wndScrollVert.SetDrawMode(CZUDPScrollBar::DrawPlatform);
}

// The order matters. ClearQuery still asks the current view to forget its captured appointment and
// asks the storage which occurrences it holds, so the views and the storage are deleted after it.
// The calendar link is cut early so that the calendar keeps no pointer to this planner.
CZUDPPlannerManagerCtrl::~CZUDPPlannerManagerCtrl()
{
    // Operations inside a nested loop of this control learn that it went.
    for (DeletionMark* pMark = m_pDeletionMarks; pMark != nullptr; pMark = pMark->m_pPrevious)
        pMark->m_bDeleted = true;
    m_pDeletionMarks = nullptr;
    SetCalendar(nullptr);
    ClearToolTips();
    if (m_pToolTip != nullptr)
        CZUDPToolTipProvider::DestroyToolTipCtrl(m_pToolTip);
    m_SelectedApps.RemoveAll();
    ClearQuery();
    delete m_pPrinter;
    m_pPrinter = nullptr;
    DeleteViews();
    delete m_pAppsStorage;
    delete m_pClockIcons;
}

BOOL CZUDPPlannerManagerCtrl::RegisterRecurrenceRule(CRuntimeClass* pRuleClass)
{
    return g_recurrenceRuleRegistrator.RegisterRule(pRuleClass);
}

BOOL CZUDPPlannerManagerCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    CString className = g_uiEnvironment.RegisterWindowClass("ZUDPPlannerManagerCtrl");
    return CWnd::Create(className, "", dwStyle, rect, pParentWnd, nID);
}

// The caller owns the new view. PreCreateWindow stores it in m_pViews at the index nType, so a
// type number is also a place in that array; null for an unknown type makes the window creation
// fail.
CZUDPPlannerView* CZUDPPlannerManagerCtrl::CreateView(int nType)
{
    switch (nType) {
    case TypeDay: return new CZUDPPlannerViewDay;
    case TypeWorkWeek: return new CZUDPPlannerViewWorkWeek;
    case TypeWeek: return new CZUDPPlannerViewWeek;
    case TypeMonth: return new CZUDPPlannerViewMonth;
    case TypeMulti: return new CZUDPPlannerViewMulti;
    default: return nullptr;
    }
}

// m_pCurrentView points at one of these views and owns nothing, so it is cleared first. The loop
// takes the slots by reference and sets them to null, which lets OnDestroy and later the
// destructor both call this.
void CZUDPPlannerManagerCtrl::DeleteViews()
{
    m_pCurrentView = nullptr;
    for (CZUDPPlannerView*& pView : m_pViews) {
        delete pView;
        pView = nullptr;
    }
}

// Builds the five views before the window exists, since messages sent during creation may already
// need one. The planner opens on today's date with an empty selection at the start of the working
// day.
BOOL CZUDPPlannerManagerCtrl::PreCreateWindow(CREATESTRUCT& cs)
{
    // The order must follow the type numbers, because the entry at an index is compared with the
    // view CreateView made for that same number.
    static CRuntimeClass* const required[TypeCount] = {
        RUNTIME_CLASS(CZUDPPlannerViewDay), RUNTIME_CLASS(CZUDPPlannerViewWorkWeek),
        RUNTIME_CLASS(CZUDPPlannerViewWeek), RUNTIME_CLASS(CZUDPPlannerViewMonth),
        RUNTIME_CLASS(CZUDPPlannerViewMulti)};
    // Views of an earlier creation (one that failed, or a window made
    // again) go first, so that none is overwritten and lost.
    DeleteViews();
    for (int type = 0; type < TypeCount; ++type) {
        m_pViews[type] = CreateView(type);
        if (m_pViews[type] == nullptr || !m_pViews[type]->IsKindOf(required[type])) {
            DeleteViews();
            return FALSE;
        }
    }
    // A type set before creation is kept if it can be shown; the multi-resource view without a
    // multi-resource storage falls back to the day view.
    if (m_Type < 0 || m_Type >= TypeCount || (m_Type == TypeMulti && !m_bMultiResourceStorage))
        m_Type = TypeDay;
    m_pCurrentView = m_pViews[m_Type];
    m_pCurrentView->OnActivate(this, nullptr);

    m_pCurrentView->SetDate(g_plannerSeams.now());
    const COleDateTime start = GetWorkingDayStart(m_pCurrentView->GetDate());
    m_pCurrentView->SetSelection(start, start, TRUE);
    return CZUDPWnd::PreCreateWindow(cs);
}

// The layout comes last, when the scroll bar has its window: until then GetScrollBarCtrl answers
// null. A missing tooltip control does not make the creation fail.
int CZUDPPlannerManagerCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CZUDPWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_wndScrollVert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, 1);
    RegisterDropTarget();
    if (CZUDPToolTipProvider::CreateToolTipCtrl(m_pToolTip, this, TIPKIND_PLANNER) && m_pToolTip != nullptr &&
        m_pToolTip->GetSafeHwnd() != nullptr) {
        m_pToolTip->SendMessage(TTM_ACTIVATE, TRUE);
        // With a maximum width set, the tooltip control breaks longer texts into several lines;
        // without one it shows a tip on a single line.
        m_pToolTip->SendMessage(TTM_SETMAXTIPWIDTH, 0, 150);
        m_pToolTip->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    }
    AdjustLayout(FALSE);
    return 0;
}

// Drag and capture end and the appointments go while the current view still exists, and the view
// is deactivated before it is deleted. The base class comes last, so all of this runs before its
// own clean-up.
void CZUDPPlannerManagerCtrl::OnDestroy()
{
    ClearToolTips();
    if (m_pToolTip != nullptr)
        CZUDPToolTipProvider::DestroyToolTipCtrl(m_pToolTip);
    m_nToolCount = 0;
    StopDragDrop();
    StopCapture();
    RevokeDropTarget();
    // Destroying the window empties the storage.
    RemoveAllAppointments(FALSE);
    if (m_pCurrentView != nullptr)
        m_pCurrentView->OnDeactivate(this);
    // The current view goes with the others: nothing reads a deleted view
    // afterwards, the getters answer quietly.
    DeleteViews();
    CZUDPWnd::OnDestroy();
}

// ---- storage and clock icons ---------------------------------------------------------------

void CZUDPPlannerManagerCtrl::SetStorageRTC(CRuntimeClass* pStorageClass, BOOL bDeleteOld)
{
    // The selection and the queried array point into the old storage:
    // forget them before it goes.
    const BOOL bLive = m_pAppsStorage != nullptr;
    if (bLive) {
        m_SelectedApps.RemoveAll();
        ClearQuery();
        // A live printer lets go of the old storage's appointments too.
        if (m_pPrinter != nullptr)
            m_pPrinter->RemoveAllAppointments();
    }
    // With bDeleteOld FALSE the old storage is merely let go, so the caller must hold a pointer to
    // it and delete it.
    if (bDeleteOld)
        delete m_pAppsStorage;
    m_pAppsStorage = nullptr;
    // A null class, or one that is no storage class, is replaced by a default instead of being
    // refused.
    if (pStorageClass == nullptr || !pStorageClass->IsDerivedFrom(RUNTIME_CLASS(CZUDPAppointmentBaseStorage)))
        pStorageClass = m_bDefaultMultiResource ? RUNTIME_CLASS(CZUDPAppointmentMultiStorage)
                                                : RUNTIME_CLASS(CZUDPAppointmentStorage);
    CObject* pObject = pStorageClass->CreateObject();
    m_pAppsStorage = DYNAMIC_DOWNCAST(CZUDPAppointmentBaseStorage, pObject);
    if (m_pAppsStorage == nullptr)
        delete pObject;
    // Kept in step with the storage here, because SetType, GetCurrentResourceID and
    // SetCurrentResourceID rely on this flag.
    m_bMultiResourceStorage = DYNAMIC_DOWNCAST(CZUDPAppointmentBaseMultiStorage, m_pAppsStorage) != nullptr;
    // The multi-resource view needs a multi-resource storage.
    if (bLive && m_Type == TypeMulti && !m_bMultiResourceStorage && m_pViews[TypeDay] != nullptr)
        SetType(TypeDay, FALSE);
    // The query was emptied above, so it is filled again from the new storage before the view lays
    // out its appointments.
    if (bLive && m_pCurrentView != nullptr) {
        RequeryAppointments();
        if (GetSafeHwnd() != nullptr)
            AdjustLayout(TRUE);
    }
}

// Follows the pattern of the storage: an unsuitable class gives the standard icons. The control
// keeps ownership of the returned object, and a later call with bDeleteOld TRUE deletes it, so a
// pointer from an earlier call must not be used after that.
CZUDPPlannerClockIcons* CZUDPPlannerManagerCtrl::SetClockIconsRTC(CRuntimeClass* pClockIconsClass, BOOL bDeleteOld)
{
    if (bDeleteOld)
        delete m_pClockIcons;
    m_pClockIcons = nullptr;
    if (pClockIconsClass == nullptr || !pClockIconsClass->IsDerivedFrom(RUNTIME_CLASS(CZUDPPlannerClockIcons)))
        pClockIconsClass = RUNTIME_CLASS(CZUDPPlannerClockIcons);
    CObject* pObject = pClockIconsClass->CreateObject();
    m_pClockIcons = DYNAMIC_DOWNCAST(CZUDPPlannerClockIcons, pObject);
    if (m_pClockIcons == nullptr)
        delete pObject;
    return m_pClockIcons;
}

// ---- queries -----------------------------------------------------------------------------

void CZUDPPlannerManagerCtrl::AdjustLayout(BOOL bRedraw)
{
    if (m_pCurrentView != nullptr)
        m_pCurrentView->AdjustLayout(bRedraw);
}

// The array may receive occurrences made for this query. A caller with an array of its own has to
// pass it to DeleteQueriedOccurrences when done, as UpdateCalendarMarks does.
void CZUDPPlannerManagerCtrl::QueryAppointments(CZUDPAppointmentArray& ar, const COleDateTime& dtFrom,
                                                const COleDateTime& dtTo)
{
    if (m_pAppsStorage != nullptr)
        m_pAppsStorage->Query(ar, dtFrom, dtTo);
}

void CZUDPPlannerManagerCtrl::RequeryAppointments()
{
    if (m_pCurrentView == nullptr)
        return;
    const COleDateTime start = m_pCurrentView->GetDateStart();
    const COleDateTime end = m_pCurrentView->GetDateEnd();
    // The selection may point at occurrences that ClearQuery is about to delete, so it is emptied
    // first.
    ClearAppointmentSelection(FALSE);
    ClearQuery();
    QueryAppointments(m_QueryApps, start, end);
}

void CZUDPPlannerManagerCtrl::ClearQuery()
{
    // The occurrences go: the view must not resize one of them any more.
    if (m_pCurrentView != nullptr)
        m_pCurrentView->ForgetCapturedAppointment();
    DeleteQueriedOccurrences(m_QueryApps);
    m_QueryApps.RemoveAll();
    ++m_nChangeCounter;
}

// Frees the occurrences a query made and leaves ordinary appointments to the storage. Without a
// storage every occurrence in the array counts as the query's. The array itself is not emptied and
// still holds the freed pointers, so the caller must clear it or let it go.
void CZUDPPlannerManagerCtrl::DeleteQueriedOccurrences(CZUDPAppointmentArray& apps) const
{
    for (INT_PTR i = 0; i < apps.GetSize(); ++i) {
        CZUDPAppointment* pApp = apps[i];
        // An occurrence filed in the storage (its series was not there when
        // it was added) is the storage's, not the query's.
        if (pApp != nullptr && pApp->IsRecurrenceClone() &&
            (m_pAppsStorage == nullptr || !m_pAppsStorage->HoldsAppointment(pApp)))
            delete pApp;
    }
}

// Null for the horizontal bar and until the vertical one has its window. The cast is there because
// a const method hands out a bar that callers may change.
CScrollBar* CZUDPPlannerManagerCtrl::GetScrollBarCtrl(int nBar) const
{
    if (nBar != SB_VERT || m_wndScrollVert.GetSafeHwnd() == nullptr)
        return nullptr;
    return const_cast<CZUDPScrollBar*>(&m_wndScrollVert);
}

// While the flags come from the visual manager they are read afresh on each call, so a change of
// manager shows without another SetDrawFlags; the planner's own flags are kept but not used.
DWORD CZUDPPlannerManagerCtrl::GetDrawFlags() const
{
    return m_bDrawFlagsFromManager ? CZUDPVisualManager::GetActiveManager()->GetPlannerStyleOption() : m_dwDrawFlags;
}

// ImageList_GetIcon makes a new icon on each call, so the caller has to destroy it with
// DestroyIcon.
HICON CZUDPPlannerManagerCtrl::GetUpDownIcon(int nIndex) const
{
    if (m_ilUpDown.GetSafeHandle() == nullptr || nIndex < 0 || nIndex >= m_ilUpDown.GetImageCount())
        return nullptr;
    return ImageList_GetIcon(m_ilUpDown, nIndex, ILD_NORMAL);
}

// The current view's resource wins, and the storage's own is asked when the view has none. 0 means
// no resource, which is also the answer for a storage without resources.
UINT CZUDPPlannerManagerCtrl::GetCurrentResourceID() const
{
    if (!m_bMultiResourceStorage)
        return 0;
    if (m_pCurrentView != nullptr && m_pCurrentView->GetCurrentResourceID() != 0)
        return m_pCurrentView->GetCurrentResourceID();
    auto* pMulti = DYNAMIC_DOWNCAST(CZUDPAppointmentBaseMultiStorage, m_pAppsStorage);
    return pMulti != nullptr ? pMulti->GetCurrentResourceID() : 0;
}

// ---- views and dates ------------------------------------------------------------------------

namespace {

// A span of days as a date span; invalid outside what a span can hold.
COleDateTimeSpan DaySpan(double days)
{
    COleDateTimeSpan span(days);
    if (days < -3615897.0 || days > 3615897.0)
        span.SetStatus(COleDateTimeSpan::invalid);
    return span;
}


} // namespace

// The working start is written as hours.minutes, so 8.30 is half past eight, and the minutes are
// rounded down to a row of the time scale. With 20-minute rows, 8.30 gives h = 8 and m = 30, then
// 30 - 30 % 20 = 20, so the result is 8:20 of the date's day; with 60-minute rows it is 8:00. The
// added 0.05 keeps a value such as 8.29, whose fraction is stored slightly low, from losing a
// minute.
COleDateTime CZUDPPlannerManagerCtrl::GetWorkingDayStart(const COleDateTime& date) const
{
    const int step = std::max(1, CZUDPPlannerView::GetTimeScaleMinutes(m_TimeScale));
    const int h = int(m_dblWorkingStart);
    const int m = int((m_dblWorkingStart - h) * 100.0 + 0.05);
    const double offset = double(h) / 24.0 + double(m - m % step) / 1440.0;
    return PlannerDates::TruncateToDay(date) + DaySpan(offset);
}

CZUDPPlannerView* CZUDPPlannerManagerCtrl::GetView(int nType) const
{
    return nType >= 0 && nType < TypeCount ? m_pViews[nType] : nullptr;
}

namespace {
// The date getters return references, so the answer without a view must outlive the call; a
// temporary would be gone by the time the caller reads it.
const COleDateTime& NoDate()
{
    static const COleDateTime none(0.0);
    return none;
}
} // namespace

const COleDateTime& CZUDPPlannerManagerCtrl::GetDate() const
{
    return m_pCurrentView != nullptr ? m_pCurrentView->GetDate() : NoDate();
}

const COleDateTime& CZUDPPlannerManagerCtrl::GetDateStart() const
{
    return m_pCurrentView != nullptr ? m_pCurrentView->GetDateStart() : NoDate();
}

const COleDateTime& CZUDPPlannerManagerCtrl::GetDateEnd() const
{
    return m_pCurrentView != nullptr ? m_pCurrentView->GetDateEnd() : NoDate();
}

COleDateTime CZUDPPlannerManagerCtrl::GetSelectionStart() const
{
    return m_pCurrentView != nullptr ? m_pCurrentView->GetSelectionStart() : NoDate();
}

COleDateTime CZUDPPlannerManagerCtrl::GetSelectionEnd() const
{
    return m_pCurrentView != nullptr ? m_pCurrentView->GetSelectionEnd() : NoDate();
}

COleDateTime CZUDPPlannerManagerCtrl::GetCurrentDateOrZero() const { return GetDate(); }

// The shown range ends at 23:59:59 of its last day, so the difference counts one day too few. A
// week is 6.99999 days, which WholeDays makes 6, and adding 1 gives 7; a single day gives 0 + 1 =
// 1.
int CZUDPPlannerManagerCtrl::GetViewDuration() const
{
    if (m_pCurrentView == nullptr)
        return 0;
    return int(PlannerDates::WholeDays(m_pCurrentView->GetDateEnd() - m_pCurrentView->GetDateStart())) + 1;
}

BOOL CZUDPPlannerManagerCtrl::IsCompressWeekend() const
{
    return m_pCurrentView != nullptr && m_pCurrentView->IsCompressWeekend();
}

CRect CZUDPPlannerManagerCtrl::GetViewRect() const
{
    return m_pCurrentView != nullptr ? m_pCurrentView->GetRect() : CRect(0, 0, 0, 0);
}

int CZUDPPlannerManagerCtrl::HitTest(const CPoint& point) const
{
    return m_pCurrentView != nullptr ? m_pCurrentView->HitTest(point) : 0;
}

int CZUDPPlannerManagerCtrl::HitTestArea(const CPoint& point) const
{
    return m_pCurrentView != nullptr ? m_pCurrentView->HitTestArea(point) : 0;
}

int CZUDPPlannerManagerCtrl::HitTestAppointment(const CPoint& point) const
{
    return m_pCurrentView != nullptr ? m_pCurrentView->HitTestAppointment(point) : 0;
}

BOOL CZUDPPlannerManagerCtrl::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    return m_pCurrentView != nullptr && m_pCurrentView->OnScroll(nScrollCode, nPos, bDoScroll);
}

void CZUDPPlannerManagerCtrl::SetType(int nType, BOOL bRedraw)
{
    // Only the five view types; the multi-resource view needs a
    // multi-resource storage.
    if (nType < 0 || nType >= TypeCount || nType == m_Type || m_pViews[nType] == nullptr)
        return;
    if (nType == TypeMulti && !m_bMultiResourceStorage)
        return;
    const BOOL bWindow = GetSafeHwnd() != nullptr;
    // Held in an optional so that painting can be switched on again before the Redraw below; at
    // the end of the scope it would be too late.
    std::optional<ScopedRedrawOff> redrawOff(std::in_place, this);

    // A copy is needed because changing the resource may requery, and that empties m_SelectedApps.
    CList<CZUDPAppointment*, CZUDPAppointment*> selected;
    for (POSITION pos = m_SelectedApps.GetHeadPosition(); pos != nullptr;)
        selected.AddTail(m_SelectedApps.GetNext(pos));
    CZUDPPlannerView* pOldView = m_pCurrentView;
    const int oldType = m_Type;
    // These getters ask the current view, so the selection and the resource are read before
    // m_pCurrentView changes.
    COleDateTime selStart = GetSelectionStart();
    COleDateTime selEnd = GetSelectionEnd();
    const UINT resource = GetCurrentResourceID();

    if (pOldView != nullptr)
        pOldView->OnDeactivate(this);
    m_Type = nType;
    m_pCurrentView = m_pViews[nType];
    // Comes after the switch because it works on m_pCurrentView, which now has to be the new view.
    // For resource 0 or a storage without resources it returns at once.
    SetCurrentResourceID(resource, FALSE);
    m_pCurrentView->OnActivate(this, pOldView);

    if (IsDayTypeView()) {
        // Between the day and the multi-resource view the shown days carry over, so three days
        // stay the same three days.
        if ((oldType == TypeDay && nType == TypeMulti) || (oldType == TypeMulti && nType == TypeDay)) {
            if (pOldView != nullptr)
                m_pCurrentView->SetDateInterval(pOldView->GetDateStart(), pOldView->GetDateEnd());
        }
        const COleDateTime start = m_pCurrentView->GetDateStart();
        const COleDateTime end = m_pCurrentView->GetDateEnd();
        // A selection that lies even partly outside the new range collapses to the start of the
        // working day on the first shown day. Coming from the week view this happens in any case.
        if (oldType == TypeWeek || selStart < start || selStart > end || selEnd < start || selEnd > end) {
            selStart = GetWorkingDayStart(m_pCurrentView->GetDateStart());
            selEnd = selStart;
        }
        m_pCurrentView->SetSelection(selStart, selEnd, FALSE);
    }
    RestoreAppointmentSelection(selected, FALSE);

    redrawOff.reset();
    if (bWindow && bRedraw)
        Redraw();
    UpdateCalendarSelection(nullptr);
    UpdateCalendarMarks(nullptr);
    // The last step on purpose: the parent's handler may destroy this control, so nothing of it
    // may be touched afterwards. The parent gets the old type first and the new one second.
    if (bWindow)
        NotifyParent(ZUDP_PLANNER_TYPE_CHANGED, WPARAM(oldType), LPARAM(nType));
}

// Moves a selection to the view's current date, keeping its time of day and length. 10:00 to 11:30
// on the 3rd becomes 10:00 to 11:30 on the 5th when the current date is the 5th. A selection made
// backwards, from 11:30 to 10:00, has its anchor moved and the span taken off, so it comes out in
// order as 10:00 to 11:30.
void CZUDPPlannerManagerCtrl::CarrySelection(const COleDateTime& dtStart, const COleDateTime& dtEnd)
{
    if (m_pCurrentView == nullptr)
        return;
    const BOOL forward = dtStart < dtEnd;
    const COleDateTimeSpan span = forward ? dtEnd - dtStart : dtStart - dtEnd;
    const COleDateTime day = PlannerDates::TruncateToDay(m_pCurrentView->GetDate());
    COleDateTime s = dtStart;
    COleDateTime moved = day + COleDateTimeSpan(0, dtStart.GetHour(), dtStart.GetMinute(), dtStart.GetSecond());
    // An invalid date reads -1 for its hour, minute and second, so the sum above could look like a
    // real time. Marking it invalid sends it to the fallback below.
    if (!dtStart.IsValid() || !day.IsValid())
        moved.SetStatus(COleDateTime::invalid);
    if (moved != s)
        s = moved;
    COleDateTime e;
    if (forward) {
        e = s + span;
    } else {
        e = s;
        s = s - span;
    }
    const COleDateTime a = m_pCurrentView->GetDateStart();
    const COleDateTime b = m_pCurrentView->GetDateEnd();
    // Carried over midnight in a one-day view, as from 22:00 to 01:00, the end lies after the last
    // shown second. The selection then shrinks to the start of the working day instead of being
    // cut at the edge.
    if (!s.IsValid() || !e.IsValid() || s < a || s > b || e < a || e > b) {
        s = GetWorkingDayStart(s);
        e = s;
    }
    m_pCurrentView->SetSelection(s, e, FALSE);
}

void CZUDPPlannerManagerCtrl::SetDate(const COleDateTime& date, BOOL bRedraw)
{
    if (m_pCurrentView == nullptr)
        return;
    const COleDateTime day = PlannerDates::TruncateToDay(date);
    // The same day again is no change: nothing moves, and neither the calendar nor the parent is
    // told.
    if (day == m_pCurrentView->GetDate())
        return;
    COleDateTime a = m_pCurrentView->GetDateStart();
    COleDateTime b = m_pCurrentView->GetDateEnd();

    if (m_Type == TypeWeek || m_Type == TypeMonth) {
        const COleDateTime pageStart = m_pCurrentView->CalculateDateStart(day);
        // Lying between the shown dates is not enough: the page computed for the day must also
        // begin where the shown page begins, or the view has to turn to another one.
        if (a <= day && day <= b && pageStart == a) {
            // The day is on the shown page: only the current date moves.
            ClearAppointmentSelection(FALSE);
            m_pCurrentView->m_dtDate = day;
            m_pCurrentView->SetSelection(day, day, TRUE);
        } else {
            m_pCurrentView->SetDate(day);
        }
        OnDateChanged();
        return;
    }

    const BOOL bWindow = GetSafeHwnd() != nullptr;
    std::optional<ScopedRedrawOff> redrawOff(std::in_place, this);
    // Read while the old days are still shown; CarrySelection takes the times of day from these
    // copies.
    const COleDateTime selStart = m_pCurrentView->GetSelectionStart();
    const COleDateTime selEnd = m_pCurrentView->GetSelectionEnd();
    // In a view of several days that already shows the day, the page stays and the current date
    // alone moves.
    if (GetViewDuration() > 1 && a <= day && day <= b) {
        m_pCurrentView->m_dtDate = day;
    } else if (m_Type == TypeWorkWeek && a <= day && day <= a + PlannerDates::kWeekLessOneSecond) {
        // A hidden day of the shown week: nothing moves, the date change is
        // still reported.
        redrawOff.reset();
        OnDateChanged();
        return;
    } else {
        m_pCurrentView->SetDate(day);
        // For a weekend day the work week shown ends before that day: with Monday to Friday shown
        // for a Saturday, Friday 23:59:59 is earlier. The current date then becomes the first
        // shown day, so that it lies on a visible one.
        if (m_Type == TypeWorkWeek && m_pCurrentView->GetDateEnd() < day)
            m_pCurrentView->m_dtDate = m_pCurrentView->GetDateStart();
    }
    CarrySelection(selStart, selEnd);
    redrawOff.reset();
    if (bWindow && bRedraw)
        Redraw();
    OnDateChanged();
}

// Chooses the view by the length of the interval. Seven days from the first day of the week give
// the week view, unless m_bSevenDaysAsDays is set; more than seven give the month view; the rest
// go to the day view, or stay in the multi-resource view if that is current.
void CZUDPPlannerManagerCtrl::SetDateInterval(const COleDateTime& dtStart, const COleDateTime& dtEnd, BOOL bRedraw)
{
    if (m_pCurrentView == nullptr)
        return;
    // One less than the number of days. Monday 00:00 to Sunday gives 6 whether the end is Sunday
    // 00:00 or Sunday 23:59:59.
    const int n = int(PlannerDates::WholeDays(dtEnd - dtStart));
    const BOOL bWindow = GetSafeHwnd() != nullptr;
    // A changed type is told to the parent at once; its handler may end
    // the control (a caption click in the month view comes here): nothing
    // of it is touched after that, the calendar set aside included.
    ParentWatch watch(this);
    std::optional<ScopedRedrawOff> redrawOff(std::in_place, this);
    CZUDPCalendar* const pCalendar = m_pCalendar;
    {
        // The calendar is left alone until the views are settled.
        m_pCalendar = nullptr;

        // The static value counts from 0 for Sunday, while the week helper counts from 1 for
        // Sunday.
        const int firstDay = s_nFirstDayOfWeek + 1;
        if (n == 6 && dtStart == CZUDPPlannerView::GetWeekStartDate(dtStart, firstDay) && !m_bSevenDaysAsDays) {
            SetType(TypeWeek, FALSE);
            // After the parent has ended the control there is no member left to restore, so this
            // returns without putting the calendar back.
            if (watch.ControlGone())
                return;
            // A week that begins on a Sunday moves on by one day. Weekdays count from 1 for
            // Sunday, so 2 is Monday, and seven steps are enough to meet one from any day.
            COleDateTime week = PlannerDates::TruncateToDay(CZUDPPlannerView::GetWeekStartDate(dtStart, firstDay));
            // The week view always begins on a Monday.
            for (int i = 0; i < 7 && week.IsValid() && week.GetDayOfWeek() != 2; ++i)
                week += COleDateTimeSpan(1.0);
            CZUDPPlannerView* pWeek = m_pViews[TypeWeek];
            // SetType returns without a word when it cannot switch, so the type is checked before
            // the week is written into the view.
            if (m_Type == TypeWeek && pWeek != nullptr) {
                pWeek->m_dtDateStart = week;
                pWeek->m_dtDateEnd = week + PlannerDates::kWeekLessOneSecond;
                pWeek->SetDate(week);
            }
        } else if (n > 6) {
            SetType(TypeMonth, FALSE);
            if (watch.ControlGone())
                return;
            if (m_Type == TypeMonth)
                m_pCurrentView->SetDateInterval(dtStart, dtEnd);
        } else {
            const int oldType = m_Type;
            const COleDateTime selStart = m_pCurrentView->GetSelectionStart();
            const COleDateTime selEnd = m_pCurrentView->GetSelectionEnd();
            SetType(m_Type == TypeMulti ? TypeMulti : TypeDay, FALSE);
            if (watch.ControlGone())
                return;
            m_pCurrentView->SetDateInterval(dtStart, dtEnd);
            // The times selected in a day or multi-resource view are carried to the new days.
            // After the other types there is no such selection to keep.
            if (oldType == TypeDay || oldType == TypeMulti)
                CarrySelection(selStart, selEnd);
        }

        redrawOff.reset();
        if (bWindow && bRedraw)
            Redraw();
        // Put back before OnDateChanged, which then updates the calendar once, with the final
        // range.
        m_pCalendar = pCalendar;
    }
    OnDateChanged();
}

// The calendar's selection comes first, so that the shown range is read after any page turn it
// brings. Marks cost a storage query, so they are renewed here only when that range has changed.
// The parent is told at the very end.
void CZUDPPlannerManagerCtrl::OnDateChanged()
{
    if (m_pCalendar != nullptr) {
        UpdateCalendarSelection(nullptr);
        const COleDateTime first = m_pCalendar->GetFirstShownDay();
        const COleDateTime last = m_pCalendar->GetLastShownDay();
        if (first != m_dtCalendarStart || last != m_dtCalendarEnd) {
            m_dtCalendarStart = first;
            m_dtCalendarEnd = last;
            UpdateCalendarMarks(nullptr);
        }
    }
    if (GetSafeHwnd() != nullptr)
        NotifyParent(ZUDP_PLANNER_DATE_CHANGED, 0, 0);
}

// FALSE when the storage has no resources, when the ID is 0 and when the storage refuses it. TRUE
// means that the resource was accepted, even if there is no view yet or nothing had to be drawn
// again.
BOOL CZUDPPlannerManagerCtrl::SetCurrentResourceID(UINT nResourceID, BOOL bRedraw)
{
    auto* pMulti = DYNAMIC_DOWNCAST(CZUDPAppointmentBaseMultiStorage, m_pAppsStorage);
    if (!m_bMultiResourceStorage || pMulti == nullptr || nResourceID == 0)
        return FALSE;
    const DWORD old = pMulti->GetCurrentResourceID();
    if (!pMulti->SetCurrentResourceID(nResourceID))
        return FALSE;
    if (m_pCurrentView == nullptr)
        return TRUE;
    // When the view answers TRUE the storage's own choice goes back to 0; GetCurrentResourceID
    // asks the view first and finds the resource there.
    if (m_pCurrentView->SetCurrentResourceID(nResourceID, FALSE, FALSE))
        pMulti->SetCurrentResourceID(0);
    const BOOL changed = m_pCurrentView->UpdateResources();
    // A new query costs more than a redraw and drops the selected appointments, so it runs only if
    // the storage's resource or the view's resources really changed.
    if (pMulti->GetCurrentResourceID() != old || changed) {
        RequeryAppointments();
        AdjustLayout(bRedraw);
    } else if (bRedraw) {
        Redraw();
    }
    return TRUE;
}

// ---- calendar link ----------------------------------------------------------------------------

void CZUDPPlannerManagerCtrl::SetCalendar(CZUDPCalendar* pCalendar)
{
    // One link both ways: the calendar forgets an earlier planner, this
    // planner an earlier calendar.
    if (m_pCalendar != nullptr && m_pCalendar != pCalendar && m_pCalendar->m_pPlanner == this)
        m_pCalendar->m_pPlanner = nullptr;
    // The other planner's call clears the calendar's pointer through the test above, before this
    // planner enters itself below. With a null calendar it goes no deeper.
    if (pCalendar != nullptr && pCalendar->m_pPlanner != nullptr && pCalendar->m_pPlanner != this)
        pCalendar->m_pPlanner->SetCalendar(nullptr);
    m_pCalendar = pCalendar;
    if (pCalendar != nullptr)
        pCalendar->m_pPlanner = this;
    // Forgets the range the marks were made for, so that the next OnDateChanged should find a
    // different one and mark the new calendar's days.
    m_dtCalendarStart = COleDateTime(0.0);
    m_dtCalendarEnd = COleDateTime(0.0);
}

void CZUDPPlannerManagerCtrl::UpdateCalendarSelection(CZUDPCalendar* pCalendar)
{
    if (pCalendar == nullptr)
        pCalendar = m_pCalendar;
    if (pCalendar == nullptr || pCalendar->GetSafeHwnd() == nullptr || m_pCurrentView == nullptr)
        return;
    CList<DATE, DATE> selectedList;
    pCalendar->GetSelectedDates(selectedList);
    CArray<COleDateTime, const COleDateTime&> selected;
    for (POSITION pos = selectedList.GetHeadPosition(); pos != nullptr;)
        selected.Add(COleDateTime(selectedList.GetNext(pos)));
    COleDateTime first = GetDateStart();
    const int n = GetViewDuration();
    // The calendar gets whole weeks as the planner counts them, while the week view begins on a
    // Monday. So the first day is adjusted unless the planner's weeks begin on Monday too; the
    // number of days stays the same.
    if (m_Type == TypeWeek && s_nFirstDayOfWeek != 1)
        first = CZUDPPlannerView::GetWeekStartDate(first, s_nFirstDayOfWeek + 1);
    else if (m_Type == TypeMonth && IsCompressWeekend() && s_nFirstDayOfWeek == 0)
        first -= COleDateTimeSpan(1.0);
    // Skips the update when the calendar's selection already runs from the first to the last shown
    // day. For 5 days from the 3rd this means earliest the 3rd and latest the 7th.
    if (selected.GetSize() > 0) {
        COleDateTime earliest = selected[0];
        COleDateTime latest = selected[0];
        for (INT_PTR i = 1; i < selected.GetSize(); ++i) {
            if (selected[i] < earliest)
                earliest = selected[i];
            if (selected[i] > latest)
                latest = selected[i];
        }
        if (earliest == first && latest == first + COleDateTimeSpan(double(n - 1)))
            return;
    }
    CList<DATE, DATE> days;
    for (int i = 0; i < n; ++i)
        days.AddTail(double(first + COleDateTimeSpan(double(i))));
    pCalendar->SetSelectedDates(days, FALSE, TRUE);
}

// Gives one entry per appointment and day within the range, in the order of the array, so a day
// with two appointments appears twice. The start day is entered with its time, later days at
// midnight. From the 3rd 22:00 to the 5th 00:00 the entries are the 3rd 22:00 and the 4th 00:00.
// All-day appointments are passed over.
void CZUDPPlannerManagerCtrl::CollectMarkedDays(const CZUDPAppointmentArray& apps, const COleDateTime& dtFrom,
                                                const COleDateTime& dtTo, CArray<DATE, DATE>& days)
{
    days.RemoveAll();
    const COleDateTime from = PlannerDates::TruncateToDay(dtFrom);
    const COleDateTime to = PlannerDates::TruncateToDay(dtTo);
    if (!from.IsValid() || !to.IsValid() || to < from)
        return;
    for (INT_PTR i = 0; i < apps.GetSize(); ++i) {
        const CZUDPAppointment* pApp = apps[i];
        if (pApp == nullptr || pApp->IsAllDay())
            continue;
        const COleDateTime start = pApp->GetStart();
        COleDateTime d = PlannerDates::TruncateToDay(start);
        if (!d.IsValid())
            continue;
        if (from <= d && d <= to)
            days.Add(double(start));
        if (CZUDPPlannerView::IsSameDay(start, pApp->GetFinish()))
            continue;
        COleDateTime f = pApp->GetFinish();
        // An appointment that ends exactly at midnight does not reach into the day that begins
        // then, so its last day is the one before.
        if (f.IsValid() && !PlannerDates::HasTimeOfDay(f))
            f -= COleDateTimeSpan(1.0);
        f = PlannerDates::TruncateToDay(f);
        if (!f.IsValid())
            continue;
        // Only the days the calendar shows: a long appointment adds no
        // more than the shown range.
        COleDateTime day = d + COleDateTimeSpan(1.0);
        if (day < from)
            day = from;
        const COleDateTime last = f < to ? f : to;
        for (; day.IsValid() && day <= last; day += COleDateTimeSpan(1.0))
            days.Add(double(day));
    }
}

BOOL CZUDPPlannerManagerCtrl::UpdateCalendarMarks(CZUDPCalendar* pCalendar)
{
    if (pCalendar == nullptr)
        pCalendar = m_pCalendar;
    if (pCalendar == nullptr || pCalendar->GetSafeHwnd() == nullptr)
        return FALSE;
    const COleDateTime from = pCalendar->GetFirstShownDay();
    const COleDateTime to = pCalendar->GetLastShownDay();
    // An array of its own, because the calendar shows other days than the view and m_QueryApps
    // must stay as it is. The days are collected before the occurrences are deleted, since
    // collecting reads them.
    CZUDPAppointmentArray apps;
    QueryAppointments(apps, from, to);
    CArray<DATE, DATE> days;
    CollectMarkedDays(apps, from, to, days);
    DeleteQueriedOccurrences(apps);
    pCalendar->SetMarkedDates(days, TRUE);
    return TRUE;
}

// ---- printing ------------------------------------------------------------------------------

void CZUDPPlannerManagerCtrl::CreatePrinter(CPrintInfo* pInfo, CRuntimeClass* pPrinterClass)
{
    if (pPrinterClass == nullptr || !pPrinterClass->IsDerivedFrom(RUNTIME_CLASS(CZUDPPlannerPrint))) {
        // The multi-resource view has no page layout: no printer, and none
        // of an earlier job stays to print it.
        if (m_Type == TypeMulti) {
            delete m_pPrinter;
            m_pPrinter = nullptr;
            return;
        }
        pPrinterClass = GetPrinterClass(m_Type, GetViewDuration());
    }
    CObject* pObject = pPrinterClass != nullptr ? pPrinterClass->CreateObject() : nullptr;
    auto* pPrinter = DYNAMIC_DOWNCAST(CZUDPPlannerPrint, pObject);
    // Without a new printer the one of an earlier job goes too; otherwise PreparePrinting would
    // find it and print with it.
    if (pPrinter == nullptr) {
        delete pObject;
        delete m_pPrinter;
        m_pPrinter = nullptr;
        return;
    }
    delete m_pPrinter;
    m_pPrinter = pPrinter;
    m_pPrinter->OnPreparePrinting(pInfo);
}

// The class follows from the view type, and for the day view also from the number of days: 1 takes
// the day page, 2 or more the dual page. The work week prints on the week page.
CRuntimeClass* CZUDPPlannerManagerCtrl::GetPrinterClass(int nType, int nDays)
{
    switch (nType) {
    case TypeDay: return nDays > 1 ? RUNTIME_CLASS(CZUDPPlannerPrintDual) : RUNTIME_CLASS(CZUDPPlannerPrintDay);
    case TypeWorkWeek:
    case TypeWeek: return RUNTIME_CLASS(CZUDPPlannerPrintWeek);
    case TypeMonth: return RUNTIME_CLASS(CZUDPPlannerPrintMonth);
    default: return nullptr;   // the multi-resource view has no page
    }
}

// A printer already made by CreatePrinter is used as it is, and pPrinterClass then has no effect.
// Print follows for the pages and EndPrinting closes the job; without a printer, Print draws
// nothing.
void CZUDPPlannerManagerCtrl::PreparePrinting(CDC* pDC, CPrintInfo* pInfo, CRuntimeClass* pPrinterClass)
{
    if (m_pPrinter == nullptr)
        CreatePrinter(pInfo, pPrinterClass);
    if (m_pPrinter != nullptr)
        m_pPrinter->OnBeginPrinting(pDC, pInfo, this);
}

void CZUDPPlannerManagerCtrl::Print(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_pPrinter != nullptr)
        m_pPrinter->OnPrint(pDC, pInfo);
}

void CZUDPPlannerManagerCtrl::EndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    (void)pDC;
    (void)pInfo;
    // A printer serves one job. Deleting it makes the next PreparePrinting choose a class again,
    // for the view type and days shown by then.
    delete m_pPrinter;
    m_pPrinter = nullptr;
    AdjustLayout(TRUE);
}

// ---- settings -----------------------------------------------------------------------------

void CZUDPPlannerManagerCtrl::SetShowScrollBar(BOOL bShow)
{
    if (m_bShowScrollBar == bShow)
        return;
    m_bShowScrollBar = bShow;
    AdjustLayout(TRUE);
}

// Takes hours.minutes, as GetWorkingDayStart reads them: 8.30 passes, 8.75 is refused because it
// would mean 75 minutes, and 24.0 is the latest value. The start must come before the end. On
// refusal the old hours stay.
BOOL CZUDPPlannerManagerCtrl::SetWorkingHours(double dblStart, double dblEnd, BOOL bRedraw)
{
    auto valid = [](double value) {
        // Written as a negated range test so that a value that is not a number, for which every
        // comparison is false, is refused as well.
        if (!(value >= 0.0 && value <= 24.0))
            return false;
        const int h = int(value);
        const int m = int((value - h) * 100.0 + 0.05);
        return m < 60 && (h < 24 || m == 0);
    };
    if (!valid(dblStart) || !valid(dblEnd) || !(dblStart < dblEnd))
        return FALSE;
    m_dblWorkingStart = dblStart;
    m_dblWorkingEnd = dblEnd;
    AdjustLayout(bRedraw);
    return TRUE;
}

BOOL CZUDPPlannerManagerCtrl::SetTimeScale(int nUnit, BOOL bRedraw)
{
    // The unit is an index into the list of row lengths, not a number of minutes.
    if (nUnit < 0 || nUnit > 10)
        return FALSE;
    m_TimeScale = nUnit;
    AdjustLayout(bRedraw);
    return TRUE;
}

void CZUDPPlannerManagerCtrl::SetShowToolTips(BOOL bShow)
{
    m_bShowToolTips = bShow;
    UpdateToolTips();
}

void CZUDPPlannerManagerCtrl::SetFullToolTips(BOOL bFull)
{
    m_bFullToolTips = bFull;
    UpdateToolTips();
}

void CZUDPPlannerManagerCtrl::SetDrawFlags(DWORD dwFlags, BOOL bFromManager, BOOL bRedraw)
{
    m_dwDrawFlags = dwFlags;
    m_bDrawFlagsFromManager = bFromManager;
    AdjustLayout(bRedraw);
}

// ---- class-wide data -----------------------------------------------------------------------

int CZUDPPlannerManagerCtrl::GetLocaleFirstDayOfWeek()
{
    // The clock setting's first character: "0" a 12-hour locale, "1" a
    // 24-hour one.
    CString clock = g_plannerSeams.localeInfo(LOCALE_ITIME);
    // A 24-hour clock gives 1, a week beginning on Monday, and anything else, an empty answer
    // included, gives 0 for Sunday.
    return !clock.IsEmpty() && clock[0] == '1' ? 1 : 0;
}

// Loads the standard images at first need. A failed load leaves the size at 0 x 0, so the next
// call tries again.
void CZUDPPlannerManagerCtrl::InitImages()
{
    if (s_sizeImages.cx == 0 && s_sizeImages.cy == 0) {
        CZUDPLocalResource resources;
        SetImages(IDB_ZUDP_PLANNER_APP_IMAGES, 16, RGB(255, 0, 255));
    }
}

BOOL CZUDPPlannerManagerCtrl::SetImages(UINT nBitmapID, int cxImage, COLORREF clrMask)
{
    CImageList& images = SharedAppointmentImages();
    // The old set goes before the arguments are checked, so any failure leaves no images at all.
    // The size is then 0 x 0, and the next DrawImageIcon loads the standard set.
    images.DeleteImageList();
    s_sizeImages = CSize(0, 0);
    if (nBitmapID == 0 || cxImage <= 0)
        return FALSE;
    // A DIB section keeps the colour depth of the resource, which the switch below reads to choose
    // the list's format; a plain load would convert the picture to the screen's depth.
    HBITMAP hBitmap = static_cast<HBITMAP>(
        ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nBitmapID), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (hBitmap == nullptr)
        return FALSE;
    CBitmap bitmap;
    // The CBitmap now owns the handle and deletes it on return. The image list keeps its own copy
    // of the pixels.
    bitmap.Attach(hBitmap);
    BITMAP info = {};
    bitmap.GetBitmap(&info);
    // 0xFFFFFFFF as the mask colour means that no colour is transparent.
    const BOOL masked = clrMask != 0xFFFFFFFF;
    UINT flags = masked ? ILC_MASK : 0;
    switch (info.bmBitsPixel) {
    case 4: flags |= ILC_COLOR4; break;
    case 8: flags |= ILC_COLOR8; break;
    case 16: flags |= ILC_COLOR16; break;
    case 24: flags |= ILC_COLOR24; break;
    case 32: flags |= ILC_COLOR32 | ILC_MASK; break;
    default: break;
    }
    // The initial size is the number of whole images in the strip: 80 pixels at 16 each make 5.
    if (info.bmHeight <= 0 || !images.Create(cxImage, info.bmHeight, flags, info.bmWidth / cxImage, 0))
        return FALSE;
    // A 32-bit picture without a mask colour brings its transparency in its alpha channel, so it
    // is added without a mask bitmap.
    if (info.bmBitsPixel == 32 && !masked)
        images.Add(&bitmap, static_cast<CBitmap*>(nullptr));
    else
        images.Add(&bitmap, clrMask);
    s_sizeImages = CSize(cxImage, info.bmHeight);
    return TRUE;
}

int CZUDPPlannerManagerCtrl::GetImageCount()
{
    CImageList& images = SharedAppointmentImages();
    return images.GetSafeHandle() != nullptr ? images.GetImageCount() : 0;
}

void CZUDPPlannerManagerCtrl::DrawImageIcon(CDC* pDC, const CPoint& point, int nIndex)
{
    // Must come before the index is checked, because the image count is 0 until the set is loaded.
    InitImages();
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr || nIndex < 0 || nIndex >= GetImageCount())
        return;
    ImageList_Draw(SharedAppointmentImages(), nIndex, pDC->GetSafeHdc(), point.x, point.y, ILD_NORMAL);
}

// ---- painting -------------------------------------------------------------------------------

CRect CZUDPPlannerManagerCtrl::GetPaintRect() const
{
    CRect rect;
    GetClientRect(rect);
    // The view's right edge leaves out the strip of the scroll bar. Before the first layout the
    // view's rectangle is empty, and the whole client area counts.
    if (m_pCurrentView != nullptr && !m_pCurrentView->GetRect().IsRectEmpty())
        rect.right = m_pCurrentView->GetRect().right;
    return rect;
}

void CZUDPPlannerManagerCtrl::DoPaint(CDC* pDC)
{
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr)
        return;
    // The scroll bar keeps its own place.
    CRect client;
    GetClientRect(client);
    const CRect rectPaint = GetPaintRect();
    // Clipped on the target before the buffer is made, so that copying the finished picture cannot
    // cover the scroll bar.
    if (rectPaint.right < client.right)
        pDC->ExcludeClipRect(rectPaint.right, client.top, client.right, client.bottom);

    // The whole view is drawn on every paint: a kept surface spares the
    // new buffer each paint would otherwise make.
    CZUDPMemDC memory(*pDC, this, CZUDPMemDC::keptSurface);
    CDC& dc = memory.GetDC();
    dc.SetBkMode(TRANSPARENT);
    CFont* pOldFont = m_pCurrentView != nullptr ? m_pCurrentView->SelectFont(&dc, FALSE) : nullptr;
    OnDraw(&dc);
    // The old font goes back in before the buffer is released, so the view's font does not stay
    // selected in a DC that is kept.
    if (pOldFont != nullptr)
        dc.SelectObject(pOldFont);
}

void CZUDPPlannerManagerCtrl::OnDraw(CDC* pDC)
{
    if (m_pCurrentView != nullptr)
        m_pCurrentView->OnPaint(pDC, GetPaintRect());
    else
        pDC->FillRect(GetPaintRect(), &g_uiEnvironment.m_brushWindow);
}

void CZUDPPlannerManagerCtrl::OnPaint()
{
    CPaintDC dc(this);
    DoPaint(&dc);
}

void CZUDPPlannerManagerCtrl::OnPrintClient(CDC* pDC, UINT nFlags)
{
    if ((nFlags & PRF_CLIENT) == 0 || pDC == nullptr || pDC->GetSafeHdc() == nullptr)
        return;
    // The DC is the caller's: the clip that keeps the scroll bar's place
    // (and anything else painting sets on it) goes again afterwards.
    ScopedSaveDC saved(pDC->GetSafeHdc());
    DoPaint(pDC);
}

BOOL CZUDPPlannerManagerCtrl::OnEraseBkgnd(CDC* pDC)
{
    (void)pDC;
    // Says that the background is done. DoPaint covers the whole area from its buffer, and erasing
    // first would only cause flicker.
    return TRUE;
}

void CZUDPPlannerManagerCtrl::OnSize(UINT nType, int cx, int cy)
{
    CZUDPWnd::OnSize(nType, cx, cy);
    AdjustLayout(TRUE);
}

void CZUDPPlannerManagerCtrl::OnTimer(UINT_PTR nIDEvent)
{
    // A timer the view does not know as its own goes on to the default handling.
    if (m_pCurrentView == nullptr || !m_pCurrentView->OnTimer(nIDEvent))
        Default();
}
