// The tab window's creation, style codes and layout: the tab height, the
// strip, the row's buttons, the shared scroll bar, the window area and the
// tabs' widths.
#include "ui/docking/ZUDPTabWnd.h"

#include "framework/win/DC.h"
#include "framework/win/WindowHelpers.h"
#include "ui/docking/ZUDPMainClientAreaWnd.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPPngImage.h"
#include "ui/foundation/ZUDPToolTipProvider.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "res/ui/docking.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// CZUDTabButton

IMPLEMENT_DYNCREATE(CZUDTabButton, CZUDPButton)

void CZUDTabButton::FillBackground(CDC* pDC, const CRect& rect)
{
    // The parent is looked up again on each fill, so the glyph color follows a change of visual
    // manager or style without the glyph being set anew. With any other kind of parent pTabWnd is
    // null: the visual manager gets that null and the button keeps its color.
    CZUDPTabWnd* pTabWnd = DYNAMIC_DOWNCAST(CZUDPTabWnd, GetParent());
    CZUDPVisualManager::GetActiveManager()->FillTabButton(pDC, rect, this, pTabWnd);
    if (pTabWnd != nullptr)
        m_nGlyphColor = pTabWnd->GetButtonGlyphColor(this);
}

void CZUDTabButton::DrawBorder(CDC* pDC, CRect& rectClient, UINT uiState)
{
    CZUDPTabWnd* pTabWnd = DYNAMIC_DOWNCAST(CZUDPTabWnd, GetParent());
    CZUDPVisualManager::GetActiveManager()->DrawTabButtonBorder(pDC, rectClient, this, uiState, pTabWnd);
}

// ---------------------------------------------------------------------------
// CZUDPTabWnd

IMPLEMENT_DYNCREATE(CZUDPTabWnd, CZUDPBaseTabWnd)

BEGIN_MESSAGE_MAP(CZUDPTabWnd, CZUDPBaseTabWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_PRINTCLIENT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SETTINGCHANGE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_SETCURSOR()
    ON_WM_SETFOCUS()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_HSCROLL()
    ON_REGISTERED_MESSAGE(ZUDM_UPDATETOOLTIPS, &CZUDPTabWnd::OnUpdateToolTips)
END_MESSAGE_MAP()

namespace {

// The split cursors, loaded once per process.
HCURSOR g_splitCursorHorz = nullptr;
HCURSOR g_splitCursorVert = nullptr;

// One attempt per process: the flag is set before loading, so a cursor that fails to load stays
// null and is not tried again. Both GetSplitCursor and OnCreate call this, so a caller needs no
// window to have been created first.
void LoadSplitCursors()
{
    static BOOL s_loaded = FALSE;
    if (s_loaded)
        return;
    s_loaded = TRUE;
    CZUDPLocalResource localResource;
    g_splitCursorHorz = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_ZUDP_SPLIT_HORZ));
    g_splitCursorVert = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_ZUDP_SPLIT_VERT));
}

CString TabWindowText(UINT nId)
{
    CZUDPLocalResource localResource;
    CString str;
    str.LoadString(nId);
    return str;
}

} // namespace

HCURSOR CZUDPTabWnd::GetSplitCursor(BOOL bVertical)
{
    LoadSplitCursors();
    return bVertical ? g_splitCursorVert : g_splitCursorHorz;
}

CZUDPTabWnd::CZUDPTabWnd()
{
    m_bAutoDestroyWindow = TRUE;
    m_bHideInactiveWindow = TRUE;
    m_iActiveTab = -1;
}

CZUDPTabWnd::~CZUDPTabWnd() = default;

// Turns a menu command back into the index TabListCommand was given. Index 3 gives WORD(-103) =
// 65433; as a signed short that is -103 again, and -100 + 103 = 3. A command outside the range
// falls through to -1, as 0 does, which comes out as index -100.
int CZUDPTabWnd::TabOfListCommand(UINT uiCommand, int nTabs)
{
    // Only the 16-bit command word is trusted: it reads back as -100 - i.
    const int nSigned = int(short(LOWORD(uiCommand)));
    const int iTab = -100 - nSigned;
    return iTab >= 0 && iTab < nTabs ? iTab : -1;
}

// --- creation and style codes ------------------------------------------------

BOOL CZUDPTabWnd::CreateWithStyle(int nStyleCode, const RECT& rect, CWnd* pParentWnd, UINT nID,
                                  ZUDPTabLocation location, BOOL bCloseButton)
{
    // The style flags must be set before CreateEx: WM_CREATE arrives inside that call, and
    // OnCreate decides from them which buttons, scroll bar, brush and tooltips to make.
    m_bFlat = nStyleCode == TabStyleFlat || nStyleCode == TabStyleFlatSharedScrollBar;
    m_bSharedScroll = nStyleCode == TabStyleFlatSharedScrollBar;
    m_bScroll = nStyleCode != TabStyle3D && nStyleCode != TabStyleRounded;
    m_bIsStyle4 = nStyleCode == TabStyleSlanted;
    m_bIsStyle5 = nStyleCode == TabStyleShortSlant;
    m_bIsStyle6Or7 = nStyleCode == TabStyleRounded || nStyleCode == TabStyleRoundedScrolled;
    if (m_bIsStyle4)
        m_bHighlightHotTab = TRUE;
    m_location = location;
    m_bCloseBtn = bCloseButton;
    const CString strClass = g_uiEnvironment.RegisterWindowClass("ZUDPTabWnd");
    return CreateEx(0, strClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, pParentWnd,
                    nID);
}

// Changes the shape flags, but m_bScroll and m_bSharedScroll keep their creation values because
// the row's child windows were made for them. The glyphs and the tab height are brought up to date
// here; the tab rectangles follow at the next RecalcLayout.
BOOL CZUDPTabWnd::SetStyleCode(int nStyleCode)
{
    m_bFlat = nStyleCode == TabStyleFlat || nStyleCode == TabStyleFlatSharedScrollBar;
    m_bIsStyle4 = nStyleCode == TabStyleSlanted;
    m_bIsStyle5 = nStyleCode == TabStyleShortSlant;
    m_bIsStyle6Or7 = nStyleCode == TabStyleRounded || nStyleCode == TabStyleRoundedScrolled;
    m_bHighlightHotTab = m_bIsStyle4;
    UpdateButtonImages();
    RecalcTabHeight();
    return TRUE;
}

