// The gallery's tabbed panes: a frame with three panes docked at its left
// as one tabbed pane (made the way a drop makes it: the first pane docked,
// the others put into it as tabs), its caption showing the active tab,
// then with the active tab's pane renamed by the program; and
// the same frame after one tab was floated out by a double click, and that
// tab's pane in its floating frame; then the tabbed pane floating, with
// the pin button its frame shows while the active tab's pane rolls up.
#include "tests/shot/GallerySheets.h"
#include "tests/shot/GalleryPlainView.h"
#include "framework/win/BarStyles.h"
#include "framework/win/DC.h"
#include "ui/docking/ZUDPBaseTabWnd.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <memory>
#include <vector>

bool ShootTabbedPaneSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    CZUDPFrameWnd frame;
    if (!frame.CreateEx(0, nullptr, "Tabbed pane", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 560, 400), nullptr,
                        0))
        return false;
    CZUDPDockManager& manager = *frame.GetDockManager();
    manager.EnableDocking(CBRS_ALIGN_ANY);
    HICON hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
    std::vector<std::unique_ptr<CZUDPDockingControlBar>> panes;
    auto fail = [&] {
        for (auto& pane : panes)
            if (pane->GetSafeHwnd() != nullptr)
                pane->DestroyWindow();
        frame.DestroyWindow();
        return false;
    };
    UINT nID = 820;
    for (const char* title : {"Machines", "Properties", "Log"}) {
        panes.push_back(std::make_unique<CZUDPDockingControlBar>());
        if (!panes.back()->CreateBar(title, &frame, CRect(0, 0, 220, 300), TRUE, nID++,
                                     WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT))
            return fail();
        panes.back()->SetDockableSides(CBRS_ALIGN_ANY);
        panes.back()->SendMessage(WM_SETICON, ICON_SMALL, LPARAM(hIcon));
    }
    if (!panes[0]->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE))
        return fail();
    CZUDPDockingControlBar* pHolder = nullptr;
    if (panes[1]->DockIntoTabs(panes[0].get(), ZUDP_DOCK_BY_TARGET, FALSE, &pHolder) != panes[1].get() ||
        pHolder == nullptr)
        return fail();
    if (panes[2]->DockIntoTabs(pHolder, ZUDP_DOCK_BY_TARGET, FALSE) != panes[2].get())
        return fail();
    auto* pTabbed = static_cast<CZUDPBaseTabbedBar*>(pHolder);
    pTabbed->GetTabWnd()->ActivateTab(1);
    frame.RecalcLayout();
    CGalleryPlainView view;
    view.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, manager.GetClientAreaRect(),
                  &frame, 100);
    frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    pump(150);
    photograph("tabbed-pane", frame.m_hWnd);

    // The program renames the active tab's pane: the tab and the caption
    // take the new name.
    panes[1]->SetWindowText("Machine properties");
    pump(150);
    CString strLabel;
    if (!pTabbed->GetTabWnd()->GetTabLabelText(1, strLabel) || strLabel != "Machine properties") {
        view.DestroyWindow();
        return fail();
    }
    photograph("tabbed-pane-renamed-tab", frame.m_hWnd);

    // "Log" floats out over the view; the tabbed pane keeps two tabs.
    CRect rectView;
    view.GetWindowRect(&rectView);
    panes[2]->GetRecentDockInfo().m_rectRecentFloatingRect =
        CRect(rectView.left + 40, rectView.top + 40, rectView.left + 240, rectView.top + 200);
    if (!pTabbed->GetTabWnd()->DetachTabPane(CZUDPBaseTabWnd::DetachByDoubleClick, 2, FALSE) ||
        pTabbed->GetTabCount() != 2 || panes[2]->GetParentMiniFrame(TRUE) == nullptr) {
        view.DestroyWindow();
        return fail();
    }
    frame.RecalcLayout();
    frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    panes[2]->GetParentMiniFrame(TRUE)->RedrawWindow(nullptr, nullptr,
                                                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW |
                                                         RDW_FRAME);
    pump(150);
    photograph("tabbed-pane-detached", frame.m_hWnd);
    photograph("tabbed-pane-floated-tab", panes[2]->GetParentMiniFrame(TRUE)->m_hWnd);

    // The tabbed pane floats too; "Properties" rolls up when floating: its
    // tab shows the frame's pin button, the other tab takes it away.
    panes[1]->SetControlBarStyle(panes[1]->GetControlBarStyle() | ZUDP_CBRS_AUTO_ROLLUP);
    pTabbed->GetTabWnd()->ActivateTab(0);
    if (!pTabbed->FloatBar(CRect(rectView.left + 260, rectView.top + 20, rectView.left + 480, rectView.top + 240),
                           ZUDP_DM_MENU, TRUE) ||
        pTabbed->GetParentMiniFrame(TRUE) == nullptr) {
        view.DestroyWindow();
        return fail();
    }
    CZUDPMiniFrameWnd* pGroupFrame = pTabbed->GetParentMiniFrame(TRUE);
    for (int nTab : {1, 0}) {
        pTabbed->GetTabWnd()->ActivateTab(nTab);
        pGroupFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        pump(100);
        photograph(nTab == 1 ? "tabbed-pane-floating-rolling-tab" : "tabbed-pane-floating-open-tab",
                   pGroupFrame->m_hWnd);
    }
    view.DestroyWindow();
    for (auto& pane : panes)
        if (pane->GetSafeHwnd() != nullptr)
            pane->DestroyWindow();
    frame.DestroyWindow();
    pump(50);
    return true;
}
