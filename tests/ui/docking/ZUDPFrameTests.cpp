// The library's single-document frame and its implementation object: the
// frame list, the stored placement, user-defined and torn-off toolbars in
// the registry, the frame's own decisions (bar commands, customization,
// closing during a preview, sizes, destruction), full-screen mode and the
// routing of keys and the mouse while a popup menu is open.
#include "framework/ScopedValue.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WinApp.h"
#include "res/ui/docking.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ui/DamagedState.h"
#include "tests/ui/commandbars/ToolBarTestSupport.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/commandbars/ZUDPCommandBarsSeams.h"
#include "ui/commandbars/ZUDPCustomizeButton.h"
#include "ui/commandbars/ZUDPCustomizeMenuButton.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPFrameImpl.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPFullScreenImpl.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPRegistry.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPWorkspace.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// An application whose workspace keeps its state below the test's key.
class CFrameTestApp : public CWinApp, public CZUDPWorkspace {
public:
    explicit CFrameTestApp(const CString& company) : CWinApp("FrameApp") { SetRegistryKey(company); }
};

int CountListed(const CObject* pObject)
{
    int n = 0;
    for (POSITION pos = g_frameList.GetHeadPosition(); pos != nullptr;)
        n += g_frameList.GetNext(pos) == pObject;
    return n;
}

