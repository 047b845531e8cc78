// trov_dock_layout_bench: a frame's docking layout of 50 panes (27 docked
// in trees on four sides, 10 as tabs of 5 tabbed panes, 5 floating and 8
// auto-hidden) saved and loaded through the dock manager, against bare
// RegCreateKeyEx / RegSetValueEx and RegOpenKeyEx / RegQueryValueEx of
// exactly the keys, values and bytes the library wrote (read back from the
// registry after a library save).  Goal: 2 or less.
//
// Run under Wine:
//
//   trov_dock_layout_bench [ROUNDS] [damaged]   (default 7 rounds; "damaged":
//                                               the damaged values alone)
//
// The library side is SaveState then LoadState (which reads the archive and
// makes the sliders and floating frames it names); the loaded layout is
// applied outside the timing so that every round starts from the same
// frame (its time is printed for information).  Both sides are warmed up and run in alternating rounds; each
// round's ratio library / bare is printed with the median.  Everything is
// written below HKCU\Software\TROVconf Tests\DockLayoutBench and removed at
// the end.
//
// Then damaged layout values against the good one: a frame of six panes
// (tests/common/ui/SixPaneLayoutFrame.h) loads the value it saves and three
// damaged copies of it (two read whole, one of them with a slider 16,384
// pixels thick; one refused), as a frame's
// start-up loads a layout: LoadState, ApplyLoadedState when the value was
// read, the posted messages dispatched and the frame laid out.  Each load
// starts from the frame made afresh (outside the timing); the good value
// and each damaged one alternate, warmed up, three loads a side a round,
// and the median ratio damaged / good is printed.  Goal: 3 or less.
#include "bench/win/AlternatingRounds.h"
#include "bench/win/RegistryBaseline.h"
#include "framework/String.h"
#include "framework/win/FrameworkSeams.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ui/SixPaneLayoutFrame.h"
#include "tests/common/ui/SixPaneLayoutValues.h"
#include "ui/docking/ZUDPAutoHideBars.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kRoot = "Software\\TROVconf Tests\\DockLayoutBench";
const char* const kBareRoot = "Software\\TROVconf Tests\\DockLayoutBench-Bare";

using benchrounds::Now;
using benchrounds::TimeAlternately;

using benchrounds::Median;

class CBenchPane : public CZUDPDockingControlBar {};

struct Layout {
    CZUDPFrameWnd frame;
    std::vector<std::unique_ptr<CBenchPane>> panes;
    std::vector<CZUDPTabbedControlBar*> tabbed;  // delete themselves

    CBenchPane* Pane(UINT nID)
    {
        panes.push_back(std::make_unique<CBenchPane>());
        CBenchPane* pPane = panes.back().get();
        CString name;
        name.Format("Pane %u", nID);
        if (!pPane->CreateBar(name, &frame, CRect(0, 0, 140, 120), TRUE, nID, WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20,
                              0x0F))
            std::abort();
        pPane->SetDockableSides(CBRS_ALIGN_ANY);
        return pPane;
    }

    BOOL Build()
    {
        if (!frame.CreateEx(0, nullptr, "Docking layout", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1400, 1000), nullptr, 0))
            return FALSE;
        CZUDPDockManager& dock = *frame.GetDockManager();
        dock.EnableDocking(CBRS_ALIGN_ANY);
        dock.EnableAutoHidePanes(CBRS_ALIGN_ANY);
        UINT nID = 100;
        // 27 docked panes: a tree of 7 on each side but one of 6.
        const DWORD sides[] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM};
        for (int s = 0; s < 4; ++s) {
            const int nCount = s == 3 ? 6 : 7;
            CBenchPane* pFirst = Pane(nID++);
            pFirst->DockToFrameSide(sides[s], nullptr, FALSE);
            CBenchPane* pPrev = pFirst;
            for (int i = 1; i < nCount; ++i) {
                CBenchPane* pPane = Pane(nID++);
                const DWORD dwBeside =
                    (sides[s] == CBRS_ALIGN_LEFT || sides[s] == CBRS_ALIGN_RIGHT) ? CBRS_ALIGN_BOTTOM : CBRS_ALIGN_RIGHT;
                pPane->DockBesidePane(i % 2 ? pPrev : pFirst, dwBeside);
                pPrev = pPane;
            }
        }
        // 5 tabbed panes of two tabs each, docked beside the left group.
        for (int t = 0; t < 5; ++t) {
            auto* pTabbed = new CZUDPTabbedControlBar(TRUE);
            if (!pTabbed->CreateBar("", &frame, CRect(0, 0, 160, 140), TRUE, (UINT)-1,
                                    WS_CHILD | WS_VISIBLE | CBRS_LEFT))
                std::abort();
            tabbed.push_back(pTabbed);
            pTabbed->AddPaneAsTab(Pane(nID++), TRUE, FALSE, TRUE);
            pTabbed->AddPaneAsTab(Pane(nID++), TRUE, FALSE, TRUE);
            pTabbed->DockBesidePane(panes.front().get(), CBRS_ALIGN_BOTTOM);
        }
        // 5 floating panes.
        for (int f = 0; f < 5; ++f)
            Pane(nID++)->FloatBar(CRect(300 + 40 * f, 200 + 30 * f, 480 + 40 * f, 380 + 30 * f), ZUDP_DM_MENU, TRUE);
        // 8 auto-hidden panes, each on a strip of its side.
        for (int a = 0; a < 8; ++a) {
            CBenchPane* pPane = Pane(nID++);
            pPane->DockToFrameSide(sides[a % 4], nullptr, FALSE);
            if (pPane->SetAutoHideMode(TRUE, sides[a % 4], nullptr, FALSE) == nullptr)
                std::abort();
        }
        frame.RecalcLayout();
        return TRUE;
    }
    ~Layout()
    {
        for (auto& pane : panes)
            if (::IsWindow(pane->GetSafeHwnd()))
                pane->DestroyWindow();
        frame.DestroyWindow();
    }
};

