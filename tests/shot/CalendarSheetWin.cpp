// Sheets of the calendar control as real windows: one month with its Today
// button; three by two months with week numbers, a multiple selection,
// marked days and today; a popup calendar under its date control; the
// month list open over a caption; the calendar menu button on a real
// toolbar (normal, hot, dropped down with its calendar open) and as a row
// of an open menu; a calendar bar torn off its button, docked and floating.
// The clock stands at 14:30 on Wednesday 8 May 2024.
#include "tests/shot/GalleryDockFrame.h"
#include "tests/shot/GallerySheets.h"
#include "tests/shot/GalleryPaint.h"

#include "framework/Seam.h"
#include "tests/common/DrawingTest.h"
#include "framework/win/Wnd.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/planner/ZUDPCalendar.h"
#include "ui/planner/ZUDPCalendarBar.h"
#include "ui/planner/ZUDPCalendarMenuButton.h"
#include "ui/planner/ZUDPDateTimeCtrl.h"
#include "ui/planner/ZUDPMonthPickerWnd.h"
#include "ui/planner/ZUDPPlannerSeams.h"

#include <functional>
#include <initializer_list>
#include <memory>

namespace {

// ShootCalendarSheets puts this value behind g_plannerSeams.now, so the day drawn as today does
// not depend on when the gallery runs.
const COleDateTime kToday(2024, 5, 8, 14, 30, 0);

// A frame holding a calendar of the client size given.
class CalendarSheet {
public:
    // The calendar is fitted to the frame's client area only here; nothing in this class follows a
    // later resize, so a caller that resizes m_frame must resize m_calendar too. The frame is
    // created without WS_VISIBLE and stays hidden until Show.
    CalendarSheet(int x, int y, int width, int height, BOOL bToday)
    {
        m_frame.CreateEx(0, AfxRegisterWndClass(0), "calendar", WS_POPUP | WS_BORDER, x, y, width, height, nullptr,
                         nullptr);
        CRect client;
        m_frame.GetClientRect(client);
        m_calendar.Create(WS_CHILD | WS_VISIBLE, client, &m_frame, 1);
        m_calendar.SetFirstMonth(2024, 5, FALSE);
        m_calendar.ShowTodayButton(bToday);
    }
    // The child goes before its parent, while both C++ objects are still whole.
    ~CalendarSheet()
    {
        m_calendar.DestroyWindow();
        m_frame.DestroyWindow();
    }
    // Shows the frame without activating it. RDW_UPDATENOW makes the calendar paint before the
    // call returns, so the caller can take its picture straight away.
    void Show()
    {
        m_frame.ShowWindow(SW_SHOWNA);
        m_frame.UpdateWindow();
        m_calendar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    HWND Window() const { return m_frame.GetSafeHwnd(); }

    CWnd m_frame;
    CZUDPCalendar m_calendar;
};

// A window that shows a picture made beforehand.
class CPictureWnd : public CWnd {
public:
    // The canvas gets the size of the rectangle and is copied to the window one to one, so the
    // window has to be created with the same client size; CompositePicture does this with a
    // borderless popup.
    explicit CPictureWnd(const CRect& rect) : m_canvas(rect.Width(), rect.Height()) {}
    trovtest::DibCanvas m_canvas;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Reports the background as erased: the canvas covers the whole client area, so an erase
        // would only add flicker.
        if (message == WM_ERASEBKGND)
            return 1;
        // BeginPaint and EndPaint are needed even though the picture is ready: they validate the
        // update region, and without that Windows would go on sending WM_PAINT.
        if (message == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(GetSafeHwnd(), &ps);
            ::BitBlt(dc, 0, 0, m_canvas.Width(), m_canvas.Height(), m_canvas.Dc(), 0, 0, SRCCOPY);
            ::EndPaint(GetSafeHwnd(), &ps);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The date control's frame and its popup side by side in one picture
// window (they are two top-level windows): each window's client area is
// rendered where it stands, with a one-pixel frame around each.
std::unique_ptr<CPictureWnd> CompositePicture(const CRect& rect, std::initializer_list<HWND> windows)
{
    // The rectangle is in screen coordinates and its top left corner becomes pixel (0, 0) of the
    // picture. With rect.left at 300, a client area that starts at screen x 301 is copied to x 1.
    // The windows are drawn in list order, so a later one covers an earlier one where they
    // overlap.
    auto picture = std::make_unique<CPictureWnd>(rect);
    trovtest::DibCanvas& canvas = picture->m_canvas;
    canvas.Fill(::GetSysColor(COLOR_APPWORKSPACE));
    for (HWND window : windows) {
        RECT client = {};
        ::GetClientRect(window, &client);
        POINT origin = {0, 0};
        ::ClientToScreen(window, &origin);
        trovtest::DibCanvas part(client.right, client.bottom);
        trovtest::RenderWindow(window, part);
        ::BitBlt(canvas.Dc(), origin.x - rect.left, origin.y - rect.top, client.right, client.bottom, part.Dc(), 0,
                 0, SRCCOPY);
        // The outline follows the outer window rectangle, not the client area. Only the client
        // area was copied, so what lies between the two keeps what the canvas held before.
        RECT outer = {};
        ::GetWindowRect(window, &outer);
        ::OffsetRect(&outer, -rect.left, -rect.top);
        ::FrameRect(canvas.Dc(), &outer, HBRUSH(::GetStockObject(BLACK_BRUSH)));
    }
    ::GdiFlush();
    // The window is made only after the drawing is finished, so its first paint already has the
    // full picture. On failure the result is null and the callers fall back to the popup's own
    // window; on success the caller destroys the window before letting the object go.
    if (!picture->CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), "picture", WS_POPUP, 20, 300, rect.Width(),
                           rect.Height(), nullptr, nullptr))
        return nullptr;
    picture->ShowWindow(SW_SHOWNA);
    picture->UpdateWindow();
    return picture;
}

// Handles what is already queued and returns at once when the queue is empty. The limit of 50
// messages keeps a window that goes on posting to itself from holding up the gallery.
void Pump()
{
    MSG msg;
    for (int i = 0; i < 50 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// The calendar menu button painted by itself in its states: on a
// horizontal bar (normal, hot, open, disabled), on a vertical bar, and as
// a menu row (normal, highlighted).
const int kButtonCell = 110;
const int kButtonLabel = 130;
const int kButtonRow = 68;

// Draws one cell with a button that belongs to no bar. Rows are 0 horizontal, 1 vertical, 2 menu;
// states are 0 normal, 1 hot, 2 open, 3 disabled. Each state reaches the drawing by another way:
// hot as a DrawButton argument, open as a non-null openPopup, disabled as a style bit.
void DrawCalendarButton(CDC& dc, CRect cell, int row, int state)
{
    CZUDPCalendarMenuButton button(0xE990, -1, "Date");
    button.showText = row != 1;   // a vertical bar shows the arrow alone
    button.showMenuArrow = TRUE;
    CZUDPPopupMenu stillOpen;   // stands for an open popup: never shown
    if (state == 2)
        button.openPopup = &stillOpen;
    if (state == 3)
        button.style |= TBBS_DISABLED;
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    if (row == 2) {
        button.inPopupMenu = TRUE;
        const CRect rect(cell.left, cell.top + 4, cell.right, cell.top + 26);
        dc.FillSolidRect(&cell, g_uiEnvironment.m_colorWindow);
        button.SetRect(rect);
        button.DrawButton(&dc, rect, nullptr, TRUE, FALSE, state == 1, TRUE, TRUE);
    } else {
        pManager->FillBarBackground(&dc, nullptr, cell, cell, FALSE);
        // Both shapes fit the cell of 102 by 64 pixels: the horizontal button is 70 by 24, the
        // vertical one 24 by 58.
        const CRect rect = row == 0 ? CRect(cell.left + 6, cell.top + 6, cell.left + 76, cell.top + 30)
                                    : CRect(cell.left + 6, cell.top + 4, cell.left + 30, cell.top + 62);
        button.SetRect(rect);
        button.DrawButton(&dc, rect, nullptr, row == 0, FALSE, state == 1, TRUE, TRUE);
    }
    // stillOpen is declared after button and is therefore destroyed first. Without this line the
    // button would hold a pointer to a dead object while its own destructor runs.
    button.openPopup = nullptr;
}

// Keeps no state between messages: every paint draws the captions and all twelve cells anew, so a
// repaint at any time gives the same picture.
LRESULT CALLBACK CalendarButtonSheetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PaintGallerySheet(window, message, wParam, lParam, true, [](CDC& dc, const CRect& client) {
        dc.FillSolidRect(&client, g_uiEnvironment.m_colorWindow);
        dc.SetTextColor(g_uiEnvironment.m_colorWindowText);
        const char* columns[] = {"normal", "hot", "open", "disabled"};
        for (int c = 0; c < 4; ++c)
            dc.TextOut(kButtonLabel + c * kButtonCell + 6, 6, CString(columns[c]));
        const char* rows[] = {"horizontal bar", "vertical bar", "menu row"};
        for (int r = 0; r < 3; ++r) {
            const int y = 26 + r * kButtonRow;
            // The buttons of the previous row were drawn through the same dc, so the label colour
            // is set again instead of being relied on.
            dc.SetTextColor(g_uiEnvironment.m_colorWindowText);
            dc.TextOut(6, y + 10, CString(rows[r]));
            for (int c = 0; c < 4; ++c) {
                // For row 1, column 2 this gives x from 354 to 456 and y from 94 to 158. The
                // margin of 4 on each side leaves a gap of 8 pixels between neighbouring columns.
                const CRect cell(kButtonLabel + c * kButtonCell + 4, y, kButtonLabel + (c + 1) * kButtonCell - 4,
                                 y + kButtonRow - 4);
                DrawClipped(dc, cell, [&] { DrawCalendarButton(dc, cell, r, c); });
            }
        }
    });
}

// Repaints the window, its frame and its children before returning, then lets Pump deliver
// whatever the repaint or earlier steps have posted. Call it after a change of state and before
// the picture.
void RepaintCalendarSheet(CWnd& wnd)
{
    wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME | RDW_ALLCHILDREN);
    Pump();
}

// The frame and an open popup of one of its buttons as one picture.
void PhotographCalendarWithPopup(const GalleryPhotographer& photograph, const char* name, CWnd& frame, CWnd* pPopup)
{
    // A popup that did not open is still reported, with a null window, so the name is not silently
    // left out.
    if (pPopup == nullptr || pPopup->GetSafeHwnd() == nullptr) {
        photograph(name, nullptr);
        return;
    }
    RepaintCalendarSheet(*pPopup);
    CRect owner, below, both;
    frame.GetWindowRect(owner);
    pPopup->GetWindowRect(below);
    both.UnionRect(owner, below);
    auto picture = CompositePicture(both, {frame.GetSafeHwnd(), pPopup->GetSafeHwnd()});
    // Without a composite the popup is photographed alone.
    photograph(name, picture ? picture->GetSafeHwnd() : pPopup->GetSafeHwnd());
    if (picture)
        picture->DestroyWindow();
}

// The menu section looks its row up by this id, so the menu item and the button that replaces it
// must both carry it.
const UINT kCalendarDateCommand = 0xE990;

// A toolbar whose hot button stays hot when the mouse leaves, so the
// picture shows it.
class CCalendarHotToolBar : public CZUDPToolBar {
public:
    BOOL KeepsHotOnMouseLeave() const override { return TRUE; }
};

// The rectangle is in the client coordinates of wnd, as WM_MOUSEMOVE expects. The message is sent
// directly; the real cursor does not move.
void MouseOver(CWnd& wnd, const CRect& rect)
{
    wnd.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y));
}

