// concordance-peer: see kPeerUsage.
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/dde/DdeServer.h"
#include "tools/concordance-peer/ConcordancePeer.h"

int main(int argc, char** argv) {
    using namespace lampstep;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(kPeerUsage, stdout);
            return 0;
        }
    }
    PeerOptions options;
    if (const auto error = ParsePeerOptions(args, options)) {
        std::fprintf(stderr, "concordance-peer: %s\n%s", error->c_str(), kPeerUsage);
        return 2;
    }
    QCoreApplication app(argc, argv);
    DdeServer* serverRef = nullptr;
    ConcordancePeer peer(options, [&serverRef](std::uint32_t id) {
        // After the answer to the current call has gone out.
        QTimer::singleShot(0, [&serverRef, id] {
            if (serverRef) serverRef->EndConversation(id);
        });
    });
    DdeServer server(options.service, peer);
    serverRef = &server;
    if (!server.Start()) {
        std::fprintf(stderr, "concordance-peer: %s\n", server.Error().c_str());
        return 1;
    }
    std::printf("concordance-peer: serving %s as %s (%s protocol)\n", options.service.c_str(),
                server.BusName().c_str(), options.protocol == PeerProtocol::Logos ? "Logos" : "Parsons");
    std::fflush(stdout);
    return app.exec();
}
