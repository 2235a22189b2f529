/*
 * Starts and stops the outside pieces a DDE test runs against. A dbus-daemon child prints its
 * address, which becomes DBUS_SESSION_BUS_ADDRESS. The concordance peer process counts as ready
 * once it prints its serving line. A scratch folder is placed first on PATH. RogueServer registers
 * a virtual object at kDdeObjectPath on a named connection of its own and claims the bus name
 * derived from the service. RoundTrip, WaitFor and Settle turn the Qt event loop so that bus
 * traffic gets delivered; the environment overrides are held by ScopedEnv members and last as long
 * as their owners.
 */
#include "tests/platform/dde/DdeTestSupport.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "platform/dde/DdeBusName.h"
#include "platform/dde/SessionBus.h"

namespace lampstep::testing {

PrivateBus::PrivateBus() {
    // --nofork keeps the daemon as this QProcess's own child, so terminate and kill reach it;
    // --print-address makes its first stdout line the bus address read below.
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    daemon_.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                          QStringLiteral("--print-address")});
    // Keeping stderr apart means the line read below comes from stdout only.
    daemon_.setProcessChannelMode(QProcess::SeparateChannels);
    daemon_.start();
    // Every early return leaves address_ empty, so Running() reports false and the environment is
    // left as it was.
    if (!daemon_.waitForStarted(10000)) return;
    // Waits until a whole line is buffered; each wait is bounded by 10 s, and the loop also ends
    // when a wait gives up.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(10000)) {
    }
    const QByteArray line = daemon_.readLine().trimmed();
    if (line.isEmpty()) return;
    address_ = line.toStdString();
    // Set only once an address is known; the variable names the private daemon for as long as env_
    // lives.
    env_ = std::make_unique<ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", address_);
}

// A daemon that never started or has already ended is left alone, so the destructor may call this
// again after a test has stopped the bus itself.
void PrivateBus::Stop() {
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000)) {
            daemon_.kill();
            daemon_.waitForFinished(5000);
        }
    }
}

PrivateBus::~PrivateBus() { Stop(); }

// The peer's path comes from the LAMPSTEP_CONCORDANCE_PEER build definition.
std::string PeerProgram() { return LAMPSTEP_CONCORDANCE_PEER; }

PathFolder::PathFolder() {
    const char* path = std::getenv("PATH");
    // With PATH unset, the value becomes the folder followed by a lone ':'.
    path_ = std::make_unique<ScopedEnv>("PATH", dir_.path().toStdString() + ":" + (path ? path : ""));
}

PathFolder::~PathFolder() {
    // PATH is released first; then each non-blank line of the pids file is read as a process id
    // and sent SIGTERM.
    path_.reset();
    for (const std::string& pid : ReadLines(File("pids"))) {
        if (!pid.empty()) kill(static_cast<pid_t>(std::stol(pid)), SIGTERM);
    }
}

std::string PathFolder::File(const std::string& name) const {
    return dir_.filePath(QString::fromStdString(name)).toStdString();
}

void PathFolder::Script(const std::string& name, const std::string& body, mode_t mode) {
    const std::string path = File(name);
    // A #!/bin/sh line comes first so the file can be executed directly; the default 0755 makes it
    // runnable, while 0644 lets a test plant a file that is not.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), mode);
}

Peer::Peer(const std::vector<std::string>& arguments) {
    QStringList args;
    for (const std::string& a : arguments) args << QString::fromStdString(a);
    process_.setProgram(QString::fromStdString(PeerProgram()));
    process_.setArguments(args);
    // stderr goes to the test's own stderr; stdout stays readable for the readiness line.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    if (!process_.waitForStarted(10000)) return;
    // The peer prints one line once its service is on the bus.
    while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
    }
    // ready_ stays false if the start fails, no line arrives in time, or the first line is
    // anything else.
    ready_ = process_.readLine().startsWith("concordance-peer: serving");
}

void Peer::Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

Peer::~Peer() { Stop(); }

class RogueServer::Object : public QDBusVirtualObject {
public:
    // Takes every conversation: "Connect" is answered with a count that starts at 1 and rises by
    // one per call, and every other method call gets errorName_ as an error. Messages that are not
    // method calls are declined by returning false.
    explicit Object(QString errorName) : errorName_(std::move(errorName)) {}
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.type() != QDBusMessage::MethodCallMessage) return false;
        if (message.member() == QLatin1String("Connect")) {
            connection.send(message.createReply(QVariant::fromValue(++conversations_)));
        } else {
            connection.send(message.createErrorReply(errorName_, QStringLiteral("said the rogue")));
        }
        return true;
    }

private:
    QString errorName_;
    uint conversations_ = 0;
};

RogueServer::RogueServer(const std::string& service, const std::string& errorName)
    : connectionName_(QStringLiteral("lampstep-test-rogue-") + QString::fromStdString(service)),
      object_(std::make_unique<Object>(QString::fromStdString(errorName))) {
    const std::optional<std::string> busName = DdeServiceBusName(service);
    QDBusConnection bus = OpenSessionBus(connectionName_);
    // The steps are tried in order and stop at the first failure: a bus name for the service, a
    // live connection, the object, then the service name.
    ready_ = busName && bus.isConnected() &&
             bus.registerVirtualObject(QString::fromLatin1(kDdeObjectPath), object_.get()) &&
             bus.registerService(QString::fromStdString(*busName));
}

RogueServer::~RogueServer() {
    QDBusConnection(connectionName_).unregisterObject(QString::fromLatin1(kDdeObjectPath));
    CloseSessionBus(connectionName_);
}

bool RoundTrip(DWORD instance, const std::string& service, const std::string& topic) {
    const HSZ serviceName = DdeCreateStringHandle(instance, service, CP_WINANSI);
    const HSZ topicName = DdeCreateStringHandle(instance, topic, CP_WINANSI);
    const HCONV conversation = DdeConnect(instance, serviceName, topicName, nullptr);
    // The handles are needed only for the connect call and are freed right after it.
    DdeFreeStringHandle(instance, serviceName);
    DdeFreeStringHandle(instance, topicName);
    // The server's earlier signals were queued here before its answer was: deliver them.
    QCoreApplication::sendPostedEvents();
    // The conversation is neither closed nor returned; only whether one was made counts.
    return conversation != 0;
}

// done is checked before anything else, so a condition that already holds returns at once.
// Otherwise each round handles events for up to 20 ms and sleeps 5 ms, and gives false once more
// than boundMs has passed.
bool WaitFor(const std::function<bool()>& done, int boundMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > boundMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Runs the same rounds as WaitFor for at least ms milliseconds; with ms of zero or less it returns
// at once.
void Settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

}  // namespace lampstep::testing
