// Addresses and one machine: text forms, the MACHINE element, versions.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/IpAddress.h"
#include "app/Machine.h"
#include "support/GXml.h"

namespace {

// A MACHINE (or TROV) element parsed from text; the document lives as long
// as the fixture.
struct Element {
    CGXml document{CGXml::kNoIncludeExpansion};
    const CGXmlNode* root = nullptr;
    // Uses EXPECT because the fatal ASSERT macros cannot be used in a constructor. After a failed
    // parse the test therefore goes on, with the parser's message in the output.
    explicit Element(const std::string& xml)
    {
        char error[256] = "";
        EXPECT_EQ(kXmlOk, document.ParseText("test", xml.c_str(), error, sizeof error, nullptr)) << error;
        root = document.GetRoot();
    }
};

std::string Text(const CIpAddress& a)
{
    char buffer[16];
    return a.Format(buffer, sizeof buffer);
}

} // namespace

// Each number is read as a decimal int and cut to its low byte: 300 is 256 + 44 and gives 44, -1
// gives 255. Blanks may stand before a number but not before a dot, leading zeros do not mean
// octal, and text after the fourth number is ignored.
TEST(IpAddress, ParseNeedsFourNumbersAndKeepsLowBytes)
{
    struct Case {
        const char* text;
        bool ok;
        const char* expected;
    } cases[] = {
        {"10.0.0.1", true, "10.0.0.1"},
        {"192.168.001.020", true, "192.168.1.20"},
        {"300.1.1.1", true, "44.1.1.1"},
        {" 10. 1.2.3", true, "10.1.2.3"},
        {"10.0.0.1 trailing", true, "10.0.0.1"},
        {"-1.0.0.1", true, "255.0.0.1"},
        {"99999999999.0.0.1", true, "255.0.0.1"}, // clamped to the int range, low byte kept
        {"10.0.0", false, "1.2.3.4"},
        {"", false, "1.2.3.4"},
        {"a.b.c.d", false, "1.2.3.4"},
        {"10..0.1", false, "1.2.3.4"},
        {"10 .0.0.1", false, "1.2.3.4"},
    };
    for (const Case& c : cases) {
        CIpAddress a(0x01020304);
        EXPECT_EQ(c.ok, a.Parse(c.text)) << c.text;
        EXPECT_EQ(c.expected, Text(a)) << c.text;
    }
    CIpAddress a(0x01020304);
    EXPECT_FALSE(a.Parse(nullptr));
}

TEST(IpAddress, FormatsEachByteAsTheCLibraryWould)
{
    for (uint32_t value : {0x00000000u, 0xFFFFFFFFu, 0x010A64C7u, 0x0A000001u, 0xC0A80102u, 0x09630A00u}) {
        char expected[16];
        snprintf(expected, sizeof expected, "%d.%d.%d.%d", int(value >> 24), int((value >> 16) & 0xFF),
                 int((value >> 8) & 0xFF), int(value & 0xFF));
        EXPECT_EQ(expected, Text(CIpAddress(value))) << expected;
    }
    // A buffer too short for the text keeps what fits, terminated.
    char shorter[8];
    // Eight bytes leave room for seven characters and the terminator, which ends the text after
    // the second 255.
    EXPECT_STREQ("255.255", CIpAddress(0xFFFFFFFFu).Format(shorter, sizeof shorter));
}

// Compares the addresses that the texts stand for, not their spelling, so "001" equals "1". An
// empty text differs from everything tried here, even from another empty one.
TEST(IpAddress, TextsDiffer)
{
    EXPECT_TRUE(AddressTextsDiffer("", ""));
    EXPECT_TRUE(AddressTextsDiffer("10.0.0.1", ""));
    EXPECT_FALSE(AddressTextsDiffer("10.0.0.1", "10.0.0.001"));
    EXPECT_TRUE(AddressTextsDiffer("10.0.0.1", "10.0.0.2"));
    EXPECT_FALSE(AddressTextsDiffer("junk", "0.0.0.0")); // a text that does not scan counts as 0
}

