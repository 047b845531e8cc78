// The popups ribbon content opens: a collapsed panel shown whole, a
// button's sub-items, a minimized ribbon's category.
#include "ui/ribbon/ZUDPRibbonPopups.h"

#include "framework/win/DC.h"
#include "framework/win/WindowHelpers.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonMeasureDC.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"

#include <algorithm>

CWnd* RibbonPopupOwnerOf(CWnd* pWnd)
{
    // Not the modal dialogs' form of the question, which disables the
    // window at the root of the owners while the dialog runs: disabled,
    // even for a moment, the frame loses the keyboard focus for good, and
    // the keys the user types next reach no window of the program.
    CWnd* pOwner = CWnd::GetSafeOwner(pWnd);
    return pOwner != nullptr ? pOwner : pWnd;
}

namespace {

// A popup opened from a right-to-left window grows leftwards from x: the
// popup does so by itself when its owner lays out right to left too,
// otherwise it is right-aligned at x.
// A right-aligned popup ends on the pixel at x: x becomes the last pixel
// of the edge it aligns to.
int GrowLeftwardsWhenRightToLeft(CZUDPPopupMenu* pPopup, CWnd* pOwner, BOOL bRightToLeft, int x)
{
    if (bRightToLeft && !(IsLiveWindow(pOwner) && (pOwner->GetExStyle() & WS_EX_LAYOUTRTL) != 0))
        pPopup->m_bRightAlign = TRUE;
    return pPopup->m_bRightAlign ? x - 1 : x;
}

// Shows the popup below rectScreen (the opener's place on the screen, or
// the row it hangs from), from its left edge (its right edge right to
// left), linked with its opener both ways. Null when the popup could not
// be made (it has deleted itself) or the opener's window went meanwhile.
CZUDPRibbonPanelMenu* ShowBelow(CZUDPRibbonPanelMenu* pPopup, CZUDPBaseRibbonElement* pOpener, CWnd* pParentWnd,
                                const CRect& rectScreen)
{
    const BOOL bRightToLeft = (pParentWnd->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    pPopup->AttachRibbonElement(pOpener);
    const HWND hWndParent = pParentWnd->GetSafeHwnd();
    CWnd* pOwner = RibbonPopupOwnerOf(pParentWnd);
    const int x = GrowLeftwardsWhenRightToLeft(pPopup, pOwner, bRightToLeft,
                                               bRightToLeft ? rectScreen.right : rectScreen.left);
    if (!pPopup->CreatePopup(pOwner, x, rectScreen.bottom, nullptr, FALSE, TRUE))
        return nullptr;
    if (!::IsWindow(hWndParent))
        return nullptr;
    pOpener->SetDroppedDownMenu(pPopup);
    return pPopup;
}

}  // namespace

// ---------------------------------------------------------------------------
// A collapsed panel

CZUDPPopupMenu* CZUDPRibbonPanel::ShowPopup(CZUDPRibbonDefaultPanelButton* pButton)
{
    CZUDPRibbonDefaultPanelButton* pOpener = pButton != nullptr ? pButton : &m_btnDefault;
    CWnd* pParentWnd = pOpener->GetParentWnd();
    if (!IsLiveWindow(pParentWnd))
        return nullptr;
    // The press and the click of one use reach here both: the popup that
    // is open stays the one.
    if (CZUDPPopupMenu* pOpen = pOpener->GetDroppedDownMenu())
        return pOpen;

    if (m_pParentCategory != nullptr && !pOpener->IsQuickAccessMode())
        m_pParentCategory->EnsureVisible(pOpener);
    // A panel never laid out (its category was never shown) measures its
    // steps now, for the height the category gives its panels.
    if (m_arSizeSteps.GetSize() == 0) {
        CZUDPRibbonBar* pBar = m_pParentCategory != nullptr ? m_pParentCategory->GetParentRibbonBar() : nullptr;
        WindowMeasureDC dc(pBar != nullptr ? static_cast<CWnd*>(pBar) : pParentWnd);
        const int nHeight = m_pParentCategory != nullptr ? m_pParentCategory->CalcPanelHeight(dc.Get())
                                                          : CalcHeight(dc.Get());
        // The trial layouts move the default button; the panel as shown
        // keeps where it is.
        const CRect rectDefault = m_btnDefault.m_rect;
        ComputeSizeSteps(dc.Get(), nHeight);
        m_btnDefault.m_rect = rectDefault;
    }

    CRect rectScreen = pOpener->m_rect;
    pParentWnd->ClientToScreen(&rectScreen);
    return ShowBelow(new CZUDPRibbonPanelMenu(this), pOpener, pParentWnd, rectScreen);
}

// ---------------------------------------------------------------------------
// A button's sub-items

CZUDPPopupMenu* OpenRibbonSubItemPopup(CZUDPRibbonButton* pButton, CWnd* pOwner, const CRect& rectScreen,
                                       BOOL bRightToLeft)
{
    if (pButton == nullptr || pButton->GetSubItemCount() == 0)
        return nullptr;
    CZUDPRibbonBar* pBar = pButton->GetOwningRibbonBar();

    // A plain menu when every item is a menu item, unless the button says
    // no or the panel it comes from is one of the library's own.
    BOOL bMenuLayout = pButton->AllowsMenuLayout();
    CZUDPRibbonElementArray items;
    for (int i = 0; i < pButton->GetSubItemCount(); ++i) {
        CZUDPBaseRibbonElement* pItem = pButton->GetSubItem(i);
        items.Add(pItem);
        if (!pItem->IsMenuItemLayout())
            bMenuLayout = FALSE;
    }
    const CZUDPBaseRibbonElement* pSource =
        pButton->GetSourceElement() != nullptr ? pButton->GetSourceElement() : pButton;
    if (const CZUDPRibbonPanel* pPanel = pSource->GetParentPanel()) {
        if (pPanel->IsSpecialPanel())
            bMenuLayout = FALSE;
    }

    auto* pPopup = new CZUDPRibbonPanelMenu(pBar, items);
    pPopup->GetPanelMenuBar().SetMenuMode(bMenuLayout);
    pPopup->AttachRibbonElement(pButton);

    int x, y;
    if (pButton->IsInMenuMode()) {
        // From a menu the items open beside the button.
        x = bRightToLeft ? rectScreen.left : rectScreen.right;
        y = rectScreen.top;
    } else {
        pPopup->m_bRightAlign = pButton->m_bSubItemsPrivate && pButton->IsRightAlignMenu() && !bRightToLeft;
        x = (pPopup->m_bRightAlign || bRightToLeft) ? rectScreen.right : rectScreen.left;
        y = rectScreen.bottom;
    }
    x = GrowLeftwardsWhenRightToLeft(pPopup, pOwner, bRightToLeft, x);
    if (!pPopup->CreatePopup(pOwner, x, y, nullptr, FALSE, TRUE))
        return nullptr;
    pButton->SetDroppedDownMenu(pPopup);
    return pPopup;
}

// ---------------------------------------------------------------------------
// A minimized ribbon's category

CZUDPPopupMenu* ShowRibbonCategoryPopup(CZUDPRibbonBar* pBar, CZUDPRibbonCategory* pCategory)
{
    if (!IsLiveWindow(pBar) || pCategory == nullptr || pCategory->GetParentRibbonBar() != pBar ||
        !pBar->IsMinimizedMode())
        return nullptr;
    CZUDPRibbonTab& tab = pCategory->GetTab();
    if (tab.GetDroppedDownMenu() != nullptr) {
        tab.ClosePopupMenu();
        return nullptr;
    }

    CRect rectClient;
    pBar->GetClientRect(&rectClient);
    int nHeight = 0;
    {
        WindowMeasureDC dc(pBar);
        pBar->CalcFixedLayout(TRUE, TRUE);
        nHeight = pCategory->CalcPanelHeight(dc.Get()) + CZUDPRibbonBar::kCategoryGaps;
    }
    // Under the row of tabs, as wide as the bar.
    CRect rectScreen(rectClient.left, rectClient.top, rectClient.right, rectClient.top + pBar->GetTabsHeight());
    pBar->ClientToScreen(&rectScreen);
    CZUDPRibbonPanelMenu* pPopup =
        ShowBelow(new CZUDPRibbonPanelMenu(pCategory, CSize(rectClient.Width(), nHeight)), &tab, pBar, rectScreen);
    // The tab shows its popup open.
    if (pPopup != nullptr)
        tab.Redraw();
    return pPopup;
}

// ---------------------------------------------------------------------------
// The application menu

CZUDPPopupMenu* ShowRibbonMainMenu(CZUDPRibbonBar* pBar)
{
    if (!IsLiveWindow(pBar))
        return nullptr;
    CZUDPBaseRibbonElement* pButton = pBar->GetMainButton();
    CZUDPRibbonCategory* pCategory = pBar->GetMainCategory();
    if (pButton == nullptr || pCategory == nullptr || pButton->m_rect.IsRectEmpty())
        return nullptr;
    if (pButton->GetDroppedDownMenu() != nullptr) {
        pButton->ClosePopupMenu();
        return nullptr;
    }

    int nHeight = 0;
    int nWidth = 0;
    {
        WindowMeasureDC dc(pBar);
        nHeight = pCategory->CalcPanelHeight(dc.Get()) + CZUDPRibbonBar::kCategoryGaps;
        // As wide as the main category's panels side by side at their
        // widest.
        for (int i = 0; i < pCategory->GetPanelCount(); ++i) {
            CZUDPRibbonPanel* pPanel = pCategory->GetPanel(i);
            if (pPanel->GetSizeStepCount() == 0)
                pPanel->ComputeSizeSteps(dc.Get(), nHeight - CZUDPRibbonBar::kCategoryGaps);
            nWidth += pPanel->GetSizeStep(0) + 2 * pPanel->m_nXMargin + 4;
        }
        nWidth = std::max(nWidth + 8, pButton->m_rect.Width());
    }

    CRect rectScreen = pButton->m_rect;
    pBar->ClientToScreen(&rectScreen);
    CZUDPRibbonPanelMenu* pPopup =
        ShowBelow(new CZUDPRibbonPanelMenu(pCategory, CSize(nWidth, nHeight)), pButton, pBar, rectScreen);
    if (pPopup != nullptr)
        pButton->Redraw();
    return pPopup;
}
