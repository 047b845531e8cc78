/*
 * Lays out, draws and drives one ribbon page: a row of panels, the tab that selects the page and
 * the two buttons that scroll it. A change of contents drops the cached widths, where -1 means not
 * known, and asks the bar for a layout. RecalcLayout then has the panels work out their size
 * steps, narrows panels until the row fits, places them and updates the scroll buttons. Drawing,
 * hit testing and keyboard focus rely on the rectangles that this pass leaves behind, and an empty
 * rectangle marks a part that is not shown. Mouse, key and search calls go to the scroll buttons
 * or panels, while the tab switches, minimizes or drops down the page through the ribbon bar.
 */
#include "ui/ribbon/ZUDPRibbonCategory.h"

#include "framework/win/DC.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPWnd.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonMeasureDC.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonPopups.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CZUDPRibbonCategory, CObject)

namespace {

// Gaps of the panel row inside the category rectangle.
const int kCategoryInset = 4;       // left and right of the row
const int kCategoryTopGap = 3;      // above the panels
const int kCategoryBottomGap = 4;   // below the panels
const int kHiddenEdge = 8;          // a panel within this of an edge is not shown
const int kStackedTop = 6;          // stacked layout: above the first panel
const int kStackedCaptionRoom = 16; // stacked layout: added to each panel's height
const int kStackedGap = 8;          // stacked layout: between panels

// Layout sums and positions must use the same gap, so both take it from here. Without an active
// visual manager the gap is 2.
int PanelSpacing(CZUDPRibbonCategory* pCategory)
{
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    return pManager != nullptr ? pManager->GetRibbonPanelSpacing(pCategory) : 2;
}

// A panel whose steps are not computed yet reports 0 of them; the clamp keeps the index at 0
// instead of -1.
int LastStep(const CZUDPRibbonPanel* pPanel) { return std::max(0, pPanel->GetSizeStepCount() - 1); }

// The last size step is the collapsed form. Flag and index are set together because FitsWidth
// derives the flag from the index, and the two would disagree if just one changed.
void RequestCollapse(CZUDPRibbonPanel* pPanel)
{
    pPanel->m_bCollapseRequested = TRUE;
    pPanel->m_nSizeIndex = LastStep(pPanel);
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

CZUDPRibbonCategory::CZUDPRibbonCategory() { CommonInit(nullptr, nullptr, 0, 0, CSize(0, 0), CSize(0, 0)); }

CZUDPRibbonCategory::CZUDPRibbonCategory(CZUDPRibbonBar* pBar, LPCTSTR lpszName, UINT nSmallImagesResID,
                                         UINT nLargeImagesResID, CSize sizeSmallImage, CSize sizeLargeImage)
{
    CommonInit(pBar, lpszName, nSmallImagesResID, nLargeImagesResID, sizeSmallImage, sizeLargeImage);
}

// Shared by both constructors. The bar is attached first and the images are loaded after it, so
// AttachCategory sees a category that has neither name nor images yet.
void CZUDPRibbonCategory::CommonInit(CZUDPRibbonBar* pBar, LPCTSTR lpszName, UINT nSmallImagesResID,
                                     UINT nLargeImagesResID, CSize sizeSmallImage, CSize sizeLargeImage)
{
    SetParentRibbonBar(pBar);
    SetName(lpszName);

    struct Strip {
        CZUDPToolBarImages& images;
        UINT nResID;
        CSize size;
        int nDesigned;  // the size the library's own strips are drawn at
    };
    const Strip strips[] = {{m_smallImages, nSmallImagesResID, sizeSmallImage, 16},
                            {m_largeImages, nLargeImagesResID, sizeLargeImage, 32}};
    const double dScale = g_uiEnvironment.GetDpiScale();
    for (const Strip& strip : strips) {
        // A size with a zero or negative side is ignored and the strip keeps the image size it
        // has.
        if (strip.size.cx > 0 && strip.size.cy > 0)
            strip.images.SetImageSize(strip.size);
        // The load is part of the condition and comes before the scale test, so it runs at any
        // DPI. Just the resampling depends on what follows: at scale 1.5 a 16 x 16 small strip is
        // resampled by 1.5, while one given as 20 x 20 stays as loaded.
        if (strip.nResID != 0 && strip.images.LoadFromResourceId(strip.nResID) && dScale != 1.0 &&
            strip.size == CSize(strip.nDesigned, strip.nDesigned))
            strip.images.ResampleByScale(dScale);
    }

    // The tab and the scroll buttons are members and reach the page through this back pointer; a
    // scroll button without it does nothing on a click.
    m_Tab.SetParentCategory(this);
    m_ScrollLeft.SetParentCategory(this);
    m_ScrollRight.SetParentCategory(this);
    m_ScrollLeft.m_bIsLeft = TRUE;
    m_nScrollOffset = 0;
    // -1 stands for no recorded activation; the tab's double-click test skips its time check then.
    m_nActivationTime = -1;
}

CZUDPRibbonCategory::~CZUDPRibbonCategory()
{
    // Popups and quick-access copies showing anything of the category go
    // before its panels and images do.
    RibbonSourceCategoryGoing(this);
    // The panels go while the bar pointer is still set, so that RemovePanel can tell the bar about
    // each one before deleting it.
    RemoveAllPanels();
    // Out of the list before they are deleted (the panel's RemoveAll says
    // why).
    CZUDPRibbonElementArray going;
    going.Append(m_arElements);
    m_arElements.RemoveAll();
    for (INT_PTR i = 0; i < going.GetSize(); ++i)
        delete going[i];
    if (m_pParentRibbonBar != nullptr)
        m_pParentRibbonBar->OnCategoryRemoved(this);
}

void CZUDPRibbonCategory::Serialize(CArchive& ar) { (void)ar; }

// Moves the category from one bar to another: detached from the old, then attached to the new.
// Passing the present bar returns at once, so the category is not attached twice. The pointer is
// changed before AttachCategory runs, so the bar already finds itself as the parent.
void CZUDPRibbonCategory::SetParentRibbonBar(CZUDPRibbonBar* pBar)
{
    if (pBar == m_pParentRibbonBar)
        return;
    if (m_pParentRibbonBar != nullptr)
        m_pParentRibbonBar->DetachCategory(this);
    m_pParentRibbonBar = pBar;
    if (pBar != nullptr)
        pBar->AttachCategory(this);
}

// Splits one string into the shown name and the tab's keys. "&Home" gives the name "Home" and the
// key "H"; "Cut && &Paste" gives "Cut & Paste" and "P"; "&Home\nZ1" gives "Home" and "Z1". Null
// counts as an empty string.
void CZUDPRibbonCategory::SetName(LPCTSTR lpszName)
{
    CString strText = lpszName != nullptr ? lpszName : "";
    // A line feed ends the name; what follows it is the tab's keys.
    CString strKeysAfterFeed;
    const int nFeed = strText.Find('\n');
    if (nFeed >= 0) {
        strKeysAfterFeed = strText.Mid(nFeed + 1);
        strText = strText.Left(nFeed);
    }

    // "&x" makes x a key and drops the '&'; "&&" stands for one '&' and
    // is no key.
    CString strName, strKeys;
    for (int i = 0; i < strText.GetLength(); ++i) {
        const TCHAR ch = strText[i];
        if (ch != '&') {
            strName += ch;
            continue;
        }
        // A single '&' at the very end has no character to mark and is dropped.
        if (i + 1 >= strText.GetLength())
            break;
        const TCHAR chNext = strText[++i];
        strName += chNext;
        if (chNext != '&')
            strKeys += chNext;
    }
    m_strName = strName;
    // A line feed decides by its presence, not by what follows it: "&Home\n" leaves the tab
    // without keys, although the '&' marked H.
    m_Tab.SetKeys(nFeed >= 0 ? (LPCTSTR)strKeysAfterFeed : (LPCTSTR)strKeys, "");
}

// ---------------------------------------------------------------------------
// Panels and elements

CZUDPRibbonPanel* CZUDPRibbonCategory::AddPanel(LPCTSTR lpszName, HICON hIcon, BOOL bDestroyIcon)
{
    // A null name creates nothing, and the caller gets null back.
    if (lpszName == nullptr)
        return nullptr;
    CZUDPRibbonPanel* pPanel = new CZUDPRibbonPanel(lpszName, hIcon, bDestroyIcon);
    AddPanel(pPanel);
    return pPanel;
}

// Takes ownership: RemovePanel deletes the panel. A panel already in the row is refused, since a
// second entry would be deleted a second time.
void CZUDPRibbonCategory::AddPanel(CZUDPRibbonPanel* pPanel)
{
    if (pPanel == nullptr || GetPanelIndex(pPanel) >= 0)
        return;
    pPanel->SetParentCategory(this);
    m_arPanels.Add(pPanel);
    OnContentsChanged();
}

CZUDPRibbonPanel* CZUDPRibbonCategory::GetPanel(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_arPanels.GetSize() ? m_arPanels[nIndex] : nullptr;
}

int CZUDPRibbonCategory::GetPanelIndex(const CZUDPRibbonPanel* pPanel) const
{
    for (int i = 0; i < GetPanelCount(); ++i) {
        if (m_arPanels[i] == pPanel)
            return i;
    }
    return -1;
}

// The panel leaves the array first, so nothing called from here on can find it through the
// category. The bar is told while the object still exists and can drop its pointers to it; the
// delete comes after that.
BOOL CZUDPRibbonCategory::RemovePanel(int nIndex)
{
    CZUDPRibbonPanel* pPanel = GetPanel(nIndex);
    if (pPanel == nullptr)
        return FALSE;
    m_arPanels.RemoveAt(nIndex);
    if (m_pParentRibbonBar != nullptr)
        m_pParentRibbonBar->OnPanelRemoved(pPanel);
    delete pPanel;
    OnContentsChanged();
    return TRUE;
}

void CZUDPRibbonCategory::RemoveAllPanels()
{
    while (GetPanelCount() > 0)
        RemovePanel(GetPanelCount() - 1);
}

// Takes ownership of an element that belongs to the category itself and to no panel. It gets no
// place in the panel row, but searches and collections by command reach it; the destructor deletes
// it.
void CZUDPRibbonCategory::AddElement(CZUDPBaseRibbonElement* pElement)
{
    if (pElement == nullptr)
        return;
    pElement->SetParentCategory(this);
    m_arElements.Add(pElement);
    OnContentsChanged();
}

// The order is a list of panel indexes, each narrowing its panel by one step; a -1 after an index
// collapses that panel at once. So {2, 0, -1} narrows panel 2 by a step and then collapses panel
// 0. Forgetting the last width makes the next RecalcLayout reduce the row anew.
void CZUDPRibbonCategory::SetCollapseOrder(const CArray<int, int>& order)
{
    m_arCollapseOrder.RemoveAll();
    for (INT_PTR i = 0; i < order.GetSize(); ++i)
        m_arCollapseOrder.Add(order[i]);
    m_nLastCategoryWidth = -1;
}

// ---------------------------------------------------------------------------
// Activation

void CZUDPRibbonCategory::SetActive(BOOL bActive)
{
    // Brought to TRUE or FALSE so that the comparison with the stored flag holds for other nonzero
    // values too.
    bActive = bActive ? TRUE : FALSE;
    if (m_bIsActive == bActive)
        return;
    // On a minimized ribbon just the flag changes: expanding the ribbon or touching the panels'
    // controls would bring up a row that is meant to stay hidden.
    if (m_pParentRibbonBar != nullptr && m_pParentRibbonBar->IsMinimizedMode()) {
        m_bIsActive = bActive;
        return;
    }
    // Must come before the loop below. It shows the controls of the panels whatever bActive is,
    // and on deactivation the loop then hides them again.
    SetRibbonExpanded(TRUE);
    m_bIsActive = bActive;
    for (int i = 0; i < GetPanelCount(); ++i)
        m_arPanels[i]->ShowElementControls(bActive);
    // The tab compares this time with a later double click, to tell the click that activated the
    // page from a real double click on an active tab.
    m_nActivationTime = bActive ? (int)g_frameworkSeams.tickCount() : -1;
}

// Switches the bar's mode first, then the panels' controls, and lets the frame lay itself out
// last, because the ribbon's height in the frame depends on the mode. Without a live bar window
// the frame step is skipped.
void CZUDPRibbonCategory::SetRibbonExpanded(BOOL bExpand)
{
    if (m_pParentRibbonBar != nullptr)
        m_pParentRibbonBar->SetMinimizedMode(!bExpand);
    for (int i = 0; i < GetPanelCount(); ++i)
        m_arPanels[i]->ShowElementControls(bExpand);
    if (IsLiveWindow(m_pParentRibbonBar)) {
        if (CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, m_pParentRibbonBar->GetParent()))
            pFrame->RecalcLayout();
    }
}

// ---------------------------------------------------------------------------
// Copies

void CZUDPRibbonCategory::CopyFrom(CZUDPRibbonCategory& src)
{
    // Copying onto itself would append to the very panel array being read.
    if (&src == this)
        return;
    m_strName = src.m_strName;
    m_bIsActive = src.m_bIsActive;
    m_bOwnerFlag = src.m_bOwnerFlag;

    for (int i = 0; i < src.GetPanelCount(); ++i) {
        CZUDPRibbonPanel* pSource = src.m_arPanels[i];
        // Created through the runtime class so that a panel of a derived class is copied as that
        // class. An object that turns out to be no panel is deleted and skipped.
        CObject* pObject = pSource->GetRuntimeClass()->CreateObject();
        CZUDPRibbonPanel* pPanel = DYNAMIC_DOWNCAST(CZUDPRibbonPanel, pObject);
        if (pPanel == nullptr) {
            delete pObject;
            continue;
        }
        pPanel->CopyFrom(*pSource);
        // The button that stands for a collapsed panel is copied on its own and linked to its
        // original as its source element.
        pPanel->m_btnDefault.CopyFrom(pSource->m_btnDefault);
        pPanel->m_btnDefault.SetSourceElement(&pSource->m_btnDefault);
        m_arPanels.Add(pPanel);
    }

    // The copy joins the same bar as its source, which attaches it there as a category of its own.
    SetParentRibbonBar(src.m_pParentRibbonBar);
    m_rect = src.m_rect;
    m_Tab.CopyFrom(src.m_Tab);
    m_nOwnerValue1 = src.m_nOwnerValue1;
    m_nOwnerValue2 = src.m_nOwnerValue2;
    m_pParentMenuBar = src.m_pParentMenuBar;
    src.m_smallImages.DuplicateInto(m_smallImages);
    src.m_largeImages.DuplicateInto(m_largeImages);
    SetCollapseOrder(src.m_arCollapseOrder);
    m_ScrollLeft.CopyFrom(src.m_ScrollLeft);
    m_ScrollRight.CopyFrom(src.m_ScrollRight);
    // A scroll button scrolls its parent category. Set after the copying, the parent is this
    // category and a click on the copy does not scroll the source.
    m_ScrollLeft.SetParentCategory(this);
    m_ScrollRight.SetParentCategory(this);
    m_nLastCategoryWidth = -1;
    m_nTotalCollapsedWidth = -1;
}

// ---------------------------------------------------------------------------
// Reduction and layout

int CZUDPRibbonCategory::CalcPanelHeight(CDC* pDC)
{
    // The height is the tallest panel plus one caption line plus 7: with a tallest panel of 66 and
    // a text height of 13 it is 86. The category's name stands in for the caption text, and an
    // empty name is measured as a blank to get a line height.
    int nHeight = 0;
    for (int i = 0; i < GetPanelCount(); ++i)
        nHeight = std::max(nHeight, m_arPanels[i]->CalcHeight(pDC));
    const CSize sizeName = pDC->GetTextExtent(m_strName.IsEmpty() ? CString(" ") : m_strName);
    return nHeight + sizeName.cy + 7;
}

// Makes the next RecalcLayout start from nothing: panels without size steps compute them again,
// and both cached widths count as unknown.
void CZUDPRibbonCategory::ResetPanelSizes()
{
    for (int i = 0; i < GetPanelCount(); ++i)
        m_arPanels[i]->ResetSizes();
    m_nLastCategoryWidth = -1;
    m_nTotalCollapsedWidth = -1;
}

void CZUDPRibbonCategory::OnContentsChanged()
{
    ResetPanelSizes();
    if (m_pParentRibbonBar != nullptr)
        m_pParentRibbonBar->RequestLayout();
}

// Step 0 is a panel's starting width, before any reduction. Each reduction has to begin here,
// because the reducing loops move the index upward and would otherwise keep a row narrow after the
// window grew.
void CZUDPRibbonCategory::ResetReduction()
{
    for (int i = 0; i < GetPanelCount(); ++i) {
        m_arPanels[i]->m_nSizeIndex = 0;
        m_arPanels[i]->m_bCollapseRequested = FALSE;
        m_arPanels[i]->m_bKeepCaptionWidth = FALSE;
    }
}

// Tests the row at the panels' present steps and, as a side effect, brings their collapse flags in
// line with those steps. With panels of 100 and 80, a margin of 2 and a gap of 2 the sum is 106 +
// 86 = 192, so 192 fits and 191 does not. The gap after the last panel is counted too.
BOOL CZUDPRibbonCategory::FitsWidth(int nAvailable)
{
    const int nGap = PanelSpacing(this);
    int nSum = 0;
    for (int i = 0; i < GetPanelCount(); ++i) {
        CZUDPRibbonPanel* pPanel = m_arPanels[i];
        const int nSteps = pPanel->GetSizeStepCount();
        // A panel with a single step has no collapsed form, so being at its last step does not
        // mark it as collapsed.
        pPanel->m_bCollapseRequested = pPanel->m_nSizeIndex == nSteps - 1 && nSteps > 1;
        nSum += pPanel->GetSizeStep(pPanel->m_nSizeIndex) + 2 * pPanel->m_nXMargin + nGap;
        if (nSum > nAvailable)
            return FALSE;
    }
    return TRUE;
}

// Applies the owner's order one entry at a time and stops as soon as the row fits. For {1, 0, -1}
// panel 1 loses a step, the row is tested, then panel 0 collapses and the row is tested again. If
// the whole order is not enough, the panels go back to full size and bFits stays FALSE, so the
// default order starts afresh.
void CZUDPRibbonCategory::ReduceByOwnerOrder(int nAvailable, BOOL& bFits)
{
    bFits = FALSE;
    const int nCount = (int)std::min<INT_PTR>(m_arCollapseOrder.GetSize(), kMaxCollapseOrder);
    if (nCount == 0)
        return;
    for (int i = 0; i < nCount; ++i) {
        if (FitsWidth(nAvailable)) {
            bFits = TRUE;
            return;
        }
        CZUDPRibbonPanel* pPanel = GetPanel(m_arCollapseOrder[i]);
        // An index outside the row ends the order here, but the steps already taken still get the
        // final test below.
        if (pPanel == nullptr)
            break;
        if (i + 1 < nCount && m_arCollapseOrder[i + 1] == -1) {
            RequestCollapse(pPanel);
            // Skips the -1 just used, which would otherwise be looked up as a panel index.
            ++i;
        } else if (pPanel->m_nSizeIndex < LastStep(pPanel)) {
            // An entry for a panel already at its last step changes nothing, and the order goes
            // on.
            ++pPanel->m_nSizeIndex;
        }
    }
    // The order may have made the row fit with its last entry.
    if (FitsWidth(nAvailable)) {
        bFits = TRUE;
        return;
    }
    ResetReduction();
}

// Picks the panel with the most steps left, not the one with the most pixels. Panels with 3 and 4
// steps have 2 and 3 left: the second gives way, then the second again on the tie at 2 and 2, then
// the first. Each round uses up one step, so the loop ends when the row fits or no steps remain.
void CZUDPRibbonCategory::ReduceByDefaultOrder(int nAvailable)
{
    while (!FitsWidth(nAvailable)) {
        CZUDPRibbonPanel* pWidest = nullptr;
        int nMostLeft = 0;
        for (int i = 0; i < GetPanelCount(); ++i) {
            CZUDPRibbonPanel* pPanel = m_arPanels[i];
            const int nLeft = pPanel->GetSizeStepCount() - pPanel->m_nSizeIndex - 1;
            // On a tie the later (rightmost) panel gives way first.
            if (nLeft >= 1 && nLeft >= nMostLeft) {
                nMostLeft = nLeft;
                pWidest = pPanel;
            }
        }
        if (pWidest == nullptr)
            return;
        ++pWidest->m_nSizeIndex;
    }
}

void CZUDPRibbonCategory::CollapseAll()
{
    for (int i = 0; i < GetPanelCount(); ++i)
        RequestCollapse(m_arPanels[i]);
}

// Brings the panels in line with the category's rectangle, which the caller must have set. Work is
// skipped where cached values still hold: size steps per panel, the collapsed total, and the
// reduction for a given width and top.
void CZUDPRibbonCategory::RecalcLayout(CDC* pDC)
{
    if (pDC == nullptr || m_rect.IsRectEmpty())
        return;
    // On a popup the sizes are measured again at each layout and nothing is kept from the last
    // one.
    if (m_pParentMenuBar != nullptr)
        ResetPanelSizes();

    int nPanelHeight = -1;
    for (int i = 0; i < GetPanelCount(); ++i) {
        CZUDPRibbonPanel* pPanel = m_arPanels[i];
        if (pPanel->GetSizeStepCount() > 0)
            continue;
        // The common height is measured once, and just when some panel needs its steps; each panel
        // computing steps in this pass gets the same value.
        if (nPanelHeight < 0)
            nPanelHeight = CalcPanelHeight(pDC);
        pPanel->ComputeSizeSteps(pDC, nPanelHeight);
        m_nLastCategoryWidth = -1;
        m_nTotalCollapsedWidth = -1;
    }

    if (GetPanelCount() == 0)
        return;

    // The stacked layout places panels one below the other and leaves before the collapsed total
    // and the scroll buttons, which belong to the row.
    if (m_bStackedLayout) {
        PositionPanelsStacked(pDC);
        RedrawRect(m_rect);
        return;
    }

    const int nGap = PanelSpacing(this);
    // The narrowest the row can get; Scroll uses it as the length of the content. Three panels
    // collapsed to 50 with a gap of 2 give 2 + 3 * 52 = 158.
    if (m_nTotalCollapsedWidth < 0) {
        m_nTotalCollapsedWidth = 2;
        for (int i = 0; i < GetPanelCount(); ++i)
            m_nTotalCollapsedWidth += m_arPanels[i]->GetCollapsedWidth(pDC) + nGap;
    }

    BOOL bRedraw = FALSE;
    if (m_pParentRibbonBar != nullptr && m_pParentRibbonBar->IsMinimized() && m_pParentMenuBar == nullptr) {
        // Only the tabs show: the panels take no room.
        for (int i = 0; i < GetPanelCount(); ++i) {
            m_arPanels[i]->LayOut(pDC, CRect());
            m_arPanels[i]->ShowElementControls(FALSE);
        }
        // With both widths forgotten, the first layout after the ribbon is expanded reduces and
        // places the panels again, even at the same width as before.
        m_nLastCategoryWidth = -1;
        m_nTotalCollapsedWidth = -1;
    } else {
        // The width decides the reduction and the top decides where the panels sit. If neither
        // changed, the panels stay where they are and the scroll offset survives; otherwise the
        // row starts again unscrolled.
        if (m_rect.Width() != m_nLastCategoryWidth || m_rect.top != m_nLastCategoryOffsetY) {
            m_nLastCategoryWidth = m_rect.Width();
            m_nLastCategoryOffsetY = m_rect.top;
            ResetReduction();
            m_nScrollOffset = 0;
            const int nAvailable = m_rect.Width() - 2 * kCategoryInset;
            // The test is strict: with a collapsed total of 158, a category 166 wide leaves 158
            // for the row and collapses every panel, while one 167 wide goes through the
            // step-by-step reduction.
            if (m_nTotalCollapsedWidth < nAvailable) {
                BOOL bFits = FALSE;
                ReduceByOwnerOrder(nAvailable, bFits);
                if (!bFits)
                    ReduceByDefaultOrder(nAvailable);
            } else {
                CollapseAll();
            }
            PositionPanels(pDC);
            bRedraw = TRUE;
        }
        UpdateScrollButtons();
    }

    if (bRedraw && (!m_ScrollLeft.m_rect.IsRectEmpty() || !m_ScrollRight.m_rect.IsRectEmpty()))
        RedrawRect(m_rect);
}

// Places the row from the present steps and scroll offset without choosing new steps, so Scroll
// can call it alone. It needs the collapsed total from RecalcLayout.
void CZUDPRibbonCategory::PositionPanels(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    const int nGap = PanelSpacing(this);
    const int nAvailable = m_rect.Width() - 2 * kCategoryInset;
    int x = m_rect.left + kCategoryInset - m_nScrollOffset;
    for (int i = 0; i < GetPanelCount(); ++i) {
        CZUDPRibbonPanel* pPanel = m_arPanels[i];
        // The same limit as in RecalcLayout: a row that may have to scroll is made of collapsed
        // panels, whatever step a panel had before this call.
        if (m_nTotalCollapsedWidth >= nAvailable)
            RequestCollapse(pPanel);
        const int nWidth = pPanel->GetSizeStep(pPanel->m_nSizeIndex) + 2 * pPanel->m_nXMargin;
        const CRect rectPanel(x, m_rect.top + kCategoryTopGap, x + nWidth, m_rect.bottom - kCategoryBottomGap);
        pPanel->LayOut(pDC, rectPanel);
        // The next panel starts from the right edge that LayOut really gave this one. It must be
        // read before the lines below, which may empty the rectangle of a panel scrolled out of
        // view.
        x = pPanel->m_rect.right + nGap;
        // In a category from 0 to 500, a panel that ends at 8 or before, or starts at 492 or
        // after, gets an empty rectangle. Such a panel is not hit by the mouse, and EnsureVisible
        // takes it as hidden.
        if (rectPanel.right <= m_rect.left + kHiddenEdge || rectPanel.left >= m_rect.right - kHiddenEdge)
            pPanel->LayOut(pDC, CRect());
        pPanel->PlaceElementControls(pDC);
    }
}

void CZUDPRibbonCategory::PositionPanelsStacked(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    // The search below starts at each panel's current step, so the steps are set back to 0 to let
    // it begin with the first one.
    ResetReduction();
    const double dScale = g_uiEnvironment.GetDpiScale();
    // Adding 0.5 before the cast rounds to the nearest pixel: a scale of 1.1 gives 17.6, which
    // becomes 18.
    const int nCaptionRoom = dScale != 1.0 ? (int)(dScale * kStackedCaptionRoom + 0.5) : kStackedCaptionRoom;
    const int nLimit = m_rect.Width() - 2 * kCategoryInset;
    int y = m_rect.top + kStackedTop;
    for (int i = 0; i < GetPanelCount(); ++i) {
        CZUDPRibbonPanel* pPanel = m_arPanels[i];
        // The first step from the current one that fits, never the
        // collapsed one; the widest when none fits.
        const int nLast = pPanel->GetSizeStepCount() - 1;
        int nIndex = 0;
        for (int nStep = pPanel->m_nSizeIndex; nStep < nLast; ++nStep) {
            if (pPanel->GetSizeStep(nStep) + 2 * pPanel->m_nXMargin <= nLimit) {
                nIndex = nStep;
                break;
            }
        }
        pPanel->m_nSizeIndex = nIndex;
        pPanel->m_bCollapseRequested = FALSE;

        const CRect rectPanel(m_rect.left + kCategoryInset, y, m_rect.right - kCategoryInset,
                              y + nCaptionRoom + pPanel->CalcHeight(pDC));
        pPanel->LayOut(pDC, rectPanel);
        // Every panel spans the row, with its launch button at the end.
        pPanel->m_rect.right = m_rect.right - kCategoryInset;
        CRect& rectLaunch = pPanel->m_btnLaunch.m_rect;
        // The panel was widened after its own layout, so the launch button has to follow. With a
        // panel ending at 300 and a button ending at 250, the button moves by 49 and ends at 299,
        // one pixel inside.
        if (!rectLaunch.IsRectEmpty())
            rectLaunch.OffsetRect(pPanel->m_rect.right - 1 - rectLaunch.right, 0);
        if (!pPanel->m_rectCaption.IsRectEmpty())
            pPanel->m_rectCaption.right = pPanel->m_rect.right;
        // Taken before a panel outside the category is emptied below, because the next panel is
        // placed from this one's bottom.
        y = pPanel->m_rect.bottom + kStackedGap;
        if (rectPanel.bottom <= m_rect.top + 12 || rectPanel.top >= m_rect.bottom - 16)
            pPanel->LayOut(pDC, CRect());
        pPanel->PlaceElementControls(pDC);
    }
}

int CZUDPRibbonCategory::ScrollButtonWidth() const
{
    return (int)(kScrollButtonWidth * g_uiEnvironment.GetDpiScale());
}

// Each button gets a rectangle just when there is something to scroll to on its side, and that
// rectangle serves as its visible state. With a total of 700 and a width of 500 the right button
// shows at offset 0 and goes at offset 200, which is also the largest offset Scroll allows.
void CZUDPRibbonCategory::UpdateScrollButtons()
{
    m_ScrollLeft.SetParentWnd(m_pParentMenuBar);
    m_ScrollRight.SetParentWnd(m_pParentMenuBar);
    const int w = ScrollButtonWidth();

    if (m_nScrollOffset >= 1) {
        m_ScrollLeft.m_rect = m_rect;
        m_ScrollLeft.m_rect.right = m_rect.left + w;
    } else {
        m_ScrollLeft.m_rect.SetRectEmpty();
    }

    const CRect rectRightOld = m_ScrollRight.m_rect;
    if (m_rect.Width() + m_nScrollOffset < m_nTotalCollapsedWidth) {
        m_ScrollRight.m_rect = m_rect;
        m_ScrollRight.m_rect.left = m_rect.right - w;
    } else {
        m_ScrollRight.m_rect.SetRectEmpty();
        // The place where the button was still shows it, so it is painted over now that the button
        // is gone.
        if (!rectRightOld.IsRectEmpty())
            RedrawRect(rectRightOld);
    }
}

// Moves the row and answers whether the offset changed. Callers that scroll in a loop depend on
// FALSE at either end to stop. An amount of 0 means the default step.
BOOL CZUDPRibbonCategory::Scroll(BOOL bLeft, int nAmount)
{
    if (nAmount == 0)
        nAmount = kDefaultScrollStep;
    // The upper bound is never below 0: with a row that fits (or a total
    // not computed yet) there is nothing to scroll.
    const int nMax = std::max(0, m_nTotalCollapsedWidth - m_rect.Width());
    // Summed in 64 bits so that a very large amount cannot overflow before it is clamped to the
    // range from 0 to nMax.
    const long long llOffset = (long long)m_nScrollOffset + (bLeft ? -(long long)nAmount : (long long)nAmount);
    const int nOffset = (int)std::min<long long>(std::max<long long>(llOffset, 0), nMax);
    if (nOffset == m_nScrollOffset)
        return FALSE;
    m_nScrollOffset = nOffset;

    WindowMeasureDC dc(GetLayoutWnd());
    PositionPanels(dc.Get());
    UpdateScrollButtons();
    if (IsLiveWindow(m_pParentMenuBar))
        m_pParentMenuBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    else
        RedrawRect(m_rect);
    return TRUE;
}

// An element with a rectangle needs one scroll by a known distance. One without has no position to
// measure from, so its panel is brought in step by step.
void CZUDPRibbonCategory::EnsureVisible(CZUDPBaseRibbonElement* pElement)
{
    if (pElement == nullptr || m_rect.IsRectEmpty())
        return;
    const CRect rectElement = pElement->m_rect;
    if (!rectElement.IsRectEmpty()) {
        // The row stops with the element 4 pixels inside the edge, as far as the scroll range
        // allows. With the category's left at 100 and the element's at 60 the row moves by 44 and
        // the element lands at 104; on the right, edges of 500 and 530 give a scroll of 34 and a
        // new right edge of 496.
        if (rectElement.left < m_rect.left - 2)
            Scroll(TRUE, m_rect.left - rectElement.left + 4);
        else if (rectElement.right > m_rect.right + 2)
            Scroll(FALSE, rectElement.right - (m_rect.right - 4));
        return;
    }

    // Scrolled away or collapsed: bring its panel in.
    CZUDPRibbonPanel* pPanel = FindPanelOf(pElement);
    // The button of a collapsed panel stands for the panel itself, so when the search through the
    // panels does not find it, its own parent panel is taken.
    if (pPanel == nullptr && DYNAMIC_DOWNCAST(CZUDPRibbonDefaultPanelButton, pElement) != nullptr)
        pPanel = pElement->GetParentPanel();
    const int nPanel = GetPanelIndex(pPanel);
    if (nPanel < 0)
        return;
    // The first and last panels in view tell on which side the wanted one lies. With none in view
    // there is no direction to choose and nothing is done.
    int nFirst = -1, nLast = -1;
    for (int i = 0; i < GetPanelCount(); ++i) {
        if (!m_arPanels[i]->m_rect.IsRectEmpty()) {
            if (nFirst < 0)
                nFirst = i;
            nLast = i;
        }
    }
    if (nFirst < 0)
        return;
    if (nPanel < nFirst) {
        // The panel's rectangle is refreshed by each Scroll, so the condition sees the new
        // position. A FALSE from Scroll ends the loop when the panel cannot come fully inside.
        while (pPanel->m_rect.IsRectEmpty() || pPanel->m_rect.left < m_rect.left + kCategoryInset) {
            if (!Scroll(TRUE))
                break;
        }
    } else if (nPanel > nLast) {
        while (pPanel->m_rect.IsRectEmpty() || pPanel->m_rect.right > m_rect.right - kCategoryInset) {
            if (!Scroll(FALSE))
                break;
        }
    }
}

// ---------------------------------------------------------------------------
// Drawing

void CZUDPRibbonCategory::Draw(CDC* pDC)
{
    if (pDC == nullptr || m_rect.IsRectEmpty())
        return;
    if (CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager())
        pManager->DrawRibbonCategoryBorder(pDC, this, m_rect);

    // Clipping is needed just while the row scrolls, when panels may reach past the category's
    // edges. It is confined to the block below, and the scroll buttons are drawn after it so that
    // they lie over the panels and are not cut off.
    const BOOL bClip = !m_ScrollLeft.m_rect.IsRectEmpty() || !m_ScrollRight.m_rect.IsRectEmpty();
    {
        ScopedSaveDC savedDC(bClip ? pDC->GetSafeHdc() : nullptr);
        if (bClip)
            pDC->IntersectClipRect(m_rect.left + 2, m_rect.top + 3, m_rect.right - 2, m_rect.bottom - 4);
        for (int i = 0; i < GetPanelCount(); ++i)
            m_arPanels[i]->Draw(pDC);
    }

    m_ScrollLeft.OnDraw(pDC);
    m_ScrollRight.OnDraw(pDC);
}

// A strip without images answers (0, 0), even if an image size was set for it.
CSize CZUDPRibbonCategory::GetImageSize(BOOL bLarge) const
{
    const CZUDPToolBarImages& images = bLarge ? m_largeImages : m_smallImages;
    return images.GetCount() > 0 ? images.GetImageSize() : CSize(0, 0);
}

int CZUDPRibbonCategory::GetImageCount(BOOL bLarge) const
{
    return (bLarge ? m_largeImages : m_smallImages).GetCount();
}

BOOL CZUDPRibbonCategory::DrawImage(CDC* pDC, CRect rect, CZUDPBaseRibbonElement* pElement, BOOL bLarge, int nIndex,
                                    BOOL bCenter)
{
    CZUDPToolBarImages& images = GetImages(bLarge);
    // A negative index draws nothing either: the strip would read before
    // its bitmap.
    if (pDC == nullptr || nIndex < 0 || nIndex >= images.GetCount())
        return FALSE;
    const CSize size = images.GetImageSize();
    CPoint point = rect.TopLeft();
    if (bCenter) {
        // An image larger than the rectangle starts at its top left corner instead of before it:
        // 32 pixels in 40 are moved by 4, 32 in 20 by 0.
        point.x += std::max<int>(0, (rect.Width() - size.cx) / 2);
        point.y += std::max<int>(0, (rect.Height() - size.cy) / 2);
    }
    // Images prepared for another face colour are made again.
    if (images.GetAdaptedFaceColor() != g_uiEnvironment.m_colorBarFace) {
        // Just a strip loaded from resources can be made again from its source; others are drawn
        // as they are. The colour is recorded in both cases, so the check does not repeat at each
        // drawing.
        if (images.GetResourceCount() > 0)
            images.ReloadForColorChange();
        images.SetAdaptedFaceColor(g_uiEnvironment.m_colorBarFace);
    }
    CZUDPImageDrawState ds;
    // RenderImage has to run between BeginDrawing and FinishDrawing; if the first fails there is
    // nothing to finish.
    if (!images.BeginDrawing(ds))
        return FALSE;
    images.RenderImage(pDC, point.x, point.y, nIndex, FALSE, pElement != nullptr && pElement->IsDisabled());
    images.FinishDrawing(ds);
    return TRUE;
}

// A category shown in a popup belongs to the popup's window, although its ribbon bar is still set;
// so the popup is asked first.
CWnd* CZUDPRibbonCategory::GetLayoutWnd() const
{
    if (m_pParentMenuBar != nullptr)
        return m_pParentMenuBar;
    return m_pParentRibbonBar;
}

void CZUDPRibbonCategory::RedrawRect(const CRect& rect) const
{
    CWnd* pWnd = m_pParentMenuBar != nullptr ? (CWnd*)m_pParentMenuBar : (CWnd*)m_pParentRibbonBar;
    if (IsLiveWindow(pWnd))
        pWnd->RedrawWindow(rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---------------------------------------------------------------------------
// Mouse

CZUDPRibbonPanel* CZUDPRibbonCategory::PanelFromPoint(CPoint point) const
{
    for (int i = 0; i < GetPanelCount(); ++i) {
        if (m_arPanels[i]->m_rect.PtInRect(point))
            return m_arPanels[i];
    }
    return nullptr;
}

// The scroll buttons lie over the ends of the row, so callers ask here before they look for a
// panel. Otherwise a press on a button would reach the panel beneath it.
CZUDPBaseRibbonElement* CZUDPRibbonCategory::ScrollButtonFromPoint(CPoint point) const
{
    for (const CZUDPRibbonCategoryScroll* pButton : {&m_ScrollLeft, &m_ScrollRight}) {
        if (!pButton->m_rect.IsRectEmpty() && pButton->m_rect.PtInRect(point))
            return const_cast<CZUDPRibbonCategoryScroll*>(pButton);
    }
    return nullptr;
}

CZUDPBaseRibbonElement* CZUDPRibbonCategory::HitTest(CPoint point, BOOL bCheckPanelCaption) const
{
    if (CZUDPBaseRibbonElement* pButton = ScrollButtonFromPoint(point))
        return pButton;
    CZUDPRibbonPanel* pPanel = PanelFromPoint(point);
    return pPanel != nullptr ? pPanel->HitTest(point, bCheckPanelCaption) : nullptr;
}

int CZUDPRibbonCategory::HitTestIndex(CPoint point) const
{
    CZUDPRibbonPanel* pPanel = PanelFromPoint(point);
    return pPanel != nullptr ? pPanel->HitTestIndex(point) : -1;
}

CZUDPBaseRibbonElement* CZUDPRibbonCategory::OnLButtonDown(CPoint point)
{
    if (CZUDPBaseRibbonElement* pButton = ScrollButtonFromPoint(point)) {
        // The press scrolls at once. At the end of the range the layout empties the button's
        // rectangle, the test below then fails, and null tells the caller to stop repeating.
        pButton->OnAutoRepeat();
        // Still under the point: the caller repeats while the button is held.
        return pButton->m_rect.PtInRect(point) ? pButton : nullptr;
    }
    CZUDPRibbonPanel* pPanel = PanelFromPoint(point);
    if (pPanel == nullptr)
        return nullptr;
    m_bMouseIsPressed = TRUE;
    return pPanel->OnMouseDown(point);
}

void CZUDPRibbonCategory::OnLButtonUp(CPoint point)
{
    m_ScrollLeft.m_bIsHighlighted = FALSE;
    m_ScrollRight.m_bIsHighlighted = FALSE;
    CZUDPRibbonPanel* pPanel = PanelFromPoint(point);
    // Cleared even when the release falls outside the panels, so the category does not stay
    // pressed. The panel gets the release last, after the category's own state is settled.
    m_bMouseIsPressed = FALSE;
    if (pPanel != nullptr)
        pPanel->OnMouseUp(point);
}

CObject* CZUDPRibbonCategory::OnMouseMove(CPoint point)
{
    m_ScrollLeft.OnMouseMove(point);
    m_ScrollRight.OnMouseMove(point);
    if (m_ScrollLeft.IsHighlighted())
        return &m_ScrollLeft;
    if (m_ScrollRight.IsHighlighted())
        return &m_ScrollRight;
    // The result is the panel that lost the highlight, not the one under the point; a highlighted
    // scroll button is returned instead of it.
    return HighlightPanel(PanelFromPoint(point), point);
}

// Takes the highlight from other panels before giving it to the new one. A null panel just clears.
// If several panels were highlighted, the last of them is returned.
CZUDPRibbonPanel* CZUDPRibbonCategory::HighlightPanel(CZUDPRibbonPanel* pPanel, CPoint point)
{
    CZUDPRibbonPanel* pLeft = nullptr;
    for (int i = 0; i < GetPanelCount(); ++i) {
        CZUDPRibbonPanel* pOther = m_arPanels[i];
        if (pOther != pPanel && pOther->m_bIsHighlighted) {
            pOther->OnMouseMove(FALSE, point);
            pLeft = pOther;
        }
    }
    if (pPanel != nullptr)
        pPanel->OnMouseMove(TRUE, point);
    CWnd* pWnd = GetLayoutWnd();
    if (IsLiveWindow(pWnd))
        pWnd->UpdateWindow();
    return pLeft;
}

void CZUDPRibbonCategory::CancelMouseState()
{
    m_bMouseIsPressed = FALSE;
    for (int i = 0; i < GetPanelCount(); ++i)
        m_arPanels[i]->ClearHighlight();
}

// ---------------------------------------------------------------------------
// Searches

CZUDPBaseRibbonElement* CZUDPRibbonCategory::FindElementByCommandId(UINT nID, BOOL bSkipOwnElements) const
{
    // The category's own elements are searched before the panels, so one of them wins over a panel
    // element with the same command unless the caller leaves them out.
    if (!bSkipOwnElements) {
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
            if (CZUDPBaseRibbonElement* pFound = m_arElements[i]->FindByID(nID))
                return pFound;
        }
    }
    for (int i = 0; i < GetPanelCount(); ++i) {
        if (CZUDPBaseRibbonElement* pFound = m_arPanels[i]->FindByID(nID))
            return pFound;
    }
    return nullptr;
}

CZUDPRibbonPanel* CZUDPRibbonCategory::FindPanelOf(const CZUDPBaseRibbonElement* pElement) const
{
    if (pElement == nullptr)
        return nullptr;
    for (int i = 0; i < GetPanelCount(); ++i) {
        if (m_arPanels[i]->Contains(const_cast<CZUDPBaseRibbonElement*>(pElement)))
            return m_arPanels[i];
    }
    return nullptr;
}

void CZUDPRibbonCategory::CollectAll(CZUDPRibbonElementArray& elements)
{
    // Starts from an empty array, unlike CollectByID and CollectVisible below, which do not clear
    // what the caller passes in.
    elements.RemoveAll();
    for (int i = 0; i < GetPanelCount(); ++i)
        m_arPanels[i]->CollectAll(elements);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->CollectAll(elements);
}

void CZUDPRibbonCategory::CollectByID(UINT nID, CZUDPRibbonElementArray& elements)
{
    for (int i = 0; i < GetPanelCount(); ++i)
        m_arPanels[i]->CollectByID(nID, elements);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->CollectByID(nID, elements);
}

void CZUDPRibbonCategory::CollectVisible(CZUDPRibbonElementArray& elements)
{
    for (int i = 0; i < GetPanelCount(); ++i)
        m_arPanels[i]->CollectVisible(elements);
}

CZUDPBaseRibbonElement* CZUDPRibbonCategory::GetDroppedDown() const
{
    for (int i = 0; i < GetPanelCount(); ++i) {
        if (CZUDPBaseRibbonElement* pElement = m_arPanels[i]->GetDroppedDown())
            return pElement;
    }
    return nullptr;
}

CZUDPBaseRibbonElement* CZUDPRibbonCategory::GetFocused() const
{
    for (int i = 0; i < GetPanelCount(); ++i) {
        if (CZUDPBaseRibbonElement* pElement = m_arPanels[i]->GetFocused())
            return pElement;
    }
    return nullptr;
}

CZUDPBaseRibbonElement* CZUDPRibbonCategory::FirstFocusable()
{
    if (GetPanelCount() == 0)
        return nullptr;
    // The row is scrolled back to its start in one move, because the first panel may have an empty
    // rectangle and could not show the focus.
    if (m_nScrollOffset > 0)
        Scroll(TRUE, m_nScrollOffset);
    CZUDPRibbonPanel* pPanel = m_arPanels[0];
    return pPanel->IsCollapsed() ? &pPanel->m_btnDefault : pPanel->FirstFocusable();
}

CZUDPBaseRibbonElement* CZUDPRibbonCategory::LastFocusable()
{
    if (GetPanelCount() == 0)
        return nullptr;
    // Scrolls step by step until the right button loses its rectangle, which means the end of the
    // row is in view. A Scroll that changes nothing ends the loop as well.
    while (!m_ScrollRight.m_rect.IsRectEmpty()) {
        if (!Scroll(FALSE))
            break;
    }
    CZUDPRibbonPanel* pPanel = m_arPanels[GetPanelCount() - 1];
    // A collapsed panel shows just its default button, so that button takes the focus in place of
    // the panel's elements.
    return pPanel->IsCollapsed() ? &pPanel->m_btnDefault : pPanel->LastFocusable();
}

// ---------------------------------------------------------------------------
// Forwarding

void CZUDPRibbonCategory::FillCommandStates(CZUDPRibbonCmdUI* pCmdUI, CCmdTarget* pTarget, BOOL bDisableIfNoHandler)
{
    for (int i = 0; i < GetPanelCount(); ++i)
        m_arPanels[i]->FillCommandStates(pCmdUI, pTarget, bDisableIfNoHandler);
}

// Asks the panels in row order and stops at the first one that answers TRUE; the later panels are
// not asked.
BOOL CZUDPRibbonCategory::AskPanels(WPARAM a, LPARAM b, LPARAM c, LPARAM d)
{
    for (int i = 0; i < GetPanelCount(); ++i) {
        if (m_arPanels[i]->AskElements(a, b, c, d))
            return TRUE;
    }
    return FALSE;
}

void CZUDPRibbonCategory::OnUISettingsChanged(BOOL bFlag)
{
    for (int i = 0; i < GetPanelCount(); ++i)
        m_arPanels[i]->OnUISettingsChanged(bFlag);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->RefreshAfterLayoutChange(bFlag);
    // Sizes may have changed with the settings, so the next RecalcLayout must reduce the row again
    // even at the same width.
    m_nLastCategoryWidth = -1;
}

// ---------------------------------------------------------------------------
// Keyboard

BOOL CZUDPRibbonCategory::HandleKey(UINT nChar)
{
    switch (nChar) {
    case VK_TAB:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
        CZUDPRibbonElementArray elements;
        CollectVisible(elements);
        if (elements.GetSize() == 0)
            return FALSE;
        CZUDPBaseRibbonElement* pFocused = GetFocused();
        CZUDPBaseRibbonElement* pNext = nullptr;
        if (pFocused != nullptr) {
            // The search reports through this value when the move leaves the elements in view: 1
            // and -1 scroll right and left by a step, 2 goes to the last focusable element and -2
            // to the first. On a scroll the element the search returned, if there is one, still
            // gets the focus.
            int nOverflow = 0;
            pNext = CZUDPRibbonBar::FindNextFocusableElement(
                (int)nChar, elements, m_rect.left, m_rect.top, m_rect.right, m_rect.bottom, pFocused,
                !m_ScrollLeft.m_rect.IsRectEmpty(), !m_ScrollRight.m_rect.IsRectEmpty(), nOverflow);
            switch (nOverflow) {
            case 1:
            case -1:
                Scroll(nOverflow < 0);
                break;
            case 2:
                pNext = LastFocusable();
                break;
            case -2:
                pNext = FirstFocusable();
                break;
            default:
                break;
            }
        } else {
            // With no focus yet the direction of the key does not matter: the first tab stop in
            // view takes it.
            for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
                if (elements[i]->IsTabStop() && !elements[i]->m_rect.IsRectEmpty()) {
                    pNext = elements[i];
                    break;
                }
            }
        }
        // FALSE leaves the key to the caller. When the search gives back the focused element
        // itself, the key counts as handled and nothing is redrawn.
        if (pNext == nullptr)
            return FALSE;
        if (pNext == pFocused)
            return TRUE;
        if (m_pParentRibbonBar != nullptr)
            m_pParentRibbonBar->LeaveKeyTipMode(FALSE);
        // The old element gives up the focus before the new one gets it. GetFocused returns the
        // first focused element it meets, so two at once would make the next key start from the
        // wrong one.
        if (pFocused != nullptr) {
            pFocused->m_bIsFocused = FALSE;
            pFocused->m_bIsHighlighted = FALSE;
            pFocused->OnSetFocus(FALSE);
            pFocused->Redraw();
        }
        pNext->m_bIsFocused = TRUE;
        pNext->OnSetFocus(TRUE);
        pNext->Redraw();
        return TRUE;
    }
    case VK_RETURN:
    case VK_SPACE: {
        CZUDPBaseRibbonElement* pFocused = GetFocused();
        if (pFocused == nullptr)
            return FALSE;
        // Return and Space act as the element's key tip does. The answer is not passed on: the key
        // is used up once an element has the focus.
        pFocused->OnKeyTip(FALSE);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// ---------------------------------------------------------------------------
// The tab

namespace {

const UINT kTabTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

}  // namespace

void CZUDPRibbonTab::SetParentCategory(CZUDPRibbonCategory* pCategory)
{
    CZUDPBaseRibbonElement::SetParentCategory(pCategory);
    m_pCategory = pCategory;
}

CString CZUDPRibbonTab::GetToolTipText() const
{
    if (!m_bNameTooltip || m_pCategory == nullptr)
        return CString();
    CString strName = m_pCategory->GetName();
    strName.Remove('&');
    return strName;
}

// Copies the tab's own colour and extra value when the source is a tab too. The category pointer
// is not among the values taken here, since it says which page this tab belongs to.
void CZUDPRibbonTab::CopyFrom(const CZUDPBaseRibbonElement& src)
{
    CZUDPBaseRibbonElement::CopyFrom(src);
    if (const CZUDPRibbonTab* pTab = DYNAMIC_DOWNCAST(CZUDPRibbonTab, const_cast<CZUDPBaseRibbonElement*>(&src))) {
        m_nContextColor = pTab->m_nContextColor;
        m_nExtraValue = pTab->m_nExtraValue;
    }
}

CRect CZUDPRibbonTab::CalcTextRect(CDC* pDC, CRect rect) const
{
    // The name measured on one line; the tab keeps at least 4 pixels on
    // each side of it.
    const CString& strName = m_pCategory != nullptr ? m_pCategory->GetName() : CString();
    CRect rectMeasure(0, 0, 0, 0);
    pDC->DrawText(strName, rectMeasure, kTabTextFormat | DT_CALCRECT);
    // Centres the text by equal insets: a tab 100 wide with a text of 60 gets 20 on each side. For
    // a text of 98 the half difference would be 1, so the inset is 4 and the text has 92 pixels.
    // Drawing and key tip placement both use this rectangle.
    const int nInset = std::max(4, (rect.Width() - rectMeasure.Width()) / 2);
    rect.DeflateRect(nInset, 0);
    rect.top += 3;
    return rect;
}

void CZUDPRibbonTab::OnDraw(CDC* pDC)
{
    if (pDC == nullptr || m_rect.IsRectEmpty())
        return;
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    if (pManager == nullptr)
        return;
    const BOOL bActive = (m_pCategory != nullptr && m_pCategory->IsActive()) || IsDroppedDown();
    const COLORREF clrText = pManager->DrawRibbonCategoryTab(pDC, this, bActive);
    if (m_pCategory == nullptr || m_pCategory->GetName().IsEmpty())
        return;
    // The name has its mnemonics removed already: it is drawn as it is.
    DoDrawText(pDC, m_pCategory->GetName(), CalcTextRect(pDC, m_rect), kTabTextFormat, clrText);
}

void CZUDPRibbonTab::Redraw()
{
    if (m_rect.IsRectEmpty())
        return;
    CWnd* pWnd = GetParentWnd();
    if (!IsLiveWindow(pWnd))
        return;
    CRect rect = m_rect;
    // The redraw takes in 10 pixels around the tab, so what is painted just outside its rectangle
    // is refreshed with it.
    rect.InflateRect(10, 10);
    pWnd->RedrawWindow(rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

CRect CZUDPRibbonTab::GetKeyTipRect(CDC* pDC, BOOL bIsMenu)
{
    (void)bIsMenu;
    // Measures the name again to find where its text ends. For a tab from 0 to 24 the text
    // rectangle starts at 3 and is 21 high; a text height of 13 then ends at 3 + 17 = 20, and the
    // tip starts at 18. A tab without keys or without a place gets an empty rectangle.
    if (pDC == nullptr)
        return CRect();
    const CSize sizeTip = GetKeyTipSize(pDC);
    if (sizeTip == CSize(0, 0) || m_rect.IsRectEmpty())
        return CRect();
    const CString& strName = m_pCategory != nullptr ? m_pCategory->GetName() : CString();
    const CRect rectText = CalcTextRect(pDC, m_rect);
    const int nTextHeight = pDC->GetTextExtent(strName.IsEmpty() ? CString(" ") : strName).cy;
    // The text sits centred in rectText; the tip hangs from 2 pixels above
    // its bottom.
    const int nTextBottom = rectText.top + (rectText.Height() + nTextHeight) / 2;
    const int nLeft = m_rect.CenterPoint().x - sizeTip.cx / 2;
    return CRect(CPoint(nLeft, nTextBottom - 2), sizeTip);
}

BOOL CZUDPRibbonTab::OnKeyTip(BOOL bIsMenu)
{
    (void)bIsMenu;
    if (IsDisabled())
        return FALSE;
    if (m_pCategory == nullptr)
        return FALSE;
    // A category already shown in a popup has nothing to open; this is the one case that answers
    // TRUE.
    if (m_pCategory->GetParentMenuBar() != nullptr)
        return TRUE;
    CZUDPRibbonBar* pBar = m_pCategory->GetParentRibbonBar();
    if (pBar == nullptr)
        return FALSE;
    pBar->SetActiveCategory(m_pCategory);
    if (!pBar->IsMinimizedMode())
        pBar->EnterKeyTipMode(m_pCategory);
    else if (IsLiveWindow(pBar) && GetDroppedDownMenu() == nullptr)
        // A minimized ribbon drops the category down as a click on the tab
        // does; the popup takes the key tips at its first idle update.
        ShowRibbonCategoryPopup(pBar, m_pCategory);
    return FALSE;
}

void CZUDPRibbonTab::OnLButtonDown(CPoint point)
{
    (void)point;
    CZUDPRibbonBar* pBar = m_pCategory != nullptr ? m_pCategory->GetParentRibbonBar() : nullptr;
    if (pBar == nullptr)
        return;
    // A minimized ribbon shows the category in a popup; a second press on
    // the tab closes it.
    if (pBar->IsMinimizedMode() && IsLiveWindow(pBar)) {
        if (GetDroppedDownMenu() != nullptr) {
            ClosePopupMenu();
            return;
        }
        pBar->SetActiveCategory(m_pCategory);
        ShowRibbonCategoryPopup(pBar, m_pCategory);
        return;
    }
    pBar->SetActiveCategory(m_pCategory);
}

void CZUDPRibbonTab::OnLButtonDblClk(CPoint point)
{
    (void)point;
    if (m_pCategory == nullptr || !m_pCategory->IsActive())
        return;
    CZUDPRibbonBar* pBar = m_pCategory->GetParentRibbonBar();
    if (pBar == nullptr)
        return;
    // The second click of the click that activated the tab is no double
    // click on an active tab.
    if (m_pCategory->m_nActivationTime != -1) {
        // Unsigned subtraction stays right when the tick count wraps: an activation at 0xFFFFFF00
        // and a click at 0x00000100 are 0x200, or 512, milliseconds apart.
        const DWORD dwSince = g_frameworkSeams.tickCount() - (DWORD)m_pCategory->m_nActivationTime;
        if (dwSince < g_frameworkSeams.doubleClickTime())
            return;
    }
    if (pBar->IsMinimizedMode()) {
        // The popup of the minimized ribbon is closed before the ribbon expands, since the same
        // category is about to be shown in the ribbon itself.
        ClosePopupMenu();
        m_pCategory->SetRibbonExpanded(TRUE);
    } else {
        m_pCategory->SetRibbonExpanded(FALSE);
    }
    if (IsLiveWindow(pBar))
        pBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL CZUDPRibbonTab::FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info)
{
    if (m_pCategory == nullptr)
        return FALSE;
    // The base fills in the general data first; the tab then replaces name, role, state and action
    // with its own, so the order matters.
    CZUDPBaseRibbonElement::FillAccessibilityData(pWnd, info);
    info.m_strName = m_pCategory->GetName();
    info.m_nRole = ROLE_SYSTEM_PAGETAB;
    info.m_strKeyboardShortcut = CString("Alt, ") + m_strKeys;
    int nState = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    CZUDPRibbonBar* pBar = m_pCategory->GetParentRibbonBar();
    // On a minimized ribbon a tab counts as selected while its popup is open, not when its
    // category is active, and the action is to open or close that popup. On an expanded one the
    // active category is the selected one.
    if (pBar != nullptr && pBar->IsMinimizedMode()) {
        nState |= STATE_SYSTEM_HASPOPUP;
        if (IsDroppedDown()) {
            nState |= STATE_SYSTEM_SELECTED | STATE_SYSTEM_PRESSED;
            info.m_strDefaultAction = "Close";
        } else {
            info.m_strDefaultAction = "Open";
        }
    } else {
        if (m_pCategory->IsActive())
            nState |= STATE_SYSTEM_SELECTED;
        info.m_strDefaultAction = "Switch";
    }
    info.m_nState = nState;
    return TRUE;
}

// ---------------------------------------------------------------------------
// The scroll buttons

BOOL CZUDPRibbonCategoryScroll::OnAutoRepeat()
{
    // A button without a rectangle is not shown and must not scroll. The answer is Scroll's own,
    // so FALSE also means that the end of the row is reached.
    if (m_rect.IsRectEmpty() || m_pParentCategory == nullptr)
        return FALSE;
    return m_pParentCategory->Scroll(m_bIsLeft);
}

void CZUDPRibbonCategoryScroll::OnClick(CPoint point)
{
    (void)point;
    OnAutoRepeat();
}

void CZUDPRibbonCategoryScroll::CopyFrom(const CZUDPBaseRibbonElement& src)
{
    CZUDPRibbonButton::CopyFrom(src);
    // The side is taken from another scroll button; a source of a different class leaves it as it
    // is.
    if (const CZUDPRibbonCategoryScroll* pScroll =
            DYNAMIC_DOWNCAST(CZUDPRibbonCategoryScroll, const_cast<CZUDPBaseRibbonElement*>(&src)))
        m_bIsLeft = pScroll->m_bIsLeft;
}

void CZUDPRibbonCategoryScroll::OnDraw(CDC* pDC)
{
    if (pDC == nullptr || m_rect.IsRectEmpty())
        return;
    if (CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager())
        pManager->DrawRibbonCategoryScroll(pDC, this);
}

void CZUDPRibbonCategoryScroll::OnMouseMove(CPoint point)
{
    // The hidden button is never hot, so a highlight left from before it went is cleared at the
    // next move. An unchanged state returns early and saves a redraw for each mouse move.
    const BOOL bHot = !m_rect.IsRectEmpty() && m_rect.PtInRect(point);
    if (bHot == m_bIsHighlighted)
        return;
    m_bIsHighlighted = bHot;
    // The tooltip of the old state goes.
    CZUDPRibbonCategory* pCategory = m_pParentCategory;
    // The bar's tooltip is taken down just for a category in the ribbon itself, not for one shown
    // in a popup.
    if (pCategory != nullptr && pCategory->GetParentMenuBar() == nullptr && pCategory->GetParentRibbonBar() != nullptr)
        pCategory->GetParentRibbonBar()->PopToolTip();
    Redraw();
}
