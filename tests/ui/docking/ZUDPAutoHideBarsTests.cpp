// Auto-hide strips, their buttons and the auto-hide dock bars: the sides
// that allow auto-hide, button and strip sizes, hovering and clicking, the
// active strip of a group, a strip that goes with its last button, and the
// strips and the caption bar drawn off screen when the system paints them.
#include "framework/Seam.h"
#include "framework/win/BarStyles.h"
#include "framework/win/FrameworkSeams.h"
#include "tests/common/MessagePumpWin.h"
#include "ui/docking/ZUDPAutoHideBars.h"
#include "ui/docking/ZUDPCaptionBar.h"
#include "ui/docking/ZUDPDockBarRow.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// A docking pane that records the slides its strip asks for.
class CSlidingPane : public CZUDPDockingControlBar {
public:
    // The base class is not called, so a request to slide neither moves nor shows the pane; it
    // only leaves an entry in slides.
    void StartSlide(BOOL bSlideOut, BOOL bAnimate) override { slides.push_back({bSlideOut, bAnimate}); }
    // Each entry holds bSlideOut and bAnimate, in the order of the calls.
    std::vector<std::pair<BOOL, BOOL>> slides;
};

// A frame with auto-hide enabled at some sides, and panes docked at a side.
struct AutoHideFrame {
    // Members are destroyed in reverse order, so the seams go first, then the pane objects, and
    // the frame object last. The windows are already gone by then, as the destructor's body runs
    // while every member still exists.
    CZUDPFrameWnd frame;
    // Held by pointer so that the references Pane() hands out stay valid when the vector grows.
    std::vector<std::unique_ptr<CSlidingPane>> panes;
    // Starts far outside the frame's rectangle, so nothing is under the cursor until a test puts
    // it there.
    CPoint cursor{-1000, -1000};
    std::vector<std::pair<UINT_PTR, UINT>> timersSet;
    // The lambda reads cursor at each call, so a test moves the mouse simply by assigning the
    // field. It keeps this, so the fixture must stay where it was built.
    ScopedSeam<BOOL(POINT*)> cursorSeam{g_frameworkSeams.cursorPos, [this](POINT* pt) {
                                            *pt = cursor;
                                            return TRUE;
                                        }};
    // No real timer starts. Returning the id looks like success to the caller, and a test plays
    // the timer by sending WM_TIMER itself, so nothing depends on real waiting.
    ScopedSeam<UINT_PTR(HWND, UINT_PTR, UINT, TIMERPROC)> timerSeam{
        g_frameworkSeams.setTimer, [this](HWND, UINT_PTR id, UINT elapse, TIMERPROC) {
            timersSet.push_back({id, elapse});
            return id;
        }};
    // Since no timer was really set there is none to stop; the call just reports success.
    ScopedSeam<BOOL(HWND, UINT_PTR)> killSeam{g_frameworkSeams.killTimer, [](HWND, UINT_PTR) { return TRUE; }};

    explicit AutoHideFrame(DWORD dwSides)
    {
        frame.CreateEx(0, nullptr, "auto-hide", WS_POPUP | WS_VISIBLE, CRect(100, 100, 700, 500), nullptr, 0);
        // Auto-hide is enabled before the layout runs, so that layout already takes the new dock
        // bars into account.
        Manager().EnableAutoHidePanes(dwSides);
        frame.RecalcLayout();
    }
    ~AutoHideFrame()
    {
        // The panes' windows go while their frame window still exists. A pane whose window is
        // already gone is skipped.
        for (auto& pane : panes)
            if (pane->m_hWnd != nullptr)
                pane->DestroyWindow();
        frame.DestroyWindow();
    }
    CZUDPDockManager& Manager() { return *frame.GetDockManager(); }
    // A hidden pane docked at a side, with a title and maybe a small icon.
    CSlidingPane& Pane(DWORD dwSide, const char* title, HICON hIcon = nullptr)
    {
        panes.push_back(std::make_unique<CSlidingPane>());
        CSlidingPane& pane = *panes.back();
        // The style leaves out WS_VISIBLE, which is why the pane starts hidden. The id is taken
        // after the push, so the first pane gets 601, the second 602, and no two panes of a frame
        // share one.
        pane.CreateBar(title, &frame, CRect(0, 0, 200, 150), FALSE, UINT(600 + panes.size()), WS_CHILD | dwSide);
        if (hIcon != nullptr)
            pane.SendMessage(WM_SETICON, ICON_SMALL, LPARAM(hIcon));
        return pane;
    }
    // The middle of a strip's (first) button on the screen.
    CPoint ButtonCentre(CZUDPAutoHideToolBar* pStrip) const
    {
        CRect rect;
        pStrip->GetWindowRect(&rect);
        // The point lies four pixels in from the strip's top left corner both ways: a strip at
        // (100, 200) gives (104, 204).
        return rect.TopLeft() + CPoint(4, 4);
    }
};

