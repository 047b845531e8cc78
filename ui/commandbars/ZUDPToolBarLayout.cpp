// The toolbar's sizes and layout: how the bar measures itself, wraps its
// buttons into rows for a length, places them (moving those that do not
// fit on a docked bar to the overflow button), and keeps its row, rebar
// band or floating frame in step with its size.
#include "ui/commandbars/ZUDPToolBar.h"

#include <algorithm>

#include "framework/win/DC.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/Menu.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPCustomizeButton.h"
#include "ui/commandbars/ZUDPDropDownToolbarButton.h"
#include "ui/commandbars/ZUDPFrameLookup.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockBarRow.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPReBar.h"
#include "ui/docking/ZUDPTabWnd.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

namespace {

// The gap between two rows of a wrapped bar.
const int kRowGap = 5;
// The length that stands for "as long as it takes".
const int kUnlimited = 0x7FFF;

CSize Doubled(CSize size) { return CSize(size.cx * 2, size.cy * 2); }

// A bar resized while the dock layout was suspended left the frame's
// layout to be done.
BOOL s_frameLayoutDeferred = FALSE;

// Looks the parent up in the permanent handle map, so a parent window that no lasting CWnd object
// wraps gives null, and no temporary wrapper is made. A null pWnd or a bar without a window also
// gives null, so callers must test the result.
CWnd* PermanentParent(const CWnd* pWnd)
{
    HWND hWnd = pWnd->GetSafeHwnd();
    return hWnd != nullptr ? CWnd::FromHandlePermanent(::GetParent(hWnd)) : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// Sizes

CSize CZUDPToolBar::GetButtonSize() const
{
    // A locked bar measures with its own sizes and every other bar with the shared static ones.
    // GetImageSize makes the same choice, so button and image sizes come from the same source.
    CSize size;
    if (m_bLocked)
        size = m_bLargeIconsAreEnabled ? m_sizeLargeButtonLocked : m_sizeButtonLocked;
    else
        size = m_bLargeIconsAreEnabled ? s_sizeLargeButton : s_sizeButton;
    // The visual manager's extra is added after the choice of size, so it is neither stored in the
    // size members nor doubled with them. Row height and column width pick it up through this
    // method, except in menu mode.
    if (UsesButtonExtraSize()) {
        const CSize sizeExtra = CZUDPVisualManager::GetActiveManager()->GetButtonExtraSize();
        size.cx += sizeExtra.cx;
        size.cy += sizeExtra.cy;
    }
    return size;
}

// Follows the same locked and large choice as GetButtonSize, but adds no extra size from the
// visual manager.
CSize CZUDPToolBar::GetImageSize() const
{
    if (m_bLocked)
        return m_bLargeIconsAreEnabled ? m_sizeLargeImageLocked : m_sizeImageLocked;
    return m_bLargeIconsAreEnabled ? s_sizeLargeImage : s_sizeImage;
}

// A width of -1 marks the menu button size as not set, and the shared button size then stands in
// for it.
CSize CZUDPToolBar::GetMenuButtonSize() { return s_sizeMenuButton.cx != -1 ? s_sizeMenuButton : s_sizeButton; }

CSize CZUDPToolBar::GetMenuItemImageSize()
{
    // A menu image width of -1 means no size was set, so the toolbar image size is used as the
    // base for the scaling below.
    CSize size = s_sizeMenuImage.cx != -1 ? s_sizeMenuImage : s_sizeImage;
    const double dScale = g_uiEnvironment.GetDpiScale();
    // Adding 0.5 before the cut to int rounds to the nearest pixel: 16x15 at a scale of 1.25 gives
    // 20x19, since 18.75 becomes 19.
    if (dScale != 1.0)
        size = CSize(int(size.cx * dScale + 0.5), int(size.cy * dScale + 0.5));
    return size;
}

// With labels drawn this returns the stored m_nMaxBtnHeight, so CalcMaxButtonHeight must have run
// and its result been stored first, as CalcLayout, CalcFixedSize and UpdateLayout do before they
// measure.
int CZUDPToolBar::GetRowHeight() const
{
    if (m_bDrawTextLabels)
        return m_nMaxBtnHeight;
    int nHeight;
    // A menu button height below 1 counts as not set and falls back to the shared button height.
    if (m_bMenuMode)
        nHeight = s_sizeMenuButton.cy < 1 ? s_sizeButton.cy : s_sizeMenuButton.cy;
    else
        nHeight = GetButtonSize().cy;
    // The row must also hold a line of text, whose height depends on whether the bar uses the
    // horizontal or the vertical font. A 22 pixel button with a 26 pixel text height gives a 26
    // pixel row.
    const int nTextHeight = IsHorizontal() ? g_uiEnvironment.m_textHeight : g_uiEnvironment.m_verticalTextHeight;
    return std::max(nHeight, nTextHeight);
}

int CZUDPToolBar::GetColumnWidth() const
{
    if (m_bMenuMode)
        return s_sizeMenuButton.cx < 1 ? s_sizeButton.cx : s_sizeMenuButton.cx;
    return GetButtonSize().cx;
}

// Sets the sizes shared by the bars that are not locked and passes them to the shared image lists.
// No bar is laid out here, so bars already on screen keep their window size until their next
// layout.
void CZUDPToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    // The large sizes first equal the normal ones and are doubled further down when large icons
    // are on, so a change of base size leaves no stale large size behind.
    s_sizeButton = s_sizeLargeButton = sizeButton;
    s_sizeImage = s_sizeLargeImage = sizeImage;
    g_sharedToolbarImages.SetImageSize(sizeImage);
    g_sharedColdImages.SetImageSize(sizeImage);
    g_sharedDisabledImages.SetImageSize(sizeImage);
    // The large image lists get the doubled size whatever g_largeIcons says: 16x16 gives 32x32.
    // SetLargeIcons can then switch modes by changing the button and image sizes alone, without
    // touching the lists.
    g_sharedLargeImages.SetImageSize(Doubled(sizeImage));
    g_sharedLargeColdImages.SetImageSize(Doubled(sizeImage));
    g_sharedLargeDisabledImages.SetImageSize(Doubled(sizeImage));
    if (g_largeIcons) {
        s_sizeLargeButton = Doubled(sizeButton);
        s_sizeLargeImage = Doubled(sizeImage);
    }
    // User images that are already scaled are left alone, so a second call does not resample them
    // again.
    if (g_sharedUserImages != nullptr && !g_sharedUserImages->IsScaled()) {
        const double dScale = g_uiEnvironment.GetDpiScale();
        if (dScale != 1.0) {
            // The images are brought in line with the current button face colour before they are
            // resampled, and the derived images are rebuilt only if that colour differs from the
            // one last adapted to.
            if (g_sharedUserImages->GetAdaptedFaceColor() != g_uiEnvironment.m_colorButtonFace) {
                g_sharedUserImages->SetAdaptedFaceColor(g_uiEnvironment.m_colorButtonFace);
                g_sharedUserImages->RebuildDerivedImage(FALSE);
                g_sharedUserImages->RebuildDerivedImage(TRUE);
            }
            g_sharedUserImages->ResampleByScale(dScale);
        } else {
            g_sharedUserImages->SetImageSize(sizeImage);
        }
    }
}

// Menu sizes have no large form, so g_largeIcons plays no part here. Once set, they are used by
// GetMenuButtonSize, GetMenuItemImageSize and the menu mode branches of GetRowHeight and
// GetColumnWidth.
void CZUDPToolBar::SetMenuSizes(SIZE sizeButton, SIZE sizeImage)
{
    s_sizeMenuButton = sizeButton;
    s_sizeMenuImage = sizeImage;
    g_sharedMenuImages.SetImageSize(sizeImage);
    g_sharedDisabledMenuImages.SetImageSize(sizeImage);
}

// Gives this bar sizes and image lists apart from the shared ones. It does not set m_bLocked, and
// while that flag is off GetButtonSize and GetImageSize ignore what is stored here.
void CZUDPToolBar::SetOwnSizes(SIZE sizeButton, SIZE sizeImage, BOOL bNoImageScaling)
{
    m_sizeButtonLocked = m_sizeLargeButtonLocked = sizeButton;
    m_sizeImageLocked = m_sizeLargeImageLocked = sizeImage;
    for (CZUDPToolBarImages* pImages : {&m_ImagesLocked, &m_ColdImagesLocked, &m_DisabledImagesLocked,
                                        &m_MenuImagesLocked, &m_DisabledMenuImagesLocked})
        pImages->SetImageSize(sizeImage);
    // As with the shared lists, the bar's large lists are doubled even while large icons are off,
    // so that a later switch needs no change to them.
    for (CZUDPToolBarImages* pImages : {&m_LargeImagesLocked, &m_LargeColdImagesLocked, &m_LargeDisabledImagesLocked})
        pImages->SetImageSize(Doubled(sizeImage));
    if (g_largeIcons) {
        m_sizeLargeButtonLocked = Doubled(sizeButton);
        m_sizeLargeImageLocked = Doubled(sizeImage);
    }
    m_bNoImageScalingLocked = bNoImageScaling;
}

// Tells whether the shared large sizes agree with g_largeIcons, which they may not if the flag was
// changed without SetLargeIcons. With a 23x22 button and the flag on, a large size still at 23x22
// gives FALSE. The sizes of locked bars are not looked at.
BOOL CZUDPToolBar::LargeIconSizesApplied()
{
    return s_sizeLargeButton == (g_largeIcons ? Doubled(s_sizeButton) : s_sizeButton) &&
           s_sizeLargeImage == (g_largeIcons ? Doubled(s_sizeImage) : s_sizeImage);
}

void CZUDPToolBar::SetLargeIcons(BOOL bLargeIcons)
{
    // The flag and the shared sizes must change before the loop, because each UpdateLayout below
    // measures with them.
    g_largeIcons = bLargeIcons;
    s_sizeLargeButton = bLargeIcons ? Doubled(s_sizeButton) : s_sizeButton;
    s_sizeLargeImage = bLargeIcons ? Doubled(s_sizeImage) : s_sizeImage;
    for (POSITION pos = g_toolbarList.GetHeadPosition(); pos != nullptr;) {
        CZUDPToolBar* pBar = static_cast<CZUDPToolBar*>(g_toolbarList.GetNext(pos));
        // The check comes before the first use of the bar's members; an entry that fails it gets
        // neither new sizes nor a layout.
        if (!IsMappedWindow(pBar))
            continue;
        // A locked bar doubles its own base sizes, not the shared ones. If the result is what it
        // already has, nothing about it would look different and its layout is skipped.
        if (pBar->m_bLocked) {
            const CSize sizeButton = bLargeIcons ? Doubled(pBar->m_sizeButtonLocked) : pBar->m_sizeButtonLocked;
            const CSize sizeImage = bLargeIcons ? Doubled(pBar->m_sizeImageLocked) : pBar->m_sizeImageLocked;
            if (sizeButton == pBar->m_sizeLargeButtonLocked && sizeImage == pBar->m_sizeLargeImageLocked)
                continue;
            pBar->m_sizeLargeButtonLocked = sizeButton;
            pBar->m_sizeLargeImageLocked = sizeImage;
        }
        pBar->UpdateLayout();
        // A locked bar may sit inside another control bar, which has to be laid out after it to
        // take in its new size.
        if (pBar->m_bLocked) {
            if (CZUDPBaseControlBar* pParent = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, PermanentParent(pBar)))
                pParent->UpdateLayout();
        }
    }
}

