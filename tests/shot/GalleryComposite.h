#pragma once
// A picture of several windows together, for states that no single window
// shows: a frame with the popups it opened (menus and their submenus, key
// tips) are top-level windows of their own.  Each window is copied from its
// own window DC at the place it stands on the screen, in the order given
// (the last lies on top), over the desktop's colour, and the result is
// shown in a picture window the photographer takes.
#include "framework/win/Wnd.h"
#include "tests/common/DrawingTest.h"

#include <functional>
#include <memory>
#include <vector>

// The window that shows the composed picture.
class CGalleryCompositeWnd : public CWnd {
public:
    explicit CGalleryCompositeWnd(const CRect& rectScreen)
        : m_rectScreen(rectScreen), m_canvas(rectScreen.Width(), rectScreen.Height())
    {
    }
    trovtest::DibCanvas& Canvas() { return m_canvas; }
    const CRect& ScreenRect() const { return m_rectScreen; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND)
            return TRUE;
        if (message == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC hDC = ::BeginPaint(m_hWnd, &ps);
            ::BitBlt(hDC, 0, 0, m_canvas.Width(), m_canvas.Height(), m_canvas.Dc(), 0, 0, SRCCOPY);
            ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    CRect m_rectScreen;
    trovtest::DibCanvas m_canvas;
};

// The windows (null or hidden ones skipped) composed where they stand, with
// a margin of desktop around them and around rectAlso (a screen rectangle
// that drawOver draws in, when it is not empty); drawOver, when given, draws
// on the canvas afterwards with the canvas's origin at the screen point it
// is handed (key tips, which paint themselves into a DC; a drag outline on
// the desktop).  Null when no window shows or the picture window cannot be
// made.
inline std::unique_ptr<CGalleryCompositeWnd> ComposeGalleryWindows(
    const std::vector<HWND>& windows, const std::function<void(HDC, const CPoint&)>& drawOver = nullptr,
    int nMargin = 8, const CRect& rectAlso = CRect())
{
    CRect rectAll = rectAlso;
    for (HWND hWnd : windows) {
        CRect rect;
        if (hWnd != nullptr && ::IsWindowVisible(hWnd) && ::GetWindowRect(hWnd, &rect))
            rectAll.UnionRect(&rectAll, &rect);
    }
    if (rectAll.IsRectEmpty() || rectAll == rectAlso)
        return nullptr;
    rectAll.InflateRect(nMargin, nMargin);
    auto picture = std::make_unique<CGalleryCompositeWnd>(rectAll);
    trovtest::DibCanvas& canvas = picture->Canvas();
    if (!canvas.IsValid())
        return nullptr;
    canvas.Fill(RGB(58, 110, 165));  // the desktop
    for (HWND hWnd : windows) {
        CRect rect;
        if (hWnd == nullptr || !::IsWindowVisible(hWnd) || !::GetWindowRect(hWnd, &rect))
            continue;
        ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ::GdiFlush();
        HDC hDC = ::GetWindowDC(hWnd);
        ::BitBlt(canvas.Dc(), rect.left - rectAll.left, rect.top - rectAll.top, rect.Width(), rect.Height(), hDC, 0, 0,
                 SRCCOPY);
        ::ReleaseDC(hWnd, hDC);
    }
    if (drawOver)
        drawOver(canvas.Dc(), rectAll.TopLeft());
    ::GdiFlush();
    // Shown where nothing of the windows' own lies under it: the picture is
    // copied from its own DC.
    if (!picture->CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), "Composed picture", WS_POPUP, 0, 0,
                           rectAll.Width(), rectAll.Height(), nullptr, nullptr))
        return nullptr;
    picture->ShowWindow(SW_SHOWNA);
    picture->UpdateWindow();
    return picture;
}
