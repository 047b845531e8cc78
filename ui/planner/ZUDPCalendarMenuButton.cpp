/*
 * Keeps one date per command in step across buttons, calendar bars and a shared map, and draws and
 * opens the button that shows it. SetDate is the centre: it writes the button's field and the map,
 * then passes the date to the command's other buttons and live bars. A click either closes the
 * open popup, schedules a sub-menu, or goes through OpenPopupMenu; CreatePopupMenuObject supplies
 * a CCalendarPopup whose embedded bar starts from the button's date. Drawing borrows the button's
 * style and flags for the base class and puts them back before it returns.
 */
#include "ui/planner/ZUDPCalendarMenuButton.h"

#include <cstdint>
#include <vector>

#include "framework/Archive.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/planner/ZUDPPlannerSeams.h"

// Archives identify the object by this class name, and loading builds it with the default
// constructor before Serialize runs. Renaming the class or changing what Serialize stores
// therefore affects saved toolbars.
IMPLEMENT_SERIAL(CZUDPCalendarMenuButton, CZUDPToolbarMenuButton, VERSIONABLE_SCHEMA | 1)

BOOL GetCalendarButtonDate(UINT uiCmdID, COleDateTime& date)
{
    // Lookup adds no entry for an unknown command, so asking for a date does not make one appear
    // in the map.
    return g_calendarButtonDates.Lookup(uiCmdID, date);
}

namespace {

// Both 0 and the all-ones id count as no command. DrawButton relies on this when it decides
// whether the arrow is a part of its own.
BOOL HasRealCommand(UINT uiCmd) { return uiCmd != 0 && uiCmd != (UINT)-1; }

} // namespace

CZUDPCalendarMenuButton::CZUDPCalendarMenuButton()
{
    Initialize();
}

CZUDPCalendarMenuButton::CZUDPCalendarMenuButton(UINT uiCmdID, int iImage, LPCTSTR lpszText)
    : CZUDPToolbarMenuButton(uiCmdID, nullptr, iImage, lpszText)
{
    Initialize();
}

void CZUDPCalendarMenuButton::Initialize()
{
    // The current time is just a starting value of this button. It is not put in the map here, so
    // constructing a button does not overwrite the date its command already has.
    m_Date = g_plannerSeams.now();
    m_nLayoutValues[0] = m_nLayoutValues[1] = m_nLayoutValues[2] = -1;
    m_nLayoutValues[3] = 0;
}

// ---- the date ----------------------------------------------------------------------------------

void CZUDPCalendarMenuButton::SetDate(const COleDateTime& date, BOOL bNotify)
{
    // The field and the map change even when bNotify is FALSE; the flag decides whether others are
    // told.
    m_Date = date;
    g_calendarButtonDates.SetAt(commandId, date);
    if (parentWnd != nullptr && parentWnd->GetSafeHwnd() != nullptr)
        parentWnd->InvalidateRect(rect, TRUE);
    if (!bNotify)
        return;
    // Everything to update is collected first: a bar's calendar tells its
    // owner, whose handler may destroy toolbars, buttons and bars.
    const UINT command = commandId;
    // The command is held in a local from here on, because a bar's handler may destroy this button
    // while the last loop is still running.
    CObList found;
    CZUDPToolBar::CollectCommandButtons(command, found);
    std::vector<CZUDPCalendarMenuButton*> buttons;
    for (POSITION pos = found.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = DYNAMIC_DOWNCAST(CZUDPCalendarMenuButton, found.GetNext(pos));
        if (pButton != nullptr && pButton != this)
            buttons.push_back(pButton);
    }
    // Bars are kept as window handles, not pointers, since a handle can be checked again after an
    // earlier bar's handler has run.
    std::vector<HWND> bars;
    for (POSITION pos = CZUDPToolBar::GetToolbarList().GetHeadPosition(); pos != nullptr;) {
        auto* pBar = DYNAMIC_DOWNCAST(CZUDPCalendarBar, CZUDPToolBar::GetToolbarList().GetNext(pos));
        if (pBar != nullptr && pBar->GetSafeHwnd() != nullptr && pBar->GetCommandID() == command)
            bars.push_back(pBar->GetSafeHwnd());
    }
    // Buttons only repaint: none of them calls out.
    for (CZUDPCalendarMenuButton* pButton : buttons)
        pButton->SetDate(date, FALSE);
    for (HWND hBar : bars) {
        // The handle is resolved afresh for each bar: a window destroyed meanwhile, or one that is
        // no longer a calendar bar, gives null and is passed over. The command is compared again
        // for the same reason.
        auto* pBar = ::IsWindow(hBar) ? DYNAMIC_DOWNCAST(CZUDPCalendarBar, CWnd::FromHandlePermanent(hBar)) : nullptr;
        if (pBar != nullptr && pBar->GetCommandID() == command)
            pBar->GetCalendar().SetDate(date);
    }
}

