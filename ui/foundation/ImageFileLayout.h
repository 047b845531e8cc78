#pragma once
// What an image file's headers promise, checked against the bytes the file
// holds before any loader reads them.  A bitmap file's header gives its
// image's size, depth and the place of its pixels, and the system's loader
// reads that many rows from that place whatever the file's length: a file
// cut short by a crash or a full disk (a header promising 150 rows over 15,
// pixels said to begin past the end) made it read past the file.  A PNG
// file is a row of chunks, each giving its own length.
//
// Plain bytes only (no windows), so that the Windows library and the
// native sanitizer tests and fuzzers build the same code.
#include <cstddef>
#include <cstdint>

// The largest image the library takes from a file: 32767 pixels each way,
// 64 Mi pixels in all, from a file of at most 64 MiB.
const int32_t kMaxImageFileSide = 0x7FFF;
const uint64_t kMaxImageFilePixels = 1ull << 26;
const uint64_t kMaxImageFileBytes = 64ull << 20;

// The widest image of the given height that the library takes from a file
// (0 for a height it takes none of): a strip written to a file is never
// wider, or the next load refuses the file.  The file's length is counted
// as the largest file the library writes holds such an image: 32 bits a
// pixel, a byte more a row and room for the headers and chunks.
int32_t MaxImageFileWidth(int32_t height);

// What a file's headers describe, once they are found to fit the file.
struct ImageFileLayout {
    int32_t width = 0;
    int32_t height = 0;        // rows, whichever way the file stores them
    bool topDown = false;      // a bitmap file's rows from the top
    uint16_t bitCount = 0;     // bits per pixel of a bitmap file; 0 for PNG
    uint32_t compression = 0;  // a bitmap file's: 0 none, 1 and 2 run-length, 3 bit fields
    uint64_t pixelOffset = 0;  // where a bitmap file's pixels begin
    uint64_t pixelBytes = 0;   // and how many bytes they take
};

// Null when the bytes hold a bitmap file ("BM") whose headers, colour
// table and pixels all lie inside them, of a kind the system's loader
// reads; otherwise why not, in the user's words ("it holds fewer rows than
// its header promises").  The layout is filled when the answer is null.
const char* CheckBitmapFile(const uint8_t* bytes, size_t count, ImageFileLayout* layout = nullptr);

// The same for a PNG file: its signature, a header chunk of a size the
// library takes, and every chunk inside the bytes up to its end chunk,
// with image data on the way.  What the image data decompresses to is the
// decoder's to check.
const char* CheckPngFile(const uint8_t* bytes, size_t count, ImageFileLayout* layout = nullptr);
