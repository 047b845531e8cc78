// The gallery's library frames: a single-document frame with toolbars and
// a caption bar (normal, with the tip of its button the mouse rests on,
// and in message-bar mode), the same frame in
// full-screen mode with its toolbar, the frame showing a print preview
// with its toolbar (one page and two), a print preview inside an MDI
// document window, a desktop application bar docked at the top and
// floating, and a floating toolbar whose button the idle update disabled.
#include "framework/win/DC.h"
#include "framework/win/PreviewView.h"
#include "framework/win/WinApp.h"
#include "tests/common/FakePrinterWin.h"
#include "tests/shot/GalleryDockFrame.h"
#include "tests/shot/GallerySheets.h"

#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/docking/ZUDPAppBarWnd.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPPrintPreviewView.h"
#include "ui/foundation/ZUDPToolTipCtrl.h"
#include "ui/foundation/ZUDPToolTipProvider.h"

#include <memory>
#include <vector>

namespace {

// Stages library windows in five scenes, which ShootFrameSheets runs one after another. Each scene
// builds its own windows as locals, lays them out, pumps messages so that they paint, hands their
// handles to the photographer and destroys them. A scene returns false when a window or state
// cannot be set up, and some also check the state they photographed. The two preview scenes share
// one report view, which draws its pages in proportion to the page rectangle it is given.
bool ShootCaptionBarFrame(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    CZUDPFrameWnd frame;
    if (!MakeGalleryDockFrame(frame, "Machines - TROVconf", CRect(40, 40, 600, 380)))
        return false;
    // The frame's menu goes to its menu bar, docked above the toolbars.
    HMENU hFile = ::CreatePopupMenu();
    ::AppendMenuA(hFile, MF_STRING, 0x8501, "&Open...");
    HMENU hMachine = ::CreatePopupMenu();
    ::AppendMenuA(hMachine, MF_STRING, 0x8502, "&Broadcast");
    // Appending the popups makes them part of hMenu, and SetMenu gives hMenu to the frame, so this
    // function destroys none of them.
    HMENU hMenu = ::CreateMenu();
    ::AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hFile), "&File");
    ::AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hMachine), "&Machine");
    ::AppendMenuA(hMenu, MF_STRING, 0x8503, "&Help");
    ::SetMenu(frame.m_hWnd, hMenu);
    CZUDPMenuBar menuBar;
    if (!menuBar.CreateBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 80))
        return false;
    menuBar.SetDockableSides(CBRS_ALIGN_ANY);
    frame.DockBarAtSite(&menuBar, AFX_IDW_DOCKBAR_TOP, nullptr);
    static const LPCTSTR kCaptions[] = {"Open", "Save", nullptr, "Cut", "Copy", "Paste"};
    // The bars are held by pointer because the frame keeps using the addresses given to
    // DockBarAtSite. When the vector grows, only the pointers move and the bars stay where they
    // are.
    std::vector<std::unique_ptr<CZUDPToolBar>> bars;
    const char* names[] = {"Standard", "Machines"};
    for (int i = 0; i < 2; ++i) {
        bars.push_back(std::make_unique<CZUDPToolBar>());
        // The first bar takes all six entries. The second takes the first four: Open, Save, the
        // null entry and Cut.
        const std::vector<LPCTSTR> captions(kCaptions, kCaptions + (i == 0 ? 6 : 4));
        if (!MakeGalleryToolBar(*bars.back(), frame, UINT(81 + i), names[i], captions))
            return false;
        frame.DockBarAtSite(bars.back().get(), AFX_IDW_DOCKBAR_TOP, nullptr);
    }
    // Caption bars get the library's tip, which shows a description.
    CZUDPToolTipProvider tips;
    tips.SetKindParams(10, ZUDP_TOOLTIP_PARAMS(), RUNTIME_CLASS(CZUDPToolTipCtrl));
    CZUDPCaptionBar captionBar;
    if (!captionBar.Create(WS_VISIBLE | CBRS_TOP, &frame, 0xE805))
        return false;
    captionBar.SetIcon(::LoadIcon(nullptr, IDI_INFORMATION));
    captionBar.SetText("");
    // The parts run on as one sentence in three styles. The trailing blanks of the first two keep
    // the words apart.
    captionBar.AppendTextPart("3 machines ", CZUDPCaptionBar::kPartBold);
    captionBar.AppendTextPart("did not answer the last broadcast. ", CZUDPCaptionBar::kPartPlain);
    captionBar.AppendTextPart("Show them", CZUDPCaptionBar::kPartHyperlink);
    captionBar.SetButton("Broadcast again", 0x8401, CZUDPCaptionBar::kAlignRight, TRUE);
    captionBar.SetButtonToolTip("Broadcast again", "Asks every machine on the local networks to answer");
    // The frame must know the bar before RecalcLayout, or the layout would leave no room for it.
    frame.RegisterBar(&captionBar);
    frame.RecalcLayout();
    pump(300);
    photograph("frame-sdi-caption-bar", frame.m_hWnd);

    // The mouse rests on the button: its tip, with the description.
    {
        // The same point is needed twice: in client coordinates for the mouse messages, and in
        // screen coordinates for the real cursor, which must be over the button too, since a tip
        // may check where the mouse is.
        const CPoint pt = captionBar.GetButtonRect().CenterPoint();
        CPoint ptScreen = pt;
        captionBar.ClientToScreen(&ptScreen);
        ::SetCursorPos(ptScreen.x, ptScreen.y);
        ::PostMessageA(captionBar.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
        // The pause lets the first move be handled before the second arrives one pixel further
        // right, still on the button.
        pump(100);
        ::PostMessageA(captionBar.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x + 1, pt.y));
        CToolTipCtrl* pTip = captionBar.GetToolTip();
        // Waits for the tip in at most 40 steps of 50, 2000 in all, and stops as soon as it shows.
        // A null tip uses up all the steps and then fails the scene.
        for (int i = 0; i < 40 && (pTip == nullptr || !pTip->IsWindowVisible()); ++i)
            pump(50);
        pump(100);
        // Asked again after the extra pump, because the tip may have gone in the meantime. The
        // answer is kept while the cursor is moved away, so the mouse leaves the button on failure
        // as well and no tip hangs over the next pictures.
        const bool bShown = pTip != nullptr && pTip->IsWindowVisible();
        if (bShown)
            photograph("frame-sdi-caption-bar-tip", pTip->GetSafeHwnd());
        ::SetCursorPos(0, 0);
        pump(200);
        if (!bShown)
            return false;
    }

    captionBar.SetMessageBarMode(TRUE);
    captionBar.SetButton("Details", 0x8402, CZUDPCaptionBar::kAlignLeft, FALSE);
    // The bar's mode and button have changed while it is on show, so the frame lays itself out
    // again before the picture.
    frame.RecalcLayout();
    pump(300);
    photograph("frame-sdi-message-bar", frame.m_hWnd);

    CZUDPFullScreenImpl& full = frame.GetFrameImpl().m_FullScreen;
    if (!full.EnterFullScreen(&frame))
        return false;
    pump(400);
    photograph("frame-full-screen", frame.m_hWnd);
    // The toolbar is optional here: without one its picture is left out, and the scene does not
    // fail.
    if (full.GetToolbar() != nullptr)
        photograph("frame-full-screen-toolbar", full.GetToolbar()->m_hWnd);
    // Full-screen mode is ended while the frame still has its window, since leaving it works on
    // that frame.
    full.LeaveFullScreen(&frame);
    pump(100);
    frame.DestroyWindow();
    return true;
}

