#pragma once
// Building package files from their parts: fixtures for tests, and lsptool's build command.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/DayCollection.h"
#include "engine/PackageFormat.h"
#include "platform/Result.h"

namespace lampstep {

struct PackageTitle {
    std::string Text;     // at most 40 bytes
    std::string Padding;  // the rest of the 40-byte slot; empty means zeros
};

// Everything a valid package holds. Texts are the bytes on disk.
struct PackageImage {
    std::uint8_t Kind = 0;
    std::uint16_t Reserved = 0;
    std::vector<PackageTitle> Titles;                       // 1 to 7
    char TrailerMarker = 0;
    std::array<std::vector<std::string>, kPackageDays> Days; // chunks of each day; none is one empty chunk
    std::string Description;                                // one chunk
    std::array<std::uint32_t, kOffsetCount - kDescriptionEntry - 1> SpareOffsets{};  // entries 367 to 369
    std::string Trailing;                                   // bytes after the description
};

// The package's bytes, with the day entries back to back after the header; an error naming the
// limit of the format that the image breaks.
Result<std::string> BuildPackageBytes(const PackageImage& image);

// Builds the package and writes it to path.
Result<void> WritePackageFile(const std::filesystem::path& path, const PackageImage& image);

}  // namespace lampstep
