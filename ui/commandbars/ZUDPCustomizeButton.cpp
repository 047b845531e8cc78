/*
 * Sizes and draws the toolbar button behind which hidden buttons are reached, builds its popup
 * menu and carries out the row the user picks. OnParentChanged must have run with a toolbar as
 * parent before the menu can act on one, since the owner toolbar is set there.
 * CreatePopupMenuObject fills m_rowButtons in step with the popup's rows, and InvokeHiddenButton
 * uses that map to get from a menu row back to the real button. Commands the toolbar and the
 * button do not handle go to a user tool or are posted to the toolbar's owner.
 */
#include "ui/commandbars/ZUDPCustomizeButton.h"

#include "framework/win/DC.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/commandbars.h"
#include "ui/commandbars/ZUDPCustomizeMenuButton.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/docking/ZUDPDockBarRow.h"
#include "ui/foundation/ZUDPUserToolsManager.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPVisualManager.h"

IMPLEMENT_SERIAL(CCustomizeButton, CZUDPToolbarMenuButton, VERSIONABLE_SCHEMA | 1)

CCustomizeButton::CCustomizeButton(int iCustomizeCmdId, const CString& strCustomizeText)
    : customizeCommandId(iCustomizeCmdId), customizeLabel(strCustomizeText)
{
}

void CCustomizeButton::CopyFrom(const CZUDPToolbarButton& src)
{
    CZUDPToolbarMenuButton::CopyFrom(src);
    // A source of another class leaves this button's own settings as they are. The hidden buttons,
    // the row map and the owner toolbar are not copied here, as they depend on where a button
    // sits.
    const CCustomizeButton* pSrc = DYNAMIC_DOWNCAST(CCustomizeButton, const_cast<CZUDPToolbarButton*>(&src));
    if (pSrc == nullptr)
        return;
    customizeCommandId = pSrc->customizeCommandId;
    customizeLabel = pSrc->customizeLabel;
    collapsed = pSrc->collapsed;
    alignPopupRight = pSrc->alignPopupRight;
}

void CCustomizeButton::OnParentChanged(CWnd* pWndParent)
{
    CZUDPToolbarMenuButton::OnParentChanged(pWndParent);
    // This becomes null for a parent that is not a toolbar, while parentWnd keeps the window
    // whatever its class, so DrawButton can still recognize a popup menu bar.
    ownerToolbar = DYNAMIC_DOWNCAST(CZUDPToolBar, pWndParent);
    parentWnd = pWndParent;
    showText = FALSE;
    collapsed = FALSE;
}

SIZE CCustomizeButton::CalcSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    (void)pDC;
    if (collapsed)
        return CSize(0, 0);
    // The label is loaded before the floating test, so a floating bar's button has its text
    // although it takes no space.
    if (text.IsEmpty())
        text.LoadString(IDS_ZUDP_TOOLBAR_OPTIONS);
    if (ownerToolbar != nullptr && ownerToolbar->IsFloating())
        return CSize(0, 0);
    const int nMargin = CZUDPVisualManager::GetActiveManager()->GetChevronArrowStyle();
    // Only the direction along the bar is computed; the other comes from the default size. A 9
    // pixel wide glyph with a margin of 2 makes a horizontal button 13 wide, or 22 with large
    // icons.
    const int k = g_largeIcons ? 2 : 1;
    const CSize sizeGlyph = GetMenuGlyphSize();
    if (bHorz)
        return CSize(k * sizeGlyph.cx + 2 * nMargin, sizeDefault.cy);
    return CSize(sizeDefault.cx, k * sizeGlyph.cy + 2 * nMargin);
}

