// The client area in window-DC coordinates, which non-client painting
// excludes before it draws borders and captions.
#include "framework/win/Wnd.h"
#include "ui/docking/NonClientGeometry.h"

#include <gtest/gtest.h>

namespace {

CRect ClientRectFor(DWORD dwStyle, DWORD dwExStyle)
{
    CWnd wnd;
    if (!wnd.CreateEx(dwExStyle, nullptr, "geometry", WS_POPUP | WS_VISIBLE | dwStyle, CRect(50, 60, 250, 200),
                      nullptr, 0))
        return CRect(-1, -1, -1, -1);
    const CRect rect = GetClientRectInWindow(wnd.m_hWnd);
    CRect rectClient;
    wnd.GetClientRect(&rectClient);
    EXPECT_EQ(rectClient.Size(), rect.Size());
    wnd.DestroyWindow();
    return rect;
}

// A mirrored window's window DC sees its non-client parts as a
// left-to-right window's: the client rectangle comes out the same,
// whatever sits on one side of it only (a scroll bar).
TEST(NonClientGeometryTest, ClientRectInWindowCoordinatesIsTheSameForMirroredWindows)
{
    const struct {
        const char* what;
        DWORD dwStyle;
    } cases[] = {
        {"sizing border", WS_THICKFRAME},
        {"caption and vertical scroll bar", WS_CAPTION | WS_VSCROLL},
        {"sizing border and both scroll bars", WS_THICKFRAME | WS_VSCROLL | WS_HSCROLL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CRect ltr = ClientRectFor(c.dwStyle, 0);
        const CRect rtl = ClientRectFor(c.dwStyle, WS_EX_LAYOUTRTL);
        EXPECT_EQ(ltr, rtl);
        EXPECT_GT(ltr.left, 0) << "inside the border";
        EXPECT_GT(ltr.top, 0);
    }
    EXPECT_TRUE(GetClientRectInWindow(nullptr).IsRectEmpty());
}

} // namespace