// A frame that counts its full layouts and records the commands it runs.
class CCountingFrame : public CZUDPFrameWnd {
public:
    void RecalcLayout(BOOL bNotify = TRUE) override
    {
        ++layouts;
        CZUDPFrameWnd::RecalcLayout(bNotify);
    }
    void RecalcDockLayout(HDWP hdwp = nullptr) override
    {
        ++dockLayouts;
        CZUDPFrameWnd::RecalcDockLayout(hdwp);
    }
    int layouts = 0;
    int dockLayouts = 0;
    std::vector<UINT> commands;

protected:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override
    {
        if (nCode == int(CN_COMMAND) && pExtra == nullptr && pHandlerInfo == nullptr && nID >= 0x8000 &&
            nID < 0x9000) {
            commands.push_back(nID);
            return TRUE;
        }
        return CZUDPFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

BOOL MakeFrame(CFrameWnd& frame, const char* title = "frame", CRect rect = CRect(40, 40, 440, 340))
{
    return frame.Create(nullptr, title, WS_OVERLAPPEDWINDOW, rect);
}

// A toolbar made as a child of the frame, with an id.
CZUDPToolBar* MakeBar(CFrameWnd& frame, UINT uiID, const char* name)
{
    auto* pBar = new CZUDPToolBar;
    if (!pBar->CreateBar(&frame, kZudpUserToolbarStyle, uiID)) {
        delete pBar;
        return nullptr;
    }
    pBar->SetWindowText(name);
    return pBar;
}

} // namespace

// ---------------------------------------------------------------------------
// The frame list

// A frame joins the list when its window is made, once per window handle,
// and leaves it with its window.
TEST(FrameListTest, FramesAreListedOncePerWindowHandle)
{
    CZUDPFrameWnd frame;
    EXPECT_EQ(0, CountListed(&frame)) << "no window yet";
    ASSERT_TRUE(MakeFrame(frame));
    EXPECT_EQ(1, CountListed(&frame));
    CZUDPFrameImpl::AddFrameToList(&frame);
    EXPECT_EQ(1, CountListed(&frame));

    // A second object over the same handle (a frame object made again for
    // the window) is not listed beside the first.
    CFrameWnd other;
    other.m_hWnd = frame.m_hWnd;
    CZUDPFrameImpl::AddFrameToList(&other);
    EXPECT_EQ(0, CountListed(&other));
    CZUDPFrameImpl::RemoveFrameFromList(&other);
    EXPECT_EQ(0, CountListed(&frame)) << "the entry of the handle goes";
    other.m_hWnd = nullptr;

    CZUDPFrameImpl::AddFrameToList(&frame);
    frame.DestroyWindow();
    EXPECT_EQ(0, CountListed(&frame));
}

namespace {

bool InList(const CObList& list, const CObject* pObject) { return list.Find(const_cast<CObject*>(pObject)) != nullptr; }

} // namespace

// A library frame is in the frame list while its window lives; an MDI
// frame makes its client window when it is created.
TEST(FrameTest, FramesHostWindowsAndAreListed)
{
    {
        CZUDPFrameWnd frame;
        EXPECT_FALSE(InList(g_frameList, &frame));
        ASSERT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
        EXPECT_TRUE(InList(g_frameList, &frame));
        EXPECT_EQ(&frame, CWnd::FromHandlePermanent(frame.m_hWnd));
        EXPECT_EQ(&frame, frame.GetActiveFrame());
        frame.DestroyWindow();
    }
    EXPECT_EQ(0, g_frameList.GetCount());

    CZUDPMDIFrameWnd mdi;
    EXPECT_TRUE(InList(g_frameList, &mdi));
    ASSERT_TRUE(mdi.Create(nullptr, "mdi", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    ASSERT_NE(nullptr, mdi.m_hWndMDIClient);
    char className[32] = {};
    ::GetClassNameA(mdi.m_hWndMDIClient, className, sizeof(className));
    EXPECT_EQ(0, ::lstrcmpiA("MDICLIENT", className)) << className;
    EXPECT_EQ(mdi.m_hWnd, ::GetParent(mdi.m_hWndMDIClient));
    EXPECT_EQ(nullptr, mdi.MDIGetActiveHwnd());
    EXPECT_EQ(&mdi, mdi.GetActiveFrame());
    mdi.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Placement

class FramePlacementTest : public trovtest::RegistryTestKey {};

// The stored placement goes into the create structure against the work
// area of the monitor of the stored rectangle.
TEST_F(FramePlacementTest, StoredPlacementFitsTheWorkArea)
{
    CFrameTestApp app(CompanyKey());
    const CRect work(0, 20, 1000, 720);
    ScopedSeam<BOOL(POINT, RECT*)> monitor(g_foundationSeams.monitorWorkArea, [&](POINT, RECT* pRect) {
        *pRect = work;
        return TRUE;
    });
    struct Case {
        const char* what;
        CRect stored;
        int showCmd;
        CRect expected;   // x, y, right, bottom of the create structure
    } cases[] = {
        {"maximized fills the work area", CRect(100, 100, 400, 300), SW_SHOWMAXIMIZED, work},
        {"inside keeps its place and size", CRect(100, 100, 400, 300), SW_SHOWNORMAL, CRect(100, 100, 400, 300)},
        {"half off starts where it meets the area", CRect(-50, 10, 250, 210), SW_SHOWNORMAL,
         CRect(0, 20, 300, 220)},
        {"off every work area changes nothing", CRect(3000, 3000, 3300, 3200), SW_SHOWNORMAL,
         CRect(7, 8, 7 + 90, 8 + 60)},
        {"a minimized one shows normally", CRect(100, 100, 400, 300), SW_SHOWMINIMIZED, CRect(100, 100, 400, 300)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(app.StoreWindowPlacement(c.stored, 0, c.showCmd)) << c.what;
        CZUDPFrameImpl impl;
        CREATESTRUCT cs = {};
        cs.hInstance = ::GetModuleHandleA(nullptr);
        cs.x = 7;
        cs.y = 8;
        cs.cx = 90;
        cs.cy = 60;
        impl.RestoreWindowPlacement(cs);
        EXPECT_EQ(c.expected, CRect(cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy)) << c.what;
    }
}

// ---------------------------------------------------------------------------
// User-defined and torn-off toolbars

class FrameToolbarsTest : public trovtest::RegistryTestKey {
protected:
    void SetUp() override
    {
        trovtest::RegistryTestKey::SetUp();
        trovtest::InitFrameworkForTests();
    }
};

// With every id of the range taken, a new user toolbar is refused with the
// message that names how many there may be.
TEST_F(FrameToolbarsTest, FullUserToolbarRangeTellsTheUser)
{
    CFrameTestApp app(CompanyKey());
    CZUDPFrameWnd frame;
    ASSERT_TRUE(MakeFrame(frame));
    CZUDPFrameImpl& impl = frame.GetFrameImpl();
    impl.m_uiUserToolbarFirst = 0xE900 - 40;
    impl.m_uiUserToolbarLast = 0xE900 - 38;
    std::vector<std::pair<std::string, UINT>> boxes;
    ScopedSeam<int(HWND, const char*, const char*, UINT)> box(g_frameworkSeams.messageBox,
                                                                [&](HWND, const char* text, const char*, UINT type) {
                                                                    boxes.emplace_back(text, type);
                                                                    return IDOK;
                                                                });
    std::vector<UINT> ids;
    for (int i = 0; i < 3; ++i) {
        auto* pBar = reinterpret_cast<CZUDPToolBar*>(
            frame.SendMessage(ZUDTOOLBAR_CREATE, 0, reinterpret_cast<LPARAM>("Mine")));
        ASSERT_NE(nullptr, pBar) << i;
        ids.push_back(UINT(pBar->GetDlgCtrlID()));
        CString name;
        pBar->GetWindowText(name);
        EXPECT_STREQ("Mine", name);
        EXPECT_EQ(DWORD(0x34), pBar->GetBarStyle() & 0x34);
    }
    EXPECT_EQ((std::vector<UINT>{0xE900 - 40, 0xE900 - 39, 0xE900 - 38}), ids);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(0, frame.SendMessage(ZUDTOOLBAR_CREATE, 0, reinterpret_cast<LPARAM>("Fourth")));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("You can't create more than 3 user-defined toolbars!", boxes[0].first);
    EXPECT_EQ(UINT(MB_ICONINFORMATION), boxes[0].second);

    // A bar that is not a user toolbar is not deleted; a user toolbar is,
    // and its id is free again.
    CZUDPToolBar* pOther = MakeBar(frame, 0xE900 - 50, "other");
    ASSERT_NE(nullptr, pOther);
    EXPECT_EQ(0, frame.SendMessage(ZUDTOOLBAR_DELETE, 0, reinterpret_cast<LPARAM>(pOther)));
    EXPECT_TRUE(::IsWindow(pOther->m_hWnd));
    CZUDPToolBar* pSecond = static_cast<CZUDPToolBar*>(impl.m_listUserDefinedToolbars.GetAt(
        impl.m_listUserDefinedToolbars.FindIndex(1)));
    EXPECT_EQ(1, frame.SendMessage(ZUDTOOLBAR_DELETE, 0, reinterpret_cast<LPARAM>(pSecond)));
    EXPECT_EQ(2, impl.m_listUserDefinedToolbars.GetCount());
    EXPECT_EQ(UINT(0xE900 - 39), CZUDPFrameImpl::FindFreeUserToolbarId(impl.m_uiUserToolbarFirst,
                                                                        impl.m_uiUserToolbarLast,
                                                                        impl.m_listUserDefinedToolbars));
    pOther->DestroyWindow();
    delete pOther;
    frame.DestroyWindow();
}

// User toolbars load back from their saved state once: loading the state
// again (a second workspace load) makes no second bar for an id.
TEST_F(FrameToolbarsTest, UserToolbarsLoadOncePerId)
{
    CFrameTestApp app(CompanyKey());
    std::vector<UINT> saved;
    {
        CZUDPFrameWnd frame;
        ASSERT_TRUE(MakeFrame(frame));
        CZUDPFrameImpl& impl = frame.GetFrameImpl();
        impl.m_uiUserToolbarFirst = 0xE900 - 40;
        impl.m_uiUserToolbarLast = 0xE900 - 38;
        for (const char* name : {"One", "Two"}) {
            auto* pBar = reinterpret_cast<CZUDPToolBar*>(
                frame.SendMessage(ZUDTOOLBAR_CREATE, 0, reinterpret_cast<LPARAM>(name)));
            ASSERT_NE(nullptr, pBar);
            saved.push_back(UINT(pBar->GetDlgCtrlID()));
        }
        impl.SaveToolbarsState();
        frame.DestroyWindow();
    }
    CZUDPFrameWnd frame;
    ASSERT_TRUE(MakeFrame(frame));
    CZUDPFrameImpl& impl = frame.GetFrameImpl();
    impl.m_uiUserToolbarFirst = 0xE900 - 40;
    impl.m_uiUserToolbarLast = 0xE900 - 38;
    for (int nLoad = 1; nLoad <= 2; ++nLoad) {
        SCOPED_TRACE(nLoad);
        impl.LoadUserToolbars();
        std::vector<UINT> ids;
        for (POSITION pos = impl.m_listUserDefinedToolbars.GetHeadPosition(); pos != nullptr;)
            ids.push_back(UINT(static_cast<CWnd*>(impl.m_listUserDefinedToolbars.GetNext(pos))->GetDlgCtrlID()));
        EXPECT_EQ(saved, ids);
        struct Count {
            UINT id;
            int n;
        } count{saved[0], 0};
        ::EnumChildWindows(
            frame.m_hWnd,
            [](HWND hChild, LPARAM lParam) {
                Count* p = reinterpret_cast<Count*>(lParam);
                p->n += UINT(::GetDlgCtrlID(hChild)) == p->id;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&count));
        EXPECT_EQ(1, count.n) << "one window for the id";
    }
    frame.DestroyWindow();
}

TEST(FrameUserToolbarIdTest, FreeIdsOfARange)
{
    CObList none;
    EXPECT_EQ(0u, CZUDPFrameImpl::FindFreeUserToolbarId(UINT(-1), 10, none));
    EXPECT_EQ(0u, CZUDPFrameImpl::FindFreeUserToolbarId(10, UINT(-1), none));
    EXPECT_EQ(0u, CZUDPFrameImpl::FindFreeUserToolbarId(12, 10, none));
    EXPECT_EQ(10u, CZUDPFrameImpl::FindFreeUserToolbarId(10, 10, none));
}

// Only visible torn-off bars are written, numbered from 0 over the bars
// written; keys of a longer earlier list go after the new ones are in.
// They load back in order with their ids and names.
TEST_F(FrameToolbarsTest, TornOffBarsSaveVisibleOnesAndLoadBack)
{
    CFrameTestApp app(CompanyKey());
    const CString base = CZUDPFrameImpl::TearOffBasePath();
    ASSERT_NE(-1, base.Find("TROVconf Tests")) << (LPCTSTR)base;
    // An earlier list of four.
    for (int i = 0; i < 4; ++i) {
        CZUDPRegistryHolder holder;
        CZUDPRegistry& reg = holder.Create(FALSE, FALSE);
        CString key;
        key.Format("%s-%d", (LPCTSTR)base, i);
        ASSERT_TRUE(reg.CreateKey(key));
        reg.Write("ID", 1000 + i);
    }

    {
        CZUDPFrameWnd frame;
        ASSERT_TRUE(MakeFrame(frame));
        CZUDPFrameImpl& impl = frame.GetFrameImpl();
        const char* names[] = {"Hidden", "Edit", "View"};
        for (int i = 0; i < 3; ++i) {
            CZUDPToolBar* pBar = MakeBar(frame, 0xE900 - 20 + i, names[i]);
            ASSERT_NE(nullptr, pBar);
            impl.m_listTearOffToolbars.AddTail(pBar);
        }
        static_cast<CWnd*>(impl.m_listTearOffToolbars.GetHead())->ShowWindow(SW_HIDE);
        impl.SaveTearOffBars();
        frame.DestroyWindow();
    }
    const std::string keyPath = std::string("FrameApp\\ZUDWorkspace\\") + ZUDP_TEAROFF_SECTION;
    EXPECT_EQ(std::vector<BYTE>({0xED, 0xE8, 0, 0}), ReadRaw((keyPath + "-0").c_str(), "ID"));
    EXPECT_EQ(std::vector<BYTE>({0xEE, 0xE8, 0, 0}), ReadRaw((keyPath + "-1").c_str(), "ID"));
    EXPECT_FALSE(RawKeyExists((keyPath + "-2").c_str()));
    EXPECT_FALSE(RawKeyExists((keyPath + "-3").c_str()));

    CZUDPFrameWnd frame;
    ASSERT_TRUE(MakeFrame(frame));
    CZUDPFrameImpl& impl = frame.GetFrameImpl();
    impl.LoadTearOffBars();
    ASSERT_EQ(2, impl.m_listTearOffToolbars.GetCount());
    const char* expected[] = {"Edit", "View"};
    int i = 0;
    for (POSITION pos = impl.m_listTearOffToolbars.GetHeadPosition(); pos != nullptr; ++i) {
        CZUDPToolBar* pBar = static_cast<CZUDPToolBar*>(impl.m_listTearOffToolbars.GetNext(pos));
        EXPECT_EQ(0xE900 - 19 + i, pBar->GetDlgCtrlID());
        CString name;
        pBar->GetWindowText(name);
        EXPECT_STREQ(expected[i], name);
        EXPECT_EQ(frame.m_hWnd, ::GetAncestor(pBar->m_hWnd, GA_ROOT));
    }
    // Loading again replaces the bars instead of adding to them.
    impl.LoadTearOffBars();
    EXPECT_EQ(2, impl.m_listTearOffToolbars.GetCount());
    frame.DestroyWindow();
}

// A stored "State" object of another class ends the list there: it is
// never made into a bar.
TEST_F(FrameToolbarsTest, TornOffStateOfAnotherClassIsRefused)
{
    CFrameTestApp app(CompanyKey());
    const CString base = CZUDPFrameImpl::TearOffBasePath();
    {
        CZUDPRegistryHolder holder;
        CZUDPRegistry& reg = holder.Create(FALSE, FALSE);
        ASSERT_TRUE(reg.CreateKey(base + "-0"));
        reg.Write("ID", 0xE900 - 20);
        reg.Write("Name", "Foreign");
        CZUDPToolbarButton notABar(5, -1, "x");
        ASSERT_TRUE(reg.Write("State", static_cast<CObject*>(&notABar)));
    }
    CZUDPFrameWnd frame;
    ASSERT_TRUE(MakeFrame(frame));
    frame.GetFrameImpl().LoadTearOffBars();
    EXPECT_EQ(0, frame.GetFrameImpl().m_listTearOffToolbars.GetCount());
    EXPECT_EQ(nullptr, ::GetDlgItem(frame.m_hWnd, 0xE900 - 20));
    frame.DestroyWindow();
}

// One damaged entry of a saved list of torn-off bars changes nothing: the
// frame keeps the bars it has, in the first entry as in the last.  A
// sound list read afterwards replaces them.
TEST_F(FrameToolbarsTest, DamagedTornOffEntryKeepsTheBars)
{
    CFrameTestApp app(CompanyKey());
    const std::string keyPath = std::string("FrameApp\\ZUDWorkspace\\") + ZUDP_TEAROFF_SECTION;
    CZUDPFrameWnd frame;
    ASSERT_TRUE(MakeFrame(frame));
    CZUDPFrameImpl& impl = frame.GetFrameImpl();
    for (int i = 0; i < 2; ++i) {
        CZUDPToolBar* pBar = MakeBar(frame, 0xE900 - 20 + i, i == 0 ? "Edit" : "View");
        ASSERT_NE(nullptr, pBar);
        impl.m_listTearOffToolbars.AddTail(pBar);
    }
    impl.SaveTearOffBars();
    const trovtest::SavedBytes state = ReadRaw((keyPath + "-0").c_str(), "State");
    ASSERT_NE(std::string::npos, trovtest::FindIn(state, "CZUDPToolBar"));
    std::vector<CObject*> before;
    for (POSITION pos = impl.m_listTearOffToolbars.GetHeadPosition(); pos != nullptr;)
        before.push_back(impl.m_listTearOffToolbars.GetNext(pos));

    struct Case {
        std::string what;
        int nEntry;
        const char* value;  // the value damaged, or removed when bytes is empty
        trovtest::SavedBytes bytes;
    };
    std::vector<Case> cases = {
        {"no id", 0, "ID", {}},
        {"no name", 1, "Name", {}},
        {"no state", 1, "State", {}},
        {"a menu bar", 0, "State", trovtest::WithClassName(state, "CZUDPToolBar", "CZUDPMenuBar")},
        {"a drop-down toolbar", 1, "State",
         trovtest::WithClassName(state, "CZUDPToolBar", "CZUDPDropDownToolBar")},
        {"an unknown class", 0, "State", trovtest::WithClassName(state, "CZUDPToolBar", "CZUDPNoSuchBar")},
    };
    for (trovtest::DamagedValue& cut : trovtest::CutsOf(state))
        if (!cut.bytes.empty())
            cases.push_back({cut.what, 0, "State", cut.bytes});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        impl.SaveTearOffBars();
        const std::string key = keyPath + "-" + std::to_string(c.nEntry);
        if (c.bytes.empty())
            ::RegDeleteKeyValueA(HKEY_CURRENT_USER, Sub(key.c_str()), c.value);
        else
            WriteRaw(key.c_str(), c.value, REG_BINARY, c.bytes);
        impl.LoadTearOffBars();
        std::vector<CObject*> after;
        for (POSITION pos = impl.m_listTearOffToolbars.GetHeadPosition(); pos != nullptr;)
            after.push_back(impl.m_listTearOffToolbars.GetNext(pos));
        EXPECT_EQ(before, after);
        for (CObject* pBar : after)
            EXPECT_TRUE(::IsWindow(static_cast<CWnd*>(pBar)->m_hWnd));
    }

    impl.SaveTearOffBars();
    impl.LoadTearOffBars();
    ASSERT_EQ(2, impl.m_listTearOffToolbars.GetCount());
    CString name;
    static_cast<CWnd*>(impl.m_listTearOffToolbars.GetTail())->GetWindowText(name);
    EXPECT_STREQ("View", name);
    frame.DestroyWindow();
}

// ---------------------------------------------------------------------------
// The frame's own decisions

class SdiFrameTest : public ::testing::Test {
protected:
    void SetUp() override { trovtest::InitFrameworkForTests(); }
    ScopedValue<BOOL> m_customizeMode{g_customizeMode};
};

// The bar commands toggle a bar the frame has; without one they are left
// for other targets.
TEST_F(SdiFrameTest, BarCommandsNeedTheirBar)
{
    CZUDPFrameWnd frame;
    ASSERT_TRUE(MakeFrame(frame));
    EXPECT_FALSE(frame.OnCmdMsg(0xE801, int(CN_COMMAND), nullptr, nullptr)) << "no status bar";
    CCmdUI update;
    update.m_nID = 0xE801;
    EXPECT_FALSE(frame.OnCmdMsg(0xE801, int(CN_UPDATE_COMMAND_UI), &update, nullptr));

    CZUDPToolBar* pBar = MakeBar(frame, 0xE800, "Standard");
    ASSERT_NE(nullptr, pBar);
    frame.RegisterBar(pBar);
    frame.ShowWindow(SW_SHOWNOACTIVATE);
    ASSERT_TRUE(pBar->IsWindowVisible());
    EXPECT_TRUE(frame.OnCmdMsg(0xE800, int(CN_COMMAND), nullptr, nullptr));
    EXPECT_FALSE(pBar->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(frame.OnCmdMsg(0xE800, int(CN_COMMAND), nullptr, nullptr));
    EXPECT_TRUE(pBar->GetStyle() & WS_VISIBLE);
    frame.DestroyWindow();
    delete pBar;
}

// While the bars are customized no command runs.
TEST_F(SdiFrameTest, CustomizationRefusesCommands)
{
    CCountingFrame frame;
    ASSERT_TRUE(MakeFrame(frame));
    frame.SendMessage(WM_COMMAND, 0x8001);
    EXPECT_EQ((std::vector<UINT>{0x8001}), frame.commands);
    g_customizeMode = TRUE;
    EXPECT_FALSE(frame.OnCommand(0x8002, 0));
    EXPECT_FALSE(frame.OnCommand(MAKEWPARAM(0x8003, 1), 0)) << "nor from an accelerator";
    EXPECT_EQ((std::vector<UINT>{0x8001}), frame.commands);
    frame.DestroyWindow();
}

// Closing the frame while a preview runs for it ends the preview only.
TEST_F(SdiFrameTest, CloseDuringPreviewEndsThePreview)
{
    CCountingFrame frame;
    ASSERT_TRUE(MakeFrame(frame));
    CCountingFrame preview;
    ASSERT_TRUE(MakeFrame(preview, "preview"));
    std::vector<UINT> previewCommands;
    frame.m_pPrintPreviewFrame = &preview;
    frame.SendMessage(WM_CLOSE);
    ASSERT_TRUE(::IsWindow(frame.m_hWnd)) << "the frame stays open";
    EXPECT_EQ(nullptr, frame.m_pPrintPreviewFrame);
    frame.SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(frame.m_hWnd));
    preview.DestroyWindow();
}

// Maximizing and restoring lay the frame out in full; a plain resize only
// lays the docked bars out again.
TEST_F(SdiFrameTest, MaximizeAndRestoreRunAFullLayout)
{
    CCountingFrame frame;
    ASSERT_TRUE(MakeFrame(frame));
    struct Step {
        UINT type;
        bool fullLayout;
    } steps[] = {{SIZE_RESTORED, false}, {SIZE_MAXIMIZED, true}, {SIZE_RESTORED, true}, {SIZE_RESTORED, false}};
    for (const Step& step : steps) {
        const int layouts = frame.layouts;
        const int dockLayouts = frame.dockLayouts;
        frame.SendMessage(WM_SIZE, step.type, MAKELPARAM(300, 200));
        EXPECT_EQ(step.fullLayout, frame.layouts > layouts) << step.type;
        EXPECT_EQ(!step.fullLayout, frame.dockLayouts > dockLayouts) << step.type;
    }
    frame.DestroyWindow();
}

namespace {

// Children that record the order they go in; one takes a sibling with it.
std::vector<std::string> g_destroyed;

class CRecordedChild : public CWnd {
public:
    std::string name;
    HWND takeAlong = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DESTROY) {
            g_destroyed.push_back(name);
            if (takeAlong != nullptr && ::IsWindow(takeAlong))
                ::DestroyWindow(takeAlong);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class CRecordedSlider : public CZUDPSlider {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DESTROY)
            g_destroyed.push_back("slider");
        return CZUDPSlider::WindowProc(message, wParam, lParam);
    }
};

} // namespace

// The frame's children go before its sliders, and a child that another
// one took along is not destroyed again.
TEST_F(SdiFrameTest, DestroyTakesSlidersLastAndSkipsWindowsAlreadyGone)
{
    g_destroyed.clear();
    CZUDPFrameWnd frame;
    ASSERT_TRUE(MakeFrame(frame));
    CRecordedSlider slider;
    CRecordedChild a, b;
    a.name = "a";
    b.name = "b";
    ASSERT_TRUE(slider.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, frame.m_hWnd,
                                (HMENU)1));
    ASSERT_TRUE(a.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, 0, 0, 5, 5, frame.m_hWnd, (HMENU)2));
    ASSERT_TRUE(b.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, 0, 0, 5, 5, frame.m_hWnd, (HMENU)3));
    a.takeAlong = b.m_hWnd;
    frame.DestroyWindow();
    std::string all;
    for (const std::string& name : g_destroyed)
        all += name + " ";
    ASSERT_EQ(3u, g_destroyed.size()) << all;
    EXPECT_EQ("slider", g_destroyed.back());
}

