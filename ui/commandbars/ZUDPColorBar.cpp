/*
 * Shows a choice of colours as a bar of cells and passes the chosen one on. RebuildButtons turns
 * the colour lists and labels into buttons, CalcSize works out the room they need, and
 * PositionButtons gives them their rectangles. A click or the Return key ends in
 * HandleButtonClick, which hands the colour to the colour button that opened the popup or, without
 * such a button, sends the bar's command to the owner. selectedColor ties these steps together: it
 * decides which cell is marked and whether the preview cell appears, and (COLORREF)-1 in it means
 * the automatic colour. The cells exist only while the bar has a window, so options set earlier
 * take effect in OnCreate.
 */
#include "ui/commandbars/ZUDPColorBar.h"

#include "framework/Archive.h"
#include "framework/win/ColorDialog.h"
#include "framework/win/DC.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPCommandBarsSeams.h"
#include "ui/commandbars/ZUDPFrameLookup.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolBarColorButton.h"
#include "ui/controls/ZUDPColorMenuButton.h"
#include "ui/controls/ZUDPColorSeams.h"
#include "ui/foundation/ZUDPDrawOnGlass.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <cmath>

IMPLEMENT_SERIAL(CZUDPColorBar, CZUDPPopupMenuBar, 1)

BEGIN_MESSAGE_MAP(CZUDPColorBar, CZUDPPopupMenuBar)
    ON_WM_CREATE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_MESSAGE(WM_QUERYNEWPALETTE, &CZUDPColorBar::OnQueryNewPalette)
    ON_MESSAGE(WM_PALETTECHANGED, &CZUDPColorBar::OnPaletteChanged)
END_MESSAGE_MAP()

namespace {

const UINT kColorBarIdlePrompt = 0xE001;  // AFX_IDS_IDLEMESSAGE
// The largest palette an 8-bit display gets from a colour list.
const int kMaxPaletteColors = 100;

// Rounds up, so a partly filled row counts: 20 colours in 8 columns need 3 rows. A divisor of zero
// or less gives 0.
int CeilDiv(int n, int d) { return d > 0 ? (n + d - 1) / d : 0; }

// Null for separators and other buttons that are not colour cells; the loops over m_Buttons rely
// on this to pass over them.
CZUDPToolBarColorButton* ColorButtonOf(CObject* pObject) { return DYNAMIC_DOWNCAST(CZUDPToolBarColorButton, pObject); }

} // namespace

// ---------------------------------------------------------------------------
// Construction

CZUDPColorBar::CZUDPColorBar()
{
    m_bLocked = TRUE;
}

// Null labels become empty strings, and an empty label later means that its cell is not built.
// With dockable off, the grid ignores the docked row and column counts and the bar has no
// non-client area. The colours are copied, so the caller's lists need not outlive the call.
CZUDPColorBar::CZUDPColorBar(const CArray<COLORREF, COLORREF>& colorsIn, COLORREF colorSelected,
                             LPCTSTR lpszAutomaticLabel, LPCTSTR lpszOtherLabel, LPCTSTR lpszDocumentLabel,
                             const CList<COLORREF, COLORREF>& lstDocColors, int nColumns, int nRowsDockHorz,
                             int nColumnsDockVert, COLORREF colorAutomatic, UINT uiCommandID, CWnd* pOwnerControl)
    : columns(nColumns), rowsWhenDockedHorz(nRowsDockHorz), columnsWhenDockedVert(nColumnsDockVert),
      selectedColor(colorSelected), automaticColor(colorAutomatic),
      automaticLabel(lpszAutomaticLabel != nullptr ? lpszAutomaticLabel : ""),
      otherLabel(lpszOtherLabel != nullptr ? lpszOtherLabel : ""),
      documentLabel(lpszDocumentLabel != nullptr ? lpszDocumentLabel : ""), commandId(uiCommandID),
      dockable(FALSE), alwaysShowDocumentColors(TRUE)
{
    // No owning colour control exists in this library: a choice always ends
    // with the bar's command.
    (void)pOwnerControl;
    m_bLocked = TRUE;
    colors.Copy(colorsIn);
    for (POSITION pos = lstDocColors.GetHeadPosition(); pos != nullptr;)
        documentColors.AddTail(lstDocColors.GetNext(pos));
}

// Makes a dockable bar with the colours and labels of src but a command of its own. Its document
// colours take up room only while it floats, unlike those of the constructor above. The palette is
// not taken over: SelectColorPalette builds one for this bar when it is needed.
CZUDPColorBar::CZUDPColorBar(const CZUDPColorBar& src, UINT uiCommandID)
    : columns(src.columns), rowsWhenDockedHorz(src.rowsWhenDockedHorz),
      columnsWhenDockedVert(src.columnsWhenDockedVert), selectedColor(src.selectedColor),
      automaticColor(src.automaticColor), automaticLabel(src.automaticLabel), otherLabel(src.otherLabel),
      documentLabel(src.documentLabel), commandId(uiCommandID), useSystemColorDialog(src.useSystemColorDialog),
      dockable(TRUE), alwaysShowDocumentColors(FALSE)
{
    m_bLocked = TRUE;
    colors.Copy(src.colors);
    for (POSITION pos = src.documentColors.GetHeadPosition(); pos != nullptr;)
        documentColors.AddTail(src.documentColors.GetNext(pos));
}

CZUDPColorBar::~CZUDPColorBar()
{
    palette.DeleteObject();
}

