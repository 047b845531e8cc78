/*
 * Puts a button for each auto-hidden pane on a strip along a frame side and slides the pane into
 * view when the mouse rests on that button. The dock manager finds the side's dock bar, makes or
 * reuses a strip, adds the button, docks the strip and aligns the pane's slider. Mouse moves on
 * the strip start a timer; when it fires, the button under the cursor shows its pane. Button and
 * pane point at each other, and whoever deletes a button clears the pane's links first. A strip
 * goes with its last button and deletes itself with its window, so code that returns panes must
 * expect strips to vanish under it.
 */
#include "ui/docking/ZUDPAutoHideBars.h"

#include "framework/win/DC.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "ui/docking/ZUDPDockBarRow.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPGlobalUtils.h"
#include "ui/docking/ZUDPSlider.h"
#include "ui/foundation/ZUDPMemDC.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <algorithm>
#include <vector>

// The runtime class data lets AddButton and AddAutoHideBar create these objects through
// CreateObject and lets DYNAMIC_DOWNCAST check them. A replacement class for buttons or strips
// needs the same macro, or its objects cannot be created that way.
IMPLEMENT_DYNCREATE(CZUDPAutoHideButton, CObject)
IMPLEMENT_DYNCREATE(CZUDPAutoHideToolBar, CZUDPControlBar)
IMPLEMENT_DYNCREATE(CZUDPAutoHideDockBar, CZUDPDockBar)

CRuntimeClass* CZUDPAutoHideToolBar::g_buttonClass = RUNTIME_CLASS(CZUDPAutoHideButton);
// Milliseconds, handed to SetTimer each time a hover starts, so a changed value takes effect with
// the next hover.
UINT CZUDPAutoHideToolBar::g_hoverDelay = 400;

namespace {

// The room a button keeps for its icon when the pane has none.
CSize SmallIconSize()
{
    // Negative settings count as 0, so the icon can never shrink a button below its borders and
    // margins.
    return CSize(std::max(g_uiEnvironment.m_smallIconWidth, 0), std::max(g_uiEnvironment.m_smallIconHeight, 0));
}

} // namespace

// ---------------------------------------------------------------------------
// Buttons

BOOL CZUDPAutoHideButton::Create(CZUDPAutoHideToolBar* pParentBar, CZUDPDockingControlBar* pAutoHideWnd,
                                 DWORD dwAlignment)
{
    // The strip, the pane and the side are stored before GetSize is called below, because the
    // measurement uses them.
    m_pParentBar = pParentBar;
    m_pAutoHideWindow = pAutoHideWnd;
    m_dwAlignment = dwAlignment;
    // The pane gets pointers back to the strip and this button. RemoveButton and DestroyButtons
    // clear them again before the button is deleted.
    if (pAutoHideWnd != nullptr)
        pAutoHideWnd->SetAutoHideLinks(pParentBar, this);
    m_rect = CRect(CPoint(0, 0), GetSize());
    m_bVisible = TRUE;
    return TRUE;
}

CSize CZUDPAutoHideButton::GetTextSize() const
{
    // Without a strip or a living pane window there is no title to measure, and a zero size makes
    // GetSize treat the button as one with an icon only.
    if (m_pParentBar == nullptr || !IsLiveWindow(m_pAutoHideWindow))
        return CSize(0, 0);
    CString strText;
    m_pAutoHideWindow->GetWindowText(strText);
    if (strText.IsEmpty())
        return CSize(0, 0);
    CSize size(0, 0);
    // A strip that has no window yet is measured with the screen's device context, which a null
    // window handle gives. The same handle must go to ReleaseDC.
    HWND hWndMeasure = IsLiveWindow(m_pParentBar) ? m_pParentBar->m_hWnd : nullptr;
    HDC hdc = ::GetWindowDC(hWndMeasure);
    if (hdc != nullptr) {
        CFont& font = IsHorizontal() ? g_uiEnvironment.m_fontRegular : g_uiEnvironment.m_fontVerticalDown;
        // A font that has not been created falls back to the stock GUI font, so the extent never
        // depends on whatever font the context happened to hold.
        HGDIOBJ hOld = ::SelectObject(hdc, font.m_hObject != nullptr ? font.m_hObject : ::GetStockObject(DEFAULT_GUI_FONT));
        SIZE extent = {0, 0};
        ::GetTextExtentPoint32A(hdc, strText, strText.GetLength(), &extent);
        ::SelectObject(hdc, hOld);
        ::ReleaseDC(hWndMeasure, hdc);
        size = CSize(extent.cx + kBorderSize, extent.cy + kBorderSize);
    }
    // The first value runs along the strip.
    if (!IsHorizontal())
        size = CSize(size.cy, size.cx);
    // Without the flag the title takes no length, but its thickness stays. Strips with and without
    // a visible title therefore keep the same thickness, and GetSize recognises the hidden title
    // by the zero length.
    if (!m_pParentBar->GetShowActivateFlag()) {
        if (IsHorizontal())
            size.cx = 0;
        else
            size.cy = 0;
    }
    return size;
}

