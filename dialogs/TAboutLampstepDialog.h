#pragma once
// The About box: the product line, the program's version, the platform it is built for, and
// the program's two icons.
#include <string>

#include "platform/Dialog.h"

namespace lampstep {

// "Version " and the program's version, as the About box shows it.
std::string AboutVersionText();
// "for " and the platform, as the About box shows it.
std::string AboutPlatformText();

class TAboutLampstepDialog : public TDialog {
public:
    explicit TAboutLampstepDialog(TWindow* parent);
    void SetupWindow() override;
};

}  // namespace lampstep
