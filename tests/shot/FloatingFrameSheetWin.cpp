// The gallery's floating frames: a floating toolbar with its "Toolbar
// Options" caption button and that button's menu open, also with "Add or
// Remove Buttons" and the toolbar's list of its buttons open (the frame and
// its menus put together in one picture), the bar with a button hidden
// from that list and shown again, a frame unrolled and rolled up to its
// caption, the outline of a frame moved in outline
// mode, a pane dragged beside a docked pane and onto its caption (the
// docking outline and the tab outline), and a menu torn off as a floating
// bar.  The outline is drawn on
// the desktop, which no window's picture shows: its sheet is the frames'
// pictures put together where they stand on the screen, with the outline
// drawn over them as the desktop shows it (a halftone frame, inverted).
#include "tests/shot/GalleryComposite.h"
#include "tests/shot/GalleryDockFrame.h"
#include "tests/shot/GallerySheets.h"

#include "framework/Seam.h"
#include "framework/win/FrameworkSeams.h"
#include "tests/common/DrawingTest.h"
#include "ui/commandbars/ZUDPCommandBarsSeams.h"
#include "ui/commandbars/ZUDPControlBar.h"
#include "ui/commandbars/ZUDPCustomizeButton.h"
#include "ui/commandbars/ZUDPCustomizeMenuButton.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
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

// The program's frame of the floating toolbar: it handles the toolbar's
// commands and "Customize...", so that the idle update leaves them
// enabled.
constexpr UINT kOptionsToolbarId = 201;
constexpr UINT kOptionsCustomize = 32900;
class COptionsGalleryFrame : public CZUDPFrameWnd {
protected:
    void OnCommandOfTheToolbar(UINT) {}
    void OnCustomize() {}
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COptionsGalleryFrame, CZUDPFrameWnd)
    ON_COMMAND_RANGE(kOptionsToolbarId * 100, kOptionsToolbarId * 100 + 9, &COptionsGalleryFrame::OnCommandOfTheToolbar)
    ON_COMMAND(kOptionsCustomize, &COptionsGalleryFrame::OnCustomize)
END_MESSAGE_MAP()

// The floating toolbar's options menu open from its caption's button (shown
// pressed), "Add or Remove Buttons" and the toolbar's entry opened on the
// list of its buttons, after an idle pass: the picture shows the floating
// frame with the three menus.  False when a menu did not open, or the list
// does not show each button enabled and checked as the bar shows it, or
// "Customize..." reads greyed.
bool PhotographAddRemoveButtons(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump,
                                CZUDPFrameWnd& frame, CZUDPToolBar& toolbar, CZUDPMiniFrameWnd& floating,
                                CZUDPPopupMenu* pOptions)
{
    CZUDPPopupMenu* pAddRemove = OpenGalleryMenuItem(pOptions, 0);
    pump(100);
    CZUDPPopupMenu* pList = OpenGalleryMenuItem(pAddRemove, 0);
    pump(200);
    GalleryIdleUpdate(frame);
    pump(200);
    if (pList == nullptr || !::IsWindow(pList->GetSafeHwnd()))
        return false;
    bool ok = true;
    // A row for each of the toolbar's buttons, enabled and checked while it
    // shows; "Customize..." enabled.
    CZUDPPopupMenuBar* pRows = pList->GetMenuBar();
    int iRow = 0;
    for (int i = 0; i < toolbar.GetCount(); ++i) {
        CZUDPToolbarButton* pButton = toolbar.GetButtonAt(i);
        if (pButton->IsSeparator() || pButton->IsKindOf(RUNTIME_CLASS(CCustomizeButton)))
            continue;
        auto* pRow = DYNAMIC_DOWNCAST(CZUDPCustomizeMenuButton, pRows->GetButtonAt(iRow++));
        if (pRow == nullptr || pRow->commandId != pButton->commandId || !pRow->enabled ||
            (pRow->checked != FALSE) != (pButton->visible != FALSE))
            ok = false;
    }
    CZUDPToolbarButton* pCustomize = pAddRemove->GetMenuBar()->GetButtonAt(1);
    if (pCustomize == nullptr || pCustomize->commandId != kOptionsCustomize ||
        (pCustomize->style & TBBS_DISABLED) != 0)
        ok = false;
    std::unique_ptr<CGalleryCompositeWnd> picture =
        ComposeGalleryWindows({floating.m_hWnd, pOptions->m_hWnd, pAddRemove->m_hWnd, pList->m_hWnd});
    if (picture == nullptr)
        return false;
    pump(100);
    photograph("floating-toolbar-options-add-remove-buttons", picture->m_hWnd);
    picture->DestroyWindow();
    return ok;
}