CSize TextExtent(const char* text, CFont& font)
{
    // With a null window this is the DC of the whole screen, so text can be measured without a
    // window of one's own.
    HDC hdc = ::GetWindowDC(nullptr);
    // The old font is kept because it has to be selected back before the DC is released.
    HGDIOBJ hOld = ::SelectObject(hdc, font.m_hObject);
    // Starts at zero so that a failed measurement gives an empty size and not stray values.
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(hdc, text, int(strlen(text)), &size);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(nullptr, hdc);
    return CSize(size.cx, size.cy);
}

} // namespace

TEST(AutoHideBarsTest, OnlyEnabledSidesGetAnAutoHideDockBarAndTakePanes)
{
    AutoHideFrame f(CBRS_ALIGN_LEFT | CBRS_ALIGN_BOTTOM);
    CZUDPDockManager& m = f.Manager();
    EXPECT_EQ(DWORD(CBRS_ALIGN_LEFT | CBRS_ALIGN_BOTTOM), m.GetAutoHideSides());
    ASSERT_NE(nullptr, m.FindAutoHideDockBar(CBRS_ALIGN_LEFT));
    ASSERT_NE(nullptr, m.FindAutoHideDockBar(CBRS_ALIGN_BOTTOM));
    EXPECT_EQ(nullptr, m.FindAutoHideDockBar(CBRS_ALIGN_TOP));
    EXPECT_EQ(nullptr, m.FindAutoHideDockBar(CBRS_ALIGN_RIGHT));
    // Enabling again makes no second dock bar.
    const INT_PTR nBars = m.GetBarList().GetCount();
    // Asking for a side that already has its dock bar still counts as success; only the unchanged
    // count shows that nothing was added.
    EXPECT_TRUE(m.EnableAutoHidePanes(CBRS_ALIGN_LEFT));
    EXPECT_EQ(nBars, m.GetBarList().GetCount());

    // The top side is not enabled, so the pane is refused with null and keeps no link to a strip.
    CSlidingPane& top = f.Pane(CBRS_ALIGN_TOP, "Top");
    EXPECT_EQ(nullptr, m.AddAutoHideBar(&top));
    EXPECT_EQ(nullptr, top.GetAutoHideStrip());
    CSlidingPane& left = f.Pane(CBRS_ALIGN_LEFT, "Left");
    CZUDPAutoHideToolBar* pStrip = m.AddAutoHideBar(&left);
    ASSERT_NE(nullptr, pStrip);
    // Strip and pane must know each other: the pane gives its strip and button, and the strip
    // finds the same button from the pane.
    EXPECT_EQ(pStrip, left.GetAutoHideStrip());
    EXPECT_EQ(pStrip->FindButton(&left), left.GetAutoHideButton());
    EXPECT_EQ(m.FindAutoHideDockBar(CBRS_ALIGN_LEFT), pStrip->GetParentDockBar());
    // A window counts as visible only while its parents are, so this depends on the dock bar and
    // the frame being shown too.
    EXPECT_TRUE(pStrip->IsWindowVisible());
    // Strips take only docking panes; dock bars only strips.
    EXPECT_EQ(nullptr, pStrip->AddButton(&f.frame, CBRS_ALIGN_LEFT));
    EXPECT_FALSE(m.FindAutoHideDockBar(CBRS_ALIGN_LEFT)->CanAcceptBar(&left));
    EXPECT_TRUE(m.FindAutoHideDockBar(CBRS_ALIGN_LEFT)->CanAcceptBar(pStrip));
}

