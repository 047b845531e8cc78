#pragma once
// What the window system's own code keeps for a window, read after it was
// freed.  The system's window code (user32) allocates a window's data from
// its own heaps, which the tests' guarded allocator never sees, and a
// freed block there keeps whatever it held until the heap gives it out
// again: a read after the free goes unnoticed, or runs off into memory
// that depends on the run (an MDI client's data, freed as the client ends,
// read by its children's default processing).
//
// For the scope, on the thread that opens it: every block the system's
// window code allocates there (through the heap, the C runtime's malloc
// and calloc, or the native heap calls) gets pages of its own, which are
// decommitted when that code frees the block; their range stays reserved,
// so no later block is given it.  A read of such a block after its free
// faults at once, whatever it would have held, and the crash net fails the
// test (also inside a window callback, where the system may swallow the
// fault).  The blocks of other threads and those allocated outside the
// scope are left to the system.  Each block takes at least a page: for
// the few windows of one test (open the scope before the window whose data
// it watches is made).  The calls are redirected once, for the rest of the
// process, through the window code's imports; a block made on pages is
// freed through them whenever it goes.
namespace trovtest {

class SystemWindowBlocksFaultAfterFree {
public:
    SystemWindowBlocksFaultAfterFree();
    ~SystemWindowBlocksFaultAfterFree();
    SystemWindowBlocksFaultAfterFree(const SystemWindowBlocksFaultAfterFree&) = delete;
    SystemWindowBlocksFaultAfterFree& operator=(const SystemWindowBlocksFaultAfterFree&) = delete;

    // The system's window code's allocations are redirected (FALSE: its
    // imports were not found, and the scope watches nothing).
    bool Watching() const;
    // The blocks the scope put on pages of their own so far, and those of
    // them freed since.
    long BlocksOnPages() const;
    long BlocksFreed() const;

private:
    long m_nFirstBlock = 0;
    long m_nFirstFreed = 0;
};

} // namespace trovtest
