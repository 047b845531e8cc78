/*
 * Fills, lays out and runs the small icon toolbar at the bottom of the navigation window, together
 * with the chevron that takes the pages it has no room for. RebuildToolBar starts from the
 * window's tab array and gives a button to visible pages whose own rectangle is empty, so the
 * window's layout has to come first. It records command offset to tab index in m_TabButtons, which
 * painting state and clicks later use to find the page again. PositionButtons then splits the
 * buttons between the bar and the chevron's hiddenButtons list, from which the drop-down menu is
 * built.
 */
#include "ui/ribbon/ZUDPOutlookWnd.h"

#include "framework/win/DC.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/ribbon.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPPngImage.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <algorithm>

IMPLEMENT_SERIAL(CZUDPOutlookCustomizeButton, CCustomizeButton, 1)
IMPLEMENT_SERIAL(CZUDPOutlookBarToolBar, CZUDPToolBar, 1)

BEGIN_MESSAGE_MAP(CZUDPOutlookBarToolBar, CZUDPToolBar)
    ON_WM_SETCURSOR()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
END_MESSAGE_MAP()

namespace {

// The image size of the bottom toolbar's icons: 16 x 16 when the window has
// none.
CSize OutlookToolbarImageSize(const CZUDPOutlookWnd* pWnd, const CSize& sizeOwn, BOOL bOwnList)
{
    // The window's own toolbar image list decides the size when there is one; otherwise the tab
    // images do. One zero or negative side is enough to fall back to 16 x 16.
    CSize size = bOwnList ? sizeOwn : (pWnd != nullptr ? pWnd->GetImageSize() : CSize(0, 0));
    if (size.cx <= 0 || size.cy <= 0)
        size = CSize(16, 16);
    return size;
}

} // namespace

// ---------------------------------------------------------------------------
// The chevron

void CZUDPOutlookCustomizeButton::DrawButton(CDC* pDC, const CRect& rect, CZUDPToolBarImages* pImages, BOOL bHorz,
                                             BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder,
                                             BOOL bGrayDisabledButtons)
{
    (void)pImages;
    (void)bHorz;
    (void)bCustomizeMode;
    (void)bDrawBorder;
    (void)bGrayDisabledButtons;
    if (pDC == nullptr)
        return;
    const BOOL bHot = bHighlight || IsDroppedDown();
    PaintBackground(pDC, rect, bHot);
    const CSize sizeGlyph = GetMenuGlyphSize();
    // Two glyphs of equal height are stacked and centred as a pair. The clamp to 0 keeps them
    // starting at the left or top edge when the rectangle is smaller than they are.
    const int x = rect.left + std::max(0, int(rect.Width() - sizeGlyph.cx) / 2);
    const int y = rect.top + std::max(0, int(rect.Height() - 2 * sizeGlyph.cy) / 2);
    // White on a bar whose text is light (every component 129 or more)
    // while the button is not hot.
    const COLORREF clrText = CZUDPToolBar::GetDefaultTextColor();
    const BOOL bLight = GetRValue(clrText) >= 129 && GetGValue(clrText) >= 129 && GetBValue(clrText) >= 129;
    const int nColor = !bHot && bLight ? MenuGlyphColorWhite : MenuGlyphColorBlack;
    DrawMenuGlyph(pDC, MenuGlyphChevronsRight, CPoint(x, y), nColor);
    DrawMenuGlyph(pDC, MenuGlyphArrowDown, CPoint(x, y + sizeGlyph.cy), nColor);
}

CZUDPPopupMenu* CZUDPOutlookCustomizeButton::CreatePopupMenuObject()
{
    // The hidden pages, without the chevron's own customize item.
    const int nCustomizeCommand = customizeCommandId;
    // The id is cleared just while the base class builds the menu. It is put back before the null
    // test, so a failed build leaves the button unchanged too.
    customizeCommandId = 0;
    CZUDPPopupMenu* pPopup = CCustomizeButton::CreatePopupMenuObject();
    customizeCommandId = nCustomizeCommand;
    if (pPopup == nullptr)
        return nullptr;
    if (pPopup->CountItems() > 0)
        pPopup->InsertSeparatorAt(-1);
    const struct {
        UINT uiCommand;
        UINT uiString;
    } commands[] = {
        {ZUDP_OUTLOOK_SHOW_MORE, IDS_ZUDP_OUTLOOK_SHOW_MORE},
        {ZUDP_OUTLOOK_SHOW_FEWER, IDS_ZUDP_OUTLOOK_SHOW_FEWER},
        {ZUDP_OUTLOOK_OPTIONS, IDS_ZUDP_OUTLOOK_OPTIONS},
    };
    for (const auto& command : commands) {
        CString strText;
        {
            // The inner block ends this object's lifetime as soon as the string is loaded, before
            // the menu item is built.
            CZUDPLocalResource localResource;
            strText.LoadString(command.uiString);
        }
        CZUDPToolbarMenuButton item(command.uiCommand, nullptr, -1, strText);
        pPopup->InsertItemCopy(item, -1);
    }
    return pPopup;
}

