#pragma once
// The Links commands: one Scripture reference of the day, cut from its package entry, sent to
// the configured concordance program in the configured translation over one conversation of
// the reading window's slot, which is closed again before the command returns.
#include "concordance/DdeConversationSlot.h"
#include "concordance/LinkReference.h"
#include "engine/DayCollection.h"
#include "platform/MessageBoxStyle.h"
#include "engine/Settings.h"

namespace lampstep {

// Runs one Links command. Every outcome but success ends in one box through `box`, which the
// caller has owned by the reading window.
void SendScriptureLink(LinkKind kind, const Settings& settings, const DayCollection& collection,
                       DWORD instance, DdeConversationSlot& slot, const MessageBoxFn& box);

}  // namespace lampstep
