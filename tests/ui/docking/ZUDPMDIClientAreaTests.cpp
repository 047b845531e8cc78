// The MDI frame's client area: MDI tabs kept in step with the children,
// tab groups (made by dropping a tab, removed when emptied, resized and
// laid out), the MDI messages it changes, and the frame's part (the window
// list in library popups, the tab context menu, the new-window command,
// closing during a child's preview).
#include "framework/win/CommandIds.h"
#include "framework/win/DocTemplate.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/HandleMap.h"
#include "framework/win/OleFrames.h"
#include "tests/common/CrashNetWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/DocumentMenu.h"
#include "tests/common/ui/TextSetDepth.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPMainClientAreaWnd.h"
#include "ui/foundation/ZUDPContextMenuManager.h"
#include "ui/foundation/ZUDPMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

const DWORD kTabbedStyle = (WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW) & ~WS_SYSMENU;
const DWORD kClassicStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW;

// An MDI frame on screen with children made on demand.
class MdiFrameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(frame.Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
        frame.ShowWindow(SW_SHOWNA);
    }
    void TearDown() override
    {
        if (::IsWindow(frame.GetSafeHwnd()))
            frame.DestroyWindow();
    }

    CZUDPMDIChildWnd* Add(const char* title, DWORD style = kTabbedStyle)
    {
        children.push_back(std::make_unique<CZUDPMDIChildWnd>());
        CZUDPMDIChildWnd* pChild = children.back().get();
        if (!pChild->Create(nullptr, title, style, CFrameWnd::rectDefault, &frame))
            return nullptr;
        trovtest::PumpPending();
        return pChild;
    }
    CZUDPMainClientAreaWnd& Area() { return frame.GetClientArea(); }
    HWND Active() { return frame.MDIGetActiveHwnd(); }
    CZUDPTabWnd* Group(int i)
    {
        POSITION pos = Area().GetTabGroups().FindIndex(i);
        return pos != nullptr ? static_cast<CZUDPTabWnd*>(Area().GetTabGroups().GetAt(pos)) : nullptr;
    }
    int Groups() { return int(Area().GetTabGroups().GetCount()); }
    CRect InArea(CWnd* pWnd)
    {
        CRect rect;
        pWnd->GetWindowRect(&rect);
        Area().ScreenToClient(&rect);
        return rect;
    }
    std::vector<CString> Labels(CZUDPTabWnd* pStrip)
    {
        std::vector<CString> labels;
        for (int i = 0; i < pStrip->GetTabCount(); ++i) {
            CString label;
            pStrip->GetTabLabelText(i, label);
            labels.push_back(label);
        }
        return labels;
    }
    // A new group beside the child's group (its right half) that takes the
    // child.
    CZUDPTabWnd* SplitOff(CZUDPMDIChildWnd* pChild)
    {
        CZUDPTabWnd* pSource = pChild->GetTabGroup();
        CRect rect;
        pSource->GetWindowRect(&rect);
        rect.left += rect.Width() / 2;
        CZUDPTabWnd* pNew = Area().CreateNewTabGroup(pSource, rect, TRUE);
        if (pNew == nullptr || !Area().MoveTabToGroup(pSource, pNew, pSource->FindTabByWindow(pChild->m_hWnd)))
            return nullptr;
        return pNew;
    }

    // The menu bar's button of a top-level menu by its text.
    static CZUDPToolbarMenuButton* MenuBarButton(CZUDPMenuBar& menuBar, const char* text)
    {
        for (int i = 0; i < menuBar.GetCount(); ++i) {
            auto* pButton = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, menuBar.GetButtonAt(i));
            if (pButton != nullptr && pButton->text == text)
                return pButton;
        }
        return nullptr;
    }

    CZUDPMDIFrameWnd frame;
    std::vector<std::unique_ptr<CZUDPMDIChildWnd>> children;
};

using MdiTabsTest = MdiFrameFixture;
using TabGroupsTest = MdiFrameFixture;
using MdiFrameCommandsTest = MdiFrameFixture;

// The strip of MDI tabs sits at the top of the client area and holds one
// tab per visible child with the child's text; renaming, hiding and
// destroying a child follow, and both ways of activation agree.
TEST_F(MdiTabsTest, TabsFollowTheChildren)
{
    frame.EnableMDITabs(TRUE);
    CZUDPMDIChildWnd* a = Add("Alpha");
    CZUDPMDIChildWnd* b = Add("Beta");
    CZUDPMDIChildWnd* c = Add("Gamma & Co");
    ASSERT_TRUE(a && b && c);
    CZUDPTabWnd& strip = Area().GetMDITabs();
    EXPECT_EQ((std::vector<CString>{"Alpha", "Beta", "Gamma & Co"}), Labels(&strip));
    EXPECT_EQ(c, strip.GetActiveTabWindow());

    // The strip is above the client area, which begins under the tabs.
    CRect rectStrip, rectArea;
    strip.GetWindowRect(&rectStrip);
    Area().GetWindowRect(&rectArea);
    EXPECT_LT(rectStrip.top, rectArea.top);
    EXPECT_GE(rectArea.top - rectStrip.top, strip.GetTabHeight());
    // A tabbed child covers the client area with its borders outside.
    CRect rectClient;
    c->GetClientRect(&rectClient);
    CRect rectAreaClient;
    Area().GetClientRect(&rectAreaClient);
    EXPECT_EQ(rectAreaClient.Size(), rectClient.Size());
    EXPECT_EQ(0u, Area().GetStyle() & (WS_HSCROLL | WS_VSCROLL)) << "no scrolling to the children's borders";

    b->SetWindowText("Beta 2");
    EXPECT_EQ((std::vector<CString>{"Alpha", "Beta 2", "Gamma & Co"}), Labels(&strip));

    frame.MDIActivate(a);
    EXPECT_EQ(a, strip.GetActiveTabWindow());
    strip.ActivateTab(strip.FindTabByWindow(b->m_hWnd));
    EXPECT_EQ(b->m_hWnd, Active()) << "choosing a tab activates its child";

    c->ShowWindow(SW_HIDE);
    Area().UpdateMDITabs(FALSE);
    EXPECT_EQ((std::vector<CString>{"Alpha", "Beta 2"}), Labels(&strip));
    c->ShowWindow(SW_SHOW);
    trovtest::PumpPending();
    EXPECT_EQ(3, strip.GetTabCount());

    a->MDIDestroy();
    EXPECT_EQ((std::vector<CString>{"Beta 2", "Gamma & Co"}), Labels(&strip));
    c->DestroyWindow();   // without the client's WM_MDIDESTROY
    EXPECT_EQ((std::vector<CString>{"Beta 2"}), Labels(&strip));
}

