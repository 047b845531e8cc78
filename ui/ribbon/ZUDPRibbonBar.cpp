#include "ui/ribbon/ZUDPRibbonBar.h"

#include "ui/foundation/ZUDPUIEnvironment.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CZUDPRibbonCategory, CObject)
IMPLEMENT_DYNCREATE(CZUDPRibbonBar, CZUDPControlBar)
IMPLEMENT_DYNCREATE(CZUDPRibbonPanelMenuBar, CZUDPPopupMenuBar)

// ---------------------------------------------------------------------------
// The category's images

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
        point.x += std::max<int>(0, (rect.Width() - size.cx) / 2);
        point.y += std::max<int>(0, (rect.Height() - size.cy) / 2);
    }
    // Images prepared for another face colour are made again.
    if (images.GetAdaptedFaceColor() != g_uiEnvironment.m_colorBarFace) {
        if (images.GetResourceCount() > 0)
            images.ReloadForColorChange();
        images.SetAdaptedFaceColor(g_uiEnvironment.m_colorBarFace);
    }
    CZUDPImageDrawState ds;
    if (!images.BeginDrawing(ds))
        return FALSE;
    images.RenderImage(pDC, point.x, point.y, nIndex, FALSE, pElement != nullptr && pElement->IsDisabled());
    images.FinishDrawing(ds);
    return TRUE;
}
