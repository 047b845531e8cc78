// An Outlook page: the column layout with its scroll buttons, scrolling by
// press and hold and by size changes, the image strip all pages share,
// which buttons a page takes by drag and drop, customization's context
// menu, the default buttons, the click hook, the background, and docking
// back into an Outlook bar.
#include "framework/ScopedValue.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/Menu.h"
#include "framework/win/Ole.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/commandbars.h"
#include "res/ui/controls.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPOutlookBarPane.h"

#include "tests/common/DrawingTest.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/SystemBroadcastsWin.h"
#include "tests/common/ui/RecordingVisualManager.h"
#include "tests/common/ui/SoftEdgedIcon.h"
#include "tests/ui/ribbon/OutlookBarTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <memory>
#include <vector>

namespace {

// The pages use this id and the next one, 0x7401, both below the first command id, so no button's
// command can equal a page's window id.
constexpr UINT kPageId = 0x7400;
// Button i carries this value plus i, so the third button of a page has 0x7412. The tests tell
// buttons apart by these ids, both in the list of clicks and in the commands the owner gets.
constexpr UINT kFirstCommand = 0x7410;

// A 24-bit bitmap of one colour (a 32-bit one would be taken for one with
// alpha).
HBITMAP MakeSolidBitmap(int cx, int cy, COLORREF colour)
{
    // A DIB section has the depth asked for here whatever the display's depth, which a bitmap
    // compatible with the screen would not. The direction of its rows does not matter, as it is
    // filled with one colour.
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HDC hdc = ::CreateCompatibleDC(nullptr);
    // The bitmap must be out of the memory DC again before it is returned, since GDI lets a bitmap
    // be selected into one DC at a time and the page has to be able to draw from it.
    HGDIOBJ hOld = ::SelectObject(hdc, hBitmap);
    HBRUSH hBrush = ::CreateSolidBrush(colour);
    const RECT rect = {0, 0, cx, cy};
    ::FillRect(hdc, &rect, hBrush);
    ::DeleteObject(hBrush);
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    // The caller owns the bitmap and has to delete it; the tests do so as soon as the page or the
    // icon has been made from it.
    return hBitmap;
}

// A page that records its click hook and can be given default buttons.
class CTestOutlookPage : public CZUDPOutlookBarPane {
public:
    // One entry for each call of the hook, in order. A call without a button is recorded as 0,
    // which no test button uses, so it cannot be mistaken for a real click.
    std::vector<UINT> clicked;
    // The hook's answer. TRUE takes the click, so the owner gets no WM_COMMAND; FALSE lets the
    // command go on to the owner.
    BOOL takeClicks = FALSE;
    BOOL OnButtonClick(CZUDPOutlookButton* pButton) override
    {
        clicked.push_back(pButton != nullptr ? pButton->commandId : 0);
        return takeClicks;
    }
    // The current buttons become the page's default buttons.
    void KeepAsDefaults()
    {
        // The defaults are copies, so a test can remove a button from the page and still have it
        // among the defaults. The list is appended to and not cleared first: a second call would
        // add a second set.
        for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
            auto* pButton = static_cast<CZUDPToolbarButton*>(m_Buttons.GetNext(pos));
            // Creating the copy through the button's runtime class keeps its derived type, so an
            // Outlook button stays one when the defaults are brought back. CopyFrom then fills in
            // the fields.
            auto* pCopy = static_cast<CZUDPToolbarButton*>(pButton->GetRuntimeClass()->CreateObject());
            pCopy->CopyFrom(*pButton);
            m_OrigButtons.AddTail(pCopy);
        }
    }
};

// The page's owner: records the commands it is sent.
class CCommandHost : public CWnd {
public:
    std::vector<UINT> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The low word of wParam is the command id; the high word holds the notification code. The
        // message still goes on to CWnd, so recording changes nothing in how it is handled.
        if (message == WM_COMMAND)
            commands.push_back(LOWORD(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A page of 100 pixels' width in a borderless popup at the screen's
// origin (client coordinates are screen coordinates), its buttons 32 x 32
// images with labels; the shared strip starts empty.  The cursor and the
// timers are seams.
class OutlookPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The strip is static and outlives any page, so images of an earlier test would shift the
        // indexes and fix the image size for this one. It is emptied before the page exists and
        // again in TearDown.
        CZUDPOutlookBarPane::ResetSharedImages();
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 600),
                                  nullptr, 0));
        // The page is a child of the host, so the host gets its commands and takes the page's
        // window with it when it is destroyed.
        ASSERT_TRUE(page.CreatePage(&host, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, kPageId, 0));
        SizePage(400);
    }
    void TearDown() override
    {
        // A fatal failure in SetUp can leave the host without a window, and TearDown still runs
        // then, hence the test. Destroying the windows here happens while the seams are still in
        // place, as those go with the fixture's members.
        if (::IsWindow(host.GetSafeHwnd()))
            host.DestroyWindow();
        CZUDPOutlookBarPane::ResetSharedImages();
    }

    // Only the height varies. The layout is expected to centre the buttons in 99 of the 100
    // pixels, as the first layout test spells out.
    void SizePage(int cy) { page.SetWindowPos(nullptr, 0, 0, 100, cy, SWP_NOZORDER | SWP_NOACTIVATE); }
    // Adds one image to the strip for each button, so on an empty strip with the default size
    // button i shows image i. Labels count from 1 and commands from kFirstCommand.
    void AddButtons(int n, int cx = 32, int cy = 32)
    {
        for (int i = 0; i < n; ++i) {
            HBITMAP hBitmap = MakeSolidBitmap(cx, cy, RGB(0, 0, 200));
            // The index is taken from the page and not assumed to be i, since the strip may
            // already hold images of other pages or earlier calls.
            const int iImage = page.AddBitmapImage(hBitmap);
            ::DeleteObject(hBitmap);
            CString strLabel;
            strLabel.Format("Item %d", i + 1);
            // A fatal assertion in a helper leaves the helper only; the test itself runs on with
            // the buttons added so far.
            ASSERT_TRUE(page.AddImageButton(iImage, strLabel, kFirstCommand + UINT(i)));
        }
    }
    // The rectangle is in the page's client coordinates and moves with scrolling: once the page is
    // scrolled by one button, button 1 has top 0 and button 0 lies above the page.
    CRect ButtonRect(int i) const { return page.GetButtonAt(i)->rect; }
    // Reads the window's own style bit and not IsWindowVisible, which would also depend on whether
    // all its parents are visible.
    static bool Shown(CWnd& wnd) { return (::GetWindowLongA(wnd.GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE) != 0; }
    // The result is in screen coordinates, as the cursor seam and MSG::pt need it. The drag tests
    // convert it to client coordinates before they pass it on.
    CPoint CentreOf(CWnd& wnd)
    {
        CRect rect;
        wnd.GetWindowRect(&rect);
        return rect.CenterPoint();
    }

    // The cursor starts far outside the host, so nothing is under it until a test puts it
    // somewhere. This and the timer list are declared before the seams that use them and so are
    // destroyed after them.
    CPoint cursor{-1000, -1000};
    // Starts and stops share one list in the order they happen, so back() tells what was done
    // last: (id, true) for a start, (id, false) for a stop.
    std::vector<std::pair<UINT_PTR, bool>> timers; // (id, started)
    ScopedSeam<BOOL(POINT*)> cursorSeam{g_frameworkSeams.cursorPos, [this](POINT* p) {
                                            *p = cursor;
                                            return TRUE;
                                        }};
    // No real timer is started: the seam returns the id as SetTimer does on success, and the tests
    // send WM_TIMER themselves. That makes the number of ticks exact and independent of the clock.
    ScopedSeam<UINT_PTR(HWND, UINT_PTR, UINT, TIMERPROC)> setTimerSeam{
        g_frameworkSeams.setTimer, [this](HWND, UINT_PTR id, UINT, TIMERPROC) {
            timers.emplace_back(id, true);
            return id;
        }};
    ScopedSeam<BOOL(HWND, UINT_PTR)> killTimerSeam{g_frameworkSeams.killTimer, [this](HWND, UINT_PTR id) {
                                                       timers.emplace_back(id, false);
                                                       return TRUE;
                                                   }};
    // The windows are declared after the seams and so are destroyed before them; anything they do
    // with timers or the cursor while closing still meets the seams.
    CCommandHost host;
    CTestOutlookPage page;
};