HFONT CZUDPToolBar::MeasuringFont() const
{
    // Every measuring method of the bar takes its font from here, so that wrapping, sizing and
    // placing agree on the button sizes. A bar that is not horizontal measures with the vertical
    // font even in a dialog.
    if (!IsHorizontal())
        return (HFONT)g_uiEnvironment.m_fontVerticalDown.GetSafeHandle();
    if (m_bInDialog)
        return (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    return (HFONT)g_uiEnvironment.m_fontRegular.GetSafeHandle();
}

// ---------------------------------------------------------------------------
// Measuring

int CZUDPToolBar::CalcMaxButtonHeight()
{
    // Cleared first so that the early return below leaves the labels off. The method both sets
    // this flag and returns the height, and the caller must store the result in m_nMaxBtnHeight,
    // where GetRowHeight reads it.
    m_bDrawTextLabels = FALSE;
    if (!IsHorizontal() || !m_bTextLabels)
        return 0;
    ScopedMeasureDC dc(GetSafeHwnd(), MeasuringFont());
    const CSize sizeButton = GetButtonSize();
    int nMaxHeight = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        CZUDPToolbarButton* pButton = static_cast<CZUDPToolbarButton*>(m_Buttons.GetNext(pos));
        // The flag is set by UpdateLayout, so a bar whose buttons have not been through it finds
        // none to measure here and gets 0.
        if (!pButton->textBelowImage)
            continue;
        // The text has to be there before the measurement, or the button would be measured without
        // its label.
        if (pButton->text.IsEmpty())
            UpdateButtonText(pButton);
        nMaxHeight = std::max(nMaxHeight, int(pButton->CalcSize(dc.Get(), sizeButton, TRUE).cy));
    }
    // Labels count as drawn only if they make some button taller than the plain size. With 22
    // pixel buttons, a tallest one of 36 turns them on; a tallest one of 22 leaves them off, and
    // GetRowHeight then ignores the returned height.
    m_bDrawTextLabels = nMaxHeight > sizeButton.cy;
    return nMaxHeight;
}

