// The command manager: which image a command has (standard or user, never
// both), what menus show for it, and the menu settings in the registry,
// byte for byte.
#include "tests/common/ui/DamagedState.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/commandbars/ZUDPCommandManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes each word low byte first, so Words({0x1234}) gives 34 12. The tests start a registry
// value with its 16-bit count this way and append the 32-bit fields after it.
std::vector<BYTE> Words(std::initializer_list<WORD> words)
{
    std::vector<BYTE> bytes;
    for (WORD w : words) {
        bytes.push_back(BYTE(w));
        bytes.push_back(BYTE(w >> 8));
    }
    return bytes;
}

// Appends to what is already there, low byte first: 0x10005 adds 05 00 01 00.
void AppendDword(std::vector<BYTE>& bytes, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(BYTE(value >> (8 * i)));
}

} // namespace

TEST(CommandManagerTest, AssignmentsKeepOneImagePerCommand)
{
    CZUDPCommandManager manager;
    // The steps share one manager and build on each other: 100 refuses user image 7 only because
    // the first step gave it standard image 3. In the last two columns -1 means no image of that
    // kind.
    struct Step {
        const char* what;
        UINT command;
        int image;
        BOOL user;
        int standardAfter;
        int userAfter;
    } steps[] = {
        {"standard image", 100, 3, FALSE, 3, -1},
        {"a user image for a command with a standard one is refused", 100, 7, TRUE, 3, -1},
        {"standard image again: replaced", 100, 4, FALSE, 4, -1},
        {"user image", 200, 1, TRUE, -1, 1},
        {"a standard image for a command with a user one is refused", 200, 9, FALSE, -1, 1},
        {"user image again: replaced", 200, 2, TRUE, -1, 2},
        {"command 0 gets none", 0, 5, FALSE, -1, -1},
        {"command -1 gets none", (UINT)-1, 5, TRUE, -1, -1},
    };
    for (const Step& step : steps) {
        manager.AssignCommandImage(step.command, step.image, step.user);
        // Both kinds are looked up after each step, so a refused assignment must leave the old
        // image in place and add none of the other kind.
        EXPECT_EQ(step.standardAfter, manager.LookupCommandImage(step.command, FALSE)) << step.what;
        EXPECT_EQ(step.userAfter, manager.LookupCommandImage(step.command, TRUE)) << step.what;
    }
    manager.ClearUserCommandImage(200);
    EXPECT_EQ(-1, manager.LookupCommandImage(200, TRUE));
    // Standard image 9 was refused for 200 while it had a user image; with that cleared, 8 is
    // taken.
    manager.AssignCommandImage(200, 8, FALSE);
    EXPECT_EQ(8, manager.LookupCommandImage(200, FALSE)) << "free for a standard image now";
    manager.ResetAllImages();
    EXPECT_EQ(-1, manager.LookupCommandImage(100, FALSE));
    EXPECT_EQ(-1, manager.LookupCommandImage(200, FALSE));

    // The global lookup asks the one manager of the process.
    EXPECT_EQ(&g_commandManager, GetCommandManager());
    g_commandManager.AssignCommandImage(31001, 6, FALSE);
    EXPECT_EQ(6, FindCommandImage(31001, FALSE));
    // This manager outlives the test, so the image given to 31001 is removed again.
    g_commandManager.ResetAllImages();
}

TEST(CommandManagerTest, MenuImagesOnAndOff)
{
    CZUDPCommandManager manager;
    manager.SetMenuItemImage(10, TRUE, 4);
    EXPECT_EQ(4, manager.GetMenuUserImage(10));
    EXPECT_FALSE(manager.IsMenuItemWithoutImage(10));

    // Off twice: one entry, and no menu user image.
    manager.SetMenuItemImage(10, FALSE);
    manager.SetMenuItemImage(10, FALSE);
    EXPECT_TRUE(manager.IsMenuItemWithoutImage(10));
    EXPECT_EQ(1u, manager.GetCommandsWithoutImages().size());
    EXPECT_EQ(-1, manager.GetMenuUserImage(10));

    // On with a negative index: shown, without a user image of its own.
    manager.SetMenuItemImage(10, TRUE, 2);
    // Index 2 is set first so that -1 has a user image to remove; without it the last check would
    // hold anyway.
    manager.SetMenuItemImage(10, TRUE, -1);
    EXPECT_FALSE(manager.IsMenuItemWithoutImage(10));
    EXPECT_EQ(-1, manager.GetMenuUserImage(10));
}