// ---------------------------------------------------------------------------
// The bottom toolbar

int CZUDPOutlookBarToolBar::TabOfButton(int iButton) const
{
    // The lookup key is the command's offset, not iButton: command 0xF205 looks up key 2. Testing
    // for smaller commands first keeps the unsigned subtraction from wrapping round.
    const CZUDPToolbarButton* pButton = const_cast<CZUDPOutlookBarToolBar*>(this)->GetButtonAt(iButton);
    if (pButton == nullptr || pButton->commandId < ZUDP_OUTLOOK_FIRST_PAGE_COMMAND)
        return -1;
    int iTab = -1;
    return m_TabButtons.Lookup(int(pButton->commandId - ZUDP_OUTLOOK_FIRST_PAGE_COMMAND), iTab) ? iTab : -1;
}

void CZUDPOutlookBarToolBar::UpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    (void)pTarget;
    (void)bDisableIfNoHndler;
    // The checks come from the owner's active tab, not from command routing, hence the unused
    // arguments. Without an owner the -1 matches no page, and the page buttons end up unchecked.
    const int nActive = m_pOwnerWnd != nullptr ? m_pOwnerWnd->GetActiveTabIndex() : -1;
    for (int i = 0; i < GetCount(); ++i) {
        const int iTab = TabOfButton(i);
        if (iTab < 0)
            continue;
        CZUDPToolbarButton* pButton = GetButtonAt(i);
        UINT nStyle = (pButton->style | TBBS_CHECKBOX) & ~TBBS_CHECKED;
        if (iTab == nActive)
            nStyle |= TBBS_CHECKED;
        // Comparing the finished style with the old one avoids repainting buttons whose state did
        // not change.
        if (nStyle != pButton->style) {
            pButton->style = nStyle;
            InvalidateButton(i);
        }
    }
}

BOOL CZUDPOutlookBarToolBar::GetCustomTooltipText(CZUDPToolbarButton* pButton, CString& strText)
{
    if (pButton == nullptr || pButton == m_pCustomizeBtn)
        return CZUDPToolBar::GetCustomTooltipText(pButton, strText);
    strText = pButton->text;
    return TRUE;
}

