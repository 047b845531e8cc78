// The task pane: layout of captions, tasks, separators and window tasks
// (heights from the measured fonts), collapsed and bottom-aligned groups,
// the scroll range and scroll buttons, wheel and scroll-bar messages, the
// mouse (hot tasks, the idle prompt, clicks posting commands, caption
// clicks collapsing with an animation driven by the clock), removal of
// what the mouse or the animation holds, and the accessibility focus of a
// pressed task.
#include "tests/common/DrawingTest.h"
#include "tests/ui/ribbon/TasksPaneTestFixture.h"

#include "framework/ScopedValue.h"
#include "ui/foundation/ZUDPMenuGlyphs.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/ribbon/ZUDPToolBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using trovtest::TasksPaneFixture;

CZUDPVisualManager* Manager() { return CZUDPVisualManager::GetActiveManager(); }

// The heights the layout works with, measured in the fonts it uses.
struct TaskPaneHeights {
    int caption;   // a caption in the global bold font plus the vertical text offset, at least the metric
    int task;      // a text task in the global underline font
    int row;       // the scrolling unit: the pane's bold font
};

TaskPaneHeights Measure(CZUDPTasksPane& pane)
{
    TaskPaneHeights h;
    h.caption = std::max(Manager()->m_tasksPaneGroupCaptionHeight,
                         TasksPaneFixture::TextHeight((HFONT)g_uiEnvironment.m_fontBold.GetSafeHandle()) +
                             Manager()->m_tasksPaneGroupCaptionVertOffset);
    HDC hdc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(hdc, g_uiEnvironment.m_fontUnderline.GetSafeHandle());
    SIZE size = {};
    ::GetTextExtentPoint32A(hdc, "Task", 4, &size);
    ::SelectObject(hdc, old);
    ::ReleaseDC(nullptr, hdc);
    h.task = size.cy;
    h.row = TasksPaneFixture::TextHeight((HFONT)pane.GetBoldFont()->GetSafeHandle());
    return h;
}

class TasksPaneTest : public TasksPaneFixture {
protected:
    int margin() const { return Manager()->m_tasksPaneVertMargin; }
    int hmargin() const { return Manager()->m_tasksPaneHorzMargin; }
    int indent() const { return Manager()->m_tasksPaneTasksHorzOffset; }
    int gap() const { return Manager()->m_tasksPaneTasksIconVertOffset; }
    int groupGap() const { return Manager()->m_tasksPaneGroupVertOffset; }
    CPoint Centre(const CRect& rect) const { return rect.CenterPoint(); }
    // A pane of groups of tasks with command ids from 100.
    void Fill(int nGroups, int nTasks, BOOL bScrollButtons = TRUE)
    {
        pane->EnableScrollButtons(bScrollButtons);
        UINT id = 100;
        for (int g = 0; g < nGroups; ++g) {
            const int n = pane->AddGroup(("Group " + std::to_string(g)).c_str());
            for (int t = 0; t < nTasks; ++t)
                pane->AddTask(n, ("Task " + std::to_string(t)).c_str(), -1, id++);
        }
        pane->RecalcLayout(TRUE);
    }
};

// ---------------------------------------------------------------------------
// Layout

TEST_F(TasksPaneTest, CaptionsAndTextTasksStackFromTheMargins)
{
    Make();
    pane->EnableScrollButtons(FALSE);
    const int g0 = pane->AddGroup("First");
    pane->AddTask(g0, "Task", -1, 100);
    pane->AddTask(g0, "Task", -1, 101);
    const int g1 = pane->AddGroup("");  // no caption bar
    pane->AddTask(g1, "Task", -1, 102);
    pane->RecalcLayout(FALSE);
    const TaskPaneHeights h = Measure(*pane);
    CRect client;
    pane->GetClientRect(&client);

    CZUDPTasksPaneGroup* pFirst = pane->GetGroup(g0);
    EXPECT_EQ(CRect(hmargin(), margin(), client.right - hmargin(), margin() + h.caption), pFirst->m_rectCaption);
    int y = margin() + h.caption + gap();
    const CRect task0 = pane->GetTask(g0, 0)->m_rect;
    EXPECT_EQ(CRect(hmargin() + indent(), y, client.right - hmargin() - indent(), y + h.task), task0);
    y += h.task + gap();
    EXPECT_EQ(y, pane->GetTask(g0, 1)->m_rect.top);
    y += h.task + gap();
    EXPECT_EQ(CRect(hmargin(), margin() + h.caption, client.right - hmargin(), y), pFirst->m_rect);

    // A group without a caption starts its tasks right after the gap.
    y += groupGap();
    CZUDPTasksPaneGroup* pSecond = pane->GetGroup(g1);
    EXPECT_EQ(0, pSecond->m_rectCaption.Height());
    EXPECT_EQ(y + gap(), pane->GetTask(g1, 0)->m_rect.top);
    // The needed height ends one group gap earlier, plus the margin.
    const int yEnd = y + gap() + h.task + gap();
    EXPECT_EQ(yEnd + margin(), pane->RecalcTasksLayout(TRUE));
}

