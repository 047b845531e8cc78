#pragma once
// The test programs' guarded allocator (never in the program itself).  The
// programs that link it take every block of malloc, calloc, realloc,
// strdup and _strdup and of the global operator new and delete in all
// their forms from it (the link routes the C functions here: see
// trov_guarded_heap in tests/CMakeLists.txt):
//  - each block is followed (and preceded) by guard bytes, checked when the
//    block is freed: a write past its end fails the unit of work running;
//  - a freed block is filled with a pattern and kept aside for a while
//    before its memory goes back to the system; the pattern is checked
//    when it leaves and after every unit of work: a write into a freed
//    block fails that unit;
//  - a block freed twice, freed by the wrong family (new[] by delete, new
//    by free) or by a sized delete of another size fails it too.
// What it finds goes to the crash net (tests/common/CrashNetWin.h), named
// with the unit of work that was running, with the places the block was
// allocated and freed as addr2line addresses.  Blocks the C runtime
// allocated itself (getcwd, a duplicate made inside the runtime) are
// recognised and handed back to it.  TROV_GUARDED_HEAP=off in the
// environment hands every block to the C runtime unguarded (to measure what
// the guards cost).
#include <cstddef>

namespace trovtest {

// Checks every live block's guards and every block kept aside since it was
// freed; what is damaged is reported to the crash net (and then mended, so
// that the next unit of work is not blamed for it as well).
void SweepGuardedHeap();

// The blocks live now and the bytes they hold: the guarded allocator's,
// or, with the guards turned off, those the C runtime's heap has in use.
// A count that grows round after round of work that should leave nothing
// behind is a leak.
struct LiveBlockFigures {
    long blocks = 0;
    unsigned long long bytes = 0;
};
LiveBlockFigures LiveBlocks();
// The blocks the C runtime's own heap has in use: those of the modules that
// allocate past the guarded allocator (a DLL the test loads) and the
// runtime's own.
LiveBlockFigures RuntimeHeapBlocks();

// The blocks in use in the process's own heap (GetProcessHeap), where the
// window system and the common controls keep what they make for a window
// and its controls; -1 when the heap cannot be walked.
long ProcessHeapBlocks();

// True for a block of the guarded allocator (false for one the C runtime
// allocated itself).
bool IsGuardedBlock(const void* block);

// For the scope, on the thread that opens it (one thread at a time): every
// block allocated there gets pages of its own, which are decommitted when
// the block is freed, on whatever thread, their range kept reserved.  A
// read of such a block after its free faults at once (the crash net fails
// the test), where a freed block kept aside answers it with the fill:
// for tests of reads after free of what a thread makes for itself (its
// state, ended with the thread after the scope closed).  Each block takes
// at least a page, and its range stays reserved: for a few objects.
class FreedBlocksFaultOnThisThread {
public:
    FreedBlocksFaultOnThisThread();
    ~FreedBlocksFaultOnThisThread();
    FreedBlocksFaultOnThisThread(const FreedBlocksFaultOnThisThread&) = delete;
    FreedBlocksFaultOnThisThread& operator=(const FreedBlocksFaultOnThisThread&) = delete;

    // The blocks allocated inside such scopes that are still live: what the
    // work done there keeps, for a test that ends that work's owner itself
    // and expects nothing of it left.
    static long LiveBlocksMadeInside();
};

} // namespace trovtest
