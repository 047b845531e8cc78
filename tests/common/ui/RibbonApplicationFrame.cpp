// The ribbon application frame of the library's whole-frame tests.
#include "tests/common/ui/RibbonApplicationFrame.h"

#include "framework/win/WinApp.h"
#include "tests/common/MessagePumpWin.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/ribbon/ZUDPOutlookBar.h"
#include "ui/ribbon/ZUDPOutlookWnd.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonColorButton.h"
#include "ui/ribbon/ZUDPRibbonEdit.h"
#include "ui/ribbon/ZUDPRibbonGallery.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonQuickAccess.h"
#include "ui/ribbon/ZUDPRibbonUndoButton.h"
#include "ui/ribbon/ZUDPTasksPane.h"

namespace trovtest {

namespace {

// These window ids lie below the 0x9100 to 0x91FF command range, so OnCmdMsg does not take one of
// them for an application command. The Outlook pages are numbered on from kOutlookFirstPageId:
// 0x7300, 0x7301 and 0x7302.
constexpr UINT kOutlookBarId = 0x7200;
constexpr UINT kOutlookFirstPageId = 0x7300;
constexpr UINT kTasksPaneId = 0x7400;

constexpr int kImageCount = 8;

// A strip of kImageCount square images of the side, each a framed square
// of its own colour (the application's icons).
HBITMAP MakeImageStrip(int nSide)
{
    static const COLORREF colours[kImageCount] = {RGB(214, 69, 65),  RGB(65, 131, 215), RGB(38, 166, 91),
                                                  RGB(245, 171, 53), RGB(142, 68, 173), RGB(22, 160, 133),
                                                  RGB(211, 84, 0),   RGB(52, 73, 94)};
    HDC hScreen = ::GetDC(nullptr);
    // Made compatible with the screen and not with the memory DC: a new memory DC holds a
    // monochrome bitmap, and a bitmap compatible with it would lose the colours.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, nSide * kImageCount, nSide);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    ::ReleaseDC(nullptr, hScreen);
    // The DC's first bitmap is kept and selected back before the DC is deleted, so the strip is
    // free of any DC when the caller uses it.
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    // The strip's transparent colour around the squares.
    HBRUSH hBack = ::CreateSolidBrush(RGB(192, 192, 192));
    RECT all = {0, 0, nSide * kImageCount, nSide};
    ::FillRect(hDC, &all, hBack);
    ::DeleteObject(hBack);
    for (int i = 0; i < kImageCount; ++i) {
        // The inset scales with the side: 2 pixels at 16 and 4 at 32. At side 16, square 1 covers
        // (18, 2) to (30, 14) within its cell from x = 16 to 32.
        const int nInset = nSide / 8;
        RECT rect = {i * nSide + nInset, nInset, (i + 1) * nSide - nInset, nSide - nInset};
        // The whole square is filled dark first; the colour then covers all but its outermost
        // pixel, which leaves a one-pixel frame.
        HBRUSH hFrame = ::CreateSolidBrush(RGB(40, 40, 40));
        ::FillRect(hDC, &rect, hFrame);
        ::DeleteObject(hFrame);
        ::InflateRect(&rect, -1, -1);
        HBRUSH hFace = ::CreateSolidBrush(colours[i]);
        ::FillRect(hDC, &rect, hFace);
        ::DeleteObject(hFace);
    }
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    // The caller owns the bitmap and must delete it, as GiveImages does once it has appended the
    // strip.
    return hBitmap;
}

// The category's small (16) and large (32) images.
void GiveImages(CZUDPRibbonCategory* pCategory)
{
    for (BOOL bLarge : {FALSE, TRUE}) {
        const int nSide = bLarge ? 32 : 16;
        CZUDPToolBarImages& images = pCategory->GetImages(bLarge);
        // The strip drawn for this size is 128 by 16 or 256 by 32, so it divides exactly into
        // eight images.
        images.SetImageSize(CSize(nSide, nSide));
        if (HBITMAP hStrip = MakeImageStrip(nSide)) {
            images.AppendBitmap(hStrip);
            ::DeleteObject(hStrip);
        }
    }
}

// A button with the next image of its category's strips.
CZUDPRibbonButton* AddButton(CZUDPRibbonPanel* pPanel, UINT nID, LPCTSTR lpszText, BOOL bLarge)
{
    // The image follows from the command's distance to the first one and wraps after eight:
    // kRibbonAppPaste is 3 on and gets image 3, kRibbonAppUnderline is 8 on and gets image 0. The
    // id must not lie below kRibbonAppFirstCommand, or the index would be negative.
    const int nImage = int(nID - kRibbonAppFirstCommand) % kImageCount;
    // A small button gets -1 in place of a large image index.
    auto* pButton = new CZUDPRibbonButton(nID, lpszText, nImage, bLarge ? nImage : -1);
    pPanel->Add(pButton);
    // The panel owns the button; the caller may keep the pointer only as long as the ribbon lives.
    return pButton;
}

} // namespace

// A command that ran several times stands in the list several times, so this counts runs; 0 means
// it never ran.
int CRibbonApplicationFrameWnd::CountOf(UINT nID) const
{
    int n = 0;
    for (UINT id : commands)
        n += id == nID ? 1 : 0;
    return n;
}

BOOL CRibbonApplicationFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    // The range is checked by number alone, so an id up to 0x91FF is handled even when no
    // enumerator or button has it.
    if (nID >= kRibbonAppFirstCommand && nID <= kRibbonAppLastCommand) {
        if (nCode == int(CN_UPDATE_COMMAND_UI)) {
            // A non-null pHandlerInfo means the framework only asks whether a handler exists. The
            // answer is still TRUE, but no state is changed and, below, no command is recorded.
            if (pHandlerInfo == nullptr && pExtra != nullptr) {
                // When updateCommand is set it alone decides the state; the frame does not enable
                // the command as well.
                if (updateCommand)
                    updateCommand(nID, static_cast<CCmdUI*>(pExtra));
                else
                    static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
            }
            return TRUE;
        }
        if (nCode == CN_COMMAND) {
            if (pHandlerInfo == nullptr) {
                // Recorded before the callback, so CountOf called from onCommand already includes
                // this run.
                commands.push_back(nID);
                if (onCommand)
                    onCommand(nID);
            }
            return TRUE;
        }
    }
    // Ids outside the range, and other notification codes within it, take the base frame's normal
    // route.
    return CZUDPFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CRibbonApplicationFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The callback only observes the press: the message still goes on to the base class
    // afterwards.
    if (message == WM_LBUTTONDOWN && onDocumentPress)
        onDocumentPress();
    return CZUDPFrameWnd::WindowProc(message, wParam, lParam);
}

