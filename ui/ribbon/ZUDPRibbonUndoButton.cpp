/*
 * Offers undoable actions in a button's drop-down gallery, one text row per action, with a label
 * telling how many actions the highlighted row stands for. The gallery's item count is kept equal
 * to the size of the label array, so an item's index is also its index in that array. OpenMenu
 * sizes the rows and clears the chosen count; NotifyHighlight then turns the highlighted row into
 * a count in m_nActionNumber, which sets the label's text and which DrawIcon reads to highlight
 * rows.
 */
#include "ui/ribbon/ZUDPRibbonUndoButton.h"

#include "framework/win/DC.h"
#include "framework/win/WindowHelpers.h"
#include "framework/win/Wnd.h"
#include "res/ui/ribbon.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonMeasureDC.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

IMPLEMENT_DYNCREATE(CZUDPRibbonUndoLabel, CZUDPRibbonButton)
IMPLEMENT_DYNCREATE(CZUDPRibbonUndoButton, CZUDPRibbonPaletteButton)

namespace {

CString LoadUndoText(UINT nID, const char* fallback)
{
    CString str;
    if (!str.LoadString(nID))
        str = fallback;
    return str;
}

} // namespace

// ---------------------------------------------------------------------------
// The label

void CZUDPRibbonUndoLabel::OnDraw(CDC* pDC)
{
    if (pDC == nullptr || m_rect.IsRectEmpty())
        return;
    CRect rectText = m_rect;
    rectText.DeflateRect(5, 0);
    DoDrawText(pDC, m_strText, rectText, DT_SINGLELINE | DT_VCENTER);
}

// ---------------------------------------------------------------------------
// The undo button

CZUDPRibbonUndoButton::CZUDPRibbonUndoButton()
{
    CommonInit();
}

CZUDPRibbonUndoButton::CZUDPRibbonUndoButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex, int nLargeImageIndex)
    : CZUDPRibbonPaletteButton(nID, lpszText, nSmallImageIndex, nLargeImageIndex, CSize(0, 0), 0, TRUE)
{
    CommonInit();
}

void CZUDPRibbonUndoButton::CommonInit()
{
    m_strCancel = LoadUndoText(IDS_ZUDP_RIBBON_UNDO_CANCEL, "Cancel");
    m_strUndoOne = LoadUndoText(IDS_ZUDP_RIBBON_UNDO_ONE_ACTION, "Undo 1 Action");
    m_strUndoFmt = LoadUndoText(IDS_ZUDP_RIBBON_UNDO_ACTIONS, "Undo %d Actions");
    SetOwnerDrawItems(TRUE);
    SetButtonMode(TRUE);
    // One item per row turns the icon gallery into a vertical list of texts.
    m_nIconsInMenuRow = 1;
    SetDefaultCommand(TRUE);
    // The label takes the cancel text, so the strings must be loaded before this. NotifyHighlight
    // finds it again by its id 0 and its class.
    AddSubItem(new CZUDPRibbonUndoLabel(0, m_strCancel), -1, FALSE);
}

// ---- actions ----

void CZUDPRibbonUndoButton::AddUndoAction(LPCTSTR lpszLabel)
{
    // At the limit a further action is dropped without notice and the list stays as it was.
    if (m_arLabels.GetSize() >= kMaxActions)
        return;
    m_arLabels.Add(CString(lpszLabel != nullptr ? lpszLabel : ""));
    SetItemCount((int)m_arLabels.GetSize());
}

void CZUDPRibbonUndoButton::CleanUpUndoList()
{
    m_arLabels.RemoveAll();
    RemoveAll();
    SetItemCount(0);
}

// An index outside the list gives an empty string, so DrawIcon needs no range check of its own.
CString CZUDPRibbonUndoButton::GetAction(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_arLabels.GetSize())
        return CString();
    return m_arLabels[nIndex];
}

// Zero or less gives the cancel text and 1 has a text of its own; a count of 3 with the fallback
// format gives "Undo 3 Actions".
CString CZUDPRibbonUndoButton::GetLabelText(int nCount) const
{
    if (nCount <= 0)
        return m_strCancel;
    if (nCount == 1)
        return m_strUndoOne;
    CString str;
    str.Format(m_strUndoFmt, nCount);
    return str;
}

// ---- overridden operations ----

void CZUDPRibbonUndoButton::MeasureItems()
{
    HFONT hFont = WindowFontOrRegular(GetOwningRibbonBar());

    HDC hDC = ::CreateCompatibleDC(nullptr);
    if (hDC == nullptr)
        return;
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    int cx = 0;
    int cy = 0;
    auto measure = [&](const CString& str, BOOL bHeight) {
        SIZE size = {};
        ::GetTextExtentPoint32A(hDC, str, str.GetLength(), &size);
        if (size.cx > cx)
            cx = size.cx;
        if (bHeight && size.cy > cy)
            cy = size.cy;
    };
    for (INT_PTR i = 0; i < m_arLabels.GetSize(); ++i)
        measure(m_arLabels[i], TRUE);
    // With no actions yet the row height comes from the label texts, so
    // that actions added later still get rows of the font's height.
    measure(m_strCancel, cy == 0);
    // The height flag is worked out anew for this call, so once a text has given a height the
    // remaining ones can only widen the row.
    measure(m_strUndoOne, cy == 0);
    measure(m_strUndoFmt, cy == 0);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
    ::DeleteDC(hDC);
    // The 10 pixels are the two 5-pixel insets that DrawIcon takes off again: a widest text of 120
    // gives rows 130 wide.
    m_sizeIcon = CSize(cx + 10, cy);
}

