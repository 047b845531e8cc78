/*
 * Lays out, draws and runs a ribbon gallery: a grid of selectable items beside a column of two
 * row-scroll buttons and a menu button. The gallery owns a flat list of icon elements, built on
 * demand from its item count and groups and thrown away when these change; negative icon indices
 * mark the three controls. Measuring picks the columns, layout gives cells to the visible rows,
 * and a click on an icon goes back to the gallery. The drop-down shows copies of the icons that
 * still point to the gallery, and a table keyed by command id carries the selection between
 * copies.
 */
#include "ui/ribbon/ZUDPRibbonGallery.h"

#include <algorithm>
#include <map>

#include "framework/win/DC.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WinApp.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/ribbon.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPWnd.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonElements.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"

// The runtime class information is what lets DYNAMIC_DOWNCAST tell icons from the group labels
// that share the same list; loops over the icons rely on it to skip the labels.
IMPLEMENT_DYNCREATE(CZUDPRibbonPaletteButton, CZUDPRibbonButton)
IMPLEMENT_DYNCREATE(CZUDPRibbonPaletteIcon, CZUDPRibbonButton)

namespace {

// The item last selected per command id, for every copy of a gallery.
std::map<UINT, int>& GallerySelectionTable()
{
    // Made on first use and shared by the whole process. A gallery's destructor leaves its entry
    // in place, so a gallery made later with the same key finds the selection again; RemoveAll
    // erases the one entry, ClearSelectionTable the whole table.
    static std::map<UINT, int> table;
    return table;
}

// Takes the text from the string resource and falls back to the given literal when the module has
// no such string. Two of the texts are format strings, so a translation must keep the same number
// and order of %d fields as the fallback.
CString GalleryText(UINT nID, LPCTSTR lpszFallback)
{
    CString str;
    if (!str.LoadString(nID))
        str = lpszFallback;
    return str;
}

enum { kGalleryGlyphUp = 7, kGalleryGlyphDown = 0, kGalleryGlyphMore = 29 };

} // namespace

// ---------------------------------------------------------------------------
// CZUDPRibbonPaletteButton: construction
// ---------------------------------------------------------------------------

CZUDPRibbonPaletteButton::CZUDPRibbonPaletteButton() { CommonInit(); }

// Builds the gallery on its own duplicate of the image list, so the caller keeps the original.
// Images beyond kMaxItems stay in the list but get no item.
CZUDPRibbonPaletteButton::CZUDPRibbonPaletteButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex,
                                                   int nLargeImageIndex, const CZUDPToolBarImages& imagesPalette)
    : CZUDPRibbonButton(nID, lpszText, nSmallImageIndex, nLargeImageIndex)
{
    CommonInit();
    imagesPalette.DuplicateInto(m_imagesPalette);
    m_nIcons = std::min<int>(m_imagesPalette.GetCount(), kMaxItems);
}

// Loads the images from a bitmap resource. When the id is 0, the width is not positive or loading
// fails, the gallery ends up without items and therefore behaves as a plain button, because
// IsButtonMode answers TRUE for an item count of 0.
CZUDPRibbonPaletteButton::CZUDPRibbonPaletteButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex,
                                                   int nLargeImageIndex, UINT nImagesPaletteResID,
                                                   int cxPaletteImage)
    : CZUDPRibbonButton(nID, lpszText, nSmallImageIndex, nLargeImageIndex)
{
    CommonInit();
    if (nImagesPaletteResID != 0 && cxPaletteImage > 0 && m_imagesPalette.LoadFromResourceId(nImagesPaletteResID)) {
        // The height is kept as the loaded strip reports it; only the width comes from the caller,
        // limited to kMaxIconSide. The item count is read after this, once the image size is
        // final.
        const CSize sizeStrip = m_imagesPalette.GetImageSize();
        m_imagesPalette.SetImageSize(CSize(std::min<int>(cxPaletteImage, kMaxIconSide), sizeStrip.cy));
    }
    m_nIcons = std::min<int>(m_imagesPalette.GetCount(), kMaxItems);
}

// An owner-drawn gallery: there is no strip, so the item count comes from the caller and is held
// between 0 and kMaxItems. The icon size is still stored in the empty image list, since
// GetIconSize reads it from there for measuring and layout.
CZUDPRibbonPaletteButton::CZUDPRibbonPaletteButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex,
                                                   int nLargeImageIndex, CSize sizeIcon, int nIconsNum,
                                                   BOOL bDefaultButtonStyle)
    : CZUDPRibbonButton(nID, lpszText, nSmallImageIndex, nLargeImageIndex)
{
    CommonInit();
    m_bOwnerDraw = TRUE;
    m_bDrawItemFrames = bDefaultButtonStyle;
    m_bItemCountFromStrip = FALSE;
    SetIconSize(sizeIcon);
    m_nIcons = std::max(0, std::min<int>(nIconsNum, kMaxItems));
}

CZUDPRibbonPaletteButton::~CZUDPRibbonPaletteButton() { RemoveIcons(); }

void CZUDPRibbonPaletteButton::CommonInit()
{
    // A click on the body of a plain gallery opens its drop-down.
    m_bIsDefaultCommand = FALSE;
}

// ---------------------------------------------------------------------------
// Items
// ---------------------------------------------------------------------------

void CZUDPRibbonPaletteButton::CreateIcons()
{
    // A list that exists is taken as current. Whatever changes the item count or the groups must
    // therefore call RemoveIcons, or the old icons would stay.
    if (m_arIcons.GetSize() > 0)
        return;
    // The two group arrays run in parallel; the shorter one sets the limit, so neither is read
    // past its end.
    const int nGroups = (int)std::min(m_arGroupNames.GetSize(), m_arGroupStarts.GetSize());
    int nGroup = 0;
    for (int j = 0; j < m_nIcons; ++j) {
        // Walks the groups along with the items. With starts 0, 5 and 5, item 0 gets one label
        // before it and item 5 gets two, the first of them for an empty group. A start that
        // already lies behind the current item is passed over without a label, so starts are
        // expected in ascending order; an empty group after the last item shows no label.
        while (nGroup < nGroups && m_arGroupStarts[nGroup] <= j) {
            if (m_arGroupStarts[nGroup] == j) {
                CZUDPRibbonLabel* pLabel = new CZUDPRibbonLabel;
                // Set as it is: the text setter would trim the indent.
                pLabel->m_strText = CString("   ") + m_arGroupNames[nGroup];
                pLabel->SetData((DWORD_PTR)pLabel);
                pLabel->m_pParentCategory = m_pParentCategory;
                pLabel->m_pParentMenuBar = m_pParentMenuBar;
                m_arIcons.Add(pLabel);
            }
            ++nGroup;
        }
        CZUDPRibbonPaletteIcon* pIcon = new CZUDPRibbonPaletteIcon(this, j);
        pIcon->m_bIsChecked = j == m_nSelected;
        m_arIcons.Add(pIcon);
    }
    // The controls go in last and in a fixed order, from kRowUp down to kMenu. Two things depend
    // on it: RebuildIconLocations stacks them from top to bottom in list order, and
    // GetDroppedDownElement and OnSetFocus take the last entry as the menu button.
    for (int nControl = CZUDPRibbonPaletteIcon::kRowUp; nControl >= CZUDPRibbonPaletteIcon::kMenu; --nControl)
        m_arIcons.Add(new CZUDPRibbonPaletteIcon(this, nControl));
}