// A view whose pages are a machine report: a heading, a table of machines
// with a frame around it, and the page number at the foot.
class CGalleryReportView : public CView {
public:
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        // The page count is set before DoPreparePrinting, which passes the print information on.
        // It must agree with the "of 3" that OnPrint writes at the foot.
        pInfo->SetMaxPage(3);
        return DoPreparePrinting(pInfo);
    }
    // Draws one page with all measures taken from m_rectDraw, so the layout keeps its proportions
    // at any resolution. A page of 1200 by 1600 gives a margin of 100 and a line of 40. The table
    // then starts at 100 + 120 = 220 and ends 14 lines lower, at 780, and the foot stands at 1500.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        const CRect page = pInfo->m_rectDraw;
        const int margin = page.Width() / 12;
        const int line = page.Height() / 40;
        // A negative height asks for the character height without the internal leading. With a
        // line of 40 the heading gets 80 and the text 30; multiplying by 3 before dividing by 4
        // loses less to rounding.
        HFONT hHeading = ::CreateFontA(-line * 2, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HFONT hText = ::CreateFontA(-line * 3 / 4, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        // The font the DC came with is kept and selected again at the end, because a font must not
        // be deleted while it is selected.
        HGDIOBJ old = ::SelectObject(pDC->m_hDC, hHeading);
        ::SetBkMode(pDC->m_hDC, TRANSPARENT);
        ::TextOutA(pDC->m_hDC, page.left + margin, page.top + margin, "Machine report", 14);
        ::SelectObject(pDC->m_hDC, hText);
        const int top = page.top + margin + line * 3;
        const int rows = 14;
        CRect table(page.left + margin, top, page.right - margin, top + rows * line);
        // The heading band is filled before the outline is drawn, or it would cover part of it.
        // The column titles keep the band's colour behind them because the text background is
        // transparent.
        pDC->FillSolidRect(CRect(table.left, table.top, table.right, table.top + line), RGB(210, 220, 240));
        ::FrameRect(pDC->m_hDC, &table, (HBRUSH)::GetStockObject(BLACK_BRUSH));
        static const char* kColumns[] = {"Machine", "Address", "Firmware", "State"};
        // Each column starts a quarter of the table's width after the last, plus half a line of
        // padding. A table 1000 wide with a line of 40 has its titles at 20, 270, 520 and 770 from
        // its left edge.
        for (int c = 0; c < 4; ++c)
            ::TextOutA(pDC->m_hDC, table.left + c * table.Width() / 4 + line / 2, table.top + line / 8, kColumns[c],
                       (int)strlen(kColumns[c]));
        // Row 0 is the heading, so 13 machines fit on a page.
        for (int r = 1; r < rows; ++r) {
            char text[64];
            // Numbers run on across pages, which count from 1: row 1 of page 2 is 1 * 13 + 1 = 14,
            // and the last row of page 3 is 39.
            const int n = int(pInfo->m_nCurPage - 1) * (rows - 1) + r;
            wsprintfA(text, "Press %02d", n);
            ::TextOutA(pDC->m_hDC, table.left + line / 2, table.top + r * line + line / 8, text, lstrlenA(text));
            wsprintfA(text, "127.0.0.%d", 10 + n);
            ::TextOutA(pDC->m_hDC, table.left + table.Width() / 4 + line / 2, table.top + r * line + line / 8, text,
                       lstrlenA(text));
            ::TextOutA(pDC->m_hDC, table.left + table.Width() / 2 + line / 2, table.top + r * line + line / 8,
                       "4.2.1", 5);
            // Every fifth machine fails to answer, so page 1 shows it for 5 and 10.
            const char* state = n % 5 == 0 ? "No answer" : "Running";
            ::TextOutA(pDC->m_hDC, table.left + table.Width() * 3 / 4 + line / 2, table.top + r * line + line / 8,
                       state, lstrlenA(state));
        }
        char foot[32];
        wsprintfA(foot, "Page %u of 3", pInfo->m_nCurPage);
        ::TextOutA(pDC->m_hDC, page.left + margin, page.bottom - margin, foot, lstrlenA(foot));
        ::SelectObject(pDC->m_hDC, old);
        ::DeleteObject(hHeading);
        ::DeleteObject(hText);
    }
};

