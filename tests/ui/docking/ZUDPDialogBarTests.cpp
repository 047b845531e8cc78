// The dialog bar: the minimum size it keeps without the resize style, and
// its background with and without the visual-manager look.
#include "framework/win/BarStyles.h"
#include "framework/win/FrameworkSeams.h"
#include "tests/common/DrawingTest.h"
#include "tests/common/ui/RecordingVisualManager.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <gtest/gtest.h>

using trovtest::DibCanvas;

namespace {

// Keeps a frame window and its bar alive together for one case. The bar is declared after the
// frame, so it is also the first of the two objects to be destructed.
struct DialogBarFrame {
    CZUDPFrameWnd frame;
    CZUDPDialogBar bar;

    DialogBarFrame(DWORD dwSide, DWORD dwControlBarStyle)
    {
        frame.CreateEx(0, nullptr, "dialog bar", WS_POPUP | WS_VISIBLE, CRect(100, 100, 700, 500), nullptr, 0);
        bar.CreateBar("Settings", &frame, CRect(0, 0, 300, 100), FALSE, 510, WS_CHILD | WS_VISIBLE | dwSide, 0x20,
                      dwControlBarStyle);
    }
    // Destroys the windows while both C++ objects still exist, child before parent. The null check
    // covers a bar whose creation failed, since the ASSERT on its handle leaves the test through
    // this destructor.
    ~DialogBarFrame()
    {
        if (bar.m_hWnd != nullptr)
            bar.DestroyWindow();
        frame.DestroyWindow();
    }
};

} // namespace