// A child whose tab shows only its icon, renamed by the program, in the
// strip of MDI tabs and in a tab group: the tab keeps the new name as its
// label (an icon-only tab's label reads as ""), and the tab's setting of
// the child's text, which brings the tabs up to date again, ends there.
TEST_F(MdiTabsTest, AChildWhoseTabShowsOnlyItsIconTakesItsNewName)
{
    using CTextDepthChild = trovtest::CTextSetDepth<CZUDPMDIChildWnd>;
    struct Case {
        const char* what;
        BOOL bTabGroups;
    } cases[] = {
        {"MDI tabs", FALSE},
        {"tab groups", TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame.EnableMDITabs(TRUE);
        if (c.bTabGroups)
            frame.EnableMDITabGroups(TRUE);
        auto child = std::make_unique<CTextDepthChild>();
        ASSERT_TRUE(child->Create(nullptr, "Alpha", kTabbedStyle, CFrameWnd::rectDefault, &frame));
        trovtest::PumpPending();
        CTextDepthChild* pChild = child.get();
        children.push_back(std::move(child));
        const HWND hChild = pChild->m_hWnd;
        CZUDPTabWnd* pStrip = c.bTabGroups ? pChild->GetTabGroup() : &Area().GetMDITabs();
        ASSERT_NE(nullptr, pStrip);
        ASSERT_TRUE(pStrip->SetTabIconOnly(pStrip->FindTabByWindow(hChild), TRUE));
        auto stored = [&] {
            CString str;
            if (!pStrip->GetStoredTabLabel(pStrip->FindTabByWindow(hChild), str))
                return std::string("(no tab)");
            return std::string(str.GetString());
        };
        trovtest::CScriptedApp app;
        const std::vector<std::string> failures = app.RunTable(
            &frame, {
                        {"the program renames the child",
                         [&] {
                             pChild->m_nDeepest = 0;
                             ::SetWindowTextA(hChild, "Alpha renamed");
                         }},
                        {"the tab keeps the new name, set once",
                         [&] {
                             app.Check(stored() == "Alpha renamed", "the tab keeps \"" + stored() + "\" as its label");
                             app.Check(pChild->m_nDeepest <= 2, "the child's text was set " +
                                                                     std::to_string(pChild->m_nDeepest) +
                                                                     " deep inside the program's setting of it");
                         }},
                    });
        EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
        pChild->DestroyWindow();
        trovtest::PumpPending();
    }
}

// A child of a plain window class (made by WM_MDICREATE, with no window
// object of the library) gets a tab that keeps naming it after the idle
// clean-up of temporary objects, and loses it when it is destroyed.
TEST_F(MdiTabsTest, APlainClassChildKeepsItsTabOverIdleTime)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefMDIChildProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "TrovTestPlainMDIChild";
    ::RegisterClassA(&wc);
    frame.EnableMDITabs(TRUE);
    CZUDPMDIChildWnd* a = Add("Alpha");
    ASSERT_NE(nullptr, a);
    MDICREATESTRUCTA mcs = {};
    mcs.szClass = "TrovTestPlainMDIChild";
    mcs.szTitle = "Plain";
    mcs.hOwner = wc.hInstance;
    mcs.x = mcs.y = mcs.cx = mcs.cy = CW_USEDEFAULT;
    mcs.style = WS_VISIBLE;
    const HWND hPlain = (HWND)Area().SendMessage(WM_MDICREATE, 0, LPARAM(&mcs));
    ASSERT_NE(nullptr, hPlain);
    CZUDPTabWnd& strip = Area().GetMDITabs();
    Area().UpdateMDITabs(FALSE);
    ASSERT_GE(strip.FindTabByWindow(hPlain), 0);
    AfxDeleteTempMaps();
    Area().UpdateMDITabs(FALSE);
    const int iTab = strip.FindTabByWindow(hPlain);
    ASSERT_GE(iTab, 0);
    EXPECT_EQ(hPlain, strip.GetTabWindow(iTab)->GetSafeHwnd());
    EXPECT_EQ((std::vector<CString>{"Alpha", "Plain"}), Labels(&strip));
    Area().SendMessage(WM_MDIDESTROY, WPARAM(hPlain), 0);
    EXPECT_FALSE(::IsWindow(hPlain));
    Area().UpdateMDITabs(FALSE);
    EXPECT_EQ((std::vector<CString>{"Alpha"}), Labels(&strip));
}

// A child of a plain window class destroyed by its own window (not through
// the client area) takes its window object along; its tab goes with it
// and no tab is left naming the freed object.
TEST_F(MdiTabsTest, APlainClassChildDestroyedDirectlyLeavesNoTab)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefMDIChildProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "TrovTestPlainMDIChild";
    ::RegisterClassA(&wc);
    frame.EnableMDITabs(TRUE);
    CZUDPMDIChildWnd* a = Add("Alpha");
    ASSERT_NE(nullptr, a);
    MDICREATESTRUCTA mcs = {};
    mcs.szClass = "TrovTestPlainMDIChild";
    mcs.szTitle = "Plain";
    mcs.hOwner = wc.hInstance;
    mcs.x = mcs.y = mcs.cx = mcs.cy = CW_USEDEFAULT;
    mcs.style = WS_VISIBLE;
    const HWND hPlain = (HWND)Area().SendMessage(WM_MDICREATE, 0, LPARAM(&mcs));
    ASSERT_NE(nullptr, hPlain);
    CZUDPTabWnd& strip = Area().GetMDITabs();
    Area().UpdateMDITabs(FALSE);
    ASSERT_GE(strip.FindTabByWindow(hPlain), 0);
    ASSERT_TRUE(::DestroyWindow(hPlain));
    EXPECT_LT(strip.FindTabByWindow(hPlain), 0) << "a tab names the destroyed child";
    Area().UpdateMDITabs(FALSE);
    EXPECT_EQ((std::vector<CString>{"Alpha"}), Labels(&strip));
    strip.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Documents the program opens together, before its loop runs again (a
// handler that opens a set of files, a start that opens the last ones),
// then one of them activated by the program: once the loop has run, the
// tabs stand in the order the documents were opened and the program's
// choice is the active document, in the strip of MDI tabs and in a tab
// group alike.  Twice in each mode: the second set joins the first.
TEST_F(MdiFrameCommandsTest, DocumentsOpenedTogetherTakeTabsInTheirOrderAndTheProgramsActiveOne)
{
    const struct {
        const char* mode;
        bool bGroups;
    } modes[] = {{"MDI tabs", false}, {"tab groups", true}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.mode);
        if (mode.bGroups)
            frame.EnableMDITabGroups(TRUE);
        else
            frame.EnableMDITabs(TRUE);
        const struct {
            std::vector<const char*> opened;
            size_t activated;  // which of them the program activates
        } sets[] = {{{"One", "Two", "Three"}, 0}, {{"Four", "Five", "Six"}, 1}};
        std::vector<CString> expected;
        for (const auto& set : sets) {
            std::vector<CZUDPMDIChildWnd*> opened;
            for (const char* title : set.opened) {
                children.push_back(std::make_unique<CZUDPMDIChildWnd>());
                ASSERT_TRUE(children.back()->Create(nullptr, title, kTabbedStyle, CFrameWnd::rectDefault, &frame));
                opened.push_back(children.back().get());
                expected.push_back(title);
            }
            frame.MDIActivate(opened[set.activated]);
            trovtest::PumpPending();
            CZUDPTabWnd* pStrip = mode.bGroups ? Group(0) : &Area().GetMDITabs();
            ASSERT_NE(nullptr, pStrip);
            EXPECT_EQ(expected, Labels(pStrip)) << "the tabs' order after opening " << set.opened.front() << "...";
            char active[64] = "";
            ::GetWindowTextA(Active(), active, sizeof active);
            EXPECT_EQ(std::string(set.opened[set.activated]), active) << "the active document";
            EXPECT_EQ(Active(), pStrip->GetActiveTabWindow() != nullptr ? pStrip->GetActiveTabWindow()->m_hWnd : nullptr)
                << "the active tab is not the active document's";
        }
        for (auto& child : children)
            if (::IsWindow(child->GetSafeHwnd()))
                child->DestroyWindow();
        trovtest::PumpPending();
        children.clear();
    }
}

