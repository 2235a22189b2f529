/*
 * Checks the GlobalAlloc family. A GMEM_DDESHARE block is a System V shared memory segment whose
 * shmid is the handle itself, 0600 and created by this user. Blocks without that flag are plain
 * memory whose handles name no live segment. SegmentExists asks the kernel through IPC_STAT
 * whether a handle is still a segment, and ReadText reads a block as a C string through
 * GlobalLock. WriteSharedBlock is checked for how it clips and ends its text, and for each kind of
 * segment or request it must refuse.
 */
#include "platform/dde/GlobalMemory.h"

#include <gtest/gtest.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "tests/platform/dde/ForeignSegment.h"

namespace lampstep {
namespace {

bool SegmentExists(HGLOBAL block) {
    shmid_ds info{};
    // IPC_STAT succeeds only for an existing segment this user may read, so a freed or local
    // handle gives false.
    return shmctl(static_cast<int>(block), IPC_STAT, &info) == 0;
}

std::string ReadText(HGLOBAL block) {
    const char* p = static_cast<const char*>(GlobalLock(block));
    // A failed lock reads as an empty string, so a block that cannot be locked looks like an empty
    // one.
    std::string text = p ? std::string(p) : std::string();
    GlobalUnlock(block);
    return text;
}

TEST(GlobalMemory, SharedBlockIsAPrivateZeroFilledSegmentNamedByItsShmid) {
    const HGLOBAL block = GlobalAlloc(GMEM_DDESHARE | GMEM_ZEROINIT, 100);
    ASSERT_NE(block, 0u);
    shmid_ds info{};
    ASSERT_EQ(shmctl(static_cast<int>(block), IPC_STAT, &info), 0);
    EXPECT_EQ(info.shm_segsz, 100u);
    // Only the permission bits are compared; the other mode bits carry kernel state.
    EXPECT_EQ(info.shm_perm.mode & 0777, 0600u);
    EXPECT_EQ(info.shm_perm.cuid, geteuid());
    EXPECT_EQ(GlobalSize(block), 100u);

    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(GlobalLock(block), bytes) << "a nested lock gives the same memory";
    // Two locks are held here. The first unlock leaves one outstanding and returns true; the
    // second brings the count to zero and returns false.
    EXPECT_TRUE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalUnlock(block)) << "unlocking an unlocked block";

