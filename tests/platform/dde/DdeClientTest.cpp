// The DDEML client against the real concordance peer on a private bus.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dde/Ddeml.h"
#include "tests/platform/dde/DdeTestSupport.h"

namespace lampstep {
namespace {

using testing::Peer;
using testing::PrivateBus;

// One callback as the tests see it: its type, the conversation it concerns and its first data
// word. The rest of the arguments are dropped.
struct Notification {
    UINT type;
    HCONV conversation;
    DWORD data1;
};

// Members are built in declaration order, so the private bus runs before SetUp initializes the
// client instance. TearDown uninitializes the instance before the members, bus included, are
// destroyed.
class DdeClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus_.Running()) << "dbus-daemon did not start";
        ASSERT_TRUE(dir_.isValid());
        // A client-only instance whose callback records into this fixture. SetUp fails the test if
        // no instance number comes back.
        ASSERT_EQ(DdeInitialize(&instance_, Callback(), APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
        ASSERT_NE(instance_, 0u);
    }
    void TearDown() override {
        if (instance_) DdeUninitialize(instance_);
    }

    PFNCALLBACK Callback() {
        // The lambda captures this, which a plain function pointer could not carry, so PFNCALLBACK
        // must accept callables with state. Every callback is recorded, and one that arrives while
        // Execute is waiting also sets notifiedDuringTransaction_.
        return [this](UINT type, UINT, HCONV conversation, HSZ, HSZ, HDDEDATA, DWORD data1, DWORD) -> HDDEDATA {
            notifications_.push_back({type, conversation, data1});
            if (inTransaction_) notifiedDuringTransaction_ = true;
            return 0;
        };
    }

    // Every peer logs to one file in the temporary directory, so a test with two peers reads both
    // peers' lines from that file. EXPECT_TRUE is used rather than ASSERT_TRUE, since gtest's
    // fatal assertions only work in functions returning void.
    std::unique_ptr<Peer> StartPeer(std::vector<std::string> args) {
        args.push_back("--log");
        args.push_back(LogPath());
        auto peer = std::make_unique<Peer>(args);
        EXPECT_TRUE(peer->Ready());
        return peer;
    }
    std::string LogPath() const { return dir_.filePath(QStringLiteral("peer.log")).toStdString(); }

    HSZ Str(const std::string& text) { return DdeCreateStringHandle(instance_, text, CP_WINANSI); }
    HCONV Connect(const std::string& service, const std::string& topic) {
        return DdeConnect(instance_, Str(service), Str(topic), nullptr);
    }
    HDDEDATA Request(HCONV conversation, const std::string& item, DWORD timeout = 5000) {
        return DdeClientTransaction(nullptr, 0, conversation, Str(item), CF_TEXT, XTYP_REQUEST, timeout, nullptr);
    }
    HDDEDATA Poke(HCONV conversation, const std::string& item, const std::string& text, DWORD timeout = 5000) {
        // Sends the text with its terminating NUL, so "NIV" goes out as 4 bytes, as the peer's log
        // expects.
        return DdeClientTransaction(text.c_str(), static_cast<DWORD>(text.size() + 1), conversation, Str(item),
                                    CF_TEXT, XTYP_POKE, timeout, nullptr);
    }
    HDDEDATA Execute(HCONV conversation, const std::string& command, DWORD timeout = 5000) {
        // Every command goes out as a fixed 60-byte block, zero-padded after the text, which the
        // peer logs as a size of 60.
        std::vector<char> block(60, '\0');
        std::memcpy(block.data(), command.c_str(), command.size());
        // Marks the wait so that callbacks delivered inside DdeClientTransaction can be told apart
        // from those that come between transactions.
        inTransaction_ = true;
        const HDDEDATA result = DdeClientTransaction(block.data(), 60, conversation, 0, CF_TEXT,
                                                     XTYP_EXECUTE, timeout, nullptr);
        inTransaction_ = false;
        return result;
    }
    std::string Text(HDDEDATA data) {
        // Zeroed and read one byte short of its size, so the text is always terminated, even when
        // the data fills 63 bytes.
        char buffer[64] = {};
        DdeGetData(data, buffer, sizeof buffer - 1, 0);
        return buffer;
    }
    int Count(UINT type) const {
        int n = 0;
        // Each matching record adds the bool's value, 0 or 1.
        for (const Notification& note : notifications_) n += note.type == type;
        return n;
    }

    PrivateBus bus_;
    QTemporaryDir dir_;
    DWORD instance_ = 0;
    std::vector<Notification> notifications_;
    bool inTransaction_ = false;
    bool notifiedDuringTransaction_ = false;
};

// Service and topic are matched without regard to case, yet the peer logs each topic as the client
// spelt it. Log lines hold tab-separated event, topic, item, text and size. The attempt on QVWIN
// leaves no line because no server holds that name.
TEST_F(DdeClientTest, ConnectsByServiceAndTopicWhateverTheirCase) {
    auto peer = StartPeer({"--service", "Logos", "--protocol", "logos"});
    const HCONV system = Connect("LOGOS", "system");
    const HCONV data = Connect("logos", "Data");
    EXPECT_NE(system, 0u);
    EXPECT_NE(data, 0u);
    EXPECT_NE(system, data);
    EXPECT_EQ(Connect("Logos", "Verses"), 0u) << "topic not served";
    EXPECT_EQ(Connect("QVWIN", "Verses"), 0u) << "no such server";
    EXPECT_TRUE(DdeDisconnect(system));
    EXPECT_FALSE(DdeDisconnect(system)) << "already gone";
    // The peer is another process writing its log, so the lines are awaited rather than read at
    // once.
    EXPECT_TRUE(testing::WaitFor([&] { return testing::ReadLines(LogPath()).size() >= 4; }));
    const std::vector<std::string> log = testing::ReadLines(LogPath());
    EXPECT_EQ(log[0], "CONNECT\tsystem\t\t\t0");
    EXPECT_EQ(log[1], "CONNECT\tData\t\t\t0");
    EXPECT_EQ(log[2], "REFUSED-TOPIC\tVerses\t\t\t0");
    EXPECT_EQ(log[3], "DISCONNECT\tsystem\t\t\t0");
}

TEST_F(DdeClientTest, RequestReturnsTheItemsDataWithItsNul) {
    auto peer = StartPeer({"--service", "Logos", "--protocol", "logos", "--version", "01.75"});
    const HCONV conversation = Connect("Logos", "System");
    ASSERT_NE(conversation, 0u);
    const HDDEDATA data = Request(conversation, "Version");
    ASSERT_NE(data, 0u);
    // With no buffer the call copies nothing and returns the whole size of the data.
    EXPECT_EQ(DdeGetData(data, nullptr, 0, 0), 6u) << "01.75 and its NUL";
    char buffer[8];
    std::memset(buffer, 'X', sizeof buffer);
    // At most 3 bytes are copied, so the fourth byte keeps its X.
    EXPECT_EQ(DdeGetData(data, buffer, 3, 0), 3u);
    EXPECT_EQ(std::string(buffer, 4), "01.X") << "never more than the maximum";
    // Starting at offset 3 of 6 bytes, only the 3 remaining ones are copied though 8 are allowed.
    EXPECT_EQ(DdeGetData(data, buffer, 8, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), std::string("75\0", 3));
    EXPECT_TRUE(DdeFreeDataHandle(data));
    // A freed handle yields nothing.
    EXPECT_EQ(DdeGetData(data, buffer, 8, 0), 0u);

    EXPECT_EQ(Request(conversation, "NoSuchItem"), 0u);
    EXPECT_EQ(Request(0, "Version"), 0u) << "no conversation";
}

// The Logos peer serves only KJV and NIV, so TLB is refused. The parsons peer is told to reject
// GoTo, and it refuses an unknown command as well. Both peers write one log: a connect and three
// pokes from the first, then a connect and four executes from the second, nine lines. That puts
// the first poke at index 1 and the first execute at index 5.
TEST_F(DdeClientTest, PokeAndExecuteAreNonZeroOnlyWhenAcknowledged) {
    auto logos = StartPeer({"--service", "Logos", "--protocol", "logos", "--translations", "KJV NIV"});
    const HCONV passage = Connect("Logos", "Passage");
    ASSERT_NE(passage, 0u);
    EXPECT_NE(Poke(passage, "CurVer", "NIV"), 0u);
    EXPECT_EQ(Poke(passage, "CurVer", "TLB"), 0u);
    EXPECT_NE(Poke(passage, "CurRef", "John 3:16"), 0u);

    auto parsons = StartPeer({"--service", "QVWIN", "--protocol", "parsons", "--reject-goto"});
    const HCONV verses = Connect("QVWIN", "Verses");
    ASSERT_NE(verses, 0u);
    EXPECT_NE(Execute(verses, "[Translation(\"KJV\")]"), 0u);
    EXPECT_EQ(Execute(verses, "[GoTo(\"Genesis 1-3\")]"), 0u);
    EXPECT_NE(Execute(verses, "[Activate]"), 0u);
    EXPECT_EQ(Execute(verses, "[Unknown]"), 0u);

    const std::vector<std::string> log = testing::ReadLines(LogPath());
    ASSERT_GE(log.size(), 9u);
    EXPECT_EQ(log[1], "POKE\tPassage\tCurVer\tNIV\t4") << "the text and its NUL, nothing more";
    EXPECT_EQ(log[5], "EXECUTE\tVerses\t\t[Translation(\"KJV\")]\t60") << "the whole block";
}

// The silent peer accepts conversations but never answers a transaction, so each kind gives up
// after its 150 ms timeout and returns 0.
TEST_F(DdeClientTest, EveryTransactionFailsWhenTheServerNeverAnswers) {
    auto peer = StartPeer({"--service", "Logos", "--protocol", "logos", "--silent"});
    const HCONV conversation = Connect("Logos", "Passage");
    ASSERT_NE(conversation, 0u) << "a silent server still takes conversations";
    struct Case {
        const char* name;
        UINT type;
    };
    for (const Case c : {Case{"request", XTYP_REQUEST}, Case{"poke", XTYP_POKE}, Case{"execute", XTYP_EXECUTE}}) {
        const char text[] = "CurRef";
        EXPECT_EQ(DdeClientTransaction(text, sizeof text, conversation, Str("CurRef"), CF_TEXT, c.type, 150, nullptr),
                  0u)
            << c.name;
    }
    EXPECT_EQ(DdeClientTransaction(nullptr, 0, conversation, Str("CurRef"), CF_TEXT, XTYP_ADVSTART, 150, nullptr), 0u)
        << "types a client never sends";
}

// --end-after 1 has the peer end each conversation after answering its first transaction.
// RoundTrip lets any further notice arrive before the exact count of two callbacks, in the order
// the conversations ended, is checked.
TEST_F(DdeClientTest, ServerEndingAConversationNotifiesOnceAndForgetsIt) {
    auto peer = StartPeer({"--service", "QVWIN", "--protocol", "parsons", "--end-after", "1"});
    const HCONV ended = Connect("QVWIN", "Verses");
    const HCONV other = Connect("QVWIN", "Verses");
    ASSERT_NE(ended, 0u);
    ASSERT_NE(other, 0u);
    EXPECT_NE(Execute(ended, "[Activate]"), 0u) << "the last transaction is still answered";
    // The end arrives while the next transaction waits, as DDEML called back inside its wait.
    EXPECT_NE(Execute(other, "[Activate]"), 0u);
    EXPECT_TRUE(notifiedDuringTransaction_);
    ASSERT_TRUE(testing::WaitFor([&] { return Count(XTYP_DISCONNECT) == 2; }));
    ASSERT_TRUE(testing::RoundTrip(instance_, "QVWIN", "Verses"));
    ASSERT_EQ(notifications_.size(), 2u);
    EXPECT_EQ(notifications_[0].conversation, ended);
    EXPECT_EQ(notifications_[1].conversation, other);
    EXPECT_EQ(Execute(ended, "[Activate]"), 0u) << "an ended conversation is unknown";
    EXPECT_FALSE(DdeDisconnect(ended));
}

// Stopping the peer process ends both of its conversations with one disconnect callback each. The
// conversation with the SMW peer is untouched.
TEST_F(DdeClientTest, ServerLeavingTheBusEndsItsConversations) {
    auto peer = StartPeer({"--service", "QVWIN", "--protocol", "parsons"});
    auto bystander = StartPeer({"--service", "SMW", "--protocol", "parsons"});
    const HCONV first = Connect("QVWIN", "Verses");
    const HCONV second = Connect("QVWIN", "Verses");
    const HCONV kept = Connect("SMW", "Verses");
    ASSERT_NE(first, 0u);
    ASSERT_NE(kept, 0u);
    peer->Stop();
    ASSERT_TRUE(testing::WaitFor([&] { return Count(XTYP_DISCONNECT) == 2; }));
    ASSERT_TRUE(testing::RoundTrip(instance_, "SMW", "Verses"));
    EXPECT_EQ(Count(XTYP_DISCONNECT), 2);
    EXPECT_EQ(Execute(first, "[Activate]"), 0u);
    EXPECT_EQ(Execute(second, "[Activate]"), 0u);
    EXPECT_NE(Execute(kept, "[Activate]"), 0u) << "another server's conversation lives on";
}

// However many transactions fail after the bus is gone, the XTYP_ERROR callback comes once, and
// new connections fail.
TEST_F(DdeClientTest, LosingTheBusIsOneCriticalError) {
    auto peer = StartPeer({"--service", "QVWIN", "--protocol", "parsons"});
    const HCONV conversation = Connect("QVWIN", "Verses");
    ASSERT_NE(conversation, 0u);
    bus_.Stop();
    // Polls with transactions until one fails, since the loss of the bus is not seen at once.
    EXPECT_TRUE(testing::WaitFor([&] { return Execute(conversation, "[Activate]") == 0; }));
    EXPECT_EQ(Execute(conversation, "[Activate]"), 0u);
    EXPECT_EQ(Count(XTYP_ERROR), 1);
    EXPECT_EQ(Connect("QVWIN", "Verses"), 0u);
}

TEST_F(DdeClientTest, AServerCannotPassItsErrorsOffAsTheLossOfTheBus) {
    // A server that answers with the error name the bus itself uses for a lost connection. Each
    // transaction with it must simply fail.
    testing::RogueServer rogue("Rogue", "org.freedesktop.DBus.Error.Disconnected");
    ASSERT_TRUE(rogue.Ready());
    const HCONV conversation = Connect("Rogue", "Verses");
    ASSERT_NE(conversation, 0u);
    EXPECT_EQ(Execute(conversation, "[Activate]"), 0u);
    EXPECT_EQ(Request(conversation, "Version"), 0u);
    EXPECT_EQ(Poke(conversation, "CurRef", "John 3:16"), 0u);
    EXPECT_EQ(Count(XTYP_ERROR), 0) << "the bus is still there";
    // The real loss is still reported, once.
    bus_.Stop();
    // Each poll calls Execute, so several transactions may fail on the lost bus before the error
    // arrives. The count afterwards must still be 1.
    EXPECT_TRUE(testing::WaitFor([&] {
        Execute(conversation, "[Activate]");
        return Count(XTYP_ERROR) > 0;
    }));
    EXPECT_EQ(Execute(conversation, "[Activate]"), 0u);
    EXPECT_EQ(Count(XTYP_ERROR), 1);
}

// The text is 9 bytes, two of them above 127. DdeQueryString returns the full length, 9, whatever
// the buffer size, and returns 0 once the handle is freed.
TEST_F(DdeClientTest, StringHandlesKeepTheirBytes) {
    const std::string text = "Verses \x80\xE9";
    const HSZ handle = Str(text);
    ASSERT_NE(handle, 0u);
    char buffer[32];
    EXPECT_EQ(DdeQueryString(instance_, handle, buffer, sizeof buffer, CP_WINANSI), text.size());
    EXPECT_EQ(std::string(buffer), text);
    EXPECT_EQ(DdeQueryString(instance_, handle, buffer, 4, CP_WINANSI), text.size());
    EXPECT_EQ(std::string(buffer), "Ver") << "cut to the buffer with its NUL";
    EXPECT_TRUE(DdeFreeStringHandle(instance_, handle));
    EXPECT_EQ(DdeQueryString(instance_, handle, buffer, sizeof buffer, CP_WINANSI), 0u);
}

TEST_F(DdeClientTest, NonAsciiNamesReachTheServerAsTheirBytes) {
    // The peer is given its name in UTF-8 while the client asks in Windows-1252 with a lower-case
    // first letter, and the connection must still be made.
    auto peer = StartPeer({"--service", "B\u00EFbel", "--protocol", "logos"});  // a UTF-8 command line
    const HCONV conversation = Connect("b\xEF" "bel", "Passage");
    ASSERT_NE(conversation, 0u);
    // The poke is refused, but the peer logs the item with its 0x80 byte as sent, and "x" with its
    // NUL as 2 bytes.
    EXPECT_EQ(Poke(conversation, "Cur\x80", "x"), 0u);
    const std::vector<std::string> log = testing::ReadLines(LogPath());
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[1], "POKE\tPassage\tCur\x80\tx\t2");
}

