// The library's print preview: its toolbar in the preview's tool area
// (registered with the frame's dock manager, the two-page button taken off,
// the page-count button showing the other count), the page text in the
// library status bar or on the frame's message line, the frame's bars
// hidden and shown by its dock manager, and closing the frame during the
// preview (the state the frames save on closing is never that of the
// bars the preview hid).
#include "framework/win/CommandIds.h"
#include "framework/win/PreviewView.h"
#include "res/ui/docking.h"
#include "tests/common/FakePrinterWin.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/foundation/ZUDPWorkspace.h"
#include "ui/docking/ZUDPPrintPreviewView.h"
#include "ui/docking/ZUDPStatusBar.h"
#include "tests/common/ui/RibbonBarFill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CThreePagesView : public CView {
public:
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        pInfo->SetMaxPage(3);
        return DoPreparePrinting(pInfo);
    }
};

// A library frame that counts its full layouts.
class CLayoutCountingFrame : public CZUDPFrameWnd {
public:
    void RecalcLayout(BOOL bNotify = TRUE) override
    {
        ++layouts;
        CZUDPFrameWnd::RecalcLayout(bNotify);
    }
    int layouts = 0;
};

// A library frame that keeps the texts its message line was given.
class CMessageLineFrame : public CLayoutCountingFrame {
public:
    std::vector<std::string> messages;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SETMESSAGESTRING && lParam != 0)
            messages.push_back(reinterpret_cast<const char*>(lParam));
        return CLayoutCountingFrame::WindowProc(message, wParam, lParam);
    }
};

// A library frame with a docked toolbar, a view and, when asked, a library
// status bar with a message pane.
struct LibraryPreviewFrame {
    CLayoutCountingFrame frame;
    CZUDPToolBar* toolbar = new CZUDPToolBar;
    CZUDPStatusBar* status = nullptr;
    CThreePagesView* view = new CThreePagesView;

    explicit LibraryPreviewFrame(bool withStatusBar)
    {
        frame.Create(nullptr, "preview", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480));
        toolbar->CreateBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE820);
        frame.RegisterBar(toolbar);
        if (withStatusBar) {
            status = new CZUDPStatusBar;
            status->CWnd::CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &frame,
                                   AFX_IDW_STATUS_BAR);
            const UINT ids[] = {0, 0x7001};
            status->SetIndicators(ids, 2);
        }
        view->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &frame, AFX_IDW_PANE_FIRST);
        frame.SetActiveView(view, FALSE);
        frame.ShowWindow(SW_SHOWNOACTIVATE);
        frame.RecalcLayout();
    }
    ~LibraryPreviewFrame()
    {
        if (::IsWindow(frame.m_hWnd))
            frame.DestroyWindow();
        delete toolbar;
        delete status;
        delete view;
    }
    CZUDPPrintPreviewView* Preview() const { return dynamic_cast<CZUDPPrintPreviewView*>(frame.GetActiveView()); }
    BOOL StartPreview() { return view->OnFilePrintPreview(RUNTIME_CLASS(CZUDPPrintPreviewView)); }
};

CRect ChildRect(CWnd& parent, CWnd& child)
{
    CRect rc;
    child.GetWindowRect(&rc);
    parent.ScreenToClient(&rc);
    return rc;
}

} // namespace

class PrintPreviewViewTest : public ::testing::Test {
protected:
    void SetUp() override { trovtest::InitFrameworkForTests(); }
    trovtest::FakePrinter printer;
};

