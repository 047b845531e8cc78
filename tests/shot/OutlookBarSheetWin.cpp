// The gallery's Outlook bars: a bar in the normal look with four pages of
// large buttons (the second active, a hot page button, the active page's
// scroll button, a tiled background image), and a bar in the
// navigation-pane look with its caption, splitter, stacked page buttons and
// bottom toolbar, then with the chevron's menu open; and the chevron's
// menu of a bar of twelve pages with none stacked, which lists eleven,
// after its idle update.
#include "tests/shot/GallerySheets.h"
#include "tests/shot/GalleryPlainView.h"
#include "framework/win/BarStyles.h"
#include "framework/win/DC.h"
#include "res/ui/controls.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/ribbon/ZUDPOutlookBar.h"
#include "ui/ribbon/ZUDPOutlookBarPane.h"
#include "ui/ribbon/ZUDPOutlookWnd.h"

#include <memory>
#include <vector>

namespace {

// The first sheet takes the first four names, the second all six, and the third goes round the
// list twice.
const char* const kOutlookGalleryPages[] = {"Machines", "Applications", "Backups", "Event Logs", "Firmware",
                                            "Network"};
const char* const kOutlookGalleryButtons[] = {"Discover", "Install",  "Restart",  "Identify",
                                              "Backup",   "Firmware", "Settings", "Web Page"};

// One page of large buttons with system icons.
bool MakeOutlookGalleryPage(CZUDPOutlookBar& bar, std::vector<std::unique_ptr<CZUDPOutlookBarPane>>& pages,
                            UINT nID, const char* label, int nButtons)
{
    // The vector owns the pane, and the unique_ptr keeps its address fixed when the vector grows,
    // which matters because the tab is given a pointer to it. It is stored before CreatePage, so a
    // pane that fails is still freed with the others.
    pages.push_back(std::make_unique<CZUDPOutlookBarPane>());
    CZUDPOutlookBarPane& page = *pages.back();
    if (!page.CreatePage(&bar, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, nID, 0))
        return false;
    LPCTSTR icons[] = {IDI_APPLICATION, IDI_INFORMATION, IDI_WARNING, IDI_QUESTION, IDI_ERROR};
    // Icons repeat after five and captions after eight: button 5 has the application icon, the
    // caption "Firmware" and command 905. Each page starts again at 900, so command numbers are
    // shared between pages.
    for (int i = 0; i < nButtons; ++i)
        page.AddIconButton(::LoadIcon(nullptr, icons[i % 5]), kOutlookGalleryButtons[i % 8], 900 + UINT(i), -1, TRUE);
    page.SetWindowText(label);
    // The returned index also picks the small icon, so tab 6 of the twelve-page bar gets icons[1].
    // A negative index means the tab was not added.
    const int iTab = bar.GetOutlookWnd()->AppendTab(&page, label, -1, TRUE);
    if (iTab < 0)
        return false;
    // The page's small icon (the tab keeps its own copy).
    HICON hSmall = HICON(::CopyImage(::LoadIcon(nullptr, icons[iTab % 5]), IMAGE_ICON, 16, 16, 0));
    // hSmall is a private copy made by CopyImage, so it has to be destroyed here; the system icon
    // from LoadIcon is shared and must not be.
    bar.GetOutlookWnd()->SetTabIconHandle(iTab, hSmall);
    ::DestroyIcon(hSmall);
    return true;
}

// Repaints the frame, its borders and all child windows before returning, so a picture taken next
// does not depend on paint messages still waiting.
void RedrawOutlookGallery(CWnd& frame)
{
    frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
}

} // namespace

