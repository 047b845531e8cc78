#include "ui/docking/NonClientGeometry.h"

CRect GetClientRectInWindow(HWND hWnd)
{
    CRect rectWindow, rectClient;
    if (hWnd == nullptr || !::GetWindowRect(hWnd, &rectWindow) || !::GetClientRect(hWnd, &rectClient))
        return CRect();
    // Corner by corner, so that a mirrored window's client rectangle comes
    // out with its left edge on the left of the screen.
    POINT corners[2] = {{rectClient.left, rectClient.top}, {rectClient.right, rectClient.bottom}};
    ::ClientToScreen(hWnd, &corners[0]);
    ::ClientToScreen(hWnd, &corners[1]);
    CRect rectScreen(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    rectScreen.NormalizeRect();
    if (::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL)
        return CRect(rectWindow.right - rectScreen.right, rectScreen.top - rectWindow.top,
                     rectWindow.right - rectScreen.left, rectScreen.bottom - rectWindow.top);
    rectScreen.OffsetRect(-rectWindow.left, -rectWindow.top);
    return rectScreen;
}
