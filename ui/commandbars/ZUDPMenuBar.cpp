/*
 * Fills a toolbar with the top-level titles of a menu and lays it out as a menu bar, on a row of
 * its own unless m_bOwnRow is off. CreateFromMenu is the hub: it files the outgoing titles in the
 * menu hash, takes the new ones from there or from the HMENU, then puts back the icon and caption
 * buttons of an MDI child. Those buttons share one list with the titles, so m_bMDIButtonsShown and
 * m_nSystemButtonsNum must agree with that list for layout, keys and drops to work. Keyboard mode
 * runs on m_iHot.
 */
#include "ui/commandbars/ZUDPMenuBar.h"

#include "framework/Archive.h"
#include "framework/win/DC.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/Menu.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/commandbars.h"
#include "ui/commandbars/ZUDPCustomizeButton.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/commandbars/ZUDPToolbarSystemMenuButton.h"
#include "ui/docking/ZUDPDockBarRow.h"
#include "ui/docking/ZUDPEscapeEndsTracking.h"
#include "ui/docking/ZUDPFrameImpl.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/commandbars/CmdUsageCount.h"
#include "ui/foundation/ZUDPMenuHash.h"
#include "ui/foundation/ZUDPTearOffBarManager.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <algorithm>

IMPLEMENT_SERIAL(CZUDPMenuBar, CZUDPToolBar, VERSIONABLE_SCHEMA | 1)

BEGIN_MESSAGE_MAP(CZUDPMenuBar, CZUDPToolBar)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_TIMER()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

namespace {

const UINT kMenuBarIdlePrompt = 0xE001;   // the status bar's idle prompt

// The bar's frame as an MDI frame, or null.
CMDIFrameWnd* MDIFrameOf(CWnd* pFrame) { return DYNAMIC_DOWNCAST(CMDIFrameWnd, pFrame); }

BOOL IsCaptionButton(const CZUDPToolbarButton* pButton)
{
    return pButton != nullptr && pButton->IsKindOf(RUNTIME_CLASS(CZUDPToolbarMenuButtonsButton));
}

BOOL IsSystemMenuButton(const CZUDPToolbarButton* pButton)
{
    return pButton != nullptr && pButton->IsKindOf(RUNTIME_CLASS(CZUDPToolbarSystemMenuButton));
}

// The close button is disabled while the child's system menu greys Close
// (or has no Close at all).
BOOL IsCloseGreyed(HMENU hSysMenu)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE;
    // FALSE looks the item up by command, not by position. A null menu counts as greyed before any
    // query is made.
    if (hSysMenu == nullptr || !::GetMenuItemInfoA(hSysMenu, SC_CLOSE, FALSE, &info))
        return TRUE;
    return (info.fState & (MFS_GRAYED | MFS_DISABLED)) != 0;
}

// The border sizes of a bar: deflating an empty rectangle by them.
CRect BorderSizes(const CZUDPControlBar& bar, BOOL bHorz)
{
    // With borders of 2, 3, 4 and 5 (left, top, right, bottom) the empty rectangle becomes 2, 3,
    // -4, -5; negating the far sides gives four positive widths.
    CRect rect(0, 0, 0, 0);
    bar.DeflateRectByBorders(rect, bHorz);
    return CRect(rect.left, rect.top, -rect.right, -rect.bottom);
}

} // namespace

CZUDPMenuBar::CZUDPMenuBar()
{
    // Once this is off, CalcLayout and GetAvailableExpandSize leave the work to the base class,
    // and a change of titles makes the parent work out the size again.
    m_bOwnRow = TRUE;
    m_bEmptyStoredEntryDamaged = TRUE;
}

CZUDPMenuBar::~CZUDPMenuBar()
{
    // The current menu is the frame's or a document type's shared menu:
    // their owners destroy it.  The bar destroys only what it loaded.
    for (POSITION pos = m_ownedMenus.GetHeadPosition(); pos != nullptr;) {
        HMENU hMenu = m_ownedMenus.GetNext(pos);
        // DestroyMenu takes submenus with it, so a later entry of the list may already be gone
        // when its turn comes.
        if (::IsMenu(hMenu))
            ::DestroyMenu(hMenu);
    }
    m_ownedMenus.RemoveAll();
}

void CZUDPMenuBar::TakeMenuOwnership(HMENU hMenu)
{
    // A handle is listed at most once, so one ReleaseMenuOwnership is enough to keep the
    // destructor away from it.
    if (hMenu != nullptr && m_ownedMenus.Find(hMenu) == nullptr)
        m_ownedMenus.AddTail(hMenu);
}

// After TRUE the caller must see to the handle, as the destructor no longer knows it. FALSE means
// that the bar did not own it and nothing changed.
BOOL CZUDPMenuBar::ReleaseMenuOwnership(HMENU hMenu)
{
    POSITION pos = m_ownedMenus.Find(hMenu);
    if (pos == nullptr)
        return FALSE;
    m_ownedMenus.RemoveAt(pos);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Creation

BOOL CZUDPMenuBar::CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // Stored before the base call that creates the window, because OnCreate runs during creation
    // and attaches the bar to this parent's frame.
    m_pParentWnd = pParentWnd;
    return CZUDPToolBar::CreateBar(pParentWnd, dwStyle, nID);
}

BOOL CZUDPMenuBar::CreateBarEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID)
{
    // OnCreate needs the parent here too, as in CreateBar.
    m_pParentWnd = pParentWnd;
    return CZUDPToolBar::CreateBarEx(pParentWnd, dwCtrlStyle, dwStyle, rcBorders, nID);
}

int CZUDPMenuBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CZUDPToolBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // A bar created without either method above has no parent stored; the window's real parent
    // serves if it has a permanent object.
    if (m_pParentWnd == nullptr)
        m_pParentWnd = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    if (CZUDPFrameImpl* pImpl = FrameImplOf(m_pParentWnd))
        pImpl->AttachMenuBar(this);
    CString strName;
    if (!strName.LoadString(IDS_ZUDP_MENU_BAR))
        strName.Empty();
    SetWindowText(strName);
    ReplaceBarStyle(GetBarStyle() | CBRS_HIDE_INPLACE);
    // PositionButtons takes the size of the caption buttons from this measurement, and
    // OnSettingChange repeats it because the system metric may have changed.
    CalcSystemButtonSize();
    return 0;
}

void CZUDPMenuBar::CalcSystemButtonSize()
{
    // Both sides from the width metric: the caption glyphs are square.
    const int nSize = ::GetSystemMetrics(SM_CXMENUSIZE);
    CRect rect(0, 0, nSize, nSize);
    HDC hdcScreen = ::GetDC(nullptr);
    HDC hdc = ::CreateCompatibleDC(hdcScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hdcScreen, nSize, nSize);
    ::ReleaseDC(nullptr, hdcScreen);
    // The drawing is done only for its effect on rect: DFCS_ADJUSTRECT shrinks it to leave out the
    // button's surrounding edge. If the device context or the bitmap could not be made, rect keeps
    // the full square of the metric.
    if (hdc != nullptr && hBitmap != nullptr) {
        HGDIOBJ hOld = ::SelectObject(hdc, hBitmap);
        ::DrawFrameControl(hdc, &rect, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_ADJUSTRECT);
        ::SelectObject(hdc, hOld);
    }
    if (hBitmap != nullptr)
        ::DeleteObject(hBitmap);
    if (hdc != nullptr)
        ::DeleteDC(hdc);
    m_szSystemButton = CSize(rect.Width(), rect.Height());
}

void CZUDPMenuBar::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CZUDPToolBar::OnSettingChange(uFlags, lpszSection);
    CalcSystemButtonSize();
    Invalidate();
    UpdateWindow();
}

CWnd* CZUDPMenuBar::NoticeWindow() const
{
    // A popup window has an owner and a child window only a parent; trying the owner first covers
    // both. FromHandle may return a temporary object, so the result is for immediate use and must
    // not be stored.
    if (m_hWnd == nullptr)
        return nullptr;
    HWND hWnd = ::GetWindow(m_hWnd, GW_OWNER);
    if (hWnd == nullptr)
        hWnd = ::GetParent(m_hWnd);
    return hWnd != nullptr ? CWnd::FromHandle(hWnd) : nullptr;
}

// ---------------------------------------------------------------------------
// Items

void CZUDPMenuBar::CreateFromMenu(HMENU hMenu, BOOL bDefaultMenu, BOOL bForceUpdate)
{
    // The focus goes to the frame before the titles are replaced, and does so even when the menu
    // turns out to be the same one.
    if (m_hWnd != nullptr && ::GetFocus() == m_hWnd) {
        if (CFrameWnd* pFrame = GetEnclosingFrame(this))
            pFrame->SetFocus();
    }

    // An equal handle does not prove equal contents, so customize mode and bForceUpdate go through
    // the full rebuild even for the current menu.
    if (hMenu == m_hMenu && !g_customizeMode && !bForceUpdate) {
        // Same menu: the buttons stay, the maximized child's buttons too
        // (the MDI frame re-applies them on its next position change).
        if (m_bMDIButtonsShown && m_hWnd != nullptr) {
            if (CZUDPToolbarSystemMenuButton* pIcon = GetSystemMenuButton())
                InvalidateButton(IndexOfButton(pIcon));
            for (int i = FirstCaptionButtonIndex(); i < GetCount(); ++i)
                InvalidateButton(i);
            UpdateWindow();
        }
    } else {
        // Releasing the ids and saving the titles both need the outgoing handle, so they come
        // before m_hMenu is replaced.
        if (g_tearOffManager != nullptr && m_hMenu != nullptr)
            g_tearOffManager->ReleaseIdsOfMenu(CMenu::FromHandle(m_hMenu));
        SaveToMenuHash(m_hMenu);
        // The flag must be down before the buttons are put back below, since UpdateMDIChildButtons
        // returns at once when asked for the state it is already in. The local copy remembers that
        // they are wanted.
        const BOOL bMDIButtonsWereShown = m_bMDIButtonsShown;
        m_bMDIButtonsShown = FALSE;
        m_nSystemButtonsNum = 0;
        m_hMenu = hMenu;
        if (bDefaultMenu)
            m_hDefaultMenu = hMenu;
        // Read before the snapshot is loaded and set again afterwards, so the bar's present side
        // wins whatever the load leaves behind.
        const DWORD dwDockedSide = GetDockedSide();

        // A forced update bypasses the snapshot and reads the titles from the HMENU afresh.
        if (!bForceUpdate && hMenu != nullptr && g_menuHash.LoadMenuBar(hMenu, this)) {
            SetDockedSide(dwDockedSide);
            // A snapshot never holds the child's buttons; any left from an
            // older list are dropped.
            RemoveMDIButtonsByClass();
        } else {
            if (hMenu == nullptr) {
                // No menu: the bar keeps its titles, but not the buttons of
                // a maximized child, which the next maximize adds again.
                if (bMDIButtonsWereShown) {
                    RemoveMDIButtonsByClass();
                    if (m_hWnd != nullptr)
                        UpdateLayout();
                }
                // m_hMenu is already null here, so a later call with the former handle counts as a
                // change and does not take the same-menu path.
                return;
            }
            // Ids are assigned before the titles are read, because InsertTitlesOfMenu extracts
            // each one from the title's text.
            if (g_tearOffManager != nullptr)
                g_tearOffManager->AssignIdsToMenu(CMenu::FromHandle(hMenu));
            DeleteAllButtons();
            InsertTitlesOfMenu(*this, hMenu);
        }

        if (bMDIButtonsWereShown) {
            if (CMDIFrameWnd* pMDIFrame = MDIFrameOf(m_pParentWnd)) {
                BOOL bMaximized = FALSE;
                HWND hWndChild = pMDIFrame->MDIGetActiveHwnd(&bMaximized);
                UpdateMDIChildButtons(TRUE, hWndChild != nullptr ? CWnd::FromHandle(hWndChild) : nullptr, TRUE);
            }
        }
        if (m_hWnd != nullptr)
            UpdateLayout();
        RebuildMnemonics();
    }
    // A bar on its own row fills that row whatever its titles are; only one that shares a row has
    // a new size to settle with its parent.
    if (!m_bOwnRow)
        RecalcSizeInParent(TRUE);
}

