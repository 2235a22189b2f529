#pragma once
// The program's application object and reading window, headless, with DDE on a private bus:
// packages written for the test, the concordance settings in LAMPSTEP.INI, real concordance
// peers that log every transaction, and every message box recorded.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ReadingState.h"
#include "platform/FrameWindow.h"
#include "platform/system/Clock.h"
#include "platform/testing/Harness.h"
#include "tests/platform/dde/DdeTestSupport.h"
#include "tests/support/AppFixture.h"
#include "window/TLSApp.h"
#include "window/TVerseWindow.h"

namespace lampstep::testing {

// The time-out ceiling while a server stays silent: short enough to keep the suite quick, long
// enough that the answers it does give arrive on a busy machine.
inline constexpr std::uint32_t kSilentTimeoutMs = 1000;

class ConcordanceAppTest : public AppFixture {
protected:
    ConcordanceAppTest() : AppFixture(FixedClock::OnDate(2026, 3, 2)) {}

    void SetUp() override;
    void TearDown() override;

    using AppFixture::AddPackage;
    // A package whose every day is `text`, then the marker and `trailer` when a marker is given.
    void AddPackage(const std::string& file, const std::string& title, const std::string& text,
                    char marker = 0, const std::string& trailer = {});
    // The plan, quiz and verse packages the four Links commands use.
    void AddLinkPackages();
    // Starts as the program's entry does, with the concordance settings given, and forgets the
    // boxes of the start.
    void Start(const std::string& server, const std::string& translation);

    // A running peer with these options, logging to the file `log` of the scratch folder.
    std::unique_ptr<Peer> StartPeer(std::vector<std::string> args, const std::string& log = "peer.log");
    // For a case of a table: the peer when it has options, none when the case has no server
    // running, logging to a file of the case's own so that no case reads another's lines.
    struct CasePeer {
        std::unique_ptr<Peer> peer;
        std::string log;
    };
    CasePeer StartCasePeer(const std::vector<std::string>& args);
    // A program on PATH that starts the peer when WinExec runs it.
    void InstallPeerProgram(const std::string& name, const std::string& args, const std::string& log = "peer.log");
    // The peer's log once it has `lines` lines (or after a generous bound).
    std::vector<std::string> Log(std::size_t lines, const std::string& log = "peer.log");
    std::string File(const std::string& name) const { return path_.File(name); }

    TLSApp& App() const { return *app_; }
    TFrameWindow& Frame() const { return *dynamic_cast<TFrameWindow*>(app_->GetMainWindow()); }
    ReadingState& State() { return state_; }

private:
    PrivateBus bus_;
    PathFolder path_;
    int cases_ = 0;
};

// The peer's log lines of the two protocols.
std::string ConnectLine(const std::string& topic);
std::string DisconnectLine(const std::string& topic);
std::string ExecuteLine(const std::string& command, std::size_t block = 60);
std::string RequestLine(const std::string& topic, const std::string& item);
std::string PokeLine(const std::string& item, const std::string& text);
// The shared-block queries of the settings dialog, with the block's handle written as #.
std::string BlockQueryLine(const std::string& command);
std::vector<std::string> WithoutBlockHandles(std::vector<std::string> log);

}  // namespace lampstep::testing
