// System calls of the framework's portable part, Windows side.
#include "framework/Platform.h"

#include <windows.h>
#include <winternl.h>

#include <io.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>
#include <vector>

#include "framework/Exceptions.h"
#include "framework/File.h"

namespace FrameworkPlatform {

namespace {

// 100-nanosecond ticks from 1601 to seconds from 1970.
LONGLONG SecondsOf(const FILETIME& ft)
{
    ULONGLONG ticks = (ULONGLONG(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    if (ticks == 0)
        return 0;
    return LONGLONG(ticks / 10000000ull) - 11644473600ll;
}

// The times, size and attributes of a file, from either of the system's
// records that carry them (by name or by open handle).
template <class TFileRecord>
void FillStatus(const TFileRecord& record, CFileStatus& status)
{
    status.m_ctime = CTime(SecondsOf(record.ftCreationTime));
    status.m_atime = CTime(SecondsOf(record.ftLastAccessTime));
    status.m_mtime = CTime(SecondsOf(record.ftLastWriteTime));
    status.m_size = (ULONGLONG(record.nFileSizeHigh) << 32) | record.nFileSizeLow;
    status.m_attribute = BYTE(record.dwFileAttributes & 0xFF);
}

} // namespace

const HANDLE kNoHandle = INVALID_HANDLE_VALUE;

bool LocalTime(LONGLONG t, struct tm* out)
{
    __time64_t tt = t;
    return _localtime64_s(out, &tt) == 0;
}

bool GmTime(LONGLONG t, struct tm* out)
{
    __time64_t tt = t;
    return _gmtime64_s(out, &tt) == 0;
}

LONGLONG CurrentTime()
{
    return LONGLONG(_time64(nullptr));
}

HANDLE OpenFile(LPCSTR name, UINT openFlags, LONG* error)
{
    DWORD access;
    switch (openFlags & 3) {
    case CFile::modeRead: access = GENERIC_READ; break;
    case CFile::modeWrite: access = GENERIC_WRITE; break;
    case CFile::modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default:
        *error = ERROR_INVALID_PARAMETER;
        return kNoHandle;
    }
    DWORD share;
    switch (openFlags & 0x70) {
    case CFile::shareDenyWrite: share = FILE_SHARE_READ; break;
    case CFile::shareDenyRead: share = FILE_SHARE_WRITE; break;
    case CFile::shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: share = 0; break;     // shareExclusive, shareCompat
    }
    DWORD creation = OPEN_EXISTING;
    if (openFlags & CFile::modeCreate)
        creation = (openFlags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (openFlags & CFile::osNoBuffer)
        attributes |= FILE_FLAG_NO_BUFFERING;
    if (openFlags & CFile::osWriteThrough)
        attributes |= FILE_FLAG_WRITE_THROUGH;
    if (openFlags & CFile::osRandomAccess)
        attributes |= FILE_FLAG_RANDOM_ACCESS;
    if (openFlags & CFile::osSequentialScan)
        attributes |= FILE_FLAG_SEQUENTIAL_SCAN;
    SECURITY_ATTRIBUTES sa = { sizeof sa, nullptr, (openFlags & CFile::modeNoInherit) ? FALSE : TRUE };
    HANDLE h = ::CreateFileA(name, access, share, &sa, creation, attributes, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        *error = LONG(::GetLastError());
    return h;
}

bool CloseFile(HANDLE h, LONG* error)
{
    if (!::CloseHandle(h)) {
        *error = LONG(::GetLastError());
        return false;
    }
    return true;
}

bool ReadFile(HANDLE h, void* buffer, UINT count, UINT* read, LONG* error)
{
    DWORD n = 0;
    if (!::ReadFile(h, buffer, count, &n, nullptr)) {
        DWORD e = ::GetLastError();
        if (e == ERROR_BROKEN_PIPE || e == ERROR_HANDLE_EOF) {
            *read = 0;
            return true;
        }
        *error = LONG(e);
        return false;
    }
    *read = n;
    return true;
}

bool WriteFile(HANDLE h, const void* buffer, UINT count, LONG* error)
{
    DWORD n = 0;
    if (!::WriteFile(h, buffer, count, &n, nullptr)) {
        *error = LONG(::GetLastError());
        return false;
    }
    if (n != count) {
        *error = ERROR_DISK_FULL;
        return false;
    }
    return true;
}

bool SeekFile(HANDLE h, LONGLONG offset, UINT from, ULONGLONG* newPosition, LONG* error)
{
    static const DWORD kMethod[] = { FILE_BEGIN, FILE_CURRENT, FILE_END };
    LARGE_INTEGER distance, result;
    distance.QuadPart = offset;
    if (!::SetFilePointerEx(h, distance, &result, kMethod[from])) {
        *error = LONG(::GetLastError());
        return false;
    }
    *newPosition = ULONGLONG(result.QuadPart);
    return true;
}

bool FileLength(HANDLE h, ULONGLONG* length, LONG* error)
{
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(h, &size)) {
        *error = LONG(::GetLastError());
        return false;
    }
    *length = ULONGLONG(size.QuadPart);
    return true;
}

bool SetFileLength(HANDLE h, ULONGLONG length, LONG* error)
{
    ULONGLONG current = 0;
    if (!SeekFile(h, 0, 1, &current, error))
        return false;
    ULONGLONG ignored;
    if (!SeekFile(h, LONGLONG(length), 0, &ignored, error))
        return false;
    bool ok = ::SetEndOfFile(h) != 0;
    if (!ok)
        *error = LONG(::GetLastError());
    LONG unused;
    SeekFile(h, LONGLONG(current < length ? current : length), 0, &ignored, &unused);
    return ok;
}

bool FlushFile(HANDLE h, LONG* error)
{
    if (!::FlushFileBuffers(h)) {
        DWORD e = ::GetLastError();
        if (e == ERROR_INVALID_HANDLE)
            return true;   // consoles and pipes have nothing to flush
        *error = LONG(e);
        return false;
    }
    return true;
}

bool RenameFile(LPCSTR oldName, LPCSTR newName, LONG* error)
{
    if (!::MoveFileA(oldName, newName)) {
        *error = LONG(::GetLastError());
        return false;
    }
    return true;
}

bool RemoveFile(LPCSTR name, LONG* error)
{
    if (!::DeleteFileA(name)) {
        *error = LONG(::GetLastError());
        return false;
    }
    return true;
}

bool StatusOfFile(LPCSTR name, CFileStatus& status)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(name, GetFileExInfoStandard, &data))
        return false;
    FillStatus(data, status);
    return true;
}

bool StatusOfHandle(HANDLE h, CFileStatus& status)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(h, &info))
        return false;
    FillStatus(info, status);
    return true;
}