namespace {

class CommandManagerRegistryTest : public trovtest::RegistryTestKey {
protected:
    void SetUp() override
    {
        RegistryTestKey::SetUp();
        // Load and save take this path with its closing backslash, while ReadRaw and WriteRaw take
        // just the name of the key below it.
        m_profile = Path() + "\\";
    }
    CString m_profile;
};

} // namespace

// "CommandsWithoutImages": a 16-bit count and the ids; "MenuUserImages": the
// count and (id, index) pairs; both REG_BINARY below "ZUDCommandManager".
TEST_F(CommandManagerRegistryTest, SaveWritesBothValuesByteForByte)
{
    CZUDPCommandManager manager;
    manager.SetMenuItemImage(0x1234, FALSE);
    // An id above 16 bits: cut to a WORD it would be stored as 5.
    manager.SetMenuItemImage(0x10005, FALSE);
    manager.SetMenuItemImage(7, TRUE, 3);
    ASSERT_TRUE(manager.SaveToRegistry(m_profile));
    DWORD type = 0;
    // The whole value is 02 00, 34 12 00 00, 05 00 01 00: the ids follow in the order they were
    // switched off.
    std::vector<BYTE> expected = Words({2});
    AppendDword(expected, 0x1234);
    AppendDword(expected, 0x10005);
    EXPECT_EQ(expected, ReadRaw("ZUDCommandManager", "CommandsWithoutImages", &type));
    EXPECT_EQ(DWORD(REG_BINARY), type);
    expected = Words({1});
    AppendDword(expected, 7);
    AppendDword(expected, 3);
    EXPECT_EQ(expected, ReadRaw("ZUDCommandManager", "MenuUserImages", &type));

    // A registry key name holds at most 255 characters, so a key of 300 cannot be made and the
    // save has to report it.
    EXPECT_FALSE(manager.SaveToRegistry(m_profile + CString('k', 300) + "\\"));
}

// 70,000 commands take the long count form (0xFFFF, then 32 bits): the
// stored list loads in its order with every menu user image, and saves
// back to the same bytes.
TEST_F(CommandManagerRegistryTest, ARoundTripOfSeventyThousandCommands)
{
    const DWORD nCommands = 70000;
    std::vector<BYTE> list = Words({0xFFFF});
    AppendDword(list, nCommands);
    // The ids run down from 140000 to 70001, so a load that sorted them would fail the position
    // check below.
    for (DWORD i = 0; i < nCommands; ++i)
        AppendDword(list, nCommands * 2 - i);
    // 300 pairs fit the short count: 2 + 300 * 8 = 2402 bytes.
    std::vector<BYTE> map = Words({300});
    for (DWORD i = 1; i <= 300; ++i) {
        AppendDword(map, 500000 + i);
        AppendDword(map, i);
    }
    WriteRaw("ZUDCommandManager", "CommandsWithoutImages", REG_BINARY, list);
    WriteRaw("ZUDCommandManager", "MenuUserImages", REG_BINARY, map);

    CZUDPCommandManager manager;
    ASSERT_TRUE(manager.LoadFromRegistry(m_profile));
    // Asserted before the loop, which indexes the list up to this size.
    ASSERT_EQ(size_t(nCommands), manager.GetCommandsWithoutImages().size());
    for (DWORD i = 0; i < nCommands; ++i)
        ASSERT_EQ(nCommands * 2 - i, manager.GetCommandsWithoutImages()[i]) << "position " << i;
    for (DWORD i = 1; i <= 300; ++i)
        ASSERT_EQ(int(i), manager.GetMenuUserImage(500000 + i));

    ::RegDeleteTreeA(HKEY_CURRENT_USER, Path());
    // The key was deleted just before, so the bytes read next can come only from this save.
    ASSERT_TRUE(manager.SaveToRegistry(m_profile));
    EXPECT_EQ(list, ReadRaw("ZUDCommandManager", "CommandsWithoutImages"));
    // Only the size is compared, which leaves the order of the pairs open; the reload below checks
    // each pair instead.
    EXPECT_EQ(map.size(), ReadRaw("ZUDCommandManager", "MenuUserImages").size());
    CZUDPCommandManager reloaded;
    ASSERT_TRUE(reloaded.LoadFromRegistry(m_profile));
    for (DWORD i = 1; i <= 300; ++i)
        ASSERT_EQ(int(i), reloaded.GetMenuUserImage(500000 + i));
}

