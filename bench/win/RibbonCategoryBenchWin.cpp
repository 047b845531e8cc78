// trov_ribbon_category_bench: the reduction and layout of a ribbon category
// of 8 panels x 6 buttons at 50 widths from 200 to 1600 pixels, against a
// common-controls toolbar with the same 48 buttons and images resized to the
// same widths (TB_AUTOSIZE, then TB_GETITEMRECT of every button).  Run under
// Wine (headless):
//
//   trov_ribbon_category_bench [ROUNDS]      (default 7 rounds)
//
// The size steps of the panels are computed once beforehand, as in use;
// each pass then changes the width and lays the category out again.  A
// second line gives the one-time cost of the size steps of the 8 panels
// against DrawText(DT_CALCRECT) of the same texts.
// Goals: 2 or less for the layout, 5 or less for the size steps.  Both
// sides are warmed up first and run in alternating rounds; each line gives
// the median of the rounds' ratios.
#include "bench/win/AlternatingRounds.h"
#include "bench/win/RibbonBenchStrip.h"
#include "tests/common/ui/RibbonBarFill.h"
#include "bench/win/DibSurface.h"
#include "framework/win/DC.h"
#include "framework/win/WinApp.h"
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

const int kPanels = 8;
const int kButtonsPerPanel = 6;
const int kButtons = kPanels * kButtonsPerPanel;
const int kImages = 8;
const int kWidths = 50;
const int kHeight = 120;

const char* const kTexts[] = {"Paste", "Copy Format", "Machines", "Connect", "Upload Firmware", "Settings"};

std::vector<std::string> TextList() { return {std::begin(kTexts), std::end(kTexts)}; }

int WidthOf(int i) { return 200 + i * (1600 - 200) / (kWidths - 1); }

}  // namespace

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
    ribbonfill::FillCategory(category, ribbonfill::ButtonGridPanels(kPanels, kButtonsPerPanel, 0, TextList(), kImages));

    Surface surface(1700, 200);
    CDC& dc = surface.dc;
    CFont* pOldFont = dc.SelectObject(&g_uiEnvironment.m_fontRegular);

    // The baseline toolbar: the same 48 texts and images, wrapping.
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

    // Size steps once, as in use.
    category.SetRect(CRect(0, 0, 1600, kHeight));
    category.RecalcLayout(&dc);

    int nSink = 0;
    auto library = [&] {
        for (int i = 0; i < kWidths; ++i) {
            category.SetRect(CRect(0, 0, WidthOf(i), kHeight));
            category.RecalcLayout(&dc);
            nSink += category.GetPanel(kPanels - 1)->m_nSizeIndex;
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

    const int nHeight = category.CalcPanelHeight(&dc);
    auto steps = [&] {
        for (int p = 0; p < kPanels; ++p) {
            CZUDPRibbonPanel* pPanel = category.GetPanel(p);
            pPanel->ResetSizes();
            pPanel->ComputeSizeSteps(&dc, nHeight);
        }
    };
    auto measure = [&] {
        for (int p = 0; p < kPanels; ++p) {
            CRect rect(0, 0, 0, 0);
            dc.DrawText(category.GetPanel(p)->m_strName, rect, DT_CALCRECT | DT_SINGLELINE);
            nSink += rect.right;
        }
        for (int i = 0; i < kButtons; ++i) {
            CRect rect(0, 0, 0, 0);
            dc.DrawText(kTexts[i % 6], -1, rect, DT_CALCRECT | DT_SINGLELINE);
            nSink += rect.right;
        }
    };

    std::printf("ribbon category of %d panels x %d buttons at %d widths, median of %d rounds\n", kPanels,
                kButtonsPerPanel, kWidths, rounds);
    const Result layout = Compare(library, bare, 5, rounds);
    std::printf("reduction and layout        %9.1f us  vs toolbar TB_AUTOSIZE+TB_GETITEMRECT  %9.1f us  ratio %5.2f  "
                "(goal <= 2)%s\n",
                layout.candidate * 1e6, layout.baseline * 1e6, layout.ratio, layout.ratio <= 2 ? "" : "  OVER");
    const Result sizeSteps = Compare(steps, measure, 20, rounds);
    std::printf("size steps of %d panels      %9.1f us  vs DT_CALCRECT of the texts            %9.1f us  ratio %5.2f  "
                "(goal <= 5)%s\n",
                kPanels, sizeSteps.candidate * 1e6, sizeSteps.baseline * 1e6, sizeSteps.ratio,
                sizeSteps.ratio <= 5 ? "" : "  OVER");
    std::printf("(%d)\n", nSink & 1);

    dc.SelectObject(pOldFont);
    ::DestroyWindow(hHost);
    ImageList_Destroy(hSmallList);
    ::DeleteObject(hSmall);
    ::DeleteObject(hLarge);
    return 0;
}
