/*
 * Forks a child that moves into the test's folder, sets the given variables, sends stdout and
 * stderr to dir/.out and dir/.err, then execs the program. The parent waits for the child, then
 * reads both files back. The child exits 126 when chdir fails and 127 when execv fails, so a test
 * sees those as ordinary statuses.
 */
#include "tests/support/RunProgram.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/Files.h"

namespace lampstep::testing {

Outcome RunProgram(const std::filesystem::path& dir, const std::string& program, std::vector<std::string> args,
                   const std::vector<std::pair<std::string, std::filesystem::path>>& env) {
    const std::filesystem::path outPath = dir / ".out", errPath = dir / ".err";
    std::string path = program;
    const pid_t pid = ::fork();
    if (pid < 0) return Outcome{-1, {}, "fork failed"};
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // argv[0] is the program path itself; execv needs writable, NUL-ended strings that live
        // until the call, which is why path and args are copies held in this frame.
        std::vector<char*> argv{path.data()};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Outcome r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(outPath);
    r.err = ReadFile(errPath);
    return r;
}

}  // namespace lampstep::testing
