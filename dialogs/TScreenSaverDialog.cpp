/*
 * Lets the user pick one package from the list of package files and stores it as the screen
 * saver's package when they choose OK or double-click an entry. The highlighted name is kept in
 * selected_ as the list selection changes. CmAccept writes it to the settings file and to the
 * in-memory settings, then closes the dialog, so SettingsChanged tells the opener whether anything
 * was chosen.
 */
#include "dialogs/TScreenSaverDialog.h"

#include "engine/PackageFormat.h"
#include "platform/Controls.h"
#include "platform/profile/Profile.h"
#include "resources/ids/ScreenSaver.h"

namespace lampstep {

namespace ctl = ids::ScreenSaver;

TScreenSaverDialog::TScreenSaverDialog(TWindow* parent, ReadingState& state)
    : TDialog(parent, ids::ScreenSaver::Template), state_(state) {
    Responses().ListSelChange(ctl::Packages, [this] { EvPackagesSelChange(); });
    Responses().ListDoubleClick(ctl::Packages, [this] { CmAccept(); });
    Responses().Command(IDOK, [this] { CmAccept(); });
    Responses().Command(ctl::Help, [this] { CmHelp(); });
}

void TScreenSaverDialog::SetupWindow() {
    state_.SettingsChanged = 0;
    TListBox(this, ctl::Packages).DirectoryList(0, (state_.packageDir / kPackagePattern).string());
    // Cleared so that OK with nothing highlighted is refused until a selection change fills it.
    selected_.clear();
}

// The whole name, as far as the setting holds: a shorter one would never match its package.
void TScreenSaverDialog::EvPackagesSelChange() {
    selected_ = TListBox(this, ctl::Packages).GetSelString().substr(0, kSaverTitleMax);
}

void TScreenSaverDialog::CmAccept() {
    if (selected_.empty()) {
        MessageBox("First highlight a package to load into the screen saver, then choose [OK].", "Oops...",
                   MB_ICONSTOP | MB_TASKMODAL);
        return;
    }
    WritePrivateProfileString(kSettingsSection, kKeySaverTitle, selected_, state_.SettingsFile());
    // Also updated in memory, so the next day load compares package names against the new title
    // without rereading the settings file.
    state_.settings.SaverTitle = selected_;
    state_.SettingsChanged = 1;
    CloseWindow(IDOK);
}

void TScreenSaverDialog::CmHelp() {
    MessageBox("In order for Lampstep to use the Windows \"Marquee\" screen saver, you will need to highlight one "
               "package that you would like loaded into it and then choose [OK].",
               "Screen Saver Help", MB_ICONINFORMATION | MB_TASKMODAL);
}

}  // namespace lampstep