CSize CZUDPToolBar::CalcSize(BOOL bVertDock)
{
    // A bar without buttons still takes the room of one button, so it does not shrink to nothing.
    if (m_Buttons.IsEmpty())
        return GetButtonSize();
    // Measures the bar with the row breaks as they stand: it reads wrapAfter but does not set it.
    // WrapToolBar must therefore run first when the rows have to match a new length.
    ScopedMeasureDC dc(GetSafeHwnd(), MeasuringFont());
    const int nRowHeight = GetRowHeight();
    const int nColumnWidth = GetColumnWidth();
    // One pixel is left free before the first button along the bar, matching the start position
    // PositionButtons uses.
    CPoint pt = bVertDock ? CPoint(0, 1) : CPoint(1, 0);
    CSize sizeExtent(nColumnWidth, nRowHeight);
    const BOOL bFloating = IsFloating();
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        CZUDPToolbarButton* pButton = static_cast<CZUDPToolbarButton*>(m_Buttons.GetNext(pos));
        // A floating bar has no overflow button on show, so it must not add to the size.
        if (bFloating && pButton == m_pCustomizeBtn)
            continue;
        // With labels, a button is asked for its size from the plain button height, and its height
        // is then replaced by the common one, so that buttons in a row are equally tall.
        const CSize sizeDefault(nColumnWidth, m_bDrawTextLabels ? GetButtonSize().cy : nRowHeight);
        CSize size = pButton->CalcSize(dc.Get(), sizeDefault, !bVertDock);
        if (m_bDrawTextLabels)
            size.cy = m_nMaxBtnHeight;
        if (bVertDock) {
            pt.y += size.cy;
            sizeExtent.cy = std::max(sizeExtent.cy, pt.y);
            sizeExtent.cx = std::max(sizeExtent.cx, size.cx);
            continue;
        }
        // A separator takes no room at the start of a row or where the row breaks after it, since
        // there is nothing to part on one of its sides.
        if (pButton->IsSeparator() && (pt.x == 1 || pButton->wrapAfter))
            size = CSize(0, 0);
        pt.x += size.cx;
        sizeExtent.cy = std::max(sizeExtent.cy, pt.y + size.cy);
        sizeExtent.cx = std::max(sizeExtent.cx, pt.x);
        // The next row starts below the full row height plus the gap. Two rows of 22 pixel buttons
        // end at 49: the first covers 0 to 22, the second starts at 27.
        if (pButton->wrapAfter) {
            pt.x = 1;
            pt.y += nRowHeight + kRowGap;
        }
    }
    return sizeExtent;
}

// Sets the wrapAfter flags for a width and returns the number of rows. The flags are the real
// result: each call overwrites those of the call before, so after a series of trials the last call
// decides the layout. Without pDC it makes its own measuring context, and a negative column width
// or row height means the bar's own.
int CZUDPToolBar::WrapToolBar(int nWidth, int nHeight, CDC* pDC, int nColumnWidth, int nRowHeight)
{
    std::unique_ptr<ScopedMeasureDC> pOwnDC;
    if (pDC == nullptr) {
        pOwnDC.reset(new ScopedMeasureDC(GetSafeHwnd(), MeasuringFont()));
        pDC = pOwnDC->Get();
    }
    if (nColumnWidth < 0)
        nColumnWidth = GetColumnWidth();
    if (nRowHeight < 0)
        nRowHeight = GetRowHeight();
    const CSize sizeDefault(nColumnWidth, nRowHeight);
    // A docked horizontal bar keeps room for the overflow button, so its buttons wrap earlier by
    // that button's width.
    if (m_pCustomizeBtn != nullptr && !IsFloating() && IsHorizontal())
        nWidth -= m_pCustomizeBtn->CalcSize(pDC, sizeDefault, TRUE).cx;
    CRect rectClient(0, 0, 0, 0);
    if (m_hWnd != nullptr)
        GetClientRect(&rectClient);
    // A floating frame can grow downwards, so the height given by the caller does not limit its
    // rows.
    const int nLimit = IsFloating() ? kUnlimited : nHeight;
    int x = 0, y = rectClient.top, nRows = 0;
    CZUDPToolbarButton* pPrevious = nullptr;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        CZUDPToolbarButton* pButton = static_cast<CZUDPToolbarButton*>(m_Buttons.GetNext(pos));
        // Stopping here instead of skipping the button relies on the overflow button being the
        // last in the list.
        if (pButton == m_pCustomizeBtn)
            break;
        // The old break is cleared before the visibility test, so a button that is now invisible
        // cannot keep a break from an earlier wrapping.
        pButton->wrapAfter = FALSE;
        if (!pButton->visible)
            continue;
        CSize size = pButton->CalcSize(pDC, sizeDefault, TRUE);
        if (pButton->IsSeparator() && x == 0)
            size = CSize(0, 0);
        // The break goes on the button before the one that does not fit. With a width of 50 and
        // three 23 pixel buttons, the third would end at 69, so the second gets the break and the
        // result is 2 rows. The first button has no predecessor and stays put however narrow the
        // width, so a width of 0 gives one button per row. A separator does not start a new row.
        if (x + size.cx > nWidth && y + size.cy < nLimit && !pButton->IsSeparator() && pPrevious != nullptr) {
            pPrevious->wrapAfter = TRUE;
            y += size.cy + kRowGap;
            ++nRows;
            x = 0;
        }
        pPrevious = pButton;
        x += size.cx;
    }
    return nRows + 1;
}