// Records the request and reports it as handled without calling the base, so no menu opens to hold
// up the test. The window is kept as a handle, null when none was given; pHit is a plain pointer,
// usable only while its element lives.
BOOL CRibbonApplicationBar::ShowElementContextMenu(CWnd* pWnd, CPoint ptScreen, CZUDPBaseRibbonElement* pHit)
{
    contextMenus.push_back({pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr, ptScreen, pHit});
    return TRUE;
}

RibbonApplicationFrame::RibbonApplicationFrame()
{
    // The framework is set up before the application object is made. That object then serves every
    // Make and Destroy of this fixture.
    InitFrameworkForTests();
    m_pApp.reset(new CWinApp("Ribbon application"));
}

RibbonApplicationFrame::~RibbonApplicationFrame()
{
    // The windows go while the application object still exists, because Destroy clears its main
    // window pointer.
    Destroy();
    m_pApp.reset();
}

// May be called again: the previous windows are taken down first. After the frame itself exists, a
// failed step returns false and leaves what was built so far; the next Make or the destructor
// removes it through Destroy.
bool RibbonApplicationFrame::Make(const CRect& rect, std::unique_ptr<CZUDPRibbonButton> pMainButton)
{
    Destroy();
    m_pFrame = new CRibbonApplicationFrameWnd;
    if (!m_pFrame->Create(nullptr, "Ribbon application", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, rect)) {
        delete m_pFrame;
        m_pFrame = nullptr;
        return false;
    }
    m_pApp->m_pMainWnd = m_pFrame;
    CRibbonApplicationFrameWnd& frame = *m_pFrame;
    // Docking is enabled for all sides before the Outlook bar and the task pane dock to the left
    // and right below.
    frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);

    // The ribbon: application button and menu first.
    m_pRibbon.reset(new CRibbonApplicationBar);
    CRibbonApplicationBar& ribbon = *m_pRibbon;
    auto* pMainCategory = new CZUDPRibbonCategory(&ribbon, "File", 0, 0);
    GiveImages(pMainCategory);
    CZUDPRibbonPanel* pFile = pMainCategory->AddPanel("File");
    AddButton(pFile, kRibbonAppNew, "&New", FALSE);
    AddButton(pFile, kRibbonAppOpen, "&Open...", FALSE);
    AddButton(pFile, kRibbonAppSave, "&Save", FALSE);
    ribbon.SetMainCategory(pMainCategory);
    // This object owns the button and the ribbon gets only a plain pointer, so the button must
    // outlive the bar's use of it.
    m_pMainButtonOwned = pMainButton != nullptr ? std::move(pMainButton)
                                                : std::make_unique<CZUDPRibbonButton>(0, "Application");
    m_pMainButton = m_pMainButtonOwned.get();
    ribbon.SetMainButton(m_pMainButton);

    // Home: clipboard, font (colour and undo galleries), styles (120
    // items), editing (an edit and a drop-down button).
    auto* pHome = new CZUDPRibbonCategory(&ribbon, "Home\nH", 0, 0);
    GiveImages(pHome);
    CZUDPRibbonPanel* pClipboard = pHome->AddPanel("Clipboard\nZC");
    AddButton(pClipboard, kRibbonAppPaste, "Paste\nV", TRUE);
    AddButton(pClipboard, kRibbonAppCut, "Cut\nX", FALSE);
    AddButton(pClipboard, kRibbonAppCopy, "Copy\nC", FALSE);
    CZUDPRibbonPanel* pFont = pHome->AddPanel("Font\nZF");
    AddButton(pFont, kRibbonAppBold, "Bold\n1", FALSE);
    AddButton(pFont, kRibbonAppItalic, "Italic\n2", FALSE);
    AddButton(pFont, kRibbonAppUnderline, "Underline\n3", FALSE);
    m_pColourGallery = new CZUDPRibbonColorButton(kRibbonAppFontColour, "Font Colour\nFC", -1, RGB(200, 0, 0));
    pFont->Add(m_pColourGallery);
    m_pUndoGallery = new CZUDPRibbonUndoButton(kRibbonAppUndo, "Undo\nZ");
    for (const char* action : {"Typing", "Paste", "Bold", "Delete"})
        m_pUndoGallery->AddUndoAction(action);
    pFont->Add(m_pUndoGallery);
    CZUDPRibbonPanel* pStyles = pHome->AddPanel("Styles\nZS");
    m_pStyleGallery = new CZUDPRibbonPaletteButton(kRibbonAppStyles, "Styles\nL", -1, -1, CSize(48, 32), 0);
    m_pStyleGallery->AddGroup("Document styles", 120);
    // At four to a row, the 120 items make 30 rows.
    m_pStyleGallery->SetIconsInRow(4);
    m_pStyleGallery->EnableMenuResize(TRUE);
    pStyles->Add(m_pStyleGallery);
    CZUDPRibbonPanel* pEditing = pHome->AddPanel("Editing\nZE");
    AddButton(pEditing, kRibbonAppReplace, "Replace\nR", FALSE);
    m_pArrange = AddButton(pEditing, kRibbonAppArrange, "Arrange\nA", FALSE);
    // The two sub-items carry ids of the command range too, so choosing one is recorded like a
    // button press.
    m_pArrange->AddSubItem(new CZUDPRibbonButton(kRibbonAppBringForward, "Bring &Forward"));
    m_pArrange->AddSubItem(new CZUDPRibbonButton(kRibbonAppSendBackward, "Send &Backward"));
    m_pFindEdit = new CZUDPRibbonEdit(kRibbonAppFind, 90, "Find\nFD");
    pEditing->Add(m_pFindEdit);
    ribbon.AddCategory(pHome);

    const struct {
        const char* name;
        const char* panel;
        std::vector<std::pair<UINT, const char*>> buttons;
    } others[] = {
        {"Insert\nN", "Illustrations\nZI",
         {{kRibbonAppPicture, "Picture\nP"}, {kRibbonAppTable, "Table\nT"}, {kRibbonAppChart, "Chart\nC"},
          {kRibbonAppShapes, "Shapes\nS"}}},
        {"View\nW", "Show\nZW", {{kRibbonAppZoom, "Zoom\nQ"}, {kRibbonAppRuler, "Ruler\nR"}, {kRibbonAppGrid, "Grid\nG"}}},
        {"Data\nA", "Sort\nZD", {{kRibbonAppSort, "Sort\nS"}, {kRibbonAppFilter, "Filter\nF"}, {kRibbonAppRefresh, "Refresh\nR"}}},
        {"Picture Tools\nJP", "Adjust\nZA", {{kRibbonAppCrop, "Crop\nC"}, {kRibbonAppRotate, "Rotate\nR"}}},
    };
    for (const auto& def : others) {
        auto* pCategory = new CZUDPRibbonCategory(&ribbon, def.name, 0, 0);
        GiveImages(pCategory);
        CZUDPRibbonPanel* pPanel = pCategory->AddPanel(def.panel);
        // The first button of each panel is large and the rest are small: in Illustrations,
        // Picture is large while Table, Chart and Shapes are small.
        bool bLarge = true;
        for (const auto& button : def.buttons) {
            AddButton(pPanel, button.first, button.second, bLarge);
            bLarge = false;
        }
        ribbon.AddCategory(pCategory);
    }
    // The last one is a context category: hidden until its object is
    // selected.
    m_nContextCategory = ribbon.GetCategoryCount() - 1;
    ribbon.SetCategoryVisible(m_nContextCategory, FALSE);

    if (!ribbon.Create(&frame))
        return false;
    ribbon.SetActiveCategory(ribbon.GetCategory(0));
    // Elements count from 0 in the order they were added, so 2 is Save, after New and Open.
    if (CZUDPBaseRibbonElement* pSave = pFile->GetElement(2))
        pSave->AddToQuickAccessToolbar(&ribbon.GetQuickAccessToolbar());

    // The Outlook bar docked left with three pages.
    m_pOutlook.reset(new CZUDPOutlookBar);
    if (!m_pOutlook->CreateOutlookBar("Shortcuts", &frame, CRect(0, 0, 180, 400), kOutlookBarId,
                                      WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x04))
        return false;
    for (const char* label : {"Machines", "Events", "Settings"}) {
        auto page = std::make_unique<CWnd>();
        // The id counts on from the pages already stored, since a page joins m_outlookPages only
        // after its tab was appended.
        const UINT nID = kOutlookFirstPageId + UINT(m_outlookPages.size());
        // The class gets the system window colour as its background brush, so a plain CWnd can
        // erase its own area.
        if (!page->CreateEx(0, AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_WINDOW)), label, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10),
                            m_pOutlook.get(), nID))
            return false;
        if (m_pOutlook->GetOutlookWnd()->AppendTab(page.get(), label, -1, TRUE) < 0)
            return false;
        m_outlookPages.push_back(std::move(page));
    }
    if (!m_pOutlook->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE))
        return false;

    // The task pane docked right: two pages, the navigation toolbar on.
    m_pTasksPane.reset(new CZUDPTasksPane);
    if (!m_pTasksPane->CreateBarEx(0, "Tasks", &frame, CRect(0, 0, 220, 400), FALSE, kTasksPaneId,
                                   WS_CHILD | WS_VISIBLE | CBRS_RIGHT | WS_CAPTION, 0x20, 0x0F))
        return false;
    // Page 0 comes with the pane and only needs a caption; the page added below is therefore
    // number 1 in the second AddGroup.
    m_pTasksPane->SetPageCaption(0, "Getting Started");
    m_pTasksPane->AddGroup(0, "Machines", FALSE);
    m_pTasksPane->AddPage("Search Results");
    m_pTasksPane->AddGroup(1, "Found", FALSE);
    m_pTasksPane->EnableNavigationToolbar(TRUE);
    if (!m_pTasksPane->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE))
        return false;

    frame.ShowWindow(SW_SHOW);
    frame.RecalcLayout();
    ::SetForegroundWindow(frame.m_hWnd);
    ::SetActiveWindow(frame.m_hWnd);
    // Key drops a key when no window has the focus, so the frame takes it here.
    frame.SetFocus();
    // Works off the messages that creating and showing the windows left behind, so a test starts
    // from a settled frame.
    Run();
    return true;
}

