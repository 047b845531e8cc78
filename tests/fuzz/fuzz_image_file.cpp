// Checks arbitrary bytes as a user's image file, as the image strips do
// before the system's loader reads one: as a bitmap file and as a PNG file.
// What a check takes must lie inside the bytes: every pixel byte of a
// bitmap file it takes is read here, so that the sanitizer finds any the
// check let past the end.
#include "ui/foundation/ImageFileLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImageFileLayout layout;
    if (CheckBitmapFile(data, size, &layout) == nullptr) {
        if (layout.width <= 0 || layout.height <= 0 || layout.width > kMaxImageFileSide ||
            layout.height > kMaxImageFileSide || layout.pixelBytes == 0 || layout.pixelOffset > size ||
            layout.pixelBytes > size - layout.pixelOffset)
            abort();
        if (layout.compression != 1 && layout.compression != 2) {
            const uint64_t stride = (uint64_t(layout.width) * layout.bitCount + 31) / 32 * 4;
            if (layout.pixelBytes != stride * uint64_t(layout.height))
                abort();
        }
        volatile uint8_t sum = 0;
        for (uint64_t i = 0; i < layout.pixelBytes; ++i)
            sum = uint8_t(sum + data[layout.pixelOffset + i]);
    }
    ImageFileLayout png;
    if (CheckPngFile(data, size, &png) == nullptr &&
        (png.width <= 0 || png.height <= 0 || png.width > kMaxImageFileSide || png.height > kMaxImageFileSide))
        abort();
    return 0;
}