// ---- copy and archive --------------------------------------------------------------------------

void CZUDPCalendarMenuButton::CopyFrom(const CZUDPToolbarButton& src)
{
    // The base copy goes first, so that the map entry below is written under the id this button
    // has after copying. A source of another class leaves the date and layout values as they were.
    CZUDPToolbarMenuButton::CopyFrom(src);
    const auto* pSrc = DYNAMIC_DOWNCAST(CZUDPCalendarMenuButton, const_cast<CZUDPToolbarButton*>(&src));
    if (pSrc == nullptr)
        return;
    m_Date = pSrc->m_Date;
    g_calendarButtonDates.SetAt(commandId, m_Date);
    for (int i = 0; i < 4; ++i)
        m_nLayoutValues[i] = pSrc->m_nLayoutValues[i];
}

void CZUDPCalendarMenuButton::Serialize(CArchive& ar)
{
    CZUDPToolbarMenuButton::Serialize(ar);
    if (ar.IsStoring()) {
        // Four 32-bit values follow the base data, in array order. Loading reads them in the same
        // order and width; the date itself is not archived.
        for (int value : m_nLayoutValues)
            ar << int32_t(value);
        return;
    }
    for (int& value : m_nLayoutValues) {
        int32_t stored = 0;
        ar >> stored;
        value = stored;
    }
    // A button restored from an archive shows the date its command
    // already carries.
    CObList found;
    CZUDPToolBar::CollectCommandButtons(commandId, found);
    // The loop does not stop at the first match, so with several other buttons the last one in the
    // list gives the date. With none, the date stays as it was.
    for (POSITION pos = found.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = DYNAMIC_DOWNCAST(CZUDPCalendarMenuButton, found.GetNext(pos));
        if (pButton != nullptr && pButton != this)
            m_Date = pButton->m_Date;
    }
}

// ---- parent, command list, popup ---------------------------------------------------------------

void CZUDPCalendarMenuButton::OnParentChanged(CWnd* pWndParent)
{
    CZUDPToolbarMenuButton::OnParentChanged(pWndParent);
    showMenuArrow = TRUE;
    parentWnd = pWndParent;
    if (pWndParent == nullptr)
        return;
    // The text is switched on for a toolbar or a popup menu bar but not switched off again for
    // other parents. A null parent has returned above, leaving inPopupMenu unchanged.
    if (DYNAMIC_DOWNCAST(CZUDPToolBar, pWndParent) != nullptr)
        showText = TRUE;
    inPopupMenu = DYNAMIC_DOWNCAST(CZUDPPopupMenuBar, pWndParent) != nullptr;
    if (inPopupMenu)
        showText = TRUE;
}

int CZUDPCalendarMenuButton::DrawInCommandList(CDC* pDC, const CRect& rectItem, BOOL bSelected)
{
    // Drawn as a plain item: no image of the command, no date.
    const UINT saved = commandId;
    // The id is zero just for the base call and must be restored on the way out, as dates are
    // looked up and shared by it.
    commandId = 0;
    const int width = CZUDPToolbarMenuButton::DrawInCommandList(pDC, rectItem, bSelected);
    commandId = saved;
    return width;
}