void RibbonApplicationFrame::Destroy()
{
    // The frame stops being the main window first: destroying the main
    // window would end the thread's loop, and a later test's loop with it.
    if (m_pApp != nullptr)
        m_pApp->m_pMainWnd = nullptr;
    // The handle is checked because a test may have closed the window already. Destroy can also be
    // called repeatedly or before any Make.
    if (m_pFrame != nullptr && ::IsWindow(m_pFrame->GetSafeHwnd())) {
        // The docked bars' windows go before the frame that holds them.
        if (m_pTasksPane != nullptr && ::IsWindow(m_pTasksPane->GetSafeHwnd()))
            m_pTasksPane->DestroyWindow();
        if (m_pOutlook != nullptr && ::IsWindow(m_pOutlook->GetSafeHwnd()))
            m_pOutlook->DestroyWindow();
        m_pFrame->DestroyWindow();
    }
    delete m_pFrame;
    m_pFrame = nullptr;
    // Queued messages are delivered while the bar objects still exist, before the resets below
    // free them.
    PumpPending();
    m_pTasksPane.reset();
    m_outlookPages.clear();
    m_pOutlook.reset();
    // The bar goes before the application button, to which it holds a plain pointer. The pointers
    // cleared below referred to elements that went with the bar's panels.
    m_pRibbon.reset();
    m_pMainButtonOwned.reset();
    m_pMainButton = nullptr;
    m_pFindEdit = nullptr;
    m_pStyleGallery = nullptr;
    m_pColourGallery = nullptr;
    m_pUndoGallery = nullptr;
    m_pArrange = nullptr;
}

