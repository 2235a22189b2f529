#include "window/OwlMain.h"

#include "engine/DaySelection.h"
#include "engine/SettingsStore.h"
#include "platform/profile/Profile.h"
#include "window/StartupCheck.h"
#include "window/TLSApp.h"

namespace lampstep {

int OwlMain(int argc, char** argv, ReadingState& state) {
    BuildDateCaption(state);
    LoadSettings(state);

    const auto readLastStartup = [&state] {
        return GetPrivateProfileString(kSettingsSection, "LastStartup", "", kLastStartupMax + 1,
                                       state.SettingsFile());
    };
    if (StartupDeclined(state.settings.EveryStartup, state.clock->TickCount(), readLastStartup,
                        state.DateCaption)) {
        return 0;
    }

    TLSApp app(state, argc, argv);
    app.CloseMainWindowOnSignals();
    return app.Run();
}

}  // namespace lampstep
