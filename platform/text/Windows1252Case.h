#pragma once
// Letter case in Windows-1252, as the system's own upper-casing folds it: names that compare
// without regard to case (profile sections and keys, DDE service names) fold through this.
// Plain C++, so that the Qt-free parts of the program share it.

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

}  // namespace lampstep
