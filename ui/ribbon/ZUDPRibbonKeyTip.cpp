// The key-tip box: placement inside the monitor's work area, showing and
// hiding without taking the activation, and painting through the element.
#include "ui/ribbon/ZUDPRibbonKeyTip.h"

#include "framework/win/DC.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPMemDC.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"

#include <vector>

namespace {

// Every box alive, so that an element that goes can be taken out of the
// boxes that still label it.
std::vector<CZUDPRibbonKeyTip*>& LiveKeyTips()
{
    static std::vector<CZUDPRibbonKeyTip*> tips;
    return tips;
}

LPCTSTR KeyTipWindowClass()
{
    // Saved bits: the box comes and goes over the ribbon without making it
    // repaint.
    static CString strClass;
    if (strClass.IsEmpty())
        strClass = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW),
                                       reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    return strClass;
}

// What the boxes placed while boxes are up share, forgotten when the last
// box goes: the work area found for the last box placed (the boxes of a
// level ask the window system for it, several round trips each time, once
// per monitor, not once each), and the memory DC like the screen that they
// are measured on (one for the level, not one made and freed per box).
struct CKeyTipPlacementCache {
    bool valid = false;
    CRect work;
    HDC hMeasureDC = nullptr;
    void Forget()
    {
        valid = false;
        if (hMeasureDC != nullptr)
            ::DeleteDC(hMeasureDC);
        hMeasureDC = nullptr;
    }
};
CKeyTipPlacementCache& PlacementCache()
{
    static CKeyTipPlacementCache cache;
    return cache;
}

// Moves the rectangle inside the work area: left when it passes the right
// edge, else right when it passes the left; up when it passes the bottom,
// else down when it passes the top.
void KeepInsideWorkArea(CRect& rect)
{
    CKeyTipPlacementCache& cache = PlacementCache();
    // A point inside a known work area is on that work area's monitor.
    if (!cache.valid || !cache.work.PtInRect(rect.TopLeft())) {
        RECT rcWork = {};
        if (!g_foundationSeams.monitorWorkArea(rect.TopLeft(), &rcWork) && !g_foundationSeams.primaryWorkArea(&rcWork))
            return;
        cache.work = rcWork;
        cache.valid = true;
    }
    const CRect& rcWork = cache.work;
    if (rect.right > rcWork.right)
        rect.OffsetRect(rcWork.right - rect.right, 0);
    else if (rect.left < rcWork.left)
        rect.OffsetRect(rcWork.left - rect.left, 0);
    if (rect.bottom > rcWork.bottom)
        rect.OffsetRect(0, rcWork.bottom - rect.bottom);
    else if (rect.top < rcWork.top)
        rect.OffsetRect(0, rcWork.top - rect.top);
}

}  // namespace

CZUDPRibbonKeyTip::CZUDPRibbonKeyTip(CZUDPBaseRibbonElement* pElement, BOOL bIsMenu)
    : m_pElement(pElement), m_bIsMenu(bIsMenu)
{
    LiveKeyTips().push_back(this);
}

CZUDPRibbonKeyTip::~CZUDPRibbonKeyTip()
{
    std::vector<CZUDPRibbonKeyTip*>& tips = LiveKeyTips();
    for (auto it = tips.begin(); it != tips.end(); ++it) {
        if (*it == this) {
            tips.erase(it);
            break;
        }
    }
    if (tips.empty())
        PlacementCache().Forget();
    if (IsLiveWindow(this))
        DestroyWindow();
}

void CZUDPRibbonKeyTip::ForgetElement(const CZUDPBaseRibbonElement* pElement)
{
    if (pElement == nullptr)
        return;
    for (CZUDPRibbonKeyTip* pTip : LiveKeyTips()) {
        if (pTip->m_pElement != pElement)
            continue;
        pTip->m_pElement = nullptr;
        if (IsLiveWindow(pTip))
            pTip->ShowWindow(SW_HIDE);
    }
}

int CZUDPRibbonKeyTip::GetLiveCount() { return int(LiveKeyTips().size()); }

