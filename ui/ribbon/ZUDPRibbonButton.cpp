// The ribbon button: texts and modes, images, sizes, layout, mouse, the
// drop-down (menu handle or window list), drawing, customization lists,
// key tips, accessibility, copies and the sub-items.
#include "ui/ribbon/ZUDPBaseRibbonElement.h"

#include "framework/ScopedValue.h"
#include "framework/win/Controls.h"
#include "framework/win/DC.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/commandbars/ZUDPWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/foundation/ZUDPToolTipCtrl.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonElements.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"
#include "ui/ribbon/ZUDPRibbonPopups.h"
#include "ui/ribbon/ZUDPRibbonQuickAccess.h"

#include <algorithm>

// Implements a ribbon button that measures itself, lays itself out, paints itself and opens its
// own drop-down. The size methods measure and cache the texts; once a rectangle is assigned,
// OnAfterChangeRect picks the image size and LayOutParts derives the command and menu areas, which
// the mouse handlers test and each OnDraw computes again. A press on the menu area goes to
// OpenMenu, while a release on the command area goes to OnClick. A copy asks its source element
// for images and for the current menu handle, sharing the handles without owning them. Sub-items
// belong to the button, and parent, category and source changes are passed down to them.
IMPLEMENT_DYNCREATE(CZUDPRibbonButton, CZUDPBaseRibbonElement)

namespace {

// Text formats of the button's drawing.
constexpr UINT kSideTextFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
// No vertical centring here: OnDraw computes the title's top itself so that title and description
// are centred as one block.
constexpr UINT kTitleFormat = DT_SINGLELINE | DT_END_ELLIPSIS;
constexpr UINT kDescriptionFormat = DT_WORDBREAK | DT_END_ELLIPSIS;
// DT_NOPREFIX because DrawBottomText has already removed the mnemonics, or wants the '&' of a
// collapsed panel's name to be seen.
constexpr UINT kBottomLineFormat = DT_SINGLELINE | DT_CENTER | DT_NOPREFIX;

// Toolbar-button state bits a menu-item look carries.
constexpr UINT kItemChecked = 0x10000;   // TBBS_CHECKED
constexpr UINT kItemDisabled = 0x40000;  // TBBS_DISABLED

// At most this many MDI children are listed, numbered 1 to 9.
constexpr int kMaxListedWindows = 9;
// A listed window's text is cut to this many characters.
constexpr int kMaxWindowTextLength = 256;

// The icon sides before DPI scaling.
constexpr int kSmallIconSide = 16;
// Also used unscaled as the cell size of the one-image strip that DrawImage builds for a disabled
// icon; the strip is then stretched to the scaled side.
constexpr int kLargeIconSide = 32;

// Rounds to the nearest pixel: 16 at a scale of 1.25 gives 20, and 32 at 1.5 gives 48. At a scale
// of 1.0 the side is returned untouched.
int ScaledSide(int nSide)
{
    const double scale = g_uiEnvironment.GetDpiScale();
    return scale != 1.0 ? int(nSide * scale + 0.5) : nSide;
}

// Drops an odd pixel, so 37 becomes 36 and 36 stays. DrawBottomText uses it for the width it
// reports.
int EvenDown(int n) { return n - (n % 2); }

} // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

CZUDPRibbonButton::CZUDPRibbonButton() : m_szMargin(3, 3) {}

// The ID is set in the body because it is a base class member, which an initializer list cannot
// name. SetText is called with its class name, as virtual calls do not reach derived classes
// during construction.
CZUDPRibbonButton::CZUDPRibbonButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex, int nLargeImageIndex,
                                     BOOL bAlwaysShowDescription)
    : m_nSmallImageIndex(nSmallImageIndex), m_nLargeImageIndex(nLargeImageIndex), m_szMargin(3, 3),
      m_bAlwaysShowDescription(bAlwaysShowDescription)
{
    m_nID = nID;
    CZUDPRibbonButton::SetText(lpszText);
}

// The order matters: copies and popups use the menu and icons without owning them, so these
// handles are destroyed last, after everything that may still show them has gone.
CZUDPRibbonButton::~CZUDPRibbonButton()
{
    CZUDPToolTipCtrl::ForgetButton(this);
    // Quick-access copies share the icons and menu: they go first, while a
    // repaint that their removal brings still finds live handles.
    RibbonSourceElementGoing(this);
    // A popup of the button's own closes before its sub-items go.
    CZUDPRibbonButton::ClosePopupMenu();
    RemoveAllSubItems();
    ReleaseOwnedHandles();
}

// Leaves the button with no menu and no icons, whether they were owned or shared; only owned ones
// are destroyed. All fields are cleared, so a second call does nothing. CopyFrom relies on this
// before it takes over another button's handles.
void CZUDPRibbonButton::ReleaseOwnedHandles()
{
    if (m_bAutodestroyMenu && m_hMenu != nullptr)
        ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    m_bAutodestroyMenu = FALSE;
    if (m_bAutoDestroyIcon) {
        if (m_hIconLarge != nullptr)
            ::DestroyIcon(m_hIconLarge);
        // One handle may serve both sizes and must be destroyed once. The comparison needs the
        // large handle's old value, so the fields are cleared only afterwards.
        if (m_hIconSmall != nullptr && m_hIconSmall != m_hIconLarge)
            ::DestroyIcon(m_hIconSmall);
    }
    m_hIconLarge = nullptr;
    m_hIconSmall = nullptr;
    m_bAutoDestroyIcon = FALSE;
}

void CZUDPRibbonButton::SetImageIndex(int nIndex, BOOL bLarge)
{
    (bLarge ? m_nLargeImageIndex : m_nSmallImageIndex) = nIndex;
    // The image decides whether the button has a large mode, and with it whether a text below the
    // image is measured at all.
    ClearCachedSizes();
}

void CZUDPRibbonButton::SetMenu(HMENU hMenu, BOOL bOwned, BOOL bRightAlign)
{
    // Setting the same handle again keeps the menu alive and only updates the ownership and
    // alignment flags.
    if (hMenu != m_hMenu && m_bAutodestroyMenu && m_hMenu != nullptr)
        ::DestroyMenu(m_hMenu);
    m_hMenu = hMenu;
    // A null handle is never marked as owned, whatever the caller passes.
    m_bAutodestroyMenu = hMenu != nullptr && bOwned;
    m_bRightAlignMenu = bRightAlign;
}

void CZUDPRibbonButton::SetIcons(HICON hIconLarge, HICON hIconSmall, BOOL bOwned, BOOL bAlpha)
{
    // An old icon is destroyed only if neither new slot reuses it. With A large and B small, a
    // call that swaps them to B large and A small destroys nothing.
    if (m_bAutoDestroyIcon) {
        if (m_hIconLarge != nullptr && m_hIconLarge != hIconLarge && m_hIconLarge != hIconSmall)
            ::DestroyIcon(m_hIconLarge);
        // The test against the old large handle covers a pair that was one icon: the step above
        // has already destroyed it or found it reused.
        if (m_hIconSmall != nullptr && m_hIconSmall != m_hIconLarge && m_hIconSmall != hIconLarge &&
            m_hIconSmall != hIconSmall)
            ::DestroyIcon(m_hIconSmall);
    }
    m_hIconLarge = hIconLarge;
    m_hIconSmall = hIconSmall;
    m_bAutoDestroyIcon = bOwned;
    m_bAlphaBlendIcon = bAlpha;
    ClearCachedSizes();
}

void CZUDPRibbonButton::SetAlwaysShowDescription(BOOL bSet)
{
    m_bAlwaysShowDescription = bSet;
    // With the description shown, the cached text size covers title and description together, so
    // switching the flag makes it stale.
    ClearCachedSizes();
}

// ---------------------------------------------------------------------------
// Texts and modes

void CZUDPRibbonButton::SetText(LPCTSTR lpszText)
{
    CZUDPBaseRibbonElement::SetText(lpszText);
    ClearCachedSizes();
    // Records where the blanks are, counted in the raw text with its '&' signs: "&Save As" gives
    // 5. DrawBottomText does not use these positions; it looks for blanks in the text as shown,
    // where the same blank is at 4.
    m_arWordIndexes.RemoveAll();
    for (int i = 0; i < m_strText.GetLength(); ++i) {
        if (m_strText[i] == ' ')
            m_arWordIndexes.Add(i);
    }
}

CString CZUDPRibbonButton::GetToolTipText() const
{
    // An item that shows its description on its face needs no tooltip.
    if (!m_bQuickAccessMode && m_bAlwaysShowDescription && !m_strDescription.IsEmpty())
        return CString();
    // Quick-access buttons come here even with the description flag set, since they show no text
    // on their face.
    return CZUDPBaseRibbonElement::GetToolTipText();
}

void CZUDPRibbonButton::SetDescription(LPCTSTR lpszText)
{
    CZUDPBaseRibbonElement::SetDescription(lpszText);
    // A description that is not shown on the face takes no part in the measured size, so the cache
    // can stay.
    if (m_bAlwaysShowDescription)
        ClearCachedSizes();
}

BOOL CZUDPRibbonButton::IsAlwaysLarge() const
{
    // A large index without a small one leaves no smaller image to fall back to, so the button
    // counts as always large.
    return m_bAlwaysLarge || (m_nLargeImageIndex >= 0 && m_nSmallImageIndex < 0);
}