// ---------------------------------------------------------------------------
// Colour lists and palettes

BOOL CZUDPColorBar::BuildPaletteFromColors(const CArray<COLORREF, COLORREF>& colorsIn, CPalette& paletteOut)
{
    // The old palette goes first, so a FALSE return leaves paletteOut empty.
    paletteOut.DeleteObject();
    const int nColors = int(colorsIn.GetSize());
    if (g_uiEnvironment.m_bitsPerPixel != 8 || nColors == 0)
        return FALSE;
    // Colours past the limit get no palette entry: of 150 colours the first 100 are used.
    const int nEntries = nColors < kMaxPaletteColors ? nColors : kMaxPaletteColors;
    CArray<BYTE, BYTE> buffer;
    // LOGPALETTE already contains one entry, so the buffer is one entry larger than needed.
    buffer.SetSize(INT_PTR(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * nEntries));
    LOGPALETTE* pLogPalette = reinterpret_cast<LOGPALETTE*>(buffer.GetData());
    pLogPalette->palVersion = 0x300;
    pLogPalette->palNumEntries = WORD(nEntries);
    for (int i = 0; i < nEntries; ++i) {
        const COLORREF color = colorsIn[i];
        pLogPalette->palPalEntry[i].peRed = GetRValue(color);
        pLogPalette->palPalEntry[i].peGreen = GetGValue(color);
        pLogPalette->palPalEntry[i].peBlue = GetBValue(color);
        pLogPalette->palPalEntry[i].peFlags = 0;
    }
    return paletteOut.CreatePalette(pLogPalette);
}

// A null palette stands for the system's default one. colorsOut is emptied before anything can
// fail, so a failure leaves an empty list and not the previous colours.
void CZUDPColorBar::LoadColorsFromPalette(CPalette* pPalette, CArray<COLORREF, COLORREF>& colorsOut)
{
    HPALETTE hPalette = pPalette != nullptr ? (HPALETTE)*pPalette : (HPALETTE)::GetStockObject(DEFAULT_PALETTE);
    colorsOut.RemoveAll();
    if (hPalette == nullptr)
        return;
    // With no buffer the call returns the number of entries; the second call fills them in, and
    // its own count sets the size of the result.
    const int nEntries = int(::GetPaletteEntries(hPalette, 0, 0, nullptr));
    if (nEntries <= 0)
        return;
    CArray<PALETTEENTRY, const PALETTEENTRY&> entries;
    entries.SetSize(nEntries);
    const int nRead = int(::GetPaletteEntries(hPalette, 0, UINT(nEntries), entries.GetData()));
    colorsOut.SetSize(nRead);
    for (int i = 0; i < nRead; ++i)
        colorsOut[i] = RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue);
}

BOOL CZUDPColorBar::GetColorName(COLORREF color, CString& strName)
{
    return g_colorNames.Lookup(color, strName);
}

// Returns the palette that was selected before, which the caller has to select again after
// drawing; null means that nothing was changed. The bar's palette is built at first use and kept.
// On a display that is not 8-bit it is dropped, so a later return to 8 bits builds a new one.
HPALETTE CZUDPColorBar::SelectColorPalette(CDC* pDC)
{
    if (g_uiEnvironment.m_bitsPerPixel != 8) {
        palette.DeleteObject();
        return nullptr;
    }
    if (palette.GetSafeHandle() == nullptr)
        BuildPaletteFromColors(colors, palette);
    if (palette.GetSafeHandle() == nullptr || pDC == nullptr)
        return nullptr;
    HPALETTE hOld = ::SelectPalette(pDC->GetSafeHdc(), (HPALETTE)palette, FALSE);
    ::RealizePalette(pDC->GetSafeHdc());
    return hOld;
}

// ---------------------------------------------------------------------------
// Options

void CZUDPColorBar::EnableOtherButton(LPCTSTR lpszLabel, BOOL bUseLibraryDialog, BOOL bEnable)
{
    // The flag is stored inverted. A null label or bEnable FALSE empties otherLabel, which removes
    // both the button and its preview cell when the cells are rebuilt.
    useSystemColorDialog = !bUseLibraryDialog;
    otherLabel = bEnable && lpszLabel != nullptr ? CString(lpszLabel) : CString();
    // The cells have to be rebuilt before the layout, which works on the buttons then in the list.
    RebuildButtons();
    UpdateLayout();
}

void CZUDPColorBar::SetHorzMargin(int nMargin)
{
    horzMargin = nMargin;
    UpdateLayout();
}

void CZUDPColorBar::SetVertMargin(int nMargin)
{
    vertMargin = nMargin;
    UpdateLayout();
}

// ---------------------------------------------------------------------------
// Building the cells

