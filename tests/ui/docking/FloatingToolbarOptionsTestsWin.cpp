// A toolbar's options menu when the toolbar floats, used with the system's
// own mouse in the program's own loop: the user drags the toolbar off by
// its gripper, and the floating frame's "Toolbar Options" caption button
// (which the system finds by asking the frame where the press lies) drops
// the menu.  "Add or Remove Buttons" and the toolbar's entry list the
// toolbar's buttons, each checked while it shows; a click on a row hides
// its button on the floating bar and a second shows it again; the
// "Customize..." item reaches the program's frame, whose handler runs once,
// and the menu closes.  All of it twice, then the same toolbar docked again
// by a double click on the caption, whose chevron still does the same.  A
// program started again with the toolbar saved floating offers the same
// menu from the frame it makes at its start.
#include "framework/Seam.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/docking.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/SystemMouseWin.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/common/ui/WorkspaceApp.h"
#include "tests/ui/docking/RestartProgramWin.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/commandbars/ZUDPCustomizeButton.h"
#include "ui/commandbars/ZUDPCustomizeMenuButton.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

using trovtest::CScriptedApp;
using trovtest::CWorkspaceApp;
using trovtest::WindowRectOf;

namespace {

const UINT kToolsBarId = 0xE800 + 45;
const UINT kCustomizeCommand = 0x8E31;
// The commands of the toolbar's two buttons (trovtest::CRestartFrameOf's
// numbering).
const UINT kZoomCommand = 0x8000 + (kToolsBarId & 0xFF) * 16;
const UINT kRefreshCommand = kZoomCommand + 1;

// The program's frame: the toolbar's "Customize..." command is its own,
// with an update handler that enables it; so are its buttons' commands.
class COptionsFrame : public CZUDPFrameWnd {
public:
    int customizeRuns = 0;
    int customizeUpdates = 0;
    void OnButton() {}
    void OnCustomize() { ++customizeRuns; }
    void OnUpdateCustomize(CCmdUI* pCmdUI)
    {
        ++customizeUpdates;
        pCmdUI->Enable(TRUE);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COptionsFrame, CZUDPFrameWnd)
    ON_COMMAND(kZoomCommand, &COptionsFrame::OnButton)
    ON_COMMAND(kRefreshCommand, &COptionsFrame::OnButton)
    ON_COMMAND(kCustomizeCommand, &COptionsFrame::OnCustomize)
    ON_UPDATE_COMMAND_UI(kCustomizeCommand, &COptionsFrame::OnUpdateCustomize)
END_MESSAGE_MAP()

using CProgramFrame = trovtest::CRestartFrameOf<COptionsFrame>;

// The program's start-up: its Tools toolbar, with two buttons and an
// options button that offers "Add or Remove Buttons" and "Customize...",
// docked at the top.
bool MakeTools(CProgramFrame& frame)
{
    CZUDPToolBar* pTools = frame.MakeDockBars() ? frame.MakeToolBar(kToolsBarId, "Tools") : nullptr;
    if (pTools == nullptr)
        return false;
    pTools->SetOverflowButton(TRUE, kCustomizeCommand, "Customize...", TRUE);
    frame.DockBarAtSite(pTools, AFX_IDW_DOCKBAR_TOP, nullptr);
    return pTools->GetOverflowButton() != nullptr;
}

// An open popup menu by its window: null once the window is gone or is
// another's.
CZUDPPopupMenu* MenuOf(HWND hMenu)
{
    return ::IsWindow(hMenu) ? DYNAMIC_DOWNCAST(CZUDPPopupMenu, CWnd::FromHandlePermanent(hMenu)) : nullptr;
}

// The open submenu of an item of a menu (-1: the last item).
HWND SubmenuOf(HWND hMenu, int iItem)
{
    CZUDPPopupMenu* pMenu = MenuOf(hMenu);
    if (pMenu == nullptr)
        return nullptr;
    if (iItem < 0)
        iItem = pMenu->CountItems() - 1;
    auto* pItem = iItem >= 0 && iItem < pMenu->CountItems()
                      ? DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, pMenu->ItemAt(iItem))
                      : nullptr;
    return pItem != nullptr && IsLiveWindow(pItem->openPopup) ? pItem->openPopup->GetSafeHwnd() : nullptr;
}

// The middle of an item of an open menu on the screen; (-1, -1) when the
// menu or the item is not there.
CPoint ItemPoint(HWND hMenu, int iItem)
{
    CZUDPPopupMenu* pMenu = MenuOf(hMenu);
    if (pMenu == nullptr)
        return CPoint(-1, -1);
    if (iItem < 0)
        iItem = pMenu->CountItems() - 1;
    if (iItem < 0 || iItem >= pMenu->CountItems())
        return CPoint(-1, -1);
    CRect rect = pMenu->ItemAt(iItem)->rect;
    pMenu->GetMenuBar()->ClientToScreen(&rect);
    return rect.CenterPoint();
}

// What the rows of the toolbar's list say: each button's command and
// whether its row is checked (0 for a separator), then the reset row.
struct ListRow {
    UINT command = 0;
    bool checked = false;
    bool enabled = false;
    bool operator==(const ListRow& o) const
    {
        return command == o.command && checked == o.checked && enabled == o.enabled;
    }
};
std::string RowsText(const std::vector<ListRow>& rows)
{
    std::string text;
    for (const ListRow& row : rows) {
        char line[64];
        std::snprintf(line, sizeof line, " [%#x%s%s]", row.command, row.checked ? " checked" : "",
                      row.enabled ? "" : " greyed");
        text += line;
    }
    return text.empty() ? " none" : text;
}
std::vector<ListRow> ListedRows(HWND hList)
{
    std::vector<ListRow> rows;
    CZUDPPopupMenu* pList = MenuOf(hList);
    for (int i = 0; pList != nullptr && i < pList->CountItems(); ++i) {
        CZUDPToolbarButton* pItem = pList->ItemAt(i);
        auto* pRow = DYNAMIC_DOWNCAST(CZUDPCustomizeMenuButton, pItem);
        ListRow row;
        row.command = pItem->IsSeparator() ? 0 : pItem->commandId;
        row.checked = pRow != nullptr && pRow->checked;
        row.enabled = pItem->IsSeparator() || (pRow != nullptr ? pRow->enabled != FALSE
                                                                : (pItem->style & TBBS_DISABLED) == 0);
        rows.push_back(row);
    }
    return rows;
}
// The rows the list should show for the toolbar as it is.
std::vector<ListRow> RowsOfTheToolbar(CZUDPToolBar& bar)
{
    std::vector<ListRow> rows;
    for (int i = 0; i < bar.GetCount(); ++i) {
        CZUDPToolbarButton* pButton = bar.GetButtonAt(i);
        if (pButton->IsSeparator() || pButton->IsKindOf(RUNTIME_CLASS(CCustomizeButton)))
            continue;
        rows.push_back({pButton->commandId, pButton->visible != FALSE, true});
    }
    rows.push_back({0, false, true});
    rows.push_back({UINT(-20), false, true});
    return rows;
}

// The user's hand on the system's mouse, in the program's loop: each
// step's input is taken in by the program before the next step comes.
class COptionsMenuUser {
public:
    COptionsMenuUser(CScriptedApp& app, CProgramFrame& frame) : m_app(app), m_frame(frame) {}