TEST(AutoHideBarsTest, ActiveStripShowsTheTitleAndInactiveOnlyTheIcon)
{
    AutoHideFrame f(CBRS_ALIGN_TOP);
    HICON hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
    // The expected sizes are built from the icon size and font in use, so the test holds at other
    // display settings.
    const int iw = g_uiEnvironment.m_smallIconWidth;
    const int ih = g_uiEnvironment.m_smallIconHeight;
    const CSize text = TextExtent("Properties", g_uiEnvironment.m_fontRegular);
    // With a 16 by 16 icon and a text of 50 by 13, the active button is 4 + 16 + 52 + 10 + 16 = 98
    // wide and 4 + max(15, 16) = 20 high. Inactive it is 23 wide with an icon and 22 without; the
    // height stays 20, as it counts the text even when no title shows.
    struct Case {
        const char* name;
        BOOL icon;
        BOOL active;
        CSize expected;
    } cases[] = {
        // 4 + icon + text with its border + the gap and the icon's room again.
        {"active", TRUE, TRUE, CSize(4 + iw + (text.cx + 2) + 10 + iw, 4 + std::max(int(text.cy) + 2, ih))},
        {"inactive", TRUE, FALSE, CSize(4 + iw + 3, 4 + std::max(int(text.cy) + 2, ih))},
        {"inactive, no icon", FALSE, FALSE, CSize(4 + iw + 2, 4 + std::max(int(text.cy) + 2, ih))},
    };
    for (const Case& c : cases) {
        // Every case adds one more pane and strip to the same frame; the earlier ones stay, so a
        // strip's size must not depend on its neighbours.
        CSlidingPane& pane = f.Pane(CBRS_ALIGN_TOP, "Properties", c.icon ? hIcon : nullptr);
        CZUDPAutoHideToolBar* pStrip = f.Manager().AddAutoHideBar(&pane);
        ASSERT_NE(nullptr, pStrip) << c.name;
        // The qualified name calls the base class's version directly, so an override in the strip
        // does not run and the flag alone has to decide the size.
        pStrip->CZUDPControlBar::SetShowActivateFlag(c.active);
        EXPECT_EQ(c.expected, pane.GetAutoHideButton()->GetSize()) << c.name;
        // A strip with a single button is exactly as large as that button.
        EXPECT_EQ(c.expected, pStrip->CalcFixedSize(0, 0)) << c.name;
        CRect rect;
        pStrip->GetWindowRect(&rect);
        // The window itself must already have the size, though the test asks for no layout after
        // changing the flag.
        EXPECT_EQ(c.expected, rect.Size()) << c.name;
    }
}

