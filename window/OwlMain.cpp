#include "window/OwlMain.h"

#include <filesystem>
#include <memory>

#include "engine/DayCollectionLoader.h"
#include "engine/DaySelection.h"
#include "engine/SettingsStore.h"
#include "platform/Services.h"
#include "platform/profile/Profile.h"
#include "window/FirstStart.h"
#include "window/StartupCheck.h"
#include "window/TLSApp.h"

namespace lampstep {

namespace {

// Only a settings file that is plainly not there makes a first start; one that cannot be looked
// at is left alone.
bool NoSettingsFile(const ReadingState& state) {
    std::error_code error;
    return std::filesystem::symlink_status(state.SettingsFile(), error).type() == std::filesystem::file_type::not_found;
}

}  // namespace

int OwlMain(int argc, char** argv, ReadingState& state) {
    const bool firstStart = NoSettingsFile(state);
    BuildDateCaption(state);
    LoadSettings(state);

    const auto readLastStartup = [&state] { return ReadLastStartup(state); };
    if (StartupDeclined(state.settings.EveryStartup, state.clock->TickCount(), readLastStartup,
                        state.DateCaption)) {
        return 0;
    }

    TLSApp app(state, argc, argv);
    app.SetDesktopEntry(LAMPSTEP_APP_ID);
    app.CloseMainWindowOnSignals();
    // The screen's size is known once the application exists. On a first start the test above
    // cannot decline (EveryStartup has its default, on), so nothing is written on a declined start.
    if (firstStart) {
        // Asked now and answered while the window shows: lampstep-passage's start-up takes its
        // SWORD library's time, up to the limit.
        auto passage = std::make_unique<PassageQuestion>();
        const std::vector<ProfileKey> keys =
            FirstStartSettings(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        // In one piece: a file cut short by the session's end would pass for the user's own.
        WritePrivateProfileStrings(kSettingsSection, keys, state.SettingsFile());
        LoadSettings(state);
        app.AskPassage(std::move(passage));
    }
    return app.Run();
}

}  // namespace lampstep