TEST_F(TasksPaneTest, SeparatorsWindowTasksAndCollapsedGroups)
{
    Make();
    pane->EnableScrollButtons(FALSE);
    CStatic child;
    ASSERT_TRUE(child.Create("child", WS_CHILD, CRect(0, 0, 10, 10), pane, 77));
    const int g = pane->AddGroup("Group");
    pane->AddSeparator(g);
    pane->AddWindow(g, child.GetSafeHwnd(), 40);
    pane->AddTask(g, "Task", -1, 100);
    pane->RecalcLayout(FALSE);
    CRect client;
    pane->GetClientRect(&client);

    const CRect sep = pane->GetTask(g, 0)->m_rect;
    EXPECT_GE(sep.Height(), 10);
    // With the metrics, a window task is indented like a text task and
    // spaced by the gap between tasks.
    const CRect wnd = pane->GetTask(g, 1)->m_rect;
    EXPECT_EQ(hmargin() + indent(), wnd.left);
    EXPECT_EQ(sep.bottom + gap(), wnd.top);
    EXPECT_EQ(40, wnd.Height());
    EXPECT_TRUE(child.IsWindowVisible());
    CRect placed;
    child.GetWindowRect(&placed);
    pane->ScreenToClient(&placed);
    EXPECT_EQ(wnd, placed);
    // Without them, by the pane's window-task margins (1, 1).
    pane->SetWindowTasksUseMetrics(FALSE);
    pane->RecalcLayout(FALSE);
    EXPECT_EQ(hmargin() + 1, pane->GetTask(g, 1)->m_rect.left);
    EXPECT_EQ(client.right - hmargin() - 1, pane->GetTask(g, 1)->m_rect.right);

    // Collapsed: an empty interior below the caption, empty text tasks, the
    // window hidden.
    pane->EnableAnimation(FALSE);
    pane->CollapseGroup(g, TRUE);
    CZUDPTasksPaneGroup* pGroup = pane->GetGroup(g);
    EXPECT_EQ(pGroup->m_rectCaption.bottom, pGroup->m_rect.top);
    EXPECT_EQ(0, pGroup->m_rect.Height());
    EXPECT_TRUE(pane->GetTask(g, 2)->m_rect.IsRectEmpty());
    EXPECT_FALSE(child.IsWindowVisible());
    child.DestroyWindow();
}

TEST_F(TasksPaneTest, WrappedTextsTakeSeveralLinesAndIconsPushCaptionsDown)
{
    Make(nullptr, CSize(160, 320));
    pane->EnableScrollButtons(FALSE);
    const int g = pane->AddGroup("Group");
    const char* longText = "a long task text that cannot fit on one line of a narrow pane";
    pane->AddTask(g, longText, -1, 100);
    pane->AddTask(g, longText, -1, 0);  // a label
    pane->RecalcLayout(FALSE);
    const TaskPaneHeights h = Measure(*pane);
    struct Case {
        BOOL wrapTasks, wrapLabels;
        bool linkWraps, labelWraps;
    } cases[] = {{FALSE, FALSE, false, false}, {TRUE, FALSE, true, false}, {FALSE, TRUE, false, true}};
    for (const Case& c : cases) {
        pane->EnableWrapping(c.wrapTasks, c.wrapLabels);
        pane->RecalcLayout(FALSE);
        EXPECT_EQ(c.linkWraps, pane->GetTask(g, 0)->m_rect.Height() > h.task) << c.wrapTasks;
        EXPECT_EQ(c.labelWraps, pane->GetTask(g, 1)->m_rect.Height() > h.task) << c.wrapLabels;
    }

    // An icon taller than the caption moves the caption down by the
    // difference.
    const int captionTop = pane->GetGroup(g)->m_rectCaption.top;
    HICON hIcon = (HICON)::LoadImageA(nullptr, MAKEINTRESOURCEA(32512), IMAGE_ICON, 48, 48, LR_SHARED);
    ASSERT_NE(nullptr, hIcon);
    pane->RemoveAllGroups();
    const int g2 = pane->AddGroup(0, "Group", FALSE, FALSE, hIcon);
    pane->RecalcLayout(FALSE);
    ASSERT_EQ(48, pane->GetGroup(g2)->m_sizeIcon.cy);
    EXPECT_EQ(captionTop + 48 - h.caption, pane->GetGroup(g2)->m_rectCaption.top);
}