// A frame made from its resources takes its title from the string of its
// id, and the workspace then loads its state (the stored placement moves
// it).
TEST_F(FramePlacementTest, LoadFrameTakesItsTitleAndLoadsTheState)
{
    CFrameTestApp app(CompanyKey());
    ASSERT_TRUE(app.StoreWindowPlacement(CRect(60, 70, 460, 370), 0, SW_SHOWNORMAL));
    CZUDPFrameWnd frame;
    ASSERT_TRUE(frame.LoadFrame(IDS_ZUDP_FULL_SCREEN));
    EXPECT_EQ(UINT(IDS_ZUDP_FULL_SCREEN), frame.m_nIDResource);
    CString title;
    frame.GetWindowText(title);
    EXPECT_STREQ("Full Screen", title);
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    frame.GetWindowPlacement(&wp);
    EXPECT_EQ(CSize(400, 300), CRect(wp.rcNormalPosition).Size());
    frame.DestroyWindow();
}

// The toolbars' large-icons option is read before the frame's resources
// load (the toolbars are made with it), and after loading the library's
// right-to-left flag follows the frame.
TEST_F(FramePlacementTest, LoadFrameReadsTheIconSizeFirstAndTakesTheLayoutDirection)
{
    CFrameTestApp app(CompanyKey());
    // The frame applies the large icons it read to every toolbar's sizes:
    // they go back with the option when the test ends.
    toolbartest::ToolbarStateGuard toolbarState;
    g_largeIcons = TRUE;
    ASSERT_TRUE(CZUDPToolBar::SaveGlobalOptions(app.MakeSectionPath("")));
    g_largeIcons = FALSE;
    ScopedValue<BOOL> rightToLeft(g_uiEnvironment.m_rightToLeftFrame, TRUE);
    CZUDPFrameWnd frame;
    ASSERT_TRUE(frame.LoadFrame(IDS_ZUDP_FULL_SCREEN));
    EXPECT_TRUE(g_largeIcons) << "the stored option was not read";
    EXPECT_FALSE(g_uiEnvironment.m_rightToLeftFrame) << "a left-to-right frame";
    frame.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Full screen

TEST_F(SdiFrameTest, EscapeLeavesFullScreen)
{
    CZUDPFrameWnd frame;
    ASSERT_TRUE(MakeFrame(frame));
    auto* pTop = new CZUDPDockBar;  // deletes itself with its window
    ASSERT_TRUE(pTop->Create(CBRS_ALIGN_TOP, CRect(), &frame, 0));
    frame.RegisterBar(pTop);
    CZUDPToolBar* pStandard = MakeBar(frame, 0xE900 - 60, "Standard");
    ASSERT_NE(nullptr, pStandard);
    pStandard->InsertButton(new CZUDPToolbarButton(0x8500, -1, "Open"));
    pStandard->SetDockableSides(CBRS_ALIGN_ANY);
    frame.DockBarAtSite(pStandard, AFX_IDW_DOCKBAR_TOP, nullptr);
    frame.ShowWindow(SW_SHOWNOACTIVATE);
    CRect before;
    frame.GetWindowRect(&before);
    CZUDPFullScreenImpl& full = frame.GetFrameImpl().m_FullScreen;

    MINMAXINFO mmi = {};
    mmi.ptMaxSize = CPoint(11, 12);
    frame.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    EXPECT_EQ(CPoint(11, 12), CPoint(mmi.ptMaxSize)) << "outside the mode nothing changes";
    full.LeaveFullScreen(&frame);   // never entered: nothing
    EXPECT_FALSE(full.IsActive());

    ASSERT_TRUE(full.EnterFullScreen(&frame));
    EXPECT_TRUE(full.IsActive());
    EXPECT_FALSE(full.EnterFullScreen(&frame)) << "once";
    CRect client;
    frame.GetClientRect(&client);
    frame.ClientToScreen(&client);
    EXPECT_EQ(CPoint(0, 0), client.TopLeft()) << "the client area starts at the monitor's corner";
    ASSERT_NE(nullptr, full.GetToolbar());
    EXPECT_EQ(ID_ZUDP_CLOSE_FULL_SCREEN, full.GetToolbar()->GetButtonAt(0)->commandId);
    EXPECT_TRUE(full.GetToolbar()->GetStyle() & WS_VISIBLE);
    CRect rectBar;
    full.GetToolbar()->GetWindowRect(&rectBar);
    EXPECT_FALSE(rectBar.IsRectEmpty()) << "the toolbar shows its button";
    EXPECT_EQ(pTop, full.GetToolbar()->GetParentDockBar());
    EXPECT_TRUE(full.GetToolbar()->IsWindowVisible());
    EXPECT_TRUE(client.PtInRect(rectBar.CenterPoint())) << "docked inside the frame";
    CRect rectStandard, rectOverlap;
    pStandard->GetWindowRect(&rectStandard);
    EXPECT_FALSE(rectOverlap.IntersectRect(&rectStandard, &rectBar)) << "beside the other toolbar";
    mmi = MINMAXINFO{};
    full.FillMinMaxInfo(&mmi);
    EXPECT_EQ(CPoint(full.m_rectFullScreenWindow.Size()), CPoint(mmi.ptMaxTrackSize));

    MSG msg = {frame.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    EXPECT_TRUE(frame.PreTranslateMessage(&msg));
    EXPECT_FALSE(full.IsActive());
    EXPECT_EQ(nullptr, full.GetToolbar());
    CRect after;
    frame.GetWindowRect(&after);
    EXPECT_EQ(before, after);
    EXPECT_FALSE(frame.PreTranslateMessage(&msg)) << "outside the mode Escape goes on";
    frame.DestroyWindow();
    delete pStandard;
}

// "Close Full Screen", the full-screen toolbar's button, is enabled only
// in the mode and leaves it, in the single-document, the MDI and the
// in-place frame.
namespace {
struct EnableRecorder : CCmdUI {
    int nEnabled = -1;
    void Enable(BOOL bOn) override { nEnabled = bOn ? 1 : 0; }
};

template <class TFrame>
void CheckCloseFullScreen(TFrame& frame)
{
    ASSERT_TRUE(MakeFrame(frame));
    frame.ShowWindow(SW_SHOWNOACTIVATE);
    CRect before;
    frame.GetWindowRect(&before);
    CZUDPFullScreenImpl& full = frame.GetFrameImpl().m_FullScreen;
    EnableRecorder update;
    EXPECT_TRUE(frame.OnCmdMsg(ID_ZUDP_CLOSE_FULL_SCREEN, int(CN_UPDATE_COMMAND_UI), &update, nullptr));
    EXPECT_EQ(0, update.nEnabled) << "disabled outside the mode";
    ASSERT_TRUE(full.EnterFullScreen(&frame));
    EXPECT_TRUE(frame.OnCmdMsg(ID_ZUDP_CLOSE_FULL_SCREEN, int(CN_UPDATE_COMMAND_UI), &update, nullptr));
    EXPECT_EQ(1, update.nEnabled) << "enabled in the mode";
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_ZUDP_CLOSE_FULL_SCREEN, 0), 0);
    EXPECT_FALSE(full.IsActive());
    EXPECT_EQ(nullptr, full.GetToolbar());
    CRect after;
    frame.GetWindowRect(&after);
    EXPECT_EQ(before, after);
    frame.DestroyWindow();
}
} // namespace

