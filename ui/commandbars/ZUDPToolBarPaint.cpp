// The toolbar's painting: the background, every button with the image
// list its state asks for, the separators, the customization selection
// and the insertion mark, all through the visual manager, off screen.
#include "ui/commandbars/ZUDPToolBar.h"

#include "framework/ScopedValue.h"
#include "framework/win/DC.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/foundation/ZUDPDrawOnGlass.h"
#include "ui/foundation/ZUDPMemDC.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

namespace {

// The image lists of one paint.
struct PaintImageLists {
    // None of these pointers is owned. PaintButtons points each one at the bar's own list when the
    // bar is locked and at the shared list otherwise, so after that choice none is null, though a
    // list may still be empty.
    CZUDPToolBarImages* normal = nullptr;
    CZUDPToolBarImages* cold = nullptr;
    CZUDPToolBarImages* disabled = nullptr;
    CZUDPToolBarImages* menu = nullptr;
    CZUDPToolBarImages* disabledMenu = nullptr;
};

BOOL HasImages(const CZUDPToolBarImages* pImages) { return pImages != nullptr && pImages->GetCount() > 0; }

// The list takes the current button-face colour: its light and shadow
// copies are made again when the face changed since it last adapted.
void AdaptToFaceColor(CZUDPToolBarImages& images)
{
    // This test makes the call cheap enough to repeat at every change of list during a paint.
    if (images.GetAdaptedFaceColor() == g_uiEnvironment.m_colorButtonFace)
        return;
    images.SetAdaptedFaceColor(g_uiEnvironment.m_colorButtonFace);
    if (images.GetImageBitmap() != nullptr) {
        images.RebuildDerivedImage(FALSE);
        images.RebuildDerivedImage(TRUE);
    }
}

// One drawing pass of an image list at a time: a new list finishes the
// pass of the previous one.
class CImagePass {
public:
    CImagePass(CSize sizeImage, double dScale, BOOL bFade) : m_sizeImage(sizeImage), m_dScale(dScale), m_bFade(bFade) {}
    ~CImagePass() { Finish(); }
    // A copy would finish the same pass a second time from its own destructor.
    CImagePass(const CImagePass&) = delete;
    CImagePass& operator=(const CImagePass&) = delete;

    // Begins a pass on the list unless it is the current one; FALSE when
    // the pass cannot begin.
    BOOL Use(CZUDPToolBarImages* pImages)
    {
        // Neighbouring buttons that use the same list share one pass. Null with no current pass
        // also lands here and gives FALSE.
        if (pImages == m_pCurrent)
            return m_pCurrent != nullptr;
        // There is a single draw state, so the old pass has to end before another list begins
        // drawing with it.
        Finish();
        if (pImages == nullptr)
            return FALSE;
        // Recolouring and resampling change the list's bitmaps, so both come before BeginDrawing.
        AdaptToFaceColor(*pImages);
        // IsScaled keeps a list from growing at every paint: at a scale of 1.5 a 16 pixel image
        // becomes 24, and a second round would make it 36.
        if (m_dScale != 1.0 && !pImages->IsScaled())
            pImages->ResampleByScale(m_dScale);
        if (!pImages->BeginDrawing(m_state, m_sizeImage.cx, m_sizeImage.cy, m_bFade))
            return FALSE;
        // Set only after success: a list that could not begin is never finished, and the next call
        // with it tries again.
        m_pCurrent = pImages;
        return TRUE;
    }
    void Finish()
    {
        if (m_pCurrent != nullptr)
            m_pCurrent->FinishDrawing(m_state);
        // Clearing the pointer makes a second call harmless, which matters because the destructor
        // calls Finish as well.
        m_pCurrent = nullptr;
    }

private:
    CSize m_sizeImage;
    double m_dScale;
    BOOL m_bFade;
    CZUDPToolBarImages* m_pCurrent = nullptr;
    CZUDPImageDrawState m_state;
};

} // namespace

// Returning TRUE tells Windows the background is dealt with. PaintButtons fills it on the
// off-screen surface, so erasing here would only add flicker.
BOOL CZUDPToolBar::OnEraseBkgnd(CDC* pDC)
{
    (void)pDC;
    return TRUE;
}

