#include "platform/dde/GlobalMemory.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace lampstep {
namespace {

// Blocks that stay in this process get handles above every possible shmid (a non-negative int).
constexpr HGLOBAL kLocalHandleBase = 0x80000000u;

struct Block {
    bool shared = false;
    std::vector<unsigned char> local;  // the memory of a block that is not shared
    void* attached = nullptr;          // a shared segment while locked
    int locks = 0;
};

struct Table {
    std::mutex mutex;
    std::map<HGLOBAL, Block> blocks;
    HGLOBAL nextLocal = kLocalHandleBase;
    bool refuseAll = false;
};

Table& Blocks() {
    static Table table;
    return table;
}

bool IsSharedHandle(HGLOBAL block) { return block != 0 && block < kLocalHandleBase; }

int NewSegment(std::uint32_t size) {
    int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id == 0) {
        // 0 means "no block" to every caller, so trade the segment that got id 0 for another.
        const int other = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
        shmctl(0, IPC_RMID, nullptr);
        id = other;
    }
    return id;
}

HGLOBAL NextLocalHandle(Table& table) {
    for (;;) {
        const HGLOBAL h = table.nextLocal++;
        if (table.nextLocal == 0) table.nextLocal = kLocalHandleBase;
        if (h >= kLocalHandleBase && !table.blocks.contains(h)) return h;
    }
}

}  // namespace

void SetGlobalAllocRefused(bool refused) {
    Table& table = Blocks();
    std::lock_guard lock(table.mutex);
    table.refuseAll = refused;
}

HGLOBAL GlobalAlloc(unsigned flags, std::uint32_t size) {
    Table& table = Blocks();
    {
        std::lock_guard lock(table.mutex);
        if (table.refuseAll) return 0;
    }
    if (flags & GMEM_DDESHARE) {
        if (size == 0) return 0;
        const int id = NewSegment(size);
        if (id <= 0) return 0;
        std::lock_guard lock(table.mutex);
        Block& block = table.blocks[static_cast<HGLOBAL>(id)];
        block = Block{};
        block.shared = true;
        return static_cast<HGLOBAL>(id);
    }
    std::lock_guard lock(table.mutex);
    const HGLOBAL handle = NextLocalHandle(table);
    Block block;
    try {
        // Zero-filled whatever the flags: cheap, and no stale bytes ever leave the block.
        block.local.assign(std::max<std::uint32_t>(size, 1), 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    table.blocks.emplace(handle, std::move(block));
    return handle;
}

void* GlobalLock(HGLOBAL handle) {
    Table& table = Blocks();
    std::lock_guard lock(table.mutex);
    auto it = table.blocks.find(handle);
    if (it == table.blocks.end()) return nullptr;
    Block& block = it->second;
    if (!block.shared) {
        ++block.locks;
        return block.local.data();
    }
    if (block.locks == 0) {
        void* address = shmat(static_cast<int>(handle), nullptr, 0);
        if (address == reinterpret_cast<void*>(-1)) return nullptr;
        block.attached = address;
    }
    ++block.locks;
    return block.attached;
}

bool GlobalUnlock(HGLOBAL handle) {
    Table& table = Blocks();
    std::lock_guard lock(table.mutex);
    auto it = table.blocks.find(handle);
    if (it == table.blocks.end() || it->second.locks == 0) return false;
    Block& block = it->second;
    if (--block.locks == 0 && block.shared) {
        shmdt(block.attached);
        block.attached = nullptr;
    }
    return block.locks > 0;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    Table& table = Blocks();
    std::lock_guard lock(table.mutex);
    auto it = table.blocks.find(handle);
    if (it == table.blocks.end()) return handle;
    if (it->second.shared) {
        if (it->second.attached) shmdt(it->second.attached);
        shmctl(static_cast<int>(handle), IPC_RMID, nullptr);
    }
    table.blocks.erase(it);
    return 0;
}

std::uint32_t GlobalSize(HGLOBAL handle) {
    Table& table = Blocks();
    std::lock_guard lock(table.mutex);
    auto it = table.blocks.find(handle);
    if (it == table.blocks.end()) return 0;
    if (!it->second.shared) return static_cast<std::uint32_t>(it->second.local.size());
    shmid_ds info{};
    if (shmctl(static_cast<int>(handle), IPC_STAT, &info) != 0) return 0;
    return static_cast<std::uint32_t>(info.shm_segsz);
}

bool WriteSharedBlock(HGLOBAL block, std::string_view text, pid_t creator, std::uint32_t size) {
    if (!IsSharedHandle(block)) return false;
    const int id = static_cast<int>(block);
    shmid_ds info{};
    if (shmctl(id, IPC_STAT, &info) != 0) return false;
    // Only a block that our own user made for us: the handle comes from another program.
    const uid_t me = geteuid();
    if (info.shm_perm.cuid != me || info.shm_perm.uid != me) return false;
    if ((info.shm_perm.mode & 0077) != 0) return false;
    // Any segment of this user can be named by its id: only the asker's own block, of the size
    // the protocol gives, is written, so that no other program's memory is overwritten.
    if (creator <= 0 || info.shm_cpid != creator) return false;
    if (size == 0 || info.shm_segsz != size) return false;
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) return false;
    const std::size_t n = std::min<std::size_t>(text.size(), info.shm_segsz - 1);
    auto* bytes = static_cast<char*>(address);
    std::memcpy(bytes, text.data(), n);
    bytes[n] = '\0';
    shmdt(address);
    return true;
}

}  // namespace lampstep