// Adds up icon, title and gaps along the strip and takes the larger of icon and title across it. A
// button without a pane measures only its border and margins.
CSize CZUDPAutoHideButton::GetSize() const
{
    const int nBase = kBorderSize + 2 * kMarginSize;
    CSize size(nBase, nBase);
    if (m_pAutoHideWindow == nullptr)
        return size;
    const BOOL bHasIcon = IsLiveWindow(m_pAutoHideWindow) && m_pAutoHideWindow->GetBarIcon(FALSE) != nullptr;
    const CSize sizeText = GetTextSize();
    const CSize sizeIcon = SmallIconSize();
    const BOOL bHorz = IsHorizontal();
    int nExtra = 0;
    // The length of the title, not the text itself, decides here. With 16-pixel icons and no title
    // shown, a horizontal button is 16 + 0 + 3 = 19 wider than the base if the pane has an icon
    // and 18 wider if it has none. With a title, the icon's length enters the sum here as well as
    // below.
    if ((bHorz && sizeText.cx > 0) || (!bHorz && sizeText.cy > 0))
        nExtra = kTextMargin + (bHorz ? sizeIcon.cx : sizeIcon.cy);
    else
        nExtra = bHasIcon ? 3 : 2;
    if (bHorz) {
        size.cx += sizeIcon.cx + sizeText.cx + nExtra;
        size.cy += std::max(sizeText.cy, sizeIcon.cy);
    } else {
        size.cx += std::max(sizeText.cx, sizeIcon.cx);
        size.cy += sizeIcon.cy + sizeText.cy + nExtra;
    }
    // In a row, at least as thick as the row's thickest strip.
    if (m_pParentBar != nullptr) {
        if (CZUDPDockBarRow* pRow = m_pParentBar->GetDockBarRow()) {
            // The row's height includes kRowMargin, which DockControlBar adds when it makes the
            // row, so the margin comes off before the comparison. A thin button grows to the row's
            // thickness; a thicker one keeps its own.
            const int nThick = pRow->GetHeight() - CZUDPAutoHideDockBar::kRowMargin;
            if (bHorz)
                size.cy = std::max(int(size.cy), nThick);
            else
                size.cx = std::max(int(size.cx), nThick);
        }
    }
    return size;
}

CRect CZUDPAutoHideButton::BorderMarginsForSide(DWORD dwAlignment)
{
    // The unturned set belongs to the top side: nothing at the top, 1 at the left, right and
    // bottom. The other sides turn this set, so the borderless edge goes round with the side.
    CRect margins(1, 0, 1, 1);
    if (dwAlignment & CBRS_ALIGN_LEFT)
        CZUDPGlobalUtils::RotateMargins(margins, -90);
    else if (dwAlignment & CBRS_ALIGN_RIGHT)
        CZUDPGlobalUtils::RotateMargins(margins, 90);
    else if (dwAlignment & CBRS_ALIGN_BOTTOM)
        CZUDPGlobalUtils::RotateMargins(margins, 180);
    return margins;
}

void CZUDPAutoHideButton::FillBackground(CDC* pDC, CRect rect)
{
    CZUDPVisualManager::GetActiveManager()->FillAutoHideButton(pDC, rect, this);
}

void CZUDPAutoHideButton::DrawBorder(CDC* pDC, CRect rectBounds, CRect rectBorderSize)
{
    CZUDPVisualManager::GetActiveManager()->DrawAutoHideButtonBorder(pDC, rectBounds, rectBorderSize, this);
}