// Chooses the row breaks for a given width, or for a given height if bLengthIsHeight is set, and
// leaves them in the buttons. It returns nothing; callers follow it with CalcSize to learn the
// resulting size.
void CZUDPToolBar::SizeToLength(int nLength, BOOL bLengthIsHeight)
{
    ScopedMeasureDC dc(GetSafeHwnd(), MeasuringFont());
    const int nColumnWidth = GetColumnWidth();
    const int nRowHeight = GetRowHeight();
    int nWidthToUse;
    if (bLengthIsHeight) {
        // One row is the widest and flattest layout. If even that is not lower than the wanted
        // height, no search is made and the single row stays.
        WrapToolBar(kUnlimited, kUnlimited, dc.Get(), nColumnWidth, nRowHeight);
        CSize size = CalcSize(FALSE);
        nWidthToUse = size.cx;
        if (size.cy < nLength) {
            // The narrowest width whose rows fit the height; the step is at
            // least one pixel and the search ends at the one-row width.
            const int nOneRowWidth = size.cx;
            // Without the lower bound of one, a button width of 0 would keep the loop from
            // advancing.
            const int nStep = std::max(1, int(GetButtonSize().cx));
            for (int nWidth = nStep; nWidth < nOneRowWidth; nWidth += nStep) {
                WrapToolBar(nWidth, kUnlimited, dc.Get(), nColumnWidth, nRowHeight);
                size = CalcSize(FALSE);
                // The measured width is kept, not the one tried, as the rows seldom fill the trial
                // width exactly.
                nWidthToUse = size.cx;
                if (size.cy <= nLength)
                    break;
            }
            // No narrower width fits the height (buttons of unequal
            // widths): the search ends at the one row, which does.
            if (size.cy > nLength)
                nWidthToUse = nOneRowWidth;
        }
    } else {
        // A width of 0 gives the most rows the bar can have. If the wanted length gives as many,
        // no narrower width needs to be searched for.
        const int nRowsAtZero = WrapToolBar(0, kUnlimited, dc.Get(), nColumnWidth, nRowHeight);
        const int nRows = WrapToolBar(nLength, kUnlimited, dc.Get(), nColumnWidth, nRowHeight);
        if (nRowsAtZero != nRows) {
            int nLow = 0, nHigh = nLength;
            // Halves the range to find the smallest width that still gives nRows rows, so the bar
            // carries no empty strip at its right. nHigh is a width that gives nRows and nLow one
            // that does not. For a floating bar with three 23 pixel buttons and a length of 60,
            // two rows are wanted and the range closes on 45 and 46, so 46 is taken.
            for (;;) {
                const int nMid = (nLow + nHigh) / 2;
                if (WrapToolBar(nMid, kUnlimited, dc.Get(), nColumnWidth, nRowHeight) == nRows) {
                    nHigh = nMid;
                } else if (nLow == nMid) {
                    // The last trial was at nLow and left the wrong breaks in the buttons, so the
                    // wrapping is done once more at nHigh before the bar is measured.
                    WrapToolBar(nHigh, kUnlimited, dc.Get(), nColumnWidth, nRowHeight);
                    break;
                } else {
                    nLow = nMid;
                }
            }
        }
        nWidthToUse = CalcSize(FALSE).cx;
    }
    // Wraps a final time at the chosen width, because the trials above overwrite the flags and the
    // caller's CalcSize depends on them.
    WrapToolBar(nWidthToUse, kUnlimited, dc.Get(), nColumnWidth, nRowHeight);
}

CSize CZUDPToolBar::CalcFixedSize(int nLength, DWORD bLengthIsHeight)
{
    // The overflow button is measured at its full size here; only CalcLayout and its later
    // measurement collapse it.
    if (m_pCustomizeBtn != nullptr)
        m_pCustomizeBtn->collapsed = FALSE;
    // Must come before SizeToLength, whose row height depends on both the stored height and the
    // label flag.
    m_nMaxBtnHeight = CalcMaxButtonHeight();
    SizeToLength(nLength, bLengthIsHeight != 0);
    const CSize size = CalcSize(!IsHorizontal());
    // Only a bar outside a dock bar records its length, so docking does not overwrite the width it
    // will float with next time.
    if (GetParentDockBar() == nullptr)
        SetMRUWidth(IsHorizontal() ? size.cx : size.cy);
    return size;
}

CSize CZUDPToolBar::CalcStretchSize(BOOL bStretch, BOOL bHorz)
{
    return CalcLayout((bStretch ? LM_STRETCH : 0) | (bHorz ? LM_HORZ : 0), -1);
}

// Turns the mode flags into a length to wrap at, wraps, measures, and adds the borders. The order
// of the tests sets their priority: a remembered width goes before the dock modes, and those go
// before an explicit nLength. An nLength of -1 means none was given.
CSize CZUDPToolBar::CalcLayout(DWORD dwMode, int nLength)
{
    if (m_pCustomizeBtn != nullptr)
        m_pCustomizeBtn->collapsed = FALSE;
    m_nMaxBtnHeight = CalcMaxButtonHeight();
    const DWORD dwBarStyle = GetBarStyle();
    const BOOL bHorz = (dwMode & LM_HORZ) != 0;
    // A bar of fixed size keeps the row breaks it has and is only measured.
    if (!(dwBarStyle & CBRS_SIZE_FIXED)) {
        int nWrapLength;
        BOOL bLengthIsHeight = FALSE;
        // A bar that is not dynamic does not wrap by length: it becomes one row when horizontal,
        // and one button per row otherwise.
        if (!(dwBarStyle & CBRS_SIZE_DYNAMIC)) {
            nWrapLength = bHorz ? kUnlimited : 0;
        } else if (dwMode & LM_MRUWIDTH) {
            nWrapLength = GetMRUWidth();
        } else if (dwMode & LM_HORZDOCK) {
            nWrapLength = kUnlimited;
        } else if (dwMode & LM_VERTDOCK) {
            nWrapLength = 0;
        } else if (nLength != -1) {
            // Deflating an empty rectangle gives negative sizes, so adding its width takes the
            // borders off. With borders of 2 pixels on each side the width is -4, and a length of
            // 200 leaves 196 for the buttons. The subtraction near the end uses the same trick to
            // put the borders back on.
            CRect rectBorders(0, 0, 0, 0);
            DeflateRectByBorders(rectBorders, bHorz);
            // In this mode nLength is a height, so SizeToLength searches for a width whose rows
            // fit it.
            if (dwMode & LM_LENGTHY) {
                nWrapLength = nLength + rectBorders.Height();
                bLengthIsHeight = TRUE;
            } else {
                nWrapLength = nLength + rectBorders.Width();
            }
        } else if (dwBarStyle & CBRS_FLOATING) {
            nWrapLength = GetMRUWidth();
        } else {
            nWrapLength = bHorz ? kUnlimited : 0;
        }
        SizeToLength(nWrapLength, bLengthIsHeight);
    }
    CSize size = CalcSize(!bHorz);
    // With no customize command and no hidden buttons, the overflow button has nothing to offer.
    // It is collapsed and the bar measured again, so that no room is kept for it.
    if (m_pCustomizeBtn != nullptr && m_pCustomizeBtn->customizeCommandId < 1 &&
        m_pCustomizeBtn->hiddenButtons.IsEmpty()) {
        m_pCustomizeBtn->collapsed = TRUE;
        size = CalcSize(!bHorz);
    }
    // When the size is committed, a floating dynamic bar takes the remembered width itself, not
    // the width its rows happen to need.
    if ((dwMode & LM_COMMIT) && bHorz && (dwBarStyle & CBRS_FLOATING) && (dwBarStyle & CBRS_SIZE_DYNAMIC))
        size.cx = GetMRUWidth();
    CRect rectBorders(0, 0, 0, 0);
    DeflateRectByBorders(rectBorders, bHorz);
    size.cx -= rectBorders.Width();
    size.cy -= rectBorders.Height();
    // Stretching reports kUnlimited along the bar. ApplyLayoutSize recognizes this value and
    // replaces it with the parent's size.
    if (dwMode & LM_STRETCH) {
        if (bHorz)
            size.cx = std::max(int(size.cx), kUnlimited);
        else
            size.cy = std::max(int(size.cy), kUnlimited);
    }
    RebuildMnemonics();
    return size;
}

