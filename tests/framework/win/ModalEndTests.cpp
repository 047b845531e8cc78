// Modal sheets and dialogs whose window ends inside their modal loop, or
// whose loop takes the thread's quit: what DoModal answers, and that
// nothing of an object that deleted itself with its window is touched.
#include "framework/win/Dialog.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/PropertySheet.h"
#include "framework/win/WndEndWatch.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/ModalEndDriverWin.h"
#include "tests/common/NestedModalEndDriverWin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// A frame on a window class of the program's own whose procedure is the
// system's default (registered with DefWindowProcA, or with DefWindowProcW
// for a Unicode window).
template <bool bUnicode>
class CFrameOnADefaultProcedureClass : public CFrameWnd {
public:
    BOOL Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect)
    {
        const char* className = ClassName();
        if (!bUnicode)
            return CFrameWnd::Create(className, lpszWindowName, dwStyle, rect);
        // A window the program made itself in Unicode, which the frame takes
        // over: its procedure before the frame's is DefWindowProcW (a window
        // made by the framework, in ANSI, has DefWindowProcA for it here).
        const HWND hWnd = ::CreateWindowExW(0, L"ModalEndFrameOfTheDefaultW", L"Main", dwStyle, rect.left, rect.top,
                                            rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                            AfxGetInstanceHandle(), nullptr);
        return hWnd != nullptr && SubclassWindow(hWnd);
    }

private:
    static const char* ClassName()
    {
        static const char* const name = [] {
            const HINSTANCE hInstance = AfxGetInstanceHandle();
            if (bUnicode) {
                WNDCLASSW wc = {};
                wc.lpfnWndProc = &::DefWindowProcW;
                wc.hInstance = hInstance;
                wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
                wc.lpszClassName = L"ModalEndFrameOfTheDefaultW";
                ::RegisterClassW(&wc);
                return "ModalEndFrameOfTheDefaultW";
            }
            WNDCLASSA wc = {};
            wc.lpfnWndProc = &::DefWindowProcA;
            wc.hInstance = hInstance;
            wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
            wc.lpszClassName = "ModalEndFrameOfTheDefaultA";
            ::RegisterClassA(&wc);
            return "ModalEndFrameOfTheDefaultA";
        }();
        return name;
    }
};

// A frame on a window class of the program's own whose procedure is the
// program's (it passes every message on to the system's default).
class CFrameOnTheProgramsOwnProcedureClass : public CFrameWnd {
public:
    BOOL Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect)
    {
        static const char* const className = [] {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = &ProgramsOwnProcedure;
            wc.hInstance = AfxGetInstanceHandle();
            wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
            wc.lpszClassName = "ModalEndFrameOfItsOwnProcedure";
            ::RegisterClassA(&wc);
            return "ModalEndFrameOfItsOwnProcedure";
        }();
        return CFrameWnd::Create(className, lpszWindowName, dwStyle, rect);
    }

private:
    static LRESULT CALLBACK ProgramsOwnProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    }
};

// The program's main frame (a frame, an MDI frame, or a frame on a class
// whose procedure is the system's default), a window it owns and a modal
// sheet or dialog over that window, kept by the program or deleting itself:
// the owner or the frame is destroyed or closed from the modal window's
// work, from a timer while it shows a message box, or by a close posted to
// the frame.  The modal call returns, the windows and the objects that
// delete themselves go, and nothing is read after it went.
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
    {
        SCOPED_TRACE("over a frame on a class registered with DefWindowProcA");
        trovtest::RunEveryModalEndCase<CFrameOnADefaultProcedureClass<false>, CPropertySheet, CPropertyPage,
                                       CDialog>();
    }
    {
        SCOPED_TRACE("over a frame on a class registered with DefWindowProcW");
        trovtest::RunEveryModalEndCase<CFrameOnADefaultProcedureClass<true>, CPropertySheet, CPropertyPage,
                                       CDialog>();
    }
}

