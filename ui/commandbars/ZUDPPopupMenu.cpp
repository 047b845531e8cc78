#include "ui/commandbars/ZUDPPopupMenu.h"

#include "framework/Archive.h"
#include "framework/win/DC.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/RecentFileList.h"
#include "framework/win/WinApp.h"
#include "ui/commandbars/ZUDPCommandBarsSeams.h"
#include "ui/commandbars/ZUDPCommandManager.h"
#include "ui/commandbars/ZUDPDisableMenuAnimation.h"
#include "ui/commandbars/ZUDPFrameLookup.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/controls/ZUDPDialog.h"
#include "ui/controls/ZUDPPropertyPage.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPFrameImpl.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/MenuSound.h"
#include "ui/foundation/ZUDPColorArithmetic.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPMenuHash.h"
#include "ui/foundation/ZUDPShowAllButton.h"
#include "ui/foundation/ZUDPTearOffBarManager.h"
#include "ui/foundation/ZUDPUserToolsManager.h"
#include "ui/commandbars/ZUDPUserTool.h"
#include "ui/foundation/ZUDPControlRenderer.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/commandbars/ZUDPPopupMenuShared.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"

#include <algorithm>


IMPLEMENT_SERIAL(CZUDPPopupMenu, CMiniFrameWnd, VERSIONABLE_SCHEMA | 1)

BEGIN_MESSAGE_MAP(CZUDPPopupMenu, CMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_SHOWWINDOW()
    ON_WM_TIMER()
    ON_WM_KEYDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEWHEEL()
    ON_WM_NCHITTEST()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_WM_ACTIVATEAPP()
    ON_WM_MOUSEACTIVATE()
    ON_WM_DESTROY()
    ON_WM_SETTINGCHANGE()
    ON_MESSAGE(WM_DISPLAYCHANGE, &CZUDPPopupMenu::OnDisplayChange)
    ON_NOTIFY_EX_RANGE(TTN_SHOW, 0, 0xFFFF, &CZUDPPopupMenu::OnToolTipNotify)
    ON_NOTIFY_EX_RANGE(TTN_POP, 0, 0xFFFF, &CZUDPPopupMenu::OnToolTipNotify)
END_MESSAGE_MAP()

CZUDPPopupMenu* g_activePopupMenu = nullptr;
CZUDPPopupMenu* g_activeFloaty = nullptr;
BOOL g_menuShadows = TRUE;

using popupmenu::Manager;
using popupmenu::PopupSiteOf;
using popupmenu::kAnimationPeriod;

namespace {

// The popups' window class, registered on the first opening: a class
// outlives every window of it, so later openings skip the look-up.
LPCTSTR PopupWindowClass()
{
    static const CString s_strClass =
        AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1), nullptr);
    return s_strClass;
}

} // namespace

// ---------------------------------------------------------------------------
// Life

CZUDPPopupMenu::CZUDPPopupMenu() { CommonConstruct(); }

CZUDPPopupMenu::CZUDPPopupMenu(CObject* pOwnerPage, LPCTSTR lpszTitle) : m_pOwnerPage(pOwnerPage)
{
    if (lpszTitle != nullptr)
        m_strCaption = lpszTitle;
    CommonConstruct();
}

void CZUDPPopupMenu::CommonConstruct()
{
    if (::GetSystemMetrics(SM_REMOTESESSION))
        g_menuAnimation = kNoAnimation;
    // The screen's depth as the library keeps it (asking the screen costs
    // round trips to the window system at every opening).
    const int nDepth = g_uiEnvironment.m_bitsPerPixel;
    m_iShadowSize = (g_menuShadows && !g_customizeMode && nDepth > 8) ? Manager()->m_menuShadowDepth : 0;
    m_nAnimation = ResolvedMenuAnimation();
    if (m_nAnimation == kFade && nDepth <= 8) {
        // Blending needs true colour.
        g_menuAnimation = kNoAnimation;
        m_nAnimation = kNoAnimation;
    }
    m_bAnimationDone = m_nAnimation == kNoAnimation;
    m_nScrollAreaHeight = 2 * BorderWidth() + GetMenuGlyphSize().cy;
}

CZUDPPopupMenu::~CZUDPPopupMenu()
{
    if (g_activePopupMenu == this)
        g_activePopupMenu = nullptr;
    if (m_pParentBtn != nullptr && m_pParentBtn->openPopup == this)
        m_pParentBtn->openPopup = nullptr;
    if (m_hMenu != nullptr && m_bOwnsMenu && ::IsMenu(m_hMenu))
        ::DestroyMenu(m_hMenu);
    FreeAnimationBitmaps();
}

