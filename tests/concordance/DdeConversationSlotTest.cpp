// The conversation slot and the DDE callback, against the real concordance peer.
#include <gtest/gtest.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "concordance/DdeConversationSlot.h"
#include "platform/dde/GlobalMemory.h"
#include "tests/platform/dde/DdeTestSupport.h"

namespace lampstep {
namespace {

// A box as the callback asked for it, compared whole in the expectations.
struct Box {
    std::string text;
    std::string caption;
    unsigned style;
    bool operator==(const Box&) const = default;
};

// Answers every box with IDOK and keeps it, so no box waits for a user and each can be checked
// afterwards.
class Recorder {
public:
    MessageBoxFn Fn() {
        // The closure holds this, so the Recorder must outlive every call of the function it
        // returns.
        return [this](const std::string& text, const std::string& caption, unsigned style) {
            boxes.push_back({text, caption, style});
            return IDOK;
        };
    }
    std::vector<Box> boxes;
};

TEST(DdeCallBack, AnswersEachNotificationAsTheProgramDoes) {
    struct Case {
        const char* name;
        UINT type;
        HCONV conversation;  // the slot holds 7
        std::vector<Box> boxes;
        HCONV slotAfter;
    };
    // Only disconnects and critical errors show a box. A disconnect of the slot's own conversation
    // (7) empties the slot, while a disconnect of another conversation (5) shows the same box but
    // leaves 7 in place. Every type returns 0, requests included, and in every case the string
    // handles 8 and 9 stay.
    const Case cases[] = {
        {"server ended the slot's conversation", XTYP_DISCONNECT, 7, {{"Disconnected.", "", MB_ICONINFORMATION}}, 0},
        {"an abandoned conversation ended", XTYP_DISCONNECT, 5, {{"Disconnected.", "", MB_ICONINFORMATION}}, 7},
        {"critical error", XTYP_ERROR, 0,
         {{"A critical DDE error has occured.", "", MB_TASKMODAL | MB_ICONINFORMATION}}, 7},
        {"anything else", XTYP_REGISTER, 7, {}, 7},
        {"a request", XTYP_REQUEST, 7, {}, 7},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        DdeConversationSlot slot{7, 8, 9};
        EXPECT_EQ(DdeCallBack(c.type, CF_TEXT, c.conversation, 0, 0, 0, 0, 0, recorder.Fn(), slot), 0u) << c.name;
        EXPECT_EQ(recorder.boxes, c.boxes) << c.name;
        EXPECT_EQ(slot.HConv, c.slotAfter) << c.name;
        EXPECT_EQ(slot.HszService, 8u) << "the string handles stay: " << c.name;
        EXPECT_EQ(slot.HszTopic, 9u) << c.name;
    }
}

class SlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus_.Running());
        ASSERT_TRUE(path_.Valid());
        // Every notification goes to DdeCallBack with this fixture's recorder and slot, so a
        // server's disconnect changes the same slot the tests read.
        const PFNCALLBACK callback = [this](UINT type, UINT format, HCONV conversation, HSZ s1, HSZ s2,
                                            HDDEDATA data, DWORD d1, DWORD d2) {
            return DdeCallBack(type, format, conversation, s1, s2, data, d1, d2, recorder_.Fn(), slot_);
        };
        ASSERT_EQ(DdeInitialize(&instance_, callback, kConcordanceDdeFlags, 0), DMLERR_NO_ERROR);
    }
    void TearDown() override {
        // Disconnects while the instance that made the slot's handles still exists; on an empty
        // slot this does nothing.
        DisconnectServer(instance_, slot_);
        DdeUninitialize(instance_);
    }

    std::string File(const std::string& name) const { return path_.File(name); }
    std::string LogPath() const { return File("peer.log"); }
    std::unique_ptr<testing::Peer> StartPeer(std::vector<std::string> args) {
        args.insert(args.end(), {"--log", LogPath()});
        auto peer = std::make_unique<testing::Peer>(args);
        EXPECT_TRUE(peer->Ready());
        return peer;
    }
    // A program on PATH that starts the peer, as an installed concordance would be.
    void InstallProgram(const std::string& name, const std::string& args) {
        // The script writes one pids line per start and then execs the peer. Tests count those
        // lines to see how many copies a connect started.
        path_.Script(name, "echo $$ >> '" + File("pids") + "'\nexec '" + testing::PeerProgram() + "' " + args +
                               " --log '" + LogPath() + "' > /dev/null");
    }
    std::string Query(HSZ handle) {
        char buffer[64] = {};
        // The buffer starts zeroed, so a freed or unknown handle reads back as an empty text,
        // which the disconnect test relies on.
        DdeQueryString(instance_, handle, buffer, sizeof buffer, CP_WINANSI);
        return buffer;
    }
    HDDEDATA Execute(const std::string& command, std::size_t blockSize = 60) {
        // At most blockSize - 1 bytes of the command are copied into a zero-filled block, so the
        // block always ends in a NUL. The whole block is sent with a 5000 ms time-out.
        std::vector<char> block(blockSize, '\0');
        std::memcpy(block.data(), command.c_str(), std::min(command.size(), blockSize - 1));
        return DdeClientTransaction(block.data(), static_cast<DWORD>(blockSize), slot_.HConv, 0, CF_TEXT,
                                    XTYP_EXECUTE, 5000, nullptr);
    }
    // The shared-block commands of the Parsons Technology protocol, as the settings dialog sends them.
    std::optional<std::string> BlockCommand(const char* format) {
        // A zero-filled, shareable 100-byte block. Its handle goes into the command as an unsigned
        // decimal, and the command travels in a 40-byte block. The server writes its answer into
        // this block.
        const HGLOBAL block = GlobalAlloc(GMEM_DDESHARE | GMEM_ZEROINIT, 100);
        // When no block can be allocated, nothing is sent and there is no text.
        if (block == 0) return std::nullopt;
        char command[40] = {};
        std::snprintf(command, sizeof command, format, static_cast<unsigned>(block));
        std::optional<std::string> text;
        // The block is read only after a successful execute; a failed one returns no text at all,
        // not an empty one.
        if (Execute(command, sizeof command) != 0) {
            text = static_cast<const char*>(GlobalLock(block));
            GlobalUnlock(block);
        }
        // The block is freed on both paths, after its text has been copied into the result.
        GlobalFree(block);
        return text;
    }
    int LogCount(const std::string& kind) {
        int n = 0;
        // Only lines that begin with the kind and its tab count, so asking for CONNECT never
        // counts a DISCONNECT line.
        for (const std::string& line : testing::ReadLines(LogPath())) n += line.rfind(kind + "\t", 0) == 0;
        return n;
    }

    testing::PrivateBus bus_;
    testing::PathFolder path_;
    Recorder recorder_;
    // Shared by the callback and the tests: the callback empties it when its conversation ends.
    DdeConversationSlot slot_;
    DWORD instance_ = 0;
};

