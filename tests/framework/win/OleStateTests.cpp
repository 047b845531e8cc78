// OLE for the calling thread: what AfxOleInit starts, the end of the
// thread's OLE state (AfxOleTerm, which is the same end as the thread's own)
// and the framework's WinMain, which ends the main thread's after
// ExitInstance.  Each runs on a thread of its own, whose OLE no other test
// shares.
#include "framework/win/Ole.h"
#include "framework/win/WinApp.h"

#include <windows.h>

#include <objbase.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Whether COM is initialised on the calling thread, asked without changing
// it: a further initialisation answers S_FALSE when it is (and is undone
// at once), S_OK when it was not.
bool ComInitialisedHere()
{
    const HRESULT hr = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(hr))
        ::CoUninitialize();
    return hr == S_FALSE;
}

TEST(OleStateTest, TheThreadsOleStateEndsItsOleInitialisation)
{
    bool before = true, initialised = false, during = false, after = true, reported = true;
    std::thread([&] {
        before = ComInitialisedHere();
        initialised = AfxOleInit() != FALSE;
        during = ComInitialisedHere();
        AfxOleTerm();   // the OLE state's end, as the thread's end runs it
        after = ComInitialisedHere();
        reported = AfxOleIsInitialized() != FALSE;
    }).join();
    EXPECT_FALSE(before);
    ASSERT_TRUE(initialised);
    EXPECT_TRUE(during);
    EXPECT_FALSE(after) << "OLE stayed initialised on the thread after its OLE state ended";
    EXPECT_FALSE(reported);
}

// An application whose InitInstance starts OLE, as a program of the library
// does, and fails, so that WinMain goes straight to ExitInstance.
class COleApp : public CWinApp {
public:
    COleApp() : CWinApp("OLE test") {}
    bool oleDuringExit = false;
    BOOL InitInstance() override
    {
        AfxOleInit();
        return FALSE;
    }
    int ExitInstance() override
    {
        oleDuringExit = ComInitialisedHere();
        return CWinApp::ExitInstance();
    }
};

TEST(OleStateTest, WinMainEndsOleAfterExitInstance)
{
    bool oleDuringExit = false, oleAfter = true;
    std::thread([&] {
        COleApp app;
        AfxWinMain(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);
        oleDuringExit = app.oleDuringExit;
        oleAfter = ComInitialisedHere();
    }).join();
    EXPECT_TRUE(oleDuringExit) << "ExitInstance may still use OLE";
    EXPECT_FALSE(oleAfter) << "WinMain left OLE initialised on its thread";
}

} // namespace
