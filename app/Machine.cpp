/*
 * Reads a controller from MACHINE XML, copies it and writes it back. CMachineXmlChildren gathers
 * the children in one walk, and ReadXml fills the fields from them according to the board found.
 * In the other direction a single routine, WriteMachineXml, decides what is put down and in which
 * order, and sends it to an output object: a document, a writer with a fingerprint, or a
 * fingerprint alone. Because all three share that routine, the fingerprint returned by a save can
 * be compared with a later one to see whether a machine changed.
 */
#include "app/Machine.h"

#include <cstring>
#include <vector>

#include "app/AppPlatform.h"
#include "app/TextScan.h"
#include "support/GXml.h"
#include "support/Utilities.h"

namespace {

const char* ChildTextOrEmpty(const CGXmlNode* element, const char* name)
{
    const CGXmlNode* child = element->FindChild(name);
    return child ? child->GetText() : "";
}

// Longer text is cut to size - 1 characters, and the result is terminated in either case. The size
// must be at least 1, as the terminator needs a place.
void CopyCut(char* out, size_t size, const char* text)
{
    size_t n = strlen(text);
    if (n >= size)
        n = size - 1;
    memcpy(out, text, n);
    out[n] = 0;
}

// The number as "%d" puts it down, at out; returns the end (no terminator).
char* AppendDecimal(char* out, int value)
{
    // Negated as unsigned, because the lowest int has no positive counterpart: -2147483648 gives
    // the magnitude 2147483648.
    unsigned magnitude = value < 0 ? 0u - (unsigned)value : (unsigned)value;
    if (value < 0)
        *out++ = '-';
    // Ten digits are enough for any 32-bit magnitude. They come out lowest first (the number 407
    // is stored as 7, 0, 4), so the second loop copies them backwards.
    char digits[10];
    int n = 0;
    // The body runs once even for 0, which therefore gives "0" and not an empty text.
    do {
        digits[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

// Where a machine's children go: into a document (element by element) or
// straight to a writer.  Both give the same text.
class MachineXmlOut {
public:
    virtual ~MachineXmlOut() = default;
    virtual void Leaf(const char* name, const char* text) = 0;
    virtual void Open(const char* name) = 0; // an element holding elements
    virtual void Close() = 0;
};

class MachineXmlToDocument : public MachineXmlOut {
public:
    // The given element is the bottom of the stack and the innermost open element is its top,
    // where new children go. Each Open needs its Close; one Close too many would remove the bottom
    // and leave Leaf without a parent.
    MachineXmlToDocument(CGTextStore* store, CGXmlNode* element) : m_store(store) { m_open.push_back(element); }
    void Leaf(const char* name, const char* text) override
    {
        m_open.back()->AddChild(m_store, name)->SetText(m_store, text);
    }
    void Open(const char* name) override { m_open.push_back(m_open.back()->AddChild(m_store, name)); }
    void Close() override { m_open.pop_back(); }

private:
    CGTextStore* m_store;
    std::vector<CGXmlNode*> m_open;
};

// FNV-1a over what would be written: 'L' name 0 text 0 per leaf, 'O' name 0
// per element holding elements, 'C' at its end (texts hold no 0 byte, so
// different outputs give different byte sequences).
class MachineXmlToFingerprint : public MachineXmlOut {
public:
    void Leaf(const char* name, const char* text) override
    {
        Byte('L');
        Text(name);
        Text(text);
    }
    void Open(const char* name) override
    {
        Byte('O');
        Text(name);
    }
    void Close() override { Byte('C'); }
    uint64_t Value() const
    {
        // A final mix, so that sums of fingerprints (a list's) do not
        // inherit the hash's linear structure.
        uint64_t z = m_hash + 0x9E3779B97F4A7C15ull;
        // Each step can be undone (a shift with exclusive or, or a multiplication by an odd
        // number), so the mix adds no collisions of its own.
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    void Byte(unsigned char c) { m_hash = (m_hash ^ c) * 0x100000001B3ull; }
    void Text(const char* text)
    {
        for (const unsigned char* p = (const unsigned char*)(text ? text : ""); *p; ++p)
            Byte(*p);
        // The closing 0 keeps neighbouring texts apart: without it "AB" followed by "C" would hash
        // like "A" followed by "BC".
        Byte(0);
    }
    uint64_t m_hash = 0xCBF29CE484222325ull;
};

// The writer's text and its fingerprint in one pass: a save remembers the
// fingerprint of each machine it wrote.
class MachineXmlToWriter : public MachineXmlOut {
public:
    explicit MachineXmlToWriter(CGXmlWriter& writer) : m_writer(writer) {}
    void Leaf(const char* name, const char* text) override
    {
        // The writer and the fingerprint must be given the same calls in the same order; otherwise
        // the value returned by a save would not match XmlFingerprint for an unchanged machine.
        m_writer.Leaf(name, text);
        m_fingerprint.Leaf(name, text);
    }
    void Open(const char* name) override
    {
        m_writer.BeginElement(name);
        m_fingerprint.Open(name);
    }
    void Close() override
    {
        m_writer.EndElement();
        m_fingerprint.Close();
    }
    uint64_t Fingerprint() const { return m_fingerprint.Value(); }

private:
    CGXmlWriter& m_writer;
    MachineXmlToFingerprint m_fingerprint;
};

// The MACHINE children of a machine, KEY being keyAddress.
void WriteMachineXml(const CMachine& m, MachineXmlOut& out, const CIpAddress& keyAddress)
{
    // The order of the calls from here on is the order in the output and enters the fingerprint.
    // Moving or adding a child therefore changes the fingerprints of machines that did not change
    // themselves. Empty texts are left out, and ReadXml takes a missing text child as "".
    if (!m.m_hostName.IsEmpty())
        out.Leaf("HOSTNAME", m.m_hostName);
    if (!m.m_comment.IsEmpty())
        out.Leaf("COMMENT", m.m_comment);
    if (!m.m_config.IsEmpty())
        out.Leaf("CONFIG", m.m_config);
    if (!m.m_setup.IsEmpty())
        out.Leaf("SETUP", m.m_setup);
    if (!m.m_appVersion.IsEmpty())
        out.Leaf("APPVERSION", m.m_appVersion);
    if (m.m_appGuid[0]) {
        char guid[37];
        CopyCut(guid, sizeof guid, m.m_appGuid);
        out.Leaf("APPGUID", guid);
    }
    static const struct {
        const char* name;
        int index;
    } if1Values[] = {{"DHCP", kIf1Dhcp}, {"IP", kIf1Ip}, {"NETMASK", kIf1Netmask}, {"GATEWAY", kIf1Gateway}},
      if2Values[] = {{"DHCP", kIf2Dhcp}, {"IP", kIf2Ip}, {"NETMASK", kIf2Netmask}};
    // IF1 and IF2 are opened even when they hold nothing. ReadXml replaces the interface values
    // only when it finds the element, so an empty one still says that the values are empty.
    out.Open("IF1");
    for (const auto& v : if1Values)
        if (!m.m_ifValues[v.index].IsEmpty())
            out.Leaf(v.name, m.m_ifValues[v.index]);
    out.Close();
    out.Open("IF2");
    for (const auto& v : if2Values)
        if (!m.m_ifValues[v.index].IsEmpty())
            out.Leaf(v.name, m.m_ifValues[v.index]);
    out.Close();
    if (m.m_ifNumber != 0) {
        char number[16];
        *AppendDecimal(number, m.m_ifNumber) = '\0';
        out.Leaf("IF", number);
    }
    // A major number of -1 marks an unknown version. No VERSION is written then, even if
    // SetVersion has kept the unscanned text in m_fwSuffix.
    if (m.m_fwMajor != -1) {
        // "%dv%dr%d-%s", put down by hand: this runs for every saved machine
        // at each save of a plant's list and each look at whether it changed.
        char version[320];
        // The buffer is large enough for the longest case: three numbers of up to 11 characters,
        // three separators, a suffix of 255 and the terminator make 33 + 3 + 255 + 1 = 292.
        char* p = AppendDecimal(version, m.m_fwMajor);
        *p++ = 'v';
        p = AppendDecimal(p, m.m_fwMinor);
        *p++ = 'r';
        p = AppendDecimal(p, m.m_fwRelease);
        *p++ = '-';
        CopyCut(p, sizeof version - (size_t)(p - version), m.m_fwSuffix);
        out.Leaf("VERSION", version);
    }
    if (!m.m_ioFirmware.IsEmpty())
        out.Leaf("ALTERA", m.m_ioFirmware);
    if (!m.m_mac.IsEmpty())
        out.Leaf("MAC", m.m_mac);
    // KEY is written for every machine and comes from the caller, not from m_address, so the two
    // may differ.
    out.Leaf("KEY", CIpAddressText(keyAddress));
}

} // namespace

void MakeGuidText(char text[37])
{
    AppGuid g;
    AppNewGuid(&g);
    // The digits come to 8 + 4 + 4 + 4 + 12 = 32, and with four hyphens and the terminator they
    // fill the 37 bytes exactly.
    FormatBounded(text, 37, "%.08x-%.04x-%.04x-%.02x%.02x-%.02x%.02x%.02x%.02x%.02x%.02x", (unsigned)g.data1,
                  (unsigned)g.data2, (unsigned)g.data3, g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4],
                  g.data4[5], g.data4[6], g.data4[7]);
}

CMachine::CMachine(const CIpAddress& address, int inList) : m_inList(inList), m_address(address)
{
    MakeGuidText(m_appGuid);
}

CMachine::CMachine(const CIpAddress& address, int inList, NoGuidTag) : m_inList(inList), m_address(address) {}

// CopyConstruct and TakeSavedFields both rely on this list of fields, so a new member of CMachine
// has to be added here or copies will silently lack it.
void CMachine::CopyFrom(const CMachine& other)
{
    if (&other == this)
        return;
    m_hostName = other.m_hostName;
    m_comment = other.m_comment;
    m_config = other.m_config;
    m_setup = other.m_setup;
    m_appVersion = other.m_appVersion;
    memcpy(m_appGuid, other.m_appGuid, sizeof m_appGuid);
    for (int i = 0; i < kIfValueCount; ++i)
        m_ifValues[i] = other.m_ifValues[i];
    m_ifNumber = other.m_ifNumber;
    m_fwMajor = other.m_fwMajor;
    m_fwMinor = other.m_fwMinor;
    m_fwRelease = other.m_fwRelease;
    memcpy(m_fwSuffix, other.m_fwSuffix, sizeof m_fwSuffix);
    m_ioFirmware = other.m_ioFirmware;
    m_mac = other.m_mac;
    m_inList = other.m_inList;
    m_state = other.m_state;
    m_local = other.m_local;
    m_address = other.m_address;
    m_duplicate = other.m_duplicate;
    m_identBlink = other.m_identBlink;
    m_boardType = other.m_boardType;
}

void CMachine::TakeSavedFields(const CMachine& theirs)
{
    // Everything is copied and then the present knowledge is put back. A new field that describes
    // the machine's current condition must be kept aside here too, or the other program's value
    // replaces it. The board type is not kept: it comes from theirs.
    int inList = m_inList, state = m_state, local = m_local;
    int duplicate = m_duplicate, blink = m_identBlink;
    CIpAddress address = m_address;
    CopyFrom(theirs);
    m_inList = inList;
    m_state = state;
    m_local = local;
    m_duplicate = duplicate;
    m_identBlink = blink;
    m_address = address;
}

CMachine* CMachine::CopyConstruct(const CMachine& other)
{
    // The constructor makes a fresh GUID, but CopyFrom overwrites it at once, so the copy has the
    // same GUID as the original.
    CMachine* machine = new CMachine(other.m_address, other.m_inList);
    machine->CopyFrom(other);
    return machine;
}

// The boards are tried in a fixed order and the first one found wins. CMachineXmlChildren::Board
// uses the same order; the two must stay in step to give the same answer for the same element.
int CMachine::DetectBoardType(const CGXmlNode* element)
{
    if (element->FindChild("K410"))
        return kBoardK410;
    if (element->FindChild("K420"))
        return kBoardK420;
    if (element->FindChild("K430"))
        return kBoardK430;
    if (element->FindChild("RPI"))
        return kBoardRpi;
    return kBoardNone;
}

CMachineXmlChildren::CMachineXmlChildren(const CGXmlNode* e)
{
    for (const CGXmlNode* c = e->GetFirstChild(); c; c = c->GetNext()) {
        const char* n = c->GetName();
        // Sorted out by the first letter: replies arrive by the thousand.
        int which = -1;
        // A new name needs an entry in the enum and a test under its first letter. Without the
        // test the child is passed over without any notice, as unknown names are.
        switch (n[0]) {
        case 'A':
            which = !strcmp(n, "APPVERSION") ? kAppVersion : !strcmp(n, "APPGUID") ? kAppGuid
                                                         : !strcmp(n, "ALTERA") ? kAltera : -1;
            break;
        case 'C': which = !strcmp(n, "COMMENT") ? kComment : !strcmp(n, "CONFIG") ? kConfig : -1; break;
        case 'H': which = !strcmp(n, "HOSTNAME") ? kHostName : -1; break;
        case 'I':
            which = !strcmp(n, "IF") ? kIf : !strcmp(n, "IF1") ? kIf1 : !strcmp(n, "IF2") ? kIf2
                                                               : !strcmp(n, "IDENTBUTTON") ? kIdentButton : -1;
            break;
        case 'K':
            which = !strcmp(n, "K410") ? kK410 : !strcmp(n, "K420") ? kK420 : !strcmp(n, "K430") ? kK430 : -1;
            break;
        case 'M': which = !strcmp(n, "MAC") ? kMac : -1; break;
        case 'R': which = !strcmp(n, "RPI") ? kRpi : -1; break;
        case 'S': which = !strcmp(n, "SETUP") ? kSetup : -1; break;
        case 'V': which = !strcmp(n, "VERSION") ? kVersion : -1; break;
        default: break;
        }
        // Of several children with one name the first is kept. The pointers lead into the tree
        // that was walked, so that tree must outlive this object.
        if (which >= 0 && !node[which])
            node[which] = c;
    }
}

const char* CMachineXmlChildren::Text(int which) const
{
    return node[which] ? node[which]->GetText() : "";
}

int CMachineXmlChildren::Board() const
{
    if (node[kK410])
        return kBoardK410;
    if (node[kK420])
        return kBoardK420;
    if (node[kK430])
        return kBoardK430;
    if (node[kRpi])
        return kBoardRpi;
    return kBoardNone;
}

void CMachine::ReadXml(const CGXmlNode* e)
{
    ReadXml(CMachineXmlChildren(e));
}

void CMachine::ReadXml(const CMachineXmlChildren& c)
{
    // The board comes first because it decides below which of the other children are taken into
    // account.
    m_boardType = c.Board();
    m_hostName = c.Text(c.kHostName);
    m_comment = c.Text(c.kComment);
    m_config = c.Text(c.kConfig);
    // The small boards carry no data set, application version or identity
    // of their own.
    bool hasApplication = m_boardType == kBoardNone || m_boardType == kBoardRpi;
    // For the K boards these three are emptied even if the element carries them, so nothing from
    // an earlier reading stays behind.
    m_setup = hasApplication ? c.Text(c.kSetup) : "";
    m_appVersion = hasApplication ? c.Text(c.kAppVersion) : "";
    CopyCut(m_appGuid, sizeof m_appGuid, hasApplication ? c.Text(c.kAppGuid) : "");
    // If IF1 is missing, its values stay as they were; if it is present, each child it lacks
    // empties the matching value. IF2 below follows the same rule.
    if (const CGXmlNode* if1 = c.node[c.kIf1]) {
        m_ifValues[kIf1Dhcp] = ChildTextOrEmpty(if1, "DHCP");
        m_ifValues[kIf1Ip] = ChildTextOrEmpty(if1, "IP");
        m_ifValues[kIf1Netmask] = ChildTextOrEmpty(if1, "NETMASK");
        m_ifValues[kIf1Gateway] = ChildTextOrEmpty(if1, "GATEWAY");
    }
    if (const CGXmlNode* if2 = c.node[c.kIf2]) {
        m_ifValues[kIf2Dhcp] = ChildTextOrEmpty(if2, "DHCP");
        m_ifValues[kIf2Ip] = ChildTextOrEmpty(if2, "IP");
        m_ifValues[kIf2Netmask] = ChildTextOrEmpty(if2, "NETMASK");
    }
    m_ifNumber = c.node[c.kIf] ? c.node[c.kIf]->GetInt(0) : 0;
    if (const CGXmlNode* version = c.node[c.kVersion]) {
        SetVersion(version->GetText());
    } else {
        // A missing VERSION also empties the suffix, while a text that does not scan is kept there
        // by SetVersion.
        m_fwMajor = m_fwMinor = m_fwRelease = -1;
        m_fwSuffix[0] = 0;
    }
    bool hasIoFirmware = m_boardType == kBoardNone || m_boardType == kBoardK420 || m_boardType == kBoardK430;
    m_ioFirmware = hasIoFirmware ? c.Text(c.kAltera) : "";
    m_mac = c.Text(c.kMac);
}

void CMachine::WriteXml(CGTextStore* store, CGXmlNode* e, const CIpAddress& keyAddress) const
{
    MachineXmlToDocument out(store, e);
    WriteMachineXml(*this, out, keyAddress);
}

uint64_t CMachine::WriteXml(CGXmlWriter& writer, const CIpAddress& keyAddress) const
{
    MachineXmlToWriter out(writer);
    WriteMachineXml(*this, out, keyAddress);
    return out.Fingerprint();
}

// Comparable with the result of an earlier WriteXml only when both were given the same keyAddress,
// as KEY is part of what is hashed.
uint64_t CMachine::XmlFingerprint(const CIpAddress& keyAddress) const
{
    MachineXmlToFingerprint out;
    WriteMachineXml(*this, out, keyAddress);
    return out.Value();
}

void CMachine::SetVersion(const char* text)
{
    if (!text)
        text = "";
    // "%dv%dr%d-%s": three numbers, then a suffix word (at most 255
    // characters are kept).
    int major, minor, release;
    // The scanner moves p behind each number. Every step depends on the one before, so reading
    // stops at the first mismatch, the end of the text included, and p is not used after a
    // failure. "4v12r3-beta x" gives 4, 12, 3 and the suffix "beta".
    const char* p = text;
    bool scanned = ScanDecimalInt(p, &major) && *p++ == 'v' && ScanDecimalInt(p, &minor) && *p++ == 'r' &&
                   ScanDecimalInt(p, &release) && *p++ == '-';
    if (scanned) {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
            ++p;
        size_t n = 0;
        while (p[n] && !(p[n] == ' ' || p[n] == '\t' || p[n] == '\n' || p[n] == '\r' || p[n] == '\v' || p[n] == '\f'))
            ++n;
        // The numbers are stored only once a suffix is found. "1v2r3-" has none, so it counts as
        // not scanned and is kept whole as the suffix.
        if (n > 0) {
            m_fwMajor = major;
            m_fwMinor = minor;
            m_fwRelease = release;
            if (n > sizeof m_fwSuffix - 1)
                n = sizeof m_fwSuffix - 1;
            memcpy(m_fwSuffix, p, n);
            m_fwSuffix[n] = 0;
            return;
        }
    }
    // Only the major number is reset here; minor and release keep what they held. Code that asks
    // whether the version is known must therefore test m_fwMajor.
    m_fwMajor = -1;
    CopyCut(m_fwSuffix, sizeof m_fwSuffix, text);
}

CString CMachine::GetFirmwareText() const
{
    CString text;
    // Returns before the prefix is added, so an RPI board of unknown firmware gives an empty text
    // and not a lone "[RPI] ".
    if (m_fwMajor == -1)
        return text;
    if (m_boardType == kBoardRpi)
        text = "[RPI] ";
    if (m_fwMajor == 0 && m_fwMinor == 0 && m_fwRelease == 0)
        text += "Missing";
    else
        text.AppendFormat("%dv%dr%d-%s", m_fwMajor, m_fwMinor, m_fwRelease, m_fwSuffix);
    return text;
}

bool CMachine::HasMacAndIf(const char* mac, int ifNumber) const
{
    // A null mac counts as "", and so matches a machine whose MAC is empty. The comparison is
    // exact, upper and lower case included.
    return m_ifNumber == ifNumber && strcmp(m_mac, mac ? mac : "") == 0;
}
