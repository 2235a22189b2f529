#pragma once
// BMP files built in the tests: a 24-bit picture of one colour, and field writers to spoil it.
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

}  // namespace lampstep::bmp_fixture
