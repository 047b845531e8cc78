// System calls of the framework's portable part, POSIX side.
#include "framework/Platform.h"

#include <dirent.h>
#include <pthread.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "framework/Exceptions.h"
#include "framework/File.h"

namespace FrameworkPlatform {

namespace {

// The HANDLE holds the descriptor number itself, with nothing allocated: descriptor 3 is the
// pointer value 3. Descriptor 0 is therefore a null HANDLE and still valid, so failure is told by
// kNoHandle, not by null.
int Fd(HANDLE h) { return int(reinterpret_cast<intptr_t>(h)); }
HANDLE Handle(int fd) { return reinterpret_cast<HANDLE>(intptr_t(fd)); }

// The name serves only the hidden test on its last part: "/home/.profile" is hidden, "." and ".."
// are not. An empty name is never hidden.
BYTE AttributesOf(const struct stat& st, const char* name)
{
    BYTE a = 0;
    if (S_ISDIR(st.st_mode))
        a |= CFile::directory;
    else
        a |= CFile::archive;
    // Looks at the owner's write bit alone, whoever the calling process runs as.
    if ((st.st_mode & S_IWUSR) == 0)
        a |= CFile::readOnly;
    const char* base = std::strrchr(name, '/');
    base = base != nullptr ? base + 1 : name;
    if (base[0] == '.' && std::strcmp(base, ".") != 0 && std::strcmp(base, "..") != 0)
        a |= CFile::hidden;
    return a;
}

// Sets only the times, size and attribute. st_ctime is POSIX's time of the last status change, so
// a change of mode or owner moves m_ctime too.
void FillStatus(const struct stat& st, const char* name, CFileStatus& status)
{
    status.m_ctime = CTime(LONGLONG(st.st_ctime));
    status.m_mtime = CTime(LONGLONG(st.st_mtime));
    status.m_atime = CTime(LONGLONG(st.st_atime));
    status.m_size = ULONGLONG(st.st_size);
    status.m_attribute = AttributesOf(st, name);
}

// Wildcard match as the Windows folder search does it: '*' any run, '?' one
// character, letters without regard to case, and "*.*" matches every name.
bool Matches(const char* pattern, const char* name)
{
    // Without this case the dot would have to match literally, and a name such as "Makefile" would
    // be missed.
    if (std::strcmp(pattern, "*.*") == 0)
        return true;
    // The place to return to after a mismatch: the pattern just past the latest '*', and the name
    // where that star's run now ends. Only the latest star is kept, as an earlier one never needs
    // to take more.
    const char* starP = nullptr;
    const char* starN = nullptr;
    while (*name != '\0') {
        char p = *pattern, n = *name;
        // Tested before the literal comparison, so a '*' in the pattern stays a wildcard even
        // where the name has a '*' too.
        if (p == '*') {
            starP = ++pattern;
            starN = name;
            continue;
        }
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (p != '\0' && (p == '?' || lower(p) == lower(n))) {
            ++pattern;
            ++name;
            continue;
        }
        if (starP == nullptr)
            return false;
        // The star takes one more character and matching resumes behind it. "a*bc" on "abbc": the
        // star first takes nothing, 'c' fails on the second 'b', then the star takes one 'b' and
        // "bc" matches.
        pattern = starP;
        name = ++starN;
    }
    // The name is used up, so only stars may remain: "abc*" matches "abc", "abc?" does not.
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

} // namespace

const HANDLE kNoHandle = reinterpret_cast<HANDLE>(intptr_t(-1));

bool LocalTime(LONGLONG t, struct tm* out)
{
    time_t tt = time_t(t);
    return localtime_r(&tt, out) != nullptr;
}

bool GmTime(LONGLONG t, struct tm* out)
{
    time_t tt = time_t(t);
    return gmtime_r(&tt, out) != nullptr;
}

LONGLONG CurrentTime()
{
    return LONGLONG(std::time(nullptr));
}

// Reads only the access bits, modeCreate and modeNoTruncate from openFlags; other bits have no
// effect.
HANDLE OpenFile(LPCSTR name, UINT openFlags, LONG* error)
{
    // Set within open itself, so no other thread can fork and exec between the opening and a later
    // call that sets the flag.
    int flags = O_CLOEXEC;
    switch (openFlags & 3) {
    case CFile::modeRead: flags |= O_RDONLY; break;
    case CFile::modeWrite: flags |= O_WRONLY; break;
    case CFile::modeReadWrite: flags |= O_RDWR; break;
    default:
        *error = EINVAL;
        return kNoHandle;
    }
    if (openFlags & CFile::modeCreate) {
        flags |= O_CREAT;
        // An existing file is emptied by modeCreate unless modeNoTruncate is given; modeNoTruncate
        // without modeCreate changes nothing.
        if (!(openFlags & CFile::modeNoTruncate))
            flags |= O_TRUNC;
    }
    int fd = ::open(name, flags, 0666);
    if (fd < 0) {
        *error = errno;
        if (*error == ENOENT) {
            // As on Windows, a missing folder is a bad path, not a missing file.
            std::string folder(name);
            size_t cut = folder.find_last_of('/');
            struct stat st;
            // With "data/log.txt" and no folder "data", cut is 4 and the error becomes ENOTDIR.
            // For "/x.txt" cut is 0 and the root is not looked up.
            if (cut != std::string::npos && cut > 0 && ::stat(folder.substr(0, cut).c_str(), &st) != 0)
                *error = ENOTDIR;
        }
        return kNoHandle;
    }
    struct stat st;
    // POSIX lets a folder be opened for reading, so it is turned away here and its descriptor
    // closed.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        *error = EACCES;
        return kNoHandle;
    }
    return Handle(fd);
}

bool CloseFile(HANDLE h, LONG* error)
{
    if (::close(Fd(h)) != 0) {
        *error = errno;
        return false;
    }
    return true;
}

// Reads on until count bytes or the end of the file, so success with *read below count means the
// end was reached. On failure *read is not set.
bool ReadFile(HANDLE h, void* buffer, UINT count, UINT* read, LONG* error)
{
    UINT total = 0;
    while (total < count) {
        ssize_t n = ::read(Fd(h), static_cast<char*>(buffer) + total, count - total);
        if (n < 0) {
            // A signal came before any byte was transferred; the same read is tried again.
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        if (n == 0)
            break;
        total += UINT(n);
    }
    *read = total;
    return true;
}

bool WriteFile(HANDLE h, const void* buffer, UINT count, LONG* error)
{
    UINT total = 0;
    // One write may take only part: if 4,096 of 10,000 bytes go out, the next call starts at 4,096
    // with 5,904 left. After a failure the bytes already written stay in the file.
    while (total < count) {
        ssize_t n = ::write(Fd(h), static_cast<const char*>(buffer) + total, count - total);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        total += UINT(n);
    }
    return true;
}

bool SeekFile(HANDLE h, LONGLONG offset, UINT from, ULONGLONG* newPosition, LONG* error)
{
    // Indexed by from, which must be 0 (start), 1 (current position) or 2 (end).
    static const int kWhence[] = { SEEK_SET, SEEK_CUR, SEEK_END };
    off_t pos = ::lseek(Fd(h), off_t(offset), kWhence[from]);
    if (pos < 0) {
        *error = errno;
        return false;
    }
    *newPosition = ULONGLONG(pos);
    return true;
}

bool FileLength(HANDLE h, ULONGLONG* length, LONG* error)
{
    struct stat st;
    if (::fstat(Fd(h), &st) != 0) {
        *error = errno;
        return false;
    }
    *length = ULONGLONG(st.st_size);
    return true;
}

bool SetFileLength(HANDLE h, ULONGLONG length, LONG* error)
{
    // A length above LLONG_MAX would turn negative as off_t. ftruncate is then not called and
    // errno says nothing about it, so the error is chosen by the same test again.
    if (length > ULONGLONG(LLONG_MAX) || ::ftruncate(Fd(h), off_t(length)) != 0) {
        *error = length > ULONGLONG(LLONG_MAX) ? EINVAL : errno;
        return false;
    }
    return true;
}

bool FlushFile(HANDLE h, LONG* error)
{
    // fsync gives EINVAL for a descriptor that cannot be synchronised, such as a pipe; that counts
    // as flushed.
    if (::fsync(Fd(h)) != 0 && errno != EINVAL) {
        *error = errno;
        return false;
    }
    return true;
}

bool RenameFile(LPCSTR oldName, LPCSTR newName, LONG* error)
{
    // As on Windows, renaming never replaces an existing file.
    struct stat st;
    // lstat does not follow links, so even a link whose target is gone counts as an existing name.
    // Renaming a file to its own name is refused too.
    if (::lstat(newName, &st) == 0) {
        *error = EEXIST;
        return false;
    }
    if (::rename(oldName, newName) != 0) {
        *error = errno;
        return false;
    }
    return true;
}

bool RemoveFile(LPCSTR name, LONG* error)
{
    if (::unlink(name) != 0) {
        *error = errno;
        return false;
    }
    return true;
}

bool StatusOfFile(LPCSTR name, CFileStatus& status)
{
    struct stat st;
    if (::stat(name, &st) != 0)
        return false;
    FillStatus(st, name, status);
    return true;
}

bool StatusOfHandle(HANDLE h, CFileStatus& status)
{
    struct stat st;
    if (::fstat(Fd(h), &st) != 0)
        return false;
    // A handle brings no name, so the hidden attribute is never set here.
    FillStatus(st, "", status);
    return true;
}

int CauseOf(LONG error)
{
    return CFileException::ErrnoToException(int(error));
}

LONG LastError()
{
    // Ask directly after the failed call, as a later one may overwrite errno.
    return errno;
}

std::string FullPath(LPCSTR name)
{
    if (name == nullptr)
        return std::string();
    if (name[0] == '/')
        return name;
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd) == nullptr)
        return name;
    // The parts are joined as they are: "../a" in "/home/u" gives "/home/u/../a".
    return std::string(cwd) + "/" + name;
}

