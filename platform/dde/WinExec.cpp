#include "platform/dde/WinExec.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "platform/dde/DdeBusName.h"
#include "platform/system/DosDirectory.h"
#include "platform/text/Windows1252.h"
#include "platform/dde/SessionBus.h"
#include "platform/system/Waits.h"

namespace lampstep {
namespace {

constexpr auto kReadyWait = std::chrono::seconds(5);
constexpr unsigned long kPollMs = 20;

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The first PATH entry holding an executable `file`. An empty entry would mean the working
// directory to a shell, and ours is the package folder, where anyone's files may lie: only
// folders that PATH names are searched.
std::optional<std::string> SearchPath(const std::string& file) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = dirs.find(':', start);
        const std::string_view dir =
            std::string_view(dirs).substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty()) {
            std::string candidate(dir);
            candidate.push_back('/');
            candidate.append(file);
            if (IsExecutableFile(candidate)) return candidate;
        }
        if (end == std::string::npos) return std::nullopt;
        start = end + 1;
    }
}

bool Running(qint64 pid) { return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

}  // namespace

unsigned WinExec(std::string_view name, int /*show*/) {
    if (name.empty() || name.find('/') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
        return WINEXEC_FILE_NOT_FOUND;
    }
    // File names on this system are UTF-8.
    const auto fileName = [](std::string_view text) {
        return QFile::encodeName(FromWindows1252(text)).toStdString();
    };
    std::optional<std::string> program = SearchPath(fileName(name));
    if (!program) program = SearchPath(fileName(LowerCaseName(name)));
    if (!program) return WINEXEC_FILE_NOT_FOUND;

    // The program talks to us over the bus, not through our terminal or log: whatever it
    // prints goes nowhere.
    QProcess process;
    process.setProgram(QFile::decodeName(QByteArray::fromStdString(*program)));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid)) return WINEXEC_BAD_FORMAT;

    const std::optional<std::string> busName = DdeServiceBusName(name);
    const QString connectionName = QStringLiteral("lampstep-winexec");
    QDBusConnection bus = OpenSessionBus(connectionName);
    if (!busName || !bus.isConnected() || !bus.interface()) {
        CloseSessionBus(connectionName);
        return WINEXEC_STARTED;  // nothing to wait for: no service can be offered
    }
    const QString service = QString::fromLatin1(busName->c_str());
    const auto deadline = std::chrono::steady_clock::now() + kReadyWait;
    const auto done = [&] {
        return bus.interface()->isServiceRegistered(service).value() || !Running(pid) ||
               std::chrono::steady_clock::now() >= deadline;
    };
    if (!done()) {
        if (QCoreApplication::instance()) {
            // The windows keep repainting meanwhile; the user's input waits for the command.
            QEventLoop loop;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
                if (done()) loop.quit();
            });
            poll.start(static_cast<int>(kPollMs));
            const ScopedWait waiting;
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        } else {
            while (!done()) QThread::msleep(kPollMs);
        }
    }
    CloseSessionBus(connectionName);
    return WINEXEC_STARTED;
}

}  // namespace lampstep
