// The gallery's key tips: a ribbon in its frame with the boxes of the top
// level (tabs and quick access) and of a category's level over it, the mark
// on an element the arrows moved to once F10 gave the bar the keys, and the
// application menu opened by Alt, F after the mouse had opened and Escape
// closed it, with the boxes of the menu's level over its elements.  The
// boxes are top-most windows of their own, so each picture is put together
// from the frame's window and every visible box at its place, and shown in
// a picture window that the photographer takes.
#include "tests/common/PostedInputWin.h"
#include "tests/shot/GalleryComposite.h"
#include "tests/shot/GalleryDockFrame.h"
#include "tests/shot/GallerySheets.h"

#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonElements.h"
#include "ui/ribbon/ZUDPRibbonKeyTip.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The composed picture the picture window shows.
HBITMAP g_hKeyTipPicture = nullptr;

LRESULT CALLBACK KeyTipPictureProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND)
        return TRUE;
    if (message != WM_PAINT)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(hWnd, &ps);
    if (g_hKeyTipPicture != nullptr) {
        BITMAP bm = {};
        ::GetObjectA(g_hKeyTipPicture, sizeof(bm), &bm);
        HDC hMem = ::CreateCompatibleDC(hdc);
        HGDIOBJ hOld = ::SelectObject(hMem, g_hKeyTipPicture);
        ::BitBlt(hdc, 0, 0, bm.bmWidth, bm.bmHeight, hMem, 0, 0, SRCCOPY);
        ::SelectObject(hMem, hOld);
        ::DeleteDC(hMem);
    }
    ::EndPaint(hWnd, &ps);
    return 0;
}

void FillKeyTipRibbonForGallery(CZUDPRibbonBar& ribbon)
{
    struct CategoryDef {
        const char* name;
        std::vector<const char*> panels;
    };
    const CategoryDef categories[] = {
        {"&Home", {"Clipboard\nZC", "Machines\nZM", "Upload\nZU"}},
        {"&Network", {"Discovery\nZD", "Security\nZS"}},
        {"Hel&p", {"Manuals\nZN"}},
    };
    const char* const texts[] = {"Paste\nV", "Connect\nC", "Restart\nR", "Settings\nS", "Backup\nB", "Grid\nG"};
    UINT nID = 0x9300;
    for (const CategoryDef& def : categories) {
        auto* pCategory = new CZUDPRibbonCategory(&ribbon, def.name, 0, 0);
        int i = 0;
        for (const char* lpszPanel : def.panels) {
            CZUDPRibbonPanel* pPanel = pCategory->AddPanel(lpszPanel, ::LoadIcon(nullptr, IDI_APPLICATION));
            for (int b = 0; b < 3; ++b, ++i) {
                auto* pButton = new CZUDPRibbonButton(nID++, texts[i % 6]);
                // Two-letter keys where a panel repeats a letter.
                if (i >= 6)
                    pButton->SetKeys(CString("F") + CString(char('A' + i)));
                pPanel->Add(pButton);
            }
        }
        ribbon.AddCategory(pCategory);
    }
    const char* const quick[] = {"Save", "Undo", "Redo"};
    for (int i = 0; i < 3; ++i) {
        auto* pCopy = new CZUDPRibbonButton(0x9380 + UINT(i), quick[i]);
        pCopy->SetQuickAccessMode();
        pCopy->SetKeys(CString(char('1' + i)));
        pCopy->SetParentWnd(&ribbon);
        AddElementToRibbonGroup(&ribbon.GetQuickAccessToolbar(), pCopy);
    }
}

