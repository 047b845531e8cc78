// The gallery's button moved into a menu in customization mode: a library
// frame with a menu bar and a Tools toolbar at its bottom, the customization
// sheet open
// beside it; the toolbar's Upload button is pressed and carried by the drag
// loop over the File title, whose menu opens, and let go on the menu's last
// item.  The picture shows the frame, whose toolbar no longer shows the
// button, and File's menu, which holds it (moved, not copied).  The drag
// loop is the framework's seam, run as the system's would run it (the drop
// target under each point found as the drag comes to it, the thread's
// messages handled between the points).
#include "tests/shot/GalleryComposite.h"
#include "tests/shot/GalleryDockFrame.h"
#include "tests/shot/GallerySheets.h"

#include "framework/Seam.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/Ole.h"
#include "framework/win/WindowHelpers.h"
#include "tests/common/DragLoopWin.h"
#include "tests/common/PostedInputWin.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarDropSource.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/commandbars/customize/ZUDPToolbarCustomize.h"
#include "ui/docking/ZUDPFrameWnd.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr UINT kDragToolbarId = 91;
// MakeGalleryToolBar numbers the buttons' commands from the bar's id.
constexpr UINT kUploadCommand = kDragToolbarId * 100 + 1;

HMENU MakeDragGalleryMenu()
{
    HMENU hFile = ::CreatePopupMenu();
    ::AppendMenuA(hFile, MF_STRING, 43001, "&New");
    ::AppendMenuA(hFile, MF_STRING, 43002, "&Open...");
    ::AppendMenuA(hFile, MF_STRING, 43003, "&Save");
    HMENU hView = ::CreatePopupMenu();
    ::AppendMenuA(hView, MF_STRING, 43021, "&Machines");
    HMENU hMenu = ::CreateMenu();
    ::AppendMenuA(hMenu, MF_POPUP, (UINT_PTR)hFile, "&File");
    ::AppendMenuA(hMenu, MF_POPUP, (UINT_PTR)hView, "&View");
    return hMenu;
}

// File's open menu, null while it is closed.
CZUDPPopupMenu* OpenFileMenu(CZUDPMenuBar& bar)
{
    auto* pFile = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, bar.GetButtonAt(0));
    CZUDPPopupMenu* pPopup = pFile != nullptr ? pFile->openPopup : nullptr;
    return IsLiveWindow(pPopup) && pPopup->IsWindowVisible() ? pPopup : nullptr;
}

bool HoldsCommand(const CZUDPToolBar& bar, UINT nID)
{
    for (int i = 0; i < bar.GetCount(); ++i) {
        if (bar.GetButtonAt(i)->commandId == nID)
            return true;
    }
    return false;
}

// The button at the index carried along the points (each found as the drag
// comes to it, after the messages the points before brought were handled)
// and let go at the last; false when a point could not be found (the drag
// then ends by Escape there).
bool CarryButton(CZUDPToolBar& bar, int iButton, const std::vector<std::function<bool(CPoint&)>>& path,
                 const std::function<void(DWORD)>& pump)
{
    CPoint ptCursor;
    bool bFound = true;
    ScopedSeam<BOOL(POINT*)> cursor(g_frameworkSeams.cursorPos, [&](POINT* p) {
        *p = ptCursor;
        return TRUE;
    });
    // The press held past the drag delay: the drag begins.
    ScopedSeam<BOOL(HWND, const RECT*)> start(g_frameworkSeams.dragStartLoop, [](HWND, const RECT*) { return TRUE; });
    ScopedSeam<HRESULT(IDataObject*, IDropSource*, DWORD, DWORD*)> loop(
        g_frameworkSeams.dragLoop, [&](IDataObject* pData, IDropSource* pSource, DWORD dwOk, DWORD* pEffect) {
            std::vector<trovtest::DragStep> steps;
            for (size_t i = 0; i < path.size(); ++i) {
                trovtest::DragStep step{nullptr, POINT{0, 0}, DWORD(i + 1 < path.size() ? MK_LBUTTON : 0)};
                step.arrive = [&, i](trovtest::DragStep& at) {
                    pump(150);
                    CPoint pt;
                    if (!path[i](pt)) {
                        bFound = false;
                        at.escape = TRUE;
                        at.keyState = MK_LBUTTON;
                        return;
                    }
                    at.screenPoint = pt;
                    ptCursor = pt;


                };
                steps.push_back(std::move(step));
            }
            return trovtest::RunDragSteps(pData, pSource, dwOk, pEffect, steps, nullptr, &trovtest::DropTargetUnder);
        });
    const CPoint ptButton = bar.GetButtonAt(iButton)->rect.CenterPoint();
    ptCursor = ptButton;
    bar.ClientToScreen(&ptCursor);
    // The press, with the button held while the drag goes on.
    trovtest::HeldKey held(VK_LBUTTON);
    trovtest::PostPress(bar.m_hWnd, ptButton);
    pump(300);
    return bFound && g_toolbarDropSource.m_bDragBegan;
}

} // namespace