// --- layout and scroll buttons ------------------------------------------------

TEST_F(OutlookPageTest, ButtonsStackDownTheColumnCentredWithTheGap)
{
    page.SetButtonGap(4);
    AddButtons(3);
    page.PositionButtons();
    for (int i = 0; i < 3; ++i) {
        const CRect rect = ButtonRect(i);
        // A button is at least its 32 pixel image plus 4 wide and at most the 99 pixels the column
        // has; the label's width decides where in between it falls.
        EXPECT_GE(rect.Width(), 32 + 4) << i;
        EXPECT_LE(rect.Width(), 99) << i;
        // The division rounds down: a button 60 wide would have to start at (99 - 60) / 2 = 19.
        EXPECT_EQ((99 - rect.Width()) / 2, rect.left) << i;
        // The gap of 4 also stands above the first button. If button 0 ended at 60, button 1 would
        // have to start at 64.
        EXPECT_EQ(i == 0 ? 4 : ButtonRect(i - 1).bottom + 4, rect.top) << i;
    }
}

TEST_F(OutlookPageTest, ScrollButtonsShowOnlyWhereThereIsSomethingToScrollTo)
{
    AddButtons(6);
    // Measured while the page is not scrolled, so the last button's bottom is the height that all
    // six need. The cases derive their heights from it and do not depend on the font's size.
    const int nAll = ButtonRect(5).bottom;
    struct Case {
        const char* what;
        int cy;
        int nScrolled;
        bool up, down;
    } cases[] = {
        {"all fit", nAll + 10, 0, false, false},
        {"too short, at the top", nAll / 2, 0, false, true},
        {"too short, scrolled one", nAll / 2, 1, true, true},
    };
    for (const Case& c : cases) {
        SizePage(c.cy);
        // The page keeps its scroll position from one case to the next, so it is brought back to
        // the top before the case's own number of steps is made.
        while (page.GetFirstVisibleButton() > 0)
            page.ScrollUpOneButton();
        for (int i = 0; i < c.nScrolled; ++i)
            page.ScrollDownOneButton();
        EXPECT_EQ(c.up, Shown(page.GetScrollUpButton())) << c.what;
        EXPECT_EQ(c.down, Shown(page.GetScrollDownButton())) << c.what;
    }
}

TEST_F(OutlookPageTest, ScrollingMovesByWholeButtonsAndStopsAtTheEnds)
{
    AddButtons(6);
    const int nFirstHeight = ButtonRect(0).Height();
    // The bottom of the second button becomes the page's height, so exactly two of the six buttons
    // fit and there is something to scroll to.
    SizePage(ButtonRect(1).bottom);
    page.ScrollDownOneButton();
    EXPECT_EQ(1, page.GetFirstVisibleButton());
    // The offset is in pixels while the first visible button is an index. After one step they must
    // agree: the offset is the height of button 0, and button 1 stands at the very top.
    EXPECT_EQ(nFirstHeight, page.GetScrollOffset());
    EXPECT_EQ(0, ButtonRect(1).top);

    // Ten steps are more than six buttons allow, so the surplus calls check that scrolling past
    // the end does nothing. The same holds for the ten steps up below.
    for (int i = 0; i < 10; ++i)
        page.ScrollDownOneButton();
    EXPECT_FALSE(page.CanScrollDown());
    // At the end the last button has to lie within the page, which is two buttons high; the extra
    // pixel allows for rounding at the bottom edge.
    EXPECT_LE(ButtonRect(5).bottom, ButtonRect(1).Height() * 2 + 1);

    for (int i = 0; i < 10; ++i)
        page.ScrollUpOneButton();
    EXPECT_EQ(0, page.GetFirstVisibleButton());
    EXPECT_EQ(0, page.GetScrollOffset());
    EXPECT_EQ(0, ButtonRect(0).top);
}

TEST_F(OutlookPageTest, PageScrollingMovesAsManyButtonsAsFit)
{
    AddButtons(8);
    SizePage(ButtonRect(2).bottom + 2); // three buttons fit
    // In this mode a step covers the buttons that fit and not a single one. With three fitting,
    // the first visible button goes from 0 to 3 and back to 0.
    page.EnablePageScrollMode();
    page.ScrollPageDown();
    EXPECT_EQ(3, page.GetFirstVisibleButton());
    page.ScrollPageUp();
    EXPECT_EQ(0, page.GetFirstVisibleButton());
    EXPECT_EQ(0, page.GetScrollOffset());
}

TEST_F(OutlookPageTest, HoldingTheDownButtonScrollsAtOnceThenOnEveryTimerUntilReleasedOrAtTheEnd)
{
    AddButtons(6);
    SizePage(ButtonRect(1).bottom);
    // Scroll buttons are windows of their own, so the cursor seam and the message's point are both
    // given the same screen position on the button.
    cursor = CentreOf(page.GetScrollDownButton());
    // The press goes straight to PreTranslateMessage, where a message loop would offer it first.
    // The MSG names the scroll button as its window, while the page is the one that has to notice
    // it.
    MSG press = {page.GetScrollDownButton().GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0, 0, {cursor.x, cursor.y}};
    page.PreTranslateMessage(&press);
    EXPECT_EQ(1, page.GetFirstVisibleButton()) << "one step at once";
    ASSERT_FALSE(timers.empty());
    // The newest entry must be a start: the press has scrolled one step itself and leaves the
    // following ones to the timer.
    EXPECT_EQ(std::make_pair(CZUDPOutlookBarPane::kScrollDownTimer, true), timers.back());

    page.SendMessage(WM_TIMER, CZUDPOutlookBarPane::kScrollDownTimer);
    EXPECT_EQ(2, page.GetFirstVisibleButton());
    // More ticks than buttons are left, so some of them arrive when the page is already at its
    // end. They must neither scroll nor start the timer again.
    for (int i = 0; i < 10; ++i)
        page.SendMessage(WM_TIMER, CZUDPOutlookBarPane::kScrollDownTimer);
    const int nAtEnd = page.GetFirstVisibleButton();
    EXPECT_FALSE(page.CanScrollDown());
    EXPECT_EQ(std::make_pair(CZUDPOutlookBarPane::kScrollDownTimer, false), timers.back()) << "stopped at the end";

    // Released (the page sees the release first): both timers stop and a
    // late tick scrolls nothing.
    while (page.GetFirstVisibleButton() > 1)
        page.ScrollUpOneButton();
    // The page was scrolled back to button 1 first, so there is room below again. Without that the
    // late tick could not scroll anyway and would prove nothing.
    cursor = CentreOf(page.GetScrollDownButton());
    MSG release = {page.GetScrollDownButton().GetSafeHwnd(), WM_LBUTTONUP, 0, 0, 0, {cursor.x, cursor.y}};
    // Clears the stop recorded at the end of the scrolling, so the entries found below can only
    // come from the release.
    timers.clear();
    page.PreTranslateMessage(&release);
    // The list is searched, not read at a fixed place, because the order in which the two timers
    // are stopped does not matter.
    EXPECT_NE(timers.end(),
              std::find(timers.begin(), timers.end(), std::make_pair(CZUDPOutlookBarPane::kScrollDownTimer, false)));
    EXPECT_NE(timers.end(),
              std::find(timers.begin(), timers.end(), std::make_pair(CZUDPOutlookBarPane::kScrollUpTimer, false)));
    page.SendMessage(WM_TIMER, CZUDPOutlookBarPane::kScrollDownTimer);
    EXPECT_EQ(1, page.GetFirstVisibleButton());
    // Makes sure that holding the button went beyond the first step, so the way back to button 1
    // was a real one.
    EXPECT_GT(nAtEnd, 1);
}

