#pragma once
// A full disk for the code under test, as far as file writes go: while one of these lives, no
// file of this process can grow past `bytes`, and a write that would fails with EFBIG instead of
// killing the process. Works for root too, and needs no mount.
#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace lampstep::testing {

class FullDisk {
public:
    explicit FullDisk(std::size_t bytes = 0) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

}  // namespace lampstep::testing
