// A ribbon element of the program's own that repeats its command while the
// mouse holds it, used with the system's own mouse through the program's
// loop: the command ends the frame, and with it the ribbon, on a repeat
// step.  The frame goes, the program goes on, and nothing of the ribbon is
// touched after it went (the frame, the ribbon with it, is made where a
// read of its memory after its free faults).  The system's input goes to
// the desktop of the thread that sends it: the suite runs on a desktop of
// its own.
#include "framework/win/WindowHelpers.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/SystemInputScriptWin.h"
#include "tests/ui/ribbon/RibbonShownElements.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonButton.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr UINT kRepeatedCommand = 0x9A01;

// A button that repeats its command while it is held, as a program's
// "step" button does.
class CRepeatingButton : public CZUDPRibbonButton {
public:
    CRepeatingButton() : CZUDPRibbonButton(kRepeatedCommand, "Step") {}
    BOOL WantsAutoRepeat(int& nPeriod) override
    {
        nPeriod = 50;
        return TRUE;
    }
    BOOL OnAutoRepeat() override
    {
        CZUDPRibbonBar* pRibbon = GetOwningRibbonBar();
        CWnd* pFrame = pRibbon != nullptr ? pRibbon->GetParent() : nullptr;
        if (pFrame != nullptr)
            pFrame->SendMessage(WM_COMMAND, kRepeatedCommand);
        return TRUE;
    }
};

// The program's frame: its command ends it on the repeat step it is armed
// for; it goes with its window.
class CEndingFrame : public CZUDPFrameWnd {
public:
    int m_nRuns = 0;
    int m_nEndAt = 3;
    int* m_pRunsSeen = nullptr;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CZUDPFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        auto* pHome = new CZUDPRibbonCategory(&m_wndRibbon, "Home", 0, 0);
        pHome->AddPanel("Steps")->Add(new CRepeatingButton);
        m_wndRibbon.AddCategory(pHome);
        if (!m_wndRibbon.Create(this))
            return -1;
        m_wndRibbon.SetActiveCategory(pHome);
        return 0;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && LOWORD(wParam) == kRepeatedCommand) {
            ++m_nRuns;
            if (m_pRunsSeen != nullptr)
                *m_pRunsSeen = m_nRuns;
            if (m_nRuns == m_nEndAt)
                DestroyWindow();
            return 0;
        }
        return CZUDPFrameWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()

    CZUDPRibbonBar m_wndRibbon;

public:
    CZUDPRibbonBar& Ribbon() { return m_wndRibbon; }
};

BEGIN_MESSAGE_MAP(CEndingFrame, CZUDPFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

} // namespace

// The button held with the system's mouse; the third repeat ends the
// frame.  Twice.
TEST(RibbonAutoRepeatLoopTest, AHeldButtonWhoseRepeatedCommandEndsTheFrameTouchesNothingOfTheRibbonAfter)
{
    trovtest::InitFrameworkForTests();
    trovtest::CScriptedApp app("Repeated command that ends the frame");
    // The program's main window, which stays.
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_OVERLAPPED | WS_VISIBLE, 700, 40, 120, 80, nullptr,
                              nullptr));
    trovtest::CSystemInputScript script(app);
    HWND hFrame = nullptr;
    CEndingFrame* pFrame = nullptr;
    int nRuns = 0;
    for (int nRun = 1; nRun <= 2; ++nRun) {
        script.Prefix("run " + std::to_string(nRun) + ": ");
        script.Row("the frame with its ribbon", [&] {
            {
                trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
                pFrame = new CEndingFrame;
            }
            pFrame->m_pRunsSeen = &nRuns;
            nRuns = 0;
            app.Check(pFrame->Create(nullptr, "Steps", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(40, 40, 640, 400)) !=
                          FALSE,
                      "the frame was not made");
            hFrame = pFrame->GetSafeHwnd();
            pFrame->ShowWindow(SW_SHOW);
            pFrame->UpdateWindow();
            ::SetForegroundWindow(hFrame);
        });
        script.MoveOnto("the Step button", [&] {
            if (!IsLiveWindow(hFrame))
                return CPoint(-1, -1);
            CZUDPBaseRibbonElement* pStep = pFrame->Ribbon().FindByID(kRepeatedCommand, TRUE, TRUE);
            return pStep != nullptr ? trovtest::ScreenPointOf(pStep, false) : CPoint(-1, -1);
        });
        script.HoldUntil("the Step button", "the frame gone", [&] { return !::IsWindow(hFrame); });
        script.Expect("the command ran three times, the program goes on", [&] {
            app.Check(nRuns == 3, "the command ran " + std::to_string(nRuns) + " times");
            app.Check(IsLiveWindow(host.GetSafeHwnd()), "the program's window went");
            const long nLeft = trovtest::FreedBlocksFaultOnThisThread::LiveBlocksMadeInside();
            app.Check(nLeft == 0, std::to_string(nLeft) + " blocks of the frame are left");
        });
    }
    trovtest::RunScriptThenClose(app, script, host);
    if (IsLiveWindow(hFrame))
        ::DestroyWindow(hFrame);
}
