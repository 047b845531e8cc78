// trov_mdi_tabs_bench: the MDI client area's tabs against the common tab
// control, in one run.  Run under Wine (headless):
//
//   trov_mdi_tabs_bench [ROUNDS]      (default 7 rounds)
//
// An MDI frame with MDI tabs holds 100 tabbed children.  The candidate
// empties the strip of MDI tabs and lets UpdateMDITabs take every child up
// again (each child's text read, its tab appended, the frame laid out);
// the baseline empties a common tab control and inserts the same 100
// labels.  Goal: 2 or less.
// Both sides are warmed up first and run in alternating rounds; the line
// gives the median of the rounds' ratios.
#include "bench/win/AlternatingRounds.h"
#include "framework/win/WinApp.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace benchrounds;

const int kChildren = 100;

std::string Label(int i) { return "Machine " + std::to_string(i + 1) + ".lmx"; }

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    ::InitCommonControls();

    CZUDPMDIFrameWnd frame;
    if (!frame.Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 600))) {
        std::fprintf(stderr, "trov_mdi_tabs_bench: no frame\n");
        return 1;
    }
    frame.ShowWindow(SW_SHOWNA);
    frame.EnableMDITabs(TRUE);
    std::vector<std::unique_ptr<CZUDPMDIChildWnd>> children;
    std::vector<std::string> labels;
    const DWORD dwStyle = (WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW) & ~WS_SYSMENU;
    for (int i = 0; i < kChildren; ++i) {
        labels.push_back(Label(i));
        children.push_back(std::make_unique<CZUDPMDIChildWnd>());
        if (!children.back()->Create(nullptr, labels.back().c_str(), dwStyle, CFrameWnd::rectDefault, &frame)) {
            std::fprintf(stderr, "trov_mdi_tabs_bench: no child\n");
            return 1;
        }
    }
    CZUDPMainClientAreaWnd& area = frame.GetClientArea();
    CZUDPTabWnd& strip = area.GetMDITabs();
    area.UpdateMDITabs(FALSE);
    if (strip.GetTabCount() != kChildren) {
        std::fprintf(stderr, "trov_mdi_tabs_bench: %d tabs for %d children\n", strip.GetTabCount(), kChildren);
        return 1;
    }

    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 900, 80), nullptr, 0);
    HWND control = ::CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE, 0, 0, 900, 80, host.GetSafeHwnd(),
                                     nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ::SendMessageA(control, WM_SETFONT, WPARAM(g_uiEnvironment.m_fontRegular.GetSafeHandle()), FALSE);

    auto update = [&] {
        strip.RemoveEveryTab();
        area.UpdateMDITabs(FALSE);
    };
    auto insert = [&] {
        ::SendMessageA(control, TCM_DELETEALLITEMS, 0, 0);
        for (int i = 0; i < kChildren; ++i) {
            TCITEMA item = {};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<char*>(labels[size_t(i)].c_str());
            ::SendMessageA(control, TCM_INSERTITEMA, WPARAM(i), LPARAM(&item));
        }
    };
    std::printf("MDI tabs against the common tab control, median of %d rounds\n", rounds);
    Result r = Compare(update, insert, 3, rounds);
    std::printf("UpdateMDITabs, %d children       %9.1f us  vs tab control      %9.1f us  ratio %5.2f  (goal <= 2)%s\n",
                kChildren, r.candidate * 1e6, r.baseline * 1e6, r.ratio, r.ratio <= 2 ? "" : "  OVER");

    ::DestroyWindow(control);
    host.DestroyWindow();
    frame.DestroyWindow();
    return 0;
}
