/*
 * Puts a copy of a ribbon panel, of a category or of a list of elements into a popup window. The
 * bar owns the copy and turns window messages into calls on it, while the popup frames the bar and
 * forwards keys, wheel steps and some presses to it. Mouse moves reach the content, which reports
 * a new highlight back, and timers then open or close submenus. Commands and closing submenus can
 * destroy the popup in the middle of a handler, so the code keeps the window handle in a local and
 * tests it before touching members again. Element pointers kept between messages are checked
 * against the content before use.
 */
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"

#include "framework/win/FrameworkSeams.h"
#include "framework/win/WinApp.h"
#include "framework/win/WindowHelpers.h"
#include "ui/foundation/ZUDPMemDC.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPToolTipCtrl.h"
#include "ui/foundation/ZUDPToolTipProvider.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonCmdUI.h"
#include "ui/ribbon/ZUDPRibbonEdit.h"
#include "ui/ribbon/ZUDPRibbonFloaty.h"
#include "ui/ribbon/ZUDPRibbonGallery.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include <cstdlib>

IMPLEMENT_DYNCREATE(CZUDPRibbonPanelMenuBar, CZUDPPopupMenuBar)
IMPLEMENT_DYNCREATE(CZUDPRibbonPanelMenu, CZUDPPopupMenu)

namespace {

// The ribbon's key-tip navigation takes a key typed in one of its popups:
// Escape steps back out of the popup, a letter chooses a tip.  After TRUE
// the popup may be gone.
BOOL RibbonTakesKeyTipKey(CZUDPRibbonBar* pRibbon, UINT nChar, CZUDPPopupMenu* pPopup)
{
    // A negative level means that no key-tip navigation is running, so the key is left for the
    // popup's content. Level 0 already counts as running, and the ribbon is then asked before the
    // content.
    if (pRibbon->GetKeyTipLevel() < 0)
        return FALSE;
    if (nChar == VK_ESCAPE)
        return pRibbon->EscapeKeyTipPopup(pPopup);
    return pRibbon->OnKeyTipKey(nChar);
}

}  // namespace

// ===========================================================================
// CZUDPRibbonPanelMenuBar

BEGIN_MESSAGE_MAP(CZUDPRibbonPanelMenuBar, CZUDPPopupMenuBar)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_CONTEXTMENU()
    ON_WM_VSCROLL()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSELEAVE()
    ON_REGISTERED_MESSAGE(ZUDM_UPDATETOOLTIPS, &CZUDPRibbonPanelMenuBar::OnUpdateToolTips)
    ON_NOTIFY_EX_RANGE(TTN_GETDISPINFOA, 0, 0xFFFF, &CZUDPRibbonPanelMenuBar::OnNeedTipText)
END_MESSAGE_MAP()

void CZUDPRibbonPanelMenuBar::CommonInit()
{
    // The panel finds its window and reports highlight changes through this back pointer. Without
    // it GetParentWnd would not return this bar, so elements would not be redrawn here, and
    // OnHighlightChanged would not be called to open submenus.
    m_pPanel = new CZUDPRibbonPanel;
    m_pPanel->SetParentMenuBar(this);
}

CZUDPRibbonPanelMenuBar::CZUDPRibbonPanelMenuBar() { CommonInit(); }

CZUDPRibbonPanelMenuBar::CZUDPRibbonPanelMenuBar(CZUDPRibbonBar* pRibbonBar, const CZUDPRibbonElementArray& elements,
                                                 BOOL bToolbarMode)
{
    CommonInit();
    InitFromElements(pRibbonBar, elements, bToolbarMode);
}

CZUDPRibbonPanelMenuBar::CZUDPRibbonPanelMenuBar(CZUDPRibbonPanel* pSourcePanel)
{
    // A null source still leaves the bar with an empty panel of its own.
    if (pSourcePanel == nullptr) {
        CommonInit();
        return;
    }
    // The copy is made through the source's runtime class, so a derived panel keeps its own kind
    // and its overrides. CreateObject returns null for a class that does not support dynamic
    // creation, and the cast of null is null again, so both failures end in the branch below.
    CObject* pObject = pSourcePanel->GetRuntimeClass()->CreateObject();
    m_pPanel = DYNAMIC_DOWNCAST(CZUDPRibbonPanel, pObject);
    if (m_pPanel == nullptr) {
        // A panel kind that cannot be made by name: a plain panel copies it.
        delete pObject;
        m_pPanel = new CZUDPRibbonPanel;
    }
    m_pPanel->CopyFrom(*pSourcePanel);
    m_pSourcePanel = pSourcePanel;
    m_pPanel->SetParentMenuBar(this);
    // The launch button is a member of the panel and not one of its listed elements, so the loop
    // below would not reach it.
    m_pPanel->GetLaunchButton().SetParentMenuBar(this);
    for (int i = 0; i < m_pPanel->GetElementCount(); ++i)
        m_pPanel->GetElement(i)->SetParentMenuBar(this);
    // A source panel without a category leaves m_pRibbonBar unset here; GetRibbonBar then asks the
    // source panel again each time it is called.
    if (CZUDPRibbonCategory* pCategory = pSourcePanel->GetParentCategory())
        m_pRibbonBar = pCategory->GetParentRibbonBar();
}

CZUDPRibbonPanelMenuBar::CZUDPRibbonPanelMenuBar(CZUDPRibbonCategory* pSourceCategory, CSize size)
{
    // CalcSize returns this size unchanged for a category: its content is laid out into the given
    // window and does not decide how large the window is.
    m_nFixedWidth = size.cx;
    m_nFixedHeight = size.cy;
    if (pSourceCategory == nullptr) {
        CommonInit();
        return;
    }
    CObject* pObject = pSourceCategory->GetRuntimeClass()->CreateObject();
    m_pCategory = DYNAMIC_DOWNCAST(CZUDPRibbonCategory, pObject);
    if (m_pCategory == nullptr) {
        delete pObject;
        m_pCategory = new CZUDPRibbonCategory;
    }
    m_pCategory->CopyFrom(*pSourceCategory);
    m_pCategory->SetParentMenuBar(this);
    // The copied panels and their elements belong to the copy and are
    // redrawn in this bar.
    for (int i = 0; i < m_pCategory->GetPanelCount(); ++i) {
        CZUDPRibbonPanel* pPanel = m_pCategory->GetPanel(i);
        pPanel->SetParentCategory(m_pCategory);
        pPanel->GetDefaultButton().SetParentMenuBar(this);
        pPanel->GetLaunchButton().SetParentMenuBar(this);
        for (int j = 0; j < pPanel->GetElementCount(); ++j)
            pPanel->GetElement(j)->SetParentMenuBar(this);
    }
    m_pRibbonBar = pSourceCategory->GetParentRibbonBar();
}

// The order matters. Where the keys were is read while the content still exists, key-tip mode is
// left, the kept element pointers are cleared, the content is detached and deleted, and only at
// the end does the ribbon get the keys back. GetFocused asks the content, so the question cannot
// be moved below the deletes.
CZUDPRibbonPanelMenuBar::~CZUDPRibbonPanelMenuBar()
{
    // Key-tip navigation inside the content ends before the content goes.
    CZUDPRibbonBar* pRibbon = GetRibbonBar();
    if (!IsLiveWindow(pRibbon))
        pRibbon = nullptr;
    CObject* pContent = m_pCategory != nullptr ? static_cast<CObject*>(m_pCategory) : m_pPanel;
    // The keys were in the content: its key tips, or an element the arrows
    // moved to.
    const BOOL bKeysInContent =
        pRibbon != nullptr && pContent != nullptr && (pRibbon->GetKeyTipSource() == pContent || GetFocused() != nullptr);
    // The ribbon holds a pointer to the content as its key-tip source. It has to let go of it now,
    // because the content is deleted a few lines further down.
    if (pRibbon != nullptr && pContent != nullptr && pRibbon->GetKeyTipSource() == pContent)
        pRibbon->LeaveKeyTipMode(FALSE);
    m_pPendingClose = nullptr;
    m_pPendingOpen = nullptr;
    m_pAutoRepeatElement = nullptr;
    // The content leaves the bar before it is deleted: what its deletion
    // asks of open popups never finds a half-deleted panel here.
    CZUDPRibbonPanel* pPanel = m_pPanel;
    m_pPanel = nullptr;
    delete pPanel;
    if (m_pCategory != nullptr) {
        CZUDPRibbonCategory* pCategory = m_pCategory;
        m_pCategory = nullptr;
        delete pCategory;
        // The tab that opened the category shows closed again.
        if (IsLiveWindow(pRibbon)) {
            if (CZUDPRibbonCategory* pActive = pRibbon->GetActiveCategory()) {
                CZUDPRibbonTab& tab = pActive->GetTab();
                tab.m_bIsDroppedDown = FALSE;
                tab.m_bIsPressed = FALSE;
                tab.m_bIsHighlighted = FALSE;
                // The redrawn area reaches one pixel beyond the tab on each side: a tab at (10, 0,
                // 60, 24) invalidates (9, -1, 61, 25).
                CRect rectTabs = tab.m_rect;
                rectTabs.InflateRect(1, 1);
                pRibbon->RedrawWindow(rectTabs, nullptr, RDW_INVALIDATE | RDW_ERASE);
            }
        }
    }
    if (m_bKeyboardOpened && g_activePopupMenu != nullptr && IsLiveWindow(g_activePopupMenu) &&
        g_activePopupMenu->IsWindowVisible())
        CZUDPPopupMenu::RefreshAllShadows();
    // The ribbon is tested once more because the deletes above have run in between. The keys go
    // back only if they were in this content, so closing a popup that was used with the mouse
    // alone does not move them.
    if (bKeysInContent && IsLiveWindow(pRibbon))
        pRibbon->ReturnKeysAfterPopup();
}