void CZUDPAutoHideButton::Draw(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    // Measured anew at each drawing, since the title, the activate flag and the row's thickness
    // may have changed. The resulting m_rect is also what ButtonFromPoint tests, so drawing keeps
    // the area that answers the mouse in step with the picture.
    const CSize size = GetSize();
    m_rect = CRect(CPoint(0, 0), size);
    const CRect margins = BorderMarginsForSide(m_dwAlignment);
    const BOOL bHorz = IsHorizontal();

    // A later strip of a group shows a copy of the background under the
    // strip before it.
    if (m_pParentBar != nullptr && !m_pParentBar->IsGroupStart()) {
        // The copy is moved back so that only half a thickness of it shows at the start of the
        // strip. A horizontal button of 100 by 20 gives 20 / 2 - 100 = -90, so the copy covers -90
        // to 10. It must be drawn before the button's own background, which goes over it.
        CRect rectBack = m_rect;
        if (bHorz)
            rectBack.OffsetRect(size.cy / 2 - size.cx, 0);
        else
            rectBack.OffsetRect(0, size.cx / 2 - size.cy);
        FillBackground(pDC, rectBack);
        DrawBorder(pDC, rectBack, margins);
    }
    FillBackground(pDC, m_rect);
    DrawBorder(pDC, m_rect, margins);
    if (!IsLiveWindow(m_pAutoHideWindow))
        return;

    CRect rectContent = m_rect;
    rectContent.DeflateRect(kBorderSize, kBorderSize);
    const CSize sizeIcon = SmallIconSize();
    // The icon is centred across the strip and starts at the content's edge along it. With a
    // content height of 20 and an icon of 16, dy is 2.
    const int dx = bHorz ? 0 : (rectContent.Width() - sizeIcon.cx) / 2;
    const int dy = bHorz ? (rectContent.Height() - sizeIcon.cy) / 2 : 0;
    HICON hIcon = m_pAutoHideWindow->GetBarIcon(FALSE);
    if (hIcon != nullptr)
        ::DrawIconEx(pDC->GetSafeHdc(), rectContent.left + dx, rectContent.top + dy, hIcon, sizeIcon.cx, sizeIcon.cy,
                     0, nullptr, DI_NORMAL);
    else
        CZUDPVisualManager::GetActiveManager()->DrawDefaultImagePlaceholder(
            pDC, CRect(CPoint(rectContent.left + dx, rectContent.top + dy), sizeIcon), FALSE);
    if (bHorz)
        rectContent.left += dx + sizeIcon.cx + 5;
    else
        rectContent.top += dy + sizeIcon.cy + 7;

    CString strText;
    m_pAutoHideWindow->GetWindowText(strText);
    // The same flag that gives the title no length in GetTextSize suppresses it here; otherwise
    // the text would be drawn into room that was never reserved.
    if (strText.IsEmpty() || m_pParentBar == nullptr || !m_pParentBar->GetShowActivateFlag())
        return;
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOld = pDC->SetTextColor(CZUDPVisualManager::GetActiveManager()->GetAutoHideButtonTextColor(this));
    CFont* pOldFont = pDC->SelectObject(bHorz ? &g_uiEnvironment.m_fontRegular : &g_uiEnvironment.m_fontVerticalDown);
    if (bHorz) {
        pDC->DrawText(strText, rectContent, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else {
        TEXTMETRIC tm = {};
        ::GetTextMetrics(pDC->GetSafeHdc(), &tm);
        // The turned text is anchored near the right of the column. With a content width of 20 and
        // a font height of 14, x is right - (20 - 14 + 1) / 2 = right - 3. The text rectangle is
        // then only 3 pixels wide, which is why DT_NOCLIP is needed below.
        const int x = rectContent.right - (rectContent.Width() - tm.tmHeight + 1) / 2;
        CRect rectText(x, rectContent.top, rectContent.right, rectContent.bottom);
        pDC->DrawText(strText, rectText, DT_SINGLELINE | DT_NOCLIP);
    }
    pDC->SelectObject(pOldFont);
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nOldMode);
}

void CZUDPAutoHideButton::ReturnPane(CZUDPDockingControlBar* pTabTarget)
{
    // Touch nothing of the button after this call: the returning pane may take its button off the
    // strip, and RemoveButton deletes it.
    if (m_pAutoHideWindow != nullptr)
        m_pAutoHideWindow->LeaveAutoHide(pTabTarget);
}

void CZUDPAutoHideButton::ShowAttachedPane(BOOL bShow)
{
    if (!IsLiveWindow(m_pAutoHideWindow))
        return;
    // Compared by value, so bShow has to be exactly TRUE or FALSE. A pane already in the wanted
    // state does not slide again.
    if (BOOL(m_pAutoHideWindow->IsWindowVisible()) != bShow)
        m_pAutoHideWindow->StartSlide(bShow, TRUE);
    if (m_pParentBar != nullptr)
        m_pParentBar->SetShowActivateFlag(bShow);
}

// ---------------------------------------------------------------------------
// Strips

CZUDPAutoHideToolBar::~CZUDPAutoHideToolBar() { DestroyButtons(); }

// Makes a button for the pane and appends it; the strip owns it from then on. Returns null, with
// nothing added, if the pane is not a docking pane or the button cannot be made.
CZUDPAutoHideButton* CZUDPAutoHideToolBar::AddButton(CWnd* pPane, DWORD dwAlignment)
{
    CZUDPDockingControlBar* pDockingPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pPane);
    if (pDockingPane == nullptr)
        return nullptr;
    CRuntimeClass* pClass = g_buttonClass != nullptr ? g_buttonClass : RUNTIME_CLASS(CZUDPAutoHideButton);
    CObject* pObject = pClass->CreateObject();
    CZUDPAutoHideButton* pButton = DYNAMIC_DOWNCAST(CZUDPAutoHideButton, pObject);
    if (pButton == nullptr) {
        // The configured class may create an object that is no button. It is deleted through its
        // CObject pointer; if nothing was created, the delete does nothing.
        delete pObject;
        return nullptr;
    }
    if (!pButton->Create(this, pDockingPane, dwAlignment)) {
        delete pButton;
        return nullptr;
    }
    // The first button gives the strip its size: a strip of 0 by 0 with a button of 90 by 22
    // becomes 90 by 22. Later buttons leave the window alone here. DockControlBar reads this
    // window size for the row's thickness, so the button has to come before the docking.
    if (m_lstButtons.IsEmpty() && IsLiveWindow(this)) {
        CRect rect;
        GetWindowRect(&rect);
        const CSize size = pButton->GetSize();
        SetWindowPosDeferred(nullptr, 0, 0, rect.Width() + size.cx, rect.Height() + size.cy,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE, nullptr);
    }
    m_lstButtons.AddTail(pButton);
    return pButton;
}

// The pane pointer is only compared, never followed, so the search needs no living pane. Null
// comes back when no button belongs to it.
CZUDPAutoHideButton* CZUDPAutoHideToolBar::FindButton(const CWnd* pPane) const
{
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CZUDPAutoHideButton*>(m_lstButtons.GetNext(pos));
        if (pButton->GetAutoHideWindow() == pPane)
            return pButton;
    }
    return nullptr;
}

// Takes client coordinates. Hidden buttons are passed over, and as PtInRect leaves out the right
// and bottom edges, a button of width 90 answers for x from 0 to 89.
CZUDPAutoHideButton* CZUDPAutoHideToolBar::ButtonFromPoint(CPoint pt) const
{
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CZUDPAutoHideButton*>(m_lstButtons.GetNext(pos));
        if (pButton->IsVisible() && pButton->GetRect().PtInRect(pt))
            return pButton;
    }
    return nullptr;
}

// Deletes the pane's button, and with the last one the strip's window and the strip itself. A
// caller must not use the strip afterwards unless it knows that buttons remain.
BOOL CZUDPAutoHideToolBar::RemoveButton(CWnd* pPane)
{
    POSITION posButton = nullptr;
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != nullptr;) {
        POSITION posHere = pos;
        auto* pButton = static_cast<CZUDPAutoHideButton*>(m_lstButtons.GetNext(pos));
        if (pButton->GetAutoHideWindow() == pPane) {
            posButton = posHere;
            break;
        }
    }
    if (posButton == nullptr)
        return FALSE;
    StopHoverTimer();
    auto* pButton = static_cast<CZUDPAutoHideButton*>(m_lstButtons.GetAt(posButton));
    m_lstButtons.RemoveAt(posButton);
    // Cleared before the delete, because the mouse handlers call SetHighlighted through this
    // pointer.
    if (m_pHighlightedButton == pButton)
        m_pHighlightedButton = nullptr;
    // The pane forgets the strip and the button it no longer has.
    if (CZUDPDockingControlBar* pDockingPane = pButton->GetAutoHideWindow()) {
        // Only links that still name this button are cleared. A pane that has been given another
        // button in the meantime keeps its new ones.
        if (pDockingPane->GetAutoHideButton() == pButton)
            pDockingPane->SetAutoHideLinks(nullptr, nullptr);
    }
    delete pButton;

    // The empty strip leaves the dock bar's list and the row closes up before the window is
    // destroyed. PostNcDestroy deletes the strip during DestroyWindow, so nothing after that call
    // may touch a member.
    if (m_lstButtons.IsEmpty()) {
        if (CZUDPDockBar* pDockBar = GetParentDockBar()) {
            pDockBar->RemoveControlBar(this);
            if (auto* pAutoHideDockBar = DYNAMIC_DOWNCAST(CZUDPAutoHideDockBar, pDockBar))
                pAutoHideDockBar->LayoutRows();
        }
        // The strip deletes itself with its window.
        if (IsLiveWindow(this))
            DestroyWindow();
    }
    return TRUE;
}