// The layout value the last library save wrote.
std::vector<BYTE> LayoutBytes()
{
    std::string key = std::string(kRoot) + "\\ZUDPDockManager-0";
    DWORD size = 0;
    if (::RegGetValueA(HKEY_CURRENT_USER, key.c_str(), "DockingCBAndSliders", RRF_RT_REG_BINARY, nullptr, nullptr,
                       &size) != ERROR_SUCCESS)
        return {};
    std::vector<BYTE> bytes(size);
    if (::RegGetValueA(HKEY_CURRENT_USER, key.c_str(), "DockingCBAndSliders", RRF_RT_REG_BINARY, nullptr,
                       bytes.data(), &size) != ERROR_SUCCESS)
        return {};
    bytes.resize(size);
    return bytes;
}

double g_saveTime = 0;
double g_applyTime = 0;

double LibrarySaveLoad(CZUDPDockManager& dock, const CString& profile)
{
    const double start = Now();
    if (!dock.SaveState(profile, 0))
        std::abort();
    g_saveTime = Now() - start;
    if (!dock.LoadState(profile, 0))
        std::abort();
    const double elapsed = Now() - start;
    dock.ApplyLoadedState();
    g_applyTime = Now() - start - elapsed;
    return elapsed;
}

double BareSaveLoad(const std::vector<trovtest::RegistryValue>& values)
{
    return trovbench::TimeBareRegistrySaveLoad(values, kRoot, kBareRoot);
}

// --- damaged values of the six-pane frame ------------------------------------

const char* const kSixPaneRoot = "Software\\TROVconf Tests\\DockLayoutBench\\SixPanes";

// The seconds of one load of the value by the six-pane frame, made afresh;
// read answers whether the value was read whole.
double TimeSixPaneLoad(const std::vector<unsigned char>& value, BOOL* pRead = nullptr)
{
    const CString profile = CString(kSixPaneRoot) + "\\";
    trovtest::SixPaneLayoutFrame site;
    // The panes' own states are the frame's; the layout value is the one
    // given.
    if (!site.Build() || !site.Dock().SaveState(profile, 0))
        std::abort();
    const std::string key = std::string(kSixPaneRoot) + "\\ZUDPDockManager-0";
    if (::RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), "DockingCBAndSliders", REG_BINARY, value.data(),
                          DWORD(value.size())) != ERROR_SUCCESS)
        std::abort();
    trovtest::PumpPending();
    const double start = Now();
    const BOOL bRead = site.Load(profile, [] { trovtest::PumpPending(); });
    const double elapsed = Now() - start;
    if (pRead != nullptr)
        *pRead = bRead;
    return elapsed;
}

double TimeSixPaneLoads(const std::vector<unsigned char>& value)
{
    double total = 0;
    for (int i = 0; i < 3; ++i)
        total += TimeSixPaneLoad(value);
    return total;
}

