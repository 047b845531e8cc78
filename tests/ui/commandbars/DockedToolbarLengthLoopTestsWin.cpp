// A docked toolbar takes the length its buttons need when they need more,
// in the program's own loop with the system's own mouse, outside
// customization mode.  A program's toolbars made from their resources, reset
// by the user: the toolbar's chevron, "Add or Remove Buttons", the
// toolbar's entry and a row hide a button (the bar gets shorter); then
// "Reset Toolbar", the program's question answered OK, brings it back: the
// bar is as long as its buttons again, as a start lays it out, every button
// shows on it, none is left in the chevron, and the bar after it on its row
// is not covered.  Twice in each start; each start ends with a button
// hidden and the program closed, and the next start shows what the close
// left and saves the same bytes.  And a button whose text the program's
// update handler makes longer after the user's click: the bar grows and
// keeps every button on it, and shrinks back with the text.  The system's
// own input goes to the desktop of the thread that sends it: the suite runs
// on a desktop of its own.
#include "framework/ScopedValue.h"
#include "framework/Seam.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/RegistryValuesWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/SystemInputScriptWin.h"
#include "tests/common/ui/DockBars.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/common/ui/WorkspaceApp.h"
#include "tests/ui/commandbars/ToolBarTestResources.h"
#include "tests/ui/commandbars/ToolBarTestSupport.h"
#include "tests/ui/commandbars/bars/BarsRoundTripUser.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/commandbars/ZUDPCustomizeButton.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPFrameWnd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT kStandardBarId = 0xE800 + 50;
constexpr UINT kEditBarId = 0xE800 + 51;
constexpr UINT kResetCustomizeCommand = 0x8E41;

// The program's frame: Standard and Edit made from their toolbar resources,
// each with the chevron's "Add or Remove Buttons", docked at the top, Edit
// in Standard's row after it; Edit's Cut shows its text, which Paste
// switches between a short and a long one (the update handler sets it).
// It deletes itself with its window.
class CResetFrame : public CZUDPFrameWnd {
public:
    CZUDPToolBar m_standard;
    CZUDPToolBar m_edit;
    bool m_bLongCutText = false;
    int m_nPastes = 0;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.x = 0;
        cs.y = 0;
        cs.cx = 700;
        cs.cy = 420;
        return CZUDPFrameWnd::PreCreateWindow(cs);
    }
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CZUDPFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        if (!trovtest::AddDockBars(*this))
            return -1;
        const struct {
            CZUDPToolBar& bar;
            UINT id;
            UINT resource;
            const char* name;
        } toolbars[] = {{m_standard, kStandardBarId, IDR_TEST_TOOLBAR, "Standard"},
                        {m_edit, kEditBarId, IDR_TEST_TOOLBAR_SECOND, "Edit"}};
        for (const auto& made : toolbars)
            if (!toolbartest::MakeProgramToolbar(made.bar, *this, made.id, made.resource, made.name, CBRS_TOP,
                                                 kResetCustomizeCommand))
                return -1;
        CZUDPToolbarButton* pCut = m_edit.GetButtonAt(m_edit.FindCommandIndex(ID_TEST_CUT));
        if (pCut == nullptr)
            return -1;
        pCut->text = "Cut";
        pCut->showText = TRUE;
        m_edit.RecalcLayoutNow();
        DockBarAtSite(&m_standard, AFX_IDW_DOCKBAR_TOP, nullptr);
        CRect rectStandard;
        m_standard.GetWindowRect(&rectStandard);
        rectStandard.OffsetRect(rectStandard.Width(), 0);
        DockBarAtSite(&m_edit, AFX_IDW_DOCKBAR_TOP, &rectStandard);
        return 0;
    }
    void PostNcDestroy() override { delete this; }
    void OnCommand() {}
    void OnPaste()
    {
        ++m_nPastes;
        m_bLongCutText = !m_bLongCutText;
    }
    void OnUpdateCut(CCmdUI* pCmdUI)
    {
        pCmdUI->Enable(TRUE);
        pCmdUI->SetText(m_bLongCutText ? "Cut the selection to the clipboard" : "Cut");
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CResetFrame, CZUDPFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_TEST_OPEN, &CResetFrame::OnCommand)
    ON_COMMAND(ID_TEST_SAVE, &CResetFrame::OnCommand)
    ON_COMMAND(ID_TEST_PRINT, &CResetFrame::OnCommand)
    ON_COMMAND(ID_TEST_CUT, &CResetFrame::OnCommand)
    ON_COMMAND(ID_TEST_PASTE, &CResetFrame::OnPaste)
    ON_UPDATE_COMMAND_UI(ID_TEST_CUT, &CResetFrame::OnUpdateCut)