void CZUDPMenuBar::InsertTitlesOfMenu(CZUDPToolBar& bar, HMENU hMenu)
{
    // GetMenuItemCount returns -1 for an invalid handle; the loop then does not run and the bar
    // gets no titles.
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i) {
        char szText[kMenuItemTextSize] = "";
        MENUITEMINFOA info = {};
        if (!QueryMenuItem(hMenu, i, info, szText))
            continue;
        CString strText = szText;
        // The submenu test comes first, so an item that opens a menu becomes a title whatever its
        // id is, even 0, which would otherwise make it a separator.
        if (info.hSubMenu != nullptr) {
            CZUDPToolbarMenuButton button(0, info.hSubMenu, -1, strText, FALSE);
            button.showText = TRUE;
            button.showImage = FALSE;
            UINT uiTearOff = 0;
            if (g_tearOffManager != nullptr)
                uiTearOff = CZUDPTearOffBarManager::ExtractIdFromMenuText(button.text);
            button.SetTearOffId(uiTearOff);
            bar.InsertButtonCopy(button);
        } else if ((info.fType & MFT_SEPARATOR) || info.wID == 0) {
            bar.InsertSeparator();
        } else {
            CZUDPToolbarButton button(info.wID, -1, strText, FALSE, FALSE);
            button.showText = TRUE;
            button.showImage = FALSE;
            bar.InsertButtonCopy(button);
        }
    }
}

BOOL CZUDPMenuBar::UpdateButtonText(CZUDPToolbarButton* pButton)
{
    // The text in the current menu, submenus included, takes precedence; the base class is asked
    // only when no item there carries the command.
    CString strText;
    if (pButton != nullptr && FindMenuItemText(m_hMenu, pButton->commandId, strText)) {
        pButton->text = strText;
        return TRUE;
    }
    return CZUDPToolBar::UpdateButtonText(pButton);
}

BOOL CZUDPMenuBar::FindMenuItemText(HMENU hMenu, UINT nItemID, CString& strText)
{
    return FindMenuItemTextAtDepth(hMenu, nItemID, strText, 0);
}

BOOL CZUDPMenuBar::FindMenuItemTextAtDepth(HMENU hMenu, UINT nItemID, CString& strText, int nDepth)
{
    // Menus are outside input once loaded from a template: a menu that
    // (through a shared submenu) contains itself ends the search.
    if (hMenu == nullptr || nItemID == 0 || nItemID == (UINT)-1 || nDepth > CZUDPToolbarMenuButton::kMaxArchiveDepth)
        return FALSE;
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i) {
        char szText[kMenuItemTextSize] = "";
        MENUITEMINFOA info = {};
        if (!QueryMenuItem(hMenu, i, info, szText))
            continue;
        if (info.hSubMenu == nullptr && info.wID == nItemID) {
            strText = szText;
            return TRUE;
        }
        // The search goes depth first: a submenu is searched in full before the next item of this
        // level, and the first match ends it at every level.
        if (info.hSubMenu != nullptr && FindMenuItemTextAtDepth(info.hSubMenu, nItemID, strText, nDepth + 1))
            return TRUE;
    }
    return FALSE;
}

BOOL CZUDPMenuBar::IsMenuStyleFor(CZUDPToolbarButton* pButton) const
{
    return m_bMenuMode || DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, pButton) != nullptr;
}

INT_PTR CZUDPMenuBar::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const
{
    CZUDPMenuBar* pThis = const_cast<CZUDPMenuBar*>(this);
    if (DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, GetButtonAt(pThis->HitTest(point))) != nullptr)
        return -1;   // menu titles show no tooltip
    return CZUDPToolBar::OnToolHitTest(point, pTI);
}

BOOL CZUDPMenuBar::HasToolTip(const CZUDPToolbarButton* pButton) const
{
    return DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, const_cast<CZUDPToolbarButton*>(pButton)) == nullptr;
}

// ---------------------------------------------------------------------------
// Sizes and layout