BOOL CZUDPAutoHideToolBar::ShowButton(CWnd* pPane, BOOL bShow, BOOL bDelay)
{
    (void)bDelay;
    CZUDPAutoHideButton* pButton = FindButton(pPane);
    if (pButton == nullptr)
        return FALSE;
    pButton->SetVisible(bShow);
    UpdateVisibility();
    return TRUE;
}

// The strip follows its buttons: with none visible it is hidden, and it is shown again once one
// is. A strip that is already visible is not shown a second time, and one without a dock bar or a
// window is left alone.
void CZUDPAutoHideToolBar::UpdateVisibility()
{
    CZUDPDockBar* pDockBar = GetParentDockBar();
    if (pDockBar == nullptr || !IsLiveWindow(this))
        return;
    const int nVisible = GetVisibleButtonCount();
    if (nVisible == 0)
        pDockBar->ShowControlBar(this, FALSE, FALSE, FALSE);
    else if (!IsWindowVisible())
        pDockBar->ShowControlBar(this, TRUE, FALSE, TRUE);
}

// Clears the list without touching the window or the dock bar, unlike RemoveButton, because the
// destructor calls it when the window may already be gone.
void CZUDPAutoHideToolBar::DestroyButtons()
{
    while (!m_lstButtons.IsEmpty()) {
        auto* pButton = static_cast<CZUDPAutoHideButton*>(m_lstButtons.RemoveHead());
        if (CZUDPDockingControlBar* pPane = pButton->GetAutoHideWindow()) {
            if (pPane->GetAutoHideButton() == pButton)
                pPane->SetAutoHideLinks(nullptr, nullptr);
        }
        delete pButton;
    }
    m_pHighlightedButton = nullptr;
}

CZUDPDockingControlBar* CZUDPAutoHideToolBar::GetFirstPane() const
{
    if (m_lstButtons.IsEmpty())
        return nullptr;
    return static_cast<CZUDPAutoHideButton*>(m_lstButtons.GetHead())->GetAutoHideWindow();
}

int CZUDPAutoHideToolBar::GetVisibleButtonCount() const
{
    int nCount = 0;
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != nullptr;)
        nCount += static_cast<CZUDPAutoHideButton*>(m_lstButtons.GetNext(pos))->IsVisible() ? 1 : 0;
    return nCount;
}

void CZUDPAutoHideToolBar::ReturnPanes(CZUDPDockingControlBar* pTabTarget)
{
    // A returning pane takes its button off, and the last one the strip:
    // walk a copy.
    CObList buttons;
    buttons.AddTail(&m_lstButtons);
    for (POSITION pos = buttons.GetHeadPosition(); pos != nullptr;)
        static_cast<CZUDPAutoHideButton*>(buttons.GetNext(pos))->ReturnPane(pTabTarget);
}

CSize CZUDPAutoHideToolBar::CalcFixedSize(int nLength, DWORD dwMode)
{
    (void)nLength;
    (void)dwMode;
    if (m_lstButtons.IsEmpty())
        return CSize(0, 0);
    // The last button's size stands for the whole strip, as each button draws itself from the
    // strip's origin. Measuring has a side effect: the window is resized below when it differs.
    const CSize size = static_cast<CZUDPAutoHideButton*>(m_lstButtons.GetTail())->GetSize();
    // The strip takes the size it measures when it has another one.
    if (IsLiveWindow(this)) {
        CRect rectWindow;
        GetWindowRect(&rectWindow);
        if (rectWindow.Size() != size)
            SetWindowPosDeferred(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE, nullptr);
    }
    return size;
}

// Reports the window's present size without measuring the buttons, so the strip must have been
// sized before a caller relies on it. A strip without a window has size 0 by 0.
CSize CZUDPAutoHideToolBar::CalcStretchSize(BOOL bStretch, BOOL bHorz)
{
    (void)bStretch;
    (void)bHorz;
    if (!IsLiveWindow(this))
        return CSize(0, 0);
    CRect rect;
    GetWindowRect(&rect);
    return rect.Size();
}

void CZUDPAutoHideToolBar::PaintBar(CDC* pTargetDC)
{
    if (pTargetDC == nullptr)
        return;
    // Background and buttons are drawn off screen and reach the screen in
    // one step.
    CZUDPMemDC memDC(*pTargetDC, this);
    CDC* pDC = &memDC.GetDC();
    CZUDPControlBar::PaintBar(pDC);
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CZUDPAutoHideButton*>(m_lstButtons.GetNext(pos));
        if (pButton->IsVisible())
            pButton->Draw(pDC);
    }
}

