// The test programs' guarded allocator (tests/common/GuardedHeapWin.h):
// whichever way the program's code, its libraries or the static C++ runtime
// allocate, the block is a guarded one, so that a write past its end or
// after its free is found; a block the C runtime allocated itself goes back
// to the runtime.  (The damage itself is probed in CrashNetTests.cpp.)
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <direct.h>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "tests/common/GuardedHeapWin.h"
#include "tests/common/ReleasedOnDeleteWin.h"

namespace {

// TROV_GUARDED_HEAP=off measures the programs without the guards.
bool GuardsTurnedOff()
{
    char value[8] = "";
    const DWORD length = ::GetEnvironmentVariableA("TROV_GUARDED_HEAP", value, sizeof value);
    return length > 0 && length < sizeof value && std::strcmp(value, "off") == 0;
}

struct alignas(64) WideAligned {
    char bytes[64];
};

struct AllocationCase {
    const char* name;
    std::function<void*()> allocate;
    std::function<void(void*)> release;
    std::size_t alignment;
};

TEST(GuardedHeapTest, EveryWayTheProgramAllocatesGivesAGuardedBlock)
{
    if (GuardsTurnedOff())
        GTEST_SKIP() << "the guards are off (TROV_GUARDED_HEAP=off)";
    const AllocationCase cases[] = {
        {"malloc", [] { return std::malloc(24); }, [](void* p) { std::free(p); }, 16},
        {"calloc", [] { return std::calloc(3, 8); }, [](void* p) { std::free(p); }, 16},
        {"realloc of nothing", [] { return std::realloc(nullptr, 24); }, [](void* p) { std::free(p); }, 16},
        {"realloc that grows", [] { return std::realloc(std::malloc(8), 4000); }, [](void* p) { std::free(p); }, 16},
        {"strdup", [] { return static_cast<void*>(strdup("text")); }, [](void* p) { std::free(p); }, 16},
        {"_strdup", [] { return static_cast<void*>(_strdup("text")); }, [](void* p) { std::free(p); }, 16},
        {"new", [] { return static_cast<void*>(new int(7)); }, [](void* p) { delete static_cast<int*>(p); }, 16},
        {"new[]", [] { return static_cast<void*>(new char[24]); }, [](void* p) { delete[] static_cast<char*>(p); }, 16},
        {"new (nothrow)", [] { return static_cast<void*>(new (std::nothrow) int(7)); },
         [](void* p) { delete static_cast<int*>(p); }, 16},
        {"aligned new", [] { return static_cast<void*>(new WideAligned); },
         [](void* p) { delete static_cast<WideAligned*>(p); }, 64},
        {"aligned new[]", [] { return static_cast<void*>(new WideAligned[3]); },
         [](void* p) { delete[] static_cast<WideAligned*>(p); }, 64},
    };
    for (const AllocationCase& c : cases) {
        SCOPED_TRACE(c.name);
        void* block = c.allocate();
        ASSERT_NE(nullptr, block);
        EXPECT_TRUE(trovtest::IsGuardedBlock(block));
        EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(block) % c.alignment);
        c.release(block);
    }
    // The standard library's containers come through the operators.
    std::string text(100, 'x');
    EXPECT_TRUE(trovtest::IsGuardedBlock(text.data()));
}

TEST(GuardedHeapTest, ABlockTheRuntimeAllocatedItselfGoesBackToIt)
{
    char* folder = _getcwd(nullptr, 0);   // allocated inside the C runtime
    ASSERT_NE(nullptr, folder);
    EXPECT_FALSE(trovtest::IsGuardedBlock(folder));
    const std::string copy(folder);
    folder = static_cast<char*>(std::realloc(folder, 4096));
    ASSERT_NE(nullptr, folder);
    EXPECT_EQ(copy, folder);
    std::free(folder);
}

// The memory of what the tests need to fault after its free: an object of
// trovtest::ReleasedOnDelete, and a block a thread makes within a
// trovtest::FreedBlocksFaultOnThisThread scope.  Once freed, its range is
// reserved and holds no memory (a read faults), and new objects of the
// same size never land there, however many are made: a late read never
// finds a newer object in its place.
TEST(GuardedHeapTest, MemoryThatFaultsAfterItsFreeKeepsItsRangeFromLaterObjects)
{
    struct Object : trovtest::ReleasedOnDelete {
        char bytes[512];
    };
    const struct {
        const char* name;
        std::function<void*()> make;
        std::function<void(void*)> free;
        bool guardedHeap;   // a block of the guarded allocator
    } cases[] = {
        {"an object released at its delete", [] { return static_cast<void*>(new Object); },
         [](void* p) { delete static_cast<Object*>(p); }, false},
        {"a block of a thread whose freed blocks fault",
         [] {
             trovtest::FreedBlocksFaultOnThisThread faulting;
             return static_cast<void*>(new char[512]);
         },
         [](void* p) { delete[] static_cast<char*>(p); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.guardedHeap && GuardsTurnedOff())
            continue;   // without the guards, blocks are the runtime's
        void* freed = c.make();
        c.free(freed);
        MEMORY_BASIC_INFORMATION info = {};
        ASSERT_NE(0u, ::VirtualQuery(freed, &info, sizeof info));
        EXPECT_EQ(DWORD(MEM_RESERVE), info.State) << "the freed range holds memory, or no longer stays reserved";
        std::vector<void*> later;
        for (int i = 0; i < 16; ++i) {
            later.push_back(c.make());
            EXPECT_NE(freed, later.back()) << "a later object was given the freed range";
        }
        for (void* p : later)
            c.free(p);
    }
}

} // namespace
