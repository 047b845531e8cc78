// Panes docked into each other as tabs: a pane dropped on a docked pane's
// caption makes a tabbed pane that takes the target's place in its tree; a
// pane dropped on a tab or on a tabbed pane joins it; a dropped tabbed pane
// hands over all its tabs.  Tabs leave again through the tab window (a
// double click or a drag off the strip), and a tabbed pane left with one tab
// gives its place back to that pane.  A floating group goes back to its
// recent place whole, or breaks up into its panes when they all remember a
// place of their own.  The frame is a borderless popup at the screen's
// origin, so its client coordinates are screen coordinates.
#include "framework/Archive.h"
#include "framework/File.h"
#include "framework/ScopedValue.h"
#include "framework/win/FrameworkSeams.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ui/RectText.h"
#include "ui/commandbars/ZUDPCommandBarsSeams.h"
#include "ui/docking/ZUDPBarContainer.h"
#include "ui/docking/ZUDPBarContainerManager.h"
#include "ui/docking/ZUDPBaseTabWnd.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPGlobalUtils.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

CRect TabbingRectOf(const CWnd* pWnd)
{
    CRect rect;
    pWnd->GetWindowRect(&rect);
    return rect;
}

void TabbingPump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

BOOL TabbingBarListed(CZUDPDockManager& dock, CObject* pBar) { return dock.GetBarList().Find(pBar) != nullptr; }

// A tabbed pane of the application's own, and a pane that asks for it.
class CChosenTabbedPane : public CZUDPTabbedControlBar {
    DECLARE_DYNCREATE(CChosenTabbedPane)
};
IMPLEMENT_DYNCREATE(CChosenTabbedPane, CZUDPTabbedControlBar)

class CPaneWithOwnTabs : public CZUDPDockingControlBar {
public:
    CPaneWithOwnTabs() { m_pTabbedPaneClass = RUNTIME_CLASS(CChosenTabbedPane); }
};

// A library frame with docking on every side and panes made on demand.
struct TabbingSite {
    CZUDPFrameWnd frame;
    std::vector<std::unique_ptr<CZUDPDockingControlBar>> panes;

    TabbingSite()
    {
        EXPECT_TRUE(frame.CreateEx(0, nullptr, "tabs", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0));
        Dock().EnableDocking(CBRS_ALIGN_ANY);
        frame.RecalcLayout();
    }
    ~TabbingSite()
    {
        for (auto& pane : panes)
            if (::IsWindow(pane->GetSafeHwnd()))
                pane->DestroyWindow();
        frame.DestroyWindow();
        TabbingPump();
    }
    CZUDPDockManager& Dock() { return *frame.GetDockManager(); }
    // bMulti: the pane may float in a group with others.
    CZUDPDockingControlBar* Pane(const char* title, UINT nID, int cx = 200, int cy = 300, BOOL bMulti = FALSE)
    {
        panes.push_back(std::make_unique<CZUDPDockingControlBar>());
        CZUDPDockingControlBar* pPane = panes.back().get();
        EXPECT_TRUE(pPane->CreateBar(title, &frame, CRect(0, 0, cx, cy), TRUE, nID,
                                     WS_CHILD | WS_VISIBLE | CBRS_LEFT | (bMulti ? CBRS_FLOAT_MULTI : 0), 0x20, 0x0F));
        pPane->SetDockableSides(CBRS_ALIGN_ANY);
        return pPane;
    }
    CZUDPDockingControlBar* DockedPane(const char* title, UINT nID)
    {
        CZUDPDockingControlBar* pPane = Pane(title, nID);
        EXPECT_TRUE(pPane->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
        return pPane;
    }
};

struct PaneTabbing : public ::testing::Test {
    std::unique_ptr<TabbingSite> site;
    CPoint cursor{-1000, -1000};
    ScopedSeam<BOOL(POINT*)> cursorSeam{g_frameworkSeams.cursorPos, [this](POINT* p) {
                                            *p = cursor;
                                            return TRUE;
                                        }};
    ScopedSeam<SHORT(int)> keySeam{g_frameworkSeams.keyState, [](int) { return SHORT(0); }};
    ScopedSeam<BOOL(HWND)> lockSeam{g_dockingSeams.lockWindowUpdate, [](HWND) { return TRUE; }};
    ScopedSeam<void(const RECT*, SIZE, const RECT*, SIZE)> dragSeam{g_dockingSeams.drawDragRect,
                                                                    [](const RECT*, SIZE, const RECT*, SIZE) {}};

    void SetUp() override { Fresh(); }
    void TearDown() override { site.reset(); }
    TabbingSite& Fresh()
    {
        site.reset();
        site = std::make_unique<TabbingSite>();
        return *site;
    }
    CZUDPDockManager& Dock() { return site->Dock(); }
    static CString Text(const CWnd* pWnd)
    {
        CString str;
        pWnd->GetWindowText(str);
        return str;
    }
    // The mouse at a point of a window, as the user moves it there and
    // presses or lets go: the cursor stands there, and the message comes
    // through the thread's queue.
    void MouseAt(HWND hWnd, UINT message, WPARAM keys, CPoint client)
    {
        CPoint screen = client;
        ::ClientToScreen(hWnd, &screen);
        cursor = screen;
        trovtest::PostMouse(message, keys, hWnd, client);
        trovtest::PumpPending();
    }
    // The tabbed pane made in a docked target's place, checked to stand
    // where the target stood.
    static CZUDPBaseTabbedBar* HolderOf(CZUDPDockingControlBar* pPane)
    {
        return pPane->IsTabbed() ? pPane->GetParentTabbedBar() : nullptr;
    }
};

} // namespace

// Dropped on the caption of a docked pane: a tabbed pane with a caption
// takes the target's place (rectangle, slider, side, frame list) and holds
// the target and then the dropped pane, which is active.
TEST_F(PaneTabbing, ADropOnACaptionMakesATabbedPaneInTheTargetsPlace)
{
    CZUDPDockingControlBar* target = site->DockedPane("Machines", 101);
    CZUDPSlider* pSlider = target->GetDefaultSlider();
    ASSERT_NE(nullptr, pSlider);
    const CRect rectTarget = TabbingRectOf(target);
    CZUDPDockingControlBar* dropped = site->Pane("Log", 102, 160, 200);
    ASSERT_TRUE(dropped->FloatBar(CRect(300, 100, 460, 300), ZUDP_DM_MENU, TRUE));
    const INT_PTR nTabbedBefore = g_tabbedBarList.GetCount();

    cursor = CPoint(rectTarget.left + 30, rectTarget.top + target->GetCaptionHeight() / 2);
    ASSERT_EQ(ZUDP_DROP_TABS, target->ClassifyDropPoint(cursor, g_dockSensitivity));
    BOOL bDocked = FALSE;
    EXPECT_EQ(dropped, dropped->DockByDrag(bDocked));
    EXPECT_TRUE(bDocked);
    TabbingPump();

    CZUDPBaseTabbedBar* pTabbed = HolderOf(target);
    ASSERT_NE(nullptr, pTabbed);
    EXPECT_EQ(nTabbedBefore + 1, g_tabbedBarList.GetCount());
    EXPECT_TRUE(pTabbed->IsKindOf(RUNTIME_CLASS(CZUDPTabbedControlBar)));
    EXPECT_EQ(pTabbed, HolderOf(dropped));
    ASSERT_EQ(2, pTabbed->GetTabCount());
    EXPECT_EQ(target, pTabbed->GetTabPane(0));
    EXPECT_EQ(dropped, pTabbed->GetTabPane(1));
    EXPECT_EQ(1, pTabbed->GetTabWnd()->GetActiveTabIndex());
    EXPECT_EQ(CString("Log"), Text(pTabbed)) << "the caption follows the active tab";
    EXPECT_GT(pTabbed->GetCaptionHeight(), 0) << "a docked tabbed pane shows its caption";
    EXPECT_EQ(0, target->GetCaptionHeight());
    EXPECT_EQ(0, dropped->GetCaptionHeight());
    EXPECT_EQ(trovtest::RectText(rectTarget), trovtest::RectText(TabbingRectOf(pTabbed)));
    EXPECT_EQ(pSlider, pTabbed->GetDefaultSlider());
    EXPECT_EQ(nullptr, target->GetDefaultSlider());
    EXPECT_EQ(DWORD(CBRS_ALIGN_LEFT), pTabbed->GetDockedSide());
    EXPECT_EQ(DWORD(CBRS_ALIGN_ANY), pTabbed->GetDockableSides());
    EXPECT_TRUE(TabbingBarListed(Dock(), pTabbed));
    EXPECT_FALSE(TabbingBarListed(Dock(), target));
    EXPECT_EQ(nullptr, dropped->GetParentMiniFrame(TRUE));
    BOOL bFirst = FALSE;
    EXPECT_NE(nullptr, pSlider->FindNodeOf(pTabbed, bFirst));
    EXPECT_EQ(nullptr, pSlider->FindNodeOf(target, bFirst));
}

