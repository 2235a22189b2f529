// The BMP reader on arbitrary bytes: the header checks, then the read of what they allow. A
// picture that passes stays within the size limits, and what is read is the file's own bytes up
// to the end of the rows, with the rows' offset pointing where they were found.
#include <cstring>
#include <string_view>

#include "fuzz/FuzzFile.h"
#include "platform/bmp/BmpFile.h"

using namespace lampstep;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::MemoryFile file;
    const Result<BmpFile> read = ReadBmpFile(file.Hold(data, size));
    const std::string_view whole(reinterpret_cast<const char*>(data), size);
    // The checks look at the headers only: the whole file answers as its first bytes did.
    const Result<BmpLayout> check = CheckBmpHeaders(whole, size);
    fuzz::Require(check.Ok() == read.Ok());
    if (!read) {
        fuzz::Require(check.Error().Message() == read.Error().Message());
        return 0;
    }
    const BmpLayout& l = read->layout;
    fuzz::Require(l.width >= 1 && l.width <= kBmpMaxSide && l.height >= 1 && l.height <= kBmpMaxSide);
    fuzz::Require(static_cast<std::int64_t>(l.width) * l.height <= kBmpMaxPixels);
    fuzz::Require(l.bitsOffset >= l.colorTableEnd && l.bitsSize > 0);
    fuzz::Require(read->bytes.size() == l.bitsOffset + l.bitsSize && read->bytes.size() <= size);
    std::uint32_t offset = 0;
    for (int i = 3; i >= 0; --i) offset = (offset << 8) | static_cast<unsigned char>(read->bytes[10 + static_cast<std::size_t>(i)]);
    fuzz::Require(offset == l.bitsOffset);
    fuzz::Require(std::memcmp(read->bytes.data(), data, 10) == 0);
    fuzz::Require(std::memcmp(read->bytes.data() + 14, data + 14, read->bytes.size() - 14) == 0);
    return 0;
}
