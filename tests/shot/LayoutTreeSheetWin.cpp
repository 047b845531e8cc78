// The gallery's layout tree: a library frame whose left side holds three
// docking panes in a tree (one on the left, two stacked on the right) with
// the sliders between them and the group's default slider, and the same
// tree after its inner vertical slider was dragged 60 pixels to the right.
// Then a frame with panes docked on all four sides through the panes' own
// docking paths, with nested splits, one active caption and hot and
// pressed caption buttons; an inner slider being dragged (its outline, as
// the drag drew it, laid over a copy of the frame); the panes after the
// drop; and a group whose emptied part gave its space back.
#include "tests/shot/GallerySheets.h"
#include "framework/win/DC.h"
#include "ui/docking/ZUDPBarContainer.h"
#include "ui/docking/ZUDPBarContainerManager.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A docking pane that fills its client area with the window colour and
// writes its title, so the split lines show.
class CTreeSheetPane : public CZUDPDockingControlBar {
public:
    void PaintBar(CDC* pDC) override
    {
        CRect rect;
        GetClientRect(&rect);
        pDC->FillSolidRect(&rect, g_uiEnvironment.m_colorWindow);
        pDC->Draw3dRect(&rect, g_uiEnvironment.m_colorBarShadow, g_uiEnvironment.m_colorBarShadow);
        CString strTitle;
        GetWindowText(strTitle);
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        CFont* pOldFont = pDC->SelectObject(&g_uiEnvironment.m_fontRegular);
        rect.DeflateRect(6, 4);
        pDC->DrawText(strTitle, rect, DT_SINGLELINE | DT_TOP | DT_LEFT);
        pDC->SelectObject(pOldFont);
        pDC->SetBkMode(nOldMode);
    }
};