// A load changes nothing unless both values are read whole: a missing key,
// a missing value, counts beyond the bytes, short values.
TEST_F(CommandManagerRegistryTest, ADamagedOrMissingStateChangesNothing)
{
    CZUDPCommandManager manager;
    // Commands 42 and 43 are the state that must survive each failed load; 77 and 78 occur only in
    // the stored data and must not appear.
    manager.SetMenuItemImage(42, FALSE);
    manager.SetMenuItemImage(43, TRUE, 5);
    EXPECT_FALSE(manager.LoadFromRegistry(m_profile));

    std::vector<BYTE> goodList = Words({1});
    AppendDword(goodList, 77);
    std::vector<BYTE> goodMap = Words({1});
    AppendDword(goodMap, 78);
    AppendDword(goodMap, 9);
    std::vector<BYTE> hugeCount = Words({0xFFFF});
    // At four bytes an id this count needs 2^32 bytes, which wraps to 0 in 32-bit arithmetic, so a
    // size check done that way would let it through.
    AppendDword(hugeCount, 0x40000000);
    AppendDword(hugeCount, 77);
    struct Row {
        std::string name;
        std::vector<BYTE> list;
        std::vector<BYTE> map;
        // False leaves the value out altogether, which is a different case from writing an empty
        // one.
        bool writeMap;
    };
    // Words({3, 77, 0}) promises three ids and holds one, 77 as two words; Words({1, 78, 0}) ends
    // after the id, before its image index.
    std::vector<Row> rows = {
        {"no menu user images", goodList, {}, false},
        {"a list count beyond its bytes", Words({3, 77, 0}), goodMap, true},
        {"a huge long count", hugeCount, goodMap, true},
        {"a cut map entry", goodList, Words({1, 78, 0}), true},
        {"an empty list value", {}, goodMap, true},
    };
    // One value is cut while the other stays good, so a refusal can only come from the cut one.
    for (const trovtest::DamagedValue& cut : trovtest::CutsOf(goodList))
        rows.push_back({"the list " + cut.what, cut.bytes, goodMap, true});
    for (const trovtest::DamagedValue& cut : trovtest::CutsOf(goodMap))
        rows.push_back({"the images " + cut.what, goodList, cut.bytes, true});
    for (const Row& row : rows) {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, Path());
        WriteRaw("ZUDCommandManager", "CommandsWithoutImages", REG_BINARY, row.list);
        if (row.writeMap)
            WriteRaw("ZUDCommandManager", "MenuUserImages", REG_BINARY, row.map);
        EXPECT_FALSE(manager.LoadFromRegistry(m_profile)) << row.name;
        EXPECT_TRUE(manager.IsMenuItemWithoutImage(42)) << row.name;
        // Rows with a good list and bad images catch a load that applies the list before it has
        // read the images.
        EXPECT_FALSE(manager.IsMenuItemWithoutImage(77)) << row.name;
        EXPECT_EQ(1u, manager.GetCommandsWithoutImages().size()) << row.name;
        EXPECT_EQ(5, manager.GetMenuUserImage(43)) << row.name;
        // The reverse case: good images must not be added when the list is bad.
        EXPECT_EQ(-1, manager.GetMenuUserImage(78)) << row.name;
    }

    // Both sound: the list is replaced (a command stored twice counts
    // once), the menu user images are added.
    goodList = Words({3});
    // The stored count is 3 although only two ids differ; 77 keeps its first position, giving 77,
    // 80.
    for (DWORD id : {77u, 80u, 77u})
        AppendDword(goodList, id);
    WriteRaw("ZUDCommandManager", "CommandsWithoutImages", REG_BINARY, goodList);
    WriteRaw("ZUDCommandManager", "MenuUserImages", REG_BINARY, goodMap);
    ASSERT_TRUE(manager.LoadFromRegistry(m_profile));
    EXPECT_FALSE(manager.IsMenuItemWithoutImage(42));
    EXPECT_EQ(std::vector<UINT>({77, 80}), manager.GetCommandsWithoutImages());
    // One call must be enough to switch 77 back on, which a second stored entry left in the list
    // would prevent.
    manager.SetMenuItemImage(77, TRUE);
    EXPECT_FALSE(manager.IsMenuItemWithoutImage(77));
    // Image 5 was set before the load and stays beside the loaded 9.
    EXPECT_EQ(5, manager.GetMenuUserImage(43));
    EXPECT_EQ(9, manager.GetMenuUserImage(78));
}
