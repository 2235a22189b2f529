#pragma once
// The concordance settings dialog behind Settings > DDE...: the user picks a concordance
// program, which is asked at once for its version and its translations over the reading
// window's conversation slot, and OK stores the server and the chosen translation.
#include <memory>
#include <string>
#include <string_view>

#include "concordance/DdeConversationSlot.h"
#include "concordance/DdeTransactions.h"
#include "engine/ReadingState.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"

namespace lampstep {

class TDDESettingsDialog : public TDialog {
public:
    // `instance` and `slot` are the DDE instance and the parent reading window's conversation
    // slot; `state` holds the settings it reads and, on OK, changes and saves.
    TDDESettingsDialog(TWindow* parent, std::string_view templateName, ReadingState& state, DWORD instance,
                       DdeConversationSlot& slot);

    void SetupWindow() override;
    void CleanupWindow() override;
    void CmOk() override;

    // Asks the program `name` (the DDE Id box's text, read once by the caller) for its version and
    // makes it the server in use; false after telling the user why.
    bool QueryServerVersion(const std::string& name);
    // Lists the translations of the server in use, the one the version query just asked, rather
    // than reading the box again; false after telling the user why.
    bool LoadTranslationList();

private:
    void CmServer(int id);
    void CmOther();
    void CmNone();
    void CmRetry();
    void CmHelp();
    void RetryOther();
    std::string ReadDdeId() const;
    void SetDdeIdReadOnly(bool readOnly);
    void PostCommand(int id);
    bool Connect(const char* topic);
    void ReportNotResponding();
    // Whether a shared-block query brought an answer; the user hears why when it did not.
    bool Answered(const SharedBlockReply& reply);

    std::unique_ptr<TListBox> TranslationList;
    std::unique_ptr<TEdit> DdeIdEdit;
    std::string ServerName;       // at most kDdeIdMax: the server in use
    std::string TopicName;        // of the conversation being opened
    std::string ServerVersion;    // at most kVersionMax: of the last version query
    std::string TranslationName;  // the translation to preselect; on OK, the one chosen

    ReadingState& state_;
    DWORD instance_;
    DdeConversationSlot& slot_;
};

}  // namespace lampstep