void CCustomizeButton::DrawButton(CDC* pDC, const CRect& rect, CZUDPToolBarImages* pImages, BOOL bHorz,
                                  BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder, BOOL bGrayDisabledButtons)
{
    (void)pImages;
    (void)bDrawBorder;
    (void)bGrayDisabledButtons;
    if (pDC == nullptr || DYNAMIC_DOWNCAST(CZUDPPopupMenuBar, parentWnd) != nullptr)
        return;
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    const BOOL bOpen = IsDroppedDown();
    PaintBackground(pDC, rect, bHighlight || bOpen);

    // The margin and the doubled glyph must match those in CalcSize, or the glyph bands below
    // would not fit the button.
    const int nMargin = pManager->GetChevronArrowStyle();
    CSize sizeGlyph = GetMenuGlyphSize();
    if (g_largeIcons)
        sizeGlyph = CSize(sizeGlyph.cx * 2, sizeGlyph.cy * 2);
    const BOOL bPushed = (style & (TBBS_CHECKED | TBBS_PRESSED)) != 0 || bOpen;
    const CSize sizeShift = bPushed && !pManager->m_flatMenuLook ? CSize(1, 1) : CSize(0, 0);
    // The arrow takes the bottom band of a horizontal bar's button and the left band of a vertical
    // one's. With a bottom edge at 22, a margin of 2 and a glyph 9 high, the band starts at 22 - 4
    // - 9 = 9.
    if (customizeCommandId > 0) {
        CRect rectArrow = rect;
        if (bHorz)
            rectArrow.top = rect.bottom - 2 * nMargin - sizeGlyph.cy;
        else
            rectArrow.right = rect.left + 2 * nMargin + sizeGlyph.cx;
        rectArrow.OffsetRect(sizeShift);
        DrawMenuGlyphCentered(pDC, bHorz ? MenuGlyphArrowDown : MenuGlyphArrowLeft, rectArrow,
                              MenuGlyphColorBlack, sizeGlyph);
    }
    // The chevrons take the opposite end, top or right, so both glyphs can show at once.
    if (!hiddenButtons.IsEmpty()) {
        CRect rectChevron = rect;
        if (bHorz)
            rectChevron.bottom = rect.top + 2 * nMargin + sizeGlyph.cy;
        else
            rectChevron.left = rect.right - 2 * nMargin - sizeGlyph.cx;
        rectChevron.OffsetRect(sizeShift);
        DrawMenuGlyphCentered(pDC, bHorz ? MenuGlyphChevronsRight : MenuGlyphChevronsDown, rectChevron,
                              MenuGlyphColorBlack, sizeGlyph);
    }
    if (!bCustomizeMode) {
        // The pushed border wins over the highlight, so a button with its menu open keeps looking
        // pressed under the mouse.
        if (bPushed)
            pManager->DrawButtonBorder(pDC, this, rect, ZUDP_BUTTON_PUSHED);
        else if (bHighlight && (style & (TBBS_DISABLED | TBBS_INDETERMINATE | TBBS_CHECKED)) == 0)
            pManager->DrawButtonBorder(pDC, this, rect, ZUDP_BUTTON_HIGHLIGHTED);
    }
}

// ---------------------------------------------------------------------------
// The menu

namespace {

// The command string's part after its first line break, cut at the next.
CString CommandMenuCaption(UINT uiCmd)
{
    CString strCommand;
    // Neither 0 nor -1 names a command, so no string is looked up for them.
    if (uiCmd == 0 || uiCmd == (UINT)-1 || !strCommand.LoadString(uiCmd))
        return CString();
    const int nBreak = strCommand.Find('\n');
    if (nBreak < 0)
        return CString();
    // For example, "Open a file\nOpen\nMore" yields "Open". A string without a line break yielded
    // an empty caption above, which tells the caller to keep the row's text.
    CString strCaption = strCommand.Mid(nBreak + 1);
    const int nNext = strCaption.Find('\n');
    return nNext >= 0 ? strCaption.Left(nNext) : strCaption;
}

CString ToolbarCaption(CZUDPToolBar* pBar)
{
    CString strCaption;
    pBar->GetWindowText(strCaption);
    // Trimming makes a title of blanks count as missing, so it too gets the untitled caption.
    strCaption.Trim();
    if (strCaption.IsEmpty())
        strCaption.LoadString(IDS_ZUDP_UNTITLED_TOOLBAR);
    return strCaption;
}

} // namespace

