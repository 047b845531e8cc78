/*
 * Composes the clock pictures once and paints them from a faster copy. Initialize cuts both
 * bitmaps into cells, lays a minute overlay on an hour face for each five-minute step and puts the
 * finished strip into m_ImageList. The drawing calls run it first, so callers need no set-up call.
 * DrawTime passes on to DrawIcon, which picks the index; CopyPicture fills that picture's cell in
 * a memory strip on first use, and two blits bring it to the target. Where no copy can be made,
 * the image list draws directly.
 */
#include "ui/planner/ZUDPPlannerClockIcons.h"

#include "framework/win/DC.h"
#include "res/ui/planner.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPPngImage.h"

IMPLEMENT_DYNCREATE(CZUDPPlannerClockIcons, CObject)

namespace {

// A bitmap of the library and a plain image list of its cells (no mask:
// the pictures are composed with raster operations).
BOOL LoadCells(UINT nBitmapID, int nCells, CImageList& cells, int& cx, int& cy)
{
    CBitmap bitmap;
    {
        // The braces end the life of resources as soon as the bitmap is loaded, on the failing
        // return as well.
        CZUDPLocalResource resources;
        if (!bitmap.LoadBitmap(nBitmapID))
            return FALSE;
    }
    BITMAP info = {};
    if (bitmap.GetBitmap(&info) == 0)
        return FALSE;
    // Zero marks the first call, for the faces: a strip 768 pixels wide gives cells 16 wide. The
    // second call gets that size passed in, so the overlays are cut to match.
    if (cx == 0) {
        cx = info.bmWidth / CZUDPPlannerClockIcons::kFaceCells;
        cy = info.bmHeight;
    }
    if (cx <= 0 || cy <= 0 || !cells.Create(cx, cy, 0, nCells, 0))
        return FALSE;
    cells.Add(&bitmap, static_cast<CBitmap*>(nullptr));
    return cells.GetSafeHandle() != nullptr;
}

} // namespace

CZUDPPlannerClockIcons::CZUDPPlannerClockIcons()
    : m_nFacesBitmapID(IDB_ZUDP_PLANNER_CLOCK_FACES), m_nMinutesBitmapID(IDB_ZUDP_PLANNER_CLOCK_MINUTES)
{
}

CZUDPPlannerClockIcons::~CZUDPPlannerClockIcons() { ForgetCopies(); }

void CZUDPPlannerClockIcons::ForgetCopies()
{
    // The order matters: a bitmap cannot be deleted while it is selected in a DC, so the old one
    // goes back first.
    if (m_hCopyDC != nullptr) {
        ::SelectObject(m_hCopyDC, m_hCopyOld);
        ::DeleteDC(m_hCopyDC);
    }
    if (m_hCopyBitmap != nullptr)
        ::DeleteObject(m_hCopyBitmap);
    m_hCopyDC = nullptr;
    m_hCopyBitmap = nullptr;
    m_hCopyOld = nullptr;
    m_hCopySource = nullptr;
    m_copied.clear();
}