// The answer depends on the parent category or group when the button has no icons, so it can
// change when the button gets a new parent. SetParentCategory therefore asks its sub-items again.
BOOL CZUDPRibbonButton::HasLargeMode() const { return GetImageSize(kLargeImage) != CSize(0, 0); }

BOOL CZUDPRibbonButton::HasIntermediateMode() const { return !m_strText.IsEmpty(); }

BOOL CZUDPRibbonButton::HasCompactMode() const { return GetImageSize(kSmallImage) != CSize(0, 0); }

// Either kind of drop-down counts. When both are present, OpenMenu shows the sub-items and leaves
// the menu handle aside.
BOOL CZUDPRibbonButton::HasMenu() const { return m_hMenu != nullptr || m_arSubItems.GetSize() > 0; }

// A zero size is the mark for "not measured yet" that OnCalcTextSize tests. The wrap index is left
// alone because the next bottom-text measurement sets it again.
void CZUDPRibbonButton::ClearCachedSizes()
{
    m_sizeText = CSize(0, 0);
    m_sizeTextBottom = CSize(0, 0);
}

// ---------------------------------------------------------------------------
// Images

CSize CZUDPRibbonButton::GetImageSize(int nForm) const
{
    // A copy reports its source's size, so its layout matches the image that DrawImage lets the
    // source draw.
    if (const CZUDPRibbonButton* pSource = DYNAMIC_DOWNCAST(CZUDPRibbonButton, m_pSourceElement))
        return pSource->GetImageSize(nForm);
    // Own icons take precedence over image indexes, and their real dimensions are not asked for: a
    // small icon is laid out as 16 by 16 and a large one as 32 by 32, before scaling.
    if (m_hIconLarge != nullptr || m_hIconSmall != nullptr) {
        const int nSide = ScaledSide(nForm == kLargeImage ? kLargeIconSide : kSmallIconSide);
        return CSize(nSide, nSide);
    }
    const BOOL bLarge = nForm == kLargeImage;
    const int nIndex = bLarge ? m_nLargeImageIndex : m_nSmallImageIndex;
    if (nIndex < 0)
        return CSize(0, 0);
    // A group's images have one size, which is returned for both forms. The index test above still
    // applies to the form asked for.
    if (m_pParentGroup != nullptr && m_pParentGroup->HasImages())
        return m_pParentGroup->GetGroupImageSize();
    // An index past the end of the category's list gives a zero size, so the layout treats the
    // button as having no image instead of reserving room for one that does not exist.
    if (m_pParentCategory != nullptr && nIndex < m_pParentCategory->GetImageCount(bLarge))
        return m_pParentCategory->GetImageSize(bLarge);
    return CSize(0, 0);
}

BOOL CZUDPRibbonButton::HasImage(BOOL bSmall) const
{
    if (const CZUDPRibbonButton* pSource = DYNAMIC_DOWNCAST(CZUDPRibbonButton, m_pSourceElement))
        return pSource->HasImage(bSmall);
    if (m_hIconLarge != nullptr || m_hIconSmall != nullptr)
        return TRUE;
    // Tests only that an index is set, not that the parent has an image for it; GetImageSize makes
    // that stricter test.
    return (bSmall ? m_nSmallImageIndex : m_nLargeImageIndex) >= 0;
}

void CZUDPRibbonButton::DrawImage(CDC* pDC, int nForm, const CRect& rectImage)
{
    if (pDC == nullptr)
        return;
    // A plain-text button without a small image draws nothing, not even its large image.
    if (m_bPlainText && !HasImage(TRUE))
        return;
    if (CZUDPRibbonButton* pSource = DYNAMIC_DOWNCAST(CZUDPRibbonButton, m_pSourceElement)) {
        // The source draws its image with this copy's look and place.
        ScopedValue<BOOL> disabled(pSource->m_bIsDisabled, m_bIsDisabled);
        ScopedValue<CRect> rect(pSource->m_rect, m_rect);
        pSource->DrawImage(pDC, nForm, rectImage);
        return;
    }
    if (m_hIconLarge != nullptr || m_hIconSmall != nullptr) {
        const BOOL bLarge = nForm == kLargeImage;
        // Each form prefers its own icon and falls back to the other, so a button given just one
        // icon shows it in both sizes.
        HICON hIcon = (!bLarge && m_hIconSmall != nullptr) ? m_hIconSmall : m_hIconLarge;
        if (hIcon == nullptr)
            hIcon = m_hIconSmall;
        const int nSide = ScaledSide(bLarge ? kLargeIconSide : kSmallIconSide);
        // Centres the icon in the given rectangle: a 16-pixel icon in a 20-pixel-wide space starts
        // 2 pixels in.
        const int x = rectImage.left + (rectImage.Width() - nSide) / 2;
        const int y = rectImage.top + (rectImage.Height() - nSide) / 2;
        if (IsDisabled()) {
            // Greyed through a strip of one image made from the icon.  An
            // icon with alpha of its own (soft edges) goes in by its alpha
            // whatever the program said: drawn over the button face into an
            // opaque image, it would show a greyed square of the face around
            // it and its edge a blend with the face.
            const int nStripSide = bLarge ? kLargeIconSide : kSmallIconSide;
            CZUDPToolBarImages strip;
            strip.SetImageSize(CSize(nStripSide, nStripSide));
            if (strip.AppendIcon(hIcon, m_bAlphaBlendIcon || CZUDPToolBarImages::IconCarriesAlpha(hIcon)) >= 0) {
                CZUDPImageDrawState ds;
                // The strip holds the icon at its unscaled side, and drawing starts with the
                // scaled one, so a disabled icon takes the same space as an enabled one.
                if (strip.BeginDrawing(ds, nSide, nSide)) {
                    strip.RenderImage(pDC, x, y, 0, FALSE, TRUE);
                    strip.FinishDrawing(ds);
                }
            }
            return;
        }
        // Under a right-to-left bar the icon is asked to keep its orientation, as a mirrored
        // picture or letter would read wrongly.
        DrawIconIn(pDC, hIcon, CRect(x, y, x + nSide, y + nSide), IsRightToLeft());
        return;
    }
    if (m_pParentGroup != nullptr && m_pParentGroup->HasImages()) {
        // Group images exist in one size only, so the small index selects the image even when the
        // large form is drawn.
        m_pParentGroup->DrawGroupImage(pDC, m_nSmallImageIndex, rectImage);
        return;
    }
    if (m_pParentCategory != nullptr && rectImage.Width() > 0 && rectImage.Height() > 0) {
        const BOOL bLarge = nForm == kLargeImage;
        m_pParentCategory->DrawImage(pDC, rectImage, this, bLarge, bLarge ? m_nLargeImageIndex : m_nSmallImageIndex,
                                     TRUE);
    }
}

// Draws an icon stretched to the rectangle. With bNoMirror set on a mirrored DC it turns the
// mirroring off for the call, and restores the old layout before it returns.
void CZUDPRibbonButton::DrawIconIn(CDC* pDC, HICON hIcon, const CRect& rect, BOOL bNoMirror)
{
    if (pDC == nullptr || hIcon == nullptr)
        return;
    const HDC hDC = pDC->GetSafeHdc();
    const DWORD dwLayout = ::GetLayout(hDC);
    // The plain path serves a DC that is not mirrored, one whose layout cannot be read, and a
    // caller that accepts mirroring.
    if (!bNoMirror || dwLayout == GDI_ERROR || (dwLayout & LAYOUT_RTL) == 0) {
        ::DrawIconEx(hDC, rect.left, rect.top, hIcon, rect.Width(), rect.Height(), 0, nullptr,
                     DI_NORMAL | (bNoMirror ? DI_NOMIRROR : 0));
        return;
    }
    // A mirrored DC would mirror the icon too: it is drawn at the same
    // device place with the mirroring off.
    // The corner pixels (not the corner points) map to the device.
    POINT corners[2] = {{rect.left, rect.top}, {rect.right - 1, rect.bottom - 1}};
    ::LPtoDP(hDC, corners, 2);
    ::SetLayout(hDC, dwLayout & ~LAYOUT_RTL);
    // Mirroring swaps left and right, so the smaller device value is the real left edge. In a
    // mirrored DC 200 pixels wide, an icon from 10 to 26 has corner pixels 10 and 25, which map to
    // 189 and 174; it is drawn from 174 and covers 174 to 189.
    const int left = std::min<int>(corners[0].x, corners[1].x);
    const int top = std::min<int>(corners[0].y, corners[1].y);
    // The conversion back must come after the layout change: the device point has to be expressed
    // in the unmirrored coordinates that DrawIconEx will use.
    POINT origin = {left, top};
    ::DPtoLP(hDC, &origin, 1);
    ::DrawIconEx(hDC, origin.x, origin.y, hIcon, rect.Width(), rect.Height(), 0, nullptr, DI_NORMAL);
    ::SetLayout(hDC, dwLayout);
}

