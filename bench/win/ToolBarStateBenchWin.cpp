// trov_toolbar_state_bench: the saved state of 20 docked toolbars of 30
// buttons each (a separator after every fifth), saved and loaded through the
// workspace as at the end and the start of a run, against bare
// RegCreateKeyEx / RegSetValueEx and RegOpenKeyEx / RegQueryValueEx of
// exactly the keys, values and bytes the library wrote (read back from the
// registry after a library save).  Goal: 1.5 or less.
//
// Run under Wine:
//
//   trov_toolbar_state_bench [ROUNDS]      (default 7 rounds)
//
// Both sides are warmed up and run in alternating rounds; each round's
// ratio library / bare is printed with the median.  Everything is written
// below HKCU\Software\TROVconf Tests\ToolBarStateBench and removed at the
// end.
#include "bench/win/AlternatingRounds.h"
#include "bench/win/RegistryBaseline.h"
#include "framework/String.h"
#include "framework/win/WinApp.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/docking/ZUDPFrameImpl.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPWorkspace.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kCompany = "TROVconf Tests\\ToolBarStateBench";
const char* const kRoot = "Software\\TROVconf Tests\\ToolBarStateBench";
const char* const kBareRoot = "Software\\TROVconf Tests\\ToolBarStateBench-Bare";
const UINT kBars = 20;
const int kButtons = 30;

using benchrounds::Now;
using benchrounds::TimeAlternately;

class CBenchApp : public CWinApp, public CZUDPWorkspace {
public:
    CBenchApp() : CWinApp("ToolBarStateBench") { SetRegistryKey(kCompany); }
};

using trovtest::RegistryValue;

double BareSaveLoad(const std::vector<RegistryValue>& values)
{
    return trovbench::TimeBareRegistrySaveLoad(values, kRoot, kBareRoot);
}

CZUDPToolBar* MakeBar(CFrameWnd& frame, UINT nID)
{
    auto* pBar = new CZUDPToolBar;
    if (!pBar->CreatePane(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER, CRect(0, 0, 10, 10), &frame, nID,
                          ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK))
        std::abort();
    CString name;
    name.Format("Bar %u", nID);
    pBar->SetWindowText(name);
    for (int i = 0; i < kButtons; ++i) {
        if (i % 6 == 5) {
            pBar->InsertSeparator();
            continue;
        }
        CString text;
        text.Format("Command %d", i);
        pBar->InsertButton(new CZUDPToolbarButton(nID * 100 + UINT(i), i, text, FALSE, TRUE));
    }
    pBar->SetDockableSides(CBRS_ALIGN_ANY);
    return pBar;
}

double g_saveTime = 0;

double LibrarySaveLoad(CBenchApp& app, CZUDPFrameWnd& frame)
{
    const double start = Now();
    app.SaveState(nullptr, &frame.GetFrameImpl());
    g_saveTime = Now() - start;
    app.LoadState(nullptr, &frame.GetFrameImpl());
    return Now() - start;
}

using benchrounds::Median;

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kRoot);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kBareRoot);
    CBenchApp app;
    std::vector<double> ratios;
    {
        CZUDPFrameWnd frame;
        if (!frame.Create(nullptr, "Toolbar state", WS_OVERLAPPEDWINDOW, CRect(30, 30, 830, 630)))
            return 1;
        std::vector<std::unique_ptr<CZUDPToolBar>> bars;
        for (UINT i = 0; i < kBars; ++i) {
            bars.emplace_back(MakeBar(frame, 100 + i));
            frame.DockBarAtSite(bars.back().get(), AFX_IDW_DOCKBAR_TOP, nullptr);
        }
        frame.RecalcLayout();

        app.SaveState(nullptr, &frame.GetFrameImpl());
        std::vector<RegistryValue> values;
        trovtest::CollectRegistryValues(HKEY_CURRENT_USER, kRoot, values);
        const size_t nBytes = trovbench::StoredBytes(values);
        std::printf("toolbar state: %u bars of %d buttons, %zu values, %zu bytes\n", kBars, kButtons, values.size(),
                    nBytes);
        for (int i = 0; i < 3; ++i) {
            LibrarySaveLoad(app, frame);
            BareSaveLoad(values);
        }
        TimeAlternately(
            rounds, [&] { return LibrarySaveLoad(app, frame); }, [&] { return BareSaveLoad(values); },
            [&](int round, double library, double bare) {
                ratios.push_back(library / bare);
                std::printf("round %d: library %.3f ms (save %.3f ms), bare %.3f ms, ratio %.2f\n", round + 1,
                            library * 1000, g_saveTime * 1000, bare * 1000, library / bare);
            });
        frame.DestroyWindow();
    }
    std::printf("median ratio, toolbar state saved and loaded / bare registry: %.2f (goal <= 1.5)\n",
                Median(ratios));
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kRoot);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kBareRoot);
    ::RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TROVconf Tests");
    return 0;
}