TEST_F(SlotTest, ConnectFillsTheSlotAndDisconnectEmptiesIt) {
    auto peer = StartPeer({"--service", "QVWIN", "--protocol", "parsons"});
    ASSERT_TRUE(ConnectServer(instance_, slot_, "QVWIN", "Verses"));
    EXPECT_NE(slot_.HConv, 0u);
    EXPECT_EQ(Query(slot_.HszService), "QVWIN");
    EXPECT_EQ(Query(slot_.HszTopic), "Verses");
    // The copy keeps the handles so that the test can still query them after DisconnectServer has
    // emptied the slot.
    const DdeConversationSlot held = slot_;
    DisconnectServer(instance_, slot_);
    EXPECT_EQ(slot_.HConv, 0u);
    EXPECT_EQ(Query(held.HszService), "") << "the string handles are freed";
    EXPECT_EQ(Query(held.HszTopic), "");
    // The peer's line may arrive after DisconnectServer returns, so the test waits for it.
    ASSERT_TRUE(testing::WaitFor([&] { return LogCount("DISCONNECT") == 1; }));

    DisconnectServer(instance_, slot_);  // an empty slot: nothing happens
    // A fresh round trip to the same service comes before the count, so a disconnect sent by the
    // second call would have been logged by then.
    ASSERT_TRUE(testing::RoundTrip(instance_, "QVWIN", "Verses"));
    EXPECT_EQ(LogCount("DISCONNECT"), 1);
    EXPECT_TRUE(recorder_.boxes.empty());
}

TEST_F(SlotTest, StartsAMissingServerFromThePathAndConnectsAtOnce) {
    // Nothing answers as QVWIN yet; only the qvwin script on PATH can bring a server up for
    // ConnectServer.
    InstallProgram("qvwin", "--service QVWIN --protocol parsons");
    ASSERT_TRUE(ConnectServer(instance_, slot_, "QVWIN", "Verses"));
    EXPECT_NE(Execute("[Activate]"), 0u);
    DisconnectServer(instance_, slot_);
    // Running now: the next operation finds it without starting another copy.
    ASSERT_TRUE(ConnectServer(instance_, slot_, "QVWIN", "Verses"));
    // A single pids line: the second connect found the running copy rather than starting another.
    EXPECT_EQ(testing::ReadLines(File("pids")).size(), 1u);
}

