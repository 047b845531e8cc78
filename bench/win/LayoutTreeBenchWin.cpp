// trov_layout_tree_bench: the layout trees of docked panes against the
// bare system calls they stand on, in one run.  Run under Wine (headless):
//
//   trov_layout_tree_bench [ROUNDS]      (default 7 rounds)
//
// 1. A frame with 50 docking panes in trees on its four sides (13, 13, 12
//    and 12 panes, nested splits, inner sliders and the four default
//    sliders): each repetition lays the four groups out again, alternately
//    wide and narrow, through the default sliders' RepositionTree in one
//    deferred batch, against one BeginDeferWindowPos / DeferWindowPos /
//    EndDeferWindowPos batch moving the same windows to the same
//    rectangles.  Goal: 2 or less.
// 2. 1,000 moves of an inner slider by MoveBy (alternately 3 pixels right
//    and left) in a tree of 12 panes; the time per move against one
//    deferred batch moving the same panes and sliders to the same
//    rectangles.  Goal: 1.2 or less (a move is that batch and its
//    arithmetic).
// Both sides are warmed up and run in alternating rounds; each line gives
// the medians of the rounds.
#include "bench/win/AlternatingRounds.h"
#include "framework/win/WinApp.h"
#include "ui/docking/ZUDPBarContainer.h"
#include "ui/docking/ZUDPBarContainerManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace benchrounds;

class CBenchPane : public CZUDPDockingControlBar {
public:
    CBenchPane() { SetMinSize(CSize(8, 8)); }
};

struct Group {
    CZUDPSlider* pSlider = nullptr;
    DWORD side = 0;
};

struct BenchFrame {
    CZUDPFrameWnd frame;
    std::vector<std::unique_ptr<CBenchPane>> panes;
    std::vector<Group> groups;
    UINT nextID = 300;

