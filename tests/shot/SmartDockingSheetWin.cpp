// The gallery's docking guides: a library frame with the guides of a drag
// over it, in the flat and the alpha look, once with a side marker hit and
// the placement preview where the pane would dock, once with the centre
// hit and the tabbed preview; and two drops of a real move: the centre lit
// over an MDI frame with tabs, the tab preview over another floating
// frame's caption.  The guides are popups of their own
// (layered where the system has them), which a copy of the frame's window
// does not hold; the picture is put together as the screen shows it: the
// frame, then the preview blended at its alpha, then each shown marker and
// the central group through their own paint routines.
#include "tests/shot/GallerySheets.h"
#include "framework/Seam.h"
#include "framework/win/DC.h"
#include "framework/win/FrameworkSeams.h"
#include "tests/common/ui/SmartGuides.h"
#include "tests/shot/GalleryDockFrame.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPSmartDockingManager.h"
#include "ui/foundation/ZUDPDrawManager.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <cstring>
#include <vector>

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
            // The colours and the font come from the shared environment, so the view follows the
            // look in use. The fill covers the whole client area, which is why the erase below has
            // nothing to do.
            dc.FillSolidRect(&rect, g_uiEnvironment.m_colorWindow);
            dc.Draw3dRect(&rect, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarShadow);
            const int nOldMode = dc.SetBkMode(TRANSPARENT);
            CFont* pOldFont = dc.SelectObject(&g_uiEnvironment.m_fontRegular);
            rect.DeflateRect(8, 6);
            dc.DrawText("Machines", rect, DT_SINGLELINE | DT_TOP | DT_LEFT);
            // The old font goes back before the DC is released, so that the shared font is not
            // left selected in it.
            dc.SelectObject(pOldFont);
            dc.SetBkMode(nOldMode);
            return 0;
        }
        // TRUE tells the system that the background is done, so nothing is drawn before WM_PAINT
        // fills the area.
        if (message == WM_ERASEBKGND)
            return TRUE;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A popup that shows a composed picture.
class CGuidePictureWnd : public CWnd {
public:
    // Borrowed: the window neither makes nor deletes the bitmap, which must live as long as the
    // window can paint.
    HBITMAP m_hPicture = nullptr;
    CSize m_size;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            CPaintDC dc(this);
            // A bitmap is copied through a memory DC that has it selected. The old object is put
            // back before the DC is deleted, which leaves the bitmap free for its owner to delete.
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

// A 32-bit bitmap selected into a memory DC of its own, with direct access to the pixels. The
// object owns both handles and frees them at the end of its scope, so use it as a local and don't
// copy it.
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
        // A zero pixel is black with alpha 0, so places that nobody draws on stay transparent when
        // the layer is blended. The size is four bytes a pixel: 560 by 400 makes 896000 bytes.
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
    // Hands the bitmap to the caller, who must delete it. It is first taken out of the DC, since a
    // bitmap can be selected into just one DC at a time; with hBitmap null the destructor then
    // leaves it alone.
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
    // Two alphas work together: the one in each source pixel, whose colour must already be
    // multiplied by it, and nAlpha over the whole picture. At nAlpha 100 an opaque pixel counts
    // for 100/255, about 39 percent.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, nAlpha, AC_SRC_ALPHA};
    ::AlphaBlend(hdcTarget, pt.x, pt.y, size.cx, size.cy, hdcSource, 0, 0, size.cx, size.cy, blend);
}