// With no capture the hot button is highlighted. With a capture only the captured button can be,
// even while the mouse is over another: with capture 3 and hot 5, index 5 fails the second
// condition and index 3 passes both.
BOOL CZUDPToolBar::IsButtonHighlighted(int iIndex) const
{
    if (g_customizeMode && !m_bLocked)
        return FALSE;
    // Menu mode follows the hot item alone and ignores the capture.
    if (m_bMenuMode)
        return iIndex == m_iHot;
    return (iIndex == m_iHot || iIndex == m_iButtonCapture) && (m_iButtonCapture == -1 || iIndex == m_iButtonCapture);
}

void CZUDPToolBar::PaintBar(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    // Whatever way painting ends, the glass state and the fade setting
    // come back and the off-screen surface reaches the screen.
    CZUDPDrawOnGlass glass(IsOnGlass());
    CRect rectClip;
    pDC->GetClipBox(&rectClip);
    // Declared after the glass object on purpose: locals are destroyed in reverse order, so the
    // surface is copied to the screen while the glass state still holds. The clip box is taken
    // from the real DC before that.
    CZUDPMemDC memDC(*pDC, this);
    PaintButtons(&memDC.GetDC(), rectClip);
}

void CZUDPToolBar::PaintButtons(CDC* pDC, const CRect& rectClip)
{
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    const BOOL bHorz = IsHorizontal();
    CRect rectClient;
    GetClientRect(&rectClient);

    // 3-5: background and text defaults.
    if (GetStyle() & TBSTYLE_TRANSPARENT)
        m_Impl.DrawParentBackground(pDC);
    else
        pManager->FillBarBackground(pDC, this, rectClient, rectClip, FALSE);
    // Must follow the background fill, which would cover it.
    DrawRarelyUsedItems(pDC);
    pDC->SetTextColor(g_uiEnvironment.m_colorButtonText);
    pDC->SetBkMode(TRANSPARENT);

    // 6-7: scale and image lists.
    const BOOL bNoScaling = m_bLocked ? m_bNoImageScalingLocked : g_noImageScaling;
    const double dScale = bNoScaling ? 1.0 : g_uiEnvironment.GetDpiScale();
    // Large images need the library-wide option and the bar's own consent, and a bar in menu mode
    // never takes them.
    const BOOL bLarge = g_largeIcons && m_bLargeIconsAreEnabled && !m_bMenuMode;
    PaintImageLists lists;
    if (m_bLocked) {
        // Each kind of list falls back by itself: a bar with large normal images but no large cold
        // ones draws its cold images from the small list.
        lists.normal = bLarge && HasImages(&m_LargeImagesLocked) ? &m_LargeImagesLocked : &m_ImagesLocked;
        lists.cold = bLarge && HasImages(&m_LargeColdImagesLocked) ? &m_LargeColdImagesLocked : &m_ColdImagesLocked;
        lists.disabled = bLarge && HasImages(&m_LargeDisabledImagesLocked) ? &m_LargeDisabledImagesLocked
                                                                          : &m_DisabledImagesLocked;
        lists.menu = &m_MenuImagesLocked;
        lists.disabledMenu = &m_DisabledMenuImagesLocked;
    } else {
        lists.normal = bLarge && HasImages(&g_sharedLargeImages) ? &g_sharedLargeImages : &g_sharedToolbarImages;
        lists.cold = bLarge && HasImages(&g_sharedLargeColdImages) ? &g_sharedLargeColdImages : &g_sharedColdImages;
        lists.disabled = bLarge && HasImages(&g_sharedLargeDisabledImages) ? &g_sharedLargeDisabledImages
                                                                          : &g_sharedDisabledImages;
        lists.menu = &g_sharedMenuImages;
        lists.disabledMenu = &g_sharedDisabledMenuImages;
    }
    AdaptToFaceColor(*lists.normal);
    // The visual manager's fade-inactive-images setting comes back on exit.
    ScopedValue<int> fade(pManager->m_fadeInactiveImage);

    // 10: the size images are drawn at (0: the list's own).
    CSize sizeImage = m_bMenuMode ? s_sizeMenuImage : GetImageSize();
    if (dScale != 1.0) {
        // A menu image width of -1 means no size was set, and scaling it would give nothing
        // useful, so a real image size replaces it first. At scale 1.0 this step is skipped and
        // the -1 becomes (0, 0) below.
        if (m_bMenuMode && s_sizeMenuImage.cx == -1)
            sizeImage = dScale > 1.0 && m_bLargeIconsAreEnabled ? s_sizeImage : GetImageSize();
        // Adding 0.5 rounds to the nearest pixel: 15 at a scale of 1.5 is 22.5 and becomes 23,
        // while 16 at 1.25 becomes 20.
        sizeImage = CSize(int(sizeImage.cx * dScale + 0.5), int(sizeImage.cy * dScale + 0.5));
    }
    if (sizeImage.cx < 1 || sizeImage.cy < 1)
        sizeImage = CSize(0, 0);

    // 11: the pass on the normal list; without it only the background shows.
    const BOOL bHasBitmap = lists.normal->GetImageBitmap() != nullptr;
    // The pass keeps the fade setting as it was on entry. Setting the manager's value to 0 further
    // down does not change the copy held here.
    CImagePass pass(sizeImage, dScale, fade.Saved());
    // Leaving here is possible because the font is not selected yet and the destructors undo the
    // rest. A bar whose normal list has no bitmap does not leave: its buttons are drawn without
    // images.
    if (bHasBitmap && !pass.Use(lists.normal))
        return;

    // 12: font, and no fading of images that have cold forms.
    HGDIOBJ hOldFont = pDC->SelectObject((HGDIOBJ)MeasuringFont());
    if (HasImages(lists.cold))
        pManager->m_fadeInactiveImage = 0;

    // 13: the buttons.
    int iIndex = 0;
    // The index advances in the loop header so that hidden buttons and separators count too:
    // m_iHot and m_iButtonCapture are positions in the whole list.
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr; ++iIndex) {
        CZUDPToolbarButton* pButton = static_cast<CZUDPToolbarButton*>(m_Buttons.GetNext(pos));
        if (!pButton->visible)
            continue;
        CRect rectInter;
        // Separators are handled before the clip test on the button's rectangle because one that
        // ends a row is drawn somewhere else, see GetButtonDrawRect.
        if (pButton->IsSeparator()) {
            CRect rectSeparator;
            GetButtonDrawRect(pButton, rectSeparator, bHorz);
            if (!pButton->overflowHidden && rectInter.IntersectRect(&rectSeparator, &rectClip))
                DrawSeparator(pDC, rectSeparator, pButton->wrapAfter && bHorz ? FALSE : bHorz);
            continue;
        }
        if (!rectInter.IntersectRect(&pButton->rect, &rectClip) || !pDC->RectVisible(&pButton->rect))
            continue;
        const BOOL bHighlighted = IsButtonHighlighted(iIndex);
        // While customizing, a disabled button is given the images of an enabled one.
        const BOOL bDisabled = (pButton->style & TBBS_DISABLED) && !g_customizeMode;
        BOOL bDisabledImageUsed = FALSE;
        CZUDPToolBarImages* pImages = nullptr;
        if (bHasBitmap) {
            if (pButton->usesUserImage) {
                // No image at all without an installed user image list.
                pImages = pButton->userImageIndex >= 0 ? g_sharedUserImages : nullptr;
            } else if (m_bMenuMode) {
                // Menu images win over the toolbar's disabled ones: a disabled item with no
                // disabled menu list takes the plain menu image, and bDisabledImageUsed stays
                // FALSE so that DrawOneButton can still ask for greying.
                if (bDisabled && HasImages(lists.disabledMenu)) {
                    pImages = lists.disabledMenu;
                    bDisabledImageUsed = TRUE;
                } else if (HasImages(lists.menu)) {
                    pImages = lists.menu;
                } else if (bDisabled && HasImages(lists.disabled)) {
                    pImages = lists.disabled;
                    bDisabledImageUsed = TRUE;
                } else {
                    pImages = lists.normal;
                }
            } else {
                if (bDisabled && HasImages(lists.disabled)) {
                    pImages = lists.disabled;
                    bDisabledImageUsed = TRUE;
                } else {
                    pImages = lists.normal;
                }
                // The cold image replaces the normal one only while the button is at rest. A
                // disabled button gets it too when there is no disabled list.
                if (HasImages(lists.cold) && !bHighlighted && !bDisabledImageUsed &&
                    !(pButton->style & TBBS_PRESSED) && !pButton->IsDroppedDown())
                    pImages = lists.cold;
            }
            // A list that cannot begin costs this button its image, not the bar its remaining
            // buttons.
            if (pImages != nullptr && !pass.Use(pImages))
                pImages = nullptr;
        }
        DrawOneButton(pDC, pButton, pImages, bHighlighted, bDisabledImageUsed);
    }

    // 14-16: customization selection and insertion mark.
    if (m_iSelected >= GetCount())
        m_iSelected = -1;
    if ((g_customizeMode || g_quickCustomize) && m_iSelected >= 0 && !m_bLocked && g_customizeSelectedBar == this) {
        CZUDPToolbarButton* pSelected = GetButtonAt(m_iSelected);
        if (pSelected != nullptr && pSelected->CanBeDragged()) {
            CRect rectFrame = pSelected->rect;
            const COLORREF clrFrame = g_uiEnvironment.m_colorButtonText;
            // Two nested one-pixel rectangles make a frame two pixels thick.
            pDC->Draw3dRect(&rectFrame, clrFrame, clrFrame);
            rectFrame.DeflateRect(1, 1);
            pDC->Draw3dRect(&rectFrame, clrFrame, clrFrame);
        }
    }
    if (g_customizeMode && m_iDragIndex >= 0 && !m_bLocked)
        DrawDragMarker(pDC);
    pDC->SelectObject(hOldFont);
}

