// The docked ribbon follows its commands' update handlers at the idle step
// of the thread's message loop, as the toolbars do: the application's loop
// (CWinApp::Run) on the main thread, and a CWinThread's loop on a thread of
// the program's own.  The frame's handlers disable one command, check a
// second and set a third's radio state; the button in the active category,
// the panel's launch button, the quick-access copy and the button beside
// the tabs (added to the bar after its creation, as a program may) read so
// after one idle pass, and a command without any handler is disabled.  A
// disabled command does not run by click, key tip, accelerator or a key tip
// typed ahead into a category that was not shown; a category that becomes
// active has its states before the next idle step; an edit disabled while
// it is being edited ends its editing without a command and gives the focus
// back; the handler turning a command back on enables it at the next pass;
// and an idle pass repaints only what changed.
//
// Everything runs inside the loop: a timer of the frame takes the script's
// next step once an idle pass has run since the last one, and the steps
// post the messages a person's mouse and keyboard produce.
#include "framework/win/WinApp.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/WaitFor.h"
#include "tests/common/ui/PaintRecorder.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonButton.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonEdit.h"
#include "ui/ribbon/ZUDPRibbonElementGroup.h"
#include "ui/ribbon/ZUDPRibbonLaunchButton.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonQuickAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr UINT ID_SEND = 0x8A01;          // enabled only while the frame allows it; F5
constexpr UINT ID_BOLD = 0x8A02;          // its handler checks it
constexpr UINT ID_ALIGN_LEFT = 0x8A03;    // its handler sets the radio state
constexpr UINT ID_ARCHIVE = 0x8A04;       // no handler of any kind
constexpr UINT ID_MAIL_OPTIONS = 0x8A05;  // the panel's launch button, enabled with Send
constexpr UINT ID_FIND = 0x8A06;          // an edit, enabled until the frame turns it off
constexpr UINT ID_PUBLISH = 0x8A07;       // in the Review tab, always disabled

// The ribbon's paints, each with the rectangle it was asked for.
using CPaintRecordingRibbon = trovtest::CPaintRecorder<CZUDPRibbonBar>;

// The program's frame: a ribbon of two tabs, its commands' handlers in the
// message map as a program writes them, an accelerator, and the script's
// timer.
class CUpdatedRibbonFrame : public CZUDPFrameWnd {
public:
    ~CUpdatedRibbonFrame() override
    {
        if (m_hAccelTable != nullptr)
            ::DestroyAcceleratorTable(m_hAccelTable);
    }

    CPaintRecordingRibbon m_wndRibbon;
    CZUDPRibbonButton* m_pSend = nullptr;
    CZUDPRibbonButton* m_pBold = nullptr;
    CZUDPRibbonButton* m_pAlignLeft = nullptr;
    CZUDPRibbonButton* m_pArchive = nullptr;
    CZUDPRibbonEdit* m_pFind = nullptr;
    CZUDPRibbonPanel* m_pMailPanel = nullptr;
    CZUDPRibbonButton* m_pPublish = nullptr;
    CZUDPBaseRibbonElement* m_pQuickSend = nullptr;   // the quick-access copy of Send
    CZUDPRibbonButton* m_pTabRowSend = nullptr;       // Send beside the tabs

    bool m_bSendAllowed = false;
    bool m_bFindAllowed = true;
    int m_nIdlePasses = 0;
    // Publish's disabled flag as the next idle pass began (-1: not asked).
    bool m_bWatchPublish = false;
    int m_nPublishDisabledAtIdle = -1;

    // The commands run since the last look.
    std::vector<UINT> TakeCommands()
    {
        std::vector<UINT> taken;
        taken.swap(m_commands);
        return taken;
    }

    // The script: each step runs at a tick of the frame's timer once an
    // idle pass has run since the step before; the last one quits.  The
    // bound is each step's, counted from the end of the step before.
    std::vector<std::function<void()>> m_steps;
    size_t m_nNextStep = 0;
    int m_nPassesAtLastStep = 0;
    DWORD m_dwStepEnded = 0;
    std::vector<std::string> m_failures;

    void Check(bool bHolds, const std::string& what)
    {
        if (!bHolds)
            m_failures.push_back("step " + std::to_string(m_nNextStep) + ": " + what);
    }