// ---------------------------------------------------------------------------
// Filling

void CZUDPRibbonPanelMenuBar::InitFromElements(CZUDPRibbonBar* pRibbonBar, const CZUDPRibbonElementArray& elements,
                                               BOOL bToolbarMode)
{
    // May be called again on a bar that is already filled: the panel object stays and only its
    // elements are replaced by new copies. The elements mode set here makes CalcSize compute the
    // size steps itself and shrink the result to the elements.
    m_pRibbonBar = pRibbonBar;
    m_bElementsMode = TRUE;
    if (m_pPanel == nullptr)
        CommonInit();
    // The old copies go: nothing the bar keeps may point at them.
    StopTimer(kOpenTimer);
    StopTimer(kCloseTimer);
    StopAutoRepeat();
    m_pPendingClose = nullptr;
    m_pPendingOpen = nullptr;
    m_pPanel->SetParentMenuBar(this);
    m_pPanel->SetToolbarMode(bToolbarMode);
    m_pPanel->m_nXMargin = 2;
    m_pPanel->m_nYMargin = 2;
    m_pPanel->RemoveAll();
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
        CZUDPBaseRibbonElement* pSource = elements[i];
        // Null entries and elements that cannot be created are left out, so a copy can have a
        // lower index than its source. With sources A, null, B the copy of B is element 1, not 2;
        // match copies through FindCopyOf and not by index.
        if (pSource == nullptr)
            continue;
        CObject* pObject = pSource->GetRuntimeClass()->CreateObject();
        CZUDPBaseRibbonElement* pCopy = DYNAMIC_DOWNCAST(CZUDPBaseRibbonElement, pObject);
        if (pCopy == nullptr) {
            delete pObject;
            continue;
        }
        pCopy->CopyFrom(*pSource);
        pCopy->SetSourceElement(pSource);
        pCopy->SetCompactMode(TRUE);
        pCopy->SetParentMenuBar(this);
        m_pPanel->Add(pCopy);
    }
}

void CZUDPRibbonPanelMenuBar::SetMinSize(int nWidth, int nHeight)
{
    // The wider of the asked width and the gallery's own width wins, the latter less the scroll
    // bar and two pixels. With nWidth 100, a gallery width of 217 and a 17 pixel scroll bar the
    // gallery counts as 198, so 198 is kept. For other popups both values are nWidth. Width and
    // height both zero mean no minimum to CalcSize.
    int nGalleryWidth = nWidth;
    if (IsGalleryPopup() && m_pPanel != nullptr) {
        const CSize sizeGallery = m_pPanel->CalcGalleryMenuSize();
        nGalleryWidth = sizeGallery.cx - (::GetSystemMetrics(SM_CXVSCROLL) + 2);
    }
    m_nForcedWidth = nWidth > nGalleryWidth ? nWidth : nGalleryWidth;
    m_nForcedHeight = nHeight;
}

// ---------------------------------------------------------------------------
// Queries

CZUDPRibbonBar* CZUDPRibbonPanelMenuBar::GetRibbonBar() const
{
    // A bar given directly wins over the one found through the source panel. The result can be
    // null, and it can be a bar whose window is gone, so callers test it with IsLiveWindow before
    // they use it as a window.
    if (m_pRibbonBar != nullptr)
        return m_pRibbonBar;
    if (m_pSourcePanel != nullptr && m_pSourcePanel->GetParentCategory() != nullptr)
        return m_pSourcePanel->GetParentCategory()->GetParentRibbonBar();
    return nullptr;
}

CZUDPBaseRibbonElement* CZUDPRibbonPanelMenuBar::HitTestElement(CPoint point) const
{
    if (m_pCategory != nullptr)
        return m_pCategory->HitTest(point, TRUE);
    // With FALSE a point on the panel's caption hits nothing; with TRUE the panel would answer
    // with its default button there.
    return m_pPanel != nullptr ? m_pPanel->HitTest(point, FALSE) : nullptr;
}

int CZUDPRibbonPanelMenuBar::HitTestIndex(CPoint point) const
{
    if (m_pCategory != nullptr)
        return m_pCategory->HitTestIndex(point);
    return m_pPanel != nullptr ? m_pPanel->HitTestIndex(point) : -1;
}

CZUDPBaseRibbonElement* CZUDPRibbonPanelMenuBar::GetDroppedDownButton() const
{
    if (m_pCategory != nullptr)
        return m_pCategory->GetDroppedDown();
    return m_pPanel != nullptr ? m_pPanel->GetDroppedDown() : nullptr;
}

CZUDPBaseRibbonElement* CZUDPRibbonPanelMenuBar::GetFocused() const
{
    if (m_pCategory != nullptr)
        return m_pCategory->GetFocused();
    return m_pPanel != nullptr ? m_pPanel->GetFocused() : nullptr;
}

void CZUDPRibbonPanelMenuBar::PopToolTip()
{
    if (m_pToolTip != nullptr && IsLiveWindow(m_pToolTip))
        m_pToolTip->SendMessage(TTM_POP);
}

CZUDPBaseRibbonElement* CZUDPRibbonPanelMenuBar::FindCopyOf(CZUDPBaseRibbonElement* pSource) const
{
    // Only a bar with a panel is searched; a category popup gives null. The collected element is
    // returned, not the result of FindBySourceElement, which serves only as the test.
    if (m_pPanel == nullptr || pSource == nullptr)
        return nullptr;
    CZUDPRibbonElementArray elements;
    m_pPanel->CollectAll(elements);
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
        if (elements[i]->FindBySourceElement(pSource) != nullptr)
            return elements[i];
    }
    return nullptr;
}

BOOL CZUDPRibbonPanelMenuBar::IsGalleryPopup() const
{
    return m_pPanel != nullptr && m_pPanel->GetPaletteButton() != nullptr;
}

BOOL CZUDPRibbonPanelMenuBar::IsRibbonPaletteBar() const { return IsGalleryPopup(); }

BOOL CZUDPRibbonPanelMenuBar::ClosesDropDownOnDblClk() const
{
    // In menu mode a double click leaves the open submenu alone. Outside it, only a special panel
    // keeps its drop-down; a category popup has no panel and so closes it.
    if (m_bMenuMode)
        return FALSE;
    return m_pPanel == nullptr || !m_pPanel->IsSpecialPanel();
}

void CZUDPRibbonPanelMenuBar::DrawFrameHook(CDC* pDC)
{
    if (m_pCategory != nullptr)
        m_pCategory->OnOwnerHook(0);
    else if (m_pPanel != nullptr)
        m_pPanel->OnPanelHook(0);
    (void)pDC;
}

BOOL CZUDPRibbonPanelMenuBar::ContentHolds(const CZUDPBaseRibbonElement* pElement) const
{
    // Tells whether a pointer kept from an earlier message still belongs to the content. The
    // pointer is only compared or handed on as a search key here and is not read, so callers ask
    // this before they call anything on the element.
    if (pElement == nullptr)
        return FALSE;
    CZUDPBaseRibbonElement* p = const_cast<CZUDPBaseRibbonElement*>(pElement);
    if (m_pCategory != nullptr) {
        // The category's two scroll buttons belong to no panel, so the loop over the panels would
        // miss them.
        if (pElement == &m_pCategory->m_ScrollLeft || pElement == &m_pCategory->m_ScrollRight)
            return TRUE;
        for (int i = 0; i < m_pCategory->GetPanelCount(); ++i) {
            if (m_pCategory->GetPanel(i)->Contains(p))
                return TRUE;
        }
        return FALSE;
    }
    return m_pPanel != nullptr && m_pPanel->Contains(p);
}

