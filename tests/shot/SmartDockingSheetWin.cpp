// The gallery's docking guides: a library frame with the guides of a drag
// over it, in the flat and the alpha look, once with a side marker hit and
// the placement preview where the pane would dock, once with the centre
// hit and the tabbed preview.  The guides are popups of their own
// (layered where the system has them), which a copy of the frame's window
// does not hold; the picture is put together as the screen shows it: the
// frame, then the preview blended at its alpha, then each shown marker and
// the central group through their own paint routines.
#include "tests/shot/GallerySheets.h"
#include "framework/win/DC.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPSmartDockingManager.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <cstring>

namespace {

// The frame's view: the window colour and a title, so the guides show over
// a pane.
class CGuideSheetView : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            CPaintDC dc(this);
            CRect rect;
            GetClientRect(&rect);
            dc.FillSolidRect(&rect, g_uiEnvironment.m_colorWindow);
            dc.Draw3dRect(&rect, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarShadow);
            const int nOldMode = dc.SetBkMode(TRANSPARENT);
            CFont* pOldFont = dc.SelectObject(&g_uiEnvironment.m_fontRegular);
            rect.DeflateRect(8, 6);
            dc.DrawText("Machines", rect, DT_SINGLELINE | DT_TOP | DT_LEFT);
            dc.SelectObject(pOldFont);
            dc.SetBkMode(nOldMode);
            return 0;
        }
        if (message == WM_ERASEBKGND)
            return TRUE;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A popup that shows a composed picture.
class CGuidePictureWnd : public CWnd {
public:
    HBITMAP m_hPicture = nullptr;
    CSize m_size;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            CPaintDC dc(this);
            HDC hdcPicture = ::CreateCompatibleDC(dc.GetSafeHdc());
            HGDIOBJ hOld = ::SelectObject(hdcPicture, m_hPicture);
            ::BitBlt(dc.GetSafeHdc(), 0, 0, m_size.cx, m_size.cy, hdcPicture, 0, 0, SRCCOPY);
            ::SelectObject(hdcPicture, hOld);
            ::DeleteDC(hdcPicture);
            return 0;
        }
        if (message == WM_ERASEBKGND)
            return TRUE;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

struct Surface {
    HDC hdc = nullptr;
    HBITMAP hBitmap = nullptr;
    HGDIOBJ hOld = nullptr;
    DWORD* pBits = nullptr;
    CSize size;

    explicit Surface(CSize sizeSurface) : size(sizeSurface)
    {
        hBitmap = CZUDPDrawManager::Create32BitDibSection(size, reinterpret_cast<void**>(&pBits));
        hdc = ::CreateCompatibleDC(nullptr);
        hOld = ::SelectObject(hdc, hBitmap);
        if (pBits != nullptr)
            std::memset(pBits, 0, size_t(size.cx) * size_t(size.cy) * 4);
    }
    ~Surface()
    {
        ::SelectObject(hdc, hOld);
        ::DeleteDC(hdc);
        if (hBitmap != nullptr)
            ::DeleteObject(hBitmap);
    }
    HBITMAP Detach()
    {
        ::SelectObject(hdc, hOld);
        hOld = nullptr;
        HBITMAP h = hBitmap;
        hBitmap = nullptr;
        return h;
    }
};

void BlendPremultiplied(HDC hdcTarget, CPoint pt, HDC hdcSource, CSize size, BYTE nAlpha)
{
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, nAlpha, AC_SRC_ALPHA};
    ::AlphaBlend(hdcTarget, pt.x, pt.y, size.cx, size.cy, hdcSource, 0, 0, size.cx, size.cy, blend);
}

