/*
 * Runs a colour gallery on top of the palette button, which lays out swatches known only by index.
 * One index runs through the standard colours and then the document colours, so the groups given
 * to the palette button must add up in that same order. The groups and the extra menu buttons are
 * prepared at each opening from stored settings, after the program has had its chance to change
 * them. A pick by swatch, automatic button or dialog ends in SelectColor, which stores the colour
 * before the command is sent. Popups can close during these calls and take a copied button with
 * them, which decides much of the order here.
 */
#include "ui/ribbon/ZUDPRibbonColorButton.h"

#include "framework/win/DC.h"
#include "framework/win/Wnd.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/ribbon.h"
#include "ui/commandbars/ZUDPColorBar.h"
#include "ui/commandbars/ZUDPCommandBarsSeams.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolBarColorButton.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPDrawOnGlass.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/ribbon/ZUDPRibbonBar.h"

IMPLEMENT_DYNCREATE(CZUDPRibbonColorMenuButton, CZUDPRibbonButton)
IMPLEMENT_DYNCREATE(CZUDPRibbonColorButton, CZUDPRibbonPaletteButton)

namespace {

// No RGB value equals this, since their high byte is zero. As a selection it means automatic; as
// the result of a lookup it means no such colour.
const COLORREF kNoColor = (COLORREF)-1;

// Rounds to the nearest pixel for positive sizes: 5 at a scale of 1.25 is 6.25 and gives 6, while
// 22 is 27.5 and gives 28.
int ScaleByDpi(int n)
{
    const double scale = g_uiEnvironment.GetDpiScale();
    if (scale == 1.0)
        return n;
    return (int)(n * scale + 0.5);
}

// Keeps a side within 1..nMax, so zero and negative sizes become 1.
int BoundSide(int n, int nMax)
{
    return n < 1 ? 1 : (n > nMax ? nMax : n);
}

} // namespace

// ---------------------------------------------------------------------------
// The automatic and other-colours buttons

CZUDPRibbonColorMenuButton::CZUDPRibbonColorMenuButton(int nKind, CZUDPRibbonColorButton* pOwner,
                                                       LPCTSTR lpszLabel, LPCTSTR lpszKeys)
    : CZUDPRibbonButton(0, lpszLabel), m_pOwner(pOwner), m_nKind(nKind)
{
    if (lpszKeys != nullptr && *lpszKeys != '\0')
        SetKeys(lpszKeys);
}

// The owner copied here is still the source's. When a whole colour button is copied, its own
// CopyFrom points the copies at the new button afterwards.
void CZUDPRibbonColorMenuButton::CopyFrom(const CZUDPBaseRibbonElement& src)
{
    CZUDPRibbonButton::CopyFrom(src);
    const CZUDPRibbonColorMenuButton* pSrc = DYNAMIC_DOWNCAST(CZUDPRibbonColorMenuButton, &src);
    if (pSrc == nullptr)
        return;
    m_bIsChecked = pSrc->m_bIsChecked;
    m_pOwner = pSrc->m_pOwner;
    m_nKind = pSrc->m_nKind;
}

HICON CZUDPRibbonColorMenuButton::GetOtherColorsIcon()
{
    // Shared by every button of the process; the system keeps shared
    // icons until the module goes.
    static HICON s_hIcon = (HICON)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_ZUDP_RIBBON_OTHER_COLORS),
                                               IMAGE_ICON, 16, 16, LR_SHARED);
    // A failed load is kept as null too, because the static is initialised once; OnDraw then
    // leaves the icon out.
    return s_hIcon;
}