// Every visible box of the bar painted into the DC at its place, the DC's
// origin standing at the screen point.
void PaintShownKeyTips(HDC hDC, CZUDPRibbonBar& ribbon, const CPoint& ptOrigin)
{
    CDC* pDC = CDC::FromHandle(hDC);
    for (int i = 0; i < ribbon.GetKeyTipCount(); ++i) {
        CZUDPRibbonKeyTip* pTip = ribbon.GetKeyTip(i);
        if (pTip == nullptr || !::IsWindow(pTip->m_hWnd) || !pTip->IsWindowVisible())
            continue;
        CRect rectTip;
        pTip->GetWindowRect(&rectTip);
        POINT ptOld;
        ::SetViewportOrgEx(hDC, rectTip.left - ptOrigin.x, rectTip.top - ptOrigin.y, &ptOld);
        pTip->PaintTo(pDC);
        ::SetViewportOrgEx(hDC, ptOld.x, ptOld.y, nullptr);
    }
}

// The frame's window with every visible box of the bar drawn at its place,
// in a picture window at the frame's place; null when it cannot be made.
HWND ComposeKeyTipPicture(CWnd& frame, CZUDPRibbonBar& ribbon, HBITMAP& hBitmap)
{
    CRect rectFrame;
    frame.GetWindowRect(&rectFrame);
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    hBitmap = ::CreateCompatibleBitmap(hScreen, rectFrame.Width(), rectFrame.Height());
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    HDC hFrame = ::GetWindowDC(frame.m_hWnd);
    ::BitBlt(hMem, 0, 0, rectFrame.Width(), rectFrame.Height(), hFrame, 0, 0, SRCCOPY);
    ::ReleaseDC(frame.m_hWnd, hFrame);
    PaintShownKeyTips(hMem, ribbon, rectFrame.TopLeft());
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    static ATOM s_atom = 0;
    if (s_atom == 0) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = KeyTipPictureProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "TrovKeyTipPicture";
        s_atom = ::RegisterClassA(&wc);
    }
    g_hKeyTipPicture = hBitmap;
    return ::CreateWindowExA(WS_EX_TOOLWINDOW, "TrovKeyTipPicture", "", WS_POPUP | WS_VISIBLE, rectFrame.left,
                             rectFrame.top, rectFrame.Width(), rectFrame.Height(), nullptr, nullptr,
                             ::GetModuleHandleA(nullptr), nullptr);
}

// The program's frame of the application-menu picture: it handles the
// ribbon's commands, so that the idle pass leaves them enabled.
class CKeyTipGalleryFrame : public CZUDPFrameWnd {
protected:
    void OnRibbonCommand(UINT) {}
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CKeyTipGalleryFrame, CZUDPFrameWnd)
    ON_COMMAND_RANGE(0x9300, 0x93FF, &CKeyTipGalleryFrame::OnRibbonCommand)
END_MESSAGE_MAP()

// A key as the keyboard sends it, to the window with the focus (the frame
// when none has it), each of its messages handled through the loop before
// the next; Alt as a system key.
void PostKeyStroke(CWnd& frame, UINT nKey, const std::function<void(DWORD)>& pump)
{
    auto target = [&frame] { return ::GetFocus() != nullptr ? ::GetFocus() : frame.m_hWnd; };
    if (nKey == VK_MENU) {
        const LPARAM scan = LPARAM(::MapVirtualKeyA(VK_MENU, 0)) << 16;
        ::PostMessageA(target(), WM_SYSKEYDOWN, VK_MENU, 1 | scan | (LPARAM(KF_ALTDOWN) << 16));
        pump(50);
        ::PostMessageA(target(), WM_SYSKEYUP, VK_MENU, 1 | scan | LPARAM(0xC0000000u));
        pump(300);
        return;
    }
    trovtest::PostKeyDown(target(), nKey);
    pump(50);
    trovtest::PostKeyUp(target(), nKey);
    pump(50);
}

// The application menu that shows now, by its window; null when none.
CZUDPPopupMenu* ShownApplicationMenu(CZUDPBaseRibbonElement& mainButton)
{
    CZUDPPopupMenu* pMenu = mainButton.GetDroppedDownMenu();
    return pMenu != nullptr && ::IsWindow(pMenu->GetSafeHwnd()) && pMenu->IsWindowVisible() ? pMenu : nullptr;
}

