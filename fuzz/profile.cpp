// The profile parser: lookups on arbitrary file contents, then a write of one key, which must
// read back as written while the file's other keys keep their values.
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

    const std::string written = profile_detail::SetProfileValue(contents, "Sec", "Key", "new value");
    const ProfileSnapshot after = ProfileSnapshot::Parse(written);
    const std::optional<std::string_view> value = after.Find("sec", "KEY");
    fuzz::Require(value && *value == "new value");
    fuzz::Require(after.GetString("Other", "Keep", "<none>", 1000) == other);
    // Writing the same key again changes nothing more.
    fuzz::Require(profile_detail::SetProfileValue(written, "Sec", "Key", "new value") == written);
    return 0;
}
