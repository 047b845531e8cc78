// The task pane's saved state: the "Settings" value byte for byte, what a
// load restores by the version that wrote it, page counts that differ, an
// active page out of range, damaged values (nothing changes), and the key
// that keeps index and id apart while the older joined key is still read.
#include "tests/common/ui/DamagedState.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "tests/ui/ribbon/TasksPaneTestFixture.h"
#include "ui/foundation/ZUDPWorkspace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using trovtest::SavedBytes;

// A workspace whose stored-state version the test chooses.
class CTasksPaneStateWorkspace : public CZUDPWorkspace {
public:
    void SetStoredVersion(int nMajor, int nMinor)
    {
        m_iSavedVersionMajor = nMajor;
        m_iSavedVersionMinor = nMinor;
    }
};

// The docking pane's own part of the stream: side, visibility, two
// rectangles and the floating flag.
const size_t kDockingPart = 2 * 4 + 9 * 4;

void PutInt(SavedBytes& bytes, int32_t n)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back((unsigned char)(uint32_t(n) >> (8 * i)));
}

void PutText(SavedBytes& bytes, const std::string& text)
{
    bytes.push_back((unsigned char)text.size());
    bytes.insert(bytes.end(), text.begin(), text.end());
}

class TasksPaneStateTest : public trovtest::TasksPaneFixture {
protected:
    void SetUp() override
    {
        keys.Begin();
        trovtest::TasksPaneFixture::SetUp();
        workspace.SetStoredVersion(11, 0);
        profile = keys.TestPath() + "\\";
    }
    void TearDown() override
    {
        trovtest::TasksPaneFixture::TearDown();
        keys.End();
    }
    // A pane with pages "Home", "Files", "Tools" (the first is the
    // caption's page, renamed).
    void MakeWithPages()
    {
        Make();
        pane->SetPageCaption(0, "Home");
        pane->AddPage("Files");
        pane->AddPage("Tools");
    }
    CString Key(const char* suffix) const { return keys.TestPath() + "\\ZUDPTasksPane-" + suffix; }
    SavedBytes Stored(const char* suffix = "4100") const
    {
        SavedBytes bytes;
        HKEY hKey = nullptr;
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, Key(suffix), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
            return bytes;
        DWORD size = 0, type = 0;
        if (::RegQueryValueExA(hKey, "Settings", nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
            bytes.resize(size);
            ::RegQueryValueExA(hKey, "Settings", nullptr, &type, bytes.data(), &size);
        }
        ::RegCloseKey(hKey);
        return bytes;
    }
    void Store(const SavedBytes& bytes, const char* suffix = "4100")
    {
        HKEY hKey = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, Key(suffix), 0, nullptr, 0, KEY_ALL_ACCESS,
                                                   nullptr, &hKey, nullptr));
        ::RegSetValueExA(hKey, "Settings", 0, REG_BINARY, bytes.data(), DWORD(bytes.size()));
        ::RegCloseKey(hKey);
    }
    // What a load may change, in one comparable line.
    std::string Snapshot() const
    {
        std::string s;
        for (int n : {pane->m_nVertMargin, pane->m_nHorzMargin, pane->m_nGroupVertOffset, pane->m_nGroupCaptionHeight,
                      pane->m_nGroupCaptionHorzOffset, pane->m_nGroupCaptionVertOffset, pane->m_nTasksHorzOffset,
                      pane->m_nTasksIconHorzOffset, pane->m_nTasksIconVertOffset})
            s += std::to_string(n) + ",";
        s += " page " + std::to_string(pane->GetActivePage()) + " names";
        for (int i = 0; i < pane->GetPageCount(); ++i)
            s += " " + std::string(pane->GetPage(i)->m_strName);
        s += " caption " + std::string(pane->GetCaption());
        s += " side " + std::to_string(pane->GetBarStyle() & CBRS_ALIGN_ANY);
        return s;
    }

    // The registry key of the test below the test company key.
    struct Keys : public trovtest::RegistryTestKey {
        void TestBody() override {}
        void Begin() { SetUp(); }
        void End() { TearDown(); }
        CString TestPath() const { return Path(); }
    } keys;
    CTasksPaneStateWorkspace workspace;
    CString profile;
};