void CZUDPRibbonColorMenuButton::OnDraw(CDC* pDC)
{
    if (pDC == nullptr || m_rect.IsRectEmpty())
        return;
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    if (pManager == nullptr)
        return;

    // The scaled 16 is the size used when the button sits in no menu bar; otherwise the bar is
    // asked for its image size.
    CSize sizeMenuImage(ScaleByDpi(16), ScaleByDpi(16));
    if (m_pParentMenuBar != nullptr)
        m_pParentMenuBar->GetMenuImageSize(sizeMenuImage);
    // An image 16 wide with a margin of 3 gives a column of 16 + 6 + 2 = 24 pixels.
    const int cxImageColumn = sizeMenuImage.cx + 2 * pManager->GetMenuImageMargin() + 2;

    // The face is filled first because it covers the whole button and also yields the text colour.
    // The disabled colour steps in only when the fill named none, so a colour chosen by the fill
    // wins.
    COLORREF clrText = FillButtonFace(pDC);
    if (IsDisabled() && clrText == kNoColor)
        clrText = pManager->GetDisabledTextColor();

    CRect rectImage = m_rect;
    rectImage.right = rectImage.left + cxImageColumn;

    CRect rectText = m_rect;
    rectText.left = rectImage.right + 3;
    rectText.DeflateRect(m_szMargin.cx, 0);
    DoDrawText(pDC, m_strText, rectText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, clrText);

    if (m_nKind == kOtherColors) {
        if (HICON hIcon = GetOtherColorsIcon()) {
            // The icon is drawn at 16 x 16 whatever the DPI and centred: in a column 24 wide it
            // starts 4 pixels in.
            const int x = rectImage.left + (rectImage.Width() - 16) / 2;
            const int y = rectImage.top + (rectImage.Height() - 16) / 2;
            ::DrawIconEx(pDC->GetSafeHdc(), x, y, hIcon, 16, 16, 0, nullptr, DI_NORMAL);
        }
    } else if (m_nKind == kAutomatic && m_pOwner != nullptr) {
        // The swatch is the largest square that fits, centred in the column. A column of 24 x 22
        // shrinks to 20 x 18, so the side is 18.
        CRect rectSwatch = rectImage;
        rectSwatch.DeflateRect(2, 2);
        const int nSide = rectSwatch.Width() < rectSwatch.Height() ? rectSwatch.Width() : rectSwatch.Height();
        if (nSide > 0) {
            const CPoint ptCentre = rectSwatch.CenterPoint();
            CRect rectSquare(ptCentre.x - nSide / 2, ptCentre.y - nSide / 2, 0, 0);
            rectSquare.right = rectSquare.left + nSide;
            rectSquare.bottom = rectSquare.top + nSide;
            // Index -1 with a null icon makes DrawIcon show the automatic colour, selected while
            // no explicit colour is.
            m_pOwner->DrawIcon(pDC, rectSquare, -1, nullptr, kNoColor);
        }
    }
}

// ---------------------------------------------------------------------------
// The colour button

CZUDPRibbonColorButton::CZUDPRibbonColorButton()
{
    CommonInit();
}

CZUDPRibbonColorButton::CZUDPRibbonColorButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex, COLORREF color)
    : CZUDPRibbonPaletteButton(nID, lpszText, nSmallImageIndex, -1, CSize(22, 22), 0, TRUE)
{
    CommonInit();
    m_colorSelected = color;
}

CZUDPRibbonColorButton::CZUDPRibbonColorButton(UINT nID, LPCTSTR lpszText, BOOL bSimpleButtonLook,
                                               int nSmallImageIndex, int nLargeImageIndex, COLORREF color)
    : CZUDPRibbonPaletteButton(nID, lpszText, nSmallImageIndex, nLargeImageIndex, CSize(22, 22), 0, TRUE)
{
    CommonInit();
    m_bSimpleButtonLook = bSimpleButtonLook;
    m_colorSelected = color;
}

CZUDPRibbonColorButton::~CZUDPRibbonColorButton()
{
    // The menu buttons go with the sub-items.
    m_pAutoButton = nullptr;
    m_pOtherButton = nullptr;
}

// Shared by the constructors, which store their own colour and look after it. The standard colours
// start as the default palette, and the last call also sets the item size through UpdateItemSize.
void CZUDPRibbonColorButton::CommonInit()
{
    SetDefaultCommand(TRUE);
    SetOwnerDrawItems(TRUE);
    SetDrawItemFrames(FALSE);
    SetButtonMode(TRUE);
    SetSmallIcons(TRUE);
    m_nIconsInMenuRow = 5;
    CZUDPColorBar::LoadColorsFromPalette(nullptr, m_arColors);
    SetColorBoxSize(22, 22);
}

// ---- colours ----

