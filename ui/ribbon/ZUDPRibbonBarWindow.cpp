// The ribbon bar as a window: made as a control bar across the top of its
// frame, laid out as a row of tabs over the active category, painted in
// one step through the visual manager, and routing the mouse to its tabs,
// its element groups and the active category.
#include "ui/ribbon/ZUDPRibbonBar.h"

#include "framework/win/FrameWnd.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "ui/docking/ZUDPFrameWnd.h"

#include "ui/foundation/ZUDPMemDC.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPToolTipCtrl.h"
#include "ui/foundation/ZUDPToolTipProvider.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/ribbon/ZUDPRibbonEdit.h"
#include "ui/ribbon/ZUDPRibbonMeasureDC.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/ribbon/ZUDPRibbonPopups.h"

#include <algorithm>
#include <vector>

namespace {

// A size an element or the owner reports, kept to what a window can show.
int BoundedExtent(int n)
{
    return std::clamp(n, 0, int(CZUDPRibbonBar::kMaxBarExtent));
}

void SetHighlight(CZUDPBaseRibbonElement* pElement, BOOL bOn)
{
    if (pElement == nullptr || pElement->m_bIsHighlighted == bOn)
        return;
    pElement->m_bIsHighlighted = bOn;
    pElement->OnHighlight(bOn);
}

} // namespace

// ---------------------------------------------------------------------------
// Creation

BOOL CZUDPRibbonBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (!IsLiveWindow(pParentWnd))
        return FALSE;
    // Always across the top, never floating, never tabbed.
    dwStyle = (dwStyle & ~DWORD(CBRS_ALIGN_ANY)) | CBRS_TOP | WS_CHILD;
    SetDockableSides(CBRS_ALIGN_TOP);
    const CString strClass = g_uiEnvironment.RegisterWindowClass("ZUDPRibbonBar");
    if (!CreatePaneEx(0, strClass, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID, 0))
        return FALSE;
    SetWindowText("Ribbon");

    if (CZUDPToolTipProvider::CreateToolTipCtrl(m_pToolTipCtrl, this, TIPKIND_RIBBON) && m_pToolTipCtrl != nullptr) {
        m_hWndToolTip = m_pToolTipCtrl->GetSafeHwnd();
        // One tool for the whole bar: the tip asks for its text, which is
        // the element under the mouse's; the control watches the mouse
        // itself.
        TOOLINFOA info = {};
        info.cbSize = sizeof(info);
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.hwnd = m_hWnd;
        info.uId = UINT_PTR(m_hWnd);
        info.lpszText = LPSTR_TEXTCALLBACKA;
        ::SendMessageA(m_hWndToolTip, TTM_ADDTOOLA, 0, LPARAM(&info));
    }

    m_TabElements.SetParentWnd(this);
    m_QAToolbar.SetParentWnd(this);
    if (m_pMainButton != nullptr)
        m_pMainButton->SetParentWnd(this);

    // The frame learns of its ribbon and lays it out with its other bars.
    if (CZUDPFrameDockSite* pSite = dynamic_cast<CZUDPFrameDockSite*>(pParentWnd))
        pSite->RegisterBar(this);
    else
        RegisterBarWithSite(this);
    m_bLayoutNeeded = TRUE;
    RecalcParentLayout(FALSE);
    return TRUE;
}

CZUDPToolTipCtrl* CZUDPRibbonBar::GetToolTip() const
{
    if (!IsLiveWindow(m_hWndToolTip))
        return nullptr;
    return DYNAMIC_DOWNCAST(CZUDPToolTipCtrl, CWnd::FromHandlePermanent(m_hWndToolTip));
}

// ---------------------------------------------------------------------------
// Size and layout

CSize CZUDPRibbonBar::CalcStretchSize(BOOL bStretch, BOOL bHorz)
{
    return CalcFixedLayout(bStretch, bHorz);
}

