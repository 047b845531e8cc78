/*
 * Wraps one calendar child window in a bar and turns clicks on days into commands. The
 * constructors and Create settle the style bits and control mode first, because OnCreate reads
 * them when it sets up and creates the calendar. From then on OnSize keeps the calendar as large
 * as the client area, and CalcSize derives the bar's size from the calendar's month block.
 * Selection changes, prompts and commands leave through NotifyTarget, except that a click inside a
 * calendar button's popup is dispatched through that button.
 */
#include "ui/planner/ZUDPCalendarBar.h"

#include <cstdint>

#include "framework/Archive.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/planner/ZUDPCalendarMenuButton.h"

IMPLEMENT_SERIAL(CZUDPCalendarBar, CZUDPPopupMenuBar, 1)

BEGIN_MESSAGE_MAP(CZUDPCalendarBar, CZUDPPopupMenuBar)
    ON_WM_CREATE()
    ON_WM_MOUSEACTIVATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

#ifndef AFX_IDS_IDLEMESSAGE
#define AFX_IDS_IDLEMESSAGE 0xE001
#endif

CZUDPCalendarBar::CZUDPCalendarBar()
{
    InitBar();
}

CZUDPCalendarBar::CZUDPCalendarBar(const COleDateTime& date, UINT uiCommandID)
    : m_uiCommandID(uiCommandID), m_bNotifyOwner(FALSE)
{
    InitBar();
    m_wndCalendar.SetDate(date);
}

// InitBar has to run before the selection bit is chosen, since it resets the whole style to 0x1B:
// the result is 0x1F with multiple selection and 0x1B without.
CZUDPCalendarBar::CZUDPCalendarBar(CZUDPCalendarBar& other, UINT uiCommandID, BOOL bMultipleSelection)
    : m_uiCommandID(uiCommandID), m_bNotifyOwner(TRUE)
{
    InitBar();
    m_wndCalendar.SetDate(other.m_wndCalendar.GetDate());
    if (bMultipleSelection)
        m_dwCalendarStyle |= StyleMultipleSelection;
    else
        m_dwCalendarStyle &= ~DWORD(StyleMultipleSelection);
}

void CZUDPCalendarBar::InitBar()
{
    // The bar's only content is its calendar: no buttons to customize.
    m_bLocked = TRUE;
    // Its calendar (child id 1) is the bar's own, not a control of a
    // program's command: the idle update must not disable it for want of
    // a handler, or no day can be clicked in a docked, torn-off or popup
    // bar.
    m_bDisableControlsIfNoHandler = FALSE;
    m_iHighlighted = -1;
    // 0x1B contains StyleWeekNumbers (0x2) but not StyleMultipleSelection (0x4), so a new bar
    // starts with week numbers and single selection.
    m_dwCalendarStyle = 0x1B;
    m_bControlMode = FALSE;
    g_showTooltips = TRUE;
}

// An owner that has no window yields null rather than the parent, and callers then send nothing.
CWnd* CZUDPCalendarBar::NotifyTarget() const
{
    CWnd* pTarget = GetOwner();
    if (pTarget == nullptr)
        pTarget = GetParent();
    return pTarget != nullptr && pTarget->GetSafeHwnd() != nullptr ? pTarget : nullptr;
}

// Goes straight to the toolbar's Serialize. The two int32 values must be read in the order they
// are written; the date and the style bits are not among them.
void CZUDPCalendarBar::Serialize(CArchive& ar)
{
    CZUDPToolBar::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_bNotifyOwner) << int32_t(m_uiCommandID);
    } else {
        int32_t notify = 0, command = 0;
        ar >> notify >> command;
        m_bNotifyOwner = notify;
        m_uiCommandID = UINT(command);
        m_wndCalendar.RecalcLayout(TRUE);
    }
}

// With a month of 160 x 140, margins of 2 and a Today button 20 high, the band is 30 and the
// result 164 x 174.
CSize CZUDPCalendarBar::CalcSize(BOOL bVertDock)
{
    (void)bVertDock;
    // Both sizes are zero until a layout has run, and the bar may be asked for its size before
    // that.
    if (m_wndCalendar.m_nMonthWidth == 0 && m_wndCalendar.m_nMonthHeight == 0)
        m_wndCalendar.RecalcLayout(FALSE);
    int band = 0;
    if (m_wndCalendar.m_bShowTodayButton && m_wndCalendar.m_wndToday.GetSafeHwnd() != nullptr) {
        CRect button;
        m_wndCalendar.m_wndToday.GetClientRect(button);
        band = button.Height() + 10;
    }
    return CSize(m_wndCalendar.m_nMonthWidth + 2 * m_wndCalendar.m_nHorzMargin,
                 m_wndCalendar.m_nMonthHeight + band + 2 * m_wndCalendar.m_nVertMargin);
}

void CZUDPCalendarBar::ShowCommandMessageString(UINT uiCmdId)
{
    if (CWnd* pTarget = NotifyTarget())
        pTarget->SendMessage(WM_SETMESSAGESTRING, uiCmdId == UINT(-1) ? AFX_IDS_IDLEMESSAGE : WPARAM(uiCmdId), 0);
}