void CZUDPRibbonPanelMenuBar::ForgetElement(const CZUDPBaseRibbonElement* pElement)
{
    // Each pointer is cleared together with the timer that would use it. The three tests are
    // independent because one button can have several roles: a button waiting to close also
    // becomes the one waiting to open when the mouse returns to it outside its menu part.
    if (pElement == nullptr)
        return;
    if (m_pPendingClose == pElement) {
        m_pPendingClose = nullptr;
        StopTimer(kCloseTimer);
    }
    if (m_pPendingOpen == pElement) {
        m_pPendingOpen = nullptr;
        StopTimer(kOpenTimer);
    }
    if (m_pAutoRepeatElement == pElement)
        StopAutoRepeat();
}

void CZUDPRibbonPanelMenuBar::DropStaleElements()
{
    // Runs at the start of mouse moves and timer ticks, since a command may have replaced the
    // elements since the last message. ForgetElement only compares the pointer it is given, so a
    // stale one may be passed to it.
    if (m_pPendingClose != nullptr && !ContentHolds(m_pPendingClose))
        ForgetElement(m_pPendingClose);
    if (m_pPendingOpen != nullptr && !ContentHolds(m_pPendingOpen))
        ForgetElement(m_pPendingOpen);
    if (m_pAutoRepeatElement != nullptr && !ContentHolds(m_pAutoRepeatElement))
        ForgetElement(m_pAutoRepeatElement);
}

// ---------------------------------------------------------------------------
// Size and placement

CFont* CZUDPRibbonPanelMenuBar::RibbonFont() const { return &g_uiEnvironment.m_fontRegular; }

// Works out the client size for the popup before it is placed. A category has its size given; a
// menu is laid out at the forced minimum; any other panel gets a rectangle chosen from its size
// steps, and the size is read from the layout. The panel really is laid out here, so its element
// rectangles stay provisional until PositionButtons runs in the actual window.
CSize CZUDPRibbonPanelMenuBar::CalcSize(BOOL bVertDock)
{
    (void)bVertDock;
    if (m_pCategory != nullptr)
        return CSize(m_nFixedWidth, m_nFixedHeight);
    if (m_pPanel == nullptr)
        return CSize(10, 10);
    CZUDPRibbonPanel& panel = *m_pPanel;
    panel.SetSingleRow(m_bSingleRowMode);

    CZUDPRibbonBar* pRibbon = GetRibbonBar();
    // The size may be wanted before the bar has a window. The ribbon's window is used first, then
    // the bar's own, and with neither the null window gives a screen DC.
    CWnd* pDCWnd = IsLiveWindow(pRibbon) ? static_cast<CWnd*>(pRibbon) : (m_hWnd != nullptr ? this : nullptr);
    CClientDC dc(pDCWnd);
    // Measuring, layout and painting all select this same font. With a different one here, texts
    // would be measured at another width than they are drawn with.
    ScopedSelectObject font(dc.GetSafeHdc(), RibbonFont()->GetSafeHandle());

    if (m_bMenuMode) {
        panel.SetMenuMode(TRUE);
        panel.SetMenuImageBar(m_bMenuImageBar);
        panel.LayOut(&dc, CRect(0, 0, m_nForcedWidth, m_nForcedHeight));
        const CRect& rectPanel = panel.GetRect();
        if (m_nForcedWidth == 0 && m_nForcedHeight == 0)
            return rectPanel.Size();
        // A panel of 120 by 300 with a forced size of 150 by 200 becomes 150 by 200 as a plain
        // menu, and the popup is marked scrollable because 100 pixels do not fit. The same panel
        // as a gallery becomes 150 by 300: there the forced height is only a minimum.
        CSize size(rectPanel.Width() > m_nForcedWidth ? rectPanel.Width() : m_nForcedWidth, rectPanel.Height());
        if (m_nForcedHeight > 0) {
            if (IsGalleryPopup()) {
                size.cy = rectPanel.Height() > m_nForcedHeight ? rectPanel.Height() : m_nForcedHeight;
            } else {
                size.cy = m_nForcedHeight;
                if (rectPanel.Height() > m_nForcedHeight) {
                    // Kept through the popup's placement, which sets the
                    // flag afresh from the screen alone.
                    if (CZUDPPopupMenu* pPopup = GetPopupMenu()) {
                        pPopup->m_bScrollable = TRUE;
                        pPopup->m_bContentScrolls = TRUE;
                    }
                }
            }
        }
        return size;
    }

    // Steps are computed here only for a bar filled from elements. A panel that has none after
    // this cannot be given a width, so it falls back to 10 by 10.
    if (m_bElementsMode && panel.GetSizeStepCount() == 0)
        panel.ComputeSizeSteps(&dc, kLargestExtent);
    if (panel.GetSizeStepCount() == 0)
        return CSize(10, 10);

    const int nX = panel.m_nXMargin;
    const int nY = panel.m_nYMargin;
    // The popup normally takes the height of the ribbon's category area, so the panel looks as
    // tall as it would in the ribbon. Without a live ribbon, or when that area has no height, the
    // caption and content heights are added instead.
    int nPanelHeight = IsLiveWindow(pRibbon) ? pRibbon->GetCategoryArea().Height() : 0;
    if (nPanelHeight <= 0)
        nPanelHeight = panel.CalcCaptionSize(&dc).cy + panel.CalcHeight(&dc);

    CRect rect;
    // One side of the rectangle is usually left nearly unlimited so that the layout decides it:
    // the width for column panels, the height for a single row or a toolbar. A toolbar takes its
    // second step when it has at least three, unless told to use the first: steps 300, 220 and 150
    // with a margin of 2 give a width of 220 + 8 = 228.
    if (panel.m_bAlignByColumns && !panel.m_bToolbarMode && !panel.QueryPanelOptionEx())
        rect.SetRect(0, 0, kLargestExtent, nPanelHeight - 2 * nY);
    else if (m_bSingleRowMode)
        rect.SetRect(0, 0, panel.GetSizeStep(0) + 2 * nX, kLargestExtent);
    else if (panel.m_bToolbarMode) {
        const int nStep = panel.GetSizeStepCount() >= 3 && !m_bUseFirstSizeStep ? panel.GetSizeStep(1)
                                                                                 : panel.GetSizeStep(0);
        rect.SetRect(0, 0, nStep + 4 * nX, kLargestExtent);
    } else {
        rect.SetRect(0, 0, panel.GetSizeStep(0) + 4 * nX, nPanelHeight - 2 * nY);
    }
    panel.LayOut(&dc, rect);

    // The rectangle passed to the layout can be far larger than the content, so the size comes
    // from the union of the elements' rectangles. Empty rectangles are skipped.
    if (m_bElementsMode && panel.GetElementCount() > 0 && !m_bSingleRowMode) {
        CRect rectBound;
        for (int i = 0; i < panel.GetElementCount(); ++i) {
            const CRect& rectElement = panel.GetElement(i)->GetRect();
            if (rectElement.IsRectEmpty())
                continue;
            if (rectBound.IsRectEmpty())
                rectBound = rectElement;
            else
                rectBound.UnionRect(rectBound, rectElement);
        }
        // Elements that span (2, 2) to (102, 24) measure 100 by 22, which gives 104 by 26 with the
        // margins of 2 set by InitFromElements.
        return CSize(rectBound.Width() + 2 * nX, rectBound.Height() + 2 * nY);
    }
    return panel.GetRect().Size();
}

void CZUDPRibbonPanelMenuBar::PositionButtons()
{
    // Without a window there is no client area to lay out in. The flag lets a caller hold the
    // layout back while sizes are still changing.
    if (m_bNoLayoutOnSize || m_hWnd == nullptr)
        return;
    CClientDC dc(this);
    ScopedSelectObject font(dc.GetSafeHdc(), RibbonFont()->GetSafeHandle());
    CRect rectClient;
    GetClientRect(&rectClient);
    if (m_pCategory != nullptr) {
        m_pCategory->SetRect(rectClient);
        m_pCategory->RecalcLayout(&dc);
        return;
    }
    if (m_pPanel == nullptr)
        return;
    // A gallery drop-down is laid out inside its window as placed (the
    // window may be shorter than the items: the screen, the user): its
    // scroll bar and the menu items below stay in view.
    m_pPanel->m_bGalleryFitToRect = m_bInUpdateLayout || IsGalleryPopup();
    // The scroll position goes into the panel before the layout, so the element rectangles come
    // out already scrolled. Code that scrolls therefore sets the first visible row and then calls
    // this method before it reads any rectangle.
    m_pPanel->m_nGalleryOffset = GetFirstVisibleRow();
    m_pPanel->LayOut(&dc, rectClient);
    // The elements' child controls and the key tips follow the element rectangles, so both are
    // placed after the layout. The tips are updated only when this panel is the one they belong
    // to.
    m_pPanel->PlaceElementControls(&dc);
    CZUDPRibbonBar* pRibbon = GetRibbonBar();
    if (IsLiveWindow(pRibbon) && pRibbon->GetKeyTipSource() == m_pPanel && pRibbon->GetKeyTipLevel() >= 0)
        pRibbon->UpdateKeyTips(TRUE);
    // The flag holds for this one layout. If it stayed set, the next CalcSize would fit a gallery
    // to the rectangle it passes instead of measuring it freely.
    m_pPanel->m_bGalleryFitToRect = FALSE;
}

