// A test program asked for a desktop of its own (TROV_TEST_DESKTOP, set by
// ctest for the entries that run beside the others) runs its tests there,
// whatever the length of the name: on the desktop the other programs share
// it and they would take each other's mouse input and answer each other's
// hit tests.  The entry framework_OwnDesktopOfALongName (tests/CMakeLists.txt)
// asks for one with a name longer than a short buffer holds.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string AskedDesktop()
{
    const DWORD size = ::GetEnvironmentVariableA("TROV_TEST_DESKTOP", nullptr, 0);
    if (size <= 1)
        return std::string();
    std::string name(size, '\0');
    const DWORD n = ::GetEnvironmentVariableA("TROV_TEST_DESKTOP", name.data(), size);
    name.resize(n < size ? n : 0);
    return name;
}

} // namespace

TEST(OwnDesktopTest, TheTestsRunOnTheDesktopTheirRunAskedFor)
{
    const std::string asked = AskedDesktop();
    if (asked.empty())
        GTEST_SKIP() << "this run asked for no desktop of its own";
    char name[512] = "";
    DWORD needed = 0;
    ASSERT_TRUE(::GetUserObjectInformationA(::GetThreadDesktop(::GetCurrentThreadId()), UOI_NAME, name,
                                            sizeof name - 1, &needed))
        << "error " << ::GetLastError();
    EXPECT_EQ(asked, std::string(name)) << "the tests run on another desktop than the one their run asked for";
}
