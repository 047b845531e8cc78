// What elements do for key tips: the boxes they add, the size of their
// letters, where a button's box goes and how it is drawn.
#include "framework/win/DC.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonKeyTip.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include <algorithm>

void CZUDPBaseRibbonElement::DrawKeyTip(CDC* pDC, const CRect& rect, BOOL bIsMenu)
{
    const CString& strKeys = bIsMenu ? m_strMenuKeys : m_strKeys;
    if (pDC == nullptr || strKeys.IsEmpty())
        return;
    CZUDPVisualManager::GetActiveManager()->DrawRibbonKeyTip(pDC, this, rect, strKeys);
}

CSize CZUDPBaseRibbonElement::GetKeyTipSize(CDC* pDC)
{
    // An item of a popup panel without keys of its own is reached by its
    // mnemonic.
    if (m_pParentMenuBar != nullptr && !m_bQuickAccessMode && m_strKeys.GetLength() < 2) {
        const TCHAR ch = MnemonicOf(m_strText);
        if (ch != 0)
            m_strKeys = CString(ch);
    }
    if (pDC == nullptr || m_strKeys.IsEmpty())
        return CSize(0, 0);
    // The menu part's box is as big as the command's: both measure the keys.
    const CSize sizeO = pDC->GetTextExtent("O");
    const CSize sizeKeys = pDC->GetTextExtent(m_strKeys);
    return CSize(std::max(sizeO.cx, sizeKeys.cx) + 10, std::max(sizeO.cy, sizeKeys.cy) + 2);
}

CRect CZUDPBaseRibbonElement::GetKeyTipRect(CDC*, BOOL) { return CRect(0, 0, 0, 0); }

void CZUDPBaseRibbonElement::AddKeyTip(CZUDPRibbonKeyTipArray& keyTips)
{
    if (keyTips.GetSize() >= CZUDPRibbonKeyTip::kMaxKeyTips)
        return;
    keyTips.Add(new CZUDPRibbonKeyTip(this, FALSE));
    if (HasMenu() && !m_strMenuKeys.IsEmpty() && keyTips.GetSize() < CZUDPRibbonKeyTip::kMaxKeyTips)
        keyTips.Add(new CZUDPRibbonKeyTip(this, TRUE));
}

CRect CZUDPRibbonButton::GetKeyTipRect(CDC* pDC, BOOL bIsMenu)
{
    const CSize size = GetKeyTipSize(pDC);
    if (size == CSize(0, 0) || m_rect.IsRectEmpty())
        return CRect(0, 0, 0, 0);

    // By default the box hangs from the button's bottom edge, near its
    // left end (the menu part's box on its right end).
    int x = bIsMenu ? m_rect.right - size.cx / 2 : m_rect.left + 10;
    int y = m_rect.bottom - size.cy / 2;

    const BOOL bDefault = IsDefaultPanelButton();
    const BOOL bInMenu = IsInMenuMode();
    CZUDPRibbonPanel* pPanel = GetParentPanel();
    // The panel's element area: the panel without its caption strip.
    CRect rectPanel(0, 0, 0, 0);
    if (pPanel != nullptr && !bInMenu && !bDefault && !(m_bQuickAccessMode && m_bFloatyMode) &&
        !pPanel->m_rect.IsRectEmpty()) {
        rectPanel = pPanel->m_rect;
        const CRect& rectCaption = pPanel->GetCaptionRect();
        if (!rectCaption.IsRectEmpty() && rectCaption.top > rectPanel.top && rectCaption.top < rectPanel.bottom)
            rectPanel.bottom = rectCaption.top;
        y = rectPanel.bottom - size.cy / 2;
    }

    if (bDefault && !m_bQuickAccessMode && !m_bFloatyMode) {
        // A collapsed panel's button: under it, centred.
        y = m_rect.bottom;
        x = m_rect.CenterPoint().x - size.cx / 2;
    } else if (IsMainButton()) {
        x = m_rect.CenterPoint().x - size.cx / 2;
        y = m_rect.CenterPoint().y - size.cy / 2;
    } else if (!m_bIsLargeImage && !m_bFloatyMode) {
        if (bInMenu) {
            y = m_rect.CenterPoint().y;
        } else if (m_bQuickAccessMode) {
            x = m_rect.CenterPoint().x - size.cx / 2;
            y = m_rect.CenterPoint().y;
        } else if (!rectPanel.IsRectEmpty()) {
            // Rows of small buttons: the top row on its top edge, a row
            // across the middle centred, the bottom row on the panel's
            // bottom line.
            const int nMiddle = rectPanel.CenterPoint().y;
            if (m_rect.bottom <= nMiddle)
                y = m_rect.top - size.cy / 2;
            else if (m_rect.top < nMiddle)
                y = m_rect.CenterPoint().y - size.cy / 2;
        }
    } else if (m_bTextAlwaysOnRight) {
        if (!bIsMenu)
            x = m_rect.left + GetImageSize(kLargeImage).cx - size.cx + 4;
        y = m_rect.bottom - size.cy - 4;
    } else if (!bIsMenu) {
        x = m_rect.CenterPoint().x - size.cx / 2;
    }

    if (m_bTextLowered)
        y += 2;
    return CRect(x, y, x + size.cx, y + size.cy);
}