    CZUDPToolBar& Tools() { return *m_frame.ToolBar(kToolsBarId); }

    // The toolbar dragged off the top by its gripper into the middle of
    // the frame, where it floats.
    void DragOff(std::vector<CScriptedApp::NamedStep>& steps)
    {
        Onto(steps, "the toolbar's gripper", [this] { return trovtest::GripperPoint(Tools()); });
        steps.push_back({"the gripper pressed", [=] { Press(); }});
        for (int i = 1; i <= 8; ++i) {
            steps.push_back({"the toolbar dragged into the middle of the frame", [=] {
                                 const CPoint ptFrom = m_ptTarget;
                                 const CPoint ptTo = WindowRectOf(m_frame).CenterPoint();
                                 MoveTo(CPoint(ptFrom.x + (ptTo.x - ptFrom.x) * i / 8,
                                               ptFrom.y + (ptTo.y - ptFrom.y) * i / 8));
                             }});
        }
        steps.push_back({"the gripper let go", [=] {
                             Release([this] { return Tools().GetParentMiniFrame(TRUE) != nullptr; },
                                     "the toolbar floating");
                         }});
    }

    // A double click on the floating frame's caption, which docks the
    // toolbar again.
    void DockByDoubleClick(std::vector<CScriptedApp::NamedStep>& steps)
    {
        Onto(steps, "the floating caption", [this] { return trovtest::FloatingCaptionPoint(Tools()); });
        steps.push_back({"a double click on the caption", [=] {
                             m_mouse.Press(m_nButton);
                             m_mouse.Release(m_nButton);
                             m_mouse.Press(m_nButton);
                             m_mouse.Release(m_nButton);
                             m_app.NextWhen("the toolbar docked",
                                            [this] { return Tools().GetParentMiniFrame(TRUE) == nullptr; });
                         }});
    }

