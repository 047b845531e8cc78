/*
 * Shows the docking guides while a pane or floating frame is dragged: four markers at the sides of
 * the dock site, a group of five that moves over a pane, and a preview of the place. The dock
 * manager gets the guides on demand, sets the outer rectangle and then shows them; mouse moves are
 * hit-tested against marker regions, and the hit index in m_nMarker gates the plain preview.
 * Pictures, colours and group sizes come from the shared g_smartDockingParams, which central
 * markers also write to. Windows use per-pixel alpha, a colour key or a window region.
 */
#include "ui/docking/ZUDPSmartDockingManager.h"

#include "framework/win/BarStyles.h"
#include "framework/win/DC.h"
#include "framework/win/WindowHelpers.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPColorArithmetic.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPMemDC.h"
#include "ui/foundation/ZUDPPngImage.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <cstring>
#include <vector>

// The runtime classes let CZUDPSmartDockingManager::Create build markers and the group from a
// CRuntimeClass its caller passes. The manager has type information only, so CreateObject cannot
// make one.
IMPLEMENT_DYNCREATE(CZUDPSmartDockingMarker, CObject)
IMPLEMENT_DYNCREATE(CZUDPSDCentralGroupMarker, CZUDPSmartDockingMarker)
IMPLEMENT_DYNCREATE(CZUDPSDCentralGroup, CObject)
IMPLEMENT_DYNAMIC(CZUDPSmartDockingManager, CObject)

namespace {

// The highlighted border and outline of the flat look.
const COLORREF kGuideHighlightColour = RGB(0x41, 0x70, 0xCA);
// The placement preview's colour when the caption colour is not asked for.
const COLORREF kGuidePreviewColour = RGB(0x2F, 0x67, 0xBE);
// Marker bitmaps by kind (left, right, top, bottom, centre).
const UINT kGuideFlatIds[5] = {17035, 17037, 17033, 17034, 17036};
const UINT kGuideAlphaIds[5] = {17127, 17129, 17125, 17126, 17128};
// Same order of kinds as kGuideAlphaIds, because InitImages reads both tables with one index.
const UINT kGuideAlphaHotIds[5] = {17132, 17134, 17130, 17131, 17133};
const UINT kGuideAlphaGroupId = 17135;
// Side markers keep this far from the edges of the dock site.
const int kGuideSideMargin = 16;
// Alpha of a marker that is not highlighted, in alpha drawing.
const BYTE kGuideDimAlpha = 192;

// Halves rounded down, also for negative screen coordinates.
int GuideHalf(int n) { return n >= 0 ? n / 2 : -((-n + 1) / 2); }

// Chooses between per-pixel alpha and a colour key. The side markers, the central markers and the
// group each ask with their own theme, and the answers have to agree for one look.
BOOL GuideAlphaDrawing(int nTheme) { return g_smartDockingParams.m_bIsAlphaMarkers || nTheme == 2; }

// The two grey lines along the inner edge of a flat marker's frame.
void DrawMarkerShade(HDC hdc, CRect rect, BOOL bVertical)
{
    // The rectangle is a copy, so the caller's box is unchanged. Deflating by one keeps the lines
    // off the border: for a frame starting at x = 0 the vertical lines stand at x = 1 and x = 2.
    rect.DeflateRect(1, 1);
    static const COLORREF colours[2] = {RGB(0xC6, 0xC6, 0xC6), RGB(0xCE, 0xCE, 0xCE)};
    for (int i = 0; i < 2; ++i) {
        HPEN hPen = ::CreatePen(PS_SOLID, 1, colours[i]);
        HGDIOBJ hOld = ::SelectObject(hdc, hPen);
        if (bVertical) {
            ::MoveToEx(hdc, rect.left + i, rect.top, nullptr);
            ::LineTo(hdc, rect.left + i, rect.bottom);
        } else {
            ::MoveToEx(hdc, rect.left, rect.top + i, nullptr);
            ::LineTo(hdc, rect.right, rect.top + i);
        }
        ::SelectObject(hdc, hOld);
        ::DeleteObject(hPen);
    }
}

// Pushes a premultiplied 32-bit picture of the window's size into a
// layered window.
void PushLayered(HWND hWnd, HDC hdcSource, CSize size, BYTE nAlpha)
{
    // AC_SRC_ALPHA takes the source as premultiplied, and nAlpha scales the whole picture on top
    // of that: 192 shows an opaque pixel at 192/255, about three quarters.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, nAlpha, AC_SRC_ALPHA};
    POINT ptSource = {0, 0};
    SIZE sz = {size.cx, size.cy};
    // The null destination point leaves the window where AdjustPos put it; this call changes only
    // size and picture.
    g_uiEnvironment.UpdateLayered(hWnd, nullptr, nullptr, &sz, hdcSource, &ptSource, 0, &blend, ULW_ALPHA);
}

}  // namespace

// The order of the tests is the precedence. A supplied picture for the first marker kind gives 0
// and thereby rules out the built-in pictures, then the global variant applies if its mode bit is
// set, and the visual manager decides last.
int GetSmartDockingTheme()
{
    if (g_smartDockingParams.m_uiMarkerBmpResID[0] != 0)
        return 0;
    if ((g_globalDockMode & 128) != 0 && g_smartDockingVariant != 0)
        return g_smartDockingVariant;
    return CZUDPVisualManager::GetActiveManager()->GetSmartDockingStyle();
}

// The low two bits pick the side, so a central arrow shares the entry of the side marker four
// below it: 2 and 6 both give the top. The centre and an index out of range give 0, which matches
// no alignment.
DWORD GetSmartDockingMarkerSide(int nIndex)
{
    static const DWORD sides[4] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM};
    return nIndex >= 0 && nIndex < kGuideCentre ? sides[nIndex & 3] : 0;
}

// Registered on first use and kept. CS_SAVEBITS lets the system restore the screen under a small
// popup when it hides, so the windows below need not repaint.
CString GetSmartDockingWndClass()
{
    static CString s_strClass;
    if (s_strClass.IsEmpty())
        s_strClass = AfxRegisterWndClass(CS_OWNDC | CS_SAVEBITS);
    return s_strClass;
}

CString GetPlaceMarkerWndClass()
{
    static CString s_strClass;
    if (s_strClass.IsEmpty())
        s_strClass = AfxRegisterWndClass(0);
    return s_strClass;
}

// ---------------------------------------------------------------------------
// The side marker's window

BOOL CZUDPMarkerBmpWnd::Create(const CRect& rect, HBITMAP hBitmap, HRGN hRgn, CWnd* pOwner, BOOL bBorder,
                               BOOL bVertical)
{
    // What DrawMarker reads is stored before the window exists, so that a first paint finds it
    // ready. The bitmap is borrowed from the marker's image, and nothing here deletes it.
    m_hBitmap = hBitmap;
    m_bBorder = bBorder;
    m_bVertical = bVertical;
    COLORREF clrFace = 0;
    CZUDPVisualManager::GetActiveManager()->GetSmartDockingColors(clrFace, m_clrBorder);
    if (!CreateEx(0, GetSmartDockingWndClass(), "", WS_POPUP, rect, pOwner, 0))
        return FALSE;
    // After a successful SetWindowRgn the system owns the region. When CreateEx fails this line is
    // not reached, so the region still belongs to the caller, who must delete it.
    if (hRgn != nullptr)
        SetWindowRgn(hRgn, FALSE);
    return TRUE;
}

// With bRedraw FALSE the bitmap is only noted; the marker then calls Highlight, which redraws once
// for both the new picture and the new state.
void CZUDPMarkerBmpWnd::SetBitmap(HBITMAP hBitmap, BOOL bRedraw)
{
    m_hBitmap = hBitmap;
    if (!bRedraw || !IsLiveWindow(this))
        return;
    Invalidate(FALSE);
    UpdateLayeredImage();
}

// Invalidate serves the colour-key and region windows through WM_PAINT. UpdateLayeredImage serves
// the alpha windows and returns at once for the others.
void CZUDPMarkerBmpWnd::Highlight(BOOL bHighlight)
{
    m_bHighlighted = bHighlight;
    if (!IsLiveWindow(this))
        return;
    Invalidate(FALSE);
    UpdateLayeredImage();
}

