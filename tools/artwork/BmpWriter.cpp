/*
 * Turns an RgbPicture into the bytes of a 24-bit uncompressed Windows bitmap and writes them to a
 * file. BmpBytes lays down the 14-byte file header and the 40-byte info header, then the pixel
 * rows from the bottom up, each padded to a multiple of four bytes. WriteBmpFile builds those
 * bytes in full before writing them in one call.
 */
#include "tools/artwork/BmpWriter.h"

#include <fstream>

#include "engine/PackageFormat.h"

namespace lampstep {

namespace {

constexpr std::uint32_t kHeadersSize = 14 + 40;
constexpr std::int32_t kPixelsPerMetre = 3780;  // 96 dots an inch

}  // namespace

std::string BmpBytes(const RgbPicture& picture) {
    const auto width = static_cast<std::uint32_t>(picture.width);
    const auto height = static_cast<std::uint32_t>(picture.height);
    // Each row is padded to a multiple of 4 bytes: a width of 5 needs 15 bytes, and (15 + 3) & ~3
    // gives 16.
    const std::uint32_t stride = (width * 3 + 3) & ~3u;
    std::string out;
    out.reserve(kHeadersSize + stride * height);
    out += "BM";
    AppendLe32(out, kHeadersSize + stride * height);
    AppendLe32(out, 0);             // reserved
    AppendLe32(out, kHeadersSize);  // where the rows begin
    AppendLe32(out, 40);
    AppendLe32(out, width);
    AppendLe32(out, height);        // positive: rows bottom up
    AppendLe16(out, 1);             // planes
    AppendLe16(out, 24);
    AppendLe32(out, 0);             // uncompressed
    AppendLe32(out, stride * height);
    AppendLe32(out, kPixelsPerMetre);
    AppendLe32(out, kPixelsPerMetre);
    AppendLe32(out, 0);             // no colour table
    AppendLe32(out, 0);
    // y-- > 0 walks from height − 1 down to 0 without the unsigned counter wrapping, writing the
    // bottom row first as the positive height requires. pixels must hold at least width × height
    // values.
    for (std::uint32_t y = height; y-- > 0;) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t rgb = picture.pixels[y * width + x];
            // Each pixel is written blue, green, red, the byte order of the 24-bit format, taken
            // from the 0xRRGGBB value.
            out += static_cast<char>(rgb & 0xFF);
            out += static_cast<char>((rgb >> 8) & 0xFF);
            out += static_cast<char>((rgb >> 16) & 0xFF);
        }
        out.append(stride - width * 3, '\0');
    }
    return out;
}

Result<void> WriteBmpFile(const std::filesystem::path& path, const RgbPicture& picture) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = BmpBytes(picture);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The stream state is tested only after close, so a failure to open, write or flush yields the
    // same error.
    if (!out) return Error("cannot write " + path.string());
    return {};
}

}  // namespace lampstep