// ---------------------------------------------------------------------------
// Painting

void CZUDPRibbonPanelMenuBar::PaintBar(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    CZUDPMemDC memDC(*pDC, this);
    CDC& dc = memDC.GetDC();
    CRect rectClip;
    dc.GetClipBox(&rectClip);
    CRect rectClient;
    GetClientRect(&rectClient);
    ScopedSelectObject font(dc.GetSafeHdc(), RibbonFont()->GetSafeHandle());
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();

    CRect rect = rectClient;
    // The border rectangle is three pixels larger than the client area on each side, so the outer
    // edge of the border falls outside the window and is clipped. A client area of 200 by 100
    // gives (-3, -3, 203, 103).
    rect.InflateRect(3, 3);
    if (m_pCategory != nullptr) {
        pManager->DrawRibbonCategoryBorder(&dc, m_pCategory, rect);
        m_pCategory->Draw(&dc);
    } else if (m_pPanel != nullptr) {
        if (CZUDPRibbonCategory* pCategory = m_pPanel->GetParentCategory()) {
            // The category's border is drawn as the popup's: the category
            // reads this bar while it draws.
            CZUDPRibbonPanelMenuBar* pOldBar = pCategory->GetParentMenuBar();
            pCategory->SetParentMenuBar(this);
            pManager->DrawRibbonCategoryBorder(&dc, pCategory, rect);
            pCategory->SetParentMenuBar(pOldBar);
        } else if (m_bSingleRowMode) {
            pManager->FillRibbonPanelMenuBar(&dc, this, rectClient);
        } else {
            pManager->FillBarBackground(&dc, this, rectClient, rectClip);
        }
        m_pPanel->Draw(&dc);
    }
    dc.SetBkMode(nOldMode);
}

// ---------------------------------------------------------------------------
// The mouse

void CZUDPRibbonPanelMenuBar::OnMouseMove(UINT nFlags, CPoint point)
{
    // The handle goes into a local first because the call below may destroy the window and delete
    // the bar with it; after that even m_hWnd must not be read. The other handlers here follow the
    // same pattern.
    const HWND hWnd = m_hWnd;
    CZUDPPopupMenuBar::OnMouseMove(nFlags, point);
    if (!::IsWindow(hWnd))
        return;
    HandleMouseMove(point);
}

void CZUDPRibbonPanelMenuBar::HandleMouseMove(CPoint point)
{
    // Shared by real moves, presses, releases and the mouse leaving, which comes in as the point
    // (-1, -1). Once the content has handled the move, nothing of the bar is used until the window
    // has been tested.
    DropStaleElements();
    if (g_uiEnvironment.m_accessibility && point != CPoint(-1, -1)) {
        const int nIndex = HitTestIndex(point);
        // The timer is started only when the index changes, so a mouse moving within one element
        // does not keep putting the announcement off. OnTimer reports the element the cursor is on
        // when the delay has passed.
        if (nIndex != m_nAccessibleIndex) {
            m_nAccessibleIndex = nIndex;
            if (nIndex >= 0)
                g_frameworkSeams.setTimer(m_hWnd, kAccessibilityTimer, kAccessibilityDelay, nullptr);
        }
    }
    // Outside menu mode an open drop-down freezes the highlight, so the element it hangs from
    // stays lit. In a menu the move goes on, because there it has to switch submenus.
    if (!m_bMenuMode && GetDroppedDownButton() != nullptr)
        return;
    if (m_ptOpenCursor != CPoint(-1, -1) && point != CPoint(-1, -1)) {
        // A popup opens under the cursor: the hand's small shake is not a
        // choice of the element under it.
        const CPoint ptScreen = CursorPos();
        // The move is ignored only while both distances are below the threshold. The first larger
        // move resets m_ptOpenCursor to (-1, -1), and from then on the test is skipped for as long
        // as this window lives.
        if (std::abs(ptScreen.x - m_ptOpenCursor.x) < kOpenMoveThreshold &&
            std::abs(ptScreen.y - m_ptOpenCursor.y) < kOpenMoveThreshold)
            return;
        m_ptOpenCursor = CPoint(-1, -1);
    }
    if (point == CPoint(-1, -1)) {
        m_bTracking = FALSE;
    } else {
        // Windows ends a leave request once it has sent the leave message, so the request is made
        // again on the first move after each leave. The flag prevents a new request on every move.
        if (!m_bTracking) {
            TRACKMOUSEEVENT tme = {};
            tme.cbSize = sizeof(tme);
            tme.dwFlags = TME_LEAVE;
            tme.hwndTrack = m_hWnd;
            m_bTracking = ::TrackMouseEvent(&tme);
        }
        // The button may have been released outside this window, in which case no button-up
        // arrived here. An element still marked pressed while the button is up is released now.
        if (m_pPanel != nullptr && m_pCategory == nullptr && !IsKeyDownNow(VK_LBUTTON)) {
            if (CZUDPBaseRibbonElement* pPressed = m_pPanel->GetPressed()) {
                pPressed->m_bIsPressed = FALSE;
                m_pPanel->RedrawElement(pPressed);
            }
        }
    }
    if (m_pCategory != nullptr) {
        m_pCategory->OnMouseMove(point);
        return;
    }
    if (m_pPanel == nullptr)
        return;
    const BOOL bWasHot = m_pPanel->m_bIsHighlighted;
    const HWND hWnd = m_hWnd;
    m_pPanel->OnMouseMove(TRUE, point);
    if (!::IsWindow(hWnd))
        return;
    // The whole bar is redrawn only when the panel has just become hot; later moves redraw just
    // the elements whose state changed.
    if (!bWasHot)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

void CZUDPRibbonPanelMenuBar::OnMouseLeave()
{
    CPoint ptCursor = CursorPos();
    ScreenToClient(&ptCursor);
    CRect rectClient;
    GetClientRect(&rectClient);
    // Windows also sends the leave message when the cursor moves onto a child window, such as the
    // gallery's scroll bar. The cursor is then still inside the client area and the highlight
    // stays; only the tracking flag is reset, so the next move asks for a leave message again.
    if (!rectClient.PtInRect(ptCursor)) {
        const HWND hWnd = m_hWnd;
        HandleMouseMove(CPoint(-1, -1));
        if (!::IsWindow(hWnd))
            return;
        if (m_pPanel != nullptr && m_pCategory == nullptr) {
            // HandleMouseMove passes TRUE for the panel's hot state even for the point (-1, -1),
            // which takes the highlight off the element. This second call with FALSE turns off the
            // hot state of the panel itself.
            m_pPanel->OnMouseMove(FALSE, CPoint(-1, -1));
            if (!::IsWindow(hWnd))
                return;
        }
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    }
    m_bTracking = FALSE;
}

void CZUDPRibbonPanelMenuBar::CloseDroppedDown()
{
    if (CZUDPBaseRibbonElement* pDropped = GetDroppedDownButton())
        pDropped->ClosePopupMenu();
}

void CZUDPRibbonPanelMenuBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    const HWND hWnd = m_hWnd;
    CZUDPPopupMenuBar::OnLButtonDown(nFlags, point);
    if (!::IsWindow(hWnd))
        return;
    // The drop-down has to close before the move below: outside menu mode HandleMouseMove returns
    // early while one is open, and the element under the press would not be highlighted.
    CloseDroppedDown();
    if (!::IsWindow(hWnd))
        return;
    HandleMouseMove(point);
    if (!::IsWindow(hWnd))
        return;
    CZUDPBaseRibbonElement* pHit = m_pCategory != nullptr ? m_pCategory->OnLButtonDown(point)
                                   : m_pPanel != nullptr  ? m_pPanel->OnMouseDown(point)
                                                          : nullptr;
    // The press handler may have closed the popup or replaced its elements, so the returned
    // element is looked up in the content before it is asked anything.
    if (!::IsWindow(hWnd) || pHit == nullptr || !ContentHolds(pHit))
        return;
    int nPeriod = kDefaultAutoRepeatPeriod;
    // The element may change the period through the reference. A value of zero or less is replaced
    // by the default, so the timer does not fire without pause.
    if (pHit->WantsAutoRepeat(nPeriod)) {
        if (nPeriod <= 0)
            nPeriod = kDefaultAutoRepeatPeriod;
        m_pAutoRepeatElement = pHit;
        // The rectangle is kept as it was at the press, because repeating can scroll the content
        // and move the element. OnTimer compares the cursor with both rectangles.
        m_rectAutoRepeat = pHit->GetRect();
        m_bAutoRepeatActive = TRUE;
        g_frameworkSeams.setTimer(m_hWnd, kAutoRepeatTimer, UINT(nPeriod), nullptr);
    }
}

void CZUDPRibbonPanelMenuBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    const HWND hWnd = m_hWnd;
    // The repeat ends before the release is handled, so no further tick can reach the element
    // while its command runs.
    StopAutoRepeat();
    CZUDPPopupMenuBar::OnLButtonUp(nFlags, point);
    if (!::IsWindow(hWnd))
        return;
    if (m_pCategory != nullptr)
        m_pCategory->OnLButtonUp(point);
    else if (m_pPanel != nullptr)
        m_pPanel->OnMouseUp(point);
    if (!::IsWindow(hWnd))
        return;
    // The command may have taken time or changed the layout, so the highlight is worked out again
    // from where the cursor is now and not from the point in the message.
    CPoint ptCursor = CursorPos();
    ScreenToClient(&ptCursor);
    HandleMouseMove(ptCursor);
}

void CZUDPRibbonPanelMenuBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    const HWND hWnd = m_hWnd;
    CZUDPPopupMenuBar::OnLButtonDblClk(nFlags, point);
    if (!::IsWindow(hWnd))
        return;
    if (ClosesDropDownOnDblClk()) {
        CloseDroppedDown();
        if (!::IsWindow(hWnd))
            return;
    }
    if (CZUDPBaseRibbonElement* pHit = HitTestElement(point))
        pHit->OnLButtonDblClk(point);
}

// ---------------------------------------------------------------------------
// Sub-popups and timers

void CZUDPRibbonPanelMenuBar::StopTimer(UINT_PTR nIDEvent)
{
    // InitFromElements calls this from the constructor, before the bar has a window. There can be
    // no timer to stop then.
    if (m_hWnd != nullptr)
        g_frameworkSeams.killTimer(m_hWnd, nIDEvent);
}

void CZUDPRibbonPanelMenuBar::StopAutoRepeat()
{
    if (m_bAutoRepeatActive)
        StopTimer(kAutoRepeatTimer);
    m_bAutoRepeatActive = FALSE;
    m_pAutoRepeatElement = nullptr;
    m_rectAutoRepeat.SetRectEmpty();
}

void CZUDPRibbonPanelMenuBar::CloseLingeringSubmenu()
{
    StopTimer(kCloseTimer);
    CZUDPRibbonButton* pButton = m_pPendingClose;
    // The field is cleared before the submenu closes, so code that runs during the close finds
    // nothing pending and does not close it a second time.
    m_pPendingClose = nullptr;
    if (pButton != nullptr && ContentHolds(pButton))
        pButton->ClosePopupMenu();
}

void CZUDPRibbonPanelMenuBar::KeepLingeringSubmenu()
{
    // The mouse has come back to a submenu that was about to close, or has moved into it. The
    // close is cancelled and the panel is given a move to the button's top-left corner, which
    // highlights the button that owns the submenu again. The pending pointer is cleared first,
    // because that move comes back through OnHighlightChanged.
    CZUDPRibbonButton* pButton = m_pPendingClose;
    StopTimer(kCloseTimer);
    m_pPendingClose = nullptr;
    if (pButton == nullptr || m_pPanel == nullptr || !ContentHolds(pButton))
        return;
    CZUDPBaseRibbonElement* pOld = m_pPanel->GetHighlighted();
    const HWND hWnd = m_hWnd;
    m_pPanel->OnMouseMove(TRUE, pButton->GetRect().TopLeft());
    if (!::IsWindow(hWnd))
        return;
    if (m_pPanel->GetHighlighted() != pOld) {
        if (pOld != nullptr && ContentHolds(pOld))
            InvalidateRect(pOld->GetRect());
        InvalidateRect(pButton->GetRect());
        UpdateWindow();
    }
}

// Decides in menu mode what a new highlight does to submenus. The open one is closed after a
// delay, or at once for a key; a new one is scheduled to open; the parent popup is told to keep
// this one open; and the element that opened this popup hears which item is highlighted.
// TrackMouse calls it only when the highlight has changed, so it is not run on every move.
void CZUDPRibbonPanelMenuBar::OnHighlightChanged(CZUDPBaseRibbonElement* pElement)
{
    if (!m_bMenuMode || m_pPanel == nullptr)
        return;
    CZUDPRibbonButton* pDropped = DYNAMIC_DOWNCAST(CZUDPRibbonButton, m_pPanel->GetDroppedDown());
    CZUDPPopupMenu* pPopup = GetPopupMenu();
    CZUDPBaseRibbonElement* pOpener = pPopup != nullptr ? pPopup->GetRibbonElement() : nullptr;

    if (pElement == nullptr) {
        // The mouse left the items: an open sub-popup stays as it is;
        // otherwise the opener hears that nothing is highlighted.
        if (pDropped == nullptr && pOpener != nullptr)
            pOpener->OnPopupItemHighlighted(this, nullptr);
        return;
    }

    CPoint ptCursor = CursorPos();
    if (m_hWnd != nullptr)
        ScreenToClient(&ptCursor);

    BOOL bChanged = pElement != pDropped;
    // A split item opens its submenu only from its menu part. With an item from 0 to 120 and a
    // menu part from 100 to 120, a cursor at x = 50 counts as a change although the item is the
    // same, and its open submenu is due to close; at x = 110 nothing changes.
    if (!bChanged && !pElement->m_rectMenu.IsRectEmpty() && !pElement->m_rectMenu.PtInRect(ptCursor))
        bChanged = TRUE;

    CZUDPRibbonButton* pButton = DYNAMIC_DOWNCAST(CZUDPRibbonButton, pElement);
    if (bChanged) {
        if (pDropped != nullptr && pDropped != m_pPendingClose) {
            const MSG* pMsg = CWnd::GetCurrentMessage();
            // A move by key closes the old submenu at once. Waiting for the timer is meant for the
            // mouse, which may cross other items on its way into the submenu.
            const BOOL bKey = pMsg != nullptr && pMsg->message == WM_KEYDOWN;
            if (g_customizeMode || bKey) {
                StopTimer(kCloseTimer);
                m_pPendingClose = nullptr;
                pDropped->ClosePopupMenu();
                if (pPopup != nullptr)
                    CZUDPPopupMenu::RegisterWithFrame(pPopup->RegistrationFrame(), pPopup);
            } else {
                m_pPendingClose = pDropped;
                // The close is due one millisecond before an open started now: a menu delay of 400
                // gives 399 here and 400 for the open timer, so the old submenu goes before the
                // new one comes. A delay of zero or less gives 0 for both.
                g_frameworkSeams.setTimer(m_hWnd, kCloseTimer, UINT(g_menuShowDelay > 0 ? g_menuShowDelay - 1 : 0),
                                          nullptr);
                pDropped->Redraw();
            }
        }
        if (pElement->HasMenu() && pButton != nullptr) {
            StopTimer(kOpenTimer);
            m_pPendingOpen = pButton;
            // The button's submenu is still open and only waiting to close, so it is kept instead
            // of being closed and opened again. No open timer is started for it.
            if (pButton == m_pPendingClose) {
                if (pButton->m_rectMenu.IsRectEmpty() || pButton->m_rectMenu.PtInRect(ptCursor)) {
                    KeepLingeringSubmenu();
                    m_pPendingOpen = nullptr;
                }
            } else {
                g_frameworkSeams.setTimer(m_hWnd, kOpenTimer, UINT(g_menuShowDelay > 0 ? g_menuShowDelay : 0),
                                          nullptr);
            }
        }
        // The mouse is inside this sub-popup: the parent keeps it open.
        if (pPopup != nullptr && pOpener != nullptr) {
            CZUDPRibbonPanelMenu* pParent = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenu, pPopup->FindParentMenu());
            if (pParent != nullptr && IsLiveWindow(pParent) &&
                pParent->m_wndPanelBar.m_pPendingClose == pOpener)
                pParent->m_wndPanelBar.KeepLingeringSubmenu();
        }
        if (pOpener != nullptr)
            pOpener->OnPopupItemHighlighted(this, pElement);
    } else if (pElement == m_pPendingClose) {
        m_pPendingClose = nullptr;
        StopTimer(kCloseTimer);
    }
}