// The preview's toolbar sits in the tool area above the pages, belongs to
// the view, is known to the frame's dock manager and holds the preview's
// commands less the two-page button; the frame's own bars are hidden.
TEST_F(PrintPreviewViewTest, TheToolbarFillsTheToolAreaAboveThePages)
{
    LibraryPreviewFrame f(false);
    ASSERT_TRUE(f.toolbar->IsWindowVisible());
    ASSERT_TRUE(f.StartPreview());
    CZUDPPrintPreviewView* pView = f.Preview();
    ASSERT_NE(nullptr, pView);
    CZUDPPrintPreviewToolBar& bar = pView->m_wndToolBar;
    ASSERT_TRUE(::IsWindow(bar.m_hWnd));
    ASSERT_NE(nullptr, pView->m_pToolBar);
    EXPECT_EQ(pView->m_pToolBar->m_hWnd, ::GetParent(bar.m_hWnd));
    EXPECT_EQ(pView->m_hWnd, bar.GetOwner()->GetSafeHwnd());
    EXPECT_FALSE(bar.IsShownInBarsMenu());
    EXPECT_EQ(&bar, f.frame.GetDockManager()->LocateBarById(AFX_IDW_TOOLBAR));

    EXPECT_LT(bar.FindCommandIndex(ID_ZUDP_PREVIEW_TWO_PAGES), 0);
    for (UINT id : {AFX_ID_PREVIEW_PRINT, AFX_ID_PREVIEW_NEXT, AFX_ID_PREVIEW_PREV, AFX_ID_PREVIEW_NUMPAGE,
                    AFX_ID_PREVIEW_ZOOMIN, AFX_ID_PREVIEW_ZOOMOUT, AFX_ID_PREVIEW_CLOSE}) {
        EXPECT_GE(bar.FindCommandIndex(id), 0) << std::hex << id;
        // Every button has a tooltip (and a prompt) of its own.
        CString strTip;
        EXPECT_TRUE(CZUDPToolbarButton::LoadTooltipText(id, strTip)) << std::hex << id;
        EXPECT_FALSE(strTip.IsEmpty()) << std::hex << id;
    }
    EXPECT_EQ(pView->m_iPagesBtnIndex, bar.FindCommandIndex(AFX_ID_PREVIEW_NUMPAGE));
    EXPECT_GE(pView->m_iOnePageImageIndex, 0);
    EXPECT_GE(pView->m_iTwoPageImageIndex, 0);
    EXPECT_NE(pView->m_iOnePageImageIndex, pView->m_iTwoPageImageIndex);
    CZUDPToolbarButton* pClose = bar.GetButtonAt(bar.FindCommandIndex(AFX_ID_PREVIEW_CLOSE));
    CZUDPToolbarButton* pPrint = bar.GetButtonAt(bar.FindCommandIndex(AFX_ID_PREVIEW_PRINT));
    ASSERT_TRUE(pClose != nullptr && pPrint != nullptr);
    EXPECT_TRUE(pClose->showText && !pClose->showImage);
    EXPECT_TRUE(pPrint->showText && pPrint->showImage);

    const CRect rcTool = ChildRect(f.frame, *pView->m_pToolBar);
    const CRect rcView = ChildRect(f.frame, *pView);
    EXPECT_GT(rcTool.Height(), 0);
    EXPECT_EQ(pView->m_nSimpleHeight, rcTool.Height());
    EXPECT_EQ(rcTool.bottom, rcView.top) << "the pages begin below the toolbar";
    EXPECT_TRUE(bar.IsWindowVisible());
    const CRect rcBar = ChildRect(*pView->m_pToolBar, bar);
    EXPECT_EQ(0, rcBar.left);
    EXPECT_EQ(0, rcBar.top);
    EXPECT_EQ(rcTool.Width(), rcBar.Width());
    EXPECT_EQ(rcTool.Height(), rcBar.Height());
    EXPECT_FALSE(f.toolbar->IsWindowVisible()) << "the frame's bars hide";
    EXPECT_EQ(&f.frame, f.frame.m_pPrintPreviewFrame);

    f.frame.SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    EXPECT_EQ(f.view, f.frame.GetActiveView());
    EXPECT_TRUE(f.toolbar->IsWindowVisible()) << "and come back";
    EXPECT_EQ(nullptr, f.frame.GetDockManager()->LocateBarById(AFX_IDW_TOOLBAR)) << "the preview's bar left";
    EXPECT_EQ(nullptr, f.frame.m_pPrintPreviewFrame);
}