BOOL CZUDPPlannerClockIcons::CopyPicture(HDC hdcLike, int index)
{
    // Printers and metafiles get the image list's own drawing.
    if (::GetDeviceCaps(hdcLike, TECHNOLOGY) != DT_RASDISPLAY)
        return FALSE;
    HIMAGELIST images = m_ImageList.GetSafeHandle();
    // Copies made from another image list would show the wrong pictures.
    if (images != m_hCopySource)
        ForgetCopies();
    if (m_hCopyDC == nullptr) {
        const int count = ImageList_GetImageCount(images);
        if (count <= 0 || m_nIconWidth <= 0 || m_nIconHeight <= 0)
            return FALSE;
        m_hCopyDC = ::CreateCompatibleDC(nullptr);
        if (m_hCopyDC == nullptr)
            return FALSE;
        LPVOID bits = nullptr;
        m_hCopyBitmap = CZUDPDrawManager::Create32BitDibSection(CSize(count * m_nIconWidth, -2 * m_nIconHeight), &bits);
        // With the DC cleared the next call starts afresh, and DrawIcon uses the image list
        // meanwhile.
        if (m_hCopyBitmap == nullptr) {
            ::DeleteDC(m_hCopyDC);
            m_hCopyDC = nullptr;
            return FALSE;
        }
        m_hCopyOld = ::SelectObject(m_hCopyDC, m_hCopyBitmap);
        m_hCopySource = images;
        m_copied.assign(size_t(count), false);
    }
    if (index < 0 || size_t(index) >= m_copied.size())
        return FALSE;
    // Drawn on black, the transparent pixels stay 0 in the colours, while the mask goes into the
    // lower half of the strip. A cell is filled once, so a paint pays only for times not shown
    // before.
    if (!m_copied[size_t(index)]) {
        const int x = index * m_nIconWidth;
        const RECT colours = {x, 0, x + m_nIconWidth, m_nIconHeight};
        const RECT mask = {x, m_nIconHeight, x + m_nIconWidth, 2 * m_nIconHeight};
        ::FillRect(m_hCopyDC, &colours, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::FillRect(m_hCopyDC, &mask, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ImageList_Draw(images, index, m_hCopyDC, x, 0, ILD_NORMAL);
        ImageList_Draw(images, index, m_hCopyDC, x, m_nIconHeight, ILD_MASK);
        m_copied[size_t(index)] = true;
    }
    return TRUE;
}

BOOL CZUDPPlannerClockIcons::Initialize()
{
    if (m_bInitialized)
        return TRUE;
    // The cell size comes from the faces: 48 cells in a row.
    int cx = 0, cy = 0;
    CImageList faces, minutes;
    if (!LoadCells(m_nFacesBitmapID, kFaceCells, faces, cx, cy))
        return FALSE;
    if (!LoadCells(m_nMinutesBitmapID, kOverlayCells, minutes, cx, cy))
        return FALSE;

    HDC screen = ::GetDC(nullptr);
    if (screen == nullptr)
        return FALSE;
    HDC memory = ::CreateCompatibleDC(screen);
    // Made to match the screen, since a fresh memory DC holds a monochrome bitmap and one made to
    // match that would lose the colours.
    HBITMAP composed = memory != nullptr ? ::CreateCompatibleBitmap(screen, kImageCount * cx, cy) : nullptr;
    if (composed != nullptr) {
        HGDIOBJ old = ::SelectObject(memory, composed);
        for (int hour = 0; hour < 24; ++hour) {
            for (int step = 0; step < 12; ++step) {
                const int x = (hour * 12 + step) * cx;
                // The hour hand moves half-way on from minute 25.
                ImageList_Draw(faces, hour * 2 + (step >= 5 ? 1 : 0), memory, x, 0, ILD_IMAGE);
                IMAGELISTDRAWPARAMS params = {};
                params.cbSize = sizeof params;
                params.himl = minutes;
                // For 14:35, step 7, the picture is 14 x 12 + 7 = 175, the face 14 x 2 + 1 = 29
                // and the overlay 7 + 12 = 19.
                params.i = step + (hour < 12 ? 0 : 12);
                params.hdcDst = memory;
                params.x = x;
                params.y = 0;
                params.cx = cx;
                params.cy = cy;
                params.rgbBk = CLR_DEFAULT;
                params.rgbFg = CLR_DEFAULT;
                params.fStyle = ILD_IMAGE | ILD_ROP;
                // AND keeps the face where the overlay is white, OR where it is black.
                params.dwRop = hour < 12 ? SRCAND : SRCPAINT;
                ImageList_DrawIndirect(&params);
            }
        }
        ::SelectObject(memory, old);
    }
    if (memory != nullptr)
        ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    if (composed == nullptr)
        return FALSE;

    CBitmap pictures;
    pictures.Attach(composed);
    m_ImageList.DeleteImageList();
    if (m_ImageList.Create(cx, cy, ILC_MASK, kImageCount, 0)) {
        // White pixels of the finished pictures become transparent.
        m_ImageList.Add(&pictures, RGB(255, 255, 255));
        m_nIconWidth = cx;
        m_nIconHeight = cy;
        m_bInitialized = TRUE;
    }
    return m_bInitialized;
}

void CZUDPPlannerClockIcons::DrawIcon(CDC* pDC, const CPoint& point, int nHour, int nMinute)
{
    Initialize();
    if (nHour < 0 || nHour > 23 || nMinute < 0 || nMinute > 59 || pDC == nullptr || pDC->GetSafeHdc() == nullptr)
        return;
    const int index = ImageIndex(nHour, nMinute);
    if (index < 0 || index >= m_ImageList.GetImageCount())
        return;
    HDC hdc = pDC->GetSafeHdc();
    if (!CopyPicture(hdc, index)) {
        ImageList_Draw(m_ImageList, index, hdc, point.x, point.y, ILD_NORMAL);
        return;
    }
    // On a transparent pixel AND with white and OR with black both leave the target as it was; on
    // the others AND with black clears it and OR puts the colour in. The blits cannot change
    // places.
    const int x = index * m_nIconWidth;
    ::BitBlt(hdc, point.x, point.y, m_nIconWidth, m_nIconHeight, m_hCopyDC, x, m_nIconHeight, SRCAND);
    ::BitBlt(hdc, point.x, point.y, m_nIconWidth, m_nIconHeight, m_hCopyDC, x, 0, SRCPAINT);
}

void CZUDPPlannerClockIcons::DrawTime(CDC* pDC, const CPoint& point, const COleDateTime& time)
{
    Initialize();
    if (m_ImageList.GetSafeHandle() == nullptr || pDC == nullptr || pDC->GetSafeHdc() == nullptr)
        return;
    // An invalid date reads hour and minute -1, which DrawIcon skips.
    DrawIcon(pDC, point, time.GetHour(), time.GetMinute());
}

CSize CZUDPPlannerClockIcons::GetIconSize()
{
    Initialize();
    return m_bInitialized ? CSize(m_nIconWidth, m_nIconHeight) : CSize(0, 0);
}
