// Docking panes: the caption (height, buttons by capabilities, narrow
// captions), the hit test, the caption buttons driven by messages (close,
// a release elsewhere, the frame's veto), tooltips, the archive, what a
// drop point means, Escape during an outline caption drag, and the share a
// docked pane takes when shown again.
#include "framework/Archive.h"
#include "framework/File.h"
#include "framework/win/FrameworkSeams.h"
#include "res/ui/docking.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A frame that can refuse the close button of its panes.
class CVetoFrame : public CZUDPFrameWnd {
public:
    BOOL m_bVeto = FALSE;
    int m_nAsked = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == ZUDM_ON_PRESS_CLOSE_BUTTON) {
            ++m_nAsked;
            return m_bVeto;
        }
        return CZUDPFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// A pane with one extra left-aligned caption button.
class CLeftButtonPane : public CZUDPDockingControlBar {
public:
    void CreateCaptionButtons() override
    {
        CZUDPDockingControlBar::CreateCaptionButtons();
        m_arrButtons.Add(new CZUDPCaptionButton(30, TRUE));
    }
};

struct PaneFixture : public ::testing::Test {
    CVetoFrame site;
    CZUDPDockingControlBar* pane = nullptr;
    CPoint cursor{0, 0};
    SHORT ctrl = 0;
    ScopedSeam<BOOL(POINT*)> cursorSeam{g_frameworkSeams.cursorPos, [this](POINT* p) {
                                            *p = cursor;
                                            return TRUE;
                                        }};
    ScopedSeam<SHORT(int)> keys{g_frameworkSeams.keyState,
                                [this](int vk) { return vk == VK_CONTROL ? ctrl : (SHORT)0; }};

    void SetUp() override
    {
        ASSERT_TRUE(site.CreateEx(0, nullptr, "site", WS_POPUP | WS_VISIBLE, CRect(100, 100, 700, 500), nullptr, 0));
        site.GetDockManager()->EnableAutoHidePanes(CBRS_ALIGN_LEFT);
    }
    void Make(DWORD dwControlBarStyle, DWORD dwStyle = WS_CAPTION, CZUDPDockingControlBar* pNew = nullptr,
              int cx = 200)
    {
        pane = pNew != nullptr ? pNew : new CZUDPDockingControlBar;
        ASSERT_TRUE(pane->CreateBarEx(0, "Pane", &site, CRect(10, 10, 10 + cx, 160), FALSE, 4001,
                                      WS_CHILD | WS_VISIBLE | CBRS_LEFT | dwStyle, 0x20, dwControlBarStyle));
        // The pin shows only where the pane may auto-hide: docked at a
        // side that allows it.
        if (dwControlBarStyle & ZUDP_CBRS_AUTOHIDE) {
            ASSERT_TRUE(pane->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
        }
    }
    void TearDown() override
    {
        if (pane != nullptr) {
            if (::IsWindow(pane->GetSafeHwnd()))
                pane->DestroyWindow();
            delete pane;
        }
        site.DestroyWindow();
    }
    CRect Window() const
    {
        CRect rect;
        pane->GetWindowRect(&rect);
        return rect;
    }
    CRect ScreenRectOf(UINT nHit) const
    {
        CRect rect = pane->FindCaptionButton(nHit)->GetRect();
        rect.OffsetRect(Window().TopLeft());
        return rect;
    }
    LPARAM ClientPoint(CPoint ptScreen) const
    {
        pane->ScreenToClient(&ptScreen);
        return MAKELPARAM(ptScreen.x, ptScreen.y);
    }
    // Hover, press and release as the caption delivers them.
    void Click(CPoint ptDown, CPoint ptUp)
    {
        pane->SendMessage(WM_NCMOUSEMOVE, HTCLIENT, MAKELPARAM(ptDown.x, ptDown.y));
        pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(ptDown));
        pane->SendMessage(WM_NCMOUSEMOVE, HTCLIENT, MAKELPARAM(ptUp.x, ptUp.y));
        pane->SendMessage(WM_LBUTTONUP, 0, ClientPoint(ptUp));
    }
};

int RegularFontTmHeight()
{
    HDC hdc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(hdc, g_uiEnvironment.m_fontRegular.GetSafeHandle());
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hdc, &tm);
    ::SelectObject(hdc, old);
    ::ReleaseDC(nullptr, hdc);
    return tm.tmHeight;
}