// Deletes the icons and labels, which the gallery owns. CreateIcons makes them again the next time
// measuring, layout or the menu needs them. Pointers to icons held across this call are dead
// afterwards.
void CZUDPRibbonPaletteButton::RemoveIcons()
{
    if (m_arIcons.GetSize() == 0)
        return;
    // An open drop-down shows copies that refer to the icons: it closes
    // before they go.
    ClosePopupMenu();
    if (CZUDPRibbonPaletteIcon* pMenuIcon = FindIcon(CZUDPRibbonPaletteIcon::kMenu))
        pMenuIcon->ClosePopupMenu();
    // The panel, the menu bar and the ribbon drop what they keep of the
    // icons before the icons go.
    CZUDPRibbonPanel* pPanel = GetParentPanel();
    // Both are looked up once, while the icon list is still intact, and then used for each icon in
    // the loop below.
    CZUDPRibbonBar* pRibbon = GetOwningRibbonBar();
    // Out of the list before they are deleted: an icon that goes tells the
    // copies and popups that show it, which walks the lists of elements
    // (this gallery's among them, when it is a quick-access copy).
    CZUDPRibbonElementArray going;
    going.Append(m_arIcons);
    m_arIcons.RemoveAll();
    for (INT_PTR i = 0; i < going.GetSize(); ++i) {
        CZUDPBaseRibbonElement* pIcon = going[i];
        if (pPanel != nullptr && pPanel->m_pHighlighted == pIcon)
            pPanel->m_pHighlighted = nullptr;
        if (m_pParentMenuBar != nullptr)
            m_pParentMenuBar->ForgetElement(pIcon);
        if (pRibbon != nullptr)
            pRibbon->ForgetElement(pIcon);
        delete pIcon;
    }
}

CZUDPBaseRibbonElement* CZUDPRibbonPaletteButton::GetIcon(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_arIcons.GetSize() ? m_arIcons[nIndex] : nullptr;
}

// Finds an icon by its item number or control code, not by its place in the list. The two differ
// as soon as there are group labels: with one label at the front, item 0 sits at list position 1.
// Returns nullptr before CreateIcons has run.
CZUDPRibbonPaletteIcon* CZUDPRibbonPaletteButton::FindIcon(int nIconIndex) const
{
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i) {
        CZUDPRibbonPaletteIcon* pIcon = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, m_arIcons[i]);
        if (pIcon != nullptr && pIcon->m_nIndex == nIconIndex)
            return pIcon;
    }
    return nullptr;
}

// Empties the gallery and also forgets the selection remembered for its key, so a refilled gallery
// does not get an old item number back from the table when its menu opens. The icons go first,
// while the data they were built from is still there.
void CZUDPRibbonPaletteButton::RemoveAll()
{
    RemoveIcons();
    m_arGroupNames.RemoveAll();
    m_arGroupStarts.RemoveAll();
    m_arToolTips.RemoveAll();
    m_imagesPalette.RemoveAllImages();
    m_nFirstVisibleRow = 0;
    m_nLastFirstRow = 0;
    m_nIcons = 0;
    GallerySelectionTable().erase(SelectionKey());
}

// Adds a group of owner-drawn items; it does nothing for a gallery that shows images. The count is
// cut to the room left: with kMaxItems - 3 items present, a request for 10 adds 3. The start is
// recorded before the count grows, so it is the number of the group's first item.
void CZUDPRibbonPaletteButton::AddGroup(LPCTSTR lpszGroupName, int nIconsNum)
{
    if (!m_bOwnerDraw)
        return;
    const int nCount = std::max(0, std::min(nIconsNum, kMaxItems - m_nIcons));
    m_arGroupNames.Add(CString(lpszGroupName));
    m_arGroupStarts.Add(m_nIcons);
    m_nIcons += nCount;
    RemoveIcons();
}

// Adds a group from an image strip; it does nothing for an owner-drawn gallery. The number of
// images before loading becomes the group's start. The group arrays are touched only after a
// successful load, so a failure leaves groups and icons as they were.
void CZUDPRibbonPaletteButton::AddGroup(LPCTSTR lpszGroupName, UINT nImagesResID, int cxPaletteImage)
{
    if (m_bOwnerDraw || cxPaletteImage <= 0)
        return;
    const int nStart = m_imagesPalette.GetCount();
    // The first strip fixes the image size for the gallery. Later strips are added to the existing
    // images, and their width argument is checked for being positive but not applied.
    if (nStart == 0) {
        if (!m_imagesPalette.LoadFromResourceId(nImagesResID))
            return;
        const CSize sizeStrip = m_imagesPalette.GetImageSize();
        m_imagesPalette.SetImageSize(CSize(std::min<int>(cxPaletteImage, kMaxIconSide), sizeStrip.cy));
    } else if (!m_imagesPalette.LoadFromResourceId(nImagesResID, nullptr, TRUE)) {
        return;
    }
    m_arGroupNames.Add(CString(lpszGroupName));
    m_arGroupStarts.Add(nStart);
    m_nIcons = std::min<int>(m_imagesPalette.GetCount(), kMaxItems);
    RemoveIcons();
}

void CZUDPRibbonPaletteButton::RemoveLastGroup()
{
    const INT_PTR nLast = m_arGroupNames.GetSize() - 1;
    if (nLast < 0 || nLast >= m_arGroupStarts.GetSize())
        return;
    // The item count falls back to where the group began: with groups at 0 and 12 and 20 items, 12
    // remain. The minimum covers a count that SetItemCount has meanwhile set below that start.
    m_nIcons = std::max(0, std::min(m_nIcons, m_arGroupStarts[nLast]));
    m_arGroupNames.RemoveAt(nLast);
    m_arGroupStarts.RemoveAt(nLast);
    RemoveIcons();
}

CString CZUDPRibbonPaletteButton::GetGroupName(int nGroup) const
{
    return nGroup >= 0 && nGroup < m_arGroupNames.GetSize() ? m_arGroupNames[nGroup] : CString();
}

int CZUDPRibbonPaletteButton::GetGroupStart(int nGroup) const
{
    return nGroup >= 0 && nGroup < m_arGroupStarts.GetSize() ? m_arGroupStarts[nGroup] : -1;
}

void CZUDPRibbonPaletteButton::SetGroupName(int nGroup, LPCTSTR lpszName)
{
    if (nGroup < 0 || nGroup >= m_arGroupNames.GetSize())
        return;
    m_arGroupNames[nGroup] = lpszName;
    // The label elements hold a copy of the name with an indent in front, so they have to be
    // rebuilt to show the new one.
    RemoveIcons();
}

void CZUDPRibbonPaletteButton::SetItemCount(int nCount)
{
    m_nIcons = std::max(0, std::min(nCount, (int)kMaxItems));
    m_bItemCountFromStrip = FALSE;
    RemoveIcons();
}

void CZUDPRibbonPaletteButton::SetIconSize(CSize sizeIcon)
{
    sizeIcon.cx = std::max(1, std::min<int>(sizeIcon.cx, kMaxIconSide));
    sizeIcon.cy = std::max(1, std::min<int>(sizeIcon.cy, kMaxIconSide));
    m_imagesPalette.SetImageSize(sizeIcon);
}

// Stores the tooltip by item number, whether or not such an item exists yet. The array grows as
// needed: setting item 5 in an array of 2 makes it 6 long, with empty texts in the gap. The icons
// need no rebuild, because they ask the gallery for the text when it is wanted.
void CZUDPRibbonPaletteButton::SetItemToolTip(int nItem, LPCTSTR lpszToolTip)
{
    if (nItem < 0 || nItem >= kMaxItems)
        return;
    if (nItem >= m_arToolTips.GetSize())
        m_arToolTips.SetSize(nItem + 1);
    m_arToolTips[nItem] = lpszToolTip;
}

CString CZUDPRibbonPaletteButton::GetItemToolTip(int nItem) const
{
    return nItem >= 0 && nItem < m_arToolTips.GetSize() ? m_arToolTips[nItem] : CString();
}

void CZUDPRibbonPaletteButton::RemoveItemToolTips() { m_arToolTips.RemoveAll(); }

// Sets the columns of the drop-down, not those in the ribbon. Zero or a negative number is stored
// as -1, which makes OpenMenu choose a width itself.
void CZUDPRibbonPaletteButton::SetIconsInRow(int nIconsInRow)
{
    m_nIconsInMenuRow = nIconsInRow <= 0 ? -1 : std::min(nIconsInRow, (int)kMaxIconsInRow);
}

