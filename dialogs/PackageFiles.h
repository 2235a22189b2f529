#pragma once
// Switching a package of the package folder on and off by renaming it between .LSP and .OFF,
// and what a listed package name says about its state.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/PackageFormat.h"

namespace lampstep {

// The name with its extension, from the last dot, replaced: an enabled package (extension
// beginning with L or l) gets ".OFF", any other ".LSP". A name without a dot gets ".LSP" added.
std::string ToggledPackageName(std::string_view name);

// A disabled package: the character after the last dot is o or O.
bool IsDisabledPackageName(std::string_view name);

enum class ToggleOutcome {
    Renamed,  // the package now has its other extension
    Missing,  // no file of that name (in any case) to switch
    Failed,   // the rename failed; both files are as they were
};

// Renames from -> to, replacing an existing `to` where the system allows it.
using RenameFn = std::function<std::error_code(const std::filesystem::path& from, const std::filesystem::path& to)>;

// Moves a file to the desktop's trash; false when there is none to take it.
using TrashFn = std::function<bool(const std::filesystem::path& file)>;

// Switches the package listed as `listedName` (the lower-case name the lists show) in `dir`. The
// real file is found whatever the case of its name and keeps the case of its stem; an existing
// file of the new name, in any case, is replaced, so that the lists show the package once. The
// file replaced goes to `trash` first, where the user can get it back; without a trash (none
// given, or it refuses) it is overwritten. Only a rename refused because the new name exists
// deletes that file and tries once more: any other failure leaves both files alone.
ToggleOutcome TogglePackage(const std::filesystem::path& dir, std::string_view listedName,
                            const RenameFn& rename = {}, const TrashFn& trash = {});

}  // namespace lampstep