// A copy of a window as it shows now, with drag outlines drawn over it the
// way the desktop shows them (inverted frames), in a window of its own.
class CDragPicture {
public:
    ~CDragPicture()
    {
        if (m_hWnd != nullptr)
            ::DestroyWindow(m_hWnd);
        if (m_hBitmap != nullptr)
            ::DeleteObject(m_hBitmap);
    }
    HWND Show(HWND hSource, const std::vector<std::pair<CRect, int>>& outlines)
    {
        CRect rect;
        ::GetWindowRect(hSource, &rect);
        ::RedrawWindow(hSource, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ::GdiFlush();
        HDC hdcSource = ::GetWindowDC(hSource);
        HDC hdc = ::CreateCompatibleDC(hdcSource);
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = rect.Width();
        bmi.bmiHeader.biHeight = -rect.Height();
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        m_hBitmap = ::CreateDIBSection(hdcSource, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        HGDIOBJ hOld = ::SelectObject(hdc, m_hBitmap);
        ::BitBlt(hdc, 0, 0, rect.Width(), rect.Height(), hdcSource, 0, 0, SRCCOPY);
        ::ReleaseDC(hSource, hdcSource);
        for (const auto& outline : outlines) {
            CRect r = outline.first;
            r.OffsetRect(-rect.left, -rect.top);
            const int h = std::max(1, outline.second);
            ::PatBlt(hdc, r.left, r.top, r.Width(), h, DSTINVERT);
            ::PatBlt(hdc, r.left, r.bottom - h, r.Width(), h, DSTINVERT);
            ::PatBlt(hdc, r.left, r.top + h, h, r.Height() - 2 * h, DSTINVERT);
            ::PatBlt(hdc, r.right - h, r.top + h, h, r.Height() - 2 * h, DSTINVERT);
        }
        ::SelectObject(hdc, hOld);
        ::DeleteDC(hdc);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = PictureProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "TrovDragPicture";
        ::RegisterClassA(&wc);  // fails harmlessly when already registered
        m_hWnd = ::CreateWindowExA(0, "TrovDragPicture", "", WS_POPUP, rect.left, rect.top, rect.Width(),
                                   rect.Height(), nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        if (m_hWnd != nullptr) {
            ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, LONG_PTR(m_hBitmap));
            ::ShowWindow(m_hWnd, SW_SHOWNA);
            ::UpdateWindow(m_hWnd);
        }
        return m_hWnd;
    }

private:
    static LRESULT CALLBACK PictureProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_ERASEBKGND)
            return 1;
        if (message != WM_PAINT)
            return ::DefWindowProcA(hWnd, message, wParam, lParam);
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(hWnd, &ps);
        HBITMAP hBitmap = HBITMAP(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        HDC hdcMem = ::CreateCompatibleDC(hdc);
        HGDIOBJ hOld = ::SelectObject(hdcMem, hBitmap);
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        ::BitBlt(hdc, 0, 0, rc.right, rc.bottom, hdcMem, 0, 0, SRCCOPY);
        ::SelectObject(hdcMem, hOld);
        ::DeleteDC(hdcMem);
        ::EndPaint(hWnd, &ps);
        return 0;
    }

    HWND m_hWnd = nullptr;
    HBITMAP m_hBitmap = nullptr;
};

CTreeSheetPane* DockedPane(std::vector<std::unique_ptr<CTreeSheetPane>>& panes, CWnd& frame, LPCTSTR lpszTitle,
                           UINT nID, int cx, int cy)
{
    panes.push_back(std::make_unique<CTreeSheetPane>());
    CTreeSheetPane* pPane = panes.back().get();
    if (!pPane->CreateBar(lpszTitle, &frame, CRect(0, 0, cx, cy), TRUE, nID, WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20,
                          0x0F))
        return nullptr;
    pPane->SetDockableSides(CBRS_ALIGN_ANY);
    return pPane;
}

// Panes docked on the four sides of a frame, split inside each group.
bool ShootFourSides(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    CZUDPFrameWnd frame;
    if (!frame.CreateEx(0, nullptr, "Docked panes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 760, 560),
                        nullptr, 0))
        return false;
    frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    frame.RecalcLayout();
    std::vector<std::unique_ptr<CTreeSheetPane>> panes;
    struct Step {
        LPCTSTR title;
        int cx, cy;
        int target;  // index of the pane docked beside, -1: a frame side
        DWORD side;
    } steps[] = {
        {"Machines", 200, 300, -1, CBRS_ALIGN_LEFT},     // 0
        {"Overview", 300, 90, -1, CBRS_ALIGN_TOP},       // 1
        {"Properties", 170, 300, -1, CBRS_ALIGN_RIGHT},  // 2
        {"Log", 300, 110, -1, CBRS_ALIGN_BOTTOM},        // 3
        {"Groups", 200, 300, 0, CBRS_ALIGN_BOTTOM},      // 4: under Machines
        {"Search", 90, 300, 4, CBRS_ALIGN_RIGHT},        // 5: beside Groups
        {"Alarms", 200, 90, 1, CBRS_ALIGN_RIGHT},        // 6: beside Overview
        {"Firmware", 170, 200, 2, CBRS_ALIGN_BOTTOM},    // 7: under Properties
        {"Output", 220, 110, 3, CBRS_ALIGN_RIGHT},       // 8: beside Log
    };
    UINT nID = 401;
    for (const Step& step : steps) {
        CTreeSheetPane* pPane = DockedPane(panes, frame, step.title, nID++, step.cx, step.cy);
        if (pPane == nullptr)
            return false;
        const BOOL bDocked = step.target < 0 ? pPane->DockToFrameSide(step.side, nullptr, FALSE)
                                             : pPane->DockBesidePane(panes[size_t(step.target)].get(), step.side);
        if (!bDocked)
            return false;
    }
    // One active caption; a pressed close button and a hot pin.
    panes[0]->SetActive(TRUE);
    if (CZUDPCaptionButton* pClose = panes[3]->FindCaptionButton(ZUDP_PANE_HIT_CLOSE))
        pClose->m_bPushed = pClose->m_bFocused = TRUE;
    if (CZUDPCaptionButton* pPin = panes[2]->FindCaptionButton(ZUDP_PANE_HIT_PIN))
        pPin->m_bFocused = TRUE;
    frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    pump(200);
    photograph("docking-four-sides", frame.m_hWnd);

    // The inner slider between Machines and Groups dragged 50 pixels down:
    // the outline as the drag drew it, then the panes after the drop.
    BOOL bFirst = FALSE;
    CZUDPSlider* pSlider = nullptr;
    if (CZUDPSlider* pDefault = panes[0]->GetDefaultSlider())
        if (CZUDPBarContainer* pNode = pDefault->FindNodeOf(panes[0].get(), bFirst))
            pSlider = pNode->GetSlider();
    if (pSlider == nullptr)
        return false;
    std::vector<std::pair<CRect, int>> outlines;
    {
        ScopedSeam<void(const RECT*, SIZE, const RECT*, SIZE)> drag(
            g_dockingSeams.drawDragRect, [&outlines](const RECT* pNew, SIZE size, const RECT*, SIZE) {
                if (pNew != nullptr && !::IsRectEmpty(pNew))
                    outlines.push_back({CRect(*pNew), int(size.cy)});
            });
        pSlider->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 2));
        pSlider->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 52));
        const std::vector<std::pair<CRect, int>> shown(outlines.end() - std::min<size_t>(outlines.size(), 1),
                                                       outlines.end());
        // The copy is taken while the slider holds the mouse; no messages
        // are pumped until the drop, so the display's own pointer cannot
        // move the outline.
        CDragPicture picture;
        const HWND hPicture = picture.Show(frame.m_hWnd, shown);
        pSlider->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 52));
        if (hPicture != nullptr) {
            pump(100);
            photograph("docking-slider-dragging", hPicture);
        }
    }
    frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    pump(200);
    photograph("docking-slider-dropped", frame.m_hWnd);

    // Groups and Search leave (hidden from the tree): their emptied part
    // gives Machines exactly their extent and one slider.
    for (CTreeSheetPane* pPane : {panes[5].get(), panes[4].get()}) {
        pPane->StoreRecentDockInfo();
        pPane->UndockBar(FALSE);
        pPane->ShowWindow(SW_HIDE);
    }
    frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    pump(200);
    photograph("docking-emptied-part", frame.m_hWnd);

    for (auto& pane : panes)
        if (pane->m_hWnd != nullptr)
            pane->DestroyWindow();
    frame.DestroyWindow();
    return true;
}

} // namespace