// The frame as the screen shows it with the guides over it, in frame
// window coordinates; the windows above it (floating frames, bottom to
// top) lie between the frame and the guides.
HBITMAP ComposeGuides(CWnd& frame, CZUDPSmartDockingManager& guides, int nTheme,
                      const std::vector<CWnd*>& above = {})
{
    CRect rectFrame;
    frame.GetWindowRect(&rectFrame);
    // The picture has the size of the whole window, caption and borders included, which is why the
    // copy below uses the window DC and not the client DC.
    Surface picture(rectFrame.Size());
    HDC hdcFrame = ::GetWindowDC(frame.m_hWnd);
    ::BitBlt(picture.hdc, 0, 0, rectFrame.Width(), rectFrame.Height(), hdcFrame, 0, 0, SRCCOPY);
    ::ReleaseDC(frame.m_hWnd, hdcFrame);
    // Each window is copied over what is there, so the last in the list ends on top. Screen
    // positions become picture positions by taking off the frame's corner: a window at (380, 280)
    // over a frame at (40, 40) lands at (340, 240).
    for (CWnd* pWnd : above) {
        if (pWnd == nullptr || !pWnd->IsWindowVisible())
            continue;
        CRect rect;
        pWnd->GetWindowRect(&rect);
        // The window is painted at once with its frame and children, so that the copy holds its
        // present look and not one that still waits for a paint message.
        pWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        HDC hdc = ::GetWindowDC(pWnd->m_hWnd);
        ::BitBlt(picture.hdc, rect.left - rectFrame.left, rect.top - rectFrame.top, rect.Width(), rect.Height(), hdc,
                 0, 0, SRCCOPY);
        ::ReleaseDC(pWnd->m_hWnd, hdc);
    }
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
        // GetWindowRgn gives ERROR for a window without a region; the whole rectangle then counts
        // as the preview.
        const BOOL bShaped = ::GetWindowRgn(preview.m_hWnd, hRgn) != ERROR;
        DIBSECTION ds;
        ::GetObject(layer.hBitmap, sizeof(ds), &ds);
        // A positive height means that the bitmap's first row in memory is the bottom one. The
        // region counts from the top, so the row is turned round: at a height of 100, y = 0 is row
        // 99.
        const bool bBottomUp = ds.dsBmih.biHeight > 0;
        for (int y = 0; y < rect.Height(); ++y)
            for (int x = 0; x < rect.Width(); ++x) {
                const int row = bBottomUp ? rect.Height() - 1 - y : y;
                DWORD& pixel = layer.pBits[row * rect.Width() + x];
                // GDI drawing does not set a useful alpha, so pixels inside the shape are made
                // opaque here and those outside become fully transparent. The flush above must
                // come first, as GDI may still hold back drawing when the bits are touched
                // directly.
                pixel = (!bShaped || ::PtInRegion(hRgn, x, y)) ? (pixel | 0xFF000000) : 0;
            }
        ::DeleteObject(hRgn);
        BlendPremultiplied(picture.hdc, rect.TopLeft() - rectFrame.TopLeft(), layer.hdc, rect.Size(), 100);
    }

    // The side markers come after the preview and before the central group, so each later layer
    // covers the earlier ones where they meet.
    for (int i = 0; i < 4; ++i) {
        CZUDPSmartDockingMarker* pMarker = guides.GetMarker(i);
        if (pMarker == nullptr || !pMarker->GetWnd().IsWindowVisible())
            continue;
        CRect rect;
        pMarker->GetWnd().GetWindowRect(&rect);
        const CPoint pt = rect.TopLeft() - rectFrame.TopLeft();
        Surface layer(rect.Size());
        // Theme 2 is the alpha look: the marker's own bitmap is blended by its pixel alpha, in
        // full when highlighted and at 192/255, about 75 percent, when not. The flat look draws
        // the marker into the layer and leaves out the pixels of the key colour.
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
        // The group draws itself at the layer's origin with its window's brushes. The alpha look
        // then blends it at 255, so only the alpha of its pixels counts; the flat look drops the
        // key colour as for the markers.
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
    // The bitmap leaves with the caller; here PhotographPicture takes it and deletes it.
    return picture.Detach();
}

// Shows a composed picture at its place in a popup of its own and
// photographs it; the bitmap is deleted.
bool PhotographPicture(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump,
                       const char* name, HBITMAP hPicture, const CRect& rectScreen)
{
    CGuidePictureWnd picture;
    picture.m_hPicture = hPicture;
    picture.m_size = rectScreen.Size();
    // A null picture stops the test before a window is created, and the function returns false
    // without a photograph.
    const bool bShown = hPicture != nullptr &&
                        picture.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, rectScreen, nullptr, 0);
    if (bShown) {
        pump(100);
        photograph(name, picture.m_hWnd);
        // The window goes before the bitmap is deleted, since it paints from that bitmap.
        picture.DestroyWindow();
    }
    if (hPicture != nullptr)
        ::DeleteObject(hPicture);
    return bShown;
}

