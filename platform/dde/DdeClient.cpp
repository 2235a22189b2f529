// The DDEML client over the session bus. Conversation, string and data handles are small
// numbers in tables of this process; a conversation remembers the server's unique bus name
// and the server's own conversation number.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dde/DdeBusName.h"
#include "platform/dde/DdeClientEvents.h"
#include "platform/text/Windows1252.h"
#include "platform/dde/Ddeml.h"
#include "platform/dde/SessionBus.h"
#include "platform/system/Waits.h"

namespace lampstep {
namespace {

// Longest the client waits for a server to answer Connect.
constexpr int kConnectTimeoutMs = 5000;

// The callback may end its instance from inside the receiver's own slot, so the receiver goes
// once control is back in the event loop; with no application left (at exit), at once.
struct DeleteLater {
    void operator()(QObject* object) const {
        if (QCoreApplication::instance()) object->deleteLater();
        else std::default_delete<QObject>{}(object);
    }
};

struct Instance {
    PFNCALLBACK callback;
    QString connectionName;
    std::unique_ptr<DdeClientEvents, DeleteLater> events;
    std::map<HSZ, std::string> strings;
    bool errorReported = false;
};

struct Conversation {
    DWORD instance = 0;
    QString server;  // the unique bus name that answered Connect
    uint serverId = 0;
};

struct Data {
    DWORD instance = 0;
    std::vector<unsigned char> bytes;
};

struct State {
    std::map<DWORD, Instance> instances;
    std::map<HCONV, Conversation> conversations;
    std::map<HDDEDATA, Data> data;
    DWORD nextInstance = 1;
    // Strings, conversations and data share one counter, kept clear of the 1 that an
    // acknowledged poke or execute returns.
    std::uint32_t nextHandle = 0x100;
};

State& Dde() {
    static State state;
    return state;
}

std::uint32_t NewHandle() {
    State& s = Dde();
    if (s.nextHandle < 0x100) s.nextHandle = 0x100;
    return s.nextHandle++;
}

Instance* FindInstance(DWORD instance) {
    auto it = Dde().instances.find(instance);
    return it == Dde().instances.end() ? nullptr : &it->second;
}

const std::string* FindString(DWORD instance, HSZ string) {
    Instance* inst = FindInstance(instance);
    if (!inst) return nullptr;
    auto it = inst->strings.find(string);
    return it == inst->strings.end() ? nullptr : &it->second;
}

// Calls the instance's callback; a copy, because the callback may end the instance.
void Notify(DWORD instance, UINT type, HCONV conversation, DWORD data1) {
    Instance* inst = FindInstance(instance);
    if (!inst || !inst->callback) return;
    PFNCALLBACK callback = inst->callback;
    callback(type, 0, conversation, 0, 0, 0, data1, 0);
}

// The server ended these conversations: forget them, then tell the callback of each.
void EndConversations(DWORD instance, const QString& server, const uint* onlyId) {
    std::vector<HCONV> ended;
    for (auto it = Dde().conversations.begin(); it != Dde().conversations.end();) {
        const Conversation& c = it->second;
        if (c.instance == instance && c.server == server && (!onlyId || c.serverId == *onlyId)) {
            ended.push_back(it->first);
            it = Dde().conversations.erase(it);
        } else {
            ++it;
        }
    }
    for (const HCONV h : ended) Notify(instance, XTYP_DISCONNECT, h, 0);
}

// Sends a call and waits for its answer, handling bus signals (and so running the callback)
// meanwhile, as DDEML's own wait did. The wait repaints and runs timers but takes no user input:
// the command that called is still running. An error message on time-out or lost bus.
QDBusMessage CallAndWait(DWORD instance, const QDBusMessage& call, int timeoutMs) {
    Instance* inst = FindInstance(instance);
    if (!inst) return call.createErrorReply(QDBusError::Disconnected, QString());
    QDBusConnection bus(inst->connectionName);
    if (!bus.isConnected()) return call.createErrorReply(QDBusError::Disconnected, QString());
    QDBusPendingCall pending = bus.asyncCall(call, timeoutMs);
    if (!pending.isFinished()) {
        QDBusPendingCallWatcher watcher(pending);
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        // A guard in case the bus library never reports the time-out.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        guard.start(timeoutMs + 2000);
        if (!pending.isFinished()) {
            const ScopedWait waiting;
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
    if (!pending.isFinished()) return call.createErrorReply(QDBusError::NoReply, QString());
    // A server's signals that came in ahead of its reply (the conversation it ended first) are
    // told before the caller hears how the call went, as they are when the wait runs.
    if (Instance* current = FindInstance(instance)) {
        QCoreApplication::sendPostedEvents(current->events.get(), QEvent::MetaCall);
    }
    return pending.reply();
}

// A lost bus is the one critical error: the callback hears of it once per instance. Only the
// connection itself can tell: an error reply's name comes from the server, which may send any.
void CheckBus(DWORD instance) {
    Instance* inst = FindInstance(instance);
    if (!inst || inst->errorReported) return;
    if (QDBusConnection(inst->connectionName).isConnected()) return;
    inst->errorReported = true;
    Notify(instance, XTYP_ERROR, 0, DMLERR_SYS_ERROR);
}

// Hands the signals that end conversations to `events`, or stops handing them.
void WatchServers(QDBusConnection& bus, QObject* events, bool watch) {
    const auto hook = [&](const QString& service, const QString& path, const QString& interface,
                          const QString& signal, const char* slot) {
        if (watch) bus.connect(service, path, interface, signal, events, slot);
        else bus.disconnect(service, path, interface, signal, events, slot);
    };
    hook(QString(), QString::fromLatin1(kDdeObjectPath), QString::fromLatin1(kDdeInterface),
         QStringLiteral("ConversationEnded"), SLOT(ConversationEnded(uint, QDBusMessage)));
    hook(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
         QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"),
         SLOT(NameOwnerChanged(QString, QString, QString)));
}

QDBusMessage MethodCall(const QString& destination, const char* method) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        destination, QString::fromLatin1(kDdeObjectPath), QString::fromLatin1(kDdeInterface),
        QString::fromLatin1(method));
    call.setAutoStartService(false);
    return call;
}

}  // namespace

void DdeClientEvents::ConversationEnded(uint conversation, const QDBusMessage& message) {
    EndConversations(instance_, message.service(), &conversation);
}

void DdeClientEvents::NameOwnerChanged(const QString& name, const QString& oldOwner,
                                       const QString& newOwner) {
    // A unique name that goes away is a server that left the bus with all its conversations.
    if (name.startsWith(QLatin1Char(':')) && !oldOwner.isEmpty() && newOwner.isEmpty()) {
        EndConversations(instance_, name, nullptr);
    }
}

UINT DdeInitialize(DWORD* instance, PFNCALLBACK callback, DWORD /*flags*/, DWORD /*reserved*/) {
    if (!instance) return DMLERR_INVALIDPARAMETER;
    *instance = 0;
    if (!QCoreApplication::instance()) return DMLERR_DLL_USAGE;
    State& s = Dde();
    const DWORD id = s.nextInstance++;
    const QString name = QStringLiteral("lampstep-dde-client-%1").arg(id);
    QDBusConnection bus = OpenSessionBus(name);
    if (!bus.isConnected()) {
        CloseSessionBus(name);
        return DMLERR_SYS_ERROR;
    }
    Instance inst;
    inst.callback = std::move(callback);
    inst.connectionName = name;
    inst.events.reset(std::make_unique<DdeClientEvents>(id).release());
    WatchServers(bus, inst.events.get(), true);
    s.instances.emplace(id, std::move(inst));
    *instance = id;
    return DMLERR_NO_ERROR;
}

bool DdeUninitialize(DWORD instance) {
    State& s = Dde();
    auto it = s.instances.find(instance);
    if (it == s.instances.end()) return false;
    QDBusConnection bus(it->second.connectionName);
    for (auto c = s.conversations.begin(); c != s.conversations.end();) {
        if (c->second.instance == instance) {
            QDBusMessage call = MethodCall(c->second.server, "Disconnect");
            call << c->second.serverId;
            bus.send(call);
            c = s.conversations.erase(c);
        } else {
            ++c;
        }
    }
    std::erase_if(s.data, [instance](const auto& d) { return d.second.instance == instance; });
    // Signals already read for this instance are never handled now: they go while the connection
    // they hold on to is still open. Left queued, they would outlive it and use it when the
    // application ends.
    WatchServers(bus, it->second.events.get(), false);
    QCoreApplication::removePostedEvents(it->second.events.get(), QEvent::MetaCall);
    const QString name = it->second.connectionName;
    s.instances.erase(it);
    CloseSessionBus(name);
    return true;
}

HSZ DdeCreateStringHandle(DWORD instance, std::string_view text, int /*codePage*/) {
    Instance* inst = FindInstance(instance);
    if (!inst) return 0;
    const HSZ h = NewHandle();
    inst->strings.emplace(h, std::string(text));
    return h;
}

bool DdeFreeStringHandle(DWORD instance, HSZ string) {
    Instance* inst = FindInstance(instance);
    return inst && inst->strings.erase(string) > 0;
}

DWORD DdeQueryString(DWORD instance, HSZ string, char* buffer, DWORD max, int /*codePage*/) {
    const std::string* text = FindString(instance, string);
    if (!text) return 0;
    if (buffer && max > 0) {
        const std::size_t n = std::min<std::size_t>(text->size(), max - 1);
        std::memcpy(buffer, text->data(), n);
        buffer[n] = '\0';
    }
    return static_cast<DWORD>(text->size());
}

HCONV DdeConnect(DWORD instance, HSZ service, HSZ topic, const void* /*context*/) {
    const std::string* serviceName = FindString(instance, service);
    const std::string* topicName = FindString(instance, topic);
    if (!serviceName || !topicName) return 0;
    const std::optional<std::string> busName = DdeServiceBusName(*serviceName);
    if (!busName) return 0;
    QDBusMessage call = MethodCall(QString::fromLatin1(busName->c_str()), "Connect");
    call << FromWindows1252(*topicName);
    const QDBusMessage reply = CallAndWait(instance, call, kConnectTimeoutMs);
    CheckBus(instance);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1 ||
        reply.signature() != QLatin1String("u") || !FindInstance(instance)) {
        return 0;
    }
    const HCONV h = NewHandle();
    Dde().conversations.emplace(
        h, Conversation{instance, reply.service(), reply.arguments().front().toUInt()});
    return h;
}

