// trov_taskspane_bench: scrolling the task pane against a list box of the
// same lines, in one run.  Run under Wine (headless):
//
//   trov_taskspane_bench [ROUNDS]      (default 7 rounds)
//
// A task pane of 20 groups of 10 tasks scrolled 200 line steps (each step
// lays the pane out and paints it into a memory DC) against a list box of
// the same 200 lines scrolled by LB_SETTOPINDEX and painted with
// WM_PRINTCLIENT into a memory DC of the same size.  Each repetition goes
// 200 steps down, the next 200 up.  Goal: 3 or less.  Both sides are warmed
// up and run in alternating rounds; the line gives the median of the
// rounds' ratios.
#include "bench/win/AlternatingRounds.h"
#include "bench/win/DibSurface.h"
#include "framework/win/DC.h"
#include "framework/win/WinApp.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/ribbon/ZUDPTasksPane.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace benchrounds;

const int kGroups = 20;
const int kTasksPerGroup = 10;
const int kSteps = 200;
const CSize kClient(240, 400);

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    std::printf("median of %d rounds\n", rounds);

    // The host stays hidden: only the benchmark's own painting happens.
    CZUDPFrameWnd host;
    if (!host.CreateEx(0, nullptr, "host", WS_POPUP, CRect(0, 0, 600, 600), nullptr, 0))
        return 1;
    CZUDPTasksPane pane;
    if (!pane.CreateBarEx(0, "Tasks", &host, CRect(CPoint(0, 0), kClient), FALSE, 4100,
                          WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F))
        return 1;
    CRect rectClient;
    pane.GetClientRect(&rectClient);
    pane.EnableScrollButtons(FALSE);
    UINT id = 100;
    for (int g = 0; g < kGroups; ++g) {
        const int n = pane.AddGroup(("Group " + std::to_string(g)).c_str());
        for (int t = 0; t < kTasksPerGroup; ++t)
            pane.AddTask(n, ("Task " + std::to_string(g * kTasksPerGroup + t)).c_str(), -1, id++);
    }
    pane.RecalcLayout(FALSE);
    if (pane.GetScrollMaximum() < kSteps)
        return 1;

    CListBox list;
    if (!list.CreateEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS,
                       CRect(CPoint(300, 0), rectClient.Size()), &host, 2))
        return 1;
    for (int i = 0; i < kGroups * kTasksPerGroup; ++i)
        list.SendMessage(LB_ADDSTRING, 0, (LPARAM)("Task " + std::to_string(i)).c_str());

    Surface paneSurface(rectClient.Width(), rectClient.Height());
    Surface listSurface(rectClient.Width(), rectClient.Height());
    bool bPaneDown = true, bListDown = true;
    auto candidate = [&] {
        for (int i = 0; i < kSteps; ++i) {
            pane.SendMessage(WM_VSCROLL, bPaneDown ? SB_LINEDOWN : SB_LINEUP, 0);
            pane.PaintBar(&paneSurface.dc);
        }
        bPaneDown = !bPaneDown;
    };
    auto baseline = [&] {
        for (int i = 0; i < kSteps; ++i) {
            const int nTop = bListDown ? i + 1 : kSteps - 1 - i;
            list.SendMessage(LB_SETTOPINDEX, WPARAM(nTop), 0);
            list.SendMessage(WM_PRINTCLIENT, (WPARAM)listSurface.dc.GetSafeHdc(), PRF_CLIENT | PRF_ERASEBKGND);
        }
        bListDown = !bListDown;
    };
    const Result scroll = Compare(candidate, baseline, 4, rounds);
    std::printf("%-46s %9.1f us  vs %-32s %9.1f us  ratio %5.2f  (goal <= 3)%s\n",
                "task pane, 200 line steps laid out + painted", scroll.candidate * 1e6,
                "list box LB_SETTOPINDEX + PRINTCLIENT", scroll.baseline * 1e6, scroll.ratio,
                scroll.ratio <= 3.0 ? "" : "  OVER");
    pane.DestroyWindow();
    list.DestroyWindow();
    host.DestroyWindow();
    return 0;
}