// The page text goes to the library status bar's message pane, or to the
// frame's message line without one; the pane is cleared when the preview
// begins and ends.
TEST_F(PrintPreviewViewTest, PageTextGoesToTheStatusBarOrTheMessageLine)
{
    {
        LibraryPreviewFrame f(true);
        f.status->SetPaneText(CZUDPStatusBar::kMessagePane, "Ready");
        ASSERT_TRUE(f.StartPreview());
        EXPECT_EQ(f.status, f.Preview()->m_pWndStatusBar);
        EXPECT_STREQ("Page 1", f.status->GetPaneText(CZUDPStatusBar::kMessagePane));
        f.frame.SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
        EXPECT_STREQ("Pages 1-2", f.status->GetPaneText(CZUDPStatusBar::kMessagePane));
        f.frame.SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        EXPECT_STREQ("", f.status->GetPaneText(CZUDPStatusBar::kMessagePane));
    }
    {
        // Without a library status bar the frame hears WM_SETMESSAGESTRING.
        CMessageLineFrame frame;
        frame.Create(nullptr, "preview", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480));
        CThreePagesView view;
        view.Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &frame, AFX_IDW_PANE_FIRST);
        frame.SetActiveView(&view, FALSE);
        ASSERT_TRUE(view.OnFilePrintPreview(RUNTIME_CLASS(CZUDPPrintPreviewView)));
        frame.SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
        EXPECT_EQ((std::vector<std::string>{"Page 1", "Page 2"}), frame.messages);
        frame.SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        frame.DestroyWindow();
    }
}

// The page-count button offers the other count: two pages while one is
// shown, one while two are.
TEST_F(PrintPreviewViewTest, ThePageCountButtonShowsTheOtherCount)
{
    LibraryPreviewFrame f(false);
    ASSERT_TRUE(f.StartPreview());
    CZUDPPrintPreviewView* pView = f.Preview();
    CZUDPToolBar& bar = pView->m_wndToolBar;
    auto imageAfterUpdate = [&] {
        CCmdUI ui;
        ui.m_nID = AFX_ID_PREVIEW_NUMPAGE;
        pView->OnCmdMsg(AFX_ID_PREVIEW_NUMPAGE, int(CN_UPDATE_COMMAND_UI), &ui, nullptr);
        return bar.GetButtonAt(pView->m_iPagesBtnIndex)->GetActiveImage();
    };
    EXPECT_EQ(pView->m_iTwoPageImageIndex, imageAfterUpdate());
    f.frame.SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
    EXPECT_EQ(pView->m_iOnePageImageIndex, imageAfterUpdate());
    f.frame.SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
    EXPECT_EQ(pView->m_iTwoPageImageIndex, imageAfterUpdate());
    f.frame.SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
}

