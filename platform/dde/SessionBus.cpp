#include "platform/dde/SessionBus.h"

#include <cstdlib>

namespace lampstep {

QDBusConnection OpenSessionBus(const QString& connectionName) {
    // Read the address ourselves: libdbus caches the session address for the whole process.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) {
        return QDBusConnection::connectToBus(QString::fromLocal8Bit(address), connectionName);
    }
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
}

void CloseSessionBus(const QString& connectionName) {
    QDBusConnection::disconnectFromBus(connectionName);
}

}  // namespace lampstep
