/*
 * Implements the rows of a toolbar's button list menu: measuring, painting and clicking them.
 * Binding gives a row a place on the toolbar in g_customizeButtonToolbar and the address of the
 * button found there; a click looks that button up again, flips its visibility and lays the
 * toolbar out under the open menu. That global is shared by the rows and is checked to be a live
 * window before a click or a redraw uses it. A row for an absent item inserts a copy of it and
 * from then on acts as an ordinary show/hide row, after moving the places kept by its sibling
 * rows. The toggle and reset rows hand their work to the toolbar and let the menu close.
 */
#include "ui/commandbars/ZUDPCustomizeMenuButton.h"

#include <algorithm>

#include "framework/win/DC.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WinApp.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/commandbars.h"
#include "ui/commandbars/ZUDPFrameLookup.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/foundation/ZUDPKeyboardManager.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPVisualManager.h"

IMPLEMENT_DYNCREATE(CZUDPCustomizeMenuButton, CZUDPToolbarMenuButton)

CZUDPToolBar* g_customizeButtonToolbar = nullptr;

namespace {

// The toolbar the rows act on, when it still lives.
CZUDPToolBar* RowsToolbar() { return IsMappedWindow(g_customizeButtonToolbar) ? g_customizeButtonToolbar : nullptr; }

// The caption a row shows: its text, else the command string's part after
// the first line break; cut at a tab.
CString RowCaption(const CZUDPToolbarButton& button)
{
    // A command string "Opens a file\nOpen\nMore" gives "Open": the first part is dropped and a
    // further line break ends the caption. A string without a line break leaves the caption empty.
    CString strText = button.text;
    if (strText.IsEmpty() && button.commandId != 0 && button.commandId != (UINT)-1) {
        CString strCommand;
        if (strCommand.LoadString(button.commandId)) {
            const int nBreak = strCommand.Find('\n');
            if (nBreak >= 0) {
                strText = strCommand.Mid(nBreak + 1);
                const int nNext = strText.Find('\n');
                if (nNext >= 0)
                    strText = strText.Left(nNext);
            }
        }
    }
    const int nTab = strText.Find('\t');
    if (nTab >= 0)
        strText = strText.Left(nTab);
    return strText;
}

} // namespace

CZUDPCustomizeMenuButton::CZUDPCustomizeMenuButton(UINT uiID, HMENU hMenu, int iImage, LPCTSTR lpszText,
                                                   BOOL bUserButton)
    : CZUDPToolbarMenuButton(uiID, hMenu, iImage, lpszText, bUserButton)
{
}

// The base fields are copied for any source; the row fields follow only when the source is itself
// such a row. A copy keeps the same ownButton address, so it acts on the same toolbar button as
// its source.
void CZUDPCustomizeMenuButton::CopyFrom(const CZUDPToolbarButton& src)
{
    CZUDPToolbarMenuButton::CopyFrom(src);
    const CZUDPCustomizeMenuButton* pSrc =
        DYNAMIC_DOWNCAST(CZUDPCustomizeMenuButton, const_cast<CZUDPToolbarButton*>(&src));
    if (pSrc == nullptr || pSrc == this)
        return;
    toolbarPosition = pSrc->toolbarPosition;
    ownButton = pSrc->ownButton;
    checked = pSrc->checked;
    isSeparator = pSrc->isSeparator;
    isToolbarButton = pSrc->isToolbarButton;
    enabled = pSrc->enabled;
    isRowToggle = pSrc->isRowToggle;
}

void CZUDPCustomizeMenuButton::BindToToolbarPosition(int iPosition, BOOL bIsToolbarButton)
{
    toolbarPosition = iPosition;
    isToolbarButton = bIsToolbarButton;
    checked = FALSE;
    // The reset position is a marker and no index, so the row returns before any button is looked
    // up. On a user-defined toolbar the row is disabled, which makes a click do nothing.
    if (iPosition == kResetRowPosition) {
        if (CZUDPToolBar::IsUserDefinedToolbar(g_customizeButtonToolbar))
            enabled = FALSE;
        return;
    }
    if (isSeparator || !bIsToolbarButton)
        return;
    // When the toolbar is gone or has no button at this place, ownButton ends up null and the row
    // unchecked; FindOwnButton then searches by command instead of by address.
    const CZUDPToolBar* pToolBar = RowsToolbar();
    const CZUDPToolbarButton* pButton = pToolBar != nullptr ? pToolBar->GetButtonAt(iPosition) : nullptr;
    ownButton = pButton;
    checked = pButton != nullptr && pButton->visible;
}

UINT CZUDPCustomizeMenuButton::RowCommandOf(const CZUDPToolbarButton& button)
{
    return button.commandId == 0 || button.commandId == (UINT)-1 ? (UINT)-20 : button.commandId;
}

