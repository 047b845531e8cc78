// What makes a shorter sequence of a round trip "fail the same way" as the
// seed it was cut from (tests/common/SeededSequence.h): the first finding
// of the seed's failure, found among the lines of the shorter one's.  Each
// sequence tried plays in a registry key of its own (the test's key of its
// process, and a case number), so the lines of two cases name other keys
// for the same value; the finding leaves the case's key out.
#include "tests/common/SeededSequence.h"

#include <gtest/gtest.h>

#include <string>

TEST(RoundTripFindingTest, TwoCasesFailTheSameWayWhenTheyPartAtTheSameThingWhateverKeyTheyPlayedIn)
{
    const std::string test = "TROVconf Tests\\DockingRoundTripTest.SeedsComeBackExactly (process 264)";
    const std::string seedKey = test + "\\1", triedKey = test + "\\17";
    const std::string otherProcess = "TROVconf Tests\\DockingRoundTripTest.SeedsComeBackExactly (process 3120)\\2";
    // The saved bytes at a value of a case's key, as the round trips word them.
    auto savedBytes = [](const std::string& key, const std::string& value, const std::string& bytes) {
        return "\n  the second and the third close saved other bytes: Software\\" + key +
               "\\restarted\\Scripted loop\\ZUDWorkspace\\" + value + ": 16 then 16 bytes, from byte 12: " + bytes;
    };
    const std::string recentDocked = "ZUDPControlBar-29705\\RectRecentDocked";
    const struct Row {
        const char* what;
        std::string seedFailure;  // played in seedKey
        std::string key;          // the key the other case played in
        std::string failure;      // its failure
        bool bSame;
    } rows[] = {
        {"the same value's bytes, other bytes, another case", savedBytes(seedKey, recentDocked, "84 01 00 00 then 06 02"),
         triedKey, savedBytes(triedKey, recentDocked, "18 02 00 00 then 84 01"), true},
        {"the same value, a case of another process", savedBytes(seedKey, recentDocked, "84 01 00 00 then 06 02"),
         otherProcess, savedBytes(otherProcess, recentDocked, "84 01 00 00 then 06 02"), true},
        {"the same value after a line of another finding",
         savedBytes(seedKey, recentDocked, "84 01 00 00 then 06 02"), triedKey,
         "\n  the next start shows, of what the close left: pane Tab C, rectangle: (3, 49, 237, 244) then (0, 26, 240, "
         "673)" +
             savedBytes(triedKey, recentDocked, "84 01 00 00 then 06 02"),
         true},
        {"another pane's value", savedBytes(seedKey, recentDocked, "84 01 00 00 then 06 02"), triedKey,
         savedBytes(triedKey, "ZUDPControlBar-29706\\RectRecentDocked", "84 01 00 00 then 06 02"), false},
        {"another value of the same pane", savedBytes(seedKey, recentDocked, "84 01 00 00 then 06 02"), triedKey,
         savedBytes(triedKey, "ZUDPControlBar-29705\\RecentTabHostPane", "84 01 00 00 then 06 02"), false},
        {"the same value below the key of the same run, not the restarted one",
         savedBytes(seedKey, recentDocked, "84 01 00 00 then 06 02"), triedKey,
         "\n  the second and the third close saved other bytes: Software\\" + triedKey +
             "\\same run\\Scripted loop\\ZUDWorkspace\\" + recentDocked + ": 16 then 16 bytes, from byte 12: 84",
         false},
        {"another count of saved values", "\n  the second and the third close saved other values: 12 then 13 values",
         triedKey, "\n  the second and the third close saved other values: 9 then 8 values", true},
        {"the same rectangle, other values",
         "\n  the next start shows, of what the close left: pane Tab B, group: group 1 then group 2", triedKey,
         "\n  the next start shows, of what the close left: pane Tab B, group: group 2 then group 3", true},
        {"another pane's rectangle",
         "\n  the start after shows, of what the close left: pane Hide, rectangle: (0, 1, 2, 3) then (0, 1, 2, 4)",
         triedKey,
         "\n  the start after shows, of what the close left: pane Left, rectangle: (0, 1, 2, 3) then (0, 1, 2, 4)",
         false},
        {"a check of another step", "\n  step 3 (Tab D closed by its caption's close button): the bars menu does not "
                                    "list Hide",
         triedKey, "\n  step 1 (Tab D closed by its caption's close button): the bars menu does not list Hide", true},
        {"nothing failed", savedBytes(seedKey, recentDocked, "84 01 00 00 then 06 02"), triedKey, "", false},
    };
    for (const Row& row : rows) {
        const std::string finding = trovtest::FirstFinding(row.seedFailure, seedKey);
        EXPECT_EQ(row.bSame, trovtest::HasFinding(row.failure, finding, row.key))
            << row.what << ": the seed's finding \"" << finding << "\"" << (row.bSame ? " not" : "")
            << " found in:" << row.failure;
    }
}
