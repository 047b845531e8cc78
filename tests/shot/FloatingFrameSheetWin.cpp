// The gallery's floating frames: a floating toolbar with its "Toolbar
// Options" caption button and that button's menu open, a frame unrolled
// and rolled up to its caption, the outline of a frame moved in outline
// mode, a pane dragged beside a docked pane and onto its caption (the
// docking outline and the tab outline), and a menu torn off as a floating
// bar.  The outline is drawn on
// the desktop, which no window's picture shows: its sheet is the frames'
// pictures put together where they stand on the screen, with the outline
// drawn over them as the desktop shows it (a halftone frame, inverted).
#include "tests/shot/GalleryDockFrame.h"
#include "tests/shot/GallerySheets.h"

#include "framework/Seam.h"
#include "framework/win/FrameworkSeams.h"
#include "tests/common/DrawingTest.h"
#include "ui/commandbars/ZUDPCommandBarsSeams.h"
#include "ui/commandbars/ZUDPControlBar.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

// A pane of a fixed size whose floating frame rolls up.
class CRollUpPane : public CZUDPControlBar {
public:
    CSize CalcStretchSize(BOOL, BOOL) override { return CSize(180, 90); }
};

// A window that shows a picture made off-screen.
class CPictureWnd : public CWnd {
public:
    explicit CPictureWnd(const trovtest::DibCanvas& canvas) : m_canvas(canvas) {}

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
    const trovtest::DibCanvas& m_canvas;
};

// A window's picture put on the canvas where the window stands.
void CopyWindowTo(const trovtest::DibCanvas& canvas, const CPoint& ptOrigin, HWND hWnd)
{
    CRect rect;
    ::GetWindowRect(hWnd, &rect);
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ::GdiFlush();
    HDC hDC = ::GetWindowDC(hWnd);
    ::BitBlt(canvas.Dc(), rect.left - ptOrigin.x, rect.top - ptOrigin.y, rect.Width(), rect.Height(), hDC, 0, 0,
             SRCCOPY);
    ::ReleaseDC(hWnd, hDC);
}

// The drag outline as the desktop shows it: each edge inverted through a
// halftone brush.
void DrawHalftoneFrame(HDC hDC, CRect rect, int nWidth)
{
    WORD pattern[8];
    for (int i = 0; i < 8; ++i)
        pattern[i] = WORD(0x5555 << (i & 1));
    HBITMAP hPattern = ::CreateBitmap(8, 8, 1, 1, pattern);
    HBRUSH hBrush = ::CreatePatternBrush(hPattern);
    HGDIOBJ hOld = ::SelectObject(hDC, hBrush);
    ::PatBlt(hDC, rect.left, rect.top, rect.Width(), nWidth, PATINVERT);
    ::PatBlt(hDC, rect.left, rect.bottom - nWidth, rect.Width(), nWidth, PATINVERT);
    ::PatBlt(hDC, rect.left, rect.top + nWidth, nWidth, rect.Height() - 2 * nWidth, PATINVERT);
    ::PatBlt(hDC, rect.right - nWidth, rect.top + nWidth, nWidth, rect.Height() - 2 * nWidth, PATINVERT);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBrush);
    ::DeleteObject(hPattern);
}