TEST_F(TasksPaneTest, ABottomAlignedLastGroupSitsAtTheBottomOnlyWhileNothingScrolls)
{
    Make(nullptr, CSize(220, 400));
    pane->EnableScrollButtons(FALSE);
    pane->AddGroup("Top");
    const int g = pane->AddGroup(0, "Bottom", TRUE);
    pane->AddTask(g, "Task", -1, 100);
    pane->RecalcLayout(FALSE);
    CRect client;
    pane->GetClientRect(&client);
    EXPECT_EQ(client.bottom - margin(), pane->GetGroup(g)->m_rect.bottom);
    EXPECT_EQ(pane->GetGroup(g)->m_rect.top, pane->GetGroup(g)->m_rectCaption.bottom);

    // Enough tasks to scroll: the group follows the others.
    for (int i = 0; i < 40; ++i)
        pane->AddTask(g, "Task", -1, 200 + i);
    pane->RecalcLayout(FALSE);
    ASSERT_GT(pane->GetScrollMaximum(), 0);
    EXPECT_EQ(pane->GetGroup(0)->m_rect.bottom + groupGap(), pane->GetGroup(g)->m_rectCaption.top);
}

TEST_F(TasksPaneTest, EmptyPageHasNoHeightAndNoScrolling)
{
    Make();
    EXPECT_EQ(0, pane->RecalcTasksLayout(TRUE));
    EXPECT_EQ(0, pane->GetScrollMaximum());
    EXPECT_EQ(0, pane->GetPageRows());
}

// ---------------------------------------------------------------------------
// Scrolling

// The scroll range in rows: page rows = available / row − 1, never below
// 0 (an area lower than one row let the position run past the end);
// maximum = needed / row − 1.
TEST_F(TasksPaneTest, ScrollRangeAndPageRowsFollowTheAreaInRows)
{
    struct Case {
        int clientHeight;
    } cases[] = {{300}, {120}, {8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clientHeight);
        Make(nullptr, CSize(220, c.clientHeight));
        Fill(4, 6, FALSE);
        const TaskPaneHeights h = Measure(*pane);
        ASSERT_EQ(h.row, pane->GetRowHeight());
        CRect client;
        pane->GetClientRect(&client);
        const int needed = pane->RecalcTasksLayout(TRUE);
        EXPECT_EQ(std::max(client.Height() / h.row - 1, 0), pane->GetPageRows());
        EXPECT_EQ(needed / h.row - 1, pane->GetScrollMaximum());
        // Scrolled to the bottom and beyond: clamped to maximum − page + 1.
        pane->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        pane->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        EXPECT_EQ(pane->GetScrollMaximum() - pane->GetPageRows() + 1, pane->GetScrollPosition());
        EXPECT_LE(pane->GetScrollPosition(), pane->GetScrollMaximum() + 1);
        pane->DestroyWindow();
        delete pane;
        pane = nullptr;
    }
}

TEST_F(TasksPaneTest, ScrollBarCodesMoveAndClampThePosition)
{
    Make(nullptr, CSize(220, 150));
    Fill(4, 6, FALSE);
    const int last = pane->GetScrollMaximum() - pane->GetPageRows() + 1;
    ASSERT_GT(last, 3);
    struct Case {
        UINT code;
        UINT pos;
        int from, expected;
    } cases[] = {
        {SB_LINEDOWN, 0, 0, 1},  {SB_LINEUP, 0, 1, 0},   {SB_LINEUP, 0, 0, 0},
        {SB_PAGEDOWN, 0, 0, pane->GetPageRows()}, {SB_PAGEUP, 0, 1, 0}, {SB_TOP, 0, 3, 0},
        {SB_BOTTOM, 0, 0, last}, {SB_THUMBTRACK, 2, 0, 2}, {SB_THUMBPOSITION, 999, 0, last},
        {SB_ENDSCROLL, 0, 2, 2}, // codes above 7 are ignored
    };
    for (const auto& c : cases) {
        pane->SendMessage(WM_VSCROLL, SB_TOP, 0);
        for (int i = 0; i < c.from; ++i)
            pane->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        pane->SendMessage(WM_VSCROLL, MAKEWPARAM(c.code, c.pos), 0);
        EXPECT_EQ(c.expected, pane->GetScrollPosition()) << "code " << c.code;
    }
}

TEST_F(TasksPaneTest, WheelScrollsALinePerStartedNotch)
{
    Make(nullptr, CSize(220, 150));
    Fill(4, 6);
    struct Case {
        short delta;
        int lines;
    } cases[] = {{-240, 2}, {-60, 1}, {-120, 1}, {-121, 2}, {240, -2}};
    for (const Case& c : cases) {
        pane->SendMessage(WM_VSCROLL, SB_TOP, 0);
        pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3), 0);
        pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)c.delta), 0);
        EXPECT_EQ(3 + c.lines, pane->GetScrollPosition()) << c.delta;
    }
}