// A third pane dropped on a tab, or on the tabbed pane itself, joins the
// same tabbed pane; no other one is made.
TEST_F(PaneTabbing, APaneDroppedOnATabOrATabbedPaneJoinsIt)
{
    for (int onTabbedPane : {0, 1}) {
        SCOPED_TRACE(onTabbedPane);
        Fresh();
        CZUDPDockingControlBar* a = site->DockedPane("Machines", 101);
        CZUDPDockingControlBar* b = site->Pane("Log", 102);
        CZUDPDockingControlBar* pHolder = nullptr;
        ASSERT_EQ(b, b->DockIntoTabs(a, ZUDP_DOCK_BY_DRAG_END, TRUE, &pHolder));
        CZUDPBaseTabbedBar* pTabbed = HolderOf(a);
        ASSERT_NE(nullptr, pTabbed);
        EXPECT_EQ(pTabbed, pHolder);
        const INT_PTR nTabbedBefore = g_tabbedBarList.GetCount();

        CZUDPDockingControlBar* c = site->Pane("Output", 103);
        CZUDPDockingControlBar* pTarget = onTabbedPane ? static_cast<CZUDPDockingControlBar*>(pTabbed) : a;
        EXPECT_EQ(c, c->DockIntoTabs(pTarget, ZUDP_DOCK_BY_DRAG_END, FALSE));
        EXPECT_EQ(nTabbedBefore, g_tabbedBarList.GetCount());
        ASSERT_EQ(3, pTabbed->GetTabCount());
        EXPECT_EQ(c, pTabbed->GetTabPane(2));
        EXPECT_EQ(1, pTabbed->GetTabWnd()->GetActiveTabIndex()) << "added without activation";
    }
}

// A tab of one tabbed pane docked into another leaves the first, tab and
// all (a tab left listed would name a pane that is no longer there,
// and a freed one once the pane goes), and a tabbed pane left with no tab
// goes too.  Docked into the tabbed pane that holds it already, it stays.
TEST_F(PaneTabbing, ATabDockedIntoAnotherTabbedPaneLeavesTheFirst)
{
    for (int nOthers : {1, 0}) {
        SCOPED_TRACE(nOthers);
        Fresh();
        CZUDPDockingControlBar* a = site->DockedPane("Machines", 101);
        CZUDPDockingControlBar* b = site->Pane("Log", 102);
        ASSERT_EQ(b, b->DockIntoTabs(a, ZUDP_DOCK_BY_DRAG_END, TRUE));
        CZUDPBaseTabbedBar* pFirst = HolderOf(a);
        ASSERT_NE(nullptr, pFirst);
        if (nOthers == 0) {
            // b alone in the first tabbed pane.
            ASSERT_TRUE(pFirst->RemovePane(a));
            a->SetParent(&site->frame);
            ASSERT_EQ(pFirst, HolderOf(b));
            ASSERT_EQ(1, pFirst->GetTabCount());
        }
        const HWND hFirst = pFirst->m_hWnd;
        CZUDPDockingControlBar* c = site->Pane("Output", 103);
        ASSERT_TRUE(c->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE));

        // Into the tabbed pane that holds it already: nothing moves.
        EXPECT_EQ(b, b->DockIntoTabs(pFirst, ZUDP_DOCK_BY_DRAG_END, TRUE));
        EXPECT_EQ(pFirst, HolderOf(b));
        EXPECT_EQ(nOthers + 1, pFirst->GetTabCount());

        EXPECT_EQ(b, b->DockIntoTabs(c, ZUDP_DOCK_BY_DRAG_END, TRUE));
        TabbingPump();
        CZUDPBaseTabbedBar* pSecond = HolderOf(c);
        ASSERT_NE(nullptr, pSecond);
        EXPECT_EQ(pSecond, HolderOf(b));
        EXPECT_EQ(2, pSecond->GetTabCount());
        if (nOthers == 0) {
            EXPECT_FALSE(::IsWindow(hFirst)) << "the emptied tabbed pane goes";
            continue;
        }
        ASSERT_TRUE(::IsWindow(hFirst));
        ASSERT_EQ(1, pFirst->GetTabCount());
        EXPECT_EQ(a, pFirst->GetTabPane(0));
    }
}

// What cannot be tabbed is left as it was: the pane itself, a target that
// holds no place a tabbed pane could take (the made tabbed pane goes again).
TEST_F(PaneTabbing, RefusedTargetsChangeNothing)
{
    CZUDPDockingControlBar* a = site->DockedPane("Machines", 101);
    CZUDPDockingControlBar** none = nullptr;
    EXPECT_EQ(nullptr, a->DockIntoTabs(a, ZUDP_DOCK_BY_DRAG_END, TRUE, none));
    EXPECT_EQ(nullptr, a->DockIntoTabs(nullptr, ZUDP_DOCK_BY_DRAG_END, TRUE, none));

    // A pane that sits in the frame without a tree or a floating frame.
    CZUDPDockingControlBar* loose = site->Pane("Loose", 102);
    CZUDPDockingControlBar* b = site->Pane("Log", 103);
    const INT_PTR nTabbedBefore = g_tabbedBarList.GetCount();
    CZUDPDockingControlBar* pHolder = a;
    EXPECT_EQ(nullptr, b->DockIntoTabs(loose, ZUDP_DOCK_BY_DRAG_END, TRUE, &pHolder));
    TabbingPump();
    EXPECT_EQ(nTabbedBefore, g_tabbedBarList.GetCount()) << "the made tabbed pane is gone";
    EXPECT_FALSE(loose->IsTabbed());
    EXPECT_FALSE(b->IsTabbed());
    EXPECT_EQ(site->frame.m_hWnd, ::GetParent(loose->m_hWnd));
    EXPECT_GT(loose->GetCaptionHeight(), 0);
}

