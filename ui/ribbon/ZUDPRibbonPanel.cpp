// The ribbon panel's model, size steps and layout.
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include "framework/win/DC.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/ribbon/ZUDPRibbonBar.h"

#include <algorithm>
#include <climits>
#include <vector>
#include "ui/commandbars/ZUDPToolBar.h"

namespace {

// The height of a panel laid out without a bottom (a popup sizing pass).
constexpr int kUnboundedBottom = 32767;
// The step by which size-step searches narrow or widen the panel.
constexpr int kWidthStep = 16;
// Passes of the column layout before it gives up and collapses: every
// shrink rule changes an element's mode, so a real layout needs far fewer.
constexpr int kMaxShrinkPasses = 1000;
// Elements per column (rows tried in row layout): the owner's value is
// taken between 1 and this.
constexpr int kMaxRowsLimit = 64;

int BoundedRows(int nMaxRows) { return std::min(std::max(nMaxRows, 1), kMaxRowsLimit); }

// Adds nAdd to the count of the column at a left edge; the count after.
int CountInColumn(std::vector<std::pair<int, int>>& counts, int nLeft, int nAdd)
{
    for (std::pair<int, int>& column : counts) {
        if (column.first == nLeft)
            return column.second += nAdd;
    }
    counts.emplace_back(nLeft, nAdd);
    return nAdd;
}

BOOL IsBlocked(UINT nID) { return nID != 0 && g_blockedCommands.Find(nID) != nullptr; }

BOOL IsShownLarge(const CZUDPBaseRibbonElement* pElement)
{
    return !pElement->IsIntermediateMode() && !pElement->IsCompactMode();
}

// The element's mode as one value, to see whether a step changed it.
int ModeOf(const CZUDPBaseRibbonElement* pElement)
{
    return (pElement->IsIntermediateMode() ? 1 : 0) | (pElement->IsCompactMode() ? 2 : 0);
}

// Shrinks (or grows) the element one step; TRUE when its mode changed.
BOOL StepSize(CZUDPBaseRibbonElement* pElement, BOOL bReduce)
{
    const int nBefore = ModeOf(pElement);
    pElement->ReduceSize(bReduce);
    return ModeOf(pElement) != nBefore;
}

} // namespace

IMPLEMENT_DYNCREATE(CZUDPRibbonPanel, CObject)

int CZUDPRibbonPanel::s_nNextDefaultButtonID = -10;

UINT CZUDPRibbonPanel::NextDefaultButtonID()
{
    int nID = s_nNextDefaultButtonID--;
    if (nID <= -102 && nID >= -108) {
        nID = -109;
        s_nNextDefaultButtonID = -110;
    }
    return (UINT)nID;
}

CZUDPRibbonPanel::CZUDPRibbonPanel(LPCTSTR lpszName, HICON hIcon, BOOL bDestroyIcon) : m_btnDefault(this)
{
    m_btnDefault.SetIcon(hIcon, bDestroyIcon);
    CommonInit(lpszName);
}

CZUDPRibbonPanel::CZUDPRibbonPanel(CZUDPRibbonPaletteButton* pPaletteButton) : m_btnDefault(this)
{
    CommonInit(nullptr);
    m_pPaletteButton = pPaletteButton;
}


CZUDPRibbonPanel::~CZUDPRibbonPanel()
{
    if (m_pbDeleted != nullptr)
        *m_pbDeleted = TRUE;
    // Popups and quick-access copies showing the panel's elements go first.
    RibbonSourcePanelGoing(this);
    if (CZUDPBaseRibbonElement* pDropped = GetDroppedDown())
        pDropped->ClosePopupMenu();
    RemoveAll();
}

void CZUDPRibbonPanel::CommonInit(LPCTSTR lpszName)
{
    m_strName = lpszName != nullptr ? lpszName : "";
    CString strKeys;
    const int nFeed = m_strName.Find('\n');
    if (nFeed >= 0) {
        strKeys = m_strName.Mid(nFeed + 1);
        m_strName = m_strName.Left(nFeed);
    }
    m_btnDefault.SetText(m_strName);
    if (nFeed >= 0)
        m_btnDefault.SetKeys(strKeys, "");
    m_btnDefault.SetID(NextDefaultButtonID());
}

// ---------------------------------------------------------------------------
// Elements

void CZUDPRibbonPanel::CopyFrom(CZUDPRibbonPanel& src)
{
    if (&src == this)
        return;
    m_strName = src.m_strName;
    m_dwData = src.m_dwData;
    m_pParentCategory = src.m_pParentCategory;
    m_nXMargin = src.m_nXMargin;
    m_nYMargin = src.m_nYMargin;
    m_bCaptionVisible = src.m_bCaptionVisible;
    m_bAlignByColumns = src.m_bAlignByColumns;
    m_bCentreColumns = src.m_bCentreColumns;
    m_bEqualColumnWidths = src.m_bEqualColumnWidths;
    m_nMaxRows = src.m_nMaxRows;
    m_bKeepRowOrder = src.m_bKeepRowOrder;
    m_arSizeSteps.Copy(src.m_arSizeSteps);

    for (INT_PTR i = 0; i < src.m_arElements.GetSize(); ++i) {
        CZUDPBaseRibbonElement* pSource = src.m_arElements[i];
        CObject* pObject = pSource->GetRuntimeClass()->CreateObject();
        CZUDPBaseRibbonElement* pClone = DYNAMIC_DOWNCAST(CZUDPBaseRibbonElement, pObject);
        if (pClone == nullptr) {
            // A kind that cannot be made by name is left out of the copy.
            delete pObject;
            continue;
        }
        pClone->CopyFrom(*pSource);
        pClone->SetSourceElement(pSource);
        m_arElements.Add(pClone);
    }
    m_btnLaunch.CopyFrom(src.m_btnLaunch);
    m_btnLaunch.SetSourceElement(&src.m_btnLaunch);
}

