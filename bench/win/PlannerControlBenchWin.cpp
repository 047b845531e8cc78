// trov_planner_control_bench: the planner control's repaint and its
// clipboard against their plain counterparts, in one run.  Run under Wine
// (headless):
//
//   trov_planner_control_bench [ROUNDS]      (default 7 rounds)
//
// Repaint: a five-day work-week view holding 2,000 timed appointments,
// painted by the control's paint routine (WM_PRINTCLIENT) into a 32-bit
// DIB, against plain GDI filling, framing and writing the descriptions of
// the same boxes (FillRect, FrameRect, DrawText) at the rectangles the
// view's layout produced, with the same grid lines, into the same DIB.
// Goal: 3 or less.
// Copy and paste: 500 selected appointments copied from one control and
// pasted into a second one (the clipboard's stream and text, the reading,
// placing and adding, and the receiving control's new layout), against
// bare archive calls writing the same 500 objects into a memory file
// (WriteObject) and reading them back (ReadObject).  Goal: 1.5 or less.
// The pasted copies (and the bare side's read objects) are deleted after
// each timing, outside it.
// Both sides are warmed up first and run in alternating rounds; each line
// gives the median of the rounds.
#include "bench/win/AlternatingRounds.h"
#include "bench/win/DibSurface.h"
#include "bench/win/PlannerShownBoxes.h"
#include "framework/Archive.h"
#include "framework/File.h"
#include "framework/win/DC.h"
#include "framework/win/WinApp.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/planner/ZUDPAppointmentStorage.h"
#include "ui/planner/ZUDPPlannerManagerCtrl.h"
#include "ui/planner/ZUDPPlannerViewDay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace benchrounds;

const COleDateTime kMonday(2024, 5, 6, 0, 0, 0);
const int kWidth = 1200;
const int kHeight = 900;

// A planner control in a hidden host, showing the work week of kMonday.
struct ControlFixture {
    explicit ControlFixture(int nType)
    {
        host.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, kWidth, kHeight), nullptr, 0);
        planner.m_bShowScrollBar = FALSE;
        planner.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &host, 1);
        planner.SetType(nType, FALSE);
        planner.SetDate(kMonday, FALSE);
    }
    ~ControlFixture()
    {
        planner.DestroyWindow();
        host.DestroyWindow();
    }
    CZUDPAppointment* Add(const COleDateTime& start, const COleDateTime& finish, const std::string& text)
    {
        return plannerbench::AddAppointment(planner, start, finish, text, FALSE, TRUE);
    }
    CZUDPPlannerViewDay* View() const { return dynamic_cast<CZUDPPlannerViewDay*>(planner.GetCurrentView()); }

    CWnd host;
    CZUDPPlannerManagerCtrl planner;
};