void CZUDPOutlookBarToolBar::PositionButtons()
{
    if (m_hWnd == nullptr || m_pCustomizeBtn == nullptr)
        return;
    const CSize sizeImage = OutlookToolbarImageSize(m_pOwnerWnd, m_pOwnerWnd != nullptr ? m_pOwnerWnd->m_sizeToolbarImage : CSize(),
                                                    m_pOwnerWnd != nullptr &&
                                                        m_pOwnerWnd->m_imagesToolbar.GetSafeHandle() != nullptr);
    // A 16 x 16 image gives a cell of 26 x 30, and 39 x 45 at a scale of 1.5; adding 0.5 rounds to
    // the nearest pixel.
    CSize sizeCell(sizeImage.cx + 10, sizeImage.cy + 14);
    const double dScale = g_uiEnvironment.GetDpiScale();
    if (dScale != 1.0)
        sizeCell = CSize(int(sizeCell.cx * dScale + 0.5), int(sizeCell.cy * dScale + 0.5));
    const int nChevronWidth = std::max<int>(sizeCell.cx, GetMenuGlyphSize().cx + 10);
    CRect rectClient;
    GetClientRect(&rectClient);
    const int W = rectClient.Width();
    // The chevron is the last button, so the page buttons have the indexes 0 to nPageButtons - 1.
    const int nPageButtons = GetCount() - 1;
    const int nStep = std::max(1, int(sizeCell.cx) - 2);
    // A bar narrower than the chevron fits no page button, and never hides
    // more buttons than there are.
    const int nFitting = std::max(0, std::min(nPageButtons, (W - nChevronWidth + 2) / nStep));
    // With W = 200 and cell and chevron both 26 wide, the step is 24 and (200 - 26 + 2) / 24 = 7
    // buttons fit; of 10 pages the first 3 are hidden.
    const int nHidden = nPageButtons - nFitting;

    // The list is refilled on each layout; without emptying it, a second pass would list the same
    // buttons twice.
    m_pCustomizeBtn->hiddenButtons.RemoveAll();
    m_pCustomizeBtn->collapsed = FALSE;
    for (int i = 0; i < nHidden; ++i) {
        CZUDPToolbarButton* pButton = GetButtonAt(i);
        pButton->overflowHidden = TRUE;
        pButton->SetRect(CRect());
        m_pCustomizeBtn->hiddenButtons.AddTail(pButton);
    }
    // Right to left from the chevron: neighbours overlap by 2 pixels.
    int x = W - nChevronWidth + 2;
    // The right edge lies 2 pixels beyond the client area and the top 1 pixel above it. With the
    // numbers above the chevron spans 176 to 202, and the last page button starts at 152.
    m_pCustomizeBtn->SetRect(CRect(x, -1, x + nChevronWidth, sizeCell.cy));
    m_pCustomizeBtn->RepositionControl();
    // Going backwards puts the last page beside the chevron while the pages still read in order
    // from left to right.
    for (int i = nPageButtons - 1; i >= nHidden; --i) {
        x -= nStep;
        CZUDPToolbarButton* pButton = GetButtonAt(i);
        pButton->overflowHidden = FALSE;
        pButton->SetRect(CRect(x, -1, x + sizeCell.cx, sizeCell.cy));
        pButton->RepositionControl();
    }
    RebuildTooltips();
}

BOOL CZUDPOutlookBarToolBar::HandleButtonClick(CZUDPToolbarButton* pButton)
{
    // FALSE means the click was not on a known page button. Once the page is found the result is
    // TRUE, even if ActivateTab refuses the change.
    if (pButton == nullptr || pButton == m_pCustomizeBtn || m_pOwnerWnd == nullptr ||
        pButton->commandId < ZUDP_OUTLOOK_FIRST_PAGE_COMMAND)
        return FALSE;
    int iTab = -1;
    if (!m_TabButtons.Lookup(int(pButton->commandId - ZUDP_OUTLOOK_FIRST_PAGE_COMMAND), iTab))
        return FALSE;
    // The handle is copied beforehand because activating a page may run code that destroys the
    // window; what follows uses the handle and no members.
    const HWND hWndOwner = m_pOwnerWnd->GetSafeHwnd();
    if (m_pOwnerWnd->ActivateTab(iTab) && ::IsWindow(hWndOwner))
        if (const HWND hWndParent = ::GetParent(hWndOwner))
            ::SendMessageA(hWndParent, ZUDM_ONCHANGE_ACTIVE_TAB, WPARAM(iTab), 0);
    return TRUE;
}

void CZUDPOutlookBarToolBar::ApplyCustomizeMode(BOOL bCustomize)
{
    CZUDPToolBar::ApplyCustomizeMode(bCustomize);
    if (m_hWnd != nullptr)
        EnableWindow(!bCustomize);
}

BOOL CZUDPOutlookBarToolBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT) {
        CPoint ptClient = CursorPos();
        ScreenToClient(&ptClient);
        // Returning TRUE over a button keeps the hand cursor from being replaced by default
        // handling.
        if (HitTest(ptClient) >= 0) {
            ::SetCursor(g_uiEnvironment.GetHandCursor());
            return TRUE;
        }
    }
    return CZUDPToolBar::OnSetCursor(pWnd, nHitTest, message);
}

// Leaving the proposed rectangle untouched makes the client area cover the whole window, so
// PositionButtons can use its full width and OnNcPaint has no frame to draw.
void CZUDPOutlookBarToolBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) {}

void CZUDPOutlookBarToolBar::OnNcPaint() {}

// ---------------------------------------------------------------------------
// The navigation window's part: filling the bottom toolbar