// Messages both library frames handle: resuming from a suspension loads
// the environment's entry points again; a change of desktop composition
// applies the frame's look again (a frame made with a border gets it
// back); a system key shows the keyboard cues; WM_MENUCHAR for a key of
// a toolbar button is taken.
namespace {
template <class TFrame>
void CheckFrameMessages(TFrame& frame)
{
    ASSERT_TRUE(MakeFrame(frame));
    frame.ShowWindow(SW_SHOWNOACTIVATE);
    int nLoads = 0;
    ScopedSeam<HMODULE(const char*)> load(g_foundationSeams.loadModule, [&](const char* pszName) {
        ++nLoads;
        return ::LoadLibraryA(pszName);
    });
    frame.SendMessage(WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    EXPECT_EQ(0, nLoads) << "suspending reloads nothing";
    frame.SendMessage(WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0);
    EXPECT_GT(nLoads, 0) << "resuming reloads the environment";

    frame.ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
    ASSERT_EQ(0u, frame.GetStyle() & WS_BORDER);
    EXPECT_EQ(0, frame.SendMessage(WM_DWMCOMPOSITIONCHANGED));
    EXPECT_NE(0u, frame.GetStyle() & WS_BORDER) << "the frame's look was not applied again";

    const BOOL bCuesSetting = g_uiEnvironment.m_keyboardCuesSetting;
    const BOOL bCuesNow = g_uiEnvironment.m_keyboardCuesNow;
    g_uiEnvironment.m_keyboardCuesSetting = FALSE;
    g_uiEnvironment.m_keyboardCuesNow = FALSE;
    MSG msg = {frame.m_hWnd, WM_SYSKEYDOWN, 'Q', 0, 0, {0, 0}};
    frame.PreTranslateMessage(&msg);
    EXPECT_TRUE(g_uiEnvironment.m_keyboardCuesNow) << "a system key shows the keyboard cues";
    g_uiEnvironment.m_keyboardCuesSetting = bCuesSetting;
    g_uiEnvironment.m_keyboardCuesNow = bCuesNow;

    CZUDPToolBar* pBar = MakeBar(frame, 0xE900 - 61, "Tools");
    ASSERT_NE(nullptr, pBar);
    auto* pButton = new CZUDPToolbarButton(0x8510, -1, "&Query");
    pButton->showText = TRUE;
    pBar->InsertButton(pButton);
    pBar->SetWindowPos(nullptr, 0, 0, 200, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    pBar->UpdateLayout();
    pBar->ShowWindow(SW_SHOW);
    EXPECT_EQ(LRESULT(0xFFFF0002), frame.SendMessage(WM_MENUCHAR, 'q', 0)) << "a toolbar's key";
    EXPECT_EQ(0, frame.SendMessage(WM_MENUCHAR, 'z', 0)) << "no bar's key";
    frame.DestroyWindow();
    delete pBar;
}
} // namespace

TEST_F(SdiFrameTest, FrameMessagesOfBothFrames)
{
    {
        SCOPED_TRACE("single-document frame");
        CZUDPFrameWnd frame;
        CheckFrameMessages(frame);
    }
    {
        SCOPED_TRACE("MDI frame");
        CZUDPMDIFrameWnd frame;
        CheckFrameMessages(frame);
    }
}

// Dragging the frame's border lays the docked bars out at each step
// (WM_SIZING), without a full layout; the end of a size or move lays the
// whole frame out once.
TEST_F(SdiFrameTest, SizingLaysTheDockedBarsOutAndItsEndTheFrame)
{
    CCountingFrame frame;
    ASSERT_TRUE(MakeFrame(frame));
    frame.ShowWindow(SW_SHOWNOACTIVATE);
    int layouts = frame.layouts, dockLayouts = frame.dockLayouts;
    CRect rect(40, 40, 470, 340);
    frame.SendMessage(WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(dockLayouts + 1, frame.dockLayouts) << "WM_SIZING laid no docked bar out";
    EXPECT_EQ(layouts, frame.layouts) << "WM_SIZING laid the whole frame out";
    EXPECT_EQ(CRect(40, 40, 470, 340), rect) << "the dragged rectangle was changed";

    layouts = frame.layouts;
    EXPECT_EQ(0, frame.SendMessage(WM_EXITSIZEMOVE));
    EXPECT_EQ(layouts + 1, frame.layouts) << "the end of the size or move laid nothing out";
    frame.DestroyWindow();
}

// Escape while a docking pane (or a floating frame) holds the mouse, as it
// does while the user drags it, cancels the drag there and lets the key go
// on; a window of another kind holding the mouse is left alone.
namespace {
class CCancelRecordingPane : public CZUDPDockingControlBar {
public:
    int cancels = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CANCELMODE)
            ++cancels;
        return CZUDPDockingControlBar::WindowProc(message, wParam, lParam);
    }
};
class CCancelRecordingWnd : public CWnd {
public:
    int cancels = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CANCELMODE)
            ++cancels;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
} // namespace

TEST_F(SdiFrameTest, EscapeCancelsTheDragOfAPaneHoldingTheMouse)
{
    CZUDPFrameWnd frame;
    ASSERT_TRUE(MakeFrame(frame));
    frame.ShowWindow(SW_SHOWNOACTIVATE);
    frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    CCancelRecordingPane pane;
    ASSERT_TRUE(pane.CreateBar("Pane", &frame, CRect(0, 0, 120, 120), TRUE, 0x7301,
                               WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F));
    CCancelRecordingWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "other", WS_CHILD | WS_VISIBLE, CRect(200, 10, 260, 60),
                               &frame, 0x7302));
    MSG escape = {frame.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};

    pane.SetCapture();
    ASSERT_EQ(pane.m_hWnd, ::GetCapture());
    EXPECT_FALSE(frame.PreTranslateMessage(&escape)) << "the key goes on";
    EXPECT_EQ(1, pane.cancels) << "the pane's drag was not cancelled";

    other.SetCapture();
    ASSERT_EQ(other.m_hWnd, ::GetCapture());
    frame.PreTranslateMessage(&escape);
    EXPECT_EQ(0, other.cancels);
    ::ReleaseCapture();
    pane.DestroyWindow();
    other.DestroyWindow();
    frame.DestroyWindow();
}

