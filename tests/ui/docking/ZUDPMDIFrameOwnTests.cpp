// The MDI frame's own decisions: the bar-visibility commands, border space
// for an OLE server, a preview in the frame itself, context help, and the
// custom caption while an OLE item is UI-active.
#include "framework/win/CommandIds.h"
#include "framework/win/PreviewView.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ui/RecordingVisualManager.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<UINT> MdiFrameCaptionButtons(CZUDPFrameImpl& impl)
{
    std::vector<UINT> hits;
    for (POSITION pos = impl.GetCaptionButtons().GetHeadPosition(); pos != nullptr;)
        hits.push_back(static_cast<CZUDPFrameCaptionButton*>(impl.GetCaptionButtons().GetNext(pos))->GetHitCode());
    return hits;
}

// An MDI frame on screen with a toolbar docked at its top.
class MdiFrameOwnTest : public ::testing::Test {
protected:
    void SetUp() override { trovtest::InitFrameworkForTests(); }
    void TearDown() override
    {
        frame.m_pNotifyHook = nullptr;
        if (::IsWindow(frame.GetSafeHwnd()))
            frame.DestroyWindow();
        delete toolbar;
    }
    BOOL MakeFrame(UINT nToolbarId = AFX_IDW_TOOLBAR)
    {
        if (!frame.Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW, CRect(0, 0, 700, 500)))
            return FALSE;
        auto* pTop = new CZUDPDockBar;   // deletes itself with its window
        if (!pTop->Create(CBRS_ALIGN_TOP, CRect(), &frame, 0))
            return FALSE;
        frame.RegisterBar(pTop);
        toolbar = new CZUDPToolBar;
        if (!toolbar->CreateBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, nToolbarId))
            return FALSE;
        toolbar->InsertButton(new CZUDPToolbarButton(0x8500, -1, "Open"));
        toolbar->SetDockableSides(CBRS_ALIGN_ANY);
        frame.DockBarAtSite(toolbar, AFX_IDW_DOCKBAR_TOP, nullptr);
        frame.ShowWindow(SW_SHOWNA);
        frame.RecalcLayout();
        return TRUE;
    }
    CRect InFrame(CWnd& wnd)
    {
        CRect rect;
        wnd.GetWindowRect(&rect);
        frame.ScreenToClient(&rect);
        return rect;
    }

    CZUDPMDIFrameWnd frame;
    CZUDPToolBar* toolbar = nullptr;
};

} // namespace

