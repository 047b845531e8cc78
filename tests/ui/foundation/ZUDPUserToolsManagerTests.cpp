// User tools: ids from the range, order, launching through the shell seam,
// and the stored list (a damaged or foreign one keeps the tools there are).
#include "ui/foundation/ZUDPUserToolsManager.h"

#include "framework/win/FrameworkSeams.h"
#include "tests/common/ui/DamagedState.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPUserTool.h"
#include "ui/foundation/ZUDPMouseManager.h"
#include "ui/foundation/ZUDPRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Walks the list from head to tail, so comparing the result checks the order of the tools as well
// as which ids they hold.
std::vector<UINT> Ids(const CZUDPUserToolsManager& manager)
{
    std::vector<UINT> ids;
    for (POSITION pos = manager.GetUserTools().GetHeadPosition(); pos != nullptr;)
        ids.push_back(static_cast<CZUDPUserTool*>(manager.GetUserTools().GetNext(pos))->m_uiCmdId);
    return ids;
}

TEST(ZUDPUserToolsManagerTest, HandsOutFreeIdsAndMovesTools)
{
    // Both ends of the range count: 100 to 102 gives three ids, so three AddTool calls succeed and
    // the fourth answers null.
    CZUDPUserToolsManager manager(100, 102);
    // The constructor publishes the manager through the global pointer, which other code can use
    // to reach it.
    EXPECT_EQ(&manager, g_userToolsManager);
    CZUDPUserTool* pFirst = manager.AddTool();
    CZUDPUserTool* pSecond = manager.AddTool();
    CZUDPUserTool* pThird = manager.AddTool();
    ASSERT_NE(nullptr, pThird);
    EXPECT_EQ(nullptr, manager.AddTool());
    // The second call gets a pointer that is no longer in the list and must answer FALSE.
    ASSERT_TRUE(manager.DeleteTool(pSecond));
    EXPECT_FALSE(manager.DeleteTool(pSecond));
    EXPECT_EQ(nullptr, manager.FindToolByCommand(101));
    CZUDPUserTool* pAgain = manager.AddTool();
    ASSERT_NE(nullptr, pAgain);
    EXPECT_EQ(101u, pAgain->m_uiCmdId);
    // A freed id is reused, but its tool joins at the tail: 101 was the only free id and now
    // stands behind 102. List order and id order are therefore separate things.
    EXPECT_EQ(std::vector<UINT>({100, 102, 101}), Ids(manager));

    // The head cannot go up and the tail cannot go down. Both calls answer FALSE and leave the
    // order alone.
    EXPECT_FALSE(manager.ShiftToolUp(pFirst));
    EXPECT_FALSE(manager.ShiftToolDown(pAgain));
    EXPECT_EQ(std::vector<UINT>({100, 102, 101}), Ids(manager));
    // Each shift swaps a tool with one neighbour: 101 passes 102 to give 100, 101, 102, then 100
    // moves down past 101 to give 101, 100, 102.
    EXPECT_TRUE(manager.ShiftToolUp(pAgain));
    EXPECT_EQ(std::vector<UINT>({100, 101, 102}), Ids(manager));
    EXPECT_TRUE(manager.ShiftToolDown(pFirst));
    EXPECT_EQ(std::vector<UINT>({101, 100, 102}), Ids(manager));

    // A range whose last id lies below its first holds no ids, so the very first AddTool already
    // answers null.
    CZUDPUserToolsManager empty(5, 4);
    EXPECT_EQ(nullptr, empty.AddTool());
}

TEST(ZUDPUserToolsManagerTest, DeletingAToolTakesItsButtonsOffEveryToolbar)
{
    CZUDPUserToolsManager manager(100, 102);
    CZUDPUserTool* pFirst = manager.AddTool();
    CZUDPUserTool* pSecond = manager.AddTool();
    ASSERT_NE(nullptr, pSecond);
    // Two bars, one with the tool twice, the other with only other commands.
    // Toolbars are listed while their windows live.
    CZUDPToolBar withTool, without;
    for (CZUDPToolBar* pBar : {&withTool, &without})
        ASSERT_TRUE(pBar->CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 50, 20), nullptr, 0));
    // 101 stands at both index 0 and index 2, so a removal that stops at the first match, or skips
    // an entry after removing one, leaves a button behind. With both gone, 7 moves to index 0 and
    // 100 to index 1.
    for (UINT uiCmd : {101u, 7u, 101u, 100u})
        withTool.InsertButton(new CZUDPToolbarButton(uiCmd, -1));
    without.InsertButton(new CZUDPToolbarButton(7, -1));
    ASSERT_TRUE(manager.DeleteTool(pSecond));
    EXPECT_EQ(-1, withTool.FindCommandIndex(101));
    EXPECT_EQ(2, withTool.GetCount());
    EXPECT_EQ(0, withTool.FindCommandIndex(7));
    EXPECT_EQ(1, withTool.FindCommandIndex(100));
    EXPECT_EQ(1, without.GetCount());
    // The id is free again.
    CZUDPUserTool* pAgain = manager.AddTool();
    ASSERT_NE(nullptr, pAgain);
    EXPECT_EQ(101u, pAgain->m_uiCmdId);
    (void)pFirst;
}

