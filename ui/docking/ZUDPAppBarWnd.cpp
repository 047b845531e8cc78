/*
 * Runs a window that either floats or docks to a screen edge as a shell app bar, where it may also
 * hide in a thin strip. Docking goes from DockTo through DockToSide to SetDockedPos, which asks
 * the shell for a place, reserves it and moves the window; Float gives the registration back. The
 * m_bAutoHide flag is the wish to hide, while m_bAutoHideRegistered says the shell granted it for
 * the current edge. The shell calls take their edge from m_nSide, so an edge must be released
 * before m_nSide changes. Drags, size loops, slides and the bar's own placements each set a flag
 * that keeps the resulting WM_MOVE and WM_SIZE from being taken for a new docked place.
 */
#include "ui/docking/ZUDPAppBarWnd.h"

#include "framework/Archive.h"
#include "framework/win/DC.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "ui/docking/NonClientGeometry.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPRegistry.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

IMPLEMENT_SERIAL(CZUDPAppBarWnd, CWnd, VERSIONABLE_SCHEMA | 2)

namespace {

const char kAppBarSection[] = "ZUDPAppBars";
// Nothing separates the section path from the name here, so the path has to bring its own trailing
// separator.
const char kAppBarKeyFormat[] = "%sZUDPAppBar-%d";
const char kAppBarAutoHide[] = "IsAutoHide";
const char kAppBarOnTop[] = "IsAlwaysOnTop";
const char kAppBarSide[] = "Side";
const char kAppBarFloat[] = "RectFloat";
// One value for each side, numbered as the sides are: DimsDock0 to DimsDock3.
const char kAppBarDims[] = "DimsDock%d";
// Timers: slide in once the cursor left, slide out over the strip.
constexpr UINT_PTR kAppBarSlideInTimer = 1;
constexpr UINT_PTR kAppBarSlideOutTimer = 2;
constexpr UINT kAppBarSlideInDelay = 500;
// A slide lasts this long (ms), in as many steps as the clock allows.
constexpr DWORD kAppBarSlideTime = 200;
constexpr int kAppBarMaxSlideSteps = 4096;

CString AppBarKey(LPCTSTR lpszProfileName, int nIndex)
{
    // The index keeps several bars of one profile apart: index 2 gives a key that ends in
    // ZUDPAppBar-2.
    CString key;
    key.Format(kAppBarKeyFormat, (LPCTSTR)BuildRegistrySectionPath(kAppBarSection, lpszProfileName), nIndex);
    return key;
}

} // namespace