// Takes three sheets one after the other, each with its own frame, bar and pages. A frame that
// cannot be created ends the function at once with false; a later failure is passed to photograph
// as a null window, remembered in bAllShown, and the next sheet still runs.
bool ShootOutlookBarSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    bool bAllShown = true;
    // --- the normal look ------------------------------------------------------
    {
        CZUDPFrameWnd frame;
        if (!frame.CreateEx(0, nullptr, "Outlook bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 520, 460),
                            nullptr, 0))
            return false;
        frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        CZUDPOutlookBar bar;
        // Declared after the frame and the bar, so the panes are freed before either of them, and
        // after frame.DestroyWindow has taken down the windows.
        std::vector<std::unique_ptr<CZUDPOutlookBarPane>> pages;
        CGalleryPlainView view;
        bool bMade = bar.CreateOutlookBar("Shortcuts", &frame, CRect(0, 0, 180, 380), 860,
                                          WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0);
        // The loop stops at the first page that fails. Page 1, the one activated below, gets eight
        // buttons so that it has more than the others and needs its scroll button; the rest get
        // three.
        for (int i = 0; bMade && i < 4; ++i)
            bMade = MakeOutlookGalleryPage(bar, pages, 861 + UINT(i), kOutlookGalleryPages[i], i == 1 ? 8 : 3);
        if (bMade) {
            CRect rectClient;
            frame.GetClientRect(&rectClient);
            // The bar takes the client height, which is less than the frame's 420 because of
            // caption and borders. The view starts at 182, leaving a gap of 2 pixels beside the
            // bar's 180.
            bar.SetWindowPos(nullptr, 0, 0, 180, rectClient.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            view.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                          CRect(182, 0, rectClient.right, rectClient.bottom), &frame, 100);
            CZUDPOutlookWnd& wnd = *bar.GetOutlookWnd();
            wnd.ActivateTab(1);
            // pages[1] is the pane of tab 1, because each pane is stored and appended in the same
            // order.
            pages[1]->SetBackImage(IDB_ZUDP_EYEDROPPER);
            // The mouse rests on the last page's button.
            CRect rectHot;
            // Read after the bar is sized and page 1 is active, so the point lies on the button
            // where the picture shows it. The move is sent straight to the window and leaves the
            // real pointer alone.
            wnd.GetTabRectAt(3, rectHot);
            wnd.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rectHot.CenterPoint().x, rectHot.CenterPoint().y));
            RedrawOutlookGallery(frame);
            pump(150);
            photograph("outlook-bar", frame.m_hWnd);
        } else {
            photograph("outlook-bar", nullptr);
            bAllShown = false;
        }
        // The view has a window only if all pages were made.
        if (view.GetSafeHwnd() != nullptr)
            view.DestroyWindow();
        frame.DestroyWindow();
        pump(50);
    }
    // --- the navigation-pane look --------------------------------------------
    {
        CZUDPFrameWnd frame;
        if (!frame.CreateEx(0, nullptr, "Navigation pane", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            CRect(40, 40, 520, 500), nullptr, 0))
            return false;
        frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        CZUDPOutlookBar bar;
        // Chosen before CreateOutlookBar, so the bar's window is created in this look from the
        // start.
        bar.SetNavigationPaneMode(TRUE);
        std::vector<std::unique_ptr<CZUDPOutlookBarPane>> pages;
        CGalleryPlainView view;
        bool bMade = bar.CreateOutlookBar("Navigation", &frame, CRect(0, 0, 120, 400), 870,
                                          WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0);
        for (int i = 0; bMade && i < 6; ++i)
            bMade = MakeOutlookGalleryPage(bar, pages, 871 + UINT(i), kOutlookGalleryPages[i], 3);
        // From here pWnd also serves as the success flag: it is null when the bar or any page
        // failed.
        CZUDPOutlookWnd* pWnd = bMade ? bar.GetOutlookWnd() : nullptr;
        if (pWnd != nullptr) {
            CRect rectClient;
            frame.GetClientRect(&rectClient);
            bar.SetWindowPos(nullptr, 0, 0, 120, rectClient.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            view.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                          CRect(122, 0, rectClient.right, rectClient.bottom), &frame, 100);
            // Two page buttons stacked, as a count restored at start shows.
            pWnd->SetShownButtonCount(2);
            pWnd->ActivateTab(1);
            RedrawOutlookGallery(frame);
            pump(150);
            photograph("outlook-bar-navigation", frame.m_hWnd);

            CCustomizeButton* pChevron = pWnd->GetBottomToolBar().GetChevron();
            // The tests run in order: the chevron must exist, its menu must open, and the popup
            // pointer must be set before it is read below.
            if (pChevron != nullptr && pChevron->OpenPopupMenu(&pWnd->GetBottomToolBar()) &&
                pChevron->openPopup != nullptr) {
                CZUDPPopupMenu* pMenu = pChevron->openPopup;
                pump(200);
                // Both pictures come from this one opening of the menu, so the frame is repainted
                // first to show the chevron in its open state.
                RedrawOutlookGallery(frame);
                photograph("outlook-bar-chevron-menu", pMenu->m_hWnd);
                photograph("outlook-bar-chevron-open", frame.m_hWnd);
                // Closed only after both pictures; pMenu is not used again, as the popup may be
                // gone once it has handled the message.
                pMenu->SendMessage(WM_CLOSE);
                pump(100);
            } else {
                photograph("outlook-bar-chevron-menu", nullptr);
                bAllShown = false;
            }
        } else {
            photograph("outlook-bar-navigation", nullptr);
            bAllShown = false;
        }
        if (view.GetSafeHwnd() != nullptr)
            view.DestroyWindow();
        frame.DestroyWindow();
        pump(50);
    }
    // --- the chevron's menu of many hidden pages, after its idle update ------
    {
        CZUDPFrameWnd frame;
        if (!frame.CreateEx(0, nullptr, "Navigation pane", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            CRect(40, 40, 520, 560), nullptr, 0))
            return false;
        frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        // This sheet has no view beside the bar, since only the menu is photographed.
        CZUDPOutlookBar bar;
        bar.SetNavigationPaneMode(TRUE);
        std::vector<std::unique_ptr<CZUDPOutlookBarPane>> pages;
        bool bMade = bar.CreateOutlookBar("Navigation", &frame, CRect(0, 0, 72, 460), 880,
                                          WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0);
        // Twelve pages, none stacked: all but one go into the chevron's
        // menu, the ninth and later among them.
        for (int i = 0; bMade && i < 12; ++i) {
            // The labels go round twice: page 6 is "Machines (2)" and page 11 "Network (2)". Page
            // IDs run from 881 to 892, still below the button commands that start at 900.
            CString strLabel = kOutlookGalleryPages[i % 6];
            if (i >= 6)
                strLabel += " (2)";
            bMade = MakeOutlookGalleryPage(bar, pages, 881 + UINT(i), strLabel, 3);
        }
        CZUDPOutlookWnd* pWnd = bMade ? bar.GetOutlookWnd() : nullptr;
        // Stays null if any step before it failed, so the one test below covers failed pages and a
        // missing chevron, and pWnd is only used there when it is set.
        CCustomizeButton* pChevron = nullptr;
        if (pWnd != nullptr) {
            CRect rectClient;
            frame.GetClientRect(&rectClient);
            bar.SetWindowPos(nullptr, 0, 0, 72, rectClient.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            pWnd->SetShownButtonCount(0);
            // The last of the twelve pages is the active one.
            pWnd->ActivateTab(11);
            RedrawOutlookGallery(frame);
            pump(150);
            pChevron = pWnd->GetBottomToolBar().GetChevron();
        }
        if (pChevron != nullptr && pChevron->OpenPopupMenu(&pWnd->GetBottomToolBar()) &&
            pChevron->openPopup != nullptr) {
            CZUDPPopupMenu* pMenu = pChevron->openPopup;
            // Sends the idle update directly to the menu's bar, so the items are updated without
            // an application loop going idle. TRUE asks for items without a handler to be
            // disabled. It must come before the picture, which is meant to show the items after
            // this update.
            pMenu->GetMenuBar()->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
            pump(200);
            photograph("outlook-bar-chevron-many-pages", pMenu->m_hWnd);
            pMenu->SendMessage(WM_CLOSE);
            pump(100);
        } else {
            photograph("outlook-bar-chevron-many-pages", nullptr);
            bAllShown = false;
        }
        frame.DestroyWindow();
        // Lets messages left over from the closed windows be handled while the bar and panes still
        // exist.
        pump(50);
    }
    return bAllShown;
}
