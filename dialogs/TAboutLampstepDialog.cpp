#include "dialogs/TAboutLampstepDialog.h"
#include "resources/ids/AboutLampstep.h"


#ifndef LAMPSTEP_VERSION
#error "LAMPSTEP_VERSION comes from the build: the project's version"
#endif

namespace lampstep {

namespace ctl = ids::AboutLampstep;

// This is the Linux program: the About box names its own version and platform.
std::string AboutVersionText() { return std::string("Version ") + LAMPSTEP_VERSION; }

std::string AboutPlatformText() { return "for Linux"; }

TAboutLampstepDialog::TAboutLampstepDialog(TWindow* parent) : TDialog(parent, ids::AboutLampstep::Template) {}

void TAboutLampstepDialog::SetupWindow() {
    SetDlgItemText(ctl::Version, AboutVersionText());
    SetDlgItemText(ctl::Platform, AboutPlatformText());
}

}  // namespace lampstep
