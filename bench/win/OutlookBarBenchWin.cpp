// trov_outlook_bench: switching the Outlook bar's pages against showing
// and placing the same page windows by hand, in one run.  Run under Wine
// (headless):
//
//   trov_outlook_bench [ROUNDS]      (default 7 rounds)
//
// Ten pages of twenty large buttons each in a bar of the normal look
// (animation off); one repetition activates every page in turn
// (ActivateTab: the old page hidden, the buttons laid out, the new page
// shown, raised and sized so that it lays its buttons out).  The baseline
// does for the same child windows in the same order what a bare switch
// needs: ShowWindow(SW_HIDE) of the old page, ShowWindow(SW_SHOW) of the
// new one and SetWindowPos to the page area.  Goal: 2 or less.  Both sides
// are warmed up first and run in alternating rounds; the line gives the
// median of the rounds' ratios.
#include "bench/win/AlternatingRounds.h"
#include "framework/win/BarStyles.h"
#include "framework/win/WinApp.h"
#include "ui/ribbon/ZUDPOutlookBar.h"
#include "ui/ribbon/ZUDPOutlookBarPane.h"
#include "ui/ribbon/ZUDPOutlookWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace benchrounds;

const int kPages = 10;
const int kButtonsPerPage = 20;

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);

    CWnd host;
    if (!host.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 300, 700), nullptr, 0)) {
        std::fprintf(stderr, "trov_outlook_bench: no window\n");
        return 1;
    }
    CZUDPOutlookWnd::EnableAnimation(FALSE);
    CZUDPOutlookBar bar;
    if (!bar.CreateOutlookBar("Shortcuts", &host, CRect(0, 0, 220, 700), 0xE800, WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0)) {
        std::fprintf(stderr, "trov_outlook_bench: no bar\n");
        return 1;
    }
    CZUDPOutlookWnd& wnd = *bar.GetOutlookWnd();
    std::vector<std::unique_ptr<CZUDPOutlookBarPane>> pages;
    for (int p = 0; p < kPages; ++p) {
        pages.push_back(std::make_unique<CZUDPOutlookBarPane>());
        CZUDPOutlookBarPane& page = *pages.back();
        if (!page.CreatePage(&bar, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, 0x100 + UINT(p), 0)) {
            std::fprintf(stderr, "trov_outlook_bench: no page\n");
            return 1;
        }
        for (int b = 0; b < kButtonsPerPage; ++b)
            page.AddImageButton(-1, ("Command " + std::to_string(b + 1)).c_str(), 0x1000 + UINT(b), -1);
        wnd.AppendTab(&page, ("Page " + std::to_string(p + 1)).c_str(), -1, FALSE);
    }
    std::vector<CWnd*> windows;
    for (int p = 0; p < kPages; ++p)
        windows.push_back(wnd.GetTabWindow(p));

    auto switchPages = [&] {
        for (int p = 0; p < kPages; ++p)
            wnd.ActivateTab((wnd.GetActiveTabIndex() + 1) % kPages);
    };
    int nShown = 0;
    auto showPlain = [&] {
        for (int p = 0; p < kPages; ++p) {
            const int nNext = (nShown + 1) % kPages;
            CRect area;
            wnd.GetPageArea(area);
            windows[size_t(nShown)]->ShowWindow(SW_HIDE);
            windows[size_t(nNext)]->ShowWindow(SW_SHOW);
            windows[size_t(nNext)]->SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(),
                                                 SWP_NOZORDER | SWP_NOACTIVATE);
            nShown = nNext;
        }
    };

    std::printf("Outlook bar page switch against ShowWindow/SetWindowPos, median of %d rounds\n", rounds);
    Result r = Compare(switchPages, showPlain, 20, rounds);
    std::printf("%d pages of %d buttons switched     %9.1f us  vs ShowWindow/SetWindowPos %9.1f us  ratio %5.2f  (goal <= 2)%s\n",
                kPages, kButtonsPerPage, r.candidate * 1e6, r.baseline * 1e6, r.ratio, r.ratio <= 2 ? "" : "  OVER");

    bar.DestroyWindow();
    host.DestroyWindow();
    return 0;
}
