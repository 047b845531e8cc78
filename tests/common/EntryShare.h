// The share of a long test's rows or seeds that one test entry plays.
//
// A test that plays a list (named rows, fixed seeds) for minutes can run as
// several ctest entries side by side, each playing every Nth item of the
// list: tests/CMakeLists.txt gives such an entry TROV_ENTRY_SHARE="i/N"
// (i counted from 0).  Without it, or with a value that makes no sense, the
// test plays the whole list, as a run by hand does.
#pragma once

#include <cstddef>
#include <cstdlib>

namespace trovtest {

struct EntryShare {
    unsigned long index = 0;
    unsigned long count = 1;
};

inline EntryShare ThisEntrysShare()
{
    EntryShare share;
    const char* text = std::getenv("TROV_ENTRY_SHARE");
    if (text == nullptr || *text == '\0')
        return share;
    char* end = nullptr;
    const unsigned long index = std::strtoul(text, &end, 10);
    if (end == nullptr || *end != '/')
        return share;
    const unsigned long count = std::strtoul(end + 1, &end, 10);
    if (*end != '\0' || count == 0 || count > 64 || index >= count)
        return share;
    share.index = index;
    share.count = count;
    return share;
}

// Whether the item at `position` of the list belongs to this entry.
inline bool InThisEntrysShare(std::size_t position)
{
    const EntryShare share = ThisEntrysShare();
    return position % share.count == share.index;
}

} // namespace trovtest