TEST_F(SdiFrameTest, CloseFullScreenLeavesTheMode)
{
    {
        SCOPED_TRACE("single-document frame");
        CZUDPFrameWnd frame;
        CheckCloseFullScreen(frame);
    }
    {
        SCOPED_TRACE("MDI frame");
        CZUDPMDIFrameWnd frame;
        CheckCloseFullScreen(frame);
    }
    {
        SCOPED_TRACE("in-place frame");
        CZUDPOleIPFrameWnd frame;
        CheckCloseFullScreen(frame);
    }
}

// ---------------------------------------------------------------------------
// Popup routing

namespace {

// Shift+F1 runs the frame's context-help mode with the toolbars' help
// tracking on; F1 over a toolbar button shows that button's help, and the
// tracking and the frame's flag are off again afterwards.
TEST_F(SdiFrameTest, ContextHelpAsksTheToolbarUnderTheCursor)
{
    CZUDPFrameWnd frame;
    ASSERT_TRUE(MakeFrame(frame, "frame", CRect(100, 100, 600, 500)));
    // Help asks the system which window is under the point: the frame stays
    // above the windows of test programs running beside this one.
    frame.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    frame.ShowWindow(SW_SHOWNOACTIVATE);
    CZUDPToolBar* pBar = MakeBar(frame, 0xE800, "bar");
    ASSERT_NE(nullptr, pBar);
    pBar->InsertButton(new CZUDPToolbarButton(0x8210, -1, "Help me", FALSE, TRUE));
    pBar->SetWindowPos(nullptr, 0, 0, 200, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    pBar->UpdateLayout();
    CPoint ptButton = pBar->GetButtonAt(0)->Rect().CenterPoint();
    pBar->ClientToScreen(&ptButton);

    CWinApp app("FrameHelp");
    // The application frees its help path: the literal is taken back on
    // every exit, also when an assertion ends the test early.
    ScopedValue<LPCTSTR> helpFile(app.m_pszHelpFilePath, "frame.hlp");
    std::vector<ULONG_PTR> shown;
    ScopedSeam<BOOL(HWND, const char*, UINT, ULONG_PTR)> help(g_frameworkSeams.winHelp,
                                                              [&](HWND, const char*, UINT, ULONG_PTR dwData) {
                                                                  shown.push_back(dwData);
                                                                  return TRUE;
                                                              });
    BOOL bTrackingInMode = FALSE, bFlagInMode = FALSE;
    ScopedSeam<BOOL(POINT*)> cursor(g_frameworkSeams.cursorPos, [&](POINT* p) {
        bTrackingInMode = CZUDPToolBar::IsHelpModeTracking();
        bFlagInMode = frame.m_bContextHelp;
        *p = ptButton;
        return TRUE;
    });
    ScopedSeam<SHORT(int)> keys(g_frameworkSeams.keyState, [](int nKey) { return SHORT(nKey == VK_SHIFT ? 0x8000 : 0); });
    ScopedSeam<HHOOK(HOOKPROC)> hook(g_commandBarsSeams.setMouseHook, [](HOOKPROC) { return HHOOK(1); });
    ScopedSeam<void(HHOOK)> unhook(g_commandBarsSeams.removeMouseHook, [](HHOOK) {});

    frame.PostMessage(WM_KEYDOWN, VK_F1, 0);   // in the mode: help at the cursor
    MSG key{pBar->m_hWnd, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
    EXPECT_TRUE(frame.PreTranslateMessage(&key));
    EXPECT_TRUE(bTrackingInMode);
    EXPECT_TRUE(bFlagInMode);
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(ULONG_PTR(HID_BASE_COMMAND + 0x8210), shown[0]);
    EXPECT_FALSE(CZUDPToolBar::IsHelpModeTracking());
    EXPECT_FALSE(frame.m_bContextHelp);
    EXPECT_FALSE(frame.m_bHelpMode);

    frame.DestroyWindow();
    delete pBar;
}

// A button whose embedded control holds the focus (a focused combo box).
class CFocusedButton : public CZUDPToolbarButton {
public:
    CFocusedButton() : CZUDPToolbarButton(0x8100, -1, "combo") {}
    BOOL HasFocus() const override { return focused; }
    BOOL focused = FALSE;
};

} // namespace

class FramePopupRoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(MakeFrame(m_frame, "frame", CRect(100, 100, 600, 500)));
        m_frame.ShowWindow(SW_SHOWNOACTIVATE);
        m_pBar = MakeBar(m_frame, 0xE800, "bar");
        ASSERT_NE(nullptr, m_pBar);
        HMENU hMenu = ::CreatePopupMenu();
        ::AppendMenuA(hMenu, MF_STRING, 0x8201, "One");
        ::AppendMenuA(hMenu, MF_STRING, 0x8202, "Two");
        m_pBar->InsertButton(new CZUDPToolbarMenuButton(0x8200, hMenu, -1, "Menu"));
        m_pBar->SetWindowPos(nullptr, 0, 0, 200, 30, SWP_NOZORDER | SWP_NOACTIVATE);
        m_pBar->UpdateLayout();
    }
    void TearDown() override
    {
        if (g_activePopupMenu != nullptr && ::IsWindow(g_activePopupMenu->GetSafeHwnd()))
            g_activePopupMenu->DestroyWindow();
        g_activePopupMenu = nullptr;
        if (m_frame.m_hWnd != nullptr)
            m_frame.DestroyWindow();
        delete m_pBar;
    }
    // Opens the bar's menu button as a click would.
    CZUDPPopupMenu* OpenFromButton()
    {
        auto* pButton = static_cast<CZUDPToolbarMenuButton*>(m_pBar->GetButtonAt(0));
        if (!pButton->OpenPopupMenu(m_pBar))
            return nullptr;
        return pButton->openPopup;
    }
    CPoint ButtonCentre() const
    {
        CPoint pt = m_pBar->GetButtonAt(0)->Rect().CenterPoint();
        m_pBar->ClientToScreen(&pt);
        return pt;
    }
    MSG Message(HWND hWnd, UINT message, CPoint ptScreen)
    {
        CPoint pt = ptScreen;
        ::ScreenToClient(hWnd, &pt);
        return MSG{hWnd, message, 0, MAKELPARAM(pt.x, pt.y), 0, {0, 0}};
    }