// Documents opened one by one, the second then activated by its tab: a
// switch from the strip of MDI tabs to tab groups and back keeps the tabs'
// order and the active document, twice.
TEST_F(MdiFrameCommandsTest, SwitchingBetweenTheStripAndTabGroupsKeepsTheTabsOrderAndTheActiveOne)
{
    frame.EnableMDITabs(TRUE);
    CZUDPMDIChildWnd* a = Add("Alpha");
    CZUDPMDIChildWnd* b = Add("Beta");
    CZUDPMDIChildWnd* c = Add("Gamma");
    ASSERT_TRUE(a && b && c);
    CZUDPTabWnd& strip = Area().GetMDITabs();
    strip.ActivateTab(strip.FindTabByWindow(b->m_hWnd));
    trovtest::PumpPending();
    const std::vector<CString> order{"Alpha", "Beta", "Gamma"};
    for (int nTime = 1; nTime <= 2; ++nTime) {
        for (const bool bGroups : {true, false}) {
            SCOPED_TRACE(std::string(bGroups ? "to tab groups" : "to the strip") + ", time " + std::to_string(nTime));
            if (bGroups)
                frame.EnableMDITabGroups(TRUE);
            else
                frame.EnableMDITabs(TRUE);
            trovtest::PumpPending();
            CZUDPTabWnd* pTabs = bGroups ? Group(0) : &strip;
            ASSERT_NE(nullptr, pTabs);
            EXPECT_EQ(order, Labels(pTabs)) << "the tabs' order";
            EXPECT_EQ(b->m_hWnd, Active()) << "the active document";
            EXPECT_EQ(b, pTabs->GetActiveTabWindow()) << "the active tab";
        }
    }
}

// Switching to tab groups puts every child into one group and strips its
// frame; switching back gives the frames back.
TEST_F(TabGroupsTest, ModesMoveTheChildrenBetweenStripAndGroups)
{
    frame.EnableMDITabs(TRUE);
    CZUDPMDIChildWnd* a = Add("A");
    CZUDPMDIChildWnd* b = Add("B");
    ASSERT_TRUE(a && b);
    frame.EnableMDITabGroups(TRUE);
    EXPECT_FALSE(Area().GetMDITabs().IsWindowVisible());
    EXPECT_EQ(0, Area().GetMDITabs().GetTabCount());
    ASSERT_EQ(1, Groups());
    EXPECT_EQ(2, Group(0)->GetTabCount());
    EXPECT_EQ(Group(0), a->GetTabGroup());
    EXPECT_EQ(0u, a->GetStyle() & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU));
    // The active child's window fills the group's window area.
    CRect rectArea;
    Group(0)->GetWndArea(rectArea);
    Group(0)->MapWindowPoints(&Area(), &rectArea);
    EXPECT_EQ(rectArea, InArea(CWnd::FromHandle(Active())));

    frame.EnableMDITabGroups(FALSE);
    EXPECT_FALSE(Group(0)->IsWindowVisible());
    EXPECT_NE(0u, a->GetStyle() & WS_SYSMENU);
}

// Dragging a tab onto the right 40 pixels of its group outlines the
// group's right half; dropping it there makes a vertical group from that
// half.  A group's only tab (with no other group) cannot start one.
TEST_F(TabGroupsTest, ADropOnTheRightEdgeMakesAVerticalGroup)
{
    frame.EnableMDITabGroups(TRUE);
    std::vector<CRect> outlines;
    ScopedSeam<void(const RECT*, SIZE, const RECT*, SIZE)> drag(
        g_dockingSeams.drawDragRect, [&](const RECT* pNew, SIZE, const RECT*, SIZE) {
            outlines.push_back(pNew != nullptr ? CRect(pNew) : CRect());
        });
    struct Case {
        const char* name;
        int children;
        bool makesGroup;
    } cases[] = {{"two tabs", 2, true}, {"a single tab", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.children; ++i)
            ASSERT_NE(nullptr, Add(i == 0 ? "first" : "second"));
        CZUDPTabWnd* pGroup = Group(0);
        ASSERT_NE(nullptr, pGroup);
        CWnd* pMoved = pGroup->GetActiveTabWindow();
        CRect rectClient, rectWindow;
        pGroup->GetClientRect(&rectClient);
        pGroup->GetWindowRect(&rectWindow);
        const CPoint ptDrop(rectClient.right - 10, rectClient.bottom - rectClient.Height() / 3);

        outlines.clear();
        pGroup->SetCapture();
        const LRESULT handled =
            Area().SendMessage(ZUDM_ON_TABGROUPMOUSEMOVE, 0, MAKELPARAM(ptDrop.x, ptDrop.y));
        ::ReleaseCapture();
        Area().SendMessage(ZUDM_ON_MOVETABCOMPLETE, WPARAM(pGroup), MAKELPARAM(ptDrop.x, ptDrop.y));
        if (!c.makesGroup) {
            EXPECT_EQ(0, handled);
            EXPECT_EQ(1, Groups());
            EXPECT_TRUE(outlines.empty());
            continue;
        }
        EXPECT_EQ(1, handled);
        CRect rectHalf = rectWindow;
        rectHalf.left += rectWindow.Width() / 2;
        ASSERT_FALSE(outlines.empty());
        EXPECT_EQ(rectHalf, outlines.front());
        EXPECT_TRUE(outlines.back().IsRectEmpty()) << "the outline is erased on the drop";
        ASSERT_EQ(2, Groups());
        EXPECT_EQ(CZUDPMainClientAreaWnd::GroupsVertical, Area().GetOrientation());
        EXPECT_EQ(pMoved, Group(1)->GetTabWindow(0));
        EXPECT_EQ(1, Group(0)->GetTabCount());
        EXPECT_EQ(InArea(Group(0)).right, InArea(Group(1)).left);
        EXPECT_EQ(rectWindow.Width() - rectHalf.Width(), InArea(Group(0)).Width());
        EXPECT_EQ(CZUDPTabWnd::ResizeBarRight, Group(0)->GetResizeBarMode());
        EXPECT_EQ(CZUDPTabWnd::ResizeBarNone, Group(1)->GetResizeBarMode());
        EXPECT_EQ(pMoved->m_hWnd, Active());
        // Back to one group for the next case.
        for (auto& child : children)
            if (::IsWindow(child->GetSafeHwnd()))
                child->MDIDestroy();
        ASSERT_EQ(0, Groups());
    }
}

// The user's middle click on the active MDI tab, through the loop, closes
// that child.
TEST_F(MdiTabsTest, TheUsersMiddleClickOnTheActiveTabClosesItsChild)
{
    frame.EnableMDITabs(TRUE);
    frame.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CZUDPMDIChildWnd* a = Add("Alpha");
    CZUDPMDIChildWnd* b = Add("Beta");
    ASSERT_TRUE(a && b);
    trovtest::PumpPending();
    CZUDPTabWnd& strip = Area().GetMDITabs();
    ASSERT_EQ(b->m_hWnd, Active());
    const HWND hBeta = b->m_hWnd;
    CRect rectTab;
    ASSERT_TRUE(strip.GetTabRectAt(strip.FindTabByWindow(hBeta), rectTab));
    CPoint ptScreen = rectTab.CenterPoint();
    strip.ClientToScreen(&ptScreen);
    ASSERT_EQ(strip.m_hWnd, ::WindowFromPoint(ptScreen)) << "the tab is where the mouse goes";
    trovtest::PostMouse(WM_MBUTTONDOWN, MK_MBUTTON, strip.m_hWnd, rectTab.CenterPoint());
    trovtest::PostMouse(WM_MBUTTONUP, 0, strip.m_hWnd, rectTab.CenterPoint());
    EXPECT_TRUE(trovtest::PumpUntil([&] { return !::IsWindow(hBeta); })) << "Beta is still open";
    EXPECT_EQ(a->m_hWnd, Active());
    EXPECT_EQ(1, strip.GetTabCount());
}