CZUDPPopupMenu* CZUDPCalendarMenuButton::CreatePopupMenuObject()
{
    return new CCalendarPopup(this, m_Date, commandId);
}

BOOL CZUDPCalendarMenuButton::OnClick(CWnd* pWnd, BOOL bDelay)
{
    // The whole button opens the calendar: there is no split part.
    clickedInArrow = FALSE;
    CZUDPToolBar* pToolBar = DYNAMIC_DOWNCAST(CZUDPToolBar, pWnd);
    CZUDPToolbarButton* pHighlight = this;
    // Three cases follow: an open popup is closed, a delayed click in a menu is scheduled as a
    // sub-menu, and anything else opens at once.
    if (openPopup != nullptr) {
        // Clicked again while open: the popup closes.
        CZUDPPopupMenu* pPopup = openPopup;
        // Both links are cut before the window is destroyed, so neither side can reach the other
        // through them during the teardown.
        openPopup = nullptr;
        pPopup->m_pParentBtn = nullptr;
        if (IsLiveWindow(pPopup))
            pPopup->DestroyWindow();
        // A null highlight makes the toolbar drop its hot button once the popup has closed.
        pHighlight = nullptr;
    } else if (bDelay && DYNAMIC_DOWNCAST(CZUDPPopupMenuBar, pWnd) != nullptr && !g_customizeMode) {
        static_cast<CZUDPPopupMenuBar*>(pWnd)->ScheduleSubMenuOpen(this, 1);
    } else {
        if (pToolBar != nullptr) {
            // Another menu button open on the same toolbar is cancelled first, so two popups do
            // not stand open side by side.
            CZUDPToolbarMenuButton* pOpen = pToolBar->FindOpenMenuButton();
            if (pOpen != nullptr && pOpen != this)
                pOpen->CancelMode();
        }
        // A failed opening leaves before the highlight and repaint below.
        if (!OpenPopupMenu(pWnd))
            return FALSE;
    }
    if (pToolBar != nullptr)
        pToolBar->HighlightButton(pHighlight);
    if (parentWnd != nullptr && parentWnd->GetSafeHwnd() != nullptr) {
        CRect rectRedraw = rect;
        // The repaint reaches 4 pixels past each edge: a button from 10 to 30 invalidates 6 to 34.
        rectRedraw.InflateRect(4, 4);
        parentWnd->InvalidateRect(rectRedraw, TRUE);
    }
    return TRUE;
}

// ---- drawing -----------------------------------------------------------------------------------