// A floating frame's move as the mouse makes it, with the cursor where
// the mouse is: pressed on the caption, then moved to each point.
void MoveFrameThrough(CZUDPMiniFrameWnd& floating, CPoint& ptCursor, const std::vector<CPoint>& points,
                      const std::function<void(DWORD)>& pump)
{
    // The screen point is turned into client coordinates anew for each message, because the frame
    // itself moves between them and the same screen point then has other client coordinates.
    auto send = [&](UINT message) {
        CPoint pt = ptCursor;
        floating.ScreenToClient(&pt);
        floating.SendMessage(message, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    };
    // The press is sent only when no move is under way, so a second call carries on the same drag.
    // It lands 10 right of and 5 below the window's corner: (390, 285) for a frame at (380, 280).
    if (!floating.IsMovingWithMouse()) {
        CRect rect;
        floating.GetWindowRect(&rect);
        ptCursor = CPoint(rect.left + 10, rect.top + 5);
        send(WM_LBUTTONDOWN);
    }
    for (const CPoint& pt : points) {
        // The cursor is set before the message, as code that asks for the cursor position while
        // handling the move must get the same point as the message carries.
        ptCursor = pt;
        send(WM_MOUSEMOVE);
        pump(50);
    }
}

// Drops the guides offer during a real move of a floating pane: over an
// MDI frame that shows its documents as tabs and takes panes as
// documents, the group's centre lit (the pane would become a tabbed
// document); and over another floating frame's caption, the tab preview
// on the pane that frame shows, the markers hidden.
bool ShootGuidedDropSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    CZUDPDockManager::SetGlobalDockMode(128, 1);
    CPoint ptCursor(0, 0);
    // Cursor queries that go through this seam are answered with ptCursor, so the drag does not
    // depend on the real mouse. The point is declared first and so outlives the seam that refers
    // to it.
    ScopedSeam<BOOL(POINT*)> cursor(g_frameworkSeams.cursorPos, [&](POINT* p) {
        *p = ptCursor;
        return TRUE;
    });
    bool ok = true;
    {
        CZUDPMDIFrameWnd frame;
        if (!frame.Create(nullptr, "Pane as a document", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 600, 440)))
            return false;
        frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        frame.m_bPanesAsTabbedDocuments = TRUE;
        frame.EnableMDITabs(TRUE);
        CZUDPMDIChildWnd document;
        CZUDPDockingControlBar pane;
        CWnd list;
        // The steps stop at the first failure, in the order they need each other: the document,
        // then the pane, then its floating. Only when all succeed is the floating frame looked up.
        ok = document.Create(nullptr, "Event log", (WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW) & ~WS_SYSMENU,
                             CFrameWnd::rectDefault, &frame) &&
             MakeGalleryGroupPane(pane, list, frame, 931, "Machines") &&
             pane.FloatBar(CRect(380, 280, 560, 420), ZUDP_DM_MENU, TRUE);
        CZUDPMiniFrameWnd* pFloating = ok ? pane.GetParentMiniFrame(TRUE) : nullptr;
        CZUDPSmartDockingManager* pGuides = nullptr;
        if (pFloating != nullptr) {
            frame.RecalcLayout();
            pump(200);
            CRect rectInner = frame.GetDockManager()->GetClientAreaRect();
            frame.ClientToScreen(&rectInner);
            // The first move starts the drag and brings up the guides, off the centre by 230 to
            // the left and 40 up. The guides are asked for after it, since the marker's place is
            // needed for the next move.
            MoveFrameThrough(*pFloating, ptCursor, {rectInner.CenterPoint() + CPoint(-230, -40)}, pump);
            pGuides = frame.GetDockManager()->GetSmartDockingManager();
        }
        if (pGuides != nullptr && pGuides->IsShown()) {
            MoveFrameThrough(*pFloating, ptCursor, {trovtest::GuideMarkerCentre(*pGuides, kGuideCentre)}, pump);
            ok = pGuides->m_nMarker == kGuideCentre;
            CRect rectFrame;
            frame.GetWindowRect(&rectFrame);
            // Composed while the drag is still on, because the guides are read from their visible
            // windows. Theme 1 must match the mode set at the top of the function.
            const HBITMAP hPicture = ComposeGuides(frame, *pGuides, 1, {pFloating});
            // The drag is ended before its windows are destroyed, so that no move is left running
            // on a dead frame.
            pFloating->SendMessage(WM_CANCELMODE);
            frame.m_bClosing = TRUE;
            frame.DestroyWindow();
            pump(100);
            // The picture no longer needs the frame, so it is shown after the frame is gone. The
            // call stands before ok so that the photograph is taken, and the bitmap deleted, even
            // when the marker check failed.
            ok = PhotographPicture(photograph, pump, "guides-document-centre", hPicture, rectFrame) && ok;
        } else {
            ok = false;
        }
        // Reached with a live window when the guides did not show; after the shot above the frame
        // is already destroyed.
        if (::IsWindow(frame.m_hWnd)) {
            frame.m_bClosing = TRUE;
            frame.DestroyWindow();
        }
    }
    {
        CZUDPFrameWnd frame;
        if (!MakeGalleryDockFrame(frame, "Floating frames", CRect(40, 40, 600, 440)))
            return false;
        frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        CZUDPDockingControlBar machines, log;
        CWnd machinesList, logList;
        bool made = MakeGalleryGroupPane(machines, machinesList, frame, 932, "Machines") &&
                    MakeGalleryGroupPane(log, logList, frame, 933, "Log") &&
                    machines.FloatBar(CRect(300, 110, 560, 360), ZUDP_DM_MENU, TRUE) &&
                    log.FloatBar(CRect(80, 270, 260, 410), ZUDP_DM_MENU, TRUE);
        CZUDPMiniFrameWnd* pTarget = made ? machines.GetParentMiniFrame(TRUE) : nullptr;
        CZUDPMiniFrameWnd* pMoved = made ? log.GetParentMiniFrame(TRUE) : nullptr;
        CZUDPSmartDockingManager* pGuides = nullptr;
        CPoint ptCaption;
        if (pTarget != nullptr && pMoved != nullptr) {
            frame.RecalcLayout();
            pump(200);
            CRect rectTarget, margins;
            pTarget->GetWindowRect(&rectTarget);
            pTarget->GetBorderMargins(margins);
            // The middle of the target's caption, in screen coordinates. For a target at (300,
            // 110) to (560, 360) with a top margin of 4 and a caption 18 high, it is (430, 123).
            ptCaption = CPoint(rectTarget.CenterPoint().x, rectTarget.top + margins.top + pTarget->GetCaptionHeight() / 2);
            // A short move inside the main frame, left of the target, starts the drag and brings
            // up the guides before the pane is taken to the caption.
            MoveFrameThrough(*pMoved, ptCursor, {CPoint(120, 300)}, pump);
            pGuides = frame.GetDockManager()->GetSmartDockingManager();
        }
        if (pGuides != nullptr && pGuides->IsShown()) {
            MoveFrameThrough(*pMoved, ptCursor, {ptCaption}, pump);
            // Both sides must agree: the moved frame's drag shows a tab preview, and the placement
            // preview itself has the tabbed form.
            ok = ok && pMoved->GetDragFrame().IsShowingTabPreview() && pGuides->GetPlaceMarker().IsTabbed();
            CRect rectFrame;
            frame.GetWindowRect(&rectFrame);
            // The moved frame comes last in the list and so lies over the target, as it does in a
            // drag.
            const HBITMAP hPicture = ComposeGuides(frame, *pGuides, 1, {pTarget, pMoved});
            pMoved->SendMessage(WM_CANCELMODE);
            frame.DestroyWindow();
            pump(100);
            ok = PhotographPicture(photograph, pump, "guides-caption-tab-preview", hPicture, rectFrame) && ok;
        } else {
            ok = false;
        }
        if (::IsWindow(frame.m_hWnd))
            frame.DestroyWindow();
    }
    return ok;
}

} // namespace

