// The docked ribbon follows its commands' update handlers at the idle step
// of the thread's message loop, as the toolbars do: the application's loop
// (CWinApp::Run) on the main thread, and a CWinThread's loop on a thread of
// the program's own.  The frame's handlers disable one command, check a
// second and set a third's radio state; the button in the active category,
// the panel's launch button, the quick-access copy and the button beside
// the tabs read so after one idle pass, a command without any handler is
// disabled, a disabled command sends nothing by click or key tip, the
// handler turning it back on enables it at the next pass, and an idle pass
// repaints only what changed.
//
// Everything runs inside the loop: a timer of the frame takes the script's
// next step once an idle pass has run since the last one, and the steps
// post the messages a person's mouse and keyboard produce.
#include "framework/win/WinApp.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/WaitFor.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonButton.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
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

constexpr UINT ID_SEND = 0x8A01;          // enabled only while the frame allows it
constexpr UINT ID_BOLD = 0x8A02;          // its handler checks it
constexpr UINT ID_ALIGN_LEFT = 0x8A03;    // its handler sets the radio state
constexpr UINT ID_ARCHIVE = 0x8A04;       // no handler of any kind
constexpr UINT ID_MAIL_OPTIONS = 0x8A05;  // the panel's launch button, enabled with Send

// The ribbon's paints, each with the rectangle it was asked for.
class CPaintRecordingRibbon : public CZUDPRibbonBar {
public:
    std::vector<CRect> painted;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            CRect rect;
            if (::GetUpdateRect(m_hWnd, &rect, FALSE))
                painted.push_back(rect);
        }
        return CZUDPRibbonBar::WindowProc(message, wParam, lParam);
    }
};

// The program's frame: a ribbon of one category, its commands' handlers in
// the message map as a program writes them, and the script's timer.
class CUpdatedRibbonFrame : public CZUDPFrameWnd {
public:
    CPaintRecordingRibbon m_wndRibbon;
    CZUDPRibbonButton* m_pSend = nullptr;
    CZUDPRibbonButton* m_pBold = nullptr;
    CZUDPRibbonButton* m_pAlignLeft = nullptr;
    CZUDPRibbonButton* m_pArchive = nullptr;
    CZUDPRibbonPanel* m_pMailPanel = nullptr;
    CZUDPBaseRibbonElement* m_pQuickSend = nullptr;   // the quick-access copy of Send
    CZUDPRibbonButton* m_pTabRowSend = nullptr;       // Send beside the tabs

    bool m_bSendAllowed = false;
    int m_nIdlePasses = 0;
    std::vector<UINT> m_commands;

    // The script: each step runs at a tick of the frame's timer once an
    // idle pass has run since the step before; the last one quits.
    std::vector<std::function<void()>> m_steps;
    size_t m_nNextStep = 0;
    int m_nPassesAtLastStep = 0;
    DWORD m_dwStarted = 0;
    std::vector<std::string> m_failures;

    void Check(bool bHolds, const std::string& what)
    {
        if (!bHolds)
            m_failures.push_back("step " + std::to_string(m_nNextStep) + ": " + what);
    }

