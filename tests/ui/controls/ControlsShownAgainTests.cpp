// A dialog object that a program keeps and shows again: the library's
// controls its data exchange attaches to its members start each window
// anew, whatever their last window ended in.
#include "ui/controls/ZUDPComboBox.h"
#include "ui/controls/ZUDPDialog.h"
#include "ui/controls/ZUDPEdit.h"

#include "tests/common/DialogTemplateWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "tests/common/ui/RecordingVisualManager.h"
#include "tests/ui/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A program's options dialog in the library's look: a drop-down list and
// an edit with a browse button, both members attached by the dialog's data
// exchange, and OK as the default button.
class COptionsDialogShownAgain : public CZUDPDialog {
public:
    enum : WORD { kComboId = 1201, kEditId = 1202 };
    explicit COptionsDialogShownAgain(CWnd* pParent)
        : m_template(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 200, 80, "Options")
    {
        m_template.AddControl("ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 10, 10, 120, 80, kComboId);
        m_template.AddControl("Edit", "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10, 30, 120, 12, kEditId);
        m_template.AddControl("Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 140, 60, 50, 14, IDOK);
        InitModalIndirect(m_template.Get(), pParent);
        SetVisualManagerLook(TRUE);
    }
    CZUDPComboBox m_combo;
    CZUDPEdit m_edit;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CZUDPDialog::DoDataExchange(pDX);
        DDX_Control(pDX, kComboId, m_combo);
        DDX_Control(pDX, kEditId, m_edit);
    }
    BOOL OnInitDialog() override
    {
        CZUDPDialog::OnInitDialog();
        m_edit.EnableBrowseButton(TRUE, "...");
        return TRUE;
    }

private:
    trovtest::DialogTemplate m_template;
};

// A control's button as the user meets it: where it is and where the
// pointer is off it (screen points), whether the control takes it for hot,
// and whether its last drawing through the manager drew it hot.
struct HoveredButton {
    const char* what;
    std::function<CWnd&(COptionsDialogShownAgain&)> control;
    std::function<CPoint(COptionsDialogShownAgain&)> on;
    std::function<CPoint(COptionsDialogShownAgain&)> off;
    std::function<bool(COptionsDialogShownAgain&)> hot;
    const char* drawing;
    std::function<bool(const uitest::ManagerCall&)> drawnHot;
};

CPoint ScreenPoint(CWnd& wnd, CPoint client)
{
    wnd.ClientToScreen(&client);
    return client;
}

class ControlsShownAgainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(m_program.CreateEx(0, nullptr, "program", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    }
    void TearDown() override
    {
        m_program.DestroyWindow();
        AfxDeleteTempMaps();
    }

    uitest::RecordingManagerScope m_manager;
    CWnd m_program;
};

// The user rests the pointer on the combo's drop button (or the edit's
// browse button), which lights up, and closes the dialog with Enter while
// it is lit.  The program shows the same dialog object again: the button
// shows unlit and nothing holds the pointer; the pointer brought onto it
// lights it and taken off it again puts it out.
TEST_F(ControlsShownAgainTest, AButtonHotWhenItsDialogEndedStartsUnlitWhenTheDialogIsShownAgain)
{
    const HoveredButton buttons[] = {
        {"the combo box's drop button", [](COptionsDialogShownAgain& d) -> CWnd& { return d.m_combo; },
         [](COptionsDialogShownAgain& d) {
             return ScreenPoint(d.m_combo, d.m_combo.GetDropButtonRect().CenterPoint());
         },
         [](COptionsDialogShownAgain& d) {
             CRect client;
             d.m_combo.GetClientRect(&client);
             return ScreenPoint(d.m_combo, CPoint(client.left + 5, client.CenterPoint().y));
         },
         [](COptionsDialogShownAgain& d) { return d.m_combo.IsButtonHot() != FALSE; }, "DrawComboDropButton",
         [](const uitest::ManagerCall& call) { return call.flags.at(2) != FALSE; }},
        {"the edit's browse button", [](COptionsDialogShownAgain& d) -> CWnd& { return d.m_edit; },
         [](COptionsDialogShownAgain& d) {
             return ScreenPoint(d.m_edit, d.m_edit.GetBrowseButtonRect().CenterPoint());
         },
         [](COptionsDialogShownAgain& d) {
             CRect client;
             d.m_edit.GetClientRect(&client);
             return ScreenPoint(d.m_edit, client.CenterPoint());
         },
         [](COptionsDialogShownAgain& d) { return d.m_edit.IsButtonHot() != FALSE; }, "DrawEditBrowseButton",
         [](const uitest::ManagerCall& call) { return call.flags.at(0) == 2; }},
    };
    for (const HoveredButton& button : buttons) {
        SCOPED_TRACE(button.what);
        COptionsDialogShownAgain dialog(&m_program);
        trovtest::CScriptedApp app;
        trovtest::UserInput mouse(trovtest::UserInput::Delivery::Queued);
        INT_PTR results[2] = {0, 0};
        bool bReturned = false;
        trovtest::CStepTable step;
        // Repainted now: whether the control draws its button hot.
        auto drawnHot = [&](COptionsDialogShownAgain& d) {
            m_manager->Clear();
            button.control(d).RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
            const std::vector<uitest::ManagerCall> calls = m_manager->Of(button.drawing);
            return !calls.empty() && button.drawnHot(calls.back());
        };
        auto holdsPointer = [&](COptionsDialogShownAgain& d) { return ::GetCapture() == button.control(d).m_hWnd; };
        for (int showing = 0; showing < 2; ++showing) {
            const std::string when = showing == 0 ? "first showing: " : "shown again: ";
            step(when + "the dialog runs modally", [&, showing] {
                bReturned = false;
                app.RunModal([&] { results[showing] = dialog.DoModal(); });
                bReturned = true;
            });
            step(when + "the pointer onto the button", [&, showing] {
                if (showing == 1) {
                    app.Check(!button.hot(dialog), "the button is hot before the pointer came");
                    app.Check(!holdsPointer(dialog), "the control holds the pointer before it came");
                    app.Check(!drawnHot(dialog), "the button is drawn hot before the pointer came");
                }
                mouse.MoveTo(button.on(dialog), 0);
            });
            step(when + "the pointer on the button", [&, showing] {
                app.Check(button.hot(dialog), "the button under the pointer is not hot");
                app.Check(holdsPointer(dialog), "the control does not hold the pointer to see it leave");
                app.Check(drawnHot(dialog), "the button under the pointer is not drawn hot");
                if (showing == 1)
                    mouse.MoveTo(button.off(dialog), 0);
            });
            if (showing == 1) {
                step(when + "the pointer off the button", [&] {
                    app.Check(!button.hot(dialog), "the button the pointer left is still hot");
                    app.Check(!holdsPointer(dialog), "the control keeps the pointer it left");
                    app.Check(!drawnHot(dialog), "the button the pointer left is drawn hot");
                    mouse.MoveTo(button.on(dialog), 0);
                });
            }
            step(when + "Enter while the button is hot", [&] {
                app.Check(button.hot(dialog), "the button under the pointer is not hot");
                const HWND hFocus = ::GetFocus() != nullptr ? ::GetFocus() : dialog.m_hWnd;
                trovtest::PostKeyDown(hFocus, VK_RETURN);
                trovtest::PostKeyUp(hFocus, VK_RETURN);
                app.NextWhen("the dialog's end", [&bReturned] { return bReturned; });
            });
            step(when + "the dialog ended with OK", [&, showing] {
                app.Check(results[showing] == IDOK, "the dialog ended with " + std::to_string(results[showing]));
            });
        }
        const std::vector<std::string> failures = app.RunTable(&m_program, step.Rows());
        EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    }
}

} // namespace
