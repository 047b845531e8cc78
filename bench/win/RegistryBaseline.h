// The bare-registry side of the saved-state benchmarks: the values a
// library save left below one root, and writing then reading exactly those
// keys, values and bytes below another root with the plain registry calls.
#pragma once

#include "bench/win/AlternatingRounds.h"

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace trovbench {

// One stored value: its full key path, name, type and bytes.
struct StoredValue {
    std::string key;
    std::string name;
    DWORD type;
    std::vector<BYTE> bytes;
};

// Every value below hParent\path, sub-keys included, in registry order.
inline void CollectRegistryValues(HKEY hParent, const std::string& path, std::vector<StoredValue>& out)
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

// Writes the values collected below root again below bareRoot (same
// sub-keys, names, types and bytes) and reads each one back.
inline void BareRegistrySaveLoad(const std::vector<StoredValue>& values, const std::string& root,
                                 const std::string& bareRoot)
{
    for (const StoredValue& v : values) {
        HKEY hKey = nullptr;
        const std::string key = bareRoot + v.key.substr(root.size());
        if (::RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey,
                              nullptr) != ERROR_SUCCESS)
            std::abort();
        ::RegSetValueExA(hKey, v.name.c_str(), 0, v.type, v.bytes.data(), DWORD(v.bytes.size()));
        ::RegCloseKey(hKey);
    }
    std::vector<BYTE> buffer(65536);
    for (const StoredValue& v : values) {
        HKEY hKey = nullptr;
        const std::string key = bareRoot + v.key.substr(root.size());
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
            std::abort();
        DWORD nBytes = DWORD(buffer.size());
        ::RegQueryValueExA(hKey, v.name.c_str(), nullptr, nullptr, buffer.data(), &nBytes);
        ::RegCloseKey(hKey);
    }
}

// The seconds one bare save and load of the values takes.
inline double TimeBareRegistrySaveLoad(const std::vector<StoredValue>& values, const std::string& root,
                                       const std::string& bareRoot)
{
    const double start = benchrounds::Now();
    BareRegistrySaveLoad(values, root, bareRoot);
    return benchrounds::Now() - start;
}

// The number of data bytes of the values.
inline size_t StoredBytes(const std::vector<StoredValue>& values)
{
    size_t nBytes = 0;
    for (const StoredValue& v : values)
        nBytes += v.bytes.size();
    return nBytes;
}

} // namespace trovbench
