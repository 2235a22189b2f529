#pragma once
// Receives, for one DDE instance, the bus signals that end conversations.
#include <QDBusMessage>
#include <QObject>
#include <QString>

#include "platform/dde/Ddeml.h"

namespace lampstep {

class DdeClientEvents : public QObject {
    Q_OBJECT
public:
    explicit DdeClientEvents(DWORD instance) : instance_(instance) {}

public slots:
    void ConversationEnded(uint conversation, const QDBusMessage& message);
    void NameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    DWORD instance_;
};

}  // namespace lampstep
