// Modal sheets and dialogs whose window ends inside their modal loop, or
// whose loop takes the thread's quit: what DoModal answers, and that
// nothing of an object that deleted itself with its window is touched.
#include "framework/win/Dialog.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/PropertySheet.h"
#include "tests/common/ModalEndDriverWin.h"

#include <gtest/gtest.h>

namespace {

// The program's main frame (a frame or an MDI frame), a window it owns and
// a modal sheet or dialog over that window, kept by the program or deleting
// itself: the owner or the frame is destroyed or closed from the modal
// window's work, from a timer while it shows a message box, or by a close
// posted to the frame.  The modal call returns, the windows and the objects
// that delete themselves go, and nothing is read after it went.
TEST(ModalEndTest, AModalSheetOrDialogWhoseWindowEndsInsideItsLoopReturnsAndIsNotTouchedAfter)
{
    trovtest::InitFrameworkForTests();
    {
        SCOPED_TRACE("over a frame");
        trovtest::RunEveryModalEndCase<CFrameWnd, CPropertySheet, CPropertyPage, CDialog>();
    }
    {
        SCOPED_TRACE("over an MDI frame");
        trovtest::RunEveryModalEndCase<CMDIFrameWnd, CPropertySheet, CPropertyPage, CDialog>();
    }
}

// The thread's quit, posted while a modal sheet or dialog shows, ends its
// loop: DoModal answers -1, whichever it is, and the quit is posted again
// with its code, for the loop around.
TEST(ModalEndTest, AQuitEndsAModalSheetOrDialogWithMinusOneAndIsPostedAgain)
{
    trovtest::InitFrameworkForTests();
    for (trovtest::ModalKind kind : {trovtest::ModalKind::Sheet, trovtest::ModalKind::Dialog}) {
        SCOPED_TRACE(kind == trovtest::ModalKind::Sheet ? "a sheet" : "a dialog");
        trovtest::modalend::Script script;
        HWND hModal = nullptr;
        script.onInit = [&](CWnd& wnd) {
            hModal = kind == trovtest::ModalKind::Sheet ? ::GetParent(wnd.m_hWnd) : wnd.m_hWnd;
            ::PostQuitMessage(23);
        };
        INT_PTR nResult = 0;
        if (kind == trovtest::ModalKind::Sheet) {
            trovtest::modalend::CSheet<CPropertySheet, CPropertyPage> sheet(script, nullptr, false);
            nResult = sheet.DoModal();
        } else {
            trovtest::modalend::CDialogOf<CDialog> dialog(script, nullptr, false);
            nResult = dialog.DoModal();
        }
        EXPECT_EQ(-1, nResult);
        ASSERT_NE(nullptr, hModal);
        EXPECT_FALSE(::IsWindow(hModal));
        MSG quit = {};
        ASSERT_TRUE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit was posted again";
        EXPECT_EQ(23, int(quit.wParam));
    }
}

} // namespace
