#pragma once
// The bytes an object's archive holds, as a saved state or the clipboard
// would carry them.
#include "framework/Archive.h"
#include "framework/File.h"

#include <cstdlib>
#include <vector>

namespace trovtest {

inline std::vector<BYTE> StoredBytes(CObject& object)
{
    CMemFile file(256);
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&object);
        ar.Close();
    }
    const size_t n = size_t(file.GetLength());
    BYTE* pBytes = file.Detach();
    std::vector<BYTE> bytes(pBytes, pBytes + n);
    std::free(pBytes);
    return bytes;
}

} // namespace trovtest