    // A click at the middle of a bar element, the mouse moved there first.
    void PostClickOn(const CZUDPBaseRibbonElement* pElement)
    {
        const CPoint pt = pElement->m_rect.CenterPoint();
        ::PostMessageA(m_wndRibbon.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
        trovtest::PostClickAt(m_wndRibbon.m_hWnd, pt);
    }
    // Keys pressed and let go, one after another, in the window that has
    // the focus now (the ribbon keeps it while its key tips are up).
    void PostKeys(const std::vector<UINT>& keys)
    {
        HWND hFocus = ::GetFocus() != nullptr ? ::GetFocus() : m_hWnd;
        for (UINT nKey : keys)
            trovtest::PostKeyPress(hFocus, nKey);
    }
    // Alt pressed and let go alone (the ribbon's key tips), then keys: the
    // ribbon has the focus once Alt is let go.
    void PostAltThen(const std::vector<UINT>& keys)
    {
        HWND hFocus = ::GetFocus() != nullptr ? ::GetFocus() : m_hWnd;
        const LPARAM scan = LPARAM(::MapVirtualKeyA(VK_MENU, 0)) << 16;
        ::PostMessageA(hFocus, WM_SYSKEYDOWN, VK_MENU, 1 | scan | LPARAM(0x20000000));
        ::PostMessageA(hFocus, WM_SYSKEYUP, VK_MENU, 1 | scan | LPARAM(0xC0000000u));
        for (UINT nKey : keys)
            trovtest::PostKeyPress(m_wndRibbon.m_hWnd, nKey);
    }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CZUDPFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        auto* pHome = new CZUDPRibbonCategory(&m_wndRibbon, "Home\nH", 0, 0);
        m_pMailPanel = pHome->AddPanel("Mail\nZM");
        m_pSend = new CZUDPRibbonButton(ID_SEND, "Send\nS");
        m_pBold = new CZUDPRibbonButton(ID_BOLD, "Bold\nB");
        m_pAlignLeft = new CZUDPRibbonButton(ID_ALIGN_LEFT, "Left\nL");
        m_pArchive = new CZUDPRibbonButton(ID_ARCHIVE, "Archive\nA");
        for (CZUDPRibbonButton* pButton : {m_pSend, m_pBold, m_pAlignLeft, m_pArchive})
            m_pMailPanel->Add(pButton);
        m_pFind = new CZUDPRibbonEdit(ID_FIND, 80, "Find\nF");
        m_pMailPanel->Add(m_pFind);
        m_pMailPanel->GetLaunchButton().SetID(ID_MAIL_OPTIONS);
        m_wndRibbon.AddCategory(pHome);
        auto* pReview = new CZUDPRibbonCategory(&m_wndRibbon, "Review\nR", 0, 0);
        m_pPublish = new CZUDPRibbonButton(ID_PUBLISH, "Publish\nP");
        pReview->AddPanel("Publish\nZP")->Add(m_pPublish);
        m_wndRibbon.AddCategory(pReview);
        if (!m_wndRibbon.Create(this))
            return -1;
        m_wndRibbon.SetActiveCategory(pHome);
        m_pSend->AddToQuickAccessToolbar(&m_wndRibbon.GetQuickAccessToolbar());
        m_pQuickSend = m_wndRibbon.GetQuickAccessToolbar().GetElement(0);
        m_pTabRowSend = new CZUDPRibbonButton(ID_SEND, "Send\nY");
        m_wndRibbon.GetTabElements().AddElement(m_pTabRowSend);
        m_wndRibbon.RecalcLayout();
        ACCEL f5 = {FVIRTKEY, VK_F5, WORD(ID_SEND)};
        m_hAccelTable = ::CreateAcceleratorTableA(&f5, 1);
        SetTimer(kScriptTimer, 10, nullptr);
        m_dwStepEnded = ::GetTickCount();
        return 0;
    }