int CauseOf(LONG error)
{
    return CFileException::OsErrorToException(error);
}

LONG LastError()
{
    return LONG(::GetLastError());
}

std::string FullPath(LPCSTR name)
{
    if (name == nullptr)
        return std::string();
    char buffer[MAX_PATH * 4];
    DWORD n = ::GetFullPathNameA(name, sizeof buffer, buffer, nullptr);
    if (n == 0 || n >= sizeof buffer)
        return name;
    return std::string(buffer, n);
}

FILE* OpenStream(LPCSTR name, const char* mode, LONG* error)
{
    FILE* stream = std::fopen(name, mode);
    if (stream == nullptr)
        *error = errno;
    return stream;
}

HANDLE HandleOfStream(FILE* stream)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

bool SeekStream(FILE* stream, LONGLONG offset, int whence)
{
    return _fseeki64(stream, offset, whence) == 0;
}

LONGLONG TellStream(FILE* stream)
{
    return LONGLONG(_ftelli64(stream));
}

bool TruncateStream(FILE* stream, ULONGLONG length)
{
    return _chsize_s(_fileno(stream), LONGLONG(length)) == 0;
}

bool FindFiles(LPCSTR pattern, std::vector<FoundFile>& found)
{
    found.clear();
    if (pattern == nullptr)
        return false;
    WIN32_FIND_DATAA data;
    HANDLE h = ::FindFirstFileA(pattern, &data);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    do {
        FoundFile f;
        f.name = data.cFileName;
        f.length = (ULONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        f.attributes = data.dwFileAttributes;
        f.creationTime = SecondsOf(data.ftCreationTime);
        f.lastAccessTime = SecondsOf(data.ftLastAccessTime);
        f.lastWriteTime = SecondsOf(data.ftLastWriteTime);
        found.push_back(f);
    } while (::FindNextFileA(h, &data));
    ::FindClose(h);
    return !found.empty();
}

std::string NarrowText(const unsigned char* utf16le, size_t units)
{
    if (units == 0)
        return std::string();
    std::wstring wide(units, L'\0');
    for (size_t i = 0; i < units; ++i)
        wide[i] = wchar_t(unsigned(utf16le[2 * i]) | (unsigned(utf16le[2 * i + 1]) << 8));
    int n = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), int(units), nullptr, 0, "?", nullptr);
    if (n <= 0)
        return std::string(units, '?');
    std::string out(size_t(n), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), int(units), &out[0], n, "?", nullptr);
    return out;
}