// The application menu opened by a click on its button and closed by
// Escape, then opened by Alt, F: the picture shows the frame, the menu and
// the boxes of the menu's level (over Export and Print).  False when the
// frame could not be made, the menu did not open or close, or the boxes
// that show are not those of the menu's elements.
bool ShootApplicationMenuKeyTips(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    const char* const name = "ribbon-key-tips-application-menu-after-mouse";
    auto* pFrame = new CKeyTipGalleryFrame;  // deletes itself with its window
    if (!pFrame->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                                 ::GetSysColorBrush(COLOR_APPWORKSPACE)),
                          "Key tips", WS_POPUP | WS_BORDER | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 900, 300, nullptr,
                          nullptr)) {
        delete pFrame;
        photograph(name, nullptr);
        return false;
    }
    bool ok = false;
    {
        CZUDPRibbonButton mainButton(0, "Application\nF");  // before the ribbon: it outlives it
        CZUDPRibbonBar ribbon;
        auto* pFile = new CZUDPRibbonCategory(&ribbon, "File", 0, 0);
        CZUDPRibbonPanel* pFilePanel = pFile->AddPanel("File");
        for (const char* text : {"Export\nE", "Print\nP", "Close\nC"})
            pFilePanel->Add(new CZUDPRibbonButton(0x93A0 + UINT(pFilePanel->GetElementCount()), text));
        ribbon.SetMainCategory(pFile);
        ribbon.SetMainButton(&mainButton);
        FillKeyTipRibbonForGallery(ribbon);
        if (ribbon.Create(pFrame)) {
            ribbon.SetActiveCategory(ribbon.GetCategory(1));
            pFrame->RecalcLayout();
            ::SetForegroundWindow(pFrame->m_hWnd);
            pFrame->SetFocus();
            pump(100);
            // The mouse: the application button clicked, the menu closed by
            // Escape.
            const CPoint ptMain = mainButton.GetRect().CenterPoint();
            ::PostMessageA(ribbon.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptMain.x, ptMain.y));
            ::PostMessageA(ribbon.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(ptMain.x, ptMain.y));
            pump(200);
            const bool bOpenedByMouse = ShownApplicationMenu(mainButton) != nullptr;
            PostKeyStroke(*pFrame, VK_ESCAPE, pump);
            const bool bClosed = ShownApplicationMenu(mainButton) == nullptr;
            // The keys: Alt, then F.
            PostKeyStroke(*pFrame, VK_MENU, pump);
            PostKeyStroke(*pFrame, 'F', pump);
            // The loop's idle pass with the menu open: the menu's elements
            // take their states, and their key tips show.
            GalleryIdleUpdate(*pFrame);
            pump(400);
            CZUDPPopupMenu* pMenu = ShownApplicationMenu(mainButton);
            // Every box that shows labels an element of the menu.
            int nShown = 0;
            bool bMenuLevel = pMenu != nullptr;
            for (int i = 0; i < ribbon.GetKeyTipCount(); ++i) {
                CZUDPRibbonKeyTip* pTip = ribbon.GetKeyTip(i);
                if (pTip == nullptr || !::IsWindow(pTip->m_hWnd) || !pTip->IsWindowVisible())
                    continue;
                ++nShown;
                CZUDPBaseRibbonElement* pElement = pTip->GetElement();
                CWnd* pParent = pElement != nullptr ? pElement->GetParentWnd() : nullptr;
                if (pMenu == nullptr || pParent == nullptr || ::GetParent(pParent->GetSafeHwnd()) != pMenu->m_hWnd)
                    bMenuLevel = false;
            }
            std::unique_ptr<CGalleryCompositeWnd> picture;
            if (pMenu != nullptr) {
                picture = ComposeGalleryWindows({pFrame->m_hWnd, pMenu->m_hWnd}, [&](HDC hDC, const CPoint& ptOrigin) {
                    PaintShownKeyTips(hDC, ribbon, ptOrigin);
                });
                pump(50);
            }
            photograph(name, picture != nullptr ? picture->m_hWnd : nullptr);
            if (picture != nullptr)
                picture->DestroyWindow();
            ok = bOpenedByMouse && bClosed && bMenuLevel && nShown > 0;
            if (!ok)
                fprintf(stderr, "%s: opened by the mouse %d, closed by Escape %d, open after Alt, F %d, %d boxes, "
                                "all of the menu's level %d\n",
                        name, int(bOpenedByMouse), int(bClosed), int(pMenu != nullptr), nShown, int(bMenuLevel));
            ribbon.LeaveKeyTipMode(FALSE);
            if (CZUDPPopupMenu* pOpen = ShownApplicationMenu(mainButton))
                pOpen->SendMessage(WM_CLOSE);
            pump(50);
        }
        pFrame->DestroyWindow();
        ribbon.SetMainButton(nullptr);
    }
    return ok;
}

}  // namespace

bool ShootRibbonKeyTipSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    struct Shot {
        const char* name;
        int nCategory;  // -1: the top level; -2: no boxes, the keyboard's mark
    };
    const Shot shots[] = {{"ribbon-key-tips-top-level", -1}, {"ribbon-key-tips-category", 0}, {"ribbon-keyboard-mark", -2}};
    for (const Shot& shot : shots) {
        auto* pFrame = new CZUDPFrameWnd;  // deletes itself with its window
        if (!pFrame->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                                     ::GetSysColorBrush(COLOR_APPWORKSPACE)),
                              "Key tips", WS_POPUP | WS_BORDER | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 900, 260,
                              nullptr, nullptr)) {
            delete pFrame;
            photograph(shot.name, nullptr);
            continue;
        }
        CZUDPRibbonBar ribbon;
        FillKeyTipRibbonForGallery(ribbon);
        HWND hPicture = nullptr;
        HBITMAP hBitmap = nullptr;
        if (ribbon.Create(pFrame)) {
            ribbon.SetActiveCategory(ribbon.GetCategory(0));
            pFrame->RecalcLayout();
            ::SetForegroundWindow(pFrame->m_hWnd);
            pFrame->SetFocus();
            pump(100);
            CObject* pSource = shot.nCategory >= 0 ? ribbon.GetCategory(shot.nCategory) : nullptr;
            if (shot.nCategory == -2) {
                // F10, then Down and Right as the keyboard sends them: the
                // mark on the Home tab's second element.
                const LPARAM scan = LPARAM(::MapVirtualKeyA(VK_F10, 0)) << 16;
                ::PostMessageA(pFrame->m_hWnd, WM_SYSKEYDOWN, VK_F10, 1 | scan);
                ::PostMessageA(pFrame->m_hWnd, WM_SYSKEYUP, VK_F10, 1 | scan | LPARAM(0xC0000000u));
                pump(50);
                for (UINT nKey : {UINT(VK_DOWN), UINT(VK_RIGHT)}) {
                    ::PostMessageA(::GetFocus(), WM_KEYDOWN, nKey, 1);
                    ::PostMessageA(::GetFocus(), WM_KEYUP, nKey, 1 | LPARAM(0xC0000000u));
                    pump(50);
                }
                hPicture = ComposeKeyTipPicture(*pFrame, ribbon, hBitmap);
                pump(50);
            } else if (ribbon.EnterKeyTipMode(pSource, TRUE)) {
                pump(100);
                hPicture = ComposeKeyTipPicture(*pFrame, ribbon, hBitmap);
                pump(50);
            }
            ribbon.LeaveKeyTipMode(FALSE);
        }
        photograph(shot.name, hPicture);
        if (hPicture != nullptr)
            ::DestroyWindow(hPicture);
        g_hKeyTipPicture = nullptr;
        if (hBitmap != nullptr)
            ::DeleteObject(hBitmap);
        pFrame->DestroyWindow();
    }
    return ShootApplicationMenuKeyTips(photograph, pump);
}