// The user drags the active tab out of its strip onto the right edge of
// its group and lets go there: the mouse goes through the loop to the
// group's tab window, which hands the move to the client area, and the
// tab starts a vertical group with the right half.
TEST_F(TabGroupsTest, TheUsersDragOfATabOntoTheRightEdgeMakesAVerticalGroup)
{
    frame.EnableMDITabGroups(TRUE);
    frame.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    std::vector<CRect> outlines;
    ScopedSeam<void(const RECT*, SIZE, const RECT*, SIZE)> drag(
        g_dockingSeams.drawDragRect, [&](const RECT* pNew, SIZE, const RECT*, SIZE) {
            outlines.push_back(pNew != nullptr ? CRect(pNew) : CRect());
        });
    ASSERT_NE(nullptr, Add("first"));
    ASSERT_NE(nullptr, Add("second"));
    trovtest::PumpPending();
    CZUDPTabWnd* pGroup = Group(0);
    ASSERT_NE(nullptr, pGroup);
    CWnd* pMoved = pGroup->GetActiveTabWindow();
    const int iMoved = pGroup->GetActiveTabIndex();
    CRect rectTab, rectClient, rectWindow;
    ASSERT_TRUE(pGroup->GetTabRectAt(iMoved, rectTab));
    pGroup->GetClientRect(&rectClient);
    pGroup->GetWindowRect(&rectWindow);
    const HWND hGroup = pGroup->GetSafeHwnd();
    CPoint ptTab = rectTab.CenterPoint();
    ::ClientToScreen(hGroup, &ptTab);
    ASSERT_EQ(hGroup, ::WindowFromPoint(ptTab)) << "the tab is where the mouse goes";

    const CPoint ptDrop(rectClient.right - 10, rectClient.bottom - rectClient.Height() / 3);
    auto mouse = [&](UINT message, WPARAM keys, CPoint client) {
        trovtest::PostMouse(message, keys, hGroup, client);
        trovtest::PumpPending();
    };
    mouse(WM_LBUTTONDOWN, MK_LBUTTON, rectTab.CenterPoint());
    mouse(WM_MOUSEMOVE, MK_LBUTTON, CPoint(rectTab.CenterPoint().x, rectClient.CenterPoint().y));
    mouse(WM_MOUSEMOVE, MK_LBUTTON, ptDrop);
    CRect rectHalf = rectWindow;
    rectHalf.left += rectWindow.Width() / 2;
    EXPECT_NE(outlines.end(), std::find(outlines.begin(), outlines.end(), rectHalf)) << "the right half is outlined";
    mouse(WM_LBUTTONUP, 0, ptDrop);

    ASSERT_EQ(2, Groups());
    EXPECT_EQ(CZUDPMainClientAreaWnd::GroupsVertical, Area().GetOrientation());
    EXPECT_EQ(pMoved, Group(1)->GetTabWindow(0));
    EXPECT_EQ(1, Group(0)->GetTabCount());
    EXPECT_EQ(pMoved->m_hWnd, Active());
    ASSERT_FALSE(outlines.empty());
    EXPECT_TRUE(outlines.back().IsRectEmpty()) << "the outline is erased on the drop";
    EXPECT_EQ(nullptr, ::GetCapture());
}

