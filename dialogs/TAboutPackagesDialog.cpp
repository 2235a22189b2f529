/*
 * Puts the package folder's enabled and disabled packages into one list box and shows the
 * highlighted one's description in a read-only edit control. The folder is copied from the reading
 * state at construction. The first entry at setup, and each later selection change, goes through
 * ShowDescription, which finds the real file whatever the case of its name.
 */
#include "dialogs/TAboutPackagesDialog.h"

#include "dialogs/PackageFiles.h"
#include "engine/PackageFormat.h"
#include "engine/PackageReader.h"
#include "platform/Controls.h"
#include "platform/system/DosDirectory.h"
#include "resources/ids/AboutPackages.h"

namespace lampstep {

namespace ctl = ids::AboutPackages;

TAboutPackagesDialog::TAboutPackagesDialog(TWindow* parent, const ReadingState& state)
    : TDialog(parent, ids::AboutPackages::Template), packageDir_(state.packageDir) {
    Responses().ListSelChange(ctl::Packages, [this] { EvPackagesSelChange(); });
}

void TAboutPackagesDialog::SetupWindow() {
    // Read-only rather than grayed out: the description is there to be read, and scrolled.
    EnableDlgItem(ctl::Description, true);
    // EM_SETREADONLY with 1 keeps the text selectable and scrollable but not editable.
    SendDlgItemMessage(ctl::Description, EM_SETREADONLY, 1, 0);
    TListBox packages(this, ctl::Packages);
    // Both patterns' matches go into the same list, so enabled and disabled packages are offered
    // together.
    packages.DirectoryList(0, (packageDir_ / kPackagePattern).string());
    packages.DirectoryList(0, (packageDir_ / kDisabledPackagePattern).string());
    if (packages.GetCount() > 0) {
        packages.SetSelIndex(0);
        ShowDescription(packages.GetString(0));
    } else {
        SetDlgItemText(ctl::Description, kNoPackagesFoundText);
    }
}

void TAboutPackagesDialog::EvPackagesSelChange() { ShowDescription(TListBox(this, ctl::Packages).GetSelString()); }

// Read afresh each time: the list shows names only.
void TAboutPackagesDialog::ShowDescription(const std::string& listedName) {
    const auto file = FindFileNoCase(packageDir_, listedName);
    // A listed name whose file can no longer be found clears the description rather than leaving
    // the previous package's.
    SetDlgItemText(ctl::Description, file ? ReadPackageDescription(*file) : std::string());
}

}  // namespace lampstep