TEST_F(OutlookPageTest, GrowingAScrolledPageScrollsBackUntilItsLastButtonReachesTheBottom)
{
    AddButtons(6);
    const int nAll = ButtonRect(5).bottom;
    SizePage(ButtonRect(1).bottom);
    for (int i = 0; i < 10; ++i)
        page.ScrollDownOneButton();
    // The page must be scrolled well down first; from the top, growing it would have nothing to
    // undo.
    ASSERT_GT(page.GetFirstVisibleButton(), 2);

    // All six buttons fit with 50 pixels to spare, so the page has to scroll back the whole way
    // and not just by one button. With nothing left to scroll to, both scroll buttons disappear.
    SizePage(nAll + 50);
    EXPECT_EQ(0, page.GetFirstVisibleButton());
    EXPECT_EQ(0, page.GetScrollOffset());
    EXPECT_FALSE(Shown(page.GetScrollUpButton()));
    EXPECT_FALSE(Shown(page.GetScrollDownButton()));
}

// --- the shared image strip ---------------------------------------------------

TEST_F(OutlookPageTest, TheFirstImageFixesTheImageSizeOfEveryPage)
{
    // A second page under the same host, so that images added through one page can be looked up
    // through the other.
    CTestOutlookPage other;
    ASSERT_TRUE(other.CreatePage(&host, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, kPageId + 1, 0));
    HBITMAP hFirst = MakeSolidBitmap(40, 24, RGB(10, 20, 30));
    // At the fixed size of 40 x 24 a bitmap of 80 x 24 is cut into 80 / 40 = 2 images, which with
    // the first one makes the 3 counted below.
    HBITMAP hSecond = MakeSolidBitmap(80, 24, RGB(10, 20, 30)); // two images of the fixed size
    EXPECT_EQ(0, page.AddBitmapImage(hFirst));
    EXPECT_EQ(CSize(40, 24), CZUDPOutlookBarPane::SharedImageSize());
    EXPECT_GE(other.AddBitmapImage(hSecond), 1) << "one strip for all pages";
    EXPECT_EQ(3, CZUDPOutlookBarPane::SharedImages().GetCount());
    EXPECT_EQ(CSize(40, 24), CZUDPOutlookBarPane::SharedImageSize());
    ::DeleteObject(hFirst);
    ::DeleteObject(hSecond);

    // Index 1 is the first of the two images that came from the wide bitmap. The button has to
    // report the strip's size, not the bitmap's 80 x 24.
    ASSERT_TRUE(other.AddImageButton(1, "Other", kFirstCommand));
    other.PositionButtons();
    auto* pButton = DYNAMIC_DOWNCAST(CZUDPOutlookButton, other.GetButtonAt(0));
    ASSERT_NE(nullptr, pButton);
    EXPECT_EQ(CSize(40, 24), pButton->m_sizeImage);
    // This page is local to the test, so its window is destroyed here while both the object and
    // the host still exist.
    other.DestroyWindow();
}

// Icons of other sizes than the strip's each get an image of their own in
// the strip's size: a smaller one stands at its centre, a larger one is
// shrunk into it.  A wider bitmap of the strip's height stays a run of
// images (see above).
TEST_F(OutlookPageTest, AnImageOfAnotherSizeFitsIntoOneImageOfTheStrip)
{
    // A green that none of the icons has, so a pixel of this colour can only be the page showing
    // through.
    page.SetBackColor(RGB(0, 140, 0));
    struct Icon {
        int side;
        COLORREF colour;
    };
    // The order matters: the 32 pixel icon comes first and fixes the strip's size. The others are
    // then centred (24 and 16) or shrunk (48) to it.
    const Icon icons[] = {{32, RGB(255, 0, 0)}, {24, RGB(0, 255, 0)}, {16, RGB(0, 0, 255)}, {48, RGB(255, 255, 0)}};
    for (const Icon& icon : icons) {
        HBITMAP hColour = MakeSolidBitmap(icon.side, icon.side, icon.colour);
        HBITMAP hMask = ::CreateBitmap(icon.side, icon.side, 1, 1, nullptr);  // all 0: opaque
        // The leading TRUE makes this an icon and not a cursor, so the hot spot is ignored.
        // CreateIconIndirect copies both bitmaps, so they can be deleted right after it.
        ICONINFO info = {TRUE, 0, 0, hMask, hColour};
        HICON hIcon = ::CreateIconIndirect(&info);
        ::DeleteObject(hColour);
        ::DeleteObject(hMask);
        ASSERT_NE(nullptr, hIcon);
        // The buttons end up in the order they are added, and the loop below relies on that when
        // it compares button i with image i and icon i.
        ASSERT_TRUE(page.AddIconButton(hIcon, "Icon", kFirstCommand, -1, FALSE));
        ::DestroyIcon(hIcon);
    }
    EXPECT_EQ(4, CZUDPOutlookBarPane::SharedImages().GetCount());
    EXPECT_EQ(CSize(32, 32), CZUDPOutlookBarPane::SharedImageSize());
    page.PositionButtons();
    trovtest::DibCanvas canvas(100, 400);
    // WM_PRINTCLIENT makes the page paint into the canvas's DC, so the pixels do not depend on
    // what covers the window on the screen.
    page.SendMessage(WM_PRINTCLIENT, WPARAM(canvas.Dc()), PRF_CLIENT);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(i, page.GetButtonAt(i)->imageIndex);
        const CRect rect = ButtonRect(i);
        // An image starts 5 pixels below the top of its button and is centred across it, hence
        // half of 32 to the left of the middle.
        const CRect rectImage(CPoint(rect.CenterPoint().x - 16, rect.top + 5), CSize(32, 32));
        EXPECT_EQ(icons[i].colour, canvas.Pixel(rectImage.CenterPoint().x, rectImage.CenterPoint().y));
        // Around a smaller image the page shows; a larger one fills it all.
        const COLORREF corner = canvas.Pixel(rectImage.left + 1, rectImage.top + 1);
        // The pixel is 1 in from the corner. A 24 pixel icon starts at (32 - 24) / 2 = 4 and a 16
        // pixel one at 8, so both leave it to the page, while the 48 pixel icon shrunk to 32
        // covers it.
        EXPECT_EQ(icons[i].side >= 32 ? icons[i].colour : RGB(0, 140, 0), corner);
    }
}

