/*
 * Checks a BMP file's headers before reading its body: ReadBmpFile opens the path without
 * blocking, accepts only a regular file under the size cap, and reads up to 138 header bytes for
 * CheckBmpHeaders. The layout that check returns then bounds a second read, which stops where the
 * rows end. Header fields are little-endian and read through U16 and U32, and every refusal is an
 * Error holding a reason phrase.
 */
#include "platform/bmp/BmpFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace lampstep {

namespace {

// Little-endian: the bytes 0x36, 0, 0, 0 give 54; callers make sure four bytes exist from at.
std::uint32_t U32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24);
}
std::uint16_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}
void Put32(std::string& b, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

constexpr std::size_t kBitsOffsetField = 10;

Error Refuse(const char* why) { return Error(why); }

// RLE8 is accepted only at 8 bits and RLE4 only at 4; 16 and 32 bits need a Windows header with no
// compression or bit fields, and 24 bits need no compression.
bool DepthAllowed(const BmpLayout& l) {
    switch (l.bitCount) {
        case 1: case 4: case 8: case 24: return l.compression == kBmpRgb ||
                                                (l.compression == kBmpRle8 && l.bitCount == 8) ||
                                                (l.compression == kBmpRle4 && l.bitCount == 4);
        case 16: case 32: return !l.core && (l.compression == kBmpRgb || l.compression == kBmpBitFields);
        default: return false;
    }
}

// Closes the descriptor however the read ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// Reads up to `size` bytes from `at`; fewer only at the end of the file.
bool ReadAt(int fd, std::string& into, std::uint64_t at, std::size_t size) {
    into.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, into.data() + done, size - done, static_cast<off_t>(at + done));
        // A signal that interrupts the read makes it try again; a zero return is the end of the
        // file and leaves into shorter, and only a read error returns false.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    into.resize(done);
    return true;
}

}  // namespace

Result<BmpLayout> CheckBmpHeaders(std::string_view head, std::uint64_t fileSize) {
    // The signature first, so that any other kind of file, however short, is named as such.
    if (head.size() >= 2 && U16(head, 0) != 0x4D42) return Refuse("it is not a bitmap file");
    // Reading the info header size needs at least 18 bytes; a file size smaller than the bytes
    // already read from it is refused.
    if (head.size() < kBmpFileHeaderSize + 4 || fileSize < head.size()) return Refuse("the file is too short");
    const std::uint32_t infoSize = U32(head, kBmpFileHeaderSize);
    if (infoSize != kBmpInfoHeaderSize && infoSize != kBmpCoreHeaderSize && infoSize != kBmpV4HeaderSize &&
        infoSize != kBmpV5HeaderSize)
        return Refuse("its bitmap header is of an unknown kind");
    // From here every field read lies inside the header: the Windows fields end at byte 50, within
    // its 54 bytes, and the core fields at 26, exactly its end.
    if (head.size() < kBmpFileHeaderSize + infoSize) return Refuse("the file is too short");

    BmpLayout l;
    l.core = infoSize == kBmpCoreHeaderSize;
    std::int64_t width = 0, height = 0;
    std::uint16_t planes = 0;
    std::uint32_t colorsUsed = 0;
    // The core header holds unsigned 16-bit sides; the Windows form holds signed 32-bit ones.
    if (l.core) {
        width = U16(head, 18);
        height = U16(head, 20);
        planes = U16(head, 22);
        l.bitCount = U16(head, 24);
    } else {
        width = static_cast<std::int32_t>(U32(head, 18));
        height = static_cast<std::int32_t>(U32(head, 22));
        planes = U16(head, 26);
        l.bitCount = U16(head, 28);
        l.compression = U32(head, 30);
        colorsUsed = U32(head, 46);
    }
    if (planes != 1) return Refuse("its plane count is not 1");
    if (!DepthAllowed(l)) return Refuse("its colour depth or compression is not supported");
    if (height < 0) height = -height;
    if (width <= 0 || height <= 0 || width > kBmpMaxSide || height > kBmpMaxSide || width * height > kBmpMaxPixels)
        return Refuse("its dimensions are out of range");
    l.width = static_cast<std::int32_t>(width);
    l.height = static_cast<std::int32_t>(height);

    // The colour table (and a Windows header's three masks) follow the header.
    std::uint64_t colors = 0;
    if (l.bitCount <= 8) {
        const std::uint64_t most = std::uint64_t{1} << l.bitCount;
        // Example: 8 bits with a colours-used count of 0 gives 256 entries, and a count above 256
        // is refused; above 8 bits the count is taken as given.
        colors = colorsUsed == 0 ? most : colorsUsed;
        if (colors > most) return Refuse("its colour table is too large");
    } else {
        colors = colorsUsed;
    }
    // Only the 40-byte header is followed by its masks; the larger ones hold them.
    const bool masksFollow = l.compression == kBmpBitFields && infoSize == kBmpInfoHeaderSize;
    // Example: a 40-byte header with 256 four-byte entries ends at 14 + 40 + 1024 = 1078; core
    // entries take three bytes each.
    l.colorTableEnd = kBmpFileHeaderSize + infoSize + (masksFollow ? 12 : 0) +
                      colors * (l.core ? 3 : 4);
    const std::uint64_t offset = U32(head, kBitsOffsetField);
    // Taking the larger value stops the rows from starting inside the header or the colour table.
    l.bitsOffset = offset > l.colorTableEnd ? offset : l.colorTableEnd;
    if (l.bitsOffset >= fileSize) return Refuse("its pixel rows are missing");
    if (l.compression == kBmpRgb || l.compression == kBmpBitFields) {
        // Rows are padded to whole 32-bit words: width 3 at 24 bits is 72 bits, rounded up to 96,
        // so each row is 12 bytes.
        const std::uint64_t rowBytes = ((static_cast<std::uint64_t>(width) * l.bitCount + 31) / 32) * 4;
        l.bitsSize = rowBytes * static_cast<std::uint64_t>(height);
        if (fileSize - l.bitsOffset < l.bitsSize) return Refuse("its pixel rows are cut short");
    } else {
        l.bitsSize = fileSize - l.bitsOffset;
    }
    return l;
}

Result<BmpFile> ReadBmpFile(const std::filesystem::path& path) {
    // Non-blocking, so that a pipe in the file's place cannot hang the program.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    // A failed open gives -1, which the Descriptor does not close; a directory, device or anything
    // else that is not a regular file is refused.
    if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return Refuse("the file cannot be opened");
    const auto size = static_cast<std::uint64_t>(info.st_size);
    // The cap is checked before any read, and needed never exceeds the file size, so its cast
    // below fits.
    if (size > kBmpMaxFileSize) return Refuse("the file is too large");
    std::string head;
    if (!ReadAt(fd.Get(), head, 0, kBmpFileHeaderSize + kBmpV5HeaderSize)) return Refuse("the file cannot be read");
    Result<BmpLayout> layout = CheckBmpHeaders(head, size);
    if (!layout) return layout.Error();

    BmpFile file{*layout, {}};
    const std::uint64_t needed = file.layout.bitsOffset + file.layout.bitsSize;
    if (!ReadAt(fd.Get(), file.bytes, 0, static_cast<std::size_t>(needed))) return Refuse("the file cannot be read");
    if (file.bytes.size() < needed) return Refuse("the file is too short");  // it shrank while being read
    Put32(file.bytes, kBitsOffsetField, static_cast<std::uint32_t>(file.layout.bitsOffset));
    return file;
}

}  // namespace lampstep