void CZUDPColorBar::RebuildButtons()
{
    // Without a window nothing is built; OnCreate calls this again. Each rebuild deletes the old
    // buttons, so a button pointer must not be kept across it.
    if (m_hWnd == nullptr)
        return;
    DeleteAllButtons();
    // The list owns a button once InsertButton accepts it; a refused one has to be deleted here.
    auto add = [this](CZUDPToolbarButton* pButton) {
        if (InsertButton(pButton) < 0)
            delete pButton;
    };
    auto addSeparator = [&add] {
        CZUDPToolbarButton* pSeparator = new CZUDPToolbarButton;
        pSeparator->style = TBBS_SEPARATOR;
        add(pSeparator);
    };

    // Tells whether the automatic cell or a grid cell already shows the selected colour. It keeps
    // a document cell of the same colour from being marked as well, and marks the preview cell
    // when neither matched.
    BOOL bFound = FALSE;
    if (!automaticLabel.IsEmpty()) {
        const BOOL bSelected = selectedColor == (COLORREF)-1;
        add(new CZUDPToolBarColorButton(automaticColor, TRUE, FALSE, automaticLabel, bSelected));
        bFound = bSelected;
    }
    for (INT_PTR i = 0; i < colors.GetSize(); ++i) {
        const BOOL bSelected = colors[i] == selectedColor;
        add(new CZUDPToolBarColorButton(colors[i], FALSE, FALSE, nullptr, bSelected));
        bFound = bFound || bSelected;
    }
    // Document cells are built even when the bar is docked; PositionButtons then leaves them
    // without a rectangle. Floating the bar therefore needs a new layout but no rebuild.
    if (!documentLabel.IsEmpty() && !documentColors.IsEmpty()) {
        addSeparator();
        add(new CZUDPToolBarColorButton(documentLabel, TRUE));
        for (POSITION pos = documentColors.GetHeadPosition(); pos != nullptr;) {
            const COLORREF color = documentColors.GetNext(pos);
            add(new CZUDPToolBarColorButton(color, FALSE, FALSE, nullptr, color == selectedColor && !bFound, TRUE));
        }
    }
    if (!otherLabel.IsEmpty()) {
        addSeparator();
        add(new CZUDPToolBarColorButton((COLORREF)-1, FALSE, TRUE, otherLabel, FALSE));
        // The preview cell shows a selected colour found nowhere else. It must follow the "other"
        // button directly, because PositionButtons places it in the space left at the end of that
        // button's row.
        add(new CZUDPToolBarColorButton(selectedColor, FALSE, FALSE, nullptr, !bFound, FALSE, TRUE));
    }
}

// ---------------------------------------------------------------------------
// Layout and size

BOOL CZUDPColorBar::ShowsDocumentColors() const
{
    return !documentLabel.IsEmpty() && !documentColors.IsEmpty() && (alwaysShowDocumentColors || IsFloating());
}

// A docked bar goes by its docked counts: 40 colours with 2 rows give 20 columns. A horizontal bar
// without a row count falls through to the vertical column count, if there is one. Popups,
// controls and floating bars use columns.
void CZUDPColorBar::GetGridDimensions(BOOL bVertDock, int& nRows, int& nColumns) const
{
    const int n = int(colors.GetSize());
    if (dockable && !IsFloating()) {
        if (!bVertDock && rowsWhenDockedHorz > 0) {
            nRows = rowsWhenDockedHorz;
            nColumns = CeilDiv(n, nRows);
            return;
        }
        if (columnsWhenDockedVert > 0) {
            nColumns = columnsWhenDockedVert;
            nRows = CeilDiv(n, nColumns);
            return;
        }
    }
    // Without a set column count the grid is made nearly square: 20 colours give 4 + 1 = 5 columns
    // and 4 rows. The added 1 also keeps the divisor above zero for an empty list.
    nColumns = columns >= 1 ? columns : int(std::sqrt(double(n))) + 1;
    nRows = CeilDiv(n, nColumns);
}

// Adds up what stands above and below the colour grid. It has to follow the steps of
// PositionButtons, or the last rows would not fit into the size that CalcSize reports.
int CZUDPColorBar::TextRowsHeight(int nColumns) const
{
    int nHeight = 0;
    if (!automaticLabel.IsEmpty())
        nHeight += textRowHeight;
    else if (!otherLabel.IsEmpty())
        nHeight += vertMargin;
    if (!otherLabel.IsEmpty())
        nHeight += textRowHeight;
    if (ShowsDocumentColors())
        nHeight += CeilDiv(int(documentColors.GetCount()), nColumns) * boxSize.cy + vertMargin + textRowHeight + 4;
    return nHeight;
}

// The height depends on the column count, since that sets the number of document rows, so the grid
// is worked out first.
CSize CZUDPColorBar::CalcSize(BOOL bVertDock)
{
    int nRows = 0, nColumns = 0;
    GetGridDimensions(bVertDock, nRows, nColumns);
    return CSize(boxSize.cx * nColumns + 2 * horzMargin,
                 boxSize.cy * nRows + TextRowsHeight(nColumns) + 2 * vertMargin);
}