void CZUDPRibbonPaletteButton::EnableMenuResize(BOOL bEnable, BOOL bVertcalOnly)
{
    m_bMenuResize = bEnable;
    m_bMenuResizeVertical = bEnable && bVertcalOnly;
}

void CZUDPRibbonPaletteButton::SetButtonMode(BOOL bSet) { m_bButtonMode = bSet; }

void CZUDPRibbonPaletteButton::SetHostControl(CWnd* pWnd) { m_hWndHost = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr; }

// Only the window handle is stored, so a host that has been destroyed gives nullptr here instead
// of a stale object. OpenMenu tells "no host set" from "host gone" by also looking at the handle.
CWnd* CZUDPRibbonPaletteButton::GetHostControl() const
{
    return IsLiveWindow(m_hWndHost) ? CWnd::FromHandlePermanent(m_hWndHost) : nullptr;
}

CSize CZUDPRibbonPaletteButton::GetIconSize() const { return m_imagesPalette.GetImageSize(); }

// The height that decides whether the items count as small. Without a category, or when the
// category reports no size, 16 is used, so the limit worked out in GetRegularSize is never 0.
int CZUDPRibbonPaletteButton::CategorySmallImageHeight() const
{
    if (m_pParentCategory == nullptr)
        return 16;
    const int cy = m_pParentCategory->GetImageSize(FALSE).cy;
    return cy > 0 ? cy : 16;
}

// ---------------------------------------------------------------------------
// Mode and sizes
// ---------------------------------------------------------------------------

BOOL CZUDPRibbonPaletteButton::IsButtonMode() const
{
    // A gallery on the quick access toolbar, in a floaty, shown as plain text or inside a group
    // has no room for a grid. These cases come from where the element sits; the next ones come
    // from the gallery's own settings and contents.
    if (m_bQuickAccessMode || m_bFloatyMode || m_bPlainText || m_pParentGroup != nullptr)
        return TRUE;
    if (m_bButtonMode || m_bCollapsed || m_nIcons <= 0)
        return TRUE;
    // Items without a size cannot be laid out: the gallery shows as a button.
    const CSize sizeIcon = GetIconSize();
    return sizeIcon.cx <= 0 || sizeIcon.cy <= 0;
}

// Measures the gallery with its grid and, on the way, settles m_bSmallIcons and the column count
// that layout and the menu use later. It has to run before OnAfterChangeRect for these to match
// the rectangle.
CSize CZUDPRibbonPaletteButton::GetRegularSize(CDC* pDC)
{
    const CSize sizeIcon = GetIconSize();
    const int cySmall = CategorySmallImageHeight();
    // Items up to one and a half times the small image height count as small: for a height of 16
    // the limit is 24. Small items stack in several rows without margins; larger ones stand in a
    // single row with 4 pixels around each.
    m_bSmallIcons = sizeIcon.cy <= cySmall * 3 / 2;
    // The column count returns to its full value only on the first measuring after SetInitialMode.
    // Later ones keep what ApplyExtraReduction has taken away; resetting it each time would undo
    // the reduction. Galleries of small items keep their column count as it is.
    if (m_bResetRowWidth && !m_bSmallIcons) {
        // In the popup of a single panel the gallery starts narrow.
        const BOOL bSinglePanelPopup = m_pParentMenuBar != nullptr && m_pParentMenuBar->m_pCategory == nullptr;
        m_nIconsInRibbonRow = bSinglePanelPopup ? 3 : 6;
    }
    m_bResetRowWidth = FALSE;

    if (IsButtonMode())
        return CZUDPRibbonButton::GetRegularSize(pDC);

    // The icons must exist before the rectangle is set, and measuring may be the first use after
    // RemoveIcons.
    CreateIcons();
    const int nLarge = m_pParentCategory != nullptr ? m_pParentCategory->GetImageSize(TRUE).cy : 0;
    int cx = 0;
    int cy = 0;
    if (m_bSmallIcons) {
        // As many rows as fit in twice the large image height, but at least 3. With large images
        // of 32 and items of 16 that is 64 / 16 = 4 rows; items of 24 give 64 / 24 = 2, so 3 is
        // kept.
        int nRows = 3;
        if (nLarge > 0 && sizeIcon.cy != 0 && (2 * nLarge) / sizeIcon.cy >= 3)
            nRows = (2 * nLarge) / sizeIcon.cy;
        cx = m_nIconsInRibbonRow * sizeIcon.cx;
        cy = sizeIcon.cy * nRows + 6;
    } else {
        cx = (sizeIcon.cx + 8) * m_nIconsInRibbonRow;
        cy = sizeIcon.cy + 18;
    }
    // The control column takes the arrow width plus 6, and the other 6 pixels are slack beside the
    // grid. OnAfterChangeRect divides what is left by the column width: with 6 columns of 56 it
    // has 342 pixels, and 342 / 56 gives 6 again. A change to these constants has to be made in
    // both places.
    return CSize(cx + GetMenuArrowWidth() + 12, cy);
}

CSize CZUDPRibbonPaletteButton::GetCompactSize(CDC* pDC)
{
    if (IsButtonMode())
        return CZUDPRibbonButton::GetCompactSize(pDC);
    // Compacted, the gallery becomes a large drop-down button.
    return CZUDPRibbonButton::GetRegularSize(pDC);
}

BOOL CZUDPRibbonPaletteButton::HasLargeMode() const
{
    if (m_bButtonMode)
        return HasImage(FALSE);
    return TRUE;
}

// Starts a new round of sizing: the gallery is open again and the next GetRegularSize restores the
// full column count.
void CZUDPRibbonPaletteButton::SetInitialMode(BOOL bPreferSmall)
{
    CZUDPRibbonButton::SetInitialMode(bPreferSmall);
    m_bResetRowWidth = TRUE;
    m_bCollapsed = FALSE;
}

BOOL CZUDPRibbonPaletteButton::HasExtraReduction() const { return !m_bButtonMode && !m_bCollapsed; }

// Narrows the gallery by one step. With large items, 6 columns go to 5, 4 and 3, and the fourth
// step collapses it into a button; small items collapse on the first step. After that
// HasExtraReduction answers FALSE, and only SetInitialMode opens the gallery again.
void CZUDPRibbonPaletteButton::ApplyExtraReduction()
{
    if (!m_bSmallIcons && m_nIconsInRibbonRow > 3)
        --m_nIconsInRibbonRow;
    else
        m_bCollapsed = TRUE;
}

// ---------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------

void CZUDPRibbonPaletteButton::OnAfterChangeRect(CDC* pDC)
{
    CZUDPRibbonButton::OnAfterChangeRect(pDC);
    // A new rectangle scrolls the gallery back to its first row, since the number of columns may
    // have changed and an old row number would then point at other items.
    m_nFirstVisibleRow = 0;
    m_nLastFirstRow = 0;

    const CSize sizeIcon = GetIconSize();
    if (sizeIcon.cx <= 0 || sizeIcon.cy <= 0 || IsButtonMode()) {
        // Zero columns and rows mark a gallery without a grid. OnClickIcon and
        // RebuildIconLocations test the column count before dividing by it.
        m_nIconsInRow = 0;
        m_nVisibleRows = 0;
        RebuildIconLocations();
        return;
    }
    CreateIcons();
    const int nMargin = m_bSmallIcons ? 0 : 4;
    const int cxControl = GetMenuArrowWidth() + 6;
    CRect rectInner = m_rect;
    rectInner.DeflateRect(0, nMargin);
    rectInner.right -= cxControl;
    m_nIconsInRow = std::max(0, rectInner.Width()) / (sizeIcon.cx + 2 * nMargin);
    m_nVisibleRows = std::max(0, rectInner.Height()) / (sizeIcon.cy + 2 * nMargin);
    if (m_nIconsInRow > 0) {
        // Rounds up to whole rows: 20 items in 6 columns make 4 rows, and with 3 of them visible
        // the last possible first row is 1. A short gallery gives a negative number, for example 4
        // items in 3 visible rows give 1 - 3 = -2; code that uses the value has to limit it to 0.
        const int nRows = (m_nIcons + m_nIconsInRow - 1) / m_nIconsInRow;
        m_nLastFirstRow = nRows - m_nVisibleRows;
    }
    RebuildIconLocations();
}