    void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent != kScriptTimer)
            return;
        if (::GetTickCount() - m_dwStepEnded > trovtest::kEventBoundMs) {
            m_failures.push_back("the script stopped at step " + std::to_string(m_nNextStep) + " of " +
                                 std::to_string(m_steps.size()) + ": no idle pass came within the bound");
            Quit();
            return;
        }
        if (m_nIdlePasses <= m_nPassesAtLastStep)
            return;
        if (m_nNextStep >= m_steps.size()) {
            Quit();
            return;
        }
        m_nPassesAtLastStep = m_nIdlePasses;
        m_steps[m_nNextStep++]();
        m_dwStepEnded = ::GetTickCount();
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The thread's idle step sends it to the frame before its
        // descendants; the pass is over when the next message comes.
        if (message == WM_IDLEUPDATECMDUI) {
            ++m_nIdlePasses;
            if (m_bWatchPublish) {
                m_bWatchPublish = false;
                m_nPublishDisabledAtIdle = m_pPublish->IsDisabled() ? 1 : 0;
            }
        }
        return CZUDPFrameWnd::WindowProc(message, wParam, lParam);
    }

    void OnSend() { m_commands.push_back(ID_SEND); }
    void OnBold() { m_commands.push_back(ID_BOLD); }
    void OnAlignLeft() { m_commands.push_back(ID_ALIGN_LEFT); }
    void OnMailOptions() { m_commands.push_back(ID_MAIL_OPTIONS); }
    void OnFind() { m_commands.push_back(ID_FIND); }
    void OnPublish() { m_commands.push_back(ID_PUBLISH); }
    void OnUpdateSend(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bSendAllowed); }
    void OnUpdateBold(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    void OnUpdateAlignLeft(CCmdUI* pCmdUI) { pCmdUI->SetRadio(TRUE); }
    void OnUpdateFind(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bFindAllowed); }
    void OnUpdatePublish(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

    DECLARE_MESSAGE_MAP()

private:
    enum { kScriptTimer = 0x51 };
    std::vector<UINT> m_commands;

    void Quit()
    {
        KillTimer(kScriptTimer);
        ::PostQuitMessage(0);
    }
};