void CZUDPMenuBar::UpdateHasImages()
{
    // TRUE once an ordinary button shows an image with a valid index. GetRowHeight and
    // GetColumnWidth choose their measure by this flag, so it has to be refreshed before they are
    // used. The MDI child's icon and caption buttons are left out, so that maximizing a child does
    // not switch a text-only bar to image size.
    m_bHaveButtons = FALSE;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        const CZUDPToolbarButton* pButton = static_cast<const CZUDPToolbarButton*>(m_Buttons.GetNext(pos));
        if (IsCaptionButton(pButton) || IsSystemMenuButton(pButton) || !pButton->showImage)
            continue;
        const int iImage = pButton->usesUserImage ? pButton->userImageIndex : pButton->imageIndex;
        if (iImage >= 0) {
            m_bHaveButtons = TRUE;
            return;
        }
    }
}

int CZUDPMenuBar::GetRowHeight() const
{
    int nHeight;
    if (m_bHaveButtons) {
        nHeight = GetButtonSize().cy;
    } else {
        const CSize sizeMenu = GetMenuButtonSize();
        // The menu size falls back to the button size when it is unset.
        nHeight = sizeMenu.cy - 2;
    }
    const DWORD dwSide = GetDockedSide();
    const BOOL bHorz = (dwSide & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    const int nTextHeight = bHorz ? g_uiEnvironment.m_textHeight : g_uiEnvironment.m_verticalTextHeight;
    // With a menu button height of 22 and no images, nHeight is 20: a text height of 16 leaves the
    // row at 20, one of 24 raises it to 24.
    return std::max(nHeight, nTextHeight);
}

int CZUDPMenuBar::GetColumnWidth() const
{
    if (m_bHaveButtons)
        return GetButtonSize().cx;
    return GetMenuButtonSize().cx - 2;
}

int CZUDPMenuBar::CalcMaxButtonHeight()
{
    // GetRowHeight only reads the image flag, so it is brought up to date first.
    UpdateHasImages();
    return GetRowHeight();
}

CSize CZUDPMenuBar::CalcStretchSize(BOOL bStretch, BOOL bHorz)
{
    if (m_Buttons.IsEmpty())
        return GetButtonSize();
    return CalcLayout((bStretch ? LM_STRETCH : 0) | (bHorz ? LM_HORZ : 0), -1);
}

int CZUDPMenuBar::GetAvailableExpandSize() const
{
    return m_bOwnRow ? 0xFFFF : CZUDPToolBar::GetAvailableExpandSize();
}

CSize CZUDPMenuBar::CalcLayout(DWORD dwMode, int nLength)
{
    // SetHotButton also handles the expansion timer: a layout stops it, or starts its delay again
    // if a menu is open.
    SetHotButton(-1);
    UpdateHasImages();
    if (IsFloating() || !m_bOwnRow)
        return CZUDPToolBar::CalcLayout(dwMode, nLength);

    CRect rectRow;
    CZUDPDockBarRow* pRow = GetDockBarRow();
    if (pRow != nullptr)
        pRow->GetRowRectInDockBar(rectRow);
    // Until the row has a size, or while the bar is in none, the client area of the owner or else
    // of the parent takes its place. Without a window the rectangle stays empty.
    if (pRow == nullptr || rectRow.IsRectEmpty()) {
        HWND hWndOwner = m_hWnd != nullptr ? ::GetWindow(m_hWnd, GW_OWNER) : nullptr;
        if (hWndOwner == nullptr && m_hWnd != nullptr)
            hWndOwner = ::GetParent(m_hWnd);
        rectRow.SetRectEmpty();
        if (hWndOwner != nullptr)
            ::GetClientRect(hWndOwner, &rectRow);
    }
    const BOOL bHorz = (dwMode & LM_HORZ) != 0;
    const CRect borders = BorderSizes(*this, bHorz);
    const int nSides = borders.left + borders.right;
    const int nEnds = borders.top + borders.bottom;
    CSize size;
    // With a row 800 wide and side borders of 2 each, nSides is 4: the buttons wrap at 795 and the
    // reported width is 802. The height comes from the wrapped buttons, so wrapping must precede
    // CalcSize.
    if (bHorz && !(dwMode & LM_VERTDOCK)) {
        WrapToolBar(rectRow.Width() - nSides - 1, 0x7FFF, nullptr, -1, -1);
        const CSize sizeButtons = CalcSize(FALSE);
        size = CSize(rectRow.Width() + nSides / 2, sizeButtons.cy + nEnds);
    } else {
        // The axes change places here: the buttons decide the width and the row decides the
        // height, with no wrapping. A row 600 high with end borders of 2 each gives 602.
        const CSize sizeButtons = CalcSize(TRUE);
        size = CSize(sizeButtons.cx + nSides, rectRow.Height() + nEnds / 2);
    }
    RebuildMnemonics();
    return size;
}

// An end index for the titles that holds with or without a child's buttons. With 10 buttons, the
// last being the customize button, and 3 caption buttons shown, nEnd drops to 9 and the result is
// 6; with no child's buttons it is 9. This relies on the caption buttons standing together at the
// end of the list, before the customize button.
int CZUDPMenuBar::FirstCaptionButtonIndex() const
{
    int nEnd = GetCount();
    if (m_pCustomizeBtn != nullptr && nEnd > 0 && GetButtonAt(nEnd - 1) == m_pCustomizeBtn)
        --nEnd;
    return m_bMDIButtonsShown ? std::max(0, nEnd - m_nSystemButtonsNum) : nEnd;
}

void CZUDPMenuBar::PositionButtons()
{
    CZUDPToolBar::PositionButtons();
    // The base class has placed the buttons in list order by now; what follows moves only the
    // caption buttons, to the far end of the client area.
    if (!m_bMDIButtonsShown || m_hWnd == nullptr || m_nSystemButtonsNum <= 0)
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    const DWORD dwSide = GetDockedSide();
    const BOOL bHorz = (dwSide & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    const CRect borders = BorderSizes(*this, bHorz);
    CRect rect;
    rect.right = rectClient.right;
    rect.bottom = bHorz ? rectClient.bottom : rectClient.bottom - borders.top - borders.bottom;
    rect.left = rect.right - m_szSystemButton.cx;
    rect.top = rect.bottom - m_szSystemButton.cy;
    // Close at the far end, restore and minimize before it.
    const int iFirst = FirstCaptionButtonIndex();
    // Going backwards gives the last button the corner. With a right edge of 800 and buttons 18
    // wide, close spans 782 to 800; the step of 18 + 1 then puts the one before it at 763 to 781.
    for (int i = iFirst + m_nSystemButtonsNum - 1; i >= iFirst; --i) {
        CZUDPToolbarButton* pButton = GetButtonAt(i);
        if (pButton == nullptr)
            break;
        // Buttons already in place are skipped, so a repeated layout does not reposition them
        // again.
        if (pButton->rect != rect) {
            pButton->rect = rect;
            pButton->RepositionControl();
        }
        if (bHorz)
            rect.OffsetRect(-(m_szSystemButton.cx + 1), 0);
        else
            rect.OffsetRect(0, -(m_szSystemButton.cy + 1));
    }
}

int CZUDPMenuBar::FindDropIndex(CPoint point, CRect& rectDrag) const
{
    int iIndex = CZUDPToolBar::FindDropIndex(point, rectDrag);
    // A negative index from the base class means no drop and passes through unchanged.
    if (!m_bMDIButtonsShown || iIndex < 0)
        return iIndex;
    if (iIndex == 0 && m_hSysMenu != nullptr && GetSystemMenuButton() != nullptr)
        return -1;   // nothing before the child's icon
    const int iLast = FirstCaptionButtonIndex();
    // A drop among or after the caption buttons is pulled back to the end of the titles, which
    // keeps the caption buttons together as FirstCaptionButtonIndex expects.
    if (iIndex > iLast) {
        iIndex = iLast;
        if (m_nSystemButtonsNum > 0) {
            if (const CZUDPToolbarButton* pBefore = GetButtonAt(iIndex - 1)) {
                const CPoint ptEdge(pBefore->rect.right, pBefore->rect.CenterPoint().y);
                // Called for rectDrag alone, its index being ignored: hit testing at the right
                // edge of the last title moves the drag rectangle to match the corrected index.
                CZUDPToolBar::FindDropIndex(ptEdge, rectDrag);
            }
        }
    }
    return iIndex;
}

// Chooses a direction code from the button's place in a wrapped floating bar. For A B C over D E
// F, where C has wrapAfter: A and D start a row and give 4, C ends one and gives 3, B gives 2 as a
// middle button of the first row, and E gives 1 in a later row. A bar that is not floating or has
// a single row gives -1, as does a button not in the list.
int CZUDPMenuBar::GetFloatPopupDirection(CZUDPToolbarButton* pButton)
{
    const int iButton = IndexOfButton(pButton);
    if (iButton < 0 || !IsFloating())
        return -1;
    BOOL bWraps = FALSE;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr && !bWraps;)
        bWraps = static_cast<CZUDPToolbarButton*>(m_Buttons.GetNext(pos))->wrapAfter;
    if (!bWraps)
        return -1;
    int nRow = 0;
    int nInRow = 0;
    int i = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr && i < iButton; ++i) {
        const CZUDPToolbarButton* p = static_cast<CZUDPToolbarButton*>(m_Buttons.GetNext(pos));
        if (p->wrapAfter) {
            ++nRow;
            nInRow = 0;
        } else {
            ++nInRow;
        }
    }
    // Tested before the start of a row, so a button that is alone in its wrapped row gives 3, not
    // 4.
    if (pButton->wrapAfter)
        return 3;
    if (nInRow == 0)
        return 4;
    return nRow == 0 ? 2 : 1;
}