// Damaged / good, median of the rounds; prints each round.
void CompareDamagedLoads(int rounds)
{
    // What the loads saw when the values were recorded: the cursor away
    // from every window, no key held, the window-update lock granted.
    ScopedSeam<BOOL(HWND)> lockSeam(g_dockingSeams.lockWindowUpdate, [](HWND) { return TRUE; });
    ScopedSeam<BOOL(POINT*)> cursorSeam(g_frameworkSeams.cursorPos, [](POINT* p) {
        p->x = -1000;
        p->y = -1000;
        return TRUE;
    });
    ScopedSeam<SHORT(int)> keySeam(g_frameworkSeams.keyState, [](int) { return SHORT(0); });
    // The right-hand group's slider 16,384 pixels thick (its thickness is
    // the 4-byte value at 44).
    const std::vector<unsigned char> thickSlider = trovtest::WithInt32At(trovtest::kSixPaneLayoutGood, 44, 0x4000);
    const struct {
        const char* name;
        const std::vector<unsigned char>& value;
    } damaged[] = {{"read whole", trovtest::kSixPaneLayoutSlow},
                   {"refused", trovtest::kSixPaneLayoutRefused},
                   {"with a slider 16,384 px thick", thickSlider}};
    for (const auto& row : damaged) {
        BOOL bGood = FALSE, bDamaged = FALSE;
        TimeSixPaneLoad(trovtest::kSixPaneLayoutGood, &bGood);
        TimeSixPaneLoad(row.value, &bDamaged);
        if (!bGood)
            std::abort();
        std::printf("six-pane frame, damaged value %s (%zu bytes, %s) against the good one (%zu bytes)\n", row.name,
                    row.value.size(), bDamaged ? "read" : "refused", trovtest::kSixPaneLayoutGood.size());
        TimeSixPaneLoads(trovtest::kSixPaneLayoutGood);
        TimeSixPaneLoads(row.value);
        std::vector<double> ratios;
        TimeAlternately(
            rounds, [&] { return TimeSixPaneLoads(row.value); },
            [&] { return TimeSixPaneLoads(trovtest::kSixPaneLayoutGood); },
            [&](int round, double damagedTime, double goodTime) {
                ratios.push_back(damagedTime / goodTime);
                std::printf("round %d: damaged %.1f ms, good %.1f ms (3 loads each), ratio %.2f\n", round + 1,
                            damagedTime * 1000, goodTime * 1000, damagedTime / goodTime);
            });
        std::printf("median ratio, damaged value %s / good value: %.2f (goal <= 3)\n", row.name, Median(ratios));
    }
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kSixPaneRoot);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    if (argc > 2 && std::string(argv[2]) == "damaged") {
        CompareDamagedLoads(rounds);
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kRoot);
        ::RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TROVconf Tests");
        return 0;
    }
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kRoot);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kBareRoot);
    const CString profile = CString(kRoot) + "\\";
    std::vector<double> ratios;
    {
        Layout layout;
        if (!layout.Build())
            return 1;
        CZUDPDockManager& dock = *layout.frame.GetDockManager();
        if (!dock.SaveState(profile, 0))
            return 1;
        std::vector<trovtest::RegistryValue> values;
        trovtest::CollectRegistryValues(HKEY_CURRENT_USER, kRoot, values);
        const size_t nBytes = trovbench::StoredBytes(values);
        std::printf("docking layout: %zu panes, %zu values, %zu bytes\n", layout.panes.size(), values.size(), nBytes);
        // Every round saves what the previous one applied: once the frame's
        // first layout was applied, the same bytes each time.
        std::vector<BYTE> previous = LayoutBytes();
        int nSame = 0;
        std::vector<double> applied;
        for (int i = 0; i < 3; ++i) {
            LibrarySaveLoad(dock, profile);
            BareSaveLoad(values);
        }
        TimeAlternately(
            rounds, [&] { return LibrarySaveLoad(dock, profile); }, [&] { return BareSaveLoad(values); },
            [&](int round, double library, double bare) {
                ratios.push_back(library / bare);
                applied.push_back(g_applyTime);
                const std::vector<BYTE> saved = LayoutBytes();
                nSame += saved == previous;
                previous = saved;
                std::printf("round %d: library %.3f ms (save %.3f ms), bare %.3f ms, ratio %.2f; apply %.3f ms\n",
                            round + 1, library * 1000, g_saveTime * 1000, bare * 1000, library / bare,
                            g_applyTime * 1000);
            });
        std::printf("applying the loaded layout: median %.1f ms; a round saved what the round before saved in %d "
                    "of %d rounds\n",
                    Median(applied) * 1000, nSame, rounds);
    }
    std::printf("median ratio, docking layout saved and loaded / bare registry: %.2f (goal <= 2)\n", Median(ratios));
    CompareDamagedLoads(rounds);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kRoot);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kBareRoot);
    ::RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TROVconf Tests");
    return 0;
}
