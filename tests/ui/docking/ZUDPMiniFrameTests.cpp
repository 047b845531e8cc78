// Floating frames and their caption buttons: the buttons' images, size and
// glyph colour; the frame's non-client geometry, hit test and caption
// buttons; roll-up by timer 5; its archive and the reattachment of its
// saved bar; moving it with the mouse (driven by messages and the cursor
// seam) and the drag outline.
#include "framework/Archive.h"
#include "framework/File.h"
#include "framework/ScopedValue.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/commandbars.h"
#include "tests/common/DrawingTest.h"
#include "tests/common/EmptyTemplateDialogWin.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/SystemBroadcastsWin.h"
#include "ui/commandbars/ZUDPCommandBarsSeams.h"
#include "ui/commandbars/ZUDPControlBar.h"
#include "ui/commandbars/ZUDPCustomizeButton.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Caption buttons

TEST(CaptionButtonTest, ImageByHitCode)
{
    struct Row {
        UINT hit;
        BOOL first, second;
        int image;
    } rows[] = {
        {8, TRUE, TRUE, 9},   {8, TRUE, FALSE, 1},  {8, FALSE, TRUE, 13}, {8, FALSE, FALSE, 7},
        {9, FALSE, TRUE, 15}, {9, FALSE, FALSE, 16}, {19, FALSE, FALSE, 5}, {20, TRUE, TRUE, 5},
        {23, FALSE, FALSE, 27}, {24, FALSE, FALSE, 28}, {25, FALSE, FALSE, 13}, {21, FALSE, FALSE, -1},
        {0, FALSE, FALSE, -1},
    };
    for (const Row& row : rows) {
        CZUDPCaptionButton button(row.hit);
        EXPECT_EQ(row.image, button.GetMenuImageId(row.first, row.second)) << row.hit << " " << row.first << row.second;
    }
}

// Glyph plus 3 pixels left and right and 4 at the top and bottom; a
// hidden button is an empty rectangle at its place and draws nothing.
TEST(CaptionButtonTest, SizeAndHiddenButton)
{
    const CSize glyph = GetMenuGlyphSize();
    EXPECT_EQ(CSize(glyph.cx + 6, glyph.cy + 8), CZUDPCaptionButton::GetSize());
    CZUDPCaptionButton button(20);
    button.m_ptOrigin = CPoint(5, 7);
    EXPECT_EQ(CRect(CPoint(5, 7), CZUDPCaptionButton::GetSize()), button.GetRect());
    button.m_bHidden = TRUE;
    EXPECT_EQ(CRect(5, 7, 5, 7), button.GetRect());
    trovtest::DibCanvas canvas(40, 40);
    CDC* pDC = CDC::FromHandle(canvas.Dc());
    button.Draw(pDC, TRUE);
    EXPECT_EQ(0, canvas.CountOther(canvas.Rect(), trovtest::kWhite));
}

// A light glyph colour (every channel at least 193) draws the white glyph,
// any other the black one.
TEST(CaptionButtonTest, GlyphColourFollowsTheForeground)
{
    struct Row {
        COLORREF foreground, glyph, other;
    } rows[] = {
        {RGB(200, 200, 200), trovtest::kWhite, trovtest::kBlack},
        {RGB(200, 100, 200), trovtest::kBlack, trovtest::kWhite},
    };
    for (const Row& row : rows) {
        CZUDPCaptionButton button(20);
        button.m_clrForeground = row.foreground;
        const CSize size = CZUDPCaptionButton::GetSize();
        trovtest::DibCanvas canvas(size.cx, size.cy);
        canvas.Fill(trovtest::kMagenta);
        button.Draw(CDC::FromHandle(canvas.Dc()), TRUE);
        const RECT inside = {3, 4, size.cx - 3, size.cy - 4};
        EXPECT_GT(canvas.CountColor(inside, row.glyph), 0);
        EXPECT_EQ(0, canvas.CountColor(inside, row.other));
    }
}

// ---------------------------------------------------------------------------
// The floating frame

// A plain bar that is no toolbar (a frame hosting it has corner zones).
class CPlainPane : public CZUDPControlBar {
public:
    CSize CalcStretchSize(BOOL, BOOL) override { return CSize(150, 80); }
};

struct FloatingFixture : public ::testing::Test {
    CZUDPFrameWnd site;
    CZUDPMiniFrameWnd* frame = nullptr;
    CZUDPControlBar* bar = nullptr;
    std::vector<UINT_PTR> timersStarted;
    ScopedSeam<UINT_PTR(HWND, UINT_PTR, UINT, TIMERPROC)> timers{
        g_frameworkSeams.setTimer, [this](HWND, UINT_PTR id, UINT, TIMERPROC) {
            timersStarted.push_back(id);
            return id;
        }};
    ScopedSeam<BOOL(HWND, UINT_PTR)> killTimers{g_frameworkSeams.killTimer, [](HWND, UINT_PTR) { return TRUE; }};
    CPoint cursor{0, 0};
    ScopedSeam<BOOL(POINT*)> cursorSeam{g_frameworkSeams.cursorPos, [this](POINT* p) {
                                            *p = cursor;
                                            return TRUE;
                                        }};

    void SetUp() override
    {
        ASSERT_TRUE(site.CreateEx(0, nullptr, "site", WS_POPUP | WS_VISIBLE, CRect(100, 100, 700, 500), nullptr, 0));
    }
    void Host(BOOL bToolbar, DWORD dwControlBarStyle = ZUDP_CBRS_CLOSE | ZUDP_CBRS_FLOAT)
    {
        frame = new CZUDPMiniFrameWnd;
        frame->m_bAutoDelete = TRUE;
        ASSERT_TRUE(frame->CreateFrame("", WS_VISIBLE, CRect(200, 200, 400, 300), &site));
        if (bToolbar) {
            auto* pToolBar = new CZUDPToolBar;
            ASSERT_TRUE(pToolBar->CreateBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 3001));
            bar = pToolBar;
        } else {
            bar = new CPlainPane;
            ASSERT_TRUE(bar->CreatePane(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 30), frame, 3002));
        }
        bar->SetWindowText("Floating");
        bar->SetControlBarStyle(dwControlBarStyle);
        frame->AddHostedBar(bar);
    }
    void TearDown() override
    {
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        delete bar;
        site.DestroyWindow();
    }
    CRect WindowRect() const
    {
        CRect rect;
        frame->GetWindowRect(&rect);
        return rect;
    }
    CRect ScreenRectOf(UINT nHit) const
    {
        CRect rect = frame->FindCaptionButton(nHit)->GetRect();
        rect.OffsetRect(WindowRect().TopLeft());
        return rect;
    }
};

// The frame is a popup of class "ZUDPMiniFrame", listed with the site's
// dock manager; a toolbar's frame has 3-pixel borders, any other 4; the
// client area is the window less the borders and the caption.
TEST_F(FloatingFixture, WindowBordersAndCaption)
{
    for (BOOL bToolbar : {TRUE, FALSE}) {
        SCOPED_TRACE(bToolbar ? "toolbar" : "pane");
        Host(bToolbar);
        char className[64] = {};
        ::GetClassNameA(frame->m_hWnd, className, sizeof className);
        EXPECT_EQ(0, strncmp(className, "ZUDPMiniFrame", 13)) << className;
        EXPECT_TRUE(frame->GetStyle() & WS_POPUP);
        EXPECT_NE(nullptr, site.GetDockManager()->GetMiniFrames().Find(frame));
        const int n = bToolbar ? 3 : 4;
        CRect margins;
        frame->GetBorderMargins(margins);
        EXPECT_EQ(CRect(n, n, n, n), margins);
        CRect rectClient;
        frame->GetClientRect(&rectClient);
        const CRect window = WindowRect();
        EXPECT_EQ(window.Width() - 2 * n, rectClient.Width());
        EXPECT_EQ(window.Height() - 2 * n - frame->GetCaptionHeight(), rectClient.Height());
        EXPECT_EQ(::GetSystemMetrics(SM_CYSMCAPTION), frame->GetCaptionHeight());
        frame->DestroyWindow();
        delete bar;
        bar = nullptr;
        frame = nullptr;
    }
}