// Within a group at most one strip keeps its title through this call: setting the flag here clears
// it on the others. Those inner calls pass FALSE and return early, so the recursion ends after one
// level. The rows are laid out once at the end, since the flag changes the length of the buttons.
void CZUDPAutoHideToolBar::SetShowActivateFlag(BOOL bFlag)
{
    CZUDPControlBar::SetShowActivateFlag(bFlag);
    if (!bFlag)
        return;
    CZUDPDockBarRow* pRow = GetDockBarRow();
    if (pRow == nullptr)
        return;
    CObList group;
    pRow->CollectGroup(this, group);
    for (POSITION pos = group.GetHeadPosition(); pos != nullptr;) {
        auto* pStrip = DYNAMIC_DOWNCAST(CZUDPAutoHideToolBar, group.GetNext(pos));
        if (pStrip != nullptr && pStrip != this)
            pStrip->SetShowActivateFlag(FALSE);
    }
    if (auto* pDockBar = DYNAMIC_DOWNCAST(CZUDPAutoHideDockBar, GetParentDockBar()))
        pDockBar->LayoutRows();
}

CPoint CZUDPAutoHideToolBar::CursorInClient() const
{
    // The start value lies outside any button, as their rectangles begin at (0, 0). If the cursor
    // cannot be read and the point stays as it is, no button is found.
    CPoint pt(-1, -1);
    if (g_frameworkSeams.cursorPos(&pt) && IsLiveWindow(this))
        ScreenToClient(&pt);
    return pt;
}

// May be called at any time and repeatedly. The stored id is cleared even when the window is gone,
// because its timers went with it.
void CZUDPAutoHideToolBar::StopHoverTimer()
{
    if (m_nDisplayAHWndTimerID != 0 && IsLiveWindow(this))
        KillTimer(m_nDisplayAHWndTimerID);
    m_nDisplayAHWndTimerID = 0;
}

void CZUDPAutoHideToolBar::OnStripMouseMove(CPoint pt)
{
    CZUDPAutoHideButton* pButton = ButtonFromPoint(pt);
    // TrackMouseEvent reports one leave per request, so tracking is requested on the first move
    // and again after OnStripMouseLeave has cleared m_bTracked. It comes before the early return
    // below, so a move beside the buttons is tracked too.
    if (!m_bTracked) {
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&tme);
        m_bTracked = TRUE;
    }
    // While a hover is pending, further moves neither restart the timer nor change the highlight.
    // The delay thus runs from the first move over the button and not from the last.
    if (pButton == nullptr || m_bReadyToDisplayAHWnd)
        return;
    CZUDPDockingControlBar* pPane = pButton->GetAutoHideWindow();
    // Only a pane that is alive and hidden starts the timer. The ready flag is set along with it
    // and is cleared when OnHoverTimer runs.
    if (IsLiveWindow(pPane) && !pPane->IsWindowVisible()) {
        m_bReadyToDisplayAHWnd = TRUE;
        StopHoverTimer();
        m_nDisplayAHWndTimerID = SetTimer(kHoverTimer, g_hoverDelay, nullptr);
    }
    if (m_pHighlightedButton != nullptr && m_pHighlightedButton != pButton)
        m_pHighlightedButton->SetHighlighted(FALSE);
    // Redrawn only when the highlighted button changes, so moving about within one button causes
    // no repainting.
    if (m_pHighlightedButton != pButton) {
        pButton->SetHighlighted(TRUE);
        m_pHighlightedButton = pButton;
        UpdateWindow();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    }
}

// Takes back the highlight but leaves a pending hover timer running. OnHoverTimer looks at the
// cursor afresh: with a delay of 400 ms, a mouse that leaves after 200 ms and stays away finds no
// button then, and no pane is shown.
void CZUDPAutoHideToolBar::OnStripMouseLeave()
{
    if (m_pHighlightedButton != nullptr) {
        m_pHighlightedButton->SetHighlighted(FALSE);
        m_pHighlightedButton = nullptr;
        UpdateWindow();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    }
    m_bTracked = FALSE;
}

void CZUDPAutoHideToolBar::OnHoverTimer()
{
    // The button under the cursor now counts, not the one that started the timer.
    CZUDPAutoHideButton* pButton = ButtonFromPoint(CursorInClient());
    // A window timer repeats until it is killed, so it is stopped at its first tick. The pending
    // flag is cleared before any return as well; otherwise OnStripMouseMove would never start
    // another hover.
    StopHoverTimer();
    const BOOL bPending = m_bReadyToDisplayAHWnd;
    m_bReadyToDisplayAHWnd = FALSE;
    if (pButton == nullptr || !bPending)
        return;
    CZUDPDockingControlBar* pPane = pButton->GetAutoHideWindow();
    // The pane may have become visible by other means during the delay, so it is tested again.
    // Showing it is the last step, because the strip may be gone afterwards.
    if (IsLiveWindow(pPane) && !pPane->IsWindowVisible())
        pButton->ShowAttachedPane(TRUE);
}

LRESULT CZUDPAutoHideToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pane slid in, or given the focus, may be docked back by the
    // program as it hears so (its focus, its showing), and the strip goes
    // with its last button, deleting itself: the default processing runs
    // only on a strip still there.
    const HWND hWnd = m_hWnd;
    switch (message) {
    case WM_MOUSEMOVE:
        // The casts to short keep the sign of coordinates left of or above the client area: a low
        // word of 0xFFFB becomes -5, not 65531.
        OnStripMouseMove(CPoint(short(LOWORD(lParam)), short(HIWORD(lParam))));
        return 0;
    case WM_MOUSELEAVE:
        OnStripMouseLeave();
        return 0;
    case WM_TIMER:
        if (wParam == kHoverTimer) {
            OnHoverTimer();
            if (hWnd != nullptr && !IsLiveWindowOf(hWnd, this))
                return 0;
        }
        break;
    case WM_LBUTTONDOWN: {
        CZUDPAutoHideButton* pButton = ButtonFromPoint(CPoint(short(LOWORD(lParam)), short(HIWORD(lParam))));
        if (pButton != nullptr && IsLiveWindow(pButton->GetAutoHideWindow())) {
            pButton->GetAutoHideWindow()->SetFocus();
            if (hWnd != nullptr && !IsLiveWindowOf(hWnd, this))
                return 0;
        }
        break;
    }
    case WM_NCDESTROY:
        // The timer is killed here while the window handle is still valid; the base class
        // processing that follows ends the window.
        StopHoverTimer();
        break;
    default:
        break;
    }
    return CZUDPControlBar::WindowProc(message, wParam, lParam);
}

