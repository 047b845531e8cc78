// Walks the accessible children of a window of another process as a screen
// reader does: the window's client object, its child count, the children
// AccessibleChildren hands out, and the name of each.  Prints
// "count=N", then one line per child: "id=<n> name=<text>" for a simple
// element, "object" for a child that came as an object of its own.
// With "hit X Y" after the handle it asks instead what lies at the screen
// point, as a screen reader following the mouse does, and prints
// "hit id=<n> name=<text> role=<n>" for a simple element, "hit self" for
// the window's object itself, "hit object" for an object of its own and
// "hit none" for nothing.
// Usage: trov_accessible_children_probe <window handle, decimal> [hit X Y]
// Its crash net's findings go to the error output
// (tests/common/HelperNetWin.h).
#include <windows.h>
#include <oleacc.h>

#include "tests/common/HelperNetWin.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int WalkChildren(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const HWND hWnd = reinterpret_cast<HWND>(static_cast<INT_PTR>(std::strtoll(argv[1], nullptr, 10)));
    if (FAILED(::CoInitialize(nullptr)))
        return 3;
    int result = 0;
    IAccessible* pAcc = nullptr;
    // The interface id as the compiler knows it: the toolchain's import
    // library for oleacc names IID_IAccessible as the import of a
    // function, so that symbol is a jump stub and not the id.
    const HRESULT hrObject = ::AccessibleObjectFromWindow(hWnd, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                                          reinterpret_cast<void**>(&pAcc));
    if (FAILED(hrObject) || pAcc == nullptr) {
        std::printf("no object hr=%08lx\n", static_cast<unsigned long>(hrObject));
        result = 4;
    } else if (argc >= 5 && std::strcmp(argv[2], "hit") == 0) {
        VARIANT hit;
        ::VariantInit(&hit);
        const long x = std::strtol(argv[3], nullptr, 10);
        const long y = std::strtol(argv[4], nullptr, 10);
        const HRESULT hr = pAcc->accHitTest(x, y, &hit);
        if (FAILED(hr) || hit.vt == VT_EMPTY) {
            std::printf("hit none\n");
        } else if (hit.vt == VT_I4 && hit.lVal == CHILDID_SELF) {
            std::printf("hit self\n");
        } else if (hit.vt == VT_I4) {
            BSTR name = nullptr;
            pAcc->get_accName(hit, &name);
            char text[256] = {};
            if (name != nullptr)
                ::WideCharToMultiByte(CP_ACP, 0, name, -1, text, int(sizeof(text)) - 1, nullptr, nullptr);
            VARIANT role;
            ::VariantInit(&role);
            pAcc->get_accRole(hit, &role);
            std::printf("hit id=%ld name=%s role=%ld\n", hit.lVal, text, role.vt == VT_I4 ? role.lVal : -1L);
            ::SysFreeString(name);
        } else {
            std::printf("hit object\n");
        }
        ::VariantClear(&hit);
        pAcc->Release();
    } else {
        long count = -1;
        pAcc->get_accChildCount(&count);
        const bool bStates = argc >= 3 && std::strcmp(argv[2], "states") == 0;
        std::printf("count=%ld\n", count);
        if (count > 0) {
            std::vector<VARIANT> children(static_cast<size_t>(count));
            long obtained = 0;
            const HRESULT hr = ::AccessibleChildren(pAcc, 0, count, children.data(), &obtained);
            std::printf("obtained=%ld hr=%08lx\n", obtained, static_cast<unsigned long>(hr));
            for (long i = 0; i < obtained; ++i) {
                VARIANT& child = children[size_t(i)];
                if (child.vt == VT_I4) {
                    BSTR name = nullptr;
                    pAcc->get_accName(child, &name);
                    char text[256] = {};
                    if (name != nullptr)
                        ::WideCharToMultiByte(CP_ACP, 0, name, -1, text, int(sizeof(text)) - 1, nullptr, nullptr);
                    if (bStates) {
                        VARIANT state;
                        ::VariantInit(&state);
                        pAcc->get_accState(child, &state);
                        std::printf("id=%ld name=%s state=0x%lx\n", child.lVal, text,
                                    state.vt == VT_I4 ? static_cast<unsigned long>(state.lVal) : 0xFFFFFFFFul);
                        ::VariantClear(&state);
                    } else {
                        std::printf("id=%ld name=%s\n", child.lVal, text);
                    }
                    ::SysFreeString(name);
                } else {
                    std::printf("object\n");
                }
                ::VariantClear(&child);
            }
        }
        pAcc->Release();
    }
    std::fflush(stdout);
    ::CoUninitialize();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    trovtest::HelperNet net("trov_accessible_children_probe");
    return net.Finish(WalkChildren(argc, argv));
}