// Without a dock manager for its parent the frame is not made, and the
// window it made for a moment is gone again.
TEST_F(FloatingFixture, ParentWithoutDockManagerLeavesNoWindow)
{
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    CZUDPMiniFrameWnd orphan;
    const INT_PTR nListed = g_miniFrameList.GetCount();
    EXPECT_FALSE(orphan.CreateFrame("", WS_VISIBLE, CRect(0, 0, 100, 100), &plain));
    EXPECT_EQ(nullptr, orphan.m_hWnd);
    EXPECT_EQ(nListed, g_miniFrameList.GetCount());
    plain.DestroyWindow();
}

// Buttons close, pin, menu, options from the right; the caption answers
// HTCLIENT and each button its hit code; a toolbar's frame has no corner
// zones, any other frame has them.
TEST_F(FloatingFixture, HitTestTable)
{
    Host(FALSE);
    frame->SetCaptionButtons(ZUDP_CAPTION_BTN_CLOSE | ZUDP_CAPTION_BTN_PIN | ZUDP_CAPTION_BTN_MENU |
                             ZUDP_CAPTION_BTN_OPTIONS);
    const CRect close = ScreenRectOf(20), pin = ScreenRectOf(9), menu = ScreenRectOf(8), options = ScreenRectOf(25);
    EXPECT_GT(close.left, pin.left);
    EXPECT_GT(pin.left, menu.left);
    EXPECT_GT(menu.left, options.left);
    EXPECT_EQ(g_captionButtonSpacing, close.left - pin.right);
    const CRect w = WindowRect();
    CRect margins;
    frame->GetBorderMargins(margins);
    auto hit = [&](CPoint pt) { return (UINT)frame->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)); };
    EXPECT_EQ(20u, hit(close.CenterPoint()));
    EXPECT_EQ(9u, hit(pin.CenterPoint()));
    EXPECT_EQ(8u, hit(menu.CenterPoint()));
    EXPECT_EQ(25u, hit(options.CenterPoint()));
    const CPoint captionPoint(w.left + margins.left + 2, w.top + margins.top + 2);
    EXPECT_EQ((UINT)HTCLIENT, hit(captionPoint));
    EXPECT_EQ((UINT)HTCAPTION, frame->HitTestNonClient(captionPoint, TRUE));
    EXPECT_EQ((UINT)HTTOPLEFT, hit(w.TopLeft()));
    EXPECT_EQ((UINT)HTBOTTOMRIGHT, hit(CPoint(w.right - 1, w.bottom - 1)));
    EXPECT_EQ((UINT)HTRIGHT, hit(CPoint(w.right - 1, w.CenterPoint().y)));
    frame->DestroyWindow();
    delete bar;

    Host(TRUE);
    const CRect t = WindowRect();
    EXPECT_EQ((UINT)HTTOP, hit(t.TopLeft())) << "a toolbar's frame has no corners";
    EXPECT_EQ((UINT)HTBOTTOM, hit(CPoint(t.right - 1, t.bottom - 1)));
}

// The close button only for a bar that may close; a roll-up bar gets the
// pin as well; the pin and menu tooltips read "Auto Hide".
TEST_F(FloatingFixture, CaptionButtonsOfTheHostedBar)
{
    Host(FALSE, ZUDP_CBRS_FLOAT);
    frame->SetCaptionButtons(ZUDP_CAPTION_BTN_CLOSE | ZUDP_CAPTION_BTN_MENU);
    EXPECT_EQ(nullptr, frame->FindCaptionButton(20)) << "the bar may not close";
    EXPECT_NE(nullptr, frame->FindCaptionButton(8));
    EXPECT_EQ(1, (int)frame->GetCaptionButtons().GetCount());
}

// Roll-up: timer 5 starts with the pin button; with the cursor outside the
// frame shrinks to its caption and borders, over it it unrolls; a pinned
// frame stays; the archive keeps the unrolled height.
TEST_F(FloatingFixture, RollUpByTimerFive)
{
    Host(FALSE, ZUDP_CBRS_CLOSE | ZUDP_CBRS_FLOAT | ZUDP_CBRS_AUTO_ROLLUP);
    EXPECT_NE(timersStarted.end(), std::find(timersStarted.begin(), timersStarted.end(), (UINT_PTR)5));
    EXPECT_NE(nullptr, frame->FindCaptionButton(9)) << "pin";
    const CRect unrolled = WindowRect();
    CRect rectClient;
    frame->GetClientRect(&rectClient);

    frame->m_nPinState = 1;
    cursor = CPoint(10, 10);
    frame->SendMessage(WM_TIMER, 5);
    EXPECT_EQ(unrolled, WindowRect()) << "pinned";

    frame->m_nPinState = 0;
    frame->SendMessage(WM_TIMER, 5);
    EXPECT_TRUE(frame->IsRolledUp());
    EXPECT_EQ(unrolled.Height() - rectClient.Height(), WindowRect().Height());

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        frame->Serialize(ar);
    }
    // The whole record, 36 bytes: style, rectangle, visibility, bar id,
    // caption buttons, pin state.
    ASSERT_EQ(36u, file.GetLength());
    file.SeekToBegin();
    int32_t values[9] = {};
    ASSERT_EQ(sizeof values, file.Read(values, sizeof values));
    EXPECT_EQ(int32_t(frame->GetStyle()), values[0]);
    EXPECT_EQ(unrolled, CRect(values[1], values[2], values[3], values[4])) << "unrolled height saved";
    EXPECT_EQ(frame->IsWindowVisible() ? 1 : 0, values[5]);
    EXPECT_EQ(3002, values[6]);
    EXPECT_EQ(int32_t(frame->GetCaptionButtonFlags()), values[7]);
    EXPECT_NE(0, values[7] & ZUDP_CAPTION_BTN_PIN) << "the pin button is saved";
    EXPECT_EQ(0, values[8]) << "not pinned";
}

// The archive: style, rectangle, visibility, bar id, button flags, pin.  A
// damaged style and an off-screen rectangle come back as a popup on the
// work area; a saved bar that is gone destroys the re-created frame.
TEST_F(FloatingFixture, ArchiveIsCheckedAndAMissingBarDestroysTheFrame)
{
    const int32_t values[9] = {(int32_t)(WS_CHILD | WS_DISABLED | WS_VISIBLE), -30000, -30000, -29800, -29900, 1,
                               4242, ZUDP_CAPTION_BTN_CLOSE, 1};
    CMemFile file;
    file.Write(values, sizeof values);
    file.SeekToBegin();
    g_miniFrameLoadParent = &site;
    CZUDPMiniFrameWnd* pLoaded = new CZUDPMiniFrameWnd;
    pLoaded->m_bAutoDelete = TRUE;
    {
        CArchive ar(&file, CArchive::load);
        pLoaded->Serialize(ar);
    }
    g_miniFrameLoadParent = nullptr;
    ASSERT_TRUE(::IsWindow(pLoaded->m_hWnd));
    const HWND hWnd = pLoaded->m_hWnd;
    const DWORD dwStyle = pLoaded->GetStyle();
    EXPECT_TRUE(dwStyle & WS_POPUP);
    EXPECT_FALSE(dwStyle & (WS_CHILD | WS_DISABLED));
    CRect rect;
    pLoaded->GetWindowRect(&rect);
    RECT work = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_TRUE(CRect().IntersectRect(&rect, &work)) << "on the work area";
    EXPECT_TRUE(pLoaded->IsPinned());

    pLoaded->ReattachSavedBar(site.GetDockManager());
    EXPECT_FALSE(::IsWindow(hWnd)) << "bar 4242 does not exist";
}