// With scroll buttons: the up button shows once scrolled; at the end the
// down button goes and the tasks area grows by its height + 1.
TEST_F(TasksPaneTest, ScrollButtonsComeAndGoWithThePosition)
{
    Make(nullptr, CSize(220, 150));
    Fill(4, 6, TRUE);
    const int button = GetMenuGlyphSize().cy + 2;
    EXPECT_EQ(button, pane->GetScrollButtonHeight());
    EXPECT_TRUE(pane->GetScrollUpRect().IsRectEmpty());
    ASSERT_FALSE(pane->GetScrollDownRect().IsRectEmpty());
    EXPECT_EQ(button, pane->GetScrollDownRect().Height());
    EXPECT_FALSE(pane->GetScrollBarCtrl(SB_VERT)->IsWindowVisible());
    const int areaBottom = pane->GetTasksArea().bottom;
    EXPECT_EQ(pane->GetScrollDownRect().top - 1, areaBottom);

    pane->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_FALSE(pane->GetScrollUpRect().IsRectEmpty());
    EXPECT_EQ(pane->GetScrollUpRect().bottom, pane->GetTasksArea().top);

    pane->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_TRUE(pane->GetScrollDownRect().IsRectEmpty());
    EXPECT_EQ(areaBottom + button + 1, pane->GetTasksArea().bottom);

    // Timer 5 repeats while the cursor rests on a button.
    pane->SendMessage(WM_VSCROLL, SB_TOP, 0);
    const CPoint down = pane->GetScrollDownRect().CenterPoint();
    MoveTo(down);
    EXPECT_EQ(1, pane->GetScrollButtonState());
    EXPECT_TRUE(TimerRunning(CZUDPTasksPane::kScrollTimer));
    Timer(CZUDPTasksPane::kScrollTimer);
    Timer(CZUDPTasksPane::kScrollTimer);
    EXPECT_EQ(2, pane->GetScrollPosition());
    cursor = CPoint(-500, -500);
    Timer(CZUDPTasksPane::kScrollTimer);
    EXPECT_EQ(0, pane->GetScrollButtonState());
    EXPECT_FALSE(TimerRunning(CZUDPTasksPane::kScrollTimer));
    EXPECT_EQ(2, pane->GetScrollPosition());
}

TEST_F(TasksPaneTest, WithoutScrollButtonsTheScrollBarTakesTheRightEdge)
{
    Make(nullptr, CSize(220, 150));
    Fill(4, 6, FALSE);
    CScrollBar* pBar = pane->GetScrollBarCtrl(SB_VERT);
    ASSERT_NE(nullptr, pBar);
    EXPECT_TRUE(pBar->IsWindowVisible());
    CRect client;
    pane->GetClientRect(&client);
    EXPECT_EQ(client.right - ::GetSystemMetrics(SM_CXVSCROLL), pane->GetTasksArea().right);
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    pBar->GetScrollInfo(&si);
    EXPECT_EQ(pane->GetScrollMaximum(), si.nMax);
    EXPECT_EQ(UINT(pane->GetPageRows()), si.nPage);
}

// ---------------------------------------------------------------------------
// Mouse

TEST_F(TasksPaneTest, HotTasksPromptsAndClicks)
{
    Make();
    const int g = pane->AddGroup("Group");
    pane->AddTask(g, "Link", -1, 100, (DWORD_PTR)0x123456789ABCull);
    pane->AddTask(g, "Label", -1, 0);
    pane->AddTask(g, "Disabled", -1, 101);
    pane->EnableTask(g, 2, FALSE);
    pane->RecalcLayout(FALSE);

    // A label (command 0) is never hit.
    EXPECT_EQ(nullptr, pane->TaskHitTest(pane->GetTask(g, 1)->m_rect.CenterPoint()));
    // A disabled task shows the idle prompt and is not hot.
    MoveTo(pane->GetTask(g, 2)->m_rect.CenterPoint());
    EXPECT_EQ(nullptr, pane->GetHotTask());
    ASSERT_FALSE(site.prompts.empty());
    EXPECT_EQ(WPARAM(0xE001), site.prompts.back());
    // A link becomes hot and shows its command's prompt.
    MoveTo(pane->GetTask(g, 0)->m_rect.CenterPoint());
    EXPECT_EQ(pane->GetTask(g, 0), pane->GetHotTask());
    EXPECT_EQ(WPARAM(100), site.prompts.back());
    EXPECT_EQ(pane->GetSafeHwnd(), ::GetCapture());
    // Away from everything: nothing hot, the capture goes, the idle prompt.
    MoveTo(CPoint(1, 1));
    EXPECT_EQ(nullptr, pane->GetHotTask());
    EXPECT_NE(pane->GetSafeHwnd(), ::GetCapture());
    EXPECT_EQ(WPARAM(0xE001), site.prompts.back());

    // A click posts the command to the owner.
    Click(pane->GetTask(g, 0)->m_rect.CenterPoint());
    Pump();
    ASSERT_EQ(1u, site.commands.size());
    EXPECT_EQ(WPARAM(100), site.commands[0].wParam);
    EXPECT_EQ(nullptr, pane->GetPressedTask());
    // A press on one task and a release on another clicks nothing.
    Press(pane->GetTask(g, 0)->m_rect.CenterPoint());
    Release(pane->GetTask(g, 1)->m_rect.CenterPoint());
    Pump();
    EXPECT_EQ(1u, site.commands.size());
}