    BenchFrame() { frame.CreateEx(0, nullptr, "bench", WS_POPUP, CRect(0, 0, 1200, 900), nullptr, 0); }
    ~BenchFrame()
    {
        for (Group& g : groups)
            g.pSlider->GetManager()->HideAll();
        frame.DestroyWindow();
    }
    CBenchPane* NewPane(const CRect& rect)
    {
        panes.push_back(std::make_unique<CBenchPane>());
        panes.back()->CreateBar(0, nullptr, "pane", WS_CHILD | WS_VISIBLE, rect, &frame, nextID++, 0x0F);
        return panes.back().get();
    }
    // A group of n panes at a side: each new pane splits the one before it,
    // alternating across and along, so the tree nests.
    Group& AddGroup(DWORD side, int n, const CRect& rect)
    {
        Group g;
        g.side = side;
        g.pSlider = new CZUDPSlider;
        g.pSlider->Init(TRUE);
        g.pSlider->ReplaceBarStyle(side);
        const DWORD style = (side & 0xA000) ? CZUDPSlider::kHorizontal : CZUDPSlider::kVertical;
        g.pSlider->CreateSliderDefault(style | CZUDPSlider::kVisibleBit, CRect(0, 0, 4, 4), &frame, -1);
        g.pSlider->ReplaceBarStyle(side);
        CZUDPBarContainerManager* pManager = g.pSlider->GetManager();
        CBenchPane* pPrevious = NewPane(rect);
        pManager->AddPane(pPrevious);
        for (int i = 1; i < n; ++i) {
            CBenchPane* pPane = NewPane(CRect(0, 0, 400, 400));
            pManager->InsertPane(pPane, pPrevious, (i % 2) ? CBRS_ALIGN_RIGHT : CBRS_ALIGN_BOTTOM);
            pPrevious = pPane;
        }
        groups.push_back(g);
        return groups.back();
    }
    // The rectangles (screen) the four groups take, wide or narrow.
    CRect GroupRect(DWORD side, bool bWide) const
    {
        const int d = bWide ? 260 : 200;
        switch (side) {
        case CBRS_ALIGN_TOP:
            return CRect(0, 0, 1200, d);
        case CBRS_ALIGN_BOTTOM:
            return CRect(0, 900 - d, 1200, 900);
        case CBRS_ALIGN_LEFT:
            return CRect(0, 260, d, 640);
        default:
            return CRect(1200 - d, 260, 1200, 640);
        }
    }
    void Relayout(bool bWide)
    {
        HDWP hdwp = ::BeginDeferWindowPos(50);
        for (Group& g : groups)
            hdwp = g.pSlider->RepositionTree(GroupRect(g.side, bWide), hdwp);
        if (hdwp != nullptr)
            ::EndDeferWindowPos(hdwp);
    }
    // Every pane and slider window with its rectangle in the frame.
    std::vector<std::pair<HWND, CRect>> Snapshot()
    {
        std::vector<std::pair<HWND, CRect>> out;
        for (HWND h = ::GetWindow(frame.m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
            CRect r;
            ::GetWindowRect(h, &r);
            ::MapWindowPoints(nullptr, frame.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
            out.push_back({h, r});
        }
        return out;
    }
};

void ApplyBatch(const std::vector<std::pair<HWND, CRect>>& rects)
{
    HDWP hdwp = ::BeginDeferWindowPos(int(rects.size()));
    for (const auto& wr : rects)
        hdwp = ::DeferWindowPos(hdwp, wr.first, nullptr, wr.second.left, wr.second.top, wr.second.Width(),
                                wr.second.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    ::EndDeferWindowPos(hdwp);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    std::printf("median of %d rounds\n", rounds);

    {
        BenchFrame bench;
        bench.AddGroup(CBRS_ALIGN_TOP, 13, CRect(0, 0, 1196, 200));
        bench.AddGroup(CBRS_ALIGN_BOTTOM, 13, CRect(0, 704, 1196, 900));
        bench.AddGroup(CBRS_ALIGN_LEFT, 12, CRect(0, 260, 196, 640));
        bench.AddGroup(CBRS_ALIGN_RIGHT, 12, CRect(1004, 260, 1200, 640));
        bench.Relayout(true);
        const auto wide = bench.Snapshot();
        bench.Relayout(false);
        const auto narrow = bench.Snapshot();
        bool bWide = true;
        const Result r = Compare([&] { bench.Relayout(bWide = !bWide); },
                                 [&] { ApplyBatch((bWide = !bWide) ? wide : narrow); }, 40, rounds);
        std::printf("relayout of 50 panes in 4 trees: %.3f ms, one DeferWindowPos batch %.3f ms, ratio %.2f "
                    "(goal 2 or less)%s\n",
                    r.candidate * 1e3, r.baseline * 1e3, r.ratio, r.ratio <= 2.0 ? "" : "  OVER");
    }
    {
        BenchFrame bench;
        Group& g = bench.AddGroup(CBRS_ALIGN_LEFT, 12, CRect(0, 0, 600, 800));
        HDWP hdwp = nullptr;
        g.pSlider->GetManager()->ResizeTree(CRect(0, 0, 600, 800), hdwp);
        CZUDPBarContainer* pNode = g.pSlider->GetManager()->GetRoot()->GetFirstNode();
        CZUDPSlider* pInner = pNode != nullptr ? pNode->GetSlider() : nullptr;
        if (pInner == nullptr)
            return 1;
        const auto before = bench.Snapshot();
        pInner->MoveBy(CPoint(3, 0));
        const auto after = bench.Snapshot();
        pInner->MoveBy(CPoint(-3, 0));
        int step = 3;
        const Result r = Compare(
            [&] {
                pInner->MoveBy(CPoint(step, 0));
                step = -step;
            },
            [&] {
                ApplyBatch(step > 0 ? after : before);
                step = -step;
            },
            1000, rounds);
        std::printf("slider move in a 12-pane tree: %.4f ms a move, one batch of the same windows %.4f ms, "
                    "ratio %.2f (goal 1.2 or less)%s\n",
                    r.candidate * 1e3, r.baseline * 1e3, r.ratio, r.ratio <= 1.2 ? "" : "  OVER");
    }
    return 0;
}
