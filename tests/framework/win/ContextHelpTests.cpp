// Context-help mode of frames, driven by posted messages and the cursor and
// key-state seams: what the user picks decides the help shown, the ways
// out of the mode, and Shift+F1 entering it.
#include "framework/win/CommandIds.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WinApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// A child that knows a help id for its left half and none (-1) for its
// right half; 0 makes it answer nothing at all.
class CHelpChild : public CWnd {
public:
    LRESULT m_nLeftId = 0x10123;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_HELPHITTEST) {
            if (m_nLeftId == 0)
                return 0;
            CRect rect;
            GetClientRect(&rect);
            return short(LOWORD(lParam)) < rect.Width() / 2 ? m_nLeftId : -1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class CHelpFrame : public CFrameWnd {
public:
    int m_nDefaultHelp = 0;
    int m_nQuitOnDefaultHelp = 0;   // non-zero: the command posts WM_QUIT with it

    void OnContextHelpCommand() { OnContextHelp(); }
    void OnDefaultHelp()
    {
        ++m_nDefaultHelp;
        if (m_nQuitOnDefaultHelp != 0)
            ::PostQuitMessage(m_nQuitOnDefaultHelp);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHelpFrame, CFrameWnd)
    ON_COMMAND(ID_CONTEXT_HELP, &CHelpFrame::OnContextHelpCommand)
    ON_COMMAND(ID_DEFAULT_HELP, &CHelpFrame::OnDefaultHelp)
END_MESSAGE_MAP()

struct ContextHelpFixture : public ::testing::Test {
    CWinApp app{"ContextHelp"};
    CHelpFrame frame;
    CHelpChild child;
    std::vector<std::pair<UINT, ULONG_PTR>> helpShown;
    ScopedSeam<BOOL(HWND, const char*, UINT, ULONG_PTR)> help{
        g_frameworkSeams.winHelp, [this](HWND, const char*, UINT nCmd, ULONG_PTR dwData) {
            helpShown.emplace_back(nCmd, dwData);
            return TRUE;
        }};
    CPoint cursor{0, 0};
    ScopedSeam<BOOL(POINT*)> cursorSeam{g_frameworkSeams.cursorPos, [this](POINT* p) {
                                            *p = cursor;
                                            return TRUE;
                                        }};
    BOOL shiftDown = FALSE;
    ScopedSeam<SHORT(int)> keys{g_frameworkSeams.keyState,
                                [this](int nKey) { return SHORT(nKey == VK_SHIFT && shiftDown ? 0x8000 : 0); }};

    void SetUp() override
    {
        app.m_pszHelpFilePath = "frame.hlp";
        ASSERT_TRUE(frame.Create(nullptr, "help", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 500, 400)));
        ASSERT_TRUE(child.CreateEx(0, nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 110), &frame, 1));
    }
    void TearDown() override
    {
        app.m_pszHelpFilePath = nullptr;
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        if (frame.m_hWnd != nullptr)
            frame.DestroyWindow();
    }
    // A point of the child's client area, in the frame's client
    // coordinates (where the captured frame gets its clicks) and on the
    // screen.
    CPoint FramePoint(int x, int y) const
    {
        CPoint pt(x, y);
        child.ClientToScreen(&pt);
        frame.ScreenToClient(&pt);
        return pt;
    }
    CPoint ScreenPoint(int x, int y) const
    {
        CPoint pt(x, y);
        child.ClientToScreen(&pt);
        return pt;
    }
    void Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { frame.PostMessage(message, wParam, lParam); }
    void PostClick(UINT message, CPoint ptFrame) { Post(message, 0, MAKELPARAM(ptFrame.x, ptFrame.y)); }
};

