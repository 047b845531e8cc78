// trov_ribbon_bar_bench: the ribbon bar laid out again by WM_SIZE in a real
// frame, 3 categories x 6 panels x 6 buttons, at 50 widths from 300 to 1600
// pixels, against a common-controls toolbar with the same 108 buttons
// resized to the same widths (TB_AUTOSIZE, then TB_GETITEMRECT of every
// button).  Run under Wine (headless):
//
//   trov_ribbon_bar_bench [ROUNDS]      (default 7 rounds)
//
// Goal: 3 or less.  Both sides are warmed up first and run in alternating
// rounds; the line gives the median of the rounds' ratios.
#include "bench/win/AlternatingRounds.h"
#include "bench/win/RibbonBenchStrip.h"
#include "tests/common/ui/RibbonBarFill.h"
#include "framework/win/WinApp.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace benchrounds;

const int kCategories = 3;
const int kPanels = 6;
const int kButtonsPerPanel = 6;
const int kButtons = kCategories * kPanels * kButtonsPerPanel;
const int kImages = 8;
const int kWidths = 50;

const char* const kTexts[] = {"Paste", "Copy Format", "Machines", "Connect", "Upload Firmware", "Settings"};

std::vector<std::string> TextList() { return {std::begin(kTexts), std::end(kTexts)}; }

int WidthOf(int i) { return 300 + i * (1600 - 300) / (kWidths - 1); }

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);

    HBITMAP hSmall = MakeRibbonBenchStrip(16, kImages);
    HBITMAP hLarge = MakeRibbonBenchStrip(32, kImages);

    auto* pFrame = new CZUDPFrameWnd;
    pFrame->CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 1600, 600, nullptr,
                     nullptr);
    CZUDPRibbonBar ribbon;
    ribbonfill::RibbonDesc desc;
    const char* names[] = {"Home", "Machines", "View"};
    for (int c = 0; c < kCategories; ++c)
        desc.categories.push_back({names[c], ribbonfill::ButtonGridPanels(kPanels, kButtonsPerPanel,
                                                                          c * kPanels * kButtonsPerPanel, TextList(), kImages)});
    desc.setUpImages = [&](CZUDPRibbonCategory& category) { GiveRibbonBenchImages(category, hSmall, hLarge); };
    ribbonfill::FillRibbon(ribbon, desc);
    ribbon.Create(pFrame);
    ribbon.SetActiveCategory(ribbon.GetCategory(0));
    const int nHeight = ribbon.CalcFixedLayout(FALSE, TRUE).cy;

    // The baseline toolbar: the same 108 texts and images, wrapping.
    HWND hHost = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1600, 400, nullptr, nullptr, nullptr, nullptr);
    HWND hToolBar = ::CreateWindowExA(0, TOOLBARCLASSNAMEA, "",
                                      WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_WRAPABLE | TBSTYLE_LIST, 0, 0,
                                      1600, 100, hHost, nullptr, nullptr, nullptr);
    HIMAGELIST hSmallList = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, kImages, 0);
    ImageList_AddMasked(hSmallList, hSmall, RGB(192, 192, 192));
    ::SendMessageA(hToolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    ::SendMessageA(hToolBar, TB_SETIMAGELIST, 0, (LPARAM)hSmallList);
    std::vector<TBBUTTON> tbButtons(kButtons);
    for (int i = 0; i < kButtons; ++i) {
        TBBUTTON& tb = tbButtons[size_t(i)];
        tb.iBitmap = i % kImages;
        tb.idCommand = 1000 + i;
        tb.fsState = TBSTATE_ENABLED;
        tb.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT;
        tb.iString = (INT_PTR)kTexts[i % 6];
    }
    ::SendMessageA(hToolBar, TB_ADDBUTTONSA, kButtons, (LPARAM)tbButtons.data());

    int nSink = 0;
    // The bar's window is resized as the frame's layout resizes it: the
    // WM_SIZE lays the tab row and the active category out again.
    auto library = [&] {
        for (int i = 0; i < kWidths; ++i) {
            ribbon.SetWindowPos(nullptr, 0, 0, WidthOf(i), nHeight, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
            nSink += ribbon.GetCategory(0)->GetPanel(kPanels - 1)->m_nSizeIndex;
        }
    };
    auto bare = [&] {
        for (int i = 0; i < kWidths; ++i) {
            ::SetWindowPos(hHost, nullptr, 0, 0, WidthOf(i), 400, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
            ::SendMessageA(hToolBar, TB_AUTOSIZE, 0, 0);
            RECT rect;
            for (int b = 0; b < kButtons; ++b) {
                ::SendMessageA(hToolBar, TB_GETITEMRECT, b, (LPARAM)&rect);
                nSink += rect.right;
            }
        }
    };

    std::printf("ribbon bar of %d categories x %d panels x %d buttons at %d widths, median of %d rounds\n",
                kCategories, kPanels, kButtonsPerPanel, kWidths, rounds);
    const Result layout = Compare(library, bare, 5, rounds);
    std::printf("bar re-layout on WM_SIZE    %9.1f us  vs toolbar TB_AUTOSIZE+TB_GETITEMRECT  %9.1f us  ratio %5.2f  "
                "(goal <= 3)%s\n",
                layout.candidate * 1e6, layout.baseline * 1e6, layout.ratio, layout.ratio <= 3 ? "" : "  OVER");
    std::printf("(%d)\n", nSink & 1);

    pFrame->DestroyWindow();
    ::DestroyWindow(hHost);
    ImageList_Destroy(hSmallList);
    ::DeleteObject(hSmall);
    ::DeleteObject(hLarge);
    return 0;
}
