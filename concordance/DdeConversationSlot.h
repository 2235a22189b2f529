#pragma once
// The reading window's one DDE conversation with the concordance program, and the DDE
// callback that reports what the server does to it. Kept apart from the window class so that
// the links, the settings dialog and the tests share exactly this logic.
#include <string>

#include "platform/MessageBoxStyle.h"
#include "platform/dde/Ddeml.h"

namespace lampstep {

struct DdeConversationSlot {
    HCONV HConv = 0;     // 0: no conversation
    HSZ HszService = 0;  // valid while HConv is not 0 (and after the server ended it)
    HSZ HszTopic = 0;
};

// The DDEML flags the program starts its instance with: a client that refuses advises and pokes.
inline constexpr DWORD kConcordanceDdeFlags = APPCMD_CLIENTONLY | CBF_FAIL_ADVISES | CBF_FAIL_POKES;

// Opens a conversation with `service` on `topic` into the slot (Windows-1252 names). When no
// server answers, starts the program named `service` and tries once more. false: slot empty.
bool ConnectServer(DWORD instance, DdeConversationSlot& slot, const std::string& service,
                   const std::string& topic);

// Closes the slot's conversation; nothing at all on an empty slot.
void DisconnectServer(DWORD instance, DdeConversationSlot& slot);

// The DDE callback of the application: the server ended a conversation, or DDE failed.
// Boxes go through `box`, which the caller has owned by the reading window.
HDDEDATA DdeCallBack(UINT type, UINT format, HCONV conversation, HSZ string1, HSZ string2,
                     HDDEDATA data, DWORD data1, DWORD data2, const MessageBoxFn& box,
                     DdeConversationSlot& slot);

}  // namespace lampstep
