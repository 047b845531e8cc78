// The owning machine map: order, storing, saved addresses, MACHINE lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MachineMap.h"
#include "support/GXml.h"

namespace {

// Returns the address values in the order the map's own walk yields them, so that tests can
// compare that order as plain lists. An empty map gives a null start position and therefore an
// empty list.
std::vector<uint32_t> KeysInOrder(const CMachineMap& map)
{
    std::vector<uint32_t> keys;
    POSITION pos = map.GetStartPosition();
    // GetNextAssoc moves pos on and leaves it null after the last entry, so the loop needs no
    // count.
    while (pos) {
        CIpAddress key;
        CMachine* machine;
        map.GetNextAssoc(pos, key, machine);
        keys.push_back(key.GetValue());
    }
    return keys;
}

// Puts a new heap machine into the map, which owns it from then on. The returned pointer stays
// usable only while the map keeps that machine. If the address already has a machine, SetMachine
// deletes the earlier one, because no third argument is passed to receive it.
CMachine* Add(CMachineMap& map, uint32_t address, int saved, const char* mac = "", int ifNumber = 0)
{
    CMachine* m = new CMachine(CIpAddress(address), saved);
    m->m_mac = mac;
    m->m_ifNumber = ifNumber;
    map.SetMachine(CIpAddress(address), m);
    return m;
}

} // namespace

TEST(MachineMap, WalksBucketsInOrderNewestFirstWithinABucket)
{
    CMachineMap map;
    // The order check below works out buckets as hash modulo 17, so it depends on this table size.
    EXPECT_EQ(17u, map.GetHashTableSize());
    // Addresses that share a bucket, and some that do not.
    std::vector<uint32_t> added;
    // 40 addresses in 17 buckets put at least three into some bucket, so the check of the order
    // within a bucket is sure to run.
    for (uint32_t a = 0x0A000001; added.size() < 40; ++a) {
        Add(map, a, 1);
        added.push_back(a);
    }
    std::vector<uint32_t> keys = KeysInOrder(map);
    ASSERT_EQ(added.size(), keys.size());
    // Comparing neighbours is enough: if no step goes down in bucket number, the whole walk is in
    // bucket order.
    for (size_t i = 1; i < keys.size(); ++i) {
        uint32_t b0 = CIpAddress::Hash(keys[i - 1]) % 17, b1 = CIpAddress::Hash(keys[i]) % 17;
        ASSERT_LE(b0, b1);
        if (b0 == b1) {
            // Within a bucket the later-added address comes first.
            size_t p0 = std::find(added.begin(), added.end(), keys[i - 1]) - added.begin();
            size_t p1 = std::find(added.begin(), added.end(), keys[i]) - added.begin();
            EXPECT_GT(p0, p1);
        }
    }
}

// Follows one map through the cases of SetMachine. A machine sits under one key at a time, and the
// machine it displaces is either deleted or handed back through the third argument.
TEST(MachineMap, SetMachineMovesReplacesAndKeeps)
{
    CMachineMap map;
    CMachine* a = Add(map, 1, 1);
    map.SetMachine(CIpAddress(1), a); // already there: nothing
    EXPECT_EQ(1, map.GetCount());
    map.SetMachine(CIpAddress(2), a); // moves: the old key goes
    EXPECT_EQ(1, map.GetCount());
    EXPECT_EQ(nullptr, map.Find(CIpAddress(1)));
    EXPECT_EQ(a, map.Find(CIpAddress(2)));
    CMachine* b = new CMachine(CIpAddress(2), 1);
    map.SetMachine(CIpAddress(2), b); // a is deleted (ASan would see a leak otherwise)
    EXPECT_EQ(b, map.Find(CIpAddress(2)));
    EXPECT_EQ(1, map.GetCount());
    // A view hands the replaced machine to its row instead.
    CMachine* c = new CMachine(CIpAddress(2), 1);
    CMachine* replaced = nullptr;
    map.SetMachine(CIpAddress(2), c, &replaced);
    EXPECT_EQ(b, replaced);
    EXPECT_EQ(c, map.Find(CIpAddress(2)));
    // The map has let go of the displaced machine, so the caller has to delete it.
    delete replaced;
    // Detach takes the machine out without deleting it. Deleting it while the map still held it
    // would leave a dangling pointer for the map to delete again.
    EXPECT_TRUE(map.Detach(c));
    EXPECT_EQ(0, map.GetCount());
    delete c;
}

