#include "ui/commandbars/ZUDPFrameLookup.h"

#include "framework/win/FrameWnd.h"
#include "framework/win/WindowHelpers.h"
#include "ui/docking/ZUDPDockingFlags.h"

CFrameWnd* GetTopLevelFrameOrInPlace(CWnd* pWnd)
{
    if (IsLiveWindow(g_activeInPlaceFrame))
        return g_activeInPlaceFrame;
    CFrameWnd* pTopFrame = nullptr;
    for (HWND hWnd = AfxSafeHwnd(pWnd); hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pAncestor = CWnd::FromHandlePermanent(hWnd);
        if (pAncestor != nullptr && pAncestor->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            pTopFrame = static_cast<CFrameWnd*>(pAncestor);
    }
    return pTopFrame;
}
