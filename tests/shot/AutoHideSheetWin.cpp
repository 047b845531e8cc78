// The gallery's auto-hide strips and dialog bar: a library frame with
// auto-hidden panes on its left side (a group of two, the first active) and
// at its bottom, one of the strips' buttons hot; and a frame with a dialog
// bar of a label, an edit box and a button across its top, in the plain
// look and the visual-manager look; and a pane slid out of its strip over
// a frame, then the other pane's strip after the program renamed its pane.
#include "tests/shot/GallerySheets.h"
#include "tests/shot/GalleryPlainView.h"
#include "framework/win/BarStyles.h"
#include "framework/win/DC.h"
#include "ui/docking/ZUDPAutoHideBars.h"
#include "ui/docking/ZUDPBaseTabWnd.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A small pane icon of the gallery's own: a coloured tile with a white
// letter (the system's stock application icon is an empty window frame).
HICON MakePaneIcon(COLORREF colour, char letter)
{
    const int cx = std::max(g_uiEnvironment.m_smallIconWidth, 16);
    const int cy = std::max(g_uiEnvironment.m_smallIconHeight, 16);
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hColour = ::CreateCompatibleBitmap(hScreen, cx, cy);
    HBITMAP hMask = ::CreateBitmap(cx, cy, 1, 1, nullptr);
    HDC hdc = ::CreateCompatibleDC(hScreen);
    ::ReleaseDC(nullptr, hScreen);
    // The mask: the tile opaque (black), its rounded-off corners clear.
    HGDIOBJ hOld = ::SelectObject(hdc, hMask);
    RECT rect = {0, 0, cx, cy};
    ::FillRect(hdc, &rect, HBRUSH(::GetStockObject(WHITE_BRUSH)));
    ::SelectObject(hdc, ::GetStockObject(BLACK_BRUSH));
    ::SelectObject(hdc, ::GetStockObject(NULL_PEN));
    ::RoundRect(hdc, 0, 0, cx + 1, cy + 1, 5, 5);
    // The colour: the tile, a darker edge and the letter.
    ::SelectObject(hdc, hColour);
    ::FillRect(hdc, &rect, HBRUSH(::GetStockObject(BLACK_BRUSH)));
    HBRUSH hBrush = ::CreateSolidBrush(colour);
    HPEN hPen = ::CreatePen(PS_SOLID, 1, RGB(GetRValue(colour) / 2, GetGValue(colour) / 2, GetBValue(colour) / 2));
    HGDIOBJ hOldBrush = ::SelectObject(hdc, hBrush);
    HGDIOBJ hOldPen = ::SelectObject(hdc, hPen);
    ::RoundRect(hdc, 0, 0, cx, cy, 5, 5);
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, RGB(255, 255, 255));
    HGDIOBJ hOldFont = ::SelectObject(hdc, g_uiEnvironment.m_fontBold.m_hObject != nullptr
                                                ? g_uiEnvironment.m_fontBold.m_hObject
                                                : ::GetStockObject(DEFAULT_GUI_FONT));
    char text[2] = {letter, 0};
    ::DrawTextA(hdc, text, 1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(hdc, hOldFont);
    ::SelectObject(hdc, hOldPen);
    ::SelectObject(hdc, hOldBrush);
    ::SelectObject(hdc, hOld);
    ::DeleteObject(hPen);
    ::DeleteObject(hBrush);
    ::DeleteDC(hdc);
    ICONINFO info = {TRUE, 0, 0, hMask, hColour};
    HICON hIcon = ::CreateIconIndirect(&info);
    ::DeleteObject(hMask);
    ::DeleteObject(hColour);
    return hIcon;
}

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
    struct PaneSpec {
        const char* title;
        DWORD side;
        COLORREF colour;
    } specs[] = {{"Machines", CBRS_ALIGN_LEFT, RGB(38, 110, 190)},
                 {"Properties", CBRS_ALIGN_LEFT, RGB(200, 120, 30)},
                 {"Output", CBRS_ALIGN_BOTTOM, RGB(60, 150, 70)}};
    std::vector<HICON> icons;
    std::vector<std::unique_ptr<CZUDPDockingControlBar>> panes;
    std::vector<CZUDPAutoHideToolBar*> strips;
    // The strips go with the frame's window and still tell their panes.
    auto fail = [&] {
        frame.DestroyWindow();
        for (HICON hPaneIcon : icons)
            ::DestroyIcon(hPaneIcon);
        return false;
    };
    UINT nID = 700;
    for (const PaneSpec& spec : specs) {
        panes.push_back(std::make_unique<CZUDPDockingControlBar>());
        if (!panes.back()->CreateBar(spec.title, &frame, CRect(0, 0, 200, 150), FALSE, nID++, WS_CHILD | spec.side))
            return fail();
        icons.push_back(MakePaneIcon(spec.colour, spec.title[0]));
        panes.back()->SendMessage(WM_SETICON, ICON_SMALL, LPARAM(icons.back()));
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
    CGalleryPlainView view;
    view.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, manager.GetClientAreaRect(), &frame, 100);
    // The bottom strip's button hot.
    if (CZUDPAutoHideButton* pButton = strips[2]->FindButton(panes[2].get()))
        pButton->SetHighlighted(TRUE);
    frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pump(150);
    photograph("autohide-strips", frame.m_hWnd);
    view.DestroyWindow();
    frame.DestroyWindow();
    for (HICON hPaneIcon : icons)
        ::DestroyIcon(hPaneIcon);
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
    CGalleryPlainView view;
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

