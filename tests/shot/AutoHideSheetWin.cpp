// The gallery's auto-hide strips and dialog bar: a library frame with
// auto-hidden panes on its left side (a group of two, the first active) and
// at its bottom, one of the strips' buttons hot; and a frame with a dialog
// bar of a label, an edit box and a button across its top, in the plain
// look and the visual-manager look.
#include "tests/shot/GallerySheets.h"
#include "framework/win/BarStyles.h"
#include "framework/win/DC.h"
#include "ui/docking/ZUDPAutoHideBars.h"
#include "ui/docking/ZUDPBaseTabWnd.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <memory>
#include <vector>

namespace {

// The frame's view: the window colour, so the strips stand out.
class CAutoHideSheetView : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            CPaintDC dc(this);
            CRect rect;
            GetClientRect(&rect);
            dc.FillSolidRect(&rect, g_uiEnvironment.m_colorWindow);
            return 0;
        }
        if (message == WM_ERASEBKGND)
            return TRUE;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

bool ShootStrips(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    CZUDPFrameWnd frame;
    if (!frame.CreateEx(0, nullptr, "Auto-hide strips", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 560, 380),
                        nullptr, 0))
        return false;
    CZUDPDockManager& manager = *frame.GetDockManager();
    if (!manager.EnableAutoHidePanes(CBRS_ALIGN_LEFT | CBRS_ALIGN_BOTTOM)) {
        frame.DestroyWindow();
        return false;
    }
    HICON hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
    struct PaneSpec {
        const char* title;
        DWORD side;
    } specs[] = {{"Machines", CBRS_ALIGN_LEFT}, {"Properties", CBRS_ALIGN_LEFT}, {"Output", CBRS_ALIGN_BOTTOM}};
    std::vector<std::unique_ptr<CZUDPDockingControlBar>> panes;
    std::vector<CZUDPAutoHideToolBar*> strips;
    // The strips go with the frame's window and still tell their panes.
    auto fail = [&] {
        frame.DestroyWindow();
        return false;
    };
    UINT nID = 700;
    for (const PaneSpec& spec : specs) {
        panes.push_back(std::make_unique<CZUDPDockingControlBar>());
        if (!panes.back()->CreateBar(spec.title, &frame, CRect(0, 0, 200, 150), FALSE, nID++, WS_CHILD | spec.side))
            return fail();
        panes.back()->SendMessage(WM_SETICON, ICON_SMALL, LPARAM(hIcon));
        CZUDPAutoHideToolBar* pStrip = manager.AddAutoHideBar(panes.back().get());
        if (pStrip == nullptr)
            return fail();
        strips.push_back(pStrip);
    }
    // The two left panes were tabs of one pane: a group, the first active.
    strips[0]->SetGroupMarks(TRUE, FALSE);
    strips[1]->SetGroupMarks(FALSE, TRUE);
    strips[0]->SetShowActivateFlag(TRUE);
    frame.RecalcLayout();
    CRect rectClient;
    frame.GetClientRect(&rectClient);
    CAutoHideSheetView view;
    view.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, manager.GetClientAreaRect(), &frame, 100);
    // The bottom strip's button hot.
    if (CZUDPAutoHideButton* pButton = strips[2]->FindButton(panes[2].get()))
        pButton->SetHighlighted(TRUE);
    frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pump(150);
    photograph("autohide-strips", frame.m_hWnd);
    view.DestroyWindow();
    frame.DestroyWindow();
    return true;
}

bool ShootDialogBar(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump, BOOL bLook)
{
    CZUDPFrameWnd frame;
    if (!frame.CreateEx(0, nullptr, "Dialog bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 520, 240), nullptr,
                        0))
        return false;
    CRect rectClient;
    frame.GetClientRect(&rectClient);
    // The view below the bar, which lies across the top.
    CAutoHideSheetView view;
    view.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                  CRect(0, 44, rectClient.right, rectClient.bottom), &frame, 100);
    CZUDPDialogBar bar;
    bar.EnableVisualManagerStyle(bLook);
    if (!bar.CreateBar("Connection", &frame, CRect(0, 0, rectClient.Width(), 44), FALSE, 701,
                       WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0x20, 0x0B)) {
        frame.DestroyWindow();
        return false;
    }
    bar.SetWindowPos(&CWnd::wndTop, 0, 0, rectClient.Width(), 44, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    CRect rectBar;
    bar.GetClientRect(&rectBar);
    const int y = (rectBar.Height() - 22) / 2;
    CWnd label, edit, button;
    label.CreateEx(0, "STATIC", "Address:", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, CRect(8, y, 70, y + 22), &bar,
                   1001);
    edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "192.168.10.27", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                  CRect(74, y, 260, y + 22), &bar, 1002);
    button.CreateEx(0, "BUTTON", "Connect", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(268, y, 350, y + 22), &bar,
                    1003);
    for (CWnd* pControl : {&label, &edit, &button})
        pControl->SendMessage(WM_SETFONT, WPARAM(g_uiEnvironment.m_fontRegular.m_hObject), TRUE);
    frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    pump(150);
    photograph(bLook ? "dialog-bar-themed" : "dialog-bar", frame.m_hWnd);
    bar.DestroyWindow();
    view.DestroyWindow();
    frame.DestroyWindow();
    return true;
}

} // namespace

bool ShootAutoHideSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    return ShootStrips(photograph, pump) && ShootDialogBar(photograph, pump, FALSE) &&
           ShootDialogBar(photograph, pump, TRUE);
}