void RibbonApplicationFrame::InstallMainButton(std::unique_ptr<CZUDPRibbonButton> pMainButton)
{
    // The bar is switched to the new button first; the assignment to m_pMainButtonOwned below
    // destroys the old one, which the bar must no longer point to by then. Needs a bar built by
    // Make.
    m_pRibbon->SetMainButton(pMainButton.get());
    m_pMainButton = pMainButton.get();
    m_pMainButtonOwned = std::move(pMainButton);
    Run();
}

void RibbonApplicationFrame::Run()
{
    // Bounded: a window that posts to itself at every idle step must not
    // hold the test.
    for (int nRound = 0; nRound < 20; ++nRound) {
        PumpPending();
        m_pApp->OnIdle(0);
        m_pApp->OnIdle(1);
        // The peek leaves the message in the queue for the next round's PumpPending. An empty
        // queue after the idle steps ends the loop; otherwise it stops after 20 rounds, even with
        // messages left.
        MSG msg;
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
            break;
    }
}

void RibbonApplicationFrame::Key(UINT nVirtualKey)
{
    // The low word of lParam is the repeat count and the scan code sits from bit 16. Enter, with
    // scan code 0x1C, goes down as 0x001C0001 and up as 0xC01C0001, where the top two bits mark a
    // key that was down and is now released.
    const UINT nScan = ::MapVirtualKeyA(nVirtualKey, 0 /* MAPVK_VK_TO_VSC */);
    HWND hFocus = ::GetFocus();
    if (hFocus == nullptr)
        return;
    ::PostMessageA(hFocus, WM_KEYDOWN, nVirtualKey, LPARAM(1 | (nScan << 16)));
    Run();
    // The focus is read again because the key press may have moved it or closed its window; the
    // release goes to the window that has it now, or nowhere.
    hFocus = ::GetFocus();
    if (hFocus != nullptr)
        ::PostMessageA(hFocus, WM_KEYUP, nVirtualKey, LPARAM(1 | (nScan << 16) | 0xC0000000u));
    Run();
}

