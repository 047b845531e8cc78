// The gallery's layout tree: a library frame whose left side holds three
// docking panes in a tree (one on the left, two stacked on the right) with
// the sliders between them and the group's default slider, and the same
// tree after its inner vertical slider was dragged 60 pixels to the right.
#include "tests/shot/GallerySheets.h"
#include "framework/win/DC.h"
#include "ui/docking/ZUDPBarContainer.h"
#include "ui/docking/ZUDPBarContainerManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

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
    return true;
}