BOOL CZUDPRibbonButton::IsRightToLeft() const
{
    const CZUDPRibbonBar* pBar = GetOwningRibbonBar();
    // Reads the bar's window style, not the layout of the DC being painted. Without a live bar the
    // answer is left to right.
    return IsLiveWindow(pBar) && (pBar->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
}

// ---------------------------------------------------------------------------
// Sizes

int CZUDPRibbonButton::GetGroupExtraWidth() const
{
    if (m_pParentGroup == nullptr)
        return 0;
    // The result is 0 to 2 pixels and is not scaled by DPI. The size methods add it to the width
    // they would otherwise return.
    switch (m_pParentGroup->GetGroupStyle()) {
    case 1: return 2;
    case 2: return m_nLocationInGroup == 2 ? 1 : 0;
    default: return (m_nLocationInGroup == 2 || m_nLocationInGroup == 3) ? 1 : 2;
    }
}

CSize CZUDPRibbonButton::GetCompactSize(CDC* pDC)
{
    (void)pDC;
    // The sub-items take the category first, so that their own image sizes can be found when they
    // are asked for.
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        m_arSubItems[i]->SetParentCategory(m_pParentCategory);

    CSize sizeImage = GetImageSize(kSmallImage);
    int nExtra = 0;
    if (m_bQuickAccessMode || m_bFloatyMode) {
        // Margins are set here rather than once, because LayOutParts places the image with the
        // same values and the button's role may have changed since the last measurement.
        m_szMargin = g_uiEnvironment.GetDpiScale() != 1.0 ? CSize(3, 2) : CSize(3, 3);
        // A quick-access or floaty button without an image still reserves the space of a small
        // one. LayOutParts makes the same substitution, so size and layout agree.
        if (sizeImage == CSize(0, 0))
            sizeImage = CSize(ScaledSide(kSmallIconSide), ScaledSide(kSmallIconSide));
    } else {
        m_szMargin = CSize(3, 3);
        nExtra = GetGroupExtraWidth() + (m_bMenuItemLayout ? 6 : 0);
    }
    int nArrowPart = 0;
    if (HasMenu()) {
        const int nArrow = GetMenuArrowWidth();
        // With margin 3 a split button adds the arrow width plus 2 and a plain drop-down the arrow
        // width less 2. For a 16-pixel image, an 8-pixel arrow and no extra, the split button is
        // 10 + 6 + 16 = 32 wide and the plain one 6 + 6 + 16 = 28.
        nArrowPart = IsSplitButton() ? nArrow + m_szMargin.cx / 2 + 1 : nArrow - m_szMargin.cx / 2 - 1;
    }
    return CSize(nArrowPart + 2 * m_szMargin.cx + sizeImage.cx + nExtra, sizeImage.cy + 2 * m_szMargin.cy);
}

CSize CZUDPRibbonButton::GetIntermediateSize(CDC* pDC)
{
    if (m_bQuickAccessMode || m_bFloatyMode)
        return GetCompactSize(pDC);
    // Set before the texts are measured, since the height of a title with description includes
    // this margin.
    m_szMargin = CSize(3, 3);
    OnCalcTextSize(pDC);
    CSize sizeImage = GetImageSize(kSmallImage);
    // A button without an image, or with a very low one, still gets the height of a 16-pixel
    // image, so that it does not end up lower than its neighbours.
    sizeImage.cy = std::max<int>(sizeImage.cy, kSmallIconSide);
    const int cy = std::max<int>(m_sizeText.cy, sizeImage.cy) + 2 * m_szMargin.cy;
    int cx = m_sizeText.cx + 2 * m_szMargin.cx + GetImageToTextSpacing() + GetGroupExtraWidth() + sizeImage.cx + 1;
    if (HasMenu())
        cx += GetMenuArrowWidth();
    if (m_bMenuItemLayout)
        cx += 6;
    return CSize(cx, cy);
}

CSize CZUDPRibbonButton::GetRegularSize(CDC* pDC)
{
    if (m_bQuickAccessMode || m_bFloatyMode)
        return GetCompactSize(pDC);
    // Without a large image there is nothing to put text under, so the regular form is the
    // intermediate one. Plain-text buttons take the same path even if they have a large image.
    if (!HasLargeMode() || m_bPlainText)
        return GetIntermediateSize(pDC);
    // The main button is exactly as big as its image: it has no margins, text or arrow.
    if (IsMainButton())
        return GetImageSize(kLargeImage);

    OnCalcTextSize(pDC);
    const CSize sizeLarge = GetImageSize(kLargeImage);
    const int nArrow = GetMenuArrowWidth();
    if (!m_bTextAlwaysOnRight) {
        m_szMargin = CSize(5, 1);
        int cxImage = sizeLarge.cx;
        if (IsDefaultPanelButton())
            cxImage += 2 + 2 * m_szMargin.cx;
        // The wider of text and image decides. A 60-pixel text with a 32-pixel image gives max(65,
        // 42) = 65 before the extras that follow.
        int cx = std::max<int>(m_sizeTextBottom.cx + 5, cxImage + 2 * m_szMargin.cx);
        if (IsDefaultPanelButton())
            cx += 2;
        if (m_bMenuItemLayout)
            cx += 6;
        cx += GetGroupExtraWidth();
        TEXTMETRICA tm = {};
        if (pDC != nullptr)
            pDC->GetTextMetrics(&tm);
        // Without a DC the text metrics stay zero and the small gap is used.
        const int nGap = (tm.tmHeight >= 15 && g_uiEnvironment.GetDpiScale() == 1.0) ? 5 : 1;
        // The text area is at least one pixel higher than the image. With a 32-pixel image, a
        // 26-pixel text and gap 1 the height is 32 + 1 + 33 = 66; with gap 5 it is 70.
        const int cy = sizeLarge.cy + nGap + std::max<int>(sizeLarge.cy + 1, m_sizeTextBottom.cy);
        return CSize(cx, cy);
    }

    // The text on the right of the large image.
    if (m_szMargin == CSize(5, 1))
        m_szMargin = CSize(3, 3);
    // One pixel is left free on each side of the image.
    CSize sizeBox = sizeLarge;
    sizeBox.cx += 2;
    sizeBox.cy += 2;
    m_szMargin.cy = 5;
    int cx = sizeBox.cx + 2 * m_szMargin.cx;
    // With margin 3 and a 32-pixel image the width is 34 + 6 + 3 = 43 without text, and 46 plus
    // the text's width with it, before arrow and extras.
    if (!m_strText.IsEmpty())
        cx += m_szMargin.cx + m_sizeText.cx;
    cx += m_szMargin.cx;
    int cy = std::max<int>(sizeBox.cy, m_sizeText.cy) + 2 * m_szMargin.cy;
    if (HasMenu()) {
        cx += nArrow;
        if (IsSplitButton() && !m_strText.IsEmpty())
            cx += m_nMenuArrowMargin;
    }
    if (m_bMenuItemLayout && !m_bQuickAccessMode)
        cx += 6;
    cx += GetGroupExtraWidth();
    return CSize(cx, cy);
}

// Fills m_sizeText for text beside the image and m_sizeTextBottom for text below it. Both are kept
// until ClearCachedSizes zeroes them.
void CZUDPRibbonButton::OnCalcTextSize(CDC* pDC)
{
    if (m_strText.IsEmpty() || IsMainButton()) {
        m_sizeText = CSize(0, 0);
        m_sizeTextBottom = CSize(0, 0);
        return;
    }
    // Both sizes must be set for the cache to count. A button without a large mode keeps a zero
    // bottom size, so its text is measured at each call.
    if (m_sizeText != CSize(0, 0) && m_sizeTextBottom != CSize(0, 0))
        return;
    // Without a DC nothing can be measured, and the sizes keep whatever values they had.
    if (pDC == nullptr)
        return;

    const CString strText = StripMnemonics(m_strText);
    if (m_bAlwaysShowDescription && !m_strDescription.IsEmpty()) {
        CFont* pOldFont = pDC->SelectObject(&g_uiEnvironment.m_fontBold);
        const CSize sizeTitle = pDC->GetTextExtent(strText);
        pDC->SelectObject(pOldFont);
        // The description gets wider until it takes two title lines at
        // most, or ten title widths.
        int cxDescription = sizeTitle.cx;
        // The height is only a generous limit. DT_CALCRECT writes the needed size back into the
        // rectangle, which is why the loop below builds a fresh one for each attempt.
        CRect rectDescription(0, 0, cxDescription, 10000);
        int cyDescription = pDC->DrawText(m_strDescription, rectDescription, DT_CALCRECT | DT_WORDBREAK);
        // With a title of 80 by 13 the description starts 80 wide and grows by 10 until it is at
        // most 26 high or the width reaches 800. The second condition ends the loop for very long
        // descriptions.
        while (cyDescription > 2 * sizeTitle.cy && cxDescription < 10 * sizeTitle.cx) {
            cxDescription += 10;
            rectDescription = CRect(0, 0, cxDescription, 10000);
            cyDescription = pDC->DrawText(m_strDescription, rectDescription, DT_CALCRECT | DT_WORDBREAK);
        }
        // The description counts for two title lines at most, even if the loop stopped at its
        // width limit. With a 13-pixel title and margin 3, the height is at most 13 + 6 + 26 = 45.
        m_sizeText = CSize(std::max<int>(sizeTitle.cx, rectDescription.Width()),
                           sizeTitle.cy + 2 * m_szMargin.cy + std::min<int>(2 * sizeTitle.cy, cyDescription));
    } else {
        m_sizeText = pDC->GetTextExtent(strText);
    }
    // Must follow the measurement above, because DrawBottomText reuses m_sizeText as the one-line
    // extent when the two texts are the same.
    m_sizeTextBottom = HasLargeMode() ? DrawBottomText(pDC, TRUE) : CSize(0, 0);
}

// Has two jobs. Measuring chooses the line break, stores it in m_nWrapIndex and returns the size;
// drawing uses the stored break. Drawing therefore relies on an earlier measurement of the same
// text.
CSize CZUDPRibbonButton::DrawBottomText(CDC* pDC, BOOL bMeasure)
{
    if (pDC == nullptr || m_pParentCategory == nullptr || m_strText.IsEmpty())
        return CSize(0, 0);
    // The category's large image size sets the line where the text starts, so texts line up across
    // buttons whatever image each one has. Without such a size there is no bottom text.
    const CSize sizeLargeImages = m_pParentCategory->GetImageSize(TRUE);
    if (sizeLargeImages.cx == 0 || sizeLargeImages.cy == 0)
        return CSize(0, 0);

    const BOOL bDefaultPanel = IsDefaultPanelButton();
    // The glyph cells already carry the DPI scale.
    const int nArrow = (HasMenu() || bDefaultPanel) ? GetMenuArrowWidth() : 0;
    // A collapsed panel's name keeps its '&'s; other texts lose their
    // mnemonics.  Either way the text is drawn without prefixes, and its
    // line breaks are the blanks of the text as shown.
    const CString strText = bDefaultPanel ? m_strText : StripMnemonics(m_strText);
    // The one-line extent of the same text is known when the text size was
    // just measured (plain title, no '&' kept): it is not measured twice.
    const BOOL bSameAsTitle = !m_bAlwaysShowDescription && m_sizeText != CSize(0, 0) &&
                              (!bDefaultPanel || m_strText.Find('&') < 0);
    const CSize sizeText = bMeasure && bSameAsTitle ? m_sizeText : pDC->GetTextExtent(strText);

    CSize size;
    if (bMeasure) {
        // Tries each blank as the line break and keeps the one whose wider line is narrowest,
        // counting the arrow with the second line. With an 8-pixel arrow, lines of 30 and 55 cost
        // 63 and lines of 54 and 30 cost 54, so the second break wins. Of equal costs the first is
        // kept.
        int nBest = 0x7FFF;
        int nSplit = -1;
        for (int i = 0; i < strText.GetLength(); ++i) {
            if (strText[i] != ' ')
                continue;
            const int cxFirst = pDC->GetTextExtent(strText.Left(i)).cx;
            const int cxSecond = pDC->GetTextExtent(strText.Mid(i + 1)).cx;
            const int nCost = std::max<int>(cxFirst, nArrow + cxSecond);
            if (nCost < nBest) {
                nBest = nCost;
                nSplit = i;
            }
        }
        m_nWrapIndex = nSplit;
        size.cx = EvenDown(nSplit >= 0 ? nBest : sizeText.cx);
        // Two lines are reserved even if the text does not break, as a drop-down's arrow then
        // takes the second one.
        size.cy = 2 * sizeText.cy;
        return size;
    }

    size = m_sizeTextBottom;
    CRect rectText = m_rect;
    // The text starts 6 pixels below the height of the large image, or 8 for a collapsed panel's
    // button, which needs room for the frame around its image.
    rectText.top += sizeLargeImages.cy + 6 + (bDefaultPanel ? 2 : 0);
    const CSize sizeGlyph = GetMenuGlyphSize();
    // A stored break that lies past the end of the shown text is ignored, and the text is drawn on
    // one line.
    const int nSplit = m_nWrapIndex < strText.GetLength() ? m_nWrapIndex : -1;
    if (nSplit < 0) {
        DoDrawText(pDC, strText, rectText, kBottomLineFormat);
        if (nArrow > 0) {
            // Without a line break the arrow stands alone, centred under the text.
            const int x = rectText.CenterPoint().x - sizeGlyph.cx / 2 - 1;
            const int y = rectText.top + sizeText.cy + 2;
            DrawArrowGlyph(pDC, g_uiEnvironment.GetDpiScale() > 1.0 ? MenuGlyphLargeArrowDown : MenuGlyphArrowDown,
                           CRect(CPoint(x, y), sizeGlyph), IsDisabled());
        }
        return size;
    }
    DoDrawText(pDC, strText.Left(nSplit), rectText, kBottomLineFormat);
    const CString strSecond = strText.Mid(nSplit + 1);
    CRect rectSecond = rectText;
    rectSecond.top += sizeText.cy;
    // The second line gives up the arrow's width, so that text and arrow together look centred.
    rectSecond.right -= nArrow;
    DoDrawText(pDC, strSecond, rectSecond, kBottomLineFormat);
    if (nArrow > 0) {
        const int cxSecond = pDC->GetTextExtent(strSecond).cx;
        // This is the right end of the centred text. For a line from 0 to 52 with a 30-pixel text,
        // the text covers 11 to 41 and x is (0 + 52 + 30) / 2 = 41.
        const int x = (rectSecond.left + rectSecond.right + cxSecond) / 2;
        const int y = rectSecond.top + 2;
        DrawArrowGlyph(pDC, g_uiEnvironment.GetDpiScale() > 1.0 ? MenuGlyphLargeArrowDown : MenuGlyphArrowDown,
                       CRect(CPoint(x, y), sizeGlyph), IsDisabled());
    }
    return size;
}

// ---------------------------------------------------------------------------
// Layout

void CZUDPRibbonButton::OnAfterChangeRect(CDC* pDC)
{
    CZUDPBaseRibbonElement::OnAfterChangeRect(pDC);

    const BOOL bHasLarge = GetImageSize(kLargeImage) != CSize(0, 0);
    const BOOL bHasSmall = GetImageSize(kSmallImage) != CSize(0, 0);
    BOOL bLarge;
    if (IsMainButton()) {
        bLarge = TRUE;
    } else if (m_bQuickAccessMode || m_bFloatyMode || m_bPlainText) {
        bLarge = FALSE;
    } else if (m_bImageOnly || m_bIntermediateMode) {
        // Small forms use the large image only when there is no small one.
        bLarge = bHasLarge && !bHasSmall;
    } else {
        bLarge = bHasLarge;
        const int nMinimum = ScaledSide(32);
        // A button with its own icon shows it small when the rectangle cannot hold the large one:
        // at a scale of 1.5 less than 48 pixels in either direction is too little.
        if (bLarge && HasOwnIcon() && (m_rect.Width() < nMinimum || m_rect.Height() < nMinimum))
            bLarge = FALSE;
    }
    m_bIsLargeImage = bLarge;
    // The margins must fit the image just chosen, because LayOutParts insets by them. Only the
    // large-image pair is replaced on the way back; other margins set during measuring stay.
    if (bLarge)
        m_szMargin = CSize(5, 1);
    else if (m_szMargin == CSize(5, 1))
        m_szMargin = CSize(3, 3);
    // The returned layout is not needed here. The call is made for the menu and command areas it
    // stores, so that the mouse works before the first paint.
    LayOutParts();
}

// Returns the places of image and arrow for painting, and as a side effect stores the hit areas in
// m_rectMenu and m_rectCommand. OnDraw repeats it at each paint, so that what is drawn and what is
// hit stay the same.
CZUDPRibbonButton::Layout CZUDPRibbonButton::LayOutParts()
{
    Layout layout;
    const int nArrow = GetMenuArrowWidth();

    // The arrow at the right end; a split button's menu area around it.
    m_rectMenu.SetRectEmpty();
    // Empty areas have a meaning for the mouse methods: the button is not split and acts as one
    // piece.
    m_rectCommand.SetRectEmpty();
    m_bMenuOnBottom = FALSE;
    if (HasMenu()) {
        layout.rectArrow = m_rect;
        layout.rectArrow.left = m_rect.right - m_nMenuArrowMargin - nArrow;
        if (m_strText.IsEmpty() && !m_bQuickAccessMode)
            layout.rectArrow.left -= 2;
        layout.rectArrow.bottom -= m_nMenuArrowMargin;
        if (IsSplitButton()) {
            m_rectMenu = m_rect;
            // The two areas share an edge without gap or overlap. With an arrow margin of 3 and an
            // 8-pixel arrow, a button from 0 to 60 splits at 60 - 12 = 48.
            m_rectMenu.left = m_rect.right - (m_nMenuArrowMargin + nArrow + 1);
            m_rectCommand = m_rect;
            m_rectCommand.right = m_rectMenu.left;
        }
    }

    layout.bDrawText = !(IsMainButton() || m_bQuickAccessMode || m_bFloatyMode || m_bImageOnly);
    // Beside a large image the menu area is one arrow width wider and the arrow moves to its
    // middle. If the text goes below the image, the areas are replaced further down.
    if (m_bIsLargeImage && IsSplitButton()) {
        m_rectMenu.left -= nArrow;
        m_rectCommand.right = m_rectMenu.left;
        layout.rectArrow.OffsetRect(-nArrow / 2, 0);
    }

    layout.nImageForm = m_bIsLargeImage ? kLargeImage : kSmallImage;
    layout.sizeImage = GetImageSize(layout.nImageForm);
    if (layout.sizeImage == CSize(0, 0)) {
        layout.bNoImage = TRUE;
        // The room is kept though there is nothing to draw: OnDraw may put a check mark, a radio
        // mark or a placeholder there.
        if (m_bQuickAccessMode || m_bFloatyMode || m_bPlainText)
            layout.sizeImage = CSize(ScaledSide(kSmallIconSide), ScaledSide(kSmallIconSide));
    }

    CRect rectInner = m_rect;
    rectInner.DeflateRect(m_szMargin.cx, m_szMargin.cy);
    const CSize& s = layout.sizeImage;
    if (!m_bIsLargeImage || m_bTextAlwaysOnRight) {
        const int y = rectInner.top + (rectInner.Height() - s.cy) / 2;
        layout.rectImage = CRect(rectInner.left, y, rectInner.left + s.cx, y + s.cy);
    } else {
        layout.bTextBelow = layout.bDrawText && !m_strText.IsEmpty();
        const int x = rectInner.left + (rectInner.Width() - s.cx) / 2;
        // With the large-image margin of 1 the image starts 3 pixels below the button's top,
        // leaving the rest to the text.
        const int y = layout.bTextBelow ? rectInner.top + m_szMargin.cy + 1
                                        : rectInner.top + (rectInner.Height() - s.cy) / 2;
        layout.rectImage = CRect(x, y, x + s.cx, y + s.cy);
        if (layout.bTextBelow && IsSplitButton()) {
            // The menu part is the lower part, from under the image.
            m_bMenuOnBottom = TRUE;
            m_rectMenu = m_rect;
            // A 32-pixel image then covers 3 to 35 and the menu part begins at 38, the line where
            // DrawBottomText starts the text if the category's images are 32 high.
            m_rectMenu.top = layout.rectImage.bottom + 3;
            m_rectCommand = m_rect;
            m_rectCommand.bottom = m_rectMenu.top;
        }
    }
    return layout;
}

// ---------------------------------------------------------------------------
// Mouse

void CZUDPRibbonButton::OnLButtonDown(CPoint point)
{
    CZUDPBaseRibbonElement::OnLButtonDown(point);
    // In a popup a press opens nothing; the mouse release and the popup itself deal with such
    // items.
    if (!HasMenu() || IsInMenuMode() || IsDisabled())
        return;
    // An empty menu area means the button is not split, so a press anywhere on it opens the
    // drop-down. Nothing of the button is touched after OpenMenu, since opening can delete it.
    if (m_rectMenu.IsRectEmpty() || m_rectMenu.PtInRect(point))
        OpenMenu();
}

void CZUDPRibbonButton::OnLButtonUp(CPoint point)
{
    // Outside a popup the release counts only if the button is pressed. In a popup no earlier
    // press is needed, so an item can be chosen by dragging onto it and letting go.
    if (!(IsPressed() || IsInMenuMode()) || IsDisabled() || !IsHighlighted())
        return;
    if (IsDroppedDown()) {
        // A split item in a popup can have its own popup open and still run its command. In other
        // cases a release on a dropped-down button does nothing.
        if (IsInMenuMode() && !m_rectCommand.IsRectEmpty() && m_rectCommand.PtInRect(point))
            OnClick(point);
        return;
    }
    if (m_rectCommand.IsRectEmpty() || m_rectCommand.PtInRect(point))
        OnClick(point);
}

void CZUDPRibbonButton::OnClick(CPoint point)
{
    (void)point;
    // In a popup an item that only opens a further menu has no command to run, so a click on it
    // ends here.
    if (IsInMenuMode() && HasMenu() && m_rectCommand.IsRectEmpty())
        return;
    if (m_pParentMenuBar != nullptr) {
        // A chosen item of a popup runs its command once the popup chain
        // has closed.
        m_pParentMenuBar->OnElementClick(this);
        return;
    }
    NotifyCommand(FALSE);
}

void CZUDPRibbonButton::OnMouseMove(CPoint point)
{
    // Without a drop-down, or without a valid command beside it, there are no two parts to tell
    // apart.
    if (!HasMenu() || !HasValidCommand())
        return;
    const BOOL bMenuHot = m_rectMenu.PtInRect(point);
    const BOOL bCommandHot = m_rectCommand.PtInRect(point);
    // Movement within one part changes nothing, which avoids a repaint at each mouse move.
    if (bMenuHot == m_bIsMenuHighlighted && bCommandHot == m_bIsCommandHighlighted)
        return;
    m_bIsMenuHighlighted = bMenuHot;
    m_bIsCommandHighlighted = bCommandHot;
    Redraw();
    // In a popup's menu bar the move between the parts counts as a change
    // of highlight: leaving the arrow of an open split item schedules its
    // popup's close, coming back calls it off.
    if (m_pParentMenuBar != nullptr && IsLiveWindow(m_pParentMenuBar))
        m_pParentMenuBar->OnHighlightChanged(this);
}

// ---------------------------------------------------------------------------
// The drop-down

LRESULT CZUDPRibbonButton::OpenMenu()
{
    CWnd* pWnd = GetParentWnd();
    CZUDPRibbonBar* pBar = GetOwningRibbonBar();
    if (!IsLiveWindow(pWnd) || !IsLiveWindow(pBar))
        return 0;
    // The program hears of the opening, and another popup may close: either
    // may close the popup that shows this button, and the button with it.
    // Only the handles saved now are asked after.
    const HWND hWnd = pWnd->m_hWnd;
    const HWND hWndBar = pBar->m_hWnd;
    auto gone = [&] { return !IsLiveWindowOf(hWnd, pWnd) || !IsLiveWindowOf(hWndBar, pBar); };
    // Rebuilt at each opening, before the sub-items are counted, so that the list matches the
    // windows open now.
    if (m_bIsWindowsMenu)
        FillWindowList();
    // A copy (on the quick-access toolbar) shows the menu its source has
    // now: the program may have given the source another since the copy was
    // made, or as this opening was announced, destroying the one the copy
    // was given before.
    auto takeSourceMenu = [this] {
        // A copy that owns a menu keeps it: overwriting the handle would leave that menu without
        // anyone to destroy it.
        auto* pSource = DYNAMIC_DOWNCAST(CZUDPRibbonButton, m_pSourceElement);
        if (pSource != nullptr && pSource != this && !m_bAutodestroyMenu)
            m_hMenu = pSource->m_hMenu;
    };
    takeSourceMenu();
    const BOOL bSubItems = m_arSubItems.GetSize() > 0;
    if (!bSubItems && m_hMenu == nullptr)
        return 0;

    const LRESULT lResult = CZUDPBaseRibbonElement::OpenMenu();
    // This test comes before any member is used, as the button itself may no longer exist.
    if (gone())
        return lResult;
    // Asked again because the program may have replaced the source's menu during the call above.
    takeSourceMenu();
    if (!bSubItems && m_hMenu == nullptr)
        return lResult;

    const BOOL bRightToLeft = (pBar->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    // Another open popup closes, unless it is the one that shows this
    // button.
    if (g_activePopupMenu != nullptr && IsLiveWindow(g_activePopupMenu) &&
        g_activePopupMenu->GetSafeHwnd() != ::GetParent(pWnd->GetSafeHwnd()) &&
        !::IsChild(g_activePopupMenu->GetSafeHwnd(), pWnd->GetSafeHwnd()))
        g_activePopupMenu->SendMessage(WM_CLOSE);
    if (gone())
        return lResult;

    CRect rectScreen = m_rect;
    pWnd->ClientToScreen(&rectScreen);
    CWnd* pOwner = RibbonPopupOwnerOf(pWnd);
    if (bSubItems) {
        // Sub-items win over a menu handle when the button has both.
        OpenRibbonSubItemPopup(this, pOwner, rectScreen, bRightToLeft);
        return lResult;
    }

    CZUDPPopupMenu* pPopup = new CZUDPPopupMenu;
    // The menu stays the button's (or, for a copy, its source's): the
    // popup only shows it, at this opening and every later one.
    pPopup->m_bOwnsMenu = FALSE;
    // In a right-to-left layout the popup already hangs from the button's right edge, so the
    // option for right alignment is not passed on.
    pPopup->m_bRightAlign = m_bRightAlignMenu && !bRightToLeft;
    const int x = (pPopup->m_bRightAlign || bRightToLeft) ? rectScreen.right : rectScreen.left;
    const int y = rectScreen.bottom;
    // On failure the popup object has deleted itself.
    if (!pPopup->CreatePopup(pOwner, x, y, m_hMenu, FALSE, TRUE))
        return lResult;
    // The items' commands go where the button's own go: to the ribbon's
    // frame.  The owner of a button shown in a popup (a collapsed panel's,
    // the application menu) is that popup, which a choice closes before
    // the posted command would reach it.
    if (CWnd* pFrame = pBar->GetParent())
        pPopup->SetMessageTarget(pFrame);
    // Recorded only after the popup was created. From here on the button finds its open popup
    // through GetDroppedDownMenu, as OnKeyTip does.
    SetDroppedDownMenu(pPopup);
    return lResult;
}

void CZUDPRibbonButton::ClosePopupMenu()
{
    // Popups opened from the sub-items close before the one that shows those sub-items.
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        m_arSubItems[i]->ClosePopupMenu();
    CZUDPBaseRibbonElement::ClosePopupMenu();
}

// Rebuilds the part of the sub-items that lists the MDI child windows. These items sit at the end
// of the list and are counted in m_nWindowsMenuItems, separator and dialog item included, so that
// the next call can remove them and leave the program's own items.
void CZUDPRibbonButton::FillWindowList()
{
    // The items added last time go.
    const int nOld = std::min<int>(m_nWindowsMenuItems, (int)m_arSubItems.GetSize());
    // Takes items from the end, where they were appended.
    for (int i = 0; i < nOld; ++i) {
        // Out of the list before it is deleted (RemoveAllSubItems says why).
        const INT_PTR nLast = m_arSubItems.GetSize() - 1;
        CZUDPBaseRibbonElement* pGoing = m_arSubItems[nLast];
        m_arSubItems.RemoveAt(nLast);
        delete pGoing;
    }
    // Cleared before the early returns below, so the count is right even if no frame is found.
    m_nWindowsMenuItems = 0;

    CZUDPRibbonBar* pBar = GetOwningRibbonBar();
    if (!IsLiveWindow(pBar))
        return;
    CZUDPMDIFrameWnd* pFrame = DYNAMIC_DOWNCAST(CZUDPMDIFrameWnd, pBar->GetTopLevelParent());
    if (pFrame == nullptr || !IsLiveWindow(pFrame->m_hWndMDIClient))
        return;

    // The items find the frame through the ribbon bar, also when this
    // button is a copy shown in a popup (its parent is the popup's bar).
    int nListed = 0;
    // The walk follows the window order from the top, which puts the active child first and gives
    // it number 1.
    for (HWND hChild = ::GetWindow(pFrame->m_hWndMDIClient, GW_CHILD); hChild != nullptr && nListed < kMaxListedWindows;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        // The client area may hold windows that are not children of the expected class; those are
        // passed over and take no number.
        if (DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, CWnd::FromHandlePermanent(hChild)) == nullptr)
            continue;
        // The separator comes with the first listed child, so an empty list leaves no stray line
        // at the end of the menu.
        if (nListed == 0) {
            CZUDPRibbonSeparator* pSeparator = new CZUDPRibbonSeparator;
            pSeparator->SetMenuItemLayout(TRUE);
            AddSubItem(pSeparator);
            ++m_nWindowsMenuItems;
        }
        char szTitle[kMaxWindowTextLength + 1] = {};
        ::GetWindowTextA(hChild, szTitle, kMaxWindowTextLength + 1);
        CString strItem;
        // The '&' makes the digit the item's key: the first window titled Report becomes "&1
        // Report".
        strItem.Format("&%d %s", nListed + 1, szTitle);
        // All window items share one command ID; the handle stored as data tells them apart.
        CZUDPRibbonButton* pItem = new CZUDPRibbonButton(kFirstMDIChildCommand, strItem);
        // The child's handle: pointer-sized data.
        pItem->SetData((DWORD_PTR)hChild);
        pItem->SetMenuItemLayout(TRUE);
        AddSubItem(pItem);
        pItem->SetParentWnd(pBar);
        ++m_nWindowsMenuItems;
        ++nListed;
    }
    const UINT uiDialogCommand = pFrame->GetWindowsDialogCommand();
    // A frame without such a command gets no item. Otherwise it appears once nine windows are
    // listed, since there may be more, or always if the frame asks for it.
    if (uiDialogCommand != 0 && (nListed == kMaxListedWindows || pFrame->IsWindowsDialogShownAlways())) {
        CZUDPRibbonButton* pItem = new CZUDPRibbonButton(uiDialogCommand, pFrame->GetWindowsDialogLabel());
        pItem->SetMenuItemLayout(TRUE);
        AddSubItem(pItem);
        pItem->SetParentWnd(pBar);
        ++m_nWindowsMenuItems;
    }
}

// ---------------------------------------------------------------------------
// Drawing

void CZUDPRibbonButton::DrawArrowGlyph(CDC* pDC, int nGlyph, const CRect& rect, BOOL bDisabled)
{
    // The white copy one pixel lower is drawn first, so that the arrow lies on top of it and stays
    // visible on dark faces.
    CRect rectShadow = rect;
    rectShadow.OffsetRect(0, 1);
    DrawMenuGlyphCentered(pDC, nGlyph, rectShadow, MenuGlyphColorWhite);
    DrawMenuGlyphCentered(pDC, nGlyph, rect, bDisabled ? MenuGlyphColorGray : MenuGlyphColorBlack);
}

// Returns the text colour the visual manager wants, or -1 if it has none or there is no manager.
// OnDraw uses the result for the texts.
COLORREF CZUDPRibbonButton::FillButtonFace(CDC* pDC)
{
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    if (pManager == nullptr)
        return (COLORREF)-1;
    // A disabled button with a drop-down gets the face of an enabled one. The flag is changed only
    // for the call, and DrawButtonBorder does the same so that face and border match.
    if (IsDisabled() && HasMenu()) {
        ScopedValue<BOOL> enabled(m_bIsDisabled, FALSE);
        return pManager->FillRibbonButton(pDC, this);
    }
    return pManager->FillRibbonButton(pDC, this);
}

void CZUDPRibbonButton::DrawButtonBorder(CDC* pDC)
{
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    if (pManager == nullptr)
        return;
    if (IsDisabled() && HasMenu()) {
        ScopedValue<BOOL> enabled(m_bIsDisabled, FALSE);
        pManager->DrawRibbonButtonBorder(pDC, this);
        return;
    }
    pManager->DrawRibbonButtonBorder(pDC, this);
}

// Builds a temporary toolbar item with this button's texts and states and lets it paint the row,
// so that ribbon popups look like ordinary menus.
void CZUDPRibbonButton::DrawAsMenuItem(CDC* pDC)
{
    // With the menu handle the row has its submenu items, and so its
    // submenu arrow; a button whose drop-down is its sub-items shows the
    // arrow as a menu-only row.
    CZUDPToolbarMenuButton item(m_nID, m_hMenu, -1, m_strText);
    UINT nStyle = item.style;
    if (IsChecked())
        nStyle |= kItemChecked;
    if (IsDisabled())
        nStyle |= kItemDisabled;
    item.SetStyle(nStyle);
    if (m_bIsRadio)
        item.radioCheck = TRUE;
    item.OnParentChanged(GetParentWnd());
    item.inPopupMenu = TRUE;
    item.showMenuArrow = HasMenu();
    if (HasMenu() && item.subItems.IsEmpty())
        item.menuOnly = TRUE;
    item.rect = m_rect;
    // A disabled row is highlighted only when it has the keyboard focus, so keyboard users can see
    // where they are; the mouse does not highlight it.
    const BOOL bHighlight = IsFocused() || (!IsDisabled() && IsHighlighted());
    item.DrawButton(pDC, m_rect, nullptr, TRUE, FALSE, bHighlight, TRUE, IsDisabled());
}

void CZUDPRibbonButton::OnDraw(CDC* pDC)
{
    if (pDC == nullptr || m_rect.IsRectEmpty())
        return;
    // Rows with a large image, plain-text buttons and quick-access buttons do not have the menu
    // look and are painted below.
    if (m_bMenuItemLayout && !m_bQuickAccessMode && !m_bIsLargeImage && !m_bPlainText) {
        DrawAsMenuItem(pDC);
        return;
    }
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    if (pManager == nullptr)
        return;

    // The states drawn differ from the stored ones for this paint only.
    ScopedValue<BOOL> highlighted(m_bIsHighlighted);
    ScopedValue<BOOL> disabled(m_bIsDisabled);
    ScopedValue<BOOL> droppedDown(m_bIsDroppedDown);
    ScopedValue<BOOL> menuHot(m_bIsMenuHighlighted);
    ScopedValue<BOOL> commandHot(m_bIsCommandHighlighted);
    const BOOL bMenuOnly = HasMenu() && !HasValidCommand();
    // A button that only opens a menu is not greyed for its missing command. A split button whose
    // command is disabled stays grey and loses its highlight.
    if (m_bIsDisabled && HasMenu()) {
        if (bMenuOnly)
            m_bIsDisabled = FALSE;
        else
            m_bIsHighlighted = FALSE;
    }
    if (m_bKeepClosedLook)
        m_bIsDroppedDown = FALSE;
    // Keyboard focus looks like the mouse being over both parts at once.
    if (m_bIsFocused) {
        m_bIsHighlighted = TRUE;
        m_bIsMenuHighlighted = TRUE;
        m_bIsCommandHighlighted = TRUE;
    }

    // Worked out again here because image sizes come from the parent, the icons or the source and
    // may have changed since the rectangle was set.
    Layout layout = LayOutParts();
    const COLORREF clrFace = IsMainButton() ? (COLORREF)-1 : FillButtonFace(pDC);

    // The image, or what stands for it.
    const BOOL bMenuMode = IsInMenuMode();
    BOOL bImageDone = FALSE;
    // In a popup a checked item with an image gets a frame around that image, drawn before it. A
    // plain-text item without one gets a radio or check mark in the image's place.
    if (bMenuMode && IsChecked()) {
        if (!layout.bNoImage) {
            CRect rectFrame = layout.rectImage;
            rectFrame.InflateRect(1, 1);
            pManager->FillRibbonButtonMenuArea(pDC, this, rectFrame);
        } else if (m_bPlainText) {
            if (m_bIsRadio)
                pManager->DrawRibbonRadioMark(pDC, this, layout.rectImage);
            else
                pManager->DrawRibbonCheckMark(pDC, this, layout.rectImage);
            bImageDone = TRUE;
        }
    }
    if (!bImageDone) {
        if (layout.bNoImage) {
            if (bMenuMode && !m_bPlainText && m_bImagePlaceholder)
                pManager->DrawDefaultImagePlaceholder(pDC, layout.rectImage, IsDisabled());
        } else {
            DrawImage(pDC, layout.nImageForm, layout.rectImage);
        }
    }

    COLORREF clrText = clrFace;
    // The standard disabled colour is used only if the manager named no colour of its own.
    if (IsDisabled() && !bMenuOnly && clrFace == (COLORREF)-1)
        clrText = pManager->GetRibbonDisabledTextColor(TRUE);

    BOOL bArrowDrawn = FALSE;
    CRect rectArrow = layout.rectArrow;
    if (layout.bDrawText && (!m_bIsLargeImage || m_bTextAlwaysOnRight)) {
        CRect rectText = m_rect;
        // A menu's texts line up after its image column; an image wider
        // than the column (a large one) takes the text past it.
        rectText.left = m_nTextIndent > 0
                            ? m_rect.left + std::max<int>(m_nTextIndent, layout.sizeImage.cx) + 3 * m_szMargin.cx
                            : layout.rectImage.right + GetImageToTextSpacing();
        // The text ends where the arrow begins, so a long title is cut with an ellipsis instead of
        // running under it.
        rectText.right = HasMenu() ? rectArrow.left : m_rect.right - m_szMargin.cx;
        if (m_bTextLowered)
            rectText.OffsetRect(0, 2);
        int nTitleHeight;
        if (m_bAlwaysShowDescription && !m_strDescription.IsEmpty()) {
            CFont* pOldFont = pDC->SelectObject(&g_uiEnvironment.m_fontBold);
            // An empty title is measured as one letter, which gives the line a height.
            const int cyTitle = pDC->GetTextExtent(m_strText.IsEmpty() ? CString("A") : m_strText).cy;
            // Centres title and description together, but never above the button's top. A 45-pixel
            // block in a 50-pixel button starts 2 pixels down; a 60-pixel block starts at the top
            // and is cut at the bottom.
            const int nTop = std::max<int>(m_rect.top, m_rect.top + (m_rect.Height() - m_sizeText.cy) / 2);
            CRect rectTitle(rectText.left, nTop, rectText.right, nTop + cyTitle);
            nTitleHeight = DoDrawText(pDC, m_strText, rectTitle, kTitleFormat, clrText);
            pDC->SelectObject(pOldFont);
            // The description runs to the right margin, under the arrow's column, as it lies below
            // the title line.
            CRect rectDescription(rectText.left, rectTitle.top + nTitleHeight + m_szMargin.cy,
                                  m_rect.right - m_szMargin.cx, m_rect.bottom);
            DoDrawText(pDC, m_strDescription, rectDescription, kDescriptionFormat, clrText);
        } else {
            nTitleHeight = DoDrawText(pDC, m_strText, rectText, kSideTextFormat, clrText);
        }
        // The heights are equal only when the text is a single line with no description measured
        // below it.
        if (m_bIsLargeImage && HasMenu() && nTitleHeight == m_sizeText.cy) {
            // The arrow goes to the bottom right corner.
            rectArrow = m_rect;
            rectArrow.DeflateRect(m_nMenuArrowMargin, 2 * m_nMenuArrowMargin);
            rectArrow.right -= 2;
            rectArrow.top = rectArrow.bottom - GetMenuGlyphSize().cy;
            rectArrow.left = rectArrow.right - GetMenuArrowWidth();
        }
    } else if (layout.bTextBelow) {
        // DrawBottomText takes no colour, so the colour is passed through the DC and put back
        // afterwards. With -1 the DC keeps its current colour.
        const COLORREF clrOld = clrText != (COLORREF)-1 ? pDC->SetTextColor(clrText) : pDC->GetTextColor();
        DrawBottomText(pDC, FALSE);
        pDC->SetTextColor(clrOld);
        // DrawBottomText has placed the arrow beside or under its text; a second one must not
        // follow.
        bArrowDrawn = TRUE;
    }

    if (HasMenu() && !bArrowDrawn && !IsMainButton()) {
        // In a popup the arrow points to the side where the next popup opens, which is the left in
        // a right-to-left layout.
        const int nGlyph = bMenuMode ? (IsRightToLeft() ? MenuGlyphLargeArrowLeft : MenuGlyphLargeArrowRight)
                                     : MenuGlyphArrowDown;
        DrawArrowGlyph(pDC, nGlyph, rectArrow, IsDisabled());
    }
    DrawButtonBorder(pDC);
}

void CZUDPRibbonButton::DrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsHighlighted,
                                   BOOL bIsSelected)
{
    (void)bIsHighlighted;
    if (pDC == nullptr)
        return;
    // Lists offer commands to choose from, so an entry looks enabled even if its command is not
    // available at the moment.
    ScopedValue<BOOL> enabled(m_bIsDisabled, FALSE);
    CRect rectImage = rect;
    // The image column is as wide as the text offset, so texts line up whether or not an entry has
    // an image.
    rectImage.right = rect.left + nTextOffset;
    rectImage.DeflateRect(1, 0);
    if (HasImage(TRUE)) {
        const CSize size = GetImageSize(kSmallImage);
        const int y = rect.top + (rect.Height() - size.cy) / 2;
        DrawImage(pDC, kSmallImage, CRect(rectImage.left, y, rectImage.right, y + size.cy));
    } else if (m_bImagePlaceholder) {
        if (CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager())
            pManager->DrawDefaultImagePlaceholder(pDC, rectImage, FALSE);
    }

    CRect rectText = rect;
    rectText.left += nTextOffset;
    if (HasMenu()) {
        const CRect rectSquare(rect.right - rect.Height(), rect.top, rect.right, rect.bottom);
        const int nGlyph = g_uiEnvironment.GetDpiScale() > 1.0 ? MenuGlyphLargeArrowRight : MenuGlyphArrowRight;
        const COLORREF clrHighlight = g_uiEnvironment.m_colorHighlight;
        // On a light selection colour, with all three parts above 128, arrow and shadow swap
        // colours. RGB(200, 200, 255) swaps them; RGB(0, 120, 215) does not.
        const BOOL bSwap = bIsSelected && GetRValue(clrHighlight) > 128 && GetGValue(clrHighlight) > 128 &&
                           GetBValue(clrHighlight) > 128;
        CRect rectShadow = rectSquare;
        rectShadow.OffsetRect(0, 1);
        DrawMenuGlyphCentered(pDC, nGlyph, rectShadow, bSwap ? MenuGlyphColorBlack : MenuGlyphColorWhite);
        DrawMenuGlyphCentered(pDC, nGlyph, rectSquare, bSwap ? MenuGlyphColorWhite : MenuGlyphColorBlack);
        rectText.right = rectSquare.left;
    }
    rectText.DeflateRect(3, 0);
    pDC->DrawText(strText, rectText, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
}

// ---------------------------------------------------------------------------
// Customization lists, searches and key tips

int CZUDPRibbonButton::AddToListBox(CListBox* pListBox, BOOL bDeep)
{
    const int nIndex = CZUDPBaseRibbonElement::AddToListBox(pListBox, bDeep);
    // Private sub-items are left out of the list, though the search methods below still find them.
    if (bDeep && !m_bSubItemsPrivate) {
        for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) {
            // Entries without a command ID, which could not be chosen as commands, are skipped.
            if (m_arSubItems[i]->GetID() != 0)
                m_arSubItems[i]->AddToListBox(pListBox, TRUE);
        }
    }
    return nIndex;
}