int CZUDPRibbonPanel::HitTestIndex(CPoint point) const
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        const CRect& rect = m_arElements[i]->m_rect;
        if (!rect.IsRectEmpty() && rect.PtInRect(point))
            return (int)i;
    }
    return -1;
}

int CZUDPRibbonPanel::IndexOf(const CZUDPBaseRibbonElement* pElement) const
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        if (m_arElements[i] == pElement)
            return (int)i;
    }
    return -1;
}

void CZUDPRibbonPanel::Add(CZUDPBaseRibbonElement* pElement) { Insert(pElement, -1); }

void CZUDPRibbonPanel::AddSeparator() { InsertSeparator(-1); }

BOOL CZUDPRibbonPanel::Insert(CZUDPBaseRibbonElement* pElement, int nIndex)
{
    const int nCount = GetElementCount();
    if (nIndex == -1)
        nIndex = nCount;
    if (pElement == nullptr || nIndex < 0 || nIndex > nCount || IndexOf(pElement) >= 0)
        return FALSE;
    pElement->SetParentCategory(m_pParentCategory);
    if (m_bAlignByColumns && !pElement->AllowsPanelAlignment()) {
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
            if (!m_arElements[i]->AllowsPanelAlignment()) {
                m_bAlignByColumns = FALSE;
                break;
            }
        }
    }
    m_arElements.InsertAt(nIndex, pElement);
    // A gallery inserted while the option is set fills the panel height.
    pElement->SetPanelColumn(m_bStretchElements);
    OnElementsChanged();
    return TRUE;
}

BOOL CZUDPRibbonPanel::InsertSeparator(int nIndex)
{
    const int nCount = GetElementCount();
    if (nIndex == -1)
        nIndex = nCount;
    if (nIndex < 0 || nIndex > nCount)
        return FALSE;
    CZUDPRibbonSeparator* pSeparator = new CZUDPRibbonSeparator;
    pSeparator->SetParentCategory(m_pParentCategory);
    m_arElements.InsertAt(nIndex, pSeparator);
    OnElementsChanged();
    return TRUE;
}

void CZUDPRibbonPanel::RemoveAll()
{
    m_pHighlighted = nullptr;
    CZUDPRibbonBar* pBar = ShownByCategory() ? m_pParentCategory->GetParentRibbonBar() : nullptr;
    // The bar lets go of the elements (pressed, highlighted, key tips) before
    // they are deleted.
    if (pBar != nullptr && !m_arElements.IsEmpty())
        pBar->OnPanelRemoved(this);
    // Out of the list before they are deleted: an element that goes tells
    // its copies and the popups that show it, which walks the lists of
    // elements, and must not meet the ones deleted before.
    CZUDPRibbonElementArray going;
    going.Append(m_arElements);
    m_arElements.RemoveAll();
    for (INT_PTR i = 0; i < going.GetSize(); ++i)
        delete going[i];
    m_bAlignByColumns = TRUE;
    OnElementsChanged();
}

BOOL CZUDPRibbonPanel::ShownByCategory() const
{
    return m_pParentCategory != nullptr && m_pParentCategory->GetPanelIndex(this) >= 0;
}

void CZUDPRibbonPanel::OnElementsChanged()
{
    // A copy in a popup names the category of its source but is not one of
    // its panels: the bar's layout is not its concern.
    if (ShownByCategory())
        m_pParentCategory->OnContentsChanged();
}

void CZUDPRibbonPanel::SetParentCategory(CZUDPRibbonCategory* pCategory)
{
    m_pParentCategory = pCategory;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->SetParentCategory(pCategory);
    m_btnDefault.SetParentCategory(pCategory);
    m_btnLaunch.SetParentCategory(pCategory);
}

void CZUDPRibbonPanel::SetMaxRows(int nMaxRows) { m_nMaxRows = BoundedRows(nMaxRows); }

void CZUDPRibbonPanel::FillCommandStates(CZUDPRibbonCmdUI* pCmdUI, CCmdTarget* pTarget, BOOL bDisableIfNoHandler)
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->FillCmdUI(pCmdUI, pTarget, bDisableIfNoHandler);
    m_btnLaunch.FillCmdUI(pCmdUI, pTarget, bDisableIfNoHandler);
}

BOOL CZUDPRibbonPanel::AskElements(WPARAM a, LPARAM b, LPARAM c, LPARAM d)
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        if (m_arElements[i]->HandlePanelRequest(a, b, c, d))
            return TRUE;
    }
    return FALSE;
}