// ---- the per-thread slot ---------------------------------------------------

namespace {

// A TLS slot finds the thread's table.  Two calls end it:
//  - a fiber-local slot's callback, which the system calls as the thread
//    ends in the fiber in which it first made a table (for every kind of
//    thread: the runtime's, the system's, winpthreads'), before the modules
//    hear of the thread's end and outside the loader's lock;
//  - the module's last thread-detach callback (PerThreadDetach below),
//    which ends what is left after that: the table of a thread that ends
//    while another of its fibers runs, whose fiber-local slots the system
//    leaves alone, and one made (again) after the first end, by code that
//    the system runs later as the thread ends (a module's thread-detach, a
//    thread-detach callback of the program's own).
// The objects the thread-detach callback ends end after the system's
// libraries ended their part for the thread (OLE's among them) and under
// the loader's lock: FrameworkPerThread::EndingPastTheSystem tells their
// destructors so.
// The fiber-local slot is written once per thread, never inside the
// system's calls of the modules (their attach and detach calls, every
// thread-detach call among them, which hold the loader's lock) and never
// once the thread's thread-detach callbacks began.  Under Wine a thread
// that ends in another fiber than its first often has no fiber-local data
// in that fiber; data the system makes for it while the thread ends is
// written after the system freed it (the next heap check finds a freed
// block written).  The slots are made when the module starts, not at their
// first use, which may come as a thread ends, for the same reason.  A table
// made where the fiber-local slot may not be written arms it at the
// thread's next kept object, or is ended by the thread-detach callback.
// The slot holds a tag of the thread, never reused, rather than the table's
// address: a fiber may outlive its thread, and the callback of its deletion
// must not take another thread's table at the same address for it.
//
// The module that holds the framework may be unloaded while threads that
// used it go on (a DLL that links it, freed by FreeLibrary): nothing of it
// may be called after that.  Its thread-detach callback hears of the
// unloading (DLL_PROCESS_DETACH while the process goes on) before the
// module's static objects go, and ends every table still kept: the
// unloading thread's, and those of the threads that still run, each with
// the TLS slot pointing at it meanwhile (so that its objects find each
// other), told that they end past the system (the loader's lock is held,
// and another thread's OLE is not theirs to end).  Then the slots are
// freed.  What the module's static objects make as they go is kept in a
// table of the module's (only the unloading thread runs the module's code
// by then), which stays.
struct PerThreadSlots {
    std::atomic<DWORD> table{TLS_OUT_OF_INDEXES};
    std::atomic<DWORD> tag{TLS_OUT_OF_INDEXES};      // the thread's tag, once its fiber-local slot is written
    std::atomic<DWORD> ending{TLS_OUT_OF_INDEXES};   // non-null once the thread's thread-detach calls began
    std::atomic<DWORD> fls{FLS_OUT_OF_INDEXES};
};

std::atomic<void (*)(void*)> g_onThreadEnd{nullptr};
std::atomic<ULONG_PTR> g_lastThreadTag{0};
// Set once the module is being unloaded: the fiber-local slot is no longer
// armed, nor its callback heeded; once the slots are freed, the table of
// the module's last moments stands in for the TLS slot.
std::atomic<bool> g_moduleGoing{false};
void* g_tableAfterTheSlots = nullptr;

// The tables kept now, each until its end begins: whoever takes one out
// (its thread's end, or the module's unloading) ends it.
SRWLOCK g_liveTablesLock = SRWLOCK_INIT;
std::vector<void*>* g_liveTables = nullptr;

class LiveTablesLock {
public:
    LiveTablesLock() { ::AcquireSRWLockExclusive(&g_liveTablesLock); }
    ~LiveTablesLock() { ::ReleaseSRWLockExclusive(&g_liveTablesLock); }
    LiveTablesLock(const LiveTablesLock&) = delete;
    LiveTablesLock& operator=(const LiveTablesLock&) = delete;
};

bool AddLiveTable(void* table)
{
    LiveTablesLock lock;
    try {
        if (g_liveTables == nullptr)
            g_liveTables = new std::vector<void*>;
        g_liveTables->push_back(table);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool TakeLiveTable(void* table)
{
    LiveTablesLock lock;
    if (g_liveTables == nullptr)
        return false;
    for (size_t i = 0; i < g_liveTables->size(); ++i)
        if ((*g_liveTables)[i] == table) {
            (*g_liveTables)[i] = g_liveTables->back();
            g_liveTables->pop_back();
            return true;
        }
    return false;
}

std::vector<void*> TakeAllLiveTables()
{
    std::vector<void*> taken;
    LiveTablesLock lock;
    if (g_liveTables != nullptr)
        taken.swap(*g_liveTables);
    return taken;
}

// Once the process shuts down (its static objects destroyed, the other
// threads gone), the fiber-local callback still comes for the thread that
// ends it: nothing is ended then.
using ShutdownFn = BOOLEAN(NTAPI*)();

// Looked up as the module starts (with the slots, below), never first in
// the fiber-local callback: the look-up takes the loader's lock, and a
// module loaded or unloaded meanwhile holds that lock while it waits for
// the system's lock of fiber-local data, which the callback's thread holds.
ShutdownFn ShutdownQuery()
{
    static const ShutdownFn shutdownInProgress = reinterpret_cast<ShutdownFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "RtlDllShutdownInProgress")));
    return shutdownInProgress;
}