// The user data goes to OnClickTask whole, pointer-sized.
TEST_F(TasksPaneTest, ClickHandsOnPointerSizedUserData)
{
    struct Pane : public CZUDPTasksPane {
        std::vector<DWORD_PTR> data;
        std::vector<std::pair<int, int>> where;
        void OnClickTask(int g, int t, UINT id, DWORD_PTR d) override
        {
            data.push_back(d);
            where.push_back({g, t});
            CZUDPTasksPane::OnClickTask(g, t, id, d);
        }
    };
    auto* p = new Pane;
    Make(p);
    p->AddGroup("First");
    const int g = p->AddGroup("Second");
    p->AddTask(g, "Label", -1, 0);
    p->AddTask(g, "Link", -1, 100, (DWORD_PTR)0x123456789ABCull);
    p->RecalcLayout(FALSE);
    Click(p->GetTask(g, 1)->m_rect.CenterPoint());
    ASSERT_EQ(1u, p->data.size());
    EXPECT_EQ((DWORD_PTR)0x123456789ABCull, p->data[0]);
    EXPECT_EQ(std::make_pair(1, 1), p->where[0]);
}

TEST_F(TasksPaneTest, CaptionClickCollapsesInStepsOfTheClock)
{
    Make();
    pane->EnableScrollButtons(FALSE);
    const int g = pane->AddGroup("Group");
    for (int i = 0; i < 6; ++i)
        pane->AddTask(g, "Task", -1, 100 + i);
    pane->EnableAnimation(TRUE);
    pane->RecalcLayout(FALSE);
    CZUDPTasksPaneGroup* pGroup = pane->GetGroup(g);
    const int interior = pGroup->m_rect.Height();
    const int row = pane->GetRowHeight();

    Click(pGroup->m_rectCaption.CenterPoint());
    EXPECT_TRUE(pGroup->m_bIsCollapsed);
    EXPECT_EQ(pGroup, pane->GetAnimatedGroup());
    EXPECT_EQ(interior, pane->GetAnimatedHeight());
    EXPECT_TRUE(TimerRunning(CZUDPTasksPane::kAnimationTimer));
    // Still drawn open while it shrinks.
    EXPECT_GT(pGroup->m_rect.Height(), 0);

    // 60 ms: two ticks of 30 ms, fewer than 10 rows: two rows.
    now += 60;
    Timer(CZUDPTasksPane::kAnimationTimer);
    EXPECT_EQ(interior - 2 * row, pane->GetAnimatedHeight());
    // No time passed: no step.
    Timer(CZUDPTasksPane::kAnimationTimer);
    EXPECT_EQ(interior - 2 * row, pane->GetAnimatedHeight());
    // Until the height falls below 0; then it ends and the timer goes.
    for (int i = 0; i < 50 && pane->GetAnimatedGroup() != nullptr; ++i) {
        now += 30;
        Timer(CZUDPTasksPane::kAnimationTimer);
    }
    EXPECT_EQ(nullptr, pane->GetAnimatedGroup());
    EXPECT_FALSE(TimerRunning(CZUDPTasksPane::kAnimationTimer));
    EXPECT_EQ(0, pGroup->m_rect.Height());
}

TEST_F(TasksPaneTest, OverARemoteSessionACaptionClickCollapsesAtOnce)
{
    ScopedValue<BOOL> remote(g_uiEnvironment.m_isRemoteSession, TRUE);
    Make();
    const int g = pane->AddGroup("Group");
    pane->AddTask(g, "Task", -1, 100);
    pane->RecalcLayout(FALSE);
    EXPECT_FALSE(pane->IsAnimationEnabled());
    Click(pane->GetGroup(g)->m_rectCaption.CenterPoint());
    EXPECT_TRUE(pane->GetGroup(g)->m_bIsCollapsed);
    EXPECT_EQ(nullptr, pane->GetAnimatedGroup());
    EXPECT_EQ(0, pane->GetGroup(g)->m_rect.Height());
}

