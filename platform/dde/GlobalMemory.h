#pragma once
// Global memory blocks with the Windows operations. A block made with GMEM_DDESHARE is a
// System V shared memory segment (mode 0600) whose handle is its shmid, so that another
// process can be told the handle in decimal and write into it. Other blocks stay in this
// process. No Qt here: the clipboard and the DDE client both use it.
#include <sys/types.h>

#include <cstdint>
#include <string_view>

namespace lampstep {

using HGLOBAL = std::uint32_t;  // 0 is no block

inline constexpr unsigned GMEM_FIXED = 0x0000;
inline constexpr unsigned GMEM_MOVEABLE = 0x0002;
inline constexpr unsigned GMEM_ZEROINIT = 0x0040;
inline constexpr unsigned GMEM_DDESHARE = 0x2000;
inline constexpr unsigned GMEM_SHARE = 0x2000;
inline constexpr unsigned GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr unsigned GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// A new block of `size` bytes, or 0. Shared segments always start zero-filled.
HGLOBAL GlobalAlloc(unsigned flags, std::uint32_t size);
// The block's memory, or nullptr for an unknown handle. Locks nest.
void* GlobalLock(HGLOBAL block);
// true while the block is still locked after this unlock.
bool GlobalUnlock(HGLOBAL block);
// 0 when freed, the handle itself when it was not ours to free. Removes a shared segment.
HGLOBAL GlobalFree(HGLOBAL block);
// The block's size in bytes, 0 for an unknown handle.
std::uint32_t GlobalSize(HGLOBAL block);

// A seam for tests: while set, GlobalAlloc refuses every block, as when memory runs out.
void SetGlobalAllocRefused(bool refused);

// The serving side of a shared block: attaches the segment `block` (a client's shmid), checks
// that it was created by and belongs to this user with no access for others, that the process
// `creator` (the client asking) created it and that it is exactly `size` bytes, writes at most
// size - 1 bytes of `text` and a NUL, and detaches. false when the block was refused.
bool WriteSharedBlock(HGLOBAL block, std::string_view text, pid_t creator, std::uint32_t size);

}  // namespace lampstep