bool ShootPrintPreview(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    // Declared first, so the fake printer outlives the frame and the view that print through it.
    trovtest::FakePrinter printer;
    CZUDPFrameWnd frame;
    if (!MakeGalleryDockFrame(frame, "Machines - TROVconf", CRect(40, 40, 680, 520)))
        return false;
    CZUDPToolBar bar;
    static const LPCTSTR kCaptions[] = {"Open", "Save", nullptr, "Print"};
    if (!MakeGalleryToolBar(bar, frame, 81, "Standard", std::vector<LPCTSTR>(kCaptions, kCaptions + 4)))
        return false;
    frame.DockBarAtSite(&bar, AFX_IDW_DOCKBAR_TOP, nullptr);
    CGalleryReportView view;
    // The small rectangle is only a start: as the frame's first pane, the view is sized to the
    // free area by RecalcLayout.
    if (!view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &frame, AFX_IDW_PANE_FIRST))
        return false;
    frame.SetActiveView(&view, FALSE);
    frame.RecalcLayout();
    if (!view.OnFilePrintPreview(RUNTIME_CLASS(CZUDPPrintPreviewView)))
        return false;
    pump(300);
    photograph("frame-print-preview", frame.m_hWnd);
    // SendMessage returns once the command has been handled, and the pump afterwards lets the new
    // page arrangement paint.
    frame.SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
    pump(300);
    photograph("frame-print-preview-two-pages", frame.m_hWnd);
    // The preview is closed before the frame goes, so that the report view is put back while its
    // frame still exists.
    frame.SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    pump(100);
    frame.DestroyWindow();
    return true;
}