BEGIN_MESSAGE_MAP(CZUDPAppBarWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_NCMOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_ACTIVATE()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_MOVE()
    ON_WM_SIZE()
    ON_WM_SETTINGCHANGE()
    ON_WM_TIMER()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
    ON_REGISTERED_MESSAGE(ZUDM_APPBAR_CALLBACK, &CZUDPAppBarWnd::OnAppBarCallback)
    ON_MESSAGE(WM_ENTERSIZEMOVE, &CZUDPAppBarWnd::OnEnterSizeMove)
    ON_MESSAGE(WM_EXITSIZEMOVE, &CZUDPAppBarWnd::OnExitSizeMove)
END_MESSAGE_MAP()

CZUDPAppBarWnd::CZUDPAppBarWnd() { m_nCaptionHeight = g_uiEnvironment.m_textHeight + 4; }

CZUDPAppBarWnd::~CZUDPAppBarWnd() = default;

// ---------------------------------------------------------------------------
// Saved state

BOOL CZUDPAppBarWnd::LoadState(LPCTSTR lpszProfileName, int nIndex)
{
    CZUDPRegistryHolder holder;
    CZUDPRegistry& reg = holder.Create(FALSE, TRUE);
    // Without a saved key the bar keeps the state it has. Further down, a value that cannot be
    // read likewise leaves its member alone.
    if (!reg.Open(AppBarKey(lpszProfileName, nIndex)))
        return FALSE;
    // The values are outside input: a side must be one the bar knows, a
    // docked size may not take more than half the screen (nor vanish), and
    // a floating rectangle must lie where it can be seen.
    int nValue = 0;
    if (reg.Read(kAppBarAutoHide, nValue))
        m_bAutoHide = nValue != 0;
    const BOOL bOnTopRead = reg.Read(kAppBarOnTop, nValue);
    if (bOnTopRead)
        m_bAlwaysOnTop = nValue != 0;
    if (reg.Read(kAppBarSide, nValue) && (nValue == kFloating || (nValue >= kSideLeft && nValue <= kSideBottom)))
        m_nSide = nValue;
    CRect rectScreen;
    GetScreenRect(rectScreen);
    for (int i = 0; i < 4; ++i) {
        CString name;
        name.Format(kAppBarDims, i);
        if (!reg.Read(name, nValue))
            continue;
        // On a 1920 x 1080 screen the limit is 960 for left and right and 540 for top and bottom.
        // A stored left size of 2000 becomes 960, and one below the strip's size becomes the
        // strip's size.
        const int nLimit = (IsLeftOrRight(i) ? rectScreen.Width() : rectScreen.Height()) / 2;
        m_nDockedSize[i] = nValue < kAutoHideStrip ? kAutoHideStrip : (nValue > nLimit ? nLimit : nValue);
    }
    CRect rectFloat;
    if (reg.Read(kAppBarFloat, rectFloat)) {
        // An inverted rectangle is turned round first, as the width and height tests below count
        // on positive sizes.
        rectFloat.NormalizeRect();
        const CRect rectWork = WorkAreaAt(rectFloat.TopLeft());
        // At most the work area's size, moved inside it.
        if (rectFloat.Width() > rectWork.Width())
            rectFloat.right = rectFloat.left + rectWork.Width();
        if (rectFloat.Height() > rectWork.Height())
            rectFloat.bottom = rectFloat.top + rectWork.Height();
        // The size fits the work area by now, so a plain shift is enough. In a work area from 0 to
        // 1920, a bar 400 wide saved at 1800 ends at 2200 and is moved by -280 to 1520.
        if (rectFloat.right > rectWork.right)
            rectFloat.OffsetRect(rectWork.right - rectFloat.right, 0);
        if (rectFloat.bottom > rectWork.bottom)
            rectFloat.OffsetRect(0, rectWork.bottom - rectFloat.bottom);
        if (rectFloat.left < rectWork.left)
            rectFloat.OffsetRect(rectWork.left - rectFloat.left, 0);
        if (rectFloat.top < rectWork.top)
            rectFloat.OffsetRect(0, rectWork.top - rectFloat.top);
        m_rectFloat = rectFloat;
    }
    // With no window yet only the members are set: OnCreate applies the z-order and keeps a
    // floating rectangle loaded here, and docking waits for a later DockTo.
    if (GetSafeHwnd() != nullptr) {
        if (m_nSide == kFloating)
            Float();
        else
            DockTo(m_nSide);
        // The window takes the z-order the state asks for, not only the
        // flag (a bar made later takes it as it is made).
        if (bOnTopRead)
            SetAlwaysOnTop(m_bAlwaysOnTop);
    }
    return TRUE;
}

BOOL CZUDPAppBarWnd::SaveState(LPCTSTR lpszProfileName, int nIndex)
{
    CZUDPRegistryHolder holder;
    CZUDPRegistry& reg = holder.Create(FALSE, FALSE);
    if (!reg.CreateKey(AppBarKey(lpszProfileName, nIndex)))
        return FALSE;
    // These are the values LoadState reads back. The result reports only whether the key could be
    // made, not whether each value was written.
    reg.Write(kAppBarAutoHide, int(m_bAutoHide));
    reg.Write(kAppBarOnTop, int(m_bAlwaysOnTop));
    reg.Write(kAppBarSide, m_nSide);
    reg.Write(kAppBarFloat, m_rectFloat);
    for (int i = 0; i < 4; ++i) {
        CString name;
        name.Format(kAppBarDims, i);
        reg.Write(name, m_nDockedSize[i]);
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Geometry and drawing

void CZUDPAppBarWnd::GetSizingBorders(CRect& rect) const
{
    // The rectangle carries four border widths, not a place. A docked bar has a border only on the
    // side that faces the desktop, the one edge it can be sized by.
    rect.SetRectEmpty();
    const int cx = ::GetSystemMetrics(SM_CXFRAME);
    const int cy = ::GetSystemMetrics(SM_CYFRAME);
    if (IsFloating()) {
        rect.SetRect(cx, cy, cx, cy);
        return;
    }
    switch (m_nSide) {
    case kSideLeft:
        rect.right = cx;
        break;
    case kSideTop:
        rect.bottom = cy;
        break;
    case kSideRight:
        rect.left = cx;
        break;
    case kSideBottom:
        rect.top = cy;
        break;
    default:
        break;
    }
}

void CZUDPAppBarWnd::GetCaptionRect(CRect& rect) const
{
    CRect borders;
    GetSizingBorders(borders);
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    // In window coordinates. A left-docked bar 200 wide with an 8-pixel border and a 20-pixel
    // caption gets (0, 0, 192, 20), as only its right side has a border.
    rect.SetRect(borders.left, borders.top, rectWindow.Width() - borders.right, borders.top + m_nCaptionHeight);
}

CString CZUDPAppBarWnd::GetCaptionText() const
{
    CString text;
    // The caption is the owner's title, cut to 255 characters by the buffer. An owner with an
    // empty title gives an empty caption; the fixed text is used only when there is no live owner.
    if (IsLiveWindow(m_hWndOwner)) {
        char buffer[256] = {};
        ::GetWindowTextA(m_hWndOwner, buffer, sizeof(buffer));
        text = buffer;
        return text;
    }
    return "SideBar";
}

void CZUDPAppBarWnd::DrawFrame(CDC* pDC)
{
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    // The window DC has its origin at the window's corner, so the screen rectangle is moved to (0,
    // 0) before it is drawn.
    rectWindow.OffsetRect(-rectWindow.left, -rectWindow.top);
    CRect borders;
    GetSizingBorders(borders);
    CZUDPVisualManager::GetActiveManager()->DrawAppBarFrame(pDC, this, rectWindow, borders);
}

void CZUDPAppBarWnd::DrawCaption(CDC* pDC)
{
    CRect rectCaption;
    GetCaptionRect(rectCaption);
    CZUDPVisualManager::GetActiveManager()->DrawAppBarCaption(pDC, this, rectCaption, GetCaptionText());
}

UINT CZUDPAppBarWnd::HitTest(int x, int y, BOOL bCaptionCounts)
{
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    const CPoint pt(x, y);
    if (!rectWindow.PtInRect(pt))
        return HTNOWHERE;
    CRect borders;
    GetSizingBorders(borders);
    // The same sums as in OnNcCalcSize, here in screen coordinates. Change the two together, or
    // hits will no longer match the client area.
    CRect rectClient(rectWindow.left + borders.left, rectWindow.top + borders.top + m_nCaptionHeight,
                     rectWindow.right - borders.right, rectWindow.bottom - borders.bottom);
    if (rectClient.PtInRect(pt))
        return HTCLIENT;
    CRect rectCaption;
    GetCaptionRect(rectCaption);
    rectCaption.OffsetRect(rectWindow.TopLeft());
    if (rectCaption.PtInRect(pt))
        return bCaptionCounts ? HTCAPTION : HTCLIENT;
    // A corner reaches half a cursor along each edge, so that the thin border is easy to catch
    // diagonally: with a 32-pixel cursor, the first and last 16 pixels. A docked bar gets 0, which
    // turns the corner results off and leaves its whole inner edge as one sizing edge.
    const int cxCorner = IsFloating() ? ::GetSystemMetrics(SM_CXCURSOR) / 2 : 0;
    const int cyCorner = IsFloating() ? ::GetSystemMetrics(SM_CYCURSOR) / 2 : 0;
    const BOOL bLeft = x < rectWindow.left + borders.left;
    const BOOL bRight = x >= rectWindow.right - borders.right;
    const BOOL bTop = y < rectWindow.top + borders.top;
    const BOOL bBottom = y >= rectWindow.bottom - borders.bottom;
    const BOOL bNearLeft = x < rectWindow.left + cxCorner;
    const BOOL bNearRight = x >= rectWindow.right - cxCorner;
    const BOOL bNearTop = y < rectWindow.top + cyCorner;
    const BOOL bNearBottom = y >= rectWindow.bottom - cyCorner;
    if ((bTop || bLeft) && bNearLeft && bNearTop && cxCorner > 0)
        return HTTOPLEFT;
    if (bTop && !bNearLeft && !bNearRight)
        return HTTOP;
    if ((bTop || bRight) && bNearRight && bNearTop && cxCorner > 0)
        return HTTOPRIGHT;
    if (bRight && !bNearTop && !bNearBottom)
        return HTRIGHT;
    if ((bBottom || bRight) && bNearRight && bNearBottom && cxCorner > 0)
        return HTBOTTOMRIGHT;
    if (bBottom && !bNearLeft && !bNearRight)
        return HTBOTTOM;
    if ((bBottom || bLeft) && bNearLeft && bNearBottom && cxCorner > 0)
        return HTBOTTOMLEFT;
    if (bLeft && !bNearTop && !bNearBottom)
        return HTLEFT;
    return UINT(Default());
}

CRect CZUDPAppBarWnd::WorkAreaAt(CPoint pt) const
{
    // A point for which no monitor is found gets the primary monitor's work area.
    RECT rc = {};
    if (!g_foundationSeams.monitorWorkArea(pt, &rc))
        g_foundationSeams.primaryWorkArea(&rc);
    return CRect(rc);
}

void CZUDPAppBarWnd::GetScreenRect(CRect& rect) const
{
    // The monitor that holds the bar: a bar on a second monitor docks to
    // that monitor's edges.
    if (GetSafeHwnd() != nullptr) {
        MONITORINFO mi = {};
        mi.cbSize = sizeof(mi);
        HMONITOR hMonitor = ::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST);
        if (hMonitor != nullptr && ::GetMonitorInfoA(hMonitor, &mi)) {
            rect = mi.rcMonitor;
            return;
        }
    }
    // Before the window exists, or when its monitor cannot be asked, the primary screen is used.
    rect.SetRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

// ---------------------------------------------------------------------------
// The shell

UINT_PTR CZUDPAppBarWnd::Shell(DWORD dwMessage, APPBARDATA& abd)
{
    // The structure size and the window are filled in here for every shell message, so callers set
    // only the fields their message needs.
    abd.cbSize = sizeof(APPBARDATA);   // the structure of this build (48 bytes on x64)
    abd.hWnd = m_hWnd;
    return g_foundationSeams.appBarMessage(dwMessage, &abd);
}

BOOL CZUDPAppBarWnd::Register()
{
    APPBARDATA abd = {};
    // The shell sends its notifications back as this message, which the message map routes to
    // OnAppBarCallback.
    abd.uCallbackMessage = ZUDM_APPBAR_CALLBACK;
    m_bRegistered = Shell(ABM_NEW, abd) != 0;
    return m_bRegistered;
}

BOOL CZUDPAppBarWnd::Unregister()
{
    APPBARDATA abd = {};
    // The flag falls only when the shell reports the removal done. Most placement methods do
    // nothing without it.
    m_bRegistered = Shell(ABM_REMOVE, abd) == 0;
    return !m_bRegistered;
}

void CZUDPAppBarWnd::QueryPos(CRect& rect)
{
    APPBARDATA abd = {};
    abd.uEdge = UINT(m_nSide);
    abd.rc = rect;
    Shell(ABM_QUERYPOS, abd);
    // The shell may have moved or trimmed the rectangle to keep clear of the taskbar and other
    // bars; AdjustToSide restores the thickness afterwards.
    rect = abd.rc;
}

void CZUDPAppBarWnd::SetPos(CRect& rect)
{
    // A position notification arriving during the shell call can lead through UpdateDockedPosition
    // back to here. The nested call returns with its rectangle unchanged instead of starting
    // another round.
    if (m_bInSetPos)
        return;
    m_bInSetPos = TRUE;
    APPBARDATA abd = {};
    abd.uEdge = UINT(m_nSide);
    abd.rc = rect;
    Shell(ABM_SETPOS, abd);
    rect = abd.rc;
    m_bInSetPos = FALSE;
}

UINT CZUDPAppBarWnd::GetShellState()
{
    APPBARDATA abd = {};
    return UINT(Shell(ABM_GETSTATE, abd));
}

HWND CZUDPAppBarWnd::GetAutoHideBarOf(int nSide)
{
    APPBARDATA abd = {};
    abd.uEdge = UINT(nSide);
    return reinterpret_cast<HWND>(Shell(ABM_GETAUTOHIDEBAR, abd));
}

BOOL CZUDPAppBarWnd::SetShellAutoHideBar(BOOL bOn)
{
    APPBARDATA abd = {};
    abd.uEdge = UINT(m_nSide);
    abd.lParam = bOn;
    return Shell(ABM_SETAUTOHIDEBAR, abd) != 0;
}

// ---------------------------------------------------------------------------
// Placement

CRect CZUDPAppBarWnd::DockedRectOf(int nSide, int nSize) const
{
    CRect rect;
    // The whole monitor, not its work area: the shell decides what other bars leave free. On a
    // 1920 x 1080 screen, right with size 300 gives (1620, 0, 1920, 1080).
    GetScreenRect(rect);
    switch (nSide) {
    case kSideLeft:
        rect.right = rect.left + nSize;
        break;
    case kSideTop:
        rect.bottom = rect.top + nSize;
        break;
    case kSideRight:
        rect.left = rect.right - nSize;
        break;
    case kSideBottom:
        rect.top = rect.bottom - nSize;
        break;
    default:
        break;
    }
    return rect;
}

void CZUDPAppBarWnd::AdjustToSide(CRect& rect)
{
    // Works for the side in m_nSide, so callers must set that first. An unregistered bar gets its
    // rectangle back untouched.
    if (!m_bRegistered)
        return;
    CRect rectScreen;
    GetScreenRect(rectScreen);
    // Remembered before the shell is asked, because its answer can be thinner. A left bar at 0 to
    // 200 beside a 60-pixel taskbar comes back as 60 to 200; the switch below sets the right edge
    // to 260, so the bar stays 200 wide.
    const int nWidth = rect.Width();
    const int nHeight = rect.Height();
    if (IsLeftOrRight(m_nSide)) {
        rect.top = rectScreen.top;
        rect.bottom = rectScreen.bottom;
    } else {
        rect.left = rectScreen.left;
        rect.right = rectScreen.right;
    }
    QueryPos(rect);
    switch (m_nSide) {
    case kSideLeft:
        rect.right = rect.left + nWidth;
        break;
    case kSideTop:
        rect.bottom = rect.top + nHeight;
        break;
    case kSideRight:
        rect.left = rect.right - nWidth;
        break;
    case kSideBottom:
        rect.top = rect.bottom - nHeight;
        break;
    default:
        break;
    }
}

void CZUDPAppBarWnd::SetDockedPos(int nSide, CRect rect, BOOL bMove, BOOL bNoSetPos)
{
    if (!m_bRegistered)
        return;
    // Set before AdjustToSide and SetPos, which both read the edge from here.
    m_nSide = nSide;
    AdjustToSide(rect);
    // bNoSetPos leaves the shell's reservation alone; callers pass it when another placement
    // follows that will make the reservation.
    if (!bNoSetPos)
        SetPos(rect);
    if (bMove) {
        // The bar's own placement is no move to follow (WM_MOVE, WM_SIZE):
        // an auto-hide strip must not become the docked rectangle.
        const BOOL bWasPlacing = m_bPlacing;
        m_bPlacing = TRUE;
        SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        m_bPlacing = bWasPlacing;
    }
    // While the bar is registered as auto-hide the rectangle may be only the strip, and storing it
    // would lose the size to slide out to. UpdateDockedPosition sets m_bUpdating to store one all
    // the same, as it works on a bar that is fully out.
    if (!m_bAutoHideRegistered || m_bUpdating) {
        m_rectDocked = rect;
        m_nDockedSize[nSide] = IsLeftOrRight(nSide) ? rect.Width() : rect.Height();
    }
}

BOOL CZUDPAppBarWnd::DockToSide(int nSide, BOOL bMove, BOOL bNoSetPos)
{
    // Only real sides pass, as the value also indexes m_nDockedSize; kFloating is turned away
    // here.
    if (nSide < kSideLeft || nSide > kSideBottom)
        return FALSE;
    SetDockedPos(nSide, DockedRectOf(nSide, m_nDockedSize[nSide]), bMove, bNoSetPos);
    m_bPlacedByDocking = TRUE;
    return TRUE;
}

BOOL CZUDPAppBarWnd::SetAutoHideBar(BOOL bOn, BOOL bMove, BOOL bNoSetPos)
{
    if (!m_bRegistered)
        return FALSE;
    if (!bOn) {
        // The edge is released only when the shell names this window as its holder. It is looked
        // up by m_nSide, so that must still be the side the bar was registered at.
        if (GetAutoHideBarOf(m_nSide) == m_hWnd && m_bAutoHideRegistered && SetShellAutoHideBar(FALSE)) {
            // Cleared before docking, so that SetDockedPos records the full rectangle again.
            m_bAutoHideRegistered = FALSE;
            m_bSlidIn = FALSE;
            DockToSide(m_nSide, bMove, bNoSetPos);
            return TRUE;
        }
        return FALSE;
    }
    if (m_bAutoHide && (m_dwAllowed & kAllowAutoHide) == 0)
        return FALSE;
    // An edge held by another bar is refused, and the caller then has to reserve the full size.
    // Finding this window as the holder is no obstacle.
    const HWND hHolder = GetAutoHideBarOf(m_nSide);
    if ((hHolder != nullptr && hHolder != m_hWnd) || !SetShellAutoHideBar(TRUE))
        return FALSE;
    // Set before the strip is placed: SetDockedPos would otherwise store the strip as the docked
    // rectangle and size.
    m_bAutoHideRegistered = TRUE;
    const CRect rectStrip = DockedRectOf(m_nSide, kAutoHideStrip);
    SetDockedPos(m_nSide, rectStrip, bMove, bNoSetPos);
    // Put in its strip, the bar is hidden: the mouse over the strip slides
    // it out, and a move of the strip is not a new docked size.
    if (bMove)
        m_bSlidIn = TRUE;
    // When bMove was FALSE the window is still fully out; this timer hides it once the cursor is
    // off it.
    SetTimer(kAppBarSlideInTimer, kAppBarSlideInDelay, nullptr);
    return TRUE;
}

BOOL CZUDPAppBarWnd::DockTo(int nSide)
{
    // Refusals come before any change, so a side that is not allowed leaves the bar as it was.
    if (IsLeftOrRight(nSide)) {
        if ((m_dwAllowed & kAllowLeftRight) == 0)
            return FALSE;
    } else if (nSide == kSideTop || nSide == kSideBottom) {
        if ((m_dwAllowed & kAllowTopBottom) == 0)
            return FALSE;
    } else if (nSide == kFloating) {
        return (m_dwAllowed & kAllowFloat) != 0 && Float();
    } else {
        return FALSE;
    }
    if (!m_bRegistered && !Register())
        return FALSE;
    const BOOL bWasAutoHide = m_bAutoHideRegistered;
    // The old edge must be given back while m_nSide still names it; DockToSide below overwrites
    // that.
    if (m_bAutoHideRegistered)
        SetAutoHideBar(FALSE, FALSE, TRUE);
    const BOOL bToAutoHide = bWasAutoHide || m_bAutoHide;
    // The window first takes its full size, which records m_rectDocked for later slides. When it
    // is about to hide, the shell is not told of that size, because SetAutoHideBar reserves only
    // the strip right after.
    DockToSide(nSide, TRUE, bToAutoHide);
    if (bToAutoHide && !SetAutoHideBar(TRUE, TRUE, FALSE))
        DockToSide(nSide, FALSE, FALSE);   // another bar hides at this edge: the full size is kept
    return TRUE;
}

BOOL CZUDPAppBarWnd::Float()
{
    if ((m_dwAllowed & kAllowFloat) == 0)
        return FALSE;
    if (m_bRegistered) {
        // Order matters: releasing the edge needs the registration and the old m_nSide, so
        // unregistering comes second and kFloating last.
        SetAutoHideBar(FALSE, FALSE, TRUE);
        Unregister();
        m_bPlacedByDocking = FALSE;
        m_bSlidIn = FALSE;
    }
    m_nSide = kFloating;
    // With no floating rectangle known yet, the window stays where it is and only the state
    // changes.
    if (GetSafeHwnd() != nullptr && !m_rectFloat.IsRectEmpty())
        SetWindowPos(nullptr, m_rectFloat.left, m_rectFloat.top, m_rectFloat.Width(), m_rectFloat.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

void CZUDPAppBarWnd::SetAutoHide(BOOL bAutoHide)
{
    if ((m_dwAllowed & kAllowAutoHide) == 0)
        return;
    m_bAutoHide = bAutoHide;
    // Turning it on does not move the window: the shell reserves the strip and the timer hides the
    // bar later. Turning it off puts the bar back at full size at once. A bar that is not
    // registered keeps the wish until DockTo reads it.
    if (m_bRegistered)
        SetAutoHideBar(bAutoHide, !bAutoHide, FALSE);
}

void CZUDPAppBarWnd::SetAlwaysOnTop(BOOL bOnTop)
{
    if ((m_dwAllowed & kAllowAlwaysOnTop) == 0)
        return;
    // Kept even without a window; OnCreate applies it then.
    m_bAlwaysOnTop = bOnTop;
    if (GetSafeHwnd() != nullptr)
        SetWindowPos(bOnTop ? &CWnd::wndTopMost : &CWnd::wndNoTopMost, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

void CZUDPAppBarWnd::UpdateDockedPosition()
{
    // A hidden bar is skipped, as its window shows the strip and not a size anyone chose.
    if (!m_bRegistered || (m_bAutoHideRegistered && m_bSlidIn) || m_nSide < kSideLeft || m_nSide > kSideBottom)
        return;
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    // Only the thickness is taken from the window; its position along and off the edge is dropped.
    // A left bar pulled to 250 wide and away from the edge gives a band 250 wide at the left edge.
    const CRect rect = DockedRectOf(m_nSide, IsLeftOrRight(m_nSide) ? rectWindow.Width() : rectWindow.Height());
    // Compared as the shell places it (the docked rectangle is kept so),
    // and with the window where it is: a bar that was moved off its place
    // goes back, a bar in its place tells the shell nothing again.
    CRect rectPlaced = rect;
    AdjustToSide(rectPlaced);
    if (rectPlaced == m_rectDocked && rectWindow == m_rectDocked)
        return;
    // Lets SetDockedPos store the new size even for an auto-hide bar that is out. The shell is not
    // told for such a bar, since its reservation is the strip.
    m_bUpdating = TRUE;
    SetDockedPos(m_nSide, rect, TRUE, m_bAutoHideRegistered);
    m_bUpdating = FALSE;
}

void CZUDPAppBarWnd::Slide(const CRect& rectTarget)
{
    if (!m_bRegistered)
        return;
    BOOL bFullDrag = FALSE;
    // The animation runs only when the system shows window contents while dragging; otherwise the
    // bar jumps straight to the target below.
    if (!m_bNoSlide && ::SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &bFullDrag, 0) && bFullDrag) {
        // The slide follows the clock seam.
        CRect rectNow;
        GetWindowRect(&rectNow);
        // A sum of two edge movements. With the outer edge fixed it equals the travel of the inner
        // one: from 0..200 to a strip at 0..4, dx is 4 - 200 = -196.
        const int dx = (rectTarget.left + rectTarget.right) - (rectNow.left + rectNow.right);
        const int dy = (rectTarget.top + rectTarget.bottom) - (rectNow.top + rectNow.bottom);
        CPoint ptStart = rectNow.TopLeft();
        if (rectTarget.Width() > rectNow.Width() || rectTarget.Height() > rectNow.Height()) {
            // A growing bar gets its full size first, placed outside the screen by the whole
            // travel. From 0..4 to 0..200, dx is 196, so it starts at -196 and ends at 0.
            ptStart = rectTarget.TopLeft() - CSize(dx, dy);
            SetWindowPos(nullptr, ptStart.x, ptStart.y, rectTarget.Width(), rectTarget.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        }
        // Steps until 200 ms have passed; the cap only keeps a clock that
        // does not move from holding the bar for ever.
        const BOOL bGrows = rectTarget.Width() > rectNow.Width() || rectTarget.Height() > rectNow.Height();
        const DWORD dwStart = g_frameworkSeams.tickCount();
        for (int nStep = 0; nStep < kAppBarMaxSlideSteps; ++nStep) {
            // The unsigned difference stays right when the tick count wraps.
            const DWORD dwElapsed = g_frameworkSeams.tickCount() - dwStart;
            if (dwElapsed >= kAppBarSlideTime)
                break;
            // Linear in time: after 50 of 200 ms, a dx of -196 has moved the bar by -49. A
            // shrinking bar keeps its size on the way and slides off the edge.
            SetWindowPos(nullptr, ptStart.x + int(dwElapsed) * dx / int(kAppBarSlideTime),
                         ptStart.y + int(dwElapsed) * dy / int(kAppBarSlideTime), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            // What the bar uncovers while it shrinks is the desktop's to
            // paint.
            if (bGrows)
                UpdateWindow();
            else
                ::UpdateWindow(::GetDesktopWindow());
        }
    }
    // The loop stops short of the full travel and never shrinks the window, so this call sets the
    // exact place and size, with or without a slide.
    SetWindowPos(nullptr, rectTarget.left, rectTarget.top, rectTarget.Width(), rectTarget.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CZUDPAppBarWnd::SlideIn()
{
    if (!m_bAutoHideRegistered)
        return;
    // Raised before the slide, and in SlideOut lowered only after it: the slide's own WM_MOVE and
    // WM_SIZE reach UpdateDockedPosition, which ignores the bar while this is TRUE.
    m_bSlidIn = TRUE;
    Slide(DockedRectOf(m_nSide, kAutoHideStrip));
    KillTimer(kAppBarSlideInTimer);
}

void CZUDPAppBarWnd::SlideOut()
{
    Slide(m_rectDocked);
    m_bSlidIn = FALSE;
    // Starts the watch for the cursor leaving; without it the bar would stay out.
    SetTimer(kAppBarSlideInTimer, kAppBarSlideInDelay, nullptr);
}

void CZUDPAppBarWnd::OnAppBarPosChanged()
{
    // Skipped during a size loop or a drag; both settle the place themselves when they end.
    if (!m_bInSizeMove && !m_bDragging)
        UpdateDockedPosition();
}

void CZUDPAppBarWnd::OnFullScreenApp(BOOL bOpening)
{
    if (bOpening) {
        // The window just above in the z-order, so the bar can go back behind it when the
        // full-screen application closes.
        m_hWndBeforeFullScreen = ::GetWindow(m_hWnd, GW_HWNDPREV);
        ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        return;
    }
    const HWND hAfter = m_bAlwaysOnTop ? HWND_TOPMOST : m_hWndBeforeFullScreen;
    // HWND_TOPMOST is a marker and not a window, so it is let past the live-window test. If the
    // remembered window is gone, the bar is not moved.
    if (hAfter == HWND_TOPMOST || IsLiveWindow(hAfter))
        ::SetWindowPos(m_hWnd, hAfter, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    m_hWndBeforeFullScreen = nullptr;
}

void CZUDPAppBarWnd::OnAppBarStateChange(BOOL bAutoHide, BOOL bAlwaysOnTop)
{
    // Only a real difference is applied, so a repeated notification does not dock or restack the
    // bar again.
    if (bAutoHide != m_bAutoHide)
        SetAutoHide(bAutoHide);
    if (bAlwaysOnTop != m_bAlwaysOnTop)
        SetAlwaysOnTop(bAlwaysOnTop);
}

// ---------------------------------------------------------------------------
// Messages

int CZUDPAppBarWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (Default() == -1)
        return -1;
    // The creation rectangle becomes the first floating place, unless LoadState has already
    // supplied one.
    if (m_rectFloat.IsRectEmpty())
        m_rectFloat.SetRect(lpCreateStruct->x, lpCreateStruct->y, lpCreateStruct->x + lpCreateStruct->cx,
                            lpCreateStruct->y + lpCreateStruct->cy);
    // Always on top asked for before the window existed (a state loaded
    // first) puts it above the others now.
    if (m_bAlwaysOnTop)
        SetAlwaysOnTop(TRUE);
    return 0;
}

void CZUDPAppBarWnd::OnDestroy()
{
    // The edge and the registration are given back while the window handle is still valid, as the
    // shell knows the bar by it. The edge goes first because SetAutoHideBar needs the
    // registration.
    if (m_bRegistered) {
        SetAutoHideBar(FALSE, FALSE, TRUE);
        Unregister();
    }
    Default();
}

LRESULT CZUDPAppBarWnd::OnAppBarCallback(WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case ABN_STATECHANGE: {
        // The notification does not carry the new state, so the shell is asked for it.
        const UINT uState = GetShellState();
        OnAppBarStateChange((uState & ABS_AUTOHIDE) != 0, (uState & ABS_ALWAYSONTOP) != 0);
        break;
    }
    case ABN_POSCHANGED:
        OnAppBarPosChanged();
        break;
    case ABN_FULLSCREENAPP:
        OnFullScreenApp(BOOL(lParam));
        break;
    case ABN_WINDOWARRANGE:
        OnWindowArrange(BOOL(lParam));
        break;
    default:
        break;
    }
    return 0;
}

void CZUDPAppBarWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    GetWindowRect(&m_rectDrag);
    m_ptDragStart = point;
    m_bDragging = TRUE;
    // OnLButtonUp and OnCancelMode need the side the drag began at, because m_nSide follows the
    // cursor while dragging.
    if (m_bRegistered)
        m_nSideAtDragStart = m_nSide;
    // Keeps the bar from sliding in under the drag.
    if (m_bAutoHideRegistered)
        KillTimer(kAppBarSlideInTimer);
    SetCapture();
    ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEALL));
    Default();
}

void CZUDPAppBarWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    (void)nFlags;
    if (!m_bDragging) {
        // The mouse over the hidden strip brings the bar out; OnNcMouseMove does the same for the
        // strip's non-client part.
        if (!m_bInSizeMove && m_bAutoHideRegistered && m_bSlidIn)
            SlideOut();
        Default();
        return;
    }
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    const CRect rectWork = WorkAreaAt(ptScreen);
    CRect rectInner = rectWork;
    // One scroll bar's breadth along the work area's edges is the docking zone. Inside it the bar
    // floats, as it does anywhere with Ctrl held or when no side is allowed.
    rectInner.DeflateRect(::GetSystemMetrics(SM_CXVSCROLL), ::GetSystemMetrics(SM_CYHSCROLL));
    const BOOL bCtrl = IsKeyDown(VK_CONTROL);
    const BOOL bMayFloat = (m_dwAllowed & kAllowFloat) != 0;
    const BOOL bDockSides = (m_dwAllowed & kAllowLeftRight) != 0;
    const BOOL bDockEnds = (m_dwAllowed & kAllowTopBottom) != 0;
    auto floatingMove = [&]() {
        // The floating rectangle follows the cursor; once it no longer
        // holds the cursor it is put with its corner a caption height
        // above and left of it.
        const CSize size = m_rectFloat.IsRectEmpty() ? m_rectDrag.Size() : m_rectFloat.Size();
        if (m_bPlacedByDocking || !m_rectFloat.PtInRect(ptScreen))
            m_rectFloat = CRect(ptScreen - CSize(m_nCaptionHeight, m_nCaptionHeight), size);
        MoveWindow(&m_rectFloat, TRUE);
        m_bPlacedByDocking = FALSE;
        m_bSlidIn = FALSE;
    };
    if (bMayFloat && (rectInner.PtInRect(ptScreen) || (!bDockSides && !bDockEnds) || bCtrl)) {
        floatingMove();
        return;
    }
    CRect rectScreen;
    GetScreenRect(rectScreen);
    const int w = rectScreen.Width();
    const int h = rectScreen.Height();
    const int px = ptScreen.x - rectScreen.left;
    const int py = ptScreen.y - rectScreen.top;
    // Distances to the nearer vertical and the nearer horizontal edge.
    const int x = px < w / 2 ? px : w - px;
    const int v = py < h / 2 ? py : h - py;
    int nSide;
    // Compares x / w with v / h without dividing, so a wide screen does not favour top and bottom.
    // At (100, 200) on 1920 x 1080, 1080 * 100 = 108000 is below 1920 * 200 = 384000, and the bar
    // goes left.
    if (h * x < w * v && bDockSides)
        nSide = px < w / 2 ? kSideLeft : kSideRight;
    else if (bDockEnds)
        nSide = py < h / 2 ? kSideTop : kSideBottom;
    else {
        if (bMayFloat)
            floatingMove();
        return;
    }
    // A floating bar registers as soon as it is dragged to an edge: AdjustToSide does nothing for
    // an unregistered one.
    if (!m_bRegistered && !Register())
        return;
    if (!m_bPlacedByDocking)
        m_ptDragStart = point;
    m_bPlacedByDocking = TRUE;
    m_nSide = nSide;
    // Only a preview: the window moves, but the place is reserved when OnLButtonUp passes this
    // rectangle to SetDockedPos.
    m_rectDrag = DockedRectOf(nSide, m_nDockedSize[nSide]);
    AdjustToSide(m_rectDrag);
    MoveWindow(&m_rectDrag, TRUE);
}

void CZUDPAppBarWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
    if (!m_bDragging) {
        Default();
        return;
    }
    m_bDragging = FALSE;
    ReleaseCapture();
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    // The drag ended floating; Float gives up a registration the bar still has and settles it at
    // m_rectFloat.
    if (!m_bPlacedByDocking) {
        Float();
        return;
    }
    if (!m_bRegistered)
        return;
    const int nSide = m_nSide;
    const BOOL bWasAutoHide = m_bAutoHideRegistered;
    if (m_bAutoHideRegistered) {
        // The hidden edge is held at the side the drag began at, so m_nSide goes back there for
        // the release and then returns to the new side.
        m_nSide = m_nSideAtDragStart;
        SetAutoHideBar(FALSE, FALSE, TRUE);
        m_nSide = nSide;
    }
    const BOOL bToAutoHide = bWasAutoHide || m_bAutoHide;
    SetDockedPos(nSide, m_rectDrag, TRUE, bToAutoHide);
    // When the new edge refuses an auto-hide bar, the full size is reserved instead. The window
    // already stands there, so it is not moved.
    if (bToAutoHide && !SetAutoHideBar(TRUE, TRUE, FALSE))
        SetDockedPos(nSide, m_rectDrag, FALSE, FALSE);
    m_bPlacedByDocking = TRUE;
}

void CZUDPAppBarWnd::OnNcMouseMove(UINT nHitTest, CPoint point)
{
    (void)nHitTest;
    (void)point;
    if (m_bAutoHideRegistered && m_bSlidIn)
        SlideOut();
    Default();
}

void CZUDPAppBarWnd::OnCancelMode()
{
    if (m_bDragging) {
        if (m_bRegistered) {
            m_nSide = m_nSideAtDragStart;
            MoveWindow(&m_rectDocked, TRUE);
        } else {
            MoveWindow(&m_rectFloat, TRUE);
        }
        // The press stopped this timer; without a restart a cancelled drag would leave an
        // auto-hide bar standing out.
        if (m_bAutoHideRegistered)
            SetTimer(kAppBarSlideInTimer, kAppBarSlideInDelay, nullptr);
        // Lowered only after the window is moved back, so that FollowMoveOrSize ignores that move.
        m_bDragging = FALSE;
        ReleaseCapture();
    }
    Default();
}

void CZUDPAppBarWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    (void)pWndOther;
    (void)bMinimized;
    Default();
    if (m_bRegistered) {
        APPBARDATA abd = {};
        Shell(ABM_ACTIVATE, abd);
    }
    // A bar that loses activation hides after the delay, unless the cursor is over it.
    if (nState == WA_INACTIVE && m_bAutoHideRegistered)
        SetTimer(kAppBarSlideInTimer, kAppBarSlideInDelay, nullptr);
}

void CZUDPAppBarWnd::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    (void)lpwndpos;
    // The default handling is what sends WM_MOVE and WM_SIZE, so OnMove and OnSize depend on this
    // call.
    Default();
    if (m_bRegistered) {
        APPBARDATA abd = {};
        Shell(ABM_WINDOWPOSCHANGED, abd);
    }
}

void CZUDPAppBarWnd::OnMove(int x, int y)
{
    (void)x;
    (void)y;
    Default();
    FollowMoveOrSize();
}

void CZUDPAppBarWnd::OnSize(UINT nType, int cx, int cy)
{
    (void)nType;
    (void)cx;
    (void)cy;
    Default();
    FollowMoveOrSize();
}

void CZUDPAppBarWnd::FollowMoveOrSize()
{
    // A move or size made by someone else (the program, a window arranger,
    // a new monitor); the size/move loop and the drag settle at their end.
    if (m_bRegistered && !m_bInSizeMove && !m_bDragging && !m_bPlacing)
        UpdateDockedPosition();
}

void CZUDPAppBarWnd::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CWnd::OnSettingChange(uFlags, lpszSection);
    // A new work area or screen: the bar takes its side again.  A bar the
    // program has not docked nor floated yet stays as it is: its side is
    // only the one it would dock at.
    if (m_bRegistered || m_nSide == kFloating)
        DockTo(m_nSide);
}

void CZUDPAppBarWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (!m_bDragging) {
        if (nIDEvent == kAppBarSlideInTimer) {
            POINT pt = {};
            g_frameworkSeams.cursorPos(&pt);
            CRect rectWindow;
            GetWindowRect(&rectWindow);
            // With the cursor still over the bar the timer keeps running and looks again at the
            // next tick, every 500 ms, until the cursor has left.
            if (!rectWindow.PtInRect(pt)) {
                SlideIn();
                KillTimer(kAppBarSlideInTimer);
            }
        } else if (nIDEvent == kAppBarSlideOutTimer) {
            SlideOut();
            KillTimer(kAppBarSlideOutTimer);
        }
    }
    Default();
}

