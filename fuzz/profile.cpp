// The profile parser: lookups on arbitrary file contents, singly and grouped by stem, then a
// write of one key, which must read back as written while the file's other keys keep their values.
#include "platform/profile/Profile.h"
#include "fuzz/FuzzFile.h"

using namespace lampstep;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view contents(reinterpret_cast<const char*>(data), size);
    const ProfileSnapshot before = ProfileSnapshot::Parse(contents);
    for (const char* key : {"Key", "key", "Other", ""}) {
        (void)before.GetInt("Sec", key, 7);
        fuzz::Require(before.GetString("Sec", key, "default", 20).size() <= 19);
    }
    const std::string other = before.GetString("Other", "Keep", "<none>", 1000);
    // Keys grouped by stem are the ones the lookups of each key find.
    const std::string_view suffixes[] = {"_a", "Key"};
    const ProfileKeyGroups groups = ProfileKeyGroups::Parse(contents, "Sec", {suffixes[0], suffixes[1]});
    for (const char* stem : {"", "x", "X", " x"}) {
        const auto found = groups.Find(stem);
        fuzz::Require(found.empty() || found.size() == 2);
        for (std::size_t s = 0; s < 2; ++s) {
            const std::optional<std::string_view> got = found.empty() ? std::nullopt : found[s];
            fuzz::Require(got == before.Find("Sec", std::string(stem) + std::string(suffixes[s])));
        }
    }

    const std::string written = profile_detail::SetProfileValue(contents, "Sec", "Key", "new value");
    const ProfileSnapshot after = ProfileSnapshot::Parse(written);
    const std::optional<std::string_view> value = after.Find("sec", "KEY");
    fuzz::Require(value && *value == "new value");
    fuzz::Require(after.GetString("Other", "Keep", "<none>", 1000) == other);
    // Writing the same key again changes nothing more.
    fuzz::Require(profile_detail::SetProfileValue(written, "Sec", "Key", "new value") == written);
    return 0;
}