// A floating tabbed pane dropped on a docked pane hands over every tab
// with its visible and detachable flags, and goes.
TEST_F(PaneTabbing, ADroppedTabbedPaneHandsOverAllItsTabs)
{
    CZUDPDockingControlBar* a = site->DockedPane("Machines", 101);
    auto* pOther = new CZUDPTabbedControlBar(TRUE);  // deletes itself with its window
    ASSERT_TRUE(pOther->CreateBar("Other", &site->frame, CRect(0, 0, 200, 300), TRUE, 150,
                                  WS_CHILD | WS_VISIBLE | CBRS_LEFT));
    CZUDPDockingControlBar* log = site->Pane("Log", 102);
    CZUDPDockingControlBar* output = site->Pane("Output", 103);
    pOther->AddPaneAsTab(log, TRUE, TRUE, FALSE);
    pOther->AddPaneAsTab(output, FALSE, FALSE, TRUE);
    const HWND hOther = pOther->m_hWnd;

    CZUDPDockingControlBar* pResult = pOther->DockIntoTabs(a, ZUDP_DOCK_BY_DRAG_END, TRUE);
    EXPECT_FALSE(::IsWindow(hOther));
    CZUDPBaseTabbedBar* pTabbed = HolderOf(a);
    ASSERT_NE(nullptr, pTabbed);
    EXPECT_EQ(static_cast<CZUDPDockingControlBar*>(pTabbed), pResult);
    ASSERT_EQ(3, pTabbed->GetTabCount());
    struct Expect {
        CWnd* pane;
        BOOL visible;
        BOOL detachable;
    } expected[] = {{a, TRUE, TRUE}, {log, TRUE, FALSE}, {output, FALSE, TRUE}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(expected[i].pane, pTabbed->GetTabPane(i)) << i;
        EXPECT_EQ(expected[i].visible, pTabbed->GetTabWnd()->IsTabVisible(i)) << i;
        EXPECT_EQ(expected[i].detachable, pTabbed->GetTabWnd()->IsTabDetachable(i)) << i;
    }
}

// A double click on a tab floats its pane; the tabbed pane keeps the other
// tabs.  With one tab left the tabbed pane gives way: that pane stands in
// its place (tree, rectangle, side, caption) and the empty tabbed pane
// goes.  The single tab of a tabbed pane never floats out by itself.
TEST_F(PaneTabbing, TabsFloatOutAndTheLastOneTakesThePlaceBack)
{
    CZUDPDockingControlBar* a = site->DockedPane("Machines", 101);
    CZUDPSlider* pSlider = a->GetDefaultSlider();
    CZUDPDockingControlBar* b = site->Pane("Log", 102);
    CZUDPDockingControlBar* c = site->Pane("Output", 103);
    ASSERT_EQ(b, b->DockIntoTabs(a, ZUDP_DOCK_BY_DRAG_END, TRUE));
    CZUDPBaseTabbedBar* pTabbed = HolderOf(a);
    ASSERT_NE(nullptr, pTabbed);
    ASSERT_EQ(c, c->DockIntoTabs(pTabbed, ZUDP_DOCK_BY_DRAG_END, TRUE));
    const CRect rectTabbed = TabbingRectOf(pTabbed);
    const HWND hTabbed = pTabbed->m_hWnd;
    CZUDPBaseTabWnd* pTabs = pTabbed->GetTabWnd();

    // The active tab (Output) floats out, in a frame at its recent
    // floating rectangle.
    const CRect rectFloat(300, 60, 520, 280);
    c->GetRecentDockInfo().m_rectRecentFloatingRect = rectFloat;
    ASSERT_TRUE(pTabs->DetachTabPane(CZUDPBaseTabWnd::DetachByDoubleClick, -1, FALSE));
    ASSERT_NE(nullptr, c->GetParentMiniFrame(TRUE));
    EXPECT_EQ(trovtest::RectText(rectFloat), trovtest::RectText(TabbingRectOf(c->GetParentMiniFrame(TRUE))));
    EXPECT_FALSE(c->IsTabbed());
    ASSERT_EQ(2, pTabbed->GetTabCount());
    EXPECT_TRUE(::IsWindow(hTabbed));

    // Log floats out: Machines is left alone and takes the place back.
    ASSERT_TRUE(pTabs->DetachTabPane(CZUDPBaseTabWnd::DetachByDoubleClick, 1, FALSE));
    EXPECT_NE(nullptr, b->GetParentMiniFrame(TRUE));
    EXPECT_FALSE(a->IsTabbed());
    EXPECT_EQ(site->frame.m_hWnd, ::GetParent(a->m_hWnd));
    EXPECT_EQ(pSlider, a->GetDefaultSlider());
    BOOL bFirst = FALSE;
    EXPECT_NE(nullptr, pSlider->FindNodeOf(a, bFirst));
    EXPECT_TRUE(TabbingBarListed(Dock(), a));
    EXPECT_EQ(trovtest::RectText(rectTabbed), trovtest::RectText(TabbingRectOf(a)));
    EXPECT_EQ(DWORD(CBRS_ALIGN_LEFT), a->GetDockedSide());
    EXPECT_GT(a->GetCaptionHeight(), 0);
    EXPECT_TRUE(a->IsWindowVisible());
    EXPECT_FALSE(::IsWindowVisible(hTabbed));
    TabbingPump();
    EXPECT_FALSE(::IsWindow(hTabbed)) << "the emptied tabbed pane closes";
}

// The user's mouse on the active tab of a docked tabbed pane, through the
// loop: a double click floats its pane, and so does dragging it off the
// strip, but not within the system drag distance.
TEST_F(PaneTabbing, TheUsersDoubleClickOrDragOffTheStripFloatsTheTab)
{
    struct Case {
        const char* name;
        bool doubleClick;
    } cases[] = {{"a double click", true}, {"a drag off the strip", false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Fresh();
        site->frame.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        CZUDPDockingControlBar* a = site->DockedPane("Machines", 101);
        CZUDPDockingControlBar* b = site->Pane("Log", 102);
        CZUDPDockingControlBar* c = site->Pane("Output", 103);
        ASSERT_EQ(b, b->DockIntoTabs(a, ZUDP_DOCK_BY_DRAG_END, TRUE));
        CZUDPBaseTabbedBar* pTabbed = HolderOf(a);
        ASSERT_NE(nullptr, pTabbed);
        ASSERT_EQ(c, c->DockIntoTabs(pTabbed, ZUDP_DOCK_BY_DRAG_END, TRUE));
        CZUDPBaseTabWnd* pTabs = pTabbed->GetTabWnd();
        site->frame.RecalcLayout();
        trovtest::PumpPending();
        ASSERT_EQ(2, pTabs->GetActiveTabIndex());
        CRect rectTab, rectStrip;
        ASSERT_TRUE(pTabs->GetTabRectAt(2, rectTab));
        pTabs->GetTabStripRect(rectStrip);
        const HWND hTabs = pTabs->GetSafeHwnd();
        auto mouse = [&](UINT message, WPARAM keys, CPoint client) { MouseAt(hTabs, message, keys, client); };
        const CPoint ptTab = rectTab.CenterPoint();
        CPoint ptTabScreen = ptTab;
        ::ClientToScreen(hTabs, &ptTabScreen);
        ASSERT_EQ(hTabs, ::WindowFromPoint(ptTabScreen)) << "the tab is where the mouse goes";
        if (test.doubleClick) {
            mouse(WM_LBUTTONDOWN, MK_LBUTTON, ptTab);
            mouse(WM_LBUTTONUP, 0, ptTab);
            mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, ptTab);
            mouse(WM_LBUTTONUP, 0, ptTab);
        } else {
            mouse(WM_LBUTTONDOWN, MK_LBUTTON, ptTab);
            const CPoint ptNear(ptTab.x, rectStrip.top - 1);
            if (ptTab.y - ptNear.y < ::GetSystemMetrics(SM_CYDRAG)) {
                mouse(WM_MOUSEMOVE, MK_LBUTTON, ptNear);
                EXPECT_TRUE(c->IsTabbed()) << "within the drag distance";
            }
            mouse(WM_MOUSEMOVE, MK_LBUTTON, CPoint(ptTab.x, rectStrip.top - 40));
        }
        EXPECT_FALSE(c->IsTabbed());
        EXPECT_NE(nullptr, c->GetParentMiniFrame(TRUE));
        EXPECT_EQ(2, pTabbed->GetTabCount());
        EXPECT_FALSE(pTabs->IsMovingTab());
        if (CZUDPMiniFrameWnd* pFrame = c->GetParentMiniFrame(TRUE))
            pFrame->SendMessage(WM_CANCELMODE);
        ::ReleaseCapture();
        trovtest::PumpPending();
    }
}