END_MESSAGE_MAP()

// The bar lies at the length its buttons take, every one of them on it
// (none hidden, none in its chevron); what is wrong otherwise.
std::vector<std::string> LengthFindings(CZUDPToolBar& bar, const std::string& name)
{
    std::vector<std::string> findings;
    const CSize sizeFull = bar.CalcStretchSize(FALSE, TRUE);
    CRect rect;
    bar.GetWindowRect(&rect);
    if (rect.Width() != sizeFull.cx)
        findings.push_back(name + " is " + std::to_string(rect.Width()) + " px long, its buttons take " +
                           std::to_string(sizeFull.cx) + " px");
    for (int i = 0; i < bar.GetCount(); ++i) {
        const CZUDPToolbarButton* pButton = bar.GetButtonAt(i);
        if (!pButton->IsSeparator() && pButton != bar.GetOverflowButton() && (!pButton->visible || pButton->overflowHidden))
            findings.push_back("command " + std::to_string(pButton->commandId) + " is not on " + name);
    }
    const CCustomizeButton* pChevron = bar.GetOverflowButton();
    if (pChevron != nullptr && !pChevron->hiddenButtons.IsEmpty())
        findings.push_back(name + "'s chevron holds buttons");
    return findings;
}

// A bar as the user sees it: where it lies in the frame, and its buttons
// (by command) on the bar, or in the chevron's menu ("in the chevron"), or
// hidden.
std::string Shown(CZUDPToolBar& bar)
{
    CRect rect;
    bar.GetWindowRect(&rect);
    if (CWnd* pFrame = bar.GetTopLevelParent())
        pFrame->ScreenToClient(&rect);
    char place[96];
    std::snprintf(place, sizeof place, "(%ld, %ld, %ld, %ld):", rect.left, rect.top, rect.right, rect.bottom);
    std::string text = place;
    for (int i = 0; i < bar.GetCount(); ++i) {
        const CZUDPToolbarButton* pButton = bar.GetButtonAt(i);
        if (pButton->IsSeparator() || pButton == bar.GetOverflowButton())
            continue;
        text += " " + std::to_string(pButton->commandId);
        if (!pButton->visible)
            text += " hidden";
        else if (pButton->overflowHidden)
            text += " in the chevron";
    }
    return text;
}

// The middle of a bar's chevron on the screen, where the user sees it;
// (-1, -1) otherwise.
CPoint ChevronPoint(CZUDPToolBar& bar)
{
    const CCustomizeButton* pChevron = bar.GetOverflowButton();
    if (pChevron == nullptr || !bar.IsWindowVisible())
        return CPoint(-1, -1);
    CRect rect = pChevron->Rect();
    bar.ClientToScreen(&rect);
    const CPoint pt = rect.CenterPoint();
    return ::WindowFromPoint(pt) == bar.GetSafeHwnd() ? pt : CPoint(-1, -1);
}

// The middle of the open list's row of a command on the screen; (-1, -1)
// without it.
CPoint CommandRowPoint(UINT nCommand)
{
    CZUDPPopupMenu* pList = bars_round_trip::InnermostPopup();
    CZUDPPopupMenuBar* pItems = pList != nullptr ? pList->GetMenuBar() : nullptr;
    for (int i = 0; pItems != nullptr && i < pItems->GetCount(); ++i) {
        const CZUDPToolbarButton* pRow = pItems->GetButtonAt(i);
        if (pRow->commandId != nCommand || pRow->IsSeparator())
            continue;
        CRect rect = pRow->Rect();
        pItems->ClientToScreen(&rect);
        return rect.CenterPoint();
    }
    return CPoint(-1, -1);
}