// What ends the mode, and which help it shows: the user's input is posted
// before the mode starts, and the loop returns with the frame out of the
// mode and the mouse released.
TEST_F(ContextHelpFixture, PickedPlaceDecidesTheHelpShown)
{
    struct Case {
        const char* what;
        std::function<void(ContextHelpFixture&)> input;
        std::vector<ULONG_PTR> help;   // contexts shown
        int defaultHelp;
    };
    const Case cases[] = {
        {"a click on a window with a help id shows it",
         [](ContextHelpFixture& f) { f.PostClick(WM_LBUTTONDOWN, f.FramePoint(20, 20)); }, {0x10123}, 0},
        {"a click where the window has no help keeps the mode; Escape then ends it",
         [](ContextHelpFixture& f) {
             f.PostClick(WM_LBUTTONDOWN, f.FramePoint(150, 20));
             f.Post(WM_KEYDOWN, VK_ESCAPE);
         },
         {}, 0},
        {"a click where no window answers gives the frame's default help",
         [](ContextHelpFixture& f) {
             f.child.m_nLeftId = 0;
             f.PostClick(WM_LBUTTONDOWN, f.FramePoint(20, 20));
         },
         {}, 1},
        {"F1 asks the place under the cursor",
         [](ContextHelpFixture& f) {
             f.cursor = f.ScreenPoint(30, 30);
             f.Post(WM_KEYDOWN, VK_F1);
         },
         {0x10123}, 0},
        {"other keys do nothing; a right click ends the mode",
         [](ContextHelpFixture& f) {
             f.Post(WM_KEYDOWN, 'A');
             f.PostClick(WM_RBUTTONDOWN, f.FramePoint(20, 20));
             f.PostClick(WM_LBUTTONDOWN, f.FramePoint(20, 20));
         },
         {}, 0},
        {"a system key ends the mode", [](ContextHelpFixture& f) { f.Post(WM_SYSKEYDOWN, VK_MENU); }, {}, 0},
        {"an exit message ends the mode", [](ContextHelpFixture& f) { f.Post(WM_EXITHELPMODE); }, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        helpShown.clear();
        frame.m_nDefaultHelp = 0;
        child.m_nLeftId = 0x10123;
        c.input(*this);
        frame.OnContextHelp();
        EXPECT_FALSE(frame.m_bHelpMode);
        EXPECT_NE(frame.m_hWnd, ::GetCapture());
        std::vector<ULONG_PTR> shown;
        for (const auto& h : helpShown) {
            EXPECT_EQ(UINT(HELP_CONTEXT), h.first);
            shown.push_back(h.second);
        }
        EXPECT_EQ(c.help, shown);
        EXPECT_EQ(c.defaultHelp, frame.m_nDefaultHelp);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
    }
}

// A click on a window's caption gives the non-client area's help id.
TEST_F(ContextHelpFixture, ClickOnTheCaptionGivesTheNonClientHelpId)
{
    CRect rectWindow;
    frame.GetWindowRect(&rectWindow);
    CPoint pt(rectWindow.CenterPoint().x, rectWindow.top + ::GetSystemMetrics(SM_CYFRAME) + 4);
    ASSERT_EQ(LRESULT(HTCAPTION), frame.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));
    frame.ScreenToClient(&pt);
    PostClick(WM_LBUTTONDOWN, pt);
    frame.OnContextHelp();
    ASSERT_EQ(1u, helpShown.size());
    EXPECT_EQ(ULONG_PTR(HID_BASE_NCAREAS + HTCAPTION), helpShown[0].second);
}

// WM_QUIT ends the mode and stays in the queue for the loop outside, also
// when it is pending as the mode begins; a message that is no input (a
// posted command) is still dispatched.
TEST_F(ContextHelpFixture, QuitIsPostedAgainAndOtherMessagesAreDispatched)
{
    ::PostQuitMessage(3);
    frame.OnContextHelp();
    EXPECT_FALSE(frame.m_bHelpMode);
    MSG quit;
    ASSERT_TRUE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "pending as the mode began";
    EXPECT_EQ(WPARAM(3), quit.wParam);

    // The command, dispatched by the loop, quits while the mode runs.
    frame.m_nQuitOnDefaultHelp = 7;
    Post(WM_COMMAND, ID_DEFAULT_HELP);
    frame.OnContextHelp();
    EXPECT_FALSE(frame.m_bHelpMode);
    EXPECT_NE(frame.m_hWnd, ::GetCapture());
    EXPECT_EQ(1, frame.m_nDefaultHelp);
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(WPARAM(7), msg.wParam);
    EXPECT_TRUE(helpShown.empty());
}

// Shift+F1 enters the mode in a frame that handles the context-help
// command; plain F1 does not.  A failed help request tells the user once.
TEST_F(ContextHelpFixture, ShiftF1EntersTheModeAndFailedHelpIsReported)
{
    MSG key = {};
    key.hwnd = child.m_hWnd;
    key.message = WM_KEYDOWN;
    key.wParam = VK_F1;
    EXPECT_FALSE(frame.PreTranslateMessage(&key)) << "F1 alone";

    int nBoxes = 0;
    ScopedSeam<int(HWND, const char*, const char*, UINT)> boxes(g_frameworkSeams.messageBox,
                                                               [&](HWND, const char*, const char*, UINT) {
                                                                   ++nBoxes;
                                                                   return IDOK;
                                                               });
    ScopedSeam<BOOL(HWND, const char*, UINT, ULONG_PTR)> failing(
        g_frameworkSeams.winHelp, [this](HWND, const char*, UINT nCmd, ULONG_PTR dwData) {
            helpShown.emplace_back(nCmd, dwData);
            return FALSE;
        });
    shiftDown = TRUE;
    PostClick(WM_LBUTTONDOWN, FramePoint(20, 20));
    EXPECT_TRUE(frame.PreTranslateMessage(&key));
    EXPECT_FALSE(frame.m_bHelpMode);
    ASSERT_EQ(1u, helpShown.size());
    EXPECT_EQ(ULONG_PTR(0x10123), helpShown[0].second);
    EXPECT_EQ(1, nBoxes);

    CFrameWnd plain;
    ASSERT_TRUE(plain.Create(nullptr, "plain", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
    key.hwnd = plain.m_hWnd;
    EXPECT_FALSE(plain.PreTranslateMessage(&key)) << "a frame without the command";
    plain.DestroyWindow();
}

} // namespace