// The bar commands toggle and check a bar the frame has; an id without a
// bar is left to other targets.
TEST_F(MdiFrameOwnTest, BarCommandsToggleTheFramesBars)
{
    ASSERT_TRUE(MakeFrame());
    ASSERT_TRUE(toolbar->IsWindowVisible());
    struct CheckUpdate : CCmdUI {
        int check = -1;
        void SetCheck(int nCheck) override { check = nCheck; }
    };
    auto checked = [&](UINT nID, BOOL& bHandled) {
        CheckUpdate update;
        update.m_nID = nID;
        bHandled = frame.OnCmdMsg(nID, int(CN_UPDATE_COMMAND_UI), &update, nullptr);
        return update.check;
    };
    BOOL bHandled = FALSE;
    EXPECT_EQ(1, checked(AFX_IDW_TOOLBAR, bHandled));
    EXPECT_TRUE(bHandled);
    EXPECT_TRUE(frame.OnCmdMsg(AFX_IDW_TOOLBAR, int(CN_COMMAND), nullptr, nullptr));
    EXPECT_FALSE(toolbar->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(0, checked(AFX_IDW_TOOLBAR, bHandled));
    frame.SendMessage(WM_COMMAND, AFX_IDW_TOOLBAR);
    EXPECT_TRUE(toolbar->GetStyle() & WS_VISIBLE) << "the command through the frame's window";

    EXPECT_FALSE(frame.OnCmdMsg(AFX_IDW_STATUS_BAR, int(CN_COMMAND), nullptr, nullptr)) << "no status bar";
    checked(AFX_IDW_STATUS_BAR, bHandled);
    EXPECT_FALSE(bHandled);
}

// Border space for an OLE server: what the docked bars leave is offered;
// a request is granted; a new border is kept.
TEST_F(MdiFrameOwnTest, BorderSpaceIsWhatTheDockedBarsLeave)
{
    ASSERT_TRUE(MakeFrame());
    CRect rectClient;
    frame.GetClientRect(&rectClient);
    const CRect rectBar = InFrame(*toolbar);
    ASSERT_GT(rectBar.bottom, rectClient.top);
    CRect rect;
    EXPECT_TRUE(frame.NegotiateBorderSpace(0, &rect));
    EXPECT_EQ(CRect(rectClient.left, rectBar.bottom, rectClient.right, rectClient.bottom), rect);
    CRect request(1, 2, 3, 4);
    EXPECT_TRUE(frame.NegotiateBorderSpace(1, &request));
    CRect border(0, 5, 0, 7);
    EXPECT_TRUE(frame.NegotiateBorderSpace(2, &border));
    EXPECT_EQ(border, frame.m_rectBorder);
    // The client area keeps the border inside the docked bars' space.
    frame.RecalcLayout();
    CRect rectMDIClient;
    ::GetWindowRect(frame.m_hWndMDIClient, &rectMDIClient);
    frame.ScreenToClient(&rectMDIClient);
    EXPECT_EQ(rectBar.bottom + 5, rectMDIClient.top);
    EXPECT_EQ(rectClient.bottom - 7, rectMDIClient.bottom);
}

// A preview in the frame itself hides the strip of MDI tabs and the bars
// and gives them back afterwards; the base's note of bars is kept as it
// was.
TEST_F(MdiFrameOwnTest, AFramePreviewHidesTheTabsAndBars)
{
    ASSERT_TRUE(MakeFrame());
    frame.EnableMDITabs(TRUE);
    CZUDPMDIChildWnd child;
    ASSERT_TRUE(child.Create(nullptr, "doc", (WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW) & ~WS_SYSMENU,
                             CFrameWnd::rectDefault, &frame));
    trovtest::PumpPending();
    CZUDPTabWnd& tabs = frame.GetClientArea().GetMDITabs();
    ASSERT_TRUE(tabs.IsWindowVisible());

    CPrintPreviewState state;
    state.dwStates = 0x5A;
    frame.OnSetPreviewMode(TRUE, &state);
    EXPECT_EQ(0x5Au, state.dwStates);
    EXPECT_FALSE(tabs.IsWindowVisible());
    EXPECT_FALSE(frame.GetClientArea().AreMDITabsShown());
    EXPECT_FALSE(toolbar->IsWindowVisible());
    EXPECT_TRUE(frame.GetDockManager()->IsPrintPreviewValid());

    frame.OnSetPreviewMode(FALSE, &state);
    EXPECT_EQ(0x5Au, state.dwStates);
    EXPECT_TRUE(tabs.IsWindowVisible());
    EXPECT_TRUE(frame.GetClientArea().AreMDITabsShown());
    EXPECT_TRUE(toolbar->IsWindowVisible());
    EXPECT_FALSE(frame.GetDockManager()->IsPrintPreviewValid());
    child.DestroyWindow();
}

namespace {

// A window that looks at the frame from inside its help mode and ends it.
class CHelpModeProbe : public CWnd {
public:
    CZUDPMDIFrameWnd* frame = nullptr;
    std::vector<BOOL> contextHelpSeen, helpModeSeen;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_USER + 7) {
            contextHelpSeen.push_back(frame->m_bContextHelp);
            helpModeSeen.push_back(frame->m_bHelpMode);
            frame->PostMessage(WM_EXITHELPMODE);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

} // namespace

// The context-help command runs the frame's help mode with the context
// help flag set; both are off afterwards.
TEST_F(MdiFrameOwnTest, ContextHelpRunsTheHelpMode)
{
    ASSERT_TRUE(MakeFrame());
    CHelpModeProbe probe;
    probe.frame = &frame;
    ASSERT_TRUE(probe.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
    probe.PostMessage(WM_USER + 7);
    frame.SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
    EXPECT_EQ(std::vector<BOOL>{TRUE}, probe.contextHelpSeen);
    EXPECT_EQ(std::vector<BOOL>{TRUE}, probe.helpModeSeen);
    EXPECT_FALSE(frame.m_bContextHelp);
    EXPECT_FALSE(frame.m_bHelpMode);
    probe.DestroyWindow();
}

// The frame takes the manager's caption; while an OLE item is UI-active
// in it Windows' caption shows instead (whole), and the custom caption
// comes back with the frame's own caption bits afterwards.
TEST_F(MdiFrameOwnTest, AnInPlaceItemBorrowsWindowsCaption)
{
    uitest::RecordingManagerScope manager;
    manager->answers["UsesCustomCaption"] = TRUE;
    ASSERT_TRUE(MakeFrame());
    CZUDPFrameImpl& impl = frame.GetFrameImpl();
    ASSERT_EQ((std::vector<UINT>{19, 26, 27}), MdiFrameCaptionButtons(impl));
    const DWORD dwCaption = frame.GetStyle() & WS_CAPTION;
    ASSERT_NE(DWORD(WS_CAPTION), dwCaption) << "the custom caption took Windows' border";
    manager->Clear();
    frame.SendMessage(WM_NCPAINT, 1);
    EXPECT_EQ(1, manager->Count("DrawCustomFrameNonClient"));

    COleFrameHook hook;
    hook.m_bUIActive = TRUE;
    frame.m_pNotifyHook = &hook;
    frame.RecalcLayout();
    EXPECT_EQ(DWORD(WS_CAPTION), frame.GetStyle() & WS_CAPTION);
    EXPECT_FALSE(impl.IsCustomCaptionActive());
    EXPECT_TRUE(MdiFrameCaptionButtons(impl).empty());

    hook.m_bUIActive = FALSE;
    frame.RecalcLayout();
    frame.m_pNotifyHook = nullptr;
    EXPECT_EQ(dwCaption, frame.GetStyle() & WS_CAPTION);
    EXPECT_TRUE(impl.IsCustomCaptionActive());
    EXPECT_EQ((std::vector<UINT>{19, 26, 27}), MdiFrameCaptionButtons(impl));
}

// A new title shows at once in a caption the manager draws: Windows
// paints none for it.  The single-document frame, the MDI frame and a
// classic MDI child alike.
TEST(FrameTitleTest, ANewTitleRepaintsTheManagersCaption)
{
    trovtest::InitFrameworkForTests();
    uitest::RecordingManagerScope manager;
    manager->answers["UsesCustomCaption"] = TRUE;
    CZUDPFrameWnd sdi;
    ASSERT_TRUE(sdi.Create(nullptr, "SDI", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    CZUDPMDIFrameWnd mdi;
    ASSERT_TRUE(mdi.Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW, CRect(20, 20, 620, 460)));
    sdi.ShowWindow(SW_SHOWNA);
    mdi.ShowWindow(SW_SHOWNA);
    CZUDPMDIChildWnd child;
    ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 10, 300, 200),
                             &mdi));
    trovtest::PumpPending();
    struct Case {
        const char* what;
        CWnd* wnd;
    } const cases[] = {{"single-document frame", &sdi}, {"MDI frame", &mdi}, {"MDI child", &child}};
    for (const Case& c : cases) {
        manager->Clear();
        c.wnd->SetWindowText("Renamed");
        bool drawn = false;
        for (const uitest::ManagerCall& call : manager->Of("DrawCustomFrameNonClient"))
            drawn = drawn || call.element == c.wnd;
        EXPECT_TRUE(drawn) << c.what;
    }
    child.DestroyWindow();
    mdi.DestroyWindow();
    sdi.DestroyWindow();
}