void CZUDPPopupMenu::FreeAnimationBitmaps()
{
    for (HBITMAP* phBitmap : {&m_hbmpScreen, &m_hbmpMenu, &m_hbmpBlend}) {
        if (*phBitmap != nullptr)
            ::DeleteObject(*phBitmap);
        *phBitmap = nullptr;
    }
    m_pScreenBits = nullptr;
    m_pMenuBits = nullptr;
    m_pBlendBits = nullptr;
}

int CZUDPPopupMenu::BorderWidth() const { return Manager()->GetPopupMenuBorderSize(); }

BOOL CZUDPPopupMenu::CreatePopup(CWnd* pWndParent, int x, int y, HMENU hMenu, BOOL bLocked, BOOL bOwnMessage)
{
    PlayMenuSound(kMenuSoundPopup);
    m_hMenu = hMenu;

    if (x == -1 && y == -1) {
        CPoint ptOrigin(0, 0);
        if (IsLiveWindow(pWndParent)) {
            pWndParent->ClientToScreen(&ptOrigin);
            ptOrigin.Offset(5, 5);
        }
        x = ptOrigin.x;
        y = ptOrigin.y;
    }
    m_ptLocation = m_ptRequested = CPoint(x, y);

    DWORD dwStyle = WS_POPUP;
    if (m_pOwnerPage != nullptr)
        dwStyle |= WS_CAPTION | WS_SYSMENU;
    DWORD dwExStyle = 0;
    if (IsLiveWindow(pWndParent) && (pWndParent->GetExStyle() & WS_EX_LAYOUTRTL)) {
        m_bRightToLeft = TRUE;
        m_bAnimationDone = TRUE;
        dwExStyle |= WS_EX_LAYOUTRTL;
    }
    m_bAnimating = m_nAnimation != kNoAnimation && !g_customizeMode && !m_bRightToLeft;
    if (!m_bAnimating)
        m_bAnimationDone = TRUE;

    // A submenu opens on or near its parent's monitor: the parent's look-up
    // serves for the points inside its work area.
    if (CZUDPPopupMenu* pParentPopup = FindParentMenu())
        m_rectKnownWorkArea = pParentPopup->m_rectKnownWorkArea;

    if (bOwnMessage)
        SetMessageTarget(pWndParent);
    else if (CZUDPPopupMenu* pParentPopup = FindParentMenu())
        SetMessageTarget(pParentPopup->GetMessageTarget());

    HWND hWndOwner = nullptr;
    if (IsLiveWindow(pWndParent)) {
        hWndOwner = ::GetWindow(pWndParent->m_hWnd, GW_OWNER);
        if (hWndOwner == nullptr)
            hWndOwner = ::GetParent(pWndParent->m_hWnd);
        if (hWndOwner == nullptr)
            hWndOwner = pWndParent->m_hWnd;
    }
    m_pWndCreator = pWndParent;
    m_hWndCreator = pWndParent != nullptr ? pWndParent->GetSafeHwnd() : nullptr;
    m_bCreating = TRUE;
    // The window takes its place, its size and its Z order in one step when
    // it is shown: every placement until then is only computed (a popup
    // with an owner page is sized at once, since it keeps its position).
    m_bPlacementPending = m_pOwnerPage == nullptr;
    m_rectPending.SetRectEmpty();
    // A failed creation has deleted the object (WM_NCDESTROY ran, or the
    // window procedure never attached it and CreateEx cleaned up).
    if (!CreateEx(dwExStyle, PopupWindowClass(), m_strCaption, dwStyle, x, y, 0, 0, hWndOwner, nullptr, nullptr))
        return FALSE;
    m_bCreating = FALSE;

    if (m_bRightAlign) {
        // Placed again from the point asked for: the first placement may
        // have moved or cut the menu for a width that was not known then.
        m_ptLocation = CPoint(m_ptLocation.x + 1 - m_sizeMenu.cx, m_ptRequested.y);
        m_ptRequested = m_ptLocation;
        RecalcLayout();
    }
    GetMenuBar()->m_bLocked = bLocked;

    if (m_bAnimating) {
        CZUDPPopupMenuBar* pBar = GetMenuBar();
        const CSize sizeFull(m_sizeMenu.cx + m_iShadowSize, m_sizeMenu.cy + m_iShadowSize);
        m_sizeAnimated = sizeFull;
        if (m_nAnimation == kUnfold)
            m_sizeAnimated = CSize(pBar->GetColumnWidth(), pBar->GetRowHeight());
        else if (m_nAnimation == kSlide)
            m_sizeAnimated = CSize(sizeFull.cx, pBar->GetRowHeight());
        if (IsLiveWindow(pBar))
            pBar->ShowWindow(SW_HIDE);
        g_frameworkSeams.setTimer(m_hWnd, kAnimationTimer, kAnimationPeriod, nullptr);
        m_nTimersSet |= 1u << kAnimationTimer;
        m_dwLastAnimationStep = g_frameworkSeams.tickCount();
    }
    if (hWndOwner != nullptr && (m_bAnimating || m_iShadowSize > 0)) {
        // What lies under the menu is painted before it is captured (by the
        // animation, or behind the shadow strips).
        HWND hTop = ::GetAncestor(hWndOwner, GA_ROOT);
        if (hTop != nullptr)
            ::UpdateWindow(hTop);
    }
    if (m_iShadowSize == 0 && m_nAnimation == kFade)
        m_sizeAnimated = m_sizeMenu;

    ShowPlaced();
    if (g_customizeMode && IsLiveWindow(GetMenuBar())) {
        GetMenuBar()->Invalidate();
        GetMenuBar()->UpdateWindow();
    }
    return TRUE;
}

