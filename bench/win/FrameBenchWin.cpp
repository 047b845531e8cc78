// trov_frame_bench: two figures of the library's single-document frame.
//
//  1. The frame's state saved and loaded through the workspace (10 docked
//     toolbars, 3 user-defined toolbars, 2 torn-off bars, the window
//     placement) against bare RegCreateKeyEx / RegSetValueEx and
//     RegOpenKeyEx / RegQueryValueEx of exactly the keys, values and bytes
//     the library wrote (read back from the registry after a library save).
//     Goal: 2 or less.
//  2. The custom caption's non-client paint (WM_NCPAINT through the frame
//     implementation and a recording visual manager that fills the caption
//     and its buttons) against GetWindowDC and FillRect of the same
//     rectangles.  Goal: 1.5 or less.
//
// Run under Wine:
//
//   trov_frame_bench [ROUNDS]      (default 7 rounds)
//
// With TROV_FRAME_BENCH_PARTS set, the load's parts are timed once as
// well: the torn-off bars made again, the placement, and the rest of the
// workspace's load.
//
// Both sides are warmed up and run in alternating rounds; each round's
// ratio library / bare is printed with the median.  Everything is written
// below HKCU\Software\TROVconf Tests\FrameBench and removed at the end.
#include "bench/win/AlternatingRounds.h"
#include "bench/win/RegistryBaseline.h"
#include "framework/String.h"
#include "framework/win/WinApp.h"
#include "tests/common/ui/RecordingVisualManager.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPDockBar.h"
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

const char* const kCompany = "TROVconf Tests\\FrameBench";
const char* const kRoot = "Software\\TROVconf Tests\\FrameBench";
const char* const kBareRoot = "Software\\TROVconf Tests\\FrameBench-Bare";

using benchrounds::Now;
using benchrounds::TimeAlternately;

class CBenchApp : public CWinApp, public CZUDPWorkspace {
public:
    CBenchApp() : CWinApp("FrameBench") { SetRegistryKey(kCompany); }
};

using trovtest::RegistryValue;

double BareSaveLoad(const std::vector<RegistryValue>& values)
{
    return trovbench::TimeBareRegistrySaveLoad(values, kRoot, kBareRoot);
}

CZUDPToolBar* MakeBar(CFrameWnd& frame, UINT nID, BOOL bVisible)
{
    auto* pBar = new CZUDPToolBar;
    if (!pBar->CreatePane(nullptr, WS_CHILD | (bVisible ? WS_VISIBLE : 0) | CBRS_TOP | CBRS_GRIPPER,
                          CRect(0, 0, 10, 10), &frame, nID, ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK))
        std::abort();
    CString name;
    name.Format("Bar %u", nID);
    pBar->SetWindowText(name);
    for (int i = 0; i < 12; ++i)
        pBar->InsertButton(new CZUDPToolbarButton(nID * 100 + UINT(i), -1, "Button", FALSE, TRUE));
    pBar->SetDockableSides(CBRS_ALIGN_ANY);
    return pBar;
}

double g_saveTime = 0;

double LibrarySaveLoad(CBenchApp& app, CZUDPFrameWnd& frame)
{
    const double start = Now();
    app.SaveState(nullptr, &frame.GetFrameImpl());
    g_saveTime = Now() - start;
    // The load makes the torn-off bars again, as at start-up.
    app.LoadState(nullptr, &frame.GetFrameImpl());
    return Now() - start;
}

// The custom caption's rectangles, filled by the recording manager in
// place of the base manager's (empty) drawing.
struct CaptionRects {
    CRect caption;
    std::vector<CRect> buttons;
};

CaptionRects RectsOf(CZUDPFrameImpl& impl)
{
    CaptionRects rects;
    impl.GetCaptionRect(rects.caption);
    for (POSITION pos = impl.GetCaptionButtons().GetHeadPosition(); pos != nullptr;)
        rects.buttons.push_back(static_cast<CZUDPFrameCaptionButton*>(impl.GetCaptionButtons().GetNext(pos))->m_rect);
    return rects;
}

void FillCaption(HDC hDC, const CaptionRects& rects, HBRUSH hCaption, HBRUSH hButton)
{
    ::FillRect(hDC, &rects.caption, hCaption);
    for (const CRect& rect : rects.buttons)
        ::FillRect(hDC, &rect, hButton);
}

const int kPaints = 400;

double LibraryPaint(CZUDPFrameWnd& frame)
{
    const double start = Now();
    for (int i = 0; i < kPaints; ++i)
        frame.SendMessage(WM_NCPAINT, 1);
    return Now() - start;
}