void CZUDPMarkerBmpWnd::DrawMarker(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    if (m_hBitmap != nullptr)
        ::DrawState(pDC->GetSafeHdc(), nullptr, nullptr, LPARAM(m_hBitmap), 0, 0, 0, rect.Width(), rect.Height(),
                    DST_BITMAP);
    // The frame is drawn over the picture, so the picture has to come first. The alpha look has no
    // frame: there a highlight shows through the picture and its opacity.
    if (m_bBorder && m_nTheme != 2) {
        CBrush brush(m_bHighlighted ? kGuideHighlightColour : m_clrBorder);
        pDC->FrameRect(&rect, &brush);
        DrawMarkerShade(pDC->GetSafeHdc(), rect, m_bVertical);
    }
}

// Hands the picture to the system for an alpha window, which gets its contents this way and not
// through WM_PAINT. Without a bitmap or with an empty client area there is nothing to push.
void CZUDPMarkerBmpWnd::UpdateLayeredImage()
{
    if (!m_bAlpha || !IsLiveWindow(this) || m_hBitmap == nullptr)
        return;
    CRect rect;
    GetClientRect(&rect);
    if (rect.IsRectEmpty())
        return;
    HDC hdcSource = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOldSource = ::SelectObject(hdcSource, m_hBitmap);
    DIBSECTION ds;
    // GetObject fills a whole DIBSECTION only for a DIB section; a device-dependent bitmap returns
    // a smaller size. Both the size and the 32-bit depth are therefore needed before the bits
    // count as having alpha.
    const BOOL bAlphaBits = ::GetObject(m_hBitmap, sizeof(ds), &ds) == sizeof(ds) && ds.dsBm.bmBitsPixel == 32;
    if (bAlphaBits) {
        // The marker image is premultiplied already: pushed as it is.
        PushLayered(m_hWnd, hdcSource, rect.Size(), m_bHighlighted ? 255 : kGuideDimAlpha);
    } else {
        LPVOID pBits = nullptr;
        HBITMAP hDib = CZUDPDrawManager::Create32BitDibSection(rect.Size(), &pBits);
        if (hDib != nullptr) {
            HDC hdcDib = ::CreateCompatibleDC(nullptr);
            HGDIOBJ hOldDib = ::SelectObject(hdcDib, hDib);
            ::DrawState(hdcDib, nullptr, nullptr, LPARAM(m_hBitmap), 0, 0, 0, rect.Width(), rect.Height(),
                        DST_BITMAP);
            ::GdiFlush();
            // A picture without alpha: opaque but for the colour key.
            const COLORREF clrKey = g_smartDockingParams.m_clrTransparent;
            // A COLORREF holds red in its low byte, but a 32-bit DIB pixel holds blue there, so
            // the key is turned round before comparing: RGB(0x41, 0x70, 0xCA) is 0x00CA7041 as a
            // COLORREF and 0x004170CA here.
            const DWORD key = (DWORD(GetRValue(clrKey)) << 16) | (DWORD(GetGValue(clrKey)) << 8) | GetBValue(clrKey);
            auto* pPixel = static_cast<DWORD*>(pBits);
            // The comparison masks the top byte, because its content is not part of the colour.
            // Key pixels become fully transparent; the rest get alpha 255, at which a
            // premultiplied colour equals the plain one.
            for (int i = 0, n = rect.Width() * rect.Height(); i < n; ++i)
                pPixel[i] = (pPixel[i] & 0x00FFFFFF) == key ? 0 : (pPixel[i] | 0xFF000000);
            PushLayered(m_hWnd, hdcDib, rect.Size(), m_bHighlighted ? 255 : kGuideDimAlpha);
            ::SelectObject(hdcDib, hOldDib);
            ::DeleteDC(hdcDib);
            ::DeleteObject(hDib);
        }
    }
    ::SelectObject(hdcSource, hOldSource);
    ::DeleteDC(hdcSource);
}

LRESULT CZUDPMarkerBmpWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        CPaintDC dc(this);
        DrawMarker(&dc);
        return 0;
    }
    case WM_PRINTCLIENT:
        DrawMarker(CDC::FromHandle(HDC(wParam)));
        return 0;
    case WM_ERASEBKGND:
        // Reported as erased, since DrawMarker covers the client area itself and a separate erase
        // would flicker.
        return TRUE;
    // Swallowed, so that a close request cannot destroy the window behind the marker that owns it;
    // it goes through Destroy.
    case WM_CLOSE:
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Side markers

CZUDPSmartDockingMarker::~CZUDPSmartDockingMarker() { CZUDPSmartDockingMarker::Destroy(); }

// Loads one bitmap as a single picture instead of a strip of tool images. bLight asks for the
// light variant that ShownBitmap prefers. On FALSE the image set holds nothing usable, and the
// IsEmpty tests in drawing cover that case.
BOOL CZUDPSmartDockingMarker::LoadMarkerImage(CZUDPToolBarImages& images, UINT uiID, BOOL bLight, COLORREF clrKey)
{
    CZUDPLocalResource resources;
    images.SetMapTo3DColors(FALSE);
    images.SetLightForAllDepths(bLight);
    if (!images.LoadFromResourceId(uiID))
        return FALSE;
    images.UseWholeBitmapAsImage();
    images.SetTransparentColor(clrKey);
    return TRUE;
}

// The bitmap is loaded only to trace its outline, all pixels but the key colour, and is deleted at
// once. The caller owns the returned region; both callers attach it to m_rgnShape.
HRGN CZUDPSmartDockingMarker::ShapeOfBitmap(UINT uiID, COLORREF clrKey)
{
    HBITMAP hBitmap = nullptr;
    if (uiID != 0) {
        CZUDPLocalResource resources;
        hBitmap = HBITMAP(::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(uiID), IMAGE_BITMAP, 0, 0,
                                       LR_CREATEDIBSECTION));
    }
    HRGN hRgn = hBitmap != nullptr ? CZUDPToolBarImages::RegionFromBitmap(hBitmap, clrKey) : nullptr;
    if (hBitmap != nullptr)
        ::DeleteObject(hBitmap);
    // A bitmap that cannot be loaded gives an empty shape, never hit.
    return hRgn != nullptr ? hRgn : ::CreateRectRgn(0, 0, 0, 0);
}

// The picture for the state without highlight: the light variant if one was made, else the plain
// image.
HBITMAP CZUDPSmartDockingMarker::ShownBitmap() const
{
    return m_Image.GetLightBitmap() != nullptr ? m_Image.GetLightBitmap() : m_Image.GetImageBitmap();
}

// Picks and loads the pictures for this marker's kind. It expects m_nIndex to be set, and it
// leaves m_nTheme, m_bDefaultImages and m_uiShapeID for the creation code to use.
void CZUDPSmartDockingMarker::InitImages(const CZUDPSmartDockingParams& params)
{
    m_Image.RemoveAllImages();
    m_ImageHot.RemoveAllImages();
    m_Image.SetLightPercentage(-1);

    const int nKind = KindOfIndex(m_nIndex);
    UINT uiID = params.m_uiMarkerBmpResID[nKind];
    UINT uiHotID = params.m_uiMarkerLightBmpResID[nKind];
    m_bDefaultImages = uiID == 0;
    m_nTheme = GetSmartDockingTheme();
    // Built-in pictures are used when none is supplied for this kind. Only the alpha look brings
    // its own highlighted picture. With a theme other than 1 or 2 the id stays 0: no image is
    // loaded and the shape is empty.
    if (m_bDefaultImages) {
        if (m_nTheme == 1) {
            uiID = kGuideFlatIds[nKind];
        } else if (m_nTheme == 2) {
            uiID = kGuideAlphaIds[nKind];
            uiHotID = kGuideAlphaHotIds[nKind];
        }
    }
    m_uiShapeID = uiID;
    // The light variant is made only when there is no separate highlighted picture; the two states
    // would look alike otherwise.
    if (uiID != 0)
        LoadMarkerImage(m_Image, uiID, uiHotID == 0, params.m_clrTransparent);
    if (uiID != 0 && uiHotID != 0)
        LoadMarkerImage(m_ImageHot, uiHotID, FALSE, params.m_clrTransparent);
    // Only supplied pictures are retinted, and only when both tones are given; -1 stands for a
    // tone not given. The highlighted picture keeps its own colours.
    if (!m_bDefaultImages && params.m_clrToneSource != (COLORREF)-1 && params.m_clrToneTarget != (COLORREF)-1)
        m_Image.RetintByHue(params.m_clrToneSource, params.m_clrToneTarget);

    // A marker whose window already exists gets the new picture without an immediate redraw. The
    // colour key is set again because the parameters may hold another one.
    if (IsLiveWindow(&m_wndBmp)) {
        m_wndBmp.SetBitmap(ShownBitmap(), FALSE);
        if (!GuideAlphaDrawing(m_nTheme))
            g_uiEnvironment.SetLayeredAttributes(m_wndBmp.m_hWnd, params.m_clrTransparent, 0, LWA_COLORKEY);
    }
}