// A floating frame moved in outline mode, driven by messages and the
// cursor seam: the outline the move draws is recorded, the move is then
// cancelled, and the picture shows the outline over the frames.
bool PhotographOutlineMove(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump,
                           CWnd& site, CZUDPMiniFrameWnd& floating)
{
    const DWORD dwMode = g_globalDockMode;
    g_globalDockMode = ZUDP_DOCK_OUTLINE;
    CRect rectStart;
    floating.GetWindowRect(&rectStart);
    CPoint cursor = rectStart.TopLeft() + CSize(30, 6);
    std::vector<std::pair<CRect, int>> outlines;
    {
        ScopedSeam<BOOL(POINT*)> at(g_frameworkSeams.cursorPos, [&](POINT* p) {
            *p = cursor;
            return TRUE;
        });
        ScopedSeam<void(const RECT*, int, const RECT*, int)> drawn(
            g_commandBarsSeams.drawDragOutline, [&](const RECT* pNew, int nWidth, const RECT*, int) {
                if (pNew != nullptr)
                    outlines.emplace_back(CRect(*pNew), nWidth);
            });
        floating.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
        cursor += CSize(-150, -70);   // over the frame the bar floats above
        floating.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
        floating.SendMessage(WM_CANCELMODE);
    }
    g_globalDockMode = dwMode;
    pump(100);
    if (outlines.empty())
        return false;

    CRect rectSite, rectFloating;
    site.GetWindowRect(&rectSite);
    floating.GetWindowRect(&rectFloating);
    CRect rectAll;
    rectAll.UnionRect(&rectSite, &rectFloating);
    rectAll.UnionRect(&rectAll, &outlines.back().first);
    trovtest::DibCanvas canvas(rectAll.Width(), rectAll.Height());
    if (!canvas.IsValid())
        return false;
    canvas.Fill(RGB(58, 110, 165));   // the desktop
    CopyWindowTo(canvas, rectAll.TopLeft(), site.m_hWnd);
    CopyWindowTo(canvas, rectAll.TopLeft(), floating.m_hWnd);
    CRect rectOutline = outlines.back().first;
    rectOutline.OffsetRect(-rectAll.left, -rectAll.top);
    DrawHalftoneFrame(canvas.Dc(), rectOutline, outlines.back().second);
    ::GdiFlush();

    CPictureWnd picture(canvas);
    if (!picture.CreateEx(WS_EX_TOOLWINDOW, nullptr, "Outline move", WS_POPUP | WS_VISIBLE, CRect(CPoint(20, 20),
                                                                                             rectAll.Size()),
                          nullptr, 0))
        return false;
    pump(100);
    photograph("floating-frame-outline-move", picture.m_hWnd);
    picture.DestroyWindow();
    return true;
}

// A floating pane dragged in outline mode to a point: the outlines the
// last step draws are recorded, the move is cancelled, and the picture
// shows them over the frames as the desktop would.
bool PhotographDockPreview(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump,
                           CWnd& site, CZUDPMiniFrameWnd& floating, CPoint ptTo, const char* name)
{
    const DWORD dwMode = g_globalDockMode;
    g_globalDockMode = ZUDP_DOCK_OUTLINE;
    CRect rectStart;
    floating.GetWindowRect(&rectStart);
    CPoint cursor = rectStart.TopLeft() + CSize(30, 6);
    std::vector<std::pair<CRect, int>> outlines;
    {
        ScopedSeam<BOOL(POINT*)> at(g_frameworkSeams.cursorPos, [&](POINT* p) {
            *p = cursor;
            return TRUE;
        });
        ScopedSeam<void(const RECT*, int, const RECT*, int)> drawn(
            g_commandBarsSeams.drawDragOutline, [&](const RECT* pNew, int nWidth, const RECT*, int) {
                if (pNew != nullptr)
                    outlines.emplace_back(CRect(*pNew), nWidth);
            });
        floating.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
        cursor += CSize(-40, 30);  // the outline shows first
        floating.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
        outlines.clear();
        cursor = ptTo;
        floating.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
        floating.SendMessage(WM_CANCELMODE);
    }
    g_globalDockMode = dwMode;
    pump(100);
    if (outlines.empty())
        return false;
    CRect rectSite, rectFloating;
    site.GetWindowRect(&rectSite);
    floating.GetWindowRect(&rectFloating);
    CRect rectAll;
    rectAll.UnionRect(&rectSite, &rectFloating);
    trovtest::DibCanvas canvas(rectAll.Width(), rectAll.Height());
    if (!canvas.IsValid())
        return false;
    canvas.Fill(RGB(58, 110, 165));  // the desktop
    CopyWindowTo(canvas, rectAll.TopLeft(), site.m_hWnd);
    CopyWindowTo(canvas, rectAll.TopLeft(), floating.m_hWnd);
    for (const auto& [rect, nWidth] : outlines) {
        CRect rectOutline = rect;
        rectOutline.OffsetRect(-rectAll.left, -rectAll.top);
        DrawHalftoneFrame(canvas.Dc(), rectOutline, nWidth);
    }
    ::GdiFlush();
    CPictureWnd picture(canvas);
    if (!picture.CreateEx(WS_EX_TOOLWINDOW, nullptr, "Dock preview", WS_POPUP | WS_VISIBLE,
                          CRect(CPoint(20, 20), rectAll.Size()), nullptr, 0))
        return false;
    pump(100);
    photograph(name, picture.m_hWnd);
    picture.DestroyWindow();
    return true;
}

