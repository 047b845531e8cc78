// The gallery's application frame (the frame of the library's whole-frame
// tests): as made, after it was made very small and large again, and after
// its state was saved, the frame made again and the state loaded; then as
// a user arranged it (a pane pinned to its side, one docked as a tab,
// another tab chosen) and as it comes back at the next start; and with the
// tabbed pane pinned at the right and a pane pinned at the top, before the
// close and at the next start (the strips at the right begin below the top
// strip).  The state goes below a gallery key of the test company, removed
// afterwards.
#include "tests/shot/GallerySheets.h"

#include "tests/common/ui/ApplicationFrame.h"
#include "ui/docking/ZUDPAutoHideBars.h"
#include "ui/docking/ZUDPBaseTabWnd.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"

#include <commctrl.h>

#include <cstdio>
#include <initializer_list>

namespace {

const char kGalleryCompany[] = "TROVconf Tests\\Gallery application frame";

void RedrawApplication(trovtest::ApplicationFrame& app, const std::function<void(DWORD)>& pump)
{
    app.Frame().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    pump(150);
}

// Paints only what the frame's windows left to be painted: the picture
// shows what a user sees after the change (a part no window invalidated
// keeps its old picture).
void PaintWhatIsPending(trovtest::ApplicationFrame& app, const std::function<void(DWORD)>& pump)
{
    pump(150);
    app.Frame().RedrawWindow(nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
    pump(50);
}

// The frame's Machines and Output panes hold no window, and an empty pane
// shows the same face colour as the frame around it: in a picture only its
// caption stands out, as if the pane were shrunk to it.  Here each is
// filled with a list that follows the pane's size, so that the pictures
// show where the panes end (and a pane that did shrink shows it).
LRESULT CALLBACK FollowPaneSize(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR dwList)
{
    if (message == WM_SIZE)
        ::MoveWindow(HWND(dwList), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    else if (message == WM_NCDESTROY)
        ::RemoveWindowSubclass(hWnd, FollowPaneSize, 0);
    return ::DefSubclassProc(hWnd, message, wParam, lParam);
}

bool FillPane(CWnd& pane, std::initializer_list<const char*> lines)
{
    CRect rect;
    pane.GetClientRect(&rect);
    HWND hList = ::CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, 0, 0, rect.Width(),
                                   rect.Height(), pane.m_hWnd, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    if (hList == nullptr)
        return false;
    ::SendMessageA(hList, WM_SETFONT, WPARAM(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    for (const char* line : lines)
        ::SendMessageA(hList, LB_ADDSTRING, 0, LPARAM(line));
    return ::SetWindowSubclass(pane.m_hWnd, FollowPaneSize, 0, DWORD_PTR(hList)) != FALSE;
}

bool MakeApplication(trovtest::ApplicationFrame& app, const CRect& rect)
{
    return app.Make(rect) &&
           FillPane(app.Machines(), {"192.168.1.20   Press line 1", "192.168.1.21   Press line 2",
                                     "192.168.1.30   Packing"}) &&
           FillPane(app.Output(), {"Connected to 192.168.1.20", "Firmware 4.2 read"});
}

// The user pins Output to the bottom, docks Machines as a third tab beside
// Properties and Events and chooses the Events tab; false when one of them
// did not happen.
bool ArrangeAsAUser(trovtest::ApplicationFrame& app)
{
    if (app.Output().SetAutoHideMode(TRUE, CBRS_ALIGN_BOTTOM, nullptr, FALSE) == nullptr ||
        app.Machines().DockIntoTabs(&app.Properties(), ZUDP_DOCK_BY_TARGET, FALSE) != &app.Machines())
        return false;
    auto* pTabs = DYNAMIC_DOWNCAST(CZUDPBaseTabWnd, app.Events().GetParent());
    if (pTabs == nullptr || !pTabs->ActivateTab(pTabs->FindTabByWindow(app.Events().m_hWnd)))
        return false;
    // Docked by the program, not by a drag: the frame lays itself out anew
    // as it does at the end of the user's drag.
    app.Frame().RecalcLayout();
    return true;
}

// The user docks Output at the top and pins it there, and pins the tabbed
// pane of Properties and Events at the right; false when one of them did
// not happen.
bool PinRightAndTop(trovtest::ApplicationFrame& app)
{
    auto* pTabs = DYNAMIC_DOWNCAST(CZUDPBaseTabWnd, app.Properties().GetParent());
    auto* pTabbed = pTabs != nullptr ? DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, pTabs->GetParent()) : nullptr;
    if (pTabbed == nullptr || !app.Output().DockToFrameSide(CBRS_ALIGN_TOP, nullptr, FALSE))
        return false;
    app.Frame().RecalcLayout();
    if (app.Output().SetAutoHideMode(TRUE, CBRS_ALIGN_TOP, nullptr, FALSE) == nullptr)
        return false;
    // Every tab leaves on a strip of its own and the emptied tabbed pane
    // goes: the answer is no strip then, and the panes tell.
    pTabbed->SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT, nullptr, FALSE);
    if (!app.Properties().IsAutoHideMode() || !app.Events().IsAutoHideMode())
        return false;
    app.Frame().RecalcLayout();
    return true;
}

// Whether Output's strip lies at the top and those of Properties and Events
// at the right, beginning below it; says what is wrong when not.
bool StripsAtTheRightBelowTheTop(trovtest::ApplicationFrame& app, const char* when)
{
    auto stripOf = [](CZUDPDockingControlBar& pane, CRect& rect) {
        CZUDPAutoHideToolBar* pStrip = pane.IsAutoHideMode() ? pane.GetAutoHideStrip() : nullptr;
        if (pStrip == nullptr || !pStrip->IsWindowVisible())
            return false;
        pStrip->GetWindowRect(&rect);
        return true;
    };
    CRect rectTop, rectProperties, rectEvents, rectClient;
    if (!stripOf(app.Output(), rectTop) || !stripOf(app.Properties(), rectProperties) ||
        !stripOf(app.Events(), rectEvents)) {
        fprintf(stderr, "%s: a pane is not pinned, or its strip does not show\n", when);
        return false;
    }
    app.Frame().GetClientRect(&rectClient);
    app.Frame().ClientToScreen(&rectClient);
    const bool bRight = rectProperties.right >= rectClient.right - 2 && rectEvents.right >= rectClient.right - 2;
    const bool bBelow = rectProperties.top >= rectTop.bottom && rectEvents.top >= rectTop.bottom;
    if (!bRight || !bBelow)
        fprintf(stderr, "%s: the top strip (%ld, %ld)-(%ld, %ld), the right strips from (%ld, %ld) and (%ld, %ld)\n",
                when, rectTop.left, rectTop.top, rectTop.right, rectTop.bottom, rectProperties.left,
                rectProperties.top, rectEvents.left, rectEvents.top);
    return bRight && bBelow;
}

// The tabbed pane pinned at the right and Output at the top, before the
// close and after the next start.
bool ShootPinnedRightAndTop(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump,
                            const CString& strKey)
{
    ::RegDeleteTreeA(HKEY_CURRENT_USER, strKey);
    trovtest::ApplicationFrame app(kGalleryCompany);
    const CRect rect(40, 40, 840, 640);
    if (!MakeApplication(app, rect) || !PinRightAndTop(app))
        return false;
    RedrawApplication(app, pump);
    bool ok = StripsAtTheRightBelowTheTop(app, "application-frame-pinned-right-and-top");
    photograph("application-frame-pinned-right-and-top", app.Frame().m_hWnd);
    if (!app.SaveState())
        return false;
    app.Destroy();
    if (!MakeApplication(app, rect) || !app.LoadState())
        return false;
    PaintWhatIsPending(app, pump);
    ok = StripsAtTheRightBelowTheTop(app, "application-frame-pinned-right-and-top-after-restart") && ok;
    photograph("application-frame-pinned-right-and-top-after-restart", app.Frame().m_hWnd);
    return ok;
}

} // namespace

bool ShootApplicationFrameSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    const CString strKey = CString("Software\\") + kGalleryCompany;
    ::RegDeleteTreeA(HKEY_CURRENT_USER, strKey);
    bool ok = false;
    {
        trovtest::ApplicationFrame app(kGalleryCompany);
        const CRect rect(40, 40, 840, 640);
        if (MakeApplication(app, rect)) {
            RedrawApplication(app, pump);
            photograph("application-frame", app.Frame().m_hWnd);
            app.Frame().SetWindowPos(nullptr, 0, 0, 140, 100, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
            pump(100);
            app.Frame().SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(),
                                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
            PaintWhatIsPending(app, pump);
            photograph("application-frame-small-and-back", app.Frame().m_hWnd);
            if (app.SaveState()) {
                app.Destroy();
                if (MakeApplication(app, rect) && app.LoadState()) {
                    PaintWhatIsPending(app, pump);
                    photograph("application-frame-reloaded", app.Frame().m_hWnd);
                    if (ArrangeAsAUser(app)) {
                        RedrawApplication(app, pump);
                        photograph("application-frame-arranged", app.Frame().m_hWnd);
                        if (app.SaveState()) {
                            app.Destroy();
                            if (MakeApplication(app, rect) && app.LoadState()) {
                                RedrawApplication(app, pump);
                                photograph("application-frame-arranged-after-restart", app.Frame().m_hWnd);
                                ok = true;
                            }
                        }
                    }
                }
            }
        }
    }
    ok = ShootPinnedRightAndTop(photograph, pump, strKey) && ok;
    ::RegDeleteTreeA(HKEY_CURRENT_USER, strKey);
    ::RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TROVconf Tests");
    pump(50);
    return ok;
}
