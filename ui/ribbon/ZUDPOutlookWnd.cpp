/*
 * Lays out, paints and drives a window of stacked page buttons, where choosing a button brings
 * that page's window into the page area. Two looks are served, picked by the parent bar: the plain
 * look puts the pages between the buttons, and the navigation pane puts a caption above them and a
 * splitter, the buttons and a toolbar strip below. RecalcLayout is the hub: it works out the
 * button, page, caption and splitter rectangles that painting, cursor and mouse code then read.
 * Methods that change the shown count, the border, the images or the active page store the new
 * state first and then run it, directly or through UserLayout. It does nothing until the window
 * exists and the button height is non-zero.
 */
#include "ui/ribbon/ZUDPOutlookWnd.h"

#include "framework/ScopedValue.h"
#include "framework/win/DC.h"
#include "framework/win/DocTemplate.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPGlobalUtils.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPMemDC.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/ribbon/ZUDPOutlookBar.h"
#include "ui/ribbon/ZUDPOutlookBarPane.h"
#include "ui/ribbon/ZUDPOutlookOptionsDlg.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CZUDPOutlookSrcrollButton, CZUDPButton)
IMPLEMENT_DYNCREATE(CZUDPOutlookWnd, CZUDPBaseTabWnd)

BOOL CZUDPOutlookWnd::s_bEnableAnimation = FALSE;

BEGIN_MESSAGE_MAP(CZUDPOutlookWnd, CZUDPBaseTabWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_PRINTCLIENT()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_COMMAND_RANGE(ZUDP_OUTLOOK_SHOW_MORE, ZUDP_OUTLOOK_LAST_COMMAND, &CZUDPOutlookWnd::OnNavigationCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ZUDP_OUTLOOK_SHOW_MORE, ZUDP_OUTLOOK_LAST_COMMAND,
                               &CZUDPOutlookWnd::OnUpdateNavigationCommand)
    // The pages past the eighth, whose commands lie beyond the range above.
    ON_UPDATE_COMMAND_UI_RANGE(ZUDP_OUTLOOK_FIRST_PAGE_COMMAND, ZUDP_OUTLOOK_LAST_PAGE_COMMAND,
                               &CZUDPOutlookWnd::OnUpdatePageCommand)
END_MESSAGE_MAP()

namespace {

const UINT kScrollUpId = 0xF210;
const UINT kScrollDownId = 0xF211;
const UINT kBottomToolBarId = 0xE800;
// Height in pixels of the strip that is dragged to show more or fewer buttons; used as it is,
// without DPI scaling.
const int kSplitterHeight = 8;
// Pixels the buttons travel in one animation step. It also sets the height of the strip repainted
// behind them, so the two stay in step.
const int kSlideStep = 30;
const int kGripperWidth = 11;

// Scales a pixel length and rounds it to the nearest whole pixel for positive values: 12 at a
// scale of 1.25 gives 15, and at 1.3 it gives 15.6, so 16.
int ScaledByDpi(int nValue)
{
    const double dScale = g_uiEnvironment.GetDpiScale();
    return dScale != 1.0 ? int(nValue * dScale + 0.5) : nValue;
}

} // namespace

// ---------------------------------------------------------------------------
// The scroll buttons

void CZUDPOutlookSrcrollButton::FillBackground(CDC* pDC, const CRect& rect)
{
    COLORREF clrText = g_uiEnvironment.m_colorButtonText;
    CZUDPVisualManager::GetActiveManager()->FillOutlookButton(pDC, rect, nullptr, m_bHot, m_bDown,
                                                              clrText);
}

void CZUDPOutlookSrcrollButton::DrawBorder(CDC* pDC, CRect& rectClient, UINT uiState)
{
    (void)uiState;
    CZUDPVisualManager::GetActiveManager()->DrawOutlookButtonBorder(pDC, rectClient, m_bHot, m_bDown);
}

// ---------------------------------------------------------------------------
// Creation

CZUDPOutlookWnd::CZUDPOutlookWnd()
{
    // The page button under the mouse shows hot.
    m_bHighlightHotTab = TRUE;
}

CZUDPOutlookWnd::~CZUDPOutlookWnd() = default;

BOOL CZUDPOutlookWnd::Create(const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, pParentWnd,
                      nID))
        return FALSE;
    // RecalcLayout returns at once while m_nTabsHeight is 0, so the button height is worked out as
    // soon as the window exists.
    RecalcTabHeight();
    return TRUE;
}

// Builds the child controls after the base class has set itself up. A result of -1 from any step
// makes the creation of the whole window fail.
int CZUDPOutlookWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CZUDPBaseTabWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    const CSize sizeGlyph = GetMenuGlyphSize();
    // A starting size only: when the scroll buttons are in use, RecalcLayout makes them squares as
    // high as a page button.
    const CRect rectButton(0, 0, sizeGlyph.cx + 6, sizeGlyph.cy + 6);
    CZUDPOutlookSrcrollButton* buttons[] = {&m_btnUp, &m_btnDown};
    const UINT ids[] = {kScrollUpId, kScrollDownId};
    const int glyphs[] = {MenuGlyphLargeArrowUp, MenuGlyphLargeArrowDown};
    for (int i = 0; i < 2; ++i) {
        // Created without WS_VISIBLE: the buttons stay hidden until ShowScrollButtons shows them.
        if (!buttons[i]->Create("", WS_CHILD | BS_PUSHBUTTON, rectButton, this, ids[i]))
            return -1;
        buttons[i]->m_nBorderStyle = CZUDPButton::BorderStyle3D;
        buttons[i]->m_bDrawFocus = FALSE;
        buttons[i]->SetGlyphImage(glyphs[i], MenuGlyphColorBlack, glyphs[i]);
        buttons[i]->SetAutoRepeatInterval(100);
    }
    m_wndToolBar.m_pOwnerWnd = this;
    if (!m_wndToolBar.CreateBarEx(this, TBSTYLE_FLAT, 0x50402808, CRect(0, 0, 0, 0), kBottomToolBarId))
        return -1;
    // Owner and routing together bring the strip's commands to this window's message map instead
    // of the frame's.
    m_wndToolBar.SetOwner(this);
    m_wndToolBar.m_bRouteCommandsViaFrame = FALSE;
    // The mask clears the bits 0x00400F00 of the bar style and keeps the others.
    m_wndToolBar.ReplaceBarStyle(m_wndToolBar.GetBarStyle() & 0xFFBFF0FF);
    return 0;
}