// Gives each icon its rectangle for the current scroll position. It is called after layout and
// after each scroll step, and does not change the scroll position itself. An empty rectangle means
// "not on screen": HitTest does not find such an icon and its OnDraw returns at once.
void CZUDPRibbonPaletteButton::RebuildIconLocations()
{
    const CSize sizeIcon = GetIconSize();
    const BOOL bPlaced = !(sizeIcon.cx <= 0 || sizeIcon.cy <= 0 || IsButtonMode());
    const int nMargin = m_bSmallIcons ? 0 : 4;
    const int cxControl = GetMenuArrowWidth() + 6;

    CRect rectInner = m_rect;
    rectInner.DeflateRect(0, nMargin);
    rectInner.right -= cxControl;
    const int cyRow = sizeIcon.cy + 2 * nMargin;
    const int cxColumn = sizeIcon.cx + 2 * nMargin;
    // Height that does not fill a whole row is split above and below the grid. Three rows of 16 in
    // 54 pixels leave 6, so the grid starts 3 pixels down.
    const int nTopOffset = std::max(0, (rectInner.Height() - m_nVisibleRows * cyRow) / 2);

    CRect rectControls = m_rect;
    rectControls.DeflateRect(1, 3);
    const int cyThird = rectControls.Height() / 3;
    int nControl = 0;

    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i) {
        CZUDPBaseRibbonElement* pElement = m_arIcons[i];
        // The menu bar pointer is refreshed for labels and icons alike, as the gallery may have
        // been given its menu bar after the icons were made.
        pElement->m_pParentMenuBar = m_pParentMenuBar;
        CZUDPRibbonPaletteIcon* pIcon = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, pElement);
        if (pIcon == nullptr) {
            // Group captions take no cell in the inline rows.
            pElement->m_rect.SetRectEmpty();
            continue;
        }
        pIcon->m_bIsFirstInRow = pIcon->m_bIsLastInRow = FALSE;
        pIcon->m_bIsFirstInColumn = pIcon->m_bIsLastInColumn = FALSE;
        if (pIcon->m_nIndex >= 0) {
            pIcon->m_rect.SetRectEmpty();
            if (!bPlaced || m_nIconsInRow <= 0)
                continue;
            // Items run from left to right and then down. With 6 columns, item 14 is in column 2
            // of row 2; if row 1 is the first visible one, it is drawn in the second line of the
            // grid.
            const int nCol = pIcon->m_nIndex % m_nIconsInRow;
            const int nRow = pIcon->m_nIndex / m_nIconsInRow;
            if (nRow < m_nFirstVisibleRow || nRow >= m_nFirstVisibleRow + m_nVisibleRows)
                continue;
            // At the measured width the 2-pixel inset and the 6 pixels of slack leave the last
            // column ending one pixel before the control column begins.
            const int x = rectInner.left + 2 + nCol * cxColumn;
            const int y = rectInner.top + nTopOffset + (nRow - m_nFirstVisibleRow) * cyRow;
            pIcon->m_rect = CRect(x, y, x + cxColumn, y + cyRow);
            pIcon->m_bIsFirstInRow = nCol == 0;
            pIcon->m_bIsLastInRow = nCol == m_nIconsInRow - 1;
            pIcon->m_bIsFirstInColumn = nRow == m_nFirstVisibleRow;
            pIcon->m_bIsLastInColumn = nRow - m_nFirstVisibleRow == m_nVisibleRows - 1;
            continue;
        }
        // The control column.
        if (pIcon->m_nIndex == CZUDPRibbonPaletteIcon::kRowUp)
            pIcon->m_bIsDisabled = m_nFirstVisibleRow == 0;
        else if (pIcon->m_nIndex == CZUDPRibbonPaletteIcon::kRowDown)
            pIcon->m_bIsDisabled = m_nFirstVisibleRow >= m_nLastFirstRow;
        if (!bPlaced) {
            pIcon->m_rect.SetRectEmpty();
            ++nControl;
            continue;
        }
        const int nTop = rectControls.top + nControl * cyThird;
        // The last control takes what the division by three leaves over: a height of 50 gives 16,
        // 16 and 18.
        const int nBottom = nControl >= 2 ? rectControls.bottom : nTop + cyThird;
        pIcon->m_rect = CRect(rectControls.right - 2 - cxControl, nTop, rectControls.right - 2, nBottom);
        ++nControl;
    }
}

// With a grid, a point hits an icon or nothing: gaps and the border belong to no element, and the
// gallery itself is not returned. As a button it answers with itself even when disabled.
CZUDPBaseRibbonElement* CZUDPRibbonPaletteButton::HitTest(CPoint point)
{
    if (IsButtonMode())
        return this;
    if (IsDisabled())
        return nullptr;
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i) {
        CZUDPBaseRibbonElement* pElement = m_arIcons[i];
        if (pElement->IsKindOf(RUNTIME_CLASS(CZUDPRibbonPaletteIcon)) && pElement->m_rect.PtInRect(point))
            return pElement;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

void CZUDPRibbonPaletteButton::OnDraw(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    if (IsButtonMode()) {
        CZUDPRibbonButton::OnDraw(pDC);
        return;
    }
    if (CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager()) {
        CRect rectBorder = m_rect;
        rectBorder.DeflateRect(1, 3);
        rectBorder.right -= 2;
        pManager->DrawRibbonPaletteButtonBorder(pDC, this, rectBorder);
    }
    const BOOL bImages = m_imagesPalette.GetCount() > 0;
    CZUDPImageDrawState ds;
    BOOL bDrawing = FALSE;
    if (bImages) {
        // The derived images depend on the bar face colour, so they are rebuilt only when that
        // colour differs from the one they were last made for, not on each paint.
        const COLORREF clrFace = g_uiEnvironment.m_colorBarFace;
        if (clrFace != m_clrImagesFace) {
            m_imagesPalette.RebuildDerivedImage(FALSE);
            m_imagesPalette.RebuildDerivedImage(TRUE);
            m_clrImagesFace = clrFace;
        }
        const CSize sizeIcon = GetIconSize();
        bDrawing = m_imagesPalette.BeginDrawing(ds, sizeIcon.cx, sizeIcon.cy);
    }
    // The icons draw their images from the strip through DrawIcon, so they have to be drawn
    // between BeginDrawing and FinishDrawing. FinishDrawing is called only if BeginDrawing
    // succeeded.
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i)
        m_arIcons[i]->OnDraw(pDC);
    if (bDrawing)
        m_imagesPalette.FinishDrawing(ds);
}

void CZUDPRibbonPaletteButton::DrawIcon(CDC* pDC, CRect rectIcon, int nIconIndex, CZUDPRibbonPaletteIcon* pIcon,
                                        COLORREF clrText)
{
    (void)pIcon;
    (void)clrText;
    // Owner-drawn items get no picture here; the parameters left unused above are there for code
    // that draws its own items.
    if (m_bOwnerDraw || pDC == nullptr)
        return;
    // Cells of large items are 8 pixels wider and higher than the image, so 4 pixels on each side
    // bring the position back to the image.
    if (!m_bSmallIcons)
        rectIcon.DeflateRect(4, 4);
    m_imagesPalette.RenderImage(pDC, rectIcon.left, rectIcon.top, nIconIndex, FALSE, IsDisabled(), FALSE, FALSE,
                                FALSE, 255);
}

