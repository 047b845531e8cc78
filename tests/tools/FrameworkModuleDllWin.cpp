// A DLL that links the framework, for the per-thread tests
// (tests/framework/win/PerThreadModuleTests.cpp): a thread that calls it
// gets objects the framework keeps for it (the thread's state and maps, its
// OLE and socket state, and an object of the DLL's own with a bitmap and a
// memory DC), which the test's program watches after the DLL is gone; and
// its DllMain may first use its framework as a thread ends.
#include "framework/PerThread.h"
#include "framework/win/AsyncSocket.h"
#include "framework/win/DC.h"
#include "framework/win/Ole.h"
#include "framework/win/WinApp.h"
#include "framework/win/Wnd.h"

#include <windows.h>

#include <atomic>

namespace {

// Kept for the thread: a picture and its DC, and the caller's count of
// such objects ended (which lives in the program, past the DLL).
struct KeptPicture {
    explicit KeptPicture(volatile LONG* pEnded)
        : m_pEnded(pEnded), m_hDC(::CreateCompatibleDC(nullptr)), m_hBitmap(::CreateBitmap(16, 16, 1, 32, nullptr))
    {
    }
    ~KeptPicture()
    {
        ::DeleteDC(m_hDC);
        ::DeleteObject(m_hBitmap);
        ::InterlockedIncrement(m_pEnded);
    }
    KeptPicture(const KeptPicture&) = delete;
    KeptPicture& operator=(const KeptPicture&) = delete;

    volatile LONG* m_pEnded;
    HDC m_hDC;
    HBITMAP m_hBitmap;
};

CPerThread<KeptPicture> s_picture;

// The thread whose end DllMain uses the framework in (what it makes then
// stays: the DLL's thread-detach callbacks came before).
std::atomic<DWORD> g_usingAsTheThreadEnds{0};
CPerThread<int> s_madeAsTheThreadEnds;

// A datagram socket on loopback that sends itself one datagram and hears
// it through its notification window.
class CEchoSocket : public CAsyncSocket {
public:
    bool m_bHeard = false;

    void OnReceive(int) override
    {
        char buffer[16];
        m_bHeard = Receive(buffer, sizeof buffer) > 0;
    }

    bool HearsItself()
    {
        CString address;
        UINT port = 0;
        if (!Create(0, SOCK_DGRAM, FD_READ, "127.0.0.1") || !GetSockName(address, port) ||
            SendTo("echo", 4, port, "127.0.0.1") != 4)
            return false;
        const DWORD start = ::GetTickCount();
        while (!m_bHeard && ::GetTickCount() - start < 2000) {
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageA(&msg);
            if (!m_bHeard)
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
        return m_bHeard;
    }

    // Sends itself another datagram and leaves its notification in the
    // thread's queue, for the thread to dispatch later.
    bool LeavesANotificationQueued()
    {
        CString address;
        UINT port = 0;
        if (!GetSockName(address, port) || SendTo("echo", 4, port, "127.0.0.1") != 4)
            return false;
        const DWORD start = ::GetTickCount();
        MSG msg;
        while (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (::GetTickCount() - start >= 2000)
                return false;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
        return true;
    }
};

} // namespace

// Uses the framework on the calling thread, as a DLL's function a program
// calls does: the thread's kept picture (its DC and bitmap into
// keptObjects), temporary wrapper objects, and, with bStartOleAndSockets,
// OLE and a socket that hears its own datagram, whose notification window
// stays with the thread, a further notification queued for it.  The number
// of objects the framework keeps for the thread; 0 when something failed,
// -1 when the socket heard nothing or left nothing queued.
extern "C" __declspec(dllexport) int UseTheFramework(volatile LONG* pEnded, HGDIOBJ keptObjects[2],
                                                     BOOL bStartOleAndSockets)
{
    KeptPicture& picture = s_picture.Get(pEnded);
    keptObjects[0] = picture.m_hDC;
    keptObjects[1] = picture.m_hBitmap;
    if (CWnd::FromHandle(::GetDesktopWindow()) == nullptr || CDC::FromHandle(picture.m_hDC) == nullptr)
        return 0;
    if (bStartOleAndSockets) {
        if (!AfxOleInit() || !AfxSocketInit())
            return 0;
        CEchoSocket socket;
        if (!socket.HearsItself() || !socket.LeavesANotificationQueued())
            return -1;
    }
    return FrameworkPerThread::KeptCount();
}

// Names the thread whose end DllMain uses the framework in (0: none).
extern "C" __declspec(dllexport) void UseTheFrameworkAsTheThreadEnds(DWORD threadId)
{
    g_usingAsTheThreadEnds = threadId;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_THREAD_DETACH && g_usingAsTheThreadEnds.load() == ::GetCurrentThreadId())
        ++s_madeAsTheThreadEnds.Get();
    return TRUE;
}