int CZUDPCustomizeMenuButton::FindOwnButton(const CZUDPToolBar& toolBar) const
{
    // A match must also carry the row's command, not just sit at the right place. The search below
    // asks for places under 0 and past the end, so this test relies on GetButtonAt answering null
    // for them.
    auto isOwn = [this, &toolBar](int i) {
        const CZUDPToolbarButton* pButton = toolBar.GetButtonAt(i);
        return pButton != nullptr && pButton != toolBar.GetOverflowButton() && !pButton->IsSeparator() &&
               RowCommandOf(*pButton) == commandId;
    };
    const int nCount = toolBar.GetCount();
    if (ownButton != nullptr) {
        if (isOwn(toolbarPosition) && toolBar.GetButtonAt(toolbarPosition) == ownButton)
            return toolbarPosition;
        for (int i = 0; i < nCount; ++i)
            if (toolBar.GetButtonAt(i) == ownButton && isOwn(i))
                return i;
        // No search by command follows when the row knows its button: another button with the same
        // command would be shown or hidden in its place.
        return -1;
    }
    if (isOwn(toolbarPosition))
        return toolbarPosition;
    // Moved: the button of the command nearest to the place it had.
    for (int nOff = 1; nOff < nCount; ++nOff) {
        // Places are tried outward from the old one: from 5 the order is 4, 6, 3, 7 and so on. At
        // equal distance the lower place wins.
        if (isOwn(toolbarPosition - nOff))
            return toolbarPosition - nOff;
        if (isOwn(toolbarPosition + nOff))
            return toolbarPosition + nOff;
    }
    return -1;
}

SIZE CZUDPCustomizeMenuButton::CalcSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    if (isSeparator)
        return CSize(0, 4);
    if (isRowToggle)
        return CZUDPToolbarMenuButton::CalcSize(pDC, sizeDefault, bHorz);

    // Measuring may happen more than once, and the shortcut is appended to the same text below.
    // RowCaption cuts at the tab first, so "Save\tCtrl+S" goes back to "Save" and the key is not
    // added twice.
    text = RowCaption(*this);
    CZUDPPopupMenuBar* pBar = DYNAMIC_DOWNCAST(CZUDPPopupMenuBar, parentWnd);
    if (pBar != nullptr && g_keyboardManager != nullptr && commandId != 0 && commandId != (UINT)-1 &&
        !(commandId >= 0xF000 && commandId <= 0xF1EF)) {
        CFrameWnd* pFrame = GetTopLevelFrameOrInPlace(pBar);
        // The shortcut is looked up for a frame, so the main window stands in when the popup leads
        // to none. If that is no frame either, the row shows its caption alone.
        if (pFrame == nullptr)
            pFrame = DYNAMIC_DOWNCAST(CFrameWnd, AfxGetMainWnd());
        CString strKey;
        if (pFrame != nullptr && CZUDPKeyboardManager::GetCommandKeyText(commandId, strKey, pFrame, TRUE))
            text += "\t" + strKey;
    }

    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    const int nMargin = pManager->GetMenuImageMargin();
    const CSize sizeMenuButton = CZUDPToolBar::GetMenuButtonSize();
    TEXTMETRICA tm = {};
    if (pDC != nullptr)
        pDC->GetTextMetrics(&tm);
    // The text width is an estimate from the average character width, and the tab and shortcut
    // count as characters. With 10 characters of 6 pixels, a 23 pixel menu button and a margin of
    // 2, the row is 60 + 46 + 6 + 50 = 162 wide. Without a DC the metrics stay zero and the text
    // adds nothing.
    const int cx = text.GetLength() * tm.tmAveCharWidth + 2 * sizeMenuButton.cx + 3 * nMargin + 50;
    int cy = sizeMenuButton.cy + 2;
    if (pBar == nullptr)
        cy += nMargin;
    return CSize(cx, cy);
}

