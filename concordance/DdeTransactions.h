#pragma once
// The transactions the concordance link sends on a conversation, each in its fixed form:
// requests copied out to the buffer they are kept in, pokes of a text and its NUL, execute
// commands in their zero-filled blocks, and the Parsons Technology queries that the server
// answers in a shared memory block. Time-outs pass through TransactionTimeout.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dde/Ddeml.h"

namespace lampstep {

// The item's text, up to its NUL and at most `maxChars`; nothing when no data came back.
std::optional<std::string> RequestText(DWORD instance, HCONV conversation, std::string_view item,
                                       std::size_t maxChars, std::uint32_t timeoutMs);

// Pokes `text` and its NUL to the item; true when the server acknowledged.
bool PokeText(DWORD instance, HCONV conversation, std::string_view item, std::string_view text,
              std::uint32_t timeoutMs);

// Sends `command` in a zero-filled block of `blockSize` bytes; true when acknowledged.
bool ExecuteCommand(HCONV conversation, std::string_view command, std::size_t blockSize,
                    std::uint32_t timeoutMs);

struct SharedBlockReply {
    enum Outcome { Answered, NoMemory, NotAnswered } outcome = NotAnswered;
    std::string text;  // when Answered: the block's text, at most kSharedTextMax
};

// Allocates the 100-byte shared block, sends makeCommand(handle) in a 40-byte block and, when
// the server acknowledged, copies out the text it wrote. The block is freed on every path.
SharedBlockReply QuerySharedBlock(HCONV conversation, std::string (*makeCommand)(std::uint32_t),
                                  std::uint32_t timeoutMs);

}  // namespace lampstep
