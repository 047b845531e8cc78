// The library's MDI program closed by the user with its documents open,
// through the program's own loop.  The frame ends its bars first, then its
// documents' windows, then the MDI client: the documents' windows go while
// the client's MDI data holds (the system frees it as the client ends,
// before the client's children hear of their own end), and the last of
// them gives the frame its own menu back without reaching a menu bar that
// went before it.  The system's blocks are watched so that a read of the
// freed MDI data faults whatever it would have held
// (tests/common/SystemFreedBlocksWin.h), and so is the menu bar's, which
// goes with its window (tests/common/GuardedHeapWin.h).
#include "framework/win/FrameWnd.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/SystemFreedBlocksWin.h"
#include "tests/common/ui/DocumentMenu.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using trovtest::CScriptedApp;

// A menu bar a program makes with new and lets go with its window.
class CMenuBarDeletedWithItsWindow : public CZUDPMenuBar {
protected:
    void PostNcDestroy() override { delete this; }
};

// The library's MDI frame with its menu bar and two documents of one type,
// whose menu has a Window popup that lists them (classic windows, or tabs
// in a tab group); the user closes the program: it ends, its documents'
// windows and its bars with it.
TEST(MdiFrameProgramCloseTest, ClosedWithTwoDocumentsOpenItEndsWithoutReadingFreedMdiDataOrAGoneMenuBar)
{
    trovtest::InitFrameworkForTests();
    const struct {
        const char* how;
        bool tabGroups;
        void (*close)(HWND hFrame);
    } cases[] = {
        {"Alt+F4", false, [](HWND hFrame) { trovtest::PostAltKeyPress(hFrame, VK_F4); }},
        {"Close on the system menu", false, [](HWND hFrame) { ::PostMessageA(hFrame, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Alt+F4, the documents tabs of a tab group", true,
         [](HWND hFrame) { trovtest::PostAltKeyPress(hFrame, VK_F4); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        trovtest::SystemWindowBlocksFaultAfterFree watch;
        ASSERT_TRUE(watch.Watching());
        CScriptedApp app;
        CZUDPMDIFrameWnd frame;
        ASSERT_TRUE(frame.Create(nullptr, "MDI program", WS_OVERLAPPEDWINDOW, CRect(40, 40, 640, 480)));
        if (c.tabGroups)
            frame.EnableMDITabGroups(TRUE);
        HMENU hFrameWindow = nullptr, hDocumentWindow = nullptr;
        ::SetMenu(frame.m_hWnd, trovtest::MakeDocumentMenu("&File", hFrameWindow));
        const HMENU hDocumentMenu = trovtest::MakeDocumentMenu("&Document", hDocumentWindow);
        CMenuBarDeletedWithItsWindow* pMenuBar = nullptr;
        {
            trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
            pMenuBar = new CMenuBarDeletedWithItsWindow;
        }
        ASSERT_TRUE(pMenuBar->CreateBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1));
        const HWND hMenuBar = pMenuBar->m_hWnd;
        frame.ShowWindow(SW_SHOW);
        std::vector<std::unique_ptr<CZUDPMDIChildWnd>> documents;
        for (const char* title : {"Alpha", "Beta"}) {
            documents.push_back(std::make_unique<CZUDPMDIChildWnd>());
            documents.back()->SetHandles(hDocumentMenu, nullptr);
            ASSERT_TRUE(documents.back()->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                                 CFrameWnd::rectDefault, &frame));
        }
        const HWND hFrame = frame.m_hWnd;
        const std::vector<std::string> failures = app.RunTable(
            &frame, {
                        {"the menu bar shows the documents' menu, its Window popup listing both",
                         [&] {
                             auto* pShown = DYNAMIC_DOWNCAST(CZUDPMenuBar, CWnd::FromHandlePermanent(hMenuBar));
                             app.Check(pShown != nullptr && pShown->GetMenu() == hDocumentMenu,
                                       "the menu bar shows another menu");
                             const std::string items = trovtest::MenuItemsAsRead(hDocumentWindow);
                             app.Check(items == "&New Window|&Cascade||&1 Alpha|&2 Beta",
                                       "the Window popup holds " + items);
                         }},
                        {"the user closes the program", [&] { c.close(hFrame); }},
                    });
        EXPECT_TRUE(failures.empty()) << CScriptedApp::Joined(failures);
        EXPECT_FALSE(::IsWindow(hFrame)) << "the program's frame stays";
        for (const auto& pDocument : documents)
            EXPECT_EQ(nullptr, pDocument->GetSafeHwnd()) << "a document's window stays";
        EXPECT_FALSE(::IsWindow(hMenuBar)) << "the menu bar stays";
        EXPECT_GT(watch.BlocksOnPages(), 0) << "the system's window code made no block to watch";
        if (::IsMenu(hDocumentMenu))
            ::DestroyMenu(hDocumentMenu);
    }
}

} // namespace