// A resize of the pages that keeps the toolbar's size lays nothing out;
// a new frame width does.
TEST_F(PrintPreviewViewTest, OnlyANewToolbarSizeLaysTheFrameOut)
{
    LibraryPreviewFrame f(false);
    ASSERT_TRUE(f.StartPreview());
    CZUDPPrintPreviewView* pView = f.Preview();
    CRect rc;
    pView->GetClientRect(&rc);
    int layouts = f.frame.layouts;
    pView->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
    EXPECT_EQ(layouts, f.frame.layouts);
    f.frame.SetWindowPos(nullptr, 0, 0, 500, 480, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    EXPECT_GT(f.frame.layouts, layouts);
    CRect rcFrame;
    f.frame.GetClientRect(&rcFrame);
    EXPECT_EQ(rcFrame.Width(), pView->m_nSimpleWidth);
    f.frame.SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
}

// Closing the frame during the preview ends the preview; the frame stays.
TEST_F(PrintPreviewViewTest, ClosingTheFrameEndsThePreviewFirst)
{
    LibraryPreviewFrame f(false);
    ASSERT_TRUE(f.StartPreview());
    f.frame.SendMessage(WM_CLOSE);
    ASSERT_TRUE(::IsWindow(f.frame.m_hWnd));
    EXPECT_EQ(f.view, f.frame.GetActiveView());
    EXPECT_EQ(nullptr, ::GetDlgItem(f.frame.m_hWnd, AFX_IDW_PREVIEW_BAR));
    EXPECT_FALSE(f.frame.GetDockManager()->IsPrintPreviewValid());
}

// An OLE in-place frame previews like the single-document frame: its dock
// manager hides its bars and shows them again, and the preview fills what
// the dock manager leaves, its tool area on top.
TEST_F(PrintPreviewViewTest, InPlaceFrameHidesItsBarsForThePreview)
{
    CZUDPOleIPFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "in place", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
    auto* toolbar = new CZUDPToolBar;
    ASSERT_TRUE(toolbar->CreateBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE820));
    frame.RegisterBar(toolbar);
    auto* view = new CThreePagesView;
    ASSERT_TRUE(view->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &frame, AFX_IDW_PANE_FIRST));
    frame.SetActiveView(view, FALSE);
    frame.ShowWindow(SW_SHOWNOACTIVATE);
    frame.RecalcLayout();
    ASSERT_TRUE(toolbar->IsWindowVisible());

    ASSERT_TRUE(view->OnFilePrintPreview(RUNTIME_CLASS(CZUDPPrintPreviewView)));
    auto* pView = dynamic_cast<CZUDPPrintPreviewView*>(frame.GetActiveView());
    ASSERT_NE(nullptr, pView);
    EXPECT_FALSE(toolbar->IsWindowVisible()) << "the frame's bars hide";
    EXPECT_TRUE(frame.GetDockManager()->IsPrintPreviewValid());
    CRect rcClient;
    frame.GetClientRect(&rcClient);
    const CRect rcTool = ChildRect(frame, *pView->m_pToolBar);
    const CRect rcView = ChildRect(frame, *pView);
    EXPECT_EQ(rcTool.bottom, rcView.top) << "the pages begin below the preview's toolbar";
    EXPECT_EQ(rcClient.bottom, rcView.bottom);
    EXPECT_EQ(rcClient.Width(), rcView.Width());

    frame.SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    EXPECT_EQ(view, frame.GetActiveView());
    EXPECT_TRUE(toolbar->IsWindowVisible()) << "and come back";
    EXPECT_FALSE(frame.GetDockManager()->IsPrintPreviewValid());
    frame.DestroyWindow();
    delete toolbar;
    delete view;
}

// ---------------------------------------------------------------------------
// The preview in a program's own loop

namespace {

// The program's view: its File > Print Preview command shows the library's
// preview of its three pages.
class CPreviewingView : public CThreePagesView {
public:
    void OnFilePrintPreviewCommand() { OnFilePrintPreview(RUNTIME_CLASS(CZUDPPrintPreviewView)); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPreviewingView, CThreePagesView)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CPreviewingView::OnFilePrintPreviewCommand)
END_MESSAGE_MAP()

// The screen point in the middle of a toolbar's button of the command.
CPoint ButtonCentre(CZUDPToolBar& bar, UINT nID)
{
    CZUDPToolbarButton* pButton = bar.GetButtonAt(bar.FindCommandIndex(nID));
    if (pButton == nullptr)
        return CPoint(-1000, -1000);
    CPoint pt = pButton->rect.CenterPoint();
    bar.ClientToScreen(&pt);
    return pt;
}

} // namespace

