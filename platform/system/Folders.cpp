/*
 * Finds the program's folders. Profiles and packages go under the XDG base directories, below the
 * home folder, and shared data is found relative to the running executable.
 */
#include "platform/system/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace lampstep {

namespace {

std::filesystem::path HomeFolder() {
    // HOME counts only when it is absolute. Otherwise the password entry is used, and "/" as a
    // last resort.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return "/";
}

// The XDG base directory rule: the variable when it holds an absolute path, else the fallback.
std::filesystem::path XdgFolder(const char* variable, const char* fallbackUnderHome) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') return value;
    return HomeFolder() / fallbackUnderHome;
}

}  // namespace

std::filesystem::path ProfileFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config") / "lampstep"; }

std::filesystem::path PackageFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share") / "lampstep"; }

std::filesystem::path ProgramFolder() {
    std::error_code error;
    // On Linux, /proc/self/exe names the executable. A link that cannot be read gives an empty
    // path.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

std::filesystem::path SharedDataFolder() {
    const auto program = ProgramFolder();
    if (program.empty()) return {};
    // A program at /usr/bin/lampstep gives /usr/share/lampstep once ".." is folded away.
    return (program / ".." / "share" / "lampstep").lexically_normal();
}

}  // namespace lampstep