bool ShootSmartDockingSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    // The theme serves twice, as the look set for the guides and as the way ComposeGuides layers
    // them, so the two can't differ within a shot.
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
        // A failure leaves the loop and does not return, so that the global settings at the end
        // are still reset.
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
        // A hidden window that stands for the pane being dragged. The guides are driven by direct
        // calls here, with no real move.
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
            guides.OnMouseMove(trovtest::GuideMarkerCentre(guides, kGuideCentre));
            CRect rectPane = rectView;
            // The pane gives up its bottom 22 pixels to the tab, and the same 22 is passed on
            // below: a view 360 high leaves 338. Change both together.
            rectPane.DeflateRect(0, 0, 0, 22);
            guides.ShowTabbedPlaceMarker(rectPane, 4, 70, 22);
        } else {
            guides.OnMouseMove(trovtest::GuideMarkerCentre(guides, kGuideSideLeft));
            CRect rectPane = rectView;
            // The preview covers the left third of the view, as for a pane docked at the hit
            // marker: 180 of a width of 540.
            rectPane.right = rectPane.left + rectView.Width() / 3;
            guides.ShowPlaceMarker(rectPane);
        }
        pump(100);

        CRect rectFrame;
        frame.GetWindowRect(&rectFrame);
        // The picture is made before the guides are hidden, as hidden markers are left out of it.
        // The guides then go before the dragged window and the frame they were given.
        const HBITMAP hPicture = ComposeGuides(frame, guides, shot.theme);
        guides.HideGuides();
        guides.Destroy();
        dragged.DestroyWindow();
        frame.DestroyWindow();
        if (!PhotographPicture(photograph, pump, shot.name, hPicture, rectFrame)) {
            ok = false;
            break;
        }
    }
    // The real moves run only when the four shots above succeeded.
    ok = ok && ShootGuidedDropSheets(photograph, pump);
    // The dock mode and the guide settings are global and outlive this function, so they are set
    // to fixed values here, whether the shots succeeded or not.
    CZUDPDockManager::SetGlobalDockMode(2);
    g_smartDockingVariant = 0;
    g_smartDockingParams.m_nGroupWidth = g_smartDockingParams.m_nGroupHeight = 93;
    g_smartDockingParams.m_nGroupMargin = 5;
    return ok;
}