    // The options menu opened from the floating caption's button (or the
    // docked toolbar's chevron): "Add or Remove Buttons", the toolbar's
    // entry, the list checked against the toolbar's buttons, a button
    // hidden and shown again from it, and "Customize...", which runs the
    // frame's handler once and closes the menu.
    void UseOptionsMenu(std::vector<CScriptedApp::NamedStep>& steps, bool bFloating)
    {
        Onto(steps, bFloating ? "the floating caption's options button" : "the docked toolbar's chevron",
             [=] { return bFloating ? OptionsButtonPoint() : ChevronPoint(); });
        steps.push_back({"the button pressed", [=] { Press(); }});
        steps.push_back({"the button let go", [=] {
                             Release([this] { return FindOptionsMenu() != nullptr; }, "the options menu");
                         }});
        Onto(steps, "Add or Remove Buttons", [=] {
            m_hOptions = FindOptionsMenu();
            m_nRunsBefore = m_frame.customizeRuns;
            return ItemPoint(m_hOptions, -1);
        });
        steps.push_back({"Add or Remove Buttons pressed", [=] {
                             Press([this] { return SubmenuOf(m_hOptions, -1) != nullptr; }, "Add or Remove Buttons");
                         }});
        steps.push_back({"Add or Remove Buttons let go", [=] { Release(); }});
        Onto(steps, "the toolbar's entry", [=] {
            m_hAddRemove = SubmenuOf(m_hOptions, -1);
            CZUDPPopupMenu* pAddRemove = MenuOf(m_hAddRemove);
            m_app.Check(pAddRemove != nullptr && pAddRemove->CountItems() == 2,
                        "Add or Remove Buttons does not hold the toolbar's entry and Customize...");
            return ItemPoint(m_hAddRemove, 0);
        });
        steps.push_back({"the toolbar's entry pressed", [=] {
                             Press([this] { return SubmenuOf(m_hAddRemove, 0) != nullptr; }, "the toolbar's list");
                         }});
        steps.push_back({"the toolbar's entry let go", [=] { Release(); }});
        steps.push_back({"the list shows the toolbar's buttons as they show", [=] {
                             m_hList = SubmenuOf(m_hAddRemove, 0);
                             const std::vector<ListRow> rows = ListedRows(m_hList);
                             const std::vector<ListRow> expected = RowsOfTheToolbar(Tools());
                             m_app.Check(rows == expected, "the toolbar's list shows" + RowsText(rows) +
                                                               ", not" + RowsText(expected));
                             CZUDPPopupMenu* pAddRemove = MenuOf(m_hAddRemove);
                             CZUDPToolbarButton* pCustomize = pAddRemove != nullptr && pAddRemove->CountItems() > 1
                                                                  ? pAddRemove->ItemAt(1)
                                                                  : nullptr;
                             m_app.Check(pCustomize != nullptr && pCustomize->commandId == kCustomizeCommand &&
                                             (pCustomize->style & TBBS_DISABLED) == 0,
                                         "Customize... is not offered enabled");
                             m_app.Check(m_frame.customizeUpdates > 0, "the frame's update handler was never asked");
                             m_nWidthShown = WindowRectOf(*TopOf(Tools())).Width();
                         }});
        // The second button's row: a click hides the button, a second
        // shows it again; the list stays open.
        for (const bool bHide : {true, false}) {
            Onto(steps, bHide ? "the second button's row" : "the row again", [=] { return ItemPoint(m_hList, 1); });
            steps.push_back({"the row pressed", [=] { Press(); }});
            steps.push_back({"the row let go", [=] {
                                 Release([this, bHide] { return (Tools().GetButtonAt(1)->visible == FALSE) == bHide; },
                                         bHide ? "the button hidden" : "the button shown");
                             }});
            steps.push_back({bHide ? "the bar lost the button, the list is open with the row unchecked"
                                   : "the bar shows the button again, the row checked",
                             [=] {
                                 const std::vector<ListRow> rows = ListedRows(m_hList);
                                 const std::vector<ListRow> expected = RowsOfTheToolbar(Tools());
                                 m_app.Check(MenuOf(m_hList) != nullptr, "the list closed");
                                 m_app.Check(rows == expected, "the list shows" + RowsText(rows) + ", not" +
                                                                   RowsText(expected));
                                 const int nWidth = WindowRectOf(*TopOf(Tools())).Width();
                                 m_app.Check(bHide ? nWidth < m_nWidthShown : nWidth == m_nWidthShown,
                                             "the bar is " + std::to_string(nWidth) + " wide, with the button " +
                                                 std::to_string(m_nWidthShown));
                             }});
        }
        Onto(steps, "Customize...", [=] { return ItemPoint(m_hAddRemove, 1); });
        steps.push_back({"Customize... pressed", [=] { Press(); }});
        steps.push_back({"Customize... let go", [=] {
                             Release([this] { return MenuOf(m_hOptions) == nullptr; }, "the options menu closing");
                         }});
        steps.push_back({"the frame's handler ran once, the menu closed", [=] {
                             m_app.Check(m_frame.customizeRuns == m_nRunsBefore + 1,
                                         "Customize... ran the frame's handler " +
                                             std::to_string(m_frame.customizeRuns - m_nRunsBefore) + " times");
                             m_app.Check(g_activePopupMenu == nullptr && MenuOf(m_hAddRemove) == nullptr &&
                                             MenuOf(m_hList) == nullptr,
                                         "a menu stays open");
                         }});
    }

