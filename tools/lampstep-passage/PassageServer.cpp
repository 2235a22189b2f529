#include "tools/lampstep-passage/PassageServer.h"

#include <cstdio>

#include "concordance/ConcordanceProtocol.h"
#include "platform/dde/GlobalMemory.h"
#include "platform/text/Windows1252Case.h"
#include "tools/lampstep-passage/PassageCommand.h"

namespace lampstep {
namespace {

bool IsVerses(const std::string& topic) { return Windows1252EqualNoCase(topic, kTopicVerses); }

DdeAnswer Done(bool ok) { return ok ? DdeAnswer::Acknowledged : DdeAnswer::Refused; }

}  // namespace

PassageServer::PassageServer(const SwordBible& bible, const TranslationCatalog& catalog,
                             PassageOutlet& outlet, std::string version)
    : bible_(bible), catalog_(catalog), outlet_(outlet), version_(std::move(version)) {}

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
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    std::fprintf(stderr, "lampstep-passage: refused %s: %s\n", shown.c_str(), why.c_str());
    return DdeAnswer::Refused;
}

DdeAnswer PassageServer::Execute(const DdeConversationInfo&, const std::string& block) {
    const std::string text = block.substr(0, block.find('\0'));
    const Result<PassageCommand> command = ParsePassageCommand(block);
    if (!command) return Refuse("\"" + text + "\"", command.Error().Message());
    switch (command->kind) {
        case PassageCommandKind::LoadProgVersion:
            return Done(WriteSharedBlock(command->block, version_));
        case PassageCommandKind::LoadTranslations:
            return Done(WriteSharedBlock(command->block, catalog_.ListText()));
        case PassageCommandKind::Translation:
            if (const OfferedTranslation* translation = catalog_.Find(command->argument)) {
                chosen_ = translation;
                return DdeAnswer::Acknowledged;
            }
            return Refuse(text, "no Bible module " + command->argument + " is installed");
        case PassageCommandKind::GoTo:
            return GoTo(text, command->argument);
        case PassageCommandKind::Activate:
            outlet_.Activate();
            return DdeAnswer::Acknowledged;
    }
    return DdeAnswer::Refused;
}

DdeAnswer PassageServer::GoTo(const std::string& command, const std::string& reference) {
    const OfferedTranslation* translation = chosen_ ? chosen_ : catalog_.Default();
    if (!translation) return Refuse(command, "no Bible module is installed");
    Result<std::string> parsable = ReferenceForParsing(reference);
    if (!parsable) return Refuse(command, parsable.Error().Message());
    Result<Passage> passage = bible_.Read(translation->module.name, *parsable);
    if (!passage) return Refuse(command, passage.Error().Message());
    outlet_.Show(ShownPassage{*parsable, *translation, std::move(*passage)});
    return DdeAnswer::Acknowledged;
}

}  // namespace lampstep
