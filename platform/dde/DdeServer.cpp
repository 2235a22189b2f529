/*
 * Serves DDE over the session bus. Start derives the bus name, opens a connection of its own,
 * exports the DdeServerObject and claims the name. The object then turns each incoming Connect,
 * Request, Poke, Execute and Disconnect into a call on the program's handler. Open conversations
 * live in the object's map under a nonzero id, tagged with the client's unique name, and each call
 * on an existing conversation checks that its sender owns it. A client's conversations are dropped
 * when it leaves the bus, and End tells clients through a ConversationEnded signal.
 */
#include "platform/dde/DdeServer.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <algorithm>
#include <utility>

#include "platform/dde/DdeBusName.h"
#include "platform/dde/DdeServerObject.h"
#include "platform/text/Windows1252.h"
#include "platform/dde/SessionBus.h"

namespace lampstep {
namespace {

// Copies by size, so NUL bytes inside the data reach the handler.
std::string Bytes(const QByteArray& data) { return std::string(data.constData(), static_cast<std::size_t>(data.size())); }

// Names on the bus that have no Windows-1252 form cannot name anything we serve.
std::optional<std::string> Name(const QString& text) { return ToWindows1252(text); }

}  // namespace

// A refused topic and a client at its limit both get the NoTopic error; once sendErrorReply has
// run, the returned 0 is not sent.
uint DdeServerObject::Connect(const QString& topic) {
    const std::optional<std::string> name = Name(topic);
    if (!name || !handler_.AcceptTopic(*name)) {
        sendErrorReply(QString::fromLatin1(kDdeErrorNoTopic), QStringLiteral("Topic not served"));
        return 0;
    }
    const QString client = message().service();
    const auto held = std::count_if(conversations_.begin(), conversations_.end(),
                                    [&client](const auto& c) { return c.second.client == client; });
    // With 64 conversations already held by this client, the 65th is refused.
    if (static_cast<std::size_t>(held) >= kDdeConversationsPerClientMax) {
        sendErrorReply(QString::fromLatin1(kDdeErrorNoTopic), QStringLiteral("Too many conversations"));
        return 0;
    }
    // Skips 0, and after next_ wraps, skips every id still in use.
    std::uint32_t id = next_++;
    while (id == 0 || conversations_.contains(id)) id = next_++;
    // Asked once: a unique name never changes its process, and shared blocks are checked
    // against it.
    const QDBusReply<uint> pid = connection().interface()->servicePid(client);
    conversations_[id] = DdeConversationInfo{id, *name, client, pid.isValid() ? pid.value() : 0u};
    return id;
}

// A client quoting another client's conversation number gets the same NotProcessed error as for an
// unknown one.
const DdeConversationInfo* DdeServerObject::Caller(uint conversation) {
    auto it = conversations_.find(conversation);
    // A conversation belongs to the client that opened it.
    if (it == conversations_.end() || it->second.client != message().service()) {
        sendErrorReply(QString::fromLatin1(kDdeErrorNotProcessed), QStringLiteral("Unknown conversation"));
        return nullptr;
    }
    return &it->second;
}

// Acknowledged gives true and Refused gives false. NoAnswer marks the reply delayed, so Qt sends
// none and the client waits out its time-out.
bool DdeServerObject::Answer(DdeAnswer answer) {
    if (answer == DdeAnswer::NoAnswer) setDelayedReply(true);  // and never send it
    return answer == DdeAnswer::Acknowledged;
}

QByteArray DdeServerObject::Request(uint conversation, const QString& item, uint format) {
    const DdeConversationInfo* c = Caller(conversation);
    if (!c) return {};
    const std::optional<std::string> name = Name(item);
    std::string data;
    const DdeAnswer answer = name ? handler_.Request(*c, *name, format, data) : DdeAnswer::Refused;
    if (answer == DdeAnswer::Refused) {
        sendErrorReply(QString::fromLatin1(kDdeErrorNotProcessed), QStringLiteral("No data"));
        return {};
    }
    // For a request the bool is ignored; only NoAnswer changes anything, by keeping the returned
    // bytes from being sent.
    Answer(answer);
    return QByteArray(data.data(), static_cast<qsizetype>(data.size()));
}

bool DdeServerObject::Poke(uint conversation, const QString& item, uint format, const QByteArray& data) {
    const DdeConversationInfo* c = Caller(conversation);
    if (!c) return false;
    const std::optional<std::string> name = Name(item);
    // An item with no Windows-1252 form answers false, not an error.
    if (!name) return false;
    return Answer(handler_.Poke(*c, *name, format, Bytes(data)));
}

bool DdeServerObject::Execute(uint conversation, const QByteArray& command) {
    const DdeConversationInfo* c = Caller(conversation);
    if (!c) return false;
    return Answer(handler_.Execute(*c, Bytes(command)));
}

// An unknown or foreign id is ignored without an error reply, since the client sends Disconnect
// without waiting for an answer.
void DdeServerObject::Disconnect(uint conversation) {
    auto it = conversations_.find(conversation);
    if (it == conversations_.end() || it->second.client != message().service()) return;
    const DdeConversationInfo info = it->second;
    conversations_.erase(it);
    // The handler is told only after the conversation has left the map, so it sees the
    // conversation already gone.
    handler_.Disconnected(info);
}

void DdeServerObject::ClientLeft(const QString& name, const QString& oldOwner, const QString& newOwner) {
    // Only a unique name (':') that lost its owner and gained none is a client leaving the bus.
    if (!name.startsWith(QLatin1Char(':')) || oldOwner.isEmpty() || !newOwner.isEmpty()) return;
    for (auto it = conversations_.begin(); it != conversations_.end();) {
        if (it->second.client == name) {
            const DdeConversationInfo info = it->second;
            it = conversations_.erase(it);
            handler_.Disconnected(info);
        } else {
            ++it;
        }
    }
}

// An id that is not open sends nothing. The handler is not told, and the signal has no
// destination: clients match it by sender and id.
void DdeServerObject::End(std::uint32_t id) {
    if (conversations_.erase(id) == 0) return;
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kDdeObjectPath),
                                                     QString::fromLatin1(kDdeInterface),
                                                     QStringLiteral("ConversationEnded"));
    signal << static_cast<uint>(id);
    QDBusConnection(connectionName_).send(signal);
}

