/*
 * Checks that a CPerThread hands each thread an object of its own, made on the first Get and ended
 * by Release or with the thread. The test objects write their making and ending to one shared
 * journal. The tests that compare it empty it first, join their threads and then match the whole
 * sequence, so order counts as much as content. The slots and the journal are shared by the tests,
 * which therefore have to run one after another. A last group has objects whose destructors make
 * new ones, and runs under a time limit so that an endless chain fails instead of hanging.
 */
#include "framework/PerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the objects of a test did, in order, from every thread.
struct Journal {
    std::mutex lock;
    std::vector<std::string> lines;
    void Add(const std::string& line)
    {
        std::lock_guard<std::mutex> hold(lock);
        lines.push_back(line);
    }
    // Returns the lines and clears the journal under one lock, so a line added at the same moment
    // lands either in this result or in the next.
    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> hold(lock);
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }
};
Journal g_journal;

// The letter makes each instance a separate type, which gives it its own slot and its own name in
// the journal.
template <char Name>
struct Noted {
    Noted() { g_journal.Add(std::string("made ") + Name); }
    ~Noted() { g_journal.Add(std::string("ended ") + Name); }
    // A copy would write an "ended" line without a "made" line before it and upset the expected
    // sequences.
    Noted(const Noted&) = delete;
    Noted& operator=(const Noted&) = delete;
    int value = 0;
};

CPerThread<Noted<'a'>> s_a;
CPerThread<Noted<'b'>> s_b;
CPerThread<Noted<'c'>> s_c;

// With nothing to destroy at program exit, a slot stays usable for threads and destructors that
// run late.
static_assert(std::is_trivially_destructible<CPerThread<std::vector<int>>>::value,
              "a CPerThread needs no destructor of its own");

TEST(PerThreadTest, EachThreadGetsItsOwnObjectMadeOnItsFirstUse)
{
    g_journal.Take();
    EXPECT_EQ(nullptr, s_a.Find());
    Noted<'a'>& mine = s_a.Get();
    mine.value = 7;
    EXPECT_EQ(&mine, &s_a.Get());
    EXPECT_EQ(&mine, s_a.Find());
    Noted<'a'>* pOther = nullptr;
    int otherValue = -1;
    // Joined at once, so the captured locals outlive the thread and its writes are visible to the
    // checks that follow.
    std::thread([&] {
        pOther = s_a.Find();
        otherValue = s_a.Get().value;
    }).join();
    EXPECT_EQ(nullptr, pOther) << "another thread starts without one";
    EXPECT_EQ(0, otherValue) << "and makes its own";
    EXPECT_EQ(7, s_a.Get().value) << "this thread's is untouched";
    s_a.Release();
    EXPECT_EQ(nullptr, s_a.Find());
    // The second pair of lines is split: the other thread's object ended at the join, this
    // thread's at Release. Find added nothing, as it does not make an object.
    EXPECT_EQ((std::vector<std::string>{"made a", "made a", "ended a", "ended a"}), g_journal.Take());
}

TEST(PerThreadTest, AThreadsObjectsEndWithItTheNewestFirst)
{
    g_journal.Take();
    std::thread([] {
        s_b.Get();
        s_a.Get();
        s_c.Get();
        // Releasing and getting again turns a from the second oldest into the newest, so at the
        // thread's end it goes first, followed by c and b.
        s_a.Release();
        s_a.Get();
    }).join();
    EXPECT_EQ((std::vector<std::string>{"made b", "made a", "made c", "ended a", "made a", "ended a", "ended c",
                                        "ended b"}),
              g_journal.Take());
}

// An object whose end uses another kind: one that still lives is found,
// one already ended is made again and ends as well.
struct UsesOthersAtItsEnd {
    ~UsesOthersAtItsEnd()
    {
        g_journal.Add(s_b.Find() != nullptr ? "b found" : "b gone");
        s_c.Get();
        g_journal.Add("c made again");
    }
};
CPerThread<UsesOthersAtItsEnd> s_usesOthers;