TEST(DialogBarTest, WithoutTheResizeStyleTheBarKeepsItsMinimumAcrossItsRow)
{
    // The two style values differ only in bit 0x04, which is set in the resizable cases, so each
    // pair of rows shows what that bit changes.
    struct Case {
        const char* name;
        DWORD side;
        DWORD controlBarStyle;
        CSize asked;
        CSize expected;
    } cases[] = {
        // Docked at the top: never lower than the minimum, but narrower.
        {"top", CBRS_ALIGN_TOP, 0x0B, CSize(100, 30), CSize(100, 60)},
        {"top, tall enough", CBRS_ALIGN_TOP, 0x0B, CSize(100, 70), CSize(100, 70)},
        // Docked at the left: never narrower, but lower.
        {"left", CBRS_ALIGN_LEFT, 0x0B, CSize(30, 40), CSize(80, 40)},
        // With the resize style its row decides.
        {"top, resizable", CBRS_ALIGN_TOP, 0x0F, CSize(100, 30), CSize(100, 30)},
        {"left, resizable", CBRS_ALIGN_LEFT, 0x0F, CSize(30, 40), CSize(30, 40)},
    };
    for (const Case& c : cases) {
        DialogBarFrame f(c.side, c.controlBarStyle);
        ASSERT_NE(nullptr, f.bar.m_hWnd) << c.name;
        // Set before the resize below, so the 80 x 60 minimum already applies when the new size
        // arrives. At the top, 100 x 30 becomes 100 x 60; at the left, 30 x 40 becomes 80 x 40,
        // and the height stays under 60.
        f.bar.SetMinSize(CSize(80, 60));
        f.bar.SetWindowPos(nullptr, 0, 0, c.asked.cx, c.asked.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect rect;
        // Reads the size back from the window itself, so the check sees what was really applied,
        // not what was asked for.
        f.bar.GetWindowRect(&rect);
        EXPECT_EQ(c.expected, rect.Size()) << c.name;
    }
}

TEST(DialogBarTest, BackgroundIsTheFaceColourUnlessTheLookIsOn)
{
    const COLORREF clrManager = RGB(12, 34, 56);
    uitest::RecordingManagerScope manager;
    // The manager's fill uses a colour of its own, so one pixel tells which path painted the
    // background.
    manager->instead["FillDialogBackground"] = uitest::CRecordingVisualManager::FillWith(clrManager);
    struct Case {
        BOOL look;
        COLORREF expected;
    } cases[] = {{FALSE, g_uiEnvironment.m_colorButtonFace}, {TRUE, clrManager}};
    for (const Case& c : cases) {
        DialogBarFrame f(CBRS_ALIGN_TOP, 0x0F);
        f.bar.EnableVisualManagerStyle(c.look);
        EXPECT_EQ(c.look, f.bar.IsVisualManagerStyle());
        CRect rectClient;
        f.bar.GetClientRect(&rectClient);
        // With an empty client area there would be no pixel to sample below.
        ASSERT_FALSE(rectClient.IsRectEmpty());
        // Drops calls recorded while the bar was created and its look switched, so the count below
        // covers just the two renderings.
        manager->Clear();

        // Painted, and printed with its background.
        DibCanvas painted(rectClient.Width(), rectClient.Height());
        f.bar.PaintBar(CDC::FromHandle(painted.Dc()));
        EXPECT_EQ(c.expected, painted.Pixel(rectClient.Width() / 2, rectClient.Height() / 2)) << c.look;
        DibCanvas printed(rectClient.Width(), rectClient.Height());
        f.bar.SendMessage(WM_PRINTCLIENT, WPARAM(printed.Dc()), PRF_CLIENT | PRF_ERASEBKGND);
        EXPECT_EQ(c.expected, printed.Pixel(1, 1)) << c.look;
        // With the look on, painting and printing ask the manager for one fill each, hence 2;
        // without it the manager must not be asked at all.
        EXPECT_EQ(c.look ? 2 : 0, manager->Count("FillDialogBackground")) << c.look;
    }
}

// The caption of a docked dialog bar is the pane's: a press there starts
// the pane's drag and a double click floats it, while the same clicks in
// the dialog's area leave it docked.
TEST(DialogBarTest, TheCaptionDragsAndFloatsTheDockedBar)
{
    // Reports success without locking the real desktop when a press starts a drag.
    ScopedSeam<BOOL(HWND)> lockSeam{g_dockingSeams.lockWindowUpdate, [](HWND) { return TRUE; }};
    // Keeps the drag rectangle from being drawn on the screen.
    ScopedSeam<void(const RECT*, SIZE, const RECT*, SIZE)> dragSeam{g_dockingSeams.drawDragRect,
                                                                    [](const RECT*, SIZE, const RECT*, SIZE) {}};
    struct Case {
        const char* what;
        UINT message;
        BOOL onCaption;
        BOOL dragging;
        BOOL floating;
    } cases[] = {
        {"a press on the caption starts the drag", WM_LBUTTONDOWN, TRUE, TRUE, FALSE},
        {"a press in the dialog does not", WM_LBUTTONDOWN, FALSE, FALSE, FALSE},
        {"a double click on the caption floats the bar", WM_LBUTTONDBLCLK, TRUE, FALSE, TRUE},
        {"a double click in the dialog does not", WM_LBUTTONDBLCLK, FALSE, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        // Each case gets a new frame and bar, because a drag or a floated bar would carry over
        // into the next one.
        CZUDPFrameWnd frame;
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "dialog bar", WS_POPUP | WS_VISIBLE, CRect(0, 0, 700, 500), nullptr, 0));
        frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        CZUDPDialogBar bar;
        CZUDPDialogBar* pBar = &bar;
        ASSERT_TRUE(pBar->CreateBar("Settings", &frame, CRect(0, 0, 200, 300), TRUE, 510,
                                    WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F));
        pBar->SetDockableSides(CBRS_ALIGN_ANY);
        ASSERT_TRUE(pBar->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE)) << c.what;
        // Lays the docked bar out before its rectangles are measured; the click points are derived
        // from them.
        frame.RecalcLayout();
        // A caption without height would put the "caption" point at the window's top edge, and
        // those cases would prove nothing.
        ASSERT_GT(pBar->GetCaptionHeight(), 0);
        CRect rectWindow, rectClient;
        pBar->GetWindowRect(&rectWindow);
        pBar->GetClientRect(&rectClient);
        pBar->ClientToScreen(&rectClient);
        // Both points are in screen coordinates here. With a caption height of 20, the caption
        // point lies 11 pixels below the window's top.
        CPoint pt = c.onCaption ? CPoint(rectWindow.left + 10, rectWindow.top + 1 + pBar->GetCaptionHeight() / 2)
                                : rectClient.CenterPoint();
        // Mouse messages carry client coordinates. A caption above the client area gives a
        // negative y, which travels as a signed 16-bit half of the parameter.
        pBar->ScreenToClient(&pt);
        // Kept apart from the object, so the check after the click still has the original handle
        // to test.
        const HWND hBar = pBar->m_hWnd;
        pBar->SendMessage(c.message, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        ASSERT_TRUE(::IsWindow(hBar)) << c.what;
        EXPECT_EQ(c.dragging, pBar->IsDragModeOn()) << c.what;
        EXPECT_EQ(c.floating, pBar->GetParentMiniFrame(TRUE) != nullptr) << c.what;
        // Tells a drag that is still on, as in the first case, to cancel before its window goes
        // away.
        pBar->SendMessage(WM_CANCELMODE);
        pBar->DestroyWindow();
        frame.DestroyWindow();
    }
}
