/*
 * Builds the wire pieces the header declares: bracketed execute commands, the zero-padded blocks
 * that carry them, and the Logos item names. A file-wide ceiling, 0 until
 * SetTransactionTimeoutCeiling sets it, caps each transaction's time-out.
 */
#include "concordance/ConcordanceProtocol.h"

#include <algorithm>

#include "platform/text/Windows1252Case.h"

namespace lampstep {

namespace {

std::uint32_t g_timeoutCeiling = 0;

}  // namespace

bool IsLogosServer(std::string_view serverName) { return Windows1252EqualNoCase(serverName, "Logos"); }

std::string VersionAbbreviationItem(int index) { return "VerAbr" + std::to_string(index); }

std::vector<char> ExecuteBlock(std::string_view command, std::size_t size) {
    std::vector<char> block(size, '\0');
    // Copying at most size - 1 bytes always leaves a NUL at the end, and the size check keeps size
    // - 1 from wrapping when size is 0. For example, "[Activate]" in a 60-byte block gives 10
    // bytes followed by 50 zeros.
    if (size > 0) std::copy_n(command.begin(), std::min(command.size(), size - 1), block.begin());
    return block;
}

std::string TranslationCommand(std::string_view translation) {
    return "[Translation(\"" + std::string(translation) + "\")]";
}

std::string GoToCommand(std::string_view reference) { return "[GoTo(\"" + std::string(reference) + "\")]"; }

std::string ProgramVersionCommand(std::uint32_t block) {
    return "[LoadProgVersion(" + std::to_string(block) + ")]";
}

std::string TranslationsCommand(std::uint32_t block) {
    return "[LoadTranslations(" + std::to_string(block) + ")]";
}

std::uint32_t TransactionTimeout(std::uint32_t catalogueMs) {
    // A ceiling of 100 turns 5000 into 100, while a ceiling of 9000 leaves 2000 as it is.
    return g_timeoutCeiling == 0 ? catalogueMs : std::min(catalogueMs, g_timeoutCeiling);
}

void SetTransactionTimeoutCeiling(std::uint32_t ms) { g_timeoutCeiling = ms; }

}  // namespace lampstep