FILE* OpenStream(LPCSTR name, const char* mode, LONG* error)
{
    // The 't' of a text mode means nothing here.
    char m[8] = {};
    size_t j = 0;
    // Keeps at most six characters, leaving room for the 'e' and the ending zero: "rt+" becomes
    // "r+e".
    for (size_t i = 0; mode[i] != '\0' && j + 2 < sizeof m; ++i) {
        if (mode[i] != 't')
            m[j++] = mode[i];
    }
    m[j++] = 'e';   // close on exec
    FILE* stream = std::fopen(name, m);
    if (stream == nullptr)
        *error = errno;
    return stream;
}

HANDLE HandleOfStream(FILE* stream)
{
    // The descriptor still belongs to the stream: fclose ends this handle too, and bytes waiting
    // in the stream's buffer are not yet visible through it.
    return Handle(::fileno(stream));
}

bool SeekStream(FILE* stream, LONGLONG offset, int whence)
{
    return ::fseeko(stream, off_t(offset), whence) == 0;
}

LONGLONG TellStream(FILE* stream)
{
    return LONGLONG(::ftello(stream));
}

bool TruncateStream(FILE* stream, ULONGLONG length)
{
    // Works below the stream's buffer, so flush pending writes first or they reach the file after
    // the cut.
    return length <= ULONGLONG(LLONG_MAX) && ::ftruncate(::fileno(stream), off_t(length)) == 0;
}

