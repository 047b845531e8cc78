// An MDI program the user closes with its documents open, through the
// program's own loop: the documents' windows end while the MDI client's
// data still holds.  The system frees that data as the client ends, before
// the client's children hear of their own end, and a child's default
// processing of its end takes it off the Window menu through that data;
// the system's blocks are watched so that a read of the freed data faults
// whatever it would have held (tests/common/SystemFreedBlocksWin.h).
#include "framework/win/FrameWnd.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/SystemFreedBlocksWin.h"
#include "tests/common/ui/DocumentMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using trovtest::CScriptedApp;

// What the user does to close the program.
struct ProgramClosing {
    const char* how;
    void (*close)(HWND hFrame);
};

const ProgramClosing kClosings[] = {
    {"Alt+F4", [](HWND hFrame) { trovtest::PostAltKeyPress(hFrame, VK_F4); }},
    {"Close on the system menu", [](HWND hFrame) { ::PostMessageA(hFrame, WM_SYSCOMMAND, SC_CLOSE, 0); }},
};

// The framework's MDI frame with two documents of one type, whose menu
// has a Window popup that lists them; the user closes the program: it
// ends, its documents' windows with it, and nothing reads the client's
// data after the system freed it.
TEST(MdiProgramCloseTest, ClosedWithTwoDocumentsOpenItEndsWithoutReadingTheClientsFreedData)
{
    trovtest::InitFrameworkForTests();
    for (const ProgramClosing& closing : kClosings) {
        SCOPED_TRACE(closing.how);
        trovtest::SystemWindowBlocksFaultAfterFree watch;
        ASSERT_TRUE(watch.Watching());
        CScriptedApp app;
        HMENU hWindow = nullptr;
        const HMENU hMenu = trovtest::MakeDocumentMenu("&File", hWindow);
        CMDIFrameWnd frame;
        ASSERT_TRUE(frame.Create(nullptr, "MDI program", WS_OVERLAPPEDWINDOW, CRect(40, 40, 600, 440)));
        frame.ShowWindow(SW_SHOW);
        CMDIChildWnd alpha, beta;
        for (auto [pChild, title] : {std::pair{&alpha, "Alpha"}, std::pair{&beta, "Beta"}}) {
            pChild->SetHandles(hMenu, nullptr);
            ASSERT_TRUE(pChild->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                       CFrameWnd::rectDefault, &frame));
        }
        const HWND hFrame = frame.m_hWnd, hAlpha = alpha.m_hWnd, hBeta = beta.m_hWnd;
        const std::vector<std::string> failures = app.RunTable(
            &frame, {
                        {"the documents' menu shows, its Window popup listing both",
                         [&] {
                             app.Check(::GetMenu(hFrame) == hMenu, "the frame shows another menu");
                             const std::string items = trovtest::MenuItemsAsRead(hWindow);
                             app.Check(items == "&New Window|&Cascade||&1 Alpha|&2 Beta", "the Window popup holds " + items);
                         }},
                        {"the user closes the program", [&] { closing.close(hFrame); }},
                    });
        EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
        EXPECT_FALSE(::IsWindow(hFrame)) << "the program's frame stays";
        EXPECT_FALSE(::IsWindow(hAlpha) || ::IsWindow(hBeta)) << "a document's window stays";
        EXPECT_GT(watch.BlocksOnPages(), 0) << "the system's window code made no block to watch";
        if (::IsMenu(hMenu))
            ::DestroyMenu(hMenu);
    }
}

} // namespace