void CZUDPRibbonPanelMenuBar::OnTimer(UINT_PTR nIDEvent)
{
    DropStaleElements();
    CPoint ptCursor = CursorPos();
    ScreenToClient(&ptCursor);
    const HWND hWnd = m_hWnd;
    switch (nIDEvent) {
    case kOpenTimer: {
        StopTimer(kOpenTimer);
        // The tip goes off the screen (switching the control off would
        // keep every later tip away).
        PopToolTip();
        // The cursor is back on the button whose submenu was waiting to close, so that submenu is
        // left open and no other one is opened over it.
        if (m_pPendingClose != nullptr && m_pPendingClose->GetRect().PtInRect(ptCursor))
            return;
        CloseLingeringSubmenu();
        if (!::IsWindow(hWnd))
            return;
        CZUDPRibbonButton* pOpen = m_pPendingOpen;
        m_pPendingOpen = nullptr;
        // Closing the old submenu can change the content, and the mouse may have moved on during
        // the delay. The button is opened only if it still belongs to the content and is still
        // highlighted.
        if (pOpen != nullptr && ContentHolds(pOpen) && pOpen->IsHighlighted())
            pOpen->OpenMenu();
        return;
    }
    case kCloseTimer:
        StopTimer(kCloseTimer);
        // The timer is stopped first so that it fires once. With the cursor over the button again,
        // its submenu stays open.
        if (m_pPendingClose != nullptr && !m_pPendingClose->GetRect().PtInRect(ptCursor)) {
            CZUDPRibbonButton* pButton = m_pPendingClose;
            m_pPendingClose = nullptr;
            pButton->ClosePopupMenu();
            if (!::IsWindow(hWnd))
                return;
            if (CZUDPPopupMenu* pPopup = GetPopupMenu())
                CZUDPPopupMenu::RegisterWithFrame(pPopup->RegistrationFrame(), pPopup);
        }
        return;
    case kAccessibilityTimer: {
        StopTimer(kAccessibilityTimer);
        CRect rectClient;
        GetClientRect(&rectClient);
        if (!rectClient.PtInRect(ptCursor))
            return;
        const int nIndex = HitTestIndex(ptCursor);
        CZUDPBaseRibbonElement* pElement = HitTestElement(ptCursor);
        if (nIndex < 0 || pElement == nullptr)
            return;
        // The record is filled before the event is sent, because clients read it when the event
        // arrives. Child ids start at 1, so the element at index 0 is announced as child 1.
        m_accessibleInfo.Clear();
        pElement->FillAccessibilityData(this, m_accessibleInfo);
        g_uiEnvironment.NotifyAccessibilityEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_CLIENT, nIndex + 1);
        return;
    }
    case kAutoRepeatTimer:
        if (m_pAutoRepeatElement == nullptr || !m_rectAutoRepeat.PtInRect(ptCursor)) {
            StopAutoRepeat();
            return;
        }
        // Leaving the rectangle of the press ends the repeat for good. If the cursor is still in
        // it but the element has moved away, only this tick is skipped and the timer keeps
        // running.
        if (m_pAutoRepeatElement->GetRect().PtInRect(ptCursor)) {
            // The element ends the repeat by returning FALSE, but its action may also have
            // destroyed the popup, so the window is tested before the bar's fields are reset.
            if (!m_pAutoRepeatElement->OnAutoRepeat()) {
                if (::IsWindow(hWnd))
                    StopAutoRepeat();
            }
        }
        return;
    default:
        CZUDPPopupMenuBar::OnTimer(nIDEvent);
    }
}

// ---------------------------------------------------------------------------
// Element click

void CZUDPRibbonPanelMenuBar::OnElementClick(CZUDPRibbonButton* pButton)
{
    if (pButton == nullptr)
        return;
    // The element's state is reset and redrawn before the command is sent, since the bar and the
    // element may not exist afterwards.
    pButton->m_bIsPressed = FALSE;
    pButton->m_bIsHighlighted = FALSE;
    if (m_hWnd != nullptr && !pButton->GetRect().IsRectEmpty())
        RedrawWindow(pButton->GetRect(), nullptr, RDW_INVALIDATE | RDW_ERASE);
    // The gallery may close this popup while it takes the click: after
    // that nothing of the bar or the element is touched.
    const HWND hBar = m_hWnd;
    if (GalleryTakesClick(pButton) || (hBar != nullptr && !::IsWindow(hBar)))
        return;
    CZUDPPopupMenu* pPopup = GetPopupMenu();
    // The popup's handle is taken before the command runs. Afterwards it alone tells whether
    // pPopup may still be used.
    const HWND hPopup = pPopup != nullptr ? pPopup->m_hWnd : nullptr;
    const BOOL bSent = pButton->NotifyCommand(TRUE);
    // A floaty stays up after a command (its own code decides when it
    // goes); one shown with a context menu starts fading from now on.
    if (m_bFloatyMode) {
        if (auto* pFloaty = DYNAMIC_DOWNCAST(CZUDPRibbonFloaty, pPopup); pFloaty != nullptr && IsLiveWindow(hPopup))
            pFloaty->ExitContextMenuMode();
        return;
    }
    if (!IsLiveWindow(hPopup))
        return;
    if (bSent) {
        // A command that was sent closes the whole chain of menus: the parent is marked to close
        // with its child. This has to happen before DestroyWindow, after which the popup can no
        // longer be asked for its parent. When nothing was sent, only this popup closes.
        CZUDPRibbonPanelMenu* pParent = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenu, pPopup->FindParentMenu());
        if (pParent != nullptr && IsLiveWindow(pParent))
            pParent->SetCloseWithChild(TRUE);
    }
    pPopup->DestroyWindow();
}

// ---------------------------------------------------------------------------
// Context menu and keys

void CZUDPRibbonPanelMenuBar::OnContextMenu(CWnd* pWnd, CPoint point)
{
    (void)pWnd;
    CZUDPPopupMenu* pPopup = GetPopupMenu();
    if (pPopup != nullptr) {
        CZUDPBaseRibbonElement* pOpener = pPopup->GetRibbonElement();
        CZUDPRibbonPanel* pOpenerPanel = pOpener != nullptr ? pOpener->GetParentPanel() : nullptr;
        // A popup opened from an element of a toolbar panel, such as a floaty's drop-down, shows
        // no context menu.
        if (pOpenerPanel != nullptr && pOpenerPanel->m_bToolbarMode)
            return;
    }
    StopAutoRepeat();
    if (!AllowsContextMenu() || !m_bAllowContextMenu || (m_bFloatyMode && !m_bSingleRowMode) ||
        IsKeyDownNow(VK_LBUTTON))
        return;
    const HWND hWnd = m_hWnd;
    CloseDroppedDown();
    if (!::IsWindow(hWnd))
        return;
    // Without this a submenu still waiting to open could appear on top of the context menu.
    StopTimer(kOpenTimer);
    // The point (-1, -1) is how Windows marks a context menu asked for by key, and HandleKey
    // passes the same value. The menu then appears at the focused element's top-left corner;
    // without a focused element none is shown.
    if (point == CPoint(-1, -1)) {
        if (CZUDPBaseRibbonElement* pFocused = GetFocused()) {
            CPoint ptScreen = pFocused->GetRect().TopLeft();
            ClientToScreen(&ptScreen);
            ShowElementContextMenu(pFocused, ptScreen);
        }
        return;
    }
    CPoint ptClient = point;
    ScreenToClient(&ptClient);
    ShowElementContextMenu(HitTestElement(ptClient), point);
}

BOOL CZUDPRibbonPanelMenuBar::GalleryTakesClick(CZUDPRibbonButton* pButton)
{
    CZUDPRibbonPaletteButton* pGallery = m_pPanel != nullptr ? m_pPanel->GetPaletteButton() : nullptr;
    // TRUE means that the gallery has dealt with the click, and OnElementClick then sends no
    // command of its own. Popups without a gallery give FALSE.
    return pGallery != nullptr && pGallery->OnClickSubItem(pButton, this);
}

void CZUDPRibbonPanelMenuBar::CreateGalleryScrollBar()
{
    CRect rectClient;
    GetClientRect(&rectClient);
    if (!m_wndGalleryScrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, rectClient, this, kGalleryScrollBarId))
        return;
    // The panel reads the scroll range and sets the position through this handle, which it tests
    // with IsWindow each time; the scroll bar itself stays a member of this bar.
    if (m_pPanel != nullptr)
        m_pPanel->m_hwndGalleryScrollBar = m_wndGalleryScrollBar.GetSafeHwnd();
}

void CZUDPRibbonPanelMenuBar::ShowElementContextMenu(CZUDPBaseRibbonElement* pElement, CPoint ptScreen)
{
    CZUDPRibbonBar* pRibbon = GetRibbonBar();
    if (IsLiveWindow(pRibbon))
        pRibbon->ShowElementContextMenu(this, ptScreen, pElement);
}

BOOL CZUDPRibbonPanelMenuBar::RunPendingFirstUpdate()
{
    // A person types on at their own pace: whether the program went idle
    // between two keys must not decide what the second one does.
    if (!m_bSelectFirstOnUpdate || !IsWindowVisible())
        return TRUE;
    // The first update is forced before the key is handled, so that key-tip mode has already been
    // entered and the key means the same however fast it was typed. FALSE comes back only when the
    // update has destroyed the window, and HandleKey then reports the key as taken.
    const HWND hWnd = m_hWnd;
    UpdateItemsFromTarget(TRUE);
    return ::IsWindow(hWnd);
}

