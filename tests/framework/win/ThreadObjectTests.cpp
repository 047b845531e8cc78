// A thread's thread object (CWinThread): on a thread of the program's own
// that makes one to pump its windows, it is what AfxGetThread and
// AfxGetMainWnd answer there and what the pump offers each message to; it
// is no thread's once it is gone or its thread ended.
#include "framework/win/WinApp.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/LoopBoundWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Eats the keys its thread's pump offers it, and notes which thread object
// and main window the thread had then.
class CKeyEatingThread : public CWinThread {
public:
    int keys = 0;
    CWinThread* threadAtKey = nullptr;
    CWnd* mainWndAtKey = nullptr;

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message != WM_KEYDOWN)
            return CWinThread::PreTranslateMessage(pMsg);
        ++keys;
        threadAtKey = AfxGetThread();
        mainWndAtKey = AfxGetMainWnd();
        return TRUE;
    }
};

// The window a thread pumps for: a key a person presses in it is posted
// to it.
class CThreadWindow : public CWnd {
public:
    int dispatchedKeys = 0;
    BOOL CreateHidden() { return CreateEx(0, nullptr, "thread window", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr); }

protected:
    void OnKeyDown(UINT, UINT, UINT) { ++dispatchedKeys; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThreadWindow, CWnd)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

// What a run of a thread object's loop saw on the thread that ran it.
struct LoopRun {
    int exitCode = -1;
    int keys = 0;
    int dispatchedKeys = 0;
    CWinThread* threadAtKey = nullptr;
    CWnd* mainWndAtKey = nullptr;
    CWinThread* threadBefore = nullptr;   // AfxGetThread() when the loop was about to start
    CWnd* mainWndBefore = nullptr;
    CWnd* window = nullptr;
};

// On the calling thread: a window of its own as the object's main window,
// a key pressed in it, then WM_QUIT (code 7), and the object's loop.
LoopRun RunTheLoopOfOnThisThread(CKeyEatingThread& thread)
{
    LoopRun run;
    CThreadWindow window;
    if (!window.CreateHidden())
        return run;
    run.window = &window;
    thread.m_pMainWnd = &window;
    run.threadBefore = AfxGetThread();
    run.mainWndBefore = AfxGetMainWnd();
    window.PostMessage(WM_KEYDOWN, 'K', 0);
    ::PostQuitMessage(7);
    {
        // The loop ends within the tests' bound whatever happens.
        trovtest::CLoopBound bound(trovtest::CLoopBound::Quit());
        run.exitCode = thread.Run();
    }
    run.keys = thread.keys;
    run.dispatchedKeys = window.dispatchedKeys;
    run.threadAtKey = thread.threadAtKey;
    run.mainWndAtKey = thread.mainWndAtKey;
    thread.m_pMainWnd = nullptr;
    window.DestroyWindow();
    return run;
}

void ExpectTheLoopUsedItsObject(const LoopRun& run, CKeyEatingThread* pThread)
{
    ASSERT_NE(nullptr, run.window) << "the thread's window could not be made";
    EXPECT_EQ(7, run.exitCode) << "the loop ended at the tests' bound, not at its WM_QUIT";
    EXPECT_EQ(1, run.keys) << "the pump never offered the key to the thread object's PreTranslateMessage";
    EXPECT_EQ(0, run.dispatchedKeys) << "the key the thread object ate was dispatched all the same";
    EXPECT_EQ(pThread, run.threadAtKey);
    EXPECT_EQ(run.window, run.mainWndAtKey) << "AfxGetMainWnd did not answer the thread object's main window";
}

TEST(ThreadObjectTest, AThreadObjectMadeOnAThreadOfTheProgramsOwnIsThatThreadsObject)
{
    trovtest::InitFrameworkForTests();
    CWinThread* const testThreadsObject = AfxGetThread();
    LoopRun run;
    CWinThread* madeThere = nullptr;
    CWinThread* afterItWent = reinterpret_cast<CWinThread*>(1);
    CKeyEatingThread* pObject = nullptr;
    std::thread([&] {
        {
            CKeyEatingThread thread;
            pObject = &thread;
            madeThere = AfxGetThread();
            run = RunTheLoopOfOnThisThread(thread);
        }
        afterItWent = AfxGetThread();
    }).join();
    EXPECT_EQ(pObject, madeThere) << "AfxGetThread did not answer the object made on the thread";
    EXPECT_EQ(pObject, run.threadBefore);
    EXPECT_EQ(run.window, run.mainWndBefore);
    ExpectTheLoopUsedItsObject(run, pObject);
    EXPECT_EQ(nullptr, afterItWent) << "the thread kept the object it had after the object was gone";
    EXPECT_EQ(testThreadsObject, AfxGetThread()) << "the object of another thread became the test thread's";
}

// An object made on the test's thread and run on a thread of its own is
// the object of the thread that runs it; the test's thread keeps its own
// (or has none), also after the other thread ended.  The object is
// destroyed after its thread ended, when the thread's state is gone: its
// memory went back to the system then (FreedBlocksFaultOnThisThread), so an
// object that still reached for the state it ran on faults.
TEST(ThreadObjectTest, AnObjectMadeOnOneThreadAndRunOnAnotherIsTheObjectOfTheThreadThatRunsIt)
{
    trovtest::InitFrameworkForTests();
    CWinThread* const testThreadsObject = AfxGetThread();
    auto pObject = std::make_unique<CKeyEatingThread>();
    if (testThreadsObject == nullptr) {
        EXPECT_EQ(pObject.get(), AfxGetThread()) << "the test's thread had no object: the one made on it is its";
    }
    LoopRun run;
    CWinThread* ofTheRunningThreadAfter = nullptr;
    std::thread([&] {
        trovtest::FreedBlocksFaultOnThisThread stateFaultsOnceFreed;
        run = RunTheLoopOfOnThisThread(*pObject);
        ofTheRunningThreadAfter = AfxGetThread();
    }).join();
    EXPECT_EQ(nullptr, run.threadBefore) << "the object was the running thread's before its Run began";
    ExpectTheLoopUsedItsObject(run, pObject.get());
    EXPECT_EQ(pObject.get(), ofTheRunningThreadAfter) << "the running thread let go of the object while it lived";
    EXPECT_EQ(testThreadsObject, AfxGetThread()) << "the test's thread kept an object another thread runs";
    pObject.reset();
    EXPECT_EQ(testThreadsObject, AfxGetThread());
}

// On the thread of the application object, the application stays the
// thread object when another object is made there; an object destroyed on
// another thread than its own is let go of by its thread at once.
TEST(ThreadObjectTest, TheApplicationStaysItsThreadsObjectAndAnObjectDestroyedElsewhereIsLetGo)
{
    trovtest::InitFrameworkForTests();
    {
        CWinApp app("Thread objects");
        ASSERT_EQ(&app, AfxGetThread());
        CWinThread other;
        EXPECT_EQ(&app, AfxGetThread()) << "an object made on the application's thread took the application's place";
    }

    std::atomic<CWinThread*> made{nullptr};
    std::atomic<bool> destroyed{false};
    bool madeIsTheThreads = false;
    CWinThread* afterDestroyed = reinterpret_cast<CWinThread*>(1);
    std::thread worker([&] {
        CWinThread* pThread = new CWinThread;
        madeIsTheThreads = AfxGetThread() == pThread;
        made = pThread;
        if (trovtest::WaitUntil([&] { return destroyed.load(); }))
            afterDestroyed = AfxGetThread();
    });
    const bool wasMade = trovtest::WaitUntil([&] { return made.load() != nullptr; });
    delete made.load();
    destroyed = true;
    worker.join();
    ASSERT_TRUE(wasMade);
    EXPECT_TRUE(madeIsTheThreads);
    EXPECT_EQ(nullptr, afterDestroyed) << "the thread kept an object destroyed on another thread";
}

} // namespace