// The strip is deleted with its window, so it must come from the heap, and once it has a window it
// is ended by DestroyWindow and not by delete. The base class runs first because it still needs
// the object.
void CZUDPAutoHideToolBar::PostNcDestroy()
{
    CZUDPControlBar::PostNcDestroy();
    delete this;
}

// ---------------------------------------------------------------------------
// Auto-hide dock bars

BOOL CZUDPAutoHideDockBar::CanAcceptBar(const CZUDPBaseControlBar* pBar) const
{
    // IsKindOf also admits classes derived from the strip, which AddAutoHideBar can create when
    // another strip class is set.
    return pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CZUDPAutoHideToolBar));
}

void CZUDPAutoHideDockBar::DockControlBar(CZUDPControlBar* pBar, int nDockMethod, LPCRECT lpRect)
{
    (void)nDockMethod;
    // A bar already in the list is not docked again, which keeps it from appearing twice in the
    // list and the row.
    if (pBar == nullptr || m_hWnd == nullptr || m_lstControlBars.Find(pBar) != nullptr)
        return;
    const CSize size = pBar->CalcStretchSize(FALSE, IsHorizontal());
    const int nThickness = kRowMargin + (IsHorizontal() ? size.cy : size.cx);
    // The side keeps its strips in one row. The first strip creates it with its own thickness plus
    // kRowMargin; later strips join row 0, and the thickness worked out for them is not used.
    CZUDPDockBarRow* pRow = GetRowCount() == 0 ? InsertRowBefore(nullptr, nThickness) : GetRow(0);
    if (pRow == nullptr)
        return;
    m_lstControlBars.AddTail(pBar);
    pRow->AddBar(pBar, ZUDP_DM_RECT, lpRect, TRUE);
    ShowWindow(SW_SHOW);
    RecalcFrameLayout();
    LayoutRows();
}

void CZUDPAutoHideDockBar::LayoutRows()
{
    if (m_lstControlBars.IsEmpty() || GetRowCount() == 0)
        return;
    CZUDPDockBarRow* pRow = GetRow(0);
    pRow->ArrangeBars(m_nStartOffset + 4, kStripGap);
    if (CZUDPVisualManager::GetActiveManager()->QueryAutoHideLayoutOption())
        pRow->RedrawBars();
}

// The rectangle is ignored: strips keep their own lengths and are placed by the start offset and
// the gap, so a resize only arranges them again.
void CZUDPAutoHideDockBar::ResizeRowsToRect(const CRect& rectClient)
{
    (void)rectClient;
    LayoutRows();
}

// Docks the panes of the strip's whole group back; null does so for every group of the side. The
// strips involved may be deleted by the time it returns.
void CZUDPAutoHideDockBar::RestoreGroup(CZUDPAutoHideToolBar* pStrip)
{
    if (pStrip == nullptr) {
        // Every group head and lone strip of the side.
        CObList heads;
        // The heads are collected first and restored afterwards, because each restore can take
        // strips out of m_lstControlBars and the walk would lose its place.
        for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
            auto* pBar = DYNAMIC_DOWNCAST(CZUDPAutoHideToolBar, m_lstControlBars.GetNext(pos));
            if (pBar != nullptr && pBar->IsGroupStart())
                heads.AddTail(pBar);
        }
        for (POSITION pos = heads.GetHeadPosition(); pos != nullptr;)
            RestoreGroup(static_cast<CZUDPAutoHideToolBar*>(heads.GetNext(pos)));
        return;
    }
    CObList group;
    if (CZUDPDockBarRow* pRow = RowOfBar(pStrip))
        pRow->CollectGroup(pStrip, group);
    // A strip that is in no row has no group to collect, so only its own panes return, without a
    // tab target.
    if (group.IsEmpty()) {
        pStrip->ReturnPanes(nullptr);
        return;
    }
    // A strip goes with its last pane: the group is held by window
    // handles, and each strip is looked up again before it is used.
    std::vector<HWND> strips;
    for (POSITION pos = group.GetHeadPosition(); pos != nullptr;) {
        auto* pGroupStrip = DYNAMIC_DOWNCAST(CZUDPAutoHideToolBar, group.GetNext(pos));
        if (IsLiveWindow(pGroupStrip))
            strips.push_back(pGroupStrip->m_hWnd);
    }
    auto stripOf = [](HWND hWnd) {
        // FromHandlePermanent finds only objects that are attached to a window and makes no
        // temporary ones. A destroyed window, or a handle that now belongs to another kind of
        // window, gives null.
        return ::IsWindow(hWnd) ? DYNAMIC_DOWNCAST(CZUDPAutoHideToolBar, CWnd::FromHandlePermanent(hWnd)) : nullptr;
    };
    CZUDPAutoHideToolBar* pFirst = strips.empty() ? nullptr : stripOf(strips.front());
    if (pFirst == nullptr)
        return;
    // Pane and handle are read before the first strip returns its panes, since that strip may be
    // deleted by it. For strips A, B and C, the panes of A return without a target, then those of
    // B and C are handed A's first pane as their tab target.
    CZUDPDockingControlBar* pTarget = pFirst->GetFirstPane();
    const HWND hTarget = IsLiveWindow(pTarget) ? pTarget->m_hWnd : nullptr;
    pFirst->ReturnPanes(nullptr);
    for (size_t i = 1; i < strips.size(); ++i) {
        CZUDPAutoHideToolBar* pLater = stripOf(strips[i]);
        if (pLater == nullptr)
            continue;
        // The first pane is the later panes' tab target while it lives.
        const BOOL bTarget = IsLiveWindowOf(hTarget, pTarget);
        pLater->ReturnPanes(bTarget ? pTarget : nullptr);
    }
}

