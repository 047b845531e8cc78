// Window classes registered by the framework for windows made with CWnd::Create.
#include "framework/win/Wnd.h"

#include "framework/Exceptions.h"
#include "framework/win/WinApp.h"

#include "framework/win/Sync.h"

#include <cstring>
#include <string>
#include <memory>
#include <vector>


LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // One class per combination, named after it; the names live as long as
    // the program (a window class is registered once).
    static std::vector<std::unique_ptr<char[]>> names;
    char name[96];
    wsprintfA(name, "TrovWnd:%p:%x:%p:%p:%p", (void*)AfxGetInstanceHandle(), nClassStyle, (void*)hCursor,
              (void*)hbrBackground, (void*)hIcon);
    for (const auto& known : names) {
        if (::lstrcmpA(known.get(), name) == 0)
            return known.get();
    }
    WNDCLASSA wndcls = {};
    wndcls.style = nClassStyle;
    wndcls.lpfnWndProc = &AfxWndProc;
    wndcls.hInstance = AfxGetInstanceHandle();
    wndcls.hCursor = hCursor;
    wndcls.hbrBackground = hbrBackground;
    wndcls.hIcon = hIcon;
    wndcls.lpszClassName = name;
    if (!AfxRegisterClass(&wndcls))
        AfxThrowResourceException();
    size_t len = ::strlen(name) + 1;
    std::unique_ptr<char[]> stored(new char[len]);
    ::memcpy(stored.get(), name, len);
    names.push_back(std::move(stored));
    return names.back().get();
}

namespace {

// The classes whose procedure is the framework's, by module, atom and name.
// Registered from any thread, looked up at every window creation.
struct FrameworkClass {
    HINSTANCE hInstance;
    ATOM atom;
    std::string name;
};

CCriticalSection& FrameworkClassesLock()
{
    static CCriticalSection lock;
    return lock;
}

std::vector<FrameworkClass>& FrameworkClasses()
{
    static std::vector<FrameworkClass> classes;
    return classes;
}

void RememberFrameworkClass(HINSTANCE hInstance, ATOM atom, LPCSTR lpszName)
{
    if (atom == 0)
        return;
    CSingleLock lock(&FrameworkClassesLock(), TRUE);
    for (const FrameworkClass& known : FrameworkClasses()) {
        if (known.atom == atom && known.hInstance == hInstance)
            return;
    }
    FrameworkClasses().push_back({hInstance, atom, IS_INTRESOURCE(lpszName) ? std::string() : std::string(lpszName)});
}

} // namespace

BOOL AfxRegisterClass(WNDCLASSA* lpWndClass)
{
    const bool ours = lpWndClass->lpfnWndProc == &AfxWndProc;
    // The look-up of a class not registered yet leaves "no such class" as
    // the thread's last error; a registration that succeeds leaves the
    // caller's, so that a window refused afterwards is not reported as one
    // of a missing class.
    const DWORD dwCallerError = ::GetLastError();
    WNDCLASSEXA existing = {};
    existing.cbSize = sizeof(existing);
    // GetClassInfoEx answers the class atom.
    const ATOM atomBefore = ATOM(::GetClassInfoExA(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing));
    if (atomBefore != 0) {
        // Registered before (by another part of the program): the
        // framework's only when its procedure really is.
        if (ours && existing.lpfnWndProc == &AfxWndProc)
            RememberFrameworkClass(lpWndClass->hInstance, atomBefore, lpWndClass->lpszClassName);
        ::SetLastError(dwCallerError);
        return TRUE;
    }
    const ATOM atom = ::RegisterClassA(lpWndClass);
    if (atom == 0)
        return FALSE;   // the system's reason stays
    if (ours)
        RememberFrameworkClass(lpWndClass->hInstance, atom, lpWndClass->lpszClassName);
    ::SetLastError(dwCallerError);
    return TRUE;
}

BOOL AfxIsFrameworkWndClass(HINSTANCE hInstance, LPCTSTR lpszClassName)
{
    if (lpszClassName == nullptr)
        return FALSE;
    CSingleLock lock(&FrameworkClassesLock(), TRUE);
    for (const FrameworkClass& known : FrameworkClasses()) {
        if (known.hInstance != hInstance)
            continue;
        if (IS_INTRESOURCE(lpszClassName) ? known.atom == ATOM(ULONG_PTR(lpszClassName))
                                          : ::lstrcmpiA(known.name.c_str(), lpszClassName) == 0)
            return TRUE;
    }
    return FALSE;
}
