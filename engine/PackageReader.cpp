#include "engine/PackageReader.h"

#include <fcntl.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/DaySelection.h"

namespace lampstep {

namespace {

// A package opened for reading at absolute positions. Reads go through one small window, so the
// header and the day's chunks, which lie close together, cost a system call or two.
class PackageFile {
public:
    explicit PackageFile(const char* path) : fd_(::open(path, O_RDONLY | O_CLOEXEC)) {}
    ~PackageFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    PackageFile(const PackageFile&) = delete;
    PackageFile& operator=(const PackageFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }

    // Reads straight into dst, past the window: for the header, which is read once.
    std::size_t ReadDirect(std::uint64_t pos, void* dst, std::size_t n) { return Pread(pos, dst, n); }

    // Fills the window with the n bytes at pos that the next reads will want (at most a window).
    void Prefetch(std::uint64_t pos, std::size_t n) {
        windowPos_ = pos;
        windowSize_ = Pread(pos, window_, std::min(n, sizeof window_));
    }

    // Copies up to n bytes at pos into dst; fewer at the end of the file or on a read error.
    std::size_t ReadAt(std::uint64_t pos, void* dst, std::size_t n) {
        if (n > sizeof window_) return Pread(pos, dst, n);
        if (pos < windowPos_ || pos + n > windowPos_ + windowSize_) {
            windowPos_ = pos;
            windowSize_ = Pread(pos, window_, sizeof window_);
        }
        const std::size_t available = pos >= windowPos_ + windowSize_ ? 0 : static_cast<std::size_t>(windowPos_ + windowSize_ - pos);
        const std::size_t count = std::min(n, available);
        if (count != 0) std::memcpy(dst, window_ + (pos - windowPos_), count);
        return count;
    }

    // Up to n bytes at pos (at most a window), fewer at the end of the file, seen in the window
    // itself: valid until the next read.
    std::string_view View(std::uint64_t pos, std::size_t n) {
        n = std::min(n, sizeof window_);
        if (pos < windowPos_ || pos + n > windowPos_ + windowSize_) {
            windowPos_ = pos;
            windowSize_ = Pread(pos, window_, sizeof window_);
        }
        const std::size_t available = pos >= windowPos_ + windowSize_ ? 0 : static_cast<std::size_t>(windowPos_ + windowSize_ - pos);
        return {reinterpret_cast<const char*>(window_) + (pos - windowPos_), std::min(n, available)};
    }

private:
    std::size_t Pread(std::uint64_t pos, void* dst, std::size_t n) {
        std::size_t done = 0;
        while (done < n) {
            const ssize_t r = ::pread(fd_, static_cast<char*>(dst) + done, n - done, static_cast<off_t>(pos + done));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            done += static_cast<std::size_t>(r);
        }
        return done;
    }

    int fd_;
    unsigned char window_[4096];
    std::uint64_t windowPos_ = 0;
    std::size_t windowSize_ = 0;
};

// The header as read, decoded only where asked: a day's load needs two offsets and two titles.
struct PackageHeader {
    std::uint8_t kind = 0;
    std::size_t titleCount = 0;
    char marker = 0;
    unsigned char raw[kLargestHeader];