// Two entries share a MAC and differ in interface number, so neither value alone picks a machine.
// The MAC is compared with case: "aa" does not find "AA".
TEST(MachineMap, FindByMacAndIfNeedsBoth)
{
    CMachineMap map;
    Add(map, 1, 0, "AA", 1);
    CMachine* saved = Add(map, 2, 1, "AA", 2);
    EXPECT_EQ(saved, map.FindByMacAndIf("AA", 2));
    EXPECT_NE(nullptr, map.FindByMacAndIf("AA", 1));
    EXPECT_EQ(nullptr, map.FindByMacAndIf("aa", 1));
    EXPECT_EQ(nullptr, map.FindByMacAndIf("AA", 3));
}

// Starts with 1 and 3 saved and 2 unsaved, then applies the list {2, 4}. Machines 1 and 3 go, 2
// stays and becomes saved, and 4 is created as saved.
TEST(MachineMap, ApplySavedAddressesMakesExactlyTheListSaved)
{
    CMachineMap map;
    Add(map, 1, 1);
    Add(map, 2, 0);
    Add(map, 3, 1);
    CListIpAddresses list;
    list.AddUnique(CIpAddress(2));
    list.AddUnique(CIpAddress(4));
    map.ApplySavedAddresses(list);
    EXPECT_EQ(nullptr, map.Find(CIpAddress(1)));
    EXPECT_EQ(nullptr, map.Find(CIpAddress(3)));
    ASSERT_NE(nullptr, map.Find(CIpAddress(2)));
    EXPECT_EQ(1, map.Find(CIpAddress(2))->m_inList);
    ASSERT_NE(nullptr, map.Find(CIpAddress(4)));
    EXPECT_EQ(1, map.Find(CIpAddress(4))->m_inList);

    CListIpAddresses saved;
    map.CollectSavedAddresses(saved);
    // With nothing unsaved left in the map, the saved addresses and all the keys are the same two.
    EXPECT_EQ(2, saved.GetCount());
    CListIpAddresses keys;
    map.CollectKeys(keys);
    EXPECT_EQ(2, keys.GetCount());
}

// A saved machine that answered from a new address keeps its key (the
// address machines.xml holds) while carrying the new address: the list the
// "Add machines" dialog starts from, the lookup and the removal all go by
// the key, so confirming the list unchanged changes nothing.
TEST(MachineMap, ApplyingTheUnchangedSavedListKeepsAMachineThatMoved)
{
    CMachineMap map;
    CMachine* moved = Add(map, 0x0A000001, 1, "00:11:22:33:44:55", 1);
    moved->m_hostName = "press-7";
    // Only the machine's own address changes; the map still files it under 0x0A000001.
    moved->m_address = CIpAddress(0x0A000002);
    Add(map, 0x0A000003, 1);

    CListIpAddresses saved;
    map.CollectSavedAddresses(saved);
    ASSERT_EQ(2, saved.GetCount());
    EXPECT_TRUE(saved.Contains(CIpAddress(0x0A000001)));
    map.ApplySavedAddresses(saved);

    EXPECT_EQ(2, map.GetCount());
    // The same object must survive. Going by m_address instead would drop this machine and create
    // an empty one under the old key, losing its host name.
    EXPECT_EQ(moved, map.Find(CIpAddress(0x0A000001)));
    EXPECT_EQ(nullptr, map.Find(CIpAddress(0x0A000002)));
    EXPECT_STREQ("press-7", moved->m_hostName);
    CListIpAddresses again;
    map.CollectSavedAddresses(again);
    EXPECT_EQ(2, again.GetCount());

    // Dropping its key from the list removes it.
    CListIpAddresses without;
    without.AddUnique(CIpAddress(0x0A000003));
    map.ApplySavedAddresses(without);
    EXPECT_EQ(1, map.GetCount());
    EXPECT_EQ(nullptr, map.Find(CIpAddress(0x0A000001)));
}

