#pragma once
// Replacing a file whole. The new contents go to a scratch file beside it, named after the file
// and this process (".NAME.tmp<pid>"), which is flushed and renamed over the file: a reader, a
// full disk or a kill at any moment leaves the old file or the new one, never a part of either.
// Scratch files and folders named after a process that no longer runs are litter of a kill, and
// the next writer removes them.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace lampstep {

// The file a path stands for once every symbolic link on its last component is followed, even
// to a file that is not there yet. A relative link is read from the link's own folder. ELOOP
// after 40 links, as the system counts.
std::filesystem::path FollowLinks(const std::filesystem::path& path, std::error_code& error);

// Writes contents over the file (through its links; the links stay) in one replacement. A file
// that is there keeps its permissions; a new one gets 0666 less the umask. Empty when written,
// else why not (the system's errno); the old file is then as it was.
std::error_code ReplaceFileContents(const std::filesystem::path& file, std::string_view contents);

// The scratch name ReplaceFileContents uses for `file` in this process.
std::filesystem::path ScratchFileFor(const std::filesystem::path& file);

// Whether a process of that id runs (or runs under another user).
bool ProcessRuns(pid_t pid);

// Removes the entries of `folder` named `prefix` and a process id, alone or followed by a '.'
// and anything, whose process no longer runs. Folders go with all they hold. Errors are ignored:
// litter that cannot be removed now is tried again next time.
void RemoveLitterOfEndedProcesses(const std::filesystem::path& folder, std::string_view prefix);

}  // namespace lampstep
