// trov_mdi_tabs_bench: the MDI client area's tabs against the common tab
// control, and its saved tab groups loaded from damaged values against the
// good value, in one run.  Run under Wine (headless):
//
//   trov_mdi_tabs_bench [ROUNDS] [COPIES]   (default 7 rounds, no copies)
//
// An MDI frame with MDI tabs holds 100 tabbed children.  The candidate
// empties the strip of MDI tabs and lets UpdateMDITabs take every child up
// again (each child's text read, its tab appended, the frame laid out);
// the baseline empties a common tab control and inserts the same 100
// labels.  Goal: 2 or less.
//
// Damaged saved tab groups: an MDI frame of 640x480 with tab groups loads
// its "MDITabsState" value (LoadMDIState, then the messages the load left
// are dispatched): two damaged copies of a value of two groups and four
// documents (a group's rectangle reaching hundreds of millions of pixels
// away), each against the good value itself.  A damaged value may cost no
// more than a small factor of a good one of its size.  Goal: 3 or less.
// With COPIES, that many damaged copies of the good value besides (the
// same copies every run: 1 to 4 bytes overwritten, a bit flipped, or a
// piece of the value copied into it): each copy the client area accepts
// is loaded against a load of the good value right after it, and a copy
// over 3 times is timed in four more pairs, whose median ratio counts.
// The line gives how many were accepted, how many stay over 3 times, and
// the largest ratio.
// The values are written below HKCU\Software\TROVconf Tests\MdiTabsBench
// and removed at the end.
//
// Both sides are warmed up first and run in alternating rounds; each line
// gives the median of the rounds' ratios.
#include "bench/win/AlternatingRounds.h"
#include "framework/win/WinApp.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ui/MdiTabGroupValues.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace benchrounds;

const int kChildren = 100;

std::string Label(int i) { return "Machine " + std::to_string(i + 1) + ".lmx"; }

const char* const kStateRoot = "Software\\TROVconf Tests\\MdiTabsBench";

// A child showing the document it was opened on; it goes with its window.
class CBenchDocumentChild : public CZUDPMDIChildWnd {
public:
    explicit CBenchDocumentChild(LPCTSTR lpszPath) : m_strPath(lpszPath) {}
    CString GetDocumentPathName() override { return m_strPath; }

protected:
    void PostNcDestroy() override { delete this; }

private:
    CString m_strPath;
};

// An MDI frame that opens every stored document as a tabbed child.
class CBenchDocumentFrame : public CZUDPMDIFrameWnd {
public:
    CZUDPMDIChildWnd* CreateDocumentWindow(LPCTSTR lpszPath, CObject*) override { return Open(lpszPath); }
    CZUDPMDIChildWnd* OpenChildForDocument(LPCTSTR lpszPath, CObject*) override { return Open(lpszPath); }

private:
    CZUDPMDIChildWnd* Open(LPCTSTR lpszPath)
    {
        auto* pChild = new CBenchDocumentChild(lpszPath);
        const DWORD dwStyle = (WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW) & ~WS_SYSMENU;
        return pChild->Create(nullptr, lpszPath, dwStyle, CFrameWnd::rectDefault, this) ? pChild : nullptr;
    }
};

// Writes one stored value below the bench's root; the profile to load it.
CString PlantState(const char* name, const trovtest::SavedBytes& bytes)
{
    const CString profile = CString(kStateRoot) + "\\" + name + "\\";
    HKEY hKey = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, profile + "MDIClientArea-0", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                          &hKey, nullptr) != ERROR_SUCCESS)
        std::abort();
    ::RegSetValueExA(hKey, "MDITabsState", 0, REG_BINARY, bytes.data(), DWORD(bytes.size()));
    ::RegCloseKey(hKey);
    return profile;
}

// The good value damaged one way, the same way for the same seed: 1 to 4
// bytes overwritten, one bit flipped, or a piece of up to 64 bytes of it
// copied in at another place.  what says which.
trovtest::SavedBytes DamagedCopy(const trovtest::SavedBytes& good, unsigned& seed, std::string& what)
{
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFFFFu;
    };
    trovtest::SavedBytes bytes = good;
    char text[96];
    const size_t at = next() % bytes.size();
    switch (next() % 3) {
    case 0: {
        const unsigned value = next() | (next() << 24);
        const unsigned count = 1 + next() % 4;
        for (unsigned k = 0; k < count && at + k < bytes.size(); ++k)
            bytes[at + k] = (unsigned char)(value >> (8 * k));
        std::snprintf(text, sizeof text, "%u bytes at %zu overwritten with %08x", count, at, value);
        break;
    }
    case 1: {
        const unsigned bit = next() % 8;
        bytes[at] ^= (unsigned char)(1u << bit);
        std::snprintf(text, sizeof text, "bit %u of byte %zu flipped", bit, at);
        break;
    }
    default: {
        const size_t from = next() % good.size();
        const size_t length = std::min<size_t>(1 + next() % 64, good.size() - from);
        bytes.insert(bytes.begin() + std::ptrdiff_t(at), good.begin() + std::ptrdiff_t(from),
                     good.begin() + std::ptrdiff_t(from + length));
        std::snprintf(text, sizeof text, "%zu bytes from %zu copied in at %zu", length, from, at);
        break;
    }
    }
    what = text;
    return bytes;
}

