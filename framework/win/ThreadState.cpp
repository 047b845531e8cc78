// The framework's per-thread state and the idle cleanup of the thread's
// handle maps.
#include "framework/win/ThreadState.h"

#include "framework/PerThread.h"
#include "framework/win/HandleMap.h"

AFX_THREAD_STATE::~AFX_THREAD_STATE() { AfxReleaseThreadObject(this); }

AFX_THREAD_STATE* AfxGetThreadState()
{
    static CPerThread<AFX_THREAD_STATE> s_state;
    return &s_state.Get();
}

void AfxRegisterTempMapCleanup(void (*pfnCleanup)())
{
    // The list belongs to the calling thread, so each thread registers its own cleanups; a
    // function registered twice runs twice.
    AfxGetThreadState()->m_tempMapCleanups.push_back(pfnCleanup);
}

void AfxDeleteTempMaps()
{
    ASSERT(AfxGetThreadState()->m_nMessageLoopDepth <= 1);
    // Runs in registration order. A cleanup must not register another, since growing the vector
    // would invalidate this iteration.
    for (auto cleanup : AfxGetThreadState()->m_tempMapCleanups)
        cleanup();
}

void AfxDeleteTempMapsAtIdle()
{
    if (AfxGetThreadState()->m_nMessageLoopDepth <= 1)
        AfxDeleteTempMaps();
}