// Walks the buttons in list order with a running point x, y, so the order in which RebuildButtons
// adds them is the order on screen. Cells wrap at the client width and not at a column count: the
// bar's width has to come from CalcSize for the grid to have the planned columns. A button that
// gets no place ends up with an empty rectangle.
void CZUDPColorBar::PositionButtons()
{
    if (!IsLiveWindow(this))
        return;
    CRect rect;
    GetClientRect(&rect);
    rect.DeflateRect(contentOffset.x + horzMargin, contentOffset.y + vertMargin);
    int x = rect.left, y = rect.top;
    const int cx = boxSize.cx, cy = boxSize.cy;
    // TRUE until a placed cell shows the selected colour. It is settled by the time the "other"
    // button and the preview cell are reached, because they come last in the list.
    BOOL bUnmatched = !(!automaticLabel.IsEmpty() && selectedColor == (COLORREF)-1);
    BOOL bPrevSeparator = FALSE;
    const BOOL bShowDocument = alwaysShowDocumentColors || IsFloating();

    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        CZUDPToolbarButton* pButton = static_cast<CZUDPToolbarButton*>(m_Buttons.GetNext(pos));
        const CRect rectOld = pButton->rect;
        CRect rectNew;
        if (pButton->IsSeparator()) {
            // Of two separators in a row just the first gets a rectangle. An unfinished row of
            // cells is closed before the line is drawn.
            if (!bPrevSeparator) {
                if (x > rect.left) {
                    x = rect.left;
                    y += cy + vertMargin;
                }
                rectNew = CRect(rect.left, y, rect.right, y + 2);
                y += 4;
            }
            bPrevSeparator = TRUE;
        } else {
            bPrevSeparator = FALSE;
            CZUDPToolBarColorButton* pColor = ColorButtonOf(pButton);
            if (pColor == nullptr) {
                // Only colour buttons live on a colour bar.
            } else if (pColor->isDocument && !bShowDocument) {
                // Hidden until the bar floats.
            } else if (pColor->isAutomatic || pColor->isLabel || pColor->isOther) {
                // Text rows start at the left edge, so a row of cells in progress is ended first;
                // at the left edge the step down has already been made.
                if (x > rect.left) {
                    x = rect.left;
                    y += cy + vertMargin;
                }
                const int t = textRowHeight - vertMargin / 2;
                // For an unmatched colour the button stops one cell short of the right edge, and x
                // moves there for the preview cell. The step in y centres that cell on the row:
                // with t = 28 and cells 20 high it sits 4 pixels lower.
                if (pColor->isOther && bUnmatched) {
                    rectNew = CRect(x, y, rect.right - cx, y + t);
                    x = rectNew.right;
                    y += (t - cy) / 2;
                } else {
                    rectNew = CRect(x, y, rect.right, y + t);
                    y += t;
                    x = rect.left;
                }
                if (pColor->isOther)
                    rectNew.DeflateRect(horzMargin / 2, vertMargin / 2);
            } else {
                // A cell that ends exactly at the right edge still fits, which the preview cell
                // relies on: it starts at rect.right - cx.
                if (x + cx > rect.right) {
                    x = rect.left;
                    y += cy;
                }
                // The preview cell keeps an empty rectangle when another cell shows the colour;
                // SetSelectedColor reads its visibility from that rectangle.
                if (!pColor->isPreview || bUnmatched) {
                    rectNew = CRect(x, y, x + cx, y + cy);
                    x += cx;
                }
                if (!pColor->isPreview && pColor->color == selectedColor)
                    bUnmatched = FALSE;
            }
        }
        pButton->rect = rectNew;
        if (rectNew != rectOld)
            pButton->RepositionControl();
    }
    // The tooltips have to follow the new rectangles.
    RebuildTooltips();
}

// Fits the cells to the present client area, the reverse of CalcSize, by trying sizes until
// CalcSize no longer fits or just does. CalcSize is asked with bVertDock TRUE, which keeps
// rowsWhenDockedHorz out of the count.
void CZUDPColorBar::AdjustBoxSize(BOOL bSquare, BOOL bCenter)
{
    if (m_hWnd == nullptr)
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    const int nClientWidth = rectClient.Width(), nClientHeight = rectClient.Height();

    // Height: grow until the next step passes the client height, or shrink
    // until it fits; never below cells of 1 pixel.
    auto fitHeight = [&] {
        textRowHeight = 3 * boxSize.cy / 2;
        if (CalcSize(TRUE).cy <= nClientHeight) {
            for (;;) {
                ++boxSize.cy;
                textRowHeight = 3 * boxSize.cy / 2;
                if (CalcSize(TRUE).cy > nClientHeight) {
                    --boxSize.cy;
                    break;
                }
            }
        } else {
            while (boxSize.cy > 1) {
                --boxSize.cy;
                textRowHeight = 3 * boxSize.cy / 2;
                if (CalcSize(TRUE).cy <= nClientHeight)
                    break;
            }
        }
        textRowHeight = 3 * boxSize.cy / 2;
    };
    // The width does not depend on the cell height, so it can be fitted on its own.
    auto fitWidth = [&] {
        if (CalcSize(TRUE).cx <= nClientWidth) {
            for (;;) {
                ++boxSize.cx;
                if (CalcSize(TRUE).cx > nClientWidth) {
                    --boxSize.cx;
                    break;
                }
            }
        } else {
            while (boxSize.cx > 1) {
                --boxSize.cx;
                if (CalcSize(TRUE).cx <= nClientWidth)
                    break;
            }
        }
    };
    if (boxSize.cy < 1)
        boxSize.cy = 1;
    if (boxSize.cx < 1)
        boxSize.cx = 1;
    fitHeight();
    fitWidth();
    // One pixel is given back in each direction, but no side drops below 1. The 25 of the example
    // above becomes 24.
    if (boxSize.cx > 1)
        --boxSize.cx;
    if (boxSize.cy > 1)
        --boxSize.cy;
    // The smaller side is taken, so the square still fits both ways.
    if (bSquare) {
        const int nSide = boxSize.cx < boxSize.cy ? boxSize.cx : boxSize.cy;
        boxSize = CSize(nSide, nSide);
    }
    textRowHeight = 3 * boxSize.cy / 2;
    // PositionButtons takes contentOffset off both sides, which centres the grid and also narrows
    // the width at which cells wrap. With 5 columns of 20, a client width of 103 and no margins,
    // the offset is 1 and 101 pixels remain: five cells fit and the sixth wraps.
    if (bCenter) {
        const CSize size = CalcSize(TRUE);
        contentOffset = CPoint((nClientWidth - size.cx) / 2, (nClientHeight - size.cy) / 2);
    } else {
        contentOffset = CPoint(0, 0);
    }
    PositionButtons();
}

