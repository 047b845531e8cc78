/*
 * Replaces heap functions in the import table of user32.dll, so that blocks it allocates on one
 * chosen thread lie on pages of their own and touching them after the free faults. The first
 * SystemWindowBlocksFaultAfterFree object patches the imports, once for the process, and the patch
 * stays; an object's lifetime only decides which thread's allocations are diverted. Frees and
 * reallocations look the block up in one locked table whatever the thread, so a diverted block is
 * recognised even after the object is gone. If patching fails, the imports keep their original
 * functions and Watching() is false.
 */
#include "tests/common/SystemFreedBlocksWin.h"

#include <windows.h>

#include <cstddef>
#include <cstring>

namespace trovtest {
namespace {

using HeapAllocFn = LPVOID(WINAPI*)(HANDLE, DWORD, SIZE_T);
using HeapFreeFn = BOOL(WINAPI*)(HANDLE, DWORD, LPVOID);
using HeapReAllocFn = LPVOID(WINAPI*)(HANDLE, DWORD, LPVOID, SIZE_T);
using RtlAllocateHeapFn = PVOID(NTAPI*)(PVOID, ULONG, SIZE_T);
using RtlFreeHeapFn = BOOLEAN(NTAPI*)(PVOID, ULONG, PVOID);
using MallocFn = void*(__cdecl*)(std::size_t);
using CallocFn = void*(__cdecl*)(std::size_t, std::size_t);
using FreeFn = void(__cdecl*)(void*);

// The window code's own functions, as its imports held them.
HeapAllocFn g_heapAlloc = nullptr;
HeapFreeFn g_heapFree = nullptr;
HeapReAllocFn g_heapReAlloc = nullptr;
RtlAllocateHeapFn g_rtlAllocateHeap = nullptr;
RtlFreeHeapFn g_rtlFreeHeap = nullptr;
MallocFn g_malloc = nullptr;
CallocFn g_calloc = nullptr;
FreeFn g_free = nullptr;

// A block on pages of its own, until the window code frees it.
struct PageBlock {
    void* block;
    // Bytes asked for; a reallocation copies this many and clears from here when it grows in
    // place.
    SIZE_T size;
    // Bytes of whole pages behind the block, the limit for growing in place; size never exceeds
    // it.
    SIZE_T committed;
};
// Limits the blocks alive at one time, not the total made, since a free gives its entry back.
constexpr int kMaxPageBlocks = 4096;
PageBlock g_blocks[kMaxPageBlocks];
int g_nBlocks = 0;
SRWLOCK g_lock = SRWLOCK_INIT;
// The thread whose allocations are diverted, 0 for none. There is one slot for the whole process,
// so the lifetimes of two objects must not overlap.
volatile DWORD g_scopeThread = 0;
volatile LONG g_nMade = 0;
volatile LONG g_nFreed = 0;
bool g_bRedirected = false;

// An SRW lock cannot be taken twice by the same thread, so code holding a Lock must not call a
// function that takes one; Find therefore leaves locking to its callers.
class Lock {
public:
    Lock() { ::AcquireSRWLockExclusive(&g_lock); }
    ~Lock() { ::ReleaseSRWLockExclusive(&g_lock); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
};

bool InScope() { return g_scopeThread != 0 && g_scopeThread == ::GetCurrentThreadId(); }

// A zeroed block on pages of its own; null when the table is full (the
// caller then asks the system).
void* AllocateOnPages(SIZE_T size)
{
    // Rounds up to whole 4096-byte pages: 0, 1 and 4096 give 4096, and 4097 gives 8192. A size so
    // large that the sum wraps gives 0, which VirtualAlloc refuses, so the request goes to the
    // system.
    const SIZE_T committed = ((size == 0 ? 1 : size) + 4095) & ~SIZE_T(4095);
    Lock lock;
    if (g_nBlocks == kMaxPageBlocks)
        return nullptr;
    // Freshly committed pages read as zero, which serves calloc and HEAP_ZERO_MEMORY without
    // clearing anything here.
    void* block = ::VirtualAlloc(nullptr, committed, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (block == nullptr)
        return nullptr;
    g_blocks[g_nBlocks++] = {block, size, committed};
    ::InterlockedIncrement(&g_nMade);
    return block;
}

// The block's entry, under the lock; -1 for a block of the system's.
int Find(const void* block)
{
    for (int i = 0; i < g_nBlocks; ++i)
        if (g_blocks[i].block == block)
            return i;
    return -1;
}

// Decommits a block on pages of its own (its range stays reserved); FALSE
// for any other block.
bool FreeOnPages(void* block)
{
    if (block == nullptr)
        return false;
    // The range stays reserved so that no later allocation can land on it; a stale pointer then
    // keeps faulting instead of reaching a newer block. The price is address space that is not
    // given back.
    Lock lock;
    const int i = Find(block);
    if (i < 0)
        return false;
    ::VirtualFree(block, 0, MEM_DECOMMIT);
    // The last entry fills the gap: with four entries, freeing entry 1 moves entry 3 there and
    // leaves three. An index is therefore valid only while the lock is held.
    g_blocks[i] = g_blocks[--g_nBlocks];
    ::InterlockedIncrement(&g_nFreed);
    return true;
}

// Copies the sizes out under the lock, because another thread's free may move the entry
// afterwards.
bool SizeOnPages(const void* block, SIZE_T& size, SIZE_T& committed)
{
    Lock lock;
    const int i = Find(block);
    if (i < 0)
        return false;
    size = g_blocks[i].size;
    committed = g_blocks[i].committed;
    return true;
}

// Searches again rather than reusing an index, which may have changed since SizeOnPages let go of
// the lock.
void SetSizeOnPages(const void* block, SIZE_T size)
{
    Lock lock;
    const int i = Find(block);
    if (i >= 0)
        g_blocks[i].size = size;
}

LPVOID WINAPI RedirectedHeapAlloc(HANDLE heap, DWORD flags, SIZE_T size)
{
    if (InScope() && heap == ::GetProcessHeap())
        if (void* block = AllocateOnPages(size))
            return block;
    return g_heapAlloc(heap, flags, size);
}

// Does not test the scope: a block made during it may be freed later or by another thread.
BOOL WINAPI RedirectedHeapFree(HANDLE heap, DWORD flags, LPVOID block)
{
    return FreeOnPages(block) ? TRUE : g_heapFree(heap, flags, block);
}

LPVOID WINAPI RedirectedHeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T size)
{
    SIZE_T oldSize = 0, committed = 0;
    // A block of the system's stays with the system, even inside the scope.
    if (!SizeOnPages(block, oldSize, committed))
        return g_heapReAlloc(heap, flags, block, size);
    if (size <= committed) {
        // An earlier shrink may have left old data here: going from 3000 bytes to 100 and then to
        // 200 clears bytes 100 to 199.
        if (size > oldSize)
            std::memset(static_cast<unsigned char*>(block) + oldSize, 0, size - oldSize);
        SetSizeOnPages(block, size);
        return block;
    }
    if ((flags & HEAP_REALLOC_IN_PLACE_ONLY) != 0)
        return nullptr;
    void* moved = InScope() ? AllocateOnPages(size) : nullptr;
    // Outside the scope, or with the table full, the block moves to the system's heap.
    if (moved == nullptr)
        moved = g_heapAlloc(heap, flags & ~DWORD(HEAP_REALLOC_IN_PLACE_ONLY), size);
    if (moved == nullptr)
        return nullptr;
    // The new size is above committed, and so above oldSize, so the whole old content fits. The
    // old block is freed only after the copy.
    std::memcpy(moved, block, oldSize);
    FreeOnPages(block);
    return moved;
}

PVOID NTAPI RedirectedRtlAllocateHeap(PVOID heap, ULONG flags, SIZE_T size)
{
    if (InScope() && heap == ::GetProcessHeap())
        if (void* block = AllocateOnPages(size))
            return block;
    return g_rtlAllocateHeap(heap, flags, size);
}

// Uses the same table as the other free functions, so it does not matter which of the allocating
// functions made the block.
BOOLEAN NTAPI RedirectedRtlFreeHeap(PVOID heap, ULONG flags, PVOID block)
{
    return FreeOnPages(block) ? TRUE : g_rtlFreeHeap(heap, flags, block);
}

void* __cdecl RedirectedMalloc(std::size_t size)
{
    if (InScope())
        if (void* block = AllocateOnPages(size))
            return block;
    return g_malloc(size);
}

void* __cdecl RedirectedCalloc(std::size_t count, std::size_t size)
{
    // A product that would overflow is left to the original calloc; testing size for 0 first
    // avoids dividing by it.
    if (InScope() && (size == 0 || count <= ~std::size_t(0) / size))
        if (void* block = AllocateOnPages(count * size))
            return block;
    return g_calloc(count, size);
}

void __cdecl RedirectedFree(void* block)
{
    if (!FreeOnPages(block))
        g_free(block);
}

struct Redirection {
    const char* modules;   // the modules the window code may import it from, each followed by "|"
    const char* name;
    void** original;
    void* redirected;
};

// The module is one of a "|"-ended list of module names (in any case).
bool IsOneOf(const char* module, const char* modules)
{
    const int length = int(std::strlen(module));
    for (const char* at = modules; *at != 0; at = std::strchr(at, '|') + 1) {
        const int atLength = int(std::strchr(at, '|') - at);
        // Comparing lengths first keeps a name from matching a mere part of another:
        // KERNELBASE.DLL (14) passes over kernel32.dll (12) and matches the second entry.
        if (atLength == length &&
            ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, at, atLength, module, length) == CSTR_EQUAL)
            return true;
    }
    return false;
}

// Points the window code's imports at the functions above, keeping the
// originals: all of them or none (a block made on pages must go back the
// same way), TRUE for all.
bool Redirect()
{
    // The heap calls come from the system's base library under one of
    // its names, the C runtime's from either runtime.
    static const char kKernel[] = "kernel32.dll|kernelbase.dll|";
    static const char kNative[] = "ntdll.dll|";
    static const char kRuntime[] = "ucrtbase.dll|msvcrt.dll|";
    const Redirection redirections[] = {
        {kKernel, "HeapAlloc", reinterpret_cast<void**>(&g_heapAlloc), reinterpret_cast<void*>(&RedirectedHeapAlloc)},
        {kKernel, "HeapFree", reinterpret_cast<void**>(&g_heapFree), reinterpret_cast<void*>(&RedirectedHeapFree)},
        {kKernel, "HeapReAlloc", reinterpret_cast<void**>(&g_heapReAlloc),
         reinterpret_cast<void*>(&RedirectedHeapReAlloc)},
        {kNative, "RtlAllocateHeap", reinterpret_cast<void**>(&g_rtlAllocateHeap),
         reinterpret_cast<void*>(&RedirectedRtlAllocateHeap)},
        {kNative, "RtlFreeHeap", reinterpret_cast<void**>(&g_rtlFreeHeap),
         reinterpret_cast<void*>(&RedirectedRtlFreeHeap)},
        {kRuntime, "malloc", reinterpret_cast<void**>(&g_malloc), reinterpret_cast<void*>(&RedirectedMalloc)},
        {kRuntime, "calloc", reinterpret_cast<void**>(&g_calloc), reinterpret_cast<void*>(&RedirectedCalloc)},
        {kRuntime, "free", reinterpret_cast<void**>(&g_free), reinterpret_cast<void*>(&RedirectedFree)},
    };
    constexpr int kCount = int(sizeof redirections / sizeof redirections[0]);
    // The slots are only collected during the walk; one still null afterwards means a missing
    // import, and nothing has been changed yet.
    ULONG_PTR* slotOf[kCount] = {};
    auto* base = reinterpret_cast<unsigned char*>(::GetModuleHandleA("user32.dll"));
    if (base == nullptr)
        return false;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0)
        return false;
    for (auto* descriptor = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         descriptor->Name != 0; ++descriptor) {
        const char* module = reinterpret_cast<const char*>(base + descriptor->Name);
        // The loader writes function addresses into FirstThunk, so the names come from
        // OriginalFirstThunk where there is one. The two arrays run in step, entry n naming slot
        // n.
        const DWORD namesAt = descriptor->OriginalFirstThunk != 0 ? descriptor->OriginalFirstThunk : descriptor->FirstThunk;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + namesAt);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const char* name = reinterpret_cast<const char*>(
                reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name);
            for (int i = 0; i < kCount; ++i)
                if (slotOf[i] == nullptr && IsOneOf(module, redirections[i].modules) &&
                    std::strcmp(name, redirections[i].name) == 0)
                    slotOf[i] = &slots->u1.Function;
        }
    }
    for (ULONG_PTR* slot : slotOf)
        if (slot == nullptr)
            return false;
    // Every slot writable first, so that a refusal leaves them all as
    // they were.
    DWORD protections[kCount] = {};
    for (int i = 0; i < kCount; ++i) {
        if (!::VirtualProtect(slotOf[i], sizeof *slotOf[i], PAGE_READWRITE, &protections[i])) {
            // Undone in reverse because slots may share a page: the first change recorded the
            // page's real protection, later ones only PAGE_READWRITE, so the first must be
            // restored last.
            for (int j = i - 1; j >= 0; --j)
                ::VirtualProtect(slotOf[j], sizeof *slotOf[j], protections[j], &protections[j]);
            return false;
        }
    }
    // Each original is stored before its slot changes, since a replacement calls through it as
    // soon as it is reached.
    for (int i = 0; i < kCount; ++i) {
        *redirections[i].original = reinterpret_cast<void*>(*slotOf[i]);
        *slotOf[i] = reinterpret_cast<ULONG_PTR>(redirections[i].redirected);
    }
    for (int i = kCount - 1; i >= 0; --i)
        ::VirtualProtect(slotOf[i], sizeof *slotOf[i], protections[i], &protections[i]);
    return true;
}