class DockedToolbarLengthLoopTest : public trovtest::RegistryTestKey {
protected:
    // The bar's list opened from its chevron: "Add or Remove Buttons",
    // then the bar's entry.
    void OpenTheList(trovtest::CSystemInputScript& script, CZUDPToolBar& bar, const std::string& name)
    {
        script.ClickOn(name + "'s chevron", [&bar] { return ChevronPoint(bar); });
        script.ClickOn("Add or Remove Buttons",
                       [] { return bars_round_trip::RowPoint(bars_round_trip::InnermostPopup(), "Add or Remove Buttons"); });
        script.ClickOn(name + "'s entry",
                       [name] { return bars_round_trip::RowPoint(bars_round_trip::InnermostPopup(), name); });
    }
    // A button hidden by its row of the list, and the list closed.
    void HideByTheList(trovtest::CSystemInputScript& script, CZUDPToolBar& bar, const std::string& name,
                       UINT nCommand)
    {
        OpenTheList(script, bar, name);
        script.ClickOn("the row of command " + std::to_string(nCommand),
                       [nCommand] { return CommandRowPoint(nCommand); });
        for (int i = 0; i < 3; ++i)
            script.Type("Escape", VK_ESCAPE);
    }

    // One start of the program in the test's key: the user's rows, then
    // what shows noted and the program closed as a user closes it.
    void RunStart(const std::function<void(trovtest::CSystemInputScript&, CResetFrame&)>& user, std::string& shownAtClose,
                  std::vector<trovtest::RegistryValue>& saved)
    {
        trovtest::CWorkspaceApp app(CompanyKey());
        auto* pFrame = new CResetFrame;
        ASSERT_TRUE(pFrame->LoadFrame(IDR_TEST_TOOLBAR, WS_OVERLAPPEDWINDOW)) << "the program's frame was not made";
        trovtest::ShowAsTheProgramStarts(app, *pFrame);
        trovtest::CSystemInputScript script(app);
        user(script, *pFrame);
        script.Expect("what shows as the program closes", [pFrame, &shownAtClose] {
            shownAtClose = "Standard " + Shown(pFrame->m_standard) + "; Edit " + Shown(pFrame->m_edit);
        });
        trovtest::RunScriptThenTheUserCloses(app, script, *pFrame);
        saved.clear();
        trovtest::CollectRegistryValues(HKEY_CURRENT_USER, std::string(Path()), saved);
    }

    trovtest::MenuGlobalsScope m_menuGlobals;
    int m_nAsked = 0;  // the program's questions answered
    ScopedSeam<int(HWND, const char*, const char*, UINT)> m_questions{
        g_frameworkSeams.messageBox, [this](HWND, const char*, const char*, UINT) {
            ++m_nAsked;
            return IDOK;
        }};
};

} // namespace