// ---------------------------------------------------------------------------
// MDI child buttons

void CZUDPMenuBar::RemoveMDIButtonsByClass()
{
    // Only the child's icon and caption buttons, found by class: never a
    // menu title, whatever the counts say.
    for (int i = GetCount() - 1; i >= 0; --i) {
        // Going from the end keeps the indexes still to be visited valid after a removal.
        CZUDPToolbarButton* pButton = GetButtonAt(i);
        if (IsCaptionButton(pButton) || IsSystemMenuButton(pButton))
            RemoveButton(i);
    }
}

void CZUDPMenuBar::UpdateMDIChildButtons(BOOL bMaximize, CWnd* pWndChild, BOOL bRecalcLayout)
{
    // A call for the present state does nothing, even with another child. To change over to that
    // child's buttons, the flag has to go down first, by a FALSE call or through CreateFromMenu.
    if (bMaximize == m_bMDIButtonsShown)
        return;
    // m_hSysMenu is left set on removal, because RestoreMDIChildButtons depends on it to put the
    // buttons back.
    if (!bMaximize) {
        m_nSystemButtonsNumSaved = m_nSystemButtonsNum;
        RemoveMDIButtonsByClass();
        m_nSystemButtonsNum = 0;
        m_bMDIButtonsShown = FALSE;
    } else {
        HWND hWndChild = pWndChild != nullptr ? pWndChild->GetSafeHwnd() : nullptr;
        if (hWndChild == nullptr || !::IsWindow(hWndChild)) {
            m_bMDIButtonsShown = FALSE;
            return;
        }
        const DWORD dwStyle = DWORD(::GetWindowLongPtrA(hWndChild, GWL_STYLE));
        // FALSE returns the child's own menu instead of resetting it to the default, so
        // IsCloseGreyed sees the state the child gave its Close item.
        HMENU hSysMenu = ::GetSystemMenu(hWndChild, FALSE);
        CFrameWnd* pChildFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hWndChild));
        const BOOL bInPlaceHook = pChildFrame != nullptr && pChildFrame->m_pNotifyHook != nullptr;
        // The menu counts only if the child has the WS_SYSMENU style or is a frame with a notify
        // hook. Null makes InsertMDIButtons add nothing at all.
        m_hSysMenu = (hSysMenu != nullptr && ::IsMenu(hSysMenu) && ((dwStyle & WS_SYSMENU) || bInPlaceHook))
                         ? hSysMenu
                         : nullptr;
        InsertMDIButtons(hWndChild, dwStyle);
        // Set even if no button was added for want of a system menu; the count of 0 then lets
        // FirstCaptionButtonIndex return the end of the titles.
        m_bMDIButtonsShown = TRUE;
    }
    if (bRecalcLayout && m_hWnd != nullptr) {
        UpdateLayout();
        if (!m_bOwnRow)
            RecalcSizeInParent(TRUE);
    }
}