// Loads seven elements. One has no usable address and one repeats a key, which leaves five
// machines. The address is taken from KEY, then from the IP of IF1, then from that of IF2, moving
// on when a text does not parse. The element's name does not matter, and the later of two equal
// keys wins.
TEST(MachineMap, MachinesListRoundTripAndDuplicateKeys)
{
    const char* xml =
        "<MACHINES>"
        "<MACHINE><HOSTNAME>first</HOSTNAME><KEY>10.0.0.1</KEY></MACHINE>"
        "<MACHINE><HOSTNAME>second</HOSTNAME><KEY>10.0.0.2</KEY></MACHINE>"
        "<MACHINE><HOSTNAME>later</HOSTNAME><KEY>10.0.0.1</KEY></MACHINE>"
        "<OTHER><HOSTNAME>any name</HOSTNAME><KEY>10.0.0.3</KEY></OTHER>"
        "<MACHINE><HOSTNAME>no key</HOSTNAME><IF1><IP>10.0.0.4</IP></IF1></MACHINE>"
        "<MACHINE><HOSTNAME>nothing</HOSTNAME><KEY>x</KEY></MACHINE>"
        "<MACHINE><HOSTNAME>second port</HOSTNAME><KEY>x</KEY><IF1><IP>y</IP></IF1><IF2><IP>10.0.0.5</IP></IF2>"
        "</MACHINE>"
        "</MACHINES>";
    CGXml document;
    char error[256];
    ASSERT_EQ(kXmlOk, document.ParseText("test", xml, error, sizeof error, "MACHINES"));
    CMachineMap map;
    EXPECT_EQ(1, map.LoadFromXml(document.GetRoot())); // the one without any address
    EXPECT_EQ(5, map.GetCount());
    EXPECT_STREQ("later", map.Find(CIpAddress(0x0A000001))->m_hostName);
    EXPECT_STREQ("any name", map.Find(CIpAddress(0x0A000003))->m_hostName);
    EXPECT_STREQ("no key", map.Find(CIpAddress(0x0A000004))->m_hostName);
    EXPECT_STREQ("second port", map.Find(CIpAddress(0x0A000005))->m_hostName);
    EXPECT_EQ(1, map.Find(CIpAddress(0x0A000002))->m_inList);

    // Written back in map order; unsaved machines are left out.
    Add(map, 0x0A000009, 0);
    CGTextStore store;
    CGXml out(&store, "MACHINES", nullptr);
    map.WriteSavedToXml(&store, out.GetRoot());
    std::vector<std::string> keys;
    for (const CGXmlNode* m = out.GetRoot()->GetFirstChild(); m; m = m->GetNext())
        keys.push_back(m->FindChild("KEY")->GetText());
    // The expected keys come from the map's own walk, so the test holds whatever order the hash
    // gives.
    std::vector<std::string> expected;
    for (uint32_t k : KeysInOrder(map))
        if (k != 0x0A000009)
            expected.push_back((const char*)CIpAddressText(k));
    EXPECT_EQ(expected, keys);
}

// A count of 2 goes 2, 1, 0 and stays at 0 on the third tick. A machine that is not blinking must
// not go below zero either.
TEST(MachineMap, BlinkCountsRunDown)
{
    CMachineMap map;
    CMachine* a = Add(map, 1, 0);
    CMachine* b = Add(map, 2, 0);
    a->m_identBlink = 2;
    map.TickIdentBlink();
    map.TickIdentBlink();
    map.TickIdentBlink();
    EXPECT_EQ(0, a->m_identBlink);
    EXPECT_EQ(0, b->m_identBlink);
}

TEST(MachineMap, ReplacingTheMachineOfAnAddressKeepsItsPlace)
{
    CMachineMap map;
    for (uint32_t a = 1; a <= 30; ++a)
        Add(map, a, 1);
    std::vector<uint32_t> before = KeysInOrder(map);
    // Addresses 7 and 24 share a bucket: 7 * 16807 and 24 * 16807 both leave 9 modulo 17. Removing
    // 7 and adding it again would put it ahead of 24, so the unchanged order shows that the entry
    // is reused in place.
    Add(map, 7, 1); // a new machine under an address already present
    EXPECT_EQ(before, KeysInOrder(map));
    EXPECT_EQ(30, map.GetCount());
}