// A print preview inside one document window of an MDI frame: the
// document's own toolbar hides, the MDI frame's toolbar and the other
// document stay.
bool ShootMdiChildPrintPreview(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    trovtest::FakePrinter printer;
    CZUDPMDIFrameWnd frame;
    if (!frame.Create(nullptr, "Machines - TROVconf", WS_OVERLAPPEDWINDOW, CRect(40, 40, 760, 560)))
        return false;
    auto* pTop = new CZUDPDockBar;   // deletes itself with its window
    // This frame is not made by the gallery's helper, so its top dock bar is created and
    // registered here, before the toolbar is docked at the top.
    if (!pTop->Create(CBRS_ALIGN_TOP, CRect(), &frame, 0))
        return false;
    frame.RegisterBar(pTop);
    CZUDPToolBar frameBar;
    static const LPCTSTR kFrameCaptions[] = {"New", "Open", nullptr, "Print"};
    if (!MakeGalleryToolBar(frameBar, frame, 82, "Standard", std::vector<LPCTSTR>(kFrameCaptions, kFrameCaptions + 4)))
        return false;
    frame.DockBarAtSite(&frameBar, AFX_IDW_DOCKBAR_TOP, nullptr);
    frame.ShowWindow(SW_SHOWNOACTIVATE);
    frame.RecalcLayout();

    const DWORD dwChild = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW;
    CZUDPMDIChildWnd other;
    // The two document windows overlap between x 360 and 460. The report is activated later and
    // lies on top, while the rest of this one stays in sight.
    if (!other.Create(nullptr, "Press 01", dwChild, CRect(360, 10, 690, 200), &frame))
        return false;
    CZUDPMDIChildWnd child;
    if (!child.Create(nullptr, "Machine report", dwChild, CRect(10, 10, 460, 420), &frame))
        return false;
    CZUDPToolBar childBar;
    static const LPCTSTR kChildCaptions[] = {"Refresh", "Filter"};
    if (!MakeGalleryToolBar(childBar, child, 83, "Report", std::vector<LPCTSTR>(kChildCaptions, kChildCaptions + 2)))
        return false;
    // Registered with the document window and not with the MDI frame, which makes it a bar of that
    // document that its preview can hide.
    child.RegisterBar(&childBar);
    CGalleryReportView view;
    if (!view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &child, AFX_IDW_PANE_FIRST))
        return false;
    child.SetActiveView(&view, FALSE);
    child.RecalcLayout();
    // The report's window is made the active document before its preview opens, so that the later
    // WM_CLOSE finds the preview in it.
    frame.MDIActivate(&child);
    if (!view.OnFilePrintPreview(RUNTIME_CLASS(CZUDPPrintPreviewView)))
        return false;
    pump(300);
    photograph("mdi-child-print-preview", frame.m_hWnd);
    frame.SendMessage(WM_CLOSE);   // ends the child's preview, the frame stays
    pump(100);
    // While the preview runs, another view is active in the child. Getting the report view back
    // shows that the preview ended, and IsWindow shows that the close did not take the frame with
    // it.
    const bool bEnded = ::IsWindow(frame.m_hWnd) && child.GetActiveView() == &view;
    frame.DestroyWindow();
    return bEnded;
}