// The hash treats the address as a signed 32-bit v and computes 16807 * (v % 127773) - 2836 * (v /
// 127773), adding 0x7FFFFFFF when the result is negative. Since bucket order follows from this
// number, changing the formula changes the order in which the map is walked and written.
TEST(IpAddress, BucketHashIsOneParkMillerStep)
{
    EXPECT_EQ(0u, CIpAddress::Hash(0));
    EXPECT_EQ(16807u, CIpAddress::Hash(1));
    EXPECT_EQ(13971u, CIpAddress::Hash(127773u + 1)); // 16807 * 1 - 2836 * 1
    // Negative as a signed value: 0xFFFFFFFF is -1: -16807 + 0x7FFFFFFF.
    EXPECT_EQ(2147466840u, CIpAddress::Hash(0xFFFFFFFFu));
    // 10.0.0.1 by the formula.
    int32_t v = 0x0A000001;
    // Here v is 167772161, with quotient 1313 and remainder 6212, so h is 104405084 - 3723668 =
    // 100681416 and needs no correction. The split keeps each product within 32 bits: the largest
    // remainder, 127772, gives 2147464004.
    int32_t h = 16807 * (v % 127773) - 2836 * (v / 127773);
    if (h < 0)
        h += 0x7FFFFFFF;
    EXPECT_EQ(uint32_t(h), CIpAddress::Hash(0x0A000001));
}

// AddUnique returns 1 when it adds the address and 0 when the list already has it, in which case
// the count does not change.
TEST(IpAddress, ListAddsOnlyNewAddresses)
{
    CListIpAddresses list;
    EXPECT_EQ(1, list.AddUnique(CIpAddress(1)));
    EXPECT_EQ(1, list.AddUnique(CIpAddress(2)));
    EXPECT_EQ(0, list.AddUnique(CIpAddress(1)));
    EXPECT_EQ(2, list.GetCount());
}

TEST(Machine, NewMachineDefaults)
{
    CMachine m(CIpAddress(0x0A000001), 1);
    EXPECT_STREQ("Base", m.m_setup);
    // 36 characters with hyphens at positions 8 and 23 fit the usual 8-4-4-4-12 GUID form.
    EXPECT_EQ(36u, strlen(m.m_appGuid));
    EXPECT_EQ('-', m.m_appGuid[8]);
    EXPECT_EQ('-', m.m_appGuid[23]);
    // A major number of -1 marks a firmware version that is not known yet.
    EXPECT_EQ(-1, m.m_fwMajor);
    EXPECT_EQ(1, m.m_inList);
    EXPECT_EQ(kMachineNew, m.m_state);
    CMachine other(CIpAddress(0x0A000001), 1);
    // The identifier is made anew for each machine and does not derive from the address, which is
    // the same for both.
    EXPECT_STRNE(m.m_appGuid, other.m_appGuid);
}

// The board element decides which groups of fields ReadXml takes over. No board takes both groups,
// K410 takes neither, K420 and K430 take only the IO firmware, and RPI takes only the application
// fields.
TEST(Machine, BoardDecidesWhichFieldsAreRead)
{
    const std::string fields =
        "<SETUP>Night</SETUP><APPVERSION>1v2r3</APPVERSION><APPGUID>0123456789abcdef0123456789abcdef01234567</APPGUID>"
        "<ALTERA>HW 1.2 SW 3.4</ALTERA>";
    struct Case {
        const char* board;
        int type;
        bool application;
        bool io;
    } cases[] = {
        {"", kBoardNone, true, true},
        {"<K410/>", kBoardK410, false, false},
        {"<K420/>", kBoardK420, false, true},
        {"<K430/>", kBoardK430, false, true},
        {"<RPI/>", kBoardRpi, true, false},
        {"<RPI/><K410/>", kBoardK410, false, false}, // K410 is tested first
    };
    for (const Case& c : cases) {
        Element e("<MACHINE>" + fields + c.board + "</MACHINE>");
        CMachine m(CIpAddress(1), 0);
        m.ReadXml(e.root);
        EXPECT_EQ(c.type, m.m_boardType) << c.board;
        // A skipped setup ends up empty rather than keeping the "Base" of a new machine, so
        // reading clears the field even when the board rules it out.
        EXPECT_STREQ(c.application ? "Night" : "", m.m_setup) << c.board;
        EXPECT_STREQ(c.application ? "1v2r3" : "", m.m_appVersion) << c.board;
        // The element holds 40 characters and the field keeps the first 36.
        EXPECT_STREQ(c.application ? "0123456789abcdef0123456789abcdef0123" : "", m.m_appGuid) << c.board;
        EXPECT_STREQ(c.io ? "HW 1.2 SW 3.4" : "", m.m_ioFirmware) << c.board;
    }
}

