// trov_ribbon_keytip_bench: the ribbon bar entering key-tip mode at its top
// level with 24 boxes (6 tabs and 18 quick-access items) and leaving it
// again, against creating, showing (SW_SHOWNOACTIVATE), painting with
// DrawText and destroying 24 plain pop-up windows of the same sizes and
// places.  Both sides let the boxes paint before they go.  Run under Wine
// (headless):
//
//   trov_ribbon_keytip_bench [ROUNDS]      (default 7 rounds)
//   trov_ribbon_keytip_bench trace         (one round of each side between
//                                           marks on the debug output)
//
// Goal: 1.5 or less.  Both sides are warmed up first and run in alternating
// rounds; the line gives the median of the rounds' ratios.
#include "bench/win/AlternatingRounds.h"
#include "framework/win/WinApp.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonElements.h"
#include "ui/ribbon/ZUDPRibbonKeyTip.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace benchrounds;

const int kCategories = 6;
const int kQuickAccess = 18;

void PumpMessages()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// The baseline's window: its text painted with DrawText on the info colour.
LRESULT CALLBACK PlainBoxProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(hWnd, &ps);
    RECT rect;
    ::GetClientRect(hWnd, &rect);
    ::FillRect(hdc, &rect, ::GetSysColorBrush(COLOR_INFOBK));
    char szText[8] = {};
    ::GetWindowTextA(hWnd, szText, sizeof(szText));
    HGDIOBJ hOld = ::SelectObject(hdc, g_uiEnvironment.m_fontRegular.GetSafeHandle());
    ::SetBkMode(hdc, TRANSPARENT);
    ::DrawTextA(hdc, szText, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(hdc, hOld);
    ::EndPaint(hWnd, &ps);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool trace = argc > 1 && std::string(argv[1]) == "trace";
    const int rounds = argc > 1 && !trace ? std::max(5, std::atoi(argv[1])) : 7;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_HIDE);

    auto* pFrame = new CZUDPFrameWnd;
    pFrame->CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1600, 600,
                     nullptr, nullptr);
    CZUDPRibbonBar ribbon;
    for (int c = 0; c < kCategories; ++c) {
        CString strName;
        strName.Format("&%c Category", 'A' + c);
        auto* pCategory = new CZUDPRibbonCategory(&ribbon, strName, 0, 0);
        pCategory->AddPanel("Panel")->Add(new CZUDPRibbonButton(UINT(1000 + c), "Button"));
        ribbon.AddCategory(pCategory);
    }
    for (int i = 0; i < kQuickAccess; ++i) {
        auto* pCopy = new CZUDPRibbonButton(UINT(2000 + i), "Q");
        pCopy->SetQuickAccessMode();
        CString strKeys;
        if (i < 9)
            strKeys.Format("%d", i + 1);
        else
            strKeys.Format("0%d", 18 - i);
        pCopy->SetKeys(strKeys);
        pCopy->SetParentWnd(&ribbon);
        AddElementToRibbonGroup(&ribbon.GetQuickAccessToolbar(), pCopy);
    }
    ribbon.Create(pFrame);
    ribbon.SetActiveCategory(ribbon.GetCategory(0));
    pFrame->RecalcLayout();
    ::SetForegroundWindow(pFrame->m_hWnd);
    pFrame->SetFocus();
    PumpMessages();

    // The places, sizes and texts of the boxes, for the baseline.
    struct Box {
        CRect rect;
        std::string text;
    };
    std::vector<Box> boxes;
    ribbon.EnterKeyTipMode(nullptr, TRUE);
    for (int i = 0; i < ribbon.GetKeyTipCount(); ++i) {
        CZUDPRibbonKeyTip* pTip = ribbon.GetKeyTip(i);
        if (!::IsWindow(pTip->m_hWnd) || pTip->GetElement() == nullptr)
            continue;
        boxes.push_back({pTip->GetScreenRect(), std::string(pTip->GetElement()->GetKeys())});
    }
    ribbon.LeaveKeyTipMode(FALSE);
    if (boxes.size() != size_t(kCategories + kQuickAccess)) {
        std::printf("expected %d boxes, the bar made %d\n", kCategories + kQuickAccess, int(boxes.size()));
        return 1;
    }

    WNDCLASSA wc = {};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = PlainBoxProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "TrovPlainKeyBox";
    ::RegisterClassA(&wc);

    int nSink = 0;
    // Rounds in which the boxes were not up after the pump (the frame lost
    // the activation to another program's window, say): such a run measures
    // less than the library's work and is reported as such.
    int nMissed = 0;
    auto library = [&] {
        const BOOL bEntered = ribbon.EnterKeyTipMode(nullptr, TRUE);
        PumpMessages();
        const int nTips = ribbon.GetKeyTipCount();
        if (!bEntered || nTips == 0 || !::IsWindowVisible(ribbon.GetKeyTip(nTips - 1)->GetSafeHwnd()))
            ++nMissed;
        nSink += nTips;
        ribbon.LeaveKeyTipMode(FALSE);
    };
    auto bare = [&] {
        std::vector<HWND> windows;
        for (const Box& box : boxes) {
            HWND hWnd = ::CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "TrovPlainKeyBox", box.text.c_str(),
                                          WS_POPUP, box.rect.left, box.rect.top, box.rect.Width(), box.rect.Height(),
                                          nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
            ::ShowWindow(hWnd, SW_SHOWNOACTIVATE);
            windows.push_back(hWnd);
        }
        PumpMessages();
        nSink += int(windows.size());
        for (HWND hWnd : windows)
            ::DestroyWindow(hWnd);
    };

    if (trace) {
        // One round of each side between marks on the debug output, after a
        // warm-up: WINEDEBUG=+server,+debugstr (or +relay) shows the system
        // calls of each.
        for (int i = 0; i < 3; ++i) {
            library();
            bare();
        }
        ::OutputDebugStringA("keytip-bench: library begins\n");
        library();
        ::OutputDebugStringA("keytip-bench: library ends\n");
        ::OutputDebugStringA("keytip-bench: baseline begins\n");
        bare();
        ::OutputDebugStringA("keytip-bench: baseline ends\n");
        pFrame->DestroyWindow();
        return 0;
    }

    std::printf("key tips: %d boxes at the top level, median of %d rounds\n", int(boxes.size()), rounds);
    const Result result = Compare(library, bare, 10, rounds);
    std::printf("enter and leave key-tip mode %9.1f us  vs 24 plain pop-ups made, shown, painted, destroyed %9.1f us  "
                "ratio %5.2f  (goal <= 1.5)%s\n",
                result.candidate * 1e6, result.baseline * 1e6, result.ratio, result.ratio <= 1.5 ? "" : "  OVER");
    std::printf("(%d)\n", nSink & 1);
    if (nMissed != 0) {
        std::printf("in %d rounds the boxes were not up: the figure does not count\n", nMissed);
        pFrame->DestroyWindow();
        return 1;
    }

    pFrame->DestroyWindow();
    return 0;
}
