#pragma once
// The user's package folder made on the program's first start and filled with the bundled
// packages and reference sheets, without ever touching a folder the user already has.
#include <filesystem>
#include <span>

#include "platform/Result.h"

namespace lampstep {

enum class PackageFolderState {
    Seeded,   // it was missing or empty and now holds the bundled files
    Kept,     // it already held something, and was left exactly as it was
};

// Makes `folder` (and its parents) when it is missing, and copies into it the bundled files of
// `bundled`: its regular files that match one of `patterns` (such as "*.LSP"), whatever the case. A folder that
// exists and holds anything at all is the user's and is kept: a package deleted or switched off
// there stays so. The copies are made in a scratch folder beside it that is then renamed into
// place, so an interrupted start leaves no half-filled folder, and two starts at once fill it
// once; scratch folders that killed starts left beside it are removed. An error says why the
// folder cannot be used (it is a file, cannot be made, or a copy failed: the system's reason).
Result<PackageFolderState> PreparePackageFolder(const std::filesystem::path& folder,
                                                const std::filesystem::path& bundled,
                                                std::span<const char* const> patterns);

}  // namespace lampstep