// A drag of a floating toolbar's edge lands on one of the toolbar's own
// layouts; a drag that changes neither dimension keeps the frame.
TEST_F(FloatingFixture, ToolbarFrameSnapsToTheToolbarsLayouts)
{
    Host(TRUE);
    auto* pToolBar = static_cast<CZUDPToolBar*>(bar);
    pToolBar->ReplaceBarStyle(pToolBar->GetBarStyle() | CBRS_SIZE_DYNAMIC);
    for (UINT i = 0; i < 6; ++i) {
        auto* pButton = new CZUDPToolbarButton(4000 + i, -1, "Button", FALSE, TRUE);
        pButton->showText = TRUE;
        if (pToolBar->InsertButton(pButton) < 0)
            delete pButton;
    }
    pToolBar->RecalcLayoutNow();
    frame->SizeToHostedBar();
    const CRect before = WindowRect();

    CRect rect = before;
    rect.right += 3;
    frame->SendMessage(WM_SIZING, WMSZ_RIGHT, (LPARAM)(LPRECT)&rect);
    EXPECT_EQ(before, rect) << "no layout fits better";

    const CSize sizeOneRow = pToolBar->CalcSize(FALSE);
    rect = before;
    rect.right = rect.left + before.Width() / 2 + 7;
    const int nAsked = rect.Width();
    frame->SendMessage(WM_SIZING, WMSZ_RIGHT, (LPARAM)(LPRECT)&rect);
    EXPECT_EQ(before.left, rect.left);
    EXPECT_LT(rect.Width(), before.Width());
    EXPECT_NE(nAsked, rect.Width());
    EXPECT_EQ(before.Width() + pToolBar->CalcSize(FALSE).cx - sizeOneRow.cx, rect.Width())
        << "the width changes by as much as the toolbar's layout";
    EXPECT_GT(rect.Height(), before.Height()) << "wrapped into more rows";
}

// The "Toolbar Options" button of a toolbar without an overflow button
// opens nothing.
TEST_F(FloatingFixture, OptionsButtonWithoutOverflowOpensNothing)
{
    Host(TRUE);
    frame->SetCaptionButtons(ZUDP_CAPTION_BTN_OPTIONS);
    ASSERT_NE(nullptr, frame->FindCaptionButton(ZUDP_HIT_OPTIONS));
    EXPECT_EQ(ZUDP_HIT_OPTIONS, frame->ShowCustomizeMenu(ZUDP_HIT_OPTIONS));
    EXPECT_EQ(nullptr, g_activePopupMenu);
}

// A press and release without motion moves nothing.
TEST_F(FloatingFixture, ClickWithoutMotionDoesNothing)
{
    Host(TRUE);
    const CRect before = WindowRect();
    cursor = before.TopLeft() + CSize(6, 6);
    frame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_TRUE(frame->IsMovingWithMouse());
    frame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
    frame->SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(frame->IsMovingWithMouse());
    EXPECT_EQ(before, WindowRect());
    EXPECT_NE(frame->m_hWnd, ::GetCapture());
}

// An outline move draws 4-pixel outlines (nothing below the drag
// threshold) and, docking nothing, leaves the frame at the rectangle.
TEST_F(FloatingFixture, OutlineMoveLeavesTheFrameAtTheOutline)
{
    ScopedValue<DWORD> dockMode(g_globalDockMode, ZUDP_DOCK_OUTLINE);
    Host(FALSE);  // toolbars always move themselves
    struct Drawn {
        BOOL hasNew;
        int width;
    };
    std::vector<Drawn> drawn;
    ScopedSeam<void(const RECT*, int, const RECT*, int)> outline(
        g_commandBarsSeams.drawDragOutline,
        [&](const RECT* pNew, int nWidth, const RECT*, int) { drawn.push_back({pNew != nullptr, nWidth}); });
    const CRect before = WindowRect();
    cursor = before.TopLeft() + CSize(20, 6);
    frame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    cursor.x += 1;
    frame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
    EXPECT_TRUE(drawn.empty()) << "below the drag threshold";
    cursor += CSize(60, 40);
    frame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(g_uiEnvironment.m_dragFrameWidth, drawn.back().width);
    EXPECT_EQ(before, WindowRect()) << "only the outline moves";
    frame->SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(before + CPoint(61, 40), WindowRect());
    EXPECT_FALSE(drawn.back().hasNew) << "the outline is erased";
}

// A cancelled move always lets the mouse go, even when the bar cannot go
// back to a recent place; the drag's update lock goes with it.
TEST_F(FloatingFixture, CancelAlwaysEndsTheMove)
{
    ScopedValue<DWORD> dockMode(g_globalDockMode, ZUDP_DOCK_OUTLINE);
    Host(FALSE);  // toolbars always move themselves
    // The last call decides: a handle locks, null lets go.
    bool locked = false;
    ScopedSeam<BOOL(HWND)> lock(g_dockingSeams.lockWindowUpdate, [&](HWND hWnd) {
        locked = hWnd != nullptr;
        return TRUE;
    });
    cursor = WindowRect().TopLeft() + CSize(20, 6);
    frame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    cursor += CSize(50, 50);
    frame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
    EXPECT_TRUE(locked) << "the outline holds the frame's drawing back";
    frame->ShowWindow(SW_HIDE);  // the return to a recent place is tried, and fails
    frame->SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(frame->IsMovingWithMouse());
    EXPECT_NE(frame->m_hWnd, ::GetCapture());
    EXPECT_FALSE(locked);

    // A move whose frame goes away releases the lock too.
    frame->ShowWindow(SW_SHOWNA);
    frame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    cursor += CSize(50, 50);
    frame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
    EXPECT_TRUE(locked);
    frame->DestroyWindow();
    frame = nullptr;
    EXPECT_FALSE(locked);
}

// Each caption button has a tooltip: "Auto Hide" on the pin and the menu,
// "Close", "Toolbar Options".  The frame relays its messages to the
// tooltip itself; its tools never subclass it (that would run the
// tooltip's hit test on every message of a drag).
TEST_F(FloatingFixture, CaptionButtonTooltips)
{
    Host(FALSE);
    frame->SetCaptionButtons(ZUDP_CAPTION_BTN_CLOSE | ZUDP_CAPTION_BTN_PIN | ZUDP_CAPTION_BTN_MENU |
                             ZUDP_CAPTION_BTN_OPTIONS);
    CToolTipCtrl* pTip = frame->GetCaptionToolTip();
    ASSERT_NE(nullptr, pTip);
    ASSERT_NE(nullptr, pTip->GetSafeHwnd());
    const struct {
        UINT nHit;
        const char* text;
    } cases[] = {{20, "Close"}, {9, "Auto Hide"}, {8, "Auto Hide"}, {25, "Toolbar Options"}};
    const CObList& buttons = frame->GetCaptionButtons();
    ASSERT_EQ((INT_PTR)std::size(cases), buttons.GetCount());
    ASSERT_EQ((int)std::size(cases), pTip->GetToolCount());
    int nIndex = 1;
    for (POSITION pos = buttons.GetHeadPosition(); pos != nullptr; ++nIndex) {
        auto* pButton = static_cast<CZUDPCaptionButton*>(buttons.GetNext(pos));
        const auto* c = std::find_if(std::begin(cases), std::end(cases),
                                     [&](const auto& k) { return k.nHit == pButton->GetHitCode(); });
        ASSERT_NE(std::end(cases), c) << pButton->GetHitCode();
        SCOPED_TRACE(c->text);
        NMTTDISPINFOA info = {};
        info.hdr.hwndFrom = pTip->m_hWnd;
        info.hdr.idFrom = (UINT_PTR)nIndex;
        info.hdr.code = TTN_NEEDTEXTA;
        frame->SendMessage(WM_NOTIFY, 0, (LPARAM)&info);
        ASSERT_NE(nullptr, info.lpszText);
        EXPECT_STREQ(c->text, info.lpszText);

        TOOLINFOA ti = {};
        ti.cbSize = sizeof(ti);
        ti.hwnd = frame->m_hWnd;
        ti.uId = (UINT_PTR)nIndex;
        ASSERT_TRUE(pTip->SendMessage(TTM_GETTOOLINFOA, 0, (LPARAM)&ti));
        EXPECT_EQ(0u, ti.uFlags & TTF_SUBCLASS);
    }
}

