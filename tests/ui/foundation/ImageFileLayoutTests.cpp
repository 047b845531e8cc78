// An image file's headers checked against its length before any loader
// reads it: bitmap files whole, cut short or with damaged sizes, of every
// kind the system's loader reads; PNG files chunk by chunk.
#include <gtest/gtest.h>

#include "tests/ui/foundation/ImageFileBytes.h"
#include "ui/foundation/ImageFileLayout.h"

#include <string>
#include <vector>

namespace {

// Builds small image files in memory and compares the verdict of CheckBitmapFile and CheckPngFile
// with an expected problem text, null standing for a file that is accepted. The bitmap and PNG
// tests each walk a table of named cases: whole files come from the builders, and damaged ones are
// made from those by cutting bytes off, splicing them or overwriting one field. For an accepted
// bitmap the reported layout is compared field by field as well. The last test ties
// MaxImageFileWidth to the bitmap check, so that the two keep the same limit.
void PutLittleEndian(std::string& out, uint32_t value, int bytes)
{
    // The lowest byte goes first and bytes above the count are dropped: 1078 in two bytes becomes
    // 36 04 in hex. A negative size cast to uint32_t keeps its two's complement form.
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

// A bitmap file of any kind: the file header, an info header of 40 bytes
// (or a core header of 12), the colour table's entries (or bit masks) as
// given, and the pixel bytes as given.
std::string BitmapFileOf(uint32_t headerSize, int32_t width, int32_t height, uint16_t bitCount,
                         uint32_t compression, uint32_t tableBytes, const std::string& pixels)
{
    std::string header;
    PutLittleEndian(header, headerSize, 4);
    // A core header holds its sizes in 16 bits and has no compression field, so the compression
    // argument goes unused here. The five fields fill exactly 12 bytes.
    if (headerSize == 12) {
        PutLittleEndian(header, uint32_t(width), 2);
        PutLittleEndian(header, uint32_t(height), 2);
        PutLittleEndian(header, 1, 2);
        PutLittleEndian(header, bitCount, 2);
    } else {
        PutLittleEndian(header, uint32_t(width), 4);
        PutLittleEndian(header, uint32_t(height), 4);
        PutLittleEndian(header, 1, 2);
        PutLittleEndian(header, bitCount, 2);
        PutLittleEndian(header, compression, 4);
        // The image size field, at file offset 34, is the true length of the pixels given. A case
        // that needs a false length overwrites it afterwards.
        PutLittleEndian(header, uint32_t(pixels.size()), 4);
        // The fields so far take 24 bytes; the rest up to 40 or 124 is zero. That leaves the count
        // of colours at 0, which in a bitmap means the full table for the depth: 256 entries of 4
        // bytes, or 1024, at 8 bits.
        header.resize(headerSize, '\0');
    }
    // The file header is 14 bytes: the mark and three 32-bit fields. With a 40-byte header and a
    // 1024-byte table the pixels begin at 1078.
    const uint32_t offset = uint32_t(14 + header.size() + tableBytes);
    std::string file("BM");
    PutLittleEndian(file, uint32_t(offset + pixels.size()), 4);
    PutLittleEndian(file, 0, 4);
    PutLittleEndian(file, offset, 4);
    return file + header + std::string(tableBytes, '\x40') + pixels;
}

std::string BlueBitmapFile(int width, int height, int bitCount)
{
    return striptest::BmpFile(width, height, bitCount, [](int, int) { return striptest::Argb(0xFF, 0, 0, 0xFF); });
}

// 8-bit run-length pixels of a 4 x 2 image: a run of four, the end of the
// row, four literal pixels, the end of the image.
const std::string kRunLength8("\x04\x01\x00\x00\x00\x04\x01\x02\x03\x04\x00\x01", 12);

// One row of a test table. The layout counts only where problem is null; rejected cases leave it
// at its defaults and it is not compared.
struct LayoutCase {
    const char* what;
    std::string file;
    const char* problem;  // null: the file fits its headers
    ImageFileLayout layout;
};

// The expected height is positive even for rows stored from the top, where topDown carries the
// sign. The pixel bytes are padded row length times height, or the stored length for run-length
// pixels.
ImageFileLayout ExpectedLayout(int32_t width, int32_t height, uint16_t bitCount, uint32_t compression, uint64_t offset,
                       uint64_t bytes, bool topDown = false)
{
    ImageFileLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitCount = bitCount;
    layout.compression = compression;
    layout.pixelOffset = offset;
    layout.pixelBytes = bytes;
    layout.topDown = topDown;
    return layout;
}

} // namespace

TEST(ImageFileLayoutTest, ABitmapFileIsTakenOnlyWhenEveryPartLiesInsideIt)
{
    // Rows are 32 * 3 = 96 and 32 * 4 = 128 bytes, so the files are 54 + 1440 = 1494 and 54 + 1920
    // = 1974 bytes long. The cut and patched cases below start from these.
    const std::string blue24 = BlueBitmapFile(32, 15, 24), blue32 = BlueBitmapFile(32, 15, 32);
    const std::string topDown = striptest::WithField32(blue24, 22, uint32_t(-15));
    // The seven bytes left end after the first of four literal pixels. As the pixels are cut
    // before the file is built, its size field says 7 and agrees with the file's length; only
    // following the run-length codes shows the damage.
    const std::string cutRunLength = BitmapFileOf(40, 4, 2, 8, 1, 1024, kRunLength8.substr(0, 7));
    // Some files break more than one rule, so the expected text also fixes the order of the
    // checks. The file with its colour table cut is 154 bytes long while its pixel offset is 1078,
    // yet the table is to be reported, not the offset. Limits are tried at their edge: a pixel
    // offset equal to the file's length is refused, as are 17 colours at 4 bits, which allow 16.
    // The most negative height has no positive counterpart in 32 bits, so it can't simply be
    // negated.
    const std::vector<LayoutCase> cases = {
        {"a 24-bit file", blue24, nullptr, ExpectedLayout(32, 15, 24, 0, 54, 96 * 15)},
        {"a 32-bit file", blue32, nullptr, ExpectedLayout(32, 15, 32, 0, 54, 128 * 15)},
        {"rows stored from the top", topDown, nullptr, ExpectedLayout(32, 15, 24, 0, 54, 96 * 15, true)},
        {"a 24-bit file of 40 pixels (rows padded)", BlueBitmapFile(40, 15, 24), nullptr, ExpectedLayout(40, 15, 24, 0, 54, 120 * 15)},
        {"a core header", BitmapFileOf(12, 2, 2, 24, 0, 0, std::string(16, '\1')), nullptr,
         ExpectedLayout(2, 2, 24, 0, 26, 16)},
        {"an 8-bit file with its colour table", BitmapFileOf(40, 4, 2, 8, 0, 1024, std::string(8, '\1')), nullptr,
         ExpectedLayout(4, 2, 8, 0, 14 + 40 + 1024, 8)},
        {"16 bits with bit masks", BitmapFileOf(40, 2, 1, 16, 3, 12, std::string(4, '\1')), nullptr,
         ExpectedLayout(2, 1, 16, 3, 14 + 40 + 12, 4)},
        {"a version 5 header", BitmapFileOf(124, 1, 1, 32, 0, 0, std::string(4, '\1')), nullptr,
         ExpectedLayout(1, 1, 32, 0, 14 + 124, 4)},
        {"8-bit run-length pixels", BitmapFileOf(40, 4, 2, 8, 1, 1024, kRunLength8), nullptr,
         ExpectedLayout(4, 2, 8, 1, 14 + 40 + 1024, 12)},

        {"height 150 over 15 rows", striptest::WithField32(blue24, 22, 150),
         "it holds fewer rows than its header promises", {}},
        {"height 150 over 15 rows of 32 bits", striptest::WithField32(blue32, 22, 150),
         "it holds fewer rows than its header promises", {}},
        {"its last row cut", blue24.substr(0, blue24.size() - 1), "it holds fewer rows than its header promises", {}},
        {"pixel offset past the end", striptest::WithField32(blue24, 10, 100000),
         "its pixels are said to begin past the end of the file", {}},
        {"pixel offset at the end", striptest::WithField32(blue24, 10, uint32_t(blue24.size())),
         "its pixels are said to begin past the end of the file", {}},
        {"pixel offset inside the header", striptest::WithField32(blue24, 10, 20),
         "its pixels are said to begin inside its header", {}},
        {"cut inside its header", blue24.substr(0, 30), "its header runs past the end of the file", {}},
        {"no file header", blue24.substr(0, 10), "it is not a bitmap file", {}},
        {"no bitmap mark", "XY" + blue24.substr(2), "it is not a bitmap file", {}},
        {"a header of an unknown size", striptest::WithField32(blue24, 14, 64),
         "its header is of a kind the program does not read", {}},
        {"width 0", striptest::WithField32(blue24, 18, 0), "its header describes no image", {}},
        {"a negative width", striptest::WithField32(blue24, 18, uint32_t(-32)), "its header describes no image", {}},
        {"height 0", striptest::WithField32(blue24, 22, 0), "its header describes no image", {}},
        {"the most negative height", striptest::WithField32(blue24, 22, 0x80000000u),
         "its image is larger than the program takes", {}},
        {"a width beyond the program's", striptest::WithField32(blue24, 18, 0x7FFFFFF0u),
         "its image is larger than the program takes", {}},
        {"7 bits a pixel", BitmapFileOf(40, 4, 2, 7, 0, 0, std::string(16, '\1')),
         "its pixels are of a kind the program does not read", {}},
        {"run-length pixels of 24 bits", BitmapFileOf(40, 4, 2, 24, 1, 0, kRunLength8),
         "its pixels are of a kind the program does not read", {}},
        {"a colour table beyond its depth", striptest::WithField32(
             BitmapFileOf(40, 4, 2, 4, 0, 64, std::string(8, '\1')), 14 + 32, 17),
         "its colour table is larger than its depth allows", {}},
        {"its colour table cut", BitmapFileOf(40, 4, 2, 8, 0, 1024, "").substr(0, 14 + 40 + 100),
         "its colour table runs past the end of the file", {}},
        {"run-length pixels longer than the file",
         striptest::WithField32(BitmapFileOf(40, 4, 2, 8, 1, 1024, kRunLength8), 14 + 20, 4000),
         "its compressed pixels run past the end of the file", {}},
        {"run-length pixels cut inside a literal run", cutRunLength, "its compressed pixels are cut short", {}},
    };
    for (const LayoutCase& c : cases) {
        // The loop goes on after a failed expectation, so the case's name is put on each failure
        // message.
        SCOPED_TRACE(c.what);
        ImageFileLayout layout;
        const char* problem =
            CheckBitmapFile(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size(), &layout);
        // EXPECT_STREQ takes two null pointers as equal and a null against a text as different, so
        // one line serves accepted and refused files.
        EXPECT_STREQ(c.problem, problem);
        // The layout is compared only when the file was both expected to pass and did; after a
        // wrong verdict these lines would only add noise.
        if (c.problem == nullptr && problem == nullptr) {
            EXPECT_EQ(c.layout.width, layout.width);
            EXPECT_EQ(c.layout.height, layout.height);
            EXPECT_EQ(c.layout.topDown, layout.topDown);
            EXPECT_EQ(c.layout.bitCount, layout.bitCount);
            EXPECT_EQ(c.layout.compression, layout.compression);
            EXPECT_EQ(c.layout.pixelOffset, layout.pixelOffset);
            EXPECT_EQ(c.layout.pixelBytes, layout.pixelBytes);
        }
    }
}

TEST(ImageFileLayoutTest, APngFileIsTakenOnlyWhenItsChunksLieInsideItUpToItsEnd)
{
    const auto pixel = [](int, int) { return striptest::Argb(0xFF, 0, 0, 0xFF); };
    // Each row is a filter byte and 32 * 4 bytes, so 15 rows give 1935 bytes. They fit one stored
    // block, and the file has a single image data chunk.
    const std::string png = striptest::PngFile32(32, 15, pixel);
    // The signature, then the header chunk: its length at 8, kind at 12,
    // width at 16 and height at 20.
    const size_t headerEnd = 8 + 12 + 13;
    // The last 12 bytes are the whole end chunk: length, kind and checksum, with no data. Joining
    // it to the header chunk leaves a well-formed chain without image data.
    const std::string withoutImageData = png.substr(0, headerEnd) + png.substr(png.size() - 12);
    // The cases with a patched width or height keep the header chunk's old checksum, and the size
    // is still what must be reported. Cutting 4 bytes removes only the end chunk's checksum, which
    // already counts as having no end chunk; cutting 40 takes that chunk and 28 bytes of the image
    // data chunk, whose length then points past the end.
    const std::vector<LayoutCase> cases = {
        {"a PNG file", png, nullptr, {}},
        // Its image data decompresses to fewer rows than the header
        // promises: the decoder's to find.
        {"height 150 over 15 rows of image data", striptest::PngFile32(32, 150, pixel, 15), nullptr, {}},
        {"its end chunk cut", png.substr(0, png.size() - 4), "it ends before its end chunk", {}},
        {"cut inside its image data", png.substr(0, png.size() - 40), "a chunk runs past the end of the file", {}},
        {"cut after its header chunk", png.substr(0, headerEnd), "it ends before its end chunk", {}},
        {"no end chunk", png.substr(0, png.size() - 12), "it ends before its end chunk", {}},
        {"no image data", withoutImageData, "it holds no image data", {}},
        {"a chunk's length beyond the file", png.substr(0, headerEnd) + std::string("\x7F\xFF\xFF\xFFIDAT", 8) +
                                                 png.substr(headerEnd + 8),
         "a chunk runs past the end of the file", {}},
        {"no signature", "GIF89a" + png.substr(6), "it is not a PNG file", {}},
        {"the image data first", png.substr(0, 8) + png.substr(headerEnd), "its header chunk is missing", {}},
        {"width 0", png.substr(0, 16) + std::string(4, '\0') + png.substr(20), "its header describes no image", {}},
        {"a height beyond the program's", png.substr(0, 20) + std::string("\x00\x01\x00\x00", 4) + png.substr(24),
         "its image is larger than the program takes", {}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        ImageFileLayout layout;
        const char* problem = CheckPngFile(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size(), &layout);
        EXPECT_STREQ(c.problem, problem);
        if (c.problem == nullptr && problem == nullptr) {
            // Both accepted files are 32 pixels wide but differ in height, 15 and 150, so the
            // width is the one value compared.
            EXPECT_EQ(32, layout.width);
        }
    }
}

// The widest image a strip may write for a height is one the checks take,
// and a pixel wider is not: a strip that grows to it is read back.  No
// image is taken for a height of none or past the largest side.
TEST(ImageFileLayoutTest, TheWidestImageFileOfAHeightIsTakenAndOnePixelMoreIsNot)
{
    // At these heights the side limit of 32767 decides, not the byte limit: even 48 rows of 32-bit
    // pixels take only 32767 * 4 * 48 = 6291264 bytes.
    const struct {
        int32_t height;
        int32_t widest;
    } cases[] = {{1, 32767}, {15, 32767}, {48, 32767}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(c.widest, MaxImageFileWidth(c.height));
        // The width limit must hold at both depths, though a 24-bit row is shorter: 98304 bytes
        // with its padding against 131068.
        for (int bitCount : {24, 32}) {
            SCOPED_TRACE(bitCount);
            const std::string widest = BlueBitmapFile(c.widest, c.height, bitCount);
            EXPECT_EQ(nullptr, CheckBitmapFile(reinterpret_cast<const uint8_t*>(widest.data()), widest.size()));
            // The file is whole and its length matches its header, so the extra pixel of width is
            // the only ground for refusing it. Which problem is named is left open.
            const std::string wider = BlueBitmapFile(c.widest + 1, c.height, bitCount);
            EXPECT_NE(nullptr, CheckBitmapFile(reinterpret_cast<const uint8_t*>(wider.data()), wider.size()));
        }
    }
    for (int32_t height : {0, -15, 32768})
        EXPECT_EQ(0, MaxImageFileWidth(height)) << height;
    // Taller ones are held to the bytes a file of 32-bit pixels may hold.
    for (int32_t height : {600, 8000}) {
        // In 64 bits the product below can't wrap, and a negative answer would turn into a huge
        // number and fail the first expectation.
        const uint64_t widest = uint64_t(MaxImageFileWidth(height));
        EXPECT_LT(widest, 32767u) << height;
        // Four bytes a pixel, one more for each row, as the filter byte of a PNG row needs, and 54
        // for a bitmap's headers: the widest image must fit the limit with all of these counted.
        EXPECT_GE(kMaxImageFileBytes, (4 * widest + 1) * uint64_t(height) + 54) << height;
    }
}