void CZUDPMenuBar::InsertMDIButtons(HWND hWndChild, DWORD dwStyle)
{
    m_nSystemButtonsNum = 0;
    if (m_hSysMenu == nullptr)
        return;   // no usable system menu: no icon and no caption buttons
    // The window's own small icon is preferred to that of its class. Both may be missing, and the
    // button then gets a null icon.
    HICON hIcon = (HICON)::SendMessageA(hWndChild, WM_GETICON, ICON_SMALL, 0);
    if (hIcon == nullptr)
        hIcon = (HICON)::GetClassLongPtrA(hWndChild, GCLP_HICONSM);
    m_hSysIcon = hIcon;
    // Index 0 puts the icon before the first title, where GetSystemMenuButton looks for it. It is
    // not counted in m_nSystemButtonsNum, which covers the caption buttons alone.
    InsertButtonCopy(CZUDPToolbarSystemMenuButton(m_hSysMenu, m_hSysIcon), 0);
    // The order of insertion matters, since PositionButtons gives the far corner to the last one:
    // minimize, restore, close. A child with a minimize box but no maximize box gets two buttons
    // and a count of 2.
    if (dwStyle & WS_MINIMIZEBOX) {
        InsertButtonCopy(CZUDPToolbarMenuButtonsButton(SC_MINIMIZE));
        ++m_nSystemButtonsNum;
    }
    if (dwStyle & WS_MAXIMIZEBOX) {
        InsertButtonCopy(CZUDPToolbarMenuButtonsButton(SC_RESTORE));
        ++m_nSystemButtonsNum;
    }
    CZUDPToolbarMenuButtonsButton closeButton(SC_CLOSE);
    if (IsCloseGreyed(m_hSysMenu))
        closeButton.style |= TBBS_DISABLED;
    InsertButtonCopy(closeButton);
    ++m_nSystemButtonsNum;
}

void CZUDPMenuBar::RestoreMDIChildButtons(BOOL bRecalcLayout)
{
    if (m_bMDIButtonsShown)
        return;
    CMDIFrameWnd* pMDIFrame = MDIFrameOf(m_pParentWnd);
    HWND hWndChild = pMDIFrame != nullptr ? pMDIFrame->MDIGetActiveHwnd() : nullptr;
    // The handle was kept from an earlier maximize and its child may have been destroyed since, so
    // IsMenu tests it before it is used again.
    if (m_hSysMenu == nullptr || hWndChild == nullptr || !::IsMenu(m_hSysMenu)) {
        // Nothing to put back: the count stays that of the buttons present.
        m_nSystemButtonsNum = 0;
        return;
    }
    InsertMDIButtons(hWndChild, DWORD(::GetWindowLongPtrA(hWndChild, GWL_STYLE)));
    m_bMDIButtonsShown = TRUE;
    if (bRecalcLayout) {
        if (CFrameWnd* pFrame = GetEnclosingFrame(this))
            pFrame->RecalcLayout(TRUE);
        if (m_hWnd != nullptr) {
            Invalidate();
            UpdateWindow();
        }
    }
}

CZUDPToolbarSystemMenuButton* CZUDPMenuBar::GetSystemMenuButton() const
{
    if (!m_bMDIButtonsShown || m_Buttons.IsEmpty())
        return nullptr;
    // Looking at index 0 is enough: InsertMDIButtons puts the icon there and FindDropIndex refuses
    // a drop in front of it.
    return DYNAMIC_DOWNCAST(CZUDPToolbarSystemMenuButton, GetButtonAt(0));
}