void CZUDPRibbonPaletteButton::RedrawIcons()
{
    // Open, the items show in the drop-down (held by the gallery, or by its
    // menu button in the ribbon).
    CZUDPBaseRibbonElement* pDropped = GetDroppedDownElement();
    if (CZUDPPopupMenu* pPopup = pDropped != nullptr ? pDropped->GetDroppedDownMenu() : nullptr) {
        if (CZUDPPopupMenuBar* pBar = pPopup->GetMenuBar()) {
            if (IsLiveWindow(pBar))
                pBar->RedrawWindow();
        }
        return;
    }
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i)
        m_arIcons[i]->Redraw();
}

// ---------------------------------------------------------------------------
// Selection and clicks
// ---------------------------------------------------------------------------

void CZUDPRibbonPaletteButton::SelectItem(int nItemIndex)
{
    m_nSelected = nItemIndex;
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i) {
        CZUDPRibbonPaletteIcon* pIcon = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, m_arIcons[i]);
        if (pIcon != nullptr && pIcon->m_nIndex >= 0)
            pIcon->m_bIsChecked = pIcon->m_nIndex == nItemIndex;
    }
    GallerySelectionTable()[SelectionKey()] = nItemIndex;
    Redraw();
}

// Answers -1 when nothing was recorded for the id. A stored value can be negative as well, since
// SelectItem records what it is given, so callers test for >= 0.
int CZUDPRibbonPaletteButton::GetLastSelectedItem(UINT nID)
{
    const auto it = GallerySelectionTable().find(nID);
    return it != GallerySelectionTable().end() ? it->second : -1;
}

void CZUDPRibbonPaletteButton::ClearSelectionTable() { GallerySelectionTable().clear(); }

// Carries out a click on one of the gallery's icons: it scrolls by a row or chooses an item. It
// sends no command; the icon's OnClick does that afterwards. The menu button is ignored here
// because it already opened the menu on mouse down.
void CZUDPRibbonPaletteButton::OnClickIcon(CZUDPRibbonPaletteIcon* pIcon)
{
    if (pIcon == nullptr)
        return;
    const int nIndex = pIcon->m_nIndex;
    if (nIndex == CZUDPRibbonPaletteIcon::kMenu)
        return;
    if (nIndex == CZUDPRibbonPaletteIcon::kRowDown || nIndex == CZUDPRibbonPaletteIcon::kRowUp) {
        if (nIndex == CZUDPRibbonPaletteIcon::kRowDown)
            m_nFirstVisibleRow = std::min(m_nFirstVisibleRow + 1, m_nLastFirstRow);
        else
            m_nFirstVisibleRow = std::max(m_nFirstVisibleRow - 1, 0);
        // For a short gallery the limit above can be negative: with a last first row of -2, a step
        // down gives min(1, -2) = -2. This line brings it back to 0.
        m_nFirstVisibleRow = std::max(m_nFirstVisibleRow, 0);
        RebuildIconLocations();
        Redraw();
        return;
    }
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i) {
        CZUDPRibbonPaletteIcon* pOther = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, m_arIcons[i]);
        if (pOther != nullptr)
            pOther->m_bIsChecked = FALSE;
    }
    pIcon->m_bIsChecked = TRUE;
    m_nSelected = nIndex;
    // An empty rectangle means that the chosen item is scrolled out of view, typically after a
    // choice in the drop-down. Its row becomes the first visible one as far as possible: item 14
    // in 6 columns is in row 2, but with a last first row of 1 the gallery stops at 1.
    if (pIcon->m_rect.IsRectEmpty() && m_nIconsInRow > 0) {
        m_nFirstVisibleRow = std::max(0, std::min(m_nLastFirstRow, nIndex / m_nIconsInRow));
        RebuildIconLocations();
    }
    Redraw();
    GallerySelectionTable()[SelectionKey()] = nIndex;
}

// Answers the item command id once after a choice in a menu, and the gallery's own id otherwise.
// The call uses up the pending mark although it is const, on the copy and on its source, so that
// one choice is not reported twice. Code that only wants the gallery's id should read m_nID.
UINT CZUDPRibbonPaletteButton::GetID() const
{
    if (m_bNotifyPending) {
        m_bNotifyPending = FALSE;
        if (CZUDPRibbonPaletteButton* pSource = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteButton, m_pSourceElement))
            pSource->m_bNotifyPending = FALSE;
        return m_nItemID;
    }
    return m_nID;
}

// Marks the source gallery as well as this copy, because the command may be sent through either of
// them. GetID clears both marks together.
void CZUDPRibbonPaletteButton::SetItemNotifyPending(BOOL bSet)
{
    m_bNotifyPending = bSet;
    if (CZUDPRibbonPaletteButton* pSource = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteButton, m_pSourceElement))
        pSource->m_bNotifyPending = bSet;
}

BOOL CZUDPRibbonPaletteButton::OnClickSubItem(CZUDPBaseRibbonElement* pElement, CZUDPRibbonPanelMenuBar* pMenuBar)
{
    (void)pElement;
    (void)pMenuBar;
    return FALSE;
}

// ---------------------------------------------------------------------------
// Tooltips
// ---------------------------------------------------------------------------

CString CZUDPRibbonPaletteButton::GetIconToolTip(const CZUDPRibbonPaletteIcon* pIcon) const
{
    if (pIcon == nullptr)
        return CString();
    const int nIndex = pIcon->m_nIndex;
    if (nIndex == CZUDPRibbonPaletteIcon::kMenu)
        return GalleryText(IDS_ZUDP_RIBBON_GALLERY_MORE, "More");
    if (nIndex >= 0)
        return GetItemToolTip(nIndex);
    // A short gallery has a last first row below 0: the count stays at
    // least the rows that are shown.
    const int nLastFirstRow = std::max(0, m_nLastFirstRow);
    CString str;
    if (m_nVisibleRows == 1) {
        str.Format(GalleryText(IDS_ZUDP_RIBBON_GALLERY_ROW, "Row %d of %d"), m_nFirstVisibleRow + 1, nLastFirstRow + 1);
    } else {
        // Shows the visible range and the total. With 4 rows, 3 of them visible, and scrolled down
        // by one, the text is "Row 2-4 of 4": 1 + 1, 1 + 3 and 1 + 3.
        str.Format(GalleryText(IDS_ZUDP_RIBBON_GALLERY_ROWS, "Row %d-%d of %d"), m_nFirstVisibleRow + 1,
                   m_nFirstVisibleRow + m_nVisibleRows, nLastFirstRow + m_nVisibleRows);
    }
    return str;
}

CString CZUDPRibbonPaletteButton::GetIconDescription(const CZUDPRibbonPaletteIcon* pIcon) const
{
    if (pIcon == nullptr || pIcon->m_nIndex >= 0)
        return CString();
    return GetDescription();
}

// ---------------------------------------------------------------------------
// Element protocol
// ---------------------------------------------------------------------------

BOOL CZUDPRibbonPaletteButton::HasMenu() const { return m_nIcons > 0; }

void CZUDPRibbonPaletteButton::SetParentCategory(CZUDPRibbonCategory* pCategory)
{
    CZUDPRibbonButton::SetParentCategory(pCategory);
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i)
        m_arIcons[i]->SetParentCategory(pCategory);
}