TEST(ZUDPUserToolsManagerTest, RunsAToolThroughTheShell)
{
    CZUDPUserToolsManager manager(100, 101);
    CZUDPUserTool* pTool = manager.AddTool();
    pTool->SetCommand("notepad.exe");
    pTool->m_strArguments = "a.txt";
    pTool->m_strInitialDirectory = "C:\\";
    // The seam below captures this by reference, so changing it later changes what the next launch
    // reports. ShellExecute signals success with a value above 32: 42 counts as started, 2 as
    // failed.
    INT_PTR result = 42;
    CString file, params, dir;
    // Stands in for the real shell call, so no program starts, and records the three strings
    // RunTool hands over.
    ScopedSeam shell(g_frameworkSeams.shellExecute,
                     [&](HWND, const char*, const char* f, const char* p, const char* d, int) {
                         file = f, params = p, dir = d;
                         return reinterpret_cast<HINSTANCE>(result);
                     });
    EXPECT_TRUE(manager.RunTool(100));
    EXPECT_STREQ("notepad.exe", file);
    EXPECT_STREQ("a.txt", params);
    EXPECT_STREQ("C:\\", dir);
    result = 2;   // file not found
    EXPECT_FALSE(manager.RunTool(100));
    // Id 101 is inside the range but no tool holds it yet, so there is nothing to run.
    EXPECT_FALSE(manager.RunTool(101));
    manager.AddTool();   // no command
    // Back to a success value, so the FALSE for the new tool 101 can come only from its missing
    // command and not from the shell's answer.
    result = 42;
    EXPECT_FALSE(manager.RunTool(101));
}

class ZUDPUserToolsStateTest : public trovtest::RegistryTestKey {
protected:
    // The managers save and load under this path, while ReadRaw and WriteRaw reach the same value
    // directly. The tests rely on both naming one key.
    CString Profile() const { return Path() + "\\"; }
};

TEST_F(ZUDPUserToolsStateTest, SavedToolsComeBackInOrderAndDamageKeepsThem)
{
    CZUDPUserToolsManager manager(100, 110);
    for (const char* label : {"one", "two", "three"}) {
        CZUDPUserTool* pTool = manager.AddTool();
        pTool->m_strLabel = label;
        pTool->SetCommand(CString(label) + ".exe");
    }
    // Moves "three" (102) above "two" (101), so the saved order 100, 102, 101 differs from id
    // order. A load that sorted by id, or numbered the tools anew, would fail below.
    manager.ShiftToolUp(static_cast<CZUDPUserTool*>(manager.GetUserTools().GetTail()));
    ASSERT_TRUE(manager.SaveState(Profile()));
    const std::vector<BYTE> stored = ReadRaw("", "Tools");
    ASSERT_GE(stored.size(), 2u);
    // The count is a 16-bit word with the low byte first, so three tools are stored as the bytes 3
    // and 0.
    EXPECT_EQ(3, stored[0] | stored[1] << 8);   // the count comes first

    CZUDPUserToolsManager reloaded(100, 110);
    // This tool takes id 100, which the stored list uses too. A successful load must replace the
    // tools there are instead of adding to them.
    reloaded.AddTool()->m_strLabel = "replaced";
    ASSERT_TRUE(reloaded.LoadState(Profile()));
    EXPECT_EQ(std::vector<UINT>({100, 102, 101}), Ids(reloaded));
    auto* pLast = static_cast<CZUDPUserTool*>(reloaded.GetUserTools().GetTail());
    EXPECT_STREQ("two", pLast->m_strLabel);
    EXPECT_STREQ("two.exe", pLast->GetCommand());

    // Cut short, or holding an object of another class: the tools stay.
    struct Case {
        const char* name;
        std::vector<BYTE> value;
    } cases[] = {
        {"cut", std::vector<BYTE>(stored.begin(), stored.end() - 3)},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        WriteRaw("Tools", REG_BINARY, c.value);
        EXPECT_FALSE(reloaded.LoadState(Profile())) << c.name;
        EXPECT_EQ(3u, Ids(reloaded).size()) << c.name;
    }
    {
        CZUDPRegistryHolder holder;
        CZUDPRegistry& reg = holder.Create(FALSE, FALSE);
        ASSERT_TRUE(reg.CreateKey(Path()));
        // The list written here is intact as an archive, but its one object is no user tool. The
        // load has to check the class of what it reads as well as whether reading succeeds.
        CZUDPMouseManager foreign;
        CObList list;
        list.AddTail(&foreign);
        ASSERT_TRUE(reg.Write("Tools", list));
    }
    EXPECT_FALSE(reloaded.LoadState(Profile()));
    EXPECT_EQ(3u, Ids(reloaded).size());
}