// An interface element that is present replaces all the values of that interface, and those it
// does not mention become empty. An interface whose element is absent keeps its old values, so a
// partial answer does not wipe the other port.
TEST(Machine, InterfaceValuesStayWithoutTheirElement)
{
    CMachine m(CIpAddress(1), 0);
    // Filled beforehand so that a value that was cleared can be told from one that was left alone.
    for (int i = 0; i < kIfValueCount; ++i)
        m.m_ifValues[i] = "old";
    Element e("<TROV><IF1><IP>10.0.0.5</IP></IF1><IF>2</IF></TROV>");
    m.ReadXml(e.root);
    EXPECT_STREQ("10.0.0.5", m.m_ifValues[kIf1Ip]);
    EXPECT_STREQ("", m.m_ifValues[kIf1Dhcp]);
    EXPECT_STREQ("", m.m_ifValues[kIf1Gateway]);
    EXPECT_STREQ("old", m.m_ifValues[kIf2Ip]);
    EXPECT_STREQ("old", m.m_ifValues[kIf2Dhcp]);
    EXPECT_EQ(2, m.m_ifNumber);
}

// A version must have the whole form, three numbers and a suffix that is not blank. Otherwise the
// major number becomes -1, the whole text goes into the suffix and the firmware text is empty. A
// suffix ends at the first blank, 0v0r0 is shown as "Missing", and an RPI board adds a prefix.
TEST(Machine, VersionTexts)
{
    struct Case {
        const char* text;
        int major, minor, release;
        const char* suffix;
        const char* firmware;
        int board;
    } cases[] = {
        {"4v2r11-b3", 4, 2, 11, "b3", "4v2r11-b3", kBoardNone},
        {"4v2r11", -1, -7, -7, "4v2r11", "", kBoardNone},       // minor and release stay
        {"0v0r0-x", 0, 0, 0, "x", "Missing", kBoardNone},
        {"4v0r1-x", 4, 0, 1, "x", "[RPI] 4v0r1-x", kBoardRpi},
        {"0v0r0-x", 0, 0, 0, "x", "[RPI] Missing", kBoardRpi},
        {"4v2r11-b3 extra", 4, 2, 11, "b3", "4v2r11-b3", kBoardNone},
        {"4v2r11- ", -1, -7, -7, "4v2r11- ", "", kBoardNone},
    };
    for (const Case& c : cases) {
        CMachine m(CIpAddress(1), 0);
        // -7 is a value that no case sets, so it shows that a failed scan leaves minor and release
        // as they were.
        m.m_fwMinor = m.m_fwRelease = -7;
        m.m_boardType = c.board;
        m.SetVersion(c.text);
        EXPECT_EQ(c.major, m.m_fwMajor) << c.text;
        EXPECT_EQ(c.minor, m.m_fwMinor) << c.text;
        EXPECT_EQ(c.release, m.m_fwRelease) << c.text;
        EXPECT_STREQ(c.suffix, m.m_fwSuffix) << c.text;
        EXPECT_STREQ(c.firmware, m.GetFirmwareText()) << c.text;
    }
    // A suffix longer than the field keeps its first 255 characters.
    CMachine m(CIpAddress(1), 0);
    m.SetVersion(("1v2r3-" + std::string(400, 's')).c_str());
    EXPECT_EQ(255u, strlen(m.m_fwSuffix));
    // The path that stores unscanned text in the suffix has to respect the same 255 character
    // limit.
    m.SetVersion(std::string(400, 'q').c_str());
    EXPECT_EQ(-1, m.m_fwMajor);
    EXPECT_EQ(255u, strlen(m.m_fwSuffix));
}