void CZUDPRibbonPanel::PlaceElementControls(CDC* pDC)
{
    auto place = [pDC](CZUDPBaseRibbonElement* pElement) {
        pElement->OnShow(!pElement->m_rect.IsRectEmpty());
        pElement->OnAfterChangeRect(pDC);
    };
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        place(m_arElements[i]);
    place(&m_btnDefault);
    place(&m_btnLaunch);
}

void CZUDPRibbonPanel::ShowElementControls(BOOL bShow)
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CZUDPBaseRibbonElement* pElement = m_arElements[i];
        pElement->OnShow(bShow && !pElement->m_rect.IsRectEmpty());
    }
}

void CZUDPRibbonPanel::OnUISettingsChanged(BOOL bFlag)
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->RefreshAfterLayoutChange(bFlag);
    m_btnDefault.RefreshAfterLayoutChange(bFlag);
    m_btnLaunch.RefreshAfterLayoutChange(bFlag);
}

// ShowPopup: ZUDPRibbonPopups.cpp.

// ---------------------------------------------------------------------------
// Sizes

int CZUDPRibbonPanel::GetCollapsedWidth(CDC* pDC)
{
    m_btnDefault.OnCalcTextSize(pDC);
    return m_btnDefault.GetRegularSize(pDC).cx;
}

CSize CZUDPRibbonPanel::CalcCaptionSize(CDC* pDC)
{
    if (m_bToolbarMode || pDC == nullptr)
        return CSize(0, 0);
    const CSize sizeText = pDC->GetTextExtent(m_strName.IsEmpty() ? CString(" ") : m_strName);
    const int cy = sizeText.cy + m_nYMargin + 1;
    int cx = sizeText.cx;
    if (m_btnLaunch.GetID() != 0)
        cx += cy + 1;
    return CSize(cx, cy);
}

int CZUDPRibbonPanel::CalcHeight(CDC* pDC)
{
    int nRowHeight = 0;
    if (m_pParentCategory != nullptr && pDC != nullptr) {
        TEXTMETRICA tm = {};
        pDC->GetTextMetrics(&tm);
        nRowHeight = std::max<int>(tm.tmHeight, m_pParentCategory->GetImageSize(FALSE).cy) + 6;
    }
    int h = BoundedRows(m_nMaxRows) * nRowHeight;
    // Measuring sets an element's margins for the size asked; one already
    // placed takes back those of its place (the height is asked again
    // after a layout that then need not run).
    // The elements of a category that is not shown keep the rectangles of
    // the last time it was: they are measured only (an edit would show its
    // box over the category shown).
    const BOOL bShown = m_pParentMenuBar != nullptr || m_pParentCategory == nullptr ||
                        m_pParentCategory->IsActive() || m_pParentCategory->GetParentMenuBar() != nullptr;
    auto measure = [&](CZUDPBaseRibbonElement& element) {
        element.OnCalcTextSize(pDC);
        h = std::max<int>(h, element.GetRegularSize(pDC).cy);
        if (bShown && !element.m_rect.IsRectEmpty())
            element.OnAfterChangeRect(pDC);
    };
    measure(m_btnDefault);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        measure(*m_arElements[i]);
    return h + 2 * m_nYMargin + 3;
}

void CZUDPRibbonPanel::ResetSizes()
{
    m_arSizeSteps.RemoveAll();
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->ClearCachedSizes();
    m_btnDefault.ClearCachedSizes();
}

void CZUDPRibbonPanel::CollapseToButton(CDC* pDC)
{
    const int w = GetCollapsedWidth(pDC);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->m_rect.SetRectEmpty();
    m_rect.right = m_rect.left + w;
    m_nRowCount = 0;
    m_bCaptionVisible = FALSE;
    m_btnDefault.m_rect = CRect(m_rect.left, m_rect.top, m_rect.left + w, m_rect.bottom);
    m_bCollapseRequested = FALSE;
}