BOOL CZUDPRibbonPanelMenuBar::EnterKeyTips()
{
    CZUDPRibbonBar* pRibbon = GetRibbonBar();
    CObject* pContent = m_pCategory != nullptr ? static_cast<CObject*>(m_pCategory) : m_pPanel;
    if (!IsLiveWindow(pRibbon) || pContent == nullptr || !IsWindowVisible())
        return FALSE;
    // Navigation starts here at once, so the flag that would make the next UpdateCmdUI start it
    // again is cleared.
    m_bKeyboardOpened = TRUE;
    m_bSelectFirstOnUpdate = FALSE;
    return pRibbon->EnterKeyTipMode(pContent);
}

// Keys are offered in a fixed order: the pending first update, the context menu keys, the ribbon's
// key tips, then the panel or the category. TRUE can mean that the popup is gone, so a caller must
// not touch the bar after it.
BOOL CZUDPRibbonPanelMenuBar::HandleKey(UINT nChar)
{
    // Home is also what the element that opened the popup sends it at once
    // to select its first element: that one is not a key typed ahead.
    if (nChar != VK_HOME && !RunPendingFirstUpdate())
        return TRUE;
    const BOOL bShift = IsKeyDown(VK_SHIFT);
    if ((nChar == VK_F10 && bShift) || nChar == VK_APPS) {
        OnContextMenu(this, CPoint(-1, -1));
        return TRUE;
    }
    CZUDPRibbonBar* pRibbon = GetRibbonBar();
    if (IsLiveWindow(pRibbon) && RibbonTakesKeyTipKey(pRibbon, nChar, GetPopupMenu()))
        return TRUE;
    CZUDPDisableMenuAnimation noAnimation;
    if (m_pPanel != nullptr)
        return m_pPanel->HandleKey(nChar);
    if (m_pCategory != nullptr)
        return m_pCategory->HandleKey(nChar);
    return FALSE;
}

BOOL CZUDPRibbonPanelMenuBar::PreTranslateMessage(MSG* pMsg)
{
    // Tab is taken here, before the message is dispatched, because it may be addressed to a child
    // control such as an edit, which would otherwise receive it in place of the bar.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
        if (HandleKey(VK_TAB))
            return TRUE;
    }
    if (pMsg->message == WM_LBUTTONDOWN) {
        // A press while a ribbon edit has the focus: the edit learns where
        // (it may give the focus up).
        CZUDPRibbonEditCtrl* pEditCtrl = CZUDPRibbonEditCtrl::FromFocus();
        if (pEditCtrl != nullptr && pEditCtrl->GetOwnerEdit() != nullptr) {
            CPoint pt = CursorPos();
            ScreenToClient(&pt);
            const HWND hWnd = m_hWnd;
            pEditCtrl->GetOwnerEdit()->OnClickOutside(pt);
            // TRUE keeps the message from being dispatched to a window that no longer exists.
            if (!::IsWindow(hWnd))
                return TRUE;
        }
    }
    return CZUDPPopupMenuBar::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------
// Tooltips

void CZUDPRibbonPanelMenuBar::CreateRibbonToolTip()
{
    if (m_bFloatyMode && !m_bSingleRowMode)
        return;
    if (!CZUDPToolTipProvider::CreateToolTipCtrl(m_pToolTip, this, TIPKIND_RIBBON) || m_pToolTip == nullptr)
        return;
    m_pToolTip->SetMaxTipWidth(640);
    CRect rectClient;
    GetClientRect(&rectClient);
    // One tool covers the whole client area and asks for its text each time it is shown;
    // OnNeedTipText finds the element under the cursor then. OnSize has to keep the tool's
    // rectangle equal to the client area, or elements in the added part would get no tips.
    m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACKA, &rectClient, kToolId);
}

int CZUDPRibbonPanelMenuBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CZUDPPopupMenuBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    CreateRibbonToolTip();
    if (IsGalleryPopup())
        CreateGalleryScrollBar();
    CZUDPRibbonBar* pRibbon = GetRibbonBar();
    // A popup opened during key-tip navigation selects its first element, but only on the first
    // command update, when the elements know whether they are enabled.
    if (IsLiveWindow(pRibbon) && pRibbon->GetKeyTipLevel() >= 0) {
        m_bKeyboardOpened = TRUE;
        m_bSelectFirstOnUpdate = TRUE;
    }
    // HandleMouseMove measures from this position to ignore small movements right after opening.
    m_ptOpenCursor = CursorPos();
    return 0;
}

LRESULT CZUDPRibbonPanelMenuBar::OnUpdateToolTips(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    if ((wParam & TIPKIND_RIBBON) != 0)
        CreateRibbonToolTip();
    return 0;
}

void CZUDPRibbonPanelMenuBar::OnSize(UINT nType, int cx, int cy)
{
    CZUDPPopupMenuBar::OnSize(nType, cx, cy);
    if (m_pToolTip != nullptr && IsLiveWindow(m_pToolTip)) {
        CRect rectClient(0, 0, cx, cy);
        m_pToolTip->SetToolRect(this, kToolId, &rectClient);
    }
}

void CZUDPRibbonPanelMenuBar::OnDestroy()
{
    StopTimer(kOpenTimer);
    StopTimer(kCloseTimer);
    StopTimer(kAccessibilityTimer);
    StopAutoRepeat();
    // The bar is a member of the popup and outlives its window, so the pointers are cleared along
    // with the timers.
    m_pPendingClose = nullptr;
    m_pPendingOpen = nullptr;
    CZUDPToolTipProvider::DestroyToolTipCtrl(m_pToolTip);
    CZUDPPopupMenuBar::OnDestroy();
}

BOOL CZUDPRibbonPanelMenuBar::OnNeedTipText(UINT id, NMHDR* pNMH, LRESULT* pResult)
{
    (void)id;
    // The tooltip reads the text through the pointer after this method has returned, so the string
    // has to outlive the call.
    static CString s_strTipText;
    if (pNMH == nullptr || m_pToolTip == nullptr || pNMH->hwndFrom != m_pToolTip->GetSafeHwnd())
        return FALSE;
    // While another popup is the active one, such as an open submenu, this bar shows no tips over
    // it.
    if (g_activePopupMenu != nullptr && g_activePopupMenu != GetPopupMenu())
        return FALSE;
    if (pResult != nullptr)
        *pResult = 0;

    CZUDPRibbonBar* pRibbon = GetRibbonBar();
    if (!IsLiveWindow(pRibbon))
        pRibbon = nullptr;
    CPoint ptCursor = CursorPos();
    ScreenToClient(&ptCursor);
    CZUDPBaseRibbonElement* pElement = HitTestElement(ptCursor);
    const BOOL bSpecial = m_pPanel != nullptr && m_pPanel->IsSpecialPanel();
    // TRUE without a text means that the request was handled and there is nothing to show.
    if (pElement == nullptr || (bSpecial && pElement->HasMenu()))
        return TRUE;
    s_strTipText = pElement->GetToolTipText();
    if (s_strTipText.IsEmpty())
        return TRUE;
    NMTTDISPINFOA* pInfo = reinterpret_cast<NMTTDISPINFOA*>(pNMH);
    pInfo->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(s_strTipText));
    pInfo->hinst = nullptr;

    if (CZUDPToolTipCtrl* pTip = DYNAMIC_DOWNCAST(CZUDPToolTipCtrl, m_pToolTip)) {
        if (pRibbon != nullptr)
            pTip->SetFixedWidth(CZUDPRibbonBar::kToolTipWidthRegular, CZUDPRibbonBar::kToolTipWidthLargeImage);
        pTip->SetDescription(pElement->GetDescription());
        pTip->SetHotRibbonButton(DYNAMIC_DOWNCAST(CZUDPRibbonButton, pElement));
        // Outside menus the tip is set against the popup's lower edge and lined up with the
        // element's left side, so it does not cover neighbouring elements. An element whose left
        // edge is at x = 340 on the screen, in a popup ending at y = 260, gets its tip at (340,
        // 260).
        if (!m_bMenuMode && !bSpecial) {
            CRect rectWindow;
            GetPopupMenu() != nullptr ? GetPopupMenu()->GetWindowRect(&rectWindow) : GetWindowRect(&rectWindow);
            CPoint ptLeft = pElement->GetRect().TopLeft();
            ClientToScreen(&ptLeft);
            pTip->SetFixedPosition(ptLeft.x, rectWindow.bottom);
        }
    }
    // The tip is raised above other windows without being activated, so the keyboard stays where
    // it is.
    if (m_bKeyboardOpened)
        m_pToolTip->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Command state and accessibility

CWnd* CZUDPRibbonPanelMenuBar::GetCommandTarget() const
{
    // An element's command goes to its ribbon's parent (NotifyCommand), not
    // to the window the popup was shown for: the elements' states follow
    // the handlers there.
    CZUDPRibbonBar* pRibbon = GetRibbonBar();
    CWnd* pParent = IsLiveWindow(pRibbon) ? pRibbon->GetParent() : nullptr;
    return pParent != nullptr ? pParent : CZUDPPopupMenuBar::GetCommandTarget();
}