// An outline over a frame edge shows the 3-pixel docking rectangle; with
// Ctrl (as the mouse message gives it) the bar would not dock and the
// 4-pixel floating outline shows; the dock manager's drawing lock is taken
// once for the whole drag.
TEST_F(FloatingFixture, OutlineDocksUnlessTheMoveHoldsCtrl)
{
    ScopedValue<DWORD> dockMode(g_globalDockMode, ZUDP_DOCK_OUTLINE);
    site.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    site.RecalcLayout();
    Host(FALSE);
    bar->SetDockableSides(CBRS_ALIGN_ANY);
    int nWidth = 0;
    ScopedSeam<void(const RECT*, int, const RECT*, int)> outline(
        g_commandBarsSeams.drawDragOutline, [&](const RECT* pNew, int n, const RECT*, int) {
            if (pNew != nullptr)
                nWidth = n;
        });
    int nLocks = 0;
    ScopedSeam<BOOL(HWND)> lock(g_dockingSeams.lockWindowUpdate, [&](HWND hWnd) {
        nLocks += hWnd != nullptr ? 1 : 0;
        return TRUE;
    });
    CRect client = site.GetDockManager()->GetClientAreaRect();
    site.ClientToScreen(&client);
    cursor = WindowRect().TopLeft() + CSize(20, 6);
    frame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    cursor = CPoint(client.CenterPoint().x, client.top + 2);
    frame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
    EXPECT_EQ(g_uiEnvironment.m_narrowDragFrameWidth, nWidth) << "over the top edge";
    const int nLocksOfTheDrag = nLocks;
    EXPECT_GT(nLocksOfTheDrag, 0);
    cursor.x += 5;
    frame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, 0);
    EXPECT_EQ(g_uiEnvironment.m_dragFrameWidth, nWidth) << "Ctrl: floating";
    cursor.x += 5;
    frame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
    EXPECT_EQ(g_uiEnvironment.m_narrowDragFrameWidth, nWidth);
    EXPECT_EQ(nLocksOfTheDrag, nLocks) << "the lock is not taken again on each step";
    frame->SendMessage(WM_CANCELMODE);
}

// A floating menu bar whose menu is empty holds only its overflow button,
// which a floating bar does not show: the frame's "Toolbar Options"
// caption button stands for it.  The bar keeps at least one button's room,
// the frame shows the whole caption button, and that button opens the
// options menu.
TEST_F(FloatingFixture, MenuBarWithOnlyTheOverflowButtonStaysUsable)
{
    ::SetMenu(site.m_hWnd, ::CreateMenu());
    auto* pMenuBar = new CZUDPMenuBar;
    bar = pMenuBar;
    ASSERT_TRUE(pMenuBar->CreateBar(&site, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1));
    pMenuBar->SetOverflowButton(TRUE, 0x8200, "Customize...");
    ASSERT_NE(nullptr, pMenuBar->GetOverflowButton());
    ASSERT_TRUE(pMenuBar->FloatBar(CRect(300, 300, 420, 330), ZUDP_DM_MENU, TRUE));
    frame = pMenuBar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, frame);
    frame->m_bAutoDelete = TRUE;

    EXPECT_EQ(1, (int)frame->GetCaptionButtons().GetCount());
    ASSERT_NE(nullptr, frame->FindCaptionButton(ZUDP_HIT_OPTIONS));
    EXPECT_TRUE(pMenuBar->GetOverflowButton()->overflowHidden) << "the caption button stands for it";

    CRect rectBar, rectFrameClient;
    pMenuBar->GetWindowRect(&rectBar);
    frame->GetClientRect(&rectFrameClient);
    EXPECT_GT(rectBar.Width(), 0);
    EXPECT_GT(rectBar.Height(), 0);
    EXPECT_EQ(rectFrameClient.Size(), rectBar.Size()) << "the frame fits the bar";
    CRect margins;
    frame->GetBorderMargins(margins);
    const CRect rectOptions = frame->FindCaptionButton(ZUDP_HIT_OPTIONS)->GetRect();
    EXPECT_GE(rectOptions.left, margins.left) << "the whole caption button shows";
    EXPECT_LE(rectOptions.right, WindowRect().Width() - margins.right);
    EXPECT_EQ(UINT(ZUDP_HIT_OPTIONS), (UINT)frame->SendMessage(WM_NCHITTEST, 0,
                                                               MAKELPARAM(ScreenRectOf(ZUDP_HIT_OPTIONS).CenterPoint().x,
                                                                          ScreenRectOf(ZUDP_HIT_OPTIONS).CenterPoint().y)));

    EXPECT_EQ(ZUDP_HIT_OPTIONS, frame->ShowCustomizeMenu(ZUDP_HIT_OPTIONS));
    ASSERT_NE(nullptr, g_activePopupMenu) << "the options menu opened";
    EXPECT_TRUE(frame->FindCaptionButton(ZUDP_HIT_OPTIONS)->m_bPushed) << "pushed while its menu is open";
    g_activePopupMenu->SendMessage(WM_CLOSE);
    EXPECT_EQ(nullptr, g_activePopupMenu);
    EXPECT_FALSE(frame->FindCaptionButton(ZUDP_HIT_OPTIONS)->m_bPushed) << "released when its menu closed";
}

// The options button clicked, its menu closed, and the button clicked
// again: each click opens the menu with its "Add or Remove Buttons" item,
// and the menu the popup shows lives while the popup is open and goes with
// it.
TEST_F(FloatingFixture, TheOptionsButtonOpensItsMenuAtEveryClick)
{
    ::SetMenu(site.m_hWnd, ::CreateMenu());
    auto* pMenuBar = new CZUDPMenuBar;
    bar = pMenuBar;
    ASSERT_TRUE(pMenuBar->CreateBar(&site, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1));
    pMenuBar->SetOverflowButton(TRUE, 0x8200, "Customize...");
    ASSERT_TRUE(pMenuBar->FloatBar(CRect(300, 300, 420, 330), ZUDP_DM_MENU, TRUE));
    frame = pMenuBar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, frame);
    frame->m_bAutoDelete = TRUE;
    CString strAddRemove;
    strAddRemove.LoadString(IDS_ZUDP_ADD_REMOVE_BUTTONS);

    for (int nClick = 1; nClick <= 2; ++nClick) {
        SCOPED_TRACE("click " + std::to_string(nClick));
        // The mouse onto the button (the frame takes it), pressed and let go.
        const CPoint ptScreen = ScreenRectOf(ZUDP_HIT_OPTIONS).CenterPoint();
        cursor = ptScreen;
        ::PostMessageA(frame->m_hWnd, WM_NCMOUSEMOVE, ZUDP_HIT_OPTIONS, MAKELPARAM(ptScreen.x, ptScreen.y));
        CPoint ptClient = ptScreen;
        frame->ScreenToClient(&ptClient);
        trovtest::PostMouse(WM_LBUTTONDOWN, MK_LBUTTON, frame->m_hWnd, ptClient);
        trovtest::PostMouse(WM_LBUTTONUP, 0, frame->m_hWnd, ptClient);
        trovtest::PumpPending();
        CZUDPPopupMenu* pPopup = g_activePopupMenu;
        ASSERT_TRUE(IsLiveWindow(pPopup)) << "the options menu did not open";
        ASSERT_NE(nullptr, pPopup->ItemAt(0));
        EXPECT_STREQ(strAddRemove, pPopup->ItemAt(0)->text);
        const HMENU hMenu = pPopup->GetMenuHandle();
        EXPECT_TRUE(::IsMenu(hMenu)) << "the menu the open popup shows was destroyed";
        pPopup->SendMessage(WM_CLOSE);
        trovtest::PumpPending();
        EXPECT_EQ(nullptr, g_activePopupMenu);
        EXPECT_FALSE(::IsMenu(hMenu)) << "the menu outlived its popup";
    }
}

