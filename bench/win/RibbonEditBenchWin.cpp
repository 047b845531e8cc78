// trov_ribbon_edit_bench: the text of 20 ribbon edits with one command kept
// the same, against 20 plain SetWindowText calls.  Run under Wine
// (headless):
//
//   trov_ribbon_edit_bench [ROUNDS]      (default 7 rounds)
//
// Twenty edits of one command sit on a ribbon bar, each with its box window
// (a plain-text rich edit).  One pass gives one of them a new text: the
// edit finds the others through the bar and puts the text into each box.
// The baseline puts the same text into 20 rich edit windows of the same
// kind with SetWindowText.  Goal: 2 or less.  Both sides are warmed up
// first and run in alternating rounds; the line gives the median of the
// rounds' ratios.
#include "bench/win/AlternatingRounds.h"
#include "framework/win/DC.h"
#include "framework/win/WinApp.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonEdit.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace benchrounds;

const int kEdits = 20;
const UINT kCommand = 4200;

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);

    CZUDPRibbonBar ribbon;
    if (!ribbon.CreateEx(0, AfxRegisterWndClass(0), "ribbon", WS_POPUP, 0, 0, 900, 600, nullptr, nullptr)) {
        std::printf("the ribbon bar could not be made\n");
        return 1;
    }
    std::vector<CZUDPRibbonEdit*> edits;
    for (int i = 0; i < kEdits; ++i) {
        auto* pEdit = new CZUDPRibbonEdit(kCommand, 120);
        ribbon.GetTabElements().AddElement(pEdit);   // the group owns it
        pEdit->SetParentWnd(&ribbon);
        pEdit->SetRect(CRect(10 + (i % 4) * 200, 10 + (i / 4) * 30, 210 + (i % 4) * 200, 34 + (i / 4) * 30));
        CClientDC dc(&ribbon);
        pEdit->OnAfterChangeRect(&dc);
        edits.push_back(pEdit);
    }
    if (edits[0]->GetEditCtrl() == nullptr) {
        std::printf("the edit windows could not be made\n");
        return 1;
    }
    std::vector<HWND> plain;
    for (int i = 0; i < kEdits; ++i) {
        HWND hWnd = ::CreateWindowExA(0, "RichEdit20A", "", WS_CHILD | ES_AUTOHSCROLL, 10, 300 + i * 10, 180, 24,
                                      ribbon.m_hWnd, nullptr, nullptr, nullptr);
        ::SendMessageA(hWnd, EM_SETTEXTMODE, TM_PLAINTEXT, 0);
        plain.push_back(hWnd);
    }

    const char* texts[] = {"12 pt", "14 pt", "Arial", "100 %", "pump 3", "valve 7"};
    int nLibrary = 0, nBare = 0;
    auto library = [&] { edits[nLibrary % kEdits]->SetEditText(texts[nLibrary % 6]); ++nLibrary; };
    auto bare = [&] {
        const char* text = texts[nBare % 6];
        for (HWND hWnd : plain)
            ::SetWindowTextA(hWnd, text);
        ++nBare;
    };

    std::printf("ribbon edit text sync against SetWindowText, median of %d rounds\n", rounds);
    const Result r = Compare(library, bare, 50, rounds);
    std::printf("%d same-command edits given a text  %9.1f us  vs %d SetWindowText  %9.1f us  ratio %5.2f  (goal <= 2)%s\n",
                kEdits, r.candidate * 1e6, kEdits, r.baseline * 1e6, r.ratio, r.ratio <= 2 ? "" : "  OVER");
    for (HWND hWnd : plain)
        ::DestroyWindow(hWnd);
    ribbon.DestroyWindow();
    return 0;
}
