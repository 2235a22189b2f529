/*
 * Runs one Links command from the settings check to its last box. SendScriptureLink checks that a
 * server and translation are set, finds the entry with FindLinkEntry and cuts the reference with
 * CutReference, and only then touches DDE. The server's name picks the route: the Logos sender
 * pokes the translation and then the reference on the passage topic, the other sender executes a
 * translation command, a go-to command and an activate command on the verses topic. Each sender
 * opens the slot's conversation through ConnectServer and, once connected, closes it through
 * DisconnectServer on every path before returning.
 */
#include "concordance/ScriptureLinks.h"

#include <string>

#include "concordance/ConcordanceProtocol.h"
#include "concordance/DdeTransactions.h"

namespace lampstep {

namespace {

// Caption of the missing-package box, whichever link kind asked.
constexpr const char* kUnableToComply = "Unable to Comply";
constexpr const char* kDdeError = "DDE Error";

// The box that tells which package the command needs.
void ReportMissingPackage(LinkKind kind, const MessageBoxFn& box) {
    const char* text = nullptr;
    switch (kind) {
    case LinkKind::Morning:
    case LinkKind::Evening: text = "First, you must enable the \"Through the Bible\" package."; break;
    case LinkKind::Quiz: text = "First, you must enable the \"Daily Bible Quiz\" package."; break;
    case LinkKind::Verse:
        text = "In order to pull up today's verse in your concordance, Lampstep needs one of the following "
               "packages enabled: KJV, NIV, NASB, NKJV, TLB, or AMP";
        break;
    }
    // All kinds share this caption and the exclamation icon; only the text differs.
    box(text, kUnableToComply, MB_ICONEXCLAMATION);
}

void ReportTranslation(const std::string& translation, const MessageBoxFn& box) {
    // The configured translation is named in the text, so "NIV" gives "Unable to load the NIV
    // translation. ...".
    box("Unable to load the " + translation + " translation. Please check your current settings in the DDE "
        "Settings dialog.",
        kDdeError, MB_ICONEXCLAMATION);
}

void ReportGoTo(const std::string& reference, const MessageBoxFn& box) {
    box("Unable to go to " + reference + ".", kDdeError, MB_ICONEXCLAMATION);
}

void SendByLogos(const Settings& settings, const std::string& reference, DWORD instance,
                 DdeConversationSlot& slot, const MessageBoxFn& box) {
    // When the connect fails the slot is already empty, so this path returns without
    // disconnecting.
    if (!ConnectServer(instance, slot, settings.ConcordanceServer, kTopicPassage)) {
        box("Unable to link with server. Please check your current settings in the DDE Settings dialog and make "
            "sure that your concordance is running.",
            kDdeError, MB_ICONEXCLAMATION);
        return;
    }
    // Judged as every other poke: acknowledged means the translation is now the current one.
    if (!PokeText(instance, slot.HConv, kItemCurVer, settings.ConcordanceTranslation, kPokeTimeoutMs)) {
        // The reference is not poked when the translation was refused.
        ReportTranslation(settings.ConcordanceTranslation, box);
        // Closed here because the early return skips the disconnect at the end.
        DisconnectServer(instance, slot);
        return;
    }
    // Success shows nothing, and nothing brings the concordance forward.
    if (!PokeText(instance, slot.HConv, kItemCurRef, reference, kPokeTimeoutMs)) ReportGoTo(reference, box);
    // Closes the conversation whether or not the reference poke was acknowledged.
    DisconnectServer(instance, slot);
}

void SendByParsons(const Settings& settings, const std::string& reference, DWORD instance,
                   DdeConversationSlot& slot, const MessageBoxFn& box) {
    // The Parsons route opens the verses topic; this box, unlike the Logos one, does not ask
    // whether the concordance is running.
    if (!ConnectServer(instance, slot, settings.ConcordanceServer, kTopicVerses)) {
        box("Unable to link with server. Please check your current settings in the DDE Settings dialog.",
            kDdeError, MB_ICONEXCLAMATION);
        return;
    }
    // The translation and go-to commands each wait their own time-out; the activate command reuses
    // the go-to one.
    if (!ExecuteCommand(slot.HConv, TranslationCommand(settings.ConcordanceTranslation), kLinkBlockSize,
                        kTranslationTimeoutMs)) {
        // After a refused translation the go-to command is not sent.
        ReportTranslation(settings.ConcordanceTranslation, box);
    } else if (!ExecuteCommand(slot.HConv, GoToCommand(reference), kLinkBlockSize, kGoToTimeoutMs)) {
        ReportGoTo(reference, box);
    } else {
        // Whether the window came forward or not, the passage is shown.
        ExecuteCommand(slot.HConv, kActivateCommand, kLinkBlockSize, kGoToTimeoutMs);
    }
    // One disconnect serves all three branches above.
    DisconnectServer(instance, slot);
}

}  // namespace

// Checks run in a fixed order and each failure shows one box and returns: settings, then package
// entry, then reference; no conversation is opened until all pass.
void SendScriptureLink(LinkKind kind, const Settings& settings, const DayCollection& collection,
                       DWORD instance, DdeConversationSlot& slot, const MessageBoxFn& box) {
    // Either setting empty is enough; this box carries no icon.
    if (settings.ConcordanceServer.empty() || settings.ConcordanceTranslation.empty()) {
        box("Please select a concordance server and Bible translation first. This may be done in the Data "
            "Exchange Settings dialog.",
            "DDE Not Set Up", MB_OK);
        return;
    }
    const PackageEntry* entry = FindLinkEntry(collection, kind);
    if (entry == nullptr) {
        ReportMissingPackage(kind, box);
        return;
    }
    // Empty, overlong, or quote-and-bracket-bearing references come back empty and end here.
    const std::optional<std::string> reference = CutReference(*entry, kind);
    if (!reference) {
        box("Unable to parse Scripture reference.", "Unknown Format", MB_ICONEXCLAMATION);
        return;
    }
    // IsLogosServer judges only the configured server name; every other name takes the Parsons
    // route.
    if (IsLogosServer(settings.ConcordanceServer)) SendByLogos(settings, *reference, instance, slot, box);
    else SendByParsons(settings, *reference, instance, slot, box);
}

}  // namespace lampstep