// In outline docking, the tab dragged off the strip shows its outline at
// the cursor at once, before the mouse moves again; let go there, the pane
// stays afloat where the outline was.
TEST_F(PaneTabbing, ATabDraggedOffTheStripShowsItsOutlineAtOnce)
{
    ScopedValue<DWORD> mode(g_globalDockMode, ZUDP_DOCK_OUTLINE);
    std::vector<CRect> outlines;
    ScopedSeam<void(const RECT*, int, const RECT*, int)> drawn(
        g_commandBarsSeams.drawDragOutline, [&](const RECT* pNew, int, const RECT*, int) {
            outlines.push_back(pNew != nullptr ? CRect(pNew) : CRect());
        });
    site->frame.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CZUDPDockingControlBar* a = site->DockedPane("Machines", 101);
    CZUDPDockingControlBar* b = site->Pane("Log", 102);
    CZUDPDockingControlBar* c = site->Pane("Output", 103);
    ASSERT_EQ(b, b->DockIntoTabs(a, ZUDP_DOCK_BY_DRAG_END, TRUE));
    CZUDPBaseTabbedBar* pTabbed = HolderOf(a);
    ASSERT_NE(nullptr, pTabbed);
    ASSERT_EQ(c, c->DockIntoTabs(pTabbed, ZUDP_DOCK_BY_DRAG_END, TRUE));
    ASSERT_EQ(DWORD(ZUDP_DOCK_OUTLINE), c->GetDockingMode() & (ZUDP_DOCK_OUTLINE | ZUDP_DOCK_IMMEDIATE));
    CZUDPBaseTabWnd* pTabs = pTabbed->GetTabWnd();
    site->frame.RecalcLayout();
    trovtest::PumpPending();
    CRect rectTab, rectStrip;
    ASSERT_TRUE(pTabs->GetTabRectAt(2, rectTab));
    pTabs->GetTabStripRect(rectStrip);
    const HWND hTabs = pTabs->GetSafeHwnd();
    auto mouse = [&](UINT message, WPARAM keys, CPoint client) { MouseAt(hTabs, message, keys, client); };
    mouse(WM_LBUTTONDOWN, MK_LBUTTON, rectTab.CenterPoint());
    const CPoint ptOff(rectTab.CenterPoint().x, rectStrip.top - 40);
    mouse(WM_MOUSEMOVE, MK_LBUTTON, ptOff);
    ASSERT_FALSE(c->IsTabbed());
    CZUDPMiniFrameWnd* pFrame = c->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, pFrame);
    EXPECT_TRUE(pFrame->IsMovingWithMouse());
    ASSERT_FALSE(outlines.empty()) << "no outline until the mouse moves again";
    const CRect shown = outlines.back();
    CPoint ptCursor = ptOff;
    ::ClientToScreen(hTabs, &ptCursor);
    EXPECT_TRUE(shown.PtInRect(ptCursor)) << "the outline is at the cursor";

    mouse(WM_LBUTTONUP, 0, ptOff);
    EXPECT_FALSE(pFrame->IsMovingWithMouse());
    EXPECT_TRUE(outlines.back().IsRectEmpty()) << "the outline goes with the release";
    EXPECT_EQ(trovtest::RectText(shown), trovtest::RectText(TabbingRectOf(pFrame)))
        << "the frame stands where its outline was";
}

// A docked pane dragged by its caption with the outline and let go: over
// the frame's free space it floats where its outline was; over another
// docked pane's caption it becomes a tab of it.
TEST_F(PaneTabbing, ADockedPaneDraggedWithTheOutlineFloatsOrJoinsThePaneItIsLetGoOn)
{
    int nOutlines = 0;
    ScopedSeam<void(const RECT*, int, const RECT*, int)> drawn(
        g_commandBarsSeams.drawDragOutline, [&](const RECT*, int, const RECT*, int) { ++nOutlines; });
    for (const bool bOnCaption : {false, true}) {
        SCOPED_TRACE(bOnCaption ? "let go on the other pane's caption" : "let go over the frame's free space");
        nOutlines = 0;
        site.reset(new TabbingSite);
        CZUDPDockingControlBar* a = site->DockedPane("Machines", 101);
        CZUDPDockingControlBar* b = site->DockedPane("Log", 102);
        b->SetDockingMode(ZUDP_DOCK_OUTLINE);
        site->frame.RecalcLayout();
        trovtest::PumpPending();
        CRect rectA, rectB;
        a->GetWindowRect(&rectA);
        b->GetWindowRect(&rectB);
        const HWND hB = b->GetSafeHwnd();
        auto mouse = [&](UINT message, WPARAM keys, CPoint screen) {
            ::ScreenToClient(hB, &screen);
            MouseAt(hB, message, keys, screen);
        };
        const CPoint press(rectB.left + 30, rectB.top + 5);
        CRect rectFrame;
        site->frame.GetWindowRect(&rectFrame);
        const CPoint drop = bOnCaption ? CPoint(rectA.left + 30, rectA.top + 5)
                                       : CPoint(rectFrame.right - 60, rectFrame.bottom - 60);
        mouse(WM_LBUTTONDOWN, MK_LBUTTON, press);
        mouse(WM_MOUSEMOVE, MK_LBUTTON, CPoint(press.x + 20, press.y + 20));
        mouse(WM_MOUSEMOVE, MK_LBUTTON, drop);
        EXPECT_GT(nOutlines, 0) << "the drag showed its outline";
        mouse(WM_LBUTTONUP, 0, drop);
        if (bOnCaption) {
            EXPECT_TRUE(b->IsTabbed()) << "the pane became a tab of the other";
            EXPECT_EQ(HolderOf(a), HolderOf(b));
        } else {
            EXPECT_NE(nullptr, b->GetParentMiniFrame(TRUE)) << "the pane floats";
        }
    }
}

TEST_F(PaneTabbing, TheSingleTabOfATabbedPaneStays)
{
    CZUDPDockingControlBar* a = site->DockedPane("Machines", 101);
    CZUDPDockingControlBar* b = site->Pane("Log", 102);
    ASSERT_EQ(b, b->DockIntoTabs(a, ZUDP_DOCK_BY_DRAG_END, TRUE));
    CZUDPBaseTabbedBar* pTabbed = HolderOf(a);
    ASSERT_NE(nullptr, pTabbed);
    // The tabbed pane keeps one tab when the other one is removed.
    pTabbed->GetTabWnd()->HideForSingleTab(FALSE);
    ASSERT_TRUE(pTabbed->RemovePane(b));
    ASSERT_EQ(1, pTabbed->GetTabCount());
    EXPECT_FALSE(pTabbed->GetTabWnd()->DetachTabPane(CZUDPBaseTabWnd::DetachByDoubleClick, 0, FALSE));
    EXPECT_TRUE(a->IsTabbed());
    EXPECT_EQ(0, a->GetCaptionHeight()) << "a refused detach leaves the tab as it was";
    EXPECT_EQ(1, pTabbed->GetTabCount());
    b->DestroyWindow();
}

