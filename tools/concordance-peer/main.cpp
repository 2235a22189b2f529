// concordance-peer: see kPeerUsage.
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/dde/DdeServer.h"
#include "platform/text/Windows1252.h"
#include "tools/concordance-peer/ConcordancePeer.h"

int main(int argc, char** argv) {
    using namespace lampstep;
    // Names and texts are Windows-1252 inside, as in the program; the command line is not.
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        // Arguments come in the local 8-bit encoding and are converted to Windows-1252; a
        // character it lacks ends the run with 2.
        const std::optional<std::string> arg = ToWindows1252(QString::fromLocal8Bit(argv[i]));
        if (!arg) {
            std::fprintf(stderr, "concordance-peer: %s has characters outside Windows-1252\n", argv[i]);
            return 2;
        }
        args.push_back(*arg);
    }
    for (const std::string& arg : args) {
        // --help or -h anywhere wins, even next to options that would not parse.
        if (arg == "--help" || arg == "-h") {
            std::fputs(kPeerUsage, stdout);
            return 0;
        }
    }
    const Result<PeerOptions> parsed = ParsePeerOptions(args);
    if (!parsed) {
        std::fprintf(stderr, "concordance-peer: %s\n%s", parsed.Error().Message().c_str(), kPeerUsage);
        return 2;
    }
    const PeerOptions& options = *parsed;
    QCoreApplication app(argc, argv);
    // Null until the server exists; the callback holds a reference to this variable and reads it
    // only when the timer fires.
    DdeServer* serverRef = nullptr;
    ConcordancePeer peer(options, [&serverRef](std::uint32_t id) {
        // After the answer to the current call has gone out.
        QTimer::singleShot(0, [&serverRef, id] {
            if (serverRef) serverRef->EndConversation(id);
        });
    });
    DdeServer server(options.service, peer);
    serverRef = &server;
    if (const Result<void> started = server.Start(); !started) {
        std::fprintf(stderr, "concordance-peer: %s\n", started.Error().Message().c_str());
        return 1;
    }
    std::printf("concordance-peer: serving %s as %s (%s protocol)\n", options.service.c_str(),
                server.BusName().c_str(), options.protocol == PeerProtocol::Logos ? "Logos" : "Parsons");
    // Flushed at once, so a test that reads the pipe sees the ready line before the event loop
    // starts.
    std::fflush(stdout);
    return app.exec();
}
