// A floating Outlook page dropped onto a docked Outlook bar by the mouse:
// the bar is made with the dock bit and docks at its site; the page floats
// in the bar's wrapper pane.  In immediate mode the page becomes the bar's
// last tab once its frame rests over the bar for the dock delay; in outline
// mode a drag released over the bar shows the tab preview and makes the
// tab.  In the navigation-pane look the bar takes nothing.  Cursor, keys,
// clock, timers and the drag outline go through the seams; the frame is a
// borderless popup at the screen's origin.
#include "framework/win/FrameworkSeams.h"
#include "tests/ui/ribbon/OutlookBarTestFixture.h"
#include "ui/commandbars/ZUDPCommandBarsSeams.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPDragFrameImpl.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"
#include "ui/ribbon/ZUDPOutlookBar.h"
#include "ui/ribbon/ZUDPOutlookWnd.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr UINT kMouseDropBarId = 0x7600;
constexpr UINT kMouseDropPageId = 0x7610;
constexpr UINT kMouseDropWrapperId = 0x7620;

// A plain docking pane that, like the wrapper, goes with its window.
class CSelfDeletingPane : public CZUDPDockingControlBar {
protected:
    void PostNcDestroy() override { delete this; }
};

struct OutlookMouseDrop : public ::testing::Test {
    std::unique_ptr<CZUDPFrameWnd> frame;
    std::unique_ptr<CZUDPOutlookBar> bar;
    std::unique_ptr<CWnd> pages[2];
    HWND hWndWrapper = nullptr;  // the floating wrapper deletes itself
    CPoint cursor{-1000, -1000};
    DWORD ticks = 1000;
    ScopedSeam<BOOL(POINT*)> cursorSeam{g_frameworkSeams.cursorPos, [this](POINT* p) {
                                            *p = cursor;
                                            return TRUE;
                                        }};
    ScopedSeam<SHORT(int)> keySeam{g_frameworkSeams.keyState, [](int) { return SHORT(0); }};
    ScopedSeam<DWORD()> clockSeam{g_frameworkSeams.tickCount, [this] { return ticks; }};
    ScopedSeam<UINT_PTR(HWND, UINT_PTR, UINT, TIMERPROC)> timerSeam{
        g_frameworkSeams.setTimer, [](HWND, UINT_PTR nID, UINT, TIMERPROC) { return nID; }};
    ScopedSeam<BOOL(HWND, UINT_PTR)> killSeam{g_frameworkSeams.killTimer, [](HWND, UINT_PTR) { return TRUE; }};
    ScopedSeam<BOOL(HWND)> lockSeam{g_dockingSeams.lockWindowUpdate, [](HWND) { return TRUE; }};
    ScopedSeam<void(const RECT*, int, const RECT*, int)> outlineSeam{g_commandBarsSeams.drawDragOutline,
                                                                      [](const RECT*, int, const RECT*, int) {}};

    void TearDown() override
    {
        if (::GetCapture() != nullptr)
            ::ReleaseCapture();
        if (::IsWindow(hWndWrapper))
            ::DestroyWindow(hWndWrapper);
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        trovtest::OutlookBarSite::Pump();
        bar.reset();
        for (auto& page : pages)
            page.reset();
        frame.reset();
        CZUDPDockManager::SetGlobalDockMode(ZUDP_DOCK_OUTLINE);
    }
    // A frame with an Outlook bar of two pages docked at its left, and a
    // wrapper pane floating at the right; answers the wrapper's frame.
    CZUDPMiniFrameWnd* Make(DWORD dwMode, BOOL bNavigationPane, BOOL bPlainPane = FALSE)
    {
        CZUDPDockManager::SetGlobalDockMode(dwMode);
        frame = std::make_unique<CZUDPFrameWnd>();
        if (!frame->CreateEx(0, nullptr, "dock", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0))
            return nullptr;
        frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        bar = std::make_unique<CZUDPOutlookBar>();
        bar->SetNavigationPaneMode(bNavigationPane);
        if (!bar->CreateOutlookBar("Shortcuts", frame.get(), CRect(0, 0, 200, 400), kMouseDropBarId,
                                   WS_CHILD | WS_VISIBLE | CBRS_LEFT, ZUDP_CBRS_DOCK))
            return nullptr;
        for (int i = 0; i < 2; ++i) {
            CString strLabel;
            strLabel.Format("Page %d", i + 1);
            pages[i] = std::make_unique<CWnd>();
            if (!pages[i]->CreateEx(0, AfxRegisterWndClass(0), strLabel, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10),
                                    bar.get(), kMouseDropPageId + UINT(i)) ||
                bar->GetOutlookWnd()->AppendTab(pages[i].get(), strLabel, -1, TRUE) < 0)
                return nullptr;
        }
        frame->RecalcLayout();

