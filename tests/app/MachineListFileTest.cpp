// machines.xml: safe rewriting, damaged files kept aside.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/MachineListFile.h"
#include "app/MachineMap.h"
#include "support/GXml.h"
#include "tests/common/TempDir.h"

namespace {

void AddSaved(CMachineMap& map, uint32_t address, const char* host)
{
    CMachine* m = new CMachine(CIpAddress(address), 1);
    m->m_hostName = host;
    map.SetMachine(CIpAddress(address), m);
}

bool Exists(const std::string& path) { return !trovtest::TempDir::Read(path).empty(); }

} // namespace

TEST(MachineListFile, SavedListReadsBack)
{
    trovtest::TempDir dir;
    std::string path = dir.File("machines.xml");
    CMachineMap map;
    AddSaved(map, 0x0A000001, "one");
    AddSaved(map, 0x0A000002, "two");
    map.SetMachine(CIpAddress(3), new CMachine(CIpAddress(3), 0)); // not saved
    CMachineListFile file(path.c_str());
    CString error;
    ASSERT_TRUE(file.Save(map, &error)) << (const char*)error;
    EXPECT_FALSE(Exists(path + ".tmp"));
    std::string text = trovtest::TempDir::Read(path);
    // Written as the document writer makes it, byte for byte.
    EXPECT_EQ(0u, text.find("<MACHINES>\r\n <MACHINE>\r\n")) << text;

    CMachineMap back;
    CString message;
    EXPECT_EQ(CMachineListFile::kLoaded, CMachineListFile(path.c_str()).Load(back, &message));
    EXPECT_TRUE(message.IsEmpty());
    EXPECT_EQ(2, back.GetCount());
    EXPECT_STREQ("two", back.Find(CIpAddress(0x0A000002))->m_hostName);
}

TEST(MachineListFile, MissingOrBlankFileGivesAnEmptyListQuietly)
{
    trovtest::TempDir dir;
    CMachineMap map;
    CString message;
    EXPECT_EQ(CMachineListFile::kMissing, CMachineListFile(dir.File("machines.xml").c_str()).Load(map, &message));
    dir.Write("machines.xml", "  \n");
    EXPECT_EQ(CMachineListFile::kLoaded, CMachineListFile(dir.File("machines.xml").c_str()).Load(map, &message));
    EXPECT_TRUE(message.IsEmpty());
    EXPECT_EQ(0, map.GetCount());
}

TEST(MachineListFile, AListSavedWithAByteOrderMarkIsReadAndTheMarkAloneIsEmpty)
{
    const std::string kMark = "\xEF\xBB\xBF";
    for (bool machines : {true, false}) {
        SCOPED_TRACE(machines ? "mark and machines" : "the mark alone");
        trovtest::TempDir dir;
        std::string text = machines ? kMark + "<MACHINES>\r\n <MACHINE><HOSTNAME>edited</HOSTNAME>"
                                              "<KEY>10.0.0.1</KEY></MACHINE>\r\n</MACHINES>\r\n"
                                    : kMark;
        std::string path = dir.Write("machines.xml", text);
        CMachineListFile file(path.c_str());
        CMachineMap map;
        CString message;
        EXPECT_EQ(CMachineListFile::kLoaded, file.Load(map, &message)) << (const char*)message;
        EXPECT_TRUE(message.IsEmpty()) << (const char*)message;
        EXPECT_EQ(machines ? 1 : 0, (int)map.GetCount());
        if (machines) {
            ASSERT_TRUE(map.Find(CIpAddress(0x0A000001)));
            EXPECT_STREQ("edited", map.Find(CIpAddress(0x0A000001))->m_hostName);
        }
        EXPECT_FALSE(Exists(path + ".bad"));
        EXPECT_EQ(text, trovtest::TempDir::Read(path)); // not rewritten until it changes
        map.DeleteAll();
    }
}

TEST(MachineListFile, DamagedFileIsKeptAsideAndReportedOnce)
{
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"truncated", "<MACHINES><MACHINE><HOSTNAME>one</HOSTNAME><KEY>10.0.0.1</KEY></MACHINE><MACH"},
        {"foreign root", "<SETTINGS><A>1</A></SETTINGS>"},
        {"not XML", "\x01\x02 binary"},
    };
    for (const Case& c : cases) {
        trovtest::TempDir dir;
        std::string path = dir.Write("machines.xml", c.text);
        CMachineListFile file(path.c_str());
        CMachineMap map;
        CString message;
        EXPECT_EQ(CMachineListFile::kDamaged, file.Load(map, &message)) << c.name;
        EXPECT_EQ(0, map.GetCount());
        EXPECT_NE(-1, message.Find("machines.xml.bad")) << (const char*)message;
        EXPECT_EQ(c.text, trovtest::TempDir::Read(path + ".bad")) << c.name;
        // The next change writes a fresh list; the damaged one stays aside.
        AddSaved(map, 0x0A000005, "new");
        CString error;
        EXPECT_TRUE(file.Save(map, &error));
        EXPECT_EQ(c.text, trovtest::TempDir::Read(path + ".bad"));
        // The next start reads the new list without a message.
        CMachineMap next;
        CString again;
        EXPECT_EQ(CMachineListFile::kLoaded, CMachineListFile(path.c_str()).Load(next, &again));
        EXPECT_TRUE(again.IsEmpty());
        EXPECT_EQ(1, next.GetCount());
    }
}

TEST(MachineListFile, SecondDamagedFileDoesNotOverwriteTheFirstSetAside)
{
    trovtest::TempDir dir;
    dir.Write("machines.xml.bad", "first");
    std::string path = dir.Write("machines.xml", "<broken");
    CMachineMap map;
    CString message;
    CMachineListFile file(path.c_str());
    EXPECT_EQ(CMachineListFile::kDamaged, file.Load(map, &message));
    EXPECT_EQ("first", trovtest::TempDir::Read(path + ".bad"));
    EXPECT_EQ("<broken", trovtest::TempDir::Read(path + ".bad2"));
}