BEGIN_MESSAGE_MAP(CUpdatedRibbonFrame, CZUDPFrameWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_COMMAND(ID_SEND, OnSend)
    ON_COMMAND(ID_BOLD, OnBold)
    ON_COMMAND(ID_ALIGN_LEFT, OnAlignLeft)
    ON_COMMAND(ID_MAIL_OPTIONS, OnMailOptions)
    ON_COMMAND(ID_FIND, OnFind)
    ON_COMMAND(ID_PUBLISH, OnPublish)
    ON_UPDATE_COMMAND_UI(ID_SEND, OnUpdateSend)
    ON_UPDATE_COMMAND_UI(ID_MAIL_OPTIONS, OnUpdateSend)
    ON_UPDATE_COMMAND_UI(ID_BOLD, OnUpdateBold)
    ON_UPDATE_COMMAND_UI(ID_ALIGN_LEFT, OnUpdateAlignLeft)
    ON_UPDATE_COMMAND_UI(ID_FIND, OnUpdateFind)
    ON_UPDATE_COMMAND_UI(ID_PUBLISH, OnUpdatePublish)
END_MESSAGE_MAP()

// The script every loop runs, over the frame.
void WriteScript(CUpdatedRibbonFrame& f)
{
    using Elements = std::vector<std::pair<const char*, CZUDPBaseRibbonElement*>>;
    auto sendElements = [&f]() -> Elements {
        return {{"Send in its panel", f.m_pSend},
                {"the panel's launch button", &f.m_pMailPanel->GetLaunchButton()},
                {"the quick-access copy of Send", f.m_pQuickSend},
                {"Send beside the tabs", f.m_pTabRowSend}};
    };
    auto expectSend = [&f, sendElements](bool bEnabled, const char* when) {
        for (const auto& element : sendElements()) {
            f.Check(element.second != nullptr && !element.second->m_rect.IsRectEmpty(),
                    std::string(element.first) + " is shown");
            if (element.second != nullptr)
                f.Check(element.second->IsDisabled() == !bEnabled,
                        std::string(element.first) + (bEnabled ? " is enabled " : " is disabled ") + when);
        }
    };
    // The commands since the step before are exactly these.
    auto expectCommands = [&f](const std::vector<UINT>& expected, const std::string& what) {
        const std::vector<UINT> ran = f.TakeCommands();
        f.Check(ran == expected, what + " (commands run:" + trovtest::ListedCommands(ran) + ")");
    };
    auto focusOnTheEdit = [&f] {
        return f.m_pFind->GetEditCtrl() != nullptr && ::GetFocus() == f.m_pFind->GetEditCtrl()->m_hWnd;
    };

    f.m_steps = {
        // One idle pass has run: every command reads what its handler says.
        [&f, expectSend] {
            expectSend(false, "after the first idle pass");
            f.Check(f.m_pBold->IsChecked() && !f.m_pBold->IsDisabled(), "Bold is checked and enabled");
            f.Check(f.m_pAlignLeft->IsRadio() && f.m_pAlignLeft->IsChecked(), "Left has the radio state, checked");
            f.Check(f.m_pArchive->IsDisabled(), "Archive, without a handler, is disabled");
            f.Check(!f.m_pFind->IsDisabled(), "Find is enabled");
            f.m_wndRibbon.painted.clear();
        },
        // Two passes that change nothing repaint nothing.
        [] {},
        [&f, sendElements] {
            f.Check(f.m_wndRibbon.painted.empty(), "idle passes that changed nothing repainted the ribbon " +
                                                       std::to_string(f.m_wndRibbon.painted.size()) + " times");
            for (const auto& element : sendElements())
                if (element.second != nullptr)
                    f.PostClickOn(element.second);
        },
        [&f, expectCommands] {
            expectCommands({}, "clicks on the disabled Sends run nothing");
            f.PostAltThen({'1'});
        },
        [&f, expectCommands] {
            expectCommands({}, "the key tip of the disabled quick-access copy runs nothing");
            f.PostKeys({VK_ESCAPE, VK_ESCAPE});
        },
        [&f] { f.PostAltThen({'Y'}); },
        [&f, expectCommands] {
            expectCommands({}, "the key tip of the disabled Send beside the tabs runs nothing");
            f.PostKeys({VK_ESCAPE, VK_ESCAPE});
        },
        [&f] { f.PostAltThen({'H', 'S'}); },
        [&f, expectCommands] {
            expectCommands({}, "Alt, H, S runs nothing while Send is disabled");
            f.PostKeys({VK_ESCAPE, VK_ESCAPE});
        },
        // Its accelerator, F5, is taken by the frame and does not run it.
        [&f] {
            f.Check(f.m_wndRibbon.GetKeyTipLevel() < 0, "Escape left the key tips");
            f.PostKeys({VK_F5});
        },
        // Alt, R, P typed ahead as one burst: the Review tab, never shown
        // before, has Publish disabled as it becomes active, before the next
        // idle pass.
        [&f, expectCommands] {
            expectCommands({}, "F5 runs nothing while Send is disabled");
            f.m_bWatchPublish = true;
            f.PostAltThen({'R', 'P'});
        },
        [&f, expectCommands] {
            expectCommands({}, "Alt, R, P typed ahead runs nothing while Publish is disabled");
            f.Check(f.m_wndRibbon.GetActiveCategory() == f.m_wndRibbon.GetCategory(1), "R chose the Review tab");
            f.Check(f.m_nPublishDisabledAtIdle == 1,
                    "the Review tab came up with Publish enabled until the next idle pass");
            f.PostKeys({VK_ESCAPE, VK_ESCAPE});
        },
        [&f] { f.PostClickOn(&f.m_wndRibbon.GetCategory(0)->GetTab()); },
        // Find's key tip gives its edit the focus; what is typed goes in.
        [&f] {
            f.Check(f.m_wndRibbon.GetActiveCategory() == f.m_wndRibbon.GetCategory(0), "a click chose the Home tab");
            f.PostAltThen({'H', 'F'});
        },
        [&f, focusOnTheEdit] {
            f.Check(focusOnTheEdit(), "Alt, H, F gave the Find edit the focus");
            if (focusOnTheEdit())
                trovtest::PostTyping(f.m_pFind->GetEditCtrl()->m_hWnd, "abc");
        },
        // The handler turns Find off while it is being edited: the editing
        // ends with no command, the text as it was, and the focus back on
        // the frame.
        [&f] { f.m_bFindAllowed = false; },
        [&f, expectCommands, focusOnTheEdit] {
            f.Check(f.m_pFind->IsDisabled(), "Find is disabled");
            expectCommands({}, "Find, disabled while it was edited, runs nothing");
            f.Check(!focusOnTheEdit() && ::GetFocus() != nullptr,
                    "the focus stayed in the disabled edit or went to no window");
            f.Check(f.m_pFind->GetEditText().IsEmpty(), "the text typed into the disabled edit stayed");
            // The handler turns Send on: the next pass enables it everywhere
            // and repaints those elements only.
            f.m_bSendAllowed = true;
            f.m_wndRibbon.painted.clear();
        },
        [&f, expectSend, sendElements] {
            expectSend(true, "at the pass after its handler allowed it");
            std::vector<CRect> allowed;
            for (const auto& element : sendElements())
                if (element.second != nullptr)
                    allowed.push_back(element.second->m_rect);
            f.Check(!f.m_wndRibbon.painted.empty(), "the pass that enabled Send repainted nothing");
            bool bOthers = false;
            for (const CRect& rect : f.m_wndRibbon.painted)
                bOthers |= std::find(allowed.begin(), allowed.end(), rect) == allowed.end();
            f.Check(!bOthers, "the pass that enabled Send repainted more than its elements");
            f.PostClickOn(f.m_pSend);
        },
        [&f, expectCommands] {
            expectCommands({ID_SEND}, "a click on the enabled Send runs it once");
            f.PostClickOn(f.m_pQuickSend);
        },
        [&f, expectCommands] {
            expectCommands({ID_SEND}, "a click on the enabled quick-access copy runs Send once");
            f.PostClickOn(f.m_pTabRowSend);
        },
        [&f, expectCommands] {
            expectCommands({ID_SEND}, "a click on the enabled Send beside the tabs runs it once");
            f.PostKeys({VK_F5});
        },
        [&f, expectCommands] {
            expectCommands({ID_SEND}, "F5 runs the enabled Send once");
            f.PostAltThen({'Y'});
        },
        [&f, expectCommands] {
            expectCommands({ID_SEND}, "the key tip of the enabled Send beside the tabs runs it once");
            f.PostAltThen({'H', 'S'});
        },
        [&f, expectCommands] { expectCommands({ID_SEND}, "Alt, H, S runs the enabled Send once"); },
    };
}

// The loop's way of ending: the frame goes, the thread's object stays.
void RunScriptOn(CWinThread& thread, std::vector<std::string>& failures)
{
    CUpdatedRibbonFrame* pFrame = new CUpdatedRibbonFrame;
    WriteScript(*pFrame);
    if (!pFrame->Create(nullptr, "Ribbon commands", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(60, 60, 760, 520))) {
        delete pFrame;
        failures.push_back("the frame could not be made");
        return;
    }
    thread.m_pMainWnd = pFrame;
    pFrame->ShowWindow(SW_SHOW);
    pFrame->UpdateWindow();
    ::SetForegroundWindow(pFrame->m_hWnd);
    pFrame->SetFocus();
    thread.Run();
    thread.m_pMainWnd = nullptr;
    failures = pFrame->m_failures;
    if (pFrame->m_nNextStep < pFrame->m_steps.size() && failures.empty())
        failures.push_back("the loop ended before the script");
    pFrame->DestroyWindow();
    delete pFrame;
    // What the closed frame posted goes with it.
    trovtest::PumpPending();
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

// The application object's loop on the main thread.
class CScriptApp : public CWinApp {
public:
    CScriptApp() : CWinApp("Ribbon commands") {}
    int ExitInstance() override { return 0; }
};

TEST(RibbonIdleUpdateTest, TheApplicationsLoopBringsTheRibbonsCommandStatesUpToDate)
{
    trovtest::InitFrameworkForTests();
    std::vector<std::string> failures;
    {
        CScriptApp app;
        RunScriptOn(app, failures);
    }
    EXPECT_TRUE(failures.empty()) << Joined(failures);
}

// A thread of the program's own: its CWinThread pumps its frame's messages.
TEST(RibbonIdleUpdateTest, AThreadsOwnLoopBringsTheRibbonsCommandStatesUpToDate)
{
    trovtest::InitFrameworkForTests();
    std::vector<std::string> failures;
    std::thread ui([&failures] {
        CWinThread thread;
        RunScriptOn(thread, failures);
    });
    ui.join();
    EXPECT_TRUE(failures.empty()) << Joined(failures);
}

} // namespace