// The order of the array becomes the order of m_lstButtons, which PositionButtons relies on: the
// button at index 0 is the one hidden in tab-list mode and the one put before the tabs in style
// codes 4 to 7. A flat row has five buttons, another row three.
void CZUDPTabWnd::CreateRowButtons()
{
    struct Button {
        CZUDTabButton* pButton;
        int nGlyph, nDisabledGlyph;
        BOOL bRepeats;
        UINT nTip;
    };
    const BOOL bRepeats = !m_bIsStyle4 && !m_bIsStyle5;
    Button buttons[5];
    int n = 0;
    if (m_bFlat)
        buttons[n++] = {&m_btnScrollFirst, MenuGlyphArrowLeftAfterBar, 0, FALSE, 0};
    buttons[n++] = {&m_btnScrollLeft, m_bFlat ? MenuGlyphLargeArrowLeft : MenuGlyphScrollLeft,
                    m_bFlat ? 0 : MenuGlyphScrollLeftHollow, bRepeats, IDS_ZUDP_TAB_SCROLL_LEFT};
    buttons[n++] = {&m_btnScrollRight, m_bFlat ? MenuGlyphLargeArrowRight : MenuGlyphScrollRight,
                    m_bFlat ? 0 : MenuGlyphScrollRightHollow, bRepeats, IDS_ZUDP_TAB_SCROLL_RIGHT};
    if (m_bFlat)
        buttons[n++] = {&m_btnScrollLast, MenuGlyphArrowRightBeforeBar, 0, FALSE, 0};
    // The close button is created even when m_bCloseBtn is off. PositionButtons then gives it an
    // empty rectangle, and RecalcLayout leaves it out of the width it reserves.
    buttons[n++] = {&m_btnClose, MenuGlyphClose, 0, FALSE, IDS_ZUDP_TAB_CLOSE};

    for (int i = 0; i < n; ++i) {
        CZUDTabButton* pButton = buttons[i].pButton;
        // The buttons start with no size; RecalcLayout places them. One that can't be created is
        // skipped and stays out of m_lstButtons, so no room is kept for it.
        if (!pButton->Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, UINT(-1)))
            continue;
        pButton->m_nBorderStyle = CZUDPButton::BorderStyleFlat;
        pButton->m_bDrawFocus = FALSE;
        pButton->SetGlyphImage(buttons[i].nGlyph, GetButtonGlyphColor(pButton), buttons[i].nDisabledGlyph);
        if (buttons[i].bRepeats)
            pButton->SetAutoRepeatInterval(50);
        if (!m_bFlat && buttons[i].nTip != 0)
            pButton->SetTipText(TabWindowText(buttons[i].nTip));
        m_lstButtons.AddTail(pButton->GetSafeHwnd());
    }
}

// A flat row gets no tooltips for its tabs here, while the close button's control is made in every
// style. Neither has tools yet: LayoutTabs adds the close button's tool when it finds the control
// empty.
void CZUDPTabWnd::CreateToolTips()
{
    if (!m_bFlat && CZUDPToolTipProvider::CreateToolTipCtrl(m_pToolTip, this, TIPKIND_TAB) && m_pToolTip != nullptr)
        m_pToolTip->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CZUDPToolTipProvider::CreateToolTipCtrl(m_pToolTipClose, this, TIPKIND_TAB);
}

// The base goes first, and its -1 is passed on so that the creation fails. RecalcTabHeight comes
// after the window exists because the flat style measures its font in this window's DC.
int CZUDPTabWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CZUDPBaseTabWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_bScroll)
        CreateRowButtons();
    if (m_bSharedScroll)
        m_wndScrollWnd.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 0, 0), this, UINT(-1));
    if (m_bFlat)
        m_brActiveTab.CreateSolidBrush(GetActiveTabBackColor());
    CreateToolTips();
    LoadSplitCursors();
    RecalcTabHeight();
    return 0;
}

// The list holds plain window handles, which become stale once the child buttons go with this
// window, so it is emptied here. The tooltip controls end before the base handles the message.
void CZUDPTabWnd::OnDestroy()
{
    m_brActiveTab.DeleteObject();
    m_lstButtons.RemoveAll();
    CZUDPToolTipProvider::DestroyToolTipCtrl(m_pToolTip);
    CZUDPToolTipProvider::DestroyToolTipCtrl(m_pToolTipClose);
    CZUDPBaseTabWnd::OnDestroy();
}

// Sets the scroll and close glyphs for the current mode. In tab-list mode the scroll-right button
// opens a menu, so auto-repeat is set to 0: holding the button down must not count as many clicks.
void CZUDPTabWnd::UpdateButtonImages()
{
    const int nRepeat = (m_bIsStyle4 || m_bTabListMenu) ? 0 : 50;
    m_btnScrollLeft.SetAutoRepeatInterval(nRepeat);
    m_btnScrollRight.SetAutoRepeatInterval(nRepeat);
    m_btnScrollLeft.SetGlyphImage(MenuGlyphScrollLeft, GetButtonGlyphColor(&m_btnScrollLeft),
                                  MenuGlyphScrollLeftHollow);
    m_nListGlyph = m_bTabListMenu ? MenuGlyphLargeArrowDown : -1;
    if (m_bTabListMenu)
        m_btnScrollRight.SetGlyphImage(MenuGlyphLargeArrowDown, GetButtonGlyphColor(&m_btnScrollRight),
                                       MenuGlyphLargeArrowDown);
    else
        m_btnScrollRight.SetGlyphImage(MenuGlyphScrollRight, GetButtonGlyphColor(&m_btnScrollRight),
                                       MenuGlyphScrollRightHollow);
    m_btnClose.SetGlyphImage(MenuGlyphClose, GetButtonGlyphColor(&m_btnClose));
}