void CZUDPOutlookWnd::RebuildToolBar()
{
    if (!IsNavigationPaneLook() || !IsLiveWindow(&m_wndToolBar))
        return;
    CZUDPOutlookBarToolBar& bar = m_wndToolBar;
    bar.DeleteAllButtons();
    bar.m_TabButtons.RemoveAll();
    bar.m_bLocked = TRUE;
    // The chevron has to exist before the pages are added, as they are inserted at GetCount() - 1,
    // just in front of it.
    bar.SetOverflowButton(TRUE, 0, CString());
    if (bar.m_pCustomizeBtn != nullptr && !bar.m_pCustomizeBtn->IsKindOf(RUNTIME_CLASS(CZUDPOutlookCustomizeButton))) {
        // The chevron becomes the navigation window's own, with its menu.
        auto* pChevron = new CZUDPOutlookCustomizeButton;
        pChevron->CopyFrom(*bar.m_pCustomizeBtn);
        // The new chevron takes over the old one's place in the list, so its index stays the same.
        // The old object is deleted after the list has stopped pointing to it.
        const POSITION pos = bar.m_Buttons.Find(bar.m_pCustomizeBtn);
        if (pos != nullptr)
            bar.m_Buttons.SetAt(pos, pChevron);
        delete bar.m_pCustomizeBtn;
        bar.m_pCustomizeBtn = pChevron;
        pChevron->OnParentChanged(&bar);
    }
    const BOOL bOwnList = m_imagesToolbar.GetSafeHandle() != nullptr;
    const CSize sizeImage = OutlookToolbarImageSize(this, m_sizeToolbarImage, bOwnList);
    bar.SetOwnSizes(CSize(sizeImage.cx + 6, sizeImage.cy + 14), sizeImage);
    // Button k names image k, so the images are refilled along with the buttons.
    bar.m_ImagesLocked.RemoveAllImages();
    bar.m_ImagesLocked.SetImageSize(sizeImage);

    HIMAGELIST hTabImages = GetImageListHandle();
    int k = 0;
    for (int i = 0; i < m_iTabsNum; ++i) {
        CZUDPTabInfo* pTab = m_arTabs[i];
        // An empty rectangle marks a page that got no full-width button. If pages 3 and 4 of five
        // are such pages, they get commands 0xF203 and 0xF204, and the map holds 0 to 3 and 1 to
        // 4.
        if (!pTab->m_bVisible || !pTab->m_rect.IsRectEmpty())
            continue;
        auto* pButton = new CZUDPToolbarButton(ZUDP_OUTLOOK_FIRST_PAGE_COMMAND + UINT(k), k, pTab->m_strText, FALSE,
                                               TRUE);
        if (bar.InsertButton(pButton, bar.GetCount() - 1) < 0) {
            // A button that was not inserted still belongs to this method. Skipping ++k as well
            // keeps commands and image indexes free of gaps.
            delete pButton;
            continue;
        }
        bar.m_TabButtons.SetAt(k, i);
        HICON hIcon = nullptr;
        BOOL bDestroy = FALSE;
        // The window's own toolbar list comes first, then the tab's icon, then the tab image list.
        // Extracted icons are new handles to be destroyed here; the tab's m_hIcon is borrowed and
        // must survive.
        if (bOwnList && pTab->m_iImage >= 0) {
            hIcon = m_imagesToolbar.ExtractIcon(pTab->m_iImage);
            bDestroy = TRUE;
        } else if (pTab->m_hIcon != nullptr) {
            hIcon = pTab->m_hIcon;
        } else if (hTabImages != nullptr && pTab->m_iImage >= 0) {
            hIcon = ImageList_ExtractIcon(nullptr, hTabImages, pTab->m_iImage);
            bDestroy = TRUE;
        }
        // An icon with alpha of its own (soft edges) goes in by its alpha
        // whatever the program said: drawn over the face, it would show a
        // square of the face on the active page's checked button, and its
        // edge a blend with the face.
        bar.m_ImagesLocked.AppendIcon(hIcon, m_bToolbarImagesAlpha || CZUDPToolBarImages::IconCarriesAlpha(hIcon));
        if (bDestroy && hIcon != nullptr)
            ::DestroyIcon(hIcon);
        ++k;
    }
    // The new buttons have no places until this call, which also decides which of them go to the
    // chevron.
    bar.PositionButtons();
    bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}
