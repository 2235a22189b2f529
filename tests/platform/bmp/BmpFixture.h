#pragma once
// BMP files built in the tests: a 24-bit picture of one colour, and field writers to spoil it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lampstep::bmp_fixture {

using Bytes = std::vector<unsigned char>;

inline void Put16(Bytes& b, std::size_t at, unsigned v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}
inline void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// Field offsets of the Windows (40-byte) header.
inline constexpr std::size_t kBitsOffsetAt = 10, kInfoSizeAt = 14, kWidthAt = 18, kHeightAt = 22,
                             kPlanesAt = 26, kBitCountAt = 28, kCompressionAt = 30, kColorsUsedAt = 46;

// A 24-bit bitmap of one colour (blue, green, red bytes), with `gap` bytes before the bits.
inline Bytes Bmp(int width, int height, bool core = false, int gap = 0, unsigned char b = 0,
                 unsigned char g = 0, unsigned char r = 255) {
    const int info = core ? 12 : 40;
    const int row = ((width * 24 + 31) / 32) * 4;
    const std::size_t offset = static_cast<std::size_t>(14 + info + gap);
    Bytes data(offset + static_cast<std::size_t>(row * height), 0);
    data[0] = 'B';
    data[1] = 'M';
    Put32(data, 2, static_cast<std::uint32_t>(data.size()));
    Put32(data, kBitsOffsetAt, static_cast<std::uint32_t>(offset));
    Put32(data, kInfoSizeAt, static_cast<std::uint32_t>(info));
    if (core) {
        Put16(data, 18, static_cast<unsigned>(width));
        Put16(data, 20, static_cast<unsigned>(height));
        Put16(data, 22, 1);
        Put16(data, 24, 24);
    } else {
        Put32(data, kWidthAt, static_cast<std::uint32_t>(width));
        Put32(data, kHeightAt, static_cast<std::uint32_t>(height));
        Put16(data, kPlanesAt, 1);
        Put16(data, kBitCountAt, 24);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t p = offset + static_cast<std::size_t>(y * row + x * 3);
            data[p] = b;
            data[p + 1] = g;
            data[p + 2] = r;
        }
    return data;
}

// The same picture with a larger Windows header (108 or 124 bytes), as ImageMagick writes one:
// 24 bits, or 32 with the colour masks inside the header (bit fields).
inline Bytes BmpWithHeader(std::uint32_t infoSize, int width, int height, int bitCount = 24) {
    const Bytes plain = Bmp(width, height);
    const std::size_t offset = 14 + infoSize;
    const int row = ((width * bitCount + 31) / 32) * 4;
    Bytes data(offset + static_cast<std::size_t>(row * height), 0);
    std::copy(plain.begin(), plain.begin() + 54, data.begin());
    Put32(data, 2, static_cast<std::uint32_t>(data.size()));
    Put32(data, kBitsOffsetAt, static_cast<std::uint32_t>(offset));
    Put32(data, kInfoSizeAt, infoSize);
    Put16(data, kBitCountAt, static_cast<unsigned>(bitCount));
    if (bitCount == 32) {
        Put32(data, kCompressionAt, 3);
        Put32(data, 54, 0x00FF0000u);  // red, green, blue and alpha masks
        Put32(data, 58, 0x0000FF00u);
        Put32(data, 62, 0x000000FFu);
        Put32(data, 66, 0xFF000000u);
    }
    Put32(data, 70, 0x73524742u);  // colour space "sRGB"
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t p = offset + static_cast<std::size_t>(y * row + x * bitCount / 8);
            data[p + 2] = 255;  // red
            if (bitCount == 32) data[p + 3] = 255;
        }
    return data;
}

}  // namespace lampstep::bmp_fixture