// The floating toolbar's options list opened from its caption and the row
// of its second button clicked, then the menus closed: the bar as the
// click left it.  False when the list did not open.
bool ClickSecondButtonsRow(const std::function<void(DWORD)>& pump, CZUDPMiniFrameWnd& floating)
{
    floating.ShowCustomizeMenu(ZUDP_HIT_OPTIONS);
    pump(200);
    CZUDPPopupMenu* pOptions = g_activePopupMenu;
    CZUDPPopupMenu* pAddRemove = OpenGalleryMenuItem(pOptions, 0);
    pump(100);
    CZUDPPopupMenu* pList = OpenGalleryMenuItem(pAddRemove, 0);
    pump(200);
    if (pList == nullptr || !::IsWindow(pList->GetSafeHwnd()) || pList->CountItems() < 2)
        return false;
    CRect rectRow = pList->ItemAt(1)->Rect();
    pList->GetMenuBar()->ClientToScreen(&rectRow);
    const CPoint ptRow = rectRow.CenterPoint();
    PostGalleryMouse(WM_MOUSEMOVE, 0, ptRow);
    pump(50);
    PostGalleryMouse(WM_LBUTTONDOWN, MK_LBUTTON, ptRow);
    pump(50);
    PostGalleryMouse(WM_LBUTTONUP, 0, ptRow);
    pump(200);
    if (g_activePopupMenu != nullptr && ::IsWindow(g_activePopupMenu->GetSafeHwnd()))
        g_activePopupMenu->SendMessage(WM_CLOSE);
    pump(200);
    return true;
}

// The floating toolbar (wrapping its buttons at the width it was given)
// with its second button hidden from the options list, and with it shown
// again from the list: the bar narrower in the same row, then as wide as
// with every button shown, still one row.  False when the list did not
// open or the bar's size is not so.
bool PhotographButtonShownAgain(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump,
                                CZUDPToolBar& toolbar, CZUDPMiniFrameWnd& floating)
{
    CRect rectAllShown;
    floating.GetWindowRect(&rectAllShown);
    if (!ClickSecondButtonsRow(pump, floating))
        return false;
    CRect rectHidden;
    floating.GetWindowRect(&rectHidden);
    CZUDPToolbarButton* pSecond = toolbar.GetButtonAt(1);
    bool ok = pSecond != nullptr && !pSecond->visible && rectHidden.Width() < rectAllShown.Width() &&
              rectHidden.Height() == rectAllShown.Height();
    photograph("floating-toolbar-button-hidden", floating.m_hWnd);
    if (!ClickSecondButtonsRow(pump, floating))
        return false;
    CRect rectShown;
    floating.GetWindowRect(&rectShown);
    ok = ok && pSecond->visible && rectShown.Size() == rectAllShown.Size();
    photograph("floating-toolbar-button-shown-again", floating.m_hWnd);
    return ok;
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

    const auto [rectOutline, nWidth] = outlines.back();
    std::unique_ptr<CGalleryCompositeWnd> picture = ComposeGalleryWindows(
        {site.m_hWnd, floating.m_hWnd},
        [&](HDC hDC, const CPoint& ptOrigin) {
            CRect rect = rectOutline;
            rect.OffsetRect(-ptOrigin.x, -ptOrigin.y);
            DrawHalftoneFrame(hDC, rect, nWidth);
        },
        0, rectOutline);
    if (picture == nullptr)
        return false;
    pump(100);
    photograph("floating-frame-outline-move", picture->m_hWnd);
    picture->DestroyWindow();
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
    std::unique_ptr<CGalleryCompositeWnd> picture = ComposeGalleryWindows(
        {site.m_hWnd, floating.m_hWnd},
        [&](HDC hDC, const CPoint& ptOrigin) {
            for (const auto& [rect, nWidth] : outlines) {
                CRect rectOutline = rect;
                rectOutline.OffsetRect(-ptOrigin.x, -ptOrigin.y);
                DrawHalftoneFrame(hDC, rectOutline, nWidth);
            }
        },
        0);
    if (picture == nullptr)
        return false;
    pump(100);
    photograph(name, picture->m_hWnd);
    picture->DestroyWindow();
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
    COptionsGalleryFrame frame;
    if (!MakeGalleryDockFrame(frame, "Floating frames", CRect(40, 40, 560, 360)))
        return false;
    bool ok = true;

    // A floating toolbar with the overflow button: close and "Toolbar
    // Options" in its caption.
    CZUDPToolBar toolbar;
    if (!MakeGalleryToolBar(toolbar, frame, kOptionsToolbarId, "Machines", {"Find", "Upload", nullptr, "Restart", "Log"}))
        return false;
    toolbar.SetOverflowButton(TRUE, kOptionsCustomize, "Customize...");
    // Floating, it wraps its buttons at the width it was given, as a
    // program's toolbars commonly do.
    toolbar.ReplaceBarStyle(toolbar.GetBarStyle() | CBRS_SIZE_DYNAMIC);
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
        if (!PhotographAddRemoveButtons(photograph, pump, frame, toolbar, *pToolbarFrame, g_activePopupMenu))
            ok = false;
        if (g_activePopupMenu != nullptr && ::IsWindow(g_activePopupMenu->GetSafeHwnd()))
            g_activePopupMenu->SendMessage(WM_CLOSE);
    } else {
        ok = false;
    }
    pump(100);
    if (!PhotographButtonShownAgain(photograph, pump, toolbar, *pToolbarFrame))
        ok = false;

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