// Builds the images first, then the shape, then a window just large enough for the shape. The
// window stays hidden at the screen origin until AdjustPos and Show are called.
void CZUDPSmartDockingMarker::Create(int nSideIndex, CWnd* pOwner)
{
    CZUDPSmartDockingParams& params = g_smartDockingParams;
    m_nIndex = nSideIndex;
    InitImages(params);
    m_bAlpha = GuideAlphaDrawing(m_nTheme);

    m_rgnShape.DeleteObject();
    m_rgnShape.Attach(ShapeOfBitmap(m_uiShapeID, params.m_clrTransparent));
    m_rgnShape.GetRgnBox(&m_rectShapeBounds);
    m_nWidth = m_rectShapeBounds.Width();
    m_nHeight = m_rectShapeBounds.Height();

    const BOOL bVertical = m_nIndex == kGuideSideTop || m_nIndex == kGuideSideBottom;
    m_wndBmp.m_nTheme = m_nTheme;
    m_wndBmp.m_bAlpha = m_bAlpha;
    // The size runs from 0 to the shape's right and bottom edges, so window coordinates equal
    // bitmap coordinates. IsPtIn relies on this when it tests a point against the shape.
    const CRect rect(0, 0, m_rectShapeBounds.right, m_rectShapeBounds.bottom);
    // A layered window needs no region, as its transparent parts come from the colour key or the
    // alpha channel. Without layering the window itself is cut to the marker's shape.
    if (g_uiEnvironment.m_layeredWindowsAvailable) {
        if (!m_wndBmp.Create(rect, ShownBitmap(), nullptr, pOwner, m_bDefaultImages, bVertical))
            return;
        // The layered style has to be on before attributes or a picture can be set. The two ways
        // exclude each other on one window: once attributes are set, the system refuses
        // UpdateLayeredWindow until the style is taken off and put back.
        m_wndBmp.ModifyStyleEx(0, WS_EX_LAYERED);
        if (!m_bAlpha)
            g_uiEnvironment.SetLayeredAttributes(m_wndBmp.m_hWnd, params.m_clrTransparent, 0, LWA_COLORKEY);
        m_bLayered = TRUE;
        m_wndBmp.UpdateLayeredImage();
    } else {
        // A copy, because SetWindowRgn hands its region to the system while m_rgnShape is still
        // needed for hit tests.
        HRGN hWindowRgn = ::CreateRectRgn(0, 0, 0, 0);
        ::CombineRgn(hWindowRgn, HRGN(m_rgnShape.m_hObject), nullptr, RGN_COPY);
        if (!m_wndBmp.Create(rect, ShownBitmap(), hWindowRgn, pOwner, m_bDefaultImages, bVertical)) {
            ::DeleteObject(hWindowRgn);
            return;
        }
        m_bLayered = FALSE;
    }
    m_wndBmp.ModifyStyleEx(0, WS_EX_TOPMOST);
    m_ptScreen = CPoint(0, 0);
}

// Can be called repeatedly. The images stay loaded; only the window and the state flags go.
void CZUDPSmartDockingMarker::Destroy()
{
    if (IsLiveWindow(&m_wndBmp))
        m_wndBmp.DestroyWindow();
    m_bVisible = FALSE;
    m_bHighlighted = FALSE;
}

// SW_SHOWNOACTIVATE keeps the activation with the dragged window. m_bVisible records what was
// shown, because IsPtIn reads it in place of asking the window.
void CZUDPSmartDockingMarker::Show(BOOL bShow)
{
    if (!IsLiveWindow(&m_wndBmp))
        return;
    m_wndBmp.ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    m_bVisible = bShow;
}