TEST_F(TasksPaneStateTest, SettingsAreTheMetricsPageNamesAndCaptionByteForByte)
{
    MakeWithPages();
    pane->SetCaption("Assistant");
    const int values[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    int* fields[9] = {&pane->m_nVertMargin,        &pane->m_nHorzMargin,          &pane->m_nGroupVertOffset,
                      &pane->m_nGroupCaptionHeight, &pane->m_nGroupCaptionHorzOffset, &pane->m_nGroupCaptionVertOffset,
                      &pane->m_nTasksHorzOffset,   &pane->m_nTasksIconHorzOffset, &pane->m_nTasksIconVertOffset};
    for (int i = 0; i < 9; ++i)
        *fields[i] = values[i];
    pane->SetActivePage(2);
    ASSERT_TRUE(pane->SaveBarState(profile));

    const SavedBytes bytes = Stored();
    ASSERT_GT(bytes.size(), kDockingPart);
    SavedBytes expected;
    for (int v : values)
        PutInt(expected, v);
    PutInt(expected, 2);
    expected.push_back(3);  // the names' count
    expected.push_back(0);
    for (const char* name : {"Home", "Files", "Tools"})
        PutText(expected, name);
    PutText(expected, "Assistant");
    EXPECT_EQ(expected, SavedBytes(bytes.begin() + kDockingPart, bytes.end()));

    // Read back into a fresh pane with the same pages.
    pane->DestroyWindow();
    delete pane;
    pane = nullptr;
    MakeWithPages();
    const std::string before = Snapshot();
    ASSERT_TRUE(pane->LoadBarState(profile));
    EXPECT_EQ(2, pane->GetActivePage());
    EXPECT_EQ(9, pane->m_nTasksIconVertOffset);
    EXPECT_EQ(1, pane->m_nVertMargin);
    EXPECT_EQ(CString("Assistant"), pane->GetCaption());
    EXPECT_NE(before, Snapshot());
    // Saved again: the same bytes.
    ASSERT_TRUE(pane->SaveBarState(profile));
    const SavedBytes again = Stored();
    ASSERT_GT(again.size(), kDockingPart);
    EXPECT_EQ(expected, SavedBytes(again.begin() + kDockingPart, again.end()));
}

// Metrics, page and names need a version above 0x6020F, the caption one
// above 0x604FF; 0x70000 wrote neither; no stored version reads nothing.
TEST_F(TasksPaneStateTest, WhatALoadReadsFollowsTheVersionThatWroteIt)
{
    MakeWithPages();
    pane->m_nVertMargin = 33;
    pane->SetActivePage(1);
    pane->SetCaption("Saved caption");
    ASSERT_TRUE(pane->SaveBarState(profile));
    struct Case {
        int major, minor;
        bool pages, caption;
    } cases[] = {{6, 20, false, false}, {6, 21, true, false}, {6, 49, true, false}, {6, 50, true, true},
                 {7, 0, false, false},  {7, 1, true, true},    {-1, -1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor);
        pane->DestroyWindow();
        delete pane;
        pane = nullptr;
        MakeWithPages();
        pane->SetCaption("Fresh");
        workspace.SetStoredVersion(c.major, c.minor);
        pane->LoadBarState(profile);
        EXPECT_EQ(c.pages ? 33 : -1, pane->m_nVertMargin);
        EXPECT_EQ(c.pages ? 1 : 0, pane->GetActivePage());
        EXPECT_EQ(CString(c.caption ? "Saved caption" : "Fresh"), pane->GetCaption());
    }
}

TEST_F(TasksPaneStateTest, OtherPageCountsKeepTheNamesAndIndexesOutOfRangeBecomePageZero)
{
    MakeWithPages();
    pane->SetPageCaption(1, "Stored files");
    pane->SetActivePage(1);
    ASSERT_TRUE(pane->SaveBarState(profile));
    const SavedBytes good = Stored();

    // Two pages now: the names stay, page 1 is restored.
    pane->DestroyWindow();
    delete pane;
    pane = nullptr;
    Make();
    pane->SetPageCaption(0, "Home");
    pane->AddPage("Files");
    ASSERT_TRUE(pane->LoadBarState(profile));
    EXPECT_EQ(1, pane->GetActivePage());
    EXPECT_EQ(CString("Files"), pane->GetPage(1)->m_strName);

    // A stored page past the pages (or below 0) becomes page 0.
    for (int stored : {7, -3, 2}) {
        pane->SetActivePage(1);
        Store(trovtest::WithInt32At(good, kDockingPart + 9 * 4, stored));
        ASSERT_TRUE(pane->LoadBarState(profile));
        EXPECT_EQ(0, pane->GetActivePage()) << stored;
    }
}

// A damaged value changes nothing: cut short anywhere, the names' count
// made huge (refused by the string array against the bytes left), a name's
// length past the end.
TEST_F(TasksPaneStateTest, DamagedSettingsChangeNothing)
{
    MakeWithPages();
    pane->m_nHorzMargin = 21;
    pane->SetCaption("Saved");
    pane->SetActivePage(2);
    ASSERT_TRUE(pane->SaveBarState(profile));
    const SavedBytes good = Stored();
    const size_t countAt = kDockingPart + 10 * 4;

    std::vector<trovtest::DamagedValue> table = trovtest::CutsOf(good);
    table.push_back({"huge name count", [&] {
                         SavedBytes b = trovtest::WithWordAt(good, countAt, 0xFFFF);
                         b.insert(b.begin() + std::ptrdiff_t(countAt + 2), {0xFF, 0xFF, 0xFF, 0x7F});
                         return b;
                     }()});
    table.push_back({"name count past the end", trovtest::WithWordAt(good, countAt, 40)});
    table.push_back({"a metric below -1", trovtest::WithInt32At(good, kDockingPart + 4, -2)});
    table.push_back({"a metric past any pane", trovtest::WithInt32At(good, kDockingPart + 8 * 4, 0x7FFFFFF0)});
    table.push_back({"name past the end", trovtest::WithTextLengthPastEnd(good, "Files")});
    table.push_back({"caption past the end", trovtest::WithTextLengthPastEnd(good, "Saved")});

    pane->DestroyWindow();
    delete pane;
    pane = nullptr;
    MakeWithPages();
    pane->SetActivePage(1);
    pane->SetCaption("Mine");
    const std::string before = Snapshot();
    for (const auto& damaged : table) {
        Store(damaged.bytes);
        pane->LoadBarState(profile);
        EXPECT_EQ(before, Snapshot()) << damaged.what;
    }
}

// Index and id are kept apart in the key ("-1-23" and "-12-3" differ); a
// key of the older joined form is read while no key of the new form exists.
TEST_F(TasksPaneStateTest, IndexAndIdAreKeptApartAndTheJoinedKeyIsStillRead)
{
    MakeWithPages();
    pane->m_nVertMargin = 1;
    ASSERT_TRUE(pane->SaveBarState(profile, 1, 0x23));
    pane->m_nVertMargin = 12;
    ASSERT_TRUE(pane->SaveBarState(profile, 12, 0x3));
    const SavedBytes first = Stored("1-23");
    const SavedBytes second = Stored("12-3");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(Stored("123").empty());
    ASSERT_TRUE(pane->LoadBarState(profile, 1, 0x23));
    EXPECT_EQ(1, pane->m_nVertMargin);

    // Only the joined key: it is read.
    Store(trovtest::WithInt32At(first, kDockingPart, 77), "57");
    EXPECT_TRUE(Stored("5-7").empty());
    pane->LoadBarState(profile, 5, 0x7);
    EXPECT_EQ(77, pane->m_nVertMargin);
    // The unindexed key is unchanged.
    pane->m_nVertMargin = 4;
    ASSERT_TRUE(pane->SaveBarState(profile));
    EXPECT_FALSE(Stored("4100").empty());
}

} // namespace