bool FindFiles(LPCSTR pattern, std::vector<FoundFile>& found)
{
    found.clear();
    if (pattern == nullptr)
        return false;
    std::string full(pattern);
    std::string folder, mask;
    size_t cut = full.find_last_of("/\\");
    if (cut == std::string::npos) {
        folder = ".";
        mask = full;
    } else {
        folder = full.substr(0, cut + 1);
        mask = full.substr(cut + 1);
    }
    if (mask.empty())
        return false;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return false;
    while (struct dirent* entry = ::readdir(dir)) {
        if (!Matches(mask.c_str(), entry->d_name))
            continue;
        std::string path = (cut == std::string::npos ? std::string() : folder) + entry->d_name;
        struct stat st;
        // Skips an entry that went since it was listed, or a link without a target.
        if (::stat(path.c_str(), &st) != 0)
            continue;
        FoundFile f;
        f.name = entry->d_name;
        f.length = S_ISDIR(st.st_mode) ? 0 : ULONGLONG(st.st_size);
        f.attributes = AttributesOf(st, entry->d_name);
        f.creationTime = LONGLONG(st.st_ctime);
        f.lastAccessTime = LONGLONG(st.st_atime);
        f.lastWriteTime = LONGLONG(st.st_mtime);
        found.push_back(f);
    }
    ::closedir(dir);
    // Folder order is arbitrary here; names in byte order make it stable.
    std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
    return !found.empty();
}