// Each pane steps by its own clock sample: a second pane's step does not
// renew the first one's.
TEST_F(TasksPaneTest, TwoPanesAnimatingAtOnceStepByTheirOwnClock)
{
    Make();
    CZUDPTasksPane* first = pane;
    auto* second = new CZUDPTasksPane;
    ASSERT_TRUE(second->CreateBarEx(0, "Second", &site, CRect(300, 10, 520, 330), FALSE, 4101,
                                    WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F));
    for (CZUDPTasksPane* p : {first, second}) {
        const int g = p->AddGroup("Group");
        for (int i = 0; i < 6; ++i)
            p->AddTask(g, "Task", -1, 100 + i);
        p->EnableAnimation(TRUE);
        p->RecalcLayout(FALSE);
    }
    const int row = first->GetRowHeight();
    const int interior = first->GetGroup(0)->m_rect.Height();
    Click(first->GetGroup(0)->m_rectCaption.CenterPoint());
    now += 30;
    pane = second;
    Click(second->GetGroup(0)->m_rectCaption.CenterPoint());
    // The first pane's sample is 30 ms old, 60 ms after 30 more.
    now += 30;
    pane = first;
    Timer(CZUDPTasksPane::kAnimationTimer);
    EXPECT_EQ(interior - 2 * row, first->GetAnimatedHeight());
    pane = second;
    Timer(CZUDPTasksPane::kAnimationTimer);
    EXPECT_EQ(interior - 1 * row, second->GetAnimatedHeight());
    pane = first;
    second->DestroyWindow();
    delete second;
}

// ---------------------------------------------------------------------------
// Removal while hot, pressed or animating: every reference goes, and the
// timer and a repaint afterwards touch nothing freed (the heap checks
// overwrite freed blocks).

TEST_F(TasksPaneTest, RemovingWhatTheMouseOrTheAnimationHoldsClearsEveryReference)
{
    enum Holder { kHotTask, kPressedTask, kHotCaption, kPressedCaption, kAnimated };
    enum Removal { kRemoveTask, kRemoveGroup, kRemoveAllGroups, kRemoveAllTasks, kSwitchPage };
    const Holder holders[] = {kHotTask, kPressedTask, kHotCaption, kPressedCaption, kAnimated};
    const Removal removals[] = {kRemoveTask, kRemoveGroup, kRemoveAllGroups, kRemoveAllTasks, kSwitchPage};
    for (Holder holder : holders) {
        for (Removal removal : removals) {
            const bool isCaption = holder == kHotCaption || holder == kPressedCaption || holder == kAnimated;
            if (removal == kRemoveTask && isCaption)
                continue;  // a task's removal leaves its group's caption
            if (removal == kRemoveAllTasks && isCaption && holder != kAnimated)
                continue;
            SCOPED_TRACE(testing::Message() << "holder " << holder << " removal " << removal);
            Make();
            pane->AddPage("Other");
            const int g = pane->AddGroup("Group");
            for (int i = 0; i < 4; ++i)
                pane->AddTask(g, "Task", -1, 100 + i);
            pane->EnableAnimation(TRUE);
            pane->RecalcLayout(FALSE);
            const CPoint task = pane->GetTask(g, 1)->m_rect.CenterPoint();
            const CPoint caption = pane->GetGroup(g)->m_rectCaption.CenterPoint();
            switch (holder) {
            case kHotTask:
                MoveTo(task);
                ASSERT_NE(nullptr, pane->GetHotTask());
                break;
            case kPressedTask:
                Press(task);
                ASSERT_NE(nullptr, pane->GetPressedTask());
                break;
            case kHotCaption:
                MoveTo(caption);
                ASSERT_NE(nullptr, pane->GetHotCaption());
                break;
            case kPressedCaption:
                Press(caption);
                ASSERT_NE(nullptr, pane->GetPressedCaption());
                break;
            case kAnimated:
                Click(caption);
                ASSERT_NE(nullptr, pane->GetAnimatedGroup());
                break;
            }
            switch (removal) {
            case kRemoveTask:
                pane->RemoveTask(g, 1);
                break;
            case kRemoveGroup:
                pane->RemoveGroup(g);
                break;
            case kRemoveAllGroups:
                pane->RemoveAllGroups();
                break;
            case kRemoveAllTasks:
                pane->RemoveAllTasks(g);
                break;
            case kSwitchPage:
                pane->SetActivePage(1);
                break;
            }
            if (removal != kRemoveAllTasks || holder != kAnimated) {
                EXPECT_EQ(nullptr, pane->GetHotTask());
                EXPECT_EQ(nullptr, pane->GetPressedTask());
            }
            if (removal == kRemoveGroup || removal == kRemoveAllGroups || removal == kSwitchPage) {
                EXPECT_EQ(nullptr, pane->GetHotCaption());
                EXPECT_EQ(nullptr, pane->GetPressedCaption());
            }
            if (removal == kRemoveGroup || removal == kRemoveAllGroups) {
                EXPECT_EQ(nullptr, pane->GetAnimatedGroup());
            }
            // What follows must not reach a freed group or task.
            now += 30;
            Timer(CZUDPTasksPane::kAnimationTimer);
            MoveTo(task);
            Release(task);
            pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            pane->SendMessage(WM_CANCELMODE);
            pane->DestroyWindow();
            delete pane;
            pane = nullptr;
        }
    }
}