CZUDPRibbonColorMenuButton* CZUDPRibbonColorButton::GetAutomaticMenuButton() const
{
    // The stored pointer can outlive its button when the sub-items are emptied elsewhere, so it is
    // handed out only while the list still holds it.
    return IsSubItem(m_pAutoButton) ? m_pAutoButton : nullptr;
}

CZUDPRibbonColorMenuButton* CZUDPRibbonColorButton::GetOtherMenuButton() const
{
    return IsSubItem(m_pOtherButton) ? m_pOtherButton : nullptr;
}

// Compares addresses and never dereferences pElement, so it may be asked about an element that has
// already been deleted.
BOOL CZUDPRibbonColorButton::IsSubItem(const CZUDPBaseRibbonElement* pElement) const
{
    if (pElement == nullptr)
        return FALSE;
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) {
        if (m_arSubItems[i] == pElement)
            return TRUE;
    }
    return FALSE;
}

// Maps a swatch index to its colour. With 20 standard and 3 document colours, index 19 is the last
// standard one, 21 becomes 21 - 20 = 1, the second document colour, and 23 gives kNoColor.
COLORREF CZUDPRibbonColorButton::GetColorByIndex(int nIndex) const
{
    if (nIndex < 0)
        return kNoColor;
    const int nStandard = (int)m_arColors.GetSize();
    if (nIndex < nStandard)
        return m_arColors[nIndex];
    nIndex -= nStandard;
    if (nIndex < (int)m_arDocumentColors.GetSize())
        return m_arDocumentColors[nIndex];
    return kNoColor;
}

// Ranges are inclusive at both ends and cover standard colours only; a document colour's index is
// turned away by the first test.
BOOL CZUDPRibbonColorButton::IsInTintColumn(int nIndex) const
{
    if (nIndex < 0 || nIndex >= (int)m_arColors.GetSize())
        return FALSE;
    for (INT_PTR i = 0; i < m_arTintColumns.GetSize(); ++i) {
        const TintColumn& column = m_arTintColumns[i];
        if (nIndex >= column.first && nIndex <= column.last)
            return TRUE;
    }
    return FALSE;
}

void CZUDPRibbonColorButton::SetColorBoxSize(int nWidth, int nHeight)
{
    // Bounded before scaling to keep the product small, and again after it because scaling can
    // pass the limit: 200 at a scale of 1.5 is 300 and ends as 256.
    m_nBoxWidth = BoundSide(ScaleByDpi(BoundSide(nWidth, kMaxBoxSide)), kMaxBoxSide);
    m_nBoxHeight = BoundSide(ScaleByDpi(BoundSide(nHeight, kMaxBoxSide)), kMaxBoxSide);
    UpdateItemSize();
}

// Must run after any change to the box size, the groups or the tint columns. A box 22 high gives
// items 19 high once a tint column exists; the height never falls below 1.
void CZUDPRibbonColorButton::UpdateItemSize()
{
    int cy = m_nBoxHeight;
    if (m_bHasGroups && m_arTintColumns.GetSize() > 0)
        cy -= 3;
    SetIconSize(CSize(m_nBoxWidth, cy < 1 ? 1 : cy));
}

void CZUDPRibbonColorButton::SetPalette(CPalette* pPalette)
{
    // Grouped colours are the caller's arrangement, and replacing the colours beneath the groups
    // would break the match between swatch and colour index.
    if (m_bHasGroups)
        return;
    // These are plain pixels, not scaled by DPI. A null palette keeps the present box size.
    if (pPalette != nullptr) {
        m_nBoxWidth = 16;
        m_nBoxHeight = 16;
    }
    m_arColors.RemoveAll();
    CZUDPColorBar::LoadColorsFromPalette(pPalette, m_arColors);
    if (m_arColors.GetSize() > kMaxColors)
        m_arColors.SetSize(kMaxColors);
    UpdateItemSize();
}

// Only stores the settings; OpenMenu builds the button from them, so a change made while the
// drop-down is open shows at the next opening. Null strings become empty ones.
void CZUDPRibbonColorButton::EnableAutomaticButton(LPCTSTR lpszLabel, COLORREF colorAutomatic, BOOL bEnable,
                                                   LPCTSTR lpszKeys, BOOL bOnTop, BOOL bFrameColorBar)
{
    m_bIsAutomaticButton = bEnable;
    m_strAutomaticButtonLabel = lpszLabel != nullptr ? lpszLabel : "";
    m_strAutomaticButtonKeys = lpszKeys != nullptr ? lpszKeys : "";
    m_colorAutomatic = colorAutomatic;
    m_bIsAutomaticButtonOnTop = bOnTop;
    m_bIsAutomaticButtonBorder = bFrameColorBar;
}