    // A click at the middle of a bar element, as the mouse gives it.
    void PostClickOn(const CZUDPBaseRibbonElement* pElement)
    {
        const CPoint pt = pElement->m_rect.CenterPoint();
        const LPARAM at = MAKELPARAM(pt.x, pt.y);
        ::PostMessageA(m_wndRibbon.m_hWnd, WM_MOUSEMOVE, 0, at);
        ::PostMessageA(m_wndRibbon.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::PostMessageA(m_wndRibbon.m_hWnd, WM_LBUTTONUP, 0, at);
    }
    // A key pressed and let go in the window with the focus.
    static void PostKey(UINT nVirtualKey)
    {
        HWND hFocus = ::GetFocus();
        const LPARAM scan = LPARAM(::MapVirtualKeyA(nVirtualKey, 0)) << 16;
        ::PostMessageA(hFocus, WM_KEYDOWN, nVirtualKey, 1 | scan);
        ::PostMessageA(hFocus, WM_KEYUP, nVirtualKey, 1 | scan | LPARAM(0xC0000000u));
    }
    // Alt pressed and let go alone: the ribbon's key tips.
    void PostAlt()
    {
        HWND hFocus = ::GetFocus() != nullptr ? ::GetFocus() : m_hWnd;
        const LPARAM scan = LPARAM(::MapVirtualKeyA(VK_MENU, 0)) << 16;
        ::PostMessageA(hFocus, WM_SYSKEYDOWN, VK_MENU, 1 | scan | LPARAM(0x20000000));
        ::PostMessageA(hFocus, WM_SYSKEYUP, VK_MENU, 1 | scan | LPARAM(0xC0000000u));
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
        m_pMailPanel->GetLaunchButton().SetID(ID_MAIL_OPTIONS);
        m_wndRibbon.AddCategory(pHome);
        if (!m_wndRibbon.Create(this))
            return -1;
        m_wndRibbon.SetActiveCategory(m_wndRibbon.GetCategory(0));
        m_pSend->AddToQuickAccessToolbar(&m_wndRibbon.GetQuickAccessToolbar());
        m_pQuickSend = m_wndRibbon.GetQuickAccessToolbar().GetElement(0);
        m_pTabRowSend = new CZUDPRibbonButton(ID_SEND, "Send\nY");
        m_wndRibbon.GetTabElements().AddElement(m_pTabRowSend);
        m_wndRibbon.RecalcLayout();
        SetTimer(kScriptTimer, 10, nullptr);
        m_dwStarted = ::GetTickCount();
        return 0;
    }

    void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent != kScriptTimer)
            return;
        if (::GetTickCount() - m_dwStarted > trovtest::kEventBoundMs) {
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
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The thread's idle step sends it to the frame before its
        // descendants; the pass is over when the next message comes.
        if (message == WM_IDLEUPDATECMDUI)
            ++m_nIdlePasses;
        return CZUDPFrameWnd::WindowProc(message, wParam, lParam);
    }