CSize CZUDPRibbonBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    (void)bStretch;
    (void)bHorz;
    if ((m_dwHideFlags & kHideAll) != 0)
        return CSize(kMaxBarExtent, 0);

    WindowMeasureDC dc(this);
    TEXTMETRICA tm = {};
    dc.Get()->GetTextMetrics(&tm);
    int nTabs = tm.tmHeight + 2 * kTabVertPadding;
    // The row also holds the main button and the groups beside the tabs.
    nTabs = std::max(nTabs, BoundedExtent(m_QAToolbar.GetRegularSize(dc.Get()).cy));
    nTabs = std::max(nTabs, BoundedExtent(m_TabElements.GetRegularSize(dc.Get()).cy));
    m_nTabsHeight = BoundedExtent(nTabs);
    if ((m_dwHideFlags & kHideElements) != 0)
        return CSize(kMaxBarExtent, m_nTabsHeight);

    // The tallest category, so that switching tabs does not move the frame.
    int nCategory = 0;
    for (int i = 0; i < GetCategoryCount(); ++i) {
        CZUDPRibbonCategory* pCategory = m_arCategories[i];
        if (!m_arCategoryVisible[i] || pCategory->GetPanelCount() == 0)
            continue;
        nCategory = std::max(nCategory, BoundedExtent(pCategory->CalcPanelHeight(dc.Get())) + kCategoryGaps);
    }
    return CSize(kMaxBarExtent, BoundedExtent(m_nTabsHeight + nCategory));
}

void CZUDPRibbonBar::LayoutBar()
{
    CRect rectClient(0, 0, 0, 0);
    if (IsLiveWindow(this))
        GetClientRect(&rectClient);
    WindowMeasureDC dc(this);
    CDC* pDC = dc.Get();

    CalcFixedLayout(TRUE, TRUE);  // the tab row's height
    m_sizeLaidOut = rectClient.Size();
    m_dwLaidOutFlags = m_dwHideFlags;
    m_pLaidOutCategory = m_pActiveCategory;
    m_bLayoutNeeded = FALSE;

    const BOOL bHidden = (m_dwHideFlags & kHideAll) != 0 || rectClient.IsRectEmpty();
    const int nRowTop = rectClient.top;
    const int nRowBottom = std::min<int>(rectClient.bottom, nRowTop + m_nTabsHeight);
    int x = rectClient.left + kTabRowGap;
    int nRight = rectClient.right - kTabRowGap;

    // Main button: a square at the start of the row.
    if (m_pMainButton != nullptr) {
        if (bHidden) {
            m_pMainButton->m_rect.SetRectEmpty();
        } else {
            const int nSide = nRowBottom - nRowTop;
            m_pMainButton->m_rect = CRect(x, nRowTop, x + nSide, nRowBottom);
            x += nSide + kTabRowGap;
        }
        m_pMainButton->OnAfterChangeRect(pDC);
    }

    // The group beside the tabs, right-aligned, caption buttons last.
    {
        const int nWidth = bHidden ? 0 : BoundedExtent(m_TabElements.GetRegularSize(pDC).cx);
        if (nWidth > 0 && nRight - nWidth > x) {
            m_TabElements.m_rect = CRect(nRight - nWidth, nRowTop, nRight, nRowBottom);
            nRight -= nWidth + kTabRowGap;
        } else {
            m_TabElements.m_rect.SetRectEmpty();
        }
        m_TabElements.OnAfterChangeRect(pDC);
    }

    // Quick access after the main button.
    {
        const int nWidth = bHidden ? 0 : BoundedExtent(m_QAToolbar.GetRegularSize(pDC).cx);
        if (nWidth > 0 && x + nWidth < nRight) {
            m_QAToolbar.m_rect = CRect(x, nRowTop, x + nWidth, nRowBottom);
            x += nWidth + kTabRowGap;
        } else {
            m_QAToolbar.m_rect.SetRectEmpty();
        }
        m_QAToolbar.OnAfterChangeRect(pDC);
    }

    // Tabs: each as wide as its name; when they do not fit, every tab
    // gives up the same share of what it has beyond the smallest width.
    std::vector<int> widths(size_t(GetCategoryCount()), 0);
    int nTotal = 0;
    int nSpare = 0;
    for (int i = 0; i < GetCategoryCount(); ++i) {
        if (bHidden || !m_arCategoryVisible[i])
            continue;
        const CString& strName = m_arCategories[i]->GetName();
        const int nText = strName.IsEmpty() ? 0 : BoundedExtent(pDC->GetTextExtent(strName).cx);
        widths[size_t(i)] = std::max<int>(kMinTabWidth, nText + 2 * kTabHorzPadding);
        nTotal += widths[size_t(i)];
        nSpare += widths[size_t(i)] - kMinTabWidth;
    }
    const int nAvailable = std::max(0, nRight - x);
    if (nTotal > nAvailable && nSpare > 0) {
        const int nCut = std::min(nSpare, nTotal - nAvailable);
        int nCutSoFar = 0;
        int nSpareSoFar = 0;
        for (int i = 0; i < GetCategoryCount(); ++i) {
            const int nOwnSpare = widths[size_t(i)] > 0 ? widths[size_t(i)] - kMinTabWidth : 0;
            nSpareSoFar += nOwnSpare;
            // Cumulative rounding: the cuts add up to nCut exactly.
            const int nCutHere = int((long long)nCut * nSpareSoFar / nSpare) - nCutSoFar;
            widths[size_t(i)] -= nCutHere;
            nCutSoFar += nCutHere;
        }
    }
    for (int i = 0; i < GetCategoryCount(); ++i) {
        CZUDPRibbonTab& tab = m_arCategories[i]->GetTab();
        if (widths[size_t(i)] <= 0 || x >= nRight) {
            tab.m_rect.SetRectEmpty();
        } else {
            const int nEnd = std::min(x + widths[size_t(i)], nRight);
            tab.m_rect = CRect(x, nRowTop, nEnd, nRowBottom);
            x = nEnd;
        }
        tab.SetParentWnd(this);
    }

    // The category area: the active category's, under the tabs.
    m_rectCategoryArea.SetRectEmpty();
    if (!bHidden && (m_dwHideFlags & kHideElements) == 0 && rectClient.bottom > nRowBottom)
        m_rectCategoryArea = CRect(rectClient.left, nRowBottom, rectClient.right, rectClient.bottom);
    for (int i = 0; i < GetCategoryCount(); ++i) {
        CZUDPRibbonCategory* pCategory = m_arCategories[i];
        if (pCategory != m_pActiveCategory) {
            pCategory->SetRect(CRect());
            continue;
        }
        // Minimized: the category hears the row it would have so that it
        // empties its panels; hidden: it gets nothing.
        CRect rectCategory = m_rectCategoryArea;
        if (rectCategory.IsRectEmpty() && !bHidden)
            rectCategory = CRect(rectClient.left, nRowBottom, rectClient.right, nRowBottom + 1);
        pCategory->SetRect(rectCategory);
        if (!rectCategory.IsRectEmpty())
            pCategory->RecalcLayout(pDC);
    }
}