void CZUDPRibbonPanel::ComputeSizeSteps(CDC* pDC, int nHeight)
{
    CRect rectWork(0, 0, 0, 0);
    if (!g_foundationSeams.primaryWorkArea(&rectWork))
        rectWork.SetRectEmpty();
    const int nWorkWidth = rectWork.Width();
    const int nCollapsedWidth = GetCollapsedWidth(pDC);
    m_arSizeSteps.RemoveAll();
    m_mapWrapWidths.RemoveAll();
    m_nSizeIndex = 0;
    m_nStepsCollapsedWidth = nCollapsedWidth;
    m_sizeStepsCaption = CalcCaptionSize(pDC);
    m_stepSizes.assign(size_t(GetElementCount()) * 4, CSize(0, 0));
    m_stepSizeKnown.assign(size_t(GetElementCount()) * 4, 0);
    m_bComputingSizeSteps = TRUE;
    // A step never collapses by request while the steps are measured.
    m_bCollapseRequested = FALSE;

    if (m_bAlignByColumns && !m_bToolbarMode) {
        int w = kUnboundedBottom;
        int nLast = -1;
        do {
            LayOut(pDC, CRect(0, 0, w, nHeight));
            if (!m_btnDefault.m_rect.IsRectEmpty())
                break;
            const BOOL bNarrower = nLast == -1 || m_nUsedWidth < nLast;
            if (bNarrower) {
                nLast = m_nUsedWidth;
                if (nCollapsedWidth >= nLast || (GetElementCount() == 1 && nCollapsedWidth * 3 / 2 >= nLast)) {
                    if (m_arSizeSteps.GetSize() == 0) {
                        // Narrow enough never to collapse: one step only.
                        m_arSizeSteps.Add(nLast);
                        m_bComputingSizeSteps = FALSE;
                        m_stepSizes.clear();
                        m_stepSizeKnown.clear();
                        return;
                    }
                    break;
                }
                m_arSizeSteps.Add(nLast);
                w = nLast - kWidthStep;
            } else {
                w -= kWidthStep;
            }
        } while (2 * m_nXMargin < w);
    } else if (m_bSingleRow) {
        LayOut(pDC, CRect(0, 0, nWorkWidth - 10, nHeight));
        m_arSizeSteps.Add(m_nUsedWidth);
    } else {
        const int nMaxRows = BoundedRows(m_nMaxRows);
        int nFound = -1;
        // A layout never has more rows than elements and one more.
        const int nMostRows = std::min(nMaxRows, GetElementCount() + 1);
        for (int n = 1; n <= nMostRows; ++n) {
            if (nCollapsedWidth + 1 >= nWorkWidth)
                continue;
            for (int w = nCollapsedWidth + 1; w < nWorkWidth; w += kWidthStep) {
                LayOut(pDC, CRect(0, 0, w, nHeight));
                if (nFound != -1 && m_nUsedWidth > nFound)
                    break;
                if (m_nRowCount == n && m_nUsedWidth > 0) {
                    if (n == nMaxRows - 1 && !m_bToolbarMode)
                        m_arSizeSteps.RemoveAll();
                    m_arSizeSteps.Add(m_nUsedWidth);
                    m_mapWrapWidths.SetAt(m_nXMargin + m_nUsedWidth, w);
                    nFound = m_nUsedWidth;
                    break;
                }
            }
        }
    }
    m_arSizeSteps.Add(nCollapsedWidth);
    m_bComputingSizeSteps = FALSE;
    m_stepSizes.clear();
    m_stepSizeKnown.clear();
}

// ---------------------------------------------------------------------------
// Layout

void CZUDPRibbonPanel::LayOut(CDC* pDC, const CRect& rect)
{
    if (m_pPaletteButton != nullptr) {
        LayOutAsGallery(pDC, rect);
        return;
    }
    if (m_bMenuMode) {
        LayOutAsMenu(pDC, rect);
        return;
    }

    m_rectCaption.SetRectEmpty();
    m_rectGalleryTop.SetRectEmpty();
    m_rectGalleryBottom.SetRectEmpty();
    m_btnDefault.SetParentCategory(m_pParentCategory);
    m_btnLaunch.SetParentCategory(m_pParentCategory);
    m_btnLaunch.m_pPanel = this;
    const int nCollapsedWidth = m_bComputingSizeSteps ? m_nStepsCollapsedWidth : GetCollapsedWidth(pDC);

    m_rect = rect;
    m_btnLaunch.m_rect.SetRectEmpty();
    if (m_bCollapseRequested) {
        CollapseToButton(pDC);
        return;
    }

    m_nUsedWidth = 0;
    m_btnDefault.m_rect.SetRectEmpty();
    m_nRowCount = 0;
    m_bCaptionVisible = TRUE;
    const CSize sizeCaption = m_bComputingSizeSteps ? m_sizeStepsCaption : CalcCaptionSize(pDC);
    if (!m_bKeepCaptionWidth)
        m_rect.right = m_rect.left + std::max<int>(sizeCaption.cx, rect.Width());

    const int nAvailWidth = rect.Width() - m_nXMargin;
    const int nAvailHeight = rect.Height() - m_nYMargin - sizeCaption.cy;

    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CZUDPBaseRibbonElement* pElement = m_arElements[i];
        pElement->OnCalcTextSize(pDC);
        if (m_bToolbarMode)
            pElement->ReduceSize(TRUE);
        else
            pElement->SetInitialMode(FALSE);
        pElement->SetFloatyMode(m_bToolbarMode);
        pElement->SetLayoutIndex(-1);
        pElement->m_rect.SetRectEmpty();
        // An element that can give up width may have got it back: its
        // kept sizes are measured again.
        if (m_bComputingSizeSteps && pElement->HasExtraReduction() &&
            m_stepSizeKnown.size() == size_t(m_arElements.GetSize()) * 4)
            std::fill_n(m_stepSizeKnown.begin() + i * 4, 4, 0);
    }

    if (m_bAlignByColumns && !m_bToolbarMode)
        LayOutColumns(pDC, sizeCaption, nAvailWidth, nAvailHeight, nCollapsedWidth);
    else
        LayOutRows(pDC, sizeCaption, nAvailWidth, nAvailHeight, nCollapsedWidth);
}