bool ShootAppBars(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    CZUDPAppBarWnd bar;
    // A class background may be a system colour index plus one instead of a real brush, hence the
    // addition and the cast.
    if (!bar.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                                            (HBRUSH)(COLOR_BTNFACE + 1)),
                      "Side bar", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 300, 300, 260, 180, nullptr, nullptr))
        return false;
    // Without the slide, the bar is at its final place when the picture is taken, not somewhere on
    // the way.
    bar.SetNoSlideAnimation(TRUE);
    // Set before docking, so that Float has a place to go to: 260 by 180, the size the window was
    // created with.
    bar.SetFloatRect(CRect(300, 300, 560, 480));
    if (!bar.DockTo(CZUDPAppBarWnd::kSideTop))
        return false;
    pump(300);
    photograph("appbar-docked-top", bar.m_hWnd);
    bar.Float();
    pump(300);
    photograph("appbar-floating", bar.m_hWnd);
    bar.DestroyWindow();
    return true;
}

// A frame whose update handler disables the "Save" command of its
// floating toolbar: the application's idle update reaches the toolbar in
// its own window.
class CIdleUpdateGalleryFrame : public CZUDPFrameWnd {
public:
    // Answers update requests for ids 8300 to 8309 and enables all but 8301. Returning TRUE ends
    // the routing there, so the base class cannot decide otherwise; every other message goes on to
    // it.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override
    {
        if (nCode == int(CN_UPDATE_COMMAND_UI) && pExtra != nullptr && nID >= 8300 && nID < 8310) {
            static_cast<CCmdUI*>(pExtra)->Enable(nID != 8301);
            return TRUE;
        }
        return CZUDPFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

bool ShootIdleUpdatedFloatingToolbar(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    CIdleUpdateGalleryFrame frame;
    if (!MakeGalleryDockFrame(frame, "Machines - TROVconf", CRect(40, 40, 400, 260)))
        return false;
    CZUDPToolBar bar;
    if (!MakeGalleryToolBar(bar, frame, 83, "Machines", {"Open", "Save", nullptr, "Cut", "Copy"}) ||
        !bar.FloatBar(CRect(440, 60, 600, 100), ZUDP_DM_MENU, TRUE) || bar.GetParentMiniFrame(TRUE) == nullptr)
        return false;
    // AfxGetApp finds the application object constructed here when there was none, so pApp is not
    // null below. An existing application is used as it is and not deleted.
    std::unique_ptr<CWinApp> pOwnApp(AfxGetApp() == nullptr ? new CWinApp("Gallery") : nullptr);
    CWinApp* pApp = AfxGetApp();
    // The idle update starts from the main window, so this frame takes that role for one OnIdle
    // call. The former value is put back at once, since the frame is a local and the application
    // may live on.
    CWnd* pSavedMain = pApp->m_pMainWnd;
    pApp->m_pMainWnd = &frame;
    pApp->OnIdle(0);
    pApp->m_pMainWnd = pSavedMain;
    pump(300);
    // Index 1 is Save, the second caption. The style is read while the bar still has its window,
    // and the picture is taken whether or not the button was disabled.
    const bool bDisabled = (bar.GetButtonStyleAt(1) & TBBS_DISABLED) != 0;
    photograph("frame-floating-toolbar-idle", bar.GetParentMiniFrame(TRUE)->m_hWnd);
    frame.DestroyWindow();
    return bDisabled;
}

} // namespace

bool ShootFrameSheets(const GalleryPhotographer& photograph, const std::function<void(DWORD)>& pump)
{
    // Each result goes into its own variable first. Calls chained with && would stop at the first
    // failure and lose the pictures of the scenes after it.
    const bool bFrame = ShootCaptionBarFrame(photograph, pump);
    const bool bPreview = ShootPrintPreview(photograph, pump);
    const bool bMdiPreview = ShootMdiChildPrintPreview(photograph, pump);
    const bool bAppBar = ShootAppBars(photograph, pump);
    const bool bIdle = ShootIdleUpdatedFloatingToolbar(photograph, pump);
    return bFrame && bPreview && bMdiPreview && bAppBar && bIdle;
}