void CZUDPOutlookWnd::OnSize(UINT nType, int cx, int cy)
{
    // The default handling comes first. The size passed in is not used, because RecalcLayout reads
    // the client rectangle itself.
    Default();
    (void)nType;
    (void)cx;
    (void)cy;
    RecalcLayout();
}

// ---------------------------------------------------------------------------
// Queries

BOOL CZUDPOutlookWnd::IsNavigationPaneLook() const
{
    const CZUDPOutlookBar* pBar = GetOutlookBar();
    return pBar != nullptr && pBar->IsNavigationPaneMode();
}

// Asks for the parent on each call instead of keeping a pointer, so a change of parent is seen at
// once. Null means that there is no window yet or that the parent is of another class; callers
// must test for it.
CZUDPOutlookBar* CZUDPOutlookWnd::GetOutlookBar() const
{
    return m_hWnd != nullptr ? DYNAMIC_DOWNCAST(CZUDPOutlookBar, GetParent()) : nullptr;
}

// The bar's own button font wins, with the environment's regular font as the fallback. Paint and
// AnimatePageChange both take their font here, so a button's text does not change while it slides.
CFont* CZUDPOutlookWnd::ButtonFont() const
{
    const CZUDPOutlookBar* pBar = GetOutlookBar();
    if (pBar != nullptr && pBar->GetButtonsFont() != nullptr)
        return pBar->GetButtonsFont();
    return &g_uiEnvironment.m_fontRegular;
}

// The point comes in client coordinates, while GetTabAreaRects answers in screen coordinates for a
// live window, so the point is converted before the test.
BOOL CZUDPOutlookWnd::IsPtInTabArea(CPoint point) const
{
    CRect rectTop, rectBottom;
    GetTabAreaRects(rectTop, rectBottom);
    ClientToScreen(&point);
    return rectTop.PtInRect(point) || rectBottom.PtInRect(point);
}

// Joins the page buttons into at most two blocks, above and below the page area. With buttons at
// 0-24, 24-48, 353-377 and 377-401, the first two touch and give 0-48; the third does not start at
// 48, so it opens the lower block, which ends as 353-401. An unbroken stack leaves the lower block
// empty.
void CZUDPOutlookWnd::GetTabAreaRects(CRect& rectTop, CRect& rectBottom) const
{
    rectTop.SetRectEmpty();
    rectBottom.SetRectEmpty();
    BOOL bGap = FALSE;
    for (int i = 0; i < m_iTabsNum; ++i) {
        const CRect& rect = m_arTabs[i]->m_rect;
        // Hidden pages and buttons that found no room have empty rectangles, which must not open
        // or break a block.
        if (rect.IsRectEmpty())
            continue;
        if (rectTop.IsRectEmpty() && !bGap) {
            rectTop = rect;
        } else if (!bGap && rect.top == rectTop.bottom) {
            rectTop.bottom += rect.Height();
        } else if (rectBottom.IsRectEmpty()) {
            bGap = TRUE;
            rectBottom = rect;
        } else {
            rectBottom.bottom += rect.Height();
        }
    }
    // Screen coordinates are given only when there is a window to convert with; otherwise the
    // rectangles stay in client coordinates.
    if (m_hWnd != nullptr) {
        ClientToScreen(&rectTop);
        ClientToScreen(&rectBottom);
    }
}

BOOL CZUDPOutlookWnd::IsTabDetachable(int iTab) const
{
    return !IsNavigationPaneLook() && CZUDPBaseTabWnd::IsTabDetachable(iTab);
}

// Over a visible page button there is no window to drag; everywhere else in this window the parent
// is offered.
CWnd* CZUDPOutlookWnd::GetDragWindowAtPoint(CPoint point) const
{
    for (int i = 0; i < m_iTabsNum; ++i)
        if (m_arTabs[i]->m_bVisible && m_arTabs[i]->m_rect.PtInRect(point))
            return nullptr;
    return GetParent();
}

DROPEFFECT CZUDPOutlookWnd::OnTabDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return OnTabDragOver(pDataObject, dwKeyState, point);
}

DROPEFFECT CZUDPOutlookWnd::OnTabDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if (pDataObject == nullptr)
        return DROPEFFECT_NONE;
    // The button is rebuilt from the dragged data just to learn its class. This method owns the
    // temporary object and deletes it before deciding anything, so no return path leaks it.
    CZUDPToolbarButton* pButton = CZUDPToolbarButton::CreateFromOleData(pDataObject);
    const BOOL bOutlookButton = pButton != nullptr && pButton->IsKindOf(RUNTIME_CLASS(CZUDPOutlookButton));
    delete pButton;
    if (!bOutlookButton)
        return DROPEFFECT_NONE;
    const int iTab = HitTestTab(point);
    if (iTab < 0)
        return DROPEFFECT_NONE;
    // Hovering over a page button switches to that page during the drag, so its contents come into
    // view before the drop.
    ActivateTab(iTab);
    return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

// ---------------------------------------------------------------------------
// Layout

int CZUDPOutlookWnd::CalcToolbarHeight() const
{
    // The strip's own images set the height when there are some, else the page images, else 16.
    // Only the margin of 12 is scaled here: 24-pixel images give 36 at a scale of 1 and 42 at 1.5.
    int nImageHeight = m_imagesToolbar.GetSafeHandle() != nullptr ? m_sizeToolbarImage.cy : m_sizeImage.cy;
    if (nImageHeight <= 0)
        nImageHeight = 16;
    return nImageHeight + ScaledByDpi(12);
}

// Turns the stored count into a real number, where -1 stands for every visible page. The room in
// the window is not considered here; m_nMaxVisibleButtons holds that limit.
int CZUDPOutlookWnd::EffectiveShownButtons() const
{
    return m_nVisibleButtons == -1 ? CountVisibleTabs() : m_nVisibleButtons;
}