TEST(AutoHideBarsTest, ButtonsHaveNoBorderAgainstTheFrameEdge)
{
    struct Case {
        DWORD side;
        // The rectangle serves as four separate widths, not as an area. The one zero is on the
        // side named by the case: for the left side it is the left margin.
        CRect margins;  // left, top, right, bottom
    } cases[] = {
        {CBRS_ALIGN_TOP, CRect(1, 0, 1, 1)},
        {CBRS_ALIGN_LEFT, CRect(0, 1, 1, 1)},
        {CBRS_ALIGN_RIGHT, CRect(1, 1, 0, 1)},
        {CBRS_ALIGN_BOTTOM, CRect(1, 1, 1, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.margins, CZUDPAutoHideButton::BorderMarginsForSide(c.side)) << c.side;
}

TEST(AutoHideBarsTest, RemovingTheLastButtonDestroysTheStripAndUnlinksThePane)
{
    AutoHideFrame f(CBRS_ALIGN_LEFT);
    CSlidingPane& first = f.Pane(CBRS_ALIGN_LEFT, "First");
    CSlidingPane& second = f.Pane(CBRS_ALIGN_LEFT, "Second");
    // Two panes added one by one at the same side get a strip each, not two buttons on one strip.
    CZUDPAutoHideToolBar* pFirst = f.Manager().AddAutoHideBar(&first);
    CZUDPAutoHideToolBar* pSecond = f.Manager().AddAutoHideBar(&second);
    ASSERT_NE(nullptr, pFirst);
    ASSERT_NE(nullptr, pSecond);
    CZUDPAutoHideDockBar* pDockBar = f.Manager().FindAutoHideDockBar(CBRS_ALIGN_LEFT);
    EXPECT_EQ(2, pDockBar->GetControlBars().GetCount());
    // The second pane's button is on the other strip, so this removal is refused and both strips
    // stay.
    EXPECT_FALSE(pFirst->RemoveButton(&second));

    // The handle is copied first because the strip's window goes with its last button; pFirst is
    // not used after the removal.
    const HWND hFirst = pFirst->m_hWnd;
    EXPECT_TRUE(pFirst->RemoveButton(&first));
    EXPECT_FALSE(::IsWindow(hFirst));
    EXPECT_EQ(nullptr, first.GetAutoHideStrip());
    EXPECT_EQ(nullptr, first.GetAutoHideButton());
    EXPECT_EQ(1, pDockBar->GetControlBars().GetCount());
    EXPECT_EQ(pSecond, pDockBar->GetControlBars().GetHead());
    // The remaining strip moved up to the row's start.
    CRect rectDock, rectStrip;
    pDockBar->GetWindowRect(&rectDock);
    pSecond->GetWindowRect(&rectStrip);
    // Strips at the left side follow one another downwards, so the row's start is a distance from
    // the top: a dock bar at 100 puts its first strip at 104.
    EXPECT_EQ(rectDock.top + 4, rectStrip.top);
    EXPECT_EQ(pSecond, second.GetAutoHideStrip());
}

TEST(AutoHideBarsTest, HiddenButtonHidesItsStripUntilShownAgain)
{
    AutoHideFrame f(CBRS_ALIGN_BOTTOM);
    CSlidingPane& pane = f.Pane(CBRS_ALIGN_BOTTOM, "Output");
    CZUDPAutoHideToolBar* pStrip = f.Manager().AddAutoHideBar(&pane);
    ASSERT_NE(nullptr, pStrip);
    // Hiding keeps the button on its strip, unlike removing it, so the same strip can show it
    // again below.
    EXPECT_TRUE(pStrip->ShowButton(&pane, FALSE, FALSE));
    EXPECT_EQ(0, pStrip->GetVisibleButtonCount());
    EXPECT_FALSE(pStrip->IsWindowVisible());
    EXPECT_TRUE(pStrip->ShowButton(&pane, TRUE, FALSE));
    EXPECT_TRUE(pStrip->IsWindowVisible());
    // The frame has no button on this strip, so there is nothing to show and the answer is FALSE.
    EXPECT_FALSE(pStrip->ShowButton(&f.frame, TRUE, FALSE));
}

TEST(AutoHideBarsTest, RestingOnTheButtonOfAHiddenPaneCallsItUp)
{
    AutoHideFrame f(CBRS_ALIGN_LEFT);
    CSlidingPane& pane = f.Pane(CBRS_ALIGN_LEFT, "Machines");
    CZUDPAutoHideToolBar* pStrip = f.Manager().AddAutoHideBar(&pane);
    ASSERT_NE(nullptr, pStrip);
    const CPoint ptOn = f.ButtonCentre(pStrip);
    // Mouse messages carry client coordinates while the cursor seam answers in screen coordinates,
    // so the same point is needed in both forms.
    CPoint ptClient = ptOn;
    pStrip->ScreenToClient(&ptClient);

    struct Case {
        const char* name;
        BOOL paneShown;
        BOOL cursorStays;
        BOOL slides;
    } cases[] = {
        {"rests on the button", FALSE, TRUE, TRUE},
        {"leaves before the delay", FALSE, FALSE, FALSE},
        {"pane already shown", TRUE, TRUE, FALSE},
    };
    for (const Case& c : cases) {
        // All cases share one pane and strip, so the records of the case before are dropped first.
        pane.slides.clear();
        f.timersSet.clear();
        pane.ShowWindow(c.paneShown ? SW_SHOWNA : SW_HIDE);
        // Set before the message is sent, so that the cursor's position and the message's point
        // agree.
        f.cursor = ptOn;
        pStrip->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(ptClient.x, ptClient.y));
        EXPECT_EQ(pane.GetAutoHideButton(), pStrip->GetHotButton()) << c.name;
        EXPECT_TRUE(pane.GetAutoHideButton()->IsHighlighted()) << c.name;
        // A pane already shown has nothing to call up, so hovering lights its button but starts no
        // wait.
        EXPECT_EQ(!c.paneShown, pStrip->IsShowPending()) << c.name;
        if (!c.paneShown) {
            ASSERT_EQ(1u, f.timersSet.size()) << c.name;
            EXPECT_EQ(CZUDPAutoHideToolBar::kHoverTimer, f.timersSet[0].first);
            EXPECT_EQ(400u, f.timersSet[0].second);
        }
        // The cursor moves without a mouse message, so the strip can learn of it only by asking
        // for the position when the timer comes.
        if (!c.cursorStays)
            f.cursor = CPoint(-1000, -1000);
        // Sent in all three cases. For the pane already shown nothing is pending, and the stray
        // message must not start a slide.
        pStrip->SendMessage(WM_TIMER, CZUDPAutoHideToolBar::kHoverTimer);
        EXPECT_FALSE(pStrip->IsShowPending()) << c.name;
        EXPECT_EQ(c.slides ? 1u : 0u, pane.slides.size()) << c.name;
        if (c.slides) {
            EXPECT_TRUE(pane.slides[0].first);
            // Calling the pane up also makes its strip the active one, the state in which the
            // title shows.
            EXPECT_TRUE(pStrip->GetShowActivateFlag());
        }
        // Clears the hover state, so the next case's mouse move enters the button afresh.
        pStrip->SendMessage(WM_MOUSELEAVE);
        EXPECT_EQ(nullptr, pStrip->GetHotButton()) << c.name;
        EXPECT_FALSE(pane.GetAutoHideButton()->IsHighlighted()) << c.name;
    }
}

TEST(AutoHideBarsTest, ClickingAButtonGivesItsPaneTheFocus)
{
    AutoHideFrame f(CBRS_ALIGN_LEFT);
    CSlidingPane& pane = f.Pane(CBRS_ALIGN_LEFT, "Machines");
    CZUDPAutoHideToolBar* pStrip = f.Manager().AddAutoHideBar(&pane);
    ASSERT_NE(nullptr, pStrip);
    // The pane is visible before the click, and the frame is given the focus, so finding it on the
    // pane afterwards shows that the click moved it.
    pane.ShowWindow(SW_SHOW);
    f.frame.SetFocus();
    // The focus must move on the press already; it is checked before the button is released.
    pStrip->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    EXPECT_EQ(pane.m_hWnd, ::GetFocus());
    // Ends the click, so the strip is not left with the mouse button down when the frame is torn
    // down.
    pStrip->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
}

TEST(AutoHideBarsTest, ActivatingOneStripOfAGroupDeactivatesTheOthers)
{
    AutoHideFrame f(CBRS_ALIGN_TOP);
    std::vector<CZUDPAutoHideToolBar*> strips;
    for (const char* title : {"Machines", "Properties", "Log"}) {
        CSlidingPane& pane = f.Pane(CBRS_ALIGN_TOP, title);
        strips.push_back(f.Manager().AddAutoHideBar(&pane));
        ASSERT_NE(nullptr, strips.back());
    }
    // The first argument marks the group's first strip and the second its last; the middle strip
    // has neither mark. Together they make the three strips one group.
    strips[0]->SetGroupMarks(TRUE, FALSE);
    strips[1]->SetGroupMarks(FALSE, FALSE);
    strips[2]->SetGroupMarks(FALSE, TRUE);
    // Each strip's title comes and goes twice; the strips after it follow
    // its length each time.
    for (int active : {0, 1, 2, 0, 2, 1}) {
        // The order 0, 1, 2, 0, 2, 1 makes the title move to a neighbour, and also jump over the
        // middle strip in both directions.
        strips[size_t(active)]->SetShowActivateFlag(TRUE);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(i == active, strips[i]->GetShowActivateFlag()) << active << "/" << i;
            // Only the active strip keeps a length for its title.
            EXPECT_EQ(i == active, strips[i]->FindButton(strips[i]->GetFirstPane())->GetTextSize().cx > 0)
                << active << "/" << i;
        }
        // Later strips of the group overlap the one before by a pixel,
        // however long the one before is now (a strip that lost its title
        // left its length as a gap before the next).
        for (int i = 1; i < 3; ++i) {
            // A rectangle's right edge lies one past its last pixel, so right - 1 is the column
            // both strips share: when one strip ends at 180, the next starts at 179.
            CRect before, after;
            strips[size_t(i - 1)]->GetWindowRect(&before);
            strips[size_t(i)]->GetWindowRect(&after);
            EXPECT_EQ(before.right - 1, after.left) << "strip " << i << " with strip " << active << " active";
        }
    }
}