bool DdeDisconnect(HCONV conversation) {
    State& s = Dde();
    auto it = s.conversations.find(conversation);
    if (it == s.conversations.end()) return false;
    const Conversation c = it->second;
    s.conversations.erase(it);
    Instance* inst = FindInstance(c.instance);
    if (!inst) return true;
    // Nothing to wait for: the server owes no answer that would change anything here.
    QDBusMessage call = MethodCall(c.server, "Disconnect");
    call << c.serverId;
    QDBusConnection(inst->connectionName).send(call);
    return true;
}

HDDEDATA DdeClientTransaction(const void* data, DWORD length, HCONV conversation, HSZ item,
                              UINT format, UINT type, DWORD timeoutMs, DWORD* result) {
    if (result) *result = 0;
    if (timeoutMs == TIMEOUT_ASYNC) return 0;  // no asynchronous transactions here
    auto it = Dde().conversations.find(conversation);
    if (it == Dde().conversations.end()) return 0;
    const Conversation c = it->second;
    const QByteArray bytes = (data && length > 0)
                                 ? QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(length))
                                 : QByteArray();
    QString itemName;
    if (type == XTYP_REQUEST || type == XTYP_POKE) {
        const std::string* name = FindString(c.instance, item);
        if (!name) return 0;
        itemName = FromWindows1252(*name);
    }
    QDBusMessage call;
    switch (type) {
    case XTYP_REQUEST:
        call = MethodCall(c.server, "Request");
        call << c.serverId << itemName << static_cast<uint>(format);
        break;
    case XTYP_POKE:
        call = MethodCall(c.server, "Poke");
        call << c.serverId << itemName << static_cast<uint>(format) << bytes;
        break;
    case XTYP_EXECUTE:
        call = MethodCall(c.server, "Execute");
        call << c.serverId << bytes;
        break;
    default:
        return 0;
    }
    const int timeout = static_cast<int>(std::clamp<DWORD>(timeoutMs, 1, 0x7FFFFFFF));
    const QDBusMessage reply = CallAndWait(c.instance, call, timeout);
    CheckBus(c.instance);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) return 0;
    if (type == XTYP_REQUEST) {
        if (reply.signature() != QLatin1String("ay") || !FindInstance(c.instance)) return 0;
        const QByteArray answer = reply.arguments().front().toByteArray();
        const HDDEDATA h = NewHandle();
        Dde().data.emplace(h, Data{c.instance, std::vector<unsigned char>(answer.begin(), answer.end())});
        return h;
    }
    if (reply.signature() != QLatin1String("b")) return 0;
    return reply.arguments().front().toBool() ? 1 : 0;
}

DWORD DdeGetData(HDDEDATA data, void* buffer, DWORD max, DWORD offset) {
    auto it = Dde().data.find(data);
    if (it == Dde().data.end()) return 0;
    const std::vector<unsigned char>& bytes = it->second.bytes;
    if (offset >= bytes.size()) return 0;
    const std::size_t available = bytes.size() - offset;
    if (!buffer) return static_cast<DWORD>(available);
    const std::size_t n = std::min<std::size_t>(available, max);
    std::memcpy(buffer, bytes.data() + offset, n);
    return static_cast<DWORD>(n);
}

bool DdeFreeDataHandle(HDDEDATA data) { return Dde().data.erase(data) > 0; }

}  // namespace lampstep
