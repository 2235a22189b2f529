#pragma once
// A private connection to the session bus under a name of our own, so that each DDE instance
// and server can be closed alone and a changed DBUS_SESSION_BUS_ADDRESS is honoured.
#include <QDBusConnection>
#include <QString>

namespace lampstep {

// The connection, which may be not connected (no bus): check isConnected().
QDBusConnection OpenSessionBus(const QString& connectionName);
void CloseSessionBus(const QString& connectionName);

}  // namespace lampstep