// Searches depth first: the button itself, then each sub-item with all below it. The first match
// wins, so with duplicate IDs the button comes before its sub-items.
CZUDPBaseRibbonElement* CZUDPRibbonButton::FindByID(UINT nID)
{
    if (CZUDPBaseRibbonElement* pFound = CZUDPBaseRibbonElement::FindByID(nID))
        return pFound;
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) {
        if (CZUDPBaseRibbonElement* pFound = m_arSubItems[i]->FindByID(nID))
            return pFound;
    }
    return nullptr;
}

CZUDPBaseRibbonElement* CZUDPRibbonButton::FindByData(DWORD_PTR dwData)
{
    if (CZUDPBaseRibbonElement* pFound = CZUDPBaseRibbonElement::FindByData(dwData))
        return pFound;
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) {
        if (CZUDPBaseRibbonElement* pFound = m_arSubItems[i]->FindByData(dwData))
            return pFound;
    }
    return nullptr;
}

// Unlike FindByID this does not stop at a match, so each element with the ID is added, the button
// before its sub-items.
void CZUDPRibbonButton::CollectByID(UINT nID, CZUDPRibbonElementArray& elements)
{
    CZUDPBaseRibbonElement::CollectByID(nID, elements);
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        m_arSubItems[i]->CollectByID(nID, elements);
}

