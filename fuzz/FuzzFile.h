#pragma once
// An in-memory file with a path, so that the readers, which take paths, see the fuzzer's bytes
// without touching the disk.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace lampstep::fuzz {

class MemoryFile {
public:
    MemoryFile() : fd_(::memfd_create("lampstep-fuzz", 0)) {
        if (fd_ < 0) std::abort();
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemoryFile() { ::close(fd_); }

    const std::string& Hold(const std::uint8_t* data, std::size_t size) {
        if (::ftruncate(fd_, 0) != 0 || (size != 0 && ::pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size)))
            std::abort();
        return path_;
    }

private:
    int fd_;
    std::string path_;
};

// Stops the run when a property does not hold, so that libFuzzer keeps the input.
inline void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace lampstep::fuzz
