/*
 * Turns dialog values and controller texts into what is sent to a machine or named on disk. The
 * two command builders stream elements through an XML writer into a local text store, close them
 * all, and only then take the text out as a buffer the caller frees. The change test compares
 * addresses as numbers, through the same scanner that refuses malformed text. The path builders
 * work on strings alone and touch no file. No state is kept between calls.
 */
#include "app/MachineCommands.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/IpAddress.h"
#include "support/GTextStore.h"
#include "support/GXml.h"
#include "support/Utilities.h"

namespace {

char* TakeText(const CGTextStore& store)
{
    return store.GetText(nullptr);
}

bool ScanAddress(const char* text, uint32_t* value)
{
    int a, b, c, d;
    char extra;
    if (!text || std::sscanf(text, "%d.%d.%d.%d%c", &a, &b, &c, &d, &extra) != 4)
        return false;
    *value = ((uint32_t)a << 24) + ((uint32_t)b << 16) + ((uint32_t)c << 8) + (uint32_t)d;
    return true;
}

} // namespace

char* BuildReconfigureCommand(const CReconfigureValues& values, const char* mac)
{
    CGTextStore store;
    CGXmlWriter writer(&store, true);
    writer.BeginElement("TROV");
    writer.Leaf("COMMAND", "Reconfigure");
    // The element is left out altogether for an empty password, rather than sent as the digest of
    // an empty text.
    if (!values.password.IsEmpty()) {
        char digest[33] = "";
        Md5Hex(digest, 32, values.password, -1);
        writer.Leaf("PASSWORD", digest);
    }
    writer.Leaf("MAC", mac ? mac : "");
    writer.Leaf("COMMENT", values.comment);
    writer.BeginElement("IF1");
    writer.Leaf("DHCP", values.dhcp);
    writer.Leaf("IP", CIpAddressText(values.if1Ip));
    writer.Leaf("NETMASK", CIpAddressText(values.if1Netmask));
    writer.Leaf("GATEWAY", CIpAddressText(values.if1Gateway));
    writer.EndElement();
    writer.BeginElement("IF2");
    writer.Leaf("IP", CIpAddressText(values.if2Ip));
    writer.Leaf("NETMASK", CIpAddressText(values.if2Netmask));
    writer.EndElement();
    writer.EndAll();
    return TakeText(store);
}

char* BuildIdentifyCommand(const char* mac)
{
    CGTextStore store;
    CGXmlWriter writer(&store, false);
    writer.BeginElement("TROV");
    writer.Leaf("COMMAND", "Identify");
    writer.Leaf("MAC", mac ? mac : "");
    writer.EndAll();
    return TakeText(store);
}

bool SameAddressText(const char* a, const char* b)
{
    uint32_t va = 0, vb = 0;
    if (!a || !b || !*a || !*b)
        return false;
    return ScanAddress(a, &va) && ScanAddress(b, &vb) && va == vb;
}

bool ConfigureChanged(const CConfigureTexts& before, const CConfigureTexts& after)
{
    if (std::strcmp(before.dhcp, after.dhcp) != 0)
        return true;
    if (!SameAddressText(before.if1Ip, after.if1Ip) || !SameAddressText(before.if1Netmask, after.if1Netmask) ||
        !SameAddressText(before.if1Gateway, after.if1Gateway) || !SameAddressText(before.if2Ip, after.if2Ip) ||
        !SameAddressText(before.if2Netmask, after.if2Netmask))
        return true;
    return std::strcmp(before.comment, after.comment) != 0;
}

namespace {

bool IsReservedDeviceName(std::string stem)
{
    // The system ignores blanks at the end of the part before the extension.
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    for (char& c : stem)
        c = (char)std::toupper((unsigned char)c);
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

std::string NamePart(const char* text)
{
    std::string part(text ? text : "");
    // Cutting before the replacement is enough, because each refused character becomes exactly one
    // '_' and the part cannot grow.
    if (part.size() > kBackupNamePartMax)
        part.resize(kBackupNamePartMax);
    return part;
}

} // namespace

std::string WindowsFileName(const std::string& name)
{
    std::string result;
    result.reserve(name.size() + 1);
    for (char ch : name) {
        unsigned char c = (unsigned char)ch;
        // The unsigned copy keeps bytes from 0x80 up from testing as below 32 where char is
        // signed.
        bool refused = c < 32 || std::strchr("<>:\"/\\|?*", ch) != nullptr;
        result += refused ? '_' : ch;
    }
    // The system drops dots and blanks at the end of a name.
    for (size_t i = result.size(); i > 0 && (result[i - 1] == '.' || result[i - 1] == ' '); --i)
        result[i - 1] = '_';
    // The stem ends at the first dot, so "con.tar.gz" becomes "_con.tar.gz". This runs after the
    // end is replaced: "CON." is already "CON_" and needs no prefix.
    if (IsReservedDeviceName(result.substr(0, result.find('.'))))
        result.insert(result.begin(), '_');
    return result.empty() ? std::string("_") : result;
}

CString BuildBackupPath(const char* folder, const char* mac, const char* config, int year, int month, int day,
                        int hour, int minute, int second)
{
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "_%04d%02d%02d%02d%02d%02d_", year, month, day, hour, minute, second);
    // At most 119 + 16 + 119 = 254 bytes with a four-digit year, which leaves one for the '_' that
    // may go in front.
    std::string name = WindowsFileName(NamePart(mac) + stamp + NamePart(config));
    CString path;
    path.Format("%s\\%s", folder ? folder : "", name.c_str());
    return path;
}

CString MachineLogPath(const char* chosenPath, uint32_t address)
{
    CString path(chosenPath ? chosenPath : "");
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", (unsigned)(address >> 24), (unsigned)((address >> 16) & 0xFF),
                  (unsigned)((address >> 8) & 0xFF), (unsigned)(address & 0xFF));
    int slash = path.ReverseFind('\\');
    int slash2 = path.ReverseFind('/');
    if (slash2 > slash)
        slash = slash2;
    int dot = path.ReverseFind('.');
    CString result;
    // A dot before the last separator belongs to a folder: "C:\logs.d\run" gets the address at its
    // end, while "C:\logs\run.txt" becomes "C:\logs\run_10.0.0.5.txt". A path whose only dot is
    // its first character counts as having no extension.
    if (dot > slash && dot > 0)
        result.Format("%s_%s%s", static_cast<LPCSTR>(path.Left(dot)), text, static_cast<LPCSTR>(path.Mid(dot)));
    else
        result.Format("%s_%s", static_cast<LPCSTR>(path), text);
    return result;
}
