// trov_smart_docking_bench: hit tests of the docking guides against the
// bare region tests they stand on, in one run.  Run under Wine (headless):
//
//   trov_smart_docking_bench [ROUNDS]      (default 7 rounds)
//
// The guides of a 900 by 700 frame show all four side markers and the
// central group (centre on) in the middle.  10,000 cursor positions sweep
// across the frame, half along the middle row and half down the middle
// column, so they pass over all nine markers as a dragging cursor would.
// The candidate is the guides' OnMouseMove for each point (the walk from
// the centre down to the side markers, highlighting the one hit); the
// baseline asks PtInRegion of the same nine marker regions in the same
// order, each moved by its window's place, stopping at the first hit.
// Goal: 1.5 or less.  The run measures the flat look (1) and the alpha
// look (2), whose highlight changes are pushed into layered windows at
// once.  Both sides are warmed up and run in alternating
// rounds; the line gives the medians of the rounds.
#include "bench/win/AlternatingRounds.h"
#include "framework/win/WinApp.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPSmartDockingManager.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace benchrounds;

struct Region {
    HRGN hRgn;
    CPoint origin;
};

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    std::printf("median of %d rounds\n", rounds);

    int nFailures = 0;
    for (int nTheme : {1, 2}) {
        CZUDPDockManager::SetGlobalDockMode(128, nTheme);
        CZUDPFrameWnd frame;
        frame.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0);
        CWnd dragged;
        dragged.CreateEx(0, AfxRegisterWndClass(0), "dragged", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0);
        CZUDPSmartDockingManager guides;
        guides.Create(&frame);
        guides.SetOuterRect(CRect(0, 0, 900, 700));
        guides.ShowGuides(&dragged);
        guides.MoveCentralGroup(CRect(0, 0, 900, 700), 1, CBRS_ALIGN_ANY);
        guides.ShowCentralGroup(TRUE, CBRS_ALIGN_ANY);

        // The same regions, from the centre down, each with its window's place.
        std::vector<Region> regions;
        for (int i = kGuideCentre; i >= 0; --i) {
            CZUDPSmartDockingMarker* pMarker = guides.GetMarker(i);
            const CPoint origin =
                i >= kGuideCentralLeft ? guides.GetCentralGroup()->GetScreenPos() : pMarker->GetScreenPos();
            regions.push_back({HRGN(pMarker->GetShape().m_hObject), origin});
        }

        std::vector<CPoint> points;
        for (int i = 0; i < 5000; ++i)
            points.emplace_back(i * 900 / 5000, 350);
        for (int i = 0; i < 5000; ++i)
            points.emplace_back(450, i * 700 / 5000);

        int hitsGuides = 0;
        int hitsRegions = 0;
        const Result r = Compare(
            [&] {
                hitsGuides = 0;
                for (const CPoint& pt : points) {
                    guides.OnMouseMove(pt);
                    hitsGuides += guides.m_nMarker != -1;
                }
            },
            [&] {
                hitsRegions = 0;
                for (const CPoint& pt : points) {
                    for (const Region& region : regions) {
                        if (::PtInRegion(region.hRgn, pt.x - region.origin.x, pt.y - region.origin.y)) {
                            ++hitsRegions;
                            break;
                        }
                    }
                }
            },
            1, rounds);
        std::printf("look %d: 10,000 guide hit tests: %.3f ms, PtInRegion on the nine regions %.3f ms, ratio %.2f "
                    "(goal 1.5 or less); points on a marker %d and %d\n",
                    nTheme, r.candidate * 1e3, r.baseline * 1e3, r.ratio, hitsGuides, hitsRegions);
        nFailures += hitsGuides != hitsRegions;
        guides.Destroy();
        dragged.DestroyWindow();
        frame.DestroyWindow();
    }
    return nFailures == 0 ? 0 : 1;
}