TEST(PerThreadTest, AnObjectEndingWithTheThreadFindsTheOthersOrMakesThemAgain)
{
    g_journal.Take();
    std::thread([] {
        s_b.Get();
        s_usesOthers.Get();
        s_c.Get();
    }).join();
    // c is the newest and ends first, so the destructor finds b alive but has to make c again.
    // That new c ends after b although it is younger: the objects already waiting are dealt with
    // before those made meanwhile.
    EXPECT_EQ((std::vector<std::string>{"made b", "made c", "ended c", "b found", "made c", "c made again", "ended b",
                                        "ended c"}),
              g_journal.Take());
}

// Two kinds whose ends make each other again: the thread still ends, after
// a few passes, leaving what was made last (which the test then deletes).
struct MakesPingAgain;
struct MakesPongAgain;
CPerThread<MakesPingAgain> s_ping;
CPerThread<MakesPongAgain> s_pong;
// Atomic because the test reads it after a timeout, while the other thread may still be counting.
std::atomic<int> g_pingPongEnds{0};
std::atomic<bool> g_keepMaking{true};
// Written by the ending thread and read by the test once that thread has been joined, so a plain
// pointer is enough. The function beside it remembers the type for the deletion.
void* g_lastMade = nullptr;
void (*g_deleteLastMade)(void*) = nullptr;
// Called from the destructors below. It counts the end and, unless told to stop, makes an object
// of the other kind, whose own end then does the same in return.
template <class TMade>
void MakeAgain(CPerThread<TMade>& kind)
{
    ++g_pingPongEnds;
    if (!g_keepMaking)
        return;
    g_lastMade = &kind.Get();
    g_deleteLastMade = [](void* p) { delete static_cast<TMade*>(p); };
}
struct MakesPingAgain {
    ~MakesPingAgain() { MakeAgain(s_pong); }
};
struct MakesPongAgain {
    ~MakesPongAgain() { MakeAgain(s_ping); }
};

// Joins the thread when it ends within the bound; false, with the thread
// left to run on (detached), when it does not.
bool JoinWithin(std::thread thread, std::chrono::milliseconds bound)
{
    // Shared with the joining thread, so the promise outlives this function when the wait times
    // out and the joiner is left behind.
    auto ended = std::make_shared<std::promise<void>>();
    std::future<void> joined = ended->get_future();
    std::thread joiner([waited = std::move(thread), ended]() mutable {
        waited.join();
        // Set after the join, so a ready future means that the thread has ended together with its
        // per-thread objects.
        ended->set_value();
    });
    if (joined.wait_for(bound) != std::future_status::ready) {
        joiner.detach();
        return false;
    }
    // Needed even though the work is done: destroying a std::thread that is still joinable
    // terminates the program.
    joiner.join();
    return true;
}

TEST(PerThreadTest, ObjectsThatKeepMakingEachOtherDoNotHoldTheThreadsEnd)
{
    g_pingPongEnds = 0;
    g_keepMaking = true;
    const bool ended = JoinWithin(std::thread([] {
                                      s_ping.Get();
                                      s_pong.Get();
                                  }),
                                  std::chrono::seconds(20));
    if (!ended) {
        // Has to come before FAIL, which returns from the test at once.
        g_keepMaking = false;   // lets the thread end, late
        FAIL() << "the thread did not end within 20 s: its objects kept making each other, " << g_pingPongEnds.load()
               << " ends so far";
    }
    EXPECT_GE(g_pingPongEnds.load(), 2);
    EXPECT_LE(g_pingPongEnds.load(), 16) << "a bounded number of passes";
    // Cleared before the deletion below, since that destructor would otherwise make another
    // object, this time on the test's own thread.
    g_keepMaking = false;
    ASSERT_NE(nullptr, g_lastMade) << "the last one made stays";
    g_deleteLastMade(g_lastMade);
}

TEST(PerThreadTest, ThreadsKeepCountOfTheirOwnObjects)
{
    // The test's thread may already hold objects from elsewhere, so its count is compared with
    // this start value and not with zero.
    const int before = FrameworkPerThread::KeptCount();
    int onThread = -1, onThreadAfter = -1;
    std::thread([&] {
        s_b.Get();
        s_c.Get();
        onThread = FrameworkPerThread::KeptCount();
        s_b.Release();
        onThreadAfter = FrameworkPerThread::KeptCount();
    }).join();
    EXPECT_EQ(2, onThread);
    EXPECT_EQ(1, onThreadAfter);
    EXPECT_EQ(before, FrameworkPerThread::KeptCount());
    g_journal.Take();
}

} // namespace
