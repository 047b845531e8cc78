// trov_ribbon_gallery_bench: a gallery drop-down of 500 items (16 x 16
// images of one strip, item frames on) painted into a memory DC against
// ImageList_Draw of the same 500 images at the same cells.  Run under Wine
// (headless):
//
//   trov_ribbon_gallery_bench [ROUNDS]      (default 7 rounds)
//
// The gallery's items are laid out once in its panel (25 per row); each
// pass paints the panel: one drawing pass of the strip around every item's
// face, image and border.  Goal: 2.5 or less.  Both sides are warmed up
// first and run in alternating rounds; the line gives the median of the
// rounds' ratios.
#include "bench/win/AlternatingRounds.h"
#include "bench/win/DibSurface.h"
#include "bench/win/RibbonBenchStrip.h"
#include "framework/win/DC.h"
#include "framework/win/WinApp.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPRibbonElements.h"
#include "ui/ribbon/ZUDPRibbonGallery.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace benchrounds;

const int kItems = 500;
const int kSide = 16;
const int kPerRow = 25;

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);

    HBITMAP hStrip = MakeRibbonBenchStrip(kSide, kItems);
    CZUDPToolBarImages strip;
    strip.SetImageSize(CSize(kSide, kSide));
    strip.SetTransparentColor(RGB(192, 192, 192));
    strip.AppendBitmap(hStrip);
    CZUDPRibbonPaletteButton gallery(2000, "Gallery", -1, -1, strip);
    gallery.SetDrawItemFrames(TRUE);

    Surface surface(kPerRow * kSide + 40, (kItems / kPerRow + 1) * kSide + 40);
    CDC& dc = surface.dc;
    CFont* pOldFont = dc.SelectObject(&g_uiEnvironment.m_fontRegular);
    dc.SetBkMode(TRANSPARENT);

    // The drop-down's panel with copies of the items, as the popup's bar
    // builds it.
    gallery.GetRegularSize(&dc);
    CZUDPRibbonPanel panel(&gallery);
    CZUDPRibbonElementArray items;
    gallery.GetMenuItems(items);
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        auto* pCopy = DYNAMIC_DOWNCAST(CZUDPBaseRibbonElement, items[i]->GetRuntimeClass()->CreateObject());
        pCopy->CopyFrom(*items[i]);
        pCopy->SetSourceElement(items[i]);
        panel.Add(pCopy);
    }
    panel.LayOutAsGallery(&dc, CRect(0, 0, kPerRow * kSide, 0));

    HIMAGELIST hList = ImageList_Create(kSide, kSide, ILC_COLOR24 | ILC_MASK, kItems, 0);
    ImageList_AddMasked(hList, hStrip, RGB(192, 192, 192));
    std::vector<CPoint> cells;
    for (int i = 0; i < kItems; ++i)
        cells.push_back(panel.GetElement(i)->m_rect.TopLeft());

    auto library = [&] { panel.Draw(&dc); };
    auto bare = [&] {
        for (int i = 0; i < kItems; ++i)
            ImageList_Draw(hList, i, dc.GetSafeHdc(), cells[size_t(i)].x, cells[size_t(i)].y, ILD_TRANSPARENT);
    };

    std::printf("ribbon gallery paint against ImageList_Draw, median of %d rounds\n", rounds);
    const Result r = Compare(library, bare, 10, rounds);
    std::printf("%d gallery items painted  %9.1f us  vs ImageList_Draw  %9.1f us  ratio %5.2f  (goal <= 2.5)%s\n", kItems,
                r.candidate * 1e6, r.baseline * 1e6, r.ratio, r.ratio <= 2.5 ? "" : "  OVER");

    dc.SelectObject(pOldFont);
    ImageList_Destroy(hList);
    ::DeleteObject(hStrip);
    return 0;
}
