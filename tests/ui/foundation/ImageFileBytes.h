#pragma once
// The bytes of small image files for the tests, made by the tests
// themselves: BMP files of 24 or 32 bits and PNG files of 8-bit RGBA from a
// function of the pixel position, what a BMP file holds, and a four-byte
// field of a file put to another value (a damaged header).  Plain bytes, so
// that the native tests build them too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace striptest {

inline uint32_t Argb(int a, int r, int g, int b) { return (uint32_t(a) << 24) | (r << 16) | (g << 8) | b; }

// How the files are put together.
namespace filebytes {

inline void PutLE(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

inline void PutBE(std::string& out, uint32_t value)
{
    for (int i = 3; i >= 0; --i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

inline uint32_t Crc32(const std::string& data)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

inline void Chunk(std::string& out, const char* kind, const std::string& data)
{
    PutBE(out, uint32_t(data.size()));
    std::string body = std::string(kind, 4) + data;
    out += body;
    PutBE(out, Crc32(body));
}

// zlib data in stored (uncompressed) blocks.
inline std::string StoredZlib(const std::string& raw)
{
    std::string out("\x78\x01", 2);
    size_t offset = 0;
    do {
        size_t length = std::min<size_t>(raw.size() - offset, 65535);
        bool last = offset + length == raw.size();
        out.push_back(char(last ? 1 : 0));
        PutLE(out, uint32_t(length), 2);
        PutLE(out, uint32_t(~length & 0xFFFF), 2);
        out.append(raw, offset, length);
        offset += length;
    } while (offset < raw.size());
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBE(out, (b << 16) | a);
    return out;
}

} // namespace filebytes

// A bottom-up BMP file of 24 or 32 bits of pixel(x, y) (0xAARRGGBB as the
// file holds it; alpha written only at 32 bits).
inline std::string BmpFile(int width, int height, int bitCount, const std::function<uint32_t(int, int)>& pixel)
{
    const int bytes = bitCount / 8;
    const int stride = (width * bytes + 3) & ~3;
    std::string bits;
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x)
            filebytes::PutLE(row, pixel(x, y), bytes);
        row.resize(size_t(stride), '\0');
        bits += row;
    }
    std::string out("BM");
    for (uint32_t value : {uint32_t(54 + bits.size()), 0u, 54u, 40u, uint32_t(width), uint32_t(height)})
        filebytes::PutLE(out, value, 4);
    filebytes::PutLE(out, 1, 2);
    filebytes::PutLE(out, uint32_t(bitCount), 2);
    for (uint32_t value : {0u, uint32_t(bits.size()), 2835u, 2835u, 0u, 0u})
        filebytes::PutLE(out, value, 4);
    return out + bits;
}

// A PNG file (8-bit RGBA, straight alpha) of pixel(x, y) (0xAARRGGBB); with
// rowsHeld 0 or more its header promises height rows while its image data
// holds only that many (a file cut short, its chunks whole).
inline std::string PngFile32(int width, int height, const std::function<uint32_t(int, int)>& pixel, int rowsHeld = -1)
{
    std::string raw;
    for (int y = 0; y < (rowsHeld < 0 ? height : rowsHeld); ++y) {
        raw.push_back('\0');
        for (int x = 0; x < width; ++x) {
            uint32_t p = pixel(x, y);
            raw.push_back(char((p >> 16) & 0xFF));
            raw.push_back(char((p >> 8) & 0xFF));
            raw.push_back(char(p & 0xFF));
            raw.push_back(char(p >> 24));
        }
    }
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    filebytes::PutBE(header, uint32_t(width));
    filebytes::PutBE(header, uint32_t(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);
    filebytes::Chunk(out, "IHDR", header);
    filebytes::Chunk(out, "IDAT", filebytes::StoredZlib(raw));
    filebytes::Chunk(out, "IEND", std::string());
    return out;
}

// The file with the little-endian 32-bit field at the offset set to the
// value (a BMP file's pixel offset is at 10, its width at 18, its height
// at 22).
inline std::string WithField32(std::string file, size_t offset, uint32_t value)
{
    for (size_t i = 0; i < 4 && offset + i < file.size(); ++i)
        file[offset + i] = char((value >> (8 * i)) & 0xFF);
    return file;
}

// What a BMP file of 24 or 32 bits without a colour table holds: its size
// and depth, and a pixel as the file holds it (0xAARRGGBB, alpha 0 at 24
// bits), rows counted from the top; 0 outside the image or for another file.
struct BmpContents {
    explicit BmpContents(const std::string& file) : m_file(file)
    {
        if (file.size() < 54 || file.compare(0, 2, "BM") != 0)
            return;
        m_offset = Read(10, 4);
        m_width = int(Read(18, 4));
        m_height = int(Read(22, 4));
        m_bitCount = int(Read(28, 2));
        if ((m_bitCount != 24 && m_bitCount != 32) || m_width <= 0 || m_height <= 0 ||
            m_offset + size_t((m_width * m_bitCount / 8 + 3) & ~3) * m_height > file.size())
            m_width = m_height = m_bitCount = 0;
    }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitCount() const { return m_bitCount; }
    uint32_t Pixel(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return 0;
        const int bytes = m_bitCount / 8;
        const size_t stride = size_t((m_width * bytes + 3) & ~3);
        return Read(m_offset + stride * size_t(m_height - 1 - y) + size_t(x) * bytes, bytes);
    }

private:
    uint32_t Read(size_t at, int bytes) const
    {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= uint32_t(static_cast<unsigned char>(m_file[at + i])) << (8 * i);
        return value;
    }
    std::string m_file;
    size_t m_offset = 0;
    int m_width = 0, m_height = 0, m_bitCount = 0;
};

} // namespace striptest