// Takes screen coordinates. The position is also kept in m_ptScreen, which IsPtIn subtracts from
// the cursor, so the window must be moved through here.
void CZUDPSmartDockingMarker::AdjustPos(const CRect& rectOuter)
{
    if (!IsLiveWindow(&m_wndBmp))
        return;
    int x = 0;
    int y = 0;
    switch (m_nIndex) {
    case kGuideSideLeft:
        x = rectOuter.left + kGuideSideMargin;
        y = GuideHalf(rectOuter.top + rectOuter.bottom) - GuideHalf(m_nHeight);
        break;
    // The right and bottom sides subtract the marker's own size as well as the margin: with a
    // right edge at 1000 and a width of 30 the marker starts at 1000 - 30 - 16 = 954.
    case kGuideSideRight:
        x = rectOuter.right - m_nWidth - kGuideSideMargin;
        y = GuideHalf(rectOuter.top + rectOuter.bottom) - GuideHalf(m_nHeight);
        break;
    case kGuideSideTop:
        x = GuideHalf(rectOuter.left + rectOuter.right) - GuideHalf(m_nWidth);
        y = rectOuter.top + kGuideSideMargin;
        break;
    case kGuideSideBottom:
        x = GuideHalf(rectOuter.left + rectOuter.right) - GuideHalf(m_nWidth);
        y = rectOuter.bottom - m_nHeight - kGuideSideMargin;
        break;
    default:
        return;
    }
    m_wndBmp.SetWindowPos(&CWnd::wndTopMost, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    m_ptScreen = CPoint(x, y);
}

void CZUDPSmartDockingMarker::Highlight(BOOL bHighlight)
{
    // An unchanged highlight leaves the window as it is: every mouse move
    // asks all nine markers.
    if (bHighlight == m_bHighlighted)
        return;
    m_bHighlighted = bHighlight;
    // The built-in flat look keeps one bitmap and shows the highlight by its border colour alone.
    // Other looks swap the bitmap, falling back to the plain image when there is no highlighted
    // one.
    if (!(m_bDefaultImages && m_nTheme != 2)) {
        HBITMAP hBitmap = nullptr;
        if (bHighlight)
            hBitmap = m_ImageHot.GetImageBitmap() != nullptr ? m_ImageHot.GetImageBitmap() : m_Image.GetImageBitmap();
        else
            hBitmap = ShownBitmap();
        m_wndBmp.SetBitmap(hBitmap, FALSE);
    }
    m_wndBmp.Highlight(bHighlight);
}

BOOL CZUDPSmartDockingMarker::IsPtIn(CPoint ptScreen) const
{
    // The marker's place and visibility are the ones this marker gave its
    // window: the test is a region test, without asking the window.
    if (!m_bVisible || m_wndBmp.m_hWnd == nullptr)
        return FALSE;
    // From screen to window coordinates. The bounding box is tested first as a cheap rejection,
    // since this runs for each marker on a mouse move.
    const CPoint pt = ptScreen - m_ptScreen;
    if (!m_rectShapeBounds.PtInRect(pt))
        return FALSE;
    return m_rgnShape.PtInRegion(pt);
}

// ---------------------------------------------------------------------------
// Central markers

void CZUDPSDCentralGroupMarker::CreateInGroup(int nIndex, CZUDPSDCentralGroup* pGroup)
{
    CZUDPSmartDockingParams& params = g_smartDockingParams;
    m_nIndex = nIndex;
    m_pGroup = pGroup;
    InitImages(params);
    m_bAlpha = GuideAlphaDrawing(m_nTheme);
    // The built-in looks fix the group's size and margin in the shared parameters. The group reads
    // the margin after its markers are created, so the markers have to come first.
    if (m_bDefaultImages) {
        if (m_nTheme == 1) {
            params.m_nGroupWidth = params.m_nGroupHeight = 88;
            params.m_nGroupMargin = 9;
        } else if (m_nTheme == 2) {
            params.m_nGroupWidth = params.m_nGroupHeight = 110;
            params.m_nGroupMargin = 5;
        }
    }
    COLORREF clrFace = 0;
    CZUDPVisualManager::GetActiveManager()->GetSmartDockingColors(clrFace, m_clrOutline);
    m_penNormal.DeleteObject();
    m_penHighlight.DeleteObject();
    m_penNormal.CreatePen(PS_SOLID, 1, m_clrOutline);
    m_penHighlight.CreatePen(PS_SOLID, 1, kGuideHighlightColour);

    m_rgnShape.DeleteObject();
    m_rgnShape.Attach(ShapeOfBitmap(m_uiShapeID, params.m_clrTransparent));
    CRect rectShape;
    m_rgnShape.GetRgnBox(&rectShape);
    // The size comes from the image, not from the shape as in side markers, so that transparent
    // borders in the picture count towards its placing.
    const CSize sizeImage = m_Image.IsEmpty() ? CSize(0, 0) : m_Image.GetImageSize();
    m_nWidth = sizeImage.cx;
    m_nHeight = sizeImage.cy;
    const int W = params.m_nGroupWidth;
    const int H = params.m_nGroupHeight;
    const int w = m_nWidth;
    const int h = m_nHeight;
    // Places the picture in a box of W by H. With W = H = 88 and a picture 30 wide and 28 high,
    // the right arrow gets the offsets 58 and 30, the top arrow 29 and 0, and the centre 29 and
    // 30.
    switch (m_nIndex) {
    case kGuideCentralLeft:
        m_nOffsetX = 0;
        m_nOffsetY = (H - h) / 2;
        break;
    case kGuideCentralRight:
        m_nOffsetX = W - w;
        m_nOffsetY = (H - h) / 2;
        break;
    case kGuideCentralTop:
        m_nOffsetX = (W - w) / 2;
        m_nOffsetY = 0;
        break;
    case kGuideCentralBottom:
        m_nOffsetX = (W - w) / 2;
        m_nOffsetY = H - h;
        break;
    default:
        m_nOffsetX = (W - w) / 2;
        m_nOffsetY = (H - h) / 2;
        break;
    }
    // Moves the shape from bitmap to group coordinates. The bounds are read afterwards, because
    // IsPtIn tests points relative to the group.
    m_rgnShape.OffsetRgn(m_nOffsetX, m_nOffsetY);
    m_rgnShape.GetRgnBox(&m_rectShapeBounds);
}

void CZUDPSDCentralGroupMarker::DestroyRegion() { m_rgnShape.DeleteObject(); }

// A central marker has no window of its own, so a change of state repaints the whole group.
// Unchanged states return early, which keeps mouse moves from repainting it.
void CZUDPSDCentralGroupMarker::Highlight(BOOL bHighlight)
{
    if (bHighlight == m_bHighlighted)
        return;
    m_bHighlighted = bHighlight;
    if (m_pGroup != nullptr)
        m_pGroup->Repaint();
}

BOOL CZUDPSDCentralGroupMarker::IsPtIn(CPoint ptScreen) const
{
    // A hidden group (Ctrl held, or the cursor left its pane) docks
    // nowhere, even where its markers stood.
    if (!m_bEnabled || m_pGroup == nullptr || !m_pGroup->IsVisible() || m_rgnShape.m_hObject == nullptr)
        return FALSE;
    // The group's position stands in for the marker's own, as shape and bounds are already offset
    // within the group.
    const CPoint pt = ptScreen - m_pGroup->GetScreenPos();
    if (!m_rectShapeBounds.PtInRect(pt))
        return FALSE;
    return m_rgnShape.PtInRegion(pt);
}

// Draws the picture in its state and then, for the built-in flat look, an outline around it. The
// caller passes the group's DC, in whose coordinates the offsets are given.
void CZUDPSDCentralGroupMarker::Draw(CDC& dc, BOOL bAlpha)
{
    CZUDPToolBarImages& images = (m_bHighlighted && !m_ImageHot.IsEmpty()) ? m_ImageHot : m_Image;
    if (!images.IsEmpty()) {
        const CRect rectImage(CPoint(m_nOffsetX, m_nOffsetY), images.GetImageSize());
        // In alpha drawing the dimmed opacity marks the missing highlight; the highlighted marker
        // falls through and is drawn in full.
        if (bAlpha && !m_bHighlighted) {
            images.DrawAligned(&dc, rectImage, 0, 0, 0, CRect(0, 0, 0, 0), kGuideDimAlpha);
            return;
        }
        // Supplied pictures without a highlighted partner are shown faded until hit, as the state
        // would not be visible otherwise.
        const BOOL bFaded = !m_bHighlighted && !m_bDefaultImages && m_ImageHot.IsEmpty();
        if (bFaded) {
            CZUDPImageDrawState state;
            if (images.BeginDrawing(state, 0, 0, TRUE)) {
                images.RenderImage(&dc, m_nOffsetX, m_nOffsetY, 0, FALSE, FALSE, FALSE, FALSE, TRUE);
                images.FinishDrawing(state);
            }
        } else {
            images.DrawAligned(&dc, rectImage, 0);
        }
    }
    // The outline belongs to the built-in flat arrows. The centre has none here, because the group
    // draws its highlight on the diamond's frame.
    if (!m_bDefaultImages || m_nTheme == 2 || m_nIndex == kGuideCentre || m_rgnShape.m_hObject == nullptr)
        return;

    CRect box;
    m_rgnShape.GetRgnBox(&box);
    if (box.IsRectEmpty())
        return;
    CPen* pOldPen = dc.SelectObject(m_bHighlighted ? &m_penHighlight : &m_penNormal);
    BOOL bVertical = FALSE;
    // Three sides are drawn and the one towards the centre stays open, pulled back by 7 pixels: a
    // left arrow's box from 0 to 30 gets lines ending at 23. The right and bottom edges use one
    // pixel less because a region's box excludes them.
    switch (m_nIndex) {
    case kGuideCentralLeft:
        box.right -= 7;
        dc.MoveTo(box.right, box.top);
        dc.LineTo(box.left, box.top);
        dc.LineTo(box.left, box.bottom);
        dc.LineTo(box.right, box.bottom);
        break;
    case kGuideCentralRight:
        box.left += 7;
        dc.MoveTo(box.left, box.top);
        dc.LineTo(box.right - 1, box.top);
        dc.LineTo(box.right - 1, box.bottom);
        dc.LineTo(box.left, box.bottom);
        break;
    case kGuideCentralTop:
        box.bottom -= 7;
        dc.MoveTo(box.left, box.bottom);
        dc.LineTo(box.left, box.top);
        dc.LineTo(box.right, box.top);
        dc.LineTo(box.right, box.bottom);
        bVertical = TRUE;
        break;
    default:
        box.top += 7;
        dc.MoveTo(box.left, box.top);
        dc.LineTo(box.left, box.bottom - 1);
        dc.LineTo(box.right, box.bottom - 1);
        dc.LineTo(box.right, box.top);
        bVertical = TRUE;
        break;
    }
    // The pen must leave the DC before DrawMarkerShade selects its own pens, and a pen still
    // selected could not be deleted later.
    dc.SelectObject(pOldPen);
    DrawMarkerShade(dc.GetSafeHdc(), box, bVertical);
}

// ---------------------------------------------------------------------------
// The central group

LRESULT CZUDPCentralGroupWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        CPaintDC dcPaint(this);
        if (m_pCentralGroup == nullptr)
            return 0;
        // Draws into memory first and copies at the end, so the overlapping background, diamond
        // and markers do not flicker.
        CZUDPMemDC memDC(dcPaint, this);
        CDC& dc = memDC.GetDC();
        CRect rect;
        GetClientRect(&rect);
        if (m_pCentralGroup->IsLayered())
            dc.FillSolidRect(&rect, g_smartDockingParams.m_clrTransparent);
        m_pCentralGroup->Draw(dc, m_brBaseBackground, m_brBaseBorder, rect);
        return 0;
    }
    case WM_PRINTCLIENT:
        if (m_pCentralGroup != nullptr) {
            CRect rect;
            GetClientRect(&rect);
            m_pCentralGroup->Draw(*CDC::FromHandle(HDC(wParam)), m_brBaseBackground, m_brBaseBorder, rect);
        }
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_CLOSE:
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