BOOL CZUDPMenuBar::HandleButtonClick(CZUDPToolbarButton* pButton)
{
    CZUDPToolbarMenuButtonsButton* pCaption = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButtonsButton, pButton);
    // FALSE leaves the click to the caller. A caption button's click is taken in any case, even if
    // no child is there to receive the command.
    if (pCaption == nullptr)
        return FALSE;
    // Copied out because SendMessageA returns only after the child has acted, and minimizing,
    // restoring or closing it can remove the very button pCaption points to. Do not use pCaption
    // after the send.
    const UINT uiCmd = pCaption->systemCommand;
    if (uiCmd == SC_MINIMIZE || uiCmd == SC_RESTORE || uiCmd == SC_CLOSE) {
        CMDIFrameWnd* pMDIFrame = MDIFrameOf(m_pParentWnd);
        HWND hWndChild = pMDIFrame != nullptr ? pMDIFrame->MDIGetActiveHwnd() : nullptr;
        if (hWndChild != nullptr)
            ::SendMessageA(hWndChild, WM_SYSCOMMAND, uiCmd, 0);
        else
            ::MessageBeep((UINT)-1);
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Keys, focus, hot item and the expansion timer

BOOL CZUDPMenuBar::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN)
        return CZUDPToolBar::PreTranslateMessage(pMsg);
    // The popup takes the keys: the bar's own, or another menu open while
    // the bar keeps its keyboard mode (a context menu).
    if (FindOpenMenuButton() != nullptr || IsKeyForAnOpenMenu(this))
        return CZUDPBaseToolBar::PreTranslateMessage(pMsg);

    int nCount = GetCount();
    // With a child's buttons shown, the range for the keys ends before the first caption button,
    // so the arrows cannot stop on one. The child's icon at index 0 stays within reach.
    if (m_bMDIButtonsShown)
        nCount = FirstCaptionButtonIndex();
    const int iHot = m_iHot;
    // With no hot title in that range there is nothing for the keys below to act on.
    if (iHot < 0 || iHot >= nCount)
        return CZUDPToolBar::PreTranslateMessage(pMsg);

    UINT nKey = UINT(pMsg->wParam);
    if (nKey == VK_TAB)
        nKey = IsKeyDown(VK_SHIFT) ? VK_LEFT : VK_RIGHT;
    // A mirrored bar runs from right to left, so the arrows trade places: Left then leads to the
    // next higher index, which is the title on the left.
    if (m_hWnd != nullptr && (::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL)) {
        if (nKey == VK_LEFT)
            nKey = VK_RIGHT;
        else if (nKey == VK_RIGHT)
            nKey = VK_LEFT;
    }

    CZUDPToolbarButton* pHot = GetButtonAt(iHot);
    switch (nKey) {
    case VK_RETURN:
        // Enter runs the button's command only if no menu could be opened for it.
        if (!OpenMenuButton(pHot))
            RunButtonCommand(pHot);
        return TRUE;
    case VK_DOWN:
        // Down is taken even when the button has no menu to open, so it goes no further.
        OpenMenuButton(pHot);
        return TRUE;
    case VK_ESCAPE:
        // One typed while a window drags with the mouse is that drag's (the
        // bar's own step below lets it go on too).
        if (IsEscapeForTheMouseHoldersDrag())
            break;
        // Keyboard mode ends and the focus goes back, but the key is not used up: the base class
        // still gets this Escape.
        Deactivate();
        RestoreFocus();
        g_showAllCommandsNow = FALSE;
        break;
    case VK_LEFT:
    case VK_RIGHT: {
        // The selection wraps at both ends. With nCount 5, Right on 4 gives 5 and becomes 0, and
        // Left on 0 gives -1 and becomes 4.
        int iNew = nKey == VK_LEFT ? iHot - 1 : iHot + 1;
        if (iNew < 0)
            iNew = nCount - 1;
        else if (iNew >= nCount)
            iNew = 0;
        // iHot keeps the old index, so both the title left and the one reached can be repainted.
        m_iHot = iNew;
        InvalidateButton(iHot);
        InvalidateButton(iNew);
        UpdateWindow();
        NotifyChildFocus(long(iNew));
        break;
    }
    default:
        if (TranslateShortcut(UINT(pMsg->wParam)))
            return TRUE;
        break;
    }
    return CZUDPToolBar::PreTranslateMessage(pMsg);
}

void CZUDPMenuBar::OnSetFocus(CWnd* pOldWnd)
{
    if (g_uiEnvironment.m_accessibility)
        g_uiEnvironment.NotifyAccessibilityEvent(EVENT_SYSTEM_MENUSTART, m_hWnd, OBJID_WINDOW, CHILDID_SELF);
    CZUDPToolBar::OnSetFocus(pOldWnd);
    // When the focus arrives while a menu is open, the selection and the status text are left
    // alone.
    if (FindOpenMenuButton() != nullptr)
        return;
    if (CWnd* pOwner = NoticeWindow())
        pOwner->SendMessage(WM_SETMESSAGESTRING, kMenuBarIdlePrompt, 0);
    // Keyboard mode starts on a real title: index 1 when the child's icon holds index 0, otherwise
    // 0. A title that is already hot keeps the selection, and an empty bar gets none.
    const int iFirst = GetSystemMenuButton() != nullptr ? 1 : 0;
    if (m_iHot < 0 && iFirst < GetCount()) {
        m_iHot = iFirst;
        InvalidateButton(iFirst);
    }
    if (g_uiEnvironment.m_accessibility)
        NotifyChildFocus(long(m_iHot));
}