BOOL CZUDPRibbonKeyTip::Show(BOOL bRepositionOnly)
{
    const BOOL bWindow = IsLiveWindow(this);
    if (bWindow && !bRepositionOnly) {
        if (m_pElement == nullptr)
            return FALSE;
        ShowWindow(SW_SHOWNOACTIVATE);
        return TRUE;
    }
    if (m_pElement == nullptr)
        return FALSE;
    CWnd* pParent = m_pElement->GetParentWnd();
    if (!IsLiveWindow(pParent))
        return FALSE;

    CRect rect;
    {
        // Measured on a memory DC like the screen: the screen's own DC
        // costs the window system a round trip to get and one to release.
        // The font goes back out after each box, so the DC holds none of
        // the library's between boxes.
        CKeyTipPlacementCache& cache = PlacementCache();
        if (cache.hMeasureDC == nullptr)
            cache.hMeasureDC = ::CreateCompatibleDC(nullptr);
        if (cache.hMeasureDC == nullptr)
            return FALSE;
        CDC dcMeasure;
        dcMeasure.Attach(cache.hMeasureDC);
        CFont* pOldFont = dcMeasure.SelectObject(&g_uiEnvironment.m_fontRegular);
        rect = m_pElement->GetKeyTipRect(&dcMeasure, m_bIsMenu);
        dcMeasure.SelectObject(pOldFont);
        dcMeasure.Detach();
    }
    if (rect.IsRectEmpty())
        return FALSE;
    // One mapping of both corners (a mirrored parent's rectangle comes back
    // with its sides in order), not a call per corner and a style query.
    ::MapWindowPoints(pParent->GetSafeHwnd(), nullptr, reinterpret_cast<LPPOINT>(&rect), 2);
    KeepInsideWorkArea(rect);

    if (m_pElement->IsOutOfView()) {
        if (bWindow)
            ShowWindow(SW_HIDE);
        return TRUE;
    }
    if (bWindow) {
        SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
    } else if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, KeyTipWindowClass(), "", WS_POPUP, rect.left, rect.top,
                         rect.Width(), rect.Height(), nullptr, nullptr)) {
        return FALSE;
    } else {
        LetMouseThrough();
    }
    m_rectScreen = rect;
    ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

void CZUDPRibbonKeyTip::LetMouseThrough()
{
    // The box is a label over its element: a person who points at the
    // element through it means the element.  A press that reached the box
    // would end the key tips (the frame's pre-translation of the press
    // destroys every box, this one with it) and leave nothing to take the
    // press.  A layered window transparent to the mouse and fully opaque
    // lets the system give the mouse to the window under it; without
    // layered windows the box answers its hit test as transparent, which
    // passes the mouse on to the windows of its thread under it where the
    // system asks the windows (WM_NCHITTEST).
    ModifyStyleEx(0, WS_EX_LAYERED | WS_EX_TRANSPARENT);
    if (!g_uiEnvironment.SetLayeredAttributes(m_hWnd, 0, 255, LWA_ALPHA))
        ModifyStyleEx(WS_EX_LAYERED | WS_EX_TRANSPARENT, 0);
}

void CZUDPRibbonKeyTip::Hide()
{
    if (!IsLiveWindow(this) || !IsWindowVisible())
        return;
    ShowWindow(SW_HIDE);
    RefreshShadows();
}

void CZUDPRibbonKeyTip::RefreshShadows()
{
    if (IsLiveWindow(g_activePopupMenu) && !m_rectScreen.IsRectEmpty())
        CZUDPPopupMenu::RefreshAllShadows(&m_rectScreen);
}

void CZUDPRibbonKeyTip::PaintTo(CDC* pDC)
{
    if (pDC == nullptr || m_pElement == nullptr || !IsLiveWindow(this))
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    CFont* pOldFont = pDC->SelectObject(&g_uiEnvironment.m_fontRegular);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    m_pElement->DrawKeyTip(pDC, rectClient, m_bIsMenu);
    pDC->SetBkMode(nOldMode);
    pDC->SelectObject(pOldFont);
}

LRESULT CZUDPRibbonKeyTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        CPaintDC dcPaint(this);
        // Many small boxes paint at once: they share the thread's kept
        // surface instead of making a buffer each.
        CZUDPMemDC memDC(dcPaint, this, CZUDPMemDC::keptSurface);
        PaintTo(&memDC.GetDC());
        return 0;
    }
    case WM_PRINTCLIENT:
        PaintTo(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        return 0;
    case WM_ERASEBKGND:
        return TRUE;  // the paint covers the box
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_NCHITTEST:
        // The mouse goes to what lies under the box (LetMouseThrough).
        return HTTRANSPARENT;
    case WM_DESTROY:
        RefreshShadows();
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
