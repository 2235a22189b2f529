#pragma once
// The layout of a package file (*.LSP): a header of kind, reserved word, titles, trailer marker
// and a table of 370 absolute offsets, then the day entries and the description as chunks (a
// length byte and that many bytes). Numbers are little-endian.
#include <array>
#include <cstddef>
#include <cstdint>

namespace lampstep {

inline constexpr std::size_t kMaxTitles = 7;
inline constexpr std::size_t kTitleSlotSize = 41;        // length byte and 40 bytes
inline constexpr std::size_t kOffsetCount = 370;
inline constexpr std::size_t kDescriptionEntry = 366;    // offset of the description; day 365 ends there
inline constexpr std::size_t kPackageDays = 366;
inline constexpr std::size_t kChunkMax = 255;
inline constexpr std::size_t kDescriptionMax = 255;
inline constexpr std::uint8_t kOemKind = 1;              // texts in code page 437
inline constexpr std::size_t kLargestHeader = 5 + kTitleSlotSize * kMaxTitles + 4 * kOffsetCount;

// The trailer marker is the byte just before the offset table.
inline constexpr std::size_t OffsetTablePosition(std::size_t titleCount) { return 5 + kTitleSlotSize * titleCount; }
inline constexpr std::size_t HeaderSize(std::size_t titleCount) { return OffsetTablePosition(titleCount) + 4 * kOffsetCount; }

inline constexpr bool IsAcceptedKind(std::uint8_t kind) {
    switch (kind) {
        case 0: case 1: case 2: case 10: case 11: case 12: case 20: case 21: case 22: case 30: case 31: case 32:
            return true;
        default:
            return false;
    }
}

// Code page 437 to Windows-1252 for bytes 0x80 to 0xFF, indexed by byte - 0x80; 0xA4 where
// there is no counterpart.
extern const std::array<unsigned char, 128> OemToAnsiTable;

}  // namespace lampstep