void CZUDPMenuBar::KeepTitleSelected(const CZUDPToolbarButton* pTitle)
{
    // The mouse that opened the menu took the hot title with it: a bar that
    // keeps the focus with no title selected shows nothing, and its keys
    // (the arrows, a title's letter, Down) find no title to act on.
    if (m_hWnd == nullptr || ::GetFocus() != m_hWnd || m_iHot >= 0)
        return;
    const int iTitle = IndexOfButton(pTitle);
    // The bar may have been refilled since the menu opened; a title no longer in the list selects
    // nothing.
    if (iTitle < 0)
        return;
    // Set directly because SetHotButton would also act on the expansion timer and, with no menu
    // open, clear g_showAllCommandsNow.
    m_iHot = iTitle;
    InvalidateButton(iTitle);
    if (g_uiEnvironment.m_accessibility)
        NotifyChildFocus(long(iTitle));
}

void CZUDPMenuBar::OnKillFocus(CWnd* pNewWnd)
{
    // Closes the menu mode that OnSetFocus announced to accessibility clients, so the two events
    // must stay paired.
    if (g_uiEnvironment.m_accessibility)
        g_uiEnvironment.NotifyAccessibilityEvent(EVENT_SYSTEM_MENUEND, m_hWnd, OBJID_WINDOW, CHILDID_SELF);
    CZUDPToolBar::OnKillFocus(pNewWnd);
}

void CZUDPMenuBar::SetHotButton(int iButton)
{
    CZUDPToolBar::SetHotButton(iButton);
    // CalcLayout can come here before the window exists, when there is no timer to handle.
    if (m_hWnd == nullptr)
        return;
    // Stopping and starting again makes the delay run from the latest change of the hot button.
    // Without an open menu the timer stays off and the show-all state ends, so that state does not
    // outlast the menu it was turned on for.
    g_frameworkSeams.killTimer(m_hWnd, kExpandTimerId);
    if (FindOpenMenuButton() != nullptr)
        g_frameworkSeams.setTimer(m_hWnd, kExpandTimerId, kExpandDelay, nullptr);
    else
        g_showAllCommandsNow = FALSE;
    if (g_uiEnvironment.m_accessibility && m_iHot >= 0)
        NotifyChildFocus(long(m_iHot));
}

void CZUDPMenuBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kExpandTimerId) {
        int iOpen = -1;
        CZUDPToolbarMenuButton* pOpen = FindOpenMenuButton(&iOpen);
        CZUDPPopupMenu* pPopup = pOpen != nullptr ? pOpen->openPopup : nullptr;
        if (IsLiveWindow(pPopup)) {
            POINT ptCursor = {0, 0};
            g_frameworkSeams.cursorPos(&ptCursor);
            ScreenToClient(&ptCursor);
            CZUDPPopupMenuBar* pPopupBar = pPopup->GetMenuBar();
            // The menu expands only if the cursor is still on its title when the delay ends and
            // the popup still holds commands back.
            if (pOpen->rect.PtInRect(ptCursor) && pPopupBar != nullptr && !pPopupBar->AreAllCommandsShown())
                pPopup->ExpandFullMenu();
        }
        // A window timer repeats until it is killed; this makes it fire once for each start.
        g_frameworkSeams.killTimer(m_hWnd, kExpandTimerId);
    }
    Default();
}

void CZUDPMenuBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // The hit, the button and the count are noted before the base class handles the double click,
    // since that may run a command that rebuilds the bar.
    const int iBefore = HitTest(point);
    CZUDPToolbarButton* const pBefore = GetButtonAt(iBefore);
    const int nCount = GetCount();
    CZUDPToolBar::OnLButtonDblClk(nFlags, point);
    if (!IsLiveWindow(this))
        return;
    // A double click that changed the bar (the maximized child's icon
    // closed the child) opens nothing that moved under the mouse.
    const int iHit = HitTest(point);
    CZUDPToolbarButton* pHit = GetButtonAt(iHit);
    // pBefore may point to a deleted button by now, so it is only compared, never followed. The
    // count catches a change that left the same button under the mouse.
    if (iHit != iBefore || pHit != pBefore || GetCount() != nCount)
        return;
    if (pHit == nullptr || IsSystemMenuButton(pHit))
        return;
    // Opening the full menu makes sense only while personalized menus hold commands back: the
    // option is on, enough usage has been gathered, the full menus are not showing already and no
    // customizing is going on.
    if (g_showAllCommandsNow || !g_personalizedMenus || !g_commandUsage.HasEnoughData() || g_customizeMode)
        return;
    CZUDPToolbarMenuButton* pMenuButton = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, pHit);
    if (pMenuButton == nullptr)
        return;
    // Set before the menu is cancelled and clicked open again, so that the flag is already up when
    // the new popup is made.
    g_showAllCommandsNow = TRUE;
    pMenuButton->CancelMode();
    if (!(pMenuButton->style & TBBS_DISABLED) && pMenuButton->OnClick(this, FALSE)) {
        // Must follow the successful OnClick: with the menu open, SetHotButton starts the timer,
        // while before that it would find none open and clear g_showAllCommandsNow again.
        SetHotButton(iHit);
        InvalidateButton(iHit);
        UpdateWindow();
    }
}

// ---------------------------------------------------------------------------
// Options

void CZUDPMenuBar::SetRecentlyUsedMenus(BOOL bOn) { g_personalizedMenus = bOn; }

// This state is global and short-lived: SetHotButton clears it as soon as no menu is open, and
// Escape in keyboard mode clears it too.
void CZUDPMenuBar::SetShowAllCommands(BOOL bOn) { g_showAllCommandsNow = bOn; }

BOOL CZUDPMenuBar::IsRecentlyUsedMenus() { return g_personalizedMenus; }

BOOL CZUDPMenuBar::IsShowAllCommands() { return g_showAllCommandsNow; }