// ---------------------------------------------------------------------------
// Painting

void CZUDPRibbonBar::PaintBar(CDC* pDC)
{
    if (pDC == nullptr || !IsLiveWindow(this))
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    if (m_bLayoutNeeded || m_sizeLaidOut != rectClient.Size() || m_dwLaidOutFlags != m_dwHideFlags ||
        m_pLaidOutCategory != m_pActiveCategory)
        LayoutBar();

    // The bar repaints whole (entering and leaving key-tip mode redraws it
    // at once): the thread's kept surface, not a paint buffer made and
    // filled for every paint, which costs more than the bar's drawing.
    CZUDPMemDC memDC(*pDC, this, CZUDPMemDC::keptSurface);
    CDC& dc = memDC.GetDC();
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    CRect rectClip;
    dc.GetClipBox(&rectClip);
    pManager->FillBarBackground(&dc, this, rectClient, rectClip);
    if ((m_dwHideFlags & kHideAll) != 0)
        return;

    ScopedSaveDC savedDC(dc.GetSafeHdc());
    dc.SelectObject(&g_uiEnvironment.m_fontRegular);
    dc.SetBkMode(TRANSPARENT);

    if (m_pActiveCategory != nullptr && !m_rectCategoryArea.IsRectEmpty())
        m_pActiveCategory->Draw(&dc);
    for (int i = 0; i < GetCategoryCount(); ++i) {
        CZUDPRibbonTab& tab = m_arCategories[i]->GetTab();
        if (!tab.m_rect.IsRectEmpty())
            tab.OnDraw(&dc);
    }
    if (m_pMainButton != nullptr && !m_pMainButton->m_rect.IsRectEmpty())
        pManager->DrawRibbonMainButton(&dc, m_pMainButton);
    if (!m_QAToolbar.m_rect.IsRectEmpty())
        m_QAToolbar.OnDraw(&dc);
    if (!m_TabElements.m_rect.IsRectEmpty())
        m_TabElements.OnDraw(&dc);
}

// ---------------------------------------------------------------------------
// Queries