// The calendar menu button where it lives: on a toolbar of a docking frame
// and as a row of an open menu; then the calendar bar torn off it.
void ShootCalendarButtonsInPlace(const GalleryPhotographer& photograph)
{
    // A global setting, so it has to be put back on the way out. Both the early return and the end
    // of the function do so, and any new return must do the same.
    const int nSavedAnimation = g_menuAnimation;
    g_menuAnimation = 0;
    CZUDPFrameWnd frame;
    // The list repeats the picture names used further down, so that a missing frame reports each
    // of them as null. A picture added to this function belongs in the list as well.
    if (!MakeGalleryDockFrame(frame, "Calendar button", CRect(40, 40, 520, 300))) {
        for (const char* name : {"calendar-button-toolbar", "calendar-button-toolbar-hot",
                                 "calendar-button-toolbar-dropped", "calendar-button-menu-row",
                                 "calendar-bar-torn-off-docked", "calendar-bar-torn-off-floating"})
            photograph(name, nullptr);
        g_menuAnimation = nSavedAnimation;
        return;
    }
    CCalendarHotToolBar bar;
    CZUDPCalendarMenuButton* pButton = nullptr;
    if (MakeGalleryToolBar(bar, frame, 95, "Schedule", {"Machines", "Upload", nullptr})) {
        auto* pNew = new CZUDPCalendarMenuButton(kCalendarDateCommand, -1, "Date");
        pNew->showText = TRUE;
        // The 17th is not today, which is the 8th, so the chosen day and today fall on different
        // cells of the calendar.
        pNew->SetDate(COleDateTime(2024, 5, 17, 0, 0, 0), FALSE);
        // A negative result means the bar did not take the button, which is then deleted here.
        // Otherwise the button is read back as the bar's last one, which relies on an insert
        // without an index adding at the end. pButton stays null on failure, and the steps below
        // test it.
        if (bar.InsertButton(pNew) < 0)
            delete pNew;
        else
            pButton = static_cast<CZUDPCalendarMenuButton*>(bar.GetButtonAt(bar.GetCount() - 1));
        bar.RecalcLayoutNow();
        frame.DockBarAtSite(&bar, AFX_IDW_DOCKBAR_TOP, nullptr);
        frame.RecalcLayout();
    }
    frame.ShowWindow(SW_SHOWNA);
    RepaintCalendarSheet(frame);
    photograph("calendar-button-toolbar", pButton != nullptr ? frame.GetSafeHwnd() : nullptr);
    if (pButton != nullptr) {
        const int iButton = bar.GetCount() - 1;
        CRect rectHot;
        bar.GetItemRect(iButton, &rectHot);
        MouseOver(bar, rectHot);
        RepaintCalendarSheet(bar);
        photograph("calendar-button-toolbar-hot", frame.GetSafeHwnd());
        if (pButton->OpenPopupMenu(&bar) && pButton->openPopup != nullptr) {
            // The month is set only if the popup really is a calendar popup, and before the
            // picture is composed from the live window.
            auto* pPopup = dynamic_cast<CCalendarPopup*>(pButton->openPopup);
            if (pPopup != nullptr)
                pPopup->GetCalendarBar().GetCalendar().SetFirstMonth(2024, 5, FALSE);
            RepaintCalendarSheet(bar);
            PhotographCalendarWithPopup(photograph, "calendar-button-toolbar-dropped", frame, pButton->openPopup);
            pButton->CancelMode();
        } else {
            photograph("calendar-button-toolbar-dropped", nullptr);
        }
        // This bar keeps its hot button when the mouse leaves, so it has to be cleared by hand;
        // otherwise the later pictures of the same frame would still show it hot.
        bar.SetHotButton(-1);
    } else {
        photograph("calendar-button-toolbar-hot", nullptr);
        photograph("calendar-button-toolbar-dropped", nullptr);
    }

    // A menu whose third row is the calendar button, as a customized menu
    // holds it; the last row is highlighted.
    {
        HMENU hMenu = ::CreatePopupMenu();
        ::AppendMenuA(hMenu, MF_STRING, 0xE991, "&New appointment");
        ::AppendMenuA(hMenu, MF_STRING, 0xE992, "&Today");
        ::AppendMenuA(hMenu, MF_STRING, kCalendarDateCommand, "&Date");
        ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuA(hMenu, MF_STRING, 0xE993, "&Print...");
        CZUDPToolBar host;
        // Several nested steps below can fail. One flag lets them all end in a single null report
        // for this name.
        bool shot = false;
        if (MakeGalleryToolBar(host, frame, 96, "Menu", {})) {
            auto* pMenu = new CZUDPToolbarMenuButton(0, hMenu, -1, "&Planner");
            pMenu->showText = TRUE;
            // The pointer is cleared after the delete, so the lookup further down does not go on
            // to cast a button that was never added. The bar starts with no buttons, which is why
            // the menu button is expected at index 0.
            if (host.InsertButton(pMenu) < 0) {
                delete pMenu;
                pMenu = nullptr;
            }
            frame.DockBarAtSite(&host, AFX_IDW_DOCKBAR_TOP, nullptr);
            frame.RecalcLayout();
            RepaintCalendarSheet(frame);
            pMenu = pMenu != nullptr ? static_cast<CZUDPToolbarMenuButton*>(host.GetButtonAt(0)) : nullptr;
            if (pMenu != nullptr && pMenu->OpenPopupMenu(&host) && pMenu->openPopup != nullptr) {
                CZUDPPopupMenu* pPopup = pMenu->openPopup;
                CZUDPPopupMenuBar* pRows = pPopup->GetMenuBar();
                // The row is found by its command, not by a fixed position. The new button goes in
                // at the index just vacated: if the rows follow the menu, that is index 2, and the
                // Print row stays last for the VK_END below.
                const int iRow = pRows->FindCommandIndex(kCalendarDateCommand);
                if (iRow >= 0) {
                    pRows->RemoveButton(iRow);
                    auto* pRow = new CZUDPCalendarMenuButton(kCalendarDateCommand, -1, "&Date");
                    if (pRows->InsertButton(pRow, iRow) < 0)
                        delete pRow;
                    pPopup->RecalcLayoutAndRedraw();   // takes the new row's width
                    pPopup->SendMessage(WM_KEYDOWN, VK_END);   // the last row highlighted
                    RepaintCalendarSheet(*pPopup);
                    PhotographCalendarWithPopup(photograph, "calendar-button-menu-row", frame, pPopup);
                    shot = true;
                }
                // Stands outside the row test, so a popup that opened is also ended when the date
                // row was not found.
                pMenu->CancelMode();
            }
        }
        if (!shot)
            photograph("calendar-button-menu-row", nullptr);
        // The bar's window goes before the menu handle that its button was built from.
        host.DestroyWindow();
        ::DestroyMenu(hMenu);
    }

    // The calendar torn off its button: a bar of the frame, docked under
    // the toolbar, then floating.
    std::unique_ptr<CZUDPControlBar> torn;
    if (pButton != nullptr) {
        // This popup object is never opened; it serves only to make the tear-off bar. It is freed
        // at the end of this block, while the bar lives on in torn.
        std::unique_ptr<CZUDPPopupMenu> pending(pButton->CreatePopupMenuObject());
        if (auto* pPopup = dynamic_cast<CCalendarPopup*>(pending.get()))
            torn.reset(pPopup->CreateTearOffBar(&frame, 0xE995, "Calendar"));
    }
    // Null when there was no button, no calendar popup or no bar, and both pictures are then
    // reported as null. torn keeps the ownership; pTorn only borrows.
    auto* pTorn = dynamic_cast<CZUDPCalendarBar*>(torn.get());
    if (pTorn != nullptr) {
        pTorn->SetOwner(&frame);
        pTorn->GetCalendar().SetFirstMonth(2024, 5, FALSE);
        pTorn->GetCalendar().SelectDate(COleDateTime(2024, 5, 17, 0, 0, 0), FALSE, FALSE, TRUE);
        frame.DockBarAtSite(pTorn, AFX_IDW_DOCKBAR_LEFT, nullptr);
        frame.RecalcLayout();
        RepaintCalendarSheet(frame);
        photograph("calendar-bar-torn-off-docked", frame.GetSafeHwnd());
        // The rectangle starts at x 560, to the right of the frame, which was asked to end at 520,
        // so the floating bar does not cover it.
        pTorn->FloatBar(CRect(560, 80, 800, 300), ZUDP_DM_MENU, TRUE);
        Pump();
        // Looked up only after the messages have been pumped, and it may be null, in which case
        // the picture is reported as missing.
        CZUDPMiniFrameWnd* pFloating = pTorn->GetParentMiniFrame(TRUE);
        if (pFloating != nullptr) {
            RepaintCalendarSheet(*pFloating);
            photograph("calendar-bar-torn-off-floating", pFloating->GetSafeHwnd());
        } else {
            photograph("calendar-bar-torn-off-floating", nullptr);
        }
        // The window is destroyed here, before the frame's, and the object follows when torn goes
        // out of scope.
        pTorn->DestroyWindow();
    } else {
        photograph("calendar-bar-torn-off-docked", nullptr);
        photograph("calendar-bar-torn-off-floating", nullptr);
    }
    bar.DestroyWindow();
    frame.DestroyWindow();
    g_menuAnimation = nSavedAnimation;
}

} // namespace