    // Title i, cut to its slot (a length above 40 is not followed into the next slot) and at a NUL.
    std::string_view Title(std::size_t i) const {
        const unsigned char* slot = raw + 4 + i * kTitleSlotSize;
        const std::string_view text(reinterpret_cast<const char*>(slot + 1), std::min<std::size_t>(slot[0], kTitleMax));
        return text.substr(0, text.find('\0'));
    }
    std::uint32_t Offset(std::size_t i) const {
        return ReadLe32(raw + OffsetTablePosition(titleCount) + 4 * i);
    }
};

// A text as the program's C strings held it: up to the first NUL.
void CutAtNul(std::string& text) { text.resize(std::strlen(text.c_str())); }

// Reads the header; false for a file too short for its header or a title count outside 1 to 7.
// With acceptedKindsOnly, an unaccepted kind byte also fails, before anything else is looked at.
bool ReadHeader(PackageFile& file, PackageHeader& header, bool acceptedKindsOnly) {
    const std::size_t got = file.ReadDirect(0, header.raw, kLargestHeader);
    if (got < 1) return false;
    header.kind = header.raw[0];
    if (acceptedKindsOnly && !IsAcceptedKind(header.kind)) return false;
    if (got < 4) return false;
    const auto count = static_cast<std::int8_t>(header.raw[3]);
    if (count < 1 || static_cast<std::size_t>(count) > kMaxTitles) return false;
    header.titleCount = static_cast<std::size_t>(count);
    if (got < HeaderSize(header.titleCount)) return false;
    header.marker = static_cast<char>(header.raw[OffsetTablePosition(header.titleCount) - 1]);
    return true;
}

enum class ChunkRead { kMissing, kCut, kWhole };

// Reads the chunk at pos into text and moves pos past it. kMissing when the file ends before the
// chunk, kCut when it ends inside it (text then holds what there was).
ChunkRead ReadChunk(PackageFile& file, std::uint64_t& pos, std::string& text) {
    unsigned char length = 0;
    text.clear();
    if (file.ReadAt(pos, &length, 1) != 1) return ChunkRead::kMissing;
    const std::string_view bytes = file.View(pos + 1, length);
    text.assign(bytes);
    pos += 1 + bytes.size();
    return bytes.size() == length ? ChunkRead::kWhole : ChunkRead::kCut;
}

// Whether CleanText has anything to change in text, which is cut at its first NUL already, so
// that a byte below 0x20 is one to remove. Most texts hold nothing to change: that is found out
// sixteen bytes at a time where the processor can, eight elsewhere.
bool NeedsCleaning(std::string_view text, bool oem) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i highestControl = _mm_set1_epi8(0x1F);
    const auto found16 = [&text, oem, highestControl](std::size_t at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        // A byte is at most 0x1F when the unsigned minimum of it and 0x1F is the byte itself.
        const int controls = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, highestControl), v));
        return (controls | (oem ? _mm_movemask_epi8(v) : 0)) != 0;
    };
    if (text.size() >= 16) {
        for (; i + 16 < text.size(); i += 16)
            if (found16(i)) return true;
        // The last sixteen bytes, overlapping those before them, rather than a byte at a time.
        return found16(text.size() - 16);
    }
#endif
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    std::uint64_t found = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        found |= ((w - 0x20 * kOnes) & ~w & kHighs) | (oem ? w & kHighs : 0);
    }
    for (; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        found |= (byte >= 0x01 && byte <= 0x1F) || (oem && byte >= 0x80);
    }
    return found != 0;
}

// Removes bytes 0x01 to 0x1F and, for a kind-1 package, translates from code page 437.
void CleanText(std::string& text, bool oem) {
    if (!NeedsCleaning(text, oem)) return;
    auto out = text.begin();
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x01 && byte <= 0x1F) continue;
        if (oem && byte >= 0x80) c = static_cast<char>(OemToAnsiTable[byte - 0x80]);
        *out++ = c;
    }
    text.erase(out, text.end());
}

// LAMPSTEP.TXT is a text file of CR LF lines: a line feed that a title brings along becomes one
// too, while a CR LF it already has stays a single break.
void AppendTextLine(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    out += "\r\n";
}

// Where c last occurs in text. The library's search goes a byte at a time, and a package whose
// marker its text lacks is searched through two whole nodes.
std::size_t LastOf(const std::string& text, char c) {
    const void* found = ::memrchr(text.data(), c, text.size());
    return found == nullptr ? std::string::npos : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

}  // namespace

void SplitTrailer(TextChain& chain, char marker, std::string& trailer) {
    trailer.clear();
    if (chain.empty()) return;
    std::string& last = chain.back().text;
    // The node the marker is in, and where; the trailer runs from there to the end of the chain.
    std::string* from = &last;
    std::size_t at = LastOf(last, marker);
    if (at == std::string::npos) {
        if (chain.size() < 2) return;
        from = &chain[chain.size() - 2].text;
        at = LastOf(*from, marker);
        if (at == std::string::npos) return;
    }
    const std::string_view rest = std::string_view(*from).substr(at + 1);
    const std::string_view after = from == &last ? std::string_view() : std::string_view(last);
    // Built in place, once: the marker stays first for a reference, which keeps its dash and gets
    // a blank after it; any other marker goes.
    const bool reference = marker == kTrailerReference;
    trailer.reserve(std::min(kTrailerMax, rest.size() + after.size() + (reference ? 2 : 0)));
    if (reference) trailer.append({marker, ' '});
    // Joined across two nodes the trailer can outgrow its 255 characters; the rest is dropped.
    trailer.append(rest.substr(0, kTrailerMax - trailer.size()));
    trailer.append(after.substr(0, kTrailerMax - trailer.size()));
    from->resize(at);
    if (from != &last) chain.pop_back();
}