// Skipping a button counts as success. Buttons hidden in the overflow are filtered here, since the
// loop in PaintButtons tests only visible. Greying is asked for only when the image is not already
// a disabled one, so that it is not dimmed twice.
BOOL CZUDPToolBar::DrawOneButton(CDC* pDC, CZUDPToolbarButton* pButton, CZUDPToolBarImages* pImages,
                                 BOOL bHighlighted, BOOL bDrawDisabledImages)
{
    if (pDC == nullptr || pButton == nullptr || !pButton->visible || pButton->overflowHidden ||
        !pDC->RectVisible(&pButton->rect))
        return TRUE;
    const BOOL bCustomizeLook = g_customizeMode && !g_quickCustomize && !m_bLocked;
    pButton->DrawButton(pDC, pButton->rect, pImages, IsHorizontal(), bCustomizeLook, bHighlighted, m_bDrawBorders,
                        m_bGrayDisabledButtons && !bDrawDisabledImages);
    return TRUE;
}

BOOL CZUDPToolBar::DrawSeparator(CDC* pDC, const CRect& rect, BOOL bHorz)
{
    CZUDPVisualManager::GetActiveManager()->DrawSeparator(pDC, this, rect, bHorz);
    return TRUE;
}

void CZUDPToolBar::GetButtonDrawRect(CZUDPToolbarButton* pButton, CRect& rect, BOOL bHorz) const
{
    rect = pButton->rect;
    // A separator that ends a row becomes a strip across the whole client width, 5 pixels high,
    // below its button: with a bottom of 22 it covers 22 to 27. The client width needs a window,
    // so without one the button's own rectangle stays.
    if (pButton->wrapAfter && bHorz && m_hWnd != nullptr) {
        CRect rectClient;
        GetClientRect(&rectClient);
        rect.left = rectClient.left;
        rect.right = rectClient.right;
        rect.top = pButton->rect.bottom;
        rect.bottom = rect.top + 5;
    }
}