void CZUDPRibbonPanel::LayOutColumns(CDC* pDC, const CSize& sizeCaption, int nAvailWidth, int nAvailHeight,
                                     int nCollapsedWidth)
{
    const int nLeft = m_rect.left + m_nXMargin;
    const int nTop = m_rect.top + m_nYMargin;
    // An element's size depends only on its mode within one layout: each
    // mode is measured once however many passes the shrinking takes.
    // While the size steps are measured the sizes are kept from one trial
    // layout to the next.
    const INT_PTR nCount = m_arElements.GetSize();
    std::vector<CSize> localSizes;
    std::vector<char> localKnown;
    const BOOL bShared = m_bComputingSizeSteps && m_stepSizes.size() == size_t(nCount) * 4;
    if (!bShared) {
        localSizes.resize(size_t(nCount) * 4);
        localKnown.assign(size_t(nCount) * 4, 0);
    }
    std::vector<CSize>& sizes = bShared ? m_stepSizes : localSizes;
    std::vector<char>& measured = bShared ? m_stepSizeKnown : localKnown;
    auto sizeOf = [&](INT_PTR i) {
        CZUDPBaseRibbonElement* pElement = m_arElements[i];
        const size_t nSlot = size_t(i) * 4 + size_t(ModeOf(pElement));
        if (!measured[nSlot]) {
            sizes[nSlot] = pElement->GetSize(pDC);
            measured[nSlot] = 1;
        }
        return sizes[nSlot];
    };
    ColumnCounts columnCounts;
    for (int nPass = 0; nPass < kMaxShrinkPasses; ++nPass) {
        int x = 0;
        int nColumnWidth = 0;
        int y = 0;
        columnCounts.clear();
        for (INT_PTR i = 0; i < nCount; ++i) {
            CZUDPBaseRibbonElement* pElement = m_arElements[i];
            const CSize size = sizeOf(i);
            if (size == CSize(0, 0)) {
                pElement->m_rect.SetRectEmpty();
                continue;
            }
            if (pElement->IsSeparator()) {
                x += nColumnWidth;
                pElement->m_rect = CRect(nLeft + x, nTop, nLeft + x + size.cx, nTop + nAvailHeight);
                x += m_nXMargin + size.cx;
                nColumnWidth = 0;
                y = 0;
                continue;
            }
            const int h = pElement->IsFullHeight() ? nAvailHeight : size.cy;
            if (y + h > nAvailHeight) {
                if (y == 0) {
                    // Too tall even alone.
                    CollapseToButton(pDC);
                    return;
                }
                x += nColumnWidth;
                y = 0;
                nColumnWidth = 0;
            }
            pElement->m_rect = CRect(nLeft + x, nTop + y, nLeft + x + size.cx, nTop + y + h);
            CountInColumn(columnCounts, pElement->m_rect.left, 1);
            nColumnWidth = std::max<int>(nColumnWidth, size.cx);
            y += h;
        }
        if (x + nColumnWidth <= nAvailWidth) {
            m_nUsedWidth = x + nColumnWidth;
            FinishLayout(pDC, sizeCaption, nAvailWidth, nCollapsedWidth);
            return;
        }
        int nExtraReduced = -1;
        if (nColumnWidth == 0 || !ShrinkColumns(pDC, columnCounts, &nExtraReduced))
            break;
        if (nExtraReduced >= 0)
            std::fill_n(measured.begin() + nExtraReduced * 4, 4, 0);
    }
    CollapseToButton(pDC);
}

BOOL CZUDPRibbonPanel::ShrinkColumns(CDC* pDC, ColumnCounts& columnCounts, int* pnExtraReduced)
{
    (void)pDC;
    *pnExtraReduced = -1;
    const int nCount = GetElementCount();
    const int nMaxRows = BoundedRows(m_nMaxRows);
    auto visible = [this](int i) { return !m_arElements[i]->m_rect.IsRectEmpty(); };
    // Shrinks the visible elements of [nFirst, nLast] one step; TRUE when
    // one of them changed.
    auto shrinkRun = [this, &visible](int nFirst, int nLast) {
        BOOL bChanged = FALSE;
        for (int j = nFirst; j <= nLast; ++j) {
            if (visible(j) && StepSize(m_arElements[j], TRUE))
                bChanged = TRUE;
        }
        return bChanged;
    };

    // a. An element that can give up width of its own (a gallery showing
    //    fewer items).
    for (int i = 0; i < nCount; ++i) {
        if (visible(i) && m_arElements[i]->HasExtraReduction()) {
            m_arElements[i]->ApplyExtraReduction();
            *pnExtraReduced = i;
            return TRUE;
        }
    }

    // b. maxRows large elements in a row, from the end, become small.
    {
        const int nNeed = std::min(nMaxRows, nCount);
        int nRun = 0;
        int nRunEnd = -1;
        for (int i = nCount - 1; i >= 0; --i) {
            if (!visible(i))
                continue;
            CZUDPBaseRibbonElement* pElement = m_arElements[i];
            if (IsShownLarge(pElement) && pElement->CanReduceSize()) {
                if (nRun == 0)
                    nRunEnd = i;
                if (++nRun == nNeed) {
                    if (shrinkRun(i, nRunEnd))
                        return TRUE;
                    break;
                }
            } else {
                nRun = 0;
            }
        }
    }

    // c. A full column of small elements with text loses its texts.
    {
        int nRun = 0;
        int nRunEnd = -1;
        int nColumnLeft = 0;
        for (int i = nCount - 1; i >= 0; --i) {
            if (!visible(i))
                continue;
            CZUDPBaseRibbonElement* pElement = m_arElements[i];
            const BOOL bCandidate = pElement->IsIntermediateMode() && pElement->HasCompactMode();
            if (!bCandidate || (nRun > 0 && pElement->m_rect.left != nColumnLeft)) {
                nRun = 0;
                continue;
            }
            if (nRun == 0) {
                nRunEnd = i;
                nColumnLeft = pElement->m_rect.left;
            }
            if (++nRun == nMaxRows) {
                if (shrinkRun(i, nRunEnd))
                    return TRUE;
                break;
            }
        }
    }

    // d. A large element joins the column of small elements after it when
    //    that column has room.
    const int nStart = nCount >= 3 ? 1 : 0;
    for (int i = nStart; i + 1 < nCount; ++i) {
        CZUDPBaseRibbonElement* pElement = m_arElements[i];
        if (!visible(i) || !IsShownLarge(pElement) || !pElement->CanReduceSize())
            continue;
        CZUDPBaseRibbonElement* pNext = m_arElements[i + 1];
        if (!pNext->IsIntermediateMode())
            continue;
        const int nInColumn = CountInColumn(columnCounts, pNext->m_rect.left, 0);
        if (nInColumn < nMaxRows && StepSize(pElement, TRUE))
            return TRUE;
        break;
    }

    // e. Every small element with text from there on keeps only its image.
    BOOL bChanged = FALSE;
    for (int i = nStart; i < nCount; ++i) {
        CZUDPBaseRibbonElement* pElement = m_arElements[i];
        if (visible(i) && pElement->IsIntermediateMode() && pElement->HasCompactMode() && StepSize(pElement, TRUE))
            bChanged = TRUE;
    }
    return bChanged;
}