void CZUDPPopupMenu::ShowPlaced()
{
    if (m_bPlacementPending) {
        m_bPlacementPending = FALSE;
        if (!m_rectPending.IsRectEmpty()) {
            // The bar takes its place inside the hidden popup first, for the
            // size the popup is about to take (a popup placed when shown
            // has no frame: its client area is its window), so arranging it
            // paints nothing.  Then the popup takes its place, its size and
            // its Z order and is shown in one step: each step is a round
            // trip to the window system, and the popup paints once.
            m_sizeArrangeFor = m_rectPending.Size();
            ArrangeMenuBar(TRUE);
            m_sizeArrangeFor = CSize(-1, -1);
            if (g_customizeMode && IsLiveWindow(GetMenuBar()))
                GetMenuBar()->PositionButtons();
            m_sizeArrangedBeforeShow = m_rectPending.Size();
            SetWindowPos(&CWnd::wndTopMost, m_rectPending.left, m_rectPending.top, m_rectPending.Width(),
                         m_rectPending.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
            m_sizeArrangedBeforeShow = CSize(-1, -1);
            if (m_bBarShowPending) {
                m_bBarShowPending = FALSE;
                if (IsLiveWindow(GetMenuBar()))
                    GetMenuBar()->ShowWindow(SW_SHOWNOACTIVATE);
            }
            return;
        }
    }
    if (m_bBarShowPending) {
        // Not shown by an arrangement (the placement changed nothing).
        m_bBarShowPending = FALSE;
        if (IsLiveWindow(GetMenuBar()))
            GetMenuBar()->ShowWindow(SW_SHOWNOACTIVATE);
    }
    SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

int CZUDPPopupMenu::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    (void)lpCreateStruct;
    if (Default() == -1)
        return -1;
    CZUDPPopupMenuBar* pBar = GetMenuBar();
    DWORD dwBarStyle = WS_CHILD | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE | CBRS_TOOLTIPS | CBRS_FLYBY;
    // A popup placed when it is shown shows its bar in the same step as the
    // bar takes its place (showing a window costs round trips to the
    // window system); an animated popup shows it when the animation ends.
    m_bBarShowPending = !m_bAnimating && m_bPlacementPending;
    if (!m_bAnimating && !m_bBarShowPending)
        dwBarStyle |= WS_VISIBLE;
    if (m_pParentBtn != nullptr && m_pParentBtn->IsPaletteButton())
        pBar->SetPaletteMode(TRUE, m_pParentBtn->GetPaletteRows());
    if (!pBar->CreateBarEx(this, TBSTYLE_FLAT, dwBarStyle, CRect(0, 0, 0, 0), 1))
        return -1;
    pBar->SetOwner(LiveCreator());

    if (m_iShadowSize > 0 && g_uiEnvironment.m_updateLayeredWindow != nullptr &&
        (m_pRibbonElement != nullptr || UsesShadowWindow())) {
        auto* pShadow = new CZUDPShadowWnd(this, m_iShadowSize);
        if (pShadow->Create()) {
            m_pShadowWnd = pShadow;
            m_iShadowSize = 0;
        } else {
            delete pShadow;
        }
    }
    if (!PrepareItems())
        return -1;
    return 0;
}

void CZUDPPopupMenu::SetMessageTarget(CWnd* pTarget)
{
    m_pMessageTarget = pTarget;
    m_hWndMessageTarget = pTarget != nullptr ? pTarget->GetSafeHwnd() : nullptr;
}

CWnd* CZUDPPopupMenu::GetMessageTarget() const
{
    if (m_pMessageTarget == nullptr || !IsLiveWindow(m_hWndMessageTarget))
        return nullptr;
    // The object that owns the window now; a window without an object of
    // its own (an MDI child of another kind) gets a temporary one.
    return CWnd::FromHandle(m_hWndMessageTarget);
}

CWnd* CZUDPPopupMenu::LiveCreator() const
{
    if (!IsLiveWindow(m_hWndCreator))
        return nullptr;
    // The object that owns the window now (a creator passed as a temporary
    // object gets a temporary one again), valid for the message at hand.
    return CWnd::FromHandle(m_hWndCreator);
}

CFrameWnd* CZUDPPopupMenu::RegistrationFrame()
{
    CWnd* pCreator = LiveCreator();
    CWnd* pFrom = pCreator != nullptr ? pCreator : static_cast<CWnd*>(this);
    return GetTopLevelFrameOrInPlace(pFrom);
}

BOOL CZUDPPopupMenu::PrepareItems()
{
    CZUDPPopupMenuBar* pBar = GetMenuBar();
    if (m_hMenu != nullptr) {
        BOOL bLoaded = FALSE;
        if (m_pParentBtn == nullptr)
            bLoaded = g_menuHash.LoadMenuBar(m_hMenu, pBar);
        if (!bLoaded) {
            BOOL bShowAll = TRUE;
            if (g_personalizedMenus && !g_showAllCommandsNow)
                bShowAll = m_pParentBtn == nullptr;
            if (!pBar->BuildItemsFromMenu(m_hMenu, bShowAll))
                return FALSE;
        }
    }
    if (!g_customizeMode) {
        ExpandRecentFiles();
        ExpandUserTools();
    }

    pBar->UpdateItemsFromTarget(FALSE);

    if (!RegisterWithFrame(RegistrationFrame(), this))
        return FALSE;
    RecalcLayout(TRUE);
    return TRUE;
}

void CZUDPPopupMenu::ExpandRecentFiles()
{
    CWinApp* pApp = AfxGetApp();
    CRecentFileList* pList = pApp != nullptr ? pApp->m_pRecentFileList : nullptr;
    if (pList == nullptr)
        return;
    CZUDPPopupMenuBar* pBar = GetMenuBar();
    // The entry that stands for the list: the first "Recent File" item of
    // the first recent-file command.
    int iEntry = -1;
    for (int i = pBar->FindCommandIndex(ID_FILE_MRU_FILE1); i >= 0; i = pBar->FindCommandIndex(ID_FILE_MRU_FILE1, i + 1)) {
        if (pBar->GetButtonAt(i)->text == "Recent File") {
            iEntry = i;
            break;
        }
    }
    if (iEntry < 0)
        return;

    // Names are shown relative to the current folder.
    char szFolder[MAX_PATH + 2] = "";
    DWORD nFolder = ::GetCurrentDirectoryA(MAX_PATH, szFolder);
    if (nFolder == 0 || nFolder >= MAX_PATH)
        nFolder = 0;
    else if (szFolder[nFolder - 1] != '\\')
        szFolder[nFolder++] = '\\';
    szFolder[nFolder] = '\0';

    // One command per place of the list: a longer list than the command
    // range has no commands for its last places.
    const int nPlaces = std::min(pList->GetSize(), int(ID_FILE_MRU_LAST - ID_FILE_MRU_FILE1 + 1));
    int nAdded = 0;
    for (int i = 0; i < nPlaces; ++i) {
        CString strName;
        if (!pList->GetDisplayName(strName, i, szFolder, int(nFolder)) || strName.IsEmpty())
            continue;
        // An '&' of the file name is shown, not taken as an access key.
        strName.Replace("&", "&&");
        CString strText;
        strText.Format("&%d %s", nAdded + 1, (LPCTSTR)strName);
        CZUDPToolbarMenuButton item(ID_FILE_MRU_FILE1 + UINT(i), nullptr, -1, strText);
        item.showText = TRUE;
        item.showImage = FALSE;
        if (pBar->InsertButtonCopy(item, iEntry + 1 + nAdded) >= 0)
            ++nAdded;
    }
    // The entry goes; without files, the separators around it meet and the
    // second one goes too.
    pBar->RemoveButton(iEntry);
    if (nAdded == 0 && iEntry > 0 && iEntry < pBar->GetCount() && pBar->GetButtonAt(iEntry - 1)->IsSeparator() &&
        pBar->GetButtonAt(iEntry)->IsSeparator())
        pBar->RemoveButton(iEntry);
}

void CZUDPPopupMenu::ExpandUserTools()
{
    if (g_userToolsManager == nullptr)
        return;
    CZUDPPopupMenuBar* pBar = GetMenuBar();
    const UINT uiEntry = g_userToolsManager->GetToolsPlaceholderCmdId();
    if (uiEntry == 0)
        return;
    const int iEntry = pBar->FindCommandIndex(uiEntry);
    if (iEntry < 0)
        return;
    const CObList& tools = g_userToolsManager->GetUserTools();
    int iInsert = iEntry;
    if (!tools.IsEmpty()) {
        const CZUDPToolbarButton* pBefore = pBar->GetButtonAt(iEntry - 1);
        if (pBefore != nullptr && !pBefore->IsSeparator() && pBar->InsertSeparator(iInsert) >= 0)
            ++iInsert;
        for (POSITION pos = tools.GetHeadPosition(); pos != nullptr;) {
            CZUDPUserTool* pTool = static_cast<CZUDPUserTool*>(tools.GetNext(pos));
            const int iUserImage = FindCommandImage(pTool->m_uiCmdId, TRUE);
            CZUDPToolbarMenuButton item(pTool->m_uiCmdId, nullptr, iUserImage >= 0 ? iUserImage : 0,
                                        pTool->m_strLabel, iUserImage >= 0);
            item.showText = TRUE;
            if (pBar->InsertButtonCopy(item, iInsert) >= 0)
                ++iInsert;
        }
    }
    // The entry item itself goes (it stood for the tools).
    const int iNow = pBar->FindCommandIndex(uiEntry);
    if (iNow >= 0)
        pBar->RemoveButton(iNow);
    if (!tools.IsEmpty() && iInsert < pBar->GetCount()) {
        const CZUDPToolbarButton* pAfter = pBar->GetButtonAt(iInsert - 1);
        if (pAfter != nullptr && !pAfter->IsSeparator())
            pBar->InsertSeparator(iInsert);
    }
    // No separator right after another.
    for (int i = 1; i < pBar->GetCount();) {
        if (pBar->GetButtonAt(i)->IsSeparator() && pBar->GetButtonAt(i - 1)->IsSeparator())
            pBar->RemoveButton(i);
        else
            ++i;
    }
}

// ---------------------------------------------------------------------------
// Frame registration and relations

BOOL CZUDPPopupMenu::RegisterWithFrame(CFrameWnd* pFrame, CZUDPPopupMenu* pPopup)
{
    if (pPopup != nullptr)
        pPopup->NotifyDialogHost(TRUE);
    if (pFrame != nullptr) {
        CZUDPFrameDockSite* pSite = PopupSiteOf(pFrame);
        if (pSite != nullptr && !pSite->PreparePopupMenu(pPopup)) {
            // While the popup is being created its WM_CREATE fails instead:
            // closing it from inside its own creation would delete it twice.
            if (pPopup != nullptr && !pPopup->m_bDismissing && !pPopup->m_bCreating)
                pPopup->DismissMenu(FALSE);
            return FALSE;
        }
        if (pSite == nullptr)
            g_activePopupMenu = pPopup;
    } else {
        g_activePopupMenu = pPopup;
    }
    if (pPopup != nullptr && pPopup->m_pParentBtn != nullptr) {
        CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar();
        if (!pBar->AreAllCommandsShown()) {
            const CZUDPToolbarButton* pLast = pBar->GetButtonAt(pBar->GetCount() - 1);
            if (pLast == nullptr || !pLast->IsKindOf(RUNTIME_CLASS(CZUDPShowAllButton)))
                pBar->InsertButton(new CZUDPShowAllButton);
        }
    }
    return TRUE;
}

void CZUDPPopupMenu::NotifyDialogHost(BOOL bOpen)
{
    CWnd* pTarget = GetMessageTarget();
    if (pTarget == nullptr)
        return;
    if (!bOpen && g_activePopupMenu != this)
        return;
    CZUDPPopupMenu* pOpen = bOpen ? this : nullptr;
    if (CZUDPDialog* pDialog = DYNAMIC_DOWNCAST(CZUDPDialog, pTarget))
        pDialog->SetOpenPopupMenu(pOpen);
    else if (CZUDPPropertyPage* pPage = DYNAMIC_DOWNCAST(CZUDPPropertyPage, pTarget))
        pPage->SetOpenPopupMenu(pOpen);
}

CZUDPToolBar* CZUDPPopupMenu::FindOwnerToolBar() const
{
    if (m_pParentBtn == nullptr)
        return nullptr;
    return DYNAMIC_DOWNCAST(CZUDPToolBar, m_pParentBtn->GetParentWnd());
}

CZUDPPopupMenu* CZUDPPopupMenu::FindParentMenu() const
{
    if (m_pParentBtn == nullptr && m_pRibbonElement != nullptr)
        return m_pRibbonElement->GetHostingPopup();
    CZUDPPopupMenuBar* pParentBar = DYNAMIC_DOWNCAST(CZUDPPopupMenuBar, FindOwnerToolBar());
    return pParentBar != nullptr ? pParentBar->GetPopupMenu() : nullptr;
}

CWnd* CZUDPPopupMenu::GetParentButtonRect(CRect& rect) const
{
    if (m_pParentBtn != nullptr) {
        rect = m_pParentBtn->Rect();
        return m_pParentBtn->GetParentWnd();
    }
    // A popup a ribbon element dropped down (a minimized ribbon's tab, a
    // button's menu): the element's place in the window that draws it, so
    // that a press on the element closes the popup rather than opening
    // another.  Of a split button only the part that opens the menu: a
    // press on its command part closes the popup and runs the command.
    if (m_pRibbonElement != nullptr) {
        rect = m_pRibbonElement->m_rectMenu.IsRectEmpty() ? m_pRibbonElement->GetRect()
                                                          : m_pRibbonElement->m_rectMenu;
        return m_pRibbonElement->GetParentWnd();
    }
    return nullptr;
}

CZUDPPopupMenu* CZUDPPopupMenu::FindOutermostMenu()
{
    CZUDPPopupMenu* pTop = this;
    // A chain is short; the bound keeps a damaged one from looping.
    for (int i = 0; i < 64; ++i) {
        CZUDPPopupMenu* pParent = pTop->FindParentMenu();
        if (pParent == nullptr || pParent == pTop)
            break;
        pTop = pParent;
    }
    return pTop;
}

BOOL CZUDPPopupMenu::IsSendingCommand() const
{
    return const_cast<CZUDPPopupMenu*>(this)->GetMenuBar()->IsSendingCommand();
}

// ---------------------------------------------------------------------------
// Expansion, personalization and write-back

BOOL CZUDPPopupMenu::ExpandFullMenu()
{
    if (m_pParentBtn == nullptr)
        return FALSE;
    // The opening animation ends here: its pictures have the size of the
    // menu before it grows.
    if (!m_bAnimationDone)
        EndAnimation();
    CZUDPPopupMenuBar* pBar = GetMenuBar();
    pBar->m_iHot = -1;
    pBar->m_iHighlighted = -1;
    // The menu grows under the cursor, which is no longer where the menu was
    // opened: the new layout reads where it is, so that the release of a
    // press that expanded the menu chooses nothing that came under it.
    pBar->m_bCreationCursorSet = FALSE;
    g_showAllCommandsNow = TRUE;
    PlayMenuSound(kMenuSoundPopup);
    ShowWindow(SW_HIDE);
    m_bFramePainted = FALSE;
    m_bmpShadowRight.DeleteObject();
    m_bmpShadowBottom.DeleteObject();
    m_ptLocation = m_ptRequested;
    const HWND hWnd = m_hWnd;
    if (!PrepareItems()) {
        // A frame that refused the popup has closed it, and the popup has
        // deleted itself: nothing of it may be touched.  A popup still
        // there lost its items (its menu is gone) and closes.
        if (::IsWindow(hWnd))
            ::SendMessage(hWnd, WM_CLOSE, 0, 0);
        return FALSE;
    }
    if (m_bScrollable)
        ArrangeMenuBar();
    HWND hTop = ::GetAncestor(m_hWnd, GA_ROOT);
    if (hTop != nullptr)
        ::UpdateWindow(hTop);
    ShowWindow(SW_SHOWNOACTIVATE);
    CWnd* pButtonWnd = m_pParentBtn != nullptr ? m_pParentBtn->GetParentWnd() : nullptr;
    if (IsLiveWindow(pButtonWnd)) {
        pButtonWnd->InvalidateRect(&m_pParentBtn->Rect());
        pButtonWnd->UpdateWindow();
    }
    return TRUE;
}

void CZUDPPopupMenu::SuspendPersonalization()
{
    m_bSavedPersonalizedMenus = g_personalizedMenus;
    g_personalizedMenus = FALSE;
    m_bPersonalizationSuspended = TRUE;
}

void CZUDPPopupMenu::SyncParentButtonItems()
{
    if (!g_customizeMode || m_pParentBtn == nullptr || m_pParentBtn->IsPaletteButton())
        return;
    HMENU hMenu = GetMenuBar()->BuildMenuFromItems();
    if (hMenu == nullptr)
        return;
    // The button copies the items; the handle stays the popup's to free.
    m_pParentBtn->CreateFromMenu(hMenu);
    ::DestroyMenu(hMenu);
    if (CZUDPPopupMenu* pParent = FindParentMenu())
        pParent->SyncParentButtonItems();
}

// ---------------------------------------------------------------------------
// Items

int CZUDPPopupMenu::InsertItemCopy(const CZUDPToolbarButton& button, int iInsertAt)
{
    return GetMenuBar()->InsertButtonCopy(button, iInsertAt);
}

int CZUDPPopupMenu::InsertSeparatorAt(int iInsertAt) { return GetMenuBar()->InsertSeparator(iInsertAt); }

BOOL CZUDPPopupMenu::RemoveItemAt(int iIndex) { return GetMenuBar()->RemoveButton(iIndex); }

void CZUDPPopupMenu::ClearItems() { GetMenuBar()->DeleteAllButtons(); }

CZUDPToolbarMenuButton* CZUDPPopupMenu::GetSelectedMenuButton() const
{
    CZUDPPopupMenuBar* pBar = const_cast<CZUDPPopupMenu*>(this)->GetMenuBar();
    return DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, pBar->GetButtonAt(pBar->GetHotIndex()));
}