CZUDPBaseRibbonElement* CZUDPRibbonBar::HitTestElement(CPoint point) const
{
    if ((m_dwHideFlags & kHideAll) != 0)
        return nullptr;
    if (m_pMainButton != nullptr && !m_pMainButton->m_rect.IsRectEmpty() && m_pMainButton->m_rect.PtInRect(point))
        return m_pMainButton;
    for (int i = 0; i < GetCategoryCount(); ++i) {
        CZUDPRibbonTab& tab = m_arCategories[i]->GetTab();
        if (!tab.m_rect.IsRectEmpty() && tab.m_rect.PtInRect(point))
            return &tab;
    }
    for (const CZUDPRibbonElementGroup* pGroup : {static_cast<const CZUDPRibbonElementGroup*>(&m_QAToolbar), &m_TabElements}) {
        if (!pGroup->m_rect.IsRectEmpty() && pGroup->m_rect.PtInRect(point))
            return const_cast<CZUDPRibbonElementGroup*>(pGroup)->HitTest(point);
    }
    if (m_pActiveCategory != nullptr && m_rectCategoryArea.PtInRect(point))
        return m_pActiveCategory->HitTest(point);
    return nullptr;
}

CZUDPBaseRibbonElement* CZUDPRibbonBar::GetFocusedElement() const
{
    if (m_pActiveCategory != nullptr) {
        if (CZUDPBaseRibbonElement* pElement = m_pActiveCategory->GetFocused())
            return pElement;
    }
    for (const CZUDPRibbonElementGroup* pGroup : {static_cast<const CZUDPRibbonElementGroup*>(&m_QAToolbar), &m_TabElements}) {
        if (CZUDPBaseRibbonElement* pElement = const_cast<CZUDPRibbonElementGroup*>(pGroup)->GetFocusedElement())
            return pElement;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Accessibility

void CZUDPRibbonBar::CollectAccessibleElements(CZUDPRibbonElementArray& elements) const
{
    elements.RemoveAll();
    auto add = [&elements](CZUDPBaseRibbonElement* pElement) {
        if (pElement != nullptr && !pElement->m_rect.IsRectEmpty())
            elements.Add(pElement);
    };
    if ((m_dwHideFlags & kHideAll) != 0)
        return;
    add(m_pMainButton);
    for (int i = 0; i < GetCategoryCount(); ++i) {
        if (IsCategoryVisible(i))
            add(&m_arCategories[i]->GetTab());
    }
    for (const CZUDPRibbonElementGroup* pGroup : {static_cast<const CZUDPRibbonElementGroup*>(&m_QAToolbar), &m_TabElements}) {
        for (int i = 0; i < pGroup->GetCount(); ++i)
            add(pGroup->GetElement(i));
    }
    if (m_pActiveCategory == nullptr || m_rectCategoryArea.IsRectEmpty())
        return;
    for (int i = 0; i < m_pActiveCategory->GetPanelCount(); ++i) {
        CZUDPRibbonPanel* pPanel = m_pActiveCategory->GetPanel(i);
        if (pPanel->IsCollapsed()) {
            add(&pPanel->GetDefaultButton());
            continue;
        }
        for (int j = 0; j < pPanel->GetElementCount(); ++j)
            add(pPanel->GetElement(j));
    }
}

long CZUDPRibbonBar::GetAccessibleChildCount() const
{
    CZUDPRibbonElementArray elements;
    CollectAccessibleElements(elements);
    return long(elements.GetSize());
}

BOOL CZUDPRibbonBar::UpdateAccessibilityData(long nChildId)
{
    m_accessibleInfo.Clear();
    CZUDPRibbonElementArray elements;
    CollectAccessibleElements(elements);
    if (nChildId < 1 || nChildId > elements.GetSize())
        return FALSE;
    return elements[nChildId - 1]->FillAccessibilityData(this, m_accessibleInfo);
}

long CZUDPRibbonBar::AccessibleChildFromPoint(CPoint ptScreen)
{
    if (!IsLiveWindow(this))
        return 0;
    CPoint point = ptScreen;
    ScreenToClient(&point);
    CZUDPRibbonElementArray elements;
    CollectAccessibleElements(elements);
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
        if (elements[i]->m_rect.PtInRect(point))
            return long(i) + 1;
    }
    return 0;
}

HRESULT CZUDPRibbonBar::get_accFocus(VARIANT* pvarChild)
{
    if (pvarChild == nullptr)
        return E_INVALIDARG;
    ::VariantInit(pvarChild);
    if (!IsLiveWindow(this) || ::GetFocus() != m_hWnd)
        return S_FALSE;
    // The element the keyboard is on (key-tip navigation), else the bar.
    pvarChild->vt = VT_I4;
    pvarChild->lVal = CHILDID_SELF;
    if (CZUDPBaseRibbonElement* pFocused = FindKeyTipFocusedElement()) {
        CZUDPRibbonElementArray elements;
        CollectAccessibleElements(elements);
        for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
            if (elements[i] == pFocused)
                pvarChild->lVal = long(i) + 1;
        }
    }
    return S_OK;
}