CZUDPSDCentralGroup::CZUDPSDCentralGroup() = default;

CZUDPSDCentralGroup::~CZUDPSDCentralGroup() { CZUDPSDCentralGroup::Destroy(); }

// Takes the manager's numbering, in which the central markers follow the side ones. The pointer
// refers into the group's own array: callers must not delete it, and it dies with the group.
CZUDPSDCentralGroupMarker* CZUDPSDCentralGroup::GetMarker(int nIndex)
{
    return nIndex >= kGuideCentralLeft && nIndex <= kGuideCentre ? &m_arMarkers[nIndex - kGuideCentralLeft] : nullptr;
}

// Builds the markers, joins their shapes with a diamond between them, and makes one window for
// all. A second call does nothing until Destroy. If the window cannot be made, m_bCreated stays
// FALSE.
void CZUDPSDCentralGroup::Create(CWnd* pOwner)
{
    if (m_bCreated)
        return;
    CZUDPSmartDockingParams& params = g_smartDockingParams;
    for (int i = 0; i < 5; ++i)
        m_arMarkers[i].CreateInGroup(kGuideCentralLeft + i, this);
    m_nTheme = GetSmartDockingTheme();
    m_bAlpha = GuideAlphaDrawing(m_nTheme);

    CRgn rgnMarkers;
    rgnMarkers.CreateRectRgn(0, 0, 0, 0);
    for (auto& marker : m_arMarkers)
        rgnMarkers.CombineRgn(&rgnMarkers, &marker.GetShape(), RGN_OR);
    CRect box;
    rgnMarkers.GetRgnBox(&box);
    // The diamond is drawn through the middles of the deflated box. A marker box from 0 to 88 with
    // margin 9 gives 9 to 79 and a middle of 44, so its corners are (9,44), (44,79), (79,44) and
    // (44,9).
    box.DeflateRect(params.m_nGroupMargin, params.m_nGroupMargin);
    const int midX = GuideHalf(box.left + box.right);
    const int midY = GuideHalf(box.top + box.bottom);
    POINT diamond[4] = {{box.left, midY}, {midX, box.bottom}, {box.right, midY}, {midX, box.top}};
    m_rgnDiamond.DeleteObject();
    m_rgnDiamond.CreatePolygonRgn(diamond, 4, ALTERNATE);

    CRgn rgnWindow;
    rgnWindow.CreateRectRgn(0, 0, 0, 0);
    rgnWindow.CombineRgn(&rgnMarkers, &m_rgnDiamond, RGN_OR);
    CRect rectWindow;
    rgnWindow.GetRgnBox(&rectWindow);

    UINT uiBackground = params.m_uiBaseBackgroundBmpResID;
    if (uiBackground == 0 && m_nTheme == 2)
        uiBackground = kGuideAlphaGroupId;
    m_imgBackground.RemoveAllImages();
    if (uiBackground != 0)
        CZUDPSmartDockingMarker::LoadMarkerImage(m_imgBackground, uiBackground, TRUE, params.m_clrTransparent);

    COLORREF clrFace = 0;
    COLORREF clrShadow = 0;
    CZUDPVisualManager::GetActiveManager()->GetSmartDockingColors(clrFace, clrShadow);
    // The window procedure draws through this pointer and these brushes, so they are set before
    // the window is created.
    m_wnd.m_pCentralGroup = this;
    m_wnd.m_brBaseBackground.DeleteObject();
    m_wnd.m_brBaseBorder.DeleteObject();
    // Colours from the parameters win; -1 leaves the choice to the visual manager.
    m_wnd.m_brBaseBackground.CreateSolidBrush(params.m_clrBaseBackground != (COLORREF)-1 ? params.m_clrBaseBackground
                                                                                         : clrFace);
    m_wnd.m_brBaseBorder.CreateSolidBrush(params.m_clrBaseBorder != (COLORREF)-1 ? params.m_clrBaseBorder
                                                                               : clrShadow);

    // The window's client coordinates are the group box's.
    m_sizeWnd = CSize(rectWindow.right, rectWindow.bottom);
    const CRect rect(0, 0, m_sizeWnd.cx, m_sizeWnd.cy);
    const BOOL bLayered = g_uiEnvironment.m_layeredWindowsAvailable;
    if (!m_wnd.CreateEx(WS_EX_TOPMOST | (bLayered ? WS_EX_LAYERED : 0), GetSmartDockingWndClass(), "", WS_POPUP,
                        rect, pOwner, 0))
        return;
    m_ptScreen = CPoint(0, 0);
    if (bLayered) {
        m_bLayered = TRUE;
        // An alpha group needs its picture pushed before it can show anything. The colour-key
        // group paints later through WM_PAINT.
        if (m_bAlpha)
            Repaint();
        else
            g_uiEnvironment.SetLayeredAttributes(m_wnd.m_hWnd, params.m_clrTransparent, 0, LWA_COLORKEY);
    } else {
        m_bLayered = FALSE;
        // The system takes over the region given to SetWindowRgn, so it gets a copy; rgnWindow is
        // freed at the end of this method.
        HRGN hWindowRgn = ::CreateRectRgn(0, 0, 0, 0);
        ::CombineRgn(hWindowRgn, HRGN(rgnWindow.m_hObject), nullptr, RGN_COPY);
        m_wnd.SetWindowRgn(hWindowRgn, FALSE);
    }
    m_bCreated = TRUE;
}

// Brings the group back to the state before Create. The markers' images stay; their shapes and
// highlights go.
void CZUDPSDCentralGroup::Destroy()
{
    for (auto& marker : m_arMarkers) {
        marker.DestroyRegion();
        marker.m_bHighlighted = FALSE;
    }
    if (IsLiveWindow(&m_wnd))
        m_wnd.DestroyWindow();
    m_rgnDiamond.DeleteObject();
    // GDI cannot delete a bitmap that is selected into a DC, so the old one goes back first. The
    // bitmap has the size of this window, and the next Create may choose another.
    if (m_hdcLayered != nullptr) {
        ::SelectObject(m_hdcLayered, m_hbmpLayeredOld);
        ::DeleteDC(m_hdcLayered);
        ::DeleteObject(m_hbmpLayered);
        m_hdcLayered = nullptr;
        m_hbmpLayered = nullptr;
        m_pLayeredBits = nullptr;
    }
    m_nRepaintHolds = 0;
    m_bRepaintPending = FALSE;
    m_bCreated = FALSE;
    m_bVisible = FALSE;
}

void CZUDPSDCentralGroup::Show(BOOL bShow)
{
    if (!IsLiveWindow(&m_wnd))
        return;
    m_wnd.ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    m_bVisible = bShow;
}

