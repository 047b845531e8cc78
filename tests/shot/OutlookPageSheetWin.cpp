// The gallery's Outlook pages: a frame with an Outlook bar of four pages
// whose active page holds large icon buttons, scrolled so that both scroll
// buttons show, with a hot button; the same page on a tiled background
// image, then with its down scroll button held across an idle update; and
// the navigation pane options dialog over the bar, with a page moved and
// one unchecked.
#include "tests/shot/GallerySheets.h"
#include "tests/shot/GalleryPlainView.h"
#include "framework/win/BarStyles.h"
#include "framework/win/WinApp.h"
#include "res/ui/controls.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/ribbon/ZUDPOutlookBar.h"
#include "ui/ribbon/ZUDPOutlookBarPane.h"
#include "ui/ribbon/ZUDPOutlookOptionsDlg.h"
#include "ui/ribbon/ZUDPOutlookWnd.h"

#include <memory>
#include <vector>

bool ShootOutlookPageSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    CZUDPFrameWnd frame;
    if (!frame.CreateEx(0, nullptr, "Outlook pages", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 520, 480), nullptr,
                        0))
        return false;
    frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    // The pages outlive the bar's window: the frame takes their windows.
    std::vector<std::unique_ptr<CZUDPOutlookBarPane>> pages;
    CZUDPOutlookBar bar;
    auto fail = [&] {
        frame.DestroyWindow();
        pump(50);
        return false;
    };
    if (!bar.CreateOutlookBar("Shortcuts", &frame, CRect(0, 0, 170, 400), 900, WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0))
        return fail();
    bar.SetWindowPos(nullptr, 0, 0, 170, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    CZUDPOutlookWnd* pWnd = bar.GetOutlookWnd();
    if (pWnd == nullptr)
        return fail();

    const LPCSTR icons[] = {IDI_APPLICATION, IDI_INFORMATION, IDI_WARNING, IDI_QUESTION, IDI_ERROR};
    const char* labels[] = {"Machines", "Discovered machines", "Warnings", "Help", "Stopped controllers",
                            "Firmware", "Backups", "Event log"};
    CZUDPOutlookBarPane::ResetSharedImages();
    UINT nID = 910;
    for (const char* title : {"Mail", "Shortcuts", "Folders", "Notes"}) {
        pages.push_back(std::make_unique<CZUDPOutlookBarPane>());
        CZUDPOutlookBarPane& page = *pages.back();
        if (!page.CreatePage(&bar, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, nID++, 0))
            return fail();
        page.SetWindowText(title);
        const int nButtons = pages.size() == 2 ? 8 : 3;
        for (int i = 0; i < nButtons; ++i)
            page.AddIconButton(::LoadIconA(nullptr, icons[i % 5]), labels[i], 950 + UINT(i), -1, TRUE);
        if (pWnd->AppendTab(&page, title, -1, TRUE) < 0)
            return fail();
    }
    CGalleryPlainView view;
    view.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(172, 0, 470, 400),
                  &frame, 100);
    pWnd->ActivateTab(1);
    CZUDPOutlookBarPane& active = *pages[1];
    active.ScrollDownOneButton();
    frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    pump(150);
    // The second visible button is hot: the cursor rests on it.
    if (active.GetCount() > 2) {
        CPoint ptHot = active.GetButtonAt(2)->rect.CenterPoint();
        active.ClientToScreen(&ptHot);
        ::SetCursorPos(ptHot.x, ptHot.y);
        active.ScreenToClient(&ptHot);
        active.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(ptHot.x, ptHot.y));
        active.UpdateWindow();
    }
    pump(100);
    photograph("outlook-page", frame.m_hWnd);

    ::SetCursorPos(0, 0);
    active.SendMessage(WM_MOUSELEAVE);
    active.SetBackImage(IDB_ZUDP_EDITLIST_NEW_HICOLOR);
    active.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pump(150);
    photograph("outlook-page-background", frame.m_hWnd);

    // The down scroll button held (pressed with the cursor on it) across
    // the frame's idle update: it stays pushed and enabled.  Its timer is
    // stopped at once, so the picture shows the press's one step only.
    {
        // Back at the first button: the press scrolls to the second one,
        // where both scroll buttons show.
        active.ScrollUpOneButton();
        pump(50);
        CZUDPButton& down = active.GetScrollDownButton();
        CRect rectDown;
        down.GetWindowRect(&rectDown);
        CPoint pt = rectDown.CenterPoint();
        ::SetCursorPos(pt.x, pt.y);
        down.ScreenToClient(&pt);
        ::PostMessageA(down.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
        ::PostMessageA(down.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        // The messages are taken one at a time until the press is in, and
        // the timer stops right then: a pump of a set time ran, on a loaded
        // machine, past the timer's period, and the held button stepped on
        // to the last button, where it hides.
        for (const DWORD start = ::GetTickCount(); !down.m_bDown && ::GetTickCount() - start < 5000;) {
            MSG msg;
            if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::Sleep(1);
                continue;
            }
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
        active.KillTimer(CZUDPOutlookBarPane::kScrollDownTimer);
        frame.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        frame.SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        pump(100);
        const bool bHeld = down.IsWindowVisible() && down.IsWindowEnabled() && down.m_bDown;
        if (bHeld)
            photograph("outlook-page-scroll-held", frame.m_hWnd);
        ::PostMessageA(down.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        pump(50);
        ::SetCursorPos(0, 0);
        if (!bHeld)
            return fail();
    }

    // The options dialog, modeless over the bar: "Notes" moved up, "Folders"
    // unchecked.
    {
        CZUDPOutlookOptionsDlg dlg(*pWnd);
        if (!dlg.Create(CZUDPOutlookOptionsDlg::IDD, pWnd))
            return fail();
        CRect rectDlg;
        dlg.GetWindowRect(&rectDlg);
        dlg.SetWindowPos(nullptr, 220, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        dlg.GetList().SetCurSel(3);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CZUDPOutlookOptionsDlg::kMoveUpId, BN_CLICKED),
                        LPARAM(dlg.GetDlgItem(int(CZUDPOutlookOptionsDlg::kMoveUpId))->m_hWnd));
        dlg.GetList().SetCheck(3, BST_UNCHECKED);
        dlg.ShowWindow(SW_SHOW);
        dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        pump(200);
        photograph("outlook-options", dlg.m_hWnd);
        dlg.DestroyWindow();
    }

    view.DestroyWindow();
    frame.DestroyWindow();
    pump(50);
    CZUDPOutlookBarPane::ResetSharedImages();
    return true;
}