LRESULT CZUDPAppBarWnd::OnEnterSizeMove(WPARAM, LPARAM)
{
    if (m_bRegistered && !m_bDragging) {
        m_bInSizeMove = TRUE;
        // The place before the loop, which OnExitSizeMove compares with to tell whether anything
        // changed.
        GetWindowRect(&m_rectDocked);
    }
    return Default();
}

LRESULT CZUDPAppBarWnd::OnExitSizeMove(WPARAM, LPARAM)
{
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    if (m_bRegistered) {
        m_bInSizeMove = FALSE;
        if (rectWindow != m_rectDocked)
            UpdateDockedPosition();
    } else if (!m_bPlacedByDocking) {
        // For a floating bar the end of the loop is where its new place is remembered, for Float
        // and SaveState.
        m_rectFloat = rectWindow;
    }
    return Default();
}

void CZUDPAppBarWnd::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    (void)bCalcValidRects;
    CRect borders;
    GetSizingBorders(borders);
    // The first rectangle comes in as the window and goes out as the client area. A floating
    // window of 300 x 200 at (0, 0), with 8-pixel borders and a 20-pixel caption, gives (8, 28,
    // 292, 192).
    RECT& rc = lpncsp->rgrc[0];
    rc.left += borders.left;
    rc.top += borders.top + m_nCaptionHeight;
    rc.right -= borders.right;
    rc.bottom -= borders.bottom;
    // A strip can be thinner than its border and caption: 4 wide with an 8-pixel right border
    // would put right 4 before left. Such a client area is made empty instead of inverted.
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    if (rc.right < rc.left)
        rc.right = rc.left;
}