// A pane docked at the left of a frame and a floating pane dragged beside
// it and onto its caption.
bool PhotographDockPreviews(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    CZUDPFrameWnd frame;
    if (!MakeGalleryDockFrame(frame, "Docking by the mouse", CRect(40, 40, 560, 360)))
        return false;
    CZUDPDockingControlBar docked;
    CZUDPDockingControlBar floating;
    bool ok = docked.CreateBar("Machines", &frame, CRect(0, 0, 240, 240), TRUE, 211,
                               WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F) &&
              floating.CreateBar("Event log", &frame, CRect(0, 0, 180, 140), TRUE, 212,
                                 WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F);
    if (ok) {
        docked.SetDockableSides(CBRS_ALIGN_ANY);
        floating.SetDockableSides(CBRS_ALIGN_ANY);
        ok = docked.DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE) &&
             floating.FloatBar(CRect(600, 120, 780, 260), ZUDP_DM_MENU, TRUE);
    }
    frame.RecalcLayout();
    pump(200);
    CZUDPMiniFrameWnd* pFrame = ok ? floating.GetParentMiniFrame(TRUE) : nullptr;
    if (pFrame != nullptr) {
        CRect rectDocked;
        docked.GetWindowRect(&rectDocked);
        ok = PhotographDockPreview(photograph, pump, frame, *pFrame,
                                   CPoint(rectDocked.right - 5, rectDocked.CenterPoint().y), "dock-preview-beside-pane") &&
             PhotographDockPreview(photograph, pump, frame, *pFrame,
                                   CPoint(rectDocked.CenterPoint().x, rectDocked.top + 1 + docked.GetCaptionHeight() / 2),
                                   "dock-preview-tab");
    } else {
        ok = false;
    }
    if (::IsWindow(floating.GetSafeHwnd()))
        floating.DestroyWindow();
    if (::IsWindow(docked.GetSafeHwnd()))
        docked.DestroyWindow();
    frame.DestroyWindow();
    pump(100);
    return ok;
}

// A menu torn off its toolbar button: the bar made of the menu's items,
// floating in its own frame.
bool PhotographTornOffMenu(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump,
                           CZUDPFrameWnd& frame)
{
    CZUDPToolBar bar;
    if (!MakeGalleryToolBar(bar, frame, 203, "Tools", {}))
        return false;
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, 32910, "&Find Machines");
    ::AppendMenuA(hMenu, MF_STRING, 32911, "&Upload Firmware");
    ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(hMenu, MF_STRING, 32912, "&Restart");
    ::AppendMenuA(hMenu, MF_STRING, 32913, "Show &Log");
    bar.InsertButton(new CZUDPToolbarMenuButton(32909, hMenu, -1, "&Tools"));
    ::DestroyMenu(hMenu);
    frame.DockBarAtSite(&bar, AFX_IDW_DOCKBAR_TOP, nullptr);
    frame.RecalcLayout();
    pump(100);

    bool ok = false;
    auto* pButton = static_cast<CZUDPToolbarMenuButton*>(bar.GetButtonAt(0));
    if (pButton != nullptr && pButton->OpenPopupMenu(&bar) && pButton->openPopup != nullptr) {
        CZUDPPopupMenu* pPopup = pButton->openPopup;
        std::unique_ptr<CZUDPControlBar> torn(pPopup->CreateTearOffBar(&frame, 0xE932, "Tools"));
        pPopup->SendMessage(WM_CLOSE);
        pump(100);
        if (torn != nullptr) {
            torn->SetOwner(&frame);
            torn->FloatBar(CRect(620, 380, 820, 460), ZUDP_DM_MENU, TRUE);
            pump(200);
            if (CZUDPMiniFrameWnd* pFloating = torn->GetParentMiniFrame(TRUE)) {
                photograph("floating-torn-off-menu", pFloating->m_hWnd);
                ok = true;
            }
            torn->DestroyWindow();
        }
    }
    bar.DestroyWindow();
    return ok;
}

} // namespace