// The frame whose client area loads the saved tab groups: an MDI frame of
// 640 x 480 with tab groups on.
struct TabGroupLoads {
    CBenchDocumentFrame frame;
    BOOL bLoaded = FALSE;

    bool Make()
    {
        if (!frame.Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)))
            return false;
        frame.ShowWindow(SW_SHOWNA);
        frame.EnableMDITabGroups(TRUE);
        return true;
    }
    ~TabGroupLoads()
    {
        if (::IsWindow(frame.GetSafeHwnd())) {
            frame.m_bClosing = TRUE;
            frame.DestroyWindow();
        }
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kStateRoot);
    }
    // The value stored under the profile loaded, and what the load posted
    // handled; bLoaded says whether it was accepted.
    std::function<void()> Load(const CString& profile)
    {
        return [this, profile] {
            bLoaded = frame.LoadMDIState(profile);
            trovtest::PumpPending();
        };
    }
};

// The two damaged values against the good one, then (with nCopies) that
// many damaged copies of the good value, each accepted one against a load
// of the good value right after it.
int CompareDamagedLoads(int rounds, int nCopies)
{
    TabGroupLoads loads;
    if (!loads.Make()) {
        std::fprintf(stderr, "trov_mdi_tabs_bench: no frame of tab groups\n");
        return 1;
    }
    const trovtest::SavedBytes good = trovtest::MdiTabGroupsGood();
    const auto loadGood = loads.Load(PlantState("good", good));
    const struct {
        const char* name;
        CString profile;
    } damaged[] = {
        {"wide group", PlantState("wide", trovtest::MdiTabGroupsWideGroup())},
        {"tall group", PlantState("tall", trovtest::MdiTabGroupsTallGroup())},
    };
    std::printf("Saved tab groups, damaged against good, median of %d rounds\n", rounds);
    int nFailed = 0;
    for (const auto& value : damaged) {
        const auto loadDamaged = loads.Load(value.profile);
        BOOL bAllLoaded = TRUE;
        Result r = Compare(
            [&] {
                loadDamaged();
                bAllLoaded = bAllLoaded && loads.bLoaded;
            },
            loadGood, 1, rounds);
        std::printf("LoadMDIState, %-10s         %9.1f ms  vs good value       %9.1f ms  ratio %5.2f  (goal <= 3)%s\n",
                    value.name, r.candidate * 1e3, r.baseline * 1e3, r.ratio, r.ratio <= 3 ? "" : "  OVER");
        if (!bAllLoaded) {
            std::fprintf(stderr, "trov_mdi_tabs_bench: the %s value was refused\n", value.name);
            ++nFailed;
        }
    }
    if (nCopies > 0) {
        unsigned seed = 2026;
        int nAccepted = 0, nOver = 0;
        double worst = 0;
        for (int i = 0; i < nCopies; ++i) {
            std::string what;
            const auto loadCopy = loads.Load(PlantState("copy", DamagedCopy(good, seed, what)));
            const double copy = Time(loadCopy, 1);
            if (!loads.bLoaded)
                continue;   // a refused value changes nothing
            ++nAccepted;
            double ratio = copy / Time(loadGood, 1);
            if (ratio > 3) {
                // Timed again, in pairs, before it counts.
                std::vector<double> ratios;
                for (int k = 0; k < 4; ++k) {
                    const double again = Time(loadCopy, 1);
                    ratios.push_back(again / Time(loadGood, 1));
                }
                ratio = Median(ratios);
            }
            worst = std::max(worst, ratio);
            if (ratio > 3) {
                ++nOver;
                std::printf("  copy %d (%s): ratio %.2f\n", i, what.c_str(), ratio);
            }
        }
        std::printf("%d damaged copies: %d accepted, %d of them over 3 times the good value's load, largest ratio "
                    "%.2f\n",
                    nCopies, nAccepted, nOver, worst);
    }
    loadGood();
    if (!loads.bLoaded || loads.frame.GetClientArea().GetTabGroups().GetCount() != 2) {
        std::fprintf(stderr, "trov_mdi_tabs_bench: the good value did not load as two groups\n");
        ++nFailed;
    }
    return nFailed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    ::InitCommonControls();
    const int nCopies = argc > 2 ? std::max(0, std::atoi(argv[2])) : 0;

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
    return CompareDamagedLoads(rounds, nCopies);
}