// A group that goes gives its space to the next group when it is the
// first, otherwise to the one before; the last group loses its resize bar.
TEST_F(TabGroupsTest, ARemovedGroupFeedsItsNeighbour)
{
    frame.EnableMDITabGroups(TRUE);
    struct Case {
        int removed;
        int feeds;   // index among the groups before the removal
    } cases[] = {{0, 1}, {1, 0}, {2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        CZUDPMDIChildWnd* a = Add("A");
        CZUDPMDIChildWnd* b = Add("B");
        CZUDPMDIChildWnd* d = Add("C");
        ASSERT_NE(nullptr, SplitOff(b));
        ASSERT_NE(nullptr, SplitOff(d));
        ASSERT_EQ(3, Groups());
        CZUDPTabWnd* pGone = Group(c.removed);
        CZUDPTabWnd* pFed = Group(c.feeds);
        CRect rectExpected;
        rectExpected.UnionRect(InArea(pGone), InArea(pFed));
        Area().RemoveTabGroup(pGone);
        ASSERT_EQ(2, Groups());
        EXPECT_EQ(rectExpected, InArea(pFed));
        EXPECT_FALSE(pGone->IsWindowVisible());
        EXPECT_EQ(1, Area().GetRetiredGroups().Find(pGone) != nullptr);
        EXPECT_EQ(CZUDPTabWnd::ResizeBarNone, Group(1)->GetResizeBarMode());
        for (CZUDPMDIChildWnd* p : {a, b, d})
            p->DestroyWindow();
    }
}

// Three groups 100, 100 and 101 pixels wide in a client 304 wide: each
// grows by one pixel and the last takes the rest.  A client narrower than
// the groups never gives one a negative width (a narrow group shrinks to
// nothing and the others keep their place).
TEST_F(TabGroupsTest, GroupsShareTheWidthWithTheLastTakingTheRest)
{
    frame.EnableMDITabGroups(TRUE);
    for (const char* title : {"A", "B", "C"})
        ASSERT_NE(nullptr, Add(title));
    ASSERT_NE(nullptr, SplitOff(children[1].get()));
    ASSERT_NE(nullptr, SplitOff(children[2].get()));
    ASSERT_EQ(3, Groups());
    struct Case {
        int widths[3];
        int client;
        int expected[3];
    } cases[] = {
        {{100, 100, 101}, 304, {101, 101, 102}},
        {{10, 300, 300}, 150, {0, 147, 3}},
        {{10, 10, 10}, 40, {13, 13, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client);
        int x = 0;
        for (int i = 0; i < 3; ++i) {
            Group(i)->SetWindowPos(nullptr, x, 0, c.widths[i], 100, SWP_NOZORDER | SWP_NOACTIVATE);
            x += c.widths[i];
        }
        Area().LayoutTabGroups(CRect(0, 0, c.client, 200));
        CRect rectClient;
        Area().GetClientRect(&rectClient);
        ASSERT_EQ(c.client, rectClient.Width()) << "no client edge in tab-groups mode";
        int left = 0;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(c.expected[i], InArea(Group(i)).Width()) << i;
            EXPECT_EQ(left, InArea(Group(i)).left) << i;
            left += c.expected[i];
        }
    }
}

// The frame destroyed with its groups and children open: the system frees
// the client's MDI data before the children go, and a child that goes then
// must not make its group activate the next child through that data (a
// write into a freed heap block).  The modes and child counts around it.
TEST_F(TabGroupsTest, AFrameDestroyedWithChildrenInTabGroupsLeavesTheHeapSound)
{
    struct Case {
        const char* name;
        BOOL tabGroups;
        int children;
        int groups;
    };
    const Case cases[] = {
        {"two groups, four children", TRUE, 4, 2},
        {"one group, three children", TRUE, 3, 1},
        {"MDI tabs, three children", FALSE, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!::IsWindow(frame.GetSafeHwnd())) {
            ASSERT_TRUE(frame.Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
            frame.ShowWindow(SW_SHOWNA);
        }
        if (c.tabGroups)
            frame.EnableMDITabGroups(TRUE);
        else
            frame.EnableMDITabs(TRUE);
        std::vector<CZUDPMDIChildWnd*> made;
        for (int i = 0; i < c.children; ++i) {
            made.push_back(Add(CString(char('A' + i))));
            ASSERT_NE(nullptr, made.back());
        }
        if (c.groups == 2) {
            ASSERT_NE(nullptr, SplitOff(made[2]));
        }
        ASSERT_EQ(c.tabGroups ? c.groups : 0, Groups());

        frame.DestroyWindow();
        EXPECT_TRUE(trovtest::ProcessHeapsValid()) << "a freed block was written while the frame went";
        children.clear();
    }
}

// WM_MDINEXT walks the tabs across the groups and wraps round both ends.
TEST_F(TabGroupsTest, MdiNextWrapsAcrossGroups)
{
    frame.EnableMDITabGroups(TRUE);
    CZUDPMDIChildWnd* a = Add("A");
    CZUDPMDIChildWnd* b = Add("B");
    CZUDPMDIChildWnd* c = Add("C");
    CZUDPMDIChildWnd* d = Add("D");
    ASSERT_TRUE(a && b && c && d);
    CZUDPTabWnd* pSecond = SplitOff(c);
    ASSERT_NE(nullptr, pSecond);
    ASSERT_TRUE(Area().MoveTabToGroup(Group(0), pSecond, Group(0)->FindTabByWindow(d->m_hWnd)));
    ASSERT_EQ(2, Groups());

    struct Case {
        CZUDPMDIChildWnd* from;
        BOOL previous;
        CZUDPMDIChildWnd* to;
    } cases[] = {{d, FALSE, a}, {a, TRUE, d}, {a, FALSE, b}, {b, FALSE, c}, {c, TRUE, b}};
    for (const Case& k : cases) {
        frame.MDIActivate(k.from);
        ASSERT_EQ(k.from->m_hWnd, Active());
        Area().SendMessage(WM_MDINEXT, WPARAM(k.from->m_hWnd), k.previous);
        EXPECT_EQ(k.to->m_hWnd, Active()) << k.from->GetFrameText().GetString() << (k.previous ? " previous" : " next");
        EXPECT_EQ(k.to->GetTabGroup(), Area().GetActiveTabGroup());
    }
}

// Closing the last child of the active group, with other groups there,
// activates the next group's active tab (not whatever came next in the
// windows' order).
TEST_F(TabGroupsTest, ClosingTheLastChildOfTheActiveGroupActivatesTheNextGroup)
{
    frame.EnableMDITabGroups(TRUE);
    CZUDPMDIChildWnd* a = Add("A");
    CZUDPMDIChildWnd* b = Add("B");
    CZUDPMDIChildWnd* c = Add("C");
    ASSERT_NE(nullptr, SplitOff(b));
    ASSERT_NE(nullptr, SplitOff(c));   // after A's group: A, C, B
    ASSERT_EQ(3, Groups());
    ASSERT_EQ(c->GetTabGroup(), Group(1));
    frame.MDIActivate(c);
    frame.MDIActivate(b);
    frame.MDIActivate(a);
    ASSERT_EQ(Group(0), Area().GetActiveTabGroup());
    a->MDIDestroy();
    EXPECT_EQ(2, Groups());
    EXPECT_EQ(c->m_hWnd, Active()) << "the next group, not the window activated last";
    EXPECT_EQ(c->GetTabGroup(), Area().GetActiveTabGroup());
}

// Dragging the edge between two groups stays 40 pixels off their far
// edges; the drop moves the boundary.
TEST_F(TabGroupsTest, ResizeBarsMoveTheBoundaryWithinBounds)
{
    frame.EnableMDITabGroups(TRUE);
    CZUDPMDIChildWnd* a = Add("A");
    CZUDPMDIChildWnd* b = Add("B");
    ASSERT_TRUE(a && b);
    ASSERT_NE(nullptr, SplitOff(b));
    CRect rectFirst, rectSecond, rectBounds;
    Group(0)->GetWindowRect(&rectFirst);
    Group(1)->GetWindowRect(&rectSecond);
    ASSERT_EQ(1, Area().SendMessage(ZUDM_GETDRAGBOUNDS, WPARAM(Group(0)), LPARAM(&rectBounds)));
    EXPECT_EQ(CRect(rectFirst.left + 40, rectFirst.top, rectSecond.right - 40, rectFirst.bottom), rectBounds);
    EXPECT_EQ(0, Area().SendMessage(ZUDM_GETDRAGBOUNDS, WPARAM(Group(1)), LPARAM(&rectBounds))) << "the last group";

    CRect rectNew = rectFirst;
    rectNew.right -= 30;
    ASSERT_EQ(1, Area().SendMessage(ZUDM_ON_DRAGCOMPLETE, WPARAM(Group(0)), LPARAM(&rectNew)));
    EXPECT_EQ(rectFirst.Width() - 30, InArea(Group(0)).Width());
    EXPECT_EQ(InArea(Group(0)).right, InArea(Group(1)).left);
}

// --- the frame ------------------------------------------------------------

// A library popup that shows a Window command lists the children after a
// separator, the active one checked; the windows-dialog item follows when
// asked for always.
TEST_F(MdiFrameCommandsTest, PopupsListTheWindowsWithTheActiveOneChecked)
{
    HMENU hMenu = ::CreateMenu();
    HMENU hWindow = ::CreatePopupMenu();
    ::AppendMenuA(hWindow, MF_STRING, ID_WINDOW_NEW, "&New Window");
    ::AppendMenuA(hWindow, MF_STRING, ID_WINDOW_CASCADE, "&Cascade");
    ::AppendMenuA(hMenu, MF_POPUP, UINT_PTR(hWindow), "&Window");
    frame.m_hMenuDefault = hMenu;
    ::SetMenu(frame.m_hWnd, hMenu);
    frame.OnUpdateFrameMenu(hMenu);
    EXPECT_EQ(hWindow, frame.GetWindowMenu());
    CZUDPMDIChildWnd* a = Add("Alpha", kClassicStyle);
    CZUDPMDIChildWnd* b = Add("Beta", kClassicStyle);
    ASSERT_TRUE(a && b);
    frame.MDIActivate(a);
    frame.SetWindowsDialog(0x8200, "&Windows...", TRUE);

    HMENU hShown = ::CreatePopupMenu();
    ::AppendMenuA(hShown, MF_STRING, ID_WINDOW_NEW, "&New Window");
    auto* pPopup = new CZUDPPopupMenu;
    ASSERT_TRUE(pPopup->CreatePopup(&frame, 100, 100, hShown, FALSE, TRUE));
    struct Row {
        UINT id;
        std::string text;
        bool checked;
    };
    std::vector<Row> rows;
    for (int i = 0; i < pPopup->CountItems(); ++i) {
        CZUDPToolbarButton* pItem = pPopup->ItemAt(i);
        rows.push_back({pItem->commandId, std::string(pItem->text.GetString()), (pItem->style & 0x10000) != 0});
    }
    ASSERT_EQ(5u, rows.size());
    EXPECT_EQ(UINT(ID_WINDOW_NEW), rows[0].id);
    EXPECT_EQ(0u, rows[1].id) << "a separator before the windows";
    std::vector<std::string> names = {rows[2].text, rows[3].text};
    EXPECT_NE(std::string::npos, (rows[2].checked ? rows[2].text : rows[3].text).find("Alpha"));
    EXPECT_NE(rows[2].checked, rows[3].checked) << "only the active child is checked";
    EXPECT_EQ(0x8200u, rows[4].id);
    EXPECT_EQ("&Windows...", rows[4].text);
    // The popup registers with the frame again (as it does when one of its
    // submenus closes): the windows are listed once.
    EXPECT_TRUE(CZUDPPopupMenu::RegisterWithFrame(&frame, pPopup));
    EXPECT_TRUE(CZUDPPopupMenu::RegisterWithFrame(&frame, pPopup));
    EXPECT_EQ(5, pPopup->CountItems());
    pPopup->DestroyWindow();
    ::SetMenu(frame.m_hWnd, nullptr);
}

// The Window menu of the frame's menu bar, opened by a click, with a
// submenu the user opens and closes by keys (Escape or Left): the menu
// registers with the frame again each time its submenu closes, and the
// windows stay listed once, the active one checked.
TEST_F(MdiFrameCommandsTest, AWindowMenuListsTheWindowsOnceAfterItsSubmenuClosed)
{
    HMENU hMenu = ::CreateMenu();
    HMENU hWindow = ::CreatePopupMenu();
    HMENU hArrange = ::CreatePopupMenu();
    ::AppendMenuA(hArrange, MF_STRING, ID_WINDOW_CASCADE, "&Cascade");
    ::AppendMenuA(hWindow, MF_POPUP, UINT_PTR(hArrange), "&Arrange");
    ::AppendMenuA(hWindow, MF_STRING, ID_WINDOW_NEW, "&New Window");
    ::AppendMenuA(hMenu, MF_POPUP, UINT_PTR(hWindow), "&Window");
    frame.m_hMenuDefault = hMenu;
    ::SetMenu(frame.m_hWnd, hMenu);
    CZUDPMenuBar menuBar;
    ASSERT_TRUE(menuBar.CreateBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1));
    menuBar.CreateFromMenu(hMenu, TRUE);
    frame.OnUpdateFrameMenu(hMenu);
    ASSERT_EQ(hWindow, frame.GetWindowMenu());
    CZUDPMDIChildWnd* a = Add("Alpha", kClassicStyle);
    CZUDPMDIChildWnd* b = Add("Beta", kClassicStyle);
    ASSERT_TRUE(a && b);
    frame.MDIActivate(b);
    frame.ShowWindow(SW_SHOW);
    menuBar.SetWindowPos(nullptr, 0, 0, 300, 24, SWP_NOZORDER | SWP_NOACTIVATE);
    menuBar.RecalcLayoutNow();

    // The bar's buttons are found again after a pump, as the popup is.
    auto windowButton = [&menuBar] { return MenuBarButton(menuBar, "&Window"); };
    ASSERT_NE(nullptr, windowButton());
    const CPoint ptWindow = windowButton()->Rect().CenterPoint();
    ::PostMessageA(menuBar.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptWindow.x, ptWindow.y));
    trovtest::PumpPending();
    ASSERT_NE(nullptr, windowButton());
    CZUDPPopupMenu* pPopup = windowButton()->openPopup;
    ASSERT_NE(nullptr, pPopup) << "the Window menu opened";
    // The popup and its items are found again after each pump: the menu
    // rebuilds its items when it registers with the frame again.
    const HWND hPopup = pPopup->m_hWnd;
    auto popup = [hPopup] { return DYNAMIC_DOWNCAST(CZUDPPopupMenu, CWnd::FromHandlePermanent(hPopup)); };
    auto items = [&popup] {
        CZUDPPopupMenu* pShown = popup();
        std::vector<std::string> rows;
        if (pShown == nullptr)
            return rows;
        for (int i = 0; i < pShown->CountItems(); ++i) {
            CZUDPToolbarButton* pItem = pShown->ItemAt(i);
            rows.push_back(std::to_string(pItem->commandId) + " " + pItem->text.GetString() +
                           ((pItem->style & 0x10000) != 0 ? " checked" : ""));
        }
        return rows;
    };
    const std::vector<std::string> listed = items();
    ASSERT_EQ(5u, listed.size()) << "Arrange, New Window, a separator and the two windows";
    EXPECT_NE(std::string::npos, listed[4].find("Beta checked"));
    auto key = [](HWND hWnd, UINT vk) {
        ::PostMessageA(hWnd, WM_KEYDOWN, vk, 0);
        trovtest::PumpPending();
    };
    struct Case {
        const char* name;
        UINT vkClose;
    } cases[] = {{"Escape", VK_ESCAPE}, {"Left", VK_LEFT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        key(hPopup, VK_HOME);
        key(hPopup, VK_RIGHT);
        ASSERT_NE(nullptr, popup());
        auto* pArrange = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, popup()->ItemAt(0));
        ASSERT_NE(nullptr, pArrange);
        ASSERT_NE(nullptr, pArrange->openPopup) << "the submenu opened";
        const HWND hSubmenu = pArrange->openPopup->m_hWnd;
        EXPECT_EQ(pArrange->openPopup, g_activePopupMenu);
        key(hSubmenu, c.vkClose);
        ASSERT_FALSE(::IsWindow(hSubmenu)) << "the submenu closed";
        ASSERT_TRUE(::IsWindow(hPopup)) << "the Window menu stays";
        EXPECT_EQ(popup(), g_activePopupMenu) << "the Window menu is the frame's popup again";
        EXPECT_EQ(listed, items());
    }
    key(hPopup, VK_ESCAPE);
    EXPECT_FALSE(::IsWindow(hPopup));
    menuBar.DestroyWindow();
    ::SetMenu(frame.m_hWnd, nullptr);
}