void CZUDPPopupMenu::CancelItemModes()
{
    CZUDPPopupMenuBar* pBar = GetMenuBar();
    for (int i = 0; i < pBar->GetCount(); ++i)
        pBar->GetButtonAt(i)->CancelMode();
}

// ---------------------------------------------------------------------------
// Closing

void CZUDPPopupMenu::DismissMenu(BOOL bSetFocus)
{
    if (m_hWnd == nullptr)
        return;
    m_bDismissing = TRUE;
    SyncParentButtonItems();
    if (CZUDPPopupMenu* pParent = FindParentMenu()) {
        m_bCloseParentsWithMe = FALSE;
        RegisterWithFrame(pParent->RegistrationFrame(), pParent);
    } else {
        CFrameWnd* pFrame = RegistrationFrame();
        if (CZUDPFrameDockSite* pSite = PopupSiteOf(pFrame))
            pSite->PreparePopupMenu(nullptr);
        else if (g_activePopupMenu == this)
            g_activePopupMenu = nullptr;
        NotifyDialogHost(FALSE);
        if (bSetFocus) {
            CZUDPToolBar* pOwner = FindOwnerToolBar();
            if (IsLiveWindow(pOwner)) {
                pOwner->SetFocus();
                if (auto* pMenuBar = DYNAMIC_DOWNCAST(CZUDPMenuBar, pOwner))
                    pMenuBar->KeepTitleSelected(m_pParentBtn);
            }
        }
    }
    SendMessage(WM_CLOSE);
}