// The connection name comes from the object's address, so each server in a process gets its own
// connection.
DdeServer::DdeServer(std::string service, DdeServiceHandler& handler)
    : service_(std::move(service)),
      connectionName_(QStringLiteral("lampstep-dde-server-%1").arg(reinterpret_cast<quintptr>(this))),
      object_(std::make_unique<DdeServerObject>(handler, connectionName_)) {}

DdeServer::~DdeServer() {
    // The exported object is destroyed first, while its connection is still open.
    object_.reset();
    CloseSessionBus(connectionName_);
}

Result<void> DdeServer::Start() {
    const std::optional<std::string> name = DdeServiceBusName(service_);
    if (!name) {
        return Error("\"" + service_ + "\" cannot be a DDE service name");
    }
    busName_ = *name;
    QDBusConnection bus = OpenSessionBus(connectionName_);
    if (!bus.isConnected()) {
        return Error("no session bus");
    }
    if (!bus.registerObject(QString::fromLatin1(kDdeObjectPath), object_.get(),
                            QDBusConnection::ExportScriptableSlots)) {
        return Error("cannot export the server object");
    }
    // Clients that leave are watched before the name is claimed, and the name is claimed last, so
    // a client that finds the server already reaches an exported object.
    bus.connect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"),
                object_.get(), SLOT(ClientLeft(QString, QString, QString)));
    // Fails when another connection already owns the name.
    if (!bus.registerService(QString::fromLatin1(busName_.c_str()))) {
        return Error("the bus name " + busName_ + " is taken");
    }
    return {};
}

void DdeServer::EndConversation(std::uint32_t id) { object_->End(id); }

std::size_t DdeServer::ConversationCount() const { return object_->Count(); }

}  // namespace lampstep