// Makes this gallery a copy of another, with its own images, groups and icons. An element of
// another class gets only the base part copied. The scroll position is not taken over; layout sets
// it anew.
void CZUDPRibbonPaletteButton::CopyFrom(const CZUDPBaseRibbonElement& src)
{
    CZUDPRibbonButton::CopyFrom(src);
    const CZUDPRibbonPaletteButton* pSrc = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteButton, const_cast<CZUDPBaseRibbonElement*>(&src));
    if (pSrc == nullptr || pSrc == this)
        return;
    RemoveIcons();
    m_imagesPalette.RemoveAllImages();
    pSrc->m_imagesPalette.DuplicateInto(m_imagesPalette);
    m_bSmallIcons = pSrc->m_bSmallIcons;
    m_nSelected = pSrc->m_nSelected;
    m_nItemID = pSrc->m_nItemID;
    m_bButtonMode = pSrc->m_bButtonMode;
    m_nIconsInMenuRow = pSrc->m_nIconsInMenuRow;
    m_nIconsInRibbonRow = pSrc->m_nIconsInRibbonRow;
    m_bOwnerDraw = pSrc->m_bOwnerDraw;
    m_bDrawItemFrames = pSrc->m_bDrawItemFrames;
    m_bMenuBackgroundUnderItems = pSrc->m_bMenuBackgroundUnderItems;
    m_nIcons = pSrc->m_nIcons;
    m_bMenuResize = pSrc->m_bMenuResize;
    m_bMenuResizeVertical = pSrc->m_bMenuResizeVertical;
    m_arGroupNames.RemoveAll();
    m_arGroupStarts.RemoveAll();
    m_arToolTips.RemoveAll();
    for (INT_PTR i = 0; i < pSrc->m_arGroupNames.GetSize(); ++i)
        m_arGroupNames.Add(pSrc->m_arGroupNames[i]);
    for (INT_PTR i = 0; i < pSrc->m_arGroupStarts.GetSize(); ++i)
        m_arGroupStarts.Add(pSrc->m_arGroupStarts[i]);
    for (INT_PTR i = 0; i < pSrc->m_arToolTips.GetSize(); ++i)
        m_arToolTips.Add(pSrc->m_arToolTips[i]);
    // Comes last, because building the icons reads the item count, the groups and the selection
    // copied above.
    CreateIcons();
}

CZUDPBaseRibbonElement* CZUDPRibbonPaletteButton::GetPressedElement()
{
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i) {
        if (m_arIcons[i]->IsPressed())
            return m_arIcons[i];
    }
    return nullptr;
}

// The popup is held by the menu button when the gallery shows its grid, and by the gallery itself
// when it is a button; OpenMenu decides which. Both places are checked, since the mode may have
// changed while the menu was open.
CZUDPBaseRibbonElement* CZUDPRibbonPaletteButton::GetDroppedDownElement()
{
    if (m_arIcons.GetSize() > 0) {
        CZUDPBaseRibbonElement* pMenu = m_arIcons[m_arIcons.GetSize() - 1];
        if (pMenu->GetDroppedDownMenu() != nullptr)
            return pMenu;
    }
    return CZUDPRibbonButton::GetDroppedDownElement();
}

CZUDPBaseRibbonElement* CZUDPRibbonPaletteButton::GetHighlightedElement()
{
    if (IsButtonMode())
        return CZUDPRibbonButton::GetHighlightedElement();
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i) {
        if (CZUDPBaseRibbonElement* pHighlighted = m_arIcons[i]->GetHighlightedElement())
            return pHighlighted;
    }
    return nullptr;
}

// Finds icons and group labels too, by comparing addresses only, so an address that belongs to no
// element gives nullptr without being followed.
CZUDPBaseRibbonElement* CZUDPRibbonPaletteButton::FindByElement(CZUDPBaseRibbonElement* pElement)
{
    if (CZUDPBaseRibbonElement* pFound = CZUDPRibbonButton::FindByElement(pElement))
        return pFound;
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i) {
        if (m_arIcons[i] == pElement)
            return pElement;
    }
    return nullptr;
}

CRect CZUDPRibbonPaletteButton::GetKeyTipRect(CDC* pDC, BOOL bIsMenu)
{
    if (IsButtonMode())
        return CZUDPRibbonButton::GetKeyTipRect(pDC, bIsMenu);
    const CSize sizeKeyTip = GetKeyTipSize(pDC);
    CRect rect;
    if (sizeKeyTip.cx <= 0 || sizeKeyTip.cy <= 0 || m_rect.IsRectEmpty())
        return rect;
    // Starting point for a gallery whose menu button has no rectangle: the tip is centred on the
    // lower right corner. Otherwise it hangs from the menu button, starting 3 pixels above its
    // bottom edge.
    int x = m_rect.right - sizeKeyTip.cx / 2;
    int y = m_rect.bottom - sizeKeyTip.cy / 2;
    if (CZUDPRibbonPaletteIcon* pMenu = FindIcon(CZUDPRibbonPaletteIcon::kMenu)) {
        if (!pMenu->m_rect.IsRectEmpty()) {
            x = pMenu->m_rect.CenterPoint().x;
            y = pMenu->m_rect.bottom - 3;
        }
    }
    rect.SetRect(x, y, x + sizeKeyTip.cx, y + sizeKeyTip.cy);
    return rect;
}

BOOL CZUDPRibbonPaletteButton::OnKeyTip(BOOL bIsMenu)
{
    (void)bIsMenu;
    // The menu way is taken for either kind of key tip, so the keyboard opens the drop-down and
    // does not run a default command.
    return CZUDPRibbonButton::OnKeyTip(TRUE);
}

void CZUDPRibbonPaletteButton::RefreshAfterLayoutChange(BOOL bFlag)
{
    CZUDPRibbonButton::RefreshAfterLayoutChange(bFlag);
    m_imagesPalette.MirrorAll();
}

void CZUDPRibbonPaletteButton::OnSetFocus(BOOL bOn)
{
    CZUDPRibbonButton::OnSetFocus(bOn);
    if (m_arIcons.GetSize() == 0)
        return;
    // The focus is shown on the menu button, the last icon in the list, because that is the part a
    // key press acts on.
    CZUDPBaseRibbonElement* pMenu = m_arIcons[m_arIcons.GetSize() - 1];
    pMenu->m_bIsFocused = bOn;
    pMenu->Redraw();
}

void CZUDPRibbonPaletteButton::OnEnable(BOOL bEnable)
{
    CZUDPRibbonButton::OnEnable(bEnable);
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i)
        m_arIcons[i]->m_bIsDisabled = !bEnable;
}

BOOL CZUDPRibbonPaletteButton::FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info)
{
    if (!CZUDPRibbonButton::FillAccessibilityData(pWnd, info))
        return FALSE;
    info.m_nRole = IsCommandAreaHighlighted() ? ROLE_SYSTEM_SPLITBUTTON : ROLE_SYSTEM_BUTTONDROPDOWNGRID;
    return TRUE;
}

void CZUDPRibbonPaletteButton::AddSubItem(CZUDPBaseRibbonElement* pSubItem, int nIndex, BOOL bOnTop)
{
    if (pSubItem == nullptr)
        return;
    pSubItem->m_bGalleryFlag = bOnTop;
    CZUDPRibbonButton::AddSubItem(pSubItem, nIndex);
}

// Gathers what the drop-down shows: the sub-items first, then the group labels and items in list
// order. The scroll and menu buttons are left out. The elements stay owned by the gallery.
void CZUDPRibbonPaletteButton::GetMenuItems(CZUDPRibbonElementArray& items)
{
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        items.Add(m_arSubItems[i]);
    CreateIcons();
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i) {
        CZUDPRibbonPaletteIcon* pIcon = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, m_arIcons[i]);
        if (pIcon != nullptr && pIcon->m_nIndex < 0)
            continue;
        items.Add(m_arIcons[i]);
    }
}

// One row of cells, with the same 8 pixels of margin for large items that GetRegularSize and the
// icons use.
int CZUDPRibbonPaletteButton::GetScrollLineHeight() const { return GetIconSize().cy + (m_bSmallIcons ? 0 : 8); }

// ---------------------------------------------------------------------------
// The drop-down
// ---------------------------------------------------------------------------