// The options menu belongs to the frame's owner, not to the frame, and can
// outlive it: a frame destroyed (and deleted) while its options menu is open
// is not read when the menu closes afterwards.
TEST_F(FloatingFixture, AFrameDestroyedWhileItsOptionsMenuIsOpenIsNotReadWhenTheMenuCloses)
{
    ::SetMenu(site.m_hWnd, ::CreateMenu());
    auto* pMenuBar = new CZUDPMenuBar;
    bar = pMenuBar;
    ASSERT_TRUE(pMenuBar->CreateBar(&site, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1));
    pMenuBar->SetOverflowButton(TRUE, 0x8200, "Customize...");
    ASSERT_TRUE(pMenuBar->FloatBar(CRect(300, 300, 420, 330), ZUDP_DM_MENU, TRUE));
    frame = pMenuBar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, frame);
    frame->m_bAutoDelete = TRUE;
    ASSERT_EQ(ZUDP_HIT_OPTIONS, frame->ShowCustomizeMenu(ZUDP_HIT_OPTIONS));
    ASSERT_NE(nullptr, g_activePopupMenu) << "the options menu opened";
    const HWND hPopup = g_activePopupMenu->m_hWnd;

    frame->DestroyWindow();
    frame = nullptr;
    EXPECT_TRUE(::IsWindow(hPopup)) << "the menu is the owner's, it stays";
    if (::IsWindow(hPopup))
        ::SendMessage(hPopup, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(hPopup));
    EXPECT_EQ(nullptr, g_activePopupMenu);
}

// The tear-off loop, driven by posted messages: the cursor starts 5 pixels
// below the frame's top centre and the frame follows it; a release leaves
// the bar there.  A right click, Escape or a pending WM_QUIT cancels: the
// bar goes (window and object), the emptied frame closes itself, the mouse
// is free and WM_QUIT stays queued for the loop outside.
TEST_F(FloatingFixture, TearOffLoopPlacesOrCancelsTheBar)
{
    enum class End { Release, RightClick, Escape, Quit, QuitWhileMoving };
    for (End end : {End::Release, End::RightClick, End::Escape, End::Quit, End::QuitWhileMoving}) {
        SCOPED_TRACE(int(end));
        Host(TRUE);
        std::vector<CPoint> cursorSet;
        ScopedSeam<BOOL(int, int)> setCursor(g_frameworkSeams.setCursorPos, [&](int x, int y) {
            cursorSet.emplace_back(x, y);
            cursor = CPoint(x, y) + CSize(30, 20);   // where the user takes it
            return TRUE;
        });
        const CRect start = WindowRect();
        const HWND hFrame = frame->m_hWnd;
        const HWND hBar = bar->m_hWnd;
        // Queued before the loop starts; it reads the cursor at each move.
        bar->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
        switch (end) {
        case End::Release:
            bar->PostMessage(WM_LBUTTONUP, 0, 0);
            break;
        case End::RightClick:
            bar->PostMessage(WM_RBUTTONDOWN, MK_RBUTTON, 0);
            break;
        case End::Escape:
            bar->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
            break;
        case End::Quit:
            ::PostQuitMessage(9);
            break;
        case End::QuitWhileMoving:
            break;
        }
        // The application quits while the bar follows the mouse.
        ScopedSeam<BOOL(POINT*)> quitting(g_frameworkSeams.cursorPos, [&](POINT* p) {
            *p = cursor;
            if (end == End::QuitWhileMoving)
                ::PostQuitMessage(9);
            return TRUE;
        });
        const BOOL bPlaced = frame->RunTearOffDragLoop(nullptr);

        if (end == End::Quit) {
            EXPECT_TRUE(cursorSet.empty()) << "a pending WM_QUIT ends the tear-off before it starts";
        } else if (cursorSet.size() == 1) {
            EXPECT_EQ(CPoint(start.CenterPoint().x, start.top + 5), cursorSet[0]);
        } else {
            ADD_FAILURE() << "the cursor is set once, not " << cursorSet.size() << " times";
        }
        EXPECT_EQ(nullptr, ::GetCapture());
        MSG msg;
        if (end == End::Quit || end == End::QuitWhileMoving) {
            EXPECT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "WM_QUIT posted again";
            EXPECT_EQ(WPARAM(9), msg.wParam);
        }
        if (end == End::Release) {
            EXPECT_TRUE(bPlaced);
            EXPECT_EQ(start + CPoint(30, 20), WindowRect()) << "the frame followed the cursor";
            EXPECT_TRUE(::IsWindow(hBar));
            EXPECT_EQ(bar, frame->GetHostedBar());
            frame->DestroyWindow();
            delete bar;
        } else {
            EXPECT_FALSE(bPlaced);
            EXPECT_FALSE(::IsWindow(hBar)) << "the bar went";
            EXPECT_EQ(nullptr, frame->GetHostedBar());
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageA(&msg);
            EXPECT_FALSE(::IsWindow(hFrame)) << "the emptied frame closed";
            EXPECT_EQ(nullptr, g_miniFrameList.Find(hFrame));
        }
        frame = nullptr;
        bar = nullptr;
    }
}

// A bar given to the frame before it had a window cannot be found again
// by its window: the frame hosts nothing (it never calls into an object it
// cannot tell is alive), until it is given the bar again with its window.
// A bar whose window went and another bar made in its place: the frame
// answers neither.
TEST_F(FloatingFixture, ABarGivenBeforeItHadAWindowOrWhoseWindowWentIsNotAnswered)
{
    Host(FALSE);
    CPlainPane windowless;
    frame->AddHostedBar(&windowless);
    EXPECT_EQ(nullptr, frame->GetHostedBar()) << "the bar given before it had a window is answered";
    EXPECT_EQ(0, frame->GetVisibleBarCount());
    frame->AddHostedBar(bar);
    EXPECT_EQ(bar, frame->GetHostedBar());

    // The hosted bar's window goes; another bar takes a window in the frame.
    bar->DestroyWindow();
    auto* pOther = new CPlainPane;
    ASSERT_TRUE(pOther->CreatePane(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 30), frame, 3002));
    EXPECT_EQ(nullptr, frame->GetHostedBar()) << "the bar whose window went is answered";
    pOther->DestroyWindow();
    delete pOther;
}

// The program's frame closed (WM_CLOSE posted to it) while a bar torn off a
// menu follows the mouse: the floating frame, which the frame owns, goes
// with it inside the tear-off loop, and the bar's window with it.  The
// loop ends as cancelled, the bar object goes, and the floating frame,
// which deleted itself (in memory that faults when read after its delete),
// is not read after.
TEST_F(FloatingFixture, TheProgramsFrameClosedDuringATearOffEndsTheLoopWithoutReadingTheGoneFloatingFrame)
{
    {
        trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
        Host(TRUE);
    }
    const HWND hFrame = frame->m_hWnd;
    const HWND hBar = bar->m_hWnd;
    const HWND hSite = site.m_hWnd;
    bar->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
    site.PostMessage(WM_CLOSE);
    const BOOL bPlaced = frame->RunTearOffDragLoop(nullptr);
    frame = nullptr;
    bar = nullptr;   // the loop deleted it
    EXPECT_FALSE(bPlaced);
    EXPECT_FALSE(::IsWindow(hSite)) << "the program's frame closed";
    EXPECT_FALSE(::IsWindow(hFrame)) << "the floating frame went with it";
    EXPECT_FALSE(::IsWindow(hBar));
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(nullptr, g_miniFrameList.Find(hFrame));
    trovtest::PumpPending();
}

// The program's frame, which deletes itself as its window ends, with a
// toolbar whose menu button opens a menu that can be torn off.
class CTearOffProgramFrame : public CZUDPFrameWnd {
public:
    CZUDPToolBar toolbar;
    static int& Live()
    {
        static int live = 0;
        return live;
    }
    CTearOffProgramFrame() { ++Live(); }
    ~CTearOffProgramFrame() override { --Live(); }

protected:
    void PostNcDestroy() override { delete this; }
};