void CZUDPRibbonButton::CollectByName(LPCTSTR lpszName, CZUDPRibbonElementArray& elements)
{
    CZUDPBaseRibbonElement::CollectByName(lpszName, elements);
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        m_arSubItems[i]->CollectByName(lpszName, elements);
}

void CZUDPRibbonButton::CollectAll(CZUDPRibbonElementArray& elements)
{
    CZUDPBaseRibbonElement::CollectAll(elements);
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        m_arSubItems[i]->CollectAll(elements);
}

void CZUDPRibbonButton::AddCommandToList(CList<UINT, UINT>& commands)
{
    CZUDPBaseRibbonElement::AddCommandToList(commands);
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        m_arSubItems[i]->AddCommandToList(commands);
}

BOOL CZUDPRibbonButton::OnKeyTip(BOOL bIsMenu)
{
    if (IsDisabled())
        return FALSE;
    // An empty rectangle means the button is not laid out at the moment, so there is no place to
    // click or to open a menu from.
    if (m_rect.IsRectEmpty())
        return CZUDPBaseRibbonElement::OnKeyTip(bIsMenu);
    CZUDPRibbonBar* pBar = GetOwningRibbonBar();
    if (IsLiveWindow(pBar) && pBar->GetMainButton() == this && pBar->GetMainCategory() != nullptr) {
        // The application button opens what a click opens; the menu's
        // items get their boxes as the menu enters its own level.  A menu
        // the mouse opened already (Alt held as it clicked) takes the key
        // as if the key had opened it.
        pBar->HideKeyTips();
        CZUDPPopupMenu* pOpen = GetDroppedDownMenu();
        auto* pOpenBar = IsLiveWindow(pOpen) ? DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenuBar, pOpen->GetMenuBar()) : nullptr;
        // FALSE is returned when the menu was opened, or when an open one took over the keys. TRUE
        // remains for a menu that could not be opened or does not accept them.
        if (pOpen == nullptr ? ShowRibbonMainMenu(pBar) != nullptr : pOpenBar != nullptr && pOpenBar->EnterKeyTips())
            return FALSE;
        return TRUE;
    }
    // A split button can have separate keys for its menu. The other keys then run the command,
    // just as for a button without a drop-down.
    if (!HasMenu() || (!bIsMenu && !m_strMenuKeys.IsEmpty())) {
        if (IsLiveWindow(pBar)) {
            // The focus leaves the ribbon before the command runs, so the command starts with the
            // main window active.
            if (CWnd* pTop = pBar->GetTopLevelParent())
                pTop->SetFocus();
        }
        OnClick(m_rect.TopLeft());
        return TRUE;
    }
    // The element that holds the drop-down is the button, or a part of it
    // (a gallery in the ribbon drops down from its menu button).
    if (GetDroppedDownElement() != nullptr)
        return FALSE;
    if (IsLiveWindow(pBar))
        pBar->HideKeyTips();
    // A copy on the quick-access toolbar or an element of the tab row has
    // no panel to focus it.
    if (CZUDPRibbonPanel* pPanel = GetParentPanel())
        pPanel->SetFocused(this);
    // Noted before the opening, which may add window items to the list.
    const BOOL bHandleMenu = m_arSubItems.GetSize() == 0;
    OpenMenu();
    CZUDPBaseRibbonElement* pDropped = GetDroppedDownElement();
    CZUDPPopupMenu* pPopup = pDropped != nullptr ? pDropped->GetDroppedDownMenu() : nullptr;
    // The Home key moves the selection to the first item, so the menu can be used from the
    // keyboard at once.
    if (pPopup != nullptr && IsLiveWindow(pPopup))
        pPopup->SendMessage(WM_KEYDOWN, VK_HOME);
    else if (IsLiveWindow(pBar))
        pBar->ShowHiddenKeyTips();  // no menu is open: the level's boxes come back
    return bHandleMenu && pPopup != nullptr;
}

