#pragma once
// The serving end of a DDE conversation: claims the service's bus name, exports the server
// object and hands each call to the program's handler. Any program of ours can offer a
// service with it; the concordance test peer does.
#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/Result.h"

namespace lampstep {

class DdeServerObject;

enum class DdeAnswer {
    Acknowledged,  // a poke or execute done; a request answered
    Refused,       // false for a poke or execute; NotProcessed for a request
    NoAnswer,      // never answered: the client's time-out runs out
};

struct DdeConversationInfo {
    std::uint32_t id = 0;
    std::string topic;           // as the client sent it, Windows-1252
    QString client;              // the client's unique bus name
    std::uint32_t clientPid = 0;  // the client's process, as the bus daemon knows it; 0 unknown
};

// More conversations than this from one client are refused: a client that only ever connects
// must not grow the server without end.
inline constexpr std::size_t kDdeConversationsPerClientMax = 64;

class DdeServiceHandler {
public:
    virtual ~DdeServiceHandler() = default;
    // Whether the topic (Windows-1252, as sent) is served.
    virtual bool AcceptTopic(const std::string& topic) = 0;
    virtual DdeAnswer Request(const DdeConversationInfo& conversation, const std::string& item,
                              unsigned format, std::string& data) = 0;  // CF_TEXT: text and NUL
    virtual DdeAnswer Poke(const DdeConversationInfo& conversation, const std::string& item,
                           unsigned format, const std::string& data) = 0;
    virtual DdeAnswer Execute(const DdeConversationInfo& conversation, const std::string& command) = 0;
    // The client disconnected or left the bus.
    virtual void Disconnected(const DdeConversationInfo& /*conversation*/) {}
};

class DdeServer {
public:
    // The handler must outlive the server.
    DdeServer(std::string service, DdeServiceHandler& handler);
    ~DdeServer();
    DdeServer(const DdeServer&) = delete;
    DdeServer& operator=(const DdeServer&) = delete;

    // Connects to the session bus, exports the object and claims the service's bus name; the
    // reason when any of that fails (no bus, name taken or invalid).
    Result<void> Start();
    const std::string& BusName() const { return busName_; }
    // The server's own bus connection, once started: other objects of the program can be
    // exported beside the server object.
    QDBusConnection Connection() const { return QDBusConnection(connectionName_); }

    // Ends a conversation from this side; the client hears ConversationEnded.
    void EndConversation(std::uint32_t id);
    std::size_t ConversationCount() const;

private:
    std::string service_;
    std::string busName_;
    QString connectionName_;
    std::unique_ptr<DdeServerObject> object_;
};

}  // namespace lampstep
