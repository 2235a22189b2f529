/*
 * Serves DDE conversations on the "Verses" topic, matched in any letter case, and refuses every
 * request and poke. Each execute block goes through ParsePassageCommand. The two queries write the
 * version or the translation list into the client's shared block. Translation records the module
 * for that conversation in chosen_ and for the whole run in everChosen_. GoTo picks the
 * conversation's module, makes the reference readable, reads it through SwordBible and hands the
 * result to the outlet. Disconnected forgets only the per-conversation choice, so the list keeps
 * every translation ever chosen.
 */
#include "tools/lampstep-passage/PassageServer.h"

#include <cstdio>
#include <vector>

#include "concordance/ConcordanceProtocol.h"
#include "platform/dde/GlobalMemory.h"
#include "platform/text/Windows1252Case.h"
#include "tools/lampstep-passage/PassageCommand.h"

namespace lampstep {
namespace {

bool IsVerses(const std::string& topic) { return Windows1252EqualNoCase(topic, kTopicVerses); }

}  // namespace

PassageServer::PassageServer(const SwordBible& bible, const TranslationCatalog& catalog,
                             PassageOutlet& outlet, std::string version, std::function<std::string()> savedChoice)
    : bible_(bible),
      catalog_(catalog),
      outlet_(outlet),
      version_(std::move(version)),
      savedChoice_(std::move(savedChoice)) {}

bool PassageServer::AcceptTopic(const std::string& topic) { return IsVerses(topic); }

// The protocol has no requests or pokes.
DdeAnswer PassageServer::Request(const DdeConversationInfo&, const std::string&, unsigned, std::string&) {
    return DdeAnswer::Refused;
}

DdeAnswer PassageServer::Poke(const DdeConversationInfo&, const std::string&, unsigned, const std::string&) {
    return DdeAnswer::Refused;
}

DdeAnswer PassageServer::Refuse(const std::string& command, const std::string& why) const {
    // Users see only "Unable to ..." in Lampstep; the reason goes to the journal, on one line.
    std::string shown = command.substr(0, 80);
    // Cutting to 80 bytes and masking control bytes keeps each refusal on a single, short journal
    // line.
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    std::fprintf(stderr, "lampstep-passage: refused %s: %s\n", shown.c_str(), why.c_str());
    return DdeAnswer::Refused;
}

void PassageServer::Disconnected(const DdeConversationInfo& conversation) { chosen_.erase(conversation.id); }

// The saved choice comes first when a callback was given. The set of pointers follows in address
// order, not in the order clients chose them.
std::string PassageServer::ListText() const {
    std::vector<std::string> kept;
    if (savedChoice_) kept.push_back(savedChoice_());
    for (const OfferedTranslation* t : everChosen_) kept.push_back(t->abbreviation);
    return catalog_.ListText(kept);
}

DdeAnswer PassageServer::Execute(const DdeConversationInfo& conversation, const std::string& block) {
    // Messages use the command text up to its NUL, or the whole block when there is none. The
    // parser still gets the full block, because it refuses one without a NUL.
    const std::string text = block.substr(0, block.find('\0'));
    const Result<PassageCommand> command = ParsePassageCommand(block);
    if (!command) return Refuse("\"" + text + "\"", command.Error().Message());
    // The block named must be the asking client's own, of the protocol's size.
    auto write = [&](const std::string& answer) {
        if (WriteSharedBlock(command->block, answer, static_cast<pid_t>(conversation.clientPid), kSharedBlockSize)) {
            return DdeAnswer::Acknowledged;
        }
        return Refuse(text, "the block is not the client's own of " + std::to_string(kSharedBlockSize) + " bytes");
    };
    switch (command->kind) {
        case PassageCommandKind::LoadProgVersion:
            return write(version_);
        case PassageCommandKind::LoadTranslations:
            return write(ListText());
        case PassageCommandKind::Translation:
            if (const OfferedTranslation* translation = catalog_.Find(command->argument)) {
                // A later Translation on the same conversation replaces the earlier choice.
                chosen_[conversation.id] = translation;
                everChosen_.insert(translation);
                return DdeAnswer::Acknowledged;
            }
            return Refuse(text, "no Bible module " + command->argument + " is installed");
        case PassageCommandKind::GoTo:
            return GoTo(conversation.id, text, command->argument);
        case PassageCommandKind::Activate:
            outlet_.Activate();
            return DdeAnswer::Acknowledged;
    }
    // Reached only for a kind value outside the enum, since each listed case returns.
    return DdeAnswer::Refused;
}

DdeAnswer PassageServer::GoTo(std::uint32_t conversation, const std::string& command, const std::string& reference) {
    const auto chosen = chosen_.find(conversation);
    // A conversation that never sent Translation uses the catalogue's default, and none is
    // installed when that is null.
    const OfferedTranslation* translation = chosen != chosen_.end() ? chosen->second : catalog_.Default();
    if (!translation) return Refuse(command, "no Bible module is installed");
    Result<std::string> parsable = ReferenceForParsing(reference);
    if (!parsable) return Refuse(command, parsable.Error().Message());
    Result<Passage> passage = bible_.Read(translation->module.name, *parsable);
    if (!passage) return Refuse(command, passage.Error().Message());
    // The title carries the trimmed UTF-8 reference, e.g. " John 3:16" becomes "John 3:16".
    // ShownPassage holds its own copy of the translation.
    outlet_.Show(ShownPassage{*parsable, *translation, std::move(*passage)});
    return DdeAnswer::Acknowledged;
}

}  // namespace lampstep