LRESULT CZUDPRibbonPaletteButton::OpenMenu()
{
    // A gallery tied to a host control opens only while that window lives. A handle without a
    // window means the host has gone, and then nothing opens.
    CWnd* pHost = GetHostControl();
    if (m_hWndHost != nullptr && pHost == nullptr)
        return 0;
    if (pHost != nullptr && m_pParentWnd == nullptr) {
        // The host shows the gallery for the ribbon of the main window.
        CWnd* pMain = AfxGetMainWnd();
        CZUDPRibbonBar* pMainBar = nullptr;
        if (IsLiveWindow(pMain)) {
            // Looks through the direct children of the main window for the ribbon bar, which
            // becomes the gallery's parent window and stays so for later calls.
            for (HWND hChild = ::GetWindow(pMain->GetSafeHwnd(), GW_CHILD); hChild != nullptr;
                 hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
                pMainBar = DYNAMIC_DOWNCAST(CZUDPRibbonBar, CWnd::FromHandlePermanent(hChild));
                if (pMainBar != nullptr)
                    break;
            }
        }
        if (pMainBar == nullptr || !pMainBar->IsWindowVisible())
            return 0;
        m_pParentWnd = pMainBar;
    }
    CWnd* pWnd = pHost != nullptr ? pHost : GetParentWnd();
    if (!IsLiveWindow(pWnd) || !IsLiveWindow(GetOwningRibbonBar()))
        return 0;
    // The handle is kept apart from the window object, because after the call below the object may
    // be gone, while a handle can still be tested.
    const HWND hWnd = pWnd->GetSafeHwnd();

    const LRESULT lResult = CZUDPBaseRibbonElement::OpenMenu();
    // The notification may have closed the window.
    if (!::IsWindow(hWnd))
        return lResult;

    CreateIcons();
    // The selection may have been changed by another copy of this gallery since the icons were
    // built, so it is fetched from the shared table and checked before the popup copies the icons.
    const int nLast = GetLastSelectedItem(SelectionKey());
    if (nLast >= 0)
        SelectItem(nLast);

    const BOOL bButton = IsButtonMode();
    CZUDPBaseRibbonElement* pOwnerElement = bButton ? static_cast<CZUDPBaseRibbonElement*>(this)
                                                    : FindIcon(CZUDPRibbonPaletteIcon::kMenu);
    if (pOwnerElement == nullptr)
        return lResult;

    CZUDPRibbonPanelMenu* pPopup = new CZUDPRibbonPanelMenu(this);
    pPopup->AttachRibbonElement(pOwnerElement);
    pPopup->GetPanelMenuBar().SetMenuMode(TRUE);

    CRect rectScreen = m_rect;
    if (pHost != nullptr)
        pHost->GetClientRect(rectScreen);
    pWnd->ClientToScreen(rectScreen);
    const BOOL bRightToLeft = (pWnd->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    int x = bRightToLeft ? rectScreen.right : rectScreen.left;
    int y = rectScreen.bottom;
    if (pHost == nullptr && IsMenuItemLayout()) {
        // From inside a menu the popup opens beside the item; as a button the gallery opens it
        // underneath. An inline gallery opens it over itself, 3 pixels down, where its border is
        // drawn, so the popup appears to grow out of the grid.
        x = bRightToLeft ? rectScreen.left : rectScreen.right;
        y = rectScreen.top;
    } else if (pHost == nullptr && !bButton) {
        y = rectScreen.top + 3;
    }

    const CSize sizeIcon = GetIconSize();
    const int cxColumn = sizeIcon.cx + (m_bSmallIcons ? 0 : 8);
    int nIconsInMenuRow = m_nIconsInMenuRow;
    // Default number of columns: 10 for small items; for large ones 4 as a button, or as many as
    // in the ribbon but not fewer than 4. With 48-pixel items and 6 columns the popup is at least
    // 6 * 56 = 336 pixels wide.
    if (nIconsInMenuRow <= 0)
        nIconsInMenuRow = m_bSmallIcons ? 10 : std::max(4, pOwnerElement == this ? 4 : m_nIconsInRibbonRow);
    pPopup->GetPanelMenuBar().SetMinSize(nIconsInMenuRow * cxColumn, 0);

    CWnd* pOwner = CWnd::GetSafeOwner(pWnd);
    // On failure the popup object has deleted itself.
    if (!pPopup->CreatePopup(pOwner != nullptr ? pOwner : pWnd, x, y, nullptr, FALSE, TRUE))
        return lResult;
    // The popup is recorded only once its window exists, so a failed one leaves no pointer behind.
    // From here on GetDroppedDownElement and RemoveIcons can find it and close it.
    pOwnerElement->SetDroppedDownMenu(pPopup);
    return lResult;
}

// ---------------------------------------------------------------------------
// CZUDPRibbonPaletteIcon
// ---------------------------------------------------------------------------

CZUDPRibbonPaletteIcon::CZUDPRibbonPaletteIcon(CZUDPRibbonPaletteButton* pOwner, int nIndex)
    : m_nIndex(nIndex), m_pOwner(pOwner)
{
    if (pOwner != nullptr)
        m_pParentCategory = pOwner->GetParentCategory();
}

CZUDPRibbonPaletteIcon::~CZUDPRibbonPaletteIcon() = default;

CString CZUDPRibbonPaletteIcon::GetToolTipText() const
{
    return m_pOwner != nullptr ? m_pOwner->GetIconToolTip(this) : CString();
}

CString CZUDPRibbonPaletteIcon::GetDescription() const
{
    return m_pOwner != nullptr ? m_pOwner->GetIconDescription(this) : CString();
}

// The size of one cell: the image plus 8 pixels each way for large items, the same cell that the
// gallery's own layout uses.
CSize CZUDPRibbonPaletteIcon::GetRegularSize(CDC* pDC)
{
    (void)pDC;
    if (m_pOwner == nullptr)
        return CSize(0, 0);
    CSize size = m_pOwner->GetIconSize();
    if (!m_pOwner->IsSmallIcons()) {
        size.cx += 8;
        size.cy += 8;
    }
    return size;
}

CWnd* CZUDPRibbonPaletteIcon::GetParentWnd() const
{
    return m_pOwner != nullptr ? m_pOwner->GetParentWnd() : CZUDPRibbonButton::GetParentWnd();
}

// Holding the mouse down repeats only on the two scroll buttons; items and the menu button act
// once. The period is left as the caller set it.
BOOL CZUDPRibbonPaletteIcon::WantsAutoRepeat(int& nPeriod)
{
    (void)nPeriod;
    return m_nIndex == kRowUp || m_nIndex == kRowDown;
}

BOOL CZUDPRibbonPaletteIcon::OnAutoRepeat()
{
    // Each repeat scrolls by one row. RebuildIconLocations disables the button at the first or
    // last row, and the repeats then have no effect.
    if (!IsDisabled() && m_pOwner != nullptr)
        m_pOwner->OnClickIcon(this);
    return TRUE;
}

void CZUDPRibbonPaletteIcon::CopyFrom(const CZUDPBaseRibbonElement& src)
{
    CZUDPRibbonButton::CopyFrom(src);
    const CZUDPRibbonPaletteIcon* pSrc = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, const_cast<CZUDPBaseRibbonElement*>(&src));
    if (pSrc == nullptr)
        return;
    m_nIndex = pSrc->m_nIndex;
    // The copy points to the same gallery as its source and does not own it. That is how a click
    // in the drop-down reaches the gallery, and why the gallery closes its popups before its icons
    // go.
    m_pOwner = pSrc->m_pOwner;
    m_bIsChecked = pSrc->m_bIsChecked;
}

void CZUDPRibbonPaletteIcon::OnDraw(CDC* pDC)
{
    if (pDC == nullptr || m_pOwner == nullptr || m_rect.IsRectEmpty())
        return;
    if (m_nIndex >= 0) {
        if (m_pOwner->IsDisabled())
            return;
        // Image items get the button face and border. Owner-drawn items get them only when item
        // frames are switched on; otherwise the whole cell is left to the gallery's DrawIcon, with
        // a text colour of -1 because no face was drawn to supply one.
        const BOOL bFrame = m_pOwner->IsDrawItemFrames() || !m_pOwner->IsOwnerDrawItems();
        COLORREF clrText = (COLORREF)-1;
        if (bFrame)
            clrText = FillButtonFace(pDC);
        m_pOwner->DrawIcon(pDC, m_rect, m_nIndex, this, clrText);
        if (bFrame)
            DrawButtonBorder(pDC);
        return;
    }
    if (CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager())
        pManager->DrawRibbonPaletteIcon(pDC, this);
    int nGlyph = kGalleryGlyphMore;
    if (m_nIndex == kRowUp)
        nGlyph = kGalleryGlyphUp;
    else if (m_nIndex == kRowDown)
        nGlyph = kGalleryGlyphDown;
    CRect rectGlyph = m_rect;
    // On a tall menu button the glyph stays near the top: a button 12 wide and 30 high gets a
    // glyph area of 12 by 14.
    if (m_nIndex == kMenu && rectGlyph.Height() > rectGlyph.Width() + 2)
        rectGlyph.bottom = rectGlyph.top + rectGlyph.Width() + 2;
    DrawArrowGlyph(pDC, nGlyph, rectGlyph, IsDisabled());
}

