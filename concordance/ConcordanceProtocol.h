#pragma once
// The two concordance protocols as they go over the wire: which one a server name selects, the
// topics, items and execute commands, the fixed command blocks and the time-outs. Plain code:
// the links, the settings dialog, the test peer and the fuzzers share it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lampstep {

// A server named "Logos", in any case, speaks the Logos protocol; every other name the Parsons
// Technology protocol.
bool IsLogosServer(std::string_view serverName);

inline constexpr const char* kTopicSystem = "System";    // Logos: the program's version
inline constexpr const char* kTopicData = "Data";        // Logos: the translations
inline constexpr const char* kTopicPassage = "Passage";  // Logos: translation and passage shown
inline constexpr const char* kTopicVerses = "Verses";    // Parsons Technology: everything

inline constexpr const char* kItemVersion = "Version";
inline constexpr const char* kItemNumVersions = "NumVersions";
inline constexpr const char* kItemCurVer = "CurVer";
inline constexpr const char* kItemCurRef = "CurRef";
// "VerAbr0", "VerAbr1", ...: the Logos translation abbreviations.
std::string VersionAbbreviationItem(int index);

// Execute commands travel as fixed blocks: the command, its NUL, zeros to the block's end.
inline constexpr std::size_t kQueryBlockSize = 40;  // the shared-block queries
inline constexpr std::size_t kLinkBlockSize = 60;   // Translation, GoTo, Activate
// The shared global block a Parsons Technology server writes its answer into.
inline constexpr std::uint32_t kSharedBlockSize = 100;

// The block for `command`: `size` bytes, zero-filled, the command cut to size - 1 bytes.
std::vector<char> ExecuteBlock(std::string_view command, std::size_t size);

std::string TranslationCommand(std::string_view translation);  // [Translation("NIV")]
std::string GoToCommand(std::string_view reference);            // [GoTo("Genesis 1-3")]
inline constexpr const char* kActivateCommand = "[Activate]";
// "[LoadProgVersion(%u)]" and "[LoadTranslations(%u)]" with the shared block's handle.
std::string ProgramVersionCommand(std::uint32_t block);
std::string TranslationsCommand(std::uint32_t block);

// Time-outs of the transactions, in milliseconds.
inline constexpr std::uint32_t kQueryTimeoutMs = 5000;        // version and translation queries
inline constexpr std::uint32_t kPokeTimeoutMs = 4000;         // Logos CurVer and CurRef
inline constexpr std::uint32_t kTranslationTimeoutMs = 2000;  // Parsons Translation
inline constexpr std::uint32_t kGoToTimeoutMs = 5000;         // Parsons GoTo and Activate

// The time-out a transaction is sent with: the catalogue's, or the ceiling when that is lower.
std::uint32_t TransactionTimeout(std::uint32_t catalogueMs);
// Lowers every time-out to `ms` (0: the catalogue's own); tests keep a silent server cheap.
void SetTransactionTimeoutCeiling(std::uint32_t ms);

}  // namespace lampstep