// ---------------------------------------------------------------------------
// Creation

BOOL CZUDPColorBar::CreatePaletteBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID, CPalette* pPalette, int nColumns,
                                     int nRowsDockHorz, int nColumnsDockVert)
{
    // A bar that already has colours keeps them and its column count; pPalette and nColumns are
    // then not used.
    if (colors.GetSize() == 0) {
        columns = nColumns;
        rowsWhenDockedHorz = 0;
        columnsWhenDockedVert = 0;
        (void)nRowsDockHorz;
        (void)nColumnsDockVert;
        LoadColorsFromPalette(pPalette, colors);
    }
    return CreateBar(pParentWnd, dwStyle, nID);
}

// Sets the bar up as a plain control of pParentWnd. A column count below 1 asks for one that suits
// rect.
BOOL CZUDPColorBar::CreateControl(CWnd* pParentWnd, const CRect& rect, UINT nID, int nColumns, CPalette* pPalette)
{
    EnableLargeIcons(FALSE);
    if (nColumns < 1) {
        const int n = pPalette == nullptr ? 20 : (pPalette->GetEntryCount() > 0 ? pPalette->GetEntryCount() : -1);
        nColumns = -1;
        const int w = rect.Width() - 2 * horzMargin;
        const int h = rect.Height() - 2 * vertMargin;
        // Starts with all colours in one row and takes columns away until the rows become too
        // high, then goes back one. For 20 colours in 200 by 100 pixels, 6 columns give cells of
        // 33 and 3 rows, 99 high; 5 columns give 40 * 4 = 160, so 6 is taken. If no count is too
        // high, -1 remains and GetGridDimensions chooses by the square root.
        for (int c = n; c > 0; --c) {
            const int nSide = w / c;
            if (nSide <= 0)
                continue;
            // n / c rows, as the grid is first guessed; AdjustBoxSize then
            // fits the cells of every row into the control.
            if (nSide * (n / c) > h) {
                nColumns = c + 1;
                break;
            }
        }
    }
    if (!CreatePaletteBar(pParentWnd, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, nID, pPalette, nColumns, 0, 0))
        return FALSE;
    ReplaceBarStyle(GetBarStyle() & 0xFFBFF0FF);
    // The control has to be at its final size before AdjustBoxSize, which reads the client
    // rectangle.
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), FALSE);
    AdjustBoxSize(TRUE, TRUE);
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // HandleButtonClick sends the command to the owner, so the parent receives WM_COMMAND with the
    // control's own ID.
    SetOwner(pParentWnd);
    commandId = nID;
    m_bRouteCommandsViaFrame = FALSE;
    InheritVisualManagerStyle(pParentWnd);
    return TRUE;
}

int CZUDPColorBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CZUDPPopupMenuBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The cells start one pixel larger than a menu image: an image of 16 by 16 gives cells of 17
    // and text rows of 51 / 2 = 25.
    const CSize sizeImage = GetMenuItemImageSize();
    boxSize = CSize(sizeImage.cx + 1, sizeImage.cy + 1);
    m_bTrackMouseFocus = FALSE;
    textRowHeight = 3 * (sizeImage.cy + 1) / 2;
    // The first point at which cells can be built, since RebuildButtons needs the window. It uses
    // the colours, labels and selection set before creation.
    RebuildButtons();
    return 0;
}

void CZUDPColorBar::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    // A popup or control colour bar has no non-client area.
    if (dockable)
        CZUDPPopupMenuBar::OnNcCalcSize(bCalcValidRects, lpncsp);
}

void CZUDPColorBar::OnNcPaint()
{
    if (dockable)
        CZUDPPopupMenuBar::OnNcPaint();
}

// ---------------------------------------------------------------------------
// Painting

void CZUDPColorBar::PaintBar(CDC* pDC)
{
    HPALETTE hOld = SelectColorPalette(pDC);
    CZUDPPopupMenuBar::PaintBar(pDC);
    if (hOld != nullptr && pDC != nullptr)
        ::SelectPalette(pDC->GetSafeHdc(), hOld, FALSE);
}

LRESULT CZUDPColorBar::OnQueryNewPalette(WPARAM wParam, LPARAM lParam)
{
    // The repaint runs SelectColorPalette, which realizes the bar's palette again.
    Invalidate();
    UpdateWindow();
    return DefWindowProc(WM_QUERYNEWPALETTE, wParam, lParam);
}

LRESULT CZUDPColorBar::OnPaletteChanged(WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = DefWindowProc(WM_PALETTECHANGED, wParam, lParam);
    // wParam is the window that caused the change. Repainting for the bar's own change would
    // realize the palette again and could start an endless round of messages.
    if (HWND(wParam) != m_hWnd) {
        Invalidate();
        UpdateWindow();
    }
    return lResult;
}

// ---------------------------------------------------------------------------
// Archive