TEST_F(OutlookPageTest, AnIconButtonTakesTheIconsSizeWhenTheStripIsEmpty)
{
    // Both passes start from an empty strip without buttons, as otherwise the second would find
    // the size already fixed and its image would not be number 0.
    for (BOOL bAlpha : {FALSE, TRUE}) {
        CZUDPOutlookBarPane::ResetSharedImages();
        page.DeleteAllButtons();
        // A stock icon loaded this way is shared by the system and must not be destroyed, unlike
        // the icons other tests make.
        HICON hIcon = ::LoadIconA(nullptr, MAKEINTRESOURCEA(32512)); // IDI_APPLICATION
        ASSERT_NE(nullptr, hIcon);
        ICONINFO info = {};
        // GetIconInfo hands out new bitmaps that the caller has to delete, even for a shared icon.
        ASSERT_TRUE(::GetIconInfo(hIcon, &info));
        BITMAP bm = {};
        ::GetObjectA(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(bm), &bm);
        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);

        EXPECT_TRUE(page.AddIconButton(hIcon, "Icon", kFirstCommand, -1, bAlpha)) << bAlpha;
        // The width serves for both sides: an icon without a colour bitmap has a mask of double
        // height, with two masks one above the other, so bmHeight would be wrong for it.
        EXPECT_EQ(CSize(bm.bmWidth, bm.bmWidth), CZUDPOutlookBarPane::SharedImageSize()) << bAlpha;
        EXPECT_EQ(1, CZUDPOutlookBarPane::SharedImages().GetCount()) << bAlpha;
        ASSERT_EQ(1, page.GetCount());
        EXPECT_EQ(0, page.GetButtonAt(0)->imageIndex) << bAlpha;
        EXPECT_EQ(CString("Icon"), page.GetButtonAt(0)->text);
    }
}

// --- drag and drop -----------------------------------------------------------

TEST_F(OutlookPageTest, OnlyOutlookButtonsCanBeDroppedOnAPage)
{
    CZUDPOutlookButton outlookButton;
    CZUDPToolBar plainBar;
    // The target decides: a page takes the Outlook button, while a plain toolbar or no target at
    // all does not. None of this needs a window for the button or the bar.
    EXPECT_TRUE(outlookButton.CanBeDroppedOn(&page));
    EXPECT_FALSE(outlookButton.CanBeDroppedOn(&plainBar));
    EXPECT_FALSE(outlookButton.CanBeDroppedOn(nullptr));

    AddButtons(2);
    // The point lies on an existing button, a place where a drop could go, so the refusal below is
    // due to the kind of button dragged and not to the position.
    const CPoint ptOverButton = ButtonRect(1).CenterPoint();
    CZUDPToolbarButton plainButton(kFirstCommand + 7, 0, "Plain");
    COleDataSource source;
    ASSERT_TRUE(plainButton.ExportDragData(source));
    COleDataObject data;
    // FALSE leaves the reference with the data source, which is declared first and so outlives the
    // object attached to it.
    data.Attach(source.GetDataObject(), FALSE);
    // Customization is switched on for the rest of the test and put back when the scope ends, so
    // the flag does not leak into other tests.
    ScopedValue<BOOL> customizing(g_customizeMode, TRUE);
    EXPECT_EQ(DROPEFFECT_NONE, page.TrackDragOver(&data, 0, ptOverButton));
    // Even if the drop were made, no button may come of it: creating one from the plain button's
    // data returns null and the page keeps its two buttons.
    EXPECT_EQ(nullptr, page.CreateButtonFromDrop(&data));
    EXPECT_EQ(2, page.GetCount());
}

TEST_F(OutlookPageTest, AnOutlookButtonDraggedOverAScrollButtonScrollsThePage)
{
    AddButtons(6);
    SizePage(ButtonRect(1).bottom);
    CZUDPOutlookButton dragged;
    dragged.commandId = kFirstCommand + 9;
    dragged.text = "Dragged";
    COleDataSource source;
    ASSERT_TRUE(dragged.ExportDragData(source));
    COleDataObject data;
    data.Attach(source.GetDataObject(), FALSE);
    ScopedValue<BOOL> customizing(g_customizeMode, TRUE);

    CPoint ptDown = CentreOf(page.GetScrollDownButton());
    // CentreOf gives screen coordinates, whereas TrackDragOver takes a point in the page's client
    // area.
    page.ScreenToClient(&ptDown);
    // Over a scroll button there is nowhere to drop, so the effect is none although the button is
    // of the right kind. The page scrolls one step all the same, so the user can reach a hidden
    // place.
    EXPECT_EQ(DROPEFFECT_NONE, page.TrackDragOver(&data, 0, ptDown));
    EXPECT_EQ(1, page.GetFirstVisibleButton());

    // Looked up only now, as the up button has no use until the page has left the top.
    CPoint ptUp = CentreOf(page.GetScrollUpButton());
    page.ScreenToClient(&ptUp);
    EXPECT_EQ(DROPEFFECT_NONE, page.TrackDragOver(&data, 0, ptUp));
    EXPECT_EQ(0, page.GetFirstVisibleButton());
}

// --- customization, default buttons, clicks -------------------------------------

TEST_F(OutlookPageTest, CustomizationGreysEveryButtonItemButDelete)
{
    AddButtons(2);
    const UINT items[] = {ID_ZUDP_BUTTON_IMAGE,      ID_ZUDP_BUTTON_TEXT,        ID_ZUDP_BUTTON_IMAGE_TEXT,
                          ID_ZUDP_BUTTON_APPEARANCE, ID_ZUDP_BUTTON_START_GROUP, ID_ZUDP_BUTTON_RESET,
                          ID_ZUDP_BUTTON_COPY_IMAGE, ID_ZUDP_BUTTON_DELETE};
    // The pass without customization is the counterpart: there no item may be grey, which shows
    // that the greying comes from the mode and not from the items.
    for (BOOL bCustomize : {FALSE, TRUE}) {
        ScopedValue<BOOL> customizing(g_customizeMode, bCustomize);
        // A new menu for each pass, so no item keeps its grey state from the one before.
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        for (UINT uiItem : items)
            menu.AppendMenu(MF_STRING, uiItem, "item");
        page.PrepareButtonContextMenu(page.GetButtonAt(1), &menu);
        for (UINT uiItem : items) {
            const bool bGreyed = (menu.GetMenuState(uiItem, MF_BYCOMMAND) & MF_GRAYED) != 0;
            // While customizing, seven of the eight items have to be grey and the delete item
            // stays enabled; otherwise the left side is false for all of them.
            EXPECT_EQ(bCustomize && uiItem != ID_ZUDP_BUTTON_DELETE, bGreyed)
                << uiItem << " customizing " << bCustomize;
        }
        menu.DestroyMenu();
    }
}