    ScopedValue<BOOL> m_shadows{g_menuShadows, TRUE};
    ScopedValue<int> m_animation{g_menuAnimation, 0};
    ScopedValue<BOOL> m_customize{g_customizeMode};
    CZUDPFrameWnd m_frame;
    CZUDPToolBar* m_pBar = nullptr;
};

// Keys reach the open popup and are eaten; Escape closes it through the
// popup's own keys.
TEST_F(FramePopupRoutingTest, KeysGoToTheOpenPopup)
{
    CZUDPPopupMenu* pPopup = OpenFromButton();
    ASSERT_NE(nullptr, pPopup);
    ASSERT_EQ(pPopup, g_activePopupMenu) << "the frame made it the open popup";
    const HWND hPopup = pPopup->m_hWnd;
    MSG down = {m_frame.m_hWnd, WM_KEYDOWN, VK_DOWN, 0, 0, {0, 0}};
    EXPECT_TRUE(m_frame.PreTranslateMessage(&down));
    EXPECT_EQ(0, pPopup->GetMenuBar()->GetHotIndex()) << "the first item is hot";
    MSG escape = {m_frame.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    EXPECT_TRUE(m_frame.PreTranslateMessage(&escape));
    EXPECT_FALSE(::IsWindow(hPopup));
}

// Clicks while a popup is open: on its shadow it closes and the frame
// takes the focus; on the button that opened it, it closes and the click
// is eaten (so the button does not open it again); on the items it is the
// popup's own.
TEST_F(FramePopupRoutingTest, ClicksAroundTheOpenPopup)
{
    struct Case {
        const char* where;
        bool consumed;
        bool stillOpen;
    } cases[] = {{"shadow", true, false}, {"button", true, false}, {"items", false, true}, {"elsewhere", false, false}};
    for (const Case& c : cases) {
        CZUDPPopupMenu* pPopup = OpenFromButton();
        ASSERT_NE(nullptr, pPopup) << c.where;
        const HWND hPopup = pPopup->m_hWnd;
        CRect rectPopup;
        pPopup->GetWindowRect(&rectPopup);
        CPoint pt;
        HWND hTarget = m_frame.m_hWnd;
        if (std::string(c.where) == "shadow") {
            ASSERT_GT(pPopup->m_iShadowSize, 0);
            pt = CPoint(rectPopup.right - 2, rectPopup.top + pPopup->m_iShadowSize + 4);
            ASSERT_EQ(CZUDPPopupMenu::kShadowRight, pPopup->HitTestArea(pt));
        } else if (std::string(c.where) == "button") {
            pt = ButtonCentre();
            hTarget = m_pBar->m_hWnd;
        } else if (std::string(c.where) == "items") {
            pt = rectPopup.TopLeft() + CPoint(8, 8);
            hTarget = hPopup;
        } else {
            pt = CPoint(rectPopup.right + 40, rectPopup.bottom + 40);
        }
        MSG msg = Message(hTarget, WM_LBUTTONDOWN, pt);
        EXPECT_EQ(c.consumed, m_frame.PreTranslateMessage(&msg) != FALSE) << c.where;
        EXPECT_EQ(c.stillOpen, ::IsWindow(hPopup) != FALSE) << c.where;
        if (::IsWindow(hPopup))
            ::DestroyWindow(hPopup);
    }
}

// A click far outside while a submenu lingers (the pointer left its item
// and the close delay runs): the submenu and the popup that held it both
// close, no popup is left current, and nothing closed is read again.
TEST_F(FramePopupRoutingTest, AClickOutsideALingeringSubmenuClosesBothPopups)
{
    CPoint cursor(0, 0);
    ScopedSeam<BOOL(POINT*)> cursorSeam(g_frameworkSeams.cursorPos, [&](POINT* p) {
        *p = cursor;
        return TRUE;
    });
    ScopedSeam<UINT_PTR(HWND, UINT_PTR, UINT, TIMERPROC)> setTimer(
        g_frameworkSeams.setTimer, [](HWND, UINT_PTR id, UINT, TIMERPROC) { return id; });
    ScopedSeam<BOOL(HWND, UINT_PTR)> killTimer(g_frameworkSeams.killTimer, [](HWND, UINT_PTR) { return TRUE; });
    HMENU hSub = ::CreatePopupMenu();
    ::AppendMenuA(hSub, MF_STRING, 0x8311, "Inner");
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_POPUP, UINT_PTR(hSub), "More");
    ::AppendMenuA(hMenu, MF_STRING, 0x8302, "Two");
    ::AppendMenuA(hMenu, MF_STRING, 0x8303, "Three");
    auto* pButton = static_cast<CZUDPToolbarMenuButton*>(m_pBar->GetButtonAt(0));
    pButton->CreateFromMenu(hMenu);
    ::DestroyMenu(hMenu);
    CZUDPPopupMenu* pPopup = OpenFromButton();
    ASSERT_NE(nullptr, pPopup);
    const HWND hPopup = pPopup->m_hWnd;
    CZUDPPopupMenuBar* pMenuBar = pPopup->GetMenuBar();
    auto moveTo = [&](int iItem) {
        CPoint pt = pMenuBar->GetButtonAt(iItem)->Rect().CenterPoint();
        pMenuBar->ClientToScreen(&pt);
        cursor = pt;
        pMenuBar->ScreenToClient(&pt);
        pMenuBar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    };
    moveTo(0);
    moveTo(0);
    pMenuBar->SendMessage(WM_TIMER, 1);
    auto* pMore = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, pMenuBar->GetButtonAt(0));
    ASSERT_NE(nullptr, pMore);
    ASSERT_NE(nullptr, pMore->openPopup) << "the submenu opened";
    const HWND hSubPopup = pMore->openPopup->m_hWnd;
    ASSERT_EQ(pMore->openPopup, g_activePopupMenu);
    moveTo(2);
    ASSERT_TRUE(pMore->submenuPending) << "the submenu lingers";
    ASSERT_TRUE(::IsWindow(hSubPopup));

    CRect rectPopup;
    pPopup->GetWindowRect(&rectPopup);
    const CPoint ptFar(rectPopup.right + 200, rectPopup.bottom + 60);
    MSG msg = Message(m_frame.m_hWnd, WM_LBUTTONDOWN, ptFar);
    EXPECT_FALSE(m_frame.PreTranslateMessage(&msg)) << "the click goes on";
    EXPECT_FALSE(::IsWindow(hSubPopup)) << "the submenu closed";
    EXPECT_FALSE(::IsWindow(hPopup)) << "the popup that held it closed";
    EXPECT_EQ(nullptr, g_activePopupMenu);
}

// With accessibility events on, a popup's showing and closing are
// announced: the end of a popup when Escape closed it, the end of the
// menu when a top-level popup from a bar button closed otherwise.
namespace {
std::vector<std::pair<DWORD, HWND>> g_popupEvents;
void WINAPI RecordPopupEvent(DWORD event, HWND hWnd, LONG, LONG) { g_popupEvents.emplace_back(event, hWnd); }
} // namespace

