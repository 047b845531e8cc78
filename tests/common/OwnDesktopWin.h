// The desktop a test program's run asks it to run on.
#pragma once

#include <windows.h>

#include <string>

namespace trovtest {

// A test program that runs beside the others (its own ctest entry, started
// at the same time) gets a desktop of its own when TROV_TEST_DESKTOP names
// one: the cursor, the foreground window and the mouse messages that moving
// windows cause belong to a desktop, so its windows and the other programs'
// windows no longer answer each other's hit tests or take each other's
// mouse moves.  The name is read whatever its length (an entry's name can be
// long: tests/CMakeLists.txt).  Empty when none is asked for.
inline std::string AskedTestDesktop()
{
    const DWORD size = ::GetEnvironmentVariableA("TROV_TEST_DESKTOP", nullptr, 0);
    if (size <= 1)
        return std::string();
    std::string name(size, '\0');
    const DWORD n = ::GetEnvironmentVariableA("TROV_TEST_DESKTOP", name.data(), size);
    name.resize(n < size ? n : 0);
    return name;
}

} // namespace trovtest
