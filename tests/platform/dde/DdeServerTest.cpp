// The serving end in this process, with DDEML clients of its own on the private bus: what it
// learns of each client, how many conversations a client may hold, and what is freed when a
// client leaves the bus.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dde/DdeBusName.h"
#include "platform/dde/DdeServer.h"
#include "platform/dde/Ddeml.h"
#include "platform/dde/SessionBus.h"
#include "tests/platform/dde/DdeTestSupport.h"

namespace lampstep {
namespace {

using testing::WaitFor;

// Accepts only the topic "Topic" and refuses every request and poke. Every execute is acknowledged
// after the client's process id is noted, and the id of each conversation that ends is noted too.
class RecordingHandler : public DdeServiceHandler {
public:
    bool AcceptTopic(const std::string& topic) override { return topic == "Topic"; }
    DdeAnswer Request(const DdeConversationInfo&, const std::string&, unsigned, std::string&) override {
        return DdeAnswer::Refused;
    }
    DdeAnswer Poke(const DdeConversationInfo&, const std::string&, unsigned, const std::string&) override {
        return DdeAnswer::Refused;
    }
    DdeAnswer Execute(const DdeConversationInfo& conversation, const std::string&) override {
        pids.push_back(conversation.clientPid);
        return DdeAnswer::Acknowledged;
    }
    void Disconnected(const DdeConversationInfo& conversation) override { disconnected.push_back(conversation.id); }

    std::vector<std::uint32_t> pids;
    std::vector<std::uint32_t> disconnected;
};

// Members are built in order: the bus before the server starts in SetUp, and the handler before
// the server given it, which is destroyed first.
class DdeServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus_.Running()) << "dbus-daemon did not start";
        const Result<void> started = server_.Start();
        ASSERT_TRUE(started) << started.Error().Message();
    }

    // A client instance whose callback ignores everything. EXPECT_EQ is used because fatal
    // assertions need a void function.
    static DWORD NewClient() {
        DWORD instance = 0;
        EXPECT_EQ(DdeInitialize(&instance, [](UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) -> HDDEDATA {
                      return 0;
                  }, APPCMD_CLIENTONLY, 0),
                  DMLERR_NO_ERROR);
        return instance;
    }
    // The string handles are freed right after connecting, once DdeConnect has used them.
    static HCONV Connect(DWORD instance) {
        const HSZ service = DdeCreateStringHandle(instance, "servertest", CP_WINANSI);
        const HSZ topic = DdeCreateStringHandle(instance, "Topic", CP_WINANSI);
        const HCONV conversation = DdeConnect(instance, service, topic, nullptr);
        DdeFreeStringHandle(instance, service);
        DdeFreeStringHandle(instance, topic);
        return conversation;
    }

    // A client that calls the server object itself and never disconnects: the conversation, or 0.
    static std::uint32_t RawConnect(const QString& connection) {
        // Calls Connect directly on the server's object, at the bus name DdeServiceBusName gives
        // for "servertest", with the topic as its one argument. The reply's first argument is the
        // conversation, and an error reply gives 0.
        QDBusMessage call = QDBusMessage::createMethodCall(QString::fromStdString(*DdeServiceBusName("servertest")),
                                                           QString::fromLatin1(kDdeObjectPath),
                                                           QString::fromLatin1(kDdeInterface), QStringLiteral("Connect"));
        call << QStringLiteral("Topic");
        // The server answers from this thread: wait with its events running.
        const QDBusMessage reply = QDBusConnection(connection).call(call, QDBus::BlockWithGui);
        return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toUInt() : 0;
    }

    testing::PrivateBus bus_;
    RecordingHandler handler_;
    DdeServer server_{"servertest", handler_};
};

// Clients here run in this process, so the pid the server learns from the bus must be getpid().
TEST_F(DdeServerTest, KnowsEachClientsProcessFromTheBus) {
    const DWORD client = NewClient();
    const HCONV conversation = Connect(client);
    ASSERT_NE(conversation, 0u);
    const char command[] = "[Do]";
    ASSERT_NE(DdeClientTransaction(command, sizeof command, conversation, 0, CF_TEXT, XTYP_EXECUTE, 5000, nullptr), 0u);
    EXPECT_EQ(handler_.pids, std::vector<std::uint32_t>{static_cast<std::uint32_t>(getpid())});
    DdeUninitialize(client);
}

// A separate named connection acts as one greedy client: it fills its quota of conversations and
// the next one is refused. A client on another connection can still connect.
TEST_F(DdeServerTest, LimitsTheConversationsOfEachClientAndFreesThemWhenItLeaves) {
    const QString greedy = QStringLiteral("lampstep-test-greedy");
    ASSERT_TRUE(OpenSessionBus(greedy).isConnected());
    for (std::size_t i = 0; i < kDdeConversationsPerClientMax; ++i) ASSERT_NE(RawConnect(greedy), 0u) << i;
    EXPECT_EQ(RawConnect(greedy), 0u) << "one more than a client may hold";
    EXPECT_EQ(server_.ConversationCount(), kDdeConversationsPerClientMax);

    const DWORD other = NewClient();
    const HCONV mine = Connect(other);
    EXPECT_NE(mine, 0u) << "the limit is each client's own";
    // A conversation ended makes room for another.
    ASSERT_TRUE(DdeDisconnect(mine));
    // The end of the conversation reaches the server over the bus, so the notice is awaited.
    // Afterwards the count is back to the greedy client's quota.
    ASSERT_TRUE(WaitFor([&] { return handler_.disconnected.size() == 1; }));
    EXPECT_EQ(server_.ConversationCount(), kDdeConversationsPerClientMax);

    // Leaving the bus without a word ends every conversation of the client.
    handler_.disconnected.clear();
    // Closing the connection takes the client off the bus with no disconnect calls. The server
    // still ends each of its conversations and tells the handler once for each.
    CloseSessionBus(greedy);
    ASSERT_TRUE(WaitFor([&] { return server_.ConversationCount() == 0; }));
    EXPECT_EQ(handler_.disconnected.size(), kDdeConversationsPerClientMax);
    DdeUninitialize(other);
}

}  // namespace
}  // namespace lampstep