// A frame with auto-hide at its left and bottom: a pane pinned away at
// each side, the left one called up and slid out over the frame's view
// beside its strip, the bottom one behind its strip.
bool ShootSlidOutPane(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    CZUDPFrameWnd frame;
    if (!frame.CreateEx(0, nullptr, "Auto-hide pane slid out", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                        CRect(40, 40, 600, 420), nullptr, 0))
        return false;
    CZUDPDockManager& manager = *frame.GetDockManager();
    manager.EnableDocking(CBRS_ALIGN_ANY);
    if (!manager.EnableAutoHidePanes(CBRS_ALIGN_LEFT | CBRS_ALIGN_BOTTOM)) {
        frame.DestroyWindow();
        return false;
    }
    frame.RecalcLayout();
    struct PaneSpec {
        const char* title;
        DWORD side;
        CSize size;
        COLORREF colour;
    } specs[] = {{"Machines", CBRS_ALIGN_LEFT, CSize(200, 300), RGB(38, 110, 190)},
                 {"Output", CBRS_ALIGN_BOTTOM, CSize(400, 120), RGB(60, 150, 70)}};
    std::vector<HICON> icons;
    std::vector<std::unique_ptr<CZUDPDockingControlBar>> panes;
    std::vector<std::unique_ptr<CWnd>> lists;
    UINT nID = 720;
    for (const PaneSpec& spec : specs) {
        panes.push_back(std::make_unique<CZUDPDockingControlBar>());
        CZUDPDockingControlBar& pane = *panes.back();
        if (!pane.CreateBar(spec.title, &frame, CRect(CPoint(0, 0), spec.size), TRUE, nID++,
                            WS_CHILD | WS_VISIBLE | spec.side, 0x20, 0x0F) ||
            !pane.DockToFrameSide(spec.side, nullptr, FALSE)) {
            frame.DestroyWindow();
            return false;
        }
        icons.push_back(MakePaneIcon(spec.colour, spec.title[0]));
        pane.SendMessage(WM_SETICON, ICON_SMALL, LPARAM(icons.back()));
        // Something of the pane's own in its client area.
        CRect rectClient;
        pane.GetClientRect(&rectClient);
        lists.push_back(std::make_unique<CWnd>());
        lists.back()->CreateEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, rectClient, &pane,
                               1);
        lists.back()->SendMessage(WM_SETFONT, WPARAM(g_uiEnvironment.m_fontRegular.m_hObject), FALSE);
        for (const char* item : {"Press 1 (192.168.10.21)", "Press 2 (192.168.10.22)", "Oven (192.168.10.27)"})
            lists.back()->SendMessage(LB_ADDSTRING, 0, LPARAM(item));
        if (pane.SetAutoHideMode(TRUE, spec.side, nullptr, FALSE) == nullptr) {
            frame.DestroyWindow();
            return false;
        }
    }
    CGalleryPlainView view;
    view.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                  manager.GetClientAreaRect(), &frame, 100);
    view.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The left pane slides out, step by step as its timer would drive it;
    // it stays out whatever the cursor does meanwhile.
    CZUDPDockingControlBar& machines = *panes[0];
    machines.SuppressHideCheck(TRUE);
    machines.StartSlide(TRUE, TRUE);
    for (int i = 0; i < 100 && machines.IsSliding(); ++i)
        machines.SendMessage(WM_TIMER, machines.GetSlideTimer());
    if (CZUDPAutoHideToolBar* pStrip = machines.GetAutoHideStrip())
        pStrip->SetShowActivateFlag(TRUE);
    frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    pump(150);
    const BOOL bOut = machines.IsWindowVisible();
    photograph("autohide-slid-out", frame.m_hWnd);
    // The program renames the hidden bottom pane: its strip shows the new
    // name at its button's new length.
    auto stripWidth = [](CZUDPDockingControlBar& pane) {
        CRect rect;
        if (CZUDPAutoHideToolBar* pStrip = pane.GetAutoHideStrip())
            pStrip->GetWindowRect(&rect);
        return rect.Width();
    };
    CZUDPDockingControlBar& output = *panes[1];
    const int cxBefore = stripWidth(output);
    output.SetWindowText("Output of the last upload");
    pump(150);
    const BOOL bRenamed = stripWidth(output) > cxBefore;
    photograph("autohide-renamed-pane-strip", frame.m_hWnd);
    for (auto& list : lists)
        list->DestroyWindow();
    for (auto& pane : panes)
        pane->DestroyWindow();
    view.DestroyWindow();
    frame.DestroyWindow();
    for (HICON hPaneIcon : icons)
        ::DestroyIcon(hPaneIcon);
    return bOut && bRenamed;
}

} // namespace

bool ShootAutoHideSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    return ShootStrips(photograph, pump) && ShootDialogBar(photograph, pump, FALSE) &&
           ShootDialogBar(photograph, pump, TRUE) && ShootSlidOutPane(photograph, pump);
}