// The argument overrides the bit chosen by a constructor, so leaving it at its default turns
// multiple selection off.
BOOL CZUDPCalendarBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID, BOOL bMultipleSelection)
{
    if (bMultipleSelection)
        m_dwCalendarStyle |= StyleMultipleSelection;
    else
        m_dwCalendarStyle &= ~DWORD(StyleMultipleSelection);
    return CreateBar(pParentWnd, dwStyle, nID);
}

// Fit mode and control mode are set before Create because OnCreate adds the calendar's WS_BORDER
// from the latter. Both stay set if creation fails.
BOOL CZUDPCalendarBar::CreateControl(CWnd* pParentDlg, const RECT& rect, UINT nID, BOOL bMultipleSelection,
                                     DWORD dwStyle)
{
    m_wndCalendar.SetFitMode(TRUE);
    m_bControlMode = TRUE;
    if (!Create(pParentDlg, dwStyle | CBRS_ALIGN_TOP, nID, bMultipleSelection))
        return FALSE;
    // No gripper and no borders: the calendar draws its own.
    ReplaceBarStyle(GetBarStyle() & 0xFFBFF0FF);
    MoveBar(CRect(rect), TRUE, nullptr);
    SetOwner(pParentDlg);
    m_uiCommandID = nID;
    m_bRouteCommandsViaFrame = FALSE;
    InheritVisualManagerStyle(pParentDlg);
    return TRUE;
}

// From 0x1B, style 0x4 with mask 0x6 gives 0x1D: multiple selection on, week numbers off. The
// selection is cleared whenever the resulting style is single selection, even if the mask touches
// only week numbers.
void CZUDPCalendarBar::SetCalendarStyle(DWORD dwStyle, DWORD dwMask)
{
    m_dwCalendarStyle = (dwStyle & dwMask) | (m_dwCalendarStyle & ~dwMask);
    const BOOL multiple = (m_dwCalendarStyle & StyleMultipleSelection) != 0;
    if (!multiple)
        m_wndCalendar.ClearSelection(TRUE, TRUE);
    m_wndCalendar.EnableMultipleSelection(multiple, FALSE);
    m_wndCalendar.EnableWeekNumbers((m_dwCalendarStyle & StyleWeekNumbers) != 0);
    m_wndCalendar.RecalcLayout(TRUE);
}

int CZUDPCalendarBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CZUDPPopupMenuBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_wndCalendar.EnableMultipleSelection((m_dwCalendarStyle & StyleMultipleSelection) != 0, FALSE);
    m_wndCalendar.EnableWeekNumbers((m_dwCalendarStyle & StyleWeekNumbers) != 0);
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (m_bControlMode)
        style |= WS_BORDER;
    // Created empty; OnSize gives it its real size.
    if (!m_wndCalendar.Create(style, CRect(0, 0, 0, 0), this, 1))
        return -1;
    SetWindowPosDeferred(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE, nullptr);
    return 0;
}

int CZUDPCalendarBar::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    (void)pDesktopWnd;
    (void)nHitTest;
    (void)message;
    return int(Default());
}

void CZUDPCalendarBar::OnSize(UINT nType, int cx, int cy)
{
    CZUDPToolBar::OnSize(nType, cx, cy);
    // WM_SIZE can arrive before OnCreate has made the calendar.
    if (m_wndCalendar.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(client);
    m_wndCalendar.SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(),
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The target receives this bar's window handle in LPARAM, which identifies the sender.
void CZUDPCalendarBar::NotifySelectionChanged()
{
    if (!m_bNotifyOwner)
        return;
    if (CWnd* pTarget = NotifyTarget())
        pTarget->SendMessage(ZUDM_CALENDAR_ON_SELCHANGED, 0, LPARAM(GetSafeHwnd()));
}

BOOL CZUDPCalendarBar::OnDateSelected(const COleDateTime& date)
{
    // In a calendar button's popup: the button takes the date and its
    // command runs as a chosen menu item, which closes the popup with this
    // bar and its calendar.  Nothing of them is read after the dispatch.
    if (auto* pPopup = DYNAMIC_DOWNCAST(CZUDPPopupMenu, GetParent())) {
        if (auto* pButton = DYNAMIC_DOWNCAST(CZUDPCalendarMenuButton, pPopup->m_pParentBtn)) {
            // The button must hold the date before the dispatch, so that the command's handler can
            // read it there.
            pButton->SetDate(date, TRUE);
            DispatchItemCommand(pButton->commandId, pButton);
            return TRUE;
        }
    }
    // A free bar: every calendar button of the command shows the date, the
    // command keeps it, and the owner runs the command.
    const UINT command = m_uiCommandID;
    CObList buttons;
    CZUDPToolBar::CollectCommandButtons(command, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos != nullptr;) {
        if (auto* pButton = DYNAMIC_DOWNCAST(CZUDPCalendarMenuButton, buttons.GetNext(pos)))
            pButton->SetDate(date, FALSE);
    }
    // Stored before WM_COMMAND is sent, because SendMessage runs the handler at once and it may
    // look up the date by command id.
    g_calendarButtonDates.SetAt(command, date);
    if (CWnd* pTarget = NotifyTarget())
        pTarget->SendMessage(WM_COMMAND, command, 0);
    return TRUE;
}
