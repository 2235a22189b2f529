// lampstep-passage's reading of a command block, then what it does with a GoTo's reference:
// its own reading, SWORD's verse-list parser on a Bible module of the machine's library (the KJV
// that scripts/deps installs, or the first Bible found), and the Xiphos address built from it.
// Whatever a client sends.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Codepage.h"
#include "fuzz/FuzzFile.h"
#include "tools/lampstep-passage/PassageCommand.h"
#include "tools/lampstep-passage/PassageReference.h"
#include "tools/lampstep-passage/SwordBible.h"
#include "tools/lampstep-passage/TranslationCatalog.h"

using namespace lampstep;

namespace {

const SwordBible* bible = nullptr;
std::string module;  // empty: no Bible module, SWORD is left out

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const SwordBible library;
    bible = &library;
    const TranslationCatalog catalog(library.Modules());
    if (const OfferedTranslation* t = catalog.Default()) module = t->module.name;
    else std::fprintf(stderr, "fuzz_passage_command: no SWORD Bible module; SWORD's parser is not reached\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view block(reinterpret_cast<const char*>(data), size);
    const Result<PassageCommand> command = ParsePassageCommand(block);
    if (!command) return 0;
    // Nothing past the block's NUL is ever read into a command.
    const std::size_t nul = block.find('\0');
    fuzz::Require(nul != std::string_view::npos);
    fuzz::Require(command->argument.size() <= kCommandArgumentMax);
    fuzz::Require(block.substr(0, nul).find(command->argument) != std::string_view::npos);
    for (const char c : command->argument) {
        fuzz::Require(c != '"' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    }
    const bool quoted = command->kind == PassageCommandKind::GoTo || command->kind == PassageCommandKind::Translation;
    fuzz::Require(quoted == !command->argument.empty());
    const bool queried = command->kind == PassageCommandKind::LoadProgVersion ||
                         command->kind == PassageCommandKind::LoadTranslations;
    fuzz::Require(queried == (command->block != 0));

    const Result<std::string> reference = ReferenceForParsing(command->argument);
    if (!reference) return 0;
    // Valid UTF-8 with no blanks around it, and no en dash left.
    fuzz::Require(!reference->empty() && reference->front() != ' ' && reference->back() != ' ');
    for (std::size_t pos = 0; pos < reference->size();) fuzz::Require(DecodeUtf8(*reference, pos).has_value());
    fuzz::Require(reference->find("\xE2\x80\x93") == std::string::npos);

    const Result<std::size_t> pieces = ReferencePieces(*reference);
    if (pieces) fuzz::Require(*pieces >= 1 && *pieces <= reference->size());
    if (!module.empty()) {
        // What SWORD takes is taken whole: as many ranges as the reference has pieces.
        const Result<std::size_t> ranges = bible->Ranges(module, *reference);
        if (ranges) fuzz::Require(pieces && *ranges == *pieces);
    }

    const std::string address = XiphosAddress(command->argument, VersePlace{*reference, 1, 1});
    fuzz::Require(address.rfind("sword://", 0) == 0);
    // The module part never reaches past its own slash.
    fuzz::Require(address.find('/', 8) != std::string::npos);
    fuzz::Require(address.substr(8, address.find('/', 8) - 8).find_first_of(" ?#:") == std::string::npos);
    return 0;
}
