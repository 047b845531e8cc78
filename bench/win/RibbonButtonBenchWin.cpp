// trov_ribbon_button_bench: 300 ribbon buttons measured and painted into a
// memory DC against plain GDI of the same texts and images.  Run under
// Wine (headless):
//
//   trov_ribbon_button_bench [ROUNDS]      (default 7 rounds)
//
// The buttons: a third large (32 x 32 image, text under it in one or two
// lines), a third intermediate (16 x 16 image, text on the right), a third
// compact (16 x 16 image only); their images come from one small and one
// large strip of their category.  Each pass measures every button (its
// cached text sizes dropped first) and paints it.  The baseline measures
// the same texts with DrawText(DT_CALCRECT), draws them with DrawText and
// draws the same images with ImageList_Draw at the same places.
// Goal: 3 or less.  Both sides are warmed up first and run in alternating
// rounds; the line gives the median of the rounds' ratios.
#include "bench/win/AlternatingRounds.h"
#include "bench/win/RibbonBenchStrip.h"
#include "bench/win/DibSurface.h"
#include "framework/win/DC.h"
#include "framework/win/WinApp.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"
#include "ui/ribbon/ZUDPRibbonBar.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace benchrounds;

const int kButtons = 300;
const int kImages = 8;
const int kColumns = 20;
const int kCellWidth = 120;
const int kCellHeight = 80;

const char* const kTexts[] = {"Paste", "Format Painter", "Find and Replace", "Bold", "Select All Rows", "Sort"};

CRect CellOf(int i)
{
    const int x = (i % kColumns) * kCellWidth;
    const int y = (i / kColumns) * kCellHeight;
    return CRect(x, y, x + kCellWidth, y + kCellHeight);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);

    HBITMAP hSmall = MakeRibbonBenchStrip(16, kImages);
    HBITMAP hLarge = MakeRibbonBenchStrip(32, kImages);
    CZUDPRibbonCategory category;
    GiveRibbonBenchImages(category, hSmall, hLarge);

    std::vector<std::unique_ptr<CZUDPRibbonButton>> buttons;
    for (int i = 0; i < kButtons; ++i) {
        auto pButton = std::make_unique<CZUDPRibbonButton>(UINT(1000 + i), kTexts[i % 6], i % kImages, i % kImages);
        pButton->SetParentCategory(&category);
        pButton->SetToolTipText("tip");
        const int nKind = i % 3;
        pButton->SetCompactMode(nKind == 2);
        pButton->SetIntermediateMode(nKind == 1);
        buttons.push_back(std::move(pButton));
    }

    HIMAGELIST hSmallList = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, kImages, 0);
    ImageList_AddMasked(hSmallList, hSmall, RGB(192, 192, 192));
    HIMAGELIST hLargeList = ImageList_Create(32, 32, ILC_COLOR24 | ILC_MASK, kImages, 0);
    ImageList_AddMasked(hLargeList, hLarge, RGB(192, 192, 192));

    Surface surface(kColumns * kCellWidth, (kButtons / kColumns + 1) * kCellHeight);
    CDC& dc = surface.dc;
    CFont* pOldFont = dc.SelectObject(&g_uiEnvironment.m_fontRegular);
    dc.SetBkMode(TRANSPARENT);

    auto library = [&] {
        for (int i = 0; i < kButtons; ++i) {
            CZUDPRibbonButton& button = *buttons[size_t(i)];
            button.ClearCachedSizes();
            button.OnCalcTextSize(&dc);
            const CSize size = button.GetSize(&dc);
            const CRect cell = CellOf(i);
            button.SetRect(CRect(cell.TopLeft(), size));
            button.OnAfterChangeRect(&dc);
            button.OnDraw(&dc);
        }
    };
    auto bare = [&] {
        for (int i = 0; i < kButtons; ++i) {
            const CRect cell = CellOf(i);
            const char* pszText = kTexts[i % 6];
            CRect rectText(0, 0, kCellWidth, 0);
            dc.DrawText(pszText, -1, rectText, DT_CALCRECT | DT_SINGLELINE);
            switch (i % 3) {
            case 0: {
                ImageList_Draw(hLargeList, i % kImages, dc.GetSafeHdc(), cell.left + 20, cell.top + 4, ILD_TRANSPARENT);
                CRect rect(cell.left, cell.top + 40, cell.right, cell.bottom);
                dc.DrawText(pszText, -1, rect, DT_CENTER | DT_WORDBREAK);
                break;
            }
            case 1: {
                ImageList_Draw(hSmallList, i % kImages, dc.GetSafeHdc(), cell.left + 3, cell.top + 4, ILD_TRANSPARENT);
                CRect rect(cell.left + 22, cell.top, cell.left + 22 + rectText.Width(), cell.top + 24);
                dc.DrawText(pszText, -1, rect, DT_SINGLELINE | DT_VCENTER);
                break;
            }
            default:
                ImageList_Draw(hSmallList, i % kImages, dc.GetSafeHdc(), cell.left + 3, cell.top + 3, ILD_TRANSPARENT);
                break;
            }
        }
    };

    std::printf("ribbon buttons against DrawText and ImageList_Draw, median of %d rounds\n", rounds);
    const Result r = Compare(library, bare, 10, rounds);
    std::printf("%d buttons measured and painted  %9.1f us  vs DrawText+ImageList_Draw  %9.1f us  ratio %5.2f  (goal <= 3)%s\n",
                kButtons, r.candidate * 1e6, r.baseline * 1e6, r.ratio, r.ratio <= 3 ? "" : "  OVER");

    dc.SelectObject(pOldFont);
    buttons.clear();
    ImageList_Destroy(hSmallList);
    ImageList_Destroy(hLargeList);
    ::DeleteObject(hSmall);
    ::DeleteObject(hLarge);
    return 0;
}