void CZUDPCalendarMenuButton::DrawButton(CDC* pDC, const CRect& rectButton, CZUDPToolBarImages* pImages, BOOL bHorz,
                                         BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder,
                                         BOOL bGrayDisabledButtons)
{
    if (pDC == nullptr)
        return;
    if (inPopupMenu) {
        // A menu row opens the calendar as a sub-menu: it shows the
        // sub-menu arrow although it holds no items.  The row draws that
        // arrow for a menu-only button; the flag is the button's again at
        // once, as it decides nothing else a calendar button does there.
        const BOOL menuOnlyBefore = menuOnly;
        menuOnly = TRUE;
        DrawMenuItem(pDC, rectButton, pImages, bCustomizeMode, bHighlight, bGrayDisabledButtons, FALSE);
        menuOnly = menuOnlyBefore;
        return;
    }
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    const BOOL bFlat = pManager->m_flatMenuLook;
    const BOOL bOpen = IsDroppedDown();
    // The background covers the whole button, arrow included, before the content is narrowed.
    PaintBackground(pDC, rectButton, bHighlight || bOpen, FALSE);

    CSize sizeGlyph = GetMenuGlyphSize();
    if (g_largeIcons)
        sizeGlyph = CSize(sizeGlyph.cx * 2, sizeGlyph.cy * 2);
    const CSize sizeExtra = useExtraSize ? pManager->GetButtonExtraSize() : CSize(0, 0);
    CRect rectArrow = rectButton;
    if (sizeExtra.cx != 0 || sizeExtra.cy != 0)
        rectArrow.DeflateRect(sizeExtra.cx / 2 + 1, sizeExtra.cy / 2 + 1);
    CRect rectContent = rectButton;
    const int nMargin = pManager->GetMenuImageMargin();
    if (bHorz)
        rectContent.DeflateRect(nMargin, 0);
    else
        rectContent.DeflateRect(0, nMargin);
    if (showMenuArrow) {
        if (bHorz) {
            // With a button from 0 to 40, a margin of 3, a glyph 9 wide and no extra size, the
            // content runs from 3 to 37 - 11 = 26 and the arrow from 25 to 40.
            rectContent.right -= sizeGlyph.cx + 2;
            rectArrow.left = rectContent.right - 1;
            rectArrow.OffsetRect(-(sizeExtra.cx / 2), -(sizeExtra.cy / 2));
        } else {
            rectContent.bottom -= sizeGlyph.cy + 2;
            rectArrow.top = rectContent.bottom - 1;
        }
    }
    // Kept for the border drawing below, before the pressed shift moves the local copy. Without a
    // menu arrow it still spans the button, less any extra size.
    arrowRect = rectArrow;

    // The style is changed temporarily so that the base draws the right look: a flat menu look
    // hides checked and pressed, while otherwise an open popup makes the button look pressed.
    const UINT uiStyleBefore = style;
    const BOOL bMenuPart = clickedInArrow && HasRealCommand(commandId) && !menuOnly;
    if (bFlat)
        style &= ~(TBBS_CHECKED | TBBS_PRESSED);
    else if (bMenuPart)
        style &= ~TBBS_PRESSED;
    else if (bOpen)
        style |= TBBS_PRESSED;
    const BOOL bNoBackgroundBefore = noBackground;
    noBackground = TRUE;
    CZUDPToolbarButton::DrawButton(pDC, rectContent, pImages, bHorz, bCustomizeMode, bHighlight, bDrawBorder,
                                   bGrayDisabledButtons);
    noBackground = bNoBackgroundBefore;

    if (showMenuArrow) {
        // The two shifts exclude each other, so the arrow moves by one pixel at most. The second
        // covers an open button whose pressed bit was removed above.
        const BOOL bPushedNow = (style & (TBBS_CHECKED | TBBS_PRESSED)) != 0;
        if (bPushedNow && !bFlat)
            rectArrow.OffsetRect(1, 1);
        if (bOpen && !bPushedNow && !bFlat)
            rectArrow.OffsetRect(1, 1);
        // While customizing, grey means that the button cannot be customized; otherwise it follows
        // the disabled state.
        const BOOL bGrey = bCustomizeMode ? !IsCustomizable() : (style & TBBS_DISABLED) != 0;
        const int nGlyph = bHorz && !menuOnly ? MenuGlyphArrowDown : MenuGlyphArrowRight;
        DrawMenuGlyphCentered(pDC, nGlyph, rectArrow, bGrey ? MenuGlyphColorGray : MenuGlyphColorBlack, sizeGlyph);
    }
    // Restored before the borders, which therefore judge the button's real state together with
    // bOpen, not the look lent to the base.
    style = uiStyleBefore;
    if (bCustomizeMode)
        return;

    if ((style & (TBBS_CHECKED | TBBS_PRESSED)) == 0 && !bOpen) {
        // A highlighted button gets this border unless it is disabled or indeterminate.
        if (bHighlight && (style & (TBBS_CHECKED | TBBS_DISABLED | TBBS_INDETERMINATE)) == 0)
            pManager->DrawButtonBorder(pDC, this, rectButton, ZUDP_BUTTON_HIGHLIGHTED);
    } else if (bFlat || !clickedInArrow || !HasRealCommand(commandId) || menuOnly) {
        pManager->DrawButtonBorder(pDC, this, rectButton, ZUDP_BUTTON_PUSHED);
    } else {
        // With a separate arrow part, the content is merely highlighted and the arrow alone looks
        // pushed. OnClick clears clickedInArrow, which leads to the single border above.
        pManager->DrawButtonBorder(pDC, this, rectContent, ZUDP_BUTTON_HIGHLIGHTED);
        CRect rectArrowBorder = arrowRect;
        rectArrowBorder.right -= 1;
        rectArrowBorder.bottom -= 1;
        pManager->DrawButtonBorder(pDC, this, rectArrowBorder, ZUDP_BUTTON_PUSHED);
    }
}

