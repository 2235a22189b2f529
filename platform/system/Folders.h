#pragma once
// Where the program keeps its files on a Linux desktop.
#include <filesystem>

namespace lampstep {

// Profile files named without a directory: $XDG_CONFIG_HOME/lampstep (default ~/.config/lampstep).
std::filesystem::path ProfileFolder();

// The user's packages, the program's working directory: $XDG_DATA_HOME/lampstep
// (default ~/.local/share/lampstep).
std::filesystem::path PackageFolder();

// The folder the running program's file is in; empty when it cannot be told.
std::filesystem::path ProgramFolder();

// What an installation shares beside its programs: the help document, and the bundled packages
// and reference sheets in its packages/ folder. Relative to the program, ../share/lampstep, so an
// installation under any prefix, and a build folder laid out the same way, find their own.
std::filesystem::path SharedDataFolder();

}  // namespace lampstep