// Dragging a tab off the strip floats it only past the system drag
// distance.
TEST_F(PaneTabbing, DraggingATabOffTheStripFloatsItPastTheDragDistance)
{
    CZUDPDockingControlBar* a = site->DockedPane("Machines", 101);
    CZUDPDockingControlBar* b = site->Pane("Log", 102);
    CZUDPDockingControlBar* c = site->Pane("Output", 103);
    ASSERT_EQ(b, b->DockIntoTabs(a, ZUDP_DOCK_BY_DRAG_END, TRUE));
    CZUDPBaseTabbedBar* pTabbed = HolderOf(a);
    ASSERT_NE(nullptr, pTabbed);
    ASSERT_EQ(c, c->DockIntoTabs(pTabbed, ZUDP_DOCK_BY_DRAG_END, TRUE));
    CZUDPBaseTabWnd* pTabs = pTabbed->GetTabWnd();
    pTabs->RecalcLayout();
    CRect rectTab;
    ASSERT_TRUE(pTabs->GetTabRectAt(2, rectTab));
    const CPoint ptPress = rectTab.CenterPoint();
    CPoint ptScreen = ptPress;
    pTabs->ClientToScreen(&ptScreen);
    cursor = ptScreen;
    pTabs->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptPress.x, ptPress.y));
    ASSERT_TRUE(pTabs->IsMovingTab());

    // Above the strip, but within the drag distance: nothing happens.
    const CPoint ptNear(ptPress.x, ptPress.y - 1);
    cursor = CPoint(ptScreen.x, ptScreen.y - 1);
    CRect rectStrip;
    pTabs->GetTabStripRect(rectStrip);
    if (!rectStrip.PtInRect(ptNear)) {
        pTabs->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptNear.x, ptNear.y));
        EXPECT_TRUE(c->IsTabbed());
    }
    // Far above the strip: the pane floats.
    const CPoint ptFar(ptPress.x, rectStrip.top - 40);
    CPoint ptFarScreen = ptFar;
    pTabs->ClientToScreen(&ptFarScreen);
    cursor = ptFarScreen;
    pTabs->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptFar.x, ptFar.y));
    EXPECT_FALSE(c->IsTabbed());
    EXPECT_NE(nullptr, c->GetParentMiniFrame(TRUE));
    EXPECT_EQ(2, pTabbed->GetTabCount());
    EXPECT_FALSE(pTabs->IsMovingTab());
    if (CZUDPMiniFrameWnd* pFrame = c->GetParentMiniFrame(TRUE))
        pFrame->SendMessage(WM_CANCELMODE);
    ::ReleaseCapture();
}

// Dragging the last tab of a tabbed pane (one that lets its last tab go)
// off the strip floats its pane, the emptied tabbed pane goes, and the
// pane's new frame goes on moving with the mouse.
TEST_F(PaneTabbing, DraggingTheLastTabOffTheStripMovesItsNewFrame)
{
    // A tabbed pane of the application's own that lets its last tab go.
    class CLastTabGoes : public CZUDPTabbedControlBar {
    public:
        CLastTabGoes() : CZUDPTabbedControlBar(TRUE) {}
        BOOL DetachTabToFloat(CWnd* pWnd, int nIndex, int nMode, BOOL bFloat) override
        {
            return CZUDPBaseTabbedBar::DetachTabToFloat(pWnd, nIndex, nMode, bFloat);
        }
    };
    auto* pTabbed = new CLastTabGoes;
    ASSERT_TRUE(pTabbed->CreateBar("", &site->frame, CRect(0, 0, 250, 300), TRUE, (UINT)-1,
                                   WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F));
    pTabbed->SetDockableSides(CBRS_ALIGN_ANY);
    CZUDPDockingControlBar* a = site->Pane("Machines", 101);
    ASSERT_TRUE(pTabbed->AddPaneAsTab(a, TRUE, TRUE, TRUE));
    ASSERT_TRUE(pTabbed->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
    const HWND hTabbed = pTabbed->m_hWnd;
    CZUDPBaseTabWnd* pTabs = pTabbed->GetTabWnd();
    pTabs->HideForSingleTab(FALSE);
    ASSERT_EQ(1, pTabbed->GetTabCount());
    pTabs->RecalcLayout();
    CRect rectTab;
    ASSERT_TRUE(pTabs->GetTabRectAt(0, rectTab));
    const CPoint ptPress = rectTab.CenterPoint();
    CPoint ptScreen = ptPress;
    pTabs->ClientToScreen(&ptScreen);
    cursor = ptScreen;
    pTabs->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptPress.x, ptPress.y));
    ASSERT_TRUE(pTabs->IsMovingTab());
    CRect rectStrip;
    pTabs->GetTabStripRect(rectStrip);
    const CPoint ptFar(ptPress.x, rectStrip.top - 40);
    CPoint ptFarScreen = ptFar;
    pTabs->ClientToScreen(&ptFarScreen);
    cursor = ptFarScreen;
    pTabs->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptFar.x, ptFar.y));
    EXPECT_FALSE(a->IsTabbed());
    EXPECT_FALSE(::IsWindow(hTabbed)) << "the emptied tabbed pane goes";
    CZUDPMiniFrameWnd* pFrame = a->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, pFrame);
    EXPECT_TRUE(pFrame->IsMovingWithMouse()) << "the new frame follows the drag";
    pFrame->SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(pFrame->IsMovingWithMouse());
    ::ReleaseCapture();
}

// A saved tab list without a visible tab, applied to a docked tabbed
// pane, hides the pane as a pane hides: its group's slider goes with it.
TEST_F(PaneTabbing, ARestoredListWithoutVisibleTabsHidesTheDockedTabbedPane)
{
    CZUDPDockingControlBar* a = site->DockedPane("Machines", 101);
    CZUDPDockingControlBar* b = site->Pane("Log", 102);
    ASSERT_EQ(b, b->DockIntoTabs(a, ZUDP_DOCK_BY_DRAG_END, TRUE));
    CZUDPBaseTabbedBar* pTabbed = HolderOf(a);
    ASSERT_NE(nullptr, pTabbed);
    CZUDPSlider* pSlider = pTabbed->GetDefaultSlider();
    ASSERT_NE(nullptr, pSlider);
    ASSERT_TRUE(pSlider->IsWindowVisible());
    CZUDPBaseTabWnd* pTabs = pTabbed->GetTabWnd();

    // Saved with both tabs hidden, then read back and applied.
    pTabs->ShowTabAt(0, FALSE);
    pTabs->ShowTabAt(1, FALSE);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        pTabs->Serialize(ar);
        ar.Close();
    }
    pTabs->ShowTabAt(0, TRUE);
    pTabs->ShowTabAt(1, TRUE);
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        pTabs->Serialize(ar);
    }
    pTabs->ApplyRestoredTabs();
    EXPECT_FALSE(pTabbed->IsWindowVisible());
    EXPECT_FALSE(pSlider->IsWindowVisible()) << "the group has no visible pane left";
}

// A plain window given to a tabbed pane is wrapped in a wrapper pane that
// docks on every side; the tab finds it by the plain window.
TEST_F(PaneTabbing, APlainWindowIsWrappedInAPane)
{
    CZUDPDockingControlBar* a = site->DockedPane("Machines", 101);
    CZUDPDockingControlBar* b = site->Pane("Log", 102);
    ASSERT_EQ(b, b->DockIntoTabs(a, ZUDP_DOCK_BY_DRAG_END, TRUE));
    CZUDPBaseTabbedBar* pTabbed = HolderOf(a);
    ASSERT_NE(nullptr, pTabbed);
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, "STATIC", "Notes", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &site->frame, 160));
    ASSERT_TRUE(pTabbed->AddPaneAsTab(&plain));
    ASSERT_EQ(3, pTabbed->GetTabCount());
    auto* pWrapper = DYNAMIC_DOWNCAST(CZUDPDockingCBWrapper, pTabbed->GetTabPane(2));
    ASSERT_NE(nullptr, pWrapper);
    EXPECT_EQ(&plain, pWrapper->GetWrappedWindow());
    EXPECT_EQ(&plain, pTabbed->GetTabPane(2, TRUE));
    EXPECT_EQ(pWrapper->m_hWnd, ::GetParent(plain.m_hWnd));
    EXPECT_EQ(160, pWrapper->GetDlgCtrlID());
    EXPECT_EQ(DWORD(CBRS_ALIGN_ANY), pWrapper->GetDockableSides());
    EXPECT_EQ(0, pWrapper->GetCaptionHeight());
    EXPECT_EQ(2, pTabbed->GetTabWnd()->FindTabByWindow(plain.m_hWnd));
    EXPECT_TRUE(pTabbed->GetTabWnd()->IsTabDetachable(2));

    // The wrapper floats out like a pane.
    ASSERT_TRUE(pTabbed->GetTabWnd()->DetachTabPane(CZUDPBaseTabWnd::DetachByDoubleClick, 2, FALSE));
    EXPECT_NE(nullptr, pWrapper->GetParentMiniFrame(TRUE));
    EXPECT_EQ(pWrapper->m_hWnd, ::GetParent(plain.m_hWnd));
    const HWND hWrapper = pWrapper->m_hWnd;
    pWrapper->DestroyWindow();  // deletes the wrapper
    EXPECT_FALSE(::IsWindow(hWrapper));
}

