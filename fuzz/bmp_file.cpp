// A picture file loaded as the reference viewer loads it, on arbitrary bytes: TDib's header
// checks, then Qt's BMP reader on the pixels they let through. The checks agree with the read,
// a picture that passes stays within the size limits and what is read is the file's own bytes up
// to the end of the rows; a decoded picture has the size its header gives, and every refusal is
// TXGdi naming the file.
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/FuzzFile.h"
#include "platform/Dib.h"
#include "platform/bmp/BmpFile.h"

using namespace lampstep;

namespace {

// The header checks and the read that TDib makes first.
void CheckRead(const Result<BmpFile>& read, const std::uint8_t* data, std::size_t size) {
    const std::string_view whole(reinterpret_cast<const char*>(data), size);
    // The checks look at the headers only: the whole file answers as its first bytes did.
    const Result<BmpLayout> check = CheckBmpHeaders(whole, size);
    fuzz::Require(check.Ok() == read.Ok());
    if (!read) {
        fuzz::Require(check.Error().Message() == read.Error().Message());
        return;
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::MemoryFile file;
    const std::string& path = file.Hold(data, size);
    const Result<BmpFile> read = ReadBmpFile(path);
    CheckRead(read, data, size);
    try {
        const TDib dib(path);
        fuzz::Require(read.Ok());
        fuzz::Require(dib.Width() == read->layout.width && dib.Height() == read->layout.height);
        const TBitmap bitmap(dib);
        fuzz::Require(bitmap.Width() == dib.Width() && bitmap.Height() == dib.Height());
    } catch (const TXGdi& e) {
        const std::string name = path.substr(path.rfind('/') + 1);
        fuzz::Require(std::string_view(e.what()).starts_with("Unable to read the picture \"" + name + "\": "));
    }
    return 0;
}