void CZUDPColorBar::Serialize(CArchive& ar)
{
    CZUDPPopupMenuBar::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(columns) << int32_t(rowsWhenDockedHorz) << int32_t(columnsWhenDockedVert)
           << uint32_t(automaticColor);
        ar << automaticLabel << otherLabel << documentLabel;
        ar << int32_t(dockable) << uint32_t(commandId) << int32_t(useSystemColorDialog);
        ar << int32_t(colors.GetSize());
        for (INT_PTR i = 0; i < colors.GetSize(); ++i)
            ar << uint32_t(colors[i]);
        return;
    }
    // Everything is read into locals first and assigned after the last check, so an exception in
    // this part leaves the bar's own settings as they were.
    int32_t nColumns = 0, nRows = 0, nColumnsVert = 0, nDockable = 0, nSystemDialog = 0;
    uint32_t uAutomatic = 0, uCommand = 0;
    CString strAutomatic, strOther, strDocument;
    ar >> nColumns >> nRows >> nColumnsVert >> uAutomatic;
    // The grid's counts size the bar (cells times the cell size): a damaged
    // count far past any grid is refused, as a bad colour count is.  -1 and
    // 0 mean "not set".
    for (int32_t nCount : {nColumns, nRows, nColumnsVert})
        if (nCount < -1 || nCount > kMaxStoredExtent)
            AfxThrowArchiveException(CArchiveException::badIndex);
    ar >> strAutomatic >> strOther >> strDocument;
    ar >> nDockable >> uCommand >> nSystemDialog;
    CArray<COLORREF, COLORREF> colorsRead;
    ReadColorList(ar, colorsRead);
    columns = nColumns;
    rowsWhenDockedHorz = nRows;
    columnsWhenDockedVert = nColumnsVert;
    automaticColor = COLORREF(uAutomatic);
    automaticLabel = strAutomatic;
    otherLabel = strOther;
    documentLabel = strDocument;
    dockable = nDockable;
    commandId = uCommand;
    useSystemColorDialog = nSystemDialog;
    colors.Copy(colorsRead);
    // A palette built from the old colours would otherwise stay in use; the next paint on an 8-bit
    // display builds one from the new list. The rebuilt buttons have no rectangles yet, so the
    // layout follows.
    palette.DeleteObject();
    RebuildButtons();
    PositionButtons();
}

// ---------------------------------------------------------------------------
// Choosing

CZUDPColorMenuButton* CZUDPColorBar::GetParentColorMenuButton() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    CZUDPPopupMenu* pPopup = DYNAMIC_DOWNCAST(CZUDPPopupMenu, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
    if (pPopup == nullptr)
        return nullptr;
    return DYNAMIC_DOWNCAST(CZUDPColorMenuButton, pPopup->m_pParentBtn);
}

// TRUE means that the click was dealt with, so a disabled cell swallows it, while a label or a
// separator returns FALSE. The colour stays (COLORREF)-1 for the automatic cell. With a parent
// button the choice goes through the popup's dispatch; otherwise the bar updates itself and the
// other buttons of its command, then tells the owner.
BOOL CZUDPColorBar::HandleButtonClick(CZUDPToolbarButton* pButton)
{
    CZUDPToolBarColorButton* pColorButton = ColorButtonOf(pButton);
    if (pColorButton == nullptr || pColorButton->isLabel)
        return FALSE;
    if (pColorButton->style & TBBS_DISABLED)
        return TRUE;
    CZUDPColorMenuButton* pMenuButton = GetParentColorMenuButton();

    COLORREF color = (COLORREF)-1;
    if (pColorButton->isOther) {
        // While the dialog runs the popup chain counts as sending a command:
        // deactivating the application does not close it.
        SetSendingCommand(TRUE);
        if (CZUDPPopupMenu* pPopup = GetPopupMenu()) {
            // The popup is hidden, not closed, so that the bar and its window are still there when
            // the dialog returns.
            pPopup->ShowWindow(SW_HIDE);
            CZUDPPopupMenu::RegisterWithFrame(pPopup->RegistrationFrame(), nullptr);
        }
        InvalidateButton(IndexOfButton(pColorButton));
        UpdateWindow();
        // The dialog is modal: the popup may delete itself (and this bar with
        // it) meanwhile, so only the window handle saved now is asked after.
        const HWND hWndBar = m_hWnd;
        // (COLORREF)-1 is no real colour, so the dialog starts with the automatic one in its
        // place.
        const COLORREF colorInitial = selectedColor == (COLORREF)-1 ? automaticColor : selectedColor;
        COLORREF colorChosen = colorInitial;
        const BOOL bConfirmed = OpenColorDialog(colorInitial, colorChosen);
        // If the bar is gone, no member may be touched, not even to end the sending state, so this
        // test comes before all else.
        if (!IsLiveWindowOf(hWndBar, this))
            return TRUE;
        // The popup's button may have left its toolbar meanwhile (the
        // program removed it, or reset the toolbar): it is asked for again,
        // never taken from before the dialog.
        const BOOL bFromButton = pMenuButton != nullptr;
        pMenuButton = GetParentColorMenuButton();
        // Ended here, once for the confirmed and the cancelled case, before either goes on to
        // close the popup.
        SetSendingCommand(FALSE);
        if (!bConfirmed) {
            // The popup closes through its own dispatch, without a command.
            if (bFromButton)
                DispatchItemCommand(0, nullptr);
            else
                GiveKeysToFrame(this);
            return TRUE;
        }
        color = colorChosen;
        if (bFromButton && pMenuButton == nullptr) {
            // The colour still goes to the command's buttons that are left,
            // and the popup closes with the command.
            g_commandColors.SetAt(commandId, color);
            CObList listButtons;
            CZUDPToolBar::CollectCommandButtons(commandId, listButtons);
            for (POSITION pos = listButtons.GetHeadPosition(); pos != nullptr;) {
                if (CZUDPColorMenuButton* pOther = DYNAMIC_DOWNCAST(CZUDPColorMenuButton, listButtons.GetNext(pos)))
                    pOther->SetColor(color, FALSE);
            }
            DispatchItemCommand(commandId, pColorButton);
            return TRUE;
        }
    } else if (!pColorButton->isAutomatic) {
        color = pColorButton->color;
    }

    if (pMenuButton != nullptr) {
        // The popup's dispatch sends the button's command and closes the
        // popup with this bar: nothing of the bar is touched afterwards.
        pMenuButton->SetColor(color, TRUE);
        DispatchItemCommand(pMenuButton->commandId, pColorButton);
        return TRUE;
    }

    // The owner's handler may destroy the bar while SendMessage runs, so the handle is saved now
    // and compared afterwards.
    const HWND hWndBar = m_hWnd;
    SetSelectedColor(color);
    CObList listButtons;
    CZUDPToolBar::CollectCommandButtons(commandId, listButtons);
    for (POSITION pos = listButtons.GetHeadPosition(); pos != nullptr;) {
        if (CZUDPColorMenuButton* pOther = DYNAMIC_DOWNCAST(CZUDPColorMenuButton, listButtons.GetNext(pos)))
            pOther->SetColor(color, FALSE);
    }
    // Stored before the command is sent, so that a handler looking up the command's colour finds
    // the new one.
    g_commandColors.SetAt(commandId, color);
    CWnd* pOwner = GetOwner();
    if (pOwner == nullptr)
        pOwner = GetParent();
    if (pOwner != nullptr)
        pOwner->SendMessage(WM_COMMAND, commandId, 0);
    // Giving the keys back uses the bar, so it is done only if the bar outlived the command.
    if (IsLiveWindowOf(hWndBar, this))
        GiveKeysToFrame(this);
    return TRUE;
}