// A sheet's page asks a question in a modal window of its own (the
// framework's dialog, or the system's message box as the control, whose
// loop is the system's) when the user clicks its Show button or presses
// Delete in its list; while the question shows, a thread timer or a
// worker thread's message to the frame ends the sheet's owner through its
// object, and the sheet with it.  The sheet runs modal, or modeless in the
// application's loop.  Each message is handled once: the timer's callback
// runs no more after its KillTimer, the worker's block is read and freed
// once, and the key the page's list took goes on to no accelerator of the
// frame.
TEST(ModalEndTest, AMessageThatEndsASheetDuringItsPagesQuestionIsHandledOnce)
{
    trovtest::InitFrameworkForTests();
    {
        SCOPED_TRACE("a question in the framework's dialog");
        trovtest::RunEveryNestedModalEndCase<CFrameWnd, CPropertySheet, CPropertyPage>(
            &trovtest::FrameworkDialogQuestion);
    }
    {
        SCOPED_TRACE("a question in the system's message box");
        trovtest::RunEveryNestedModalEndCase<CFrameWnd, CPropertySheet, CPropertyPage>(&trovtest::SystemMessageBox);
    }
}

// A frame on a class whose procedure is the program's own is closed by
// its handle when a modal window's page sends it the close; the program
// posts the close instead: the modal loop takes it, and the sheet or dialog
// ends with the frame as over any frame.
TEST(ModalEndTest, AModalSheetOrDialogEndsWithAFrameOfTheProgramsOwnProcedureWhoseCloseItPosted)
{
    trovtest::InitFrameworkForTests();
    for (trovtest::ModalKind kind : {trovtest::ModalKind::Sheet, trovtest::ModalKind::Dialog}) {
        for (trovtest::ModalObject object : {trovtest::ModalObject::Kept, trovtest::ModalObject::DeletesItself}) {
            SCOPED_TRACE(testing::Message() << (kind == trovtest::ModalKind::Sheet ? "a sheet" : "a dialog")
                                            << (object == trovtest::ModalObject::Kept ? " the program keeps"
                                                                                      : " that deletes itself"));
            trovtest::RunModalEndCase<CFrameOnTheProgramsOwnProcedureClass, CPropertySheet, CPropertyPage, CDialog>(
                {kind, trovtest::ModalEnd::CloseOfTheMainFramePosted, -1}, object, &trovtest::SystemMessageBox);
        }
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

namespace {

// The window object that the program's own thread-detach callback below
// deletes as its thread ends, and that thread.
std::atomic<CWnd*> g_pWndEndingWithItsThread{nullptr};
std::atomic<DWORD> g_endingThread{0};

void NTAPI DeleteAWindowObjectAtThreadDetach(PVOID, DWORD reason, PVOID)
{
    if (reason == DLL_THREAD_DETACH && g_endingThread.load() == ::GetCurrentThreadId())
        delete g_pWndEndingWithItsThread.exchange(nullptr);
}

} // namespace

// A thread-detach callback of the program's own, in the usual section: it
// runs after the runtime freed the thread's emulated thread-local storage.
extern "C" __attribute__((used, section(".CRT$XLM"))) const PIMAGE_TLS_CALLBACK trov_test_end_a_window_object_at_thread_detach =
    &DeleteAWindowObjectAtThreadDetach;

namespace {

// A window object that goes as its thread ends (deleted by a thread-detach
// callback of the program's), while this thread watches a window through
// its modal loop: its end looks for its own thread's watches, and what it
// looked at goes with the thread, so that round after round the heap's
// blocks stay as the first round left them.
TEST(ModalEndTest, AWindowObjectGoingAsItsThreadEndsWhileAnotherThreadWatchesLeavesNothing)
{
    trovtest::InitFrameworkForTests();
    CWnd watched;
    const CWndEndWatch watch(&watched);
    const int kRounds = 4;
    long blocks[kRounds] = {};
    for (int round = 0; round < kRounds; ++round) {
        std::thread thread([] {
            g_pWndEndingWithItsThread = new CWnd;
            g_endingThread = ::GetCurrentThreadId();
        });
        thread.join();
        g_endingThread = 0;
        EXPECT_EQ(nullptr, g_pWndEndingWithItsThread.load()) << "the callback deleted the object";
        blocks[round] = trovtest::LiveBlocks().blocks;
    }
    for (int round = 1; round < kRounds; ++round)
        EXPECT_EQ(blocks[0], blocks[round]) << "heap blocks stayed after thread " << round + 1 << "'s end";
}

} // namespace