// A floating group sent back to its recent place (a double click): when
// every pane that may leave remembers a floating place of its own and the
// group remembers none, the group breaks up, each pane goes back to its own
// docked place and the empty group goes; otherwise the group docks whole.
TEST_F(PaneTabbing, AFloatingGroupBreaksUpOnlyWhenEveryPaneHasAPlace)
{
    for (BOOL everyPaneHasAPlace : {TRUE, FALSE}) {
        SCOPED_TRACE(everyPaneHasAPlace);
        Fresh();
        CZUDPDockingControlBar* x = site->DockedPane("Machines", 101);
        CZUDPDockingControlBar* y = site->Pane("Log", 102);
        ASSERT_TRUE(y->DockBesidePane(x, CBRS_ALIGN_BOTTOM));
        CZUDPSlider* pSlider = x->GetDefaultSlider();
        x->StoreRecentDockInfo();
        y->StoreRecentDockInfo();
        BOOL bFirst = FALSE;
        CZUDPBarContainer* pNode = pSlider->FindNodeOf(x, bFirst);
        ASSERT_NE(nullptr, pNode);

        auto* pGroup = new CZUDPTabbedControlBar(TRUE);  // deletes itself with its window
        ASSERT_TRUE(pGroup->CreateBar("Group", &site->frame, CRect(300, 50, 500, 300), TRUE, 150,
                                      WS_CHILD | WS_VISIBLE | CBRS_LEFT));
        ASSERT_TRUE(pGroup->AddPaneAsTab(x));
        ASSERT_TRUE(pGroup->AddPaneAsTab(y));
        ASSERT_EQ(nullptr, x->GetDefaultSlider());
        ASSERT_TRUE(pGroup->FloatBar(CRect(300, 50, 500, 300), ZUDP_DM_MENU, TRUE));
        ASSERT_NE(nullptr, pGroup->GetParentMiniFrame(TRUE));
        // The floating places the panes remember (as a multi-pane frame
        // records them).
        for (CZUDPDockingControlBar* pPane : {x, y}) {
            if (pPane == y && !everyPaneHasAPlace)
                continue;
            pNode->AddRef();
            pPane->GetRecentDockInfo().m_recentFloatingInfo.m_pRecentBarContainer = pNode;
        }
        const HWND hGroup = pGroup->m_hWnd;

        const BOOL bDocked = pGroup->HandleMouseDrag(nullptr, nullptr, ZUDP_DM_DBLCLICK);
        TabbingPump();
        if (everyPaneHasAPlace) {
            EXPECT_FALSE(bDocked);
            EXPECT_FALSE(::IsWindow(hGroup)) << "the emptied group goes";
            for (CZUDPDockingControlBar* pPane : {x, y}) {
                EXPECT_FALSE(pPane->IsTabbed());
                EXPECT_EQ(nullptr, pPane->GetParentMiniFrame(TRUE));
                EXPECT_EQ(pSlider, pPane->GetDefaultSlider());
                EXPECT_GT(pPane->GetCaptionHeight(), 0);
            }
        } else {
            EXPECT_TRUE(bDocked);
            ASSERT_TRUE(::IsWindow(hGroup));
            EXPECT_EQ(nullptr, pGroup->GetParentMiniFrame(TRUE));
            EXPECT_EQ(2, pGroup->GetTabCount());
            EXPECT_TRUE(x->IsTabbed());
            EXPECT_TRUE(y->IsTabbed());
        }
    }
}

// A tabbed pane floated out of its tree shows its active tab's icon on its
// floating frame.
TEST_F(PaneTabbing, AFloatingTabbedPaneShowsItsActiveTabsIcon)
{
    CZUDPDockingControlBar* a = site->DockedPane("Machines", 101);
    CZUDPDockingControlBar* b = site->Pane("Log", 102);
    HICON hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
    b->SendMessage(WM_SETICON, ICON_SMALL, LPARAM(hIcon));
    ASSERT_EQ(b, b->DockIntoTabs(a, ZUDP_DOCK_BY_DRAG_END, TRUE));
    CZUDPBaseTabbedBar* pTabbed = HolderOf(b);
    ASSERT_NE(nullptr, pTabbed);
    ASSERT_TRUE(pTabbed->FloatBar(CRect(300, 60, 520, 300), ZUDP_DM_MENU, TRUE));
    CZUDPMiniFrameWnd* pFrame = pTabbed->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, pFrame);
    const HICON hShown = HICON(pFrame->SendMessage(WM_GETICON, ICON_SMALL));
    EXPECT_NE(nullptr, hShown);
    EXPECT_EQ(pTabbed->GetTabWnd()->GetTabIconHandle(1), hShown);
}

// A floating tabbed pane rolls up as its active tab's pane asks: a click on
// the tab of a pane that rolls up starts the frame's roll-up (its pin
// button shows, and with the cursor gone the frame rolls up to its
// caption); a click on a tab of one that does not stops it again.
TEST_F(PaneTabbing, AClickedTabStartsOrStopsTheFloatingFramesRollUp)
{
    CZUDPDockingControlBar* a = site->DockedPane("Machines", 101);
    CZUDPDockingControlBar* b = site->Pane("Log", 102);
    b->SetControlBarStyle(b->GetControlBarStyle() | ZUDP_CBRS_AUTO_ROLLUP);
    ASSERT_EQ(0u, a->GetControlBarStyle() & ZUDP_CBRS_AUTO_ROLLUP);
    ASSERT_EQ(b, b->DockIntoTabs(a, ZUDP_DOCK_BY_DRAG_END, TRUE));
    CZUDPBaseTabbedBar* pTabbed = HolderOf(b);
    ASSERT_NE(nullptr, pTabbed);
    CZUDPBaseTabWnd* pTabs = pTabbed->GetTabWnd();
    const HWND hTabs = pTabs->GetSafeHwnd();
    auto clickTab = [&](int nTab) {
        CRect rectTab;
        ASSERT_TRUE(pTabs->GetTabRectAt(nTab, rectTab));
        MouseAt(hTabs, WM_LBUTTONDOWN, MK_LBUTTON, rectTab.CenterPoint());
        MouseAt(hTabs, WM_LBUTTONUP, 0, rectTab.CenterPoint());
        ASSERT_TRUE(trovtest::PumpUntil([&] { return pTabs->GetActiveTabIndex() == nTab; })) << "tab " << nTab;
    };
    const int nTabA = pTabs->FindTabByWindow(a->GetSafeHwnd());
    const int nTabB = pTabs->FindTabByWindow(b->GetSafeHwnd());
    ASSERT_GE(nTabA, 0);
    ASSERT_GE(nTabB, 0);
    site->frame.RecalcLayout();
    trovtest::PumpPending();
    clickTab(nTabA);  // docked: the pane that stays open is active
    ASSERT_TRUE(pTabbed->FloatBar(CRect(300, 60, 520, 300), ZUDP_DM_MENU, TRUE));
    CZUDPMiniFrameWnd* pFrame = pTabbed->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, pFrame);
    cursor = TabbingRectOf(pFrame).CenterPoint();
    trovtest::PumpPending();
    ASSERT_EQ(nullptr, pFrame->FindCaptionButton(ZUDP_HIT_PIN)) << "floated with a pane that stays open";

    clickTab(nTabB);
    EXPECT_NE(nullptr, pFrame->FindCaptionButton(ZUDP_HIT_PIN)) << "a pane that rolls up: the pin shows";
    clickTab(nTabA);
    EXPECT_EQ(nullptr, pFrame->FindCaptionButton(ZUDP_HIT_PIN)) << "a pane that stays open: no roll-up";
    clickTab(nTabB);
    const HWND hFrame = pFrame->GetSafeHwnd();
    cursor = CPoint(TabbingRectOf(pFrame).right + 100, TabbingRectOf(pFrame).bottom + 100);
    EXPECT_TRUE(trovtest::PumpUntil([&] { return ::IsWindow(hFrame) && pFrame->IsRolledUp(); }))
        << "with the cursor gone the frame rolls up";
}