    void CheckFloating(std::vector<CScriptedApp::NamedStep>& steps)
    {
        steps.push_back({"the toolbar floats", [=] {
                             m_app.Check(Tools().GetParentMiniFrame(TRUE) != nullptr, "the toolbar does not float");
                         }});
    }

    void LetGo() { m_mouse.ReleaseHeld(); }

private:
    // The window the bar's place is seen by: its floating frame, else the bar.
    static CWnd* TopOf(CZUDPToolBar& bar)
    {
        CZUDPMiniFrameWnd* pFrame = bar.GetParentMiniFrame(TRUE);
        return pFrame != nullptr ? static_cast<CWnd*>(pFrame) : &bar;
    }
    CPoint OptionsButtonPoint()
    {
        CZUDPMiniFrameWnd* pFrame = Tools().GetParentMiniFrame(TRUE);
        CZUDPCaptionButton* pButton = pFrame != nullptr ? pFrame->FindCaptionButton(ZUDP_HIT_OPTIONS) : nullptr;
        if (pButton == nullptr)
            return CPoint(-1, -1);
        return WindowRectOf(*pFrame).TopLeft() + pButton->GetRect().CenterPoint();
    }
    CPoint ChevronPoint()
    {
        CCustomizeButton* pChevron = Tools().GetOverflowButton();
        if (pChevron == nullptr || pChevron->rect.IsRectEmpty())
            return CPoint(-1, -1);
        CPoint pt = pChevron->rect.CenterPoint();
        Tools().ClientToScreen(&pt);
        return pt;
    }
    // The open toolbar-options menu (the outermost of the open chain).
    static HWND FindOptionsMenu()
    {
        if (!IsLiveWindow(g_activePopupMenu))
            return nullptr;
        CZUDPPopupMenu* pOptions = g_activePopupMenu->FindOutermostMenu();
        return pOptions != nullptr && pOptions->m_iCustomizeMenuKind == 1 ? pOptions->GetSafeHwnd() : nullptr;
    }

    // The cursor comes beside a place (a menu takes no notice of the
    // first move it sees), then onto it, each move in a step of its own:
    // moves sent together come as one.  `where` finds the place as the
    // first step runs; (-1, -1) when it is not there.
    void Onto(std::vector<CScriptedApp::NamedStep>& steps, const std::string& what, std::function<CPoint()> where)
    {
        steps.push_back({Named("the cursor beside " + what), [=] {
                             m_ptTarget = where();
                             m_app.Check(m_ptTarget.x >= 0, what + " is not there");
                             MoveTo(CPoint(m_ptTarget.x - 2, m_ptTarget.y));
                         }});
        steps.push_back({Named("the cursor onto " + what), [=] { MoveTo(m_ptTarget); }});
    }
    // A step's name lives as long as the user.
    const char* Named(std::string name)
    {
        m_names.push_back(std::move(name));
        return m_names.back().c_str();
    }
    void MoveTo(CPoint pt)
    {
        if (pt.x < 0)
            return;
        m_app.Check(m_mouse.MoveTo(pt) != FALSE, "the cursor did not come to the point");
        m_app.NextWhen("the move taken in", [] { return HIWORD(::GetQueueStatus(QS_MOUSE)) == 0; });
    }
    void Press(std::function<bool()> done = nullptr, const char* what = "the press taken in")
    {
        m_app.Check(m_mouse.Press(m_nButton) != FALSE, "the press was not sent");
        Wait(std::move(done), what);
    }
    void Release(std::function<bool()> done = nullptr, const char* what = "the release taken in")
    {
        m_app.Check(m_mouse.Release(m_nButton) != FALSE, "the release was not sent");
        Wait(std::move(done), what);
    }
    void Wait(std::function<bool()> done, const char* what)
    {
        if (done)
            m_app.NextWhen(what, [done] { return HIWORD(::GetQueueStatus(QS_MOUSEBUTTON)) == 0 && done(); });
        else
            m_app.NextWhen(what, [] { return HIWORD(::GetQueueStatus(QS_MOUSEBUTTON)) == 0; });
    }