bool ShootCustomizeDragSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    const char* const name = "customize-button-moved-into-menu";
    // The bars take dragged buttons through their drop targets.
    AfxOleInit();
    CZUDPFrameWnd frame;
    if (!MakeGalleryDockFrame(frame, "TROVconf", CRect(20, 20, 620, 360)))
        return false;
    frame.m_hMenuDefault = MakeDragGalleryMenu();
    CZUDPMenuBar menuBar;
    CZUDPToolBar tools;
    if (!menuBar.CreateBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1) ||
        !MakeGalleryToolBar(tools, frame, kDragToolbarId, "Tools", {"Connect", "Upload", "Restart"})) {
        frame.DestroyWindow();
        return false;
    }
    menuBar.CreateFromMenu(frame.m_hMenuDefault, TRUE, TRUE);
    menuBar.SetDockableSides(CBRS_ALIGN_ANY);
    frame.DockBarAtSite(&menuBar, AFX_IDW_DOCKBAR_TOP, nullptr);
    // At the bottom, where File's menu does not hang over it.
    frame.DockBarAtSite(&tools, AFX_IDW_DOCKBAR_BOTTOM, nullptr);
    frame.RecalcLayout();
    pump(200);

    bool ok = false;
    auto* pSheet = new CZUDPToolbarCustomize(&frame, TRUE, 0);
    if (!pSheet->Create()) {
        delete pSheet;
    } else {
        pSheet->SetWindowPos(nullptr, 660, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        pSheet->ShowWindow(SW_SHOWNA);
        pump(300);
        // Upload, over File (its menu opens), onto the menu's last item.
        auto overFile = [&](CPoint& pt) {
            pt = menuBar.GetButtonAt(0)->rect.CenterPoint();
            menuBar.ClientToScreen(&pt);
            return true;
        };
        auto intoTheMenu = [&](CPoint& pt) {
            CZUDPPopupMenu* pMenu = OpenFileMenu(menuBar);
            CZUDPPopupMenuBar* pItems = pMenu != nullptr ? pMenu->GetMenuBar() : nullptr;
            if (pItems == nullptr || pItems->GetCount() == 0)
                return false;
            const CRect rectLast = pItems->GetButtonAt(pItems->GetCount() - 1)->rect;
            pt = CPoint(rectLast.CenterPoint().x, rectLast.bottom - 3);
            pItems->ClientToScreen(&pt);
            return true;
        };
        const bool bCarried = CarryButton(tools, 1, {overFile, overFile, overFile, intoTheMenu, intoTheMenu}, pump);
        // The drop closed File's menu: a click on its title opens it again
        // for editing.  The press ends as a click where the cursor is when
        // it is let go, so the cursor is on the title (the real one is
        // elsewhere).
        if (OpenFileMenu(menuBar) == nullptr) {
            const CPoint ptTitle = menuBar.GetButtonAt(0)->rect.CenterPoint();
            CPoint ptScreen = ptTitle;
            menuBar.ClientToScreen(&ptScreen);
            ScopedSeam<BOOL(POINT*)> cursor(g_frameworkSeams.cursorPos, [ptScreen](POINT* p) {
                *p = ptScreen;
                return TRUE;
            });
            trovtest::HeldKey held(VK_LBUTTON);
            trovtest::PostClickAt(menuBar.m_hWnd, ptTitle);
            pump(300);
        }
        CZUDPPopupMenu* pMenu = OpenFileMenu(menuBar);
        const bool bInMenu = pMenu != nullptr && pMenu->GetMenuBar()->FindCommandIndex(kUploadCommand) >= 0;
        const bool bLeft = !HoldsCommand(tools, kUploadCommand);
        ok = bCarried && bInMenu && bLeft;
        if (!ok)
            fprintf(stderr, "%s: carried %d, in File's menu %d, gone from the toolbar %d\n", name, int(bCarried),
                    int(bInMenu), int(bLeft));
        std::unique_ptr<CGalleryCompositeWnd> picture;
        if (pMenu != nullptr)
            picture = ComposeGalleryWindows({frame.m_hWnd, pMenu->m_hWnd});
        pump(100);
        photograph(name, picture != nullptr ? picture->m_hWnd : nullptr);
        if (picture != nullptr)
            picture->DestroyWindow();
        if (CZUDPPopupMenu* pOpen = OpenFileMenu(menuBar))
            pOpen->SendMessage(WM_CLOSE);
        pump(50);
        pSheet->DestroyWindow();  // the sheet deletes itself; customization ends
        pump(100);
    }
    tools.DestroyWindow();
    menuBar.DestroyWindow();
    frame.DestroyWindow();
    return ok;
}
