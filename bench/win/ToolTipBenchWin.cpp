// trov_tooltip_bench: the library's tooltip and task-pane drawing against
// the system's tooltip and plain GDI, in one run.  Run under Wine (headless):
//
//   trov_tooltip_bench [ROUNDS]      (default 7 rounds)
//
//   - a tooltip with a label and a three-line description, shown by its
//     tracked tool (the system control measures and places it, and the
//     library's tip measures and places itself on the show notification)
//     and its picture painted into a DIB, then hidden again, against a
//     plain system tooltip with the same label as its bold title and the
//     description as its text, wrapped at the same width, shown, painted
//     and hidden in the same way (goal 3.0 or less: see bench/README.md);
//     the library's time per show stays as information (the goal was once
//     under 5 ms), as does its ratio against measuring and drawing the two
//     texts with plain DrawText;
//   - 200 task-pane items (label tasks and command links) through the visual
//     manager against FillRect and DrawText of the same rectangles and texts
//     (goal 1.5 or less).
// Both sides are warmed up first and run in alternating rounds; each line
// gives the median of the rounds.
#include "bench/win/AlternatingRounds.h"
#include "bench/win/DibSurface.h"
#include "framework/win/WinApp.h"
#include "framework/win/DC.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPToolTipCtrl.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/ribbon/ZUDPTasksPane.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using benchrounds::Now;

using benchrounds::Median;

double Time(const std::function<void()>& run, int repeats)
{
    const double start = Now();
    for (int i = 0; i < repeats; ++i)
        run();
    return (Now() - start) / repeats;
}

using benchrounds::Surface;

// The library's tip shown and painted against the system's tip doing the
// same (bench/README.md tells how this ratio restates the former goal of
// 5 ms).
const double kTipGoal = 3.0;