// The visual manager's answer wins; -1 means it has none, and the style decides: black for style
// codes 4 to 7, dark gray for the others. CZUDTabButton asks again whenever it fills its
// background.
int CZUDPTabWnd::GetButtonGlyphColor(CZUDPButton* pButton)
{
    const int nOverride = CZUDPVisualManager::GetActiveManager()->GetTabMetricOverride(this, pButton);
    if (nOverride != -1)
        return nOverride;
    return (m_bIsStyle4 || m_bIsStyle5 || m_bIsStyle6Or7) ? MenuGlyphColorBlack : MenuGlyphColorDkGray;
}

// The answer depends on the parent at the time of the call, so it can change if the window is
// given another parent.
BOOL CZUDPTabWnd::IsMDITabStrip() const
{
    return m_hWnd != nullptr && DYNAMIC_DOWNCAST(CZUDPMainClientAreaWnd, GetParent()) != nullptr;
}

// --- settings ----------------------------------------------------------------

void CZUDPTabWnd::SetButtonsVisible(BOOL bVisible)
{
    // RecalcLayout returns at once without a window, so this setting can also be made before
    // creation; the first layout then picks it up.
    m_bButtonsVisible = bVisible;
    RecalcLayout();
}

void CZUDPTabWnd::SetHideWhenEmpty(BOOL bHide)
{
    // The double negation compares on with on: values 1 and 2 both count as TRUE and cause no new
    // layout. The shared scroll bar is synchronized after the layout because the layout decides
    // its place and size.
    const BOOL bChanged = !m_bHideNoTabs != !bHide;
    m_bHideNoTabs = bHide;
    if (bChanged && m_hWnd != nullptr) {
        RecalcLayout();
        SyncSharedScrollBar();
    }
}

void CZUDPTabWnd::HideForSingleTab(BOOL bHide)
{
    const BOOL bChanged = !m_bHideSingleTab != !bHide;
    m_bHideSingleTab = bHide;
    if (bChanged && m_hWnd != nullptr) {
        RecalcLayout();
        SyncSharedScrollBar();
    }
}

void CZUDPTabWnd::EnableBoldActiveTab(BOOL bBold)
{
    // The flat style refuses bold here because LayoutTabs already measures its tabs in the bold
    // font, whichever tab is active.
    if (m_bFlat)
        bBold = FALSE;
    const BOOL bChanged = !m_bIsActiveTabBold != !bBold;
    m_bIsActiveTabBold = bBold;
    if (bChanged && m_hWnd != nullptr) {
        RecalcLayout();
        SyncSharedScrollBar();
    }
}

void CZUDPTabWnd::SetResizeBarMode(int nMode)
{
    m_nResizeMode = nMode;
    RecalcLayout();
}

void CZUDPTabWnd::EnableActiveTabCloseButton(BOOL bEnable)
{
    m_bActiveTabCloseButton = bEnable;
    RecalcLayout();
}

void CZUDPTabWnd::SetTabMaxWidth(int nWidth)
{
    // A negative width becomes 0, which LayoutTabs reads as no limit.
    m_nTabMaxWidth = std::max(nWidth, 0);
    RecalcLayout();
}

// A flat row refuses images and answers FALSE without asking the base, as LoadImageList does.
BOOL CZUDPTabWnd::SetImageListHandle(HIMAGELIST hImageList)
{
    return m_bFlat ? FALSE : CZUDPBaseTabWnd::SetImageListHandle(hImageList);
}

BOOL CZUDPTabWnd::LoadImageList(UINT uiBitmapId, int cx, COLORREF clrMask)
{
    return m_bFlat ? FALSE : CZUDPBaseTabWnd::LoadImageList(uiBitmapId, cx, clrMask);
}

void CZUDPTabWnd::EnableTabRename(BOOL bEnable)
{
    // Only the flat style takes this setting; in the others the call changes nothing.
    if (m_bFlat)
        m_bRenameEnabled = bEnable;
}

// Keeps the edit box clear of a flat tab's slanted ends, each about half the row's height wide. A
// row 19 high takes 9 pixels off each side and 1 off the top and bottom.
void CZUDPTabWnd::AdjustRenameEditRect(CRect& rect) const { rect.DeflateRect(GetTabHeight() / 2, 1); }

void CZUDPTabWnd::GetTabAreaRects(CRect& rectTop, CRect& rectBottom) const
{
    rectTop.SetRectEmpty();
    rectBottom.SetRectEmpty();
    if (m_location == TabLocationTop)
        rectTop = m_rectTabsArea;
    else
        rectBottom = m_rectTabsArea;
}

// --- tab height --------------------------------------------------------------

BOOL CZUDPTabWnd::IsRowHidden() const
{
    // The row of style code 2 stays even without tabs, because it also holds the shared scroll
    // bar.
    if (m_bSharedScroll)
        return FALSE;
    const int n = CountVisibleTabs();
    return (m_bHideSingleTab && n < 2) || (m_bHideNoTabs && n == 0);
}

// A hidden row has height 0, so in RecalcLayout the strip collapses and the window area takes its
// room. m_nTabsHeight keeps the real height for when the row returns.
int CZUDPTabWnd::GetTabHeight() const { return IsRowHidden() ? 0 : m_nTabsHeight; }