bool ShootFloatingFrameSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    CZUDPFrameWnd frame;
    if (!MakeGalleryDockFrame(frame, "Floating frames", CRect(40, 40, 560, 360)))
        return false;
    bool ok = true;

    // A floating toolbar with the overflow button: close and "Toolbar
    // Options" in its caption.
    CZUDPToolBar toolbar;
    if (!MakeGalleryToolBar(toolbar, frame, 201, "Machines", {"Find", "Upload", nullptr, "Restart", "Log"}))
        return false;
    toolbar.SetOverflowButton(TRUE, 32900, "Customize...");
    frame.DockBarAtSite(&toolbar, AFX_IDW_DOCKBAR_TOP, nullptr);
    toolbar.FloatBar(CRect(600, 100, 760, 160), ZUDP_DM_MENU, TRUE);
    pump(200);
    CZUDPMiniFrameWnd* pToolbarFrame = toolbar.GetParentMiniFrame(TRUE);
    if (pToolbarFrame == nullptr)
        return false;
    photograph("floating-toolbar-options", pToolbarFrame->m_hWnd);
    pToolbarFrame->ShowCustomizeMenu(ZUDP_HIT_OPTIONS);
    pump(200);
    if (g_activePopupMenu != nullptr && ::IsWindow(g_activePopupMenu->GetSafeHwnd())) {
        photograph("floating-toolbar-options-menu", g_activePopupMenu->m_hWnd);
        g_activePopupMenu->SendMessage(WM_CLOSE);
    } else {
        ok = false;
    }
    pump(100);

    // A pane whose frame rolls up once the cursor is away from it.
    CRollUpPane pane;
    if (!pane.CreatePane(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 10, 10), &frame, 202,
                         ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK | ZUDP_CBRS_CLOSE | ZUDP_CBRS_AUTO_ROLLUP))
        return false;
    pane.SetWindowText("Log");
    pane.SetDockableSides(CBRS_ALIGN_ANY);
    frame.DockBarAtSite(&pane, AFX_IDW_DOCKBAR_BOTTOM, nullptr);
    // The roll-up timer runs: the cursor stays over the frame until the
    // rolled-up picture, or the frame would roll up at once.
    CPoint ptOver(700, 275);
    CZUDPMiniFrameWnd* pPaneFrame = nullptr;
    {
        ScopedSeam<BOOL(POINT*)> over(g_frameworkSeams.cursorPos, [&](POINT* p) {
            *p = ptOver;
            return TRUE;
        });
        pane.FloatBar(CRect(600, 220, 800, 330), ZUDP_DM_MENU, TRUE);
        pPaneFrame = pane.GetParentMiniFrame(TRUE);
        if (pPaneFrame == nullptr)
            return false;
        CRect rectPaneFrame;
        pPaneFrame->GetWindowRect(&rectPaneFrame);
        ptOver = rectPaneFrame.CenterPoint();
        pPaneFrame->SendMessage(WM_TIMER, ZUDP_MINIFRAME_ROLLUP_TIMER);
        pump(200);
        if (pPaneFrame->IsRolledUp())
            ok = false;
        photograph("floating-frame-unrolled", pPaneFrame->m_hWnd);
        if (!PhotographOutlineMove(photograph, pump, frame, *pPaneFrame))
            ok = false;
    }
    {
        ScopedSeam<BOOL(POINT*)> away(g_frameworkSeams.cursorPos, [](POINT* p) {
            p->x = 5;
            p->y = 5;
            return TRUE;
        });
        pPaneFrame->SendMessage(WM_TIMER, ZUDP_MINIFRAME_ROLLUP_TIMER);
    }
    pump(200);
    if (!pPaneFrame->IsRolledUp())
        ok = false;
    photograph("floating-frame-rolled-up", pPaneFrame->m_hWnd);

    if (!PhotographTornOffMenu(photograph, pump, frame))
        ok = false;
    if (!PhotographDockPreviews(photograph, pump))
        ok = false;

    frame.DestroyWindow();
    return ok;
}
