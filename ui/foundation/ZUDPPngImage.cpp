/*
 * Turns PNG bytes from a resource, a buffer or a file into a DIB section owned by a CBitmap. The
 * three load paths meet in LoadFromBuffer, whose Decode checks the layout, starts GDI+ if needed
 * and copies the pixels into a bitmap that no longer depends on it. One process-wide state,
 * guarded by its lock, counts the sessions and running decodes that need GDI+; the last to leave
 * shuts it down. A session reference by itself loads nothing: the first decode does.
 */
#include "ui/foundation/ZUDPPngImage.h"

#include "framework/String.h"
#include "ui/foundation/ImageFileLayout.h"

#include <objidl.h>

#include <cstring>
#include <mutex>
#include <vector>

IMPLEMENT_DYNAMIC(CZUDPPngImage, CBitmap)

namespace {

// The part of GDI+'s flat interface the decoder uses, looked up by name so
// that nothing of GDI+'s headers is needed and a system without it only
// loses PNG images.
typedef int GpStatus;
struct GpBitmap;
// Passed to GDI+ by address, so the order and size of the fields must match its own structure. The
// same holds for GpRect and GpBitmapData.
struct GpStartupInput {
    UINT32 version;
    void* debugEventCallback;
    BOOL suppressBackgroundThread;
    BOOL suppressExternalCodecs;
};
struct GpRect {
    INT x, y, width, height;
};
struct GpBitmapData {
    UINT width;
    UINT height;
    INT stride;
    INT pixelFormat;
    void* scan0;
    UINT_PTR reserved;
};

// Bits 8 to 15 hold the bits per pixel: 0x18 is 24 and 0x20 is 32. The alpha flag 0x00040000 is
// set in 0x0026200A and clear in 0x00021808.
const INT kFormat24bppRGB = 0x00021808;
const INT kFormat32bppARGB = 0x0026200A;
const INT kFormatHasAlpha = 0x00040000;
const UINT kLockRead = 1;

struct GdiplusApi {
    HMODULE module = nullptr;
    GpStatus(WINAPI* startup)(ULONG_PTR*, const GpStartupInput*, void*) = nullptr;
    void(WINAPI* shutdown)(ULONG_PTR) = nullptr;
    GpStatus(WINAPI* createFromStream)(IStream*, GpBitmap**) = nullptr;
    GpStatus(WINAPI* getWidth)(GpBitmap*, UINT*) = nullptr;
    GpStatus(WINAPI* getHeight)(GpBitmap*, UINT*) = nullptr;
    GpStatus(WINAPI* getPixelFormat)(GpBitmap*, INT*) = nullptr;
    GpStatus(WINAPI* lockBits)(GpBitmap*, const GpRect*, UINT, INT, GpBitmapData*) = nullptr;
    GpStatus(WINAPI* unlockBits)(GpBitmap*, GpBitmapData*) = nullptr;
    GpStatus(WINAPI* dispose)(GpBitmap*) = nullptr;
};

// The api pointers and the token are valid only while running is TRUE, and every access happens
// under the lock.
struct GdiplusState {
    std::recursive_mutex lock;
    int references = 0;
    ULONG_PTR token = 0;
    BOOL running = FALSE;
    BOOL failed = FALSE;  // gdiplus.dll missing or refused: not tried again
    GdiplusApi api;
};

GdiplusState& State()
{
    // Built on the first call, so it can be used while other static objects are still being
    // constructed.
    static GdiplusState state;
    return state;
}

template <class T>
bool Find(HMODULE module, const char* name, T& entry)
{
    // T is taken from the field passed in, so each address is cast to that field's own signature.
    entry = reinterpret_cast<T>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
    return entry != nullptr;
}

// Starts GDI+ when it is not running.  Called with the lock held.
BOOL StartLocked(GdiplusState& state)
{
    if (state.running)
        return TRUE;
    if (state.failed)
        return FALSE;
    GdiplusApi& api = state.api;
    api.module = ::LoadLibraryA("gdiplus.dll");
    // The chain stops at the first missing entry; a partly filled table is then reset below rather
    // than used.
    bool found = api.module != nullptr && Find(api.module, "GdiplusStartup", api.startup) &&
                 Find(api.module, "GdiplusShutdown", api.shutdown) &&
                 Find(api.module, "GdipCreateBitmapFromStream", api.createFromStream) &&
                 Find(api.module, "GdipGetImageWidth", api.getWidth) &&
                 Find(api.module, "GdipGetImageHeight", api.getHeight) &&
                 Find(api.module, "GdipGetImagePixelFormat", api.getPixelFormat) &&
                 Find(api.module, "GdipBitmapLockBits", api.lockBits) &&
                 Find(api.module, "GdipBitmapUnlockBits", api.unlockBits) &&
                 Find(api.module, "GdipDisposeImage", api.dispose);
    // The background thread is not suppressed, which is why startup accepts null for its output
    // argument.
    GpStartupInput input = {1, nullptr, FALSE, FALSE};
    if (!found || api.startup(&state.token, &input, nullptr) != 0) {
        if (api.module != nullptr)
            ::FreeLibrary(api.module);
        // The module handle lives in this table, so the library is freed before the table is
        // cleared.
        api = GdiplusApi();
        state.failed = TRUE;
        return FALSE;
    }
    state.running = TRUE;
    return TRUE;
}

// Called with the lock held. Shutdown has to come before FreeLibrary because its code lies in that
// DLL. The failed flag is left alone; a later decode may start GDI+ again.
void StopLocked(GdiplusState& state)
{
    if (!state.running)
        return;
    state.api.shutdown(state.token);
    ::FreeLibrary(state.api.module);
    state.api = GdiplusApi();
    state.token = 0;
    state.running = FALSE;
}

// Decodes PNG bytes into a DIB section (bottom-up, like the bitmaps the
// system loads): 32 bits with straight alpha when the image has alpha, 24
// bits otherwise.  Null for anything that does not decode.
HBITMAP Decode(const BYTE* bytes, UINT count)
{
    // Chunks that do not fit the bytes, and images larger than the library
    // takes, are refused before the decoder reads them.
    ImageFileLayout layout;
    // A null answer from CheckPngFile means that it found no problem. The layout it fills is
    // compared below with the size GDI+ reports.
    if (bytes == nullptr || count == 0 || CheckPngFile(bytes, count, &layout) != nullptr)
        return nullptr;
    GdiplusState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    // A decode outside any reference (no strip, start-up unit gone) still
    // works: it holds a reference of its own for its duration.
    ++state.references;
    // Declared after the guard and so destroyed before it: the count drops, and GDI+ stops, while
    // the lock is still held. It also covers the early returns. Without a session the count goes
    // 0, 1, 0 and GDI+ is unloaded again; with one session it goes 1, 2, 1 and GDI+ stays.
    struct Unref {
        GdiplusState& s;
        ~Unref()
        {
            if (--s.references == 0)
                StopLocked(s);
        }
    } unref{state};
    if (!StartLocked(state))
        return nullptr;
    const GdiplusApi& api = state.api;

    // The stream owns the block and frees it when released.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, count);
    if (block == nullptr)
        return nullptr;
    void* target = ::GlobalLock(block);
    if (target == nullptr) {
        ::GlobalFree(block);
        return nullptr;
    }
    std::memcpy(target, bytes, count);
    ::GlobalUnlock(block);
    IStream* stream = nullptr;
    // Ownership of the block passes to the stream only on success, so a failure has to free it
    // here.
    if (FAILED(::CreateStreamOnHGlobal(block, TRUE, &stream)) || stream == nullptr) {
        ::GlobalFree(block);
        return nullptr;
    }
    GpBitmap* image = nullptr;
    GpStatus status = api.createFromStream(stream, &image);
    // Gives up this function's reference only; GDI+ holds its own for as long as the image needs
    // the stream.
    stream->Release();
    if (status != 0 || image == nullptr)
        return nullptr;

    HBITMAP result = nullptr;
    UINT width = 0, height = 0;
    INT format = 0;
    // A size that differs from the checked layout leaves result null, and the image is still
    // disposed of below.
    if (api.getWidth(image, &width) == 0 && api.getHeight(image, &height) == 0 &&
        api.getPixelFormat(image, &format) == 0 && INT(width) == layout.width && INT(height) == layout.height) {
        bool alpha = (format & kFormatHasAlpha) != 0;
        int bytesPerPixel = alpha ? 4 : 3;
        GpRect rect = {0, 0, INT(width), INT(height)};
        GpBitmapData data = {};
        // GDI+ converts the pixels to the requested format while locking, so the copy below has to
        // handle only 3 or 4 bytes per pixel.
        if (api.lockBits(image, &rect, kLockRead, alpha ? kFormat32bppARGB : kFormat24bppRGB, &data) == 0) {
            BITMAPINFO info = {};
            info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            info.bmiHeader.biWidth = LONG(width);
            // A positive height makes the section bottom-up.
            info.bmiHeader.biHeight = LONG(height);
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = WORD(bytesPerPixel * 8);
            info.bmiHeader.biCompression = BI_RGB;
            void* bits = nullptr;
            result = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
            if (result != nullptr && bits != nullptr) {
                size_t rowBytes = size_t(width) * bytesPerPixel;
                // DIB rows are padded to a multiple of four bytes: 5 pixels at 24 bits are 15
                // bytes and take 16, while at 32 bits they are 20 and stay 20.
                size_t dibStride = (rowBytes + 3) & ~size_t(3);
                for (UINT y = 0; y < height; ++y) {
                    // The source stride is signed and may differ from the DIB's, so each side
                    // steps by its own. Rows are mirrored: with a height of 3, source row 0 goes
                    // to DIB row 2.
                    const BYTE* from = static_cast<const BYTE*>(data.scan0) + ptrdiff_t(y) * data.stride;
                    BYTE* to = static_cast<BYTE*>(bits) + size_t(height - 1 - y) * dibStride;
                    std::memcpy(to, from, rowBytes);
                }
            } else if (result != nullptr) {
                ::DeleteObject(result);
                result = nullptr;
            }
            // Runs whether or not the section was created, since every successful lock needs its
            // unlock.
            api.unlockBits(image, &data);
        }
    }
    // Must happen before unref leaves scope: that may shut GDI+ down and clear the pointer called
    // here.
    api.dispose(image);
    return result;
}

} // namespace

