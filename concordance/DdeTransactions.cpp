/*
 * Wraps the four DDEML client transactions the concordance link uses: request, poke, execute, and
 * a query answered in a shared block. Request and poke build their item's string handle through
 * ItemHandle, which frees it when the function returns. Every transaction passes its time-out
 * through TransactionTimeout. QuerySharedBlock is built on ExecuteCommand: it allocates a
 * shareable block, puts the block's handle into the command text and reads the block only after
 * the server acknowledged.
 */
#include "concordance/DdeTransactions.h"

#include <algorithm>
#include <vector>

#include "concordance/ConcordanceProtocol.h"
#include "concordance/ConcordanceReplies.h"
#include "platform/dde/GlobalMemory.h"

namespace lampstep {

namespace {

// A string handle for one transaction's item, freed when the transaction is done.
class ItemHandle {
public:
    // The item name is made a string handle in the Windows ANSI code page, so item names are
    // Windows-1252.
    ItemHandle(DWORD instance, std::string_view item)
        : instance_(instance), handle_(DdeCreateStringHandle(instance, item, CP_WINANSI)) {}
    ~ItemHandle() { DdeFreeStringHandle(instance_, handle_); }
    // Copying is deleted because each copy's destructor would free the same handle again.
    ItemHandle(const ItemHandle&) = delete;
    ItemHandle& operator=(const ItemHandle&) = delete;
    HSZ Get() const { return handle_; }

private:
    DWORD instance_;
    HSZ handle_;
};

}  // namespace

std::optional<std::string> RequestText(DWORD instance, HCONV conversation, std::string_view item,
                                       std::size_t maxChars, std::uint32_t timeoutMs) {
    const ItemHandle name(instance, item);
    // A synchronous request: the result is the data handle of the reply, or 0 when the server
    // refused or the time-out passed.
    const HDDEDATA data = DdeClientTransaction(nullptr, 0, conversation, name.Get(), CF_TEXT, XTYP_REQUEST,
                                               TransactionTimeout(timeoutMs), nullptr);
    if (data == 0) return std::nullopt;
    // DdeGetData copies no more than the buffer holds, so a reply longer than maxChars is cut
    // there; with maxChars 10 and a 25-byte reply, 10 bytes come back.
    std::vector<char> buffer(maxChars);
    const DWORD copied = DdeGetData(data, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    // The client owns the data handle a synchronous request returns, so it is freed as soon as its
    // bytes are copied.
    DdeFreeDataHandle(data);
    return ReplyText(buffer.data(), std::min<std::size_t>(copied, buffer.size()), maxChars);
}

bool PokeText(DWORD instance, HCONV conversation, std::string_view item, std::string_view text,
              std::uint32_t timeoutMs) {
    const ItemHandle name(instance, item);
    // The NUL is part of the poked bytes, so "NIV" is sent as 4 bytes.
    const std::string data = std::string(text) + '\0';
    return DdeClientTransaction(data.data(), static_cast<DWORD>(data.size()), conversation, name.Get(), CF_TEXT,
                                XTYP_POKE, TransactionTimeout(timeoutMs), nullptr) != 0;
}

bool ExecuteCommand(HCONV conversation, std::string_view command, std::size_t blockSize,
                    std::uint32_t timeoutMs) {
    const std::vector<char> block = ExecuteBlock(command, blockSize);
    // Execute transactions carry no item, hence the 0 string handle.
    return DdeClientTransaction(block.data(), static_cast<DWORD>(block.size()), conversation, 0, CF_TEXT,
                                XTYP_EXECUTE, TransactionTimeout(timeoutMs), nullptr) != 0;
}

SharedBlockReply QuerySharedBlock(HCONV conversation, std::string (*makeCommand)(std::uint32_t),
                                  std::uint32_t timeoutMs) {
    // Zero-filled, so anything the server leaves unwritten reads as the end of the text;
    // DDE-shareable, so the server can write into it.
    const HGLOBAL block = GlobalAlloc(GMEM_DDESHARE | GMEM_ZEROINIT, kSharedBlockSize);
    if (block == 0) return {SharedBlockReply::NoMemory, {}};
    // Stays NotAnswered with empty text when the execute is refused or the block cannot be locked.
    SharedBlockReply reply;
    if (ExecuteCommand(conversation, makeCommand(block), kQueryBlockSize, timeoutMs)) {
        // Whatever the server wrote, only the block's own bytes are read.
        if (const void* memory = GlobalLock(block)) {
            // GlobalSize can be more than was asked for; ReplyText still stops at kSharedTextMax.
            reply = {SharedBlockReply::Answered, ReplyText(memory, GlobalSize(block), kSharedTextMax)};
            GlobalUnlock(block);
        }
    }
    // Reached on every path after a successful allocation, answered or not.
    GlobalFree(block);
    return reply;
}

}  // namespace lampstep