// With g_keepPaneMinSize a tabbed pane is as small as its active tab's
// pane may be; without it, as small as it may be itself.
TEST_F(PaneTabbing, TheMinimumSizeIsTheActivePanesWhenPanesKeepTheirs)
{
    CZUDPDockingControlBar* a = site->DockedPane("Machines", 101);
    CZUDPDockingControlBar* b = site->Pane("Log", 102);
    a->SetMinSize(CSize(80, 90));
    b->SetMinSize(CSize(120, 130));
    ASSERT_EQ(b, b->DockIntoTabs(a, ZUDP_DOCK_BY_DRAG_END, TRUE));
    CZUDPBaseTabbedBar* pTabbed = HolderOf(b);
    ASSERT_NE(nullptr, pTabbed);
    pTabbed->SetMinSize(CSize(40, 50));
    ScopedValue<BOOL> keepMinSize(g_keepPaneMinSize);
    struct Row {
        BOOL keep;
        int activeTab;
        CSize expected;
    } rows[] = {{TRUE, 0, CSize(80, 90)}, {TRUE, 1, CSize(120, 130)}, {FALSE, 1, CSize(40, 50)}};
    for (const Row& row : rows) {
        g_keepPaneMinSize = row.keep;
        pTabbed->GetTabWnd()->ActivateTab(row.activeTab);
        CSize size;
        pTabbed->GetMinSize(size);
        EXPECT_EQ(row.expected.cx, size.cx) << row.keep << " " << row.activeTab;
        EXPECT_EQ(row.expected.cy, size.cy) << row.keep << " " << row.activeTab;
    }
}

// In a floating group, a pane dropped on another's caption makes a tabbed
// pane in the group's tree; a double click on a tab sends its pane back to
// where it was docked, and the pane left alone takes the tabbed pane's
// place in the group.
TEST_F(PaneTabbing, ATabDoubleClickedInAFloatingGroupGoesBackToItsDockedPlace)
{
    CZUDPDockingControlBar* a = site->Pane("Machines", 101, 200, 300, TRUE);
    CZUDPDockingControlBar* b = site->Pane("Log", 102, 200, 300, TRUE);
    ASSERT_TRUE(a->DockToFrameSide(CBRS_ALIGN_BOTTOM, nullptr, FALSE));
    CZUDPSlider* pBottom = a->GetDefaultSlider();
    ASSERT_TRUE(a->FloatBar(CRect(300, 60, 520, 300), ZUDP_DM_MENU, TRUE));
    auto* pGroup = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, a->GetParentMiniFrame(TRUE));
    ASSERT_NE(nullptr, pGroup);
    ASSERT_TRUE(b->FloatBar(CRect(100, 320, 300, 390), ZUDP_DM_MENU, TRUE));
    b->UndockBar(FALSE);
    ASSERT_EQ(b, b->DockIntoTabs(a, ZUDP_DOCK_BY_DRAG_END, TRUE));
    TabbingPump();
    CZUDPBaseTabbedBar* pTabbed = HolderOf(a);
    ASSERT_NE(nullptr, pTabbed);
    EXPECT_EQ(pGroup, pTabbed->GetParentMiniFrame(TRUE));
    EXPECT_EQ(1, pGroup->HasHostedBar()) << "the tabbed pane stands in the group for the target";

    ASSERT_TRUE(pTabbed->GetTabWnd()->DetachTabPane(CZUDPBaseTabWnd::DetachByDoubleClick, 0, FALSE));
    TabbingPump();
    EXPECT_EQ(nullptr, a->GetParentMiniFrame(TRUE));
    EXPECT_EQ(pBottom, a->GetDefaultSlider());
    EXPECT_EQ(DWORD(CBRS_ALIGN_BOTTOM), a->GetDockedSide());
    EXPECT_FALSE(b->IsTabbed());
    EXPECT_EQ(pGroup, b->GetParentMiniFrame(TRUE));
    EXPECT_EQ(1, pGroup->HasHostedBar());
}