// Each block builds its own windows, takes its pictures and destroys the windows again, so the
// blocks do not depend on one another. A window that could not be made is passed to photograph as
// null under its usual name.
void ShootCalendarSheets(const GalleryPhotographer& photograph)
{
    // Has to come before the first calendar is made, and it lasts to the end of the function, so
    // it also covers ShootCalendarButtonsInPlace.
    ScopedSeam clock(g_plannerSeams.now, [] { return kToday; });
    {
        // The size of 10 by 10 is a placeholder: the month's measures are read from the calendar
        // once it exists, and the final size is worked out from them.
        CalendarSheet sheet(40, 40, 10, 10, TRUE);
        CZUDPCalendar& cal = sheet.m_calendar;
        // One month and the Today button below it.
        const int width = cal.m_nMonthWidth + 2;
        // Two of the 40 pixels are the frame's borders and 38 are left below the month for the
        // button. A month 150 wide and 130 high gives a frame of 152 by 170 and a calendar of 150
        // by 168.
        const int height = cal.m_nMonthHeight + 40;
        sheet.m_frame.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        cal.SetWindowPos(nullptr, 0, 0, width - 2, height - 2, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        cal.SelectDate(COleDateTime(2024, 5, 17, 0, 0, 0), FALSE, FALSE, TRUE);
        sheet.Show();
        photograph("calendar-one-month", sheet.Window());
    }
    {
        CalendarSheet sheet(40, 40, 10, 10, FALSE);
        CZUDPCalendar& cal = sheet.m_calendar;
        cal.EnableMultipleSelection(TRUE, TRUE);
        cal.EnableWeekNumbers(TRUE);
        // Measured after the week numbers are switched on, so any change they make to the month's
        // width is counted. With months 150 wide the frame is 452 and the calendar 450.
        const int width = 3 * cal.m_nMonthWidth + 2;
        const int height = 2 * cal.m_nMonthHeight + 2;
        sheet.m_frame.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        cal.SetWindowPos(nullptr, 0, 0, width - 2, height - 2, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        cal.SetFirstMonth(2024, 5, FALSE);
        CList<DATE, DATE> days;
        // The 12th is a Sunday and the 25th a Saturday, so the run fills two whole weeks; the 4th
        // of July adds a single day in another month.
        for (int d = 12; d <= 25; ++d)
            days.AddTail(double(COleDateTime(2024, 5, d, 0, 0, 0)));
        days.AddTail(double(COleDateTime(2024, 7, 4, 0, 0, 0)));
        cal.SetSelectedDates(days, FALSE, FALSE);
        // The marks carry a time of day, unlike the selected days, which stand at midnight. The
        // 14th and the 21st lie inside the selection and the other May marks outside it. The six
        // months shown run from May to October, so the mark on 31 October falls on the last day in
        // view.
        CArray<DATE, DATE> marks;
        for (int d : {2, 9, 14, 21, 30})
            marks.Add(double(COleDateTime(2024, 5, d, 10, 0, 0)));
        for (int d : {3, 18})
            marks.Add(double(COleDateTime(2024, 6, d, 10, 0, 0)));
        marks.Add(double(COleDateTime(2024, 10, 31, 9, 0, 0)));
        cal.SetMarkedDates(marks, FALSE);
        sheet.Show();
        photograph("calendar-three-by-two", sheet.Window());

        // The month list open over the second block's caption.
        CRect block;
        cal.GetMonthRect(1, block);
        // Block 1 is the second one, as the index starts at 0. Three pixels below its top edge is
        // a point within the caption.
        const CPoint caption(block.CenterPoint().x, block.top + 3);
        // Sent, not posted: the calendar has handled the click by the time the call returns, so
        // the list can be asked for on the next line.
        cal.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(caption.x, caption.y));
        if (CZUDPMonthPickerWnd* list = cal.GetMonthList()) {
            list->UpdateWindow();
            photograph("calendar-month-list", list->GetSafeHwnd());
            list->SendMessage(WM_CANCELMODE);
        } else {
            photograph("calendar-month-list", nullptr);
        }
    }
    {
        // A date control in a frame, its popup under it.
        CWnd frame;
        frame.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "date", WS_POPUP | WS_BORDER,
                       300, 100, 260, 60, nullptr, nullptr);
        CWnd edit;
        // This plain edit box is what the picture shows. The date control takes the same rectangle
        // but is created without WS_VISIBLE and serves as the popup's parent, so the text here has
        // to be kept in step with the date given to the control.
        edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "05/03/2024", WS_CHILD | WS_VISIBLE, 20, 16, 200, 24,
                      frame.GetSafeHwnd(), nullptr);
        CZUDPDateTimeCtrl control;
        control.Create(AfxRegisterWndClass(0), "", WS_CHILD, CRect(20, 16, 220, 40), &frame, 5);
        control.SetDate(double(COleDateTime(2024, 5, 3, 0, 0, 0)));
        frame.ShowWindow(SW_SHOWNA);
        frame.UpdateWindow();
        auto* popup = new CZUDPCalendar;
        popup->SetFirstMonth(2024, 5, FALSE);
        popup->SelectDate(COleDateTime(2024, 5, 3, 0, 0, 0), FALSE, FALSE, FALSE);
        popup->ShowTodayButton(TRUE);
        // Created with an empty rectangle, and no size is set here; the rectangle used for the
        // picture is read back from the window further down.
        popup->Create(WS_POPUP, CRect(0, 0, 0, 0), &control, 0);
        // The control is given the popup, which is not deleted in this function;
        // ClosePopupCalendar is called on the control once the picture has been taken and before
        // its window is destroyed.
        control.m_pPopup = popup;
        popup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        Pump();
        CRect owner, below;
        frame.GetWindowRect(owner);
        popup->GetWindowRect(below);
        CRect both;
        both.UnionRect(owner, below);
        auto picture = CompositePicture(both, {frame.GetSafeHwnd(), popup->GetSafeHwnd()});
        photograph("calendar-popup", picture ? picture->GetSafeHwnd() : popup->GetSafeHwnd());
        if (picture)
            picture->DestroyWindow();
        control.ClosePopupCalendar(COleDateTime(0.0));
        control.DestroyWindow();
        frame.DestroyWindow();
    }
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &CalendarButtonSheetProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = "TrovGalleryCalendarButtonSheet";
        ::RegisterClassA(&wc);
        // The size follows the cell constants: 130 + 4 * 110 + 8 = 578 wide and 26 + 3 * 68 + 8 =
        // 238 high. A new row or column needs a change here and in the loops of the painter.
        HWND window = ::CreateWindowExA(0, wc.lpszClassName, "Calendar buttons", WS_POPUP | WS_BORDER | WS_VISIBLE,
                                        20, 20, kButtonLabel + 4 * kButtonCell + 8, 26 + 3 * kButtonRow + 8,
                                        nullptr, nullptr, wc.hInstance, nullptr);
        photograph("calendar-menu-buttons", window);
        if (window != nullptr)
            ::DestroyWindow(window);
    }
    {
        // A calendar bar as a control of a dialog-like window.
        CWnd dialog;
        dialog.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "dialog",
                        WS_POPUP | WS_BORDER, 60, 60, 260, 240, nullptr, nullptr);
        CZUDPCalendarBar bar;
        // The calendar inside the bar is touched only if the bar was created. If not, the picture
        // is reported as null, though the dialog is still shown and destroyed.
        const BOOL made = bar.CreateControl(&dialog, CRect(12, 12, 240, 220), 1234);
        if (made) {
            bar.GetCalendar().SetFirstMonth(2024, 5, FALSE);
            bar.GetCalendar().SelectDate(COleDateTime(2024, 5, 17, 0, 0, 0), FALSE, FALSE, TRUE);
        }
        dialog.ShowWindow(SW_SHOWNA);
        dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Pump();
        photograph("calendar-bar-dialog-control", made ? dialog.GetSafeHwnd() : nullptr);
        if (made)
            bar.DestroyWindow();
        dialog.DestroyWindow();
    }
    ShootCalendarButtonsInPlace(photograph);
}