void RibbonApplicationFrame::Alt()
{
    const UINT nScan = ::MapVirtualKeyA(VK_MENU, 0);
    HWND hFocus = ::GetFocus();
    // Unlike Key, this falls back to the frame: Windows sends system keys to the active window
    // when none has the focus.
    if (hFocus == nullptr)
        hFocus = m_pFrame->m_hWnd;
    ::PostMessageA(hFocus, WM_SYSKEYDOWN, VK_MENU, LPARAM(1 | (nScan << 16) | 0x20000000u));
    Run();
    // Bit 29, set in the press, says Alt is held; the release leaves it clear. With scan code 0x38
    // the two values are 0x20380001 and 0xC0380001.
    hFocus = ::GetFocus();
    if (hFocus == nullptr)
        hFocus = m_pFrame->m_hWnd;
    ::PostMessageA(hFocus, WM_SYSKEYUP, VK_MENU, LPARAM(1 | (nScan << 16) | 0xC0000000u));
    Run();
}

// Each character is used directly as a virtual key code, which fits digits and upper-case letters
// only: 'H' is 0x48, the H key, but 'h' is 0x68, the numeric pad's 8. The loop runs between
// characters, so the second key of "FC" meets whatever the first one opened.
void RibbonApplicationFrame::Type(const char* lpszKeys)
{
    for (const char* p = lpszKeys; *p != '\0'; ++p)
        Key(UINT(static_cast<unsigned char>(*p)));
}