// ---------------------------------------------------------------------------
// Placing

void CZUDPToolBar::PositionButtons()
{
    // Places the buttons in the client area as it is now, following the breaks in wrapAfter. It
    // chooses no breaks and does not resize the bar, so wrapping and sizing have to come first.
    if (m_Buttons.IsEmpty() || m_hWnd == nullptr)
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    ScopedMeasureDC dc(GetSafeHwnd(), MeasuringFont());
    const int nRowHeight = GetRowHeight();
    const int nColumnWidth = GetColumnWidth();
    const BOOL bHorz = IsHorizontal();
    const BOOL bFloating = IsFloating();
    const int nStart = bHorz ? rectClient.left + 1 : rectClient.top + 1;
    int nRowTop = rectClient.top;

    // The room the overflow button keeps at the end of a docked bar.
    const BOOL bOverflowInUse = m_pCustomizeBtn != nullptr && !bFloating && !g_customizeMode;
    CSize sizeReserve(0, 0);
    if (bOverflowInUse) {
        // The list is built anew on each pass; otherwise buttons hidden earlier would stay in it
        // after the bar had grown, or be listed twice.
        m_pCustomizeBtn->hiddenButtons.RemoveAll();
        // The reserve is measured with the button at full size, since a collapsed one would keep
        // too little room if buttons turn out to be hidden. The flag is put back afterwards.
        const BOOL bCollapsed = m_pCustomizeBtn->collapsed;
        m_pCustomizeBtn->collapsed = FALSE;
        const CSize sizeDefault = bHorz ? CSize(nColumnWidth, rectClient.Height()) : CSize(rectClient.Width(), nRowHeight);
        sizeReserve = m_pCustomizeBtn->CalcSize(dc.Get(), sizeDefault, bHorz);
        m_pCustomizeBtn->collapsed = bCollapsed;
    }
    int iLastBeforeOverflow = -1;
    // The index of the button just before the overflow button, which is taken to be last: with 8
    // buttons this is 6.
    if (m_pCustomizeBtn != nullptr)
        iLastBeforeOverflow = GetCount() - 2;

    int nPos = nStart;
    int nRowWidth = 0;
    BOOL bPrevSeparator = FALSE;
    CList<CZUDPToolbarButton*, CZUDPToolbarButton*> row;
    // Closes the row: centres it on a floating bar, then moves down by one row and resets the
    // running state. With a client width of 200, a row width of 150 and a start of 1, the buttons
    // move right by 24.
    auto endRow = [&]() {
        if (bHorz && bFloating) {
            const int nShift = (rectClient.right - nRowWidth - nStart) / 2;
            if (nShift > 0) {
                for (POSITION posRow = row.GetHeadPosition(); posRow != nullptr;) {
                    CZUDPToolbarButton* pRowButton = row.GetNext(posRow);
                    pRowButton->rect.OffsetRect(nShift, 0);
                    pRowButton->RepositionControl();
                }
            }
        }
        row.RemoveAll();
        nRowTop += nRowHeight + kRowGap;
        nPos = nStart;
        nRowWidth = 0;
        bPrevSeparator = FALSE;
    };

    // Whether the tools of the tooltip control need registering again.
    BOOL bToolsChanged = int(m_tooltipButtons.size()) != GetCount();
    int iIndex = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr; ++iIndex) {
        CZUDPToolbarButton* pButton = static_cast<CZUDPToolbarButton*>(m_Buttons.GetNext(pos));
        // The tooltip list is indexed only while bToolsChanged is off, which means its size equals
        // the button count. That keeps the index within range.
        if (!bToolsChanged && m_tooltipButtons[size_t(iIndex)] != pButton)
            bToolsChanged = TRUE;
        if (pButton == m_pCustomizeBtn)
            continue;
        CSize size = pButton->CalcSize(dc.Get(), CSize(nColumnWidth, nRowHeight), bHorz);
        if (pButton->textBelowImage && bHorz)
            size.cy = nRowHeight;
        BOOL bHidden = FALSE;
        // A separator at the start of a row or right after another shown separator is hidden at
        // zero size, so hidden neighbours leave no doubled lines.
        if (pButton->IsSeparator() && (nPos == nStart || bPrevSeparator)) {
            size = CSize(0, 0);
            bHidden = TRUE;
        }
        CRect rectButton;
        // Kept so that a button sent to the overflow list gives its room back. A narrower button
        // after it may still fit there.
        const int nBefore = nPos;
        if (bHorz) {
            rectButton = CRect(nPos, nRowTop, nPos + size.cx, nRowTop + size.cy);
            nPos += size.cx;
            nRowWidth += size.cx;
        } else {
            rectButton = CRect(rectClient.left, nPos, rectClient.left + size.cx, nPos + size.cy);
            nPos += size.cy;
        }
        if (bOverflowInUse) {
            // The last button may use the overflow button's room if nothing else needs that
            // button. With a client width of 200 and a reserve of 12, a last button ending at 195
            // stays; without this exception it would go, and the overflow button would appear just
            // for it.
            const BOOL bFreeReserve = iIndex == iLastBeforeOverflow && m_pCustomizeBtn->customizeCommandId < 1 &&
                                      m_pCustomizeBtn->hiddenButtons.IsEmpty();
            const CSize sizeRoom = bFreeReserve ? CSize(0, 0) : sizeReserve;
            const BOOL bPastEnd = bHorz ? rectButton.right > rectClient.right - sizeRoom.cx
                                        : rectButton.bottom > rectClient.bottom - sizeRoom.cy;
            if (bPastEnd) {
                bHidden = TRUE;
                nPos = nBefore;
                if (bHorz)
                    nRowWidth -= size.cx;
                m_pCustomizeBtn->hiddenButtons.AddTail(pButton);
            }
        }
        // Controls are shown, hidden or moved only on a real change, which avoids needless flicker
        // and rebuilding of the tooltips.
        if (bHidden != pButton->overflowHidden) {
            pButton->overflowHidden = bHidden;
            pButton->ShowControl(!bHidden);
            bToolsChanged = TRUE;
        }
        if (rectButton != pButton->rect) {
            pButton->rect = rectButton;
            pButton->RepositionControl();
            bToolsChanged = TRUE;
        }
        // Hidden and invisible buttons do not count here, so two separators with only such buttons
        // between them are treated as neighbours.
        if (!bHidden && pButton->visible) {
            bPrevSeparator = pButton->IsSeparator();
            row.AddTail(pButton);
        }
        // The break is honoured even if the button carrying it is hidden, so the following buttons
        // still start on their new row.
        if (bHorz && pButton->wrapAfter)
            endRow();
    }
    // The last row has no break of its own and would otherwise not be centred on a floating bar.
    if (bHorz)
        endRow();

    if (m_pCustomizeBtn != nullptr) {
        const BOOL bShown = bOverflowInUse &&
                            (m_pCustomizeBtn->customizeCommandId > 0 || !m_pCustomizeBtn->hiddenButtons.IsEmpty());
        CRect rectOverflow(0, 0, 0, 0);
        if (bShown) {
            if (bHorz) {
                rectOverflow.right = rectClient.right - 1;
                rectOverflow.left = rectOverflow.right - sizeReserve.cx + 1;
                rectOverflow.top = rectClient.top;
                rectOverflow.bottom = rectClient.bottom;
            } else {
                rectOverflow.bottom = rectClient.bottom - 1;
                rectOverflow.top = rectOverflow.bottom - sizeReserve.cy;
                rectOverflow.left = rectClient.left;
                rectOverflow.right = rectClient.right;
            }
        }
        // Compared before the new values are stored, as the overflow button's tooltip area changes
        // with its place and visibility too.
        if (m_pCustomizeBtn->rect != rectOverflow || m_pCustomizeBtn->overflowHidden != !bShown)
            bToolsChanged = TRUE;
        m_pCustomizeBtn->rect = rectOverflow;
        m_pCustomizeBtn->overflowHidden = !bShown;
    }
    if (bToolsChanged || m_nTooltipsCount == 0)
        RebuildTooltips();
    RedrawOverflowArea();
}