namespace {

// What the steps of a row layout share.
struct RowLayout {
    CZUDPRibbonPanel& panel;
    CDC* pDC;
    int nLeft;                   // the panel's content starts here
    int nTop;
    BOOL bUnbounded;             // a sizing pass: the panel's height is not set
    INT_PTR nCount;              // the panel's elements
    int nAvailHeight;
    int nWrapWidth;              // a row wraps past this width
    int nStripX = 0;             // the rows start right of the strip of large elements
    CArray<int, int> rowWidths;  // the right end of each row
    int nRowHeight = 0;          // the last row's height
};

// The width rows wrap at: the one a caller stored for the available width
// (not while the size steps are being measured), else the available one.
int RowWrapWidth(CZUDPRibbonPanel& panel, int nAvailWidth)
{
    int nWrapWidth = nAvailWidth;
    if (!panel.m_bComputingSizeSteps) {
        int nStored = 0;
        if (panel.m_mapWrapWidths.Lookup(nAvailWidth, nStored))
            nWrapWidth = nStored;
    }
    return nWrapWidth;
}

// The large elements at the left, side by side, with the separators
// that follow them.
void PlaceLargeStrip(RowLayout& rows)
{
    CZUDPRibbonPanel& panel = rows.panel;
    BOOL bAfterLarge = FALSE;
    int nLargeHeight = 0;
    for (INT_PTR i = 0; i < rows.nCount; ++i) {
        CZUDPBaseRibbonElement* pElement = panel.m_arElements[i];
        const CSize size = pElement->GetSize(rows.pDC);
        int h = 0;
        if (pElement->IsSeparator()) {
            if (!bAfterLarge)
                continue;
            bAfterLarge = FALSE;
            h = nLargeHeight;
        } else if (size != CSize(0, 0) && IsShownLarge(pElement) && pElement->HasLargeMode()) {
            h = rows.bUnbounded ? size.cy : rows.nAvailHeight;
            bAfterLarge = TRUE;
            nLargeHeight = h;
        } else {
            bAfterLarge = FALSE;
            continue;
        }
        pElement->m_rect = CRect(rows.nLeft + rows.nStripX, rows.nTop, rows.nLeft + rows.nStripX + size.cx, rows.nTop + h);
        pElement->SetLayoutIndex(999);
        rows.nStripX += panel.m_nXMargin + size.cx;
    }
    // The strip alone is content too.
    if (rows.nStripX > 0)
        panel.m_nUsedWidth = std::max(panel.m_nUsedWidth, rows.nStripX - panel.m_nXMargin);
}

// The others flow in rows to the right of the strip.
void FlowRows(RowLayout& rows)
{
    CZUDPRibbonPanel& panel = rows.panel;
    int x = rows.nStripX;
    int nRowY = 0;
    for (INT_PTR i = 0; i < rows.nCount; ++i) {
        CZUDPBaseRibbonElement* pElement = panel.m_arElements[i];
        if (pElement->GetLayoutIndex() == 999)
            continue;
        const CSize size = pElement->GetSize(rows.pDC);
        if (size == CSize(0, 0) || pElement->IsSeparator()) {
            pElement->m_rect.SetRectEmpty();
            continue;
        }
        if (rows.nWrapWidth < panel.m_nXMargin + size.cx + x - 1) {
            if (x == rows.nStripX)
                break;
            rows.rowWidths.Add(x);
            ++panel.m_nRowCount;
            nRowY += rows.nRowHeight + (panel.m_bToolbarMode ? panel.m_nYMargin : 0);
            x = rows.nStripX;
            rows.nRowHeight = 0;
        }
        if (nRowY + size.cy > rows.nAvailHeight)
            break;
        pElement->m_rect = CRect(rows.nLeft + x, rows.nTop + nRowY, rows.nLeft + x + size.cx, rows.nTop + nRowY + size.cy);
        pElement->SetLayoutIndex(panel.m_nRowCount);
        rows.nRowHeight = std::max<int>(rows.nRowHeight, size.cy);
        x += panel.m_nXMargin + size.cx - 1;
        panel.m_nUsedWidth = std::max(panel.m_nUsedWidth, x - 1);
    }
    rows.rowWidths.Add(x);
    ++panel.m_nRowCount;
}

// A sizing pass: the panel ends below its lowest element and its caption.
void FitUnboundedHeight(RowLayout& rows, const CSize& sizeCaption)
{
    CZUDPRibbonPanel& panel = rows.panel;
    int nBottom = panel.m_rect.top;
    for (INT_PTR i = 0; i < rows.nCount; ++i) {
        if (!panel.m_arElements[i]->m_rect.IsRectEmpty())
            nBottom = std::max<int>(nBottom, panel.m_arElements[i]->m_rect.bottom);
    }
    panel.m_rect.bottom = nBottom + panel.m_nYMargin + sizeCaption.cy;
}

// Balancing: the narrowest element of the widest row moves to the end
// of a later row that stays narrower.  Elements only move to later
// rows, so this ends.
void BalanceRows(RowLayout& rows)
{
    CZUDPRibbonPanel& panel = rows.panel;
    CArray<int, int>& rowWidths = rows.rowWidths;
    for (int nGuard = 0; nGuard < rows.nCount * panel.m_nRowCount + 1; ++nGuard) {
        int nWidest = 0;
        for (int r = 1; r < rowWidths.GetSize(); ++r) {
            if (rowWidths[r] > rowWidths[nWidest])
                nWidest = r;
        }
        CZUDPBaseRibbonElement* pNarrowest = nullptr;
        for (INT_PTR i = 0; i < rows.nCount; ++i) {
            CZUDPBaseRibbonElement* pElement = panel.m_arElements[i];
            if (pElement->GetLayoutIndex() != nWidest || pElement->m_rect.IsRectEmpty())
                continue;
            if (pNarrowest == nullptr || pElement->m_rect.Width() < pNarrowest->m_rect.Width())
                pNarrowest = pElement;
        }
        if (pNarrowest == nullptr)
            break;
        const int nMoveWidth = pNarrowest->m_rect.Width();
        int nTarget = -1;
        for (int r = nWidest + 1; r < rowWidths.GetSize(); ++r) {
            if (rowWidths[r] + nMoveWidth < rowWidths[nWidest]) {
                nTarget = r;
                break;
            }
        }
        if (nTarget == -1)
            break;
        int nTargetRight = INT_MIN;
        int nTargetTop = 0;
        for (INT_PTR i = 0; i < rows.nCount; ++i) {
            CZUDPBaseRibbonElement* pElement = panel.m_arElements[i];
            if (pElement->GetLayoutIndex() == nTarget && !pElement->m_rect.IsRectEmpty()) {
                nTargetRight = std::max<int>(nTargetRight, pElement->m_rect.right);
                nTargetTop = pElement->m_rect.top;
            }
        }
        if (nTargetRight == INT_MIN)
            break;
        const int nOldLeft = pNarrowest->m_rect.left;
        for (INT_PTR i = 0; i < rows.nCount; ++i) {
            CZUDPBaseRibbonElement* pElement = panel.m_arElements[i];
            if (pElement != pNarrowest && pElement->GetLayoutIndex() == nWidest && !pElement->m_rect.IsRectEmpty() &&
                pElement->m_rect.left > nOldLeft)
                pElement->m_rect.OffsetRect(-(nMoveWidth + panel.m_nXMargin), 0);
        }
        pNarrowest->m_rect.OffsetRect(nTargetRight + panel.m_nXMargin - nOldLeft, nTargetTop - pNarrowest->m_rect.top);
        pNarrowest->SetLayoutIndex(nTarget);
        rowWidths[nWidest] -= nMoveWidth + panel.m_nXMargin;
        rowWidths[nTarget] += nMoveWidth + panel.m_nXMargin;

        int nRight = rows.nLeft;
        for (INT_PTR i = 0; i < rows.nCount; ++i) {
            if (!panel.m_arElements[i]->m_rect.IsRectEmpty())
                nRight = std::max<int>(nRight, panel.m_arElements[i]->m_rect.right);
        }
        panel.m_nUsedWidth = nRight - rows.nLeft;
    }
}

// The gap above, between and below nRows rows of nRowHeight in a height.
int RowGap(int nAvailHeight, int nRows, int nRowHeight) { return (nAvailHeight - nRows * nRowHeight) / (nRows + 1); }

// Rows spread over the height with equal gaps.
void SpreadRows(RowLayout& rows)
{
    CZUDPRibbonPanel& panel = rows.panel;
    const int nGap = RowGap(rows.nAvailHeight, panel.m_nRowCount, rows.nRowHeight);
    if (nGap < 1)
        return;
    for (INT_PTR i = 0; i < rows.nCount; ++i) {
        CZUDPBaseRibbonElement* pElement = panel.m_arElements[i];
        const int r = pElement->GetLayoutIndex();
        if (r >= 0 && r != 999 && !pElement->m_rect.IsRectEmpty())
            pElement->m_rect.OffsetRect(0, (r + 1) * nGap - r);
    }
}

} // namespace