// A person chooses Print Preview, clicks the page-count button, Next and
// Close on the preview's toolbar, with the loop's idle passes between:
// the button offers the other count after each idle pass, the pages follow
// and Close brings the program's view back.
TEST_F(PrintPreviewViewTest, ThePreviewToolbarWorksInTheProgramsLoop)
{
    trovtest::CScriptedApp app;
    CLayoutCountingFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 700, 540)));
    auto* view = new CPreviewingView;
    ASSERT_TRUE(view->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &frame,
                             AFX_IDW_PANE_FIRST));
    frame.SetActiveView(view, FALSE);
    frame.RecalcLayout();
    trovtest::UserInput mouse(trovtest::UserInput::Delivery::Posted);
    auto preview = [&] { return dynamic_cast<CZUDPPrintPreviewView*>(frame.GetActiveView()); };
    auto pageImage = [&] {
        CZUDPPrintPreviewView* pView = preview();
        CZUDPToolbarButton* pButton = pView != nullptr ? pView->m_wndToolBar.GetButtonAt(pView->m_iPagesBtnIndex)
                                                       : nullptr;
        return pButton != nullptr ? pButton->GetActiveImage() : -2;
    };
    // The mouse comes onto the button in a step of its own (a tip shown
    // where it rested, on the button clicked before, goes as it comes),
    // then clicks it.
    auto click = [&](UINT nID) {
        return std::vector<trovtest::CScriptedApp::Step>{
            [&, nID] { mouse.MoveTo(ButtonCentre(preview()->m_wndToolBar, nID), 0); },
            [&, nID] { mouse.Press(ButtonCentre(preview()->m_wndToolBar, nID)); },
            [&, nID] { mouse.Release(ButtonCentre(preview()->m_wndToolBar, nID)); }};
    };
    std::vector<trovtest::CScriptedApp::Step> steps = {
        [&] { frame.PostMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW); },
        [&] {
            app.Check(preview() != nullptr, "the preview shows");
            app.Check(preview() != nullptr && pageImage() == preview()->m_iTwoPageImageIndex,
                      "one page shown: the button offers two");
        },
    };
    for (auto& step : click(AFX_ID_PREVIEW_NUMPAGE))
        steps.push_back(step);
    steps.push_back([&] {
        app.Check(preview() != nullptr && preview()->GetPagesShown() == 2, "two pages shown");
        app.Check(preview() != nullptr && pageImage() == preview()->m_iOnePageImageIndex,
                  "two pages shown: the button offers one");
    });
    for (auto& step : click(AFX_ID_PREVIEW_CLOSE))
        steps.push_back(step);
    steps.push_back([&] { app.Check(frame.GetActiveView() == view, "the program's view is back"); });
    const std::vector<std::string> failures = app.RunScript(&frame, steps);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    frame.DestroyWindow();
    trovtest::PumpPending();
    delete view;
}