void CZUDPToolBar::UpdateLayout()
{
    // Resizing the bar, or setting its rebar band, can bring window messages back to this object,
    // and OnWindowPosChanging calls UpdateLayout again. The flag stops that recursion.
    if (m_hWnd == nullptr || m_bInUpdateLayout)
        return;
    m_bInUpdateLayout = TRUE;
    const BOOL bHorz = IsHorizontal();
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        CZUDPToolbarButton* pButton = static_cast<CZUDPToolbarButton*>(m_Buttons.GetNext(pos));
        // Set before anything is measured, because CalcMaxButtonHeight looks only at buttons with
        // this flag. Separators and bars that are not horizontal get no label below.
        pButton->textBelowImage = !pButton->IsSeparator() && m_bTextLabels && bHorz;
    }
    CWnd* pParent = PermanentParent(this);
    if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CZUDPReBar))) {
        const UINT nBands = UINT(pParent->SendMessage(RB_GETBANDCOUNT));
        for (UINT i = 0; i < nBands; ++i) {
            REBARBANDINFOA info = {};
            // The structure size is capped at what the environment reports for the rebar control,
            // since a control that does not know the larger structure rejects the call.
            info.cbSize = std::min(UINT(sizeof(info)), g_uiEnvironment.GetRebarBandInfoSize());
            info.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
            // The bar finds its own band by comparing the child window; the other bands are passed
            // over.
            if (!pParent->SendMessage(RB_GETBANDINFOA, i, (LPARAM)&info) || info.hwndChild != m_hWnd)
                continue;
            m_nMaxBtnHeight = CalcMaxButtonHeight();
            CSize size = CalcSize(FALSE);
            CRect rectBorders(0, 0, 0, 0);
            DeflateRectByBorders(rectBorders, TRUE);
            // The border rectangle was deflated from empty and has negative sizes, so subtracting
            // them adds the borders to the bar's size.
            size.cx = std::max(0, int(size.cx - rectBorders.Width()));
            size.cy = std::max(0, int(size.cy - rectBorders.Height()));
            // Only the child and ideal sizes are written back. Fields of these groups not assigned
            // below keep the values just read from the band.
            info.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
            info.cxMinChild = UINT(s_sizeButton.cx);
            info.cyMinChild = UINT(size.cy);
            info.cxIdeal = UINT(size.cx);
            pParent->SendMessage(RB_SETBANDINFOA, i, (LPARAM)&info);
            break;
        }
    } else {
        ApplyLayoutSize();
    }
    // Comes after the sizing, as the places and the overflow list depend on the final client area.
    PositionButtons();
    // While a saved layout is loaded the bar is painted once at the end,
    // with the frame's layout, not once per change.
    RedrawWindow(nullptr, nullptr,
                 g_suspendDockLayout ? RDW_INVALIDATE | RDW_ERASE | RDW_FRAME
                                     : RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    m_bInUpdateLayout = FALSE;
}