void CZUDPRibbonPanel::LayOutRows(CDC* pDC, const CSize& sizeCaption, int nAvailWidth, int nAvailHeight,
                                  int nCollapsedWidth)
{
    RowLayout rows{*this,
                   pDC,
                   m_rect.left + m_nXMargin,
                   m_rect.top + m_nYMargin,
                   m_rect.bottom == kUnboundedBottom,
                   m_arElements.GetSize(),
                   nAvailHeight,
                   RowWrapWidth(*this, nAvailWidth)};
    if (!m_bToolbarMode)
        PlaceLargeStrip(rows);
    FlowRows(rows);
    if (rows.bUnbounded)
        FitUnboundedHeight(rows, sizeCaption);
    if (!m_bSingleRow && !m_bKeepRowOrder && m_nRowCount >= 2)
        BalanceRows(rows);
    if (!rows.bUnbounded && !m_bToolbarMode && m_nRowCount >= 2)
        SpreadRows(rows);

    if (m_bSingleRow && rows.nCount > 0) {
        CZUDPBaseRibbonElement* pLast = m_arElements[rows.nCount - 1];
        if (!pLast->m_rect.IsRectEmpty())
            pLast->m_rect.bottom = pLast->m_rect.top + rows.nRowHeight;
    }

    if (!m_bToolbarMode)
        FinishLayout(pDC, sizeCaption, nAvailWidth, nCollapsedWidth);
}

