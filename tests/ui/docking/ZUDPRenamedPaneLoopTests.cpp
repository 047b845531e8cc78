// A docking pane the program renames while it is a tab of a tabbed pane or
// hidden behind its auto-hide strip, in the program's own loop: the tab's
// label, and the strip's button with its length, show the new name.
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/TextSetDepth.h"
#include "ui/docking/ZUDPAutoHideBars.h"
#include "ui/docking/ZUDPBaseTabWnd.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPFrameWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An auto-hide button that notes the name it shows each time it is drawn.
class CNameNotingAutoHideButton : public CZUDPAutoHideButton {
    DECLARE_DYNCREATE(CNameNotingAutoHideButton)
public:
    std::vector<std::string> drawnNames;

    void Draw(CDC* pDC) override
    {
        CZUDPAutoHideButton::Draw(pDC);
        CString strName;
        if (GetAutoHideWindow() != nullptr)
            GetAutoHideWindow()->GetWindowText(strName);
        drawnNames.push_back(strName.GetString());
    }
};
IMPLEMENT_DYNCREATE(CNameNotingAutoHideButton, CZUDPAutoHideButton)

using CTextDepthPane = trovtest::CTextSetDepth<CZUDPDockingControlBar>;

// A frame on screen that docks panes at every side and lets them
// auto-hide there, with the panes docked at its left side.
struct RenamedPaneFrame : public ::testing::Test {
    trovtest::CScriptedApp app;
    CZUDPFrameWnd frame;
    std::vector<std::unique_ptr<CZUDPDockingControlBar>> panes;

    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(frame.Create(nullptr, "renamed panes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 840, 640)));
        frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(frame.GetDockManager()->EnableAutoHidePanes(CBRS_ALIGN_ANY));
    }
    void TearDown() override
    {
        for (auto& pane : panes)
            if (::IsWindow(pane->GetSafeHwnd()))
                pane->DestroyWindow();
        if (::IsWindow(frame.GetSafeHwnd()))
            frame.DestroyWindow();
        trovtest::PumpPending();
    }
    CTextDepthPane* DockedPane(const char* name)
    {
        panes.push_back(std::make_unique<CTextDepthPane>());
        auto* pPane = static_cast<CTextDepthPane*>(panes.back().get());
        EXPECT_TRUE(pPane->CreateBar(name, &frame, CRect(0, 0, 240, 300), TRUE, UINT(700 + panes.size()),
                                     WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F));
        pPane->SetDockableSides(CBRS_ALIGN_ANY);
        EXPECT_TRUE(pPane->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
        return pPane;
    }
    void ExpectScriptRan(const std::vector<trovtest::CScriptedApp::NamedStep>& table)
    {
        const std::vector<std::string> failures = app.RunTable(&frame, table);
        EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    }
};

std::string WindowTextOf(const CWnd* pWnd)
{
    CString str;
    pWnd->GetWindowText(str);
    return str.GetString();
}

} // namespace

// The program renames a pane that is a tab: the tab takes the new name as
// its label, and the tabbed pane's caption, which follows its active tab,
// takes it too.  The same name again leaves the tab as it is.  A tab that
// shows only its icon keeps the new name as its label (its label text
// reads as ""), and the tab's setting of the pane's text ends there.
TEST_F(RenamedPaneFrame, ATabTakesTheNewNameOfItsPane)
{
    struct Case {
        const char* what;
        BOOL bIconOnly;
    } cases[] = {
        {"a tab with its label shown", FALSE},
        {"a tab that shows only its icon", TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case's two panes in a tabbed pane of their own.
        CTextDepthPane* pYpsilon = DockedPane("Ypsilon");
        CZUDPDockingControlBar* pZeta = DockedPane("Zeta");
        ASSERT_EQ(pZeta, pZeta->DockIntoTabs(pYpsilon, ZUDP_DOCK_BY_DRAG_END, FALSE));
        frame.RecalcLayout();
        CZUDPBaseTabbedBar* pTabbed = pYpsilon->GetParentTabbedBar();
        ASSERT_NE(nullptr, pTabbed);
        const HWND hTabWnd = pTabbed->GetTabWnd()->GetSafeHwnd();
        auto tabWnd = [&] { return DYNAMIC_DOWNCAST(CZUDPBaseTabWnd, CWnd::FromHandlePermanent(hTabWnd)); };
        const int iTab = tabWnd()->FindTabByWindow(pYpsilon->m_hWnd);
        ASSERT_GE(iTab, 0);
        ASSERT_TRUE(tabWnd()->SetTabIconOnly(iTab, c.bIconOnly));
        // The label the tab keeps, and the one it shows ("" when icon-only).
        auto label = [&](BOOL bStored) {
            CZUDPBaseTabWnd* pTabWnd = tabWnd();
            CString str;
            const int i = pTabWnd != nullptr ? pTabWnd->FindTabByWindow(pYpsilon->m_hWnd) : -1;
            if (i < 0 || !(bStored ? pTabWnd->GetStoredTabLabel(i, str) : pTabWnd->GetTabLabelText(i, str)))
                return std::string("(no tab)");
            return std::string(str.GetString());
        };
        const std::string shown = c.bIconOnly ? "" : "Renamed";
        ASSERT_EQ("Ypsilon", label(TRUE));
        ASSERT_EQ("Ypsilon", WindowTextOf(pTabbed)) << "the caption follows the active tab";
        auto renamed = [&] {
            app.Check(label(TRUE) == "Renamed", "the tab keeps \"" + label(TRUE) + "\" as its label");
            app.Check(label(FALSE) == shown, "the tab's label reads \"" + label(FALSE) + "\"");
            app.Check(pYpsilon->m_nDeepest == 1 || pYpsilon->m_nDeepest == 2,
                      "the pane's text was set " + std::to_string(pYpsilon->m_nDeepest) +
                          " deep inside the program's setting of it");
        };
        ExpectScriptRan({
            {"the program renames the pane",
             [&] {
                 pYpsilon->m_nDeepest = 0;
                 pYpsilon->SetWindowText("Renamed");
             }},
            {"the tab and the caption show the new name",
             [&] {
                 renamed();
                 app.Check(WindowTextOf(pTabbed) == "Renamed", "the caption reads \"" + WindowTextOf(pTabbed) + "\"");
             }},
            {"the program gives the pane the same name again",
             [&] {
                 ::ValidateRect(hTabWnd, nullptr);
                 pYpsilon->m_nDeepest = 0;
                 pYpsilon->SetWindowText("Renamed");
                 app.Check(!::GetUpdateRect(hTabWnd, nullptr, FALSE), "the tabs were laid out and drawn again");
                 renamed();
                 app.Check(pYpsilon->m_nDeepest == 1, "the tab set the pane's text again");
             }},
        });
    }
}

// The program renames a pane that is hidden behind its auto-hide strip:
// the strip is drawn again with the new name on its button, and takes the
// button's new length.
TEST_F(RenamedPaneFrame, AnAutoHiddenPanesButtonShowsItsNewName)
{
    CRuntimeClass* pSavedButtonClass = CZUDPAutoHideToolBar::g_buttonClass;
    CZUDPAutoHideToolBar::g_buttonClass = RUNTIME_CLASS(CNameNotingAutoHideButton);
    CZUDPDockingControlBar* pYpsilon = DockedPane("Ypsilon");
    pYpsilon->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE);
    CZUDPAutoHideToolBar::g_buttonClass = pSavedButtonClass;
    frame.RecalcLayout();
    ASSERT_TRUE(pYpsilon->IsAutoHideMode());
    auto* pButton = DYNAMIC_DOWNCAST(CNameNotingAutoHideButton, pYpsilon->GetAutoHideButton());
    ASSERT_NE(nullptr, pButton);
    const HWND hStrip = pYpsilon->GetAutoHideStrip()->GetSafeHwnd();
    auto stripSize = [&] {
        CRect rect;
        ::GetWindowRect(hStrip, &rect);
        return rect.Size();
    };
    const CSize sizeBefore = stripSize();
    ASSERT_EQ(pButton->GetSize(), sizeBefore) << "the strip is as long as its button";
    ExpectScriptRan({
        {"the program renames the pane",
         [&] {
             pButton->drawnNames.clear();
             pYpsilon->SetWindowText("Renamed");
         }},
        {"the strip shows the new name at the button's new length",
         [&] {
             const std::vector<std::string>& drawn = pButton->drawnNames;
             app.Check(!drawn.empty() && drawn.back() == "Renamed",
                       "the button was drawn " + std::to_string(drawn.size()) + " times since, last as \"" +
                           (drawn.empty() ? std::string() : drawn.back()) + "\"");
             const CSize size = stripSize();
             app.Check(pButton->GetSize() == size, "the strip is " + std::to_string(size.cx) + " x " +
                                                       std::to_string(size.cy) + ", its button " +
                                                       std::to_string(pButton->GetSize().cx) + " x " +
                                                       std::to_string(pButton->GetSize().cy));
             app.Check(pButton->GetSize() != sizeBefore,
                       "the button is as long for the new name as for the old one: the test shows nothing");
         }},
    });
}
