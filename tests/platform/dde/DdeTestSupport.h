#pragma once
// What every DDE test needs: a private session bus of its own, the real concordance peer on
// it, a scratch folder, and a way to let bus events arrive.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dde/Ddeml.h"
#include "tests/support/Files.h"
#include "tests/support/ScopedEnv.h"

namespace lampstep::testing {

// A dbus-daemon child for this test alone; DBUS_SESSION_BUS_ADDRESS points at it while it lives.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    bool Running() const { return !address_.empty(); }
    const std::string& Address() const { return address_; }
    void Stop();  // the bus goes away under everyone connected to it

private:
    QProcess daemon_;
    std::string address_;
    std::unique_ptr<ScopedEnv> env_;
};

// The concordance-peer program with the given options, started and ready.
class Peer {
public:
    explicit Peer(const std::vector<std::string>& arguments);
    ~Peer();
    bool Ready() const { return ready_; }
    void Stop();

private:
    QProcess process_;
    bool ready_ = false;
};

std::string PeerProgram();

// A server in this process, on a connection of its own, that follows only the outline of the
// protocol: it takes every conversation and answers every other call with the error
// `errorName`, whatever that name claims.
class RogueServer {
public:
    RogueServer(const std::string& service, const std::string& errorName);
    ~RogueServer();
    RogueServer(const RogueServer&) = delete;
    RogueServer& operator=(const RogueServer&) = delete;
    bool Ready() const { return ready_; }

private:
    class Object;
    QString connectionName_;
    std::unique_ptr<Object> object_;
    bool ready_ = false;
};

// A scratch folder that is also the first PATH entry, so that programs placed in it are the
// ones WinExec finds. Programs that append their pid to File("pids") are stopped at the end.
class PathFolder {
public:
    PathFolder();
    ~PathFolder();
    bool Valid() const { return dir_.isValid(); }
    std::string File(const std::string& name) const;
    void Script(const std::string& name, const std::string& body, mode_t mode = 0755);

private:
    QTemporaryDir dir_;
    std::unique_ptr<ScopedEnv> path_;
};

// A round trip to the server of `service`: a new conversation on `topic`, left open. Once it
// is answered, the server has handled (and logged) everything this instance sent it before,
// and whatever the server sent before (its signals) has been handled here. false: no answer.
bool RoundTrip(DWORD instance, const std::string& service, const std::string& topic);

// Handles events until `done` holds or a generous bound passes; returns `done()`.
bool WaitFor(const std::function<bool()>& done, int boundMs = 10000);
// Handles the events that are already due, a few rounds.
void Settle(int ms = 200);

}  // namespace lampstep::testing
