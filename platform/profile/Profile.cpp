#include "platform/profile/Profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/system/FileReplacement.h"
#include "platform/system/Folders.h"
#include "platform/text/Windows1252Case.h"

namespace lampstep {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    // By hand: every line and every lookup is trimmed, and the general search is slow for it.
    std::size_t first = 0, last = s.size();
    while (first < last && IsBlank(s[first])) ++first;
    while (last > first && IsBlank(s[last - 1])) --last;
    return s.substr(first, last - first);
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

// Bytes as names compare, looked up rather than worked out: a load hashes thousands of names.
constexpr std::array<unsigned char, 256> kFold = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = Windows1252ToUpper(static_cast<unsigned char>(c));
    return table;
}();

// Eight bytes of a name as one number.
inline std::uint64_t LoadWord(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// The bytes of w as names compare. Names are mostly ASCII, whose letters are folded eight at a
// time; a word with any byte from 0x80 goes through the table byte by byte.
inline std::uint64_t FoldWord(std::uint64_t w) {
    if ((w & 0x8080808080808080ull) == 0) return w ^ (AsciiBytesInRange(w, 'a', 'z') >> 2);
    std::uint64_t folded = 0;
    for (int b = 0; b < 8; ++b)
        folded |= static_cast<std::uint64_t>(kFold[(w >> (8 * b)) & 0xFF]) << (8 * b);
    return folded;
}

// A name shorter than a word, folded byte by byte into one.
inline std::uint64_t FoldShort(std::string_view name) {
    std::uint64_t folded = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
        folded |= static_cast<std::uint64_t>(kFold[static_cast<unsigned char>(name[i])]) << (8 * i);
    return folded;
}

// Windows1252EqualNoCase, eight bytes at a time: a name of eight bytes or more as its whole
// words and a last word that ends with it, overlapping the one before.
inline bool FoldedEqual(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    if (n < 8) return FoldShort(a) == FoldShort(b);
    const auto same = [&a, &b](std::size_t at) {
        const std::uint64_t x = LoadWord(a.data() + at), y = LoadWord(b.data() + at);
        return x == y || FoldWord(x) == FoldWord(y);
    };
    for (std::size_t i = 0; i + 8 < n; i += 8)
        if (!same(i)) return false;
    return same(n - 8);
}

// A hash of the folded bytes of name, continuing from seed, over the same words as FoldedEqual
// compares; the length keeps a name apart from the same name with NULs after it.
inline std::uint64_t FoldedHash(std::string_view name, std::uint64_t seed) {
    std::uint64_t h = (14695981039346656037ull ^ seed) + name.size();
    const auto mix = [&h](std::uint64_t folded) {
        h = (h ^ folded) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    };
    const std::size_t n = name.size();
    if (n < 8) {
        mix(FoldShort(name));
        return h;
    }
    for (std::size_t i = 0; i + 8 < n; i += 8) mix(FoldWord(LoadWord(name.data() + i)));
    mix(FoldWord(LoadWord(name.data() + n - 8)));
    return h;
}

// One line of a profile file, classified.
struct Line {
    enum Kind { kOther, kSection, kKey } kind = kOther;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // for keys: trimmed, still quoted
};

Line Classify(std::string_view raw) {
    const std::string_view text = Trim(raw);
    Line line;
    if (text.empty() || text.front() == ';') return line;
    if (text.front() == '[') {
        const auto close = text.find(']');
        line.kind = Line::kSection;
        line.name = Trim(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        return line;
    }
    const auto eq = text.find('=');
    if (eq == std::string_view::npos) return line;
    line.name = Trim(text.substr(0, eq));
    if (line.name.empty()) return line;
    line.kind = Line::kKey;
    line.value = Trim(text.substr(eq + 1));
    return line;
}

// The UTF-8 byte-order mark an editor may put first: not part of the first line, and kept.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool StartsWithByteOrderMark(std::string_view contents) {
    return contents.substr(0, kByteOrderMark.size()) == kByteOrderMark;
}

// Calls visit with each of the file's lines, without their CR LF or LF ends and without a
// byte-order mark: for readers, which need no list of them.
template <typename Visit>
void ForEachLine(std::string_view contents, Visit visit) {
    if (StartsWithByteOrderMark(contents)) contents.remove_prefix(kByteOrderMark.size());
    const char* at = contents.data();
    const char* const end = at + contents.size();
    while (at < end) {
        const void* newline = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        const char* lineEnd = newline != nullptr ? static_cast<const char*>(newline) : end;
        std::string_view line(at, static_cast<std::size_t>(lineEnd - at));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        visit(line);
        at = lineEnd + 1;
    }
}

// The file's lines without their CR LF or LF ends, and without a byte-order mark.
std::vector<std::string_view> SplitLines(std::string_view contents) {
    if (StartsWithByteOrderMark(contents)) contents.remove_prefix(kByteOrderMark.size());
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < contents.size()) {
        auto end = contents.find('\n', start);
        if (end == std::string_view::npos) end = contents.size();
        std::string_view line = contents.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

enum class ReadResult { kRead, kMissing, kNotRegular, kFailed };

ReadResult ReadWholeFile(const std::filesystem::path& path, std::string& out) {
    out.clear();
    // Opened without blocking and looked at before reading: a FIFO would wait for a writer for
    // ever, and a device such as /dev/zero would never end.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadResult::kMissing : ReadResult::kFailed;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::kNotRegular;
    }
    // Read straight into the text, sized by the file: two reads for a whole file, the second
    // seeing its end; a file that grows meanwhile grows the text.
    std::size_t size = 0;
    out.resize(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 8192);
    for (;;) {
        if (size == out.size()) out.resize(out.size() * 2);
        const ssize_t n = ::read(fd, out.data() + size, out.size() - size);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            out.resize(size);
            return ReadResult::kFailed;
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    out.resize(size);
    ::close(fd);
    return ReadResult::kRead;
}

bool StorableOnOneLine(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// A name or value that would not read back as written is refused rather than stored.
bool StorableKey(std::string_view key, std::string_view value) {
    if (!StorableOnOneLine(key) || !StorableOnOneLine(value)) return false;
    const std::string_view trimmedKey = Trim(key);
    return !trimmedKey.empty() && key.find('=') == std::string_view::npos && trimmedKey.front() != ';' &&
           trimmedKey.front() != '[';
}

// Why a write must leave the file alone, as an errno (0: it need not): anything but a regular
// file, or one that is read-only. Windows refuses to write a file with the read-only attribute
// whoever asks, and users set it to pin their settings; here the owner's write bit plays that
// attribute, so root is refused as anyone else (the rename of a new file over it would need only
// the folder).
int Unwritable(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    if (::geteuid() == 0 || st.st_uid == ::geteuid()) return (st.st_mode & S_IWUSR) == 0 ? EACCES : 0;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 ? errno : 0;
}

// Holds an advisory lock on a file beside the profile, so that two processes' read-modify-write
// cycles do not interleave and lose each other's keys.
class WriterLock {
public:
    explicit WriterLock(const std::filesystem::path& lockPath) {
        fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~WriterLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Where the first section named `section` starts: its header line, or lines.size() when none.
template <typename Lines>
std::size_t FirstSectionLine(const Lines& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line line = Classify(lines[i]);
        if (line.kind == Line::kSection && Windows1252EqualNoCase(line.name, section)) return i;
    }
    return lines.size();
}

}  // namespace

namespace profile_detail {

int ParseProfileInt(std::string_view text, int defaultValue) {
    text = Trim(text);
    if (text.empty()) return defaultValue;
    std::size_t i = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::string SetProfileValue(std::string_view contents, std::string_view section,
                            std::string_view key, std::string_view value) {
    std::vector<std::string> lines;
    for (auto l : SplitLines(contents)) lines.emplace_back(l);

    // The first section of that name; a key found there is replaced in place.
    const std::size_t sectionLine = FirstSectionLine(lines, section);
    if (sectionLine == lines.size()) {
        if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(std::string(key) + "=" + std::string(value));
    } else {
        std::size_t lastFilled = sectionLine;
        bool replaced = false;
        for (std::size_t i = sectionLine + 1; i < lines.size(); ++i) {
            const Line line = Classify(lines[i]);
            if (line.kind == Line::kSection) break;
            if (line.kind == Line::kKey && Windows1252EqualNoCase(line.name, key)) {
                lines[i] = std::string(line.name) + "=" + std::string(value);
                replaced = true;
                break;
            }
            if (!Trim(lines[i]).empty()) lastFilled = i;
        }
        if (!replaced) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastFilled + 1),
                         std::string(key) + "=" + std::string(value));
        }
    }

    std::string out(StartsWithByteOrderMark(contents) ? kByteOrderMark : std::string_view());
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

std::string SetProfileValues(std::string_view contents, std::string_view section,
                             const std::vector<ProfileKey>& keys) {
    if (keys.empty()) return std::string(contents);
    section = Trim(section);
    std::vector<std::string_view> lines = SplitLines(contents);

    std::size_t sectionLine = FirstSectionLine(lines, section);
    // A missing section is appended as the first key would append it; the keys then go into it.
    const std::string header = "[" + std::string(section) + "]";
    if (sectionLine == lines.size()) {
        if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
        sectionLine = lines.size();
        lines.emplace_back(header);
    }

    // Every line of the section: where each key name first occurs, and the last filled line,
    // after which the keys not found go in the order given.
    struct NoCaseHash {
        std::size_t operator()(std::string_view name) const { return static_cast<std::size_t>(FoldedHash(name, 0)); }
    };
    struct NoCaseEqual {
        bool operator()(std::string_view a, std::string_view b) const { return FoldedEqual(a, b); }
    };
    // A name maps to its line: i < lines.size() in the file, lines.size() + j the j-th added.
    std::unordered_map<std::string_view, std::size_t, NoCaseHash, NoCaseEqual> firstLine;
    std::vector<std::string> replaced(lines.size());
    std::vector<bool> isReplaced(lines.size(), false);
    std::size_t lastFilled = sectionLine;
    for (std::size_t i = sectionLine + 1; i < lines.size(); ++i) {
        const Line line = Classify(lines[i]);
        if (line.kind == Line::kSection) break;
        if (line.kind == Line::kKey) firstLine.try_emplace(line.name, i);
        if (!Trim(lines[i]).empty()) lastFilled = i;
    }
    std::vector<std::string> added;
    added.reserve(keys.size());
    for (const ProfileKey& k : keys) {
        const std::string_view key = Trim(k.key);
        const auto found = firstLine.find(key);
        if (found == firstLine.end()) {
            added.push_back(std::string(key) + "=" + k.value);
            // The caller's key outlives the map; the added line may be rewritten.
            firstLine.try_emplace(key, lines.size() + added.size() - 1);
        } else if (found->second < lines.size()) {
            const std::size_t i = found->second;
            replaced[i] = std::string(found->first) + "=" + k.value;
            isReplaced[i] = true;
        } else {
            std::string& line = added[found->second - lines.size()];
            line = std::string(found->first) + "=" + k.value;
        }
    }

    std::string out;
    std::size_t size = contents.size() + 2 * lines.size() + header.size() + 4;
    for (const auto& a : added) size += a.size() + 2;
    out.reserve(size);
    if (StartsWithByteOrderMark(contents)) out = kByteOrderMark;
    const auto put = [&out](std::string_view line) {
        out += line;
        out += "\r\n";
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        put(isReplaced[i] ? std::string_view(replaced[i]) : lines[i]);
        if (i == lastFilled)
            for (const auto& a : added) put(a);
    }
    return out;
}

}  // namespace profile_detail

std::filesystem::path ResolveProfilePath(const std::filesystem::path& file) {
    if (file.native().find('/') != std::string::npos) return file;
    return ProfileFolder() / file;
}

std::size_t ProfileSnapshot::NameHash::operator()(const Name& name) const {
    // The section's length keeps "AB"+"C" apart from "A"+"BC".
    return static_cast<std::size_t>(FoldedHash(name.key, FoldedHash(name.section, name.section.size())));
}

bool ProfileSnapshot::NameEqual::operator()(const Name& a, const Name& b) const {
    return FoldedEqual(a.key, b.key) && FoldedEqual(a.section, b.section);
}

ProfileSnapshot ProfileSnapshot::Parse(std::string_view contents) {
    return Adopt(std::string(contents));
}

ProfileSnapshot ProfileSnapshot::Adopt(std::string contents) {
    ProfileSnapshot snapshot;
    auto text = std::make_shared<const std::string>(std::move(contents));
    std::string_view section;
    bool inSection = false;
    ForEachLine(*text, [&](std::string_view raw) {
        const Line line = Classify(raw);
        if (line.kind == Line::kSection) {
            section = line.name;
            inSection = true;
        } else if (line.kind == Line::kKey && inSection) {
            snapshot.values_.try_emplace(Name{section, line.name}, Unquote(line.value));
        }
    });
    snapshot.contents_ = std::move(text);
    return snapshot;
}

ProfileSnapshot ProfileSnapshot::Read(const std::filesystem::path& file) {
    std::string contents;
    if (ReadWholeFile(ResolveProfilePath(file), contents) != ReadResult::kRead) return {};
    return Adopt(std::move(contents));
}

std::optional<std::string_view> ProfileSnapshot::Find(std::string_view section, std::string_view key) const {
    // Names are trimmed as a write trims them, so that what was written is found again.
    const auto found = values_.find(Name{Trim(section), Trim(key)});
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

int ProfileSnapshot::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
    const std::optional<std::string_view> value = Find(section, key);
    return value ? profile_detail::ParseProfileInt(*value, defaultValue) : defaultValue;
}

std::string ProfileSnapshot::GetString(std::string_view section, std::string_view key,
                                       std::string_view defaultValue, std::size_t size) const {
    if (size == 0) return {};
    const std::optional<std::string_view> value = Find(section, key);
    const std::string_view text = value ? *value : defaultValue;
    return std::string(text.substr(0, size - 1));
}

ProfileKeyGroups ProfileKeyGroups::Parse(std::string_view contents, std::string_view section,
                                         std::vector<std::string_view> suffixes) {
    return Adopt(std::string(contents), section, std::move(suffixes));
}

ProfileKeyGroups ProfileKeyGroups::Read(const std::filesystem::path& file, std::string_view section,
                                        std::vector<std::string_view> suffixes) {
    std::string contents;
    if (ReadWholeFile(ResolveProfilePath(file), contents) != ReadResult::kRead) contents.clear();
    return Adopt(std::move(contents), section, std::move(suffixes));
}

ProfileKeyGroups ProfileKeyGroups::Adopt(std::string contents, std::string_view section,
                                         std::vector<std::string_view> suffixes) {
    ProfileKeyGroups groups;
    auto text = std::make_shared<const std::string>(std::move(contents));
    section = Trim(section);
    groups.suffixCount_ = suffixes.size();
    // Every key line of every section of that name, in the file's order, so that the first
    // occurrence of a name is the one kept, as the snapshot keeps it.
    const std::size_t suffixCount = suffixes.size();
    std::size_t slotCount = 16;
    groups.slots_.assign(slotCount, 0);
    // A guess at the number of keys from the file's size, so that the groups rarely move.
    groups.groups_.reserve(text->size() / 24 + 1);
    groups.values_.reserve((text->size() / 24 + 1) * suffixCount);
    const auto slotOf = [&groups](std::string_view stem, std::uint64_t hash, std::size_t mask) {
        std::size_t slot = hash & mask;
        while (groups.slots_[slot] != 0 && (groups.groups_[groups.slots_[slot] - 1].hash != hash ||
                                            !FoldedEqual(groups.groups_[groups.slots_[slot] - 1].stem, stem)))
            slot = (slot + 1) & mask;
        return slot;
    };
    bool inSection = false;
    ForEachLine(*text, [&](std::string_view raw) {
        const Line line = Classify(raw);
        if (line.kind == Line::kSection) {
            inSection = FoldedEqual(line.name, section);
            return;
        }
        if (line.kind != Line::kKey || !inSection) return;
        const std::string_view name = line.name;
        for (std::size_t s = 0; s < suffixCount; ++s) {
            const std::string_view suffix = suffixes[s];
            if (name.size() < suffix.size() || !FoldedEqual(name.substr(name.size() - suffix.size()), suffix)) continue;
            const std::string_view stem = name.substr(0, name.size() - suffix.size());
            const std::uint64_t hash = FoldedHash(stem, 0);
            std::size_t slot = slotOf(stem, hash, slotCount - 1);
            if (groups.slots_[slot] == 0) {
                // Kept at most half full; grown before the new group goes in.
                if (2 * (groups.groups_.size() + 1) > slotCount) {
                    slotCount *= 2;
                    groups.slots_.assign(slotCount, 0);
                    for (std::size_t g = 0; g < groups.groups_.size(); ++g) {
                        std::size_t free = groups.groups_[g].hash & (slotCount - 1);
                        while (groups.slots_[free] != 0) free = (free + 1) & (slotCount - 1);
                        groups.slots_[free] = static_cast<std::uint32_t>(g + 1);
                    }
                    slot = slotOf(stem, hash, slotCount - 1);
                }
                groups.groups_.push_back({stem, hash});
                groups.values_.insert(groups.values_.end(), suffixCount, std::nullopt);
                groups.slots_[slot] = static_cast<std::uint32_t>(groups.groups_.size());
            }
            auto& held = groups.values_[(groups.slots_[slot] - 1) * suffixCount + s];
            if (!held) held = Unquote(line.value);
        }
    });
    groups.contents_ = std::move(text);
    return groups;
}

std::span<const std::optional<std::string_view>> ProfileKeyGroups::Find(std::string_view stem) const {
    if (slots_.empty()) return {};
    // A lookup trims the whole name; the suffix has no blank to lose, so only the stem's start can.
    while (!stem.empty() && IsBlank(stem.front())) stem.remove_prefix(1);
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t hash = FoldedHash(stem, 0);
    for (std::size_t slot = hash & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
        const std::size_t group = slots_[slot] - 1;
        if (groups_[group].hash == hash && FoldedEqual(groups_[group].stem, stem))
            return {values_.data() + group * suffixCount_, suffixCount_};
    }
    return {};
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue,
                         const std::filesystem::path& file) {
    return ProfileSnapshot::Read(file).GetInt(section, key, defaultValue);
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t size,
                                    const std::filesystem::path& file) {
    return ProfileSnapshot::Read(file).GetString(section, key, defaultValue, size);
}

std::size_t GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, char* buffer, std::size_t size,
                                    const std::filesystem::path& file) {
    if (buffer == nullptr || size == 0) return 0;
    const std::string text = GetPrivateProfileString(section, key, defaultValue, size, file);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return text.size();
}

bool WritePrivateProfileStrings(std::string_view section, const std::vector<ProfileKey>& keys,
                                const std::filesystem::path& file) {
    // Every refusal leaves errno saying why, as GetLastError would.
    const auto refuse = [](int why) {
        errno = why;
        return false;
    };
    if (!StorableOnOneLine(section) || Trim(section).empty() || section.find(']') != std::string_view::npos)
        return refuse(EINVAL);
    for (const ProfileKey& k : keys)
        if (!StorableKey(k.key, k.value)) return refuse(EINVAL);

    std::error_code ec;
    // Through a symbolic link the file it names is written, made when it is not there yet, and
    // the link stays.
    const std::filesystem::path target = FollowLinks(ResolveProfilePath(file), ec);
    if (ec) return refuse(ec.value());
    if (const int why = Unwritable(target)) return refuse(why);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) return refuse(ec.value());

    WriterLock lock(target.parent_path() / ("." + target.filename().string() + ".lock"));
    if (!lock.Held()) return false;
    std::string contents;
    // An existing file that cannot be read is left alone rather than replaced by a few keys.
    const ReadResult read = ReadWholeFile(target, contents);
    if (read == ReadResult::kNotRegular) return refuse(EINVAL);
    if (read != ReadResult::kRead && read != ReadResult::kMissing) return false;
    if (const std::error_code failed =
            ReplaceFileContents(target, profile_detail::SetProfileValues(contents, section, keys)))
        return refuse(failed.value());
    return true;
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::filesystem::path& file) {
    return WritePrivateProfileStrings(section, {{std::string(key), std::string(value)}}, file);
}

}  // namespace lampstep