    CScriptedApp& m_app;
    CProgramFrame& m_frame;
    trovtest::CSystemMouse m_mouse;
    const int m_nButton = PrimaryMouseButton();
    CPoint m_ptTarget;
    std::deque<std::string> m_names;
    HWND m_hOptions = nullptr;
    HWND m_hAddRemove = nullptr;
    HWND m_hList = nullptr;
    int m_nRunsBefore = 0;
    int m_nWidthShown = 0;
};

class FloatingToolbarOptionsMouseTest : public trovtest::RegistryTestKey {
protected:
    using UserSteps = std::function<void(COptionsMenuUser&, std::vector<CScriptedApp::NamedStep>&)>;

    // One start of the program: its frame made from its resources, the
    // user's steps in its loop, and the user closes it.
    void RunProgram(CWorkspaceApp& app, const UserSteps& user)
    {
        auto* pFrame = new CProgramFrame(&MakeTools);  // deletes itself with its window
        ASSERT_TRUE(pFrame->LoadFrame(IDS_ZUDP_FULL_SCREEN)) << "the program's main frame was not made";
        pFrame->ShowWindow(SW_SHOWNORMAL);
        const HWND hFrame = pFrame->GetSafeHwnd();
        COptionsMenuUser hand(app, *pFrame);
        std::vector<CScriptedApp::NamedStep> steps;
        user(hand, steps);
        steps.push_back(
            {"the user closes the program", [hFrame] { ::PostMessageA(hFrame, WM_SYSCOMMAND, SC_CLOSE, 0); }});
        const std::vector<std::string> failures = app.RunTable(pFrame, steps);
        EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
        hand.LetGo();
        trovtest::PumpPending();
        if (::IsWindow(hFrame))
            ::DestroyWindow(hFrame);
    }

    trovtest::MenuGlobalsScope m_menuGlobals;
    ScopedSeam<BOOL(HWND)> m_lockSeam{g_dockingSeams.lockWindowUpdate, [](HWND) { return TRUE; }};
    ScopedSeam<void(const RECT*, SIZE, const RECT*, SIZE)> m_dragSeam{g_dockingSeams.drawDragRect,
                                                                      [](const RECT*, SIZE, const RECT*, SIZE) {}};
};

} // namespace

// The toolbar floated by the user's drag; its options menu used twice from
// the floating caption; then docked again by a double click, its chevron's
// menu used the same way.
TEST_F(FloatingToolbarOptionsMouseTest, TheOptionsMenuOfAFloatedToolbarListsItsButtonsAndRunsCustomizeOnce)
{
    trovtest::InitFrameworkForTests();
    CWorkspaceApp app(CompanyKey());
    RunProgram(app, [](COptionsMenuUser& hand, std::vector<CScriptedApp::NamedStep>& steps) {
        hand.DragOff(steps);
        hand.UseOptionsMenu(steps, true);
        hand.UseOptionsMenu(steps, true);
        hand.DockByDoubleClick(steps);
        hand.UseOptionsMenu(steps, false);
    });
}

// The toolbar floated and the program closed: at the next start the
// toolbar floats in the frame the start made, whose options menu does the
// same, twice.
TEST_F(FloatingToolbarOptionsMouseTest, AfterARestartTheSavedFloatingToolbarsOptionsMenuWorksTheSame)
{
    trovtest::InitFrameworkForTests();
    CWorkspaceApp app(CompanyKey());
    RunProgram(app, [](COptionsMenuUser& hand, std::vector<CScriptedApp::NamedStep>& steps) { hand.DragOff(steps); });
    RunProgram(app, [](COptionsMenuUser& hand, std::vector<CScriptedApp::NamedStep>& steps) {
        hand.CheckFloating(steps);
        hand.UseOptionsMenu(steps, true);
        hand.UseOptionsMenu(steps, true);
    });
}