// The program removes its status bar during the preview (the bar goes with
// its window); the user then pages on and closes the preview with clicks on
// the preview's toolbar, in the program's loop: the page text goes to the
// frame's message line, and nothing reads the bar that went.
TEST_F(PrintPreviewViewTest, AStatusBarTheProgramRemovedDuringThePreviewIsNotReadAgain)
{
    // A status bar the program makes with new and lets go with its window.
    class CStatusBarDeletedWithItsWindow : public CZUDPStatusBar {
    protected:
        void PostNcDestroy() override { delete this; }
    };
    trovtest::CScriptedApp app;
    CMessageLineFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 700, 540)));
    CStatusBarDeletedWithItsWindow* pStatus = nullptr;
    {
        trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
        pStatus = new CStatusBarDeletedWithItsWindow;
    }
    ASSERT_TRUE(pStatus->CWnd::CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10),
                                        &frame, AFX_IDW_STATUS_BAR));
    const UINT ids[] = {0, 0x7001};
    pStatus->SetIndicators(ids, 2);
    const HWND hStatus = pStatus->m_hWnd;
    auto* view = new CPreviewingView;
    ASSERT_TRUE(view->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &frame,
                             AFX_IDW_PANE_FIRST));
    frame.SetActiveView(view, FALSE);
    frame.RecalcLayout();
    trovtest::UserInput mouse(trovtest::UserInput::Delivery::Queued);
    auto preview = [&] { return dynamic_cast<CZUDPPrintPreviewView*>(frame.GetActiveView()); };
    auto at = [&](UINT nID) {
        CZUDPPrintPreviewView* pView = preview();
        return pView != nullptr ? ButtonCentre(pView->m_wndToolBar, nID) : CPoint(-1000, -1000);
    };
    const std::vector<std::string> failures = app.RunTable(
        &frame, {
                    {"Print Preview chosen", [&] { frame.PostMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW); }},
                    {"the program removes its status bar",
                     [&] {
                         app.Check(preview() != nullptr, "the preview does not show");
                         app.Check(preview() != nullptr && preview()->m_pWndStatusBar == pStatus,
                                   "the preview took another status bar");
                         ::DestroyWindow(hStatus);
                         frame.messages.clear();
                     }},
                    {"Next pressed", [&] { mouse.Press(at(AFX_ID_PREVIEW_NEXT)); }},
                    {"Next released", [&] { mouse.Release(at(AFX_ID_PREVIEW_NEXT)); }},
                    {"the page text is on the message line",
                     [&] {
                         app.Check(frame.messages == std::vector<std::string>{"Page 2"},
                                   "the message line heard " + std::to_string(frame.messages.size()) + " text(s)");
                     }},
                    // The mouse rested on Next: it comes onto Close in a
                    // step of its own (Next's tip goes as it comes).
                    {"the mouse onto Close", [&] { mouse.MoveTo(at(AFX_ID_PREVIEW_CLOSE), 0); }},
                    {"Close pressed", [&] { mouse.Press(at(AFX_ID_PREVIEW_CLOSE)); }},
                    {"Close released", [&] { mouse.Release(at(AFX_ID_PREVIEW_CLOSE)); }},
                    {"the program's view is back",
                     [&] { app.Check(frame.GetActiveView() == view, "the preview stays"); }},
                });
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    EXPECT_FALSE(::IsWindow(hStatus));
    frame.DestroyWindow();
    trovtest::PumpPending();
    delete view;
}

// In a frame with a ribbon, the page-count button of the ribbon's preview
// category offers the other count after each idle pass (its image and its
// key tip), and a click on it shows the other count.
TEST_F(PrintPreviewViewTest, TheRibbonsPageCountButtonWorksInTheProgramsLoop)
{
    trovtest::CScriptedApp app;
    CZUDPFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 760, 560)));
    CZUDPRibbonBar ribbon;
    ASSERT_TRUE(ribbon.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE806));
    ribbonfill::RibbonDesc desc;
    desc.categories.push_back({"Home", {{"Panel", nullptr, {{0x8101, "Button"}}}}});
    desc.hasPrintPreview = true;
    desc.printPreviewPanels.push_back(
        {"Preview", nullptr, {{AFX_ID_PREVIEW_NUMPAGE, "Pages", 0, 0}, {AFX_ID_PREVIEW_CLOSE, "Close", 1, 1}}});
    ribbonfill::FillRibbon(ribbon, desc);
    ribbon.SetActiveCategory(ribbon.GetCategory(0));
    auto* view = new CPreviewingView;
    ASSERT_TRUE(view->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &frame,
                             AFX_IDW_PANE_FIRST));
    frame.SetActiveView(view, FALSE);
    frame.RecalcLayout();
    trovtest::UserInput mouse(trovtest::UserInput::Delivery::Posted);
    auto pagesButton = [&]() -> CZUDPRibbonButton* {
        CZUDPRibbonCategory* pCategory = ribbon.GetPrintPreviewCategory();
        return pCategory != nullptr
                   ? dynamic_cast<CZUDPRibbonButton*>(pCategory->FindElementByCommandId(AFX_ID_PREVIEW_NUMPAGE, TRUE))
                   : nullptr;
    };
    auto buttonCentre = [&] {
        CPoint pt = pagesButton() != nullptr ? pagesButton()->GetRect().CenterPoint() : CPoint(-1000, -1000);
        ribbon.ClientToScreen(&pt);
        return pt;
    };
    auto offers = [&](int nImage, const char* keys) {
        CZUDPRibbonButton* pButton = pagesButton();
        return pButton != nullptr && pButton->GetImageIndex(TRUE) == nImage && pButton->GetKeys() == keys;
    };
    auto preview = [&] { return dynamic_cast<CZUDPPrintPreviewView*>(frame.GetActiveView()); };
    const std::vector<std::string> failures = app.RunScript(
        &frame, {
                    [&] { frame.PostMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW); },
                    [&] {
                        app.Check(preview() != nullptr && ribbon.IsPrintPreviewMode(), "the preview shows");
                        app.Check(offers(5, "2"), "one page shown: the button offers two");
                    },
                    [&] { mouse.Press(buttonCentre()); },
                    [&] { mouse.Release(buttonCentre()); },
                    [&] {
                        app.Check(preview() != nullptr && preview()->GetPagesShown() == 2, "two pages shown");
                        app.Check(offers(4, "1"), "two pages shown: the button offers one");
                    },
                    [&] { frame.PostMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE); },
                    [&] { app.Check(frame.GetActiveView() == view, "the program's view is back"); },
                });
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    frame.DestroyWindow();
    trovtest::PumpPending();
    delete view;
}

