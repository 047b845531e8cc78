#pragma once
// Saved "MDITabsState" values of one MDI frame of tab groups, as the
// client area writes them (raw registry bytes), and damaged copies of it
// that load far slower than the value itself, made from it by their
// damage.  The tests and the MDI tabs benchmark share them.
//
// The frame that saves the good value: an MDI frame made with
// Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)),
// shown, with tab groups on; its children (style (WS_CHILD | WS_VISIBLE |
// WS_OVERLAPPEDWINDOW) & ~WS_SYSMENU, the default rectangle) answer the
// path they were opened with.  "a.lmx", "b.lmx", "c.lmx" and a second
// "a.lmx" are opened; a second group is made from the first one's right
// half (vertical), "c.lmx" and the second "a.lmx" are moved into it, and
// "c.lmx" is activated.
//
// Two groups side by side, each record ending with the group's window
// rectangle in screen coordinates: (4, 23, 320, 476) and (320, 23, 636,
// 476).
#include "tests/common/ui/DamagedState.h"

#include <algorithm>
#include <cstddef>

namespace trovtest {

// Where each group's window rectangle sits in the good value: after its
// record's tabs, options and sixteen colours.
constexpr size_t kMdiFirstGroupRectOffset = 0xD4;
constexpr size_t kMdiSecondGroupRectOffset = 0x17C;

inline SavedBytes MdiTabGroupsGood()
{
    return SavedBytesFromHex("01000000030000000100000000000000000000000000000001000000ffffffff"
                             "0000000001000000010000000100000028000000280000000200000002000000"
                             "010000000000000005612e6c6d780000000005612e6c6d7801000000ffffffff"
                             "ffffffff05622e6c6d780000000005622e6c6d7801000000ffffffffffffffff"
                             "0000000010000000c5d4f200ffdc7800becea100f0a0a100bca8e1009cc1b600"
                             "f7b88600d9adc200a5c2d700b3a6be00ead6a300f6fa7d00b5e99d005fc3cf00"
                             "c1838300cacad500000000000100000002000000040000001700000040010000"
                             "dc01000002000000000000000100000005632e6c6d780000000005632e6c6d78"
                             "00000000ffffffffffffffff05612e6c6d780000000005612e6c6d7800000000"
                             "ffffffffffffffff0000000010000000c5d4f200ffdc7800becea100f0a0a100"
                             "bca8e1009cc1b600f7b88600d9adc200a5c2d700b3a6be00ead6a300f6fa7d00"
                             "b5e99d005fc3cf00c1838300cacad50000000000010000000200000040010000"
                             "170000007c020000dc010000");
}

// The second group's rectangle reaches 671,088,640 pixels to the right
// and down, and a copy of the value's start trails the record: from the
// rectangle's right edge on, 226 bytes of the value from byte 45 on follow.
inline SavedBytes MdiTabGroupsWideGroup()
{
    const SavedBytes good = MdiTabGroupsGood();
    const size_t nKept = kMdiSecondGroupRectOffset + 8;
    SavedBytes bytes(nKept + 226);
    std::copy(good.begin(), good.begin() + nKept, bytes.begin());
    std::copy(good.begin() + 45, good.begin() + 45 + 226, bytes.begin() + nKept);
    return bytes;
}

// The first group's rectangle reaches 268,435,456 pixels down.
inline SavedBytes MdiTabGroupsTallGroup()
{
    return WithInt32At(MdiTabGroupsGood(), kMdiFirstGroupRectOffset + 12, 0x10000000);
}

} // namespace trovtest