CZUDPPopupMenu* CCustomizeButton::CreatePopupMenuObject()
{
    // The map is emptied before any early return, so rows of an earlier menu cannot be matched to
    // buttons afterwards.
    m_rowButtons.clear();
    if (g_customizeMode || g_quickCustomize)
        return nullptr;
    CZUDPToolBar* pToolBar = IsMappedWindow(ownerToolbar) ? ownerToolbar : nullptr;
    CZUDPPopupMenu* pPopup = new CZUDPPopupMenu;
    if (pToolBar != nullptr && pToolBar->IsLocked())
        pPopup->GetMenuBar()->m_pRelatedToolBar = pToolBar;
    // Right alignment is dropped for a right-to-left toolbar.
    pPopup->m_bRightAlign =
        alignPopupRight && (pToolBar == nullptr || !(pToolBar->GetExStyle() & WS_EX_LAYOUTRTL));
    const BOOL bNoImages = pToolBar == nullptr || pToolBar->IsLocked();

    // The hidden buttons, in toolbar order: no separator before the first
    // row or at the end.
    BOOL bInserted = FALSE;
    // The last entry is recognized by position, since the same pointer test could not tell a
    // trailing separator from its place in the list.
    const POSITION posLast = hiddenButtons.GetTailPosition();
    for (POSITION pos = hiddenButtons.GetHeadPosition(); pos != nullptr;) {
        const POSITION posThis = pos;
        CZUDPToolbarButton* pHidden = hiddenButtons.GetNext(pos);
        if (pHidden == nullptr)
            continue;
        int iRow = -1;
        if (pHidden->IsSeparator() || pHidden->commandId == 0) {
            if (!bInserted || posThis == posLast)
                continue;
            iRow = pPopup->InsertSeparatorAt(-1);
            // A separator row holds a null entry, which keeps later row indexes aligned and makes
            // InvokeHiddenButton refuse it.
            if (iRow >= 0)
                m_rowButtons.push_back(nullptr);
            continue;
        }
        // A menu button is handed over as it is, so the row is made from the menu button itself;
        // other kinds are reduced to a plain menu item with command, image and text.
        if (CZUDPToolbarMenuButton* pMenuButton = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, pHidden)) {
            iRow = pPopup->InsertItemCopy(*pMenuButton, -1);
        } else {
            CZUDPToolbarMenuButton item(pHidden->commandId, nullptr, bNoImages ? -1 : pHidden->GetActiveImage(),
                                        pHidden->text, pHidden->usesUserImage);
            iRow = pPopup->InsertItemCopy(item, -1);
        }
        if (iRow < 0)
            continue;
        bInserted = TRUE;
        // The button must land at index iRow. If the popup answers row 3 while the map holds 2
        // entries, one null is added first and the button becomes entry 3.
        m_rowButtons.resize(size_t(iRow), nullptr);
        m_rowButtons.push_back(pHidden);
        if (CZUDPToolbarButton* pRow = pPopup->ItemAt(iRow)) {
            pRow->showText = TRUE;
            // A combo box button's text is replaced even when it is not empty; other rows keep
            // their own text if they have one. Without a caption in the command string the text
            // stays unchanged.
            if (pRow->text.IsEmpty() || pHidden->IsKindOf(RUNTIME_CLASS(CZUDPToolbarComboBoxButton))) {
                const CString strCaption = CommandMenuCaption(pHidden->commandId);
                if (!strCaption.IsEmpty())
                    pRow->text = strCaption;
            }
        }
    }

    // Without a customize command the menu ends with the hidden buttons, and it is returned even
    // if it has no rows.
    if (customizeCommandId <= 0)
        return pPopup;
    // Rows from here on are not entered in m_rowButtons. Their indexes lie past its end, so
    // InvokeHiddenButton answers FALSE for them.
    if (bInserted)
        pPopup->InsertSeparatorAt(-1);
    if (pToolBar == nullptr || !pToolBar->OffersAddRemoveButtons()) {
        CZUDPToolbarMenuButton item(UINT(customizeCommandId), nullptr, -1, customizeLabel);
        pPopup->InsertItemCopy(item, -1);
        return pPopup;
    }

    // "Add or Remove Buttons": one entry per toolbar of the row, whose
    // submenu the frame fills with the toolbar's rows when it opens, then
    // the customize command.
    CZUDPToolbarMenuButton addRemove((UINT)-1, nullptr, -1, nullptr);
    addRemove.text.LoadString(IDS_ZUDP_ADD_REMOVE_BUTTONS);
    addRemove.arrowDown = TRUE;
    // Other kinds of bars in the row are passed over. A toolbar outside any row lists just itself.
    std::vector<CZUDPToolBar*> rowBars;
    if (CZUDPDockBarRow* pRow = pToolBar->GetDockBarRow()) {
        const CObList& rowList = pRow->GetBars();
        for (POSITION pos = rowList.GetHeadPosition(); pos != nullptr;) {
            CZUDPToolBar* pBar = DYNAMIC_DOWNCAST(CZUDPToolBar, rowList.GetNext(pos));
            if (pBar != nullptr)
                rowBars.push_back(pBar);
        }
    } else {
        rowBars.push_back(pToolBar);
    }
    for (CZUDPToolBar* pBar : rowBars) {
        if (!IsMappedWindow(pBar) || !(pBar->GetStyle() & WS_VISIBLE) || pBar->GetOverflowButton() == nullptr)
            continue;
        auto* pEntry = new CZUDPToolbarMenuButton((UINT)-1, nullptr, -1, ToolbarCaption(pBar));
        CString strId;
        strId.Format("%d", pBar->GetDlgCtrlID());
        // The single placeholder item carries the toolbar's control ID as decimal text, so a bar
        // with ID 300 gets "300", which identifies the toolbar whose buttons belong in this
        // submenu.
        pEntry->subItems.AddTail(new CZUDPToolbarMenuButton(1, nullptr, -1, strId));
        addRemove.subItems.AddTail(pEntry);
    }
    addRemove.subItems.AddTail(new CZUDPToolbarMenuButton(UINT(customizeCommandId), nullptr, -1, customizeLabel));

    // This is set only on the path that offers the add or remove entry; the earlier returns leave
    // the previous value in place.
    g_customizeButtonToolbar = pToolBar;
    if (pToolBar->IsSiblingOnSameDockBar()) {
        CZUDPCustomizeMenuButton toggle((UINT)-20, nullptr, -1, nullptr);
        // The label names the change the command would make: bars sharing a row are offered two
        // rows, bars in different rows are offered one.
        toggle.text.LoadString(pToolBar->IsSiblingInSameRow() ? IDS_ZUDP_BUTTONS_TWO_ROWS : IDS_ZUDP_BUTTONS_ONE_ROW);
        toggle.isRowToggle = TRUE;
        toggle.enabled = TRUE;
        pPopup->InsertItemCopy(toggle, -1);
    }
    pPopup->InsertItemCopy(addRemove, -1);
    pPopup->SuspendPersonalization();
    pPopup->m_iCustomizeMenuKind = 1;
    return pPopup;
}

