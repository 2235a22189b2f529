#pragma once
// Writing a Windows bitmap file: 24 bits a pixel, uncompressed, rows bottom up, with the 40-byte
// info header, the form every reader of BMP files accepts.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace lampstep {

// width × height pixels, row by row from the top, each 0xRRGGBB.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

std::string BmpBytes(const RgbPicture& picture);
Result<void> WriteBmpFile(const std::filesystem::path& path, const RgbPicture& picture);

}  // namespace lampstep