TEST_F(OutlookPageTest, SavedButtonsThatDifferFromTheDefaultsBringTheDefaultsBack)
{
    AddButtons(3);
    page.KeepAsDefaults();
    EXPECT_TRUE(page.HasSourceResource());

    CObList empty;
    // An empty list is refused and the page keeps its buttons, which the following steps build on.
    EXPECT_FALSE(page.SetButtonList(empty));

    // The buttons are made with new and carry a command only, so the comparison with the defaults
    // rests on the commands and their order. The list is the owner until clear empties it.
    auto listOf = [](std::initializer_list<UINT> commands, CObList& list) {
        for (UINT uiCmd : commands) {
            auto* pButton = new CZUDPOutlookButton;
            pButton->commandId = uiCmd;
            list.AddTail(pButton);
        }
    };
    auto clear = [](CObList& list) {
        // CObList does not delete the objects it points to, so each is taken out and deleted by
        // hand.
        while (!list.IsEmpty())
            delete list.RemoveHead();
    };
    CObList same;
    listOf({kFirstCommand, kFirstCommand + 1, kFirstCommand + 2}, same);
    // With one button removed the page differs from its defaults. That it still has two afterwards
    // shows that a saved list equal to the defaults leaves the page alone.
    page.RemoveButton(2);
    EXPECT_FALSE(page.SetButtonList(same)) << "the saved list is the defaults";
    EXPECT_EQ(2, page.GetCount());
    clear(same);

    CObList other;
    // Two commands in another order than the defaults. The result is not this list: the page gets
    // all three defaults back in their own order, commands 0, 1 and 2 counted from kFirstCommand.
    listOf({kFirstCommand + 2, kFirstCommand}, other);
    EXPECT_TRUE(page.SetButtonList(other));
    ASSERT_EQ(3, page.GetCount());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kFirstCommand + UINT(i), page.GetCommandAt(i));
        EXPECT_TRUE(page.GetButtonAt(i)->IsKindOf(RUNTIME_CLASS(CZUDPOutlookButton)));
        // The restored buttons are new objects, so they must be tied to this page again and not be
        // left without a parent bar.
        EXPECT_EQ(&page, static_cast<CZUDPOutlookButton*>(page.GetButtonAt(i))->m_pWndParentBar);
    }
    clear(other);

    // Reloading has to bring the removed button back, so the count goes from 2 to 3.
    page.RemoveButton(0);
    EXPECT_TRUE(page.ReloadFromResource());
    EXPECT_EQ(3, page.GetCount());

    // A page without defaults has nothing to reload, which both calls report with FALSE; it needs
    // no window for that.
    CTestOutlookPage bare;
    EXPECT_FALSE(bare.HasSourceResource());
    EXPECT_FALSE(bare.ReloadFromResource());
}

TEST_F(OutlookPageTest, AClickOnAButtonGoesToTheHookAndATakenClickSendsNoCommand)
{
    AddButtons(2);
    for (BOOL bTake : {FALSE, TRUE}) {
        // Both records are cleared for each pass, so one click must yield exactly one entry in the
        // hook's list.
        page.clicked.clear();
        host.commands.clear();
        page.takeClicks = bTake;
        const CPoint pt = ButtonRect(1).CenterPoint();
        // The move comes first as with a real mouse, so the button under the point is the hot one
        // when the press arrives.
        page.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
        page.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        page.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        ASSERT_EQ(1u, page.clicked.size()) << bTake;
        EXPECT_EQ(kFirstCommand + 1, page.clicked[0]);
        // The hook sees the click in both passes; the owner gets the command only in the pass
        // where the hook did not take it.
        EXPECT_EQ(bTake ? std::vector<UINT>{} : std::vector<UINT>{kFirstCommand + 1}, host.commands) << bTake;
        EXPECT_EQ(-1, page.GetHotIndex()) << "the release clears the hot button";
    }
}

// --- background ----------------------------------------------------------------

TEST_F(OutlookPageTest, TheBackgroundIsTheShadowColourOrTheColourSet)
{
    trovtest::DibCanvas canvas(100, 100);
    CDC dc;
    // The CDC merely borrows the canvas's DC. It has to be detached at the end, as the destructor
    // of CDC would otherwise delete a DC that belongs to the canvas.
    dc.Attach(canvas.Dc());
    EXPECT_EQ(g_uiEnvironment.m_colorButtonShadow, page.GetBackColor());
    page.FillBackground(&dc, CRect(0, 0, 100, 100));
    EXPECT_EQ(g_uiEnvironment.m_colorButtonShadow, canvas.Pixel(50, 50));
    page.SetBackColor(RGB(1, 120, 7));
    // The second fill covers 10 to 59 in both directions, so (30, 30) takes the new colour and
    // (70, 70) keeps the one from the first fill.
    page.FillBackground(&dc, CRect(10, 10, 60, 60));
    EXPECT_EQ(RGB(1, 120, 7), canvas.Pixel(30, 30));
    EXPECT_EQ(g_uiEnvironment.m_colorButtonShadow, canvas.Pixel(70, 70)) << "only the rectangle";
    dc.Detach();
}