bool HasDayText(const PackageEntry& entry) { return !entry.Text.empty() && !entry.Text.front().text.empty(); }

void ReadDayEntry(ReadingState& state, const std::filesystem::path& path, PackageEntry& entry,
                  std::string* textOutput) {
    ReadDayEntry(state, path.c_str(), entry, textOutput);
}

void ReadDayEntry(ReadingState& state, const char* path, PackageEntry& entry, std::string* textOutput) {
    // The entry's old nodes take the day's chunks, keeping their buffers: a day step reads into
    // the entries of the day before.
    TextChain spare;
    spare.swap(entry.Text);
    entry.TrailerKind = kTrailerNone;
    entry.Trailer.clear();
    entry.Title.clear();

    PackageFile file(path);
    if (!file.IsOpen()) return;
    PackageHeader header;
    if (!ReadHeader(file, header, true)) return;
    entry.TrailerKind = header.marker;

    long long d = ((state.DayIndex % kDayCount) + kDayCount) % kDayCount;
    if (header.Title(0).substr(0, 17) == kReadingPlanPrefix) {
        if (state.settings.QuoteMethod != kQuoteDate) return;
        constexpr long long kPlanDays = 365;
        d = ((d - state.settings.PlanOffset) % kPlanDays + kPlanDays) % kPlanDays;
    }

    std::uint64_t pos = header.Offset(static_cast<std::size_t>(d));
    const std::uint64_t end = header.Offset(static_cast<std::size_t>(d) + 1);
    file.Prefetch(pos, end > pos ? static_cast<std::size_t>(std::min<std::uint64_t>(end - pos, 1u << 16)) : kChunkMax + 1);
    TextChain& chain = entry.Text;
    chain.swap(spare);
    // Room for chunks of a typical length; a day of more or shorter ones grows the chain.
    chain.reserve(end > pos ? static_cast<std::size_t>(std::min<std::uint64_t>((end - pos) / 64 + 1, 16)) : 1);
    std::size_t used = 0;
    const auto nextNode = [&chain, &used]() -> std::string& {
        if (used == chain.size()) chain.emplace_back();
        return chain[used++].text;
    };
    ChunkRead read = ReadChunk(file, pos, nextNode());
    // Each chunk moves pos on by at least its length byte, and the file's end stops the loop;
    // the chunks read up to there stand.
    while (read == ChunkRead::kWhole && pos < end) {
        read = ReadChunk(file, pos, nextNode());
        if (read == ChunkRead::kMissing) {
            --used;
            break;
        }
    }
    chain.resize(used);
    for (auto& node : chain) CutAtNul(node.text);
    if (!HasDayText(entry)) return;

    for (auto& node : chain) CleanText(node.text, header.kind == kOemKind);
    if (header.marker != kTrailerNone) SplitTrailer(chain, header.marker, entry.Trailer);
    if (header.marker == kTrailerAnswer) state.QuizPresent = 1;
    entry.Title = header.Title(static_cast<std::size_t>(d) % header.titleCount);

    if (state.settings.SaveFile && textOutput != nullptr) {
        std::string& out = *textOutput;
        AppendTextLine(out, entry.Title);
        for (const auto& node : chain) out += node.text;
        if (header.marker != kTrailerNone) {
            out += ' ';
            out += entry.Trailer;
        }
        out += "\r\n";
    }
}

std::string ReadPackageDescription(const std::filesystem::path& path) {
    PackageFile file(path.c_str());
    if (!file.IsOpen()) return {};
    PackageHeader header;
    if (!ReadHeader(file, header, false)) return {};
    std::uint64_t pos = header.Offset(kDescriptionEntry);
    std::string description;
    ReadChunk(file, pos, description);
    CutAtNul(description);
    std::string result;
    const std::string_view title = header.Title(0);
    if (title.size() + description.size() + 4 < 254) {
        result = title;
        result += ": ";
    }
    result += description;
    return result;
}

}  // namespace lampstep