// WS_CAPTION gives the pane its own caption, not a system one: the style
// bits go, the caption is the regular font's tmHeight + 7 (plus the visual
// manager's extra) and the client area starts below it.
TEST_F(PaneFixture, CaptionFromTheStyleIsDrawnByThePane)
{
    Make(ZUDP_CBRS_CLOSE | ZUDP_CBRS_AUTOHIDE | ZUDP_CBRS_FLOAT);
    EXPECT_TRUE(pane->HasCaption());
    EXPECT_EQ(0u, pane->GetStyle() & WS_CAPTION);
    const int extra = CZUDPVisualManager::GetActiveManager()->GetDockingBarCaptionExtraHeight();
    EXPECT_EQ(RegularFontTmHeight() + 7 + extra, pane->GetCaptionHeight());
    CRect client;
    pane->GetClientRect(&client);
    pane->ClientToScreen(&client);
    EXPECT_EQ(Window().top + pane->GetCaptionHeight(), client.top);
    EXPECT_EQ(Window().Height() - pane->GetCaptionHeight(), client.Height());

    pane->SetCaptionVisible(FALSE);
    EXPECT_EQ(0, pane->GetCaptionHeight());
    pane->GetClientRect(&client);
    EXPECT_EQ(Window().Height(), client.Height());
    for (INT_PTR i = 0; i < pane->GetCaptionButtonCount(); ++i)
        EXPECT_TRUE(pane->GetCaptionButton(i)->m_bHidden) << "no caption, no buttons";
}

// Close (19), pin (9), menu (8), in that order; which show follows what
// the pane may do; the menu button never shows.
TEST_F(PaneFixture, ButtonsShowByCapabilities)
{
    struct Row {
        DWORD style;
        BOOL close, pin;
    } rows[] = {
        {ZUDP_CBRS_CLOSE | ZUDP_CBRS_AUTOHIDE, TRUE, TRUE},
        {ZUDP_CBRS_CLOSE, TRUE, FALSE},
        {ZUDP_CBRS_AUTOHIDE, FALSE, TRUE},
        {0, FALSE, FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.style);
        Make(row.style);
        ASSERT_EQ(3, pane->GetCaptionButtonCount());
        EXPECT_EQ(19u, pane->GetCaptionButton(0)->GetHitCode());
        EXPECT_EQ(9u, pane->GetCaptionButton(1)->GetHitCode());
        EXPECT_EQ(8u, pane->GetCaptionButton(2)->GetHitCode());
        EXPECT_EQ(!row.close, pane->FindCaptionButton(19)->m_bHidden);
        EXPECT_EQ(!row.pin, pane->FindCaptionButton(9)->m_bHidden);
        EXPECT_TRUE(pane->FindCaptionButton(8)->m_bHidden);
        const CRect close = pane->FindCaptionButton(19)->GetRect();
        if (row.close) {
            EXPECT_EQ(Window().Width() - 2, close.right) << "2 pixels from the right edge";
            if (row.pin) {
                EXPECT_EQ(close.left - 2, pane->FindCaptionButton(9)->GetRect().right);
            }
        }
        pane->DestroyWindow();
        delete pane;
        pane = nullptr;
    }
}

// A left-aligned button shows while it stays clear of the right-aligned
// group and hides in a caption too narrow for both.
TEST_F(PaneFixture, NarrowCaptionHidesLeftButtons)
{
    const int cx = CZUDPCaptionButton::GetSize().cx;
    for (BOOL bNarrow : {FALSE, TRUE}) {
        SCOPED_TRACE(bNarrow ? "narrow" : "wide");
        Make(ZUDP_CBRS_CLOSE | ZUDP_CBRS_AUTOHIDE, WS_CAPTION, new CLeftButtonPane, bNarrow ? 2 * cx + 4 : 200);
        EXPECT_EQ(bNarrow, pane->FindCaptionButton(30)->m_bHidden);
        if (!bNarrow) {
            EXPECT_EQ(2, pane->FindCaptionButton(30)->GetRect().left);
        }
        pane->DestroyWindow();
        delete pane;
        pane = nullptr;
    }
}