void CZUDPRibbonColorButton::EnableOtherButton(LPCTSTR lpszLabel, LPCTSTR lpszKeys)
{
    m_bIsOtherButton = TRUE;
    m_strOtherButtonLabel = lpszLabel != nullptr ? lpszLabel : "";
    m_strOtherButtonKeys = lpszKeys != nullptr ? lpszKeys : "";
}

void CZUDPRibbonColorButton::SetDocumentColors(LPCTSTR lpszLabel, const CArray<COLORREF, COLORREF>& colors)
{
    m_strDocumentColorsLabel = lpszLabel != nullptr ? lpszLabel : "";
    m_arDocumentColors.RemoveAll();
    // Colours past kMaxColors are dropped without notice; an empty array leaves no document group
    // at the next opening.
    const INT_PTR nCount = colors.GetSize() < (INT_PTR)kMaxColors ? colors.GetSize() : (INT_PTR)kMaxColors;
    for (INT_PTR i = 0; i < nCount; ++i)
        m_arDocumentColors.Add(colors[i]);
}

void CZUDPRibbonColorButton::AddColorsGroup(LPCTSTR lpszName, const CArray<COLORREF, COLORREF>& colors,
                                            BOOL bContiguousColumns)
{
    if (!m_bHasGroups) {
        // The default palette makes way for the caller's arrangement.
        m_bHasGroups = TRUE;
        // Colours, tint ranges and the palette button's groups are cleared together, since the
        // ranges and group starts are indices into the colours.
        m_arColors.RemoveAll();
        m_arTintColumns.RemoveAll();
        RemoveAll();
    }
    // Colours past the limit are cut off: with 4090 present, a group of 10 keeps its first 6. A
    // group left with none is not added at all.
    const int nFirst = (int)m_arColors.GetSize();
    INT_PTR nCount = colors.GetSize();
    if (nFirst + nCount > kMaxColors)
        nCount = kMaxColors - nFirst;
    if (nCount <= 0)
        return;
    for (INT_PTR i = 0; i < nCount; ++i)
        m_arColors.Add(colors[i]);
    // The count given must be the number of colours just stored, or the swatches of this and later
    // groups would show the wrong colours.
    AddGroup(lpszName, (int)nCount);
    if (bContiguousColumns) {
        TintColumn column;
        // Five colours added after 20 give the range 20..24. The indices stay below kMaxColors,
        // 4096, so they fit a SHORT.
        column.first = (SHORT)nFirst;
        column.last = (SHORT)(nFirst + nCount - 1);
        m_arTintColumns.Add(column);
    }
    UpdateItemSize();
}

// With the group mark cleared, the next AddColorsGroup starts again from index 0. Document
// colours, the selection and the menu button settings stay.
void CZUDPRibbonColorButton::RemoveAllColors()
{
    m_arColors.RemoveAll();
    m_arTintColumns.RemoveAll();
    m_bHasGroups = FALSE;
    RemoveAll();
    UpdateItemSize();
}

// ---- selection ----

void CZUDPRibbonColorButton::SelectColor(COLORREF color)
{
    if (color == m_colorSelected)
        return;
    m_colorSelected = color;

    // A colour host takes the pick alone: no other button is updated, and neither closing the
    // popup nor redrawing is done here.
    if (CWnd* pHost = GetHostControl()) {
        if (auto* pColorHost = dynamic_cast<CZUDPRibbonColorHost*>(pHost)) {
            pColorHost->SetColorFromGallery(color);
            return;
        }
    }

    if (CZUDPRibbonBar* pBar = GetOwningRibbonBar()) {
        CZUDPRibbonElementArray sameID;
        pBar->CollectByID(m_nID, sameID);
        for (INT_PTR i = 0; i < sameID.GetSize(); ++i) {
            CZUDPRibbonColorButton* pOther = DYNAMIC_DOWNCAST(CZUDPRibbonColorButton, sameID[i]);
            if (pOther == nullptr || pOther == this)
                continue;
            // Set directly instead of through SelectColor, so the other buttons neither search the
            // ribbon again nor close a popup of their own.
            pOther->m_colorSelected = color;
            pOther->Redraw();
        }
    }

    // Posted, not sent: this button may live in that popup, and callers such as OnClickIcon go on
    // using it after SelectColor returns.
    if (CZUDPPopupMenu* pHosting = GetHostingPopup())
        pHosting->PostMessage(WM_CLOSE);
    else
        Redraw();
}