// A damaged value changes nothing: cut anywhere, a count beyond the
// value, a tool of an unknown class or of a class that is no tool, a text
// whose length runs past the end.  The load answers FALSE, the tools there
// are stay as they are, and no tool read from the value stays behind.
TEST_F(ZUDPUserToolsStateTest, ADamagedValueChangesNothing)
{
    CZUDPUserToolsManager manager(100, 110);
    for (const char* label : {"one", "two", "three"})
        manager.AddTool()->m_strLabel = label;
    ASSERT_TRUE(manager.SaveState(Profile()));
    const std::vector<BYTE> good = ReadRaw("", "Tools");

    CZUDPUserToolsManager reloaded(100, 110);
    reloaded.AddTool()->m_strLabel = "default";
    CZUDPUserTool* pExtra = reloaded.AddTool();
    pExtra->m_strLabel = "extra";
    // AddTool gave this tool 101; setting 105 gives it an id that is not among the saved 100 to
    // 102. A partly applied load would then show in the ids as well as in the labels.
    pExtra->m_uiCmdId = 105;
    auto labels = [&reloaded] {
        std::vector<std::string> texts;
        for (POSITION pos = reloaded.GetUserTools().GetHeadPosition(); pos != nullptr;)
            texts.push_back(static_cast<CZUDPUserTool*>(reloaded.GetUserTools().GetNext(pos))->m_strLabel.GetString());
        return texts;
    };

    std::vector<trovtest::DamagedValue> rows = trovtest::CutsOf(good);
    // Overwrites the leading count word, so the value claims 65534 tools but holds three. MFC
    // keeps 0xFFFF as the mark for a longer count, which makes 0xFFFE the largest that fits in the
    // word.
    rows.push_back({"a count beyond the value", trovtest::WithWordAt(good, 0, 0xFFFE)});
    // The changed name has the same length as the real one, so the failure comes from looking up
    // the class and not from shifted bytes.
    rows.push_back({"an unknown class", trovtest::WithClassName(good, "CZUDPUserTool", "CZUDPUserTooX")});
    rows.push_back({"a class that is no tool", trovtest::WithClassName(good, "CZUDPUserTool", "CZUDPToolbarButton")});
    rows.push_back({"a label's length past the end", trovtest::WithTextLengthPastEnd(good, "three")});
    // One damaged load first: what the first failure makes once is not
    // counted below.
    WriteRaw("Tools", REG_BINARY, rows.back().bytes);
    EXPECT_FALSE(reloaded.LoadState(Profile()));
    for (const trovtest::DamagedValue& row : rows) {
        SCOPED_TRACE(row.what);
        WriteRaw("Tools", REG_BINARY, row.bytes);
        // Counted after the value is written and compared right after the load, before Ids and
        // labels allocate anything, so a difference can come only from the load.
        const long nBlocks = trovtest::LiveHeapBlocks();
        EXPECT_FALSE(reloaded.LoadState(Profile()));
        EXPECT_EQ(nBlocks, trovtest::LiveHeapBlocks()) << "no tool read stays";
        EXPECT_EQ(std::vector<UINT>({100, 105}), Ids(reloaded));
        EXPECT_EQ((std::vector<std::string>{"default", "extra"}), labels());
    }
    // The same manager still takes the intact value after all the failures, and its tools 100 and
    // 105 give way to the saved three.
    WriteRaw("Tools", REG_BINARY, good);
    EXPECT_TRUE(reloaded.LoadState(Profile()));
    EXPECT_EQ(std::vector<UINT>({100, 101, 102}), Ids(reloaded));
}

TEST_F(ZUDPUserToolsStateTest, ToolsOutsideTheRangeOrRepeatedAreDropped)
{
    CZUDPUserToolsManager manager(100, 110);
    for (const char* label : {"one", "two", "three"})
        manager.AddTool()->m_strLabel = label;
    // Loads the saved tools only to get a second set whose ids can be changed and saved again.
    CZUDPUserToolsManager reloaded(100, 110);
    ASSERT_TRUE(manager.SaveState(Profile()));
    ASSERT_TRUE(reloaded.LoadState(Profile()));

    // Tools whose ids are outside the range or repeated are dropped.
    CZUDPUserToolsManager narrow(101, 102);
    ASSERT_TRUE(manager.SaveState(Profile()));
    // The ids in the list are now 100, 102, 102. Loading into the range 101 to 102 drops 100 as
    // outside and the second 102 as repeated, which leaves one tool. The load still answers TRUE,
    // because dropping tools is not a failure.
    reloaded.FindToolByCommand(101)->m_uiCmdId = 102;   // two tools with 102
    ASSERT_TRUE(reloaded.SaveState(Profile()));
    ASSERT_TRUE(narrow.LoadState(Profile()));
    EXPECT_EQ(std::vector<UINT>({102}), Ids(narrow));
}

} // namespace
