// Tear-off ids and their tags in menu texts, and named context menus shown
// through the workspace.
#include "framework/ScopedValue.h"
#include "ui/foundation/ZUDPContextMenuManager.h"
#include "ui/foundation/ZUDPTearOffBarManager.h"
#include "ui/foundation/ZUDPWorkspace.h"

#include "framework/win/FrameworkSeams.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ui/DamagedState.h"
#include "tests/common/ui/MenuGlobals.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/foundation/ZUDPMenuHash.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ZUDPTearOffBarManagerTest, TagsAndExtractsIds)
{
    CString text("&Edit");
    CZUDPTearOffBarManager::TagMenuText(123, text);
    EXPECT_STREQ("\001123\001&Edit", text);
    EXPECT_EQ(123u, CZUDPTearOffBarManager::ExtractIdFromMenuText(text));
    EXPECT_STREQ("&Edit", text);

    struct Case {
        const char* text;
        UINT id;
        const char* after;
    } cases[] = {
        {"&Edit", 0, "&Edit"},
        {"", 0, ""},
        {"\001" "4294967295\001Max", 4294967295u, "Max"},
        // Longer digit runs or values beyond 32 bits are not ids.
        {"\001" "4294967296\001Over", 0, "\001" "4294967296\001Over"},
        {"\001" "00000000001\001Long", 0, "\001" "00000000001\001Long"},
    };
    for (const Case& c : cases) {
        CString s(c.text);
        EXPECT_EQ(c.id, CZUDPTearOffBarManager::ExtractIdFromMenuText(s)) << c.after;
        EXPECT_STREQ(c.after, s);
    }
}

TEST(ZUDPTearOffBarManagerTest, HandsOutTheLowestFreeIdUntilTheRangeIsUsed)
{
    CZUDPTearOffBarManager manager;
    EXPECT_EQ(&manager, g_tearOffManager);
    EXPECT_EQ(0u, manager.AllocateId());   // no range yet
    ASSERT_TRUE(manager.Build(100, 102));
    manager.CountIdUse(100, TRUE);
    manager.CountIdUse(101, TRUE);
    EXPECT_EQ(102u, manager.AllocateId());
    EXPECT_EQ(0u, manager.AllocateId());
    manager.CountIdUse(101, FALSE);
    manager.CountIdUse(101, FALSE);   // never below 0
    EXPECT_EQ(0, manager.GetIdUseCount(101));
    manager.CountIdUse(5000, TRUE);   // outside: ignored
    EXPECT_EQ(101u, manager.AllocateId());
    manager.ReleaseIdsOfMenu(nullptr);
    EXPECT_EQ(100u, manager.AllocateId());
}

// A menu bar with two tear-off popups (one nested) and a plain one.
struct TestMenu {
    TestMenu()
    {
        bar.CreateMenu();
        HMENU hNested = ::CreatePopupMenu();
        ::AppendMenuA(hNested, MF_STRING, 10, "Inner");
        HMENU hFirst = ::CreatePopupMenu();
        ::AppendMenuA(hFirst, MF_STRING, 11, "Cmd");
        ::AppendMenuA(hFirst, MF_POPUP | MF_MENUBARBREAK, UINT_PTR(hNested), "Nested");
        HMENU hPlain = ::CreatePopupMenu();
        ::AppendMenuA(hPlain, MF_STRING, 12, "Other");
        ::AppendMenuA(bar.GetSafeHmenu(), MF_POPUP | MF_MENUBARBREAK, UINT_PTR(hFirst), "&File");
        ::AppendMenuA(bar.GetSafeHmenu(), MF_POPUP, UINT_PTR(hPlain), "&View");
        ::AppendMenuA(bar.GetSafeHmenu(), MF_STRING, 13, "Command");
    }
    CString Text(HMENU hMenu, int pos) const
    {
        char text[64] = {};
        ::GetMenuStringA(hMenu, UINT(pos), text, sizeof text, MF_BYPOSITION);
        return text;
    }
    CMenu bar;
};