// The frame as the screen shows it with the guides over it, in frame
// window coordinates.
HBITMAP ComposeGuides(CWnd& frame, CZUDPSmartDockingManager& guides, int nTheme)
{
    CRect rectFrame;
    frame.GetWindowRect(&rectFrame);
    Surface picture(rectFrame.Size());
    HDC hdcFrame = ::GetWindowDC(frame.m_hWnd);
    ::BitBlt(picture.hdc, 0, 0, rectFrame.Width(), rectFrame.Height(), hdcFrame, 0, 0, SRCCOPY);
    ::ReleaseDC(frame.m_hWnd, hdcFrame);
    const COLORREF clrKey = g_smartDockingParams.m_clrTransparent;

    // The preview, blended at its window's alpha, shaped by its region.
    CZUDPSDPlaceMarkerWnd& preview = guides.GetPlaceMarker();
    if (preview.IsShown()) {
        CRect rect;
        preview.GetWindowRect(&rect);
        Surface layer(rect.Size());
        preview.DrawPreview(CDC::FromHandle(layer.hdc));
        ::GdiFlush();
        HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
        const BOOL bShaped = ::GetWindowRgn(preview.m_hWnd, hRgn) != ERROR;
        DIBSECTION ds;
        ::GetObject(layer.hBitmap, sizeof(ds), &ds);
        const bool bBottomUp = ds.dsBmih.biHeight > 0;
        for (int y = 0; y < rect.Height(); ++y)
            for (int x = 0; x < rect.Width(); ++x) {
                const int row = bBottomUp ? rect.Height() - 1 - y : y;
                DWORD& pixel = layer.pBits[row * rect.Width() + x];
                pixel = (!bShaped || ::PtInRegion(hRgn, x, y)) ? (pixel | 0xFF000000) : 0;
            }
        ::DeleteObject(hRgn);
        BlendPremultiplied(picture.hdc, rect.TopLeft() - rectFrame.TopLeft(), layer.hdc, rect.Size(), 100);
    }

    for (int i = 0; i < 4; ++i) {
        CZUDPSmartDockingMarker* pMarker = guides.GetMarker(i);
        if (pMarker == nullptr || !pMarker->GetWnd().IsWindowVisible())
            continue;
        CRect rect;
        pMarker->GetWnd().GetWindowRect(&rect);
        const CPoint pt = rect.TopLeft() - rectFrame.TopLeft();
        Surface layer(rect.Size());
        if (nTheme == 2) {
            HDC hdcBitmap = ::CreateCompatibleDC(nullptr);
            HGDIOBJ hOld = ::SelectObject(hdcBitmap, pMarker->GetWnd().m_hBitmap);
            BlendPremultiplied(picture.hdc, pt, hdcBitmap, rect.Size(), pMarker->IsHighlighted() ? 255 : 192);
            ::SelectObject(hdcBitmap, hOld);
            ::DeleteDC(hdcBitmap);
        } else {
            pMarker->GetWnd().DrawMarker(CDC::FromHandle(layer.hdc));
            ::GdiFlush();
            ::TransparentBlt(picture.hdc, pt.x, pt.y, rect.Width(), rect.Height(), layer.hdc, 0, 0, rect.Width(),
                             rect.Height(), clrKey);
        }
    }

    CZUDPSDCentralGroup* pGroup = guides.GetCentralGroup();
    if (pGroup != nullptr && pGroup->GetWnd().IsWindowVisible()) {
        CRect rect;
        pGroup->GetWnd().GetWindowRect(&rect);
        const CPoint pt = rect.TopLeft() - rectFrame.TopLeft();
        Surface layer(rect.Size());
        pGroup->Draw(*CDC::FromHandle(layer.hdc), pGroup->GetWnd().m_brBaseBackground,
                     pGroup->GetWnd().m_brBaseBorder, CRect(CPoint(0, 0), rect.Size()));
        ::GdiFlush();
        if (nTheme == 2)
            BlendPremultiplied(picture.hdc, pt, layer.hdc, rect.Size(), 255);
        else
            ::TransparentBlt(picture.hdc, pt.x, pt.y, rect.Width(), rect.Height(), layer.hdc, 0, 0, rect.Width(),
                             rect.Height(), clrKey);
    }
    ::GdiFlush();
    return picture.Detach();
}

CPoint MarkerCentre(CZUDPSmartDockingManager& guides, int nIndex)
{
    CZUDPSmartDockingMarker* pMarker = guides.GetMarker(nIndex);
    if (nIndex < kGuideCentralLeft) {
        CRect rect;
        pMarker->GetWnd().GetWindowRect(&rect);
        return rect.CenterPoint();
    }
    auto* pCentral = static_cast<CZUDPSDCentralGroupMarker*>(pMarker);
    const CSize size = pCentral->GetSize();
    return guides.GetCentralGroup()->GetScreenPos() + pCentral->GetOffset() + CPoint(size.cx / 2, size.cy / 2);
}

} // namespace

bool ShootSmartDockingSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    struct Shot {
        const char* name;
        int theme;
        bool tabbed;
    } shots[] = {
        {"guides-flat-preview", 1, false},
        {"guides-flat-tabbed", 1, true},
        {"guides-alpha-preview", 2, false},
        {"guides-alpha-tabbed", 2, true},
    };
    bool ok = true;
    for (const Shot& shot : shots) {
        CZUDPDockManager::SetGlobalDockMode(128, shot.theme);
        CZUDPFrameWnd frame;
        if (!frame.CreateEx(0, nullptr, "Docking guides", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 600, 440),
                            nullptr, 0)) {
            ok = false;
            break;
        }
        CRect rectClient;
        frame.GetClientRect(&rectClient);
        CGuideSheetView view;
        view.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, rectClient, &frame, 100);
        frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        pump(100);

        CWnd dragged;
        dragged.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
        CZUDPSmartDockingManager guides;
        guides.Create(&frame);
        guides.SetOuterRect(rectClient);
        guides.ShowGuides(&dragged);
        CRect rectView;
        view.GetWindowRect(&rectView);
        guides.MoveCentralGroup(rectView, 1, CBRS_ALIGN_ANY);
        guides.ShowCentralGroup(TRUE, CBRS_ALIGN_ANY);
        if (shot.tabbed) {
            guides.OnMouseMove(MarkerCentre(guides, kGuideCentre));
            CRect rectPane = rectView;
            rectPane.DeflateRect(0, 0, 0, 22);
            guides.ShowTabbedPlaceMarker(rectPane, 4, 70, 22);
        } else {
            guides.OnMouseMove(MarkerCentre(guides, kGuideSideLeft));
            CRect rectPane = rectView;
            rectPane.right = rectPane.left + rectView.Width() / 3;
            guides.ShowPlaceMarker(rectPane);
        }
        pump(100);

        CGuidePictureWnd picture;
        CRect rectFrame;
        frame.GetWindowRect(&rectFrame);
        picture.m_hPicture = ComposeGuides(frame, guides, shot.theme);
        picture.m_size = rectFrame.Size();
        guides.HideGuides();
        guides.Destroy();
        dragged.DestroyWindow();
        frame.DestroyWindow();
        if (picture.m_hPicture == nullptr ||
            !picture.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, rectFrame, nullptr, 0)) {
            ok = false;
            break;
        }
        pump(100);
        photograph(shot.name, picture.m_hWnd);
        picture.DestroyWindow();
        ::DeleteObject(picture.m_hPicture);
    }
    CZUDPDockManager::SetGlobalDockMode(2);
    g_smartDockingVariant = 0;
    g_smartDockingParams.m_nGroupWidth = g_smartDockingParams.m_nGroupHeight = 93;
    g_smartDockingParams.m_nGroupMargin = 5;
    return ok;
}
