// A command the program offers for dragging (a button of no image and no
// text, as a program's own list of commands exports it) is carried onto a
// toolbar in customization mode with the system's own mouse, through the
// system's own drag loop, and let go there: the toolbar asks for the new
// button's look in the button appearance dialog, inside the drop.  While
// the dialog is open the program's own timer removes the toolbar (its
// window destroyed, the object deleted).  The user ends the dialog; the
// drop then ends as nothing dropped, and neither the toolbar nor its drop
// target is touched again: both were made where a read of their memory
// after its free faults (tests/common/GuardedHeapWin.h).  The drop target's
// interface lives until the system releases it after the drop, and goes
// then: nothing made with the toolbar is left.  The program's main toolbar
// keeps its buttons.  Runs on a desktop of its own (OWN_RUN): the system's
// input goes to the desktop of the thread that sends it.
#include "framework/win/FrameWnd.h"
#include "framework/win/Ole.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/commandbars.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/UserHandWin.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/ui/commandbars/AppearanceDialogUser.h"
#include "tests/ui/commandbars/ToolBarTestSupport.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarDropSource.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using trovtest::CScriptedApp;

constexpr UINT kOfferedCommand = 41001;
constexpr UINT kFirstCommand = 41002;
constexpr UINT kSecondCommand = 41003;
constexpr UINT_PTR kRemoveToolbarTimer = 7;

// The program's window of commands to drag: a press on it carries a
// command that has neither image nor text, marked as coming from a list of
// commands, as the customization sheet's list carries its own.
class CCommandSourceWnd : public CWnd {
public:
    std::vector<DROPEFFECT> effects;  // each drag's answer

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_LBUTTONDOWN)
            return CWnd::WindowProc(message, wParam, lParam);
        CZUDPToolbarButton button(kOfferedCommand, -1, "");
        COleDataSource source;
        button.fromCommandList = TRUE;
        if (!button.ExportDragData(source))
            return 0;
        CRect rectStart;
        GetClientRect(&rectStart);
        ClientToScreen(&rectStart);
        g_toolbarDropSource.m_bDragBegan = FALSE;
        effects.push_back(source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, &rectStart, &g_toolbarDropSource));
        return 0;
    }
};

// Two buttons the user may move, on a bar made on the frame at the height
// given.
BOOL MakeBarOfTwo(CZUDPToolBar& bar, CWnd& frame, int y)
{
    if (!toolbartest::MakeToolbar(bar, frame))
        return FALSE;
    for (UINT uiCommand : {kFirstCommand, kSecondCommand}) {
        CZUDPToolbarButton* pButton = toolbartest::NewButton(uiCommand, -1, "Command");
        pButton->locked = FALSE;
        bar.InsertButton(pButton);
    }
    bar.SetWindowPos(nullptr, 0, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    bar.UpdateLayout();
    return TRUE;
}

// The program's frame: its main toolbar, which stays, at its top; a
// toolbar of its own below it, which the program's timer removes; and the
// window of commands below them.
class CProgramFrame : public CFrameWnd {
public:
    BOOL Make()
    {
        if (!Create(nullptr, "Toolbar gone under a drop", WS_OVERLAPPEDWINDOW, CRect(80, 80, 560, 400)))
            return FALSE;
        return MakeBarOfTwo(m_mainBar, *this, 0) &&
               m_source.CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(0), "Commands", WS_CHILD | WS_VISIBLE,
                                 CRect(20, 120, 160, 160), this, 2);
    }
    CCommandSourceWnd& Source() { return m_source; }
    CZUDPToolBar& MainBar() { return m_mainBar; }

    // The toolbar the timer removes, made where a read of its memory after
    // its free faults (the toolbar, its drop target and the target's
    // interface).
    CZUDPToolBar* MakeToolbar()
    {
        trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
        m_pBar = new CZUDPToolBar;
        if (!MakeBarOfTwo(*m_pBar, *this, 40)) {
            delete m_pBar;
            m_pBar = nullptr;
        }
        return m_pBar;
    }
    void RemoveToolbarSoon() { SetTimer(kRemoveToolbarTimer, 10, nullptr); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER && wParam == kRemoveToolbarTimer) {
            KillTimer(kRemoveToolbarTimer);
            if (m_pBar != nullptr) {
                m_pBar->DestroyWindow();
                delete m_pBar;
                m_pBar = nullptr;
            }
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }

private:
    CZUDPToolBar m_mainBar;
    CCommandSourceWnd m_source;
    CZUDPToolBar* m_pBar = nullptr;
};