void CZUDPPopupMenu::OnActivateApp(BOOL bActive, DWORD dwThreadID)
{
    (void)dwThreadID;
    Default();
    if (!bActive && !g_customizeMode && !IsSendingCommand())
        PostMessage(WM_CLOSE);
}

void CZUDPPopupMenu::OnDestroy()
{
    if (m_pShadowWnd != nullptr) {
        CZUDPShadowWnd* pShadow = m_pShadowWnd;
        m_pShadowWnd = nullptr;
        if (IsLiveWindow(pShadow)) {
            pShadow->ShowWindow(SW_HIDE);
            pShadow->DestroyWindow();   // deletes itself
        } else {
            delete pShadow;
        }
    }
    if (m_bPersonalizationSuspended)
        g_personalizedMenus = m_bSavedPersonalizedMenus;
    // A floating frame's options button that opened the popup comes up.
    if (CZUDPMiniFrameWnd* pMiniFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, LiveCreator())) {
        if (CZUDPCaptionButton* pOptions = pMiniFrame->FindCaptionButton(ZUDP_HIT_OPTIONS)) {
            pOptions->m_bPushed = FALSE;
            pMiniFrame->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        }
    }
    // Only timers that were ever set are killed: each kill is a round trip
    // to the window system.
    for (UINT_PTR nTimer : {UINT_PTR(kAnimationTimer), UINT_PTR(kScrollTimer)}) {
        if (m_nTimersSet & (1u << nTimer))
            g_frameworkSeams.killTimer(m_hWnd, nTimer);
    }
    m_nTimersSet = 0;

    // Everything of the parent chain is read now: closing the parent
    // popup below deletes it, with the bar that holds this popup's button.
    const BOOL bCustomizing = g_customizeMode;
    CZUDPPopupMenu* pParent = FindParentMenu();
    CZUDPToolBar* pOwner = FindOwnerToolBar();
    CFrameWnd* pFrame = RegistrationFrame();
    const BOOL bCloseParent = m_bCloseParentsWithMe && !bCustomizing && pParent != nullptr && m_pParentBtn != nullptr;
    const HWND hWndParent = pParent != nullptr ? pParent->m_hWnd : nullptr;
    // Dropped from a ribbon element: the element forgets the popup, and
    // the popup that hosts the element closes too when it asks for that
    // or the cursor has left it, unless this popup was dismissed alone; the
    // floating mini toolbar stays when the element sits on it (it fades or
    // closes by itself).
    BOOL bCloseRibbonParent = FALSE;
    if (CZUDPBaseRibbonElement* pElement = m_pRibbonElement) {
        m_pRibbonElement = nullptr;
        const BOOL bKeepsFloaty = pParent != nullptr && pParent == g_activeFloaty && pElement->IsFloatyMode();
        if (m_bCloseParentsWithMe && pParent != nullptr && IsLiveWindow(pParent) && !bKeepsFloaty) {
            CRect rectParent;
            pParent->GetWindowRect(rectParent);
            bCloseRibbonParent = pParent->IsClosedWithChild() || !rectParent.PtInRect(CursorPos());
        }
        pElement->SetDroppedDownMenu(nullptr);
    }
    if (m_pParentBtn != nullptr) {
        SyncParentButtonItems();
        if (m_pParentBtn->openPopup == this)
            m_pParentBtn->openPopup = nullptr;
    }
    // Show-all lives until the top-level popup closes, whatever opened it
    // (a toolbar's menu button as well as no button).
    if (pParent == nullptr)
        g_showAllCommandsNow = FALSE;
    NotifyDialogHost(FALSE);
    if (CZUDPFrameDockSite* pSite = PopupSiteOf(pFrame))
        pSite->OnClosePopupMenu(this);
    else if (g_activePopupMenu == this)
        g_activePopupMenu = nullptr;

    // A toolbar left with the keyboard focus and no hot button (the mouse
    // opened the popup) has nothing for the keys: it gives the focus back.
    // The menu bar keeps it, with the title of the menu selected.
    if (!bCustomizing && g_activePopupMenu == nullptr && IsLiveWindow(pOwner) &&
        !pOwner->IsKindOf(RUNTIME_CLASS(CZUDPPopupMenuBar)) &&
        (::GetFocus() != pOwner->m_hWnd ||
         (!pOwner->IsKindOf(RUNTIME_CLASS(CZUDPMenuBar)) && pOwner->GetHotIndex() < 0)))
        pOwner->Deactivate();
    if (m_pTearOffTip != nullptr) {
        if (IsLiveWindow(m_pTearOffTip))
            m_pTearOffTip->DestroyWindow();
        delete m_pTearOffTip;
        m_pTearOffTip = nullptr;
    }
    Default();
    m_pParentBtn = nullptr;
    m_pWndCreator = nullptr;
    m_hWndCreator = nullptr;
    if ((bCloseParent || bCloseRibbonParent) && ::IsWindow(hWndParent))
        ::SendMessage(hWndParent, WM_CLOSE, 0, 0);
}