// Buttons answer their hit codes; the caption answers HTCLIENT so the
// pane gets client mouse messages there (HTCAPTION when asked for
// details); outside the window 0.
TEST_F(PaneFixture, HitTest)
{
    Make(ZUDP_CBRS_CLOSE | ZUDP_CBRS_AUTOHIDE);
    auto hit = [&](CPoint pt) { return (int)pane->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)); };
    const CRect w = Window();
    EXPECT_EQ(19, hit(ScreenRectOf(19).CenterPoint()));
    EXPECT_EQ(9, hit(ScreenRectOf(9).CenterPoint()));
    const CPoint caption(w.left + 5, w.top + 3);
    EXPECT_EQ(HTCLIENT, hit(caption));
    EXPECT_EQ(HTCAPTION, pane->HitTestCaption(caption, TRUE));
    EXPECT_EQ(HTCLIENT, hit(w.CenterPoint()));
    EXPECT_EQ(0, pane->HitTestCaption(CPoint(w.right + 5, w.top), TRUE));
}

// Close releases over itself: the frame is asked and the pane hides;
// a release elsewhere only resets the buttons; a frame that answers
// non-zero keeps the pane.
TEST_F(PaneFixture, CloseButton)
{
    struct Row {
        const char* name;
        BOOL veto, releaseElsewhere;
        int asked;
        BOOL visible;
    } rows[] = {
        {"closes", FALSE, FALSE, 1, FALSE},
        {"released elsewhere", FALSE, TRUE, 0, TRUE},
        {"frame refuses", TRUE, FALSE, 1, TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Make(ZUDP_CBRS_CLOSE | ZUDP_CBRS_AUTOHIDE);
        site.m_bVeto = row.veto;
        site.m_nAsked = 0;
        const CPoint close = ScreenRectOf(19).CenterPoint();
        Click(close, row.releaseElsewhere ? Window().CenterPoint() : close);
        EXPECT_EQ(row.asked, site.m_nAsked);
        EXPECT_EQ(row.visible, pane->IsWindowVisible());
        EXPECT_EQ(0u, pane->GetPressedButton());
        EXPECT_FALSE(pane->FindCaptionButton(19)->m_bPushed);
        EXPECT_NE(pane->m_hWnd, ::GetCapture());
        pane->DestroyWindow();
        delete pane;
        pane = nullptr;
    }
}

// Hot, pressed and idle follow the mouse; the hover capture goes with the
// hot button.
TEST_F(PaneFixture, ButtonStatesFollowTheMouse)
{
    Make(ZUDP_CBRS_CLOSE | ZUDP_CBRS_AUTOHIDE);
    const CPoint pin = ScreenRectOf(9).CenterPoint();
    pane->SendMessage(WM_NCMOUSEMOVE, HTCLIENT, MAKELPARAM(pin.x, pin.y));
    EXPECT_EQ(9u, pane->GetHotButton());
    EXPECT_TRUE(pane->FindCaptionButton(9)->m_bFocused);
    EXPECT_EQ(pane->m_hWnd, ::GetCapture());
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(pin));
    EXPECT_EQ(9u, pane->GetPressedButton());
    EXPECT_TRUE(pane->FindCaptionButton(9)->m_bPushed);
    pane->SendMessage(WM_CANCELMODE);
    EXPECT_EQ(0u, pane->GetPressedButton());
    EXPECT_EQ(0u, pane->GetHotButton());
    EXPECT_FALSE(pane->FindCaptionButton(9)->m_bPushed);
    EXPECT_NE(pane->m_hWnd, ::GetCapture());
    EXPECT_TRUE(pane->IsWindowVisible());
}

// Tool i + 1 stands for button i: "Close", "Auto Hide" ("Auto Hide All"
// with Ctrl), "Window Position"; other ids get nothing.
TEST_F(PaneFixture, TooltipTexts)
{
    Make(ZUDP_CBRS_CLOSE | ZUDP_CBRS_AUTOHIDE);
    ASSERT_NE(nullptr, pane->GetCaptionToolTip());
    EXPECT_EQ(3, pane->GetCaptionToolTip()->GetToolCount());
    struct Row {
        UINT_PTR id;
        SHORT ctrl;
        const char* text;
    } rows[] = {{1, 0, "Close"}, {2, 0, "Auto Hide"}, {2, (SHORT)0x8000, "Auto Hide All"}, {3, 0, "Window Position"}};
    for (const Row& row : rows) {
        ctrl = row.ctrl;
        CString text;
        EXPECT_TRUE(pane->GetCaptionTipText(row.id, text)) << row.id;
        EXPECT_STREQ(row.text, (LPCSTR)text);
    }
    CString text;
    EXPECT_FALSE(pane->GetCaptionTipText(0, text));
    EXPECT_FALSE(pane->GetCaptionTipText(4, text));
}