// A pressed task raises the focus event with its child index.
TEST_F(TasksPaneTest, PressedTaskAnnouncesItsChildIndex)
{
    ScopedValue<BOOL> accessibility(g_uiEnvironment.m_accessibility, TRUE);
    std::vector<LONG> children;
    ScopedValue<CZUDPUIEnvironment::NotifyWinEventFn> notifyWinEvent(g_uiEnvironment.m_notifyWinEvent);
    static std::vector<LONG>* s_children = nullptr;
    s_children = &children;
    g_uiEnvironment.m_notifyWinEvent = [](DWORD event, HWND, LONG, LONG child) {
        if (event == EVENT_OBJECT_FOCUS)
            s_children->push_back(child);
    };
    // The site left of and above the primary screen: negative screen points.
    site.SetWindowPos(nullptr, -900, -700, 700, 600, SWP_NOZORDER);
    Make();
    const int g = pane->AddGroup("Group");      // child 1: the caption
    pane->AddTask(g, "One", -1, 100);           // child 2
    pane->AddTask(g, "Two", -1, 101);           // child 3
    pane->RecalcLayout(FALSE);
    Press(pane->GetTask(g, 1)->m_rect.CenterPoint());
    Release(pane->GetTask(g, 1)->m_rect.CenterPoint());
    ASSERT_FALSE(children.empty());
    EXPECT_EQ(3, children.front());
    ASSERT_TRUE(pane->UpdateAccessibilityData(3));
    EXPECT_STREQ("Two", pane->GetAccessibleInfo().m_strName);
}

} // namespace

namespace {

// Painting: the background, both scroll buttons once scrolled, and only
// visible text tasks.
TEST_F(TasksPaneTest, PaintingShowsBothScrollButtonsOnceScrolled)
{
    Make(nullptr, CSize(220, 150));
    Fill(4, 6, TRUE);
    pane->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    ASSERT_FALSE(pane->GetScrollUpRect().IsRectEmpty());
    ASSERT_FALSE(pane->GetScrollDownRect().IsRectEmpty());
    CRect client;
    pane->GetClientRect(&client);
    trovtest::DibCanvas canvas(client.Width(), client.Height());
    CDC dc;
    dc.Attach(canvas.Dc());
    pane->PaintBar(&dc);
    dc.Detach();
    const COLORREF face = g_uiEnvironment.m_colorBarFace;
    for (const CRect& button : {pane->GetScrollUpRect(), pane->GetScrollDownRect()}) {
        EXPECT_GT(canvas.CountColor(button, face), button.Width() * button.Height() / 2)
            << button.top << " " << button.bottom;
    }
}

} // namespace

namespace {

// Recent-file titles: an empty or missing entry answers FALSE, a path its
// file title.
TEST_F(TasksPaneTest, RecentFileTitlesAreTheFilesTitles)
{
    Make();
    CStringArray files;
    files.Add("C:\\machines\\line one.lmx");
    files.Add("");
    CString title = "unchanged";
    EXPECT_TRUE(pane->GetRecentFileTitle(files, 0, title));
    EXPECT_TRUE(title == "line one.lmx" || title == "line one") << (LPCTSTR)title;
    title = "unchanged";
    for (int index : {1, 2, -1}) {
        EXPECT_FALSE(pane->GetRecentFileTitle(files, index, title)) << index;
        EXPECT_EQ(CString("unchanged"), title);
    }
}

// A double click on the pane is swallowed, except on a window task's
// window, which gets its own.
TEST_F(TasksPaneTest, DoubleClicksAreSwallowedExceptOnWindowTasks)
{
    struct CCountingEdit : public CEdit {
        int doubleClicks = 0;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_LBUTTONDBLCLK)
                ++doubleClicks;
            return CEdit::WindowProc(message, wParam, lParam);
        }
    } edit;
    Make();
    const int g = pane->AddGroup("Group");
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_BORDER, CRect(0, 0, 10, 10), pane, 901));
    pane->AddWindow(g, edit.GetSafeHwnd(), 20);
    pane->RecalcLayout(FALSE);
    // As the message loop delivers it: PreTranslateMessage, then dispatch
    // unless taken.
    auto deliver = [&](HWND hWnd, CPoint ptClient) {
        CPoint pt = ptClient;
        pane->ClientToScreen(&pt);
        cursor = pt;
        MSG msg = {hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2)};
        const BOOL bTaken = pane->PreTranslateMessage(&msg);
        if (!bTaken)
            ::DispatchMessageA(&msg);
        return bTaken;
    };
    EXPECT_TRUE(deliver(pane->GetSafeHwnd(), CPoint(5, 5)));
    deliver(edit.GetSafeHwnd(), pane->GetTask(g, 0)->m_rect.CenterPoint());
    EXPECT_EQ(1, edit.doubleClicks);
    edit.DestroyWindow();
}

