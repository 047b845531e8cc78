/*
 * Checks that a bitmap or PNG file held in memory is consistent with its own byte count and within
 * the program's size limits, without decoding a pixel. Each check returns null for an accepted
 * file, or else a phrase giving the reason, and fills the optional layout only on acceptance. The
 * tests run in a fixed order, because earlier ones make the reads and subtractions of later ones
 * valid. The same limits, turned round, give the widest image allowed for a height.
 */
#include "ui/foundation/ImageFileLayout.h"

#include <algorithm>

namespace {

const uint32_t kBitmapPlain = 0;
const uint32_t kBitmapRunLength8 = 1;
const uint32_t kBitmapRunLength4 = 2;
const uint32_t kBitmapBitFields = 3;

const size_t kBitmapFileHeaderBytes = 14;
const uint32_t kBitmapCoreHeaderBytes = 12;
const uint32_t kBitmapInfoHeaderBytes = 40;

uint16_t FileWordLe(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t FileDwordLe(const uint8_t* p)
{
    // Each byte is widened before it is shifted; as a plain int, a top byte of 0x80 or more would
    // be shifted into the sign.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
// PNG numbers have their highest byte first: 00 00 00 0D is 13.
uint32_t FileDwordBe(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Both callers refuse zero and negative sides first, since a negative one would pass the side test
// and turn huge in the unsigned product.
bool SizeTheLibraryTakes(int64_t width, int64_t height)
{
    return width <= kMaxImageFileSide && height <= kMaxImageFileSide &&
           uint64_t(width) * uint64_t(height) <= kMaxImageFilePixels;
}

// The header sizes the system's loader knows: the core header, the info
// header and its later versions (with bit masks, with alpha mask, 4 and 5).
bool KnownBitmapHeader(uint32_t size)
{
    return size == kBitmapCoreHeaderBytes || size == kBitmapInfoHeaderBytes || size == 52 || size == 56 ||
           size == 108 || size == 124;
}

// Run-length pixels must match their own depth and cannot be stored top-down; bit masks go only
// with 16 or 32 bits.
bool KnownBitmapPixels(bool core, uint16_t bitCount, uint32_t compression, bool topDown)
{
    if (core)
        return compression == kBitmapPlain && (bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24);
    switch (compression) {
    case kBitmapPlain:
        return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
    case kBitmapRunLength8:
        return bitCount == 8 && !topDown;
    case kBitmapRunLength4:
        return bitCount == 4 && !topDown;
    case kBitmapBitFields:
        return bitCount == 16 || bitCount == 32;
    default:
        return false;
    }
}

// Whether run-length pixels end inside their bytes: every run, jump and
// run of literal pixels is read whole before its end (an end-of-image
// mark may end them earlier).
bool RunLengthPixelsEndInside(const uint8_t* data, uint64_t count, uint16_t bitCount)
{
    uint64_t at = 0;
    while (at < count) {
        // Comparing what is left, rather than adding to the position, cannot overflow, because at
        // never passes count.
        if (count - at < 2)
            return false;
        const uint8_t first = data[at], second = data[at + 1];
        at += 2;
        if (first != 0)
            continue;  // a run of one value
        if (second == 1)
            return true;  // the end of the image
        if (second == 0)
            continue;  // the end of a row
        if (second == 2) {
            // A jump right and down.
            if (count - at < 2)
                return false;
            at += 2;
            continue;
        }
        // Literal pixels, padded to a whole number of 16-bit words.
        uint64_t bytes = bitCount == 8 ? second : (uint64_t(second) + 1) / 2;
        // Five literal pixels at 4 bits take 3 bytes and are padded to 4; at 8 bits they take 5
        // and are padded to 6.
        bytes += bytes & 1;
        if (count - at < bytes)
            return false;
        at += bytes;
    }
    // Data that stops exactly after a whole code is accepted even without an end-of-image mark.
    return true;
}

} // namespace

const char* CheckBitmapFile(const uint8_t* bytes, size_t count, ImageFileLayout* layout)
{
    // The 14 header bytes and 4 more are needed to read the info header's size below. The length
    // is tested before the first byte is looked at.
    if (bytes == nullptr || count < kBitmapFileHeaderBytes + 4 || bytes[0] != 'B' || bytes[1] != 'M')
        return "it is not a bitmap file";
    if (count > kMaxImageFileBytes)
        return "it is larger than an image file the program reads";
    const uint64_t pixelOffset = FileDwordLe(bytes + 10);
    const uint8_t* info = bytes + kBitmapFileHeaderBytes;
    const uint64_t infoRoom = count - kBitmapFileHeaderBytes;
    const uint32_t headerSize = FileDwordLe(info);
    if (!KnownBitmapHeader(headerSize))
        return "its header is of a kind the program does not read";
    // Must come before the fields are read: the core header's reach to byte 12 and the others' to
    // byte 36, within the 12 and 40 bytes these headers have at least.
    if (headerSize > infoRoom)
        return "its header runs past the end of the file";

    const bool core = headerSize == kBitmapCoreHeaderBytes;
    // In 64 bits the lowest 32-bit height, -2147483648, can be negated without overflow.
    int64_t width, height;
    uint16_t planes, bitCount;
    uint32_t compression = kBitmapPlain, coloursUsed = 0, compressedBytes = 0;
    if (core) {
        // The core header's sides are unsigned 16-bit numbers, so such an image is never top-down.
        width = FileWordLe(info + 4);
        height = FileWordLe(info + 6);
        planes = FileWordLe(info + 8);
        bitCount = FileWordLe(info + 10);
    } else {
        width = int32_t(FileDwordLe(info + 4));
        height = int32_t(FileDwordLe(info + 8));
        planes = FileWordLe(info + 12);
        bitCount = FileWordLe(info + 14);
        compression = FileDwordLe(info + 16);
        compressedBytes = FileDwordLe(info + 20);
        coloursUsed = FileDwordLe(info + 32);
    }
    const bool topDown = height < 0;
    const int64_t rows = topDown ? -height : height;
    if (planes != 1 || width <= 0 || rows <= 0)
        return "its header describes no image";
    if (!SizeTheLibraryTakes(width, rows))
        return "its image is larger than the program takes";
    if (!KnownBitmapPixels(core, bitCount, compression, topDown))
        return "its pixels are of a kind the program does not read";

    // Bit masks follow an info header of the first version; later ones
    // hold them.  The colour table comes next.
    const uint64_t masks = headerSize == kBitmapInfoHeaderBytes && compression == kBitmapBitFields ? 12 : 0;
    // A count of zero means a full table at up to 8 bits, for example 16 colours at 4 bits, and no
    // table at greater depths.
    uint64_t colours = coloursUsed != 0 ? coloursUsed : (bitCount <= 8 ? 1u << bitCount : 0);
    if (bitCount <= 8 && colours > (1u << bitCount))
        return "its colour table is larger than its depth allows";
    // Core headers have 3-byte table entries, the others 4. An 8-bit image with a 40-byte header
    // and a full table gives 14 + 40 + 256 * 4 = 1078.
    const uint64_t tableEnd =
        kBitmapFileHeaderBytes + uint64_t(headerSize) + masks + colours * (core ? 3 : 4);
    if (tableEnd > count)
        return "its colour table runs past the end of the file";
    // Once this holds, count - pixelOffset below cannot wrap round.
    if (pixelOffset >= count)
        return "its pixels are said to begin past the end of the file";
    // A gap between the table and the pixels is accepted; an overlap is not.
    if (pixelOffset < tableEnd)
        return "its pixels are said to begin inside its header";

    uint64_t pixelBytes;
    if (compression == kBitmapRunLength8 || compression == kBitmapRunLength4) {
        pixelBytes = compressedBytes;
        // Run-length data has no size that follows from width and height, so the header must state
        // one.
        if (pixelBytes == 0 || pixelBytes > count - pixelOffset)
            return "its compressed pixels run past the end of the file";
        if (!RunLengthPixelsEndInside(bytes + pixelOffset, pixelBytes, bitCount))
            return "its compressed pixels are cut short";
    } else {
        // Rows are padded to whole 32-bit words: 3 pixels at 24 bits are 72 bits, which become 3
        // words or 12 bytes.
        const uint64_t stride = (uint64_t(width) * bitCount + 31) / 32 * 4;
        pixelBytes = stride * uint64_t(rows);
        if (pixelBytes > count - pixelOffset)
            return "it holds fewer rows than its header promises";
    }
    // The height handed out is the positive row count; topDown alone carries the direction.
    if (layout != nullptr) {
        layout->width = int32_t(width);
        layout->height = int32_t(rows);
        layout->topDown = topDown;
        layout->bitCount = bitCount;
        layout->compression = compression;
        layout->pixelOffset = pixelOffset;
        layout->pixelBytes = pixelBytes;
    }
    return nullptr;
}

const char* CheckPngFile(const uint8_t* bytes, size_t count, ImageFileLayout* layout)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes == nullptr || count < sizeof kSignature)
        return "it is not a PNG file";
    for (size_t i = 0; i < sizeof kSignature; ++i) {
        if (bytes[i] != kSignature[i])
            return "it is not a PNG file";
    }
    if (count > kMaxImageFileBytes)
        return "it is larger than an image file the program reads";
    // Each chunk: its length, its kind, that many bytes and a check sum.
    uint64_t at = sizeof kSignature;
    bool header = false, imageData = false;
    int64_t width = 0, height = 0;
    while (true) {
        // A chunk takes at least 12 bytes: 4 each for length, kind and check sum. This test also
        // keeps the subtraction in the next one from wrapping.
        if (count - at < 12)
            return "it ends before its end chunk";
        const uint64_t length = FileDwordBe(bytes + at);
        const uint8_t* kind = bytes + at + 4;
        if (length > count - at - 12)
            return "a chunk runs past the end of the file";
        const uint8_t* data = bytes + at + 8;
        const bool isHeader = kind[0] == 'I' && kind[1] == 'H' && kind[2] == 'D' && kind[3] == 'R';
        if (!header) {
            // The header chunk comes first: size, bit depth, colour kind,
            // compression, filter and interlacing.
            if (!isHeader || length != 13)
                return "its header chunk is missing";
            // Held in 64 bits, a side of 0x80000000 or more stays positive and reaches the size
            // test as the large number it is.
            width = FileDwordBe(data);
            height = FileDwordBe(data + 4);
            if (width <= 0 || height <= 0)
                return "its header describes no image";
            if (!SizeTheLibraryTakes(width, height))
                return "its image is larger than the program takes";
            header = true;
        } else if (isHeader) {
            return "it has a second header chunk";
        } else if (kind[0] == 'I' && kind[1] == 'D' && kind[2] == 'A' && kind[3] == 'T') {
            imageData = true;
        } else if (kind[0] == 'I' && kind[1] == 'E' && kind[2] == 'N' && kind[3] == 'D') {
            if (!imageData)
                return "it holds no image data";
            // Bytes after the end chunk are not looked at.
            break;
        }
        // Steps over the data and the check sum, which is not compared. The header chunk at 8 with
        // 13 data bytes puts the next chunk at 8 + 12 + 13 = 33.
        at += 12 + length;
    }
    // The layout is reset first, as only the two sides are set for a PNG; the bitmap fields keep
    // their defaults.
    if (layout != nullptr) {
        *layout = ImageFileLayout();
        layout->width = int32_t(width);
        layout->height = int32_t(height);
    }
    return nullptr;
}

// Takes the smallest of three limits: the longest side, the pixel count shared among the rows, and
// the file's bytes shared among the rows. A height outside the permitted range gives 0.
int32_t MaxImageFileWidth(int32_t height)
{
    if (height <= 0 || height > kMaxImageFileSide)
        return 0;
    // Kept back from the file size limit, so that headers still fit beside the pixels.
    const uint64_t kRoomForHeaders = 64 * 1024;
    uint64_t width = uint64_t(kMaxImageFileSide);
    width = std::min<uint64_t>(width, kMaxImageFilePixels / uint64_t(height));
    // A row of 32-bit pixels, and a byte more (a PNG row's filter byte).
    width = std::min<uint64_t>(width, ((kMaxImageFileBytes - kRoomForHeaders) / uint64_t(height) - 1) / 4);
    // If 4001 bytes were left for each row, one would go to the filter byte and 4000 / 4 = 1000
    // pixels would fit. The cast loses nothing, as the width is at most kMaxImageFileSide.
    return int32_t(width);
}