// The user tears a menu off: a press on its tear-off caption and a move
// off it, then moves of the bar torn off, through the program's loop; the
// program's frame closes (WM_CLOSE posted to it) while the bar follows the
// mouse.  The menu hides while its bar follows the mouse; the floating
// frame, the bar and the menu go with the frame, inside the tear-off loop;
// the loop ends, and neither the frame nor the menu, which deleted
// themselves, is read after (both lie in memory that faults when read
// after their delete).
TEST(TearOffInTheLoopTest, TheProgramsFrameClosedWhileTheUserDragsABarTornOffAMenuTakesTheMenuAndTheBarAlong)
{
    trovtest::InitFrameworkForTests();
    CPoint cursor(300, 300);
    ScopedSeam<BOOL(POINT*)> cursorSeam(g_frameworkSeams.cursorPos, [&](POINT* p) {
        *p = cursor;
        return TRUE;
    });
    ScopedSeam<BOOL(int, int)> setCursor(g_frameworkSeams.setCursorPos, [&](int x, int y) {
        cursor = CPoint(x, y);
        return TRUE;
    });
    CWnd program;
    ASSERT_TRUE(program.CreateEx(0, nullptr, "program", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CTearOffProgramFrame::Live() = 0;
    CTearOffProgramFrame* pFrame = nullptr;
    {
        trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
        pFrame = new CTearOffProgramFrame;
    }
    ASSERT_TRUE(pFrame->Create(nullptr, "tear-off", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
    ASSERT_TRUE(pFrame->toolbar.CreateBar(pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE930));
    pFrame->toolbar.SetWindowPos(nullptr, 0, 0, 300, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, 101, "&Cut");
    ::AppendMenuA(hMenu, MF_STRING, 102, "&Copy");
    auto* pButton = new CZUDPToolbarMenuButton((UINT)-1, hMenu, -1, "&Edit");
    pButton->SetTearOffId(4711);
    ASSERT_GE(pFrame->toolbar.InsertButton(pButton), 0);
    pButton->SetRect(CRect(0, 0, 40, 22));
    const HWND hFrame = pFrame->m_hWnd;
    const HWND hToolbar = pFrame->toolbar.m_hWnd;
    HWND hPopup = nullptr;
    HWND hBar = nullptr;
    HWND hFloating = nullptr;

    // The menu the click opens lies in memory that faults when read after
    // its delete too.
    std::optional<trovtest::FreedBlocksFaultOnThisThread> menuFaultsAfterDelete;
    trovtest::CScriptedApp app;
    const std::vector<trovtest::CScriptedApp::NamedStep> table = {
        {"the user clicks the menu button",
         [&] {
             menuFaultsAfterDelete.emplace();
             trovtest::PostClickAt(hToolbar, CPoint(20, 11));
         }},
        {"the user presses on the menu's tear-off caption and moves off it",
         [&] {
             menuFaultsAfterDelete.reset();
             CZUDPPopupMenu* pPopup = pButton->openPopup;
             app.Check(pPopup != nullptr, "the menu opened");
             if (pPopup == nullptr)
                 return;
             hPopup = pPopup->m_hWnd;
             const CRect caption = pPopup->m_rectTearOffCaption;
             app.Check(!caption.IsRectEmpty(), "the menu has a tear-off caption");
             const CPoint on = caption.CenterPoint();
             ::PostMessageA(hPopup, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(on.x, on.y));
             ::PostMessageA(hPopup, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(on.x, caption.bottom + 8));
             app.NextWhen("the torn-off bar following the mouse", [&] {
                 return ::GetCapture() != nullptr && ::GetCapture() != hPopup;
             });
         }},
        {"the user moves the bar, and the program's frame closes meanwhile",
         [&] {
             hBar = ::GetCapture();
             hFloating = ::GetParent(hBar);
             app.Check(!::IsWindowVisible(hPopup), "the menu hid while its bar follows the mouse");
             cursor += CSize(30, 20);
             ::PostMessageA(hBar, WM_MOUSEMOVE, MK_LBUTTON, 0);
             ::PostMessageA(hFrame, WM_CLOSE, 0, 0);
             app.NextWhen("the tear-off's end", [&] { return !::IsWindow(hFrame) && ::GetCapture() == nullptr; });
         }},
        {"the floating frame, the bar and the menu went with the frame",
         [&] {
             app.Check(CTearOffProgramFrame::Live() == 0, "the program's frame deleted itself");
             app.Check(!::IsWindow(hFloating), "the floating frame went");
             app.Check(!::IsWindow(hBar), "the torn-off bar went");
             app.Check(!::IsWindow(hPopup), "the menu went");
         }},
    };
    const std::vector<std::string> failures = app.RunTable(&program, table);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    if (::IsWindow(hFrame))
        ::DestroyWindow(hFrame);
    program.DestroyWindow();
    ::DestroyMenu(hMenu);
    trovtest::PumpPending();
}

// The owner frame has the say over its floating frames: a frame that
// refuses keeps a floating frame open on WM_CLOSE and its close button,
// and every step of an immediate move goes through its move hook, which
// may keep the floating frame where it is.
class CVetoFrame : public CZUDPFrameWnd {
public:
    BOOL m_bMayClose = TRUE;
    BOOL m_bMayMove = TRUE;
    int m_nMoveSteps = 0;
    BOOL CanCloseMiniFrame(CZUDPMiniFrameWnd*) override { return m_bMayClose; }
    BOOL NotifyMiniFrameMoving(CZUDPMiniFrameWnd* pMiniFrame) override
    {
        ++m_nMoveSteps;
        return m_bMayMove && CZUDPFrameWnd::NotifyMiniFrameMoving(pMiniFrame);
    }
};
// An MDI frame has the same say in its hooks OnCloseMiniFrame and
// OnMoveMiniFrame.
class CMDIVetoFrame : public CZUDPMDIFrameWnd {
public:
    BOOL m_bMayClose = TRUE;
    BOOL m_bMayMove = TRUE;
    int m_nMoveSteps = 0;
    BOOL OnCloseMiniFrame(CZUDPMiniFrameWnd*) override { return m_bMayClose; }
    BOOL OnMoveMiniFrame(CZUDPMiniFrameWnd* pMiniFrame) override
    {
        ++m_nMoveSteps;
        return m_bMayMove && CZUDPMDIFrameWnd::OnMoveMiniFrame(pMiniFrame);
    }
};

template <class TVetoFrame>
void CheckOwnerFrameDecidesClosingAndMoving()
{
    TVetoFrame site;
    ASSERT_TRUE(site.CreateEx(0, nullptr, "site", WS_POPUP | WS_VISIBLE, CRect(100, 100, 700, 500), nullptr, 0));
    CPoint cursor(0, 0);
    ScopedSeam<BOOL(POINT*)> cursorSeam(g_frameworkSeams.cursorPos, [&](POINT* p) {
        *p = cursor;
        return TRUE;
    });
    ScopedSeam<UINT_PTR(HWND, UINT_PTR, UINT, TIMERPROC)> timers(g_frameworkSeams.setTimer,
                                                                 [](HWND, UINT_PTR id, UINT, TIMERPROC) { return id; });
    ScopedSeam<BOOL(HWND, UINT_PTR)> killTimers(g_frameworkSeams.killTimer, [](HWND, UINT_PTR) { return TRUE; });
    auto* frame = new CZUDPMiniFrameWnd;
    frame->m_bAutoDelete = TRUE;
    ASSERT_TRUE(frame->CreateFrame("", WS_VISIBLE, CRect(200, 200, 400, 300), &site));
    CPlainPane bar;
    ASSERT_TRUE(bar.CreatePane(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 30), frame, 3003));
    bar.SetControlBarStyle(ZUDP_CBRS_CLOSE | ZUDP_CBRS_FLOAT);
    bar.SetDockingMode(ZUDP_DOCK_IMMEDIATE);
    frame->AddHostedBar(&bar);

    site.m_bMayClose = FALSE;
    frame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(frame->IsWindowVisible()) << "the owner refused";
    site.m_bMayClose = TRUE;
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(frame->IsWindowVisible());
    frame->ShowWindow(SW_SHOWNA);

    for (BOOL bMayMove : {FALSE, TRUE}) {
        SCOPED_TRACE(bMayMove ? "may move" : "stays");
        site.m_bMayMove = bMayMove;
        site.m_nMoveSteps = 0;
        CRect start;
        frame->GetWindowRect(&start);
        cursor = start.TopLeft() + CSize(20, 6);
        frame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
        cursor += CSize(30, 20);
        frame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
        frame->SendMessage(WM_LBUTTONUP, 0, 0);
        EXPECT_EQ(1, site.m_nMoveSteps);
        CRect after;
        frame->GetWindowRect(&after);
        EXPECT_EQ(bMayMove ? start + CPoint(30, 20) : start, after);
    }
    frame->DestroyWindow();
    bar.DestroyWindow();
    site.DestroyWindow();
}

TEST(MiniFrameOwnerTest, OwnerFrameDecidesClosingAndMoving)
{
    {
        SCOPED_TRACE("single-document frame");
        CheckOwnerFrameDecidesClosingAndMoving<CVetoFrame>();
    }
    {
        SCOPED_TRACE("MDI frame");
        CheckOwnerFrameDecidesClosingAndMoving<CMDIVetoFrame>();
    }
}

} // namespace

namespace {

// A docking pane floating in its frame over a site with a pane docked at
// its left side (the site is a popup at the screen's origin).
struct FloatingPaneSite {
    CZUDPFrameWnd site;
    CZUDPDockingControlBar target;
    CZUDPDockingControlBar dragged;
    BOOL ok = FALSE;

    FloatingPaneSite()
    {
        if (!site.CreateEx(0, nullptr, "dock", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0))
            return;
        site.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        site.RecalcLayout();
        if (!target.CreateBar("Target", &site, CRect(0, 0, 200, 300), TRUE, 101, WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                              0x20, 0x0F) ||
            !dragged.CreateBar("Dragged", &site, CRect(0, 0, 160, 200), TRUE, 102, WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                               0x20, 0x0F))
            return;
        target.SetDockableSides(CBRS_ALIGN_ANY);
        dragged.SetDockableSides(CBRS_ALIGN_ANY);
        ok = target.DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE) &&
             dragged.FloatBar(CRect(300, 100, 460, 300), ZUDP_DM_MENU, TRUE) &&
             dragged.GetParentMiniFrame(TRUE) != nullptr;
    }
    ~FloatingPaneSite()
    {
        for (CWnd* pPane : {static_cast<CWnd*>(&dragged), static_cast<CWnd*>(&target)})
            if (::IsWindow(pPane->GetSafeHwnd()))
                pPane->DestroyWindow();
        site.DestroyWindow();
    }
};

} // namespace

// A floating pane's frame moved in outline mode: released at the site's
// free right edge, the pane docks at that side and the emptied frame
// closes; released deep inside the docked pane, or at the edge with Ctrl
// held, it keeps floating and its frame goes where the outline was.
TEST(MiniFramePaneDockingTest, OutlineMoveDocksAFloatingPaneNearAnEdge)
{
    ScopedValue<DWORD> dockMode(g_globalDockMode, ZUDP_DOCK_OUTLINE);
    CPoint cursor(0, 0);
    SHORT ctrl = 0;
    ScopedSeam<BOOL(POINT*)> cursorSeam(g_frameworkSeams.cursorPos, [&](POINT* p) {
        *p = cursor;
        return TRUE;
    });
    ScopedSeam<SHORT(int)> keys(g_frameworkSeams.keyState, [&](int vk) { return vk == VK_CONTROL ? ctrl : SHORT(0); });
    ScopedSeam<UINT_PTR(HWND, UINT_PTR, UINT, TIMERPROC)> timers(g_frameworkSeams.setTimer,
                                                                 [](HWND, UINT_PTR id, UINT, TIMERPROC) { return id; });
    ScopedSeam<BOOL(HWND, UINT_PTR)> killTimers(g_frameworkSeams.killTimer, [](HWND, UINT_PTR) { return TRUE; });
    ScopedSeam<void(const RECT*, int, const RECT*, int)> outline(g_commandBarsSeams.drawDragOutline,
                                                                 [](const RECT*, int, const RECT*, int) {});
    ScopedSeam<BOOL(HWND)> locks(g_dockingSeams.lockWindowUpdate, [](HWND) { return TRUE; });
    const struct {
        CPoint release;
        SHORT ctrl;
        bool docks;
    } rows[] = {
        {{595, 200}, 0, true},
        {{100, 200}, 0, false},
        {{595, 200}, SHORT(0x8000), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.release.x << "," << row.release.y << (row.ctrl ? " Ctrl" : ""));
        FloatingPaneSite s;
        ASSERT_TRUE(s.ok);
        CZUDPMiniFrameWnd* pFrame = s.dragged.GetParentMiniFrame(TRUE);
        const HWND hFrame = pFrame->m_hWnd;
        CRect start;
        pFrame->GetWindowRect(&start);
        cursor = start.TopLeft() + CSize(30, 6);
        ctrl = 0;
        pFrame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
        const CSize moved = row.release - cursor;
        cursor = row.release;
        ctrl = row.ctrl;
        pFrame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
        pFrame->SendMessage(WM_LBUTTONUP, 0, 0);
        EXPECT_NE(hFrame, ::GetCapture());
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        if (row.docks) {
            EXPECT_EQ(nullptr, s.dragged.GetParentMiniFrame(TRUE));
            CRect rectDocked;
            s.dragged.GetWindowRect(&rectDocked);
            EXPECT_EQ(600, rectDocked.right) << "at the right side";
            EXPECT_FALSE(::IsWindow(hFrame)) << "the emptied frame closed";
        } else {
            ASSERT_EQ(pFrame, s.dragged.GetParentMiniFrame(TRUE));
            CRect now;
            pFrame->GetWindowRect(&now);
            EXPECT_EQ(start + CPoint(moved.cx, moved.cy), now) << "at the outline";
        }
    }
}

TEST(MiniFrameTest, EveryFloatingFrameIsListedAndRedrawn)
{
    CZUDPMiniFrameWnd a, b;
    EXPECT_EQ(0, a.GetDockingHintState());
    ASSERT_TRUE(a.CreateFrame("", WS_VISIBLE, CRect(0, 0, 50, 50), nullptr));
    const HWND hWndA = a.m_hWnd;
    EXPECT_NE(nullptr, g_miniFrameList.Find(hWndA)) << "listed once its window exists";
    int nListed = 0;
    for (POSITION pos = g_miniFrameList.GetHeadPosition(); pos != nullptr;)
        nListed += g_miniFrameList.GetNext(pos) == hWndA ? 1 : 0;
    EXPECT_EQ(1, nListed);
    ::ValidateRect(a.m_hWnd, nullptr);
    CZUDPMiniFrameWnd::RedrawAllMiniFrames();  // b has no window: not listed, skipped
    a.DestroyWindow();
    EXPECT_EQ(nullptr, g_miniFrameList.Find(hWndA)) << "its window went";
}

// A floating pane that rolls itself up, left where the work area no longer
// reaches after the work area shrank (the task bar grew, a monitor went
// away): the roll-up, a size change that keeps the position, brings its
// caption back onto the work area, no farther than that, and keeps its
// size. The roll-up comes from the frame's own timer through the loop,
// with the cursor elsewhere; the new work area comes with the system's
// news of it.
TEST(MiniFrameWorkAreaTest, ARollUpBringsTheCaptionBackOntoAShrunkWorkArea)
{
    ScopedSeam<BOOL(POINT*)> cursorSeam(g_frameworkSeams.cursorPos, [](POINT* p) {
        *p = POINT{2, 2};  // far from the frame: it rolls up
        return TRUE;
    });
    ScopedValue<UINT> delay(g_rollUpDelay, 20);
    struct Row {
        const char* what;
        CRect frame, workBefore, workAfter;
    } rows[] = {
        {"the task bar grew over the caption", CRect(200, 430, 400, 530), CRect(0, 0, 1024, 768),
         CRect(0, 0, 1024, 420)},
        {"the monitor on the right went away", CRect(1200, 200, 1400, 300), CRect(0, 0, 2048, 768),
         CRect(0, 0, 1024, 768)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CRect work = row.workBefore;
        ScopedSeam<BOOL(POINT, RECT*)> monitor(g_foundationSeams.monitorWorkArea, [&](POINT, RECT* pRect) {
            *pRect = work;
            return TRUE;
        });
        CZUDPFrameWnd site;
        ASSERT_TRUE(site.CreateEx(0, nullptr, "site", WS_POPUP | WS_VISIBLE, CRect(10, 10, 180, 120), nullptr, 0));
        auto* pFrame = new CZUDPMiniFrameWnd;
        pFrame->m_bAutoDelete = TRUE;
        ASSERT_TRUE(pFrame->CreateFrame("", WS_VISIBLE, row.frame, &site));
        CPlainPane pane;
        ASSERT_TRUE(pane.CreatePane(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 30), pFrame, 3003));
        pane.SetControlBarStyle(ZUDP_CBRS_CLOSE | ZUDP_CBRS_FLOAT | ZUDP_CBRS_AUTO_ROLLUP);
        const HWND hFrame = pFrame->m_hWnd;
        CRect before;
        pFrame->GetWindowRect(&before);
        ASSERT_EQ(row.frame, before) << "placed on the work area it had";

        work = row.workAfter;
        ASSERT_TRUE(trovtest::BroadcastSettingChange(SPI_SETWORKAREA));
        pFrame->AddHostedBar(&pane);  // starts the roll-up timer
        ASSERT_TRUE(trovtest::PumpUntil([&] { return pFrame->IsRolledUp() != FALSE; })) << "never rolled up";
        trovtest::PumpPending();

        CRect after;
        pFrame->GetWindowRect(&after);
        const int nCaption = pFrame->GetCaptionHeight();
        EXPECT_EQ(before.Width(), after.Width());
        EXPECT_LT(after.Height(), before.Height()) << "rolled up";
        EXPECT_EQ(std::min<int>(before.left, work.right - nCaption), after.left);
        EXPECT_EQ(std::min<int>(before.top, work.bottom - nCaption), after.top);

        pFrame->RemoveHostedBar(&pane, FALSE, FALSE);
        pane.DestroyWindow();
        if (::IsWindow(hFrame))
            ::DestroyWindow(hFrame);
        site.DestroyWindow();
    }
}

// A plain click (press and release, no move) on the caption of a floating
// pane's frame activates the frame and gives the pane the keyboard focus,
// as it did before the press stopped activating (a press that starts a
// move must not activate: under some window systems the activation ends
// the move). The click comes through the message loop; the activation the
// system makes on a press follows the frame's WM_MOUSEACTIVATE answer.
TEST(MiniFramePaneClickTest, AClickOnTheCaptionActivatesTheFrameAndFocusesThePane)
{
    CPoint cursor(0, 0);
    ScopedSeam<BOOL(POINT*)> cursorSeam(g_frameworkSeams.cursorPos, [&](POINT* p) {
        *p = cursor;
        return TRUE;
    });
    ScopedSeam<UINT_PTR(HWND, UINT_PTR, UINT, TIMERPROC)> timers(g_frameworkSeams.setTimer,
                                                                 [](HWND, UINT_PTR id, UINT, TIMERPROC) { return id; });
    ScopedSeam<BOOL(HWND, UINT_PTR)> killTimers(g_frameworkSeams.killTimer, [](HWND, UINT_PTR) { return TRUE; });
    FloatingPaneSite s;
    ASSERT_TRUE(s.ok);
    CZUDPMiniFrameWnd* pFrame = s.dragged.GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, pFrame);
    const HWND hFrame = pFrame->m_hWnd;
    auto pump = [] {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    };
    ::SetActiveWindow(s.site.m_hWnd);
    ::SetFocus(s.site.m_hWnd);
    pump();
    ASSERT_EQ(s.site.m_hWnd, ::GetActiveWindow());

    CRect rectFrame;
    pFrame->GetWindowRect(&rectFrame);
    cursor = rectFrame.TopLeft() + CSize(30, 6);  // on the caption, clear of its buttons
    const LRESULT answer = ::SendMessageA(hFrame, WM_MOUSEACTIVATE, (WPARAM)s.site.m_hWnd,
                                          MAKELPARAM(HTCAPTION, WM_LBUTTONDOWN));
    EXPECT_EQ(MA_NOACTIVATE, answer) << "the press itself leaves the activation";
    if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT)
        ::SetActiveWindow(hFrame);
    ::PostMessageA(hFrame, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    pump();
    EXPECT_TRUE(pFrame->IsMovingWithMouse());
    ::PostMessageA(hFrame, WM_LBUTTONUP, 0, 0);
    pump();
    EXPECT_EQ(hFrame, ::GetActiveWindow()) << "the click activated the frame";
    EXPECT_EQ(s.dragged.m_hWnd, ::GetFocus()) << "the pane has the keyboard";
    CRect rectAfter;
    pFrame->GetWindowRect(&rectAfter);
    EXPECT_EQ(rectFrame, rectAfter) << "a click moves nothing";
}

