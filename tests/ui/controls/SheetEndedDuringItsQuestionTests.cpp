// The library's message box asked from a page of a sheet that ends while
// the box shows: each message of the box's loop is handled once.
#include "tests/common/NestedModalEndDriverWin.h"
#include "tests/common/ui/LibraryMessageBox.h"
#include "ui/controls/ZUDPPropertyPage.h"
#include "ui/controls/ZUDPPropertySheet.h"

#include <gtest/gtest.h>

namespace {

// The user clicks a page's Show button (or presses Delete in the page's
// list), and the page asks in the library's message box; while the box
// shows, a thread timer or a worker thread's message to the program's
// frame ends the sheet's owner through its object, and the sheet with it.
// The sheet (the framework's or the library's) runs modal, or modeless in
// the application's loop.  The timer's callback runs no more after its
// KillTimer, the worker's block is read and freed once, and the key the
// page's list took goes on to no accelerator of the frame.
TEST(SheetEndedDuringItsQuestionTest, AMessageThatEndsTheSheetWhileTheLibrarysBoxShowsIsHandledOnce)
{
    trovtest::InitFrameworkForTests();
    {
        SCOPED_TRACE("the library's sheet");
        trovtest::RunEveryNestedModalEndCase<CFrameWnd, CZUDPPropertySheet, CZUDPPropertyPage>(&trovtest::LibraryMessageBox);
    }
    {
        SCOPED_TRACE("the framework's sheet");
        trovtest::RunEveryNestedModalEndCase<CFrameWnd, CPropertySheet, CPropertyPage>(&trovtest::LibraryMessageBox);
    }
}

} // namespace