bool ShootLayoutTreeSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    CZUDPFrameWnd frame;
    if (!frame.CreateEx(0, nullptr, "Layout tree", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 560, 380),
                        nullptr, 0))
        return false;
    CRect rectClient;
    frame.GetClientRect(&rectClient);
    const int nHeight = rectClient.Height();

    CZUDPSlider* pDefault = new CZUDPSlider;  // deletes itself with its window
    pDefault->Init(TRUE);
    pDefault->ReplaceBarStyle(CBRS_ALIGN_LEFT);
    if (!pDefault->CreateSliderDefault(CZUDPSlider::kVertical | CZUDPSlider::kVisibleBit,
                                       CRect(320, 0, 324, nHeight), &frame, -1))
        return false;
    pDefault->ReplaceBarStyle(CBRS_ALIGN_LEFT);
    CZUDPBarContainerManager* pManager = pDefault->GetManager();

    std::vector<std::unique_ptr<CTreeSheetPane>> panes;
    const char* titles[] = {"Machines", "Properties", "Log"};
    for (UINT i = 0; i < 3; ++i) {
        panes.push_back(std::make_unique<CTreeSheetPane>());
        if (!panes.back()->CreateBar(0, nullptr, titles[i], WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, nHeight),
                                     &frame, 201 + i, 0x0F))
            return false;
        panes.back()->SetDefaultSlider(pDefault);
    }
    pManager->AddPane(panes[0].get());
    pManager->InsertPane(panes[1].get(), panes[0].get(), CBRS_ALIGN_RIGHT);
    pManager->InsertPane(panes[2].get(), panes[1].get(), CBRS_ALIGN_BOTTOM);
    HDWP hdwp = nullptr;
    pManager->ResizeTree(CRect(0, 0, 320, nHeight), hdwp);
    frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pump(200);
    photograph("layout-tree-panes", frame.m_hWnd);

    // The inner vertical slider dragged by 60 pixels.
    if (CZUDPBarContainer* pNode = pManager->GetRoot()->FindNode(panes[0].get(), 0))
        if (CZUDPSlider* pSlider = pNode->GetSlider())
            pSlider->MoveBy(CPoint(60, 0));
    frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pump(200);
    photograph("layout-tree-slider-moved", frame.m_hWnd);

    pManager->HideAll();
    frame.DestroyWindow();
    return ShootFourSides(photograph, pump);
}