// A program's own look that notes what kind of DC (a window's or one in
// memory) each bar's background and each auto-hide button were drawn on.
class CPaintSurfaceLook : public CZUDPVisualManager {
    // The library is given only the runtime class and creates the look itself, which needs dynamic
    // creation.
    DECLARE_DYNCREATE(CPaintSurfaceLook)
public:
    // Static because the library owns the look object and the test has no pointer to it. The lists
    // outlive that object, so the test clears them before it counts.
    static std::map<HWND, std::vector<DWORD>> s_barSurfaces;
    static std::vector<DWORD> s_buttonSurfaces;
    void FillBarBackground(CDC* pDC, CZUDPBaseControlBar* pBar, CRect rectClient, CRect rectClip,
                           BOOL bNCArea) override
    {
        // Fills of the non-client area are left out; only drawing in the client area is judged.
        // The window handle tells the bars apart.
        if (!bNCArea && pBar != nullptr)
            s_barSurfaces[pBar->GetSafeHwnd()].push_back(::GetObjectType(pDC->GetSafeHdc()));
        // The base class still does the drawing, so the bars paint just as they would without the
        // recording.
        CZUDPVisualManager::FillBarBackground(pDC, pBar, rectClient, rectClip, bNCArea);
    }
    void FillAutoHideButton(CDC* pDC, CRect rect, CZUDPAutoHideButton* pButton) override
    {
        // A button is not noted by window as the bars are; one list is enough, as the test has a
        // single button.
        s_buttonSurfaces.push_back(::GetObjectType(pDC->GetSafeHdc()));
        CZUDPVisualManager::FillAutoHideButton(pDC, rect, pButton);
    }
};
IMPLEMENT_DYNCREATE(CPaintSurfaceLook, CZUDPVisualManager)
std::map<HWND, std::vector<DWORD>> CPaintSurfaceLook::s_barSurfaces;
std::vector<DWORD> CPaintSurfaceLook::s_buttonSurfaces;