LRESULT CZUDPRibbonUndoButton::OpenMenu()
{
    // The program hears of the opening and may close the popup that shows
    // this button, and the button with it: only the handle saved now is
    // asked after.
    CWnd* pWnd = GetParentWnd();
    const HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    const LRESULT lResult = CZUDPBaseRibbonElement::OpenMenu();
    if (hWnd != nullptr && !IsLiveWindowOf(hWnd, pWnd))
        return lResult;
    SetSmallIcons(FALSE);
    if (m_sizeIcon.cx == 0 && m_sizeIcon.cy == 0)
        MeasureItems();
    // No row index is below -1, so DrawIcon highlights nothing until a row is pointed at.
    m_nActionNumber = -1;
    // The owner was told above; the gallery's opening does not tell again.
    m_bMenuNotified = TRUE;
    return CZUDPRibbonPaletteButton::OpenMenu();
}

void CZUDPRibbonUndoButton::CopyFrom(const CZUDPBaseRibbonElement& src)
{
    CZUDPRibbonPaletteButton::CopyFrom(src);
    const CZUDPRibbonUndoButton* pSrc = DYNAMIC_DOWNCAST(CZUDPRibbonUndoButton, &src);
    if (pSrc == nullptr)
        return;
    m_nActionNumber = pSrc->m_nActionNumber;
    m_arLabels.RemoveAll();
    m_arLabels.Append(pSrc->m_arLabels);
    SetItemCount((int)m_arLabels.GetSize());
    m_sizeIcon = pSrc->m_sizeIcon;
}

LRESULT CZUDPRibbonUndoButton::NotifyHighlight(int nIndex)
{
    CZUDPPopupMenu* pPopup = GetDroppedDownMenu();
    if (pPopup != nullptr) {
        // The row index becomes a count: row 0 stands for 1 action, row 3 for 4, and -1 for no row
        // gives 0 and with it the cancel text.
        m_nActionNumber = nIndex + 1;
        if (m_nActionNumber < 0)
            m_nActionNumber = 0;
        const CString strLabel = GetLabelText(m_nActionNumber);
        CZUDPRibbonPanelMenuBar* pMenuBar = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenuBar, pPopup->GetMenuBar());
        if (pMenuBar != nullptr && pMenuBar->m_pPanel != nullptr) {
            // The label is the element of id 0; the items have no command
            // of their own either, so it is told apart by its kind.
            CZUDPRibbonPanel* pPanel = pMenuBar->m_pPanel;
            for (int i = 0; i < pPanel->GetElementCount(); ++i) {
                CZUDPBaseRibbonElement* pLabel = pPanel->GetElement(i);
                if (pLabel == nullptr || pLabel->GetID() != 0 ||
                    DYNAMIC_DOWNCAST(CZUDPRibbonUndoLabel, pLabel) == nullptr)
                    continue;
                pLabel->SetText(strLabel);
                pLabel->Redraw();
                break;
            }
        }
        // Going from row 1 to row 4 also lights rows 2 and 3, so repainting just the two rows
        // involved would not do.
        RedrawIcons();
    }
    return CZUDPRibbonPaletteButton::NotifyHighlight(nIndex);
}

void CZUDPRibbonUndoButton::OnClick(CPoint point)
{
    // Cleared before the base class handles the click, so a count left from an earlier highlight
    // does not pass for this click's choice.
    m_nActionNumber = -1;
    CZUDPRibbonPaletteButton::OnClick(point);
}

BOOL CZUDPRibbonUndoButton::OnClickSubItem(CZUDPBaseRibbonElement* pElement, CZUDPRibbonPanelMenuBar* pMenuBar)
{
    if (DYNAMIC_DOWNCAST(CZUDPRibbonUndoLabel, pElement) == nullptr)
        return CZUDPRibbonPaletteButton::OnClickSubItem(pElement, pMenuBar);
    // A click on the label chooses no action: it closes the menu and is not passed to the base
    // class.
    ClosePopupMenu();
    return TRUE;
}

void CZUDPRibbonUndoButton::DrawIcon(CDC* pDC, CRect rectIcon, int nIconIndex, CZUDPRibbonPaletteIcon* pIcon,
                                     COLORREF clrText)
{
    if (pDC == nullptr || pIcon == nullptr)
        return;
    // The icon's own state is only lent to the face and border drawing and is put back at the end.
    const BOOL bWasChecked = pIcon->m_bIsChecked;
    const BOOL bWasHighlighted = pIcon->m_bIsHighlighted;
    pIcon->m_bIsChecked = FALSE;
    // The rows from the first to the pointed one show highlighted: a count of 3 lights rows 0, 1
    // and 2.
    pIcon->m_bIsHighlighted = nIconIndex < m_nActionNumber;

    pIcon->FillButtonFace(pDC);
    CRect rectText = rectIcon;
    rectText.DeflateRect(5, 0);
    const CString strText = GetAction(nIconIndex);
    // A colour of -1 leaves the DC's text colour alone; CLR_INVALID then marks that there is
    // nothing to restore.
    const COLORREF clrOld = clrText != (COLORREF)-1 ? pDC->SetTextColor(clrText) : CLR_INVALID;
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(strText, rectText, DT_SINGLELINE | DT_VCENTER);
    pDC->SetBkMode(nOldMode);
    if (clrOld != CLR_INVALID)
        pDC->SetTextColor(clrOld);
    pIcon->DrawButtonBorder(pDC);

    pIcon->m_bIsChecked = bWasChecked;
    pIcon->m_bIsHighlighted = bWasHighlighted;
}