// Centres the group over a target given in screen coordinates and returns TRUE only when it moved,
// which tells the manager to drop the highlight.
BOOL CZUDPSDCentralGroup::AdjustPos(const CRect& rectTarget, int nCentreMode)
{
    if (!IsLiveWindow(&m_wnd))
        return FALSE;
    // Mode 0 turns the centre marker off, 1 turns it on, and another value such as -1 leaves it as
    // it is. It takes effect even when the position stays the same.
    if (nCentreMode == 0 && m_bCentreEnabled) {
        m_bCentreEnabled = FALSE;
        Repaint();
    } else if (nCentreMode == 1 && !m_bCentreEnabled) {
        m_bCentreEnabled = TRUE;
        Repaint();
    }
    // Centre of the target less half the window: from 100 to 500 with a window 88 wide gives (600
    // - 88) / 2 = 256.
    const int x = GuideHalf(rectTarget.left + rectTarget.right - m_sizeWnd.cx);
    const int y = GuideHalf(rectTarget.top + rectTarget.bottom - m_sizeWnd.cy);
    if (m_ptScreen == CPoint(x, y))
        return FALSE;
    m_wnd.SetWindowPos(&CWnd::wndTopMost, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    m_ptScreen = CPoint(x, y);
    return TRUE;
}

// Draws back to front: key colour, background picture or diamond, then the enabled markers. It
// serves both WM_PAINT and the alpha picture, so it must draw only into the given DC.
void CZUDPSDCentralGroup::Draw(CDC& dc, CBrush& brFill, CBrush& brFrame, const CRect& rect)
{
    // Pixels left in the key colour become transparent in a layered window. In alpha drawing
    // Repaint has already cleared the bits to zero.
    if (!m_bAlpha)
        dc.FillSolidRect(&rect, g_smartDockingParams.m_clrTransparent);
    if (!m_imgBackground.IsEmpty()) {
        const CSize size = m_imgBackground.GetImageSize();
        const CRect rectImage(CPoint(rect.left + GuideHalf(rect.Width() - size.cx),
                                     rect.top + GuideHalf(rect.Height() - size.cy)),
                              size);
        m_imgBackground.DrawAligned(&dc, rectImage, 0, 0, 0, CRect(0, 0, 0, 0), m_bAlpha ? kGuideDimAlpha : 255);
    } else if (m_rgnDiamond.m_hObject != nullptr) {
        dc.FillRgn(&m_rgnDiamond, &brFill);
        const CZUDPSDCentralGroupMarker& centre = m_arMarkers[kGuideCentre - kGuideCentralLeft];
        // With built-in pictures, the diamond's frame turns to the highlight colour while the
        // centre marker is hit.
        if (m_bCentreEnabled && g_smartDockingParams.m_uiMarkerBmpResID[0] == 0 && centre.IsEnabled() &&
            centre.IsHighlighted()) {
            CBrush brHighlight(kGuideHighlightColour);
            ::FrameRgn(dc.GetSafeHdc(), HRGN(m_rgnDiamond.m_hObject), HBRUSH(brHighlight.m_hObject), 1, 1);
        } else {
            ::FrameRgn(dc.GetSafeHdc(), HRGN(m_rgnDiamond.m_hObject), HBRUSH(brFrame.m_hObject), 1, 1);
        }
    }
    // The centre is the last of the five, so counting to four leaves it out.
    const int nCount = m_bCentreEnabled ? 5 : 4;
    for (int i = 0; i < nCount; ++i)
        if (m_arMarkers[i].IsEnabled())
            m_arMarkers[i].Draw(dc, m_bAlpha);
}

// Holds are counted, so they may nest: after two holds, the first release does nothing and the
// second repaints if a repaint was asked for in between. Each TRUE needs a matching FALSE, or the
// group stops repainting.
void CZUDPSDCentralGroup::HoldRepaint(BOOL bHold)
{
    if (bHold) {
        ++m_nRepaintHolds;
        return;
    }
    if (m_nRepaintHolds > 0 && --m_nRepaintHolds == 0 && m_bRepaintPending) {
        m_bRepaintPending = FALSE;
        Repaint();
    }
}

// The alpha group is drawn at once into a memory bitmap and pushed; the others are only
// invalidated.
void CZUDPSDCentralGroup::Repaint()
{
    if (m_nRepaintHolds > 0) {
        m_bRepaintPending = TRUE;
        return;
    }
    if (!IsLiveWindow(&m_wnd))
        return;
    if (!m_bAlpha || !m_bLayered) {
        // Painted when the drag's message loop next runs dry: a burst of
        // moves paints once.
        m_wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
        return;
    }
    // The bitmap and its DC are made on the first alpha repaint and kept until Destroy, so later
    // highlights reuse them.
    if (m_hdcLayered == nullptr) {
        m_hbmpLayered = CZUDPDrawManager::Create32BitDibSection(m_sizeWnd, &m_pLayeredBits);
        if (m_hbmpLayered == nullptr)
            return;
        m_hdcLayered = ::CreateCompatibleDC(nullptr);
        m_hbmpLayeredOld = ::SelectObject(m_hdcLayered, m_hbmpLayered);
    }
    ::GdiFlush();
    // Zero is fully transparent. Without clearing, translucent pixels would be blended over the
    // previous picture. A window of 110 by 110 takes 110 * 110 * 4 = 48400 bytes.
    std::memset(m_pLayeredBits, 0, size_t(m_sizeWnd.cx) * size_t(m_sizeWnd.cy) * 4);
    CDC* pDC = CDC::FromHandle(m_hdcLayered);
    Draw(*pDC, m_wnd.m_brBaseBackground, m_wnd.m_brBaseBorder, CRect(CPoint(0, 0), m_sizeWnd));
    ::GdiFlush();
    PushLayered(m_wnd.m_hWnd, m_hdcLayered, m_sizeWnd, 255);
}

// ---------------------------------------------------------------------------
// The placement preview

void CZUDPSDPlaceMarkerWnd::Create(CWnd* pOwner)
{
    m_pWndOwner = pOwner;
    m_bUseThemeColors = g_smartDockingParams.m_bUseThemeColors;
    // Layering is used only above 8 bits per pixel, where blending has enough colours. DrawPreview
    // repeats this test, and the two must stay alike.
    const BOOL bLayered = g_uiEnvironment.m_layeredWindowsAvailable && g_uiEnvironment.m_bitsPerPixel > 8;
    if (!CreateEx(bLayered ? WS_EX_LAYERED : 0, GetPlaceMarkerWndClass(), "", WS_POPUP, CRect(0, 0, 0, 0), pOwner,
                  0))
        return;
    // An opacity of 100 of 255 lets about 61 percent of what lies beneath show through.
    if (bLayered)
        g_uiEnvironment.SetLayeredAttributes(m_hWnd, 0, 100, LWA_ALPHA);
}

// Shows the plain rectangle, in screen coordinates. The same rectangle again is ignored to avoid
// flicker, but not after a tabbed preview, whose window region still has to be removed. Hide
// empties m_rectLast, so a hidden preview shows again at its old place.
void CZUDPSDPlaceMarkerWnd::ShowAt(CRect rect)
{
    if (!m_bTabbed && rect == m_rectLast)
        return;
    if (!IsLiveWindow(this))
        return;
    // Hidden before it moves, so the windows beneath can repaint what it covered; the inverting
    // form depends on clean pixels there.
    Hide();
    if (m_bTabbed) {
        SetWindowRgn(nullptr, FALSE);
        m_bTabbed = FALSE;
    }
    SetWindowPos(&CWnd::wndTop, rect.left, rect.top, rect.Width(), rect.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW);
    m_rectLast = rect;
    m_bShown = TRUE;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Shows a pane body with a tab attached, as one window cut by a region. The vertical part of
// rectTab is in screen coordinates with tabs on top and relative to the body otherwise; its
// horizontal part is relative to the body in both cases.
void CZUDPSDPlaceMarkerWnd::ShowTabbedAt(CRect rect, CRect rectTab)
{
    if (m_bTabbed && rect == m_rectLast && rectTab == m_rectTab)
        return;
    if (!IsLiveWindow(this))
        return;
    Hide();
    const int nTabHeight = rectTab.Height();
    HRGN hBody = nullptr;
    HRGN hTab = nullptr;
    int y = rect.top;
    // With a body from (200,100) to (600,400) and a tab 20 high on top, the window starts at y =
    // 80, the tab fills its rows 0 to 20 and the body 20 to 320. With tabs below, it starts at 100
    // and the tab fills 300 to 320.
    if (g_tabbedBarTabsOnTop) {
        hBody = ::CreateRectRgn(0, nTabHeight, rect.Width(), rect.Height() + nTabHeight);
        hTab = ::CreateRectRgn(rectTab.left, 0, rectTab.right, nTabHeight);
        y = rectTab.top;
    } else {
        hBody = ::CreateRectRgn(0, 0, rect.Width(), rect.Height());
        hTab = ::CreateRectRgnIndirect(&rectTab);
    }
    ::CombineRgn(hBody, hBody, hTab, RGN_OR);
    ::DeleteObject(hTab);
    // The system owns the combined region from here on, so it is not deleted; the tab's region was
    // only merged in and is.
    SetWindowRgn(hBody, FALSE);
    SetWindowPos(&CWnd::wndTop, rect.left, y, rect.Width(), rect.Height() + nTabHeight,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW);
    m_bTabbed = TRUE;
    m_bShown = TRUE;
    m_rectLast = rect;
    m_rectTab = rectTab;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CZUDPSDPlaceMarkerWnd::Hide()
{
    if (!m_bShown)
        return;
    if (IsLiveWindow(this))
        ShowWindow(SW_HIDE);
    m_bShown = FALSE;
    // Owner and dragged window repaint at once, before the preview appears elsewhere or the drag
    // goes on.
    if (IsLiveWindow(m_pWndOwner))
        m_pWndOwner->UpdateWindow();
    if (IsLiveWindow(m_pDockingWnd))
        m_pDockingWnd->UpdateWindow();
    m_rectLast.SetRectEmpty();
    m_rectTab.SetRectEmpty();
}

// The layered form fills with a solid colour and leaves blending to the system. The other form
// inverts the pixels already on the screen, which is why WM_ERASEBKGND leaves them alone.
void CZUDPSDPlaceMarkerWnd::DrawPreview(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    const COLORREF clr = m_bUseThemeColors ? g_uiEnvironment.m_colorActiveCaption : kGuidePreviewColour;
    if (g_uiEnvironment.m_layeredWindowsAvailable && g_uiEnvironment.m_bitsPerPixel > 8) {
        pDC->FillSolidRect(&rect, CZUDPColorArithmetic::ScaleColorPercent(clr, 105));
        return;
    }
    const COLORREF clrInverted = RGB(255 - GetRValue(clr), 255 - GetGValue(clr), 255 - GetBValue(clr));
    CBrush brush(CZUDPColorArithmetic::ScaleColorPercent(clrInverted, 50));
    CBrush* pOld = pDC->SelectObject(&brush);
    // PATINVERT combines brush and screen by exclusive or, so painting the same pixels twice would
    // bring back the original.
    pDC->PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
    pDC->SelectObject(pOld);
}

LRESULT CZUDPSDPlaceMarkerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        CPaintDC dc(this);
        if (m_bShown)
            DrawPreview(&dc);
        return 0;
    }
    case WM_PRINTCLIENT:
        DrawPreview(CDC::FromHandle(HDC(wParam)));
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_CLOSE:
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// The manager

CZUDPSmartDockingManager::~CZUDPSmartDockingManager()
{
    // Destroy leaves the preview window alive, so that it outlasts a new Create; it goes here.
    Destroy();
    if (IsLiveWindow(&m_wndPlaceMarker))
        m_wndPlaceMarker.DestroyWindow();
}

void CZUDPSmartDockingManager::Create(CWnd* pwndOwner, CRuntimeClass* pSDMarkerClass,
                                      CRuntimeClass* pCentralGroupClass)
{
    // Guides from an earlier call go first, so Create can also be used to build them anew.
    Destroy();
    CObject* pGroupObject =
        (pCentralGroupClass != nullptr ? pCentralGroupClass : RUNTIME_CLASS(CZUDPSDCentralGroup))->CreateObject();
    m_pCentralGroup = DYNAMIC_DOWNCAST(CZUDPSDCentralGroup, pGroupObject);
    // CreateObject may return null or an object of an unrelated class. That object is deleted and
    // the standard class takes its place, so the pointer is set either way; the markers below
    // follow the same pattern.
    if (m_pCentralGroup == nullptr) {
        delete pGroupObject;
        m_pCentralGroup = new CZUDPSDCentralGroup;
    }
    for (int i = 0; i < 4; ++i) {
        CObject* pObject =
            (pSDMarkerClass != nullptr ? pSDMarkerClass : RUNTIME_CLASS(CZUDPSmartDockingMarker))->CreateObject();
        CZUDPSmartDockingMarker* pMarker = DYNAMIC_DOWNCAST(CZUDPSmartDockingMarker, pObject);
        if (pMarker == nullptr) {
            delete pObject;
            pMarker = new CZUDPSmartDockingMarker;
        }
        m_arMarkers[i] = pMarker;
        pMarker->Create(i, pwndOwner);
    }
    m_pCentralGroup->Create(pwndOwner);
    // The array holds two kinds of pointers: the first four are owned by the manager, the rest
    // point into the group. Destroy depends on this split.
    for (int i = kGuideCentralLeft; i <= kGuideCentre; ++i)
        m_arMarkers[i] = m_pCentralGroup->GetMarker(i);
    m_pwndOwner = pwndOwner;
    if (!IsLiveWindow(&m_wndPlaceMarker))
        m_wndPlaceMarker.Create(pwndOwner);
    m_bStarted = TRUE;
}

void CZUDPSmartDockingManager::Destroy()
{
    if (!m_bStarted)
        return;
    // Hiding comes first, because it clears highlights through the markers and the group, which
    // must still exist.
    HideGuides();
    for (int i = 0; i < 4; ++i) {
        delete m_arMarkers[i];
        m_arMarkers[i] = nullptr;
    }
    if (m_pCentralGroup != nullptr) {
        m_pCentralGroup->Destroy();
        delete m_pCentralGroup;
        m_pCentralGroup = nullptr;
    }
    // The central entries are only forgotten, since their markers went with the group.
    for (auto& pMarker : m_arMarkers)
        pMarker = nullptr;
    m_bStarted = FALSE;
}

// Takes the owner's client coordinates and keeps screen coordinates. While the guides are hidden
// the rectangle is just stored, and ShowGuides places the side markers from it.
void CZUDPSmartDockingManager::SetOuterRect(CRect rcOuter)
{
    m_rcOuter = rcOuter;
    if (IsLiveWindow(m_pwndOwner))
        m_pwndOwner->ClientToScreen(&m_rcOuter);
    if (!IsShown())
        return;
    for (int i = 0; i < 4; ++i) {
        if (m_arMarkers[i] == nullptr)
            continue;
        m_arMarkers[i]->AdjustPos(m_rcOuter);
        m_arMarkers[i]->Show(TRUE);
    }
    if (m_pCentralGroup != nullptr)
        m_pCentralGroup->AdjustPos(m_rcOuter, -1);
}

void CZUDPSmartDockingManager::ClearHighlight()
{
    m_nMarker = -1;
    for (auto* pMarker : m_arMarkers)
        if (pMarker != nullptr)
            pMarker->Highlight(FALSE);
}

// Starts a drag's display. A second call while the guides are shown does nothing, so HideGuides
// has to come between two drags.
void CZUDPSmartDockingManager::ShowGuides(CWnd* pDockingWnd)
{
    if (!m_bStarted || m_bShown)
        return;
    m_pDockingWnd = pDockingWnd;
    m_wndPlaceMarker.SetDockingWnd(pDockingWnd);
    ClearHighlight();
    // All sides are allowed unless a floating frame shows a single docking pane; then that pane's
    // own sides apply. DYNAMIC_DOWNCAST gives null for a null or unrelated window, which leaves
    // the default.
    m_dwEnabledAlignment = CBRS_ALIGN_ANY;
    if (auto* pFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, pDockingWnd)) {
        if (auto* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pFrame->GetSingleVisibleBar()))
            m_dwEnabledAlignment = pPane->GetDockableSides();
    }
    for (int i = 0; i < 4; ++i) {
        if (m_arMarkers[i] == nullptr)
            continue;
        m_arMarkers[i]->AdjustPos(m_rcOuter);
        if (m_dwEnabledAlignment & GetSmartDockingMarkerSide(i))
            m_arMarkers[i]->Show(TRUE);
    }
    m_bShowMarkers = TRUE;
    // The central group waits until ShowCentralGroup is called.
    m_bCentralGroupShown = FALSE;
    m_bShown = TRUE;
}

