#pragma once
// The screen saver chooser: which enabled package feeds its daily text to the Marquee screen
// saver. An accepted choice is written to LAMPSTEP.INI at once.
#include <string>

#include "engine/ReadingState.h"
#include "platform/Dialog.h"

namespace lampstep {

// Opened by Program Settings. Afterwards state.SettingsChanged is 1 when a package was chosen,
// 0 otherwise.
class TScreenSaverDialog : public TDialog {
public:
    TScreenSaverDialog(TWindow* parent, ReadingState& state);
    void SetupWindow() override;

private:
    void EvPackagesSelChange();
    void CmAccept();
    void CmHelp();

    ReadingState& state_;
    std::string selected_;
};

}  // namespace lampstep
