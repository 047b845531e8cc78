/*
 * Supplies the default behaviour behind each entry of the seam table: thin forwarders to the Win32
 * API and the framework's monitor helpers. Code that calls through g_foundationSeams lands in
 * these functions until an entry is replaced. The theme forwarders differ from the rest: they call
 * the function pointer they are handed and turn a null one into an ordinary failure result. The
 * table is filled by its constructor, which touches no system function itself, so it can run very
 * early in start-up.
 */
#include "ui/foundation/ZUDPFoundationSeams.h"

#include "framework/win/Monitor.h"

namespace {

HMODULE RealLoadModule(const char* name) { return ::LoadLibraryA(name); }
// A null module answers FALSE without reaching FreeLibrary, so the result of a failed load can be
// passed straight in.
BOOL RealFreeModule(HMODULE module) { return module != nullptr && ::FreeLibrary(module); }
HMODULE RealLoadedModule(const char* name) { return ::GetModuleHandleA(name); }
FARPROC RealFindEntry(HMODULE module, const char* name)
{
    // A module that failed to load reads as a missing entry point, so one null check on the result
    // covers both cases.
    return module != nullptr ? ::GetProcAddress(module, name) : nullptr;
}
COLORREF RealSysColor(int index) { return ::GetSysColor(index); }
BOOL RealNonClientMetrics(NONCLIENTMETRICSA* metrics)
{
    // The caller must set cbSize first: it is passed as the size of the buffer to fill.
    return ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics->cbSize, metrics, 0);
}
BOOL RealOsVersion(OSVERSIONINFOA* info)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // dwOSVersionInfoSize must be set by the caller, or the call fails.
    return ::GetVersionExA(info);
#pragma GCC diagnostic pop
}
UINT_PTR RealAppBarMessage(DWORD message, APPBARDATA* data) { return ::SHAppBarMessage(message, data); }
BOOL RealMessageBeep(UINT type) { return ::MessageBeep(type); }
BOOL RealMonitorWorkArea(POINT pt, RECT* pWorkArea) { return AfxGetMonitorRects(pt, nullptr, pWorkArea); }
BOOL RealPrimaryWorkArea(RECT* pWorkArea) { return AfxGetPrimaryWorkArea(pWorkArea); }
BOOL RealWriteFile(HANDLE file, const void* data, DWORD count, DWORD* written)
{
    return ::WriteFile(file, data, count, written, nullptr);
}
HBITMAP RealLoadBitmapFile(LPCSTR path, UINT flags)
{
    // Width and height 0 keep the bitmap's own size unless flags holds LR_DEFAULTSIZE. The file
    // flag is added here, so callers pass only the other LR_ flags.
    return static_cast<HBITMAP>(::LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, flags | LR_LOADFROMFILE));
}
HTHEME RealOpenThemeData(UxOpenThemeDataFn open, HWND hWnd, LPCWSTR classList)
{
    return open != nullptr ? open(hWnd, classList) : nullptr;
}
HRESULT RealDrawThemeBackground(UxDrawThemeBackgroundFn draw, HTHEME theme, HDC hdc, int part, int state,
                                const RECT* rect, const RECT* clip)
{
    // E_NOTIMPL is a failing HRESULT, so a FAILED test catches a missing entry point like any
    // drawing error.
    return draw != nullptr ? draw(theme, hdc, part, state, rect, clip) : E_NOTIMPL;
}
HRESULT RealGetThemeColor(UxGetThemeColorFn get, HTHEME theme, int part, int state, int property, COLORREF* colour)
{
    return get != nullptr ? get(theme, part, state, property, colour) : E_NOTIMPL;
}
HRESULT RealCurrentThemeName(UxGetCurrentThemeNameFn get, LPWSTR file, int fileChars, LPWSTR colour,
                             int colourChars, LPWSTR size, int sizeChars)
{
    return get != nullptr ? get(file, fileChars, colour, colourChars, size, sizeChars) : E_NOTIMPL;
}
BOOL RealDrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state)
{
    return ::DrawFrameControl(hdc, rect, type, state);
}

} // namespace

FoundationSeams::FoundationSeams()
    : loadModule(RealLoadModule), freeModule(RealFreeModule), loadedModule(RealLoadedModule),
      findEntry(RealFindEntry), sysColor(RealSysColor), nonClientMetrics(RealNonClientMetrics),
      osVersion(RealOsVersion), appBarMessage(RealAppBarMessage), messageBeep(RealMessageBeep),
      monitorWorkArea(RealMonitorWorkArea), primaryWorkArea(RealPrimaryWorkArea),
      writeFile(RealWriteFile), loadBitmapFile(RealLoadBitmapFile),
      openThemeData(RealOpenThemeData), drawThemeBackground(RealDrawThemeBackground), getThemeColor(RealGetThemeColor),
      currentThemeName(RealCurrentThemeName), drawFrameControl(RealDrawFrameControl)
{
}

// Built before every ordinary file-scope object: the library's start-up unit
// builds the global UI data from these entries.
FoundationSeams g_foundationSeams __attribute__((init_priority(102)));