        CZUDPDockingControlBar* pWrapper = nullptr;
        if (bPlainPane)
            pWrapper = new CSelfDeletingPane;
        else
            pWrapper = new CZUDPOutlookBarDockingPane;
        if (!pWrapper->CreateBar("Notes", frame.get(), CRect(0, 0, 160, 200), TRUE, kMouseDropWrapperId,
                                 WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F)) {
            delete pWrapper;
            return nullptr;
        }
        hWndWrapper = pWrapper->GetSafeHwnd();
        pWrapper->SetDockableSides(CBRS_ALIGN_ANY);
        if (!pWrapper->FloatBar(CRect(380, 100, 540, 300), ZUDP_DM_MENU, TRUE))
            return nullptr;
        return pWrapper->GetParentMiniFrame(TRUE);
    }
    CZUDPDockingControlBar* Wrapper() const
    {
        return DYNAMIC_DOWNCAST(CZUDPDockingControlBar, CWnd::FromHandlePermanent(hWndWrapper));
    }
    BOOL Floats() const
    {
        CZUDPDockingControlBar* pWrapper = Wrapper();
        return pWrapper != nullptr && pWrapper->GetParentMiniFrame(TRUE) != nullptr;
    }
    void Send(CWnd* pWnd, UINT message)
    {
        CPoint pt = cursor;
        pWnd->ScreenToClient(&pt);
        pWnd->SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    }
    // Presses on the frame's caption and moves to the point.
    void StartMoveTo(CZUDPMiniFrameWnd* pFrame, CPoint pt)
    {
        CRect rect;
        pFrame->GetWindowRect(&rect);
        cursor = CPoint(rect.left + 10, rect.top + 5);
        Send(pFrame, WM_LBUTTONDOWN);
        cursor = pt;
        Send(pFrame, WM_MOUSEMOVE);
    }
    void Rest(CZUDPMiniFrameWnd* pFrame, DWORD dwMs)
    {
        ticks += dwMs;
        if (::IsWindow(pFrame->GetSafeHwnd()))
            pFrame->SendMessage(WM_TIMER, 4, 0);
    }
    // The point in the middle of the bar's active page.
    CPoint OverThePage() const
    {
        CRect rectPage;
        bar->GetOutlookWnd()->GetPageArea(rectPage);
        bar->GetOutlookWnd()->ClientToScreen(&rectPage);
        return rectPage.CenterPoint();
    }
    std::vector<CString> Labels() const
    {
        std::vector<CString> labels;
        for (int i = 0; i < bar->GetOutlookWnd()->GetTabCount(); ++i) {
            CString strLabel;
            bar->GetOutlookWnd()->GetTabLabelText(i, strLabel);
            labels.push_back(strLabel);
        }
        return labels;
    }
};

} // namespace

// Made with the dock bit as the frame's first bar, the bar docks at its side
// in a tree of its own (the site docks nothing while it lists no bar).
TEST_F(OutlookMouseDrop, ABarMadeWithTheDockBitIsDockedAtItsSite)
{
    ASSERT_NE(nullptr, Make(ZUDP_DOCK_IMMEDIATE, FALSE));
    EXPECT_TRUE(bar->IsDocked());
    EXPECT_EQ(DWORD(CBRS_ALIGN_LEFT), bar->GetDockedSide());
    EXPECT_NE(nullptr, bar->GetDefaultSlider());
}

