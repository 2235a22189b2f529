// lampstep: the daily scripture calendar. It reads no arguments. It runs in the user's package
// folder, which its first start makes and fills with the bundled packages; settings live in the
// profile folder.
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "engine/ReadingState.h"
#include "platform/system/Folders.h"
#include "platform/system/PackageFolderSeed.h"
#include "platform/system/SystemClock.h"
#include "window/OwlMain.h"

namespace {

// The package folder becomes the current directory. When it cannot be made or entered, the
// program says why and reads the packages of the directory it was started in.
std::filesystem::path EnterPackageFolder() {
    const auto folder = lampstep::PackageFolder();
    const auto prepared = lampstep::PreparePackageFolder(folder, lampstep::SharedDataFolder() / "packages");
    if (prepared && ::chdir(folder.c_str()) == 0) return folder;
    const std::string why = prepared ? folder.string() + ": " + std::generic_category().message(errno)
                                     : prepared.Error().Message();
    std::cerr << "lampstep: " << why << "; reading the packages of the current directory\n";
    std::error_code error;
    return std::filesystem::current_path(error);
}

}  // namespace

int main(int argc, char** argv) {
    lampstep::SystemClock clock;
    lampstep::ReadingState state;
    state.clock = &clock;
    state.profileDir = lampstep::ProfileFolder();
    state.packageDir = EnterPackageFolder();
    return lampstep::OwlMain(argc, argv, state);
}
