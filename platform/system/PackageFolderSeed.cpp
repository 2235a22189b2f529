/*
 * Fills a missing or empty package folder with the bundled files on first start. The files are
 * copied into a scratch folder beside the target, named after this process, which is then renamed
 * into place, so the folder appears complete or not at all. Scratch folders left by killed starts
 * are swept first. A folder that already holds anything, even a dot-file, is left untouched.
 */
#include "platform/system/PackageFolderSeed.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/system/DosDirectory.h"
#include "platform/system/FileReplacement.h"

namespace lampstep {

namespace fs = std::filesystem;

namespace {

const std::string kSeedPrefix = ".lampstep-seed.";

// Files are gathered pattern by pattern, each pattern's matches in byte order.
std::vector<fs::path> BundledFiles(const fs::path& bundled, std::span<const char* const> patterns) {
    std::vector<fs::path> files;
    for (const char* pattern : patterns)
        for (const auto& name : ListNormalFiles(bundled, pattern)) files.push_back(bundled / name);
    return files;
}

// Copies a regular file by hand: the library's copy reports a write cut short by a full disk as
// an input/output error, and the user must read that the disk is full.
std::error_code CopyRegularFile(const fs::path& from, const fs::path& to) {
    const auto failed = [] { return std::error_code(errno, std::generic_category()); };
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return failed();
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        const std::error_code error = failed();
        ::close(in);
        return error;
    }
    // O_EXCL never overwrites an existing file. The copy keeps the source's permission bits and
    // adds owner read and write, so the user can edit a copy of a read-only bundled file.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, (st.st_mode & 0777) | S_IRUSR | S_IWUSR);
    if (out < 0) {
        const std::error_code error = failed();
        ::close(in);
        return error;
    }
    std::error_code error;
    char block[65536];
    for (;;) {
        const ssize_t n = ::read(in, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = failed();
        if (n <= 0) break;
        // A read of 0 ends the copy. A write that stores only part of the block is continued from
        // where it stopped.
        for (ssize_t done = 0; done < n && !error;) {
            const ssize_t w = ::write(out, block + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) error = failed();
            else done += w;
        }
        if (error) break;
    }
    ::close(in);
    // A failed close of the output can report a delayed write error, so it counts unless an
    // earlier error is already held.
    if (::close(out) != 0 && !error) error = failed();
    return error;
}

Error Failed(const fs::path& folder, const std::string& why) {
    return Error("cannot make the package folder " + folder.string() + ": " + why);
}

// The folder is missing or holds nothing at all, not even a dot-file.
bool Fillable(const fs::path& folder, std::error_code& error) {
    const auto status = fs::symlink_status(folder, error);
    // symlink_status does not follow a link standing at the folder's place. Any error other than a
    // missing path makes the folder unfillable.
    if (error && status.type() != fs::file_type::not_found) return false;
    error.clear();
    if (status.type() == fs::file_type::not_found) return true;
    if (!fs::is_directory(folder, error)) return false;
    return fs::directory_iterator(folder, error) == fs::directory_iterator();
}

}  // namespace

Result<PackageFolderState> PreparePackageFolder(const fs::path& folder, const fs::path& bundled,
                                                std::span<const char* const> patterns) {
    // Sweeps ".lampstep-seed.<pid>.XXXXXX" folders whose process has ended. LitterPid reads the id
    // up to the dot.
    RemoveLitterOfEndedProcesses(folder.parent_path(), kSeedPrefix);
    std::error_code error;
    if (!Fillable(folder, error)) {
        if (error) return Failed(folder, error.message());
        if (!fs::is_directory(folder, error)) return Failed(folder, "it is there but is not a folder");
        return PackageFolderState::Kept;
    }

    const fs::path parent = folder.parent_path();
    fs::create_directories(parent, error);
    if (error) return Failed(folder, error.message());
    // Named after this process, so that a later start knows what a killed one left.
    std::string pattern = (parent / (kSeedPrefix + std::to_string(::getpid()) + ".XXXXXX")).string();
    // mkdtemp makes the scratch folder in the same parent as the target, so the final rename stays
    // within one file system.
    if (::mkdtemp(pattern.data()) == nullptr) return Failed(folder, std::generic_category().message(errno));
    const fs::path scratch = pattern;
    const auto discard = [&] {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    };

    for (const auto& file : BundledFiles(bundled, patterns)) {
        error = CopyRegularFile(file, scratch / file.filename());
        if (error) {
            discard();
            return Failed(folder, "copying " + file.string() + ": " + error.message());
        }
    }
    // Sets the scratch folder's mode to rwxr-xr-x before it becomes the package folder.
    fs::permissions(scratch, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec, error);
    // rename() also replaces an empty folder; one that another start filled meanwhile is kept.
    fs::rename(scratch, folder, error);
    if (error) {
        discard();
        // If the rename fails while a folder stands at the target, that folder is the result. Any
        // other failure is reported with the rename's error.
        if (fs::is_directory(folder)) return PackageFolderState::Kept;
        return Failed(folder, error.message());
    }
    return PackageFolderState::Seeded;
}

}  // namespace lampstep
