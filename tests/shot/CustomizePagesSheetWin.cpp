// The gallery's customization pages as a user meets them, in the
// customization sheet of a library frame with accelerators, a menu bar and
// the keyboard, mouse, context-menu and user-tools managers: the Keyboard
// page, then with a taken key typed into its key field, the Menu page, the
// Mouse page with registered views and the Tools page with a tool
// selected, and the frame with its File title clicked while the sheet is
// open: File's menu open for editing; then the sheet opened again once
// every key of the frame's table was removed: the Keyboard page still
// offers the table, without keys.
#include "tests/shot/GallerySheets.h"

#include "framework/win/Accelerators.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WindowHelpers.h"
#include "tests/ui/commandbars/customize/CustomizePagesTestSupport.h"
#include "ui/commandbars/customize/ZUDPToolbarCustomize.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/commandbars/ZUDPUserTool.h"
#include "ui/commandbars/customize/ZUDPKeyboardPage.h"
#include "ui/commandbars/customize/ZUDPMenuPage.h"
#include "ui/commandbars/customize/ZUDPMousePage.h"
#include "ui/commandbars/customize/ZUDPToolsPage.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPContextMenuManager.h"
#include "ui/foundation/ZUDPKeyboardManager.h"
#include "ui/foundation/ZUDPMouseManager.h"
#include "ui/foundation/ZUDPUserToolsManager.h"

#include <memory>

namespace {

HMENU MakeCustomizeGalleryMenu()
{
    HMENU hFile = ::CreatePopupMenu();
    ::AppendMenuA(hFile, MF_STRING, 42001, "&New\tCtrl+N");
    ::AppendMenuA(hFile, MF_STRING, 42002, "&Open...\tCtrl+O");
    ::AppendMenuA(hFile, MF_STRING, 42003, "&Save");
    HMENU hView = ::CreatePopupMenu();
    ::AppendMenuA(hView, MF_STRING, 42021, "&Machines");
    ::AppendMenuA(hView, MF_STRING, 42022, "&Log");
    HMENU hMenu = ::CreateMenu();
    ::AppendMenuA(hMenu, MF_POPUP, (UINT_PTR)hFile, "&File");
    ::AppendMenuA(hMenu, MF_POPUP, (UINT_PTR)hView, "&View");
    return hMenu;
}

HMENU MakeCustomizeGalleryContextMenu()
{
    HMENU hPopup = ::CreatePopupMenu();
    ::AppendMenuA(hPopup, MF_STRING, 42101, "&Connect");
    ::AppendMenuA(hPopup, MF_STRING, 42102, "&Disconnect");
    HMENU hMenu = ::CreateMenu();
    ::AppendMenuA(hMenu, MF_POPUP, (UINT_PTR)hPopup, "Machine");
    return hMenu;
}

// Makes a manager for the sheet when the program has none, and takes it
// away again afterwards.
template <class TManager>
struct GalleryManager {
    template <class... Args>
    explicit GalleryManager(TManager*& global, Args... args)
    {
        if (global == nullptr)
            owned = std::make_unique<TManager>(args...);
        manager = global;
    }
    std::unique_ptr<TManager> owned;
    TManager* manager = nullptr;
};

} // namespace

