#include "dialogs/PackageFiles.h"

#include "platform/system/DosDirectory.h"

namespace lampstep {

namespace {

std::error_code RenameReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    return error;
}

}  // namespace

std::string ToggledPackageName(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    const bool enabled = dot != std::string_view::npos && dot + 1 < name.size() &&
                         (name[dot + 1] == 'L' || name[dot + 1] == 'l');
    return std::string(name.substr(0, dot)) + (enabled ? kDisabledPackageExtension : kPackageExtension);
}

bool IsDisabledPackageName(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot != std::string_view::npos && dot + 1 < name.size() && (name[dot + 1] == 'o' || name[dot + 1] == 'O');
}

ToggleOutcome TogglePackage(const std::filesystem::path& dir, std::string_view listedName, const RenameFn& rename,
                            const TrashFn& trash) {
    const RenameFn doRename = rename ? rename : RenameFn(RenameReplacing);
    const auto from = FindFileNoCase(dir, listedName);
    if (!from) return ToggleOutcome::Missing;
    const std::string newName = ToggledPackageName(from->filename().string());
    // A file of the new name in another case is the one to replace, so that the package is
    // listed once afterwards.
    const auto existing = FindFileNoCase(dir, newName);
    const std::filesystem::path to = existing ? *existing : dir / newName;
    // That file is another package of the same name, perhaps the user's only copy of it.
    std::error_code same;
    if (existing && trash && !std::filesystem::equivalent(*from, *existing, same)) trash(*existing);

    std::error_code error = doRename(*from, to);
    if (!error) return ToggleOutcome::Renamed;
    if (error != std::errc::file_exists || !existing) return ToggleOutcome::Failed;
    std::error_code removeError;
    if (!std::filesystem::remove(to, removeError)) return ToggleOutcome::Failed;
    return doRename(*from, to) ? ToggleOutcome::Failed : ToggleOutcome::Renamed;
}

}  // namespace lampstep