// A workspace that notes, for each frame state it is asked to save on
// closing, whether the preview had hidden that frame's bars.
class CClosingStateWorkspace : public CZUDPWorkspace {
public:
    BOOL SaveFrameStateOnClose(CZUDPFrameImpl* pFrameImpl) override
    {
        savedWithBarsHidden.push_back(pFrameImpl->AreBarsHiddenForPreview() != FALSE);
        return TRUE;
    }
    std::vector<bool> savedWithBarsHidden;
};

// The user closes a frame (its caption's close button) while it shows a
// print preview: the state saved then is never that of the bars the
// preview hid.  The single-document and the MDI frame alike.
TEST_F(PrintPreviewViewTest, ClosingAFrameInPreviewSavesNoHiddenBars)
{
    for (bool bMdi : {false, true}) {
        SCOPED_TRACE(bMdi ? "MDI frame" : "frame");
        CClosingStateWorkspace workspace;
        CZUDPFrameWnd sdi;
        CZUDPMDIFrameWnd mdi;
        CFrameWnd* pFrame = bMdi ? static_cast<CFrameWnd*>(&mdi) : &sdi;
        ASSERT_TRUE(pFrame->Create(nullptr, "closing", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
        auto* toolbar = new CZUDPToolBar;
        ASSERT_TRUE(toolbar->CreateBar(pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE820));
        auto* view = new CThreePagesView;
        ASSERT_TRUE(view->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), pFrame,
                                 AFX_IDW_PANE_FIRST));
        pFrame->SetActiveView(view, FALSE);
        pFrame->ShowWindow(SW_SHOWNOACTIVATE);
        const HWND hFrame = pFrame->m_hWnd;
        ASSERT_TRUE(view->OnFilePrintPreview(RUNTIME_CLASS(CZUDPPrintPreviewView)));
        ASSERT_TRUE(DockManagerOfFrame(pFrame)->IsPrintPreviewValid());

        ::PostMessageA(hFrame, WM_SYSCOMMAND, SC_CLOSE, 0);
        trovtest::PumpPending();
        for (bool bHidden : workspace.savedWithBarsHidden)
            EXPECT_FALSE(bHidden) << "a state saved with the bars the preview hid";
        if (::IsWindow(hFrame))
            pFrame->DestroyWindow();
        trovtest::PumpPending();
        delete toolbar;
        delete view;
    }
}