// A bar opened by a colour button leaves the dialog to that button; otherwise useSystemColorDialog
// picks one of the two dialogs. On that second path colorChosen is written only after IDOK, so
// cancelling leaves the caller's value alone.
BOOL CZUDPColorBar::OpenColorDialog(COLORREF colorInitial, COLORREF& colorChosen)
{
    if (CZUDPColorMenuButton* pMenuButton = GetParentColorMenuButton())
        return pMenuButton->OpenColorDialog(colorInitial, colorChosen);
    COLORREF color = colorInitial;
    const HWND hWndOwner = m_hWnd;
    const INT_PTR nResult = useSystemColorDialog ? g_colorChooserSeams.systemColorDialog(hWndOwner, colorInitial, &color)
                                                 : g_commandBarsSeams.libraryColorDialog(hWndOwner, colorInitial, &color);
    if (nResult != IDOK)
        return FALSE;
    colorChosen = color;
    return TRUE;
}

// Moves the mark without rebuilding: the buttons stay the same objects and just the cells
// concerned are redrawn. Without a window the colour is merely stored, and RebuildButtons marks
// its cell later.
void CZUDPColorBar::SetSelectedColor(COLORREF color)
{
    if (color == selectedColor)
        return;
    selectedColor = color;
    if (m_hWnd == nullptr)
        return;
    BOOL bPreviewWanted = automaticColor == (COLORREF)-1 || color != (COLORREF)-1;
    BOOL bPreviewShown = FALSE;
    m_iHot = -1;
    int iIndex = 0;
    // iIndex advances in the loop header so that the continue statements below cannot put it out
    // of step with the list.
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr; ++iIndex) {
        CZUDPToolBarColorButton* pColor = ColorButtonOf(m_Buttons.GetNext(pos));
        if (pColor == nullptr || pColor->isLabel || pColor->isOther)
            continue;
        if (pColor->isPreview) {
            pColor->color = color;
            pColor->selected = TRUE;
            InvalidateButton(iIndex);
            // Whether the preview is on screen is read from the rectangle of the last layout.
            bPreviewShown = !pColor->rect.IsRectEmpty();
            continue;
        }
        if (pColor->selected) {
            pColor->selected = FALSE;
            InvalidateButton(iIndex);
        }
        if (pColor->isAutomatic) {
            pColor->selected = color == (COLORREF)-1;
        } else if (pColor->color == color) {
            pColor->selected = TRUE;
            bPreviewWanted = FALSE;
        }
        if (pColor->selected) {
            // The marked cell also becomes the hot one, so Return chooses it in HandleKey.
            m_iHot = iIndex;
            InvalidateButton(iIndex);
        }
    }
    // Showing or hiding the preview changes the width of the "other" button, so the whole bar is
    // laid out again; otherwise the single redraws above are enough.
    if (bPreviewWanted != bPreviewShown) {
        PositionButtons();
        Invalidate();
    }
    UpdateWindow();
}

// ---------------------------------------------------------------------------
// Command update

