#pragma once
// Private profile files (INI) with the semantics the program was written against: names compare
// case-insensitively, blanks around names and values are trimmed, a value in matching double
// quotes loses them, and a write keeps every other line of the file as it was.
//
// A UTF-8 byte-order mark before the first line is not part of it, and a write keeps it.
//
// A file named without a '/' lives in the profile folder ($XDG_CONFIG_HOME/lampstep/); a name
// with a '/' is used as given. Only a regular file (or a link to one) is a profile file: a FIFO,
// device or folder in its place reads as a missing file and is never written.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lampstep {

// The path a profile file name stands for.
std::filesystem::path ResolveProfilePath(const std::filesystem::path& file);

// The key's value read as a decimal integer: optional blanks, an optional sign, then the leading
// digits ("42A9" is 42, "B42" is 0, "+1" is 1). The default when the file, section or key is missing.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue,
                         const std::filesystem::path& file);

// The key's value, or the default, copied into buffer and cut to size - 1 characters and a NUL.
// Returns the number of characters copied, without the NUL. Size 0 copies nothing.
std::size_t GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, char* buffer, std::size_t size,
                                    const std::filesystem::path& file);

// The same, returned as a string of at most size - 1 characters.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t size,
                                    const std::filesystem::path& file);

// Sets the key to value, creating the file, the section and the key when missing. The file is
// replaced atomically, under a lock shared with other writers; a file that is a symbolic link is
// written through it, and made when the link names no file yet. Returns false when nothing was
// written, errno saying why (as GetLastError would): a name or value that cannot be stored on one
// line (EINVAL), a file that cannot be written (a full disk, say), or one that is read-only (its
// owner's write bit clear, whoever the caller is: EACCES).
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::filesystem::path& file);

// Sets several keys of one section in a single replacement of the file, in the order given, so
// that a reader sees all of them or none. Refused as a whole, writing nothing, when any one of
// them would be refused alone.
struct ProfileKey {
    std::string key;
    std::string value;
    bool operator==(const ProfileKey&) const = default;
};
bool WritePrivateProfileStrings(std::string_view section, const std::vector<ProfileKey>& keys,
                                const std::filesystem::path& file);

// A profile file read once, for callers that look up many keys of the same file in a row.
// Lookups give the same answers as the functions above would for the file as it was read.
class ProfileSnapshot {
public:
    static ProfileSnapshot Read(const std::filesystem::path& file);
    static ProfileSnapshot Parse(std::string_view contents);

    int GetInt(std::string_view section, std::string_view key, int defaultValue) const;
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::size_t size) const;
    // The raw value; nothing when the key is missing.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

private:
    static ProfileSnapshot Adopt(std::string contents);

    // A section and key name as written in the file or asked for; compared and hashed without
    // regard to case, so that a lookup needs no folded copy of the name.
    struct Name {
        std::string_view section;
        std::string_view key;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(const Name& name) const;
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(const Name& a, const Name& b) const;
    };

    // The file's text, shared by copies: the names and values below point into it.
    std::shared_ptr<const std::string> contents_;
    // Each name's first occurrence, its value trimmed and unquoted: later ones are never found,
    // as a reader of the file finds the first. A lookup costs the same however many keys the
    // file holds.
    std::unordered_map<Name, std::string_view, NameHash, NameEqual> values_;
};

// The keys of one section named "<stem><suffix>" for a few suffixes, grouped by stem, from one
// reading of the file: for a caller that wants the same few keys of many stems (a font name and
// size per package) without a lookup for each. A stem's values are those that lookups of
// "<stem><suffix>" would find in the same file. Suffixes must not begin or end with a blank.
class ProfileKeyGroups {
public:
    static ProfileKeyGroups Read(const std::filesystem::path& file, std::string_view section,
                                 std::vector<std::string_view> suffixes);
    static ProfileKeyGroups Parse(std::string_view contents, std::string_view section,
                                  std::vector<std::string_view> suffixes);

    // The raw values of stem's keys, one for each suffix in the order given, nothing for a key
    // the file lacks; empty when it has none of them.
    std::span<const std::optional<std::string_view>> Find(std::string_view stem) const;

private:
    static ProfileKeyGroups Adopt(std::string contents, std::string_view section,
                                  std::vector<std::string_view> suffixes);

    struct Group {
        std::string_view stem;
        std::uint64_t hash;
    };
    std::shared_ptr<const std::string> contents_;
    std::size_t suffixCount_ = 0;
    std::vector<Group> groups_;
    // suffixCount_ values for each group, in the groups' order.
    std::vector<std::optional<std::string_view>> values_;
    // Open addressing over groups_: index + 1, 0 for a free slot; a power of two long.
    std::vector<std::uint32_t> slots_;
};

// The pure parts of the profile rules: for tests, the fuzzer and readers of raw values.
namespace profile_detail {
int ParseProfileInt(std::string_view text, int defaultValue);
// contents with key set to value; the text of a whole file, lines ending in CR LF.
std::string SetProfileValue(std::string_view contents, std::string_view section,
                            std::string_view key, std::string_view value);
// contents with every key set in turn, as SetProfileValue one key after the other would leave
// it, in one pass over the file, for names and values that a write accepts. Names are trimmed
// as a write trims them; no keys, no change.
std::string SetProfileValues(std::string_view contents, std::string_view section,
                             const std::vector<ProfileKey>& keys);
}  // namespace profile_detail

}  // namespace lampstep