void CZUDPAutoHideDockBar::PaintDockBar(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    CZUDPVisualManager::GetActiveManager()->FillBarBackground(pDC, this, rectClient, rectClient);
}

LRESULT CZUDPAutoHideDockBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        // The paint context is declared before the memory one and so outlives it: the off-screen
        // picture can still be copied when memDC is destroyed.
        CPaintDC dcPaint(this);
        CZUDPMemDC memDC(dcPaint, this);
        PaintDockBar(&memDC.GetDC());
        return 0;
    }
    case WM_PRINTCLIENT:
        PaintDockBar(CDC::FromHandle(HDC(wParam)));
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased. WM_PAINT fills the whole client area itself, and
        // erasing first would make it flicker.
        return TRUE;
    default:
        break;
    }
    return CZUDPDockBar::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// The dock manager's auto-hide sides

BOOL CZUDPDockManager::EnableAutoHidePanes(DWORD dwAlignment)
{
    if (!IsLiveWindow(m_pFrame))
        return FALSE;
    static const DWORD sides[4] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
    BOOL bAll = TRUE;
    for (DWORD side : sides) {
        // Sides that already have their dock bar are skipped and do not count as failures, so the
        // call can be repeated or widened later. The bars are made in the table's order, not in
        // that of the flags.
        if ((dwAlignment & side) == 0 || FindAutoHideDockBar(side) != nullptr)
            continue;
        auto* pDockBar = new CZUDPAutoHideDockBar;
        if (!pDockBar->Create(side, CRect(0, 0, 0, 0), m_pFrame, 0)) {
            delete pDockBar;
            // One failed side does not stop the rest: the others are still made, and the result is
            // FALSE.
            bAll = FALSE;
            continue;
        }
        // Outside every other dock bar: at the head of the layout order.
        RegisterBar(pDockBar, FALSE);
        m_dwAutoHideSides |= side;
    }
    return bAll;
}

CZUDPAutoHideDockBar* CZUDPDockManager::FindAutoHideDockBar(DWORD dwAlignment) const
{
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        auto* pDockBar = DYNAMIC_DOWNCAST(CZUDPAutoHideDockBar, m_lstBars.GetNext(pos));
        // Masking with CBRS_ALIGN_ANY keeps other style bits from matching. If dwAlignment names
        // several sides, the first matching bar in the list is returned.
        if (pDockBar != nullptr && (pDockBar->GetDockedSide() & CBRS_ALIGN_ANY & dwAlignment) != 0)
            return pDockBar;
    }
    return nullptr;
}

CZUDPAutoHideToolBar* CZUDPDockManager::AddAutoHideBar(CZUDPBaseControlBar* pPane, CZUDPAutoHideToolBar* pStrip)
{
    if (pPane == nullptr || !IsLiveWindow(m_pFrame))
        return nullptr;
    // The pane's docked side selects the bar. Without a prior EnableAutoHidePanes for that side
    // there is none, and the call returns null with nothing changed.
    CZUDPAutoHideDockBar* pDockBar = FindAutoHideDockBar(pPane->GetDockedSide());
    if (!IsLiveWindow(pDockBar))
        return nullptr;
    const DWORD dwSide = pDockBar->GetDockedSide() & CBRS_ALIGN_ANY;
    const BOOL bNewStrip = pStrip == nullptr;
    if (bNewStrip) {
        CRuntimeClass* pClass = g_autoHideToolBarClass != nullptr ? g_autoHideToolBarClass
                                                                   : RUNTIME_CLASS(CZUDPAutoHideToolBar);
        CObject* pObject = pClass->CreateObject();
        pStrip = DYNAMIC_DOWNCAST(CZUDPAutoHideToolBar, pObject);
        if (pStrip == nullptr) {
            delete pObject;
            return nullptr;
        }
        if (!pStrip->CreatePane(nullptr, WS_CHILD | WS_VISIBLE | dwSide, CRect(0, 0, 0, 0), m_pFrame, 1, 0)) {
            delete pStrip;
            return nullptr;
        }
        pStrip->SetDockableSides(CBRS_ALIGN_ANY);
        // A new strip is shown.  While a loaded layout is re-applied a bar
        // counts as shown by its saved visibility; without it the strip
        // would neither size its row nor be placed in it, and the pane
        // would be parked against a dock bar of the wrong thickness (the
        // layout gives the strip its saved visibility afterwards).
        pStrip->SetSavedVisibility(TRUE);
    }
    // The button goes in before the docking below, because it gives a new strip the size from
    // which the row's thickness is taken.
    if (pStrip->AddButton(pPane, dwSide) == nullptr) {
        // A strip made for this pane and left without a button goes (it
        // deletes itself with its window).
        if (bNewStrip)
            pStrip->DestroyWindow();
        return nullptr;
    }
    // A strip that was passed in and is already docked only gains the button; it is not docked a
    // second time.
    if (pStrip->GetParentDockBar() == nullptr) {
        if (!(pDockBar->GetStyle() & WS_VISIBLE))
            pDockBar->ShowWindow(SW_SHOW);
        pStrip->AttachToDockBar(pDockBar, ZUDP_DM_RECT);
        pDockBar->DockControlBar(pStrip, ZUDP_DM_RECT, nullptr);
    }
    LayoutDockedBars(nullptr);
    // A pane that slides out has a slider of its own: listed with the
    // auto-hidden panes, placed against the strip, pane and slider on top.
    auto* pDockingPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pPane);
    CZUDPSlider* pSlider = pDockingPane != nullptr ? pDockingPane->GetDefaultSlider() : nullptr;
    if (pSlider != nullptr && pSlider->IsAutoHideMode()) {
        RegisterBar(pSlider, TRUE, TRUE);
        AlignAutoHideBar(pSlider, TRUE);
        // The slider is raised last and so ends above the pane. Neither is moved, resized or
        // activated, so the focus stays where it was.
        for (CWnd* pWnd : {static_cast<CWnd*>(pPane), static_cast<CWnd*>(pSlider)})
            if (IsLiveWindow(pWnd))
                pWnd->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return pStrip;
}