TEST(ZUDPTearOffBarManagerTest, AssignsIdsToTearOffPopupsKeepingTheirSubmenus)
{
    CZUDPTearOffBarManager manager;
    ASSERT_TRUE(manager.Build(200, 201));
    TestMenu menu;
    const HMENU hBar = menu.bar.GetSafeHmenu();
    const HMENU hFirst = ::GetSubMenu(hBar, 0);
    const HMENU hNested = ::GetSubMenu(hFirst, 1);
    manager.AssignIdsToMenu(&menu.bar);
    EXPECT_STREQ("\001" "200\001&File", menu.Text(hBar, 0));
    EXPECT_STREQ("\001" "201\001Nested", menu.Text(hFirst, 1));
    EXPECT_STREQ("&View", menu.Text(hBar, 1));
    EXPECT_EQ(hFirst, ::GetSubMenu(hBar, 0));
    EXPECT_EQ(hNested, ::GetSubMenu(hFirst, 1));

    // Tagged popups keep their ids; releasing the menu frees them.
    manager.AssignIdsToMenu(&menu.bar);
    EXPECT_EQ(0u, manager.AllocateId());
    manager.ReleaseIdsOfMenu(&menu.bar);
    EXPECT_EQ(0, manager.GetIdUseCount(200));
    EXPECT_EQ(0, manager.GetIdUseCount(201));

    // Out of ids: the walk stops and the rest stays untagged.
    TestMenu second;
    CZUDPTearOffBarManager small;
    ASSERT_TRUE(small.Build(300, 300));
    small.AssignIdsToMenu(&second.bar);
    EXPECT_STREQ("\001" "300\001&File", second.Text(second.bar.GetSafeHmenu(), 0));
    EXPECT_STREQ("Nested", second.Text(::GetSubMenu(second.bar.GetSafeHmenu(), 0), 1));
}

class CMenuApp : public CWinApp, public CZUDPWorkspace {
public:
    CMenuApp() : CWinApp("MenuApp") {}
};

TEST(ZUDPContextMenuManagerTest, NamedMenusAreFoundAndShownAsLibraryPopupsForTheOwner)
{
    trovtest::InitFrameworkForTests();
    trovtest::MenuGlobalsScope menus;
    CMenuApp app;
    HWND hOwner = ::CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    CWnd owner;
    owner.Attach(hOwner);
    EXPECT_FALSE(app.ShowPopupMenu(500, CPoint(1, 2), &owner));   // no manager

    ASSERT_TRUE(app.CreateContextMenuManager());
    EXPECT_FALSE(app.CreateContextMenuManager());
    TestMenu menu;
    const HMENU hPopup = ::GetSubMenu(menu.bar.GetSafeHmenu(), 0);
    ASSERT_TRUE(g_contextMenuManager->AddMenu("Files", 500, menu.bar.Detach()));
    UINT uiResId = 0;
    EXPECT_EQ(hPopup, g_contextMenuManager->FindMenuByName("Files", &uiResId));
    EXPECT_EQ(500u, uiResId);
    EXPECT_EQ(nullptr, g_contextMenuManager->FindMenuByName("None", &uiResId));
    EXPECT_EQ(0u, uiResId);
    CStringList names;
    names.AddTail("stale");
    g_contextMenuManager->ListMenuNames(names);
    ASSERT_EQ(1, names.GetCount());
    EXPECT_STREQ("Files", names.GetHead());

    // The menu opens as the library's popup menu at the point, owned by
    // the owner's window, with the menu's items, and stays open when the
    // call returns.
    ScopedSeam track(g_frameworkSeams.trackPopupMenu, [](HMENU, UINT, int, int, HWND, const RECT*) {
        ADD_FAILURE() << "the system's popup menu was shown";
        return BOOL(0);
    });
    EXPECT_TRUE(app.ShowPopupMenu(500, CPoint(30, 40), &owner));
    CZUDPPopupMenu* pShown = nullptr;
    for (HWND hWnd = ::GetTopWindow(nullptr); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
        if (::GetWindow(hWnd, GW_OWNER) == hOwner)
            pShown = DYNAMIC_DOWNCAST(CZUDPPopupMenu, CWnd::FromHandlePermanent(hWnd));
        if (pShown != nullptr)
            break;
    }
    ASSERT_NE(nullptr, pShown);
    EXPECT_TRUE(pShown->IsWindowVisible());
    CRect rectShown;
    pShown->GetWindowRect(&rectShown);
    EXPECT_EQ(CPoint(30, 40), rectShown.TopLeft());
    CZUDPPopupMenuBar* pBar = pShown->GetMenuBar();
    ASSERT_EQ(2, pBar->GetCount());
    EXPECT_EQ(11u, pBar->GetButtonAt(0)->commandId);
    EXPECT_EQ(UINT(-1), pBar->GetButtonAt(1)->commandId);
    pShown->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsMenu(hPopup)) << "the registered menu stays with the manager";
    EXPECT_FALSE(app.ShowPopupMenu(501, CPoint(30, 40), &owner));   // not registered

    owner.Detach();
    ::DestroyWindow(hOwner);
}