// ---- overridden operations ----

void CZUDPRibbonColorButton::DrawImage(CDC* pDC, int nForm, const CRect& rectImage)
{
    if (m_bSimpleButtonLook || pDC == nullptr) {
        CZUDPRibbonPaletteButton::DrawImage(pDC, nForm, rectImage);
        return;
    }
    // The image moves up one pixel to give the colour bar more room beneath it.
    CRect rectRaised = rectImage;
    rectRaised.OffsetRect(0, -1);
    CZUDPRibbonPaletteButton::DrawImage(pDC, nForm, rectRaised);

    // At 96 DPI the bar is 5 pixels high and reaches one below the image: with the image's bottom
    // at 20 it covers 16 up to 21.
    const int cyBar = ScaleByDpi(kColorBarHeight);
    CRect rectBar(rectImage.left, rectImage.bottom - cyBar + 1, rectImage.right, rectImage.bottom + 1);
    // An even button width moves the bar one pixel to the right.
    if (m_rect.Width() % 2 == 0)
        rectBar.OffsetRect(1, 0);

    // With no explicit selection the bar shows the automatic colour; a disabled button shows the
    // shadow colour in place of either.
    COLORREF clrBar = m_colorSelected == kNoColor ? m_colorAutomatic : m_colorSelected;
    if (IsDisabled())
        clrBar = g_uiEnvironment.m_colorButtonShadow;
    const COLORREF clrFrame =
        m_bIsAutomaticButtonBorder && m_colorSelected == kNoColor ? kAutomaticFrameColor : kNoColor;

    // On glass the bar is drawn by the draw manager, as plain GDI fills do not maintain the alpha
    // channel that glass needs.
    if (g_drawingOnGlass) {
        CRect rectBox = rectBar;
        rectBox.DeflateRect(1, 1);
        CZUDPDrawManager dm(*pDC);
        dm.DrawBox(rectBox, clrBar, clrFrame);
        return;
    }
    CBrush brush(PALETTERGB(GetRValue(clrBar), GetGValue(clrBar), GetBValue(clrBar)));
    pDC->FillRect(rectBar, &brush);
    if (clrFrame != kNoColor)
        pDC->Draw3dRect(rectBar, clrFrame, clrFrame);
}

void CZUDPRibbonColorButton::RemoveColorMenuButtons()
{
    // Goes backwards so that RemoveAt does not shift items still to be visited. Buttons are found
    // by class, not through the two pointers, so copies and leftovers from an earlier opening go
    // too.
    for (INT_PTR i = m_arSubItems.GetSize() - 1; i >= 0; --i) {
        CZUDPBaseRibbonElement* pItem = m_arSubItems[i];
        if (DYNAMIC_DOWNCAST(CZUDPRibbonColorMenuButton, pItem) == nullptr)
            continue;
        m_arSubItems.RemoveAt(i);
        delete pItem;
    }
    m_pAutoButton = nullptr;
    m_pOtherButton = nullptr;
}

