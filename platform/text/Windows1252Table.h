#pragma once
// Windows-1252 as Unicode in plain C++: the one table behind the engine's code pages and the
// conversions at the Qt boundary.
#include <array>
#include <cstddef>
#include <optional>

namespace lampstep {

// The characters of bytes 0x80 to 0x9F; the rest of the code page is Latin-1. The five bytes that
// Windows-1252 leaves undefined (81, 8D, 8F, 90, 9D) stand for the C1 controls of the same value,
// as Windows maps them.
inline constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char16_t Windows1252ToUnicode(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : static_cast<char16_t>(byte);
}

// False for the five undefined bytes only.
constexpr bool IsDefinedInWindows1252(unsigned char byte) {
    return byte < 0x80 || byte >= 0xA0 || kWindows1252High[byte - 0x80] != byte;
}

// The byte of a character, the five C1 stand-ins included; nothing when the code page has none.
constexpr std::optional<unsigned char> UnicodeToWindows1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    for (std::size_t i = 0; i < kWindows1252High.size(); ++i)
        if (kWindows1252High[i] == c) return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

}  // namespace lampstep