void CZUDPToolBar::DrawDragMarker(CDC* pDC)
{
    if (pDC == nullptr || m_rectDrag.IsRectEmpty())
        return;
    CPen* pOldPen = pDC->SelectObject(&m_penDrag);
    const CRect& r = m_rectDrag;
    // Two passes make each line of the mark two pixels thick. For a rectangle from 10 to 18 the
    // middle line falls on x 13 and 14, and the end lines get one pixel shorter at both ends in
    // the second pass.
    for (int i = 0; i < 2; ++i) {
        if (IsHorizontal()) {
            const int x = r.left + (r.right - r.left) / 2 + i - 1;
            pDC->MoveTo(x, r.top);
            pDC->LineTo(x, r.bottom);
            pDC->MoveTo(r.left + i, r.top + i);
            pDC->LineTo(r.right - i, r.top + i);
            // The bottom edge of a rectangle lies outside it, so the last row inside is one less.
            pDC->MoveTo(r.left + i, r.bottom - i - 1);
            pDC->LineTo(r.right - i, r.bottom - i - 1);
        } else {
            const int y = r.top + (r.bottom - r.top) / 2 + i - 1;
            pDC->MoveTo(r.left, y);
            pDC->LineTo(r.right, y);
            pDC->MoveTo(r.left + i, r.top + i);
            pDC->LineTo(r.left + i, r.bottom - i);
            pDC->MoveTo(r.right - i - 1, r.top + i);
            pDC->LineTo(r.right - i - 1, r.bottom - i);
        }
    }
    pDC->SelectObject(pOldPen);
}

