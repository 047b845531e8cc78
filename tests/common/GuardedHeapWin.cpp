#include "tests/common/GuardedHeapWin.h"

#include <windows.h>

#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "tests/common/CrashNetWin.h"

namespace trovtest {
namespace {

// The C runtime's own malloc, free and realloc, found in its DLL.  The
// link's --wrap options send the program's calls to the wrappers below; the
// GNU linker leaves the runtime's functions reachable as __real_malloc and
// the rest, but LLVM's linker wraps the runtime's import entries too, so a
// __real_ name leads back to the wrapper (a free of the runtime's own block
// looped for ever).  The lookup does not allocate, so it may run inside an
// allocation; it takes the system's loader lock, so all three are looked up
// at start-up, while the program has one thread (RegisterHeapChecksAtTheEnd),
// unless an allocation of the runtime's own start looked them up before: no
// thread of the program waits on that lock for them later.
template <typename Function>
Function RuntimeFunction(Function& kept, const char* name)
{
    Function function = __atomic_load_n(&kept, __ATOMIC_ACQUIRE);
    if (function == nullptr) {
        HMODULE runtime = GetModuleHandleA("msvcrt.dll");
        FARPROC found = runtime != nullptr ? GetProcAddress(runtime, name) : nullptr;
        if (found == nullptr) {
            static const char message[] = "guarded heap: the C runtime's own allocator is not found\n";
            DWORD written = 0;
            WriteFile(GetStdHandle(STD_ERROR_HANDLE), message, sizeof message - 1, &written, nullptr);
            TerminateProcess(GetCurrentProcess(), 3);
        }
        function = reinterpret_cast<Function>(reinterpret_cast<void*>(found));
        __atomic_store_n(&kept, function, __ATOMIC_RELEASE);
    }
    return function;
}

void* (*g_runtimeMalloc)(std::size_t) = nullptr;
void (*g_runtimeFree)(void*) = nullptr;
void* (*g_runtimeRealloc)(void*, std::size_t) = nullptr;

// A call into the runtime's allocator that comes back into one of these on
// the same thread was led back to the wrappers by the link, and would go
// round for ever: the program ends at once, saying so.  The mark is a
// thread's own slot, taken at start-up (a slot of the compiler's own
// thread-local kind allocates on a thread's first use); the slot's calls
// keep the thread's last error as the caller left it.
DWORD g_insideRuntimeSlot = TLS_OUT_OF_INDEXES;

class InsideRuntimeAllocator {
public:
    explicit InsideRuntimeAllocator(const char* name)
    {
        if (g_insideRuntimeSlot == TLS_OUT_OF_INDEXES)
            return;
        const DWORD lastError = GetLastError();
        if (TlsGetValue(g_insideRuntimeSlot) != nullptr) {
            char message[120];
            const int length = std::snprintf(message, sizeof message,
                                             "guarded heap: the C runtime's %s led back into the guarded heap\n", name);
            DWORD written = 0;
            WriteFile(GetStdHandle(STD_ERROR_HANDLE), message, (DWORD)length, &written, nullptr);
            TerminateProcess(GetCurrentProcess(), 3);
        }
        TlsSetValue(g_insideRuntimeSlot, this);
        SetLastError(lastError);
        m_marked = true;
    }
    ~InsideRuntimeAllocator()
    {
        if (!m_marked)
            return;
        const DWORD lastError = GetLastError();
        TlsSetValue(g_insideRuntimeSlot, nullptr);
        SetLastError(lastError);
    }
    InsideRuntimeAllocator(const InsideRuntimeAllocator&) = delete;
    InsideRuntimeAllocator& operator=(const InsideRuntimeAllocator&) = delete;

private:
    bool m_marked = false;
};

void* RuntimeMalloc(std::size_t size)
{
    InsideRuntimeAllocator inside("malloc");
    return RuntimeFunction(g_runtimeMalloc, "malloc")(size);
}
void RuntimeFree(void* block)
{
    InsideRuntimeAllocator inside("free");
    RuntimeFunction(g_runtimeFree, "free")(block);
}
void* RuntimeRealloc(void* block, std::size_t size)
{
    InsideRuntimeAllocator inside("realloc");
    return RuntimeFunction(g_runtimeRealloc, "realloc")(block, size);
}

enum class Family : std::uint8_t { Malloc, New, NewArray };
enum class State : std::uint8_t { Live = 0x4C, Freed = 0x46, Returned = 0x52 };

const char* FamilyName(Family family)
{
    switch (family) {
    case Family::Malloc: return "malloc";
    case Family::New: return "new";
    case Family::NewArray: return "new[]";
    }
    return "?";
}

const char* ReleaseName(Family family)
{
    switch (family) {
    case Family::Malloc: return "free";
    case Family::New: return "delete";
    case Family::NewArray: return "delete[]";
    }
    return "?";
}

constexpr unsigned char kFrontFill = 0xF1;
constexpr unsigned char kTailFill = 0xFB;
constexpr unsigned char kFreedFill = 0xDF;
constexpr std::size_t kTailGuard = 16;   // at least this many guard bytes follow a block
// Freed blocks kept aside before their memory goes back to the system: the
// newest ones, up to this many bytes; a larger block is checked and goes
// back at once.
constexpr std::size_t kKeptBytes = std::size_t(16) << 20;
constexpr std::size_t kKeptBlockLimit = std::size_t(1) << 20;
// Tells this allocator's blocks from the C runtime's: a header holds its
// own address sealed with this key.
constexpr ULONG_PTR kSealKey = 0x6B1A5E0FD00DF00DULL;

// In front of every block (64 bytes, so that the block stays 16-aligned).
struct alignas(16) BlockHeader {
    BlockHeader* prev;
    BlockHeader* next;
    std::size_t size;
    const void* allocatedAt;   // return addresses in the program
    const void* freedAt;
    std::uint32_t rawOffset;   // from the system's block to this header (aligned blocks)
    std::uint8_t tailBytes;    // guard bytes after the block
    Family family;
    State state;
    std::uint8_t ownPages;     // 1: the block has pages of its own (FreedBlocksFaultOnThisThread)
    ULONG_PTR seal;
    unsigned char front[8];
};
static_assert(sizeof(BlockHeader) == 64, "a block's header keeps the block 16-aligned");

unsigned char* BodyOf(BlockHeader* header) { return reinterpret_cast<unsigned char*>(header + 1); }
ULONG_PTR SealOf(const BlockHeader* header) { return reinterpret_cast<ULONG_PTR>(header) ^ kSealKey; }

SRWLOCK g_heapLock = SRWLOCK_INIT;
bool g_started = false;
// TROV_GUARDED_HEAP=off hands every block to the C runtime unguarded: the
// same programs then measure what the guards cost.
enum class Mode { Unknown, Guarded, Plain };
volatile Mode g_mode = Mode::Unknown;
BlockHeader g_live;   // list heads (sentinels): the live blocks, and the freed ones kept aside, oldest first
BlockHeader g_kept;
std::size_t g_keptBytes = 0;
// The thread whose blocks get pages of their own (FreedBlocksFaultOnThisThread), or 0.
volatile DWORD g_ownPagesThread = 0;

class HeapLock {
public:
    HeapLock() { ::AcquireSRWLockExclusive(&g_heapLock); }
    ~HeapLock() { ::ReleaseSRWLockExclusive(&g_heapLock); }
    HeapLock(const HeapLock&) = delete;
    HeapLock& operator=(const HeapLock&) = delete;
};

Mode CurrentMode()
{
    if (g_mode == Mode::Unknown) {
        char value[8] = "";
        const DWORD length = ::GetEnvironmentVariableA("TROV_GUARDED_HEAP", value, sizeof value);
        g_mode = length > 0 && length < sizeof value && std::strcmp(value, "off") == 0 ? Mode::Plain : Mode::Guarded;
    }
    return g_mode;
}

// Under the lock: the first use makes the lists.
bool Started()
{
    if (!g_started) {
        g_live.prev = g_live.next = &g_live;
        g_kept.prev = g_kept.next = &g_kept;
        g_started = true;
    }
    return true;
}

// The blocks' memory is pages of the allocator's own, not a heap of the
// system's: Wine checks a heap at every call while its heap channel warns
// (the tests run with warn+heap), and a heap that held the blocks kept
// aside made every allocation cost as much as the whole heap (a round
// trip's program took 1 to 16 s to start where it takes half a second, and
// its rows ran twenty times as long).  Blocks come from chunks of pages in
// steps of 16 bytes, a block that went back to the system is given again
// for the same size, and a large one has pages of its own.  Each raw block
// keeps its size in the 16 bytes before it.  Under the lock.
constexpr std::size_t kRawStep = 16;
constexpr std::size_t kLargeRaw = std::size_t(64) << 10;
constexpr std::size_t kChunkBytes = std::size_t(4) << 20;
struct FreeRaw {
    FreeRaw* next;
};
FreeRaw* g_freeRaw[kLargeRaw / kRawStep + 1] = {};
unsigned char* g_chunkNext = nullptr;
std::size_t g_chunkLeft = 0;

unsigned char* RawAllocate(std::size_t bytes)
{
    if (bytes > ~std::size_t(0) - 2 * kRawStep)
        return nullptr;
    const std::size_t rounded = (bytes + kRawStep - 1) / kRawStep * kRawStep + kRawStep;
    unsigned char* raw = nullptr;
    if (rounded > kLargeRaw) {
        raw = static_cast<unsigned char*>(::VirtualAlloc(nullptr, rounded, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    } else if (FreeRaw* reused = g_freeRaw[rounded / kRawStep]) {
        g_freeRaw[rounded / kRawStep] = reused->next;
        raw = reinterpret_cast<unsigned char*>(reused);
    } else {
        if (rounded > g_chunkLeft) {
            // What is left of the chunk stays unused.
            g_chunkNext = static_cast<unsigned char*>(
                ::VirtualAlloc(nullptr, kChunkBytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
            g_chunkLeft = g_chunkNext != nullptr ? kChunkBytes : 0;
            if (g_chunkNext == nullptr)
                return nullptr;
        }
        raw = g_chunkNext;
        g_chunkNext += rounded;
        g_chunkLeft -= rounded;
    }
    if (raw == nullptr)
        return nullptr;
    *reinterpret_cast<std::size_t*>(raw) = rounded;
    return raw + kRawStep;
}

void RawRelease(unsigned char* block)
{
    unsigned char* raw = block - kRawStep;
    const std::size_t rounded = *reinterpret_cast<const std::size_t*>(raw);
    if (rounded > kLargeRaw) {
        ::VirtualFree(raw, 0, MEM_RELEASE);
        return;
    }
    auto* freed = reinterpret_cast<FreeRaw*>(raw);
    freed->next = g_freeRaw[rounded / kRawStep];
    g_freeRaw[rounded / kRawStep] = freed;
}

void Append(BlockHeader& list, BlockHeader* header)
{
    header->prev = list.prev;
    header->next = &list;
    list.prev->next = header;
    list.prev = header;
}

void Unlink(BlockHeader* header)
{
    header->prev->next = header->next;
    header->next->prev = header->prev;
    header->prev = header->next = nullptr;
}

// The offset of the first byte in [begin, begin + count) that is not
// fill, or -1 (a word at a time where it can).
std::ptrdiff_t FirstChanged(const unsigned char* begin, std::size_t count, unsigned char fill)
{
    std::size_t i = 0;
    while (i < count && (reinterpret_cast<ULONG_PTR>(begin + i) & 7) != 0) {
        if (begin[i] != fill)
            return std::ptrdiff_t(i);
        ++i;
    }
    const std::uint64_t word = 0x0101010101010101ULL * fill;
    for (; i + 8 <= count; i += 8)
        if (*reinterpret_cast<const std::uint64_t*>(begin + i) != word)
            break;
    for (; i < count; ++i)
        if (begin[i] != fill)
            return std::ptrdiff_t(i);
    return -1;
}

enum class Damage { None, PastTheEnd, BeforeTheStart, AfterFree, FreedTwice, WrongFamily, WrongSize };

// What was found about one block, copied out under the lock and described
// after it (describing may allocate).
struct Finding {
    Damage damage = Damage::None;
    const void* block = nullptr;
    std::size_t size = 0;
    Family family = Family::Malloc;
    const void* allocatedAt = nullptr;
    const void* freedAt = nullptr;
    std::ptrdiff_t offset = 0;         // the changed byte, from the block's start
    Family releasedAs = Family::Malloc;
    std::size_t releasedSize = 0;
    const void* releasedAt = nullptr;  // the call that found it (free, delete), if one did
    const char* when = "";
};

struct Findings {
    Finding found[4];
    unsigned count = 0;
    unsigned more = 0;
    void Add(const Finding& finding)
    {
        if (count < sizeof found / sizeof found[0])
            found[count++] = finding;
        else
            ++more;
    }
};

Finding About(BlockHeader* header, Damage damage, const char* when)
{
    Finding finding;
    finding.damage = damage;
    finding.block = BodyOf(header);
    finding.size = header->size;
    finding.family = header->family;
    finding.allocatedAt = header->allocatedAt;
    finding.freedAt = header->state == State::Live ? nullptr : header->freedAt;
    finding.when = when;
    return finding;
}

// Checks a block's guards (and, once freed, its fill); the first damage
// found, mended afterwards when asked.
Damage CheckBlock(BlockHeader* header, std::ptrdiff_t& offset, bool mend)
{
    unsigned char* body = BodyOf(header);
    Damage damage = Damage::None;
    std::ptrdiff_t at = FirstChanged(header->front, sizeof header->front, kFrontFill);
    if (at >= 0) {
        damage = Damage::BeforeTheStart;
        offset = at - std::ptrdiff_t(sizeof header->front);
    } else if ((at = FirstChanged(body + header->size, header->tailBytes, kTailFill)) >= 0) {
        damage = Damage::PastTheEnd;
        offset = std::ptrdiff_t(header->size) + at;
    } else if (header->state != State::Live && (at = FirstChanged(body, header->size, kFreedFill)) >= 0) {
        damage = Damage::AfterFree;
        offset = at;
    }
    if (damage != Damage::None && mend) {
        std::memset(header->front, kFrontFill, sizeof header->front);
        std::memset(body + header->size, kTailFill, header->tailBytes);
        if (header->state != State::Live)
            std::memset(body, kFreedFill, header->size);
    }
    return damage;
}

void ReturnToSystem(BlockHeader* header)
{
    header->state = State::Returned;
    unsigned char* raw = reinterpret_cast<unsigned char*>(header) - header->rawOffset;
    if (header->ownPages != 0)
        ::VirtualFree(raw, 0, MEM_DECOMMIT);   // the range stays reserved: no later block is given it
    else
        RawRelease(raw);
}

// Under the lock: the oldest blocks kept aside go back to the system until
// the rest fit, each checked first.
void TrimKept(Findings& findings)
{
    while (g_keptBytes > kKeptBytes && g_kept.next != &g_kept) {
        BlockHeader* oldest = g_kept.next;
        std::ptrdiff_t offset = 0;
        const Damage damage = CheckBlock(oldest, offset, false);
        if (damage != Damage::None) {
            Finding finding = About(oldest, damage, "when its memory went back to the system");
            finding.offset = offset;
            findings.Add(finding);
        }
        Unlink(oldest);
        g_keptBytes -= oldest->size;
        ReturnToSystem(oldest);
    }
}

void* Allocate(std::size_t size, std::size_t alignment, Family family, const void* site)
{
    if (alignment <= 16 && CurrentMode() == Mode::Plain)
        return RuntimeMalloc(size);
    if (alignment < 16)
        alignment = 16;
    const std::size_t tail = kTailGuard + (16 - size % 16) % 16;
    const std::size_t extra = sizeof(BlockHeader) + tail + (alignment - 16);
    if (size > ~std::size_t(0) - extra || alignment > (std::size_t(1) << 30))
        return nullptr;
    HeapLock lock;
    if (!Started())
        return nullptr;
    const bool ownPages = g_ownPagesThread != 0 && g_ownPagesThread == ::GetCurrentThreadId();
    auto* raw = static_cast<unsigned char*>(ownPages ? ::VirtualAlloc(nullptr, size + extra, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE)
                                                     : RawAllocate(size + extra));
    if (raw == nullptr)
        return nullptr;
    const ULONG_PTR body = (reinterpret_cast<ULONG_PTR>(raw) + sizeof(BlockHeader) + alignment - 1) & ~ULONG_PTR(alignment - 1);
    auto* header = reinterpret_cast<BlockHeader*>(body - sizeof(BlockHeader));
    header->size = size;
    header->allocatedAt = site;
    header->freedAt = nullptr;
    header->rawOffset = std::uint32_t(reinterpret_cast<unsigned char*>(header) - raw);
    header->tailBytes = std::uint8_t(tail);
    header->family = family;
    header->state = State::Live;
    header->ownPages = ownPages ? 1 : 0;
    header->seal = SealOf(header);
    std::memset(header->front, kFrontFill, sizeof header->front);
    std::memset(BodyOf(header) + size, kTailFill, tail);
    Append(g_live, header);
    return BodyOf(header);
}

// This allocator's header of a block, or nullptr for a block of the C
// runtime (one it allocated itself).
BlockHeader* HeaderOf(const void* block)
{
    const ULONG_PTR address = reinterpret_cast<ULONG_PTR>(block);
    if (address % 16 != 0 || address < 4096)
        return nullptr;
    const ULONG_PTR at = address - sizeof(BlockHeader);
    if ((at & ~ULONG_PTR(4095)) != (address & ~ULONG_PTR(4095))) {
        // The header would start on the page before: the runtime's block
        // may be the first thing on its page.
        MEMORY_BASIC_INFORMATION info = {};
        if (::VirtualQuery(reinterpret_cast<void*>(at), &info, sizeof info) == 0 || info.State != MEM_COMMIT ||
            (info.Protect & (PAGE_READWRITE | PAGE_READONLY | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE)) == 0 ||
            (info.Protect & PAGE_GUARD) != 0)
            return nullptr;
    }
    auto* header = reinterpret_cast<BlockHeader*>(at);
    return header->seal == SealOf(header) ? header : nullptr;
}

void Describe(const Finding& finding, char* text, std::size_t size)
{
    char block[160];
    char freed[48] = "";
    if (finding.freedAt != nullptr)
        std::snprintf(freed, sizeof freed, ", freed at addr2line 0x%llx",
                      static_cast<unsigned long long>(ProgramFileAddress(finding.freedAt)));
    std::snprintf(block, sizeof block, "a block of %llu bytes at %p (%s at addr2line 0x%llx%s)",
                  static_cast<unsigned long long>(finding.size), finding.block, FamilyName(finding.family),
                  static_cast<unsigned long long>(ProgramFileAddress(finding.allocatedAt)), freed);
    char released[64] = "";
    if (finding.releasedAt != nullptr)
        std::snprintf(released, sizeof released, " at addr2line 0x%llx",
                      static_cast<unsigned long long>(ProgramFileAddress(finding.releasedAt)));
    switch (finding.damage) {
    case Damage::PastTheEnd:
        std::snprintf(text, size, "%s was written past its end (byte %lld changed), found %s%s", block,
                      static_cast<long long>(finding.offset), finding.when, released);
        break;
    case Damage::BeforeTheStart:
        std::snprintf(text, size, "%s was written before its start (byte %lld changed), found %s%s", block,
                      static_cast<long long>(finding.offset), finding.when, released);
        break;
    case Damage::AfterFree:
        std::snprintf(text, size, "%s was written after it was freed (byte %lld changed), found %s%s", block,
                      static_cast<long long>(finding.offset), finding.when, released);
        break;
    case Damage::FreedTwice:
        std::snprintf(text, size, "%s was freed again%s", block, released);
        break;
    case Damage::WrongFamily:
        std::snprintf(text, size, "%s was freed with %s%s", block, ReleaseName(finding.releasedAs), released);
        break;
    case Damage::WrongSize:
        std::snprintf(text, size, "%s was freed by a delete of %llu bytes%s", block,
                      static_cast<unsigned long long>(finding.releasedSize), released);
        break;
    case Damage::None:
        text[0] = '\0';
        break;
    }
}

void Report(const Findings& findings)
{
    for (unsigned i = 0; i < findings.count; ++i) {
        char text[400];
        Describe(findings.found[i], text, sizeof text);
        RecordHeapFinding(text);
    }
    if (findings.more > 0) {
        char text[96];
        std::snprintf(text, sizeof text, "%u more damaged blocks", findings.more);
        RecordHeapFinding(text);
    }
}

// Frees a block: checked, filled and kept aside for a while (sizedAs: the
// size a sized delete gave, 0 for none).
void Release(void* block, Family family, std::size_t sizedAs, const void* site)
{
    if (block == nullptr)
        return;
    BlockHeader* header = HeaderOf(block);
    if (header == nullptr) {
        RuntimeFree(block);   // the runtime's own
        return;
    }
    Findings findings;
    {
        HeapLock lock;
        if (header->state != State::Live) {
            Finding finding = About(header, Damage::FreedTwice, "");
            finding.releasedAt = site;
            findings.Add(finding);
        } else {
            Finding finding = About(header, Damage::None, "when it was freed");
            finding.releasedAs = family;
            finding.releasedSize = sizedAs;
            finding.releasedAt = site;
            if (header->family != family) {
                finding.damage = Damage::WrongFamily;
                findings.Add(finding);
            } else if (sizedAs != 0 && sizedAs != header->size) {
                finding.damage = Damage::WrongSize;
                findings.Add(finding);
            }
            finding.damage = CheckBlock(header, finding.offset, true);
            if (finding.damage != Damage::None)
                findings.Add(finding);
            Unlink(header);
            header->freedAt = site;
            if (header->size > kKeptBlockLimit || header->ownPages != 0) {
                ReturnToSystem(header);
            } else {
                header->state = State::Freed;
                std::memset(BodyOf(header), kFreedFill, header->size);
                Append(g_kept, header);
                g_keptBytes += header->size;
                TrimKept(findings);
            }
        }
    }
    Report(findings);
}

void* NewBlock(std::size_t size, std::size_t alignment, Family family, const void* site)
{
    for (;;) {
        if (void* block = Allocate(size, alignment, family, site))
            return block;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
}

void* NewBlockOrNull(std::size_t size, std::size_t alignment, Family family, const void* site) noexcept
{
    try {
        return NewBlock(size, alignment, family, site);
    } catch (...) {
        return nullptr;
    }
}

char* Duplicate(const char* text, const void* site)
{
    const std::size_t length = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(Allocate(length, 16, Family::Malloc, site));
    if (copy != nullptr)
        std::memcpy(copy, text, length);
    return copy;
}

} // namespace

namespace {

void Sweep(const char* when)
{
    Findings findings;
    {
        HeapLock lock;
        if (!g_started)
            return;
        for (BlockHeader* header = g_live.next; header != &g_live; header = header->next) {
            Finding finding = About(header, Damage::None, when);
            finding.damage = CheckBlock(header, finding.offset, true);
            if (finding.damage != Damage::None)
                findings.Add(finding);
        }
        for (BlockHeader* header = g_kept.next; header != &g_kept; header = header->next) {
            Finding finding = About(header, Damage::None, when);
            finding.damage = CheckBlock(header, finding.offset, true);
            if (finding.damage != Damage::None)
                findings.Add(finding);
        }
    }
    Report(findings);
}

// The last act of a program that closed its crash net's checks (it asked
// the net for the last time what was caught): the guarded blocks are swept
// once more and the process's heaps validated, after what runs once that
// check is made: the functions registered with atexit, and the static
// objects' destructors, the library's among them.  What it finds ends the
// program at once (the net's checks are closed), after the net's line,
// which names the program's end.  A program that never closed its checks
// ended early, which its runner judges.  Registered with atexit before the
// program's static objects are made, so it runs after all of them.
void CheckHeapsAtTheEnd()
{
    if (!CrashNetChecksClosed())
        return;
    Sweep("at the program's end");
    HANDLE heap = nullptr;
    if (!ProcessHeapsValid(&heap)) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "a heap of the process (%p) does not validate at the program's end: a write into a freed or "
                      "foreign block, after the last check (or before it, and reported then)",
                      static_cast<void*>(heap));
        RecordHeapFinding(text);
    }
}

void RegisterHeapChecksAtTheEnd()
{
    RuntimeFunction(g_runtimeMalloc, "malloc");
    RuntimeFunction(g_runtimeFree, "free");
    RuntimeFunction(g_runtimeRealloc, "realloc");
    g_insideRuntimeSlot = TlsAlloc();
    std::atexit(CheckHeapsAtTheEnd);
}

} // namespace

// Run by the C runtime's start-up before the static objects' constructors,
// which register their destructors with atexit after it.
extern "C" __attribute__((used, section(".CRT$XCB"))) void (*const trov_heap_checks_at_the_end)() =
    &RegisterHeapChecksAtTheEnd;

void SweepGuardedHeap() { Sweep("after the unit of work"); }

LiveBlockFigures RuntimeHeapBlocks()
{
    LiveBlockFigures figures;
    _HEAPINFO info = {};
    while (_heapwalk(&info) == _HEAPOK) {
        if (info._useflag == _USEDENTRY) {
            ++figures.blocks;
            figures.bytes += info._size;
        }
    }
    return figures;
}

LiveBlockFigures LiveBlocks()
{
    if (CurrentMode() == Mode::Plain)
        return RuntimeHeapBlocks();
    LiveBlockFigures figures;
    HeapLock lock;
    if (!g_started)
        return figures;
    for (BlockHeader* header = g_live.next; header != &g_live; header = header->next) {
        ++figures.blocks;
        figures.bytes += header->size;
    }
    return figures;
}

bool IsGuardedBlock(const void* block) { return block != nullptr && HeaderOf(block) != nullptr; }

long ProcessHeapBlocks()
{
    const HANDLE heap = ::GetProcessHeap();
    long blocks = 0;
    if (!::HeapLock(heap))
        return -1;
    PROCESS_HEAP_ENTRY entry = {};
    while (::HeapWalk(heap, &entry)) {
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
            ++blocks;
    }
    ::HeapUnlock(heap);
    return blocks;
}

long FreedBlocksFaultOnThisThread::LiveBlocksMadeInside()
{
    long blocks = 0;
    if (CurrentMode() == Mode::Plain)
        return blocks;   // no block has pages of its own
    HeapLock lock;
    if (!g_started)
        return blocks;
    for (BlockHeader* header = g_live.next; header != &g_live; header = header->next)
        blocks += header->ownPages != 0 ? 1 : 0;
    return blocks;
}

FreedBlocksFaultOnThisThread::FreedBlocksFaultOnThisThread()
{
    HeapLock lock;
    g_ownPagesThread = ::GetCurrentThreadId();
}

FreedBlocksFaultOnThisThread::~FreedBlocksFaultOnThisThread()
{
    HeapLock lock;
    g_ownPagesThread = 0;
}

} // namespace trovtest

using trovtest::Family;

#define TROV_CALLER __builtin_return_address(0)

extern "C" {

void* __wrap_malloc(std::size_t size) { return trovtest::Allocate(size, 16, Family::Malloc, TROV_CALLER); }

void* __wrap_calloc(std::size_t count, std::size_t size)
{
    if (size != 0 && count > ~std::size_t(0) / size)
        return nullptr;
    void* block = trovtest::Allocate(count * size, 16, Family::Malloc, TROV_CALLER);
    if (block != nullptr)
        std::memset(block, 0, count * size);
    return block;
}

void __wrap_free(void* block) { trovtest::Release(block, Family::Malloc, 0, TROV_CALLER); }

void* __wrap_realloc(void* block, std::size_t size)
{
    if (block == nullptr)
        return trovtest::Allocate(size, 16, Family::Malloc, TROV_CALLER);
    trovtest::BlockHeader* header = trovtest::HeaderOf(block);
    if (header == nullptr)
        return trovtest::RuntimeRealloc(block, size);   // the runtime's own
    if (size == 0) {
        trovtest::Release(block, Family::Malloc, 0, TROV_CALLER);
        return nullptr;
    }
    void* moved = trovtest::Allocate(size, 16, Family::Malloc, TROV_CALLER);
    if (moved == nullptr)
        return nullptr;   // the old block stays as it was
    std::memcpy(moved, block, header->size < size ? header->size : size);
    trovtest::Release(block, Family::Malloc, 0, TROV_CALLER);
    return moved;
}

char* __wrap_strdup(const char* text) { return trovtest::Duplicate(text, TROV_CALLER); }

// The runtime's _strdup is declared for import: code calls it through this
// pointer, which the program's own definition takes over.
char* GuardedHeapStrdup(const char* text) { return trovtest::Duplicate(text, TROV_CALLER); }
char* (*__imp__strdup)(const char*) = &GuardedHeapStrdup;

} // extern "C"

// The global operators new and delete, in every form.
void* operator new(std::size_t size) { return trovtest::NewBlock(size, 16, Family::New, TROV_CALLER); }
void* operator new[](std::size_t size) { return trovtest::NewBlock(size, 16, Family::NewArray, TROV_CALLER); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return trovtest::NewBlockOrNull(size, 16, Family::New, TROV_CALLER);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return trovtest::NewBlockOrNull(size, 16, Family::NewArray, TROV_CALLER);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return trovtest::NewBlock(size, std::size_t(alignment), Family::New, TROV_CALLER);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return trovtest::NewBlock(size, std::size_t(alignment), Family::NewArray, TROV_CALLER);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return trovtest::NewBlockOrNull(size, std::size_t(alignment), Family::New, TROV_CALLER);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return trovtest::NewBlockOrNull(size, std::size_t(alignment), Family::NewArray, TROV_CALLER);
}

void operator delete(void* block) noexcept { trovtest::Release(block, Family::New, 0, TROV_CALLER); }
void operator delete[](void* block) noexcept { trovtest::Release(block, Family::NewArray, 0, TROV_CALLER); }
void operator delete(void* block, std::size_t size) noexcept
{
    trovtest::Release(block, Family::New, size, TROV_CALLER);
}
void operator delete[](void* block, std::size_t size) noexcept
{
    trovtest::Release(block, Family::NewArray, size, TROV_CALLER);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    trovtest::Release(block, Family::New, 0, TROV_CALLER);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    trovtest::Release(block, Family::NewArray, 0, TROV_CALLER);
}
void operator delete(void* block, std::align_val_t) noexcept { trovtest::Release(block, Family::New, 0, TROV_CALLER); }
void operator delete[](void* block, std::align_val_t) noexcept
{
    trovtest::Release(block, Family::NewArray, 0, TROV_CALLER);
}
void operator delete(void* block, std::size_t size, std::align_val_t) noexcept
{
    trovtest::Release(block, Family::New, size, TROV_CALLER);
}
void operator delete[](void* block, std::size_t size, std::align_val_t) noexcept
{
    trovtest::Release(block, Family::NewArray, size, TROV_CALLER);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    trovtest::Release(block, Family::New, 0, TROV_CALLER);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    trovtest::Release(block, Family::NewArray, 0, TROV_CALLER);
}

#undef TROV_CALLER