const char kLabel[] = "Install Application";
const char kDescription[] = "Installs an application file on every selected machine, then stops the runtime "
                            "and restarts it with the install type chosen.";

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    CZUDPVisualManager* vm = CZUDPVisualManager::GetActiveManager();

    // The tooltips: each a tracked tool of an owner of its own.  A round
    // shows a tip by its tool (the system control measures and places it
    // and tells the owner, whose notification the library's tip takes to
    // measure and place itself), paints it into a DIB and hides it again.
    CWnd owner, plainOwner;
    owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0);
    plainOwner.CreateEx(0, AfxRegisterWndClass(0), "plain owner", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0);
    CZUDPToolTipCtrl tip;
    tip.Create(&owner, TTS_ALWAYSTIP | TTS_NOPREFIX);
    TOOLINFOA ti = {};
    ti.cbSize = sizeof(ti);
    ti.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    ti.hwnd = owner.GetSafeHwnd();
    ti.uId = 1;
    ti.lpszText = (LPSTR)kLabel;
    tip.SendMessage(TTM_ADDTOOLA, 0, (LPARAM)&ti);
    Surface tipSurface(400, 200);
    auto showAndPaint = [&] {
        tip.SetDescription(kDescription);
        tip.SendMessage(TTM_TRACKACTIVATE, TRUE, (LPARAM)&ti);
        tip.SendMessage(WM_PRINTCLIENT, (WPARAM)tipSurface.dc.GetSafeHdc(), PRF_CLIENT);
        tip.SendMessage(TTM_TRACKACTIVATE, FALSE, (LPARAM)&ti);
    };
    // The plain tip wraps its text at the width the library's tip takes.
    tip.SetDescription(kDescription);
    tip.SendMessage(TTM_TRACKACTIVATE, TRUE, (LPARAM)&ti);
    CRect shown;
    tip.GetWindowRect(shown);
    tip.SendMessage(TTM_TRACKACTIVATE, FALSE, (LPARAM)&ti);
    HWND plainTip = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                      plainOwner.GetSafeHwnd(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
    TOOLINFOA plainInfo = ti;
    plainInfo.hwnd = plainOwner.GetSafeHwnd();
    plainInfo.lpszText = (LPSTR)kDescription;
    ::SendMessageA(plainTip, TTM_ADDTOOLA, 0, (LPARAM)&plainInfo);
    ::SendMessageA(plainTip, TTM_SETTITLEA, TTI_NONE, (LPARAM)kLabel);
    ::SendMessageA(plainTip, TTM_SETMAXTIPWIDTH, 0, std::max(100, shown.Width() - 8));
    Surface plainSurface(400, 200);
    auto plainShowAndPaint = [&] {
        ::SendMessageA(plainTip, TTM_TRACKACTIVATE, TRUE, (LPARAM)&plainInfo);
        ::SendMessageA(plainTip, WM_PRINTCLIENT, (WPARAM)plainSurface.dc.GetSafeHdc(), PRF_CLIENT);
        ::SendMessageA(plainTip, TTM_TRACKACTIVATE, FALSE, (LPARAM)&plainInfo);
    };
    auto plainText = [&] {
        CDC& dc = tipSurface.dc;
        CFont* old = dc.SelectObject(&g_uiEnvironment.m_fontBold);
        CRect label(0, 0, 400, 0), description(0, 0, 200, 0);
        dc.DrawText(kLabel, -1, label, DT_CALCRECT | DT_SINGLELINE);
        dc.SelectObject(&g_uiEnvironment.m_fontStatus);
        dc.DrawText(kDescription, -1, description, DT_CALCRECT | DT_WORDBREAK);
        dc.FillSolidRect(CRect(0, 0, 210, 60), ::GetSysColor(COLOR_INFOBK));
        dc.SelectObject(&g_uiEnvironment.m_fontBold);
        dc.DrawText(kLabel, -1, CRect(4, 2, 400, 20), DT_SINGLELINE);
        dc.SelectObject(&g_uiEnvironment.m_fontStatus);
        dc.DrawText(kDescription, -1, CRect(4, 20, 204, 60), DT_WORDBREAK);
        dc.SelectObject(old);
    };

    // 200 task-pane items.
    CZUDPTasksPane pane;
    pane.AddGroup("Machines", FALSE);
    for (int i = 0; i < 200; ++i)
        pane.AddTask(0, i % 3 == 0 ? "A label task" : "Discover machines", -1, i % 3 == 0 ? 0 : 100 + i);
    CZUDPTasksPaneGroup* pGroup = pane.GetGroup(0);
    for (int i = 0; i < 200; ++i)
        pGroup->GetTask(i)->m_rect = CRect(10, i * 20, 250, i * 20 + 18);
    Surface taskSurface(260, 4000);
    auto managerTasks = [&] {
        vm->FillTasksPaneBackground(&taskSurface.dc, CRect(0, 0, 260, 4000));
        for (int i = 0; i < 200; ++i)
            vm->DrawTask(&taskSurface.dc, pGroup->GetTask(i), nullptr, i == 5, FALSE);
    };
    auto plainTasks = [&] {
        CDC& dc = taskSurface.dc;
        dc.FillSolidRect(CRect(0, 0, 260, 4000), g_uiEnvironment.m_colorWindow);
        dc.SetBkMode(TRANSPARENT);
        for (int i = 0; i < 200; ++i) {
            CZUDPTasksPaneTask* pTask = pGroup->GetTask(i);
            CFont* old = dc.SelectObject(&g_uiEnvironment.m_fontRegular);
            dc.SetTextColor(g_uiEnvironment.m_colorWindowText);
            CRect rect = pTask->m_rect;
            rect.left += 5;
            dc.DrawText(pTask->m_strName, rect, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
            dc.SelectObject(old);
        }
    };

    for (int i = 0; i < 20; ++i) {
        showAndPaint();
        plainShowAndPaint();
        plainText();
        managerTasks();
        plainTasks();
    }
    std::vector<double> tipTimes, plainTipTimes, tipRatios, textRatios, taskRatios;
    benchrounds::TimeAlternately(
        rounds, [&] { return Time(showAndPaint, 50); }, [&] { return Time(plainShowAndPaint, 50); },
        [&](int, double library, double plain) {
            tipTimes.push_back(library * 1000.0);
            plainTipTimes.push_back(plain * 1000.0);
            tipRatios.push_back(library / plain);
        });
    benchrounds::TimeAlternately(
        rounds, [&] { return Time(showAndPaint, 50); }, [&] { return Time(plainText, 50); },
        [&](int, double library, double text) { textRatios.push_back(library / text); });
    benchrounds::TimeAlternately(
        rounds, [&] { return Time(managerTasks, 20); }, [&] { return Time(plainTasks, 20); },
        [&](int, double manager, double plain) { taskRatios.push_back(manager / plain); });
    // The former measure, for information: the show notification sent by
    // hand to the shown tip, then its picture painted.
    std::vector<double> notifiedTimes;
    tip.SetDescription(kDescription);
    tip.SendMessage(TTM_TRACKACTIVATE, TRUE, (LPARAM)&ti);
    auto notifyAndPaint = [&] {
        tip.SetDescription(kDescription);
        NMHDR hdr = {tip.GetSafeHwnd(), 1, (UINT)TTN_SHOW};
        owner.SendMessage(WM_NOTIFY, 1, (LPARAM)&hdr);
        tip.SendMessage(WM_PRINTCLIENT, (WPARAM)tipSurface.dc.GetSafeHdc(), PRF_CLIENT);
    };
    for (int r = 0; r < rounds; ++r)
        notifiedTimes.push_back(Time(notifyAndPaint, 50) * 1000.0);
    tip.SendMessage(TTM_TRACKACTIVATE, FALSE, (LPARAM)&ti);
    const double tipRatio = Median(tipRatios);
    printf("tooltip shown and painted, 3-line description: %.3f ms vs the system tooltip %.3f ms, ratio %.2f "
           "(goal <= %.1f)%s\n",
           Median(tipTimes), Median(plainTipTimes), tipRatio, kTipGoal, tipRatio <= kTipGoal ? "" : "  OVER");
    printf("tooltip shown and painted: %.2fx measuring and drawing its texts with plain DrawText (information)\n",
           Median(textRatios));
    printf("tooltip from the show notification to painted: %.3f ms (information; the former goal was under 5 ms)\n",
           Median(notifiedTimes));
    printf("200 task-pane items through the manager vs FillRect+DrawText: %.2fx (goal <= 1.5)\n", Median(taskRatios));
    ::DestroyWindow(plainTip);
    tip.DestroyWindow();
    owner.DestroyWindow();
    plainOwner.DestroyWindow();
    return 0;
}
