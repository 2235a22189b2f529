#pragma once
// What every DDE test needs: a private session bus of its own, the real concordance peer on
// it, a scratch folder, and a way to let bus events arrive.
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    std::string previous_;
    bool hadPrevious_ = false;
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

// Handles events until `done` holds or a generous bound passes; returns `done()`.
bool WaitFor(const std::function<bool()>& done, int boundMs = 10000);
// Handles the events that are already due, a few rounds.
void Settle(int ms = 200);

std::vector<std::string> ReadLines(const std::string& path);

}  // namespace lampstep::testing