bool ProcessShuttingDown()
{
    const ShutdownFn shutdownInProgress = ShutdownQuery();
    return shutdownInProgress != nullptr && shutdownInProgress() != 0;
}

// Whether the calling thread is inside the system's calls of the modules
// (attach and detach calls, TLS callbacks): the system makes them holding
// the loader's lock, whose place in the process environment block is
// fixed.
bool InModuleCall()
{
#ifdef _WIN64
    constexpr size_t kLoaderLockOffset = 0x110;
#else
    constexpr size_t kLoaderLockOffset = 0xA0;
#endif
    // (GCC takes the header's read of the thread's block through its
    // segment register for an access past an empty array.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    const BYTE* peb = reinterpret_cast<const BYTE*>(NtCurrentTeb()->ProcessEnvironmentBlock);
#pragma GCC diagnostic pop
    const RTL_CRITICAL_SECTION* lock = *reinterpret_cast<RTL_CRITICAL_SECTION* const*>(peb + kLoaderLockOffset);
    return lock != nullptr && HandleToULong(lock->OwningThread) == ::GetCurrentThreadId();
}

void WINAPI PerThreadSlotEnded(void* tag);

PerThreadSlots& MakeSlots(PerThreadSlots& slots)
{
    const DWORD table = ::TlsAlloc(), tag = ::TlsAlloc(), ending = ::TlsAlloc();
    if (table == TLS_OUT_OF_INDEXES || tag == TLS_OUT_OF_INDEXES || ending == TLS_OUT_OF_INDEXES) {
        for (DWORD made : {table, tag, ending})
            if (made != TLS_OUT_OF_INDEXES)
                ::TlsFree(made);
        return slots;
    }
    slots.fls = ::FlsAlloc(&PerThreadSlotEnded);
    slots.ending = ending;
    slots.tag = tag;
    slots.table = table;
    return slots;
}