TEST_F(SlotTest, FailsWithTheSlotEmptyWhenNothingAnswers) {
    const struct {
        const char* name;
        std::string service;
        std::string topic;
    } cases[] = {
        {"no such program", "SMW", "Verses"},
        {"topic not served", "Logos", "Verses"},
        {"not a bus name", std::string(300, 'x'), "Verses"},
    };
    // Only a Logos peer runs, and it serves another topic. SMW has no program at all, and a
    // 300-byte name cannot be a bus name. Each case must fail without a box.
    auto logos = StartPeer({"--service", "Logos", "--protocol", "logos"});
    for (const auto& c : cases) {
        // Resets the slot, so the checks show that a failed ConnectServer leaves nothing behind,
        // the string handles included.
        slot_ = DdeConversationSlot{};
        EXPECT_FALSE(ConnectServer(instance_, slot_, c.service, c.topic)) << c.name;
        EXPECT_EQ(slot_.HConv, 0u) << c.name;
        EXPECT_EQ(slot_.HszService, 0u) << c.name;
        EXPECT_EQ(slot_.HszTopic, 0u) << c.name;
    }
    EXPECT_TRUE(recorder_.boxes.empty());
}

TEST_F(SlotTest, ServerEndingTheConversationShowsOneBoxAndEmptiesTheSlot) {
    // With --end-after 1 the peer answers one execute and then ends the conversation, as the
    // single EXECUTE line in the log confirms.
    auto peer = StartPeer({"--service", "QVWIN", "--protocol", "parsons", "--end-after", "1"});
    ASSERT_TRUE(ConnectServer(instance_, slot_, "QVWIN", "Verses"));
    EXPECT_NE(Execute("[Translation(\"KJV\")]"), 0u);
    // The rest of the operation fails on the ended conversation.
    EXPECT_EQ(Execute("[GoTo(\"Genesis 1-3\")]"), 0u);
    // The disconnect notice reaches the callback on its own schedule, possibly after the failed
    // execute, so the test waits for the slot to empty.
    ASSERT_TRUE(testing::WaitFor([&] { return slot_.HConv == 0; }));
    ASSERT_TRUE(testing::RoundTrip(instance_, "QVWIN", "Verses"));
    EXPECT_EQ(recorder_.boxes, (std::vector<Box>{{"Disconnected.", "", MB_ICONINFORMATION}}));
    DisconnectServer(instance_, slot_);
    ASSERT_TRUE(testing::RoundTrip(instance_, "QVWIN", "Verses"));
    EXPECT_EQ(LogCount("DISCONNECT"), 0) << "nothing left to disconnect";
    // Only the first execute reached the peer; the failed second one left no line.
    EXPECT_EQ(LogCount("EXECUTE"), 1);
}

TEST_F(SlotTest, AbandonedConversationEndingLaterLeavesTheCurrentOneAlone) {
    // The silent peer never answers, so the next execute times out after 100 ms and returns 0
    // while its conversation stays open.
    auto silent = StartPeer({"--service", "QVWIN", "--protocol", "parsons", "--silent"});
    auto live = StartPeer({"--service", "SMW", "--protocol", "parsons"});
    ASSERT_TRUE(ConnectServer(instance_, slot_, "QVWIN", "Verses"));
    EXPECT_EQ(DdeClientTransaction("[Activate]", 11, slot_.HConv, 0, CF_TEXT, XTYP_EXECUTE, 100, nullptr), 0u);
    // Left open, as after an unanswered execute; the next operation takes the slot over.
    ASSERT_TRUE(ConnectServer(instance_, slot_, "SMW", "Verses"));
    // Stopping the silent peer ends the abandoned conversation. The callback shows its box, but
    // because that conversation is no longer the slot's, the SMW conversation stays and still
    // takes executes.
    silent->Stop();
    ASSERT_TRUE(testing::WaitFor([&] { return !recorder_.boxes.empty(); }));
    EXPECT_NE(slot_.HConv, 0u);
    EXPECT_NE(Execute("[Activate]"), 0u);
}

TEST_F(SlotTest, ParsonsServerWritesVersionAndTranslationsIntoTheSharedBlock) {
    auto peer = StartPeer({"--service", "SMW", "--protocol", "parsons", "--version", "2.63", "--translations",
                           "KJV NIV  NASB"});
    ASSERT_TRUE(ConnectServer(instance_, slot_, "SMW", "Verses"));
    EXPECT_EQ(BlockCommand("[LoadProgVersion(%u)]"), "2.63");
    // The peer was given a double space; the block comes back with the list rejoined by single
    // spaces.
    EXPECT_EQ(BlockCommand("[LoadTranslations(%u)]"), "KJV NIV NASB");
    const std::vector<std::string> log = testing::ReadLines(LogPath());
    ASSERT_GE(log.size(), 2u);
    // The handle in the first block query varies, so only the query's start and its block size are
    // checked.
    EXPECT_TRUE(log[1].starts_with("EXECUTE\tVerses\t\t[LoadProgVersion(")) << log[1];
    EXPECT_TRUE(log[1].ends_with(")]\t40")) << "the 40-byte command block: " << log[1];
}