// Immediate mode: the frame resting over the docked bar (its page or its
// page buttons) for the dock delay makes the page the bar's last, active
// tab named after it; the wrapper's frame goes.  In the navigation-pane
// look the page keeps floating.
TEST_F(OutlookMouseDrop, AFrameRestingOverADockedBarBecomesItsLastTab)
{
    struct Row {
        const char* what;
        BOOL bNavigationPane;
        BOOL bOverButtons;
        BOOL bPlainPane;
        BOOL bDocks;
    } rows[] = {
        {"over the page", FALSE, FALSE, FALSE, TRUE},
        {"over a page button", FALSE, TRUE, FALSE, TRUE},
        {"navigation-pane look", TRUE, FALSE, FALSE, FALSE},
        {"a pane that is no page", FALSE, FALSE, TRUE, FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TearDown();
        CZUDPMiniFrameWnd* pFrame = Make(ZUDP_DOCK_IMMEDIATE, row.bNavigationPane, row.bPlainPane);
        ASSERT_NE(nullptr, pFrame);
        const HWND hWndFrame = pFrame->GetSafeHwnd();
        CRect rectButton;
        ASSERT_TRUE(bar->GetOutlookWnd()->GetTabRectAt(0, rectButton));
        bar->GetOutlookWnd()->ClientToScreen(&rectButton);
        StartMoveTo(pFrame, row.bOverButtons ? rectButton.CenterPoint() : OverThePage());
        EXPECT_TRUE(Floats()) << "not before the delay";
        Rest(pFrame, 220);
        if (::IsWindow(hWndFrame) && ::GetCapture() == hWndFrame)
            Send(pFrame, WM_LBUTTONUP);
        if (!row.bDocks) {
            EXPECT_TRUE(Floats());
            EXPECT_EQ(2, bar->GetOutlookWnd()->GetTabCount());
            continue;
        }
        EXPECT_FALSE(Floats());
        EXPECT_EQ((std::vector<CString>{"Page 1", "Page 2", "Notes"}), Labels());
        EXPECT_EQ(2, bar->GetOutlookWnd()->GetActiveTabIndex());
        EXPECT_EQ(Wrapper(), bar->GetOutlookWnd()->GetTabWindow(2));
        auto* pLeft = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, CWnd::FromHandlePermanent(hWndFrame));
        EXPECT_TRUE(pLeft == nullptr || pLeft->HasHostedBar() == 0) << "the floating frame holds nothing";
        EXPECT_TRUE(bar->IsDocked()) << "the bar stays where it was";
    }
}

// Outline mode: over the docked bar the drag previews a tab with the bar as
// target; released there the page becomes the bar's last tab.
TEST_F(OutlookMouseDrop, AnOutlineDragReleasedOverADockedBarMakesATab)
{
    CZUDPMiniFrameWnd* pFrame = Make(ZUDP_DOCK_OUTLINE, FALSE);
    ASSERT_NE(nullptr, pFrame);
    const CPoint pt = OverThePage();
    cursor = pt;
    CRect rect;
    BOOL bTabs = FALSE;
    CZUDPDockingControlBar* pTarget = nullptr;
    frame->GetDockManager()->CalcDockPreviewRect(pFrame, pt, rect, FALSE, bTabs, pTarget);
    EXPECT_TRUE(bTabs);
    EXPECT_EQ(bar.get(), pTarget);

    StartMoveTo(pFrame, pt);
    CZUDPDragFrameImpl& drag = pFrame->GetDragFrame();
    EXPECT_NE(-1, drag.m_nTabPreviewIndex) << "the tab preview shows";
    Send(pFrame, WM_LBUTTONUP);
    EXPECT_FALSE(Floats());
    EXPECT_EQ((std::vector<CString>{"Page 1", "Page 2", "Notes"}), Labels());
    EXPECT_EQ(Wrapper(), bar->GetOutlookWnd()->GetTabWindow(2));
}
