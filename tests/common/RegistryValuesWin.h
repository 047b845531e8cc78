#pragma once
// The values a save left below one registry key, sub-keys included: what
// a test compares between two saves, and what a benchmark writes again
// with the bare registry calls.
#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace trovtest {

// One stored value: its full key path, name, type and bytes.
struct RegistryValue {
    std::string key;
    std::string name;
    DWORD type;
    std::vector<BYTE> bytes;
};

// Every value below hParent\path, sub-keys included, in registry order.
inline void CollectRegistryValues(HKEY hParent, const std::string& path, std::vector<RegistryValue>& out)
{
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(hParent, path.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD nName = sizeof(name);
        DWORD type = 0;
        std::vector<BYTE> data(65536);
        DWORD nData = DWORD(data.size());
        if (::RegEnumValueA(hKey, i, name, &nName, nullptr, &type, data.data(), &nData) != ERROR_SUCCESS)
            break;
        data.resize(nData);
        out.push_back({path, name, type, std::move(data)});
    }
    for (DWORD i = 0;; ++i) {
        char sub[256];
        DWORD nSub = sizeof(sub);
        if (::RegEnumKeyExA(hKey, i, sub, &nSub, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        CollectRegistryValues(hParent, path + "\\" + sub, out);
    }
    ::RegCloseKey(hKey);
}

// Writes the data into every value of the given name below hParent\path
// whose key path ends with keySuffix (a pane's key, say "-103"), keeping
// each value's type; answers how many it wrote.
inline int SetValuesOfKeysEndingIn(HKEY hParent, const std::string& path, const std::string& keySuffix,
                                   const std::string& name, const void* data, DWORD nData)
{
    std::vector<RegistryValue> values;
    CollectRegistryValues(hParent, path, values);
    int nWritten = 0;
    for (const RegistryValue& value : values) {
        if (value.name != name || value.key.size() < keySuffix.size() ||
            value.key.compare(value.key.size() - keySuffix.size(), keySuffix.size(), keySuffix) != 0)
            continue;
        if (::RegSetKeyValueA(hParent, value.key.c_str(), value.name.c_str(), value.type, data, nData) == ERROR_SUCCESS)
            ++nWritten;
    }
    return nWritten;
}

// The first byte at which two values part (the shorter one's length when
// one begins the other).
inline size_t FirstByteApart(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return at;
}

// Up to eight bytes from `at`, in hex ("34 00 ", "(end) " past the end).
inline std::string HexFrom(const std::vector<BYTE>& bytes, size_t at)
{
    std::string text;
    char two[4];
    for (size_t i = at; i < bytes.size() && i < at + 8; ++i) {
        std::snprintf(two, sizeof two, "%02x ", bytes[i]);
        text += two;
    }
    return text.empty() ? std::string("(end) ") : text;
}

// Where two saves part, in words: "the second and the third close saved
// other values: 12 then 0 values", or the first value whose key, name,
// type or bytes differ, with the bytes from where they part; empty when
// they are byte for byte the same.
inline std::string SavesDifference(const std::vector<RegistryValue>& a, const std::vector<RegistryValue>& b)
{
    if (a.size() != b.size())
        return "other values: " + std::to_string(a.size()) + " then " + std::to_string(b.size()) + " values";
    for (size_t n = 0; n < a.size(); ++n) {
        if (a[n].key == b[n].key && a[n].name == b[n].name && a[n].type == b[n].type && a[n].bytes == b[n].bytes)
            continue;
        const size_t at = FirstByteApart(a[n].bytes, b[n].bytes);
        return "other bytes: " + a[n].key + "\\" + a[n].name + ": " + std::to_string(a[n].bytes.size()) + " then " +
               std::to_string(b[n].bytes.size()) + " bytes, from byte " + std::to_string(at) + ": " +
               HexFrom(a[n].bytes, at) + "then " + HexFrom(b[n].bytes, at);
    }
    return std::string();
}

// Every value that two saves hold otherwise, matched by key and name,
// in the order of the first save (then the values only the second holds):
// "<key>\<name>: 16 then 16 bytes, from byte 12: 84 01 00 00 then 06 02
// 00 00", "...: 4 bytes then none", "...: none then 4 bytes".
inline std::vector<std::string> SavedValueDifferences(const std::vector<RegistryValue>& a,
                                                      const std::vector<RegistryValue>& b)
{
    auto where = [](const RegistryValue& value) { return value.key + "\\" + value.name; };
    auto same = [](const RegistryValue& x, const RegistryValue& y) { return x.key == y.key && x.name == y.name; };
    std::vector<std::string> lines;
    std::vector<bool> matched(b.size(), false);
    for (const RegistryValue& x : a) {
        size_t n = 0;
        while (n < b.size() && (matched[n] || !same(x, b[n])))
            ++n;
        if (n == b.size()) {
            lines.push_back(where(x) + ": " + std::to_string(x.bytes.size()) + " bytes then none");
            continue;
        }
        matched[n] = true;
        const RegistryValue& y = b[n];
        if (x.type == y.type && x.bytes == y.bytes)
            continue;
        const size_t at = FirstByteApart(x.bytes, y.bytes);
        lines.push_back(where(x) + ": " + std::to_string(x.bytes.size()) + " then " + std::to_string(y.bytes.size()) +
                        " bytes" + (x.type != y.type ? ", of another type" : "") + ", from byte " +
                        std::to_string(at) + ": " + HexFrom(x.bytes, at) + "then " + HexFrom(y.bytes, at));
    }
    for (size_t n = 0; n < b.size(); ++n)
        if (!matched[n])
            lines.push_back(where(b[n]) + ": none then " + std::to_string(b[n].bytes.size()) + " bytes");
    return lines;
}

} // namespace trovtest