// Places everything from the client rectangle and the current state, so it can be run again at any
// time. The button rectangles and the page area come first, because the page windows are then
// sized to that area, and the repaint is asked for last.
void CZUDPOutlookWnd::RecalcLayout()
{
    if (m_hWnd == nullptr || m_nTabsHeight == 0)
        return;
    const BOOL bNav = IsNavigationPaneLook();
    m_nToolbarHeight = bNav ? CalcToolbarHeight() : 0;
    const int nToolbarHeight = m_nToolbarHeight;
    // The scroll buttons may be about to move, so a press or capture still held on them is ended
    // first.
    if (IsLiveWindow(&m_btnUp))
        m_btnUp.SendMessage(WM_CANCELMODE);
    if (IsLiveWindow(&m_btnDown))
        m_btnDown.SendMessage(WM_CANCELMODE);

    CRect R;
    GetClientRect(&R);
    // The extra pixel keeps the contents inside the one-pixel frame that Paint draws just within
    // the border.
    R.DeflateRect(m_nBorderSize + 1, m_nBorderSize + 1);
    m_rectWndArea = R;
    const int n = CountVisibleTabs();
    const int t = m_nTabsHeight;
    int y = R.top;

    if (bNav) {
        // From here the count is a real number, which OnSplitterMove needs: it ignores a drag
        // while the count is -1.
        if (m_nVisibleButtons == -1)
            m_nVisibleButtons = n;
        m_nVisibleButtons = std::min(m_nVisibleButtons, n);
        // A window too short for one button shows none (never a splitter
        // below the client area).
        m_nMaxVisibleButtons = std::max(0, std::min(n, int(R.bottom - t - R.top - nToolbarHeight) / (2 * t)));
        // The stack is measured up from the strip. With R from 0 to 400, buttons 24 high and a
        // strip of 28, at most (400 - 24 - 28) / 48 = 7 buttons fit; with 3 shown the splitter
        // ends at 400 - 72 - 28 = 300 and starts at 292. If the window is too short for the chosen
        // count, fewer are drawn but the count itself is kept.
        const int nSplitterBottom = int(R.bottom) - t * std::min(m_nVisibleButtons, m_nMaxVisibleButtons) - nToolbarHeight;
        m_rectSplitter.SetRect(R.left, nSplitterBottom - kSplitterHeight, R.right, nSplitterBottom);
        m_rectCaption.SetRect(R.left, R.top + 3, R.right, R.top + 8 + g_uiEnvironment.m_textHeight);
        m_rectWndArea.SetRect(R.left, m_rectCaption.bottom, R.right, m_rectSplitter.top);
        y = nSplitterBottom;
    } else {
        // Empty rectangles contain no point and are skipped by Paint, which turns off the caption,
        // the splitter's cursor and its drag in this look.
        m_rectCaption.SetRectEmpty();
        m_rectSplitter.SetRectEmpty();
        if (!(IsHiddenForSingleTab() && n <= 1))
            m_rectWndArea.DeflateRect(0, 1);
    }

    const BOOL bSingleHidden = IsHiddenForSingleTab() && n == 1;
    int iLastVisible = -1;
    GetLastVisibleTab(iLastVisible);
    int iAfterActive = -1;
    if (m_iActiveTab >= 0)
        FindVisibleTabFrom(m_iActiveTab + 1, iAfterActive);
    // An index at or before the active page means that no visible page follows it. The -1 then
    // matches no page in the loop below.
    if (iAfterActive <= m_iActiveTab)
        iAfterActive = -1;
    const BOOL bScroll = !bNav && m_bScrollButtons;

    if (!bSingleHidden) {
        int nVisibleAfterActive = 0;
        for (int i = m_iActiveTab + 1; m_iActiveTab >= 0 && i < m_iTabsNum; ++i)
            if (m_arTabs[i]->m_bVisible)
                ++nVisibleAfterActive;
        for (int i = 0; i < m_iTabsNum; ++i) {
            CZUDPTabInfo* pTab = m_arTabs[i];
            if (!pTab->m_bVisible) {
                pTab->m_rect.SetRectEmpty();
                continue;
            }
            // Here t is the height of one button and y the top of the next one; the loop moves y
            // on only past visible pages.
            pTab->m_rect.SetRect(R.left, y, R.right + 1, y + t);
            // Buttons that would run into the strip get no rectangle. In the example above the
            // three buttons stand at 300, 324 and 348; a fourth would start at 372, which is 400 -
            // 28, and is dropped.
            if (bNav && y >= R.bottom - nToolbarHeight)
                pTab->m_rect.SetRectEmpty();
            // The Up button sits at the right end of the active page's button and the Down button
            // at the end of the next visible one, on either side of the page area. Each takes a
            // square of t pixels from its page button.
            if (bScroll && (i == m_iActiveTab || i == iAfterActive)) {
                CZUDPOutlookSrcrollButton& button = i == m_iActiveTab ? m_btnUp : m_btnDown;
                pTab->m_rect.right -= t;
                button.SetWindowPos(nullptr, pTab->m_rect.right, pTab->m_rect.top, t, pTab->m_rect.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE);
            }
            // The page opens directly below its own button, and the later buttons are packed at
            // the bottom. With R from 0 to 400, t = 24, four visible pages and the second active,
            // the area runs from 48 to 400 - 2 * 24 = 352. The next button starts at 353, leaving
            // row 352 for the line that Paint draws there.
            if (!bNav && i == m_iActiveTab) {
                m_rectWndArea.top = y + t;
                m_rectWndArea.bottom = R.bottom - t * nVisibleAfterActive;
                y = m_rectWndArea.bottom + 1;
            } else {
                y += t;
            }
        }
        // With no page button below the active page, nothing is left to hold the Down button. The
        // page area gives up one button height, and the Down button goes into its bottom right
        // corner.
        if (bScroll && m_iActiveTab >= 0 && m_iActiveTab == iLastVisible) {
            m_rectWndArea.bottom -= t;
            m_btnDown.SetWindowPos(nullptr, R.right - t + 1, R.bottom - t + 1, t, t, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    } else {
        // No button is shown, and none is hit where one stood before.
        for (int i = 0; i < m_iTabsNum; ++i)
            m_arTabs[i]->m_rect.SetRectEmpty();
    }

    for (int i = 0; i < m_iTabsNum; ++i) {
        CZUDPTabInfo* pTab = m_arTabs[i];
        CWnd* pWnd = pTab->m_pWnd;
        if (!pTab->m_bVisible || !IsLiveWindow(pWnd))
            continue;
        // A wrapped page lays its buttons out at once on a user layout.
        if (auto* pWrapper = DYNAMIC_DOWNCAST(CZUDPDockingCBWrapper, pWnd))
            if (auto* pPage = DYNAMIC_DOWNCAST(CZUDPOutlookBarPane, pWrapper->GetWrappedWindow()))
                pPage->SetDirectLayoutOnSize(m_bUserLayout);
        // A hidden page that has the area's size already is left where it
        // is: it is placed when it is shown (a move would have every page
        // lay its buttons out again on each page change).
        if (i != m_iActiveTab && !pWnd->IsWindowVisible()) {
            CRect rectPage;
            pWnd->GetWindowRect(&rectPage);
            // Only the size is compared. The active page, and a page still showing, go on to be
            // placed whatever their size.
            if (rectPage.Size() == m_rectWndArea.Size())
                continue;
        }
        pWnd->SetWindowPos(nullptr, m_rectWndArea.left, m_rectWndArea.top, m_rectWndArea.Width(),
                           m_rectWndArea.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }

    if (n > 0 || bNav) {
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        // In the navigation pane the strip is placed at its new width before it is rebuilt, and
        // the method ends here, so the steps below belong to the plain look.
        if (bNav && IsLiveWindow(&m_wndToolBar)) {
            m_wndToolBar.SetWindowPos(nullptr, R.left, R.bottom - nToolbarHeight, R.Width(), nToolbarHeight,
                                      SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            RebuildToolBar();
            return;
        }
    } else {
        // Without a visible page the plain look has nothing to show, so the whole window hides
        // itself; this method does not show it again.
        ShowWindow(SW_HIDE);
    }
    if (IsLiveWindow(&m_wndToolBar))
        m_wndToolBar.ShowWindow(SW_HIDE);
    if (IsLiveWindow(&m_btnUp))
        m_btnUp.RedrawWindow();
    if (IsLiveWindow(&m_btnDown))
        m_btnDown.RedrawWindow();
    if (CWnd* pParent = GetParent())
        pParent->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void CZUDPOutlookWnd::UserLayout()
{
    // The flag is raised for this one layout and put back on leaving. RecalcLayout hands it to the
    // wrapped pages, which then lay out their buttons at once as the user drags or picks a
    // command.
    ScopedValue<BOOL> userLayout(m_bUserLayout, TRUE);
    RecalcLayout();
}

void CZUDPOutlookWnd::SetBorderSize(int nSize)
{
    // A negative size counts as no border, since it would push the layout outside the client area.
    m_nBorderSize = std::max(0, nSize);
    RecalcLayout();
}

void CZUDPOutlookWnd::SetShownButtonCount(int nCount)
{
    // Below -1 is no count at all: every page.
    m_nVisibleButtons = nCount < -1 ? -1 : nCount;
    // The stack and the splitter show the count at once: the count restored
    // at start comes after the pages' own layout, and the splitter's drag
    // works from what it shows.
    RecalcLayout();
}

void CZUDPOutlookWnd::SetToolbarImageList(HIMAGELIST hImages, BOOL bAlpha)
{
    // The old list must go first, because Attach expects an object that holds no list.
    m_imagesToolbar.DeleteImageList();
    m_sizeToolbarImage = CSize(0, 0);
    m_bToolbarImagesAlpha = bAlpha;
    if (hImages != nullptr) {
        // A duplicate is kept, so the caller still owns the list passed in. If duplicating fails,
        // the handle stays null and CalcToolbarHeight falls back to the height of the page images.
        m_imagesToolbar.Attach(ImageList_Duplicate(hImages));
        int cx = 0;
        int cy = 0;
        if (m_imagesToolbar.GetSafeHandle() != nullptr && m_imagesToolbar.GetIconSize(&cx, &cy))
            m_sizeToolbarImage = CSize(cx, cy);
    }
    RecalcLayout();
}

// ---------------------------------------------------------------------------
// Show more and fewer buttons

BOOL CZUDPOutlookWnd::CanShowMoreButtons() const { return EffectiveShownButtons() < m_nMaxVisibleButtons; }

BOOL CZUDPOutlookWnd::CanShowFewerButtons() const { return EffectiveShownButtons() > 0; }

void CZUDPOutlookWnd::ShowMoreButtons()
{
    // A command sent directly (an accelerator) is checked here, not only
    // by the menu's command state: -1 means every page.
    if (!CanShowMoreButtons())
        return;
    // Starts from the real number, so a stored -1 cannot turn into 0. CanShowMoreButtons compares
    // with the limit found by the last layout, so that layout must be up to date.
    m_nVisibleButtons = EffectiveShownButtons() + 1;
    UserLayout();
}

void CZUDPOutlookWnd::ShowFewerButtons()
{
    if (!CanShowFewerButtons())
        return;
    // With five visible pages and a stored -1 this gives 4: the first use turns "every page" into
    // a fixed count.
    m_nVisibleButtons = EffectiveShownButtons() - 1;
    UserLayout();
}

void CZUDPOutlookWnd::ShowOptionsDialog()
{
    // The window may go while the dialog runs: asked again by its handle.
    const HWND hWnd = m_hWnd;
    // The check compares the handle saved before the dialog, as members of this object may not be
    // read once it is gone. It has to stand before UserLayout in the condition.
    if (CZUDPOutlookOptionsDlg::Run(*this) == IDOK && IsLiveWindowOf(hWnd, this))
        UserLayout();
}

void CZUDPOutlookWnd::OnNavigationCommand(UINT nID)
{
    switch (nID) {
    case ZUDP_OUTLOOK_SHOW_MORE:
        ShowMoreButtons();
        break;
    case ZUDP_OUTLOOK_SHOW_FEWER:
        ShowFewerButtons();
        break;
    case ZUDP_OUTLOOK_OPTIONS:
        ShowOptionsDialog();
        break;
    // The message map sends the whole command range here, so an id without a case of its own ends
    // here without effect.
    default:
        break;
    }
}

void CZUDPOutlookWnd::OnUpdateNavigationCommand(CCmdUI* pCmdUI)
{
    if (pCmdUI->m_nID == ZUDP_OUTLOOK_SHOW_MORE)
        pCmdUI->Enable(CanShowMoreButtons());
    else if (pCmdUI->m_nID == ZUDP_OUTLOOK_SHOW_FEWER)
        pCmdUI->Enable(CanShowFewerButtons());
    else
        pCmdUI->Enable(TRUE);
}

// A page hidden in the chevron's menu is chosen there, and its page button
// runs itself (it activates the page): its row is enabled whatever its
// place.  A command that stands for no page button is left to the
// update's own rule (no handler: disabled).
void CZUDPOutlookWnd::OnUpdatePageCommand(CCmdUI* pCmdUI)
{
    // The lookup key is the command's distance from the first page command, so the first one has
    // key 0. The index found is not used; it matters only that a button exists.
    int iTab = -1;
    if (m_wndToolBar.m_TabButtons.Lookup(int(pCmdUI->m_nID - ZUDP_OUTLOOK_FIRST_PAGE_COMMAND), iTab))
        pCmdUI->Enable(TRUE);
}

BOOL CZUDPOutlookWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // For a control's notification lParam is the control's handle; for menus and accelerators it
    // is null. The null test below also keeps such a command from matching a scroll button that
    // has no window.
    const HWND hWndFrom = reinterpret_cast<HWND>(lParam);
    CZUDPOutlookBar* pBar = GetOutlookBar();
    if (pBar != nullptr && hWndFrom != nullptr &&
        (hWndFrom == m_btnUp.GetSafeHwnd() || hWndFrom == m_btnDown.GetSafeHwnd())) {
        const BOOL bDown = hWndFrom == m_btnDown.GetSafeHwnd();
        // Taken before the scroll, which runs the bar's code: the window may be gone when OnScroll
        // returns, and the handle is what IsLiveWindowOf checks.
        const HWND hWndSelf = m_hWnd;
        pBar->OnScroll(bDown);
        // The button took the keys with its click (or, the scroll having
        // disabled it, left them with no window): the window takes them.
        CZUDPOutlookSrcrollButton& button = bDown ? m_btnDown : m_btnUp;
        if (IsLiveWindowOf(hWndSelf, this) && button.KeptKeysAfterClick())
            SetFocus();
        return TRUE;
    }
    return CZUDPBaseTabWnd::OnCommand(wParam, lParam);
}

// Sets the visibility, enabled state and arrow colour of both scroll buttons together. It needs
// both windows and does nothing if either is missing.
void CZUDPOutlookWnd::ShowScrollButtons(BOOL bShow, BOOL bUpEnabled, BOOL bDownEnabled)
{
    if (!IsLiveWindow(&m_btnUp) || !IsLiveWindow(&m_btnDown))
        return;
    // The navigation pane has no scroll buttons, whatever the caller asks for.
    if (IsNavigationPaneLook())
        bShow = FALSE;
    const BOOL bWasShown = m_bScrollButtons;
    // Stored before the layout at the end, which reads it to decide whether page buttons are
    // narrowed.
    m_bScrollButtons = bShow;
    if (bShow) {
        m_btnUp.EnableWindow(bUpEnabled);
        m_btnDown.EnableWindow(bDownEnabled);
        m_btnUp.SetGlyphImage(MenuGlyphLargeArrowUp, bUpEnabled ? MenuGlyphColorBlack : MenuGlyphColorGray,
                              MenuGlyphLargeArrowUp);
        m_btnDown.SetGlyphImage(MenuGlyphLargeArrowDown, bDownEnabled ? MenuGlyphColorBlack : MenuGlyphColorGray,
                                MenuGlyphLargeArrowDown);
        m_btnUp.ShowWindow(SW_SHOWNOACTIVATE);
        m_btnDown.ShowWindow(SW_SHOWNOACTIVATE);
    } else {
        m_btnUp.ShowWindow(SW_HIDE);
        m_btnDown.ShowWindow(SW_HIDE);
    }
    m_btnUp.RedrawWindow();
    m_btnDown.RedrawWindow();
    // Only showing or hiding changes the width of the page buttons. A mere change of the enabled
    // state is covered by the redraws above.
    if (bWasShown != bShow)
        RecalcLayout();
}

// ---------------------------------------------------------------------------
// Activation

BOOL CZUDPOutlookWnd::ActivateTab(int iTab)
{
    if (!IsValidTab(iTab))
        return FALSE;
    // Choosing the active page again counts as success but changes nothing, not even the focus.
    if (iTab == m_iActiveTab)
        return TRUE;
    const int iOldTab = m_iActiveTab;
    CWnd* pOldWnd = GetActiveTabWindow();
    CWnd* pNewWnd = GetTabWindow(iTab);
    // A page whose window went is not switched to: the active index stays
    // on the page shown.
    if (!IsLiveWindow(pNewWnd))
        return FALSE;
    // Set before the layout below, which builds the page area around the active index. The old
    // index and window were read above, while they could still be found.
    m_iActiveTab = iTab;
    if (!IsLiveWindow(pOldWnd))
        pOldWnd = nullptr;

    CZUDPOutlookBar* pBar = GetOutlookBar();
    // The slide runs only when the button under the mouse is the one pressed, so a change made by
    // a program or a drag is immediate. It is left out in a remote session and where the bar
    // declines. AnimatePageChange uses the old index and window without testing them, so both are
    // required here.
    const BOOL bAnimate = s_bEnableAnimation && m_iHighlighted != -1 && m_iPressed == m_iHighlighted &&
                          !IsNavigationPaneLook() && pBar != nullptr && pBar->CanAnimatePageChange(iTab) &&
                          !g_uiEnvironment.m_isRemoteSession && iOldTab >= 0 && pOldWnd != nullptr;
    if (bAnimate) {
        AnimatePageChange(iOldTab, iTab, pOldWnd, pNewWnd);
    } else {
        if (pOldWnd != nullptr && pOldWnd != pNewWnd)
            pOldWnd->ShowWindow(SW_HIDE);
        // The old page is hidden first, then the layout sizes the new one, still hidden, and only
        // then is it raised and shown, so it does not appear at its former size.
        RecalcLayout();
        pNewWnd->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        // One pixel wider and back: the page always lays itself out.
        CZUDPDockManager* pManager = g_globalUtils.DockManagerOfWindow(this);
        if (pManager != nullptr)
            pManager->SuspendRecalc(TRUE);
        // Windows sends no size message when the size stays the same, so a page of width 200 goes
        // to 201 and back. The dock manager's recalculation is held off during both moves and must
        // be released afterwards.
        pNewWnd->SetWindowPos(nullptr, 0, 0, m_rectWndArea.Width() + 1, m_rectWndArea.Height(),
                              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        pNewWnd->SetWindowPos(nullptr, 0, 0, m_rectWndArea.Width(), m_rectWndArea.Height(),
                              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (pManager != nullptr)
            pManager->SuspendRecalc(FALSE);
    }

    if (pBar != nullptr && pBar->CaptionFollowsTab()) {
        pBar->SetWindowText(m_arTabs[iTab]->m_strText);
        CWnd* pHolder = pBar->GetParentMiniFrame();
        // A floating bar has its caption on the mini frame around it, so that frame is redrawn; a
        // docked bar redraws its own.
        if (pHolder == nullptr)
            pHolder = pBar;
        pHolder->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
    }
    Invalidate();
    UpdateWindow();

    // The first page activated, when none was active before, does not take the focus. After that a
    // view is activated through its frame, unless m_bNoViewActivation is set, and other pages get
    // the focus directly.
    if (iOldTab >= 0) {
        CView* pView = DYNAMIC_DOWNCAST(CView, pNewWnd);
        CFrameWnd* pFrame = pView != nullptr ? pView->GetParentFrame() : nullptr;
        if (pView != nullptr && !m_bNoViewActivation && pFrame != nullptr)
            pFrame->SetActiveView(pView, TRUE);
        else
            pNewWnd->SetFocus();
    }
    return TRUE;
}

// Slides the page buttons between the old and the new page across the page area while the old page
// shrinks. It runs to its end inside the call, pausing 10 ms a step, and then lets RecalcLayout
// set the final places.
void CZUDPOutlookWnd::AnimatePageChange(int iOldTab, int iNewTab, CWnd* pOldWnd, CWnd* pNewWnd)
{
    // The sign is the direction: the buttons move down (+30) on the way to an earlier page and up
    // (-30) to a later one.
    const int s = iNewTab < iOldTab ? kSlideStep : -kSlideStep;
    CRect rectOld;
    pOldWnd->GetWindowRect(&rectOld);
    ScreenToClient(&rectOld);
    // Whole steps only: a page 200 high gives 6 steps and 180 pixels of travel. The remaining 20
    // are made up by the layout after the loop.
    const int nSteps = std::abs(rectOld.Height() / s);

    const BOOL bScroll = m_bScrollButtons;
    const BOOL bUpEnabled = IsLiveWindow(&m_btnUp) && m_btnUp.IsWindowEnabled();
    const BOOL bDownEnabled = IsLiveWindow(&m_btnDown) && m_btnDown.IsWindowEnabled();
    if (bScroll) {
        m_btnUp.ShowWindow(SW_HIDE);
        m_btnDown.ShowWindow(SW_HIDE);
        // The buttons narrowed for the scroll buttons get their width back.
        for (int i = iOldTab; i <= iOldTab + 1 && i < m_iTabsNum; ++i)
            if (!m_arTabs[i]->m_rect.IsRectEmpty())
                m_arTabs[i]->m_rect.right = m_arTabs[i]->m_rect.left + (m_rectWndArea.Width() + 1);
    }
    CRect rectGap;
    // The gap is the strip that the moving stack uncovers in a step. Moving down, it starts at the
    // top of the topmost moving button: for a button at 48 it is 48-78, and the button's first
    // step takes it to 78. Moving up, it is the last 30 pixels of the lowest moving button.
    if (s > 0) {
        rectGap = iNewTab + 1 < m_iTabsNum ? m_arTabs[iNewTab + 1]->m_rect : CRect();
        rectGap.bottom = rectGap.top + kSlideStep;
    } else {
        rectGap = m_arTabs[iNewTab]->m_rect;
        rectGap.top = rectGap.bottom - kSlideStep;
    }

    const DWORD dwStyle = GetStyle();
    // The buttons are drawn over the area that the page windows cover. With WS_CLIPCHILDREN set,
    // that drawing would be cut off, so the style is removed for the slide and put back if it was
    // there.
    ModifyStyle(WS_CLIPCHILDREN, 0);
    CZUDPDockManager* pManager = g_globalUtils.DockManagerOfWindow(this);
    if (pManager != nullptr)
        pManager->SuspendRecalc(TRUE);
    {
        CClientDC dc(this);
        ScopedSelectObject fontSelected(dc.GetSafeHdc(), AfxSafeHandle(ButtonFont()));
        dc.SetBkMode(TRANSPARENT);
        // The same buttons move in both directions: between pages 1 and 3 these are 2 and 3,
        // because the button of the lower index stays above the page area either way.
        const int iFirst = std::min(iOldTab, iNewTab) + 1;
        const int iLast = std::max(iOldTab, iNewTab);
        for (int nStep = 0; nStep < nSteps; ++nStep) {
            // The old page gives way on the side the buttons come from: its top edge moves down,
            // or its bottom edge moves up.
            if (s > 0)
                rectOld.top += kSlideStep;
            else
                rectOld.bottom -= kSlideStep;
            if (rectOld.Height() < 0)
                rectOld.SetRectEmpty();
            pOldWnd->SetWindowPos(nullptr, rectOld.left, rectOld.top, rectOld.Width(), rectOld.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE);
            for (int i = iFirst; i <= iLast && i < m_iTabsNum; ++i) {
                if (m_arTabs[i]->m_rect.IsRectEmpty())
                    continue;
                // The stored rectangles themselves are moved, so each step starts from the one
                // before. RecalcLayout replaces them when the slide is over.
                m_arTabs[i]->m_rect.OffsetRect(0, s);
                DrawPageButton(&dc, i, FALSE);
            }
            dc.FillRect(rectGap, &g_uiEnvironment.m_brushBarFace);
            rectGap.OffsetRect(0, s);
            ::Sleep(10);
        }
    }
    // The buttons were hidden directly, leaving m_bScrollButtons set, so this call sees no change
    // and runs no layout of its own. The enabled states saved at the start are given back.
    if (bScroll)
        ShowScrollButtons(TRUE, bUpEnabled, bDownEnabled);
    if (dwStyle & WS_CLIPCHILDREN)
        ModifyStyle(0, WS_CLIPCHILDREN);
    if (pManager != nullptr)
        pManager->SuspendRecalc(FALSE);
    pOldWnd->ShowWindow(SW_HIDE);
    RecalcLayout();
    // The bar is told once the layout is final but before the new page is shown.
    if (CZUDPOutlookBar* pBar = GetOutlookBar())
        pBar->OnPageChangeAnimated(iNewTab);
    pNewWnd->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    pNewWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// ---------------------------------------------------------------------------
// Painting

void CZUDPOutlookWnd::OnPaint()
{
    CPaintDC dc(this);
    CZUDPMemDC memDC(dc, this);
    // Painting and print requests share Paint, which draws on whatever device context it is given.
    Paint(&memDC.GetDC());
}

void CZUDPOutlookWnd::OnPrintClient(CDC* pDC, UINT uFlags)
{
    (void)uFlags;
    Paint(pDC);
}

BOOL CZUDPOutlookWnd::OnEraseBkgnd(CDC* pDC)
{
    (void)pDC;
    // Reports the background as erased, since Paint fills the whole client area itself; a separate
    // erase would only flicker.
    return TRUE;
}

// Draws from the back to the front, and the order matters: the background fill covers the whole
// client area, and the later parts paint over pieces of the earlier ones. It reads the rectangles
// of the last layout and computes none of them anew.
void CZUDPOutlookWnd::Paint(CDC* pDC)
{
    if (pDC == nullptr || m_hWnd == nullptr)
        return;
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    CRect rect;
    GetClientRect(&rect);
    pDC->FillRect(rect, &g_uiEnvironment.m_brushBarFace);
    if (m_nBorderSize > 0) {
        const int b = m_nBorderSize;
        pDC->FillRect(CRect(rect.left, rect.top, rect.right, rect.top + b), &g_uiEnvironment.m_brushBarFace);
        pDC->FillRect(CRect(rect.left, rect.bottom - b, rect.right, rect.bottom), &g_uiEnvironment.m_brushBarFace);
        pDC->FillRect(CRect(rect.left, rect.top, rect.left + b, rect.bottom), &g_uiEnvironment.m_brushBarFace);
        pDC->FillRect(CRect(rect.right - b - 1, rect.top, rect.right, rect.bottom), &g_uiEnvironment.m_brushBarFace);
        rect.DeflateRect(b, b);
    }
    const COLORREF clrShadow = g_uiEnvironment.m_colorBarShadow;
    pDC->Draw3dRect(rect, clrShadow, clrShadow);
    // The dividing line under the page area falls in the one-pixel row that RecalcLayout leaves
    // before the next button.
    pDC->FillSolidRect(m_rectWndArea.left - 1, m_rectWndArea.bottom, m_rectWndArea.Width() + 2, 1, clrShadow);

    ScopedSelectObject fontSelected(pDC->GetSafeHdc(), AfxSafeHandle(ButtonFont()));
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const int n = CountVisibleTabs();
    if (!(IsHiddenForSingleTab() && n == 1))
        for (int i = 0; i < m_iTabsNum; ++i)
            DrawPageButton(pDC, i, TRUE);

    if (!m_rectCaption.IsRectEmpty()) {
        // The caption starts 3 pixels below the top of the inner area, so this strip of 5 reaches
        // past it and covers the frame line drawn above. It therefore has to come after
        // Draw3dRect.
        CRect rectStrip(m_rectCaption.left, m_rectCaption.top - 5, m_rectCaption.right + 1, m_rectCaption.top);
        pDC->FillRect(rectStrip, &g_uiEnvironment.m_brushBarFace);
        COLORREF clrText = g_uiEnvironment.m_colorBarText;
        pManager->FillOutlookBarCaption(pDC, m_rectCaption, clrText);
        CString strLabel;
        if (GetTabLabelText(m_iActiveTab, strLabel)) {
            CRect rectText = m_rectCaption;
            rectText.DeflateRect(4, 0);
            const COLORREF clrOld = pDC->SetTextColor(clrText);
            pDC->DrawText(strLabel, rectText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
            pDC->SetTextColor(clrOld);
        }
    }
    if (!m_rectSplitter.IsRectEmpty())
        pManager->FillOutlookWndArea(pDC, m_rectSplitter);

    int iLastVisible = -1;
    GetLastVisibleTab(iLastVisible);
    // The same case as in RecalcLayout, where the Down button stands alone below the last page:
    // the row it occupies is filled with the bar's background.
    if (!IsNavigationPaneLook() && m_bScrollButtons && m_iActiveTab >= 0 && m_iActiveTab == iLastVisible) {
        CRect rectBottom = rect;
        rectBottom.DeflateRect(1, 1);
        rectBottom.top = rectBottom.bottom - m_nTabsHeight;
        pDC->FillRect(rectBottom, &g_uiEnvironment.m_brushBarFace);
    }
    pDC->SetBkMode(nOldMode);
}

// Draws one button at its stored rectangle, for Paint and for the slide. The slide passes FALSE
// for bHighlight, so a button moving under the mouse does not light up.
void CZUDPOutlookWnd::DrawPageButton(CDC* pDC, int iTab, BOOL bHighlight)
{
    CZUDPTabInfo* pTab = GetTab(iTab);
    // An empty rectangle marks a button that is not shown, so callers can pass each index without
    // checking.
    if (pTab == nullptr || pTab->m_rect.IsRectEmpty())
        return;
    CRect rect = pTab->m_rect;
    const BOOL bNav = IsNavigationPaneLook();
    const BOOL bPressed = iTab == m_iPressed;
    // In the navigation pane the active page's button stays lit, whatever bHighlight says, as the
    // page is not next to its button there.
    const BOOL bHot = (iTab == m_iHighlighted && bHighlight) || (bNav && iTab == m_iActiveTab);
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    COLORREF clrText = g_uiEnvironment.m_colorButtonText;
    pManager->FillOutlookButton(pDC, rect, nullptr, bPressed, bHot, clrText);
    pManager->DrawOutlookButtonBorder(pDC, rect, bPressed, bHot);

    int nImageWidth = 0;
    HIMAGELIST hImages = GetImageListHandle();
    // An icon goes before an image from the list. It is drawn at least as wide as a small icon; an
    // image keeps the list's own size, and a page with neither reserves no width.
    if (pTab->m_hIcon != nullptr)
        nImageWidth = std::max<int>(m_sizeImage.cx, g_uiEnvironment.m_smallIconWidth);
    else if (hImages != nullptr && pTab->m_iImage >= 0)
        nImageWidth = m_sizeImage.cx;
    // A button too narrow for the picture goes without it, though the text below keeps its indent.
    if (nImageWidth > 0 && rect.Width() >= 4 + nImageWidth) {
        if (pTab->m_hIcon != nullptr) {
            const int cy = std::max<int>(m_sizeImage.cy, g_uiEnvironment.m_smallIconHeight);
            // At the image size, whatever size the icon itself has.
            ::DrawIconEx(pDC->GetSafeHdc(), rect.left + 4, rect.top + (rect.Height() - cy) / 2, pTab->m_hIcon,
                         nImageWidth, cy, 0, nullptr, DI_NORMAL);
        } else {
            ImageList_Draw(hImages, pTab->m_iImage, pDC->GetSafeHdc(), rect.left + 4,
                           rect.top + (rect.Height() - m_sizeImage.cy) / 2, ILD_TRANSPARENT);
        }
    }

    CRect rectText = rect;
    // The picture starts 4 pixels in and the text 4 pixels after it: a 16-pixel image puts the
    // text at 24, and no image puts it at 8.
    rectText.left += nImageWidth + 8;
    UINT uFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    if (bNav) {
        uFormat |= DT_LEFT;
    } else {
        if (pTab->m_bIsDetachable) {
            // The gripper's 11 pixels are taken from the text, so a long label ends in an ellipsis
            // before it. The inset then leaves a mark 3 pixels wide.
            CRect rectGripper(rectText.right - kGripperWidth, rect.top, rectText.right, rect.bottom);
            rectText.right = rectGripper.left;
            rectGripper.DeflateRect(4, 2);
            pManager->DrawBarGripper(pDC, rectGripper, TRUE, GetOutlookBar());
        }
        // 0 aligns left, 2 right, and other values centre the text. The navigation pane ignores
        // the setting and aligns left.
        uFormat |= m_nPageButtonTextAlign == 0 ? DT_LEFT : m_nPageButtonTextAlign == 2 ? DT_RIGHT : DT_CENTER;
    }
    // With the flag set, an ampersand in a label is drawn as it is instead of underlining the next
    // letter.
    if (m_bNoPrefix)
        uFormat |= DT_NOPREFIX;
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    pDC->DrawText(pTab->m_strText, rectText, uFormat);
    pDC->SetTextColor(clrOld);
}

// ---------------------------------------------------------------------------
// Mouse

BOOL CZUDPOutlookWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT) {
        CPoint point = GetCursorScreenPos();
        ScreenToClient(&point);
        if (m_rectSplitter.PtInRect(point)) {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
            return TRUE;
        }
        if (HitTestTab(point) >= 0) {
            ::SetCursor(g_uiEnvironment.GetHandCursor());
            return TRUE;
        }
    }
    // The message is rebuilt from its parts, the window handle and the hit test with the mouse
    // message, so that the default procedure sees what was sent.
    return BOOL(CZUDPBaseTabWnd::DefWindowProc(WM_SETCURSOR, WPARAM(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr),
                                                MAKELPARAM(nHitTest, message)));
}

void CZUDPOutlookWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_rectSplitter.PtInRect(point)) {
        // The capture keeps the mouse moves coming when the pointer leaves the window. The press
        // is not passed on, so the base class does not start one of its own.
        m_bIsTracking = TRUE;
        SetCapture();
        return;
    }
    CZUDPBaseTabWnd::OnLButtonDown(nFlags, point);
}

void CZUDPOutlookWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bIsTracking) {
        m_bIsTracking = FALSE;
        // Only a capture held by this window is released; another window may have taken it in the
        // meantime.
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    CZUDPBaseTabWnd::OnLButtonUp(nFlags, point);
}

void CZUDPOutlookWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bIsTracking) {
        OnSplitterMove(point);
        return;
    }
    CZUDPBaseTabWnd::OnMouseMove(nFlags, point);
}

// Turns the pointer's distance from the splitter into whole buttons, upwards for more and
// downwards for fewer.
void CZUDPOutlookWnd::OnSplitterMove(CPoint point)
{
    const int t = m_nTabsHeight;
    if (t <= 0 || m_nVisibleButtons == -1)
        return;
    // The division drops the remainder in both directions. With the splitter's top at 292 and
    // buttons 24 high, a pointer at 240 gives 52 / 24 = 2 more, 280 gives 0, and 340 gives 2
    // fewer.
    const int k = (m_rectSplitter.top - point.y) / t;
    if (k == 0)
        return;
    // Held between none and every visible page. The window's height is not a limit here;
    // RecalcLayout applies it when it draws the stack.
    const int nCount = std::max(0, std::min(m_nVisibleButtons + k, CountVisibleTabs()));
    if (nCount == m_nVisibleButtons)
        return;
    m_nVisibleButtons = nCount;
    UserLayout();
    // The splitter has jumped by whole buttons, so the pointer is put back on its middle at the
    // same x. The next move is then measured from where the splitter really is.
    CPoint ptCursor(point.x, m_rectSplitter.CenterPoint().y);
    ClientToScreen(&ptCursor);
    g_frameworkSeams.setCursorPos(ptCursor.x, ptCursor.y);
}

void CZUDPOutlookWnd::OnCancelMode()
{
    CZUDPBaseTabWnd::OnCancelMode();
    // Ends a splitter drag the system interrupts, as releasing the button would. The count reached
    // so far is kept, since each step was applied at once.
    if (m_bIsTracking) {
        m_bIsTracking = FALSE;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
}