void CZUDPRibbonPanelMenuBar::UpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CZUDPRibbonCmdUI cmdUI;
    cmdUI.m_pOther = this;
    if (m_pCategory != nullptr)
        m_pCategory->FillCommandStates(&cmdUI, pTarget, bDisableIfNoHndler);
    else if (m_pPanel != nullptr)
        m_pPanel->FillCommandStates(&cmdUI, pTarget, bDisableIfNoHndler);
    // The element controls took their states with their elements above
    // (greyed without a handler); the bar's other child windows are the
    // popup's own, the gallery's scroll bar, which no command greys: only
    // handlers update them.
    UpdateDialogControls(pTarget, FALSE);

    // Runs once, on the first full update after the popup was opened by key. If a drop-down is
    // already open in the panel, key-tip mode is not entered, since it would take the keys away
    // from it; the flag is cleared in either case.
    if (bDisableIfNoHndler && m_bSelectFirstOnUpdate) {
        if (m_pPanel == nullptr || m_pPanel->GetDroppedDown() == nullptr) {
            CZUDPRibbonBar* pRibbon = GetRibbonBar();
            if (IsLiveWindow(pRibbon))
                pRibbon->EnterKeyTipMode(m_pCategory != nullptr ? static_cast<CObject*>(m_pCategory) : m_pPanel);
        }
        m_bSelectFirstOnUpdate = FALSE;
        CZUDPPopupMenu::RefreshAllShadows();
    }
}

BOOL CZUDPRibbonPanelMenuBar::UpdateAccessibilityData(long nChildId)
{
    // The record is emptied first, so a failed request leaves no data of an earlier element
    // behind. Child ids start at 1: id 3 reads element 2. Ids below 1 and category popups are
    // refused.
    m_accessibleInfo.Clear();
    if (m_pPanel == nullptr || m_pCategory != nullptr || nChildId < 1)
        return FALSE;
    CZUDPBaseRibbonElement* pElement = m_pPanel->GetElement(int(nChildId - 1));
    if (pElement == nullptr)
        return FALSE;
    return pElement->FillAccessibilityData(this, m_accessibleInfo);
}

// ===========================================================================
// CZUDPRibbonPanelMenu

BEGIN_MESSAGE_MAP(CZUDPRibbonPanelMenu, CZUDPPopupMenu)
    ON_WM_KEYDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CZUDPRibbonPanelMenu::CZUDPRibbonPanelMenu() = default;

CZUDPRibbonPanelMenu::CZUDPRibbonPanelMenu(CZUDPRibbonBar* pRibbonBar, const CZUDPRibbonElementArray& elements,
                                           BOOL bToolbarMode)
    : m_wndPanelBar(pRibbonBar, elements, bToolbarMode)
{
}

CZUDPRibbonPanelMenu::CZUDPRibbonPanelMenu(CZUDPRibbonPanel* pSourcePanel) : m_wndPanelBar(pSourcePanel) {}

CZUDPRibbonPanelMenu::CZUDPRibbonPanelMenu(CZUDPRibbonCategory* pSourceCategory, CSize size)
    : m_wndPanelBar(pSourceCategory, size)
{
}

CZUDPRibbonPanelMenu::~CZUDPRibbonPanelMenu() = default;

BOOL CZUDPRibbonPanelMenu::IsClosedWithChild() const
{
    return m_bCloseWithChild || (m_wndPanelBar.m_pPanel != nullptr && m_wndPanelBar.m_pPanel->IsSpecialPanel());
}

BOOL CZUDPRibbonPanelMenu::PassesOutsideClick() const
{
    return m_wndPanelBar.m_bFloatyMode && !m_wndPanelBar.m_bSingleRowMode;
}

BOOL CZUDPRibbonPanelMenu::CanScrollUp() const { return m_wndPanelBar.GetFirstVisibleRow() > 0; }

BOOL CZUDPRibbonPanelMenu::CanScrollDown() const
{
    // The overflow mark belongs to the panel's layout, so after a row step the content has to be
    // laid out again before this is asked for the next one.
    return m_wndPanelBar.m_pPanel == nullptr || m_wndPanelBar.m_pPanel->m_bMenuOverflow;
}

void CZUDPRibbonPanelMenu::DrawMenuFrame(CDC* pDC)
{
    CZUDPPopupMenu::DrawMenuFrame(pDC);
    m_wndPanelBar.DrawFrameHook(pDC);
}

int CZUDPRibbonPanelMenu::BorderWidth() const
{
    if (m_wndPanelBar.m_bMenuMode)
        return CZUDPPopupMenu::BorderWidth();
    return CZUDPVisualManager::GetActiveManager()->GetRibbonPanelMenuBorderSize(
        const_cast<CZUDPRibbonPanelMenuBar*>(&m_wndPanelBar));
}

void CZUDPRibbonPanelMenu::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const HWND hWnd = m_hWnd;
    // FALSE does not prove that the popup still exists, so the window is tested before the base
    // class gets the key. Right on an item with a submenu, for one, opens the submenu and still
    // returns FALSE.
    if (m_wndPanelBar.HandleKey(nChar))
        return;
    if (::IsWindow(hWnd))
        CZUDPPopupMenu::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CZUDPRibbonPanelMenu::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    (void)nFlags;
    (void)pt;
    const HWND hWnd = m_hWnd;
    // Only whole wheel notches count: a delta of 360 gives three steps, and one of 60 gives none
    // and is not saved for the next message.
    int nSteps = std::abs(zDelta) / WHEEL_DELTA;
    for (int i = 0; i < nSteps && ::IsWindow(hWnd); ++i) {
        const BOOL bUp = zDelta > 0;
        // A popup that cannot scroll as a whole passes the step to its gallery's scroll bar, as if
        // the bar's arrow had been clicked.
        if (!CanScrollUp() && !CanScrollDown()) {
            if (m_wndPanelBar.m_wndGalleryScrollBar.GetSafeHwnd() != nullptr)
                m_wndPanelBar.SendMessage(WM_VSCROLL, bUp ? SB_LINEUP : SB_LINEDOWN,
                                          LPARAM(m_wndPanelBar.m_wndGalleryScrollBar.GetSafeHwnd()));
            continue;
        }
        const int nRow = m_wndPanelBar.GetFirstVisibleRow();
        if (bUp && CanScrollUp())
            m_wndPanelBar.SetFirstVisibleRow(nRow - 1);
        else if (!bUp && CanScrollDown())
            m_wndPanelBar.SetFirstVisibleRow(nRow + 1);
        else
            continue;
        // Each step lays the content out again before the next one, so that CanScrollDown is
        // answered for the new position and the loop stops moving at the end.
        m_wndPanelBar.PositionButtons();
        ArrangeMenuBar();
        m_wndPanelBar.Invalidate();
    }
    return TRUE;
}

void CZUDPRibbonPanelMenu::OnLButtonDown(UINT nFlags, CPoint point)
{
    const HWND hWnd = m_hWnd;
    CZUDPPopupMenu::OnLButtonDown(nFlags, point);
    if (!::IsWindow(hWnd))
        return;
    CZUDPRibbonPanel* pPanel = m_wndPanelBar.m_pPanel;
    if (pPanel != nullptr && pPanel->IsSpecialPanel() && m_wndPanelBar.GetSafeHwnd() != nullptr) {
        CPoint ptBar = point;
        // The press arrives in the popup's coordinates, while the panel works in the bar's. With
        // the bar 3 pixels in from the popup's corner, (10, 10) becomes (7, 7).
        MapWindowPoints(&m_wndPanelBar, &ptBar, 1);
        pPanel->OnMouseDown(ptBar);
    }
}

void CZUDPRibbonPanelMenu::OnDestroy()
{
    // All of this is read before the base class takes the window down, because the child windows
    // that could hold the focus are gone afterwards.
    const BOOL bCategory = m_wndPanelBar.m_pCategory != nullptr;
    CZUDPRibbonBar* pRibbon = m_wndPanelBar.GetRibbonBar();
    const HWND hFocus = ::GetFocus();
    const BOOL bFocusInside = hFocus != nullptr && (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus));
    CZUDPPopupMenu::OnDestroy();
    // Windows would not choose the right window for the keys once the focused one is destroyed.
    // The focus goes to the main window, or to the ribbon's top-level window if there is none, and
    // only when it was inside this popup.
    if (bCategory && bFocusInside) {
        CWinApp* pApp = AfxGetApp();
        CWnd* pMain = pApp != nullptr ? pApp->m_pMainWnd : nullptr;
        if (IsLiveWindow(pMain))
            pMain->SetFocus();
        else if (IsLiveWindow(pRibbon) && pRibbon->GetTopLevelParent() != nullptr)
            pRibbon->GetTopLevelParent()->SetFocus();
    }
}