// ---------------------------------------------------------------------------
// A modal dialog of the program

namespace {

const UINT kOpenDialogCommand = 0x8721;

// A dialog that notes, once its own loop runs, which of the windows take
// input, and ends.
class CInputProbeDialog : public trovtest::CEmptyTemplateDialog {
public:
    CInputProbeDialog(const std::vector<HWND>& windows, CWnd* pParent)
        : trovtest::CEmptyTemplateDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU), m_windows(windows)
    {
        m_pParentWnd = pParent;
    }
    std::vector<int> m_enabled;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        PostMessage(WM_APP);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP) {
            for (HWND hWnd : m_windows)
                m_enabled.push_back(::IsWindowEnabled(hWnd) ? 1 : 0);
            EndDialog(IDOK);
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
    std::vector<HWND> m_windows;
};

// A program's frame whose command opens that dialog over it.
class CModalDialogFrame : public CZUDPFrameWnd {
public:
    std::vector<HWND> m_watched;
    std::vector<int> m_enabledDuringDialog;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) != kOpenDialogCommand)
            return CZUDPFrameWnd::OnCommand(wParam, lParam);
        CInputProbeDialog dialog(m_watched, this);
        dialog.DoModal();
        m_enabledDuringDialog = dialog.m_enabled;
        return TRUE;
    }
};

} // namespace

