#pragma once
// A base for test objects whose memory goes back to the system when they
// are deleted, so that any later read or write of such an object faults at
// once and the crash net fails the test, where a freed block of the heap
// would still answer a read (the guarded heap sees only writes).  The
// object's pages are decommitted and their range stays reserved: no later
// allocation (another such object, made at the same place) is given it, so
// a late read never finds live memory there.
#include <windows.h>

#include <cstddef>
#include <new>

namespace trovtest {

struct ReleasedOnDelete {
    static void* operator new(std::size_t size)
    {
        void* p = ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        if (p == nullptr)
            throw std::bad_alloc();
        return p;
    }
    static void operator delete(void* p)
    {
        if (p != nullptr)
            ::VirtualFree(p, 0, MEM_DECOMMIT);
    }
};

} // namespace trovtest