void CZUDPColorBar::UpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    if (commandId != 0 && commandId != (UINT)-1 && pTarget != nullptr) {
        CZUDPColorCCmdUI state;
        state.m_nID = commandId;
        state.m_pOther = this;
        BOOL bEnabled = FALSE;
        if (state.DoUpdate(pTarget, FALSE)) {
            bEnabled = state.enabledFlag;
        } else if (bDisableIfNoHndler && !state.m_bEnableChanged) {
            int nHandlerInfo = 0;
            bEnabled = pTarget->OnCmdMsg(commandId, CN_COMMAND, &state, &nHandlerInfo);
        }
        // Only a change of state touches the cells and repaints; repeated updates with the same
        // answer cost no redraw.
        if (bEnabled != enabled) {
            enabled = bEnabled;
            for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
                if (CZUDPToolBarColorButton* pColor = ColorButtonOf(m_Buttons.GetNext(pos))) {
                    if (enabled)
                        pColor->style &= ~UINT(TBBS_DISABLED);
                    else
                        pColor->style |= TBBS_DISABLED;
                }
            }
            if (m_hWnd != nullptr) {
                Invalidate();
                UpdateWindow();
            }
        }
    }
    CZUDPPopupMenuBar::UpdateCmdUI(pTarget, bDisableIfNoHndler);
}

// ---------------------------------------------------------------------------
// Keys, tooltips, prompts

BOOL CZUDPColorBar::HandleKey(UINT nChar)
{
    if (nChar == VK_RETURN) {
        if (CZUDPToolbarButton* pHot = GetButtonAt(m_iHot)) {
            // The prompt is reset before the click, because the click can close the popup and
            // destroy the bar. The base class's method is named because the bar's own one ignores
            // the ID it is given.
            CZUDPToolBar::ShowCommandMessageString(kColorBarIdlePrompt);
            HandleButtonClick(pHot);
            return TRUE;
        }
    }
    return CZUDPPopupMenuBar::HandleKey(nChar);
}

BOOL CZUDPColorBar::PreTranslateMessage(MSG* pMsg) { return CZUDPToolBar::PreTranslateMessage(pMsg); }

void CZUDPColorBar::SetHotButton(int iButton) { CZUDPPopupMenuBar::SetHotButton(iButton); }

// The cells have no commands of their own, so the prompt shown is that of the bar's command
// whichever cell is meant; -1 gives the idle text.
void CZUDPColorBar::ShowCommandMessageString(UINT uiCmdId)
{
    (void)uiCmdId;
    if (m_hWnd == nullptr)
        return;
    CWnd* pTarget = GetOwner();
    if (pTarget == nullptr)
        pTarget = GetParent();
    if (pTarget != nullptr)
        pTarget->SendMessage(WM_SETMESSAGESTRING, commandId == (UINT)-1 ? kColorBarIdlePrompt : commandId);
}

// The result is the button index plus one, so the first cell gives 1, and uId carries the same
// number. Anything but a colour cell gives -1, as does a cell without tooltip data when pTI is
// passed.
INT_PTR CZUDPColorBar::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const
{
    CZUDPColorBar* pThis = const_cast<CZUDPColorBar*>(this);
    const int iHit = pThis->HitTest(point);
    CZUDPToolBarColorButton* pColor = ColorButtonOf(GetButtonAt(iHit));
    if (pColor == nullptr)
        return -1;
    if (pTI != nullptr) {
        if (!pColor->FillToolInfo(pThis, pTI))
            return -1;
        pTI->rect = pColor->rect;
        pTI->uId = UINT_PTR(iHit) + 1;
        pTI->hwnd = m_hWnd;
    }
    return INT_PTR(iHit) + 1;
}

// ---------------------------------------------------------------------------
// Mouse

BOOL CZUDPColorBar::IgnoresMouse() const { return g_customizeMode && !mouseInCustomizeMode; }

void CZUDPColorBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A press on a cell starts nothing: the release chooses it.
    if (IgnoresMouse() || HitTest(point) >= 0)
        return;
    CZUDPToolBar::OnLButtonDown(nFlags, point);
}

void CZUDPColorBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (IgnoresMouse())
        return;
    const int iHit = HitTest(point);
    // Since the press on a cell recorded nothing, the cell under the release is made the captured
    // one, and the base class then treats it as clicked. Pressing on one cell and letting go on
    // another therefore chooses the second.
    if (iHit >= 0)
        m_iButtonCapture = iHit;
    CZUDPToolBar::OnLButtonUp(nFlags, point);
}

void CZUDPColorBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (IgnoresMouse())
        return;
    CZUDPToolBar::OnLButtonDblClk(nFlags, point);
}

void CZUDPColorBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (IgnoresMouse())
        return;
    CZUDPToolBar::OnMouseMove(nFlags, point);
}

void CZUDPColorBar::OnMouseLeave() { CZUDPToolBar::OnMouseLeave(); }

// Reads a count and that many 32-bit colours, as Serialize writes them. A negative count raises an
// archive exception.
void CZUDPColorBar::ReadColorList(CArchive& ar, CArray<COLORREF, COLORREF>& colorsOut)
{
    int32_t nCount = 0;
    ar >> nCount;
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // The count comes from the archive, so it is checked against the size of its items before
    // SetSize allocates memory for it.
    ar.CheckCount(ULONGLONG(nCount), sizeof(uint32_t));
    colorsOut.SetSize(nCount);
    for (int32_t i = 0; i < nCount; ++i) {
        uint32_t uColor = 0;
        ar >> uColor;
        colorsOut[i] = COLORREF(uColor);
    }
}