TEST(Machine, WrittenAndReadBackKeepsItsTextsButNotItsDisplayState)
{
    CMachine m(CIpAddress(0x0A000007), 1);
    // The angle brackets, ampersand and quotes only come back intact if the writer escapes them
    // and the reader undoes it.
    m.m_hostName = "Line <3> & \"press\"";
    m.m_comment = "north hall";
    m.m_config = "plant.lmx";
    m.m_setup = "Night";
    m.m_appVersion = "2v1r0";
    // Every text is different, so two values swapped on the way out or back would show up.
    const char* values[kIfValueCount] = {"DHCP", "Static", "10.0.0.7", "192.168.5.7", "255.0.0.0", "255.255.255.0",
                                         "10.0.0.254"};
    for (int i = 0; i < kIfValueCount; ++i)
        m.m_ifValues[i] = values[i];
    m.m_ifNumber = 2;
    m.SetVersion("4v2r11-b3");
    m.m_ioFirmware = "HW 1.2 SW 3.4";
    m.m_mac = "00:0A:0B:0C:0D:0E";
    m.m_boardType = kBoardK430;
    m.m_state = kMachineAnswered;
    m.m_duplicate = 1;
    m.m_identBlink = 30;

    CGTextStore store;
    CGXml document(&store, "MACHINE", nullptr);
    // The key is passed separately and wins over the machine's own address, 10.0.0.7. A machine
    // may therefore be filed under an address other than the one it carries.
    m.WriteXml(&store, document.GetRoot(), CIpAddress(0x0A000001));
    EXPECT_STREQ("10.0.0.1", document.FindPath("KEY")->GetText());

    CMachine back(CIpAddress(0x0A000001), 1);
    back.ReadXml(document.GetRoot());
    EXPECT_STREQ(m.m_hostName, back.m_hostName);
    EXPECT_STREQ(m.m_comment, back.m_comment);
    EXPECT_STREQ(m.m_config, back.m_config);
    EXPECT_STREQ("Night", back.m_setup); // board type none after reading: fields are read
    EXPECT_STREQ(m.m_appVersion, back.m_appVersion);
    EXPECT_STREQ(m.m_appGuid, back.m_appGuid);
    for (int i = 0; i < kIfValueCount; ++i)
        EXPECT_STREQ(values[i], back.m_ifValues[i]) << i;
    EXPECT_EQ(2, back.m_ifNumber);
    EXPECT_STREQ("4v2r11-b3", back.GetFirmwareText());
    EXPECT_STREQ(m.m_ioFirmware, back.m_ioFirmware);
    EXPECT_STREQ(m.m_mac, back.m_mac);
    // The board type is not restored, which is why the setup and application fields above could be
    // read: with K430 in the file they would have been skipped.
    EXPECT_EQ(kBoardNone, back.m_boardType);
    EXPECT_EQ(kMachineNew, back.m_state);
    EXPECT_EQ(0, back.m_duplicate);
    EXPECT_EQ(0, back.m_identBlink);
}