PerThreadSlots& Slots()
{
    static PerThreadSlots slots;
    static PerThreadSlots& made = MakeSlots(slots);
    return made;
}

// The slots are made as the module starts (its static objects are made).
struct SlotsAtStart {
    SlotsAtStart()
    {
        Slots();
        ShutdownQuery();
    }
} g_slotsAtStart;

// The thread's table ends, if it has one that no one else ends.
void EndThreadTable()
{
    const DWORD table = Slots().table.load(std::memory_order_relaxed);
    if (table == TLS_OUT_OF_INDEXES || ProcessShuttingDown())
        return;
    void* value = ::TlsGetValue(table);
    if (value == nullptr || !TakeLiveTable(value))
        return;
    if (void (*onThreadEnd)(void*) = g_onThreadEnd.load())
        onThreadEnd(value);
}

// The fiber-local callback also comes when a fiber is deleted: the table
// is ended only on the thread whose tag the fiber holds (a fiber ended on
// its own thread ends it early, and a later use makes a new one; one
// deleted on another thread leaves the tables alone).  The module's
// unloading frees the slot, which calls it for every fiber: it ended the
// tables itself then.
void WINAPI PerThreadSlotEnded(void* tag)
{
    if (tag != nullptr && !g_moduleGoing.load() && ::TlsGetValue(Slots().tag.load(std::memory_order_relaxed)) == tag)
        EndThreadTable();
}

// The module is unloaded while the process goes on: every table kept ends
// (see above), and the slots are freed.
void EndTablesAsTheModuleGoes()
{
    PerThreadSlots& slots = Slots();
    const DWORD table = slots.table.load();
    if (table == TLS_OUT_OF_INDEXES || g_moduleGoing.exchange(true))
        return;
    const DWORD error = ::GetLastError();
    ::TlsSetValue(slots.ending.load(), reinterpret_cast<void*>(1));
    // An object's end may make objects again, in a table of their own
    // thread's: a few passes end those, what is made after them stays (as
    // at a thread's end).
    constexpr int kPasses = 4;
    void (*onThreadEnd)(void*) = g_onThreadEnd.load();
    for (int pass = 0; pass < kPasses && onThreadEnd != nullptr; ++pass) {
        const std::vector<void*> kept = TakeAllLiveTables();
        if (kept.empty())
            break;
        for (void* value : kept) {
            ::TlsSetValue(table, value);
            onThreadEnd(value);   // ends the table and clears the slot
        }
    }
    ::TlsSetValue(table, nullptr);
    {
        LiveTablesLock lock;
        delete g_liveTables;
        g_liveTables = nullptr;
    }
    const DWORD fls = slots.fls.exchange(FLS_OUT_OF_INDEXES);
    if (fls != FLS_OUT_OF_INDEXES)
        ::FlsFree(fls);
    for (std::atomic<DWORD>* slot : {&slots.table, &slots.tag, &slots.ending})
        ::TlsFree(slot->exchange(TLS_OUT_OF_INDEXES));
    ::SetLastError(error);
}

