// The gallery's toolbars: a docked toolbar with normal, hot, pressed,
// checked and disabled buttons; the same buttons with text labels; a
// floating toolbar wrapped into rows; a docked toolbar too short for its
// buttons with the overflow chevron, its options drop-down and the "Add
// or Remove Buttons" list; and a toolbar in customization mode with its
// selected button and the insertion mark, the mark a dragged button shows,
// and a button's customization menu.
#include "tests/shot/GalleryDockFrame.h"
#include "tests/shot/GallerySheets.h"

#include "framework/win/Ole.h"
#include "ui/commandbars/ZUDPCustomizeButton.h"
#include "ui/commandbars/ZUDPDropDownToolbarButton.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPTabbedToolbar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPTabWnd.h"

#include <memory>
#include <vector>

namespace {

const std::vector<LPCTSTR> kToolbarCaptions = {"Open", "Save", nullptr, "Cut", "Copy", "Paste", nullptr,
                                                "Print", "Find", "Help"};

// A toolbar that keeps its hot button when the mouse leaves: the virtual
// display's pointer is elsewhere, and the picture should show the button
// the mouse was moved over.
class CKeepHotToolBar : public CZUDPToolBar {
public:
    BOOL KeepsHotOnMouseLeave() const override { return TRUE; }
};

void RepaintNow(CWnd& wnd)
{
    wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME | RDW_ALLCHILDREN);
}

// The overflow button's drop-down of a toolbar too short for its buttons:
// the hidden buttons, then "Add or Remove Buttons" opened on the
// toolbar's list of rows.
bool ShootOptionsDropDown(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump,
                          CZUDPToolBar& bar)
{
    CCustomizeButton* pOverflow = bar.GetOverflowButton();
    if (pOverflow == nullptr || !pOverflow->OpenPopupMenu(&bar) || pOverflow->openPopup == nullptr) {
        photograph("toolbar-options-dropdown", nullptr);
        return false;
    }
    CZUDPPopupMenu* pOptions = pOverflow->openPopup;
    pump(200);
    photograph("toolbar-options-dropdown", pOptions->m_hWnd);
    CZUDPPopupMenu* pAddRemove = OpenGalleryMenuItem(pOptions, pOptions->GetMenuBar()->GetCount() - 1);
    CZUDPPopupMenu* pRows = OpenGalleryMenuItem(pAddRemove, 0);
    bool bShown = pRows != nullptr;
    if (bShown) {
        pump(300);
        photograph("toolbar-add-remove-buttons", pRows->m_hWnd);
    } else {
        photograph("toolbar-add-remove-buttons", nullptr);
    }
    pOptions->SendMessage(WM_CLOSE);
    pump(100);
    return bShown;
}

// A button of the toolbar dragged in customization to the place before
// another one: the bar's drop target shows where it would land.
void ShootDragInsertionMark(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump,
                            CZUDPToolBar& bar, int iDragged, int iBefore)
{
    COleDataSource data;
    IDropTarget* pTarget = bar.m_DropTarget.GetDropTarget();
    CZUDPToolbarButton* pButton = bar.GetButtonAt(iDragged);
    if (pTarget == nullptr || pButton == nullptr || !pButton->ExportDragData(data)) {
        photograph("toolbar-customization-drag", nullptr);
        return;
    }
    CRect rectBefore;
    bar.GetItemRect(iBefore, &rectBefore);
    CPoint pt(rectBefore.left + 2, rectBefore.CenterPoint().y);
    bar.ClientToScreen(&pt);
    DWORD effect = DROPEFFECT_MOVE | DROPEFFECT_COPY;
    pTarget->DragEnter(data.GetDataObject(), MK_LBUTTON, POINTL{pt.x, pt.y}, &effect);
    effect = DROPEFFECT_MOVE | DROPEFFECT_COPY;
    pTarget->DragOver(MK_LBUTTON, POINTL{pt.x, pt.y}, &effect);
    pump(200);
    photograph("toolbar-customization-drag", bar.m_hWnd);
    pTarget->DragLeave();
}