// Enter and Escape reach the pane as IDOK and IDCANCEL: a task pane hands
// them on to its window task that holds the focus, a toolbox keeps them;
// Escape then gives the focus to the frame.
TEST_F(TasksPaneTest, EnterAndEscapeGoToTheFocusedWindowTaskButNotInAToolbox)
{
    struct CCommandEdit : public CEdit {
        std::vector<WPARAM> commands;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_COMMAND)
                commands.push_back(wParam);
            return CEdit::WindowProc(message, wParam, lParam);
        }
    };
    for (bool bToolBox : {false, true}) {
        SCOPED_TRACE(bToolBox);
        CCommandEdit edit;
        Make(bToolBox ? new CZUDPToolBoxEx : nullptr);
        const int g = pane->AddGroup("Group");
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 10, 10), pane, 902));
        pane->AddWindow(g, edit.GetSafeHwnd(), 20);
        pane->RecalcLayout(FALSE);
        for (WPARAM id : {WPARAM(IDOK), WPARAM(IDCANCEL)}) {
            edit.SetFocus();
            ASSERT_EQ(edit.GetSafeHwnd(), ::GetFocus());
            pane->SendMessage(WM_COMMAND, id, 0);
        }
        const std::vector<WPARAM> expected =
            bToolBox ? std::vector<WPARAM>{} : std::vector<WPARAM>{WPARAM(IDOK), WPARAM(IDCANCEL)};
        EXPECT_EQ(expected, edit.commands);
        EXPECT_EQ(site.GetSafeHwnd(), ::GetFocus());
        edit.DestroyWindow();
        pane->DestroyWindow();
        delete pane;
        pane = nullptr;
    }
}

// A window task the program disables while it has the keys (its command's
// update disabled it as the user typed) can take them no longer: they go
// to the frame, not nowhere.  Twice, the task enabled between.
TEST_F(TasksPaneTest, AWindowTaskDisabledWithTheKeysGivesThemToTheFrame)
{
    Make();
    const int g = pane->AddGroup("Group");
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 10, 10), pane, 903));
    pane->AddWindow(g, edit.GetSafeHwnd(), 20);
    pane->RecalcLayout(FALSE);
    for (int nRound = 1; nRound <= 2; ++nRound) {
        SCOPED_TRACE(nRound);
        pane->EnableTask(g, 0, TRUE);
        edit.SetFocus();
        ASSERT_EQ(edit.GetSafeHwnd(), ::GetFocus());
        pane->EnableTask(g, 0, FALSE);
        EXPECT_FALSE(edit.IsWindowEnabled());
        EXPECT_EQ(site.GetSafeHwnd(), ::GetFocus()) << "the keys went nowhere";
    }
    edit.DestroyWindow();
}

// The hand shows over an enabled task, and over a caption while groups
// collapse; elsewhere the pane's usual cursor.
TEST_F(TasksPaneTest, TheHandShowsOverEnabledTasksAndCollapsibleCaptions)
{
    Make();
    const int g = pane->AddGroup("Group");
    pane->AddTask(g, "Link", -1, 100);
    pane->AddTask(g, "Disabled", -1, 101);
    pane->EnableTask(g, 1, FALSE);
    pane->RecalcLayout(FALSE);
    const HCURSOR hHand = g_uiEnvironment.GetHandCursor();
    ASSERT_NE(nullptr, hHand);
    const HCURSOR hArrow = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    struct Case {
        CPoint pt;
        BOOL collapse;
        bool hand;
    } cases[] = {
        {pane->GetTask(g, 0)->m_rect.CenterPoint(), TRUE, true},
        {pane->GetTask(g, 1)->m_rect.CenterPoint(), TRUE, false},
        {pane->GetGroup(g)->m_rectCaption.CenterPoint(), TRUE, true},
        {pane->GetGroup(g)->m_rectCaption.CenterPoint(), FALSE, false},
        {CPoint(1, 1), TRUE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y << " collapse " << c.collapse);
        pane->EnableGroupCollapse(c.collapse);
        CPoint pt = c.pt;
        pane->ClientToScreen(&pt);
        cursor = pt;
        ::SetCursor(hArrow);
        pane->SendMessage(WM_SETCURSOR, (WPARAM)pane->GetSafeHwnd(), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(c.hand, ::GetCursor() == hHand);
    }
}

} // namespace