// ---------------------------------------------------------------------------
// Messages

BOOL CZUDPRibbonBar::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd && m_nKeyTipLevel >= 0 &&
        IsKeyTipKey(UINT(pMsg->wParam))) {
        // Escape and the letters are the bar's before the frame's dialog
        // step can turn them into commands; a letter that matches no box
        // does nothing either.
        HandleKeyTipKeyDown(UINT(pMsg->wParam));
        return TRUE;
    }
    // Tab, the arrows, Enter and Space move through the active category's
    // elements while the bar has the keyboard, before the frame's dialog
    // step can take them.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd && HandleCategoryKey(UINT(pMsg->wParam)))
        return TRUE;
    if (pMsg->message == WM_LBUTTONDOWN && !ReportPressToEditingBox(pMsg))
        return TRUE;
    return CZUDPControlBar::PreTranslateMessage(pMsg);
}

BOOL CZUDPRibbonBar::ReportPressToEditingBox(const MSG* pMsg)
{
    CZUDPRibbonEditCtrl* pBox = CZUDPRibbonEditCtrl::FromFocus();
    CZUDPRibbonEdit* pEdit = pBox != nullptr ? pBox->GetOwnerEdit() : nullptr;
    if (pEdit == nullptr || ::GetParent(pBox->m_hWnd) != m_hWnd ||
        (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)))
        return TRUE;
    CPoint point(short(LOWORD(pMsg->lParam)), short(HIWORD(pMsg->lParam)));
    ::MapWindowPoints(pMsg->hwnd, m_hWnd, &point, 1);
    const HWND hWnd = m_hWnd;
    pEdit->OnClickOutside(point);
    return ::IsWindow(hWnd);
}

BOOL CZUDPRibbonBar::HandleCategoryKey(UINT nKey)
{
    switch (nKey) {
    case VK_TAB:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_RETURN:
    case VK_SPACE:
        break;
    default:
        return FALSE;
    }
    // An open popup takes its own keys; a minimized or hidden bar shows no
    // elements to move to.
    if (IsLiveWindow(g_activePopupMenu) || m_dwHideFlags != 0 || m_pActiveCategory == nullptr ||
        IsKeyDown(VK_CONTROL) || IsKeyDown(VK_MENU))
        return FALSE;
    // A focus an edit box handed back as a press elsewhere ended its typing
    // is not the keyboard mode: no key tips, no element marked, nothing
    // shows the bar has the keys.  An arrow meant for a drop-down that
    // closed meanwhile (the program replaced its items) marked the first
    // element, Enter then acted on it, and the next Alt only ended that
    // mode.
    if (m_bFocusFromEdit && m_nKeyTipLevel < 0 && FindKeyTipFocusedElement() == nullptr)
        return FALSE;
    return m_pActiveCategory->HandleKey(nKey);
}