// Places a slider and its pane against m_rectOuterEdge. With bSizeFromBar the slider's own stretch
// size sets its depth; otherwise both windows keep their depth and are only stretched along the
// side and shifted. Nothing happens without a living slider or a frame.
void CZUDPDockManager::AlignAutoHideBar(CZUDPSlider* pSlider, BOOL bSizeFromBar)
{
    if (!IsLiveWindow(pSlider) || m_pFrame == nullptr)
        return;
    auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pSlider->GetCarriedPane());
    const DWORD dwSide = pSlider->GetDockedSide() & CBRS_ALIGN_ANY;
    const BOOL bMirrored = (m_pFrame->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    DWORD dwPlaceSide = dwSide;
    // In a mirrored frame the logical left side lies at the right of the screen. The rectangles of
    // the first branch are in screen coordinates, so left and right change places for it; top and
    // bottom are unaffected.
    if (bMirrored && (dwSide == CBRS_ALIGN_LEFT || dwSide == CBRS_ALIGN_RIGHT))
        dwPlaceSide = dwSide == CBRS_ALIGN_LEFT ? CBRS_ALIGN_RIGHT : CBRS_ALIGN_LEFT;
    const BOOL bHorz = (dwSide & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    if (bSizeFromBar) {
        // The slider and its pane take their own size at the outer edge.
        CRect rect;
        pSlider->GetWindowRect(&rect);
        const CSize size = pSlider->CalcStretchSize(FALSE, bHorz);
        // Only the depth is set here: a slider of depth 200 at the left side gets right = left +
        // 200. AlignBarRect then works on the rectangle with the outer edge in the same screen
        // coordinates.
        if (bHorz)
            rect.bottom = rect.top + size.cy;
        else
            rect.right = rect.left + size.cx;
        CRect rectOuter = m_rectOuterEdge;
        m_pFrame->ClientToScreen(&rectOuter);
        AlignBarRect(rectOuter, rect, dwPlaceSide, bHorz, TRUE);
        pSlider->RepositionFromRect(rect, nullptr);
        return;
    }
    // Both keep their sizes: stretched along the side and shifted so that
    // the slider sits on the outer edge, the pane beyond it.
    CWnd* pParent = pSlider->GetParent();
    if (pParent == nullptr)
        return;
    CRect rectSlider, rectPane;
    pSlider->GetWindowRect(&rectSlider);
    pParent->ScreenToClient(&rectSlider);
    const BOOL bPane = IsLiveWindow(pPane);
    if (bPane) {
        pPane->GetWindowRect(&rectPane);
        pParent->ScreenToClient(&rectPane);
    }
    // Brought from the frame's client area over the screen into the parent's, so that it can be
    // compared with the slider and pane rectangles. In a mirrored window the conversions can leave
    // left greater than right, which NormalizeRect puts in order.
    CRect rectOuter = m_rectOuterEdge;
    m_pFrame->ClientToScreen(&rectOuter);
    pParent->ScreenToClient(&rectOuter);
    rectOuter.NormalizeRect();
    CPoint offset(0, 0);
    // The shift brings the slider's outer side onto the edge. At an unmirrored left side with the
    // edge at 24 and the slider's left at -176, offset.x is 24 + 176 = 200. The pane is shifted by
    // the same amount, so the two keep their distance.
    switch (dwSide) {
    case CBRS_ALIGN_LEFT:
        offset.x = bMirrored ? rectOuter.right - rectSlider.right : rectOuter.left - rectSlider.left;
        break;
    case CBRS_ALIGN_RIGHT:
        offset.x = bMirrored ? rectOuter.left - rectSlider.left : rectOuter.right - rectSlider.right;
        break;
    case CBRS_ALIGN_TOP:
        offset.y = rectOuter.top - rectSlider.top;
        break;
    case CBRS_ALIGN_BOTTOM:
        offset.y = rectOuter.bottom - rectSlider.bottom;
        break;
    default:
        return;
    }
    // Sets the extent along the side to that of the outer edge, then shifts. The offset has a
    // value only across the side, so the stretched extent is not moved by it.
    auto stretch = [&](CRect& rect) {
        if (bHorz) {
            rect.left = rectOuter.left;
            rect.right = rectOuter.right;
        } else {
            rect.top = rectOuter.top;
            rect.bottom = rectOuter.bottom;
        }
        rect.OffsetRect(offset);
    };
    // Windows already in place are not moved again (a pane that slid back
    // in lies there).
    const CRect rectSliderOld = rectSlider;
    stretch(rectSlider);
    if (rectSlider != rectSliderOld)
        pSlider->SetWindowPosDeferred(nullptr, rectSlider.left, rectSlider.top, rectSlider.Width(),
                                      rectSlider.Height(), SWP_NOZORDER | SWP_NOACTIVATE, nullptr);
    if (bPane) {
        const CRect rectPaneOld = rectPane;
        stretch(rectPane);
        if (rectPane != rectPaneOld)
            pPane->SetWindowPosDeferred(nullptr, rectPane.left, rectPane.top, rectPane.Width(), rectPane.Height(),
                                        SWP_NOZORDER | SWP_NOACTIVATE, nullptr);
        // Runs even when the pane was already in place and has not been moved.
        pPane->RefreshPlacement();
    }
}