BOOL CZUDPGdiplusSession::AddRef()
{
    GdiplusState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    // Only counts, so TRUE says nothing about whether GDI+ can be started.
    ++state.references;
    return TRUE;
}

void CZUDPGdiplusSession::Release()
{
    GdiplusState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    // A release without a matching reference is ignored, so the count cannot fall below zero.
    if (state.references > 0 && --state.references == 0)
        StopLocked(state);
}

BOOL CZUDPGdiplusSession::IsRunning()
{
    GdiplusState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    // Can be FALSE while references are held, because starting waits for the first decode.
    return state.running;
}

int CZUDPGdiplusSession::GetReferenceCount()
{
    GdiplusState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    return state.references;
}

BOOL CZUDPPngImage::LoadFromResource(LPCTSTR lpszName, HINSTANCE hModule)
{
    if (lpszName == nullptr)
        return FALSE;
    // Without a module the library's string resource module is searched, or the program itself
    // when none is set.
    if (hModule == nullptr)
        hModule = g_hStringResourceModule != nullptr ? static_cast<HINSTANCE>(g_hStringResourceModule)
                                                     : ::GetModuleHandleA(nullptr);
    HRSRC found = ::FindResourceA(hModule, lpszName, "PNG");
    if (found == nullptr)
        return FALSE;
    DWORD size = ::SizeofResource(hModule, found);
    HGLOBAL loaded = ::LoadResource(hModule, found);
    if (loaded == nullptr || size == 0)
        return FALSE;
    const BYTE* bytes = static_cast<const BYTE*>(::LockResource(loaded));
    if (bytes == nullptr)
        return FALSE;
    BOOL result = LoadFromBuffer(bytes, size);
    ::FreeResource(loaded);
    return result;
}