void RibbonApplicationFrame::Resize(int cx, int cy)
{
    // The size is that of the whole window, borders and caption included. SWP_NOMOVE makes the two
    // zeros for the position count for nothing.
    m_pFrame->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    Run();
}

CRect RibbonApplicationFrame::ScreenRect(CZUDPBaseRibbonElement* pElement) const
{
    // An element without a laid-out rectangle, or whose window does not exist, gives an empty
    // rectangle, so callers should check for that before aiming the mouse.
    if (pElement == nullptr || pElement->m_rect.IsRectEmpty())
        return CRect();
    CWnd* pWnd = pElement->GetParentWnd();
    if (pWnd == nullptr || !::IsWindow(pWnd->GetSafeHwnd()))
        return CRect();
    // A copy is converted, so the element's own rectangle stays in client coordinates. With the
    // client area's origin at (100, 200), (10, 20, 60, 40) becomes (110, 220, 160, 240).
    CRect rect = pElement->m_rect;
    pWnd->ClientToScreen(&rect);
    return rect;
}

CZUDPBaseRibbonElement* RibbonApplicationFrame::Find(UINT nID, BOOL bVisibleOnly)
{
    // Needs a bar: m_pRibbon is null before the first Make and after Destroy.
    return m_pRibbon->FindByID(nID, bVisibleOnly, TRUE);
}

} // namespace trovtest