// The frame comes on screen and the system paints it: an auto-hide strip
// with its button, and the caption bar, are drawn in memory and reach the
// screen whole, so the bare background never shows on its own.
TEST(AutoHideBarsTest, TheStripsAndTheCaptionBarPaintOffScreen)
{
    trovtest::InitFrameworkForTests();
    // Set before the frame and its bars exist, so they are drawn with this look from the start.
    CZUDPVisualManager::SetDefaultManager(RUNTIME_CLASS(CPaintSurfaceLook));
    // The library's own look comes back however the test ends.
    struct RestoreDefaultLook {
        // Declared outside the inner block, so it runs only after the bars and the frame in that
        // block have been destroyed.
        ~RestoreDefaultLook() { CZUDPVisualManager::SetDefaultManager(nullptr); }
    } restoreLook;
    {
        AutoHideFrame f(CBRS_ALIGN_LEFT);
        CSlidingPane& pane = f.Pane(CBRS_ALIGN_LEFT, "Machines", ::LoadIcon(nullptr, IDI_APPLICATION));
        CZUDPAutoHideToolBar* pStrip = f.Manager().AddAutoHideBar(&pane);
        ASSERT_NE(nullptr, pStrip);
        CZUDPCaptionBar bar;
        ASSERT_TRUE(bar.Create(WS_VISIBLE | CBRS_TOP, &f.frame, 0xE805));
        bar.SetText("3 machines did not answer");
        f.frame.RegisterBar(&bar);
        f.frame.RecalcLayout();
        // The frame is hidden and the waiting messages are handled before the records are cleared,
        // so paints left over from the setup are not counted.
        f.frame.ShowWindow(SW_HIDE);
        trovtest::PumpPending();
        CPaintSurfaceLook::s_barSurfaces.clear();
        CPaintSurfaceLook::s_buttonSurfaces.clear();

        f.frame.ShowWindow(SW_SHOWNOACTIVATE);
        const HWND hBar = bar.m_hWnd;
        const HWND hStrip = pStrip->m_hWnd;
        auto& bars = CPaintSurfaceLook::s_barSurfaces;
        // All three lists must have an entry before the check below, since a loop over an empty
        // list would pass without testing anything. Indexing the map makes an empty list for a bar
        // not painted yet.
        EXPECT_TRUE(trovtest::PumpUntil([&] {
            return !bars[hBar].empty() && !bars[hStrip].empty() && !CPaintSurfaceLook::s_buttonSurfaces.empty();
        })) << "the system did not paint the bars";
        struct Case {
            const char* what;
            std::vector<DWORD> surfaces;
        } cases[] = {
            {"the caption bar", bars[hBar]},
            {"the strip", bars[hStrip]},
            {"the strip's button", CPaintSurfaceLook::s_buttonSurfaces},
        };
        // A bar may be painted several times; a single drawing straight on the screen's DC is
        // enough to fail.
        for (const Case& c : cases) {
            for (DWORD type : c.surfaces)
                EXPECT_EQ(DWORD(OBJ_MEMDC), type) << c.what << " was drawn on the screen's DC";
        }
        // The bar's window goes before its object leaves scope and while the frame, declared
        // earlier, still exists.
        bar.DestroyWindow();
    }
}
