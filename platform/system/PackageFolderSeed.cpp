#include "platform/system/PackageFolderSeed.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/system/DosDirectory.h"

namespace lampstep {

namespace fs = std::filesystem;

namespace {

constexpr const char* kBundledPatterns[] = {"*.LSP", "*.OFF", "*.LSR"};

std::vector<fs::path> BundledFiles(const fs::path& bundled) {
    std::vector<fs::path> files;
    for (const char* pattern : kBundledPatterns)
        for (const auto& name : ListNormalFiles(bundled, pattern)) files.push_back(bundled / name);
    return files;
}

Error Failed(const fs::path& folder, const std::string& why) {
    return Error("cannot make the package folder " + folder.string() + ": " + why);
}

// The folder is missing or holds nothing at all, not even a dot-file.
bool Fillable(const fs::path& folder, std::error_code& error) {
    const auto status = fs::symlink_status(folder, error);
    if (error && status.type() != fs::file_type::not_found) return false;
    error.clear();
    if (status.type() == fs::file_type::not_found) return true;
    if (!fs::is_directory(folder, error)) return false;
    return fs::directory_iterator(folder, error) == fs::directory_iterator();
}

}  // namespace

Result<PackageFolderState> PreparePackageFolder(const fs::path& folder, const fs::path& bundled) {
    std::error_code error;
    if (!Fillable(folder, error)) {
        if (error) return Failed(folder, error.message());
        if (!fs::is_directory(folder, error)) return Failed(folder, "it is there but is not a folder");
        return PackageFolderState::Kept;
    }

    const fs::path parent = folder.parent_path();
    fs::create_directories(parent, error);
    if (error) return Failed(folder, error.message());
    std::string pattern = (parent / ".lampstep-seed.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return Failed(folder, std::generic_category().message(errno));
    const fs::path scratch = pattern;
    const auto discard = [&] {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    };

    for (const auto& file : BundledFiles(bundled)) {
        fs::copy_file(file, scratch / file.filename(), error);
        if (!error) fs::permissions(scratch / file.filename(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
        if (error) {
            discard();
            return Failed(folder, "copying " + file.string() + ": " + error.message());
        }
    }
    fs::permissions(scratch, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec, error);
    // rename() also replaces an empty folder; one that another start filled meanwhile is kept.
    fs::rename(scratch, folder, error);
    if (error) {
        discard();
        if (fs::is_directory(folder)) return PackageFolderState::Kept;
        return Failed(folder, error.message());
    }
    return PackageFolderState::Seeded;
}

}  // namespace lampstep