TEST(MachineListFile, MachinesThatCannotBeTakenAreKeptInTheSetAsideOriginalAndCounted)
{
    const char* good = "<MACHINE><HOSTNAME>good</HOSTNAME><KEY>10.0.0.1</KEY></MACHINE>";
    struct Case {
        const char* what;
        std::string machines; // inside MACHINES, after the good machine
        int taken;
        const char* reason; // part of the message
    } cases[] = {
        {"no address", "<MACHINE><HOSTNAME>lost</HOSTNAME></MACHINE>", 1, "1 without an address"},
        {"same key twice", "<MACHINE><HOSTNAME>twin</HOSTNAME><KEY>10.0.0.1</KEY></MACHINE>", 1,
         "1 with the address of a later machine"},
        {"key that does not scan, interface address of another",
         "<MACHINE><KEY>x</KEY><IF1><IP>10.0.0.1</IP></IF1></MACHINE>", 1, "1 with the address of a later machine"},
        {"both", "<MACHINE/><MACHINE><KEY>10.0.0.1</KEY></MACHINE><MACHINE><KEY>10.0.0.2</KEY></MACHINE>", 2,
         "2 machine(s) that could not be taken (1 without an address; 1 with the address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trovtest::TempDir dir;
        std::string text = std::string("<MACHINES>") + good + c.machines + "</MACHINES>";
        std::string path = dir.Write("machines.xml", text);
        CMachineMap map;
        CString message;
        EXPECT_EQ(CMachineListFile::kPartial, CMachineListFile(path.c_str()).Load(map, &message));
        EXPECT_EQ(c.taken, map.GetCount());
        EXPECT_NE(-1, message.Find(c.reason)) << (const char*)message;
        EXPECT_NE(-1, message.Find("machines.xml.bad")) << (const char*)message;
        EXPECT_EQ(text, trovtest::TempDir::Read(path + ".bad"));
        CMachineMap again;
        EXPECT_EQ(CMachineListFile::kLoaded, CMachineListFile(path.c_str()).Load(again, &message));
        EXPECT_EQ(c.taken, again.GetCount());
    }
}

TEST(MachineListFile, TheRecordOfAnExpandedIncludeIsNoMachine)
{
    trovtest::TempDir dir;
    dir.Write("more.xml", "<MACHINE><KEY>10.0.0.2</KEY></MACHINE>");
    std::string path = dir.Write("machines.xml", "<MACHINES><MACHINE><KEY>10.0.0.1</KEY></MACHINE>"
                                                 "<INCLUDEXMLFILE>more.xml</INCLUDEXMLFILE></MACHINES>");
    CMachineMap map;
    CString message;
    EXPECT_EQ(CMachineListFile::kLoaded, CMachineListFile(path.c_str()).Load(map, &message))
        << (const char*)message;
    EXPECT_EQ(2, map.GetCount());
    EXPECT_FALSE(Exists(path + ".bad"));
}

TEST(MachineListFile, FailedWriteIsReportedAndLeavesTheOldFile)
{
    trovtest::TempDir dir;
    std::string path = dir.Write("machines.xml", "<MACHINES/>");
    // The temporary file cannot be made: a folder holds its name.
    ASSERT_TRUE(std::filesystem::create_directory(path + ".tmp"));
    CMachineMap map;
    AddSaved(map, 1, "x");
    CString error;
    EXPECT_FALSE(CMachineListFile(path.c_str()).Save(map, &error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ("<MACHINES/>", trovtest::TempDir::Read(path));

    // A file in a folder that does not exist.
    EXPECT_FALSE(CMachineListFile(dir.File("no/such/machines.xml").c_str()).Save(map, &error));
}

TEST(MachineListFile, ImportedListsAreReadWithoutFollowingIncludes)
{
    trovtest::TempDir dir;
    dir.Write("secret.xml", "<MACHINE><HOSTNAME>secret</HOSTNAME><KEY>10.9.9.9</KEY></MACHINE>");
    std::string path = dir.Write("export.tvl", "<MACHINES><MACHINE><HOSTNAME>a</HOSTNAME><KEY>10.0.0.1</KEY></MACHINE>"
                                               "<INCLUDEXMLFILE>secret.xml</INCLUDEXMLFILE></MACHINES>");
    CMachineMap map;
    CString error;
    int skipped = -1;
    EXPECT_EQ(kXmlOk, CMachineListFile::ReadFile(path.c_str(), map, &error, &skipped));
    EXPECT_EQ(nullptr, map.Find(CIpAddress(0x0A090909)));
    ASSERT_NE(nullptr, map.Find(CIpAddress(0x0A000001)));
    EXPECT_EQ(1, map.Find(CIpAddress(0x0A000001))->m_inList);
    EXPECT_EQ(1, skipped); // the include element itself has no address

    // Two machines of one address in one list: the earlier is not taken.
    std::string twice = dir.Write("twice.tvl", "<MACHINES><MACHINE><KEY>10.0.0.7</KEY></MACHINE>"
                                               "<MACHINE><KEY>10.0.0.7</KEY></MACHINE></MACHINES>");
    CMachineMap twins;
    EXPECT_EQ(kXmlOk, CMachineListFile::ReadFile(twice.c_str(), twins, &error, &skipped));
    EXPECT_EQ(1, twins.GetCount());
    EXPECT_EQ(1, skipped);

    std::string bad = dir.Write("bad.tvl", "<SETTINGS/>");
    EXPECT_EQ(kXmlMalformed, CMachineListFile::ReadFile(bad.c_str(), map, &error, &skipped));
    EXPECT_NE(-1, error.Find("Expecting MACHINES")) << (const char*)error;

    // An export written and read back.
    std::string out = dir.File("out.tvl");
    ASSERT_TRUE(CMachineListFile::WriteFile(out.c_str(), map, &error));
    CMachineMap back;
    EXPECT_EQ(kXmlOk, CMachineListFile::ReadFile(out.c_str(), back, &error, &skipped));
    EXPECT_EQ(map.GetCount(), back.GetCount());
}

TEST(MachineListFile, LongFieldsAndCommentsSurviveSaveLoadAndExport)
{
    // Far beyond the text store's block: such texts once came back empty
    // while the save reported success.
    std::string host(200000, 'h');
    std::string comment(3 << 20, 'c');
    comment[10] = '&';
    comment[20] = '<';
    trovtest::TempDir dir;
    std::string path = dir.File("machines.xml");
    CMachineMap map;
    AddSaved(map, 0x0A000001, host.c_str());
    map.Find(CIpAddress(0x0A000001))->m_comment = comment.c_str();
    AddSaved(map, 0x0A000002, "short");
    CString error;
    ASSERT_TRUE(CMachineListFile(path.c_str()).Save(map, &error)) << (const char*)error;

    CMachineMap back;
    CString message;
    ASSERT_EQ(CMachineListFile::kLoaded, CMachineListFile(path.c_str()).Load(back, &message)) << (const char*)message;
    const CMachine* machine = back.Find(CIpAddress(0x0A000001));
    ASSERT_NE(nullptr, machine);
    EXPECT_TRUE(host == (const char*)machine->m_hostName);
    EXPECT_TRUE(comment == (const char*)machine->m_comment);

    // The same through an export and its import.
    std::string exported = dir.File("list.tvl");
    ASSERT_TRUE(CMachineListFile::WriteFile(exported.c_str(), back, &error)) << (const char*)error;
    CMachineMap imported;
    int skipped = -1;
    ASSERT_EQ(kXmlOk, CMachineListFile::ReadFile(exported.c_str(), imported, &error, &skipped)) << (const char*)error;
    machine = imported.Find(CIpAddress(0x0A000001));
    ASSERT_NE(nullptr, machine);
    EXPECT_TRUE(host == (const char*)machine->m_hostName);
    EXPECT_TRUE(comment == (const char*)machine->m_comment);
}

TEST(MachineListFile, LineBreaksInsideTextsSurviveEverySaveUnchanged)
{
    // A line feed inside a text once gained a carriage return on every save
    // (the list was written with line-end translation and read without).
    const char* comment = "first line\nsecond\r\nthird\rfourth";
    trovtest::TempDir dir;
    struct Route {
        const char* what;
        bool (*write)(const std::string& path, CMachineMap& map);
        bool (*read)(const std::string& path, CMachineMap& map);
    } routes[] = {
        {"machines.xml",
         [](const std::string& path, CMachineMap& m) {
             CString error;
             return CMachineListFile(path.c_str()).Save(m, &error);
         },
         [](const std::string& path, CMachineMap& m) {
             CString message;
             return CMachineListFile(path.c_str()).Load(m, &message) == CMachineListFile::kLoaded;
         }},
        {"export and import",
         [](const std::string& path, CMachineMap& m) {
             CString error;
             return CMachineListFile::WriteFile(path.c_str(), m, &error);
         },
         [](const std::string& path, CMachineMap& m) {
             CString error;
             int skipped = 0;
             return CMachineListFile::ReadFile(path.c_str(), m, &error, &skipped) == kXmlOk && skipped == 0;
         }},
    };
    for (const Route& route : routes) {
        std::string first;
        CMachineMap current;
        AddSaved(current, 0x0A000001, "host\nname");
        current.Find(CIpAddress(0x0A000001))->m_comment = comment;
        for (int round = 0; round < 3; ++round) {
            std::string path = dir.File(std::string("round") + std::to_string(round) + ".xml");
            ASSERT_TRUE(route.write(path, current)) << route.what;
            std::string bytes = trovtest::TempDir::Read(path);
            if (round == 0)
                first = bytes;
            EXPECT_EQ(first, bytes) << route.what << ", round " << round;
            CMachineMap back;
            ASSERT_TRUE(route.read(path, back)) << route.what;
            const CMachine* machine = back.Find(CIpAddress(0x0A000001));
            ASSERT_NE(nullptr, machine) << route.what;
            EXPECT_STREQ(comment, machine->m_comment) << route.what << ", round " << round;
            EXPECT_STREQ("host\nname", machine->m_hostName) << route.what << ", round " << round;
            current.DeleteAll();
            current.SetMachine(CIpAddress(0x0A000001), CMachine::CopyConstruct(*machine));
        }
    }
}

TEST(MachineListFile, UnchangedListIsNotRewrittenAChangedOneIs)
{
    trovtest::TempDir dir;
    std::string path = dir.File("machines.xml");
    {
        CMachineMap map;
        // Enough machines that several share a bucket: reading them back
        // gives another map order than the file's.
        for (uint32_t i = 1; i <= 60; ++i)
            AddSaved(map, 0x0A000000 + i, "m");
        CString error;
        ASSERT_TRUE(CMachineListFile::WriteFile(path.c_str(), map, &error));
    }
    CMachineMap map;
    CMachineListFile file(path.c_str());
    CString message, error;
    ASSERT_EQ(CMachineListFile::kLoaded, file.Load(map, &message));
    // The same machines: the file stays as it is, however often it is saved.
    EXPECT_TRUE(file.Save(map, &error));
    EXPECT_TRUE(file.Save(map, &error));
    EXPECT_EQ(0, file.GetWriteCount());

    struct Case {
        const char* what;
        void (*change)(CMachineMap& map);
    } cases[] = {
        {"changed field", [](CMachineMap& m) { m.Find(CIpAddress(0x0A000005))->m_hostName = "renamed"; }},
        {"dropped machine", [](CMachineMap& m) {
             CMachine* gone = m.Find(CIpAddress(0x0A000006));
             m.RemoveKey(CIpAddress(0x0A000006));
             delete gone;
         }},
        {"added machine", [](CMachineMap& m) { AddSaved(m, 0x0A0000F0, "new"); }},
        {"machine no longer saved", [](CMachineMap& m) { m.Find(CIpAddress(0x0A000007))->m_inList = 0; }},
    };
    int writes = 0;
    for (const Case& c : cases) {
        c.change(map);
        EXPECT_TRUE(file.Save(map, &error)) << c.what;
        EXPECT_EQ(++writes, file.GetWriteCount()) << c.what;
        EXPECT_TRUE(file.Save(map, &error)) << c.what;
        EXPECT_EQ(writes, file.GetWriteCount()) << c.what << ": saved twice";
        CMachineMap back;
        EXPECT_EQ(CMachineListFile::kLoaded, CMachineListFile(path.c_str()).Load(back, &message)) << c.what;
        int saved = 0;
        for (const CMachineMap::CPair* p = map.PGetFirstAssoc(); p; p = map.PGetNextAssoc(p))
            saved += p->value->m_inList ? 1 : 0;
        EXPECT_EQ(saved, back.GetCount()) << c.what;
    }

    // A file replaced or removed behind the list's back is written again.
    dir.Write("machines.xml", "<MACHINES/>");
    EXPECT_TRUE(file.Save(map, &error));
    EXPECT_EQ(++writes, file.GetWriteCount());
    std::filesystem::remove(path);
    EXPECT_TRUE(file.Save(map, &error));
    EXPECT_EQ(++writes, file.GetWriteCount());
    EXPECT_TRUE(Exists(path));
}

namespace {

// A copy of the program on the list at path: its map and its file.
struct ListCopy {
    explicit ListCopy(const std::string& path) : file(path.c_str())
    {
        CString message;
        loaded = file.Load(map, &message);
    }
    ~ListCopy() { map.DeleteAll(); }
    bool Save(CMachineListMerge* merge = nullptr)
    {
        CString error;
        bool saved = file.Save(map, &error, merge);
        EXPECT_TRUE(saved) << (const char*)error;
        // What the other copy removed is this copy's to delete.
        if (merge)
            for (CMachine* machine : merge->removed)
                removed.emplace_back(machine);
        return saved;
    }
    void Remove(uint32_t address)
    {
        CMachine* gone = map.Find(CIpAddress(address));
        ASSERT_NE(nullptr, gone);
        map.RemoveKey(CIpAddress(address));
        delete gone;
    }
    bool Holds(uint32_t address) const { return map.Find(CIpAddress(address)) != nullptr; }
    CMachineMap map;
    CMachineListFile file;
    CMachineListFile::LoadResult loaded;
    std::vector<std::unique_ptr<CMachine>> removed;
};

// The saved machines of the file at path, by address and host name.
std::map<uint32_t, std::string> OnDisk(const std::string& path)
{
    CMachineMap map;
    CString message;
    EXPECT_EQ(CMachineListFile::kLoaded, CMachineListFile(path.c_str()).Load(map, &message)) << (const char*)message;
    std::map<uint32_t, std::string> machines;
    for (const CMachineMap::CPair* p = map.PGetFirstAssoc(); p; p = map.PGetNextAssoc(p))
        machines[p->key.GetValue()] = (const char*)p->value->m_hostName;
    map.DeleteAll();
    return machines;
}

} // namespace

TEST(MachineListFile, TwoCopiesOnOneListLoseNoMachineTheOtherSaved)
{
    // Whether the list was there when both copies started or not: copy A
    // adds a machine and saves, copy B adds another and saves its list.
    for (bool fileAtStart : {true, false}) {
        SCOPED_TRACE(fileAtStart ? "list there at start" : "no list at start");
        trovtest::TempDir dir;
        std::string path = dir.File("machines.xml");
        if (fileAtStart) {
            CMachineMap first;
            AddSaved(first, 1, "one");
            CString error;
            ASSERT_TRUE(CMachineListFile::WriteFile(path.c_str(), first, &error));
            first.DeleteAll();
        }
        ListCopy a(path), b(path);
        AddSaved(a.map, 10, "from A");
        ASSERT_TRUE(a.Save());
        AddSaved(b.map, 20, "from B");
        CMachineListMerge merge;
        ASSERT_TRUE(b.Save(&merge));
        ASSERT_EQ(1u, merge.added.size());
        EXPECT_EQ(b.map.Find(CIpAddress(10)), merge.added[0]);
        EXPECT_STREQ("from A", merge.added[0]->m_hostName);
        EXPECT_EQ(1, merge.added[0]->m_inList);
        EXPECT_TRUE(merge.updated.empty());
        EXPECT_EQ(0, merge.kept);
        std::string said = (const char*)merge.Describe(path.c_str());
        EXPECT_NE(std::string::npos, said.find("changed by another program")) << said;
        EXPECT_NE(std::string::npos, said.find("1 machine(s) added")) << said;
        std::map<uint32_t, std::string> expected = {{10, "from A"}, {20, "from B"}};
        if (fileAtStart)
            expected[1] = "one";
        EXPECT_EQ(expected, OnDisk(path));

        // A's next save takes B's machine in turn; a save that finds the
        // file as it left it merges nothing.
        a.map.Find(CIpAddress(10))->m_comment = "changed";
        CMachineListMerge back;
        ASSERT_TRUE(a.Save(&back));
        ASSERT_EQ(1u, back.added.size());
        EXPECT_STREQ("from B", back.added[0]->m_hostName);
        EXPECT_EQ(expected, OnDisk(path));
        CMachineListMerge none;
        a.map.Find(CIpAddress(20))->m_comment = "again";
        ASSERT_TRUE(a.Save(&none));
        EXPECT_FALSE(none.Happened());
    }
}

TEST(MachineListFile, RemovalsAndChangesOfTheOtherCopyMeetThisCopysOwn)
{
    trovtest::TempDir dir;
    std::string path = dir.File("machines.xml");
    {
        CMachineMap first;
        for (uint32_t i = 1; i <= 4; ++i)
            AddSaved(first, i, "m");
        CString error;
        ASSERT_TRUE(CMachineListFile::WriteFile(path.c_str(), first, &error));
        first.DeleteAll();
    }
    ListCopy a(path), b(path);
    // A removes 1, renames 2 and 3; B removes 4, renames 3 its own way and
    // leaves 2 alone.
    a.Remove(1);
    a.map.Find(CIpAddress(2))->m_hostName = "renamed by A";
    a.map.Find(CIpAddress(3))->m_hostName = "renamed by A";
    ASSERT_TRUE(a.Save());
    b.Remove(4);
    b.map.Find(CIpAddress(3))->m_hostName = "renamed by B";
    CMachineListMerge merge;
    ASSERT_TRUE(b.Save(&merge));
    // B lets 1 go, which A removed and B left as it was, takes A's name for
    // 2, keeps its own for 3, and 4 stays removed by B.
    EXPECT_TRUE(merge.added.empty());
    ASSERT_EQ(1u, merge.updated.size());
    EXPECT_EQ(b.map.Find(CIpAddress(2)), merge.updated[0]);
    ASSERT_EQ(1u, merge.removed.size());
    EXPECT_EQ(1u, merge.removed[0]->m_address.GetValue());
    EXPECT_FALSE(b.Holds(1));
    EXPECT_EQ(0, merge.kept);
    std::map<uint32_t, std::string> expected = {{2, "renamed by A"}, {3, "renamed by B"}};
    EXPECT_EQ(expected, OnDisk(path));
    std::string said = (const char*)merge.Describe(path.c_str());
    EXPECT_NE(std::string::npos, said.find("1 machine(s) updated, 1 machine(s) removed.")) << said;
}

TEST(MachineListFile, AMachineOneCopyRemovedStaysRemovedUnlessTheOtherChangedIt)
{
    // Copies A and B on one list of machines 1 to 3.  One copy removes 2
    // and saves; the other, which never touched 2, saves for a reason of
    // its own (a machine added, or a reply that changed another machine).
    // 2 stays removed: from the file and from both copies at their next
    // saves.  Only a copy that changed 2 after the other removed it keeps
    // it, and the removing copy then gets it back.
    struct Case {
        const char* what;
        bool aRemoves;        // else B removes and A saves: the mirror
        bool otherChanges2;   // the saving copy changed 2 since it read it
        bool otherAdds;       // the saving copy's reason: an added machine, else a changed one
    } cases[] = {
        {"A removes, B adds a machine", true, false, true},
        {"A removes, B changes another machine", true, false, false},
        {"B removes, A adds a machine", false, false, true},
        {"A removes, B changed it meanwhile", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trovtest::TempDir dir;
        std::string path = dir.File("machines.xml");
        {
            CMachineMap first;
            for (uint32_t i = 1; i <= 3; ++i)
                AddSaved(first, i, "m");
            CString error;
            ASSERT_TRUE(CMachineListFile::WriteFile(path.c_str(), first, &error));
            first.DeleteAll();
        }
        ListCopy a(path), b(path);
        ListCopy& remover = c.aRemoves ? a : b;
        ListCopy& other = c.aRemoves ? b : a;
        remover.Remove(2);
        ASSERT_TRUE(remover.Save());
        if (c.otherChanges2)
            other.map.Find(CIpAddress(2))->m_comment = "changed after the removal";
        if (c.otherAdds)
            AddSaved(other.map, 9, "new");
        else
            other.map.Find(CIpAddress(3))->m_comment = "replied";
        CMachineListMerge merge;
        ASSERT_TRUE(other.Save(&merge));
        std::map<uint32_t, std::string> expected = {{1, "m"}, {3, "m"}};
        if (c.otherAdds)
            expected[9] = "new";
        if (c.otherChanges2) {
            // Both changed 2: the change wins over the removal, as before.
            expected[2] = "m";
            EXPECT_TRUE(merge.removed.empty());
            EXPECT_EQ(1, merge.kept);
            EXPECT_TRUE(other.Holds(2));
        } else {
            ASSERT_EQ(1u, merge.removed.size());
            EXPECT_EQ(2u, merge.removed[0]->m_address.GetValue());
            EXPECT_EQ(0, merge.kept);
            EXPECT_FALSE(other.Holds(2));
        }
        EXPECT_EQ(expected, OnDisk(path));

        // The removing copy's next save: 2 comes back only when the other
        // copy kept it.
        remover.map.Find(CIpAddress(1))->m_comment = "later";
        CMachineListMerge back;
        ASSERT_TRUE(remover.Save(&back));
        EXPECT_EQ(c.otherChanges2, remover.Holds(2));
        EXPECT_EQ(c.otherAdds, remover.Holds(9));
        EXPECT_TRUE(back.removed.empty());
        EXPECT_EQ(expected, OnDisk(path));
    }
}

TEST(MachineListFile, AMachineOneCopyRemovedAfterTheOtherChangedAndSavedItComesBack)
{
    // The other order of a removal meeting a change: B changes a machine and
    // saves first, then A, which removed one, saves.  A removed machine that
    // B changed comes back with B's change, as it does when A saves first
    // (B then keeps it); a removed machine B left alone stays removed.
    struct Case {
        const char* what;
        uint32_t changedByB;
        bool comesBack;
    } cases[] = {
        {"B changed the machine A removed", 2, true},
        {"B changed another machine", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trovtest::TempDir dir;
        std::string path = dir.File("machines.xml");
        {
            CMachineMap first;
            for (uint32_t i = 1; i <= 3; ++i)
                AddSaved(first, i, "m");
            CString error;
            ASSERT_TRUE(CMachineListFile::WriteFile(path.c_str(), first, &error));
            first.DeleteAll();
        }
        ListCopy a(path), b(path);
        b.map.Find(CIpAddress(c.changedByB))->m_hostName = "renamed by B";
        ASSERT_TRUE(b.Save());
        a.Remove(2);
        CMachineListMerge merge;
        ASSERT_TRUE(a.Save(&merge));
        std::map<uint32_t, std::string> expected = {{1, "m"}, {3, "m"}};
        expected[c.changedByB] = "renamed by B";
        if (c.comesBack) {
            ASSERT_EQ(1u, merge.added.size());
            EXPECT_EQ(2u, merge.added[0]->m_address.GetValue());
            ASSERT_TRUE(a.Holds(2));
            EXPECT_STREQ("renamed by B", a.map.Find(CIpAddress(2))->m_hostName);
        } else {
            expected.erase(2);
            EXPECT_TRUE(merge.added.empty());
            EXPECT_FALSE(a.Holds(2));
        }
        EXPECT_TRUE(merge.removed.empty());
        EXPECT_EQ(expected, OnDisk(path));
    }
}

TEST(MachineListFile, AMergeTakesTheOtherCopysMachinesAsReadingItsFileWould)
{
    // The other copy's file: the machines both copies had, half of them
    // with interface values, versions and MACs and half without any (a
    // machine read after one with values must not keep them); machines new
    // to this copy in every bucket of the map; a key given twice (the later
    // element counts, in the place of the earlier); one keyed by its IF1
    // address alone.
    trovtest::TempDir dir;
    std::string path = dir.File("machines.xml");
    {
        CMachineMap first;
        for (uint32_t i = 1; i <= 40; ++i) {
            AddSaved(first, i, "shared");
            if (i % 2 == 0) {
                CMachine* m = first.Find(CIpAddress(i));
                m->m_ifValues[kIf1Ip] = "10.1.1.1";
                m->m_ifValues[kIf1Gateway] = "10.1.1.254";
                m->m_ifValues[kIf2Dhcp] = "1";
                m->m_ifNumber = 2;
                m->SetVersion("3v2r1-beta");
                m->m_mac = "00:11:22:33:44:55";
            }
        }
        CString error;
        ASSERT_TRUE(CMachineListFile::WriteFile(path.c_str(), first, &error));
        first.DeleteAll();
    }
    ListCopy a(path);
    ASSERT_EQ(CMachineListFile::kLoaded, a.loaded);
    {
        CMachineMap other;
        CString message;
        ASSERT_EQ(CMachineListFile::kLoaded, CMachineListFile(path.c_str()).Load(other, &message));
        for (uint32_t i = 100; i < 160; ++i)
            AddSaved(other, i, "new");
        CString error;
        ASSERT_TRUE(CMachineListFile::WriteFile(path.c_str(), other, &error));
        other.DeleteAll();
    }
    // Without its empty interface groups, as a file edited by hand has it.
    std::string text;
    {
        std::string written = trovtest::TempDir::Read(path);
        std::regex empty("<(IF1|IF2)\\s*/>|<(IF1|IF2)>\\s*</(IF1|IF2)>");
        text = std::regex_replace(written, empty, "");
        ASSERT_NE(written, text);
    }
    size_t open = text.find("<MACHINES>");
    ASSERT_NE(std::string::npos, open);
    text.insert(open + strlen("<MACHINES>"), "<MACHINE><HOSTNAME>replaced</HOSTNAME><KEY>0.0.0.120</KEY></MACHINE>"
                                             "<MACHINE><HOSTNAME>by IF1</HOSTNAME><IF1><IP>0.0.0.200</IP></IF1>"
                                             "</MACHINE>");
    dir.Write("machines.xml", text);

    // What reading the file gives, in its order.
    CMachineMap read;
    {
        CGXml document(CGXml::kNoIncludeExpansion);
        char error[512] = "";
        ASSERT_EQ(kXmlOk, document.LoadFile(path.c_str(), error, sizeof error, "MACHINES")) << error;
        read.LoadFromXml(document.GetRoot());
    }
    std::vector<uint32_t> expectedAdded;
    for (const CMachineMap::CPair* p = read.PGetFirstAssoc(); p; p = read.PGetNextAssoc(p))
        if (p->key.GetValue() >= 100)
            expectedAdded.push_back(p->key.GetValue());
    ASSERT_EQ(61u, expectedAdded.size());
    ASSERT_STRNE("replaced", read.Find(CIpAddress(120))->m_hostName);

    CMachineListMerge merge;
    ASSERT_TRUE(a.Save(&merge));
    EXPECT_TRUE(merge.updated.empty()) << merge.updated.size() << " machine(s) both copies left alone seen as changed";
    EXPECT_TRUE(merge.removed.empty());
    std::vector<uint32_t> added;
    for (const CMachine* machine : merge.added) {
        CIpAddress key;
        ASSERT_TRUE(a.map.FindKeyOf(machine, &key));
        added.push_back(key.GetValue());
        EXPECT_EQ(read.Find(key)->XmlFingerprint(key), machine->XmlFingerprint(key)) << key.GetValue();
        EXPECT_EQ(1, machine->m_inList);
    }
    EXPECT_EQ(expectedAdded, added);
    read.DeleteAll();
}

namespace {

// A merge as it was made when the other copy's file was read into a map of
// new machines: the model the merge is held to below.
struct ModelMerge {
    std::vector<uint32_t> added, updated, removed;
    int kept = 0;
};

// The other copy's version of a machine both hold: everything its file
// says of the machine replaces what this copy had; what only this copy
// knows of it (its list membership, answer state, local flag, address,
// duplicate mark and blinking) is not in the file and stays.
void TakeWhatTheFileSays(CMachine& ours, const CMachine& theirs)
{
    ours.m_hostName = theirs.m_hostName;
    ours.m_comment = theirs.m_comment;
    ours.m_config = theirs.m_config;
    ours.m_setup = theirs.m_setup;
    ours.m_appVersion = theirs.m_appVersion;
    std::strcpy(ours.m_appGuid, theirs.m_appGuid);
    for (int i = 0; i < kIfValueCount; ++i)
        ours.m_ifValues[i] = theirs.m_ifValues[i];
    ours.m_ifNumber = theirs.m_ifNumber;
    ours.m_fwMajor = theirs.m_fwMajor;
    ours.m_fwMinor = theirs.m_fwMinor;
    ours.m_fwRelease = theirs.m_fwRelease;
    std::strcpy(ours.m_fwSuffix, theirs.m_fwSuffix);
    ours.m_ioFirmware = theirs.m_ioFirmware;
    ours.m_mac = theirs.m_mac;
    ours.m_boardType = theirs.m_boardType;
}

ModelMerge MergeAsAMapOfTheFileWould(CMachineMap& map, const std::map<uint32_t, uint64_t>& base,
                                     const std::string& path)
{
    ModelMerge merge;
    CGXml document;
    char error[512] = "";
    CMachineMap disk;
    if (document.LoadFile(path.c_str(), error, sizeof error, "MACHINES") == kXmlOk)
        disk.LoadFromXml(document.GetRoot());
    std::set<uint32_t> inFile;
    std::vector<std::pair<CIpAddress, CMachine*>> moving;
    for (const CMachineMap::CPair* p = disk.PGetFirstAssoc(); p; p = disk.PGetNextAssoc(p)) {
        inFile.insert(p->key.GetValue());
        CMachine* ours = map.Find(p->key);
        auto known = base.find(p->key.GetValue());
        bool changedThere = known == base.end() || p->value->XmlFingerprint(p->key) != known->second;
        if (!ours || !ours->m_inList) {
            if (!changedThere)
                continue;
            if (!ours) {
                moving.emplace_back(p->key, p->value);
                continue;
            }
            TakeWhatTheFileSays(*ours, *p->value);
            ours->m_inList = 1;
            merge.added.push_back(p->key.GetValue());
            continue;
        }
        if (known == base.end() || ours->XmlFingerprint(p->key) != known->second || !changedThere)
            continue;
        TakeWhatTheFileSays(*ours, *p->value);
        merge.updated.push_back(p->key.GetValue());
    }
    for (auto& move : moving) {
        disk.Detach(move.second);
        map.SetMachine(move.first, move.second);
        merge.added.push_back(move.first.GetValue());
    }
    std::vector<std::pair<uint32_t, CMachine*>> leaving;
    for (const CMachineMap::CPair* p = map.PGetFirstAssoc(); p; p = map.PGetNextAssoc(p)) {
        // A machine the file holds (one just taken from it too) is not one
        // the other copy removed.
        if (!p->value->m_inList || inFile.count(p->key.GetValue()))
            continue;
        auto known = base.find(p->key.GetValue());
        if (known == base.end())
            continue;
        if (p->value->XmlFingerprint(p->key) == known->second)
            leaving.emplace_back(p->key.GetValue(), p->value);
        else
            ++merge.kept;
    }
    for (auto& machine : leaving) {
        map.Detach(machine.second);
        merge.removed.push_back(machine.first);
        delete machine.second;
    }
    disk.DeleteAll();
    return merge;
}

// Every field of every machine of the map, in the map's order.
std::string MapState(const CMachineMap& map)
{
    std::string state;
    for (const CMachineMap::CPair* p = map.PGetFirstAssoc(); p; p = map.PGetNextAssoc(p)) {
        const CMachine& m = *p->value;
        char numbers[200];
        snprintf(numbers, sizeof numbers, "%u: if %d fw %d %d %d in %d state %d local %d at %u dup %d blink %d board %d",
                 p->key.GetValue(), m.m_ifNumber, m.m_fwMajor, m.m_fwMinor, m.m_fwRelease, m.m_inList, m.m_state,
                 m.m_local, m.m_address.GetValue(), m.m_duplicate, m.m_identBlink, m.m_boardType);
        state += numbers;
        for (const char* text : {(const char*)m.m_hostName, (const char*)m.m_comment, (const char*)m.m_config,
                                 (const char*)m.m_setup, (const char*)m.m_appVersion, (const char*)m.m_appGuid,
                                 (const char*)m.m_fwSuffix, (const char*)m.m_ioFirmware, (const char*)m.m_mac})
            state += std::string(" [") + text + "]";
        for (const CString& value : m.m_ifValues)
            state += std::string(" <") + (const char*)value + ">";
        state += "\n";
    }
    return state;
}

// A MACHINE element with some of the children a file can hold, each
// present or not, with texts reading does and does not make sense of.
std::string RandomElement(std::mt19937& random, const std::string& key)
{
    auto pick = [&random](std::initializer_list<const char*> texts) {
        return std::string(texts.begin()[random() % texts.size()]);
    };
    std::string e = "<MACHINE>";
    auto leaf = [&e](const char* name, const std::string& text) {
        if (text != "-")
            e += std::string("<") + name + ">" + text + "</" + name + ">";
    };
    leaf("HOSTNAME", pick({"-", "north", "south"}));
    leaf("COMMENT", pick({"-", "old"}));
    leaf("CONFIG", pick({"-", "press"}));
    leaf("SETUP", pick({"-", "Base", "Line"}));
    leaf("APPVERSION", pick({"-", "2.1"}));
    leaf("APPGUID", pick({"-", "0badf00d"}));
    e += pick({"", "<K410/>", "<RPI/>", ""});
    switch (random() % 4) {
    case 0: break;
    case 1: e += "<IF1/>"; break;
    default:
        e += "<IF1>" + pick({"", "<DHCP>1</DHCP>"}) + pick({"", "<IP>10.0.0.7</IP>", "<IP>10.0.0.8</IP>"}) +
             pick({"", "<NETMASK>255.0.0.0</NETMASK>"}) + pick({"", "<GATEWAY>10.0.0.1</GATEWAY>"}) + "</IF1>";
    }
    switch (random() % 3) {
    case 0: break;
    case 1: e += "<IF2></IF2>"; break;
    default: e += "<IF2>" + pick({"", "<DHCP>0</DHCP>"}) + pick({"", "<IP>10.0.1.7</IP>"}) + "</IF2>";
    }
    leaf("IF", pick({"-", "1", "2", "x"}));
    leaf("VERSION", pick({"-", "3v2r1-beta", "4v1r7-rc", "garbage", "5v6r7-", "1v2"}));
    leaf("ALTERA", pick({"-", "A1"}));
    leaf("MAC", pick({"-", "00:11:22:33:44:55"}));
    leaf("KEY", key);
    return e + "</MACHINE>";
}

std::string KeyText(uint32_t key) { return CIpAddressText(key).m_text; }

void WriteAnew(const std::string& path, const std::string& text)
{
    // A new file each time, so that its stamp differs whatever its size.
    std::string fresh = path + ".new";
    FILE* file = fopen(fresh.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
    std::filesystem::rename(fresh, path);
}

} // namespace

TEST(MachineListFile, AMergeEndsAsReadingTheOtherFileIntoAMapEnded)
{
    // Random files of few keys (so that the map's buckets fill), changed
    // here and there: every machine's fields, the map's order, the merge's
    // report and the file written must be what a merge that read the other
    // file into a map of its own gave.
    trovtest::TempDir dir;
    std::string path = dir.File("machines.xml"), model = dir.File("model.xml"), other = dir.File("other.xml");
    for (unsigned round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        std::mt19937 random(round);
        std::vector<std::pair<uint32_t, std::string>> base;
        std::string text = "<MACHINES>";
        for (uint32_t key = 1; key <= 40; ++key)
            if (random() % 2) {
                base.emplace_back(key, RandomElement(random, KeyText(key)));
                text += base.back().second;
            }
        WriteAnew(path, text + "</MACHINES>");
        ListCopy ours(path);
        ASSERT_EQ(CMachineListFile::kLoaded, ours.loaded);
        CMachineMap theModel;
        {
            CString message;
            ASSERT_EQ(CMachineListFile::kLoaded, CMachineListFile(path.c_str()).Load(theModel, &message));
        }
        std::map<uint32_t, uint64_t> known;
        for (const CMachineMap::CPair* p = theModel.PGetFirstAssoc(); p; p = theModel.PGetNextAssoc(p))
            known[p->key.GetValue()] = p->value->XmlFingerprint(p->key);

        // This copy's changes, the same in both.
        std::mt19937 here = random;
        for (CMachineMap* map : {&ours.map, &theModel}) {
            std::mt19937 change = here;
            for (const auto& element : base) {
                CMachine* m = map->Find(CIpAddress(element.first));
                switch (change() % 10) {
                case 0: m->m_hostName = "changed here"; break;
                case 1: m->m_inList = 0; break;
                case 2:
                    map->RemoveKey(CIpAddress(element.first));
                    delete m;
                    break;
                case 3: m->SetVersion("junk"); break;
                // What this copy alone knows of a machine, which no file
                // holds: a merge that took the other copy's version of the
                // machine must leave it as it was.
                case 4:
                    m->m_state = kMachineAnswered;
                    m->m_local = 1;
                    break;
                case 5:
                    m->m_duplicate = 1;
                    m->m_identBlink = 3;
                    m->m_address = CIpAddress(0x0A000000 | element.first);
                    break;
                default: break;
                }
            }
            for (int i = 0; i < 3; ++i) {
                uint32_t key = 30 + change() % 30;
                if (!map->Find(CIpAddress(key)))
                    map->SetMachine(CIpAddress(key), new CMachine(CIpAddress(key), (int)(change() % 2), CMachine::kNoGuid));
            }
            random = change;
        }

        // The other copy's: machines dropped, rewritten, added, given twice,
        // keyed by an interface or not at all, in any order.
        std::vector<std::string> elements;
        for (const auto& element : base) {
            switch (random() % 6) {
            case 0: break;
            case 1:
            case 2: elements.push_back(RandomElement(random, KeyText(element.first))); break;
            default: elements.push_back(element.second); break;
            }
        }
        for (int i = 0; i < 8; ++i)
            elements.push_back(RandomElement(random, KeyText(20 + random() % 40)));
        elements.push_back(RandomElement(random, "bad"));
        elements.push_back(RandomElement(random, "-"));
        elements.push_back("<MACHINE><IF2><IP>0.0.0." + std::to_string(random() % 50) + "</IP></IF2></MACHINE>");
        elements.push_back("<INCLUDEDXMLFILE>more.xml</INCLUDEDXMLFILE>");
        std::shuffle(elements.begin(), elements.end(), random);
        text = "<MACHINES origin=\"other\">";
        for (const std::string& element : elements)
            text += element;
        text += "</MACHINES>";
        WriteAnew(path, text);
        WriteAnew(other, text);

        // A machine the merge removes leaves the map: its key is the one
        // it had before (its address need not be its key).
        std::map<const CMachine*, uint32_t> keyBefore;
        for (const CMachineMap::CPair* p = ours.map.PGetFirstAssoc(); p; p = ours.map.PGetNextAssoc(p))
            keyBefore[p->value] = p->key.GetValue();
        CMachineListMerge merge;
        ASSERT_TRUE(ours.Save(&merge));
        ModelMerge expected = MergeAsAMapOfTheFileWould(theModel, known, other);
        EXPECT_EQ(MapState(theModel), MapState(ours.map));
        auto keysOf = [&ours, &keyBefore](const std::vector<CMachine*>& machines) {
            std::vector<uint32_t> keys;
            for (const CMachine* machine : machines) {
                CIpAddress key = machine->m_address;
                if (!ours.map.FindKeyOf(machine, &key) && keyBefore.count(machine))
                    key = CIpAddress(keyBefore[machine]);
                keys.push_back(key.GetValue());
            }
            return keys;
        };
        EXPECT_EQ(expected.added, keysOf(merge.added));
        EXPECT_EQ(expected.updated, keysOf(merge.updated));
        EXPECT_EQ(expected.removed, keysOf(merge.removed));
        EXPECT_EQ(expected.kept, merge.kept);
        CString error;
        ASSERT_TRUE(CMachineListFile::WriteFile(model.c_str(), theModel, &error));
        EXPECT_EQ(trovtest::TempDir::Read(model), trovtest::TempDir::Read(path));
        theModel.DeleteAll();
        if (HasFailure())
            break;
    }
}

TEST(MachineListFile, AChangedListThatCannotBeReadIsKeptAsideBeforeTheSave)
{
    trovtest::TempDir dir;
    std::string path = dir.File("machines.xml");
    ListCopy a(path);
    AddSaved(a.map, 1, "one");
    ASSERT_TRUE(a.Save());
    dir.Write("machines.xml", "<MACHINES><MACHINE><KEY>10.0.0.9</KEY>");
    CMachineListMerge merge;
    ASSERT_TRUE(a.Save(&merge));
    EXPECT_EQ(path + ".bad", (const char*)merge.setAsidePath);
    EXPECT_EQ("<MACHINES><MACHINE><KEY>10.0.0.9</KEY>", trovtest::TempDir::Read(path + ".bad"));
    EXPECT_EQ((std::map<uint32_t, std::string>{{1, "one"}}), OnDisk(path));
    std::string said = (const char*)merge.Describe(path.c_str());
    EXPECT_NE(std::string::npos, said.find("It was kept as " + path + ".bad")) << said;
}

TEST(MachineListFile, CopiesSavingAtTheSameTimeLoseNoMachine)
{
    // Two copies adding machines and saving as fast as they can: every save
    // merges what the other saved in between, and no save falls between the
    // other's look at the file and its write.
    trovtest::TempDir dir;
    std::string path = dir.File("machines.xml");
    const int kEach = 40;
    std::atomic<int> failed{0};
    // No test assertions inside the threads: they are checked after.
    auto copy = [&path, &failed](uint32_t base) {
        CMachineMap map;
        CMachineListFile file(path.c_str());
        CString message, error;
        file.Load(map, &message);
        for (int i = 0; i < kEach; ++i) {
            AddSaved(map, base + (uint32_t)i, "m");
            if (!file.Save(map, &error)) {
                ++failed;
                break;
            }
        }
        map.DeleteAll();
    };
    std::thread first(copy, 0x0A000000u), second(copy, 0x0B000000u);
    first.join();
    second.join();
    EXPECT_EQ(0, failed.load());
    EXPECT_EQ((size_t)(2 * kEach), OnDisk(path).size());
}