void CZUDPSmartDockingManager::HideGuides()
{
    if (!m_bShown)
        return;
    ClearHighlight();
    m_wndPlaceMarker.Hide();
    for (int i = 0; i < 4; ++i)
        if (m_arMarkers[i] != nullptr)
            m_arMarkers[i]->Show(FALSE);
    if (m_pCentralGroup != nullptr)
        m_pCentralGroup->Show(FALSE);
    m_bShown = FALSE;
}

// Hides or brings back the markers within a running drag. m_bCentralGroupShown is left alone, so
// the group returns only if it was wanted.
void CZUDPSmartDockingManager::ShowMarkers(BOOL bShow)
{
    if (!IsShown() || bShow == m_bShowMarkers)
        return;
    m_bShowMarkers = bShow;
    if (m_bCentralGroupShown && m_pCentralGroup != nullptr)
        m_pCentralGroup->Show(bShow);
    for (int i = 0; i < 4; ++i)
        if (m_arMarkers[i] != nullptr && (m_dwEnabledAlignment & GetSmartDockingMarkerSide(i)))
            m_arMarkers[i]->Show(bShow);
    if (!bShow && !m_wndPlaceMarker.IsTabbed())
        m_wndPlaceMarker.Hide();
}

namespace {

// Enables the central arrows of the sides (left, top, right, bottom);
// TRUE when one changed.
BOOL EnableCentralArrows(CZUDPSDCentralGroup& group, DWORD dwAlignment)
{
    static const struct {
        int index;
        DWORD side;
    } arrows[4] = {{kGuideCentralLeft, CBRS_ALIGN_LEFT},
                   {kGuideCentralTop, CBRS_ALIGN_TOP},
                   {kGuideCentralRight, CBRS_ALIGN_RIGHT},
                   {kGuideCentralBottom, CBRS_ALIGN_BOTTOM}};
    BOOL bChanged = FALSE;
    // Compares before setting, so the caller repaints only when an arrow changed. The centre
    // marker is not among these; AdjustPos controls it.
    for (const auto& arrow : arrows) {
        CZUDPSDCentralGroupMarker* pMarker = group.GetMarker(arrow.index);
        const BOOL bEnable = (dwAlignment & arrow.side) != 0;
        if (pMarker != nullptr && pMarker->IsEnabled() != bEnable) {
            pMarker->SetEnabled(bEnable);
            bChanged = TRUE;
        }
    }
    return bChanged;
}

}  // namespace