// ---------------------------------------------------------------------------
// Accessibility

BOOL CZUDPRibbonButton::FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info)
{
    if (!CZUDPBaseRibbonElement::FillAccessibilityData(pWnd, info))
        return FALSE;
    if (HasMenu()) {
        info.m_nRole = ROLE_SYSTEM_BUTTONDROPDOWN;
        // While the pointer is on the command part of a split button, the button is described by
        // its command and not as something that opens a popup.
        if (!IsCommandAreaHighlighted()) {
            info.m_nState |= STATE_SYSTEM_HASPOPUP;
            if (IsDroppedDown()) {
                info.m_nState |= STATE_SYSTEM_PRESSED;
                info.m_strDefaultAction = "Close";
            } else {
                info.m_strDefaultAction = "Open";
            }
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Copies, parents and sub-items

void CZUDPRibbonButton::CopyFrom(const CZUDPBaseRibbonElement& src)
{
    // The button's own handles and sub-items go first, because the fields that hold them are
    // overwritten below.
    ReleaseOwnedHandles();
    RemoveAllSubItems();
    CZUDPBaseRibbonElement::CopyFrom(src);
    ClearCachedSizes();
    // From an element of another class only the common part can be taken; the button then has no
    // menu, icons or sub-items.
    if (!src.IsKindOf(RUNTIME_CLASS(CZUDPRibbonButton)))
        return;
    const CZUDPRibbonButton& other = static_cast<const CZUDPRibbonButton&>(src);
    m_nSmallImageIndex = other.m_nSmallImageIndex;
    m_nLargeImageIndex = other.m_nLargeImageIndex;
    // A plain-text button stops at the image indexes and stays without menu, icons and sub-items,
    // which were cleared above.
    if (m_bPlainText)
        return;

    // Shared, not owned: the source keeps them.
    m_hMenu = other.m_hMenu;
    m_bAutodestroyMenu = FALSE;
    m_bRightAlignMenu = other.m_bRightAlignMenu;
    m_bIsDefaultCommand = other.m_bIsDefaultCommand;
    m_szMargin = other.m_szMargin;
    m_hIconLarge = other.m_hIconLarge;
    m_hIconSmall = other.m_hIconSmall;
    m_bAutoDestroyIcon = FALSE;
    m_bAlphaBlendIcon = other.m_bAlphaBlendIcon;
    m_bHasEditBox = other.m_bHasEditBox;
    m_bAlwaysShowDescription = other.m_bAlwaysShowDescription;
    m_bSubItemsPrivate = other.m_bSubItemsPrivate;
    m_bIsWindowsMenu = other.m_bIsWindowsMenu;
    // Copied with the sub-items, so that the copy's own FillWindowList knows how many of them are
    // window entries to remove.
    m_nWindowsMenuItems = other.m_nWindowsMenuItems;
    for (INT_PTR i = 0; i < other.m_arSubItems.GetSize(); ++i) {
        const CZUDPBaseRibbonElement* pSub = other.m_arSubItems[i];
        // Each sub-item is created as its own class and then filled by its own CopyFrom, so nested
        // menus are copied to any depth.
        CObject* pObject = pSub->GetRuntimeClass()->CreateObject();
        CZUDPBaseRibbonElement* pCopy = DYNAMIC_DOWNCAST(CZUDPBaseRibbonElement, pObject);
        if (pCopy == nullptr) {
            delete pObject;
            continue;
        }
        pCopy->CopyFrom(*pSub);
        // Added directly and not through AddSubItem, so category and layout are not set here;
        // SetParentCategory does that for the whole list.
        m_arSubItems.Add(pCopy);
    }
    m_nWrapIndex = other.m_nWrapIndex;
    m_arWordIndexes.Copy(other.m_arWordIndexes);
}

void CZUDPRibbonButton::SetParentWnd(CWnd* pWnd)
{
    CZUDPBaseRibbonElement::SetParentWnd(pWnd);
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        m_arSubItems[i]->SetParentWnd(pWnd);
}

void CZUDPRibbonButton::SetParentCategory(CZUDPRibbonCategory* pCategory)
{
    CZUDPBaseRibbonElement::SetParentCategory(pCategory);
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) {
        CZUDPBaseRibbonElement* pSub = m_arSubItems[i];
        pSub->SetParentCategory(pCategory);
        // Whether a sub-item has a large image can depend on the new category, so its row layout
        // is decided again in both directions.
        pSub->SetMenuItemLayout(!pSub->HasLargeMode());
    }
}

void CZUDPRibbonButton::SetSourceElement(CZUDPBaseRibbonElement* pSource)
{
    CZUDPBaseRibbonElement::SetSourceElement(pSource);
    const CZUDPRibbonButton* pButton = DYNAMIC_DOWNCAST(CZUDPRibbonButton, pSource);
    // Sub-items are matched with the source's by position. If the counts differ, the positions
    // prove nothing and no links are made.
    if (pButton == nullptr || m_arSubItems.GetSize() == 0 || pButton->m_arSubItems.GetSize() != m_arSubItems.GetSize())
        return;
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        m_arSubItems[i]->SetSourceElement(pButton->m_arSubItems[i]);
}

// Takes over the sub-item, which RemoveAllSubItems later deletes, so it must come from new and
// belong to no other list.
void CZUDPRibbonButton::AddSubItem(CZUDPBaseRibbonElement* pSubItem, int nIndex)
{
    if (pSubItem == nullptr)
        return;
    // The category has to be set before HasLargeMode is asked, because the image size may come
    // from it.
    pSubItem->SetParentCategory(m_pParentCategory);
    if (!pSubItem->HasLargeMode())
        pSubItem->SetMenuItemLayout(TRUE);
    // An index outside the list appends. With three items, -1 and 3 both add at the end, while 1
    // inserts before the second item.
    if (nIndex < 0 || nIndex >= m_arSubItems.GetSize())
        m_arSubItems.Add(pSubItem);
    else
        m_arSubItems.InsertAt(nIndex, pSubItem);
    pSubItem->OnAddedToParentMenu(this);
}

void CZUDPRibbonButton::RemoveAllSubItems()
{
    // Out of the list before they are deleted: a sub-item that goes tells
    // its copies and the popups that show it, and that walks the lists of
    // the ribbon's elements (this button's among them, when it is a
    // quick-access copy), which must not meet the sub-items deleted before.
    CZUDPRibbonElementArray going;
    going.Append(m_arSubItems);
    m_arSubItems.RemoveAll();
    // The count goes with the items; otherwise FillWindowList would later remove that many items
    // added in the meantime.
    m_nWindowsMenuItems = 0;
    for (INT_PTR i = 0; i < going.GetSize(); ++i)
        delete going[i];
}

CZUDPBaseRibbonElement* CZUDPRibbonButton::GetSubItem(int nIndex) const
{
    // An index outside the list gives null, so callers can probe without asking for the count
    // first.
    return nIndex >= 0 && nIndex < m_arSubItems.GetSize() ? m_arSubItems[nIndex] : nullptr;
}
