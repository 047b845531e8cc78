// Modal sheets and dialogs whose window ends inside their modal loop: what
// DoModal answers, and that nothing of an object that deleted itself with
// its window is touched.
#include "framework/win/Dialog.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/PropertySheet.h"
#include "tests/common/ModalEndDriverWin.h"

#include <gtest/gtest.h>

namespace {

// The program's main frame, a window it owns and a modal sheet or dialog
// over that window, kept by the program or deleting itself: the owner or
// the frame is destroyed or closed from the modal window's work, from a
// timer while it shows a message box, or by a close posted to the frame.
// The modal call returns, the windows and the objects that delete
// themselves go, and nothing is read after it went.
TEST(ModalEndTest, AModalSheetOrDialogWhoseWindowEndsInsideItsLoopReturnsAndIsNotTouchedAfter)
{
    trovtest::InitFrameworkForTests();
    trovtest::RunEveryModalEndCase<CFrameWnd, CPropertySheet, CPropertyPage, CDialog>();
}

} // namespace