void CZUDPAppBarWnd::OnNcPaint()
{
    CWindowDC dc(this);
    if (dc.GetSafeHdc() == nullptr)
        return;
    const CRect rectClient = GetClientRectInWindow(m_hWnd);
    // Keeps both the direct drawing and the copy from the bitmap off the client area.
    dc.ExcludeClipRect(&rectClient);
    auto paint = [this](CDC* pDC) {
        DrawFrame(pDC);
        DrawCaption(pDC);
    };
    // Drawn in memory and copied in one step, so the frame never shows
    // half drawn; straight into the window when no bitmap can be made.
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    CDC dcMem;
    CBitmap bitmap;
    // The bitmap is made to match the window DC, as a new memory DC holds only a monochrome one
    // and would lose the colours.
    if (dcMem.CreateCompatibleDC(&dc) && bitmap.CreateCompatibleBitmap(&dc, rectWindow.Width(), rectWindow.Height())) {
        CBitmap* pOld = dcMem.SelectObject(&bitmap);
        paint(&dcMem);
        CRect rectClip;
        dc.GetClipBox(&rectClip);
        dc.BitBlt(rectClip.left, rectClip.top, rectClip.Width(), rectClip.Height(), &dcMem, rectClip.left,
                  rectClip.top, SRCCOPY);
        // The bitmap must leave the DC before it is destroyed at the end of the block.
        dcMem.SelectObject(pOld);
    } else {
        paint(&dc);
    }
}

LRESULT CZUDPAppBarWnd::OnNcHitTest(CPoint point)
{
    UINT nHit = HitTest(point.x, point.y, TRUE);
    // A press on the caption goes to the bar's own drag, not to the
    // system's move loop.
    if (nHit == HTCAPTION && IsPrimaryButtonDownNow())
        nHit = HTCLIENT;
    if (m_bRegistered) {
        // In the order of the sides left, top, right, bottom: the edge that faces the desktop. For
        // a docked bar any other hit, the caption included, becomes client, so the system can size
        // it only there and a press starts the bar's own drag.
        static const UINT inner[4] = {HTRIGHT, HTBOTTOM, HTLEFT, HTTOP};
        if (m_nSide >= kSideLeft && m_nSide <= kSideBottom && nHit != inner[m_nSide])
            nHit = HTCLIENT;
    }
    return nHit;
}