LRESULT CZUDPRibbonColorButton::OpenMenu()
{
    m_colorHighlighted = kNoColor;
    // The program hears of the opening and may close the popup that shows
    // this button, and the button with it: only the handle saved now is
    // asked after.
    CWnd* pWnd = GetParentWnd();
    const HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    const LRESULT lAnswer = CZUDPBaseRibbonElement::OpenMenu();
    // Without a parent window there is no handle to test, and the opening goes on.
    if (hWnd != nullptr && !IsLiveWindowOf(hWnd, pWnd))
        return lAnswer;
    RemoveColorMenuButtons();

    // Ungrouped colours get one unnamed group, rebuilt here because the palette may have changed
    // since the last opening. Caller-made groups are kept as they stand.
    if (!m_bHasGroups) {
        RemoveAll();
        AddGroup("", (int)m_arColors.GetSize());
    }
    // Added last, so that its swatch indices begin right after the standard colours, as
    // GetColorByIndex expects.
    const BOOL bDocumentGroup = m_arDocumentColors.GetSize() > 0;
    if (bDocumentGroup)
        AddGroup(m_strDocumentColorsLabel, (int)m_arDocumentColors.GetSize());

    if (m_bIsOtherButton) {
        m_pOtherButton = new CZUDPRibbonColorMenuButton(CZUDPRibbonColorMenuButton::kOtherColors, this,
                                                        m_strOtherButtonLabel, m_strOtherButtonKeys);
        AddSubItem(m_pOtherButton, 0, FALSE);
    }
    if (m_bIsAutomaticButton) {
        m_pAutoButton = new CZUDPRibbonColorMenuButton(CZUDPRibbonColorMenuButton::kAutomatic, this,
                                                       m_strAutomaticButtonLabel, m_strAutomaticButtonKeys);
        // The automatic button is checked exactly while no explicit colour is selected.
        m_pAutoButton->m_bIsChecked = m_colorSelected == kNoColor;
        AddSubItem(m_pAutoButton, 0, m_bIsAutomaticButtonOnTop);
    }

    UpdateItemSize();
    // The owner was told above, before the items were built from what it
    // set; rebuilding them may have cleared the mark, and the gallery's
    // opening must not tell it a second time.
    m_bMenuNotified = TRUE;
    const LRESULT result = CZUDPRibbonPaletteButton::OpenMenu();

    // The document group is shown for this opening only.  While the
    // drop-down is open its copies of the swatches refer to the built
    // items as their sources, so only the group's name, start and count
    // go now; the items are rebuilt at the next opening.
    if (bDocumentGroup) {
        // The drop-down may hang from this button or from the gallery's menu icon, so both are
        // asked before the group's items may be deleted.
        const CZUDPRibbonPaletteIcon* pMenuIcon = FindIcon(CZUDPRibbonPaletteIcon::kMenu);
        if (GetDroppedDownMenu() == nullptr && (pMenuIcon == nullptr || pMenuIcon->GetDroppedDownMenu() == nullptr)) {
            RemoveLastGroup();
        } else {
            const INT_PTR nLast = m_arGroupNames.GetSize() - 1;
            if (nLast >= 0 && nLast < m_arGroupStarts.GetSize()) {
                // With 20 standard and 3 document colours the count goes back from 23 to 20, so
                // the next document group starts at 20 again.
                if (m_nIcons > m_arGroupStarts[nLast])
                    m_nIcons = m_arGroupStarts[nLast];
                m_arGroupNames.RemoveAt(nLast);
                m_arGroupStarts.RemoveAt(nLast);
            }
        }
    }
    return result;
}

