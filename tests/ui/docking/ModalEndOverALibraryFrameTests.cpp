// The library's modal sheets and dialogs whose window ends inside their
// modal loop, over the library's frame as the program's main frame: the
// frame's own close included, sent from a sheet's Apply.
#include "tests/common/ModalEndDriverWin.h"
#include "tests/common/ui/LibraryMessageBox.h"
#include "ui/controls/ZUDPDialog.h"
#include "ui/controls/ZUDPPropertyPage.h"
#include "ui/controls/ZUDPPropertySheet.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"

#include <gtest/gtest.h>

namespace {

// The library's frame (a frame or an MDI frame), a window it owns and a
// library sheet or dialog over that window, kept by the program or deleting
// itself: the owner or the frame is destroyed or closed (WM_CLOSE posted,
// or sent from the sheet's Apply) from the modal window's work, from a
// timer while it shows the library's message box, or by a close posted to
// the frame.  The modal call returns, the windows and the objects that
// delete themselves go, and nothing is read after it went.
TEST(ModalEndOverALibraryFrameTest, ALibrarySheetOrDialogWhoseWindowEndsInsideItsLoopReturnsAndIsNotTouchedAfter)
{
    trovtest::InitFrameworkForTests();
    {
        SCOPED_TRACE("over the library's frame");
        trovtest::RunEveryModalEndCase<CZUDPFrameWnd, CZUDPPropertySheet, CZUDPPropertyPage, CZUDPDialog>(
            &trovtest::LibraryMessageBox);
    }
    {
        SCOPED_TRACE("over the library's MDI frame");
        trovtest::RunEveryModalEndCase<CZUDPMDIFrameWnd, CZUDPPropertySheet, CZUDPPropertyPage, CZUDPDialog>(
            &trovtest::LibraryMessageBox);
    }
}

} // namespace
