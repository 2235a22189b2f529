#pragma once
// lampstep-passage's side of the DDE conversations: the Parsons Technology protocol on the
// topic "Verses", answered from the SWORD library. Its version and translation list go into the
// client's shared block; Translation chooses a module; GoTo reads the passage and hands it to
// the outlet (the passage window, or Xiphos); Activate brings the outlet forward. Each
// conversation keeps its own translation.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/dde/DdeServer.h"
#include "tools/lampstep-passage/PassageText.h"
#include "tools/lampstep-passage/SwordBible.h"
#include "tools/lampstep-passage/TranslationCatalog.h"

namespace lampstep {

inline constexpr const char* kPassageService = "lampstep-passage";

// Where passages are shown.
class PassageOutlet {
public:
    virtual ~PassageOutlet() = default;
    virtual void Show(const ShownPassage& shown) = 0;
    virtual void Activate() = 0;
};

class PassageServer : public DdeServiceHandler {
public:
    // The bible, its catalogue and the outlet must outlive the server. `savedChoice` gives the
    // translation the user's settings name, asked each time the list is written.
    PassageServer(const SwordBible& bible, const TranslationCatalog& catalog, PassageOutlet& outlet,
                  std::string version, std::function<std::string()> savedChoice = {});

    bool AcceptTopic(const std::string& topic) override;
    DdeAnswer Request(const DdeConversationInfo& conversation, const std::string& item, unsigned format,
                      std::string& data) override;
    DdeAnswer Poke(const DdeConversationInfo& conversation, const std::string& item, unsigned format,
                   const std::string& data) override;
    DdeAnswer Execute(const DdeConversationInfo& conversation, const std::string& command) override;
    void Disconnected(const DdeConversationInfo& conversation) override;

private:
    DdeAnswer Refuse(const std::string& command, const std::string& why) const;
    DdeAnswer GoTo(std::uint32_t conversation, const std::string& command, const std::string& reference);
    std::string ListText() const;

    const SwordBible& bible_;
    const TranslationCatalog& catalog_;
    PassageOutlet& outlet_;
    std::string version_;
    std::function<std::string()> savedChoice_;
    // Each open conversation's last Translation; the catalogue's default before one.
    std::map<std::uint32_t, const OfferedTranslation*> chosen_;
    // Every translation a client chose while the server ran, for the list.
    std::set<const OfferedTranslation*> everChosen_;
};

}  // namespace lampstep
