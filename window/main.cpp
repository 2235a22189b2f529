// lampstep: the daily scripture calendar. It answers --help and --version and ignores any other
// argument. It runs in the user's package folder, which its first start makes and fills with the
// bundled packages; settings live in the profile folder.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "engine/PackageFormat.h"
#include "engine/ReadingState.h"
#include "platform/system/Folders.h"
#include "platform/system/PackageFolderSeed.h"
#include "platform/system/SystemClock.h"
#include "window/OwlMain.h"

namespace {

constexpr const char* kUsage =
    "Usage: lampstep [--help | --version]\n"
    "Shows the day's entry of every enabled package (*.LSP) in one small window: a daily verse,\n"
    "the reading plan's portions, a Bible quiz and whatever other packages lie beside them.\n"
    "\n"
    "It runs in the package folder $XDG_DATA_HOME/lampstep (by default ~/.local/share/lampstep),\n"
    "which its first start makes and fills with the bundled packages, and keeps its settings in\n"
    "~/.config/lampstep/LAMPSTEP.INI. Any other argument is ignored.\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n"
    "\n"
    "Without a display, 'lsptool today' prints the day's readings. F1 in the window opens the help.\n";

// The two questions are answered before anything else: without a display, and without making
// the package folder or reading a setting.
bool AnswerQuestion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::cout << kUsage << std::flush;
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "lampstep " LAMPSTEP_VERSION "\n" << std::flush;
            return true;
        }
    }
    return false;
}

// The package folder becomes the current directory. When it cannot be made or entered, the
// program says why and reads the packages of the directory it was started in.
std::filesystem::path EnterPackageFolder() {
    const auto folder = lampstep::PackageFolder();
    const auto prepared = lampstep::PreparePackageFolder(folder, lampstep::SharedDataFolder() / "packages",
                                                         lampstep::kBundledPatterns);
    if (prepared && ::chdir(folder.c_str()) == 0) return folder;
    const std::string why = prepared ? folder.string() + ": " + std::generic_category().message(errno)
                                     : prepared.Error().Message();
    std::cerr << "lampstep: " << why << "; reading the packages of the current directory\n";
    std::error_code error;
    return std::filesystem::current_path(error);
}

}  // namespace

int main(int argc, char** argv) {
    if (AnswerQuestion(argc, argv)) return std::cout ? 0 : 1;
    lampstep::SystemClock clock;
    lampstep::ReadingState state;
    state.clock = &clock;
    state.profileDir = lampstep::ProfileFolder();
    state.packageDir = EnterPackageFolder();
    return lampstep::OwlMain(argc, argv, state);
}
