#pragma once
// The layout of a package file (*.LSP): a header of kind, reserved word, titles, trailer marker
// and a table of 370 absolute offsets, then the day entries and the description as chunks (a
// length byte and that many bytes). Numbers are little-endian. Also the file names of the package
// folder, and the byte helpers every reader and writer of the format uses.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

inline constexpr std::array<std::uint8_t, 12> kAcceptedKinds = {0, 1, 2, 10, 11, 12, 20, 21, 22, 30, 31, 32};

inline constexpr bool IsAcceptedKind(std::uint8_t kind) {
    for (const std::uint8_t accepted : kAcceptedKinds)
        if (kind == accepted) return true;
    return false;
}

// The accepted kinds as a list for people: "0, 1, 2, ..., 32".
std::string AcceptedKindsText();

// The title counts a package may have, for people: "1 to 7".
std::string TitleCountRange();

// Code page 437 to Windows-1252 for bytes 0x80 to 0xFF, indexed by byte - 0x80; 0xA4 where
// there is no counterpart.
extern const std::array<unsigned char, 128> OemToAnsiTable;

// The names of the package folder's files, as listing patterns; the extensions are their tails.
inline constexpr const char* kPackagePattern = "*.LSP";          // enabled packages
inline constexpr const char* kDisabledPackagePattern = "*.OFF";  // packages switched off
inline constexpr const char* kReferencePattern = "*.LSR";        // reference sheets
inline constexpr const char* kPackageExtension = kPackagePattern + 1;
inline constexpr const char* kDisabledPackageExtension = kDisabledPackagePattern + 1;
// Everything the bundled folder gives a new package folder.
inline constexpr std::array<const char*, 3> kBundledPatterns = {kPackagePattern, kDisabledPackagePattern, kReferencePattern};

// Little-endian numbers at bytes[at]; the caller has made sure they lie within (Put: out has room).
std::uint16_t ReadLe16(const unsigned char* bytes);
std::uint32_t ReadLe32(const unsigned char* bytes);
std::uint16_t ReadLe16(std::string_view bytes, std::size_t at);
std::uint32_t ReadLe32(std::string_view bytes, std::size_t at);
void PutLe16(std::string& out, std::size_t at, std::uint16_t value);
void PutLe32(std::string& out, std::size_t at, std::uint32_t value);
void AppendLe16(std::string& out, std::uint16_t value);
void AppendLe32(std::string& out, std::uint32_t value);

}  // namespace lampstep