TEST_F(FramePopupRoutingTest, PopupsAnnounceTheirShowingAndClosing)
{
    const BOOL bAccessibility = g_uiEnvironment.m_accessibility;
    const auto notify = g_uiEnvironment.m_notifyWinEvent;
    g_uiEnvironment.m_accessibility = TRUE;
    g_uiEnvironment.m_notifyWinEvent = &RecordPopupEvent;
    struct Case {
        const char* how;
        DWORD closing;
    } cases[] = {{"Escape", EVENT_SYSTEM_MENUPOPUPEND}, {"a click elsewhere", EVENT_SYSTEM_MENUEND}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        g_popupEvents.clear();
        CZUDPPopupMenu* pPopup = OpenFromButton();
        ASSERT_NE(nullptr, pPopup);
        const HWND hPopup = pPopup->m_hWnd;
        ASSERT_FALSE(g_popupEvents.empty());
        EXPECT_EQ(std::make_pair(DWORD(EVENT_SYSTEM_MENUPOPUPSTART), hPopup), g_popupEvents.front());
        g_popupEvents.clear();
        if (std::string(c.how) == "Escape") {
            MSG escape = {m_frame.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
            m_frame.PreTranslateMessage(&escape);
        } else {
            CRect rectPopup;
            pPopup->GetWindowRect(&rectPopup);
            MSG msg = Message(m_frame.m_hWnd, WM_LBUTTONDOWN, CPoint(rectPopup.right + 40, rectPopup.bottom + 40));
            m_frame.PreTranslateMessage(&msg);
        }
        EXPECT_FALSE(::IsWindow(hPopup));
        ASSERT_EQ(1u, g_popupEvents.size());
        EXPECT_EQ(std::make_pair(c.closing, hPopup), g_popupEvents.front());
    }
    g_uiEnvironment.m_accessibility = bAccessibility;
    g_uiEnvironment.m_notifyWinEvent = notify;
}

// A context-menu request carries a window handle where a key message
// carries its key: whatever value the handle has, it is not taken for a
// key (Escape, Alt) that would close the open popup.  The keyboard cues
// still show.
TEST_F(FramePopupRoutingTest, AContextMenuRequestIsNoKey)
{
    const BOOL bCuesSetting = g_uiEnvironment.m_keyboardCuesSetting;
    const BOOL bCuesNow = g_uiEnvironment.m_keyboardCuesNow;
    for (const WPARAM wKeyLike : {WPARAM(VK_ESCAPE), WPARAM(VK_MENU)}) {
        SCOPED_TRACE(wKeyLike == VK_ESCAPE ? "handle with Escape's value" : "handle with Alt's value");
        g_uiEnvironment.m_keyboardCuesSetting = FALSE;
        g_uiEnvironment.m_keyboardCuesNow = FALSE;
        CZUDPPopupMenu* pPopup = OpenFromButton();
        ASSERT_NE(nullptr, pPopup);
        const HWND hPopup = pPopup->m_hWnd;
        MSG msg = {m_frame.m_hWnd, WM_CONTEXTMENU, wKeyLike, MAKELPARAM(-1, -1), 0, {0, 0}};
        EXPECT_FALSE(m_frame.PreTranslateMessage(&msg));
        EXPECT_TRUE(::IsWindow(hPopup)) << "the popup was closed as by a key";
        EXPECT_TRUE(g_uiEnvironment.m_keyboardCuesNow) << "the keyboard cues did not show";
        if (::IsWindow(hPopup))
            ::DestroyWindow(hPopup);
        g_activePopupMenu = nullptr;
    }
    g_uiEnvironment.m_keyboardCuesSetting = bCuesSetting;
    g_uiEnvironment.m_keyboardCuesNow = bCuesNow;
}

// Moves over other windows are eaten while a popup is open; over the popup
// and with no popup they go on.
TEST_F(FramePopupRoutingTest, MovesOverOtherWindowsAreEaten)
{
    CZUDPFrameImpl& impl = m_frame.GetFrameImpl();
    EXPECT_FALSE(impl.ProcessMouseMove(CPoint(150, 450))) << "no popup";
    CZUDPPopupMenu* pPopup = OpenFromButton();
    ASSERT_NE(nullptr, pPopup);
    CRect rectPopup;
    pPopup->GetWindowRect(&rectPopup);
    EXPECT_FALSE(impl.ProcessMouseMove(rectPopup.CenterPoint()));
    EXPECT_TRUE(impl.ProcessMouseMove(CPoint(rectPopup.right + 30, rectPopup.bottom + 30)));
    EXPECT_TRUE(impl.ProcessMouseWheel(MAKEWPARAM(0, WHEEL_DELTA), 0)) << "the wheel too";
    g_customizeMode = TRUE;
    EXPECT_FALSE(impl.ProcessMouseMove(CPoint(rectPopup.right + 30, rectPopup.bottom + 30)));
}

// Without a popup, a key with a toolbar control focused keeps the frame's
// accelerators out (Ctrl+S stays in the combo); otherwise they may run.
TEST_F(FramePopupRoutingTest, KeysWithAFocusedToolbarControlTranslateNoAccelerator)
{
    auto* pButton = new CFocusedButton;
    m_pBar->InsertButton(pButton);
    SHORT ctrl = 0;
    ScopedSeam<SHORT(int)> keys(g_frameworkSeams.keyState, [&](int nKey) { return nKey == VK_CONTROL ? ctrl : SHORT(0); });
    CZUDPFrameImpl& impl = m_frame.GetFrameImpl();
    struct Case {
        BOOL focused;
        bool mayTranslate;
    } cases[] = {{TRUE, false}, {FALSE, true}};
    ctrl = SHORT(0x8000);
    for (const Case& c : cases) {
        pButton->focused = c.focused;
        BOOL bAccel = -1;
        EXPECT_FALSE(impl.ProcessKeyboard('S', &bAccel));
        EXPECT_EQ(c.mayTranslate, bAccel != FALSE) << c.focused;
    }
}

// The "Add or Remove Buttons" list of a toolbar, opened through its
// options drop-down: a row per button of the toolbar (separators and the
// overflow button left out), the resource's buttons no longer on the
// toolbar at their resource positions, then a separator and "Reset
// Toolbar".
TEST_F(FramePopupRoutingTest, AddOrRemoveButtonsListsTheToolbarAndItsResource)
{
    // The frame's menu names the previous-page command: the list calls it
    // so, as the customization sheet's catalogue does.
    HMENU hFrameMenu = ::CreateMenu();
    HMENU hView = ::CreatePopupMenu();
    ::AppendMenuA(hView, MF_STRING, 0xE303, "&Back a Page");
    ::AppendMenuA(hFrameMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hView), "&View");
    m_frame.m_hMenuDefault = hFrameMenu;
    CZUDPToolBar bar;
    ASSERT_TRUE(bar.CreateBar(&m_frame, kZudpUserToolbarStyle, 0xE830));
    // Print, next, previous, one page, two pages, zoom in, zoom out, close.
    ASSERT_TRUE(bar.LoadButtonsResource(IDR_ZUDP_PRINT_PREVIEW));
    ASSERT_TRUE(bar.RemoveButton(bar.FindCommandIndex(0xE303)));   // previous page
    bar.SetOverflowButton(TRUE, 0x8400, "Customize...", TRUE);
    bar.SetWindowPos(nullptr, 0, 40, 400, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    bar.ShowWindow(SW_SHOWNOACTIVATE);
    bar.UpdateLayout();

    CCustomizeButton* pOverflow = bar.GetOverflowButton();
    ASSERT_NE(nullptr, pOverflow);
    ASSERT_TRUE(pOverflow->OpenPopupMenu(&bar));
    CZUDPPopupMenu* pOptions = pOverflow->openPopup;
    ASSERT_NE(nullptr, pOptions);
    // The options drop-down's "Add or Remove Buttons" submenu, then the
    // toolbar's own entry in it.
    auto openSubmenu = [](CZUDPPopupMenu* pMenu, int iItem) -> CZUDPPopupMenu* {
        auto* pItem = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, pMenu->GetMenuBar()->GetButtonAt(iItem));
        if (pItem == nullptr || !pItem->OpenPopupMenu(pMenu->GetMenuBar()))
            return nullptr;
        return pItem->openPopup;
    };
    CZUDPPopupMenuBar* pOptionsBar = pOptions->GetMenuBar();
    CZUDPPopupMenu* pAddRemove = openSubmenu(pOptions, pOptionsBar->GetCount() - 1);
    ASSERT_NE(nullptr, pAddRemove);
    EXPECT_FALSE(CZUDPFrameImpl::IsCustomizeMenu(pAddRemove)) << "the list is one level deeper";
    CZUDPPopupMenu* pList = openSubmenu(pAddRemove, 0);
    ASSERT_NE(nullptr, pList);
    EXPECT_TRUE(CZUDPFrameImpl::IsCustomizeMenu(pList));
    EXPECT_EQ(&bar, g_customizeButtonToolbar);

    std::vector<UINT> commands;
    std::vector<bool> onToolbar;
    CZUDPPopupMenuBar* pRows = pList->GetMenuBar();
    for (int i = 0; i < pRows->GetCount(); ++i) {
        CZUDPToolbarButton* pRow = pRows->GetButtonAt(i);
        commands.push_back(pRow->IsSeparator() ? 0 : pRow->commandId);
        auto* pCustomizeRow = DYNAMIC_DOWNCAST(CZUDPCustomizeMenuButton, pRow);
        onToolbar.push_back(pCustomizeRow != nullptr && pCustomizeRow->isToolbarButton);
    }
    const UINT kReset = (UINT)-20;
    // The resource's position counts its separators too, so the missing
    // button's row lands at resource position 3 of the list.
    EXPECT_EQ((std::vector<UINT>{0xE304, 0xE302, 0xE301, 0xE303, 16959, 0xE305, 0xE306, 0xE300, 0, kReset}),
              commands);
    EXPECT_FALSE(onToolbar[3]) << "the previous-page row brings a resource button back";
    EXPECT_STREQ("Back a Page", pRows->GetButtonAt(3)->text) << "named as the frame's menu names it";
    EXPECT_TRUE(onToolbar[2]);
    auto* pReset = DYNAMIC_DOWNCAST(CZUDPCustomizeMenuButton, pRows->GetButtonAt(pRows->GetCount() - 1));
    ASSERT_NE(nullptr, pReset);
    EXPECT_TRUE(pReset->IsResetRow());
    EXPECT_STREQ("&Reset Toolbar", pReset->text);

    pOptions->SendMessage(WM_CLOSE);
    bar.DestroyWindow();
}

// Entering customization closes the open popup; leaving it does nothing.
TEST_F(FramePopupRoutingTest, EnteringCustomizationClosesTheOpenPopup)
{
    CZUDPPopupMenu* pPopup = OpenFromButton();
    ASSERT_NE(nullptr, pPopup);
    const HWND hPopup = pPopup->m_hWnd;
    EXPECT_EQ(0, m_frame.SendMessage(ZUDTOOLBAR_CUSTOMIZE, FALSE, 0));
    EXPECT_TRUE(::IsWindow(hPopup));
    EXPECT_EQ(0, m_frame.SendMessage(ZUDTOOLBAR_CUSTOMIZE, TRUE, 0));
    EXPECT_FALSE(::IsWindow(hPopup));
}

// ---------------------------------------------------------------------------
// The frame's menu bar and its own menu