TEST_F(DockedToolbarLengthLoopTest, AResetFromTheChevronsListShowsEveryButtonOnTheBarAtItsFullLengthAndAfterARestart)
{
    trovtest::InitFrameworkForTests();
    // Each start: what shows checked against what the last close left,
    // then twice Standard reset from the list and Save hidden from it (the
    // close keeps it hidden).  A reset shows Standard as the first start
    // laid it out.
    std::string shownAtClose[3];
    std::vector<trovtest::RegistryValue> saved[3];
    auto full = std::make_shared<std::string>();
    for (int nStart = 0; nStart < 3; ++nStart) {
        SCOPED_TRACE("start " + std::to_string(nStart + 1));
        const std::string lastClose = nStart > 0 ? shownAtClose[nStart - 1] : std::string();
        RunStart(
            [&, lastClose](trovtest::CSystemInputScript& script, CResetFrame& frame) {
                trovtest::CScriptedApp& app = script.App();
                auto both = [&frame] { return "Standard " + Shown(frame.m_standard) + "; Edit " + Shown(frame.m_edit); };
                script.Expect("what shows as the program starts", [&app, &frame, both, lastClose, full] {
                    if (lastClose.empty())
                        *full = Shown(frame.m_standard);
                    else
                        app.Check(both() == lastClose, "the start shows " + both() + ", the close left " + lastClose);
                });
                auto nAsked = std::make_shared<int>(0);
                for (int nTime = 1; nTime <= 2; ++nTime) {
                    const std::string time = nTime == 1 ? " (first time)" : " (second time)";
                    script.Prefix("Standard reset from the list" + time + ": ");
                    OpenTheList(script, frame.m_standard, "Standard");
                    script.Expect("the list open", [this, nAsked] { *nAsked = m_nAsked; });
                    script.ClickOn("Reset Toolbar", [] {
                        return bars_round_trip::RowPoint(bars_round_trip::InnermostPopup(), "Reset Toolbar");
                    });
                    script.Expect("every button on the bar, at its full length", [this, &app, &frame, full, nAsked] {
                        app.Check(m_nAsked == *nAsked + 1, "the program asked " + std::to_string(m_nAsked - *nAsked) +
                                                               " times whether to reset Standard, not once");
                        CZUDPToolBar& bar = frame.m_standard;
                        for (const std::string& finding : LengthFindings(bar, "Standard"))
                            app.Check(false, finding + " after the reset: " + Shown(bar));
                        CRect rect;
                        bar.GetWindowRect(&rect);
                        CRect rectEdit;
                        frame.m_edit.GetWindowRect(&rectEdit);
                        app.Check(rectEdit.top != rect.top || rectEdit.left >= rect.right,
                                  "Edit lies over the end of Standard: Standard " + Shown(bar) + "; Edit " +
                                      Shown(frame.m_edit));
                        app.Check(Shown(bar) == *full,
                                  "Standard shows " + Shown(bar) + ", as the first start laid it out " + *full);
                    });
                    script.Prefix("Save hidden from the list" + time + ": ");
                    HideByTheList(script, frame.m_standard, "Standard", ID_TEST_SAVE);
                    script.Expect("Save hidden", [&app, &frame] {
                        CZUDPToolBar& bar = frame.m_standard;
                        const CZUDPToolbarButton* pSave = bar.GetButtonAt(bar.FindCommandIndex(ID_TEST_SAVE));
                        app.Check(pSave != nullptr && !pSave->visible, "Save still shows: " + Shown(bar));
                    });
                }
            },
            shownAtClose[nStart], saved[nStart]);
        if (HasFailure())
            return;
    }
    for (int i = 1; i < 3; ++i) {
        const std::string difference = trovtest::SavesDifference(saved[i - 1], saved[i]);
        EXPECT_TRUE(difference.empty()) << "close " << i << " and close " << i + 1 << " saved " << difference;
    }
}


// The user clicks Paste on Edit, whose handler makes Cut's text long (the
// idle update sets it) and, at the next click, short again: Edit grows and
// shrinks with it, every button on it.  Twice.
TEST_F(DockedToolbarLengthLoopTest, AButtonsTextMadeLongerByTheProgramLengthensTheDockedBarItLiesOn)
{
    trovtest::InitFrameworkForTests();
    std::string shown;
    std::vector<trovtest::RegistryValue> saved;
    RunStart(
        [](trovtest::CSystemInputScript& script, CResetFrame& frame) {
            trovtest::CScriptedApp& app = script.App();
            auto paste = [&frame] {
                CZUDPToolBar& bar = frame.m_edit;
                const CZUDPToolbarButton* pPaste = bar.GetButtonAt(bar.FindCommandIndex(ID_TEST_PASTE));
                if (pPaste == nullptr || !pPaste->visible || pPaste->overflowHidden)
                    return CPoint(-1, -1);
                CRect rect = pPaste->Rect();
                bar.ClientToScreen(&rect);
                return rect.CenterPoint();
            };
            script.PressesOfTheirOwn(true);
            for (int nClick = 1; nClick <= 4; ++nClick) {
                const bool bLong = nClick % 2 == 1;
                script.Prefix(std::string("Paste clicked, Cut's text made ") + (bLong ? "long" : "short") + " (click " +
                              std::to_string(nClick) + "): ");
                script.ClickOn("Paste", paste);
                script.Expect("Edit as long as its buttons", [&app, &frame, nClick, bLong] {
                    app.Check(frame.m_nPastes == nClick, "Paste ran " + std::to_string(frame.m_nPastes) + " times, not " +
                                                             std::to_string(nClick));
                    const CZUDPToolbarButton* pCut = frame.m_edit.GetButtonAt(frame.m_edit.FindCommandIndex(ID_TEST_CUT));
                    app.Check(pCut != nullptr && (pCut->text.GetLength() > 3) == bLong,
                              "Cut's text is not the " + std::string(bLong ? "long" : "short") + " one");
                    for (const std::string& finding : LengthFindings(frame.m_edit, "Edit"))
                        app.Check(false, finding + ": " + Shown(frame.m_edit));
                });
            }
        },
        shown, saved);
}
