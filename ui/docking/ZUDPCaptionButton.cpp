/*
 * Gives caption buttons their size, their glyph and their painting, and runs the drop-down menu of
 * the menu kind. The buttons have no window, so painting goes to the active visual manager with
 * the button as argument; without a manager a button still has a size but draws nothing. Opening a
 * menu sets the state flags, repaints the owner's frame, blocks until the menu closes, and then
 * clears the flags only if the button still exists.
 */
#include "ui/docking/ZUDPCaptionButton.h"

#include "framework/win/Wnd.h"
#include "ui/commandbars/ZUDPTrackedPopupMenu.h"
#include "ui/foundation/ZUDPContextMenuManager.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPVisualManager.h"

IMPLEMENT_DYNAMIC(CZUDPCaptionButton, CObject)
IMPLEMENT_DYNAMIC(CZUDPFrameCaptionButton, CZUDPCaptionButton)
IMPLEMENT_DYNAMIC(CZUDPCaptionMenuButton, CZUDPCaptionButton)

CSize CZUDPCaptionButton::GetSize()
{
    const CSize sizeGlyph = GetMenuGlyphSize();
    CSize sizeExtra(0, 0);
    // Without a manager the extra stays zero: a 9 by 9 glyph then gives a button of 15 by 17.
    if (CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager())
        sizeExtra = pManager->GetCaptionButtonExtraSize();
    return CSize(sizeGlyph.cx + 6 + sizeExtra.cx, sizeGlyph.cy + 8 + sizeExtra.cy);
}

CRect CZUDPCaptionButton::GetRect() const
{
    if (m_bHidden)
        return CRect(m_ptOrigin, CSize(0, 0));
    return CRect(m_ptOrigin, GetSize());
}

void CZUDPCaptionButton::Draw(CDC* pDC, BOOL bActive, BOOL bHorz, BOOL bMaximized, BOOL bDisabled)
{
    (void)bHorz;
    if (m_bHidden || pDC == nullptr)
        return;
    if (CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager())
        pManager->DrawCaptionButton(pDC, this, bActive, FALSE, bMaximized, bDisabled || !m_bEnabled, -1);
}

int CZUDPCaptionButton::GetMenuImageId(BOOL bHorz, BOOL bMaximized) const
{
    // Only codes 8 and 9 look at the state: code 8 with bHorz TRUE and bMaximized FALSE gives
    // MenuGlyphArrowRight.
    switch (m_nHit) {
    case 8: // menu (HTMENU)
        if (bHorz)
            return bMaximized ? MenuGlyphArrowLeft : MenuGlyphArrowRight;
        return bMaximized ? MenuGlyphLargeArrowDown : MenuGlyphArrowUp;
    case 9: // pin (HTMINBUTTON)
        return bMaximized ? MenuGlyphPinLoose : MenuGlyphPinPinned;
    case 19: // HTMAXBUTTON
    case 20: // close (HTCLOSE)
        return MenuGlyphClose;
    case 23: // back
        return MenuGlyphBack;
    case 24: // forward
        return MenuGlyphForward;
    case 25: // "Toolbar Options"
        return MenuGlyphLargeArrowDown;
    default:
        return -1;
    }
}

void CZUDPCaptionMenuButton::Draw(CDC* pDC, BOOL bActive, BOOL bHorz, BOOL bMaximized, BOOL bDisabled)
{
    (void)bHorz;
    if (m_bHidden || pDC == nullptr)
        return;
    // Unlike the base class, m_bEnabled plays no part here; bDisabled alone greys the button.
    if (CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager())
        pManager->DrawCaptionButton(pDC, this, bActive, FALSE, bMaximized, bDisabled, -1);
}

void CZUDPCaptionMenuButton::ShowMenu(HMENU hMenu, CWnd* pWndOwner)
{
    if (hMenu == nullptr || pWndOwner == nullptr || pWndOwner->GetSafeHwnd() == nullptr)
        return;
    const HWND hWndOwner = pWndOwner->GetSafeHwnd();
    CRect rectWindow;
    pWndOwner->GetWindowRect(&rectWindow);
    const CSize size = GetSize();
    const int x = rectWindow.left + m_ptOrigin.x + size.cx;
    const int y = rectWindow.top + m_ptOrigin.y + size.cy;

    // Works from the saved handle, because the owner's window may be gone when the menu returns.
    // The caption lies outside the client area, hence WM_NCPAINT.
    auto repaint = [&] {
        if (!::IsWindow(hWndOwner))
            return;
        CRect rect = GetRect();
        ::InvalidateRect(hWndOwner, &rect, TRUE);
        ::SendMessageA(hWndOwner, WM_NCPAINT, 0, 0);
    };
    m_bMenuIsActive = TRUE;
    m_bDroppedDown = TRUE;
    m_bPushed = TRUE;
    repaint();
    // This copy keeps the flag itself alive after the destructor has written false to it.
    const std::shared_ptr<bool> pAlive = m_pAlive;
    int nResult = 0;
    if (m_bOSMenu || g_contextMenuManager == nullptr)
        nResult = (int)TrackSystemPopupMenu(hMenu, TPM_NONOTIFY | TPM_RETURNCMD, x, y, hWndOwner);
    else
        nResult = (int)g_contextMenuManager->TrackMenuForCommand(hMenu, x, y, pWndOwner, TRUE);
    // Must precede every member access below, the repaint included, since it calls GetRect.
    if (!*pAlive)
        return;  // deleted by its owner while the menu ran
    m_nMenuResult = nResult;
    m_bMenuIsActive = FALSE;
    m_bDroppedDown = FALSE;
    m_bPushed = FALSE;
    repaint();
}
