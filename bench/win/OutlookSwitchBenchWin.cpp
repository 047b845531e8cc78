// trov_outlook_switch_bench: switching the active page of an Outlook bar
// against plain window calls on the same windows, in one run.  Run under
// Wine (headless):
//
//   trov_outlook_switch_bench [ROUNDS]      (default 7 rounds)
//
// An Outlook bar in the normal look holds 10 pages of 20 large icon buttons
// each (no page-change animation).  The candidate activates every page in
// turn (the navigation window hides the old page, lays itself out, shows
// the new page and sizes it one pixel wider and back, so that it lays its
// buttons out).  The baseline does the same to the same tab windows with
// bare ShowWindow (SW_HIDE, SW_SHOW) and SetWindowPos calls in the same
// order, over the page area.  Goal: 2 or less.
// Both sides are warmed up first and run in alternating rounds; the line
// gives the median of the rounds' ratios.
#include "bench/win/AlternatingRounds.h"
#include "framework/win/WinApp.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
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
const int kButtons = 20;

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);

    CZUDPFrameWnd frame;
    if (!frame.CreateEx(0, nullptr, "Outlook", WS_OVERLAPPEDWINDOW, CRect(0, 0, 700, 600), nullptr, 0)) {
        std::fprintf(stderr, "trov_outlook_switch_bench: no frame\n");
        return 1;
    }
    frame.ShowWindow(SW_SHOWNA);
    frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    std::vector<std::unique_ptr<CZUDPOutlookBarPane>> pages; // outlive the bar's windows
    CZUDPOutlookBar bar;
    if (!bar.CreateOutlookBar("Shortcuts", &frame, CRect(0, 0, 200, 560), 900, WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0)) {
        std::fprintf(stderr, "trov_outlook_switch_bench: no bar\n");
        return 1;
    }
    bar.SetWindowPos(nullptr, 0, 0, 200, 560, SWP_NOZORDER | SWP_NOACTIVATE);
    CZUDPOutlookWnd& wnd = *bar.GetOutlookWnd();
    const LPCSTR icons[] = {IDI_APPLICATION, IDI_INFORMATION, IDI_WARNING, IDI_QUESTION, IDI_ERROR};
    for (int p = 0; p < kPages; ++p) {
        pages.push_back(std::make_unique<CZUDPOutlookBarPane>());
        const std::string title = "Page " + std::to_string(p + 1);
        if (!pages.back()->CreatePage(&bar, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, 910 + UINT(p), 0)) {
            std::fprintf(stderr, "trov_outlook_switch_bench: no page\n");
            return 1;
        }
        for (int b = 0; b < kButtons; ++b) {
            const std::string label = "Machine " + std::to_string(b + 1);
            pages.back()->AddIconButton(::LoadIconA(nullptr, icons[b % 5]), label.c_str(), 1000 + UINT(b), -1, TRUE);
        }
        wnd.AppendTab(pages.back().get(), title.c_str(), -1, TRUE);
    }
    if (wnd.GetTabCount() != kPages) {
        std::fprintf(stderr, "trov_outlook_switch_bench: %d pages\n", wnd.GetTabCount());
        return 1;
    }
    wnd.ActivateTab(0);
    CRect rectPage;
    wnd.GetPageArea(rectPage);

    int iActive = 0;
    auto activate = [&] {
        for (int i = 0; i < kPages; ++i) {
            iActive = (iActive + 1) % kPages;
            wnd.ActivateTab(iActive);
        }
    };
    // The same tab windows, the same calls, nothing else.
    int iShown = 0;
    auto plain = [&] {
        for (int i = 0; i < kPages; ++i) {
            CWnd* pOld = wnd.GetTabWindow(iShown);
            iShown = (iShown + 1) % kPages;
            CWnd* pNew = wnd.GetTabWindow(iShown);
            pOld->ShowWindow(SW_HIDE);
            pNew->ShowWindow(SW_SHOW);
            pNew->SetWindowPos(nullptr, rectPage.left, rectPage.top, rectPage.Width() + 1, rectPage.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
            pNew->SetWindowPos(nullptr, rectPage.left, rectPage.top, rectPage.Width(), rectPage.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
        }
    };
    std::printf("Outlook page switch against plain window calls, median of %d rounds\n", rounds);
    Result r = Compare(activate, plain, 3, rounds);
    std::printf("ActivateTab, %d pages x %d buttons %9.1f us  vs ShowWindow/SetWindowPos %9.1f us  ratio %5.2f  "
                "(goal <= 2)%s\n",
                kPages, kButtons, r.candidate * 1e6 / kPages, r.baseline * 1e6 / kPages, r.ratio,
                r.ratio <= 2 ? "" : "  OVER");

    frame.DestroyWindow();
    return 0;
}
