#include "platform/system/ProgramOutput.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

extern char** environ;

namespace lampstep {
namespace {

// The child's exit status once it has ended; it is killed first when `kill` is set.
int Reap(pid_t pid, bool kill) {
    if (kill) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

ProgramQuery::ProgramQuery(std::string_view name, const std::vector<std::string>& arguments,
                           std::chrono::milliseconds limit)
    : deadline_(std::chrono::steady_clock::now() + limit) {
    if (name.empty() || name.find('/') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
        Finish(std::nullopt);
        return;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        Finish(std::nullopt);
        return;
    }
    std::vector<std::string> argv{std::string(name)};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        Finish(std::nullopt);
        return;
    }
    out_ = fds[0];
    pid_ = pid;
    // Poll reads without waiting.
    ::fcntl(out_, F_SETFL, ::fcntl(out_, F_GETFL) | O_NONBLOCK);
}

ProgramQuery::~ProgramQuery() {
    if (pid_ > 0) Reap(pid_, true);
    if (out_ >= 0) ::close(out_);
}

void ProgramQuery::Finish(std::optional<std::string> answer) {
    // A program not yet reaped is still running, or has just ended: either way it goes.
    if (pid_ > 0) Reap(pid_, true);
    pid_ = -1;
    if (out_ >= 0) ::close(out_);
    out_ = -1;
    answer_ = std::move(answer);
    done_ = true;
}

bool ProgramQuery::Poll() {
    if (done_) return true;
    while (!outputClosed_) {
        char buffer[512];
        const ssize_t got = ::read(out_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;  // nothing more for now
        if (got == 0) {
            outputClosed_ = true;  // the program closed its output
            break;
        }
        text_.append(buffer, static_cast<std::size_t>(got));
        if (text_.size() > kProgramOutputMax) {
            Finish(std::nullopt);
            return true;
        }
    }
    if (outputClosed_) {
        int status = 0;
        pid_t ended = 0;
        while ((ended = ::waitpid(pid_, &status, WNOHANG)) < 0 && errno == EINTR) {
        }
        if (ended == pid_) {
            pid_ = -1;
            Finish(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::optional<std::string>(std::move(text_)) : std::nullopt);
            return true;
        }
        if (ended < 0) {
            pid_ = -1;
            Finish(std::nullopt);
            return true;
        }
    }
    // A program that goes on running past the limit is refused, its output closed or not.
    if (std::chrono::steady_clock::now() >= deadline_) {
        Finish(std::nullopt);
        return true;
    }
    return false;
}

std::optional<std::string> ProgramOutput(std::string_view name, const std::vector<std::string>& arguments,
                                         std::chrono::milliseconds limit) {
    ProgramQuery query(name, arguments, limit);
    while (!query.Poll()) {
        if (query.Descriptor() < 0) {
            // The output is closed: there is nothing to wait on but the end, so look again shortly.
            ::usleep(5000);
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(query.Deadline() - std::chrono::steady_clock::now());
        pollfd ready{query.Descriptor(), POLLIN, 0};
        ::poll(&ready, 1, static_cast<int>(std::clamp<long long>(left.count() + 1, 0, INT_MAX)));
    }
    return query.Answer();
}

}  // namespace lampstep