void CZUDPRibbonColorButton::CopyFrom(const CZUDPBaseRibbonElement& src)
{
    CZUDPRibbonPaletteButton::CopyFrom(src);
    // The sub-items are copies now: find the menu buttons among them.
    m_pAutoButton = nullptr;
    m_pOtherButton = nullptr;
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) {
        auto* pMenuButton = DYNAMIC_DOWNCAST(CZUDPRibbonColorMenuButton, m_arSubItems[i]);
        if (pMenuButton == nullptr)
            continue;
        // The copied menu button still names the source's owner, which may go before this copy
        // does.
        pMenuButton->m_pOwner = this;
        if (pMenuButton->m_nKind == CZUDPRibbonColorMenuButton::kAutomatic)
            m_pAutoButton = pMenuButton;
        else
            m_pOtherButton = pMenuButton;
    }

    // A source of another class gives only what the base copy took; the colours and settings here
    // stay.
    const CZUDPRibbonColorButton* pSrc = DYNAMIC_DOWNCAST(CZUDPRibbonColorButton, &src);
    if (pSrc == nullptr)
        return;
    m_colorSelected = pSrc->m_colorSelected;
    m_colorAutomatic = pSrc->m_colorAutomatic;
    m_arColors.RemoveAll();
    m_arColors.Append(pSrc->m_arColors);
    m_arDocumentColors.RemoveAll();
    m_arDocumentColors.Append(pSrc->m_arDocumentColors);
    m_arTintColumns.RemoveAll();
    m_arTintColumns.Append(pSrc->m_arTintColumns);
    m_bIsAutomaticButton = pSrc->m_bIsAutomaticButton;
    m_bIsAutomaticButtonOnTop = pSrc->m_bIsAutomaticButtonOnTop;
    m_bIsAutomaticButtonBorder = pSrc->m_bIsAutomaticButtonBorder;
    m_bIsOtherButton = pSrc->m_bIsOtherButton;
    m_strAutomaticButtonLabel = pSrc->m_strAutomaticButtonLabel;
    m_strAutomaticButtonKeys = pSrc->m_strAutomaticButtonKeys;
    m_strOtherButtonLabel = pSrc->m_strOtherButtonLabel;
    m_strOtherButtonKeys = pSrc->m_strOtherButtonKeys;
    m_strDocumentColorsLabel = pSrc->m_strDocumentColorsLabel;
    m_bHasGroups = pSrc->m_bHasGroups;
    m_bSimpleButtonLook = pSrc->m_bSimpleButtonLook;
    // The box size is already scaled, so it is copied as it is; going through SetColorBoxSize
    // would apply the DPI factor a second time.
    m_nBoxWidth = pSrc->m_nBoxWidth;
    m_nBoxHeight = pSrc->m_nBoxHeight;
    SetIconSize(pSrc->GetIconSize());
}

LRESULT CZUDPRibbonColorButton::NotifyHighlight(int nIndex)
{
    // Stored before the base call, so that code it runs can read the highlighted colour. A
    // negative index resets it to kNoColor.
    m_colorHighlighted = GetColorByIndex(nIndex);
    return CZUDPRibbonPaletteButton::NotifyHighlight(nIndex);
}

void CZUDPRibbonColorButton::OnClickIcon(CZUDPRibbonPaletteIcon* pIcon)
{
    if (pIcon != nullptr) {
        const COLORREF color = GetColorByIndex(pIcon->GetIndex());
        // The selection is stored before the palette button handles the click, so whatever that
        // sets off reads the new colour.
        if (color != kNoColor)
            SelectColor(color);
    }
    CZUDPRibbonPaletteButton::OnClickIcon(pIcon);
}

CString CZUDPRibbonColorButton::GetIconToolTip(const CZUDPRibbonPaletteIcon* pIcon) const
{
    if (pIcon != nullptr) {
        const COLORREF color = GetColorByIndex(pIcon->GetIndex());
        if (color != kNoColor)
            return ColorTooltipText(color);
    }
    // An index without a colour, or a null icon, falls back to the palette button's own tip.
    return CZUDPRibbonPaletteButton::GetIconToolTip(pIcon);
}

BOOL CZUDPRibbonColorButton::OnClickSubItem(CZUDPBaseRibbonElement* pElement, CZUDPRibbonPanelMenuBar* pMenuBar)
{
    const CZUDPRibbonColorMenuButton* pMenuButton = DYNAMIC_DOWNCAST(CZUDPRibbonColorMenuButton, pElement);
    if (pMenuButton == nullptr)
        return CZUDPRibbonPaletteButton::OnClickSubItem(pElement, pMenuBar);
    if (pMenuButton->m_nKind == CZUDPRibbonColorMenuButton::kAutomatic) {
        // Selected first, so the command handler already finds the automatic colour. A popup is
        // only asked to close by a posted message, so this button is still there for
        // NotifyCommand.
        SelectColor(kNoColor);
        NotifyCommand(TRUE);
        return FALSE;
    }
    if (pMenuButton->m_nKind == CZUDPRibbonColorMenuButton::kOtherColors) {
        // This button and pMenuButton may be gone when the dialog returns, so nothing after the
        // call may touch a member.
        RunOtherColorsDialog(pMenuBar);
        return TRUE;
    }
    return FALSE;
}