    // As in Windows, GlobalFree gives 0 on success and hands back the handle itself when it
    // refuses.
    EXPECT_EQ(GlobalFree(block), 0u);
    EXPECT_FALSE(SegmentExists(block)) << "freeing removes the segment";
    EXPECT_EQ(GlobalFree(block), block) << "a second free is refused";
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
}

TEST(GlobalMemory, LocalBlocksAreSeparateFromSegments) {
    // Neither flag set includes GMEM_DDESHARE, so both blocks are local memory.
    const HGLOBAL a = GlobalAlloc(GHND, 16);
    const HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_FALSE(SegmentExists(a));
    std::strcpy(static_cast<char*>(GlobalLock(a)), "kept");
    GlobalUnlock(a);
    EXPECT_EQ(ReadText(a), "kept");
    EXPECT_EQ(ReadText(b), "");
    EXPECT_EQ(GlobalSize(a), 16u);
    // WriteSharedBlock serves only segments; the size matches the block, so the block's kind alone
    // causes the refusal.
    EXPECT_FALSE(WriteSharedBlock(a, "x", getpid(), 16)) << "a local block cannot be served";
    EXPECT_EQ(GlobalFree(a), 0u);
    EXPECT_EQ(GlobalFree(b), 0u);
}

// A zero-byte segment is refused with the null handle 0.
TEST(GlobalMemory, EmptySharedBlockIsRefused) { EXPECT_EQ(GlobalAlloc(GMEM_DDESHARE, 0), 0u); }

TEST(GlobalMemory, WriteSharedBlockKeepsWithinTheSegmentAndEndsWithNul) {
    struct Case {
        std::uint32_t size;
        std::string text;
        std::string expected;
    };
    // The written text is cut to size - 1 characters plus a NUL. Size 5 keeps "KJV " from "KJV
    // NIV", size 1 leaves room for the NUL alone, and empty text writes just the NUL.
    const Case cases[] = {
        {100, "2.63", "2.63"},
        {5, "KJV NIV", "KJV "},
        {1, "anything", ""},
        {8, "", ""},
    };
    for (const Case& c : cases) {
        const HGLOBAL block = GlobalAlloc(GMEM_DDESHARE | GMEM_ZEROINIT, c.size);
        ASSERT_NE(block, 0u);
        // Fill with a marker so that the NUL is shown to be written, not merely left there.
        std::memset(GlobalLock(block), 'X', c.size);
        GlobalUnlock(block);
        // The size passed equals the block's size; a mismatch is refused, as the next test shows.
        EXPECT_TRUE(WriteSharedBlock(block, c.text, getpid(), c.size)) << c.text;
        auto* bytes = static_cast<const char*>(GlobalLock(block));
        // strlen stops at the NUL WriteSharedBlock wrote, since the X fill left none of its own.
        EXPECT_EQ(std::string(bytes, std::strlen(bytes)), c.expected) << "size " << c.size;
        GlobalUnlock(block);
        GlobalFree(block);
    }
}

TEST(GlobalMemory, WriteSharedBlockRefusesSegmentsNotTheAskersOwn) {
    const pid_t me = getpid();
    // Handle 0 names no segment.
    EXPECT_FALSE(WriteSharedBlock(0, "x", me, 10));

    const HGLOBAL gone = GlobalAlloc(GMEM_DDESHARE, 10);
    GlobalFree(gone);
    EXPECT_FALSE(WriteSharedBlock(gone, "x", me, 10)) << "a removed segment";

    const HGLOBAL mine = GlobalAlloc(GMEM_DDESHARE, 100);
    ASSERT_NE(mine, 0u);
    struct Case {
        const char* what;
        pid_t creator;
        std::uint32_t size;
    };
    // Each case differs from the accepted call further down in one argument only. The creator is
    // another pid or 0, or the size is 40, 101 or 0 against a 100-byte segment.
    for (const Case& c : {Case{"another process asks", me + 1, 100}, Case{"no asker known", 0, 100},
                          Case{"smaller than the protocol's", me, 40}, Case{"larger than the protocol's", me, 101},
                          Case{"no size", me, 0}}) {
        EXPECT_FALSE(WriteSharedBlock(mine, "KJV WEB", c.creator, c.size)) << c.what;
    }
    // The segment was made without GMEM_ZEROINIT but reads empty, because the kernel zero-fills
    // new segments; any partial write would show here.
    EXPECT_EQ(ReadText(mine), "") << "nothing was written";
    EXPECT_TRUE(WriteSharedBlock(mine, "KJV WEB", me, 100));
    EXPECT_EQ(ReadText(mine), "KJV WEB");
    GlobalFree(mine);

    // Another program's segment of the same user and mode is never written, whoever asks.
    const int foreign = testing::ForeignSegment(100);
    ASSERT_GE(foreign, 0);
    EXPECT_FALSE(WriteSharedBlock(static_cast<HGLOBAL>(foreign), "KJV WEB", me, 100));
    EXPECT_EQ(testing::SegmentText(foreign), testing::kForeignData);
    shmctl(foreign, IPC_RMID, nullptr);

    // Readable by others: a block meant for us is never that.
    const int open = shmget(IPC_PRIVATE, 10, IPC_CREAT | 0666);
    ASSERT_GE(open, 0);
    EXPECT_FALSE(WriteSharedBlock(static_cast<HGLOBAL>(open), "x", me, 10));
    shmctl(open, IPC_RMID, nullptr);

    // Handed to another owner.
    const int given = shmget(IPC_PRIVATE, 10, IPC_CREAT | 0600);
    ASSERT_GE(given, 0);
    shmid_ds info{};
    ASSERT_EQ(shmctl(given, IPC_STAT, &info), 0);
    info.shm_perm.uid = geteuid() + 1;
    // The check runs only if the kernel accepts the change of owner; the segment is removed either
    // way, since the creator may still remove it.
    if (shmctl(given, IPC_SET, &info) == 0) {
        EXPECT_FALSE(WriteSharedBlock(static_cast<HGLOBAL>(given), "x", me, 10));
    }
    shmctl(given, IPC_RMID, nullptr);
}

}  // namespace
}  // namespace lampstep
