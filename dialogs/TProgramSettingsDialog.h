#pragma once
// Program Settings: the quote method and seven on/off options. OK keeps the choices for this
// run, Save also writes them to LAMPSTEP.INI, Cancel leaves the settings as they were. Its
// Screen Saver box opens the screen saver chooser.
#include "engine/ReadingState.h"
#include "platform/Dialog.h"

namespace lampstep {

class TProgramSettingsDialog : public TDialog {
public:
    TProgramSettingsDialog(TWindow* parent, ReadingState& state);
    void SetupWindow() override;
    void CmOk() override;

private:
    void ReadControls();
    void CmSave();
    void CmHelp();
    void CmScreenSaver();

    ReadingState& state_;
};

}  // namespace lampstep