// The system calls the module's thread-detach callbacks on each thread
// that ends (but the process's last, whose end is the process's), on that
// thread, whichever of its fibers runs, in the order of their sections'
// names: in a program after the fiber-local callbacks and the modules'
// thread-detach calls, in a DLL before its own DllMain.  The first
// (.CRT$XLAB: right after the runtime's start marker .CRT$XLA) notes that
// the thread ends; the last (.CRT$XLY: after the runtime's callbacks and a
// program's own in .CRT$XLB to .CRT$XLX) ends the table, and, in a DLL that
// is unloaded, every table.
void NTAPI PerThreadEnding(PVOID, DWORD reason, PVOID)
{
    if (reason != DLL_THREAD_DETACH)
        return;
    const DWORD ending = Slots().ending.load(std::memory_order_relaxed);
    if (ending != TLS_OUT_OF_INDEXES)
        ::TlsSetValue(ending, reinterpret_cast<void*>(1));
}

void NTAPI PerThreadDetach(PVOID module, DWORD reason, PVOID reserved)
{
    if (reason == DLL_THREAD_DETACH)
        EndThreadTable();
    else if (reason == DLL_PROCESS_DETACH && reserved == nullptr && module != ::GetModuleHandleA(nullptr))
        EndTablesAsTheModuleGoes();
}

} // namespace

// Kept by the linker (used) and run by the system through the module's TLS
// directory, which the runtime's start-up code provides.
extern "C" __attribute__((used, section(".CRT$XLAB"))) const PIMAGE_TLS_CALLBACK trov_per_thread_ending =
    &PerThreadEnding;
extern "C" __attribute__((used, section(".CRT$XLY"))) const PIMAGE_TLS_CALLBACK trov_per_thread_detach =
    &PerThreadDetach;

void* PerThreadSlot()
{
    const DWORD tls = Slots().table.load(std::memory_order_relaxed);
    if (tls == TLS_OUT_OF_INDEXES)
        return g_moduleGoing.load(std::memory_order_relaxed) ? g_tableAfterTheSlots : nullptr;
    // The slot's answer clears the thread's last error, which a caller may
    // be about to read.
    const DWORD error = ::GetLastError();
    void* value = ::TlsGetValue(tls);
    ::SetLastError(error);
    return value;
}

bool ThreadEndsPastTheSystem()
{
    const DWORD ending = Slots().ending.load(std::memory_order_relaxed);
    if (ending == TLS_OUT_OF_INDEXES)
        return false;
    const DWORD error = ::GetLastError();
    const bool ends = ::TlsGetValue(ending) != nullptr;
    ::SetLastError(error);
    return ends;
}

bool SetPerThreadSlot(void* value, void (*onThreadEnd)(void* value))
{
    const DWORD tls = Slots().table.load(std::memory_order_relaxed);
    if (tls == TLS_OUT_OF_INDEXES) {
        if (!g_moduleGoing.load())
            return false;
        g_tableAfterTheSlots = value;
        return true;
    }
    const DWORD error = ::GetLastError();
    if (onThreadEnd != nullptr)
        g_onThreadEnd.store(onThreadEnd);
    void* const before = ::TlsGetValue(tls);
    bool set = true;
    if (value != nullptr && value != before)
        set = AddLiveTable(value);
    if (set)
        set = ::TlsSetValue(tls, value) != FALSE;
    if (set && before != nullptr && before != value)
        TakeLiveTable(before);
    else if (!set && value != nullptr && value != before)
        TakeLiveTable(value);
    ::SetLastError(error);
    return set;
}

void ArmPerThreadEnd()
{
    const PerThreadSlots& slots = Slots();
    const DWORD fls = slots.fls.load(std::memory_order_relaxed);
    if (fls == FLS_OUT_OF_INDEXES || g_moduleGoing.load(std::memory_order_relaxed))
        return;
    const DWORD error = ::GetLastError();
    const DWORD tag = slots.tag.load(std::memory_order_relaxed);
    if (::TlsGetValue(tag) == nullptr && ::TlsGetValue(slots.ending.load(std::memory_order_relaxed)) == nullptr &&
        !InModuleCall()) {
        void* value = reinterpret_cast<void*>(g_lastThreadTag.fetch_add(1) + 1);
        if (::TlsSetValue(tag, value))
            ::FlsSetValue(fls, value);
    }
    ::SetLastError(error);
}

} // namespace FrameworkPlatform