void CZUDPRibbonColorButton::RunOtherColorsDialog(CZUDPRibbonPanelMenuBar*)
{
    // The modal dialog lets the frame close the ribbon's popups, and with
    // them this button when it is a copy in one: everything needed after
    // the dialog is kept by value, and the buttons are found again by id.
    const UINT nID = m_nID;
    const COLORREF colorInitial = m_colorSelected;
    CZUDPRibbonBar* pBar = GetOwningRibbonBar();
    const HWND hWndBar = pBar != nullptr ? pBar->GetSafeHwnd() : nullptr;
    // Read before the popup is closed: a parent menu bar means the button is shown in a popup and
    // may be deleted with it.
    const BOOL bMayGo = m_pParentMenuBar != nullptr;

    ClosePopupMenu();

    COLORREF colorChosen = colorInitial;
    const INT_PTR nResult = g_commandBarsSeams.libraryColorDialog(hWndBar, colorInitial, &colorChosen);
    // A cancelled dialog changes nothing and sends no command; no member is read on this path, as
    // the button may be gone.
    if (nResult != IDOK)
        return;

    CZUDPRibbonColorButton* pTarget = nullptr;
    // The handle must still belong to a live ribbon bar; the class test rejects any other window
    // that carries it.
    CZUDPRibbonBar* pBarAfter =
        IsLiveWindow(hWndBar) ? DYNAMIC_DOWNCAST(CZUDPRibbonBar, CWnd::FromHandlePermanent(hWndBar))
                                                  : nullptr;
    if (pBarAfter != nullptr) {
        // The first colour button with the id is enough, since SelectColor passes the colour on to
        // the others.
        CZUDPRibbonElementArray sameID;
        pBarAfter->CollectByID(nID, sameID);
        for (INT_PTR i = 0; i < sameID.GetSize() && pTarget == nullptr; ++i)
            pTarget = DYNAMIC_DOWNCAST(CZUDPRibbonColorButton, sameID[i]);
    } else if (hWndBar == nullptr && !bMayGo) {
        // A button on no ribbon stays: only a ribbon that went takes its
        // buttons with it.
        pTarget = this;
    }
    if (pTarget == nullptr)
        return;
    // The command is sent even when the chosen colour equals the present one, where SelectColor
    // returns early.
    pTarget->SelectColor(colorChosen);
    pTarget->NotifyCommand(FALSE);
}

void CZUDPRibbonColorButton::DrawIcon(CDC* pDC, CRect rectIcon, int nIconIndex, CZUDPRibbonPaletteIcon* pIcon,
                                      COLORREF)
{
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    if (pDC == nullptr || pManager == nullptr)
        return;

    // These defaults serve the automatic menu button, which passes no icon: its swatch shows the
    // automatic colour with all edges drawn and is never highlighted.
    COLORREF color = m_colorAutomatic;
    BOOL bSelected = m_colorSelected == kNoColor;
    BOOL bHighlighted = FALSE;
    BOOL bDrawTop = TRUE;
    BOOL bDrawBottom = TRUE;
    int nInset = 2;

    if (pIcon != nullptr) {
        color = GetColorByIndex(nIconIndex);
        // Compared by colour, not by index, so a colour that occurs twice is marked as selected in
        // both places.
        bSelected = color == m_colorSelected;
        bHighlighted = pIcon->IsHighlighted();
        if (IsInTintColumn(nIconIndex)) {
            // A column of tints is one block: its inner edges meet.
            nInset = 0;
            // Only the column's ends get an outer edge and give up a pixel for it. With cells 19
            // high, the first and last fill 18 and those between fill all 19, so the tints join
            // without a gap.
            bDrawTop = pIcon->IsFirstInColumn();
            if (bDrawTop)
                rectIcon.top++;
            bDrawBottom = pIcon->IsLastInColumn();
            if (bDrawBottom)
                rectIcon.bottom--;
        } else if (m_arTintColumns.GetSize() > 0) {
            // Next to tint columns a single swatch also drops the vertical inset but leaves its
            // bottom pixel free, so it stays apart from the one below.
            nInset = 0;
            rectIcon.bottom--;
        }
    }
    // The sides always lose 2 pixels each. Without tint columns a cell of 22 x 22 gives a swatch
    // of 18 x 18.
    rectIcon.DeflateRect(2, nInset);
    pManager->DrawRibbonColorButton(pDC, this, color, rectIcon, bDrawTop, bDrawBottom, bHighlighted, bSelected);
}