// An icon cannot stand alone on the quick access toolbar, so the request is passed on and the
// whole gallery is added.
BOOL CZUDPRibbonPaletteIcon::AddToQuickAccessToolbar(CZUDPRibbonQuickAccessToolBar* pToolBar)
{
    if (m_pOwner != nullptr)
        m_pOwner->AddToQuickAccessToolbar(pToolBar);
    return TRUE;
}

// Reads the field and not GetID, which would use up a pending item notification.
UINT CZUDPRibbonPaletteIcon::GetQuickAccessID() const { return m_pOwner != nullptr ? m_pOwner->m_nID : m_nID; }

BOOL CZUDPRibbonPaletteIcon::DrawsAsButtonInMenu() const
{
    return m_pOwner == nullptr || !m_pOwner->DrawsItemsAsMenuItems();
}

void CZUDPRibbonPaletteIcon::OnLButtonDown(CPoint point)
{
    if (m_nIndex != kMenu || m_pOwner == nullptr) {
        CZUDPRibbonButton::OnLButtonDown(point);
        return;
    }
    // The menu opens on mouse down, so the button drops its pressed and highlighted look first.
    // Opening the menu is the last step, since the notification sent from there may close windows.
    m_bIsPressed = FALSE;
    m_bIsHighlighted = FALSE;
    Redraw();
    m_pOwner->OpenMenu();
}

void CZUDPRibbonPaletteIcon::OnHighlight(BOOL bOn)
{
    CZUDPRibbonButton::OnHighlight(bOn);
    if (m_pOwner == nullptr || m_nIndex < 0)
        return;
    if (!bOn) {
        // Moving to another item of the same gallery reports only the gain.
        POINT ptScreen = {};
        // Finds out what lies under the cursor now, through the popup's bar for an icon in a menu
        // and through the gallery's own hit test in the ribbon. Going from item 3 to item 4 thus
        // reports only 4; leaving the items reports -1. If the cursor position cannot be read, -1
        // is reported too.
        if (g_frameworkSeams.cursorPos(&ptScreen)) {
            CZUDPBaseRibbonElement* pHit = nullptr;
            if (IsLiveWindow(m_pParentMenuBar)) {
                CPoint pt(ptScreen);
                m_pParentMenuBar->ScreenToClient(&pt);
                pHit = m_pParentMenuBar->HitTestElement(pt);
            } else if (CWnd* pWnd = m_pOwner->GetParentWnd()) {
                if (IsLiveWindow(pWnd)) {
                    CPoint pt(ptScreen);
                    pWnd->ScreenToClient(&pt);
                    pHit = m_pOwner->HitTest(pt);
                }
            }
            CZUDPRibbonPaletteIcon* pOther = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, pHit);
            if (pOther != nullptr && pOther != this && pOther->m_pOwner == m_pOwner && pOther->m_nIndex >= 0)
                return;
        }
    }
    m_pOwner->NotifyHighlight(bOn ? m_nIndex : -1);
}

// Chooses the item, brings the source gallery into step and then sends the command, either
// directly or through the menu bar. The order matters: the selection must be in place before the
// command is handled, and the call that closes the menu must come last.
void CZUDPRibbonPaletteIcon::OnClick(CPoint point)
{
    (void)point;
    CZUDPRibbonPaletteButton* pOwner = m_pOwner;
    if (pOwner == nullptr)
        return;
    // A copy in a drop-down acts on the gallery's own icon when it is
    // still there.
    CZUDPRibbonPaletteIcon* pTarget = this;
    if (CZUDPRibbonPaletteIcon* pSource = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, m_pSourceElement)) {
        for (int i = 0; i < pOwner->GetIconCount(); ++i) {
            if (pOwner->GetIcon(i) == pSource) {
                pTarget = pSource;
                break;
            }
        }
    }
    pOwner->OnClickIcon(pTarget);
    if (m_nIndex < 0)
        return;
    // A gallery that is itself a copy (in a collapsed panel's popup, in a
    // minimized ribbon's category) chooses the item in the gallery it was
    // copied from too: that one shows the choice once the popup has gone.
    auto* pSourceGallery = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteButton, pOwner->GetSourceElement());
    if (pSourceGallery != nullptr && pSourceGallery != pOwner) {
        // The source may have no icons at this moment, for example after its groups changed, so
        // they are made before the search. The item is looked up by number, as the copy's list
        // holds other objects.
        pSourceGallery->CreateIcons();
        if (CZUDPRibbonPaletteIcon* pItem = pSourceGallery->FindIcon(m_nIndex))
            pSourceGallery->OnClickIcon(pItem);
    }

    CZUDPRibbonPanelMenuBar* pMenuBar = m_pParentMenuBar != nullptr ? m_pParentMenuBar : pOwner->GetParentMenuBar();
    if (pMenuBar == nullptr) {
        pOwner->NotifyCommand(FALSE);
        return;
    }
    // Set only when there is an item command id; otherwise GetID would answer 0 for the coming
    // command instead of the gallery's own id.
    if (pOwner->GetItemID() != 0)
        pOwner->SetItemNotifyPending(TRUE);
    // The focus is taken off before the bar closes the popup, while the gallery and its menu
    // button can still be redrawn.
    pOwner->m_bIsFocused = FALSE;
    pOwner->OnSetFocus(FALSE);
    // The bar closes the drop-down: this copy goes with it.
    pMenuBar->OnElementClick(pOwner);
}

BOOL CZUDPRibbonPaletteIcon::FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info)
{
    if (!CZUDPRibbonButton::FillAccessibilityData(pWnd, info))
        return FALSE;
    if (m_pOwner == nullptr)
        return TRUE;
    if (m_nIndex == kMenu) {
        info.m_strName = m_pOwner->GetText();
        info.m_strValue = GetToolTipText();
        info.m_nRole = ROLE_SYSTEM_BUTTONDROPDOWNGRID;
        info.m_nState = STATE_SYSTEM_HASPOPUP;
        info.m_strDefaultAction = "Open";
        // The popup may be recorded at the gallery's own menu button or at this icon, so both are
        // asked before the button is reported as open.
        if (m_pOwner->GetDroppedDownElement() == this || IsDroppedDown()) {
            info.m_nState |= STATE_SYSTEM_PRESSED;
            info.m_strDefaultAction = "Close";
        }
    } else if (m_nIndex == kRowUp || m_nIndex == kRowDown) {
        info.m_strName = m_nIndex == kRowUp ? GalleryText(IDS_ZUDP_RIBBON_GALLERY_ROW_UP, "Row Up")
                                            : GalleryText(IDS_ZUDP_RIBBON_GALLERY_ROW_DOWN, "Row Down");
        info.m_strValue = GetToolTipText();
    } else {
        // An item has no text of its own, so its tooltip serves as its accessible name; an item
        // without a tooltip is reported with an empty name.
        info.m_strName = m_pOwner->GetItemToolTip(m_nIndex);
        int nState = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
        if (IsHighlighted())
            nState |= STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED;
        if (IsChecked())
            nState |= STATE_SYSTEM_CHECKED;
        info.m_nState = nState;
        info.m_nRole = ROLE_SYSTEM_LISTITEM;
        info.m_strDefaultAction = "DoubleClick";
    }
    return TRUE;
}