TEST(Machine, FingerprintTellsEveryWrittenDifferenceAndOnlyThose)
{
    // A save is skipped when the fingerprints say the file holds the list
    // already: a difference the fingerprint missed would be a change lost.
    auto base = [] {
        // Without kNoGuid each call would make a new identifier, and two equal machines would get
        // different fingerprints.
        CMachine m(CIpAddress(0x0A000007), 1, CMachine::kNoGuid);
        m.m_hostName = "press-line-seven";
        m.m_comment = "north hall";
        m.m_ifValues[kIf1Ip] = "10.0.0.7";
        m.SetVersion("4v2r11-b3");
        m.m_mac = "00:0A:0B:0C:0D:0E";
        return m;
    };
    const CIpAddress key(0x0A000007);
    const uint64_t reference = base().XmlFingerprint(key);
    struct Case {
        const char* what;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*change)(CMachine& m);
        bool differs;
    } cases[] = {
        {"a letter of the host name", [](CMachine& m) { m.m_hostName = "press-line-sevem"; }, true},
        {"a letter moved from the host name to the comment",
         [](CMachine& m) {
             // Joined together, the two texts are the same as before the change, so the
             // fingerprint has to take in where one field ends and the next begins.
             m.m_hostName = "press-line-seve";
             m.m_comment = "nnorth hall";
         },
         true},
        {"the comment emptied", [](CMachine& m) { m.m_comment = ""; }, true},
        {"a space for the empty config", [](CMachine& m) { m.m_config = " "; }, true},
        {"an interface value", [](CMachine& m) { m.m_ifValues[kIf1Ip] = "10.0.0.8"; }, true},
        {"the value moved to the other interface",
         [](CMachine& m) {
             // The same text under another interface must count as a change, so it also matters
             // which field a text belongs to.
             m.m_ifValues[kIf1Ip] = "";
             m.m_ifValues[kIf2Ip] = "10.0.0.7";
         },
         true},
        {"the firmware release", [](CMachine& m) { m.SetVersion("4v2r12-b3"); }, true},
        {"the interface number", [](CMachine& m) { m.m_ifNumber = 1; }, true},
        {"the last byte of a long text",
         [](CMachine& m) { m.m_comment = "north hall, second bay, beside the 400-tonne press, cabinet 7B"; }, true},
        {"the answer state, duplicate mark and blinking",
         [](CMachine& m) {
             // None of these values is written to the file. The machine's own address belongs here
             // too, because the KEY element comes from the key argument.
             m.m_state = kMachineAnswered;
             m.m_duplicate = 1;
             m.m_identBlink = 30;
             m.m_address = CIpAddress(0x0A000099);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMachine m = base();
        c.change(m);
        EXPECT_EQ(c.differs, m.XmlFingerprint(key) != reference);
        // What the writer makes on the way is the same number.
        CGTextStore store;
        CGXmlWriter writer(&store, false);
        // Writing through a CGXmlWriter returns the fingerprint of what was written. It has to
        // equal the one computed without writing, or comparing the two would wrongly report or
        // hide a change.
        EXPECT_EQ(m.XmlFingerprint(key), m.WriteXml(writer, key));
    }
    CMachine longer = base();
    // The case in the table compares a long comment with a short one. Here two long comments
    // differ only in their last character, so the end of a long text must count as well.
    longer.m_comment = "north hall, second bay, beside the 400-tonne press, cabinet 7A";
    EXPECT_NE(longer.XmlFingerprint(key), [&] {
        CMachine m = base();
        m.m_comment = "north hall, second bay, beside the 400-tonne press, cabinet 7B";
        return m.XmlFingerprint(key);
    }());
    EXPECT_NE(reference, base().XmlFingerprint(CIpAddress(0x0A000008))) << "the key";
}

TEST(Machine, EmptyFieldsAreLeftOutButInterfacesAndKeyAreAlwaysWritten)
{
    CMachine m(CIpAddress(0x0A000001), 1);
    m.m_setup = "";
    // A new machine comes with the setup "Base" and an identifier, and both would be written
    // unless they are emptied first. The identifier is a character array, so a zero first byte
    // makes it empty.
    m.m_appGuid[0] = 0;
    CGTextStore store;
    CGXml document(&store, "MACHINE", nullptr);
    m.WriteXml(&store, document.GetRoot(), m.m_address);
    std::string names;
    for (const CGXmlNode* c = document.GetRoot()->GetFirstChild(); c; c = c->GetNext())
        names += std::string(c->GetName()) + " ";
    // A new machine has no VERSION and no IF either, as its firmware version and interface number
    // are not set. The order is part of the check: both interfaces come before the key.
    EXPECT_EQ("IF1 IF2 KEY ", names);
}

TEST(Machine, VersionAndInterfaceNumbersAreWrittenAsTheCLibraryWould)
{
    // Covers negative numbers and both ends of the int range. The smallest int is spelled
    // -2147483647 - 1 because 2147483648 does not fit an int literal. The empty suffix still
    // leaves the hyphen at the end of the version.
    struct Case {
        int major, minor, release, ifNumber;
        const char* suffix;
    } cases[] = {
        {4, 2, 11, 1, "b3"},
        {0, 0, 0, 2, "x"},
        {12345, -7, 2147483647, -1, "long-suffix"},
        {-2147483647 - 1, 10, 100, 2147483647, ""},
    };
    for (const Case& c : cases) {
        CMachine m(CIpAddress(0x0A000001), 1);
        m.m_fwMajor = c.major;
        m.m_fwMinor = c.minor;
        m.m_fwRelease = c.release;
        std::strcpy(m.m_fwSuffix, c.suffix);
        m.m_ifNumber = c.ifNumber;
        CGTextStore store;
        CGXml document(&store, "MACHINE", nullptr);
        m.WriteXml(&store, document.GetRoot(), m.m_address);
        // Three numbers of up to 11 characters, three separators, 255 characters of suffix and the
        // terminator need 292 bytes.
        char version[320], number[16];
        snprintf(version, sizeof version, "%dv%dr%d-%s", c.major, c.minor, c.release, c.suffix);
        snprintf(number, sizeof number, "%d", c.ifNumber);
        ASSERT_NE(nullptr, document.GetRoot()->FindChild("VERSION")) << version;
        EXPECT_STREQ(version, document.GetRoot()->FindChild("VERSION")->GetText());
        ASSERT_NE(nullptr, document.GetRoot()->FindChild("IF")) << number;
        EXPECT_STREQ(number, document.GetRoot()->FindChild("IF")->GetText());
    }
    // The longest suffix the field holds is written whole.
    CMachine m(CIpAddress(0x0A000001), 1);
    // -1000000000 has 11 characters, as many as an int can take. With a full suffix the version
    // reaches its greatest length, 33 + 3 + 255 = 291 characters.
    m.m_fwMajor = -1000000000;
    m.m_fwMinor = -1000000000;
    m.m_fwRelease = -1000000000;
    std::string suffix(sizeof m.m_fwSuffix - 1, 's');
    std::strcpy(m.m_fwSuffix, suffix.c_str());
    CGTextStore store;
    CGXml document(&store, "MACHINE", nullptr);
    m.WriteXml(&store, document.GetRoot(), m.m_address);
    EXPECT_EQ("-1000000000v-1000000000r-1000000000-" + suffix,
              std::string(document.GetRoot()->FindChild("VERSION")->GetText()));
}

// Unlike a round trip through XML, a copy keeps the board type, the answer state, the duplicate
// mark and the blink count, and it takes over the identifier instead of making a new one. The
// fields are set to values other than the defaults so that a forgotten one shows.
TEST(Machine, CopyTakesEverything)
{
    CMachine a(CIpAddress(5), 0);
    a.m_mac = "m";
    a.m_inList = 1;
    a.m_state = 2;
    a.m_local = 1;
    a.m_duplicate = 1;
    a.m_identBlink = 9;
    a.m_boardType = kBoardRpi;
    a.SetVersion("1v2r3-x");
    CMachine* b = CMachine::CopyConstruct(a);
    EXPECT_EQ(a.m_address, b->m_address);
    EXPECT_STREQ(a.m_appGuid, b->m_appGuid);
    EXPECT_EQ(1, b->m_inList);
    EXPECT_EQ(2, b->m_state);
    EXPECT_EQ(1, b->m_local);
    EXPECT_EQ(1, b->m_duplicate);
    EXPECT_EQ(9, b->m_identBlink);
    EXPECT_EQ(kBoardRpi, b->m_boardType);
    EXPECT_STREQ("[RPI] 1v2r3-x", b->GetFirmwareText());
    // CopyConstruct returns a heap object that belongs to the caller.
    delete b;
}