double BarePaint(CZUDPFrameWnd& frame, const CaptionRects& rects, HBRUSH hCaption, HBRUSH hButton)
{
    const double start = Now();
    for (int i = 0; i < kPaints; ++i) {
        HDC hDC = ::GetWindowDC(frame.m_hWnd);
        FillCaption(hDC, rects, hCaption, hButton);
        ::ReleaseDC(frame.m_hWnd, hDC);
    }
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

    // --- state
    std::vector<double> stateRatios;
    {
        CZUDPFrameWnd frame;
        if (!frame.Create(nullptr, "Frame state", WS_OVERLAPPEDWINDOW, CRect(30, 30, 630, 430)))
            return 1;
        std::vector<std::unique_ptr<CZUDPToolBar>> docked;
        for (UINT i = 0; i < 10; ++i) {
            docked.emplace_back(MakeBar(frame, 100 + i, TRUE));
            frame.DockBarAtSite(docked.back().get(), AFX_IDW_DOCKBAR_TOP, nullptr);
        }
        CZUDPFrameImpl& impl = frame.GetFrameImpl();
        impl.m_uiUserToolbarFirst = 0xE000;
        impl.m_uiUserToolbarLast = 0xE002;
        for (UINT i = 0; i < 3; ++i)
            impl.m_listUserDefinedToolbars.AddTail(MakeBar(frame, 0xE000 + i, TRUE));
        for (UINT i = 0; i < 2; ++i)
            impl.m_listTearOffToolbars.AddTail(MakeBar(frame, 0xE100 + i, TRUE));
        frame.RecalcLayout();

        app.SaveState(nullptr, &impl);
        std::vector<RegistryValue> values;
        trovtest::CollectRegistryValues(HKEY_CURRENT_USER, kRoot, values);
        const size_t nBytes = trovbench::StoredBytes(values);
        std::printf("state: %zu values, %zu bytes\n", values.size(), nBytes);
        for (int i = 0; i < 3; ++i) {
            LibrarySaveLoad(app, frame);
            BareSaveLoad(values);
        }
        if (std::getenv("TROV_FRAME_BENCH_PARTS") != nullptr) {
            double t = Now();
            impl.LoadTearOffBars();
            std::printf("tear-off load %.3f ms\n", (Now() - t) * 1000);
            t = Now();
            app.ReloadWindowPlacement(&frame);
            std::printf("placement %.3f ms\n", (Now() - t) * 1000);
            t = Now();
            app.EnableLoadWindowPlacement(FALSE);
            app.LoadState(nullptr, &impl);
            app.EnableLoadWindowPlacement(TRUE);
            std::printf("load without placement %.3f ms\n", (Now() - t) * 1000);
        }
        TimeAlternately(
            rounds, [&] { return LibrarySaveLoad(app, frame); }, [&] { return BareSaveLoad(values); },
            [&](int round, double library, double bare) {
                stateRatios.push_back(library / bare);
                std::printf("state round %d: library %.3f ms (save %.3f ms), bare %.3f ms, ratio %.2f\n", round + 1,
                            library * 1000, g_saveTime * 1000, bare * 1000, library / bare);
            });
        frame.DestroyWindow();
    }

    // --- custom caption paint
    std::vector<double> paintRatios;
    {
        uitest::RecordingManagerScope manager;
        manager->answers["UsesCustomCaption"] = TRUE;
        // The manager paints the whole non-client area (Windows draws none).
        manager->answers["DrawCustomFrameNonClient"] = TRUE;
        CZUDPFrameWnd frame;
        if (!frame.Create(nullptr, "Caption", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(30, 30, 630, 430)))
            return 1;
        const CaptionRects rects = RectsOf(frame.GetFrameImpl());
        HBRUSH hCaption = ::CreateSolidBrush(RGB(40, 80, 160));
        HBRUSH hButton = ::CreateSolidBrush(RGB(200, 200, 220));
        manager->instead["DrawCustomFrameNonClient"] = [&](CDC* pDC, const uitest::ManagerCall&) {
            FillCaption(pDC->m_hDC, rects, hCaption, hButton);
        };
        for (int i = 0; i < 3; ++i) {
            LibraryPaint(frame);
            BarePaint(frame, rects, hCaption, hButton);
            manager->Clear();
        }
        TimeAlternately(
            rounds, [&] { return LibraryPaint(frame); }, [&] { return BarePaint(frame, rects, hCaption, hButton); },
            [&](int round, double library, double bare) {
                manager->Clear();
                paintRatios.push_back(library / bare);
                std::printf("caption round %d: library %.3f ms, bare %.3f ms, ratio %.2f\n", round + 1, library * 1000,
                            bare * 1000, library / bare);
            });
        frame.DestroyWindow();
        ::DeleteObject(hCaption);
        ::DeleteObject(hButton);
    }

    std::printf("median ratio, frame state saved and loaded / bare registry: %.2f (goal <= 2)\n", Median(stateRatios));
    std::printf("median ratio, custom caption paint / filling its rectangles: %.2f (goal <= 1.5)\n",
                Median(paintRatios));
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kRoot);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kBareRoot);
    ::RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TROVconf Tests");
    return 0;
}