void CCustomizeButton::OnPopupCreated()
{
    if (openPopup == nullptr || !IsMappedWindow(ownerToolbar))
        return;
    openPopup->SetMessageTarget(GetMenuCommandTarget());
}

CWnd* CCustomizeButton::GetMenuCommandTarget() const
{
    if (!IsMappedWindow(ownerToolbar))
        return nullptr;
    // A toolbar without an owner falls back on its parent, so menu messages still have a target.
    CWnd* pTarget = ownerToolbar->GetOwner();
    return pTarget != nullptr ? pTarget : ownerToolbar->GetParent();
}

// TRUE means the pick was dealt with here; FALSE means the row does not stand for a hidden button
// that can still be used. The steps below run from the most specific handler to the most general,
// and the first one that accepts the click ends the search.
BOOL CCustomizeButton::InvokeHiddenButton(CZUDPPopupMenuBar* pMenuBar, CZUDPToolbarButton* pItem)
{
    CZUDPToolBar* pToolBar = IsMappedWindow(ownerToolbar) ? ownerToolbar : nullptr;
    if (pToolBar == nullptr || pMenuBar == nullptr || pItem == nullptr)
        return FALSE;
    const int iRow = pMenuBar->IndexOfButton(pItem);
    if (iRow < 0 || size_t(iRow) >= m_rowButtons.size())
        return FALSE;
    CZUDPToolbarButton* pHidden = m_rowButtons[size_t(iRow)];
    // The row's button must still be on the toolbar, with the row's
    // command: the toolbar may have changed while the menu was open.
    if (pHidden == nullptr || pToolBar->IndexOfButton(pHidden) < 0 || pHidden->commandId != pItem->commandId)
        return FALSE;
    const UINT uiCmd = pHidden->commandId;
    // A button without a real command also ends here as handled, so 0 or -1 is never counted or
    // posted.
    if (pToolBar->HandleButtonClick(pHidden) || uiCmd == 0 || uiCmd == (UINT)-1)
        return TRUE;
    CZUDPToolBar::CountCommandUse(uiCmd);
    if (pHidden->OnClickUp())
        return TRUE;
    // A tool that is found but fails to run does not end the search; its command is still posted
    // to the owner.
    if (g_userToolsManager != nullptr && g_userToolsManager->FindToolByCommand(uiCmd) != nullptr &&
        g_userToolsManager->RunTool(uiCmd))
        return TRUE;
    // Posting lets this method return before the command's handler runs. Without an owner nothing
    // is posted, yet the answer is still TRUE.
    if (CWnd* pOwner = pToolBar->GetOwner())
        pOwner->PostMessage(WM_COMMAND, uiCmd, 0);
    return TRUE;
}
