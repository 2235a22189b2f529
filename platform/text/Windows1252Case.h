#pragma once
// Letter case in Windows-1252, as the system's own upper-casing folds it: names that compare
// without regard to case (profile sections and keys, resource names, DDE service, topic and item
// names) fold through this. Plain C++, so that the Qt-free parts of the program share it.
// File names are another matter: they fold A to Z only (platform/system/DosDirectory.h).
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace lampstep {

// The upper-case byte of a Windows-1252 letter; every other byte is itself. Besides a-z that is
// à to þ (except ÷), š, œ, ž and ÿ.
constexpr unsigned char Windows1252ToUpper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    switch (c) {
        case 0x9A: return 0x8A;  // š
        case 0x9C: return 0x8C;  // œ
        case 0x9E: return 0x8E;  // ž
        case 0xFF: return 0x9F;  // ÿ
        default: return c;
    }
}

inline std::string Windows1252UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(Windows1252ToUpper(static_cast<unsigned char>(c)));
    return out;
}

// Eight bytes at once, for the folds that run over every name of a load: bit 7 set in each byte
// of w that lies from lo to hi (both ASCII); a byte from 0x80 never matches. No byte carries into
// the next: every byte is below 0x80 when the offsets are added.
constexpr std::uint64_t AsciiBytesInRange(std::uint64_t w, unsigned char lo, unsigned char hi) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = kOnes * 0x80;
    const std::uint64_t low = w & ~kHighs;
    return (low + (0x80u - lo) * kOnes) & ~(low + (0x80u - hi - 1u) * kOnes) & ~w & kHighs;
}

// Whether two names are the same but for the case of their letters.
constexpr bool Windows1252EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Windows1252ToUpper(static_cast<unsigned char>(x)) ==
                      Windows1252ToUpper(static_cast<unsigned char>(y));
           });
}

}  // namespace lampstep
