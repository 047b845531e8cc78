// trov_autohide_slide_bench: a full slide of an auto-hidden pane out of its
// strip and back in, against bare window moves over the same rectangles,
// in one run.  Run under Wine (headless):
//
//   trov_autohide_slide_bench [ROUNDS]      (default 7 rounds)
//
// A 900 by 700 frame has auto-hide at its left side and a 240-pixel pane
// pinned there.  The candidate is the pane's own slide: StartSlide out,
// 12 timer steps (WM_TIMER 2) to its shown place, StartSlide in, 12 timer
// steps (WM_TIMER 1) back behind the strip: 24 steps, each moving the pane
// and its slider.  The baseline moves two plain child windows of the same
// sizes through the same 24 pairs of rectangles (recorded from one slide)
// with bare SetWindowPos.  Goal: 2 or less.  Both sides are warmed up and
// run in alternating rounds; the line gives the medians of the rounds.
#include "bench/win/AlternatingRounds.h"
#include "framework/win/BarStyles.h"
#include "framework/win/WinApp.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using namespace benchrounds;

CRect RectInParent(CWnd* pWnd)
{
    CRect rect;
    pWnd->GetWindowRect(&rect);
    pWnd->GetParent()->ScreenToClient(&rect);
    return rect;
}

// One full slide out and back in; the rectangles of pane and slider after
// each step when asked.
int SlideOutAndBack(CZUDPDockingControlBar& pane, std::vector<std::pair<CRect, CRect>>* pSteps)
{
    int nSteps = 0;
    for (BOOL bOut : {TRUE, FALSE}) {
        pane.StartSlide(bOut, TRUE);
        const UINT_PTR id = pane.GetSlideTimer();
        while (pane.IsSliding() && nSteps < 100) {
            pane.SendMessage(WM_TIMER, id);
            ++nSteps;
            if (pSteps != nullptr)
                pSteps->push_back({RectInParent(&pane), RectInParent(pane.GetDefaultSlider())});
        }
    }
    return nSteps;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    std::printf("median of %d rounds\n", rounds);

    CZUDPFrameWnd frame;
    frame.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0);
    CZUDPDockManager& manager = *frame.GetDockManager();
    manager.EnableDocking(CBRS_ALIGN_ANY);
    manager.EnableAutoHidePanes(CBRS_ALIGN_LEFT);
    frame.RecalcLayout();
    CZUDPDockingControlBar pane;
    pane.CreateBar("Machines", &frame, CRect(0, 0, 240, 400), TRUE, 700, WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20,
                   0x0F);
    pane.DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE);
    if (pane.SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE) == nullptr) {
        std::printf("the pane could not auto-hide\n");
        return 1;
    }

    std::vector<std::pair<CRect, CRect>> steps;
    const int nSteps = SlideOutAndBack(pane, &steps);

    // The same two windows as plain children of the frame.
    CWnd plainPane, plainSlider;
    const LPCSTR cls = AfxRegisterWndClass(0);
    plainPane.CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE, steps.front().first, &frame, 901);
    plainSlider.CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE, steps.front().second, &frame, 902);

    const Result r = Compare([&] { SlideOutAndBack(pane, nullptr); },
                             [&] {
                                 for (const auto& step : steps) {
                                     const CRect& p = step.first;
                                     const CRect& s = step.second;
                                     plainPane.SetWindowPos(nullptr, p.left, p.top, p.Width(), p.Height(),
                                                            SWP_NOZORDER | SWP_NOACTIVATE);
                                     plainSlider.SetWindowPos(nullptr, s.left, s.top, s.Width(), s.Height(),
                                                              SWP_NOZORDER | SWP_NOACTIVATE);
                                 }
                             },
                             20, rounds);
    std::printf("a slide out and back (%d steps): %.3f ms, bare SetWindowPos of two windows over the same "
                "rectangles %.3f ms, ratio %.2f (goal 2 or less)\n",
                nSteps, r.candidate * 1e3, r.baseline * 1e3, r.ratio);
    plainPane.DestroyWindow();
    plainSlider.DestroyWindow();
    pane.DestroyWindow();
    frame.DestroyWindow();
    return nSteps == 24 ? 0 : 1;
}
