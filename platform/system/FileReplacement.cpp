/*
 * Replaces a file's contents in one step and sweeps up scratch files left by writers that were
 * killed. ReplaceFileContents resolves the path through its links and clears litter named after
 * the target. It then writes a fresh scratch file beside the target, flushes and closes it, and
 * renames it over the target. Any failure removes the scratch file and returns errno. LitterPid
 * and ProcessRuns decide which leftover names belong to processes that have ended.
 */
#include "platform/system/FileReplacement.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace lampstep {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;

std::error_code LastError() { return {errno, std::generic_category()}; }

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The process id in `name` after `prefix`, when the rest is digits alone or digits, '.' and more.
pid_t LitterPid(std::string_view name, std::string_view prefix) {
    // With prefix ".f.tmp", both ".f.tmp1234" and ".f.tmp1234.x" give 1234. ".f.tmp", ".f.tmp12a"
    // and ids past 0x7fffffff give 0, which means the entry is not litter.
    if (name.substr(0, prefix.size()) != prefix) return 0;
    name.remove_prefix(prefix.size());
    long long pid = 0;
    std::size_t i = 0;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        pid = pid * 10 + (name[i] - '0');
        if (pid > 0x7fffffff) return 0;
    }
    if (i == 0 || (i < name.size() && name[i] != '.')) return 0;
    return static_cast<pid_t>(pid);
}

}  // namespace

fs::path FollowLinks(const fs::path& path, std::error_code& error) {
    error.clear();
    fs::path current = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            // A missing end of the chain, whether the file itself or a link's target, is returned
            // so that the write can create it.
            if (errno == ENOENT) return current;  // the end of the chain, yet to be made
            error = LastError();
            return {};
        }
        if (!S_ISLNK(st.st_mode)) return current;
        if (hops == kMaxLinks) {
            error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
            return {};
        }
        const fs::path target = fs::read_symlink(current, error);
        if (error) return {};
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
}

fs::path ScratchFileFor(const fs::path& file) {
    return file.parent_path() / ("." + file.filename().string() + ".tmp" + std::to_string(::getpid()));
}

std::error_code ReplaceFileContents(const fs::path& file, std::string_view contents) {
    std::error_code error;
    // Everything below works on the final target. The scratch file therefore sits in the target's
    // folder, the rename stays within one file system, and the links themselves are never
    // replaced.
    const fs::path target = FollowLinks(file, error);
    if (error) return error;
    RemoveLitterOfEndedProcesses(target.parent_path().empty() ? "." : target.parent_path(),
                                 "." + target.filename().string() + ".tmp");
    const fs::path scratch = ScratchFileFor(target);
    ::unlink(scratch.c_str());  // our own, from an earlier failure
    // O_EXCL refuses a name that already exists, which is why this process's own leftover is
    // unlinked first.
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return LastError();
    struct stat existing {};
    // A new file keeps the mode open gave it. An existing file's permission bits are copied so
    // that the replacement keeps them.
    if (::stat(target.c_str(), &existing) == 0) ::fchmod(fd, existing.st_mode & 07777);
    // The data is flushed before the rename, so the name never points at contents that are not yet
    // on disk.
    bool written = WriteAll(fd, contents) && ::fsync(fd) == 0;
    // errno is taken here, before close can overwrite it.
    if (!written) error = LastError();
    if (::close(fd) != 0 && written) {
        written = false;
        error = LastError();
    }
    if (written && ::rename(scratch.c_str(), target.c_str()) != 0) {
        written = false;
        error = LastError();
    }
    if (!written) ::unlink(scratch.c_str());
    return error;
}

bool ProcessRuns(pid_t pid) {
    if (pid <= 0) return false;
    // Signal 0 only checks whether the process exists. EPERM means it exists under another user.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

void RemoveLitterOfEndedProcesses(const fs::path& folder, std::string_view prefix) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) return;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) return;
        const std::string name = it->path().filename().string();
        const pid_t pid = LitterPid(name, prefix);
        // Names that are not litter, and this process's own, are skipped without sending a signal.
        if (pid == 0 || pid == ::getpid() || ProcessRuns(pid)) continue;
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

}  // namespace lampstep