// The same grid lines, boxes and texts as the view, with plain GDI.
void PaintPlain(CDC& dc, CZUDPPlannerViewDay& view, CZUDPPlannerManagerCtrl& planner)
{
    const CRect client(0, 0, kWidth, kHeight);
    plannerbench::PlainPage page(dc, client);
    plannerbench::PaintDayGridPlain(dc, view);
    plannerbench::PaintShownBoxesPlain(dc, planner, page.fill, page.frame);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    std::printf("planner control against plain GDI and bare archive calls, median of %d rounds\n", rounds);

    // ---- repaint -------------------------------------------------------------------------------
    {
        ControlFixture fixture(CZUDPPlannerManagerCtrl::TypeWorkWeek);
        CZUDPPlannerViewDay* pView = fixture.View();
        if (fixture.planner.GetSafeHwnd() == nullptr || pView == nullptr) {
            std::printf("the planner control could not be made: no figures\n");
            return 1;
        }
        // 400 appointments a day from midnight on, one every three minutes,
        // each lasting half an hour: ten share every slot until 20:30.
        for (int i = 0; i < 2000; ++i) {
            const int k = i / 5;
            const COleDateTime start = kMonday + COleDateTimeSpan(i % 5, 0, 3 * k, 0);
            fixture.Add(start, start + COleDateTimeSpan(0, 0, 30, 0), "Check " + std::to_string(i + 1));
        }
        fixture.planner.RequeryAppointments();
        fixture.planner.AdjustLayout(FALSE);
        const CZUDPAppointmentArray& apps = fixture.planner.GetQueriedAppointments();
        const int shown = plannerbench::CountShownBoxes(fixture.planner);
        std::printf("%d days, %d appointments queried, %d boxes shown\n", int(pView->GetDayRects().GetSize()),
                    int(apps.GetSize()), shown);
        // Nothing laid out (no window could be made) would read as met.
        if (shown == 0) {
            std::printf("no boxes shown: no figures\n");
            return 1;
        }
        Surface surface(kWidth, kHeight);
        Result r = Compare(
            [&] { fixture.planner.SendMessage(WM_PRINTCLIENT, WPARAM(surface.dc.GetSafeHdc()), PRF_CLIENT); },
            [&] { PaintPlain(surface.dc, *pView, fixture.planner); }, 5, rounds);
        std::printf("work week, 2,000 appointments repainted   %9.1f us  vs plain GDI %9.1f us  ratio %5.2f  "
                    "(goal <= 3)%s\n",
                    r.candidate * 1e6, r.baseline * 1e6, r.ratio, r.ratio <= 3 ? "" : "  OVER");
    }

    // ---- copy and paste ------------------------------------------------------------------------
    {
        ControlFixture source(CZUDPPlannerManagerCtrl::TypeDay);
        ControlFixture target(CZUDPPlannerManagerCtrl::TypeDay);
        if (source.planner.GetSafeHwnd() == nullptr || target.planner.GetSafeHwnd() == nullptr) {
            std::printf("the planner controls could not be made: no figures\n");
            return 1;
        }
        source.planner.SetDate(kMonday, FALSE);
        target.planner.SetDate(kMonday + COleDateTimeSpan(7.0), FALSE);
        std::vector<CZUDPAppointment*> originals;
        for (int i = 0; i < 500; ++i) {
            const COleDateTime start = kMonday + COleDateTimeSpan(0, 0, 2 * i, 0);
            originals.push_back(source.Add(start, start + COleDateTimeSpan(0, 0, 45, 0),
                                           "Firmware check " + std::to_string(i + 1)));
        }
        source.planner.RequeryAppointments();
        source.planner.AdjustLayout(FALSE);
        for (CZUDPAppointment* app : originals)
            source.planner.SelectAppointment(app, TRUE, FALSE);
        const COleDateTime place = kMonday + COleDateTimeSpan(7, 8, 0, 0);

        auto controls = [&] {
            if (!source.planner.EditCopy() || !target.planner.EditPaste(place))
                std::printf("copy or paste failed\n");
        };
        auto clearTarget = [&] { target.planner.RemoveAllAppointments(FALSE); };
        std::vector<CObject*> read;
        auto bare = [&] {
            CMemFile file(4096);
            {
                CArchive ar(&file, CArchive::store, 4096);
                for (CZUDPAppointment* app : originals)
                    ar.WriteObject(app);
                ar.Close();
            }
            file.SeekToBegin();
            CArchive ar(&file, CArchive::load, 4096);
            for (size_t i = 0; i < originals.size(); ++i)
                read.push_back(ar.ReadObject(RUNTIME_CLASS(CZUDPAppointment)));
        };
        auto clearBare = [&] {
            for (CObject* p : read)
                delete p;
            read.clear();
        };
        for (int i = 0; i < 2; ++i) {
            Time(controls, 1);
            clearTarget();
            Time(bare, 1);
            clearBare();
        }
        INT_PTR pasted = 0;
        auto countPasted = [&] {
            CZUDPAppointmentArray all;
            target.planner.GetStorage()->QueryAll(all);
            pasted = all.GetSize();
        };
        std::vector<double> candidates, baselines, ratios;
        for (int round = 0; round < rounds; ++round) {
            double c = 0, b = 0;
            if (round % 2 == 0) {
                c = Time(controls, 1);
                countPasted();
                clearTarget();
                b = Time(bare, 1);
                clearBare();
            } else {
                b = Time(bare, 1);
                clearBare();
                c = Time(controls, 1);
                countPasted();
                clearTarget();
            }
            candidates.push_back(c);
            baselines.push_back(b);
            ratios.push_back(c / b);
        }
        if (pasted != INT_PTR(originals.size())) {
            std::printf("%d of 500 appointments pasted: no figures\n", int(pasted));
            return 1;
        }
        const double ratio = Median(ratios);
        std::printf("500 appointments copied and pasted         %9.1f us  vs bare archive %9.1f us  ratio %5.2f  "
                    "(goal <= 1.5)%s\n",
                    Median(candidates) * 1e6, Median(baselines) * 1e6, ratio, ratio <= 1.5 ? "" : "  OVER");
    }
    return 0;
}