// Two registered menus, the user's edits of them held by the menu hash.
class ZUDPContextMenuStateTest : public trovtest::RegistryTestKey {
protected:
    using Bytes = std::vector<BYTE>;
    void SetUp() override
    {
        RegistryTestKey::SetUp();
        TestMenu first, second;
        m_first = ::GetSubMenu(first.bar.GetSafeHmenu(), 0);
        m_second = ::GetSubMenu(second.bar.GetSafeHmenu(), 0);
        ASSERT_TRUE(m_manager.AddMenu("First", 500, first.bar.Detach()));
        ASSERT_TRUE(m_manager.AddMenu("Second", 501, second.bar.Detach()));
    }
    void TearDown() override
    {
        g_menuHash.RemoveMenu(m_first);
        g_menuHash.RemoveMenu(m_second);
        RegistryTestKey::TearDown();
    }
    CString Profile() const { return Path() + "\\"; }
    static Bytes Snapshot(HMENU hMenu)
    {
        CByteArray bytes;
        if (!g_menuHash.GetSnapshot(hMenu, bytes))
            return {};
        return Bytes(bytes.GetData(), bytes.GetData() + bytes.GetSize());
    }
    // A menu's bar with these commands (the first with a submenu), as the
    // hash keeps it.
    static Bytes BarArchive(std::vector<UINT> commands)
    {
        CZUDPPopupMenuBar bar;
        for (UINT uiCmd : commands) {
            auto* pItem = new CZUDPToolbarMenuButton(uiCmd, nullptr, -1, "Item");
            if (uiCmd == commands.front())
                pItem->subItems.AddTail(new CZUDPToolbarMenuButton(uiCmd + 1000, nullptr, -1, "Inner"));
            bar.InsertButton(pItem);
        }
        HMENU hScratch = ::CreatePopupMenu();
        EXPECT_TRUE(g_menuHash.SaveMenuBar(hScratch, &bar));
        const Bytes bytes = Snapshot(hScratch);
        g_menuHash.RemoveMenu(hScratch);
        ::DestroyMenu(hScratch);
        return bytes;
    }
    CZUDPContextMenuManager m_manager;
    HMENU m_first = nullptr;
    HMENU m_second = nullptr;
};

TEST_F(ZUDPContextMenuStateTest, EditedMenusAreStoredByResourceIdAndComeBack)
{
    EXPECT_FALSE(m_manager.LoadState(Profile()));   // nothing stored yet
    const Bytes edited = BarArchive({11, 12});
    const Bytes other = BarArchive({13});
    ASSERT_TRUE(g_menuHash.SetSnapshot(m_first, edited.data(), UINT(edited.size())));
    // A menu the user never edited leaves what is stored for it alone.
    WriteRaw("Menu-501", REG_BINARY, other);
    ASSERT_TRUE(m_manager.SaveState(Profile()));
    DWORD type = 0;
    EXPECT_EQ(edited, ReadRaw("Menu-500", &type));
    EXPECT_EQ(DWORD(REG_BINARY), type);
    EXPECT_EQ(other, ReadRaw("", "Menu-501"));

    // A new run: the menus get their stored edits.
    g_menuHash.RemoveMenu(m_first);
    ASSERT_TRUE(m_manager.LoadState(Profile()));
    EXPECT_EQ(edited, Snapshot(m_first));
    EXPECT_EQ(other, Snapshot(m_second));
}