// A tabbed toolbar docked at the bottom with its second tab shown, and a
// drop-down button's window open with a command that is off, after the
// frame's idle update.
bool ShootTabbedAndDropDown(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump,
                            CZUDPFrameWnd& frame)
{
    CZUDPTabbedToolbar tabbed;
    CZUDPToolBar standard, edit, host;
    CZUDPDropDownToolBar shapes;
    if (!tabbed.CreateTabbedBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, 85, ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK) ||
        !MakeGalleryToolBar(standard, frame, 86, "Standard", {"Open", "Save", nullptr, "Print"}) ||
        !MakeGalleryToolBar(edit, frame, 87, "Edit", {"Cut", "Copy", "Paste"}) ||
        !MakeGalleryToolBar(host, frame, 88, "Shapes", {}) || !shapes.CreateBar(&frame, WS_CHILD | CBRS_ALIGN_TOP, 89))
        return false;
    tabbed.SetDockableSides(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    tabbed.AddTab(&standard);
    tabbed.AddTab(&edit, TRUE, FALSE);
    frame.DockBarAtSite(&tabbed, AFX_IDW_DOCKBAR_BOTTOM, nullptr);
    tabbed.GetTabWnd()->ActivateTab(1);

    shapes.SetOwner(&frame);
    shapes.InsertButton(new CZUDPToolbarButton(8901, -1, "Line"));
    shapes.InsertButton(new CZUDPToolbarButton(8902, -1, "Arrow"));
    shapes.InsertButton(new CZUDPToolbarButton(8903, -1, "Box"));
    shapes.ChangeButtonStyle(1, TBBS_DISABLED);
    auto* pButton = new CZUDPDropDownToolbarButton("Shapes", &shapes);
    host.InsertButton(pButton);
    host.RecalcLayoutNow();
    frame.DockBarAtSite(&host, AFX_IDW_DOCKBAR_TOP, nullptr);
    frame.RecalcLayout();
    const bool bDropped = pButton->DropDownToolbar(&host) != FALSE && pButton->openFrame != nullptr;
    // Commands that have no handler are left as they are: the gallery's
    // frame handles none.
    GalleryIdleUpdate(frame, FALSE);
    RepaintNow(frame);
    pump(300);
    photograph("toolbar-tabbed", tabbed.m_hWnd);
    if (bDropped) {
        RepaintNow(*pButton->openFrame);
        pump(200);
        photograph("toolbar-drop-down-window", pButton->openFrame->m_hWnd);
        pButton->openFrame->DestroyWindow();
    }
    host.DestroyWindow();
    shapes.DestroyWindow();
    tabbed.DestroyWindow();
    frame.RecalcLayout();
    return bDropped;
}

} // namespace

