#pragma once
// A concordance program for tests and for trying the links by hand: it serves the Logos or the
// Parsons Technology protocol over the DDE transport, answers from its options, and can log
// every transaction, refuse, fall silent or end conversations.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Result.h"
#include "platform/dde/DdeServer.h"

namespace lampstep {

enum class PeerProtocol { Logos, Parsons };

struct PeerOptions {
    std::string service;
    PeerProtocol protocol = PeerProtocol::Parsons;
    std::optional<std::string> version;  // the protocol's own default when not given
    std::vector<std::string> translations{"KJV", "NIV", "NASB"};
    std::optional<std::string> translationText;  // Parsons: the list as written; default joined by blanks
    std::optional<std::string> numVersions;      // Logos: the NumVersions text; default the count
    bool rejectTranslation = false;
    bool rejectGoto = false;
    bool silent = false;
    // Items (Logos) or command names (Parsons, such as GoTo) refused or left unanswered.
    std::vector<std::string> refused;
    std::vector<std::string> unanswered;
    int endAfter = 0;  // 0: never end a conversation
    std::string logFile;
};

// The options of a command line (without the program name), or what is wrong with it.
Result<PeerOptions> ParsePeerOptions(const std::vector<std::string>& args);
extern const char* const kPeerUsage;

class ConcordancePeer : public DdeServiceHandler {
public:
    // `endConversation` is asked to end a conversation after the current answer has gone.
    ConcordancePeer(PeerOptions options, std::function<void(std::uint32_t)> endConversation);

    bool AcceptTopic(const std::string& topic) override;
    DdeAnswer Request(const DdeConversationInfo& conversation, const std::string& item,
                      unsigned format, std::string& data) override;
    DdeAnswer Poke(const DdeConversationInfo& conversation, const std::string& item, unsigned format,
                   const std::string& data) override;
    DdeAnswer Execute(const DdeConversationInfo& conversation, const std::string& command) override;
    void Disconnected(const DdeConversationInfo& conversation) override;

private:
    DdeAnswer Finish(const DdeConversationInfo& conversation, DdeAnswer answer);
    // What the options say about a transaction on `name` before it is carried out, if anything.
    std::optional<DdeAnswer> Overridden(const std::string& name) const;
    DdeAnswer ParsonsCommand(const DdeConversationInfo& conversation, const std::string& command);
    bool HasTranslation(const std::string& name) const;
    std::string Version() const;
    void Log(const std::string& kind, const std::string& topic, const std::string& item,
             const std::string& data);

    PeerOptions options_;
    std::function<void(std::uint32_t)> endConversation_;
    std::map<std::uint32_t, int> transactions_;
};

}  // namespace lampstep