bool ShootCustomizePageSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    GalleryManager<CZUDPKeyboardManager> keyboard(g_keyboardManager);
    GalleryManager<CZUDPMouseManager> mouse(g_mouseManager);
    GalleryManager<CZUDPContextMenuManager> contextMenus(g_contextMenuManager);
    GalleryManager<CZUDPUserToolsManager> tools(g_userToolsManager, 42500u, 42509u, nullptr);

    CZUDPFrameWnd frame;
    if (!frame.Create(nullptr, "TROVconf", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 620, 420)))
        return false;
    const ACCEL keys[] = {
        {FVIRTKEY | FCONTROL, 'N', 42001},
        {FVIRTKEY | FCONTROL, 'O', 42002},
    };
    frame.m_hAccelTable = AfxCreateAcceleratorTable(keys, 2);
    frame.m_hMenuDefault = MakeCustomizeGalleryMenu();
    auto bar = std::make_unique<CZUDPMenuBar>();
    if (!bar->CreateBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1)) {
        frame.DestroyWindow();
        return false;
    }
    bar->CreateFromMenu(frame.m_hMenuDefault, TRUE, TRUE);
    bar->SetWindowPos(nullptr, 0, 0, 600, 24, SWP_NOZORDER | SWP_NOACTIVATE);

    if (contextMenus.owned)
        contextMenus.owned->AddMenu("Machine", 0, MakeCustomizeGalleryContextMenu());
    if (mouse.owned) {
        mouse.owned->AddView(1, "Machines");
        mouse.owned->AddView(2, "Log");
        mouse.owned->AddView(3, "Firmware");
        mouse.owned->AssignDblClickCommand(1, 42002);
    }
    if (tools.owned) {
        for (const char* label : {"Notepad", "Ping the controller"}) {
            CZUDPUserTool* pTool = tools.owned->AddTool();
            pTool->m_strLabel = label;
            pTool->SetCommand(label[0] == 'N' ? "notepad.exe" : "C:\\windows\\system32\\ping.exe");
            pTool->m_strArguments = "-n 3 $(Address)";
            pTool->m_strInitialDirectory = "C:\\TROVconf";
        }
    }

    bool ok = true;
    CZUDPToolbarCustomize* pSheet =
        new CZUDPToolbarCustomize(&frame, TRUE,
                                  ZUDP_CUSTOMIZE_MENU_SHADOWS | ZUDP_CUSTOMIZE_TEXT_LABELS | ZUDP_CUSTOMIZE_LOOK2000 |
                                      ZUDP_CUSTOMIZE_MENU_ANIMATIONS);
    auto* pKeyboardPage = DYNAMIC_DOWNCAST(CZUDPKeyboardPage, pSheet->GetKeyboardPage());
    auto* pToolsPage = DYNAMIC_DOWNCAST(CZUDPToolsPage, pSheet->GetToolsPage());
    if (pKeyboardPage == nullptr || pToolsPage == nullptr || pSheet->GetMenuPage() == nullptr ||
        pSheet->GetMousePage() == nullptr || !pSheet->Create()) {
        delete pSheet;
        ok = false;
    } else {
        pSheet->SetWindowPos(nullptr, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        pSheet->ShowWindow(SW_SHOWNA);
        pSheet->SetActivePage(pKeyboardPage);
        pump(300);
        photograph("customize-keyboard", pSheet->GetSafeHwnd());

        // Ctrl+O typed for "Save": the key belongs to "Open...".
        const int iSave = pKeyboardPage->m_wndCommandsList.FindStringExact(-1, "Save");
        trovtest::SelectListItem(pKeyboardPage->m_wndCommandsList, iSave);
        auto key = [&](UINT message, UINT vk) {
            MSG msg = {pKeyboardPage->m_wndNewKey.GetSafeHwnd(), message, vk, 0, 0, {0, 0}};
            pKeyboardPage->m_wndNewKey.PreTranslateMessage(&msg);
        };
        key(WM_LBUTTONDOWN, 0);
        key(WM_KEYDOWN, VK_CONTROL);
        key(WM_KEYDOWN, 'O');
        key(WM_KEYUP, VK_CONTROL);
        pump(300);
        photograph("customize-keyboard-taken-key", pSheet->GetSafeHwnd());

        pSheet->SetActivePage(pSheet->GetMenuPage());
        pump(300);
        photograph("customize-menu", pSheet->GetSafeHwnd());

        pSheet->SetActivePage(pSheet->GetMousePage());
        pump(300);
        photograph("customize-mouse", pSheet->GetSafeHwnd());

        pSheet->SetActivePage(pToolsPage);
        pToolsPage->m_wndToolsList.SelectItem(1);
        pump(300);
        photograph("customize-tools", pSheet->GetSafeHwnd());

        // A click on the File title while the sheet is open (the mouse on
        // it, as a user's click leaves it): File's menu opens for editing.
        // The sheet moves aside so that the frame shows.
        pSheet->SetWindowPos(nullptr, 640, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        const CPoint ptFile = bar->GetButtonAt(0)->rect.CenterPoint();
        CPoint ptScreen = ptFile;
        bar->ClientToScreen(&ptScreen);
        ::SetCursorPos(ptScreen.x, ptScreen.y);
        bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptFile.x, ptFile.y));
        bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptFile.x, ptFile.y));
        pump(300);
        CZUDPToolbarMenuButton* pOpen = bar->FindOpenMenuButton();
        if (pOpen != nullptr && IsLiveWindow(pOpen->openPopup)) {
            photograph("customize-menu-title-open", frame.GetSafeHwnd());
            photograph("customize-menu-title-open-menu", pOpen->openPopup->GetSafeHwnd());
        } else {
            photograph("customize-menu-title-open", nullptr);
            ok = false;
        }
        pSheet->DestroyWindow(); // the sheet deletes itself
    }
    if (ok && keyboard.manager != nullptr) {
        // What the Keyboard page installs once its last key is removed.
        keyboard.manager->ReplaceAcceleratorHandle(nullptr, nullptr, &frame);
        CZUDPToolbarCustomize* pAgain = new CZUDPToolbarCustomize(&frame, TRUE, 0);
        auto* pPage = DYNAMIC_DOWNCAST(CZUDPKeyboardPage, pAgain->GetKeyboardPage());
        if (pPage == nullptr || pAgain->GetPageIndex(pPage) < 0 || !pAgain->Create()) {
            delete pAgain;
            ok = false;
        } else {
            pAgain->SetWindowPos(nullptr, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            pAgain->ShowWindow(SW_SHOWNA);
            pAgain->SetActivePage(pPage);
            trovtest::SelectListItem(pPage->m_wndCommandsList, pPage->m_wndCommandsList.FindStringExact(-1, "New"));
            pump(300);
            photograph("customize-keyboard-table-without-keys", pAgain->GetSafeHwnd());
            pAgain->DestroyWindow();
        }
    }
    bar->DestroyWindow();
    frame.DestroyWindow();
    return ok;
}
