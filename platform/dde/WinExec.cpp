#include "platform/dde/WinExec.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QThread>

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

namespace lampstep {
namespace {

constexpr auto kReadyWait = std::chrono::seconds(5);
constexpr unsigned long kPollMs = 20;

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The first PATH entry holding an executable `file`; empty PATH entries mean the working
// directory, as the shell has it.
std::optional<std::string> SearchPath(const std::string& file) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = dirs.find(':', start);
        const std::string_view dir =
            std::string_view(dirs).substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string candidate(dir.empty() ? std::string_view(".") : dir);
        candidate.push_back('/');
        candidate.append(file);
        if (IsExecutableFile(candidate)) return candidate;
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

    qint64 pid = 0;
    if (!QProcess::startDetached(QFile::decodeName(QByteArray::fromStdString(*program)), {}, QString(), &pid)) {
        return WINEXEC_BAD_FORMAT;
    }

    const std::optional<std::string> busName = DdeServiceBusName(name);
    const QString connectionName = QStringLiteral("lampstep-winexec");
    QDBusConnection bus = OpenSessionBus(connectionName);
    if (!busName || !bus.isConnected() || !bus.interface()) {
        CloseSessionBus(connectionName);
        return WINEXEC_STARTED;  // nothing to wait for: no service can be offered
    }
    const QString service = QString::fromLatin1(busName->c_str());
    const auto deadline = std::chrono::steady_clock::now() + kReadyWait;
    while (std::chrono::steady_clock::now() < deadline) {
        if (bus.interface()->isServiceRegistered(service).value()) break;
        if (!Running(pid)) break;
        QThread::msleep(kPollMs);
    }
    CloseSessionBus(connectionName);
    return WINEXEC_STARTED;
}

}  // namespace lampstep