void CZUDPSmartDockingManager::MoveCentralGroup(CRect rect, int nCentreMode, DWORD dwEnabledAlignment)
{
    if (!IsShown() || m_pCentralGroup == nullptr)
        return;
    if (IsLiveWindow(&m_pCentralGroup->GetWnd())) {
        CRect rectWnd;
        m_pCentralGroup->GetWnd().GetWindowRect(&rectWnd);
        if (rectWnd == rect)
            return;
    }
    if (EnableCentralArrows(*m_pCentralGroup, dwEnabledAlignment))
        m_pCentralGroup->Repaint();
    // After a move the markers no longer stand where the last hit was found, so the hit is dropped
    // until the next mouse move.
    if (m_pCentralGroup->AdjustPos(rect, nCentreMode))
        ClearHighlight();
}

void CZUDPSmartDockingManager::ShowCentralGroup(BOOL bShow, DWORD dwEnabledAlignment)
{
    if (IsShown() && m_pCentralGroup != nullptr && m_bShowMarkers && bShow != m_bCentralGroupShown) {
        if (EnableCentralArrows(*m_pCentralGroup, dwEnabledAlignment))
            m_pCentralGroup->Repaint();
        m_pCentralGroup->Show(bShow);
    }
    // Recorded even while the markers are hidden, so that ShowMarkers can bring the group back.
    m_bCentralGroupShown = bShow;
}

void CZUDPSmartDockingManager::OnMouseMove(CPoint point)
{
    if (!IsShown())
        return;
    m_nMarker = -1;
    // The group repaints once, however many of its markers change.
    if (m_pCentralGroup != nullptr)
        m_pCentralGroup->HoldRepaint(TRUE);
    const BOOL bCentre = m_pCentralGroup != nullptr && m_pCentralGroup->IsCentreEnabled();
    // Goes from the central markers down to the side ones, so a central marker wins where they
    // overlap. The loop does not stop at the hit, because the markers after it must lose their
    // highlight.
    for (int i = bCentre ? kGuideCentre : kGuideCentralBottom; i >= 0; --i) {
        CZUDPSmartDockingMarker* pMarker = m_arMarkers[i];
        if (pMarker == nullptr)
            continue;
        if (m_nMarker == -1 && pMarker->IsPtIn(point)) {
            pMarker->Highlight(TRUE);
            m_nMarker = i;
        } else {
            pMarker->Highlight(FALSE);
        }
    }
    // The centre is not walked while disabled: it keeps no highlight.
    if (!bCentre && m_arMarkers[kGuideCentre] != nullptr)
        m_arMarkers[kGuideCentre]->Highlight(FALSE);
    if (m_pCentralGroup != nullptr)
        m_pCentralGroup->HoldRepaint(FALSE);
}

// Without a marker under the cursor no plain preview appears, so OnMouseMove has to run before
// this for the current point.
void CZUDPSmartDockingManager::ShowPlaceMarker(CRect rect)
{
    if (IsShown() && m_bShowMarkers && m_nMarker != -1)
        m_wndPlaceMarker.ShowAt(rect);
}

// Unlike the plain preview this one needs no marker hit. The offset is measured from the body's
// left edge: offset 10, width 60 and height 20 on a body 300 high give a lower tab from (10,300)
// to (70,320).
void CZUDPSmartDockingManager::ShowTabbedPlaceMarker(CRect rect, int nTabXOffset, int nTabWidth, int nTabHeight)
{
    if (!IsShown())
        return;
    CRect rectTab;
    if (g_tabbedBarTabsOnTop)
        rectTab.SetRect(nTabXOffset, rect.top - nTabHeight, nTabXOffset + nTabWidth, rect.top);
    else
        rectTab.SetRect(nTabXOffset, rect.Height(), nTabXOffset + nTabWidth, rect.Height() + nTabHeight);
    m_wndPlaceMarker.ShowTabbedAt(rect, rectTab);
}

void CZUDPSmartDockingManager::HidePlaceMarker()
{
    if (IsShown())
        m_wndPlaceMarker.Hide();
}

// Sent, not posted: the dragged window has handled the cancel when this returns.
void CZUDPSmartDockingManager::CancelDrag()
{
    if (IsShown() && IsLiveWindow(m_pDockingWnd))
        m_pDockingWnd->SendMessage(WM_CANCELMODE);
}

// ---------------------------------------------------------------------------
// The dock manager's guides

CZUDPSmartDockingManager* CZUDPDockManager::GetSmartDockingManagerPermanent()
{
    // A change of settings is picked up here, at the next request, by building the guides anew.
    // The old object is deleted, so callers should ask again and not keep the pointer.
    if (g_rebuildSmartDocking) {
        g_rebuildSmartDocking = FALSE;
        delete m_pSmartDockingManager;
        m_pSmartDockingManager = nullptr;
    }
    if (m_pSmartDockingManager == nullptr) {
        m_pSmartDockingManager = new CZUDPSmartDockingManager;
        m_pSmartDockingManager->Create(m_pFrame);
    }
    return m_pSmartDockingManager;
}

void CZUDPDockManager::StartSmartDocking(CWnd* pDockingWnd)
{
    CZUDPSmartDockingManager* pGuides = GetSmartDockingManagerPermanent();
    // Before a layout has set the outer edge, the frame's whole client area serves as the dock
    // site.
    CRect rectOuter = m_rectOuterEdge;
    if (rectOuter.IsRectEmpty() && IsLiveWindow(m_pFrame))
        m_pFrame->GetClientRect(&rectOuter);
    // The rectangle has to be set first, as ShowGuides positions the side markers from it.
    pGuides->SetOuterRect(rectOuter);
    pGuides->ShowGuides(pDockingWnd);
}