bool ShootToolBarSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    // The toolbars take dragged buttons through their drop targets.
    AfxOleInit();
    CZUDPFrameWnd frame;
    if (!MakeGalleryDockFrame(frame, "Toolbars", CRect(40, 40, 600, 330)))
        return false;
    CKeepHotToolBar states;
    CZUDPToolBar labels, overflow;
    if (!MakeGalleryToolBar(states, frame, 81, "States", kToolbarCaptions) ||
        !MakeGalleryToolBar(labels, frame, 82, "Labels", {"Open", "Save", nullptr, "Print"}) ||
        !MakeGalleryToolBar(overflow, frame, 83, "Overflow", kToolbarCaptions))
        return false;
    overflow.SetOverflowButton(TRUE, 899, "Customize...", TRUE);
    frame.DockBarAtSite(&states, AFX_IDW_DOCKBAR_TOP, nullptr);
    frame.DockBarAtSite(&labels, AFX_IDW_DOCKBAR_TOP, nullptr);
    frame.DockBarAtSite(&overflow, AFX_IDW_DOCKBAR_LEFT, nullptr);
    labels.ShowTextLabels(TRUE);
    frame.RecalcLayout();

    // Hot (the mouse over it), pressed, checked, disabled, checked and
    // disabled.
    states.ChangeButtonStyle(3, TBBS_PRESSED);
    states.ChangeButtonStyle(4, TBBS_CHECKBOX | TBBS_CHECKED);
    states.ChangeButtonStyle(5, TBBS_DISABLED);
    states.ChangeButtonStyle(7, TBBS_DISABLED | TBBS_CHECKED);
    CRect rectHot;
    states.GetItemRect(1, &rectHot);
    states.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rectHot.CenterPoint().x, rectHot.CenterPoint().y));

    // The vertical bar is cut short: its last buttons go to the chevron.
    CZUDPDockBar* pLeft = overflow.GetParentDockBar();
    CRect rectOverflow;
    overflow.GetWindowRect(&rectOverflow);
    if (pLeft != nullptr) {
        pLeft->ScreenToClient(&rectOverflow);
        overflow.SetWindowPos(nullptr, rectOverflow.left, rectOverflow.top, rectOverflow.Width(), 120,
                              SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RepaintNow(frame);
    pump(300);
    photograph("toolbar-docked-states", frame.m_hWnd);
    photograph("toolbar-states", states.m_hWnd);
    photograph("toolbar-text-labels", labels.m_hWnd);
    photograph("toolbar-overflow", overflow.m_hWnd);

    // Customization: the second button selected, the insertion mark before
    // the fifth.
    const BOOL bCustomize = g_customizeMode;
    g_customizeMode = TRUE;
    g_customizeSelectedBar = &states;
    states.SetSelectedIndex(1);
    CRect rectMark;
    states.GetItemRect(4, &rectMark);
    rectMark = CRect(rectMark.left - 3, rectMark.top + 1, rectMark.left + 3, rectMark.bottom - 1);
    states.SetInsertionMark(4, rectMark);
    RepaintNow(states);
    pump(200);
    photograph("toolbar-customization", states.m_hWnd);
    states.SetInsertionMark(-1, CRect());
    states.SetSelectedIndex(-1);
    RepaintNow(states);

    // The mark a button dragged before the fourth one shows, and the
    // customization menu of the second button.
    ShootDragInsertionMark(photograph, pump, states, 0, 4);
    const bool bContextMenu = PhotographMenuWhileOpen(photograph, "toolbar-button-context-menu", [&] {
        CRect rectButton;
        states.GetItemRect(1, &rectButton);
        CPoint pt = rectButton.CenterPoint();
        states.ClientToScreen(&pt);
        states.SendMessage(WM_CONTEXTMENU, WPARAM(states.m_hWnd), MAKELPARAM(pt.x, pt.y));
    });
    states.SetSelectedIndex(-1);
    g_customizeSelectedBar = nullptr;
    g_customizeMode = bCustomize;
    RepaintNow(states);

    const bool bOptions = ShootOptionsDropDown(photograph, pump, overflow);
    const bool bTabbed = ShootTabbedAndDropDown(photograph, pump, frame);

    // Floating, wrapped into three rows.
    CZUDPToolBar floating;
    if (!MakeGalleryToolBar(floating, frame, 84, "Floating", kToolbarCaptions))
        return false;
    frame.DockBarAtSite(&floating, AFX_IDW_DOCKBAR_BOTTOM, nullptr);
    floating.FloatBar(CRect(620, 120, 720, 260), ZUDP_DM_MENU, TRUE);
    bool bFloated = false;
    if (CZUDPMiniFrameWnd* pMiniFrame = floating.GetParentMiniFrame()) {
        // Sized freely: the bar wraps for its most recent width.
        floating.ReplaceBarStyle(floating.GetBarStyle() | CBRS_SIZE_DYNAMIC);
        floating.SetMRUWidth(4 * floating.GetColumnWidth());
        pMiniFrame->SizeToHostedBar();
        floating.PositionButtons();
        RepaintNow(*pMiniFrame);
        pump(300);
        photograph("toolbar-floating-wrapped", pMiniFrame->m_hWnd);
        bFloated = true;
    }

    floating.DestroyWindow();
    states.DestroyWindow();
    labels.DestroyWindow();
    overflow.DestroyWindow();
    frame.DestroyWindow();
    return bFloated && bContextMenu && bOptions && bTabbed;
}
