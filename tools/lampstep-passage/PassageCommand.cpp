/*
 * Turns a client's execute block into a PassageCommand. It keeps the text up to the first NUL,
 * requires it to be wrapped in square brackets, and matches the name before any '(' against
 * kCommands in any letter case. It then checks the argument by kind: Activate takes none, the two
 * Load queries take a decimal handle, and Translation and GoTo take a double-quoted text. Every
 * refusal returns an Error whose message says why.
 */
#include "tools/lampstep-passage/PassageCommand.h"

#include <array>

#include "platform/text/Windows1252Case.h"

namespace lampstep {
namespace {

struct CommandName {
    std::string_view name;
    PassageCommandKind kind;
};

constexpr std::array<CommandName, 5> kCommands{{
    {"LoadProgVersion", PassageCommandKind::LoadProgVersion},
    {"LoadTranslations", PassageCommandKind::LoadTranslations},
    {"Translation", PassageCommandKind::Translation},
    {"GoTo", PassageCommandKind::GoTo},
    {"Activate", PassageCommandKind::Activate},
}};

// Only C0 controls and DEL count, so bytes 0x80 to 0x9F, which are letters and marks in
// Windows-1252, pass.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The 10-digit cap keeps the sum far below the uint64 limit. The range test then refuses zero and
// anything above 32 bits, so "4294967295" passes and "4294967296" is refused.
Result<std::uint32_t> Handle(std::string_view digits) {
    if (digits.empty() || digits.size() > 10) return Error("the block's handle is not a number");
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return Error("the block's handle is not a number");
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value == 0 || value > 0xFFFFFFFFu) return Error("the block's handle is out of range");
    return static_cast<std::uint32_t>(value);
}

// The length limit counts only the text between the quotes, so up to 257 bytes arrive with them.
// An empty pair "" passes the first test and is refused as empty. Quotes cannot be escaped, so any
// quote inside refuses the argument.
Result<std::string> Quoted(std::string_view argument) {
    if (argument.size() < 2 || argument.front() != '"' || argument.back() != '"') {
        return Error("the argument is not in double quotes");
    }
    const std::string_view text = argument.substr(1, argument.size() - 2);
    if (text.empty()) return Error("the argument is empty");
    if (text.size() > kCommandArgumentMax) return Error("the argument is too long");
    for (const char c : text) {
        if (c == '"') return Error("the argument holds a double quote");
        if (IsControl(static_cast<unsigned char>(c))) return Error("the argument holds a control character");
    }
    return std::string(text);
}

}  // namespace

Result<PassageCommand> ParsePassageCommand(std::string_view block) {
    // The command ends at its NUL; whatever follows is the block's padding.
    const std::size_t nul = block.find('\0');
    if (nul == std::string_view::npos) return Error("the block has no NUL");
    const std::string_view text = block.substr(0, nul);
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') {
        return Error("not a bracketed command");
    }
    const std::string_view inner = text.substr(1, text.size() - 2);
    const std::size_t open = inner.find('(');
    // Without a '(' the name is the whole inner text, e.g. "[Activate]" gives "Activate".
    const std::string_view name = inner.substr(0, open);

    PassageCommand command;
    bool known = false;
    for (const CommandName& c : kCommands) {
        if (Windows1252EqualNoCase(name, c.name)) {
            command.kind = c.kind;
            known = true;
        }
    }
    if (!known) return Error("unknown command");

    if (command.kind == PassageCommandKind::Activate) {
        // Even empty parentheses, "[Activate()]", are refused.
        if (open != std::string_view::npos) return Error("Activate takes no argument");
        return command;
    }
    if (open == std::string_view::npos || inner.back() != ')') return Error("the argument is missing");
    // The argument lies between the first '(' and the last ')': for [GoTo("John 3")] the inner
    // text is GoTo("John 3"), open is 4, and the argument is "John 3" with its quotes.
    const std::string_view argument = inner.substr(open + 1, inner.size() - open - 2);
    if (command.kind == PassageCommandKind::LoadProgVersion ||
        command.kind == PassageCommandKind::LoadTranslations) {
        // The handle is plain decimal digits, without quotes.
        Result<std::uint32_t> handle = Handle(argument);
        if (!handle) return handle.Error();
        command.block = *handle;
        return command;
    }
    Result<std::string> quoted = Quoted(argument);
    if (!quoted) return quoted.Error();
    command.argument = std::move(*quoted);
    return command;
}

}  // namespace lampstep
