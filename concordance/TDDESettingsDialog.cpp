/*
 * Drives the concordance settings dialog: the radio buttons choose a server, and each choice is
 * checked at once over the parent window's conversation slot. A listed server puts its fixed DDE
 * Id in the box, has its version asked by QueryServerVersion and compared with its minimum, and
 * then LoadTranslationList fills the list; Other lets the user type an Id that Retry sends through
 * the same two steps. QueryServerVersion sets ServerName, which LoadTranslationList and CmOk then
 * use instead of reading the box again. Many steps are posted as commands rather than called, so
 * they run after the current handler returns. The stored settings change only in CmOk.
 */
#include "concordance/TDDESettingsDialog.h"

#include "concordance/ConcordanceProtocol.h"
#include "concordance/ConcordanceReplies.h"
#include "concordance/DdeTransactions.h"
#include "engine/SettingsStore.h"
#include "platform/profile/Profile.h"
#include "platform/text/Windows1252Case.h"
#include "resources/ids/DdeSettings.h"

namespace lampstep {

namespace {

using namespace ids::DdeSettings;

// The DDE Id box has no limit of its own; this much of it is read.
constexpr std::size_t kDdeIdMax = 29;
// Placeholder put into the DDE Id box for Other; RetryOther treats it, in any case, as no name.
constexpr const char* kEnterName = "Enter name";
constexpr const char* kDdeError = "DDE Error";
constexpr const char* kNotAvailable = "DDE not available";
constexpr const char* kOops = "Oops...";
constexpr const char* kDialogCaption = "Dynamic Data Exchange Settings";

// One listed server: its radio button, the DDE Id written into the box, the minimum version handed
// to VersionAtLeast and the box shown when the version is older.
struct ServerChoice {
    int button;
    const char* ddeId;
    const char* minimum;  // the oldest version that works
    const char* refusal;
};

constexpr ServerChoice kServerChoices[] = {
    {Logos, "Logos", "01.60", "Sorry, Lampstep needs Logos 1.60 or higher."},
    {QuickVerse, "QVWIN", "1.0i", "Sorry, Lampstep needs QuickVerse 1.0i or higher."},
    {SeedMaster, "SMW", "2.63", "Sorry, Lampstep needs SeedMaster 2.63 or higher."},
};

// Null for Other and NoServer; CmServer is bound only to the three listed buttons, so it always
// finds its choice.
const ServerChoice* ChoiceFor(int button) {
    for (const ServerChoice& choice : kServerChoices)
        if (choice.button == button) return &choice;
    return nullptr;
}

}  // namespace

TDDESettingsDialog::TDDESettingsDialog(TWindow* parent, std::string_view templateName, ReadingState& state,
                                       DWORD instance, DdeConversationSlot& slot)
    : TDialog(parent, templateName), state_(state), instance_(instance), slot_(slot) {
    // The three server buttons share one handler that receives the pressed id.
    Responses().Commands({Logos, QuickVerse, SeedMaster}, [this](int id) { CmServer(id); });
    Responses().Command(Other, [this] { CmOther(); });
    Responses().Command(NoServer, [this] { CmNone(); });
    Responses().Command(Retry, [this] { CmRetry(); });
    Responses().Command(Help, [this] { CmHelp(); });
}

// Restores the saved server and translation into the working members, then re-checks the saved
// server by posting its command.
void TDDESettingsDialog::SetupWindow() {
    TDialog::SetupWindow();
    // The control wrappers are made after the base setup, once the dialog's child controls exist.
    TranslationList = std::make_unique<TListBox>(this, Translations);
    DdeIdEdit = std::make_unique<TEdit>(this, DdeId);
    // Working copies: the dialog changes these, and the settings only get them on OK.
    ServerName = state_.settings.ConcordanceServer;
    TranslationName = state_.settings.ConcordanceTranslation;
    TopicName.clear();
    // The saved server is asked again as soon as the dialog shows.
    for (const ServerChoice& choice : kServerChoices) {
        // Compared without case, so a saved "logos" still selects the Logos button.
        if (Windows1252EqualNoCase(ServerName, choice.ddeId)) {
            CheckRadioButton(Logos, NoServer, choice.button);
            // Posted so the version query runs after setup returns and the dialog is showing.
            PostCommand(choice.button);
            return;
        }
    }
    // Any other saved name is treated as Other: it goes into the box and the posted Retry reaches
    // RetryOther because Other is checked.
    if (!ServerName.empty()) {
        CheckRadioButton(Logos, NoServer, Other);
        DdeIdEdit->SetText(ServerName);
        PostCommand(Retry);
    } else {
        CheckRadioButton(Logos, NoServer, NoServer);
    }
}

// The wrappers are destroyed and released before the base cleanup runs.
void TDDESettingsDialog::CleanupWindow() {
    TranslationList->Destroy();
    TranslationList.reset();
    DdeIdEdit->Destroy();
    DdeIdEdit.reset();
    TDialog::CleanupWindow();
}

void TDDESettingsDialog::CmServer(int id) {
    const ServerChoice* choice = ChoiceFor(id);
    // A listed server's Id is fixed, so the box is made read-only.
    DdeIdEdit->SetText(choice->ddeId);
    SetDdeIdReadOnly(true);
    // The Id is read back from the box, so at most kDdeIdMax characters are sent.
    if (!QueryServerVersion(ReadDdeId())) {
        // A failed query posts NoServer, which clears ServerName that the query had just set.
        PostCommand(NoServer);
        return;
    }
    if (VersionAtLeast(ServerVersion, choice->minimum)) {
        LoadTranslationList();
    } else {
        // The refusal names the minimum version of this server, and NoServer follows.
        MessageBox(choice->refusal, kNotAvailable, MB_OK);
        PostCommand(NoServer);
    }
}

void TDDESettingsDialog::CmOther() {
    // Other makes the box editable and shows the placeholder until the user types an Id.
    DdeIdEdit->SetText(kEnterName);
    SetDdeIdReadOnly(false);
}

// NoServer empties ServerName and the list; CmOk accepts that state with no translation.
void TDDESettingsDialog::CmNone() {
    CheckRadioButton(Logos, NoServer, NoServer);
    DdeIdEdit->SetText("");
    SetDdeIdReadOnly(true);
    TranslationList->ClearList();
    ServerName.clear();
}

void TDDESettingsDialog::CmRetry() {
    // The first checked button in this order decides what Retry does.
    for (const int button : {Logos, QuickVerse, SeedMaster, Other, NoServer}) {
        if (IsDlgButtonChecked(button) == 0) continue;
        if (button == NoServer) MessageBox("First select a concordance to connect to.", kOops, MB_OK);
        else if (button == Other) RetryOther();
        else PostCommand(button);
        // Only one button is acted on.
        return;
    }
}

void TDDESettingsDialog::RetryOther() {
    // A refused name leaves the server in use as it was.
    const std::string name = ReadDdeId();
    // Checked before any DDE, so an empty box or the untouched placeholder costs no connect.
    if (name.empty() || Windows1252EqualNoCase(name, kEnterName)) {
        MessageBox("Please enter the server's name in the 'DDE Id' box first.", kOops, MB_OK);
        return;
    }
    // Longer than kServerNameMax is refused before the query, so ServerName is not changed.
    if (name.size() > kServerNameMax) {
        MessageBox("The DDE Id can be at most 19 characters long. Please enter a shorter name.", kOops, MB_OK);
        return;
    }
    if (!QueryServerVersion(name)) return;  // stays at Other for another try
    // A server that answered with an empty version is judged not compatible, and NoServer is
    // posted.
    if (!ServerVersion.empty()) {
        LoadTranslationList();
    } else {
        MessageBox("Sorry, this program does not appear to be fully QuickVerse compatible.", kNotAvailable, MB_OK);
        PostCommand(NoServer);
    }
}

bool TDDESettingsDialog::QueryServerVersion(const std::string& name) {
    // Cleared first, so a failed query leaves no version from an earlier server.
    ServerVersion.clear();
    // Set before connecting, so the new name is the server in use even when the connect fails.
    ServerName = name;
    // Logos is asked for its version item on the system topic; every other server answers a
    // program-version command in a shared block on the verses topic.
    const bool logos = IsLogosServer(ServerName);
    if (!Connect(logos ? kTopicSystem : kTopicVerses)) return false;
    if (logos) {
        const auto version = RequestText(instance_, slot_.HConv, kItemVersion, kVersionMax, kQueryTimeoutMs);
        if (!version) {
            ReportNotResponding();
            return false;
        }
        ServerVersion = *version;
    } else {
        const SharedBlockReply reply = QuerySharedBlock(slot_.HConv, ProgramVersionCommand, kQueryTimeoutMs);
        if (!Answered(reply)) return false;
        // Shared-block text is cut to kVersionMax, the limit the Logos request already uses.
        ServerVersion = reply.text.substr(0, kVersionMax);
    }
    // Only the successful path closes the conversation here.
    DisconnectServer(instance_, slot_);
    return true;
}

bool TDDESettingsDialog::LoadTranslationList() {
    // Cleared first, so any failure below leaves an empty list.
    TranslationList->ClearList();
    const bool logos = IsLogosServer(ServerName);
    if (!Connect(logos ? kTopicData : kTopicVerses)) return false;
    if (logos) {
        // A missing reply is handed to TranslationCount as an empty string; a count of zero or
        // less asks for no abbreviations.
        const std::int16_t count = TranslationCount(
            RequestText(instance_, slot_.HConv, kItemNumVersions, kAbbreviationMax, kQueryTimeoutMs).value_or(""));
        for (int i = 0; i < count; ++i) {
            // An item the program does not answer is left out without a word.
            const auto abbreviation = RequestText(instance_, slot_.HConv, VersionAbbreviationItem(i),
                                                  kAbbreviationMax, kQueryTimeoutMs);
            if (abbreviation) TranslationList->AddString(*abbreviation);
        }
        // Closed after the last abbreviation request.
        DisconnectServer(instance_, slot_);
    } else {
        const SharedBlockReply reply = QuerySharedBlock(slot_.HConv, TranslationsCommand, kQueryTimeoutMs);
        if (!Answered(reply)) return false;
        DisconnectServer(instance_, slot_);
        // An empty answer leaves the list empty.
        if (!reply.text.empty()) {
            TranslationList->ClearList();
            for (const std::string& abbreviation : SplitTranslations(reply.text)) TranslationList->AddString(abbreviation);
        }
    }
    // Preselects the saved or previously chosen translation when the new list holds it.
    TranslationList->SetSelString(TranslationName, -1);
    return true;
}

void TDDESettingsDialog::CmOk() {
    TranslationName.clear();
    // A negative index means nothing is selected, and TranslationName stays empty.
    if (const int selected = TranslationList->GetSelIndex(); selected >= 0) {
        TranslationName = TranslationList->GetString(selected);
    }
    // With NoServer checked an empty translation is accepted; otherwise the dialog stays open.
    if (TranslationName.empty() && IsDlgButtonChecked(NoServer) == 0) {
        MessageBox("Please select the Bible translation you would like to use.", "Unable to accept settings", MB_OK);
        return;
    }
    // The settings in memory change before saving, so they hold the new values even if the save
    // fails.
    state_.settings.ConcordanceServer = ServerName;
    state_.settings.ConcordanceTranslation = TranslationName;
    const std::error_code failed = SaveSettingsKeys(
        state_, {{kKeyConcordanceServer, ServerName}, {kKeyConcordanceTranslation, TranslationName}});
    // A failed save is reported, but the dialog still closes with OK.
    if (failed) MessageBox(SettingsNotSavedText(state_, failed), kDialogCaption, MB_ICONSTOP);
    TDialog::CmOk();
}

void TDDESettingsDialog::CmHelp() {
    MessageBox("To select a Bible concordance server, first make sure it is currently running or is included in "
               "your system's PATH statement. If your program is listed, select the appropriate button. If it "
               "isn't listed, but uses the Parsons Technology protocol, select \"Other\", enter its DDE Id "
               "(usually its filename without the \".EXE\") and choose \"Retry\". When the concordance is "
               "successfully contacted, all loaded Bible translations will be listed. Select one and then choose "
               "the \"OK\" button.",
               "Selecting a DDE Server", MB_OK);
}

// Reads at most kDdeIdMax characters, whatever the box holds.
std::string TDDESettingsDialog::ReadDdeId() const { return DdeIdEdit->GetText(kDdeIdMax); }

void TDDESettingsDialog::SetDdeIdReadOnly(bool readOnly) {
    // EM_SETREADONLY takes 1 to lock the box and 0 to unlock it.
    SendDlgItemMessage(DdeId, EM_SETREADONLY, readOnly ? 1 : 0, 0);
}

// Queues the command, so its handler runs after the current one returns.
void TDDESettingsDialog::PostCommand(int id) { PostMessage(this, WM_COMMAND, static_cast<WPARAM>(id), 0); }

bool TDDESettingsDialog::Connect(const char* topic) {
    TopicName = topic;
    // ConnectServer may start the program and try once more before this box is shown.
    if (ConnectServer(instance_, slot_, ServerName, TopicName)) return true;
    MessageBox("Unable to link with server.", kDdeError, MB_ICONEXCLAMATION);
    return false;
}

void TDDESettingsDialog::ReportNotResponding() {
    MessageBox("The server is not responding. Please check it for any errors.", kDdeError, MB_OK);
}

// Turns a shared-block outcome into true or false, showing the reason when there was no answer.
bool TDDESettingsDialog::Answered(const SharedBlockReply& reply) {
    switch (reply.outcome) {
    case SharedBlockReply::Answered: return true;
    case SharedBlockReply::NoMemory:
        MessageBox("Couldn't allocate global memory", "Low Memory", MB_ICONEXCLAMATION);
        // Only the low-memory case closes the conversation here.
        DisconnectServer(instance_, slot_);
        return false;
    case SharedBlockReply::NotAnswered: ReportNotResponding(); return false;  // left open
    }
    return false;
}

}  // namespace lampstep