// While a modal dialog of the program runs over its frame, neither the
// frame nor any of its floating panes takes input, whichever of them was
// active last; all of them take it again afterwards.
TEST(MiniFrameModalTest, TheFrameAndItsFloatingPanesTakeNoInputWhileItsModalDialogRuns)
{
    trovtest::InitFrameworkForTests();
    trovtest::CScriptedApp app;
    CModalDialogFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "modal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 640, 480)));
    frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    std::vector<std::unique_ptr<CZUDPDockingControlBar>> panes;
    frame.m_watched.push_back(frame.m_hWnd);
    for (int i = 0; i < 2; ++i) {
        panes.push_back(std::make_unique<CZUDPDockingControlBar>());
        CZUDPDockingControlBar* pane = panes.back().get();
        ASSERT_TRUE(pane->CreateBar("Pane", &frame, CRect(0, 0, 200, 200), TRUE, UINT(702 + i),
                                    WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F));
        pane->SetDockableSides(CBRS_ALIGN_ANY);
        ASSERT_TRUE(pane->FloatBar(CRect(700 + 220 * i, 100, 900 + 220 * i, 300), ZUDP_DM_MENU, TRUE));
        ASSERT_NE(nullptr, pane->GetParentMiniFrame(TRUE));
        frame.m_watched.push_back(pane->GetParentMiniFrame(TRUE)->GetSafeHwnd());
    }
    // The second floating pane was active last: it is the frame's last
    // active popup.
    ::SetActiveWindow(frame.m_watched[2]);
    const std::vector<std::string> failures = app.RunScript(
        &frame, {
                    [&] { frame.PostMessage(WM_COMMAND, kOpenDialogCommand); },
                    [&] {
                        std::string enabled;
                        for (int n : frame.m_enabledDuringDialog)
                            enabled += std::to_string(n);
                        app.Check(enabled == "000", "the frame and its floating panes took no input during the "
                                                    "dialog (enabled: frame, first, second pane: " + enabled + ")");
                        app.Check(::IsWindowEnabled(frame.m_watched[0]) && ::IsWindowEnabled(frame.m_watched[1]) &&
                                      ::IsWindowEnabled(frame.m_watched[2]),
                                  "they take input again after it");
                    },
                });
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    for (auto& pane : panes)
        pane->DestroyWindow();
    frame.DestroyWindow();
    trovtest::PumpPending();
}