void CZUDPRibbonPanel::FinishLayout(CDC* pDC, const CSize& sizeCaption, int nAvailWidth, int nCollapsedWidth)
{
    (void)pDC;
    const INT_PTR nCount = m_arElements.GetSize();

    // A single tagged element takes the whole width.
    if (m_bStretchElements && nCount == 1) {
        CZUDPBaseRibbonElement* pOnly = m_arElements[0];
        if (pOnly->GetTag() != 0 && !pOnly->m_rect.IsRectEmpty())
            pOnly->m_rect.right = pOnly->m_rect.left + nAvailWidth;
    }

    // Columns centred vertically or made equally wide.
    if (m_bAlignByColumns && (m_bCentreColumns || m_bEqualColumnWidths)) {
        INT_PTR i = 0;
        while (i < nCount) {
            if (m_arElements[i]->m_rect.IsRectEmpty()) {
                ++i;
                continue;
            }
            const int nColumnLeft = m_arElements[i]->m_rect.left;
            INT_PTR nEnd = i;
            int nWidest = 0;
            int nBottom = 0;
            // The run of visible elements with this left edge (hidden ones
            // in between belong to no column).
            for (INT_PTR j = i; j < nCount; ++j) {
                const CRect& r = m_arElements[j]->m_rect;
                if (r.IsRectEmpty())
                    continue;
                if (r.left != nColumnLeft)
                    break;
                nEnd = j;
                nWidest = std::max<int>(nWidest, r.Width());
                nBottom = r.bottom;
            }
            const int dy = ((m_rect.bottom - sizeCaption.cy - m_nYMargin) - nBottom) / 2;
            for (INT_PTR j = i; j <= nEnd; ++j) {
                CRect& r = m_arElements[j]->m_rect;
                if (r.IsRectEmpty())
                    continue;
                if (m_bCentreColumns && dy >= 0)
                    r.OffsetRect(0, dy);
                if (m_bEqualColumnWidths)
                    r.right = r.left + nWidest;
            }
            i = nEnd + 1;
        }
    }

    int nContentWidth = 0;
    if (m_bAlignByColumns) {
        int nRight = INT_MIN;
        for (INT_PTR i = 0; i < nCount; ++i) {
            if (!m_arElements[i]->m_rect.IsRectEmpty())
                nRight = std::max<int>(nRight, m_arElements[i]->m_rect.right);
        }
        if (nRight != INT_MIN)
            nContentWidth = std::max<int>(0, nRight - m_nXMargin / 2 - m_rect.left - 1);
    } else {
        nContentWidth = m_nUsedWidth - 1;
    }

    // Elements centred under a wider caption.
    if (nContentWidth < sizeCaption.cx && !m_bKeepCaptionWidth) {
        const int dx = (sizeCaption.cx - nContentWidth) / 2;
        for (INT_PTR i = 0; i < nCount; ++i) {
            if (!m_arElements[i]->m_rect.IsRectEmpty())
                m_arElements[i]->m_rect.OffsetRect(dx, 0);
        }
        nContentWidth = sizeCaption.cx;
    }

    if (nCount == 0)
        m_nUsedWidth = nCollapsedWidth + m_nXMargin;

    m_rect.right = nContentWidth < nCollapsedWidth ? m_rect.left + m_nXMargin + nCollapsedWidth
                                                   : m_rect.left + 2 * m_nXMargin + nContentWidth;

    if (m_btnLaunch.GetID() != 0 && !IsBlocked(m_btnLaunch.GetID())) {
        CRect r = m_rect;
        r.DeflateRect(1, 1);
        const int c = sizeCaption.cy;
        m_btnLaunch.m_rect = CRect(r.right - c, r.bottom - c + 1, r.right - 1, r.bottom - 1);
    }

    m_rectCaption = m_rect;
    m_rectCaption.top = m_rect.bottom - sizeCaption.cy - 1;
}

// The gallery popup's layout, drawing and scrolling are in
// ZUDPRibbonPanelGallery.cpp.