// A program switches to another document type's menu the system's way
// (the new menu with its Window popup to the MDI client, then the client
// asked to refresh its window menu): the menu bar shows the new menu, and
// the Window menu the user then opens from the bar lists the windows,
// which the system now keeps in the new Window popup.
TEST_F(MdiFrameCommandsTest, TheWindowMenuFollowsTheMenuBarAfterARefresh)
{
    HMENU hWindow = nullptr, hWindow2 = nullptr;
    HMENU hMenu = trovtest::MakeDocumentMenu("&File", hWindow);
    HMENU hMenu2 = trovtest::MakeDocumentMenu("&Document", hWindow2);
    frame.m_hMenuDefault = hMenu;
    CZUDPMenuBar menuBar;
    ASSERT_TRUE(menuBar.CreateBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1));
    menuBar.CreateFromMenu(hMenu, TRUE);
    frame.OnUpdateFrameMenu(hMenu);
    ASSERT_EQ(hWindow, frame.GetWindowMenu());
    ASSERT_TRUE(Add("Alpha", kClassicStyle) && Add("Beta", kClassicStyle));
    frame.ShowWindow(SW_SHOW);

    frame.MDISetMenu(hMenu2, hWindow2);
    ::PostMessageA(frame.m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    trovtest::PumpPending();
    ASSERT_EQ(hMenu2, menuBar.GetMenu()) << "the bar shows the new menu";
    // The bar along the frame's top, above the MDI client.
    menuBar.SetWindowPos(&CWnd::wndTop, 0, 0, 300, 24, SWP_NOACTIVATE);
    menuBar.RecalcLayoutNow();

    CZUDPToolbarMenuButton* pWindowButton = MenuBarButton(menuBar, "&Window");
    ASSERT_NE(nullptr, pWindowButton);
    const CPoint ptWindow = pWindowButton->Rect().CenterPoint();
    trovtest::PostPress(menuBar.m_hWnd, ptWindow);
    trovtest::PumpUntil([] { return g_activePopupMenu != nullptr; });
    trovtest::PumpPending();
    CZUDPPopupMenu* pPopup = g_activePopupMenu;
    ASSERT_NE(nullptr, pPopup) << "the Window menu opened";
    const HWND hPopup = pPopup->m_hWnd;
    std::vector<std::string> rows;
    for (int i = 0; i < pPopup->CountItems(); ++i)
        rows.push_back(pPopup->ItemAt(i)->text.GetString());
    ASSERT_EQ(5u, rows.size()) << "New Window, Cascade, a separator and the two windows";
    EXPECT_NE(std::string::npos, rows[3].find("Alpha"));
    EXPECT_NE(std::string::npos, rows[4].find("Beta"));
    ::PostMessageA(hPopup, WM_KEYDOWN, VK_ESCAPE, 0);
    trovtest::PumpUntil([hPopup] { return !::IsWindow(hPopup); });
    menuBar.DestroyWindow();
    ::DestroyMenu(hMenu2);
}

