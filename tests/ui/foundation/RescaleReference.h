#pragma once
// Two small image strips and their rescaled pictures as they were first
// made: a 32-bit strip with premultiplied alpha (soft alpha, transparent
// corners, a checker of opaque white in the second image for sharp edges)
// and a 24-bit strip keyed on magenta, two 16-pixel-wide images each,
// rescaled up and down by factors that leave fractions.  The rescaling
// tests (portable, and through the strips under Windows) compare the
// resampler's output with these pictures.
#include "framework/Types.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace rescalereference {

const int kImages = 2;
const int kImageWidth = 16;
const uint32_t kKeyPixel = 0x00FF00FF; // magenta as a 24-bit pixel lies in memory

// Image height of the strip of this depth.
inline int ImageHeight(int bits)
{
    return bits == 32 ? 16 : 15;
}

// Pixel (x, y) of the 32-bit strip, 0xAARRGGBB premultiplied.
inline uint32_t Pixel32(int x, int y)
{
    const int i = x / kImageWidth, u = x % kImageWidth;
    if (i == 1 && (u / 4 + y / 4) % 3 == 0)
        return 0xFFFFFFFFu;
    if ((u < 3 || u > 12) && (y < 3 || y > 12))
        return 0;
    const unsigned a = 128 + unsigned(u + y) * 4;
    const unsigned b = unsigned(i * 37 + u * 9) & 255, g = unsigned(i * 11 + y * 13) & 255,
                   r = unsigned((u ^ y) * 16) & 255;
    return a << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
}

// Pixel (x, y) of the 24-bit strip as blue, green, red bytes.
inline void Pixel24(int x, int y, BYTE* p)
{
    const int i = x / kImageWidth, u = x % kImageWidth;
    if (((u < 3 || u > 12) && (y < 3 || y > 11)) || (i == 1 && u == 7)) {
        p[0] = 255, p[1] = 0, p[2] = 255;
        return;
    }
    p[0] = BYTE(i * 90 + u * 13);
    p[1] = BYTE(255 - y * 17);
    p[2] = BYTE((u * y * 5) ^ (i * 200));
}

// The strip's pixels as a top-down DIB of that depth lays them out (rows
// padded to four bytes).
inline std::vector<BYTE> StripBits(int bits)
{
    const int width = kImages * kImageWidth, height = ImageHeight(bits), bytes = bits / 8;
    const int stride = (width * bytes + 3) & ~3;
    std::vector<BYTE> out(size_t(stride) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = &out[size_t(y) * size_t(stride) + size_t(x) * size_t(bytes)];
            if (bits == 24) {
                Pixel24(x, y, p);
                continue;
            }
            const uint32_t v = Pixel32(x, y);
            p[0] = BYTE(v), p[1] = BYTE(v >> 8), p[2] = BYTE(v >> 16), p[3] = BYTE(v >> 24);
        }
    return out;
}

#include "tests/ui/foundation/RescaleReferencePixels.inc"

struct Case {
    const char* name;
    int bits;
    double factor;
    int width, height; // of the whole rescaled strip
    const uint32_t* pixels;
};

const Case kCases[] = {
    {"32-bit by 1.5", 32, 1.5, 48, 24, kRescaled32_1_50},   {"32-bit by 1.25", 32, 1.25, 40, 20, kRescaled32_1_25},
    {"32-bit by 0.75", 32, 0.75, 24, 12, kRescaled32_0_75}, {"32-bit by 0.6", 32, 0.6, 20, 10, kRescaled32_0_60},
    {"24-bit by 1.5", 24, 1.5, 48, 23, kRescaled24_1_50},   {"24-bit by 1.25", 24, 1.25, 40, 19, kRescaled24_1_25},
    {"24-bit by 0.75", 24, 0.75, 24, 11, kRescaled24_0_75}, {"24-bit by 0.6", 24, 0.6, 20, 9, kRescaled24_0_60},
};

// The largest difference of one channel between two pixels.
inline int ChannelDistance(uint32_t a, uint32_t b)
{
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        largest = d > largest ? d : largest;
    }
    return largest;
}

} // namespace rescalereference