namespace {

class FrameMenuBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(MakeFrame(m_frame, "frame", CRect(100, 100, 600, 400)));
        m_hMenu = ::CreateMenu();
        ::AppendMenuA(m_hMenu, MF_STRING, 0x8101, "&File");
        ::SetMenu(m_frame.m_hWnd, m_hMenu);
        ASSERT_TRUE(m_menuBar.CreateBar(&m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1));
        m_frame.ShowWindow(SW_SHOW);
        m_frame.SetActiveWindow();
    }
    void TearDown() override
    {
        if (m_frame.m_hWnd != nullptr)
            m_frame.DestroyWindow();
    }
    BOOL SysKeyUp(WPARAM vk, LPARAM lParam)
    {
        MSG msg = {m_frame.m_hWnd, WM_SYSKEYUP, vk, lParam, 0, {0, 0}};
        return m_frame.PreTranslateMessage(&msg);
    }

    CZUDPFrameWnd m_frame;
    CZUDPMenuBar m_menuBar;
    HMENU m_hMenu = nullptr;
};

} // namespace

// Alt alone or F10 moves the focus to the menu bar and back; a release that
// ends an Alt chord (bit 29) is swallowed; F10 with Ctrl or Shift, and
// other keys, are left to the frame.
TEST_F(FrameMenuBarTest, AltAndF10GiveTheMenuBarTheFocus)
{
    ASSERT_EQ(m_hMenu, m_menuBar.GetDefaultMenu()) << "the bar took the frame's menu";
    SHORT ctrl = 0, shift = 0;
    ScopedSeam<SHORT(int)> keys(g_frameworkSeams.keyState, [&](int vk) -> SHORT {
        return vk == VK_CONTROL ? ctrl : vk == VK_SHIFT ? shift : SHORT(0);
    });
    const HWND hBar = m_menuBar.m_hWnd;
    const HWND hFrame = m_frame.m_hWnd;
    struct Case {
        const char* what;
        WPARAM vk;
        LPARAM lParam;
        SHORT ctrl, shift;
        HWND focusBefore;
        BOOL taken;
        HWND focusAfter;
    } const cases[] = {
        {"Alt alone", VK_MENU, 0, 0, 0, hFrame, TRUE, hBar},
        {"Alt again", VK_MENU, 0, 0, 0, hBar, TRUE, hFrame},
        {"Alt chord", VK_MENU, 1 << 29, 0, 0, hFrame, TRUE, hFrame},
        {"F10", VK_F10, 0, 0, 0, hFrame, TRUE, hBar},
        {"Ctrl+F10", VK_F10, 0, SHORT(0x8000), 0, hFrame, FALSE, hFrame},
        {"Shift+F10", VK_F10, 0, 0, SHORT(0x8000), hFrame, FALSE, hFrame},
        {"another key", 'A', 0, 0, 0, hFrame, FALSE, hFrame},
    };
    for (const Case& c : cases) {
        ::SetFocus(c.focusBefore);
        ASSERT_EQ(c.focusBefore, ::GetFocus()) << c.what;
        ctrl = c.ctrl;
        shift = c.shift;
        EXPECT_EQ(c.taken, SysKeyUp(c.vk, c.lParam)) << c.what;
        EXPECT_EQ(c.focusAfter, ::GetFocus()) << c.what;
    }
    // A hidden menu bar takes nothing.
    m_menuBar.ShowWindow(SW_HIDE);
    ::SetFocus(hFrame);
    EXPECT_FALSE(SysKeyUp(VK_MENU, 0));
    EXPECT_EQ(hFrame, ::GetFocus());
}

// A popup that closes while the menu bar keeps the focus leaves the bar
// announcing its focused button again (the button as an accessible child:
// index + 1); without the focus, or with no button tracked, nothing.
namespace {
std::vector<std::tuple<DWORD, HWND, LONG, LONG>> g_menuBarEvents;
void WINAPI RecordMenuBarEvent(DWORD event, HWND hWnd, LONG idObject, LONG idChild)
{
    g_menuBarEvents.emplace_back(event, hWnd, idObject, idChild);
}
} // namespace

TEST_F(FrameMenuBarTest, APopupClosingLetsTheFocusedMenuBarAnnounceItsButton)
{
    const BOOL bAccessibility = g_uiEnvironment.m_accessibility;
    const auto notify = g_uiEnvironment.m_notifyWinEvent;
    g_uiEnvironment.m_accessibility = TRUE;
    g_uiEnvironment.m_notifyWinEvent = &RecordMenuBarEvent;
    ASSERT_GT(m_menuBar.GetCount(), 0);
    const HWND hBar = m_menuBar.m_hWnd;
    struct Case {
        const char* what;
        HWND focus;
        bool tracked;
        bool announced;
    } const cases[] = {
        {"menu bar focused, a button tracked", hBar, true, true},
        {"frame focused", m_frame.m_hWnd, true, false},
        {"menu bar focused, no button tracked", hBar, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::SetFocus(c.focus);
        ASSERT_EQ(c.focus, ::GetFocus());
        if (m_menuBar.GetTrackedIndex() >= 0)
            m_menuBar.SetHotButton(m_menuBar.GetTrackedIndex());   // the same button again clears it
        if (c.tracked)
            m_menuBar.SetHotButton(0);
        ASSERT_EQ(c.tracked ? 0 : -1, m_menuBar.GetTrackedIndex());
        g_menuBarEvents.clear();
        m_frame.OnClosePopupMenu(nullptr);
        if (c.announced) {
            ASSERT_EQ(1u, g_menuBarEvents.size());
            EXPECT_EQ(std::make_tuple(DWORD(EVENT_OBJECT_FOCUS), hBar, LONG(OBJID_CLIENT), LONG(1)),
                      g_menuBarEvents.front());
        } else {
            EXPECT_TRUE(g_menuBarEvents.empty());
        }
    }
    g_uiEnvironment.m_accessibility = bAccessibility;
    g_uiEnvironment.m_notifyWinEvent = notify;
}

// The frame's own menu, which the menu bar took over (the window no longer
// shows it), goes with the frame's window.
TEST_F(FrameMenuBarTest, TheFramesOwnMenuGoesWithTheWindow)
{
    ASSERT_EQ(nullptr, ::GetMenu(m_frame.m_hWnd));
    ASSERT_TRUE(::IsMenu(m_hMenu));
    m_frame.DestroyWindow();
    EXPECT_FALSE(::IsMenu(m_hMenu));
    EXPECT_EQ(nullptr, m_frame.m_hMenuDefault);
}

// The MDI frame does the same, and a frame whose window still shows its
// menu leaves it to Windows.
TEST(MdiFrameTest, TheFramesOwnMenuGoesWithTheWindow)
{
    trovtest::InitFrameworkForTests();
    CZUDPMDIFrameWnd mdi;
    ASSERT_TRUE(mdi.Create(nullptr, "mdi", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    HMENU hMenu = ::CreateMenu();
    ::AppendMenuA(hMenu, MF_STRING, 0x8101, "&File");
    ::SetMenu(mdi.m_hWnd, hMenu);
    auto* pMenuBar = new CZUDPMenuBar;
    ASSERT_TRUE(pMenuBar->CreateBar(&mdi, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 1));
    ASSERT_EQ(nullptr, ::GetMenu(mdi.m_hWnd));
    mdi.DestroyWindow();
    EXPECT_FALSE(::IsMenu(hMenu));
    delete pMenuBar;

    CZUDPFrameWnd shown;
    ASSERT_TRUE(MakeFrame(shown));
    HMENU hShown = ::CreateMenu();
    ::AppendMenuA(hShown, MF_STRING, 0x8101, "&File");
    ::SetMenu(shown.m_hWnd, hShown);
    shown.m_hMenuDefault = hShown;
    shown.DestroyWindow();   // Windows destroys the shown menu once, the frame does not again
    EXPECT_FALSE(::IsMenu(hShown));
    EXPECT_EQ(nullptr, shown.m_hMenuDefault);
}

// The MDI frame makes and deletes user-defined toolbars for the
// customization sheet as the single-document frame does.
TEST(MdiFrameTest, AnswersTheSheetsToolbarMessages)
{
    trovtest::InitFrameworkForTests();
    CZUDPMDIFrameWnd mdi;
    ASSERT_TRUE(mdi.Create(nullptr, "mdi", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    CZUDPFrameImpl& impl = mdi.GetFrameImpl();
    impl.m_uiUserToolbarFirst = 0xE900 - 40;
    impl.m_uiUserToolbarLast = 0xE900 - 40;
    auto* pBar = reinterpret_cast<CZUDPToolBar*>(mdi.SendMessage(ZUDTOOLBAR_CREATE, 0, reinterpret_cast<LPARAM>("Mine")));
    ASSERT_NE(nullptr, pBar);
    EXPECT_EQ(0xE900 - 40, pBar->GetDlgCtrlID());
    EXPECT_EQ(TRUE, mdi.SendMessage(ZUDTOOLBAR_POPUPMENU, 0, 0));
    EXPECT_EQ(0, mdi.SendMessage(ZUDTOOLBAR_CUSTOMIZE, TRUE, 0));
    EXPECT_EQ(TRUE, mdi.SendMessage(ZUDTOOLBAR_DELETE, 0, reinterpret_cast<LPARAM>(pBar)));
    EXPECT_TRUE(impl.m_listUserDefinedToolbars.IsEmpty());
    mdi.DestroyWindow();
}