TEST_F(SlotTest, ALongTranslationListIsCutToTheBlock) {
    std::string many;
    // Forty entries make 150 bytes: T0 to T9 take three bytes each and T10 to T39 four, well past
    // the block.
    for (int i = 0; i < 40; ++i) many += "T" + std::to_string(i) + " ";
    auto peer = StartPeer({"--service", "QVWIN", "--protocol", "parsons", "--translations", many});
    ASSERT_TRUE(ConnectServer(instance_, slot_, "QVWIN", "Verses"));
    const std::optional<std::string> list = BlockCommand("[LoadTranslations(%u)]");
    ASSERT_TRUE(list.has_value());
    // The 100-byte block holds the first 99 bytes of the list, and its last byte stays the zero it
    // started with.
    EXPECT_EQ(list->size(), 99u);
    EXPECT_EQ(*list, many.substr(0, 99));
}

TEST_F(SlotTest, ServerRefusesBlocksThatAreNotPrivatelyTheClients) {
    auto peer = StartPeer({"--service", "QVWIN", "--protocol", "parsons"});
    ASSERT_TRUE(ConnectServer(instance_, slot_, "QVWIN", "Verses"));
    // A System V segment of 100 bytes that any process may attach, made here rather than by
    // GlobalAlloc. Its id goes into the command in place of a block handle.
    const int open = shmget(IPC_PRIVATE, 100, IPC_CREAT | 0666);
    ASSERT_GE(open, 0);
    EXPECT_EQ(Execute("[LoadProgVersion(" + std::to_string(open) + ")]"), 0u);
    shmctl(open, IPC_RMID, nullptr);
    // A block freed before use, so its handle no longer names a block.
    const HGLOBAL gone = GlobalAlloc(GMEM_DDESHARE, 100);
    GlobalFree(gone);
    EXPECT_EQ(Execute("[LoadProgVersion(" + std::to_string(gone) + ")]"), 0u);
    // A handle that is not a number, and one beyond 32 bits, fail as well.
    EXPECT_EQ(Execute("[LoadProgVersion(x)]"), 0u);
    EXPECT_EQ(Execute("[LoadProgVersion(99999999999)]"), 0u);
}

TEST_F(SlotTest, LogosServerListsItsTranslationsItemByItem) {
    auto peer = StartPeer({"--service", "Logos", "--protocol", "logos", "--translations", "KJV NIV NASB"});
    // A Logos peer serves the Data topic and answers item requests rather than filling shared
    // blocks.
    ASSERT_TRUE(ConnectServer(instance_, slot_, "Logos", "Data"));
    // Each request makes and frees its own item-name handle and reads at most 20 bytes of the
    // answer; a request with no data reads as "(none)".
    auto request = [&](const std::string& item) {
        const HSZ name = DdeCreateStringHandle(instance_, item, CP_WINANSI);
        const HDDEDATA data =
            DdeClientTransaction(nullptr, 0, slot_.HConv, name, CF_TEXT, XTYP_REQUEST, 5000, nullptr);
        DdeFreeStringHandle(instance_, name);
        char buffer[20] = {};
        if (data == 0) return std::string("(none)");
        DdeGetData(data, buffer, sizeof buffer, 0);
        DdeFreeDataHandle(data);
        return std::string(buffer);
    };
    // NumVersions gives the count, VerAbrN gives the Nth abbreviation counted from 0, and an index
    // past the list has no data.
    EXPECT_EQ(request("NumVersions"), "3");
    EXPECT_EQ(request("VerAbr0"), "KJV");
    EXPECT_EQ(request("VerAbr2"), "NASB");
    EXPECT_EQ(request("VerAbr3"), "(none)");
    EXPECT_EQ(request("Version"), "(none)") << "the version is a System item";
}

TEST(DdeConversationSlotWithoutDde, ConnectFailsAfterTryingToStartTheProgram) {
    // Points the session bus at a path that does not exist, so DdeInitialize fails.
    testing::ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    DWORD instance = 0;
    EXPECT_NE(DdeInitialize(&instance, nullptr, kConcordanceDdeFlags, 0), DMLERR_NO_ERROR);
    DdeConversationSlot slot;
    // Without a working instance ConnectServer fails and leaves no conversation in the slot.
    EXPECT_FALSE(ConnectServer(instance, slot, "NoSuchConcordance", "Verses"));
    EXPECT_EQ(slot.HConv, 0u);
}

}  // namespace
}  // namespace lampstep