// ---- the popup ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCalendarPopup, CZUDPPopupMenu)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CCalendarPopup::CCalendarPopup(CZUDPCalendarMenuButton* pParentButton, const COleDateTime& date, UINT uiCommandID)
    : m_wndCalendarBar(date, uiCommandID)
{
    // The link back to the button is what CreateTearOffBar uses to find the command; OnClick
    // clears it when it closes the popup.
    m_pParentBtn = pParentButton;
}

CCalendarPopup::~CCalendarPopup() = default;

BOOL CCalendarPopup::CreatePopup(CWnd* pWndOwner, int x, int y, HMENU hMenu, BOOL bLocked, BOOL bOwnMessage)
{
    (void)bLocked;
    // The caller's bLocked is ignored and TRUE is passed on in its place.
    return CZUDPPopupMenu::CreatePopup(pWndOwner, x, y, hMenu, TRUE, bOwnMessage);
}

int CCalendarPopup::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (g_customizeMode && !m_bEnabledInCustomizeMode)
        return -1;
    // The mini frame's handler is called directly, not that of CZUDPPopupMenu, so the bar, the
    // frame registration and the layout are set up here. Returning -1 at any step makes the window
    // creation fail.
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // An animating popup shows its bar when the animation ends.
    DWORD dwStyle = WS_CHILD | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE;
    if (!m_bAnimating || g_customizeMode)
        dwStyle |= WS_VISIBLE;
    // No week numbers, single selection, and no day selected: the popup
    // shows the month of the button's date.
    m_wndCalendarBar.SetCalendarStyle(0x18, 0xFFFFFFFF);
    if (!m_wndCalendarBar.Create(this, dwStyle | CBRS_TOOLTIPS | CBRS_FLYBY, 1, FALSE))
        return -1;
    m_wndCalendarBar.SetOwner(LiveCreator());
    m_wndCalendarBar.ReplaceBarStyle(m_wndCalendarBar.GetBarStyle() | CBRS_TOOLTIPS);
    if (!RegisterWithFrame(RegistrationFrame(), this))
        return -1;
    // The layout comes last, when the bar exists and the popup is registered.
    RecalcLayout(TRUE);
    return 0;
}

CZUDPControlBar* CCalendarPopup::CreateTearOffBar(CFrameWnd* pWndMain, UINT uiID, LPCTSTR lpszName)
{
    // The cast also gives null when the link to the button has been cleared, and then nothing is
    // torn off.
    auto* pButton = DYNAMIC_DOWNCAST(CZUDPCalendarMenuButton, m_pParentBtn);
    if (pButton == nullptr)
        return nullptr;
    // The new bar is built from the popup's own bar and takes the button's command. It is deleted
    // here if its window cannot be made; otherwise the caller receives it.
    auto* pBar = new CZUDPCalendarBar(m_wndCalendarBar, pButton->commandId, FALSE);
    if (!pBar->Create(pWndMain, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE, uiID, FALSE)) {
        delete pBar;
        return nullptr;
    }
    pBar->SetWindowText(lpszName);
    pBar->ReplaceBarStyle(pBar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    pBar->SetDockableSides(CBRS_ALIGN_ANY);
    return pBar;
}