// A registered menu's stored value that is no bar loading whole (empty,
// beyond 1 MiB, cut anywhere, a count past the data, a class unknown or
// of no menu item) leaves the menu's snapshot as it is and makes the load
// answer FALSE; the other menu still takes its stored edits.  A value of
// a menu that is not registered is no concern of the load.
TEST_F(ZUDPContextMenuStateTest, ADamagedStoredMenuKeepsItsSnapshotAndTheLoadSaysSo)
{
    const Bytes kept = BarArchive({21});
    const Bytes good = BarArchive({11, 12, 13});
    const Bytes other = BarArchive({31, 32});
    ASSERT_TRUE(g_menuHash.SetSnapshot(m_first, kept.data(), UINT(kept.size())));
    WriteRaw("Menu-501", REG_BINARY, other);
    WriteRaw("Menu-500", REG_BINARY, {1, 2, 3, 4, 5});
    EXPECT_FALSE(m_manager.LoadState(Profile()));
    EXPECT_EQ(kept, Snapshot(m_first));
    EXPECT_EQ(other, Snapshot(m_second)) << "the other menu still takes its edits";
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, Path(), 0, KEY_SET_VALUE, &hKey));
    ::RegDeleteValueA(hKey, "Menu-501");
    ::RegCloseKey(hKey);
    const int count = g_menuHash.GetCount();

    std::vector<trovtest::DamagedValue> rows = trovtest::CutsOf(good);
    rows.push_back({"beyond 1 MiB", Bytes((1u << 20) + 1, 0x41)});
    rows.push_back({"an unknown item class",
                    trovtest::WithClassName(good, "CZUDPToolbarMenuButton", "CZUDPToolbarMenuButtoX")});
    rows.push_back({"an item of no button class",
                    trovtest::WithClassName(good, "CZUDPToolbarMenuButton", "CZUDPRegistry")});
    rows.push_back({"a text's length past the end", trovtest::WithTextLengthPastEnd(good, "Inner")});
    // One damaged load first: what the first failure makes once is not
    // counted below.
    WriteRaw("Menu-500", REG_BINARY, rows.back().bytes);
    EXPECT_FALSE(m_manager.LoadState(Profile()));
    for (const trovtest::DamagedValue& row : rows) {
        SCOPED_TRACE(row.what);
        WriteRaw("Menu-500", REG_BINARY, row.bytes);
        const long nBlocks = trovtest::LiveHeapBlocks();
        EXPECT_FALSE(m_manager.LoadState(Profile()));
        EXPECT_EQ(nBlocks, trovtest::LiveHeapBlocks()) << "nothing read stays";
        EXPECT_EQ(kept, Snapshot(m_first));
        EXPECT_EQ(count, g_menuHash.GetCount());
    }

    WriteRaw("Menu-500", REG_BINARY, good);
    WriteRaw("Menu-502", REG_BINARY, {1, 2});
    EXPECT_TRUE(m_manager.LoadState(Profile())) << "a menu that is not registered";
    EXPECT_EQ(good, Snapshot(m_first));
}

// A program that registers one menu resource under two names has one menu
// of two names: both find the same menu and its resource id, so an edit
// made under either name is what the save stores under the id and what
// the next run gives back to both.
TEST_F(ZUDPContextMenuStateTest, TwoNamesOfOneResourceIdAreOneMenu)
{
    TestMenu again;
    ASSERT_TRUE(m_manager.AddMenu("First again", 500, again.bar.Detach()));
    for (const char* name : {"First", "First again"}) {
        SCOPED_TRACE(name);
        UINT uiResId = 0;
        EXPECT_EQ(m_first, m_manager.FindMenuByName(name, &uiResId));
        EXPECT_EQ(500u, uiResId);
    }
    const Bytes edited = BarArchive({11, 12});
    ASSERT_TRUE(g_menuHash.SetSnapshot(m_manager.FindMenuByName("First again"), edited.data(), UINT(edited.size())));
    ASSERT_TRUE(m_manager.SaveState(Profile()));
    EXPECT_EQ(edited, ReadRaw("", "Menu-500"));

    ScopedValue<CZUDPContextMenuManager*> published(g_contextMenuManager);   // this run's manager, while it lives
    CZUDPContextMenuManager nextRun;
    TestMenu first, firstAgain;
    ASSERT_TRUE(nextRun.AddMenu("First", 500, first.bar.Detach()));
    ASSERT_TRUE(nextRun.AddMenu("First again", 500, firstAgain.bar.Detach()));
    ASSERT_TRUE(nextRun.LoadState(Profile()));
    EXPECT_EQ(edited, Snapshot(nextRun.FindMenuByName("First")));
    EXPECT_EQ(edited, Snapshot(nextRun.FindMenuByName("First again")));
    g_menuHash.RemoveMenu(nextRun.FindMenuByName("First"));
    g_menuHash.RemoveMenu(nextRun.FindMenuByName("First again"));
}

} // namespace
