#include "tests/tools/passage/PassageProgram.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include "platform/dde/DdeBusName.h"
#include "platform/dde/SessionBus.h"

namespace lampstep::testing {
namespace {

std::string Shown(const char* what) {
    // A connection of its own for each call: each test has its own private bus.
    const QString connection = QStringLiteral("lampstep-test-passage-shown");
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromStdString(*DdeServiceBusName("lampstep-passage")), QStringLiteral("/org/lampstep/passage"),
        QStringLiteral("org.lampstep.Passage"), QString::fromLatin1(what));
    const QDBusMessage reply = OpenSessionBus(connection).call(call);
    CloseSessionBus(connection);
    if (reply.type() != QDBusMessage::ReplyMessage) return "<no reply>";
    return reply.arguments().value(0).toString().toStdString();
}

}  // namespace

bool StartPassage(QProcess& process, const QStringList& arguments) {
    process.setProgram(QStringLiteral(LAMPSTEP_PASSAGE));
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForStarted(10000)) return false;
    // It prints one line once its service is on the bus.
    while (!process.canReadLine() && process.waitForReadyRead(10000)) {
    }
    return process.readLine().startsWith("lampstep-passage: serving");
}

std::string PassageReference() { return Shown("CurrentReference"); }
std::string PassageText() { return Shown("CurrentText"); }

}  // namespace lampstep::testing
