/*
 * The bus-facing side of a DdeServer. Its scriptable slots are the exported interface methods,
 * QDBusContext gives them the caller's message for ownership checks and error replies, and the map
 * holds each open conversation by id.
 */
#pragma once
// The exported object of a DdeServer: the bus's view of the org.lampstep.dde.Server interface.
#include <QByteArray>
#include <QDBusContext>
#include <QObject>
#include <QString>

#include <cstdint>
#include <map>

#include "platform/dde/DdeServer.h"

namespace lampstep {

class DdeServerObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.lampstep.dde.Server")
public:
    DdeServerObject(DdeServiceHandler& handler, QString connectionName)
        : handler_(handler), connectionName_(std::move(connectionName)) {}

    void End(std::uint32_t id);
    std::size_t Count() const { return conversations_.size(); }

public slots:
    Q_SCRIPTABLE uint Connect(const QString& topic);
    Q_SCRIPTABLE QByteArray Request(uint conversation, const QString& item, uint format);
    Q_SCRIPTABLE bool Poke(uint conversation, const QString& item, uint format, const QByteArray& data);
    Q_SCRIPTABLE bool Execute(uint conversation, const QByteArray& command);
    Q_SCRIPTABLE void Disconnect(uint conversation);

private slots:
    // Not scriptable, so not exported; Start connects it to NameOwnerChanged.
    void ClientLeft(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    // The caller's conversation, or nullptr after an error reply has been sent.
    const DdeConversationInfo* Caller(uint conversation);
    bool Answer(DdeAnswer answer);

    DdeServiceHandler& handler_;
    // End sends ConversationEnded on this connection.
    QString connectionName_;
    std::map<std::uint32_t, DdeConversationInfo> conversations_;
    // Connect never hands out 0, so the count starts at 1.
    std::uint32_t next_ = 1;
};

}  // namespace lampstep
