// Toolbars in a program's own loop (CWinApp::Run), driven by what a
// person's mouse posts, with the loop's idle passes between the steps: the
// tabs of a tabbed toolbar docked in a frame switch its toolbars, and a
// button of the shown toolbar runs its command, however many idle passes
// came before.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/ScopedValue.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "ui/commandbars/ZUDPTabbedToolbar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPTabWnd.h"

using trovtest::CScriptedApp;
using trovtest::PostPress;
using trovtest::PostRelease;
using Steps = std::vector<CScriptedApp::Step>;

namespace {

const UINT kFirstCommand = 0x8B01;
const UINT kSecondCommand = 0x8B02;

// The program's frame: its handlers run the toolbars' commands.
class CBarsFrame : public CZUDPFrameWnd {
public:
    std::vector<UINT> commands;
    void OnFirst() { commands.push_back(kFirstCommand); }
    void OnSecond() { commands.push_back(kSecondCommand); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBarsFrame, CZUDPFrameWnd)
    ON_COMMAND(kFirstCommand, &CBarsFrame::OnFirst)
    ON_COMMAND(kSecondCommand, &CBarsFrame::OnSecond)
END_MESSAGE_MAP()

class BarsInTheLoopTest : public ::testing::Test {
protected:
    BarsInTheLoopTest()
    {
        trovtest::InitFrameworkForTests();
        EXPECT_TRUE(m_frame.Create(nullptr, "bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 750, 550)));
    }
    ~BarsInTheLoopTest() override
    {
        for (auto& pBar : m_toolbars) {
            if (pBar->GetSafeHwnd() != nullptr)
                pBar->DestroyWindow();
        }
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
        trovtest::PumpPending();
    }

    // A toolbar of the frame with one text button of the command.
    CZUDPToolBar& NewToolbar(UINT uiCommand, const char* title, const char* text)
    {
        m_toolbars.push_back(std::make_unique<CZUDPToolBar>());
        CZUDPToolBar& bar = *m_toolbars.back();
        EXPECT_TRUE(bar.CreateBar(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, UINT(0xE960 + m_toolbars.size())));
        bar.SetWindowText(title);
        bar.InsertButton(new CZUDPToolbarButton(uiCommand, -1, text));
        return bar;
    }

    void Run(const Steps& steps)
    {
        const std::vector<std::string> failures = m_app.RunScript(&m_frame, steps);
        EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
    }

    CScriptedApp m_app;
    CBarsFrame m_frame;
    std::vector<std::unique_ptr<CZUDPToolBar>> m_toolbars;
};

} // namespace

// ---- the tabbed toolbar ----------------------------------------------------------------------------

TEST_F(BarsInTheLoopTest, ATabOfATabbedToolbarShowsItsToolbarWhoseButtonRunsItsCommand)
{
    CZUDPTabbedToolbar tabbed;
    ASSERT_TRUE(tabbed.CreateTabbedBar(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE950, ZUDP_CBRS_DOCK));
    ASSERT_TRUE(tabbed.AddTab(&NewToolbar(kFirstCommand, "First", "One")));
    CZUDPToolBar& second = NewToolbar(kSecondCommand, "Second", "Two");
    ASSERT_TRUE(tabbed.AddTab(&second, TRUE, FALSE));
    m_frame.RegisterBar(&tabbed);
    m_frame.RecalcLayout();
    CZUDPTabWnd& tabs = *tabbed.GetTabWnd();
    ASSERT_EQ(0, tabs.GetActiveTabIndex());

    CRect rectTab;
    Run({
        // A click on the second tab, once the loop has idled.
        [&] {
            m_app.Check(tabs.IsWindowEnabled() != FALSE, "the tab window is enabled after idle passes");
            m_app.Check(tabs.GetTabRectAt(1, rectTab) != FALSE, "the second tab has a place in the strip");
            PostPress(tabs.GetSafeHwnd(), rectTab.CenterPoint());
        },
        [&] { PostRelease(tabs.GetSafeHwnd(), rectTab.CenterPoint()); },
        [&] {
            m_app.Check(tabs.GetActiveTabIndex() == 1, "the click on the second tab activated it");
            m_app.Check(second.IsWindowVisible() != FALSE, "its toolbar shows");
            m_frame.commands.clear();
            if (second.GetCount() > 0)
                PostPress(second.GetSafeHwnd(), second.GetButtonAt(0)->rect.CenterPoint());
        },
        [&] {
            if (second.GetCount() > 0)
                PostRelease(second.GetSafeHwnd(), second.GetButtonAt(0)->rect.CenterPoint());
        },
        [&] {
            m_app.Check(m_frame.commands == std::vector<UINT>{kSecondCommand},
                        "the button ran its command once: " + std::to_string(m_frame.commands.size()) + " commands");
        },
    });
}