// The program renames a window; then the user opens the Window menu from
// the menu bar with a click, and the menu stays open through the loop's
// idle passes: it lists the window under its new name.
TEST_F(MdiFrameCommandsTest, TheWindowMenuListsAWindowTheProgramRenamedByItsNewName)
{
    trovtest::CScriptedApp app;
    HMENU hWindow = nullptr;
    HMENU hMenu = trovtest::MakeDocumentMenu("&File", hWindow);
    frame.m_hMenuDefault = hMenu;
    CZUDPMenuBar menuBar;
    ASSERT_TRUE(menuBar.CreateBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1));
    menuBar.CreateFromMenu(hMenu, TRUE);
    frame.OnUpdateFrameMenu(hMenu);
    ASSERT_EQ(hWindow, frame.GetWindowMenu());
    ASSERT_NE(nullptr, Add("Alpha doc", kClassicStyle));
    CZUDPMDIChildWnd* pBeta = Add("Beta doc", kClassicStyle);
    ASSERT_NE(nullptr, pBeta);
    const HWND hBeta = pBeta->m_hWnd;
    frame.ShowWindow(SW_SHOW);
    menuBar.SetWindowPos(&CWnd::wndTop, 0, 0, 300, 24, SWP_NOACTIVATE);
    menuBar.RecalcLayoutNow();
    CZUDPToolbarMenuButton* pWindowButton = MenuBarButton(menuBar, "&Window");
    ASSERT_NE(nullptr, pWindowButton);
    const CPoint ptWindow = pWindowButton->Rect().CenterPoint();
    CPoint ptCursor = ptWindow;
    menuBar.ClientToScreen(&ptCursor);
    ScopedSeam<BOOL(POINT*)> cursor(g_frameworkSeams.cursorPos, [&](POINT* p) {
        *p = ptCursor;
        return TRUE;
    });
    auto rows = [] {
        std::vector<std::string> listed;
        if (g_activePopupMenu != nullptr)
            for (int i = 0; i < g_activePopupMenu->CountItems(); ++i)
                listed.push_back(g_activePopupMenu->ItemAt(i)->text.GetString());
        return listed;
    };
    HWND hPopup = nullptr;
    const std::vector<std::string> failures = app.RunTable(
        &frame,
        {
            {"the program renames Beta doc", [&] { ::SetWindowTextA(hBeta, "Beta renamed"); }},
            {"a click on the menu bar's Window item",
             [&] {
                 trovtest::PostClickComingFromTheLeft(menuBar.m_hWnd, ptWindow);
                 app.NextWhen("the Window menu", [] { return g_activePopupMenu != nullptr; });
             }},
            {"an idle pass with the Window menu open", [&] { hPopup = g_activePopupMenu->GetSafeHwnd(); }},
            {"the Window menu lists the windows as they are named now",
             [&] {
                 const std::vector<std::string> listed = rows();
                 std::string all;
                 for (const std::string& row : listed)
                     all += " \"" + row + "\"";
                 app.Check(listed.size() == 5 && listed[3] == "&1 Alpha doc" && listed[4] == "&2 Beta renamed",
                           "the Window menu lists" + all);
                 trovtest::PostKeyPress(hPopup, VK_ESCAPE);
                 app.NextWhen("the Window menu closed", [&] { return !::IsWindow(hPopup); });
             }},
        });
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    menuBar.DestroyWindow();
}

// The MDI frame routes its keys as the library's frames do: F10 or Alt
// alone move the focus to the menu bar and back, F10 with Ctrl or Shift
// does not.
TEST_F(MdiFrameCommandsTest, F10AndAltMoveTheFocusToTheMenuBar)
{
    HMENU hMenu = ::CreateMenu();
    ::AppendMenuA(hMenu, MF_STRING, 0x8101, "&File");
    ::SetMenu(frame.m_hWnd, hMenu);
    CZUDPMenuBar menuBar;
    ASSERT_TRUE(menuBar.CreateBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1));
    frame.ShowWindow(SW_SHOW);
    frame.SetActiveWindow();
    SHORT ctrl = 0, shift = 0;
    ScopedSeam<SHORT(int)> keys(g_frameworkSeams.keyState, [&](int vk) -> SHORT {
        return vk == VK_CONTROL ? ctrl : vk == VK_SHIFT ? shift : SHORT(0);
    });
    const HWND hBar = menuBar.m_hWnd;
    // The MDI frame hands the focus on to its client window.
    ::SetFocus(frame.m_hWnd);
    const HWND hFrame = ::GetFocus();
    ASSERT_TRUE(hFrame == frame.m_hWnd || ::IsChild(frame.m_hWnd, hFrame));
    struct Case {
        const char* what;
        WPARAM vk;
        SHORT ctrl, shift;
        HWND focusBefore;
        BOOL taken;
        HWND focusAfter;
    } const cases[] = {
        {"F10", VK_F10, 0, 0, hFrame, TRUE, hBar},
        {"F10 again", VK_F10, 0, 0, hBar, TRUE, hFrame},
        {"Alt alone", VK_MENU, 0, 0, hFrame, TRUE, hBar},
        {"Ctrl+F10", VK_F10, SHORT(0x8000), 0, hFrame, FALSE, hFrame},
        {"Shift+F10", VK_F10, 0, SHORT(0x8000), hFrame, FALSE, hFrame},
    };
    for (const Case& c : cases) {
        ::SetFocus(c.focusBefore);
        ASSERT_EQ(c.focusBefore, ::GetFocus()) << c.what;
        ctrl = c.ctrl;
        shift = c.shift;
        MSG msg = {frame.m_hWnd, WM_SYSKEYUP, c.vk, 0, 0, {0, 0}};
        EXPECT_EQ(c.taken, frame.PreTranslateMessage(&msg)) << c.what;
        EXPECT_EQ(c.focusAfter, ::GetFocus()) << c.what;
    }
    menuBar.DestroyWindow();
}

// An OLE item active in place in a child has taken a strip of the MDI
// frame for its bars (the frame's border rectangle).  When the user types
// Ctrl+F6 to that child, the frame is laid out again and the MDI client
// leaves the strip free; a child without an item changes nothing.
TEST_F(MdiFrameCommandsTest, ActivatingAChildWithAnInPlaceItemLaysTheFrameOutAgain)
{
    frame.ShowWindow(SW_SHOW);
    CZUDPMDIChildWnd* a = Add("Alpha", kClassicStyle);
    CZUDPMDIChildWnd* b = Add("Beta", kClassicStyle);
    ASSERT_TRUE(a && b);
    COleFrameHook hook;
    b->m_pNotifyHook = &hook;
    frame.MDIActivate(b);
    trovtest::PumpPending();
    auto clientTop = [this] {
        CRect rect;
        ::GetWindowRect(frame.m_hWndMDIClient, &rect);
        return rect.top;
    };
    const int top = clientTop();
    // Each case widens the border the item's bars take.
    struct Case {
        const char* what;
        CZUDPMDIChildWnd* to;
        COleFrameHook* pChildHook;
        COleFrameHook* pFrameHook;
        int shift;
    } const cases[] = {{"to the child without an item", a, &hook, nullptr, 0},
                       {"to the child with the item", b, &hook, nullptr, 30},
                       {"to a child while an item is active in the frame", a, nullptr, &hook, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b->m_pNotifyHook = c.pChildHook;
        frame.m_pNotifyHook = c.pFrameHook;
        frame.m_rectBorder.SetRect(0, c.shift == 0 ? 30 : c.shift, 0, 0);
        const HWND hFrom = Active();
        {
            trovtest::HeldKey ctrl(VK_CONTROL);
            ::PostMessageA(hFrom, WM_KEYDOWN, VK_F6, 1);
            ASSERT_TRUE(trovtest::PumpUntil([&] { return Active() != hFrom; })) << "Ctrl+F6 moved on";
        }
        trovtest::PumpPending();
        EXPECT_EQ(c.to->m_hWnd, Active());
        EXPECT_EQ(top + c.shift, clientTop());
    }
    frame.m_rectBorder.SetRectEmpty();
    frame.m_pNotifyHook = nullptr;
    b->m_pNotifyHook = nullptr;
}

// A document template that makes library children with a view.
class CTestView : public CView {
public:
    void OnDraw(CDC* pDC) override { pDC->FillSolidRect(0, 0, 2000, 2000, RGB(0, 0, 255)); }
};

class CChildTemplate : public CMultiDocTemplate {
public:
    explicit CChildTemplate(CZUDPMDIFrameWnd* pFrame) : CMultiDocTemplate(0), m_pFrame(pFrame) {}
    CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) override
    {
        (void)pOther;
        frames.push_back(std::make_unique<CZUDPMDIChildWnd>());
        views.push_back(std::make_unique<CTestView>());
        CZUDPMDIChildWnd* pChild = frames.back().get();
        if (!pChild->Create(nullptr, "Doc", WS_CHILD | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, m_pFrame))
            return nullptr;
        CTestView* pView = views.back().get();
        pView->CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), pChild, 0xE900);
        pDoc->AddView(pView);
        pChild->SetActiveView(pView, FALSE);
        return pChild;
    }
    std::vector<std::unique_ptr<CZUDPMDIChildWnd>> frames;
    std::vector<std::unique_ptr<CTestView>> views;
    CZUDPMDIFrameWnd* m_pFrame;
};