// Returns TRUE even when Redirect fails, so the attempt counts as done and later objects do not
// repeat it; g_bRedirected keeps the outcome.
BOOL CALLBACK RedirectOnce(PINIT_ONCE, PVOID, PVOID*)
{
    g_bRedirected = Redirect();
    return TRUE;
}

INIT_ONCE g_redirectOnce = INIT_ONCE_STATIC_INIT;

} // namespace

SystemWindowBlocksFaultAfterFree::SystemWindowBlocksFaultAfterFree()
{
    ::InitOnceExecuteOnce(&g_redirectOnce, &RedirectOnce, nullptr, nullptr);
    // The counters run on for the whole process, so each object notes where it began: 40 now and
    // 43 later means 3 blocks.
    m_nFirstBlock = g_nMade;
    m_nFirstFreed = g_nFreed;
    g_scopeThread = ::GetCurrentThreadId();
}

// Ends only the diversion of new allocations; the imports stay patched so that blocks still in use
// can be freed.
SystemWindowBlocksFaultAfterFree::~SystemWindowBlocksFaultAfterFree() { g_scopeThread = 0; }

bool SystemWindowBlocksFaultAfterFree::Watching() const { return g_bRedirected; }

long SystemWindowBlocksFaultAfterFree::BlocksOnPages() const { return g_nMade - m_nFirstBlock; }

// Also counts blocks made under an earlier object and freed since this one began, so it can exceed
// BlocksOnPages().
long SystemWindowBlocksFaultAfterFree::BlocksFreed() const { return g_nFreed - m_nFirstFreed; }

} // namespace trovtest