BOOL CZUDPPngImage::LoadFromBuffer(const BYTE* pBytes, UINT nByteCount)
{
    // Decoding comes first, so bytes that fail leave the current bitmap untouched. The old one is
    // deleted before Attach, which takes over the new handle.
    HBITMAP decoded = Decode(pBytes, nByteCount);
    if (decoded == nullptr)
        return FALSE;
    DeleteObject();
    return Attach(decoded);
}

BOOL CZUDPPngImage::LoadFromFile(LPCTSTR lpszPath)
{
    std::vector<BYTE> bytes;
    return ReadImageFileBytes(lpszPath, bytes) && LoadFromBuffer(bytes.data(), UINT(bytes.size()));
}

// FALSE with an empty problem text means no path was given or the file does not exist; other
// failures set a text. That lets a caller tell an absent file from an unreadable one.
BOOL ReadImageFileBytes(LPCTSTR lpszPath, std::vector<BYTE>& bytes, CString* pstrProblem)
{
    bytes.clear();
    if (pstrProblem != nullptr)
        pstrProblem->Empty();
    if (lpszPath == nullptr || *lpszPath == '\0')
        return FALSE;
    // Sharing for reading only keeps others from opening the file for writing between the size
    // query and the read.
    HANDLE file = ::CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Fetched at once, before another system call can replace it.
        const DWORD error = ::GetLastError();
        if (pstrProblem != nullptr && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            *pstrProblem = "it cannot be opened";
        return FALSE;
    }
    LARGE_INTEGER size = {};
    const char* problem = nullptr;
    if (!::GetFileSizeEx(file, &size))
        problem = "it cannot be read";
    else if (size.QuadPart == 0)
        problem = "it is empty";
    else if (ULONGLONG(size.QuadPart) > kMaxImageFileBytes)
        problem = "it is larger than an image file the program reads";
    // Failures are gathered in problem instead of returning, so the handle is closed in one place.
    if (problem == nullptr) {
        bytes.resize(size_t(size.QuadPart));
        DWORD read = 0;
        if (!::ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr) || read != bytes.size())
            problem = "it cannot be read";
    }
    ::CloseHandle(file);
    if (problem == nullptr)
        return TRUE;
    // A short read may have filled part of the buffer; the caller gets no bytes at all.
    bytes.clear();
    if (pstrProblem != nullptr)
        *pstrProblem = problem;
    return FALSE;
}