bool InTheDrag() { return g_toolbarDropSource.m_bDragBegan && ::GetCapture() != nullptr; }

} // namespace

// The rounds, each in one run: the toolbar removed while the drop's dialog
// is open, the dialog ended by Cancel, then by OK (twice each); and removed
// while the button is carried over it, the user going on over the frame
// and letting go there (twice).  Each time the drop ends as nothing
// dropped (the source hears no effect), the toolbar is gone and the
// program goes on.  (Wine's drag loop finds the target under the pointer
// by its window at each step and keeps no reference between steps, so a
// removed toolbar's target is asked nothing more there; a loop that keeps
// the target it entered, and asks it to leave, is played by the
// framework's tests of the drop target.)
TEST(ToolbarGoneUnderADropLoopTest, AToolbarTheProgramRemovesUnderADropIsNotTouchedAgain)
{
    trovtest::InitFrameworkForTests();
    ASSERT_TRUE(AfxOleInit());
    toolbartest::ToolbarStateGuard state;
    trovtest::MenuGlobalsScope menus;
    CScriptedApp app("Toolbar gone under a drop");
    CProgramFrame frame;
    ASSERT_TRUE(frame.Make());
    frame.ShowWindow(SW_SHOW);
    frame.UpdateWindow();
    CZUDPToolBar::SetCustomizeMode(TRUE);
    trovtest::CSystemInputScope system;

    enum class Removed { WhileTheDialogIsOpen, WhileCarriedOverIt };
    struct Round {
        const char* what;
        Removed removed;
        int nEndsBy;  // the dialog's button the user clicks
    } rounds[] = {
        {"removed while the dialog is open, Cancel", Removed::WhileTheDialogIsOpen, IDCANCEL},
        {"removed while the dialog is open, OK", Removed::WhileTheDialogIsOpen, IDOK},
        {"removed while the button is carried over it", Removed::WhileCarriedOverIt, 0},
    };
    std::deque<std::string> names;  // the rows' words, which stay where they are
    std::vector<CScriptedApp::NamedStep> table;
    auto row = [&](const std::string& what, CScriptedApp::Step run) {
        names.push_back(what);
        table.push_back({names.back().c_str(), std::move(run)});
    };
    HWND hBar = nullptr;
    HWND hDialog = nullptr;
    CPoint ptDrop;
    size_t nDrags = 0;
    auto removedByTheTimer = [&](const std::string& prefix) {
        row(prefix + "the program's timer removes the toolbar", [&] {
            frame.RemoveToolbarSoon();
            app.NextWhen("the toolbar gone", [&] { return !IsLiveWindow(hBar); });
        });
    };
    for (int nRun = 1; nRun <= 2; ++nRun)
        for (const Round& round : rounds) {
            const std::string prefix = std::string(round.what) + " (run " + std::to_string(nRun) + "): ";
            const size_t nDrag = ++nDrags;
            row(prefix + "the program's toolbar", [&] {
                CZUDPToolBar* pBar = frame.MakeToolbar();
                app.Check(pBar != nullptr, "the toolbar was not made");
                hBar = pBar != nullptr ? pBar->GetSafeHwnd() : nullptr;
                if (pBar == nullptr)
                    return;
                // To the right of its last button: the drop goes after it.
                const CRect rectLast = pBar->GetButtonAt(pBar->GetCount() - 1)->rect;
                ptDrop = trovtest::ScreenPointOf(hBar, CPoint(rectLast.right + 12, rectLast.CenterPoint().y));
            });
            row(prefix + "the cursor onto the program's command", [&] {
                trovtest::HandMoveTo(frame.Source().GetSafeHwnd(), CPoint(20, 10));
                app.NextWhen("the move taken in", [] { return trovtest::InputTakenIn(QS_MOUSEMOVE); });
            });
            row(prefix + "the command pressed and carried onto the toolbar", [&] {
                trovtest::CSystemMouse& mouse = system.Mouse();
                app.Check(mouse.Press(VK_LBUTTON) != FALSE, "the press was not sent");
                app.Check(mouse.MoveTo(ptDrop) != FALSE, "the cursor did not come onto the toolbar");
                app.NextWhen("the toolbar shows where the button would go", [&] {
                    auto* pBar = static_cast<CZUDPToolBar*>(CWnd::FromHandlePermanent(hBar));
                    return InTheDrag() && pBar != nullptr && pBar->GetInsertionIndex() >= 0;
                });
            });
            if (round.removed == Removed::WhileCarriedOverIt) {
                removedByTheTimer(prefix);
                row(prefix + "carried on over the frame", [&] {
                    CRect rectClient;
                    frame.GetClientRect(&rectClient);
                    const CPoint ptEmpty(rectClient.right - 20, rectClient.bottom - 20);
                    app.Check(system.Mouse().MoveTo(trovtest::ScreenPointOf(frame.GetSafeHwnd(), ptEmpty)) != FALSE,
                              "the cursor did not come over the frame");
                    app.NextWhen("the move taken in", [] { return trovtest::InputTakenIn(QS_MOUSEMOVE); });
                });
                row(prefix + "let go there", [&, nDrag] {
                    app.Check(system.Mouse().Release(VK_LBUTTON) != FALSE, "the release was not sent");
                    app.NextWhen("the drag over", [&, nDrag] { return frame.Source().effects.size() == nDrag; });
                });
            } else {
                row(prefix + "let go over the toolbar", [&] {
                    app.Check(system.Mouse().Release(VK_LBUTTON) != FALSE, "the release was not sent");
                    app.NextWhen("the appearance dialog", [&] {
                        return (hDialog = trovtest::ActiveWindowCalled("Button Appearance")) != nullptr;
                    });
                });
                removedByTheTimer(prefix);
            }
            const int nEndsBy = round.nEndsBy;
            if (nEndsBy == IDOK) {
                // OK takes a look the button can show: text only, and a text.
                row(prefix + "Text only", [&] {
                    const HWND hTextOnly = trovtest::DialogControl(hDialog, IDC_ZUDP_APPEARANCE_TEXT_ONLY);
                    app.Check(hTextOnly != nullptr, "the dialog offers no Text only");
                    trovtest::HandClick(hTextOnly);
                    app.NextWhen("Text only chosen", [&] {
                        return ::IsDlgButtonChecked(hDialog, IDC_ZUDP_APPEARANCE_TEXT_ONLY) == BST_CHECKED;
                    });
                });
                row(prefix + "the button's text typed", [&] {
                    const HWND hText = trovtest::DialogControl(hDialog, IDC_ZUDP_APPEARANCE_TEXT);
                    app.Check(hText != nullptr && ::IsWindowEnabled(hText), "the dialog's text box is not there");
                    trovtest::HandClick(hText);
                    trovtest::HandTyping(hText, "offered");
                    app.NextWhen("the text in its box", [hText] {
                        char text[32] = "";
                        ::GetWindowTextA(hText, text, sizeof text);
                        return std::string(text) == "offered";
                    });
                });
            }
            if (nEndsBy != 0)
                row(prefix + (nEndsBy == IDOK ? "the dialog's OK" : "the dialog's Cancel"), [&, nEndsBy, nDrag] {
                    const HWND hButton = trovtest::DialogControl(hDialog, nEndsBy);
                    app.Check(hButton != nullptr && ::IsWindowEnabled(hButton), "the dialog's button is not there");
                    if (hButton == nullptr)
                        return;
                    trovtest::HandClick(hButton);
                    app.NextWhen("the dialog closed and the drag over", [&, nDrag] {
                        return !IsLiveWindow(hDialog) && frame.Source().effects.size() == nDrag;
                    });
                });
            row(prefix + "nothing dropped, the program goes on", [&, nDrag] {
                app.Check(frame.Source().effects.size() == nDrag && frame.Source().effects.back() == DROPEFFECT_NONE,
                          "the drag's source heard that something was dropped");
                app.Check(::GetCapture() == nullptr, "a window still holds the mouse");
                // The system released the drop target's interface after the
                // drop: nothing of the toolbar is left.
                const long nLeft = trovtest::FreedBlocksFaultOnThisThread::LiveBlocksMadeInside();
                app.Check(nLeft == 0, std::to_string(nLeft) + " blocks of the toolbar are still live");
                CZUDPToolBar& mainBar = frame.MainBar();
                app.Check(mainBar.GetCount() == 2 && mainBar.GetCommandAt(0) == kFirstCommand &&
                              mainBar.GetCommandAt(1) == kSecondCommand,
                          "the main toolbar holds " + std::to_string(mainBar.GetCount()) + " buttons");
                app.Check(IsLiveWindow(frame.GetSafeHwnd()) && ::IsWindowEnabled(frame.GetSafeHwnd()),
                          "the frame is gone or disabled");
            });
        }
    const std::vector<std::string> failures = app.RunTable(&frame, table);
    EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
    system.Mouse().ReleaseHeld();
    trovtest::PumpPending();
    CZUDPToolBar::SetCustomizeMode(FALSE);
    frame.DestroyWindow();
    trovtest::PumpPending();
}
