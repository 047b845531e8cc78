// Per-thread objects on a thread that runs fibers: the system may tell the
// framework of an ended fiber as of an ended thread, and the objects must
// not be used after they went.
#include "framework/PerThread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

struct Counted {
    static inline int s_made = 0;
    static inline int s_ended = 0;
    Counted() { ++s_made; }
    ~Counted() { ++s_ended; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    int value = 0;
};

CPerThread<Counted> s_counted;

// Says in its end whether the system's libraries had ended their part for
// the thread by then.
struct EndWatch {
    static inline int s_ended = 0;
    static inline bool s_pastTheSystem = false;
    ~EndWatch()
    {
        ++s_ended;
        s_pastTheSystem = FrameworkPerThread::EndingPastTheSystem();
    }
};
CPerThread<EndWatch> s_endWatch;

// A thread that turns into a fiber, makes its object and turns back: the
// object stays usable (kept, or made again if the fiber's end ended it),
// and what was made ends with the thread.
TEST(PerThreadFiberTest, AThreadThatWasAFiberKeepsUsableObjectsThatEndWithIt)
{
    Counted::s_made = Counted::s_ended = 0;
    int valueAfter = -1;
    bool converted = false;
    std::thread([&] {
        if (::ConvertThreadToFiber(nullptr) == nullptr)
            return;
        converted = true;
        s_counted.Get().value = 5;
        ::ConvertFiberToThread();
        valueAfter = s_counted.Get().value;
    }).join();
    ASSERT_TRUE(converted);
    EXPECT_TRUE(valueAfter == 5 || (valueAfter == 0 && Counted::s_made == 2)) << valueAfter;
    EXPECT_EQ(Counted::s_made, Counted::s_ended) << "what was made ended with the thread";
}

// A fiber that made the table on one thread and is deleted on another
// leaves the first thread's objects to it (they are not ended then; the
// first thread's other fiber cannot end them either, so they stay).
TEST(PerThreadFiberTest, AFiberDeletedOnAnotherThreadLeavesTheObjectsOfItsFirstThread)
{
    Counted::s_made = Counted::s_ended = 0;
    struct Shared {
        LPVOID fiber = nullptr;
        LPVOID firstThreadFiber = nullptr;
    } shared;
    int valueOnFirst = -1;
    int endedBeforeFirstEnds = -1;
    HANDLE fiberDone = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE deleted = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread first([&] {
        shared.firstThreadFiber = ::ConvertThreadToFiber(nullptr);
        shared.fiber = ::CreateFiber(
            0,
            [](LPVOID p) {
                auto* pShared = static_cast<Shared*>(p);
                s_counted.Get().value = 9;   // the table is made in this fiber
                ::SwitchToFiber(pShared->firstThreadFiber);
            },
            &shared);
        ::SwitchToFiber(shared.fiber);
        ::SetEvent(fiberDone);
        ::WaitForSingleObject(deleted, 10000);
        endedBeforeFirstEnds = Counted::s_ended;
        valueOnFirst = s_counted.Get().value;
        ::ConvertFiberToThread();
    });
    std::thread second([&] {
        ::WaitForSingleObject(fiberDone, 10000);
        ::ConvertThreadToFiber(nullptr);
        ::DeleteFiber(shared.fiber);
        ::ConvertFiberToThread();
        ::SetEvent(deleted);
    });
    second.join();
    first.join();
    ::CloseHandle(fiberDone);
    ::CloseHandle(deleted);
    EXPECT_EQ(0, endedBeforeFirstEnds) << "the fiber deleted on another thread ended nothing of the first";
    EXPECT_EQ(9, valueOnFirst) << "the first thread still has its object";
    EXPECT_EQ(Counted::s_made, Counted::s_ended) << "what the first thread made ended with it";
}

// Runs a thread of the system's own making (no runtime around it) to its
// end; false when it could not be started, did not end in time, or ended
// with another code than 0.
bool RunSystemThread(LPTHREAD_START_ROUTINE routine, void* argument)
{
    HANDLE thread = ::CreateThread(nullptr, 0, routine, argument, 0, nullptr);
    if (thread == nullptr)
        return false;
    DWORD code = 1;
    const bool ended = ::WaitForSingleObject(thread, 20000) == WAIT_OBJECT_0 && ::GetExitCodeThread(thread, &code);
    ::CloseHandle(thread);
    return ended && code == 0;
}

// The body of a thread that turns into a fiber, does the work there and
// ends while a second fiber runs (with the code 0; another code says that
// it could not).
DWORD EndInASecondFiber(void (*work)())
{
    if (::ConvertThreadToFiber(nullptr) == nullptr)
        return 1;
    work();
    LPVOID second = ::CreateFiber(0, [](LPVOID) { ::ExitThread(0); }, nullptr);
    if (second != nullptr)
        ::SwitchToFiber(second);
    return 2;
}

// A thread that made its objects in its first fiber and ends while its
// second fiber runs (the system ends only the running fiber's fiber-local
// slots): its objects end all the same.
TEST(PerThreadFiberTest, AThreadThatEndsInAnotherFiberEndsItsObjects)
{
    Counted::s_made = Counted::s_ended = 0;
    ASSERT_TRUE(RunSystemThread(
        [](LPVOID) -> DWORD {
            // The table is made in the first fiber.
            return EndInASecondFiber([] { s_counted.Get().value = 3; });
        },
        nullptr))
        << "the thread ended in its second fiber";
    EXPECT_EQ(1, Counted::s_made);
    EXPECT_EQ(1, Counted::s_ended) << "the objects of a thread that ended in its second fiber stayed";
}

// Objects end before the system's libraries hear of the thread's end when
// the thread ends in the fiber that made them, and past them otherwise:
// their destructors are told which.
TEST(PerThreadFiberTest, ObjectsAreToldWhetherTheyEndPastTheSystemsLibraries)
{
    const struct {
        const char* name;
        LPTHREAD_START_ROUTINE routine;
        bool pastTheSystem;
    } cases[] = {
        {"a thread that ends as it began",
         [](LPVOID) -> DWORD {
             s_endWatch.Get();
             return 0;
         },
         false},
        {"a thread that ends in its second fiber",
         [](LPVOID) -> DWORD { return EndInASecondFiber([] { s_endWatch.Get(); }); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndWatch::s_ended = 0;
        EndWatch::s_pastTheSystem = !c.pastTheSystem;
        ASSERT_TRUE(RunSystemThread(c.routine, nullptr));
        EXPECT_EQ(1, EndWatch::s_ended);
        EXPECT_EQ(c.pastTheSystem, EndWatch::s_pastTheSystem);
    }
    EXPECT_FALSE(FrameworkPerThread::EndingPastTheSystem()) << "asked on a thread that goes on";
}

// The thread whose end the program's own thread-detach callback below uses
// the framework in.
std::atomic<DWORD> g_usingAtDetach{0};

void NTAPI UseTheFrameworkAtThreadDetach(PVOID, DWORD reason, PVOID)
{
    if (reason == DLL_THREAD_DETACH && g_usingAtDetach.load() == ::GetCurrentThreadId())
        s_counted.Get().value = 4;
}

} // namespace

// A thread-detach callback of the program's own, in the usual section, as a
// program (or a module it calls) may have: it runs after the thread's
// objects first ended.
extern "C" __attribute__((used, section(".CRT$XLM"))) const PIMAGE_TLS_CALLBACK trov_test_use_at_thread_detach =
    &UseTheFrameworkAtThreadDetach;

namespace {

// An object made during the thread's end by the program's own
// thread-detach callback, after the thread's objects ended or as its first
// (also on a thread that ends in its second fiber), ends before the thread
// is gone, and the thread's end writes nothing the system freed already
// (the next thread's first object would find a freed block written).
TEST(PerThreadFiberTest, AnObjectMadeAsTheThreadEndsEndsWithIt)
{
    const struct {
        const char* name;
        LPTHREAD_START_ROUTINE routine;
        int made;
    } cases[] = {
        {"made again after the thread's objects ended",
         [](LPVOID) -> DWORD {
             g_usingAtDetach = ::GetCurrentThreadId();
             s_counted.Get().value = 1;
             return 0;
         },
         2},
        {"the thread's first object",
         [](LPVOID) -> DWORD {
             g_usingAtDetach = ::GetCurrentThreadId();
             return 0;
         },
         1},
        {"the first object of a thread that ends in its second fiber",
         [](LPVOID) -> DWORD { return EndInASecondFiber([] { g_usingAtDetach = ::GetCurrentThreadId(); }); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Counted::s_made = Counted::s_ended = 0;
        ASSERT_TRUE(RunSystemThread(c.routine, nullptr));
        g_usingAtDetach = 0;
        EXPECT_EQ(c.made, Counted::s_made);
        EXPECT_EQ(c.made, Counted::s_ended) << "an object made as the thread ended stayed";
        // A thread after it uses the framework as usual.
        ASSERT_TRUE(RunSystemThread(
            [](LPVOID) -> DWORD {
                s_counted.Get().value = 2;
                return 0;
            },
            nullptr));
        EXPECT_EQ(c.made + 1, Counted::s_ended);
    }
}

} // namespace