    void OnSend() { m_commands.push_back(ID_SEND); }
    void OnBold() { m_commands.push_back(ID_BOLD); }
    void OnAlignLeft() { m_commands.push_back(ID_ALIGN_LEFT); }
    void OnMailOptions() { m_commands.push_back(ID_MAIL_OPTIONS); }
    void OnUpdateSend(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bSendAllowed); }
    void OnUpdateBold(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    void OnUpdateAlignLeft(CCmdUI* pCmdUI) { pCmdUI->SetRadio(TRUE); }

    DECLARE_MESSAGE_MAP()

private:
    enum { kScriptTimer = 0x51 };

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
    ON_UPDATE_COMMAND_UI(ID_SEND, OnUpdateSend)
    ON_UPDATE_COMMAND_UI(ID_MAIL_OPTIONS, OnUpdateSend)
    ON_UPDATE_COMMAND_UI(ID_BOLD, OnUpdateBold)
    ON_UPDATE_COMMAND_UI(ID_ALIGN_LEFT, OnUpdateAlignLeft)
END_MESSAGE_MAP()

// The script every loop runs, over the frame.
void WriteScript(CUpdatedRibbonFrame& f)
{
    auto sendElements = [&f]() -> std::vector<std::pair<const char*, CZUDPBaseRibbonElement*>> {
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
    auto tooMuchPainted = [&f](const std::vector<CRect>& allowed) {
        for (const CRect& rect : f.m_wndRibbon.painted)
            if (std::find(allowed.begin(), allowed.end(), rect) == allowed.end())
                return true;
        return false;
    };

    f.m_steps = {
        // One idle pass has run: every command reads what its handler says.
        [&f, expectSend] {
            expectSend(false, "after the first idle pass");
            f.Check(f.m_pBold->IsChecked() && !f.m_pBold->IsDisabled(), "Bold is checked and enabled");
            f.Check(f.m_pAlignLeft->IsRadio() && f.m_pAlignLeft->IsChecked(), "Left has the radio state, checked");
            f.Check(f.m_pArchive->IsDisabled(), "Archive, without a handler, is disabled");
            f.m_wndRibbon.painted.clear();
        },
        // Two passes that change nothing repaint nothing.
        [] {},
        [&f] {
            f.Check(f.m_wndRibbon.painted.empty(),
                    "idle passes that changed nothing repainted the ribbon " +
                        std::to_string(f.m_wndRibbon.painted.size()) + " times");
            // A click on each disabled Send.
            for (const auto* pElement : {static_cast<CZUDPBaseRibbonElement*>(f.m_pSend), f.m_pQuickSend,
                                         static_cast<CZUDPBaseRibbonElement*>(f.m_pTabRowSend),
                                         static_cast<CZUDPBaseRibbonElement*>(&f.m_pMailPanel->GetLaunchButton())})
                if (pElement != nullptr)
                    f.PostClickOn(pElement);
        },
        [&f] {
            f.Check(f.m_commands.empty(), "a click on a disabled Send sent its command");
            f.PostAlt();
        },
        // Key tips: the quick-access copy's "1", the one beside the tabs
        // "Y" at the top level; Send's "S" in the Home tab.
        [&f] {
            f.Check(f.m_wndRibbon.GetKeyTipLevel() == 0, "Alt shows the key tips");
            CUpdatedRibbonFrame::PostKey('1');
        },
        [&f] {
            f.Check(f.m_commands.empty(), "the quick-access copy's key tip sent the command of a disabled Send");
            if (f.m_wndRibbon.GetKeyTipLevel() < 0)
                f.PostAlt();
        },
        [&f] {
            CUpdatedRibbonFrame::PostKey('Y');
        },
        [&f] {
            f.Check(f.m_commands.empty(), "the key tip beside the tabs sent the command of a disabled Send");
            if (f.m_wndRibbon.GetKeyTipLevel() < 0)
                f.PostAlt();
        },
        [&f] {
            CUpdatedRibbonFrame::PostKey('H');
        },
        [&f] {
            f.Check(f.m_wndRibbon.GetKeyTipLevel() == 1, "H shows the Home tab's key tips");
            CUpdatedRibbonFrame::PostKey('S');
        },
        [&f] {
            f.Check(f.m_commands.empty(), "Send's key tip sent the command while Send was disabled");
            CUpdatedRibbonFrame::PostKey(VK_ESCAPE);
            CUpdatedRibbonFrame::PostKey(VK_ESCAPE);
        },
        // The handler turns Send on: the next pass enables it everywhere and
        // repaints those elements only.
        [&f] {
            f.Check(f.m_wndRibbon.GetKeyTipLevel() < 0, "Escape left the key tips");
            f.m_bSendAllowed = true;
            f.m_wndRibbon.painted.clear();
        },
        [&f, expectSend, sendElements, tooMuchPainted] {
            expectSend(true, "at the pass after its handler allowed it");
            std::vector<CRect> allowed;
            for (const auto& element : sendElements())
                if (element.second != nullptr)
                    allowed.push_back(element.second->m_rect);
            f.Check(!f.m_wndRibbon.painted.empty(), "the pass that enabled Send repainted nothing");
            f.Check(!tooMuchPainted(allowed), "the pass that enabled Send repainted more than its elements");
            f.PostClickOn(f.m_pSend);
        },
        [&f] {
            f.Check(f.m_commands == std::vector<UINT>{ID_SEND}, "a click on the enabled Send sends it once");
            f.PostClickOn(f.m_pQuickSend);
        },
        [&f] {
            f.Check(f.m_commands.size() == 2 && f.m_commands.back() == ID_SEND,
                    "a click on the enabled quick-access copy sends Send");
            f.PostAlt();
        },
        [&f] {
            CUpdatedRibbonFrame::PostKey('H');
        },
        [&f] {
            CUpdatedRibbonFrame::PostKey('S');
        },
        [&f] {
            f.Check(f.m_commands.size() == 3 && f.m_commands.back() == ID_SEND, "Send's key tip sends it once enabled");
        },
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