void CZUDPTabWnd::RecalcTabHeight()
{
    // The answer is used as a number of pixels: a yes of 1 makes the row one pixel higher.
    const int nExtra = CZUDPVisualManager::GetActiveManager()->HasTabWndCustomFrame(this);
    const int nCharHeight = g_uiEnvironment.m_textHeight - g_uiEnvironment.m_textMargin;

    if (m_bFlat) {
        // The height follows the system's horizontal scroll bar, so that the shared bar fits into
        // the row. With a scroll bar 17 high and no extra the row is 19 high, and a font fits when
        // its characters are at most 17 high.
        m_nTabsHeight = nExtra + ::GetSystemMetrics(SM_CYHSCROLL) + 2;
        // The flat tabs' font: the library's font height in Arial, made
        // smaller until its characters fit the tab height.
        LOGFONTA lfRegular = {};
        g_uiEnvironment.m_fontRegular.GetLogFont(&lfRegular);
        LOGFONTA lf = {};
        lf.lfHeight = lfRegular.lfHeight;
        lf.lfCharSet = lfRegular.lfCharSet;
        lstrcpyA(lf.lfFaceName, "Arial");
        HWND hWndDC = m_hWnd;
        HDC hDC = ::GetDC(hWndDC);
        // Each round replaces the font and measures it. The old font is selected back before the
        // next DeleteObject, since GDI can't delete a font still selected into a DC. lfHeight may
        // be negative (character height) or positive (cell height), so it moves toward 0 from
        // either side, and 0 ends the loop.
        for (;;) {
            m_fntTabs.DeleteObject();
            m_fntTabs.CreateFontIndirect(&lf);
            TEXTMETRICA tm = {};
            HGDIOBJ hOld = ::SelectObject(hDC, m_fntTabs.m_hObject);
            ::GetTextMetricsA(hDC, &tm);
            ::SelectObject(hDC, hOld);
            if (m_nTabsHeight >= tm.tmHeight + 2)
                break;
            if (lf.lfHeight < 0)
                ++lf.lfHeight;
            else if (lf.lfHeight > 0)
                --lf.lfHeight;
            if (lf.lfHeight == 0)
                break;
        }
        ::ReleaseDC(hWndDC, hDC);
        // The bold font takes the height found with the regular one; its own height isn't
        // measured.
        lf.lfWeight = FW_BOLD;
        m_fntTabsBold.DeleteObject();
        m_fntTabsBold.CreateFontIndirect(&lf);
    } else if (m_bIsStyle5) {
        // The taller of text and image decides. With no extra, characters 13 high and images 16
        // high this is max(19, 23) = 23. Without images the second value is 0 and the text
        // decides.
        m_nTabsHeight = std::max<int>(nExtra + nCharHeight + 6, m_sizeImage.cy > 0 ? m_sizeImage.cy + 7 : 0);
    } else {
        CZUDPBaseTabWnd::RecalcTabHeight();
        m_nTabsHeight += nExtra;
    }
}

// --- layout ------------------------------------------------------------------

int CZUDPTabWnd::ButtonSize() const
{
    const int h = GetTabHeight();
    // The size is the glyph plus a margin; outside the flat style it is also kept 4 pixels below
    // the row's height. With a glyph 9 wide and no extra size s is 13, and a non-flat row 18 high
    // gives min(14, 15) = 14.
    int s = CZUDPVisualManager::GetActiveManager()->GetButtonExtraSize().cx + GetMenuGlyphSize().cx + 4;
    if (!m_bFlat)
        s = std::min(h - 4, s + 2);
    return s;
}