// With a maximized active child, the new-window command maximizes the
// new child too; without, it stays as made.
TEST_F(MdiFrameCommandsTest, NewWindowKeepsAMaximizedChildMaximized)
{
    CChildTemplate docTemplate(&frame);
    CDocument doc;
    docTemplate.AddDocument(&doc);
    for (BOOL bMaximized : {TRUE, FALSE}) {
        SCOPED_TRACE(bMaximized);
        CFrameWnd* pFirst = docTemplate.CreateNewFrame(&doc, nullptr);
        ASSERT_NE(nullptr, pFirst);
        docTemplate.InitialUpdateFrame(pFirst, &doc);
        if (bMaximized)
            frame.MDIMaximize(pFirst);
        ASSERT_EQ(pFirst->m_hWnd, Active());
        frame.SendMessage(WM_COMMAND, ID_WINDOW_NEW);
        BOOL bNowMaximized = FALSE;
        const HWND hNew = frame.MDIGetActiveHwnd(&bNowMaximized);
        EXPECT_NE(pFirst->m_hWnd, hNew) << "a new window";
        EXPECT_EQ(bMaximized, bNowMaximized);
        if (bNowMaximized)
            frame.MDIRestore(CWnd::FromHandle(hNew));
        for (auto& f : docTemplate.frames)
            if (::IsWindow(f->GetSafeHwnd()))
                f->DestroyWindow();
    }
    docTemplate.RemoveDocument(&doc);
}

// A child that records the commands it gets (the preview's close).
class CPreviewChild : public CZUDPMDIChildWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(UINT(LOWORD(wParam)));
        return CZUDPMDIChildWnd::OnCommand(wParam, lParam);
    }
    std::vector<UINT> commands;
};

// Closing the frame while a child shows a print preview only ends that
// preview; the frame and the child stay.
TEST_F(MdiFrameCommandsTest, ClosingDuringAChildsPreviewOnlyEndsThePreview)
{
    CPreviewChild child;
    ASSERT_TRUE(child.Create(nullptr, "Preview", kClassicStyle, CFrameWnd::rectDefault, &frame));
    frame.m_pPrintPreviewChild = &child;
    frame.SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(frame.m_hWnd));
    EXPECT_TRUE(::IsWindow(child.m_hWnd));
    EXPECT_EQ(std::vector<UINT>{0xE300}, child.commands);
    EXPECT_EQ(nullptr, frame.m_pPrintPreviewChild);
    EXPECT_FALSE(frame.m_bClosing);
    child.DestroyWindow();
}

// A frame that records what its tab context menu is asked for.
class CMenuFrame : public CZUDPMDIFrameWnd {
public:
    BOOL ShowMDITabContextMenu(CPoint point, DWORD dwAllowedItems, BOOL bReserved) override
    {
        activeAtMenu = MDIGetActiveHwnd();
        allowed = dwAllowedItems;
        ++menus;
        return CZUDPMDIFrameWnd::ShowMDITabContextMenu(point, dwAllowedItems, bReserved);
    }
    HWND activeAtMenu = nullptr;
    DWORD allowed = 0;
    int menus = 0;
};

// Right-clicking an MDI tab activates its child before the context menu is
// asked for; a click beside the tabs shows none.
TEST(MdiTabContextMenuTest, RightClickActivatesTheTabFirst)
{
    trovtest::InitFrameworkForTests();
    CMenuFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
    frame.ShowWindow(SW_SHOWNA);
    frame.EnableMDITabs(TRUE);
    CZUDPMDIChildWnd a, b;
    ASSERT_TRUE(a.Create(nullptr, "A", kTabbedStyle, CFrameWnd::rectDefault, &frame));
    ASSERT_TRUE(b.Create(nullptr, "B", kTabbedStyle, CFrameWnd::rectDefault, &frame));
    trovtest::PumpPending();
    CZUDPTabWnd& strip = frame.GetClientArea().GetMDITabs();
    ASSERT_EQ(2, strip.GetTabCount());
    ASSERT_EQ(b.m_hWnd, frame.MDIGetActiveHwnd());
    CRect rectTab;
    ASSERT_TRUE(strip.GetTabRectAt(strip.FindTabByWindow(a.m_hWnd), rectTab));
    CPoint pt = rectTab.CenterPoint();
    strip.ClientToScreen(&pt);
    frame.SendMessage(WM_CONTEXTMENU, WPARAM(strip.m_hWnd), MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(1, frame.menus);
    EXPECT_EQ(a.m_hWnd, frame.activeAtMenu);
    EXPECT_EQ(0u, frame.allowed & CZUDPMainClientAreaWnd::GroupMenuTabbedDocument) << "no pane in the child";

    CRect rectStrip;
    strip.GetClientRect(&rectStrip);
    CPoint ptBeside(rectStrip.right - 2, rectTab.CenterPoint().y);
    strip.ClientToScreen(&ptBeside);
    frame.SendMessage(WM_CONTEXTMENU, WPARAM(strip.m_hWnd), MAKELPARAM(ptBeside.x, ptBeside.y));
    EXPECT_EQ(1, frame.menus);
    frame.DestroyWindow();
}

// The user's right click on an MDI tab, through the loop: the button's
// release makes the system's context-menu message, which reaches the frame
// with the tab's child already active; a right click beside the tabs asks
// for no tab menu.
TEST(MdiTabContextMenuTest, TheUsersRightClickOnATabAsksForItsMenu)
{
    trovtest::InitFrameworkForTests();
    CMenuFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
    frame.ShowWindow(SW_SHOWNA);
    frame.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    frame.EnableMDITabs(TRUE);
    CZUDPMDIChildWnd a, b;
    ASSERT_TRUE(a.Create(nullptr, "A", kTabbedStyle, CFrameWnd::rectDefault, &frame));
    ASSERT_TRUE(b.Create(nullptr, "B", kTabbedStyle, CFrameWnd::rectDefault, &frame));
    trovtest::PumpPending();
    CZUDPTabWnd& strip = frame.GetClientArea().GetMDITabs();
    ASSERT_EQ(b.m_hWnd, frame.MDIGetActiveHwnd());
    CRect rectTab, rectStrip;
    ASSERT_TRUE(strip.GetTabRectAt(strip.FindTabByWindow(a.m_hWnd), rectTab));
    strip.GetClientRect(&rectStrip);
    CPoint ptScreen = rectTab.CenterPoint();
    strip.ClientToScreen(&ptScreen);
    ASSERT_EQ(strip.m_hWnd, ::WindowFromPoint(ptScreen)) << "the tab is where the mouse goes";

    auto rightClick = [&](CPoint client) {
        trovtest::PostMouse(WM_RBUTTONDOWN, MK_RBUTTON, strip.m_hWnd, client);
        trovtest::PumpPending();
        trovtest::PostMouse(WM_RBUTTONUP, 0, strip.m_hWnd, client);
        trovtest::PumpPending();
    };
    rightClick(rectTab.CenterPoint());
    EXPECT_EQ(1, frame.menus);
    EXPECT_EQ(a.m_hWnd, frame.activeAtMenu);
    EXPECT_EQ(a.m_hWnd, frame.MDIGetActiveHwnd());

    rightClick(CPoint(rectStrip.right - 2, rectTab.CenterPoint().y));
    EXPECT_EQ(1, frame.menus) << "beside the tabs";
    frame.DestroyWindow();
}

} // namespace