TEST(DdeInitialize, FailsWithoutASessionBus) {
    // Points the session bus address at a path where no bus listens.
    testing::ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    DWORD instance = 1234;
    EXPECT_NE(DdeInitialize(&instance, nullptr, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
    // A failed initialize resets the instance to 0 although it held 1234, and every later call on
    // 0 fails.
    EXPECT_EQ(instance, 0u);
    EXPECT_EQ(DdeCreateStringHandle(instance, "Logos", CP_WINANSI), 0u);
    EXPECT_EQ(DdeConnect(instance, 0, 0, nullptr), 0u);
    EXPECT_FALSE(DdeUninitialize(instance));
}

// After DdeUninitialize the instance is gone: a second uninitialize fails, and a string handle
// made before can no longer be read.
TEST(DdeInitialize, UninitializeEndsTheInstance) {
    PrivateBus bus;
    ASSERT_TRUE(bus.Running());
    DWORD instance = 0;
    ASSERT_EQ(DdeInitialize(&instance, nullptr, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
    const HSZ handle = DdeCreateStringHandle(instance, "Logos", CP_WINANSI);
    EXPECT_TRUE(DdeUninitialize(instance));
    EXPECT_FALSE(DdeUninitialize(instance));
    EXPECT_EQ(DdeQueryString(instance, handle, nullptr, 0, CP_WINANSI), 0u);
}

}  // namespace
}  // namespace lampstep