// The base bar's data, the recent floating rect, the recent docked rect
// and the floating flag; a short rect raises end-of-file.
TEST_F(PaneFixture, ArchiveRoundTripAndShortRead)
{
    Make(ZUDP_CBRS_CLOSE);
    pane->GetRecentDockInfo().m_rectRecentFloatingRect = CRect(5, 6, 305, 206);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        pane->Serialize(ar);
    }
    ASSERT_EQ(8u + 16u + 16u + 4u, (unsigned)file.GetLength());
    // The docked rect written is the record's, refreshed from the window
    // when the pane stored itself.
    const CRect docked = pane->GetRecentDockInfo().m_recentDockedInfo.m_rectDockedRect;

    CZUDPDockingControlBar loaded;
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    EXPECT_EQ(CRect(5, 6, 305, 206), loaded.GetRecentDockInfo().m_rectRecentFloatingRect);
    EXPECT_EQ(docked, loaded.GetRecentDockedRect());
    EXPECT_EQ(docked, loaded.GetRecentDockInfo().m_recentDockedInfo.m_rectDockedRect);
    EXPECT_FALSE(loaded.WasFloatingWhenSaved());

    const int32_t shortData[2 + 4 + 2] = {CBRS_ALIGN_LEFT, 1, 1, 2, 3, 4, 9, 9};
    CMemFile shortFile;
    shortFile.Write(shortData, sizeof shortData);
    shortFile.SeekToBegin();
    CZUDPDockingControlBar other;
    bool thrown = false;
    try {
        CArchive ar(&shortFile, CArchive::load);
        other.Serialize(ar);
    } catch (CArchiveException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

// On the caption: a tab; within the sensitivity of an edge: beside;
// deeper inside: nothing; without a sensitivity anywhere inside: beside.
TEST_F(PaneFixture, DropPointClasses)
{
    Make(ZUDP_CBRS_CLOSE | ZUDP_CBRS_FLOAT);
    const CRect w = Window();
    struct Row {
        CPoint pt;
        int sensitivity, expected;
    } rows[] = {
        {CPoint(w.left + 40, w.top + 3), 15, ZUDP_DROP_TABS},
        {CPoint(w.left + 14, w.CenterPoint().y), 15, ZUDP_DROP_BESIDE},
        {CPoint(w.CenterPoint().x, w.bottom - 10), 15, ZUDP_DROP_BESIDE},
        {CPoint(w.left + 15, w.CenterPoint().y), 15, ZUDP_DROP_NONE},
        {w.CenterPoint(), 15, ZUDP_DROP_NONE},
        {w.CenterPoint(), -1, ZUDP_DROP_BESIDE},
        {CPoint(w.right + 3, w.top + 40), -1, ZUDP_DROP_NONE},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.expected, pane->ClassifyDropPoint(row.pt, row.sensitivity))
            << row.pt.x - w.left << "," << row.pt.y - w.top << " s=" << row.sensitivity;

    // Ctrl held: a drag ends without docking anywhere.
    ctrl = (SHORT)0x8000;
    cursor = CPoint(w.left + 3, w.CenterPoint().y);
    BOOL bDocked = TRUE;
    EXPECT_EQ(nullptr, pane->DockByDrag(bDocked));
    EXPECT_FALSE(bDocked);
}

// Escape during an outline caption drag cancels it; the pane stays put.
TEST_F(PaneFixture, EscapeCancelsAnOutlineCaptionDrag)
{
    Make(ZUDP_CBRS_CLOSE | ZUDP_CBRS_FLOAT);
    pane->SetDockingMode(ZUDP_DOCK_OUTLINE);
    const CRect before = Window();
    const CPoint caption(before.left + 20, before.top + 3);
    cursor = caption;
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(caption));
    ASSERT_TRUE(pane->IsCaptionDragPending());
    MSG msg = {pane->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    EXPECT_TRUE(pane->PreTranslateMessage(&msg));
    MSG queued;
    while (::PeekMessageA(&queued, pane->m_hWnd, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&queued);
    EXPECT_FALSE(pane->IsCaptionDragPending());
    EXPECT_EQ(before, Window());
}

// A hidden docked pane shown again takes one more share than it had
// below 50, else exactly 50.
TEST_F(PaneFixture, ShowingADockedPaneEvensItsShare)
{
    Make(ZUDP_CBRS_CLOSE);
    CZUDPSlider slider;
    pane->SetDefaultSlider(&slider);
    struct Row {
        int stored, shown;
    } rows[] = {{80, 50}, {20, 21}, {49, 50}, {50, 50}};
    for (const Row& row : rows) {
        pane->ShowBar(FALSE, TRUE, FALSE);
        pane->SetLastPercent(row.stored);
        pane->ShowBar(TRUE, TRUE, FALSE);
        EXPECT_EQ(row.shown, pane->GetLastPercent()) << row.stored;
        EXPECT_TRUE(pane->IsWindowVisible());
    }
    pane->SetDefaultSlider(nullptr);
}

} // namespace

// ---------------------------------------------------------------------------
// The close button in a program's loop

namespace {

// A program's frame that decides whether its panes may close: the
// single-document frame answers in CanCloseDockingPane, the MDI frame in
// OnCloseDockingBar.
class CPaneCloseQueryFrame : public CZUDPFrameWnd {
public:
    BOOL m_bAllow = TRUE;
    int m_nAsked = 0;
    BOOL CanCloseDockingPane(CZUDPDockingControlBar* pPane) override
    {
        (void)pPane;
        ++m_nAsked;
        return m_bAllow;
    }
};
class CMDIPaneCloseQueryFrame : public CZUDPMDIFrameWnd {
public:
    BOOL m_bAllow = TRUE;
    int m_nAsked = 0;
    BOOL OnCloseDockingBar(CZUDPDockingControlBar* pPane) override
    {
        (void)pPane;
        ++m_nAsked;
        return m_bAllow;
    }
};

// A person clicks the close button of a pane docked in the frame, the
// loop idling between the moves: the frame's answer decides.
template <class TQueryFrame>
void ClickPaneCloseInTheLoop(BOOL bAllow)
{
    trovtest::CScriptedApp app;
    TQueryFrame frame;
    frame.m_bAllow = bAllow;
    ASSERT_TRUE(frame.Create(nullptr, "panes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 700, 500)));
    frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    auto* pane = new CZUDPDockingControlBar;
    ASSERT_TRUE(pane->CreateBarEx(0, "Pane", &frame, CRect(0, 0, 200, 150), TRUE, 4001,
                                  WS_CHILD | WS_VISIBLE | CBRS_LEFT | WS_CAPTION, 0x20, ZUDP_CBRS_CLOSE));
    pane->SetDockableSides(CBRS_ALIGN_ANY);
    ASSERT_TRUE(pane->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
    frame.RecalcLayout();
    trovtest::UserInput mouse(trovtest::UserInput::Delivery::Posted);
    auto closeButton = [&] {
        CRect rect = pane->FindCaptionButton(19)->GetRect();
        CRect window;
        pane->GetWindowRect(&window);
        rect.OffsetRect(window.TopLeft());
        return rect.CenterPoint();
    };
    const std::vector<std::string> failures =
        app.RunScript(&frame, {
                                  [&] { app.Check(pane->IsWindowVisible(), "the pane shows"); },
                                  [&] { mouse.MoveTo(closeButton(), 0); },
                                  [&] { mouse.Press(closeButton()); },
                                  [&] { mouse.Release(closeButton()); },
                                  [&] {
                                      app.Check(frame.m_nAsked == 1, "the frame was asked once");
                                      app.Check(pane->IsWindowVisible() == !bAllow,
                                                bAllow ? "the pane closed" : "the pane stays");
                                  },
                              });
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    pane->DestroyWindow();
    delete pane;
    frame.DestroyWindow();
    trovtest::PumpPending();
}

} // namespace

// The frame a pane answers to (single-document or MDI) may keep it open
// when its close button is clicked.
TEST(PaneCloseInTheLoopTest, TheFrameDecidesWhetherAPaneCloses)
{
    trovtest::InitFrameworkForTests();
    for (BOOL bAllow : {TRUE, FALSE}) {
        SCOPED_TRACE(bAllow ? "allowed" : "refused");
        ClickPaneCloseInTheLoop<CPaneCloseQueryFrame>(bAllow);
        ClickPaneCloseInTheLoop<CMDIPaneCloseQueryFrame>(bAllow);
    }
}
