#pragma once
// The ways a write of LAMPSTEP.INI fails, for the tests of the dialogs that must tell the user:
// each fault is made on a settings file that holds kSettingsBefore, and gives its errno. They
// fail for root too, as the tests may run as root.
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "tests/support/Files.h"
#include "tests/support/FullDisk.h"

namespace lampstep::testing {

inline const std::string kSettingsBefore = "[Lampstep]\r\nx=1\r\n";

struct SettingsFault {
    const char* name;
    int why;  // the errno the write gives
};

inline constexpr SettingsFault kSettingsFaults[] = {
    {"read-only file", EACCES},  // the owner's write bit is the read-only attribute, for root too
    {"a folder in the file's place", EISDIR},
    {"full disk", EFBIG},
};

// Makes the fault while it lives. `room`: the bytes a full disk still takes beyond the file, so
// that a save written key by key would get some of its keys in.
class SettingsFaultScope {
public:
    SettingsFaultScope(const SettingsFault& fault, const std::filesystem::path& ini, std::size_t room = 0) {
        std::filesystem::remove_all(ini);
        std::filesystem::create_directories(ini.parent_path());
        if (fault.why == EISDIR) {
            std::filesystem::create_directory(ini);
            return;
        }
        std::ofstream(ini, std::ios::binary) << kSettingsBefore;
        if (fault.why == EACCES) ::chmod(ini.c_str(), 0444);
        if (fault.why == EFBIG) full_.emplace(kSettingsBefore.size() + room);
    }

private:
    std::optional<FullDisk> full_;
};

// The file is as the fault left it: the old text, or still a folder.
inline bool SettingsUntouched(const SettingsFault& fault, const std::filesystem::path& ini) {
    if (fault.why == EISDIR) return std::filesystem::is_directory(ini);
    return ReadFile(ini) == kSettingsBefore;
}

// The stop box's text for a fault, as the user reads it.
inline std::string SettingsNotSavedMessage(const std::filesystem::path& ini, int why) {
    return "The settings could not be saved to " + ini.string() + ": " + std::generic_category().message(why) +
           ". They apply until Lampstep is closed.";
}

}  // namespace lampstep::testing