// ---------------------------------------------------------------------------
// Colours, fonts and the visual manager

void CZUDPToolBar::UpdateButtonFonts()
{
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;)
        static_cast<CZUDPToolbarButton*>(m_Buttons.GetNext(pos))->UpdateFont();
}

void CZUDPToolBar::RefreshImageColors()
{
    // Covers the shared lists and the bar's own under the same eight roles. A list added for a new
    // role has to be added here, or it keeps its old colours.
    for (CZUDPToolBarImages* pImages :
         {&g_sharedToolbarImages, &g_sharedColdImages, &g_sharedDisabledImages, &g_sharedLargeImages,
          &g_sharedLargeColdImages, &g_sharedLargeDisabledImages, &g_sharedMenuImages, &g_sharedDisabledMenuImages,
          &m_ImagesLocked, &m_ColdImagesLocked, &m_DisabledImagesLocked, &m_LargeImagesLocked,
          &m_LargeColdImagesLocked, &m_LargeDisabledImagesLocked, &m_MenuImagesLocked, &m_DisabledMenuImagesLocked})
        pImages->ReloadForColorChange();
}

void CZUDPToolBar::OnVisualManagerChanged()
{
    if (m_hWnd == nullptr)
        return;
    m_bRoundShape = CZUDPVisualManager::GetActiveManager()->HasToolbarWindowRegion(this);
    ApplyWindowRegion();
    if (!m_bLocked && !IsTabbed())
        RecalcSizeInParent(TRUE);
    RefreshImageColors();
}

void CZUDPToolBar::OnSysColorChange()
{
    // The system colours are renewed first: AdaptToFaceColor compares the lists with the face
    // colour kept here, and the final redraw has to find everything already updated.
    g_uiEnvironment.UpdateSysColors();
    CZUDPVisualManager::GetActiveManager()->ResetColors();
    RefreshImageColors();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}

LRESULT CZUDPToolBar::OnDisplayChange(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    (void)lParam;
    // The library keeps the screen's depth with the colours derived from
    // it: a new display mode renews them, as a change of system colours
    // does.
    g_uiEnvironment.UpdateSysColors();
    CZUDPVisualManager::GetActiveManager()->ResetColors();
    return Default();
}

HBRUSH CZUDPToolBar::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The default brush is fetched first because it is the answer whenever no button supplies its
    // own.
    const HBRUSH hBrush = (HBRUSH)Default();
    if (!CZUDPVisualManager::GetActiveManager()->UsesBarBackgroundForControls() && !(g_customizeMode && !m_bLocked))
        return hBrush;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        CZUDPToolbarButton* pButton = static_cast<CZUDPToolbarButton*>(m_Buttons.GetNext(pos));
        if (pWnd != nullptr && pButton->OwnsWindow(pWnd->GetSafeHwnd())) {
            const HBRUSH hButtonBrush = pButton->GetCtlColorBrush(pDC, nCtlColor);
            return hButtonBrush != nullptr ? hButtonBrush : hBrush;
        }
    }
    return hBrush;
}

LRESULT CZUDPToolBar::OnSetControlAero(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    m_bOnGlass = (BOOL)wParam;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;)
        static_cast<CZUDPToolbarButton*>(m_Buttons.GetNext(pos))->SetOnGlass((BOOL)wParam);
    return 0;
}

void CZUDPToolBar::RedrawMnemonicButtons()
{
    for (POSITION pos = g_toolbarList.GetHeadPosition(); pos != nullptr;) {
        CZUDPToolBar* pBar = static_cast<CZUDPToolBar*>(g_toolbarList.GetNext(pos));
        if (!IsMappedWindow(pBar))
            continue;
        BOOL bAny = FALSE;
        int iIndex = 0;
        for (POSITION posButton = pBar->m_Buttons.GetHeadPosition(); posButton != nullptr; ++iIndex) {
            CZUDPToolbarButton* pButton = static_cast<CZUDPToolbarButton*>(pBar->m_Buttons.GetNext(posButton));
            // Any ampersand counts, even a doubled one that shows as a plain character. That costs
            // no more than an extra repaint.
            if (!pButton->IsSeparator() && pButton->showText && pButton->text.Find('&') >= 0) {
                pBar->InvalidateButton(iIndex);
                bAny = TRUE;
            }
        }
        // Updating once after all the invalidations gives a bar one paint, not one per button.
        if (bAny)
            pBar->UpdateWindow();
    }
}