void CZUDPCustomizeMenuButton::DrawButton(CDC* pDC, const CRect& rectRow, CZUDPToolBarImages* pImages, BOOL bHorz,
                                          BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder,
                                          BOOL bGrayDisabledButtons)
{
    if (pDC == nullptr)
        return;
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    const int nMargin = pManager->GetMenuImageMargin();
    const CSize sizeImage = CZUDPToolBar::GetMenuItemImageSize();
    CZUDPPopupMenuBar* pBar = DYNAMIC_DOWNCAST(CZUDPPopupMenuBar, parentWnd);
    if (isSeparator) {
        CRect rectSeparator = rectRow;
        rectSeparator.left = nMargin + 2 * sizeImage.cx;
        pManager->DrawSeparator(pDC, pBar, rectSeparator, FALSE);
        return;
    }
    if (isRowToggle) {
        CZUDPToolbarMenuButton::DrawButton(pDC, rectRow, nullptr, bHorz, bCustomizeMode, bHighlight, bDrawBorder,
                                           bGrayDisabledButtons);
        return;
    }

    // The style is borrowed to tell the drawing calls how the row looks and is put back at the
    // end. An early return added between here and there would leave the row with a painting style.
    const UINT uiStyleSaved = style;
    if (!enabled) {
        SetStyle(TBBS_DISABLED);
        bHighlight = FALSE;
        bGrayDisabledButtons = TRUE;
    } else if (checked && bHighlight) {
        SetStyle(TBBS_CHECKED);
    } else {
        SetStyle(0);
    }
    if (IsResetRow()) {
        showImage = FALSE;
        imageIndex = -1;
    }
    if (bHighlight && enabled) {
        CRect rectFill = rectRow;
        rectFill.left += 2;
        rectFill.bottom -= 1;
        // Without full-row highlighting the fill starts further right. With a margin of 2 and
        // images 16 wide it begins 2 + 10 + 32 = 44 pixels from the row's left edge.
        if (!pManager->HighlightsFullMenuRow() && !IsResetRow())
            rectFill.left += 5 * nMargin + 2 * sizeImage.cx;
        pManager->FillHighlightedMenuItem(pDC, this, rectFill, pBar);
    }
    // The check box column comes first and the rest of the row starts at its right edge. With a
    // margin of 2 and 16 pixel images it runs from 3 to 23.
    CRect rectCheck(rectRow.left + nMargin + 1, rectRow.top, 0, rectRow.bottom - 1);
    rectCheck.right = rectCheck.left + nMargin + sizeImage.cx + 2;
    DrawCheckBox(pDC, rectCheck, bHighlight);
    // The checked style was meant for the check box; it is cleared here so that the image and
    // caption of a highlighted row are not drawn as checked too.
    if (bHighlight && enabled && !IsResetRow())
        SetStyle(0);

    CRect rectRest = rectRow;
    rectRest.left = rectCheck.right;
    DrawMenuItem(pDC, rectRest, pImages, bCustomizeMode, bHighlight, bGrayDisabledButtons, TRUE);
    SetStyle(uiStyleSaved);
}

void CZUDPCustomizeMenuButton::DrawCheckBox(CDC* pDC, const CRect& rectIn, BOOL bHighlight)
{
    if (!checked || pDC == nullptr)
        return;
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    CRect rect = rectIn;
    rect.right -= 1;
    rect.top += 1;
    rect.bottom -= 1;
    const UINT uiStyleSaved = style;
    // The frame and its background are optional, while the mark below is drawn for every checked
    // row. The style flags added here serve these calls and are taken back at the end.
    if (!pManager->SuppressCheckedItemFrame()) {
        style |= TBBS_CHECKED;
        PaintBackground(pDC, rect, bHighlight, TRUE);
        if (bHighlight && pManager->m_highlightedCheckFrame)
            style |= TBBS_MARKED;
        pManager->DrawMenuItemButtonBorder(pDC, this, rect, ZUDP_BUTTON_PUSHED);
    }
    pManager->DrawSubmenuArrow(pDC, this, rect, bHighlight, FALSE);
    style = uiStyleSaved;
}

void CZUDPCustomizeMenuButton::RefreshToolbarArea()
{
    CZUDPToolBar* pToolBar = RowsToolbar();
    if (pToolBar == nullptr)
        return;
    if (CWnd* pParent = pToolBar->GetParent())
        pParent->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    pToolBar->RedrawOverflowArea();
}

void CZUDPCustomizeMenuButton::RelayoutToolbarUnderMenu(CZUDPToolBar* pToolBar)
{
    CZUDPPopupMenuBar* pBar = DYNAMIC_DOWNCAST(CZUDPPopupMenuBar, parentWnd);
    CZUDPPopupMenu* pOutermost = pBar != nullptr ? DYNAMIC_DOWNCAST(CZUDPPopupMenu, pBar->GetParent()) : nullptr;
    // The row may sit in a submenu, so the climb goes through the parent menus to the outermost
    // popup, which is the one hidden and shown again.
    for (CZUDPPopupMenu* pUp = pOutermost != nullptr ? pOutermost->FindParentMenu() : nullptr; pUp != nullptr;
         pUp = pUp->FindParentMenu())
        pOutermost = pUp;
    const BOOL bShown = pOutermost != nullptr && pOutermost->GetSafeHwnd() != nullptr;
    if (bShown)
        pOutermost->ShowWindow(SW_HIDE);
    pToolBar->UpdateLayout();
    pToolBar->RecalcSizeInParent(TRUE);
    RefreshToolbarArea();
    if (pBar != nullptr && pBar->GetSafeHwnd() != nullptr)
        pBar->Invalidate();
    if (bShown) {
        // Shown without activation, so the focus stays where it was while the user goes on ticking
        // rows. The shadows are refreshed afterwards over the popup's rectangle.
        pOutermost->ShowWindow(SW_SHOWNOACTIVATE);
        CRect rectOutermost;
        pOutermost->GetWindowRect(&rectOutermost);
        CZUDPPopupMenu::RefreshAllShadows(&rectOutermost);
    }
}

