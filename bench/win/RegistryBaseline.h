// The bare-registry side of the saved-state benchmarks: the values a
// library save left below one root (collected by
// tests/common/RegistryValuesWin.h), written then read again, exactly those
// keys, values and bytes, below another root with the plain registry calls.
#pragma once

#include "bench/win/AlternatingRounds.h"
#include "tests/common/RegistryValuesWin.h"

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace trovbench {

// Writes the values collected below root again below bareRoot (same
// sub-keys, names, types and bytes) and reads each one back.
inline void BareRegistrySaveLoad(const std::vector<trovtest::RegistryValue>& values, const std::string& root,
                                 const std::string& bareRoot)
{
    for (const trovtest::RegistryValue& v : values) {
        HKEY hKey = nullptr;
        const std::string key = bareRoot + v.key.substr(root.size());
        if (::RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey,
                              nullptr) != ERROR_SUCCESS)
            std::abort();
        ::RegSetValueExA(hKey, v.name.c_str(), 0, v.type, v.bytes.data(), DWORD(v.bytes.size()));
        ::RegCloseKey(hKey);
    }
    std::vector<BYTE> buffer(65536);
    for (const trovtest::RegistryValue& v : values) {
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
inline double TimeBareRegistrySaveLoad(const std::vector<trovtest::RegistryValue>& values, const std::string& root,
                                       const std::string& bareRoot)
{
    const double start = benchrounds::Now();
    BareRegistrySaveLoad(values, root, bareRoot);
    return benchrounds::Now() - start;
}

// The number of data bytes of the values.
inline size_t StoredBytes(const std::vector<trovtest::RegistryValue>& values)
{
    size_t nBytes = 0;
    for (const trovtest::RegistryValue& v : values)
        nBytes += v.bytes.size();
    return nBytes;
}

} // namespace trovbench
