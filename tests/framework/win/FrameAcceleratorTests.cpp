// Keys typed in a frame run the commands of its accelerator tables as they
// pass the message pump (PreTranslateMessage): the table loaded with the
// frame, and in an MDI frame the active child's table before the frame's.
#include "framework/win/Accelerators.h"
#include "framework/win/FrameWnd.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/framework/win/TestResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The commands that reached the frames and children of a test, in order,
// as "who:id".
std::vector<std::string> g_acceleratorLog;

BOOL LogCommand(const char* who, UINT nID, int nCode, void* pExtra, void* pHandlerInfo, UINT nFirst, UINT nLast)
{
    if (nCode != int(CN_COMMAND) || pExtra != nullptr || pHandlerInfo != nullptr || nID < nFirst || nID > nLast)
        return FALSE;
    g_acceleratorLog.push_back(std::string(who) + ":" + std::to_string(nID));
    return TRUE;
}

class CAcceleratorSdiFrame : public CFrameWnd {
protected:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override
    {
        return LogCommand("frame", nID, nCode, pExtra, pHandlerInfo, 40000, 40999) ||
               CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

// The MDI frame takes the frame's commands (40000-40999), the child its
// own (41000-41999).
class CAcceleratorMdiFrame : public CMDIFrameWnd {
protected:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override
    {
        return CMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) ||
               LogCommand("frame", nID, nCode, pExtra, pHandlerInfo, 40000, 40999);
    }
};

class CAcceleratorMdiChild : public CMDIChildWnd {
protected:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override
    {
        return LogCommand("child", nID, nCode, pExtra, pHandlerInfo, 41000, 41999) ||
               CMDIChildWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

// A key press as the pump sees it; TRUE when something took it.
BOOL PressKey(HWND hWnd, UINT nKey)
{
    MSG msg{hWnd, WM_KEYDOWN, nKey, 1, ::GetTickCount(), {0, 0}};
    return AfxPreTranslateMessage(&msg);
}

class FrameAcceleratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        g_acceleratorLog.clear();
    }
};

// A frame loaded from a resource id translates the keys of that id's
// table, wherever in the frame the key is typed; other keys pass.
TEST_F(FrameAcceleratorTest, ALoadedFrameRunsItsTablesCommands)
{
    CAcceleratorSdiFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_TEST_FRAME, WS_OVERLAPPEDWINDOW));
    ASSERT_NE(nullptr, frame.m_hAccelTable);
    CWnd edit;
    ASSERT_TRUE(edit.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &frame, AFX_IDW_PANE_FIRST));

    EXPECT_TRUE(PressKey(edit.m_hWnd, VK_F5));
    EXPECT_TRUE(PressKey(frame.m_hWnd, VK_F6));
    EXPECT_FALSE(PressKey(edit.m_hWnd, VK_F7)) << "no shortcut: the edit gets it";
    EXPECT_EQ((std::vector<std::string>{"frame:40005", "frame:40006"}), g_acceleratorLog);

    // Without a table every key passes.
    const HACCEL hAccel = frame.m_hAccelTable;
    frame.m_hAccelTable = nullptr;
    EXPECT_FALSE(PressKey(edit.m_hWnd, VK_F5));
    frame.m_hAccelTable = hAccel;
    frame.DestroyWindow();
    ::DestroyAcceleratorTable(hAccel);
}

// In an MDI frame the active child's table comes first and its commands
// reach the child, whether the key is typed in the child or elsewhere in
// the frame; keys of the frame's table alone run the frame's commands.
// Without a child only the frame's table counts.
TEST_F(FrameAcceleratorTest, TheActiveChildsTableComesBeforeTheFrames)
{
    CAcceleratorMdiFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 400)));
    const ACCEL frameKeys[] = {{FVIRTKEY, VK_F5, 40005}, {FVIRTKEY, VK_F6, 40006}};
    frame.m_hAccelTable = AfxCreateAcceleratorTable(frameKeys, 2);
    const ACCEL childKeys[] = {{FVIRTKEY, VK_F6, 41006}, {FVIRTKEY, VK_F8, 41008}};
    HACCEL hChildTable = AfxCreateAcceleratorTable(childKeys, 2);

    struct Case {
        UINT key;
        bool inChild;
        bool withChild;
        const char* logged;   // null: the key passes
    } cases[] = {
        {VK_F5, true, true, "frame:40005"},  {VK_F6, true, true, "child:41006"},
        {VK_F6, false, true, "child:41006"}, {VK_F8, false, true, "child:41008"},
        {VK_F7, true, true, nullptr},        {VK_F6, false, false, "frame:40006"},
        {VK_F8, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << (c.inChild ? " in the child" : " in the frame")
                                        << (c.withChild ? "" : ", no child"));
        g_acceleratorLog.clear();
        CAcceleratorMdiChild child;
        CWnd view;
        if (c.withChild) {
            child.SetHandles(nullptr, hChildTable);
            ASSERT_TRUE(child.Create(nullptr, "doc", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150),
                                     &frame));
            ASSERT_EQ(&child, frame.MDIGetActive());
            ASSERT_TRUE(view.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &child,
                                      AFX_IDW_PANE_FIRST));
        }
        const HWND hTarget = c.inChild ? view.m_hWnd : frame.m_hWndMDIClient;
        EXPECT_EQ(c.logged != nullptr, PressKey(hTarget, c.key) != FALSE);
        EXPECT_EQ(c.logged != nullptr ? std::vector<std::string>{c.logged} : std::vector<std::string>{},
                  g_acceleratorLog);
        if (child.m_hWnd != nullptr)
            child.MDIDestroy();
    }
    frame.DestroyWindow();
    ::DestroyAcceleratorTable(frame.m_hAccelTable);
    frame.m_hAccelTable = nullptr;
    ::DestroyAcceleratorTable(hChildTable);
}

} // namespace