// Cuts the client area into resize bar, strip, buttons and window area, then places the windows
// and the tabs. The order matters because each step reads rectangles the earlier ones left. It
// ends with UpdateWindow, so painting happens before it returns.
void CZUDPTabWnd::RecalcLayout()
{
    if (m_hWnd == nullptr)
        return;
    const int h = GetTabHeight();
    const int b = GetTabBorderSize();
    const int n = CountVisibleTabs();
    // Unlike IsRowHidden this makes no exception for style code 2: there the buttons and tabs go
    // while the strip keeps its height for the scroll bar.
    const BOOL bHidden = (m_bHideSingleTab && n < 2) || (m_bHideNoTabs && n == 0);
    const BOOL bOnTop = m_location == TabLocationTop;
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();

    CRect rectClient;
    GetClientRect(&rectClient);
    CRect c = rectClient;
    // The bar is 5 pixels wide and 6 are taken from the rest, which leaves a gap of one. In a
    // client area 200 wide the bar covers 195 to 200 and the rest ends at 194.
    m_rectResize.SetRectEmpty();
    if (m_nResizeMode == ResizeBarRight) {
        m_rectResize = c;
        m_rectResize.left = c.right - 5;
        c.right -= 6;
    } else if (m_nResizeMode == ResizeBarBottom) {
        m_rectResize = c;
        m_rectResize.top = c.bottom - 5;
        c.bottom -= 6;
    }

    m_rectTabsArea = c;
    m_rectTabsArea.DeflateRect(pManager->GetTabHorizontalMargin(this), 0);

    int s = 0, w = 0;
    if (m_bScroll) {
        s = ButtonSize();
        // Counts the buttons that need room beside the strip. Of three created, the close button
        // drops out when it is off or sits on the active tab, and tab-list mode drops the first
        // one. Two buttons of size 14 with a gap of 3 give w = 34.
        int k = int(m_lstButtons.GetCount());
        if (!(m_bCloseBtn && !m_bActiveTabCloseButton))
            --k;
        if (!bHidden && m_bButtonsVisible)
            w = std::max(0, k - (m_bTabListMenu ? 1 : 0)) * (s + 3);
    }

    // The strip is a reference, so the changes below go straight into m_rectTabsArea.
    // PositionButtons reads that member and therefore has to run after the strip has its place.
    CRect& strip = m_rectTabsArea;
    if (m_bFlat) {
        if (bOnTop) {
            if (b > 1)
                strip.top += b - 1;
            strip.bottom = strip.top + h;
        } else {
            if (b > 1)
                strip.bottom -= b - 1;
            strip.top = strip.bottom - h;
        }
        strip.right -= 1;
        strip.left += w + 1;
        // Too narrow for buttons and tabs together: the strip falls back to the width between the
        // borders instead of staying an inverted rectangle.
        if (strip.right < strip.left) {
            strip.left = b > 0 ? c.left + b + 1 : c.left;
            strip.right = b > 0 ? c.right - b - 1 : c.right;
        }
        // When the client area is too low for the row and its border, the strip loses its width.
        if (strip.Height() + b > rectClient.Height())
            strip.left = strip.right = 0;
        PositionButtons(c.left + b + 1, strip.top + std::max(0, (strip.Height() - s) / 2), s,
                        strip.Height() > 0 ? s : 0, bHidden, 3);
    } else {
        if (bOnTop)
            strip.bottom = strip.top + h;
        else
            strip.top = strip.bottom - h;
        if (m_bScroll) {
            // In style codes 4 to 7 the first button stands left of the tabs, so the strip moves
            // right by one button. With s = 14 and w = 34, a strip from 4 to 200 becomes 4 to 166,
            // then 18 to 180; the first button covers 3 to 17 and the second starts at 181.
            // Tab-list mode hides the first button, so nothing moves.
            strip.right -= w;
            if ((m_bIsStyle4 || m_bIsStyle5 || m_bIsStyle6Or7) && !m_bTabListMenu)
                strip.OffsetRect(s, 0);
            PositionButtons(strip.right + 1, (strip.top + strip.bottom) / 2 - s / 2, s, s, bHidden, 3);
        }
    }
    // Taken now, because PlaceScrollBar is about to shorten the strip on the right to make room
    // for the bar that ends here.
    m_nScrollBarRight = strip.right - ::GetSystemMetrics(SM_CXVSCROLL);

    // The window area ends before a resize bar.
    m_rectWndArea = c;
    if (b > 0)
        m_rectWndArea.DeflateRect(b + 1, b + 1);
    // The side next to the strip is set from the strip itself. Without a border the flat style
    // still leaves one pixel free on the left and on the side away from the tabs.
    if (m_bFlat) {
        if (!bOnTop) {
            m_rectWndArea.bottom = strip.top;
            if (b == 0) {
                m_rectWndArea.top += 1;
                m_rectWndArea.left += 1;
            }
        } else {
            m_rectWndArea.top = strip.bottom + b;
            if (b == 0) {
                m_rectWndArea.bottom -= 1;
                m_rectWndArea.left += 1;
            }
        }
    } else if (!bOnTop) {
        m_rectWndArea.bottom = strip.top - b;
    } else {
        m_rectWndArea.top = strip.bottom + b;
    }

    // Each tab's window fills the window area; one that fills it already
    // (most, at most layouts) is left.
    if (m_bAutoSizeWindow) {
        // Windows of inactive tabs are sized too, so they already fit when their tab is activated.
        // Tabs that are not visible are passed over.
        for (int i = 0; i < m_iTabsNum; ++i) {
            CZUDPTabInfo* pTab = m_arTabs[i];
            if (pTab->m_bVisible && pTab->m_pWnd != nullptr && pTab->m_pWnd->GetSafeHwnd() != nullptr &&
                !IsWindowAt(pTab->m_pWnd->GetSafeHwnd(), m_rectWndArea))
                pTab->m_pWnd->SetWindowPos(nullptr, m_rectWndArea.left, m_rectWndArea.top, m_rectWndArea.Width(),
                                           m_rectWndArea.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    // PlaceScrollBar may move the strip's right end, so it comes before LayoutTabs, which fits the
    // tabs to that end. ClampScrollOffset needs the content width LayoutTabs computed and may call
    // it a second time.
    PlaceScrollBar();
    LayoutTabs();
    ClampScrollOffset();

    // The strip band and the frame: everything but the window area.
    CRgn rgn, rgnWindows;
    // Leaving out the window area spares the shown page a repaint at each layout. If a region
    // can't be created, the whole client area is invalidated instead.
    if (rgn.CreateRectRgnIndirect(&rectClient) && rgnWindows.CreateRectRgnIndirect(&m_rectWndArea)) {
        rgn.CombineRgn(&rgn, &rgnWindows, RGN_DIFF);
        InvalidateRgn(&rgn, TRUE);
    } else {
        Invalidate(TRUE);
    }
    UpdateWindow();
}

// Gives each button of m_lstButtons its place, from x to the right. x moves on only past buttons
// that take a place in this row, so hidden ones leave no gap. m_arButtonRects remembers the result
// for the next call.
void CZUDPTabWnd::PositionButtons(int x, int y, int cx, int cy, BOOL bHideAll, int nGap)
{
    const BOOL bFirstBeforeTabs = m_bIsStyle4 || m_bIsStyle5 || m_bIsStyle6Or7;
    m_arButtonRects.SetSize(m_lstButtons.GetCount());
    int i = 0;
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != nullptr; ++i) {
        const HWND hWndButton = m_lstButtons.GetNext(pos);
        const BOOL bZero = bHideAll || !m_bButtonsVisible || (i == 0 && m_bTabListMenu) ||
                           (hWndButton == m_btnClose.GetSafeHwnd() && (!m_bCloseBtn || m_bActiveTabCloseButton));
        CRect rect;
        if (bZero) {
            rect.SetRectEmpty();
        } else if (i == 0 && bFirstBeforeTabs) {
            rect = CRect(CPoint(m_rectTabsArea.left - cx - 1, y), CSize(cx, cy));
        } else {
            rect = CRect(CPoint(x, y), CSize(cx, cy));
            x += cx + nGap;
        }
        // A button whose place did not change is left alone: moving and
        // repainting windows is what a layout costs most.  A hidden one
        // (no place) that has none already is left too.
        if (m_arButtonRects[i] == rect && !m_arButtonRects[i].IsRectNull())
            continue;
        // An empty remembered place may just mean the button was never placed, as after SetSize
        // adds new entries, so the real window is checked before it is left alone.
        if (rect.IsRectNull() && IsWindowAt(hWndButton, rect)) {
            m_arButtonRects[i] = rect;
            continue;
        }
        m_arButtonRects[i] = rect;
        ::SetWindowPos(hWndButton, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
        ::InvalidateRect(hWndButton, nullptr, TRUE);
        ::UpdateWindow(hWndButton);
    }
}

// Gives the shared bar half of the free width if that is more than two arrow buttons, otherwise
// the whole, or 0 if even that is too small. With system sizes of 17 and no border, a client width
// of 300 gives 116, 130 gives 62 and 100 gives 0. OnSize calls this before the layout, as
// PlaceScrollBar uses the result.
void CZUDPTabWnd::ComputeSharedScrollBarWidth()
{
    CRect rectClient;
    GetClientRect(&rectClient);
    const int cxHScroll = ::GetSystemMetrics(SM_CXHSCROLL);
    const int w = rectClient.Width() - 4 * ::GetSystemMetrics(SM_CXVSCROLL) - 2 * GetTabBorderSize();
    if (w <= 2 * cxHScroll)
        m_nHorzScrollWidth = 0;
    else
        m_nHorzScrollWidth = w / 2 > 2 * cxHScroll ? w / 2 : w;
}

void CZUDPTabWnd::PlaceScrollBar()
{
    if (!m_bSharedScroll || m_wndScrollWnd.GetSafeHwnd() == nullptr)
        return;
    const int cxHScroll = ::GetSystemMetrics(SM_CXHSCROLL);
    const int n = CountVisibleTabs();
    CRect r = m_rectTabsArea;
    if ((m_bHideSingleTab && n < 2) || (m_bHideNoTabs && n == 0)) {
        // No tabs to show: the bar spans the strip.
        r.bottom -= 2;
        m_rectTabSplitter.SetRectEmpty();
    } else if (m_nHorzScrollWidth < 2 * cxHScroll) {
        // No useful bar fits, so it gets an empty rectangle and the tabs keep the full strip.
        r.SetRectEmpty();
        m_rectTabSplitter.SetRectEmpty();
    } else {
        r.bottom -= 2;
        r.top += 1;
        // The bar takes the right part of the strip, with a 5 pixel handle before it where the
        // tabs must end. With m_nScrollBarRight 282 and a width of 116 the bar covers 166 to 282,
        // the handle 161 to 166, and the strip ends at 161. RecalcLayout rebuilds the strip first,
        // so repeated layouts don't shorten it further.
        r.right = m_nScrollBarRight;
        r.left = r.right - m_nHorzScrollWidth;
        m_rectTabsArea.right = r.left - 5;
        m_rectTabSplitter = CRect(r.left - 5, m_rectTabsArea.top + 2, r.left, r.bottom);
    }
    m_wndScrollWnd.SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(),
                                SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

CFont* CZUDPTabWnd::TabFont(BOOL bBold)
{
    if (m_bFlat)
        return bBold ? &m_fntTabsBold : &m_fntTabs;
    return bBold ? &g_uiEnvironment.m_fontBold : &g_uiEnvironment.m_fontRegular;
}

// Gives each tab its rectangle and tooltip area. The first pass sets the tabs at their natural
// width; a second one squeezes them if the row can't scroll and they don't fit. The results are
// cleared before the early returns, so no old close button rectangle remains.
void CZUDPTabWnd::LayoutTabs()
{
    m_bHiddenDocuments = FALSE;
    m_rectCloseButton.SetRectEmpty();
    const int n = CountVisibleTabs();
    if (n == 0 || GetTabHeight() == 0 || m_hWnd == nullptr)
        return;
    // Other styles have left above, as a hidden row has height 0. In style code 2 the strip stays,
    // so the tabs' rectangles are emptied here.
    if (m_bHideSingleTab && n <= 1) {
        for (int i = 0; i < m_iTabsNum; ++i)
            m_arTabs[i]->m_rect.SetRectEmpty();
        return;
    }
    // The close button's tool is added once, with an empty rectangle; SetToolRect below moves it
    // to the active tab.
    if (m_pToolTipClose != nullptr && m_pToolTipClose->GetSafeHwnd() != nullptr &&
        m_pToolTipClose->GetToolCount() == 0) {
        const CRect rectEmpty;
        m_pToolTipClose->AddTool(this, LPSTR_TEXTCALLBACKA, &rectEmpty, 1);
    }

    const CRect& strip = m_rectTabsArea;
    const int H = strip.Height();
    const BOOL bOnTop = m_location == TabLocationTop;
    const BOOL bTips = m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr;
    // A tool's rectangle goes to the tooltip control only when it changed.
    auto setTip = [&](CZUDPTabInfo* pTab, const CRect& rect) {
        if (bTips && pTab->m_rectToolTip != rect) {
            pTab->m_rectToolTip = rect;
            m_pToolTip->SetToolRect(this, UINT_PTR(pTab->m_iTabID), rect);
        }
    };
    auto imageWidth = [&](int i) { return TabHasImage(i) ? m_sizeImage.cx : 0; };

    CClientDC dc(this);
    // Flat tabs are all measured in bold, so a tab's width doesn't change when it becomes active.
    // The old font is kept to be selected back at the end.
    CFont* pOldFont = dc.SelectObject(TabFont(m_bFlat));
    // Scrolling only shifts the starting point: tabs scrolled out keep real rectangles that lie
    // left of the strip.
    int x = strip.left - m_nTabsHorzOffset;
    m_nTabsTotalWidth = 0;
    BOOL bFirst = TRUE;
    CRect rectActiveTip;

    for (int i = 0; i < m_iTabsNum; ++i) {
        CZUDPTabInfo* pTab = m_arTabs[i];
        const int nImageWidth = imageWidth(i);
        int nExtra = 0;
        if (!m_bFlat) {
            // With bold on, style codes 4 and 5 measure every tab in bold and the others only the
            // active one.
            const BOOL bBold = m_bIsActiveTabBold && (i == m_iActiveTab || m_bIsStyle4 || m_bIsStyle5);
            dc.SelectObject(TabFont(bBold));
        }
        // A tab that isn't visible keeps its position as a rectangle without width and doesn't
        // move x.
        if (!pTab->m_bVisible) {
            pTab->m_nFullWidth = 0;
            pTab->m_rect = CRect(x, strip.top, x, strip.top + H - 2);
            setTip(pTab, CRect());
            continue;
        }
        const int nText = pTab->m_bIconOnly ? 0 : dc.GetTextExtent(pTab->m_strText).cx;
        // The text and image get 12 pixels of padding, and a shaped tab more for its slant or
        // curve. nExtra is how far the next tab reaches back over it. With w = 60 and H = 20,
        // style codes 6 and 7 give a width of 70 and an overlap of 10, style code 4 gives 88 and
        // 15, and style code 5 gives 80 and 15.
        const int w = nImageWidth + nText + 2 * 4 + 4;
        int nFull = w;
        if (m_bIsStyle6Or7) {
            nFull = w + H / 2;
            nExtra = H / 2;
        } else if (m_bIsStyle4) {
            nFull = w + H + 8;
            nExtra = H - 5;
        } else if (m_bIsStyle5) {
            nFull = w + H;
            nExtra = H - 5;
        }
        if (m_bActiveTabCloseButton && i == m_iActiveTab)
            nFull += H - 2;
        pTab->m_nFullWidth = nFull;

        int nWidth = nFull;
        if (m_bScroll && m_nTabMaxWidth > 0 && m_nTabMaxWidth <= nFull)
            nWidth = m_nTabMaxWidth;
        CRect rect(x, strip.top, x + nWidth, strip.top + H - 2);
        if (bOnTop)
            rect.OffsetRect(0, 2);
        // In tab-list mode a tab that would be cut off is hidden instead. x stays where it is, so
        // a narrower tab later in the row may still fit. The active tab at index 0 is the
        // exception: it is cut to the strip if its overlap and 8 pixels more remain.
        if (m_bTabListMenu && rect.right > strip.right) {
            if (i == m_iActiveTab && i == 0 && strip.right - rect.left >= nExtra + 8) {
                rect.right = strip.right;
            } else {
                pTab->m_nFullWidth = 0;
                pTab->m_rect.SetRectEmpty();
                m_bHiddenDocuments = TRUE;
                setTip(pTab, CRect());
                continue;
            }
        }
        // A tooltip is needed when the tab can't be read in full: it reaches over an end of the
        // strip or is narrower than its content. Otherwise its area is empty unless tooltips are
        // forced.
        const BOOL bTipShown = pTab->m_bAlwaysShowToolTip || m_bCustomToolTips || rect.left < strip.left ||
                               rect.right > strip.right || nWidth < nFull;
        const CRect rectTip = bTipShown ? rect : CRect();
        setTip(pTab, rectTip);
        if (i == m_iActiveTab)
            rectActiveTip = rectTip;

        // The next tab starts one pixel after the part not overlapped. Two rounded tabs 70 wide
        // with an overlap of 10 add 71 and then 61 to the total, as the first one reaches back
        // over nothing.
        x += rect.Width() - nExtra + 1;
        m_nTabsTotalWidth += rect.Width() + 1 - (bFirst ? 0 : nExtra);
        bFirst = FALSE;
        if (m_bFlat)
            rect.right += H / 2;  // the slanted flat tabs overlap
        pTab->m_rect = rect;
    }

    if (!m_bScroll && x >= strip.right) {
        // Too wide for the strip: the tabs are squeezed, the narrow ones
        // keeping their width and the wide ones sharing the rest.
        const int A = strip.Width();
        // Tabs narrower than an even share give what they don't need to the wide ones. With a
        // strip of 300 and full widths 50, 120 and 200, the share is 99; the first leaves 49, so
        // nWide = 99 + 49 / 2 = 123 and the widths become 50, 120 and 123. The rounded style has a
        // minimum that keeps room for its curve and the image.
        int nTarget = A / n - 1;
        if (m_bIsStyle6Or7)
            nTarget = std::max<int>((A - H / 3) / n, H / 2 + m_sizeImage.cx);
        int nSurplus = 0, nNarrow = 0;
        for (int i = 0; i < m_iTabsNum; ++i) {
            const CZUDPTabInfo* pTab = m_arTabs[i];
            if (pTab->m_bVisible && pTab->m_nFullWidth < nTarget) {
                nSurplus += nTarget - pTab->m_nFullWidth;
                ++nNarrow;
            }
        }
        const int m = n - nNarrow;
        // When every tab is narrower than its share there is none to squeeze, and the first pass
        // stands.
        if (m > 0) {
            const int nWide = nTarget + nSurplus / m;
            x = strip.left;
            for (int i = 0; i < m_iTabsNum; ++i) {
                CZUDPTabInfo* pTab = m_arTabs[i];
                if (!pTab->m_bVisible)
                    continue;
                const int nImageWidth = imageWidth(i);
                int nWidth = std::min(pTab->m_nFullWidth, nWide);
                // If not even the image fits, the tabs share the width evenly, whatever their
                // content. Otherwise a tab without shown text shrinks to its image and 8 pixels.
                if (nWide < 4 + nImageWidth)
                    nWidth = (strip.Width() + 2 * GetTabBorderSize()) / n;
                else if (pTab->m_strText.IsEmpty() || pTab->m_bIconOnly)
                    nWidth = nImageWidth + 8;
                // A rounded tab is widened by its curve, and x goes back by H / 2 below so that
                // the next tab overlaps it.
                if (m_bIsStyle6Or7)
                    nWidth += H / 2 - 1;
                CRect rect(x, strip.top, x + nWidth, strip.top + H - 2);
                x = rect.right;
                if (!m_bFlat && bOnTop)
                    rect.OffsetRect(0, 2);
                const BOOL bTipShown = pTab->m_bAlwaysShowToolTip || m_bCustomToolTips || rect.left < strip.left ||
                                       rect.right > strip.right || nWide < pTab->m_nFullWidth;
                const CRect rectTip = bTipShown ? rect : CRect();
                setTip(pTab, rectTip);
                if (i == m_iActiveTab)
                    rectActiveTip = rectTip;
                pTab->m_rect = rect;
                if (m_bIsStyle6Or7)
                    x -= H / 2;
                if (nSurplus > 0)
                    ++x;
            }
        }
    } else {
        // Adds the slanted or curved end of the last tab, so that scrolling to the maximum shows
        // it whole.
        m_nTabsTotalWidth += H / 2;
    }

    if (m_bActiveTabCloseButton && IsValidTab(m_iActiveTab) && m_arTabs[m_iActiveTab]->m_bVisible) {
        // A square at the right end of the active tab, 2 pixels smaller on each side: a tab 18
        // high gives a button of 14. The visual manager may shift it to the left.
        CRect rect = m_arTabs[m_iActiveTab]->m_rect;
        rect.left = rect.right - rect.Height();
        rect.DeflateRect(2, 2);
        rect.OffsetRect(-CZUDPVisualManager::GetActiveManager()->QueryTabWindowOption(this), bOnTop ? 1 : -1);
        m_rectCloseButton = rect;
        if (m_pToolTipClose != nullptr && m_pToolTipClose->GetSafeHwnd() != nullptr)
            m_pToolTipClose->SetToolRect(this, 1, rect);
        // The tab's tooltip area ends before the button, so that the two tooltips don't compete
        // for the same point.
        if (!rectActiveTip.IsRectEmpty()) {
            rectActiveTip.right = rect.left - 1;
            setTip(m_arTabs[m_iActiveTab], rectActiveTip);
        }
    }
    dc.SelectObject(pOldFont);
}

void CZUDPTabWnd::ClampScrollOffset()
{
    const BOOL bShapedScroll = m_bIsStyle4 || m_bIsStyle5 || m_bIsStyle6Or7;
    if (m_bScroll && m_iTabsNum > 0) {
        // The most that can be scrolled is the content that passes the strip's right end: a strip
        // from 20 to 220 with content 260 wide gives 60.
        m_nTabsHorzOffsetMax = std::max<int>(0, m_rectTabsArea.left + m_nTabsTotalWidth - m_rectTabsArea.right);
        const int nOld = m_nTabsHorzOffset;
        m_nTabsHorzOffset = std::max(0, m_nTabsHorzOffset);
        // Style codes 4 to 7 are held at 0 from below but may go past the maximum.
        if (!bShapedScroll)
            m_nTabsHorzOffset = std::min(m_nTabsHorzOffset, m_nTabsHorzOffsetMax);
        // The tabs were laid out with the old offset, so they have to be placed again and the
        // strip repainted.
        if (m_nTabsHorzOffset != nOld) {
            LayoutTabs();
            RedrawStrip();
        }
    } else {
        // A row that doesn't scroll, or has no tabs, starts from the beginning, so no old offset
        // shifts tabs added later.
        m_nTabsHorzOffsetMax = 0;
        m_nTabsHorzOffset = 0;
        m_nFirstVisibleTab = 0;
    }
    UpdateScrollButtons();
}

void CZUDPTabWnd::RedrawStrip()
{
    if (m_hWnd == nullptr)
        return;
    InvalidateRect(m_rectTabsArea, TRUE);
    UpdateWindow();
}

// --- size and system changes -------------------------------------------------

void CZUDPTabWnd::OnSize(UINT nType, int cx, int cy)
{
    CZUDPBaseTabWnd::OnSize(nType, cx, cy);
    // Must come before RecalcLayout, whose PlaceScrollBar uses the width computed here.
    ComputeSharedScrollBarWidth();
    if (m_bIsStyle4 || m_bIsStyle5 || m_bIsStyle6Or7) {
        // Style codes 4 to 7 go back to the first tab and then scroll as far as the active one
        // needs. Redrawing is off meanwhile, so the steps between don't show.
        m_nTabsHorzOffset = 0;
        m_nFirstVisibleTab = 0;
        // Bringing the active tab into view may move it to the front, which
        // the owner hears of and may answer by ending the window.
        const HWND hWnd = m_hWnd;
        {
            ScopedRedrawOff redrawOff(this);
            RecalcLayout();
            if (m_iActiveTab >= 0)
                EnsureTabVisible(m_iActiveTab);
        }
        // The handle was copied before the calls above because no member may be read once the
        // window is gone. The inner block has ended by now, so drawing is on again for the full
        // redraw, which includes the children.
        if (!IsLiveWindowOf(hWnd, this))
            return;
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    } else {
        RecalcLayout();
    }
    SyncSharedScrollBar();
}

void CZUDPTabWnd::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CZUDPBaseTabWnd::OnSettingChange(uFlags, lpszSection);
    // The flat row's height and font follow system metrics, so both are computed again before the
    // layout that uses them.
    if (m_bFlat) {
        RecalcTabHeight();
        RecalcLayout();
        SyncSharedScrollBar();
    }
}

void CZUDPTabWnd::OnSysColorChange()
{
    CZUDPBaseTabWnd::OnSysColorChange();
    // With no color set for the active tab (-1) the brush is made again from the current color. A
    // color the program has set doesn't depend on the system, so its brush stays.
    if (m_bFlat && m_clrActiveTabBk == (COLORREF)-1) {
        m_brActiveTab.DeleteObject();
        m_brActiveTab.CreateSolidBrush(GetActiveTabBackColor());
    }
    Invalidate();
    UpdateWindow();
}

LRESULT CZUDPTabWnd::OnUpdateToolTips(WPARAM wParam, LPARAM)
{
    // The message names the kinds of tooltip concerned as bits; one without the tab bit is
    // ignored.
    if ((UINT(wParam) & TIPKIND_TAB) == 0)
        return 0;
    if (!CZUDPToolTipProvider::CreateToolTipCtrl(m_pToolTip, this, TIPKIND_TAB))
        return 0;
    CZUDPToolTipProvider::CreateToolTipCtrl(m_pToolTipClose, this, TIPKIND_TAB);
    // The tools go in with empty rectangles, and the RecalcLayout below lets LayoutTabs give them
    // their places. With the close button's tool added here, LayoutTabs finds a tool in the
    // control and doesn't add a second one.
    const CRect rectEmpty;
    if (m_pToolTipClose != nullptr)
        m_pToolTipClose->AddTool(this, LPSTR_TEXTCALLBACKA, &rectEmpty, 1);
    for (int i = 0; i < m_iTabsNum; ++i)
        AddTabTool(m_arTabs[i], &rectEmpty);
    RecalcLayout();
    return 0;
}