void CZUDPToolBar::ApplyLayoutSize()
{
    // A bar inside no frame at all (a dialog's) lays out nothing; a bar
    // floating in a frame that floats for no window still sizes that
    // frame, and has no frame to lay out.
    CFrameWnd* pFrame = GetEnclosingFrame(this);
    if (pFrame == nullptr && ParentFrameOf(m_hWnd) == nullptr)
        return;
    const BOOL bHorz = IsHorizontal();
    // A bar outside a dock bar is asked to stretch, and its length then comes back as kUnlimited.
    // A docked one reports the length its buttons need.
    CSize size = CalcStretchSize(GetParentDockBar() == nullptr, bHorz);
    CWnd* pParent = PermanentParent(this);
    if (pParent != nullptr && (size.cx == kUnlimited || size.cy == kUnlimited)) {
        CRect rectParent;
        pParent->GetClientRect(&rectParent);
        // The stretched length becomes the parent's client size, limited by m_nMaxLen if that is
        // above 0: a parent 800 wide and a limit of 600 give 600.
        if (size.cx == kUnlimited)
            size.cx = m_nMaxLen > 0 ? std::min(int(rectParent.Width()), m_nMaxLen) : rectParent.Width();
        if (size.cy == kUnlimited)
            size.cy = m_nMaxLen > 0 ? std::min(int(rectParent.Height()), m_nMaxLen) : rectParent.Height();
    }
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    CZUDPTabWnd* pTabParent = DYNAMIC_DOWNCAST(CZUDPTabWnd, pParent);
    // In a tab window the bar fills the tab area whatever its buttons need.
    if (pTabParent != nullptr) {
        CRect rectTabArea;
        pTabParent->GetWndArea(rectTabArea);
        SetWindowPosDeferred(nullptr, 0, 0, rectTabArea.Width(), rectTabArea.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE, nullptr);
    } else if ((bHorz && rectWindow.Height() != size.cy) || (!bHorz && rectWindow.Width() != size.cx)) {
        CSize sizeNew = size;
        if (!g_customizeMode) {
            CSize sizeMin;
            GetMinSize(sizeMin);
            sizeNew.cx = std::max(sizeNew.cx, sizeMin.cx);
            sizeNew.cy = std::max(sizeNew.cy, sizeMin.cy);
        }
        SetWindowPos(nullptr, 0, 0, sizeNew.cx, sizeNew.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The virtual rectangle is refreshed after the resize so that it does not keep the old
        // size.
        UpdateVirtualRect();
    }
    CZUDPDockBar* pDockBar = GetParentDockBar();
    CZUDPDockBarRow* pRow = GetDockBarRow();
    // A hidden bar has no say in the thickness of its row.
    if (pDockBar != nullptr && pRow != nullptr && (GetStyle() & WS_VISIBLE)) {
        const int nThickness = bHorz ? size.cy : size.cx;
        if (pRow->GetHeight() != nThickness)
            pDockBar->ResizeRow(pRow, nThickness);
        // A docked bar is never longer than its buttons: one whose buttons
        // now take less room (a group's separator or a button gone, a
        // reset, a button that lost its text) gives the rest back to its
        // row, as the next start lays it out, instead of showing it empty.
        const int nLength = bHorz ? size.cx : size.cy;
        // Read again because the resize above or that of the row may have changed the window since
        // the first reading.
        GetWindowRect(&rectWindow);
        const int nLengthNow = bHorz ? rectWindow.Width() : rectWindow.Height();
        // The difference is negative, so the bar shrinks: needing 180 with 240 in hand gives -60.
        if (nLength > 0 && nLength < kUnlimited && nLengthNow > nLength)
            StretchBar(nLength - nLengthNow, nullptr);
        // In customize mode the virtual rectangle takes the full size the buttons ask for, in the
        // parent's coordinates, and the row then fits its bars into the length it has.
        if (g_customizeMode) {
            GetWindowRect(&rectWindow);
            CRect rectVirtual(rectWindow.TopLeft(), size);
            if (pParent != nullptr)
                pParent->ScreenToClient(&rectVirtual);
            m_rectVirtual = rectVirtual;
            pRow->FitBarsToLength();
        }
    } else {
        CZUDPMiniFrameWnd* pMiniFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, pParent);
        if (pMiniFrame != nullptr) {
            // The floating frame follows the bar's size. The main frame's layout is not affected,
            // so the method ends here.
            pMiniFrame->SizeToHostedBar();
            pMiniFrame->RedrawWindow();
            return;
        }
        // The drop-down window's bar is no part of the frame's layout.
        if (IsKindOf(RUNTIME_CLASS(CZUDPDropDownToolBar)))
            return;
    }
    // A load lays the frame out once when all its bars are read.
    if (g_suspendDockLayout)
        s_frameLayoutDeferred = TRUE;
    else if (pFrame != nullptr)
        pFrame->RecalcLayout(TRUE);
}

// Reads and clears the flag in one go. The caller that gets TRUE has to lay the frame out itself,
// since the next call returns FALSE. The flag is shared by all bars, so one layout serves them
// together.
BOOL CZUDPToolBar::TakeDeferredFrameLayout()
{
    const BOOL bDeferred = s_frameLayoutDeferred;
    s_frameLayoutDeferred = FALSE;
    return bDeferred;
}

void CZUDPToolBar::RecalcLayoutNow()
{
    // A floating bar has no row to recalculate, and UpdateLayout already places and repaints its
    // buttons.
    if (IsFloating()) {
        UpdateLayout();
        return;
    }
    RecalcSizeInParent(TRUE);
    // The frame's layout moves and sizes the bars but places no bar's
    // buttons, and only a new size makes the bar place them itself: a bar
    // whose size stays (a menu bar fixed across its frame, an Outlook bar's
    // page) would leave a button just inserted without a place and those
    // after a button just removed where they were.
    if (m_hWnd != nullptr) {
        PositionButtons();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    }
}

void CZUDPToolBar::OnFloated()
{
    CZUDPBaseToolBar::OnFloated();
    // The row breaks are chosen for the remembered width first, so that the floating frame below
    // can size itself to a bar already wrapped.
    CalcFixedSize(GetMRUWidth(), FALSE);
    if (CZUDPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE))
        pMiniFrame->SizeToHostedBar();
    m_bFloating = TRUE;
}