LRESULT CZUDPRibbonBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == ZUDM_POSTRECALCLAYOUT) {
        m_bLayoutPosted = FALSE;
        m_bLayoutNeeded = TRUE;
        LayoutBar();
        RecalcParentLayout(FALSE);
        RehighlightAfterLayout();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return 0;
    }
    const CPoint point(int(short(LOWORD(lParam))), int(short(HIWORD(lParam))));
    switch (message) {
    case WM_SIZE: {
        const LRESULT lResult = CZUDPControlBar::WindowProc(message, wParam, lParam);
        LayoutBar();
        Invalidate(FALSE);
        return lResult;
    }
    case WM_ERASEBKGND:
        return TRUE;  // the paint covers every pixel
    case WM_NOTIFY: {
        const NMHDR* pHeader = reinterpret_cast<const NMHDR*>(lParam);
        if (pHeader != nullptr && pHeader->hwndFrom == m_hWndToolTip && m_hWndToolTip != nullptr &&
            pHeader->code == TTN_GETDISPINFOA) {
            auto* pInfo = reinterpret_cast<NMTTDISPINFOA*>(lParam);
            m_strToolTipText = m_pHighlighted != nullptr ? m_pHighlighted->GetToolTipText() : CString();
            pInfo->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(m_strToolTipText));
            pInfo->hinst = nullptr;
            return 0;
        }
        break;
    }
    case WM_MOUSEMOVE: {
        if (!m_bMouseTracked) {
            TRACKMOUSEEVENT tme = {};
            tme.cbSize = sizeof(tme);
            tme.dwFlags = TME_LEAVE;
            tme.hwndTrack = m_hWnd;
            m_bMouseTracked = ::TrackMouseEvent(&tme);
        }
        OnBarMouseMove(point);
        return 0;
    }
    case WM_MOUSELEAVE:
        m_bMouseTracked = FALSE;
        if (m_pPressed == nullptr)
            OnBarMouseMove(CPoint(-1, -1));
        return 0;
    case WM_LBUTTONDOWN:
        OnBarLButtonDown(point);
        return 0;
    case WM_LBUTTONDBLCLK: {
        CZUDPBaseRibbonElement* pElement = HitTestElement(point);
        if (pElement != nullptr && pElement->IsKindOf(RUNTIME_CLASS(CZUDPRibbonTab)))
            pElement->OnLButtonDblClk(point);
        else
            OnBarLButtonDown(point);
        return 0;
    }
    case WM_LBUTTONUP:
        OnBarLButtonUp(point);
        return 0;
    case WM_CANCELMODE:
        ResetInteractionState();
        return 0;
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wParam) == m_hWnd) {
            OnBarContextMenu(point);
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (HandleKeyTipKeyDown(UINT(wParam)))
            return 0;
        break;
    case WM_KILLFOCUS:
        m_bFocusFromEdit = FALSE;
        // The focus went elsewhere (a click in a view, another window): the
        // boxes go with it, unless it went to a window of the bar's own (an
        // element's edit box) or to a popup (the boxes take no focus).
        // An element the keys moved to loses its focus mark with it.
        if ((m_nKeyTipLevel >= 0 || FindKeyTipFocusedElement() != nullptr) &&
            !IsKeyTipFocusWindow(reinterpret_cast<HWND>(wParam)))
            LeaveKeyTipMode(FALSE);
        break;
    case WM_TIMER:
        if (wParam == kAutoCommandTimer) {
            OnAutoCommandTimer();
            return 0;
        }
        if (wParam == kShowKeyTipsTimer) {
            OnShowKeyTipsTimer();
            return 0;
        }
        break;
    case WM_DESTROY:
        ResetInteractionState();
        m_hWndToolTip = nullptr;
        CZUDPToolTipProvider::DestroyToolTipCtrl(m_pToolTipCtrl);
        break;
    default:
        break;
    }
    return CZUDPControlBar::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Mouse

void CZUDPRibbonBar::OnBarContextMenu(CPoint ptScreen)
{
    // A popup menu that is up keeps the mouse and the keys.
    if (IsLiveWindow(g_activePopupMenu))
        return;
    PopToolTip();
    CZUDPBaseRibbonElement* pHit = nullptr;
    if (ptScreen == CPoint(-1, -1)) {
        // The keyboard's context-menu key: the element with the focus, at
        // its top-left corner (the bar's own menu at the bar's corner
        // when none has it).
        pHit = FindKeyTipFocusedElement();
        ptScreen = pHit != nullptr ? pHit->m_rect.TopLeft() : CPoint(0, 0);
        ClientToScreen(&ptScreen);
    } else {
        CPoint ptClient = ptScreen;
        ScreenToClient(&ptClient);
        pHit = HitTestElement(ptClient);
    }
    ShowElementContextMenu(this, ptScreen, pHit);
}

BOOL CZUDPRibbonBar::IsKeyTipFocusWindow(HWND hWnd) const
{
    if (!IsLiveWindow(hWnd))
        return FALSE;
    if (hWnd == m_hWnd || ::IsChild(m_hWnd, hWnd))
        return TRUE;
    CWnd* pRoot = CWnd::FromHandlePermanent(::GetAncestor(hWnd, GA_ROOT));
    return pRoot != nullptr && pRoot->IsKindOf(RUNTIME_CLASS(CZUDPPopupMenu));
}