BOOL CZUDPCustomizeMenuButton::OnClickMenuItem()
{
    if (isSeparator || !enabled)
        return TRUE;
    CZUDPPopupMenuBar* pBar = DYNAMIC_DOWNCAST(CZUDPPopupMenuBar, parentWnd);
    if (pBar != nullptr) {
        const int iIndex = pBar->IndexOfButton(this);
        if (iIndex >= 0 && iIndex != pBar->GetHotIndex())
            pBar->SetHotButton(iIndex);
    }
    CZUDPToolBar* pToolBar = RowsToolbar();
    // With the toolbar gone nothing can be changed, but the answer keeps to the rule for each kind
    // of row: the toggle and reset rows still close the menu.
    if (pToolBar == nullptr)
        return isRowToggle || IsResetRow() ? FALSE : TRUE;

    if (isRowToggle) {
        if (pToolBar->IsSiblingInSameRow())
            pToolBar->SplitSiblingRow();
        else
            pToolBar->JoinSiblingRow();
        return FALSE;
    }
    if (IsResetRow()) {
        // Posted, so the prompt comes up after this click has returned and not from inside the
        // menu's own handling.
        pToolBar->PostMessage(ZUDTOOLBAR_RESETRPROMPT, 0, 0);
        return FALSE;
    }

    if (isToolbarButton) {
        // A button the program took off the toolbar while the list was
        // open is shown or hidden nowhere else.
        const int iOwn = FindOwnButton(*pToolBar);
        if (iOwn < 0)
            return TRUE;
        // The place is brought up to date before use, since the separator to switch along with the
        // button is looked for right after it.
        toolbarPosition = iOwn;
        CZUDPToolbarButton* pButton = pToolBar->GetButtonAt(toolbarPosition);
        if (pButton == nullptr || pButton == pToolBar->GetOverflowButton())
            return TRUE;
        pButton->visible = !pButton->visible;
        checked = pButton->visible;
        CZUDPToolbarButton* pNext = pToolBar->GetButtonAt(toolbarPosition + 1);
        if (pNext != nullptr && pNext->IsSeparator())
            pNext->visible = pButton->visible;
        RelayoutToolbarUnderMenu(pToolBar);
        return TRUE;
    }

    // An item of the resource set that is not on the toolbar comes back.
    POSITION posOriginal =
        toolbarPosition >= 0 ? pToolBar->GetOriginalItems().FindIndex(toolbarPosition) : nullptr;
    if (posOriginal == nullptr)
        return TRUE;
    const CZUDPToolbarButton* pOriginal =
        static_cast<const CZUDPToolbarButton*>(pToolBar->GetOriginalItems().GetAt(posOriginal));
    // The item first goes to the place it has in the resource set. If the toolbar refuses that
    // place, a second try passes -1; if both fail, the row stays as it was.
    int iInserted = pToolBar->InsertButtonCopy(*pOriginal, toolbarPosition);
    if (iInserted < 0)
        iInserted = pToolBar->InsertButtonCopy(*pOriginal, -1);
    if (iInserted < 0)
        return TRUE;
    if (pBar != nullptr) {
        for (int i = 0; i < pBar->GetCount(); ++i) {
            CZUDPCustomizeMenuButton* pRow = DYNAMIC_DOWNCAST(CZUDPCustomizeMenuButton, pBar->GetButtonAt(i));
            if (pRow == nullptr || pRow == this || !pRow->isToolbarButton || pRow->isSeparator || pRow->IsResetRow())
                continue;
            // The insertion pushed later buttons up by one: after inserting at 3, rows for 3 and 4
            // become 4 and 5, while 2 stays. Rows for absent items are skipped because their
            // position indexes the resource set, and the reset row because its position is a
            // marker.
            if (pRow->toolbarPosition >= iInserted)
                ++pRow->toolbarPosition;
        }
    }
    // From here the row stands for the inserted copy, so the next click hides that button instead
    // of inserting a second one. ownButton must be the copy on the toolbar, not the original in
    // the resource set.
    isToolbarButton = TRUE;
    checked = TRUE;
    toolbarPosition = iInserted;
    ownButton = pToolBar->GetButtonAt(iInserted);
    RelayoutToolbarUnderMenu(pToolBar);
    return TRUE;
}