// A tab whose pane cannot leave stays where it was: the detach answers
// FALSE and the tabbed pane keeps the tab at its place, with its label,
// icon and caption, and the active tab stays active.
TEST_F(PaneTabbing, ATabWhosePaneCannotFloatStaysInItsPlace)
{
    struct Case {
        const char* name;
        int nTab;                 // the tab to detach (Machines, Log, Output)
        BOOL bThroughTabWindow;   // a double click on the tab, else the program
        void (*prepare)(CZUDPDockingControlBar* pPane);
    };
    const Case cases[] = {
        {"its floating frame cannot be made", 2, TRUE,
         [](CZUDPDockingControlBar* p) { p->SetFloatingFrameClass(nullptr); }},
        {"an inactive tab whose frame cannot be made", 1, TRUE,
         [](CZUDPDockingControlBar* p) { p->SetFloatingFrameClass(nullptr); }},
        {"it may not float", 1, FALSE,
         [](CZUDPDockingControlBar* p) { p->SetControlBarStyle(p->GetControlBarStyle() & ~ZUDP_CBRS_FLOAT); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        CZUDPDockingControlBar* a = site->DockedPane("Machines", 101);
        CZUDPDockingControlBar* b = site->Pane("Log", 102);
        CZUDPDockingControlBar* o = site->Pane("Output", 103);
        HICON hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
        b->SendMessage(WM_SETICON, ICON_SMALL, LPARAM(hIcon));
        ASSERT_EQ(b, b->DockIntoTabs(a, ZUDP_DOCK_BY_DRAG_END, TRUE));
        CZUDPBaseTabbedBar* pTabbed = HolderOf(a);
        ASSERT_NE(nullptr, pTabbed);
        ASSERT_EQ(o, o->DockIntoTabs(pTabbed, ZUDP_DOCK_BY_DRAG_END, TRUE));
        CZUDPBaseTabWnd* pTabs = pTabbed->GetTabWnd();
        ASSERT_EQ(3, pTabs->GetTabCount());
        ASSERT_EQ(2, pTabs->GetActiveTabIndex());
        std::vector<CRect> rects(3);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(pTabs->GetTabRectAt(i, rects[i]));
        CZUDPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pTabbed->GetTabPane(c.nTab));
        ASSERT_NE(nullptr, pPane);
        c.prepare(pPane);

        const BOOL bDetached =
            c.bThroughTabWindow ? pTabs->DetachTabPane(CZUDPBaseTabWnd::DetachByDoubleClick, c.nTab, FALSE)
                                : pTabbed->DetachTabToFloat(pPane, c.nTab, CZUDPBaseTabWnd::DetachByProgram, FALSE);
        EXPECT_FALSE(bDetached);
        EXPECT_EQ(nullptr, pPane->GetParentMiniFrame(TRUE));
        EXPECT_EQ(pTabbed, pPane->GetParentTabbedBar());
        ASSERT_EQ(3, pTabs->GetTabCount());
        EXPECT_EQ(c.nTab, pTabs->FindTabByWindow(pPane->m_hWnd));
        EXPECT_EQ(2, pTabs->GetActiveTabIndex()) << "the active tab changed";
        EXPECT_EQ(c.nTab == 2, pPane->IsWindowVisible());
        EXPECT_EQ(0, pPane->GetCaptionHeight()) << "the tab's pane shows its caption";
        CString strLabel;
        ASSERT_TRUE(pTabs->GetTabLabelText(c.nTab, strLabel));
        EXPECT_EQ(Text(pPane), strLabel);
        EXPECT_EQ(c.nTab == 1, pTabs->GetTabIconHandle(c.nTab) != nullptr) << "the tab's icon";
        for (int i = 0; i < 3; ++i) {
            CRect rect;
            ASSERT_TRUE(pTabs->GetTabRectAt(i, rect));
            EXPECT_EQ(trovtest::RectText(rects[i]), trovtest::RectText(rect)) << "tab " << i;
        }
    }
}

// A pane that chose its tabbed-pane class before it was created keeps the
// choice: creation does not put the plain class back, and a pane dropped
// on it as a tab makes a tabbed pane of the chosen class.
TEST_F(PaneTabbing, ATabbedPaneClassChosenBeforeCreationStays)
{
    auto target = std::make_unique<CPaneWithOwnTabs>();
    ASSERT_TRUE(target->CreateBar("Machines", &site->frame, CRect(0, 0, 200, 300), TRUE, 101,
                                  WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F));
    target->SetDockableSides(CBRS_ALIGN_ANY);
    EXPECT_EQ(RUNTIME_CLASS(CChosenTabbedPane), target->GetTabbedPaneClass());
    ASSERT_TRUE(target->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
    CZUDPDockingControlBar* dropped = site->Pane("Log", 102, 160, 200);
    ASSERT_TRUE(dropped->FloatBar(CRect(300, 100, 460, 300), ZUDP_DM_MENU, TRUE));
    ASSERT_EQ(dropped, dropped->DockIntoTabs(target.get(), ZUDP_DOCK_BY_DRAG_END, TRUE));
    TabbingPump();
    CZUDPBaseTabbedBar* pTabbed = HolderOf(target.get());
    ASSERT_NE(nullptr, pTabbed);
    EXPECT_TRUE(pTabbed->IsKindOf(RUNTIME_CLASS(CChosenTabbedPane)));
    site.reset();
}

// With panes keeping their minimum size, the user's click on the tab of a
// pane that needs more room than the tabbed pane has lays it out again: a
// floating tabbed pane grows to that pane's minimum size and its frame
// round it; a docked one is
// laid out by its frame again, which clips it to its place.
TEST_F(PaneTabbing, AClickedTabLaysOutAgainWhenPanesKeepTheirMinimumSize)
{
    for (BOOL bFloating : {TRUE, FALSE}) {
        SCOPED_TRACE(bFloating ? "floating" : "docked");
        Fresh();
        ScopedValue<BOOL> keepMinSize(g_keepPaneMinSize, TRUE);
        CZUDPDockingControlBar* a = site->DockedPane("Machines", 101);
        CZUDPDockingControlBar* b = site->Pane("Log", 102);
        ASSERT_EQ(b, b->DockIntoTabs(a, ZUDP_DOCK_BY_DRAG_END, TRUE));
        CZUDPBaseTabbedBar* pTabbed = HolderOf(b);
        ASSERT_NE(nullptr, pTabbed);
        if (bFloating) {
            pTabbed->SetFloatingFrameClass(RUNTIME_CLASS(CZUDPMiniFrameWnd));
            ASSERT_TRUE(pTabbed->FloatBar(CRect(300, 60, 520, 300), ZUDP_DM_MENU, TRUE));
            ASSERT_NE(nullptr, pTabbed->GetParentMiniFrame());
        }
        CZUDPBaseTabWnd* pTabs = pTabbed->GetTabWnd();
        pTabs->ActivateTab(0);
        TabbingPump();
        const CRect rectBefore = TabbingRectOf(pTabbed);
        const CSize sizeLog(rectBefore.Width() + 130, rectBefore.Height() + 40);
        b->SetMinSize(sizeLog);
        ASSERT_EQ(ERROR, ::GetWindowRgn(pTabbed->m_hWnd, nullptr)) << "laid out before the click";

        CRect rectTab;
        ASSERT_TRUE(pTabs->GetTabRectAt(1, rectTab));
        MouseAt(pTabs->m_hWnd, WM_MOUSEMOVE, 0, rectTab.CenterPoint());
        MouseAt(pTabs->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, rectTab.CenterPoint());
        MouseAt(pTabs->m_hWnd, WM_LBUTTONUP, 0, rectTab.CenterPoint());
        TabbingPump();
        ASSERT_EQ(1, pTabs->GetActiveTabIndex());
        const CRect rectAfter = TabbingRectOf(pTabbed);
        if (bFloating) {
            EXPECT_GE(rectAfter.Width(), sizeLog.cx) << trovtest::RectText(rectAfter);
            EXPECT_GE(rectAfter.Height(), sizeLog.cy) << trovtest::RectText(rectAfter);
            CZUDPMiniFrameWnd* pFrame = pTabbed->GetParentMiniFrame();
            ASSERT_NE(nullptr, pFrame);
            CRect rectClient;
            pFrame->GetClientRect(&rectClient);
            pFrame->ClientToScreen(&rectClient);
            EXPECT_TRUE(rectClient.PtInRect(rectAfter.TopLeft()) && rectClient.right >= rectAfter.right
                        && rectClient.bottom >= rectAfter.bottom)
                << "the frame grows round the pane: its client area " << trovtest::RectText(rectClient)
                << ", the pane " << trovtest::RectText(rectAfter);
        } else {
            HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
            EXPECT_NE(ERROR, ::GetWindowRgn(pTabbed->m_hWnd, hRgn)) << "the frame did not lay the pane out again";
            ::DeleteObject(hRgn);
        }
    }
}

// Two groups of tabs floating at once, each held by a tabbed pane the
// library made (with no id of its own), one floated as a group and one
// formed by a pane dropped on a floating pane's tabs: the program's hook
// hides the panes of both groups in place and brings them all back.
TEST_F(PaneTabbing, ThePanesOfEveryFloatingGroupOfTabsHideInPlaceAndComeBack)
{
    std::vector<CZUDPDockingControlBar*> panes;
    int top = 40;
    for (const bool bFormedFloating : {false, true}) {
        const UINT nID = bFormedFloating ? 111 : 101;
        CZUDPDockingControlBar* a = site->DockedPane("Machines", nID);
        CZUDPDockingControlBar* b = site->Pane("Log", nID + 1);
        const CRect rectFloat(300, top, 520, top + 200);
        top += 220;
        if (bFormedFloating) {
            ASSERT_TRUE(a->FloatBar(rectFloat, ZUDP_DM_MENU, TRUE));
        }
        ASSERT_EQ(b, b->DockIntoTabs(a, ZUDP_DOCK_BY_DRAG_END, TRUE));
        CZUDPBaseTabbedBar* pTabbed = HolderOf(b);
        ASSERT_NE(nullptr, pTabbed);
        ASSERT_EQ(-1, pTabbed->GetDlgCtrlID());
        if (!bFormedFloating) {
            ASSERT_TRUE(pTabbed->FloatBar(rectFloat, ZUDP_DM_MENU, TRUE));
        }
        ASSERT_NE(nullptr, pTabbed->GetParentMiniFrame(TRUE));
        for (CZUDPDockingControlBar* pPane : {a, b}) {
            pPane->ReplaceBarStyle(pPane->GetBarStyle() | CBRS_HIDE_INPLACE);
            ASSERT_TRUE(pPane->IsBarVisible());
            panes.push_back(pPane);
        }
    }
    site->frame.HideOrRestorePanes(nullptr);
    for (CZUDPDockingControlBar* pPane : panes)
        EXPECT_FALSE(pPane->IsBarVisible()) << "pane " << pPane->GetDlgCtrlID() << " is hidden";
    site->frame.HideOrRestorePanes(&site->frame);
    for (CZUDPDockingControlBar* pPane : panes)
        EXPECT_TRUE(pPane->IsBarVisible()) << "pane " << pPane->GetDlgCtrlID() << " is back";
}
