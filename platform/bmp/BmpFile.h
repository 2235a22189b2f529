#pragma once
// BMP files read the way the reference viewer needs them: the header checks (signature "BM",
// an info header of 40 or 12 bytes, or the newer 108 and 124 (what ImageMagick writes), one plane, a depth and compression the format defines,
// sensible dimensions, rows that are all there), made before anything large is allocated.
// No Qt: the decoding of the pixels is left to the caller.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace lampstep {

inline constexpr std::size_t kBmpFileHeaderSize = 14;
inline constexpr std::uint32_t kBmpInfoHeaderSize = 40;  // the Windows form
inline constexpr std::uint32_t kBmpCoreHeaderSize = 12;  // the OS/2 core form
// The Windows form grown by masks, colour space and (V5) a profile, which its colour masks are
// part of; the fields of the Windows form come first and mean the same.
inline constexpr std::uint32_t kBmpV4HeaderSize = 108;
inline constexpr std::uint32_t kBmpV5HeaderSize = 124;
// Larger pictures are refused: a reference sheet is a page, not a poster, and a decoded
// picture of the largest accepted size stays within 128 MiB.
inline constexpr std::int64_t kBmpMaxSide = 16384;
inline constexpr std::int64_t kBmpMaxPixels = std::int64_t{1} << 25;
// No file larger than this is read at all.
inline constexpr std::uint64_t kBmpMaxFileSize = std::uint64_t{1} << 28;

inline constexpr std::uint32_t kBmpRgb = 0;
inline constexpr std::uint32_t kBmpRle8 = 1;
inline constexpr std::uint32_t kBmpRle4 = 2;
inline constexpr std::uint32_t kBmpBitFields = 3;

struct BmpLayout {
    bool core = false;             // the 12-byte header
    std::int32_t width = 0;
    std::int32_t height = 0;       // rows; a negative header height (rows top down) counts as its size
    std::uint16_t bitCount = 0;
    std::uint32_t compression = kBmpRgb;
    std::uint64_t colorTableEnd = 0;  // where the header, masks and colour table end
    std::uint64_t bitsOffset = 0;     // where the rows begin: the header's offset, or the table's end when that is further
    std::uint64_t bitsSize = 0;       // bytes of rows needed; for compressed rows, the rest of the file
};

// Checks the headers at the start of `head` (the file's first bytes, or all of it) for a file of
// `fileSize` bytes: the layout, or why the file is refused ("the file is too short", ...).
Result<BmpLayout> CheckBmpHeaders(std::string_view head, std::uint64_t fileSize);

// A BMP file's bytes, read after its headers passed, up to the end of its rows. The header's
// offset of the rows is rewritten to where they were found, so that a decoder reads the same.
struct BmpFile {
    BmpLayout layout;
    std::string bytes;
};
Result<BmpFile> ReadBmpFile(const std::filesystem::path& path);

}  // namespace lampstep