void CZUDPPopupMenu::PostNcDestroy()
{
    if (m_pTrackedChoice != nullptr) {
        m_pTrackedChoice->bEnded = TRUE;
        m_pTrackedChoice = nullptr;
    }
    if (m_pParentBtn != nullptr && m_pParentBtn->openPopup == this)
        m_pParentBtn->openPopup = nullptr;
    // An element that took the popup up again while it closed lets go of
    // it before the object is deleted.
    if (CZUDPBaseRibbonElement* pElement = m_pRibbonElement) {
        m_pRibbonElement = nullptr;
        pElement->SetDroppedDownMenu(nullptr);
    }
    delete this;
}

BOOL CZUDPPopupMenu::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    if (CMiniFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWnd* pTarget = GetMessageTarget();
    if (pTarget != nullptr && pTarget != this)
        return pTarget->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    return FALSE;
}

// ===========================================================================
// CZUDPDisableMenuAnimation

// "Follow the system" is saved as what the system says now.
CZUDPDisableMenuAnimation::CZUDPDisableMenuAnimation() : m_nSaved(ResolvedMenuAnimation())
{
    g_menuAnimation = CZUDPPopupMenu::kNoAnimation;
}

CZUDPDisableMenuAnimation::~CZUDPDisableMenuAnimation() { g_menuAnimation = m_nSaved; }