TEST_F(OutlookPageTest, ABackgroundBitmapIsTiledAndAnIdThatDoesNotLoadLeavesNone)
{
    // A plain colour chosen to be recognised: if the tiles left a gap, these pixels would show it.
    page.SetBackColor(RGB(1, 2, 3));
    page.SetBackImage(IDB_ZUDP_EDITLIST_NEW_HICOLOR);
    ASSERT_EQ(UINT(IDB_ZUDP_EDITLIST_NEW_HICOLOR), page.GetBackImageID());
    // The bitmap counts as shading only on displays with more than 8 bits per pixel, so the
    // expected answer follows the environment the test runs in.
    EXPECT_EQ(g_uiEnvironment.m_bitsPerPixel > 8, page.HasShadedBackground() != FALSE);
    // The same resource is loaded once more only to learn its size, which gives the distance at
    // which the tiles must repeat.
    HBITMAP hBitmap = static_cast<HBITMAP>(::LoadImageA(::GetModuleHandleA(nullptr),
                                                        MAKEINTRESOURCEA(IDB_ZUDP_EDITLIST_NEW_HICOLOR), IMAGE_BITMAP,
                                                        0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(nullptr, hBitmap);
    BITMAP bm = {};
    ::GetObjectA(hBitmap, sizeof(bm), &bm);
    ::DeleteObject(hBitmap);

    // Three tiles each way leave room to compare the first tile with its neighbour one down and
    // one across, and with the one two across.
    trovtest::DibCanvas canvas(bm.bmWidth * 3, bm.bmHeight * 3);
    CDC dc;
    dc.Attach(canvas.Dc());
    page.FillBackground(&dc, CRect(0, 0, bm.bmWidth * 3, bm.bmHeight * 3));
    dc.Detach();
    EXPECT_EQ(0, canvas.CountColor(canvas.Rect(), RGB(1, 2, 3))) << "no plain colour under the tiles";
    // More than one colour must appear. A flat fill would also pass the repeat checks below, so
    // this shows that the picture was drawn.
    EXPECT_GT(canvas.Histogram(canvas.Rect()).size(), 1u);
    // Every third pixel in both directions is enough to notice a shifted tile and keeps the number
    // of checks small.
    for (int y = 0; y < bm.bmHeight; y += 3) {
        for (int x = 0; x < bm.bmWidth; x += 3) {
            EXPECT_EQ(canvas.Pixel(x, y), canvas.Pixel(x + bm.bmWidth, y + bm.bmHeight)) << x << "," << y;
            EXPECT_EQ(canvas.Pixel(x, y), canvas.Pixel(x + 2 * bm.bmWidth, y)) << x << "," << y;
        }
    }

    // An id without a bitmap behind it replaces the old one all the same: the id goes to 0 and the
    // shading ends, so no earlier picture stays behind.
    page.SetBackImage(0xFFF0);
    EXPECT_EQ(0u, page.GetBackImageID());
    EXPECT_FALSE(page.HasShadedBackground());
}

TEST_F(OutlookPageTest, ThePagePaintsItsBackgroundTheImagesAndTheHotButtonsFrame)
{
    AddButtons(3);
    page.SetBackColor(RGB(0, 140, 0));
    const CPoint ptHot = ButtonRect(1).CenterPoint();
    // The hot button is set before the recorder is installed, so the calls recorded below come
    // from the one painting of the page.
    page.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(ptHot.x, ptHot.y));
    ASSERT_EQ(1, page.GetHotIndex());

    uitest::RecordingManagerScope manager;
    trovtest::DibCanvas canvas(100, 400);
    page.SendMessage(WM_PRINTCLIENT, WPARAM(canvas.Dc()), PRF_CLIENT);

    // The manager fills the bar, which the page does with its own colour.
    const auto fills = manager->Of("FillBarBackground");
    ASSERT_EQ(1u, fills.size());
    // Both sides are compared as untyped addresses. The page is first converted to its control bar
    // base, because the address of a base can differ from that of the whole object.
    EXPECT_EQ(static_cast<const void*>(static_cast<CZUDPBaseControlBar*>(&page)), fills[0].element);
    EXPECT_EQ(RGB(0, 140, 0), canvas.Pixel(50, 390));
    // Each image is centred at the top of its button.
    for (int i = 0; i < 3; ++i) {
        const CRect rect = ButtonRect(i);
        // The sampled row is 5 + 16 = 21 below the button's top, the middle of a 32 pixel image. A
        // difference of 8 is allowed for the colour.
        EXPECT_TRUE(trovtest::ColorNear(RGB(0, 0, 200), canvas.Pixel(rect.CenterPoint().x, rect.top + 5 + 16), 8))
            << i << " " << trovtest::ColorText(canvas.Pixel(rect.CenterPoint().x, rect.top + 5 + 16));
    }
    // Only the hot button gets a frame, in the hot state.
    const auto borders = manager->Of("DrawButtonBorder");
    ASSERT_EQ(1u, borders.size());
    EXPECT_EQ(static_cast<const void*>(page.GetButtonAt(1)), borders[0].element);
    // The frame is drawn in the highlighted state and not as pressed, since the mouse has only
    // moved onto the button.
    EXPECT_EQ(std::vector<int>{ZUDP_BUTTON_HIGHLIGHTED}, borders[0].flags);
}

TEST_F(OutlookPageTest, AnIconDrawnOnTheTransparentColourShowsNoneOfIt)
{
    page.SetBackColor(RGB(0, 140, 0));
    for (BOOL bAlpha : {FALSE, TRUE}) {
        CZUDPOutlookBarPane::ResetSharedImages();
        page.DeleteAllButtons();
        ASSERT_TRUE(page.AddIconButton(::LoadIconA(nullptr, MAKEINTRESOURCEA(32512)), "Icon", kFirstCommand, -1, bAlpha));
        page.PositionButtons();
        trovtest::DibCanvas canvas(100, 400);
        page.SendMessage(WM_PRINTCLIENT, WPARAM(canvas.Dc()), PRF_CLIENT);
        const CRect rect = ButtonRect(0);
        const CSize size = CZUDPOutlookBarPane::SharedImageSize();
        // The stock icon's size depends on the system, so the rectangle is worked out from the
        // strip's size and not from a fixed 32.
        const CRect rectImage(CPoint(rect.CenterPoint().x - size.cx / 2, rect.top + 5), size);
        // The transparent colour itself is keyed out (an icon with alpha of
        // its own goes in by its alpha, flag or not: see below).
        EXPECT_EQ(0, canvas.CountColor(rectImage, trovtest::kMagenta, 0)) << "alpha " << bAlpha;
        // This is what magenta added to the page's green gives: (255, 0, 255) plus (0, 140, 0). It
        // would appear if the key colour were blended onto the page instead of being left out.
        EXPECT_EQ(0, canvas.CountColor(rectImage, RGB(255, 140, 255), 8)) << "alpha " << bAlpha << ": nothing added";
        // Without this check an image that was not drawn at all would pass the two before it.
        EXPECT_GT(canvas.CountOther(rectImage, RGB(0, 140, 0)), 0) << "alpha " << bAlpha << ": the icon shows";
    }
}

// A program gives the page an icon with soft edges, saying that its icons
// carry alpha or not (a property sheet's Outlook look passes its own flag,
// off unless the program set it): painted, the icon's edge shows its
// colour half over the page's background, with no tint of the colour the
// strip keys out; its middle shows its colour and the page shows around
// it.
TEST_F(OutlookPageTest, AnIconWithSoftEdgesShowsBlendedOnThePagesBackground)
{
    constexpr COLORREF kIcon = RGB(200, 40, 40);
    const COLORREF background = g_uiEnvironment.m_colorButtonShadow;
    ASSERT_EQ(background, page.GetBackColor());
    // The expected edge colour is worked out from the background in use, so the test holds for any
    // system colours.
    const COLORREF edge = uitest::SoftEdgeOver(kIcon, background);
    // One icon serves both passes, so it is destroyed after the loop and not inside it.
    HICON hIcon = uitest::MakeSoftEdgedIcon(kIcon);
    ASSERT_NE(nullptr, hIcon);
    for (BOOL bAlpha : {FALSE, TRUE}) {
        SCOPED_TRACE(bAlpha ? "the program says its icons carry alpha" : "the program says nothing of alpha");
        CZUDPOutlookBarPane::ResetSharedImages();
        page.DeleteAllButtons();
        ASSERT_TRUE(page.AddIconButton(hIcon, "Soft", kFirstCommand, -1, bAlpha));
        page.PositionButtons();
        trovtest::DibCanvas canvas(100, 400);
        page.SendMessage(WM_PRINTCLIENT, WPARAM(canvas.Dc()), PRF_CLIENT);
        const CRect rect = ButtonRect(0);
        ASSERT_EQ(CSize(32, 32), CZUDPOutlookBarPane::SharedImageSize());
        const CRect image(CPoint(rect.CenterPoint().x - 16, rect.top + 5), CSize(32, 32));
        const int middle = image.top + 16;
        EXPECT_TRUE(trovtest::ColorAt(canvas, image.left + 16, middle, kIcon, 4)) << "the icon's middle";
        // The right edge of a rectangle is exclusive: in 32 pixels, right - 6 is column 26, which
        // is as far from the last column as column 5 is from the first.
        for (int x : {image.left + 5, image.right - 6})
            EXPECT_TRUE(trovtest::ColorAt(canvas, x, middle, edge, 6)) << "the icon's soft edge";
        EXPECT_TRUE(trovtest::ColorAt(canvas, image.left + 5, image.top + 5, edge, 6)) << "the icon's soft corner";
        // Column 1 lies outside the soft edge, so the page's colour has to be there exactly,
        // without the tolerance the blended pixels get.
        EXPECT_TRUE(trovtest::ColorAt(canvas, image.left + 1, middle, background)) << "the page around the icon";
    }
    ::DestroyIcon(hIcon);
}

// The pages' shared strip holds an image keyed on the transparent colour
// (a blue square on magenta, as a program's bitmaps come) and an icon with
// soft edges that the program says carries alpha, added in either order:
// the strip comes to be drawn by alpha, and the keyed image still shows
// the page around its square, not the colour it was keyed on.
TEST_F(OutlookPageTest, AKeyedImageBesideAnIconWithSoftEdgesStillShowsThePageAroundIt)
{
    constexpr COLORREF kSquare = RGB(0, 0, 200);
    const COLORREF background = g_uiEnvironment.m_colorButtonShadow;
    HICON hSoft = uitest::MakeSoftEdgedIcon(RGB(200, 40, 40));
    ASSERT_NE(nullptr, hSoft);
    for (bool bSoftFirst : {false, true}) {
        SCOPED_TRACE(bSoftFirst ? "the icon first" : "the keyed image first");
        CZUDPOutlookBarPane::ResetSharedImages();
        page.DeleteAllButtons();
        HBITMAP hKeyed = MakeSolidBitmap(32, 32, trovtest::kMagenta);
        {
            // The inner block ends the scope of the DC, so the bitmap is free again before the
            // page is given it.
            ScopedBitmapDC dc(hKeyed);
            // The square covers 8 to 23 both ways and leaves a magenta border of 8 pixels, which
            // is where the page has to show.
            const RECT square = {8, 8, 24, 24};
            HBRUSH hBrush = ::CreateSolidBrush(kSquare);
            ::FillRect(dc.Dc(), &square, hBrush);
            ::DeleteObject(hBrush);
        }
        if (bSoftFirst) {
            ASSERT_TRUE(page.AddIconButton(hSoft, "Soft", kFirstCommand, -1, TRUE));
        }
        // The index depends on the order: 0 when the keyed image comes first, 1 when the icon is
        // already in the strip.
        const int iKeyed = page.AddBitmapImage(hKeyed);
        ::DeleteObject(hKeyed);
        ASSERT_TRUE(page.AddImageButton(iKeyed, "Keyed", kFirstCommand + 1));
        if (!bSoftFirst) {
            ASSERT_TRUE(page.AddIconButton(hSoft, "Soft", kFirstCommand, -1, TRUE));
        }
        page.PositionButtons();
        trovtest::DibCanvas canvas(100, 400);
        page.SendMessage(WM_PRINTCLIENT, WPARAM(canvas.Dc()), PRF_CLIENT);
        // Buttons stand in the order they were added, so the keyed one is second when the icon
        // went first.
        const int iKeyedButton = bSoftFirst ? 1 : 0;
        const CRect rect = ButtonRect(iKeyedButton);
        const CRect image(CPoint(rect.CenterPoint().x - 16, rect.top + 5), CSize(32, 32));
        EXPECT_TRUE(trovtest::ColorAt(canvas, image.left + 16, image.top + 16, kSquare)) << "the square";
        // Column 3 is within the 8 pixel border, at the height of the square. Magenta there would
        // mean that the key was lost when the strip changed to drawing by alpha.
        EXPECT_TRUE(trovtest::ColorAt(canvas, image.left + 3, image.top + 16, background)) << "around the square";
        EXPECT_EQ(0, canvas.CountColor(image, trovtest::kMagenta, 8)) << "the keyed colour shows";
    }
    ::DestroyIcon(hSoft);
}

// A page in an Outlook bar of a frame hears new system colours through its
// frame, as the system sends them to the top-level windows: the colour set
// gives way to the button-shadow colour again.
TEST(OutlookPageBroadcastTest, NewSystemColoursGiveThePageTheShadowBackgroundAgain)
{
    trovtest::InitFrameworkForTests();
    CZUDPOutlookBarPane page; // outlives the site, whose frame takes the page's window with it
    trovtest::OutlookBarSite site;
    ASSERT_TRUE(site.Make(FALSE, 0));
    ASSERT_TRUE(page.CreatePage(&site.Bar(), WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, kPageId, 0));
    ASSERT_GE(site.Wnd().AppendTab(&page, "Mail", -1, TRUE), 0);
    // Sets a colour other than the shadow colour first, as otherwise the page would pass without
    // having heard anything.
    page.SetBackColor(RGB(1, 120, 7));
    ASSERT_TRUE(trovtest::BroadcastSysColorChange());
    // Messages still waiting after the broadcast are handled here, before the colour is read.
    trovtest::PumpPending();
    EXPECT_EQ(g_uiEnvironment.m_colorButtonShadow, page.GetBackColor());
}

// --- docking into an Outlook bar -------------------------------------------------

std::vector<CString> OutlookPageTabLabels(CZUDPOutlookWnd& wnd)
{
    // The labels come back in tab order, so one comparison checks the number of tabs, their names
    // and their order.
    std::vector<CString> labels;
    for (int i = 0; i < wnd.GetTabCount(); ++i) {
        CString label;
        wnd.GetTabLabelText(i, label);
        labels.push_back(label);
    }
    return labels;
}

TEST(OutlookPageDockingTest, APageDockedOntoAnOutlookBarBecomesItsLastActiveTabNamedAfterThePage)
{
    CZUDPOutlookBarPane page; // outlives the site, whose frame takes the page's window with it
    trovtest::OutlookBarSite site;
    ASSERT_TRUE(site.Make(FALSE, 2));
    ASSERT_TRUE(page.CreatePage(&site.Frame(), WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, kPageId, 0));
    // The window text is what the page's tab is named after once it is docked.
    page.SetWindowText("Mail");

    CZUDPToolBar plainBar;
    // Each case lacks one thing: the first has the right bar but is not a mouse move, the next two
    // have no suitable target, and the last has no bar kept from an earlier float.
    struct Case {
        const char* what;
        CZUDPBaseControlBar* pTarget;
        int nMethod;
    } refused[] = {
        {"by program", &site.Bar(), ZUDP_DM_RESTORE},
        {"no target", nullptr, ZUDP_DM_MOUSE},
        {"not an Outlook bar", &plainBar, ZUDP_DM_MOUSE},
        {"nothing remembered", nullptr, ZUDP_DM_DBLCLICK},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(page.DockToTarget(c.pTarget, nullptr, c.nMethod)) << c.what;
        // The count shows that a refused docking leaves the bar as it was, so the docking that
        // succeeds below still starts from two tabs.
        EXPECT_EQ(2, site.Wnd().GetTabCount()) << c.what;
    }

    ASSERT_TRUE(page.DockToTarget(&site.Bar(), nullptr, ZUDP_DM_MOUSE));
    EXPECT_EQ((std::vector<CString>{"Page 1", "Page 2", "Mail"}), OutlookPageTabLabels(site.Wnd()));
    // Tab indexes count from 0, so 2 is the last of the three: the new page is appended and made
    // active.
    EXPECT_EQ(2, site.Wnd().GetActiveTabIndex());
    EXPECT_EQ(&page, site.Bar().GetTabPane(2, TRUE));
}

TEST(OutlookPageDockingTest, AMouseFloatWaitsUntilTheCursorLeavesTheBarThenTheBarIsTheDropTarget)
{
    CZUDPOutlookBarPane page;
    trovtest::OutlookBarSite site;
    ASSERT_TRUE(site.Make(FALSE, 1, CRect(0, 0, 200, 400)));
    ASSERT_TRUE(page.CreatePage(&site.Bar(), WS_CHILD | CBRS_ALIGN_LEFT, kPageId, 0));
    page.SetWindowText("Notes");

    CRect rectFloat(0, 0, 100, 100);
    // The bar spans 200 x 400 from the origin, so this point is on it, and x = 500 further down is
    // beyond its right edge.
    site.cursor = CPoint(100, 200); // on the bar
    EXPECT_FALSE(page.AllowFloating(rectFloat, ZUDP_DM_MOUSE));
    EXPECT_TRUE(page.AllowFloating(rectFloat, ZUDP_DM_RESTORE)) << "only a mouse float waits";
    // The float that was held back must not count as one: the bar is remembered only when the page
    // really leaves it.
    EXPECT_FALSE(page.DockToTarget(nullptr, nullptr, ZUDP_DM_DBLCLICK)) << "no bar remembered yet";

    site.cursor = CPoint(500, 200); // beyond the bar
    // Letting the page go also makes it remember the bar, which is why the double click below can
    // dock it without naming a target.
    EXPECT_TRUE(page.AllowFloating(rectFloat, ZUDP_DM_MOUSE));
    ASSERT_TRUE(page.DockToTarget(nullptr, nullptr, ZUDP_DM_DBLCLICK));
    EXPECT_EQ((std::vector<CString>{"Page 1", "Notes"}), OutlookPageTabLabels(site.Wnd()));
}

// --- a held scroll button, through the application's loop ---------------------

// The page sits in an Outlook bar of the program's main window, whose idle
// update runs between the steps.  The person holds the down scroll button
// (a posted move and press with the cursor on it); the system's timer
// messages are the page's timer steps (the timer is a seam that records
// what the page asked for).
TEST(OutlookPageLoopTest, AHeldScrollButtonScrollsAtOnceThenEachTimerStepAcrossIdlePassesUntilTheLastButton)
{
    trovtest::InitFrameworkForTests();
    // This test has no fixture to empty the strip for it, so it does so itself here and again at
    // its end.
    CZUDPOutlookBarPane::ResetSharedImages();
    CZUDPOutlookBarPane page; // outlives the site, whose frame takes the page's window with it
    trovtest::OutlookBarSite site;
    ASSERT_TRUE(site.Make(FALSE, 0, CRect(0, 0, 200, 400)));
    ASSERT_TRUE(page.CreatePage(&site.Bar(), WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, kPageId, 0));
    ASSERT_GE(site.Wnd().AppendTab(&page, "Mail", -1, TRUE), 0);
    // Twenty buttons with 32 pixel images need at least 640 pixels, more than the 400 of the bar,
    // so the page has to scroll.
    for (int i = 0; i < 20; ++i) {
        HBITMAP hBitmap = MakeSolidBitmap(32, 32, RGB(0, 0, 200));
        const int iImage = page.AddBitmapImage(hBitmap);
        ::DeleteObject(hBitmap);
        ASSERT_TRUE(page.AddImageButton(iImage, "Item", kFirstCommand + UINT(i)));
    }

    // Holds the timers that are running now, not a history as in the fixture: a start adds or
    // replaces the entry and a stop removes it.
    std::map<UINT_PTR, UINT> running; // the page's timers: id -> period
    ScopedSeam<UINT_PTR(HWND, UINT_PTR, UINT, TIMERPROC)> setTimer{
        g_frameworkSeams.setTimer, [&](HWND hWnd, UINT_PTR nID, UINT nElapse, TIMERPROC pfn) -> UINT_PTR {
            // Only the page's timers are held back. Those of other windows go to the real
            // function, so the rest of the program works as usual.
            if (hWnd != page.GetSafeHwnd())
                return g_frameworkSeams.setTimer.Real(hWnd, nID, nElapse, pfn);
            running[nID] = nElapse;
            return nID;
        }};
    ScopedSeam<BOOL(HWND, UINT_PTR)> killTimer{g_frameworkSeams.killTimer, [&](HWND hWnd, UINT_PTR nID) {
                                                   if (hWnd != page.GetSafeHwnd())
                                                       return g_frameworkSeams.killTimer.Real(hWnd, nID);
                                                   running.erase(nID);
                                                   return TRUE;
                                               }};
    CZUDPButton& down = page.GetScrollDownButton();
    const UINT_PTR nTimer = CZUDPOutlookBarPane::kScrollDownTimer;
    // Posts to the button so that the message passes through the application's loop. The message
    // carries client coordinates while the cursor seam needs screen ones, so the same point is
    // converted and both agree.
    auto postToDown = [&](UINT message, WPARAM wParam) {
        CRect rect;
        down.GetClientRect(&rect);
        const CPoint pt = rect.CenterPoint();
        CPoint ptScreen = pt;
        down.ClientToScreen(&ptScreen);
        site.cursor = ptScreen;
        ::PostMessageA(down.GetSafeHwnd(), message, wParam, MAKELPARAM(pt.x, pt.y));
    };

    trovtest::CScriptedApp app;
    std::vector<trovtest::CScriptedApp::Step> steps;
    int nFirstBefore = 0;
    // The steps capture the locals by reference. They are run by RunScript before this function
    // returns, so everything they refer to is still there.
    steps.push_back([&] {
        app.Check(trovtest::OutlookBarSite::Shown(&down) && down.IsWindowEnabled(),
                  "the down scroll button is shown and enabled after an idle pass");
        app.Check(page.GetFirstVisibleButton() == 0, "the page starts at its first button");
        postToDown(WM_MOUSEMOVE, 0);
        postToDown(WM_LBUTTONDOWN, MK_LBUTTON);
    });
    steps.push_back([&] {
        app.Check(page.GetFirstVisibleButton() == 1,
                  "the press scrolled to button " + std::to_string(page.GetFirstVisibleButton()) + ", not 1");
        // By the time this step runs the posted press has been handled: it has scrolled once and
        // left the timer running with its period of 200 ms.
        app.Check(running.count(nTimer) == 1 && running[nTimer] == 200, "the press started no 200 ms step timer");
        nFirstBefore = page.GetFirstVisibleButton();
        ::PostMessageA(page.GetSafeHwnd(), WM_TIMER, nTimer, 0);
    });
    // One button a step, across the idle passes between the steps, until
    // the last button is reached; there the timer stops.
    bool bAtEnd = false;
    for (int nStep = 1; nStep <= 20; ++nStep) {
        // The step number is captured by value, as the loop has long finished when the steps run;
        // the rest is shared state that one step hands to the next.
        steps.push_back([&, nStep] {
            app.Check(down.IsWindowEnabled(), "an idle pass disabled the held scroll button");
            // Twenty steps are more than the page can scroll, so the ones left over land here and
            // check that nothing moves and the timer stays stopped.
            if (bAtEnd) {
                app.Check(page.GetFirstVisibleButton() == nFirstBefore, "a step past the last button scrolled");
                app.Check(running.count(nTimer) == 0, "the step timer runs on past the last button");
                return;
            }
            app.Check(page.GetFirstVisibleButton() == nFirstBefore + 1,
                      "timer step " + std::to_string(nStep) + " scrolled to button " +
                          std::to_string(page.GetFirstVisibleButton()) + ", not " + std::to_string(nFirstBefore + 1));
            nFirstBefore = page.GetFirstVisibleButton();
            bAtEnd = !page.CanScrollDown();
            // The next tick is posted only while the page has its timer running, as the system
            // would do. If it still runs at the last button, one more tick follows, and the next
            // step checks that it stopped without scrolling.
            if (running.count(nTimer) == 1)
                ::PostMessageA(page.GetSafeHwnd(), WM_TIMER, nTimer, 0);
        });
    }
    steps.push_back([&] {
        // Stopping after one or two buttons would mean the hold broke off early, so the end must
        // be reached and lie beyond button 2.
        app.Check(bAtEnd && nFirstBefore > 2, "the held button stopped at button " + std::to_string(nFirstBefore) +
                                                  " of " + std::to_string(page.GetCount()) +
                                                  (page.CanScrollDown() ? ", before the last one" : ""));
        postToDown(WM_LBUTTONUP, 0);
    });
    steps.push_back([&] {
        // The scroll timers, that is: the bar's own timers (a tip's, the
        // hot button's) come and go with the mouse as on any toolbar.
        app.Check(running.count(nTimer) == 0 && running.count(CZUDPOutlookBarPane::kScrollUpTimer) == 0,
                  "a scroll timer of the page runs on after the release");
        // A step that comes late scrolls nothing.
        nFirstBefore = page.GetFirstVisibleButton();
        ::PostMessageA(page.GetSafeHwnd(), WM_TIMER, nTimer, 0);
    });
    // The late tick was posted by the step before, so its effect can be judged only here, once the
    // loop has delivered it.
    steps.push_back([&] { app.Check(page.GetFirstVisibleButton() == nFirstBefore, "a late step scrolled the page"); });

    // The checks inside the steps are collected as texts and reported together, so one failing
    // step does not hide what the later ones found.
    const std::vector<std::string> failures = app.RunScript(&site.Frame(), steps);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    CZUDPOutlookBarPane::ResetSharedImages();
}

} // namespace
