/*
 * Runs Package Settings: a list of enabled package files, a list of disabled ones, the system's
 * font faces, and sizes 6 to 80. selected_ keeps the highlighted package's listed name, and
 * lastChange_ keeps the id of the last list or command to act; CmOk reads it to warn about a font
 * or size picked but not assigned. On/Off renames the package through TogglePackage and refills
 * both lists. Assign writes face and size to the settings file, updates matching collection
 * entries and asks the parent to re-layout. SettingsChanged is cleared at setup and set by each
 * change.
 */
#include "dialogs/TPackageSettingsDialog.h"

#include <charconv>
#include <cstring>
#include <string>

#include "dialogs/PackageFiles.h"
#include "engine/PackageFormat.h"
#include "engine/SettingsStore.h"
#include "platform/Controls.h"
#include "platform/Services.h"
#include "platform/gdi/EnumFonts.h"
#include "platform/profile/Profile.h"
#include "platform/system/DosDirectory.h"
#include "platform/text/Windows1252Case.h"
#include "resources/ids/PackageSettings.h"

namespace lampstep {

namespace ctl = ids::PackageSettings;

namespace {

// Buffer size for a face read from the settings file; a face taken from the list is cut to one
// less than it, and a size's text to 9 characters, before it is stored or parsed.
constexpr std::size_t kFaceBuffer = 256;
constexpr std::size_t kSizeTextMax = 9;

// Builds the font request that DrawnFontOf turns into the face and cell height the desktop
// actually draws.
LOGFONT PackageFont(std::string_view face, int size) {
    LOGFONT font;
    font.lfHeight = static_cast<std::int16_t>(size);
    SetFaceName(font, face);
    return font;
}

}  // namespace

std::string FontSizeEntry(int size) {
    std::string text = std::to_string(size);
    // Only 6 to 9 are short here: they become "06" to "09", while 10 to 80 are unchanged.
    if (text.size() < 2) text.insert(0, 1, '0');
    return text;
}

int ENUMERATEFONT(const LOGFONT& font, TListBox& fontList) {
    // lfFaceName need not be terminated within LF_FACESIZE, so strnlen bounds the copy.
    const std::string face(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
    // AddString gives a negative index when the list refuses the entry, and the 0 returned then
    // ends the enumeration.
    return fontList.AddString(face) >= 0 ? 1 : 0;
}

TPackageSettingsDialog::TPackageSettingsDialog(TWindow* parent, ReadingState& state)
    : TDialog(parent, ids::PackageSettings::Template), state_(state) {
    Responses().Command(ctl::OnOff, [this] { CmOnOff(); });
    Responses().Command(ctl::Assign, [this] { CmAssign(); });
    Responses().Command(ctl::Help, [this] { CmHelp(); });
    Responses().ListSelChange(ctl::Enabled, [this] { EvEnabledSelChange(); });
    Responses().ListSelChange(ctl::Disabled, [this] { EvDisabledSelChange(); });
    Responses().ListSelChange(ctl::Fonts, [this] { EvFontOrSizeSelChange(ctl::Fonts); });
    Responses().ListSelChange(ctl::Sizes, [this] { EvFontOrSizeSelChange(ctl::Sizes); });
    // Double-clicking a package in either list toggles it, just as the On/Off button does.
    Responses().ListDoubleClick(ctl::Enabled, [this] { CmOnOff(); });
    Responses().ListDoubleClick(ctl::Disabled, [this] { CmOnOff(); });
}

void TPackageSettingsDialog::SetupWindow() {
    // Cleared so that the flag reports only changes made while this dialog is open.
    state_.SettingsChanged = 0;
    FillPackageLists();
    TListBox fonts(this, ctl::Fonts);
    EnumFonts([&fonts](const LOGFONT& font) { return ENUMERATEFONT(font, fonts); });
    TListBox sizes(this, ctl::Sizes);
    for (int size = kSmallestFontSize; size <= kLargestFontSize; ++size) sizes.AddString(FontSizeEntry(size));
    // No package is selected at first, so font and size picks are taken back until one is chosen.
    selected_.clear();
    lastChange_ = 0;
}

void TPackageSettingsDialog::FillPackageLists() {
    TListBox enabled(this, ctl::Enabled);
    enabled.ClearList();
    enabled.DirectoryList(0, (state_.packageDir / kPackagePattern).string());
    TListBox disabled(this, ctl::Disabled);
    disabled.ClearList();
    disabled.DirectoryList(0, (state_.packageDir / kDisabledPackagePattern).string());
}

void TPackageSettingsDialog::EvEnabledSelChange() {
    // Highlighting an enabled package clears the disabled list's highlight, so the two lists never
    // both show a selection.
    TListBox(this, ctl::Disabled).SetSelIndex(-1);
    selected_ = TListBox(this, ctl::Enabled).GetSelString();
    // A selection change that leaves no string changes neither the font nor the size highlight.
    if (selected_.empty()) return;
    const ProfileSnapshot ini = ProfileSnapshot::Read(state_.SettingsFile());
    const std::string faceKey = FontNameKey(selected_), sizeKey = FontSizeKey(selected_);
    // A missing face key reads as the System face, and a missing size key as 10.
    const std::string face = ini.GetString(kSettingsSection, faceKey, kSystemFaceName, kFaceBuffer);
    int size = ini.GetInt(kSettingsSection, sizeKey, 10);
    // neither holds only when the section has neither key for this package; with just one of them
    // stored, the other keeps its default.
    const bool neither = !ini.Find(kSettingsSection, faceKey) && !ini.Find(kSettingsSection, sizeKey);
    // "System" is no face of the list: the one the package is drawn in is highlighted, and with
    // neither key its size too, rather than leaving the previous package's.
    if (neither) size = DrawnFontOf(PackageFont(kSystemFaceName, kDesktopFontSize)).cellHeight;
    // The font list holds only real faces, so System is matched through the face actually drawn
    // for it; any other stored face is matched through FamilyName.
    const bool system = Windows1252EqualNoCase(face, kSystemFaceName);
    TListBox(this, ctl::Fonts)
        .SetSelString(system ? DrawnFontOf(PackageFont(face, size)).face : std::string(FamilyName(face)), -1);
    // With -1 the whole list is searched, and FontSizeEntry gives the stored size the same form as
    // its entry: 8 is sought as "08".
    TListBox(this, ctl::Sizes).SetSelString(FontSizeEntry(size), -1);
    lastChange_ = ctl::Enabled;
}

void TPackageSettingsDialog::EvDisabledSelChange() {
    selected_ = TListBox(this, ctl::Disabled).GetSelString();
    // A disabled package has no font, so the font and size highlights go along with the enabled
    // list's.
    for (int id : {ctl::Enabled, ctl::Fonts, ctl::Sizes}) TListBox(this, id).SetSelIndex(-1);
    lastChange_ = ctl::Disabled;
}

// A font or size belongs to an enabled package: without one the pick is taken back.
void TPackageSettingsDialog::EvFontOrSizeSelChange(int listId) {
    // A listed disabled package ends in ".off", so the o after its last dot marks it.
    if (selected_.empty() || IsDisabledPackageName(selected_)) {
        TListBox(this, listId).SetSelIndex(-1);
        return;
    }
    lastChange_ = listId;
}

void TPackageSettingsDialog::CmOnOff() {
    // The font and size highlights are cleared even when no package is selected.
    TListBox(this, ctl::Fonts).SetSelIndex(-1);
    TListBox(this, ctl::Sizes).SetSelIndex(-1);
    if (selected_.empty()) {
        MessageBox("First highlight a package to turn on or off.", "Oops...", MB_ICONSTOP | MB_TASKMODAL);
        return;
    }
    // An empty RenameFn means the filesystem rename; MoveToTrash gives a replaced same-named file
    // somewhere the user can get it back. The outcome is not checked: the refilled lists show it.
    TogglePackage(state_.packageDir, selected_, {}, MoveToTrash);  // a failure shows in the lists
    FillPackageLists();
    // The toggled file now has another extension, so the old selection would name a file that is
    // gone.
    selected_.clear();
    state_.SettingsChanged = 1;
    lastChange_ = ctl::OnOff;
}

void TPackageSettingsDialog::CmAssign() {
    TListBox packages(this, ctl::Enabled);
    TListBox fonts(this, ctl::Fonts);
    TListBox sizes(this, ctl::Sizes);
    // All three lists need a highlight; the enabled list is read again rather than trusting
    // selected_, which may name a disabled package.
    if (packages.GetSelIndex() < 0 || fonts.GetSelIndex() < 0 || sizes.GetSelIndex() < 0) {
        MessageBox("First choose a Package, Font, and Size.", "Oops...", MB_ICONSTOP | MB_TASKMODAL);
        return;
    }
    selected_ = packages.GetSelString();
    const std::string face = fonts.GetSelString().substr(0, kFaceBuffer - 1);
    const std::string sizeText = sizes.GetSelString().substr(0, kSizeTextMax);
    int size = 0;
    // from_chars leaves size at 0 when the text does not begin with a digit; "06" reads as 6.
    std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);

    const std::error_code failed =
        SaveSettingsKeys(state_, {{FontNameKey(selected_), face}, {FontSizeKey(selected_), std::to_string(size)}});
    // The collection below is updated even after a failed write, so the new font still holds for
    // this run.
    if (failed) MessageBox(SettingsNotSavedText(state_, failed), "Package Settings", MB_ICONSTOP | MB_TASKMODAL);
    for (PackageEntry& entry : state_.collection) {
        // Names are compared in lower case, because the list shows lower case whatever the case of
        // the file's name.
        if (LowerCaseName(entry.FileName) != LowerCaseName(selected_)) continue;
        // The face is cut again, to kFontNameMax, for the entry's field.
        entry.FontName = face.substr(0, kFontNameMax);
        entry.FontSize = static_cast<std::int16_t>(size);
    }
    // The new generation tells holders of the collection that its entries changed.
    ++state_.collectionGeneration;
    // A WM_SIZE of size type kAssignRelayoutSizeType asks the reading window to lay out again; the
    // zero size in lParam is not a real resize.
    PostMessage(GetParent(), WM_SIZE, kAssignRelayoutSizeType, 0);
    state_.SettingsChanged = 1;
    lastChange_ = ctl::Assign;
}

void TPackageSettingsDialog::CmOk() {
    // Only a font or size pick with no Assign, toggle or package change after it raises the
    // question.
    if (lastChange_ == ctl::Fonts || lastChange_ == ctl::Sizes) {
        const std::string question = "Font settings were changed for " + FileNameText(selected_) +
                                     ". Do you want to go back and assign the new font before exiting?";
        // Yes keeps the dialog open so the user can assign; No closes it with the pick unsaved.
        if (MessageBox(question, "PackageSettings", MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES) return;
    }
    TDialog::CmOk();
}

void TPackageSettingsDialog::CmHelp() {
    MessageBox("Highlight packages and then click [On/Off] to enable or disable them. Once a package is enabled, "
               "you may highlight it, choose a font and size, and click [Assign Font].",
               "Package Settings Help", MB_ICONINFORMATION | MB_TASKMODAL);
}

}  // namespace lampstep
