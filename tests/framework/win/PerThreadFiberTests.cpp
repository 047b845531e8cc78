// Per-thread objects on a thread that runs fibers: the system may tell the
// framework of an ended fiber as of an ended thread, and the objects must
// not be used after they went.
#include "framework/PerThread.h"

#include <windows.h>

#include <gtest/gtest.h>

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
}

} // namespace