void CZUDPRibbonBar::RedrawElementRect(const CRect& rect)
{
    if (!rect.IsRectEmpty() && IsLiveWindow(this))
        RedrawWindow(rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL CZUDPRibbonBar::IsInActiveCategory(const CZUDPBaseRibbonElement* pElement) const
{
    if (pElement == nullptr || m_pActiveCategory == nullptr)
        return FALSE;
    return pElement == &m_pActiveCategory->m_ScrollLeft || pElement == &m_pActiveCategory->m_ScrollRight ||
           m_pActiveCategory->FindPanelOf(pElement) != nullptr;
}

void CZUDPRibbonBar::OnBarMouseMove(CPoint point)
{
    if (m_pPressed != nullptr && m_bAutoCommandTimer)
        return;  // a held scroll button keeps the mouse
    const BOOL bInCategory = m_pActiveCategory != nullptr && m_rectCategoryArea.PtInRect(point);
    // The category keeps the highlight of its own panels and elements.
    if (m_pActiveCategory != nullptr && !m_rectCategoryArea.IsRectEmpty())
        m_pActiveCategory->OnMouseMove(bInCategory ? point : CPoint(-1, -1));

    CZUDPBaseRibbonElement* pHit = HitTestElement(point);
    CZUDPBaseRibbonElement* pOld = m_pHighlighted;
    // An element of the bar that ran its command, or whose popup closed,
    // lost its highlight with it: the mouse still over it lights it again.
    if (pOld != nullptr && !IsInActiveCategory(pOld) && !pOld->m_bIsHighlighted && !pOld->IsDroppedDown()) {
        m_pHighlighted = nullptr;
        pOld = nullptr;
    }
    if (pHit != pOld) {
        if (pOld != nullptr && !IsInActiveCategory(pOld)) {
            SetHighlight(pOld, FALSE);
            RedrawElementRect(pOld->m_rect);
        }
        m_pHighlighted = pHit;
        if (pHit != nullptr && !IsInActiveCategory(pHit)) {
            SetHighlight(pHit, TRUE);
            RedrawElementRect(pHit->m_rect);
        }
        UpdateToolTip(pHit);
    }
    if (pHit != nullptr && !IsInActiveCategory(pHit))
        pHit->OnMouseMove(point);
}

void CZUDPRibbonBar::UpdateToolTip(CZUDPBaseRibbonElement* pElement)
{
    CZUDPToolTipCtrl* pToolTip = GetToolTip();
    if (pToolTip == nullptr)
        return;
    PopToolTip();
    auto* pButton = DYNAMIC_DOWNCAST(CZUDPRibbonButton, pElement);
    pToolTip->SetHotRibbonButton(pButton);
    pToolTip->SetDescription(pElement != nullptr ? pElement->GetDescription() : CString());
    if (pElement == nullptr || pElement->m_rect.IsRectEmpty()) {
        pToolTip->SetFixedPosition(-1, -1);
        return;
    }
    // The tip stands under the bar, at the element's left edge, as wide as
    // a tip for a large image asks.
    CRect rectBar;
    GetWindowRect(&rectBar);
    CPoint ptLeft(pElement->m_rect.left, 0);
    ClientToScreen(&ptLeft);
    pToolTip->SetFixedPosition(ptLeft.x, rectBar.bottom);
    pToolTip->SetFixedWidth(kToolTipWidthRegular, kToolTipWidthLargeImage);
}

void CZUDPRibbonBar::RehighlightAfterLayout()
{
    // Elements moved under a resting mouse: the highlight it gave is taken
    // again from the element now under it, so that the next press finds an
    // element whose hot state and its panel's agree.  A held element keeps
    // the mouse.
    if (m_pPressed != nullptr || m_bTracking || ::GetCapture() == m_hWnd)
        return;
    if (m_pActiveCategory != nullptr)
        m_pActiveCategory->CancelMouseState();
    if (CZUDPBaseRibbonElement* pHighlighted = m_pHighlighted) {
        m_pHighlighted = nullptr;
        if (!IsInActiveCategory(pHighlighted))
            SetHighlight(pHighlighted, FALSE);
    }
    CPoint point = CursorPos();
    ScreenToClient(&point);
    CRect rectClient;
    GetClientRect(&rectClient);
    if (rectClient.PtInRect(point))
        OnBarMouseMove(point);
}

void CZUDPRibbonBar::OnBarLButtonDown(CPoint point)
{
    PopToolTip();
    OnBarMouseMove(point);
    CZUDPBaseRibbonElement* pHit = HitTestElement(point);
    if (pHit == nullptr)
        return;
    // The main button opens (or closes) the application menu.
    if (pHit == m_pMainButton && m_pMainCategory != nullptr) {
        ShowRibbonMainMenu(this);
        return;
    }
    const HWND hWnd = m_hWnd;
    if (m_pActiveCategory != nullptr && m_rectCategoryArea.PtInRect(point)) {
        CZUDPBaseRibbonElement* pPressed = m_pActiveCategory->OnLButtonDown(point);
        if (!::IsWindow(hWnd))
            return;
        m_pPressed = pPressed;
    } else {
        pHit->m_bIsPressed = TRUE;
        m_pPressed = pHit;
        RedrawElementRect(pHit->m_rect);
        const BOOL bTab = pHit->IsKindOf(RUNTIME_CLASS(CZUDPRibbonTab));
        pHit->OnLButtonDown(point);
        if (!::IsWindow(hWnd))
            return;
        // The handler may have removed its element: the bar forgot it then.
        if (m_pPressed != pHit)
            return;
        // A tab switches the category: the tab is not held down.
        if (bTab) {
            pHit->m_bIsPressed = FALSE;
            m_pPressed = nullptr;
            return;
        }
    }
    if (m_pPressed == nullptr)
        return;
    SetCapture();
    m_bTracking = TRUE;
    int nPeriod = kAutoCommandPeriod;
    if (m_pPressed->WantsAutoRepeat(nPeriod)) {
        nPeriod = std::clamp(nPeriod, 10, 2000);
        SetTimer(kAutoCommandTimer, UINT(nPeriod), nullptr);
        m_bAutoCommandTimer = TRUE;
    }
}

void CZUDPRibbonBar::OnBarLButtonUp(CPoint point)
{
    if (m_bAutoCommandTimer) {
        KillTimer(kAutoCommandTimer);
        m_bAutoCommandTimer = FALSE;
    }
    m_bTracking = FALSE;
    if (::GetCapture() == m_hWnd)
        ReleaseCapture();
    CZUDPBaseRibbonElement* pPressed = m_pPressed;
    m_pPressed = nullptr;
    const HWND hWnd = m_hWnd;
    if (pPressed != nullptr && IsInActiveCategory(pPressed)) {
        m_pActiveCategory->OnLButtonUp(point);
        if (::IsWindow(hWnd) && pPressed == m_pHighlighted)
            RedrawElementRect(m_rectCategoryArea);
    } else if (pPressed != nullptr) {
        const CRect rect = pPressed->m_rect;
        // The element's handler may remove it (a caption button whose child
        // closes): nothing of it is touched afterwards.
        pPressed->OnLButtonUp(point);
        if (!::IsWindow(hWnd))
            return;
        if (m_pHighlighted != nullptr && m_pHighlighted == FindBarElement(pPressed))
            m_pHighlighted->m_bIsPressed = FALSE;
        RedrawElementRect(rect);
    }
    if (::IsWindow(hWnd))
        OnBarMouseMove(point);
}

CZUDPBaseRibbonElement* CZUDPRibbonBar::FindBarElement(const CZUDPBaseRibbonElement* pElement) const
{
    if (pElement == nullptr)
        return nullptr;
    if (pElement == m_pMainButton)
        return m_pMainButton;
    for (const CZUDPRibbonElementGroup* pGroup : {static_cast<const CZUDPRibbonElementGroup*>(&m_QAToolbar), &m_TabElements}) {
        for (int i = 0; i < pGroup->GetCount(); ++i) {
            if (pGroup->GetElement(i) == pElement)
                return pGroup->GetElement(i);
        }
    }
    for (int i = 0; i < GetCategoryCount(); ++i) {
        if (&m_arCategories[i]->GetTab() == pElement)
            return &m_arCategories[i]->GetTab();
    }
    return nullptr;
}

void CZUDPRibbonBar::OnAutoCommandTimer()
{
    if (m_pPressed == nullptr) {
        KillTimer(kAutoCommandTimer);
        m_bAutoCommandTimer = FALSE;
        return;
    }
    CPoint pt = CursorPos();
    ScreenToClient(&pt);
    // Only while the held button is still under the mouse.
    if (!m_pPressed->m_rect.PtInRect(pt))
        return;
    // A step may run the program's command (an element of the program's
    // own that repeats one), which may end the frame with this bar.
    const HWND hWnd = m_hWnd;
    const BOOL bGoesOn = m_pPressed->OnAutoRepeat();
    if (!IsLiveWindowOf(hWnd, this))
        return;
    if (!bGoesOn || m_pPressed == nullptr || m_pPressed->m_rect.IsRectEmpty()) {
        KillTimer(kAutoCommandTimer);
        m_bAutoCommandTimer = FALSE;
    }
}
