#pragma once
// The execute commands lampstep-passage answers, read out of the block a client sends: the
// command text up to its NUL, one bracketed command, its name in any letter case, and its
// argument, a quoted text or a shared block's handle. Anything else is refused. No Qt, no SWORD.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace lampstep {

enum class PassageCommandKind {
    LoadProgVersion,   // [LoadProgVersion(handle)]: the version into the shared block
    LoadTranslations,  // [LoadTranslations(handle)]: the translation list into the shared block
    Translation,       // [Translation("KJV")]
    GoTo,              // [GoTo("Genesis 1-3")]
    Activate,          // [Activate]
};

struct PassageCommand {
    PassageCommandKind kind = PassageCommandKind::Activate;
    std::uint32_t block = 0;  // the shared block's handle, for the two queries
    std::string argument;     // the quoted text as sent (Windows-1252), for Translation and GoTo
};

// A quoted argument longer than this is refused; what clients send is far shorter.
inline constexpr std::size_t kCommandArgumentMax = 255;

// The command in `block`, or why it is refused: no NUL in the block, an unknown command, a
// missing or malformed argument, an empty or overlong one, a control character or a quote
// inside it, or anything after the closing bracket.
Result<PassageCommand> ParsePassageCommand(std::string_view block);

}  // namespace lampstep
