#pragma once
// Where the program keeps its files on a Linux desktop.
#include <filesystem>

namespace lampstep {

// Profile files named without a directory: $XDG_CONFIG_HOME/lampstep (default ~/.config/lampstep).
std::filesystem::path ProfileFolder();

// The user's packages, the program's working directory: $XDG_DATA_HOME/lampstep
// (default ~/.local/share/lampstep).
std::filesystem::path PackageFolder();

}  // namespace lampstep
