#pragma once
// A shared memory segment of this user made by another process, as a stranger on the bus would
// name one: mode 0600, holding "PRECIOUS DATA". The caller removes it (shmctl IPC_RMID).
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace lampstep::testing {

inline constexpr const char* kForeignData = "PRECIOUS DATA";

// The segment's id, or -1.
inline int ForeignSegment(std::size_t size) {
    int channel[2];
    if (pipe(channel) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
        if (id >= 0) {
            void* at = shmat(id, nullptr, 0);
            if (at != reinterpret_cast<void*>(-1)) {
                std::memcpy(at, kForeignData, std::strlen(kForeignData) + 1);
                shmdt(at);
            }
        }
        const ssize_t written = write(channel[1], &id, sizeof id);
        _exit(written == static_cast<ssize_t>(sizeof id) ? 0 : 1);
    }
    int id = -1;
    if (child < 0 || read(channel[0], &id, sizeof id) != static_cast<ssize_t>(sizeof id)) id = -1;
    close(channel[0]);
    close(channel[1]);
    if (child > 0) waitpid(child, nullptr, 0);
    return id;
}

// What the segment holds, up to its first NUL.
inline std::string SegmentText(int id) {
    void* at = shmat(id, nullptr, SHM_RDONLY);
    if (at == reinterpret_cast<void*>(-1)) return "<not attached>";
    std::string text(static_cast<const char*>(at));
    shmdt(at);
    return text;
}

}  // namespace lampstep::testing
