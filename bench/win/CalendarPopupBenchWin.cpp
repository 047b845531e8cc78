// trov_calendar_popup_bench: opening and closing the calendar of a calendar
// menu button against a plain popup window holding the system's month
// calendar, in one run.  Run under Wine (headless):
//
//   trov_calendar_popup_bench [ROUNDS]      (default 7 rounds)
//
// Candidate: the button on a toolbar opens its calendar popup (creation of
// the popup and its calendar bar, layout, the shadow when menus have one),
// the popup and its calendar are painted once through WM_PRINTCLIENT into a
// 32-bit DIB, and the popup is closed and destroyed.  Baseline: a WS_POPUP
// window of the same outer size holding SysMonthCal32 of the same size is
// created, the month calendar painted through WM_PRINTCLIENT into the same
// DIB, and the window destroyed.  Menu animation is off (it waits on
// purpose).  Goal: 2 or less.
// Both sides are warmed up first and run in alternating rounds; the line
// gives the median of the rounds.
#include "bench/win/AlternatingRounds.h"
#include "bench/win/DibSurface.h"
#include "framework/win/DC.h"
#include "framework/win/WinApp.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/planner/ZUDPCalendarMenuButton.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace benchrounds;

void Drain()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_DATE_CLASSES};
    ::InitCommonControlsEx(&controls);
    g_menuAnimation = 0;

    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 80), nullptr, 0);
    CZUDPToolBar bar;
    if (!bar.CreateBar(&host)) {
        std::printf("the toolbar could not be made\n");
        return 1;
    }
    bar.SetOwner(&host);
    auto* made = new CZUDPCalendarMenuButton(0xE990, -1, "Date");
    made->SetDate(COleDateTime(2024, 5, 17, 0, 0, 0), FALSE);
    if (bar.InsertButton(made) < 0) {
        delete made;
        std::printf("the calendar button could not be added\n");
        return 1;
    }
    auto* button = static_cast<CZUDPCalendarMenuButton*>(bar.GetButtonAt(bar.GetCount() - 1));
    button->SetRect(CRect(2, 2, 62, 24));

    // One opening to learn the popup's size; no popup reads as no figures.
    if (!button->OpenPopupMenu(&bar) || button->openPopup == nullptr) {
        std::printf("the calendar popup did not open: no figures\n");
        return 1;
    }
    CRect outer;
    button->openPopup->GetWindowRect(outer);
    CRect inner;
    auto* opened = dynamic_cast<CCalendarPopup*>(button->openPopup);
    if (opened == nullptr) {
        std::printf("the button opened something else than its calendar: no figures\n");
        return 1;
    }
    opened->GetCalendarBar().GetCalendar().GetClientRect(inner);
    button->CancelMode();
    Drain();

    WNDCLASSA plain = {};
    plain.lpfnWndProc = &::DefWindowProcA;
    plain.hInstance = ::GetModuleHandleA(nullptr);
    plain.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    plain.lpszClassName = "TrovBenchPlainPopup";
    ::RegisterClassA(&plain);

    Surface surface(std::max(outer.Width(), 1), std::max(outer.Height(), 1));
    const HDC dc = surface.dc.GetSafeHdc();
    int failures = 0;
    auto candidate = [&] {
        if (!button->OpenPopupMenu(&bar) || button->openPopup == nullptr) {
            ++failures;
            return;
        }
        CZUDPPopupMenu* popup = button->openPopup;
        popup->SendMessage(WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT);
        if (auto* calendarPopup = dynamic_cast<CCalendarPopup*>(popup))
            calendarPopup->GetCalendarBar().GetCalendar().SendMessage(WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT);
        button->CancelMode();
        Drain();
    };
    auto baseline = [&] {
        HWND frame = ::CreateWindowExA(WS_EX_TOOLWINDOW, "TrovBenchPlainPopup", "", WS_POPUP | WS_BORDER, outer.left, outer.top,
                                       outer.Width(), outer.Height(), host.GetSafeHwnd(), nullptr,
                                       ::GetModuleHandleA(nullptr), nullptr);
        HWND calendar = ::CreateWindowExA(0, MONTHCAL_CLASSA, "", WS_CHILD | WS_VISIBLE, 0, 0, inner.Width(),
                                          inner.Height(), frame, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        if (frame == nullptr || calendar == nullptr)
            ++failures;
        ::ShowWindow(frame, SW_SHOWNOACTIVATE);
        ::SendMessageA(calendar, WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT);
        ::DestroyWindow(frame);
        Drain();
    };
    std::printf("calendar popup (%d x %d, calendar %d x %d) opened, painted and closed against a popup with "
                "SysMonthCal32 of the same size, median of %d rounds\n",
                outer.Width(), outer.Height(), inner.Width(), inner.Height(), rounds);
    const Result r = Compare(candidate, baseline, 20, rounds);
    if (failures != 0) {
        std::printf("%d openings failed: no figures\n", failures);
        return 1;
    }
    std::printf("open, paint, close: popup %.3f ms, SysMonthCal32 popup %.3f ms, ratio %.2f (goal 2 or less)%s\n",
                r.candidate * 1000.0, r.baseline * 1000.0, r.ratio, r.ratio <= 2 ? "" : "  OVER");
    // The share of the menu shadow (its windows and the screen copy
    // under them).
    const BOOL shadows = g_menuShadows;
    g_menuShadows = FALSE;
    const Result bare = Compare(candidate, baseline, 20, rounds);
    g_menuShadows = shadows;
    std::printf("  without the menu shadow: popup %.3f ms, ratio %.2f\n", bare.candidate * 1000.0, bare.ratio);
    bar.DestroyWindow();
    host.DestroyWindow();
    return 0;
}