void CZUDPToolBar::OnAfterDock(CZUDPBaseControlBar* pTarget, LPCRECT lpRect, int nDockMethod)
{
    CZUDPBaseToolBar::OnAfterDock(pTarget, lpRect, nDockMethod);
    m_bFloating = FALSE;
    CWnd* pParent = PermanentParent(this);
    if (pParent == nullptr)
        return;
    CRect rectWindow;
    // The bar's area is repainted in the parent's coordinates, to clear what the parent last
    // showed where the bar now lies.
    GetWindowRect(&rectWindow);
    pParent->ScreenToClient(&rectWindow);
    pParent->RedrawWindow(&rectWindow, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---------------------------------------------------------------------------
// Window messages of the layout

void CZUDPToolBar::OnSize(UINT nType, int cx, int cy)
{
    // A window region does not follow a new size by itself, so the rounded shape is built again
    // before anything is placed.
    ApplyWindowRegion();
    CZUDPBaseToolBar::OnSize(nType, cx, cy);
    if (g_customizeMode && !m_bLocked)
        OnCancelMode();
    if (!m_bNoLayoutOnSize)
        PositionButtons();
    if (IsFloating()) {
        // The system menu of the frame the bar floats in (not of the frame
        // it floats for).
        CFrameWnd* pFrame = ParentFrameOf(m_hWnd);
        if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd))) {
            // The system menu is the frame's own copy. This runs on every resize while floating;
            // deleting an item that is already gone simply fails.
            if (CMenu* pSysMenu = pFrame->GetSystemMenu(FALSE)) {
                pSysMenu->DeleteMenu(SC_RESTORE, MF_BYCOMMAND);
                pSysMenu->DeleteMenu(SC_MINIMIZE, MF_BYCOMMAND);
                pSysMenu->DeleteMenu(SC_MAXIMIZE, MF_BYCOMMAND);
                if (!CanClose())
                    pSysMenu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
            }
        }
    }
}

void CZUDPToolBar::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    // Default processing runs first, so the size read afterwards is the one the window ended up
    // with.
    Default();
    (void)lpwndpos;
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    const CSize sizeNew = rectWindow.Size();
    CWnd* pParent = PermanentParent(this);
    // A bar that grew in either direction is repainted whole, because buttons and borders may have
    // moved into the new area. In a rebar this is done even if the size stayed the same.
    if (sizeNew.cx > m_sizeLast.cx || sizeNew.cy > m_sizeLast.cy ||
        (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CZUDPReBar))))
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    // Stored after the comparison, ready for the next change.
    m_sizeLast = sizeNew;
    RedrawOverflowArea();
}

void CZUDPToolBar::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    Default();
    (void)lpwndpos;
    CWnd* pParent = PermanentParent(this);
    // The rebar decides the band's size, so the bar refreshes its band data and button places
    // while the move is under way. The guard in UpdateLayout ends the loop when setting the band
    // moves the bar again.
    if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CZUDPReBar)))
        UpdateLayout();
}

void CZUDPToolBar::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CZUDPBaseToolBar::OnSettingChange(uFlags, lpszSection);
    // These settings can change the system fonts or the room on screen. The fonts are updated
    // first, because the layout measures text with them.
    if (uFlags == SPI_SETICONTITLELOGFONT || uFlags == SPI_SETNONCLIENTMETRICS || uFlags == SPI_SETWORKAREA) {
        g_uiEnvironment.UpdateFonts();
        UpdateLayout();
    }
}

void CZUDPToolBar::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    (void)bCalcValidRects;
    // For either value of bCalcValidRects the message data begins with the proposed window
    // rectangle, so the first entry can be used without telling the two cases apart.
    if (lpncsp != nullptr)
        m_Impl.CalcNcSize(&lpncsp->rgrc[0]);
}

void CZUDPToolBar::OnNcPaint()
{
    const MSG* pMsg = GetCurrentMessage();
    // During WM_NCPAINT wParam holds the region to paint. In any other case the value 1 is passed,
    // which in that message stands for the whole frame.
    m_Impl.DrawNcArea(pMsg != nullptr && pMsg->message == WM_NCPAINT ? (HRGN)pMsg->wParam : (HRGN)1);
}

void CZUDPToolBar::ApplyWindowRegion()
{
    if (m_hWnd == nullptr)
        return;
    if (m_bRoundShape && GetParentDockBar() != nullptr) {
        CRect rectWindow;
        GetWindowRect(&rectWindow);
        // The right and bottom edges are not part of such a region, hence the added pixel; without
        // it the last column and row of the bar would be cut off.
        HRGN hRgn = ::CreateRoundRectRgn(0, 0, rectWindow.Width() + 1, rectWindow.Height() + 1, 4, 4);
        // After a successful call the system owns the region and it must not be deleted here. Only
        // on failure does it still belong to this code.
        if (hRgn != nullptr && !::SetWindowRgn(m_hWnd, hRgn, TRUE))
            ::DeleteObject(hRgn);
        m_bRegionApplied = TRUE;
    } else if (m_bRegionApplied) {
        ::SetWindowRgn(m_hWnd, nullptr, TRUE);
        // The flag makes sure the region is removed once, and only if this method had put one on.
        m_bRegionApplied = FALSE;
    }
}

// ---------------------------------------------------------------------------
// Repainting helpers

CZUDPToolbarButton* CZUDPToolBar::InvalidateButton(int iIndex)
{
    CZUDPToolbarButton* pButton = GetButtonAt(iIndex);
    // Without a window nothing can be invalidated, but the button is still returned. A null result
    // means there is no button at that index.
    if (pButton == nullptr || m_hWnd == nullptr)
        return pButton;
    CRect rect;
    GetInvalidateItemRect(iIndex, &rect);
    // The overflow button's area is widened by 10 pixels to the right and bottom, as in
    // RedrawOverflowArea, so that parts near the bar's edge are repainted with it.
    if (pButton == m_pCustomizeBtn) {
        rect.right += 10;
        rect.bottom += 10;
    }
    InvalidateRect(&rect, TRUE);
    if (pButton == m_pCustomizeBtn) {
        const CSize sizeExtra = CZUDPVisualManager::GetActiveManager()->GetButtonExtraSize();
        // If the visual manager enlarges buttons, the overflow button may reach into the bar's
        // border, so the frame is invalidated too.
        if (sizeExtra.cx != 0 || sizeExtra.cy != 0) {
            rect.InflateRect(sizeExtra);
            RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_FRAME);
        }
    }
    return pButton;
}

void CZUDPToolBar::RedrawOverflowArea()
{
    if (m_pCustomizeBtn == nullptr || m_hWnd == nullptr)
        return;
    CRect rect = m_pCustomizeBtn->GetInvalidateRect();
    rect.InflateRect(CZUDPVisualManager::GetActiveManager()->GetButtonExtraSize());
    rect.right += 10;
    rect.bottom += 10;
    // Repaints at once instead of waiting for the next paint message. PositionButtons and
    // OnWindowPosChanged end with this call, so the overflow button shows its new state right
    // after a change.
    RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}