std::string NarrowText(const unsigned char* utf16le, size_t units)
{
    // Without a code page, the 8-bit form of a character below 256 is that
    // byte (ISO 8859-1); any other character becomes '?'.
    std::string out;
    out.reserve(units);
    for (size_t i = 0; i < units; ++i) {
        unsigned c = unsigned(utf16le[2 * i]) | (unsigned(utf16le[2 * i + 1]) << 8);
        // A surrogate pair is one character and gives one '?': D83D DE00 skips its second unit.
        // The i + 1 test keeps the read inside the text when a high surrogate comes last.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units) {
            unsigned d = unsigned(utf16le[2 * i + 2]) | (unsigned(utf16le[2 * i + 3]) << 8);
            if (d >= 0xDC00 && d <= 0xDFFF)
                ++i;
        }
        out += c < 0x100 ? char(c) : '?';
    }
    return out;
}

// ---- the per-thread slot ---------------------------------------------------

namespace {

// The key's destructor receives only the value, so the function to call is kept here, one for all
// threads.
std::atomic<void (*)(void*)> g_onThreadEnd{nullptr};

// 0 when no key could be made, else the key plus one.
unsigned long PerThreadKey();

// The thread key's destructor: the key's value is cleared before it is
// called, so the table is put back while its objects end (one may use
// another), and cleared again after.
void PerThreadKeyEnded(void* value)
{
    pthread_setspecific(pthread_key_t(PerThreadKey() - 1), value);
    // onThreadEnd has to leave the slot null: POSIX calls the destructor again for a key whose
    // value is not null, which would pass on a table already deleted.
    if (void (*onThreadEnd)(void*) = g_onThreadEnd.load())
        onThreadEnd(value);
}

unsigned long PerThreadKey()
{
    // Made once, on the first use by any thread; a failure is remembered and not retried. The
    // added one keeps a valid key of 0 apart from failure.
    static const unsigned long key = [] {
        pthread_key_t made;
        return pthread_key_create(&made, &PerThreadKeyEnded) == 0 ? (unsigned long)made + 1 : 0UL;
    }();
    return key;
}

} // namespace

void* PerThreadSlot()
{
    const unsigned long key = PerThreadKey();
    return key == 0 ? nullptr : pthread_getspecific(pthread_key_t(key - 1));
}

bool ThreadEndsPastTheSystem() { return false; }

// Setting the key's value is enough for its destructor to run, so there is nothing more to ask
// for.
void ArmPerThreadEnd() {}

bool SetPerThreadSlot(void* value, void (*onThreadEnd)(void* value))
{
    const unsigned long key = PerThreadKey();
    if (key == 0)
        return false;
    // Clearing the slot passes null for the function too; the stored one must stay, as other
    // threads still need it at their end.
    if (onThreadEnd != nullptr)
        g_onThreadEnd.store(onThreadEnd);
    return pthread_setspecific(pthread_key_t(key - 1), value) == 0;
}

} // namespace FrameworkPlatform
