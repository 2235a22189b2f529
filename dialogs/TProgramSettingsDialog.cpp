/*
 * Moves the program settings between state_.settings and the dialog's controls. kOptionBoxes pairs
 * each check box with a Settings field through a member pointer, and RadioFor picks the
 * quote-method radio button. SetupWindow copies the settings in; ReadControls copies the controls
 * back, and only OK and Save call it, so Cancel leaves the settings as they were. SettingsChanged
 * is cleared at setup and set by OK, and CmScreenSaver reads it once the chooser has run.
 */
#include "dialogs/TProgramSettingsDialog.h"

#include <cstdint>
#include <string>

#include "dialogs/TScreenSaverDialog.h"
#include "engine/SettingsStore.h"
#include "resources/ids/ProgramSettings.h"

namespace lampstep {

namespace ctl = ids::ProgramSettings;

namespace {

// Each check box and the setting it stands for, in the order the boxes are set.
struct OptionBox {
    int id;
    // A member pointer into Settings, so the same table serves setting the boxes and reading them
    // back.
    std::int16_t Settings::*field;
};
constexpr OptionBox kOptionBoxes[] = {
    {ctl::SaveFile, &Settings::SaveFile},       {ctl::JustifyText, &Settings::JustifyText},
    {ctl::EveryStartup, &Settings::EveryStartup}, {ctl::UpdateDaily, &Settings::UpdateDaily},
    {ctl::BlankLines, &Settings::BlankLines},   {ctl::Topmost, &Settings::Topmost},
    {ctl::ScreenSaver, &Settings::ScreenSaver},
};

int RadioFor(std::int16_t method) {
    switch (method) {
        case kQuoteRandom: return ctl::Random;
        case kQuoteIncrement: return ctl::Increment;
        // Any other value, one out of range included, shows as Date.
        default: return ctl::Date;
    }
}

}  // namespace

TProgramSettingsDialog::TProgramSettingsDialog(TWindow* parent, ReadingState& state)
    : TDialog(parent, ids::ProgramSettings::Template), state_(state) {
    Responses().Command(ctl::Save, [this] { CmSave(); });
    Responses().Command(ctl::Help, [this] { CmHelp(); });
    Responses().Command(ctl::ScreenSaver, [this] { CmScreenSaver(); });
}

void TProgramSettingsDialog::SetupWindow() {
    // CheckRadioButton checks the given button and clears the others with ids from Date to Random.
    CheckRadioButton(ctl::Date, ctl::Random, RadioFor(state_.settings.QuoteMethod));
    // Any nonzero field shows as checked; reading it back stores 0 or 1.
    for (const OptionBox& box : kOptionBoxes) CheckDlgButton(box.id, state_.settings.*box.field != 0 ? 1 : 0);
    // Cleared so that CmScreenSaver can tell whether the chooser it runs set anything.
    state_.SettingsChanged = 0;
}

void TProgramSettingsDialog::ReadControls() {
    Settings& s = state_.settings;
    // IsDlgButtonChecked gives 1 for a checked box, so each field ends up 0 or 1.
    for (const OptionBox& box : kOptionBoxes) s.*box.field = static_cast<std::int16_t>(IsDlgButtonChecked(box.id));
    // With no radio button checked, the quote method keeps its previous value.
    if (IsDlgButtonChecked(ctl::Date)) s.QuoteMethod = kQuoteDate;
    else if (IsDlgButtonChecked(ctl::Increment)) s.QuoteMethod = kQuoteIncrement;
    else if (IsDlgButtonChecked(ctl::Random)) s.QuoteMethod = kQuoteRandom;
}

void TProgramSettingsDialog::CmOk() {
    ReadControls();
    // Set even when no box changed, so that SettingsChanged is 1 after every OK.
    state_.SettingsChanged = 1;
    TDialog::CmOk();
}

void TProgramSettingsDialog::CmSave() {
    ReadControls();
    // A confirmation after a failed write would be a lie the user finds out at the next start.
    if (const std::error_code failed = SaveProgramSettings(state_))
        MessageBox(SettingsNotSavedText(state_, failed), "Program Settings", MB_ICONSTOP | MB_TASKMODAL);
    else
        MessageBox("Settings have been saved.", "Program Settings", MB_ICONINFORMATION | MB_TASKMODAL);
    // The dialog closes with IDOK after either message, and ReadControls has already put the
    // choices into the settings for this run.
    CloseWindow(IDOK);
}

void TProgramSettingsDialog::CmHelp() {
    MessageBox("Select or deselect options as desired and then click the button of your choice.\n"
               "[OK] will make the changes last until you exit.\n"
               "[SAVE] will make the changes permanent.\n"
               "[CANCEL] will undo any changes you have made.",
               "Changing Program Settings", MB_ICONINFORMATION | MB_TASKMODAL);
}

// Checking the box means choosing a package; a chooser left without one takes the check back.
void TProgramSettingsDialog::CmScreenSaver() {
    // Unchecking the box opens nothing and leaves it unchecked.
    if (!IsDlgButtonChecked(ctl::ScreenSaver)) return;
    TScreenSaverDialog chooser(this, state_);
    chooser.Execute();
    // SettingsChanged still 0 after the chooser means it set nothing, so the check is taken back.
    if (state_.SettingsChanged == 0) CheckDlgButton(ctl::ScreenSaver, 0);
}

}  // namespace lampstep
