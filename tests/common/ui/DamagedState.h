#pragma once
// Damaged copies of a good saved value, for the tests of the library's
// readers of saved state (archives in the registry, stored byte values):
// the value cut short at many points, a number patched, a stored class
// name swapped, a text's length pointing past the end.  And a count of the
// live heap blocks, so a test can see that a reader that failed left
// nothing it made behind.
//
// A reader given any of these must not crash, must answer failure and must
// keep the state it had.  Tests build their table from these rows plus
// rows of their own (counts at offsets they know).
#include "tests/common/GuardedHeapWin.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace trovtest {

using SavedBytes = std::vector<unsigned char>;

struct DamagedValue {
    std::string what;
    SavedBytes bytes;
};

// Bytes written as hexadecimal digits, two a byte (a saved value kept as
// text); anything that is not a digit pair ends the bytes.
inline SavedBytes SavedBytesFromHex(const std::string& hex)
{
    auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    SavedBytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0)
            break;
        bytes.push_back((unsigned char)(hi * 16 + lo));
    }
    return bytes;
}

// The value cut short: every length from 0 to one short of the whole when
// the value is small (under nMax or 64 bytes); else every length near both ends and nMax lengths
// spread evenly between them.
inline std::vector<DamagedValue> CutsOf(const SavedBytes& good, size_t nMax = 400)
{
    std::vector<size_t> lengths;
    const size_t n = good.size();
    if (n <= nMax || n <= 64) { // under 64 bytes the ends overlap: take every cut
        for (size_t i = 0; i < n; ++i)
            lengths.push_back(i);
    } else {
        for (size_t i = 0; i < 32; ++i) {
            lengths.push_back(i);
            lengths.push_back(n - 1 - i);
        }
        for (size_t k = 0; k < nMax; ++k)
            lengths.push_back(32 + (n - 64) * k / nMax);
        std::sort(lengths.begin(), lengths.end());
        lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
    }
    std::vector<DamagedValue> cuts;
    for (size_t length : lengths)
        cuts.push_back({"cut to " + std::to_string(length) + " of " + std::to_string(n) + " bytes",
                        SavedBytes(good.begin(), good.begin() + std::ptrdiff_t(length))});
    return cuts;
}

// The bytes with a little-endian number written over those at offset.
inline SavedBytes WithInt32At(SavedBytes bytes, size_t offset, int32_t value)
{
    for (int i = 0; i < 4 && offset + size_t(i) < bytes.size(); ++i)
        bytes[offset + size_t(i)] = (unsigned char)(uint32_t(value) >> (8 * i));
    return bytes;
}
inline SavedBytes WithWordAt(SavedBytes bytes, size_t offset, uint16_t value)
{
    for (int i = 0; i < 2 && offset + size_t(i) < bytes.size(); ++i)
        bytes[offset + size_t(i)] = (unsigned char)(value >> (8 * i));
    return bytes;
}

// Where text first appears at or after from; npos when it does not.
inline size_t FindIn(const SavedBytes& bytes, const std::string& text, size_t from = 0)
{
    if (text.empty() || bytes.size() < text.size())
        return std::string::npos;
    for (size_t i = from; i + text.size() <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, text.data(), text.size()) == 0)
            return i;
    return std::string::npos;
}

// The archive with every stored class name `from` (after its 16-bit
// length) replaced by `to`, the length fixed up: the class an archive
// names is then unknown, or one that exists but is the wrong kind.
inline SavedBytes WithClassName(const SavedBytes& bytes, const std::string& from, const std::string& to)
{
    SavedBytes out;
    size_t i = 0;
    for (size_t at = FindIn(bytes, from); at != std::string::npos; at = FindIn(bytes, from, i)) {
        if (at < 2 || bytes[at - 2] != (unsigned char)from.size() || bytes[at - 1] != (unsigned char)(from.size() >> 8)) {
            out.insert(out.end(), bytes.begin() + std::ptrdiff_t(i), bytes.begin() + std::ptrdiff_t(at + 1));
            i = at + 1;
            continue;
        }
        out.insert(out.end(), bytes.begin() + std::ptrdiff_t(i), bytes.begin() + std::ptrdiff_t(at - 2));
        out.push_back((unsigned char)to.size());
        out.push_back((unsigned char)(to.size() >> 8));
        out.insert(out.end(), to.begin(), to.end());
        i = at + from.size();
    }
    out.insert(out.end(), bytes.begin() + std::ptrdiff_t(std::min(i, bytes.size())), bytes.end());
    return out;
}

// The archive with the length of the first stored text `text` (its
// one-byte prefix) made to reach far past the end of the value: 0xFF, a
// 16-bit 0xFFFF and a 32-bit length of about two billion.
inline SavedBytes WithTextLengthPastEnd(const SavedBytes& bytes, const std::string& text)
{
    for (size_t at = FindIn(bytes, text); at != std::string::npos; at = FindIn(bytes, text, at + 1)) {
        if (at == 0 || bytes[at - 1] != (unsigned char)text.size())
            continue;
        SavedBytes out(bytes.begin(), bytes.begin() + std::ptrdiff_t(at - 1));
        for (unsigned char b : {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F})
            out.push_back(b);
        out.insert(out.end(), bytes.begin() + std::ptrdiff_t(at), bytes.end());
        return out;
    }
    return bytes;
}

// The heap blocks in use: the guarded allocator's, where the test
// programs' objects live (the C runtime's own heap holds only what the
// runtime allocates for itself), or the C runtime's with the guards off.
inline long LiveHeapBlocks() { return LiveBlocks().blocks; }

} // namespace trovtest
